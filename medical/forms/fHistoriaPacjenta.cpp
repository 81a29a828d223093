/*
 * Shows one patient's procedures, visits and ward stays on three notebook pages, without any
 * editing of the data. Install takes the visit context from the parameter object, builds the data
 * object and the pages the first time and reloads the lists each time. An observer on each list
 * notices a move to another row, lets the stays follow if that list is the leading one, and runs
 * the list's change method to refresh what depends on the row. The flag otwieranie_ mutes the
 * observers while lists are being opened, so the opening code calls the change method itself
 * afterwards.
 */
#include "fHistoriaPacjenta.h"

#include "EdytorMemo.h"
#include "HistoriaPacjenta.h"
#include "QelFieldValues.h"
#include "StronyMemo.h"
#include "WykazRuchuOddzialowego.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oVovarevared.h"

#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// IsEmpty is asked only of an open dataset, so a closed one simply counts as having no row.
bool JestWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// Entering a grid makes its list the leading one.
class WejscieDoGrida : public QObject {
public:
    // The filter becomes a child of the grid it watches, so Qt deletes the two together and the
    // callers may drop the result of new.
    WejscieDoGrida(QWidget* grid, std::function<void()> wejscie) : QObject(grid), wejscie_(std::move(wejscie))
    {
        grid->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            wejscie_();
        // False lets the event travel on, so the grid still handles its own focus; true would
        // swallow it.
        return false;
    }

private:
    std::function<void()> wejscie_;
};

// Appends the page, so the order of the calls fixes the tab indexes that the form counts on later.
QWidget* Strona(QTabWidget* zakladki, const char* nazwa, const char* tytul)
{
    auto* s = new QWidget(zakladki);
    s->setObjectName(nazwa);
    zakladki->addTab(s, QString::fromUtf8(tytul));
    return s;
}

// Adds a read-only edit bound to one field, with the widget under the layout as its parent. The
// object name is built from the field: "MKPM" gives "edMKPM". An empty caption makes the row read
// as a continuation of the one above.
TQelDBEdit* Pole(QFormLayout* l, const char* tytul, TQelClientDataSet* ds, const char* pole)
{
    auto* e = new TQelDBEdit(l->parentWidget());
    e->setObjectName(QString("ed") + pole);
    e->SetDataSource(ds, pole);
    e->SetReadOnly(true);
    l->addRow(QString::fromUtf8(tytul), e);
    return e;
}

// Works like Pole for long texts, with "me" in front of the name. A layout that is not yet on a
// widget gives a memo without a parent, which is adopted once the layout joins a page's layout;
// the rehabilitation page relies on this.
TQelDBMemo* Tekst(QFormLayout* l, const char* tytul, TQelClientDataSet* ds, const char* pole)
{
    auto* m = new TQelDBMemo(l->parentWidget());
    m->setObjectName(QString("me") + pole);
    m->SetDataSource(ds, pole);
    m->SetReadOnly(true);
    l->addRow(QString::fromUtf8(tytul), m);
    return m;
}

// A code with its description beside it.
void Kod(QFormLayout* l, const std::string& tytul, TQelClientDataSet* ds, const std::string& pole,
         const std::string& opis)
{
    auto* w = new QWidget(l->parentWidget());
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* k = new TQelDBEdit(w);
    k->setObjectName(QString::fromStdString("ed" + pole));
    k->SetDataSource(ds, pole);
    k->SetReadOnly(true);
    k->setMaximumWidth(80);
    h->addWidget(k);
    // With an empty opis the row holds the code alone, as for the ward stays. Otherwise the
    // description takes the remaining width, the code being held to 80 pixels.
    if (!opis.empty()) {
        auto* o = new TQelDBEdit(w);
        o->setObjectName(QString::fromStdString("ed" + opis));
        o->SetDataSource(ds, opis);
        o->SetReadOnly(true);
        h->addWidget(o, 1);
    }
    l->addRow(QString::fromStdString(tytul), w);
}

} // namespace

