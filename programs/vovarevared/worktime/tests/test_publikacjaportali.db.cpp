// The publication of duties and absences to the online portal and the
// booking portal on a database made by the updater's scripts, against
// recording fakes of both: which duties qualify, the counts, the orders the
// answers mark, the booking-portal deletions per unit and day and the slots
// sent again, the breaks of an absence recorded one by one (also when a
// later one fails), the refusals, the stand-ins, and two workstations
// exporting one month at once.
#include "dPublikacjaPortali.h"

#include "PortaleDyzurowFake.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "RekordyPortalu.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::PortalDyzurowFake;
using qel::test::ZnanyLekarzDyzurowFake;

namespace {

constexpr std::int64_t kOsoba = 7;
// The modules get this as their current day, so the tests don't depend on the clock: a duty on the
// 10th is past, and one on the 11th or later can still be published.
const TDateTime kDzis = EncodeDate(2027, 1, 11);

TDateTime Dzien(int d, int h = 0, int m = 0) { return EncodeDate(2027, 1, d) + EncodeTime(h, m, 0, 0); }

// Answers Yes, records what it was shown; safe for two threads.
class Odpowiedzi : public UserInteraction {
public:
    bool AskYesNo(const std::string& text) override
    {
        // The object is installed through SetUserInteraction and both workstation threads report
        // to it, so each access to the lists takes the lock.
        std::lock_guard<std::mutex> l(m_);
        pytania.push_back(text);
        return tak;
    }
    void InfoMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> l(m_);
        komunikaty.push_back(text);
    }
    // Errors land in the same list as messages, in the order shown. InfoMessage takes the lock
    // itself; locking here too would deadlock, as std::mutex is not recursive.
    void ErrorMessage(const std::string& text) override { InfoMessage(text); }
    std::vector<std::string> pytania, komunikaty;
    bool tak = true;

private:
    std::mutex m_;
};

class PublikacjaPortali : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Only person 7 can be published: person 8 has no symbol and person 9 is not marked for
        // the portal. Among the units below, 5 and 6 are marked and 9 is not.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, WPORTALU, SYMBOL) VALUES (7, 'Lis', 'Jan', 'T', 'AB12')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, WPORTALU, SYMBOL) VALUES (8, 'Sowa', 'Ewa', 'T', NULL)");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, WPORTALU, SYMBOL) VALUES (9, 'Kos', 'Ola', 'N', 'KO1')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, AKTYWNY, WPORTALU) VALUES (5, 'P', 'Poradnia', 'T', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, AKTYWNY, WPORTALU) VALUES (6, 'P', 'Gabinet', 'T', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, AKTYWNY) VALUES (9, 'P', 'Punkt', 'T')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop wypoczynkowy', 'U.UWP')");
        ui_ = std::make_shared<Odpowiedzi>();
        // The previous handler is kept so that TearDown can put it back; otherwise later tests
        // would go on talking to this one.
        poprzednia_ = SetUserInteraction(ui_);
        // Pairs a booking-portal address with a unit key: address 303 serves unit 5 and 304 serves
        // unit 6. The expected calls show the address, not the unit.
        znl_.Dozodory = "303=5\n304=6";
        m_ = Modul(*system_, 1, &db_->Db());
    }
    void TearDown() override
    {
        // The module goes first, while the handler, the fakes and the database it uses are all
        // still in place.
        m_.reset();
        SetUserInteraction(poprzednia_);
    }
    // Builds a module set up like a workstation's. The system, connection number and lock
    // connection are parameters so that the two-workstation test can give each desk its own, while
    // both still reach the same portal fakes.
    std::unique_ptr<TdmPublikacjaPortali> Modul(TdmSystem& system, int polaczenie, Connection* blokady)
    {
        auto m = std::make_unique<TdmPublikacjaPortali>(system);
        m->Blokady = blokady;
        m->Dzis = kDzis;
        m->WPortalu = true;
        m->Uzytkownik = 1;
        m->IdPolaczenia = polaczenie;
        m->ZnanyLekarz = &znl_;
        // Gives duty type POR the name "Porada", which is what the registration record carries.
        m->Parametry.WriteAsString("TypyDyzurow", "POR", "Porada");
        // Every call makes a new intermediary, but all of them pass on to the one portal_, so its
        // record of calls survives the individual objects. The lambda holds this, so the module
        // must not outlive the fixture.
        m->NowyTeleSerwer = [this] { return std::unique_ptr<TdmTeleSerwer>(new qel::test::PortalDyzurowPosrednik(portal_)); };
        return m;
    }
    void Dyzur(std::int64_t klucz, std::int64_t zaklad, TDateTime od, TDateTime do_, const char* doPortalu = "T",
               std::int64_t wPortalu = 0, std::int64_t znanyLekarz = 0, std::int64_t osoba = kOsoba)
    {
        // An empty mark or a zero key is stored as NULL, the state of a duty never sent. The
        // employment is always 0, which the month commands are then called with.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, LP_START, "
             "DOPORTALU, WPORTALU, ZNANYLEKARZ, VIDEO_LIVI) VALUES (?, ?, 0, ?, 'POR', ?, ?, 15, 1, ?, ?, ?, 'N')",
             {Variant(klucz), Variant(osoba), Variant(zaklad), Variant::FromDateTime(od), Variant::FromDateTime(do_),
              *doPortalu ? Variant(std::string(doPortalu)) : Variant(), wPortalu ? Variant(wPortalu) : Variant(),
              znanyLekarz ? Variant(znanyLekarz) : Variant()});
    }
    void Zlecenie(std::int64_t klucz, std::int64_t dyzur, const char* stan, TDateTime naKiedy,
                  std::int64_t wPortalu = 0, std::int64_t znanyLekarz = 0, const char* pozaGrafikiem = "")
    {
        // Every order gets a patient of its own, keyed 1000 above it and named after it: order 901
        // belongs to patient 1901, "Pacjent901". The expected records and report lines rely on
        // this.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (?, ?, 'Anna')",
             {Variant(klucz + 1000), Variant("Pacjent" + std::to_string(klucz))});
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DATA, DYZUR, NA_KIEDY, WPORTALU, ZNANYLEKARZ, "
             "POZAGRAFIKIEM) VALUES (?, ?, 'B', ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(klucz + 1000), Variant(std::string(stan)), Variant::FromDateTime(kDzis - 3),
              Variant(dyzur), Variant::FromDateTime(naKiedy), wPortalu ? Variant(wPortalu) : Variant(),
              znanyLekarz ? Variant(znanyLekarz) : Variant(),
              *pozaGrafikiem ? Variant(std::string(pozaGrafikiem)) : Variant()});
    }
    void Nieobecnosc(std::int64_t klucz, TDateTime od, TDateTime do_, std::int64_t wPortalu = 0,
                     const char* przerwy = "")
    {
        // The absence always belongs to person 7 and employment 0, matching the duties Dyzur makes
        // by default.
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, WPORTALU, ZL_BREAKS) "
             "VALUES (?, 7, 0, 'UW', ?, ?, ?, ?)",
             {Variant(klucz), Variant::FromDateTime(od), Variant::FromDateTime(do_),
              wPortalu ? Variant(wPortalu) : Variant(), *przerwy ? Variant(std::string(przerwy)) : Variant()});
    }
    std::string Tekst(const std::string& sql, const std::vector<Variant>& p = {})
    {
        // NULL comes back as the word "null", so a cleared column can be told from one holding an
        // empty text.
        const Variant v = Value(sql, p);
        return v.IsNull() ? "null" : v.AsString();
    }
    // The column of the rows by key: "key:value" joined by ",".
    std::string Kolumna(const char* tabela, const char* kolumna)
    {
        // Gives a whole column in one comparable text, with "-" for NULL: "601:7001,602:-" means
        // that 601 has a key and 602 has none. Rows that should have stayed untouched are thus
        // checked along with the changed ones.
        return Tekst(std::string("SELECT CAST(LIST(W, ',') AS VARCHAR(2000)) FROM (SELECT KLUCZ || ':' || "
                                 "COALESCE(CAST(") +
                     kolumna + " AS VARCHAR(200)), '-') AS W FROM " + tabela + " ORDER BY KLUCZ)");
    }
    std::vector<std::string> Wywolania() const
    {
        std::vector<std::string> w;
        for (const auto& c : portal_.wywolania)
            w.push_back(c.nazwa);
        return w;
    }
    static std::string Blad(const std::function<void()>& krok) { return qel::test::ErrorMessage(krok); }

    std::shared_ptr<Odpowiedzi> ui_;
    std::shared_ptr<UserInteraction> poprzednia_;
    PortalDyzurowFake portal_;
    ZnanyLekarzDyzurowFake znl_;
    // Declared last and so destroyed first, since it holds pointers to the fakes above.
    std::unique_ptr<TdmPublikacjaPortali> m_;
};

