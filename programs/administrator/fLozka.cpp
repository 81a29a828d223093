/*
 * Shows a tree of buildings, rooms and beds beside three edit panels, all fed by the three
 * datasets of one data module. Choosing a node leads through ZmianaZaznaczenia to Synchronizuj,
 * which moves the datasets to that node's records, and the bound controls follow. opisy_ holds a
 * description per node and biezacy_ the node the form stands on, so both have to be kept in step
 * with the tree. przesuwam_ mutes the selection handler while code changes the tree. Data
 * observers and actions call UpdateFormState, and ActionListQelTestForm supplies the named states
 * that the action strings test.
 */
#include "fLozka.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dSystem.h"
#include "sFirmy.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// Indexes into panele_ and stanyPaneli. ActionListQelTestForm compares the same indexes with the
// numeric value of TTypWezla, so the building, room and bed kinds must keep the values 0, 1 and 2,
// and twBrak must lie outside them or a panel would light up with no node selected.
constexpr int kBudynek = 0, kLokal = 1, kLozko = 2;

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// The data module has to exist before ZbudujPanele, which binds controls to its datasets, and the
// panels before ZbudujAkcje, which links the controls it finds in them. The tree stays empty until
// Install fills it.
TfrmLozka::TfrmLozka(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmLozka");
    setWindowTitle(QStringLiteral("Budynki, lokale, łóżka"));
    resize(1000, 620);
    // TdmLozka is built on the system module, so without one the construction ends here with an
    // error.
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmLozka>(*dmSystem());

    auto* podzial = new QSplitter(Qt::Horizontal, Client());
    auto* lewa = new QWidget(podzial);
    auto* lewaUklad = new QVBoxLayout(lewa);
    lewaUklad->setContentsMargins(0, 0, 0, 0);
    auto* przyciski = new QHBoxLayout;
    auto* rozwin = new QPushButton(QStringLiteral("+"), lewa);
    rozwin->setObjectName("btRozwin");
    auto* zwin = new QPushButton(QStringLiteral("-"), lewa);
    zwin->setObjectName("btZwin");
    auto* odswiez = new QPushButton(QStringLiteral("Odśwież"), lewa);
    odswiez->setObjectName("btOdswiez");
    for (QPushButton* b : {rozwin, zwin})
        b->setFixedWidth(32);
    przyciski->addWidget(rozwin);
    przyciski->addWidget(zwin);
    przyciski->addStretch(1);
    przyciski->addWidget(odswiez);
    lewaUklad->addLayout(przyciski);
    opisWezla_ = new QLabel(lewa);
    opisWezla_->setObjectName("OpisWezla");
    opisWezla_->setWordWrap(true);
    opisWezla_->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    lewaUklad->addWidget(opisWezla_);
    wykaz_ = new QTreeWidget(lewa);
    wykaz_->setObjectName("Wykaz");
    wykaz_->setHeaderHidden(true);
    wykaz_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wykaz_->setContextMenuPolicy(Qt::CustomContextMenu);
    lewaUklad->addWidget(wykaz_, 1);
    podzial->addWidget(lewa);
    auto* prawa = new QWidget(podzial);
    ZbudujPanele(prawa);
    podzial->addWidget(prawa);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);
    ClientLayout()->addWidget(podzial, 1);

    connect(rozwin, &QPushButton::clicked, this, [this] {
        wykaz_->expandAll();
        Synchronizuj(wykaz_->currentItem());
    });
    connect(zwin, &QPushButton::clicked, this, [this] {
        // Collapsing can move the current item and so emit currentItemChanged. The flag keeps
        // ZmianaZaznaczenia out until the tree has settled; the one call after it then does the
        // synchronising.
        przesuwam_ = true;
        wykaz_->collapseAll();
        przesuwam_ = false;
        // A collapsed parent hands the selection up: the form follows.
        Synchronizuj(wykaz_->currentItem());
    });
    connect(odswiez, &QPushButton::clicked, this, [this] { ZbudujDrzewo(); });
    connect(wykaz_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* wezel, QTreeWidgetItem*) { ZmianaZaznaczenia(wezel); });

    // The tree and its three buttons hang on one action that wants no edit in progress, because
    // moving to another node or reloading would take the datasets away from the record being
    // edited.
    auto* actDrzewo = new TQelAction(QString(), ActionList());
    actDrzewo->setObjectName("actDrzewo");
    actDrzewo->SetActionStates("[FORM]\n!EDIT");
    for (QWidget* w : {static_cast<QWidget*>(wykaz_), static_cast<QWidget*>(rozwin), static_cast<QWidget*>(zwin),
                       static_cast<QWidget*>(odswiez)})
        actDrzewo->LinkControl(w);
    ZbudujAkcje();
    // The tokens are stored in the order buildings, rooms, beds; the destructor gives them back by
    // the same indexes, so the two places must agree.
    for (int i = 0; i < 3; ++i) {
        TQelClientDataSet* ds = i == 0 ? &dm_->Budynki : i == 1 ? &dm_->Lokale : &dm_->Lozka;
        obserwatorzy_[i] = ds->AddDataObserver([this] { UpdateFormState(); });
    }
}

