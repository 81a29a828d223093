// The pools of a number file stored for its doctor on the embedded
// database: neighbouring blocks make one pool, an overlap with a stored pool
// of the branch is refused and leaves no pool of the file, the doctor must
// be known and the form's own, and two workstations storing at once never
// both pass the overlap check nor share a pool number.
#include "PuleNumerowRecept.h"

#include "QelErrors.h"
#include "QelParamList.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;

namespace {

std::string Nr(std::int64_t serial, const std::string& oddzial = "07")
{
    // The leading digits 01 and the type 8 are fixed here, so blocks in these tests can differ
    // only in branch and serial. The serial is padded to 16 digits.
    std::string s = std::to_string(serial);
    return "01" + oddzial + std::string(16 - s.size(), '0') + s + "8";
}

std::string Plik(const std::vector<std::pair<std::int64_t, std::int64_t>>& bloczki, const std::string& oddzial = "07",
                 const std::string& nrPrawa = "1234567")
{
    // The count is taken from the list itself and so fits the blocks; a refusal in these tests has
    // another cause.
    std::string b;
    for (const auto& [od, do_] : bloczki)
        b += "<bloczki nr_recepty_od=\"" + Nr(od, oddzial) + "\" nr_recepty_do=\"" + Nr(do_, oddzial) + "\"/>";
    return "<komunikat><wniosek liczba_bloczkow=\"" + std::to_string(bloczki.size()) + "\"><lekarz nr_prawa=\"" +
           nrPrawa + "\" pesel=\"56071412365\"/>" + b + "</wniosek></komunikat>";
}

// Stores number files through dm_ and q_ inside the transaction held in work_, then reads the
// table back as text. An import normally ends with work_ empty; one told not to commit leaves its
// transaction there for the test to finish.
class PuleNumerow : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // SYMBOL is what the licence number of a file is matched against: 1234567 leads to doctor
        // 7 and 7654321 to doctor 8, the keys seen in the results of Pule.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA) VALUES (7, 'Lekarska', 'Anna', '1234567', 'L')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA) VALUES (8, 'Nowak', 'Jan', '7654321', 'L')");
        dm_ = std::make_unique<TdmRecepty>(*system_, Context());
        Zapytanie(*system_, q_, provider_);
    }
    void TearDown() override
    {
        // The dataset is closed and parted from its provider before the provider is freed, so that
        // it does not keep a pointer to a freed object.
        dm_.reset();
        q_.Close();
        q_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
    }
    ReceptyContext Context()
    {
        // Today is a fixed date, so the results do not depend on the day of the run. The context
        // holds only a pointer to variables_, which therefore has to outlive the module.
        ReceptyContext c;
        c.Variables = &variables_;
        c.Today = EncodeDate(2026, 3, 10);
        return c;
    }
    static void Zapytanie(TdmSystem& system, TQelClientDataSet& q, TQelSqlProvider*& p)
    {
        // The provider is handed back through p because the caller must return it with
        // FreeProvider of the same system.
        p = system.NewProviders(1).front();
        q.Name = "Zapytanie";
        q.SetProvider(p);
    }
    // One file stored in a write transaction of its own; what it raised.
    static std::string Import(TdmRecepty& dm, TQelClientDataSet& q, std::unique_ptr<Transaction>& work,
                              Connection& c, const std::string& tekst, std::int64_t dlaLekarza, bool zatwierdz = true)
    {
        // The transaction is put into the caller's slot before any data call, since the data
        // module reaches its transaction through that slot.
        work = std::make_unique<Transaction>(c, TransactionOptions{TransactionMode::ReadWrite, 1});
        try {
            dm.NumeryReceptOtworz(0, 0);
            ZapiszPuleZPliku(dm, q, CzytajPlikNumerowRecept(tekst, "07"), dlaLekarza);
            // Without the commit the transaction stays open in work, together with its locks, and
            // the caller has to end it. The result is empty in both cases.
            if (zatwierdz) {
                work->Commit();
                work.reset();
            }
            return {};
        } catch (const std::exception& e) {
            // The rollback undoes only the database. CancelUpdates also drops the changes still
            // pending in the dataset, which could otherwise be sent along with a later import.
            work->Rollback();
            work.reset();
            dm.NumeryRecept.CancelUpdates();
            return e.what();
        }
    }
    std::string Import(const std::string& tekst, std::int64_t dlaLekarza = 0)
    {
        return Import(*dm_, q_, work_, db_->Db(), tekst, dlaLekarza);
    }
    std::string Pule()
    {
        // Reads in a transaction of its own, so it shows only committed rows. A row looks like
        // 07/7:1-100>1/018; that is branch/doctor:start-end>NR_WOLNY/ and then POCZATEK 01 and
        // TYPRECEPTY 8 run together.
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, POCZATEK, TYPRECEPTY FROM NUMERYRECEPT "
                        "ORDER BY KASACHORYCH, NR_START");
        ResultSet rs = st.Open();
        std::string s;
        while (rs.Next())
            s += rs.Value(0).AsString() + "/" + rs.Value(1).AsString() + ":" + rs.Value(2).AsString() + "-" +
                 rs.Value(3).AsString() + ">" + rs.Value(4).AsString() + "/" + rs.Value(5).AsString() +
                 rs.Value(6).AsString() + ";";
        return s;
    }

    // Declared before dm_ and so destroyed after it, which keeps the pointer in the context valid
    // for the whole life of the module.
    TQelParamList variables_{"[Domyslne]\nKCh=07\n"};
    std::unique_ptr<TdmRecepty> dm_;
    TQelClientDataSet q_;
    TQelSqlProvider* provider_ = nullptr;
};

} // namespace

