// Drugs given from the drug kit during an operation, over the warehouse on a
// database made by the updater's scripts (a kit whose stock came in by a
// receipt): the day's issue document, the closed month and the posted day,
// the batch's stock and the cost of the operation kept with each item in one
// transaction, scanned package codes and the kit's choice.
#include "Farmakoterapia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "oDaneWizyty.h"
#include "oFinanse.h"
#include "support/ApteczkaTestowa.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>
#include <string>
#include <utility>

using namespace qel;

namespace {

// Hours become a fraction of a day, so Day(2024, 6, 10, 9) lies 0.375 past midnight. Dividing by
// 24.0 rather than 24 keeps the fraction, which integer division would cut to zero.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }
// Tests shift this moment by parts of a day: + 0.2 gives 13:48 on the same day, + 1 the same hour
// of the next day.
const TDateTime kDzien = Day(2024, 6, 10, 9);

// Gives the exception's text, or an empty string when nothing was thrown, so comparing the result
// with "" checks that the call succeeded. Anything not derived from std::exception passes through.
std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Fixture of one patient, one operation (key 500) at kDzien and two units with stock. The
// warehouse facade and the drug form are built on first use, so a test or a derived fixture can
// still change the visit, the closed months or the rows before they bind to them.
class DrugKit : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet zabiegowy', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (30, 'Blok operacyjny', 'B', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (40, 'Poradnia', 'P', 'T')");
        // Units 40 and 41 hold no stock and serve only the test of the kit's choice. Unit 40
        // carries 'T' in group 'P', unit 41 'N' in group 'O', while unit 30 carries 'T' in group
        // 'B'.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (41, 'Oddział', 'O', 'N')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        apteczka_ = std::make_unique<qel::test::ApteczkaTestowa>(
            *system_, [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, 10);
        apteczka_->Produkt(1, "Ketonal", "5909990000001");
        // Batches 11 and 13 lie in unit 10, batch 12 in unit 30. The prices differ (2.5, 3 and 4),
        // so a cost tells which batch was issued, and batch 13 expires before batch 11 while still
        // valid on the operation's day.
        Batch(11, 10, "AB12", "2.5", Day(2026, 11, 30));
        Batch(12, 30, "CD34", "4", Day(2026, 11, 30));
        Batch(13, 10, "EF56", "3", Day(2025, 1, 31));
        Operation(500, kDzien);
        // No answers are scripted one by one, so the questions get the default yes, and the object
        // records their text for the tests.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        // The handler replaced here is kept so that TearDown can put it back for the tests that
        // follow.
        previous_ = SetUserInteraction(answers_);
        KontekstWizyty kw;
        // A fixed clock keeps the visit's notion of now on the operation's day, whatever day the
        // tests run.
        kw.Zegar = [] { return kDzien; };
        wizyta_ = std::make_unique<TobjDaneWizyty>(*system_, kw);
        wizyta_->SetZaklad(10);
        wizyta_->UstawPacjentaPobytWizyte(1, 100, 1);
        wizyta_->dmHistoria().HistoriaOtworz(500);
    }
    void TearDown() override
    {
        // The order runs from user to used: the form refers to the warehouse and the visit's
        // finance object, and the warehouse holds pointers to that finance object and to the
        // parameters of apteczka_. Resetting an owner earlier would leave those pointers dangling.
        kit_.reset();
        magazyn_.reset();
        wizyta_.reset();
        apteczka_.reset();
        SetUserInteraction(previous_);
    }

    // A batch of the unit with 10 doses received at the price on the first
    // of the month.
    void Batch(std::int64_t key, std::int64_t unit, const char* seria, const char* cena, TDateTime expiry,
               const char* ilosc = "10")
    {
        // The batch must exist first, because the receipt's line refers to it by key.
        apteczka_->Partia(key, 1, seria, expiry, unit);
        apteczka_->Przyjecie(Day(2024, 6, 1), {{key, ilosc, cena}}, unit);
    }
    // Reads the stored row, not a dataset of the form, so it shows what a save really wrote.
    double Stock(std::int64_t batch)
    {
        return Value("SELECT ILOSC FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(batch)}).AsFloat();
    }
    // The warehouse facade over the visit's finance context.
    TobjMagazynu& Magazyn()
    {
        // The first call binds the facade to the finance object of the current wizyta_. A fixture
        // that replaces the visit must therefore do so before anything calls this or builds the
        // form.
        if (!magazyn_) {
            MagazynProgramContext c;
            // Only the address is passed on, so apteczka_ has to outlive the facade.
            c.Dokumenty.Params = &apteczka_->Parametry();
            c.Stany.Params = &apteczka_->Parametry();
            magazyn_ = std::make_unique<TobjMagazynu>(*system_, &wizyta_->objFinanse(), c);
        }
        return *magazyn_;
    }
    // The stock look-up as the drug forms open it: the arguments kept, the
    // batch the test names (or the marked ones) chosen, nothing when none.
    void Choose(Farmakoterapia& kit)
    {
        // The lambda reads Wybor and Zaznaczone when the look-up opens, not when it is installed,
        // so a test may change them between two calls on the same form.
        kit.WyborStanow = [this](const ArgumentyStanow& a,
                                 const std::function<void(const std::vector<WybranyStan>&)>& wynik) {
            // Recorded before anything is chosen, so the size of Wybory counts the look-ups
            // opened, including those that end with no choice.
            Wybory.push_back(a);
            std::vector<WybranyStan> stany;
            // The marked list counts only when the caller allows several items and at least two
            // are marked. In other cases the single Wybor is taken, even if Zaznaczone holds one
            // key.
            const std::vector<std::int64_t> klucze =
                a.WielePozycji && Zaznaczone.size() > 1 ? Zaznaczone : std::vector<std::int64_t>{Wybor};
            // Wybor starts at 0, which stands for no choice. The list then stays empty and the
            // callback below is not called.
            for (std::int64_t k : klucze)
                if (k > 0)
                    stany.push_back({k, Value("SELECT MATERIAL FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(k)})
                                            .AsInteger()});
            if (!stany.empty())
                wynik(stany);
        };
    }
    // The cost starts at 0, so every later KOSZT is simply the sum of the values of the items
    // given.
    void Operation(std::int64_t key, TDateTime when)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, KOSZT) "
             "VALUES (?, 1, 100, 10, 1, ?, 'O', 'B', 0)",
             {Variant(key), Variant::FromDateTime(when)});
    }
    Farmakoterapia& Kit()
    {
        // Made once per test and kept in kit_. After kit_.reset() the next call builds a new form
        // that reads the visit's state afresh.
        if (!kit_) {
            KontekstFarmakoterapii k;
            // The key is unit/year/month without leading zeros, for example "10/2024/6", although
            // the month arrives before the year. closed_ is looked up at each call, so a month can
            // also be closed after the form is built.
            k.OkresOtwarty = [this](int m, int y, const std::string& section) {
                return !closed_.count(section + "/" + std::to_string(y) + "/" + std::to_string(m));
            };
            k.Uzytkownik = 5;
            kit_ = std::make_unique<Farmakoterapia>(wizyta_->objFinanse(), Magazyn(), k, true);
            Choose(*kit_);
            kit_->Install();
        }
        return *kit_;
    }
    double Koszt() { return Value("SELECT KOSZT FROM HISTORIA WHERE KLUCZ = 500").AsFloat(); }
    std::int64_t Count(const std::string& sql) { return Value(sql).AsInteger(); }
    // Adds and saves one item of one dose. The saved item stays current, so a following Doses or
    // UsunPozycje acts on it.
    void NewItem(std::int64_t batch)
    {
        Wybor = batch;
        Kit().NowaPozycja();
        Kit().ZapiszPozycje();
    }
    // Changes the current item, normally the one saved last, and saves it through the form so that
    // stock and cost are updated with it.
    void Doses(double n)
    {
        TQelClientDataSet& po = Kit().Dokumenty().PozycjaObrotu;
        po.Edit();
        po.FieldByName("ILOSC_DAWEK").SetAsFloat(n);
        Kit().ZapiszPozycje();
    }

    // Shared ownership lets a test read the recorded questions while the handler is installed.
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TobjDaneWizyty> wizyta_;
    std::unique_ptr<qel::test::ApteczkaTestowa> apteczka_;
    std::unique_ptr<TobjMagazynu> magazyn_;
    std::unique_ptr<Farmakoterapia> kit_;
    // Months that are closed, in the form unit/year/month built by OkresOtwarty. An empty set
    // means that each month is open.
    std::set<std::string> closed_;
    // Key of the batch that the look-up returns when one item is asked for.
    std::int64_t Wybor = 0;
    // Keys of the batches marked together, used from two upwards.
    std::vector<std::int64_t> Zaznaczone;
    // Arguments of the look-ups in the order they were opened.
    std::vector<ArgumentyStanow> Wybory;
};

