// The patient's payments in the office on the demonstration database: the
// patient form opens the dialog in its management mode over the first demo
// patient's payments of the four states; with the firm registered in the
// online service (an in-process service answering its JSON) a price-list
// item is paid and the payment written, a payment of today cancelled, and
// in the choice mode only a paid payment without an invoice is taken.
#include "AgentPortalu.h"
#include "ERozliczenia.h"
#include "QelDBGrid.h"
#include "dPacjenci.h"
#include "dlgERozliczenia.h"
#include "fPacjenci.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeTeleSerwer.h"
#include "support/FakeTeleSerwis.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Picture;

// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment and deletes it, so nothing here may free
// it.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// Two fakes can stand behind the dialog. SetUp installs the in-process FakeTeleSerwer, and
// NaSerwisie() swaps it for FakeTeleSerwis, reached over loopback. Both go in through the factory
// UtworzTeleSerwer(), which is shared outside the fixture and therefore saved first and put back
// in TearDown.
class PlatnosciInternetowe : public test::DemoOfficeTest {
protected:
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // code below would go on to use obj on an office that was not set up.
        if (HasFatalFailure())
            return;
        poprzedni_ = UtworzTeleSerwer();
        // The lambda holds this and reads obj when it is called, so it must not stay installed
        // after the fixture is gone. The caller owns the server it gets; serwer only points at it.
        UtworzTeleSerwer() = [this] {
            auto s = std::make_unique<test::FakeTeleSerwer>();
            serwer = s.get();
            // The first item belongs to the office's own branch and carries the price-list and
            // price keys. The second is a subscription ("Abonament") without those keys.
            s->cenniki = nlohmann::json::array(
                {{{"KLUCZPACJENTA", "1"}, {"KLUCZFIRMY", "1"}, {"KLUCZZAKLADU", std::to_string(obj->Zaklad())},
                  {"DZIALANIE", "CF_CNN"}, {"CENA", 80.0}, {"Z_NAZWA", "Gabinet lekarza rodzinnego"},
                  {"OPIS", "Zaświadczenie lekarskie"}, {"Id_cennik", "2"}, {"Id_cena", "5"},
                  {"Nazwa_ceny", "Zaświadczenie"}},
                 {{"DZIALANIE", "CF_FRM"}, {"CENA", 49.0}, {"Z_NAZWA", "Gabinet lekarza rodzinnego"},
                  {"OPIS", "Abonament"}}});
            return std::unique_ptr<TdmTeleSerwer>(std::move(s));
        };
        pacjent = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
        pacjenci = &obj->dmPacjenci();
        // The module must stand on the patient before a dialog opens, because the dialog lists the
        // payments of the module's current patient.
        pacjenci->SetKluczPacjenta(pacjent);
        modul_ = std::make_unique<ModulNazwany<TdmPacjenci>>(pacjenci);
        // The dialog reaches the patient module through this parameter object, under the name
        // "dmPacjenci". Dialog() passes the same object as ParamObject.
        parametr_.SetQelObject("dmPacjenci", modul_.get());
    }
    void TearDown() override
    {
        UtworzTeleSerwer() = poprzedni_;
        DemoOfficeTest::TearDown();
    }
    // Gives each grid row as "mark|title|paid", from columns 0, 2 and 5 as displayed. The mark
    // comes first, so a test can cut it off at the first '|'.
    std::vector<std::string> Platnosci(TdlgERozliczenia& d)
    {
        std::vector<std::string> w;
        TQelGridModel& m = d.grdERozliczenia->Model();
        for (int r = 0; r < m.rowCount(); ++r)
            w.push_back(m.DisplayText(r, 0) + "|" + m.DisplayText(r, 2) + "|" + m.DisplayText(r, 5));
        return w;
    }
    // The dialog made here, the firm in the online service or not.
    std::unique_ptr<TdlgERozliczenia> Dialog(bool rejestracja, bool wybor = false)
    {
        auto d = std::make_unique<TdlgERozliczenia>();
        // The flag is captured by value because the dialog keeps the function after Dialog() has
        // returned.
        d->PrawoRejestracji = [rejestracja] { return rejestracja; };
        d->ParamObject = &parametr_;
        // A single true argument selects the choice mode; an empty list leaves the dialog in
        // management mode. The rights, the parameter object, the arguments and the runner are all
        // set before Install(), which builds on them.
        d->SetArguments(wybor ? Args{Arg(true)} : Args{});
        d->ActionList()->SetTransactionRunner(CurrentFormEnvironment()->Runner());
        d->Install();
        d->show();
        d->raise();
        d->activateWindow();
        QApplication::processEvents();
        return d;
    }

    // From now on the dialog talks to the online service's fake on
    // loopback through the office's portal, with the price lists, the
    // discount and the payment order the in-process service would give.
    void NaSerwisie(const std::string& haslo = "tajne-haslo")
    {
        // Call this before Dialog(), so that the dialog gets its server from the new factory. The
        // account on the fake is fixed while haslo is what the office logs in with, so an empty
        // haslo plays an office without login data.
        serwis = std::make_unique<test::FakeTeleSerwis>(ca);
        serwis->Konto("firma", "tajne-haslo");
        const std::string zaklad = std::to_string(obj->Zaklad());
        serwis->Dodaj("CennikiPacjentaDlaFirmy",
                      {{"cenniki_pacjenta",
                        test::FakeJson::array(
                            {{{"KLUCZPACJENTA", "1"}, {"KLUCZFIRMY", "1"}, {"KLUCZZAKLADU", zaklad},
                              {"DZIALANIE", "CF_CNN"}, {"CENA", 80.0}, {"Z_NAZWA", "Gabinet lekarza rodzinnego"},
                              {"OPIS", "Zaświadczenie lekarskie"}, {"Id_cennik", "2"}, {"Id_cena", "5"},
                              {"Nazwa_ceny", "Zaświadczenie"}},
                             {{"DZIALANIE", "CF_FRM"}, {"CENA", 49.0}, {"Z_NAZWA", "Gabinet lekarza rodzinnego"},
                              {"OPIS", "Abonament"}}})}});
        serwis->Dodaj("RabatPacjentaDlaFirmy", {{"rabat", 5.0}});
        // The order's key, 9001, becomes KLUCZ of the payment written to EROZLICZENIA. A price of
        // 80.00 less the discount of 5.00 gives the 75.00 to pay.
        serwis->Dodaj("ZlecenieZaplatyPacjentaDlaFirmy",
                      {{"opis_zaplaty",
                        {{"9001",
                          {{"dzialanie", "CF_CNN"}, {"symbol", "1345678"}, {"z_ident", zaklad}, {"cena", 80.0},
                           {"rabat", 5.0}, {"rok", 2026}, {"miesiac", 12}, {"id_cennik", "2"}, {"id_cena", "5"},
                           {"nazwa_ceny", "Zaświadczenie"}}}}}});
        const int port = serwis->Port();
        const std::string caFile = ca.CaFile();
        // The port, the CA path and the password are copied, so the factory does not depend on the
        // locals of this method. PortalZlecen gets a function that makes the server, not a
        // finished server.
        UtworzTeleSerwer() = [port, caFile, haslo]() -> std::unique_ptr<TdmTeleSerwer> {
            return std::make_unique<PortalZlecen>([port, caFile, haslo] {
                portal::SrodowiskoSerwera s;
                s.Ustawienia.Host = "127.0.0.1";
                s.Ustawienia.Port = port;
                // The fake's certificate comes from the test CA, so the client has to be given
                // that CA's file to accept the TLS connection.
                s.Tele.Tls.CaFile = caFile;
                return std::make_unique<portal::TdmTeleSerwer>(*dmSystem(), "firma", haslo, std::move(s));
            });
        };
    }

    test::FakeTeleSerwer* serwer = nullptr;
    // Declared before serwis, which is built from it, so that it is destroyed after the service.
    test::TestCa ca;
    std::unique_ptr<test::FakeTeleSerwis> serwis;
    std::int64_t pacjent = 0;
    TdmPacjenci* pacjenci = nullptr;

