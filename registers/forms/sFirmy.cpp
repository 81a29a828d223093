/*
 * Look-up windows that turn their call arguments and search boxes into conditions, have a data
 * module read the matching rows and show them in a grid. Install may run again on the same window:
 * the first run creates the module and, in the register look-ups, the columns and search kinds,
 * while later runs read the arguments anew. The firm windows also leave their choice in
 * program-wide variables for the caller. The window of a firm's units is an editor too, and there
 * grid and data set have to be kept on the same row.
 */
#include "sFirmy.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

// One string serves the whole program. TskFirmy empties it at each Install and fills it when a
// firm is taken, so a caller should copy it before the next look-up opens.
std::string& ChosenFirmName()
{
    static std::string name;
    return name;
}

// Shared by the whole program like the firm's name, but not emptied when the window opens: the
// codes of an earlier choice stay until TskJednFirm::SetResult writes others.
ChosenFirmUnit& ChosenFirmUnitCodes()
{
    static ChosenFirmUnit codes;
    return codes;
}

namespace {

// Upper case, so that comparisons do not depend on how the program writes its name; empty when no
// program is running.
std::string ProgramIdUpper()
{
    TQelProgram* program = TQelProgram::Current();
    return program ? UpperCase(program->ProgramId()) : std::string();
}

} // namespace

// --- persons -----------------------------------------------------------------------

TskOsoby::TskOsoby(QWidget* parent) : RegisterSeekForm(QStringLiteral("&Nazwisko i imię (+ ulica)"), parent)
{
    setObjectName("skOsoby");
    setWindowTitle(QStringLiteral("Wybór osoby"));
    cbUzytkownicy = new QCheckBox(QStringLiteral("Użytkownicy"), Client());
    cbUzytkownicy->setObjectName("cbUzytkownicy");
    cbPracownik = new QCheckBox(QStringLiteral("Pracownik"), Client());
    cbPracownik->setObjectName("cbPracownik");
    Panel()->addWidget(cbUzytkownicy);
    Panel()->addWidget(cbPracownik);
    Panel()->addStretch(1);
    // Both boxes search as soon as they are toggled, even when code toggles them. Install
    // therefore blocks the signals while it presets the staff box.
    connect(cbUzytkownicy, &QCheckBox::toggled, this, [this] { Search(); });
    connect(cbPracownik, &QCheckBox::toggled, this, [this] { Search(); });
}

// dm_ is a member here and is destroyed before the base class with its grid, so the grid must let
// go of the data set first.
TskOsoby::~TskOsoby()
{
    OdlaczSiatke();
}

