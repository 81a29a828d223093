/*
 * Shows and edits the template vaccination schedule held in the HarmonogramSzczepien dataset of
 * FdmZlecenia. The constructor makes that data module and binds the row's edits to it; the first
 * Install() attaches the grid and an observer, and every Install() opens the list. The commands
 * call the module's append, save, cancel and delete methods. Data changes reach UpdateFormState()
 * through the observer, and ActionListQelTestForm() then decides which controls and commands are
 * open.
 */
#include "fHarmonogramSzczepien.h"

#include "AkcjaOkna.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "sProcedury.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace qel {

// The data module is needed here already, because the edits are bound to its dataset as they are
// created. Without a system module the constructor therefore throws before FdmZlecenia is made.
TfrmHarmonogramSzczepien::TfrmHarmonogramSzczepien(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmHarmonogramSzczepien");
    setWindowTitle(QStringLiteral("Wzorcowy harmonogram szczepień"));
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "KARTYPACJENTA");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    FdmZlecenia = std::make_unique<TdmZlecenia>(*system);
    TQelClientDataSet& h = FdmZlecenia->HarmonogramSzczepien;

    // The list and the row's panel at the left, the commands at the right.
    auto* rzad = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    rzad->addLayout(lewa, 1);
    ClientLayout()->addLayout(rzad, 1);
    auto* gora = new QHBoxLayout;
    lbNazwa = new QLabel(Client());
    lbNazwa->setObjectName("lbNazwa");
    QFont f = lbNazwa->font();
    f.setBold(true);
    lbNazwa->setFont(f);
    chTylkoAktualne = new QCheckBox(QStringLiteral("Tylko aktualne"), Client());
    chTylkoAktualne->setObjectName("chTylkoAktualne");
    // Set before the signal is connected, and the first Otworz() reads it, so the form opens with
    // the current entries only.
    chTylkoAktualne->setChecked(true);
    gora->addWidget(lbNazwa, 1);
    gora->addWidget(chTylkoAktualne);
    lewa->addLayout(gora);
    // clicked comes from the user alone, so setting the box in code does not reopen the list.
    // Errors are caught here because this handler is not run by an action, and the states are
    // refreshed even after a failed opening.
    connect(chTylkoAktualne, &QCheckBox::clicked, this, [this] {
        try {
            Otworz();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });

    grdSzczepienia = new TQelDBGrid(Client());
    grdSzczepienia->setObjectName("grdSzczepienia");
    grdSzczepienia->SetColumns({{"OpisAktywne", " ", 24},
                                {"ROK", "Rok", 50},
                                {"MIESIAC", "M-c", 50},
                                {"DZIEN", "Dzień", 50},
                                {"Nazwa", "Nazwa szczepienia", 420}});
    lewa->addWidget(grdSzczepienia, 1);

    pnEdycja = new QGroupBox(QStringLiteral("Szczepienie"), Client());
    pnEdycja->setObjectName("pnEdycja");
    auto* fe = new QGridLayout(pnEdycja);
    edSzczepienie = new TQelDBEdit(pnEdycja);
    edSzczepienie->setObjectName("edSzczepienie");
    edSzczepienie->SetDataSource(&h, "Nazwa");
    // The name cannot be typed: this form sets the vaccination through PROCEDURA, after the
    // look-up in actNowe.
    edSzczepienie->setReadOnly(true);
    SetControlLockable(edSzczepienie, false);
    auto* lbSzczepienie = new QLabel(QStringLiteral("Szczepienie"), pnEdycja);
    lbSzczepienie->setBuddy(edSzczepienie);
    fe->addWidget(lbSzczepienie, 0, 0);
    fe->addWidget(edSzczepienie, 0, 1, 1, 2);
    auto* termin = new QHBoxLayout;
    auto* lbTermin = new QLabel(QStringLiteral("Rok / m-c / dzień"), pnEdycja);
    termin->setContentsMargins(0, 0, 0, 0);
    // The tuples hold the addresses of the member pointers, so the loop can store each new edit in
    // its member. edRok is therefore set by the time it becomes the label's buddy below.
    for (auto [edit, field, name] : {std::tuple{&edRok, "ROK", "edRok"}, std::tuple{&edMiesiac, "MIESIAC", "edMiesiac"},
                                     std::tuple{&edDzien, "DZIEN", "edDzien"}}) {
        *edit = new TQelDBEdit(pnEdycja);
        (*edit)->setObjectName(name);
        (*edit)->SetDataSource(&h, field);
        (*edit)->setMaximumWidth(60);
        termin->addWidget(*edit);
        EdycjaOdPierwszegoZnaku(*this, *edit, h);
    }
    lbTermin->setBuddy(edRok);
    termin->addWidget(new QLabel(QStringLiteral("od daty urodzenia"), pnEdycja));
    termin->addStretch(1);
    fe->addWidget(lbTermin, 1, 0);
    fe->addLayout(termin, 1, 1, 1, 2);
    mmUwagi = new TQelDBMemo(pnEdycja);
    mmUwagi->setObjectName("mmUwagi");
    mmUwagi->SetDataSource(&h, "UWAGI");
    mmUwagi->setMaximumHeight(70);
    auto* lbUwagi = new QLabel(QStringLiteral("Uwagi"), pnEdycja);
    lbUwagi->setBuddy(mmUwagi);
    fe->addWidget(lbUwagi, 2, 0, Qt::AlignTop);
    fe->addWidget(mmUwagi, 2, 1, 1, 2);
    chNieaktualne = new TQelDBCheckBox(pnEdycja);
    chNieaktualne->setObjectName("chNieaktualne");
    chNieaktualne->setText(QStringLiteral("Nieaktualne"));
    // The caption says "not current" while the field is AKTYWNE, so the pair is given in reverse,
    // with N first and T second.
    chNieaktualne->SetValues("N", "T");
    chNieaktualne->SetDataSource(&h, "AKTYWNE");
    fe->addWidget(chNieaktualne, 3, 1);
    fe->setColumnStretch(1, 1);
    lewa->addWidget(pnEdycja);

    // Closed during an edit, so a row being changed must be saved or cancelled before another is
    // added. PROCEDURA is set after the append, because it has to be written to the new row and
    // not to the one selected before.
    auto* actNowe = AkcjaOkna(*this, "actNowe", QStringLiteral("&Nowe"), "[FORM]\n!EDIT", [this] {
        // The vaccination is chosen first: a cancelled look-up adds nothing.
        const std::int64_t procedura = WybierzProcedure();
        if (procedura <= 0)
            return;
        FdmZlecenia->HarmonogramSzczepienAppend();
        FdmZlecenia->HarmonogramSzczepien.FieldByName("PROCEDURA").SetAsInteger(procedura);
    });
    auto* actZapisz = AkcjaOkna(*this, "actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDIT",
                                [this] { FdmZlecenia->HarmonogramSzczepienZapisz(); });
    auto* actAnuluj = AkcjaOkna(*this, "actAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDIT",
                                [this] { FdmZlecenia->HarmonogramSzczepienAnuluj(); });
    // Needs a current row and no edit in progress. The question comes before the call, so
    // answering no leaves the data untouched.
    auto* actUsun = AkcjaOkna(*this, "actUsun", QStringLiteral("Usuń"), "[FORM]\n!EDIT\nJESTPOZYCJA", [this] {
        if (!AskYesNo("Czy usunąć pozycję harmonogramu ?"))
            return;
        FdmZlecenia->HarmonogramSzczepienUsun();
    });
    auto* bok = new QGroupBox(QStringLiteral("Szczepienie"), Client());
    bok->setObjectName("pnKomendy");
    auto* lb = new QVBoxLayout(bok);
    for (auto [a, name] : {std::pair{actNowe, "btNowe"}, std::pair{actZapisz, "btZapisz"}, std::pair{actAnuluj, "btAnuluj"},
                           std::pair{actUsun, "btUsun"}})
        lb->addWidget(ActionButton(a, name, bok));
    lb->addStretch(1);
    rzad->addWidget(bok);

    // The menu has its own captions, so it gets separate items instead of the actions themselves.
    // Each item triggers its action and follows the action's enabled state through the changed
    // signal.
    auto* menu = new QMenu(this);
    for (auto [a, caption] : {std::pair{actNowe, "&Nowe szczepienie"}, std::pair{actZapisz, "&Zapisz zmiany danych"},
                              std::pair{actAnuluj, "&Anuluj zmiany danych"}, std::pair{actUsun, "Usuń szczepienie"}}) {
        QAction* m = menu->addAction(QString::fromUtf8(caption));
        // A plain variable is needed because, before C++20, a lambda cannot capture a structured
        // binding.
        TQelAction* akcja = a;
        connect(m, &QAction::triggered, akcja, &QAction::trigger);
        connect(akcja, &QAction::changed, m, [akcja, m] { m->setEnabled(akcja->isEnabled()); });
    }
    grdSzczepienia->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the coordinates of the grid's viewport, not of the whole grid. Mapping
    // it from the grid would shift the menu by the header's size.
    connect(grdSzczepienia, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& pt) { menu->popup(grdSzczepienia->viewport()->mapToGlobal(pt)); });
    resize(860, 600);
}