private:
    std::function<std::unique_ptr<TdmTeleSerwer>()> poprzedni_;
    // parametr_ keeps a plain pointer to this object. Members are destroyed in reverse order, so
    // parametr_ goes first and is not left pointing at a deleted module.
    std::unique_ptr<ModulNazwany<TdmPacjenci>> modul_;
    TQelOpenDataObject parametr_;
};

// "Płatności pacjenta (w tym internetowe)" of the docked patient form: the
// demo patient's four payments, no registration without the online service.
TEST_F(PlatnosciInternetowe, ThePatientFormShowsThePaymentsInManagementMode)
{
    auto* form = qobject_cast<TfrmPacjenci*>(window->FPacjenci.data());
    ASSERT_NE(form, nullptr);
    form->UpdateFormState();
    ASSERT_TRUE(form->actERozliczenia->isEnabled());
    bool shown = false;
    std::vector<std::string> rows, titles;
    // These start as true, the opposite of what is expected, so the checks at the end cannot pass
    // on values the callback has not set.
    bool rozliczenia = true, anuluj = true, cancel = true;
    QString ok;
    // Execute() below runs the dialog modally and returns only after it closes, so the dialog has
    // to be read from a timer callback. The callback starts itself again until the dialog is the
    // active modal widget.
    auto tries = std::make_shared<std::function<void(int)>>();
    *tries = [&, tries](int left) {
        if (auto* d = qobject_cast<TdlgERozliczenia*>(QApplication::activeModalWidget())) {
            shown = true;
            rows = Platnosci(*d);
            TQelGridModel& m = d->grdERozliczenia->Model();
            for (int c = 0; c < m.columnCount(); ++c)
                titles.push_back(m.headerData(c, Qt::Horizontal).toString().toStdString());
            // The values are copied out while the dialog is open, because the checks run after
            // Execute() has returned and the dialog can no longer be read.
            rozliczenia = d->pcStrony->isTabVisible(d->pcStrony->indexOf(d->tsRozliczenia));
            anuluj = d->pnlAnuluj->isVisibleTo(d);
            cancel = d->btnCancel->isVisibleTo(d);
            ok = d->btnOK->text();
            Picture(*d, "dozodor-platnosci-internetowe");
            // This click ends the modal loop and lets Execute() return to the test.
            d->btnOK->click();
            return;
        }
        if (left > 0)
            QTimer::singleShot(10, [tries, left] { (*tries)(left - 1); });
    };
    // The countdown from 300 with 10 ms between tries waits about 3 seconds for the dialog, then
    // gives up with shown still false.
    QTimer::singleShot(0, [tries] { (*tries)(300); });
    form->actERozliczenia->Execute();
    ASSERT_TRUE(shown) << Errors();
    EXPECT_EQ(titles, (std::vector<std::string>{" ", "Czas", "Tytuł płatności", "Należność", "Rabat", "Wpłacono",
                                                "Faktura"}));
    // The demo's four payments and the prepayment of a booking made at the desk.
    ASSERT_EQ(rows.size(), 5u);
    std::vector<std::string> marks;
    for (const std::string& r : rows)
        marks.push_back(r.substr(0, r.find('|')));
    EXPECT_EQ(marks, (std::vector<std::string>{"", "", "", "A", ""}));
    EXPECT_FALSE(rozliczenia);
    EXPECT_FALSE(anuluj);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(ok, QString("OK"));
}