// The document is found by kit and calendar day: the time of day does not matter, and going back
// to an earlier day finds its document instead of making a new one.
TEST_F(DrugKit, AdministrationsOfOneKitAndDayShareOneIssueDocumentAndTheNextDayMakesAnother)
{
    Kit().DokumentFarmakoterapii(10, kDzien);
    Kit().DokumentFarmakoterapii(10, kDzien + 0.2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'RW'"), 1);
    // The same single row is checked field by field, with the year and month taken from the
    // administration's date and the kit's unit on both sides.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE ZAKLAD = 10 AND ROK = 2024 AND MIESIAC = 6 AND "
                    "PRZYCH_ROZCH = '-' AND TYP_DOKUM = 'RW' AND PODTYP_DOKUM = 'PLP' AND TYP = 'L' AND "
                    "ZAKLAD_PRZYJ = 10"),
              1);
    Kit().DokumentFarmakoterapii(10, kDzien + 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'RW'"), 2);
    Kit().DokumentFarmakoterapii(10, kDzien);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'RW'"), 2) << "the earlier day's document is found again";
    Kit().DokumentFarmakoterapii(30, kDzien);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'RW'"), 3) << "another kit has its own";

    // Both items must land on the document already made for unit 10 on this day, numbered 1 and 2,
    // and not on unit 30's document, which was requested last.
    NewItem(11);
    NewItem(11);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT OBROTYMAGAZYNU) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 1);
    EXPECT_EQ(Count("SELECT MAX(POZYCJA) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 2);
}

// The refusal must come before the document is inserted, which the zero count proves. The message
// of the exception and the status text are two separate wordings.
TEST_F(DrugKit, AClosedMonthRefusesAndShowsInTheStatusAndStates)
{
    closed_.insert("10/2024/6");
    EXPECT_EQ(Message([&] { Kit().DokumentFarmakoterapii(10, kDzien); }), "Miesiąc apteczki jesyt już zamknięty");
    EXPECT_FALSE(Kit().Stany().APTECZKADOZAPISU);
    EXPECT_EQ(Kit().TekstStatusu(), "Miesiąc apteczki jest zamknięty");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'RW'"), 0);
    // The month is the kit's own: another kit's section is open.
    Kit().DokumentFarmakoterapii(30, kDzien);
    EXPECT_TRUE(Kit().Stany().APTECZKADOZAPISU);
}

// The posting is built by hand: the day's issue document 900, an accounting document whose
// ORYGINAL points to it, and one line of that document. All three rows exist before the form is
// first used.
TEST_F(DrugKit, APostedDayRefusesNewItemsWhileTheNextDayIsFree)
{
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, DATA_WYST) "
         "VALUES (900, 10, 2024, 6, '-', 'RW', 'PLP', ?)",
         {Variant::FromDateTime(Day(2024, 6, 10))});
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, TYP, ORYGINAL) VALUES (901, 'E', 900)");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT) VALUES (902, 901)");
    EXPECT_TRUE(Kit().JestDekretacja());
    EXPECT_TRUE(Kit().Stany().APTECZKAZADEKRETOWANA);
    EXPECT_EQ(Kit().TekstStatusu(), "Dokument apteczki jest zadekretowany");
    // A batch is offered, so a refused insert can only come from the posting and not from an empty
    // choice.
    Wybor = 11;
    EXPECT_EQ(Message([&] { Kit().NowaPozycja(); }), "Dokument rozchodowy jest już zadekretowany");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 0);
    // The posted state belongs to the day's document, so moving to the next day, which has its
    // own, clears it.
    Kit().DokumentFarmakoterapii(10, kDzien + 1);
    EXPECT_FALSE(Kit().JestDekretacja());
}

