// The dialog "Pobranie skierowania z P1" on the parties' database against the
// loopback P1 e-referral service: a downloaded sample referral on its three
// pages with the executing units of the visit context, the action states
// before and after, and "Drukuj" handing the printout its arguments.
#include "QelActions.h"
#include "QelEncoding.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "gPobranieSkierowaniaZP1.h"
#include "oDaneWizyty.h"
#include "sFirmy.h"
#include "support/QtTestApp.h"
#include "support/StanowiskoPobrania.h"
#include "support/TestFormEnvironment.h"
#include "tXML.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/stat.h>

using namespace qel;
using namespace qel::test;

namespace {

// The two pointers are borrowed and only compared by the print test, which does so while the
// dialog and the visit context still exist.
struct Wydruk {
    Args args;
    int unitKey = 0;
    QWidget* master = nullptr;
    TQelOpenDataObject* parametry = nullptr;
};
// The list is static and lives for the whole test process, so a test that counts its entries has
// to clear it first.
std::vector<Wydruk>& Wydruki()
{
    static std::vector<Wydruk> w;
    return w;
}

// Stands in for the printout "Dane P1": records what it was opened with.
class WydrukTestowy : public TqelForm {
public:
    void Install() override
    {
        TqelForm::Install();
        // The entry is taken after the base Install, so it holds what the form has once it is
        // installed.
        Wydruki().push_back({Arguments(), FZakladOrg, FMasterForm, ParamObject()});
        // The close is queued on the event loop instead of being called here, so that Install and
        // the opening around it return before the window goes. With this as the context object,
        // the timer is dropped if the form is destroyed first.
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

class OknoPobrania : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDmSystem(s.system.get());
        // The replaced interaction and form environment are kept, because TearDown has to put the
        // same ones back for the tests that follow.
        poprzednie = SetUserInteraction(interakcja);
        poprzednieSrodowisko = SetFormEnvironment(srodowisko);
        // Both service hooks capture the fixture by its this pointer, so they must not outlive it.
        // TearDown assigns an empty set of services for that reason.
        BiezaceUslugiPobraniaSkierowania().kontekst = [this] { return s.Kontekst(); };
        BiezaceUslugiPobraniaSkierowania().wymiana = [this] {
            return std::make_unique<TdmE_skierowania>(*s.system, s.Ustawienia());
        };
        s.db.Exec("UPDATE ZAKLADY SET GRUPA = 'P' WHERE KLUCZ = 10");
        wizyta = std::make_unique<TobjDaneWizyty>(*s.system);
        wizyta->FieldByName("dozodor").SetAsInteger(10);
        wizyta->FieldByName("NazwaDozodoru").SetAsString("Poradnia Alergologiczna");
        s.db.Insert("ZAKLADY", {{"KLUCZ", Variant(11)}, {"NAZWA", Variant("Pracownia RTG")}, {"GRUPA", Variant("D")},
                                {"NRJEDNOSTKI", Variant("005")}, {"SYMBOL", Variant("7950")}});
        // Unit 12 differs from the offered ones by AKTYWNY = N. The first test expects a list of
        // units 10 and 11 and so proves that this one is left out.
        s.db.Insert("ZAKLADY", {{"KLUCZ", Variant(12)}, {"NAZWA", Variant("Nieczynna")}, {"GRUPA", Variant("P")},
                                {"NRJEDNOSTKI", Variant("006")}, {"AKTYWNY", Variant("N")}});
        wizyta->zaklady().SetKluczZakladu(10);
    }
    void TearDown() override
    {
        UnregisterFormFactory("TprnP1");
        BiezaceUslugiPobraniaSkierowania() = {};
        // The visit context was built on the system module, so it is released before that module
        // is taken away below.
        wizyta.reset();
        SetFormEnvironment(poprzednieSrodowisko);
        SetUserInteraction(poprzednie);
        SetDmSystem(nullptr);
    }
    // The dialog as the office opens it; `krok` runs while it is shown.
    void Otworz(const std::function<void(TDlgPobranieSkierowaniaZP1&)>& krok)
    {
        bool pokazany = false;
        // The step has to be arranged before the dialog is executed, since ExecuteDialogByName
        // returns only once the dialog has closed. A failed ASSERT inside krok leaves krok alone,
        // so the reject after it still closes the window.
        qeltest::WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<TDlgPobranieSkierowaniaZP1*>(w);
            ASSERT_NE(d, nullptr);
            // The flag is set after the cast has succeeded. The check at the end therefore fails
            // both when no window appeared and when another kind of window did.
            pokazany = true;
            krok(*d);
            d->reject();
        });
        DialogOptions o;
        o.paramObject = wizyta.get();
        o.release = true;
        ExecuteDialogByName("TDlgPobranieSkierowaniaZP1", o, "e-Skierowanie");
        EXPECT_TRUE(pokazany);
    }
    static std::vector<std::string> Wlaczone(TDlgPobranieSkierowaniaZP1& d)
    {
        std::vector<std::string> out;
        // The two standard buttons are recognised by pointer and the other actions by object name.
        // The names are sorted, so the expected lists are alphabetical and do not depend on the
        // order of the action list.
        for (TQelCustomAction* a : d.ActionList()->Actions())
            if (a->isEnabled())
                out.push_back(a == d.acnOK       ? "acnOK"
                              : a == d.acnCancel ? "acnCancel"
                                                 : a->objectName().toStdString());
        std::sort(out.begin(), out.end());
        return out;
    }
    void Pobierz(TDlgPobranieSkierowaniaZP1& d)
    {
        // The code is typed first because the download action is disabled while this field is
        // empty, and the reply is queued before the trigger because the exchange takes place
        // inside it.
        d.KluczDostepu->setText("KLUCZ1");
        s.fake.Reply(OdpowiedzDoRealizacji(PrzykladSkierowania("skierowanie_badanie_pilne.xml")));
        d.actPobierzSkierowanie->trigger();
    }

    // Declared first and therefore destroyed last: the visit context below is built on this
    // object's system module.
    StanowiskoPobrania s;
    // No answers are scripted and the second argument is true, so questions are agreed to. The
    // refusal test gets past its two questions this way.
    std::shared_ptr<ScriptedInteraction> interakcja = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    std::shared_ptr<UserInteraction> poprzednie;
    std::shared_ptr<TestFormEnvironment> srodowisko = std::make_shared<TestFormEnvironment>(nullptr, true);
    std::shared_ptr<FormEnvironment> poprzednieSrodowisko;
    std::unique_ptr<TobjDaneWizyty> wizyta;
};