// With the online service: the branch combo, the months, a price-list item
// paid and written, then cancelled the same day.
TEST_F(PlatnosciInternetowe, AnItemIsPaidAndTheSameDayCancelled)
{
    NaSerwisie();
    auto d = Dialog(true);
    EXPECT_TRUE(d->pcStrony->isTabVisible(d->pcStrony->indexOf(d->tsRozliczenia)));
    EXPECT_EQ(d->cbFilia->count(), 1);
    // Item data 0 stands for the firm itself, not a branch. That is why the price-list request
    // checked below has no "filia" field.
    EXPECT_EQ(d->cbFilia->itemData(0).toLongLong(), 0);
    EXPECT_EQ(d->cbOkresOd->count(), 12);
    EXPECT_EQ(d->cbOkresOd->currentData().toInt(), d->cbOkresDo->currentData().toInt());
    EXPECT_EQ(serwis->Ostatnie("CennikiPacjentaDlaFirmy").at("ident"), std::to_string(pacjent));
    EXPECT_FALSE(serwis->Ostatnie("CennikiPacjentaDlaFirmy").contains("filia")) << "the firm itself";
    ASSERT_EQ(d->Rozliczenia().Cenniki.RecordCount(), 2);
    // With an empty basket an item can be put in, but nothing can be taken out or registered.
    EXPECT_TRUE(d->actDoKoszyka->isEnabled());
    EXPECT_FALSE(d->actZKoszyka->isEnabled());
    EXPECT_FALSE(d->actRejestruj->isEnabled());
    d->Rozliczenia().Cenniki.First();
    // Moving the dataset's cursor is followed by an explicit state update, so that visibility and
    // enabled actions are worked out for the new current item.
    d->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(d->cbOkresOd->isVisibleTo(d.get())) << "the months only for a subscription";
    d->pcStrony->setCurrentWidget(d->tsRozliczenia);
    qeltest::DriverOkien driver(d.get());
    // The driver finds the button by its caption, so the tab that holds it is made current first.
    ASSERT_TRUE(driver.Click("Do koszyka"));
    EXPECT_TRUE(d->actRejestruj->isEnabled());
    // The caption carries the sum of the basket after the discount: 80.00 - 5.00 = 75.00. The next
    // click looks the button up by this very text.
    EXPECT_EQ(d->actRejestruj->text(), QString("Rejestruj zapłatę : 75,00"));
    EXPECT_EQ(d->findChild<QPushButton*>("btnRejestruj")->text(), QString("Rejestruj zapłatę : 75,00"));
    d->pcStrony->setCurrentWidget(d->tsRozliczenia);
    Picture(*d, "dozodor-platnosci-rozliczenia");
    Answer({true}, false);
    ASSERT_TRUE(driver.Click("Rejestruj zapłatę : 75,00")) << Errors();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy rejestrować zapłatę"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Zapłata zarejestrowana"});
    // The row joins the service's order with local data: WINIEN is the price, RABAT the discount
    // and MA the amount paid. The order names the person by symbol 1345678, and OSOBA must hold
    // the key of that person in OSOBY.
    EXPECT_EQ(Value("SELECT TRIM(DZIALANIE) || '|' || TYP || '|' || WINIEN || '|' || RABAT || '|' || MA || '|' || "
                    "SPOSOB || '|' || NAZWA_CENY || '|' || OSOBA FROM EROZLICZENIA WHERE KLUCZ = 9001")
                  .AsString(),
              "CF_CNN|J|80.00|5.00|75.00|F|Zaświadczenie|" +
                  std::to_string(Value("SELECT KLUCZ FROM OSOBY WHERE SYMBOL = '1345678'").AsInteger()));
    // The caption without an amount shows that registering has emptied the basket.
    EXPECT_EQ(d->actRejestruj->text(), QString("Rejestruj zapłatę"));
    EXPECT_EQ(d->findChild<QPushButton*>("btnRejestruj")->text(), QString("Rejestruj zapłatę"));

    // The new payment is the newest: cancelled today.
    TQelClientDataSet& e = pacjenci->ERozliczenia;
    ASSERT_TRUE(e.Locate("KLUCZ", {Variant(9001)}));
    d->ActionList()->UpdateFormState(true, false);
    ASSERT_TRUE(d->actAnuluj->isEnabled());
    Answer({true}, false);
    d->pcStrony->setCurrentWidget(d->tsWykaz);
    ASSERT_TRUE(driver.Click("Anuluj zapłatę")) << Errors();
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Anulowanie zarejestrowane"});
    EXPECT_EQ(serwis->Ostatnie("AnulowanieZaplatyPacjentaDlaFirmy").at("klucz"), "9001");
    EXPECT_EQ(serwis->Naruszenia(), std::vector<std::string>{});
    // Cancelling keeps the row and changes SPOSOB from "F" to "A"; the payment is not deleted.
    EXPECT_EQ(Value("SELECT SPOSOB FROM EROZLICZENIA WHERE KLUCZ = 9001").AsString(), "A");
    // The demo's payment registered here in November is not today's.
    ASSERT_TRUE(e.Locate("KLUCZ", {Variant(70003)}));
    d->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(d->actAnuluj->isEnabled());
}

