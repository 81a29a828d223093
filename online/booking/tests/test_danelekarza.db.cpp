// A person's portal data: the portal's dictionaries, the doctor's addresses
// tied to the local units and the services of each, the portal id kept
// unique among persons when saved.
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/RegisterDatabaseTest.h"

#include "DaneLekarzaZNL.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "dDataBase.h"
#include "dOsoby.h"
#include "dZnanyLekarz.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace qel;
using qel::booking::TdmDaneLekarzaZNL;
using qel::test::FakeZnanyLekarz;
using qel::test::TestCa;

namespace {

using Wiersz = std::tuple<std::int64_t, std::string, std::int64_t, std::string, std::string>;

// Person 3 carries portal id 202 and the link "303=20" in PRAWA, while the fake offers that doctor
// two addresses, so one address has a unit and the other has none. The tests drive dm_ and then
// compare its data sets, the module's fields, the stored rows and the requests the fake recorded.
class DaneLekarzaZNL : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        session_.Connect(db_->Options());
        // ZNL_IDENT stays null here although PRAWA already names 202, so the save test can see the
        // column being filled.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL, PRAWA) VALUES (3, 'Lis', 'Adam', 'M', '44051401458', ?)",
             {Variant(FakeZnanyLekarz::PrawaLekarza("202", "303=20"))});
        // Person 4 holds 555 in the column alone, with no PRAWA; that is enough for the id to
        // count as taken.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, ZNL_IDENT) VALUES (4, 'Wilk', 'Jan', '555')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Poradnia', 'P', '[Domyslne]')");
        modul_ = znl_.NowyModul();
        dm_ = std::make_unique<TdmDaneLekarzaZNL>(*system_, *modul_);
    }
    void TearDown() override
    {
        // dm_ was built on *modul_, so it has to go before the module does.
        dm_.reset();
        modul_.reset();
    }
    std::vector<Wiersz> Dozodory()
    {
        std::vector<Wiersz> w;
        TQelClientDataSet& d = dm_->Dozodory;
        for (d.First(); !d.Eof(); d.Next())
            w.emplace_back(d.FieldByName("ZNL_Ident").AsInteger(), d.FieldByName("ZNL_Name").AsString(),
                           d.FieldByName("Klucz").AsInteger(), d.FieldByName("Nazwa").AsString(),
                           d.FieldByName("Grupa").AsString());
        // Back to the first row: the tests go on from address 303, and one Next() then reaches
        // 304. Without this the set would stay at its end, and the checks of the current address
        // would read the wrong place.
        d.First();
        return w;
    }

    TestCa ca_;
    // The order of the members matters: the fake takes ca_, and znl_ takes both of them and the
    // address of log_, so each must be constructed before znl_ and outlive it.
    FakeZnanyLekarz fake_{ca_};
    TdmDataBase session_;
    std::vector<std::string> log_;
    qel::test::ZnanyLekarzNaFake znl_{ca_, fake_, &log_};
    std::unique_ptr<booking::TdmZnanyLekarz> modul_;
    std::unique_ptr<TdmDaneLekarzaZNL> dm_;
};

