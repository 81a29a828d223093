/*
 * Builds the XML invoice, or its correction, for services settled with the NFZ, out of the
 * accounting document that faktura_ holds open. Both public save methods run through Zapisz, which
 * clears the document, picks the schema version, and then writes the message header, the invoice
 * header, the positions and the summary in that order. The plain and the corrective invoice share
 * the header code but read their lines with different queries, since a correction sets the first
 * values against the current ones. The version flag wersja21_ is set in Zapisz before the header
 * is written, because the header reads it. Signing is a separate last step that works on the
 * finished text.
 */
#include "FakturaElektronicznaNFZ.h"

#include "DaneInstalacjiNFZ.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelKwoty.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "RachunekREF.h"
#include "UslugiFakturyNFZ.h"
#include "dFirmy.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "fakt_rach_1_0.h"

#include <memory>
#include <set>
#include <vector>

namespace qel {

using namespace fakt_rach_1_0;

namespace {

// The buyer's name is this fixed text, while the buyer's tax number and address come from the firm
// register. NaglowekFaktury passes both to UstawStrone.
constexpr const char* kNabywcaNFZ = "Narodowy Fundusz Zdrowia z siedzibą w Warszawie";
constexpr const char* kPodstawaZwolnienia =
    "Usługi zwolnione na podstawie art. 43 ust. 1 pkt 18 - 20 ustawy o VAT - PKWiU 86";

// Reads the field as text and parses it, so it does not depend on the column's numeric type. Null
// and text that is no integer both give 0, which callers treat as "not set": keys, years and
// months are tested with > 0 or >= 1.
std::int64_t Calkowita(TQelClientDataSet& ds, const char* pole)
{
    DataSetField& f = ds.FieldByName(pole);
    if (f.IsNull())
        return 0;
    long long v = 0;
    return TryParseInteger(Trim(f.AsString()), v) ? v : 0;
}
// A date as the payer's documents write it; empty for no date.
std::string DataDokumentu(TDateTime d) { return d == 0 ? std::string() : FormatDateTime("yyyy-mm-dd", d); }

std::string Kwota(double v) { return LiczbaDlaPlatnika(v, 2); }
std::string Kwota(const Decimal& v) { return LiczbaDlaPlatnika(v, 2); }
// Sums and differences of money stay in Decimal at two places, so running totals do not gather the
// binary rounding errors that double would bring.
Decimal Plus(const Decimal& a, const Decimal& b) { return Decimal::Sum(a, b, 2); }
Decimal Minus(const Decimal& a, const Decimal& b) { return Decimal::Difference(a, b, 2); }
std::string Ilosc(double v) { return LiczbaDlaPlatnika(v, 4); }
std::string Osoby(double v) { return LiczbaDlaPlatnika(v, 0); }
// The rate is rounded to two places here, before it is formatted, so the number kept in a
// specification equals the one printed. For example 10.11 * 1.2 = 12.132 gives 12.13.
double StawkaKapitacyjna(double cena, double waga) { return RoundValue(2, cena * waga); }
bool Rozne(const Decimal& a, const Decimal& b) { return !(a == b); }

// The values of a quantity triple's element and of its VAT child ("-kor"'s
// has no rate).
template <class W>
void IloscWart(W& e, double cena, double ilosc, const Decimal& brutto, const Decimal& doplata)
{
    e.SetCenastawkabrutto(Kwota(cena));
    e.SetLbjednrozlicz(Ilosc(ilosc));
    e.SetOplataplat(Kwota(brutto));
    e.SetDoplatapacj(Kwota(doplata));
}
// Serves the current and the first element, which take the same setters. The net unit price is
// given the same value as the gross one, as callers pass one price for both.
template <class V>
void IloscVat(V& v, double cena, const std::string& stawka, const Decimal& netto, const Decimal& vat)
{
    v.SetCenastawkanetto(Kwota(cena));
    v.SetStawkavat(stawka);
    v.SetWartnetto(Kwota(netto));
    v.SetWartvat(Kwota(vat));
}
// The VAT child of a service triple's current or first element.
template <class V>
void SwiadczVat(V& v, double stawkaKap, const std::string& stawka, const Decimal& netto, const Decimal& vat)
{
    v.SetStawkakapitacyjnanetto(Kwota(stawkaKap));
    v.SetStawkavat(stawka);
    v.SetWartnetto(Kwota(netto));
    v.SetWartvat(Kwota(vat));
}

// The month's text padded on the left with "0" to two characters.
std::string DwieCyfry(int miesiac)
{
    const std::string t = IntToStr(miesiac);
    // The size test also guards the subtraction: size() is unsigned, so 2 - t.size() would wrap to
    // a huge count for a longer text. 9 gives "09" and 11 stays "11".
    return t.size() >= 2 ? t : std::string(2 - t.size(), '0') + t;
}

// Product and service names are stored in code page 852 under the DOS coding setting.
std::string Nazwa(TQelClientDataSet& ds, const char* pole) { return TranslateDOS852(FieldText(ds, pole), false); }

// Values in parametry fill the question marks of sql in order. Callers reuse one data set for
// several queries and close it after each, including when no row was found.
void Otworz(TdmSystem& system, TQelClientDataSet& q, const std::string& sql, const std::vector<Variant>& parametry)
{
    q.SetProvider(&system.GeneralProvider());
    q.QuickExecSQL(sql, {}, parametry);
}

// The party's values from the firm open in the module.
std::string NazwaStrony(TQelClientDataSet& f)
{
    return TrimmedText(f, "NAZWA1") + " " + TrimmedText(f, "NAZWA2") + " " + TrimmedText(f, "NAZWA3");
}
// With all three parts filled this gives, for example, "Polna 5 / 7": street, house, then flat
// after a slash.
std::string Ulica(TQelClientDataSet& f)
{
    std::string adres = TrimmedText(f, "ADRULICA");
    AppendWithSeparator(adres, " ", TrimmedText(f, "ADRDOM"));
    AppendWithSeparator(adres, " / ", TrimmedText(f, "ADRLOKAL"));
    return adres;
}
// Fills the seller, the buyer or the recipient, whose elements take the same setters. It reads
// whatever firm is current in f, so the caller must open the right firm first. The name comes
// separately because the buyer's is fixed.
template <class Strona>
void UstawStrone(Strona& s, TQelClientDataSet& f, const std::string& nazwa, bool telefon)
{
    s.SetNazwa(nazwa);
    s.SetNip(UsunKreskiISpacje(FieldText(f, "NIP")));
    const std::string regon = TrimmedText(f, "REGON");
    // REGON, like the phone and fax below, is written only when it has a value, so no empty
    // element is produced for it. The tax number and the address are set in any case.
    if (!regon.empty())
        s.SetRegon(regon);
    TXMLAdrestelefon* a = s.GetAdrestelefon();
    a->SetKodpocztowy(FieldText(f, "ADRKODPOCZTOWY"));
    a->SetMiejscowosc(TrimmedText(f, "ADRMIEJSCOWOSC"));
    a->SetAdres(Ulica(f));
    if (!telefon)
        return;
    const std::string tel = TrimmedText(f, "ADRTELEFON"), fax = TrimmedText(f, "KORFAX");
    if (!tel.empty())
        a->SetTelefon(tel);
    if (!fax.empty())
        a->SetFax(fax);
}

} // namespace

FakturaElektronicznaNFZ::FakturaElektronicznaNFZ(TdmSystem& system, UslugiFakturyNFZ& faktura, TXMLDocument& XMLDoc,
                                                 UstawieniaFakturyElektrNFZ ustawienia)
    : system_(system), faktura_(faktura), doc_(XMLDoc), ustawienia_(std::move(ustawienia))
{
}

// The casts drop the time of day, so the whole of 1 October 2014 counts as version 2.1 from
// midnight on, while 30 September 23:59 is still version 2.0.
bool FakturaElektronicznaNFZ::Wersja21(TDateTime dzien)
{
    return static_cast<long long>(dzien) >= static_cast<long long>(EncodeDate(2014, 10, 1));
}

std::string FakturaElektronicznaNFZ::ZapiszFaktureElektrDoXMLNFZ(const std::string& NazwaPliku)
{
    return Zapisz(NazwaPliku, false);
}

std::string FakturaElektronicznaNFZ::ZapiszFaktureElektrDoXMLNFZKorekta(const std::string& NazwaPliku)
{
    return Zapisz(NazwaPliku, true);
}

// The settlement year counts only when the settlement month is filled too; otherwise the
// document's own year is taken. OkresMiesiac applies the same test, so year and month come from
// the same pair. With ROK_ROZL_NFZ = 2014 and MIESIAC_ROZL_NFZ = 0 both fall back to ROK and
// MIESIAC. Change the two methods together.
int FakturaElektronicznaNFZ::OkresRok()
{
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    const bool rozl = Calkowita(d, "ROK_ROZL_NFZ") > 0 && Calkowita(d, "MIESIAC_ROZL_NFZ") > 0;
    return static_cast<int>(rozl ? Calkowita(d, "ROK_ROZL_NFZ") : Calkowita(d, "ROK"));
}

int FakturaElektronicznaNFZ::OkresMiesiac()
{
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    const bool rozl = Calkowita(d, "ROK_ROZL_NFZ") > 0 && Calkowita(d, "MIESIAC_ROZL_NFZ") > 0;
    return static_cast<int>(rozl ? Calkowita(d, "MIESIAC_ROZL_NFZ") : Calkowita(d, "MIESIAC"));
}

// Turns a VAT type into the text for the invoice, using the percentages in force for the
// document's ROK, not for the settlement year. A type whose text is a whole number gives that
// number, for example "8"; any other text gives "zw", the mark of exemption.
std::string FakturaElektronicznaNFZ::StawkaVat(const std::string& typVat)
{
    const TQelParamList& parametry = ustawienia_.Kontekst.ParamsOrProgram();
    std::string tekst;
    ProcentVatTekst(parametry, static_cast<int>(Calkowita(faktura_.DokumentyKsiegowe(), "ROK")), typVat, tekst);
    long long procent = 0;
    return TryParseInteger(Trim(tekst), procent) ? Trim(tekst) : std::string("zw");
}

// Runs the whole build and returns the XML text; the file is written only when a name is given.
// The document is cleared first, so one object can write several times without nodes of the
// earlier run remaining.
std::string FakturaElektronicznaNFZ::Zapisz(const std::string& plik, bool korekta)
{
    TQelClientDataSet q;
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    // Made for the call only, for the root's header.
    TdmKomunikacjaNFZ komunikacja(system_, ustawienia_.Kontekst);
    doc_.SetConvention(BindingConvention());
    // Must be on before the build: the code below reaches nested elements through getters and uses
    // the results without a null test, relying on missing children being made.
    doc_.SetNodeAutoCreate(true);
    doc_.Clear();

    // The installation of the contract.
    std::int64_t instalacja = 0;
    const std::int64_t umowa = Calkowita(d, "UMOWA_NFZ");
    // DISTINCT folds contract rows that share a key and an installation into one. When the
    // contract is not found instalacja stays 0, and the lookup below is made with that.
    Otworz(system_, q, "SELECT DISTINCT instalacja_nfz FROM Umowy_nfz WHERE klucz = ?", {Variant(umowa)});
    if (!q.Eof())
        instalacja = Calkowita(q, "INSTALACJA_NFZ");
    q.Close();
    const DaneInstalacji dane = DaneInstalacjiNFZ(q, &ustawienia_.Kontekst.VariablesOrProgram(), instalacja);

    auto* root = doc_.GetDocBinding<TXMLKomunikatFaktura>("komunikat");
    // The version depends on the day of writing, not on the invoice's own date, so an old invoice
    // written again today gets the current namespace. Zegar, when set, replaces the system clock
    // and so makes the result repeatable. The flag must be set before the namespace, the common
    // header and NaglowekFaktury, which all depend on it.
    wersja21_ = Wersja21(ustawienia_.Zegar ? ustawienia_.Zegar() : Now());
    root->DeclareNamespace("", "http://" + ustawienia_.Namespaces.NfzHost() + "/xml/swd-platnik/e-dok-rozlicz/fakt/" +
                                   (wersja21_ ? "v2.1" : "v2.0"));
    q.SetProvider(&system_.GeneralProvider());
    komunikacja.XMLDaneOgolneKomunikatu(*root, q, "FAKT", "", wersja21_ ? "2.1" : "2.0", "0", false, true,
                                        dane.Oddzial, dane.KodSwiadcz, dane.DlugiNumer, false, "", false);
    q.Close();
    NaglowekFaktury(*root->GetNaglowekdok(), korekta);
    if (korekta) {
        PozycjeKorekty(*root);
        PodsumowanieKorektyFaktury(*root, true);
    } else {
        PozycjeFaktury(*root);
        PodsumowanieFaktury(*root, false);
    }
    const std::string tekst = TekstDokumentuNFZ(doc_.SaveToXML());
    if (!plik.empty())
        ZapiszPlikNFZ(plik, "\xEF\xBB\xBF" + tekst);
    return tekst;
}

// Writes the invoice header: number, kind, link to the corrected document, contract, period,
// parties and payment terms. It expects the node to be the header element, and faktura_ to stand
// on the document being written.
void FakturaElektronicznaNFZ::NaglowekFaktury(TXMLNode& NodePozycji, bool FKorekta)
{
    TXMLNaglowekdok& n = *NodePozycji.As<TXMLNaglowekdok>();
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    TQelClientDataSet q;
    const std::int64_t klucz = Calkowita(d, "KLUCZ");
    const int rokRozl = static_cast<int>(Calkowita(d, "ROK_ROZL_NFZ"));
    const int miesiacRozl = static_cast<int>(Calkowita(d, "MIESIAC_ROZL_NFZ"));

    std::string numer = faktura_.SymbolDokumentuKsiegowego(klucz);
    if (TrimmedText(d, "VATKOREKTA") == "T")
        numer += "/K";
    n.SetNumerdok(numer);
    n.SetInterpretacjadok("DE");
    n.SetTypdok(FKorekta ? "K" : "P");
    n.SetDuplikat("N");
    std::string typ = TrimmedText(d, "TYP_RACH_NFZ");
    // A type stored on the document wins. Otherwise settlement periods from September 2013 on get
    // "11" and earlier ones "1": 2013/8 gives "1", 2013/9 and 2014/1 give "11". An unfilled
    // settlement year reads as 0 and so gives "1".
    if (typ.empty())
        typ = (rokRozl == 2013 && miesiacRozl >= 9) || rokRozl >= 2014 ? "11" : "1";
    n.SetTypdokum(typ);

    // The head of the correction chain: the first invoice, which corrects no other.
    bool lancuch = false;
    std::string dataSprzGlowy;
    std::int64_t szablonGlowy = 0;
    if (FKorekta && Calkowita(d, "VATORYGKLUCZ") >= 1) {
        std::int64_t k = Calkowita(d, "VATORYGKLUCZ"), glowa = 0;
        std::string dataWystGlowy;
        // The set starts with this document's own key, so a chain that leads back to the
        // correction itself ends as well.
        std::set<std::int64_t> odwiedzone{klucz};
        // Damaged data whose chain comes back to a document already read stops there.
        while (k > 0 && odwiedzone.insert(k).second) {
            Otworz(system_, q,
                   "SELECT zaklad, definicja, rok, miesiac, typ, typ_dokum, nr_dokum, oryginal, vatorygklucz, "
                   "szablon_rach_nfz, data_wyst, data_sprz FROM DokumentyKsiegowe WHERE klucz = ?",
                   {Variant(k)});
            // A key without a document ends the chain at the last one found. If the very first is
            // absent, glowa stays 0 and the original's number is written empty.
            if (q.Eof()) {
                q.Close();
                break;
            }
            glowa = k;
            dataWystGlowy = DataDokumentu(FieldDate(q, "DATA_WYST"));
            dataSprzGlowy = DataDokumentu(FieldDate(q, "DATA_SPRZ"));
            szablonGlowy = Calkowita(q, "SZABLON_RACH_NFZ");
            // The next key has to be taken before q is closed, and q must be closed before the
            // next turn opens it again.
            k = Calkowita(q, "VATORYGKLUCZ");
            q.Close();
        }
        lancuch = true;
        n.SetNumerdokkoryg(glowa > 0 ? faktura_.SymbolDokumentuKsiegowego(glowa) : std::string());
        // The date of the head document is an attribute of version 2.1 only; the 2.0 form is
        // written without it.
        if (wersja21_)
            n.SetAttribute("data-wyst-dok-kor", dataWystGlowy);
        n.SetAttribute("przyczyna-korekty", FieldText(d, "NFZ_PRZYCZYNA_KOREKTY"));
    }

    n.SetUmowaoddzial(FieldText(d, "ODDZIAL_NFZ"));
    std::string nrUmowy, nrPierwotny;
    const std::int64_t umowa = Calkowita(d, "UMOWA_NFZ");
    if (umowa > 0) {
        // Grouping reduces the contract's annex rows to one per pair of numbers, and only the
        // first resulting row is read. Without a contract key, or without a row, the contract
        // number is written empty and the original number is left out.
        Otworz(system_, q,
               "SELECT U.numer, U.pierwotny_numer, MAX(U.aneks) as aneks FROM Umowy_nfz U WHERE U.klucz = ? "
               "GROUP BY U.numer, U.pierwotny_numer",
               {Variant(umowa)});
        if (!q.Eof()) {
            nrUmowy = TrimmedText(q, "NUMER");
            nrPierwotny = TrimmedText(q, "PIERWOTNY_NUMER");
        }
        q.Close();
    }
    n.SetNrumowy(nrUmowy);
    if (!nrPierwotny.empty())
        n.SetAttribute("nr-pierw-umowy", nrPierwotny);
    const std::string aneks = TrimmedText(d, "ANEKS_UGODOWY");
    if (!aneks.empty())
        n.SetNraneksuugodowego(aneks);
    n.SetRokrozlicz(IntToStr(OkresRok()));
    n.SetMiesiacrozlicz(DwieCyfry(OkresMiesiac()));
    const std::string opis = FieldText(d, "OPIS");
    if (!Trim(opis).empty())
        n.SetOpis(opis);
    n.SetDatawystawienia(DataDokumentu(FieldDate(d, "DATA_WYST")));

    // The parties, from one firm-register module made for the call.
    FirmyProgramContext kontekstFirm;
    kontekstFirm.Params = &ustawienia_.Kontekst.ParamsOrProgram();
    kontekstFirm.Variables = &ustawienia_.Kontekst.VariablesOrProgram();
    TdmFirmy firmy(system_, kontekstFirm);
    // f is a reference to the module's data set, so each SetKluczFirmy below changes what f shows.
    // Every party has to be written before the next firm is opened.
    TQelClientDataSet& f = firmy.Firmy;
    // The seller is the firm whose key is kept in the program variables. The place of issue is
    // read while this firm is still open.
    firmy.SetKluczFirmy(kontekstFirm.Variables->ReadAsInteger("Firma", "Klucz", 0));
    n.SetMiejscewystawienia(FieldText(f, "ADRMIEJSCOWOSC"));
    // A correction carries the delivery date of the chain's head, not its own. For a plain
    // invoice, or a correction with no original key, the document's DATA_SPRZ is used.
    n.SetAttribute("data-dost-wyk", lancuch ? dataSprzGlowy : DataDokumentu(FieldDate(d, "DATA_SPRZ")));
    n.SetKwota(Kwota(FieldDecimal(d, "RAZEM")));
    UstawStrone(*n.GetSprzedawca(), f, NazwaStrony(f), false);

    // Two steps lead to the buyer: the document's firm is opened to read its CENTRALA, and then
    // that head office is opened in its place. The recipient is the document's firm itself, so it
    // has to be opened once more afterwards.
    firmy.SetKluczFirmy(Calkowita(d, "FIRMA"));
    firmy.SetKluczFirmy(Calkowita(f, "CENTRALA"));
    UstawStrone(*n.GetNabywca(), f, kNabywcaNFZ, true);
    firmy.SetKluczFirmy(Calkowita(d, "FIRMA"));
    UstawStrone(*n.GetOdbiorca(), f, NazwaStrony(f), true);

    // The results of these two lines are dropped on purpose: walking to the last getter is enough
    // to make the empty elements that say the term and the account are those of the contract.
    n.GetTerminplatnosci()->GetTerminwgumowy();
    n.GetFormaplatnosci()->GetPrzelew()->GetKontowgumowy();
    n.GetPodstzwolvat()->SetPodstzwolvat(kPodstawaZwolnienia);

    const std::string kapitacja = TrimmedText(d, "KAPITACJA");
    // The template number applies to the KAPITACJA marks "N" and "P" in any year, and to "T" only
    // from settlement year 2014. For "T" with 2013 neither template number is written.
    const bool szablonowy = kapitacja == "N" || kapitacja == "P" || (kapitacja == "T" && rokRozl >= 2014);
    const std::int64_t szablon = Calkowita(d, "SZABLON_RACH_NFZ");
    if (szablon > 0 && szablonowy)
        n.GetNapodstszablonu()->SetIdszablonu(IntToStr(szablon));
    // szablonGlowy was filled by the chain loop above and stays 0 when no original was found, so
    // the head's template is named only when there is one.
    if (FKorekta && szablonGlowy > 0 && rokRozl >= 2013 && szablonowy)
        n.GetNapodstszablonu()->SetIdszablonukor(IntToStr(szablonGlowy));
}

// Writes the positions of a plain invoice in one pass. A position is a run of neighbouring rows
// with the same product and WYROZNIK_NFZ, so the query's order decides how lines are gathered.
// Rows marked "T" or "P" are settled per service under the position, the others as one quantity
// for the whole position.
void FakturaElektronicznaNFZ::PozycjeFaktury(TXMLNode& wezel)
{
    TXMLKomunikatFaktura& root = *wezel.As<TXMLKomunikatFaktura>();
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    TQelClientDataSet q;
    // One row per line: a product with several plan rows of the month is one line.
    Otworz(system_, q,
           "SELECT SF.*, S.symbol AS KodSwiadczenia, K.kod_prod AS KodProduktuKontr, "
           "S.nazwa as NazwaSwiadcz, K.nazwa_prod as NazwaProdKontr "
           "FROM SpecyfikacjaFaktury SF "
           "JOIN Produkty_kontraktu K ON K.klucz = SF.produkt_umowy "
           "LEFT JOIN Swiadczenia S ON S.klucz = SF.swiadczenie "
           "WHERE SF.dokument = ? AND K.rok = ? "
           "AND EXISTS (SELECT 1 FROM Produkty_umowy U WHERE U.produkt = SF.produkt_umowy AND U.miesiac = ?) "
           "ORDER BY K.kod_prod, S.symbol, SF.Lp",
           {Variant(Calkowita(d, "KLUCZ")), Variant(static_cast<std::int64_t>(OkresRok())),
            Variant(static_cast<std::int64_t>(OkresMiesiac()))});
    TXMLDanepozycji* poz = nullptr;
    std::int64_t produkt = 0, wyroznik = 0, usluga = 0;
    double ilosc = 0;
    Decimal brutto{0, 2}, doplata{0, 2}, netto{0, 2}, vat{0, 2};
    for (q.First(); !q.Eof(); q.Next()) {
        const std::int64_t p = Calkowita(q, "PRODUKT_UMOWY"), w = Calkowita(q, "WYROZNIK_NFZ");
        const std::string znak = TrimmedText(q, "KAPITACJA_NFZ");
        const bool kapitacyjna = znak == "T" || znak == "P";
        if (!poz || p != produkt || w != wyroznik) {
            poz = root.GetPozycje()->Add();
            // Totals and the last service belong to one position and must be reset with it, or the
            // amounts of the previous position would flow into the new one.
            ilosc = 0;
            brutto = doplata = netto = vat = Decimal(0, 2);
            usluga = 0;
            produkt = p;
            wyroznik = w;
            poz->SetNrpozycji(static_cast<int32_t>(Calkowita(q, "LP")));
            poz->SetZakresswiadcz(TrimmedText(q, "KODPRODUKTUKONTR"));
            poz->SetWyroznik(IntToStr(w));
            poz->SetNazwatowaru(Nazwa(q, "NAZWAPRODKONTR"));
            poz->SetJednostkamiary(kapitacyjna ? "deklaracja" : "PUNKT");
        }
        ilosc = RoundValue(4, ilosc + FieldNumber(q, "ILOSC"));
        brutto = Plus(brutto, FieldDecimal(q, "BRUTTO"));
        doplata = Plus(doplata, FieldDecimal(q, "DOPLATA_PACJ"));
        netto = Plus(netto, FieldDecimal(q, "NETTO"));
        vat = Plus(vat, FieldDecimal(q, "VAT"));
        const double cena = FieldNumber(q, "CENA");
        if (!kapitacyjna) {
            // The element is written again for each row with the totals so far, and the last write
            // stands. Rows of 10 and 5 units write 10 first and then 15. The unit price and the
            // VAT type are those of the row written last.
            TXMLRozlicziloscwartakt* akt = poz->GetRozlicziloscpozumowy()->GetRozlicziloscwartakt();
            IloscWart(*akt, cena, ilosc, brutto, doplata);
            IloscVat(*akt->GetRozlicziloscwartaktvat(), cena, StawkaVat(TrimmedText(q, "TYPVAT")), netto, vat);
            continue;
        }
        const std::int64_t s = Calkowita(q, "SWIADCZENIE");
        if (s == usluga)
            continue;
        usluga = s;
        const double waga = FieldNumber(q, "WAGA_NFZ");
        TXMLSwiadczenieFaktura* sw = poz->GetRozlicziloscpozkapumowy()->Add();
        sw->SetKodswiadcz(TrimmedText(q, "KODSWIADCZENIA"));
        sw->SetNazwaswiadcz(Nazwa(q, "NAZWASWIADCZ"));
        TXMLSwiadczwartakt* akt = sw->GetSwiadczwartakt();
        akt->SetWspkoryg(Ilosc(waga));
        akt->SetCenastawkabazbrutto(Kwota(cena));
        akt->SetStawkakapitacyjnabrutto(Kwota(StawkaKapitacyjna(cena, waga)));
        // Within a service the row's own values are written, not the position's running totals, as
        // each service has its own number of persons and amounts.
        akt->SetLbosob(Osoby(FieldNumber(q, "ILOSC")));
        akt->SetOplataplat(Kwota(FieldDecimal(q, "BRUTTO")));
        SwiadczVat(*akt->GetSwiadczwartaktvat(), StawkaKapitacyjna(cena, waga), StawkaVat(TrimmedText(q, "TYPVAT")),
                   FieldDecimal(q, "NETTO"), FieldDecimal(q, "VAT"));
    }
    q.Close();
}

// Writes the positions of a correction in two passes. The first gathers the summed rows into one
// entry per product, distinguishing mark and service, with the first values (Pierw) beside the
// current ones (Akt). The second writes the entries whose gross amount changed, each with the
// current state, the first state and the difference.
void FakturaElektronicznaNFZ::PozycjeKorekty(TXMLNode& wezel)
{
    TXMLKomunikatFaktura& root = *wezel.As<TXMLKomunikatFaktura>();
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    const std::string kapitacja = TrimmedText(d, "KAPITACJA");
    // The mark on the document, not the one on the line, picks the form for all positions: "N" and
    // "R" are settled by quantity, any other value per service with a capitation rate.
    const bool ilosciowa = kapitacja == "N" || kapitacja == "R";
    TQelClientDataSet q;
    // OrgKor is 1 for lines without a link to an original line, which hold the current state, and
    // 0 for lines with one, which hold the first state. It is the 13th selected column, and ORDER
    // BY names it by that number, so adding or moving a column before it means changing the 13
    // too. The subquery on aneks keeps to the plan rows of the contract's highest annex.
    Otworz(system_, q,
           "SELECT SUM(SF.ilosc) as ilosc, SUM(SF.brutto) as brutto, SUM(SF.doplata_pacj) as doplata_pacj, "
           "SUM(SF.netto) as netto, SUM(SF.vat) as vat, "
           "SF.produkt_umowy, SF.cena, SF.waga_NFZ, SF.TypVat, SF.jm, SF.sww, SF.kapitacja_nfz, "
           "CASE WHEN SF.lporyginalu is not null THEN 0 ELSE 1 END as OrgKor, "
           "K.kod_prod, K.nazwa_prod, U.wyroznik, SF.swiadczenie, S.symbol, S.nazwa "
           "FROM (SpecyfikacjaFaktury SF JOIN DokumentyKsiegowe D ON D.klucz = SF.dokument "
           "JOIN Produkty_umowy U ON U.produkt = SF.produkt_umowy "
           "JOIN Produkty_kontraktu K ON K.klucz = U.produkt) "
           "LEFT JOIN Swiadczenia S ON S.klucz = SF.swiadczenie "
           "WHERE D.klucz = ? AND U.umowa = D.umowa_nfz AND K.rok = ? AND U.miesiac = ? AND "
           "U.aneks = (select max(X.aneks) from umowy_nfz X where X.klucz = D.umowa_nfz) "
           "GROUP BY SF.produkt_umowy, K.kod_prod, K.nazwa_prod, U.wyroznik, SF.swiadczenie, SF.kapitacja_nfz, "
           "S.symbol, S.nazwa, CASE WHEN SF.lporyginalu is not null THEN 0 ELSE 1 END, "
           "SF.typVat, SF.cena, SF.waga_NFZ, SF.jm, SF.sww "
           "ORDER BY SF.produkt_umowy, K.kod_prod, K.nazwa_prod, U.wyroznik, SF.swiadczenie, SF.kapitacja_nfz, "
           "S.symbol, S.nazwa, 13, SF.typVat, SF.cena, SF.waga_NFZ, SF.jm, SF.sww",
           {Variant(Calkowita(d, "KLUCZ")), Variant(static_cast<std::int64_t>(OkresRok())),
            Variant(static_cast<std::int64_t>(OkresMiesiac()))});

    struct Wpis {
        std::int64_t produkt, wyroznik, usluga;
        TSpecyfikacjaNFZ s;
    };
    std::vector<Wpis> wpisy;
    std::int64_t produkt = 0, wyroznik = 0, usluga = 0, strona = 0;
    int przebiegiPierw = 0, przebiegiAkt = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::int64_t p = Calkowita(q, "PRODUKT_UMOWY"), w = Calkowita(q, "WYROZNIK"),
                           u = Calkowita(q, "SWIADCZENIE"), st = Calkowita(q, "ORGKOR");
        // Has to stand before the next block, because it compares the row with the previous row's
        // product and mark, which that block overwrites.
        if (p != produkt || w != wyroznik || st != strona) {
            strona = st;
            ++(st == 0 ? przebiegiPierw : przebiegiAkt);
        }
        // Comparing with the previous row is enough to find a new combination only because the
        // query sorts by product, mark and service ahead of OrgKor. This keeps both sides of a
        // combination next to each other, so they land in the same entry.
        if (wpisy.empty() || p != produkt || w != wyroznik || u != usluga) {
            produkt = p;
            wyroznik = w;
            usluga = u;
            const std::string znak = TrimmedText(q, "KAPITACJA_NFZ");
            TSpecyfikacjaNFZ s;
            s.Produkt = TrimmedText(q, "KOD_PROD");
            s.ProduktNazwa = Nazwa(q, "NAZWA_PROD");
            s.Wyroznik = IntToStr(w);
            s.Swiadczenie = TrimmedText(q, "SYMBOL");
            s.SwiadczenieNazwa = Nazwa(q, "NAZWA");
            s.JM = znak == "T" || znak == "P" ? "deklaracja" : "usługa";
            s.AktLp = przebiegiPierw;
            s.PierwLp = przebiegiAkt;
            s.SWW = TrimmedText(q, "SWW");
            wpisy.push_back({p, w, u, std::move(s)});
        }
        // Taken after the possible push_back, which may move the vector's elements and would leave
        // an earlier reference dangling.
        TSpecyfikacjaNFZ& s = wpisy.back().s;
        const double cena = FieldNumber(q, "CENA"), waga = FieldNumber(q, "WAGA_NFZ");
        // The row's values replace one side's: the current one (Akt) or the first one (Pierw).
        auto Strona = [&](double& c, double& ilosc, Decimal& wartosc, Decimal& netto, Decimal& vat, std::string& typ,
                          Decimal& doplata, double& wsp, double& stawka) {
            c = cena;
            ilosc = FieldNumber(q, "ILOSC");
            wartosc = FieldDecimal(q, "BRUTTO");
            netto = FieldDecimal(q, "NETTO");
            vat = FieldDecimal(q, "VAT");
            typ = TrimmedText(q, "TYPVAT");
            // Only the fields that the chosen form prints are filled: the patient's surcharge for
            // quantities, the coefficient and the rate for capitation.
            if (ilosciowa) {
                doplata = FieldDecimal(q, "DOPLATA_PACJ");
            } else {
                wsp = waga;
                stawka = StawkaKapitacyjna(cena, waga);
            }
        };
        if (st == 1) {
            Strona(s.AktCena, s.AktIlosc, s.AktWartosc, s.AktNetto, s.AktVat, s.AktTypVat, s.AktDoplata,
                   s.AktWsp_koryg, s.AktStawkaKapitacyjna);
            s.PierwLp = przebiegiAkt;
        } else {
            Strona(s.PierwCena, s.PierwIlosc, s.PierwWartosc, s.PierwNetto, s.PierwVat, s.PierwTypVat, s.PierwDoplata,
                   s.PierwWsp_koryg, s.PierwStawkaKapitacyjna);
            s.AktLp = przebiegiPierw;
        }
    }
    q.Close();