TEST_F(PublikacjaPortali, MonthExportSendsTheQualifyingDutiesWithTheirBookings)
{
    Dyzur(601, 5, Dzien(11, 8), Dzien(11, 12));
    Dyzur(602, 5, Dzien(10, 8), Dzien(10, 12));           // yesterday
    Dyzur(603, 9, Dzien(12, 8), Dzien(12, 12));           // unit not in the portal
    Dyzur(604, 5, Dzien(13, 8), Dzien(13, 12), "");       // not marked
    Dyzur(605, 5, Dzien(14, 8), Dzien(14, 12), "T", 6999);  // sent before
    Dyzur(606, 6, Dzien(15, 14), Dzien(15, 18));
    // The five orders cover each outcome: 901 and 905 are sent and confirmed, 902 is sent and
    // refused, 903 in state R is not sent, and 904 is left out because it already has a
    // reservation key.
    Zlecenie(901, 601, "D", Dzien(11, 8));
    Zlecenie(902, 601, "W", Dzien(11, 8, 15));
    Zlecenie(903, 601, "R", Dzien(11, 8, 30));
    Zlecenie(904, 606, "D", Dzien(15, 14), 5555);           // its reservation is there
    Zlecenie(905, 606, "D", Dzien(15, 14, 15));
    portal_.odmowy["902"] = "Termin zajęty";

    // The export still counts as successful when a single reservation is refused; the refusal is
    // reported in a message of its own.
    EXPECT_TRUE(m_->DoPortaluMiesiac(kOsoba, 0, 2027, 1));

    EXPECT_EQ(ui_->pytania, std::vector<std::string>{"Czy wysłać miesięczny harmonogram do portalu ?"});
    // Sent are 601 and 606. The four skipped are 602 to 605, so a duty already in the portal
    // counts as skipped too.
    EXPECT_EQ(ui_->komunikaty, (std::vector<std::string>{"Wysłano : 2\n\rPominięto : 4",
                                                         "Przy wysłaniu wcześniejszych rezerwacji wystąpiły "
                                                         "błędy\n\rTermin zajęty"}));
    // The month takes two calls in all, not two per duty: one registers both duties, then one adds
    // the bookings. The order is needed because the bookings are filed under the keys the
    // registration returns.
    ASSERT_EQ(Wywolania(), (std::vector<std::string>{"RejestracjaDyzurow", "DopisanieRezerwacji"}));
    const nlohmann::json rejestracja = portal_.wywolania[0].dane;
    ASSERT_EQ(rejestracja.size(), 2u);
    // The expected record is made by the same builder the module's records follow, so this checks
    // the values picked from the database rather than the record's layout.
    EXPECT_EQ(rejestracja["601"], RekordDyzuruPortalu({601, 5, "AB12", "", "Porada", Dzien(11, 8), Dzien(11, 12),
                                                       15, 1, "N"}));
    EXPECT_TRUE(rejestracja.contains("606"));
    nlohmann::json rezerwacje = nlohmann::json::object();
    DodajRezerwacje(rezerwacje, {{901, 1901, 0, "D", Dzien(11, 8)}, {902, 1902, 0, "W", Dzien(11, 8, 15)}}, 7001);
    // Added to the same object, so the bookings of both duties are expected in one call, each
    // under its duty's new portal key.
    DodajRezerwacje(rezerwacje, {{905, 1905, 0, "D", Dzien(15, 14, 15)}}, 7002);
    EXPECT_EQ(portal_.wywolania[1].dane, rezerwacje);
    // The fake hands out 7001 and 7002 to the two registered duties; the skipped ones keep what
    // they had, including 605 with its older key.
    EXPECT_EQ(Kolumna("DYZUR", "WPORTALU"), "601:7001,602:-,603:-,604:-,605:6999,606:7002");
    // The confirmed reservations carry their keys; the refused one none.
    EXPECT_EQ(Kolumna("ZLECENIA", "WPORTALU"), "901:8001,902:-,903:-,904:5555,905:8002");
}