// Follows one person from the stored link to what the form shows: the id selects the doctor, the
// portal gives the addresses, "303=20" gives the first one its unit, and the services come from
// the portal by address.
TEST_F(DaneLekarzaZNL, TheDoctorsAddressesAreTiedToTheUnitsAndShowTheirServices)
{
    ASSERT_TRUE(dm_->WczytajSlownikiZNL());
    EXPECT_EQ(dm_->SlownikUslug(),
              (std::vector<std::string>{"11=Konsultacja", "12=Kontrola", "21=USG", "31=Szczepienie"}));
    EXPECT_EQ(dm_->SlownikLekarzy(), (std::vector<std::string>{"202=Kowalska Anna"}));
    EXPECT_TRUE(modul_->SaDaneZNL);

    int powiadomienia = 0;
    // Registered after the dictionaries are read, so the single call counted below belongs to the
    // choice of the person.
    modul_->RejestrujPowiadamianie(this, [&](const void*) { ++powiadomienia; });
    dm_->SetKluczOsoby(3);
    EXPECT_EQ(powiadomienia, 1);
    EXPECT_EQ(dm_->ZNL_Ident(), "202");
    EXPECT_EQ(modul_->DoctorId(), "202");
    EXPECT_TRUE(dm_->SaDaneDoktora());
    EXPECT_EQ(modul_->Dozodory, (std::vector<std::string>{"303=20"}));
    // 304 is missing from the stored links, so its row is still listed, with unit key 0 and empty
    // unit columns.
    EXPECT_EQ(Dozodory(), (std::vector<Wiersz>{{303, "Gabinet 1", 20, "Poradnia", "P"}, {304, "Gabinet 2", 0, "", ""}}));
    EXPECT_EQ(dm_->SpecjalnosciDozodoru(), (std::vector<std::string>{"11=Konsultacja", "12=Kontrola"}));
    // The services shown follow the current row. Address 304 has no unit, so its list is empty,
    // although "21=USG" is held under [ZNL_304] below.
    dm_->Dozodory.Next();
    EXPECT_TRUE(dm_->SpecjalnosciDozodoru().empty());
    // A linked address has its services twice, under the unit's key [20] and under [ZNL_303]; the
    // unlinked 304 has the address section alone.
    EXPECT_EQ(dm_->Specjalnosci().GetParamText(),
              "[20]\r\n11=Konsultacja\r\n12=Kontrola\r\n[ZNL_303]\r\n11=Konsultacja\r\n12=Kontrola\r\n"
              "[ZNL_304]\r\n21=USG\r\n");
    EXPECT_EQ(modul_->SpecjalnosciDoktora, dm_->Specjalnosci().GetParamText());
    // The listener refers to a local counter, so it must be taken off before the test body ends;
    // the module lives on until TearDown.
    modul_->WyrejestrujPowiadamianie(this);
}

// A doctor id the portal does not know, no id at all and a refused token:
// no addresses, the flags stay down.
TEST_F(DaneLekarzaZNL, AnUnknownDoctorOrARefusedPortalLeavesNothingShown)
{
    struct Przypadek {
        const char* prawa;
        bool dobreHaslo;
    };
    // The third case uses an id the portal does know, so there the empty result can come from the
    // refused token alone.
    for (const Przypadek& p : {Przypadek{"999", true}, Przypadek{"", true}, Przypadek{"202", false}}) {
        SCOPED_TRACE(p.prawa);
        Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 3", {Variant(FakeZnanyLekarz::PrawaLekarza(p.prawa, "303=20"))});
        fake_.TokenAnswer = p.dobreHaslo ? "" : R"({"error":"invalid_client"})";
        // The old dm_ is built on the old module and is released before that module is replaced. A
        // fresh module for each case keeps a token, flag or address of the previous case from
        // passing the checks.
        dm_.reset();
        modul_ = znl_.NowyModul();
        dm_ = std::make_unique<TdmDaneLekarzaZNL>(*system_, *modul_);
        EXPECT_EQ(dm_->WczytajSlownikiZNL(), p.dobreHaslo);
        if (!p.dobreHaslo) {
            EXPECT_TRUE(dm_->SlownikUslug().empty());
            EXPECT_TRUE(dm_->SlownikLekarzy().empty());
        }
        dm_->SetKluczOsoby(3);
        // The id shown comes from the person's own data, so it stays visible even when the portal
        // does not confirm it.
        EXPECT_EQ(dm_->ZNL_Ident(), p.prawa);
        EXPECT_FALSE(dm_->SaDaneDoktora());
        EXPECT_FALSE(modul_->SaDaneDoktora);
        EXPECT_TRUE(Dozodory().empty());
        EXPECT_TRUE(dm_->SpecjalnosciDozodoru().empty());
    }
}