TfrmLozka::~TfrmLozka()
{
    // The observers capture this, so they are taken off while dm_ is still alive; as a member it
    // is destroyed after this body.
    if (dm_) {
        dm_->Budynki.RemoveDataObserver(obserwatorzy_[0]);
        dm_->Lokale.RemoveDataObserver(obserwatorzy_[1]);
        dm_->Lozka.RemoveDataObserver(obserwatorzy_[2]);
    }
    // WybierzZaklad keeps the look-up form in skZaklady_ between uses, so it is let go here.
    ReleaseForm(skZaklady_);
}

// Builds the panels with small local helpers. It is to be called once, as it fills the member
// arrays and connects the unit buttons.
void TfrmLozka::ZbudujPanele(QWidget* strona)
{
    auto* uklad = new QVBoxLayout(strona);
    uklad->setContentsMargins(0, 0, 0, 0);
    // The group box is stored in panele_ before its layout is returned. The calls below pass
    // panele_[i] as the parent of the fields, so panel() has to run first for a kind.
    auto panel = [&](int i, const char* nazwa, const QString& tytul) {
        auto* g = new QGroupBox(tytul, strona);
        g->setObjectName(nazwa);
        panele_[i] = g;
        uklad->addWidget(g);
        return new QFormLayout(g);
    };
    // A dlugosc of 0 sets no limit on the text; with 5, as for the identifiers, typing stops after
    // the fifth character.
    auto edycja = [this](QWidget* rodzic, const char* nazwa, TQelClientDataSet& ds, const char* pole, int dlugosc) {
        auto* e = new TQelDBEdit(rodzic);
        e->setObjectName(nazwa);
        if (dlugosc > 0)
            e->setMaxLength(dlugosc);
        e->SetDataSource(&ds, pole);
        return e;
    };
    auto slownik = [](QWidget* rodzic, const char* nazwa, TQelClientDataSet& ds, const char* pole,
                      const char* slownik) {
        auto* c = new TQelDBComboBox(rodzic);
        c->setObjectName(nazwa);
        c->SetDictionary(slownik);
        c->SetDataSource(&ds, pole);
        return c;
    };
    // The unit: its name read-only, "..." chooses it, "X" clears it.
    auto oddzial = [&](QFormLayout* f, QWidget* rodzic, int i, const char* nazwa, TQelClientDataSet& ds) {
        // Here i numbers the two button arrays, 0 for the room and 1 for the bed. It is not the
        // panel index: the bed's panel is 2 while its buttons are at 1. ActionListQelTestForm uses
        // the same numbering.
        auto* e = edycja(rodzic, nazwa, ds, "OpisZakladu", 0);
        e->setReadOnly(true);
        // ZbudujAkcje links this edit too, as a child of the panel, to an action that may alter
        // read-only. Being not lockable keeps the unit's name out of that switching, so the unit
        // is changed through the buttons.
        e->SetLockable(false);
        wybierzZaklad_[i] = new QPushButton(QStringLiteral("..."), rodzic);
        wybierzZaklad_[i]->setObjectName(i == 0 ? "btZakladLokalu" : "btZakladLozka");
        czyscZaklad_[i] = new QPushButton(QStringLiteral("X"), rodzic);
        czyscZaklad_[i]->setObjectName(i == 0 ? "btBezZakladuLokalu" : "btBezZakladuLozka");
        for (QPushButton* b : {wybierzZaklad_[i], czyscZaklad_[i]})
            b->setFixedWidth(32);
        auto* wiersz = new QHBoxLayout;
        wiersz->addWidget(e, 1);
        wiersz->addWidget(wybierzZaklad_[i]);
        wiersz->addWidget(czyscZaklad_[i]);
        f->addRow(QStringLiteral("Oddział"), wiersz);
        // The room's and the bed's buttons call the same methods, which tell from the current node
        // which record is meant.
        connect(wybierzZaklad_[i], &QPushButton::clicked, this, [this] { WybierzZaklad(); });
        connect(czyscZaklad_[i], &QPushButton::clicked, this, [this] { WyczyscZaklad(); });
    };

    QFormLayout* b = panel(kBudynek, "pnlBudynek", QStringLiteral("BUDYNEK / PIĘTRO"));
    // The identifier is kept in a member because it has its own action in ZbudujAkcje and takes
    // the focus in Nowy.
    identBudynku_ = edycja(panele_[kBudynek], "edIdentBudynku", dm_->Budynki, "IDENT", 5);
    b->addRow(QStringLiteral("Identyfikator"), identBudynku_);
    b->addRow(QStringLiteral("Nazwa"), edycja(panele_[kBudynek], "edNazwaBudynku", dm_->Budynki, "NAZWA", 40));

    QFormLayout* l = panel(kLokal, "pnlLokal", QStringLiteral("LOKAL"));
    identLokalu_ = edycja(panele_[kLokal], "edIdentLokalu", dm_->Lokale, "IDENT", 5);
    l->addRow(QStringLiteral("Identyfikator"), identLokalu_);
    l->addRow(QStringLiteral("Rodzaj"), slownik(panele_[kLokal], "cbGrupaLokalu", dm_->Lokale, "GRUPA", "GrupyLokali"));
    l->addRow(QStringLiteral("Powierzchnia"),
              edycja(panele_[kLokal], "edPowierzchnia", dm_->Lokale, "POWIERZCHNIA", 12));
    l->addRow(QStringLiteral("Nazwa"), edycja(panele_[kLokal], "edNazwaLokalu", dm_->Lokale, "NAZWA", 40));
    oddzial(l, panele_[kLokal], 0, "edOddzialLokalu", dm_->Lokale);

    QFormLayout* z = panel(kLozko, "pnlLozko", QStringLiteral("ŁÓŻKO"));
    numerLozka_ = edycja(panele_[kLozko], "edNumerLozka", dm_->Lozka, "NUMER", 5);
    z->addRow(QStringLiteral("Numer"), numerLozka_);
    z->addRow(QStringLiteral("Płeć"), slownik(panele_[kLozko], "cbPlecLozka", dm_->Lozka, "PLEC", "PlecLozka"));
    z->addRow(QStringLiteral("Nr ewidencyjny"), edycja(panele_[kLozko], "edNrInwent", dm_->Lozka, "NR_INWENT", 15));
    z->addRow(QStringLiteral("Rodzaj"),
              slownik(panele_[kLozko], "cbRodzajLozka", dm_->Lozka, "RODZAJ", "RodzajeLozek"));
    auto* stan = slownik(panele_[kLozko], "cbStanLozka", dm_->Lozka, "STAN", "StanyLozek");
    // The ward movement sets the state; here it is only shown.
    stan->setEnabled(false);
    z->addRow(QStringLiteral("Stan"), stan);
    oddzial(z, panele_[kLozko], 1, "edOddzialLozka", dm_->Lozka);
    uklad->addStretch(1);
}

