/*
 * Two modal dialogs for chemotherapy data and the functions that run them. The first offers the
 * drugs given during the current service, runs the invoice allocation for the chosen one and lists
 * the module's preliminary invoice dataset. The second edits accommodation periods in its own
 * in-memory dataset, together with a performance score, and writes them back to the caller's list
 * only when accepted. Each free function creates its dialog, runs it and deletes it on success and
 * on failure alike. The chosen drug and the score outlive their dialogs in two function-level
 * statics.
 */
#include "dlgChemioterapia.h"

#include "QelActions.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Turns a null system module into an exception, so the callers can use the result as a reference
// without checking it.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("chemotherapy dialog opened before the system data module");
    return *system;
}

// Stays 0 until a drug dialog is accepted; a cancelled one leaves the previous key in place.
// Shared by the whole process.
std::int64_t& PamietanyProdukt()
{
    static std::int64_t value = 0;
    return value;
}

// Carries the score from Zatwierdz to PodajDaneZakwaterowania, which reads it right after an
// accepted dialog.
std::string& PamietanaOcena()
{
    static std::string value;
    return value;
}

// The column count comes from the headings, so code that fills the grid by column number depends
// on their order.
QTableWidget* Siatka(QWidget* parent, const char* name, const QStringList& naglowki)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setColumnCount(naglowki.size());
    g->setHorizontalHeaderLabels(naglowki);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Each line has the form code=description. The whole line is shown and the part before the sign
// becomes the item data: "2=abc" is displayed as it is and yields "2". A line without the sign is
// its own code, since substr with npos takes all of it.
void Wypelnij(QComboBox* box, const std::vector<std::string>& linie)
{
    box->clear();
    for (const std::string& l : linie) {
        const std::size_t eq = l.find('=');
        box->addItem(Q(l), Q(l.substr(0, eq)));
    }
}

} // namespace

// --- the drug and its purchase invoices ------------------------------------------------------

