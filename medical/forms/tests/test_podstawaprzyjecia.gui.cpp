// The admission-basis frame shown by a test host over an office visit made
// through the visit controller, on a database made by the updater's
// scripts: the tabs and document pages, the rights, the contract code, the
// reuse of earlier referrals through the real look-up, the insurer chosen
// through the patient look-up, clearing the referral, the insurance check
// through a fake broker and the blinking warnings line on a hand-driven tick.
#include "rPodstawaPrzyjecia.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// TDateTime counts in days, so hours and minutes become a fraction of one: 11:30 is 690 minutes,
// and 690 / 1440.0 is about 0.479. The divisor must stay floating point, because integer division
// would give 0 and lose the time.
TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }
// The one "now" of these tests: the visit's clock returns it, the broker stamps its answer with
// it, and its date part is expected wherever the frame fills in today.
const TDateTime kNow = Day(2024, 6, 10, 11, 30);

using Environment = qel::test::TestFormEnvironment;

// The warnings line's tick, driven by the test.
class RecznyTakt : public TaktUwag {
public:
    // The frame owns this object through a unique_ptr, so the interval is written out through a
    // pointer to an int that the fixture keeps and can read later. That int has to outlive the
    // frame.
    explicit RecznyTakt(int* interwal) : interwal_(interwal) {}
    // Keeps the interval and the callback but starts no clock, so nothing blinks between two test
    // steps. The tests call the frame's Timer1Timer themselves.
    void Start(int ms, std::function<void()> takt) override
    {
        *interwal_ = ms;
        takt_ = std::move(takt);
    }
    void Stop() override {}

private:
    int* interwal_;
    std::function<void()> takt_;
};

class Broker : public SprawdzanieUprawnienEWUS {
public:
    // Joins the login and the patient's PESEL into one string, so a single comparison shows both
    // who asked and about whom. The answer is fixed: status "11" is the value the insurance test
    // later reads back from the patient's row.
    void SprawdzUprawnieniaEWUS(const std::string& login, const std::string&, const std::string&, const std::string&,
                                const std::string&, const std::string&, const std::string& pesel,
                                OdpowiedzEWUS_Sprawdzenia& o) override
    {
        pytania.push_back(login + "/" + pesel);
        o.Status = "11";
        o.Czas = kNow;
    }
    std::vector<std::string> pytania;
};

