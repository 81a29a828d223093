#pragma once
// The electronic invoice FAKT (2.0 and 2.1) of the invoice form's current
// accounting document: the frame and root header, the invoice header with
// its parties, the positions from the invoice's itemised lines and the VAT and
// document summaries, of an invoice and of a correcting invoice, as text
// and, when a file is named, as that file; and the two signed forms.
// The sales module's methods of the same names call these.
#include "QelDecimal.h"
#include "dKomunikacjaNFZ.h"

#include <functional>
#include <string>

namespace qel {

class TdmSystem;
class TXMLDocument;
class TXMLNode;
class UslugiFakturyNFZ;

// The sums of one combination of contract product, distinguisher and
// service of a correcting invoice: "Akt" the current lines, "Pierw" the
// lines restating the corrected invoice. Amounts are exact, in grosze.
class TSpecyfikacjaNFZ {
public:
    std::string Produkt;
    std::string ProduktNazwa;
    std::string Wyroznik;
    std::string JM;
    std::string SWW;
    int AktLp = 0;
    double AktIlosc = 0, AktCena = 0;
    Decimal AktWartosc{0, 2}, AktNetto{0, 2}, AktVat{0, 2};
    std::string AktTypVat;
    int PierwLp = 0;
    double PierwIlosc = 0, PierwCena = 0;
    Decimal PierwWartosc{0, 2}, PierwNetto{0, 2}, PierwVat{0, 2};
    std::string PierwTypVat;
    Decimal AktDoplata{0, 2}, PierwDoplata{0, 2};
    std::string Swiadczenie;
    std::string SwiadczenieNazwa;
    double AktWsp_koryg = 0, AktStawkaKapitacyjna = 0;
    double PierwWsp_koryg = 0, PierwStawkaKapitacyjna = 0;
};

// The sums of one VAT rate of the summary.
class TSumyVATNFZ {
public:
    std::string Procent;
    Decimal AktNetto{0, 2}, AktVat{0, 2}, AktBrutto{0, 2};
    Decimal PierwNetto{0, 2}, PierwVat{0, 2}, PierwBrutto{0, 2};
};

struct UstawieniaFakturyElektrNFZ {
    // Program parameters (the year's VAT rates "<rok>:ProcentyVat", the
    // sending application) and variables (the own firm, the default branch).
    KomunikacjaNFZContext Kontekst;
    // The workstation's date that picks the version; null: the clock.
    std::function<TDateTime()> Zegar;
    // The invoice's namespace is "http://", the NFZ web host of these (the
    // payer's published one unless set) and the path of the version.
    nfz::MessageNamespaces Namespaces;
};

class FakturaElektronicznaNFZ {
public:
    // The tree is built on XMLDoc, which keeps it until the next write.
    FakturaElektronicznaNFZ(TdmSystem& system, UslugiFakturyNFZ& faktura, TXMLDocument& XMLDoc,
                            UstawieniaFakturyElektrNFZ ustawienia = {});

    // The invoice of the current document (one that corrects nothing): the
    // text (UTF-8 declaration, CR LF line ends); when NazwaPliku is not
    // empty also that file, with the byte-order mark. Database and document
    // errors reach the caller and leave no file under that name.
    std::string ZapiszFaktureElektrDoXMLNFZ(const std::string& NazwaPliku);
    // The same for a correcting invoice (VATORYGKLUCZ set).
    std::string ZapiszFaktureElektrDoXMLNFZKorekta(const std::string& NazwaPliku);

    // "naglowek-dok" from the current document.
    void NaglowekFaktury(TXMLNode& NodePozycji, bool FKorekta);
    // "podsum-vat" and "podsum-dok" under the root "komunikat".
    void PodsumowanieFaktury(TXMLNode& NodePozycji, bool FKorekta);
    void PodsumowanieKorektyFaktury(TXMLNode& NodePozycji, bool FKorekta);

    // The version of a write on that date: "2.1" from 1 October 2014, else "2.0".
    static bool Wersja21(TDateTime dzien);

private:
    std::string Zapisz(const std::string& plik, bool korekta);
    void PozycjeFaktury(TXMLNode& root);
    void PozycjeKorekty(TXMLNode& root);
    std::string StawkaVat(const std::string& typVat);
    int OkresRok();
    int OkresMiesiac();

    TdmSystem& system_;
    UslugiFakturyNFZ& faktura_;
    TXMLDocument& doc_;
    UstawieniaFakturyElektrNFZ ustawienia_;
    bool wersja21_ = true;
};

// The invoice text signed: without XAdES an enveloped signature appended as
// the last child of "komunikat", the result written to `plik` as UTF-8; with
// XAdES an enveloping signature carrying the invoice, which the signing
// service writes to `plik`. SHA-2 and the key value, no time stamp. A
// refused signature raises "Podpis nie został złożony", a line break and the
// reason. The signed text is returned.
std::string PodpiszFaktureElektrNFZ(const std::string& tekst, bool xades, const std::string& plik);

} // namespace qel