// Arguments: 0 offers program users, 1 adds the licence number and group columns, 2 is the preset
// group, 3 and 4 are the employer's type and key, 5 is the caption of the staff box, 6 adds the
// telephone. The boxes, kinds and columns that depend on 0, 1, 2 and 6 are settled at the first
// Install; the employer is read each time.
void TskOsoby::Install()
{
    const bool first = !Installed();
    if (first) {
        TQelProgram* program = TQelProgram::Current();
        dm_ = std::make_unique<TdmOsoby>(LookUpSystem());
        if (program) {
            dm_->ProgramParams = program->ProgramParams();
            dm_->ProgramVariables = program->ProgramVariables();
            dm_->UstawFormaty(program->ProgramFormats());
        }
        cbUzytkownicy->setVisible(ArgsAsBoolean(0));
        // The semicolons at both ends make only whole names match: NFZ is sought as ";NFZ;" and
        // found, while APTE would not match APTEKA.
        const std::string programs =
            ";VOVAREVARED;APTEKA;APTECZKA;DOZODOR;IZBAPRZYJEC;ODDZIAL;PIELEGNIARKA;ZUZUZED;NFZ;LABORATORIUM;STATYSTYKA;";
        const bool groups = !ProgramIdUpper().empty() && programs.find(";" + ProgramIdUpper() + ";") != std::string::npos;
        cbGrupa->setVisible(groups);
        std::vector<std::string> kinds = {"PESEL=PESEL", "DOWOD=Dowód/paszport", "NUMER=Numer"};
        if (ArgsAsBoolean(0))
            kinds.push_back("NAZWA=Nazwa użytkownika");
        if (ArgsAsBoolean(1))
            kinds.push_back("SYMBOL=Nr prawa wyk.zawodu");
        kinds.push_back("KLUCZ=Identyfikator systemowy");
        FillKinds(cbRodzaj, kinds);
        // The medical groups only where the group box belongs.
        FillDictionary(cbGrupa, groups && ArgsAsBoolean(1) && !ArgsAsChar(2).empty() ? "GrupyOsobMed" : "GrupyOsob");
        // The group can be selected only after the dictionary above has filled the box.
        if (!ArgsAsChar(2).empty())
            SelectComboKey(cbGrupa, ArgsAsChar(2));
        GridColumns = {{"NazwImie", "Nazwisko i imię"}, {"PESEL", "PESEL"}, {"NUMER", "Numer"}, {"DOWOD", "Dowód"}};
        if (ArgsAsBoolean(1))
            GridColumns.push_back({"SYMBOL", "Pr.w.zawodu"});
        if (ArgsAsBoolean(0))
            GridColumns.push_back({"NAZWA", "Użytkownik"});
        if (ArgsAsBoolean(1))
            GridColumns.push_back({"OpisGrupy", "Grupa"});
        if (ArgsAsBoolean(6))
            GridColumns.push_back({"ADRTELEFON", "Telefon"});
    }
    // A negative key counts as no employer, and then the type is dropped as well. Two calls
    // without an employer thus compare equal whatever type they pass, and the list is not reopened
    // for nothing.
    const int pracodawca = std::max(ArgsAsInteger(4), 0);
    const std::string typ = pracodawca > 0 ? ArgsAsChar(3) : std::string();
    const bool employerChanged = first || typ != employerType_ || pracodawca != employerKey_;
    {
        // Setting the box from here is no search of the user's.
        const QSignalBlocker quiet(cbPracownik);
        cbPracownik->setVisible(pracodawca > 0);
        if (pracodawca > 0) {
            cbPracownik->setText(Qs(ArgsAsString(5).empty() ? "Pracownik" : ArgsAsString(5)));
            // Opened for an employer, the list starts with its staff.
            if (employerChanged)
                cbPracownik->setChecked(true);
        } else {
            // The condition must be reset here by hand. OpenData writes it only while the box is
            // visible, so the filter of an earlier employer would otherwise stay in force.
            cbPracownik->setChecked(false);
            warunki_.FieldByName("JestPracodawca").SetValue(Variant(false));
        }
    }
    warunki_.FieldByName("TypPracodawcy").SetValue(Variant(typ));
    warunki_.FieldByName("pracodawca").SetValue(Variant(static_cast<std::int64_t>(pracodawca)));
    // The same employer keeps the list (an activation refreshes it); another
    // one opens it anew at the next activation.
    if (employerChanged)
        reopen_ = true;
    // Remembered only after the comparison above; the next Install measures its arguments against
    // these.
    employerType_ = typ;
    employerKey_ = pracodawca;
    PodlaczSiatke();
    SetColumnDialog(true);
    RegisterSeekForm::Install();
}

void TskOsoby::showEvent(QShowEvent* event)
{
    RegisterSeekForm::showEvent(event);
    Aktywuj();
}

// Opens the list if Install asked for it, otherwise refreshes it. Errors are shown here because
// the call comes from a show event, and an exception must not escape into Qt's event loop.
void TskOsoby::Aktywuj()
{
    if (!dm_)
        return;
    try {
        if (reopen_) {
            reopen_ = false;
            OpenData(false);
            ShowDataSet();
            UpdateFormState();
        } else {
            // While this is set, OpenData leaves a refresh alone unless something new is asked
            // for. The handler below resets it too, or a failed refresh would go on suppressing
            // later ones.
            activating_ = true;
            RefreshData();
            activating_ = false;
        }
    } catch (const std::exception& e) {
        activating_ = false;
        ShowActionError(e);
    }
    // The name box the first time, later only when nothing is listed.
    if (!activated_ || !dm_->Osoby.Active() || dm_->Osoby.IsEmpty())
        edNazwa->setFocus();
    activated_ = true;
}