void TfrmLozka::ZbudujAkcje()
{
    // run is copied into the handler, since the action is executed long after this function has
    // returned. The refresh comes after run so that the states reflect what it has done.
    auto akcja = [this](const char* nazwa, const QString& tytul, const char* stany, std::function<void()> run) {
        auto* a = new TQelAction(tytul, ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->OnExecute = [this, run](TQelAction&) {
            run();
            UpdateFormState();
        };
        return a;
    };
    // The panels editable by the selected node's kind; a saved identifier
    // stays as it is (rooms and beds refer to it).
    const char* stanyPaneli[3] = {"[FORM]\nBUDYNEK", "[FORM]\nLOKAL", "[FORM]\nLOZKO"};
    for (int i = 0; i < 3; ++i) {
        auto* a = new TQelAction(QString(), ActionList());
        a->setObjectName(i == 0 ? "actPanelBudynku" : i == 1 ? "actPanelLokalu" : "actPanelLozka");
        a->SetActionStates(stanyPaneli[i]);
        a->SetAlterReadOnly(true);
        // The search goes through the whole panel, so a bound edit or combo box added in
        // ZbudujPanele is linked without a change here. Left out are the two identifiers, which
        // also need an insert in progress, and cbStanLozka, which has to stay disabled. The bed's
        // number is not left out, so it follows the panel like the other fields.
        for (QWidget* w : panele_[i]->findChildren<QWidget*>())
            if ((qobject_cast<TQelDBEdit*>(w) || qobject_cast<TQelDBComboBox*>(w)) && w != identBudynku_ &&
                w != identLokalu_ && w->objectName() != "cbStanLozka")
                a->LinkControl(w);
    }
    // NOWYBUDYNEK holds while Budynki is in insert state, so the identifier can be typed for a new
    // building and is locked again once it is stored. The room's identifier below works the same
    // way with NOWYLOKAL.
    auto* actIdentBudynku = new TQelAction(QString(), ActionList());
    actIdentBudynku->setObjectName("actIdentBudynku");
    actIdentBudynku->SetActionStates("[FORM]\nBUDYNEK\nNOWYBUDYNEK");
    actIdentBudynku->SetAlterReadOnly(true);
    actIdentBudynku->LinkControl(identBudynku_);
    auto* actIdentLokalu = new TQelAction(QString(), ActionList());
    actIdentLokalu->setObjectName("actIdentLokalu");
    actIdentLokalu->SetActionStates("[FORM]\nLOKAL\nNOWYLOKAL");
    actIdentLokalu->SetAlterReadOnly(true);
    actIdentLokalu->LinkControl(identLokalu_);

    auto* actNowyBudynek = akcja("actNowyBudynek", QStringLiteral("Nowy budynek / piętro"), "[FORM]\n!EDIT",
                                 [this] { Nowy(TTypWezla::twBudynek); });
    auto* actNowyLokal = akcja("actNowyLokal", QStringLiteral("Nowy lokal"), "[FORM]\n!EDIT\nJESTBUDYNEK",
                               [this] { Nowy(TTypWezla::twLokal); });
    // JESTLOKAL alone would not do: with a building selected, Lokale may still stand on one of its
    // rooms. NOWELOZKO adds that a room or a bed is the selected node, so the new bed has a
    // definite room.
    auto* actNoweLozko = akcja("actNoweLozko", QStringLiteral("Nowe łóżko"), "[FORM]\n!EDIT\nJESTLOKAL\nNOWELOZKO",
                               [this] { Nowy(TTypWezla::twLozko); });
    // The empty run is intended: this action exists to enable or disable the button, whose click
    // opens the menu with the three actions that do the work.
    auto* actNowy = akcja("actNowy", QStringLiteral("Nowy"), "[FORM]\n!EDIT", [] {});
    auto* actZapisz = akcja("actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDIT", [this] { Zapisz(); });
    auto* actAnuluj = akcja("actAnuluj", QStringLiteral("Anuluj"), "[FORM]\nEDIT", [this] { Anuluj(); });
    auto* actUsun = akcja("actUsun", QStringLiteral("Usuń"), "[FORM]\n!EDIT\nDOUSUNIECIA", [this] { Usun(); });
    actKoniec->SetActionStates("[FORM]\n!EDIT");

    auto* nowy = new QPushButton(QStringLiteral("Nowy"), this);
    nowy->setObjectName("btNowy");
    auto* menuNowy = new QMenu(nowy);
    AddActionMenuItem(menuNowy, actNowyBudynek, actNowyBudynek->text());
    AddActionMenuItem(menuNowy, actNowyLokal, actNowyLokal->text());
    AddActionMenuItem(menuNowy, actNoweLozko, actNoweLozko->text());
    nowy->setMenu(menuNowy);
    actNowy->LinkControl(nowy);
    ButtonLayout()->insertWidget(0, nowy);
    // Positions 1 to 3 follow "Nowy", inserted at 0. The save button is remembered because Zapisz
    // moves the focus to it.
    btZapisz_ = DodajPrzycisk(actZapisz, "btZapisz", 1);
    DodajPrzycisk(actAnuluj, "btAnuluj", 2);
    DodajPrzycisk(actUsun, "btUsun", 3);

    // The tree's own menu.
    auto* menu = new QMenu(wykaz_);
    AddActionMenuItem(menu, actNowyBudynek, actNowyBudynek->text());
    AddActionMenuItem(menu, actNowyLokal, actNowyLokal->text());
    AddActionMenuItem(menu, actNoweLozko, actNoweLozko->text());
    AddActionMenuItem(menu, actZapisz, QStringLiteral("&Zapisz zmiany"));
    AddActionMenuItem(menu, actAnuluj, QStringLiteral("Anuluj zmiany"));
    AddActionMenuItem(menu, actUsun, actUsun->text());
    // For a scrolling view Qt reports the point in viewport coordinates, so it is mapped from the
    // viewport and not from the tree widget itself.
    connect(wykaz_, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& p) { menu->popup(wykaz_->viewport()->mapToGlobal(p)); });
}

