// The reserve list of the admission order dialog on a database made by the
// updater's scripts: the entry written as an order waiting ("E") with the
// booking's basis and procedures, a patient already on the list refused, and
// two workstations putting one patient on one list at once.
#include "ZapisRezerwacji.h"

#include "PodstawaZleceniaPrzyjecia.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

// A fixed day handed in through the Zegar callbacks, so the expected dates do not depend on when
// the test runs. Adding 0.4 gives 9:36 of that day.
const TDateTime kDzis = EncodeDate(2026, 3, 5);

// The rows hold fixed keys that come back in the expected values: person 5, registration unit 40,
// performing unit 20, patient 1 and procedure 31. A test checks the entry first, then opens work_,
// writes through it and commits, and reads the result in a transaction of its own.
class ListaRezerwowa : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base prepares the database that the inserts below write to, so it has to run first.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (40, 'Rejestracja', 'R', '[Domyslne]')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Pracownia', 'D', '[Domyslne]')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) VALUES (1, 'Pacjent', 'Jan', "
             "'80010112345', '07')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (31, 'USG jamy brzusznej', '88.76')");
    }
    // A session at unit 40 for person 5 with patient 1 chosen. The system is a parameter so that a
    // second workstation can be built on another connection. The context gets the address of
    // variables_, which as a fixture member outlives the sessions the tests create.
    std::unique_ptr<TobjPrzychodni> Desk(TdmSystem& system)
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Zegar = [] { return kDzis + 0.4; };
        auto o = std::make_unique<TobjPrzychodni>(system, k);
        o->SetState("REJESTRACJAPRZYCHODNI");
        o->SetZaklad(40);
        o->SetOsoba(5);
        o->dmPacjenci().SetKluczPacjenta(1);
        o->SetPacjent(1);
        return o;
    }
    // An insured patient's referral with one procedure. DOK_UBEZP_POCZATEK is filled on purpose:
    // the first test expects this column to stay NULL in the order, which would prove nothing if
    // the basis had no date.
    static std::unique_ptr<TPodstawaZleceniaPrzyjecia> Basis(TdmSystem& system)
    {
        auto p = std::make_unique<TPodstawaZleceniaPrzyjecia>(system);
        p->Nowa();
        p->Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
        p->Skierowania.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString("07");
        p->Skierowania.FieldByName("PODSTAWA").SetAsString("S");
        p->Skierowania.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(kDzis);
        p->DodajProcedure(31, "USG jamy brzusznej", "88.76", "");
        return p;
    }
    // The date carries a time part of 0.3 so that the test can see it dropped: NA_KIEDY comes out
    // as the whole day kDzis + 14.
    static WpisRezerwy Entry()
    {
        WpisRezerwy w;
        w.zakladWykonujacy = 20;
        w.osoba = 5;
        w.grupaZakladu = "D";
        w.dataRezerwy = kDzis + 14 + 0.3;
        return w;
    }
    std::int64_t Waiting() { return Value("SELECT COUNT(*) FROM ZLECENIA WHERE STAN = 'E'").AsInteger(); }

    TQelParamList variables_;
};

