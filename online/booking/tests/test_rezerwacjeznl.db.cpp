// The portal's bookings of a doctor's address: only those booked are
// listed, each matched to its local order; a PESEL unknown here makes the
// patient at once (one patient however many workstations list at once); the
// collisions with the doctor's other live orders and the state texts. A
// booking becomes a local order with its stay on the duty covering it, and
// is given a patient.
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/RegisterDatabaseTest.h"

#include "DaneLekarzaZNL.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "dDataBase.h"
#include "dZnanyLekarz.h"

#include <gtest/gtest.h>

#include <barrier>
#include <chrono>
#include <thread>
#include <tuple>

using namespace qel;
using qel::booking::TdmDaneLekarzaZNL;
using qel::test::FakeZnanyLekarz;
using qel::test::TestCa;

namespace {

// A TDateTime counts days, so a minute is 1/1440 and an hour 1/24; 10.0 / 24 added to a date means
// 10:00.
constexpr double kMinuta = 1.0 / 1440.0;

// Gives the time as it stands, with no zone offset.
std::string Iso(TDateTime t) { return FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", t); }

// ZNL_id, Godz, NazwImie, Zlecenie, Pacjent, NazwImieWBazie, Stan, OpisStanu,
// Status, Bledy.
using Wiersz = std::tuple<std::int64_t, std::string, std::string, std::int64_t, std::int64_t, std::string, std::string,
                          std::string, std::int64_t, std::string>;

// Each test puts bookings into the portal's fake with Rezerwacja and local orders into the
// database with Zlecenie, lists them with Pobierz and compares the rows from Wiersze. The
// operations under test work on the current row of dm_->Rezerwacje, so the place of its cursor is
// part of the state the tests share.
class RezerwacjeZNL : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        session_.Connect(db_->Options());
        // Person 3 is doctor 202 on the portal, and "303=20" ties the portal's address 303 to the
        // local unit 20. The request path, the duty looked for and the answer of DoPobrania all
        // depend on this pair.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL, PRAWA) VALUES (3, 'Lis', 'Adam', 'M', '44051401458', ?)",
             {Variant(FakeZnanyLekarz::PrawaLekarza("202", "303=20"))});
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Poradnia', 'P', '[Domyslne]')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (5001, 'Kowal', 'Jan', '70010112345')");
        // Midnight at the start of tomorrow; the tests add hours to it.
        jutro_ = Today() + 1;
        modul_ = znl_.NowyModul();
        dm_ = std::make_unique<TdmDaneLekarzaZNL>(*system_, *modul_);
    }
    void TearDown() override
    {
        // The reverse of SetUp: dm_ was built on the portal module and so goes before it.
        dm_.reset();
        modul_.reset();
    }
    // Adds a booking of 20 minutes at address 303, made five days ago at 00:10. The e-mail is
    // given only along with a PESEL, while the phone is always there and has spaces, so that the
    // tests can see them taken out.
    void Rezerwacja(const std::string& id, TDateTime start, const std::string& nazwisko, const std::string& imie,
                    const std::string& pesel, const std::string& status = "booked")
    {
        FakeZnanyLekarz::Rezerwacja r;
        r.id = id;
        r.address = "303";
        r.status = status;
        r.booked_at = Iso(Today() - 5 + 10 * kMinuta);
        r.start_at = Iso(start);
        r.end_at = Iso(start + 20 * kMinuta);
        r.surname = nazwisko;
        r.name = imie;
        r.nin = pesel;
        r.email = pesel.empty() ? "" : "ewa@example.com";
        r.phone = "600 100 200";
        fake_.PortalBookings.push_back(r);
    }
    // An empty rezerwacja makes an order that did not come from the portal; otherwise it holds the
    // booking's number, by which the two are matched. Every order is for doctor 3, and a non-null
    // anulowano marks it cancelled whatever its state says.
    void Zlecenie(std::int64_t klucz, const Variant& rezerwacja, std::int64_t pacjent, TDateTime naKiedy,
                  const std::string& stan, const Variant& anulowano = Variant())
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, ZNANYLEKARZ, PACJENT, DO_KOGO, NA_KIEDY, STAN, ANULOWANO) "
             "VALUES (?, ?, ?, 3, ?, ?, ?)",
             {Variant(klucz), rezerwacja, Variant(pacjent), Variant::FromDateTime(naKiedy), Variant(stan), anulowano});
    }
    // The doctor is chosen before the listing, since the portal is asked for that doctor's
    // addresses. The range starts three days back, to take in past bookings, and ends five days
    // ahead.
    void Pobierz()
    {
        dm_->SetKluczOsoby(3);
        dm_->PobierzRezerwacje(Today() - 3, Today() + 5, parametry_);
    }
    // Reads all rows in the order of the dataset and then returns to the first one. In a test with
    // a single booking this leaves the cursor on it, ready for the next operation.
    std::vector<Wiersz> Wiersze()
    {
        std::vector<Wiersz> w;
        TQelClientDataSet& r = dm_->Rezerwacje;
        for (r.First(); !r.Eof(); r.Next())
            w.emplace_back(r.FieldByName("ZNL_id").AsInteger(), r.FieldByName("Godz").AsString(),
                           r.FieldByName("NazwImie").AsString(), r.FieldByName("Zlecenie").AsInteger(),
                           r.FieldByName("Pacjent").AsInteger(), r.FieldByName("NazwImieWBazie").AsString(),
                           r.FieldByName("Stan").AsString(), r.FieldByName("OpisStanu").AsString(),
                           r.FieldByName("Status").AsInteger(), r.FieldByName("Bledy").AsString());
        r.First();
        return w;
    }
    // Puts the cursor on the booking with this number. When there is none the failure is recorded,
    // but FAIL leaves only this helper: the calling test goes on, with the cursor past the end.
    void NaRezerwacji(std::int64_t id)
    {
        TQelClientDataSet& r = dm_->Rezerwacje;
        for (r.First(); !r.Eof(); r.Next())
            if (r.FieldByName("ZNL_id").AsInteger() == id)
                return;
        FAIL() << id;
    }
    std::int64_t Ile(const std::string& sql) { return Value(sql).AsInteger(); }

    // The order of these members is the order of their construction: the fake takes the
    // certificate authority, and znl_ takes both along with the log.
    TestCa ca_;
    FakeZnanyLekarz fake_{ca_};
    TdmDataBase session_;
    std::vector<std::string> log_;
    qel::test::ZnanyLekarzNaFake znl_{ca_, fake_, &log_};
    std::unique_ptr<booking::TdmZnanyLekarz> modul_;
    std::unique_ptr<TdmDaneLekarzaZNL> dm_;
    TDateTime jutro_ = 0;
    // State names by letter: D is shown as "Zaplanowane" and W as "Wykonane". The texts "nie
    // zrealizowane" and "anulowano" in the expected rows are not from this list.
    const TQelParamList parametry_{"[StanZlecenia]\nD=Zaplanowane\nW=Wykonane\n"};
};