// Takes one of three ways: reads with conditions freshly taken from the boxes, does nothing during
// an activation, or repeats the last conditions and returns to the same person.
void TskOsoby::OpenData(bool refresh)
{
    TQelClientDataSet& ds = dm_->Osoby;
    // Any one of these is enough for fresh conditions: a plain open, an explicit request, a text
    // to seek, or a data set not yet open.
    if (!refresh || OpenRequest() || !SeekText.empty() || !ds.Active()) {
        FillConditions(warunki_, "Aktywna");
        warunki_.FieldByName("NazwiskoImie").SetValue(Variant(edNazwa->text().trimmed().toStdString()));
        // isVisibleTo answers for the box itself even while the window is not yet on screen. A box
        // hidden by Install counts as unchecked.
        warunki_.FieldByName("Uzytkownik")
            .SetValue(Variant(cbUzytkownicy->isVisibleTo(this) && cbUzytkownicy->isChecked()));
        // When the staff box is hidden, the condition keeps the value that Install gave it.
        if (cbPracownik->isVisibleTo(this))
            warunki_.FieldByName("JestPracodawca").SetValue(Variant(cbPracownik->isChecked()));
        dm_->OsobyOtworz(warunki_);
        return;
    }
    if (activating_)
        return;
    // The same conditions read again; the current person stays current.
    const Variant klucz = ds.IsEmpty() ? Variant() : ds.FieldByName("KLUCZ").Value();
    dm_->OsobyOtworz(warunki_);
    // The key was taken before the reread, which loses the position. An empty list gave a null
    // key, and then there is nothing to look for.
    if (!klucz.IsNull())
        ds.Locate("KLUCZ", {klucz});
}

// --- organisational units ------------------------------------------------------------

TskZaklady::TskZaklady(QWidget* parent) : RegisterSeekForm(QStringLiteral("&Nazwa (fragment) jednostki"), parent)
{
    setObjectName("skZaklady");
    setWindowTitle(QStringLiteral("Wybór jednostki organizacyjnej"));
}

// As with persons, the grid is detached while the data module still exists.
TskZaklady::~TskZaklady()
{
    OdlaczSiatke();
}

// Arguments: 0 is the group, 1 leaves out cost centres, 2 is the financing entity's key, 3 asks
// for all entities. Unlike the persons' window, the list is read here and not when the window is
// shown.
void TskZaklady::Install()
{
    const bool first = !Installed();
    if (first) {
        dm_ = std::make_unique<TdmZaklady>(LookUpSystem());
        if (TQelProgram* program = TQelProgram::Current())
            dm_->ProgramId = UpperCase(program->ProgramId());
        FillDictionary(cbGrupa, "GrupyZakladowMedycyna");
        // The column's own caption names the kind (VIII).
        FillKinds(cbRodzaj, {"IDENT=Identyfikator", "JEDNOSTKA=MZiOS (V)", "NRJEDNOSTKI=MZiOS (VII)",
                             "SYMBOL=MZiOS (VIII)", "KOD_ODDZ_NFZ=Kod NFZ", "KLUCZ=Identyfikator systemowy"});
        GridColumns = {{"IDENT", "Identyfikator"},   {"NAZWA", "Nazwa jednostki organizacyjnej"},
                       {"JEDNOSTKA", "MZiOS (V)"},    {"NRJEDNOSTKI", "MZiOS (VII)"},
                       {"SYMBOL", "MZiOS (VIII)"},    {"KOD_ODDZ_NFZ", "Kod NFZ"}};
    }
    const bool groupChanged = first || ArgsAsChar(0) != ArgAsChar(previous_, 0);
    // The box is set only when the argument differs from the last call, so a group picked by the
    // user survives a reopening with the same arguments.
    if (groupChanged)
        SelectComboKey(cbGrupa, ArgsAsChar(0));
    // A list read under other cost-centre or entity conditions is no longer
    // the one asked for: it opens anew, as for another group.
    const bool conditionsChanged = ArgsAsBoolean(1) != ArgAsBoolean(previous_, 1) ||
                                   ArgsAsInteger(2) != ArgAsInteger(previous_, 2) ||
                                   ArgsAsBoolean(3) != ArgAsBoolean(previous_, 3);
    // Must follow both comparisons; stored earlier, the new arguments would be compared with
    // themselves and no change would be noticed.
    previous_ = Arguments();
    warunki_.FieldByName("POMIJACMPK").SetValue(Variant(ArgsAsBoolean(1)));
    warunki_.FieldByName("PODMIOTFINANSOWY").SetValue(Variant(static_cast<std::int64_t>(ArgsAsInteger(2))));
    warunki_.FieldByName("WSZYSTKIEPODMIOTY").SetValue(Variant(ArgsAsBoolean(3)));
    // If nothing differs and no text is sought, the list already read is shown again without a
    // query.
    if (!dm_->Zaklady.Active() || !SeekText.empty() || groupChanged || conditionsChanged)
        OpenData(false);
    PodlaczSiatke();
    SetColumnDialog(true);
    RegisterSeekForm::Install();
}

