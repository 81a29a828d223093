/*
 * Builds a four-tab window (chat, prescription orders, a patient's plan of dates, opinions) and
 * keeps it in step with a portal. The constructor makes controls alone; the first Install creates
 * the agent, the client and the data module, binds the grids to their data sets, logs in, fetches
 * messages, loads the lists and starts a one-second timer. A tick that brings new messages just
 * marks the lists stale, and ActionListQelTestForm reloads them later. FOtwieranie, FWysylka and
 * FPobieranie mark work in progress and keep scroll events, ticks and delayed reloads out of it.
 * Buttons depend on named form states, so code that changes the data ends by calling
 * UpdateFormState.
 */
#include "fTelemedycyna.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelMenuItems.h"
#include "dlgPHI_OpisProduktu.h"
#include "TdmTeleClient.h"
#include "TdmTeleDane.h"
#include "TdmTeleSerwer.h"
#include "dDataBase.h"
#include "dPacjenci.h"
#include "oVovarevared.h"
#include "QelNiedostepne.h"

#include <cmath>

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kBladPolaczenia = "Błąd połączenia z portalem";
constexpr const char* kZaDlugiSms = "Za długi tekst dla SMS";
constexpr const char* kPodpowiedzGrida = "Podwójne kliknięcie pobiera bieżącego pacjenta";

// The label has no parent when it is returned. The caller must put it in a layout, which hands it
// to the layout's widget for ownership.
QLabel* Etykieta(const char* tekst, QWidget* dla)
{
    auto* l = new QLabel(QString::fromUtf8(tekst));
    l->setBuddy(dla);
    return l;
}

// The number of characters of a UTF-8 text.
std::size_t Znaki(const std::string& tekst)
{
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character counts once
    // however many bytes it takes. "Za długi" is 9 bytes, as ł takes two, and the result is 8.
    for (unsigned char c : tekst)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Flag set for the length of a piece of work, cleared also on failure.
class Znacznik {
public:
    explicit Znacznik(bool& flaga) : flaga_(flaga) { flaga_ = true; }
    // The flag falls to false, not back to its earlier value. Two guards on the same flag must
    // therefore follow each other and not be nested, or the inner one would end the protection of
    // the outer.
    ~Znacznik() { flaga_ = false; }
    // A copy would clear the flag at the end of its own life while the first guard was still at
    // work.
    Znacznik(const Znacznik&) = delete;
    Znacznik& operator=(const Znacznik&) = delete;

private:
    // A reference to the caller's flag, which has to outlive the guard. The guards here use
    // members of the window.
    bool& flaga_;
};

// A step of a plain button or menu entry: its failure shown, not thrown.
void Chronione(const std::function<void()>& krok)
{
    // Qt slots call this, and an exception must not travel out of a slot into the event loop.
    // Whatever is not derived from std::exception still passes through.
    try {
        krok();
    } catch (const std::exception& e) {
        ErrorMessage(e.what());
    }
}

// The part before the equals sign is the stored code, the rest is the text shown.
// NowaPozycjaTerminarza writes the code BRAK into the same fields by itself, so the codes have to
// agree in both places.
const std::vector<std::string> kRodzajePowiadomien{"BRAK=Bez powiadamiania", "SMS=Powiadamianie SMS-em",
                                                   "MAIL=Powiadamianie mailem",
                                                   "OBA=Powiadamianie SMS-em i mailem"};

} // namespace

// Plain pointers that stay null until ZbudujAkcje, ZbudujOkno and ZbudujTerminarz fill them. The
// struct deletes none of the objects; widgets placed in the window's layouts belong to it through
// Qt's parent chain.
struct TfrmTelemedycyna::Kontrolki {
    QStackedWidget* Naglowek = nullptr;
    TQelDate* OkresOd = nullptr;
    TQelDate* OkresDo = nullptr;
    TQelCheckBox* DlaBiezacego = nullptr;
    QTabWidget* Strony = nullptr;
    TQelDBGrid* Serie = nullptr;
    TQelMemo* Konwersacja = nullptr;
    TQelMemo* Tekst = nullptr;
    TQelCheckBox* TylkoSms = nullptr;
    TQelEdit* Pacjent = nullptr;
    TQelDBGrid* Zamowienia = nullptr;
    TQelDBGrid* Pozycje = nullptr;
    TQelMemo* Uwagi = nullptr;
    TQelAction* actDoRecepty = nullptr;
    TQelAction* actOpisPharmIndex = nullptr;
    TQelAction* actWyslij = nullptr;
    TQelAction* actPolacz = nullptr;
    TQelDBCheckBox* DoRecepty = nullptr;
    QPushButton* PobierzPacjenta = nullptr;
    // Refilled for each patient by UtworzMenuPacjentow, so no pointer to one of its entries may be
    // kept.
    QMenu* MenuPacjentow = nullptr;
    QPushButton* SzukajPacjenta = nullptr;
    // The plan of dates.
    TQelDate* TerminyOd = nullptr;
    TQelDate* TerminyDo = nullptr;
    TQelDBGrid* Harmonogram = nullptr;
    // Holds just the fields of an entry. StanyTerminarza switches it on and off as a whole.
    QWidget* EdytorHarmonogramu = nullptr;
    TQelDBEdit* Tytul = nullptr;
    // Entry 0 is the fixed "Nowa pozycja"; the entries from 1 on are the patient's cards and are
    // replaced whenever the patient changes.
    QMenu* MenuNowy = nullptr;
    TQelAction* actHrmPobierz = nullptr;
    TQelAction* actHrmNowyZKarty = nullptr;
    TQelAction* actHrmNowy = nullptr;
    TQelAction* actHrmPrzekaz = nullptr;
    TQelAction* actHrmAnuluj = nullptr;
    TQelAction* actHrmUsun = nullptr;
    // The opinions.
    TQelAction* actOpinie = nullptr;
    TQelDBGrid* Opinie = nullptr;
    TQelEdit* IloscOpinii = nullptr;
    TQelEdit* SredniaPunktow = nullptr;
    TQelDBMemo* TrescOpinii = nullptr;
};

// The agent factory is only stored here, because it needs the system object that Install takes
// from the window's parameter. Until Install has run, the three portal objects are null and the
// handlers that reach them are held back by Installed().
TfrmTelemedycyna::TfrmTelemedycyna(FabrykaAgenta agent, Zegar zegar, QWidget* parent)
    : TqelForm(parent), k_(std::make_unique<Kontrolki>()), fabryka_(std::move(agent)), zegar_(std::move(zegar))
{
    setObjectName("frmTelemedycyna");
    setWindowTitle(QString::fromUtf8(kTytul));
    resize(1000, 640);
    // The actions come first: ZbudujOkno and ZbudujTerminarz pass their pointers to ActionButton
    // and AddActionMenuItem.
    ZbudujAkcje();
    ZbudujOkno();
    // Only configured here. Install starts it as its last step, when the objects that Tik uses
    // exist.
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { Tik(); });
}

TfrmTelemedycyna::~TfrmTelemedycyna()
{
    // Set before logging out, so that a failed logout does not open a message box from a window
    // being destroyed.
    FNiszczenie = true;
    timer_->stop();
    // The grids outlive this destructor's body, as Qt deletes child widgets later, while the data
    // sets live inside FdmTeleDane and go with it below. Each grid has to let go of its data set
    // first.
    k_->Serie->SetDataSet(nullptr);
    k_->Zamowienia->SetDataSet(nullptr);
    k_->Pozycje->SetDataSet(nullptr);
    k_->Harmonogram->SetDataSet(nullptr);
    k_->Opinie->SetDataSet(nullptr);
    // The client is null when the window was built but never installed.
    if (FdmTeleClient)
        WylogujZPortalu();
    // The client goes last, because the data module and the agent both hold a plain pointer to it,
    // set in Install.
    FdmTeleDane.reset();
    FdmTeleSerwer.reset();
    FdmTeleClient.reset();
}

