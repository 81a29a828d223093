// Saving a visit in the office window of the demonstration database as its
// doctor meets it: an incomplete visit (an NFZ payer without a branch, no
// diagnosis) is stored and the window tells what is missing (the visit's NFZ
// panel, the status bar and its list on a click); leaving such a visit asks
// or refuses as the office is set; a save that lost a race with another
// connection is refused in the user's words and the typing stays.
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelLogin.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dRuchPrzychodni.h"
#include "fDozodor.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

const std::string kBr = kMessageLineBreak;

class ZapisWizyty : public test::DemoOfficeTest {
protected:
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v.IsNull() ? std::string() : v.AsString();
    }
    TfrmDozodor* Visit() { return qobject_cast<TfrmDozodor*>(window->FDozodor.data()); }
    TQelClientDataSet& Rp() { return obj->dmRuchPrzychodni().RuchPrzychodni; }

    // The office's setting of what ending a visit with NFZ errors does, as
    // the administrator stores it in the unit; the office chosen again reads it.
    void SetNfzErrorBlock(int value)
    {
        const int unit = static_cast<int>(obj->Zaklad());
        TQelParamList dane(Text("SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", {Variant(unit)}));
        dane.WriteAsString("Domyslne", "BlokadaPrzyBledachNFZ", std::to_string(value));
        Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?", {Variant(dane.GetParamText()), Variant(unit)});
        window->WybierzDozodor(unit, Text("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(unit)}));
        ASSERT_EQ(obj->Zaklad(), unit);
    }

    // A field of the visit set in the visit form (editing it).
    void Ustaw(const char* pole, const char* wartosc)
    {
        TQelClientDataSet& rp = Rp();
        if (rp.State() == TDataSetState::dsBrowse)
            rp.Edit();
        rp.FieldByName(pole).SetAsString(wartosc);
        Visit()->UpdateFormState();
    }
    // ... and the visit saved with the form's "Zapisz".
    void Zapisz(const char* pole, const char* wartosc)
    {
        Ustaw(pole, wartosc);
        ASSERT_TRUE(Visit()->Akcja("actZapisz")->Execute()) << Errors();
    }

    // Helena Wójcik found by PESEL and her visit created in the window.
    void CreateVisit()
    {
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        SzukajPesel(QStringLiteral("56071412365"));
        ASSERT_GT(obj->Pacjent(), 0) << Errors();
        window->ActionList()->UpdateFormState(true, false);
        ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
        ASSERT_NE(Visit(), nullptr);
        ASSERT_TRUE(Rp().Active() && !Rp().IsEmpty());
    }

    // The visit paid by NFZ without the patient's branch and without a
    // diagnosis (the RMUA as its insurance document), saved in the window.
    void SaveIncompleteVisit()
    {
        CreateVisit();
        if (::testing::Test::HasFatalFailure())
            return;
        TQelClientDataSet& rp = Rp();
        if (rp.State() == TDataSetState::dsBrowse)
            rp.Edit();
        rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
        rp.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").Clear();
        rp.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("U");
        rp.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("R");
        rp.FieldByName("CHOROBAZAS1").Clear();
        Visit()->UpdateFormState();
        ASSERT_TRUE(Visit()->Akcja("actZapisz")->Execute()) << Errors();
        ASSERT_EQ(rp.State(), TDataSetState::dsBrowse);
        window->OdswiezStany();
    }
};

} // namespace

// The incomplete visit is stored (the NFZ checks only report), with its
// codes. An installation with a default NFZ branch gives it to the NFZ payer
// that has none; the demo's one is "06".
TEST_F(ZapisWizyty, AnNfzPayerWithoutABranchTakesTheInstallationsBranch)
{
    SaveIncompleteVisit();
    if (HasFatalFailure())
        return;
    const std::vector<Variant> visit{Variant(obj->Pobyt()), Variant(obj->Wizyta())};
    EXPECT_EQ(Text("SELECT DOK_UBEZP_ODDZIAL_NFZ FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?", visit), "06");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?", visit), "4020;3001");
    EXPECT_EQ(Visit()->Kontrolka<QPlainTextEdit>("mmBledyNFZ")->toPlainText().toStdString(),
              "Brak kodu choroby zasadniczej\nBrak świadczenia NFZ dla wizyty");
}