// The structured description of a record: its form set's pages added after
// the fixed pages of a notebook, read-only.
struct TfrmHistoriaPacjenta::Opis {
    // Binds the editor to two fields of one dataset: DANE holds the described values and ZESTAW
    // the form set that decides on the pages. The notebook and ds are not owned and must outlive
    // this object.
    Opis(QTabWidget* zakladki, TQelClientDataSet& ds, TobjDaneWizyty* obj) : strony(zakladki)
    {
        rekord.Name = "OpisMemo";
        rekord.SetDataSource(&ds);
        rekord.SetDataField("DANE");
        edytor.SetPageControl(&strony);
        edytor.SetQelMemoRecordDataSet(&rekord);
        edytor.SetReadOnly(true);
        // Only a context that is a TobjPrzychodni takes part in reading the set; for another type,
        // or for null, the cast gives null and nothing is called.
        edytor.OnOdczytZestawu = [obj](TQelMemoEditObject& e) {
            if (auto* p = dynamic_cast<TobjPrzychodni*>(obj))
                p->OdczytZestawu(e);
        };
        edytor.SetDataSource(&ds);
        edytor.SetDataField("ZESTAW");
    }
    // The set is emptied while its pages and datasets still exist. After the body the members die
    // in reverse order of declaration, so edytor goes before the rekord and strony it points to;
    // keep the declarations in this order.
    ~Opis()
    {
        edytor.SetZestaw("");
        edytor.SetDataSource(nullptr);
        rekord.SetDataSource(nullptr);
    }
    TStronyMemo strony;
    TQelMemoRecordDataSet rekord;
    TQelMemoEditObject edytor;
};

// A list's current row: a new one keeps the stays in step and refreshes
// what hangs on it.
struct TfrmHistoriaPacjenta::Obserwator {
    TQelClientDataSet* ds = nullptr;
    // The number given by AddDataObserver, needed to take the observer off again.
    int id = 0;
    // The position last acted upon, -1 for a closed list. Starting as closed makes the first
    // notification from an open list, once openings are over, count as a change.
    int rekord = -1;
    bool aktywny = false;
};

// One tick shared by all instances of the form, false at the start. The reference lets the check
// box's handler assign through it.
bool& TfrmHistoriaPacjenta::TylkoBiezacyDozodor()
{
    static bool tylko = false;
    return tylko;
}

// Builds only the frame: three empty pages, the bottom row and the two actions. The first Install
// fills the pages, because their controls need datasets that exist only once the parameter object
// is known.
TfrmHistoriaPacjenta::TfrmHistoriaPacjenta(QWidget* parent) : TqelForm(parent)
{
    setObjectName("frmHistoriaPacjenta");
    setWindowTitle(QStringLiteral("Historia pacjenta"));
    resize(1000, 700);
    auto* l = new QVBoxLayout(this);
    lblPacjent = new QLabel(this);
    lblPacjent->setObjectName("lblPacjent");
    l->addWidget(lblPacjent);
    pcHistoria = new QTabWidget(this);
    pcHistoria->setObjectName("pcHistoria");
    l->addWidget(pcHistoria, 1);

    tsProcedury = Strona(pcHistoria, "tsProcedury", "Procedury : badania, zuzuzed, operacje, ...");
    tsWizyty = Strona(pcHistoria, "tsWizyty", "Pobyty w dozodorach lekarskich");
    tsOddzialy = Strona(pcHistoria, "tsOddzialy", "Pobyty na oddziałach szpitalnych");

    auto* dol = new QHBoxLayout;
    edOpisPobytu = new TQelDBEdit(this);
    edOpisPobytu->setObjectName("edOpisPobytu");
    edOpisPobytu->setReadOnly(true);
    dol->addWidget(edOpisPobytu, 1);
    btnZalaczniki = new QPushButton(QStringLiteral("Załączniki"), this);
    btnZalaczniki->setObjectName("btnZalaczniki");
    dol->addWidget(btnZalaczniki);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    dol->addWidget(btnOK);
    l->addLayout(dol);

    actZalaczniki = new TQelAction(QStringLiteral("Załączniki"), ActionList());
    actZalaczniki->setObjectName("actZalaczniki");
    // The action depends on the form state ZALACZNIKI, which ActionListQelTestForm sets from the
    // current record.
    actZalaczniki->SetActionStates("[FORM]\nZALACZNIKI");
    actZalaczniki->OnExecute = [this](TQelAction&) { Zalaczniki(); };
    actZalaczniki->LinkControl(btnZalaczniki);
    connect(btnZalaczniki, &QPushButton::clicked, actZalaczniki, &QAction::trigger);

    actKoniec = new TQelAction(QStringLiteral("OK"), ActionList());
    actKoniec->setObjectName("actKoniec");
    actKoniec->OnExecute = [this](TQelAction&) {
        if (IsModalForm())
            SetModalResult(ModalResult::OK);
        else
            close();
    };
    connect(btnOK, &QPushButton::clicked, actKoniec, &QAction::trigger);

    // Connected after the three pages were added, so adding them does not touch the leading list.
    // Tabs count from 0 and lists from 1: the visits' tab, index 1, makes list 2 leading. Index -1
    // means no current page and is ignored.
    connect(pcHistoria, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0)
            UstawProwadzaca(i + 1);
    });
}