// The lambda runs during static initialisation, before a test starts, and registers the dialog
// once for the process. The constant exists for that effect alone and is never read.
[[maybe_unused]] const bool kZarejestrowany = [] {
    RegisterDialogFactory("TDlgPobranieSkierowaniaZP1", [] { return new TDlgPobranieSkierowaniaZP1(); });
    return true;
}();

// A downloaded referral is shown on its three pages; before it only the
// download (with a code typed) and cancel are possible, after it the
// decisions, the preview, the print and the register actions that fit.
TEST_F(OknoPobrania, ADownloadedReferralIsPicturedOnItsThreePages)
{
    Otworz([&](TDlgPobranieSkierowaniaZP1& d) {
        std::vector<std::pair<std::string, std::string>> jednostki;
        for (int i = 0; i < d.DlaJednostki->count(); ++i)
            jednostki.emplace_back(d.DlaJednostki->itemText(i).toStdString(),
                                   d.DlaJednostki->itemData(i).toString().toStdString());
        // The item data joins four parts with bars. For unit 11 they are an empty first part,
        // NRJEDNOSTKI 005, the key 11 and SYMBOL 7950, which gives "|005|11|7950".
        EXPECT_EQ(jednostki, (std::vector<std::pair<std::string, std::string>>{
                                 {"Poradnia Alergologiczna", "01|003|10|1010"}, {"Pracownia RTG", "|005|11|7950"}}));
        EXPECT_EQ(d.DlaJednostki->currentData().toString().toStdString(), "01|003|10|1010");
        EXPECT_EQ(Wlaczone(d), (std::vector<std::string>{"acnCancel"}));
        // One character is enough to enable the download; the length of the code is not checked at
        // this point.
        d.KluczDostepu->setText("K");
        EXPECT_EQ(Wlaczone(d), (std::vector<std::string>{"acnCancel", "actPobierzSkierowanie"}));
        d.KluczDostepu->clear();
        Pobierz(d);
        EXPECT_EQ(interakcja->errors, std::vector<std::string>{});
        EXPECT_EQ(d.Pokazane("PNazwisko"), "Nowak");
        EXPECT_EQ(d.Pokazane("SPNazwImie"), "Nowak Anna");
        EXPECT_EQ(d.Pokazane("SLekarz"), "Kowalski Jan");
        EXPECT_EQ(d.Pokazane("SOpis"), d.Pobranie().Pokazane("SOpis"));
        // The urgency note must be the last line of the description. rfind gives the last line
        // break and + 1 steps over it; with no line break npos + 1 wraps to 0 and the whole text
        // is compared.
        const std::string opis = d.Pokazane("SOpis");
        EXPECT_EQ(opis.substr(opis.rfind('\n') + 1), kPilneZlecenie);
        // Cancel and the download itself are missing from this list, so a loaded referral has to
        // be decided on or cleared first. The helper can still leave because it calls reject
        // directly and not through the action.
        const std::vector<std::string> oczekiwane = {"acnOK",       "actDrukuj",          "actFrmPokaz",
                                                     "actLekPokaz", "actOdmowa",          "actPacPokaz",
                                                     "actPokazSkierowanie", "actPrzyjecie", "actWyczysc"};
        EXPECT_EQ(Wlaczone(d), oczekiwane);
        for (QWidget* strona : {d.NPacjent, d.NKierujacy, d.NSkierowanie}) {
            // The page is brought to the front before the picture is taken, otherwise the three
            // screenshots would show the same page.
            d.Strony->setCurrentWidget(strona);
            qeltest::SaveScreenshot(&d, "dlgPobranieSkierowania_" + strona->objectName() + ".png");
        }
        // "Wyczyść" returns to the start; the PESEL stays.
        d.Pesel->setText("85030512346");
        d.actWyczysc->trigger();
        EXPECT_EQ(d.Pokazane("PNazwisko"), "");
        EXPECT_EQ(d.KluczDostepu->text(), "");
        EXPECT_EQ(d.Pesel->text(), "85030512346");
        // The emptied code field disables the download again, so the state equals the one found on
        // opening.
        EXPECT_EQ(Wlaczone(d), (std::vector<std::string>{"acnCancel"}));
    });
}

