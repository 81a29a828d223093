// The booking of the admission order dialog's marks on a database made by
// the updater's scripts: one order per mark joined by one series key with
// the queue number on the first only, the end of the queue written without
// a slot, a slot another workstation took moving its pair to the end of the
// queue (several marks) or stopping the attempt for the question (one
// mark), the moved order closed and the overlap check refusing a time
// within 9 min 59 s of another order of the patient.
#include "ZapisRezerwacji.h"

#include "PodstawaZleceniaPrzyjecia.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "TestyNFZ.h"
#include "ZaznaczeniaDyzurow.h"
#include "dDataBase.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

// The day of the session, given to the code through Zegar; the duty booked in these tests is on
// the day after.
const TDateTime kDzis = EncodeDate(2026, 3, 5);
// The duty: 8:00 to 12:00 on the day after, slots of 15 minutes.
const TDateTime kOd = kDzis + 1 + 8.0 / 24;
// A time given as minutes after 8:00 of the duty's day: Godz(15) is 8:15 and Godz(240) is 12:00,
// the end of the duty, where the end of the queue is booked.
TDateTime Godz(int minuty) { return kOd + minuty / 1440.0; }

// The outside booking service and the portal as they answer; every call
// recorded.
struct UslugiZewnetrzne : TdmZnanyLekarz, TdmTeleSerwer {
    // One list for both services, so the tests can also check the order of calls between them.
    std::vector<std::string> wywolania;
    // Goes up by one with each booking and is not reset by a cancellation or a rollback, so
    // numbers show which attempt made a booking: 70 and 71 in the first, 72 and 73 in the next.
    std::int64_t znanyLekarz = 0;   // the next booking's id; 0 refuses
    // The same counter for the portal, but here 0 makes the call throw instead of returning a
    // refusal.
    std::int64_t portal = 0;
    // The answer of both delete calls; the call is recorded whichever it is.
    bool usuwa = true;
    std::int64_t NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga, TDateTime ACzas,
                               TQelClientDataSet& APacjenci, const std::string&) override
    {
        // Doctor, unit, patient, time and service: "zl 3 20 1 08:00 12" is service 12 at 8:00 with
        // doctor 3 in unit 20 for patient 1.
        wywolania.push_back("zl " + std::to_string(ALekarz) + " " + std::to_string(AZaklad) + " " +
                            std::to_string(APacjenci.FieldByName("KLUCZ").AsInteger()) + " " +
                            FormatDateTime("hh:nn", ACzas) + " " + std::to_string(AUsluga));
        // A refusal is an id of 0 with the reason left in ResponseCode and ResponseText, which the
        // saver puts into its question as "409 termin zajęty".
        if (znanyLekarz == 0) {
            ResponseCode = 409;
            ResponseText = "termin zajęty";
            return 0;
        }
        return znanyLekarz++;
    }
    bool DeleteDoctorBook(std::int64_t, std::int64_t, std::int64_t ABook, const std::string&) override
    {
        wywolania.push_back("zl usun " + std::to_string(ABook));
        return usuwa;
    }
    std::int64_t NowaRezerwacja(std::int64_t AZlecenie, std::int64_t APacjent, TDateTime ACzas,
                                std::int64_t AWPortalu) override
    {
        // The order's key comes from the database and is not known beforehand, so only its
        // presence is recorded. "zlecenie" shows that the order already had a key when the portal
        // was asked.
        wywolania.push_back("portal " + std::string(AZlecenie > 0 ? "zlecenie" : "brak") + " " +
                            std::to_string(APacjent) + " " + FormatDateTime("hh:nn", ACzas) + " " +
                            std::to_string(AWPortalu));
        if (portal == 0)
            throw Error("brak połączenia");
        return portal++;
    }
    bool UsunRezerwacje(std::int64_t, std::int64_t AWPortalu, TDateTime) override
    {
        wywolania.push_back("portal usun " + std::to_string(AWPortalu));
        return usuwa;
    }
};