// Each step checks the total cost and the stock together, since a save must move both by the same
// doses.
TEST_F(DrugKit, TheCostAndTheStockFollowEachSavedAndDeletedItem)
{
    NewItem(11);
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    EXPECT_DOUBLE_EQ(Stock(11), 9);
    // The expression gives 11, so a second item comes from the same batch: 2.5 + 2.5 = 5.0, with 8
    // doses left.
    NewItem(12 - 1);
    EXPECT_DOUBLE_EQ(Koszt(), 5.0);
    // Only the second item changes: 2.5 + 7.5 = 10.0, and the stock is 10 - 1 - 3 = 6.
    Doses(3);   // 2.50 -> 7.50
    EXPECT_DOUBLE_EQ(Koszt(), 10.0);
    EXPECT_DOUBLE_EQ(Stock(11), 6) << "the edit took the two more doses";
    // The open history record must carry the new cost as well, otherwise the screen would differ
    // from the database.
    EXPECT_DOUBLE_EQ(Kit().dmHistoriaFarmakoterapii().Historia.FieldByName("KOSZT").AsFloat(), 10.0);
    // Removes the current item, the one with three doses. The cost goes from 10.0 to 2.5 and the
    // stock from 6 to 9.
    Kit().UsunPozycje();
    EXPECT_EQ(answers_->questions.back(), "Czy usunąć podanie leku ?");
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    EXPECT_DOUBLE_EQ(Stock(11), 9) << "the deleted item gave its three doses back";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 1);
}

TEST_F(DrugKit, ADeleteAnsweredNoChangesNothing)
{
    NewItem(11);
    // Installed after the form was built, which works because the handler is consulted at the
    // moment of the question.
    SetUserInteraction(std::make_shared<ScriptedInteraction>(std::vector<bool>{false}));
    Kit().UsunPozycje();
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 1);
    SetUserInteraction(answers_);
}

// The item is written together with the operation's cost, so forcing the cost's write to fail
// shows whether the item is undone with it, both for an edit and for an insert.
TEST_F(DrugKit, AFailedSaveRollsBackTheItemAndTheCost)
{
    NewItem(11);
    // The limit lets the existing 2.5 pass and refuses 5 and above, so the first item stays valid
    // while each later save in this test breaks it.
    Exec("ALTER TABLE HISTORIA ADD CONSTRAINT TEST_KOSZT CHECK (KOSZT IS NULL OR KOSZT < 5)");
    TQelClientDataSet& po = Kit().Dokumenty().PozycjaObrotu;
    po.Edit();
    po.FieldByName("ILOSC_DAWEK").SetAsFloat(4);   // 10.00: the cost's write fails
    EXPECT_THROW(Kit().ZapiszPozycje(), std::exception);
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    EXPECT_DOUBLE_EQ(Value("SELECT WARTOSC FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'").AsFloat(), 2.5);
    // The value in memory must return too, or the next save would start from a cost that was never
    // stored.
    EXPECT_DOUBLE_EQ(Kit().dmHistoriaFarmakoterapii().Historia.FieldByName("KOSZT").AsFloat(), 2.5);
    // Batch 11 again: 2.5 + 2.5 is exactly 5, which the strict limit also refuses.
    Wybor = 12 - 1;
    Kit().NowaPozycja();
    EXPECT_THROW(Kit().ZapiszPozycje(), std::exception);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 1) << "the new item went with the cost";
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
}

TEST(DrugKitCodes, PackageCodesAsTheyAreScanned)
{
    // The 14-digit form of the product's 13-digit code, with a leading zero. The result keeps
    // whichever length was scanned.
    const std::string gtin = "05909990000001";
    // In the GS1 texts 01 introduces the 14-digit product code, 17 the six-digit expiry, 10 the
    // batch and 21 the serial. The batch has no fixed length, so in the unbracketed form the group
    // separator marks where it ends.
    struct Case {
        const char* name;
        std::string text;
        // An empty error means that the code must be read. For a refused code the other two stay
        // empty, because the assignment to k never takes place.
        std::string ean, seria, error;
    } cases[] = {
        {"13 digits", "5909990000001", "5909990000001", "", ""},
        {"14 digits", gtin, gtin, "", ""},
        {"GS1 with the group separator", "01" + gtin + "17261130" + "10AB12\x1d" "21XYZ9", gtin, "AB12", ""},
        {"GS1 bracketed", "(01)" + gtin + "(17)261130(10)AB12(21)XYZ9", gtin, "AB12", ""},
        {"PPN", "9N#110375286414#1T#12345ABCD#D#261130#S#12345XYZ", "110375286414", "12345ABCD", ""},
        {"12 digits", "590999000000", "", "", "Nie rozpoznano kodu"},
        {"garbage", "ala ma kota", "", "", "Nie rozpoznano kodu"},
        {"GS1 without its serial", "01" + gtin + "1726113010AB12", "", "", "Nie rozpoznano kodu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a refused code cannot show the values of the previous
        // case.
        KodPodania k;
        const std::string error = Message([&] { k = OdczytajKodPodania(c.text); });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(k.EAN, c.ean);
        EXPECT_EQ(k.Seria, c.seria);
    }
    // The literal is split on purpose: a hexadecimal escape takes in all hex digits that follow,
    // so "\x1d21" would be read as one escape. The separator, which cannot be seen on screen,
    // becomes a caret.
    EXPECT_EQ(ZnakGrupyKodu("10AB\x1d" "21X"), "10AB^21X");
}

// Both limits compare calendar days and ignore the hours, so the whole day of admission and the
// whole day of discharge are allowed.
TEST(DrugKitCodes, AWardAdministrationStaysWithinTheWardStay)
{
    const TDateTime przyjecie = Day(2024, 6, 5, 14), wypis = Day(2024, 6, 12, 10);
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2024, 6, 4, 23), przyjecie, wypis); }),
              "Data wykonania wcześniejsza od daty przyjęcia na oddiał");
    // Eight in the morning is before the admission at 14:00 but on the same day, so it passes. So
    // does 23:00 on the day of discharge, below.
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2024, 6, 5, 8), przyjecie, wypis); }), "");
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2024, 6, 12, 23), przyjecie, wypis); }), "");
    // Midnight opening 13 June is the first moment refused after a discharge on 12 June.
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2024, 6, 13, 0), przyjecie, wypis); }),
              "Data wykonania późniejsza od wypisu z oddziału");
    // A discharge date of 0 means that the patient has not left, so there is no upper limit.
    EXPECT_EQ(Message([&] { SprawdzDatePodaniaNaOddziale(Day(2030, 1, 1), przyjecie, 0); }), "");
}

