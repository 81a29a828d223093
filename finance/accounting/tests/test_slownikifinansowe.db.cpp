// The dictionaries generated from tables over a database made by the
// updater's scripts: the NFZ contracts of a year in their nine sections, the
// installations with and without the "all" line, the price lists of an
// entity and the packages of a firm's contract.
#include "SlownikiFinansowe.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelFirebirdStatement.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Fixture that gives a test its own embedded database, a TdmSystem registered globally over it,
// and two in-memory parameter lists. GoogleTest builds a new fixture object for each test, so rows
// and keys inserted by one test never reach another. A test commits its rows through Exec, calls a
// dictionary function, and compares the whole returned text, which pins line order, separators and
// headers. Some functions are called without any connection or parameter list, so the registration
// done in SetUp has to come before them.
class SlownikiFinansowe : public ::testing::Test {
protected:
    // The order matters: the database comes first, then the TdmSystem built on its connection,
    // then the global registration, and last the firm row, which needs the open database.
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        // Only the kinds 01 and 04 get a name. The contract test also inserts kinds 03 and 08, and
        // their lines end with nothing after the colon, which shows that a kind without a name
        // still keeps its contract in the list.
        params_.WriteAsString("RodzajeUmowNFZ", "01", "POZ");
        params_.WriteAsString("RodzajeUmowNFZ", "04", "AOS");
        params_.WriteAsString("OddzialyNFZ", "06", "Lubelski");
        params_.WriteAsString("OddzialyNFZ", "07", "Mazowiecki");
        // These variables describe the current firm. Its key 9001 matches the FIRMY row inserted
        // below, and R-1 and 06 are the values seen in the installation line built when
        // INSTALACJE_NFZ has no rows.
        zmienne_.WriteAsString("Firma", "Klucz", "9001");
        zmienne_.WriteAsString("Firma", "InstalacjaRUM", "R-1");
        zmienne_.WriteAsString("Domyslne", "KCh", "06");
        // KOD_SWIADCZ of this row shows up twice in the installation test: in the firm's own line,
        // and as the replacement for an installation whose own code is NULL.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA1, KOD_SWIADCZ) VALUES (9001, 'Przychodnia', '060/000123')");
    }
    // Clears the global pointer while system_ still exists. GoogleTest runs TearDown before it
    // destroys the fixture, so the global never points at a deleted TdmSystem.
    void TearDown() override { SetDmSystem(nullptr); }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // Each call runs in a transaction of its own and commits it. Without the commit, rows
        // would stay invisible to other transactions, including those on the second connection
        // that the program tests open.
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }

    // Members are destroyed in reverse order, so system_, which was built on this database's
    // connection, goes before the database. Keep db_ declared first.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelParamList params_, zmienne_;
};

TEST_F(SlownikiFinansowe, TheGeneratedSectionsByName)
{
    // Pins names, order and the semicolon separator, with none at the end. The login test splits
    // this same string to learn which sections to expect. Inne_oplaty_czynszu1 and Banki are not
    // in it, although WczytajSlownikiFinansowe can produce both.
    EXPECT_EQ(ListaSlownikowPlacowych(),
              "TypyDyzurow;EwidencjaPomocnicza;TabliceWyrazen;RodzajeNieobecnosci;RodzajeUmow;ListyPlac;"
              "ListyPlacOstWersje;UrlopyChorobyDoLiczenia;PracaNieobecnosc;KodyNieobecnosci;"
              "KodyDlaRodzajuNieobecnosci;PraceEtatowe;RodzajeBadanLekarskich;RodzajeKursow;GrafikiPracy;"
              "RodzajePotracen;KodyPotracen;RodzajeDodatkow;RodzajeDodatkow1;KodyDodatkow;RodzajeStazowego;"
              "DefiniowaneDaneAngazy;DefiniowaneDaneWyplat;WykazParametrowPlacowych;DefiniowaneDaneKartyPracy;"
              "GrupyStanowisk;StanowiskaPracownicze;FunkcjePracownicze;TypyDokumentowKadrowych;Osiedla;"
              "Nieruchomosci;Budowle;Inne_oplaty_czynszu;PodstawoweRejestryRozliczeniowe;PelneRejestryRozliczeniowe;"
              "Czynsze_rozliczenia;Czynsze_rozliczenia_rodzaj;RodzajeDokumentowRozliczeniowych;"
              "RodzajePojemnikowNaSmieci");
}