// Without a default branch the visit is stored without one; the visit's NFZ
// panel lists what is missing at once, the status bar says "Błędy NFZ w
// danych wizyty" and one click on it lists each code with its text.
class ZapisWizytyBezOddzialu : public ZapisWizyty {
protected:
    void BeforeWindow() override
    {
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoMainFile;
        Connection db(o);
        db.Connect();
        Transaction tr(db);
        TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        variables.WriteAsString("Domyslne", "KCh", "");
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
        tr.Commit();
    }
};

TEST_F(ZapisWizytyBezOddzialu, TheWindowTellsWhatIsMissingAndTheStatusBarListsIt)
{
    SaveIncompleteVisit();
    if (HasFatalFailure())
        return;
    const std::vector<Variant> visit{Variant(obj->Pobyt()), Variant(obj->Wizyta())};
    EXPECT_EQ(Text("SELECT DOK_UBEZP_ODDZIAL_NFZ FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?", visit), "");
    EXPECT_EQ(Text("SELECT BLEDY_NFZ FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?", visit), "2001;4020;3001");
    EXPECT_EQ(Visit()->Kontrolka<QPlainTextEdit>("mmBledyNFZ")->toPlainText().toStdString(),
              "Brak oddziału NFZ\nBrak kodu choroby zasadniczej\nBrak świadczenia NFZ dla wizyty");
    EXPECT_EQ(window->PanelStanu(1)->text().toStdString(), "Błędy NFZ w danych wizyty");

    const std::size_t infos = interaction->infos.size();
    QTest::mouseClick(window->PanelStanu(1), Qt::LeftButton);
    ASSERT_EQ(interaction->infos.size(), infos + 1) << "one click, one list";
    EXPECT_EQ(interaction->infos.back(), "Błędy NFZ w danych wizyty :" + kBr + "2001 - Brak oddziału NFZ" + kBr +
                                             "4020 - Brak kodu choroby zasadniczej" + kBr +
                                             "3001 - Brak świadczenia NFZ dla wizyty");
}

// The window follows a save of the visit form at once, with no other click:
// the status bar no longer lists the errors the save cleared, and the visit
// panel's "Świadczenia NFZ" is offered for the visit now stored.
TEST_F(ZapisWizytyBezOddzialu, AfterASaveTheWindowFollowsWithoutAnotherClick)
{
    SaveIncompleteVisit();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(window->PanelStanu(1)->text().toStdString(), "Błędy NFZ w danych wizyty");
    EXPECT_TRUE(window->Akcja("actSwiadczenia")->isEnabled());
    Ustaw("DOK_UBEZP_TYP_INSTYTUCJI", "P");
    auto* zlecenia = window->FZlecenia ? window->FZlecenia->findChild<QPushButton*>("btDoDozodoru") : nullptr;
    ASSERT_NE(zlecenia, nullptr) << "the docked order list's \"Do dozodoru\"";
    window->FZlecenia->UpdateFormState();
    EXPECT_FALSE(zlecenia->isEnabled()) << "not while the visit is edited";
    ASSERT_TRUE(Visit()->Akcja("actZapisz")->Execute()) << Errors();
    EXPECT_EQ(window->PanelStanu(1)->text().toStdString(), "Wizyta nie dotyczy NFZ - pacjent pełnopłatny");
    EXPECT_TRUE(window->Akcja("actSwiadczenia")->isEnabled());
    EXPECT_TRUE(zlecenia->isEnabled());
}

