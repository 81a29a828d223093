// The creation of an NFZ invoice and correction on the invoice form's
// current document as the test host gives it, on a database made by the
// updater's scripts: the templates offered, the correction chain, the
// document's NFZ marks, its lines, its link, the period rule, the rollback
// of a refused creation and one template billed once across workstations.
#include "TworzenieFakturyNFZ.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "support/HostFakturyNFZ.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

constexpr int kUmowa = 40;
constexpr int kProdukt = 501;

std::string Liczba(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Symbol(std::int64_t klucz) { return "FNFZ/" + IntToStr(klucz) + "/2026"; }

class Tworzenie : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        zmienne_.WriteAsString("Firma", "OddzialNFZ", "77");
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (?, 0, '06-26-040', 2026, '7')",
             {Variant(kUmowa)});
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES (?, 1, 2026, "
             "'5.01.00.0000001', 'Porada')",
             {Variant(kProdukt)});
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, ID_PAKIETU) "
             "VALUES (1, ?, 0, ?, 1, 3, 100, 1, 1)",
             {Variant(kUmowa), Variant(kProdukt)});
        Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (1, 10, 100)");
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, PRODUKT, WYROZNIK, PUNKTY, OPLATA_PACJENTA) "
             "VALUES (1, 1, 10, ?, 1, 5, 0)",
             {Variant(kProdukt)});
    }
    // A settlement row of template `szablon` (correcting `kor` when given).
    void Wiersz(int klucz, int szablon, int typDok, double punkty, int kor = 0, const char* poprawnosc = "00")
    {
        Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, SZABLON_KOR, "
             "TYP_DOKUMENTU, TYP_RACH_NFZ, ANEKS_UGODOWY, PRODUKT, ILOSC_ROZL, PUNKTY_ROZL, CENA, POPRAWNOSC) "
             "VALUES (?, 1, ?, 3, ?, ?, ?, '1', 'U1', ?, 1, ?, 0, ?)",
             {Variant(klucz), Variant(kUmowa), Variant(szablon), kor ? Variant(kor) : Variant(), Variant(typDok),
              Variant(kProdukt), Variant(punkty), Variant(poprawnosc)});
    }
    StanFakturyNFZ Stan(bool korekta)
    {
        StanFakturyNFZ s;
        s.Korekta = korekta;
        s.RokRozl = 2026;
        s.MiesiacRozl = 3;
        s.OpisUmowy = "06-26-040.0 : AOS";
        return s;
    }
    // Chooses the contract and the first offered template as the dialog's
    // handlers do, and creates the document in one transaction.
    std::int64_t Utworz(StanFakturyNFZ& s, HostFakturyNFZ& host, TdmSystem& system)
    {
        TworzenieFakturyNFZ t(system, host, zmienne_);
        const auto wpisy = t.SzablonyUmowy(s, "40/0");
        const std::string klucz = wpisy.empty() ? "" : wpisy.front().substr(0, wpisy.front().find('='));
        t.OryginalUmowy(s, klucz);
        if (!klucz.empty())
            t.SzablonWybrany(s, klucz);
        std::int64_t dokument = 0;
        system.RunTransaction([&] { dokument = t.Utworz(s); });
        return dokument;
    }
    std::int64_t Utworz(StanFakturyNFZ& s, int rok = 2026, int miesiac = 4)
    {
        HostFakturyNFZ host(*system_, rok, miesiac);
        return Utworz(s, host, *system_);
    }
    // The stored header: contract, annex agreement, year, month, template,
    // type, capitation, branch, firm, correction flag and link, reasons.
    std::string Naglowek(std::int64_t klucz)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT * FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {}, {Variant(klucz)});
        std::string out;
        for (const char* n : {"OPIS", "UMOWA_NFZ", "ANEKS_UGODOWY", "ROK_ROZL_NFZ", "MIESIAC_ROZL_NFZ", "SZABLON_RACH_NFZ",
                              "TYP_RACH_NFZ", "KAPITACJA", "ODDZIAL_NFZ", "FIRMA", "TYPDOTYCZY", "VATKOREKTA",
                              "VATORYGKLUCZ", "VATORYGSYMBOL", "NFZ_PRZYCZYNA_KOREKTY"})
            out += (out.empty() ? "" : "|") + Trim(q.FieldByName(n).AsString());
        q.Close();
        return out;
    }
    // The lines: number, restated number, quantity (the points) and net.
    std::vector<std::string> Linie(std::int64_t klucz)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT LP, LPORYGINALU, ILOSC, NETTO FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP", {},
                       {Variant(klucz)});
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(q.Fields(0).AsString() + "|" + q.Fields(1).AsString() + "|" +
                          Liczba(q.Fields(2).AsFloat()) + "|" + Liczba(q.Fields(3).AsFloat()));
        q.Close();
        return out;
    }
    std::int64_t Dokumenty() { return Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE").AsInteger(); }

    TQelParamList zmienne_;
};

} // namespace

