/*
 * Provides two search windows built on the same template. The first picks a service: its controls
 * become conditions, the matching contract products are read first to refill the product box, and
 * then the list itself is read with the product still chosen. The second picks a special
 * settlement code and shows the coefficients that belong to the current row, reading them again as
 * the row changes. The first creates its own data module, while the second borrows one from the
 * visit handed over as the parameter object, so Install must run before data is opened in either.
 */
#include "sSwiadczenia.h"

#include "QelActions.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oDaneWizytyPrzychodni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Fails with an exception rather than handing on a null module, so the code below can use the
// result directly.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("look-up window opened before the system data module");
    return *system;
}

} // namespace

// --- services ---------------------------------------------------------------------------

TskSwiadczenia::TskSwiadczenia(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skSwiadczenia");
    // The caption as the program has always shown it.
    setWindowTitle(QStringLiteral("Wybór świadczeia NFZ"));
    SeekEdit()->hide();
    ResultKeyField = "KLUCZSWIADCZENIA";
    GridColumns = {{"SYMBOLSWIADCZENIA", "Symbol"},
                   {"Nazwa", "Nazwa"},
                   {"PUNKTY", "P-kty"},
                   {"WYROZNIK", "Wyr"},
                   {"OpisProduktu", "Produkt kontraktu NFZ"}};

    auto* panel = new QGridLayout;
    cbDlaZakladu = new QCheckBox(QStringLiteral("Dla zakładu"), Client());
    cbDlaZakladu->setObjectName("cbDlaZakladu");
    cbTylkoPunkty = new QCheckBox(QStringLiteral("Tylko z punktami"), Client());
    cbTylkoPunkty->setObjectName("cbTylkoPunkty");
    cbTylkoProdukty = new QCheckBox(QStringLiteral("Tylko produkty kontraktu NFZ"), Client());
    cbTylkoProdukty->setObjectName("cbTylkoProdukty");
    panel->addWidget(cbDlaZakladu, 0, 0, 1, 2);
    panel->addWidget(cbTylkoPunkty, 0, 2);
    panel->addWidget(cbTylkoProdukty, 0, 3);
    auto edit = [&](const char* name, const QString& label, int column) {
        auto* e = new QLineEdit(Client());
        e->setObjectName(name);
        auto* l = new QLabel(label, Client());
        l->setBuddy(e);
        panel->addWidget(l, 1, column);
        panel->addWidget(e, 1, column + 1);
        e->installEventFilter(this);
        // Only e and the window are captured, both by value, since the locals of this helper are
        // gone when Enter is pressed.
        connect(e, &QLineEdit::returnPressed, this, [this, e] {
            try {
                SeekEnter(e);
            } catch (const std::exception& ex) {
                ShowActionError(ex);
            }
        });
        return e;
    };
    edSymbol = edit("edSymbol", QStringLiteral("w &Symbolu"), 0);
    edNazwa = edit("edNazwa", QStringLiteral("w &Nazwie"), 2);
    cbProdukt = new QComboBox(Client());
    cbProdukt->setObjectName("cbProdukt");
    auto* produktLabel = new QLabel(QStringLiteral("Produkt"), Client());
    produktLabel->setBuddy(cbProdukt);
    panel->addWidget(produktLabel, 2, 0);
    panel->addWidget(cbProdukt, 2, 1, 1, 3);
    ClientLayout()->insertLayout(0, panel);

    for (QCheckBox* box : {cbDlaZakladu, cbTylkoPunkty, cbTylkoProdukty})
        connect(box, &QCheckBox::toggled, this, [this] { Search(); });
    // OpenData clears and refills this box, which emits index changes. Without the flag each of
    // them would start a new search in the middle of the read that caused it.
    connect(cbProdukt, &QComboBox::currentIndexChanged, this, [this] {
        if (!wypelnianie_)
            Search();
    });
}

TskSwiadczenia::~TskSwiadczenia() = default;

void TskSwiadczenia::Search()
{
    if (!Installed())
        return;
    try {
        // The "*" is only a marker: a non-empty SeekText keeps OpenData out of its short branch,
        // so the conditions are taken from the controls again. It is cleared on success and on
        // failure alike, or later plain refreshes would take the long way too.
        SeekText = "*";
        RefreshData();
        SeekText.clear();
    } catch (const std::exception& e) {
        SeekText.clear();
        ShowActionError(e);
    }
}

