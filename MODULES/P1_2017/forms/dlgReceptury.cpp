/*
 * Edits the recipe of a compounded drug and works with a library of saved ones. The constructor
 * builds the controls and gives the actions their handlers; Install makes the data module, loads
 * the library and puts the recipe text from the arguments into the editor. Wczytaj spreads a
 * recipe text over the controls and Edytowana gathers them back, so storing, updating and OK start
 * from the same picture. Changes in the texts, ingredients or library lead to OdswiezStany, whose
 * form states decide which buttons work. EdytujRecepture covers the dialog's whole life and
 * returns what OK left in wynik_.
 */
#include "dlgReceptury.h"

#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The active-substance column picks "Tak" or "Nie".
class TakNieDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->addItems({QStringLiteral("Tak"), QStringLiteral("Nie")});
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const int i = box->findText(index.data(Qt::EditRole).toString());
        // findText gives -1 for a blank or unfamiliar value; the first entry is then chosen, so
        // committing the editor on a blank cell writes "Tak".
        box->setCurrentIndex(i < 0 ? 0 : i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

} // namespace

TdlgReceptury::TdlgReceptury(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgReceptury");
    setWindowTitle(QStringLiteral("Receptury"));
    resize(860, 900);

    Skladniki.Name = "Skladniki";
    Skladniki.Delimiter = "=";
    Skladniki.KeyField = "Nazwa";
    Skladniki.AddField("Nazwa", TFieldType::ftString, 80);
    Skladniki.AddField("Ilosc", TFieldType::ftString, 20);
    Skladniki.AddField("Jm", TFieldType::ftString, 30);
    Skladniki.AddField("SCzynna", TFieldType::ftString, 3);
    // Runs before a row is stored and refuses it by throwing. The name is trimmed for the test, so
    // one of spaces alone counts as missing; the other three fields may stay empty.
    Skladniki.BeforePost = [](TQelClientDataSet& ds) {
        if (Trim(ds.FieldByName("Nazwa").AsString()).empty())
            throw Error("Brak nazwy");
        // The stored line separates the fields by "=": one inside a field
        // would shift the fields after it.
        for (const char* pole : {"Nazwa", "Ilosc", "Jm", "SCzynna"})
            if (ds.FieldByName(pole).AsString().find('=') != std::string::npos)
                throw Error("Znak = jest niedozwolony w opisie składnika");
    };
    Skladniki.CreateDataSet();

    auto* dane = new QGridLayout;
    auto pole = [&](const char* name, const QString& label, int row, int column) {
        auto* e = new QLineEdit(DataArea());
        e->setObjectName(name);
        auto* l = new QLabel(label, DataArea());
        l->setBuddy(e);
        dane->addWidget(l, row, column);
        dane->addWidget(e, row, column + 1);
        connect(e, &QLineEdit::textChanged, this, [this] { OdswiezStany(); });
        return e;
    };
    edNazwa = pole("edNazwa", QStringLiteral("Nazwa receptury"), 0, 0);
    edWielkosc = pole("edWielkosc", QStringLiteral("Wielkość opakow."), 1, 0);
    edJm = pole("edJm", QStringLiteral("jednostka miary"), 1, 2);
    DataLayout()->addLayout(dane);

    lbNieDoEdycji = new QLabel(QStringLiteral("Bieżąca pozycja recepty nie jest do edycji"), DataArea());
    lbNieDoEdycji->setObjectName("lbNieDoEdycji");
    lbNieDoEdycji->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lbNieDoEdycji->hide();
    DataLayout()->addWidget(lbNieDoEdycji);

    gridSkladniki = new TQelDBGrid(DataArea());
    gridSkladniki->setObjectName("gridSkladniki");
    gridSkladniki->setToolTip(QStringLiteral("Wpisywać w tabeli, usuwanie Ctrl Delete"));
    gridSkladniki->PostAndApplyOnExit = true;
    gridSkladniki->SetDataSet(&Skladniki);
    gridSkladniki->SetColumns(
        {{"Nazwa", "Nazwa składnika ", 300}, {"Ilosc", "Ilość", 100}, {"Jm", "Jm", 80}, {"SCzynna", "Subst.czynna", 90}});
    // Column 3 counts from 0 and is SCzynna in the list above; a column put before it means
    // changing this number.
    gridSkladniki->setItemDelegateForColumn(3, new TakNieDelegate(gridSkladniki));
    gridSkladniki->installEventFilter(this);
    DataLayout()->addWidget(gridSkladniki, 1);
    Skladniki.AddDataObserver([this] { OdswiezStany(); });

    auto memo = [&](const char* name, const QString& caption) {
        auto* box = new QGroupBox(caption, DataArea());
        auto* l = new QVBoxLayout(box);
        auto* m = new QPlainTextEdit(box);
        m->setObjectName(name);
        l->addWidget(m);
        DataLayout()->addWidget(box);
        connect(m, &QPlainTextEdit::textChanged, this, [this] { OdswiezStany(); });
        return m;
    };
    mmPodsumowanie = memo("mmPodsumowanie", QStringLiteral("Podsumowanie"));
    mmInfo = memo("mmInfo", QStringLiteral("Informacja dla wydającego"));

    // The library of saved recipes.
    auto* biblioteka = new QGroupBox(QStringLiteral("Receptury"), DataArea());
    auto* bl = new QVBoxLayout(biblioteka);
    auto* filtry = new QHBoxLayout;
    cbZaklad = new QCheckBox(biblioteka);
    cbZaklad->setObjectName("cbZaklad");
    cbOsoba = new QCheckBox(biblioteka);
    cbOsoba->setObjectName("cbOsoba");
    filtry->addWidget(cbZaklad);
    filtry->addWidget(cbOsoba);
    bl->addLayout(filtry);
    gridReceptury = new TQelDBGrid(biblioteka);
    gridReceptury->setObjectName("gridReceptury");
    gridReceptury->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bl->addWidget(gridReceptury, 1);
    auto* ident = new QHBoxLayout;
    edIdent = new QLineEdit(biblioteka);
    edIdent->setObjectName("edIdent");
    edIdent->setMaxLength(10);
    auto* identLabel = new QLabel(QStringLiteral("Identyfikator"), biblioteka);
    identLabel->setBuddy(edIdent);
    ident->addWidget(identLabel);
    ident->addWidget(edIdent);
    bl->addLayout(ident);

    acnPobierzRecepture = new TQelAction(QStringLiteral("Pobierz recepturę"), ActionList());
    // The states named by these actions come from OdswiezStany, except DOEDYCJI, which Install
    // sets. Of the actions set up here only OK asks for DOEDYCJI: with an item closed to editing a
    // recipe can still go into the library but not back to the item.
    acnPobierzRecepture->SetActionStates("[FORM]\nJESTRECEPTURA");
    acnZapamietajRecepture = new TQelAction(QStringLiteral("Zapamiętaj recepturę z identyfikatorem"), ActionList());
    acnZapamietajRecepture->SetActionStates("[FORM]\nSADANE");
    actAktualizujRecepture = new TQelAction(QStringLiteral("Aktualizuj recepturę"), ActionList());
    actAktualizujRecepture->SetActionStates("[FORM]\nUSUWANIE\nJESTRECEPTURA");
    acnUsunRecepture = new TQelAction(QStringLiteral("Usuń recepturę"), ActionList());
    acnUsunRecepture->SetActionStates("[FORM]\nUSUWANIE\nJESTRECEPTURA");
    acnOK->SetActionStates("[FORM]\nDOEDYCJI\nSADANE");
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(ActionButton(acnPobierzRecepture, "btnPobierzRecepture", biblioteka));
    przyciski->addWidget(ActionButton(acnZapamietajRecepture, "btnZapamietajRecepture", biblioteka));
    przyciski->addWidget(ActionButton(actAktualizujRecepture, "btnAktualizujRecepture", biblioteka));
    przyciski->addWidget(ActionButton(acnUsunRecepture, "btnUsunRecepture", biblioteka));
    bl->addLayout(przyciski);
    DataLayout()->addWidget(biblioteka, 1);

    // CheckBrowseMode comes first to settle a row still being typed, which the recipe text might
    // otherwise miss. wynik_ is filled last, so an exception on the way leaves it empty.
    acnOK->OnExecute = [this](TQelAction&) {
        Skladniki.CheckBrowseMode();
        SprawdzRecepture(Edytowana());
        wynik_ = WynikReceptury{S(edNazwa->text()), TekstReceptury(Edytowana())};
    };
    acnPobierzRecepture->OnExecute = [this](TQelAction&) {
        Wczytaj(dm_->RecepturyRecepty.FieldByName("RECEPTURA").AsString());
    };
    acnZapamietajRecepture->OnExecute = [this](TQelAction&) {
        Skladniki.CheckBrowseMode();
        // Trimmed before the test, so spaces alone are refused. The identifier is tested before
        // the recipe and the question, so the user isn't asked to confirm a save that can't be
        // made.
        const std::string id = Trim(S(edIdent->text()));
        if (id.empty())
            throw Error("Brak identyfikatora nowej receptury");
        SprawdzRecepture(Edytowana());
        if (!AskYesNo("Czy zapamietać recepturę ?"))
            return;
        Dzialanie([&] { dm_->Zapamietaj(id, S(edNazwa->text()), TekstReceptury(Edytowana()), FZaklad, FOsoba); });
    };
    actAktualizujRecepture->OnExecute = [this](TQelAction&) {
        Skladniki.CheckBrowseMode();
        SprawdzRecepture(Edytowana());
        if (!AskYesNo("Czy aktualizować bieżącą recepturę ?"))
            return;
        Dzialanie([&] { dm_->Aktualizuj(S(edNazwa->text()), TekstReceptury(Edytowana()), FZaklad, FOsoba); });
    };
    acnUsunRecepture->OnExecute = [this](TQelAction&) {
        if (!AskYesNo("Czy usunąć opis receptury ?"))
            return;
        Dzialanie([&] { dm_->Usun(); });
    };

    for (QCheckBox* box : {cbZaklad, cbOsoba})
        connect(box, &QCheckBox::toggled, this, [this] {
            // Caught here because an exception must not travel through Qt's signal delivery.
            try {
                WczytajListe();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        });
}

TdlgReceptury::~TdlgReceptury()
{
    // Skladniki and dm_ are members and die before the base class deletes the child widgets, so
    // the grids have to let go of their datasets here; otherwise they would be left with dangling
    // pointers.
    gridSkladniki->SetDataSet(nullptr);
    gridReceptury->SetDataSet(nullptr);
}

void TdlgReceptury::Dzialanie(const std::function<void()>& work)
{
    work();
    OdswiezStany();
}

void TdlgReceptury::Install()
{
    if (!Installed()) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw std::logic_error("recipe dialog opened before the system data module");
        dm_ = std::make_unique<TdmReceptury>(*system);
        // Without a running program the keys stay 0 and FUprawnienia stays false, so USUWANIE is
        // then set only for a recipe whose OSOBA is 0.
        if (TQelProgram* program = TQelProgram::Current()) {
            FZaklad = program->OrgUnitKey();
            FNazwaZakladu = program->OrgUnitName();
            FOsoba = program->UserKey();
            FNazwiskoImie = program->UserName();
            FUprawnienia = HasUserRight(*program, "ADMINISTRACYJNE", "MEMOPOPUP", 0, false, false, "YES");
        }
        cbZaklad->setText(Q(FNazwaZakladu));
        cbOsoba->setText(Q(FNazwiskoImie));
        for (QCheckBox* box : {cbZaklad, cbOsoba}) {
            // Signals are held back so that ticking the boxes doesn't set off WczytajListe for
            // each of them; one load follows below.
            box->blockSignals(true);
            box->setChecked(true);
            box->blockSignals(false);
        }
        gridReceptury->SetDataSet(&dm_->RecepturyRecepty);
        gridReceptury->SetColumns({{"IDENT", "Ident", 90}, {"NAZWA", "Nazwa", 260}, {"OpisKto", "Dotyczy", 320}});
        // Has to follow SetDataSet: a Qt view gets a new selection model when its model is set,
        // and a connection to the earlier one would hear nothing. The row matters because USUWANIE
        // depends on the owner of the current recipe.
        connect(gridReceptury->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { OdswiezStany(); });
        dm_->RecepturyRecepty.AddDataObserver([this] { OdswiezStany(); });
    }
    TdlgDialogs::Install();
    WczytajListe();
    // Nothing of one's own: the unit's recipes, then every recipe.
    for (QCheckBox* box : {cbOsoba, cbZaklad})
        if (dm_->RecepturyRecepty.IsEmpty() && box->isChecked()) {
            // With nothing found for the user, cbOsoba is cleared and the list reloaded. If that
            // finds 3 recipes, cbZaklad stays ticked; if the list is still empty, that box is
            // cleared too. Signals are blocked so each step loads once.
            box->blockSignals(true);
            box->setChecked(false);
            box->blockSignals(false);
            WczytajListe();
        }
    FDoEdycji = ArgsAsBoolean(0);
    lbNieDoEdycji->setVisible(!FDoEdycji);
    SetFormState("DOEDYCJI", FDoEdycji);
    // Drops the result of an earlier run, so a cancel can't return it.
    wynik_.reset();
    Wczytaj(ArgsAsString(1));
}