TEST_F(ListaRezerwowa, TheEntryIsAWaitingOrderWithTheBasisAndProcedures)
{
    auto desk = Desk(*system_);
    auto basis = Basis(*system_);
    TZapisRezerwy zapis(*desk, *basis);
    zapis.Uzytkownik = 5;
    zapis.Zegar = [] { return kDzis + 0.4; };
    // A refusal comes as an exception, so passing this line means the patient was not yet on the
    // list.
    zapis.Sprawdz(Entry());
    work_ = std::make_unique<Transaction>(db_->Db());
    const std::int64_t key = zapis.Zapisz(Entry());
    // The reads below use another transaction, which sees the entry only once this one is
    // committed.
    work_->Commit();
    work_.reset();
    ASSERT_GT(key, 0);
    Transaction t(db_->Db(), {TransactionMode::ReadOnly});
    Statement s(t, "SELECT PACJENT, ZAKLAD, WYK_ZAKLAD, DO_KOGO, ZLC_OSOBA, ZLC_ZAKLAD, TYP, RODZAJ, STAN, "
                   "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, PODSTAWA, NA_KIEDY, DATA, DOK_UBEZP_POCZATEK "
                   "FROM ZLECENIA WHERE KLUCZ = ?");
    s.SetParams({Variant(key)});
    ResultSet r = s.Open();
    ASSERT_TRUE(r.Next());
    // In column order: patient 1, ordering unit 40, performing unit 20, addressed person 5,
    // ordering person 5, ordering unit 40 again.
    std::vector<std::int64_t> ints;
    for (int i = 0; i < 6; ++i)
        ints.push_back(r.Value(i).AsInteger());
    EXPECT_EQ(ints, (std::vector<std::int64_t>{1, 40, 20, 5, 5, 40}));
    // Trimmed because a fixed-width CHAR column pads its value with blanks.
    std::vector<std::string> texts;
    for (int i = 6; i < 12; ++i)
        texts.push_back(Trim(r.Value(i).AsString()));
    EXPECT_EQ(texts, (std::vector<std::string>{"G", "J", "E", "N", "07", "S"}));
    EXPECT_EQ(r.Value(12).AsDateTime(), kDzis + 14) << "the day waited for";
    // The time of day passes through a database timestamp and need not come back bit for bit; 1e-6
    // of a day is just under a tenth of a second.
    EXPECT_NEAR(r.Value(13).AsDateTime(), kDzis + 0.4, 1e-6);
    EXPECT_TRUE(r.Value(14).IsNull()) << "the insurance period stays with the basis";
    r.Close();
    // LIST joins all the rows found, so a procedure written twice would show as "31,31".
    EXPECT_EQ(QueryValue(t, "SELECT LIST(PROCEDURA) FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ?", {Variant(key)})
                  .AsString(),
              "31");
    // At the registration desk the entry waits under the patient's stay of
    // the day, made for it.
    EXPECT_EQ(QueryValue(t, "SELECT P.PACJENT || ' ' || P.RODZAJ || ' ' || P.ZGL_ZAKLAD FROM ZLECENIA Z JOIN POBYTY P "
                            "ON P.KLUCZ = Z.POBYT WHERE Z.KLUCZ = ?",
                         {Variant(key)})
                  .AsString(),
              "1 A 40");
    t.Commit();

    // Stays empty if nothing is thrown, and the comparison then fails.
    std::string message;
    try {
        zapis.Sprawdz(Entry());
    } catch (const Error& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Pacjent już jest wpisany na listę rezerwową");
    // Another person's list or another unit's is another list.
    WpisRezerwy other = Entry();
    other.osoba = 6;
    EXPECT_NO_THROW(zapis.Sprawdz(other));
}

TEST_F(ListaRezerwowa, TwoWorkstationsAtOnceWriteOneEntry)
{
    // Both checked before their transactions; the first writes and holds
    // the patient, the second waits, then finds the entry.
    auto other = db_->OpenAnother();
    // Declared before otherSystem because the lambda captures it by reference. The lambda is asked
    // for the pointer at each use, so the transaction the thread creates later is found.
    std::unique_ptr<Transaction> otherWork;
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    auto first = Desk(*system_);
    auto second = Desk(otherSystem);
    auto firstBasis = Basis(*system_);
    auto secondBasis = Basis(otherSystem);
    // Each saver has its own connection, session and basis, so the two threads share no dataset.
    TZapisRezerwy a(*first, *firstBasis), b(*second, *secondBasis);
    // Both checks pass because nothing is written yet. The refusal expected below can therefore
    // come only from Zapisz, which has to look again once it holds the patient.
    a.Sprawdz(Entry());
    b.Sprawdz(Entry());
    work_ = std::make_unique<Transaction>(db_->Db());
    // Written but not committed: the patient stays held until the commit after the pause.
    ASSERT_GT(a.Zapisz(Entry()), 0);
    // Tells a thread that never got to a result from one that succeeded, which empties the text.
    std::string failure = "not run";
    // Everything is caught inside the thread, since an exception leaving a thread function ends
    // the whole program. The text is read only after join, so it needs no lock.
    std::thread desk([&] {
        try {
            otherWork = std::make_unique<Transaction>(*other);
            b.Zapisz(Entry());
            otherWork->Commit();
            failure.clear();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // Dropped here after success and failure alike, on the thread that used it and while the
        // other connection still exists.
        otherWork.reset();
    });
    // Gives the second workstation time to reach its wait. If it is slower it starts after the
    // commit and is refused all the same, only without having waited.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Has to come before join: the thread is waiting for this transaction to end, and joining
    // first would leave each side waiting for the other.
    work_->Commit();
    work_.reset();
    desk.join();
    EXPECT_EQ(failure, "Pacjent już jest wpisany na listę rezerwową");
    EXPECT_EQ(Waiting(), 1);
}

} // namespace

namespace {

class TozsamoscDoKolejki : public qel::test::RegisterDatabaseTest {};

TEST_F(TozsamoscDoKolejki, APatientOrABabysInsuredPersonNeedsAPeselOrADocument)
{
    // The real day, because the check gets no clock and a baby's age has to be counted from today.
    const TDateTime dzis = Today();
    // 1 PESEL; 2 a document; 3 a type without a number; 4 a baby under the
    // insured 7 with a PESEL; 5 a baby under 8 with a document; 6 a baby
    // under 9 without any; 7 and 8 the insured; 9 nothing; 10 a child of
    // two years under 7.
    struct Wiersz {
        // A null pointer or a 0 in these fields is written as NULL, not as an empty text or a zero
        // date.
        int klucz;
        const char* pesel;
        const char* typ;
        const char* dowod;
        TDateTime urodzony;
        int ubezpieczyciel;
    };
    // The insured 7, 8 and 9 come first, so that no baby's row names a patient who is not there
    // yet.
    const Wiersz wiersze[] = {
        {7, "70010112345", nullptr, nullptr, 0, 0}, {8, nullptr, "1", "ABC123456", 0, 0},
        {9, nullptr, nullptr, nullptr, 0, 0},       {1, "80010112345", nullptr, nullptr, 0, 0},
        {2, nullptr, "1", "ABC654321", 0, 0},       {3, nullptr, "1", nullptr, 0, 0},
        {4, nullptr, nullptr, nullptr, dzis - 100, 7}, {5, nullptr, nullptr, nullptr, dzis - 100, 8},
        {6, nullptr, nullptr, nullptr, dzis - 100, 9}, {10, nullptr, nullptr, nullptr, dzis - 730, 7},
    };
    // A null pointer becomes an empty Variant, so the column gets NULL; an empty string would be a
    // different value.
    auto tekst = [](const char* t) { return t ? Variant(std::string(t)) : Variant(); };
    for (const Wiersz& w : wiersze)
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, TYPDOWODU, DOWOD, DATAURODZENIA, UBEZPIECZYCIEL) "
             "VALUES (?, 'P', 'I', ?, ?, ?, ?, ?)",
             {Variant(w.klucz), tekst(w.pesel), tekst(w.typ), tekst(w.dowod),
              w.urodzony > 0 ? Variant::FromDateTime(w.urodzony) : Variant(),
              w.ubezpieczyciel ? Variant(w.ubezpieczyciel) : Variant()});
    TdmZlecenia zlecenia(*system_);
    // Patients 4 and 10 have the same insured person with a PESEL, but only the one born 100 days
    // ago may use it; at 730 days a patient needs an identity of his own. Patient 6 is young
    // enough, but the insured 9 has nothing to lend. For 3 a document type without a number does
    // not count.
    const std::pair<int, bool> przypadki[] = {{1, true}, {2, true}, {3, false}, {4, true},
                                              {5, true}, {6, false}, {9, false}, {10, false}};
    for (const auto& [pacjent, rozpoznany] : przypadki) {
        // Emptied for each patient, so a refusal of the previous one cannot pass for this one.
        std::string blad;
        try {
            SprawdzTozsamoscDoKolejki(zlecenia, "T", pacjent);
        } catch (const Error& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, rozpoznany ? "" : "Pacjenta bez podanego nr Pesel/dowodu/paszportu/nr EKUZ\n\rnie mozna zapisać "
                                           "do kolejki")
            << pacjent;
        // Without the queue nobody is asked for an identity.
        EXPECT_NO_THROW(SprawdzTozsamoscDoKolejki(zlecenia, "N", pacjent)) << pacjent;
    }
}

} // namespace

