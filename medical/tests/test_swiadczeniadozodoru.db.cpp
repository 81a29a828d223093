// The NFZ life of a patient's services on a database made by the updater's
// scripts: the states of the current service, registering from the list
// (twice asks first), cancelling and holding back, special settlements, the
// unit's JGP availability, the payer check, the NFZ contracts of a product
// and copying the services of the previous visit.
#include "SwiadczeniaDozodoru.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SlownikiFinansowe.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "support/RegisterDatabaseTest.h"
#include "support/NullVisit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

// The visit of a finished stay.
class VisitObject : public test::NullVisit {
public:
    VisitObject() { Zakonczony = true; }
};

// Each test starts from the same visit: patient 1, unit 10, stay 100, visit 1, on 15 March 2024.
// The tests repeat these numbers as literals in their SQL and expectations, so a change in SetUp
// has to be followed through all of them.
class UslugiWizyty : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the inserts and the data module below already use
        // the database and system_.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        // Unit 10 carries two symbols, K1 and K1B, and unit 11 only K2. The JGP test moves a
        // product between the three to see which of them count as the unit's own.
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, SYMBOL, SYMBOL1) VALUES (10, 'P', 'Poradnia', 'K1', 'K1B')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, SYMBOL) VALUES (11, 'P', 'Inna', 'K2')");
        object_.FieldByName("pacjent").SetAsInteger(1);
        object_.FieldByName("pobyt").SetAsInteger(100);
        object_.FieldByName("wizyta").SetAsInteger(1);
        object_.FieldByName("zaklad").SetAsInteger(10);
        object_.FieldByName("PoczatekPobytu").SetAsDateTime(Day(2024, 3, 15));
        object_.FieldByName("KoniecPobytu").SetAsDateTime(Day(2024, 3, 15));
        answers_ = std::make_shared<ScriptedInteraction>();
        // The interaction in force before the test is kept, so that TearDown can put it back and
        // scripted answers don't leak into other tests.
        previous_ = SetUserInteraction(answers_);
        SwiadczeniaPacjentaContext context;
        // A fixed day keeps the module in step with the 2024 contract rows and their month 3,
        // whatever the date of the run.
        context.Today = Day(2024, 3, 15);
        dm_ = std::make_unique<TdmSwiadczeniaPacjenta>(*system_, context);
        // The module gets a pointer to object_, not a copy made here. That is why object_ is
        // declared before dm_ and TearDown drops the module first.
        dm_->SetObjDaneWizyty(&object_);
    }
    void TearDown() override
    {
        dm_.reset();
        SetUserInteraction(previous_);
    }
    // Installs a fresh script, so the recorded questions and infos start empty again and a later
    // check sees only what was asked after this call. An empty list suits a step that is expected
    // to ask nothing.
    void Answer(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(answers_);
    }
    // A dictionary service with points in 2024 under package 1 and, when a
    // product is given, the product's contract, its March month row and the
    // unit's cell.
    void Service(int key, const std::string& symbol, const char* product = nullptr, int monthRow = 0)
    {
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (?, ?, ?)",
             {Variant(key), Variant(symbol), Variant("Usługa " + symbol)});
        // Points are the key times 1.5, so services 1, 2 and 3 are worth 1.5, 3.0 and 4.5. The
        // copy test computes its expected points by the same formula.
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) VALUES "
             "(?, ?, 2024, 1, ?, 'A')",
             {Variant(key), Variant(key), Variant(key * 1.5)});
        if (!product)
            return;
        Exec("INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, ?)", {Variant(key), Variant(product)});
        // The product text serves both as the row's key and as its KOD_PROD, so it has to be a
        // number in text form, such as "701". The row belongs to unit symbol K1.
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, NAZWA_PROD, ZAKLAD) "
             "VALUES (?, 1, 2024, 'A', ?, 'Produkt', 'K1')",
             {Variant(product), Variant(product)});
        // With monthRow left at 0 the product exists but has neither a month row nor a cell, which
        // is how a test gets a service without contract data. Otherwise the number becomes the key
        // of the month row under contract 9, and the cell points to it.
        if (monthRow > 0) {
            Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) VALUES "
                 "(?, 9, ?, 1, 3, 0, 1)",
                 {Variant(monthRow), Variant(product)});
            Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD) VALUES (?, 10)", {Variant(monthRow)});
        }
    }
    // Writes the row by plain SQL, without the module. The two extra strings are pasted into the
    // statement, so each must begin with a comma and both must list the same number of items, as
    // in ", PRODUKT" with ", 701".
    void StoredService(int key, int service, int pobyt, int wizyta, const std::string& extraCols = "",
                       const std::string& extraValues = "")
    {
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DATA_OD, DATA_DO, "
             "ILOSC" + extraCols + ") VALUES (?, 1, ?, ?, 10, ?, '2024-03-15', '2024-03-15', 1" + extraValues + ")",
             {Variant(key), Variant(pobyt), Variant(wizyta), Variant(service)});
    }
    // Opens by the visit object, while other tests open a single service by its key. Called again
    // after a registration, it makes the module read the stored rows anew.
    void OpenCurrent()
    {
        object_.FieldByName("WarunkiSwiadczenPacjenta").SetAsInteger(0);
        dm_->SwiadczeniaPacjentaOtworz(object_);
    }

    VisitObject object_;
    std::unique_ptr<TdmSwiadczeniaPacjenta> dm_;
    // Shared with the installed interaction, so a test can read the questions and infos recorded
    // while the tested code was running.
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(UslugiWizyty, StatesOfTheCurrentService)
{
    Service(1, "A1");
    // cols and values go to StoredService as the extra columns; izba goes into the visit's keys.
    // The five flags after it are the expected states.
    struct Case {
        const char* name;
        std::string cols, values;
        int wizyta;
        bool izba;
        bool wnfz, anulowane, zablokowane, biezace, ubezpieczenie;
    } cases[] = {
        {"plain", "", "", 1, false, false, false, false, true, false},
        {"XML history only", ", HISTORIAXML", ", 7", 1, false, true, false, false, true, false},
        {"registered", ", REJESTRACJANFZ", ", 'T'", 1, false, true, false, false, true, false},
        {"status WS without history", ", STATUS_NFZ", ", 'WS'", 1, false, true, false, false, true, false},
        {"other status", ", STATUS_NFZ", ", 'PS'", 1, false, false, false, false, true, false},
        {"cancelled and blocked", ", ANULOWANO, BLOKADANFZ", ", 'T', 'T'", 1, false, false, true, true, true, false},
        {"insured", ", ID_UPRAW", ", 3", 1, false, false, false, false, true, true},
        {"another visit of the stay", "", "", 2, false, false, false, false, false, false},
        {"another visit, admission room", "", "", 2, true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case stores its service under key 50, so the row of the case before has to go
        // first.
        Exec("DELETE FROM SWIADCZENIA_PACJENTA");
        StoredService(50, 1, 100, c.wizyta, c.cols, c.values);
        dm_->SwiadczeniaPacjentaOtworz(50);
        // The keys always describe visit 1 of stay 100. A row stored with visit 2 therefore counts
        // as current only when izba is true, which the last two cases compare.
        const StanySwiadczenia st =
            StanyBiezacegoSwiadczenia(dm_->SwiadczeniaPacjenta, KluczeWizyty{1, 100, 10, 1, c.izba});
        EXPECT_TRUE(st.JestSwiadczenie);
        EXPECT_EQ(st.WNFZ, c.wnfz);
        EXPECT_EQ(st.Anulowane, c.anulowane);
        EXPECT_EQ(st.Zablokowane, c.zablokowane);
        EXPECT_EQ(st.BiezaceSwiadczenie, c.biezace);
        EXPECT_EQ(st.JestUbezpieczenie, c.ubezpieczenie);
    }
    // No service has key 999, so the dataset opens empty and the states must report that there is
    // no service instead of failing.
    dm_->SwiadczeniaPacjentaOtworz(999);
    EXPECT_FALSE(StanyBiezacegoSwiadczenia(dm_->SwiadczeniaPacjenta, KluczeWizyty{1, 100, 10, 1, false}).JestSwiadczenie);
}

TEST_F(UslugiWizyty, CancellingAndBlockingToggleTheirMarksInTheDatabase)
{
    Service(1, "A1");
    StoredService(50, 1, 100, 1, ", HISTORIAXML", ", 7");
    dm_->SwiadczeniaPacjentaOtworz(50);
    // Reads both marks as two characters, cancelled first and held back second, with '-' for NULL.
    // Without COALESCE a single NULL would turn the whole joined text into NULL. "T-" thus means
    // cancelled but not held back.
    auto marks = [&] {
        return Value("SELECT COALESCE(ANULOWANO, '-') || COALESCE(BLOKADANFZ, '-') FROM SWIADCZENIA_PACJENTA "
                     "WHERE KLUCZ = 50")
            .AsString();
    };
    UstawAnulowanieSwiadczenia(*dm_, true);
    EXPECT_EQ(marks(), "T-");
    // A cancelled service can still be held back and released.
    UstawBlokadeWysylki(*dm_, true);
    EXPECT_EQ(marks(), "TT");
    UstawAnulowanieSwiadczenia(*dm_, false);
    EXPECT_EQ(marks(), "-T");
    UstawBlokadeWysylki(*dm_, false);
    EXPECT_EQ(marks(), "--");
    // Each toggle must have finished its edit; a dataset left in edit state would carry a pending
    // change into the next operation.
    EXPECT_EQ(dm_->SwiadczeniaPacjenta.State(), TDataSetState::dsBrowse);
}

TEST_F(UslugiWizyty, RegisteringTheSameServiceAndProductTwiceAsksFirst)
{
    Service(1, "A1", "701", 31);
    OpenCurrent();
    WierszWykazuSwiadczen w;
    w.Swiadczenie = 1;
    w.Produkt = 701;
    w.Umowa = 9;
    w.Wyroznik = 1;
    // Differs on purpose from the 1.5 points of the dictionary service, so the check of the stored
    // PUNKTY shows that the value came from the list row.
    w.Punkty = 12.5;
    // Asked first, outside the write; then created.
    auto zarejestruj = [&](const WierszWykazuSwiadczen& wiersz) -> std::int64_t {
        if (!PotwierdzRejestracje(*dm_, wiersz))
            return 0;
        std::int64_t klucz = 0;
        system_->RunTransaction([&] { klucz = UtworzSwiadczenieZWykazu(*dm_, object_, wiersz); });
        return klucz;
    };
    const std::int64_t first = zarejestruj(w);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(answers_->questions.empty());
    EXPECT_EQ(Value("SELECT PUNKTY FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(first)}).AsFloat(), 12.5);
    EXPECT_EQ(Value("SELECT PRODUKT FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(first)}).AsInteger(), 701);
    // Reopened so that the module's data include the service just registered before the same row
    // is tried again.
    OpenCurrent();

    Answer({false});
    EXPECT_EQ(zarejestruj(w), 0);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0],
              std::string("Wybrane świadczenie jest już zarejestrowane") + kMessageLineBreak + "Czy kontynuować zapis ?");
    // The refusal must not have written anything: only the first registration is there.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA").AsInteger(), 1);

    // Another product of the same service is no repeat.
    WierszWykazuSwiadczen inny = w;
    // Product 702 has no contract rows in this test, yet the registration succeeds, since the list
    // row itself brings the contract, product and points.
    inny.Produkt = 702;
    Answer({});
    EXPECT_GT(zarejestruj(inny), 0);
    EXPECT_TRUE(answers_->questions.empty());
    OpenCurrent();

    Answer({true});
    EXPECT_GT(zarejestruj(w), 0);
    // Two rows: the first registration and the confirmed repeat. The one with product 702 is left
    // out by the condition.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA WHERE SWIADCZENIE = 1 AND PRODUKT = 701").AsInteger(), 2);
}

TEST_F(UslugiWizyty, DeletingRemovesTheInvoiceLinksWithTheService)
{
    Service(1, "A1");
    StoredService(50, 1, 100, 1);
    // The link points to service 50 by its key and would be left without its service if only the
    // service row were deleted.
    Exec("INSERT INTO FAKTURY_SWIADCZENIA_PACJENTA (SWIADCZENIE_PACJENTA, POZYCJA_OBROTU, ILOSC_SUBST_CZ) "
         "VALUES (50, 5, 2)");
    dm_->SwiadczeniaPacjentaOtworz(50);
    system_->RunTransaction([&] { UsunSwiadczenie(*dm_); });
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FAKTURY_SWIADCZENIA_PACJENTA").AsInteger(), 0);
}

TEST_F(UslugiWizyty, SpecialSettlementZeroCountsAsOneAndARepeatIsRefused)
{
    Service(1, "A1");
    StoredService(50, 1, 100, 1);
    dm_->SwiadczeniaPacjentaOtworz(50);
    // The factor is given as 0 and must be stored as 1.0. Kept as 0, it would make the whole
    // product below zero.
    ASSERT_TRUE(DodajSpecjalneRozliczenie(*dm_, "S01", 0, "S"));
    EXPECT_EQ(Value("SELECT WSPOLCZYNNIK FROM SPECJALNE_ROZLICZENIA WHERE SWIADCZENIE_PACJENTA = 50").AsFloat(), 1.0);
    // The "S" factors add up to 1.0 and the only other factor is 1.2, so the stored total is 1.0 *
    // 1.2 = 1.2. It is compared with a tolerance because it is a floating-point result.
    ASSERT_TRUE(DodajSpecjalneRozliczenie(*dm_, "M02", 1.2, "M"));
    // Sum of the "S" ones times the product of the others.
    EXPECT_NEAR(Value("SELECT SUMA_WSPOLCZYNNIKOW FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 50").AsFloat(), 1.2, 1e-9);
    // After adding, the dataset must stand on the new settlement, not on the first one. Trim
    // removes any padding around the code.
    EXPECT_EQ(Trim(dm_->SpecjalneRozliczenia.FieldByName("SPECJ_ROZLICZENIE").AsString()), "M02");

    // The code alone makes it a repeat: S01 is refused although its factor is now 2. The refusal
    // is a false result with an information message, not an exception.
    EXPECT_FALSE(DodajSpecjalneRozliczenie(*dm_, "S01", 2, "S"));
    ASSERT_EQ(answers_->infos.size(), 1u);
    EXPECT_EQ(answers_->infos[0], std::string("Nie można dodać współczynnika! ") + kMessageLineBreak +
                                      "Współczynnik już występuje na liście specjalnych rozliczeń dla tego świadczenia");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SPECJALNE_ROZLICZENIA").AsInteger(), 2);
}

TEST_F(UslugiWizyty, JgpAvailabilityNeedsAnActiveGroupServiceWithContractMonthAndCell)
{
    // 5.01 is the only group code in the table, so the case that renames the service to 5.02
    // leaves it without a group.
    Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA) VALUES ('5.01', '3')");
    struct Case {
        const char* name;
        // Applied to a complete, valid setup, so each failing case breaks exactly one condition
        // and shows that this condition matters by itself.
        std::function<void()> change;
        bool expected;
    } cases[] = {
        {"complete", [] {}, true},
        {"inactive service", [this] { Exec("UPDATE SWIADCZENIA SET AKTYWNE = 'N'"); }, false},
        {"no month row for March", [this] { Exec("UPDATE PRODUKTY_UMOWY SET MIESIAC = 4"); }, false},
        {"no cell of the unit", [this] { Exec("UPDATE KOMORKI_PRODUKTU SET ZAKLAD = 11"); }, false},
        {"product of another unit", [this] { Exec("UPDATE PRODUKTY_KONTRAKTU SET ZAKLAD = 'K2'"); }, false},
        {"product under the unit's second symbol", [this] { Exec("UPDATE PRODUKTY_KONTRAKTU SET ZAKLAD = 'K1B'"); },
         true},
        {"product not active", [this] { Exec("UPDATE PRODUKTY_KONTRAKTU SET STATUS_AKT = 'N'"); }, false},
        {"symbol not a group", [this] { Exec("UPDATE SWIADCZENIA SET SYMBOL = '5.02'"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables are emptied in the reverse of the order in which Service fills them, so rows
        // that refer to others go before the rows they refer to. The group table is left alone and
        // serves all the cases.
        for (const char* t : {"KOMORKI_PRODUKTU", "PRODUKTY_UMOWY", "PRODUKTY_KONTRAKTU", "SWIADCZENIA_PRODUKTU",
                              "PUNKTY_SWIADCZEN", "SWIADCZENIA"})
            Exec(std::string("DELETE FROM ") + t);
        Service(1, "5.01", "801", 41);
        c.change();
        // 20 March falls in month 3, the month of the row made by Service; moving that row to
        // month 4 is enough to lose the availability.
        EXPECT_EQ(UprawnieniaJGP(*system_, 10, Day(2024, 3, 20)), c.expected);
    }
    EXPECT_FALSE(UprawnieniaJGP(*system_, 0, Day(2024, 3, 20)));
}

TEST(PlatnikNFZ, OnlyANfzPayerOpensTheGrouping)
{
    // A missing or blank payer type is refused just like "P", with the same message.
    for (const char* typ : {"", " ", "P"}) {
        try {
            SprawdzPlatnikaNFZ(typ);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure and lets the
            // loop go on to the remaining types.
            ADD_FAILURE() << "accepted '" << typ << "'";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Wizyta nie dotyczy NFZ") + kMessageLineBreak +
                                                 "(aby to zmienić należy poprawić dane płatnika w opisie wizyty)");
        }
    }
    EXPECT_NO_THROW(SprawdzPlatnikaNFZ("N"));
    EXPECT_NO_THROW(SprawdzPlatnikaNFZ("Z"));
}

TEST(IloscKopiowana, OnlyWholeNumbersAreKept)
{
    // A fraction is not cut down to its whole part: "2,5" and "2.5" both give 1, not 2. Empty,
    // non-numeric and negative text also falls back to 1, while spaces around a whole number are
    // accepted.
    const std::pair<const char*, int> cases[] = {{"3", 3}, {"1", 1}, {"2,5", 1}, {"2.5", 1}, {"", 1}, {"abc", 1},
                                                 {"-2", 1}, {" 4 ", 4}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IloscKopiowana(text), expected) << "'" << text << "'";
}

TEST_F(UslugiWizyty, PreviousVisitIsTheLatestByDateAmongSmallerStays)
{
    Service(1, "A1");
    Service(2, "B2");
    // Stay 70 is the latest by date although 80 has the larger key; 95 is in
    // another unit; 120 has a larger stay key than the visit's.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, ROK, PRZ_DATA) VALUES "
         "(1, 1, 1, 80, 10, 1, 2024, '2024-02-20')");
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, ROK, PRZ_DATA) VALUES "
         "(2, 2, 1, 70, 10, 1, 2024, '2024-03-01')");
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, ROK, PRZ_DATA) VALUES "
         "(3, 3, 1, 95, 11, 1, 2024, '2024-03-10')");
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, NUMER, PACJENT, POBYT, ZAKLAD, WIZYTA, ROK, PRZ_DATA) VALUES "
         "(4, 4, 1, 120, 10, 1, 2024, '2024-03-12')");
    // The visits exist by now but none of them has a service, and this alone must give the error.
    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // exception.
    EXPECT_THROW(
        {
            try {
                PoprzedniaWizytaPacjenta(*system_, 1, 10, 100);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Brak danych o poprzedniej wizycie / świadczeniach wizyty");
                throw;
            }
        },
        Error);
    StoredService(60, 1, 80, 1);
    StoredService(61, 2, 70, 1, ", PRODUKT", ", 701");
    // StoredService always writes quantity 1; the fraction is set afterwards to check how it is
    // put into text below.
    Exec("UPDATE SWIADCZENIA_PACJENTA SET ILOSC = 2.5 WHERE KLUCZ = 61");
    // Stay 120 has a service and a later date than stay 70, so it would be chosen if the stay keys
    // were not limited to those below 100.
    StoredService(62, 1, 120, 1);
    const PoprzedniaWizyta w = PoprzedniaWizytaPacjenta(*system_, 1, 10, 100);
    EXPECT_EQ(w.Pobyt, 70);
    EXPECT_EQ(DateOf(w.Data), Day(2024, 3, 1));
    // Only the services of the chosen stay are returned; the one stored for stay 80 is not mixed
    // in.
    ASSERT_EQ(w.Swiadczenia.size(), 1u);
    EXPECT_EQ(w.Swiadczenia[0].Symbol, "B2");
    // Service, product and quantity joined by '|', with a decimal comma.
    // DodajPoprzednieSwiadczenia takes its items in the same form, separated by semicolons.
    EXPECT_EQ(w.Swiadczenia[0].Wartosc(), "2|701|2,5");
    // Seen from stay 70 there is no smaller stay key left: 80, 95 and 120 are larger, and the stay
    // itself does not count as its own predecessor.
    EXPECT_THROW(PoprzedniaWizytaPacjenta(*system_, 1, 10, 70), Error);
}

