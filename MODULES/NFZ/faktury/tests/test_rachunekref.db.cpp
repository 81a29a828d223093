// The refund bill of an NFZ invoice and of its correction, written from
// documents and lines stored in a database made by the updater's scripts:
// the golden files byte for byte, the schema, the rules of the header and
// the positions in one table, the numbers under a decimal-comma locale and
// a failed write that leaves no file.
#include "RachunekREF.h"

#include "../../tests/message_schemas.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "rach_ref_2_2.h"
#include "support/HostFakturyNFZ.h"
#include "support/PlikiPlatnika.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

constexpr int kUmowa = 40;
// The keys show up in the expected texts: document 100 of 2026 is written as FNFZ/100/2026, and
// the correction 101 as FNFZ/101/2026/K. Changing a key here means changing those texts too.
constexpr int kRachunek = 100;
constexpr int kKorekta = 101;

// Puts one constant time in place of the time of writing, so that two runs give the same text. The
// golden files have to carry this same time, because Wzorzec reads them without any replacement.
std::string BezCzasu(const std::string& tekst) { return test::StalyCzasGen(tekst, "2026-04-02T12:00:00"); }
using test::Plik;

// Tests store a document with Zapisz and its lines with Linia, then Ref loads the document into a
// host, has the bill written to a file and returns the file's text. The base class must be set up
// first, as the inserts need its database.
class RachunekREF : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The process number keeps test programs running at the same time out of each other's
        // folder. Tests of one process share the name, so TearDown has to empty it between them.
        katalog_ = std::filesystem::path(::testing::TempDir()) / ("ref-" + std::to_string(::getpid()));
        std::filesystem::create_directories(katalog_);
        zmienne_.WriteAsString("Domyslne", "KCh", "01");
        parametry_.WriteAsString(kSekcjaKomunikatowNFZ, kAutorAplikacji, "Dozodor");
        parametry_.WriteAsString(kSekcjaKomunikatowNFZ, kTelefonKontaktowy, "22 123 45 67");
        // Key 3 is the one both contract rows below give in INSTALACJA_NFZ.
        Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, DLUGI_NUMER, KOD_SWIADCZ) "
             "VALUES (3, '07', '1', '000000001', '123456789')");
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA, INSTALACJA_NFZ) "
             "VALUES (?, 0, '07-26-00040/AOS', 2026, '7', '3')",
             {Variant(kUmowa)});
        // A second annex under the same key and number. Documents name the contract by key alone,
        // so both rows match them, and a query that joins contracts without choosing an annex
        // would give each line twice.
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA, INSTALACJA_NFZ) "
             "VALUES (?, 1, '07-26-00040/AOS', 2026, '7', '3')",
             {Variant(kUmowa)});
        // A product by services, a capitation product, one of another year.
        Produkt(501, 1, 2026, "5.01.00.0000089");
        Produkt(502, 0, 2026, "01.0010.094.01");
        Produkt(503, 1, 2025, "5.01.00.0000001");
        // Two annexes, three products and two months make twelve plan rows with keys 1 to 12.
        // April is planned beside March because a document with settlement month 0 is billed for
        // its accounting month, 4 by default.
        int klucz = 1;
        for (int aneks : {0, 1})
            for (int produkt : {501, 502, 503})
                for (int miesiac : {3, 4})
                    Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, "
                         "ID_PAKIETU) VALUES (?, ?, ?, ?, 0, ?, 100, 1, 1)",
                         {Variant(klucz++), Variant(kUmowa), Variant(aneks), Variant(produkt), Variant(miesiac)});
        // The symbols, not the keys, are what the bill shows: service 21 is expected as
        // kod-swiadcz="S-21".
        for (auto [k, symbol] : std::vector<std::pair<int, const char*>>{{21, "S-21"}, {22, "S-22"}, {23, "S-23"}})
            Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (?, ?, 'usluga')",
                 {Variant(k), Variant(std::string(symbol))});
    }
    // Removing the folder with all it holds gives the next test an empty one. The test of failed
    // writes lists the folder and expects a single file there, so a leftover would break it.
    void TearDown() override
    {
        std::filesystem::remove_all(katalog_);
        RegisterDatabaseTest::TearDown();
    }
    void Produkt(int klucz, int wyroznik, int rok, const char* kod)
    {
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES (?, ?, ?, ?, 'p')",
             {Variant(klucz), Variant(wyroznik), Variant(rok), Variant(std::string(kod))});
    }
    // A document of the given marks; unset marks stay null.
    struct Dokument {
        int klucz = kRachunek;
        // The accounting month 4 and the settlement month 3 differ on purpose of the comparison: a
        // bill showing 04 or 03 in miesiac-rozlicz tells which period was used.
        int rok = 2026, miesiac = 4, rokRozl = 2026, miesiacRozl = 3;
        // An empty typRach is stored as null and leaves the bill type to the writer, which the
        // table below expects to be 1 up to August 2013 and 11 from September 2013. A filled one
        // is written unchanged.
        std::string typRach, kapitacja = "N", opis = "Marzec", vatMiesiac = "4", vatRok = "2026";
        double razem = 0;
        // A non-zero oryginal is the key of the corrected document and turns this one into a
        // correction. With 0 the document is an ordinary bill.
        int szablon = 7, oryginal = 0;
    };
    void Zapisz(const Dokument& d)
    {
        // Only an empty text becomes null. A description of three blanks is stored as blanks, and
        // numbers such as a settlement year or template of 0 are stored as zeros, so those cases
        // test 0 and not null.
        auto tekst = [](const std::string& t) { return t.empty() ? Variant() : Variant(t); };
        // The branch and the date of issue are literals inside the statement, so the parameter
        // list has no value for these two columns. Keep that in mind when adding a column, since
        // parameters are matched by position.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, UMOWA_NFZ, "
             "TYP_RACH_NFZ, KAPITACJA, ODDZIAL_NFZ, OPIS, DATA_WYST, VATMIESIAC, VATROK, RAZEM, SZABLON_RACH_NFZ, "
             "VATORYGKLUCZ, VATKOREKTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '07', ?, '2026-04-02', ?, ?, ?, ?, ?, ?)",
             {Variant(d.klucz), Variant(d.rok), Variant(d.miesiac), Variant(d.rokRozl), Variant(d.miesiacRozl),
              Variant(kUmowa), tekst(d.typRach), Variant(d.kapitacja), tekst(d.opis), tekst(d.vatMiesiac),
              tekst(d.vatRok), Variant(d.razem), Variant(d.szablon), d.oryginal ? Variant(d.oryginal) : Variant(),
              Variant(std::string(d.oryginal ? "T" : "N"))});
    }
    // A line: product, distinguisher, mark, service (0 none), quantity,
    // price, weight, gross, co-payment, restated line number (0 none).
    void Linia(int dokument, int lp, int produkt, int wyroznik, const char* znak, int usluga, double ilosc,
               double cena, double waga, double brutto, double doplata, int lpOryg = 0)
    {
        // Stores the numbers as given: the gross is not worked out from quantity, price and
        // weight, and the document's RAZEM is not touched. A caller wanting a consistent bill has
        // to round the gross and set the total itself.
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, WYROZNIK_NFZ, KAPITACJA_NFZ, "
             "SWIADCZENIE, ILOSC, CENA, WAGA_NFZ, BRUTTO, DOPLATA_PACJ, LPORYGINALU) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(dokument), Variant(lp), Variant(produkt), Variant(wyroznik), Variant(std::string(znak)),
              usluga ? Variant(usluga) : Variant(), Variant(ilosc), Variant(cena), Variant(waga), Variant(brutto),
              Variant(doplata), lpOryg ? Variant(lpOryg) : Variant()});
    }
    // The bill of a stored document through the host's current document.
    std::string Ref(int klucz)
    {
        // A new host for each call, so no current document is carried over from an earlier one.
        // The XML document is the test's own and is shared by the calls.
        HostFakturyNFZ host(*system_, 2026, 4);
        host.DokumentyKsiegowe().QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {},
                                              {Variant(klucz)});
        const std::string plik = (katalog_ / "REF.xml").string();
        // The context holds only pointers to the two parameter lists, which are members and so
        // outlive the write.
        const KomunikacjaNFZContext kontekst{&parametry_, &zmienne_};
        // The same test on the stored row decides which writer runs: a null VATORYGKLUCZ means a
        // bill, a key means a correction. Zapisz stores null when oryginal is 0.
        if (host.DokumentyKsiegowe().FieldByName("VATORYGKLUCZ").IsNull())
            ZapiszFaktureDoXMLNFZ_2_2(*system_, host, xml_, plik, kontekst);
        else
            ZapiszFaktureDoXMLNFZKorekta_2_2(*system_, host, xml_, plik, kontekst);
        return BezCzasu(Plik(plik));
    }
    // The bill with service and capitation positions of the golden file.
    void RachunekWzorcowy()
    {
        Dokument d;
        d.razem = 1445.5;
        Zapisz(d);
        Linia(kRachunek, 1, 501, 1, "N", 0, 2, 10.5, 0, 21, 1);
        Linia(kRachunek, 2, 501, 1, "N", 0, 1, 12, 0, 12, 0);
        Linia(kRachunek, 3, 502, 0, "T", 21, 100, 10, 1.0125, 1012.5, 0);
        // The same product and service as the line before, with another quantity. The gross is 5 *
        // 10 * 1.0125 = 50.625, entered already rounded to 50.63.
        Linia(kRachunek, 4, 502, 0, "T", 21, 5, 10, 1.0125, 50.63, 0);
        Linia(kRachunek, 5, 502, 0, "T", 22, 50, 8, 1, 400, 0);
        // Another year's product is not of the bill's period.
        Linia(kRachunek, 6, 503, 1, "N", 0, 1, 99, 0, 99, 0);
    }
    // The correction of the golden file: a changed, an unchanged and two
    // one-sided entries of a capitation correction with a negative total.
    void KorektaWzorcowa()
    {
        // The original needs only its header row here. Its lines are not stored, as the correction
        // carries the old entries itself, in the lines that have an original line number.
        Dokument oryg;
        oryg.kapitacja = "T";
        Zapisz(oryg);
        Dokument d;
        d.klucz = kKorekta;
        d.kapitacja = "T";
        d.szablon = 8;
        d.oryginal = kRachunek;
        d.typRach = "1";
        // New entries less old ones: (1002.12 + 400 + 16) - (1012.5 + 400 + 18.12) = 1418.12 -
        // 1430.62 = -12.5.
        d.razem = -12.5;
        Zapisz(d);
        Linia(kKorekta, 1, 502, 0, "T", 21, 100, 10, 1.0125, 1012.5, 0, 3);
        Linia(kKorekta, 2, 502, 0, "T", 22, 50, 8, 1, 400, 0, 5);
        Linia(kKorekta, 3, 501, 1, "T", 21, 1, 18.12, 1, 18.12, 0, 7);
        Linia(kKorekta, 4, 502, 0, "T", 21, 99, 10, 1.0125, 1002.12, 0);
        Linia(kKorekta, 5, 502, 0, "T", 22, 50, 8, 1, 400, 0);
        Linia(kKorekta, 6, 502, 0, "T", 23, 2, 8, 1, 16, 0);
    }
    // Reads through the same function as Ref does, so both sides of a comparison are taken from
    // disk in the same way. The folder comes from a macro that the build has to define.
    std::string Wzorzec(const char* nazwa) { return Plik(std::string(QEL_TEST_DATA_DIR) + "/" + nazwa); }

    std::filesystem::path katalog_;
    TQelParamList zmienne_, parametry_;
    // Passed by reference to the writers, which leave the written tree in it. That lets a test
    // look at the tree after Ref has returned.
    TXMLDocument xml_;
};

} // namespace