// "Pokaż" shows the visit as it is stored now: what another workstation
// saved since (here written past this one's datasets) is read again, while
// nothing is being edited here.
TEST_F(ZapisWizyty, ShowReadsTheVisitAgainAsAnotherWorkstationSavedIt)
{
    CreateVisit();
    if (HasFatalFailure())
        return;
    Zapisz("CHOROBAZAS1", "J20");
    Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = 'J06.9' WHERE POBYT = ? AND WIZYTA = ?",
         {Variant(obj->Pobyt()), Variant(obj->Wizyta())});
    auto* pokaz = window->findChild<QPushButton*>("btnPokazWizyte");
    ASSERT_NE(pokaz, nullptr);
    ASSERT_TRUE(pokaz->isEnabled());
    QTest::mouseClick(pokaz, Qt::LeftButton);
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Trim(Rp().FieldByName("CHOROBAZAS1").AsString()), "J06.9");
}

// A complete visit's status bar has nothing to click: no list is shown.
TEST_F(ZapisWizyty, WithoutNfzErrorsTheStatusBarListsNothing)
{
    CreateVisit();
    if (HasFatalFailure())
        return;
    TQelClientDataSet& rp = Rp();
    if (rp.State() == TDataSetState::dsBrowse)
        rp.Edit();
    // Paid by the patient: told, not an error.
    rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    Visit()->UpdateFormState();
    ASSERT_TRUE(Visit()->Akcja("actZapisz")->Execute()) << Errors();
    window->OdswiezStany();
    EXPECT_EQ(window->PanelStanu(1)->text().toStdString(), "Wizyta nie dotyczy NFZ - pacjent pełnopłatny");
    EXPECT_EQ(Visit()->Kontrolka<QPlainTextEdit>("mmBledyNFZ")->toPlainText().toStdString(),
              "Wizyta nie dotyczy NFZ - pacjent pełnopłatny");
    const std::size_t infos = interaction->infos.size();
    QTest::mouseClick(window->PanelStanu(1), Qt::LeftButton);
    EXPECT_EQ(interaction->infos.size(), infos);
}