// Each action lists the form states it depends on, with an exclamation mark before a state that
// has to be off. The names must match those given to SetFormState in ActionListQelTestForm and
// StanyTerminarza letter for letter, as nothing else ties them together.
void TfrmTelemedycyna::ZbudujAkcje()
{
    Kontrolki& k = *k_;
    k.actWyslij = new TQelAction(QString::fromUtf8("&Wyślij komunikat"), ActionList());
    k.actWyslij->setObjectName("actWyslij");
    k.actWyslij->SetActionStates("[FORM]\nDOWYSLANIA\nPOLACZONO\n");
    k.actWyslij->OnExecute = [this](TQelAction&) { Wyslij(); };
    k.actDoRecepty = new TQelAction(QString::fromUtf8("Zapamietaj dane recepty"), ActionList());
    k.actDoRecepty->setObjectName("actDoRecepty");
    k.actDoRecepty->SetActionStates("[FORM]\nDORECEPTY\n");
    k.actDoRecepty->OnExecute = [this](TQelAction&) { DoRecepty(); };
    k.actOpisPharmIndex = new TQelAction(QString::fromUtf8("Opis produktu z bazy Pharmindex"), ActionList());
    k.actOpisPharmIndex->setObjectName("actOpisPharmIndex");
    k.actOpisPharmIndex->SetActionStates("[FORM]\nPHARMINDEX\n");
    k.actOpisPharmIndex->OnExecute = [this](TQelAction&) {
        // Reads the current order item, so it relies on the PHARMINDEX state, which is set only
        // when an item exists and its TypKodu is "PHI".
        PokazOpisProduktuPharmindex(Trim(FdmTeleDane->PozycjeZamowienia.FieldByName("Kod").AsString()), this);
    };
    k.actPolacz = new TQelAction(QString::fromUtf8("Połącz"), ActionList());
    k.actPolacz->setObjectName("actPolacz");
    k.actPolacz->SetActionStates("[FORM]\n!POLACZONO\n");
    // A failed login has already been reported by ZalogujDoPortalu, so the lists are then simply
    // left as they are. No messages are fetched here; after a successful login the next permitted
    // tick does that.
    k.actPolacz->OnExecute = [this](TQelAction&) {
        if (ZalogujDoPortalu())
            OtworzWykazy();
    };
    // Creates one action and stores it in the field passed by reference. The handler is moved into
    // OnExecute, so it lives as long as the action and must capture nothing local to this method.
    auto akcja = [this](TQelAction*& a, const char* nazwa, const char* tytul, const char* stany,
                        std::function<void()> wykonaj) {
        a = new TQelAction(QString::fromUtf8(tytul), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->OnExecute = [wykonaj = std::move(wykonaj)](TQelAction&) { wykonaj(); };
    };
    akcja(k.actHrmPobierz, "actHrmPobierz", "Pobierz", "[FORM]\nJESTPACJENT\n!EDYCJAHARMONOGRAMU\n",
          [this] { PobierzTerminarz(); });
    akcja(k.actHrmNowy, "actHrmNowy", "Nowa pozycja", "[FORM]\nJESTPACJENT\n!EDYCJAHARMONOGRAMU\nPOBRANYHARMONOGRAM\n",
          [this] { NowaPozycjaTerminarza(); });
    // "Nowy" opens its menu; with the new entry alone it runs that.
    akcja(k.actHrmNowyZKarty, "actHrmNowyZKarty", "Nowy",
          "[FORM]\nJESTPACJENT\n!EDYCJAHARMONOGRAMU\nPOBRANYHARMONOGRAM\n", [this] {
              // The menu always keeps its fixed entry, so a count of 1 means the patient has no
              // cards to offer, and a menu with one choice would be an extra click.
              if (k_->MenuNowy->actions().size() <= 1)
                  NowaPozycjaTerminarza();
              else
                  k_->MenuNowy->popup(QCursor::pos());
          });
    akcja(k.actHrmPrzekaz, "actHrmPrzekaz", "Przekaż", "[FORM]\nJESTPACJENT\nEDYCJAHARMONOGRAMU\n", [this] {
        // If Post throws, UpdateFormState is not reached and the states remain those of an entry
        // being edited, so the user can correct it or cancel.
        FdmTeleDane->HarmonogramPac.Post();
        UpdateFormState();
    });
    akcja(k.actHrmAnuluj, "actHrmAnuluj", "Anuluj", "[FORM]\nJESTPACJENT\nEDYCJAHARMONOGRAMU\n",
          [this] {
              FdmTeleDane->HarmonogramPac.Cancel();
              UpdateFormState();
          });
    // Removal needs more than editing does: HARMONOGRAMDOUSUNIECIA also demands that the patient
    // has not been notified of the entry yet.
    akcja(k.actHrmUsun, "actHrmUsun", "Usuń",
          "[FORM]\nJESTPACJENT\nJESTHARMONOGRAM\nHARMONOGRAMDOUSUNIECIA\n!EDYCJAHARMONOGRAMU\n",
          [this] { UsunPozycjeTerminarza(); });
    akcja(k.actOpinie, "actOpinie", "Pobierz opinie pacjentów", "[FORM]\nPOLACZONO\n", [this] { PobierzOpinie(); });
}

// Runs once, before any portal object exists. The controls are therefore left unbound, and
// handlers that could fire early test Installed() first.
void TfrmTelemedycyna::ZbudujOkno()
{
    Kontrolki& k = *k_;
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);

    // The small header of the chat pages: the period and the patient filter.
    k.Naglowek = new QStackedWidget;
    auto* okres = new QWidget;
    auto* o = new QHBoxLayout(okres);
    o->setContentsMargins(0, 0, 0, 0);
    k.OkresOd = new TQelDate;
    k.OkresOd->setObjectName("OkresOd");
    k.OkresDo = new TQelDate;
    k.OkresDo->setObjectName("OkresDo");
    k.DlaBiezacego = new TQelCheckBox;
    k.DlaBiezacego->setObjectName("DlaBiezacego");
    k.DlaBiezacego->setText(QString::fromUtf8("Dla bieżącego pacjenta"));
    o->addWidget(Etykieta("Okres od", k.OkresOd));
    o->addWidget(k.OkresOd);
    o->addWidget(Etykieta("do", k.OkresDo));
    o->addWidget(k.OkresDo);
    o->addWidget(k.DlaBiezacego);
    o->addStretch(1);
    k.Naglowek->addWidget(okres);
    // The plan's own period, and nothing above the opinions.
    auto* terminy = new QWidget;
    auto* t = new QHBoxLayout(terminy);
    t->setContentsMargins(0, 0, 0, 0);
    k.TerminyOd = new TQelDate;
    k.TerminyOd->setObjectName("TerminyOd");
    k.TerminyDo = new TQelDate;
    k.TerminyDo->setObjectName("TerminyDo");
    t->addWidget(Etykieta("Terminy od", k.TerminyOd));
    t->addWidget(k.TerminyOd);
    t->addWidget(Etykieta("do", k.TerminyDo));
    t->addWidget(k.TerminyDo);
    t->addStretch(1);
    k.Naglowek->addWidget(terminy);
    k.Naglowek->addWidget(new QWidget);
    // The plan starts with a window of 60 days either side of today. These two dates have no
    // change handler, so a new range takes effect at the next PobierzTerminarz.
    k.TerminyOd->SetDate(Today() - 60);
    k.TerminyDo->SetDate(Today() + 60);
    // The vertical policy keeps the header no taller than its content, which leaves the remaining
    // height to the tabs.
    k.Naglowek->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    uklad->addWidget(k.Naglowek);
    // Install sets the dates and the tick box itself while Installed() is still false. Without
    // this test each of those changes would reload the lists, which Install opens once all values
    // are in place.
    auto zmiana = [this] {
        if (Installed())
            OtworzWykazy();
    };
    k.OkresOd->OnChange = [zmiana](TQelDate&) { zmiana(); };
    k.OkresDo->OnChange = [zmiana](TQelDate&) { zmiana(); };
    k.DlaBiezacego->OnChange = [zmiana](TQelCheckBox&) { zmiana(); };

    k.Strony = new QTabWidget;
    k.Strony->setObjectName("pcStrony");
    uklad->addWidget(k.Strony, 1);

    // "Czat z pacjentem": the series, their conversation, the text to send.
    auto* czat = new QWidget;
    czat->setObjectName("tsCzat");
    auto* c = new QHBoxLayout(czat);
    c->setContentsMargins(2, 2, 2, 2);
    auto* podzial = new QSplitter(Qt::Horizontal);
    k.Serie = new TQelDBGrid;
    k.Serie->setObjectName("grdSerie");
    k.Serie->setToolTip(QString::fromUtf8(kPodpowiedzGrida));
    podzial->addWidget(k.Serie);
    auto* prawa = new QWidget;
    auto* p = new QVBoxLayout(prawa);
    p->setContentsMargins(0, 0, 0, 0);
    k.Konwersacja = new TQelMemo;
    k.Konwersacja->setObjectName("Konwersacja");
    k.Konwersacja->SetReadOnly(true);
    p->addWidget(k.Konwersacja, 3);
    k.Tekst = new TQelMemo;
    k.Tekst->setObjectName("TekstDoWyslania");
    k.Tekst->PopupDataAdress = "CzatZPacjentem";
    k.Tekst->setMaximumHeight(110);
    // The DOWYSLANIA state depends on the text not being blank, so it has to be worked out again
    // after each edit.
    connect(k.Tekst, &QPlainTextEdit::textChanged, this, [this] {
        if (Installed())
            UpdateFormState();
    });
    p->addWidget(Etykieta("Tekst do wysłania :", k.Tekst));
    p->addWidget(k.Tekst, 1);
    auto* wysylka = new QHBoxLayout;
    k.TylkoSms = new TQelCheckBox;
    k.TylkoSms->setObjectName("TylkoSms");
    k.TylkoSms->setText(QString::fromUtf8("Tylko jako SMS do pacjenta"));
    wysylka->addWidget(k.TylkoSms);
    wysylka->addStretch(1);
    wysylka->addWidget(ActionButton(k.actWyslij, "btnWyslij", prawa));
    p->addLayout(wysylka);
    podzial->addWidget(prawa);
    podzial->setStretchFactor(0, 2);
    podzial->setStretchFactor(1, 3);
    c->addWidget(podzial);
    k.Strony->addTab(czat, QString::fromUtf8("Czat z pacjentem"));

    // "Zamówienia recept": the orders, the items of the one chosen, the
    // patient's remarks and the hand-over to the prescription.
    auto* zam = new QWidget;
    zam->setObjectName("tsZamowienia");
    auto* z = new QHBoxLayout(zam);
    z->setContentsMargins(2, 2, 2, 2);
    auto* podzialZ = new QSplitter(Qt::Horizontal);
    k.Zamowienia = new TQelDBGrid;
    k.Zamowienia->setObjectName("grdZamowienia");
    k.Zamowienia->setToolTip(QString::fromUtf8(kPodpowiedzGrida));
    podzialZ->addWidget(k.Zamowienia);
    auto* prawaZ = new QWidget;
    auto* pz = new QVBoxLayout(prawaZ);
    pz->setContentsMargins(0, 0, 0, 0);
    k.Pozycje = new TQelDBGrid;
    k.Pozycje->setObjectName("grdPozycjeZamowienia");
    pz->addWidget(k.Pozycje, 3);
    // The item menu: the drug database's description of the item's code.
    auto* menuPozycji = new QMenu(this);
    menuPozycji->setObjectName("pmPozycjeZamowienia");
    AddActionMenuItem(menuPozycji, k.actOpisPharmIndex, k.actOpisPharmIndex->text());
    k.Pozycje->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as a grid, Qt reports this point in the coordinates of the viewport.
    // Mapping it through the grid itself would shift the menu by the height of the header.
    connect(k.Pozycje, &QWidget::customContextMenuRequested, this,
            [this, menuPozycji](const QPoint& p) { menuPozycji->popup(k_->Pozycje->viewport()->mapToGlobal(p)); });
    // The current item goes to the prescription while it is ticked.
    k.DoRecepty = new TQelDBCheckBox;
    k.DoRecepty->setObjectName("DoRecepty");
    k.DoRecepty->SetCaption("Do recepty");
    pz->addWidget(k.DoRecepty);
    k.Uwagi = new TQelMemo;
    k.Uwagi->setObjectName("UwagiZamowienia");
    k.Uwagi->SetReadOnly(true);
    k.Uwagi->setMaximumHeight(80);
    pz->addWidget(Etykieta("Uwagi pacjenta", k.Uwagi));
    pz->addWidget(k.Uwagi, 1);
    auto* przyciskiZ = new QHBoxLayout;
    przyciskiZ->addStretch(1);
    przyciskiZ->addWidget(ActionButton(k.actDoRecepty, "btnDoRecepty", prawaZ));
    pz->addLayout(przyciskiZ);
    podzialZ->addWidget(prawaZ);
    podzialZ->setStretchFactor(0, 2);
    podzialZ->setStretchFactor(1, 3);
    z->addWidget(podzialZ);
    k.Strony->addTab(zam, QString::fromUtf8("Zamówienia recept"));
    // Adds the tabs with index 2 and 3, so it must stay after the two addTab calls above. It also
    // stays before the connection below, so that building the tabs does not fire the handler.
    ZbudujTerminarz();
    connect(k.Strony, &QTabWidget::currentChanged, this, [this](int strona) {
        // Tabs 0 and 1 share header page 0, tab 2 (the plan) gets page 1 and tab 3 (the opinions)
        // the empty page 2. A tab inserted or moved needs this mapping changed too.
        k_->Naglowek->setCurrentIndex(strona <= 1 ? 0 : strona == 2 ? 1 : 2);
        if (Installed())
            UpdateFormState();
    });

    // The window's patient.
    auto* dol = new QHBoxLayout;
    k.Pacjent = new TQelEdit;
    k.Pacjent->setObjectName("Pacjent");
    // Shows the patient; its clear button clears him, nothing is typed in.
    k.Pacjent->setClearButtonEnabled(true);
    // textEdited reports edits by the user and not setText, so putting the name back below does
    // not call this handler again. Emptying the field by hand clears the patient just as the clear
    // button does; any other edit is undone.
    connect(k.Pacjent, &QLineEdit::textEdited, this, [this](const QString& tekst) {
        if (tekst.isEmpty())
            Chronione([this] { UstawPacjentaTele(0, ""); });
        else
            k_->Pacjent->setText(QString::fromStdString(FNazwImie));
    });
    dol->addWidget(Etykieta("Pacjent", k.Pacjent));
    dol->addWidget(k.Pacjent, 1);
    k.SzukajPacjenta = new QPushButton(QStringLiteral("..."));
    k.SzukajPacjenta->setObjectName("btnSzukajPacjenta");
    k.SzukajPacjenta->setMaximumWidth(32);
    // SzukajPacjenta reports problems by throwing, and a plain button has no action around it to
    // catch that, hence Chronione.
    connect(k.SzukajPacjenta, &QPushButton::clicked, this, [this] { Chronione([this] { SzukajPacjenta(); }); });
    dol->addWidget(k.SzukajPacjenta);
    k.PobierzPacjenta = new QPushButton(QString::fromUtf8("Pobierz dane pacjenta"));
    k.PobierzPacjenta->setObjectName("btnPobierzPacjenta");
    k.MenuPacjentow = new QMenu(this);
    k.MenuPacjentow->setObjectName("pmPacjenci");
    k.PobierzPacjenta->setMenu(k.MenuPacjentow);
    dol->addWidget(k.PobierzPacjenta);
    uklad->addLayout(dol);
}