TEST_F(RachunekREF, TheBillIsTheGoldenFile)
{
    RachunekWzorcowy();
    const std::string ref = Ref(kRachunek);
    EXPECT_EQ(ref, Wzorzec("ref_rachunek.xml"));
    // The first three bytes of the file are left off for the schema check only. The comparison
    // above includes them, so they must be in the golden file too.
    EXPECT_EQ(messageschemas::SchemaErrors("rach_ref_2_2_test.xsd", ref.substr(3)), "");
    // The tree stays on the document until the next write.
    EXPECT_EQ(xml_.DocumentElement()->NodeName(), "komunikat");
}

TEST_F(RachunekREF, TheCorrectionIsTheGoldenFile)
{
    // The original is stored as well as the correction, because the correction's header names the
    // number of the document it corrects.
    KorektaWzorcowa();
    const std::string ref = Ref(kKorekta);
    EXPECT_EQ(ref, Wzorzec("ref_korekta.xml"));
    EXPECT_EQ(messageschemas::SchemaErrors("rach_ref_2_2_test.xsd", ref.substr(3)), "");
}

// The schema is not a formality: a number with a comma, a month of one
// digit and a missing total are each refused.
TEST_F(RachunekREF, TheSchemaRefusesWhatTheRulesForbid)
{
    const std::string dobry = Wzorzec("ref_rachunek.xml").substr(3);
    // Each pair is a text of the golden file and what replaces it. The last one takes out the
    // whole attribute with the blank before it, so the rest stays well-formed and only the missing
    // total can be refused.
    for (auto [z, na] : std::vector<std::pair<std::string, std::string>>{
             {"kwota=\"1445.50\"", "kwota=\"1445,50\""},
             {"miesiac-rozlicz=\"03\"", "miesiac-rozlicz=\"3\""},
             {" kwota=\"1445.50\"", ""}}) {
        SCOPED_TRACE(na);
        std::string zly = dobry;
        // If the golden file no longer holds the searched text, find gives npos and replace throws
        // out_of_range. The test then fails instead of checking an unchanged bill.
        zly.replace(zly.find(z), z.size(), na);
        EXPECT_NE(messageschemas::SchemaErrors("rach_ref_2_2_test.xsd", zly), "");
    }
}

