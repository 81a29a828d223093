// The item operations of warehouse documents over a database made by the
// updater's scripts: appending, the copy of a corrected document's items,
// and items saved and deleted by several workstations at once under the
// lock of their stock batch (each workstation with a connection, a
// transaction and modules of its own; after every round the stock batch
// adds up).
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "support/BledyPartii.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

using qel::test::Raised;

// The races compare this text exactly with the raised message, so its first part has to match the
// trade name and producer that SetUp gives product 1.
const std::string kBrakNaStanie = std::string("Lek, Wytwórca") + kPodzialKomunikatu + kBrakOdpowiedniejIlosci;

// One workstation: its connection, the transaction its modules work in
// (started by the test) and its modules.
struct Stanowisko {
    // Members are destroyed from the bottom up: dm before the stany it points to, both before the
    // system, and the connection last. The local workstation in ItemsAppendedAtOnceGetTwoPositions
    // relies on this order, as nothing resets its members by hand.
    std::unique_ptr<Connection> polaczenie;
    std::unique_ptr<Transaction> transakcja;
    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TdmStanyMagazynowe> stany;
    std::unique_ptr<TdmDokumentyMagazynowe> dm;
    // Seconds a transaction waits for a lock; 0 refuses at once. Zacznij reads it, so a change
    // counts from the next transaction on.
    int czekanie = 10;

    // The new transaction is constructed before the assignment destroys the previous one, so the
    // tests commit or roll back the old one first. Modules need no rebuilding, because their
    // system asks for the current transaction through a callback.
    void Zacznij()
    {
        TransactionOptions o;
        o.lockTimeoutSeconds = czekanie;
        transakcja = std::make_unique<Transaction>(*polaczenie, o);
    }
    void Zatwierdz() { transakcja->Commit(); }
    // Does nothing when no transaction was started or it has already ended, so TearDown can call
    // it whatever state a test stopped in.
    void Wycofaj()
    {
        if (transakcja && transakcja->Active())
            transakcja->Rollback();
    }
};

// The fixture: one product with two empty stock batches, four documents, three competing
// workstations and a main one working through the base fixture's system. Exec and Value are
// re-declared public because the races' lambdas call them through a Blokada reference.
class Blokada : public test::RegisterDatabaseTest {
public:
    using RegisterDatabaseTest::Exec;
    using RegisterDatabaseTest::Value;
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (10, 'Apteka', 'APT')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (12, 'Oddział', 'ODZ')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (1, 'L', 'ANT', 'Lek')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, ILOSC_W_OPAK, DAWKA, ILOSC_J_MIARY, "
             "VAT) VALUES (1, 1, 'Lek', 'Wytwórca', 10, 500, 1, 'A')");
        // Both batches start at zero, so the stock the races work with comes from receipts saved
        // through the module, and a race's first round starts from the same empty batch as its
        // later ones.
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (1, 10, 1, 0, 0, 0)");
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (2, 10, 1, 0, 0, 0)");
        // In the races document 1 takes the receipts, 2 the holder's issues, 3 the rivals' issues,
        // and 4 the issue that clears what is left after a round.
        Naglowek(1, "+", "PZ");
        Naglowek(2, "-", "RW");
        Naglowek(3, "-", "RW");
        Naglowek(4, "-", "RW");
        for (auto& s : stanowiska_) {
            s = std::make_unique<Stanowisko>();
            s->polaczenie = db_->OpenAnother();
            Stanowisko* w = s.get();
            // The callback looks the transaction up at each call instead of keeping a pointer to
            // it. It returns null before the first Zacznij and an ended transaction between
            // rounds, which is the state in which the rivals type their items.
            s->system = std::make_unique<TdmSystem>(*s->polaczenie, [w] { return w->transakcja.get(); });
            Moduly(*s, *s->system);
        }
        // The holder waits as the programs do; the others are refused at
        // once instead of after the lock wait.
        stanowiska_[1]->czekanie = 0;
        stanowiska_[2]->czekanie = 0;
        // The main workstation has modules only; its connection, transaction and system stay null.
        // Zacznij must not be called on it, as it would dereference the missing connection.
        glowne_ = std::make_unique<Stanowisko>();
        Moduly(*glowne_, *system_);
    }
    void TearDown() override
    {
        // The rollback comes first, while the connection still exists, then each object goes
        // before the one it was built on. A workstation that a test has already taken apart has no
        // connection and skips the rollback; resetting its null pointers again does nothing.
        for (auto& s : stanowiska_) {
            if (s->polaczenie)
                s->Wycofaj();
            s->dm.reset();
            s->stany.reset();
            s->system.reset();
            s->transakcja.reset();
            s->polaczenie.reset();
        }
        // These modules were built on the base fixture's system, so they have to go before the
        // base TearDown runs.
        glowne_->dm.reset();
        glowne_->stany.reset();
        RegisterDatabaseTest::TearDown();
    }
    void Naglowek(int klucz, const char* pr, const char* td)
    {
        // The key also serves as the document number, padded to 15 characters: key 2 becomes
        // fourteen spaces and "2". That is why klucz is bound twice, first and last.
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
             "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (?, 10, 12, 2024, 4, ?, ?, 'PLP', 'L', "
             "LPAD(CAST(? AS VARCHAR(15)), 15, ' '), '2024-04-02', 0, 0)",
             {Variant(klucz), Variant(pr), Variant(td), Variant(klucz)});
    }
    void Moduly(Stanowisko& s, TdmSystem& system)
    {
        s.stany = std::make_unique<TdmStanyMagazynowe>(system);
        DokumentyProgramContext c;
        // The parameter list is shared by address among the modules built here, so it has to
        // outlive them; it is a member of the fixture for that reason.
        c.Params = &parametry_;
        s.dm = std::make_unique<TdmDokumentyMagazynowe>(system, c);
        // A bare pointer: the workstation keeps ownership of stany and must release dm first.
        s.dm->dmStanyMagazynowe = s.stany.get();
        s.dm->SetTypMaterialu("L");
        s.dm->SetMagazyn(10);
    }
    static void Otworz(Stanowisko& s, int dokument)
    {
        // The header is opened before its items. An appended item takes its patient, stay and
        // subtype from the header, as the append test below checks.
        s.dm->ObrotyMagazynuOtworz(dokument);
        s.dm->PozycjaObrotuOtworz(dokument);
    }
    // A new item of the document with the next position, typed.
    static void Nowa(Stanowisko& s, int dokument, const char* ilosc, const char* cena = "0", int wMagazynie = 1)
    {
        Otworz(s, dokument);
        // Position 0 asks for the next free position. The row stays in insert state and reaches
        // the database only with PozycjaObrotuZapisz, so a test can type an item now and save it
        // at the moment it chooses.
        s.dm->PozycjaObrotuAppend(0, false);
        TQelClientDataSet& p = s.dm->PozycjaObrotu;
        p.FieldByName("MATERIAL").SetAsInteger(1);
        p.FieldByName("WMAGAZYNIE").SetAsInteger(wMagazynie);
        // Amounts come as text and are parsed to Decimal, which keeps them exact and lets a
        // quantity read back from the database, such as "1.0000", be passed on unchanged. The
        // parse result is dereferenced directly, so the text has to be a valid number.
        p.FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(ilosc)));
        p.FieldByName("CENA").SetValue(Variant(*Decimal::Parse(cena)));
    }
    static void Edytuj(Stanowisko& s, int dokument, std::int64_t klucz, const char* ilosc)
    {
        Otworz(s, dokument);
        // A failed ASSERT here returns from this helper only; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(s.dm->PozycjaObrotu.Locate("KLUCZ", {Variant(klucz)}));
        s.dm->PozycjaObrotu.Edit();
        s.dm->PozycjaObrotu.FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(ilosc)));
    }
    static void Wskaz(Stanowisko& s, int dokument, std::int64_t klucz)
    {
        // Leaves the dataset on the item without putting it into edit state, as the deletion in
        // the races needs it.
        Otworz(s, dokument);
        ASSERT_TRUE(s.dm->PozycjaObrotu.Locate("KLUCZ", {Variant(klucz)}));
    }
    // A receipt saved by the main workstation; its key.
    std::int64_t Przychod(const char* ilosc, int dokument = 1)
    {
        // The price is 2, so a receipt of "2" is worth 4. The holder later looks the item up by
        // its key over another connection, which works only if the save is committed by the time
        // this returns.
        Nowa(*glowne_, dokument, ilosc, "2");
        glowne_->dm->PozycjaObrotuZapisz(true);
        return FieldInt(glowne_->dm->PozycjaObrotu, "KLUCZ");
    }
    // An empty text means that the batches add up; trimming lets a padded blank result compare
    // equal to it.
    std::string Bledy() { return Trim(Value(test::kBledyPartii).AsString()); }

    TQelParamList parametry_;
    // In the races index 0 is the holder, 1 the rival that tries again after the commit, and 2 a
    // rival that is only refused.
    std::unique_ptr<Stanowisko> stanowiska_[3];
    std::unique_ptr<Stanowisko> glowne_;
};

