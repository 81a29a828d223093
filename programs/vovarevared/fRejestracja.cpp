/*
 * Shows the desk's current visit and lets the user edit it, without datasets of its own. The
 * constructor builds unbound controls; the first Install takes the visit controller, binds the
 * controls to its patient and stay datasets, adds the admission basis frame and builds the menus
 * from the main window's actions. From then on ActionListQelTestForm derives from the stay, the
 * user's right and the lock whether editing is allowed, and passes that to the panel, the frame
 * and the diagnosis buttons. The diagnosis handlers change only the dataset; saving is left to the
 * main window's action.
 */
#include "fRejestracja.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelMenuItems.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "oDaneWizyty.h"
#include "rPodstawaPrzyjecia.h"
#include "tSeekICD10.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

bool WEdycji(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// A field that must never be editable is also made not lockable, which keeps it out of the
// read-only switching that CanEdit applies to the whole panel. Otherwise, unlocking the panel
// could make it writable.
TQelDBEdit* Pole(QWidget* rodzic, const char* nazwa, bool zawszeTylkoDoOdczytu)
{
    auto* e = new TQelDBEdit(rodzic);
    e->setObjectName(nazwa);
    if (zawszeTylkoDoOdczytu) {
        e->SetReadOnly(true);
        e->SetLockable(false);
    }
    return e;
}

} // namespace

