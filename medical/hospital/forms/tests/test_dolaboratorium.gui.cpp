// The laboratory order form driven offscreen over a database made by the
// updater's scripts: the office's allowed tests, a new order of a unit set to
// urgent laboratory orders starting with "C", a ticked test saved into DANE
// and read back, the default sets by procedure keys, "Zaznacz jako wykonane"
// writing "W" and the time, a standing order with derived orders closed by
// "Zamknij", the person who took the material and the institution picked
// through the register look-ups, and the rights by place of work.
#include "support/QtTestApp.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "StanyZleceniaPrzyjecia.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fDoLaboratorium.h"
#include "oVovarevared.h"
#include "sFirmy.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QComboBox>
#include <QTableWidget>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// The rights come from a plain function of four values, so this test needs neither a database nor
// a form.
TEST(PrawaZleceniaLab, ByThePlaceOfWork)
{
    struct Przypadek {
        const char* stan;
        const char* grupa;
        bool rejestracja;
        const char* typ;
        PrawaZleceniaPrzyjecia prawa;
    };
    // In the state DOZODORLEKARSKI the group decides first: "O" gives the wards' rights. For "P"
    // either the registration flag or the type "R" is enough for the registration's rights, and
    // with neither of them the rights are those of DOZODORY.
    const Przypadek przypadki[] = {
        {"IZBAPRZYJEC", "I", true, "R", {"IZBYPRZYJEC", "I"}},
        {"ODDZIAL", "S", false, "", {"ODDZIALY", "O"}},
        {"DOZODORLEKARSKI", "O", false, "", {"ODDZIALY", "O"}},
        {"DOZODORLEKARSKI", "P", true, "", {"REJESTRACJA", "R"}},
        {"DOZODORLEKARSKI", "P", false, "R", {"REJESTRACJA", "R"}},
        {"DOZODORLEKARSKI", "P", false, "A", {"DOZODORY", "P"}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(PrawaFormyZleceniaLab(p.stan, p.grupa, p.rejestracja, p.typ), p.prawa) << p.stan << p.grupa;
}

// An office (unit 20) sends orders to a laboratory (unit 60). A test first puts an order into
// office_, by NewOrder or by the key of a stored one, and then calls Open, which shows the form
// over it. Questions asked by the form are answered from answers_, which also keeps the questions
// and errors for checking.
class DoLaboratoriumForma : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // This sets a global plain pointer, which TearDown puts back to null before the base class
        // takes its objects down.
        SetDmSystem(system_.get());
        // The environment and the user interaction are global too. The former ones are kept and
        // put back in TearDown, so that the next test does not meet this one's.
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<qel::test::TestFormEnvironment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_),
                                                             true));
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (60, 'Laboratorium', 'L')");
        // The office allows the procedures 12 and 15, so Lipidogram (20) is not offered although
        // the laboratory performs it. The names and the values of the default sets are matched by
        // position: Kontrola is ".;12;15;word;20" and Cukrzyca is ".15".
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Poradnia', 'P', ?)",
             {Variant(std::string("[Domyslne]\r\nLabNaCito=T\r\n[BadaniaLaboratorium]\r\n.12=\r\n.15=\r\n"
                                  "[BadaniaLabDoZleceniaNames]\r\n.Kontrola\r\n.Cukrzyca\r\n"
                                  "[BadaniaLabDoZleceniaValues]\r\n.;12;15;word;20\r\n.15\r\n"))});
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (12, 'Morfologia krwi', 'C55')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (15, 'Glukoza na czczo', 'L43')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (20, 'Lipidogram', 'O59')");
        for (int p : {12, 15, 20})
            Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (60, ?)", {Variant(p)});
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Pacjent', 'Jan', '80010112345')");
        KontekstWizyty k;
        k.Variables = &variables_;
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetState("DOZODORLEKARSKI");
        office_->SetZaklad(20);
        office_->dmPacjenci().SetKluczPacjenta(1);
        office_->SetPacjent(1);
    }
    // Taken down in the reverse order of use: the form, the office object it works on, the global
    // settings, and last the base class.
    void TearDown() override
    {
        if (form_)
            TqelForm::CloseExternally(form_.data());
        // Deleting a null pointer does nothing, so a test that failed before opening a form needs
        // no check here.
        delete form_.data();
        office_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // Key 0 starts an order that is not stored yet. The fields are filled in the data set alone,
    // and the tests that look for the row in ZLECENIA save it through the form first. The urgency
    // is left unset, for the form to fill.
    void NewOrder(const std::string& rodzaj = "J")
    {
        TdmZlecenia& z = office_->dmZlecenia();
        z.SetKluczZlecenia(0);
        TQelClientDataSet& ds = z.Zlecenia;
        ds.FieldByName("PACJENT").SetAsInteger(1);
        ds.FieldByName("ZAKLAD").SetAsInteger(20);
        ds.FieldByName("WYK_ZAKLAD").SetAsInteger(60);
        ds.FieldByName("TYP").SetAsString("L");
        ds.FieldByName("RODZAJ").SetAsString(rodzaj);
        ds.FieldByName("STAN").SetAsString("D");
        ds.FieldByName("DATA").SetAsDateTime(Now());
        ds.FieldByName("NA_KIEDY").SetAsDateTime(Today());
    }
    // The order has to be in office_ before this is called, since the form reads it from
    // paramObject while opening. The last error text is added to the message when the form does
    // not install.
    void Open(bool instytucja = false)
    {
        form_ = new TfrmDoLaboratorium();
        FormOptions o;
        o.floating = true;
        o.unitKey = 20;
        o.paramObject = office_.get();
        // The arguments go by position. The first is the laboratory's key, and the third, number 2
        // counted from zero, shows the institution field.
        o.args = {Arg(60), Arg(true), Arg(instytucja), Arg(false)};
        ExecuteForm(form_, o);
        ASSERT_FALSE(form_.isNull());
        ASSERT_TRUE(form_->Installed()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> out;
        for (int i = 0; i < form_->WykazBadan->count(); ++i)
            out.push_back(form_->WykazBadan->item(i)->text().toStdString() +
                          (form_->WykazBadan->item(i)->checkState() == Qt::Checked ? " +" : ""));
        return out;
    }
    // Replaces the whole script, so questions and errors gathered before are no longer seen
    // through answers_. The value returned by SetUserInteraction is dropped on purpose of keeping
    // previousInteraction_ as SetUp found it.
    void Answers(std::vector<bool> a)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(a));
        SetUserInteraction(answers_);
    }
    // The names a look-up lists; the row named so is taken, or the look-up
    // is closed without taking when none is named.
    static std::vector<std::string> TakeFromLookUp(TqelSeekForm& seek, const std::string& name)
    {
        std::vector<std::string> names;
        int row = -1;
        for (int r = 0; r < seek.Grid()->rowCount(); ++r) {
            names.push_back(seek.Grid()->item(r, 0)->text().toStdString());
            // Names are compared whole. If two rows had the same name, the last one would be
            // taken.
            if (names.back() == name)
                row = r;
        }
        // Reached when no row bears the name, as with the empty name the tests pass to close the
        // look-up. The dialog has to be ended on this path too, or the click that opened it would
        // not return.
        if (row < 0) {
            seek.SetModalResult(ModalResult::Cancel);
            return names;
        }
        seek.Grid()->setCurrentCell(row, 0);
        seek.actPobierz->trigger();
        return names;
    }
    // A NULL becomes an empty text, so it can be compared like any other value. The query is run
    // twice, which does no harm to a SELECT.
    std::string Text(const std::string& sql) { return Value(sql).IsNull() ? std::string() : Value(sql).AsString(); }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    TQelParamList variables_;
    std::unique_ptr<TobjPrzychodni> office_;
    FormRef<TfrmDoLaboratorium> form_;
};