TEST_F(SlownikiFinansowe, NfzContractsOfAYear)
{
    // The year stands before the number here, while the INSERT takes the number before the year,
    // so the parameter list below reorders the fields. The two int and two text neighbours would
    // swap without a compile error.
    struct Umowa {
        int klucz, aneks, rok;
        const char* numer;
        const char* rodzaj;
    };
    // The rows are inserted out of number order to show the sorting. 41 and 42 share a number and
    // differ by annex, 46 and 47 have kinds without a name, and 44 belongs to 2025, so it must be
    // missing from the 2026 result.
    for (const Umowa& u : std::vector<Umowa>{{41, 0, 2026, "06-26-200", "04"},
                                            {42, 1, 2026, "06-26-200", "04"},
                                            {43, 0, 2026, "06-26-100", "01"},
                                            {46, 0, 2026, "06-26-400", "03"},
                                            {47, 0, 2026, "06-26-500", "08"},
                                            {44, 0, 2025, "06-25-100", "01"}})
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (?, ?, ?, ?, ?)",
             {Variant(u.klucz), Variant(u.aneks), Variant(u.numer), Variant(u.rok), Variant(u.rodzaj)});
    // Lines are sorted by number, then annex. The "Ostatnie" sections keep the highest annex of a
    // number, so 42 replaces 41. The section without annexes also uses the latest key, but drops
    // the annex from key and text: 42=06-26-200. Kind 01 goes to the POZ sections, kinds 03 and 04
    // to SZP, and kind 08 (contract 47) appears in just the first three sections.
    EXPECT_EQ(SlownikUmowNFZ(2026, params_),
              "[UmowyNFZ]\r\n"
              "43;0=06-26-100.0 : POZ\r\n41;0=06-26-200.0 : AOS\r\n42;1=06-26-200.1 : AOS\r\n"
              "46;0=06-26-400.0 : \r\n47;0=06-26-500.0 : \r\n"
              "[OstatnieUmowyNFZ]\r\n"
              "43;0=06-26-100.0 : POZ\r\n42;1=06-26-200.1 : AOS\r\n46;0=06-26-400.0 : \r\n47;0=06-26-500.0 : \r\n"
              "[UmowyNFZ_bez_aneksu]\r\n"
              "43=06-26-100 : POZ\r\n42=06-26-200 : AOS\r\n46=06-26-400 : \r\n47=06-26-500 : \r\n"
              "[UmowyNFZ_POZ]\r\n43;0=06-26-100.0 : POZ\r\n"
              "[OstatnieUmowyNFZ_POZ]\r\n43;0=06-26-100.0 : POZ\r\n"
              "[UmowyNFZ_POZ_01]\r\n43;0=06-26-100.0 : POZ\r\n"
              "[OstatnieUmowyNFZ_POZ_01]\r\n43;0=06-26-100.0 : POZ\r\n"
              "[UmowyNFZ_SZP]\r\n41;0=06-26-200.0 : AOS\r\n42;1=06-26-200.1 : AOS\r\n46;0=06-26-400.0 : \r\n"
              "[OstatnieUmowyNFZ_SZP]\r\n42;1=06-26-200.1 : AOS\r\n46;0=06-26-400.0 : \r\n");
    EXPECT_EQ(SlownikUmowNFZ(2024, params_),
              "[UmowyNFZ]\r\n[OstatnieUmowyNFZ]\r\n[UmowyNFZ_bez_aneksu]\r\n[UmowyNFZ_POZ]\r\n"
              "[OstatnieUmowyNFZ_POZ]\r\n[UmowyNFZ_POZ_01]\r\n[OstatnieUmowyNFZ_POZ_01]\r\n[UmowyNFZ_SZP]\r\n"
              "[OstatnieUmowyNFZ_SZP]\r\n")
        << "an empty year keeps every header";
}

TEST_F(SlownikiFinansowe, NfzInstallations)
{
    // With no installation rows, one line with key 0 is built from the firm: the branch 06 and its
    // name, the firm's KOD_SWIADCZ and the installation number from the variables.
    EXPECT_EQ(SlownikInstalacjiNFZ(false, params_, zmienne_), "0=06 Lubelski: 060/000123; instalacja: R-1\r\n")
        << "without installations the firm itself";
    // The "all" line has a single space as its key, so it cannot be confused with key 0, which
    // stands for the firm itself.
    EXPECT_EQ(SlownikInstalacjiNFZ(true, params_, zmienne_),
              " =Wszystkie instalacje\r\n0=06 Lubelski: 060/000123; instalacja: R-1\r\n");
    // Keys go in as 3, 2, 1, and the expected order is 2, 1, 3, so the sorting is by branch and
    // then by number, not by key or by insertion. Row 2 has no code of its own and shows the
    // firm's 060/000123. Once rows exist, the line with key 0 is gone.
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (3, '07', '2', '070/000777')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (2, '06', '5', NULL)");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (1, '07', '1', '070/000111')");
    const std::string lines = "2=06 Lubelski: 060/000123; instalacja: 5\r\n"
                              "1=07 Mazowiecki: 070/000111; instalacja: 1\r\n"
                              "3=07 Mazowiecki: 070/000777; instalacja: 2\r\n";
    EXPECT_EQ(SlownikInstalacjiNFZ(false, params_, zmienne_), lines);
    EXPECT_EQ(SlownikInstalacjiNFZ(true, params_, zmienne_), " =Wszystkie instalacje\r\n" + lines);
    // The description puts the code first and the branch name after it, without the branch number
    // that the dictionary lines show.
    EXPECT_EQ(OpisInstalacjiNFZ(1, params_), "070/000111 : Mazowiecki");
    // A key with no row leaves both parts blank but keeps the separator between them.
    EXPECT_EQ(OpisInstalacjiNFZ(9, params_), " : ") << "a missing row";
    EXPECT_EQ(OpisInstalacjiNFZ(0, params_), "");
}