// Left to C++ and Qt, the members would die before the child widgets, and the controls would be
// bound to dead datasets. Odlacz comes first because the description editors still use notebooks
// that lie inside pcHistoria.
TfrmHistoriaPacjenta::~TfrmHistoriaPacjenta()
{
    Odlacz();
    // The data-aware controls go before the datasets they show.
    delete pcHistoria;
    // This edit sits in the bottom row, outside the notebook, but it shows the stays dataset and
    // so must also go before dane_.
    delete edOpisPobytu;
    dane_.reset();
}

void TfrmHistoriaPacjenta::Odlacz()
{
    // The observers come off while the datasets are alive, and before clear() frees the Obserwator
    // objects their callbacks point to.
    for (auto& o : obserwatorzy_)
        o->ds->RemoveDataObserver(o->id);
    obserwatorzy_.clear();
    procedura_.reset();
    badanie_.reset();
    badanieOddzialu_.reset();
    for (TQelDBGrid* g : {gProcedury, gWizyty, gOddzialy})
        if (g)
            g->SetDataSet(nullptr);
}

// Runs once, from the first Install, when dane_ already exists. The page gets its layout here, and
// a widget can hold only one, so the method must not run twice on the same page.
void TfrmHistoriaPacjenta::UtworzStronyProcedur()
{
    DaneHistoriiPacjenta& d = *dane_;
    TQelClientDataSet* w = &d.dmHistoria().WykazHistorii;
    auto* l = new QVBoxLayout(tsProcedury);
    auto* gora = new QHBoxLayout;
    auto* lbRodzaj = new QLabel(QStringLiteral("Rodzaj procedury"), tsProcedury);
    cbRodzaj = new TQelComboBox(tsProcedury);
    cbRodzaj->setObjectName("cbRodzaj");
    // An entry is a code and a name divided by "=": choosing "Z=Zabieg" puts Z into
    // WarunkiHistorii and Zabieg into OpisWarunkow.
    cbRodzaj->SetLocalDictionary({"=", "B=Badanie lekarskie", "L=Badanie laboratoryjne", "G=Badanie diagnostyczne",
                                  "Z=Zabieg", "O=Operacja"});
    cbRodzaj->RegisterOpenDataObject("OpisWarunkow", "WarunkiHistorii", lbRodzaj, &d.Warunki);
    cbRodzaj->OnChange = [this](TQelComboBox&) {
        // The bound fields follow the choice once the handler ran.
        dane_->Warunki.FieldByName("WarunkiHistorii").SetAsString(cbRodzaj->GetValue());
        dane_->Warunki.FieldByName("OpisWarunkow").SetAsString(cbRodzaj->GetName());
        // Reopening may move the list's position more than once; with the flag up the observer
        // ignores this, and ZmianaProcedury runs once at the end.
        otwieranie_ = true;
        dane_->OtworzProcedury();
        otwieranie_ = false;
        ZmianaProcedury();
    };
    gora->addWidget(lbRodzaj);
    gora->addWidget(cbRodzaj, 1);
    l->addLayout(gora);
    auto* podzial = new QSplitter(Qt::Vertical, tsProcedury);
    gProcedury = new TQelDBGrid(podzial);
    gProcedury->setObjectName("gProcedury");
    gProcedury->SetDataSet(w);
    gProcedury->SetColumns({{"DATA", "Data"},
                            {"NAZWAPROCEDURY", "Nazwa procedury"},
                            {"NAZWAZAKLADU", "Miejsce wykonania"},
                            {"OsobyNazwiskoImie", "Wykonał (-a)"}});
    pcProcedura = new QTabWidget(podzial);
    pcProcedura->setObjectName("pcProcedura");
    QWidget* ogolne = Strona(pcProcedura, "tsDaneOgolne", "Dane ogólne");
    auto* f = new QFormLayout(ogolne);
    Pole(f, "Typ i rodzaj", w, "OpisTypuRodzaju");
    Pole(f, "Kiedy i gdzie wykonano", w, "DATA");
    Pole(f, "", w, "NAZWAZAKLADU");
    Pole(f, "MKPM", w, "MKPM");
    Pole(f, "Procedura", w, "NAZWAPROCEDURY");
    Pole(f, "Ilość", w, "ILOSC");
    Pole(f, "Kto wykonał", w, "OsobyNazwiskoImie");
    Tekst(f, "Uwagi", w, "UWAGI");
    l->addWidget(podzial, 1);
    new WejscieDoGrida(gProcedury, [this] { UstawProwadzaca(1); });
    // Made after the fixed page, so the set's pages follow "Dane ogólne". It is bound to the list
    // itself and therefore moves with the grid's row.
    procedura_ = std::make_unique<Opis>(pcProcedura, *w, obj_);
}