// Builds the plan tab and the opinions tab. It needs the actions and the tab widget, and it leaves
// behind bindHarmonogram_, which Install calls once the data set exists.
void TfrmTelemedycyna::ZbudujTerminarz()
{
    Kontrolki& k = *k_;
    // "Terminarz dla pacjenta": the plan's entries and the editor of the
    // current one.
    auto* hrm = new QWidget;
    hrm->setObjectName("tsTerminarz");
    auto* h = new QHBoxLayout(hrm);
    h->setContentsMargins(2, 2, 2, 2);
    auto* podzial = new QSplitter(Qt::Horizontal);
    k.Harmonogram = new TQelDBGrid;
    k.Harmonogram->setObjectName("grdHarmonogram");
    podzial->addWidget(k.Harmonogram);
    k.EdytorHarmonogramu = new QWidget;
    auto* e = new QGridLayout(k.EdytorHarmonogramu);
    e->setContentsMargins(0, 0, 0, 0);
    int wiersz = 0;
    // Places a label in column 0 and its control across columns 1 and 2, then moves wiersz on by
    // one. The first call fills row 0, the second row 1.
    auto pole = [&](const char* tytul, QWidget* w) {
        e->addWidget(Etykieta(tytul, w), wiersz, 0);
        e->addWidget(w, wiersz++, 1, 1, 2);
    };
    auto* naKiedy = new TQelDBDate;
    naKiedy->setObjectName("NaKiedy");
    pole("Na kiedy", naKiedy);
    k.Tytul = new TQelDBEdit;
    k.Tytul->setObjectName("Tytul");
    k.Tytul->setMaxLength(150);
    pole("Opis", k.Tytul);
    auto* powiadomic = new TQelDBDate;
    powiadomic->setObjectName("Powiadomic");
    auto* rodzaj = new TQelDBComboBox;
    rodzaj->setObjectName("Rodzaj");
    // Three widgets share this row, the date in column 1 and the kind in column 2, so pole cannot
    // be used and only the last addWidget moves wiersz on.
    e->addWidget(Etykieta("Powiadomić", powiadomic), wiersz, 0);
    e->addWidget(powiadomic, wiersz, 1);
    e->addWidget(rodzaj, wiersz++, 2);
    auto* zalecenia = new TQelDBMemo;
    zalecenia->setObjectName("TrescL");
    pole("Zalecenia lekarza", zalecenia);
    auto* uwagi = new TQelDBMemo;
    uwagi->setObjectName("TrescP");
    uwagi->SetReadOnly(true);
    pole("Uwagi pacjenta", uwagi);
    auto* wycofaj = new TQelDBCheckBox;
    wycofaj->setObjectName("Wycofano");
    wycofaj->SetCaption("Wycofaj");
    // The same letters are used elsewhere: NowaPozycjaTerminarza writes "N" into WYCOFANO for a
    // new entry.
    wycofaj->SetValues("T", "N");
    e->addWidget(wycofaj, wiersz++, 1, 1, 2);
    auto* powZmian = new TQelDBComboBox;
    powZmian->setObjectName("PowZmian");
    pole("Powiadamianie pacjenta o zmianach", powZmian);
    auto* powWykonania = new TQelDBComboBox;
    powWykonania->setObjectName("PowWykonania");
    pole("Powiadamianie lekarza o wykonaniu", powWykonania);
    for (TQelDBComboBox* c : {rodzaj, powZmian, powWykonania}) {
        c->SetLocalDictionary(kRodzajePowiadomien);
        c->SetInit("BRAK");
    }
    e->setRowStretch(wiersz++, 1);
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(ActionButton(k.actHrmPobierz, "btnHrmPobierz", k.EdytorHarmonogramu));
    auto* nowy = new TQelBitBtn(k.EdytorHarmonogramu);
    nowy->setObjectName("btnHrmNowy");
    nowy->setText(QString::fromUtf8("Nowy"));
    k.MenuNowy = new QMenu(this);
    k.MenuNowy->setObjectName("pmNowyTermin");
    // Must be the first entry added, since WyczyscMenuTerminarza spares index 0 and removes all
    // that follow.
    AddActionMenuItem(k.MenuNowy, k.actHrmNowy, k.actHrmNowy->text());
    nowy->PopupMenu = k.MenuNowy;
    // The button is not made by ActionButton, so its enabled state is copied by hand. QAction
    // emits changed for any of its properties, which makes a repeated setEnabled with the same
    // value normal and harmless.
    connect(k.actHrmNowyZKarty, &QAction::changed, nowy,
            [nowy, a = k.actHrmNowyZKarty] { nowy->setEnabled(a->isEnabled()); });
    przyciski->addWidget(nowy);
    przyciski->addWidget(ActionButton(k.actHrmPrzekaz, "btnHrmPrzekaz", k.EdytorHarmonogramu));
    przyciski->addWidget(ActionButton(k.actHrmAnuluj, "btnHrmAnuluj", k.EdytorHarmonogramu));
    przyciski->addWidget(ActionButton(k.actHrmUsun, "btnHrmUsun", k.EdytorHarmonogramu));
    przyciski->addStretch(1);
    auto* prawa = new QWidget;
    auto* p = new QVBoxLayout(prawa);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(k.EdytorHarmonogramu, 1);
    // Adding this row to the layout of prawa moves the buttons out of EdytorHarmonogramu, which
    // was their parent at creation. Otherwise a disabled editor would disable them too, and
    // "Pobierz" could not be clicked before a plan had been downloaded.
    p->addLayout(przyciski);
    podzial->addWidget(prawa);
    podzial->setStretchFactor(0, 2);
    podzial->setStretchFactor(1, 3);
    h->addWidget(podzial);
    k.Strony->addTab(hrm, QString::fromUtf8("Terminarz dla pacjenta"));

    // "Opinie pacjentów": their count and average, the list, the text.
    auto* opn = new QWidget;
    opn->setObjectName("tsOpinie");
    auto* op = new QVBoxLayout(opn);
    op->setContentsMargins(2, 2, 2, 2);
    auto* liczby = new QHBoxLayout;
    k.IloscOpinii = new TQelEdit;
    k.IloscOpinii->setObjectName("IloscOpinii");
    k.IloscOpinii->setReadOnly(true);
    k.SredniaPunktow = new TQelEdit;
    k.SredniaPunktow->setObjectName("SredniaPunktow");
    k.SredniaPunktow->setReadOnly(true);
    liczby->addWidget(Etykieta("Ilość opinii", k.IloscOpinii));
    liczby->addWidget(k.IloscOpinii);
    liczby->addWidget(Etykieta("Średnia punktów", k.SredniaPunktow));
    liczby->addWidget(k.SredniaPunktow);
    liczby->addStretch(1);
    liczby->addWidget(ActionButton(k.actOpinie, "btnOpinie", opn));
    op->addLayout(liczby);
    k.Opinie = new TQelDBGrid;
    k.Opinie->setObjectName("grdOpinie");
    op->addWidget(k.Opinie, 3);
    k.TrescOpinii = new TQelDBMemo;
    k.TrescOpinii->setObjectName("TrescOpinii");
    k.TrescOpinii->SetReadOnly(true);
    op->addWidget(k.TrescOpinii, 1);
    k.Strony->addTab(opn, QString::fromUtf8("Opinie pacjentów"));

    // The editor works on the plan's dataset of the data module, bound at
    // install; the controls are kept for it here.
    bindHarmonogram_ = [naKiedy, powiadomic, rodzaj, zalecenia, uwagi, wycofaj, powZmian, powWykonania,
                        this](TQelClientDataSet& ds) {
        naKiedy->SetDataSource(&ds, "NAKIEDY");
        k_->Tytul->SetDataSource(&ds, "TYTUL");
        powiadomic->SetDataSource(&ds, "POWIADOMIC");
        rodzaj->SetDataSource(&ds, "RODZAJ");
        zalecenia->SetDataSource(&ds, "TRESCL");
        uwagi->SetDataSource(&ds, "TRESCP");
        wycofaj->SetDataSource(&ds, "WYCOFANO");
        powZmian->SetDataSource(&ds, "POWZMIAN");
        powWykonania->SetDataSource(&ds, "POWWYKONANIA");
    };
}

