/*
 * Shows and edits rights from the catalogue, either of one user or of the rights profiles, which
 * share one window. Install opens the data module and builds a tree whose items carry an index
 * into wezly_. Choosing an item runs Pokaz, which fills that node's page from the module's model,
 * and the context menu writes a value back to the model and runs Pokaz again. The model is written
 * out by Zapisz or by the question on closing. TdlgUprawnieniaZProfilu picks a profile and units,
 * passing everything through a parameter list shared with ZProfilu.
 */
#include "fUprawnienia.h"

#include "AdministratorForms.h"
#include "QelActions.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelRightsCatalogue.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "rmkUprawnienia.h"
#include "sFirmy.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace qel {

namespace {

// The unit groups whose units a user's rights are held for, with the
// captions of the profile dialog's pages.
const std::vector<std::pair<char, const char*>>& GrupyJednostek()
{
    // The order here is the order of the unit pages in the profile dialog, and the letters are
    // also the section names under which ZProfilu and the dialog exchange units.
    static const std::vector<std::pair<char, const char*>> grupy = {
        {'R', "Rejestracja"}, {'P', "Poradnie"},       {'D', "Diagnostyka"},     {'Z', "Zabiegowe"},
        {'I', "Izba przyjęć"}, {'O', "Oddziały"},      {'B', "Blok operacyjny"}, {'L', "Laboratorium"},
        {'G', "Magazyny"}};
    return grupy;
}

// Tells ZbudujDrzewo whether a user's tab gets one child node per unit: 'P' is found at position 1
// and gives true, while a letter not in the string gives npos and so false.
bool GrupaZJednostkami(char grupa) { return std::string("RPZDIOBG").find(grupa) != std::string::npos; }

// Returns the first right flagged as main, or null when the tab has none; Pokaz then leaves the
// page without rows. The pointer refers into the tab's own list, so it must not outlive the
// catalogue.
const RightDefinition* GlownePrawo(const RightsTab& tab)
{
    for (const RightDefinition& r : tab.rights)
        if (r.main)
            return &r;
    return nullptr;
}

// A cell without the editable flag, so a value can't be typed over and changes go through
// MenuWartosci. The table that gets the item by setItem owns it.
QTableWidgetItem* Komorka(const std::string& tekst)
{
    auto* item = new QTableWidgetItem(Q(tekst));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// Builds the widgets and actions only. There is no data module yet, so handlers that reach dm_
// must not run before Install has created it.
TfrmUprawnienia::TfrmUprawnienia(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmUprawnienia");
    setWindowTitle(QStringLiteral("Uprawnienia użytkowników"));
    ReleaseAfterClose = true;
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "ADMINISTRACYJNE");
    p.WriteAsString("USERRIGHTS", "PRAWO", "UPRAWNIENIA");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "U");

    osoba_lbl_ = new QLabel(Client());
    osoba_lbl_->setObjectName("lblOsoba");
    ClientLayout()->addWidget(osoba_lbl_);

    auto* podzial = new QSplitter(Qt::Horizontal, Client());
    auto* lewy = new QWidget(podzial);
    auto* lewyUklad = new QVBoxLayout(lewy);
    lewyUklad->setContentsMargins(0, 0, 0, 0);
    profile_ = new QWidget(lewy);
    profile_->setObjectName("pnlProfile");
    auto* profileUklad = new QVBoxLayout(profile_);
    profileUklad->setContentsMargins(0, 0, 0, 0);
    profileUklad->addWidget(new QLabel(QStringLiteral("Profile użytkowników"), profile_));
    lstProfile_ = new QListWidget(profile_);
    lstProfile_->setObjectName("lstProfile");
    lstProfile_->setMaximumHeight(150);
    profileUklad->addWidget(lstProfile_);
    auto* nazwaUklad = new QHBoxLayout;
    auto* nazwaLbl = new QLabel(QStringLiteral("Nazwa profilu"), profile_);
    edNazwaProfilu_ = new QLineEdit(profile_);
    edNazwaProfilu_->setObjectName("edNazwaProfilu");
    edNazwaProfilu_->setMaxLength(60);
    nazwaLbl->setBuddy(edNazwaProfilu_);
    nazwaUklad->addWidget(nazwaLbl);
    nazwaUklad->addWidget(edNazwaProfilu_, 1);
    profileUklad->addLayout(nazwaUklad);
    // Left empty for now: its buttons are made from actions that are created further down.
    auto* przyciskiProfilu = new QHBoxLayout;
    profileUklad->addLayout(przyciskiProfilu);
    lewyUklad->addWidget(profile_);