TEST_F(PuleNumerow, NeighbouringBlocksAreOnePoolAndAnOverlapOfTheBranchIsRefused)
{
    EXPECT_EQ(Import(Plik({{1, 50}, {51, 100}})), "");
    // One row for two blocks, with NR_WOLNY of a new pool equal to its first number.
    EXPECT_EQ(Pule(), "07/7:1-100>1/018;");
    // 90-200 of the same branch overlaps; of another branch it does not.
    EXPECT_EQ(Import(Plik({{90, 200}})), "Zakres recept pokrywa się z istniejącym");
    EXPECT_EQ(Import(Plik({{90, 200}}, "12")), "");
    EXPECT_EQ(Pule(), "07/7:1-100>1/018;12/7:90-200>90/018;");
    // A file whose second pool overlaps leaves none of its pools.
    EXPECT_EQ(Import(Plik({{300, 350}, {352, 400}, {50, 60}})), "Zakres recept pokrywa się z istniejącym");
    // 351 is missing between 300-350 and 352-400, so these are separate pools, and both would fit.
    // 50-60 lies inside the stored 1-100, and its refusal takes the other two with it.
    EXPECT_EQ(Pule(), "07/7:1-100>1/018;12/7:90-200>90/018;");
}

TEST_F(PuleNumerow, TheDoctorMustBeKnownAndTheFormsOwn)
{
    // No person has the SYMBOL 9999999. In the next check the doctor is known, but the file
    // belongs to doctor 7 while the form is open for doctor 8.
    EXPECT_EQ(Import(Plik({{1, 50}}, "07", "9999999")), "Brak danych lekarza w systemie");
    EXPECT_EQ(Import(Plik({{1, 50}}), 8), "Recepty są dla innego lekarza");
    EXPECT_EQ(Pule(), "");
    // The same form accepts the file of its own doctor. The other tests pass 0, which lets a file
    // of any known doctor in.
    EXPECT_EQ(Import(Plik({{1, 50}}, "07", "7654321"), 8), "");
    EXPECT_EQ(Pule(), "07/8:1-50>1/018;");
}

TEST_F(PuleNumerow, ThePoolCheckBeforeASave)
{
    struct Przypadek {
        const char* name;
        const char* kasa;
        std::int64_t start, end;
        std::string blad;
    };
    // Both ends of a range belong to it: against the stored 40-45, a start of 45 or an end of 40
    // overlaps, while 46 and 39 do not. The start must be above zero and below the end, so 50-50
    // is refused like a reversed range.
    const Przypadek przypadki[] = {
        {"no branch", "", 1, 50, "Brak oddziału NFZ"},
        {"no start", "07", 0, 50, "Brak lub niewłaściwy zakres numerów"},
        {"one number", "07", 50, 50, "Brak lub niewłaściwy zakres numerów"},
        {"reversed", "07", 60, 50, "Brak lub niewłaściwy zakres numerów"},
        {"overlapping the stored 40-45", "07", 45, 50, "Zakres recept pokrywa się z istniejącym"},
        {"next to it", "07", 46, 50, ""},
        {"ending on its first number", "07", 35, 40, "Zakres recept pokrywa się z istniejącym"},
        {"ending just before it", "07", 35, 39, ""},
    };
    EXPECT_EQ(Import(Plik({{40, 45}})), "");
    dm_->NumeryReceptOtworz(0, 0);
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        dm_->NumeryRecept.Append();
        dm_->NumeryRecept.FieldByName("KASACHORYCH").SetAsString(c.kasa);
        dm_->NumeryRecept.FieldByName("NR_START").SetAsInteger(c.start);
        dm_->NumeryRecept.FieldByName("NR_END").SetAsInteger(c.end);
        // The appended row exists only in the dataset. The check runs in a transaction that is
        // rolled back afterwards, so even an accepted row never reaches the table.
        work_ = std::make_unique<Transaction>(db_->Db());
        std::string blad;
        try {
            SprawdzPule(*dm_, q_);
        } catch (const Error& e) {
            blad = e.what();
        }
        work_->Rollback();
        work_.reset();
        // Takes the appended row back, so each case is checked against the stored 40-45 alone and
        // not against the rows before it.
        dm_->NumeryReceptAnuluj();
        EXPECT_EQ(blad, c.blad);
    }
}

