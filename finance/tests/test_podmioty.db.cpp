// Subjects on a database made by the updater's scripts: names per type
// letter, the deletion test with every reference it knows, the unit's book
// number and the firm's tax number.
#include "PodmiotyNazwy.h"
#include "QelDataSetProvider.h"
#include "QelKwoty.h"
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Each test has its own embedded database, a TdmSystem on it and query_, a client data set that
// reaches the database through the system's provider. The functions under test are handed query_
// with no statement in it and run their own through it, so one query serves a whole test.
class Podmioty : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        query_.SetProvider(&system_->GeneralProvider());
    }
    void TearDown() override
    {
        // query_ is closed and parted from the provider while system_, which supplies that
        // provider, is still alive.
        query_.Close();
        query_.SetProvider(nullptr);
    }
    // Commits each statement by itself, so the rows are there for the transaction in which query_
    // reads them.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }

    // query_ stands last and is therefore destroyed first, then the system, then the database.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelClientDataSet query_;
};

} // namespace

// The letter picks the table the key belongs to: K a firm, P a person, C a patient, M a unit and R
// a fixed asset. The same key under another letter is another subject.
TEST_F(Podmioty, NamesPerSubjectLetter)
{
    // A postal code of "-" counts as none, and house and flat are written together, so the address
    // comes out as "Kraków 5 m. 3".
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRDOM, ADRLOKAL) "
         "VALUES (2, 'Apteka Słoneczna', '-', 'Kraków', '5', '3')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC, ADRULICA) VALUES (501, 'Kowalski', 'Jan', 'Radom', "
         "'Polna')");
    // With a null first name the plain name keeps the space that would part the two, "Nowak ",
    // while the form with the address gives "Nowak".
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Nowak', NULL)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (4, 'Poradnia K')");
    Exec("INSERT INTO INDEKS (KLUCZ, NAZWA) VALUES (10, 'Aparat RTG')");
    // The asset's name comes from elsewhere: SRODEK 10 leads to the INDEKS row, and the inventory
    // number goes in front, giving "ST/7 : Aparat RTG".
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT) VALUES (5, 10, 'ST/7')");
    struct Case { const char* typ; std::int64_t klucz; const char* nazwa; const char* nazwaIAdres; };
    // Units and assets have a name, but their text for name and address is empty. An unknown
    // letter, an empty letter, key 0 and a key without a row give empty texts, not an error.
    const Case cases[] = {
        {"K", 2, "Apteka Słoneczna", "Apteka Słoneczna, Kraków 5 m. 3"},
        {"P", 501, "Kowalski Jan", "Kowalski Jan, Radom Polna"},
        {"C", 3, "Nowak ", "Nowak"},
        {"M", 4, "Poradnia K", ""},
        {"R", 5, "ST/7 : Aparat RTG", ""},
        {"X", 2, "", ""},   // unknown letter
        {"K", 0, "", ""},   // no key
        {"K", 99, "", ""},  // no such firm
        {"", 2, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NazwaPodmiotuWZapytaniu(query_, c.typ, c.klucz), c.nazwa) << c.typ << c.klucz;
        // The old text shows that the function overwrites its output also when it finds nothing.
        std::string tekst = "stary";
        NazwaIAdresPodmiotuWZapytaniu(query_, c.typ, c.klucz, tekst);
        EXPECT_EQ(tekst, c.nazwaIAdres) << c.typ << c.klucz;
    }
    // The result tells whether the subject was found; a negative key gives false.
    EXPECT_TRUE(OtworzPodmiot(query_, "R", 5));
    EXPECT_FALSE(OtworzPodmiot(query_, "R", -1));
}