TEST_F(RezerwacjeZNL, BookingsAreMatchedToOrdersWithTheirPatientsCollisionsAndStates)
{
    // The placeholder patient has to be there before order 74 refers to it. It also counts in the
    // total of three patients below, with 5001 and the one made from booking 503.
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (-1, 'Znany', 'Lekarz', 'M')");
    // Cancelled on the portal, so no row for 501 is expected.
    Rezerwacja("501", jutro_ + 9.0 / 24, "Odwolany", "Piotr", "", "canceled");
    // Without a PESEL there is nothing to identify the patient by: the row has patient 0 and
    // nobody is made. Only 503, with an unknown PESEL, leads to a new patient.
    Rezerwacja("502", jutro_ + 10.0 / 24, "Bez", "Numeru", "");
    Rezerwacja("503", jutro_ + 11.0 / 24, "Nowak", "Ewa", "85010112345");
    Rezerwacja("504", jutro_ + 12.0 / 24, "Kowal", "Jan", "70010112345");
    Rezerwacja("505", jutro_ + 13.0 / 24, "Obok", "Adam", "");
    // These four are added last yet expected first, as the rows follow the start time and not the
    // portal's order.
    Rezerwacja("506", Today() - 2 + 9.0 / 24, "Kowal", "Jan", "70010112345");
    Rezerwacja("507", Today() - 2 + 10.0 / 24, "Kowal", "Jan", "70010112345");
    Rezerwacja("508", Today() - 1 + 9.0 / 24, "Kowal", "Jan", "70010112345");
    Rezerwacja("509", Today() - 1 + 10.0 / 24, "Bez", "Numeru", "");
    // Another live order of the doctor at 12:00; those a minute before and
    // after 13:00 do not collide, nor a cancelled one at 10:00.
    Zlecenie(60, Variant(), 5001, jutro_ + 12.0 / 24, "D");
    Zlecenie(61, Variant(), 5001, jutro_ + 13.0 / 24 - kMinuta, "D");
    Zlecenie(62, Variant(), 5001, jutro_ + 13.0 / 24 + kMinuta, "D");
    Zlecenie(63, Variant(), 5001, jutro_ + 10.0 / 24, "D", Variant(std::string("T")));
    // Orders matched to past bookings, one for each state text: 71 is still planned though its
    // time has gone, so "nie zrealizowane"; 72 is also in state D but cancelled, and "anulowano"
    // wins; 73 is done and takes its name from the parameters. Order 74 differs in its patient,
    // the placeholder.
    Zlecenie(71, Variant(506), 5001, Today() - 2 + 9.0 / 24, "D");
    Zlecenie(72, Variant(507), 5001, Today() - 2 + 10.0 / 24, "D", Variant(std::string("T")));
    Zlecenie(73, Variant(508), 5001, Today() - 1 + 9.0 / 24, "W");
    Zlecenie(74, Variant(509), -1, Today() - 1 + 10.0 / 24, "D");

    Pobierz();
    // The new patient's key is not known beforehand, so it is looked up by PESEL and put into the
    // expected row.
    const std::int64_t nowy = Ile("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '85010112345'");
    ASSERT_GT(nowy, 0);
    const std::string brak = "Brak rezerwacji w systemie";
    // The remarks are joined by a comma in a fixed order, with the missing order first. Status is
    // 1 only for 504, whose 12:00 is also the time of order 60. Booking 502 at 10:00 stays at 0,
    // as order 63 at that hour is cancelled.
    EXPECT_EQ(Wiersze(),
              (std::vector<Wiersz>{
                  {506, "09:00", "Kowal Jan", 71, 5001, "Kowal Jan (70010112345)", "D", "nie zrealizowane", 0, ""},
                  {507, "10:00", "Kowal Jan", 72, 5001, "Kowal Jan (70010112345)", "D", "anulowano", 0, ""},
                  {508, "09:00", "Kowal Jan", 73, 5001, "Kowal Jan (70010112345)", "W", "Wykonane", 0, ""},
                  {509, "10:00", "Bez Numeru", 74, -1, "Znany Lekarz", "D", "nie zrealizowane", 0, "sztuczny pacjent"},
                  {502, "10:00", "Bez Numeru", 0, 0, "", "D", "Zaplanowane", 0, brak + ", niezidentyfikowany pacjent"},
                  {503, "11:00", "Nowak Ewa", 0, nowy, "Nowak Ewa (85010112345)", "D", "Zaplanowane", 0,
                   brak + ", dopisano pacjenta do systemu"},
                  {504, "12:00", "Kowal Jan", 0, 5001, "Kowal Jan (70010112345)", "D", "Zaplanowane", 1,
                   brak + ", kolizja z innymi rezerwacjami"},
                  {505, "13:00", "Obok Adam", 0, 0, "", "D", "Zaplanowane", 0, brak + ", niezidentyfikowany pacjent"},
              }));
    // The patient made from the booking, with the booking's phone; nobody
    // else was made.
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM PACJENCI"), 3);
    EXPECT_EQ(Value("SELECT NAZWISKO || '|' || IMIE || '|' || ADRMAIL FROM PACJENCI WHERE KLUCZ = ?", {Variant(nowy)})
                  .AsString(),
              "Nowak|Ewa|ewa@example.com");
    // The phone "600 100 200" is stored without its spaces. LIST joins all the patient's phones,
    // so a second one would show up in the text.
    EXPECT_EQ(Value("SELECT LIST(TELEFON || '|' || OPIS || '|' || TYPDOTYCZY) FROM TELEFONY WHERE DOTYCZY = ?",
                    {Variant(nowy)})
                  .AsString(),
              "600100200|Ze Znanego Lekarza|C");
    const std::string zapytanie = fake_.Requests("GET").back().target;
    // The listing was asked up to Today() + 5, but the query ends at Today() + 6: the last day
    // counts whole, up to its midnight. The plus sign and the colons of the times are passed in
    // escaped form, as they stand in a query string.
    EXPECT_EQ(zapytanie, "/api/v3/integration/facilities/101/doctors/202/addresses/303/bookings?start=" +
                             DateTimeToIsoUtc("%2B", "%3A", Today() - 3) +
                             "&end=" + DateTimeToIsoUtc("%2B", "%3A", Today() + 6) + "&with=booking.patient");

    // Listed again: the patient is found, not made twice.
    Pobierz();
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM PACJENCI"), 3);
    // Wiersze is not called here, so the cursor is placed by hand. The remark about an added
    // patient belongs to the listing that made it; now only the missing order is left.
    NaRezerwacji(503);
    EXPECT_EQ(dm_->Rezerwacje.FieldByName("Bledy").AsString(), brak);
}

