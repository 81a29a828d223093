/*
 * Builds and runs the clinic visit window: it creates pages, side panel and actions in code, binds
 * them to datasets borrowed from the clinic object and turns the condition of those datasets into
 * form states. The constructor makes just the controls; Install takes the TobjPrzychodni from
 * ParamObject, wires it in PowiazDane and applies the unit's settings in UstawieniaDozodoru. From
 * then on a dataset change reaches an observer that ends in UpdateFormState, and
 * ActionListQelTestForm collects the inputs in DaneStanow, lets WyliczStanyWizyty compute the
 * states and applies them to the controls. Handlers write to the same datasets, so their edits
 * return by that route. OdlaczDane undoes the wiring and must run while the borrowed modules still
 * live.
 */
#include "fDozodor.h"

#include "GrupaZakladuFormatki.h"
#include "QelFieldValues.h"
#include "QelNazwyKontrolek.h"
#include "QelNiedostepne.h"
#include "rPodstawaPrzyjecia.h"

#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDocumentTemplates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelRights.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "sFirmy.h"
#include "tSeekICD10.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace qel {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Translates a dataset's state into the enum that DaneStanow hands to the state calculation. Null
// and closed datasets both give Zamkniety, so callers need no check of their own, and a state not
// listed here counts as browsing.
StanZbioru Stan(const TQelClientDataSet* ds)
{
    if (!ds || !ds->Active())
        return StanZbioru::Zamkniety;
    switch (ds->State()) {
    case TDataSetState::dsEdit:
        return StanZbioru::Edycja;
    case TDataSetState::dsInsert:
        return StanZbioru::Wstawianie;
    case TDataSetState::dsInactive:
        return StanZbioru::Zamkniety;
    default:
        return StanZbioru::Przegladanie;
    }
}

// The order of the tests matters: a null pointer or a closed dataset ends the expression before
// IsEmpty is asked.
bool MaWiersz(const TQelClientDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

// These are field names of the visit dataset, in the row order of the diagnosis page and in the
// order the codes reach ListaKodow. The captions below are read with the same index, so the two
// arrays must keep equal length.
const char* const kRozpoznania[] = {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1",
                                    "CHOROBAWSP2", "CHOROBAWSP3", "CHOROBAWSP4", "CHOROBAWSP5"};
// The five accompanying diseases share one caption, on the first of their rows; the empty strings
// only hold the places of the other four.
const char* const kEtykietyRozpoznan[] = {"Choroba zasadnicza", "Kod V - Y", "Kod dodatkowy",
                                          "Choroby współistniejące", "", "", "", ""};

// The first previous-visit item kept in the ICF menu.
constexpr const char* kPoprzednieICF = "Poprzednie dane z wcześniejszej wizyty";

} // namespace

std::unique_ptr<TfrmDozodor> UtworzTfrmDozodor(QWidget* parent) { return std::make_unique<TfrmDozodor>(parent); }

TfrmDozodor::TfrmDozodor(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmDozodor");
    setWindowTitle("Wizyta");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    FGrupaZakladu = "P";
    UtworzStrony();
    // Must follow UtworzStrony: the list in NazwijKontrolki copies the pointer values at the time
    // of the call, and the page builders are what fill them in.
    NazwijKontrolki();
}

void TfrmDozodor::NazwijKontrolki()
{
    // The qel:: prefix selects the free function; the unqualified name would find this method
    // again.
    qel::NazwijKontrolki({
        {"pcStrony", pcStrony},
        {"tsDanePrzyjeciowe", tsDanePrzyjeciowe},
        {"tsRozpoznanie", tsRozpoznanie},
        {"tsObserwacje", tsObserwacje},
        {"tsDlaLekKierujacego", tsDlaLekKierujacego},
        {"tsRehabilitacja", tsRehabilitacja},
        {"tsRehDlaKierujacego", tsRehDlaKierujacego},
        {"tsICF", tsICF},
        {"tsZakresyPorad", tsZakresyPorad},
        {"pnlPodstawaPrzyjecia", pnlPodstawaPrzyjecia},
        {"lbPacjent", lbPacjent},
        {"btnUwagi", btnUwagi},
        {"edRozpoznania", edRozpoznania},
        {"edProcedury", edProcedury},
        {"mmBledyNFZ", mmBledyNFZ},
        {"pnlBledyNFZ", pnlBledyNFZ},
        {"dtPrzData", dtPrzData},
        {"edPrzOsoba", edPrzOsoba},
        {"btnPrzOsoba", btnPrzOsoba},
        {"cbKodSwiadczMZ", cbKodSwiadczMZ},
        {"cbKodSwiadczMZ3", cbKodSwiadczMZ3},
        {"lbKodSwiadczMZ", lbKodSwiadczMZ},
        {"cbTransportCel", cbTransportCel},
        {"edTransportDoplata", edTransportDoplata},
        {"lbTransportCel", lbTransportCel},
        {"lbTransportDoplata", lbTransportDoplata},
        {"cbKodKontynuacji", cbKodKontynuacji},
        {"chkInformacjaDlaKierujacego", chkInformacjaDlaKierujacego},
        {"rgLKSkierSpec", rgLKSkierSpec},
        {"mmICF", mmICF},
        {"btnICF", btnICF},
        {"pmICF", pmICF},
        {"btnWybierzLeczenie", btnWybierzLeczenie},
        {"chkOsobaBiezaca", chkOsobaBiezaca},
        {"chkOsobaBiezaca2", chkOsobaBiezaca2},
        {"grZakresyPorad", grZakresyPorad},
        {"grProceduryFizjoterapii", grProceduryFizjoterapii},
        {"pmGlowne", pmGlowne},
        {"actCanEdit", actCanEdit},
    });
}

TQelCustomAction* TfrmDozodor::Akcja(const std::string& nazwa) const { return AkcjaNazwana(*ActionList(), nazwa); }

// The explicit delete of the frame matters because a child widget left to Qt would be destroyed in
// the QWidget destructor, after the members of this class are already gone.
TfrmDozodor::~TfrmDozodor()
{
    // The frame detaches from the visit's datasets while they still live.
    delete rmkPodstawaPrzyjecia;
    // UstawieniaDozodoru and ActionListQelTestForm test this pointer, so a state pass during the
    // rest of the teardown skips the deleted frame.
    rmkPodstawaPrzyjecia = nullptr;
    OdlaczDane();
    memoEditBadanie_.SetZestaw("");
    memoEditPacjent_.SetZestaw("");
    // The editors were given a raw pointer to akcjaMemo_. It is withdrawn while both sides exist,
    // so the order in which the members are destroyed no longer matters.
    memoEditBadanie_.SetQeAction(nullptr);
    memoEditPacjent_.SetQeAction(nullptr);
}

// --- building the form --------------------------------------------------------

TQelScrollBox* TfrmDozodor::NowaStrona(const QString& tytul, QWidget*& strona)
{
    // The page goes out through the reference parameter and the scroll box is the return value;
    // the caller builds its content in a separate widget and hands it to the box with setWidget.
    strona = new QWidget;
    auto* l = new QVBoxLayout(strona);
    auto* box = new TQelScrollBox(strona);
    box->setWidgetResizable(true);
    l->addWidget(box);
    pcStrony->addTab(strona, tytul);
    // The title is kept as a property besides the tab text, which UstawWidocznoscStrony rewrites.
    strona->setProperty("TytulStrony", tytul);
    // UtworzStrony links everything collected here to actCanEdit once the pages exist, so a page
    // made by this helper follows the edit lock as a whole.
    obszaryCanEdit_.push_back(box);
    return box;
}

// Makes a memo that will be bound to the visit's memo record. The PoleDanych property is the
// contract: PowiazDane walks through the memos of the form and binds those that carry it to the
// field of that name. A memo meant for another dataset has to be made without this helper and
// bound by hand, as mmUWAGI and mmICF are.
TQelDBMemo* TfrmDozodor::Memo(QWidget* rodzic, const std::string& pole)
{
    auto* m = new TQelDBMemo(rodzic);
    m->setObjectName(Q("mm" + pole));
    m->setProperty("PoleDanych", Q(pole));
    return m;
}