namespace {

class PrzenoszoneZlecenie : public qel::test::RegisterDatabaseTest {};

TEST_F(PrzenoszoneZlecenie, IsClosedByItsStateAndLeavesTodaysQueue)
{
    // Noon of today, so that teraz - 0.1, which is 9:36, falls on the same day whatever the hour
    // of the run; with the real time a run shortly after midnight would land on the day before.
    const TDateTime teraz = Today() + 0.5;
    struct Przypadek {
        int klucz;
        const char* stan;
        const char* kolejka;
        TDateTime data;
        const char* stanPo;
        const char* przyczyna;   // PRZYCZYNA_REZYGNACJI after
        const char* kolejkaPo;
        bool numerPo;            // NR_KOLEJKI kept
    };
    // An order to be done ("D") goes to "T" with reason 5, a performed one ("W") to "G" without a
    // reason. The number is cleared only for 11, which was queued and issued today: 12 is from an
    // earlier day, and 13 was not in the queue.
    const Przypadek przypadki[] = {
        {11, "D", "T", teraz - 0.1, "T", "5", "N", false},   // issued today: out of the queue
        {12, "D", "T", teraz - 3, "T", "5", "T", true},      // an earlier day keeps its place
        {13, "W", "N", teraz - 0.1, "G", nullptr, "N", true},
    };
    // The queue numbers are 51, 52 and 53, so each order starts with one and a cleared number
    // shows.
    for (const Przypadek& p : przypadki)
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, W_KOLEJCE, NR_KOLEJKI, DATA) VALUES (?, 1, 'B', ?, ?, "
             "?, ?)",
             {Variant(p.klucz), Variant(std::string(p.stan)), Variant(std::string(p.kolejka)), Variant(40 + p.klucz),
              Variant::FromDateTime(p.data)});
    for (const Przypadek& p : przypadki) {
        // A new module for each case, so no open dataset or flag is left from the order closed
        // before.
        TdmZlecenia zlecenia(*system_);
        // The 5 is the person who closes the order and teraz the moment; both are read back as
        // WYK_OSOBA and WYK_DATA.
        ZamknijPrzenoszoneZlecenie(zlecenia, p.klucz, 5, teraz);
        EXPECT_FALSE(zlecenia.BlokadaTestuKolejki) << "the queue test is back";
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement s(t, "SELECT STAN, PRZYCZYNA_REZYGNACJI, W_KOLEJCE, NR_KOLEJKI, PRZYCZ_ZT, WYK_OSOBA, WYK_DATA "
                       "FROM ZLECENIA WHERE KLUCZ = ?");
        s.SetParams({Variant(p.klucz)});
        ResultSet r = s.Open();
        ASSERT_TRUE(r.Next());
        // A NULL reason is shown as "-" on both sides, which keeps it apart from an empty text.
        EXPECT_EQ(std::make_tuple(Trim(r.Value(0).AsString()), r.Value(1).IsNull() ? std::string("-")
                                                                                   : Trim(r.Value(1).AsString()),
                                  Trim(r.Value(2).AsString()), !r.Value(3).IsNull(), r.Value(4).AsString(),
                                  r.Value(5).AsInteger()),
                  std::make_tuple(std::string(p.stanPo), std::string(p.przyczyna ? p.przyczyna : "-"),
                                  std::string(p.kolejkaPo), p.numerPo, std::string("Przeniesione w rejestracji"),
                                  std::int64_t{5}))
            << p.klucz;
        EXPECT_NEAR(r.Value(6).AsDateTime(), teraz, 1e-6);
        r.Close();
        t.Commit();
    }
}

} // namespace