// A booking is linked only on a duty of the doctor at the address's unit
// covering its start within a minute; then the stay and the order are
// written and the booking goes to the placeholder patient until one is
// given.
TEST_F(RezerwacjeZNL, ABookingBecomesAnOrderOnTheCoveringDutyAndIsGivenAPatient)
{
    // Two duties that must both be refused: duty 8 covers 10:00 but is at unit 21, while the
    // address belongs to unit 20; duty 9 is at the right unit but ends at 09:58, two minutes too
    // early.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (21, 'Zabiegowy', 'Z', '[Domyslne]')");
    const TDateTime start = jutro_ + 10.0 / 24;
    Rezerwacja("502", start, "Bez", "Numeru", "");
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, DATA_OD, DATA_DO) VALUES (8, 3, 21, ?, ?)",
         {Variant::FromDateTime(jutro_ + 8.0 / 24), Variant::FromDateTime(jutro_ + 12.0 / 24)});
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, DATA_OD, DATA_DO) VALUES (9, 3, 20, ?, ?)",
         {Variant::FromDateTime(jutro_ + 8.0 / 24), Variant::FromDateTime(start - 2 * kMinuta)});
    Pobierz();
    // Links the current booking in a transaction and returns the error's text, or an empty one on
    // success, so each attempt is one comparison.
    auto Podlacz = [&] {
        try {
            system_->RunTransaction([&] { dm_->PodlaczRezerwacje(); });
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(Podlacz(), "Brak odpowiedniego dyżuru w grafiku");
    // Counts cannot be negative, so a sum of 0 means that each is 0: the refused link left no
    // order, no stay and no placeholder patient.
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM ZLECENIA") + Ile("SELECT COUNT(*) FROM POBYTY") +
                  Ile("SELECT COUNT(*) FROM PACJENCI WHERE KLUCZ = -1"),
              0);
    EXPECT_EQ(dm_->Rezerwacje.FieldByName("Zlecenie").AsInteger(), 0);

    // The duty ends a minute before the start: it covers it.
    Exec("UPDATE DYZUR SET DATA_DO = ? WHERE KLUCZ = 9", {Variant::FromDateTime(start - kMinuta)});
    EXPECT_EQ(Podlacz(), "");
    const std::int64_t zlecenie = Ile("SELECT KLUCZ FROM ZLECENIA WHERE ZNANYLEKARZ = 502");
    const std::int64_t pobyt = Ile("SELECT POBYT FROM ZLECENIA WHERE ZNANYLEKARZ = 502");
    ASSERT_GT(zlecenie, 0);
    // In SQL, joining with a NULL makes the whole text NULL, hence COALESCE for the e-mail, which
    // this booking lacks. The expected text starts with the placeholder patient and ends with unit
    // 20, doctor 3 and duty 9. Year and month are those of today and not of the visit tomorrow,
    // which differ on the last day of a month.
    EXPECT_EQ(Value("SELECT PACJENT || '|' || ROK || '|' || MIESIAC || '|' || ZNL_NAZWISKO || '|' || ZNL_IMIE || '|' "
                    "|| COALESCE(ZNL_MAIL, '') || '|' || ZNL_TELEFON || '|' || RODZAJ || '|' || TYP || '|' || STAN "
                    "|| '|' || WYK_ZAKLAD || '|' || DO_KOGO || '|' || DYZUR FROM ZLECENIA WHERE KLUCZ = ?",
                    {Variant(zlecenie)})
                  .AsString(),
              "-1|" + FormatDateTime("yyyy", Today()) + "|" + std::to_string(std::stoi(FormatDateTime("m", Today()))) +
                  "|Bez|Numeru||600100200|J|B|D|20|3|9");
    // The tolerance is in days: 1e-7 is about 9 milliseconds, room for the rounding of a time
    // stored in the database.
    EXPECT_NEAR(Value("SELECT NA_KIEDY FROM ZLECENIA WHERE KLUCZ = ?", {Variant(zlecenie)}).AsDateTime(), start, 1e-7);
    // The order is dated by the moment the booking was made on the portal, not by the moment of
    // linking.
    EXPECT_NEAR(Value("SELECT DATA FROM ZLECENIA WHERE KLUCZ = ?", {Variant(zlecenie)}).AsDateTime(),
                Today() - 5 + 10 * kMinuta, 1e-7);
    EXPECT_EQ(Value("SELECT PACJENT || '|' || RODZAJ || '|' || UTWORZYL FROM POBYTY WHERE KLUCZ = ?", {Variant(pobyt)})
                  .AsString(),
              "-1|Z|1");
    // This test did not insert patient -1, so the linking itself has made it.
    EXPECT_EQ(Value("SELECT NAZWISKO || '|' || IMIE || '|' || PLEC FROM PACJENCI WHERE KLUCZ = -1").AsString(),
              "Znany|Lekarz|M");
    // There was no new listing: linking has updated the row in memory with the order, the
    // placeholder and its remark.
    EXPECT_EQ(Wiersze(), (std::vector<Wiersz>{{502, "10:00", "Bez Numeru", zlecenie, -1, "Znany Lekarz", "D",
                                               "Zaplanowane", 0, "sztuczny pacjent"}}));
    EXPECT_TRUE(dm_->SztucznyPacjent());
    EXPECT_FALSE(dm_->BrakZlecenia());
    // Linked again: nothing more is written.
    EXPECT_EQ(Podlacz(), "");
    // One order and one stay, as after the first link; a repeated call is accepted without error.
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM ZLECENIA") + Ile("SELECT COUNT(*) FROM POBYTY"), 2);

    // Replaces the placeholder in the order and in the row, and the remark goes away with it.
    system_->RunTransaction([&] { dm_->PrzypiszPacjenta(5001); });
    EXPECT_EQ(Ile("SELECT PACJENT FROM ZLECENIA WHERE ZNANYLEKARZ = 502"), 5001);
    EXPECT_EQ(Wiersze(), (std::vector<Wiersz>{{502, "10:00", "Bez Numeru", zlecenie, 5001, "Kowal Jan (70010112345)", "D",
                                               "Zaplanowane", 0, ""}}));
    EXPECT_FALSE(dm_->SztucznyPacjent());
    // The order has its patient: another one is refused.
    EXPECT_EQ(qel::test::ErrorMessage([&] { system_->RunTransaction([&] { dm_->PrzypiszPacjenta(1); }); }),
              "Zlecenie jest już przypisane do pacjenta");
    // The refusal left the earlier patient in place.
    EXPECT_EQ(Ile("SELECT PACJENT FROM ZLECENIA WHERE ZNANYLEKARZ = 502"), 5001);
}