TEST_F(Tworzenie, ServicesInvoiceCarriesTheMarksAndLinesAndIsPosted)
{
    Wiersz(1, 7, 1, 10);
    StanFakturyNFZ s = Stan(false);
    HostFakturyNFZ host(*system_, 2026, 4);
    const std::int64_t dok = Utworz(s, host, *system_);
    EXPECT_EQ(Naglowek(dok), "06-26-040|40|U1|2026|3|7|1|N|07|77|K||||");
    EXPECT_EQ(Linie(dok), std::vector<std::string>{"1||10|10"});
    EXPECT_EQ(host.dekretacje, 1);
    // Billed: the template is no longer offered.
    StanFakturyNFZ znowu = Stan(false);
    TworzenieFakturyNFZ t(*system_, host, zmienne_);
    EXPECT_TRUE(t.SzablonyUmowy(znowu, "40/0").empty());
}

// The host numbers a document as the accounting documents are numbered:
// the highest positive whole number of its month's series + 1, passing over
// numbers that are not whole numbers and other months and kinds.
TEST_F(Tworzenie, TheDocumentNumberIsTheHighestOfItsSeriesPlusOne)
{
    struct Przypadek {
        const char* nazwa;
        std::vector<std::string> numery;   // "month|kind|number" of April's year
        const char* oczekiwany;
    };
    const Przypadek przypadki[] = {
        {"empty series", {}, "1"},
        {"numbers and a text", {"4|FNFZ|9", "4|FNFZ|10", "4|FNFZ|A/3"}, "11"},
        {"only a text", {"4|FNFZ|A/3"}, "1"},
        {"zero and below", {"4|FNFZ|0", "4|FNFZ|-5"}, "1"},
        {"other months and kinds", {"3|FNFZ|40", "4|FV|7", "4|FNFZ|2"}, "3"},
    };
    int szablon = 20, klucz = 100;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM DOKUMENTYKSIEGOWE");
        for (const std::string& n : p.numery) {
            std::string reszta = n;
            const std::string miesiac = CutToken(reszta, "|");
            const std::string rodzaj = CutToken(reszta, "|");
            Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM) VALUES (?, 2026, ?, 'S', "
                 "?, ?)",
                 {Variant(++klucz), Variant(StrToIntDef(miesiac, 0)), Variant(rodzaj),
                  Variant(std::string(15 - reszta.size(), ' ') + reszta)});
        }
        Wiersz(++klucz, ++szablon, 1, 10);
        StanFakturyNFZ s = Stan(false);
        const std::int64_t dok = Utworz(s);
        EXPECT_EQ(Value("SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dok)}).AsString(),
                  std::string(15 - std::strlen(p.oczekiwany), ' ') + p.oczekiwany);
    }
    // Its own numbers keep their blanks: the eleventh after ten is 11.
    Exec("DELETE FROM DOKUMENTYKSIEGOWE");
    for (int i = 0; i < 11; ++i) {
        Wiersz(++klucz, ++szablon, 1, 10);
        StanFakturyNFZ s = Stan(false);
        Utworz(s);
    }
    EXPECT_EQ(Value("SELECT LIST(TRIM(NR_DOKUM), ',') FROM (SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE ORDER BY "
                    "NR_DOKUM)").AsString(),
              "1,2,3,4,5,6,7,8,9,10,11");
}

