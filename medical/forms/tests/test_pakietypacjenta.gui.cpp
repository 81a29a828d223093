// "Pakiety medyczne pacjenta" on a database made by the updater's scripts,
// with two firms' standing contracts, driven by its captions: the prices of
// the selected package, the firm's package list loaded only when the firm
// changes, a package without a firm, a new package after the firm's choice
// (none when the choice is cancelled), and saves and deletes that refresh
// the patient data of the visit object. A spy on the firm's package list
// counts its loads.
#include "fPakietyPacjenta.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "SlownikiFinansowe.h"
#include "dCennikiSprzedazy.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// What counts here is the call, not the value: a namespace-scope initialiser runs ahead of the
// test bodies, before any of them opens a form.
const bool kScreen = qeltest::UseOfficeScreen();

Variant Dzien(int y, int m, int d) { return Variant::FromDateTime(EncodeDate(y, m, d)); }

// Patient 7 holds three packages from two firms, so a test can change the package with or without
// changing the firm. The form's callbacks and the data observer write into this object's counters,
// which is why the form and the visit object are destroyed in TearDown, while the counters still
// exist.
class PakietyPacjenta : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The form environment is process-wide. The one it replaces is kept here and put back in
        // TearDown, so the next test does not work on this test's database.
        previousEnvironment_ = SetFormEnvironment(std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        Answers({});
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Wójcik', 'Helena')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (201, 'Alfa sp. z o.o.')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (202, 'Beta S.A.')");
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, IDENT, NAZWA, TYP) VALUES (401, 'OG', 'Cennik ogólny', 'O')");
        // The idents are built from the keys, so 501 becomes "P501". All three items sit in price
        // list 401.
        const std::pair<int, const char*> pozycje[] = {
            {501, "Konsultacja internisty"}, {502, "Morfologia"}, {503, "USG jamy brzusznej"}};
        for (auto [klucz, nazwa] : pozycje)
            Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, NAZWA, CENA, IDENT, VAT) "
                 "VALUES (?, 401, 'O', ?, 100, ?, 'A')",
                 {Variant(klucz), Variant(std::string(nazwa)), Variant("P" + std::to_string(klucz))});
        // Contract 301 belongs to firm 201 and contract 302 to firm 202. Both start in 2020 with
        // no end date written, ahead of the packages' own dates below.
        for (auto [umowa, firma] : {std::pair{301, 201}, std::pair{302, 202}})
            Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (?, 1, ?, ?)",
                 {Variant(umowa), Variant(firma), Dzien(2020, 1, 1)});
        const std::tuple<int, const char*, const char*> pakiety[] = {
            {301, "ZLOTY", "Pakiet złoty"}, {301, "SREBRNY", "Pakiet srebrny"}, {302, "PODST", "Pakiet podstawowy"}};
        for (auto [umowa, ident, nazwa] : pakiety)
            Exec("INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (?, 1, ?, ?)",
                 {Variant(umowa), Variant(std::string(ident)), Variant(std::string(nazwa))});
        // Each package has a different set of prices: ZLOTY has 501 and 502, SREBRNY only 501,
        // PODST only 503. The price grid alone therefore tells which package the form has
        // selected.
        const std::tuple<int, int, const char*> ceny[] = {
            {301, 501, "ZLOTY"}, {301, 502, "ZLOTY"}, {301, 501, "SREBRNY"}, {302, 503, "PODST"}};
        for (auto [umowa, cena, pakiet] : ceny)
            Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) "
                 "VALUES (?, 1, ?, ?, ' ', 50)",
                 {Variant(umowa), Variant(cena), Variant(std::string(pakiet))});
        const std::pair<int, const char*> posiadane[] = {{201, "SREBRNY"}, {201, "ZLOTY"}, {202, "PODST"}};
        // The second firm's package ended with last year.
        for (auto [firma, pakiet] : posiadane)
            Exec("INSERT INTO PAKIETYPACJENTOW (PACJENT, FIRMA, PAKIET, DATA_OD, DATA_DO) VALUES (7, ?, ?, ?, ?)",
                 {Variant(firma), Variant(std::string(pakiet)), Dzien(2025, 1, 1),
                  firma == 202 ? Dzien(2025, 12, 31) : Variant()});
        wizyta_ = std::make_unique<TobjDaneWizyty>(*system_);
        wizyta_->SetPacjent(7);
        // The observer is added only after the patient is set, so loads made during the setup are
        // not counted as refreshes.
        wizyta_->dmPacjenci().SetKluczPacjenta(7);
        odswiezenia_ = 0;
        wizyta_->dmPacjenci().Pacjenci.AddDataObserver([this] { ++odswiezenia_; });
    }
    void TearDown() override
    {
        // The form was given a raw pointer to wizyta_, so it must go first. If the form is already
        // gone, the QPointer yields null and the delete does nothing.
        delete form_.data();
        wizyta_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    // Installs a fresh script, so the questions and errors read afterwards belong only to the
    // steps since this call. The first call, made in SetUp, keeps the interaction it replaced;
    // later calls replace only an earlier script and must not overwrite the kept one.
    void Answers(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        auto old = SetUserInteraction(answers_);
        if (!previousInteraction_)
            previousInteraction_ = old;
    }

    // The argument is what the firm chooser will answer; 0 stands for a cancelled choice. Both
    // hooks are set before ExecuteForm because opening the form already loads a package list.
    void Open(std::int64_t firma = 0)
    {
        form_ = new TfrmPakietyPacjenta();
        form_->WyborFirmy = [this, firma] {
            ++wybory_;
            return firma;
        };
        // The spy notes the firm and then passes the call to the real dictionary, so the combo box
        // still shows what the database holds.
        form_->PakietyFirmy = [this](std::int64_t f, TDateTime dzien) {
            ladowania_.push_back(f);
            return SlownikPakietowFirmy(f, false, dzien);
        };
        FormOptions options;
        options.floating = true;
        options.paramObject = wizyta_.get();
        ExecuteForm(form_, options);
        // The QPointer turns null if the form was destroyed while opening. A failed ASSERT here
        // ends only Open, not the test that called it.
        ASSERT_FALSE(form_.isNull());
        ASSERT_TRUE(form_->Installed());
    }

    // Reads the displayed text from the view's model, so the result has the order of the rows on
    // the screen. The name must be the object name of a table in the open form.
    std::vector<std::string> Column(const char* grid, int column)
    {
        QAbstractItemModel* m = form_->findChild<QTableView*>(grid)->model();
        std::vector<std::string> out;
        for (int r = 0; r < m->rowCount(); ++r)
            out.push_back(m->index(r, column).data().toString().toStdString());
        return out;
    }
    std::vector<std::string> Combo()
    {
        auto* c = form_->findChild<QComboBox*>("Pakiet");
        std::vector<std::string> out;
        for (int i = 0; i < c->count(); ++i)
            out.push_back(c->itemText(i).toStdString());
        return out;
    }
    // Asks the database and not the form, so edits that were not saved do not show. The inner
    // ORDER BY fixes the order of the list; the setup gives "201:SREBRNY,201:ZLOTY,202:PODST".
    std::string Stored()
    {
        return Value("SELECT LIST(FIRMA || ':' || TRIM(PAKIET), ',') FROM (SELECT FIRMA, PAKIET FROM "
                     "PAKIETYPACJENTOW WHERE PACJENT = 7 ORDER BY FIRMA, PAKIET)")
            .AsString();
    }

    // Built anew on each call, because a test may delete the form and open another.
    DriverOkien Okno() { return DriverOkien(form_.data()); }

    std::unique_ptr<TobjDaneWizyty> wizyta_;
    QPointer<TfrmPakietyPacjenta> form_;
    int wybory_ = 0;
    int odswiezenia_ = 0;
    // Firms in the order of their loads, repeats included: a needless reload would show as {201,
    // 201}.
    std::vector<std::int64_t> ladowania_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::shared_ptr<UserInteraction> previousInteraction_;
};