    model_ = new QStandardItemModel(this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Zakładka")});
    drzewo_ = new QTreeView(lewy);
    drzewo_->setObjectName("trZakladki");
    drzewo_->setModel(model_);
    drzewo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lewyUklad->addWidget(drzewo_, 1);
    podzial->addWidget(lewy);

    auto* prawy = new QWidget(podzial);
    auto* prawyUklad = new QVBoxLayout(prawy);
    prawyUklad->setContentsMargins(0, 0, 0, 0);
    tytul_ = new QLabel(prawy);
    tytul_->setObjectName("lblZakladka");
    prawyUklad->addWidget(tytul_);
    strony_ = new QStackedWidget(prawy);
    strony_->setObjectName("pcUprawnienia");
    // A blank first page that belongs to no node, so the stack has something to show before a node
    // is chosen and after ZbudujDrzewo has removed the pages.
    strony_->addWidget(new QWidget(strony_));
    prawyUklad->addWidget(strony_, 1);
    podzial->addWidget(prawy);
    podzial->setStretchFactor(1, 2);
    ClientLayout()->addWidget(podzial, 1);

    // The item's UserRole holds the index into wezly_. The index is invalid when the tree loses
    // its current item, as when its rows are removed, and nothing is shown then.
    connect(drzewo_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    Pokaz(current.data(Qt::UserRole).toInt());
            });
    // Clearing the list reports row -1, and refilling runs under zamykanie_; in both cases no
    // profile may be opened.
    connect(lstProfile_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !zamykanie_)
            WybierzProfil(lstProfile_->item(row)->data(Qt::UserRole).toInt());
    });

    // The names under [FORM] in the state texts are those set by ActionListQelTestForm, so a state
    // renamed there must be renamed here too.
    auto akcja = [this](const char* name, const QString& caption, const std::string& states,
                        std::function<void()> run) { return AkcjaOkna(*this, name, caption, states, std::move(run)); };
    auto* actZapisz = akcja("actZapisz", QStringLiteral("Zapisz"), "[FORM]\nSADANE\nEDIT\n[USER]\nEDIT",
                            [this] { Zapisz(); });
    auto* actAnuluj = akcja("actAnuluj", QStringLiteral("Anuluj"), "[FORM]\nSADANE\nANULUJ", [this] { Anuluj(); });
    auto* actWyczysc = akcja("actWyczysc", QStringLiteral("Wyczyść"), "[FORM]\nSADANE\nEDYTOWALNE",
                             [this] { Wyczysc(); });
    actZProfilu_ = akcja("actZProfilu", QStringLiteral("Z profilu"), "[FORM]\nSADANE\nEDYTOWALNE",
                         [this] { ZProfilu(); });
    actZOsoby_ = akcja("actZOsoby", QStringLiteral("Z osoby"), "[FORM]\nSADANE\nEDYTOWALNE", [this] { ZOsoby(); });
    DodajPrzycisk(actZapisz, "btZapisz", 0);
    DodajPrzycisk(actAnuluj, "btAnuluj", 1);
    DodajPrzycisk(actWyczysc, "btWyczysc", 2);
    DodajPrzycisk(actZProfilu_, "btZProfilu", 3);
    DodajPrzycisk(actZOsoby_, "btZOsoby", 4);

    // Adding and deleting a profile require !EDIT, because both end in OdswiezProfile, which opens
    // a profile anew and would drop unsaved changes.
    auto* actDodajProfil = akcja("actDodajProfil", QStringLiteral("Dodaj profil"), "[FORM]\n!EDIT\n[USER]\nEDIT",
                                 [this] { DodajProfil(); });
    auto* actUsunProfil = akcja("actUsunProfil", QStringLiteral("Usuń profil"),
                                "[FORM]\nSADANE\n!EDIT\n[USER]\nEDIT", [this] { UsunProfil(); });
    // LinkControl ties the button to the action's state, while the click has to be connected
    // separately to run it.
    for (auto [a, name] : {std::pair{actDodajProfil, "btDodajProfil"}, std::pair{actUsunProfil, "btUsunProfil"}}) {
        auto* b = new QPushButton(a->text(), profile_);
        b->setObjectName(name);
        a->LinkControl(b);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        przyciskiProfilu->addWidget(b);
    }
    // An action with no caption and no handler, there only to give the list a state: picking
    // another profile reopens the module, so the list is tied to !EDIT as well.
    auto* actListaProfili = new TQelAction(QString(), ActionList());
    actListaProfili->setObjectName("actListaProfili");
    actListaProfili->SetActionStates("[FORM]\n!EDIT");
    actListaProfili->LinkControl(lstProfile_);
    resize(1000, 640);
}