TEST_F(UslugiWizyty, CopyOfPreviousServicesTakesTodaysContractDataAndEachQuantity)
{
    Service(1, "A1", "701", 31);
    Service(2, "B2", "702", 32);
    Service(3, "C3", "703", 33);
    OpenCurrent();
    // The list starts with a semicolon, and the empty item before it must be skipped, not refused.
    // The text carries only service, product and quantity; contract and points have to be found
    // for the given day.
    system_->RunTransaction(
        [&] { DodajPoprzednieSwiadczenia(*system_, *dm_, object_, ";1|701|3;2|702|2,5;3|703|1", Day(2024, 3, 15)); });
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    q.QuickExecSQL("SELECT SWIADCZENIE, PRODUKT, ILOSC, UMOWA_NFZ, PUNKTY, POBYT, WIZYTA FROM SWIADCZENIA_PACJENTA "
                   "ORDER BY SWIADCZENIE");
    ASSERT_EQ(q.RecordCount(), 3);
    // The 2,5 of the second item becomes 1, by the same rule as in the IloscKopiowana test; the
    // quantities 3 and 1 stay as they are.
    const double ilosci[] = {3, 1, 1};
    for (int i = 0; i < 3; ++i, q.Next()) {
        SCOPED_TRACE(i);
        EXPECT_EQ(q.FieldByName("SWIADCZENIE").AsInteger(), i + 1);
        EXPECT_EQ(q.FieldByName("PRODUKT").AsInteger(), 701 + i);
        EXPECT_EQ(q.FieldByName("ILOSC").AsFloat(), ilosci[i]);
        // Contract 9 comes from the March month row made by Service, as the copied text names no
        // contract.
        EXPECT_EQ(q.FieldByName("UMOWA_NFZ").AsInteger(), 9);
        EXPECT_DOUBLE_EQ(q.FieldByName("PUNKTY").AsFloat(), (i + 1) * 1.5);
        // The copies belong to the visit in object_, stay 100 and visit 1.
        EXPECT_EQ(q.FieldByName("POBYT").AsInteger(), 100);
        EXPECT_EQ(q.FieldByName("WIZYTA").AsInteger(), 1);
    }
    q.Close();
}