// The link's listeners read the module when told: the portal's data are
// flagged by then; a person whose doctor cannot be read from the portal
// leaves the link with that person's doctor and addresses, nothing of the
// person before, and the listeners are told of it.
TEST_F(DaneLekarzaZNL, TheListenersAreToldWhatTheModuleHoldsAlsoWhenThePortalFails)
{
    std::vector<std::string> widziane;
    // The text is put together inside the call, so it records the module's state at the moment of
    // the notification and not what it holds afterwards.
    modul_->RejestrujPowiadamianie(this, [&](const void*) {
        widziane.push_back(std::string(modul_->SaDaneZNL ? "ZNL " : "- ") + modul_->DoctorId() + " " +
                           (modul_->Dozodory.empty() ? "" : modul_->Dozodory.front()));
    });
    ASSERT_TRUE(dm_->WczytajSlownikiZNL());
    // No person is chosen yet, so the doctor id and the first address are both empty: "ZNL ",
    // nothing, a space, nothing, which leaves the two spaces.
    EXPECT_EQ(widziane, std::vector<std::string>{"ZNL  "});
    modul_->WyrejestrujPowiadamianie(this);

    // With no client id or secret set, the module refuses by itself, which lets the test tell this
    // failure from a refusal sent by the portal.
    booking::UstawieniaZnanegoLekarza bezKlienta;
    bezKlienta.Facility = fake_.Facility;
    bezKlienta.Url = fake_.Base();
    booking::TdmZnanyLekarz modul(bezKlienta);
    TdmDaneLekarzaZNL dm(*system_, modul);
    // Stands for what a previous person left behind: another doctor, another address and the flag
    // raised. All three must be gone when the listener is called.
    modul.SetDoctorId("999");
    modul.Dozodory = {"777=9"};
    modul.SaDaneDoktora = true;
    widziane.clear();
    const std::size_t zapytania = fake_.Requests().size();
    modul.RejestrujPowiadamianie(this, [&](const void*) {
        widziane.push_back(modul.DoctorId() + " " + (modul.Dozodory.empty() ? "" : modul.Dozodory.front()) +
                           (modul.SaDaneDoktora ? " doktor" : ""));
    });
    try {
        dm.SetKluczOsoby(3);
        // ADD_FAILURE lets the test run on, so the checks of the listener and of the request count
        // below are still made.
        ADD_FAILURE() << "the portal was reached";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak danych identyfikacyjnych w Znanym Lekarzu");
    }
    // One call, made although SetKluczOsoby throws: the id and the address come from person 3's
    // stored data, and the missing " doktor" shows the flag was lowered.
    EXPECT_EQ(widziane, std::vector<std::string>{"202 303=20"});
    EXPECT_EQ(fake_.Requests().size(), zapytania);
}

// The id chosen is stored in the parameters and in OSOBY.ZNL_IDENT; one held
// by another person is refused before anything is written.
TEST_F(DaneLekarzaZNL, SavingKeepsThePortalIdUniqueAmongPersons)
{
    ASSERT_TRUE(dm_->WczytajSlownikiZNL());
    dm_->SetKluczOsoby(3);
    TdmOsoby& o = dm_->Osoby();
    // Both sets are put into edit, the person's record and the set of its parameters; the id is
    // typed into the latter and posted before the check reads it.
    o.Osoby.Edit();
    o.OsobyPrawaMemo.Edit();
    o.OsobyPrawaMemo.FieldByName("ZNL_Ident").SetAsString("555");
    o.OsobyPrawaMemo.Post();
    try {
        dm_->SprawdzPrzedZapisem();
        FAIL() << "no refusal";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Wskazany identyfikator przydzielono już innej osobie");
    }
    // The refusal leaves the edit open, so the id can be corrected and saved in the same edit, as
    // the steps below do.
    EXPECT_TRUE(dm_->Edycja());
    EXPECT_TRUE(Value("SELECT ZNL_IDENT FROM OSOBY WHERE KLUCZ = 3").IsNull());
    EXPECT_EQ(TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 3").AsString())
                  .ReadAsString("ZnanyLekarz", "ZNL_Ident", ""),
              "202");

    o.OsobyPrawaMemo.Edit();
    o.OsobyPrawaMemo.FieldByName("ZNL_Ident").SetAsString("202");
    o.OsobyPrawaMemo.Post();
    // 202 is already in this person's own parameters and nobody else has it, so the check passes.
    // Zapisz then closes the edit and writes the id to ZNL_IDENT as well.
    dm_->SprawdzPrzedZapisem();
    dm_->Zapisz();
    EXPECT_FALSE(dm_->Edycja());
    EXPECT_EQ(Value("SELECT ZNL_IDENT FROM OSOBY WHERE KLUCZ = 3").AsString(), "202");
    EXPECT_EQ(TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 3").AsString())
                  .ReadAsString("ZnanyLekarz", "ZNL_Ident", ""),
              "202");
    EXPECT_EQ(Dozodory().size(), 2u);
}

TDateTime Chwila(const char* iso) { return IsoToDateTime(iso, 0); }