TEST_F(DoLaboratoriumForma, ANewOrderOfferstheAllowedTestsStartsUrgentAndSavesItsChoice)
{
    NewOrder();
    Open();
    EXPECT_EQ(form_->windowTitle(), QString("Zlecenie do laboratorium"));
    EXPECT_EQ(Items(), (std::vector<std::string>{"Glukoza na czczo", "Morfologia krwi"})) << "the office's tests";
    // NewOrder did not set the urgency, so the "C" was put there by opening the form, following
    // LabNaCito=T of the office.
    EXPECT_EQ(TrimmedText(office_->dmZlecenia().Zlecenia, "PILNOSC"), "C");
    form_->UpdateFormState();
    EXPECT_TRUE(form_->cbPilnosc->isEnabled()) << "a new order is edited";
    EXPECT_FALSE(form_->actDrukuj->isVisible()) << "printing is the office variant's";
    form_->WykazBadan->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(form_->Wybrane->toPlainText(), QString("Glukoza na czczo"));
    form_->UpdateFormState();
    ASSERT_TRUE(form_->actZapisz->isEnabled());
    ASSERT_TRUE(form_->actZapisz->Execute()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    // DANE holds a section for the ticked test alone; the test left unticked from the start is not
    // written. The cast turns the field into plain text so that it can be joined to the urgency.
    EXPECT_EQ(Text("SELECT TRIM(PILNOSC) || '|' || CAST(DANE AS VARCHAR(200)) FROM ZLECENIA WHERE TYP = 'L'"),
              "C|[L43]\r\nCale:L43=T\r\n");
    // Read back: the form shows the stored choice.
    form_->WczytajWybor();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Glukoza na czczo +", "Morfologia krwi"}));
}

TEST_F(DoLaboratoriumForma, TheNamedDefaultSetChoosesItsProceduresUpToTheFirstWord)
{
    NewOrder();
    Open();
    // The set Kontrola is read up to the entry "word", which is not a number: 12 and 15 are taken,
    // and 20 behind it is not.
    form_->Domyslne(0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"Glukoza na czczo +", "Morfologia krwi +"}));
    // The sections follow the order of the keys in the set, 12 (C55) and then 15 (L43), while the
    // list on the form is sorted by name.
    EXPECT_EQ(office_->dmZlecenia().Zlecenia.FieldByName("DANE").AsString(),
              "[C55]\r\nCale:C55=T\r\n[L43]\r\nCale:L43=T\r\n");
    // A set replaces the choice and does not add to it: Cukrzyca names 15 alone, so Morfologia
    // loses its tick.
    form_->Domyslne(1);
    EXPECT_EQ(Items(), (std::vector<std::string>{"Glukoza na czczo +", "Morfologia krwi"}));
}

