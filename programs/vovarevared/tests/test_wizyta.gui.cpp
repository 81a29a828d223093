// The visit at the desk ("Wizyta w rejestracji") docked by the unit choice:
// its fields follow the stay and the user's right, the diagnosis buttons
// follow the diagnosis, and a stay another workstation holds is shown
// read-only with the name of who holds it.
#include "support/DriverOkien.h"
#include "QelControls.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dDeklaracjeNFZ.h"
#include "fRejestracja.h"
#include "prnRejestracja.h"
#include "rPodstawaPrzyjecia.h"
#include "support/DeskWindowTest.h"

#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

// A visit object whose stay another user holds.
class PobytZablokowany : public TobjPrzychodni {
public:
    using TobjPrzychodni::TobjPrzychodni;
    bool PobytDostepny() override { return false; }
    std::string BlokujacyPobyt() override { return "Nowak Jan"; }
};

class DeskVisit : public qel::test::DeskWindowTest {
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ReceptionistWithAPatient();
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
        obj = window->ObiektPrzychodni();
    }
    void FindAndCreate()
    {
        ASSERT_TRUE(d.Type("szukaj wg Pesel", "80010112345"));
        ASSERT_TRUE(d.Key(Qt::Key_Return));
        ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
        ASSERT_TRUE(d.Click("Utwórz"));
        window->OdswiezStany();
        ASSERT_TRUE(interaction->errors.empty()) << interaction->errors.back();
        ASSERT_GT(obj->Pobyt(), 0);
    }
public:
    // What the visit form shows of the stay: its lock line, the register
    // number's editability, the basis frame's lock and the diagnosis buttons.
    struct Widok {
        bool pasekStanu;
        std::string tekstPaska;
        bool numerTylkoDoOdczytu;
        bool podstawaZablokowana;
        bool wybierzRozpoznanie;
        bool wyczyscRozpoznanie;
        bool operator==(const Widok&) const = default;
    };

protected:
    static Widok Stan(TfrmRejestracja& f)
    {
        auto* numer = f.findChild<TQelDBEdit*>("Nr_ksiegi");
        auto* rozpoznanie = f.findChild<TQelButtonedEdit*>("WyborChZas1");
        return {!f.PasekStanu()->isHidden(),       f.PasekStanu()->currentMessage().toStdString(),
                numer->isReadOnly(),               f.PodstawaPrzyjecia()->Blokada,
                rozpoznanie->LeftButtonVisible(),  rozpoznanie->RightButtonVisible()};
    }
    TfrmRejestracja* Wizyta() const { return qobject_cast<TfrmRejestracja*>(window->FRejestracja.data()); }

    qeltest::DriverOkien d;
    TobjPrzychodni* obj = nullptr;
};

void PrintTo(const DeskVisit::Widok& w, std::ostream* os)
{
    *os << "{pasek " << w.pasekStanu << " '" << w.tekstPaska << "', numer ro " << w.numerTylkoDoOdczytu
        << ", podstawa " << w.podstawaZablokowana << ", wybierz " << w.wybierzRozpoznanie << ", wyczyść "
        << w.wyczyscRozpoznanie << "}";
}

TEST_F(DeskVisit, FieldsFollowTheStayAndTheDiagnosisButtonsFollowTheDiagnosis)
{
    TfrmRejestracja* f = Wizyta();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle().toStdString(), "Wizyta w rejestracji");
    // The unit choice shows the schedule board first; the visit is its page.
    ASSERT_TRUE(d.Click("Wizyta w rejestracji"));
    EXPECT_EQ(window->DockPageControl()->currentWidget(), f);
    EXPECT_TRUE(f->GetUserState("EDIT"));
    EXPECT_TRUE(f->GetUserState("NEW"));
    const QStringList etykiety = {"Przyjęcie w", "Nr księgi / NFZ", "Przez", "W dniu", "Rozpoznanie"};
    for (const QString& e : etykiety) {
        QString powod;
        EXPECT_TRUE(d.Find(e, &powod)) << e.toStdString() << ": " << powod.toStdString();
    }
    // The pop-up menu: the desk's visit actions, then closing.
    QStringList pozycje;
    for (QAction* a : f->MenuPodreczne()->actions())
        pozycje << a->text();
    EXPECT_EQ(pozycje, (QStringList{"&Utwórz wizytę", "poprze&Dnia", "&Zapisz zmiany", "Anuluj zmiany", "Usuń wizytę",
                                    "Wyczyść zawartość formatki", "", "Zamknij formatkę"}));
    // No stay: read-only, no lock line.
    EXPECT_EQ(Stan(*f), (Widok{false, "", true, true, false, false}));

    FindAndCreate();
    window->DockPageControl()->setCurrentWidget(f);
    window->OdswiezStany();
    // The desk's clinic controller never reports a lock.
    EXPECT_EQ(Stan(*f), (Widok{false, "", false, false, true, false}));
    EXPECT_EQ(d.Text("Przyjęcie w").toStdString(), "Rejestracja A");
    EXPECT_EQ(d.Text("Przez").toStdString(), "Rejestratorka Anna");
    EXPECT_EQ(d.Text("Nr księgi / NFZ").toStdString(),
              obj->dmPobyty().Pobyty.FieldByName("ZGL_NUMER").AsString());
    // The unit and the person are never typed in.
    EXPECT_TRUE(f->findChild<TQelDBEdit*>("Zgl_zaklad")->isReadOnly());
    EXPECT_TRUE(f->findChild<TQelDBEdit*>("Zgl_osoba")->isReadOnly());

    // A diagnosis typed: the clear button shows; clearing empties it.
    ASSERT_TRUE(d.Type("Rozpoznanie", "J06"));
    ASSERT_TRUE(d.Key(Qt::Key_Tab));
    window->OdswiezStany();
    EXPECT_EQ(obj->dmPobyty().Pobyty.FieldByName("CHOROBAZAS1").AsString(), "J06");
    EXPECT_TRUE(window->ActionList()->GetFormState("POBYTEDIT"));
    EXPECT_EQ(Stan(*f), (Widok{false, "", false, false, true, true}));
    f->WyborChZas1RightButtonClick();
    window->OdswiezStany();
    EXPECT_TRUE(obj->dmPobyty().Pobyty.FieldByName("CHOROBAZAS1").IsNull());
    EXPECT_EQ(Stan(*f), (Widok{false, "", false, false, true, false}));
    // Closing is refused while the stay is edited; saved, it closes.
    EXPECT_FALSE(f->actKoniec->isEnabled());
    ASSERT_TRUE(d.Click("Zapisz", "QAbstractButton"));
    window->OdswiezStany();
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    EXPECT_FALSE(window->ActionList()->GetFormState("POBYTEDIT"));
    EXPECT_TRUE(f->actKoniec->isEnabled());
}