void TdlgReceptury::WczytajListe()
{
    if (!dm_)
        return;
    dm_->RecepturyOtworz(FZaklad, cbZaklad->isChecked(), FOsoba, cbOsoba->isChecked());
    OdswiezStany();
}

// Texts are taken as typed, without trimming. A row still being edited isn't settled here; the
// handlers call CheckBrowseMode beforehand.
Receptura TdlgReceptury::Edytowana() const
{
    Receptura r;
    r.Nazwa = S(edNazwa->text());
    r.WielkoscOpakowania = S(edWielkosc->text());
    r.JednostkaMiary = S(edJm->text());
    r.Skladniki = Skladniki.SaveToString();
    r.Podsumowanie = S(mmPodsumowanie->toPlainText());
    r.Info = S(mmInfo->toPlainText());
    return r;
}

void TdlgReceptury::Wczytaj(const std::string& tekst)
{
    const Receptura r = RecepturaZTekstu(tekst);
    edNazwa->setText(Q(r.Nazwa));
    edWielkosc->setText(Q(r.WielkoscOpakowania));
    edJm->setText(Q(r.JednostkaMiary));
    Skladniki.LoadFromString(r.Skladniki);
    mmPodsumowanie->setPlainText(Q(r.Podsumowanie));
    mmInfo->setPlainText(Q(r.Info));
    // Needed although the setters signal changes: a Qt line edit sends no textChanged when its
    // text stays the same, and the states still have to fit the loaded recipe.
    OdswiezStany();
}