TdlgPobierzFakturyChemioterapii::TdlgPobierzFakturyChemioterapii(TdmSwiadczeniaPacjenta& modul, QWidget* parent)
    : TdlgDialogs(parent), FdmSwiadczeniaPacjenta(modul)
{
    setObjectName("dlgPobierzFakturyChemioterapii");
    setWindowTitle(QStringLiteral("Pobranie produktu leczniczego i listy faktur zakupu"));
    auto* gora = new QGridLayout;
    cbProdukt = new QComboBox(DataArea());
    cbProdukt->setObjectName("cbProdukt");
    gora->addWidget(new QLabel(QStringLiteral("Produkt leczniczy"), DataArea()), 0, 0);
    gora->addWidget(cbProdukt, 0, 1, 1, 3);
    lblPodano = new QLabel(DataArea());
    lblPodano->setObjectName("lblPodano");
    lblRozliczono = new QLabel(DataArea());
    lblRozliczono->setObjectName("lblRozliczono");
    gora->addWidget(new QLabel(QStringLiteral("Podano"), DataArea()), 1, 0);
    gora->addWidget(lblPodano, 1, 1);
    gora->addWidget(new QLabel(QStringLiteral("Rozliczono"), DataArea()), 1, 2);
    gora->addWidget(lblRozliczono, 1, 3);
    DataLayout()->addLayout(gora);
    grdFaktury = Siatka(DataArea(), "grdFaktury",
                        {"Nr faktury", "Lp", "Seria", "Ilość", "Subst.cz.", "Zostało", "Nazwa sprzedawcy", "NIP"});
    DataLayout()->addWidget(grdFaktury, 1);
    mmUwagi = new QPlainTextEdit(DataArea());
    mmUwagi->setObjectName("mmUwagi");
    mmUwagi->setReadOnly(true);
    mmUwagi->setMaximumHeight(70);
    DataLayout()->addWidget(mmUwagi);
    btnOK->setText(QStringLiteral("Pobierz"));
    // The accept action is tied to two form states that Pokaz sets: a drug is chosen and the grid
    // has at least one row.
    acnOK->SetActionStates("[FORM]\nJESTPRODUKT\nSADANE");
    // The allocation can throw, and an exception must not travel out of a slot into Qt's event
    // loop, so it is shown to the user here.
    connect(cbProdukt, &QComboBox::currentIndexChanged, this, [this](int i) {
        try {
            WybierzProdukt(i);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    resize(900, 420);
}

void TdlgPobierzFakturyChemioterapii::Install()
{
    TdlgDialogs::Install();
    auto& s = FdmSwiadczeniaPacjenta.SwiadczeniaPacjenta;
    auto& w = FdmSwiadczeniaPacjenta.FakturyZakupuWstepnie;
    if (!w.Active())
        w.CreateDataSet();
    // The dataset belongs to the module and outlives the dialog, so rows left from an earlier run
    // are removed before anything is shown.
    w.EmptyDataSet();
    FListaProduktow.clear();
    // Patient, stay and dates come from the current service row. Without one the list stays empty
    // and only the blank entry is offered.
    if (s.Active() && !s.IsEmpty())
        FListaProduktow = ProduktyPodaneChemii(System(), s.FieldByName("PACJENT").AsInteger(),
                                               s.FieldByName("POBYT").AsInteger(),
                                               s.FieldByName("DATA_OD").AsDateTime(), s.FieldByName("DATA_DO").AsDateTime());
    // Clearing and filling the box changes its current index; unblocked, that would run
    // WybierzProdukt on a half-filled list.
    cbProdukt->blockSignals(true);
    cbProdukt->clear();
    cbProdukt->addItem(QString(), QVariant::fromValue<qlonglong>(0));
    for (const ProduktChemii& p : FListaProduktow)
        cbProdukt->addItem(Q(p.Nazwa), QVariant::fromValue<qlonglong>(p.Klucz));
    cbProdukt->blockSignals(false);
    // A single drug is chosen at once: the index moves from 0 to 1, the signal runs WybierzProdukt
    // and that calls Pokaz. With none or several the blank entry stays current, so Pokaz has to be
    // called directly.
    if (FListaProduktow.size() == 1)
        cbProdukt->setCurrentIndex(1);
    else
        Pokaz();
}

// Index 0 is the blank entry and -1 means no entry; both give key 0, which matches no drug, so
// produkt_ stays 0 and no allocation is run.
void TdlgPobierzFakturyChemioterapii::WybierzProdukt(int indeks)
{
    const std::int64_t klucz = indeks > 0 ? cbProdukt->itemData(indeks).toLongLong() : 0;
    produkt_ = 0;
    mmUwagi->clear();
    for (const ProduktChemii& p : FListaProduktow)
        if (p.Klucz == klucz && klucz > 0) {
            produkt_ = klucz;
            const PrzydzialChemii wynik = PrzydzielFakturyChemii(System(), FdmSwiadczeniaPacjenta, p);
            // Converts an amount to units of measure and rounds it to 4 places before formatting:
            // 2.5 with 40 units each gives 100.
            auto jm = [&](const Decimal& d) {
                return Q(FormatNumber(RoundValue(4, d.ToDouble() * wynik.JednostekMiary), "### ### ##0.#"));
            };
            lblPodano->setText(jm(wynik.Podano));
            lblRozliczono->setText(jm(wynik.Rozliczono));
            mmUwagi->setPlainText(Q(JoinStrings(wynik.Uwagi, "\n")));
        }
    Pokaz();
}

// Rebuilds the grid from the dataset and then sets the form states from the result, so it must run
// after every change of drug or rows.
void TdlgPobierzFakturyChemioterapii::Pokaz()
{
    auto& w = FdmSwiadczeniaPacjenta.FakturyZakupuWstepnie;
    grdFaktury->setRowCount(0);
    int row = 0;
    if (w.Active())
        for (w.First(); !w.Eof(); w.Next()) {
            grdFaktury->insertRow(row);
            int c = 0;
            // Values are placed by position, so this list and the headings in the constructor have
            // to change together.
            for (const char* pole : {"NrFaktury", "NrPozycji", "Seria", "ILOSC_SUBST_CZ", "Ilosc_jm", "Pozostalo",
                                     "SprzedajacyNazwa", "SprzedajacyNIP"})
                grdFaktury->setItem(row, c++, new QTableWidgetItem(Q(w.FieldByName(pole).AsString())));
            ++row;
        }
    SetFormState("JESTPRODUKT", produkt_ > 0);
    SetFormState("SADANE", row > 0);
    SetFormState("EDIT", false);
    ActionList()->UpdateFormState(false, true);
}

bool WybierzProduktChemii(TdmSwiadczeniaPacjenta& modul)
{
    auto* dialog = new TdlgPobierzFakturyChemioterapii(modul);
    FormRef<TdlgPobierzFakturyChemioterapii> ref(dialog);
    bool ok = false;
    try {
        ok = ExecuteDialogInstance(ref.data(), {});
    } catch (...) {
        // The dialog has no parent here, so it is deleted by hand before the exception goes on.
        delete ref.data();
        throw;
    }
    // The key must be read before the dialog is deleted below.
    if (ok && ref)
        PamietanyProdukt() = ref->Produkt();
    delete ref.data();
    return ok;
}

std::int64_t OstatniProduktChemii()
{
    return PamietanyProdukt();
}

// --- accommodation -----------------------------------------------------------------------------

TdlgZakwaterowanie::TdlgZakwaterowanie(std::vector<TDaneZakwaterowania>& lista, TDateTime poczatek,
                                       TDateTime koniec, QWidget* parent)
    : TdlgDialogs(parent), vLista(lista), poczatek_(poczatek), koniec_(koniec)
{
    // The dialog keeps a reference to the caller's list, which must therefore outlive it. The
    // start and end dates are the bounds every period entered by the user is checked against.
    setObjectName("dlgZakwaterowanie");
    setWindowTitle(QStringLiteral("Dane zakwaterowania w chemio i radioterapii "));
    Zakwaterowania.Name = "Zakwaterowania";
    Zakwaterowania.AddField("KodMiejsca", TFieldType::ftString, 1);
    Zakwaterowania.AddField("DataOd", TFieldType::ftDateTime);
    Zakwaterowania.AddField("DataDo", TFieldType::ftDateTime);
    Zakwaterowania.AddField("OpisMiejsca", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    // Looks the description up by code, taking the text after the equals sign: for the line
    // "2=abc", code 2 shows "abc". An empty or unknown code shows a single space.
    Zakwaterowania.OnCalcFields = [](TQelFields& f) {
        std::string opis = " ";
        for (const std::string& l : KodyMiejscaZakwaterowania())
            if (l.substr(0, l.find('=')) == f.TextOf("KodMiejsca") && !f.TextOf("KodMiejsca").empty())
                opis = l.substr(l.find('=') + 1);
        f.FieldByName("OpisMiejsca").SetAsString(opis);
    };
    // Throwing here stops the post. The check is skipped while Install loads periods that already
    // exist.
    Zakwaterowania.BeforePost = [this](TQelClientDataSet& ds) {
        if (WCzasieImportu)
            return;
        // A missing date is passed to the check as 0.
        const std::string blad = SprawdzOkresZakwaterowania(
            {ds.FieldByName("KodMiejsca").AsString(),
             ds.FieldByName("DataOd").IsNull() ? 0 : ds.FieldByName("DataOd").AsDateTime(),
             ds.FieldByName("DataDo").IsNull() ? 0 : ds.FieldByName("DataDo").AsDateTime()},
            poczatek_, koniec_);
        if (!blad.empty())
            throw Error(blad);
    };
    Zakwaterowania.CreateDataSet();

    auto* gora = new QGridLayout;
    cbOcena = new QComboBox(DataArea());
    cbOcena->setObjectName("cbOcena");
    Wypelnij(cbOcena, SkalaOcenySprawnosci());
    gora->addWidget(new QLabel(QStringLiteral("Skala oceny sprawności według ZUBRODA-ECOG-WHO"), DataArea()), 0, 0);
    gora->addWidget(cbOcena, 0, 1, 1, 3);
    cbKodMiejsca = new QComboBox(DataArea());
    cbKodMiejsca->setObjectName("cbKodMiejsca");
    Wypelnij(cbKodMiejsca, KodyMiejscaZakwaterowania());
    // The blank entry makes index 0 mean "no code chosen", which Dodaj relies on when it resets
    // the box.
    cbKodMiejsca->insertItem(0, QString(), QString());
    deOd = new QDateEdit(DataArea());
    deOd->setObjectName("deOd");
    deDo = new QDateEdit(DataArea());
    deDo->setObjectName("deDo");
    gora->addWidget(new QLabel(QStringLiteral("Kod miejsca"), DataArea()), 1, 0);
    gora->addWidget(cbKodMiejsca, 1, 1);
    gora->addWidget(deOd, 1, 2);
    gora->addWidget(deDo, 1, 3);
    DataLayout()->addLayout(gora);
    auto* przyciski = new QHBoxLayout;
    for (auto [tekst, akcja] : std::vector<std::pair<QString, void (TdlgZakwaterowanie::*)()>>{
             {QStringLiteral("Dodaj"), &TdlgZakwaterowanie::Dodaj},
             {QStringLiteral("Zapisz"), &TdlgZakwaterowanie::ZapiszOkres},
             {QStringLiteral("Usuń"), &TdlgZakwaterowanie::Usun}}) {
        auto* b = new QPushButton(tekst, DataArea());
        // The member pointer is copied into the lambda, because the vector it comes from is gone
        // once the loop ends while the button lives on.
        connect(b, &QPushButton::clicked, this, [this, akcja = akcja] {
            try {
                (this->*akcja)();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        });
        przyciski->addWidget(b);
    }
    przyciski->addStretch(1);
    DataLayout()->addLayout(przyciski);
    grdOkresy = Siatka(DataArea(), "grdOkresy", {"Opis miejsca", "Data od", "Data do"});
    DataLayout()->addWidget(grdOkresy, 1);
    // Accepting is tied to the EDIT state, which Dodaj sets and ZapiszOkres and Usun clear.
    // Zatwierdz runs before the action itself, so the caller's list is filled by the time the
    // dialog returns.
    acnOK->SetActionStates("[FORM]\n!EDIT");
    acnOK->BeforeExecute = [this](TQelAction&) { Zatwierdz(); };
    resize(760, 380);
}

void TdlgZakwaterowanie::Install()
{
    TdlgDialogs::Install();
    // Periods from the caller are loaded without the range check, so one that would now be refused
    // can still be opened and corrected.
    WCzasieImportu = true;
    Zakwaterowania.EmptyDataSet();
    for (const TDaneZakwaterowania& o : vLista) {
        Zakwaterowania.Append();
        Zakwaterowania.FieldByName("KodMiejsca").SetAsString(o.vKod);
        Zakwaterowania.FieldByName("DataOd").SetAsDateTime(o.vPoczatek);
        Zakwaterowania.FieldByName("DataDo").SetAsDateTime(o.vKoniec);
        Zakwaterowania.Post();
    }
    WCzasieImportu = false;
    // The first dialog argument is the score code, trimmed before the search. A code that is not
    // on the scale gives -1 and falls back to the first entry.
    const int i = cbOcena->findData(Q(Trim(ArgsAsString(0))));
    cbOcena->setCurrentIndex(i < 0 ? 0 : i);
    Pokaz();
}

void TdlgZakwaterowanie::Dodaj()
{
    // An unsaved period is saved first. If it is refused, the exception leaves before Append and
    // the user stays on that row.
    if (Zakwaterowania.State() == TDataSetState::dsInsert || Zakwaterowania.State() == TDataSetState::dsEdit)
        ZapiszOkres();
    Zakwaterowania.Append();
    Zakwaterowania.FieldByName("DataOd").SetAsDateTime(DateOf(poczatek_));
    Zakwaterowania.FieldByName("DataDo").SetAsDateTime(DateOf(koniec_));
    // The editors are not bound to the dataset, so they are set by hand to the same defaults: no
    // code and the whole allowed span, with the time of day cut off.
    cbKodMiejsca->setCurrentIndex(0);
    deOd->setDate(ToQDate(DateOf(poczatek_)));
    deDo->setDate(ToQDate(DateOf(koniec_)));
    SetFormState("EDIT", true);
    ActionList()->UpdateFormState(false, true);
}

void TdlgZakwaterowanie::ZapiszOkres()
{
    // With no row being entered, the dataset's current row is opened for change; an empty dataset
    // leaves nothing to save.
    if (Zakwaterowania.State() != TDataSetState::dsInsert && Zakwaterowania.State() != TDataSetState::dsEdit) {
        if (Zakwaterowania.IsEmpty())
            return;
        Zakwaterowania.Edit();
    }
    // All three values are set before the post, since BeforePost checks them together.
    Zakwaterowania.FieldByName("KodMiejsca").SetAsString(cbKodMiejsca->currentData().toString().toStdString());
    Zakwaterowania.FieldByName("DataOd").SetAsDateTime(FromQDate(deOd->date()));
    Zakwaterowania.FieldByName("DataDo").SetAsDateTime(FromQDate(deDo->date()));
    // A refused period stays in edit.
    Zakwaterowania.Post();
    // Reached only when the post succeeded; a refusal leaves the EDIT state and the grid as they
    // were.
    SetFormState("EDIT", false);
    Pokaz();
}

// A row still in entry is cancelled, not deleted: a new one disappears and a changed one returns
// to its former values.
void TdlgZakwaterowanie::Usun()
{
    if (Zakwaterowania.State() == TDataSetState::dsInsert || Zakwaterowania.State() == TDataSetState::dsEdit)
        Zakwaterowania.Cancel();
    else if (!Zakwaterowania.IsEmpty())
        Zakwaterowania.Delete();
    SetFormState("EDIT", false);
    Pokaz();
}

// Walks the whole dataset and so moves its cursor; the callers post or cancel any pending row
// first.
void TdlgZakwaterowanie::Pokaz()
{
    grdOkresy->setRowCount(0);
    int row = 0;
    for (Zakwaterowania.First(); !Zakwaterowania.Eof(); Zakwaterowania.Next()) {
        grdOkresy->insertRow(row);
        grdOkresy->setItem(row, 0, new QTableWidgetItem(Q(Zakwaterowania.FieldByName("OpisMiejsca").AsString())));
        grdOkresy->setItem(row, 1, new QTableWidgetItem(ToQDate(Zakwaterowania.FieldByName("DataOd").AsDateTime())
                                                            .toString(QStringLiteral("yyyy-MM-dd"))));
        grdOkresy->setItem(row, 2, new QTableWidgetItem(ToQDate(Zakwaterowania.FieldByName("DataDo").AsDateTime())
                                                            .toString(QStringLiteral("yyyy-MM-dd"))));
        ++row;
    }
    ActionList()->UpdateFormState(false, true);
}

// Gives the code before the equals sign, not the displayed line.
std::string TdlgZakwaterowanie::Ocena() const
{
    return cbOcena->currentData().toString().toStdString();
}

// The only place that changes the caller's list, which is why cancelling the dialog leaves it as
// it was.
void TdlgZakwaterowanie::Zatwierdz()
{
    vLista.clear();
    for (Zakwaterowania.First(); !Zakwaterowania.Eof(); Zakwaterowania.Next())
        vLista.push_back({Zakwaterowania.FieldByName("KodMiejsca").AsString(),
                          Zakwaterowania.FieldByName("DataOd").AsDateTime(),
                          Zakwaterowania.FieldByName("DataDo").AsDateTime()});
    PamietanaOcena() = Ocena();
}

// The end date comes before the start here, while the constructor takes the start first. Both have
// the same type, so a swapped pair would compile unnoticed.
bool PodajDaneZakwaterowania(std::vector<TDaneZakwaterowania>& lista, std::string& ocena, TDateTime koniec,
                             TDateTime poczatek)
{
    FormRef<TdlgZakwaterowanie> ref(new TdlgZakwaterowanie(lista, poczatek, koniec));
    DialogOptions options;
    options.args = {Arg(ocena)};
    bool ok = false;
    try {
        ok = ExecuteDialogInstance(ref.data(), options);
    } catch (...) {
        delete ref.data();
        throw;
    }
    // The score is replaced only on acceptance; the list was already written by Zatwierdz through
    // its reference.
    if (ok)
        ocena = PamietanaOcena();
    delete ref.data();
    return ok;
}

} // namespace qel