// The settlement-agreement annex of the contract's templates: the last row
// read of the services and then of the simplified settlement; a declaration
// row's annex is not read.
TEST_F(Tworzenie, TheSimplifiedSettlementRowsSetTheAgreementAnnex)
{
    Wiersz(1, 7, 1, 10);
    Exec("INSERT INTO ROZLICZENIA_SIMP (KLUCZ, UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, SZABLON_RACHUNKU, "
         "TYP_DOKUMENTU, TYP_RACH_NFZ, PUNKTY_ROZL, CENA, ANEKS_UGODOWY) VALUES (11, ?, ?, 1, 3, 8, 1, '1', 2, 0, 'U2')",
         {Variant(kUmowa), Variant(kProdukt)});
    StanFakturyNFZ s = Stan(false);
    HostFakturyNFZ host(*system_, 2026, 4);
    const std::int64_t dok = Utworz(s, host, *system_);
    EXPECT_EQ(Naglowek(dok), "06-26-040|40|U2|2026|3|7|1|N|07|77|K||||");

    Exec("INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, TYP_DOKUMENTU, "
         "TYP_RACH_NFZ, ANEKS_UGODOWY) VALUES (12, ?, 3, 9, 1, '1', 'U3')",
         {Variant(kUmowa)});
    StanFakturyNFZ d = Stan(false);
    d.Kapitacja = "D";
    d.UmowaUgody = "U1";
    TworzenieFakturyNFZ t(*system_, host, zmienne_);
    EXPECT_EQ(t.SzablonyUmowy(d, "40/0"), (std::vector<std::string>{"9/1/=9; typ rachunku : 1"}));
    EXPECT_EQ(d.UmowaUgody, "U1");
}

// A chain of an invoice and two corrections: a new correction copies the
// second correction's lines, computes from all four templates and is linked
// to the first invoice.
TEST_F(Tworzenie, CorrectionOfAChainCopiesTheLatestAndLinksToTheFirst)
{
    Wiersz(1, 7, 1, 10);
    StanFakturyNFZ f = Stan(false);
    const std::int64_t faktura = Utworz(f);
    Wiersz(2, 8, 2, 2, 7, "02");
    StanFakturyNFZ k1 = Stan(true);
    const std::int64_t korekta1 = Utworz(k1);
    EXPECT_EQ(Naglowek(korekta1),
              "06-26-040|40|U1|2026|3|8|1|N|07|77|K|T|" + IntToStr(faktura) + "|" + Symbol(faktura) +
                  "|negatywna weryfikacja");
    EXPECT_EQ(Linie(korekta1), (std::vector<std::string>{"1|1|10|10", "2||12|12"}));
    Wiersz(3, 9, 2, 3, 7);
    StanFakturyNFZ k2 = Stan(true);
    const std::int64_t korekta2 = Utworz(k2);
    EXPECT_EQ(Linie(korekta2), (std::vector<std::string>{"1|2|12|12", "2||15|15"}));
    Wiersz(4, 10, 2, 1, 7);
    StanFakturyNFZ k3 = Stan(true);
    const std::int64_t korekta3 = Utworz(k3);
    EXPECT_EQ(k3.SzablonyOrg, (std::vector<std::int64_t>{7, 8, 9}));
    EXPECT_EQ(Linie(korekta3), (std::vector<std::string>{"1|2|15|15", "2||16|16"}));
    EXPECT_EQ(Value("SELECT VATORYGKLUCZ FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(korekta3)}).AsInteger(),
              faktura);
    EXPECT_EQ(k3.Oryginal, korekta2);
}

TEST_F(Tworzenie, CorrectionTemplateWithoutCorrectedNumberFindsNoInvoice)
{
    Wiersz(1, 8, 2, 2);
    StanFakturyNFZ s = Stan(true);
    HostFakturyNFZ host(*system_, 2026, 4);
    TworzenieFakturyNFZ t(*system_, host, zmienne_);
    const auto wpisy = t.SzablonyUmowy(s, "40/0");
    ASSERT_EQ(wpisy, std::vector<std::string>{"8/1/=8; typ rachunku : 1 (org.: ) m-c: " + AccountingMonthName(3)});
    t.OryginalUmowy(s, "8/1/");
    t.SzablonWybrany(s, "8/1/");
    EXPECT_EQ(s.OpisFakturyOrg, "Brak faktury");
    EXPECT_FALSE(TworzenieFakturyNFZ::DaneKompletne(s));
}

// A correction set up for a template and then switched to flat rate is
// linked to the contract's flat-rate invoice of the month without a
// correction, not to the template's chain.
TEST_F(Tworzenie, CorrectionSwitchedToFlatRateFindsTheMonthsFlatRateInvoice)
{
    Wiersz(1, 7, 1, 10);
    StanFakturyNFZ f = Stan(false);
    const std::int64_t faktura = Utworz(f);
    Wiersz(2, 8, 2, 2, 7);
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ) VALUES "
         "(900, 40, 'R', 2026, 3)");
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, VATORYGKLUCZ) "
         "VALUES (901, 40, 'R', 2026, 2, NULL)");
    HostFakturyNFZ host(*system_, 2026, 4);
    TworzenieFakturyNFZ t(*system_, host, zmienne_);
    StanFakturyNFZ s = Stan(true);
    t.SzablonyUmowy(s, "40/0");
    t.SzablonWybrany(s, "8/1/7");
    EXPECT_EQ(s.Oryginal, faktura);
    s.Ryczalt = true;
    t.SzablonyUmowy(s, "40/0");
    t.OryginalUmowy(s, "");
    EXPECT_EQ(s.Oryginal, 900);
    EXPECT_EQ(s.OpisFakturyOrg, Symbol(900) + "(rachunek: 0)");
    EXPECT_TRUE(TworzenieFakturyNFZ::DaneKompletne(s));
}

