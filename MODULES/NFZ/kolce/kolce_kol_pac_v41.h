#pragma once
// Binding of the AP-KOLCE patient-schedule message 4.1 (root "komunikat",
// every element in the message namespace, which the root declares as its
// plain "xmlns"): one position of a patient on a provider's schedule with its
// planned date or its removal. Classes are declared children first; the
// "_common" base types declare the attributes, the derived element types add
// the children. Types of the same names in the patient message are others.
#include "QelXmlBindingDecl.h"

#include <string>

namespace qel::kolce_kol_pac_v41 {

// Name matching and insert rules of the waiting-list messages.
XmlBindingConvention BindingConvention();

// The path of the message namespace after the payer's web address.
inline constexpr const char* kNamespacePath = "/ws/broker/kolce/harm-pac/v4.1";

// "pac": the common patient type itself, here without children
class TXMLPac_common : public TXMLNode {
public:
    QEL_XML_TEXT(Idpac, "id-pac")
    QEL_XML_TEXT(Osoba, "osoba")
    QEL_XML_TEXT(Typid, "typ-id")
    QEL_XML_TEXT(Idosoby, "id-osoby")
    QEL_XML_INT(Nrkolurodzdziecka, "nr-kol-urodz-dziecka")
};
using IXMLPac_common = TXMLPac_common;

// "e-skier": the P1 e-referral the position rests on
class TXMLESkier_common : public TXMLNode {
public:
    QEL_XML_TEXT(Root, "root")
    QEL_XML_TEXT(Extension, "extension")
};
using IXMLESkier_common = TXMLESkier_common;

// "dilo": the patient's DiLO card and its stage
class TXMLDilo_common : public TXMLNode {
public:
    QEL_XML_TEXT(Numerkartydilo, "numer-karty-dilo")
    QEL_XML_TEXT(Kodetapusso, "kod-etapu-sso")
};
using IXMLDilo_common = TXMLDilo_common;

// "okolice-ciala": one body region
class TXMLOkoliceCiala_common : public TXMLNode {
public:
    QEL_XML_TEXT(Kodokolicyciala, "kod-okolicy-ciala")
};
using IXMLOkoliceCiala_common = TXMLOkoliceCiala_common;

class TXMLOkoliceCiala_commonList : public TXMLBindingList<TXMLOkoliceCiala_common> {};
using IXMLOkoliceCiala_commonList = TXMLOkoliceCiala_commonList;

// "zmiana-terminu-kategorii": why and when the date or the category changed
class TXMLZmianaTerminuKategorii_common : public TXMLNode {
public:
    QEL_XML_TEXT(Powodzmianykatswbopis, "powod-zmiany-kat-swb-opis")
    QEL_XML_TEXT(Powodzmianykatmedopis, "powod-zmiany-kat-med-opis")
    QEL_XML_TEXT(Powodzmianyterminu, "powod-zmiany-terminu")
    QEL_XML_TEXT(Powodzmianyterminuopis, "powod-zmiany-terminu-opis")
    QEL_XML_TEXT(Datazmiany, "data-zmiany")
    QEL_XML_TEXT(Czaszmiany, "czas-zmiany")
};
using IXMLZmianaTerminuKategorii_common = TXMLZmianaTerminuKategorii_common;

// "skreslenie-inne": another removal reason
class TXMLPozSkreslenieInne_common : public TXMLNode {
public:
    QEL_XML_TEXT(Skreslenieinnekod, "skreslenie-inne-kod")
    QEL_XML_TEXT(Skreslenieinneopis, "skreslenie-inne-opis")
};
using IXMLPozSkreslenieInne_common = TXMLPozSkreslenieInne_common;

// The base of "dokument": declares nothing.
class TXMLDokument_common : public TXMLNode {};
using IXMLDokument_common = TXMLDokument_common;

// "poz-termin/dokument"
class TXMLKomunikat_harmonogram_poz_poztermin_dokument : public TXMLDokument_common {
public:
    QEL_XML_CHILD(Eskier, TXMLESkier_common, "e-skier")
    QEL_XML_CHILD(Dilo, TXMLDilo_common, "dilo")
    void AfterConstruction() override {
        RegisterChildNode<TXMLESkier_common>("e-skier");
        RegisterChildNode<TXMLDilo_common>("dilo");
    }
};
using IXMLKomunikat_harmonogram_poz_poztermin_dokument = TXMLKomunikat_harmonogram_poz_poztermin_dokument;

// The base of "poz-termin": the planned date and the categories
class TXMLPozTermin_common : public TXMLNode {
public:
    QEL_XML_TEXT(Kategoriaswb, "kategoria-swb")
    QEL_XML_TEXT(Uprawdod, "upraw-dod")
    QEL_XML_TEXT(Kategoriamed, "kategoria-med")
    QEL_XML_INT(Nrnaliscie, "nr-na-liscie")
    QEL_XML_TEXT(Dokladnoscterminu, "dokladnosc-terminu")
    QEL_XML_TEXT(Planowanytermin, "planowany-termin")
    QEL_XML_TEXT(Terminswd, "termin-swd")
};
using IXMLPozTermin_common = TXMLPozTermin_common;

// "poz/poz-termin"
class TXMLKomunikat_harmonogram_poz_poztermin : public TXMLPozTermin_common {
public:
    QEL_XML_CHILD(Dokument, TXMLKomunikat_harmonogram_poz_poztermin_dokument, "dokument")
    QEL_XML_LIST(Okoliceciala, TXMLOkoliceCiala_commonList, FOkoliceciala)
    QEL_XML_CHILD(Zmianaterminukategorii, TXMLZmianaTerminuKategorii_common, "zmiana-terminu-kategorii")
    void AfterConstruction() override {
        RegisterChildNode<TXMLKomunikat_harmonogram_poz_poztermin_dokument>("dokument");
        RegisterChildNode<TXMLOkoliceCiala_common>("okolice-ciala");
        RegisterChildNode<TXMLZmianaTerminuKategorii_common>("zmiana-terminu-kategorii");
        FOkoliceciala = CreateCollection<TXMLOkoliceCiala_commonList>("okolice-ciala");
    }

private:
    TXMLOkoliceCiala_commonList* FOkoliceciala = nullptr;
};
using IXMLKomunikat_harmonogram_poz_poztermin = TXMLKomunikat_harmonogram_poz_poztermin;

// The base of "poz-skreslenie": the date and reason of a removal
class TXMLPozSkreslenie_common : public TXMLNode {
public:
    QEL_XML_TEXT(Skresleniedata, "skreslenie-data")
    QEL_XML_TEXT(Skresleniepowod, "skreslenie-powod")
    QEL_XML_TEXT(Datawyk, "data-wyk")
};
using IXMLPozSkreslenie_common = TXMLPozSkreslenie_common;

// "poz/poz-skreslenie"
class TXMLKomunikat_harmonogram_poz_pozskreslenie : public TXMLPozSkreslenie_common {
public:
    QEL_XML_CHILD(Skreslenieinne, TXMLPozSkreslenieInne_common, "skreslenie-inne")
    void AfterConstruction() override { RegisterChildNode<TXMLPozSkreslenieInne_common>("skreslenie-inne"); }
};
using IXMLKomunikat_harmonogram_poz_pozskreslenie = TXMLKomunikat_harmonogram_poz_pozskreslenie;

// The base of "poz": the position
class TXMLPoz_common : public TXMLNode {
public:
    QEL_XML_TEXT(Idpozswd, "id-poz-swd")
    QEL_XML_TEXT(Idpoz, "id-poz")
    QEL_XML_TEXT(Datazapisu, "data-zapisu")
    QEL_XML_TEXT(Czaszapisu, "czas-zapisu")
    QEL_XML_TEXT(Rozpoznanie, "rozpoznanie")
    QEL_XML_TEXT(Powod, "powod")
    QEL_XML_TEXT(Operowanastrona, "operowana-strona")
    QEL_XML_TEXT(Zgloszodinnegoswd, "zglosz-od-innego-swd")
    QEL_XML_TEXT(Przywrocenie, "przywrocenie")
};
using IXMLPoz_common = TXMLPoz_common;

// "harmonogram/poz"
class TXMLKomunikat_harmonogram_poz : public TXMLPoz_common {
public:
    QEL_XML_CHILD(Poztermin, TXMLKomunikat_harmonogram_poz_poztermin, "poz-termin")
    QEL_XML_CHILD(Pozskreslenie, TXMLKomunikat_harmonogram_poz_pozskreslenie, "poz-skreslenie")
    void AfterConstruction() override {
        RegisterChildNode<TXMLKomunikat_harmonogram_poz_poztermin>("poz-termin");
        RegisterChildNode<TXMLKomunikat_harmonogram_poz_pozskreslenie>("poz-skreslenie");
    }
};
using IXMLKomunikat_harmonogram_poz = TXMLKomunikat_harmonogram_poz;

// The base of "harmonogram": the provider, the place and the procedure
class TXMLHarm_common : public TXMLNode {
public:
    QEL_XML_TEXT(Idharm, "id-harm")
    QEL_XML_TEXT(Kodownfz, "kod-ow-nfz")
    QEL_XML_TEXT(Idswd, "id-swd")
    QEL_XML_TEXT(Kodtechmiejsca, "kod-tech-miejsca")
    QEL_XML_TEXT(Kodproc, "kod-proc")
    QEL_XML_TEXT(Status, "status")
};
using IXMLHarm_common = TXMLHarm_common;

// "komunikat/harmonogram"
class TXMLKomunikat_harmonogram : public TXMLHarm_common {
public:
    QEL_XML_CHILD(Pac, TXMLPac_common, "pac")
    QEL_XML_CHILD(Poz, TXMLKomunikat_harmonogram_poz, "poz")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPac_common>("pac");
        RegisterChildNode<TXMLKomunikat_harmonogram_poz>("poz");
    }
};
using IXMLKomunikat_harmonogram = TXMLKomunikat_harmonogram;

// "komunikat": the document element
class TXMLKomunikat : public TXMLNode {
public:
    QEL_XML_CHILD(Harmonogram, TXMLKomunikat_harmonogram, "harmonogram")
    void AfterConstruction() override { RegisterChildNode<TXMLKomunikat_harmonogram>("harmonogram"); }
};
using IXMLKomunikat = TXMLKomunikat;

// Empties the document and starts a message: the root bound in no
// namespace, the message namespace written on it as its "xmlns".
TXMLKomunikat* NewKomunikat(TXMLDocument& doc, const std::string& namespaceURI);

} // namespace qel::kolce_kol_pac_v41