TEST_F(UslugiWizyty, CopyRefusesWholeWhenAnItemHasNoContractDataOnTheDay)
{
    Service(1, "A1", "701", 31);
    Service(2, "B2", "702");   // no contract month row
    OpenCurrent();
    try {
        // The valid item stands first on purpose: A1 could be copied by itself, so the empty table
        // checked below shows that a failure on B2 leaves no part of the copy behind.
        system_->RunTransaction(
            [&] { DodajPoprzednieSwiadczenia(*system_, *dm_, object_, "1|701|1;2|702|1", Day(2024, 3, 15)); });
        ADD_FAILURE() << "copied";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak danych umowy NFZ dla świadczenia : B2");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA").AsInteger(), 0);
    // The failed copy must not leave a half-filled new row in the dataset, where a later post
    // could still save it.
    EXPECT_NE(dm_->SwiadczeniaPacjenta.State(), TDataSetState::dsInsert);
    // Points valid only until the day before refuse as well.
    Exec("UPDATE PUNKTY_SWIADCZEN SET DATA_DO = '2024-03-14' WHERE SWIADCZENIE = 1");
    // A1 still has its contract month row, so here the refusal comes from the expired points
    // alone.
    EXPECT_THROW(system_->RunTransaction(
                     [&] { DodajPoprzednieSwiadczenia(*system_, *dm_, object_, "1|701|1", Day(2024, 3, 15)); }),
                 Error);
}