// "Szukaj" or "Nowy" on a booking without an order: linked, then given the
// patient, in one transaction.
TEST_F(RezerwacjeZNL, APatientGivenToABookingWithoutAnOrderLinksItFirst)
{
    // Today at 10:00, inside duty 9 from 08:00 to 12:00 at unit 20. The duty is needed here too,
    // as giving the patient includes the linking.
    const TDateTime start = Today() + 10.0 / 24;
    Rezerwacja("510", start, "Bez", "Numeru", "");
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, DATA_OD, DATA_DO) VALUES (9, 3, 20, ?, ?)",
         {Variant::FromDateTime(Today() + 8.0 / 24), Variant::FromDateTime(Today() + 12.0 / 24)});
    Pobierz();
    EXPECT_TRUE(dm_->BrakZlecenia());
    // PodlaczRezerwacje is not called by the test; the order found below can only come from this
    // call.
    system_->RunTransaction([&] { dm_->PrzypiszPacjenta(5001); });
    const std::int64_t zlecenie = Ile("SELECT KLUCZ FROM ZLECENIA WHERE ZNANYLEKARZ = 510");
    EXPECT_EQ(Ile("SELECT PACJENT FROM ZLECENIA WHERE KLUCZ = " + std::to_string(zlecenie)), 5001);
    EXPECT_EQ(Wiersze(), (std::vector<Wiersz>{{510, "10:00", "Bez Numeru", zlecenie, 5001, "Kowal Jan (70010112345)", "D",
                                               "Zaplanowane", 0, ""}}));
}

