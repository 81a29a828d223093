/*
 * Shows the items of a sales price list and reopens them when the list, activity, firm box or
 * package changes. Install sets the boxes from the arguments with their signals blocked; later
 * changes pass through Zmiana, which raises FZmiany and calls RefreshData, and OpenData turns the
 * boxes into conditions for the caller's price module. Typing in the name box only filters the
 * opened rows through NazwaChange. FFirma is the firm in use, while FFirmaWywolania keeps the
 * caller's firm for when no package replaces it.
 */
#include "sWyborCeny.h"

#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelPodmioty.h"
#include "QelText.h"
#include "RegisterForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace qel {

namespace {

// Splits a dictionary argument into its entries, accepting both line endings and dropping blank
// lines: "1=A\r\n\r\n2=B" gives "1=A" and "2=B". Other spaces in a kept line stay.
std::vector<std::string> Linie(const std::string& text)
{
    std::vector<std::string> out;
    for (const std::string& l : SplitString(text, "\n")) {
        std::string t = l;
        if (!t.empty() && t.back() == '\r')
            t.pop_back();
        if (!Trim(t).empty())
            out.push_back(t);
    }
    return out;
}

// The part of a package value before "|" (its identifier).
std::string IdentPakietu(const std::string& value)
{
    // "P1|25" gives "P1"; a value without a bar is taken whole. Both are trimmed.
    const std::size_t bar = value.find('|');
    return Trim(bar == std::string::npos ? value : value.substr(0, bar));
}

} // namespace

TSkWyborCeny::TSkWyborCeny(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("SkWyborCeny");
    setWindowTitle(QStringLiteral("Wybór ceny"));
    SeekEdit()->hide();
    ResultKeyField = "KLUCZ";

    auto* panel = new QGridLayout;
    auto label = [&](const QString& text, QWidget* buddy, int row, int column) {
        auto* l = new QLabel(text, Client());
        l->setBuddy(buddy);
        panel->addWidget(l, row, column);
        return l;
    };
    Cennik = new QComboBox(Client());
    Cennik->setObjectName("Cennik");
    Cennik->setMaxVisibleItems(20);
    label(QStringLiteral("&Cennik"), Cennik, 0, 0);
    panel->addWidget(Cennik, 0, 1);
    Aktywnosc = new QComboBox(Client());
    Aktywnosc->setObjectName("Aktywnosc");
    FillKinds(Aktywnosc, {"T=Aktualne", "N=Nieaktualne"});
    panel->addWidget(Aktywnosc, 0, 2);
    Nazwa = new QLineEdit(Client());
    Nazwa->setObjectName("Nazwa");
    label(QStringLiteral("&Nazwa"), Nazwa, 1, 0);
    panel->addWidget(Nazwa, 1, 1);
    Pakiety = new QComboBox(Client());
    Pakiety->setObjectName("Pakiety");
    LPakiety = label(QStringLiteral("&Pakiety"), Pakiety, 2, 0);
    LPakiety->setObjectName("LPakiety");
    panel->addWidget(Pakiety, 2, 1);
    DlaFirmy = new QCheckBox(Client());
    DlaFirmy->setObjectName("DlaFirmy");
    panel->addWidget(DlaFirmy, 2, 2);
    panel->setColumnStretch(1, 1);
    ClientLayout()->insertLayout(0, panel);

    Grid()->hide();
    DataList_ = new TQelDBGrid(Client());
    DataList_->setObjectName("DataList");
    DataList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->addWidget(DataList_, 1);
    DataList_->installEventFilter(this);
    connect(DataList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // The template's hidden grid follows the record number for "Pobierz".
        TQelClientDataSet* ds = DataSet();
        if (!ds || !ds->Active() || ds->RecNo() <= 0)
            return;
        // A table takes a current cell only where the cell exists, so the hidden grid is first
        // grown to hold it. RecNo counts from 1 and rows from 0: record 5 needs at least 5 rows
        // and selects row 4.
        if (Grid()->rowCount() < ds->RecNo())
            Grid()->setRowCount(ds->RecNo());
        if (Grid()->columnCount() == 0)
            Grid()->setColumnCount(1);
        Grid()->setCurrentCell(ds->RecNo() - 1, 0);
    });
    connect(DataList_, &QAbstractItemView::doubleClicked, actPobierz, &QAction::trigger);

    // Remembered before NazwaChange can paint the text red, as this is the colour it goes back to.
    FFontOrygColor = Nazwa->palette().color(QPalette::Text);
    Nazwa->installEventFilter(this);
    connect(Nazwa, &QLineEdit::textChanged, this, [this] { NazwaChange(); });
    connect(Cennik, &QComboBox::currentIndexChanged, this, [this] { Zmiana(); });
    connect(Aktywnosc, &QComboBox::currentIndexChanged, this, [this] { Zmiana(); });
    connect(DlaFirmy, &QCheckBox::toggled, this, [this] { Zmiana(); });
    // The flag is tested here because PakietyChange does not test it itself, unlike Zmiana.
    connect(Pakiety, &QComboBox::currentIndexChanged, this, [this] {
        if (!wyciszone_)
            PakietyChange();
    });
}

