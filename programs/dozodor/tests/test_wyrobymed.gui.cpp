// The medical-device orders page of the office on the demonstration
// database: "Wyroby medyczne" docks it on the demo patient's orders with the
// visit's diagnosis and date; the pages follow the order's kind, the
// entitlements and criteria lists their rules, the device look-up its search,
// the viewers show the fetched PDF, the verification and the sent order, and
// the cancellation opens its page and the send again.
#include "QelAcrobat.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "ZasadyWyrobowMed.h"
#include "dBrokerWyrMed.h"
#include "dPacjenci.h"
#include "fWyrobyMed.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "rmkXML.h"
#include "sWyrobyMed.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "tSeekICD10.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace qel;

namespace {

// Five cases share one fixture: Otworz puts the patient, the stay and the action states in place,
// triggers the menu action and returns the docked form. A case then drives the form's actions and
// compares the widgets with the datasets behind Modul(); the last two also read the stored order
// back from the database. Rows are moved and fields set in code, so the cases call UpdateFormState
// before they read the pages or action states that follow from them. A modal window holds up the
// action that opens it, so its handler is given to WhenModal beforehand and closes the window
// itself. GoogleTest owns the environment registered here and sets it up before the first test.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class WyrobyMedDemo : public test::DemoOfficeTest {
protected:
    // The demo patient on her December visit (main diagnosis J06.9), with the
    // additional entitlements given, then the menu's "Wyroby medyczne".
    TfrmWyrobyMed* Otworz(std::initializer_list<const char*> uprawnienia = {})
    {
        {
            // The inner block ends this transaction's lifetime before the inserts below write to
            // the same database.
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            // Looked up by PESEL, so the cases do not depend on the key the demo data gave her.
            pacjent_ = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
            // The stay is found by the exact reception time: a demo visit moved by a minute would
            // no longer be matched.
            pobyt_ = QueryValue(tr, "SELECT POBYT FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND PRZ_DATA = TIMESTAMP "
                                    "'2026-12-01 10:30:00'",
                                {Variant(pacjent_)})
                         .AsInteger();
        }
        // Raised before use, so three codes get the keys 7701, 7702 and 7703. The entitlements
        // case adds its own row as 7799, which leaves room for 98 codes here before the two would
        // collide.
        int klucz = 7700;
        // The rows are in the database before the patient is selected below. For a row added
        // later, the entitlements case has to query the patient's dataset again itself.
        for (const char* kod : uprawnienia)
            Exec("INSERT INTO UPRAWNIENIA_DODATKOWE (KLUCZ, PACJENT, UPRAWNIENIE_PO) VALUES (?, ?, ?)",
                 {Variant(++klucz), Variant(pacjent_), Variant(std::string(kod))});
        // The two states are set directly; the UpdateFormState that follows the patient's
        // selection applies them before actWyrobyMed is expected to be enabled.
        for (const char* s : {"NEW", "DOZODOR"})
            window->ActionList()->SetUserState(s, true);
        obj->dmPacjenci().SetKluczPacjenta(pacjent_);
        obj->PacjentDozodoru(pacjent_, pobyt_, 1, 0, 0, false);
        window->ActionList()->UpdateFormState(true, false);
        QAction* p = window->PozycjaMenu("actWyrobyMed");
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // with EXPECT and null goes back; the callers stop on it with their own ASSERT_NE.
        EXPECT_NE(p, nullptr);
        if (!p)
            return nullptr;
        EXPECT_TRUE(p->isEnabled());
        p->trigger();
        // Asked for right after the trigger, so the form has to be docked within that call. The
        // cast gives null for a window of another class too, and Errors() adds what the program
        // reported to the failure.
        auto* f = qobject_cast<TfrmWyrobyMed*>(window->Okno("TfrmWyrobyMed").data());
        EXPECT_NE(f, nullptr) << Errors();
        // Brings pages and action states in line with the row the form opened on, so a caller can
        // read them at once.
        if (f)
            f->UpdateFormState();
        return f;
    }
    // The action's states hold (the read-only switches turn their panels
    // read-only instead of disabling them).
    static bool Wlaczona(TfrmWyrobyMed& f, const char* akcja) { return f.Akcja(akcja)->QelActionActive(); }
    // Moves to the order by its kind, which is enough because the demo patient has one "O" and one
    // "W" order. A failed ASSERT_TRUE leaves just this helper; the failure is recorded and the
    // calling case runs on.
    static void NaWersji(TfrmWyrobyMed& f, const char* rodzaj)
    {
        TQelClientDataSet& z = f.Modul().WyrobyMedyczne;
        ASSERT_TRUE(z.Locate("RODZAJ", {Variant(std::string(rodzaj))}));
        f.UpdateFormState();
    }
    // The tabs shown, in their order.
    static std::vector<std::string> Zakladki(TfrmWyrobyMed& f)
    {
        std::vector<std::string> out;
        // The tab control is one page of the stacked widget. While another page, such as the empty
        // one of a new order, is in front, its tabs are not on screen whatever their flags say, so
        // the list is empty.
        if (f.stStrony->currentWidget() != f.pcStrony)
            return out;
        // Tabs that do not apply are hidden, not removed: count() includes them, and isTabVisible
        // leaves them out without changing the order of the rest.
        for (int i = 0; i < f.pcStrony->count(); ++i)
            if (f.pcStrony->isTabVisible(i))
                out.push_back(f.pcStrony->tabText(i).toStdString());
        return out;
    }
    // Filled by Otworz. GoogleTest builds a new fixture object for each test, so both are 0 until
    // it has run.
    std::int64_t pacjent_ = 0, pobyt_ = 0;
};