// A service that does not answer (here without the firm's portal login)
// leaves the payments listed.
TEST_F(PlatnosciInternetowe, WithoutAnAnswerOfTheServiceThePaymentsAreStillListed)
{
    NaSerwisie("");
    // Set before the dialog is made, because the error is raised while it opens and is already
    // recorded when Dialog() returns.
    Answer({}, false);
    auto d = Dialog(true);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych logowania portalu"});
    EXPECT_EQ(Platnosci(*d).size(), 5u);
    EXPECT_EQ(d->Rozliczenia().Cenniki.RecordCount(), 0);
    EXPECT_FALSE(d->actDoKoszyka->isEnabled());
}

TEST_F(PlatnosciInternetowe, TheChoiceModeTakesOnlyAPaidPayment)
{
    // Registration is allowed here on purpose, so that only the choice mode can be the reason for
    // Erozliczanie() being false.
    auto d = Dialog(true, true);
    EXPECT_FALSE(d->Erozliczanie()) << "never registration in the choice mode";
    EXPECT_TRUE(d->btnCancel->isVisibleTo(d.get()));
    EXPECT_EQ(d->btnOK->text(), QString("Pobierz"));
    TQelClientDataSet& e = pacjenci->ERozliczenia;
    struct Przypadek {
        int klucz;
        bool ok;
    };
    for (const Przypadek p : {Przypadek{70001, true}, Przypadek{70003, true}}) {
        ASSERT_TRUE(e.Locate("KLUCZ", {Variant(p.klucz)}));
        d->ActionList()->UpdateFormState(true, false);
        EXPECT_EQ(d->acnOK->isEnabled(), p.ok) << p.klucz;
    }
    Exec("UPDATE EROZLICZENIA SET MA = 0 WHERE KLUCZ = 70001");
    // The UPDATE goes straight to the database, so the dataset still holds the old MA until it is
    // reopened. Reopening may also move the cursor, hence the new Locate.
    pacjenci->ERozliczeniaOtworz();
    ASSERT_TRUE(e.Locate("KLUCZ", {Variant(70001)}));
    d->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(d->acnOK->isEnabled()) << "nothing paid";
}

} // namespace
