// A clinic visit and its service saved through their modules with the real
// NFZ checks and the real data guard over a database made by the updater's
// scripts: the codes the checks find land in the rows, and a visit of a
// settled stay is refused or asked about on the module's own edit.
#include "dRuchPrzychodni.h"
#include "dSwiadczeniaPacjenta.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "TestyNFZ.h"
#include "dSystem.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

// The real guard, offered with the clinic's visit data (no insurance
// answer stored: the office check is not part of these saves).
class VisitContext : public TobjTestyNFZiPodpisu, public DaneWizytyPrzychodni {
public:
    std::string RodzajObiektu() override { return "P"; }
    TdmZaklady* dmZaklady() override { return nullptr; }
    bool Pobierz_EWUS(std::int64_t, TDateTime) override { return false; }
    void DaneZEwusDoDataSeta(TQelClientDataSet&, TDateTime) override {}
    void EWUS_WGabinecie() override {}
};

class WizytaNFZ : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia', 'R')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, TYPDOWODU, DOWOD) VALUES (1, 'Kowalski', 'Jan', "
             "'44051401458', '1', '')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO ICD_10 (ROZDZIAL, KOD, KOD4, ETYKIETA) VALUES ('X', 'J06', '9', 'Ostre zakażenie')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, SCHEM_KROTN) VALUES (2, 'P2', 'OB')");
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
        testy_ = std::make_unique<TestyNFZ>(query_, [] { return Day(2024, 6, 15); });
        pacjenci_.CommandText = "SELECT * FROM PACJENCI WHERE KLUCZ = ?";
        pacjenci_.Params = {Variant(1)};
        pacjenci_.SetProvider(&system_->GeneralProvider());
        pacjenci_.Open();
        guard_.UstawSystem(system_.get());
        guard_.TypInstalacji = "A";
        guard_.FieldByName("pacjent").SetAsInteger(1);
        guard_.FieldByName("pobyt").SetAsInteger(100);
        guard_.FieldByName("wizyta").SetAsInteger(1);
        guard_.FieldByName("zaklad").SetAsInteger(10);
        guard_.FieldByName("PoczatekPobytu").SetAsDateTime(Day(2024, 6, 10, 8));
        guard_.FieldByName("KoniecPobytu").SetAsDateTime(Day(2024, 6, 10, 9));
        previousQuestion_ = UstawPytanieZmianDlaNFZ([this](const std::string& typ) {
            asked_.push_back(typ);
            return answer_;
        });
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override
    {
        SetUserInteraction(previous_);
        UstawPytanieZmianDlaNFZ(previousQuestion_);
        guard_.UstawSystem(nullptr);
        pacjenci_.Close();
        testy_.reset();
        query_.Close();
        system_->FreeProvider(provider_);
    }

    std::unique_ptr<TdmRuchPrzychodni> Visits()
    {
        RuchPrzychodniContext context;
        context.Nfz = testy_.get();
        context.Today = Day(2024, 6, 15);
        auto dm = std::make_unique<TdmRuchPrzychodni>(*system_, context);
        dm->objDaneWizyty = &guard_;
        dm->Pacjenci = &pacjenci_;
        return dm;
    }
    std::unique_ptr<TdmSwiadczeniaPacjenta> Services()
    {
        SwiadczeniaPacjentaContext context;
        context.Nfz = testy_.get();
        context.Today = Day(2024, 6, 15);
        auto dm = std::make_unique<TdmSwiadczeniaPacjenta>(*system_, context);
        dm->SetObjDaneWizyty(&guard_);
        dm->Pacjenci = &pacjenci_;
        return dm;
    }
    // Visit 1 of stay 100, NFZ-paid, on 10 June 2024, left in insert.
    static void NewVisit(TdmRuchPrzychodni& dm, const char* rozpoznanie)
    {
        dm.RuchPrzychodniOtworz(100, 10, 1, false);
        dm.RuchPrzychodni.Append();
        auto& v = dm.RuchPrzychodni;
        v.FieldByName("POBYT").SetAsInteger(100);
        v.FieldByName("WIZYTA").SetAsInteger(1);
        v.FieldByName("PACJENT").SetAsInteger(1);
        v.FieldByName("ZAKLAD").SetAsInteger(10);
        v.FieldByName("ROK").SetAsInteger(2024);
        v.FieldByName("NUMER").SetAsInteger(7);
        v.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10, 8));
        v.FieldByName("PRZ_OSOBA").SetAsInteger(5);
        v.FieldByName("CHOROBAZAS1").SetAsString(rozpoznanie);
        v.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
        v.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("O");
        v.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("01");
    }
    std::string Saved(TdmRuchPrzychodni& dm)
    {
        return Value("SELECT BLEDY_NFZ FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?",
                     {Variant(dm.RuchPrzychodni.FieldByName("ID_NFZ").AsInteger())})
            .AsString();
    }
    static std::string Failure(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const SilentAbort&) {
            return "(abort)";
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::unique_ptr<TestyNFZ> testy_;
    TQelClientDataSet pacjenci_;
    VisitContext guard_;
    std::vector<std::string> asked_;
    int answer_ = 0;
    PytanieZmianDlaNFZ previousQuestion_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(WizytaNFZ, VisitAndServiceSavedThroughTheirModulesStoreTheRealCodes)
{
    // A unit without its NFZ codes, a physician without symbol or staff
    // type, no diagnosis, no referral and no service yet.
    auto visits = Visits();
    NewVisit(*visits, "");
    visits->RuchPrzychodniZapisz();
    EXPECT_EQ(Saved(*visits), "4002;4003;4004;2001;2028;2050;4011;4020;3001");

    // The service of the visit: its product's contract is of another year.
    Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK) VALUES (4, 5, 2020)");
    auto services = Services();
    services->SwiadczeniaPacjentaOtworz(1, 100, 10, 1);
    services->SwiadczeniaPacjentaUtworz(guard_, 2, 3, 4, 5, 12.5, "G1", "OB", Day(2024, 6, 10), Day(2024, 6, 10), "");
    services->SwiadczeniaZapisz();
    const Variant service(services->SwiadczeniaPacjenta.FieldByName("KLUCZ").AsInteger());
    // 3003: contract of 2020 (the quantity is settled as it is set, so
    // there is no 3006).
    EXPECT_EQ(Value("SELECT BLEDY_NFZ FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {service}).AsString(), "3003");

    // What the module looks up for the check (the unit's codes, the
    // physician's data) and what the visit holds clear their codes; the
    // service found now carries its own code into the visit's list.
    Exec("UPDATE ZAKLADY SET NRJEDNOSTKI = '001', KOD_ODDZ_NFZ = '07' WHERE KLUCZ = 10");
    Exec("UPDATE OSOBY SET SYMBOL = '1234567', TYP_PERSONELU = '11', PESEL = '44051401458' WHERE KLUCZ = 5");
    Exec("UPDATE PRODUKTY_KONTRAKTU SET ROK = 2024");
    visits->RuchPrzychodniOtworz(visits->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger());
    visits->RuchPrzychodni.Edit();
    visits->RuchPrzychodni.FieldByName("CHOROBAZAS1").SetAsString("J06.9");
    visits->RuchPrzychodni.FieldByName("KODSWIADCZMZ").SetAsString("0001");
    visits->RuchPrzychodniZapisz();
    // Left: no NFZ branch, statement or basis on the visit.
    EXPECT_EQ(Saved(*visits), "2001;2028;2050");

    // The service's unit not testing service dates lets a service outside
    // the visit's day through (3007 otherwise).
    services->SwiadczeniaPacjenta.Edit();
    services->SwiadczeniaPacjenta.FieldByName("DATA_DO").SetAsDateTime(Day(2024, 6, 11));
    services->SwiadczeniaPacjenta.FieldByName("ILOSC_ROZL").SetAsFloat(1);
    services->SwiadczeniaZapisz();
    EXPECT_EQ(Value("SELECT BLEDY_NFZ FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {service}).AsString(), "3007");
    Exec("UPDATE ZAKLADY SET WSK_DATY_SWIADCZEN = 'T' WHERE KLUCZ = 10");
    auto again = Services();
    again->SwiadczeniaPacjentaOtworz(service.AsInteger());
    again->SwiadczeniaPacjenta.Edit();
    again->SwiadczeniaZapisz();
    EXPECT_EQ(Value("SELECT BLEDY_NFZ FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {service}).AsString(), "");
    visits->RuchPrzychodni.Edit();
    visits->RuchPrzychodniZapisz();
    EXPECT_EQ(Saved(*visits), "2001;2028;2050");
}

// A stored visit of stay 100 whose history says settled with NFZ.
class WizytaRozliczona : public WizytaNFZ {
protected:
    void SetUp() override
    {
        WizytaNFZ::SetUp();
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
             "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (900, 100, 1, 1, 10, 2024, 7, '2024-06-10 08:00', 5, 'N')");
        Exec("INSERT INTO HistoriaXML (klucz, pacjent, pobyt, wizyta, status_nfz, status_pe, ostatni_lp_nfz, "
             "ostatni_lp_pe, ostatnio_wyslane, ostatnia_zmiana) VALUES (1, 1, 100, 1, 'WR', '', 0, 0, "
             "'2024-06-12', '2024-06-11')");
    }
    TDateTime Stamp() { return Value("SELECT ostatnia_zmiana FROM HistoriaXML WHERE klucz = 1").AsDateTime(); }
};

TEST_F(WizytaRozliczona, EditWithoutTheRightIsRefused)
{
    auto dm = Visits();
    dm->RuchPrzychodniOtworz(900);
    EXPECT_EQ(Failure([&] { dm->RuchPrzychodni.Edit(); }), "Dane zostały rozliczone z NFZ !");
    EXPECT_EQ(dm->RuchPrzychodni.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(asked_.empty());
    EXPECT_DOUBLE_EQ(Stamp(), Day(2024, 6, 11));
}

TEST_F(WizytaRozliczona, EditWithTheRightAsksAndASavedChangeIsStampedForNfz)
{
    guard_.ZmianyPoRozliczeniuNFZ = true;
    auto dm = Visits();
    dm->RuchPrzychodniOtworz(900);
    // Cancelled: the visit stays as it was.
    answer_ = 0;
    EXPECT_EQ(Failure([&] { dm->RuchPrzychodni.Edit(); }), "(abort)");
    EXPECT_EQ(dm->RuchPrzychodni.State(), TDataSetState::dsBrowse);
    // Confirmed: the change is saved and the stay is marked changed for NFZ.
    answer_ = 2;
    const TDateTime before = Now();
    EXPECT_EQ(Failure([&] { dm->RuchPrzychodni.Edit(); }), "");
    EXPECT_EQ(dm->RuchPrzychodni.State(), TDataSetState::dsEdit);
    dm->RuchPrzychodni.FieldByName("UWAGI").SetAsString("po rozliczeniu");
    dm->RuchPrzychodniZapisz();
    EXPECT_EQ(asked_, (std::vector<std::string>{"R", "R"}));
    EXPECT_EQ(Value("SELECT UWAGI FROM RUCHPRZYCHODNI WHERE ID_NFZ = 900").AsString(), "po rozliczeniu");
    EXPECT_GT(Stamp(), before - 1.0 / 86400.0);
}

} // namespace