TEST_F(RachunekREF, NumbersKeepThePointUnderADecimalCommaLocale)
{
    // The rows are stored before the locale changes, so only the reading and writing of the bill
    // run under the decimal comma.
    RachunekWzorcowy();
    const char* przed = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because the pointer from setlocale may be overwritten by the next call to
    // it.
    const std::string poprzedni = przed ? przed : "C";
    // The locale must be installed on the machine. Without it the test fails here, with the old
    // locale still in force.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "pl_PL.utf8"), nullptr);
    std::string ref;
    try {
        ref = Ref(kRachunek);
    } catch (...) {
        // setlocale acts on the whole process, so the old locale is put back on the error path
        // too. Otherwise the tests that run later would write their numbers with a comma.
        std::setlocale(LC_NUMERIC, poprzedni.c_str());
        throw;
    }
    std::setlocale(LC_NUMERIC, poprzedni.c_str());
    // Only the application's version in the header follows the workstation's separator.
    std::string oczekiwany = Wzorzec("ref_rachunek.xml");
    // With this one text replaced the rest must match byte for byte, so an amount such as 1445,50
    // anywhere in the bill would fail the comparison.
    oczekiwany = ReplaceAllText(oczekiwany, "; wersja 1.00", "; wersja 1,00");
    EXPECT_EQ(ref, oczekiwany);
}