// Two datasets feed the fixed pages: w, the list, gives the admission data, and m the visit's long
// texts. The description comes from a third, dmBadanie().Historia, which ZmianaWizyty has reopened
// for the current row.
void TfrmHistoriaPacjenta::UtworzStronyWizyt()
{
    DaneHistoriiPacjenta& d = *dane_;
    TQelClientDataSet* w = &d.dmRuchPrzychodni().WykazRuchuPrzychodni;
    TQelClientDataSet* m = &d.WizytaMemo;
    auto* l = new QVBoxLayout(tsWizyty);
    cbTylkoBiezacego = new TQelCheckBox(tsWizyty);
    cbTylkoBiezacego->setObjectName("cbTylkoBiezacego");
    cbTylkoBiezacego->setText(QStringLiteral("Tylko dane bieżącego dozodoru"));
    cbTylkoBiezacego->OnChange = [this](TQelCheckBox& c) {
        // Install sets the tick while otwieranie_ is up; returning here keeps that from opening
        // the visits before the patient has been set.
        if (otwieranie_)
            return;
        TylkoBiezacyDozodor() = c.isChecked();
        // 0 lifts the restriction to one office; a missing context gives 0 as well.
        dane_->UstawZaklad(c.isChecked() && obj_ ? obj_->Zaklad() : 0);
        otwieranie_ = true;
        dane_->OtworzWizyty();
        otwieranie_ = false;
        ZmianaWizyty();
    };
    l->addWidget(cbTylkoBiezacego);
    auto* podzial = new QSplitter(Qt::Vertical, tsWizyty);
    gWizyty = new TQelDBGrid(podzial);
    gWizyty->setObjectName("gWizyty");
    gWizyty->SetDataSet(w);
    gWizyty->SetColumns({{"PRZ_DATA", "Data"},
                         {"CHOROBAZAS1", "Ch.zas"},
                         {"NAZWAZAKLADU", "Dozodor"},
                         {"OpisTypuWizyty", "Typ wizyty"},
                         {"OsobyNazwImie", "Lekarz / pielęgniarka"}});
    pcWizyta = new QTabWidget(podzial);
    pcWizyta->setObjectName("pcWizyta");

    QWidget* przyjecie = Strona(pcWizyta, "tsPrzyjecie", "Dane przyjęciowe i rozpoznanie");
    auto* f = new QFormLayout(przyjecie);
    Pole(f, "Przyjęcie dnia", w, "Prz_data_opis");
    Pole(f, "Nr księgi / NFZ", w, "NUMER");
    Pole(f, "", w, "NUMER_NFZ");
    Pole(f, "Gdzie / kto", w, "NAZWAZAKLADU");
    Pole(f, "", w, "OsobyNazwImie");
    // The caption stands on the first row only: i = 1 shows "Choroby zasadnicze" beside
    // CHOROBAZAS1 and OpisChZas1, while i = 2 has an empty caption beside CHOROBAZAS2 and
    // OpisChZas2.
    for (int i = 1; i <= 3; ++i)
        Kod(f, i == 1 ? "Choroby zasadnicze" : "", w, "CHOROBAZAS" + std::to_string(i),
            "OpisChZas" + std::to_string(i));
    for (int i = 1; i <= 5; ++i)
        Kod(f, i == 1 ? "Choroby współistniejące" : "", w, "CHOROBAWSP" + std::to_string(i),
            "OpisChWsp" + std::to_string(i));
    auto* informacja = new TQelDBCheckBox(przyjecie);
    informacja->setObjectName("cbInformacjaDlaKierujacego");
    informacja->SetCaption("Wydano informację dla lekarza kierującego");
    informacja->SetDataSource(w, "INFORMACJADLAKIERUJACEGO");
    // Disabling the box keeps the user from ticking it, while it goes on showing the record's
    // value.
    informacja->setEnabled(false);
    f->addRow(QString(), informacja);
    Pole(f, "Płatnik", w, "OpisPlatnika");
    Pole(f, "", w, "OpisAnulowania");
    Tekst(f, "Rozpoznanie", m, "Rozpoznanie");

    QWidget* obserwacje = Strona(pcWizyta, "tsObserwacje", "Obserwacje lekarskie");
    f = new QFormLayout(obserwacje);
    Tekst(f, "Wywiad lekarski", m, "WywiadLekarski");
    Tekst(f, "Badanie lekarskie", m, "BadanieLekarskie");
    Tekst(f, "Badania dodatkowe", m, "WynikiBadan");
    Tekst(f, "Zalecenia, wydane skierowania i zaświadczenia", m, "Zalecenia");
    Tekst(f, "Zastosowane leczenie", m, "Leczenie");

    tsRehabilitacja = Strona(pcWizyta, "tsRehabilitacja", "Rehabilitacja");
    auto* r = new QVBoxLayout(tsRehabilitacja);
    auto* cel = new QFormLayout;
    Tekst(cel, "Cel zabiegów", m, "RehCelZabiegow");
    auto* pilnosc = new TQelDBRadioGroup(tsRehabilitacja);
    pilnosc->setObjectName("rgRehPilnosc");
    pilnosc->SetCaption("Pilność");
    pilnosc->SetLocalDictionary({"RUTYNOWE=RUTYNOWE", "PILNE!=PILNE!"});
    pilnosc->SetDataSource(m, "RehPilnosc");
    pilnosc->setEnabled(false);
    cel->addRow(QString(), pilnosc);
    // Only now does the memo that Tekst put into cel get the page as its parent.
    r->addLayout(cel);
    auto* wiersze = new QGridLayout;
    const char* naglowki[] = {"Rodzaj zabiegu", "Ilość / czas", "Parametry", "Okolica ciała"};
    for (int c = 0; c < 4; ++c)
        wiersze->addWidget(new QLabel(QString::fromUtf8(naglowki[c]), tsRehabilitacja), 0, c);
    // Row 0 holds the headings, so the treatments take rows 1 to 5 and c runs over columns 0 to 3.
    // For i = 2, RehRodzaj2 lands in row 2, column 0 and RehOkolica2 in row 2, column 3. The
    // fields must keep the order of naglowki.
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        int c = 0;
        for (const std::string& pole : {"RehRodzaj" + n, "RehIlosc" + n, "RehParametry" + n, "RehOkolica" + n}) {
            auto* e = new TQelDBEdit(tsRehabilitacja);
            e->setObjectName(QString::fromStdString("ed" + pole));
            e->SetDataSource(m, pole);
            e->SetReadOnly(true);
            wiersze->addWidget(e, i, c++);
        }
    }
    r->addLayout(wiersze);
    r->addStretch(1);

    tsDlaKierujacego = Strona(pcWizyta, "tsDlaKierujacego", "Dla lek.kierującego");
    f = new QFormLayout(tsDlaKierujacego);
    auto* skierowanie = new TQelDBRadioGroup(tsDlaKierujacego);
    skierowanie->setObjectName("rgLK_skier_spec");
    skierowanie->SetLocalDictionary({"0=nie wymaga aktualnie leczenia w  poradni specjalistycznej",
                                     "1=wymaga dalszego leczenia w poradni  specjalistycznej ",
                                     "2=wydano skierowanie na hospitalizację"});
    skierowanie->SetDataSource(m, "LK_skier_spec");
    skierowanie->setEnabled(false);
    f->addRow(QString(), skierowanie);
    Pole(f, "Gdzie", m, "LK_skier_spec_gdzie");
    Tekst(f, "Opis udzielonego świadczenia", m, "LK_opis");
    Tekst(f, "Wskazówki : diagnostyka", m, "LK_wsk_diag");
    Tekst(f, "farmakoterapia", m, "LK_wsk_farm");
    Tekst(f, "inne", m, "LK_wsk_inne");

    l->addWidget(podzial, 1);
    new WejscieDoGrida(gWizyty, [this] { UstawProwadzaca(2); });
    // Created after the four fixed pages, which so keep the indexes 0 to 3; Install depends on
    // this when it picks the page to open with.
    badanie_ = std::make_unique<Opis>(pcWizyta, d.dmBadanie().Historia, obj_);
}