// A scan needs no separate ZapiszPozycje: each code that is read and found in stock ends as a
// saved item.
TEST_F(DrugKit, AScannedPackageTakesTheKitsEarliestValidBatchAndSavesAtOnce)
{
    // The code names batch AB12, so batch 11 is taken even though batch 13 expires earlier.
    Kit().KodWpisany("01" "05909990000001" "17261130" "10AB12\x1d" "21XYZ9");
    EXPECT_EQ(Value("SELECT WMAGAZYNIE FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'").AsInteger(), 11);
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    // Without a batch the earliest expiry of the kit that is still valid on
    // the operation's day; an expired one and another kit's are passed over.
    Batch(14, 10, "GH78", "1", Day(2024, 6, 1));
    Kit().KodWpisany("5909990000001");
    EXPECT_EQ(Value("SELECT WMAGAZYNIE FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-' AND POZYCJA = 2").AsInteger(), 13);
    // Two different refusals: a well-formed code of a product not in stock, and a text that is no
    // code at all. Neither may leave an item behind.
    EXPECT_EQ(Message([&] { Kit().KodWpisany("5900000000000"); }), "Brak na stanie wskazanego produktu");
    EXPECT_EQ(Message([&] { Kit().KodWpisany("nic"); }), "Nie rozpoznano kodu");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 2);
}

// The choice goes through the unit's own settings, and a refused unit leaves the previous kit in
// place. The message opens with the name of the refused unit.
TEST_F(DrugKit, TheKitMustKeepADrugKitForOperations)
{
    EXPECT_EQ(Kit().Magazyn(), 10) << "the visit's unit by default";
    EXPECT_EQ(Message([&] { Kit().WyborApteczki(40); }), "Poradnia - nie obsługuje apteczki dla operacji");
    EXPECT_EQ(Message([&] { Kit().WyborApteczki(41); }), "Oddział - nie obsługuje apteczki dla operacji");
    EXPECT_EQ(Kit().Magazyn(), 10);
    Kit().WyborApteczki(30);
    EXPECT_EQ(Kit().Magazyn(), 30);
    // The chosen kit is read from the stored operation below, so the history record has to be
    // saved first.
    wizyta_->dmHistoria().HistoriaZapisz();
    EXPECT_EQ(Value("SELECT APTECZKA FROM HISTORIA WHERE KLUCZ = 500").AsInteger(), 30);
    // Batch 12 lies in unit 30, and both the issue document and the look-up must now use that unit
    // rather than the visit's.
    NewItem(12);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'RW' AND ZAKLAD = 30"), 1);
    EXPECT_EQ(Wybory.back().Magazyn, 30);
    EXPECT_FALSE(Wybory.back().NiezeroweDoZmiany);
    Kit().WyczyscApteczke();
    EXPECT_EQ(Kit().Magazyn(), 10) << "cleared, the visit's unit again";
}

// The visit object's change tests as the drug administration calls them.
class RecordingVisit : public TobjDaneWizyty {
public:
    using TobjDaneWizyty::TobjDaneWizyty;
    // The override replaces the real check, so a test alone decides whether the visit may be
    // changed. Only the patient, stay and visit keys are recorded.
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool, bool, int, bool, bool, bool,
                         const std::string&, bool) override
    {
        // Recorded before the refusal, so a refused attempt appears in the list as well.
        calls.push_back("edit " + std::to_string(p) + "/" + std::to_string(s) + "/" + std::to_string(w));
        if (refuse)
            throw Error("Wizyta zablokowana");
    }
    void AkcjaBeforeDelete(std::int64_t p, std::int64_t s, std::int64_t w, bool, bool, int, bool,
                           const std::string&) override
    {
        calls.push_back("delete " + std::to_string(p) + "/" + std::to_string(s) + "/" + std::to_string(w));
        if (refuse)
            throw Error("Wizyta zablokowana");
    }
    void AkcjaAfterPost(bool, int, bool, bool, const std::string&) override { calls.push_back("after post"); }
    std::vector<std::string> calls;
    // While set, both the edit and the delete test throw, as a locked visit would.
    bool refuse = false;
};

// Puts a recording visit in place of the plain one, so that a test sees which checks the form
// makes and can make them refuse.
class DrugKitVisit : public DrugKit {
protected:
    void SetUp() override
    {
        DrugKit::SetUp();
        KontekstWizyty kw;
        kw.Zegar = [] { return kDzien; };
        auto v = std::make_unique<RecordingVisit>(*system_, kw);
        // The plain pointer is taken before ownership moves to wizyta_, because v is empty
        // afterwards.
        visit_ = v.get();
        v->SetZaklad(10);
        v->UstawPacjentaPobytWizyte(1, 100, 1);
        v->dmHistoria().HistoriaOtworz(500);
        // This destroys the visit made by the base SetUp. It is possible only because neither the
        // form nor the warehouse facade, which refer to its finance object, has been built yet.
        wizyta_ = std::move(v);
    }
    // Not owned; valid as long as wizyta_ holds the object.
    RecordingVisit* visit_ = nullptr;
};

TEST_F(DrugKitVisit, ItemsAreAddedEditedAndDeletedOnlyAsTheVisitAllows)
{
    NewItem(11);
    // One check when the item is begun and one notice after it is saved; the save itself asks no
    // second time.
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"edit 1/100/1", "after post"}));
    visit_->calls.clear();
    Doses(2);
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"edit 1/100/1", "after post"}));
    visit_->refuse = true;
    Wybor = 11;
    // The visit is asked before the look-up opens, so the count of look-ups stays at the one made
    // by NewItem.
    EXPECT_EQ(Message([&] { Kit().NowaPozycja(); }), "Wizyta zablokowana");
    EXPECT_EQ(Wybory.size(), 1u) << "no look-up for a refused visit";
    EXPECT_EQ(Message([&] { Kit().UsunPozycje(); }), "Wizyta zablokowana");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 1);
    // Two doses at 2.5.
    EXPECT_DOUBLE_EQ(Koszt(), 5.0) << "the refused delete kept the cost";
    visit_->refuse = false;
    // Drops the refused attempts, which were recorded too.
    visit_->calls.clear();
    Kit().UsunPozycje();
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"delete 1/100/1"}));
    EXPECT_DOUBLE_EQ(Koszt(), 0);
}