// The tree is rebuilt on each Install, not just the first, so a form installed again starts from
// newly opened data and the first building.
void TfrmLozka::Install()
{
    TqelEditForm::Install();
    ZbudujDrzewo();
}

// A null rodzic makes a top-level node. The description is keyed by the node's address, so whoever
// deletes a node must erase its entry as well; otherwise a later node at the same address could
// meet a stale one.
QTreeWidgetItem* TfrmLozka::DodajWezel(QTreeWidgetItem* rodzic, const TOpisWezla& opis)
{
    auto* w = rodzic ? new QTreeWidgetItem(rodzic) : new QTreeWidgetItem(wykaz_);
    w->setText(0, Q(opis.Tekst));
    opisy_[w] = opis;
    return w;
}

// Reloads the tree by walking the datasets in nested loops. The inner loops count on Lokale and
// Lozka holding the children of the record the outer dataset stands on. Two buildings with 3 rooms
// each and 2 beds in each room give 2 + 6 + 12 = 20 nodes.
void TfrmLozka::ZbudujDrzewo()
{
    // Clearing the tree can report a change of the current item; the handler must not run then, as
    // biezacy_ and the keys of opisy_ point to nodes being destroyed. Both are reset before new
    // nodes are added.
    przesuwam_ = true;
    wykaz_->clear();
    opisy_.clear();
    biezacy_ = nullptr;
    dm_->BudynkiOtworz();
    TQelClientDataSet &b = dm_->Budynki, &l = dm_->Lokale, &z = dm_->Lozka;
    for (b.First(); !b.Eof(); b.Next()) {
        QTreeWidgetItem* budynek = DodajWezel(nullptr, dm_->OpisBiezacegoBudynku());
        // A detail dataset that is not active has nothing to list, so the node just stays without
        // children.
        if (!l.Active())
            continue;
        for (l.First(); !l.Eof(); l.Next()) {
            QTreeWidgetItem* lokal = DodajWezel(budynek, dm_->OpisBiezacegoLokalu());
            if (!z.Active())
                continue;
            for (z.First(); !z.Eof(); z.Next())
                DodajWezel(lokal, dm_->OpisBiezacegoLozka());
        }
    }
    wykaz_->expandAll();
    opisWezla_->clear();
    przesuwam_ = false;
    // The walk leaves the datasets past their last records, so the first node is selected and they
    // are brought back to it. With no buildings biezacy_ stays null and TypBiezacego answers
    // twBrak.
    if (wykaz_->topLevelItemCount() > 0) {
        Zaznacz(wykaz_->topLevelItem(0));
        Synchronizuj(wykaz_->topLevelItem(0));
    }
    UpdateFormState();
}