// Two workstations at once: overlapping ranges of one branch, the second
// waits on the branch's lock row and is refused; distinct ranges of two
// branches never share a pool number.
TEST_F(PuleNumerow, TwoWorkstationsAtOnce)
{
    auto other = db_->OpenAnother();
    // Declared before the system whose callback reads it by reference, so it is still there while
    // that system is being destroyed.
    std::unique_ptr<Transaction> otherWork;
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    TdmRecepty desk(otherSystem, Context());
    TQelClientDataSet q;
    TQelSqlProvider* p = nullptr;
    Zapytanie(otherSystem, q, p);

    // The other workstation widens a stored pool over the range being
    // imported here: it waits on the branch's lock row and is refused.
    EXPECT_EQ(Import(Plik({{200, 300}})), "");
    // Passing false leaves 1-100 stored but uncommitted, so work_ goes on holding the lock of
    // branch 07 while the other workstation tries.
    EXPECT_EQ(Import(*dm_, q_, work_, db_->Db(), Plik({{1, 100}}), 0, false), "");
    auto poszerz = [&] {
        otherWork = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 1});
        std::string blad;
        try {
            desk.NumeryReceptOtworz(0, 0);
            TQelClientDataSet& n = desk.NumeryRecept;
            // Stops at the pool that ends at 300, or at the end of the data. AsDecimal(0) has no
            // decimal places, so its units are the whole number itself.
            for (n.First(); !n.Eof() && n.FieldByName("NR_END").Value().AsDecimal(0).Units() != 300;)
                n.Next();
            desk.NumeryRecept.Edit();
            // Moves the start from 200 to 50, making the pool 50-300, which meets the imported
            // 1-100 in 50-100.
            desk.NumeryRecept.FieldByName("NR_START").SetAsInteger(50);
            SprawdzPule(desk, q);
            desk.NumeryReceptZapisz();
            otherWork->Commit();
        } catch (const std::exception& e) {
            blad = e.what();
            otherWork->Rollback();
            desk.NumeryRecept.CancelUpdates();
        }
        otherWork.reset();
        return blad;
    };
    // 1-100 is not committed yet, so only a failure is asked for and not its wording. Once work_
    // has committed, the same widening finds the stored range and gets the overlap message.
    EXPECT_NE(poszerz(), "");
    work_->Commit();
    work_.reset();
    EXPECT_EQ(Pule(), "07/7:1-100>1/018;07/7:200-300>200/018;");
    EXPECT_EQ(poszerz(), "Zakres recept pokrywa się z istniejącym");
    EXPECT_EQ(Import(desk, q, otherWork, *other, Plik({{50, 150}}), 0), "Zakres recept pokrywa się z istniejącym");

    EXPECT_EQ(Import(*dm_, q_, work_, db_->Db(), Plik({{1, 100}}, "12"), 0, false), "");
    // Another branch means another lock row, but both imports need a new pool number at the same
    // time. The attempt may therefore pass or fail; if it fails, it must succeed when repeated
    // after the first import has committed.
    const std::string drugi = Import(desk, q, otherWork, *other, Plik({{1, 100}}, "14"), 0);
    work_->Commit();
    work_.reset();
    if (!drugi.empty()) {
        EXPECT_EQ(Import(desk, q, otherWork, *other, Plik({{1, 100}}, "14"), 0), "");
    }
    EXPECT_EQ(Pule(), "07/7:1-100>1/018;07/7:200-300>200/018;12/7:1-100>1/018;14/7:1-100>1/018;");
    // Four pools and four different LP values: neither import took the number of the other.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT LP) FROM NUMERYRECEPT").AsInteger(), 4);
    // The provider is freed while otherSystem still exists, and only after the dataset has let go
    // of it.
    q.Close();
    q.SetProvider(nullptr);
    otherSystem.FreeProvider(p);
}