void TdlgReceptury::OdswiezStany()
{
    // Signals and observers can call this while the constructor is still running. mmInfo is made
    // after the three line edits and gridReceptury after mmInfo, so these tests cover the controls
    // read below.
    if (!edNazwa || !mmInfo || !gridReceptury)
        return;
    // Spaces alone count as blank. Name, package size, unit, the pharmacist's information and at
    // least one ingredient are required; the summary may stay empty.
    const bool saDane = !Trim(S(edNazwa->text())).empty() && !Trim(S(edWielkosc->text())).empty() &&
                        !Trim(S(edJm->text())).empty() && !Trim(S(mmInfo->toPlainText())).empty() &&
                        Skladniki.Active() && Skladniki.RecordCount() > 0;
    SetFormState("SADANE", saDane);
    // dm_ is tested first since the editor can change before Install has made it. The owner below
    // is read only when jest is true, so never from an empty list. With FUprawnienia any recipe
    // may be updated or deleted, otherwise only one whose OSOBA is the user's key.
    const bool jest = dm_ && dm_->RecepturyRecepty.Active() && !dm_->RecepturyRecepty.IsEmpty();
    SetFormState("JESTRECEPTURA", jest);
    SetFormState("USUWANIE",
                 jest && (FUprawnienia || dm_->RecepturyRecepty.FieldByName("OSOBA").AsInteger() == FOsoba));
    ActionList()->UpdateFormState(false, true);
}