// What "Pobierz" may hand back: an order and a real patient, starting
// before tomorrow, at an address linked to the office the form was opened
// for.
TEST_F(RezerwacjeZNL, OnlyABookingOfTodayOrBeforeWithOrderAndPatientOfTheOfficeIsHandedBack)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (-1, 'Znany', 'Lekarz', 'M')");
    // The two sides of the date limit: 23:00 today may still be handed back, while 08:00 tomorrow
    // may not, although both bookings have an order and a real patient.
    Rezerwacja("601", Today() + 23.0 / 24, "Kowal", "Jan", "70010112345");
    Rezerwacja("602", jutro_ + 8.0 / 24, "Kowal", "Jan", "70010112345");
    Rezerwacja("603", Today() - 1, "Bez", "Numeru", "");
    // Gets no order on purpose; its patient is still found by PESEL.
    Rezerwacja("604", Today() - 1 + 9.0 / 24, "Kowal", "Jan", "70010112345");
    Zlecenie(81, Variant(601), 5001, Today() + 23.0 / 24, "D");
    Zlecenie(82, Variant(602), 5001, jutro_ + 8.0 / 24, "D");
    Zlecenie(83, Variant(603), -1, Today() - 1, "D");
    Pobierz();
    struct Przypadek {
        std::int64_t rezerwacja, dozodor;
        bool brakZlecenia, sztuczny, doPobrania;
    };
    // DoPobrania answers for the date and the unit only. It is true for 603 with the placeholder
    // patient and for 604 without an order, so a caller has to ask SztucznyPacjent and
    // BrakZlecenia as well. For 601 only the linked unit 20 gives true; 21 and 0 do not.
    for (const Przypadek& p : {Przypadek{601, 20, false, false, true}, Przypadek{601, 21, false, false, false},
                               Przypadek{601, 0, false, false, false}, Przypadek{602, 20, false, false, false},
                               Przypadek{603, 20, false, true, true}, Przypadek{604, 20, true, false, true}}) {
        SCOPED_TRACE(p.rezerwacja);
        NaRezerwacji(p.rezerwacja);
        EXPECT_EQ(dm_->BrakZlecenia(), p.brakZlecenia);
        EXPECT_EQ(dm_->SztucznyPacjent(), p.sztuczny);
        EXPECT_EQ(dm_->DoPobrania(p.dozodor), p.doPobrania);
    }
}