TSkWyborCeny::~TSkWyborCeny()
{
    // The module belongs to the caller: the grid lets go of its list first.
    DataList_->SetDataSet(nullptr);
}

void TSkWyborCeny::PodlaczSiatke()
{
    DataList_->SetDataSet(DataSet());
    UstawKolumny();
}

void TSkWyborCeny::UstawKolumny()
{
    // The firm column shows only with a firm; the grid keeps that through reopenings.
    DataList_->SetColumns({{"IDENT", "Ident"},
                           {"NAZWA", "Nazwa ceny", 300},
                           {"OpisVat", "Stawka"},
                           {"CENA", "Z cennika"},
                           {"BiezacaCena", "Bieżąca"},
                           {"Firmowe", "Dla firmy", 0, FFirma > 0}});
}

void TSkWyborCeny::Install()
{
    const bool first = !Installed();
    // A key of 0 or less means that no list was asked for and becomes an empty text.
    const std::string wybrany = ArgsAsInteger(1) > 0 ? std::to_string(ArgsAsInteger(1)) : std::string();
    if (!first) {
        // Compares the new arguments with what the previous call left, so it must run before the
        // fields and boxes are overwritten below. A package dictionary that is not empty counts as
        // a change even if its lines are the same.
        FZmiany = ComboKey(Cennik) != wybrany || ArgsAsInteger(3) != FFirmaWywolania || ArgsAsInteger(5) != FData ||
                  ArgsAsInteger(6) != iMarza || !ArgsAsString(7).empty() || ComboKey(Pakiety) != ArgsAsString(8);
    } else {
        FZmiany = true;
    }
    std::string cennik = wybrany;
    // Blocked signals keep the boxes quiet, and the flag makes Zmiana return however it is
    // reached. Each way out of Install, including the two that throw, has to undo both, or the
    // boxes would stop reloading the rows.
    wyciszone_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{Cennik, Aktywnosc, DlaFirmy, Pakiety})
        w->blockSignals(true);
    if (first) {
        TQelOpenDataObject* param = ParamObject();
        auto* holder = param ? param->GetQelObjectAs<CennikiSprzedazyDlaFormy>("CennikiSprzedazy") : nullptr;
        if (!holder) {
            for (QWidget* w : std::initializer_list<QWidget*>{Cennik, Aktywnosc, DlaFirmy, Pakiety})
                w->blockSignals(false);
            wyciszone_ = false;
            throw Error("Brak modułu cenników sprzedaży");
        }
        FdmCennikiSprzedazy = &holder->Module;
        FdmCennikiSprzedazy->CenyWyczysc();
        PodlaczSiatke();
        FillKinds(Cennik, Linie(ArgsAsString(0)));
        // On the first call without a requested list, the first one in the dictionary is chosen.
        if (cennik.empty() && Cennik->count() > 0)
            cennik = Cennik->itemData(0).toString().toStdString();
        SelectComboKey(Cennik, cennik);
        FOpenDataObject.FieldByName("CSRokVAT").SetAsInteger(ArgsAsInteger(2));
        SelectComboKey(Aktywnosc, "T");
    }
    try {
        TqelSeekForm::Install();
    } catch (...) {
        for (QWidget* w : std::initializer_list<QWidget*>{Cennik, Aktywnosc, DlaFirmy, Pakiety})
            w->blockSignals(false);
        wyciszone_ = false;
        throw;
    }
    // With argument 9 set, the list box is left alone. Otherwise an empty key clears the
    // selection, which on the first call happens only if the dictionary had no entries.
    if (!ArgsAsBoolean(9)) {
        if (cennik.empty())
            Cennik->setCurrentIndex(-1);
        else
            SelectComboKey(Cennik, cennik);
    }
    FFirmaWywolania = ArgsAsInteger(3);
    const std::vector<std::string> pakiety = Linie(ArgsAsString(7));
    // A later call without a package dictionary keeps the entries already in the box. The blank
    // entry put in first stands for no package.
    if (!pakiety.empty() || first) {
        Pakiety->clear();
        Pakiety->addItem(QString(), QString());
        for (const std::string& l : pakiety) {
            // "P1|25=Gold" shows "Gold" and keeps "P1|25" as the key; a line without "=" serves as
            // both.
            const std::size_t eq = l.find('=');
            Pakiety->addItem(Qs(eq == std::string::npos ? l : l.substr(eq + 1)),
                             Qs(eq == std::string::npos ? l : l.substr(0, eq)));
        }
    }
    // An unknown package gives -1 and falls back to the blank entry.
    const int p = Pakiety->findData(Qs(ArgsAsString(8)));
    Pakiety->setCurrentIndex(p < 0 ? 0 : p);
    FData = ArgsAsInteger(5);
    iMarza = ArgsAsInteger(6);
    // Hundredths of a percent become percent: 1250 gives 12.5. The divisor is a double, so the
    // fraction is kept.
    FMarza = iMarza / 100.0;
    for (QWidget* w : std::initializer_list<QWidget*>{Cennik, Aktywnosc, DlaFirmy, Pakiety})
        w->blockSignals(false);
    wyciszone_ = false;
    // The blank entry is counted too, so only a count above 1 means there is a package to choose.
    const bool zPakietami = Pakiety->count() > 1;
    LPakiety->setVisible(zPakietami);
    Pakiety->setVisible(zPakietami);
    if (zPakietami) {
        DlaFirmy->setVisible(true);
        // Must come after the flag is cleared, because Zmiana does nothing while it is set. This
        // path raises FZmiany itself, so with packages the rows reopen on every call.
        PakietyChange();
    } else {
        UstawFirme(ArgsAsInteger(3), ArgsAsString(4));
        // The same arguments again keep the rows shown.
        if (FZmiany)
            RefreshData();
    }
    Cennik->setEnabled(!ArgsAsBoolean(10));
    Nazwa->setFocus();
}