void TfrmTelemedycyna::PobierzTerminarz()
{
    Kontrolki& k = *k_;
    TeleJson dane;
    // FPacjent is above 0 here, because the action depends on JESTPACJENT.
    const std::string ident = std::to_string(FPacjent);
    // The dates count days, with the time as a fraction. Floor drops the time and the added day
    // moves the upper bound to the midnight that ends the last day: 45000.6 becomes 45001, so
    // hours on day 45000 stay within the range. On failure the throw comes before the plan held so
    // far is touched.
    if (!FdmTeleClient->HarmonogramPacDlaOsoby(ident, std::floor(k.TerminyOd->GetDate()),
                                               std::floor(k.TerminyDo->GetDate()) + 1, dane))
        throw Error(FdmTeleClient->OstatniBlad());
    FdmTeleDane->UtworzHarmonogramPac(ident, dane);
    UpdateFormState();
    InfoMessage("Terminarz pobrano");
}

// Opens a new entry, prefilled from the last one, and leaves it unsaved. Post or Cancel has to
// follow, from the buttons or from NoweZKarty.
void TfrmTelemedycyna::NowaPozycjaTerminarza()
{
    TQelClientDataSet& h = FdmTeleDane->HarmonogramPac;
    std::string rodzaj = "BRAK", powZmian = "BRAK", powWykonania = "BRAK";
    TDateTime data = Today();
    // The values must be read before Append, which makes the new blank record current. An empty or
    // closed plan keeps the defaults: BRAK three times and today's date.
    if (h.Active() && !h.IsEmpty()) {
        h.Last();
        // A blank code in the previous entry turns into BRAK, so the new entry always has a kind.
        auto kind = [&h](const char* pole) {
            const std::string r = Trim(h.FieldByName(pole).AsString());
            return r.empty() ? std::string("BRAK") : r;
        };
        rodzaj = kind("RODZAJ");
        powZmian = kind("POWZMIAN");
        powWykonania = kind("POWWYKONANIA");
        // A null or zero date does not count as a date, and today is kept. Floor removes the hour,
        // so the new entry falls on a whole day.
        if (!h.FieldByName("NAKIEDY").Value().IsNull() && h.FieldByName("NAKIEDY").AsDateTime() != 0)
            data = std::floor(h.FieldByName("NAKIEDY").AsDateTime());
    }
    h.Append();
    h.FieldByName("Ident").SetAsString(std::to_string(FPacjent));
    h.FieldByName("UTWORZONO").SetAsDateTime(FdmTeleDane->Teraz());
    h.FieldByName("RODZAJ").SetAsString(rodzaj);
    h.FieldByName("POWZMIAN").SetAsString(powZmian);
    h.FieldByName("POWWYKONANIA").SetAsString(powWykonania);
    h.FieldByName("WYCOFANO").SetAsString("N");
    // One week after the last entry: a plan ending on 10 May proposes 17 May, and an empty one
    // proposes today plus 7 days. NoweZKarty overwrites this date with the card's own.
    h.FieldByName("NAKIEDY").SetAsDateTime(data + 7);
    UpdateFormState();
    // Comes after the state update, since the editor is disabled while the plan is empty and Qt
    // gives no focus to a disabled control.
    k_->Tytul->setFocus();
}