TEST_F(SlownikiFinansowe, PriceListsAndPackages)
{
    // Three shared lists of different types, and a fourth of type A that belongs to entity 9001.
    // The results for entity 0 leave the fourth out.
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (1, 'A', 'Usługi')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (2, 'B', 'Badania')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (3, 'C', 'Apteka')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA, PODMIOT_FINANSOWY) VALUES (4, 'A', 'Spółka', 9001)");
    // The types are given as one text split by semicolons. Lines are sorted by name, so Badania
    // (2) stands before Usługi (1), and list 3 of type C is left out.
    EXPECT_EQ(SlownikCennikowPodmiotu("A;B", 0), "2=Badania\r\n1=Usługi\r\n");
    EXPECT_EQ(SlownikCennikowPodmiotu("", 0), "3=Apteka\r\n2=Badania\r\n1=Usługi\r\n");
    // An entity sees its own lists alone: list 1 has the same type A but no owner, and it is not
    // returned.
    EXPECT_EQ(SlownikCennikowPodmiotu("A", 9001), "4=Spółka\r\n");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA) VALUES (11, 1, 'Porada')");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA) VALUES (12, 1, 'EKG')");
    // Prices are sorted by name too, so 12 (EKG) precedes 11 (Porada).
    EXPECT_EQ(SlownikCenCennika(1), "12=EKG\r\n11=Porada\r\n");
    // Three rows make a package visible: a contract of the firm with its start date, the package
    // under that contract's key and version, and the patient's assignment, which names the firm
    // and the package and starts a month after the contract.
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (1, 1, 9001, TIMESTAMP '2026-01-01 00:00')");
    Exec("INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 1, 'ZLOTY', 'Pakiet złoty')");
    Exec("INSERT INTO PAKIETYPACJENTOW (PACJENT, FIRMA, PAKIET, DATA_OD) VALUES (5, 9001, 'ZLOTY', "
         "TIMESTAMP '2026-02-01 00:00')");
    // The flag changes just the key: false gives the package identifier alone, true adds a bar and
    // the firm's key. The text after the equals sign is the same.
    EXPECT_EQ(SlownikPakietowFirmy(9001, false, EncodeDate(2026, 3, 1)), "ZLOTY=ZLOTY : Pakiet złoty\r\n");
    EXPECT_EQ(SlownikPakietowFirmy(9001, true, EncodeDate(2026, 3, 1)), "ZLOTY|9001=ZLOTY : Pakiet złoty\r\n");
    EXPECT_EQ(SlownikPakietowFirmy(9001, false, EncodeDate(2025, 3, 1)), "") << "before the contract";
    // The patient's dictionary uses the longer key with the firm, the same form as the firm's
    // dictionary gives with the flag set.
    EXPECT_EQ(SlownikPakietowPacjenta(5, EncodeDate(2026, 3, 1)), "ZLOTY|9001=ZLOTY : Pakiet złoty\r\n");
    // 15 January lies after the contract's start on 1 January but before the assignment's start on
    // 1 February, so it is the assignment date that excludes the package here.
    EXPECT_EQ(SlownikPakietowPacjenta(5, EncodeDate(2026, 1, 15)), "") << "before the patient's package";
    EXPECT_EQ(SlownikPakietowPacjenta(0, EncodeDate(2026, 3, 1)), "");
}

// A year group the program loads gets that year's NFZ contract sections
// beside the stored ones; nothing of them is written back.
TEST_F(SlownikiFinansowe, AYearGroupGetsItsContracts)
{
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (43, 0, '06-26-100', 2026, '01')");
    TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    TQelProgram::SessionState sesja;
    // The program works on a second connection to the same database, so it sees the contract above
    // because Exec committed it.
    sesja.database = std::shared_ptr<Connection>(db_->OpenAnother());
    program.AttachSession(std::move(sesja));
    // The generator has to be installed before the group is loaded, since loading the group is
    // what adds the contract sections. Here it comes after the session is attached; the login test
    // installs it earlier because there the login itself must fill the sections.
    InstalujSlownikiGenerowane(program);
    program.LoadProgramGroup("2026");
    // The group name and a colon go before the section name, which keeps one year's contracts
    // apart from another's.
    const ParamSection* s = program.ProgramParams().FindSection("2026:UmowyNFZ_bez_aneksu");
    ASSERT_NE(s, nullptr);
    // The kind is blank although the contract is of kind 01: the names sit in the fixture's
    // params_, which is not handed to this program.
    EXPECT_EQ(s->Lines(), std::vector<std::string>{"43=06-26-100 : "});
    ASSERT_NE(program.ProgramParams().FindSection("2026:OstatnieUmowyNFZ_POZ_01"), nullptr);
    Transaction t(db_->Db());
    // CONTAINING finds the text anywhere in the column and ignores case, so one count covers all
    // the contract sections, whose names all include UmowyNFZ. A zero shows that loading the group
    // did not store them.
    const Variant stored = QueryValue(t, "SELECT COUNT(*) FROM SYSTEM WHERE WYKAZYDANYCH CONTAINING 'UmowyNFZ'");
    t.Commit();
    EXPECT_EQ(stored.AsInteger(), 0);
    program.DetachSession();
}

