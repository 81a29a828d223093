/*
 * Composes a text of laboratory results from clicks in a grid of tests by date. Install() sets the
 * filter, has the laboratory module build its table, and WczytajTabele() copies that table into
 * tabela_ and binds the grid to it. A gesture on the grid is translated to a date or row index and
 * passed through Skladaj(), which lets the composer sklad_ work on the text as it stands in the
 * edit. OK stores the text for the caller in two places.
 */
#include "dlgWynikiLabDoKarty.h"

#include "PolaRekordu.h"
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dLaboratorium.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "oDaneWizyty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>

namespace qel {

namespace {

constexpr const char* kPodpowiedz = "Kliknięcie na dacie, podwójne kliknięcie na wartości lub nazwie "
                                    "badania/pomiaru przepisuje dane do obszaru edycyjnego";
// Field numbers in the module's BadaniaWgRodzaju table: 1 is the test, 5 the measure, and the
// dates begin at pierwszaData_, 6. A change in that table's field order has to be followed here.
constexpr int kPoleBadania = 1;
constexpr int kPolePomiaru = 5;

// The test and measure columns: shown, not picked as values.
class KolumnaNieaktywna : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model and would overwrite a background set
        // before it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = option->palette.brush(QPalette::Disabled, QPalette::Window);
    }
};