// Changing the drug while an item is being inserted must reuse that record, since a second insert
// would leave two items.
TEST_F(DrugKit, TheDrugFieldChangesOnlyTheBatchOfTheInsertedItem)
{
    Wybor = 11;
    Kit().NowaPozycja();
    // The key is already given when the item is begun, before any save, so it can show that the
    // record stays the same.
    const std::int64_t klucz = Kit().Dokumenty().PozycjaObrotu.FieldByName("KLUCZ").AsInteger();
    Wybor = 13;
    Kit().ZmianaPartii();
    TQelClientDataSet& po = Kit().Dokumenty().PozycjaObrotu;
    EXPECT_EQ(po.FieldByName("KLUCZ").AsInteger(), klucz);
    EXPECT_EQ(po.FieldByName("WMAGAZYNIE").AsInteger(), 13);
    Kit().ZapiszPozycje();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 1);
    // The price follows the new batch: 3.0 for batch 13 instead of 2.5 for batch 11.
    EXPECT_DOUBLE_EQ(Koszt(), 3.0);
    // With nothing pending, a cancel must not touch the item already saved.
    Kit().AnulujPozycje();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 1);
}

// The finance object reports editing only while an item is unsaved, whether it was begun and then
// cancelled or not yet begun.
TEST_F(DrugKit, TheFinanceObjectHoldsTheVisitAndKnowsWhenTheDrugTabEdits)
{
    TobjFinanse& f = wizyta_->objFinanse();
    EXPECT_EQ(f.GetQelObject("objDaneWizyty"), wizyta_.get());
    EXPECT_EQ(&wizyta_->objFinanse(), &f) << "made once";
    EXPECT_FALSE(f.Edycja());
    Wybor = 11;
    Kit().NowaPozycja();
    EXPECT_TRUE(f.Edycja());
    Kit().AnulujPozycje();
    EXPECT_FALSE(f.Edycja());
    // Destroying the form must also remove its history module from the visit, or the visit would
    // keep a pointer to a dead object.
    kit_.reset();
    EXPECT_EQ(wizyta_->GetQelObject("HistoriaFarmakoterapii"), nullptr) << "the form's module leaves with it";
}

// The template itself: its own history module lists the patient's
// administrations (kind "L") and their items side by side.
class DrugKitTemplate : public DrugKit {
protected:
    // Shares kit_ with Kit(), so a test uses one or the other: whichever runs first decides which
    // form exists. Here the last argument is false, which gives the form its own history module.
    Farmakoterapia& Template()
    {
        if (!kit_) {
            KontekstFarmakoterapii k;
            k.Uzytkownik = 5;
            kit_ = std::make_unique<Farmakoterapia>(wizyta_->objFinanse(), Magazyn(), k, false);
            Choose(*kit_);
            kit_->Install();
        }
        return *kit_;
    }
    // Writes the row directly, past the form, so the test controls exactly which history record an
    // item belongs to. The key also serves as the position, which keeps positions distinct.
    void Item(std::int64_t key, std::int64_t historia)
    {
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, HISTORIA, PACJENT, POBYT, MATERIAL, "
             "WMAGAZYNIE, ILOSC_DAWEK, WARTOSC, PRZYCH_ROZCH) VALUES (?, 1, ?, ?, 1, 100, 1, 11, 1, 2.5, '-')",
             {Variant(key), Variant(key), Variant(historia)});
    }
};

TEST_F(DrugKitTemplate, ANewAdministrationIsTheVisitsDrugRecordByTheUser)
{
    Template().NowePodanie(kDzien);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE RODZAJ = 'L' AND PACJENT = 1 AND POBYT = 100 AND "
                    "ZAKLAD = 10 AND WIZYTA = 1 AND OSOBA = 5"),
              1);
    EXPECT_TRUE(Template().Stany().BIEZACEPODANIELEKOW);
    // The sum is taken in decimals: 1.01 + 1.02 must be exactly 2.03, with no binary rounding
    // carried into the stored cost.
    Template().DodajKosztPodania(true, *Decimal::Parse("1.01"));
    Template().DodajKosztPodania(true, *Decimal::Parse("1.02"));
    EXPECT_DOUBLE_EQ(Value("SELECT KOSZT FROM HISTORIA WHERE RODZAJ = 'L'").AsFloat(), 2.03)
        << "the issue values are added exactly";
}

TEST_F(DrugKitTemplate, TheListsFollowTheirConditionsAndEachOther)
{
    // Record 601 is of the current stay at 11:24, later than the operation at 9:00. Record 602
    // belongs to stay 90, thirty days before, so the default conditions leave it out.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, RODZAJ) VALUES "
         "(601, 1, 100, 10, 1, ?, 'L')",
         {Variant::FromDateTime(kDzien + 0.1)});
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, RODZAJ) VALUES "
         "(602, 1, 90, 10, 1, ?, 'L')",
         {Variant::FromDateTime(kDzien - 30)});
    Item(801, 601);
    // The operation is not of kind "L" and enters the list only because of this item.
    Item(802, 500);
    Farmakoterapia& t = Template();
    TQelClientDataSet& h = t.dmHistoriaFarmakoterapii().Historia;
    TQelClientDataSet& po = t.Dokumenty().PozycjaObrotu;
    EXPECT_EQ(h.RecordCount(), 2) << "the stay's drug records and the operation with items";
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), 601) << "the last administration";
    EXPECT_EQ(po.FieldByName("HISTORIA").AsInteger(), 601) << "its items follow";

    // With "P" the history moves to the record that owns the current item; with "H" the items move
    // to those of the current history record.
    t.KierunekSynchronizacji = "P";
    po.Locate("KLUCZ", {Variant(std::int64_t{802})});
    t.Synchronizacja("P");
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), 500);
    h.Locate("KLUCZ", {Variant(std::int64_t{601})});
    t.Synchronizacja("H");
    EXPECT_EQ(po.FieldByName("KLUCZ").AsInteger(), 801);

    // Condition 2 selects by dates. Both ends are set to 11 May 2024 at midnight, and record 602,
    // made at 9:00, is still found, so the last day counts whole.
    t.ObjFarmakoterapii.FieldByName("WarunkiFarmakoterapii").SetAsInteger(2);
    t.ObjFarmakoterapii.FieldByName("DataOdFarmakoterapii").SetAsDateTime(DateOf(kDzien - 30));
    t.ObjFarmakoterapii.FieldByName("DataDoFarmakoterapii").SetAsDateTime(DateOf(kDzien - 30));
    // Must be switched off here and is expected on again after DomyslneWarunki, which also reopens
    // the lists with the two records of the stay.
    t.ObjFarmakoterapii.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(false);
    t.OtwarcieFarmakoterapii();
    EXPECT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), 602);
    t.DomyslneWarunki();
    EXPECT_EQ(t.ObjFarmakoterapii.IntOf("WarunkiFarmakoterapii"), 0);
    EXPECT_TRUE(t.ObjFarmakoterapii.BoolOf("TylkoBiezacyZakladFarmakoterapii"));
    EXPECT_EQ(h.RecordCount(), 2);
    t.ZamkniecieFarmakoterapii();
    EXPECT_FALSE(h.Active());
    EXPECT_FALSE(po.Active());
}