void TskZaklady::showEvent(QShowEvent* event)
{
    RegisterSeekForm::showEvent(event);
    LastEntered()->setFocus();
}

// The flag is ignored: a refresh also takes the boxes as they stand now. The condition for active
// units is named "Aktywny" here, while persons and firms use "Aktywna".
void TskZaklady::OpenData(bool)
{
    FillConditions(warunki_, "Aktywny");
    dm_->ZakladyOtworz(warunki_);
}

// --- firms ---------------------------------------------------------------------------

TskFirmy::TskFirmy(QWidget* parent) : RegisterSeekForm(QStringLiteral("fragment &Nazwy firmy"), parent)
{
    setObjectName("skFirmy");
    setWindowTitle(QStringLiteral("Wybór firmy"));
}

TskFirmy::~TskFirmy()
{
    OdlaczSiatke();
}

// Argument 0 is the mode and argument 1 the preset group. The group counts at the first Install
// only; the mode is applied each time and the list is always read anew.
void TskFirmy::Install()
{
    if (!Installed()) {
        dm_ = std::make_unique<TdmFirmy>(LookUpSystem(), ProgramFirmyContext());
        FillDictionary(cbGrupa, "GrupyFirm");
        FillKinds(cbRodzaj, {"NIP=NIP", "REGON=REGON", "IDENT=Identyfikator", "SKROT=Skrót nazwy",
                             "KOD_SWIADCZ=Kod świadczeniodawcy NFZ", "AdrMiejscowosc=Miejscowość", "AdrUlica=Ulica",
                             "Klucz=Identyfikator systemowy"});
        GridColumns = {{"NAZWA", "Nazwa firmy"}, {"NIP", "NIP"},           {"REGON", "REGON"},  {"IDENT", "Ident"},
                       {"SKROT", "Skrót"},       {"KOD_SWIADCZ", "Kod NFZ"}, {"Adres", "Adres"}};
        SetFormState("MEDYCYNA", true);
        if (!ArgsAsChar(1).empty())
            SelectComboKey(cbGrupa, ArgsAsChar(1));
    }
    // Emptied up front, so after a cancelled look-up the caller finds no name instead of the
    // previous firm's.
    ChosenFirmName().clear();
    const int mode = ArgsAsInteger(0);
    setWindowTitle(mode == 1 ? QStringLiteral("Wybór wspólnoty")
                   : mode == 2 ? QStringLiteral("Wybór podmiotu finansowego")
                               : QStringLiteral("Wybór firmy"));
    // At most one of the three conditions is true. Mode 3 sets only BezWspolnot and keeps the
    // ordinary title; mode 0 sets none, so these conditions do not narrow the list.
    warunki_.FieldByName("Wspolnoty").SetValue(Variant(mode == 1));
    warunki_.FieldByName("PodmiotyFinansowe").SetValue(Variant(mode == 2));
    warunki_.FieldByName("BezWspolnot").SetValue(Variant(mode == 3));
    dm_->Firmy.Close();
    OpenData(false);
    PodlaczSiatke();
    SetColumnDialog(false);
    RegisterSeekForm::Install();
}