// Each test gets a fresh database, an office with one open visit of patient 1, and a frame in a
// host that is not shown. The frame is not installed yet, so a test can change the surroundings or
// the office state before calling Install.
class PodstawaPrzyjeciaFrame : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below already use system_ and db_, which come from it.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The form environment and the user interaction are set globally, not per frame. The
        // previous ones are kept so that TearDown can put them back for the next test.
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        // Person 5 plays two parts: the one who receives the patient in the visit, and the doctor
        // whom the look-up finds under "Lis".
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (10, 'Poradnia', 'P', '[Domyslne]')");
        // The 'B' in UBEZPIECZENIE matters: the choice of an insurer is expected to be enabled
        // because this patient is insured as a family member.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, UBEZPIECZENIE) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'B')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (2, 'Nowakowska', 'Anna', '90020254321')");
        // The one-letter provider codes are what the contract code test looks up: 'a' leads to
        // firm 40 and 'b' to firm 41.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (40, 'Szpital', 'a')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (41, 'Przychodnia', 'b')");
        // This value is expected in DOK_UBEZP_ODDZIAL_NFZ once the payer kind becomes 'N'.
        variables_.WriteAsString("Domyslne", "KCh", "07");
        variables_.WriteAsString("Wskazniki", "TYPWIZYTYDLANFZ", "1");
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = "L";
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        // State, unit, person and date are put on the office before the visit is made for patient
        // 1.
        office_->SetState("DOZODORLEKARSKI");
        office_->SetZaklad(10);
        office_->SetOsoba(5);
        office_->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        office_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        office_->FieldByName("Dozodor").SetAsInteger(10);
        office_->UtworzWizyteDozodoru(1, false, 0, 0, false);
        // The office gets a plain pointer to a member of the fixture, so the broker must still
        // exist for as long as the office can ask it.
        office_->dmPacjenci().UprawnieniaEWUS = &broker_;
        host_ = std::make_unique<QWidget>();
        // The host is the Qt parent and deletes the frame, which is why frame_ is a raw pointer.
        // It is dangling once host_ is reset.
        frame_ = new TrmkPodstawaPrzyjecia(host_.get(), std::make_unique<RecznyTakt>(&interwal_));
        OtoczeniePodstawy o;
        // Grants one right alone, persons in the registers. That is why adding a doctor is enabled
        // and adding a firm is not in the first test.
        o.Prawo = [](const std::string& zakladka, const std::string& prawo, const std::string&) {
            return zakladka == "KARTOTEKI" && prawo == "OSOBY";
        };
        o.Program = "VOVAREVARED";
        o.Ewus.usr = "lekarz";
        o.Ewus.psw = "tajne";
        frame_->UstawOtoczenie(o);
    }
    void TearDown() override
    {
        // The order matters. The host takes the frame with it, and the frame was given pointers to
        // the office and its visit, so it has to go before the office. The global hooks are
        // restored after both are gone.
        host_.reset();
        office_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    TQelClientDataSet& Wizyta() { return office_->dmRuchPrzychodni().RuchPrzychodni; }
    // The same visit serves as the basis record and as the insurance record. With zPodstawa false
    // the basis is null and the insurance record remains.
    void Install(bool zPodstawa = true, bool vovarevared = true)
    {
        frame_->Install(office_.get(), zPodstawa ? &Wizyta() : nullptr, &Wizyta(), true, vovarevared, false);
    }
    // Edit is called from browse alone, as the visit may already be open for editing from an
    // earlier step. The explicit UpdateFormState makes the controls current before the next
    // expectation.
    void Ustaw(const char* pole, const Variant& v)
    {
        if (Wizyta().State() == TDataSetState::dsBrowse)
            Wizyta().Edit();
        Wizyta().FieldByName(pole).SetValue(v);
        frame_->UpdateFormState();
    }
    // Asks the tab bar and not the page. A page's own isVisible would be false here whatever its
    // tab does, because most tests never show the host.
    bool TabShown(QWidget* tab) const
    {
        auto* strony = frame_->Kontrolka<QTabWidget>("pcPodstawa");
        return strony->isTabVisible(strony->indexOf(tab));
    }
    // Stores an earlier visit of patient 1 in unit 10. The id is also used as the stay and the
    // number, so different ids give separate visits. The referral is dated five days before the
    // visit: a visit on 1 March 2024 carries a referral of 25 February.
    void StoredVisit(std::int64_t id, TDateTime data, const char* lekNr)
    {
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PODSTAWA, "
             "SKR_LEK_NR, SKR_DATA, CHOROBAZAS1, INFORMACJADLAKIERUJACEGO, DOK_UBEZP_TYP_INSTYTUCJI) "
             "VALUES (?, ?, 1, 1, 10, 2000, ?, ?, 'S', ?, ?, 'J45.9', 'N', 'N')",
             {Variant(id), Variant(id), Variant(id), Variant::FromDateTime(data), Variant(std::string(lekNr)),
              Variant::FromDateTime(data - 5)});
    }

    // Answers questions from a script and collects the questions, errors and infos shown.
    // Assigning a new object here is not enough; it must also be passed to SetUserInteraction.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::unique_ptr<TobjPrzychodni> office_;
    std::unique_ptr<QWidget> host_;
    TrmkPodstawaPrzyjecia* frame_ = nullptr;
    int interwal_ = 0;
    // Declared after office_, it would by default be destroyed before it. TearDown resets office_
    // explicitly, so the office is gone first.
    Broker broker_;
};