// Moves the highlight without touching the datasets or biezacy_; the caller sees to those. The
// flag is not a counter: it is false on return even if it was true on entry, so a call from inside
// a longer muted section would end the muting early.
void TfrmLozka::Zaznacz(QTreeWidgetItem* wezel)
{
    przesuwam_ = true;
    wykaz_->setCurrentItem(wezel);
    przesuwam_ = false;
}

void TfrmLozka::ZmianaZaznaczenia(QTreeWidgetItem* wezel)
{
    if (przesuwam_)
        return;
    // While a record is being edited the highlight goes back to biezacy_. Someone editing bed 1
    // who lands on bed 2 finds bed 1 selected again and the edit untouched.
    if (Editing(dm_->Budynki) || Editing(dm_->Lokale) || Editing(dm_->Lozka)) {
        Zaznacz(biezacy_);
        return;
    }
    Synchronizuj(wezel);
}

// Brings the caption, the datasets and biezacy_ to the given node. A null or unknown node moves
// nothing and merely refreshes the states, so callers may pass the current item of an empty tree.
void TfrmLozka::Synchronizuj(QTreeWidgetItem* wezel)
{
    auto it = wezel ? opisy_.find(wezel) : opisy_.end();
    if (it == opisy_.end()) {
        UpdateFormState();
        return;
    }
    const TOpisWezla& o = it->second;
    opisWezla_->setText(Q(o.Opis));
    // The order is from the building down, because rooms are compared by their own identifier
    // alone: room 1 of one building looks like room 1 of another until Budynki has moved. A
    // dataset already on the right record is left in place, so going from bed 1 to bed 2 of the
    // same room moves Lozka alone.
    if (!Biezacy(dm_->Budynki) || TrimmedText(dm_->Budynki, "IDENT") != o.IdBudynku)
        dm_->Budynki.Locate("IDENT", {Variant(o.IdBudynku)});
    // For a building node Lokale and Lozka are not positioned here, and for a room node Lozka is
    // not; the description has no identifier to look for at those levels.
    if (o.TypWezla != TTypWezla::twBudynek && dm_->Lokale.Active() &&
        (!Biezacy(dm_->Lokale) || TrimmedText(dm_->Lokale, "IDENT") != o.IdLokalu))
        dm_->Lokale.Locate("IDENT", {Variant(o.IdLokalu)});
    if (o.TypWezla == TTypWezla::twLozko && dm_->Lozka.Active() &&
        (!Biezacy(dm_->Lozka) || TrimmedText(dm_->Lozka, "NUMER") != o.NumerLozka))
        dm_->Lozka.Locate("NUMER", {Variant(o.NumerLozka)});
    // The moves above can set off the data observers while biezacy_ is still the previous node.
    // The refresh after this assignment settles the states for the new one.
    biezacy_ = wezel;
    UpdateFormState();
}