// The payroll, personnel, housing and settlement tables with a few rows
// each: versions, inactive and individual rows, kinds inside and outside the
// code lists, two communities (700 keeps its own books, 701 has a property
// with a room the cooperative owns) and property of no community.
void PayrollAndHousingRows(const std::function<void(const std::string&)>& exec)
{
    // Every statement goes through exec separately; the tests pass the fixture's Exec, so each row
    // is committed on its own. The housing rows hang together by key: room 30 is in building 22 on
    // property 12 of community 701, and room 31 is in building 23 on property 13. Changing a key
    // here moves rows between the expected texts of several tests. NULL towns, streets and house
    // numbers are there for the address format: "Lublin 7", "Zamość, Krótka" and "Polna 1".
    for (const char* sql : {
             "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('GST', 'G1', 'Grupa 1', NULL)",
             "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('STN', 'S2', 'Stanowisko', NULL)",
             "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('STN', 'S1', 'Kierownik', NULL)",
             "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('FNK', 'F1', 'Funkcja', NULL)",
             "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('DKD', 'D1', 'Umowa', NULL)",
             "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'D1', 'Dyżur etatowy', 'E')",
             "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'D2', 'Dyżur zwykły', NULL)",
             "INSERT INTO DEF_ANGAZY (KLUCZ, NAZWA) VALUES (2, 'Umowa zlecenie')",
             "INSERT INTO DEF_ANGAZY (KLUCZ, NAZWA) VALUES (1, 'Umowa o pracę')",
             "INSERT INTO DEF_LIST_PLAC (KLUCZ, WERSJA, NAZWA) VALUES (1, 1, 'Lista A')",
             "INSERT INTO DEF_LIST_PLAC (KLUCZ, WERSJA, NAZWA) VALUES (1, 2, 'Lista A2')",
             "INSERT INTO DEF_LIST_PLAC (KLUCZ, WERSJA, NAZWA) VALUES (2, 1, 'Lista B')",
             "INSERT INTO ELEM_DEF_LISTY_PLAC (IDENT, NAZWA) VALUES ('W1', 'Wypłata')",
             "INSERT INTO ELEM_ANGAZY (IDENT, NAZWA) VALUES ('A1', 'Angaż')",
             "INSERT INTO ELEM_KART_PRACY (IDENT, NAZWA) VALUES ('K1', 'Karta')",
             "INSERT INTO PARAMETRY_PLACOWE (IDENT, NAZWA) VALUES ('P1', 'Płaca minimalna')",
             "INSERT INTO RODZAJE_DODATKOW (IDENT, NAZWA, TYP) VALUES ('D2', 'Stażowy', 'WP.ST')",
             "INSERT INTO RODZAJE_DODATKOW (IDENT, NAZWA, TYP) VALUES ('D1', 'Dodatek', 'X')",
             "INSERT INTO RODZAJE_POTRACEN (IDENT, WERSJA, NAZWA, TYP) VALUES ('P1', 1, 'Zaliczka', 'ZAL')",
             "INSERT INTO RODZAJE_POTRACEN (IDENT, WERSJA, NAZWA, TYP) VALUES ('P1', 2, 'Zaliczka nowa', 'ZAL')",
             "INSERT INTO GRAFIK (KLUCZ, NAZWA, INDYWIDUALNY) VALUES (1, 'Grafik B', 0)",
             "INSERT INTO GRAFIK (KLUCZ, NAZWA, INDYWIDUALNY) VALUES (2, 'Grafik A', 0)",
             "INSERT INTO GRAFIK (KLUCZ, NAZWA, INDYWIDUALNY) VALUES (3, 'Indywidualny', 1)",
             "INSERT INTO RODZAJE_KURSOW (IDENT, NAZWA) VALUES ('K1', 'BHP')",
             "INSERT INTO RODZAJE_BADAN (IDENT, NAZWA) VALUES ('B1', 'Okresowe')",
             "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, NAZWA, AKTYWNA) VALUES ('E1', 'Bez znacznika', NULL)",
             "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, NAZWA, AKTYWNA) VALUES ('E2', 'Wyłączona', 'N')",
             "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, NAZWA, AKTYWNA) VALUES ('E3', 'Aktywna', 'T')",
             "INSERT INTO TABLICEWYRAZEN (KLUCZ, NAZWA, PODMIOT_FINANSOWY) VALUES (1, 'Tablica wspólna', NULL)",
             "INSERT INTO TABLICEWYRAZEN (KLUCZ, NAZWA, PODMIOT_FINANSOWY) VALUES (2, 'Tablica firmy', 700)",
             "INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop wypoczynkowy', 'U.UWP')",
             "INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('C2', 'Choroba', 'C.322')",
             "INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('Z1', 'Opieka', 'Z.111')",
             "INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('X1', 'Inna', 'X.000')",
             "INSERT INTO FIRMY (KLUCZ, NAZWA1, BANK, KONTO) VALUES (700, 'Wspólnota Długa', 'PKO', '12 3456')",
             "INSERT INTO FIRMY (KLUCZ, NAZWA1, BANK, KONTO) VALUES (701, 'Wspólnota Krótka', 'PKO', NULL)",
             "INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (1, 700)",
             "INSERT INTO OSIEDLA (KLUCZ, IDENT, NAZWA) VALUES (1, 'OS1 ', 'Osiedle Słoneczne')",
             "INSERT INTO OSIEDLA (KLUCZ, IDENT, NAZWA) VALUES (2, 'OS2', 'Osiedle Leśne')",
             "INSERT INTO OSIEDLA (KLUCZ, IDENT, NAZWA) VALUES (3, 'OS3', 'Osiedle puste')",
             "INSERT INTO NIERUCHOMOSCI (KLUCZ, IDENT, WSPOLNOTA, OSIEDLE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (10, 'N1', 700, 1, 'Lublin', 'Długa', '5')",
             "INSERT INTO NIERUCHOMOSCI (KLUCZ, IDENT, WSPOLNOTA, OSIEDLE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (11, 'N2', NULL, 2, 'Lublin', NULL, '7')",
             "INSERT INTO NIERUCHOMOSCI (KLUCZ, IDENT, WSPOLNOTA, OSIEDLE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (12, 'N3', 701, 2, 'Zamość', 'Krótka', NULL)",
             "INSERT INTO NIERUCHOMOSCI (KLUCZ, IDENT, WSPOLNOTA, OSIEDLE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (13, 'N4', 701, 1, NULL, 'Polna', '1')",
             "INSERT INTO BUDOWLE (KLUCZ, IDENT, NIERUCHOMOSC, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (20, 'B1', 10, 'Lublin', 'Długa', '5a')",
             "INSERT INTO BUDOWLE (KLUCZ, IDENT, NIERUCHOMOSC, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (21, 'B2', 11, 'Lublin', NULL, '7')",
             "INSERT INTO BUDOWLE (KLUCZ, IDENT, NIERUCHOMOSC, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (22, 'B3', 12, 'Zamość', 'Krótka', '2')",
             "INSERT INTO BUDOWLE (KLUCZ, IDENT, NIERUCHOMOSC, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) "
             "VALUES (23, 'B4', 13, NULL, 'Polna', '1')",
             "INSERT INTO POMIESZCZENIA (KLUCZ, BUDOWLA, RODZAJ_WLASNOSCI) VALUES (30, 22, 'SPD')",
             "INSERT INTO POMIESZCZENIA (KLUCZ, BUDOWLA, RODZAJ_WLASNOSCI) VALUES (31, 23, 'WL')",
             "INSERT INTO INNE_OPLATY_CZYNSZU (KLUCZ, IDENT, NAZWA) VALUES (1, 'O1', 'Antena')",
             "INSERT INTO POJEMNIKI_NA_SMIECI (KLUCZ, NAZWA, RODZAJ) VALUES (2, 'Kontener', 'X')",
             "INSERT INTO POJEMNIKI_NA_SMIECI (KLUCZ, NAZWA, RODZAJ) VALUES (1, 'Pojemnik 120 l', 'M')",
             "INSERT INTO DEFINICJEKASYBANKU (KLUCZ, TYP, ID, NAZWA, PODMIOT_FINANSOWY) "
             "VALUES (1, 'K', 'KAS', 'Kasa główna', NULL)",
             "INSERT INTO DEFINICJEKASYBANKU (KLUCZ, TYP, ID, NAZWA, PODMIOT_FINANSOWY) "
             "VALUES (2, 'B', 'BNK', 'Bank wspólnoty', 700)",
             "INSERT INTO DOKUMENTYPOZACZYNSZOWE (ID, TYP, RODZAJ, NAZWA) VALUES ('A', 'WPL', 'R1', 'Wpłata')",
             "INSERT INTO DOKUMENTYPOZACZYNSZOWE (ID, TYP, RODZAJ, NAZWA) VALUES ('B', 'WYP', 'R2', 'Wypłata')",
             "INSERT INTO DOKUMENTYPOZACZYNSZOWE (ID, TYP, RODZAJ, NAZWA) VALUES ('C', 'INN', 'R3', 'Inny')",
             "INSERT INTO DOKUMENTYPOZACZYNSZOWE (ID, TYP, RODZAJ, NAZWA) VALUES ('D', 'XYZ', 'R4', 'Obcy')"})
        exec(sql);
}