// Two workstations listing the same bookings at once make one patient per
// PESEL.
TEST_F(RezerwacjeZNL, TwoWorkstationsListingAtOnceMakeOnePatientPerPesel)
{
    // In ascending order, as the grouped result at the end lists them. They share the prefix
    // 850101, which keeps patient 5001 out of that query.
    const char* const pesele[] = {"85010112307", "85010112321", "85010112345", "85010112369"};
    for (int i = 0; i < 4; ++i)
        Rezerwacja(std::to_string(700 + i), jutro_ + (9.0 + i) / 24, "Nowak", "Ewa" + std::to_string(i),
                   pesele[i]);
    // Holds each desk until both have their modules ready, so the listings start together.
    std::barrier<> razem(2);
    // Gives one error text per desk. That is why the body throws an Error instead of using the
    // test macros, and why two empty texts mean success.
    const std::vector<std::string> bledy = RunDesksAtOnce(2, [&](int, TdmSystem& system) {
        auto modul = znl_.NowyModul();
        TdmDaneLekarzaZNL dm(system, *modul);
        dm.SetKluczOsoby(3);
        // Each desk pauses between its look-up and its insert, so both look
        // before either has stored.
        dm.Pacjenci().OZ_PrzedZapisemPacjenta = [](TQelClientDataSet&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        };
        razem.arrive_and_wait();
        dm.PobierzRezerwacje(Today(), Today() + 3, parametry_);
        for (dm.Rezerwacje.First(); !dm.Rezerwacje.Eof(); dm.Rezerwacje.Next())
            if (dm.Rezerwacje.FieldByName("Pacjent").AsInteger() <= 0)
                throw Error("bez pacjenta: " + dm.Rezerwacje.FieldByName("Bledy").AsString());
    });
    EXPECT_EQ(bledy, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Value("SELECT LIST(PESEL || ':' || N) FROM (SELECT PESEL, COUNT(*) AS N FROM PACJENCI "
                    "WHERE PESEL STARTING WITH '850101' GROUP BY PESEL ORDER BY PESEL)")
                  .AsString(),
              "85010112307:1,85010112321:1,85010112345:1,85010112369:1");
}