// The parts of one booking: desk_ is the session, basis_ the referral data for every order, and
// wykaz_ the list of duties on which the marks are set. Saver joins them, Book runs one attempt in
// a transaction, and Orders reads back what was committed. After Book a test calls PoZatwierdzeniu
// or PoWycofaniu itself where it needs them.
class ZapisTerminow : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (40, 'Rejestracja', 'R', '[Domyslne]')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Poradnia', 'P', '[Domyslne]')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) VALUES (1, 'Pacjent', 'Jan', "
             "'80010112345', '07')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (9, 'Inny', 'Adam', '70010112345')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (31, 'Porada', '89.00')");
        // Four hours from 8:00 with slots of 15 minutes and one patient a slot.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) "
             "VALUES (1, 3, 1, 20, 'POR', ?, ?, 15, 1)",
             {Variant::FromDateTime(kOd), Variant::FromDateTime(kOd + 4.0 / 24)});
        desk_ = Desk(*system_);
        basis_ = std::make_unique<TPodstawaZleceniaPrzyjecia>(*system_);
        basis_->Nowa();
        basis_->Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
        basis_->Skierowania.FieldByName("PODSTAWA").SetAsString("S");
        // In the queue and not urgent: the queue makes the check ask for an identity, and
        // PRZYPADEK "1" keeps it from asking about an earlier free day.
        basis_->Skierowania.FieldByName("W_KOLEJCE").SetAsString("T");
        basis_->Skierowania.FieldByName("PRZYPADEK").SetAsString("1");
        basis_->DodajProcedure(31, "Porada", "89.00", "");
        grafiki_ = std::make_unique<TdmGrafiki>(*system_);
        for (const char* n : {"KLUCZ", "OSOBA", "JEDNORAZOWO", "LIMIT_W", "LP_START"})
            wykaz_.AddField(n, TFieldType::ftInteger);
        wykaz_.AddField("DATA_OD", TFieldType::ftDateTime);
        wykaz_.AddField("DATA_DO", TFieldType::ftDateTime);
        wykaz_.AddField("GRUPAZAKLADU", TFieldType::ftString, 1);
        wykaz_.AddField("ZnanyLekarz", TFieldType::ftInteger);
        wykaz_.AddField("WPortalu", TFieldType::ftInteger);
        // Adds the columns for the mark and time pairs; like the others they must exist before
        // CreateDataSet builds the dataset.
        TZaznaczeniaDyzurow::DodajPola(wykaz_);
        wykaz_.CreateDataSet();
    }
    // Without an nfz the referral data are not questioned, which is why the basis here can lack
    // the referral's date and institution in most tests.
    std::unique_ptr<TobjPrzychodni> Desk(TdmSystem& system, SprawdzeniaNFZ* nfz = nullptr)
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Nfz = nfz;
        k.Zegar = [] { return kDzis + 0.4; };
        auto o = std::make_unique<TobjPrzychodni>(system, k);
        o->SetState("REJESTRACJAPRZYCHODNI");
        o->SetZaklad(40);
        o->SetOsoba(3);
        o->dmPacjenci().SetKluczPacjenta(1);
        o->SetPacjent(1);
        return o;
    }
    // The duty's row with up to three pairs (mark, minutes after 8:00).
    void Wiersz(int jednorazowo, std::vector<std::pair<int, int>> pary)
    {
        wykaz_.Append();
        wykaz_.FieldByName("KLUCZ").SetAsInteger(1);
        wykaz_.FieldByName("OSOBA").SetAsInteger(3);
        // Changes the list's row only; the DYZUR row in the database keeps 1.
        wykaz_.FieldByName("JEDNORAZOWO").SetAsInteger(jednorazowo);
        wykaz_.FieldByName("LIMIT_W").SetAsInteger(15);
        wykaz_.FieldByName("LP_START").SetAsInteger(1);
        wykaz_.FieldByName("DATA_OD").SetAsDateTime(kOd);
        wykaz_.FieldByName("DATA_DO").SetAsDateTime(kOd + 4.0 / 24);
        wykaz_.FieldByName("GRUPAZAKLADU").SetAsString("P");
        for (std::size_t i = 0; i < pary.size(); ++i) {
            // A positive mark is the place on the duty, -1 the end of the queue and 0 no mark.
            // With slots of 15 minutes the pair {3, 30} is the third place, at 8:30. Pairs not
            // given stay empty.
            wykaz_.FieldByName(kZnakiPar[i]).SetAsInteger(pary[i].first);
            wykaz_.FieldByName(kCzasyPar[i]).SetAsDateTime(Godz(pary[i].second));
        }
        wykaz_.Post();
    }
    RezerwacjaTerminow Booking()
    {
        RezerwacjaTerminow r;
        r.zakladWykonujacy = 20;
        // Type "R" ends up as TYP "B" in the orders written, as the expected rows show.
        r.typZlecenia = "R";
        r.uwagi = "na czczo";
        return r;
    }
    // A saver remembers its attempt: pairs moved, outside bookings made, answers given. A repeated
    // attempt must therefore use the same saver, while a new one starts with nothing remembered.
    std::unique_ptr<TZapisRezerwacji> Saver()
    {
        auto z = std::make_unique<TZapisRezerwacji>(*desk_, *basis_, *grafiki_);
        z->Uzytkownik = 3;
        z->Zegar = [] { return kDzis + 0.4; };
        return z;
    }
    // Runs the booking in one transaction; the error text, empty on commit.
    std::string Book(TZapisRezerwacji& z, const RezerwacjaTerminow& r)
    {
        // One attempt in one transaction, committed or rolled back as a whole. The text "abort"
        // stands for a silent stop that leaves a question for the user; other errors give their
        // own message.
        work_ = std::make_unique<Transaction>(db_->Db());
        try {
            z.Zapisz(wykaz_, r);
            work_->Commit();
            work_.reset();
            return {};
        } catch (const SilentAbort&) {
            work_->Rollback();
            work_.reset();
            return "abort";
        } catch (const std::exception& e) {
            work_->Rollback();
            work_.reset();
            return e.what();
        }
    }
    // The patient's orders on the duty: NA_KIEDY minutes, LP_DYZURU,
    // KONTYNUACJA set, NR_KOLEJKI set, W_KOLEJCE, STAN, TYP, DO_KOGO, UWAGI,
    // procedures.
    using Zlecenie = std::tuple<int, std::int64_t, bool, bool, std::string, std::string, std::string, std::int64_t,
                                std::string, std::string>;
    // Reads in a transaction of its own, so it shows committed orders only. They come sorted by
    // time, and seria receives the series key if any order has one.
    std::vector<Zlecenie> Orders(std::int64_t* seria = nullptr)
    {
        std::vector<Zlecenie> out;
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement s(t, "SELECT Z.KLUCZ, Z.NA_KIEDY, Z.LP_DYZURU, Z.KONTYNUACJA, Z.NR_KOLEJKI, Z.W_KOLEJCE, Z.STAN, "
                       "Z.TYP, Z.DO_KOGO, Z.UWAGI FROM ZLECENIA Z WHERE Z.PACJENT = 1 AND Z.DYZUR = 1 ORDER BY "
                       "Z.NA_KIEDY");
        ResultSet r = s.Open();
        std::vector<std::int64_t> klucze;
        while (r.Next()) {
            klucze.push_back(r.Value(0).AsInteger());
            // Rounded, not cut: a quarter of an hour is no exact fraction of a day, so 8:15 could
            // otherwise come out as minute 14.
            const int minuty = static_cast<int>(std::llround((r.Value(1).AsDateTime() - kOd) * 1440.0));
            if (seria && !r.Value(3).IsNull())
                *seria = r.Value(3).AsInteger();
            // A missing place number is shown as 0. The procedures are left empty and filled in
            // after the result set is closed.
            out.emplace_back(minuty, r.Value(2).IsNull() ? 0 : r.Value(2).AsInteger(), !r.Value(3).IsNull(),
                             !r.Value(4).IsNull(), Trim(r.Value(5).AsString()), Trim(r.Value(6).AsString()),
                             Trim(r.Value(7).AsString()), r.Value(8).AsInteger(), r.Value(9).AsString(), "");
        }
        r.Close();
        for (std::size_t i = 0; i < klucze.size(); ++i)
            std::get<9>(out[i]) =
                QueryValue(t, "SELECT LIST(PROCEDURA) FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ?", {Variant(klucze[i])})
                    .AsString();
        t.Commit();
        return out;
    }

    // The sessions get its address, so it is declared before desk_ and thus destroyed after it.
    TQelParamList variables_;
    std::unique_ptr<TobjPrzychodni> desk_;
    std::unique_ptr<TPodstawaZleceniaPrzyjecia> basis_;
    std::unique_ptr<TdmGrafiki> grafiki_;
    TQelClientDataSet wykaz_;
};