// Bill type and capitation mark by the choices.
TEST_F(Tworzenie, BillTypeAndCapitationMarks)
{
    Exec("INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, TYP_DOKUMENTU, PRODUKT, "
         "WYROZNIK, SWIADCZENIE, POPRAWNOSC) VALUES (1, 40, 3, 30, 1, 501, '1', 1, '00')");
    StanFakturyNFZ d = Stan(false);
    d.Kapitacja = "D";
    const std::int64_t dok = Utworz(d);
    EXPECT_EQ(Naglowek(dok), "06-26-040|40||2026|3|30|1|T|07|77|K||||");
    struct Case {
        int rok;
        bool ryczalt, reczna;
        std::string wynik;
    } cases[] = {{2012, false, true, "1|N"}, {2013, false, true, "11|N"}};
    for (const Case& c : cases) {
        StanFakturyNFZ s = Stan(false);
        s.RokRozl = c.rok;
        s.Reczna = c.reczna;
        s.Ryczalt = c.ryczalt;
        const std::int64_t k = Utworz(s, 2026, 4);
        const std::string n = Naglowek(k);
        const auto czesci = SplitString(n, "|");
        EXPECT_EQ(czesci[6] + "|" + czesci[7], c.wynik) << c.rok;
    }
    // A flat-rate invoice of a plan without flat-rate products: the
    // document without lines.
    StanFakturyNFZ r = Stan(false);
    r.Ryczalt = true;
    const std::int64_t ryczalt = Utworz(r);
    EXPECT_EQ(Naglowek(ryczalt), "06-26-040|40||2026|3|0|11|R|07|77|K||||");
    EXPECT_EQ(Linie(ryczalt), std::vector<std::string>{});
}

// A settlement month later than the accounting month, and a line refused by
// the database: nothing of the document is written.
TEST_F(Tworzenie, RefusedCreationWritesNothing)
{
    Wiersz(1, 7, 1, 10);
    StanFakturyNFZ s = Stan(false);
    try {
        Utworz(s, 2026, 2);
        FAIL() << "created";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Okres księgowy wcześniejszy od okresu rozliczeniowego NFZ");
    }
    EXPECT_EQ(Dokumenty(), 0);
    // A unit of measure too long for its column fails the line's save.
    StanFakturyNFZ dlugi = Stan(false);
    dlugi.JednMiary = std::string(200, 'x');
    EXPECT_THROW(Utworz(dlugi), std::exception);
    EXPECT_EQ(Dokumenty(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY").AsInteger(), 0);
}

// Two workstations creating from the same template at once: one document,
// the other stopped; different templates of the contract both go through.
TEST_F(Tworzenie, OneTemplateIsBilledOnceAcrossWorkstations)
{
    Wiersz(1, 7, 1, 10);
    Wiersz(2, 8, 1, 4);
    Wiersz(3, 9, 1, 6);
    auto naRaz = [&](std::int64_t szablon0, std::int64_t szablon1) {
        const auto failures = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
            HostFakturyNFZ host(system, 2026, 4);
            StanFakturyNFZ s = Stan(false);
            TworzenieFakturyNFZ t(system, host, zmienne_);
            t.SzablonyUmowy(s, "40/0");
            t.SzablonWybrany(s, IntToStr(desk == 0 ? szablon0 : szablon1) + "/1/");
            system.RunTransaction([&] { t.Utworz(s); });
        });
        return std::multiset<std::string>(failures.begin(), failures.end());
    };
    EXPECT_EQ(naRaz(7, 7), (std::multiset<std::string>{"", "Szablon rachunku jest już zafakturowany"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE SZABLON_RACH_NFZ = 7").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY").AsInteger(), 1);
    EXPECT_EQ(naRaz(8, 9), (std::multiset<std::string>{"", ""}));
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT KLUCZ) FROM DOKUMENTYKSIEGOWE WHERE SZABLON_RACH_NFZ IN (8, 9)").AsInteger(),
              2);
    // The documents of April numbered one after another, the two created at
    // once too.
    EXPECT_EQ(Value("SELECT LIST(TRIM(NR_DOKUM), ',') FROM (SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE ORDER BY "
                    "NR_DOKUM)").AsString(),
              "1,2,3");
}