// The list w and the texts m come from the ward movement module, but karta comes from the stays
// module. It follows the stays list, and so the ward grid only while that grid's list is the
// leading one.
void TfrmHistoriaPacjenta::UtworzStronyOddzialow()
{
    DaneHistoriiPacjenta& d = *dane_;
    TQelClientDataSet* w = &d.dmRuchSzpitalny().WykazRuchuOddzialowego();
    TQelClientDataSet* m = &d.dmRuchSzpitalny().RuchOddzialowyMemo();
    TQelClientDataSet* karta = &d.dmPobyty().PobytyMemo;
    auto* l = new QVBoxLayout(tsOddzialy);
    lblOddzialy = new QLabel(tsOddzialy);
    lblOddzialy->setObjectName("lblOddzialy");
    // Hidden until Install finds a text in BladOddzialow; then it takes the grid's place.
    lblOddzialy->setVisible(false);
    l->addWidget(lblOddzialy);
    auto* podzial = new QSplitter(Qt::Vertical, tsOddzialy);
    gOddzialy = new TQelDBGrid(podzial);
    gOddzialy->setObjectName("gOddzialy");
    gOddzialy->SetDataSet(w);
    gOddzialy->SetColumns({{"PRZ_DATA", "Od"}, {"WYP_DATA", "Do"}, {"NAZWA", "Oddział"}});
    pcOddzial = new QTabWidget(podzial);
    pcOddzial->setObjectName("pcOddzial");
    QWidget* wypis = Strona(pcOddzial, "tsWypis", "Przyjęcie, wypis, k. statyst.");
    auto* f = new QFormLayout(wypis);
    Pole(f, "Przyjęcie", w, "PRZ_DATA");
    Pole(f, "Wypis", w, "WYP_DATA");
    Pole(f, "Lek.prowadzący", w, "OsobyNazwImie");
    Pole(f, "Ks. oddziału", w, "KsiegaOddzialu");
    Pole(f, "Ks. szpitala", w, "KsiegaSzpitala");
    auto* tryb = new TQelDBComboBox(wypis);
    tryb->setObjectName("cbWYP_TRYB");
    tryb->SetDictionary("TrybWypisuMz2002Oddzial");
    tryb->SetDataSource(w, "WYP_TRYB");
    tryb->setEnabled(false);
    f->addRow(QStringLiteral("Tryb wypisu"), tryb);
    auto* platnik = new TQelDBComboBox(wypis);
    platnik->setObjectName("cbPlatnikOddzialu");
    platnik->SetDictionary("DokUbezp_TypPlatnika");
    platnik->SetDataSource(w, "DOK_UBEZP_TYP_INSTYTUCJI");
    platnik->setEnabled(false);
    f->addRow(QStringLiteral("Płatnik"), platnik);
    for (int i = 1; i <= 3; ++i)
        Kod(f, i == 1 ? "Choroby zasadnicze" : "", w, "CHOROBAZAS" + std::to_string(i), "");
    for (int i = 1; i <= 3; ++i)
        Kod(f, i == 1 ? "Choroby współistniejące" : "", w, "CHOROBAWSP" + std::to_string(i), "");
    for (int i = 1; i <= 3; ++i)
        Kod(f, i == 1 ? "Przyczyny zgonu" : "", w, "PRZZGONU" + std::to_string(i), "");
    Kod(f, "", w, "PRZZGONUSEK", "");
    for (int i = 1; i <= 5; ++i)
        Kod(f, i == 1 ? "Procedury" : "", w, "PROCEDURY" + std::to_string(i), "");
    Tekst(f, "Powikłania", m, "RozpoznanieWypisowe");
    QWidget* informacyjna = Strona(pcOddzial, "tsKartaInformacyjna", "K. informacyjna");
    f = new QFormLayout(informacyjna);
    Tekst(f, "Rozpoznanie", karta, "Rozpoznanie");
    Tekst(f, "Zalecenia", karta, "Zalecenia");
    Tekst(f, "Leczenie", karta, "Leczenie");
    Tekst(f, "Wyniki badań", karta, "WynikiBadan");
    // The ward's data change only from the ward's own screens.
    for (QWidget* s : {wypis, informacyjna})
        SetControlReadOnly(s, true);
    l->addWidget(podzial, 1);
    new WejscieDoGrida(gOddzialy, [this] { UstawProwadzaca(3); });
    badanieOddzialu_ = std::make_unique<Opis>(pcOddzial, d.dmBadanieOddzialu().Historia, obj_);
}

