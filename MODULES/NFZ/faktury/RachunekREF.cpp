/*
 * Writes an invoice or correction as the XML "komunikat" REF message and saves it to disk. Both
 * entry points go through Zapisz, which empties the caller's document, writes the header, then the
 * positions of a bill or of a correction, and only then turns the tree into text and hands it to
 * ZapiszPlikNFZ. The data come from the current record of the invoice form's document dataset and
 * from SQL read through one query object shared by the helpers, so each helper closes it before
 * the next one opens it. Numbers become text through the LiczbaDlaPlatnika overloads, which fix
 * the count of decimals.
 */
#include "RachunekREF.h"

#include "DaneInstalacjiNFZ.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "UslugiFakturyNFZ.h"
#include "dSystem.h"
#include "rach_ref_2_2.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace qel {

using namespace rach_ref_2_2;

// Rounds first and formats second, so that the zero test sees the rounded value: -0.004 at two
// places becomes a negative zero, is replaced by plain 0 and comes out as "0.00". std::to_chars
// ignores the locale, so the separator is a point even where the system uses a comma.
std::string LiczbaDlaPlatnika(double wartosc, int miejsca)
{
    double r = RoundValue(miejsca, wartosc);
    if (r == 0)
        r = 0; // no "-0.00"
    char buf[64];
    const auto wynik = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, miejsca);
    return std::string(buf, wynik.ptr);
}

// Amounts held as Decimal are rescaled and printed without passing through a double, so no binary
// rounding error can enter them.
std::string LiczbaDlaPlatnika(const Decimal& wartosc, int miejsca) { return wartosc.Rescaled(miejsca).ToString(); }

// The three bytes are the UTF-8 byte order mark. It is put before the finished text, so
// TekstDokumentuNFZ can also be used alone where no mark is wanted.
std::string TekstPlikuREF(const std::string& xml) { return "\xEF\xBB\xBF" + TekstDokumentuNFZ(xml); }

// Adjusts serialized XML in three steps: empty default-namespace declarations are dropped, the
// encoding is named in the prolog, and line ends become CRLF. Empty input gives empty output.
std::string TekstDokumentuNFZ(const std::string& xml)
{
    std::string t = xml;
    // The form with a trailing space goes first, so that <a xmlns="" b="1"> becomes <a b="1"> with
    // a single space. The shorter form then catches a declaration standing right before the
    // closing bracket.
    for (const char* deklaracja : {"xmlns=\"\" ", "xmlns=\"\""})
        t = ReplaceAllText(t, deklaracja, "");
    const std::string wersja = "version=\"1.0\"";
    const auto at = t.find(wersja);
    // The ten characters compared are the length of " encoding=". An encoding that directly
    // follows the version is kept, whatever it names; otherwise UTF-8 is inserted there.
    if (at != std::string::npos && t.compare(at + wersja.size(), 10, " encoding=") != 0)
        t.insert(at + wersja.size(), " encoding=\"UTF-8\"");
    std::string out;
    std::size_t start = 0;
    while (start < t.size()) {
        std::size_t end = t.find('\n', start);
        if (end == std::string::npos)
            end = t.size();
        std::string line = t.substr(start, end - start);
        // Dropping an existing carriage return keeps a line that already ends in CRLF from getting
        // a second one. "a\r\nb" becomes "a\r\nb\r\n": a last line without a line end gains one,
        // while text ending in a line feed gets no extra empty line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out += line + "\r\n";
        start = end + 1;
    }
    return out;
}