// Compares the complete output, so a new section or a changed order shows up here. The absence
// codes decide several sections by their first letter: C and U enter UrlopyChorobyDoLiczenia,
// while C, U and Z each give two lines in PracaNieobecnosc, for days and for hours. X gives none
// there, but stays in the plain absence lists. A duty with 'E' in INNY gives four work lines and
// enters PraceEtatowe; D2 without it gives one.
TEST_F(SlownikiFinansowe, PayrollAndHousingDictionariesOfNoEntity)
{
    // The helper is a free function and Exec is a protected member, so the lambda carries the call
    // to it.
    PayrollAndHousingRows([&](const std::string& sql) { Exec(sql); });
    TQelParamList p;
    // The generator reads this section from the same list it fills. Container 1 of kind M becomes
    // "Mieszane Pojemnik 120 l", while kind X has no entry, so container 2 has blanks in place of
    // the kind.
    p.WriteAsString("RodzajePojemnikow", "M", "Mieszane");
    // Template entries come first in Czynsze_rozliczenia, followed by the rows of
    // DOKUMENTYPOZACZYNSZOWE with a prefix chosen by TYP: WPL gives W_A, WYP gives Y_B and INN
    // gives I_C. The unlisted type XYZ also gets I_, as I_D, but does not appear in
    // RodzajeDokumentowRozliczeniowych.
    p.WriteAsString("Czynsze_rozliczenia_wzorcowe", "C_CZM", "Czynsz");
    // The parallel section uses the same keys, but its values are the RODZAJ codes, so W_A gives
    // R1 where Czynsze_rozliczenia gives the name.
    p.WriteAsString("Czynsze_rozliczenia_rodzaj_wzorcowe", "C_CZM", "CZ");
    // A section already there is replaced.
    p.WriteAsString("Osiedla", "99", "stare");
    // Entity 0 means no entity. Estates, properties and buildings are listed in full, even estate
    // 3 with no property, and so are the registers of every owner. TabliceWyrazen is stricter and
    // keeps just the table without an owner. No Banki section is made.
    WczytajSlownikiFinansowe(p, 0);
    // ListyPlac shows both versions of list 1, ListyPlacOstWersje just the newer "Lista A2". The
    // individual schedule 3 is left out and the others are sorted by name. In EwidencjaPomocnicza
    // a NULL flag counts as active and 'N' removes the row. The supplement of type WP.ST is in
    // RodzajeStazowego and missing from RodzajeDodatkow1. The trailing space of 'OS1 ' is trimmed.
    EXPECT_EQ(p.GetParamText(),
              "[RodzajePojemnikow]\r\nM=Mieszane\r\n"
              "[Czynsze_rozliczenia_wzorcowe]\r\nC_CZM=Czynsz\r\n"
              "[Czynsze_rozliczenia_rodzaj_wzorcowe]\r\nC_CZM=CZ\r\n"
              "[Osiedla]\r\n1=OS1 : Osiedle Słoneczne\r\n2=OS2 : Osiedle Leśne\r\n3=OS3 : Osiedle puste\r\n"
              "[GrupyStanowisk]\r\nG1=Grupa 1\r\n"
              "[StanowiskaPracownicze]\r\nS1=Kierownik\r\nS2=Stanowisko\r\n"
              "[FunkcjePracownicze]\r\nF1=Funkcja\r\n"
              "[TypyDokumentowKadrowych]\r\nD1=Umowa\r\n"
              "[RodzajeUmow]\r\n1=Umowa o pracę\r\n2=Umowa zlecenie\r\n"
              "[ListyPlac]\r\n1=Lista A\r\n1=Lista A2\r\n2=Lista B\r\n"
              "[ListyPlacOstWersje]\r\n1=Lista A2\r\n2=Lista B\r\n"
              "[DefiniowaneDaneWyplat]\r\nW1=Wypłata\r\n"
              "[DefiniowaneDaneAngazy]\r\nA1=Angaż\r\n"
              "[DefiniowaneDaneKartyPracy]\r\nK1=Karta\r\n"
              "[WykazParametrowPlacowych]\r\nP1=Płaca minimalna\r\n"
              "[RodzajeDodatkow]\r\nD1=Dodatek\r\nD2=Stażowy\r\n"
              "[RodzajeDodatkow1]\r\nD1=Dodatek\r\n"
              "[KodyDodatkow]\r\nX;D1=Dodatek\r\nWP.ST;D2=Stażowy\r\n"
              "[RodzajeStazowego]\r\nD2=Stażowy\r\n"
              "[RodzajePotracen]\r\nP1=Zaliczka\r\n"
              "[KodyPotracen]\r\nZAL;P1=Zaliczka\r\n"
              "[GrafikiPracy]\r\n2=Grafik A\r\n1=Grafik B\r\n"
              "[RodzajeKursow]\r\nK1=BHP\r\n"
              "[RodzajeBadanLekarskich]\r\nB1=Okresowe\r\n"
              "[TypyDyzurow]\r\nD1=Dyżur etatowy\r\nD2=Dyżur zwykły\r\n"
              "[PraceEtatowe]\r\nD1=Dyżur etatowy\r\n"
              "[EwidencjaPomocnicza]\r\nE3=Aktywna\r\nE1=Bez znacznika\r\n"
              "[TabliceWyrazen]\r\n1=Tablica wspólna\r\n"
              "[RodzajeNieobecnosci]\r\nC2=Choroba\r\nX1=Inna\r\nZ1=Opieka\r\nUW=Urlop wypoczynkowy\r\n"
              "[UrlopyChorobyDoLiczenia]\r\nC2=Choroba\r\nUW=Urlop wypoczynkowy\r\n"
              "[PracaNieobecnosc]\r\n"
              "P.DN.D1=Dyżur etatowy - dni pracy należne\r\nP.DR.D1=Dyżur etatowy - dni pracy przepracowane\r\n"
              "P.GN.D1=Dyżur etatowy - godz pracy należne\r\nP.GR.D1=Dyżur etatowy - godz pracy przepracowane\r\n"
              "P.GR.D2=Dyżur zwykły\r\n"
              "N.DR.C2=Choroba - dni robocze\r\nN.GR.C2=Choroba - godz robocze\r\n"
              "N.DR.Z1=Opieka - dni robocze\r\nN.GR.Z1=Opieka - godz robocze\r\n"
              "N.DR.UW=Urlop wypoczynkowy - dni robocze\r\nN.GR.UW=Urlop wypoczynkowy - godz robocze\r\n"
              "[KodyNieobecnosci]\r\nC.322;C2=Choroba\r\nX.000;X1=Inna\r\nZ.111;Z1=Opieka\r\n"
              "U.UWP;UW=Urlop wypoczynkowy\r\n"
              "[KodyDlaRodzajuNieobecnosci]\r\nC2=C.322\r\nX1=X.000\r\nZ1=Z.111\r\nUW=U.UWP\r\n"
              "[Nieruchomosci]\r\n10=N1 : Lublin, Długa 5\r\n11=N2 : Lublin 7\r\n12=N3 : Zamość, Krótka\r\n"
              "13=N4 : Polna 1\r\n"
              "[Budowle]\r\n20=B1 : Lublin, Długa 5a\r\n21=B2 : Lublin 7\r\n22=B3 : Zamość, Krótka 2\r\n"
              "23=B4 : Polna 1\r\n"
              "[Inne_oplaty_czynszu]\r\n1=O1 : Antena\r\n"
              "[Inne_oplaty_czynszu1]\r\n1=Antena\r\n"
              "[RodzajePojemnikowNaSmieci]\r\n1=Mieszane Pojemnik 120 l\r\n2=  Kontener\r\n"
              "[PodstawoweRejestryRozliczeniowe]\r\nC=Naliczenia okresowe\r\nK=Dokumenty kasowe\r\n"
              "B=Dokumenty bankowe\r\nI=Dokumenty inne (PK)\r\nF=Przeksięgowania faktur\r\n"
              "DDM=Dodatki mieszkaniowe\r\nBO=Bilans otwarcia (import)\r\nKR=Korekty\r\n"
              "-=Dokumenty windykacyjne\r\n"
              "[PelneRejestryRozliczeniowe]\r\n2=Bank wspólnoty\r\n1=Kasa główna\r\n"
              "[RodzajeDokumentowRozliczeniowych]\r\nC_CZM=Opłata miesięczna\r\nC_FKT=Faktury czynszowe\r\n"
              "C_WCZ=Udział członkowski\r\nC_WBD=Wkład budowlany\r\nC_WMS=Wkład mieszkaniowy\r\n"
              "C_DWJ=Do wyjaśnienia\r\nI_C=Inny\r\nW_A=Wpłata (wpłaty)\r\nY_B=Wypłata (wypłaty)\r\n"
              "[Czynsze_rozliczenia]\r\nC_CZM=Czynsz\r\nI_C=Inny\r\nI_D=Obcy\r\nW_A=Wpłata\r\nY_B=Wypłata\r\n"
              "[Czynsze_rozliczenia_rodzaj]\r\nC_CZM=CZ\r\nI_C=R3\r\nI_D=R4\r\nW_A=R1\r\nY_B=R2\r\n");
}