// The refusal as the window's database action: the master form's
// patient-clearing handler offered for another current patient, P1 told,
// the order written in the modules' transaction, the dialog closed with OK.
TEST_F(OknoPobrania, TheRefusalClearsTheMastersPatientAndClosesWithOk)
{
    // The current patient gets a PESEL of his own, different from the referral's patient, which is
    // what makes the refusal ask about clearing him.
    s.db.Pacjent({{"PESEL", Variant("70010112345")}}, 1003);
    wizyta->SetPacjent(1003);
    TqelForm master;
    int wyczyszczono = 0;
    // The handler really clears the current patient as well as counting, so the refusal goes on in
    // the state a master form would leave.
    master.OnNotModalCancel = [&](TqelForm&) {
        ++wyczyszczono;
        wizyta->SetPacjent(0);
    };
    bool pokazany = false;
    int wynik = -1;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TDlgPobranieSkierowaniaZP1*>(w);
        ASSERT_NE(d, nullptr);
        pokazany = true;
        Pobierz(*d);
        d->Komentarz->setPlainText("Brak wolnych terminów");
        // The second reply is queued after the download has used up the first one, so it answers
        // the refusal.
        s.fake.Reply(kSukcesP1);
        // Questions asked up to here are dropped, so the comparison below covers the refusal
        // alone, in the order asked: first the patient, then the sending.
        interakcja->questions.clear();
        d->actOdmowa->trigger();
        // A successful refusal has already closed the dialog with OK. The reject is for a refusal
        // that stopped: the dialog then closes and the checks fail, instead of the test waiting
        // for ever.
        if (d->isVisible())
            d->reject();
    });
    DialogOptions o;
    o.paramObject = wizyta.get();
    o.masterForm = &master;
    o.release = true;
    wynik = ExecuteDialogByName("TDlgPobranieSkierowaniaZP1", o, "e-Skierowanie") ? 1 : 0;
    ASSERT_TRUE(pokazany);
    EXPECT_EQ(wynik, 1);
    EXPECT_EQ(wyczyszczono, 1);
    EXPECT_EQ(interakcja->questions,
              (std::vector<std::string>{std::string(kInnyBiezacyPacjent) + "\n\rCzy usunąć dane o bieżącym pacjencie ?",
                                        kCzyWyslacOdmowe}));
    EXPECT_EQ(interakcja->errors, std::vector<std::string>{});
    // The download was a request too, so the refusal is looked for as the last one.
    EXPECT_EQ(s.fake.Requests().back().operation, "odmowaPrzyjeciaDoRealizacjiSkierowania");
    TQelClientDataSet q;
    // The order is read back through a provider of its own, so the check rests on what was written
    // to the database and not on the dialog's data sets.
    q.SetProvider(s.system->NewProvider());
    q.QuickExecSQL("SELECT STAN, P1_RODZAJ FROM ZLECENIA WHERE P1_KLUCZ = 'KS9'");
    ASSERT_FALSE(q.IsEmpty());
    EXPECT_EQ(q.FieldByName("STAN").AsString() + "|" + q.FieldByName("P1_RODZAJ").AsString(), "R|P1_OD");
    // The provider is fetched while the data set is open, and handed back to the system module
    // after the data set has been closed.
    auto* pr = static_cast<TQelSqlProvider*>(q.Provider());
    q.Close();
    s.system->FreeProvider(pr);
}

