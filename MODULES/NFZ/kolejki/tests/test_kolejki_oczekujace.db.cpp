// The waiting-list data module on the embedded database: the checks before
// a list is posted and their relaxation while reading, the code texts and
// the waiting days, the stored monthly table; a hand-made report read into
// the lists, persons and free dates, and its confirmations of both versions.
#include "dKolejkiOczekujacych.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "support/RegisterDatabaseTest.h"
#include "support/XmlSchemaCheck.h"
#include "WierszeZbioru.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace qel;
using namespace qel::test;

namespace {

// Reads a sample file whole, in binary mode, so its bytes reach the reader unchanged. A file that
// cannot be opened raises nothing here and comes back as an empty string, so a missing sample
// shows up only in the checks that use its text.
std::string Plik(const std::string& nazwa)
{
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/" + nazwa, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Turns a throw into a value the tests can compare: the text of the exception, or an empty string
// when the step ran through. Only exceptions derived from std::exception are caught, and one with
// an empty message would look like success.
std::string Blad(const std::function<void()>& krok)
{
    try {
        krok();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Every test gets its own data module over the register database, with two units already stored.
// The reading flag and the rows of the datasets therefore never carry over from one test to the
// next, and a test that needs the relaxed checks sets the flag itself.
class KolejkiOczekujace : public RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The keys 5 and 6 are what the tests expect in ZAKLAD once a list has been matched to its
        // unit. All three codes of a unit count in that match. The second unit has a three-digit
        // NFZ number on purpose: the confirmation test matches it against a number written with a
        // leading zero.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES (5, 'Poradnia chirurgiczna', "
             "'1230', '001', '1234')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES (6, 'Poradnia okulistyczna', "
             "'1240', '003', '123')");
        dm_ = std::make_unique<TdmKolejkiOczekujacych>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // A statistics row with the unit codes given.
    void Lista(const char* nr, const char* symbol, const char* kod)
    {
        TQelClientDataSet& k = dm_->Kolejki;
        // Called before each append, also when the dataset is already open, and it must then keep
        // the rows posted earlier: the first test adds three lists this way and reads all three
        // back.
        TdmKolejkiOczekujacych::OtworzDoDopisania(k);
        k.Append();
        // An empty argument leaves the field unassigned instead of storing an empty text. The row
        // is left in insert state, so the caller has to end it with Post or Cancel.
        if (*nr)
            k.FieldByName("NRJEDNOSTKI").SetAsString(nr);
        if (*symbol)
            k.FieldByName("SYMBOL").SetAsString(symbol);
        if (*kod)
            k.FieldByName("KOD_ODDZ_NFZ").SetAsString(kod);
    }

    std::unique_ptr<TdmKolejkiOczekujacych> dm_;
};

TEST_F(KolejkiOczekujace, AListIsCheckedForTheSeventhThenTheEighthCodeThenTheNfzNumberThenTheUnit)
{
    // Each case fills one code more than the case before it, so the message received shows which
    // check comes first. With all codes missing, only the one for part VII is reported.
    struct Przypadek {
        const char *nr, *symbol, *kod, *blad;
    };
    const std::vector<Przypadek> przypadki = {
        {"", "", "", "Brak części VII kodu resortowego jednostki"},
        {"001", "", "", "Brak części VIII kodu resortowego jednostki"},
        {"001", "1230", "", "Brak numeru NFZ dla jednostki"},
        {"001", "1230", "9999", "Brak jednostki o podanym kodzie resortowych (cz. VII i VIII) i nr NFZ"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        Lista(p.nr, p.symbol, p.kod);
        EXPECT_EQ(Blad([&] { dm_->Kolejki.Post(); }), p.blad);
        // The refused row stays in insert for the caller.
        EXPECT_EQ(dm_->Kolejki.State(), TDataSetState::dsInsert);
        // Throws the refused row away before the next case. The check after the loop expects a
        // single row, so none of the four refused ones may remain.
        dm_->Kolejki.Cancel();
    }
    // A unit found: its key and name, the counts 0 and the stable category.
    Lista("001", "1230", "1234");
    // Posting looks the unit up by its three codes: 001, 1230 and 1234 lead to key 5 and its name.
    // Nothing else was entered, so category 1 and the zero counts are defaults filled in on the
    // way.
    dm_->Kolejki.Post();
    EXPECT_EQ(Wiersze(dm_->Kolejki, {"ZAKLAD", "NAZWA", "KATEGORIA", "OBSLUZENI", "ILOSC_OSOB_CALK",
                                     "CZAS_OCZEK_RZECZ", "IL_OS_WYKONANO_MC", "IL_OS_SKRESLONO_MC", "OpisKategorii"}),
              std::vector<std::string>{"5|Poradnia chirurgiczna|1|0|0|0|0|0|Przypadek stabilny"});

    // While reading nothing is refused; an unknown unit keeps no key.
    dm_->FWCzasieOdczytu = true;
    Lista("", "", "");
    dm_->Kolejki.Post();
    Lista("001", "1230", "9999");
    // A category that was entered is kept; the default applies only to a row without one, as the
    // empty row before this shows with its stable-case text.
    dm_->Kolejki.FieldByName("KATEGORIA").SetAsString("2");
    dm_->Kolejki.Post();
    EXPECT_EQ(Wiersze(dm_->Kolejki, {"ZAKLAD", "NRJEDNOSTKI", "KOD_ODDZ_NFZ", "OpisKategorii"}),
              (std::vector<std::string>{"5|001|1234|Przypadek stabilny", "|||Przypadek stabilny",
                                        "|001|9999|Przypadek pilny"}));
}

TEST_F(KolejkiOczekujace, ThePersonsCodesShowTheirTextsAndTheWaitingDays)
{
    // Code 4 has no text of its own, and the removal date decides what is shown: with a date the
    // placeholder with question marks, with date 0 nothing. Code 10 gives its text even with date
    // 0.
    EXPECT_EQ(OpisSkresleniaZListy("4", EncodeDate(2022, 6, 1)), "Przyczyna skreślenia ???");
    EXPECT_EQ(OpisSkresleniaZListy("4", 0), "");
    EXPECT_EQ(OpisSkresleniaZListy("10", 0), "Brak dostarczonego skierowania");
    // The document type is described only together with a document number: type 2 with an empty
    // number gives an empty text, type 3 with X1 gives its name.
    EXPECT_EQ(OpisTypuDowodu("2", ""), "");
    EXPECT_EQ(OpisTypuDowodu("3", "X1"), "Nr ident do koordynacji");
    // The blank at the end belongs to the expected text; trimming it would break this comparison.
    EXPECT_EQ(OpisKategoriiPrzyjecia("2"), "oczekujący ");
    EXPECT_EQ(OpisKategoriiPrzyjecia("7"), "Przypadek ???");
    EXPECT_EQ(OpisDokladnosciPlanu("D"), "Dokładność ???");

    // On the dataset: entered at 23:00 on the 1st, removed at 01:00 on the 3rd.
    TQelClientDataSet& o = dm_->KolejkiWykazOsob;
    o.CreateDataSet();
    o.Append();
    // The two times lie only 26 hours apart, yet the expected wait is 2 days. The days are counted
    // between calendar dates, 1 June to 3 June; whole elapsed days would give 1.
    o.FieldByName("DATAWPISU").SetAsDateTime(EncodeDate(2022, 6, 1) + EncodeTime(23, 0, 0, 0));
    o.FieldByName("DATASKRESLENIA").SetAsDateTime(EncodeDate(2022, 6, 3) + EncodeTime(1, 0, 0, 0));
    o.FieldByName("KODSKRESLENIA").SetAsString("4");
    // The type is set without a document number, so its description has to stay empty in the
    // result.
    o.FieldByName("TYPDOWODU").SetAsString("2");
    o.FieldByName("DOKLADNOSCPLANU").SetAsString("2");
    o.Post();
    // The second row has no removal date, so both the waiting days and the removal text stay empty
    // although code 4 is set. Its unset plan accuracy still gives the placeholder text, not an
    // empty one.
    o.Append();
    o.FieldByName("DATAWPISU").SetAsDateTime(EncodeDate(2022, 6, 1));
    o.FieldByName("KODSKRESLENIA").SetAsString("4");
    o.FieldByName("OPIEKUNTYPDOWODU").SetAsString("1");
    o.FieldByName("OPIEKUNDOWOD").SetAsString("ABC1");
    o.Post();
    EXPECT_EQ(Wiersze(o, {"DniOczekiwania", "OpisSkreslenia", "OpisTypDowodu", "OpiekunOpisTypDowodu",
                          "OpisDokladnosci"}),
              (std::vector<std::string>{"2|Przyczyna skreślenia ???|||Tydzień", "|||Dowód|Dokładność ???"}));
}

TEST_F(KolejkiOczekujace, ClosingDatasetsNeverOpenedLeavesThemClosedAndTheMonthlyTableReadsAMonth)
{
    // Closing must also work on datasets that have never been opened, and must not open them as a
    // side effect.
    dm_->KolejkiZamknij();
    for (TQelClientDataSet* ds : {&dm_->Kolejki, &dm_->KolejkiWykazOsob, &dm_->KolejkiWolneTerminy,
                                  &dm_->HarmonogramPrzyjec})
        EXPECT_FALSE(ds->Active()) << ds->Name;
    // A closed list opened for the first append.
    dm_->FWCzasieOdczytu = true;
    TdmKolejkiOczekujacych::OtworzDoDopisania(dm_->HarmonogramPrzyjec);
    dm_->HarmonogramPrzyjec.Append();
    // Only the category is entered; the three counts expected below as 0 come from the defaults
    // set for a new row.
    dm_->HarmonogramPrzyjec.FieldByName("KATEGORIA_SB").SetAsString("5");
    dm_->HarmonogramPrzyjec.Post();
    EXPECT_EQ(Wiersze(dm_->HarmonogramPrzyjec, {"LB_WPISANYCH", "LB_SKRESLONYCH", "LB_SKRESLONYCH_WYK", "OpisKategorii"}),
              std::vector<std::string>{"0|0|0|przyjęty w stanie nagłym"});
    // On an open dataset the same call removes the rows but leaves it active, so callers must not
    // take Active as a sign that there is data.
    dm_->KolejkiZamknij();
    EXPECT_TRUE(dm_->HarmonogramPrzyjec.Active());
    EXPECT_TRUE(dm_->HarmonogramPrzyjec.IsEmpty());

    Exec("INSERT INTO KOLEJKINFZMIESIECZNIE (ROK, MIESIAC, ZAKLAD, KATEGORIA, OBSLUZENI, DNI_OCZEKIWANIA) "
         "VALUES (2022, 6, 5, '1', 4, 60)");
    Exec("INSERT INTO KOLEJKINFZMIESIECZNIE (ROK, MIESIAC, ZAKLAD, KATEGORIA, OBSLUZENI, DNI_OCZEKIWANIA) "
         "VALUES (2022, 7, 5, '1', 1, 10)");
    // Year, month, unit and category together may occur only once: a second row for 2022, 6, 5 and
    // '1' has to be refused by the database, while the same unit and category in month 7 was
    // accepted above.
    EXPECT_NE(Blad([&] {
                  Exec("INSERT INTO KOLEJKINFZMIESIECZNIE (ROK, MIESIAC, ZAKLAD, KATEGORIA) VALUES (2022, 6, 5, '1')");
              }),
              "");
    // Two months are stored, so getting just the June row proves that the table is filtered by
    // year and month.
    dm_->KolejkiMiesieczneOtworz(2022, 6);
    EXPECT_EQ(Wiersze(dm_->KolejkiNFZMiesiecznie, {"ROK", "MIESIAC", "ZAKLAD", "KATEGORIA", "OBSLUZENI",
                                                   "DNI_OCZEKIWANIA"}),
              std::vector<std::string>{"2022|6|5|1|4|60"});
    // Firebird keeps one row in this system table for each column of an index, so 3 means the
    // index spans three columns.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = "
                    "'KOLEJKINFZMIESIECZNIE_MIESIAC'")
                  .AsInteger(),
              3);
}

TEST_F(KolejkiOczekujace, AStoredReportFillsTheListsThePersonsAndTheFreeDates)
{
    const std::string raport = Plik("lox_6_1_7_raport.xml");
    // The sample is checked against the schema first, so that a wrong row further down points to
    // the reader and not to a malformed report.
    EXPECT_EQ(JoinedProblems(XmlSchemaCheck::OfFile(std::string(QEL_SOURCE_DIR) +
                                                    "/MODULES/NFZ/tests/data/lox_6_1_7_test.xsd")
                                 .Problems(raport)),
              "");
    dm_->FWCzasieOdczytu = true;
    // Takes the text of the report, not a path, and fills three datasets in one pass. The waiting
    // days expected for the persons are derived: 10 May to 20 June gives 41, 3 June to 25 June
    // gives 22, and without a removal date the field stays empty. The person listed under unit 002
    // and number 555, which match no stored unit, is kept all the same.
    dm_->KolejkiOtworzZXML(raport);
    EXPECT_EQ(dm_->Problemy, std::vector<std::string>{});
    // One row stands for one unit, procedure and category, so the first two rows differ only in
    // category and figures. Each starts as unconfirmed until a confirmation is read.
    EXPECT_EQ(Wiersze(dm_->Kolejki, {"ZAKLAD", "NAZWA", "SYMBOL", "NRJEDNOSTKI", "KOD_ODDZ_NFZ", "DATA_OCENY",
                                     "WERSJA", "KODPROCEDURY", "KATEGORIA", "ILOSC_OSOB_CALK", "CZAS_OCZEK_RZECZ",
                                     "IL_OS_SKRESLONO_MC", "IL_OS_WYKONANO_MC", "OBSLUZENI", "OPISPOTWIERDZENIA"}),
              (std::vector<std::string>{
                  "5|Poradnia chirurgiczna|1230|001|1234|2022-06-30 00:00|2|5.01.00.0000089|1|12|30|4|3|2|"
                  "Lista niepotwierdzona",
                  "5|Poradnia chirurgiczna|1230|001|1234|2022-06-30 00:00|2|5.01.00.0000089|2|3|7|1|1|1|"
                  "Lista niepotwierdzona",
                  "6|Poradnia okulistyczna|1240|003|123|2022-06-30 00:00|1||1|5|14|0|0|0|Lista niepotwierdzona",
              }));
    // The persons in the order of their index; the carer and the passport
    // holder have no PESEL.
    EXPECT_EQ(Wiersze(dm_->KolejkiWykazOsob,
                      {"NRJEDNOSTKI", "KOD_ODDZ_NFZ", "KODPROCEDURY", "WERSJA", "PESEL", "TYPDOWODU", "DOWOD",
                       "OPIEKUNPESEL", "IMIE", "DRUGIEIMIE", "NAZWISKO", "KODPOCZTOWY", "MIEJSCOWOSC", "TELEFON",
                       "KATEGORIA", "NUMERLISTY", "ROZPOZNANIE", "DATAWPISU", "OPERATOR", "DATAPLAN",
                       "DOKLADNOSCPLANU", "DATASKRESLENIA", "KODSKRESLENIA", "OpisSkreslenia", "DniOczekiwania",
                       "ZAKLAD"}),
              (std::vector<std::string>{
                  "001|1234|5.01.00.0000089|2||||75020254321|Zofia||Wiśniewska||||1|8|J45|2022-06-02 09:00|"
                  "Jan Kowal|2022-10-03 00:00|2|||||",
                  "001|1234|5.01.00.0000089|2|80010112340||||Anna|Maria|Nowak|90-001|Łódź|601 100 200|1|7|I10|"
                  "2022-05-10 14:30|Jan Kowal|2022-09-12 00:00|1|2022-06-20 00:00|1|Wykonanie świadczenia przez "
                  "danego świadczeniodawcę|41|",
                  "001|1234|5.01.00.0000089|2||2|ZZ1234567||John||Smith||||2|||2022-06-01 00:00||||||||",
                  "002|555||1||1|ABC123456||Piotr||Zieliński||||1|||2022-06-03 00:00||||2022-06-25 00:00|4|"
                  "Przyczyna skreślenia ???|22|",
              }));
    // The free dates carry the unit's name and codes but no key in ZAKLAD, and their assessment
    // date is 1 July, not the 30 June of the statistics.
    EXPECT_EQ(Wiersze(dm_->KolejkiWolneTerminy, {"ZAKLAD", "NAZWA", "SYMBOL", "NRJEDNOSTKI", "KOD_ODDZ_NFZ",
                                                 "DATA_OCENY", "WERSJA", "KODPROCEDURY", "KATEGORIA", "TERMIN",
                                                 "OPISPOTWIERDZENIA"}),
              (std::vector<std::string>{
                  "|Poradnia chirurgiczna|1230|001|1234|2022-07-01 00:00|2|5.01.00.0000089|1|2022-09-12 00:00|"
                  "Lista niepotwierdzona",
                  "|Poradnia chirurgiczna|1230|001|1234|2022-07-01 00:00|2|5.01.00.0000089|2|2022-07-20 00:00|"
                  "Lista niepotwierdzona",
              }));
}

TEST_F(KolejkiOczekujace, ANumberThatIsNoneGivesTheRowsProblemAndTheNextRowIsRead)
{
    std::string raport = Plik("lox_6_1_7_raport.xml");
    const std::string stary = "lb-oczekuj=\"12\"";
    // The replaced text must occur in the sample exactly as written. If it does not, find returns
    // npos and replace throws std::out_of_range, which ends the test before the report is read.
    raport.replace(raport.find(stary), stary.size(), "lb-oczekuj=\"12a\"");
    const std::string nr = "nr-na-liscie=\"8\"";
    // This value consists of digits only but is too large for a 32-bit integer, so it covers the
    // range check, while 12a covers the syntax check.
    raport.replace(raport.find(nr), nr.size(), "nr-na-liscie=\"99999999999\"");
    dm_->FWCzasieOdczytu = true;
    dm_->KolejkiOtworzZXML(raport);
    EXPECT_EQ(dm_->Problemy,
              (std::vector<std::string>{"Lista 001 / 0001234 / 5.01.00.0000089: Niepoprawna wartość lb-oczekuj = \"12a\"",
                                        "Lista 001 / 0001234 / 5.01.00.0000089: Niepoprawna wartość nr-na-liscie = "
                                        "\"99999999999\""}));
    // Only the statistics row with the bad count is missing; the other category of the same unit
    // and the second unit are still read. Likewise one person of four is dropped, the one whose
    // list number was spoilt, and the bad list does not take its other persons with it.
    EXPECT_EQ(Wiersze(dm_->Kolejki, {"KOD_ODDZ_NFZ", "KATEGORIA"}), (std::vector<std::string>{"1234|2", "123|1"}));
    EXPECT_EQ(dm_->KolejkiWykazOsob.RecordCount(), 3);
}

TEST_F(KolejkiOczekujace, AReportThatDoesNotLoadLeavesTheListsEmpty)
{
    dm_->FWCzasieOdczytu = true;
    // A good report is loaded first, so the empty datasets after the failed load show that old
    // rows were removed and not just that none were added.
    dm_->KolejkiOtworzZXML(Plik("lox_6_1_7_raport.xml"));
    // The first text breaks off inside a tag and is not well-formed. The second is well-formed but
    // brings a document type with an entity, and has to be refused as well.
    for (const std::string& tekst : {std::string("<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\"><spraw"),
                                    std::string("<!DOCTYPE k [<!ENTITY e \"x\">]><komunikat/>")}) {
        EXPECT_NE(Blad([&] { dm_->KolejkiOtworzZXML(tekst); }), "");
        EXPECT_TRUE(dm_->Kolejki.IsEmpty());
        EXPECT_TRUE(dm_->KolejkiWykazOsob.IsEmpty());
        EXPECT_TRUE(dm_->KolejkiWolneTerminy.IsEmpty());
    }
}

TEST_F(KolejkiOczekujace, AConfirmationGivesEveryListItsText)
{
    for (const auto& [plik, schemat] : {std::pair<const char*, const char*>{"lxz_6_1_7_potwierdzenie.xml",
                                                                            "lxz_6_1_7_test.xsd"},
                                        std::pair<const char*, const char*>{"lxz_7_1_7_potwierdzenie.xml",
                                                                            "lxz_7_1_7_test.xsd"}})
        EXPECT_EQ(JoinedProblems(XmlSchemaCheck::OfFile(std::string(QEL_TEST_DATA_DIR) + "/" + schemat)
                                     .Problems(Plik(plik))),
                  "")
            << plik;
    dm_->FWCzasieOdczytu = true;
    dm_->KolejkiOtworzZXML(Plik("lox_6_1_7_raport.xml"));
    // A confirmation only writes texts into rows that are already there, so the report must be
    // read before it. Several problems of one list are joined with a semicolon. Both categories of
    // unit 001 receive the same text, so the category plays no part in the match.
    dm_->PotwierdzenieOtworz(Plik("lxz_6_1_7_potwierdzenie.xml"));
    // The free dates of the first list do not touch its statistics; unit
    // "0123" is unit 123.
    EXPECT_EQ(Wiersze(dm_->Kolejki, {"KOD_ODDZ_NFZ", "KATEGORIA", "OPISPOTWIERDZENIA"}),
              (std::vector<std::string>{"1234|1|Brak statystyki; Zła data oceny",
                                        "1234|2|Brak statystyki; Zła data oceny", "123|1|Lista poprawna"}));
    // Statistics and free dates are confirmed separately in this version: the same unit has other
    // problems here than in its statistics rows.
    EXPECT_EQ(Wiersze(dm_->KolejkiWolneTerminy, {"KATEGORIA", "OPISPOTWIERDZENIA"}),
              (std::vector<std::string>{"1|Termin w przeszłości", "2|Termin w przeszłości"}));

    // Version 7.1.7: the message's problem first, then the later entry holds.
    dm_->KolejkiOtworzZXML(Plik("lox_6_1_7_raport.xml"));
    // The report was read again just before, which puts every text back to unconfirmed; otherwise
    // results of the earlier confirmation could pass for those of this one.
    dm_->Potwierdzenie_7_1_7Otworz(Plik("lxz_7_1_7_potwierdzenie.xml"));
    EXPECT_EQ(Wiersze(dm_->Kolejki, {"KOD_ODDZ_NFZ", "OPISPOTWIERDZENIA"}),
              (std::vector<std::string>{"1234|Lista zakwestionowana; Lista nie publikowana",
                                        "1234|Lista zakwestionowana; Lista nie publikowana", "123|Lista poprawna"}));
    EXPECT_EQ(Wiersze(dm_->KolejkiWolneTerminy, {"OPISPOTWIERDZENIA"}),
              (std::vector<std::string>{"Lista zakwestionowana; Lista nie publikowana",
                                        "Lista zakwestionowana; Lista nie publikowana"}));

    // A problem of the whole message after the lists: every row; a code
    // that is no number matches nothing.
    const std::string naglowek = "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" "
                                 "xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\" typ=\"LXZ\" wersja=\"6\">";
    dm_->PotwierdzenieOtworz(naglowek +
                             "<potw-danych-spraw-l-oczek><potw-lista-oczek nfz:id-tech-kom-org=\"12x3\"/>"
                             "</potw-danych-spraw-l-oczek></komunikat>");
    // Index 2 is the row of unit 123. It still holds the text from the previous confirmation, so
    // an identifier such as 12x3 neither matches a row nor resets one, and it raises no error.
    EXPECT_EQ(Wiersze(dm_->Kolejki, {"OPISPOTWIERDZENIA"})[2], "Lista poprawna");
    // This problem stands directly under the message element and not under a list. Its text
    // replaces what the rows held, including the correct one, and is not appended to it.
    dm_->PotwierdzenieOtworz(naglowek + "<problem waga=\"1\" kod=\"P09\" opis=\"Komunikat odrzucony\"/></komunikat>");
    EXPECT_EQ(Wiersze(dm_->Kolejki, {"OPISPOTWIERDZENIA"}),
              (std::vector<std::string>(3, "Komunikat odrzucony")));
    EXPECT_EQ(Wiersze(dm_->KolejkiWolneTerminy, {"OPISPOTWIERDZENIA"}),
              (std::vector<std::string>(2, "Komunikat odrzucony")));
}

TEST_F(KolejkiOczekujace, AConfirmationIsReadByTheVersionItsMessageGives)
{
    // The expected texts are those that the two version-specific methods gave in the test above.
    // They differ between the versions, so a message sent to the wrong reader would be noticed.
    struct Przypadek {
        const char* plik;
        std::vector<std::string> kolejki;
    };
    const std::vector<Przypadek> przypadki = {
        {"lxz_6_1_7_potwierdzenie.xml",
         {"1234|Brak statystyki; Zła data oceny", "1234|Brak statystyki; Zła data oceny", "123|Lista poprawna"}},
        {"lxz_7_1_7_potwierdzenie.xml",
         {"1234|Lista zakwestionowana; Lista nie publikowana", "1234|Lista zakwestionowana; Lista nie publikowana",
          "123|Lista poprawna"}},
    };
    dm_->FWCzasieOdczytu = true;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik);
        // Read anew for each case, so the second one starts from unconfirmed rows and not from the
        // texts of the first.
        dm_->KolejkiOtworzZXML(Plik("lox_6_1_7_raport.xml"));
        // The caller does not name a version; the method picks the reader from the message itself.
        dm_->PotwierdzenieWgWersjiOtworz(Plik(p.plik));
        EXPECT_EQ(Wiersze(dm_->Kolejki, {"KOD_ODDZ_NFZ", "OPISPOTWIERDZENIA"}), p.kolejki);
    }
}

} // namespace
