/*
 * Shows the chart of accounts as a tree and returns the chosen account, with its subject where it
 * has one, to the yearly data. The nodes in drzewo_ are the real state; the widget's items only
 * mirror them and hold plain pointers to them, so after a change of nodes Odswiez must run before
 * an item is looked up. Selection, typing and subject choice end in Biezace, which recomputes
 * konto_ and the buttons, and Pobierz copies the result out. While wBudowie_ is set, the widget's
 * signals are ignored, which keeps the form's own updates from being taken for user actions. The
 * closing part supplies the subject look-ups and registers the forms for opening.
 */
#include "sWyborKonta.h"

#include "pPK.h"
#include "sDokumentyKsiegowe.h"

#include "PlanKont.h"
#include "QelActions.h"
#include "QelEncoding.h"
#include "QelNiedostepne.h"
#include "QelPodmioty.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "oFinanse.h"
#include "fFirmy.h"
#include "fZaklady.h"
#include "sFirmy.h"
#include "tmpRejestr.h"
#include "sPacjenci.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unordered_map>

namespace qel {

namespace {

const QColor kKolorOstrzezenia(Qt::red);
// Item data under this role holds the address of the node the item shows.
constexpr int kRolaWezla = Qt::UserRole + 1;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Gives null for a missing item. The pointer is not owned by the item, so items must be gone
// before their nodes are destroyed.
TOpisWezla* WezelElementu(const QTreeWidgetItem* item)
{
    return item ? static_cast<TOpisWezla*>(item->data(0, kRolaWezla).value<void*>()) : nullptr;
}

} // namespace

// The replaceable function that asks for a subject. It starts empty, and ZainstalujWyborKonta
// fills it unless something else already has.
TskWyborKonta::TWyborPodmiotu& TskWyborKonta::WyborPodmiotu()
{
    static TWyborPodmiotu wybor;
    return wybor;
}

// Turns a subject's kind and key into its display name. The default gives an empty text when
// NazwaPodmiotu fills in nothing.
TskWyborKonta::TOpisPodmiotu& TskWyborKonta::OpisPodmiotu()
{
    static TOpisPodmiotu opis = [](const std::string& rodzaj, std::int64_t klucz) {
        std::string nazwa;
        NazwaPodmiotu(rodzaj, klucz, nazwa);
        return nazwa;
    };
    return opis;
}

// Asks for the target file and returns an empty text when the dialog is cancelled. It can be
// replaced by a function that shows no dialog.
std::function<std::string(QWidget*)>& TskWyborKonta::NazwaPliku()
{
    static std::function<std::string(QWidget*)> nazwa = [](QWidget* w) {
        QFileDialog dialog(w);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix("txt");
        dialog.setNameFilters({QStringLiteral("Tekstowe (*.txt)"), QStringLiteral("Wszystkie pliki (*.*)")});
        // DoPliku asks about overwriting itself, so the dialog's own question is switched off to
        // avoid asking twice.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? S(dialog.selectedFiles().front())
                   : std::string();
    };
    return nazwa;
}

TskWyborKonta::TskWyborKonta(QWidget* parent) : TqelForm(parent)
{
    setObjectName("skWyborKonta");
    setWindowTitle(QStringLiteral("Wybór konta"));
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QGridLayout;
    RokPlanuKont = new QLabel(this);
    RokPlanuKont->setObjectName("RokPlanuKont");
    PoleKonta = new QLineEdit(this);
    PoleKonta->setObjectName("PoleKonta");
    auto* lKonto = new QLabel(QStringLiteral("&Konto"), this);
    lKonto->setBuddy(PoleKonta);
    PoleDotyczy = new QLineEdit(this);
    PoleDotyczy->setObjectName("PoleDotyczy");
    PoleDotyczy->setReadOnly(true);
    auto* lDotyczy = new QLabel(QStringLiteral("&Dotyczy"), this);
    lDotyczy->setBuddy(PoleDotyczy);
    WyborDotyczy = new QToolButton(this);
    WyborDotyczy->setObjectName("WyborDotyczy");
    WyborDotyczy->setText(QStringLiteral("..."));
    WyborDotyczy->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(WyborDotyczy);
    menu->addAction(QStringLiteral("Wybór firmy / osoby / środka trwałego"), this, [this] {
        try {
            WybierzPodmiot(Zaznaczony(), false);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    menu->addAction(QStringLiteral("Nowa firma / osoba"), this, [this] {
        try {
            WybierzPodmiot(Zaznaczony(), true);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    WyborDotyczy->setMenu(menu);
    UsunDotyczy = new QToolButton(this);
    UsunDotyczy->setObjectName("UsunDotyczy");
    UsunDotyczy->setText(QStringLiteral("X"));
    connect(UsunDotyczy, &QToolButton::clicked, this, [this] {
        // Clears the subject on the node itself; Odswiez then renews the node's text and, through
        // Biezace, the account and the buttons.
        if (TOpisWezla* w = Zaznaczony()) {
            w->Dotyczy = 0;
            w->OpisDotyczy.clear();
            Odswiez();
        }
    });
    OpisKonta = new QLabel(this);
    OpisKonta->setObjectName("OpisKonta");
    gora->addWidget(new QLabel(QStringLiteral("Plan kont na rok"), this), 0, 0);
    gora->addWidget(RokPlanuKont, 0, 1);
    gora->addWidget(lKonto, 1, 0);
    gora->addWidget(PoleKonta, 1, 1, 1, 3);
    gora->addWidget(lDotyczy, 2, 0);
    gora->addWidget(PoleDotyczy, 2, 1);
    gora->addWidget(WyborDotyczy, 2, 2);
    gora->addWidget(UsunDotyczy, 2, 3);
    gora->addWidget(OpisKonta, 3, 0, 1, 4);
    gora->setColumnStretch(1, 1);
    uklad->addLayout(gora);

    TreeView = new QTreeWidget(this);
    TreeView->setObjectName("TreeView");
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    uklad->addWidget(TreeView, 1);

    auto* dol = new QHBoxLayout;
    Plus = new QPushButton(QStringLiteral("+"), this);
    Plus->setObjectName("Plus");
    Minus = new QPushButton(QStringLiteral("-"), this);
    Minus->setObjectName("Minus");
    btDoPliku = new QPushButton(QStringLiteral("Do pliku"), this);
    btDoPliku->setObjectName("btDoPliku");
    actPobierz = new TQelAction(QStringLiteral("&Pobierz"), ActionList());
    // Ties the action to the form state POBIERZ, which ActionListQelTestForm sets from the
    // selected account.
    actPobierz->SetActionStates("[FORM]\nPOBIERZ");
    actPobierz->OnExecute = [this](TQelAction&) { Pobierz(); };
    auto* pobierz = new QPushButton(actPobierz->text(), this);
    pobierz->setObjectName("btPobierz");
    pobierz->setDefault(true);
    actPobierz->LinkControl(pobierz);
    connect(pobierz, &QPushButton::clicked, actPobierz, &QAction::trigger);
    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    // Closes without touching the yearly data; the account fields there are written only by
    // Pobierz.
    actAnuluj->OnExecute = [this](TQelAction&) { SetModalResult(ModalResult::Cancel); };
    auto* anuluj = new QPushButton(actAnuluj->text(), this);
    anuluj->setObjectName("btAnuluj");
    actAnuluj->LinkControl(anuluj);
    connect(anuluj, &QPushButton::clicked, actAnuluj, &QAction::trigger);
    dol->addWidget(Plus);
    dol->addWidget(Minus);
    dol->addWidget(btDoPliku);
    dol->addStretch(1);
    dol->addWidget(pobierz);
    dol->addWidget(anuluj);
    uklad->addLayout(dol);

    connect(Plus, &QPushButton::clicked, this, [this] {
        drzewo_.RozwinWszystko();
        Odswiez();
    });
    connect(Minus, &QPushButton::clicked, this, [this] {
        drzewo_.ZwinWszystko();
        Odswiez();
    });
    connect(btDoPliku, &QPushButton::clicked, this, [this] {
        try {
            DoPliku();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    // Expanding may create child nodes, which Odswiez then gives items. Pokaz also expands items
    // and so raises this signal; the guard keeps that from starting another round.
    connect(TreeView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (wBudowie_)
            return;
        if (TOpisWezla* w = WezelElementu(item)) {
            drzewo_.Rozwin(*w);
            Odswiez();
        }
    });
    // Only the node's flag needs to follow, because the widget has already folded the item.
    // Without it the next Odswiez would open the branch again.
    connect(TreeView, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (TOpisWezla* w = WezelElementu(item); w && !wBudowie_)
            w->Rozwiniety = false;
    });
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (!wBudowie_)
            Biezace();
    });
    // A plain click also tries to open a node that has no children yet, so the user need not hit
    // the small expand mark.
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        TOpisWezla* w = WezelElementu(item);
        if (w && w->Dzieci.empty() && !w->Rozwiniecie) {
            drzewo_.Rozwin(*w);
            Odswiez();
        }
    });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] {
        // The state is checked here so that a double click on an account that may not be taken
        // does nothing.
        if (GetFormState("POBIERZ"))
            actPobierz->trigger();
    });
    // textEdited is raised by typing only, not by setText, so texts written by Biezace or Szukaj
    // do not start another search.
    connect(PoleKonta, &QLineEdit::textEdited, this, [this] {
        if (!wBudowie_)
            Szukaj();
    });
    PoleKonta->installEventFilter(this);
    TreeView->installEventFilter(this);
    resize(560, 620);
}

TskWyborKonta::~TskWyborKonta() = default;

// Keeps the two pointers without copying what they point to, so the plan must outlive its use
// here. A different Odczyt marks the tree as outdated; the same value keeps it, together with its
// opened branches and chosen subjects.
void TskWyborKonta::SetPlanKont(const TOpisDefinicjiKonta* Syntetyka, const TListaSkladnikow* Slowniki, int Rok,
                                double Odczyt)
{
    syntetyka_ = Syntetyka;
    slowniki_ = Slowniki;
    rok_ = Rok;
    if (Odczyt != odczyt_)
        zbudowano_ = false;
    odczyt_ = Odczyt;
}

// Runs for each opening of a form that may be reused, so the tree is rebuilt only when the plan
// has changed, while the arguments and the chosen account are reset. Argument 0 is the account to
// start at, 1 limits the choice to accounts marked Ewidencyjne, and 2 shows the file button.
void TskWyborKonta::Install()
{
    if (dane_) {
        TPlanKont& plan = dane_->PlanKont();
        const bool przeladowano = plan.OdswiezPlanKont(false);
        if (przeladowano)
            zbudowano_ = false;
        // Read after the refresh, so that the form works with the plan as it stands after a
        // possible reload.
        SetPlanKont(plan.Syntetyka(), &plan.Slowniki(), plan.Rok(), plan.OstatniOdczyt());
    }
    TqelForm::Install();
    RokPlanuKont->setText(QString::number(rok_));
    if (!zbudowano_)
        Zbuduj();
    FTylkoEwidencyjne = ArgsAsBoolean(1);
    btDoPliku->setVisible(ArgsAsBoolean(2));
    OpisKonta->clear();
    konto_ = {};
    tekstStartowy_.clear();
    poprzedni_.clear();
    const std::string start = ArgsAsString(0);
    if (!start.empty()) {
        const TWynikSzukaniaKonta wynik = drzewo_.Szukaj(start, std::string());
        if (wynik.Znaleziony) {
            // The search may have opened branches whose nodes have no items yet; without this step
            // Element could return null for the node found.
            Odswiez();
            // The selection is made silently because Biezace runs once at the end of Install.
            wBudowie_ = true;
            TreeView->setCurrentItem(Element(wynik.Wezel));
            wBudowie_ = false;
            // Kept until showEvent, which writes it to the edit once the form is on screen.
            tekstStartowy_ = Trim(wynik.Tekst);
        } else if (!TreeView->currentItem() && TreeView->topLevelItemCount() > 0) {
            TreeView->setCurrentItem(TreeView->topLevelItem(0));
        }
    }
    Biezace();
}

// With a start account the cursor goes to the end of its symbol, so typing continues it; otherwise
// the keyboard starts in the tree. The previous text is set as well, so that the first key typed
// is compared with what the edit really showed.
void TskWyborKonta::showEvent(QShowEvent* event)
{
    TqelForm::showEvent(event);
    if (!tekstStartowy_.empty()) {
        PoleKonta->setText(Q(tekstStartowy_));
        PoleKonta->setFocus();
        PoleKonta->setCursorPosition(PoleKonta->text().size());
        poprzedni_ = tekstStartowy_;
    } else {
        TreeView->setFocus();
    }
}

void TskWyborKonta::Zbuduj()
{
    wBudowie_ = true;
    // The items point into the nodes about to be replaced, so they are removed first.
    TreeView->clear();
    // The callback supplies the program's setting for a kind of account component, or an empty
    // text when there is no current program.
    drzewo_.Zbuduj(syntetyka_, slowniki_, [this](const std::string& rodzaj) {
        TQelProgram* program = TQelProgram::Current();
        return program ? Trim(program->ProgramParams().ReadAsString("RodzajeSkladnikowKont", rodzaj)) : std::string();
    });
    wBudowie_ = false;
    Odswiez();
    if (TreeView->topLevelItemCount() > 0) {
        wBudowie_ = true;
        TreeView->setCurrentItem(TreeView->topLevelItem(0));
        wBudowie_ = false;
    }
    // The first root was selected silently, so konto_ is emptied here; Install later fills it
    // through Biezace.
    konto_ = {};
    zbudowano_ = true;
}

// Brings one item and everything below it in line with its node. Item i always stands for child i:
// with 3 items and 5 children, items 3 and 4 are added and the first three only get new texts.
// This relies on children being appended and never reordered or removed while the items exist.
void TskWyborKonta::Pokaz(TOpisWezla* w, QTreeWidgetItem* item)
{
    item->setText(0, Q(drzewo_.TekstWezla(*w)));
    // Shows the expand mark even before the child nodes have items, since they may be created only
    // when the branch is opened.
    item->setChildIndicatorPolicy(TDrzewoWyboruKonta::MaPodrzedne(*w) ? QTreeWidgetItem::ShowIndicator
                                                                       : QTreeWidgetItem::DontShowIndicator);
    for (std::size_t i = static_cast<std::size_t>(item->childCount()); i < w->Dzieci.size(); ++i) {
        auto* dziecko = new QTreeWidgetItem(item);
        dziecko->setData(0, kRolaWezla, QVariant::fromValue(static_cast<void*>(w->Dzieci[i].get())));
    }
    for (int i = 0; i < item->childCount(); ++i)
        Pokaz(w->Dzieci[static_cast<std::size_t>(i)].get(), item->child(i));
    // Set last, when the child items are in place.
    item->setExpanded(w->Rozwiniety);
}

void TskWyborKonta::Odswiez()
{
    // The former value is restored at the end instead of plain false, so a call made inside a
    // guarded section does not lift the caller's guard.
    const bool byl = wBudowie_;
    wBudowie_ = true;
    const auto& korzenie = drzewo_.Korzenie();
    for (std::size_t i = static_cast<std::size_t>(TreeView->topLevelItemCount()); i < korzenie.size(); ++i) {
        auto* item = new QTreeWidgetItem(TreeView);
        item->setData(0, kRolaWezla, QVariant::fromValue(static_cast<void*>(korzenie[i].get())));
    }
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        Pokaz(korzenie[static_cast<std::size_t>(i)].get(), TreeView->topLevelItem(i));
    wBudowie_ = byl;
    Biezace();
}

// Finds the item of a node by first finding its parent's item, up to the root, and then comparing
// pointers among that item's children. It returns null when some node on the way has no item yet.
QTreeWidgetItem* TskWyborKonta::Element(TOpisWezla* w)
{
    if (!w)
        return nullptr;
    if (!w->Rodzic) {
        for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
            if (WezelElementu(TreeView->topLevelItem(i)) == w)
                return TreeView->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem* rodzic = Element(w->Rodzic);
    for (int i = 0; rodzic && i < rodzic->childCount(); ++i)
        if (WezelElementu(rodzic->child(i)) == w)
            return rodzic->child(i);
    return nullptr;
}

// The current item counts only if it is also selected, so a cleared selection means that no
// account is chosen.
TOpisWezla* TskWyborKonta::Zaznaczony() const
{
    QTreeWidgetItem* item = TreeView->currentItem();
    return item && item->isSelected() ? WezelElementu(item) : nullptr;
}

// Derives everything shown beside the tree from the selected node. It must run after each change
// of selection or subject, because konto_ also decides whether the account can be taken.
void TskWyborKonta::Biezace()
{
    TOpisWezla* w = Zaznaczony();
    konto_ = TDrzewoWyboruKonta::Konto(w);
    OpisKonta->setText(w ? Q(konto_.SymbolKonta + " : " + konto_.NazwaKonta) : QString());
    // Key and name stand together, so key 15 gives "15 " followed by the name. A key of 0 leaves
    // the field empty.
    PoleDotyczy->setText(konto_.WezelDotyczy && konto_.DotyczyObiektu
                             ? Q(std::to_string(konto_.DotyczyObiektu) + " " + konto_.NazwaObiektu)
                             : QString());
    const TOpisDefinicjiKonta* C = w ? w->OpisSkladnika : nullptr;
    // A subject can be chosen only where the component stands for an object and the plan does not
    // already fix which one.
    const bool wybor = C && TDrzewoWyboruKonta::JestObiektem(C->Rodzaj) && C->Dotyczy == 0;
    WyborDotyczy->setVisible(wybor);
    UsunDotyczy->setVisible(wybor && w->Dotyczy != 0);
    // While the user is typing in the edit its text is left alone, otherwise the search would be
    // overwritten by the full symbol.
    if (!PoleKonta->hasFocus() && w)
        PoleKonta->setText(Q(konto_.SymbolKonta));
    // Comes last because the POBIERZ state is computed from konto_ and the selection.
    UpdateFormState();
}

void TskWyborKonta::ActionListQelTestForm()
{
    SetFormState("POBIERZ", Zaznaczony() && (!FTylkoEwidencyjne || konto_.Ewidencyjne));
}

// Follows the typed text through the tree. A match selects and scrolls to its node; a miss turns
// the text red and clears the selection, so that Pobierz cannot take the account found before.
void TskWyborKonta::Szukaj()
{
    const std::string T = S(PoleKonta->text());
    const TWynikSzukaniaKonta wynik = drzewo_.Szukaj(T, poprzedni_);
    QPalette paleta = PoleKonta->palette();
    if (wynik.Znaleziony) {
        Odswiez();
        wBudowie_ = true;
        QTreeWidgetItem* item = Element(wynik.Wezel);
        TreeView->setCurrentItem(item);
        if (item)
            TreeView->scrollToItem(item);
        wBudowie_ = false;
        paleta.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
        // The text is completed only when it has grown. Going from "40" to "401" may be completed
        // further, but deleting from "401" to "40" leaves "40", as otherwise a deleted character
        // could come straight back.
        if (Trim(T).size() > poprzedni_.size()) {
            PoleKonta->setText(Q(wynik.Tekst));
            PoleKonta->setCursorPosition(PoleKonta->text().size());
        }
    } else {
        paleta.setColor(QPalette::Text, kKolorOstrzezenia);
        wBudowie_ = true;
        TreeView->clearSelection();
        TreeView->setCurrentItem(nullptr);
        wBudowie_ = false;
    }
    PoleKonta->setPalette(paleta);
    // Taken from the edit and not from T, so that the next comparison includes a completion made
    // above.
    poprzedni_ = Trim(S(PoleKonta->text()));
    Biezace();
}

// Returns true only when a subject was chosen and stored in the node. A node that does not stand
// for an object, a new fixed asset ("R") and a cancelled choice all return false and leave the
// node unchanged.
bool TskWyborKonta::WybierzPodmiot(TOpisWezla* w, bool Nowy)
{
    if (!w || !TDrzewoWyboruKonta::JestObiektem(w->OpisSkladnika->Rodzaj))
        return false;
    const std::string rodzaj = w->OpisSkladnika->Rodzaj;
    if (Nowy && rodzaj == "R")
        return false;
    if (!WyborPodmiotu())
        FunkcjaNiedostepna(Nowy ? "nowa firma / osoba" : "wybór firmy / osoby / środka trwałego");
    const std::int64_t klucz = WyborPodmiotu()(rodzaj, Nowy, *this);
    if (klucz <= 0)
        return false;
    // The choice lives in the node, so it stays with the tree until it is cleared or the tree is
    // rebuilt.
    w->Dotyczy = klucz;
    w->OpisDotyczy = OpisPodmiotu() ? OpisPodmiotu()(rodzaj, klucz) : std::string();
    Odswiez();
    return true;
}

// Takes the account and closes the form. When only accounts marked Ewidencyjne are wanted and the
// subject is still open, it is asked for first; cancelling that question keeps the picker open
// with nothing written.
void TskWyborKonta::Pobierz()
{
    konto_ = TDrzewoWyboruKonta::Konto(Zaznaczony());
    // The question stands last in the chain, so its form opens only when all the other conditions
    // hold.
    if (konto_.WezelDotyczy && konto_.WezelDotyczy->Dotyczy == 0 &&
        konto_.WezelDotyczy->OpisSkladnika->Dotyczy == 0 && FTylkoEwidencyjne &&
        !WybierzPodmiot(konto_.WezelDotyczy, false))
        return;
    // Computed again because a subject chosen just now changes the account's data.
    konto_ = TDrzewoWyboruKonta::Konto(Zaznaczony());
    // Copied before the form closes, so the caller finds the result as soon as the modal call
    // returns. Without yearly data the result stays in konto_ only.
    if (dane_) {
        dane_->SymbolKonta = konto_.SymbolKonta;
        dane_->KluczeKonta = konto_.KluczeKonta;
        dane_->NazwaKonta = konto_.NazwaKonta;
        dane_->Ewidencyjne = konto_.Ewidencyjne;
        dane_->TypObiektu = konto_.TypObiektu;
        dane_->NazwaObiektu = konto_.NazwaObiektu;
        dane_->DotyczyObiektu = konto_.DotyczyObiektu;
        dane_->TypKsiegowy = konto_.TypKsiegowy;
    }
    SetModalResult(ModalResult::OK);
}

void TskWyborKonta::DoPliku()
{
    const std::string plik = NazwaPliku() ? NazwaPliku()(this) : std::string();
    if (plik.empty())
        return;
    // exists() is false for a link whose target is missing, so links are tested separately and
    // also lead to the question.
    if (QFileInfo::exists(Q(plik)) || QFileInfo(Q(plik)).isSymLink())
        if (!AskYesNo("Plik już istnieje, nadpisać go ?"))
            return;
    WriteFileBytes(plik, drzewo_.DoTekstu());
    Odswiez();
}

bool TskWyborKonta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == PoleKonta) {
        // The text may have been changed from the tree while the edit had no focus, so the
        // comparison starts afresh from what it shows now.
        poprzedni_ = Trim(S(PoleKonta->text()));
        PoleKonta->setCursorPosition(PoleKonta->text().size());
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in the edit takes the account if that is allowed. Otherwise it opens the selected
        // branch and moves to the tree, where the choice can be continued.
        if (enter && watched == PoleKonta && k->modifiers() == Qt::NoModifier) {
            if (GetFormState("POBIERZ"))
                actPobierz->trigger();
            else {
                if (TOpisWezla* w = Zaznaczony()) {
                    drzewo_.Rozwin(*w);
                    Odswiez();
                }
                TreeView->setFocus();
            }
            return true;
        }
        // Enter opens a branch as long as there is something to open and takes the account after
        // that. Ctrl+Enter skips the opening, so an account with further levels can be taken
        // directly.
        if (enter && watched == TreeView && (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::ControlModifier)) {
            TOpisWezla* w = Zaznaczony();
            if (k->modifiers() == Qt::NoModifier && w && drzewo_.Rozwin(*w)) {
                Odswiez();
                return true;
            }
            if (GetFormState("POBIERZ"))
                actPobierz->trigger();
            return true;
        }
    }
    return TqelForm::eventFilter(watched, event);
}

namespace {

// A look-up opened modally over the picker: the key chosen, 0 when
// cancelled.
template <class T> std::int64_t Szukaj(Args args, QWidget* master)
{
    FormRef<T> look;
    FormOptions o;
    o.modal = true;
    o.masterForm = master;
    o.args = std::move(args);
    o.releaseAfterClose = true;
    const bool ok = ExecuteForm(look, o);
    // The key is fetched before the form is released, and only after a confirmed choice.
    const std::int64_t klucz = ok ? SeekResultKey() : 0;
    ReleaseForm(look);
    return klucz;
}

// The key of the record a register form saved (0 when it was cancelled);
// the form is released.
std::int64_t ZapisanyKlucz(FormRef<TqelForm>& form, bool ok)
{
    // The cast gives null for a missing form or one of another type, and the result is then 0, the
    // same as for a cancelled form.
    auto* rejestr = qobject_cast<TfrmRejestrTemplate*>(form.data());
    const std::int64_t klucz = ok && rejestr ? rejestr->WynikKlucz() : 0;
    ReleaseForm(form);
    return klucz;
}

// "Nowa firma / osoba": the firm, unit, person or patient form opened
// modally with a new record; nothing for a fixed asset. The person and
// patient forms belong to the program and are opened by name (an
// unregistered one answers with the stand-in message).
std::int64_t NowyPodmiotKonta(const std::string& rodzaj, TobjFinanse* finanse, TskWyborKonta& okno)
{
    const std::int64_t podmiot = finanse ? finanse->Podmiot() : 0;
    FormRef<TqelForm> form;
    FormOptions o;
    o.modal = true;
    o.masterForm = &okno;
    // The finance context lends its firms, persons and patients modules.
    o.paramObject = finanse;
    if (rodzaj == "K") {
        form = new TfrmFirmy();
        o.args = {0};
        return ZapisanyKlucz(form, ExecuteFormInstance(form.data(), o));
    }
    if (rodzaj == "M") {
        form = new TfrmZaklady();
        o.args = {0, std::string(), static_cast<int>(podmiot)};
        return ZapisanyKlucz(form, ExecuteFormInstance(form.data(), o));
    }
    // The call fills form while the arguments are evaluated. ZapisanyKlucz takes it by reference,
    // so it sees the opened form whichever argument is evaluated first.
    if (rodzaj == "P")
        return ZapisanyKlucz(form, ExecuteFormByName("TfrmOsoby", form, o, "Osoba"));
    if (rodzaj == "C") {
        o.args = {false, true, 0};
        return ZapisanyKlucz(form, ExecuteFormByName("TfrmPacjenci", form, o, "Pacjent"));
    }
    // Reached for a fixed asset and for any kind not handled above; the caller takes 0 as nothing
    // chosen.
    return 0;
}

// The default subject chooser: it picks the look-up by kind, or passes to NowyPodmiotKonta for a
// new record. Without yearly data or a finance context the entity key passed on is 0.
std::int64_t WybierzPodmiotKonta(const std::string& rodzaj, bool Nowy, TskWyborKonta& okno)
{
    TRoczneDaneFinansowe* dane = okno.RoczneDane();
    const std::int64_t podmiot = dane && dane->objFinanse ? dane->objFinanse->Podmiot() : 0;
    if (Nowy)
        return NowyPodmiotKonta(rodzaj, dane ? dane->objFinanse : nullptr, okno);
    if (rodzaj == "K")
        return Szukaj<TskFirmy>({}, &okno);
    if (rodzaj == "M")
        return Szukaj<TskZaklady>({Arg(std::string()), Arg(false), Arg(static_cast<int>(podmiot))}, &okno);
    if (rodzaj == "P")
        return Szukaj<TskOsoby>({}, &okno);
    if (rodzaj == "C")
        return Szukaj<TskPacjenci>({}, &okno);
    // Every remaining kind ends here, in the fixed asset look-up, which is opened by its
    // registered name.
    FormRef<TqelForm> look;
    FormOptions o;
    o.modal = true;
    o.masterForm = &okno;
    const bool ok = ExecuteFormByName("TskSrodki", look, o, "Wybór środka");
    const std::int64_t klucz = ok ? SeekResultKey() : 0;
    ReleaseForm(look);
    return klucz;
}

} // namespace

// Must run before an account picker is asked for through TobjFinanse. Calling it again is
// harmless: a subject chooser already set and factories already registered are kept, and the
// opener is simply set anew.
void ZainstalujWyborKonta()
{
    if (!TskWyborKonta::WyborPodmiotu())
        TskWyborKonta::WyborPodmiotu() = WybierzPodmiotKonta;
    TobjFinanse::OtwieraczWyboruKonta() = [](TobjFinanse&, TRoczneDaneFinansowe& dane, const std::string& symbol,
                                             bool flaga) {
        // The form is stored in the yearly data and reused, so its tree survives from one call to
        // the next. The field has another pointer type, so it may be used only after casting back
        // to TskWyborKonta.
        auto* okno = reinterpret_cast<TskWyborKonta*>(dane.skWyborKonta);
        if (!okno) {
            okno = new TskWyborKonta();
            dane.skWyborKonta = reinterpret_cast<QelObject*>(okno);
            // The release function restores the real type first, since the yearly data hold the
            // form only as a QelObject pointer.
            dane.ZwolnijWyborKonta = [](QelObject* o) { ReleaseFormWidget(reinterpret_cast<TskWyborKonta*>(o)); };
        }
        // Set on each call and before the form runs, because Install reads the plan through it and
        // Pobierz writes the result there.
        okno->SetRoczneDane(&dane);
        FormRef<TskWyborKonta> ref(okno);
        FormOptions o;
        o.modal = true;
        // These become arguments 0 to 2 of Install: the start symbol, the limit to accounts marked
        // Ewidencyjne, and a hidden file button.
        o.args = {symbol, flaga, false};
        return ExecuteForm(ref, o);
    };
    if (!FormFactoryRegistered("TskDokumentyKsiegowe"))
        RegisterFormFactory("TskDokumentyKsiegowe", [] { return new TskDokumentyKsiegowe(); });
    if (!FormFactoryRegistered("TprnPK"))
        RegisterFormFactory("TprnPK", [] { return new TprnPK(); });
}

} // namespace qel