// Visits both demo orders on one open form: the sent "W" order it opens on, where editing is
// closed, then the unsent "O" order, where it is open.
TEST_F(WyrobyMedDemo, TheMenuDocksTheFormOnTheDemoPatientsOrdersWithTheVisitsDiagnosisAndDate)
{
    TfrmWyrobyMed* f = Otworz();
    ASSERT_NE(f, nullptr);
    // Comparing with an empty list, not testing empty(), makes a failure print the messages
    // themselves.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(window->DockPageControl()->currentWidget(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Wyroby medyczne"));
    // These two are what a new order starts from: the case about the pages finds them again in
    // W_ICD10 and DATA_WYST after actNowy.
    EXPECT_EQ(f->FIcd10, "J06.9");
    EXPECT_EQ(f->FData, EncodeDate(2026, 12, 1));
    // The doctor's visit right on the office's tab.
    const TQelParamList& p = f->ActionList()->GetParams();
    // Joined with "|" so that one failed comparison shows the three values together.
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "PRAWO") + "|" + p.ReadAsString("USERRIGHTS", "ZAKLADKA") + "|" +
                  p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"),
              "WIZYTY|DOZODORY|P");
    TdmBrokerWyrMed& dm = f->Modul();
    EXPECT_EQ(dm.WyrobyMedyczne.RecordCount(), 2);
    // On the last row: the stoma supply, sent, accepted, its PDF fetched.
    EXPECT_EQ(dm.WyrobyMedyczne.FieldByName("OpisWyrobu").AsString(), "Worek stomijny jednoczęściowy zamknięty");
    EXPECT_EQ(dm.WyrobyMedyczne.FieldByName("OpisStatusu").AsString(), "Pobrano dokument PDF");
    EXPECT_EQ(dm.WyrobyMedyczne.FieldByName("OpisStatusuDok").AsString(), "Przyjęte przez NFZ");
    EXPECT_EQ(dm.WyrMedKom.RecordCount(), 4);
    EXPECT_EQ(f->StronaWybrana(), "tsWyrob");
    EXPECT_EQ(Zakladki(*f), (std::vector<std::string>{"Wyrób medyczny", "Uzasadnienie", "Dodatkowe informacje"}));
    // Collects the active actions of the whole table, so the comparison is exact both ways: an
    // action active in excess fails it as surely as one of the ten missing. The set makes the
    // order of the table irrelevant.
    std::set<std::string> wlaczone;
    for (const AkcjaWyrobowMed& a : AkcjeWyrobowMed())
        if (Wlaczona(*f, a.nazwa))
            wlaczone.insert(a.nazwa);
    EXPECT_EQ(wlaczone, (std::set<std::string>{"actNowy", "actPobierzStatus", "actWeryfikuj", "actAnulujDokument",
                                                "actPokazKomunikat", "actPokazOdpowiedz", "actPokazZlecenie",
                                                "actPokazDokument", "actPokazWeryfikacje", "actGridEnabled"}));
    // A version NFZ took is read-only.
    EXPECT_TRUE(f->findChild<TQelDBEdit*>("edKodPrzedm")->isReadOnly());
    EXPECT_EQ(dm.Kryteria.RecordCount(), 1);
    EXPECT_EQ(f->lblNazwaKryterium->text(), QStringLiteral("Stomia jelitowa (kolostomia lub ileostomia)"));
    EXPECT_EQ(f->edOpisIcd10->text().toStdString().find("Nowotwór złośliwy jelita grubego") != std::string::npos,
              true);
    // A fixed size keeps the screenshot independent of the size the dock gave the form.
    f->resize(1100, 750);
    qeltest::SaveScreenshot(f, "frmWyrobyMed-wyrob.png");

    // The spectacles, not sent: their page, the send and the delete offered.
    NaWersji(*f, "O");
    EXPECT_EQ(f->StronaWybrana(), "tsOkulary");
    EXPECT_EQ(Zakladki(*f), (std::vector<std::string>{"Okulary"}));
    EXPECT_TRUE(Wlaczona(*f, "actWyslij"));
    EXPECT_TRUE(Wlaczona(*f, "actUsun"));
    EXPECT_FALSE(Wlaczona(*f, "actWersjaPlus"));
    // The message log follows the current order: four rows on the sent one, none on this one.
    EXPECT_EQ(dm.WyrMedKom.RecordCount(), 0);
    EXPECT_EQ(f->findChild<TQelDBEdit*>("edOL1_SFERA")->text(), QStringLiteral("-1.25"));
    // The counterpart of the edKodPrzedm check above: moving to an unsent order has to lift the
    // read-only state, not just change the page.
    EXPECT_FALSE(f->findChild<TQelDBEdit*>("edOL1_SFERA")->isReadOnly());
    qeltest::SaveScreenshot(f, "frmWyrobyMed-okulary.png");
}