// Every reference the test knows, in its order: the subject, the row that
// refers to it, and the refusal.
TEST_F(Podmioty, EveryReferenceRefusesTheDeletion)
{
    // Subjects: person 1, firm 2, patient 3, unit 4.
    struct Case { const char* typ; std::int64_t klucz; const char* wiersz; const char* komunikat; };
    // Each case is one row that refers to the subject, and the message it must cause; X is the
    // name passed to the function. The subjects themselves get no rows here, since the function
    // goes by letter and key. A table that refers through several columns, as ZLECENIA does, has a
    // case for each of them. In the two admission cases of person 1 the patient is 77, so it is
    // SKR_OSOBA that must be matched.
    const Case cases[] = {
        {"K", 2, "INSERT INTO SKLADNIKIKONT (KLUCZ, RODZAJ, DOTYCZY) VALUES (1, 'K', 2)",
         "X występuje w definicji planu kont"},
        {"C", 3, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYPDOTYCZY, DOTYCZY) VALUES (1, 2024, 'C', 3)",
         "X występuje w definicji automatów księgowych"},
        {"P", 1, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYPDOTYCZY_DRK, DOTYCZY_DRK) VALUES (1, 2024, 'P', 1)",
         "X występuje w definicji automatów księgowych"},
        {"M", 4, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYPDOTYCZY_URK, DOTYCZY_URK) VALUES (1, 2024, 'M', 4)",
         "X występuje w definicji automatów księgowych"},
        {"K", 2, "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, TYPDOTYCZY, DOTYCZY) VALUES (1, 'K', 2)",
         "X występuje w definicji automatów księgowych"},
        {"K", 2, "INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, TYPDOTYCZY, DOTYCZY) VALUES (1, 'K', 2)",
         "X występuje w raportach kasowych / wyciągach bankowych"},
        {"P", 1, "INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, ZALICZKOBIORCA) VALUES (1, 1)", "X jest zaliczkobiorcą"},
        {"P", 1, "INSERT INTO DYZUR (KLUCZ, OSOBA) VALUES (1, 1)", "X występuje w danych o czasie pracy"},
        {"P", 1, "INSERT INTO ZLECENIA (KLUCZ, ZLC_OSOBA) VALUES (1, 1)", "X występuje w zleceniach medycznych"},
        {"P", 1, "INSERT INTO ZLECENIA (KLUCZ, SKR_OSOBA) VALUES (1, 1)", "X występuje w zleceniach medycznych"},
        {"K", 2, "INSERT INTO ZLECENIA (KLUCZ, SKR_FIRMA) VALUES (1, 2)", "X występuje w zleceniach medycznych"},
        {"K", 2, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, TYPDOTYCZY, DOTYCZY) VALUES (1, 1, 'K', 2)",
         "Istnieją dokumenty księgowe"},
        {"C", 3, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, PACJENT) VALUES (1, 3)", "X występuje w dokumentach finansowych"},
        {"K", 2, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, FIRMA) VALUES (1, 2)", "X występuje w dokumentach finansowych"},
        {"M", 4, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ZAKLAD) VALUES (1, 4)", "X występuje w dokumentach finansowych"},
        {"K", 2, "INSERT INTO SRODKITRWALE (KLUCZ, DOSTAWCA) VALUES (1, 2)", "X jest dostawcą środków trwałych"},
        {"K", 2, "INSERT INTO BADANIA_LEKARSKIE (KLUCZ, FIRMA) VALUES (1, 2)",
         "X występuje w badaniach lekarskich pracowników"},
        {"K", 2, "INSERT INTO SKLADKI_ROCZNE_OSOBY (OSOBA, ROK, URZAD_SKARBOWY) VALUES (1, 2024, 2)",
         "X występuje jako urząd skarbowy przy podatkach pracowników"},
        {"M", 4, "INSERT INTO WYRAZENIA (KLUCZ, TYPDOTYCZY, DOTYCZY) VALUES (1, 'M', 4)",
         "X występuje w wyrażeniach księgowych"},
        {"C", 3, "INSERT INTO ROZLICZENIA (KLUCZ, TYPDOTYCZY, DOTYCZY) VALUES (1, 'C', 3)",
         "X posiada rozliczenia czynszowe"},
        {"P", 1, "INSERT INTO CZLONKOWIE_SPOLDZIELNI (NUMER, TYPDOTYCZY, DOTYCZY) VALUES (1, 'P', 1)",
         "X jest członkiem spółdzielni"},
        {"K", 2, "INSERT INTO LOKALE_CZLONKOW (KLUCZ, TYPDOTYCZY, DOTYCZY) VALUES (1, 'K', 2)",
         "X posiada lokal spółdzielczy"},
        {"P", 1, "INSERT INTO SLAD (KLUCZ, OSOBYKLUCZ, OTWARCIEBAZY, CZAS) VALUES (1, 1, CURRENT_TIMESTAMP, "
                 "CURRENT_TIMESTAMP)",
         "X występuje w logu jako użytkownik"},
        {"P", 1, "INSERT INTO RODZINA_PRACOWNIKOW (KLUCZ, OSOBA) VALUES (1, 1)", "X posiada zarejestrowaną rodzinę"},
        {"P", 1, "INSERT INTO POBYTY (KLUCZ, PACJENT, SKR_OSOBA) VALUES (1, 77, 1)", "X występuje w skierowaniu pacjenta"},
        {"P", 1, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, SKR_OSOBA) "
                 "VALUES (1, 1, 77, 1, 2024, 1, 1)",
         "X występuje w skierowaniu pacjenta"},
        {"P", 1, "INSERT INTO NIERUCHOMOSCI (KLUCZ, ADMINISTRATOR) VALUES (1, 1)", "X jest administratorem nieruchomości"},
        {"M", 4, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (4, 1)", "X posiada zarejestrowane procedury"},
        {"M", 4, "INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD) VALUES (1, 4)",
         "X posiada zarejestrowane świadczenia NFOZ"},
        {"M", 4, "INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER) VALUES (1, 2024, 4, 1)", "X Występuje w księgach szpitala"},
        {"M", 4, "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD) VALUES (1, 1, 4)", "X Występuje w księgach szpitala"},
        {"M", 4, "INSERT INTO NORMY (KLUCZ, ZAKLAD) VALUES (1, 4)", "X posiada normy kosztowe procedur medycznych"},
        {"C", 3, "INSERT INTO RODZINA (KLUCZ, PACJENT) VALUES (1, 3)", "X posiada zarejestrowaną rodzinę"},
        {"C", 3, "INSERT INTO POBYTY (KLUCZ, PACJENT) VALUES (1, 3)", "X ma zarejestrowane pobyty w części medycznej"},
        {"C", 3, "INSERT INTO LOKATORZY (KLUCZ, TYP_NAJEMCY, NAJEMCA) VALUES (1, 'C', 3)", "X jest najemcą lokalu"},
        {"C", 3, "INSERT INTO MIESIECZNE_CZYNSZE (KLUCZ, TYP_NAJEMCY, NAJEMCA) VALUES (1, 'C', 3)",
         "X jest najemcą lokalu"},
        {"C", 3, "INSERT INTO FAKTURY_CZYNSZOWE (KLUCZ, TYP_NAJEMCY, NAJEMCA) VALUES (1, 'C', 3)",
         "X jest najemcą lokalu"},
        {"C", 3, "INSERT INTO WKLADY_SPOLDZIELCZE (KLUCZ, OSOBA) VALUES (1, 3)", "X posiada wkłady spółdzielcze"},
        {"K", 2, "INSERT INTO ODDZIALY (CENTRALA, ODDZIAL) VALUES (2, 9)", "X posiada oddziały"},
        {"K", 2, "INSERT INTO ODDZIALY (CENTRALA, ODDZIAL) VALUES (9, 2)", "X posiada centralę"},
        {"K", 2, "INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (1, 2)", "X jest podmiotem finansowym systemu"},
        {"K", 2, "INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA) VALUES (1, 2)", "X jest wspólnotą mieszkaniową"},
        {"K", 2, "INSERT INTO LOKATORZY (KLUCZ, TYP_NAJEMCY, NAJEMCA) VALUES (1, 'K', 2)", "X jest najemcą lokalu"},
        {"K", 2, "INSERT INTO MIESIECZNE_CZYNSZE (KLUCZ, TYP_NAJEMCY, NAJEMCA) VALUES (1, 'K', 2)",
         "X jest najemcą lokalu"},
        {"K", 2, "INSERT INTO FAKTURY_CZYNSZOWE (KLUCZ, TYP_NAJEMCY, NAJEMCA) VALUES (1, 'K', 2)",
         "X jest najemcą lokalu"},
        {"M", 4, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (40, 'Pracownia', 4)",
         "X posiada podległe jednostki"},
        {"P", 1, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SZEF) VALUES (40, 'Pracownia', 1)",
         "X jest kierownikiem jednostki organizacyjnej"},
    };
    // Every table the cases above write to has to be here: a row left behind could refuse a later
    // case with the wrong message. A new case on another table needs that table added to this
    // list.
    const std::vector<std::string> tabele{
        "SKLADNIKIKONT", "DEFINICJEDOKKSIEGOWYCH", "POZDEFINICJIDOKKSIEGOWYCH", "DOKUMENTYKASYBANKU", "DYZUR",
        "ZLECENIA", "POZDOKUMENTOWKSIEGOWYCH", "DOKUMENTYKSIEGOWE", "SRODKITRWALE", "BADANIA_LEKARSKIE",
        "SKLADKI_ROCZNE_OSOBY", "WYRAZENIA", "ROZLICZENIA", "CZLONKOWIE_SPOLDZIELNI", "LOKALE_CZLONKOW", "SLAD",
        "RODZINA_PRACOWNIKOW", "POBYTY", "RUCHPRZYCHODNI", "NIERUCHOMOSCI", "PROCEDURYZAKLADU", "SWIADCZENIA_ZAKLADU",
        "NUMERYRUCHUSZPITALNEGO", "RUCHODDZIALOWY", "NORMY", "RODZINA", "LOKATORZY", "MIESIECZNE_CZYNSZE",
        "FAKTURY_CZYNSZOWE", "WKLADY_SPOLDZIELCZE", "ODDZIALY", "PODMIOTY_FINANSOWE", "ZAKLADY"};
    auto wyczysc = [&] {
        for (const std::string& t : tabele)
            Exec("DELETE FROM " + t);
    };
    for (const auto& c : cases) {
        // Cleaning comes before the insert, so the first case too starts with these tables empty,
        // whatever the new database holds.
        wyczysc();
        std::string komunikat = "stary";
        // The same subject is tested before and after the row goes in, so the refusal can only
        // come from that row. When the deletion is allowed the message is emptied, here from
        // "stary".
        EXPECT_TRUE(TestUsunieciaPodmiotu(query_, c.typ, c.klucz, "X", komunikat)) << c.wiersz;
        EXPECT_EQ(komunikat, "");
        Exec(c.wiersz);
        EXPECT_FALSE(TestUsunieciaPodmiotu(query_, c.typ, c.klucz, "X", komunikat)) << c.wiersz;
        EXPECT_EQ(komunikat, c.komunikat) << c.wiersz;
        // Another subject of the same letter is not held.
        EXPECT_TRUE(TestUsunieciaPodmiotu(query_, c.typ, c.klucz + 1000, "X", komunikat)) << c.wiersz;
    }
}