// Watches one list: lista is its number as a leading list, zmiana the method to run after a move.
// A notification need not mean a move, so the callback compares the open state and the row number
// with the remembered ones. Open at row 3 and again open at row 3 is dropped; row 4 goes through.
void TfrmHistoriaPacjenta::Obserwuj(TQelClientDataSet& ds, int lista, void (TfrmHistoriaPacjenta::*zmiana)())
{
    auto o = std::make_unique<Obserwator>();
    // The callback keeps this bare pointer. It stays valid when the vector grows, because the
    // vector moves the unique_ptr and not the object.
    Obserwator* p = o.get();
    p->ds = &ds;
    p->id = ds.AddDataObserver([this, p, lista, zmiana] {
        const bool aktywny = p->ds->Active();
        const int rekord = aktywny ? p->ds->RecNo() : -1;
        // During an opening nothing is remembered either, so the next notification is compared
        // with the position from before the opening.
        if (otwieranie_ || (aktywny == p->aktywny && rekord == p->rekord))
            return;
        // Stored before the calls below, so a notification they cause for the same row finds no
        // difference and stops.
        p->aktywny = aktywny;
        p->rekord = rekord;
        // Only the leading list steers the stays; a move in another list refreshes its own details
        // and leaves the current stay alone.
        if (lista == prowadzaca_)
            dane_->PobytWgListy(static_cast<ListaHistorii>(lista));
        (this->*zmiana)();
    });
    obserwatorzy_.push_back(std::move(o));
}