void TskFirmy::showEvent(QShowEvent* event)
{
    RegisterSeekForm::showEvent(event);
    edNazwa->setFocus();
}

void TskFirmy::OpenData(bool)
{
    FillConditions(warunki_, "Aktywna");
    dm_->FirmyOtworz(warunki_);
}

// The name is stored before the base class handles the result. With an empty list it stays as
// Install left it, empty.
void TskFirmy::SetResult()
{
    if (dm_->Firmy.Active() && !dm_->Firmy.IsEmpty())
        ChosenFirmName() = dm_->Firmy.FieldByName("NAZWA").AsString();
    RegisterSeekForm::SetResult();
}

// --- units of a firm -------------------------------------------------------------------

TskJednFirm::TskJednFirm(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skJednFirm");
    setWindowTitle(QStringLiteral("Wybór jednostki firmy kierującej"));
    SeekEdit()->hide();
    ResultKeyField = "KOD_VII";
    lbNazwaFirmy = new QLabel(Client());
    lbNazwaFirmy->setObjectName("NazwaFirmy");
    auto* note = new QLabel(QStringLiteral(
                                "UWAGA : Wprowadzanie i modyfikacja danych o jednostkach firmy można realizować "
                                "bezpośrednio  w wykazie poniżej. Utworzenie nowej jednostki - strzałka w dół na końcu "
                                "wykazu. Nazwa jest opcjonalna."),
                            Client());
    note->setWordWrap(true);
    auto* navigator = new QHBoxLayout;
    btnPierwszy = new QPushButton(QStringLiteral("|<"), Client());
    btnPierwszy->setObjectName("btnPierwszy");
    btnPoprzedni = new QPushButton(QStringLiteral("<"), Client());
    btnPoprzedni->setObjectName("btnPoprzedni");
    btnNastepny = new QPushButton(QStringLiteral(">"), Client());
    btnNastepny->setObjectName("btnNastepny");
    btnOstatni = new QPushButton(QStringLiteral(">|"), Client());
    btnOstatni->setObjectName("btnOstatni");
    for (QPushButton* b : {btnPierwszy, btnPoprzedni, btnNastepny, btnOstatni})
        navigator->addWidget(b);
    btnDodaj = new QPushButton(QStringLiteral("Dodaj"), Client());
    btnDodaj->setObjectName("btnDodaj");
    btnUsun = new QPushButton(QStringLiteral("Usuń"), Client());
    btnUsun->setObjectName("btnUsun");
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"), Client());
    btnZapisz->setObjectName("btnZapisz");
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj zmiany"), Client());
    btnAnuluj->setObjectName("btnAnulujZmiany");
    for (QPushButton* b : {btnDodaj, btnUsun, btnZapisz, btnAnuluj})
        navigator->addWidget(b);
    navigator->addStretch(1);
    ClientLayout()->insertWidget(0, lbNazwaFirmy);
    ClientLayout()->insertWidget(1, note);
    ClientLayout()->insertLayout(2, navigator);
    GridColumns = {{"KOD_VII", "Kod VII"}, {"KOD_VIII", "Kod VIII"}, {"NAZWA", "Nazwa"}};
    Grid()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Qt sends this signal for changes made by code as well as by the user; filling_ tells the two
    // apart in ZmianaKomorki.
    connect(Grid(), &QTableWidget::cellChanged, this, [this](int row, int column) { ZmianaKomorki(row, column); });
    // Turns a method into a slot that shows its errors, since an exception must not pass through
    // Qt's signal delivery.
    auto guard = [this](void (TskJednFirm::*action)()) {
        return [this, action] {
            try {
                (this->*action)();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        };
    };
    // The step codes are -2 for the first row, 2 for the last, and -1 and 1 for the neighbours;
    // Przejdz interprets them.
    auto move = [this](int krok) {
        return [this, krok] {
            try {
                Przejdz(krok);
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        };
    };
    connect(btnPierwszy, &QPushButton::clicked, this, move(-2));
    connect(btnPoprzedni, &QPushButton::clicked, this, move(-1));
    connect(btnNastepny, &QPushButton::clicked, this, move(1));
    connect(btnOstatni, &QPushButton::clicked, this, move(2));
    connect(btnDodaj, &QPushButton::clicked, this, guard(&TskJednFirm::Dodaj));
    connect(btnUsun, &QPushButton::clicked, this, guard(&TskJednFirm::Usun));
    connect(btnZapisz, &QPushButton::clicked, this, guard(&TskJednFirm::Zapisz));
    connect(btnAnuluj, &QPushButton::clicked, this, [this] {
        // Cancel is called only with a record open for editing or insertion. The redraw then puts
        // the stored values back and removes an empty row added by Dodaj.
        if (dm_->JednostkiFirm.State() != TDataSetState::dsBrowse)
            dm_->JednostkiFirm.Cancel();
        Pokaz();
    });
}

// This window does not attach its grid with PodlaczSiatke, so unlike the other look-ups it has
// nothing to detach.
TskJednFirm::~TskJednFirm() = default;

// Arguments: 0 is the firm's key, 1 its name for the heading, 2 the edit mode, in which nothing is
// taken over by the caller and the take action is hidden. The units are read at each Install,
// because the firm may be another one.
void TskJednFirm::Install()
{
    if (!dm_)
        dm_ = std::make_unique<TdmFirmy>(LookUpSystem(), ProgramFirmyContext());
    lbNazwaFirmy->setText(Qs(ArgsAsString(1)));
    const bool edycja = ArgsAsBoolean(2);
    actPobierz->setVisible(!edycja);
    if (edycja)
        setWindowTitle(QStringLiteral("Edycja wykazu jednostek firmy"));
    OpenData(false);
    TqelSeekForm::Install();
    // Set once more after the base class's Install, so that the edit mode has the last word on
    // both actions.
    actPobierz->setVisible(!edycja);
    actAnuluj->setVisible(IsModalForm() && !edycja);
    Pokaz();
}

void TskJednFirm::OpenData(bool)
{
    dm_->JednostkiFirmOtworz(ArgsAsInteger(0));
}

// Redraws the grid from the data set. The flag keeps the cells written here from coming back
// through ZmianaKomorki as edits by the user.
void TskJednFirm::Pokaz()
{
    filling_ = true;
    ShowDataSet();
    filling_ = false;
}

// Carries a cell typed by the user into the data set. The first change puts the record into edit
// state; further ones go into the record already open, which may also be the one appended by
// Dodaj.
void TskJednFirm::ZmianaKomorki(int row, int column)
{
    if (filling_ || column < 0 || column >= static_cast<int>(GridColumns.size()))
        return;
    TQelClientDataSet& ds = dm_->JednostkiFirm;
    if (ds.State() == TDataSetState::dsBrowse) {
        // Grid rows count from 0 and records from 1: a change in grid row 2 opens record 3. The
        // position must be set before Edit, which works on the current record.
        ds.SetRecNo(row + 1);
        ds.Edit();
    }
    QTableWidgetItem* item = Grid()->item(row, column);
    const std::string text = item ? Trim(item->text().toStdString()) : std::string();
    DataSetField& f = ds.FieldByName(GridColumns[static_cast<std::size_t>(column)].first);
    // A blank cell clears the field instead of storing an empty text.
    if (text.empty())
        f.Clear();
    else
        f.SetAsString(text);
}

// Saves the open row first; if that fails, the exception stops the method before anything is
// appended. The new record stays in insert state, so what is typed next goes straight into it.
void TskJednFirm::Dodaj()
{
    Zapisz();
    dm_->JednostkiFirm.Append();
    filling_ = true;
    // The old count is the index of the new row: with 3 rows the new one gets index 3 and the
    // count becomes 4. Placing the items would raise cellChanged, hence the flag around it.
    const int row = Grid()->rowCount();
    Grid()->setRowCount(row + 1);
    for (int c = 0; c < Grid()->columnCount(); ++c)
        Grid()->setItem(row, c, new QTableWidgetItem());
    Grid()->setCurrentCell(row, 0);
    filling_ = false;
}

// Saves the open row before leaving it, so an incomplete one keeps the user where he is. The rows
// are counted after that, because saving redraws the grid.
void TskJednFirm::Przejdz(int krok)
{
    Zapisz();
    const int rows = Grid()->rowCount();
    if (rows == 0)
        return;
    // Without a current row Qt reports -1, which is taken as the first. The step is held within
    // the list: in 5 rows, going forward from row 4 gives 5 and is clamped back to 4.
    const int current = std::max(Grid()->currentRow(), 0);
    const int row = krok == -2 ? 0 : krok == 2 ? rows - 1 : std::clamp(current + krok, 0, rows - 1);
    Grid()->setCurrentCell(row, std::max(Grid()->currentColumn(), 0));
    // The data set follows the grid, again with records counted from 1.
    dm_->JednostkiFirm.SetRecNo(row + 1);
}

void TskJednFirm::Usun()
{
    TQelClientDataSet& ds = dm_->JednostkiFirm;
    // During an edit or insertion the button only discards that change, without a question; no
    // stored unit is deleted.
    if (ds.State() != TDataSetState::dsBrowse) {
        ds.Cancel();
        Pokaz();
        return;
    }
    if (Grid()->currentRow() < 0 || ds.IsEmpty())
        return;
    // The data set is moved to the marked row first, because the deletion below names no record
    // and relies on the current one.
    ds.SetRecNo(Grid()->currentRow() + 1);
    if (!AskYesNo("Czy usunąć opis jednostki ?"))
        return;
    dm_->JednostkiFirmUsun();
    Pokaz();
}

// Also called by Dodaj and Przejdz with no change pending, so saving has to tolerate a data set in
// browse state. The redraw is skipped when saving throws, and the typed text stays in the grid.
void TskJednFirm::Zapisz()
{
    dm_->JednostkiFirmZapisz();
    Pokaz();
}

// Saves a pending row first, so the codes handed over belong to a stored unit. With an empty list
// the shared codes are left as they were.
void TskJednFirm::SetResult()
{
    dm_->JednostkiFirmZapisz();
    TQelClientDataSet& ds = dm_->JednostkiFirm;
    if (ds.Active() && !ds.IsEmpty()) {
        ChosenFirmUnitCodes().KodVII = ds.FieldByName("KOD_VII").AsString();
        ChosenFirmUnitCodes().KodVIII = ds.FieldByName("KOD_VIII").AsString();
    }
}

// Returning true swallows the key, false passes it on to the grid, and everything not handled here
// goes to the base class.
bool TskJednFirm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The down arrow on the last row starts a new unit.
        if (key == Qt::Key_Down && dm_ && dm_->JednostkiFirm.State() == TDataSetState::dsBrowse &&
            (Grid()->rowCount() == 0 || Grid()->currentRow() == Grid()->rowCount() - 1)) {
            // The error is shown on the spot, as this runs inside Qt's event handling. The key
            // counts as handled even then, so the grid does not act on it as well.
            try {
                Dodaj();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (ArgsAsBoolean(2) || (dm_ && dm_->JednostkiFirm.State() != TDataSetState::dsBrowse)))
            return false;   // the grid's own: a row being edited stays so
    }
    return TqelSeekForm::eventFilter(watched, event);
}

// The base class decides first. Saving comes second, so a close it refuses by an exception does
// not write the open row.
void TskJednFirm::CheckClose()
{
    TqelSeekForm::CheckClose();
    // An incomplete row keeps the window open with its message.
    if (dm_)
        dm_->JednostkiFirmZapisz();
}

} // namespace qel