namespace {

// The month's text padded on the left with "0" to two characters, or its
// last two characters when longer.
std::string DwieCyfry(const std::string& miesiac)
{
    // "2013" gives "13", "9" gives "09" and an empty text gives "00".
    if (miesiac.size() >= 2)
        return miesiac.substr(miesiac.size() - 2);
    return std::string(2 - miesiac.size(), '0') + miesiac;
}

// These wrappers settle the precision per kind of value: two decimals for money, four for
// quantities and coefficients, none for persons. Changing one changes that value throughout the
// message.
std::string Kwota(double v) { return LiczbaDlaPlatnika(v, 2); }
std::string Kwota(const Decimal& v) { return LiczbaDlaPlatnika(v, 2); }
std::string Ilosc(double v) { return LiczbaDlaPlatnika(v, 4); }
std::string Osoby(double v) { return LiczbaDlaPlatnika(v, 0); }

// Price times coefficient as the capitation rate is written.
double StawkaKapitacyjna(double cena, double waga) { return RoundValue(2, cena * waga); }

// The state of one write, built in Zapisz and made mostly of references, so it must not outlive
// that call. The methods read the document through d() and expect it to stay on the same record
// throughout.
struct Zapis {
    TdmSystem& system;
    UslugiFakturyNFZ& faktura;
    TXMLDocument& doc;
    const KomunikacjaNFZContext& kontekst;
    bool korekta;

    // The one query object of all methods here. Opening it again replaces the rows being read, so
    // a method that uses it, such as NumerUmowy, must not be called inside a loop over its rows.
    TQelClientDataSet q;
    TQelClientDataSet& d() { return faktura.DokumentyKsiegowe(); }

    void Otworz(const std::string& sql, const std::vector<Variant>& parametry)
    {
        q.SetProvider(&system.GeneralProvider());
        q.QuickExecSQL(sql, {}, parametry);
    }

    std::string NumerUmowy(std::int64_t umowa)
    {
        // A key of zero or less means no contract: the result is an empty number and the database
        // is not asked. A key without a row also gives an empty number.
        if (umowa <= 0)
            return {};
        Otworz("SELECT U.numer, U.pierwotny_numer, MAX(U.aneks) as aneks FROM Umowy_nfz U WHERE U.klucz = ? "
               "GROUP BY U.numer, U.pierwotny_numer",
               {Variant(umowa)});
        const std::string numer = q.Eof() ? std::string() : TrimmedText(q, "NUMER");
        q.Close();
        return numer;
    }

    // The NFZ installation named by the contract's latest annex; 0 for none.
    std::int64_t InstalacjaUmowy(std::int64_t umowa)
    {
        if (umowa <= 0)
            return 0;
        Otworz("SELECT INSTALACJA_NFZ FROM UMOWY_NFZ WHERE KLUCZ = ? ORDER BY ANEKS DESC", {Variant(umowa)});
        long long instalacja = 0;
        // The rows come with the highest annex first and only the first is read. Text that does
        // not parse as a number is turned into 0, the same answer as for no contract.
        if (!q.Eof() && !TryParseInteger(TrimmedText(q, "INSTALACJA_NFZ"), instalacja))
            instalacja = 0;
        q.Close();
        return instalacja;
    }