TEST_F(ZapisTerminow, ThreeMarksGiveThreeOrdersOfOneSeriesTheFirstQueued)
{
    // Hours 1, 2 and the end of the queue on a duty taking three at once.
    Wiersz(3, {{1, 0}, {2, 15}, {-1, 240}});
    auto z = Saver();
    ASSERT_TRUE(z->Sprawdz(wykaz_, Booking()));
    EXPECT_EQ(Book(*z, Booking()), "");
    // The pair at the end of the queue was marked there by the user, so it does not count as
    // moved.
    EXPECT_FALSE(z->Przesuniete());
    std::int64_t seria = 0;
    // W_KOLEJCE "T" and a queue number go to the earliest order alone, while all three carry the
    // series key and the procedure. The last lies at minute 240, the end of the duty.
    const std::vector<Zlecenie> expected = {
        {0, 0, true, true, "T", "D", "B", 3, "na czczo", "31"},
        {15, 0, true, false, "N", "D", "B", 3, "na czczo", "31"},
        {240, 0, true, false, "N", "D", "B", 3, "na czczo", "31"},
    };
    EXPECT_EQ(Orders(&seria), expected) << "slots of three: no place number";
    EXPECT_GT(seria, 0);
    // COUNT DISTINCT skips NULL, but the rows above have already shown a key in each order, so 1
    // means one common series.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT KONTYNUACJA) FROM ZLECENIA WHERE PACJENT = 1").AsInteger(), 1);
    EXPECT_EQ(z->PierwszeZlecenie(), Value("SELECT MIN(KLUCZ) FROM ZLECENIA WHERE NR_KOLEJKI IS NOT NULL").AsInteger());
}

TEST_F(ZapisTerminow, ASingleMarkHasNoSeriesAndItsPlaceNumber)
{
    Wiersz(1, {{3, 30}});
    auto z = Saver();
    EXPECT_EQ(Book(*z, Booking()), "");
    // The mark 3 becomes LP_DYZURU because each slot holds one patient, and a lone order gets no
    // series key.
    const std::vector<Zlecenie> expected = {{30, 3, false, true, "T", "D", "B", 3, "na czczo", "31"}};
    EXPECT_EQ(Orders(), expected);
}

TEST_F(ZapisTerminow, ATakenSlotMovesItsPairToTheEndOfTheQueueOrStopsASingleMark)
{
    // Another patient holds 8:15 of a duty of one a slot.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN) VALUES (900, 9, 1, ?, 'D')",
         {Variant::FromDateTime(Godz(15))});
    // The first pair is free, the second meets the other patient's order at 8:15.
    Wiersz(1, {{1, 0}, {2, 15}});
    auto z = Saver();
    EXPECT_EQ(Book(*z, Booking()), "");
    EXPECT_TRUE(z->Przesuniete());
    // The moved pair loses its place number and gets 12:00, yet stays in the series of the first.
    const std::vector<Zlecenie> expected = {
        {0, 1, true, true, "T", "D", "B", 3, "na czczo", "31"},
        {240, 0, true, false, "N", "D", "B", 3, "na czczo", "31"},
    };
    EXPECT_EQ(Orders(), expected);
    // The saver writes the move into the list itself: the mark 2 at 8:15 has become -1 at 12:00.
    wykaz_.First();
    EXPECT_EQ(std::make_pair(wykaz_.FieldByName(kZnakiPar[1]).AsInteger(),
                             wykaz_.FieldByName(kCzasyPar[1]).AsDateTime()),
              std::make_pair(std::int64_t{-1}, Godz(240)))
        << "the list shows the pair at the end of the queue";

    // One mark on the taken slot: the attempt stops and writes nothing; the
    // answer Yes books it at the end of the queue.
    Exec("DELETE FROM PROCEDURY_ZLECENIA");
    Exec("DELETE FROM ZLECENIA WHERE PACJENT = 1");
    wykaz_.Edit();
    wykaz_.FieldByName(kZnakiPar[0]).SetAsInteger(2);
    wykaz_.FieldByName(kCzasyPar[0]).SetAsDateTime(Godz(15));
    // A mark of 0 switches the second pair off, which leaves the single mark this half of the test
    // needs.
    wykaz_.FieldByName(kZnakiPar[1]).SetAsInteger(0);
    wykaz_.Post();
    auto single = Saver();
    // With several marks the taken one is moved without asking; alone it stops the attempt, and
    // ZajetyPojedynczy tells the caller which question to put.
    EXPECT_EQ(Book(*single, Booking()), "abort");
    EXPECT_TRUE(single->ZajetyPojedynczy());
    EXPECT_EQ(Orders(), std::vector<Zlecenie>{});
    // Stands for the user's Yes and is set on the saver that stopped, which then takes the end of
    // the queue instead of the slot.
    single->NaKoncuKolejki = true;
    EXPECT_EQ(Book(*single, Booking()), "");
    const std::vector<Zlecenie> atEnd = {{240, 0, false, true, "T", "D", "B", 3, "na czczo", "31"}};
    EXPECT_EQ(Orders(), atEnd);
}