namespace {

// A declaration-settlement message: the template names the contract by
// `umowa` (the whole attribute, e.g. umowa="06-26-040") and holds the
// positions. The template's own tag does not matter.
std::string Rdp(const std::string& umowa, const std::string& pozycje, const std::string& okres = "rok=\"2026\" miesiac=\"3\"")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl\" typ=\"Z_RDP\">\n"
           "  <swiadczeniodawca id-swd=\"1\"/>\n"
           "  <nfz:szablon-rach-dekl-poz " + umowa + " " + okres + ">\n" + pozycje +
           "  </nfz:szablon-rach-dekl-poz>\n</komunikat>\n";
}

// A position with one criterion per list of declaration counts.
std::string Pozycja(const std::string& atrybuty, const std::vector<std::vector<int>>& kryteria)
{
    std::string out = "    <pozyc-rach-poz " + atrybuty + ">\n";
    for (const auto& kategorie : kryteria) {
        out += "      <stat-rach-poz kryterium=\"k\">";
        for (int lb : kategorie)
            out += "<stat-rach-poz-kateg kategoria=\"c\" lb-dekl=\"" + std::to_string(lb) + "\"/>";
        out += "</stat-rach-poz>\n";
    }
    return out + "    </pozyc-rach-poz>\n";
}

class Kapitacja : public Tworzenie {
protected:
    void SetUp() override
    {
        Tworzenie::SetUp();
        // Two capitation products of March's plan; the service of the first
        // has its points for 2026, the second's only for 2025.
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES "
             "(601, 1, 2026, 'K1', 'Stawka kapitacyjna')");
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES "
             "(602, 2, 2026, 'K2', 'Opieka pielęgniarki')");
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, ID_PAKIETU) "
             "VALUES (11, 40, 0, 601, 3, 3, 100, 12.345678, 7)");
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, ID_PAKIETU) "
             "VALUES (12, 40, 0, 602, 2, 3, 100, 2, 7)");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (71, 'S1', 'Kapitacja')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (72, 'S2', 'Pielęgniarka')");
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (71, 71, 2026, 7, 2)");
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (72, 72, 2025, 7, 3)");
    }
    void Komunikat(int numer, int miesiac, const std::string& xml, const char* typ = "Z_RDP")
    {
        Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, NUMER, ROK, MIESIAC, NAZWAPLIKU, XML) VALUES (?, ?, ?, 2026, ?, ?, ?)",
             {Variant(numer), Variant(typ), Variant(numer), Variant(miesiac),
              Variant("C:\\NFZ\\przychodzace\\RDP" + std::to_string(numer) + ".xml"), Variant(xml)});
    }
    void DokumentKapitacyjny(int klucz, int plik, int miesiacRozl, int miesiac = 3)
    {
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, "
             "SZABLON_RACH_NFZ) VALUES (?, 2026, ?, 40, 'T', 2026, ?, ?)",
             {Variant(klucz), Variant(miesiac), Variant(miesiacRozl), Variant(plik)});
    }
    StanFakturyNFZ StanT(bool korekta)
    {
        StanFakturyNFZ s = Stan(korekta);
        s.Kapitacja = "T";
        return s;
    }
    // The capitation lines: product, distinguisher, service, weight,
    // quantity, price, net, description, marks.
    std::vector<std::string> LinieT(std::int64_t klucz)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT PRODUKT_UMOWY, WYROZNIK_NFZ, SWIADCZENIE, WAGA_NFZ, ILOSC, CENA, NETTO, OPIS, AUTOMAT, "
                       "KAPITACJA_NFZ, LPORYGINALU FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP",
                       {}, {Variant(klucz)});
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next()) {
            std::string w;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const DataSetField& f = q.Fields(i);
                const bool liczba = f.DataType() == TFieldType::ftFloat || f.DataType() == TFieldType::ftBCD;
                w += (i ? "|" : "") + (f.IsNull() ? std::string() : liczba ? Liczba(f.AsFloat()) : Trim(f.AsString()));
            }
            out.push_back(w);
        }
        q.Close();
        return out;
    }
    // Chooses the contract and the message as the dialog's handlers do and
    // creates in one transaction.
    std::int64_t UtworzT(StanFakturyNFZ& s, int plik, HostFakturyNFZ& host, TdmSystem& system)
    {
        TworzenieFakturyNFZ t(system, host, zmienne_);
        t.SzablonyUmowy(s, "40/0");
        t.OryginalUmowy(s, "");
        t.PlikWybrany(s, "40/0", plik);
        std::int64_t dokument = 0;
        system.RunTransaction([&] { dokument = t.Utworz(s); });
        return dokument;
    }
    std::int64_t UtworzT(StanFakturyNFZ& s, int plik, int miesiacFormy = 4)
    {
        HostFakturyNFZ host(*system_, 2026, miesiacFormy);
        return UtworzT(s, plik, host, *system_);
    }
};