TEST_F(PodstawaPrzyjeciaFrame, InstallShowsTheTabsOfTheVariant)
{
    Install();
    EXPECT_TRUE(TabShown(frame_->Kontrolka<QWidget>("tsPodstawa")));
    EXPECT_TRUE(TabShown(frame_->Kontrolka<QWidget>("tsPacjent")));
    EXPECT_EQ(frame_->Kontrolka<QTabWidget>("pcPodstawa")->currentWidget(), frame_->Kontrolka<QWidget>("tsPodstawa"));
    // isHidden tells whether the widget itself was hidden, which works although the host is not on
    // screen. isVisible would be false for all of these.
    EXPECT_FALSE(frame_->Kontrolka<QWidget>("pnlDol")->isHidden());
    EXPECT_FALSE(frame_->Kontrolka<QPushButton>("btnUbiegleSkierowania")->isHidden());
    EXPECT_TRUE(frame_->Kontrolka<QMenu>("pmUbiegleSkierowania")->actions().contains(frame_->Akcja("actZRezerwacji")))
        << "the clinic variant of Vovarevared";
    EXPECT_TRUE(frame_->Kontrolka<QPushButton>("btnSkierowanieP1")->isHidden());
    EXPECT_EQ(frame_->SkierowaniaDlaZakladu, 0);
    // Basis and insurance are the same record here, so the payer rule is listed under the basis
    // and not a second time under the insurance.
    EXPECT_EQ(frame_->RegulyPodstawy(), std::vector<std::string>{"DOK_UBEZP_TYP_INSTYTUCJI"});
    EXPECT_TRUE(frame_->RegulyUbezpieczenia().empty()) << "one record";
    // The field starts at 0, so 1200 can come only from the frame starting its tick.
    EXPECT_EQ(interwal_, 1200);

    // The rights: persons may be added, firms not.
    EXPECT_TRUE(frame_->Akcja("actNowyLekarz")->isEnabled());
    EXPECT_FALSE(frame_->Akcja("actNowaFirma")->isEnabled());
    EXPECT_FALSE(frame_->Akcja("actEdycjaLekarza")->isEnabled()) << "no referring doctor yet";
    // Editing a doctor needs one to edit: the action and the right-hand button follow SKR_OSOBA,
    // here pointing at person 5.
    Ustaw("SKR_OSOBA", Variant(std::int64_t{5}));
    EXPECT_TRUE(frame_->Akcja("actEdycjaLekarza")->isEnabled());
    EXPECT_TRUE(frame_->Kontrolka<TQelDBButtonedEdit>("edLekarz")->RightButtonVisible());

    // The payer rule lent by the clinic module runs on the visit.
    Ustaw("DOK_UBEZP_TYP_INSTYTUCJI", Variant(std::string("P")));
    EXPECT_TRUE(Wizyta().FieldByName("DOK_UBEZP_ODDZIAL_NFZ").IsNull());
    Ustaw("DOK_UBEZP_TYP_INSTYTUCJI", Variant(std::string("N")));
    EXPECT_EQ(Wizyta().FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString(), "07");

    // Blocked or without the user's edit right nothing is offered.
    frame_->Blokada = true;
    frame_->UpdateFormState();
    EXPECT_FALSE(frame_->Akcja("actNowyLekarz")->isEnabled());
    EXPECT_FALSE(frame_->Kontrolka<TQelDBButtonedEdit>("edLekarz")->LeftButtonVisible());

    // Without a basis record only the entitlements are shown.
    frame_->Blokada = false;
    // Replaces all the surroundings with empty ones, so the frame must also cope without a rights
    // function.
    frame_->UstawOtoczenie({});
    Install(false, false);
    EXPECT_FALSE(TabShown(frame_->Kontrolka<QWidget>("tsPodstawa")));
    EXPECT_FALSE(TabShown(frame_->Kontrolka<QWidget>("tsPacjent")));
    EXPECT_EQ(frame_->Kontrolka<QTabWidget>("pcPodstawa")->currentWidget(),
              frame_->Kontrolka<QWidget>("tsUprawnienia"));
    EXPECT_TRUE(frame_->Kontrolka<QWidget>("pnlDol")->isHidden());
    // The first Install put this action in the menu, so a repeated Install has to take it out
    // again and not merely skip adding it.
    EXPECT_FALSE(frame_->Kontrolka<QMenu>("pmUbiegleSkierowania")->actions().contains(frame_->Akcja("actZRezerwacji")));

    // The entitlements-only variant opens the entitlements and offers no check.
    frame_->Install(office_.get(), &Wizyta(), &Wizyta(), true, true, true);
    EXPECT_FALSE(TabShown(frame_->Kontrolka<QWidget>("tsPodstawa")));
    EXPECT_FALSE(TabShown(frame_->Kontrolka<QWidget>("tsPacjent")));
    EXPECT_EQ(frame_->Kontrolka<QTabWidget>("pcPodstawa")->currentWidget(),
              frame_->Kontrolka<QWidget>("tsUprawnienia"));
    EXPECT_TRUE(frame_->Kontrolka<QPushButton>("btnSprawdzUprawnienia")->isHidden());
}