// Makes the button that copies one text from the previous visit. The name is normally a field of
// both memo records; "ICD10" is a special name that stands for the group of diagnosis codes and
// gets its own branch in the state pass.
QPushButton* TfrmDozodor::Kopia(QWidget* rodzic, const std::string& pole)
{
    auto* b = new QPushButton("<<", rodzic);
    b->setObjectName(Q("btnKopia" + pole));
    b->setToolTip("Kopiuj z poprzedniej wizyty");
    // The field name is captured by value, since the reference parameter ends with this call.
    // Exceptions stop inside the lambda because Qt does not support letting them leave a slot
    // through the event loop; the other click handlers here that may throw are wrapped alike.
    connect(b, &QPushButton::clicked, this, [this, pole] {
        try {
            KopiujZPoprzedniej(pole);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    // The pair is what lets ActionListQelTestForm enable each button by looking at its own field.
    KopiePoprzedniej.emplace_back(b, pole);
    return b;
}

// Builds the whole client area in dependency order: the edit action, the pages, the side panel
// with its actions, and last the text editors, which need the tab widget and the actions.
void TfrmDozodor::UtworzStrony()
{
    auto* top = new QHBoxLayout;
    lbPacjent = new QLabel(Client());
    lbPacjent->setObjectName("lbPacjent");
    btnUwagi = new QPushButton("?", Client());
    btnUwagi->setObjectName("btnUwagi");
    btnUwagi->setVisible(false);
    connect(btnUwagi, &QPushButton::clicked, this, [this] {
        try {
            UwagiDoPacjentaClick();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    top->addWidget(lbPacjent, 1);
    top->addWidget(btnUwagi);
    ClientLayout()->addLayout(top);

    auto* body = new QHBoxLayout;
    pcStrony = new QTabWidget(Client());
    pcStrony->setObjectName("pcStrony");
    body->addWidget(pcStrony, 1);

    actCanEdit = new TQelAction("CanEdit", ActionList());
    // Names the states needed for editing by their section: a system state, two form states, one
    // of them negated, and a user state. ActionListQelTestForm sets the system and form ones on
    // each pass under exactly these names.
    actCanEdit->SetActionStates("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nCANEDIT\n!ANULOWANA\n[USER]\nEDIT");
    // When the action is inactive, the linked areas turn read-only but stay visible and enabled,
    // so a locked visit can still be read and scrolled.
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->SetAlterVisible(false);
    actCanEdit->SetAlterEnabled(false);

    // The order of these calls is the order of the tabs, because each builder appends its page to
    // pcStrony.
    UtworzDanePrzyjeciowe();
    UtworzRozpoznanie();
    UtworzObserwacje();
    UtworzDlaLekKierujacego();
    UtworzRehabilitacje();
    UtworzRehDlaKierujacego();
    UtworzICF();
    UtworzZakresyPorad();
    // Building the side panel also runs UtworzAkcjeWizyty and UtworzAkcjeProcedurOkresu, so code
    // that needs their actions belongs after this line.
    body->addWidget(UtworzPanelBoczny());
    ClientLayout()->addLayout(body, 1);

    for (QWidget* w : obszaryCanEdit_)
        actCanEdit->LinkControl(w);

    stronyBadania_ = std::make_unique<TStronyMemo>(pcStrony);
    stronyPacjenta_ = std::make_unique<TStronyMemo>(pcStrony);
    akcjaMemo_ = std::make_unique<TMemoAkcjaQt>(actCanEdit);
    UtworzAkcjeTekstow();
    pmBadanie_ = new TMemoPopupMenu(this);
    pmBadanie_->setObjectName("pmBadanie");
    for (TQelAction* a : {actInitBadanie, actDanePoprzBadania, actPoprzBadanie})
        pmBadanie_->addAction(a);
    // These entries are added by text alone. Oferuj later compares that text with an action's
    // caption to show or hide the entry, so a caption changed in one place only would leave the
    // entry untouched.
    for (const char* t :
         {"Zapisz", "Anuluj", "Załączniki", "Karty pacjenta", "Dołącz wizytę do karty pacjenta", "Dokowanie", "Odłączenie"})
        pmBadanie_->addAction(Q(t));
    for (auto* e : {&memoEditBadanie_, &memoEditPacjent_}) {
        e->SetQeAction(akcjaMemo_.get());
        // The callback is attached in the constructor, when there is no clinic object yet, hence
        // the null test. In basic-data mode no set is read even with the object present.
        e->OnOdczytZestawu = [this](TQelMemoEditObject& edytor) {
            if (!FTylkoPodstawoweDane && FobjPrzychodni)
                FobjPrzychodni->OdczytZestawu(edytor);
        };
    }
    memoEditBadanie_.SetPageControl(stronyBadania_.get());
    memoEditBadanie_.SetPopupMenu(pmBadanie_);
    memoEditBadanie_.SetQelMemoRecordDataSet(&BadanieMemoDataSet);
    memoEditPacjent_.SetPageControl(stronyPacjenta_.get());
    memoEditPacjent_.SetQelMemoRecordDataSet(&PacjenciMemoDataSet);
    BadanieMemoDataSet.Name = "BadanieMemoDataSet";
    PacjenciMemoDataSet.Name = "PacjenciMemoDataSet";
}

// Builds the admission page: a place for the admission-basis frame, the form rows and the panel of
// NFZ errors. Nothing is bound to data here; PowiazDane does that later.
QWidget* TfrmDozodor::UtworzDanePrzyjeciowe()
{
    TQelScrollBox* box = NowaStrona("Dane przyjęciowe", tsDanePrzyjeciowe);
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    // The admission-basis frame (TrmkPodstawaPrzyjecia) is placed in this
    // container when the form is wired with it.
    pnlPodstawaPrzyjecia = new QWidget(w);
    pnlPodstawaPrzyjecia->setObjectName("pnlPodstawaPrzyjecia");
    // A layout created with a widget as its parent installs itself there, which is why Install can
    // reach it through layout() when it adds the frame.
    new QVBoxLayout(pnlPodstawaPrzyjecia);
    l->addWidget(pnlPodstawaPrzyjecia);

    auto* f = new QFormLayout;
    dtPrzData = new TQelDateTimePicker(w);
    dtPrzData->setObjectName("dtPrzData");
    f->addRow("Przyjęcie dnia", dtPrzData);
    auto* osoba = new QHBoxLayout;
    edPrzOsoba = new TQelDBEdit(w);
    // The object name is functional: PowiazDane finds most controls with findChild and skips a
    // name that it does not find. A renamed control would therefore stay unbound without an error.
    edPrzOsoba->setObjectName("edPrzOsoba");
    edPrzOsoba->setReadOnly(true);
    // The person is picked with btnPrzOsoba and not typed, so the field is read-only for good and
    // is kept out of the locking applied to the page.
    edPrzOsoba->SetLockable(false);
    btnPrzOsoba = new QToolButton(w);
    btnPrzOsoba->setText("...");
    connect(btnPrzOsoba, &QToolButton::clicked, this, [this] {
        try {
            WybierzOsobe();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    auto* symbol = new TQelDBEdit(w);
    symbol->setObjectName("edPrzOsobaSymbol");
    symbol->setReadOnly(true);
    symbol->SetLockable(false);
    osoba->addWidget(edPrzOsoba, 1);
    osoba->addWidget(btnPrzOsoba);
    osoba->addWidget(new QLabel("Nr pr.wyk.zaw", w));
    osoba->addWidget(symbol);
    f->addRow("Przez", osoba);
    auto* numery = new QHBoxLayout;
    for (const char* n : {"edNumer", "edNumerNFZ"}) {
        auto* e = new TQelDBEdit(w);
        e->setObjectName(n);
        numery->addWidget(e);
    }
    f->addRow("Nr księgi / NFZ", numery);
    auto* mz = new QHBoxLayout;
    cbKodSwiadczMZ = new TQelDBComboBox(w);
    cbKodSwiadczMZ->setObjectName("cbKodSwiadczMZ");
    cbKodSwiadczMZ3 = new TQelDBComboBox(w);
    cbKodSwiadczMZ3->setObjectName("cbKodSwiadczMZ3");
    cbKodSwiadczMZ3->SetDictionary("KodSwiadczMZ3");
    mz->addWidget(cbKodSwiadczMZ, 1);
    mz->addWidget(cbKodSwiadczMZ3, 1);
    lbKodSwiadczMZ = new QLabel("Kod świadcz. MZ", w);
    f->addRow(lbKodSwiadczMZ, mz);
    auto* diag = new TQelDBComboBox(w);
    diag->setObjectName("cbKodBadaniaDiagnostyki");
    diag->SetDictionary("KodBadaniaDiagnostyki");
    f->addRow("Kod bad.diagnost.", diag);
    cbTransportCel = new TQelDBComboBox(w);
    cbTransportCel->setObjectName("cbTransportCel");
    cbTransportCel->SetDictionary("TransportCel");
    lbTransportCel = new QLabel("Cel transportu", w);
    f->addRow(lbTransportCel, cbTransportCel);
    edTransportDoplata = new TQelDBEdit(w);
    edTransportDoplata->setObjectName("edTransportDoplata");
    lbTransportDoplata = new QLabel("Dopłata pacjenta", w);
    f->addRow(lbTransportDoplata, edTransportDoplata);
    cbKodKontynuacji = new TQelDBComboBox(w);
    cbKodKontynuacji->setObjectName("cbKodKontynuacji");
    cbKodKontynuacji->SetDictionary("KodKontynuacjaLeczeniaAOS");
    // The referral choice depends on both the continuation code and the check box, so both
    // controls call the same handler and whichever is filled in last completes the pair.
    cbKodKontynuacji->OnChange = [this](TQelComboBox&) { InformacjaDlaKierujacegoClick(); };
    f->addRow("Kontynuacja leczenia", cbKodKontynuacji);
    auto* psych = new TQelDBEdit(w);
    psych->setObjectName("edKodDiagnozy");
    f->addRow("Diagn.psychiatryczna", psych);
    chkInformacjaDlaKierujacego = new TQelDBCheckBox(w);
    chkInformacjaDlaKierujacego->setObjectName("chkInformacjaDlaKierujacego");
    chkInformacjaDlaKierujacego->SetCaption("Wydano informację dla lekarza kierującego");
    // The clicked signal comes from the user's click only, not from a check state set in code, so
    // loading a record does not start the handler.
    connect(chkInformacjaDlaKierujacego, &QCheckBox::clicked, this, [this] { InformacjaDlaKierujacegoClick(); });
    f->addRow(chkInformacjaDlaKierujacego);
    for (const char* n : {"mmOpisAnulowania", "mmOpisSesji", "mmZalaczniki"}) {
        auto* m = new TQelDBMemo(w);
        m->setObjectName(n);
        m->setReadOnly(true);
        SetControlLockable(m, false);
        m->setMaximumHeight(50);
        f->addRow(m);
    }
    l->addLayout(f);
    pnlBledyNFZ = new QGroupBox(" Błędy/uwagi wizyty dla NFZ", w);
    pnlBledyNFZ->setObjectName("pnlBledyNFZ");
    auto* bl = new QVBoxLayout(pnlBledyNFZ);
    mmBledyNFZ = new QPlainTextEdit(pnlBledyNFZ);
    mmBledyNFZ->setObjectName("mmBledyNFZ");
    mmBledyNFZ->setReadOnly(true);
    SetControlLockable(mmBledyNFZ, false);
    bl->addWidget(mmBledyNFZ);
    for (const char* n : {"edProblemNFZ", "edOpisStatusuNFZ"}) {
        auto* e = new TQelDBEdit(pnlBledyNFZ);
        e->setObjectName(n);
        e->setReadOnly(true);
        e->SetLockable(false);
        bl->addWidget(e);
    }
    // Install shows the panel once the clinic object is known.
    pnlBledyNFZ->setVisible(false);
    l->addWidget(pnlBledyNFZ);
    l->addStretch();
    box->setWidget(w);
    return tsDanePrzyjeciowe;
}

// Lays out the diagnosis page with a running row number. The eight codes fill rows 0 to 7,
// ORPHANET takes row 8 and the description memo row 9; the previous visit's data stands in column
// 4 beside them.
QWidget* TfrmDozodor::UtworzRozpoznanie()
{
    TQelScrollBox* box = NowaStrona("Rozpoznanie", tsRozpoznanie);
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    int row = 0;
    for (std::size_t i = 0; i < std::size(kRozpoznania); ++i, ++row) {
        PoleRozpoznania p;
        p.pole = kRozpoznania[i];
        p.edycja = new TQelDBEdit(w);
        p.edycja->setObjectName(Q("ed" + p.pole));
        // A code can be changed only through the picker or the clearing button, so free text never
        // gets into a code field from here.
        p.edycja->setReadOnly(true);
        p.edycja->SetLockable(false);
        p.wybierz = new QToolButton(w);
        p.wybierz->setText("...");
        p.wybierz->setObjectName(Q("btnWybierz" + p.pole));
        p.wyczysc = new QToolButton(w);
        p.wyczysc->setText("X");
        p.wyczysc->setObjectName(Q("btnWyczysc" + p.pole));
        // The handlers need their own copy of the name, as p ends with this pass of the loop.
        const std::string pole = p.pole;
        connect(p.wybierz, &QToolButton::clicked, this, [this, pole] {
            try {
                WybierzKod(pole);
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        });
        connect(p.wyczysc, &QToolButton::clicked, this, [this, pole] {
            try {
                WyczyscKod(pole);
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        });
        g->addWidget(new QLabel(kEtykietyRozpoznan[i], w), row, 0);
        g->addWidget(p.edycja, row, 1);
        g->addWidget(p.wybierz, row, 2);
        g->addWidget(p.wyczysc, row, 3);
        // Kept for PowiazDane, which binds the edits, and for the state pass, which shows or hides
        // the two buttons.
        Rozpoznania.push_back(p);
    }
    auto* orphanet = new TQelDBEdit(w);
    orphanet->setObjectName("edORPHANET");
    g->addWidget(new QLabel("ch.rzadka ORPHANET", w), row, 0);
    g->addWidget(orphanet, row++, 1);
    g->addWidget(Memo(w, "Rozpoznanie"), row++, 0, 1, 4);
    auto* poprz = new TQelDBMemo(w);
    poprz->setObjectName("mmPoprzRozpoznanie");
    poprz->setReadOnly(true);
    SetControlLockable(poprz, false);
    // Spans rows 0 to 5, which leaves row 6 for the copy button and row 7 for the check box, level
    // with the last two codes.
    g->addWidget(poprz, 0, 4, 6, 1);
    g->addWidget(Kopia(w, "ICD10"), 6, 4);
    chkOsobaBiezaca = new QCheckBox("Dla bieżącego lekarza / pielęgniarki", w);
    chkOsobaBiezaca->setObjectName("chkOsobaBiezaca");
    SetControlLockable(chkOsobaBiezaca, false);
    connect(chkOsobaBiezaca, &QCheckBox::clicked, this, [this](bool on) {
        try {
            OsobaBiezacaClick(on);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    g->addWidget(chkOsobaBiezaca, 7, 4);
    // The previous visit's diagnosis description beside this one.
    auto* poprzOpis = new TQelDBMemo(w);
    poprzOpis->setObjectName("mmPoprzRozpoznanieOpis");
    poprzOpis->setReadOnly(true);
    SetControlLockable(poprzOpis, false);
    // Both increments above have already run, so row is 10 here and row - 1 is 9, the row of this
    // visit's description.
    g->addWidget(poprzOpis, row - 1, 4);
    g->addWidget(Kopia(w, "Rozpoznanie"), row - 1, 5);
    box->setWidget(w);
    return tsRozpoznanie;
}

// Builds the observation texts in pairs, this visit in column 0 and the previous one in column 1.
// Row 0 holds the header line; after that each text takes two rows, one for the caption and one
// for the memos.
QWidget* TfrmDozodor::UtworzObserwacje()
{
    TQelScrollBox* box = NowaStrona("Obserwacje lekarskie", tsObserwacje);
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    // The first string is at once the field name in both memo records, the tail of the control
    // names and the argument of the copy button. PowiazDane repeats the same five names when it
    // binds the previous visit's memos, so a text added here must be added there too.
    const std::pair<const char*, const char*> pola[] = {
        {"WywiadLekarski", "Wywiad lekarski"},
        {"BadanieLekarskie", "Badanie lekarskie"},
        {"WynikiBadan", "Badania dodatkowe"},
        {"Leczenie", "Zastosowane leczenie"},
        {"Zalecenia", "Zalecenia, wydane skierowania i zaświadczenia"},
    };
    int row = 0;
    // The previous visit's summary line above its texts.
    auto* poprzWizyta = new TQelDBEdit(w);
    poprzWizyta->setObjectName("edPoprzWizyta");
    poprzWizyta->setReadOnly(true);
    poprzWizyta->SetLockable(false);
    g->addWidget(poprzWizyta, row, 1);
    chkOsobaBiezaca2 = new QCheckBox("Dla bieżącego lekarza / pielęgniarki", w);
    chkOsobaBiezaca2->setObjectName("chkOsobaBiezaca2");
    SetControlLockable(chkOsobaBiezaca2, false);
    connect(chkOsobaBiezaca2, &QCheckBox::clicked, this, [this](bool on) {
        try {
            OsobaBiezacaClick(on);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    g->addWidget(chkOsobaBiezaca2, row++, 2, 1, 2);
    // Row starts at 1, so the captions fall on rows 1, 3, 5, 7 and 9 and the memos on 2, 4, 6, 8
    // and 10.
    for (const auto& [pole, tytul] : pola) {
        g->addWidget(new QLabel(tytul, w), row++, 0);
        TQelDBMemo* m = Memo(w, pole);
        g->addWidget(m, row, 0);
        auto* poprz = new TQelDBMemo(w);
        poprz->setObjectName(Q(std::string("mmPoprz") + pole));
        poprz->setReadOnly(true);
        SetControlLockable(poprz, false);
        g->addWidget(poprz, row, 1);
        g->addWidget(Kopia(w, pole), row++, 2);
        if (std::string(pole) == "WynikiBadan") {
            // With this policy Qt builds the context menu from the widget's own actions, so the
            // entry added below replaces the usual edit menu for this memo.
            m->setContextMenuPolicy(Qt::ActionsContextMenu);
            auto* opis = new QAction("Opis pola / utworzył / zmieniał", m);
            // The memo is the context object of the connection, so the connection ends together
            // with the memo that the lambda points to.
            connect(opis, &QAction::triggered, m, [m] { m->ShowDesription(); });
            m->addAction(opis);
        }
        if (std::string(pole) == "Leczenie") {
            btnWybierzLeczenie = new QPushButton("...", w);
            btnWybierzLeczenie->setObjectName("btnWybierzLeczenie");
            connect(btnWybierzLeczenie, &QPushButton::clicked, this, [this] {
                try {
                    FunkcjaNiedostepna("wybór leczenia");
                } catch (const std::exception& e) {
                    ShowActionError(e);
                }
            });
            // The copy button has already advanced the row: for this fourth text row is 9, so row
            // - 1 is 8, the row of its memo.
            g->addWidget(btnWybierzLeczenie, row - 1, 3);
        }
    }
    box->setWidget(w);
    return tsObserwacje;
}

QWidget* TfrmDozodor::UtworzDlaLekKierujacego()
{
    TQelScrollBox* box = NowaStrona("Dla lek.kierujacego", tsDlaLekKierujacego);
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel("Opis udzielonego świadczenia (obejmuje wykonane badania)", w));
    l->addWidget(Memo(w, "LK_opis"));
    rgLKSkierSpec = new TQelDBRadioGroup(w);
    rgLKSkierSpec->setObjectName("rgLKSkierSpec");
    // In each entry the part before the equals sign is the stored value and the rest is the
    // caption. InformacjaDlaKierujacegoClick writes its result to the same LK_skier_spec field, so
    // the values of SkierowanieSpecZKontynuacji have to match these keys.
    rgLKSkierSpec->SetLocalDictionary({"0=nie wymaga aktualnie leczenia w  poradni specjalistycznej",
                                       "1=wymaga dalszego leczenia w poradni  specjalistycznej ",
                                       "2=wydano skierowanie na hospitalizację"});
    l->addWidget(rgLKSkierSpec);
    auto* gdzie = new TQelDBEdit(w);
    gdzie->setObjectName("edLK_skier_spec_gdzie");
    l->addWidget(gdzie);
    for (const auto& [pole, tytul] : {std::pair{"LK_wsk_diag", "Wskazówki dla lekarza kierującego - w zakresie diagnostyki"},
                                      std::pair{"LK_wsk_farm", "Wskazówki dla lekarza kierującego - w zakresie farmakoterapii "},
                                      std::pair{"LK_wsk_inne", "Wskazówki dla lekarza kierującego - inne"}}) {
        l->addWidget(new QLabel(tytul, w));
        l->addWidget(Memo(w, pole));
    }
    box->setWidget(w);
    return tsDlaLekKierujacego;
}

// Builds five equal rows of treatments under a common header. The kind of treatment sits in a
// plain combo, the other columns in data controls.
QWidget* TfrmDozodor::UtworzRehabilitacje()
{
    TQelScrollBox* box = NowaStrona("Rehabilitacja", tsRehabilitacja);
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(new QLabel("Cel zabiegów (określenie dysfunkcji) :", w), 0, 0, 1, 4);
    g->addWidget(Memo(w, "RehCelZabiegow"), 1, 0, 1, 4);
    int col = 0;
    for (const char* t : {"Rodzaj zabiegów", "Ilość powtórzeń/ czas zabiegu", "Parametry", "Okolica ciała"})
        g->addWidget(new QLabel(t, w), 2, col++);
    for (int i = 0; i < 5; ++i) {
        // Control and field names count from 1 while the loop counts from 0: i = 4 gives
        // edRehIlosc5 and RehParametry5 in grid row 7, just above the urgency row 8.
        const std::string n = std::to_string(i + 1);
        cbRehRodzaj[i] = new TQelComboBox(w);
        cbRehRodzaj[i]->setObjectName(Q("cbRehRodzaj" + n));
        cbRehRodzaj[i]->setEditable(true);
        // The index is captured by value, and RodzajZabiegowZmieniony turns it back into the field
        // number. It writes the text to the memo record itself, because this combo is not bound in
        // PowiazDane. The list of choices comes later, in Install.
        cbRehRodzaj[i]->OnChange = [this, i](TQelComboBox&) { RodzajZabiegowZmieniony(i); };
        g->addWidget(cbRehRodzaj[i], 3 + i, 0);
        auto* ilosc = new TQelDBEdit(w);
        ilosc->setObjectName(Q("edRehIlosc" + n));
        g->addWidget(ilosc, 3 + i, 1);
        TQelDBMemo* par = Memo(w, "RehParametry" + n);
        par->setMaximumHeight(40);
        g->addWidget(par, 3 + i, 2);
        TQelDBMemo* okol = Memo(w, "RehOkolica" + n);
        okol->setMaximumHeight(40);
        g->addWidget(okol, 3 + i, 3);
    }
    auto* pilnosc = new TQelDBEdit(w);
    pilnosc->setObjectName("edRehPilnosc");
    g->addWidget(new QLabel("Pilność", w), 8, 0);
    g->addWidget(pilnosc, 8, 1);
    box->setWidget(w);
    return tsRehabilitacja;
}

QWidget* TfrmDozodor::UtworzRehDlaKierujacego()
{
    TQelScrollBox* box = NowaStrona("Dla lek.Kierujacego", tsRehDlaKierujacego);
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel("Wykonane procedury", w));
    grProceduryFizjoterapii = new TQelDBGrid(w);
    grProceduryFizjoterapii->setObjectName("grProceduryFizjoterapii");
    l->addWidget(grProceduryFizjoterapii);
    auto* przyciski = new QHBoxLayout;
    // Linked to their actions when the actions are made.
    for (const auto& [n, t] : {std::pair{"btnDolaczProcReh", "Dołącz wykonane procedury"},
                               std::pair{"btnOdlaczProcReh", "Odłącz wykonane procedury"}}) {
        auto* b = new QPushButton(t, w);
        b->setObjectName(n);
        przyciski->addWidget(b);
    }
    l->addLayout(przyciski);
    auto* f = new QFormLayout;
    for (const auto& [n, t] : {std::pair{"dtRehPoczatek", "Początek cyklu"}, std::pair{"dtRehKoniec", "Koniec cyklu"}}) {
        auto* d = new TQelDBDate(w);
        d->setObjectName(n);
        f->addRow(t, d);
    }
    l->addLayout(f);
    // Each group needs the object name under which PowiazDane looks it up. The lambda captures the
    // page and its layout by reference and is used only within this method.
    auto radio = [&](const char* nazwa, std::vector<std::string> linie) {
        auto* r = new TQelDBRadioGroup(w);
        r->setObjectName(nazwa);
        r->SetLocalDictionary(linie);
        l->addWidget(r);
    };
    radio("rgKontynuacja", {"T=Wskazana kontynuacja leczenia rehabilitacyjnego",
                            "N=Niewskazana kontynuacja leczenia rehabilitacyjnego"});
    radio("rgSeriaZabiegow", {"T=Seria zabiegów zakończona", "N=Seria zabiegów niezakończona"});
    radio("rgPoprawa", {"PP=Poprawę", "BP=Brak poprawy", "PG=Pogorszenie"});
    l->addWidget(new QLabel("Inne", w));
    l->addWidget(Memo(w, "RehUwagi"));
    box->setWidget(w);
    return tsRehDlaKierujacego;
}

QWidget* TfrmDozodor::UtworzICF()
{
    TQelScrollBox* box = NowaStrona("ICF, nowotwory, uwagi", tsICF);
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* uwagi = new TQelDBMemo(w);
    uwagi->setObjectName("mmUWAGI");
    l->addWidget(new QLabel("Uwagi", w));
    l->addWidget(uwagi);
    l->addWidget(new QLabel("Każdy kod w oddzielnym wierszu bez pustych wierszy", w));
    auto* icf = new QHBoxLayout;
    // Made without the Memo helper because its field belongs to the visit record and not to the
    // memo record; with the PoleDanych property it would be bound to the wrong dataset first.
    mmICF = new TQelDBMemo(w);
    mmICF->setObjectName("mmICF");
    btnICF = new QPushButton("Klasyfikacja ICF", w);
    btnICF->setObjectName("btnICF");
    pmICF = new QMenu(btnICF);
    pmICF->setObjectName("pmICF");
    // This entry must stay first in the menu: UstawieniaDozodoru rebuilds the list by removing
    // everything from index 1 on.
    auto* poprz = pmICF->addAction(kPoprzednieICF);
    poprz->setObjectName("menuPoprzednieICF");
    connect(poprz, &QAction::triggered, this, [this] {
        try {
            PoprzednieICF();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    // The menu opens at the lower left corner of the button. popup returns at once, so the choice
    // arrives through the triggered signals.
    connect(btnICF, &QPushButton::clicked, this, [this] { pmICF->popup(btnICF->mapToGlobal(QPoint(0, btnICF->height()))); });
    icf->addWidget(mmICF, 1);
    icf->addWidget(btnICF, 0, Qt::AlignTop);
    l->addLayout(icf);
    auto* f = new QFormLayout;
    for (const auto& [n, t] : {std::pair{"edNWT_I_STADIUM", "Stadium"}, std::pair{"edNWT_I_WYNIK", "Wynik"},
                               std::pair{"edNWT_I_NAZWA", "Nazwa"}, std::pair{"edNWT_STOPIEN", "Stopień zaawansowania"},
                               std::pair{"edNWT_TUMOR", "Tumor"}, std::pair{"edNWT_NODULES", "Nodules"},
                               std::pair{"edNWT_METASTASES", "Metastases"}, std::pair{"edNWT_TIS", "TIS"}}) {
        auto* e = new TQelDBEdit(w);
        e->setObjectName(n);
        f->addRow(t, e);
    }
    l->addLayout(f);
    box->setWidget(w);
    return tsICF;
}

// Builds the page of consultation scopes without NowaStrona, so it has no scroll box and is not
// among the areas linked to actCanEdit. Its records are handled by the separate scope buttons in
// the side panel.
QWidget* TfrmDozodor::UtworzZakresyPorad()
{
    tsZakresyPorad = new QWidget;
    auto* l = new QVBoxLayout(tsZakresyPorad);
    grZakresyPorad = new TQelDBGrid(tsZakresyPorad);
    grZakresyPorad->setObjectName("grZakresyPorad");
    l->addWidget(grZakresyPorad);
    auto* f = new QFormLayout;
    auto* kod = new TQelDBComboBox(tsZakresyPorad);
    kod->setObjectName("cbKodPorady");
    f->addRow("Kod zakresu porady", kod);
    l->addLayout(f);
    pcStrony->addTab(tsZakresyPorad, "Zakresy porad");
    // Set by hand here, since NowaStrona does it for the other pages.
    tsZakresyPorad->setProperty("TytulStrony", "Zakresy porad");
    return tsZakresyPorad;
}

QWidget* TfrmDozodor::UtworzPanelBoczny()
{
    auto* panel = new QGroupBox("Wizyta", Client());
    panel->setObjectName("pnlWizyta");
    panel->setMaximumWidth(220);
    auto* l = new QVBoxLayout(panel);
    // Both calls have to come before the loops, whose lists copy the action pointers.
    UtworzAkcjeWizyty();
    UtworzAkcjeProcedurOkresu();
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{
             actZapisz, actAnuluj, actUsun, actUtworz, actZalaczniki, actBadaniaLaboratorium, actKartyPacjenta}) {
        auto* b = new QPushButton(a->text(), panel);
        // The name is derived from the caption by dropping mnemonic marks and spaces: a caption
        // "Karty pacjenta" gives "btnKartypacjenta". Changing a caption therefore changes the
        // button's name too.
        b->setObjectName(Q("btn" + a->text().remove('&').remove(' ').toStdString()));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        a->LinkControl(b);
        // Oferuj hides and BezPrzycisku deletes buttons through this list. The scope buttons made
        // further down are not entered in it, so those two methods do not touch them.
        przyciski_.emplace_back(b, a);
        l->addWidget(b);
    }
    edRozpoznania = new QLineEdit(panel);
    edRozpoznania->setObjectName("edRozpoznania");
    edRozpoznania->setReadOnly(true);
    edProcedury = new QLineEdit(panel);
    edProcedury->setObjectName("edProcedury");
    edProcedury->setReadOnly(true);
    l->addWidget(edRozpoznania);
    l->addWidget(edProcedury);
    auto* zakres = new QGroupBox("Zakres porady", panel);
    auto* zl = new QVBoxLayout(zakres);
    for (TQelCustomAction* a :
         std::initializer_list<TQelCustomAction*>{actZakresZapisz, actZakresUsun, actZakresNowy, actZakresAnuluj}) {
        auto* b = new QPushButton(a->text(), zakres);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        a->LinkControl(b);
        zl->addWidget(b);
    }
    l->addWidget(zakres);
    l->addStretch();
    return panel;
}

// --- rights and installation --------------------------------------------------

void TfrmDozodor::SetGrupaZakladu(const std::string& value)
{
    // The group is held twice, in the member and in the parameters of the action list, and this
    // setter keeps the two in step.
    FGrupaZakladu = value;
    ZapiszGrupeZakladu(*ActionList(), value);
}

// Before installation the rights depend on the unit group, so a group found in the arguments or
// the parameter object is stored first and the request is then adapted to it. If none is found,
// the "P" set in the constructor stands. Once the form is installed, the request goes to the base
// unchanged.
void TfrmDozodor::SetUserRights(const UserRightsRequest& request)
{
    if (!Installed()) {
        if (const std::string grupa = GrupaPrzedInstalacja(Arguments(), ParamObject()); !grupa.empty())
            SetGrupaZakladu(grupa);
        TqelEditForm::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
        return;
    }
    TqelEditForm::SetUserRights(request);
}

// Connects the controls to the borrowed datasets and registers the observers. Install calls it
// once, after the module pointers are set; OdlaczDane is its counterpart and has to release what
// is registered here.
void TfrmDozodor::PowiazDane()
{
    TdmRuchPrzychodni& rp = *FdmRuchPrzychodni;
    TQelClientDataSet* wizyta = &rp.RuchPrzychodni;
    TQelClientDataSet* memo = &rp.RuchPrzychodniMemo;
    TQelClientDataSet* poprz = &rp.PoprzRuchPrzychMemo;
    // A missing control is skipped without an error, so a page can lose a field without this list
    // having to change.
    auto edit = [&](const char* nazwa, TQelClientDataSet* ds, const char* pole) {
        if (auto* e = findChild<TQelDBEdit*>(nazwa))
            e->SetDataSource(ds, pole);
    };
    auto combo = [&](const char* nazwa, TQelClientDataSet* ds, const char* pole) {
        if (auto* c = findChild<TQelDBComboBox*>(nazwa))
            c->SetDataSource(ds, pole);
    };
    // The date picker is bound by hand in both directions. This callback brings the field to the
    // picker, with 0 standing for a null or missing date; the connection below takes the user's
    // change back.
    linkPrzData_.Bind(wizyta, "PRZ_DATA", [this] {
        DataSetField* f = linkPrzData_.Field();
        // Setting the picker emits dateTimeChanged at once. Without the flag, merely loading a
        // visit would write the date back into the record as if the user had typed it.
        datyZKodu_ = true;
        dtPrzData->SetDateTime(f && !f->IsNull() ? f->AsDateTime() : 0);
        datyZKodu_ = false;
    });
    connect(dtPrzData, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // A change is written only when it came from the user and editing is allowed.
        if (datyZKodu_ || !actCanEdit->QelActionActive())
            return;
        try {
            linkPrzData_.Write(Variant::FromDateTime(dtPrzData->GetDateTime()));
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    edit("edPrzOsoba", wizyta, "Prz_osoba_opis");
    edit("edPrzOsobaSymbol", wizyta, "Prz_osoba_symbol");
    edit("edNumer", wizyta, "NUMER");
    edit("edNumerNFZ", wizyta, "NUMER_NFZ");
    combo("cbKodSwiadczMZ", wizyta, "KODSWIADCZMZ");
    combo("cbKodSwiadczMZ3", wizyta, "KODSWIADCZMZ3");
    combo("cbKodBadaniaDiagnostyki", wizyta, "KODBADANIADIAGNOSTYKI");
    combo("cbTransportCel", wizyta, "TRANSPORT_CEL");
    edit("edTransportDoplata", wizyta, "TRANSPORT_DOPLATA");
    combo("cbKodKontynuacji", wizyta, "KOD_KONTYNUACJI");
    edit("edKodDiagnozy", wizyta, "KOD_DIAGNOZY");
    chkInformacjaDlaKierujacego->SetDataSource(wizyta, "INFORMACJADLAKIERUJACEGO");
    // These fields are looked up first because they need not exist in the dataset; a memo whose
    // field is missing stays unbound.
    for (const auto& [n, ds, pole] : {std::tuple{"mmOpisAnulowania", wizyta, "OpisAnulowania"},
                                      std::tuple{"mmOpisSesji", wizyta, "OpisSesji"},
                                      std::tuple{"mmZalaczniki", static_cast<TQelClientDataSet*>(&FdmBadanie->Historia),
                                                 "Zalaczniki"}})
        if (auto* m = findChild<TQelDBMemo*>(n); m && ds->FindField(pole))
            m->SetDataSource(ds, pole);
    edit("edProblemNFZ", wizyta, "Problem_NFZ");
    edit("edOpisStatusuNFZ", wizyta, "OpisStatusuNFZ");
    for (auto& r : Rozpoznania)
        r.edycja->SetDataSource(wizyta, r.pole);
    edit("edORPHANET", wizyta, "ORPHANET");
    // The memos of the visit's memo record.
    for (auto* m : findChildren<TQelDBMemo*>()) {
        // A memo without the property yields an empty string, which is how memos of other datasets
        // are left out of this loop.
        const std::string pole = m->property("PoleDanych").toString().toStdString();
        if (!pole.empty())
            m->SetDataSource(memo, pole);
    }
    if (auto* m = findChild<TQelDBMemo*>("mmPoprzRozpoznanie"))
        m->SetDataSource(poprz, "PoprzWizyta1");
    if (auto* m = findChild<TQelDBMemo*>("mmPoprzRozpoznanieOpis"))
        m->SetDataSource(poprz, "Rozpoznanie");
    edit("edPoprzWizyta", poprz, "PoprzWizyta");
    for (const char* pole : {"WywiadLekarski", "BadanieLekarskie", "WynikiBadan", "Leczenie", "Zalecenia"})
        if (auto* m = findChild<TQelDBMemo*>(Q(std::string("mmPoprz") + pole)))
            m->SetDataSource(poprz, pole);
    rgLKSkierSpec->SetDataSource(memo, "LK_skier_spec");
    edit("edLK_skier_spec_gdzie", memo, "LK_skier_spec_gdzie");
    for (int i = 1; i <= 5; ++i)
        edit(("edRehIlosc" + std::to_string(i)).c_str(), memo, ("RehIlosc" + std::to_string(i)).c_str());
    edit("edRehPilnosc", memo, "RehPilnosc");
    if (auto* d = findChild<TQelDBDate*>("dtRehPoczatek"))
        d->SetDataSource(memo, "RehPoczatek");
    if (auto* d = findChild<TQelDBDate*>("dtRehKoniec"))
        d->SetDataSource(memo, "RehKoniec");
    for (const auto& [n, pole] : {std::pair{"rgKontynuacja", "Kontynuacja"}, std::pair{"rgSeriaZabiegow", "SeriaZabiegow"},
                                  std::pair{"rgPoprawa", "Poprawa"}})
        if (auto* r = findChild<TQelDBRadioGroup*>(n))
            r->SetDataSource(memo, pole);
    if (auto* m = findChild<TQelDBMemo*>("mmUWAGI"))
        m->SetDataSource(wizyta, "UWAGI");
    mmICF->SetDataSource(wizyta, "ICF");
    for (const char* pole : {"NWT_I_STADIUM", "NWT_I_WYNIK", "NWT_I_NAZWA", "NWT_STOPIEN", "NWT_TUMOR", "NWT_NODULES",
                             "NWT_METASTASES", "NWT_TIS"})
        edit(("ed" + std::string(pole)).c_str(), wizyta, pole);
    // The grids name their columns in the user's words, never by the field.
    grZakresyPorad->SetDataSet(&rp.ZakresyPorad);
    grZakresyPorad->SetColumns({{"KOD_PORADY", "Kod zakresu porady", 120}, {"OpisKodu", "Zakres porady", 400}});
    combo("cbKodPorady", &rp.ZakresyPorad, "KOD_PORADY");
    grProceduryFizjoterapii->SetDataSet(&rp.ProceduryFizjoterapii);
    grProceduryFizjoterapii->SetColumns({{"ICD9", "ICD-9", 90}, {"Nazwa", "Nazwa", 300}, {"Ilosc", "Ilość", 60}});

    // Both memo records are kept inside a text field of a host dataset: the examination's in DANE
    // of Historia, the patient's in DANE of Pacjenci.
    BadanieMemoDataSet.SetDataSource(&FdmBadanie->Historia);
    BadanieMemoDataSet.SetDataField("DANE");
    PacjenciMemoDataSet.SetDataSource(&FdmPacjenci->Pacjenci);
    PacjenciMemoDataSet.SetDataField("DANE");

    // Any change of these datasets recomputes the states.
    auto obserwuj = [this](TQelClientDataSet* ds, std::function<void()> co) {
        // The identifier is stored together with its dataset because both are needed to
        // unregister. An observer left behind would call into a destroyed form, as the datasets
        // belong to the clinic object.
        obserwatorzy_.emplace_back(ds, ds->AddDataObserver(std::move(co)));
    };
    // While OdswiezBledyNFZ is fetching, changes are ignored; it recomputes the states itself at
    // the end.
    auto stany = [this] {
        if (!odswiezanie_)
            UpdateFormState();
    };
    // The visit gets an observer of its own, since a change there may also mean fetching the NFZ
    // errors again.
    obserwuj(wizyta, [this] { ZmianaDanychWizyty(); });
    for (TQelClientDataSet* ds :
         {static_cast<TQelClientDataSet*>(&FdmPacjenci->Pacjenci), static_cast<TQelClientDataSet*>(&FdmPobyty->Pobyty),
          static_cast<TQelClientDataSet*>(&FdmBadanie->Historia), static_cast<TQelClientDataSet*>(&rp.ZakresyPorad),
          static_cast<TQelClientDataSet*>(&rp.ProceduryFizjoterapii), poprz})
        obserwuj(ds, stany);
}

// Withdraws from the clinic object everything that refers to this form: the date link, the
// observers, the listener and the named objects. On a form that was never installed the lists are
// empty and the clinic object is null, so little more than the unbinding happens.
void TfrmDozodor::OdlaczDane()
{
    linkPrzData_.Unbind();
    for (auto& [ds, id] : obserwatorzy_)
        ds->RemoveDataObserver(id);
    obserwatorzy_.clear();
    if (FobjPrzychodni) {
        FobjPrzychodni->WyrejestrujPowiadamianie(&sluchacz_);
        // A name is cleared only while it still points to an object from nazwane_. If something
        // else has been registered under it since, that registration stays.
        for (const char* n : {"MemoEditPacjent", "MemoEditBadanie", "PlikDoWorda_Q", "PlikDoWorda_D"})
            if (FobjPrzychodni->GetQelObject(n) &&
                std::any_of(nazwane_.begin(), nazwane_.end(),
                            [&](const auto& o) { return o.get() == FobjPrzychodni->GetQelObject(n); }))
                FobjPrzychodni->SetQelObject(n, nullptr);
    }
    // Destroyed last, because the clinic object held raw pointers to these wrappers and the
    // comparison above needs them alive.
    nazwane_.clear();
}

// The first call wires the data before the base installation runs; later calls only refresh what
// depends on settings, such as treatment kinds and offered actions. The numbered steps build on
// each other: the modules must be known before PowiazDane, and the basic-data mode before
// UstawieniaDozodoru reads it.
void TfrmDozodor::Install()
{
    if (!Installed() && pierwszaInstalacja_) {
        pierwszaInstalacja_ = false;
        // The cast gives null both when no parameter object was passed and when it is of another
        // type; either way the form cannot work and the error ends the installation.
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!FobjPrzychodni)
            throw Error("Brak obiektu przychodni");
        TobjPrzychodni& o = *FobjPrzychodni;
        // 1. The named objects the document templates use.
        nazwane_.push_back(std::make_unique<ModulNazwany<TQelMemoEditObject>>(&memoEditPacjent_));
        // The clinic object receives a raw pointer while nazwane_ keeps the ownership. The vector
        // stores unique_ptr, so its growth does not move the wrappers.
        o.SetQelObject("MemoEditPacjent", nazwane_.back().get());
        nazwane_.push_back(std::make_unique<ModulNazwany<TQelMemoEditObject>>(&memoEditBadanie_));
        o.SetQelObject("MemoEditBadanie", nazwane_.back().get());
        nazwane_.push_back(std::make_unique<DocumentDataSetObject>(&PacjenciMemoDataSet));
        o.SetQelObject("PlikDoWorda_Q", nazwane_.back().get());
        nazwane_.push_back(std::make_unique<DocumentDataSetObject>(&BadanieMemoDataSet));
        o.SetQelObject("PlikDoWorda_D", nazwane_.back().get());
        // 2. The modules borrowed, the office of the session.
        FdmRuchPrzychodni = &o.dmRuchPrzychodni();
        FdmPacjenci = &o.dmPacjenci();
        FdmPobyty = &o.dmPobyty();
        FdmBadanie = o.dmBadanie();
        FdmZlecenia = &o.dmZlecenia();
        // dmBadanie hands over a pointer, unlike its neighbours, so this module can be absent and
        // is checked before PowiazDane dereferences it.
        if (!FdmBadanie)
            throw Error("Brak modułu badania");
        // The units module is the one the form owns itself. It is opened on the session's unit
        // because the settings read later come from its record.
        FdmZaklady = std::make_unique<TdmZaklady>(o.SystemDanych());
        FdmZaklady->ZakladyOtworz(o.Zaklad());
        PowiazDane();
        // 3. The admission-basis frame over the visit (basis and insurance
        // record alike), clinic variant, no extra entitlements tab.
        rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(pnlPodstawaPrzyjecia);
        rmkPodstawaPrzyjecia->setObjectName("rmkPodstawaPrzyjecia");
        pnlPodstawaPrzyjecia->layout()->addWidget(rmkPodstawaPrzyjecia);
        rmkPodstawaPrzyjecia->Install(&o, &FdmRuchPrzychodni->RuchPrzychodni, &FdmRuchPrzychodni->RuchPrzychodni,
                                      GetUserState("EDIT"), true, false);
        // 4.
        o.RejestrujPowiadamianie(&sluchacz_, [this](QelObject*) { OdswiezBledyNFZ(); });
        // 5.
        FJestNFZ = true;
        pnlBledyNFZ->setVisible(true);
        // 6.
        if (ArgsAsBoolean(0))
            SetTylkoPodstawoweDane(true);
        // 7.
        chkOsobaBiezaca->setChecked(FdmRuchPrzychodni->PoprzRuchPrzychMemoOsobaBiezaca);
        // Both check boxes show the same choice on two pages, so they start from the same flag.
        chkOsobaBiezaca2->setChecked(FdmRuchPrzychodni->PoprzRuchPrzychMemoOsobaBiezaca);
        // 8.
        GlownaStrona();
        // Runs before the state pass, because it supplies the unit's settings and the card right
        // that the pass may use.
        UstawieniaDozodoru();
        UpdateFormState();
    }
    TqelEditForm::Install();
    // The choices are the lines of the "Rehabilitacja" section in the unit's DANE text. They are
    // read on each Install call, and all five combos receive the same list.
    const std::vector<std::string> rodzaje = LinieSekcji(TrimmedTextIfPresent(&FdmZaklady->Zaklady, "DANE"), "Rehabilitacja");
    for (TQelComboBox* c : cbRehRodzaj)
        c->SetLocalDictionary(rodzaje);
    // The state tells only whether a callback is assigned to OnNotModalCancel.
    SetFormState("POWTORNAWIZYTA", static_cast<bool>(OnNotModalCancel));
    Oferuj(actZalaczniki, !FTylkoPodstawoweDane && PolaczonaBazaDokumentow);
    const bool karty = !FTylkoPodstawoweDane && FobjPrzychodni->SaKartyPacjenta();
    Oferuj(actKartyPacjenta, karty);
    Oferuj(actDolaczDoKarty, karty);
}

// Switches the reduced mode, in which the texts, the external software and several actions are
// left out. It must be set before UstawieniaDozodoru, which checks the flag at several steps.
void TfrmDozodor::SetTylkoPodstawoweDane(bool value)
{
    FTylkoPodstawoweDane = value;
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{actUsun, actPowtornaWizyta, actPobranieWynikow})
        Oferuj(a, !value);
    Oferuj(actZalaczniki, !value && PolaczonaBazaDokumentow);
    // Switching the mode on withdraws the card actions at once. Switching it off does not bring
    // them back here, since that also depends on SaKartyPacjenta, which Install asks.
    if (value) {
        Oferuj(actKartyPacjenta, false);
        Oferuj(actDolaczDoKarty, false);
    }
}

// The states only enable an action; whether the form offers it at all is
// kept apart, and its button shows accordingly.
void TfrmDozodor::Oferuj(TQelCustomAction* akcja, bool value)
{
    // Stored even for an action without a button, so that Oferowana can answer for it.
    oferowane_[akcja] = value;
    for (auto& [b, a] : przyciski_)
        if (a == akcja)
            b->setVisible(value);
    // The pop-up menus offer what the form offers.
    if (pmGlowne)
        if (QAction* p = pmGlowne->findChild<QAction*>(akcja->objectName() + "_menu"))
            p->setVisible(value && akcja->isVisible());
    if (pmBadanie_)
        for (QAction* p : pmBadanie_->actions())
            if (p->text() == akcja->text())
                p->setVisible(value);
}

// Removes the action's buttons for good, where Oferuj only hides them. The link is cut before the
// delete so that the action does not keep a pointer to a dead widget. The iterator moves on only
// past a kept entry, as erase already returns the next one.
void TfrmDozodor::BezPrzycisku(TQelCustomAction* akcja)
{
    for (auto i = przyciski_.begin(); i != przyciski_.end();) {
        if (i->second != akcja) {
            ++i;
            continue;
        }
        akcja->UnlinkControl(i->first);
        delete i->first;
        i = przyciski_.erase(i);
    }
}

// An action that was never passed to Oferuj counts as offered.
bool TfrmDozodor::Oferowana(TQelCustomAction* akcja) const
{
    auto i = oferowane_.find(akcja);
    return i == oferowane_.end() || i->second;
}

void TfrmDozodor::GlownaStrona() { pcStrony->setCurrentWidget(tsDanePrzyjeciowe); }

// Hides or shows a tab and sets its title again. The page stays in the tab widget while hidden, so
// indexOf still finds it next time; a page that was never added is ignored.
void TfrmDozodor::UstawWidocznoscStrony(QWidget* strona, const QString& tytul, bool widoczna)
{
    const int i = pcStrony->indexOf(strona);
    if (i < 0)
        return;
    pcStrony->setTabVisible(i, widoczna);
    pcStrony->setTabText(i, tytul);
}

// Decides on the right to the patient card in steps. Group "L" has it without a lookup, and with
// no form environment it is refused. Otherwise the user's stored right is evaluated, except for a
// sysdba user, for whom it is not read. One resulting level is enough.
bool TfrmDozodor::PrawoKartyPacjenta(const std::string& zakladka)
{
    if (FobjPrzychodni->GrupaUzytkownika() == "L")
        return true;
    FormEnvironment* env = CurrentFormEnvironment();
    if (!env)
        return false;
    const bool sysdba = env->IsSysdba();
    std::optional<std::string> stored;
    if (!sysdba)
        stored = env->UserRightValue(zakladka, "KARTAPAC", FZakladOrg);
    const auto poziomy = UserRightLevels(RightKindFromCode("F"), stored, "", sysdba, false);
    return !poziomy.empty();
}

// Applies the settings of the current unit. It can be repeated when the unit changes: the unit
// record is reopened first, later steps read from it, and the ICF menu is rebuilt instead of
// extended. External software is detached near the start and attached again after the texts are
// set.
void TfrmDozodor::UstawieniaDozodoru()
{
    if (!FobjPrzychodni)
        return;
    TobjPrzychodni& o = *FobjPrzychodni;
    FdmZaklady->ZakladyOtworz(o.Zaklad());
    // 1. The admission-basis frame's referral unit is the form's unit.
    if (rmkPodstawaPrzyjecia)
        rmkPodstawaPrzyjecia->SkierowaniaDlaZakladu = o.Zaklad();
    // 2.
    if (!FTylkoPodstawoweDane)
        o.OdlaczZewnetrzneOprogramowanie();
    // 3.
    TQelMemoRecordDataSet& ust = FdmZaklady->ZakladyMemo;
    // A closed settings record, a missing field and a null all give an empty string, so an unset
    // option behaves like an empty one. The helper below gives false in the same cases.
    auto ustawienie = [&](const char* nazwa) {
        DataSetField* f = ust.Active() ? ust.FindField(nazwa) : nullptr;
        return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
    };
    auto wlaczone = [&](const char* nazwa) {
        DataSetField* f = ust.Active() ? ust.FindField(nazwa) : nullptr;
        return f && !f->IsNull() && f->AsBoolean();
    };
    const std::string lista = ustawienie("ListaSwiadczenMZ");
    // A unit's own list, one entry per line, replaces the common dictionary; with none, the
    // dictionary is used.
    if (!lista.empty())
        cbKodSwiadczMZ->SetLocalDictionary(SplitString(lista, "\n"));
    else
        cbKodSwiadczMZ->SetDictionary("KodSwiadczMZ");
    // 4.
    if (!FTylkoPodstawoweDane) {
        // The sets decide which pages the two text editors show, the first for the examination and
        // the second for the patient.
        memoEditBadanie_.SetZestaw(TrimmedTextIfPresent(&FdmZaklady->Zaklady, "ZESTAW"));
        memoEditPacjent_.SetZestaw(TrimmedTextIfPresent(&FdmZaklady->Zaklady, "ZESTAWPAC"));
    }
    // 5.
    if (auto* kod = findChild<TQelDBComboBox*>("cbKodPorady"))
        kod->SetDictionary(TrimmedTextIfPresent(&FdmZaklady->Zaklady, "POZ_TYP") == "P" ? "ZakresPorady_Pielegniarka"
                                                                           : "ZakresPorady_Polozna");
    // 6.
    if (!FTylkoPodstawoweDane)
        o.PodlaczZewnetrzneOprogramowanie(this);
    // 7.
    const bool bezObserwacji = wlaczone("BezZakladkiObserwcji") || FTylkoPodstawoweDane;
    // Read before the tab is hidden, because QTabWidget then moves to another page by itself. With
    // the earlier answer kept, the user lands on the main page and not on a neighbouring one.
    const bool aktywna = pcStrony->currentWidget() == tsObserwacje;
    UstawWidocznoscStrony(tsObserwacje, "Obserwacje lekarskie", !bezObserwacji);
    if (bezObserwacji && aktywna)
        GlownaStrona();
    // 8.
    SetUserState("KARTAPAC", PrawoKartyPacjenta());
    // 9.
    const auto akcje = pmICF->actions();
    // Starts at 1 to spare the previous-ICF entry. The loop runs over a copy of the list, so
    // removing actions does not disturb it, and without the removal a second call would double the
    // entries.
    for (int i = 1; i < akcje.size(); ++i) {
        pmICF->removeAction(akcje[i]);
        delete akcje[i];
    }
    int n = 1;
    // The whole line becomes the menu text, and PozycjaICFWybrana gets the code back out of that
    // text with KodICFZPozycji.
    for (const std::string& linia : PozycjeICF(TrimmedTextIfPresent(&FdmZaklady->Zaklady, "DANE"))) {
        QAction* a = pmICF->addAction(Q(linia));
        a->setObjectName(Q("menu" + std::to_string(n++)));
        connect(a, &QAction::triggered, this, [this, a] {
            try {
                PozycjaICFWybrana(a);
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        });
    }
}

// --- states ---------------------------------------------------------------------

DaneStanowWizyty TfrmDozodor::DaneStanow()
{
    // Takes a snapshot of plain values from the modules, so that WyliczStanyWizyty can work
    // without any dataset. It only reads. With no clinic object the default values are returned.
    DaneStanowWizyty d;
    if (!FobjPrzychodni)
        return d;
    TdmRuchPrzychodni& rp = *FdmRuchPrzychodni;
    TQelClientDataSet* wizyta = &rp.RuchPrzychodni;
    d.jestPacjent = MaWiersz(&FdmPacjenci->Pacjenci);
    d.jestWizyta = MaWiersz(wizyta);
    d.jestZakres = MaWiersz(&rp.ZakresyPorad);
    d.wizyta = Stan(wizyta);
    d.badanie = Stan(&FdmBadanie->Historia);
    d.pobyt = Stan(&FdmPobyty->Pobyty);
    d.pacjent = Stan(&FdmPacjenci->Pacjenci);
    d.pacjentMemo = Stan(&PacjenciMemoDataSet);
    d.zakres = Stan(&rp.ZakresyPorad);
    d.pacjentMemoMaPola = PacjenciMemoDataSet.FieldCount() > 0;
    d.edycjaZewnetrzna = FEdycjaZewnetrzna;
    d.osobaPrzyjmujaca = FobjPrzychodni->FieldByName("OsobaPrzyjmujaca").AsInteger();
    d.anulowano = TrimmedTextIfPresent(wizyta, "ANULOWANO") == "T";
    TQelMemoRecordDataSet& ust = FdmZaklady->ZakladyMemo;
    // A missing or null setting leaves the structure's default in place.
    if (ust.Active())
        if (DataSetField* f = ust.FindField("TylkoZRejestracji"); f && !f->IsNull())
            d.tylkoZRejestracji = f->AsBoolean();
    d.tylkoWlasniPacjenci = FobjPrzychodni->TylkoWlasniPacjenci;
    d.wizytaDostepna = FobjPrzychodni->WizytaDostepna();
    // This is the user's right to edit, separate from the form state EDIT that is computed from it
    // and the other inputs.
    d.userEdit = GetUserState("EDIT");
    d.jestBadanie = MaWiersz(&FdmBadanie->Historia);
    d.grafika = FieldIntIfPresent(&FdmBadanie->Historia, "GRAFIKA");
    d.sesjaLeczenia = FieldIntIfPresent(wizyta, "SESJA_LECZENIA");
    // With no visit the document type counts as empty, and the test of jestWizyta first keeps
    // FieldByName from being asked without a row.
    d.dokUbezpTypDokumPusty = !d.jestWizyta || wizyta->FieldByName("DOK_UBEZP_TYP_DOKUM").IsNull();
    d.dokUbezpTypInstytucji = TrimmedTextIfPresent(wizyta, "DOK_UBEZP_TYP_INSTYTUCJI");
    d.saProceduryReh = MaWiersz(&rp.ProceduryFizjoterapii);
    d.kodSwiadczMZ = TrimmedTextIfPresent(wizyta, "KODSWIADCZMZ");
    d.kodSwiadczMZ3 = TrimmedTextIfPresent(wizyta, "KODSWIADCZMZ3");
    d.rok = static_cast<int>(FieldIntIfPresent(wizyta, "ROK"));
    d.informacjaDlaKierujacego = TrimmedTextIfPresent(wizyta, "INFORMACJADLAKIERUJACEGO") == "T";
    d.rehabilitacja = FRehabilitacja;
    d.zakladkaRehabilitacji = FZakladkaRehabilitacji;
    // The field is looked up before use because the dataset need not have it; missing or null
    // means there are no remarks.
    d.saUwagiZlecenia = d.jestWizyta && wizyta->FindField("SaUwagiZlecenia") &&
                        !wizyta->FieldByName("SaUwagiZlecenia").IsNull() &&
                        wizyta->FieldByName("SaUwagiZlecenia").AsBoolean();
    return d;
}

// Recomputes the whole picture from the data on each pass, so no handler has to switch controls
// one by one. Before Install there is no clinic object and only the base states are set.
void TfrmDozodor::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!FobjPrzychodni)
        return;
    const DaneStanowWizyty d = DaneStanow();
    // Kept in a member because UwagiDoPacjentaClick consults the result later.
    stany_ = WyliczStanyWizyty(d);
    const StanyWizyty& s = stany_;
    SetFormState("JESTPACJENT", s.JESTPACJENT);
    SetFormState("JESTWIZYTA", s.JESTWIZYTA);
    SetFormState("JESTZAKRES", s.JESTZAKRES);
    SetFormState("EDITZAKRES", s.EDITZAKRES);
    SetFormState("EDIT", s.EDIT);
    SetFormState("EDYCJAZEWNETRZNA", s.EDYCJAZEWNETRZNA);
    SetFormState("JESTLEKARZPIEL", s.JESTLEKARZPIEL);
    SetFormState("ANULOWANA", s.ANULOWANA);
    // The clinic object carries its own copy of the flag, which has to follow the form state on
    // each pass.
    FobjPrzychodni->WizytaAnulowana = s.ANULOWANA;
    SetFormState("TYLKOZREJESTRACJI", s.TYLKOZREJESTRACJI);
    // Set as a system state, not a form state, to match the section in which actCanEdit looks for
    // it.
    SetSystemState("WIZYTADOSTEPNA", s.WIZYTADOSTEPNA);
    SetFormState("ZALACZNIKI", s.ZALACZNIKI);
    SetFormState("JESTCYKL", s.JESTCYKL);
    SetFormState("BRAKUBEZPIECZENIA", s.BRAKUBEZPIECZENIA);
    SetFormState("SAPROCREH", s.SAPROCREH);
    SetFormState("CANEDIT", s.CANEDIT);

    // The admission-basis frame is blocked here unless CANEDIT.
    if (rmkPodstawaPrzyjecia) {
        // The block has to be set before the frame's own state pass, which would otherwise still
        // work with the old value.
        rmkPodstawaPrzyjecia->Blokada = !s.CANEDIT;
        rmkPodstawaPrzyjecia->UpdateFormState();
    }
    // These controls are switched directly, beside the read-only handling that actCanEdit gives
    // the linked pages.
    dtPrzData->setEnabled(s.CANEDIT);
    btnICF->setEnabled(s.CANEDIT);
    btnWybierzLeczenie->setEnabled(s.CANEDIT);
    cbTransportCel->setVisible(s.transportWidoczny);
    lbTransportCel->setVisible(s.transportWidoczny);
    edTransportDoplata->setVisible(s.transportWidoczny);
    lbTransportDoplata->setVisible(s.transportWidoczny);
    cbKodSwiadczMZ->setVisible(s.kodSwiadczMZWidoczny);
    btnPrzOsoba->setVisible(s.CANEDIT);
    // The picker follows CANEDIT alone, while the clearing button also needs something to clear: a
    // row that holds only spaces shows the picker but no X.
    for (auto& r : Rozpoznania) {
        r.wybierz->setVisible(s.CANEDIT);
        r.wyczysc->setVisible(s.CANEDIT && !Trim(r.edycja->text().toStdString()).empty());
    }
    UstawWidocznoscStrony(tsDlaLekKierujacego, "Dla lek.kierujacego", s.stronaDlaKierujacego);
    UstawWidocznoscStrony(tsRehDlaKierujacego, "Dla lek.Kierujacego", s.stronaRehDlaKierujacego);
    UstawWidocznoscStrony(tsRehabilitacja, "Rehabilitacja", s.stronaRehabilitacji);
    // The copy buttons need the action and the previous visit's text.
    const bool canEdit = actCanEdit->QelActionActive();
    TQelClientDataSet* poprz = &FdmRuchPrzychodni->PoprzRuchPrzychMemo;
    for (auto& [b, pole] : KopiePoprzedniej) {
        bool jest = false;
        // "ICD10" names no single field, so the button is enabled when at least one of the listed
        // codes of the previous visit is filled in.
        if (pole == "ICD10") {
            for (const char* p : {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1", "CHOROBAWSP2",
                                  "CHOROBAWSP3"})
                jest = jest || !TrimmedTextIfPresent(poprz, p).empty();
        } else {
            // Here the stored name is the field itself, and a missing field reads as empty, which
            // disables the button.
            jest = !TrimmedTextIfPresent(poprz, pole.c_str()).empty();
        }
        b->setEnabled(canEdit && jest);
    }
    btnUwagi->setVisible(s.przyciskUwag);
    lbPacjent->setText(d.jestPacjent ? Q(TrimmedTextIfPresent(&FdmPacjenci->Pacjenci, "PESEL") + "  " +
                                         TrimmedTextIfPresent(&FdmPacjenci->Pacjenci, "NazwImieWiekAdresTel"))
                                     : QString());
}

// --- handlers -------------------------------------------------------------------

void TfrmDozodor::ZmianaDanychWizyty()
{
    // Browse state means a visit that was just loaded or saved, when its errors may differ, so
    // they are fetched. During editing only the states are recomputed, which avoids a fetch on
    // each changed field. The two branches exclude each other because OdswiezBledyNFZ ends with
    // UpdateFormState itself.
    if (odswiezanie_)
        return;
    if (Installed() && FdmRuchPrzychodni->RuchPrzychodni.State() == TDataSetState::dsBrowse)
        OdswiezBledyNFZ();
    else
        UpdateFormState();
}

// Fetches the NFZ errors of the patient and the visit, shows them and then refreshes the code
// lines and the states. Install also registers it as the listener for notifications from the
// clinic object.
void TfrmDozodor::OdswiezBledyNFZ()
{
    if (!FobjPrzychodni || odswiezanie_)
        return;
    // Observers return at once while the flag is up. Without it, a dataset change caused by the
    // fetch would start another fetch from inside this one.
    odswiezanie_ = true;
    try {
        FobjPrzychodni->PobierzBledyNFZ();
        odswiezanie_ = false;
    } catch (...) {
        // Cleared on failure too; otherwise one failed fetch would leave the form ignoring later
        // data changes.
        odswiezanie_ = false;
        throw;
    }
    std::string bledy = FobjPrzychodni->OpisBledowDlaNFZ_pacjent;
    // The line break is added only between two texts: patient "A" and visit "B" give two lines,
    // while "B" alone gives one line with no blank line above it.
    if (!FobjPrzychodni->OpisBledowDlaNFZ_wizyta.empty())
        bledy += (bledy.empty() ? "" : "\n") + FobjPrzychodni->OpisBledowDlaNFZ_wizyta;
    mmBledyNFZ->setPlainText(Q(bledy));
    PokazRozpoznaniaIProcedury();
    UpdateFormState();
}

// Fills the two summary lines in the side panel. Without a visit both lists stay empty, but the
// lines are still set, so the codes of an earlier visit do not remain on screen.
void TfrmDozodor::PokazRozpoznaniaIProcedury()
{
    TQelClientDataSet* wizyta = FdmRuchPrzychodni ? &FdmRuchPrzychodni->RuchPrzychodni : nullptr;
    std::string rozpoznania, procedury;
    if (MaWiersz(wizyta)) {
        std::vector<std::string> kody;
        for (const char* p : kRozpoznania)
            kody.push_back(TrimmedTextIfPresent(wizyta, p));
        rozpoznania = ListaKodow(kody);
        procedury = FobjPrzychodni->KodyProcedurWizyty();
    }
    edRozpoznania->setText(Q(LiniaRozpoznan(rozpoznania)));
    edProcedury->setText(Q(LiniaProcedur(procedury)));
}

// Proposes the referral choice from the continuation code. It acts only if the information box
// holds "T", editing is allowed and a code is present, and it leaves a choice already made alone
// because the target field must be null.
void TfrmDozodor::InformacjaDlaKierujacegoClick()
{
    if (!FdmRuchPrzychodni || TrimmedTextIfPresent(&FdmRuchPrzychodni->RuchPrzychodni, "INFORMACJADLAKIERUJACEGO") != "T" ||
        !actCanEdit->QelActionActive())
        return;
    const std::string kod = TrimmedTextIfPresent(&FdmRuchPrzychodni->RuchPrzychodni, "KOD_KONTYNUACJI");
    if (kod.empty())
        return;
    TQelMemoRecordDataSet& memo = FdmRuchPrzychodni->RuchPrzychodniMemo;
    DataSetField* f = memo.Active() ? memo.FindField("LK_skier_spec") : nullptr;
    if (!f || !f->IsNull())
        return;
    // Only a browsing record is switched to edit; one being inserted or edited is already open for
    // writing.
    if (memo.State() == TDataSetState::dsBrowse)
        memo.Edit();
    f->SetAsString(SkierowanieSpecZKontynuacji(kod));
}

// Appends the code of the chosen menu entry to the ICF text, one code per line. Without a visit
// the choice has no effect.
void TfrmDozodor::PozycjaICFWybrana(QAction* item)
{
    const std::string kod = KodICFZPozycji(item->text().toStdString());
    TQelClientDataSet& w = FdmRuchPrzychodni->RuchPrzychodni;
    if (!MaWiersz(&w))
        return;
    if (w.State() == TDataSetState::dsBrowse)
        w.Edit();
    DataSetField& f = w.FieldByName("ICF");
    std::string t = f.AsString();
    // A break is added only if the text does not already end with one: "b280" plus "b710" becomes
    // two lines, and an empty field gets the code with no break before it.
    if (!t.empty() && t.back() != '\n')
        t += "\r\n";
    f.SetAsString(t + kod);
}

void TfrmDozodor::UwagiDoPacjentaClick()
{
    // isVisible is also false while a parent widget is hidden, so the computed state is consulted
    // too; the method gives up only when both say no.
    if (!btnUwagi->isVisible() && !stany_.przyciskUwag)
        return;
    const std::int64_t zlecenie = FieldIntIfPresent(&FdmRuchPrzychodni->RuchPrzychodni, "ZLECENIE");
    InfoMessage(FobjPrzychodni->UwagiZlecenia(zlecenie));
}

void TfrmDozodor::WybierzOsobe()
{
    FormOptions opcje;
    // The window has to be modal because the chosen key is read straight after ExecuteForm
    // returns.
    opcje.modal = true;
    // The arguments go by position, so their order must match what the person chooser expects.
    opcje.args = {false, true, GrupaWyboruOsoby, 'Z', static_cast<int>(FobjPrzychodni->Zaklad()),
                  TrimmedTextIfPresent(&FdmZaklady->Zaklady, "NAZWA")};
    // A cancelled window or a key that is not positive leaves the present person unchanged.
    if (ExecuteForm(skOsoby, opcje) && SeekResultKey() > 0)
        PrzyjmujacyWybrany(SeekResultKey());
}

void TfrmDozodor::PrzyjmujacyWybrany(std::int64_t osoba)
{
    TQelClientDataSet& w = FdmRuchPrzychodni->RuchPrzychodni;
    if (w.State() == TDataSetState::dsBrowse)
        w.Edit();
    w.FieldByName("PRZ_OSOBA").SetAsInteger(osoba);
    // Called after the person is written, so that the clinic object works with the new value.
    FobjPrzychodni->DaneDozodoruDoModulow();
}

// An empty code means nothing was chosen, and the field keeps its value; emptying it is left to
// WyczyscKod.
void TfrmDozodor::WybierzKod(const std::string& pole)
{
    const std::string kod = ExecuteTreeSeek(trSeekICD10);
    if (!kod.empty())
        KodICD10Wybrany(pole, kod);
}

void TfrmDozodor::KodICD10Wybrany(const std::string& pole, const std::string& kod)
{
    TQelClientDataSet& w = FdmRuchPrzychodni->RuchPrzychodni;
    if (w.State() == TDataSetState::dsBrowse)
        w.Edit();
    w.FieldByName(pole).SetAsString(kod);
}

void TfrmDozodor::WyczyscKod(const std::string& pole)
{
    TQelClientDataSet& w = FdmRuchPrzychodni->RuchPrzychodni;
    if (w.State() == TDataSetState::dsBrowse)
        w.Edit();
    // Writes an empty Variant and not an empty string, so that the field ends up without a value.
    w.FieldByName(pole).SetValue(Variant());
}

// Stores the combo's text in the memo record. The index counts from 0 and the fields from 1, so
// index 0 writes RehRodzaj1 and index 4 RehRodzaj5. With the memo record closed the change is
// dropped.
void TfrmDozodor::RodzajZabiegowZmieniony(int indeks)
{
    TQelMemoRecordDataSet& memo = FdmRuchPrzychodni->RuchPrzychodniMemo;
    if (!memo.Active())
        return;
    if (memo.State() == TDataSetState::dsBrowse)
        memo.Edit();
    memo.FieldByName("RehRodzaj" + std::to_string(indeks + 1))
        .SetAsString(cbRehRodzaj[static_cast<std::size_t>(indeks)]->currentText().toStdString());
}

// The base class decides first and may refuse the close. Only an accepted one detaches the
// external software, which is attached only outside basic-data mode. The datasets stay connected
// until the destructor.
void TfrmDozodor::closeEvent(QCloseEvent* event)
{
    TqelEditForm::closeEvent(event);
    if (event->isAccepted() && Installed() && !FTylkoPodstawoweDane && FobjPrzychodni)
        FobjPrzychodni->OdlaczZewnetrzneOprogramowanie();
}

} // namespace qel