// Gives twBrak when no node is current or the node has no description, so callers need no null
// check of their own.
TTypWezla TfrmLozka::TypBiezacego() const
{
    auto it = biezacy_ ? opisy_.find(biezacy_) : opisy_.end();
    return it == opisy_.end() ? TTypWezla::twBrak : it->second.TypWezla;
}

// The result points into dm_ and is null when no node is current.
TQelClientDataSet* TfrmLozka::ZbiorBiezacego()
{
    switch (TypBiezacego()) {
    case TTypWezla::twBudynek: return &dm_->Budynki;
    case TTypWezla::twLokal: return &dm_->Lokale;
    case TTypWezla::twLozko: return &dm_->Lozka;
    default: return nullptr;
    }
}

void TfrmLozka::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    const TTypWezla typ = dm_ ? TypBiezacego() : TTypWezla::twBrak;
    SetFormState("BUDYNEK", typ == TTypWezla::twBudynek);
    SetFormState("LOKAL", typ == TTypWezla::twLokal);
    SetFormState("LOZKO", typ == TTypWezla::twLozko);
    // Without the data module the three kind states are already false and there is nothing further
    // to read.
    if (!dm_)
        return;
    TQelClientDataSet &b = dm_->Budynki, &l = dm_->Lokale, &z = dm_->Lozka;
    SetFormState("JESTBUDYNEK", Biezacy(b));
    SetFormState("JESTLOKAL", Biezacy(l));
    SetFormState("JESTLOZKO", Biezacy(z));
    SetFormState("NOWELOZKO", typ == TTypWezla::twLokal || typ == TTypWezla::twLozko);
    SetFormState("NOWYBUDYNEK", b.State() == TDataSetState::dsInsert);
    SetFormState("NOWYLOKAL", l.State() == TDataSetState::dsInsert);
    // An item may go when nothing hangs on it: a building without a current room, a room without a
    // current bed, a bed whose PACJENT is 0 or less. A bed with PACJENT 12 keeps "Usuń" switched
    // off.
    bool doUsuniecia = false;
    if (typ == TTypWezla::twBudynek)
        doUsuniecia = Biezacy(b) && !Biezacy(l);
    else if (typ == TTypWezla::twLokal)
        doUsuniecia = Biezacy(l) && !Biezacy(z);
    else if (typ == TTypWezla::twLozko)
        doUsuniecia = Biezacy(z) && FieldInt(z, "PACJENT") <= 0;
    SetFormState("DOUSUNIECIA", doUsuniecia);
    SetFormState("EDIT", Editing(b) || Editing(l) || Editing(z));
    // The panel of the node's kind stands out; its unit buttons show while
    // it is editable (the clearing one only with a unit set).
    for (int i = 0; i < 3; ++i) {
        QFont f = panele_[i]->font();
        const bool aktywny = static_cast<int>(typ) == i;
        f.setBold(aktywny);
        panele_[i]->setFont(f);
        panele_[i]->setStyleSheet(aktywny ? QStringLiteral("QGroupBox { color: navy; }") : QString());
    }
    for (int i = 0; i < 2; ++i) {
        const bool aktywny = typ == (i == 0 ? TTypWezla::twLokal : TTypWezla::twLozko);
        TQelClientDataSet& ds = i == 0 ? l : z;
        wybierzZaklad_[i]->setVisible(aktywny);
        // For a selected room with ZAKLAD 7 both unit buttons show; with 0 there is nothing to
        // clear and just "..." remains.
        czyscZaklad_[i]->setVisible(aktywny && Biezacy(ds) && FieldInt(ds, "ZAKLAD") > 0);
    }
}