    // Fills the root's general data and then the document header. Values needing the query are
    // fetched and the query closed before the next step reuses it.
    void Naglowek(TXMLKomunikatRachunek& root, TdmKomunikacjaNFZ& komunikacja)
    {
        const std::int64_t umowa = FieldInt(d(), "UMOWA_NFZ");
        const int rokRozl = static_cast<int>(FieldInt(d(), "ROK_ROZL_NFZ"));
        const int miesiacRozl = static_cast<int>(FieldInt(d(), "MIESIAC_ROZL_NFZ"));
        const std::string kapitacja = TrimmedText(d(), "KAPITACJA");
        const std::int64_t szablon = FieldInt(d(), "SZABLON_RACH_NFZ");
        const std::int64_t oryginal = FieldInt(d(), "VATORYGKLUCZ");

        // The root's header.
        const DaneInstalacji instalacja = DaneInstalacjiNFZ(q, kontekst.Variables, InstalacjaUmowy(umowa));
        // The message version follows the settlement year: a 2012 settlement is written as "2.2",
        // one of 2013 or later as "2.3".
        komunikacja.XMLDaneOgolneKomunikatu(root, q, "REF", "", rokRozl < 2013 ? "2.2" : "2.3", "0", false, true,
                                            instalacja.Oddzial, instalacja.KodSwiadcz, "", false, "", false);
        q.Close();

        // The corrected document's period, number and template.
        std::string rokOryg, miesiacOryg, numerOryg;
        std::int64_t szablonOryg = 0;
        // The query is closed before the original's symbol is asked for. The period read here is
        // the original's accounting period, ROK and MIESIAC, and it is what a correction later
        // reports as its settlement period.
        if (korekta && oryginal > 0) {
            Otworz("SELECT ROK, MIESIAC, SZABLON_RACH_NFZ FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(oryginal)});
            if (!q.Eof()) {
                rokOryg = TrimmedText(q, "ROK");
                miesiacOryg = TrimmedText(q, "MIESIAC");
                szablonOryg = FieldInt(q, "SZABLON_RACH_NFZ");
            }
            q.Close();
            numerOryg = faktura.SymbolDokumentuKsiegowego(oryginal);
        }

        TXMLNaglowekdok* n = root.GetNaglowekdok();
        std::string numer = faktura.SymbolDokumentuKsiegowego(FieldInt(d(), "KLUCZ"));
        // The "/K" suffix follows the document's own VATKOREKTA field, while the document type
        // below follows the entry point that was called.
        if (TrimmedText(d(), "VATKOREKTA") == "T")
            numer += "/K";
        n->SetNumerdok(numer);
        n->SetTypdok(korekta ? "K" : "P");
        std::string typRach = TrimmedText(d(), "TYP_RACH_NFZ");
        // A type stored with the document wins. The default depends on the settlement month:
        // August 2013 gives "1", September 2013 and everything later gives "11".
        if (typRach.empty())
            typRach = (rokRozl == 2013 && miesiacRozl >= 9) || rokRozl >= 2014 ? "11" : "1";
        n->SetTyprach(typRach);
        if (korekta && oryginal > 0)
            n->SetNumerdokkoryg(numerOryg);
        n->SetUmowaoddzial(TrimmedText(d(), "ODDZIAL_NFZ"));
        n->SetNrumowy(NumerUmowy(umowa));
        const std::string opis = TrimmedText(d(), "OPIS");
        if (!opis.empty())
            n->SetOpis(opis);
        if (korekta) {
            n->SetRokrozlicz(rokOryg);
            n->SetMiesiacrozlicz(DwieCyfry(miesiacOryg));
        } else {
            n->SetRokrozlicz(OkresRok());
            n->SetMiesiacrozlicz(DwieCyfry(OkresMiesiac()));
        }
        const TDateTime wystawiona = FieldDate(d(), "DATA_WYST");
        // A date of 0 stands for no date and is written as empty text rather than formatted as a
        // day.
        n->SetDatawystawienia(wystawiona == 0 ? std::string() : FormatDateTime("yyyy-mm-dd", wystawiona));
        n->SetMiesiacsprzedazy(DwieCyfry(TrimmedText(d(), "VATMIESIAC")));
        n->SetRoksprzedazy(TrimmedText(d(), "VATROK"));
        n->SetKwota(Kwota(FieldDecimal(d(), "RAZEM")));

        const bool poUslugach = kapitacja == "N" || kapitacja == "P";
        // Kinds "N" and "P" name their template in any year, kind "T" only from 2014. The element
        // is requested inside the conditions because automatic node creation is on, and asking for
        // it outside them could leave an empty one in the header.
        if (szablon >= 1 && (poUslugach || (kapitacja == "T" && rokRozl > 2013)))
            n->GetNapodstszablonu()->SetIdszablonu(IntToStr(szablon));
        // The original's template is added under narrower terms: from 2013 for "N" and "P", from
        // 2014 for "T", which must also have a template of its own.
        if (korekta && szablonOryg > 0 &&
            ((poUslugach && rokRozl >= 2013) || (kapitacja == "T" && szablon > 0 && rokRozl > 2013)))
            n->GetNapodstszablonu()->SetAttribute("id-szablonu-kor", xmlvalue::FromInt64(szablonOryg));
    }

    // The bill's period: the settlement period when both are set, else the accounting period.
    bool OkresRozliczenia() { return FieldInt(d(), "ROK_ROZL_NFZ") > 0 && FieldInt(d(), "MIESIAC_ROZL_NFZ") > 0; }
    // Year and month switch together, so a settlement year with no month falls back to the
    // accounting year as well, never to a mix of both.
    std::string OkresRok() { return OkresRozliczenia() ? TrimmedText(d(), "ROK_ROZL_NFZ") : TrimmedText(d(), "ROK"); }
    std::string OkresMiesiac() { return OkresRozliczenia() ? TrimmedText(d(), "MIESIAC_ROZL_NFZ") : TrimmedText(d(), "MIESIAC"); }

    // Writes the lines of an ordinary bill, grouping neighbouring rows into positions by product
    // and distinguisher. Within a position, rows of kinds "T" and "P" become service elements, and
    // the others are summed into one settlement element.
    void PozycjeRachunku(TXMLKomunikatRachunek& root)
    {
        long long rok = 0, miesiac = 0;
        TryParseInteger(OkresRok(), rok);
        TryParseInteger(OkresMiesiac(), miesiac);
        // The plan is tested with EXISTS rather than joined, so a product with several plan rows
        // in the month does not multiply the invoice lines and their sums.
        Otworz("SELECT S.PRODUKT_UMOWY, S.WYROZNIK_NFZ, S.ILOSC, S.CENA, S.BRUTTO, S.DOPLATA_PACJ, S.WAGA_NFZ, "
               "S.KAPITACJA_NFZ, S.SWIADCZENIE, S.LP, P.KOD_PROD, SW.SYMBOL "
               "FROM SPECYFIKACJAFAKTURY S "
               "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = S.PRODUKT_UMOWY "
               "LEFT JOIN SWIADCZENIA SW ON SW.KLUCZ = S.SWIADCZENIE "
               "WHERE S.DOKUMENT = ? AND P.ROK = ? AND EXISTS (SELECT 1 FROM PRODUKTY_UMOWY PU "
               "WHERE PU.UMOWA = ? AND PU.PRODUKT = S.PRODUKT_UMOWY AND PU.MIESIAC = ?) "
               "ORDER BY P.KOD_PROD, SW.SYMBOL, S.LP",
               {Variant(FieldInt(d(), "KLUCZ")), Variant(static_cast<std::int64_t>(rok)),
                Variant(FieldInt(d(), "UMOWA_NFZ")), Variant(static_cast<std::int64_t>(miesiac))});
        TXMLRozlicziloscpozumowy* poz = nullptr;
        std::string produkt, wyroznik, usluga;
        bool jestUsluga = false;
        double ilosc = 0;
        Decimal brutto{0, 2}, doplata{0, 2};
        for (q.First(); !q.Eof(); q.Next()) {
            const std::string p = TrimmedText(q, "PRODUKT_UMOWY"), w = TrimmedText(q, "WYROZNIK_NFZ");
            // A row is compared only with the one before it, so the ORDER BY decides which rows
            // can share a position. The totals and the service flag restart here, otherwise a new
            // position would inherit the previous one's sums.
            if (!poz || p != produkt || w != wyroznik) {
                poz = root.GetPozycja()->Add()->GetRozlicziloscpozumowy();
                poz->SetZakresswiadcz(TrimmedText(q, "KOD_PROD"));
                poz->SetWyroznik(w);
                produkt = p;
                wyroznik = w;
                ilosc = 0;
                brutto = doplata = Decimal(0, 2);
                jestUsluga = false;
            }
            ilosc += FieldNumber(q, "ILOSC");
            brutto = Decimal::Sum(brutto, FieldDecimal(q, "BRUTTO"), 2);
            doplata = Decimal::Sum(doplata, FieldDecimal(q, "DOPLATA_PACJ"), 2);
            const std::string znak = TrimmedText(q, "KAPITACJA_NFZ");
            const double cena = FieldNumber(q, "CENA");
            if (znak != "T" && znak != "P") {
                // The same element is written again for each row with the running totals, and the
                // last row leaves the full sum. Rows of 10 and 5.5 units first write "10.0000",
                // then "15.5000".
                TXMLRozlicziloscwartakt* akt = poz->GetRozlicziloscwartakt();
                akt->SetCenastawka(Kwota(cena));
                akt->SetLbjednrozlicz(Ilosc(ilosc));
                akt->SetOplataplat(Kwota(brutto));
                akt->SetDoplatapacj(Kwota(doplata));
                continue;
            }
            const std::string s = TrimmedText(q, "SWIADCZENIE");
            // A service repeated directly after itself in the same position gives no second
            // element. The flag is needed because a line without a service has an empty text,
            // which would otherwise equal the initial value of usluga.
            if (jestUsluga && s == usluga)
                continue;
            const double waga = FieldNumber(q, "WAGA_NFZ");
            TXMLSwiadczenie* sw = poz->GetSwiadczenie()->Add();
            sw->SetKodswiadcz(TrimmedText(q, "SYMBOL"));
            TXMLSwiadczwartakt* akt = sw->GetSwiadczwartakt();
            akt->SetWspkoryg(Ilosc(waga));
            akt->SetCenastawkabaz(Kwota(cena));
            // With a price of 10.33 and a coefficient of 1.2 the product 12.396 is written as
            // "12.40", next to a coefficient of "1.2000".
            akt->SetStawkakapitacyjna(Kwota(StawkaKapitacyjna(cena, waga)));
            akt->SetLbosob(Osoby(FieldNumber(q, "ILOSC")));
            akt->SetOplataplat(Kwota(FieldDecimal(q, "BRUTTO")));
            usluga = s;
            jestUsluga = true;
        }
        q.Close();
    }

    // One side of a correction entry; 0 everywhere for a side without lines.
    struct Strona {
        double cena = 0, ilosc = 0, waga = 0, stawka = 0;
        Decimal brutto{0, 2}, doplata{0, 2};
    };
    // The two sides of one product, distinguisher and service: po holds the values after the
    // correction, przed those before it. A line that was added or removed leaves the other side at
    // zero.
    struct Wpis {
        std::string produkt, kod, wyroznik, usluga, symbol;
        Strona po, przed;
    };

    // Works in two passes: the rows are first paired into before and after entries, then only
    // entries whose gross changed are written. A single pass could not do it, since both sides
    // must be known before an entry can be skipped.
    void PozycjeKorekty(TXMLKomunikatRachunek& root)
    {
        const std::int64_t umowa = FieldInt(d(), "UMOWA_NFZ");
        // A line with LPORYGINALU of 1 or more counts as the state before the correction, any
        // other as the state after it. The sort puts product, distinguisher and service first, so
        // both sides of an entry arrive next to each other, which the pairing below relies on.
        Otworz("SELECT S.PRODUKT_UMOWY, P.KOD_PROD, P.WYROZNIK, S.SWIADCZENIE, SW.SYMBOL, "
               "CASE WHEN COALESCE(S.LPORYGINALU, 0) >= 1 THEN 0 ELSE 1 END AS PO_KOREKCIE, S.CENA, S.WAGA_NFZ, "
               "SUM(S.ILOSC) AS ILOSC, SUM(S.BRUTTO) AS BRUTTO, SUM(S.DOPLATA_PACJ) AS DOPLATA_PACJ "
               "FROM SPECYFIKACJAFAKTURY S "
               "JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = S.PRODUKT_UMOWY "
               "LEFT JOIN SWIADCZENIA SW ON SW.KLUCZ = S.SWIADCZENIE "
               "WHERE S.DOKUMENT = ? AND P.ROK = ? AND EXISTS (SELECT 1 FROM PRODUKTY_UMOWY PU "
               "WHERE PU.UMOWA = ? AND PU.PRODUKT = S.PRODUKT_UMOWY AND PU.MIESIAC = ? "
               "AND PU.ANEKS = (SELECT MAX(U.ANEKS) FROM UMOWY_NFZ U WHERE U.KLUCZ = ?)) "
               "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8",
               {Variant(FieldInt(d(), "KLUCZ")), Variant(FieldInt(d(), "ROK_ROZL_NFZ")), Variant(umowa),
                Variant(FieldInt(d(), "MIESIAC_ROZL_NFZ")), Variant(umowa)});
        std::vector<Wpis> wpisy;
        for (q.First(); !q.Eof(); q.Next()) {
            const std::string p = TrimmedText(q, "PRODUKT_UMOWY"), w = TrimmedText(q, "WYROZNIK"), s = TrimmedText(q, "SWIADCZENIE");
            if (wpisy.empty() || wpisy.back().produkt != p || wpisy.back().wyroznik != w || wpisy.back().usluga != s)
                wpisy.push_back({p, TrimmedText(q, "KOD_PROD"), w, s, TrimmedText(q, "SYMBOL"), {}, {}});
            Strona& strona = FieldInt(q, "PO_KOREKCIE") == 1 ? wpisy.back().po : wpisy.back().przed;
            strona.cena = FieldNumber(q, "CENA");
            strona.ilosc = FieldNumber(q, "ILOSC");
            strona.brutto = FieldDecimal(q, "BRUTTO");
            strona.waga = FieldNumber(q, "WAGA_NFZ");
            strona.stawka = StawkaKapitacyjna(strona.cena, strona.waga);
            strona.doplata = FieldDecimal(q, "DOPLATA_PACJ");
        }
        q.Close();

        // Only "N" uses the settlement elements here. Kind "P" takes the service layout together
        // with "T", as in PozycjeRachunku, although the header groups it with "N" for the
        // template.
        const bool poUslugach = TrimmedText(d(), "KAPITACJA") == "N";
        TXMLRozlicziloscpozumowy* poz = nullptr;
        TXMLSwiadczenie* sw = nullptr;
        const Wpis* poprzedni = nullptr;
        for (const Wpis& w : wpisy) {
            // Gross alone decides: 100.00 before and 80.00 after is written, 100.00 on both sides
            // is left out. A skipped entry does not become poprzedni, so a position is opened by
            // its first changed entry and none appears for a product without changes.
            if (w.po.brutto == w.przed.brutto)
                continue;
            if (!poprzedni || poprzedni->produkt != w.produkt || poprzedni->wyroznik != w.wyroznik) {
                poz = root.GetPozycja()->Add()->GetRozlicziloscpozumowy();
                poz->SetZakresswiadcz(w.kod);
                poz->SetWyroznik(w.wyroznik);
                // Clearing the service makes the next entry open its own element, even if its
                // service equals the last one of the previous position. It also guards the test
                // below, which reads poprzedni only when sw is set.
                sw = nullptr;
            }
            if (poUslugach) {
                UstawIloscWart(*poz->GetRozlicziloscwartakt(), w.po);
                UstawIloscWart(*poz->GetRozlicziloscwartpierw(), w.przed);
            } else {
                if (!sw || w.usluga != poprzedni->usluga) {
                    sw = poz->GetSwiadczenie()->Add();
                    sw->SetKodswiadcz(w.symbol);
                }
                UstawSwiadczWart(*sw->GetSwiadczwartakt(), w.po);
                UstawSwiadczWart(*sw->GetSwiadczwartpierw(), w.przed);
            }
            poprzedni = &w;
        }
    }

    // The after and before elements have different binding types with the same setters, so a
    // template fills both alike.
    template <class T>
    static void UstawIloscWart(T& e, const Strona& s)
    {
        e.SetCenastawka(Kwota(s.cena));
        e.SetLbjednrozlicz(Ilosc(s.ilosc));
        e.SetOplataplat(Kwota(s.brutto));
        e.SetDoplatapacj(Kwota(s.doplata));
    }
    template <class T>
    static void UstawSwiadczWart(T& e, const Strona& s)
    {
        e.SetWspkoryg(Ilosc(s.waga));
        e.SetCenastawkabaz(Kwota(s.cena));
        e.SetStawkakapitacyjna(Kwota(s.stawka));
        e.SetLbosob(Osoby(s.ilosc));
        e.SetOplataplat(Kwota(s.brutto));
    }
};

} // namespace

// Writes to a temporary file beside the target and renames it over the target at the end. Until
// the rename succeeds an existing file stays as it was, and a failed write or rename removes the
// temporary file before throwing.
void ZapiszPlikNFZ(const std::string& plik, const std::string& tekst)
{
    // Keeping the same directory keeps the rename within one file system, and the process number
    // separates programs writing the same target.
    const std::string tymczasowy = plik + ".zapis-" + std::to_string(::getpid());
    {
        // Binary mode keeps the bytes as prepared, including the CRLF line ends made earlier.
        std::ofstream out(tymczasowy, std::ios::binary | std::ios::trunc);
        if (!out)
            throw Error("Nie można utworzyć pliku " + tymczasowy);
        out.write(tekst.data(), static_cast<std::streamsize>(tekst.size()));
        // Closing before the check flushes the buffer, so an error that shows only then, such as a
        // full disk, is still noticed.
        out.close();
        if (!out) {
            std::remove(tymczasowy.c_str());
            throw Error("Nie można zapisać pliku " + tymczasowy);
        }
    }
    std::error_code blad;
    // The overload with an error code does not throw, which leaves room to delete the temporary
    // file first.
    std::filesystem::rename(tymczasowy, plik, blad);
    if (blad) {
        std::remove(tymczasowy.c_str());
        throw Error("Nie można zapisać pliku " + plik + ": " + blad.message());
    }
}

namespace {

void Zapisz(TdmSystem& system, UslugiFakturyNFZ& faktura, TXMLDocument& XMLDoc, const std::string& plik,
            const KomunikacjaNFZContext& kontekst, bool korekta)
{
    Zapis z{system, faktura, XMLDoc, kontekst, korekta, {}};
    z.q.SetProvider(&system.GeneralProvider());
    // Made for the call only, for the root's header and the namespace.
    TdmKomunikacjaNFZ komunikacja(system, kontekst);
    // The binding convention and automatic node creation are set before the root is bound, because
    // the header and positions are built through that binding. Clear drops what the caller's
    // document held before.
    XMLDoc.SetConvention(BindingConvention());
    XMLDoc.SetNodeAutoCreate(true);
    XMLDoc.Clear();
    auto* root = XMLDoc.GetDocBinding<TXMLKomunikatRachunek>("komunikat");
    root->DeclareNamespace("", komunikacja.Namespaces.nfzNamespace);
    z.Naglowek(*root, komunikacja);
    if (korekta)
        z.PozycjeKorekty(*root);
    else
        z.PozycjeRachunku(*root);
    // Saving comes last, so an exception while the message is being built leaves the target file
    // untouched.
    ZapiszPlikNFZ(plik, TekstPlikuREF(XMLDoc.SaveToXML()));
}

} // namespace

// The caller chooses between this and the correction variant; the document is not checked against
// the choice. The version written in the message comes from the settlement year, not from this
// function's name.
void ZapiszFaktureDoXMLNFZ_2_2(TdmSystem& system, UslugiFakturyNFZ& faktura, TXMLDocument& XMLDoc,
                               const std::string& plik, const KomunikacjaNFZContext& kontekst)
{
    Zapisz(system, faktura, XMLDoc, plik, kontekst, false);
}

void ZapiszFaktureDoXMLNFZKorekta_2_2(TdmSystem& system, UslugiFakturyNFZ& faktura, TXMLDocument& XMLDoc,
                                      const std::string& plik, const KomunikacjaNFZContext& kontekst)
{
    Zapisz(system, faktura, XMLDoc, plik, kontekst, true);
}

} // namespace qel