TEST_F(PodstawaPrzyjeciaFrame, TheDocumentKindChoosesItsPage)
{
    Install();
    // Each row gives the kind, its page, whether the statement tab shows and whether the period
    // can be edited. An empty kind has no page. 'O' alone brings the statement tab, and 'W' alone
    // locks the two dates.
    const struct {
        const char* rodzaj;
        const char* strona;
        bool oswiadczenie;
        bool okresEdytowalny;
    } cases[] = {
        {"", "", false, true},
        {"K", "tsDokument_K", false, true},
        {"P", "tsDokument_CP", false, true},
        {"S", "tsDokument_RGS", false, true},
        {"U", "tsDokument_U", false, true},
        {"O", "tsDokument_O", true, true},
        {"W", "tsDokument_W", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rodzaj);
        Ustaw("DOK_UBEZP_TYP_DOKUM", Variant(std::string(c.rodzaj)));
        EXPECT_EQ(frame_->StronaDokumentu(), c.strona);
        EXPECT_EQ(TabShown(frame_->Kontrolka<QWidget>("tsOswiadczenie")), c.oswiadczenie);
        for (const char* data : {"dePoczatek", "deKoniec"}) {
            const TQelDBDate* d = frame_->Kontrolka<TQelDBDate>(data);
            // Read-only and disabled both count as locked, so the check does not depend on which
            // way the frame locks the date.
            EXPECT_EQ(!d->isReadOnly() && d->isEnabled(), c.okresEdytowalny) << data;
        }
    }
    // The insurance check's page shows its identifier and check date.
    Ustaw("DOK_UBEZP_TYP_DOKUM", Variant(std::string("W")));
    // The search runs inside the current page, where editors are named after their fields. A
    // same-named editor on another page would not satisfy it. The page has to be fetched again
    // after each change of kind.
    QWidget* strona = frame_->Kontrolka<QStackedWidget>("pcDokument")->currentWidget();
    EXPECT_NE(strona->findChild<QWidget*>("DOK_UBEZP_NUMER"), nullptr);
    EXPECT_NE(strona->findChild<QWidget*>("DOK_UBEZP_DATA_WYST"), nullptr);
    // The insurance card asks its number (the NFZ check 2012) and its NIP.
    Ustaw("DOK_UBEZP_TYP_DOKUM", Variant(std::string("U")));
    strona = frame_->Kontrolka<QStackedWidget>("pcDokument")->currentWidget();
    EXPECT_NE(strona->findChild<QWidget*>("DOK_UBEZP_NUMER"), nullptr);
    EXPECT_NE(strona->findChild<QWidget*>("DOK_UBEZP_NAZWA"), nullptr);
    // The guardian only on a carer's statement.
    Ustaw("DOK_UBEZP_TYP_DOKUM", Variant(std::string("O")));
    // The document kind stays 'O' through both steps, so the guardian panel is shown to follow the
    // type of statement: 'O' shows it, 'P' hides it.
    Ustaw("DOK_UBEZP_OSW_TYP", Variant(std::string("O")));
    EXPECT_FALSE(frame_->Kontrolka<QWidget>("pnlOpiekun")->isHidden());
    Ustaw("DOK_UBEZP_OSW_TYP", Variant(std::string("P")));
    EXPECT_TRUE(frame_->Kontrolka<QWidget>("pnlOpiekun")->isHidden());
    // The referral number's caption follows the basis.
    Ustaw("PODSTAWA", Variant(std::string("D")));
    EXPECT_EQ(frame_->Kontrolka<QLabel>("lbNumerZgl")->text(), "nr karty DILO");
    Ustaw("PODSTAWA", Variant(std::string("S")));
    EXPECT_EQ(frame_->Kontrolka<QLabel>("lbNumerZgl")->text(), "nr skierowania");
}