// Hiding the box for a firm below 1 also switches off firm prices, as OpenData treats a hidden box
// as not ticked. The columns are set again because the firm column depends on FFirma.
void TSkWyborCeny::UstawFirme(std::int64_t AFirma, const std::string& ANazwa)
{
    FFirma = AFirma;
    const bool jest = AFirma >= 1;
    DlaFirmy->setVisible(jest);
    if (jest)
        DlaFirmy->setText(Qs(ANazwa));
    UstawKolumny();
}

// A package can bring its own firm: "P1|25" switches to firm 25, while "P1" or a part after the
// bar that is not a number keeps the caller's firm. A chosen package ticks and locks the firm box;
// the blank entry unlocks it but leaves the tick as it was.
void TSkWyborCeny::PakietyChange()
{
    const std::string wartosc = ComboKey(Pakiety);
    std::int64_t firma = FFirmaWywolania;
    // Ticking the box would otherwise call Zmiana while FFirma still holds the previous firm. The
    // single reopening comes at the end, when the firm and its name are set.
    DlaFirmy->blockSignals(true);
    if (!Trim(wartosc).empty()) {
        const std::size_t bar = wartosc.find('|');
        const std::string klucz = bar == std::string::npos ? std::string() : Trim(wartosc.substr(bar + 1));
        firma = StrToIntDef(klucz, FFirmaWywolania);
        DlaFirmy->setEnabled(false);
        DlaFirmy->setChecked(true);
    } else {
        DlaFirmy->setEnabled(true);
    }
    DlaFirmy->blockSignals(false);
    std::string nazwa;
    if (firma > 0)
        NazwaPodmiotu("K", firma, nazwa);
    UstawFirme(firma, nazwa);
    FZmiany = true;
    Zmiana();
}