// The order of the checks decides, not the order of the rows. The branch row goes in first, yet
// the message is about cash reports, because that check comes before the one for branches. Moving
// a check therefore changes what the user is told.
TEST_F(Podmioty, TheFirstReferenceFoundSpeaks)
{
    Exec("INSERT INTO ODDZIALY (CENTRALA, ODDZIAL) VALUES (2, 9)");
    Exec("INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, TYPDOTYCZY, DOTYCZY) VALUES (1, 'K', 2)");
    std::string komunikat;
    EXPECT_FALSE(TestUsunieciaPodmiotu(query_, "K", 2, "Firma", komunikat));
    EXPECT_EQ(komunikat, "Firma występuje w raportach kasowych / wyciągach bankowych");
}

TEST_F(Podmioty, ADatabaseErrorIsRaisedNotASilentRefusal)
{
    // NORMY is read when a unit is tested, so without the table that test ends in an exception. It
    // must reach the caller: a plain false would look like a reference that was found, and the
    // message would not explain it.
    Exec("DROP TABLE NORMY");
    std::string komunikat;
    EXPECT_THROW(TestUsunieciaPodmiotu(query_, "M", 4, "Poradnia", komunikat), std::exception);
    // Other subjects never read that table.
    EXPECT_TRUE(TestUsunieciaPodmiotu(query_, "P", 4, "Osoba", komunikat));
}