TEST_F(PodstawaPrzyjeciaFrame, EnterInTheContractCodeChoosesTheFirmOfItsMiddlePart)
{
    Install();
    host_->show();
    // The basis starts as 'B', so the 'S' expected below shows that choosing a firm by its code
    // also turns the visit into one on a referral.
    Ustaw("PODSTAWA", Variant(std::string("B")));
    // Both 'a' and 'b' are codes of stored firms. Taking the first part would give firm 40; the
    // expected 41 shows that the middle one is used.
    frame_->Kontrolka<TQelDBEdit>("edKontrakt")->setText("a/b/c");
    // Shift+Enter goes first, while no firm is set. After a plain Enter a wrongly accepted key
    // could not be told from the earlier choice.
    QTest::keyClick(frame_->Kontrolka<TQelDBEdit>("edKontrakt"), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(Wizyta().FieldByName("SKR_FIRMA").IsNull()) << "shift+Enter is no choice";
    QTest::keyClick(frame_->Kontrolka<TQelDBEdit>("edKontrakt"), Qt::Key_Return);
    EXPECT_EQ(Wizyta().FieldByName("SKR_FIRMA").AsInteger(), 41);
    EXPECT_EQ(Wizyta().FieldByName("PODSTAWA").AsString(), "S");
    EXPECT_TRUE(answers_->errors.empty());

    // A code naming no firm is told; nothing changes and the record stays in edit.
    frame_->Kontrolka<TQelDBEdit>("edKontrakt")->setText("x/zz");
    QTest::keyClick(frame_->Kontrolka<TQelDBEdit>("edKontrakt"), Qt::Key_Return);
    EXPECT_EQ(answers_->errors, std::vector<std::string>{"Brak firmy o kodzie świadczeniodawcy : zz"});
    EXPECT_EQ(Wizyta().FieldByName("SKR_FIRMA").AsInteger(), 41);
    EXPECT_NE(Wizyta().State(), TDataSetState::dsBrowse);
}

// Chooses the first row found for the name in the register look-up the
// frame opens next.
template <class T> void WybierzWLookUp(const char* nazwa)
{
    qeltest::WhenModal([nazwa](QWidget* okno) {
        auto* form = qobject_cast<T*>(okno);
        // An ASSERT inside the lambda leaves the lambda, not the test. The steps after the look-up
        // still run and may report further failures.
        ASSERT_NE(form, nullptr);
        form->edNazwa->setText(nazwa);
        form->Search();
        ASSERT_GT(form->DataSet()->RecordCount(), 0) << nazwa;
        form->Grid()->setCurrentCell(0, 0);
        form->Pobierz();
    });
}

TEST_F(PodstawaPrzyjeciaFrame, TheChosenDoctorAndFirmFillTheReferral)
{
    Exec("UPDATE OSOBY SET SYMBOL = '7654321', TYP_PERSONELU = '12' WHERE KLUCZ = 5");
    OtoczeniePodstawy o = frame_->Otoczenie();
    // Makes firm 40 our own, which turns firm 41 into the foreign one in the table below.
    o.WlasnaFirma = 40;
    frame_->UstawOtoczenie(o);
    Install();
    Ustaw("PODSTAWA", Variant(std::string("B")));
    // Emptied on purpose, to see the date filled in. The expected value is the bare date of kNow,
    // without its 11:30.
    Ustaw("SKR_DATA", Variant());
    WybierzWLookUp<TskOsoby>("Lis");
    frame_->Akcja("actSzukajLekarza")->trigger();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(answers_->errors.empty()) << answers_->errors.front();
    TQelClientDataSet& w = Wizyta();
    EXPECT_EQ(w.FieldByName("SKR_LEK_NI").AsString(), "Lis Ewa");
    EXPECT_EQ(w.FieldByName("SKR_LEK_NR").AsString(), "7654321");
    EXPECT_EQ(w.FieldByName("SKR_LEK_TP").AsString(), "12");
    EXPECT_EQ(w.FieldByName("SKR_OSOBA").AsInteger(), 5);
    EXPECT_EQ(w.FieldByName("PODSTAWA").AsString(), "S");
    EXPECT_EQ(w.FieldByName("SKR_DATA").AsDateTime(), DateOf(kNow)) << "an empty date becomes today";
    EXPECT_TRUE(frame_->Kontrolka<TQelDBButtonedEdit>("edLekarz")->RightButtonVisible());
    frame_->WyczyscLekarza();
    for (const char* pole : {"SKR_LEK_NI", "SKR_LEK_NR", "SKR_LEK_TP", "SKR_OSOBA"})
        EXPECT_TRUE(w.FieldByName(pole).IsNull()) << pole;

    // Another firm's referral names no unit of ours; our own keeps it.
    const struct {
        const char* nazwa;
        std::int64_t firma;
        const char* kod;
        bool zakladZostaje;
    } cases[] = {{"Przychodnia", 41, "b", false}, {"Szpital", 40, "a", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // Set again in each round, because the first round, with the foreign firm, clears it. The
        // second needs a value to keep.
        Ustaw("SKR_ZAKLAD", Variant(std::int64_t{10}));
        WybierzWLookUp<TskFirmy>(c.nazwa);
        frame_->Akcja("actSzukajFirmy")->trigger();
        EXPECT_EQ(w.FieldByName("SKR_FIRMA").AsInteger(), c.firma);
        EXPECT_EQ(w.FieldByName("SKR_KONTRAKT").AsString(), c.kod);
        EXPECT_EQ(w.FieldByName("SKR_ZAKLAD").IsNull(), !c.zakladZostaje);
    }
    frame_->WyczyscFirme();
    EXPECT_NE(w.State(), TDataSetState::dsBrowse) << "the owner posts, never the frame";
    EXPECT_TRUE(w.FieldByName("SKR_FIRMA").IsNull());
    EXPECT_TRUE(w.FieldByName("SKR_KONTRAKT").IsNull());
}

// The visit starts without a firm, so the unit brings in our own firm 40 together with its code.
// Clearing the unit removes its three fields and leaves the firm.
TEST_F(PodstawaPrzyjeciaFrame, AnOwnUnitBringsItsCodesAndOurFirm)
{
    Exec("UPDATE ZAKLADY SET NRJEDNOSTKI = '0001', SYMBOL = '1500' WHERE KLUCZ = 10");
    OtoczeniePodstawy o = frame_->Otoczenie();
    o.WlasnaFirma = 40;
    frame_->UstawOtoczenie(o);
    Install();
    // The answer to the look-up is prepared first, since WybierzJednostke opens the window and
    // waits for it.
    WybierzWLookUp<TskZaklady>("Poradnia");
    frame_->WybierzJednostke();
    TQelClientDataSet& w = Wizyta();
    EXPECT_EQ(w.FieldByName("SKR_JEDN").AsString(), "0001");
    EXPECT_EQ(w.FieldByName("SKR_JEDN_VIII").AsString(), "1500");
    EXPECT_EQ(w.FieldByName("SKR_ZAKLAD").AsInteger(), 10);
    EXPECT_EQ(w.FieldByName("SKR_FIRMA").AsInteger(), 40) << "no firm yet: ours";
    EXPECT_EQ(w.FieldByName("SKR_KONTRAKT").AsString(), "a");
    EXPECT_TRUE(frame_->Kontrolka<TQelDBButtonedEdit>("edZaklad")->RightButtonVisible());
    frame_->WyczyscJednostke();
    for (const char* pole : {"SKR_JEDN", "SKR_JEDN_VIII", "SKR_ZAKLAD"})
        EXPECT_TRUE(w.FieldByName(pole).IsNull()) << pole;
    EXPECT_EQ(w.FieldByName("SKR_FIRMA").AsInteger(), 40);
}

// Against the clock of 10 June 2024 one stored visit is some three months old and the other
// fourteen years. The default settings offer one row; with old referrals allowed in the unit's
// DANE, both appear.
TEST_F(PodstawaPrzyjeciaFrame, EarlierReferralsAreLookedBackForAsTheUnitSays)
{
    Install();
    StoredVisit(101, Day(2024, 3, 1), "1111111");
    StoredVisit(102, Day(2010, 3, 1), "2222222");
    // Names the unit whose settings decide how far back to look; the loop rewrites the DANE of
    // this same unit 10.
    frame_->SkierowaniaDlaZakladu = 10;
    const std::string platnik = Wizyta().FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString();
    const struct {
        const char* ustawienia;
        int wierszy;
    } cases[] = {{"[Domyslne]\r\n", 1}, {"[Domyslne]\r\nUwzgledniacStareSkierowania=T\r\n", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ustawienia);
        Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = 10", {Variant(std::string(c.ustawienia))});
        // Starts at -1, so a window that never opened is not mistaken for an empty list.
        int pokazane = -1;
        qeltest::WhenModal([&](QWidget* okno) {
            auto* skSkierowania = qobject_cast<TskSkierowania*>(okno);
            ASSERT_NE(skSkierowania, nullptr);
            TQelClientDataSet* ds = skSkierowania->DataSet();
            ASSERT_NE(ds, nullptr);
            pokazane = ds->RecordCount();
            ds->First();
            skSkierowania->Grid()->setCurrentCell(0, 0);
            skSkierowania->Pobierz();
        });
        frame_->UbiegleSkierowania(0, false);
        EXPECT_EQ(pokazane, c.wierszy);
        // Checks just that a number was copied. Which of the two visits stands in the first row is
        // not fixed here.
        EXPECT_FALSE(Wizyta().FieldByName("SKR_LEK_NR").AsString().empty());
        EXPECT_EQ(Wizyta().FieldByName("CHOROBAZAS1").AsString(), "J45.9");
        EXPECT_EQ(Wizyta().FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), platnik) << "today's payer stays";
    }
    EXPECT_EQ(frame_->TrybUbSkierowania(), 0);

    // Nothing in the bookings: a refusal, the mode kept for the button.
    EXPECT_THROW(
        {
            try {
                frame_->UbiegleSkierowania(1, false);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Brak wcześniejszych skierowań");
                throw;
            }
        },
        Error);
    EXPECT_EQ(frame_->TrybUbSkierowania(), 1);
}

TEST_F(PodstawaPrzyjeciaFrame, ThePatientHimselfIsRefusedAsInsurer)
{
    Install();
    office_->dmPacjenci().Pacjenci.Close();
    office_->dmPacjenci().SetKluczPacjenta(1);
    frame_->UpdateFormState();
    ASSERT_TRUE(frame_->Akcja("actWyborUbezpieczyciela")->isEnabled()) << "insured as a family member";
    // The patient himself is tried first and the other patient second. Errors are cleared at the
    // start of each round, so the empty list checked after the loop speaks for the second choice
    // alone.
    for (const char* nazwisko : {"Kowalski", "Nowakowska"}) {
        SCOPED_TRACE(nazwisko);
        answers_->errors.clear();
        qeltest::WhenModal([&, nazwisko](QWidget* okno) {
            auto* skPacjenci = qobject_cast<TskPacjenci*>(okno);
            ASSERT_NE(skPacjenci, nullptr);
            skPacjenci->edNazwa->setText(nazwisko);
            skPacjenci->Search();
            ASSERT_GT(skPacjenci->DataSet()->RecordCount(), 0);
            skPacjenci->Grid()->setCurrentCell(0, 0);
            skPacjenci->Pobierz();
        });
        frame_->Akcja("actWyborUbezpieczyciela")->trigger();
    }
    TQelClientDataSet& p = office_->dmPacjenci().Pacjenci;
    EXPECT_EQ(p.FieldByName("UBEZPIECZYCIEL").AsInteger(), 2);
    EXPECT_TRUE(answers_->errors.empty()) << "the other patient is taken";
    p.Cancel();
}

TEST_F(PodstawaPrzyjeciaFrame, ChoosingTheSamePatientShowsTheRefusal)
{
    Install();
    qeltest::WhenModal([&](QWidget* okno) {
        auto* skPacjenci = qobject_cast<TskPacjenci*>(okno);
            ASSERT_NE(skPacjenci, nullptr);
        skPacjenci->edNazwa->setText("Kowalski");
        skPacjenci->Search();
        skPacjenci->Grid()->setCurrentCell(0, 0);
        skPacjenci->Pobierz();
    });
    frame_->Akcja("actWyborUbezpieczyciela")->trigger();
    EXPECT_EQ(answers_->errors, std::vector<std::string>{"To jest ten sam pacjent"});
    EXPECT_TRUE(office_->dmPacjenci().Pacjenci.FieldByName("UBEZPIECZYCIEL").IsNull());

    // The patient form is not part of this program yet.
    answers_->errors.clear();
    // No patient form has been supplied in the surroundings yet, so the action ends in a message.
    // The same request is repeated below with a form in place.
    frame_->Akcja("actNowyUbezpieczyciel")->trigger();
    EXPECT_EQ(answers_->errors, std::vector<std::string>{"Funkcja jeszcze niedostępna : formularz pacjenta"});
    bool nowy = false, medyczne = false;
    OtoczeniePodstawy o = frame_->Otoczenie();
    // The form captures locals of this test by reference, so it may be called only while the test
    // body runs. Both flags start false and turn true only if the form is called for a new patient
    // with the MEDYCZNE state already set on the dataset.
    o.FormularzPacjenta = [&](TdmPacjenci& modul, bool n) {
        nowy = n;
        medyczne = modul.Pacjenci.GetQelDataSetCustomState().ReadAsBoolean("STAN", "MEDYCZNE");
        // False means the form was cancelled, so no insurer may be written.
        return false;
    };
    frame_->UstawOtoczenie(o);
    frame_->NowyUbezpieczyciel();
    EXPECT_TRUE(nowy);
    EXPECT_TRUE(medyczne);
    EXPECT_TRUE(office_->dmPacjenci().Pacjenci.FieldByName("UBEZPIECZYCIEL").IsNull()) << "cancelled";
}

TEST_F(PodstawaPrzyjeciaFrame, ClearingTheReferralAsksFirst)
{
    Install();
    Ustaw("SKR_LEK_NR", Variant(std::string("1234567")));
    Ustaw("PODSTAWA", Variant(std::string("S")));
    // The refusal is tried first, since agreeing wipes the data that the refusal must leave alone.
    // After a yes the basis is 'B', not empty.
    for (const bool tak : {false, true}) {
        // A new script for each round keeps the list of questions at one entry. It has to be
        // installed again, as the global interaction still holds the old object.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{tak});
        SetUserInteraction(answers_);
        frame_->Akcja("actUsunSkierowanie")->trigger();
        EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć dane skierowania ?"});
        EXPECT_EQ(Wizyta().FieldByName("SKR_LEK_NR").AsString(), tak ? "" : "1234567");
        EXPECT_EQ(Wizyta().FieldByName("PODSTAWA").AsString(), tak ? "B" : "S");
    }
}

TEST_F(PodstawaPrzyjeciaFrame, TheInsuranceCheckRunsThroughTheBrokerAfterTheQuestion)
{
    Install();
    EXPECT_FALSE(frame_->Kontrolka<QPushButton>("btnSprawdzUprawnienia")->isHidden());
    for (const bool tak : {false, true}) {
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{tak});
        SetUserInteraction(answers_);
        frame_->Kontrolka<QPushButton>("btnSprawdzUprawnienia")->click();
        EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy sprawdzić uprawnienia pacjenta ?"});
        // The broker lives through both rounds and its list grows: still 0 after the refusal, 1
        // after the consent.
        EXPECT_EQ(broker_.pytania.size(), tak ? 1u : 0u);
    }
    EXPECT_EQ(broker_.pytania, std::vector<std::string>{"lekarz/80010112345"});
    // Read from the table and not from the dataset, so it shows that the broker's status was
    // really stored.
    EXPECT_EQ(Value("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = 1").AsString(), "11");

    // No login, or the patient being edited: no check offered.
    OtoczeniePodstawy bez = frame_->Otoczenie();
    // The login name stays; a missing password is enough to withdraw the button after the next
    // Install.
    bez.Ewus.psw.clear();
    frame_->UstawOtoczenie(bez);
    Install();
    EXPECT_TRUE(frame_->Kontrolka<QPushButton>("btnSprawdzUprawnienia")->isHidden());
}