    TXMLDanepozycji* poz = nullptr;
    TXMLSwiadczenieFaktura* sw = nullptr;
    std::int64_t ostatniProdukt = 0, ostatniWyroznik = 0, ostatniaUsluga = 0;
    for (const Wpis& w : wpisy) {
        const TSpecyfikacjaNFZ& s = w.s;
        // Only the gross amounts decide. An entry with 100.00 on both sides is passed over, and
        // since a position is opened after this test, a product without a changed entry leaves no
        // empty position.
        if (!Rozne(s.AktWartosc, s.PierwWartosc))
            continue;
        if (!poz || w.produkt != ostatniProdukt || w.wyroznik != ostatniWyroznik) {
            poz = root.GetPozycje()->Add();
            ostatniProdukt = w.produkt;
            ostatniWyroznik = w.wyroznik;
            // The service pointer belongs to the previous position. Clearing it makes the new
            // position start its own service element even if the service key is the same.
            sw = nullptr;
            poz->SetNrpozycji(s.AktLp);
            poz->SetNrpozycjikoryg(s.PierwLp);
            poz->SetZakresswiadcz(s.Produkt);
            poz->SetWyroznik(s.Wyroznik);
            poz->SetNazwatowaru(s.ProduktNazwa);
            poz->SetJednostkamiary(s.JM);
        }
        // A removed combination has no current row and so no current type; the first type is used
        // then. The one rate serves both the current and the first side.
        const std::string stawka = StawkaVat(s.AktTypVat.empty() ? s.PierwTypVat : s.AktTypVat);
        if (ilosciowa) {
            TXMLRozlicziloscpozumowy* r = poz->GetRozlicziloscpozumowy();
            TXMLRozlicziloscwartakt* akt = r->GetRozlicziloscwartakt();
            IloscWart(*akt, s.AktCena, s.AktIlosc, s.AktWartosc, s.AktDoplata);
            IloscVat(*akt->GetRozlicziloscwartaktvat(), s.AktCena, stawka, s.AktNetto, s.AktVat);
            TXMLRozlicziloscwartpierw* pierw = r->GetRozlicziloscwartpierw();
            IloscWart(*pierw, s.PierwCena, s.PierwIlosc, s.PierwWartosc, s.PierwDoplata);
            IloscVat(*pierw->GetRozlicziloscwartpierwvat(), s.PierwCena, stawka, s.PierwNetto, s.PierwVat);
            TXMLRozlicziloscwartkor* kor = r->GetRozlicziloscwartkor();
            // Differences are current less first, so a reduction comes out negative: 8 units now
            // against 10 before gives -2. The unit price is not subtracted; the current one is
            // repeated.
            IloscWart(*kor, s.AktCena, s.AktIlosc - s.PierwIlosc, Minus(s.AktWartosc, s.PierwWartosc),
                      Minus(s.AktDoplata, s.PierwDoplata));
            TXMLRozlicziloscwartkorvat* kv = kor->GetRozlicziloscwartkorvat();
            kv->SetCenastawkanetto(Kwota(s.AktCena));
            kv->SetWartnetto(Kwota(Minus(s.AktNetto, s.PierwNetto)));
            kv->SetWartvat(Kwota(Minus(s.AktVat, s.PierwVat)));
            continue;
        }
        // A combination without service that comes first in its position
        // gets a service element with empty code and name, as a later one does.
        if (!sw || w.usluga != ostatniaUsluga) {
            sw = poz->GetRozlicziloscpozkapumowy()->Add();
            ostatniaUsluga = w.usluga;
            sw->SetKodswiadcz(s.Swiadczenie);
            sw->SetNazwaswiadcz(s.SwiadczenieNazwa);
        }
        TXMLSwiadczwartakt* akt = sw->GetSwiadczwartakt();
        akt->SetWspkoryg(Ilosc(s.AktWsp_koryg));
        akt->SetCenastawkabazbrutto(Kwota(s.AktCena));
        akt->SetStawkakapitacyjnabrutto(Kwota(s.AktStawkaKapitacyjna));
        akt->SetLbosob(Osoby(s.AktIlosc));
        akt->SetOplataplat(Kwota(s.AktWartosc));
        SwiadczVat(*akt->GetSwiadczwartaktvat(), s.AktStawkaKapitacyjna, stawka, s.AktNetto, s.AktVat);
        TXMLSwiadczwartpierw* pierw = sw->GetSwiadczwartpierw();
        pierw->SetWspkoryg(Ilosc(s.PierwWsp_koryg));
        pierw->SetCenastawkabaz(Kwota(s.PierwCena));
        pierw->SetStawkakapitacyjna(Kwota(s.PierwStawkaKapitacyjna));
        pierw->SetLbosob(Osoby(s.PierwIlosc));
        pierw->SetOplataplat(Kwota(s.PierwWartosc));
        SwiadczVat(*pierw->GetSwiadczwartpierwvat(), s.PierwStawkaKapitacyjna, stawka, s.PierwNetto, s.PierwVat);
        TXMLSwiadczwartkor* kor = sw->GetSwiadczwartkor();
        // As in the quantity form, the difference element repeats the current rate, and only
        // persons and amounts are subtracted.
        kor->SetStawkakapitacyjna(Kwota(s.AktStawkaKapitacyjna));
        kor->SetLbosob(Osoby(s.AktIlosc - s.PierwIlosc));
        kor->SetOplataplat(Kwota(Minus(s.AktWartosc, s.PierwWartosc)));
        TXMLSwiadczwartkorvat* kv = kor->GetSwiadczwartkorvat();
        kv->SetStawkakapitacyjnanetto(Kwota(s.AktStawkaKapitacyjna));
        kv->SetWartnetto(Kwota(Minus(s.AktNetto, s.PierwNetto)));
        kv->SetWartvat(Kwota(Minus(s.AktVat, s.PierwVat)));
    }
}