// The controls are created without data, since the controller arrives only with Install. The
// destructor relies on all the edits existing even if Install never ran.
TfrmRejestracja::TfrmRejestracja(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("TfrmRejestracja");
    setWindowTitle(QString::fromUtf8("Wizyta w rejestracji"));
    // These parameters describe the right to ask about and are written before Install and the
    // state handler query GetUserState("EDIT").
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "REJESTRACJA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "R");

    // The top panel: the patient's PESEL and name with address.
    auto* gora = new QWidget(Client());
    gora->setObjectName("pnlGora");
    auto* lg = new QHBoxLayout(gora);
    lg->setContentsMargins(0, 0, 0, 0);
    QFont duza = font();
    duza.setPointSize(15);
    edNazwImieAdres_ = Pole(gora, "NazwImieAdres", true);
    edPesel_ = Pole(gora, "PESEL", true);
    edPesel_->setAlignment(Qt::AlignRight);
    // Without a frame and with a clear background the two read-only edits look like headings, yet
    // remain bound fields.
    for (TQelDBEdit* e : {edNazwImieAdres_, edPesel_}) {
        e->setFont(duza);
        e->setFrame(false);
        e->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    }
    edPesel_->setMaximumWidth(180);
    lg->addWidget(edNazwImieAdres_, 1);
    lg->addWidget(edPesel_);
    ClientLayout()->addWidget(gora);

    // The page of the current visit; the tab itself is hidden.
    strony_ = new QTabWidget(Client());
    strony_->setObjectName("pcStrony");
    strony_->tabBar()->hide();
    auto* strona = new QWidget(strony_);
    strona->setObjectName("tsBiezacaWizyta");
    auto* ls = new QVBoxLayout(strona);
    pnlPobyt_ = new QWidget(strona);
    pnlPobyt_->setObjectName("pnlPobyt");
    auto* siatka = new QGridLayout(pnlPobyt_);
    siatka->setContentsMargins(0, 0, 0, 0);
    edZglZaklad_ = Pole(pnlPobyt_, "Zgl_zaklad", true);
    edNrKsiegi_ = Pole(pnlPobyt_, "Nr_ksiegi", false);
    edZglNumerNFZ_ = Pole(pnlPobyt_, "zgl_numer_NFZ", false);
    edZglOsoba_ = Pole(pnlPobyt_, "Zgl_osoba", true);
    edZglData_ = Pole(pnlPobyt_, "Zgl_data", false);
    edChorobaZas1_ = Pole(pnlPobyt_, "CHOROBAZAS1", false);
    edChorobaZas1_->setMaximumWidth(90);
    WyborChZas1_ = new TQelDBButtonedEdit(pnlPobyt_);
    WyborChZas1_->setObjectName("WyborChZas1");
    // The text cannot be typed into and stays out of the panel's lock switching; the value changes
    // through the two buttons, whose visibility the state handler controls.
    WyborChZas1_->SetReadOnly(true);
    SetControlLockable(WyborChZas1_, false);
    WyborChZas1_->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WyborChZas1LeftButtonClick(); }); };
    WyborChZas1_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { WyborChZas1RightButtonClick(); });
    };
    auto etykieta = [this](const char* tekst, QWidget* pole) {
        auto* l = new QLabel(QString::fromUtf8(tekst), pnlPobyt_);
        l->setBuddy(pole);
        return l;
    };
    siatka->addWidget(etykieta("Przyjęcie w", edZglZaklad_), 0, 0);
    // The last two numbers are the spans: one row and three columns, so the field fills columns 1
    // to 3 beside its label.
    siatka->addWidget(edZglZaklad_, 0, 1, 1, 3);
    siatka->addWidget(etykieta("Nr księgi / NFZ", edNrKsiegi_), 1, 0);
    siatka->addWidget(edNrKsiegi_, 1, 1);
    siatka->addWidget(edZglNumerNFZ_, 1, 2, 1, 2);
    siatka->addWidget(etykieta("Przez", edZglOsoba_), 2, 0);
    siatka->addWidget(edZglOsoba_, 2, 1, 1, 3);
    siatka->addWidget(etykieta("W dniu", edZglData_), 3, 0);
    siatka->addWidget(edZglData_, 3, 1);
    siatka->addWidget(etykieta("Rozpoznanie", edChorobaZas1_), 4, 0);
    siatka->addWidget(edChorobaZas1_, 4, 1);
    siatka->addWidget(WyborChZas1_, 4, 2, 1, 2);
    // Column 3 takes the spare width, so the wide fields grow while the short ones in column 1
    // keep their size.
    siatka->setColumnStretch(3, 1);
    ls->addWidget(pnlPobyt_);
    auto* pnlPodstawa = new QWidget(strona);
    // The container stays empty until Install, which looks it up by this name and uses the result
    // without a check. The two names must stay equal.
    pnlPodstawa->setObjectName("pnlPodstawaPrzyjecia");
    auto* lp = new QVBoxLayout(pnlPodstawa);
    lp->setContentsMargins(0, 0, 0, 0);
    ls->addWidget(pnlPodstawa, 1);
    strony_->addTab(strona, QString::fromUtf8("Bieżąca wizyta"));
    ClientLayout()->addWidget(strony_, 1);

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar");
    statusBar_->setSizeGripEnabled(false);
    // Hidden until the state handler has a lock to report.
    statusBar_->hide();
    layout()->addWidget(statusBar_);

    // The stay panel follows the edit permission (read-only switching only).
    actCanEdit_ = new TQelAction(QString(), ActionList());
    actCanEdit_->setObjectName("CanEdit");
    // POBYTDOSTEPNY and CANEDIT are set in ActionListQelTestForm, while EDIT in the last group is
    // the user's right. A renamed state has to be changed in both places.
    actCanEdit_->SetActionStates("[SYSTEM]\nPOBYTDOSTEPNY\n[FORM]\nCANEDIT\n[USER]\nEDIT");
    actCanEdit_->SetAlterReadOnly(true);
    actCanEdit_->SetAlterVisible(false);
    actCanEdit_->SetAlterEnabled(false);
    actCanEdit_->LinkControl(pnlPobyt_);
}

TfrmRejestracja::~TfrmRejestracja()
{
    // The bound edits let go of the controller's datasets first.
    for (TQelDBEdit* e : {edPesel_, edNazwImieAdres_, edZglZaklad_, edNrKsiegi_, edZglNumerNFZ_, edZglOsoba_,
                          edZglData_, edChorobaZas1_})
        e->SetDataSource(nullptr, {});
    WyborChZas1_->SetDataField(nullptr, {}, {});
    // The frame was installed on the controller's datasets, so it goes now and not with the other
    // children in the base destructor. Qt takes a deleted child off its parent, so it is not
    // deleted twice, and a null pointer is harmless when Install never ran.
    delete rmkPodstawaPrzyjecia_;
    rmkPodstawaPrzyjecia_ = nullptr;
}