TEST_F(PublikacjaPortali, ADutyThatDoesNotQualifyIsRefusedAndNothingSent)
{
    // Each duty fails exactly one condition, so dropping any single check from the module would
    // let one of them through.
    Dyzur(611, 5, Dzien(10, 8), Dzien(10, 12));                    // yesterday
    Dyzur(612, 5, Dzien(12, 8), Dzien(12, 12), "T", 0, 0, 8);      // the person has no symbol
    Dyzur(613, 9, Dzien(13, 8), Dzien(13, 12));                    // the unit is not marked
    Dyzur(614, 5, Dzien(14, 8), Dzien(14, 12), "T", 0, 0, 9);      // the person is not marked
    Dyzur(615, 5, Dzien(15, 8), Dzien(15, 12), "N");               // the duty is not marked
    for (std::int64_t d : {611, 612, 613, 614, 615})
        EXPECT_EQ(Blad([&] { m_->DoPortaluBiezacy(d); }), "Dyżur nie podlega wysyłce") << d;
    // The refusal comes before the user is asked anything.
    EXPECT_TRUE(ui_->pytania.empty());
    EXPECT_TRUE(portal_.wywolania.empty());
    // In the month they count as skipped.
    EXPECT_TRUE(m_->DoPortaluMiesiac(8, 0, 2027, 1));
    EXPECT_EQ(ui_->komunikaty.back(), "Wysłano : 0\n\rPominięto : 1");
    EXPECT_TRUE(portal_.wywolania.empty());
}

TEST_F(PublikacjaPortali, OneDutyIsRegisteredAndWithdrawn)
{
    Dyzur(621, 5, Dzien(12, 8), Dzien(12, 12));
    Zlecenie(921, 621, "D", Dzien(12, 8));
    EXPECT_TRUE(m_->DoPortaluBiezacy(621));
    EXPECT_EQ(ui_->komunikaty, std::vector<std::string>{"Dyżur wpisano do portalu"});
    EXPECT_EQ(Kolumna("DYZUR", "WPORTALU"), "621:7001");
    EXPECT_EQ(Kolumna("ZLECENIA", "WPORTALU"), "921:8001");

    // A failed removal changes nothing and tells the module's text.
    portal_.bladOperacji = "UsuniecieDyzurow";
    EXPECT_EQ(Blad([&] { m_->ZPortaluBiezacy(621); }), "Portal odrzucił operację UsuniecieDyzurow");
    EXPECT_EQ(Kolumna("DYZUR", "WPORTALU"), "621:7001");
    portal_.bladOperacji.clear();
    EXPECT_TRUE(m_->ZPortaluBiezacy(621));
    // The removal is sent as the duty's own key paired with its portal key, both as text.
    EXPECT_EQ(portal_.wywolania.back().dane, (nlohmann::json{{"621", "7001"}}));
    EXPECT_EQ(Kolumna("DYZUR", "WPORTALU"), "621:-");
    // Withdrawing the duty also clears the keys of its bookings, so a later registration can send
    // them again.
    EXPECT_EQ(Kolumna("ZLECENIA", "WPORTALU"), "921:-");
    EXPECT_EQ(ui_->komunikaty.back(), "Dane w portalu usunięto");
    // The duty no longer has a portal key, so a second withdrawal has nothing to remove and is
    // refused.
    EXPECT_EQ(Blad([&] { m_->ZPortaluBiezacy(621); }), "Dyżur nie podlega usuwaniu");
}

TEST_F(PublikacjaPortali, WithoutCredentialsNothingIsMarked)
{
    Dyzur(631, 5, Dzien(12, 8), Dzien(12, 12));
    portal_.logowanie = false;
    EXPECT_EQ(Blad([&] { m_->DoPortaluMiesiac(kOsoba, 0, 2027, 1); }), "Brak danych logowania portalu");
    // A failed login stops the export before any key is written, so the duty can still be sent
    // later.
    EXPECT_EQ(Kolumna("DYZUR", "WPORTALU"), "631:-");
}