void TfrmTelemedycyna::UsunPozycjeTerminarza()
{
    if (!AskYesNo("Czy usunąć pozycję terminarza dla pacjenta ?"))
        return;
    FdmTeleDane->HarmonogramPac.Delete();
    UpdateFormState();
}

// Derives the plan's states from the data set alone, so it can be called at any time, also before
// a plan has been downloaded.
void TfrmTelemedycyna::StanyTerminarza()
{
    TQelClientDataSet& h = FdmTeleDane->HarmonogramPac;
    const bool pobrany = h.Active();
    const bool jest = pobrany && !h.IsEmpty();
    const bool edycja = pobrany && (h.State() == TDataSetState::dsEdit || h.State() == TDataSetState::dsInsert);
    // An entry being inserted counts as current even in a plan with no saved entries. Where this
    // is false, the conditions below stop before reading a field of a closed or empty data set.
    const bool biezacy = jest || edycja;
    SetFormState("POBRANYHARMONOGRAM", pobrany);
    SetFormState("JESTHARMONOGRAM", jest);
    SetFormState("HARMONOGRAMDOEDYCJI", biezacy && h.FieldByName("WYKONANO").AsString() != "T");
    // An entry with WYKONANO "N" and POWIADOMIONO "T" can still be edited but no longer deleted;
    // with WYKONANO "T" neither is possible.
    SetFormState("HARMONOGRAMDOUSUNIECIA", biezacy && h.FieldByName("WYKONANO").AsString() != "T" &&
                                                 h.FieldByName("POWIADOMIONO").AsString() != "T");
    SetFormState("EDYCJAHARMONOGRAMU", edycja);
    // The grid while nothing is edited, the editor for an entry to edit.
    k_->Harmonogram->setEnabled(!edycja);
    // An entry in edit keeps the editor open whatever its WYKONANO says; otherwise only an entry
    // not yet done opens it. Without a patient or a downloaded plan it stays off.
    k_->EdytorHarmonogramu->setEnabled(FPacjent > 0 && pobrany && (edycja || (jest && h.FieldByName("WYKONANO").AsString() != "T")));
}

void TfrmTelemedycyna::WyczyscMenuTerminarza()
{
    // A copy of the list, so removing entries from the menu does not shift the indexes of this
    // loop. With three actions, those at 1 and 2 go.
    const QList<QAction*> wpisy = k_->MenuNowy->actions();
    for (int i = 1; i < wpisy.size(); ++i) {
        k_->MenuNowy->removeAction(wpisy[i]);
        // removeAction only takes the entry off the menu and does not free it. Entries made by
        // addAction with a text belong to the menu and would otherwise pile up until it is
        // destroyed.
        delete wpisy[i];
    }
}

void TfrmTelemedycyna::UtworzMenuTerminarza()
{
    // Cleared before the conditions are tested, so an early return leaves no cards of the previous
    // patient.
    WyczyscMenuTerminarza();
    // The cards only of the patient the office shows too.
    if (!FdmTeleDane || FPacjent <= 0 || !FdmPacjenci || FdmPacjenci->KluczPacjenta() != FPacjent)
        return;
    for (const auto& karta : FdmTeleDane->KartyPacjenta(FPacjent)) {
        QAction* a = k_->MenuNowy->addAction(QString::fromStdString(karta.Opis));
        // Copied because karta refers to a list that is gone when the loop ends, long before the
        // entry is clicked.
        const std::int64_t klucz = karta.Klucz;
        connect(a, &QAction::triggered, this, [this, klucz] { Chronione([this, klucz] { NoweZKarty(klucz); }); });
    }
}

// Relies on a downloaded plan, and is reached from the menu entries, whose Chronione shows the
// message when an entry is refused.
void TfrmTelemedycyna::NoweZKarty(std::int64_t karta)
{
    TQelClientDataSet& h = FdmTeleDane->HarmonogramPac;
    // Each action an entry, saved (and sent) at once; the first refusal
    // stops the rest and leaves its entry to be mended.
    for (const auto& d : FdmTeleDane->DzialaniaKarty(karta)) {
        // Each pass takes the three notification kinds from the entry before it, while date, title
        // and advice come from the card. The method also updates the states after its Append, so
        // if the Post below throws, the window already shows an entry in edit.
        NowaPozycjaTerminarza();
        h.FieldByName("NAKIEDY").SetAsDateTime(d.Data);
        h.FieldByName("TYTUL").SetAsString(d.Tytul);
        h.FieldByName("TRESCL").SetAsString(d.Uwagi);
        h.Post();
    }
    UpdateFormState();
}

// --- the patient choice ---------------------------------------------------------------

void TfrmTelemedycyna::SzukajPacjenta()
{
    // The look-up the session object holds, the office's unit as the clinic
    // whose patients it lists; the patient chosen is the office's too.
    if (!FobjPrzychodni->skPacjenci)
        throw Error(TekstFunkcjiNiedostepnej("Wyszukiwanie pacjenta"));
    // Without a running program the unit key passed on is 0.
    TQelProgram* program = TQelProgram::Current();
    // The result only says whether a choice was made; the patient himself is read from FdmPacjenci
    // afterwards. When nothing was chosen the window keeps its patient.
    if (!FobjPrzychodni->skPacjenci->Szukaj("", "", false, "", program ? program->OrgUnitKey() : 0))
        return;
    TQelClientDataSet& p = FdmPacjenci->Pacjenci;
    if (FdmPacjenci->KluczPacjenta() <= 0 || !p.Active() || p.IsEmpty())
        return;
    // The outer Trim removes the joining space when the surname or the first name is missing.
    UstawPacjentaTele(FdmPacjenci->KluczPacjenta(),
                      Trim(Trim(p.FieldByName("NAZWISKO").AsString()) + " " + Trim(p.FieldByName("IMIE").AsString())));
}

