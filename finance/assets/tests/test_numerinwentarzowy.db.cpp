// The inventory number's uniqueness inside the saving transaction: equipment
// may repeat a number in another unit or location, other kinds never, and two
// workstations saving one number at once store it once.
#include "NumerInwentarzowy.h"

#include "QelModuleWork.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using namespace qel::srodki;

namespace {

// The base message. A refusal of equipment for the same unit and location is expected to add
// "/położeniu" to it, so the two kinds of refusal can be told apart.
const std::string kIstnieje = "Istnieje już środek o podanym numerze inwentarzowym";

// One workstation: its connection, system module and the module's query.
struct Stanowisko {
    // The member order matters: system is built on *connection and the provider comes from system,
    // while destruction runs in reverse, so the connection outlives all that use it.
    std::unique_ptr<Connection> connection;
    std::unique_ptr<TdmSystem> system;
    TQelSqlProvider* provider = nullptr;
    TQelClientDataSet query;

    // Each workstation opens its own connection, so two of them hold separate transactions as two
    // real machines would. The callback given to the system module returns a null transaction.
    explicit Stanowisko(std::unique_ptr<Connection> c)
        : connection(std::move(c)),
          system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); }))
    {
        provider = system->NewProvider();
        query.SetProvider(provider);
    }
    ~Stanowisko()
    {
        // The query is closed and detached before its provider is freed; otherwise it would still
        // point to a freed provider when its own destructor runs.
        query.Close();
        query.SetProvider(nullptr);
        system->FreeProvider(provider);
    }
    // Tests the number and writes the record in one transaction; what it raised.
    std::string Zapisz(int klucz, const std::string& nr, const std::string& ksiegowosc, int zaklad,
                       const std::string& polozenie)
    {
        // The catch stands outside RunTransaction, so a refusal passes through the transaction
        // before it becomes text. An empty result means that nothing was thrown. Catching here
        // also keeps an exception from leaving a thread in the concurrent test, which would end
        // the whole program.
        try {
            system->RunTransaction([&] {
                TestujNumerInwentarzowy(query, klucz, nr, ksiegowosc, zaklad, polozenie);
                if (klucz < 10)
                    return; // a stored record: its test alone
                // Runs on the same query and in the same transaction as the test above. An empty
                // location is stored as NULL, the form that record 3 has in the fixture.
                query.QuickExecSQL("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ZAKLAD, POLOZENIE) "
                                   "VALUES (?, 1, ?, ?, ?, ?)",
                                   {},
                                   {Variant(klucz), Variant(nr), Variant(ksiegowosc), Variant(zaklad),
                                    polozenie.empty() ? Variant() : Variant(polozenie)});
            });
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
};

class NumerInwentarzowy : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // Three stored records to collide with: a fixed asset (kind '0'), equipment (kind '2')
        // with a location, and equipment whose location is NULL.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ZAKLAD, POLOZENIE) "
             "VALUES (1, 1, 'ST/1', '0', 5, 'Gabinet 1')");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ZAKLAD, POLOZENIE) "
             "VALUES (2, 2, 'WYP/1', '2', 5, 'Gabinet 1')");
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, ZAKLAD, POLOZENIE) "
             "VALUES (3, 3, 'WYP/2', '2', 5, NULL)");
    }
};

} // namespace

TEST_F(NumerInwentarzowy, EquipmentMayRepeatANumberInAnotherUnitOrLocationOtherKindsNever)
{
    Stanowisko s(db_->OpenAnother());
    struct Przypadek {
        const char* nazwa;
        int klucz;
        const char* nr;
        const char* ksiegowosc;
        int zaklad;
        const char* polozenie;
        std::string wynik;
    };
    // The order counts, because accepted records stay in the table for the later cases. Key 13
    // equals record 2 in number, unit 5 and "Gabinet 1" and is refused; key 14 differs only in
    // location and is stored. Key 12 is refused even in unit 9, because its kind is '1' and unit
    // and location only help equipment.
    const std::vector<Przypadek> przypadki = {
        {"the record itself keeps its number", 1, "ST/1", "0", 5, "Gabinet 1", ""},
        {"a fixed asset repeating a number", 10, "ST/1", "0", 9, "Magazyn", kIstnieje},
        {"blanks around the number count as none", 11, "  ST/1 ", "1", 9, "", kIstnieje},
        {"an intangible asset repeating an equipment number elsewhere", 12, "WYP/1", "1", 9, "", kIstnieje},
        {"equipment in the same unit and location", 13, "WYP/1", "2", 5, "Gabinet 1", kIstnieje + "/położeniu"},
        {"equipment in another location", 14, "WYP/1", "2", 5, "Gabinet 2", ""},
        {"equipment in another unit", 15, "WYP/1", "2", 6, "Gabinet 1", ""},
        {"equipment with an empty location matches a missing one", 16, "WYP/2", "2", 5, "",
         kIstnieje + "/położeniu"},
        {"equipment repeating a fixed asset's number in another place", 17, "ST/1", "2", 5, "Gabinet 2", ""},
        {"a new number", 18, "ST/2", "0", 5, "", ""},
    };
    for (const Przypadek& p : przypadki) {
        // Counted anew for each case, since the accepted cases before it have added rows.
        const int przed = static_cast<int>(Value("SELECT COUNT(*) FROM SRODKITRWALE").AsInteger());
        EXPECT_EQ(s.Zapisz(p.klucz, p.nr, p.ksiegowosc, p.zaklad, p.polozenie), p.wynik) << p.nazwa;
        // A refused save writes nothing; the record itself is there already.
        const int oczekiwane = przed + (p.wynik.empty() && p.klucz != 1 ? 1 : 0);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SRODKITRWALE").AsInteger(), oczekiwane) << p.nazwa;
    }
}

TEST_F(NumerInwentarzowy, TwoWorkstationsSavingOneNumberAtOnceStoreItOnce)
{
    // Each thread works with its own Stanowisko, so no connection or query is shared between
    // threads.
    Stanowisko a(db_->OpenAnother());
    Stanowisko b(db_->OpenAnother());
    Stanowisko* stanowiska[2] = {&a, &b};
    for (int runda = 0; runda < 100; ++runda) {
        // A new number for each round; with a repeated one the row left by the round before would
        // refuse both saves.
        const std::string nr = "ST/R/" + std::to_string(runda);
        // Sized before the threads start, and each thread writes only its own element, so no lock
        // is needed.
        std::vector<std::string> wyniki(2);
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                // Both threads wait here until the other has arrived, so the two saves start
                // together and have a chance to overlap.
                start.arrive_and_wait();
                // The keys differ within a round and between rounds, for example 1006 and 1007 in
                // round 3, so a refusal can come only from the number and not from a duplicate
                // key. They also lie above 10, so Zapisz goes on to the insert.
                wyniki[static_cast<std::size_t>(i)] =
                    stanowiska[i]->Zapisz(1000 + runda * 2 + i, nr, "0", 5, "Gabinet 1");
            });
        // Joining makes the results complete before they are read and keeps the latch alive while
        // the threads still use it.
        for (auto& w : watki)
            w.join();
        // Either workstation may win, so the results are compared without regard to order: exactly
        // one success and one refusal with the plain message.
        EXPECT_EQ(std::multiset<std::string>(wyniki.begin(), wyniki.end()), (std::multiset<std::string>{"", kIstnieje}))
            << "round " << runda;
        // Counted through the fixture, apart from both workstations, so it sees what was really
        // committed.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SRODKITRWALE WHERE NR_INWENT = ?", {Variant(nr)}).AsInteger(), 1)
            << "round " << runda;
    }
}