// Gives the message of the exception a step throws, or an empty text when it completes, so one
// comparison covers both a refusal and a success.
std::string Komunikat(const std::function<void()>& krok)
{
    try {
        krok();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// "Dodaj": a name listed for the unit (any letter case) is refused before
// the portal is asked; another is added at the address and shown.
TEST_F(DaneLekarzaZNL, AServiceIsAddedAtTheAddressUnlessItsNameIsListed)
{
    dm_->SetKluczOsoby(3);
    // Counted after the person is chosen, so requests already made for that, the token's among
    // them, stay out of the comparison.
    const std::size_t zapytania = fake_.Requests("POST").size();
    EXPECT_EQ(Komunikat([&] { dm_->SprawdzNowaSpecjalnosc("KONTROLA"); }),
              "Podana nazwa specjalności już występuje w wykazie dla lekarza");
    EXPECT_EQ(fake_.Requests("POST").size(), zapytania);
    EXPECT_EQ(Komunikat([&] { dm_->SprawdzNowaSpecjalnosc("Szczepienie"); }), "");
    // 31 is the id in the portal's dictionary. The service at the address gets an id of its own,
    // and the list below shows that one, 902, and not 31.
    dm_->DodajSpecjalnosc("31");
    const std::vector<FakeZnanyLekarz::Zapytanie> post = fake_.Requests("POST");
    ASSERT_EQ(post.size(), zapytania + 1);
    EXPECT_EQ(post.back().target, "/api/v3/integration/facilities/101/doctors/202/addresses/303/services");
    EXPECT_EQ(dm_->Dozodory.FieldByName("Klucz").AsInteger(), 20);
    // The fake's ids: the token took 901, the new service is 902.
    EXPECT_EQ(dm_->SpecjalnosciDozodoru(), (std::vector<std::string>{"11=Konsultacja", "12=Kontrola", "902=Nowa"}));
}

// "Podłącz/zmień": the second address stands for a unit and shows the
// address's services; the map is stored in the person's data.
TEST_F(DaneLekarzaZNL, AnAddressLinkedToAUnitShowsItsServicesAndIsStored)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (21, 'Pracownia USG', 'D', '[Domyslne]')");
    dm_->SetKluczOsoby(3);
    // PrzygotujPodlaczenie works on the current row, so the set is first moved from 303 to 304.
    dm_->Dozodory.Next();
    dm_->PrzygotujPodlaczenie(21);
    dm_->ZapiszSpecjalnosci();
    EXPECT_FALSE(dm_->Edycja());
    EXPECT_EQ(Dozodory(), (std::vector<Wiersz>{{303, "Gabinet 1", 20, "Poradnia", "P"},
                                               {304, "Gabinet 2", 21, "Pracownia USG", "D"}}));
    // Dozodory() left the set on its first row, so 304 has to be reached again before its services
    // are read.
    dm_->Dozodory.Next();
    EXPECT_EQ(dm_->SpecjalnosciDozodoru(), (std::vector<std::string>{"21=USG"}));
    // The link must reach the module as well as the database; otherwise the module would go on
    // with the old map until the person is chosen again.
    EXPECT_EQ(modul_->Dozodory, (std::vector<std::string>{"303=20", "304=21"}));
    EXPECT_EQ(TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 3").AsString())
                  .ReadAsMemo("ZnanyLekarz", "ZNL_Dozodory"),
              "303=20\n304=21");
}

// "Usuń": refused while the person's weekly calendar or a duty from today
// offers the service; a portal refusal changes nothing stored; else the
// service leaves the unit's and the address's lists in the person's data.
TEST_F(DaneLekarzaZNL, AServiceInUseOrRefusedByThePortalIsNotRemoved)
{
    // The weekly calendar reaches the person through several rows: OSOBA_GRAF ties person 3 to
    // schedule 1, GRAFIK_TYGODNIOWY gives that schedule a week, and DEF_DYZURU puts service 11
    // into it.
    Exec("INSERT INTO GRAFIK (KLUCZ, NAZWA) VALUES (1, 'Poradnia')");
    Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA) VALUES (1, 'Parzysty')");
    Exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (1, 1, 1)");
    Exec("INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) VALUES (1, 3, 1)");
    Exec("INSERT INTO DEF_DYZURU (KLUCZ, GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, ZAKLAD, ZNANYLEKARZ) "
         "VALUES (1, 1, 2, '08:00', '04:30', 'POR', 20, 11)");
    // Tomorrow's duty offers service 12 and lasts a quarter of a day, six hours. The next row is
    // the same for yesterday with service 13, which is why 13 may be removed.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, DATA_OD, DATA_DO, ZNANYLEKARZ) VALUES (1, 3, 20, ?, ?, 12)",
         {Variant::FromDateTime(Today() + 1), Variant::FromDateTime(Today() + 1.25)});
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, DATA_OD, DATA_DO, ZNANYLEKARZ) VALUES (2, 3, 20, ?, ?, 13)",
         {Variant::FromDateTime(Today() - 1), Variant::FromDateTime(Today() - 0.75)});
    dm_->SetKluczOsoby(3);
    EXPECT_EQ(Komunikat([&] { dm_->SprawdzUsuniecieSpecjalnosci("11"); }),
              "Specjalność występuje w kalendarzu tygodniowym lekarza");
    EXPECT_EQ(Komunikat([&] { dm_->SprawdzUsuniecieSpecjalnosci("12"); }), "Specjalność występuje w grafiku lekarza");
    EXPECT_EQ(Komunikat([&] { dm_->SprawdzUsuniecieSpecjalnosci("13"); }), "");

    fake_.ServiceDeleteStatus = 500;
    // rfind with position 0 can match at the very start alone, so this checks the prefix and
    // leaves the portal's part of the message open.
    EXPECT_EQ(Komunikat([&] { dm_->UsunSpecjalnoscWSerwisie("12"); }).rfind("Wystąpił błąd : ", 0), 0u);
    EXPECT_FALSE(dm_->Edycja());
    fake_.ServiceDeleteStatus = 204;
    // Service 12 is still offered by tomorrow's duty, yet the call goes through: it does not
    // repeat the check for use, so a caller has to run SprawdzUsuniecieSpecjalnosci first.
    dm_->UsunSpecjalnoscWSerwisie("12");
    EXPECT_EQ(fake_.Requests("DELETE").back().target,
              "/api/v3/integration/facilities/101/doctors/202/addresses/303/services/12");
    // Removal at the portal and removal from the person's data are separate steps. This one
    // prepares the lists without 12, and ZapiszSpecjalnosci stores them.
    dm_->PrzygotujBezSpecjalnosci("12");
    dm_->ZapiszSpecjalnosci();
    EXPECT_FALSE(dm_->Edycja());
    EXPECT_EQ(dm_->SpecjalnosciDozodoru(), (std::vector<std::string>{"11=Konsultacja"}));
    // The services are a parameter text kept as a memo inside PRAWA, hence the two readings. 12 is
    // gone from both [20] and [ZNL_303], while [ZNL_304] is unchanged.
    EXPECT_EQ(TQelParamList(TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 3").AsString())
                                .ReadAsMemo("ZnanyLekarz", "ZNL_Specjalnosci"))
                  .GetParamText(),
              "[20]\n11=Konsultacja\n[ZNL_303]\n11=Konsultacja\n[ZNL_304]\n21=USG");
    EXPECT_EQ(modul_->SpecjalnosciDoktora, dm_->Specjalnosci().GetParamText());
}