// "Wyszukaj lekarza": the persons' look-up of doctors; the chosen doctor
// without NPWZ gets the referral's number when the user agrees.
TEST_F(OknoPobrania, TheDoctorsLookUpBindsTheChosenDoctor)
{
    s.db.Osoba({{"KLUCZ", Variant(101)}, {"SYMBOL", Variant()}, {"NAZWISKO", Variant("Bezprawa")},
                {"PLEC", Variant("K")}, {"PESEL", Variant("70010112346")}});
    Otworz([&](TDlgPobranieSkierowaniaZP1& d) {
        d.KluczDostepu->setText("KLUCZ1");
        // The doctor's number in the sample is replaced by one that nobody in the database has.
        // The download then finds no doctor, FLekarz stays 0 and the look-up is enabled.
        s.fake.Reply(OdpowiedzDoRealizacji(std::regex_replace(PrzykladSkierowania("skierowanie_specjalistyka.xml"),
                                                              std::regex("extension=\"1234567\""),
                                                              "extension=\"1345678\"")));
        d.actPobierzSkierowanie->trigger();
        ASSERT_EQ(d.Pobranie().FLekarz, 0);
        ASSERT_TRUE(d.actLekSzukaj->isEnabled());
        QString tytul;
        // This second handler is set while the dialog is already open, so it meets the persons'
        // look-up that the action opens. The trigger below returns after that window has closed.
        qeltest::WhenModal([&](QWidget* w) {
            tytul = w->windowTitle();
            auto* look = qobject_cast<TskOsoby*>(w);
            ASSERT_NE(look, nullptr);
            look->edNazwa->setText("Bezpr");
            // The list is refreshed for the typed beginning of the name before Pobierz takes the
            // row it stands on.
            look->RefreshData();
            look->Pobierz();
        });
        interakcja->questions.clear();
        d.actLekSzukaj->trigger();
        EXPECT_EQ(tytul, QStringLiteral("Wybór osoby"));
        EXPECT_EQ(d.Pobranie().FLekarz, 101);
        EXPECT_EQ(d.Pokazane("SLekarz"), "Bezprawa Jan");
        EXPECT_FALSE(d.actLekSzukaj->isEnabled());
        // A new persons module reads the doctor from the database, so the group and the number are
        // proved to be stored and not merely shown.
        TdmOsoby osoby(*s.system);
        osoby.SetKluczOsoby(101);
        EXPECT_EQ(osoby.Osoby.FieldByName("GRUPA").AsString() + "|" + osoby.Osoby.FieldByName("SYMBOL").AsString(),
                  "L|1345678");
        EXPECT_EQ(interakcja->questions,
                  std::vector<std::string>{"Bezprawa Jan\n\rnie ma podanego numeru NPWZ\n\rCzy przypisać mu/jej numer "
                                           "NPWZ ze skierowania ?"});
    });
}

// Without a visit context there is no executing unit to offer.
TEST_F(OknoPobrania, WithoutAVisitContextTheUnitListIsHidden)
{
    // The helper Otworz passes the visit context, so this test opens the dialog itself and leaves
    // paramObject unset.
    bool pokazany = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TDlgPobranieSkierowaniaZP1*>(w);
        ASSERT_NE(d, nullptr);
        pokazany = true;
        // isVisibleTo asks whether the widget would be visible if the dialog were, so the answer
        // does not depend on the dialog's own state on the screen.
        EXPECT_FALSE(d->DlaJednostki->isVisibleTo(d));
        EXPECT_FALSE(d->lDlaJednostki->isVisibleTo(d));
        EXPECT_EQ(d->Strony->currentWidget(), d->NPacjent);
        d->reject();
    });
    DialogOptions o;
    o.release = true;
    ExecuteDialogByName("TDlgPobranieSkierowaniaZP1", o, "e-Skierowanie");
    EXPECT_TRUE(pokazany);
}