// What the holder and the others do in one round on stock batch 1: the
// holder's change, prepared and saved; another workstation's issue of the
// same stock, prepared and then saved (again after the holder committed).
struct Wyscig {
    const char* opis;
    // Runs at the start of each round, before the holder's transaction, and puts the stock of the
    // round on batch 1.
    std::function<void(Blokada&)> przygotuj;
    std::function<void(Stanowisko&)> trzymajacy;
    // Only types the item; it runs before the rival's own transaction starts.
    std::function<void(Stanowisko&)> inny;
    // Called twice on the retrying workstation, with the same typed row both times, so it must
    // save without typing anything again.
    std::function<void(Stanowisko&)> zapiszInny;
    // The error expected from the retry once the holder has committed. An empty text means that
    // the retry succeeds and is committed.
    std::string poZwolnieniu;
    // Stock of batch 1 after the round, compared as text with four decimals, so "0" would not
    // match.
    std::string zostaje = "0.0000";
};

// Lies above the keys of the other document headers, so that counting headers from here up finds
// only those made by the correction race.
constexpr int kKorekta = 5000;

// Each race below on a database of its own, so that the races run side by
// side (a hundred rounds of one take seconds of the modules' own work); the
// names of the races in their order.
class Wyscigi : public Blokada, public ::testing::WithParamInterface<int> {};
// The position in this list picks the race of the same index in the vector inside the test. Only
// the lengths are checked against each other, so a race inserted or moved in one list has to be
// moved in the other too. The list stands outside the test because the suite is instantiated from
// it before any test body runs.
const char* const kWyscigi[] = {"BothIssueTheLastUnits", "AnIssueAgainstAReceiptShrink",
                                "AnIssueAgainstTheDeletionOfItsReceipt", "ARevaluationAgainstAnIssue",
                                "ACorrectionsEditAgainstAnIssue", "TwoDrugAdministrations"};