// Leaving ("Wyczyść") a visit with NFZ errors: the office's setting decides
// whether the doctor may (0), is asked (1) or is refused (2); a No or a
// refusal keeps the visit open.
TEST_F(ZapisWizyty, LeavingAVisitWithNfzErrorsAsksOrRefusesAsTheOfficeIsSet)
{
    struct Case {
        int setting;
        std::vector<bool> answers;
        std::vector<std::string> questions, errors;
        bool left;
    };
    const std::string pytanie = "Występują błędy dla NFZ" + kBr + "czy na pewno zakończyć obsługę wizyty pacjenta ?";
    const std::vector<Case> cases = {
        {0, {}, {}, {}, true},
        {1, {false}, {pytanie}, {}, false},
        {1, {true}, {pytanie}, {}, true},
        {2, {}, {}, {"Występują błędy dla NFZ"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("BlokadaPrzyBledachNFZ=" + std::to_string(c.setting) +
                     (c.answers.empty() ? "" : c.answers[0] ? " Tak" : " Nie"));
        SetNfzErrorBlock(c.setting);
        if (HasFatalFailure())
            return;
        SaveIncompleteVisit();
        if (HasFatalFailure())
            return;
        const std::int64_t stay = obj->Pobyt();
        Answer(c.answers, true);
        window->ActionList()->UpdateFormState(true, false);
        // As the user clicks it: a refusal is shown, not thrown.
        window->Akcja("actWyczyscWizyte")->trigger();
        EXPECT_EQ(interaction->questions, c.questions);
        EXPECT_EQ(interaction->errors, c.errors);
        EXPECT_EQ(obj->Pacjent() == 0, c.left);
        EXPECT_EQ(obj->Pobyt() == stay, !c.left);
        // The next case starts from no patient: the visit kept is made one
        // the patient pays for (no NFZ errors) and left.
        Answer({}, true);
        if (obj->Pacjent() != 0) {
            Rp().Edit();
            Rp().FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
            Visit()->UpdateFormState();
            ASSERT_TRUE(Visit()->Akcja("actZapisz")->Execute()) << Errors();
            window->ActionList()->UpdateFormState(true, false);
            ASSERT_TRUE(window->Akcja("actWyczyscWizyte")->Execute()) << Errors();
        }
        ASSERT_EQ(obj->Pacjent(), 0);
    }
}

// The save's own refusals, before anything is written: a referral dated
// after the visit, a visit moved to another day than its registration in the
// clinic. The message is shown, nothing is stored and what the doctor typed
// stays in the window and in the visit being edited.
TEST_F(ZapisWizyty, ARefusedSaveTellsWhyAndKeepsTheTypedText)
{
    struct Case {
        const char* name;
        std::function<void(TQelClientDataSet&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"referral after the visit",
         [](TQelClientDataSet& rp) {
             rp.FieldByName("SKR_DATA").SetAsDateTime(rp.FieldByName("PRZ_DATA").AsDateTime() + 1);
         },
         "Data skierowania późniejsza od daty wizyty"},
        {"visit on another day than its registration",
         [](TQelClientDataSet& rp) {
             rp.FieldByName("PRZ_DATA").SetAsDateTime(rp.FieldByName("PRZ_DATA").AsDateTime() - 1);
         },
         "Data wizyty w gabinecie niezgodna" + kBr + "z datą rejestracji w przychodni" + kBr +
             "(korygować można tylko godzinę przyjęcia)"},
    };
    CreateVisit();
    if (HasFatalFailure())
        return;
    TfrmDozodor* visit = Visit();
    if (Rp().State() != TDataSetState::dsBrowse) {
        visit->UpdateFormState();
        ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
    }
    const std::int64_t key = Rp().FieldByName("ID_NFZ").AsInteger();
    const std::string stored = Text("SELECT PRZ_DATA || '|' || COALESCE(SKR_DATA, '') FROM RUCHPRZYCHODNI WHERE "
                                    "ID_NFZ = ?",
                                    {Variant(key)});
    window->PokazWizyte();
    auto* wywiad = visit->findChild<TQelDBMemo*>("mmWywiadLekarski");
    ASSERT_NE(wywiad, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        visit->UpdateFormState();
        visit->Kontrolka<QTabWidget>("pcStrony")->setCurrentWidget(visit->Kontrolka("tsObserwacje"));
        wywiad->setFocus();
        wywiad->clear();
        QTest::keyClicks(wywiad, "Bol glowy od rana");
        c.change(Rp());
        visit->UpdateFormState();
        const std::size_t errors = interaction->errors.size();
        visit->Akcja("actZapisz")->trigger();
        ASSERT_EQ(interaction->errors.size(), errors + 1);
        EXPECT_EQ(interaction->errors.back(), c.message);
        EXPECT_NE(Rp().State(), TDataSetState::dsBrowse) << "the visit stays in edit";
        EXPECT_EQ(wywiad->toPlainText().toStdString(), "Bol glowy od rana");
        EXPECT_EQ(obj->dmRuchPrzychodni().RuchPrzychodniMemo.FieldByName("WywiadLekarski").AsString(),
                  "Bol glowy od rana");
        EXPECT_EQ(Text("SELECT PRZ_DATA || '|' || COALESCE(SKR_DATA, '') FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?",
                       {Variant(key)}),
                  stored)
            << "nothing stored";
        visit->AnulujZmiany();
        ASSERT_EQ(Rp().State(), TDataSetState::dsBrowse);
    }
}

// Another connection changes the saved visit while the doctor is typing
// into it: the save is refused, told in the user's words, and what the doctor
// typed is still in the window's fields and in the visit being edited.
TEST_F(ZapisWizyty, ASaveConflictIsToldInTheUsersWordsAndKeepsTheTypedText)
{
    CreateVisit();
    if (HasFatalFailure())
        return;
    TfrmDozodor* visit = Visit();
    if (Rp().State() != TDataSetState::dsBrowse) {
        visit->UpdateFormState();
        ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
    }
    const std::int64_t key = Rp().FieldByName("ID_NFZ").AsInteger();
    ASSERT_GT(key, 0);
    // The save names its author: the doctor, at the server's time.
    EXPECT_EQ(Text("SELECT UTWORZYL FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(key)}),
              Text("SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoDoctorLogin))}));
    EXPECT_EQ(Text("SELECT IIF(ABS(DATEDIFF(SECOND FROM UTWORZONO TO CURRENT_TIMESTAMP)) < 60, 'T', 'N') FROM "
                   "RUCHPRZYCHODNI WHERE ID_NFZ = ?",
                   {Variant(key)}),
              "T");

    window->PokazWizyte();
    visit->UpdateFormState();
    auto* wywiad = visit->findChild<TQelDBMemo*>("mmWywiadLekarski");
    auto* uwagi = visit->findChild<TQelDBMemo*>("mmUWAGI");
    ASSERT_NE(wywiad, nullptr);
    ASSERT_NE(uwagi, nullptr);
    ASSERT_FALSE(wywiad->isReadOnly()) << "the doctor holds the visit and may edit it";
    visit->Kontrolka<QTabWidget>("pcStrony")->setCurrentWidget(visit->Kontrolka("tsObserwacje"));
    wywiad->setFocus();
    QTest::keyClicks(wywiad, "Kaszel od trzech dni");
    visit->Kontrolka<QTabWidget>("pcStrony")->setCurrentWidget(visit->Kontrolka("tsICF"));
    uwagi->setFocus();
    QTest::keyClicks(uwagi, "Kontrola za 7 dni");
    visit->UpdateFormState();
    ASSERT_TRUE(visit->Akcja("actZapisz")->isEnabled());

    // Meanwhile another connection saves its change of the visit.
    {
        ConnectionOptions other = dmDataBase()->Connection().Options();
        other.password = password_;
        other.user = kDemoAdminLogin;
        other.role = kProgramUsersRole;
        Connection second(other);
        second.Connect();
        Transaction tr(second);
        ExecuteSql(tr, "UPDATE RUCHPRZYCHODNI SET UWAGI = 'Uwagi z rejestracji', ZMIENIANO = CURRENT_TIMESTAMP "
                       "WHERE ID_NFZ = ?",
                       {Variant(key)});
        tr.Commit();
    }

    const std::size_t errors = interaction->errors.size();
    visit->Akcja("actZapisz")->trigger();   // as the doctor clicks it
    ASSERT_EQ(interaction->errors.size(), errors + 1);
    EXPECT_EQ(interaction->errors.back(),
              "Dane wizyty zostały zmienione lub usunięte przez innego użytkownika w czasie edycji." + kBr +
                  "Wprowadzone zmiany nie zostały zapisane i pozostają w oknie; po anulowaniu edycji dane zostaną "
                  "odczytane na nowo.");
    EXPECT_EQ(wywiad->toPlainText().toStdString(), "Kaszel od trzech dni");
    EXPECT_EQ(uwagi->toPlainText().toStdString(), "Kontrola za 7 dni");
    EXPECT_NE(Rp().State(), TDataSetState::dsBrowse) << "the visit stays in edit";
    EXPECT_EQ(Rp().FieldByName("UWAGI").AsString(), "Kontrola za 7 dni");
    EXPECT_EQ(obj->dmRuchPrzychodni().RuchPrzychodniMemo.FieldByName("WywiadLekarski").AsString(),
              "Kaszel od trzech dni");
    EXPECT_EQ(Text("SELECT UWAGI FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(key)}), "Uwagi z rejestracji");
}