// An attempt rolled back because another workstation wrote the duty at the
// same moment is undone before it is made again: its outside bookings are
// cancelled there and the mark it moved to the end of the queue is put
// back, so the next attempt books the freed slot once; a booking the
// service cannot cancel stops the attempts and is named.
TEST_F(ZapisTerminow, AnAttemptUndoneAfterAConflictCancelsItsOutsideBookingsAndPutsItsMarksBack)
{
    UslugiZewnetrzne uslugi;
    desk_->dmZlecenia().ZnanyLekarz = &uslugi;
    // Away from the registration unit 40, so the bookings here make no stay.
    desk_->SetZaklad(20);
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN) VALUES (900, 9, 1, ?, 'D')",
         {Variant::FromDateTime(Godz(15))});
    Wiersz(1, {{1, 0}, {2, 15}});
    wykaz_.Edit();
    wykaz_.FieldByName("ZnanyLekarz").SetAsInteger(12);
    wykaz_.Post();
    RezerwacjaTerminow r = Booking();
    // An outside booking needs both this flag and a service number in the duty's row.
    r.znanyLekarz = true;
    // The marks and times of the two pairs as the list holds them now, to compare with those set
    // at the start.
    auto znaki = [&] {
        wykaz_.First();
        std::vector<std::pair<std::int64_t, TDateTime>> out;
        for (int i = 0; i < 2; ++i)
            out.emplace_back(wykaz_.FieldByName(kZnakiPar[i]).AsInteger(), wykaz_.FieldByName(kCzasyPar[i]).AsDateTime());
        return out;
    };
    const std::vector<std::pair<std::int64_t, TDateTime>> zaznaczone = {{1, Godz(0)}, {2, Godz(15)}};
    // The attempt, then the rollback the conflict brought.
    auto proba = [&](TZapisRezerwacji& z) {
        work_ = std::make_unique<Transaction>(db_->Db());
        z.Zapisz(wykaz_, r);
        work_->Rollback();
        work_.reset();
    };
    uslugi.znanyLekarz = 70;
    auto z = Saver();
    proba(*z);
    EXPECT_TRUE(z->Przesuniete());
    // True means that everything was undone and the attempt may be made again.
    EXPECT_TRUE(z->PoKonflikcie(wykaz_));
    // The moved pair was booked outside at 12:00, its new time, not at 8:15. Both bookings are
    // then cancelled in the order they were made.
    EXPECT_EQ(uslugi.wywolania, (std::vector<std::string>{"zl 3 20 1 08:00 12", "zl 3 20 1 12:00 12", "zl usun 70",
                                                          "zl usun 71"}));
    // The second pair had become -1 at 12:00. Without this step the next attempt would go to the
    // end of the queue again although 8:15 is free.
    EXPECT_EQ(znaki(), zaznaczone);
    EXPECT_EQ(Orders(), std::vector<Zlecenie>{});
    EXPECT_EQ(z->Zewnetrzne().size(), 0u);

    // The other workstation freed 8:15: the attempt made again takes it.
    Exec("DELETE FROM ZLECENIA WHERE KLUCZ = 900");
    uslugi.wywolania.clear();
    // The same saver as before, now with the slot free: place 2 at 8:15 and the new outside
    // numbers 72 and 73.
    ASSERT_EQ(Book(*z, r), "");
    // After the commit the saver lets go of its bookings: the next rollback names 74 and 75 but
    // neither 72 nor 73.
    z->PoZatwierdzeniu();
    EXPECT_FALSE(z->Przesuniete());
    const std::vector<Zlecenie> expected = {
        {0, 1, true, true, "T", "D", "B", 3, "na czczo", "31"},
        {15, 2, true, false, "N", "D", "B", 3, "na czczo", "31"},
    };
    EXPECT_EQ(Orders(), expected);
    EXPECT_EQ(uslugi.wywolania, (std::vector<std::string>{"zl 3 20 1 08:00 12", "zl 3 20 1 08:15 12"}));
    EXPECT_EQ(Value("SELECT LIST(ZNANYLEKARZ, ' ') FROM (SELECT ZNANYLEKARZ FROM ZLECENIA ORDER BY NA_KIEDY)")
                  .AsString(),
              "72 73");

    // A booking the service keeps: no new attempt; the next rollback's
    // lines name it.
    Exec("DELETE FROM PROCEDURY_ZLECENIA");
    Exec("DELETE FROM ZLECENIA");
    uslugi.wywolania.clear();
    uslugi.usuwa = false;
    uslugi.ResponseCode = 404;
    uslugi.ResponseText = "brak rezerwacji";
    proba(*z);
    // False because the cancellation failed, so no new attempt may follow. The marks are put back
    // even so.
    EXPECT_FALSE(z->PoKonflikcie(wykaz_));
    EXPECT_EQ(znaki(), zaznaczone);
    // Each line ends with the code and text of the service's last answer, so the user can cancel
    // the booking there by hand.
    EXPECT_EQ(z->PoWycofaniu(), (std::vector<std::string>{"Nie usunięto rezerwacji w Znanym Lekarzu : 74 (404 brak "
                                                          "rezerwacji)",
                                                          "Nie usunięto rezerwacji w Znanym Lekarzu : 75 (404 brak "
                                                          "rezerwacji)"}));
    // The lines are handed over once; a second call has nothing left to name.
    EXPECT_EQ(z->PoWycofaniu(), std::vector<std::string>{});
}