TEST_F(PublikacjaPortali, BlocksAndTheMonthRemoval)
{
    Dyzur(641, 5, Dzien(12, 8), Dzien(12, 12), "T", 7101);
    Dyzur(642, 5, Dzien(13, 8), Dzien(13, 12), "T", 7102);
    Dyzur(643, 5, Dzien(8, 8), Dzien(8, 12), "T", 7103);    // past: stays
    Dyzur(644, 5, Dzien(14, 8), Dzien(14, 12));             // not in the portal
    Exec("UPDATE DYZUR SET BLOKUJREZERWACJE = 'T' WHERE KLUCZ = 642");
    EXPECT_TRUE(m_->BlokadaWPortaluMiesiac(kOsoba, 0, 2027, 1));
    // Only current duties with a portal key are included. The call sends the state of each one,
    // not just the blocked ones: 641 has no block set and goes as "N".
    EXPECT_EQ(portal_.wywolania.back().dane, (nlohmann::json{{"641", "N"}, {"642", "T"}}));
    EXPECT_TRUE(m_->ZPortaluMiesiac(kOsoba, 0, 2027, 1));
    EXPECT_EQ(portal_.wywolania.back().dane, (nlohmann::json{{"641", "7101"}, {"642", "7102"}}));
    EXPECT_EQ(ui_->komunikaty.back(), "Usunięto : 2");
    // The past duty keeps its key, because the month's removal leaves alone what is before the
    // current day.
    EXPECT_EQ(Kolumna("DYZUR", "WPORTALU"), "641:-,642:-,643:7103,644:-");
}

TEST_F(PublikacjaPortali, BookedVisitsGoToTheBookingPortalOnce)
{
    // The duty isn't marked for the online portal; its service number 44 alone makes it eligible
    // for the booking portal.
    Dyzur(651, 5, Dzien(12, 8), Dzien(12, 12), "", 0, 44);
    Zlecenie(951, 651, "D", Dzien(12, 8));
    Zlecenie(952, 651, "D", Dzien(12, 8, 15), 0, 321);         // booked there already
    Zlecenie(953, 651, "D", Dzien(12, 8, 30), 0, 0, "!");      // outside the time table
    Zlecenie(954, 651, "D", Dzien(12, 8, 45));
    Zlecenie(955, 651, "E", Dzien(12, 9));                     // a reserve
    Zlecenie(956, 651, "D", Dzien(12, 9, 15));
    // The fake chooses its answer by the visit's time: 08:45 gets a refusal and 09:15 raises an
    // exception. Both must end up as lines of the report without stopping the run.
    znl_.odmowyRezerwacji = {"08:45"};
    znl_.wyjatekRezerwacji = {"09:15"};
    bool ok = false;
    const std::vector<std::string> linie = m_->RezerwacjeDoZL(651, ok);
    // The flag says that the run was carried out, not that every visit was accepted: it is true
    // here although two of the three failed.
    EXPECT_TRUE(ok);
    EXPECT_EQ(linie, (std::vector<std::string>{
                         "2027-01-12 08:00 : Pacjent951 Anna ---> WYSŁANO DO ZNANEGO LEKARZA",
                         "2027-01-12 08:45 : Pacjent954 Anna ---> BŁĄD termin zajęty",
                         "2027-01-12 09:15 : Pacjent956 Anna ---> BŁĄD Brak połączenia z serwisem"}));
    // Orders 952, 953 and 955 never reach the portal. The visit at 09:15 is still tried after the
    // refusal at 08:45.
    EXPECT_EQ(znl_.wywolania, (std::vector<std::string>{"NewDoctorBook 7 5 44 2027-01-12 08:00 []",
                                                        "NewDoctorBook 7 5 44 2027-01-12 08:45 []",
                                                        "NewDoctorBook 7 5 44 2027-01-12 09:15 []"}));
    // Only the accepted visit gets a key. The two that failed stay NULL, so a later run can try
    // them again.
    EXPECT_EQ(Kolumna("ZLECENIA", "ZNANYLEKARZ"), "951:500,952:321,953:-,954:-,955:-,956:-");

    // Refusals before the question.
    Dyzur(652, 5, Dzien(10, 8), Dzien(10, 12), "", 0, 44);
    Dyzur(653, 5, Dzien(13, 8), Dzien(13, 12));
    EXPECT_EQ(Blad([&] { m_->RezerwacjeDoZL(652, ok); }), "To jest nieaktualny dyżur");
    EXPECT_EQ(Blad([&] { m_->RezerwacjeDoZL(653, ok); }), "Dyżur nie dotyczy Znanego Lekarza");
    // The one question is from the first run; the two refused duties added none.
    EXPECT_EQ(ui_->pytania.size(), 1u);
}