TEST_F(DoLaboratoriumForma, DoneWritesTheStateAndTimeAndAStandingOrderWithDerivedOrdersIsClosed)
{
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, WYK_ZAKLAD, TYP, RODZAJ, STAN, NA_KIEDY) VALUES (700, 1, 20, "
         "60, 'L', 'J', 'D', CURRENT_DATE)");
    office_->dmZlecenia().SetKluczZlecenia(700);
    Open();
    // The script is replaced after Open and before the action, so the single "yes" is there for
    // the question that the action asks.
    Answers({true});
    form_->UpdateFormState();
    EXPECT_FALSE(form_->actZamknij->isEnabled()) << "no derived orders";
    ASSERT_TRUE(form_->actWykonane->isEnabled());
    form_->actWykonane->Execute();
    EXPECT_EQ(answers_->questions.back(),
              "Czy zaznaczyć zlecenie jako wykonane ?\n\r\n\rZlecenia nie będzie mozna już poprawić\n\ri nie "
              "zostanie pobrane w laboratorium\n\rBędzie je mozna tylko wydrukować");
    // The two texts inside IIF differ in length, so the outer Trim removes any padding before the
    // comparison.
    EXPECT_EQ(Trim(Text("SELECT TRIM(STAN) || IIF(WYK_DATA IS NULL, ' bez czasu', ' z czasem') FROM ZLECENIA WHERE "
                        "KLUCZ = 700")),
              "W z czasem");
    // The first form is closed and deleted here because Open makes a new one and overwrites form_.
    TqelForm::CloseExternally(form_.data());
    delete form_.data();

    // A standing order that has derived orders: only "Zamknij" closes it.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, WYK_ZAKLAD, TYP, RODZAJ, STAN, NA_KIEDY) VALUES (701, 1, 20, "
         "60, 'L', 'S', 'D', CURRENT_DATE)");
    // KONTYNUACJA points to order 701, which is what makes 702 an order derived from it.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, WYK_ZAKLAD, TYP, RODZAJ, STAN, NA_KIEDY, KONTYNUACJA) VALUES "
         "(702, 1, 20, 60, 'L', 'J', 'D', CURRENT_DATE, 701)");
    office_->dmZlecenia().SetKluczZlecenia(701);
    Open();
    form_->UpdateFormState();
    ASSERT_TRUE(form_->GetFormState("SAPOCHODNE"));
    // With derived orders the standing order can no longer be edited or marked as done, so closing
    // it is the way left to end it.
    EXPECT_FALSE(form_->GetFormState("CANEDIT"));
    EXPECT_FALSE(form_->actWykonane->isEnabled());
    ASSERT_TRUE(form_->actZamknij->isEnabled());
    Answers({true});
    form_->actZamknij->Execute();
    EXPECT_EQ(answers_->questions.back(), "Czy zamknąć zlecenie stałe ?");
    // Closing a standing order writes the same state "W" as marking a single order as done.
    EXPECT_EQ(Text("SELECT TRIM(STAN) FROM ZLECENIA WHERE KLUCZ = 701"), "W");
}