TEST_F(DeskVisit, AStayAnotherUserHoldsIsReadOnlyWithWhoHoldsIt)
{
    FindAndCreate();
    const std::int64_t pobyt = obj->Pobyt();
    KontekstWizyty kontekst;
    kontekst.Variables = &window->Program().ProgramVariables();
    kontekst.Formats = &window->Program().ProgramFormats();
    kontekst.Params = &window->Program().GetParams();
    PobytZablokowany zablokowany(*system, kontekst);
    zablokowany.TypInstalacji = "R";
    zablokowany.SetState("REJESTRACJAPRZYCHODNI");
    zablokowany.UstawPolaczenie(&dataBase->Connection());
    zablokowany.SetZaklad(12);
    zablokowany.FieldByName("Rejestracja").SetAsInteger(12);
    zablokowany.PacjentRejestracji(612, pobyt, false, false, 0);
    ASSERT_EQ(zablokowany.Pobyt(), pobyt);

    FormRef<TqelForm> forma;
    FormOptions o;
    o.unitKey = 12;
    o.unitName = "Rejestracja A";
    o.paramObject = &zablokowany;
    o.masterForm = window.get();
    o.modal = false;
    o.floating = true;
    ExecuteFormByName("TfrmRejestracja", forma, o, "Wizyta w rejestracji");
    auto* f = qobject_cast<TfrmRejestracja*>(forma.data());
    ASSERT_TRUE(f);
    f->UpdateFormState();
    // The user may edit visits, yet nothing of the stay can be changed.
    EXPECT_TRUE(f->GetUserState("EDIT"));
    EXPECT_EQ(Stan(*f), (Widok{true, "Zablokowane przez : Nowak Jan", true, true, false, false}));
    EXPECT_FALSE(f->GetFormState("CANEDIT"));
    EXPECT_TRUE(f->findChild<TQelDBEdit*>("Zgl_data")->isReadOnly());
    EXPECT_TRUE(f->findChild<TQelDBEdit*>("CHOROBAZAS1")->isReadOnly());
    delete forma.data();
}

// "Drukuj" docks the registration printouts over the desk's controller and
// declarations; a second click brings the same form forward. Without a
// firm contract of the stay the firm contract action stays disabled.
TEST_F(DeskVisit, PrintoutsDockOnceAndTheFirmContractNeedsAContract)
{
    FindAndCreate();
    EXPECT_FALSE(window->ActionList()->GetFormState("UMOWAZFIRMA"));
    QString powod;
    EXPECT_FALSE(d.Find("Umowa z firmą", &powod));
    ASSERT_TRUE(d.Click("Rejestracja", "QToolBoxButton"));
    ASSERT_TRUE(d.Click("Drukuj"));
    window->OdswiezStany();
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    auto* druki = qobject_cast<TprnRejestracja*>(window->FDrukowanie.data());
    ASSERT_TRUE(druki);
    EXPECT_EQ(druki->windowTitle().toStdString(), "Raporty rejestracji przychodni");
    EXPECT_EQ(druki->ParamObject(), obj);
    EXPECT_EQ(druki->FdmDeklaracjeNFZ, static_cast<void*>(window->DeklaracjeNFZ()));
    EXPECT_EQ(druki->ArgsAsString(0), "OSB;DK1;DK2;DK3;ZLP;ZLD;APR");
    EXPECT_EQ(window->DockPageControl()->currentWidget(), druki);
    EXPECT_TRUE(window->ActionList()->GetFormState("DRUKOWANIE"));
    window->DockPageControl()->setCurrentWidget(window->FRejestracja.data());
    ASSERT_TRUE(d.Click("Drukuj"));
    EXPECT_EQ(window->FDrukowanie.data(), druki);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), druki);
}

} // namespace