void TfrmTelemedycyna::UtworzMenuPacjentow()
{
    QMenu* menu = k_->MenuPacjentow;
    // Cleared even when no patient follows, so the menu never offers the people of the previous
    // one. QMenu::clear also frees the entries that belong to it.
    menu->clear();
    if (!FdmTeleDane || FPacjent <= 0)
        return;
    for (const auto& p : FdmTeleDane->PacjentIUbezpieczeni(FPacjent)) {
        QAction* a = menu->addAction(QString::fromStdString(p.NazwImie));
        const std::int64_t klucz = p.Klucz;
        connect(a, &QAction::triggered, this, [this, klucz] { Chronione([this, klucz] { WybierzPacjenta(klucz); }); });
    }
}

// Changes the office's patient and leaves FPacjent, the window's patient, alone.
void TfrmTelemedycyna::WybierzPacjenta(std::int64_t pacjent)
{
    // The office's current patient: what the office shows changes with it.
    FdmPacjenci->PacjenciOtworz(pacjent);
    // The cards are offered only while both patients are the same: with FPacjent 7, choosing
    // person 9 empties the card menu, and choosing 7 fills it again. MenuPacjentow is not rebuilt
    // here, since that would delete the very entry whose signal is being handled.
    UtworzMenuTerminarza();
    UpdateFormState();
}

// Serves the pause between fetches, so it uses a clock that changes of the system time do not
// affect. Times written to records come from FdmTeleDane->Teraz() instead.
std::chrono::steady_clock::time_point TfrmTelemedycyna::Teraz() const
{
    return zegar_ ? zegar_() : std::chrono::steady_clock::now();
}

// The first call creates and binds everything; a later one just logs in, fetches and reloads.
// installed_ is set after the login and the fetch, so an exception thrown there leaves the window
// not installed and the next call starts from the beginning.
void TfrmTelemedycyna::Install()
{
    Kontrolki& k = *k_;
    if (!Installed()) {
        // The cast gives null both for a missing parameter and for an object of another type, and
        // both end in the same error.
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!FobjPrzychodni)
            throw Error("Brak danych przychodni");
        TdmSystem& system = FobjPrzychodni->SystemDanych();
        FdmPacjenci = &FobjPrzychodni->dmPacjenci();
        TQelProgram* program = TQelProgram::Current();
        const std::int64_t osoba = program ? program->UserKey() : 0;
        // The agent makes the client, and the data module is built separately. The window owns all
        // three, and the plain pointers set below let them reach each other, so they must be
        // released together, as the destructor does.
        FdmTeleSerwer = fabryka_(system);
        FdmTeleClient = FdmTeleSerwer->NowyKlient();
        FdmTeleClient->CzasOczekiwania(kCzasOczekiwania);
        FdmTeleDane = std::make_unique<portal::TdmTeleDane>(system, osoba, program ? program->UserName() : "");
        FdmTeleDane->dmTeleClient = FdmTeleClient.get();
        FdmTeleSerwer->dmTeleClient = FdmTeleClient.get();
        FdmTeleSerwer->dmTeleDane = FdmTeleDane.get();
        k.Serie->SetDataSet(&FdmTeleDane->SerieKomPortalu);
        k.Serie->SetColumns({{"OpisUtworzony", "Data"}, {"OPISPACJENTA", "Pacjent / opiekun"}});
        // The conversation follows the series the user goes to; the agent's
        // own moves while it sends or fetches are left alone.
        FdmTeleDane->SerieKomPortalu.AfterScroll = [this](TQelClientDataSet& s) {
            if (!FOtwieranie && !FWysylka && !FPobieranie && s.State() == TDataSetState::dsBrowse)
                PokazKonwersacje();
        };
        k.Zamowienia->SetDataSet(&FdmTeleDane->Zamowienia);
        k.Zamowienia->SetColumns(
            {{"OpisUtworzony", "Data"}, {"OPISPACJENTA", "Pacjent / opiekun"}, {"UtworzonoRecepte", "Recepta"}});
        // This is the data module's method, not the window's own one of the same name, which also
        // fills the remarks and updates the states.
        FdmTeleDane->PokazZamowienie();
        k.Pozycje->SetDataSet(&FdmTeleDane->PozycjeZamowienia);
        k.Pozycje->SetColumns({{"NazwaIOpis", "Produkt"},
                               {"Ilosc", "Ilość"},
                               {"JM", "J.m."},
                               {"Dawkowanie", "Dawko wanie"},
                               {"Odplatnosc", "Odpłatność"},
                               {"NZ", "Nie zamieniać"},
                               {"Senior", "Senior"},
                               {"Ciaza", "Ciąża"}});
        k.DoRecepty->SetDataSource(&FdmTeleDane->PozycjeZamowienia, "DoRecepty");
        k.Harmonogram->SetDataSet(&FdmTeleDane->HarmonogramPac);
        k.Harmonogram->SetColumns({{"OpisNaKiedy", "Na kiedy", 80}, {"TYTUL", "Opis", 200}, {"OpisStanu", "Stan", 160}});
        bindHarmonogram_(FdmTeleDane->HarmonogramPac);
        FdmTeleDane->Opinie.CreateDataSet();
        k.Opinie->SetDataSet(&FdmTeleDane->Opinie);
        k.Opinie->SetColumns({{"OpisCzasu", "Data", 120}, {"PODPIS", "Kto", 200}, {"OpisPunktow", "Punkty", 90}});
        k.TrescOpinii->SetDataSource(&FdmTeleDane->Opinie, "TRESC");
        FdmTeleDane->HarmonogramPac.AfterScroll = [this](TQelClientDataSet&) {
            if (Installed())
                UpdateFormState();
        };
        FdmTeleDane->PozycjeZamowienia.AfterScroll = [this](TQelClientDataSet&) {
            if (Installed())
                UpdateFormState();
        };
        // While OtworzWykazy fills the list this handler stays quiet; OtworzWykazy shows the
        // current order once, when it has finished.
        FdmTeleDane->Zamowienia.AfterScroll = [this](TQelClientDataSet& z) {
            if (!FOtwieranie && z.State() == TDataSetState::dsBrowse)
                PokazZamowienie();
        };
        // Connected inside the first-time block, since a second connection would handle one double
        // click twice.
        connect(k.Zamowienia, &QAbstractItemView::doubleClicked, this, [this] {
            TQelClientDataSet& z = FdmTeleDane->Zamowienia;
            if (z.Active() && !z.IsEmpty())
                UstawPacjentaTele(z.FieldByName("PACJENT").AsInteger(),
                                  Trim(z.FieldByName("OPISPACJENTA").AsString()));
        });
        connect(k.Serie, &QAbstractItemView::doubleClicked, this, [this] {
            TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
            if (s.Active() && !s.IsEmpty())
                UstawPacjentaTele(s.FieldByName("PACJENT").AsInteger(),
                                  Trim(s.FieldByName("OPISPACJENTA").AsString()));
        });
        // The window opens on the office's current patient when there is one, with the lists
        // limited to him. Ticking the box after the patient is set loads nothing yet, as
        // Installed() is still false.
        const std::int64_t biezacy = FdmPacjenci->KluczPacjenta();
        if (biezacy > 0 && FdmPacjenci->Pacjenci.Active() && !FdmPacjenci->Pacjenci.IsEmpty()) {
            UstawPacjentaTele(biezacy, Trim(Trim(FdmPacjenci->Pacjenci.FieldByName("NAZWISKO").AsString()) + " " +
                                            Trim(FdmPacjenci->Pacjenci.FieldByName("IMIE").AsString())));
            k.DlaBiezacego->setChecked(true);
        }
        const TDateTime dzis = Today();
        // The period starts two weeks back: on the 20th the list runs from the 6th.
        k.OkresOd->SetDate(dzis - 14);
        k.OkresDo->SetDate(dzis);
    }
    // A failed login does not stop the window from opening; only the fetch is skipped, and the
    // lists show what the data module holds. The flag stops scroll events of the fetch from
    // redrawing the conversation.
    if (ZalogujDoPortalu()) {
        Znacznik z(FPobieranie);
        FdmTeleSerwer->PobierzKomunikaty();
    }
    // Set before the lists are opened, because PokazZamowienie updates the form states only for an
    // installed window.
    installed_ = true;
    OtworzWykazy();
    // A child who never chatted: his parent's chats, the parent insured
    // him.
    if (FPacjent > 0 && !FdmTeleDane->SaSeriePacjenta(FPacjent)) {
        // A key of 0 means that nobody insures the patient, and he then stays the window's
        // patient.
        const portal::TdmTeleDane::PacjentTele opiekun = FdmTeleDane->Ubezpieczyciel(FPacjent);
        if (opiekun.Klucz > 0) {
            UstawPacjentaTele(opiekun.Klucz, opiekun.NazwImie);
            OtworzWykazy();
        }
    }
    TqelForm::Install();
    // Starting a timer that already runs restarts its interval, so a repeated Install does not
    // produce double ticks.
    timer_->start();
}