TEST_F(PublikacjaPortali, RemovingOneOfThreeDutiesOfADaySendsTheOtherTwoAgain)
{
    Dyzur(661, 5, Dzien(12, 8), Dzien(12, 10), "", 0, 44);
    Dyzur(662, 5, Dzien(12, 10), Dzien(12, 12), "", 0, 45);
    Dyzur(663, 5, Dzien(12, 14), Dzien(12, 16), "", 0, 44);
    Dyzur(664, 6, Dzien(12, 16), Dzien(12, 18), "", 0, 44);   // another unit: its own address
    EXPECT_TRUE(m_->UsunZNL(662));
    // The portal deletes a whole day of an address, so the day's other duties in the unit, 661 and
    // 663, have to be sent again. Duty 664 is on the same day but under address 304, so it is
    // neither deleted nor sent.
    EXPECT_EQ(znl_.wywolania, (std::vector<std::string>{"DeleteDoctorSlots 303 2027-01-12", "CreateDoctorSlots",
                                                        "AddDoctorSlot 44 15 2027-01-12 08:00-10:00",
                                                        "AddDoctorSlot 44 15 2027-01-12 14:00-16:00",
                                                        "SendDoctorSlots 303", "FreeDoctorSlots"}));
    EXPECT_EQ(Kolumna("DYZUR", "ZNANYLEKARZ"), "661:44,662:-,663:44,664:44");
    EXPECT_EQ(ui_->komunikaty.back(), "Opis dyżuru w Znanym Lekarzu usunięty");

    // A refused deletion keeps the service.
    znl_.odmowaUsuniecia = true;
    EXPECT_EQ(Blad([&] { m_->UsunZNL(661); }), "Usunięcie dyżuru w Znanym Lekarzu nie powiodło się");
    // The duty's service may be cleared only once the portal has confirmed the deletion; otherwise
    // its slots would remain there with nothing here pointing to them.
    EXPECT_EQ(Kolumna("DYZUR", "ZNANYLEKARZ"), "661:44,662:-,663:44,664:44");
    // A unit without an address in the portal.
    znl_.Dozodory = "304=6";
    EXPECT_EQ(Blad([&] { m_->UsunZNL(661); }), "Dozodor bieżącego dyżuru nie wystepuje w Znanym lekarzu");
}

TEST_F(PublikacjaPortali, MonthRemovalCostsOneDeletionPerUnitAndDay)
{
    Dyzur(671, 5, Dzien(12, 8), Dzien(12, 10), "", 0, 44);
    Dyzur(672, 5, Dzien(12, 10), Dzien(12, 12), "", 0, 44);
    Dyzur(673, 6, Dzien(12, 14), Dzien(12, 16), "", 0, 44);
    Dyzur(674, 5, Dzien(13, 8), Dzien(13, 12), "", 0, 44);
    Dyzur(675, 5, Dzien(8, 8), Dzien(8, 12), "", 0, 44);      // past: passed over
    Dyzur(676, 5, Dzien(14, 8), Dzien(14, 12));               // no service
    // The last argument chooses the scope: false takes the whole month, true only the days covered
    // by an absence.
    EXPECT_TRUE(m_->UsunMiesiacZNL(kOsoba, 0, 2027, 1, false));
    EXPECT_EQ(ui_->pytania, std::vector<std::string>{
                                "Czy usunąć ze Znanego Lekarza grafiki za miesiąc ?\n\rUWAGA\n\rJest to czynność "
                                "nieodwracalna, automatyczne odtworzenie jest niemożliwe"});
    // Duties 671 and 672 share unit 5 and the 12th, so one deletion covers both. Nothing is sent
    // again, as every duty of those days is being removed.
    EXPECT_EQ(znl_.wywolania, (std::vector<std::string>{"DeleteDoctorSlots 303 2027-01-12",
                                                        "DeleteDoctorSlots 304 2027-01-12",
                                                        "DeleteDoctorSlots 303 2027-01-13"}));
    EXPECT_EQ(Kolumna("DYZUR", "ZNANYLEKARZ"), "671:-,672:-,673:-,674:-,675:44,676:-");
    EXPECT_EQ(ui_->komunikaty.back(), "Opisy dyżurów w Znanym Lekarzu za miesiąc usunięto");
    EXPECT_TRUE(m_->UsunMiesiacZNL(kOsoba, 0, 2027, 1, false));
    // Past duty 675 still has its service, but it doesn't count as something to remove.
    EXPECT_EQ(ui_->komunikaty.back(), "Brak danych do usunięcia");
}

TEST_F(PublikacjaPortali, AbsenceDaysRemoveOnlyTheirDutiesFromTheBookingPortal)
{
    Dyzur(681, 5, Dzien(12, 8), Dzien(12, 12), "", 0, 44);
    Dyzur(682, 5, Dzien(13, 8), Dzien(13, 12), "", 0, 44);
    Dyzur(683, 5, Dzien(14, 8), Dzien(14, 12), "", 0, 44);
    Nieobecnosc(301, Dzien(13), Dzien(14));
    // The absence covers the 13th and 14th, both included, so the duty on the 12th keeps its slots
    // and its service.
    EXPECT_TRUE(m_->UsunMiesiacZNL(kOsoba, 0, 2027, 1, true));
    EXPECT_EQ(znl_.wywolania, (std::vector<std::string>{"DeleteDoctorSlots 303 2027-01-13",
                                                        "DeleteDoctorSlots 303 2027-01-14"}));
    EXPECT_EQ(Kolumna("DYZUR", "ZNANYLEKARZ"), "681:44,682:-,683:-");
    EXPECT_EQ(ui_->komunikaty.back(), "Opisy dyżurów w Znanym Lekarzu za czas nieobecności usunięto");
}

// Adds one absence over several days and units, so that the number of breaks differs from the
// number of duties and a failure can be placed in the middle of the sequence.
class NieobecnosciWPortalach : public PublikacjaPortali {
protected:
    void SetUp() override
    {
        PublikacjaPortali::SetUp();
        // Three days of absence, duties in two units on each.
        for (int d = 12; d <= 14; ++d) {
            // Each day has two duties in unit 5 and one in unit 6. A break covers an address for a
            // day, so the two in unit 5 must share one. The offsets keep the keys apart: 712, 732
            // and 752 for the 12th.
            Dyzur(700 + d, 5, Dzien(d, 8), Dzien(d, 10), "", 0, 44);
            Dyzur(720 + d, 5, Dzien(d, 10), Dzien(d, 12), "", 0, 44);
            Dyzur(740 + d, 6, Dzien(d, 14), Dzien(d, 16), "", 0, 45);
        }
        // Published, but outside the absence: a break on the 15th would mean the last day was
        // counted wrongly.
        Dyzur(760, 5, Dzien(15, 8), Dzien(15, 10), "", 0, 44);   // the day after
        Nieobecnosc(310, Dzien(12), Dzien(14));
    }
};