// Slots grouped by day: the slot length comes from the day's first two
// slots and is worked out again for every day.
TEST(SlotyDnia, SlotsAreGroupedPerDayWithTheLengthOfTheDaysFirstTwo)
{
    struct Przypadek {
        std::vector<const char*> starty;
        std::vector<std::tuple<const char*, const char*, int>> dni;
    };
    // The day's end is its last start plus the slot length. First case: 09:00 and 09:20 give 20
    // minutes, so 10:00 ends at 10:20, and the gap before it does not matter. A single slot gives
    // no length, so its end equals its start. In the third case the second day has 30 minutes of
    // its own: 09:00 ends at 09:30.
    const Przypadek przypadki[] = {
        {{"2027-01-04T09:00", "2027-01-04T09:20", "2027-01-04T10:00"}, {{"2027-01-04T09:00", "2027-01-04T10:20", 3}}},
        {{"2027-01-04T12:00"}, {{"2027-01-04T12:00", "2027-01-04T12:00", 1}}},
        {{"2027-01-04T09:00", "2027-01-04T09:20", "2027-01-05T08:00", "2027-01-05T08:30", "2027-01-05T09:00"},
         {{"2027-01-04T09:00", "2027-01-04T09:40", 2}, {"2027-01-05T08:00", "2027-01-05T09:30", 3}}},
        {{}, {}},
    };
    for (const Przypadek& p : przypadki) {
        std::vector<TDateTime> starty;
        for (const char* s : p.starty)
            starty.push_back(Chwila(s));
        std::vector<booking::DzienSlotow> oczekiwane;
        for (const auto& [od, koniec, ilosc] : p.dni)
            oczekiwane.push_back({Chwila(od), Chwila(koniec), ilosc});
        const std::vector<booking::DzienSlotow> dni = booking::PogrupujSloty(starty);
        // The sizes must agree before the loop, which indexes both vectors by the same number.
        ASSERT_EQ(dni.size(), oczekiwane.size());
        for (std::size_t i = 0; i < dni.size(); ++i) {
            // The times are fractions of a day in floating point, so they are compared with a
            // tolerance; 1e-7 of a day is under 9 milliseconds.
            EXPECT_NEAR(dni[i].Od, oczekiwane[i].Od, 1e-7) << i;
            EXPECT_NEAR(dni[i].Do, oczekiwane[i].Do, 1e-7) << i;
            EXPECT_EQ(dni[i].Ilosc, oczekiwane[i].Ilosc) << i;
        }
    }
}