// The single place where the window's patient changes: search, double click, clear button and
// Install all come through here, which keeps the key, the name shown, the plan and both menus in
// agreement.
void TfrmTelemedycyna::UstawPacjentaTele(std::int64_t pacjent, const std::string& nazwImie)
{
    // Any key of 0 or below means no patient, and the name is dropped with it: a call with -1 and
    // some name gives 0 and an empty text.
    FPacjent = pacjent > 0 ? pacjent : 0;
    FNazwImie = FPacjent ? nazwImie : std::string();
    k_->Pacjent->setText(QString::fromStdString(FNazwImie));
    // The plan downloaded was the previous patient's.
    if (FdmTeleDane) {
        FdmTeleDane->InicjujHarmonogramPac();
        UtworzMenuPacjentow();
        UtworzMenuTerminarza();
    }
    // The patient narrows the lists only while the box is ticked; otherwise a reload would bring
    // the same rows and lose the user's place in them.
    if (Installed() && k_->DlaBiezacego->isChecked())
        OtworzWykazy();
    if (Installed())
        UpdateFormState();
}

// Reports a failure in a message and returns false instead of throwing, so the callers decide what
// to leave out.
bool TfrmTelemedycyna::ZalogujDoPortalu()
{
    if (FdmTeleSerwer->ZalogujOsobe(*FdmTeleClient))
        return true;
    InfoMessage(std::string(kBladPolaczenia) + "\n" + FdmTeleClient->OstatniBlad());
    return false;
}

void TfrmTelemedycyna::WylogujZPortalu()
{
    if (!FdmTeleClient->Zalogowany())
        return;
    if (!FdmTeleClient->WylogujFirme() && !FNiszczenie)
        InfoMessage(std::string(kBladPolaczenia) + "\n" + FdmTeleClient->OstatniBlad());
}

// More than a query, as it may log out. It does not log in, so once a session has ended Tik
// fetches nothing until somebody connects again. The client is tested because the window exists
// before Install creates it.
bool TfrmTelemedycyna::Polaczono()
{
    if (!FdmTeleClient)
        return false;
    if (FdmTeleClient->Zalogowany())
        return true;
    // A session whose time ran out is ended first.
    if (FdmTeleClient->MinalCzasSesji() && !FdmTeleClient->Sesja.empty())
        FdmTeleClient->WylogujFirme();
    return false;
}

// Reloads series, orders and opinions for the chosen period and then redraws what depends on the
// current rows. The newest series becomes current, so a caller who wants to keep the user's place
// must restore it afterwards.
void TfrmTelemedycyna::OtworzWykazy()
{
    if (!FdmTeleDane)
        return;
    Kontrolki& k = *k_;
    {
        // The search below steps through every row. Without the flag each step would fire
        // AfterScroll and redraw a conversation.
        Znacznik z(FOtwieranie);
        // Zero stands for no filter, both when the box is not ticked and when no patient is set.
        const std::int64_t pacjent = k.DlaBiezacego->isChecked() ? FPacjent : 0;
        // The newest series comes last: it becomes current.
        FdmTeleDane->SerieKomPortaluOtwarcie("CZAT", k.OkresOd->GetDate(), k.OkresDo->GetDate(), pacjent);
        TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
        TBookmark najnowszy{};
        TDateTime utworzony = 0;
        bool jest = false;
        // The loop ends past the last row, so the row wanted is remembered as a bookmark. Equal
        // times give way to the later row: with creation times 3, 5 and 5 the third row is chosen.
        for (s.First(); !s.Eof(); s.Next()) {
            const TDateTime u = s.FieldByName("UTWORZONY").AsDateTime();
            if (!jest || u >= utworzony) {
                najnowszy = s.GetBookmark();
                utworzony = u;
                jest = true;
            }
        }
        // An empty list leaves no bookmark to go to.
        if (jest)
            s.GotoBookmark(najnowszy);
    }
    {
        // The first guard ended with its block, so this one follows it and is not nested in it.
        Znacznik z(FOtwieranie);
        FdmTeleDane->ZamowieniaReceptOtwarcie(k.OkresOd->GetDate(), k.OkresDo->GetDate(),
                                              k.DlaBiezacego->isChecked() ? FPacjent : 0);
    }
    // Cleared before anything below updates the states. PokazZamowienie calls UpdateFormState, and
    // a mark still set there could ask for the same reload again.
    FDoOdswiezenia = false;
    // The scroll events were held back during loading, so the conversation and the order have to
    // be drawn explicitly.
    PokazKonwersacje();
    PokazZamowienie();
    PokazOpinie();
}

void TfrmTelemedycyna::PokazOpinie()
{
    Kontrolki& k = *k_;
    int ilosc = 0;
    double srednia = 0;
    // Uses the period of the chat and order pages, although the opinions tab itself shows an empty
    // header.
    FdmTeleDane->OpinieOtworz(k.OkresOd->GetDate(), k.OkresDo->GetDate(), ilosc, srednia);
    k.IloscOpinii->setText(QString::number(ilosc));
    // Two decimals after rounding: 4.666 appears as 4.67.
    k.SredniaPunktow->setText(QString::number(srednia, 'f', 2));
}

void TfrmTelemedycyna::PobierzOpinie()
{
    if (!AskYesNo("Czy pobrać najnowsze opinie pacjentów ?"))
        return;
    int ilosc = 0;
    double srednia = 0;
    TeleJson wykaz;
    // The highest opinion key already held goes with the request. If the call fails, the throw
    // comes before anything is stored.
    if (!FdmTeleClient->PobierzOpinieOsoby(static_cast<int>(FdmTeleDane->NajwyzszyKluczOpinii()), ilosc, srednia,
                                           wykaz))
        throw Error(FdmTeleClient->OstatniBlad());
    // Saved first, because PokazOpinie reads the opinions back from the data module and not from
    // this answer.
    FdmTeleDane->ZapiszOpinie(wykaz);
    FIloscOdczytanychOpinii = ilosc;
    PokazOpinie();
    // This is the number the client returned for the download. IloscOpinii shows the count for the
    // chosen period, so the two can differ.
    InfoMessage("Odczytano opinii : " + std::to_string(ilosc));
}

void TfrmTelemedycyna::PokazZamowienie()
{
    // Comes before the remarks are read, so that they are taken for the order that is current now.
    FdmTeleDane->PokazZamowienie();
    k_->Uwagi->SetText(FdmTeleDane->UwagiZamowienia);
    if (Installed())
        UpdateFormState();
}