bool TskSwiadczenia::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving either edit searches with its text and keeps it. Moving from the symbol to the name
    // therefore reads the list again even when nothing was typed.
    if (event->type() == QEvent::FocusOut && (watched == edSymbol || watched == edNazwa) && Installed())
        Search();
    return TqelSeekForm::eventFilter(watched, event);
}

void TskSwiadczenia::Install()
{
    const bool first = !Installed();
    // On a repeated Install every tick changed by code would otherwise run Search before the unit
    // and date are set.
    for (QCheckBox* box : {cbDlaZakladu, cbTylkoPunkty, cbTylkoProdukty})
        box->blockSignals(true);
    // The ticks get their starting values once, so the user's later choices survive reopening.
    // Argument 5 is inverted: true leaves "Tylko z punktami" unticked.
    if (first) {
        dm_ = std::make_unique<TdmSwiadczenia>(System());
        warunki_.SetState("SZUKANIE");
        warunki_.FieldByName("Aktywne").SetAsString("T");
        cbDlaZakladu->setChecked(true);
        cbTylkoPunkty->setChecked(!ArgsAsBoolean(5));
        cbTylkoProdukty->setChecked(false);
    }
    warunki_.FieldByName("zaklad").SetAsInteger(ArgsAsInteger(1));
    cbDlaZakladu->setText(ArgsAsString(2).empty() ? QStringLiteral("Dla zakładu") : Q(ArgsAsString(2)));
    // The date arrives as a whole day number, so the StanNa condition carries no time of day.
    warunki_.FieldByName("StanNa").SetValue(Variant::FromDateTime(static_cast<TDateTime>(ArgsAsInteger(3))));
    warunki_.FieldByName("TypJGP").SetAsInteger(0);
    // A blank symbol argument leaves the text of the previous opening in place, and that text then
    // narrows the list again.
    if (const std::string symbol = Trim(ArgsAsString(4)); !symbol.empty())
        edSymbol->setText(Q(symbol));
    const std::string dodatek = ArgsAsString(6);
    setWindowTitle(QStringLiteral("Wybór świadczeia NFZ") + (dodatek.empty() ? QString() : " - " + Q(dodatek)));
    for (QCheckBox* box : {cbDlaZakladu, cbTylkoPunkty, cbTylkoProdukty})
        box->blockSignals(false);
    // Passing false always takes the full path, which a reused window needs because the unit, date
    // or symbol may have changed.
    OpenData(false);
    TqelSeekForm::Install();
    edSymbol->setFocus();
}

// ProduktKontraktu is left out on purpose: OpenData needs it empty for the first read and set for
// the second.
void TskSwiadczenia::FillConditions()
{
    warunki_.FieldByName("DlaZakladu").SetAsBoolean(cbDlaZakladu->isChecked());
    warunki_.FieldByName("TylkoPunkty").SetAsBoolean(cbTylkoPunkty->isChecked());
    warunki_.FieldByName("TylkoProduktyKontraktu").SetAsBoolean(cbTylkoProdukty->isChecked());
    warunki_.FieldByName("Symbol").SetAsString(edSymbol->text().trimmed().toStdString());
    warunki_.FieldByName("Nazwa").SetAsString(edNazwa->text().trimmed().toStdString());
}