TEST_P(Wyscigi, OneWorkstationAtATimeMovesTheStockOfABatch)
{
    // Set by a race's preparation in each round and read later by its holder step, hence the
    // captures by reference below.
    std::int64_t przychod = 0;
    int korekta = 0;
    Naglowek(5, "/", "P+-");
    const auto wydaj = [](int dokument, const char* ilosc) {
        // The returned lambda outlives this call, so it copies its arguments. The quantity is a
        // pointer, which stays good because the callers pass string literals.
        return [=](Stanowisko& s) { Nowa(s, dokument, ilosc); };
    };
    const auto zapisz = [](Stanowisko& s) { s.dm->PozycjaObrotuZapisz(true); };
    const auto podaj = [](int dokument) {
        return [=](Stanowisko& s) {
            Otworz(s, dokument);
            // An administration is appended through the three-argument form. Its quantity of 1
            // uses up the receipt of 1, so the second administration finds no stock.
            s.dm->PozycjaObrotuAppend(5, 7, 9);
            TQelClientDataSet& p = s.dm->PozycjaObrotu;
            p.FieldByName("MATERIAL").SetAsInteger(1);
            p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
            p.FieldByName("ILOSC").SetAsInteger(1);
            p.FieldByName("DAWKA").SetAsInteger(1);
            p.FieldByName("ZUZYCIE").SetAsInteger(1);
        };
    };
    const std::vector<Wyscig> wyscigi = {
        {"both issue the last units", [&](Blokada& t) { przychod = t.Przychod("1"); },
         [&](Stanowisko& s) {
             wydaj(2, "1")(s);
             s.dm->PozycjaObrotuZapisz(true);
         },
         wydaj(3, "1"), zapisz, kBrakNaStanie},
        {"an issue against a receipt shrink", [&](Blokada& t) { przychod = t.Przychod("2"); },
         [&](Stanowisko& s) {
             // The receipt goes from 2 to 1, so one unit is left. The rival's issue of 2 is
             // refused even after the commit, and the round ends with 1.0000 on the batch.
             Edytuj(s, 1, przychod, "1");
             s.dm->PozycjaObrotuZapisz(true);
         },
         wydaj(3, "2"), zapisz, kBrakNaStanie, "1.0000"},
        {"an issue against the deletion of its receipt", [&](Blokada& t) { przychod = t.Przychod("1"); },
         [&](Stanowisko& s) {
             // Deleting the only receipt takes the batch back to 0, so the rival's issue of 1 has
             // nothing to draw on.
             Wskaz(s, 1, przychod);
             s.dm->PozycjaObrotuUsun(true);
         },
         wydaj(3, "1"), zapisz, kBrakNaStanie},
        {"a revaluation against an issue", [&](Blokada& t) { przychod = t.Przychod("1"); },
         [&](Stanowisko& s) {
             // A revaluation takes the batch's lock but leaves its quantity at 1. This is the one
             // race where the rival's retry goes through, and that retry brings the batch to 0.
             Otworz(s, 5);
             s.dm->PozycjaObrotuAppend(0, false);
             TQelClientDataSet& p = s.dm->PozycjaObrotu;
             p.FieldByName("MATERIAL").SetAsInteger(1);
             p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
             p.FieldByName("ILOSC").SetAsInteger(1);
             p.FieldByName("WARTOSC").SetAsInteger(1);
             s.dm->PozycjaObrotuZapisz(true);
         },
         wydaj(3, "1"), zapisz, ""},
        {"a correction's edit against an issue",
         [&](Blokada& t) {
             // A receipt of 2 in a document of its own and its correction,
             // copied.
             const int dokument = kKorekta + 2 * static_cast<int>(t.Value("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE "
                                                                        "KLUCZ >= ?", {Variant(kKorekta)})
                                                                      .AsInteger());
             // Two headers are added per round, so the keys step by four: 5000 and 5001 with none
             // counted, 5004 and 5005 with two counted. They leave gaps but never repeat.
             t.Naglowek(dokument, "+", "PZ");
             t.Naglowek(dokument + 1, "+", "PZ");
             // The copy is started from the correction alone, so this link to the original has to
             // be in place before PobierzPozycjeOryginalu runs.
             t.Exec("UPDATE OBROTYMAGAZYNU SET KOREKTA = 'T', ORYGKLUCZ = ? WHERE KLUCZ = ?",
                    {Variant(dokument), Variant(dokument + 1)});
             // The returned key is dropped on purpose: the holder edits the copied item of the
             // correction, whose key is read after the copy.
             t.Przychod("2", dokument);
             Otworz(*t.glowne_, dokument + 1);
             t.glowne_->dm->PobierzPozycjeOryginalu();
             przychod = FieldInt(t.glowne_->dm->PozycjaObrotu, "KLUCZ");
             korekta = dokument + 1;
         },
         [&](Stanowisko& s) {
             // The copy starts at the original's 2 and is lowered to 1, so only the difference of
             // -1 reaches the batch: 2 becomes 1, too little for the rival's 2.
             Edytuj(s, korekta, przychod, "1");
             s.dm->PozycjaObrotuZapisz(true);
         },
         wydaj(3, "2"), zapisz, kBrakNaStanie, "1.0000"},
        {"two drug administrations", [&](Blokada& t) { przychod = t.Przychod("1"); },
         [&](Stanowisko& s) {
             podaj(2)(s);
             s.dm->PozycjaObrotuZapisz(true);
         },
         podaj(3), zapisz, kBrakNaStanie},
    };
    ASSERT_EQ(wyscigi.size(), std::size(kWyscigi)) << "every race has its name in kWyscigi";
    {
        const Wyscig& w = wyscigi.at(static_cast<std::size_t>(GetParam()));
        // The rounds share one database, so each has to leave batch 1 at zero for the next. A
        // round prepares stock, lets the holder save without committing, has both rivals refused,
        // commits, lets one rival retry and clears the rest.
        for (int runda = 0; runda < 100; ++runda) {
            SCOPED_TRACE(std::string(w.opis) + ", round " + std::to_string(runda));
            w.przygotuj(*this);
            Stanowisko& a = *stanowiska_[0];
            Stanowisko& b = *stanowiska_[1];
            Stanowisko& c = *stanowiska_[2];
            // The transaction is opened here and not inside the save, so that the lock taken by
            // the save stays held until the commit below.
            a.Zacznij();
            ASSERT_EQ(Raised([&] { w.trzymajacy(a); }), "");
            // While the holder's transaction is open, the others are refused
            // and keep what they typed; a refusal leaves the holder's lock.
            for (Stanowisko* s : {&b, &c}) {
                w.inny(*s);
                s->Zacznij();
                EXPECT_EQ(Raised([&] { w.zapiszInny(*s); }), kDaneZajete);
                s->Wycofaj();
                EXPECT_EQ(s->dm->PozycjaObrotu.State(), TDataSetState::dsInsert);
            }
            a.Zatwierdz();
            // Retried once the holder committed: the stock is gone (after a
            // revaluation the issue goes through).
            b.Zacznij();
            // The row typed before the refusal is saved as it stands, so this also shows that the
            // first attempt left it usable.
            EXPECT_EQ(Raised([&] { w.zapiszInny(b); }), w.poZwolnieniu);
            if (w.poZwolnieniu.empty()) {
                b.Zatwierdz();
            } else {
                b.Wycofaj();
                EXPECT_EQ(b.dm->PozycjaObrotu.State(), TDataSetState::dsInsert);
            }
            // The second rival never retries and still has its row in insert state; cancelling
            // clears both workstations before the next round reopens the items.
            b.dm->PozycjaObrotuAnuluj();
            c.dm->PozycjaObrotuAnuluj();
            // Checked only now, when none of the three workstations has a transaction open.
            ASSERT_EQ(Bledy(), "");
            // What the holder left is issued for the next round.
            const std::string zostalo =
                Value("SELECT CAST(ILOSC AS NUMERIC(18,4)) FROM WMAGAZYNIE WHERE KLUCZ = 1").AsString();
            // Fatal on purpose: a wrong remainder would carry over and make the later rounds fail
            // for a misleading reason.
            ASSERT_EQ(zostalo, w.zostaje);
            if (zostalo != "0.0000") {
                // For example, the receipt shrink leaves "1.0000", which is issued in document 4
                // so that the next round starts from zero.
                Nowa(*glowne_, 4, zostalo.c_str());
                glowne_->dm->PozycjaObrotuZapisz(true);
            }
        }
    }
}