void TfrmTelemedycyna::DoRecepty()
{
    // The ticked items come back as one text; an empty text means there is nothing to hand over,
    // and the clinic's fields keep their old values.
    const std::string pozycje = FdmTeleDane->PozycjeDoRecepty();
    if (pozycje.empty())
        throw Error("Brak danych do recepty");
    TQelClientDataSet& z = FdmTeleDane->Zamowienia;
    // The hand-over goes through two fields of the clinic object. The patient is taken from the
    // order itself and not from FPacjent, though the DORECEPTY state requires them to be equal.
    FobjPrzychodni->FieldByName("Recepta_pozycje").SetAsString(pozycje);
    FobjPrzychodni->FieldByName("Recepta_pacjent").SetAsInteger(z.FieldByName("PACJENT").AsInteger());
    // Copied before the order is marked as read, so the message names this patient whatever that
    // call does to the current row.
    const std::string opis = Trim(z.FieldByName("OPISPACJENTA").AsString());
    FdmTeleDane->ZamowienieOdczytane();
    InfoMessage(std::string("Zapamiętano dane do recepty dla : ") + opis + "\n" +
                "Można teraz wygenerować receptę dla pacjenta");
}

void TfrmTelemedycyna::PokazKonwersacje()
{
    if (!FdmTeleDane)
        return;
    TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
    QStringList linie;
    if (s.Active() && !s.IsEmpty()) {
        // Joins the messages to the series that is current now, so it has to come before the loop
        // that reads them.
        FdmTeleDane->PodlaczKomunikatySerii();
        TQelClientDataSet& m = FdmTeleDane->KomPortalu;
        for (m.First(); !m.Eof(); m.Next()) {
            // An empty line separates two messages, and none stands before the first.
            if (!linie.isEmpty())
                linie << QString();
            const std::string naglowek = m.FieldByName("OpisUtworzony").AsString() + " -> " +
                                         Trim(m.FieldByName("NAZWISKOIMIE").AsString());
            // Raised to capitals as a QString, which knows letters such as ł and ą; working on the
            // bytes of the UTF-8 text would not convert them.
            linie << QString::fromStdString(naglowek).toUpper();
            linie << QString::fromStdString(m.FieldByName("INFO").AsString());
        }
    }
    TQelMemo& widok = *k_->Konwersacja;
    widok.setPlainText(linie.join('\n'));
    // The view ends at the last message instead of jumping to the top after each redraw.
    widok.moveCursor(QTextCursor::End);
    widok.ensureCursorVisible();
}

void TfrmTelemedycyna::Wyslij()
{
    Kontrolki& k = *k_;
    // Held to the end of the method, including the redraw, so neither a tick nor a scroll event
    // interferes. It is cleared when an error is thrown as well.
    Znacznik z(FWysylka);
    const std::string tekst = k.Tekst->Text();
    const bool sms = k.TylkoSms->isChecked();
    // The limit applies to SMS alone and counts characters, not bytes. A text of exactly
    // kNajdluzszySms characters still passes.
    if (sms && Znaki(tekst) > kNajdluzszySms)
        throw Error(kZaDlugiSms);
    // A refusal throws before the text is cleared, so the user can send it again without retyping.
    if (!FdmTeleSerwer->WyslijKomunikat(FPacjent, FNazwImie, "CZAT", "OSB", "M", tekst, sms))
        throw Error(FdmTeleSerwer->OstatniBlad);
    k.Tekst->SetText("");
    // The message went to today's series: one of another day (or none)
    // current means the lists must show the new one.
    TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
    // The first two tests keep a field from being read when there is no row. With the current
    // series created yesterday at 23:50 and a message sent at 00:10, the days differ and the lists
    // are loaded again.
    const bool innyDzien = !s.Active() || s.IsEmpty() ||
                           DateOf(s.FieldByName("UTWORZONY").AsDateTime()) != DateOf(FdmTeleDane->Teraz()) ||
                           FdmTeleSerwer->NowaSeriaKomunikatow;
    if (innyDzien)
        OtworzWykazy();
    else
        PokazKonwersacje();
    // Reached only after a successful send, so a refused message keeps its SMS choice.
    k.TylkoSms->setChecked(false);
}

void TfrmTelemedycyna::Tik()
{
    // A tick can arrive in the middle of other work, for example while a message box runs its own
    // event loop. It is then dropped, and the next one comes a second later.
    if (FNiszczenie || !Installed() || FOtwieranie || FWysylka || FPobieranie)
        return;
    // The pause is tested first, so that Polaczono, which may end a session, is not called while
    // waiting.
    if (Teraz() < nastepnePobranie_ || !Polaczono())
        return;
    bool nowe = false;
    {
        Znacznik z(FPobieranie);
        nowe = FdmTeleSerwer->PobierzKomunikaty();
    }
    // A service out of reach is asked again only after a pause: each try
    // holds the window up to the client's time-out.
    if (FdmTeleClient->BladPolaczenia())
        nastepnePobranie_ = Teraz() + kPrzerwaPoBledzie;
    if (nowe) {
        // Only a mark is set, and the reload is left to ActionListQelTestForm. The guard above has
        // ended by now, which matters because that method does not reload while FPobieranie is
        // set.
        FDoOdswiezenia = true;
        UpdateFormState();
    }
}

namespace {
bool MaWiersze(TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }
} // namespace

// Works out all form states from the current data and then carries out a reload that Tik has asked
// for. Because of that it can change the current series, not just the state of buttons.
void TfrmTelemedycyna::ActionListQelTestForm()
{
    if (!Installed())
        return;
    Kontrolki& k = *k_;
    SetFormState("POLACZONO", Polaczono());
    SetFormState("JESTPACJENT", FPacjent > 0);
    // Spaces alone do not count as a text to send.
    SetFormState("DOWYSLANIA", FPacjent > 0 && !Trim(k.Tekst->Text()).empty());
    TQelClientDataSet& zam = FdmTeleDane->Zamowienia;
    TQelClientDataSet& poz = FdmTeleDane->PozycjeZamowienia;
    SetFormState("PHARMINDEX", MaWiersze(poz) && Trim(poz.FieldByName("TypKodu").AsString()) == "PHI");
    StanyTerminarza();
    // No other person may be picked while the clinic object reports a visit with a key above 0,
    // since the menu switches the office's patient.
    k.PobierzPacjenta->setEnabled(FPacjent > 0 && FobjPrzychodni->Wizyta() <= 0);
    // The order must belong to the window's patient. With FPacjent 7 and an order of patient 12
    // the state is off until a double click on that order makes 12 the patient.
    SetFormState("DORECEPTY", FPacjent > 0 && zam.Active() && !zam.IsEmpty() && poz.Active() && !poz.IsEmpty() &&
                                  zam.FieldByName("PACJENT").AsInteger() == FPacjent);
    if (FDoOdswiezenia && !FOtwieranie && !FWysylka && !FPobieranie) {
        // Cleared before the reload, which updates the states and may lead back into this method.
        FDoOdswiezenia = false;
        TQelClientDataSet& s = FdmTeleDane->SerieKomPortalu;
        const bool jest = s.Active() && !s.IsEmpty();
        // Read before the reload replaces the rows and makes the newest series current. Day and
        // patient together identify a series, so it can be found again among new rows.
        const std::int64_t seria = jest ? s.FieldByName("PACJENT").AsInteger() : 0;
        const std::int64_t dzien = jest ? s.FieldByName("DZIEN").AsInteger() : 0;
        OtworzWykazy();
        // The series read before stays current when it is still listed.
        if (jest)
            s.Locate("DZIEN;PACJENT", {Variant(dzien), Variant(seria)});
        // OtworzWykazy drew the newest series; the current one may be another after Locate, so the
        // conversation is drawn for it.
        PokazKonwersacje();
    }
}

void ZarejestrujTelemedycyne(TfrmTelemedycyna::FabrykaAgenta agent)
{
    // A repeated call changes nothing, and its agent is ignored: the one registered first stays.
    // The agent is copied into the factory, so it need not outlive this call.
    if (!FormFactoryRegistered("TfrmTelemedycyna"))
        RegisterFormFactory("TfrmTelemedycyna", [agent] { return new TfrmTelemedycyna(agent); });
}

} // namespace qel