// The portal's list as read: PESEL, e-mail and phone may be missing; an
// answer of another shape is refused.
TEST(RezerwacjeZJson, TheListIsReadWithTheOptionalMembersEmpty)
{
    // The first booking lacks PESEL, e-mail and phone, the second booked_at and end_at, which
    // become 0. The PESEL is trimmed, and the phone loses its spaces and dashes but keeps the
    // plus. The cancelled booking is still read: leaving it out is up to the listing, not to this
    // reader.
    const std::vector<booking::RezerwacjaZNL> r = booking::RezerwacjeZJson(
        R"({"_items":[{"id":"15","status":"booked","booked_at":"2027-01-02T08:00:00","start_at":"2027-01-04T09:00:00",)"
        R"("end_at":"2027-01-04T09:20:00","patient":{"name":"Ewa","surname":"Nowak"}},)"
        R"({"id":"16","status":"canceled","start_at":"2027-01-04T10:00:00","patient":{"name":"Jan","surname":"Lis",)"
        R"("nin":" 70010112345 ","email":"jan@example.com","phone":"+48 600-100-200"}}]})");
    const auto t = [](const char* iso) { return IsoToDateTime(iso, 0); };
    EXPECT_EQ(r, (std::vector<booking::RezerwacjaZNL>{
                     {15, "booked", t("2027-01-02T08:00:00"), t("2027-01-04T09:00:00"), t("2027-01-04T09:20:00"),
                      "Nowak", "Ewa", "", "", ""},
                     {16, "canceled", 0, t("2027-01-04T10:00:00"), 0, "Lis", "Jan", "70010112345", "jan@example.com",
                      "+48600100200"}}));
    // In turn: an array at the top, a booking without a patient, an id given as a number, and an
    // object without _items.
    for (const char* zly : {R"([])", R"({"_items":[{"id":"1","status":"booked","start_at":"x"}]})",
                            R"({"_items":[{"id":1,"status":"booked","start_at":"x","patient":{}}]})", R"({})"}) {
        SCOPED_TRACE(zly);
        EXPECT_THROW(booking::RezerwacjeZJson(zly), Error);
    }
}

} // namespace
