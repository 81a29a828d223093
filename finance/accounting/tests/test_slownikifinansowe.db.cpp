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

class SlownikiFinansowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        params_.WriteAsString("RodzajeUmowNFZ", "01", "POZ");
        params_.WriteAsString("RodzajeUmowNFZ", "04", "AOS");
        params_.WriteAsString("OddzialyNFZ", "06", "Lubelski");
        params_.WriteAsString("OddzialyNFZ", "07", "Mazowiecki");
        zmienne_.WriteAsString("Firma", "Klucz", "9001");
        zmienne_.WriteAsString("Firma", "InstalacjaRUM", "R-1");
        zmienne_.WriteAsString("Domyslne", "KCh", "06");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA1, KOD_SWIADCZ) VALUES (9001, 'Przychodnia', '060/000123')");
    }
    void TearDown() override { SetDmSystem(nullptr); }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelParamList params_, zmienne_;
};

TEST_F(SlownikiFinansowe, TheGeneratedSectionsByName)
{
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
    struct Umowa {
        int klucz, aneks, rok;
        const char* numer;
        const char* rodzaj;
    };
    for (const Umowa& u : std::vector<Umowa>{{41, 0, 2026, "06-26-200", "04"},
                                            {42, 1, 2026, "06-26-200", "04"},
                                            {43, 0, 2026, "06-26-100", "01"},
                                            {46, 0, 2026, "06-26-400", "03"},
                                            {47, 0, 2026, "06-26-500", "08"},
                                            {44, 0, 2025, "06-25-100", "01"}})
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, RODZAJ_SWIADCZENIA) VALUES (?, ?, ?, ?, ?)",
             {Variant(u.klucz), Variant(u.aneks), Variant(u.numer), Variant(u.rok), Variant(u.rodzaj)});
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
    EXPECT_EQ(SlownikInstalacjiNFZ(false, params_, zmienne_), "0=06 Lubelski: 060/000123; instalacja: R-1\r\n")
        << "without installations the firm itself";
    EXPECT_EQ(SlownikInstalacjiNFZ(true, params_, zmienne_),
              " =Wszystkie instalacje\r\n0=06 Lubelski: 060/000123; instalacja: R-1\r\n");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (3, '07', '2', '070/000777')");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (2, '06', '5', NULL)");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, KOD_SWIADCZ) VALUES (1, '07', '1', '070/000111')");
    const std::string lines = "2=06 Lubelski: 060/000123; instalacja: 5\r\n"
                              "1=07 Mazowiecki: 070/000111; instalacja: 1\r\n"
                              "3=07 Mazowiecki: 070/000777; instalacja: 2\r\n";
    EXPECT_EQ(SlownikInstalacjiNFZ(false, params_, zmienne_), lines);
    EXPECT_EQ(SlownikInstalacjiNFZ(true, params_, zmienne_), " =Wszystkie instalacje\r\n" + lines);
    EXPECT_EQ(OpisInstalacjiNFZ(1, params_), "070/000111 : Mazowiecki");
    EXPECT_EQ(OpisInstalacjiNFZ(9, params_), " : ") << "a missing row";
    EXPECT_EQ(OpisInstalacjiNFZ(0, params_), "");
}

TEST_F(SlownikiFinansowe, PriceListsAndPackages)
{
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (1, 'A', 'Usługi')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (2, 'B', 'Badania')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA) VALUES (3, 'C', 'Apteka')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, NAZWA, PODMIOT_FINANSOWY) VALUES (4, 'A', 'Spółka', 9001)");
    EXPECT_EQ(SlownikCennikowPodmiotu("A;B", 0), "2=Badania\r\n1=Usługi\r\n");
    EXPECT_EQ(SlownikCennikowPodmiotu("", 0), "3=Apteka\r\n2=Badania\r\n1=Usługi\r\n");
    EXPECT_EQ(SlownikCennikowPodmiotu("A", 9001), "4=Spółka\r\n");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA) VALUES (11, 1, 'Porada')");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA) VALUES (12, 1, 'EKG')");
    EXPECT_EQ(SlownikCenCennika(1), "12=EKG\r\n11=Porada\r\n");
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (1, 1, 9001, TIMESTAMP '2026-01-01 00:00')");
    Exec("INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 1, 'ZLOTY', 'Pakiet złoty')");
    Exec("INSERT INTO PAKIETYPACJENTOW (PACJENT, FIRMA, PAKIET, DATA_OD) VALUES (5, 9001, 'ZLOTY', "
         "TIMESTAMP '2026-02-01 00:00')");
    EXPECT_EQ(SlownikPakietowFirmy(9001, false, EncodeDate(2026, 3, 1)), "ZLOTY=ZLOTY : Pakiet złoty\r\n");
    EXPECT_EQ(SlownikPakietowFirmy(9001, true, EncodeDate(2026, 3, 1)), "ZLOTY|9001=ZLOTY : Pakiet złoty\r\n");
    EXPECT_EQ(SlownikPakietowFirmy(9001, false, EncodeDate(2025, 3, 1)), "") << "before the contract";
    EXPECT_EQ(SlownikPakietowPacjenta(5, EncodeDate(2026, 3, 1)), "ZLOTY|9001=ZLOTY : Pakiet złoty\r\n");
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
    sesja.database = std::shared_ptr<Connection>(db_->OpenAnother());
    program.AttachSession(std::move(sesja));
    InstalujSlownikiGenerowane(program);
    program.LoadProgramGroup("2026");
    const ParamSection* s = program.ProgramParams().FindSection("2026:UmowyNFZ_bez_aneksu");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Lines(), std::vector<std::string>{"43=06-26-100 : "});
    ASSERT_NE(program.ProgramParams().FindSection("2026:OstatnieUmowyNFZ_POZ_01"), nullptr);
    Transaction t(db_->Db());
    const Variant stored = QueryValue(t, "SELECT COUNT(*) FROM SYSTEM WHERE WYKAZYDANYCH CONTAINING 'UmowyNFZ'");
    t.Commit();
    EXPECT_EQ(stored.AsInteger(), 0);
    program.DetachSession();
}

} // namespace