TEST_F(PakietyPacjenta, PricesFollowThePackageAndThePackageListTheFirm)
{
    Open();
    EXPECT_EQ(qeltest::OffScreen(form_.data()), QStringList());
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Pakiety medyczne pacjenta"));
    // The first row, SREBRNY, is current after opening. That explains the single load for firm 201
    // and the single price below.
    EXPECT_EQ(Column("WykazPakietow", 1), (std::vector<std::string>{"SREBRNY", "ZLOTY", "PODST"}));
    EXPECT_EQ(ladowania_, std::vector<std::int64_t>{201});
    EXPECT_EQ(Combo(), (std::vector<std::string>{"SREBRNY : Pakiet srebrny", "ZLOTY : Pakiet złoty"}));
    EXPECT_EQ(Column("WykazCen", 2), std::vector<std::string>{"Konsultacja internisty"});

    // The same firm's other package: its prices, the list kept.
    ASSERT_TRUE(Okno().ClickCell("Pakiet", "ZLOTY"));
    EXPECT_EQ(Column("WykazCen", 2), (std::vector<std::string>{"Konsultacja internisty", "Morfologia"}));
    EXPECT_EQ(ladowania_, std::vector<std::int64_t>{201});

    // Another firm's package: its prices and its package list.
    ASSERT_TRUE(Okno().ClickCell("Pakiet", "PODST"));
    EXPECT_EQ(Column("WykazCen", 2), std::vector<std::string>{"USG jamy brzusznej"});
    EXPECT_EQ(ladowania_, (std::vector<std::int64_t>{201, 202}));
    EXPECT_EQ(Combo(), std::vector<std::string>{"PODST : Pakiet podstawowy"});
    // Replacing the list must not lose the row's own package: the combo box shows PODST again from
    // the new items.
    EXPECT_EQ(Okno().Text("Pakiet"), QStringLiteral("PODST : Pakiet podstawowy"));
    EXPECT_EQ(answers_->errors, std::vector<std::string>());
}