TfrmUprawnienia::~TfrmUprawnienia() = default;

// Arguments: 0 is the person's key, 1 is "P" for profiles while anything else means a person, 2 is
// the name shown above the tree.
void TfrmUprawnienia::Install()
{
    // A form opened again (not yet released) may come for another holder.
    const char kto = ArgsAsChar(1) == "P" ? 'P' : 'O';
    // Loads only for a new holder. Reopened for person 12 while already showing 12, the window
    // keeps its module and tree. For profiles the key isn't compared, since osoba_ then holds the
    // profile chosen in the list and not the argument.
    if (!Installed() || kto != kto_ || (kto == 'O' && ArgsAsInteger(0) != osoba_)) {
        osoba_ = ArgsAsInteger(0);
        kto_ = kto;
        // With no current node, WybierzProfil below doesn't draw a page yet, and the end of this
        // method knows it has to choose the first node.
        biezacy_ = -1;
        dm_ = std::make_unique<TdmUprawnienia>(ProgramAdministratora());
        // Profiles start with key 0; OdswiezProfile below then opens the first one in the list, if
        // there is one.
        dm_->Otworz(kto_, Profile() ? 0 : osoba_);
        osoba_lbl_->setVisible(!Profile());
        osoba_lbl_->setText(Q(ArgsAsString(2)));
        profile_->setVisible(Profile());
        actZProfilu_->SetAlterVisible(true);
        actZOsoby_->SetAlterVisible(true);
        actZProfilu_->setVisible(!Profile());
        actZOsoby_->setVisible(!Profile());
        if (Profile())
            setWindowTitle(QStringLiteral("Profile użytkowników"));
        ZbudujDrzewo();
        if (Profile())
            OdswiezProfile(0);
    }
    TqelEditForm::Install();
    // Setting the current index normally draws the page through currentChanged.
    if (!wezly_.empty() && (biezacy_ < 0 || !drzewo_->currentIndex().isValid()))
        drzewo_->setCurrentIndex(model_->index(0, 0));
    // If the first item was already current, no signal came, so the page is drawn directly.
    if (biezacy_ < 0 && !wezly_.empty())
        Pokaz(0);
    UpdateFormState();
}

// Rebuilds the tree and wezly_ together, as the items refer to nodes by index. For a user, a
// unit-group tab with units 4 and 7 gives three nodes: the tab itself with dotyczy 0, then
// children with dotyczy 4 and 7. For profiles the same tab gives one node with dotyczy 0.
void TfrmUprawnienia::ZbudujDrzewo()
{
    model_->removeRows(0, model_->rowCount());
    // The pages belong to the stack, not to the nodes, so they must be taken out before wezly_ is
    // cleared and the pointers to them are lost.
    for (Wezel& w : wezly_)
        if (w.strona) {
            strony_->removeWidget(w.strona);
            w.strona->deleteLater();
        }
    wezly_.clear();
    for (const RightsTab& tab : dm_->Katalog()) {
        const bool grupa = !Profile() && tab.unitGroup && GrupaZJednostkami(*tab.unitGroup);
        // doOtwierania marks a node whose page lists the tab's rights one by one. A user's
        // unit-group tab is not such a node: its page sums up the units, and the rights are edited
        // on the children.
        wezly_.push_back({&tab, tab.title, 0, Profile() || !tab.unitGroup, nullptr});
        auto* item = new QStandardItem(Q(tab.title));
        // An index is stored and not a pointer, because wezly_ grows while the tree is built and
        // its elements may move.
        item->setData(static_cast<int>(wezly_.size() - 1), Qt::UserRole);
        model_->appendRow(item);
        if (!grupa)
            continue;
        for (const JednostkaUprawnien& j : dm_->Jednostki(*tab.unitGroup)) {
            wezly_.push_back({&tab, j.nazwa, j.klucz, true, nullptr});
            auto* child = new QStandardItem(Q(j.nazwa));
            child->setData(static_cast<int>(wezly_.size() - 1), Qt::UserRole);
            item->appendRow(child);
        }
    }
}