TEST_F(RachunekREF, AFailedWriteLeavesNoFileAndKeepsAnOldOne)
{
    RachunekWzorcowy();
    // The writer is called directly and not through Ref, since Ref would go on to read a file that
    // is not meant to exist. The same host, with its document loaded once, serves the three
    // failures.
    HostFakturyNFZ host(*system_, 2026, 4);
    host.DokumentyKsiegowe().QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {}, {Variant(kRachunek)});
    const KomunikacjaNFZContext kontekst{&parametry_, &zmienne_};
    // A folder that does not exist: nothing is written anywhere.
    const std::string brak = (katalog_ / "brak" / "REF.xml").string();
    EXPECT_THROW(ZapiszFaktureDoXMLNFZ_2_2(*system_, host, xml_, brak, kontekst), Error);
    EXPECT_FALSE(std::filesystem::exists(katalog_ / "brak"));
    // The last step failing (a folder in the way of the chosen name): the
    // error reaches the caller and the text written beside it goes too.
    const std::filesystem::path zajety = katalog_ / "zajety";
    // The inner folder keeps zajety from being empty, so a plain file can't take its place by a
    // simple remove or rename. Its survival is checked after the error.
    std::filesystem::create_directories(zajety / "w");
    EXPECT_THROW(ZapiszFaktureDoXMLNFZ_2_2(*system_, host, xml_, zajety.string(), kontekst), Error);
    EXPECT_TRUE(std::filesystem::is_directory(zajety / "w"));
    std::filesystem::remove_all(zajety);
    // A database error before the file: the old file stays as it was, no other file is left.
    const std::string plik = (katalog_ / "REF.xml").string();
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the writer starts.
    std::ofstream(plik) << "stary";
    Exec("DELETE FROM SPECYFIKACJAFAKTURY");
    // With the column renamed, a query that names SYMBOL fails when it is prepared, whether or not
    // there are rows to read.
    Exec("ALTER TABLE SWIADCZENIA ALTER COLUMN SYMBOL TO SYMBOL_X");
    EXPECT_THROW(ZapiszFaktureDoXMLNFZ_2_2(*system_, host, xml_, plik, kontekst), Error);
    EXPECT_EQ(Plik(plik), "stary");
    // Listing the whole folder also catches a partly written file under a name the test doesn't
    // know. The folder zajety was removed above so that only REF.xml can remain.
    std::vector<std::string> pliki;
    for (const auto& e : std::filesystem::directory_iterator(katalog_)) pliki.push_back(e.path().filename().string());
    EXPECT_EQ(pliki, std::vector<std::string>{"REF.xml"});
}