namespace {

// One device with two units, each taking one patient at a time, gives two places for any start
// time. ZarezerwujAparat must run inside an open work_, whose end decides whether the reservation
// stays and lets a waiting workstation go on.
class RezerwacjaAparatu : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Two units, one patient a slot; orders 1-4 to be done, 5 cancelled.
        Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC, LIMIT_W, JEDNORAZOWO, AKTYWNY) VALUES (1, "
             "'USG', 'Aparat USG', 2, 20, 1, 'T')");
        // Only order 5 gets ANULOWANO "T"; the others keep NULL there.
        for (int z = 1; z <= 5; ++z)
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ANULOWANO) VALUES (?, 1, 'G', 'D', ?)",
                 {Variant(z), z == 5 ? Variant(std::string("T")) : Variant()});
    }
    // Reserves in a transaction of its own; "" or the refusal.
    std::string Reserve(std::int64_t zlecenie, TDateTime od)
    {
        work_ = std::make_unique<Transaction>(db_->Db());
        std::string blad;
        {
            // The dataset and the module live in an inner block, so both are gone before the
            // transaction they worked in ends.
            TQelClientDataSet q;
            TQelSqlProvider* provider = system_->NewProvider();
            q.SetProvider(provider);
            TdmGrafiki grafiki(*system_);
            try {
                // Device 1 and duty 10, the same pair as in the row inserted by hand for the
                // cancelled order.
                ZarezerwujAparat(q, grafiki, 1, 10, zlecenie, od);
            } catch (const Error& e) {
                // Kept as text instead of being passed on, so that the provider is still released
                // and the transaction rolled back.
                blad = e.what();
            }
            // The dataset is closed and detached before the provider is freed; in the other order
            // it would still point at a deleted object.
            q.Close();
            q.SetProvider(nullptr);
            system_->FreeProvider(provider);
        }
        if (blad.empty())
            work_->Commit();
        else
            work_->Rollback();
        work_.reset();
        return blad;
    }
    // Counts every row, a cancelled order's reservation included.
    std::int64_t Reservations() { return Value("SELECT COUNT(*) FROM REZERWACJE_APARATURY").AsInteger(); }
};

