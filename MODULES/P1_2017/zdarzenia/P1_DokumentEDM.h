#pragma once
// The three EDM clinical documents (HL7 CDA R2 of the P1 guide 1.3.1): the
// information for the referring doctor after a clinic visit, the hospital
// discharge summary and the refusal of admission or advice of the admission
// room. Each is written on a libxml2 tree with the P1 parties; nothing a
// row holds becomes markup (line breaks of the diagnoses are br elements).
#include "P1_func.h"
#include "QelVariant.h"

#include <functional>
#include <vector>
#include <string>

namespace qel {
class TdmDataBase;
class TP1_Firma;
class TP1_zaklad;
class TP1_LekarzPiel;
class TP1_Pacjent;
} // namespace qel

namespace qel::p1 {

struct UstawieniaDokumentowEDM;

// A source row: the value of a column by name (null when the row lacks it).
using WierszEDM = std::function<Variant(const std::string& kolumna)>;

// What every document takes besides its rows.
struct StronyDokumentuEDM {
    const TP1_Firma& Firma;
    const TP1_zaklad& Zaklad;
    const TP1_LekarzPiel& Lekarz;
    const TP1_Pacjent& Pacjent;
    int Wersja = 1;
    std::string IdLogiczne;   // the first version's document id
    std::string IdDokumentu;  // this version's
};

// The document being written: header steps in the guide's order, then the
// body with its sections.
class TP1_DokumentEDM {
public:
    struct Rodzaj {
        const char* Tytul;
        const char* KodKlasy;
        const char* NazwaKlasy;
        const char* KodLoinc;
        const char* NazwaLoinc;
        const char* SzablonDokumentu;
        const char* SzablonTresci;
        int Sekcje;
    };
    TP1_DokumentEDM(P1Document& dokument, const Rodzaj& rodzaj, const StronyDokumentuEDM& strony, TDateTime data,
                    bool podmiotPacjenta, const std::string& systemKlas);

    P1Document& Dokument() const { return doc_; }
    P1Node FClinicalDocument, FCode, FRecordTarget, FComponent, FStructuredBody;
    P1Node FSection[7];

    // The body: component / structuredBody with the kind's sections.
    void CreateComponent(const Rodzaj& rodzaj);
    // A narrative section: template, the LOINC code when given, title and a
    // paragraph per non-empty text.
    static void Sekcja(P1Node sekcja, const char* szablon, const char* kod, const char* nazwa, const char* tytul,
                       const std::vector<std::string>& teksty);
    // The diagnoses section from the row's ChorobaZas1, ChorobaWsp1..5 and
    // their descriptions, with an extra text as a second paragraph.
    static void Rozpoznanie(P1Node sekcja, const WierszEDM& wiersz, const std::string& dodatkowy);

private:
    P1Document& doc_;
};

// The document kinds.
extern const TP1_DokumentEDM::Rodzaj kInfoDlaLekKierujacego;
extern const TP1_DokumentEDM::Rodzaj kInfoPobytuSzpitalnego;
extern const TP1_DokumentEDM::Rodzaj kOdmowaPrzyjecia;

// The builders: the finished text (UTF-8, the declaration, the stylesheet
// instruction, CR LF between adjacent tags).
std::string InfoDlaLekKierujacego(const StronyDokumentuEDM& s, const WierszEDM& wizyta,
                                  const UstawieniaDokumentowEDM& u);
// The ward stays are read for the ward movement's Pobyt; the program
// parameters name the discharge mode ("TrybWypisuMZ2002Oddzial").
std::string InfoPobytuSzpitalnego(const StronyDokumentuEDM& s, const std::string& epikryza, const WierszEDM& ruch,
                                  const WierszEDM& pobyt, TdmDataBase& sesja,
                                  const TQelParamList& parametry, const UstawieniaDokumentowEDM& u);
std::string OdmowaPrzyjecia(const StronyDokumentuEDM& s, const WierszEDM& pobyt, const UstawieniaDokumentowEDM& u);

} // namespace qel::p1