void TfrmHistoriaPacjenta::UstawProwadzaca(int lista)
{
    // The number is cast straight to ListaHistorii, so anything outside 1 to 3 is turned away
    // first.
    if (lista < 1 || lista > 3)
        return;
    prowadzaca_ = lista;
    // Before the first Install there is no data object, and only the number is kept.
    if (dane_)
        dane_->PobytWgListy(static_cast<ListaHistorii>(lista));
    UpdateFormState();
}

// The description hangs on the list itself, so a new row needs no reopening, only fresh action
// states.
void TfrmHistoriaPacjenta::ZmianaProcedury() { UpdateFormState(); }

// Opens the examination of the current visit, then shows or hides the two optional pages to suit
// it. Hiding a page leaves its index and its controls in place, so the bindings made once remain
// good for the next visit.
void TfrmHistoriaPacjenta::ZmianaWizyty()
{
    dane_->OtworzBadanieWizyty();
    pcWizyta->setTabVisible(pcWizyta->indexOf(tsRehabilitacja), dane_->WizytaRehabilitacyjna());
    pcWizyta->setTabVisible(pcWizyta->indexOf(tsDlaKierujacego), dane_->WizytaDlaKierujacego());
    UpdateFormState();
}

// The ward counterpart of ZmianaWizyty: it reopens the examination behind the description pages,
// and no page here is optional.
void TfrmHistoriaPacjenta::ZmianaOddzialu()
{
    dane_->OtworzBadanieOddzialu();
    UpdateFormState();
}

void TfrmHistoriaPacjenta::Install()
{
    obj_ = dynamic_cast<TobjDaneWizyty*>(ParamObject());
    // Without a visit context there is no patient to show, so a missing or wrongly typed parameter
    // object ends the opening before anything is built.
    if (!obj_)
        throw Error("Brak danych pacjenta");
    // The data object, the pages and the observers are made once; a later Install goes straight on
    // to the reload below.
    if (pierwsza_) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        const KontekstWizyty& k = obj_->KontekstProgramu();
        dane_ = std::make_unique<DaneHistoriiPacjenta>(*system, KontekstHistoriiPacjenta{k.Params, k.Formats, k.Variables});
        DaneHistoriiPacjenta& d = *dane_;
        // Ties the information card's texts to the current row of the stays list, the one
        // PobytWgListy keeps in step with the leading list.
        d.dmPobyty().PobytyMemo.SetDataSource(&d.dmPobyty().WykazPobytow);
        edOpisPobytu->SetDataSource(&d.dmPobyty().WykazPobytow, "OpisPobytu");
        UtworzStronyProcedur();
        UtworzStronyWizyt();
        UtworzStronyOddzialow();
        // The numbers are the tab indexes plus one, as in UstawProwadzaca. Watching starts before
        // any list is opened, so it is otwieranie_ that mutes the first load.
        Obserwuj(d.dmHistoria().WykazHistorii, 1, &TfrmHistoriaPacjenta::ZmianaProcedury);
        Obserwuj(d.dmRuchPrzychodni().WykazRuchuPrzychodni, 2, &TfrmHistoriaPacjenta::ZmianaWizyty);
        Obserwuj(d.dmRuchSzpitalny().WykazRuchuOddzialowego(), 3, &TfrmHistoriaPacjenta::ZmianaOddzialu);
        for (QTabWidget* t : {pcProcedura, pcWizyta, pcOddzial})
            t->setCurrentIndex(0);
        for (TQelDBGrid* g : {gProcedury, gWizyty, gOddzialy})
            g->horizontalHeader()->setStretchLastSection(true);
        pcHistoria->setTabVisible(pcHistoria->indexOf(tsWizyty), true);
        pcHistoria->setTabVisible(pcHistoria->indexOf(tsOddzialy), true);
        // Moving off the first tab fires currentChanged, which makes the visits, list 2, the
        // leading one.
        pcHistoria->setCurrentWidget(tsWizyty);
        cbTylkoBiezacego->setVisible(obj_->TypInstalacji == "A");
        pierwsza_ = false;
    }
    btnZalaczniki->setVisible(PolaczonaBazaDokumentow);
    const std::string tytul = ArgsAsString(1);
    setWindowTitle(QString::fromStdString(tytul.empty() ? std::string("Historia pacjenta") : tytul));
    // Raised before the tick is set and lowered only when the lists are open, so neither the
    // tick's handler nor the observers act on a half-loaded form.
    otwieranie_ = true;
    // isHidden tells whether the box itself was hidden, whereas isVisible would also be false
    // while the form is not yet on screen. A remembered tick thus counts only where the box is
    // offered.
    const bool tylko = TylkoBiezacyDozodor() && !cbTylkoBiezacego->isHidden();
    cbTylkoBiezacego->setChecked(TylkoBiezacyDozodor());
    std::string pacjent;
    TQelClientDataSet& p = obj_->dmPacjenci().Pacjenci;
    if (JestWiersz(p))
        if (DataSetField* f = p.FindField("NazwImieAdres"))
            pacjent = f->AsString();
    lblPacjent->setText(QString::fromStdString(pacjent));
    // Must precede OtworzListy, as it fixes the patient, the care card and the office to load. For
    // the last two, 0 means no restriction.
    dane_->Ustaw(obj_->Pacjent(), ArgsAsInteger(0), tylko ? obj_->Zaklad() : 0);
    try {
        dane_->OtworzListy();
    } catch (...) {
        // A failed opening must lower the flag too, or the observers and the tick would stay mute
        // afterwards; the error then goes on to the caller.
        otwieranie_ = false;
        throw;
    }
    otwieranie_ = false;
    // A text here concerns the wards alone: it replaces their grid, and the procedures and visits
    // are shown as usual.
    lblOddzialy->setText(QString::fromStdString(dane_->BladOddzialow()));
    lblOddzialy->setVisible(!dane_->BladOddzialow().empty());
    gOddzialy->setVisible(dane_->BladOddzialow().empty());
    TqelForm::Install();
    // The observers were muted during the load, so the details of the current rows are brought up
    // by hand, and then the stays for the leading list.
    ZmianaProcedury();
    ZmianaWizyty();
    ZmianaOddzialu();
    dane_->PobytWgListy(static_cast<ListaHistorii>(prowadzaca_));
    // Opens the last visible visit page. With pages 2 and 3 hidden and no description, the loop
    // stops at 1, "Obserwacje lekarskie"; if description pages follow the fixed ones, it stops at
    // the last visible one of those.
    for (int i = pcWizyta->count() - 1; i >= 0; --i)
        if (pcWizyta->isTabVisible(i)) {
            pcWizyta->setCurrentIndex(i);
            break;
        }
    UpdateFormState();
}