const std::string kSiedem =
    Pozycja("prod-kontr=\"K1\" prod-jedn=\"S1\"", {{3, 4, 5}, {6, 7, 8}}) +
    Pozycja("prod-kontr=\"K2\" prod-jedn=\"S2\"", {{9}}) +
    Pozycja("prod-kontr=\"K9\" prod-jedn=\"S1\"", {{1, 1}});   // not in the plan

} // namespace

// Only the period's declaration-settlement messages that no capitation
// document bears; a correction also the year's earlier months.
TEST_F(Kapitacja, TheListOffersThePeriodsUnusedMessages)
{
    Komunikat(11, 3, Rdp("umowa=\"06-26-040\"", kSiedem));
    Komunikat(12, 2, Rdp("umowa=\"06-26-040\"", kSiedem));
    Komunikat(13, 3, Rdp("umowa=\"06-26-040\"", kSiedem));   // billed
    Komunikat(14, 4, Rdp("umowa=\"06-26-040\"", kSiedem));   // a later month
    Komunikat(15, 3, Rdp("umowa=\"06-26-040\"", kSiedem), "Z_RDX");
    DokumentKapitacyjny(900, 13, 3);
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, KAPITACJA, SZABLON_RACH_NFZ) VALUES (901, 40, 'N', 11)");
    HostFakturyNFZ host(*system_, 2026, 4);
    TworzenieFakturyNFZ t(*system_, host, zmienne_);
    EXPECT_EQ(t.ListaPlikow(StanT(false)), (std::vector<std::string>{"11=RDP11.xml (m-c: Marzec)"}));
    EXPECT_EQ(t.ListaPlikow(StanT(true)),
              (std::vector<std::string>{"11=RDP11.xml (m-c: Marzec)", "12=RDP12.xml (m-c: Luty)"}));
}

// The template element, taken by its position, must name the chosen
// contract in "umowa"; only then can the invoice be created.
TEST_F(Kapitacja, TheMessageMustNameTheChosenContract)
{
    struct Case {
        std::string umowa;
        bool dlaUmowy;
        std::string opis;
    } cases[] = {{"umowa=\"06-26-040\"", true, " "},
                 {"umowa=\"06-26-041\"", false, kPlikInnejUmowy},
                 {"umowy=\"06-26-040\"", false, kPlikInnejUmowy},
                 {"", false, kPlikInnejUmowy}};
    int numer = 20;
    for (const Case& c : cases) {
        Komunikat(++numer, 3, Rdp(c.umowa, kSiedem));
        HostFakturyNFZ host(*system_, 2026, 4);
        TworzenieFakturyNFZ t(*system_, host, zmienne_);
        StanFakturyNFZ s = StanT(false);
        t.SzablonyUmowy(s, "40/0");
        t.PlikWybrany(s, "40/0", numer);
        EXPECT_EQ(s.PlikDlaUmowy, c.dlaUmowy) << c.umowa;
        EXPECT_EQ(s.OpisPoprPliku, c.opis) << c.umowa;
        EXPECT_EQ(TworzenieFakturyNFZ::DaneKompletne(s, s.PlikDlaUmowy), c.dlaUmowy) << c.umowa;
    }
    // No message chosen, or none of that number in the period: nothing checked.
    HostFakturyNFZ host(*system_, 2026, 4);
    TworzenieFakturyNFZ t(*system_, host, zmienne_);
    StanFakturyNFZ s = StanT(false);
    s.PlikDlaUmowy = true;
    t.PlikWybrany(s, "40/0", 99);
    EXPECT_FALSE(s.PlikDlaUmowy);
    EXPECT_EQ(s.OpisPoprPliku, " ");
    // A text that does not parse is the message's error, and nothing is taken.
    Komunikat(30, 3, "<komunikat><nie-zamkniety></komunikat>");
    EXPECT_THROW(t.PlikWybrany(s, "40/0", 30), std::exception);
    EXPECT_FALSE(s.PlikDlaUmowy);
}