// What a handler sees is copied into locals captured by reference and compared after Execute
// returns, when the window is already closed.
TEST_F(WyrobyMedDemo, TheViewersShowTheFetchedPdfTheVerificationAndTheSentOrder)
{
    TfrmWyrobyMed* f = Otworz();
    ASSERT_NE(f, nullptr);
    TdmBrokerWyrMed& dm = f->Modul();
    // The PDF in the viewer, from a work file of the program's own that goes after.
    std::string plik;
    // No page count can be -1, so a handler that never ran shows up in the comparison with 1.
    int strony = -1;
    qeltest::WhenModal([&](QWidget* w) {
        auto* pdf = qobject_cast<TfrmAcrobat*>(w);
        ASSERT_NE(pdf, nullptr);
        plik = pdf->FileName();
        strony = pdf->PageCount();
        // Checked on both sides of the window's life: the file has to be there while the viewer
        // shows it, and gone once Execute has returned.
        EXPECT_TRUE(std::filesystem::exists(plik));
        pdf->SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(f->Akcja("actPokazDokument")->Execute()) << Errors();
    EXPECT_EQ(strony, 1);
    // The file is already deleted, so its folder is compared. equivalent() asks whether both paths
    // lead to the same directory, so a different spelling passes, but it throws if neither exists.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(plik).parent_path(), dm.KatalogRoboczy())) << plik;
    EXPECT_FALSE(std::filesystem::exists(plik));

    // Emptied first, so the comparison below also proves that exactly one message was shown.
    interaction->infos.clear();
    ASSERT_TRUE(f->Akcja("actPokazWeryfikacje")->Execute()) << Errors();
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Weryfikacja pozytywna"});

    // The first log row's request carried the order.
    ASSERT_TRUE(dm.WyrMedKom.Locate("LP", {Variant(1)}));
    f->UpdateFormState();
    std::string pokazany;
    // Each action is paired with the log field it must show unchanged. The handler is registered
    // again inside the loop, once for each window opened.
    for (const auto& [akcja, pole] : std::initializer_list<std::pair<const char*, const char*>>{
             {"actPokazKomunikat", "REQUEST"}, {"actPokazOdpowiedz", "RESPONSE"}}) {
        qeltest::WhenModal([&](QWidget* w) {
            auto* xml = qobject_cast<TdlgXML*>(w);
            ASSERT_NE(xml, nullptr);
            pokazany = xml->xml;
            // Without closing the dialog here, Execute would not return.
            xml->reject();
        });
        ASSERT_TRUE(f->Akcja(akcja)->Execute()) << Errors();
        EXPECT_EQ(pokazany, dm.WyrMedKom.FieldByName(pole).AsString()) << akcja;
    }
    qeltest::WhenModal([&](QWidget* w) {
        auto* xml = qobject_cast<TdlgXML*>(w);
        ASSERT_NE(xml, nullptr);
        pokazany = xml->xml;
        xml->reject();
    });
    ASSERT_TRUE(f->Akcja("actPokazZlecenie")->Execute()) << Errors();
    // rfind with position 0 can match only at the start, so 0 means that the text begins with the
    // XML declaration and that the order's element follows on the next line.
    EXPECT_EQ(pokazany.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dokument-zpo ", 0), 0u) << pokazany;
    EXPECT_NE(pokazany.find("kod-przedm=\"P.104.01\""), std::string::npos) << pokazany;
    // A status request carries none: its message, nothing shown.
    ASSERT_TRUE(dm.WyrMedKom.Locate("LP", {Variant(2)}));
    f->UpdateFormState();
    interaction->errors.clear();
    // trigger() acts as a click does and leaves the refusal in the error list; Execute is used
    // above, where the action has to succeed.
    f->Akcja("actPokazZlecenie")->trigger();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak wysłanego zlecenia w komunikacie"});
}

// One unsaved order is taken through the kinds O, W, O and W and dropped at the end, so the two
// demo orders are left as they were.
TEST_F(WyrobyMedDemo, ThePagesFollowTheKindAndTheSupplyKeepingTheLensValues)
{
    TfrmWyrobyMed* f = Otworz();
    ASSERT_NE(f, nullptr);
    TdmBrokerWyrMed& dm = f->Modul();
    TQelClientDataSet& z = dm.WyrobyMedyczne;
    ASSERT_TRUE(f->Akcja("actNowy")->Execute()) << Errors();
    f->UpdateFormState();
    EXPECT_EQ(z.FieldByName("W_ICD10").AsString(), "J06.9");
    EXPECT_EQ(DateOf(z.FieldByName("DATA_WYST").AsDateTime()), EncodeDate(2026, 12, 1));
    // A new order has no kind yet, so the empty page is in front and no tab is listed.
    EXPECT_EQ(f->StronaWybrana(), "tsPusta");
    EXPECT_TRUE(Zakladki(*f).empty());
    // Chooses by the stored key, not by the text shown; a key the list lacks gives a negative
    // index and stops here. Events are processed before the states are refreshed, so work the
    // change has queued is done by then.
    auto wybierz = [&](TQelDBComboBox* c, const char* klucz) {
        const int i = c->KeyIndex(klucz);
        ASSERT_GE(i, 0) << klucz;
        c->setCurrentIndex(i);
        QApplication::processEvents();
        f->UpdateFormState();
    };
    wybierz(f->cbRodzaj, "O");
    EXPECT_EQ(f->StronaWybrana(), "tsOkulary");
    // Written while the spectacles page is in front and read again after the way through "W" and
    // back to "O": changing the kind may hide the lens values but must not clear them.
    z.FieldByName("OL1_SFERA").SetAsFloat(-2.5);
    wybierz(f->cbRodzaj, "W");
    EXPECT_EQ(f->StronaWybrana(), "tsWyrob");
    EXPECT_EQ(Zakladki(*f), (std::vector<std::string>{"Wyrób medyczny", "Uzasadnienie", "Dodatkowe informacje"}));
    // isVisibleTo asks whether a field would show if tsWyrob did, so the result depends on the
    // fields' own hiding and not on whether the page is on screen at that moment.
    auto widoczne = [&] {
        std::vector<std::string> out;
        for (const char* n : {"edLbSztuk", "cbKontynuacja", "edLbNaMies", "edOkresDlug", "cbOkresRok", "cbOkresMies"})
            if (f->Pola.at(n)->isVisibleTo(f->tsWyrob))
                out.push_back(n);
        return out;
    };
    // With no kind of supply chosen none of the six fields shows. "P" then shows the first one and
    // "M" the other five, so the two sets never overlap.
    EXPECT_TRUE(widoczne().empty());
    wybierz(f->cbRodzajZaopatrzenia, "P");
    EXPECT_EQ(widoczne(), std::vector<std::string>{"edLbSztuk"});
    wybierz(f->cbRodzajZaopatrzenia, "M");
    EXPECT_EQ(widoczne(),
              (std::vector<std::string>{"cbKontynuacja", "edLbNaMies", "edOkresDlug", "cbOkresRok", "cbOkresMies"}));
    wybierz(f->cbRodzaj, "O");
    EXPECT_EQ(f->StronaWybrana(), "tsOkulary");
    EXPECT_DOUBLE_EQ(z.FieldByName("OL1_SFERA").AsFloat(), -2.5);
    // "Kontynuacja" writes K, its absence P.
    wybierz(f->cbRodzaj, "W");
    auto* kontynuacja = qobject_cast<QCheckBox*>(f->Pola.at("cbKontynuacja"));
    // The field is read right after setChecked, with no event processing between, so the check box
    // has to write it within the call.
    kontynuacja->setChecked(true);
    EXPECT_EQ(z.FieldByName("W_ORDYNACJA").AsString(), "K");
    kontynuacja->setChecked(false);
    EXPECT_EQ(z.FieldByName("W_ORDYNACJA").AsString(), "P");
    // Cancels the edit of the new order, which takes its row out: the count goes back from three
    // to two.
    ASSERT_TRUE(f->Akcja("actAnuluj")->Execute());
    EXPECT_EQ(z.RecordCount(), 2);
}

// The steps build on one another. Criterion 2, left on the order by the second step, is what the
// saved row must hold at the end; criterion 3 only narrows the look-up, as actDopisz is not
// executed for it.
TEST_F(WyrobyMedDemo, TheEntitlementsCriteriaDiagnosisAndDeviceFollowTheirRules)
{
    TfrmWyrobyMed* f = Otworz({"47ZN", "47", "47Z"});
    ASSERT_NE(f, nullptr);
    TdmBrokerWyrMed& dm = f->Modul();
    TQelClientDataSet& z = dm.WyrobyMedyczne;
    // Only the device code is listed.
    ASSERT_EQ(f->cbUprawnienia->count(), 1);
    EXPECT_EQ(f->cbUprawnienia->itemText(0).toStdString().rfind("47ZN : ", 0), 0u)
        << f->cbUprawnienia->itemText(0).toStdString();
    // An entitlement given meanwhile is listed when the page comes forward again.
    Exec("INSERT INTO UPRAWNIENIA_DODATKOWE (KLUCZ, PACJENT, UPRAWNIENIE_PO) VALUES (7799, ?, '47IB')",
         {Variant(pacjent_)});
    // The insert went straight to the database, past the patient's dataset, so the dataset is
    // queried again before the page is shown.
    obj->dmPacjenci().UprawnieniaDodPacjenta.QuickExecSQL("SELECT * FROM Uprawnienia_dodatkowe WHERE pacjent = ?", {},
                                                          {Variant(pacjent_)});
    // Hiding and showing the form makes it fill the list again: 47ZN stays first and 47IB comes
    // second, while the codes 47 and 47Z are still left out.
    f->hide();
    f->show();
    ASSERT_EQ(f->cbUprawnienia->count(), 2);
    EXPECT_EQ(f->cbUprawnienia->itemText(1).toStdString().rfind("47IB : ", 0), 0u);
    NaWersji(*f, "O");
    // A criterion chosen once; twice gives its message.
    f->cbKryterium->SetValue("2");
    f->UpdateFormState();
    ASSERT_TRUE(Wlaczona(*f, "actDopisz"));
    ASSERT_TRUE(f->Akcja("actDopisz")->Execute()) << Errors();
    // The criteria are kept in one text field, a line of "code=name" for each, parted by CR LF.
    // The order already had criterion 1, so adding 2 gives two lines.
    EXPECT_EQ(z.FieldByName("W_KRYTERIUM").AsString(),
              "1=Wada wzroku wymagająca korekcji szkłami okularowymi\r\n2=Stan po operacji zaćmy");
    interaction->errors.clear();
    f->Akcja("actDopisz")->trigger();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Jest już wybrane kryterium"});
    // The removal works on the current row of Kryteria, so the cursor is put on code 1 first. The
    // single line left afterwards also shows that the refused second choice of 2 added nothing.
    ASSERT_TRUE(dm.Kryteria.Locate("Kod", {Variant(std::string("1"))}));
    ASSERT_TRUE(f->Akcja("actUsunKryterium")->Execute()) << Errors();
    EXPECT_EQ(z.FieldByName("W_KRYTERIUM").AsString(), "2=Stan po operacji zaćmy");

    // The diagnosis from the ICD-10 tree, and cleared.
    qeltest::WhenModal([&](QWidget* w) {
        auto* tree = qobject_cast<TtrSeekICD10*>(w);
        ASSERT_NE(tree, nullptr);
        tree->edKod->setFocus();
        QTest::keyClicks(tree->edKod, "C18");
        // Return has to both take the code typed and close the tree: the handler does nothing else
        // to accept or leave it.
        QTest::keyClick(tree->edKod, Qt::Key_Return);
    });
    f->btnIcd10->click();
    EXPECT_EQ(z.FieldByName("W_ICD10").AsString(), "C18");
    EXPECT_EQ(z.FieldByName("OpisIcd10").AsString().find("Nowotwór złośliwy jelita grubego") != std::string::npos,
              true);
    f->btnIcd10Usun->click();
    // Clearing leaves NULL in the field, not an empty text.
    EXPECT_TRUE(z.FieldByName("W_ICD10").IsNull());

    // The device from the look-up: the criterion chosen narrows it, the
    // code typed in either case searches, the chosen item fills the order.
    f->cbKryterium->SetValue("3");
    f->UpdateFormState();
    std::vector<std::string> kryteria, poKodzie, poNazwie;
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskWyrobyMed*>(w);
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(sk->windowTitle(), QStringLiteral("Wybór wyrobu medycznego"));
        EXPECT_EQ(sk->cbKryterium->GetValue(), "3");
        // The look-up works on this dataset of the data module. Walking it from First to Eof gives
        // the rows the current criterion and search text let through, without reading the grid.
        TQelClientDataSet& s = dm.WyrMedSlownik;
        for (s.First(); !s.Eof(); s.Next())
            kryteria.push_back(s.FieldByName("KRYTERIA").AsString());
        w->resize(800, 500);
        qeltest::SaveScreenshot(w, "skWyrobyMed.png");
        sk->edKod->setFocus();
        QTest::keyClicks(sk->edKod, "p.104");
        for (s.First(); !s.Eof(); s.Next())
            poKodzie.push_back(s.FieldByName("KOD_PRZEDM").AsString());
        // Two words of the name in another order and case: only the names
        // holding both.
        sk->edNazwa->setFocus();
        QTest::keyClicks(sk->edNazwa, "STOMIJNY worek");
        for (s.First(); !s.Eof(); s.Next())
            poNazwie.push_back(s.FieldByName("NAZWA").AsString());
        sk->edKod->setFocus();
        EXPECT_TRUE(sk->edNazwa->text().isEmpty()) << "leaving the edit clears it";
        QTest::keyClicks(sk->edKod, "p.104");
        // Dropped so that the comparison after the window covers the second search: once the name
        // search has been left, the code alone must decide the rows again.
        poKodzie.clear();
        for (s.First(); !s.Eof(); s.Next())
            poKodzie.push_back(s.FieldByName("KOD_PRZEDM").AsString());
        ASSERT_TRUE(s.Locate("KOD_PRZEDM", {Variant(std::string("P.104.02"))}));
        // Moving the focus clears the code edit, but the row just located has to stay current, as
        // it is the one actPobierz takes.
        sk->grdWyroby->setFocus();
        EXPECT_TRUE(sk->edKod->text().isEmpty()) << "leaving the edit clears it";
        sk->actPobierz->trigger();
    });
    ASSERT_TRUE(f->Akcja("actKodPrzedmiotu")->Execute()) << Errors();
    // An empty list would let the loop below pass without checking anything. The codes in KRYTERIA
    // stand between semicolons, so ";3;" finds 3 but not 13 or 30.
    EXPECT_FALSE(kryteria.empty());
    for (const std::string& k : kryteria)
        EXPECT_NE(k.find(";3;"), std::string::npos) << k;
    EXPECT_EQ(poKodzie, (std::vector<std::string>{"P.104.01", "P.104.02"}));
    ASSERT_FALSE(poNazwie.empty());
    for (const std::string& n : poNazwie)
        EXPECT_TRUE(n.find("stomijny") != std::string::npos && n.find("Worek") != std::string::npos) << n;
    // The look-up's dataset still stands on the row taken after its window has closed, so the code
    // and name expected are read from it and not repeated here.
    EXPECT_EQ(z.FieldByName("W_KOD_PRZEDM").AsString() + "|" + z.FieldByName("W_KOD_MZ").AsString() + "|" +
                  z.FieldByName("W_NAZWA_PRZEDM").AsString(),
              "P.104.02|" + dm.WyrMedSlownik.FieldByName("KOD_MZ").AsString() + "|" +
                  dm.WyrMedSlownik.FieldByName("NAZWA").AsString());
    ASSERT_TRUE(f->Akcja("actZapisz")->Execute()) << Errors();
    // A transaction of its own reads what actZapisz stored, not what the form's dataset holds. The
    // cast lets the criteria be joined with the code as text of at most 200 characters.
    Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(tr, "SELECT W_KOD_PRZEDM || '|' || CAST(W_KRYTERIUM AS VARCHAR(200)) FROM WYROBY_MEDYCZNE "
                             "WHERE PACJENT = ? AND RODZAJ = 'O'",
                         {Variant(pacjent_)})
                  .AsString(),
              "P.104.02|2=Stan po operacji zaćmy");
}