TEST_F(PakietyPacjenta, APackageWithoutAFirmShowsNoPackagesAndNoPrices)
{
    // The missing firm is stored as 0, not as NULL.
    Exec("INSERT INTO PAKIETYPACJENTOW (PACJENT, FIRMA, PAKIET, DATA_OD) VALUES (7, 0, 'STARY', ?)",
         {Dzien(2024, 1, 1)});
    Open();
    // The checks below hold only if STARY is the first row, and so the one selected on opening.
    ASSERT_EQ(Column("WykazPakietow", 1).front(), "STARY");
    EXPECT_EQ(Combo(), std::vector<std::string>());
    EXPECT_EQ(Column("WykazCen", 2), std::vector<std::string>());
    // Firm 0 never reaches the dictionary; the combo box is empty without a load.
    EXPECT_EQ(ladowania_, std::vector<std::int64_t>());
    ASSERT_TRUE(Okno().ClickCell("Pakiet", "ZLOTY"));
    EXPECT_EQ(Combo().size(), 2u);
}

TEST_F(PakietyPacjenta, ANewPackageStartsTodayForTheChosenFirm)
{
    Open(0);
    ASSERT_TRUE(Okno().Click("&Nowy"));
    EXPECT_EQ(wybory_, 1);
    EXPECT_FALSE(Okno().Find("&Zapisz")) << "a cancelled choice adds no package";
    EXPECT_EQ(Column("WykazPakietow", 1).size(), 3u);

    // The second half needs a chooser that answers 202, so the form is opened again. Clearing the
    // load list keeps the first form's entry for 201 out of the later comparison.
    delete form_.data();
    Answers({});
    ladowania_.clear();
    Open(202);
    // Starting from a package of firm 201 makes the choice of 202 a change of firm, hence the
    // loads {201, 202}.
    ASSERT_TRUE(Okno().ClickCell("Pakiet", "SREBRNY"));
    odswiezenia_ = 0;
    ASSERT_TRUE(Okno().Click("&Nowy"));
    // Read from the dataset before the save: the firm and the starting date are filled in as soon
    // as the record is added.
    EXPECT_EQ(form_->Cenniki().PakietyPacjentow.FieldByName("FIRMA").AsInteger(), 202);
    EXPECT_EQ(form_->Cenniki().PakietyPacjentow.FieldByName("DATA_OD").AsDateTime(), Today());
    EXPECT_EQ(ladowania_, (std::vector<std::int64_t>{201, 202}));
    EXPECT_EQ(Combo(), std::vector<std::string>{"PODST : Pakiet podstawowy"});
    ASSERT_TRUE(Okno().Type("Nr karty", "K-77"));
    ASSERT_TRUE(Okno().Choose("Pakiet", "PODST"));
    ASSERT_TRUE(Okno().Click("&Zapisz"));
    EXPECT_EQ(answers_->errors, std::vector<std::string>());
    // The setup already gave this patient a PODST package of firm 202 from 1 January 2025. Today's
    // date in the condition picks out the new row.
    EXPECT_EQ(Value("SELECT TRIM(KARTA) FROM PAKIETYPACJENTOW WHERE PACJENT = 7 AND FIRMA = 202 AND DATA_OD = ?",
                    {Variant::FromDateTime(Today())})
                  .AsString(),
              "K-77");
    EXPECT_GT(odswiezenia_, 0) << "the patient data of the visit object are refreshed";
    EXPECT_EQ(Column("WykazCen", 2), std::vector<std::string>{"USG jamy brzusznej"});
}

TEST_F(PakietyPacjenta, DeleteAsksAndANoWritesNothing)
{
    Open();
    ASSERT_TRUE(Okno().ClickCell("Pakiet", "ZLOTY"));
    // The script is changed after the row is selected, so its one answer, No, goes to the delete
    // question.
    Answers({false});
    odswiezenia_ = 0;
    ASSERT_TRUE(Okno().Click("Usuń"));
    // Comparing the whole list also proves that the question came exactly once.
    EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć opis pakietu pacjenta ?"});
    EXPECT_EQ(Stored(), "201:SREBRNY,201:ZLOTY,202:PODST");
    EXPECT_EQ(odswiezenia_, 0);

    // ZLOTY is still the current row after the refusal, so the second click needs no new
    // selection. The refresh count also still stands at 0.
    Answers({true});
    ASSERT_TRUE(Okno().Click("Usuń"));
    EXPECT_EQ(answers_->errors, std::vector<std::string>());
    EXPECT_EQ(Stored(), "201:SREBRNY,202:PODST");
    EXPECT_GT(odswiezenia_, 0);
    EXPECT_EQ(Column("WykazPakietow", 1), (std::vector<std::string>{"SREBRNY", "PODST"}));
}

} // namespace