// Range excludes its upper end, so the indexes run from 0 to the last name. GoogleTest accepts
// only letters, digits and underscores in these names, which is why the spaced descriptions in the
// races cannot serve.
INSTANTIATE_TEST_SUITE_P(Races, Wyscigi, ::testing::Range(0, static_cast<int>(std::size(kWyscigi))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kWyscigi[info.param]); });

// A holder whose connection is gone in the middle of its save leaves the
// batch free and nothing of its save behind.
TEST_F(Blokada, AHolderThatIsGoneLeavesTheBatchFree)
{
    // Three units are chosen so that both issues of 2 cannot stand together. The second succeeds
    // only if the first was undone completely.
    Przychod("3");
    Stanowisko& a = *stanowiska_[0];
    Stanowisko& b = *stanowiska_[1];
    a.Zacznij();
    Nowa(a, 2, "2");
    ASSERT_EQ(Raised([&] { a.dm->PozycjaObrotuZapisz(true); }), "");
    Nowa(b, 3, "2");
    b.Zacznij();
    ASSERT_EQ(Raised([&] { b.dm->PozycjaObrotuZapisz(true); }), kDaneZajete);
    b.Wycofaj();
    // The connection is cut with the holder's save neither committed nor rolled back. The
    // transaction object goes next, after which the callback gives null to the modules still to be
    // destroyed, and TearDown finds nothing left to release here.
    a.polaczenie->Abort();
    a.transakcja.reset();
    a.dm.reset();
    a.stany.reset();
    a.system.reset();
    a.polaczenie.reset();
    // The item typed before the refusal is saved again in a new transaction.
    b.Zacznij();
    EXPECT_EQ(Raised([&] { b.dm->PozycjaObrotuZapisz(true); }), "");
    b.Zatwierdz();
    EXPECT_EQ(Bledy(), "");
    // 3 received less 2 issued leaves 1.0000, with a single issue item in the table; a remnant of
    // the holder's save would change one of the two numbers.
    EXPECT_EQ(Value("SELECT CAST(ILOSC AS NUMERIC(18,4)) || '/' || (SELECT COUNT(*) FROM POZYCJAOBROTU WHERE "
                    "PRZYCH_ROZCH = '-') FROM WMAGAZYNIE WHERE KLUCZ = 1")
                  .AsString(),
              "1.0000/1");
}

// Two workstations appending items with position 0 to one document at once
// (on two stock batches, so that neither waits for the other's lock).
TEST_F(Blokada, ItemsAppendedAtOnceGetTwoPositions)
{
    // 1000 units on each batch cover the 50 that each desk issues, so a refusal for lack of stock
    // cannot disturb the result.
    Nowa(*glowne_, 1, "1000", "2");
    glowne_->dm->PozycjaObrotuZapisz(true);
    Nowa(*glowne_, 1, "1000", "2", 2);
    glowne_->dm->PozycjaObrotuZapisz(true);
    for (int runda = 0; runda < 50; ++runda) {
        const auto bledy = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
            // This workstation only carries modules: the system, and with it the transaction,
            // comes from the runner. The modules are gone when the lambda returns, before the
            // runner's system.
            Stanowisko s;
            Moduly(s, system);
            // Desk 0 issues from batch 1 and desk 1 from batch 2, while both write to document 2,
            // so the position is what they compete for.
            Nowa(s, 2, "1", "0", desk + 1);
            s.dm->PozycjaObrotuZapisz(true);
        });
        ASSERT_EQ(bledy, (std::vector<std::string>{"", ""})) << "round " << runda;
    }
    // 50 rounds of two desks give 100 items. Distinct equal to the count rules out duplicates, and
    // a maximum equal to the count rules out gaps.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT POZYCJA) || '/' || COUNT(*) || '/' || MAX(POZYCJA) FROM POZYCJAOBROTU "
                    "WHERE OBROTYMAGAZYNU = 2")
                  .AsString(),
              "100/100/100");
}