TEST_F(NieobecnosciWPortalach, ThreeDaysInTwoUnitsGiveSixBreaks)
{
    EXPECT_TRUE(m_->NieobecnoscDoZNL(310, "Urlop wypoczynkowy"));
    // Nine duties give six breaks, three days times two addresses, in order of day and then unit.
    // The failure tests below count on this order.
    EXPECT_EQ(znl_.wywolania, (std::vector<std::string>{
                                  "AddCalendarBreak 303 Urlop wypoczynkowy 2027-01-12",
                                  "AddCalendarBreak 304 Urlop wypoczynkowy 2027-01-12",
                                  "AddCalendarBreak 303 Urlop wypoczynkowy 2027-01-13",
                                  "AddCalendarBreak 304 Urlop wypoczynkowy 2027-01-13",
                                  "AddCalendarBreak 303 Urlop wypoczynkowy 2027-01-14",
                                  "AddCalendarBreak 304 Urlop wypoczynkowy 2027-01-14"}));
    // The portal's answers are kept one per line in the order they were made; the withdrawal needs
    // them to name the breaks to delete.
    EXPECT_EQ(Tekst("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 310"),
              "https://zl.test/breaks/1\nhttps://zl.test/breaks/2\nhttps://zl.test/breaks/3\n"
              "https://zl.test/breaks/4\nhttps://zl.test/breaks/5\nhttps://zl.test/breaks/6");
    EXPECT_EQ(ui_->komunikaty.back(), "Dane nieobecności wysłano do Znanego Lekarza");

    // Withdrawn: every break deleted, the list cleared.
    znl_.wywolania.clear();
    EXPECT_TRUE(m_->NieobecnoscZZNL(310));
    EXPECT_EQ(znl_.wywolania.size(), 6u);
    EXPECT_EQ(znl_.wywolania.front(), "DeleteCalendarBreak https://zl.test/breaks/1");
    // Once every break is deleted the column is NULL again, as in an absence never sent.
    EXPECT_EQ(Tekst("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 310"), "null");
    EXPECT_EQ(ui_->komunikaty.back(), "Dane nieobecności usunieto ze Znanego Lekarza");
}

TEST_F(NieobecnosciWPortalach, AFailureOnTheFourthBreakLeavesThreeRecorded)
{
    // The fourth break is the one for address 304 on the 13th, so the failure falls in the middle
    // of a day.
    znl_.bladPrzerwy = 4;
    EXPECT_EQ(Blad([&] { m_->NieobecnoscDoZNL(310, "Urlop wypoczynkowy"); }), "Serwis odrzucił przerwę");
    // Each break is written down as soon as the portal confirms it. Saving the list only at the
    // end would lose the three already made, and they could not be withdrawn.
    EXPECT_EQ(Tekst("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 310"),
              "https://zl.test/breaks/1\nhttps://zl.test/breaks/2\nhttps://zl.test/breaks/3");
    // A withdrawal failing part-way keeps the breaks it could not delete.
    znl_.odmowaUsunieciaPrzerwy = "https://zl.test/breaks/2";
    znl_.ErrorText = "";
    EXPECT_EQ(Blad([&] { m_->NieobecnoscZZNL(310); }), "Błąd usuwania nieobecności w Znanym Lekarzu ");
    // The first break was deleted and taken off the list before the second was refused. The third
    // was not reached and stays, so the withdrawal can be repeated from where it stopped.
    EXPECT_EQ(Tekst("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 310"),
              "https://zl.test/breaks/2\nhttps://zl.test/breaks/3");
}

// A break the portal took without telling where it is could never be
// withdrawn: the command stops there, the breaks before it recorded.
TEST_F(NieobecnosciWPortalach, ABreakWithoutItsLocationStopsTheCommand)
{
    znl_.pustaPrzerwa = 2;
    EXPECT_EQ(Blad([&] { m_->NieobecnoscDoZNL(310, "Urlop wypoczynkowy"); }), "Nierozpoznany błąd");
    // The second call was made, but no third follows it.
    EXPECT_EQ(znl_.wywolania, (std::vector<std::string>{"AddCalendarBreak 303 Urlop wypoczynkowy 2027-01-12",
                                                        "AddCalendarBreak 304 Urlop wypoczynkowy 2027-01-12"}));
    EXPECT_EQ(Tekst("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 310"), "https://zl.test/breaks/1");
    EXPECT_EQ(ui_->komunikaty, std::vector<std::string>{});
}

TEST_F(NieobecnosciWPortalach, AnAbsenceWithoutPublishedDutiesOrAUnitAddress)
{
    Nieobecnosc(311, Dzien(20), Dzien(21));
    // Nothing is published on the 20th or 21st, so there is no address to put a break on and the
    // command is refused.
    EXPECT_EQ(Blad([&] { m_->NieobecnoscDoZNL(311, "Urlop"); }), "Brak dyżurów w Znanym Lekarzu za czas nieobecności");
    // Takes away the address of unit 6 only, so the command can start but not finish.
    znl_.Dozodory = "303=5";
    EXPECT_EQ(Blad([&] { m_->NieobecnoscDoZNL(310, "Urlop"); }),
              "Dozodor dyżuru nie wystepuje w Znanym lekarzu: 2027-01-12");
    // Unit 5 comes first on the 12th, so its break was made and recorded before unit 6 turned out
    // to have no address.
    EXPECT_EQ(Tekst("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 310"), "https://zl.test/breaks/1");
}