bool Pusty(const std::string& tekst)
{
    // An empty text finds no character either, so it counts as blank too.
    return tekst.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

// The static inside the function is built at the first call, so the text can be used whatever the
// order of start-up.
std::string& WynikWynikiLabDoKarty()
{
    static std::string wynik;
    return wynik;
}

TdlgWynikiLabDoKarty::TdlgWynikiLabDoKarty(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgWynikiLabDoKarty");
    setWindowTitle(QString::fromUtf8(kTytul));
    pcStrony = new QTabWidget(DataArea());
    pcStrony->setObjectName("pcStrony");
    // Created without a parent: the tab widget takes the page over in addTab().
    auto* wykaz = new QWidget;
    auto* lw = new QVBoxLayout(wykaz);
    lw->setContentsMargins(0, 0, 0, 0);
    grdBadania = new TQelDBGrid(wykaz);
    grdBadania->setObjectName("grdBadania");
    grdBadania->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBadania->setToolTip(QString::fromUtf8(kPodpowiedz));
    lw->addWidget(grdBadania);
    lblPodpowiedz = new QLabel(QString::fromUtf8(kPodpowiedz), wykaz);
    lblPodpowiedz->setObjectName("lblPodpowiedz");
    lblPodpowiedz->setWordWrap(true);
    lw->addWidget(lblPodpowiedz);
    pcStrony->addTab(wykaz, QStringLiteral("Wykaz badań i pomiarów"));
    mmUwagi = new QPlainTextEdit;
    mmUwagi->setObjectName("mmUwagi");
    mmUwagi->setReadOnly(true);
    pcStrony->addTab(mmUwagi, QStringLiteral("Uwagi / opis badania (ostatniego)"));
    DataLayout()->addWidget(pcStrony, 3);

    auto* opcje = new QHBoxLayout;
    chkWKolumnach = new QCheckBox(QStringLiteral("Wyniki w kolumnach"), DataArea());
    chkWKolumnach->setObjectName("chkWKolumnach");
    chkWKolumnach->setChecked(true);
    opcje->addWidget(chkWKolumnach);
    opcje->addWidget(new QLabel(QStringLiteral("Ilość kolumn"), DataArea()));
    cbIloscKolumn = new QComboBox(DataArea());
    cbIloscKolumn->setObjectName("cbIloscKolumn");
    cbIloscKolumn->addItems({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    // Index 1 of "3", "4", "5" starts the dialog with 4 columns.
    cbIloscKolumn->setCurrentIndex(1);
    opcje->addWidget(cbIloscKolumn);
    opcje->addStretch(1);
    actWyczysc = new TQelAction(QStringLiteral("Wyczyść"), ActionList());
    actWyczysc->setObjectName("actWyczysc");
    actWyczysc->SetActionStates("[FORM]\nJESTTEKST");
    actWyczysc->OnExecute = [this](TQelAction&) { Wyczysc(); };
    opcje->addWidget(ActionButton(actWyczysc, "btnWyczysc", DataArea()));
    DataLayout()->addLayout(opcje);

    mmWynikiLab = new QPlainTextEdit(DataArea());
    mmWynikiLab->setObjectName("WynikiLab");
    // The Tab key types a tab into the text, which the columns are built with, instead of moving
    // the focus.
    mmWynikiLab->setTabChangesFocus(false);
    mmWynikiLab->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab is the width of "aaaaaaaa", the unit of the columns.
    mmWynikiLab->setTabStopDistance(QFontMetricsF(mmWynikiLab->font()).horizontalAdvance(QStringLiteral("aaaaaaaa")));
    DataLayout()->addWidget(mmWynikiLab, 2);

    acnOK->setText(QStringLiteral("Pobierz do karty informacyjnej"));
    btnOK->setText(acnOK->text());
    acnOK->SetActionStates("[FORM]\nJESTTEKST");
    acnOK->OnExecute = [this](TQelAction&) {
        // Checked again at execution, before either copy is written, so a blank text leaves the
        // previous result untouched.
        if (Pusty(Tekst()))
            throw Error("Brak danych");
        WynikWynikiLabDoKarty() = Tekst();
        setProperty("WynikTekstu", QString::fromStdString(Tekst()));
    };
    ActionList()->OnQelTestForm = [this](TQelActionList&) { SetFormState("JESTTEKST", !Pusty(Tekst())); };
    // Typing by hand also changes whether there is a text, so the actions are tested at each
    // change.
    connect(mmWynikiLab, &QPlainTextEdit::textChanged, this, [this] { ActionList()->UpdateFormState(true, false); });

    // The composer measures texts in the edit's own font, the one the tab stop is computed from,
    // so its widths and the tabs on screen share a unit. Made in the constructor, it is ready for
    // any gesture.
    sklad_ = std::make_unique<SkladWynikowLab>([this](const std::string& tekst) {
        return QFontMetricsF(mmWynikiLab->font()).horizontalAdvance(QString::fromStdString(tekst));
    });
    grdBadania->OnTitleClick = [this](TQelDBGrid& grid, int kolumna) {
        // The grid's column is turned into a field number first: field 8 is date 8 - 6 = 2, the
        // third one. Titles of the test and measure columns do nothing.
        const int pole = grid.Model().FieldIndexOf(kolumna);
        if (pole >= pierwszaData_)
            KliknietoDate(pole - pierwszaData_);
    };
    connect(grdBadania, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            PodwojneKlikniecie(i.row(), i.column());
    });
    resize(900, 640);
}

TdlgWynikiLabDoKarty::~TdlgWynikiLabDoKarty()
{
    // The table belongs to the laboratory module, so the grid lets go of it before the dialog is
    // gone.
    grdBadania->SetDataSet(nullptr);
}

void TdlgWynikiLabDoKarty::Install()
{
    TdlgDialogs::Install();
    obj_ = dynamic_cast<TobjDaneWizyty*>(ParamObject);
    if (!obj_)
        throw Error("Brak danych wizyty");
    lab_ = &obj_->dmLaboratorium();
    warunki_.FieldByName("Order").SetAsString(PorzadkiWykazuBadan().front());
    warunki_.FieldByName("Pacjent").SetAsInteger(obj_->Pacjent());
    // On a ward the stay itself limits the results, so both dates are cleared; elsewhere the stay
    // is 0 and the dates limit them.
    if (obj_->State() == "ODDZIAL") {
        warunki_.FieldByName("Pobyt").SetAsInteger(obj_->Pobyt());
        warunki_.FieldByName("DataOdBadanLab").Clear();
        warunki_.FieldByName("DataDoBadanLab").Clear();
    } else {
        // The stay's registration day, of the visit object's stays module
        // when it holds the stay, else the object's admission day.
        TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
        TDateTime rejestracja = 0;
        // The stays module may be closed, empty or on another stay, and its date counts only when
        // the key matches. A date of 0 stands for none and passes to the next source, with today
        // as the last.
        if (pobyty.Active() && !pobyty.IsEmpty() && FieldIntIfPresent(pobyty, "KLUCZ") == obj_->Pobyt())
            rejestracja = FieldDateIfPresent(pobyty, "ZGL_DATA");
        if (rejestracja == 0)
            rejestracja = obj_->FieldByName("DataPrzyjecia").AsDateTime();
        if (rejestracja == 0)
            rejestracja = Today();
        // The time of day is cut off, so the range begins and ends on whole days.
        rejestracja = DateOf(rejestracja);
        warunki_.FieldByName("Pobyt").SetAsInteger(0);
        warunki_.FieldByName("DataOdBadanLab").SetAsDateTime(rejestracja - 90);
        warunki_.FieldByName("DataDoBadanLab").SetAsDateTime(rejestracja);
    }
    {
        // The steps build on one another: the table is created, the results are opened under
        // warunki_ and then rearranged into the table WczytajTabele() reads. The block ends
        // klepsydra before the grid is filled.
        rekord::Klepsydra klepsydra;
        lab_->UtworzTabeleBadan(lab_->GetLaboratorium());
        lab_->WykazBadanOtworz(warunki_);
        lab_->WykazDoTabeli();
        lab_->TabelaDoUkladuRodzajowego();
    }
    WczytajTabele();
    pcStrony->setCurrentIndex(0);
    ActionList()->UpdateFormState(true, true);
}

// Builds the grid's columns and tabela_ from the same fields, so date k in tabela_.daty is field
// pierwszaData_ + k and the gestures can use one index for both.
void TdlgWynikiLabDoKarty::WczytajTabele()
{
    TQelClientDataSet& t = lab_->BadaniaWgRodzaju;
    tabela_ = {};
    std::vector<TQelGridColumn> kolumny{{"Badanie", "Nazwa badania", 180}, {"OpisPomiaru", "Nazwa pomiaru", 160}};
    for (int i = pierwszaData_; i < t.FieldCount(); ++i) {
        const std::string& etykieta = t.FieldDefs()[static_cast<std::size_t>(i)].DisplayLabel;
        tabela_.daty.push_back(etykieta);
        kolumny.push_back({t.Fields(i).FieldName(), etykieta, 100});
    }
    if (t.Active()) {
        for (t.First(); !t.Eof(); t.Next()) {
            WierszBadaniaLab w;
            w.procedura = t.Fields(0).AsString();
            w.badanie = Trim(t.Fields(kPoleBadania).AsString());
            w.pomiar = Trim(t.Fields(kPolePomiaru).AsString());
            for (int i = pierwszaData_; i < t.FieldCount(); ++i)
                w.wartosci.push_back(t.Fields(i).IsNull() ? std::string() : Trim(t.Fields(i).AsString()));
            tabela_.wiersze.push_back(std::move(w));
        }
        // The reading loop ended past the last row; the cursor returns to the first before the
        // grid is attached.
        t.First();
    }
    grdBadania->SetDataSet(&t);
    grdBadania->SetColumns(kolumny);
    auto* nieaktywna = new KolumnaNieaktywna(grdBadania);
    // These are grid columns, 0 and 1, not the field numbers 1 and 5. The delegate is owned by the
    // grid.
    grdBadania->setItemDelegateForColumn(0, nieaktywna);
    grdBadania->setItemDelegateForColumn(1, nieaktywna);
    // A Qt view gets a new selection model when its model is set, so the connection is made after
    // the data set is attached.
    connect(grdBadania->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { PokazUwagi(); });
    PokazUwagi();
}

void TdlgWynikiLabDoKarty::PokazUwagi()
{
    // The remarks are those of the data set's current record, and the box is emptied when there is
    // none.
    TQelClientDataSet& t = lab_->BadaniaWgRodzaju;
    mmUwagi->setPlainText(t.Active() && !t.IsEmpty() ? QString::fromStdString(FieldTextIfPresent(t, "UwagiBadania"))
                                                     : QString());
}

// Runs one gesture on the composer. The edit's text is loaded into it first, so what the user
// typed or deleted by hand is kept, and the result replaces the whole text with the cursor at its
// end. The column options are read at each gesture and affect only what is added from then on.
void TdlgWynikiLabDoKarty::Skladaj(const std::function<void(SkladWynikowLab&)>& gest)
{
    SkladWynikowLab& s = *sklad_;
    s.WKolumnach = chkWKolumnach->isChecked();
    s.IloscKolumn = cbIloscKolumn->currentText().toInt();
    s.UstawTekst(mmWynikiLab->toPlainText().toStdString());
    gest(s);
    mmWynikiLab->setPlainText(QString::fromStdString(s.Tekst()));
    mmWynikiLab->moveCursor(QTextCursor::End);
}

void TdlgWynikiLabDoKarty::KliknietoDate(int data)
{
    Skladaj([&](SkladWynikowLab& s) { s.DataWybrana(tabela_, data); });
}

void TdlgWynikiLabDoKarty::PodwojneKlikniecie(int wiersz, int kolumna)
{
    // Both coordinates of the view are translated, the column to a field number and the row to a
    // row of the data set, which is also its index in tabela_.wiersze.
    const int pole = grdBadania->Model().FieldIndexOf(kolumna);
    const int w = grdBadania->Model().DataSetRow(wiersz);
    Skladaj([&](SkladWynikowLab& s) {
        if (pole >= pierwszaData_)
            s.WartoscWybrana(tabela_, w, pole - pierwszaData_);
        else if (pole == kPolePomiaru)
            s.PomiarWybrany(tabela_, w);
        else if (pole == kPoleBadania)
            s.BadanieWybrane(tabela_, w);
    });
}

void TdlgWynikiLabDoKarty::Wyczysc()
{
    // The composer is reset together with the edit, so that it holds nothing of the text removed.
    sklad_->Wyczysc();
    mmWynikiLab->clear();
}

std::string TdlgWynikiLabDoKarty::Tekst() const
{
    return mmWynikiLab->toPlainText().toStdString();
}

void ZarejestrujWynikiLabDoKarty()
{
    // The check lets several callers ask for the registration without registering the name twice.
    if (!DialogFactoryRegistered("TdlgWynikiLabDoKarty"))
        RegisterDialogFactory("TdlgWynikiLabDoKarty", [] { return new TdlgWynikiLabDoKarty(); });
}

} // namespace qel