// The type of installation decides the kit and the dates, and it is read from the visit, so the
// form is dropped between the parts and built anew.
TEST_F(DrugKitTemplate, TheAdmissionRoomIssuesFromItsKitOnTheRegistrationDayAndTheWardChecksItsDates)
{
    wizyta_->TypInstalacji = "I";
    wizyta_->FieldByName("IzbaPrzyjec").SetAsInteger(30);
    // The registration is at 22:00, but the expected day of issue carries no hour.
    wizyta_->FieldByName("ZGL_DATA").SetAsDateTime(Day(2024, 6, 8, 22));
    EXPECT_EQ(Template().Magazyn(), 30);
    EXPECT_EQ(Template().DataPodania(), Day(2024, 6, 8));
    EXPECT_EQ(Template().ObjFarmakoterapii.IntOf("ZakladFarmakoterapii"), 30);
    kit_.reset();
    wizyta_->TypInstalacji = "S";
    // The ward stay's dates as the hospital object sets them on opening it.
    wizyta_->FieldByName("NaOddzialeOd").SetAsDateTime(Day(2024, 6, 9, 12));
    wizyta_->FieldByName("NaOddzialeDo").SetAsDateTime(Day(2024, 6, 12, 10));
    EXPECT_EQ(Message([&] { Template().NowePodanie(Day(2024, 6, 8, 23)); }),
              "Data wykonania wcześniejsza od daty przyjęcia na oddiał");
    kit_.reset();
    EXPECT_EQ(Message([&] { Template().NowePodanie(Day(2024, 6, 13, 1)); }),
              "Data wykonania późniejsza od wypisu z oddziału");
    // Both refusals must come before the history record is written.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE RODZAJ = 'L'"), 0);
}

} // namespace

// The office's drug administration: the visit guard with its whole argument
// sets, the choice of several batches at once as one transaction, and one
// batch left for the user to complete.
class GuardArguments : public TobjDaneWizyty {
public:
    using TobjDaneWizyty::TobjDaneWizyty;
    // Keeps each flag to one letter, so that a whole argument set can be compared as a short
    // string.
    static std::string B(bool b) { return b ? "T" : "F"; }
    // After the keys the letters follow the parameter order. "FT0FFF[]F" thus reads nfz false,
    // pytanie true, pe 0, then bezPodpisu, afterPost and rozliczenie false, an empty typPE and
    // danePobytu false.
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool pytanie, int pe,
                         bool bezPodpisu, bool afterPost, bool rozliczenie, const std::string& typPE,
                         bool danePobytu) override
    {
        calls.push_back("edit " + std::to_string(p) + "/" + std::to_string(s) + "/" + std::to_string(w) + " " +
                        B(nfz) + B(pytanie) + std::to_string(pe) + B(bezPodpisu) + B(afterPost) + B(rozliczenie) +
                        "[" + typPE + "]" + B(danePobytu));
    }
    // Records rozliczenie, pe, bezPodpisu and odswiezanie in that order, so "F0FT[]" has only
    // odswiezanie set.
    void AkcjaAfterPost(bool rozliczenie, int pe, bool bezPodpisu, bool odswiezanie, const std::string& typPE) override
    {
        calls.push_back("after post " + B(rozliczenie) + std::to_string(pe) + B(bezPodpisu) + B(odswiezanie) + "[" +
                        typPE + "]");
    }
    std::vector<std::string> calls;
};

// Works on an administration of its own instead of the operation, so no history record is opened
// on the replaced visit.
class OfficeDrugKit : public DrugKit {
protected:
    void SetUp() override
    {
        DrugKit::SetUp();
        // A third batch in unit 10, at 1.75, so that three can be chosen together from one kit.
        Batch(14, 10, "GH78", "1.75", Day(2026, 11, 30));
        KontekstWizyty kw;
        kw.Zegar = [] { return kDzien; };
        auto v = std::make_unique<GuardArguments>(*system_, kw);
        visit_ = v.get();
        v->SetZaklad(10);
        v->UstawPacjentaPobytWizyte(1, 100, 1);
        wizyta_ = std::move(v);
    }
    Farmakoterapia& Office()
    {
        if (!kit_) {
            KontekstFarmakoterapii k;
            k.Uzytkownik = 5;
            kit_ = std::make_unique<Farmakoterapia>(wizyta_->objFinanse(), Magazyn(), k, false);
            Choose(*kit_);
            kit_->Install();
            kit_->PodlaczStrazDozodoru();
            // The first call already starts an administration, so tests call Office() before they
            // clear the guard's records or set the marks.
            kit_->NowePodanie(kDzien);
        }
        return *kit_;
    }
    // Follows the current history record, so moving that dataset also changes what Items and Cost
    // report.
    std::int64_t Podanie() { return Office().dmHistoriaFarmakoterapii().Historia.FieldByName("KLUCZ").AsInteger(); }
    // Lists the items as batch:doses:value in order of position, for example "11:1:2.5;". It asks
    // for positions 1 to n, so it relies on the administration's items being numbered from 1
    // without gaps.
    std::string Items()
    {
        std::string s;
        const std::int64_t n = Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE HISTORIA = " + std::to_string(Podanie()));
        for (std::int64_t lp = 1; lp <= n; ++lp) {
            const std::string gdzie = " FROM POZYCJAOBROTU WHERE HISTORIA = " + std::to_string(Podanie()) +
                                      " AND POZYCJA = " + std::to_string(lp);
            s += std::to_string(Value("SELECT WMAGAZYNIE" + gdzie).AsInteger()) + ":" +
                 FormatFloat(Value("SELECT ILOSC_DAWEK" + gdzie).AsFloat()) + ":" +
                 FormatFloat(Value("SELECT WARTOSC" + gdzie).AsFloat()) + ";";
        }
        return s;
    }
    // The stream drops trailing zeros, giving "1" for 1.0 and "2.5" for 2.5, which keeps the
    // expected strings short.
    static std::string FormatFloat(double v)
    {
        std::ostringstream o;
        o << v;
        return o.str();
    }
    // COALESCE makes an administration without any cost yet read as 0.
    double Cost() { return Value("SELECT COALESCE(KOSZT, 0) FROM HISTORIA WHERE KLUCZ = ?", {Variant(Podanie())}).AsFloat(); }
    GuardArguments* visit_ = nullptr;
};