// FdmZlecenia is destroyed as a member right after this body, but the child widgets are deleted
// later by the Qt base class. Detaching the grid keeps it from holding a destroyed dataset in
// between.
TfrmHarmonogramSzczepien::~TfrmHarmonogramSzczepien()
{
    grdSzczepienia->SetDataSet(nullptr);
}

void TfrmHarmonogramSzczepien::Otworz()
{
    FdmZlecenia->HarmonogramSzczepienOtworz(chTylkoAktualne->isChecked());
}

// The grid and the observer are attached only once; a second observer would refresh the form twice
// for each change. The list is opened on every call, with the filter as it stands in the check
// box.
void TfrmHarmonogramSzczepien::Install()
{
    if (!Installed()) {
        grdSzczepienia->SetDataSet(&FdmZlecenia->HarmonogramSzczepien);
        FdmZlecenia->HarmonogramSzczepien.AddDataObserver([this] { UpdateFormState(); });
    }
    Otworz();
    TqelEditForm::Install();
}

// An unsaved row stops the closing with an error, so the user has to save or cancel first. The
// base class's own check is reached only when nothing is being edited.
void TfrmHarmonogramSzczepien::CheckClose()
{
    if (Editing(FdmZlecenia->HarmonogramSzczepien))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

// Returns the key of the chosen procedure, or 0 if there is none; actNowe adds nothing for 0 or
// less. If WyborProcedury is set, its answer is returned unchanged and no window is opened.
std::int64_t TfrmHarmonogramSzczepien::WybierzProcedure()
{
    if (WyborProcedury)
        return WyborProcedury();
    std::int64_t procedura = 0;
    FormRef<TqelForm> okno;
    FormOptions o;
    // The result handler writes to the local variable procedura by reference, so the look-up has
    // to end before this method returns.
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.onSetResult = [&procedura](TqelForm& form) {
        auto* seek = qobject_cast<TqelSeekForm*>(&form);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        // A form of another type, a closed dataset or an empty list all give 0, the same as no
        // choice.
        procedura = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName("KLUCZ").AsInteger() : 0;
    };
    if (!ExecuteFormByName("TskProcedury", okno, o, "Wybór procedury"))
        return 0;
    return procedura;
}

// Before Install() there is nothing to show, so only the base states are set. During an edit the
// grid and the filter box are disabled, because moving to another row or reopening the list would
// disturb the row being edited. Without a current row the editing panel is disabled and the
// heading is empty.
void TfrmHarmonogramSzczepien::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!FdmZlecenia || !Installed())
        return;
    TQelClientDataSet& h = FdmZlecenia->HarmonogramSzczepien;
    const bool edycja = Editing(h), jest = Biezacy(h);
    SetFormState("EDIT", edycja);
    SetFormState("JESTPOZYCJA", jest);
    pnEdycja->setEnabled(jest);
    grdSzczepienia->setEnabled(!edycja);
    chTylkoAktualne->setEnabled(!edycja);
    lbNazwa->setText(jest ? QString::fromStdString(Trim(FieldTextIfPresent(h, "Nazwa"))) : QString());
}

// Registers this form and the look-up that WybierzProcedure() opens by the name "TskProcedury";
// the two texts must stay the same. A name that already has a factory keeps it, so repeated calls
// change nothing.
void ZarejestrujHarmonogramSzczepien()
{
    if (!FormFactoryRegistered("TfrmHarmonogramSzczepien"))
        RegisterFormFactory("TfrmHarmonogramSzczepien", [] { return new TfrmHarmonogramSzczepien(); });
    if (!FormFactoryRegistered("TskProcedury"))
        RegisterFormFactory("TskProcedury", [] { return new TskProcedury(); });
}

} // namespace qel