// Adds a provisional node and puts the matching dataset into insert. The node then waits for
// Zapisz, which gives it its real text, or Anuluj, which removes it again.
void TfrmLozka::Nowy(TTypWezla typ)
{
    QTreeWidgetItem* rodzic = nullptr;
    const TTypWezla biezacy = TypBiezacego();
    if (typ == TTypWezla::twLokal) {
        // Climbs to the top-level node, so a new room can be started from a bed or a room too:
        // bed, then its room, then the building.
        rodzic = biezacy_;
        while (rodzic && rodzic->parent())
            rodzic = rodzic->parent();
        if (!rodzic)
            return;
    } else if (typ == TTypWezla::twLozko) {
        // A new bed started from a bed joins the same room; started from a room it goes into that
        // room. A building node or no node at all offers no room, and nothing is added.
        rodzic = biezacy == TTypWezla::twLozko ? biezacy_->parent() : biezacy_;
        if (!rodzic || biezacy == TTypWezla::twBudynek)
            return;
    }
    TOpisWezla opis;
    opis.TypWezla = typ;
    // The parent's identifiers are taken over; the item's own is not known yet and reaches the
    // description through OpiszBiezacy at saving.
    if (rodzic) {
        opis.IdBudynku = opisy_[rodzic].IdBudynku;
        opis.IdLokalu = opisy_[rodzic].IdLokalu;
    }
    opis.Tekst = typ == TTypWezla::twBudynek ? "Nowy budynek" : typ == TTypWezla::twLokal ? "Nowy lokal" : "Nowe łóżko";
    // The building becomes the current node before LokaleAppend. A new bed needs no such step, as
    // the current node is its room or another bed there and the datasets already stand in that
    // room.
    if (rodzic && typ == TTypWezla::twLokal)
        Synchronizuj(rodzic);
    QTreeWidgetItem* wezel = DodajWezel(rodzic, opis);
    if (rodzic)
        rodzic->setExpanded(true);
    // Zaznacz is used here instead of Synchronizuj, as there is no stored record to locate yet.
    // biezacy_ is set before the append, so a refresh set off by it already sees the new node's
    // kind.
    Zaznacz(wezel);
    biezacy_ = wezel;
    switch (typ) {
    case TTypWezla::twBudynek:
        dm_->BudynkiAppend();
        identBudynku_->setFocus();
        break;
    case TTypWezla::twLokal:
        dm_->LokaleAppend();
        identLokalu_->setFocus();
        break;
    default:
        dm_->LozkaAppend();
        numerLozka_->setFocus();
        break;
    }
    UpdateFormState();
}

// Takes text and description anew from the record of the current node. The kind is read from the
// old description, so the entry must exist and the dataset must stand on this node's record.
void TfrmLozka::OpiszBiezacy()
{
    if (!biezacy_)
        return;
    TOpisWezla o;
    switch (TypBiezacego()) {
    case TTypWezla::twBudynek: o = dm_->OpisBiezacegoBudynku(); break;
    case TTypWezla::twLokal: o = dm_->OpisBiezacegoLokalu(); break;
    case TTypWezla::twLozko: o = dm_->OpisBiezacegoLozka(); break;
    default: return;
    }
    biezacy_->setText(0, Q(o.Tekst));
    opisy_[biezacy_] = o;
    opisWezla_->setText(Q(o.Opis));
}

void TfrmLozka::Zapisz()
{
    // The field being typed into hands over its text.
    btZapisz_->setFocus();
    TQelClientDataSet &b = dm_->Budynki, &l = dm_->Lokale, &z = dm_->Lozka;
    // Asked before the saves, because storing the record ends the insert state.
    const bool nowy = b.State() == TDataSetState::dsInsert || l.State() == TDataSetState::dsInsert ||
                      z.State() == TDataSetState::dsInsert;
    // Runs while the typed values are in the record. For a new item this puts its identifier into
    // opisy_, and Synchronizuj needs that below to find the stored record.
    OpiszBiezacy();
    dm_->BudynkiZapisz();
    dm_->LokaleZapisz();
    dm_->LozkaZapisz();
    if (nowy)
        Synchronizuj(wykaz_->currentItem());
}