// Unit 4 has its own number, 12. For units with 0 or null, for a key without a row and for key 0
// the number comes from KsiegaGlowna in the Firma section, here 3. With no such setting the result
// is 0.
TEST_F(Podmioty, BookNumberFallsBackToTheGeneralLedger)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, NUMERKSIEGI) VALUES (4, 'A', 12)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, NUMERKSIEGI) VALUES (5, 'B', 0)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (6, 'C')");
    TQelParamList zmienne("[Firma]\nKsiegaGlowna=3\n");
    EXPECT_EQ(NumerKsiegiZakladu(query_, zmienne, 4), 12);
    EXPECT_EQ(NumerKsiegiZakladu(query_, zmienne, 5), 3);
    EXPECT_EQ(NumerKsiegiZakladu(query_, zmienne, 6), 3);
    EXPECT_EQ(NumerKsiegiZakladu(query_, zmienne, 99), 3);
    EXPECT_EQ(NumerKsiegiZakladu(query_, zmienne, 0), 3);
    EXPECT_EQ(NumerKsiegiZakladu(query_, TQelParamList(), 5), 0);
}

TEST_F(Podmioty, TaxNumberOfTheFirmOrItsHeadOffice)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (1, 'Centrala', '111')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, CENTRALA) VALUES (2, 'Oddział z NIP', '222', 1)");
    // NIP is left null, so for this branch the number has to come from firm 1, its head office.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, CENTRALA) VALUES (3, 'Oddział', 1)");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, CENTRALA) VALUES (4, 'Bez centrali', '444', 99)");
    struct Case { std::int64_t firma; const char* nip; const char* wynik; };
    // A number passed in wins over the stored ones, as 555 does for firm 3. Without it the
    // branch's own number comes first, then that of the head office. The lookup depends on the
    // head office row: firm 4 points at 99, which does not exist, and firm 1 names none, so both
    // give an empty text although they have numbers of their own.
    const Case cases[] = {{2, "", "222"}, {3, "", "111"}, {3, "555", "555"}, {4, "", ""}, {0, "", ""}, {1, "", ""}};
    for (const auto& c : cases) {
        // Starts with old text because an empty result must also be written, as for firm 0.
        std::string wynik = "stary";
        NipFirmyLubCentrali(query_, c.firma, c.nip, wynik);
        EXPECT_EQ(wynik, c.wynik) << c.firma;
    }
}