TEST_F(OfficeDrugKit, TheGuardSeesItsArgumentSetsBeforeEditAndDeleteAndAfterPost)
{
    Office();
    TdmDokumentyMagazynowe& dm = Office().Dokumenty();
    // Starting the administration may already have reached the guard, and only the four calls
    // below are to be compared.
    visit_->calls.clear();
    dm.PodanieLekowBeforeEdit();
    // The delete arrives at the guard as an edit check too, distinguished from the plain edit by
    // afterPost being true.
    dm.PodanieLekowBeforeDelete();
    dm.PodanieLekowAfterPost();
    Office().TestWizytyDozodoru(false);
    EXPECT_EQ(visit_->calls, (std::vector<std::string>{"edit 1/100/1 FT0FFF[]F", "edit 1/100/1 FT0FTF[]F",
                                                         "after post F0FT[]", "edit 1/100/1 FT0FFF[]F"}));
}

TEST_F(OfficeDrugKit, ThreeMarkedBatchesAreThreeSavedItemsOfOneDoseAndTheAdministrationCarriesTheirCost)
{
    Office();
    Zaznaczone = {11, 13, 14};
    visit_->calls.clear();
    // The argument true allows several items. With more than one batch marked, each is saved at
    // once with one dose.
    Office().WyborLekowDozodoru(true);
    // A reference into Wybory, valid only until the next look-up adds to that vector.
    const ArgumentyStanow& a = Wybory.back();
    EXPECT_EQ(std::make_tuple(a.TypMaterialu, a.Magazyn, a.TylkoNiezerowe, a.Pacjent, a.Pobyt, a.WielePozycji,
                              a.NiezeroweDoZmiany),
              std::make_tuple(std::string("L"), std::int64_t{10}, true, std::int64_t{1}, std::int64_t{100}, true, false));
    EXPECT_EQ(Items(), "11:1:2.5;13:1:3;14:1:1.75;");
    // 2.5 + 3 + 1.75 = 7.25.
    EXPECT_DOUBLE_EQ(Cost(), 7.25);
    EXPECT_DOUBLE_EQ(Office().dmHistoriaFarmakoterapii().Historia.FieldByName("KOSZT").AsFloat(), 7.25);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'RW'"), 1);
    // One notice for each saved item, and no edit check from the choice itself.
    EXPECT_EQ(visit_->calls, (std::vector<std::string>(3, "after post F0FT[]")));
    EXPECT_FALSE(Office().Stany().EDYCJAPOZYCJAOBROTU);
}

// An administration followed by a later one of the visit reads
// "SaPozniejszeLeki" (what locks it where the unit asks for it) as soon as
// the later one is saved, and is free again when the later one goes.
TEST_F(OfficeDrugKit, ALaterAdministrationMarksTheEarlierOnesAndItsDeleteClearsTheMark)
{
    Office();
    TQelClientDataSet& h = Office().dmHistoriaFarmakoterapii().Historia;
    const std::int64_t pierwsze = Podanie();
    EXPECT_FALSE(h.FieldByName("SaPozniejszeLeki").AsBoolean()) << "the only one";
    // One hour later in the same visit, which is enough to make the first administration an
    // earlier one.
    Office().NowePodanie(kDzien + 1.0 / 24);
    const std::int64_t drugie = Podanie();
    ASSERT_GT(drugie, pierwsze);
    EXPECT_FALSE(h.FieldByName("SaPozniejszeLeki").AsBoolean()) << "the latest";
    // The mark is read from the current record, so the dataset has to be moved first; the new
    // administration is current after NowePodanie.
    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(pierwsze)}));
    EXPECT_TRUE(h.FieldByName("SaPozniejszeLeki").AsBoolean()) << "the earlier one";

    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(drugie)}));
    // Acts on the current record, which the Locate above has set to the later administration.
    Office().UsunPodanie();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = " + std::to_string(drugie)), 0);
    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(pierwsze)}));
    EXPECT_FALSE(h.FieldByName("SaPozniejszeLeki").AsBoolean()) << "the only one again";
}

// The three batches are one transaction: the first is already issued when the second is refused,
// so everything must be undone, including the day's document made for them.
TEST_F(OfficeDrugKit, ALockRefusedAtTheSecondOfThreeBatchesLeavesNothing)
{
    Office();
    const double before = Cost();
    Zaznaczone = {11, 13, 14};
    // Another workstation holds the second batch (its row lock) until it ends.
    std::unique_ptr<Connection> inne = db_->OpenAnother();
    auto trzyma = std::make_unique<Transaction>(*inne);
    // The row lock lasts until trzyma ends, not merely until the query is done.
    QueryValue(*trzyma, "SELECT KLUCZ FROM WMAGAZYNIE WHERE KLUCZ = 13 WITH LOCK");
    EXPECT_EQ(Message([&] { Office().WyborLekowDozodoru(true); }), "Dane zajęte, proszę spróbować ponownie za chwilę");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE TYP_DOKUM = 'RW'"), 0) << "not even the day's document";
    EXPECT_DOUBLE_EQ(Cost(), before);
    EXPECT_DOUBLE_EQ(Office().dmHistoriaFarmakoterapii().Historia.FieldByName("KOSZT").AsFloat(), before);
    // The open datasets must drop the undone items as well, so that the later retry starts clean
    // and gives exactly three.
    EXPECT_TRUE(Office().Dokumenty().PozycjaObrotu.IsEmpty());
    EXPECT_FALSE(Office().Stany().EDYCJAPOZYCJAOBROTU);
    EXPECT_DOUBLE_EQ(Stock(11), 10) << "the first batch's issue went back";
    trzyma->Rollback();
    Office().WyborLekowDozodoru(true);
    EXPECT_EQ(Items(), "11:1:2.5;13:1:3;14:1:1.75;") << "the same choice succeeds once the lock is free";
    EXPECT_DOUBLE_EQ(Cost(), 7.25);
}