TEST_F(ZapisTerminow, AMoveClosesTheMovedOrder)
{
    // The moved order: to be done, issued today, queued.
    struct Przypadek {
        const char* stan;
        // The moved order afterwards: STAN, PRZYCZYNA_REZYGNACJI, W_KOLEJCE and whether NR_KOLEJKI
        // is NULL.
        std::tuple<std::string, std::string, std::string, bool> wynik;
    };
    // To be done ends as "T" with reason 5, performed as "G" without one. Both were issued at
    // kDzis + 0.3, the session's own day, so both leave the queue and lose number 17.
    const Przypadek przypadki[] = {
        {"D", {"T", "5", "N", true}},
        {"W", {"G", "", "N", true}},
    };
    for (const Przypadek& p : przypadki) {
        Exec("DELETE FROM PROCEDURY_ZLECENIA");
        Exec("DELETE FROM ZLECENIA");
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, WYK_ZAKLAD, DO_KOGO, NA_KIEDY, DATA, STAN, W_KOLEJCE, NR_KOLEJKI, "
             "TYP, RODZAJ) VALUES (800, 1, 20, 3, ?, ?, ?, 'T', 17, 'B', 'J')",
             {Variant::FromDateTime(kDzis + 3), Variant::FromDateTime(kDzis + 0.3), Variant(std::string(p.stan))});
        // Otherwise the mark from the previous case would be booked as well.
        wykaz_.EmptyDataSet();
        Wiersz(1, {{1, 0}});
        RezerwacjaTerminow r = Booking();
        r.typZlecenia = "P";
        // The key of the order being moved; saving closes it in the same transaction that writes
        // the new one.
        r.przenoszone = 800;
        auto z = Saver();
        EXPECT_EQ(Book(*z, r), "") << p.stan;
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement s(t, "SELECT STAN, PRZYCZYNA_REZYGNACJI, W_KOLEJCE, NR_KOLEJKI, PRZYCZ_ZT FROM ZLECENIA WHERE "
                       "KLUCZ = 800");
        ResultSet rs = s.Open();
        ASSERT_TRUE(rs.Next());
        EXPECT_EQ(std::make_tuple(Trim(rs.Value(0).AsString()), Trim(rs.Value(1).AsString()),
                                  Trim(rs.Value(2).AsString()), rs.Value(3).IsNull()),
                  p.wynik)
            << p.stan;
        EXPECT_EQ(rs.Value(4).AsString(), "Przeniesione w rejestracji");
        rs.Close();
        // The new order points back to the one it replaces. Order 800 has no DYZUR, so the query
        // finds just the new one.
        EXPECT_EQ(QueryValue(t, "SELECT PRZENIESIENIE FROM ZLECENIA WHERE PACJENT = 1 AND DYZUR = 1").AsInteger(), 800);
        t.Commit();
    }
}

TEST_F(ZapisTerminow, TheCheckRefusesAQueueWithoutIdentityAndAnOverlappingTime)
{
    // An order at 8:40 with the same person but in unit 50: the overlap is looked for in the
    // patient's other orders, whatever their unit.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, WYK_ZAKLAD, DO_KOGO, NA_KIEDY, STAN) VALUES (700, 1, 50, 3, ?, 'D')",
         {Variant::FromDateTime(Godz(40))});
    struct Przypadek {
        int minuty;
        std::string blad;
    };
    const Przypadek przypadki[] = {
        {30, "zlecenie na 2026-03-06 08:30 zazębia się z innym do : Lis Ewa"},
        {50, "zlecenie na 2026-03-06 08:49 zazębia się z innym do : Lis Ewa"},
        {29, ""},
        {51, ""},
    };
    for (const Przypadek& p : przypadki) {
        wykaz_.EmptyDataSet();
        // 9 min 59 s before or after is inside (8:30:01, 8:49:59); a whole
        // ten minutes is outside.
        Wiersz(1, {{1, p.minuty}});
        wykaz_.Edit();
        // Moves the two refused times one second inward: 8:30:01 and 8:49:59 are each 9 min 59 s
        // from 8:40. The accepted ones, 8:29 and 8:51, lie eleven minutes away.
        const double sekundy = p.minuty == 30 ? 1 : p.minuty == 50 ? -1 : 0;
        wykaz_.FieldByName(kCzasyPar[0]).SetAsDateTime(Godz(p.minuty) + sekundy / 86400.0);
        wykaz_.Post();
        RezerwacjaTerminow r = Booking();
        // The format used for the time in the message; it has no seconds, so 8:49:59 reads as
        // 08:49.
        r.formatCzasu = "yyyy-mm-dd hh:nn";
        std::string blad;
        try {
            EXPECT_TRUE(Saver()->Sprawdz(wykaz_, r));
        } catch (const Error& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, p.blad) << p.minuty;
    }
    // The list still holds the mark at 8:51, which has just passed the overlap check, so what is
    // refused now is the missing identity. The basis has the patient in the queue.
    Exec("UPDATE PACJENCI SET PESEL = NULL WHERE KLUCZ = 1");
    std::string blad;
    try {
        Saver()->Sprawdz(wykaz_, Booking());
    } catch (const Error& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Pacjenta bez podanego nr Pesel/dowodu/paszportu/nr EKUZ\n\rnie mozna zapisać do kolejki");
}