// Outer blanks are cut from name and code. Without a code the first word takes its place:
// NazwaZKodemWNawiasie() puts that word in front and the full name in brackets, whereas a given
// code goes into the brackets after the name. A name of one word stays as it is, since the
// brackets would only repeat it.
TEST(NazwyZKodem, Forms)
{
    EXPECT_EQ(NazwaZKodemWNawiasie(" Poradnia Kardiologiczna ", ""), "Poradnia (Poradnia Kardiologiczna)");
    EXPECT_EQ(NazwaZKodemWNawiasie("Poradnia Kardiologiczna", " PK "), "Poradnia Kardiologiczna (PK)");
    EXPECT_EQ(NazwaZKodemWNawiasie("Laboratorium", ""), "Laboratorium");
    EXPECT_EQ(KodLubPierwszeSlowo("Poradnia Kardiologiczna", ""), "Poradnia");
    EXPECT_EQ(KodLubPierwszeSlowo("Poradnia Kardiologiczna", "PK"), "PK");
    EXPECT_EQ(KodLubPierwszeSlowo("Laboratorium", ""), "Laboratorium");
}

TEST_F(Podmioty, InsuranceDocumentNumberFromTheStayProcedure)
{
    // The stay key procedure hands out the number of a type "N" document.
    DokumentUbezpieczeniaZrodla zrodla{"07", [this] {
                                           // QuickExecSQL() gives a pointer to the field, and null
                                           // counts as number 0. The value is taken before
                                           // Close(), because the field belongs to the result that
                                           // is being closed.
                                           DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_POBYT", "KLUCZ");
                                           const std::int64_t numer = f ? f->AsInteger() : 0;
                                           query_.Close();
                                           return numer;
                                       }};
    TQelClientDataSet ds;
    // The document is worked on in a data set in memory with four text fields. They are added
    // before CreateDataSet(), which builds the set from the fields defined so far.
    for (const char* n : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_TYP_DOKUM", "DOK_UBEZP_NUMER"})
        ds.AddField(n, TFieldType::ftString, 20);
    ds.CreateDataSet();
    ds.Append();
    // Institution type and document type are both "N"; the number and the NFZ division stay empty
    // for the function to fill in, the division from the "07" in zrodla.
    ds.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
    ds.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("N");
    UporzadkujDokumentUbezpieczenia(ds, zrodla);
    const std::string pierwszy = ds.FieldByName("DOK_UBEZP_NUMER").AsString();
    // std::stoll throws on an empty text, so the test also fails here when no number was given.
    EXPECT_GT(std::stoll(pierwszy), 0);
    EXPECT_EQ(ds.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString(), "07");
    // The number is emptied so that the second call has one to fill in; it comes from another run
    // of the procedure.
    ds.FieldByName("DOK_UBEZP_NUMER").SetAsString("");
    UporzadkujDokumentUbezpieczenia(ds, zrodla);
    // The keys are compared as numbers, since as text "10" would come before "9".
    EXPECT_GT(std::stoll(ds.FieldByName("DOK_UBEZP_NUMER").AsString()), std::stoll(pierwszy));
}