TEST_F(UslugiWizyty, ContractsOfAProductTakeTheLatestAnnexHavingTheMonth)
{
    // The first three rows are one contract number with annexes 0, 1 and 2, each under its own
    // key. The result must show such a number once, with a single annex chosen.
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, NUMER, ROK, ANEKS, RODZAJ_SWIADCZENIA) VALUES (1, '07-24-100', 2024, 0, 'AOS')");
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, NUMER, ROK, ANEKS, RODZAJ_SWIADCZENIA) VALUES (2, '07-24-100', 2024, 1, 'AOS')");
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, NUMER, ROK, ANEKS, RODZAJ_SWIADCZENIA) VALUES (3, '07-24-100', 2024, 2, 'AOS')");
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, NUMER, ROK, ANEKS, RODZAJ_SWIADCZENIA) VALUES (4, '07-24-050', 2024, 0, 'POZ')");
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, NUMER, ROK, ANEKS, RODZAJ_SWIADCZENIA) VALUES (5, '07-23-001', 2023, 0, 'AOS')");
    // Product 701 in March: annexes 0 and 1 of the first contract (not 2),
    // and the second contract; April only in annex 2.
    const char* rows[][4] = {{"11", "1", "0", "3"}, {"12", "2", "1", "3"}, {"13", "3", "2", "4"},
                             {"14", "4", "0", "3"}, {"15", "5", "0", "3"}};
    for (const auto& r : rows)
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, MIESIAC, PRODUKT, WYROZNIK, ID_PAKIETU) VALUES "
             "(?, ?, ?, ?, 701, 1, 1)",
             {Variant(std::stoi(r[0])), Variant(std::stoi(r[1])), Variant(std::stoi(r[2])), Variant(std::stoi(r[3]))});
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    struct Case {
        const char* name;
        int rok, miesiac;
        std::int64_t produkt;
        // One line per contract, as key=number.annex : kind, each ended by CRLF. The order follows
        // the number, not the key, so contract 4 with number 07-24-050 comes before contract 2
        // with 07-24-100. No match gives an empty text.
        std::string expected;
    } cases[] = {
        {"product in March", 2024, 3, 701, "4=07-24-050.0 : POZ\r\n2=07-24-100.1 : AOS\r\n"},
        {"product in April", 2024, 4, 701, "3=07-24-100.2 : AOS\r\n"},
        {"month 0 finds only month 0", 2024, 0, 701, ""},
        {"another product", 2024, 3, 702, ""},
        {"no product: latest annex of each", 2024, 3, 0, "4=07-24-050.0 : POZ\r\n3=07-24-100.2 : AOS\r\n"},
        {"other year", 2023, 3, 701, "5=07-23-001.0 : AOS\r\n"},
    };
    // One dataset serves all the calls, so each must work whatever the previous one left in it.
    // With product 0 the month plays no part: March still gives annex 2, although its only product
    // row is for April.
    for (const Case& c : cases)
        EXPECT_EQ(UmowyNFZZProduktem(q, c.rok, c.miesiac, c.produkt), c.expected) << c.name;
}

} // namespace