// Deleting an empty stock batch while another workstation saves a receipt on
// it: the first to take the batch's row wins, and the other writes nothing.
TEST_F(Blokada, ABatchDeletedWhileAReceiptIsSaved)
{
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (5, 10, 1, 0, 0, 0)");
    Stanowisko& a = *stanowiska_[0];
    Stanowisko& b = *stanowiska_[1];
    // The receipt first: the deletion is refused.
    a.Zacznij();
    Nowa(a, 1, "4", "2", 5);
    ASSERT_EQ(Raised([&] { a.dm->PozycjaObrotuZapisz(true); }), "");
    a.Zatwierdz();
    b.Zacznij();
    // WMagazynieUsun acts on the batch whose key was set here. The receipt is already committed,
    // so the refusal comes from the 4 units in stock and not from a lock.
    b.stany->SetKluczStanu(5);
    EXPECT_EQ(Raised([&] { b.stany->WMagazynieUsun(); }), kNiezerowyStan);
    b.Wycofaj();
    EXPECT_EQ(Value("SELECT CAST(ILOSC AS NUMERIC(18,4)) FROM WMAGAZYNIE WHERE KLUCZ = 5").AsString(), "4.0000");
    // The deletion first: the receipt's save says so and writes nothing.
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (6, 10, 1, 0, 0, 0)");
    // Typed while batch 6 still exists and saved after its deletion is committed, so the save
    // itself has to notice that the batch is gone.
    Nowa(a, 1, "4", "2", 6);
    b.Zacznij();
    b.stany->SetKluczStanu(6);
    ASSERT_EQ(Raised([&] { b.stany->WMagazynieUsun(); }), "");
    b.Zatwierdz();
    a.Zacznij();
    EXPECT_EQ(Raised([&] { a.dm->PozycjaObrotuZapisz(true); }), kStanUsuniety);
    a.Wycofaj();
    EXPECT_EQ(a.dm->PozycjaObrotu.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE WMAGAZYNIE = 6").AsInteger(), 0);
}

// The database itself refuses a write past the module that takes a batch
// below zero; a batch already below zero may still be raised.
TEST_F(Blokada, TheDatabaseRefusesStockBelowZero)
{
    struct Zapis {
        const char* sql;
        bool przyjety;
    };
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (7, 10, 1, 2)");
    // The writes run in order on one row, each starting from what the last accepted one left: 2
    // goes to 0, the two refused writes leave it there, then it rises to 3. -0.0001 is the
    // smallest step below zero at four decimals, and the insert shows that new rows are checked
    // too.
    for (const Zapis& z : std::vector<Zapis>{
             {"UPDATE WMAGAZYNIE SET ILOSC = 0 WHERE KLUCZ = 7", true},
             {"UPDATE WMAGAZYNIE SET ILOSC = -0.0001 WHERE KLUCZ = 7", false},
             {"INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (8, 10, 1, -1)", false},
             {"UPDATE WMAGAZYNIE SET ILOSC = 3 WHERE KLUCZ = 7", true},
         }) {
        const std::string blad = Raised([&] { Exec(z.sql); });
        EXPECT_EQ(blad.empty(), z.przyjety) << z.sql << ": " << blad;
        if (!z.przyjety) {
            // Looking for the name in the message keeps some other SQL error from passing as the
            // expected refusal.
            EXPECT_NE(blad.find("WMAGAZYNIE_PONIZEJ_ZERA"), std::string::npos) << blad;
        }
    }
    // A row below zero from before: raised, not lowered.
    Exec("ALTER TRIGGER WMAGAZYNIE_STAN_NIEUJEMNY INACTIVE");
    Exec("UPDATE WMAGAZYNIE SET ILOSC = -5 WHERE KLUCZ = 7");
    Exec("ALTER TRIGGER WMAGAZYNIE_STAN_NIEUJEMNY ACTIVE");
    // -5 to -3 is still below zero but goes up, so it is accepted; -3 to -4 goes down and is
    // refused, which leaves -3.
    EXPECT_EQ(Raised([&] { Exec("UPDATE WMAGAZYNIE SET ILOSC = -3 WHERE KLUCZ = 7"); }), "");
    EXPECT_NE(Raised([&] { Exec("UPDATE WMAGAZYNIE SET ILOSC = -4 WHERE KLUCZ = 7"); }), "");
    EXPECT_EQ(Value("SELECT CAST(ILOSC AS NUMERIC(18,4)) FROM WMAGAZYNIE WHERE KLUCZ = 7").AsString(), "-3.0000");
}

// The lock procedures: a second transaction is refused while the first holds
// the batch and gets it once the first ended; OFF changes nothing.
TEST_F(Blokada, TheLockProceduresAnswer)
{
    // Declared before the transactions that use them, so the connections are destroyed after them.
    auto c2 = db_->OpenAnother();
    auto c3 = db_->OpenAnother();
    // The answers seen below: T when the lock is given, N when another transaction holds it, X for
    // key 99, which has no batch row.
    const auto on = [](Transaction& t, int klucz) {
        return Trim(QueryValue(t, "SELECT OK FROM SEMAFORMAGAZYNU_ON(?)", {Variant(klucz)}).AsString());
    };
    const auto off = [](Transaction& t, int klucz) {
        return Trim(QueryValue(t, "SELECT OK FROM SEMAFORMAGAZYNU_OFF(?)", {Variant(klucz)}).AsString());
    };
    TransactionOptions bezCzekania;
    bezCzekania.lockTimeoutSeconds = 0;
    Transaction t1(db_->Db());
    EXPECT_EQ(on(t1, 1), "T");
    // Asking again in the transaction that already holds the batch is granted, so nested calls do
    // not block themselves.
    EXPECT_EQ(on(t1, 1), "T");
    EXPECT_EQ(on(t1, 99), "X");
    Transaction t2(*c2, bezCzekania);
    EXPECT_EQ(on(t2, 1), "N");
    // The lock belongs to one batch: t2 is refused batch 1 but gets batch 2.
    EXPECT_EQ(on(t2, 2), "T");
    // OFF answers T even to a transaction that does not hold the batch, and t3 is still refused
    // afterwards.
    EXPECT_EQ(off(t2, 1), "T");
    Transaction t3(*c3, bezCzekania);
    EXPECT_EQ(on(t3, 1), "N");
    EXPECT_EQ(off(t1, 1), "T");
    // Each new attempt of t3 is made in a fresh transaction. The one after the holder's own OFF is
    // still refused; only the one after t1's commit succeeds.
    t3.Rollback();
    t3.Start();
    EXPECT_EQ(on(t3, 1), "N");
    t1.Commit();
    t3.Rollback();
    t3.Start();
    EXPECT_EQ(on(t3, 1), "T");
    t2.Rollback();
    t3.Rollback();
}

// ---------------------------------------------------------------------------
// Appending and the correction copy

TEST_F(Blokada, AppendingGivesThePositionAndDirection)
{
    Naglowek(6, "*", "SL");
    Naglowek(7, "-", "RW");
    Exec("UPDATE OBROTYMAGAZYNU SET PACJENT = 41, POBYT = 42 WHERE KLUCZ = 7");
    // Written by SQL at position 4, so the next free position in document 7 is 5 and not 1.
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE) VALUES "
         "(900, 7, 4, '-', 1)");
    struct Przypadek {
        int dokument, poz;
        const char* oczekiwane;   // POZYCJA|PRZYCH_ROZCH|PODTYP_DOKUM|PACJENT|POBYT|OBROTYMAGAZYNU
    };
    // In document 6, whose direction is "*", -1 gives position 0 with "+" and 0 gives the next
    // position with "-". Document 7 passes on its own "-", and the explicit position 2 is kept
    // although a higher one exists.
    for (const Przypadek& c : std::vector<Przypadek>{{6, -1, "0|+|PLP|||6"},
                                                     {6, 0, "1|-|PLP|||6"},
                                                     {7, 0, "5|-|PLP|41|42|7"},
                                                     {7, 2, "2|-|PLP|41|42|7"}}) {
        Stanowisko& s = *glowne_;
        Otworz(s, c.dokument);
        s.dm->PozycjaObrotuAppend(c.poz, true);
        TQelClientDataSet& p = s.dm->PozycjaObrotu;
        std::string got;
        for (const char* pole : {"POZYCJA", "PRZYCH_ROZCH", "PODTYP_DOKUM", "PACJENT", "POBYT", "OBROTYMAGAZYNU"})
            got += (got.empty() ? "" : "|") + Trim(p.FieldByName(pole).AsString());
        EXPECT_EQ(got, c.oczekiwane) << c.dokument << " " << c.poz;
        // The key is already assigned at the append, before anything is saved.
        EXPECT_GT(FieldInt(p, "KLUCZ"), 0);
        s.dm->PozycjaObrotuAnuluj();
        EXPECT_EQ(p.State(), TDataSetState::dsBrowse);
    }
    // Only the row planted by SQL remains: the cancelled appends wrote nothing.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJAOBROTU").AsInteger(), 1);
}