// Refills the list and opens the profile with the key given. With keys 3, 5 and 8, asking for 5
// selects row 1; a key not in the list, such as 0, falls back to row 0.
void TfrmUprawnienia::OdswiezProfile(int wybrany)
{
    zamykanie_ = true;   // no reloading while the list is refilled
    lstProfile_->clear();
    int wiersz = 0;
    for (const ProfilUprawnien& profil : dm_->Profile()) {
        auto* item = new QListWidgetItem(Q(profil.nazwa), lstProfile_);
        item->setData(Qt::UserRole, profil.klucz);
        if (profil.klucz == wybrany)
            wiersz = lstProfile_->count() - 1;
    }
    zamykanie_ = false;
    if (lstProfile_->count() > 0) {
        // setCurrentRow may already open the profile through its signal, but it stays silent if
        // the row was current, hence the direct call that follows.
        lstProfile_->setCurrentRow(wiersz);
        WybierzProfil(lstProfile_->item(wiersz)->data(Qt::UserRole).toInt());
    } else {
        // No profile is left: key 0 replaces the one opened before, so the page no longer shows
        // its rights.
        WybierzProfil(0);
    }
}

// In profile mode osoba_ holds the profile's key, which Anuluj, UsunProfil and CheckClose rely on.
// Opening replaces what the model held, so this must not be reached with changes worth keeping.
void TfrmUprawnienia::WybierzProfil(int klucz)
{
    osoba_ = klucz;
    dm_->Otworz('P', klucz);
    // Copies the chosen profile's name to the edit field; if no item has the key, the field keeps
    // its text.
    for (const auto& item : lstProfile_->findItems(QString(), Qt::MatchContains))
        if (item->data(Qt::UserRole).toInt() == klucz)
            edNazwaProfilu_->setText(item->text());
    if (biezacy_ >= 0)
        Pokaz(biezacy_);
    UpdateFormState();
}