TEST_F(DoLaboratoriumForma, ThePersonWhoTookTheMaterialIsPickedAmongTheLaboratorysStaffWithTheTime)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Pobierajaca', 'Ewa')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (8, 'Obca', 'Anna')");
    // Person 7 works in laboratory 60 and person 8 in office 20. The look-up has to follow the
    // unit that performs the order, so only the first of them may be listed.
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (7, 60, 'Z')");
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (8, 20, 'Z')");
    NewOrder();
    Open();
    form_->UpdateFormState();
    ASSERT_TRUE(form_->edPobral->LeftButtonVisible()) << "the order is being edited";
    EXPECT_FALSE(form_->edPobral->RightButtonVisible()) << "nobody to clear yet";

    // Closed without taking: nothing is written.
    std::string tytul;
    std::vector<std::string> lista;
    // The look-up runs modally inside LeftClick, so the handler is set first and has to end the
    // dialog itself.
    qeltest::WhenModal([&](QWidget* w) {
        auto* seek = qobject_cast<TskOsoby*>(w);
        ASSERT_NE(seek, nullptr);
        tytul = seek->windowTitle().toStdString();
        lista = TakeFromLookUp(*seek, "");
    });
    form_->edPobral->LeftClick();
    EXPECT_EQ(tytul, "Wybór osoby");
    EXPECT_EQ(lista, (std::vector<std::string>{"Pobierajaca Ewa"})) << "the laboratory's staff";
    TQelClientDataSet& z = office_->dmZlecenia().Zlecenia;
    // Person and time are written together when somebody is picked, so after a cancelled look-up
    // both are still empty.
    EXPECT_TRUE(z.FieldByName("MAT_LAB_POBRAL").IsNull());
    EXPECT_TRUE(z.FieldByName("MAT_LAB_POBRANO").IsNull());

    const TDateTime przed = Now();
    qeltest::WhenModal([&](QWidget* w) {
        auto* seek = qobject_cast<TskOsoby*>(w);
        ASSERT_NE(seek, nullptr);
        TakeFromLookUp(*seek, "Pobierajaca Ewa");
    });
    form_->edPobral->LeftClick();
    const TDateTime po = Now();
    EXPECT_EQ(FieldIntIfPresent(z, "MAT_LAB_POBRAL"), 7);
    const TDateTime pobrano = z.FieldByName("MAT_LAB_POBRANO").AsDateTime();
    // A TDateTime counts days, so 1.0 / 86400 is one second of slack on either side of the two
    // readings of the clock.
    EXPECT_TRUE(pobrano >= przed - 1.0 / 86400 && pobrano <= po + 1.0 / 86400) << "taken now";
    EXPECT_EQ(form_->edPobral->text(), QString("Pobierajaca Ewa"));
    // The buttons of the field are refreshed by UpdateFormState. The right one, which clears the
    // person, appears now that there is somebody to clear.
    form_->UpdateFormState();
    EXPECT_TRUE(form_->edPobral->RightButtonVisible());
    ASSERT_TRUE(form_->actZapisz->Execute()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    EXPECT_EQ(Text("SELECT MAT_LAB_POBRAL || ' ' || TRIM(IIF(MAT_LAB_POBRANO IS NULL, 'bez czasu', 'z czasem')) FROM ZLECENIA "
                   "WHERE TYP = 'L'"),
              "7 z czasem");
}