void TSkWyborCeny::Zmiana()
{
    if (!Installed() || wyciszone_)
        return;
    // Errors are shown rather than passed on, since this runs from Qt signals. Install also gets
    // here through PakietyChange, so a failed load on that path does not make Install throw.
    try {
        FZmiany = true;
        RefreshData();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

void TSkWyborCeny::WypelnijWarunki()
{
    const std::string cennik = ComboKey(Cennik);
    // A key that is not a number, such as the empty one, goes over as 0.
    FOpenDataObject.FieldByName("CSCennik").SetAsInteger(StrToIntDef(cennik, 0));
    FOpenDataObject.FieldByName("OpisCennika").SetAsString(Cennik->currentText().toStdString());
    FOpenDataObject.FieldByName("CSAktualne").SetAsString(ComboKey(Aktywnosc));
    FOpenDataObject.FieldByName("OpisAktywnosci").SetAsString(Aktywnosc->currentText().toStdString());
}

void TSkWyborCeny::OpenData(bool refresh)
{
    if (!FdmCennikiSprzedazy)
        return;
    TQelClientDataSet& ceny = FdmCennikiSprzedazy->CenySprzedazy;
    WypelnijWarunki();
    // A plain refresh renews only the list and activity conditions; firm, day, margin and package
    // stay as the last full opening set them. The name filter is then applied again to the
    // reopened rows.
    if (refresh && ceny.Active() && !FZmiany) {
        const std::string filtr = Trim(Nazwa->text().toStdString());
        FdmCennikiSprzedazy->CenyOtworz(FOpenDataObject);
        if (!filtr.empty())
            NazwaChange();
        return;
    }
    if (SeekObject || !SeekText.empty() || !ceny.Active() || FZmiany) {
        // isHidden reports whether the box itself was hidden, so the test also works before the
        // window is on screen, when isVisible would be false.
        const bool dlaFirmy = !DlaFirmy->isHidden() && DlaFirmy->isChecked();
        // Without firm prices both the firm and the day go over as 0; the margin and the package
        // are passed in either case.
        FOpenDataObject.FieldByName("CSFirma").SetAsInteger(dlaFirmy ? FFirma : 0);
        FOpenDataObject.FieldByName("CSData").SetAsDateTime(dlaFirmy ? FData : 0);
        FOpenDataObject.FieldByName("CSMarza").SetAsFloat(FMarza);
        FOpenDataObject.FieldByName("CSPakiet").SetAsString(IdentPakietu(ComboKey(Pakiety)));
        FdmCennikiSprzedazy->CenyOtworz(FOpenDataObject);
        // Cleared only after the opening succeeded; if CenyOtworz throws, the flag stays up and
        // the next call tries again.
        FZmiany = false;
        if (!Trim(Nazwa->text().toStdString()).empty())
            NazwaChange();
    }
}

void TSkWyborCeny::NazwaChange()
{
    if (!FdmCennikiSprzedazy)
        return;
    const std::string tekst = Nazwa->text().toStdString();
    if (Trim(tekst).empty())
        return;
    FdmCennikiSprzedazy->FiltrujCene(tekst);
    TQelClientDataSet* ds = DataSet();
    QPalette paleta = Nazwa->palette();
    // Red text tells the user that no row matches the words typed.
    paleta.setColor(QPalette::Text, ds && ds->Active() && ds->RecordCount() > 0 ? FFontOrygColor : QColor(Qt::red));
    Nazwa->setPalette(paleta);
}

bool TSkWyborCeny::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Plain Enter in the name box moves to the first row found instead of accepting it; a
        // second Enter, now in the list, triggers actPobierz. Returning true stops the key from
        // being handled further.
        if (watched == Nazwa && enter && key->modifiers() == Qt::NoModifier) {
            TQelClientDataSet* ds = DataSet();
            if (ds && ds->Active() && ds->RecordCount() > 0) {
                DataList_->setFocus();
                DataList_->selectRow(0);
            }
            return true;
        }
        if (watched == DataList_ && enter) {
            actPobierz->trigger();
            return true;
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