// Looks up one of the main window's actions by object name. Null means there is no main window, no
// action list or no action of that name, and callers must allow for it.
TQelCustomAction* TfrmRejestracja::AkcjaGlowna(const char* nazwa) const
{
    if (!FMasterForm)
        return nullptr;
    auto* glowne = qobject_cast<TqelForm*>(FMasterForm.data());
    // A TqelForm hands over its list directly; in any other kind of main window the list is
    // searched for among its children.
    TQelActionList* lista = glowne ? glowne->ActionList() : FMasterForm->findChild<TQelActionList*>();
    if (!lista)
        return nullptr;
    for (TQelCustomAction* a : lista->Actions())
        if (a->objectName() == QLatin1String(nazwa))
            return a;
    return nullptr;
}

// Called once, from the first Install, because a second call would build the menus and buttons
// again. The entries carry the main window's own action objects, not copies made for this form.
void TfrmRejestracja::UtworzMenu()
{
    // The main window's visit actions, on buttons, in the menu "Wizyta" and
    // in the pop-up menu.
    const std::pair<const char*, const char*> akcje[] = {{"actUtworz", "&Utwórz wizytę"},
                                                         {"actPoprzednia", "poprze&Dnia"},
                                                         {"actZapisz", "&Zapisz zmiany"},
                                                         {"actAnuluj", "Anuluj zmiany"},
                                                         {"actUsun", "Usuń wizytę"},
                                                         {"actWyczysc", "Wyczyść zawartość formatki"}};
    auto* pasek = new QMenuBar(this);
    pasek->setObjectName("mmRejestracja");
    mnWizyta_ = pasek->addMenu(QStringLiteral("Wizyta"));
    mnWizyta_->setObjectName("mnWizyta");
    pmWizyta_ = new QMenu(this);
    pmWizyta_->setObjectName("pmWizyta");
    // Counts only the buttons actually added, so a missing action leaves no gap. Without
    // actAnuluj, actZapisz gets position 0 and actUsun position 1.
    int pozycja = 0;
    for (const auto& [nazwa, tytul] : akcje) {
        TQelCustomAction* a = AkcjaGlowna(nazwa);
        if (!a)
            continue;
        AddActionMenuItem(mnWizyta_, a, QString::fromUtf8(tytul));
        AddActionMenuItem(pmWizyta_, a, QString::fromUtf8(tytul));
        if (std::string(nazwa) == "actZapisz" || std::string(nazwa) == "actAnuluj" || std::string(nazwa) == "actUsun")
            DodajPrzycisk(a, (std::string("btn") + (nazwa + 3)).c_str(), pozycja++);
    }
    mnWizyta_->addSeparator();
    AddActionMenuItem(mnWizyta_, actKoniec, QString::fromUtf8("Zamknij formatkę"));
    mnWizyta_->addSeparator();
    AddActionMenuItem(mnWizyta_, actDokowanie, QStringLiteral("Dokuj"));
    AddActionMenuItem(mnWizyta_, actOdlaczenie, QString::fromUtf8("Odłącz"));
    pmWizyta_->addSeparator();
    AddActionMenuItem(pmWizyta_, actKoniec, QString::fromUtf8("Zamknij formatkę"));
    // The layout places the bar above its contents and reserves the height for it.
    layout()->setMenuBar(pasek);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmWizyta_->popup(mapToGlobal(p)); });
}

