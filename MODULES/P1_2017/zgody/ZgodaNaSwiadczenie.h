#pragma once
// The document of a patient's consent to a medical procedure, registered in
// P1 and signed there by the patient: its binding (one node class per
// element type), the writer and the two tag readers. The document stays
// UTF-8 throughout: a foreign letter of a name is never narrowed away.
#include "QelDateTime.h"
#include "QelXmlBinding.h"

#include <cstdint>
#include <string>

namespace qel::p1 {

inline constexpr const char* kBrakTresciZgody = "Brak tytułu / opisu zabiegu / treści zgody";

// --- binding ------------------------------------------------------------------------------

class TXMLOswiadczenieType : public TXMLNode {
public:
    std::string Get_identyfikatorOswiadczenia() { return ReadChildText("v20:identyfikatorOswiadczenia"); }
    std::string Get_trescOswiadczenia() { return ReadChildText("v20:trescOswiadczenia"); }
    std::string Get_czyWybrano() { return ReadChildText("v20:czyWybrano"); }
    void Set_identyfikatorOswiadczenia(const std::string& v) { WriteChildText("v20:identyfikatorOswiadczenia", v); }
    void Set_trescOswiadczenia(const std::string& v) { WriteChildText("v20:trescOswiadczenia", v); }
    void Set_czyWybrano(const std::string& v) { WriteChildText("v20:czyWybrano", v); }
};
using IXMLOswiadczenieType = TXMLOswiadczenieType;

class TXMLOswiadczenieTypeList : public TXMLBindingList<TXMLOswiadczenieType> {};
using IXMLOswiadczenieTypeList = TXMLOswiadczenieTypeList;

class TXMLOswiadczeniaDoWyboruType : public TXMLNode {
public:
    void AfterConstruction() override;
    std::string Get_typOswiadczeniaDoWyboru() { return ReadChildText("v20:typOswiadczeniaDoWyboru"); }
    TXMLOswiadczenieTypeList* Get_oswiadczenie() { return FOswiadczenie; }
    void Set_typOswiadczeniaDoWyboru(const std::string& v) { WriteChildText("v20:typOswiadczeniaDoWyboru", v); }

private:
    TXMLOswiadczenieTypeList* FOswiadczenie = nullptr;
};
using IXMLOswiadczeniaDoWyboruType = TXMLOswiadczeniaDoWyboruType;

class TXMLPracownikMedycznyType : public TXMLNode {
public:
    std::string Get_danePracownikaMedycznego() { return ReadChildText("v20:danePracownikaMedycznego"); }
    std::string Get_idPracownikaMedycznegoOIDRoot() { return ReadChildText("v20:idPracownikaMedycznegoOIDRoot"); }
    std::string Get_idPracownikaMedycznegoOIDExt() { return ReadChildText("v20:idPracownikaMedycznegoOIDExt"); }
    std::string Get_typPracownikaMedycznego() { return ReadChildText("v20:typPracownikaMedycznego"); }
    void Set_danePracownikaMedycznego(const std::string& v) { WriteChildText("v20:danePracownikaMedycznego", v); }
    void Set_idPracownikaMedycznegoOIDRoot(const std::string& v) { WriteChildText("v20:idPracownikaMedycznegoOIDRoot", v); }
    void Set_idPracownikaMedycznegoOIDExt(const std::string& v) { WriteChildText("v20:idPracownikaMedycznegoOIDExt", v); }
    void Set_typPracownikaMedycznego(const std::string& v) { WriteChildText("v20:typPracownikaMedycznego", v); }
};
using IXMLPracownikMedycznyType = TXMLPracownikMedycznyType;

class TXMLTrescZgodyType : public TXMLNode {
public:
    void AfterConstruction() override;
#define QEL_ZGODA_TEKST(name)                                                   \
    std::string Get_##name() { return ReadChildText("v20:" #name); }           \
    void Set_##name(const std::string& v) { WriteChildText("v20:" #name, v); }
    QEL_ZGODA_TEKST(tytulZgody)
    QEL_ZGODA_TEKST(dataWystawienia)
    QEL_ZGODA_TEKST(idSwiadczeniobiorcyOIDRoot)
    QEL_ZGODA_TEKST(idSwiadczeniobiorcyOIDExt)
    QEL_ZGODA_TEKST(imieSwiadczeniobiorcy)
    QEL_ZGODA_TEKST(nazwiskoSwiadczeniobiorcy)
    QEL_ZGODA_TEKST(dataUrodzeniaSwiadczeniobiorcy)
    QEL_ZGODA_TEKST(opisRozpoznania)
    QEL_ZGODA_TEKST(opisZabiegu)
    QEL_ZGODA_TEKST(dataPlanowanegoZabiegu)
    QEL_ZGODA_TEKST(idPodmiotuSwiadczeniodawcyOIDRoot)
    QEL_ZGODA_TEKST(idPodmiotuSwiadczeniodawcyOIDExt)
    QEL_ZGODA_TEKST(nazwaPodmiotuSwiadczeniodawcy)
    QEL_ZGODA_TEKST(trescZgody)
#undef QEL_ZGODA_TEKST
    TXMLOswiadczeniaDoWyboruType* Get_oswiadczeniaDoWyboru() { return ChildAs<TXMLOswiadczeniaDoWyboruType>("v20:oswiadczeniaDoWyboru"); }
    TXMLPracownikMedycznyType* Get_pracownikMedyczny() { return ChildAs<TXMLPracownikMedycznyType>("v20:pracownikMedyczny"); }
};
using IXMLTrescZgodyType = TXMLTrescZgodyType;

// The root of the document bound, created in the namespace when the document is empty.
TXMLTrescZgodyType* GetTrescZgody(TXMLDocument& doc, const std::string& przestrzen);

// --- the editing record and the document read back ----------------------------------------

// The editing record of a new document (one row, never stored as such).
struct DokZgody {
    std::string Tytul;
    TDateTime DataWyst = 0;
    std::int64_t PacKlucz = 0;
    std::string PacRoot, PacExt;
    std::string PacImie, PacNazwisko;
    TDateTime PacDatUr = 0;
    std::string PacICD10;
    std::string PacICD10_opis;     // from the ICD-10 dictionary
    std::string PacRozpoznanie;
    std::string PacOpisZabiegu;
    TDateTime PacDataZabiegu = 0;
    std::string PacTrescZgody;
    std::string OswTyp = "JEDNOKROTNY";
    std::string OswTresc1, OswTresc2, OswTresc3;
    bool OswWybrano1 = false, OswWybrano2 = false, OswWybrano3 = false;
    std::int64_t PracKlucz = 0;
    std::string PracDane;          // the worker's surname and first name
    std::string PracRoot, PracExt;
    std::string PracTyp;
};

// A document as sent or as signed, read back (read-only).
struct WyslanyDokZgody {
    std::string Tytul;
    TDateTime DataWyst = 0;
    std::string PacRozpoznanie, PacOpisZabiegu;
    TDateTime PacDataZabiegu = 0;
    std::string PacTrescZgody;
    std::string OswTyp;
    std::string OswTresc1, OswTresc2, OswTresc3;
    bool OswWybrano1 = false, OswWybrano2 = false, OswWybrano3 = false;
    std::string PracDane;
};

// The provider the document names.
struct PodmiotZgody {
    std::string root, ext, nazwa;
};

// The document text of the record (UTF-8): "Brak tytułu / opisu zabiegu /
// treści zgody" without a title, a procedure description or a consent text.
// dzis is today's date (the planned date is written when not earlier).
std::string UtworzXMLZgody(const DokZgody& d, const PodmiotZgody& podmiot, const std::string& przestrzen,
                           TDateTime dzis);

// The readers: a text without ":trescZgody" reads nothing (false).
bool PokazDokumentZgody(const std::string& tekst, WyslanyDokZgody& out);
bool PrzepiszDokumentZgody(const std::string& tekst, DokZgody& out);

// The text of the first "v20:tytulZgody" of a stored document.
std::string TytulDokumentuZgody(const std::string& tekst);

} // namespace qel::p1