// Every category of every criterion of every position of the plan is one
// line in document order; a product outside the plan gives none; a service
// without points for the form's year gives service 0 and weight 0.
TEST_F(Kapitacja, TheInvoiceBillsEveryCategoryOfThePlansPositions)
{
    Komunikat(11, 3, Rdp("umowa=\"06-26-040\"", kSiedem));
    StanFakturyNFZ s = StanT(false);
    s.StawkaVat = "8";
    const std::int64_t dok = UtworzT(s, 11);
    EXPECT_EQ(Naglowek(dok), "06-26-040, szbl. 11|40||2026|3|11||T|07|77|K||||");
    const std::string k1 = "|T|T|";
    EXPECT_EQ(LinieT(dok), (std::vector<std::string>{
                               "601|3|71|2|3|12.3457|74.07|K1 (w. 3): Stawka kapitacyjna" + k1,
                               "601|3|71|2|4|12.3457|98.76|K1 (w. 3): Stawka kapitacyjna" + k1,
                               "601|3|71|2|5|12.3457|123.45|K1 (w. 3): Stawka kapitacyjna" + k1,
                               "601|3|71|2|6|12.3457|148.14|K1 (w. 3): Stawka kapitacyjna" + k1,
                               "601|3|71|2|7|12.3457|172.83|K1 (w. 3): Stawka kapitacyjna" + k1,
                               "601|3|71|2|8|12.3457|197.52|K1 (w. 3): Stawka kapitacyjna" + k1,
                               "602|2|0|0|9|2|18|K2 (w. 2): Opieka pielęgniarki" + k1}));
    // The message billed is offered no more.
    HostFakturyNFZ host(*system_, 2026, 4);
    TworzenieFakturyNFZ t(*system_, host, zmienne_);
    EXPECT_EQ(t.ListaPlikow(StanT(false)), std::vector<std::string>{});
}

// A position without its service code, or a category without its count,
// stops the creation with the conversion error and nothing is written.
TEST_F(Kapitacja, AMissingAttributeStopsTheCreationAndWritesNothing)
{
    struct Case {
        std::string pozycja, blad;
    } cases[] = {{Pozycja("prod-kontr=\"K1\"", {{3}}), "Could not convert variant of type (Null) into type (UnicodeString)"},
                 {Pozycja("prod-jedn=\"S1\"", {{3}}), "Could not convert variant of type (Null) into type (UnicodeString)"},
                 {"<pozyc-rach-poz prod-kontr=\"K1\" prod-jedn=\"S1\"><stat-rach-poz><stat-rach-poz-kateg/>"
                  "</stat-rach-poz></pozyc-rach-poz>",
                  "Could not convert variant of type (Null) into type (Double)"}};
    int numer = 40;
    for (const Case& c : cases) {
        Komunikat(++numer, 3, Rdp("umowa=\"06-26-040\"", Pozycja("prod-kontr=\"K2\" prod-jedn=\"S2\"", {{9}}) + c.pozycja));
        StanFakturyNFZ s = StanT(false);
        try {
            UtworzT(s, numer);
            ADD_FAILURE() << "created from " << c.pozycja;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.blad) << c.pozycja;
        }
        EXPECT_EQ(Dokumenty(), 0);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY").AsInteger(), 0);
    }
}