// The same order is asked about twice, first with No and then with Yes, so the first half proves
// that a refused question leaves no mark before the second one changes anything.
TEST_F(WyrobyMedDemo, CancellingAnAcceptedOrderOpensItsPageAndTheSendAgain)
{
    TfrmWyrobyMed* f = Otworz();
    ASSERT_NE(f, nullptr);
    TdmBrokerWyrMed& dm = f->Modul();
    NaWersji(*f, "W");
    ASSERT_TRUE(Wlaczona(*f, "actAnulujDokument"));
    ASSERT_FALSE(Wlaczona(*f, "actWyslij"));
    // A "No" changes nothing and says nothing.
    Answer({false}, false);
    // After a No, Execute returns false and reports nothing, which sets it apart from an action
    // that failed with a message.
    EXPECT_FALSE(f->Akcja("actAnulujDokument")->Execute());
    EXPECT_TRUE(interaction->infos.empty() && interaction->errors.empty());
    EXPECT_EQ(dm.WyrobyMedyczne.FieldByName("ANULOWANO").AsString(), "");
    Answer({true}, false);
    ASSERT_TRUE(f->Akcja("actAnulujDokument")->Execute()) << Errors();
    // The list has to hold just the question answered with Yes; the one answered with No before
    // the second Answer must no longer be in it.
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{
                  "Po anulowaniu trzeba wypełnić dane anulowania i zlecenie wysłać do NFZ\n\rCzy anulować zlecenie ?"});
    f->UpdateFormState();
    EXPECT_EQ(dm.WyrobyMedyczne.FieldByName("ANULOWANO").AsString(), "A");
    EXPECT_TRUE(f->lblAnulowanie->isVisibleTo(f));
    EXPECT_EQ(Zakladki(*f),
              (std::vector<std::string>{"Wyrób medyczny", "Uzasadnienie", "Dodatkowe informacje", "Dane anulowania"}));
    EXPECT_TRUE(Wlaczona(*f, "actWyslij"));
    // From here on only the cancellation's own data can be edited: the order's fields stay closed,
    // and cancelling a second time is not offered.
    EXPECT_TRUE(Wlaczona(*f, "actCanEditAnulowanie"));
    EXPECT_FALSE(Wlaczona(*f, "actCanEdit"));
    EXPECT_FALSE(Wlaczona(*f, "actAnulujDokument"));
    // The partial period only for a partial cancellation.
    EXPECT_FALSE(f->Pola.at("edLbMiesAnul")->isVisibleTo(f->tsAnulowanie));
    // The mode is set on the dataset just to see the field appear, and Cancel below drops it again
    // without storing it.
    dm.WyrobyMedyczne.Edit();
    dm.WyrobyMedyczne.FieldByName("TRYB_ANUL").SetAsString("C");
    f->UpdateFormState();
    EXPECT_TRUE(f->Pola.at("edLbMiesAnul")->isVisibleTo(f->tsAnulowanie));
    dm.WyrobyMedyczne.Cancel();
    Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
    // No save is executed in this case, so the "A" found in the table was written by the
    // cancelling action itself.
    EXPECT_EQ(QueryValue(tr, "SELECT ANULOWANO FROM WYROBY_MEDYCZNE WHERE PACJENT = ? AND RODZAJ = 'W'",
                         {Variant(pacjent_)})
                  .AsString(),
              "A");
}

} // namespace