// The rules of the header and of the positions, each on a document of its
// own: the version, the bill type, the period, the VAT period, the
// description, the template, the positions' walk and the rounding.
TEST_F(RachunekREF, TheRulesOfTheBillInOneTable)
{
    // The header of an unchanged Dokument, so a case states only what differs from it. The order
    // of the attributes counts, as texts are compared. The year in numer-dok stays 2026 in the
    // cases with another settlement year, and kwota stays 0.00 even in the cases with lines.
    const std::string kH =
        "numer-dok=\"FNFZ/100/2026\" typ-dok=\"P\" typ-rach=\"11\" umowa-oddzial=\"07\" "
        "nr-umowy=\"07-26-00040/AOS\" opis=\"Marzec\" rok-rozlicz=\"2026\" miesiac-rozlicz=\"03\" "
        "data-wystawienia=\"2026-04-02\" miesiac-sprzedazy=\"04\" rok-sprzedazy=\"2026\" kwota=\"0.00\"";
    // Replaces the first place where each text is found, pair after pair. A pair whose text is not
    // in the header throws out_of_range, so a mistyped case can't pass as an unchanged header.
    auto H = [&](std::vector<std::pair<std::string, std::string>> zmiany) {
        std::string h = kH;
        for (auto& [z, na] : zmiany) h.replace(h.find(z), z.size(), na);
        return h;
    };
    const std::string kSz = "<na-podst-szablonu id-szablonu=\"7\"/>";
    auto Sw = [](const char* kod, const char* akt) {
        return std::string("<swiadczenie kod-swiadcz=\"") + kod + "\"><swiadcz-wart-akt " + akt + "/></swiadczenie>";
    };
    auto Poz = [](const char* kod, const char* wyr, const std::string& wnetrze) {
        return std::string("<pozycja><rozlicz-ilosc-poz-umowy zakres-swiadcz=\"") + kod + "\" wyroznik=\"" + wyr + "\">" +
               wnetrze + "</rozlicz-ilosc-poz-umowy></pozycja>";
    };
    // The function dokument alters the default document before it is stored, and linie adds lines
    // after that. The expected text is the three-character version, a blank, and the part of the
    // bill from the header up to the closing tag of the message.
    struct Case {
        const char* rule;
        std::function<void(Dokument&)> dokument;
        std::function<void()> linie;
        std::string expected;
    } cases[] = {
        {"settlement year 2012 gives version 2.2", [](Dokument& d) { d.rokRozl = 2012; }, [] {},
         "2.2 <naglowek-dok " + H({{"typ-rach=\"11\"", "typ-rach=\"1\""}, {"rok-rozlicz=\"2026\"", "rok-rozlicz=\"2012\""}}) +
             ">" + kSz + "</naglowek-dok>"},
        {"no settlement year gives version 2.2 and the accounting period",
         [](Dokument& d) { d.rokRozl = 0; d.miesiacRozl = 0; }, [] {},
         "2.2 <naglowek-dok " + H({{"typ-rach=\"11\"", "typ-rach=\"1\""}, {"miesiac-rozlicz=\"03\"", "miesiac-rozlicz=\"04\""}}) +
             ">" + kSz + "</naglowek-dok>"},
        {"settlement year 2013 gives version 2.3, August 2013 bill type 1",
         [](Dokument& d) { d.rokRozl = 2013; d.miesiacRozl = 8; }, [] {},
         "2.3 <naglowek-dok " + H({{"typ-rach=\"11\"", "typ-rach=\"1\""}, {"rok-rozlicz=\"2026\"", "rok-rozlicz=\"2013\""},
                                   {"miesiac-rozlicz=\"03\"", "miesiac-rozlicz=\"08\""}}) +
             ">" + kSz + "</naglowek-dok>"},
        {"September 2013 gives bill type 11", [](Dokument& d) { d.rokRozl = 2013; d.miesiacRozl = 9; }, [] {},
         "2.3 <naglowek-dok " + H({{"rok-rozlicz=\"2026\"", "rok-rozlicz=\"2013\""}, {"miesiac-rozlicz=\"03\"", "miesiac-rozlicz=\"09\""}}) +
             ">" + kSz + "</naglowek-dok>"},
        {"January 2014 gives bill type 11", [](Dokument& d) { d.rokRozl = 2014; d.miesiacRozl = 1; }, [] {},
         "2.3 <naglowek-dok " + H({{"rok-rozlicz=\"2026\"", "rok-rozlicz=\"2014\""}, {"miesiac-rozlicz=\"03\"", "miesiac-rozlicz=\"01\""}}) +
             ">" + kSz + "</naglowek-dok>"},
        {"a bill type of the document is written as it is", [](Dokument& d) { d.typRach = "3"; }, [] {},
         "2.3 <naglowek-dok " + H({{"typ-rach=\"11\"", "typ-rach=\"3\""}}) + ">" + kSz + "</naglowek-dok>"},
        {"a settlement year with month 0 takes the accounting period, also for the lines",
         [](Dokument& d) { d.miesiacRozl = 0; },
         [this] {
             // The expected position shows that month 0 does not lose the line: it is billed with
             // the accounting period, for which the plan has a row of product 501.
             Linia(kRachunek, 1, 501, 1, "N", 0, 1, 5, 0, 5, 0);
         },
         "2.3 <naglowek-dok " + H({{"miesiac-rozlicz=\"03\"", "miesiac-rozlicz=\"04\""}}) + ">" + kSz + "</naglowek-dok>" +
             Poz("5.01.00.0000089", "1",
                 "<rozlicz-ilosc-wart-akt cena-stawka=\"5.00\" lb-jedn-rozlicz=\"1.0000\" oplata-plat=\"5.00\" doplata-pacj=\"0.00\"/>")},
        {"VAT month 7 gives 07", [](Dokument& d) { d.vatMiesiac = "7"; }, [] {},
         "2.3 <naglowek-dok " + H({{"miesiac-sprzedazy=\"04\"", "miesiac-sprzedazy=\"07\""}}) + ">" + kSz + "</naglowek-dok>"},
        {"no VAT month gives 00, no VAT year an empty year",
         [](Dokument& d) { d.vatMiesiac = ""; d.vatRok = ""; }, [] {},
         "2.3 <naglowek-dok " + H({{"miesiac-sprzedazy=\"04\"", "miesiac-sprzedazy=\"00\""}, {"rok-sprzedazy=\"2026\"", "rok-sprzedazy=\"\""}}) +
             ">" + kSz + "</naglowek-dok>"},
        {"a description of blanks is left out", [](Dokument& d) { d.opis = "   "; }, [] {},
         "2.3 <naglowek-dok " + H({{" opis=\"Marzec\"", ""}}) + ">" + kSz + "</naglowek-dok>"},
        {"template 0 gives no template element", [](Dokument& d) { d.szablon = 0; }, [] {},
         "2.3 <naglowek-dok " + H({}) + "/>"},
        {"capitation with settlement year 2013 gives no template element",
         [](Dokument& d) { d.kapitacja = "T"; d.rokRozl = 2013; d.miesiacRozl = 12; }, [] {},
         "2.3 <naglowek-dok " + H({{"rok-rozlicz=\"2026\"", "rok-rozlicz=\"2013\""}, {"miesiac-rozlicz=\"03\"", "miesiac-rozlicz=\"12\""}}) + "/>"},
        {"positions sharing their last and first capitation service each get it",
         [](Dokument&) {},
         [this] {
             Linia(kRachunek, 1, 502, 0, "T", 21, 10, 2, 1, 20, 0);
             Linia(kRachunek, 2, 502, 0, "T", 22, 20, 2, 1, 40, 0);
             // Service 22 ends the position of product 502 and begins the one of 501. A walk that
             // watched only for a change of service would put these 30 persons, 30 * 2 = 60, under
             // the wrong product. The mark "P" is written in the capitation form, like "T".
             Linia(kRachunek, 3, 501, 1, "P", 22, 30, 2, 1, 60, 0);
         },
         "2.3 <naglowek-dok " + H({}) + ">" + kSz + "</naglowek-dok>" +
             Poz("01.0010.094.01", "0",
                 Sw("S-21", "wsp-koryg=\"1.0000\" cena-stawka-baz=\"2.00\" stawka-kapitacyjna=\"2.00\" lb-osob=\"10\" oplata-plat=\"20.00\"") +
                     Sw("S-22", "wsp-koryg=\"1.0000\" cena-stawka-baz=\"2.00\" stawka-kapitacyjna=\"2.00\" lb-osob=\"20\" oplata-plat=\"40.00\"")) +
             Poz("5.01.00.0000089", "1",
                 Sw("S-22", "wsp-koryg=\"1.0000\" cena-stawka-baz=\"2.00\" stawka-kapitacyjna=\"2.00\" lb-osob=\"30\" oplata-plat=\"60.00\""))},
        {"alternating distinguishers start a position at every change",
         [](Dokument&) {},
         [this] {
             Linia(kRachunek, 1, 501, 1, "N", 0, 1, 1, 0, 1, 0);
             // The distinguishers run 1, 2, 1 and give three positions, not two. Lines are grouped
             // only with their neighbours in line order, so the third is not joined to the first.
             Linia(kRachunek, 2, 501, 2, "N", 0, 2, 1, 0, 2, 0);
             Linia(kRachunek, 3, 501, 1, "N", 0, 3, 1, 0, 3, 0);
         },
         "2.3 <naglowek-dok " + H({}) + ">" + kSz + "</naglowek-dok>" +
             Poz("5.01.00.0000089", "1", "<rozlicz-ilosc-wart-akt cena-stawka=\"1.00\" lb-jedn-rozlicz=\"1.0000\" oplata-plat=\"1.00\" doplata-pacj=\"0.00\"/>") +
             Poz("5.01.00.0000089", "2", "<rozlicz-ilosc-wart-akt cena-stawka=\"1.00\" lb-jedn-rozlicz=\"2.0000\" oplata-plat=\"2.00\" doplata-pacj=\"0.00\"/>") +
             Poz("5.01.00.0000089", "1", "<rozlicz-ilosc-wart-akt cena-stawka=\"1.00\" lb-jedn-rozlicz=\"3.0000\" oplata-plat=\"3.00\" doplata-pacj=\"0.00\"/>")},
        {"capitation rates 0.125 and -0.125 give 0.13 and -0.13",
         [](Dokument&) {},
         [this] {
             // The rate is price times weight, 1 * 0.125. That number is exact in binary, so it is
             // a true tie: rounding halves to even would give 0.12, and 0.13 here with -0.13 below
             // shows halves going away from zero.
             Linia(kRachunek, 1, 502, 0, "T", 21, 1, 1, 0.125, 0.13, 0);
             Linia(kRachunek, 2, 502, 0, "T", 22, 1, -1, 0.125, -0.13, 0);
         },
         "2.3 <naglowek-dok " + H({}) + ">" + kSz + "</naglowek-dok>" +
             Poz("01.0010.094.01", "0",
                 Sw("S-21", "wsp-koryg=\"0.1250\" cena-stawka-baz=\"1.00\" stawka-kapitacyjna=\"0.13\" lb-osob=\"1\" oplata-plat=\"0.13\"") +
                     Sw("S-22", "wsp-koryg=\"0.1250\" cena-stawka-baz=\"-1.00\" stawka-kapitacyjna=\"-0.13\" lb-osob=\"1\" oplata-plat=\"-0.13\""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The cases share one database and one document key, so the rows of the case before have
        // to go first. Otherwise its lines would join this bill.
        Exec("DELETE FROM SPECYFIKACJAFAKTURY");
        Exec("DELETE FROM DOKUMENTYKSIEGOWE");
        Dokument d;
        c.dokument(d);
        Zapisz(d);
        c.linie();
        const std::string ref = Ref(kRachunek);
        // The added 8 is the length of the searched text with its quotation mark, so the position
        // is that of the first digit of the version.
        const auto wersja = ref.find("wersja=\"") + 8;
        const auto naglowek = ref.find("<naglowek-dok");
        const auto koniec = ref.find("</komunikat>");
        ASSERT_NE(naglowek, std::string::npos) << ref;
        EXPECT_EQ(ref.substr(wersja, 3) + " " + ref.substr(naglowek, koniec - naglowek), c.expected);
        // Bills of version 2.2 and 2.3 are both checked against this one schema, so a case's
        // expected text can't settle on something the schema refuses.
        EXPECT_EQ(messageschemas::SchemaErrors("rach_ref_2_2_test.xsd", ref.substr(3)), "");
    }
}

TEST_F(RachunekREF, ACorrectionWhoseEveryEntryKeepsItsGrossHasNoPosition)
{
    Dokument oryg;
    Zapisz(oryg);
    Dokument d;
    d.klucz = kKorekta;
    d.oryginal = kRachunek;
    d.kapitacja = "N";
    Zapisz(d);
    // The old entry is 2 * 10 = 20 and the new one 4 * 5 = 20. Quantity and price both change, yet
    // no position is expected, so entries are compared by their gross alone.
    Linia(kKorekta, 1, 501, 1, "N", 0, 2, 10, 0, 20, 0, 1);
    Linia(kKorekta, 2, 501, 1, "N", 0, 4, 5, 0, 20, 0);
    const std::string ref = Ref(kKorekta);
    const auto naglowek = ref.find("<naglowek-dok");
    // The compared text runs to the end of the message, so a position after the header would show
    // up as a difference. The period is given as month 04 although the settlement month stored is
    // 3, unlike in an ordinary bill.
    EXPECT_EQ(ref.substr(naglowek, ref.find("</komunikat>") - naglowek),
              "<naglowek-dok numer-dok=\"FNFZ/101/2026/K\" typ-dok=\"K\" typ-rach=\"11\" "
              "numer-dok-koryg=\"FNFZ/100/2026\" umowa-oddzial=\"07\" nr-umowy=\"07-26-00040/AOS\" opis=\"Marzec\" "
              "rok-rozlicz=\"2026\" miesiac-rozlicz=\"04\" data-wystawienia=\"2026-04-02\" miesiac-sprzedazy=\"04\" "
              "rok-sprzedazy=\"2026\" kwota=\"0.00\"><na-podst-szablonu id-szablonu=\"7\" id-szablonu-kor=\"7\"/>"
              "</naglowek-dok>");
}