// A correction of the capitation invoice of the message's own month: the
// corrected invoice found by the message's year and month, its lines
// copied, the new message read for the corrected document's own year and
// month (here the invoice of March was made in March).
TEST_F(Kapitacja, ACorrectionRestatesTheInvoiceOfTheMessagesMonth)
{
    Komunikat(11, 3, Rdp("umowa=\"06-26-040\"", Pozycja("prod-kontr=\"K2\" prod-jedn=\"S2\"", {{9}})));
    StanFakturyNFZ f = StanT(false);
    const std::int64_t faktura = UtworzT(f, 11, 3);
    // The later message of March: a position with criteria of three and one categories.
    Komunikat(12, 3, Rdp("umowa=\"06-26-040\"", Pozycja("prod-kontr=\"K2\" prod-jedn=\"S2\"", {{1, 2, 3}, {4}})));
    Komunikat(13, 2, Rdp("umowa=\"06-26-040\"", kSiedem, "rok=\"2026\" miesiac=\"1\""));   // no invoice of January

    HostFakturyNFZ host(*system_, 2026, 4);
    TworzenieFakturyNFZ t(*system_, host, zmienne_);
    StanFakturyNFZ brak = StanT(true);
    t.SzablonyUmowy(brak, "40/0");
    t.PlikWybrany(brak, "40/0", 13);
    EXPECT_EQ(brak.OpisFakturyOrg, "Brak faktury");
    EXPECT_EQ(brak.Oryginal, 0);
    EXPECT_FALSE(TworzenieFakturyNFZ::DaneKompletne(brak, brak.PlikDlaUmowy));

    StanFakturyNFZ s = StanT(true);
    t.SzablonyUmowy(s, "40/0");
    t.PlikWybrany(s, "40/0", 12);
    EXPECT_EQ(s.OpisFakturyOrg, Symbol(faktura) + " (rachunek: 11)");
    EXPECT_EQ(s.Oryginal, faktura);
    EXPECT_EQ(s.RokKapitacji * 100 + s.MiesiacKapitacji, 202603);
    EXPECT_TRUE(TworzenieFakturyNFZ::DaneKompletne(s, s.PlikDlaUmowy));
    std::int64_t korekta = 0;
    system_->RunTransaction([&] { korekta = t.Utworz(s); });
    EXPECT_EQ(Naglowek(korekta),
              "06-26-040, szbl. 12|40||2026|3|12||T|07|77|K|T|" + IntToStr(faktura) + "|" + Symbol(faktura) + "|");
    const std::string l = "602|2|0|0|";
    const std::string o = "|2|";
    EXPECT_EQ(LinieT(korekta), (std::vector<std::string>{l + "9" + o + "18|K2 (w. 2): Opieka pielęgniarki|T|T|1",
                                                        l + "1" + o + "2|K2 (w. 2): Opieka pielęgniarki|T|T|",
                                                        l + "2" + o + "4|K2 (w. 2): Opieka pielęgniarki|T|T|",
                                                        l + "3" + o + "6|K2 (w. 2): Opieka pielęgniarki|T|T|",
                                                        l + "4" + o + "8|K2 (w. 2): Opieka pielęgniarki|T|T|"}));

    // The invoice of February made in April: its correction reads the
    // messages of April, so the message of February adds no line.
    DokumentKapitacyjny(902, 8, 2, 4);
    Komunikat(14, 2, Rdp("umowa=\"06-26-040\"", kSiedem, "rok=\"2026\" miesiac=\"2\""));
    StanFakturyNFZ luty = StanT(true);
    luty.MiesiacRozl = 2;
    t.SzablonyUmowy(luty, "40/0");
    t.PlikWybrany(luty, "40/0", 14);
    EXPECT_EQ(luty.Oryginal, 902);
    std::int64_t korektaLutego = 0;
    system_->RunTransaction([&] { korektaLutego = t.Utworz(luty); });
    EXPECT_EQ(LinieT(korektaLutego), std::vector<std::string>{});
}

// Two workstations creating a capitation invoice from the same message at
// once: one document, the other stopped.
TEST_F(Kapitacja, OneMessageIsBilledOnceAcrossWorkstations)
{
    Komunikat(11, 3, Rdp("umowa=\"06-26-040\"", kSiedem));
    const auto failures = RunDesksAtOnce(2, [&](int, TdmSystem& system) {
        HostFakturyNFZ host(system, 2026, 4);
        StanFakturyNFZ s = StanT(false);
        UtworzT(s, 11, host, system);
    });
    EXPECT_EQ(std::multiset<std::string>(failures.begin(), failures.end()),
              (std::multiset<std::string>{"", "Szablon rachunku jest już zafakturowany"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE SZABLON_RACH_NFZ = 11").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY").AsInteger(), 7);
}