void TfrmLozka::Anuluj()
{
    TQelClientDataSet &b = dm_->Budynki, &l = dm_->Lokale, &z = dm_->Lozka;
    const bool nowy = b.State() == TDataSetState::dsInsert || l.State() == TDataSetState::dsInsert ||
                      z.State() == TDataSetState::dsInsert;
    dm_->BudynkiAnuluj();
    dm_->LokaleAnuluj();
    dm_->LozkaAnuluj();
    // A cancelled new item has no record, so its node goes. An existing one takes its text back
    // from the restored record.
    if (nowy)
        UsunBiezacyWezel();
    else
        OpiszBiezacy();
}

void TfrmLozka::Usun()
{
    const TTypWezla typ = TypBiezacego();
    if (typ == TTypWezla::twBrak)
        return;
    const char* co = typ == TTypWezla::twBudynek ? "budynek" : typ == TTypWezla::twLokal ? "lokal" : "łóżko";
    if (!AskYesNo(std::string("Czy usunąć ") + co + " ?"))
        return;
    // The node is removed after the data module's call, so an error thrown by the deletion leaves
    // the tree as it was.
    if (typ == TTypWezla::twBudynek)
        dm_->BudynkiUsun();
    else if (typ == TTypWezla::twLokal)
        dm_->LokaleUsun();
    else
        dm_->LozkaUsun();
    UsunBiezacyWezel();
}

void TfrmLozka::UsunBiezacyWezel()
{
    QTreeWidgetItem* wezel = biezacy_;
    if (!wezel)
        return;
    QTreeWidgetItem* rodzic = wezel->parent();
    // Position and neighbours are taken while the node is still in the tree. With three siblings
    // and index 1, the candidates are 0 and 2; after the deletion those numbers would no longer
    // fit.
    const int indeks = rodzic ? rodzic->indexOfChild(wezel) : wykaz_->indexOfTopLevelItem(wezel);
    const int ile = rodzic ? rodzic->childCount() : wykaz_->topLevelItemCount();
    auto obok = [&](int i) { return rodzic ? rodzic->child(i) : wykaz_->topLevelItem(i); };
    QTreeWidgetItem* nastepny = nullptr;
    switch (WyborPoUsunieciuWezla(indeks, ile, rodzic != nullptr)) {
    case WyborPoUsunieciu::Poprzedni: nastepny = obok(indeks - 1); break;
    case WyborPoUsunieciu::Nastepny: nastepny = obok(indeks + 1); break;
    case WyborPoUsunieciu::Rodzic: nastepny = rodzic; break;
    case WyborPoUsunieciu::Brak: break;
    }
    // The entry and biezacy_ are dropped before the delete, so nothing is left pointing at the
    // freed node.
    opisy_.erase(wezel);
    biezacy_ = nullptr;
    // Deleting the current item makes the tree choose another by itself. That choice is muted, and
    // the replacement picked above is selected instead.
    przesuwam_ = true;
    delete wezel;
    przesuwam_ = false;
    if (nastepny) {
        Zaznacz(nastepny);
        Synchronizuj(nastepny);
    } else {
        opisWezla_->clear();
        UpdateFormState();
    }
}

// Sets the unit of the selected room or bed; a building node has none. Cancelling the look-up or
// returning no positive KLUCZ leaves the record alone.
void TfrmLozka::WybierzZaklad()
{
    TQelClientDataSet* ds = ZbiorBiezacego();
    if (ds != &dm_->Lokale && ds != &dm_->Lozka)
        return;
    TQelOpenDataObject wybor;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = &wybor;
    if (!ExecuteForm(skZaklady_, o) || wybor.IntOf("KLUCZ") <= 0)
        return;
    // The edit is opened after a unit was really chosen, and an edit or insert already in progress
    // is carried on. The change is stored by Zapisz.
    if (!Editing(*ds))
        ds->Edit();
    ds->FieldByName("ZAKLAD").SetAsInteger(wybor.IntOf("KLUCZ"));
    UpdateFormState();
}

void TfrmLozka::WyczyscZaklad()
{
    TQelClientDataSet* ds = ZbiorBiezacego();
    if (ds != &dm_->Lokale && ds != &dm_->Lozka)
        return;
    if (!Editing(*ds))
        ds->Edit();
    // The field is emptied instead of being set to a number; the record stays in edit until it is
    // saved or cancelled.
    ds->FieldByName("ZAKLAD").Clear();
    UpdateFormState();
}

void ZarejestrujLozka()
{
    // The check lets this be called repeatedly without registering the name twice.
    if (!FormFactoryRegistered("TfrmLozka"))
        RegisterFormFactory("TfrmLozka", [] { return new TfrmLozka(); });
}

} // namespace qel