TEST_F(PodstawaPrzyjeciaFrame, TheWarningsLineBlinksInRegistration)
{
    office_->SetState("REJESTRACJAPRZYCHODNI");
    Install();
    // These two fields are what makes the visit one based on an e-referral, and so give the line
    // something to say.
    Ustaw("SKR_ROOT", Variant(std::string("2.16.840.1")));
    Ustaw("SKR_EXTENSION", Variant(std::string("123")));
    std::vector<std::string> widziane;
    // Four ticks cover two full cycles. The text comes on the first tick, so the even positions
    // hold it and the odd ones are empty.
    for (int i = 0; i < 4; ++i) {
        frame_->Timer1Timer();
        widziane.push_back(frame_->Kontrolka<QLabel>("LUwagi")->text().toStdString());
    }
    const std::string tekst = widziane[0];
    EXPECT_NE(tekst.find("Rezerwacja na podstawie e-skierowania"), std::string::npos) << tekst;
    EXPECT_EQ(widziane, (std::vector<std::string>{tekst, "", tekst, ""}));

    // In the office it stays.
    office_->SetState("DOZODORLEKARSKI");
    widziane.clear();
    for (int i = 0; i < 2; ++i) {
        frame_->Timer1Timer();
        widziane.push_back(frame_->Kontrolka<QLabel>("LUwagi")->text().toStdString());
    }
    EXPECT_EQ(widziane, (std::vector<std::string>(2, "Wizyta na podstawie e-skierowania")));

    // A click shows the warnings whole, only in registration.
    frame_->LUwagiClick();
    EXPECT_TRUE(answers_->infos.empty()) << "not in the office";

    // The host and the frame get a fixed size and the host is shown, so the frame is laid out at
    // 900 by 700 when the picture is taken.
    host_->resize(900, 700);
    host_->show();
    frame_->resize(900, 700);
    qeltest::SaveScreenshot(frame_, "rmkPodstawaPrzyjecia.png");
}

} // namespace
