/*
 * Lets the user pick one or several stock batches of a warehouse and passes their keys to a
 * callback. WybierzStany packs the request into positional arguments and runs the form modally.
 * Install turns those arguments into conditions in FOpenDataObject; OpenData adds the text of the
 * edits and has the facade's data module read the list. A changed filter or Enter in an edit leads
 * back to OpenData, while Enter or a double click in the grid leads to Wybierz, which fills
 * wybrane_ before calling Pobierz. The list comes from the facade, which must stay alive while the
 * form uses it.
 */
#include "sStanyMagazynowe.h"
#include "QelFieldValues.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "TypyPobytow.h"
#include "dStanyMagazynowe.h"
#include "oMagazynu.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <sstream>

namespace qel {

namespace {

const char* const kPozostale = "---=Pozostałe";

// One "code=name" line per visit type, with the entry for the rest in front. Without a current
// program the dictionary is asked for with null parameters; blank lines are dropped, other lines
// are kept untrimmed.
std::vector<std::string> TypyPobytow()
{
    std::vector<std::string> linie{kPozostale};
    TQelProgram* program = TQelProgram::Current();
    std::istringstream in(SlownikTypowPobytow(program ? &program->ProgramParams() : nullptr));
    for (std::string linia; std::getline(in, linia);)
        if (!Trim(linia).empty())
            linie.push_back(linia);
    return linie;
}

} // namespace

// The order is a contract with Install, which reads the values back by index 0 to 7; a value moved
// here must be moved there too.
Args ArgumentyWyboruStanu(const ArgumentyStanow& a)
{
    return {a.TypMaterialu, static_cast<int>(a.Magazyn), a.TylkoNiezerowe, static_cast<int>(a.Pacjent),
            static_cast<int>(a.Pobyt), a.WielePozycji, a.NiezeroweDoZmiany, a.TypWizyty};
}

// The choice is copied out of the form by onSetResult, and wynik runs after ExecuteForm has
// returned, so the callback does not work inside the open window. An accepted but empty choice is
// treated like a cancel.
void WybierzStany(FormRef<TskStanyMagazynowe>& okno, TobjMagazynu& magazyn, const ArgumentyStanow& argumenty,
                  const std::function<void(const std::vector<WybranyStan>&)>& wynik, QWidget* master)
{
    FormOptions o;
    o.modal = true;
    o.args = ArgumentyWyboruStanu(argumenty);
    o.paramObject = &magazyn;
    o.masterForm = master;
    std::vector<WybranyStan> wybrane;
    o.onSetResult = [&wybrane](TqelForm& f) { wybrane = static_cast<TskStanyMagazynowe&>(f).Wybrane(); };
    if (ExecuteForm(okno, o) && !wybrane.empty())
        wynik(wybrane);
}

TskStanyMagazynowe::TskStanyMagazynowe(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skStanyMagazynowe");
    setWindowTitle(QStringLiteral("Wybór stanu"));
    OwnDataGrid = true;
    SeekEdit()->hide();
    Grid()->hide();
    FOpenDataObject.SetState("SZUKANIE");

    auto* panel = new QWidget(Client());
    panel->setObjectName("pnlWarunki");
    auto* siatka = new QGridLayout(panel);
    siatka->setContentsMargins(0, 0, 0, 0);
    Grupa = new TQelComboBox(panel);
    Grupa->setObjectName("Grupa");
    Symbol = new QLineEdit(panel);
    Symbol->setObjectName("Symbol");
    Nazwa = new QLineEdit(panel);
    Nazwa->setObjectName("Nazwa");
    TylkoNiezerowe = new QCheckBox(QStringLiteral("Tylko niezerowe stany"), panel);
    TylkoNiezerowe->setObjectName("TylkoNiezerowe");
    // Set before the toggled signal is connected below, so building the form triggers no reading.
    TylkoNiezerowe->setChecked(true);
    lTypWizyty = new QLabel(QStringLiteral("Typ pobytu"), panel);
    lTypWizyty->setObjectName("lTypWizyty");
    TypWizyty = new TQelComboBox(panel);
    TypWizyty->setObjectName("TypWizyty");
    lTypWizyty->setBuddy(TypWizyty);
    siatka->addWidget(new QLabel(QStringLiteral("Grupa"), panel), 0, 0);
    siatka->addWidget(Grupa, 0, 1);
    siatka->addWidget(new QLabel(QStringLiteral("Symbol"), panel), 0, 2);
    siatka->addWidget(Symbol, 0, 3);
    siatka->addWidget(new QLabel(QStringLiteral("Nazwa"), panel), 1, 0);
    siatka->addWidget(Nazwa, 1, 1, 1, 3);
    siatka->addWidget(TylkoNiezerowe, 2, 0, 1, 2);
    siatka->addWidget(lTypWizyty, 2, 2);
    siatka->addWidget(TypWizyty, 2, 3);
    // Both stay hidden until Install meets a warehouse whose stock is kept by visit type.
    lTypWizyty->hide();
    TypWizyty->hide();
    ClientLayout()->insertWidget(0, panel);

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grStany");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->insertWidget(1, grid_, 1);

    actPobierz->OnExecute = [this](TQelAction&) { Wybierz(); };

    Symbol->installEventFilter(this);
    Nazwa->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    // Shared by the three filters. The seek object and text are cleared so that the new reading
    // does not count as a text search, and errors are shown here because an exception must not
    // escape into Qt's signal delivery.
    auto ponownie = [this] {
        if (!Installed())
            return;
        try {
            SeekObject = nullptr;
            SeekText.clear();
            OpenData(false);
            UpdateFormState();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    };
    connect(TylkoNiezerowe, &QCheckBox::toggled, this, ponownie);
    Grupa->OnChange = [ponownie](TQelComboBox&) { ponownie(); };
    TypWizyty->OnChange = [ponownie](TQelComboBox&) { ponownie(); };
    resize(1000, 600);
}

// The grid is a Qt child and is destroyed after this body, so it lets go of the facade's dataset
// first.
TskStanyMagazynowe::~TskStanyMagazynowe() { grid_->SetDataSet(nullptr); }

// Null until Install has found the data module, and again while the base Install runs, so that the
// base class sees no dataset during that call.
TQelClientDataSet* TskStanyMagazynowe::DataSet() const
{
    return ukryjDane_ || !FdmStanyMagazynowe ? nullptr : &FdmStanyMagazynowe->WykazStanow;
}

void TskStanyMagazynowe::Install()
{
    // The goods type, the facade and the dictionaries are bound while the form is not yet
    // installed; later openings keep them and reread the other arguments.
    if (!Installed()) {
        FTyp = ArgsAsString(0).substr(0, 1);
        FobjMagazynu = dynamic_cast<TobjMagazynu*>(ParamObject());
        if (!FobjMagazynu)
            throw Error("Brak modułu stanów magazynowych");
        FdmStanyMagazynowe = &FobjMagazynu->dmStanyMagazynowe();
        grid_->SetDataSet(&FdmStanyMagazynowe->WykazStanow);
        Grupa->SetDictionary(FTyp == "M" ? "GrupyMaterialow" : "GrupyLeku");
        Grupa->RegisterOpenDataObject("NazwaGrupy", "GrupaWykazuStanow", nullptr, &FOpenDataObject);
        TypWizyty->RegisterOpenDataObject("OpisTypuWizyty", "TypWizyty", lTypWizyty, &FOpenDataObject);
        Grupa->LocalRefresh();
    }

    TQelClientDataSet& wykaz = FdmStanyMagazynowe->WykazStanow;
    FZaklad = ArgsAsInteger(1);
    // FZakladPoprzedni starts at -1, so a first opening with key 0 or above passes here as well.
    // Closing the list is what makes the end of Install read it again; for an unchanged warehouse
    // it stays open.
    if (FZaklad != FZakladPoprzedni) {
        wykaz.Close();
        if (FdmStanyMagazynowe->objMagazynu)
            FdmStanyMagazynowe->objMagazynu->SetMagazyn(FZaklad);
        const bool wgTypu = FdmStanyMagazynowe->objMagazynu && FdmStanyMagazynowe->objMagazynu->ApteczkaWgTypuWizyty();
        if (wgTypu) {
            TypWizyty->SetLocalDictionary(TypyPobytow());
        } else {
            // A visit type left from the previous warehouse would otherwise remain in the
            // conditions while its control is hidden.
            TypWizyty->SetValue("");
            FOpenDataObject.FieldByName("TypWizyty").SetAsString("");
            FOpenDataObject.FieldByName("OpisTypuWizyty").SetAsString("");
        }
        lTypWizyty->setVisible(wgTypu);
        TypWizyty->setVisible(wgTypu);
        FZakladPoprzedni = FZaklad;
    }

    FTylkoNiezerowe = ArgsAsBoolean(2);
    FPacjent = ArgsAsInteger(3);
    FPobyt = ArgsAsInteger(4);
    // Marks from the previous opening are dropped before the selection mode may change.
    if (grid_->MultiSelect())
        grid_->ClearSelectedRows();
    FKilkaPozycji = ArgsAsBoolean(5);
    grid_->SetMultiSelect(FKilkaPozycji);

    FOpenDataObject.FieldByName("TypWykazuStanow").SetAsString(FTyp);
    FOpenDataObject.FieldByName("ZakladWykazuStanow").SetAsInteger(FZaklad);
    FOpenDataObject.FieldByName("PacjentWykazuStanow").SetAsInteger(FPacjent);
    FOpenDataObject.FieldByName("PobytWykazuStanow").SetAsInteger(FPobyt);
    {
        // On a later opening the toggled signal would read the list in the middle of Install. The
        // box is only switched on here; a false argument leaves the user's last setting.
        const QSignalBlocker cisza(TylkoNiezerowe);
        if (FTylkoNiezerowe)
            TylkoNiezerowe->setChecked(true);
    }
    // Locked when argument 2 is true and argument 6 is false. With both true the box starts
    // checked but can be cleared, and with argument 2 false it is free.
    TylkoNiezerowe->setEnabled(!(FTylkoNiezerowe && !ArgsAsBoolean(6)));

    // isHidden tells the control's own state; isVisible would be false here while the form itself
    // is not shown.
    const bool typWidoczny = !TypWizyty->isHidden();
    const std::string typ = ArgsAsString(7);
    // The caller's visit type is a default: it applies while no type is set, so one picked earlier
    // by the user wins. Closing the list forces a reading with the new type.
    if (typWidoczny && !typ.empty() && FOpenDataObject.TextOf("TypWizyty").empty()) {
        TypWizyty->SetValue(typ);
        FOpenDataObject.FieldByName("TypWizyty").SetAsString(typ);
        FOpenDataObject.FieldByName("OpisTypuWizyty").SetAsString(TypWizyty->GetName());
        wykaz.Close();
    }

    const bool leki = FTyp == "L";
    // Set at each opening, because the visit type column depends on the warehouse; the form,
    // description and patient columns are for drugs.
    grid_->SetColumns({{"OpisTypuWizyty", "Typ pobytu", 0, typWidoczny},
                       {"NAZWA_HANDLOWA", "Nazwa"},
                       {"SYMBOL", "Symbol"},
                       {"POSTAC", "Postać", 0, leki},
                       {"OPIS", "Opis", 0, leki},
                       {"ILOSC", "Ilość"},
                       {"OpisJM_ewid", "JM"},
                       {"IloscOpak", "Opak"},
                       {"CenaOpak", "Cena"},
                       {"WARTOSC", "Wartość"},
                       {"Odchylenie", "Odchylenie"},
                       {"SERIA", "Seria"},
                       {"DATA_WAZNOSCI", "Ważność"},
                       {"NazwImie", "Pacjent", 0, leki},
                       {"KOD_KRESKOWY", "Kod kreskowy"}});

    // The flag must fall on both ways out, or DataSet would go on returning null after a failed
    // Install.
    ukryjDane_ = true;
    try {
        TqelSeekForm::Install();
    } catch (...) {
        ukryjDane_ = false;
        throw;
    }
    ukryjDane_ = false;
    // Closed here means a first opening, another warehouse or a visit type just taken from the
    // arguments.
    if (!wykaz.Active())
        OpenData(false);
    UpdateFormState();
    grid_->setFocus();
}

void TskStanyMagazynowe::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    if (!FdmStanyMagazynowe)
        return;
    TQelClientDataSet& wykaz = FdmStanyMagazynowe->WykazStanow;
    // A plain refresh repeats the last query with its old conditions, so text typed but not
    // confirmed with Enter has no effect. With a seek object set, as in Szukaj, the conditions are
    // collected anew.
    if (refresh && wykaz.Active() && !SeekObject && SeekText.empty()) {
        wykaz.Close();
        wykaz.Open();
        return;
    }
    FOpenDataObject.FieldByName("SymbolWykazuStanow").SetAsString(Trim(Symbol->text().toStdString()));
    FOpenDataObject.FieldByName("NazwaWykazuStanow").SetAsString(Trim(Nazwa->text().toStdString()));
    FOpenDataObject.FieldByName("NiezeroweWykazuStanow").SetAsBoolean(TylkoNiezerowe->isChecked());
    FdmStanyMagazynowe->WykazStanowOtworz(FOpenDataObject);
}

// Enter in one edit searches by both, since OpenData reads symbol and name together. When nothing
// is found the focus stays in the edit, ready for another text.
void TskStanyMagazynowe::Szukaj(QLineEdit* edit)
{
    SeekObject = edit;
    SeekText = edit->text().toStdString();
    OpenData(true);
    UpdateFormState();
    TQelClientDataSet& wykaz = FdmStanyMagazynowe->WykazStanow;
    if (!wykaz.Active() || wykaz.IsEmpty()) {
        InfoMessage("Brak danych dla : " + SeekText);
        return;
    }
    grid_->setFocus();
    grid_->selectRow(0);
}

void TskStanyMagazynowe::Wybierz()
{
    // Emptied first, so that an early return leaves no batches of an earlier choice behind.
    wybrane_.clear();
    if (!FdmStanyMagazynowe)
        return;
    TQelClientDataSet& wykaz = FdmStanyMagazynowe->WykazStanow;
    if (!wykaz.Active() || wykaz.IsEmpty())
        return;
    const std::vector<TBookmark> znaczniki = FKilkaPozycji ? grid_->SelectedBookmarks() : std::vector<TBookmark>{};
    // Two marks or more give one entry per valid mark. With one mark or none the current row is
    // taken, even if the mark is on another row.
    if (znaczniki.size() > 1) {
        // Reading the marked rows moves the dataset, so the user's row is remembered and restored
        // afterwards.
        const TBookmark biezacy = wykaz.GetBookmark();
        for (TBookmark z : znaczniki) {
            if (!wykaz.BookmarkValid(z))
                continue;
            wykaz.GotoBookmark(z);
            wybrane_.push_back({FieldIntIfPresent(wykaz, "klucz"), FieldIntIfPresent(wykaz, "material")});
        }
        wykaz.GotoBookmark(biezacy);
    } else {
        wybrane_.push_back({FieldIntIfPresent(wykaz, "klucz"), FieldIntIfPresent(wykaz, "material")});
    }
    // Comes last because the onSetResult handler reads Wybrane().
    Pobierz();
}

bool TskStanyMagazynowe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Symbol || watched == Nazwa) {
                // Caught here because an exception must not pass through Qt's event delivery.
                // Returning true consumes the key, also after an error.
                try {
                    Szukaj(static_cast<QLineEdit*>(watched));
                } catch (const std::exception& e) {
                    ShowActionError(e);
                }
                return true;
            }
            if (watched == grid_) {
                actPobierz->trigger();
                return true;
            }
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