TEST_F(NieobecnosciWPortalach, TheOnlinePortalTakesTheAbsenceAndGivesItBack)
{
    EXPECT_TRUE(m_->NieobecnoscDoPortalu(310));
    ASSERT_EQ(Wywolania(), std::vector<std::string>{"PamietajNieobecnosc"});
    // The record carries the person's symbol and the kind's code, with the absence's own first and
    // last day.
    EXPECT_EQ(portal_.wywolania[0].dane, RekordNieobecnosciPortalu(310, "AB12", "UW", Dzien(12), Dzien(14)));
    EXPECT_EQ(Tekst("SELECT WPORTALU FROM NIEOBECNOSCI WHERE KLUCZ = 310"), "9001");
    EXPECT_EQ(ui_->komunikaty.back(), "Nieobecność wpisano do portalu");
    // The absence now has its portal key, and one that has a key can't be sent again.
    EXPECT_EQ(Blad([&] { m_->NieobecnoscDoPortalu(310); }), "Nieobecność nie podlega wysyłce");
    EXPECT_TRUE(m_->NieobecnoscZPortalu(310));
    // The withdrawal names both keys as text: the absence's own and the one the portal gave it.
    EXPECT_EQ(portal_.wywolania.back().dane,
              (nlohmann::json{{"nieobecnoscwfirmie", "310"}, {"klucznieobecnosci", "9001"}}));
    EXPECT_EQ(Tekst("SELECT WPORTALU FROM NIEOBECNOSCI WHERE KLUCZ = 310"), "null");
    EXPECT_EQ(ui_->komunikaty.back(), "Nieobecność usunięto z portalu");
}

TEST_F(PublikacjaPortali, AnAbsenceThatEndedYesterdayIsRefusedEverywhere)
{
    // The absence ends the day before the current one and is marked in both portals, so the two
    // withdrawals can't be refused merely because there is nothing to withdraw.
    Nieobecnosc(320, Dzien(5), Dzien(10), 9100, "https://zl.test/breaks/9");
    for (const auto& krok : std::vector<std::function<void()>>{
             [&] { m_->NieobecnoscDoPortalu(320); }, [&] { m_->NieobecnoscZPortalu(320); },
             [&] { m_->NieobecnoscDoZNL(320, "Urlop"); }, [&] { m_->NieobecnoscZZNL(320); }})
        EXPECT_EQ(Blad(krok), "Nieaktualna nieobecność");
    EXPECT_TRUE(ui_->pytania.empty());
    EXPECT_TRUE(portal_.wywolania.empty());
    EXPECT_TRUE(znl_.wywolania.empty());
    // A person not in the portal, or one without a symbol.
    Exec("UPDATE OSOBY SET WPORTALU = 'N' WHERE KLUCZ = 7");
    Nieobecnosc(321, Dzien(12), Dzien(13));
    // This absence is current, so the refusal comes from the person's portal mark and not from the
    // dates.
    EXPECT_EQ(Blad([&] { m_->NieobecnoscDoPortalu(321); }), "Nieobecność nie podlega wysyłce");
}