void TskSwiadczenia::OpenData(bool refresh)
{
    TQelClientDataSet& list = dm_->WykazSwiadczen;
    // This path uses the conditions as the last full read left them; texts typed since then are
    // not picked up, and the product box is not refilled.
    if (refresh && SeekText.empty() && !SeekObject && list.Active()) {
        // Only the open list is read again.
        list.Close();
        dm_->WykazSwiadczenOtworz(warunki_);
        return;
    }
    FillConditions();
    // The choice is remembered before the box is cleared, so that it can be looked up among the
    // new products.
    const QString wybrany = cbProdukt->currentData().toString();
    // The products of the same selection, without the product condition.
    warunki_.FieldByName("ProduktKontraktu").SetAsString("");
    TQelClientDataSet produkty;
    // The temporary dataset needs a provider of its own. On both ways out it is closed and
    // detached before the provider is freed, so it does not keep a pointer to a freed provider.
    TQelSqlProvider* provider = System().NewProvider();
    produkty.SetProvider(provider);
    wypelnianie_ = true;
    try {
        dm_->WykazSwiadczenOtworz(warunki_, &produkty);
        cbProdukt->clear();
        cbProdukt->addItem(QString(), QString());
        for (produkty.First(); !produkty.Eof(); produkty.Next()) {
            const QString kod = Q(Trim(produkty.FieldByName("KOD_PROD").AsString()));
            // Code "A1" with the name "Porada" is shown as "A1=Porada" and stores "A1", the value
            // later used as the condition.
            cbProdukt->addItem(kod + "=" + Q(Trim(produkty.FieldByName("NAZWA_PROD").AsString())), kod);
        }
        // A product that no longer matches the other conditions falls back to the empty row 0, and
        // the list is then read without a product condition.
        const int i = cbProdukt->findData(wybrany);
        cbProdukt->setCurrentIndex(i < 0 ? 0 : i);
    } catch (...) {
        // The flag must be lowered here as well, or the product box would stop starting searches
        // after one failed read.
        wypelnianie_ = false;
        produkty.Close();
        produkty.SetProvider(nullptr);
        System().FreeProvider(provider);
        throw;
    }
    wypelnianie_ = false;
    produkty.Close();
    produkty.SetProvider(nullptr);
    System().FreeProvider(provider);
    // The second read uses the choice that survived the refill, not the one made before it, so the
    // list agrees with what the box shows.
    warunki_.FieldByName("ProduktKontraktu").SetAsString(cbProdukt->currentData().toString().toStdString());
    list.Close();
    dm_->WykazSwiadczenOtworz(warunki_);
}

// --- special settlements ---------------------------------------------------------------

TskSpecRozliczenie::TskSpecRozliczenie(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skSpecRozliczenie");
    setWindowTitle(QStringLiteral("Wybór specjalnego rozliczenia"));
    SeekEdit()->hide();
    ResultKeyField = "KOD";
    GridColumns = {{"KOD", "Kod"}, {"SPOSOB", "Sposób"}, {"NAZWA", "Opis"}};

    auto* panel = new QGridLayout;
    edKod = new QLineEdit(Client());
    edKod->setObjectName("edKod");
    auto* label = new QLabel(QStringLiteral("&Kod"), Client());
    label->setBuddy(edKod);
    panel->addWidget(label, 0, 0);
    panel->addWidget(edKod, 0, 1);
    ClientLayout()->insertLayout(0, panel);
    edKod->installEventFilter(this);
    // textEdited reports only the user's typing. Clearing the edit when focus leaves therefore
    // starts no search and keeps the row that was found.
    connect(edKod, &QLineEdit::textEdited, this, [this](const QString& text) {
        try {
            SzukajKodu(text);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });

    gridWsp = new QTableWidget(Client());
    gridWsp->setObjectName("gridWsp");
    gridWsp->setColumnCount(1);
    gridWsp->setHorizontalHeaderLabels({QStringLiteral("Współczynnik")});
    gridWsp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->addWidget(gridWsp);
    // Rows count from 0 and records from 1, so row 2 selects record 3. The bounds check also drops
    // row -1, which Qt reports when no cell is current.
    connect(Grid(), &QTableWidget::currentCellChanged, this, [this](int row) {
        TQelClientDataSet* ds = DataSet();
        if (!Installed() || !ds || !ds->Active() || row < 0 || row >= ds->RecordCount())
            return;
        ds->SetRecNo(row + 1);
        try {
            WczytajWspolczynniki();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
}

TQelClientDataSet* TskSpecRozliczenie::DataSet() const
{
    return dm_ ? &dm_->SpecRozliczenie : nullptr;
}

bool TskSpecRozliczenie::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edKod) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Moving the focus to the grid makes the edit lose it, which clears the code typed so
            // far. Enter with Shift is not taken here and goes on to the template.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & Qt::ShiftModifier)) {
                Grid()->setFocus();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut)
            edKod->clear();
    }
    return TqelSeekForm::eventFilter(watched, event);
}