// "Drukuj" fills the orders module's printable row and opens "Dane P1" with
// its arguments, the office unit and the visit context.
TEST_F(OknoPobrania, PrintOpensTheReferralPrintoutWithItsArguments)
{
    Wydruki().clear();
    // The dialog opens its printout by this name, so the factory puts the recording form in its
    // place.
    RegisterFormFactory("TprnP1", [] { return new WydrukTestowy(); });
    Otworz([&](TDlgPobranieSkierowaniaZP1& d) {
        Pobierz(d);
        d.actDrukuj->trigger();
        ASSERT_EQ(Wydruki().size(), 1u);
        const Wydruk& w = Wydruki()[0];
        EXPECT_EQ(w.args, (Args{Arg(std::string("SP1")), Arg(0), Arg(std::string("Poradnia Alergologiczna")), Arg(0)}));
        EXPECT_EQ(w.unitKey, 10);
        EXPECT_EQ(w.master, &d);
        EXPECT_EQ(w.parametry, wizyta.get());
        // The row is read from the orders module of the same visit context that the printout
        // received, which is where the printout finds its data.
        TQelClientDataSet& dane = wizyta->dmZlecenia().DaneSkierowania;
        EXPECT_EQ(dane.FieldByName("PNazwisko").AsString(), "Nowak");
        EXPECT_EQ(dane.FieldByName("SOpis").AsString(), d.Pokazane("SOpis"));
    });
}

// The preview in the browser: the document transformed in memory by the
// installation's stylesheet, kept as a private page under a name of our own
// and gone with the dialog; without a stylesheet it says so.
TEST_F(OknoPobrania, ThePreviewIsAPrivatePageOfOurOwnGoneWithTheDialog)
{
    s.db.Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = NULL");
    std::vector<std::string> otwarte;
    // The exchange installs a recorder and returns the previous opener, which is put back after
    // the dialog has closed. No browser is started.
    auto poprzednia = std::exchange(OtworzStroneWPrzegladarce(), [&](const std::string& adres) {
        otwarte.push_back(adres);
        return true;
    });
    std::string plik;
    Otworz([&](TDlgPobranieSkierowaniaZP1& d) {
        Pobierz(d);
        interakcja->errors.clear();
        d.actPokazSkierowanie->trigger();
        EXPECT_EQ(interakcja->errors, std::vector<std::string>{"Brak w systemie transformaty dokumentów P1 (*.xsl)"});
        EXPECT_EQ(otwarte, std::vector<std::string>{});
        // The stylesheet prints nothing but the title. The prefix h is needed because an XPath
        // name without a prefix does not match elements in the HL7 namespace.
        s.db.Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = ?",
                  {Variant(std::string("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                                       "xmlns:h=\"urn:hl7-org:v3\"><xsl:template match=\"/\"><html><body><p>"
                                       "<xsl:value-of select=\"//h:title\"/></p></body></html></xsl:template>"
                                       "</xsl:stylesheet>"))});
        d.actPokazSkierowanie->trigger();
        // The path is kept outside the step, because the last check needs it when the dialog no
        // longer exists.
        plik = d.PlikPodgladu();
        ASSERT_EQ(otwarte.size(), 1u);
        EXPECT_EQ(otwarte[0], QUrl::fromLocalFile(QString::fromStdString(plik)).toString().toStdString());
        EXPECT_EQ(std::filesystem::path(plik).extension(), ".html");
        struct stat st {};
        ASSERT_EQ(::stat(plik.c_str(), &st), 0);
        // The mask removes the file type bits; 0600 means that the owner may read and write and
        // nobody else has access.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const std::string html = ReadFileBytes(plik);
        EXPECT_NE(html.find("<p>Skierowanie na badanie diagnostyczne</p>"), std::string::npos) << html;
    });
    OtworzStroneWPrzegladarce() = poprzednia;
    EXPECT_FALSE(std::filesystem::exists(plik));
}

} // namespace