TEST_F(DoLaboratoriumForma, TheInstitutionIsAFirmOfTheFirmLookUpAndMakesTheInstitutionThePayer)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (30, 'Huta Sendzimira')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (31, 'Apteka Pod Lipą')");
    NewOrder();
    // Set to "N" beforehand so that the change to "P" made by picking a firm can be seen, and so
    // that a cancelled look-up can be shown to leave it alone.
    office_->dmZlecenia().Zlecenia.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
    Open(true);
    // isVisibleTo asks whether the field would be seen once the form is, so the answer does not
    // depend on the form being on the screen.
    ASSERT_TRUE(form_->edInstytucja->isVisibleTo(form_.data())) << "argument 2 shows the institution";
    form_->UpdateFormState();
    ASSERT_TRUE(form_->edInstytucja->LeftButtonVisible());

    std::string tytul;
    std::vector<std::string> lista;
    qeltest::WhenModal([&](QWidget* w) {
        auto* seek = qobject_cast<TskFirmy*>(w);
        ASSERT_NE(seek, nullptr);
        tytul = seek->windowTitle().toStdString();
        lista = TakeFromLookUp(*seek, "");
    });
    form_->edInstytucja->LeftClick();
    EXPECT_EQ(tytul, "Wybór firmy");
    // Sorted by name: firm 31 comes before firm 30.
    EXPECT_EQ(lista, (std::vector<std::string>{"Apteka Pod Lipą", "Huta Sendzimira"}));
    TQelClientDataSet& z = office_->dmZlecenia().Zlecenia;
    EXPECT_TRUE(z.FieldByName("SKR_FIRMA").IsNull()) << "closed without taking";
    EXPECT_EQ(TrimmedText(z, "DOK_UBEZP_TYP_INSTYTUCJI"), "N");

    // A handler is set anew for each opening of the look-up; this one picks a firm where the one
    // before cancelled.
    qeltest::WhenModal([&](QWidget* w) {
        auto* seek = qobject_cast<TskFirmy*>(w);
        ASSERT_NE(seek, nullptr);
        TakeFromLookUp(*seek, "Huta Sendzimira");
    });
    form_->edInstytucja->LeftClick();
    EXPECT_EQ(FieldIntIfPresent(z, "SKR_FIRMA"), 30);
    // Picking the firm changes a second field as well: the type of the payer goes from "N" to "P",
    // and both values are stored by the save below.
    EXPECT_EQ(TrimmedText(z, "DOK_UBEZP_TYP_INSTYTUCJI"), "P");
    EXPECT_EQ(form_->edInstytucja->text(), QString("Huta Sendzimira"));
    ASSERT_TRUE(form_->actZapisz->Execute()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    EXPECT_EQ(Text("SELECT SKR_FIRMA || '|' || TRIM(DOK_UBEZP_TYP_INSTYTUCJI) FROM ZLECENIA WHERE TYP = 'L'"), "30|P");
}

} // namespace