// What depends on the entity: a community keeping its own books (700), one
// that does not, with a room the cooperative owns (701), and the
// cooperative's own property (below 0).
TEST_F(SlownikiFinansowe, HousingDictionariesByEntity)
{
    PayrollAndHousingRows([&](const std::string& sql) { Exec(sql); });
    struct Przypadek {
        std::int64_t podmiot;
        const char* osiedla;
        const char* nieruchomosci;
        const char* budowle;
        const char* rejestry;
        const char* tablice;
        const char* banki;   // nullptr: no section
    };
    // 700 is the one firm with a PODMIOTY_FINANSOWE row, so it gets its own table and register.
    // 701 has none and uses the shared table; its properties 12 and 13 lie in two estates, so both
    // are listed. For -1, property 11 has no community, and 12 joins it through room 30 of
    // ownership SPD; 13 stays out because room 31 is WL. Both lie in estate 2, so estate 1 is
    // dropped.
    const Przypadek przypadki[] = {
        {700, "1=OS1 : Osiedle Słoneczne", "10=N1 : Lublin, Długa 5", "20=B1 : Lublin, Długa 5a", "2=Bank wspólnoty",
         "2=Tablica firmy", "12 3456=PKO"},
        {701, "1=OS1 : Osiedle Słoneczne\n2=OS2 : Osiedle Leśne", "12=N3 : Zamość, Krótka\n13=N4 : Polna 1",
         "22=B3 : Zamość, Krótka 2\n23=B4 : Polna 1", "", "1=Tablica wspólna", ""},
        {-1, "2=OS2 : Osiedle Leśne", "11=N2 : Lublin 7\n12=N3 : Zamość, Krótka", "21=B2 : Lublin 7\n22=B3 : Zamość, Krótka 2",
         "1=Kasa główna", "1=Tablica wspólna", nullptr},
    };
    for (const Przypadek& c : przypadki) {
        // A new list for each case, so that a Banki section made for 700 or 701 cannot remain and
        // spoil the check that -1 has none.
        TQelParamList p;
        WczytajSlownikiFinansowe(p, c.podmiot);
        // Text() joins lines with a bare line feed and adds none at the end, unlike
        // GetParamText(), so the expected values above use "\n" between lines.
        const auto tekst = [&](const char* sekcja) { return p.GetSection(sekcja).Text(); };
        EXPECT_EQ(tekst("Osiedla"), c.osiedla) << c.podmiot;
        EXPECT_EQ(tekst("Nieruchomosci"), c.nieruchomosci) << c.podmiot;
        EXPECT_EQ(tekst("Budowle"), c.budowle) << c.podmiot;
        EXPECT_EQ(tekst("PelneRejestryRozliczeniowe"), c.rejestry) << c.podmiot;
        EXPECT_EQ(tekst("TabliceWyrazen"), c.tablice) << c.podmiot;
        // Presence is checked apart from content, because 701 has a NULL account number and still
        // gets the section, while -1 must not have it at all.
        EXPECT_EQ(p.IsSection("Banki"), c.banki != nullptr) << c.podmiot;
        if (c.banki) {
            EXPECT_EQ(tekst("Banki"), c.banki) << c.podmiot;
        }
    }
}