void TdlgReceptury::UsunSkladnik()
{
    if (!Skladniki.Active() || Skladniki.IsEmpty())
        return;
    if (!AskYesNo("Czy usunąć opis składnika receptury ?"))
        return;
    Skladniki.Delete();
}

bool TdlgReceptury::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == gridSkladniki && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        try {
            // Ctrl+Delete is used up here even when the list is empty or the user answers no, so
            // the grid doesn't act on it as well.
            if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
                UsunSkladnik();
                return true;
            }
            // A new ingredient below the last one, as typing goes on.
            const bool ostatni = Skladniki.IsEmpty() || gridSkladniki->currentIndex().row() + 1 >= Skladniki.RecordCount();
            // With 3 rows, Down on row index 2 gives 2+1 >= 3 and appends a row; on index 1 it is
            // an ordinary move left to the grid. The current row is settled before the new one is
            // added, so an error there stops the append.
            if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && ostatni)) {
                Skladniki.CheckBrowseMode();
                Skladniki.Append();
                return true;
            }
        } catch (const std::exception& e) {
            ShowActionError(e);
            return true;
        }
    }
    return TdlgDialogs::eventFilter(watched, event);
}

// The order of the arguments is what Install reads: 0 the edit flag, 1 the text. The dialog is
// deleted on both paths, and its result is copied out before that.
std::optional<WynikReceptury> EdytujRecepture(bool doEdycji, const std::string& tekst, QWidget* master)
{
    FormRef<TdlgReceptury> dialog;
    DialogOptions options;
    options.args = {Arg(doEdycji), Arg(tekst)};
    options.masterForm = master;
    std::optional<WynikReceptury> wynik;
    dialog = new TdlgReceptury();
    try {
        if (ExecuteDialogInstance(dialog.data(), options))
            wynik = dialog->Wynik();
    } catch (...) {
        delete dialog.data();
        throw;
    }
    delete dialog.data();
    return wynik;
}

} // namespace qel