// Attachments are offered when GRAFIKA is above 0. For visits the field is read from the
// examination and not from the list, so ZmianaWizyty must have opened it for the current row. On
// the ward page, and before the first Install, the state is false.
void TfrmHistoriaPacjenta::ActionListQelTestForm()
{
    bool zalaczniki = false;
    if (dane_) {
        if (pcHistoria->currentWidget() == tsProcedury)
            zalaczniki = FieldIntIfPresent(dane_->dmHistoria().WykazHistorii, "GRAFIKA") > 0;
        else if (pcHistoria->currentWidget() == tsWizyty)
            zalaczniki = FieldIntIfPresent(dane_->dmBadanie().Historia, "GRAFIKA") > 0;
    }
    SetFormState("ZALACZNIKI", zalaczniki);
}

void TfrmHistoriaPacjenta::Zalaczniki()
{
    // The browser changes nothing: the attachments are shown read-only and
    // nothing the form hands back is kept.
    const bool wizyty = pcHistoria->currentWidget() == tsWizyty;
    if (!wizyty && pcHistoria->currentWidget() != tsProcedury)
        return;
    // The same choice of dataset as in ActionListQelTestForm; the two must agree, or the button
    // would be enabled for one record and open another.
    TQelClientDataSet& ds = wizyty ? dane_->dmBadanie().Historia : dane_->dmHistoria().WykazHistorii;
    const std::int64_t grafika = FieldIntIfPresent(ds, "GRAFIKA");
    if (grafika <= 0)
        return;
    FormRef<TqelForm> forma;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = obj_;
    o.args.reserve(3);
    o.args.emplace_back(static_cast<int>(grafika));
    o.args.emplace_back(static_cast<int>(FieldIntIfPresent(ds, "KLUCZ")));
    // The third argument is the edit flag; OtworzZalacznikiHistorii passes its edycja in the same
    // place.
    if (wizyty)
        o.args.emplace_back(false);
    ExecuteFormByName("TfrmZalacznikiRozne", forma, o, "Załączniki");
}

} // namespace qel