// The free slots of the current address for the period, one row a day with
// the weekday's abbreviation; an end before the start is refused.
TEST_F(DaneLekarzaZNL, TheFreeSlotsOfThePeriodAreListedPerDay)
{
    fake_.FreeSlots = {"2027-01-04T09:00:00", "2027-01-04T09:20:00", "2027-01-04T10:00:00", "2027-01-05T12:00:00"};
    // The weekday names are numbered from Sunday as 1, so Monday 4 January 2027 takes entry 2,
    // "Pn", and the Tuesday after it entry 3, "Wt".
    const TQelParamList parametry("[DniTygodniaSkrOdNiedzieli]\n1=Nd\n2=Pn\n3=Wt\n4=Śr\n5=Cz\n6=Pt\n7=So\n");
    dm_->SetKluczOsoby(3);
    // The hours are there to show that whole days are asked for: 15:00 on the 4th becomes the
    // start of that day, and 08:00 on the 11th becomes the start of the 12th, so the last day is
    // included.
    dm_->PobierzDyzury(Chwila("2027-01-04T15:00"), Chwila("2027-01-11T08:00"), parametry);
    using Dzien = std::tuple<std::string, std::string, std::string, std::string, std::int64_t>;
    std::vector<Dzien> dni;
    TQelClientDataSet& d = dm_->Dyzury;
    for (d.First(); !d.Eof(); d.Next())
        dni.emplace_back(d.FieldByName("Data").AsString(), d.FieldByName("Opis").AsString(),
                         d.FieldByName("Godz_od").AsString(), d.FieldByName("Godz_do").AsString(),
                         d.FieldByName("Ilosc").AsInteger());
    EXPECT_EQ(dni, (std::vector<Dzien>{{"04-01-2027", "Pn", "09:00", "10:20", 3}, {"05-01-2027", "Wt", "12:00", "12:00", 1}}));
    const std::vector<FakeZnanyLekarz::Zapytanie> get = fake_.Requests("GET");
    ASSERT_FALSE(get.empty());
    // The fake keeps the target undecoded, so the plus sign and the colons of the time stamps are
    // expected in their encoded forms; a bare plus in a query is commonly read as a space.
    EXPECT_EQ(get.back().target,
              "/api/v3/integration/facilities/101/doctors/202/addresses/303/slots?start=" +
                  DateTimeToIsoUtc("%2B", "%3A", Chwila("2027-01-04")) +
                  "&end=" + DateTimeToIsoUtc("%2B", "%3A", Chwila("2027-01-12")));

    const std::size_t zapytania = fake_.Requests().size();
    try {
        dm_->PobierzDyzury(Chwila("2027-01-04"), Chwila("2027-01-03"), parametry);
        FAIL() << "no refusal";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Data końca okresu wcześniejsza od początku");
    }
    EXPECT_EQ(fake_.Requests().size(), zapytania);
    // The refused period leaves the two rows of the earlier reading in place, so the check of the
    // dates comes before the set is cleared.
    EXPECT_EQ(dm_->Dyzury.RecordCount(), 2);
}

} // namespace
