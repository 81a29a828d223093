#pragma once
// What the administrator's units form shows and checks by the unit's group
// (the letters of Zaklady.GRUPA: R registration desk, I admission room, O
// ward, B and P offices, D diagnostics, Z procedures room, L laboratory, G
// warehouse, T): the form states and pages of a group, the templates
// appended to the PACS, DICOM and import-scheme settings, the check of the
// default MZ service code against the unit's list, and the unit's default
// laboratory sets with the older single list taken over as one set.
#include <map>
#include <string>
#include <vector>

namespace qel {

class TQelParamList;

// Whether the group is one of the letters (an empty group is none).
bool GrupaJestJedna(const std::string& grupa, const char* litery);

// The form states a group gives, by name, each true or false (all 13).
std::vector<std::pair<std::string, bool>> StanyGrupyZakladu(const std::string& grupa);

// The captions of the form's pages in their order, and those shown for a group.
const std::vector<std::string>& StronyZakladu();
std::vector<std::string> WidoczneStronyZakladu(const std::string& grupa);

// The letters a column or setting of the general page is shown for; null
// when it is shown for every group.
const char* GrupyPolaZakladu(const std::string& pole);

// The one chooser of the unit's type (TYPODDZIALU) as the group shows it:
// its label and its data list, or its own choices; an empty label when the
// group has no type.
struct TypJednostki {
    std::string Etykieta;
    std::string Slownik;
    std::vector<std::string> Wartosci;
    bool operator==(const TypJednostki&) const = default;
};
TypJednostki TypJednostkiGrupy(const std::string& grupa);

// The templates of "Wstępnie".
const std::vector<std::string>& SzablonPACS();
const std::vector<std::string>& SzablonDICOM();
const std::vector<std::string>& SzablonSchematowImportu();
// The memo with the lines appended, after one empty line when it is not
// empty; lines joined by CR LF.
std::string DopiszSzablon(const std::string& memo, const std::vector<std::string>& lines);

// "Domyślne świadczenie nie występuje w wykazie świadczeń" when both the
// default code and the list are given and the code is not in the list;
// empty otherwise.
std::string SprawdzSwiadczenieMZ(const std::string& domyslne, const std::string& lista);
// The same over the unit's settings text (Zaklady.DANE): [Domyslne]
// Swiadczenie_MZ against section ListaSwiadczenMZ.
std::string SprawdzUstawieniaZakladu(const std::string& dane);

// The unit's default laboratory sets: the names and contents of sections
// BadaniaLabDoZleceniaNames and ...Values; when either is empty, one set
// "Zestaw podstawowy" made of the older section BadaniaLabDoZlecenia, whose
// line names (test codes written twice with "@" between) map to procedure
// keys (";"-joined, a lone ";" when none maps).
struct ZestawyLaboratoryjne {
    std::vector<std::string> Nazwy;
    std::vector<std::string> Zawartosci;
};
ZestawyLaboratoryjne ZestawyBadanLaboratoryjnych(const TQelParamList& dane,
                                                const std::map<std::string, std::string>& kodNaProcedure);
// Writes the sets back into the settings text.
void ZapiszZestawyBadanLaboratoryjnych(TQelParamList& dane, const ZestawyLaboratoryjne& zestawy);

} // namespace qel