const TDateTime kOd = EncodeDate(2026, 3, 10) + 12.0 / 24;

TEST_F(RezerwacjaAparatu, AFullDeviceTimeIsRefusedAndUnitsOutOfUseCount)
{
    // A cancelled order's reservation holds no place.
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (900, 1, 10, 5, ?)",
         {Variant::FromDateTime(kOd)});
    // With the cancelled order's row counted, the second of these would already be refused; as it
    // is not, orders 1 and 2 fill both places and 3 finds none.
    EXPECT_EQ(Reserve(1, kOd), "");
    EXPECT_EQ(Reserve(2, kOd), "");
    EXPECT_EQ(Reserve(3, kOd), "Zaznaczony termin został w międzyczasie zajęty");
    // The cancelled order's row and the two granted; the refused attempt left nothing.
    EXPECT_EQ(Reservations(), 3);
    // One unit out of use that day: one place at 12:20.
    Exec("INSERT INTO WYLACZENIA_UZYTKOWANIA (APARAT, DATA_OD, DATA_DO, ILOSC) VALUES (1, ?, ?, 1)",
         {Variant::FromDateTime(EncodeDate(2026, 3, 9)), Variant::FromDateTime(EncodeDate(2026, 3, 11))});
    // Twenty minutes as a fraction of the day's 1440, which gives 12:20.
    const TDateTime potem = kOd + 20.0 / 1440;
    // Two units less the one out of use leave a single place. Order 3 takes it and 4 is refused at
    // a time when two patients would otherwise fit.
    EXPECT_EQ(Reserve(3, potem), "");
    EXPECT_EQ(Reserve(4, potem), "Zaznaczony termin został w międzyczasie zajęty");
    EXPECT_EQ(Value("SELECT LIST(ZLECENIE) FROM (SELECT ZLECENIE FROM REZERWACJE_APARATURY WHERE DATA_OD = ? ORDER BY "
                    "ZLECENIE)",
                    {Variant::FromDateTime(potem)})
                  .AsString(),
              "3");
}

TEST_F(RezerwacjaAparatu, TwoWorkstationsTakingTheLastPlaceAtOnceGiveOneReservation)
{
    // Committed, so one of the two places is gone before the contest starts.
    EXPECT_EQ(Reserve(1, kOd), "");
    // The first holds the device with the last place taken; the second waits.
    work_ = std::make_unique<Transaction>(db_->Db());
    // The steps of Reserve are written out here because Reserve ends its transaction, while this
    // one must stay open with the second place taken until the thread is waiting.
    TQelClientDataSet q;
    TQelSqlProvider* provider = system_->NewProvider();
    q.SetProvider(provider);
    {
        TdmGrafiki grafiki(*system_);
        ZarezerwujAparat(q, grafiki, 1, 10, 2, kOd);
    }
    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    std::string blad = "not run";
    // The thread builds its own system, provider and dataset on the other connection and shares
    // just the result text, which is read after join.
    std::thread desk([&] {
        try {
            // otherWork is still null here; the lambda reads it at each call and so finds the
            // transaction started on the next line.
            TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
            otherWork = std::make_unique<Transaction>(*other);
            TQelClientDataSet oq;
            TQelSqlProvider* op = otherSystem.NewProvider();
            oq.SetProvider(op);
            try {
                TdmGrafiki grafiki(otherSystem);
                ZarezerwujAparat(oq, grafiki, 1, 10, 3, kOd);
                // An empty text means the reservation was granted, which the comparison at the end
                // counts as a failure.
                blad.clear();
            } catch (const Error& e) {
                blad = e.what();
            }
            oq.Close();
            oq.SetProvider(nullptr);
            otherSystem.FreeProvider(op);
            // Only the answer matters, so the second attempt is taken back even if it was granted.
            otherWork->Rollback();
            otherWork.reset();
        } catch (const std::exception& e) {
            blad = e.what();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The first workstation tidies up and commits before join, because its commit is what the
    // waiting thread needs.
    q.Close();
    q.SetProvider(nullptr);
    system_->FreeProvider(provider);
    work_->Commit();
    work_.reset();
    desk.join();
    EXPECT_EQ(blad, "Zaznaczony termin został w międzyczasie zajęty");
    // Orders 1 and 2, one a unit.
    EXPECT_EQ(Reservations(), 2);
}

} // namespace