// The binding and the building happen once; the base Install runs on each call. A parameter object
// of another type is refused before anything is bound.
void TfrmRejestracja::Install()
{
    if (!Installed()) {
        obj_ = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        if (!obj_)
            throw Error("Brak obiektu wizyty");
        TQelClientDataSet* pacjenci = &obj_->dmPacjenci().Pacjenci;
        TQelClientDataSet* pobyty = &obj_->dmPobyty().Pobyty;
        edPesel_->SetDataSource(pacjenci, "PESEL");
        edNazwImieAdres_->SetDataSource(pacjenci, "NazwImieAdres");
        edZglZaklad_->SetDataSource(pobyty, "NAZWAZAKLADU");
        edNrKsiegi_->SetDataSource(pobyty, "ZGL_NUMER");
        edZglNumerNFZ_->SetDataSource(pobyty, "zgl_numer_NFZ");
        edZglOsoba_->SetDataSource(pobyty, "OsobyNazwImie");
        edZglData_->SetDataSource(pobyty, "ZGL_DATA");
        edChorobaZas1_->SetDataSource(pobyty, "CHOROBAZAS1");
        // The same column as edChorobaZas1_, here together with the description field OpisChZas1,
        // so the code and its text change together.
        WyborChZas1_->SetDataField(pobyty, "CHOROBAZAS1", "OpisChZas1");
        // The admission basis over the stay, clinic variant.
        QWidget* pnl = findChild<QWidget*>("pnlPodstawaPrzyjecia");
        rmkPodstawaPrzyjecia_ = new TrmkPodstawaPrzyjecia(pnl);
        rmkPodstawaPrzyjecia_->setObjectName("rmkPodstawaPrzyjecia");
        pnl->layout()->addWidget(rmkPodstawaPrzyjecia_);
        // The stay dataset is passed for both dataset parameters. The right is read here only
        // once; later changes reach the frame through Blokada in the state handler.
        rmkPodstawaPrzyjecia_->Install(obj_, pobyty, pobyty, GetUserState("EDIT"), true, false);
        UtworzMenu();
        strony_->setCurrentIndex(0);
        UpdateFormState();
    }
    TqelEditForm::Install();
}

// May run before Install has supplied the controller, hence the early return after the base
// handler. The order below matters, as the later steps use the values worked out in the earlier
// ones.
void TfrmRejestracja::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!obj_)
        return;
    TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
    // 1.
    const bool dostepny = obj_->PobytDostepny();
    SetSystemState("POBYTDOSTEPNY", dostepny);
    // 2.
    SetFormState("EDIT", WEdycji(pobyty));
    // 3.
    const bool jest = MaWiersz(pobyty);
    // Editing needs all three: a stay on view, the user's right and a stay that is available. With
    // a row and the right but a lock, mozna is false, both diagnosis buttons vanish and the lock
    // line appears.
    const bool mozna = jest && GetUserState("EDIT") && dostepny;
    // 4.
    if (rmkPodstawaPrzyjecia_) {
        // Set before the frame's refresh, so that the refresh already works with the new value.
        rmkPodstawaPrzyjecia_->Blokada = !mozna;
        rmkPodstawaPrzyjecia_->UpdateFormState();
    }
    // 5.
    SetFormState("CANEDIT", mozna);
    // 6.
    WyborChZas1_->SetLeftButtonVisible(mozna);
    // Clearing is offered only when there is a code to clear. The field is read last, after the
    // tests have shown that a row exists.
    WyborChZas1_->SetRightButtonVisible(mozna && jest && !Trim(pobyty.FieldByName("CHOROBAZAS1").AsString()).empty());
    // 7.
    if (!jest || dostepny) {
        statusBar_->clearMessage();
        statusBar_->hide();
    } else {
        statusBar_->showMessage(QString::fromStdString("Zablokowane przez : " + obj_->BlokujacyPobyt()));
        statusBar_->show();
    }
}

void TfrmRejestracja::WyborChZas1LeftButtonClick()
{
    if (!obj_)
        return;
    const std::string kod = ExecuteTreeSeek(trSeekICD10_);
    // An empty code means nothing was chosen; the stay is then neither changed nor put into edit.
    if (kod.empty())
        return;
    TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
    // Only a stay being browsed has to enter edit. One already in edit or insert keeps its state,
    // so a new stay remains new.
    if (pobyty.State() == TDataSetState::dsBrowse)
        pobyty.Edit();
    pobyty.FieldByName("CHOROBAZAS1").SetAsString(kod);
    // The change can start an edit and fill the code, so the buttons and states are worked out
    // again.
    UpdateFormState();
}

void TfrmRejestracja::WyborChZas1RightButtonClick()
{
    if (!obj_)
        return;
    TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
    if (pobyty.State() == TDataSetState::dsBrowse)
        pobyty.Edit();
    // Writes an empty Variant instead of an empty string. The refresh that follows finds no code
    // and hides the clear button.
    pobyty.FieldByName("CHOROBAZAS1").SetValue(Variant());
    UpdateFormState();
}

} // namespace qel