TEST_F(Blokada, ACorrectionStartsEqualToTheOriginalAndMovesOnlyTheDifference)
{
    // The receipts are worth 10 x 2 = 20, 5 x 3 = 15 and 4 x 1 = 4, together 19 units and 39.00,
    // the start of the first expected state.
    for (const auto& [ilosc, cena] : std::vector<std::pair<const char*, const char*>>{{"10", "2"}, {"5", "3"}, {"4", "1"}}) {
        Nowa(*glowne_, 1, ilosc, cena);
        glowne_->dm->PozycjaObrotuZapisz(true);
    }
    Naglowek(8, "+", "PZ");
    Exec("UPDATE OBROTYMAGAZYNU SET KOREKTA = 'T', ORYGKLUCZ = 1 WHERE KLUCZ = 8");
    // Quantity and value of batch 1, the number of links between issues and receipts, and the
    // receipt total of correction 8, in one text so that a single comparison covers them.
    const auto stan = [&] {
        return Value("SELECT CAST(ILOSC AS NUMERIC(18,4)) || '/' || CAST(WARTOSC AS NUMERIC(18,2)) || '/' || "
                     "(SELECT COUNT(*) FROM LISTAPRZYCHODOWDLAROZCHODU) || '/' || (SELECT CAST(PRZYCHOD AS "
                     "NUMERIC(18,2)) FROM OBROTYMAGAZYNU WHERE KLUCZ = 8) FROM WMAGAZYNIE WHERE KLUCZ = 1")
            .AsString();
    };
    const std::string przed = stan();
    EXPECT_EQ(przed, "19.0000/39.00/0/0.00");
    Stanowisko& s = *glowne_;
    Otworz(s, 8);
    s.dm->PobierzPozycjeOryginalu();
    EXPECT_FALSE(s.dm->TworzenieKorekty);
    // Gives one group per copied item; "eq" appears only when the remembered original key,
    // quantity and value, and the batch reference and price, all match the original. The inner
    // query is sorted because the list is compared as one text.
    const char* kopia = "SELECT LIST(K.POZYCJA || ':' || K.PRZYCH_ROZCH || ':' || K.MATERIAL || ':' || K.WMAGAZYNIE || "
                        "':' || CAST(K.ILOSC AS NUMERIC(18,4)) || ':' || CAST(K.WARTOSC AS NUMERIC(18,2)) || ':' || "
                        "K.PARTIA || ':' || K.PODTYP_DOKUM || ':' || IIF(K.ORYGKLUCZ = O.KLUCZ AND K.ORYGILOSC = "
                        "O.ILOSC AND K.ORYGWARTOSC = O.WARTOSC AND K.PARTIA = O.PARTIA AND K.CENA = O.CENA, 'eq', "
                        "'ne'), ' ') FROM (SELECT * FROM POZYCJAOBROTU WHERE OBROTYMAGAZYNU = 8 ORDER BY POZYCJA) K "
                        "JOIN POZYCJAOBROTU O ON O.KLUCZ = K.ORYGKLUCZ";
    // For items 2 and 3 PARTIA has to be the key of the original receipt item. For item 1 it is
    // read from the dataset, which therefore has to stand on the first copied item after the copy.
    EXPECT_EQ(Value(kopia).AsString(), "1:+:1:1:10.0000:20.00:" + std::to_string(FieldInt(s.dm->PozycjaObrotu, "PARTIA")) +
                                           ":PLP:eq 2:+:1:1:5.0000:15.00:" +
                                           Value("SELECT KLUCZ FROM POZYCJAOBROTU WHERE OBROTYMAGAZYNU = 1 AND "
                                                 "POZYCJA = 2").AsString() +
                                           ":PLP:eq 3:+:1:1:4.0000:4.00:" +
                                           Value("SELECT KLUCZ FROM POZYCJAOBROTU WHERE OBROTYMAGAZYNU = 1 AND "
                                                 "POZYCJA = 3").AsString() +
                                           ":PLP:eq");
    EXPECT_EQ(s.dm->PozycjaObrotu.RecordCount(), 3);
    // The copy alone moves no stock and no totals.
    EXPECT_EQ(stan(), przed);
    // The first item corrected from 10 to 8 at its price: 2 units and 4.00 go.
    ASSERT_TRUE(s.dm->PozycjaObrotu.Locate("POZYCJA", {Variant(1)}));
    s.dm->PozycjaObrotu.Edit();
    s.dm->PozycjaObrotu.FieldByName("ILOSC").SetAsInteger(8);
    ASSERT_EQ(Raised([&] { s.dm->PozycjaObrotuZapisz(true); }), "");
    // 19 - 2 = 17 units and 39 - 4 = 35.00; the correction's own total is the difference of -4.00,
    // not the 16.00 the item is now worth.
    EXPECT_EQ(stan(), "17.0000/35.00/0/-4.00");
}