// Draws a node's page and makes it current; an index out of range is ignored. The table is created
// at the first visit and kept, but its rows are rebuilt at every call, so calling this again is
// how other methods refresh the page after changing the model.
void TfrmUprawnienia::Pokaz(int indeks)
{
    if (indeks < 0 || indeks >= static_cast<int>(wezly_.size()))
        return;
    biezacy_ = indeks;
    Wezel& w = wezly_[static_cast<std::size_t>(indeks)];
    if (!w.strona) {
        w.strona = new QTableWidget(strony_);
        // The unit's key keeps names apart between the children of one tab: unit 7 adds "_7", and
        // a node without a unit adds nothing.
        w.strona->setObjectName(Q("grd" + w.tab->code + (w.dotyczy ? "_" + std::to_string(w.dotyczy) : "")));
        w.strona->setColumnCount(3);
        w.strona->setHorizontalHeaderLabels({QStringLiteral("Uprawnienie"), QStringLiteral("Wartość"),
                                             QStringLiteral("!")});
        w.strona->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        w.strona->setColumnWidth(1, 220);
        w.strona->setColumnWidth(2, 24);
        w.strona->verticalHeader()->hide();
        w.strona->setSelectionBehavior(QAbstractItemView::SelectRows);
        w.strona->setSelectionMode(QAbstractItemView::SingleSelection);
        w.strona->setEditTriggers(QAbstractItemView::NoEditTriggers);
        w.strona->setContextMenuPolicy(Qt::CustomContextMenu);
        w.strona->setToolTip(QStringLiteral(
            "Zmiana uprawnień z pomocą menu kontekstowego na wskazanej pozycji (prawy klawisz myszki)"));
        connect(w.strona, &QWidget::customContextMenuRequested, this, &TfrmUprawnienia::MenuWartosci);
        strony_->addWidget(w.strona);
    }
    // Remembered before the rows go, so a refresh after a change leaves the user on the same
    // right; -1 for no current row becomes 0.
    const int wiersz = std::max(0, w.strona->currentRow());
    w.strona->setRowCount(0);
    const TrmkUprawnienia& m = dm_->Model();
    if (w.doOtwierania) {
        tytul_->setText(Q(w.nazwa));
        // Rows follow the order of tab->rights exactly. MenuWartosci uses the row number as an
        // index into that list, so sorting or skipping rows here would make it change a different
        // right.
        for (const RightDefinition& r : w.tab->rights) {
            // Codes are upper-cased here, in the unit summary and in MenuWartosci alike; a key
            // built differently could miss the value.
            const KluczPrawa k{UpperCase(w.tab->code), UpperCase(r.code), w.dotyczy};
            const int n = w.strona->rowCount();
            w.strona->insertRow(n);
            w.strona->setItem(n, 0, Komorka(r.caption));
            w.strona->setItem(n, 1, Komorka(OpisWartosciPrawa(r.kind, m.Wartosc(k))));
            // The third column shows "!" while the value differs from the initial one; setting the
            // initial value again removes the mark.
            w.strona->setItem(n, 2, Komorka(m.Wartosc(k) != m.WartoscPoczatkowa(k) ? "!" : ""));
        }
    } else if (const RightDefinition* glowne = GlownePrawo(*w.tab)) {
        // A user's unit-group tab: the main right of each of its units.
        tytul_->setText(Q(w.nazwa + " - " + glowne->caption));
        // Finds the units among the nodes themselves: same tab and a non-zero dotyczy, which
        // leaves out the summary node. These rows are for reading only, as MenuWartosci refuses a
        // node without doOtwierania.
        for (const Wezel& j : wezly_) {
            if (j.tab != w.tab || j.dotyczy == 0)
                continue;
            const KluczPrawa k{UpperCase(w.tab->code), UpperCase(glowne->code), j.dotyczy};
            const int n = w.strona->rowCount();
            w.strona->insertRow(n);
            w.strona->setItem(n, 0, Komorka(j.nazwa));
            w.strona->setItem(n, 1, Komorka(OpisWartosciPrawa(glowne->kind, m.Wartosc(k))));
            w.strona->setItem(n, 2, Komorka(m.Wartosc(k) != m.WartoscPoczatkowa(k) ? "!" : ""));
        }
    } else {
        tytul_->setText(Q(w.nazwa));
    }
    // Keeps the remembered row within the new count: row 5 on a page that now has 4 rows becomes
    // row 3.
    if (w.strona->rowCount() > 0)
        w.strona->setCurrentCell(std::min(wiersz, w.strona->rowCount() - 1), 0);
    strony_->setCurrentWidget(w.strona);
    UpdateFormState();
}

// Offers the allowed values of the right in the current row; pos only places the menu. Nothing is
// shown on a summary page, without a current row, or when the model or the user's state doesn't
// permit editing.
void TfrmUprawnienia::MenuWartosci(const QPoint& pos)
{
    if (biezacy_ < 0)
        return;
    Wezel& w = wezly_[static_cast<std::size_t>(biezacy_)];
    const int wiersz = w.strona->currentRow();
    if (!w.doOtwierania || wiersz < 0 || wiersz >= static_cast<int>(w.tab->rights.size()))
        return;
    if (!dm_->Model().Edytowalne() || !GetUserState("EDIT"))
        return;
    const KluczPrawa k{UpperCase(w.tab->code), UpperCase(w.tab->rights[static_cast<std::size_t>(wiersz)].code),
                       w.dotyczy};
    QMenu menu(w.strona);
    for (const std::string& tekst : dm_->Model().Dozwolone(k)) {
        // A text is either "code=caption" or a lone value that serves as both. "1=Tak" shows "Tak"
        // and sets "1"; without "=", substr takes the whole text as the code.
        const auto rowna = tekst.find('=');
        const std::string kod = tekst.substr(0, rowna);
        QAction* a = menu.addAction(Q(rowna == std::string::npos ? tekst : tekst.substr(rowna + 1)));
        // The key and code are captured by value, since kod lives for one pass of the loop and the
        // handler runs later, inside menu.exec.
        connect(a, &QAction::triggered, this, [this, k, kod] {
            // A refused value is reported here, so the exception doesn't pass through Qt's signal
            // handling; the page is redrawn in either case and shows what the model really holds.
            try {
                dm_->Model().UstawWartosc(k, kod);
            } catch (const Error& e) {
                ErrorMessage(e.what());
            }
            Pokaz(biezacy_);
        });
    }
    menu.exec(w.strona->viewport()->mapToGlobal(pos));
}