TEST_F(PublikacjaPortali, TheStandInsSayTheFunctionIsNotAvailableAndChangeNothing)
{
    // The rows are chosen so that each command passes its own checks and gets as far as the portal
    // call: 691 can be registered, 692 can be blocked or withdrawn, 330 is in the online portal
    // and 331 has a break.
    Dyzur(691, 5, Dzien(12, 8), Dzien(12, 12), "T", 0, 44);
    Dyzur(692, 5, Dzien(13, 8), Dzien(13, 12), "T", 7200, 44);
    Nieobecnosc(330, Dzien(12), Dzien(13), 9200);
    Nieobecnosc(331, Dzien(20), Dzien(21), 0, "https://zl.test/breaks/1");
    m_->NowyTeleSerwer = nullptr;
    m_->ZnanyLekarz = nullptr;
    znl_.Dozodory.clear();
    bool ok = false;
    const std::string n = "Funkcja jeszcze niedostępna : ";
    struct Przypadek {
        std::function<void()> krok;
        std::string tekst;
    };
    const Przypadek przypadki[] = {
        {[&] { m_->DoPortaluBiezacy(691); }, n + "rejestracja dyżurów w portalu"},
        {[&] { m_->DoPortaluMiesiac(kOsoba, 0, 2027, 1); }, n + "rejestracja dyżurów w portalu"},
        {[&] { m_->BlokadaWPortaluBiezacy(692); }, n + "blokada dyżurów w portalu"},
        {[&] { m_->BlokadaWPortaluMiesiac(kOsoba, 0, 2027, 1); }, n + "blokada dyżurów w portalu"},
        {[&] { m_->ZPortaluBiezacy(692); }, n + "usunięcie dyżurów z portalu"},
        {[&] { m_->ZPortaluMiesiac(kOsoba, 0, 2027, 1); }, n + "usunięcie dyżurów z portalu"},
        {[&] { m_->NieobecnoscZPortalu(330); }, n + "usunięcie nieobecności z portalu"},
        {[&] { m_->NieobecnoscDoPortalu(331); }, n + "nieobecność w portalu"},
        {[&] { m_->NieobecnoscZZNL(331); }, n + "DeleteCalendarBreak"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Blad(p.krok), p.tekst);
    Zlecenie(991, 691, "D", Dzien(12, 8));
    // A booking the stand-in refuses is listed with its text.
    EXPECT_EQ(m_->RezerwacjeDoZL(691, ok),
              std::vector<std::string>{"2027-01-12 08:00 : Pacjent991 Anna ---> BŁĄD " + n +
                                       "rezerwacja w Znanym Lekarzu"});
    // Without the booking portal's addresses no duty can be found there.
    EXPECT_EQ(Blad([&] { m_->UsunZNL(691); }), "Dozodor bieżącego dyżuru nie wystepuje w Znanym lekarzu");
    // None of the refused commands may touch the stored keys. Clearing 7200 or 9200 here would
    // lose the only link to something still in a portal.
    EXPECT_EQ(Kolumna("DYZUR", "WPORTALU"), "691:-,692:7200");
    EXPECT_EQ(Kolumna("DYZUR", "ZNANYLEKARZ"), "691:44,692:44");
    EXPECT_EQ(Kolumna("ZLECENIA", "ZNANYLEKARZ"), "991:-");
    EXPECT_EQ(Kolumna("NIEOBECNOSCI", "WPORTALU"), "330:9200,331:-");
    EXPECT_TRUE(portal_.wywolania.empty());
    EXPECT_EQ(Tekst("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 331"), "https://zl.test/breaks/1");
}

TEST_F(PublikacjaPortali, TwoWorkstationsExportingOneMonthSendEachDutyOnce)
{
    Dyzur(801, 5, Dzien(12, 8), Dzien(12, 12));
    Dyzur(802, 5, Dzien(13, 8), Dzien(13, 12));
    // The first workstation's registration waits until the second one has
    // tried the month.
    std::mutex m;
    std::condition_variable cv;
    bool drugiSprobowal = false;
    // Guarded by m. A value above zero tells the second desk that the first is inside its
    // registration call and so already holds the month.
    int rejestracje = 0;
    portal_.wTrakcieRejestracji = [&] {
        std::unique_lock<std::mutex> l(m);
        // Only the first registration waits. wait_for releases the lock meanwhile, so the second
        // desk can set the flag, and the 20 second limit keeps a failure from hanging the test.
        if (rejestracje++ == 0)
            cv.wait_for(l, std::chrono::seconds(20), [&] { return drugiSprobowal; });
    };
    // Each workstation in a thread with a connection and a system module of
    // its own; what each raised, "" for one that finished.
    std::vector<std::string> wyniki(2);
    const auto stanowisko = [&](int desk, const std::function<void(TdmPublikacjaPortali&)>& praca) {
        try {
            // The month is reserved per connection, so each desk needs one of its own; on a shared
            // connection the second desk would not be refused.
            auto polaczenie = db_->OpenAnother();
            TdmSystem system(*polaczenie, [] { return static_cast<Transaction*>(nullptr); });
            auto modul = Modul(system, 100 + desk, polaczenie.get());
            praca(*modul);
        } catch (const std::exception& e) {
            // Exceptions must be caught inside the thread, as one leaving it would end the whole
            // program. Each desk writes only its own element of a vector sized beforehand, so no
            // lock is needed.
            wyniki[static_cast<std::size_t>(desk)] = e.what();
        }
    };
    const auto praca = [&](int desk, TdmPublikacjaPortali* modul) {
        if (desk == 0) {
            modul->DoPortaluMiesiac(kOsoba, 0, 2027, 1);
            return;
        }
        // The second one starts once the first holds the month.
        for (int i = 0; i < 400; ++i) {
            {
                // The inner block releases the lock before the sleep, so the first desk can enter
                // its registration meanwhile.
                std::lock_guard<std::mutex> l(m);
                if (rejestracje > 0)
                    break;
            }
            // The wait is limited to 400 × 25 ms, about 10 seconds, which is shorter than the
            // first desk's own limit.
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        try {
            modul->DoPortaluMiesiac(kOsoba, 0, 2027, 1);
        } catch (...) {
            {
                std::lock_guard<std::mutex> l(m);
                // The flag must be set on the failing path too, since a refusal is the expected
                // result; without it the first desk would wait out its full 20 seconds.
                drugiSprobowal = true;
            }
            cv.notify_all();
            // Passed on to stanowisko, which stores the text that the test compares.
            throw;
        }
        {
            std::lock_guard<std::mutex> l(m);
            drugiSprobowal = true;
        }
        cv.notify_all();
    };
    std::thread pierwszy([&] { stanowisko(0, [&](TdmPublikacjaPortali& p) { praca(0, &p); }); });
    std::thread drugiWatek([&] { stanowisko(1, [&](TdmPublikacjaPortali& p) { praca(1, &p); }); });
    // Both threads use the locals above by reference, so they must finish before the results are
    // read and before the test returns.
    pierwszy.join();
    drugiWatek.join();
    EXPECT_EQ(wyniki[0], "");
    // The reserved name is made of the person and the month, so the refusal applies to this
    // person's January only.
    EXPECT_EQ(wyniki[1], "Zasób PUBLIKACJA.DYZURY.7.2027-01 jest zarezerwowany przez inne połączenie");
    EXPECT_EQ(portal_.rejestracje, (std::map<std::string, int>{{"801", 1}, {"802", 1}}));
    // Run again afterwards, nothing is sent twice.
    EXPECT_TRUE(m_->DoPortaluMiesiac(kOsoba, 0, 2027, 1));
    // The fixture's own module can take the month now, which shows that the reservation was
    // released. Both duties have portal keys, so they count as skipped.
    EXPECT_EQ(ui_->komunikaty.back(), "Wysłano : 0\n\rPominięto : 2");
    EXPECT_EQ(portal_.rejestracje, (std::map<std::string, int>{{"801", 1}, {"802", 1}}));
}

} // namespace