TEST_F(ZapisTerminow, TheUrgentCaseTheEReferralOfAnotherUnitAndTheBasisAskAndNoEndsTheBooking)
{
    // An urgent queued case marked on the 6th while the 5th is free; an
    // e-referral registered to unit 40 booked at unit 20.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, SKR_ROOT, SKR_EXTENSION, P1_DO_ZAKLADU, STAN) VALUES (600, 1, "
         "'T', '2.16.840', 'E1', 40, 'D')");
    Wiersz(1, {{1, 0}});
    struct Przypadek {
        const char* przypadek;
        const char* root;
        bool pytanieOSkierowanie;
        // The answers in the order the questions come; pytania holds the questions expected, so
        // one too many or too few fails the case.
        std::vector<bool> odpowiedzi;
        bool wynik;
        std::vector<std::string> pytania;
    };
    const std::string pilny = "Pierwsza wolna data to : 05-03-2026\n\rRezerwacja dla przypadku pilnego jest "
                              "późniejsza : 06-03-2026\n\r\n\rCzy to NA PEWNO jest poprawne ?";
    const std::string skierowanie = "e-Skierowanie zostało zarejestrowane do : Rejestracja\n\ra nie do : "
                                    "Poradnia\n\rCzy utworzyć zlecenie (-a) przyjęcia dla pacjenta ?";
    const std::string podstawa = "Proszę sprawdzić czy wszystkie dane podstawy przyjęcia\n\r(Płatnik, skierowanie) "
                                 "są poprawne.\n\r\n\rCzy utworzyć zlecenie (-a) przyjęcia dla pacjenta ?";
    // With all three causes present the order is urgent date, e-referral, basis, and the booking
    // goes on only after a Yes to each. The last row has no cause and passes without a question.
    const Przypadek przypadki[] = {
        {"2", nullptr, false, {false}, false, {pilny}},
        {"2", nullptr, false, {true}, true, {pilny}},
        {"1", "2.16.840", false, {false}, false, {skierowanie}},
        {"1", nullptr, true, {false}, false, {podstawa}},
        {"2", "2.16.840", true, {true, true, true}, true, {pilny, skierowanie, podstawa}},
        {"1", nullptr, false, {}, true, {}},
    };
    for (const Przypadek& p : przypadki) {
        auto answers = std::make_shared<ScriptedInteraction>(p.odpowiedzi);
        // The interaction is global, so the previous one is put back after the check. The catch in
        // between makes sure that happens even when Sprawdz throws.
        auto previous = SetUserInteraction(answers);
        basis_->Skierowania.Edit();
        basis_->Skierowania.FieldByName("PRZYPADEK").SetAsString(p.przypadek);
        // With SKR_ROOT and the extension set, the basis matches order 600, which was registered
        // to unit 40. They are cleared in the other cases because basis_ is shared by the whole
        // loop.
        if (p.root) {
            basis_->Skierowania.FieldByName("SKR_ROOT").SetAsString(p.root);
            basis_->Skierowania.FieldByName("SKR_EXTENSION").SetAsString("E1");
        } else {
            basis_->Skierowania.FieldByName("SKR_ROOT").Clear();
            basis_->Skierowania.FieldByName("SKR_EXTENSION").Clear();
        }
        basis_->Skierowania.FieldByName("W_KOLEJCE").SetAsString("T");
        RezerwacjaTerminow r = Booking();
        r.opisZakladu = "Poradnia";
        r.pytanieOSkierowanie = p.pytanieOSkierowanie;
        // The first free day is the 5th while the mark is on the 6th, and only for an urgent case
        // does that raise a question.
        r.pierwszaWolna = [] { return kDzis; };
        bool wynik = false;
        try {
            wynik = Saver()->Sprawdz(wykaz_, r);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        SetUserInteraction(previous);
        EXPECT_EQ(wynik, p.wynik) << p.przypadek << (p.root ? " e-referral" : "");
        EXPECT_EQ(answers->questions, p.pytania) << p.przypadek << (p.root ? " e-referral" : "");
    }
}

TEST_F(ZapisTerminow, TheBasisFailingTheNFZReferralChecksAsksAndTheOutsideModuleMayRefuseLast)
{
    // A basis "S" (referral) without its date and issuing institution.
    TQelSqlProvider* provider = system_->NewProvider();
    TQelClientDataSet query;
    query.SetProvider(provider);
    TestyNFZ testy(query, [] { return kDzis; });
    // The session gets its referral checks when it is made, so the one from SetUp is replaced. The
    // savers created below then work on the new one.
    desk_ = Desk(*system_, &testy);
    Wiersz(1, {{1, 0}});
    const std::string bledy = "Dane skierowania zawierają błędy \n\rBrak daty wystawienia skierowania\n\rBrak "
                              "instytucji wystawiającej skierowanie\n\rCzy mimo to utworzyć zlecenie (-a) przyjęcia "
                              "dla pacjenta ?";
    struct Przypadek {
        const char* podstawa;
        std::vector<bool> odpowiedzi;
        bool modulAkceptuje;
        bool wynik;
        std::vector<std::string> pytania;
        bool modulPytany;
    };
    // The module is asked last: a No to the referral question ends the check before it, and after
    // a Yes its refusal still makes the result false.
    const Przypadek przypadki[] = {
        {"S", {false}, true, false, {bledy}, false},
        {"S", {true}, true, true, {bledy}, true},
        {"S", {true}, false, false, {bledy}, true},
        // Without a referral the checks find nothing to ask.
        {"B", {}, true, true, {}, true},
    };
    for (const Przypadek& p : przypadki) {
        auto answers = std::make_shared<ScriptedInteraction>(p.odpowiedzi);
        auto previous = SetUserInteraction(answers);
        basis_->Skierowania.Edit();
        basis_->Skierowania.FieldByName("PODSTAWA").SetAsString(p.podstawa);
        RezerwacjaTerminow r = Booking();
        bool pytany = false;
        // Records that it was called, which is how the table tells a module that refused from one
        // that was never reached.
        r.akceptacjaModulu = [&] {
            pytany = true;
            return p.modulAkceptuje;
        };
        bool wynik = false;
        try {
            wynik = Saver()->Sprawdz(wykaz_, r);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        SetUserInteraction(previous);
        EXPECT_EQ(wynik, p.wynik) << p.podstawa << p.modulAkceptuje;
        EXPECT_EQ(answers->questions, p.pytania) << p.podstawa << p.modulAkceptuje;
        EXPECT_EQ(pytany, p.modulPytany) << p.podstawa << p.modulAkceptuje;
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0) << "the checks write nothing";
    // desk_ points at testy, a local of this test, while the fixture would keep desk_ until after
    // the test; it is let go first.
    desk_.reset();
    query.Close();
    system_->FreeProvider(provider);
}

TEST_F(ZapisTerminow, TheRegistrationDeskBooksUnderTheDaysStayMadeForItAndARollbackTakesItAway)
{
    basis_->Skierowania.Edit();
    // The diagnosis and the referral number are expected again in the stay, the diagnosis there
    // under CHOROBAZAS1.
    basis_->Skierowania.FieldByName("CHOROBA").SetAsString("J06.9");
    basis_->Skierowania.FieldByName("SKR_NUMERZGL").SetAsString("SK/1");
    Wiersz(1, {{1, 0}, {2, 15}});
    auto z = Saver();
    ASSERT_EQ(Book(*z, Booking()), "");
    // The stay: the patient's at the desk on the session's day, with the
    // basis and its diagnosis; every order of the booking under it.
    const std::int64_t pobyt = Value("SELECT MAX(KLUCZ) FROM POBYTY").AsInteger();
    ASSERT_GT(pobyt, 0);
    // Two orders, one stay: it is made once for the whole booking.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT PACJENT || ' ' || RODZAJ || ' ' || ZGL_ZAKLAD || ' ' || TRIM(PODSTAWA) || ' ' || "
                    "TRIM(CHOROBAZAS1) || ' ' || TRIM(SKR_NUMERZGL) FROM POBYTY")
                  .AsString(),
              "1 A 40 S J06.9 SK/1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = 1 AND POBYT = ?", {Variant(pobyt)}).AsInteger(), 2);
    EXPECT_EQ(desk_->Pobyt(), pobyt);

    // After the commit the session's orders are the patient's again, the
    // last one of the booking current.
    ZleceniaSesjiPoZapisie(*desk_, z->OstatnieZlecenie());
    TQelClientDataSet& sesji = desk_->dmZlecenia().Zlecenia;
    EXPECT_EQ(sesji.RecordCount(), 2);
    EXPECT_EQ(sesji.FieldByName("KLUCZ").AsInteger(), z->OstatnieZlecenie());

    // A second booking of the day finds the stay current and makes none.
    Exec("DELETE FROM PROCEDURY_ZLECENIA");
    Exec("DELETE FROM ZLECENIA WHERE PACJENT = 1");
    // The session still has the stay of the first booking as current, so both new orders go under
    // the same key and the count stays at 1.
    ASSERT_EQ(Book(*z, Booking()), "");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = 1 AND POBYT = ?", {Variant(pobyt)}).AsInteger(), 2);

    // A new patient's attempt that rolls back (its single slot was taken)
    // leaves no stay, and the session none current.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN) VALUES (900, 9, 1, ?, 'D')",
         {Variant::FromDateTime(Godz(30))});
    z.reset();   // it works on the session it was made for
    desk_ = Desk(*system_);
    desk_->dmPacjenci().SetKluczPacjenta(9);
    desk_->SetPacjent(9);
    wykaz_.EmptyDataSet();
    Wiersz(1, {{3, 30}});
    auto taken = Saver();
    EXPECT_EQ(Book(*taken, Booking()), "abort");
    // The rollback removed the stay from the database, but the session still remembers it as
    // current; this call clears that as well.
    taken->PoWycofaniu();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY WHERE PACJENT = 9").AsInteger(), 0);
    EXPECT_EQ(desk_->Pobyt(), 0);
    // The dataset may be closed or open without rows; either way no stay is shown.
    EXPECT_FALSE(desk_->dmPobyty().Pobyty.Active() && !desk_->dmPobyty().Pobyty.IsEmpty());
}