namespace {

// "Do zapłaty:" or "Do zwrotu:" and the amount in words.
std::string Slownie(const Decimal& razem)
{
    std::string slowa;
    KwotaSlownie("zł", slowa, razem);
    return std::string(Decimal(0, 2) < razem ? "Do zapłaty:" : "Do zwrotu:") + slowa;
}

template <class T>
void Wartosci(T& e, const Decimal& netto, const Decimal& vat, const Decimal& brutto)
{
    e.SetWartnetto(Kwota(netto));
    e.SetWartvat(Kwota(vat));
    e.SetWartbrutto(Kwota(brutto));
}

} // namespace

// Sums the lines per VAT type and writes one entry for each, then the totals of the document. The
// totals are added up from the lines, whereas the amount due is taken from RAZEM on the document.
void FakturaElektronicznaNFZ::PodsumowanieFaktury(TXMLNode& NodePozycji, bool /*FKorekta*/)
{
    TXMLKomunikatFaktura& root = *NodePozycji.As<TXMLKomunikatFaktura>();
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    TXMLPodsumvat* podsumVat = root.GetPodsumvat();
    TQelClientDataSet q;
    Otworz(system_, q,
           "SELECT SUM(netto) as netto, SUM(vat) as vat, SUM(brutto) as brutto, "
           "typvat, CASE WHEN lpOryginalu > 0 THEN 1 ELSE -1 END as lporyginalu "
           "FROM SpecyfikacjaFaktury WHERE dokument = ? "
           "GROUP BY typvat, CASE WHEN lpOryginalu > 0 THEN 1 ELSE -1 END ORDER BY 4, 5",
           {Variant(Calkowita(d, "KLUCZ"))});
    std::vector<TSumyVATNFZ> stawki;
    std::string ostatniTyp = "?";
    Decimal aktNetto{0, 2}, aktVat{0, 2}, aktBrutto{0, 2}, pierwNetto{0, 2}, pierwVat{0, 2}, pierwBrutto{0, 2};
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string typ = TrimmedText(q, "TYPVAT");
        // Works because the query sorts by typvat, its fourth column, so rows of one type are
        // neighbours. The test for an empty list opens the first entry whatever the type text is.
        // Entries are kept per type, not per rate, so two types that both print "zw" remain two
        // entries.
        if (stawki.empty() || typ != ostatniTyp) {
            ostatniTyp = typ;
            stawki.push_back({});
            stawki.back().Procent = StawkaVat(typ);
        }
        TSumyVATNFZ& s = stawki.back();
        const Decimal netto = FieldDecimal(q, "NETTO"), vat = FieldDecimal(q, "VAT"), brutto = FieldDecimal(q, "BRUTTO");
        if (Calkowita(q, "LPORYGINALU") == 1) {
            s.PierwNetto = netto;
            s.PierwVat = vat;
            s.PierwBrutto = brutto;
            pierwNetto = Plus(pierwNetto, netto);
            pierwVat = Plus(pierwVat, vat);
            pierwBrutto = Plus(pierwBrutto, brutto);
        } else {
            s.AktNetto = netto;
            s.AktVat = vat;
            s.AktBrutto = brutto;
            aktNetto = Plus(aktNetto, netto);
            aktVat = Plus(aktVat, vat);
            aktBrutto = Plus(aktBrutto, brutto);
        }
    }
    q.Close();
    for (const TSumyVATNFZ& s : stawki) {
        // A type whose current and first gross amounts are equal gets no entry, though its amounts
        // are already in the document totals.
        if (!Rozne(s.AktBrutto, s.PierwBrutto))
            continue;
        TXMLPodsumstawkivat* e = podsumVat->Add();
        e->SetStawkavat(s.Procent);
        Wartosci(*e->GetPodsumstawkivatwartakt(), s.AktNetto, s.AktVat, s.AktBrutto);
    }
    TXMLPodsumdok* dok = root.GetPodsumdok();
    const Decimal razem = FieldDecimal(d, "RAZEM");
    dok->SetDozaplatykwota(Kwota(razem));
    dok->SetDozaplatyslownie(Slownie(razem));
    Wartosci(*dok->GetPodsumdokfaktury()->GetPodsumdokwartakt(), aktNetto, aktVat, aktBrutto);
}