// Derives the form states that the actions test. It may run before Install has made the module,
// hence the checks of dm_.
void TfrmUprawnienia::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    const bool zmiany = dm_ && dm_->Model().Zmienione();
    SetFormState("EDIT", zmiany);
    // A user's window has data as soon as the module exists, while the profile window also needs
    // at least one profile in the list.
    SetFormState("SADANE", dm_ && (!Profile() || lstProfile_->count() > 0));
    // For a user Anuluj also closes the window, so it's available even without changes; for
    // profiles it only takes changes back.
    SetFormState("ANULUJ", zmiany || !Profile());
    SetFormState("EDYTOWALNE", dm_ && dm_->Model().Edytowalne() && GetUserState("EDIT"));
}

// Saves after a question. A user's window then closes with OK; the profile window stays open and
// redraws the page, so that the "!" marks match the saved state.
void TfrmUprawnienia::Zapisz()
{
    if (!AskYesNo("Czy zapamiętać zmiany uprawnień ?"))
        return;
    dm_->Zapisz();
    UpdateFormState();
    if (!Profile()) {
        SetModalResult(ModalResult::OK);
        return;
    }
    Pokaz(biezacy_);
}

// Drops the changes by opening the same holder again. The question is asked only if there are
// changes and the user may edit; a user's window then closes, while the profile window stays on
// the same node.
void TfrmUprawnienia::Anuluj()
{
    if (dm_->Model().Zmienione() && GetUserState("EDIT")
        && !AskYesNoLines({"Uprawnienia podlegały zmianom, ", "czy zaniechać zapamiętania zmian ?"}))
        return;
    if (!Profile()) {
        dm_->Otworz(kto_, osoba_);   // nothing left for the closing question
        UpdateFormState();
        SetModalResult(ModalResult::Cancel);
        return;
    }
    dm_->Otworz('P', osoba_);
    Pokaz(biezacy_);
}

// Clears the rights in the model and redraws the page; dm_->Zapisz is not called here. If all
// values are already the defaults, a message is shown and the model is left alone.
void TfrmUprawnienia::Wyczysc()
{
    if (!AskYesNo("Czy usunąć wszystkie uprawnienia ?"))
        return;
    if (dm_->Model().WszystkieDomyslne()) {
        InfoMessage("Brak uprawnien do usunięcia");
        return;
    }
    dm_->Model().Wyczysc();
    Pokaz(biezacy_);
}