TEST_F(ZapisTerminow, OutsideTheRegistrationDeskNoStayIsMade)
{
    // The one difference from the registration desk: unit 20 instead of 40.
    desk_->SetZaklad(20);
    Wiersz(1, {{1, 0}});
    auto z = Saver();
    ASSERT_EQ(Book(*z, Booking()), "");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = 1 AND COALESCE(POBYT, 0) = 0").AsInteger(), 1);
}

TEST_F(ZapisTerminow, TheOutsideServicesBookWithTheOrderAndAFailureAsksAfterTheRollbackAndCancelsWhatWasMade)
{
    UslugiZewnetrzne uslugi;
    TdmZlecenia& zlecenia = desk_->dmZlecenia();
    zlecenia.ZnanyLekarz = &uslugi;
    zlecenia.TeleSerwer = &uslugi;
    zlecenia.WPortalu = true;
    desk_->SetZaklad(20);
    // The duty is published in both: service 12 and the portal's duty 5.
    Wiersz(1, {{1, 0}, {2, 15}});
    // Wiersz leaves the cursor on the row it added, so the edit goes to that duty.
    wykaz_.Edit();
    wykaz_.FieldByName("ZnanyLekarz").SetAsInteger(12);
    wykaz_.FieldByName("WPortalu").SetAsInteger(5);
    wykaz_.Post();
    RezerwacjaTerminow r = Booking();
    r.znanyLekarz = true;
    // Both outside numbers of each order by time, as "70/90"; a number never set reads as 0.
    auto ids = [&] {
        std::vector<std::string> out;
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT COALESCE(ZNANYLEKARZ, 0), COALESCE(WPORTALU, 0) FROM ZLECENIA WHERE PACJENT = 1 "
                        "ORDER BY NA_KIEDY");
        ResultSet rs = st.Open();
        while (rs.Next())
            out.push_back(std::to_string(rs.Value(0).AsInteger()) + "/" + std::to_string(rs.Value(1).AsInteger()));
        rs.Close();
        t.Commit();
        return out;
    };

    // Both answer: each order carries its ids.
    uslugi.znanyLekarz = 70;
    uslugi.portal = 90;
    auto z = Saver();
    ASSERT_EQ(Book(*z, r), "");
    EXPECT_EQ(ids(), (std::vector<std::string>{"70/90", "71/91"}));
    // The services are called order by order, ZnanyLekarz before the portal, not all of one and
    // then all of the other.
    EXPECT_EQ(uslugi.wywolania, (std::vector<std::string>{"zl 3 20 1 08:00 12", "portal zlecenie 1 08:00 5",
                                                          "zl 3 20 1 08:15 12", "portal zlecenie 1 08:15 5"}));
    z->PoZatwierdzeniu();

    // The portal fails on the second order: the attempt stops with the
    // question for after the rollback; the bookings it made are cancelled.
    Exec("DELETE FROM PROCEDURY_ZLECENIA");
    Exec("DELETE FROM ZLECENIA");
    uslugi.wywolania.clear();
    // From here on the portal throws. ZnanyLekarz has already given number 72 for 8:00 by then,
    // and the mark at 8:15 is not tried at all.
    uslugi.portal = 0;
    EXPECT_EQ(Book(*z, r), "abort");
    // The saver only keeps the question; it is put after the rollback, when no transaction is open
    // while the user thinks.
    EXPECT_EQ(z->PytanieUslugi(), "Rejestracja w portalu nie powiodła się\n\rbrak połączenia\n\rCzy kontynuować "
                                  "rezerwację w systemie ?");
    EXPECT_EQ(ids(), std::vector<std::string>{}) << "nothing of the attempt stays";
    // An empty list means every cancellation succeeded; the recorded calls show that it was 72.
    EXPECT_EQ(z->PoWycofaniu(), std::vector<std::string>{});
    EXPECT_EQ(uslugi.wywolania, (std::vector<std::string>{"zl 3 20 1 08:00 12", "portal zlecenie 1 08:00 5",
                                                          "zl usun 72"}));
    // Yes: booked again without the portal.
    uslugi.wywolania.clear();
    // The user's Yes: the portal is left out on this attempt, so both orders carry 0 for it.
    z->BezPortalu = true;
    ASSERT_EQ(Book(*z, r), "");
    EXPECT_EQ(ids(), (std::vector<std::string>{"73/0", "74/0"}));
    EXPECT_EQ(uslugi.wywolania, (std::vector<std::string>{"zl 3 20 1 08:00 12", "zl 3 20 1 08:15 12"}));
    z->PoZatwierdzeniu();
    // Ends the series of attempts and with it the answer given: the same saver asks the portal
    // again below.
    z->KoniecPonowien();

    // ZnanyLekarz refuses the second: its answer in the question; a booking
    // that cannot be cancelled is named.
    Exec("DELETE FROM PROCEDURY_ZLECENIA");
    Exec("DELETE FROM ZLECENIA");
    uslugi.wywolania.clear();
    uslugi.portal = 95;
    uslugi.usuwa = false;
    wykaz_.Edit();
    // The first row keeps only its 8:00 mark; a second row with a mark at 8:30 is added, so each
    // row can be published differently.
    wykaz_.FieldByName(kZnakiPar[1]).SetAsInteger(0);
    wykaz_.Post();
    Wiersz(1, {{3, 30}});
    wykaz_.Edit();
    wykaz_.FieldByName("ZnanyLekarz").SetAsInteger(12);
    wykaz_.FieldByName("WPortalu").SetAsInteger(5);
    wykaz_.Post();
    uslugi.znanyLekarz = 0;
    r.znanyLekarz = true;
    // The first row's booking succeeds through the portal only.
    wykaz_.First();
    wykaz_.Edit();
    // A 0 means the duty is not published there. The 8:00 order gets portal booking 95, and the
    // 8:30 one is then refused by ZnanyLekarz, which stops the attempt.
    wykaz_.FieldByName("ZnanyLekarz").SetAsInteger(0);
    wykaz_.Post();
    EXPECT_EQ(Book(*z, r), "abort");
    EXPECT_EQ(z->PytanieUslugi(), "Rejestracja w Znanym lekarzu nie powiodła się\n\r409 termin zajęty\n\rCzy "
                                  "kontynuować rezerwację w systemie ?");
    // The portal does not confirm the cancellation, so 95 still exists there and is named for the
    // user.
    EXPECT_EQ(z->PoWycofaniu(), std::vector<std::string>{"Nie usunięto rezerwacji w portalu : 95"});
    EXPECT_EQ(ids(), std::vector<std::string>{});

    // Without the box ticked ZnanyLekarz is not asked at all.
    uslugi.wywolania.clear();
    uslugi.usuwa = true;
    // The second row still carries service 12, but without this flag the number in the row is not
    // enough.
    r.znanyLekarz = false;
    ASSERT_EQ(Book(*z, r), "");
    EXPECT_EQ(uslugi.wywolania, (std::vector<std::string>{"portal zlecenie 1 08:00 5", "portal zlecenie 1 08:30 5"}));
    // The module belongs to desk_, which outlives the local uslugi, so the links are cut before
    // uslugi goes.
    zlecenia.ZnanyLekarz = nullptr;
    zlecenia.TeleSerwer = nullptr;
}