// A login's system data carries the generated sections of no entity, and
// none of them is stored; a change of the financial entity hands the
// program that entity's housing, register and bank sections.
TEST_F(SlownikiFinansowe, ALoginAndAnEntityChangeFillTheGeneratedSections)
{
    PayrollAndHousingRows([&](const std::string& sql) { Exec(sql); });
    TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    // Installed before the session is attached, because attaching it is the login that has to fill
    // the generated sections.
    InstalujSlownikiGenerowane(program);
    TQelProgram::SessionState sesja;
    sesja.database = std::shared_ptr<Connection>(db_->OpenAnother());
    program.AttachSession(std::move(sesja));
    // A reference to the program's own list, so the reads after the entity change see the new
    // content without fetching it again.
    TQelParamList& p = program.ProgramParams();
    for (const std::string& sekcja : SplitString(ListaSlownikowPlacowych(), ";"))
        EXPECT_TRUE(p.IsSection(sekcja)) << sekcja;
    EXPECT_EQ(p.GetSection("Nieruchomosci").Text(),
              "10=N1 : Lublin, Długa 5\n11=N2 : Lublin 7\n12=N3 : Zamość, Krótka\n13=N4 : Polna 1");
    EXPECT_EQ(p.GetSection("PelneRejestryRozliczeniowe").Text(), "2=Bank wspólnoty\n1=Kasa główna");
    EXPECT_FALSE(p.IsSection("Banki"));
    {
        // The check runs on the fixture's connection in its own block, so its transaction is
        // finished before the entity changes.
        Transaction t(db_->Db());
        // The brackets keep one name from matching a longer one: "[RodzajeDodatkow]" is not found
        // in "[RodzajeDodatkow1]". Each name is passed twice, once for each counted table, and
        // RDB$DATABASE holds exactly one row, so the query returns a single sum.
        for (const std::string& sekcja : SplitString(ListaSlownikowPlacowych(), ";"))
            EXPECT_EQ(QueryValue(t,
                                 "SELECT (SELECT COUNT(*) FROM SYSTEMU_DANE WHERE WYKAZYDANYCH CONTAINING ?) + "
                                 "(SELECT COUNT(*) FROM SYSTEM WHERE WYKAZYDANYCH CONTAINING ?) FROM RDB$DATABASE",
                                 {Variant("[" + sekcja + "]"), Variant("[" + sekcja + "]")})
                          .AsInteger(),
                      0)
                << sekcja;
        t.Commit();
    }

    std::vector<std::string> odswiezone;
    // Registered after the login, so the record holds just the notifications of the entity change.
    // Each entry is the group, a colon and the section name.
    program.AddDictionaryListener(
        [&](const std::string& grupa, const std::string& nazwa) { odswiezone.push_back(grupa + ":" + nazwa); });
    program.SetPodmiotFinansowy(700);
    // Each of the five sections that follow the entity is announced once, in this order. The group
    // is blank, hence the leading colon.
    EXPECT_EQ(odswiezone, (std::vector<std::string>{":Osiedla", ":Nieruchomosci", ":Budowle",
                                                    ":PelneRejestryRozliczeniowe", ":Banki"}));
    EXPECT_EQ(p.GetSection("Osiedla").Text(), "1=OS1 : Osiedle Słoneczne");
    EXPECT_EQ(p.GetSection("Nieruchomosci").Text(), "10=N1 : Lublin, Długa 5");
    EXPECT_EQ(p.GetSection("Budowle").Text(), "20=B1 : Lublin, Długa 5a");
    EXPECT_EQ(p.GetSection("PelneRejestryRozliczeniowe").Text(), "2=Bank wspólnoty");
    EXPECT_EQ(p.GetSection("Banki").Text(), "12 3456=PKO");
    // The other sections keep what the login loaded.
    EXPECT_EQ(p.GetSection("TabliceWyrazen").Text(), "1=Tablica wspólna");
    // Emptied so that the next check sees just what the second call adds. Setting the entity that
    // is already current must announce nothing.
    odswiezone.clear();
    program.SetPodmiotFinansowy(700);
    EXPECT_TRUE(odswiezone.empty());
    program.DetachSession();
}

} // namespace