// ---------------------------------------------------------------------------
// Drug administrations

class Podania : public Blokada {
public:
    void SetUp() override
    {
        Blokada::SetUp();
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (2, 'L', 'ANT', 'Inny')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, VAT) VALUES (2, 2, 'Inny', 'Firma', "
             "'A')");
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (3, 10, 2, 0, 0, 0)");
        // Entries 501 and 502 belong to stay 100, 503 and 504 to stay 101. 503 at 23:59 and 504 at
        // 00:00 lie on the two sides of a midnight to test the day limits, and 503 alone is in
        // unit 13.
        for (const auto& [klucz, data, zaklad, wizyta, pobyt] :
             std::vector<std::tuple<int, const char*, int, int, int>>{{501, "2024-04-10 10:00", 12, 1, 100},
                                                                      {502, "2024-04-11 09:00", 12, 2, 100},
                                                                      {503, "2024-04-12 23:59", 13, 1, 101},
                                                                      {504, "2024-04-13 00:00", 12, 1, 101}})
            Exec("INSERT INTO HISTORIA (KLUCZ, DATA, ZAKLAD, WIZYTA, POBYT) VALUES (?, ?, ?, ?, ?)",
                 {Variant(klucz), Variant(data), Variant(zaklad), Variant(wizyta), Variant(pobyt)});
        // Patient 41 has items 601 to 605. Item 606 of patient 42 shares history entry 502 and
        // stay 100, so a query that forgot the patient would return it.
        for (const auto& [klucz, pacjent, historia, pobyt, dokument, poz, partia, material, dawka, wartosc] :
             std::vector<std::tuple<int, int, int, int, int, int, int, int, const char*, const char*>>{
                 {601, 41, 501, 100, 2, 1, 1, 1, "1", "2"},
                 {602, 41, 501, 100, 2, 2, 1, 1, "2", "4"},
                 {603, 41, 502, 100, 3, 1, 3, 2, "5", "1.5"},
                 {604, 41, 503, 101, 2, 3, 1, 1, "0.5", "1"},
                 {605, 41, 504, 101, 2, 4, 3, 2, "1", "1"},
                 {606, 42, 502, 100, 3, 2, 1, 1, "1", "1"}})
            Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, "
                 "PACJENT, POBYT, HISTORIA, DAWKA, WARTOSC, ILOSC) VALUES (?, ?, ?, '-', ?, ?, ?, ?, ?, ?, ?, 1)",
                 {Variant(klucz), Variant(dokument), Variant(poz), Variant(partia), Variant(material),
                  Variant(pacjent), Variant(pobyt), Variant(historia), Variant(dawka), Variant(wartosc)});
    }
};