// Raises the user's rights from a profile. The parameter list carries data both ways: the units on
// offer go in, and the chosen profile and checked units come out.
void TfrmUprawnienia::ZProfilu()
{
    TQelParamList parametry;
    for (const Wezel& w : wezly_) {
        if (!w.tab->unitGroup)
            continue;
        const std::string grupa(1, *w.tab->unitGroup);
        parametry.WriteAsString(UpperCase(w.tab->code), "NAZWA", w.nazwa);
        parametry.WriteAsString(UpperCase(w.tab->code), "TYPDOTYCZY", grupa);
        // Units go into a section named by the group letter, as key = name. Several tabs of one
        // group write the same entries again, so a unit isn't offered twice.
        if (w.dotyczy > 0)
            parametry.WriteAsString(grupa, std::to_string(w.dotyczy), w.nazwa);
    }
    TdlgUprawnieniaZProfilu dialog(*dm_, parametry, this);
    dialog.Install();
    PlaceOverOwner(&dialog, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Splits the checked keys per group: "4;7" gives {4, 7}. Blank pieces are skipped because
    // std::stoi would throw on them, so a group with nothing checked has no entry in the map.
    std::map<char, std::vector<int>> jednostki;
    for (const auto& [grupa, nazwa] : GrupyJednostek()) {
        for (const std::string& klucz : SplitString(parametry.ReadAsString("JEDNOSTKIPROFILU", std::string(1, grupa)), ";"))
            if (!Trim(klucz).empty())
                jednostki[grupa].push_back(std::stoi(klucz));
    }
    dm_->ZProfilu(parametry.ReadAsInteger("WYBRANYPROFIL", "KLUCZ"), jednostki);
    Pokaz(biezacy_);
}

// Lets the user pick a person in a modal window and hands that key to the module. A cancelled
// window or a key that isn't positive leaves the rights as they are.
void TfrmUprawnienia::ZOsoby()
{
    FormOptions options;
    options.modal = true;
    options.args = {Arg(true)};
    if (!ExecuteForm(skOsoby_, options) || SeekResultKey() <= 0)
        return;
    dm_->ZOsoby(static_cast<int>(SeekResultKey()));
    Pokaz(biezacy_);
}

// The key returned for the new profile is passed on, so the refilled list opens with that profile
// selected.
void TfrmUprawnienia::DodajProfil()
{
    const int klucz = dm_->DodajProfil(edNazwaProfilu_->text().toStdString());
    OdswiezProfile(klucz);
}

// osoba_ is the key of the profile selected in the list. That key is gone afterwards, so 0 makes
// the list fall back to its first row.
void TfrmUprawnienia::UsunProfil()
{
    if (!AskYesNo("Czy usunąć opis profilu wraz z uprawnieniami"))
        return;
    dm_->UsunProfil(osoba_);
    OdswiezProfile(0);
}

void TfrmUprawnienia::CheckClose()
{
    // Unsaved changes are asked about rather than lost.
    if (dm_ && dm_->Model().Zmienione() && GetUserState("EDIT") && dm_->Model().Edytowalne()) {
        // Answering no reopens the holder and isn't just skipped: the window may be opened again
        // before it's released, and Install doesn't reload for the same person, so the rejected
        // changes would still be there.
        if (AskYesNo("Czy zapamiętać zmiany uprawnień ?"))
            dm_->Zapisz();
        else
            dm_->Otworz(Profile() ? 'P' : kto_, osoba_);
    }
    UpdateFormState();
    TqelEditForm::CheckClose();
}

// Also releases the window for choosing a person, which skOsoby_ keeps between uses of ZOsoby.
void TfrmUprawnienia::SaveFormMemory()
{
    TqelEditForm::SaveFormMemory();
    ReleaseForm(skOsoby_);
}

// ---------------------------------------------------------------------------

TdlgUprawnieniaZProfilu::TdlgUprawnieniaZProfilu(TdmUprawnienia& dane, TQelParamList& parametry, QWidget* parent)
    : TdlgDialogs(parent), dane_(dane), parametry_(parametry)
{
    // Lays out the profile list beside the unit pages; both stay empty until Install, which reads
    // the units the caller has put into parametry_.
    setObjectName("dlgUprawnieniaZProfilu");
    setWindowTitle(QStringLiteral("Wybór profilu uprawnień"));
    auto* uklad = new QHBoxLayout;
    DataLayout()->addLayout(uklad, 1);
    auto* lewy = new QVBoxLayout;
    lewy->addWidget(new QLabel(QStringLiteral("Profile użytkowników"), DataArea()));
    lista_ = new QListWidget(DataArea());
    lista_->setObjectName("lstProfile");
    lewy->addWidget(lista_, 1);
    uklad->addLayout(lewy, 1);
    dotyczy_ = new QWidget(DataArea());
    dotyczy_->setObjectName("pnlDotyczy");
    auto* prawy = new QVBoxLayout(dotyczy_);
    prawy->addWidget(new QLabel(QStringLiteral("  Dotyczy"), dotyczy_));
    grupy_ = new QTabWidget(dotyczy_);
    grupy_->setObjectName("pcDotyczy");
    prawy->addWidget(grupy_, 1);
    uklad->addWidget(dotyczy_, 1);
    // The visible unit pages and the state of OK both depend on the chosen profile, so both are
    // refreshed when the row changes.
    connect(lista_, &QListWidget::currentRowChanged, this, [this] {
        PokazJednostki();
        ActionList()->UpdateFormState(true, false);
    });
    acnOK->SetActionStates("[FORM]\nWYBRANY");
    acnOK->OnExecute = [this](TQelAction&) { ZapiszWybor(); };
    resize(760, 460);
}

// Fills the lists and writes each profile's rights into the parameter list. Profile 5 gets the
// section "PROFIL.5" with entries "tab|right" = value, plus a true flag under the letter of each
// unit group its rights touch, which PokazJednostki reads.
void TdlgUprawnieniaZProfilu::Install()
{
    TdlgDialogs::Install();
    lista_->clear();
    profile_.clear();
    for (const auto& [profil, wartosci] : dane_.ProfileZUprawnieniami()) {
        const std::string sekcja = "PROFIL." + std::to_string(profil.klucz);
        // Removes entries from an earlier filling; otherwise a right or group flag the profile no
        // longer has would remain.
        parametry_.DelSection(sekcja);
        for (const auto& [klucz, wartosc] : wartosci) {
            parametry_.WriteAsString(sekcja, klucz.zakladka + "|" + klucz.prawo, wartosc);
            if (const std::optional<char> grupa = UnitGroupOfTab(klucz.zakladka))
                parametry_.WriteAsBoolean(sekcja, std::string(1, *grupa), true);
        }
        lista_->addItem(Q(profil.nazwa));
        // Runs parallel to the list: the row number is the index of the profile's key, so both
        // must be filled in the same order and the list must not be sorted.
        profile_.push_back(profil.klucz);
    }
    for (const auto& [grupa, tytul] : GrupyJednostek()) {
        const ParamSection* sekcja = parametry_.FindSection(std::string(1, grupa));
        // A group for which the caller handed in no units gets no page, and so no entry in
        // jednostki_.
        if (!sekcja || sekcja->Count() == 0)
            continue;
        auto* l = new QListWidget(grupy_);
        l->setObjectName(Q(std::string("lstJednostki") + grupa));
        for (int i = 0; i < sekcja->Count(); ++i) {
            auto* item = new QListWidgetItem(Q(sekcja->ValueFromIndex(i)), l);
            // The unit's key stays text, as ZapiszWybor only joins it into a string.
            item->setData(Qt::UserRole, Q(sekcja->Names(i)));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        grupy_->addTab(l, QString::fromUtf8(tytul));
        jednostki_[grupa] = l;
    }
    if (lista_->count() > 0)
        lista_->setCurrentRow(0);
    // Called directly as well, because with no profiles no row changes and the unit panel would
    // stay visible.
    PokazJednostki();
    SetFormState("WYBRANY", lista_->currentRow() >= 0);
    ActionList()->UpdateFormState(true, false);
}

// Shows only the unit pages of groups in which the chosen profile holds rights. If profile 5 has
// rights only on tabs of group P, page P is shown and the others are hidden; with no page to show,
// the whole panel disappears.
void TdlgUprawnieniaZProfilu::PokazJednostki()
{
    SetFormState("WYBRANY", lista_->currentRow() >= 0);
    const int wiersz = lista_->currentRow();
    const std::string sekcja = wiersz >= 0 ? "PROFIL." + std::to_string(profile_[static_cast<std::size_t>(wiersz)]) : "";
    bool ktoras = false;
    for (const auto& [grupa, l] : jednostki_) {
        const bool widoczna = !sekcja.empty() && parametry_.ReadAsBoolean(sekcja, std::string(1, grupa));
        grupy_->setTabVisible(grupy_->indexOf(l), widoczna);
        ktoras = ktoras || widoczna;
    }
    dotyczy_->setVisible(ktoras);
}

// Writes the choice where ZProfilu reads it after the dialog is accepted. Without a chosen row it
// aborts before anything is written.
void TdlgUprawnieniaZProfilu::ZapiszWybor()
{
    const int wiersz = lista_->currentRow();
    if (wiersz < 0)
        throw SilentAbort();
    parametry_.WriteAsInteger("WYBRANYPROFIL", "KLUCZ", profile_[static_cast<std::size_t>(wiersz)]);
    // Clears an earlier choice, so that only the groups written below are in the section.
    parametry_.DelSection("JEDNOSTKIPROFILU");
    for (const auto& [grupa, l] : jednostki_) {
        std::string klucze;
        // Joins the checked keys with ";" between them: units 4 and 7 give "4;7", and none gives
        // an empty text that ZProfilu skips.
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                klucze += (klucze.empty() ? "" : ";") + l->item(i)->data(Qt::UserRole).toString().toStdString();
        parametry_.WriteAsString("JEDNOSTKIPROFILU", std::string(1, grupa), klucze);
    }
}

// Lets the window be created by its class name. The check makes a second call harmless, as the
// factory is registered only once.
void ZarejestrujUprawnienia()
{
    if (!FormFactoryRegistered("TfrmUprawnienia"))
        RegisterFormFactory("TfrmUprawnienia", [] { return new TfrmUprawnienia(); });
}

} // namespace qel