// A single batch is not saved by the choice: the item waits for the user, and no row exists until
// ZapiszPozycje.
TEST_F(OfficeDrugKit, OneBatchLeavesOneUnsavedItemAndItsCancelAlsoCancelsTheDocument)
{
    Office();
    Wybor = 14;
    Office().WyborLekowDozodoru(true);
    TQelClientDataSet& po = Office().Dokumenty().PozycjaObrotu;
    ASSERT_EQ(po.State(), TDataSetState::dsInsert);
    EXPECT_EQ(po.FieldByName("WMAGAZYNIE").AsInteger(), 14);
    EXPECT_EQ(po.FieldByName("HISTORIA").AsInteger(), Podanie());
    EXPECT_DOUBLE_EQ(po.FieldByName("ILOSC_DAWEK").AsFloat(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 0);
    // Puts the document into editing by hand, so that its return to dsBrowse shows that the cancel
    // covers both datasets.
    Office().Dokumenty().ObrotyMagazynu.Edit();
    Office().AnulujPozycje();
    EXPECT_NE(po.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Office().Dokumenty().ObrotyMagazynu.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'"), 0);
}

TEST_F(OfficeDrugKit, TheDrugFieldPutsTheChosenBatchOnTheItemBeingInserted)
{
    Office();
    Wybor = 14;
    Office().WyborLekowDozodoru(true);
    Wybor = 11;
    // With false only one batch can be chosen, and it replaces batch 14 on the waiting item
    // instead of starting another.
    Office().WyborLekowDozodoru(false);
    EXPECT_FALSE(Wybory.back().WielePozycji);
    TQelClientDataSet& po = Office().Dokumenty().PozycjaObrotu;
    EXPECT_EQ(po.FieldByName("WMAGAZYNIE").AsInteger(), 11);
    Office().ZapiszPozycje();
    EXPECT_EQ(Items(), "11:1:2.5;");
    EXPECT_DOUBLE_EQ(Cost(), 2.5);
}

// Two workstations, each with its connection, visit and drug form, give the
// last dose of one batch at once: one item is saved; the other is refused
// (the batch is held, or no longer holds the dose) and keeps neither an item
// nor a changed cost; the batch never goes below zero.
TEST_F(DrugKit, TwoWorkstationsGivingTheLastDoseOfOneBatchSaveOneItem)
{
    Batch(15, 10, "LAST", "2", Day(2026, 11, 30), "1");
    {
        // The day's issue document exists before either starts.
        KontekstFarmakoterapii k;
        // A short-lived form used only to make the document. With it in place, the two desks
        // compete for the batch and not over creating the document.
        Farmakoterapia kit(wizyta_->objFinanse(), Magazyn(), k, false);
        kit.Install();
        kit.DokumentFarmakoterapii(10, kDzien);
    }
    // Holds each desk until both have an unsaved item, so the two saves start together. Both must
    // reach it, since each waits for the other.
    std::latch gotowe(2);
    // Sized beforehand, so each desk writes only its own element and the vector never grows while
    // both run.
    std::vector<std::int64_t> podania(2, 0);
    // Each desk gives back a text, empty when its work ended without an error.
    const std::vector<std::string> wyniki = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
        KontekstWizyty kw;
        kw.Zegar = [] { return kDzien; };
        TobjDaneWizyty wizyta(system, kw);
        wizyta.SetZaklad(10);
        wizyta.UstawPacjentaPobytWizyte(1, 100, 1);
        MagazynProgramContext c;
        c.Dokumenty.Params = &apteczka_->Parametry();
        TobjMagazynu magazyn(system, &wizyta.objFinanse(), c);
        KontekstFarmakoterapii k;
        k.Uzytkownik = 5;
        Farmakoterapia kit(wizyta.objFinanse(), magazyn, k, false);
        // Each desk has its own look-up, because the one made by Choose reads through the
        // fixture's connection and writes to the shared Wybory.
        kit.WyborStanow = [](const ArgumentyStanow&, const std::function<void(const std::vector<WybranyStan>&)>& w) {
            w({{15, 1}});
        };
        kit.Install();
        kit.NowePodanie(kDzien);
        podania[static_cast<std::size_t>(desk)] =
            kit.dmHistoriaFarmakoterapii().Historia.FieldByName("KLUCZ").AsInteger();
        // One batch leaves the item unsaved, so the stock is contested only by the save after the
        // latch.
        kit.WyborLekowDozodoru(true);
        gotowe.arrive_and_wait();
        kit.ZapiszPozycje();
    });
    int zapisane = 0;
    for (std::size_t d = 0; d < 2; ++d) {
        SCOPED_TRACE(d);
        const std::int64_t pozycje =
            Count("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE HISTORIA = " + std::to_string(podania[d]));
        const double koszt =
            Value("SELECT COALESCE(KOSZT, 0) FROM HISTORIA WHERE KLUCZ = ?", {Variant(podania[d])}).AsFloat();
        if (wyniki[d].empty()) {
            ++zapisane;
            EXPECT_EQ(pozycje, 1);
            EXPECT_DOUBLE_EQ(koszt, 2);
        } else {
            const std::string brak = kBrakOdpowiedniejIlosci;
            // Either refusal is valid, depending on timing: the row is still locked, or the dose
            // is already gone. The shortage text is compared at the end of the message only, and
            // the size test keeps the starting position from going below zero.
            const bool odmowa = wyniki[d] == kDaneZajete ||
                                (wyniki[d].size() >= brak.size() &&
                                 wyniki[d].compare(wyniki[d].size() - brak.size(), brak.size(), brak) == 0);
            EXPECT_TRUE(odmowa) << wyniki[d];
            EXPECT_EQ(pozycje, 0);
            EXPECT_DOUBLE_EQ(koszt, 0);
        }
    }
    // Exactly one: zero would mean that both desks were refused, two that the same dose was given
    // twice.
    EXPECT_EQ(zapisane, 1);
    EXPECT_DOUBLE_EQ(Stock(15), 0);
}