TEST_F(Podania, TheAdministrationsOpenByTheirConditions)
{
    struct Przypadek {
        const char* opis;
        std::function<void(TQelOpenDataObject&)> warunki;
        const char* klucze;   // "" closed
    };
    const auto daty = [](TQelOpenDataObject& w, int od, int doo) {
        w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(2);
        // The start is set to noon and the end to midnight to show that only the days count. From
        // 11 to 12 April still finds 09:00 on the 11th and 23:59 on the 12th, and 13 to 13 finds
        // 00:00 on the 13th.
        w.FieldByName("DataOdFarmakoterapii").SetAsDateTime(EncodeDate(2024, 4, od) + 0.5);
        w.FieldByName("DataDoFarmakoterapii").SetAsDateTime(EncodeDate(2024, 4, doo));
    };
    const std::vector<Przypadek> przypadki = {
        {"one administration", [](TQelOpenDataObject& w) { w.FieldByName("HistoriaFarmakoterapii").SetAsInteger(501); },
         "601,602"},
        {"the patient", [](TQelOpenDataObject&) {}, "601,602,603,604,605"},
        {"the stay",
         [](TQelOpenDataObject& w) {
             w.FieldByName("PobytFarmakoterapii").SetAsInteger(100);
             w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(0);
         },
         "601,602,603"},
        {"the stay given but not asked for",
         [](TQelOpenDataObject& w) {
             w.FieldByName("PobytFarmakoterapii").SetAsInteger(100);
             w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(1);
         },
         "601,602,603,604,605"},
        {"unit and visit 0 taken as 1",
         [](TQelOpenDataObject& w) {
             // No visit is set, so it counts as 1: unit 12 with visit 1 matches entries 501 and
             // 504, thus items 601, 602 and 605.
             w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(1);
             w.FieldByName("ZakladFarmakoterapii").SetAsInteger(12);
             w.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(true);
         },
         "601,602,605"},
        {"unit and visit 2",
         [](TQelOpenDataObject& w) {
             // Only entry 502 is visit 2 in unit 12. It carries items 603 and 606, and the latter
             // belongs to the other patient.
             w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(1);
             w.FieldByName("ZakladFarmakoterapii").SetAsInteger(12);
             w.FieldByName("WizytaFarmakoterapii").SetAsInteger(2);
             w.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(true);
         },
         "603"},
        {"unit without the flag",
         [](TQelOpenDataObject& w) {
             w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(1);
             w.FieldByName("ZakladFarmakoterapii").SetAsInteger(12);
         },
         "601,602,603,604,605"},
        {"dates, both days included", [&](TQelOpenDataObject& w) { daty(w, 11, 12); }, "603,604"},
        {"dates of one day", [&](TQelOpenDataObject& w) { daty(w, 13, 13); }, "605"},
    };
    for (const Przypadek& c : przypadki) {
        TQelOpenDataObject w;
        w.SetState("FARMAKOTERAPIA");
        // The patient is set for every case, and the case adds its own conditions on top in a
        // fresh object, so nothing carries over between cases.
        w.FieldByName("PacjentFarmakoterapii").SetAsInteger(41);
        c.warunki(w);
        glowne_->dm->PozycjaObrotuOtworz(w);
        TQelClientDataSet& p = glowne_->dm->PozycjaObrotu;
        std::string klucze;
        if (p.Active())
            for (p.First(); !p.Eof(); p.Next())
                klucze += (klucze.empty() ? "" : ",") + p.FieldByName("KLUCZ").AsString();
        EXPECT_EQ(klucze, c.klucze) << c.opis;
    }
    // Closed for another state and without a patient or history entry.
    Otworz(*glowne_, 2);
    TQelOpenDataObject inny;
    inny.SetState("STANYPRODUKTYMAGAZYNU");
    inny.FieldByName("PacjentFarmakoterapii").SetAsInteger(41);
    glowne_->dm->PozycjaObrotuOtworz(inny);
    EXPECT_FALSE(glowne_->dm->PozycjaObrotu.Active());
    Otworz(*glowne_, 2);
    TQelOpenDataObject pusty;
    pusty.SetState("FARMAKOTERAPIA");
    glowne_->dm->PozycjaObrotuOtworz(pusty);
    EXPECT_FALSE(glowne_->dm->PozycjaObrotu.Active());
}

TEST_F(Podania, TheSumsOfAdministrationsHaveOneRowPerDrug)
{
    TQelOpenDataObject w;
    w.SetState("FARMAKOTERAPIA");
    w.FieldByName("PacjentFarmakoterapii").SetAsInteger(41);
    glowne_->dm->SumyLekowOtworz(w);
    TQelDataSumDataSet& s = glowne_->dm->SumyLekow;
    std::vector<std::string> wiersze;
    for (s.First(); !s.Eof(); s.Next()) {
        std::string r;
        for (const char* pole : {"OpisPozycji", "Grupa", "Nazwa", "Nazwa_handlowa", "DAWKA", "WARTOSC", "IloscPodan"})
            r += (r.empty() ? "" : "|") + s.FieldByName(pole).AsString();
        wiersze.push_back(r);
    }
    // Inny sums items 603 and 605: dose 5 + 1 = 6, value 1.5 + 1 = 2.5. Lek sums 601, 602 and 604:
    // dose 1 + 2 + 0.5 = 3.5, value 2 + 4 + 1 = 7. The order of the rows is compared as well.
    EXPECT_EQ(wiersze, (std::vector<std::string>{"Inny, Firma|ANT|Inny|Inny|6|2.5|2",
                                                 "Lek, Wytwórca|ANT|Lek|Lek|3.5|7|3"}));
}

} // namespace