// Works per combination of product, mark and service first, and only then per VAT type, so that
// unchanged combinations can be left out before anything is added up. FKorekta decides whether the
// first values and the differences are written beside the current ones.
void FakturaElektronicznaNFZ::PodsumowanieKorektyFaktury(TXMLNode& NodePozycji, bool FKorekta)
{
    TXMLKomunikatFaktura& root = *NodePozycji.As<TXMLKomunikatFaktura>();
    TQelClientDataSet& d = faktura_.DokumentyKsiegowe();
    TXMLPodsumvat* podsumVat = root.GetPodsumvat();
    TQelClientDataSet q;
    // ORDER BY goes by column numbers: 1 to 3 are the combination, 7 the VAT type, 8 the side.
    // Keep them in step with the select list, because the loop below recognises a new combination
    // only by comparing with the last one.
    Otworz(system_, q,
           "SELECT produkt_umowy, wyroznik_nfz, swiadczenie, "
           "SUM(netto) as netto, SUM(vat) as vat, SUM(brutto) as brutto, "
           "typvat, CASE WHEN lpOryginalu > 0 THEN 1 ELSE -1 END as lporyginalu "
           "FROM SpecyfikacjaFaktury WHERE dokument = ? "
           "GROUP BY produkt_umowy, wyroznik_nfz, swiadczenie, typvat, "
           "CASE WHEN lpOryginalu > 0 THEN 1 ELSE -1 END ORDER BY 1, 2, 3, 7, 8",
           {Variant(Calkowita(d, "KLUCZ"))});
    struct Kombinacja {
        std::int64_t produkt, wyroznik, usluga;
        TSpecyfikacjaNFZ s;
        // Tells whether a row of the current side was read at all. An empty type text could not
        // show that, as a current row may have one too.
        bool maAkt = false;
    };
    std::vector<Kombinacja> kombinacje;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::int64_t p = Calkowita(q, "PRODUKT_UMOWY"), w = Calkowita(q, "WYROZNIK_NFZ"),
                           u = Calkowita(q, "SWIADCZENIE");
        if (kombinacje.empty() || kombinacje.back().produkt != p || kombinacje.back().wyroznik != w ||
            kombinacje.back().usluga != u) {
            Kombinacja k{p, w, u, {}};
            k.s.Produkt = IntToStr(p);
            k.s.Wyroznik = IntToStr(w);
            k.s.Swiadczenie = IntToStr(u);
            kombinacje.push_back(std::move(k));
        }
        Kombinacja& k = kombinacje.back();
        const Decimal netto = FieldDecimal(q, "NETTO"), vat = FieldDecimal(q, "VAT"), brutto = FieldDecimal(q, "BRUTTO");
        if (Calkowita(q, "LPORYGINALU") == 1) {
            k.s.PierwWartosc = brutto;
            k.s.PierwNetto = netto;
            k.s.PierwVat = vat;
            k.s.PierwTypVat = TrimmedText(q, "TYPVAT");
        } else {
            k.s.AktWartosc = brutto;
            k.s.AktNetto = netto;
            k.s.AktVat = vat;
            k.s.AktTypVat = TrimmedText(q, "TYPVAT");
            k.maAkt = true;
        }
    }
    q.Close();

    // One entry per VAT type, in the order the types first occur; a removed
    // combination counts under its first lines' type.
    std::vector<std::pair<std::string, TSumyVATNFZ>> stawki;
    Decimal aktNetto{0, 2}, aktVat{0, 2}, aktBrutto{0, 2}, pierwNetto{0, 2}, pierwVat{0, 2}, pierwBrutto{0, 2};
    for (const Kombinacja& k : kombinacje) {
        // The same test as in PozycjeKorekty, so the summary leaves out what the positions leave
        // out. With one combination going from 100.00 to 80.00 and another staying at 50.00, the
        // totals are 80.00 now, 100.00 before and a difference of -20.00.
        if (!Rozne(k.s.AktWartosc, k.s.PierwWartosc))
            continue;
        const std::string typ = k.maAkt ? k.s.AktTypVat : k.s.PierwTypVat;
        auto it = stawki.begin();
        while (it != stawki.end() && it->first != typ) ++it;
        if (it == stawki.end()) {
            stawki.push_back({typ, {}});
            stawki.back().second.Procent = StawkaVat(typ);
            // push_back may move the vector's storage and so invalidates it; the iterator has to
            // be set again, to the new last element.
            it = stawki.end() - 1;
        }
        TSumyVATNFZ& s = it->second;
        s.PierwNetto = Plus(s.PierwNetto, k.s.PierwNetto);
        s.PierwVat = Plus(s.PierwVat, k.s.PierwVat);
        s.PierwBrutto = Plus(s.PierwBrutto, k.s.PierwWartosc);
        s.AktNetto = Plus(s.AktNetto, k.s.AktNetto);
        s.AktVat = Plus(s.AktVat, k.s.AktVat);
        s.AktBrutto = Plus(s.AktBrutto, k.s.AktWartosc);
        pierwNetto = Plus(pierwNetto, k.s.PierwNetto);
        pierwVat = Plus(pierwVat, k.s.PierwVat);
        pierwBrutto = Plus(pierwBrutto, k.s.PierwWartosc);
        aktNetto = Plus(aktNetto, k.s.AktNetto);
        aktVat = Plus(aktVat, k.s.AktVat);
        aktBrutto = Plus(aktBrutto, k.s.AktWartosc);
    }
    for (const auto& [typ, s] : stawki) {
        // Changes in several combinations can cancel out within a type. One up by 20.00 and one
        // down by 20.00 leave equal sums, so the type gets no entry, while the document totals
        // still contain both.
        if (!Rozne(s.AktBrutto, s.PierwBrutto))
            continue;
        TXMLPodsumstawkivat* e = podsumVat->Add();
        e->SetStawkavat(s.Procent);
        Wartosci(*e->GetPodsumstawkivatwartakt(), s.AktNetto, s.AktVat, s.AktBrutto);
        if (!FKorekta)
            continue;
        Wartosci(*e->GetPodsumstawkivatwartpierw(), s.PierwNetto, s.PierwVat, s.PierwBrutto);
        Wartosci(*e->GetPodsumstawkivatwartkor(), Minus(s.AktNetto, s.PierwNetto), Minus(s.AktVat, s.PierwVat),
                 Minus(s.AktBrutto, s.PierwBrutto));
    }
    TXMLPodsumdok* dok = root.GetPodsumdok();
    const Decimal razem = FieldDecimal(d, "RAZEM");
    dok->SetDozaplatykwota(Kwota(razem));
    dok->SetDozaplatyslownie(Slownie(razem));
    TXMLPodsumdokfaktury* f = dok->GetPodsumdokfaktury();
    Wartosci(*f->GetPodsumdokwartakt(), aktNetto, aktVat, aktBrutto);
    if (!FKorekta)
        return;
    Wartosci(*f->GetPodsumdokwartpierw(), pierwNetto, pierwVat, pierwBrutto);
    // The difference is taken from the document totals, which hold changed combinations only, and
    // so may include types that got no entry above.
    Wartosci(*f->GetPodsumdokwartkor(), Minus(aktNetto, pierwNetto), Minus(aktVat, pierwVat),
             Minus(aktBrutto, pierwBrutto));
}

// Signs the finished text and returns the signed document. The XAdES form wraps the document
// (enveloping), and the service gets the file name; the other form is written to plik here, or
// only returned when plik is empty. A failed signature throws with the service's message before
// this function writes a file.
std::string PodpiszFaktureElektrNFZ(const std::string& tekst, bool xades, const std::string& plik)
{
    OpcjePodpisu o;
    o.ATimeStamp = false;
    o.AxAdES = xades;
    o.AEnveloping = xades;
    o.ASHA2 = true;
    o.ATransformEnveloped = false;
    o.AIncludeSubject = false;
    o.AIncludeKeyValue = true;
    // The XAdES form is written by the signing service itself.
    if (xades)
        o.AFileName = plik;
    if (!PodpiszXML(tekst, o))
        throw Error("Podpis nie został złożony\n\r" + BladPodpisu());
    // The result is fetched by a separate call, so it must follow the successful signing directly,
    // with no other signing in between.
    const std::string podpisany = WynikPodpisu();
    if (!xades && !plik.empty())
        ZapiszPlikNFZ(plik, podpisany);
    return podpisany;
}

} // namespace qel