// The booking portal's link itself, against the portal's fake: the order of
// a duty published in the portal is booked there and carries the booking.
TEST_F(ZapisTerminow, TheBookingPortalBooksTheSlotAtThePortal)
{
    test::TestCa ca;
    test::FakeZnanyLekarz fake(ca);
    test::ZnanyLekarzNaFake znl(ca, fake);
    // The link reads the doctor's parameters with a query of its own.
    TdmDataBase session;
    // A connection of its own to the same database, since the link does not use the fixture's.
    session.Connect(db_->Options());
    // Gives person 3 the doctor number 202 and ties address 303 to unit 20. Both come back in the
    // request expected below, so the unit of the booking decides the address used.
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 3", {Variant(test::FakeZnanyLekarz::PrawaLekarza("202", "303=20"))});
    TdmZlecenia& zlecenia = desk_->dmZlecenia();
    zlecenia.ZnanyLekarz = &znl.Zlecenia();
    desk_->SetZaklad(20);
    Wiersz(1, {{1, 0}});
    wykaz_.Edit();
    wykaz_.FieldByName("ZnanyLekarz").SetAsInteger(12);
    wykaz_.Post();
    RezerwacjaTerminow r = Booking();
    r.znanyLekarz = true;
    auto z = Saver();
    ASSERT_EQ(Book(*z, r), "");
    z->PoZatwierdzeniu();
    // The slot is named by its start in UTC, so the expected text is converted from the local 8:00
    // and holds in any time zone.
    const std::string start = DateTimeToIsoUtc("+", ":", Godz(0));
    // One booking at the fake under its own number 902, which is then expected in the order too.
    EXPECT_EQ(fake.Bookings(), (std::map<std::string, std::pair<std::string, std::string>>{{"902", {"303", start}}}));
    EXPECT_EQ(Value("SELECT ZNANYLEKARZ FROM ZLECENIA WHERE PACJENT = 1").AsInteger(), 902);
    const auto posts = fake.Requests("POST");
    // Exactly one write request: a repeated call for the slot would show here. The check also
    // guards the index used below.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].target,
              "/api/v3/integration/facilities/101/doctors/202/addresses/303/slots/" + start + "/book");
    zlecenia.ZnanyLekarz = nullptr;
}

} // namespace