void TskSpecRozliczenie::Install()
{
    TQelOpenDataObject* obiekt = ParamObject();
    // The window has no data source of its own; the parameter object must carry the module under
    // this name. The code below uses modul unchecked, so the call for a missing one must not
    // return.
    auto* modul = obiekt ? obiekt->GetQelObjectAs<SwiadczeniaPacjentaObiekt>("dmSwiadczeniaPacjenta") : nullptr;
    if (!modul)
        FunkcjaNiedostepna("świadczenia pacjenta wizyty");
    dm_ = modul->modul;
    data_ = static_cast<TDateTime>(ArgsAsInteger(0));
    wiek_ = ArgsAsInteger(1);
    // The unit's referral indicators, from its settings text.
    w1_ = w2_ = 0;
    // The indicators stay 0 unless the parameter object is a visit whose unit record is open, not
    // empty and has a DANE field. Resetting them first keeps the values of an earlier unit from
    // carrying over.
    if (auto* wizyta = dynamic_cast<DaneWizytyPrzychodni*>(obiekt))
        if (TdmZaklady* zaklady = wizyta->dmZaklady(); zaklady && zaklady->Zaklady.Active() &&
                                                       !zaklady->Zaklady.IsEmpty() && zaklady->Zaklady.FindField("DANE")) {
            const TQelParamList ustawienia(zaklady->Zaklady.FieldByName("DANE").AsString());
            w1_ = ustawienia.ReadAsFloat("Wskazniki", "WskeSkierowan1");
            w2_ = ustawienia.ReadAsFloat("Wskazniki", "WskeSkierowan2");
        }
    // The borrowed module may already have its code list open, and then it is used as it stands.
    OpenData(false);
    // Each opening starts at the first code.
    dm_->SpecRozliczenie.First();
    TqelSeekForm::Install();
    // The coefficients are read explicitly because the grid's handler ignores row changes until
    // the window is installed, and a reopening on the same row may bring another date or age
    // without any change of cell.
    WczytajWspolczynniki();
}

void TskSpecRozliczenie::OpenData(bool refresh)
{
    if (!dm_->SpecRozliczenie.Active() || refresh)
        dm_->SpecRozliczenieOtworz();
}

void TskSpecRozliczenie::WczytajWspolczynniki()
{
    auto& kody = dm_->SpecRozliczenie;
    // Without a current code the coefficient grid is emptied, so it does not go on showing those
    // of an earlier code.
    if (!kody.Active() || kody.IsEmpty()) {
        gridWsp->setRowCount(0);
        return;
    }
    dm_->SpecRozliczenieWspOtworz(Trim(kody.FieldByName("KOD").AsString()), data_, wiek_, w1_, w2_);
    PokazWspolczynniki();
}

void TskSpecRozliczenie::PokazWspolczynniki()
{
    auto& w = dm_->SpecRozliczenieWsp;
    gridWsp->setRowCount(0);
    if (!w.Active())
        return;
    int row = 0;
    // The grid grows by one row per record: three records end with a row count of 3 and cells 0 to
    // 2. The grid takes ownership of the items. The dataset is then moved back to its first record
    // to match the cell made current.
    for (w.First(); !w.Eof(); w.Next()) {
        gridWsp->setRowCount(row + 1);
        gridWsp->setItem(row++, 0, new QTableWidgetItem(Q(w.FieldByName("WSPOLCZYNNIK").AsString())));
    }
    w.First();
    if (row > 0)
        gridWsp->setCurrentCell(0, 0);
}

// Finds the first code that starts with the typed text, ignoring case and outer spaces: "a1"
// becomes "A1" and matches "A12" but not "BA1".
void TskSpecRozliczenie::SzukajKodu(const QString& text)
{
    auto& kody = dm_->SpecRozliczenie;
    const std::string szukany = UpperCase(Trim(text.toStdString()));
    // An empty text is a prefix of every code and would jump to the first row, so it is left out.
    if (szukany.empty() || !kody.Active())
        return;
    // Values are read by row index, so the current record stays put during the scan; it moves only
    // through the grid's handler once a match is made current.
    for (int i = 0; i < kody.RecordCount(); ++i) {
        const std::string kod = UpperCase(Trim(kody.ValueAt(i, kody.FieldIndex("KOD")).AsString()));
        if (kod.rfind(szukany, 0) == 0) {
            Grid()->setCurrentCell(i, 0);
            return;
        }
    }
    // With no match the current row stays as it was, and the edit's handler shows the message.
    throw Error("Brak podanego kodu");
}

} // namespace qel
