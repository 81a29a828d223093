/*
 * Builds the order form for medical devices in code and binds its controls to the datasets of one
 * broker data module, which does the storing and the exchange with NFZ. The constructor creates
 * the broker, the widgets, the actions and their handlers. Install then ties the form to a visit,
 * and OtwarcieDlaPacjenta opens the rows of a patient. Data observers and handlers end in
 * UpdateFormState, and ActionListQelTestForm turns the current rows into form states, tabs and
 * visible fields. The current row of WyrobyMedyczne is the shared state: the grid moves it, the
 * fields edit it and the actions work on it.
 */
#include "fWyrobyMed.h"

#include "QelAcrobat.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelMessageLines.h"
#include "QelModuleWork.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SlownikiFinansowe.h"
#include "ZasadyWyrobowMed.h"
#include "dBrokerWyrMed.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dlgPodpisXML.h"
#include "oDaneWizyty.h"
#include "rmkXML.h"
#include "sWyrobyMed.h"
#include "tSeekICD10.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <unistd.h>

#include <functional>
#include <set>
#include <stdexcept>

namespace qel {

namespace {

// Gives callers a reference they need not test: a missing module stops the constructor with
// logic_error before a broker is built on it.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("device orders form opened before the system data module");
    return *system;
}

// Activity is tested first, so a closed dataset is never asked whether it is empty. Callers that
// must also accept a row still being typed add Editing(ds) to this test.
bool MaWiersz(TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// A generated dictionary read on a query of its own in the tables' code page.
std::vector<std::string> Slownik(TdmSystem& system,
                                 const std::function<std::vector<std::string>(TQelClientDataSet&)>& czytaj)
{
    // Declared before the query, so it is destroyed after it, also when czytaj throws. On the
    // normal path the query is closed and unhooked from the provider before both go.
    ScopedProvider provider(system);
    TQelClientDataSet q;
    q.Name = "SlownikiWyrobowMed";
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    q.SetProvider(&*provider);
    std::vector<std::string> linie = czytaj(q);
    q.Close();
    q.SetProvider(nullptr);
    return linie;
}

// The lines of a dictionary text.
std::vector<std::string> Linie(const std::string& tekst)
{
    std::vector<std::string> out;
    // Blank pieces are dropped, so a trailing line break in the text does not add an empty entry
    // to a combo box.
    for (const std::string& linia : SplitString(tekst, "\r\n"))
        if (!linia.empty())
            out.push_back(linia);
    return out;
}

// Reads a column as trimmed text and gives an empty string when there is no row and no edit. The
// trimming lets callers compare with codes such as "A" or "T" even when the column is padded with
// blanks.
std::string Pole(TQelClientDataSet& ds, const char* pole)
{
    return MaWiersz(ds) || Editing(ds) ? Trim(ds.FieldByName(pole).AsString()) : std::string();
}

// The signature dialog over the order, the signed file a work file of the
// program's private folder removed after.
BrokerWyrMedContext KontekstFormy(BrokerWyrMedContext c)
{
    // A signing function supplied by the caller wins; the dialog below is installed just for a
    // context that has none.
    if (c.Podpis)
        return c;
    c.Podpis = [](const std::string& tytul, const std::string& dokument) {
        TQelProgram* program = TQelProgram::Current();
        const std::string plik = (program ? program->TempFileName() : std::string("/tmp/wyrmed")) + ".sig.xml";
        bool podpisano = false;
        // The result is held in a variable so that the signed file can be removed before
        // returning. The exception path removes it too and then passes the exception on unchanged.
        try {
            podpisano = PodpisDokumentuXML(tytul, dokument, plik, true);
        } catch (...) {
            ::unlink(plik.c_str());
            throw;
        }
        ::unlink(plik.c_str());
        return podpisano;
    };
    return c;
}

// A "T"/"N" (or other pair) column shown as a check box.
struct Flaga {
    QCheckBox* box;
    const char* pole;
    // The box is checked when the trimmed column equals this text. Another value, an empty one
    // included, shows as unchecked.
    const char* tak;
    // Written when the user clears the box; it plays no part in reading, where a comparison with
    // tak is enough.
    const char* nie;
};

} // namespace

// The default context carries no signing function, so this way of creating the form ends up with
// the signature dialog from KontekstFormy.
TfrmWyrobyMed::TfrmWyrobyMed(QWidget* parent) : TfrmWyrobyMed(BrokerWyrMedContext{}, parent) {}

// The order of the steps matters. The broker comes first because the controls bind to its
// datasets, the actions come before the buttons and menu items that look them up by name, and the
// observers come last, when the widgets they refresh exist.
TfrmWyrobyMed::TfrmWyrobyMed(BrokerWyrMedContext kontekst, QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmWyrobyMed");
    setWindowTitle(QStringLiteral("Wyroby medyczne"));
    // Starting values for the rights check. SetGrupaZakladu and SetUserRights may replace them
    // before the form is installed.
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WYRMED");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");

    // The form owns the broker through this pointer, while controls, grids and the device picker
    // just borrow its datasets. That is why the destructor detaches the grids and deletes the
    // picker.
    FdmBrokerWyrMed = std::make_unique<TdmBrokerWyrMed>(System(), KontekstFormy(std::move(kontekst)));
    TdmBrokerWyrMed& dm = *FdmBrokerWyrMed;
    dm.WyrMedSlownik.SetFiltered(true);
    TQelClientDataSet* w = &dm.WyrobyMedyczne;

    auto* glowny = new QHBoxLayout;
    auto* dane = new QVBoxLayout;
    glowny->addLayout(dane, 1);
    ClientLayout()->addLayout(glowny, 1);

    // Creates an edit bound to a column of the order. A length of 0, the default, sets no limit on
    // the typed text.
    auto edycja = [&](QWidget* rodzic, const char* nazwa, const char* pole, int dlugosc = 0) {
        auto* e = new TQelDBEdit(rodzic);
        e->setObjectName(nazwa);
        if (dlugosc > 0)
            e->setMaxLength(dlugosc);
        e->SetDataSource(w, pole);
        return e;
    };
    // Creates a combo box bound to a column of the order. When a dictionary name such as "Lata" is
    // given, linie is ignored; otherwise the lines have the form "code=text", as in "O=Okulary".
    // The boxes created with an empty list get their lines later.
    auto lista = [&](QWidget* rodzic, const char* nazwa, const char* pole, std::vector<std::string> linie,
                     const char* slownik = nullptr) {
        auto* c = new TQelDBComboBox(rodzic);
        c->setObjectName(nazwa);
        if (slownik)
            c->SetDictionary(slownik);
        else
            c->SetLocalDictionary(linie);
        c->SetDataSource(w, pole);
        return c;
    };
    auto data = [&](QWidget* rodzic, const char* nazwa, const char* pole) {
        auto* d = new TQelDBDate(rodzic);
        d->setObjectName(nazwa);
        d->SetDataSource(w, pole);
        return d;
    };
    auto memo = [&](QWidget* rodzic, const char* nazwa, const char* pole) {
        auto* m = new TQelDBMemo(rodzic);
        m->setObjectName(nazwa);
        m->SetDataSource(w, pole);
        return m;
    };
    auto etykieta = [&](const char* tekst, QWidget* rodzic) { return new QLabel(QString::fromUtf8(tekst), rodzic); };
    std::vector<Flaga> flagi;
    // A plain QCheckBox has no data source, so this helper just records the box with its column
    // and its two values. Reading and writing are connected from that record near the end of the
    // constructor.
    auto flaga = [&](QWidget* rodzic, const char* nazwa, const char* tytul, const char* pole, const char* tak,
                     const char* nie) {
        auto* b = new QCheckBox(QString::fromUtf8(tytul), rodzic);
        b->setObjectName(nazwa);
        flagi.push_back({b, pole, tak, nie});
        return b;
    };

    // The device description and the cancellation mark above the grids.
    auto* naglowek = new QHBoxLayout;
    edOpisWyrobu = edycja(Client(), "edOpisWyrobu", "OpisWyrobu");
    edOpisWyrobu->setReadOnly(true);
    edOpisWyrobu->SetLockable(false);
    lblAnulowanie = etykieta("ANULOWANIE", Client());
    lblAnulowanie->setObjectName("lblAnulowanie");
    lblAnulowanie->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblAnulowanie->hide();
    naglowek->addWidget(edOpisWyrobu, 1);
    naglowek->addWidget(lblAnulowanie);
    dane->addLayout(naglowek);

    // The versions and the log of the current one.
    auto* siatki = new QSplitter(Qt::Horizontal, Client());
    grdWersje = new TQelDBGrid(siatki);
    grdWersje->setObjectName("grdWersje");
    // Cells are not edited in the grid; changes go through the bound fields below, where the
    // read-only switches apply.
    grdWersje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdWersje->SetColumns({{"ANULOWANO", " ", 24, true},
                           {"DATA_WYST", "Data"},
                           {"NR_ZLEC_NFZ", "Nr zlecenia"},
                           {"WERSJA", "wer"},
                           {"OpisStatusu", "Status"},
                           {"OpisStatusuDok", "W NFZ"}});
    // The grid and the bound fields share this dataset, so choosing a version here also changes
    // the row the fields show.
    grdWersje->SetDataSet(w);
    grdKomunikacja = new TQelDBGrid(siatki);
    grdKomunikacja->setObjectName("grdKomunikacja");
    grdKomunikacja->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKomunikacja->SetColumns({{"LP", "Lp"},
                                {"DATA_GEN", "Data"},
                                {"OpisOperacji", "Operacja"},
                                {"OpisPoprawnosci", "Poprawność"},
                                {"OpisStatusu", "Status"}});
    grdKomunikacja->SetDataSet(&dm.WyrMedKom);
    siatki->addWidget(grdWersje);
    siatki->addWidget(grdKomunikacja);
    siatki->setMinimumHeight(140);
    dane->addWidget(siatki, 1);

    // The data panel.
    pnlDane = new QWidget(Client());
    pnlDane->setObjectName("pnlDane");
    auto* pd = new QGridLayout(pnlDane);
    pd->setContentsMargins(0, 0, 0, 0);
    pd->addWidget(etykieta("Data", pnlDane), 0, 0);
    pd->addWidget(data(pnlDane, "edDataWyst", "DATA_WYST"), 0, 1);
    pd->addWidget(flaga(pnlDane, "cbKobietaWCiazy", "Kobieta w ciąży", "KOBIETA_W_CIAZY", "T", "N"), 0, 2);
    pd->addWidget(etykieta("Umowa NFZ", pnlDane), 1, 0);
    cbUmowa = lista(pnlDane, "cbUmowa", "UMOWA_NFZ", {});
    pd->addWidget(cbUmowa, 1, 1, 1, 2);
    pd->addWidget(etykieta("Instalacje NFZ", pnlDane), 2, 0);
    cbInstalacja = lista(pnlDane, "cbInstalacja", "INSTALACJA_NFZ", {});
    pd->addWidget(cbInstalacja, 2, 1, 1, 2);
    pd->addWidget(etykieta("Uprawnienia", pnlDane), 3, 0);
    cbUprawnienia = lista(pnlDane, "cbUprawnienia", "ID_UPRAW", {});
    pd->addWidget(cbUprawnienia, 3, 1, 1, 2);
    pd->addWidget(etykieta("Rodzaj", pnlDane), 4, 0);
    cbRodzaj = lista(pnlDane, "cbRodzaj", "RODZAJ", {"O=Okulary", "W=Wyrób medyczny"});
    pd->addWidget(cbRodzaj, 4, 1);
    pd->addWidget(etykieta("Uzasadnienie skrócenia okresu używalności ", pnlDane), 5, 0);
    auto* skrocenie = memo(pnlDane, "mmUzasadSkroc", "UZASAD_SKROC");
    skrocenie->setMaximumHeight(50);
    pd->addWidget(skrocenie, 5, 1, 1, 2);
    pd->setColumnStretch(2, 1);
    dane->addWidget(pnlDane);

    // The pages: an empty one, or the tabs of the order's kind.
    stStrony = new QStackedWidget(Client());
    stStrony->setObjectName("stStrony");
    // Shown by PokazPola whenever no tab is visible, so that the user does not face an empty tab
    // bar.
    tsPusta = new QWidget(stStrony);
    tsPusta->setObjectName("tsPusta");
    pcStrony = new QTabWidget(stStrony);
    pcStrony->setObjectName("pcStrony");
    stStrony->addWidget(tsPusta);
    stStrony->addWidget(pcStrony);
    // The page is created without a parent because addTab hands it over to the tab widget. Its
    // caption can be shown or hidden later through its index.
    auto strona = [&](const char* nazwa, const char* tytul) {
        auto* s = new QWidget;
        s->setObjectName(nazwa);
        pcStrony->addTab(s, QString::fromUtf8(tytul));
        return s;
    };
    tsOkulary = strona("tsOkulary", "Okulary");
    tsWyrob = strona("tsWyrob", "Wyrób medyczny");
    tsUzasadnienie = strona("tsUzasadnienie", "Uzasadnienie");
    tsDodatkowe = strona("tsDodatkowe", "Dodatkowe informacje");
    tsAnulowanie = strona("tsAnulowanie", "Dane anulowania");
    dane->addWidget(stStrony, 2);

    // "Okulary": the pupil distance and the four lenses.
    {
        auto* g = new QGridLayout(tsOkulary);
        g->addWidget(etykieta("Odległość źrenic w mm", tsOkulary), 0, 0);
        g->addWidget(edycja(tsOkulary, "edOdlZrenic", "O_ODL_ZRENIC"), 0, 1);
        // Column 0 is left free for the eye labels, so the headings "Rodzaj" to "Oś" take columns
        // 1 to 5.
        int kolumna = 1;
        for (const char* t : {"Rodzaj", "Sfera", "Cylinder", "Pryzma", "Oś"})
            g->addWidget(etykieta(t, tsOkulary), 1, kolumna++);
        // Rows 0 and 1 hold the pupil distance and the headings. The four lenses fill rows 2 to 5,
        // which leaves wiersz at 6 for the stretch after the loop.
        int wiersz = 2;
        for (auto [soczewka, oko] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"OL1_", "LEWE OKO"}, {"OP1_", "PRAWE OKO"}, {"OL2_", "LEWE OKO"}, {"OP2_", "PRAWE OKO"}}) {
            // The prefix builds both the column and the object name. For "OL1_" the combo box is
            // "cbOL1_RODZAJ" over OL1_RODZAJ, and the edits follow with "edOL1_SFERA" over
            // OL1_SFERA and so on in columns 2 to 5.
            const std::string s = soczewka;
            g->addWidget(etykieta(oko, tsOkulary), wiersz, 0);
            auto* rodzaj = new TQelDBComboBox(tsOkulary);
            rodzaj->setObjectName(QString::fromStdString("cb" + s + "RODZAJ"));
            rodzaj->SetLocalDictionary({"B=Do bliży", "D=Do dali"});
            rodzaj->SetDataSource(w, s + "RODZAJ");
            g->addWidget(rodzaj, wiersz, 1);
            kolumna = 2;
            for (const char* wartosc : {"SFERA", "CYLINDER", "PRYZMA", "OS"}) {
                auto* e = new TQelDBEdit(tsOkulary);
                e->setObjectName(QString::fromStdString("ed" + s + wartosc));
                e->SetDataSource(w, s + wartosc);
                g->addWidget(e, wiersz, kolumna++);
            }
            ++wiersz;
        }
        g->setRowStretch(wiersz, 1);
    }

    // "Wyrób medyczny".
    QPushButton* btnKodPrzedmiotu = nullptr;
    {
        auto* g = new QGridLayout(tsWyrob);
        auto* kod = edycja(tsWyrob, "edKodPrzedm", "W_KOD_PRZEDM", 20);
        auto* nazwa = edycja(tsWyrob, "edNazwaPrzedm", "W_NAZWA_PRZEDM", 250);
        // Just created and placed here; it is connected further down, once the actions exist.
        btnKodPrzedmiotu = new QPushButton(QStringLiteral("Kod przedmiotu"), tsWyrob);
        btnKodPrzedmiotu->setObjectName("btnKodPrzedmiotu");
        g->addWidget(btnKodPrzedmiotu, 0, 0);
        g->addWidget(kod, 0, 1);
        g->addWidget(nazwa, 0, 2, 1, 4);
        g->addWidget(flaga(tsWyrob, "cbLewostronne", "Lewostronne", "W_LEWOSTRONNE", "T", "N"), 1, 1);
        g->addWidget(flaga(tsWyrob, "cbPrawostronne", "Prawostronne", "W_PRAWOSTRONNE", "T", "N"), 1, 2);
        g->addWidget(etykieta("Stomia", tsWyrob), 2, 0);
        g->addWidget(lista(tsWyrob, "cbStomia", "W_STOMIA_RODZAJ",
                           {"U=Urostomia", "K=Koloostomia", "I=Ileostomia", "S=Przetoka-slinowa", "N=Nefrostomia "}),
                     2, 1);
        g->addWidget(etykieta("Liczba przetok stomii ", tsWyrob), 2, 2);
        g->addWidget(edycja(tsWyrob, "edStomiaLiczba", "W_STOMIA_LICZBA"), 2, 3);
        g->addWidget(etykieta("Zaopatrzenie", tsWyrob), 3, 0);
        cbRodzajZaopatrzenia = lista(tsWyrob, "cbRodzajZaopatrzenia", "W_RODZAJ", {"M=Miesięczne", "P=Pozostałe"});
        g->addWidget(cbRodzajZaopatrzenia, 3, 1);
        // This column stores "K" for checked and "P" for unchecked, unlike the other boxes, which
        // use "T" and "N".
        QCheckBox* kontynuacja = flaga(tsWyrob, "cbKontynuacja", "Kontynuacja", "W_ORDYNACJA", "K", "P");
        g->addWidget(kontynuacja, 3, 2);
        // "Ilość" and "Ilość/mc" take the same place: one of them is shown.
        auto* lIlosc = etykieta("Ilość", tsWyrob);
        auto* ilosc = edycja(tsWyrob, "edLbSztuk", "W_LB_SZTUK");
        auto* lNaMies = etykieta("Ilość/mc", tsWyrob);
        auto* naMies = edycja(tsWyrob, "edLbNaMies", "W_LB_NA_MIES");
        g->addWidget(lIlosc, 4, 0);
        g->addWidget(ilosc, 4, 1);
        g->addWidget(lNaMies, 4, 0);
        g->addWidget(naMies, 4, 1);
        auto* lMiesiecy = etykieta("Ilość mcy", tsWyrob);
        auto* miesiecy = edycja(tsWyrob, "edOkresDlug", "W_OKRES_DLUG");
        g->addWidget(lMiesiecy, 4, 2);
        g->addWidget(miesiecy, 4, 3);
        auto* lOdMca = etykieta("Od mca", tsWyrob);
        auto* rok = lista(tsWyrob, "cbOkresRok", "W_OKRES_ROK", {}, "Lata");
        auto* mies = lista(tsWyrob, "cbOkresMies", "W_OKRES_MIES", {}, "Miesiace");
        g->addWidget(lOdMca, 5, 0);
        g->addWidget(rok, 5, 1);
        g->addWidget(mies, 5, 2);
        g->setRowStretch(6, 1);
        g->setColumnStretch(5, 1);
        // The names are the keys PokazPola uses to show and hide these widgets. It looks them up
        // with at(), which throws for an unknown name, so a key renamed here must be renamed there
        // too.
        Pola = {{"lblIlosc", lIlosc},       {"edLbSztuk", ilosc},         {"cbKontynuacja", kontynuacja},
                {"lblIloscNaMies", lNaMies}, {"edLbNaMies", naMies},       {"lblIloscMiesiecy", lMiesiecy},
                {"edOkresDlug", miesiecy},  {"lblOdMiesiaca", lOdMca},    {"cbOkresRok", rok},
                {"cbOkresMies", mies}};
    }

    // "Uzasadnienie": the diagnosis and the criteria.
    QPushButton* btnDopisz = nullptr;
    QPushButton* btnUsunKryterium = nullptr;
    {
        auto* v = new QVBoxLayout(tsUzasadnienie);
        auto* rozpoznanie = new QHBoxLayout;
        rozpoznanie->addWidget(etykieta("Rozpoznanie", tsUzasadnienie));
        // The limit of 7 characters is the same one WybierzRozpoznanie applies to a code picked
        // from the tree.
        edIcd10 = edycja(tsUzasadnienie, "edIcd10", "W_ICD10", 7);
        edIcd10->setMaximumWidth(90);
        btnIcd10 = new QPushButton(QStringLiteral("..."), tsUzasadnienie);
        btnIcd10->setObjectName("btnIcd10");
        btnIcd10Usun = new QPushButton(QStringLiteral("X"), tsUzasadnienie);
        btnIcd10Usun->setObjectName("btnIcd10Usun");
        for (QPushButton* b : {btnIcd10, btnIcd10Usun})
            b->setFixedWidth(28);
        edOpisIcd10 = edycja(tsUzasadnienie, "edOpisIcd10", "OpisIcd10");
        // Display only: it stays read-only even though it stands on a tab linked to actCanEdit.
        edOpisIcd10->setReadOnly(true);
        edOpisIcd10->SetLockable(false);
        rozpoznanie->addWidget(edIcd10);
        rozpoznanie->addWidget(btnIcd10);
        rozpoznanie->addWidget(btnIcd10Usun);
        rozpoznanie->addWidget(edOpisIcd10, 1);
        v->addLayout(rozpoznanie);
        auto* kryterium = new QHBoxLayout;
        kryterium->addWidget(etykieta("Kryterium", tsUzasadnienie));
        // Not bound to a dataset: it is a picker whose value DopiszKryterium copies into the
        // criteria and KodPrzedmiotu passes to the device window. Choosing an entry alone changes
        // nothing in the order.
        cbKryterium = new TQelComboBox(tsUzasadnienie);
        cbKryterium->setObjectName("cbKryterium");
        SetControlLockable(cbKryterium, false);
        kryterium->addWidget(cbKryterium, 1);
        btnDopisz = new QPushButton(QStringLiteral("Dopisz"), tsUzasadnienie);
        btnDopisz->setObjectName("btnDopisz");
        btnUsunKryterium = new QPushButton(QStringLiteral("Usuń"), tsUzasadnienie);
        btnUsunKryterium->setObjectName("btnUsunKryterium");
        kryterium->addWidget(btnDopisz);
        kryterium->addWidget(btnUsunKryterium);
        v->addLayout(kryterium);
        grdKryteria = new TQelDBGrid(tsUzasadnienie);
        grdKryteria->setObjectName("grdKryteria");
        grdKryteria->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grdKryteria->SetColumns({{"Kod", "Kod", 60, true}, {"Nazwa", "Nazwa"}});
        grdKryteria->SetDataSet(&dm.Kryteria);
        v->addWidget(grdKryteria, 1);
        lblNazwaKryterium = new QLabel(tsUzasadnienie);
        lblNazwaKryterium->setObjectName("lblNazwaKryterium");
        lblNazwaKryterium->setWordWrap(true);
        // The text comes from data, and plain format keeps characters such as "<" from being read
        // as markup.
        lblNazwaKryterium->setTextFormat(Qt::PlainText);
        v->addWidget(lblNazwaKryterium);
    }

    // "Dodatkowe informacje".
    (new QVBoxLayout(tsDodatkowe))->addWidget(memo(tsDodatkowe, "mmDodInformacje", "DOD_INFORMACJE"));

    // "Dane anulowania".
    {
        auto* g = new QGridLayout(tsAnulowanie);
        g->addWidget(etykieta("Data", tsAnulowanie), 0, 0);
        g->addWidget(data(tsAnulowanie, "edDataAnul", "DATA_ANUL"), 0, 1);
        g->addWidget(etykieta("Tryb", tsAnulowanie), 1, 0);
        g->addWidget(lista(tsAnulowanie, "cbTrybAnul", "TRYB_ANUL", {"K=Kompletne", "C=Częściowe"}), 1, 1);
        auto* lOd = etykieta("Od mca", tsAnulowanie);
        auto* rok = lista(tsAnulowanie, "cbRokAnul", "ROK_ANUL", {}, "Lata");
        auto* mies = lista(tsAnulowanie, "cbMiesAnul", "MIES_ANUL", {}, "Miesiace");
        auto* lIle = etykieta("Ilość mcy", tsAnulowanie);
        auto* ile = edycja(tsAnulowanie, "edLbMiesAnul", "LB_MIES_ANUL");
        g->addWidget(lOd, 2, 0);
        g->addWidget(rok, 2, 1);
        g->addWidget(mies, 2, 2);
        g->addWidget(lIle, 3, 0);
        g->addWidget(ile, 3, 1);
        g->addWidget(etykieta("Przyczyna", tsAnulowanie), 4, 0);
        g->addWidget(memo(tsAnulowanie, "mmPrzyczAnul", "PRZYCZ_ANUL"), 4, 1, 1, 3);
        g->setColumnStretch(3, 1);
        // These keys carry the ending "Anul", which keeps them apart from the ones already in the
        // map. Insert would silently skip a key that is already there.
        Pola.insert({{"lblOdMiesiacaAnul", lOd}, {"cbRokAnul", rok}, {"cbMiesAnul", mies},
                     {"lblIloscMiesiecyAnul", lIle}, {"edLbMiesAnul", ile}});
    }

    // The side groups.
    auto* menu = new QVBoxLayout;
    // The new layout installs itself on the group box, and boczny later reaches it through
    // g->layout() to add the buttons.
    auto grupa = [&](const char* tytul, const char* nazwa) {
        auto* g = new QGroupBox(QString::fromUtf8(tytul), Client());
        g->setObjectName(nazwa);
        new QVBoxLayout(g);
        menu->addWidget(g);
        return g;
    };
    QGroupBox* pnlZlecenie = grupa("Zlecenie", "pnlZlecenie");
    QGroupBox* pnlNFZ = grupa("NFZ", "pnlNFZ");
    menu->addStretch(1);
    glowny->addLayout(menu);

    // --- the actions of the table
    for (const AkcjaWyrobowMed& a : AkcjeWyrobowMed()) {
        // The names listed here become database actions with hooks around a transaction; the rest
        // of the table becomes plain actions. The list has to agree with the helpers plain and db
        // used below.
        static const std::set<std::string> bazodanowe = {"actZapisz", "actUsun", "actAnulujDokument",
                                                         "actWersjaPlus"};
        TQelCustomAction* akcja = nullptr;
        if (bazodanowe.count(a.nazwa))
            akcja = new TQelDBAction(QString::fromUtf8(a.tytul), ActionList());
        else
            akcja = new TQelAction(QString::fromUtf8(a.tytul), ActionList());
        akcja->setObjectName(a.nazwa);
        akcja->setProperty("Category", "Tarvel");
        akcja->SetActionStates(a.stany);
        // Kept under the name from the table, which is how handlers, buttons, menu items and Akcja
        // find an action.
        akcje_[a.nazwa] = akcja;
    }
    // The lookup throws for a name missing from the table, but the cast is unchecked. Asking plain
    // for an action in the set above, or db for one outside it, would give a pointer of the wrong
    // type.
    auto plain = [this](const char* nazwa) { return static_cast<TQelAction*>(akcje_.at(nazwa)); };
    auto db = [this](const char* nazwa) { return static_cast<TQelDBAction*>(akcje_.at(nazwa)); };
    // This action is not in the table, so its condition is set directly: the EDIT state must be
    // off.
    actKoniec->SetActionStates("[FORM]\n!EDIT");

    plain("actNowy")->OnExecute = [this](TQelAction&) {
        // The diagnosis and date remembered by OtwarcieDlaPacjenta are handed over as the starting
        // data of the new order.
        FdmBrokerWyrMed->WyrobyMedyczneAppend(FIcd10, FData);
        UpdateFormState();
    };
    // Every write keeps the rows as they are stored when it rolls back.
    auto wycofaj = [this](TQelDBAction&) { Odswiez(); };
    // Keeps the dataset as it is and just recomputes the states. The save uses it after a rollback
    // as well, because Odswiez would throw away the typed values.
    auto zapisano = [this](TQelDBAction&) { UpdateFormState(); };
    // A "No" to the question ends the action silently.
    auto pytanie = [](std::vector<std::string> linie) {
        // The lines are moved into the returned function, which is called long after the
        // constructor has ended.
        return [linie = std::move(linie)](TQelDBAction&) {
            if (!AskYesNoLines(linie))
                throw SilentAbort();
        };
    };
    // The question is asked before the transaction starts, so no transaction stays open while the
    // user thinks.
    db("actWersjaPlus")->BeforeTransaction = pytanie({"Czy utworzyć nową wersję dokumentu ?"});
    db("actWersjaPlus")->InsideTransaction = [this](TQelDBAction&) { FdmBrokerWyrMed->WyrobyMedyczneWersjaPlus(); };
    db("actWersjaPlus")->AfterCommit = zapisano;
    db("actWersjaPlus")->AfterRollback = wycofaj;
    db("actZapisz")->InsideTransaction = [this](TQelDBAction&) { FdmBrokerWyrMed->WyrobyMedyczneZapisz(); };
    db("actZapisz")->AfterCommit = zapisano;
    // A refused save keeps what the user typed.
    db("actZapisz")->AfterRollback = zapisano;
    plain("actAnuluj")->OnExecute = [this](TQelAction&) {
        FdmBrokerWyrMed->WyrobyMedyczneAnuluj();
        UpdateFormState();
    };
    db("actUsun")->BeforeTransaction = pytanie({"Czy usunąć dokument ?"});
    db("actUsun")->InsideTransaction = [this](TQelDBAction&) { FdmBrokerWyrMed->WyrobyMedyczneUsun(); };
    db("actUsun")->AfterCommit = zapisano;
    db("actUsun")->AfterRollback = wycofaj;
    db("actAnulujDokument")->BeforeTransaction = pytanie(
        {"Po anulowaniu trzeba wypełnić dane anulowania i zlecenie wysłać do NFZ", "Czy anulować zlecenie ?"});
    // Marks the order as cancelled in the local tables through the ordinary save. Nothing is sent
    // to NFZ here; actWyslij later sees the "A" and sends a cancellation. If the save fails,
    // wycofaj also drops the edit, so the mark does not linger on screen.
    db("actAnulujDokument")->InsideTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& z = FdmBrokerWyrMed->WyrobyMedyczne;
        z.Edit();
        z.FieldByName("ANULOWANO").SetAsString("A");
        FdmBrokerWyrMed->WyrobyMedyczneZapisz();
    };
    db("actAnulujDokument")->AfterCommit = zapisano;
    db("actAnulujDokument")->AfterRollback = wycofaj;

    // The exchanges: NFZ is asked outside any transaction of the form, and
    // the module stores each answer at once, so an order NFZ registered is
    // never rolled back here.
    plain("actWyslij")->OnExecute = [this](TQelAction&) {
        // Read at the moment of the click, so one button serves both cases: a row with ANULOWANO
        // equal to "A" goes out through AnulujDokument, another through WyslijDokument.
        const bool anulowanie = Pole(FdmBrokerWyrMed->WyrobyMedyczne, "ANULOWANO") == "A";
        Wymiana("Wyślij", "Czy wysłać zlecenie do NFZ ?",
                anulowanie ? &TdmBrokerWyrMed::AnulujDokument : &TdmBrokerWyrMed::WyslijDokument,
                static_cast<int>(WymianaWyrMed::Wyslanie));
    };
    plain("actPobierzStatus")->OnExecute = [this](TQelAction&) {
        Wymiana("Pobierz status", "Czy pobrać status zlecenia z NFZ ?", &TdmBrokerWyrMed::PobierzStatus,
                static_cast<int>(WymianaWyrMed::Status));
    };
    plain("actWeryfikuj")->OnExecute = [this](TQelAction&) {
        Wymiana("Weryfikuj", "Czy pobrać weryfikację zlecenia z NFZ ?", &TdmBrokerWyrMed::PobierzWeryfikacje,
                static_cast<int>(WymianaWyrMed::Weryfikacja));
    };
    plain("actPobierzDokument")->OnExecute = [this](TQelAction&) {
        Wymiana("Pobierz dokument", "Czy pobrać dokument z NFZ ?", &TdmBrokerWyrMed::PobierzDokument,
                static_cast<int>(WymianaWyrMed::Dokument));
    };

    // The viewers.
    plain("actPokazKomunikat")->OnExecute = [this](TQelAction&) {
        // Shows the message of the log row currently selected in grdKomunikacja, not necessarily
        // the latest one.
        PokazXML(FdmBrokerWyrMed->WyrMedKom.FieldByName("REQUEST").AsString(), "Pokaż wysłany komunikat");
    };
    plain("actPokazOdpowiedz")->OnExecute = [this](TQelAction&) {
        PokazXML(FdmBrokerWyrMed->WyrMedKom.FieldByName("RESPONSE").AsString(), "Pokaż odpowiedź NFZ");
    };
    plain("actPokazZlecenie")->OnExecute = [this](TQelAction&) { PokazWyslaneZlecenie(); };
    plain("actPokazBledy")->OnExecute = [this](TQelAction&) {
        ShowInfoOptions o;
        o.caption = "Błędy i ostrzeżenia";
        o.onlyOK = true;
        ShowInfo(FdmBrokerWyrMed->WyrMedKom.FieldByName("BLEDY").AsString(), o);
    };
    plain("actPokazDokument")->OnExecute = [this](TQelAction&) { PokazDokument(); };
    plain("actPokazWeryfikacje")->OnExecute = [this](TQelAction&) { PokazWeryfikacje(); };

    // The criteria and the device.
    plain("actDopisz")->OnExecute = [this](TQelAction&) {
        DopiszKryterium();
        UpdateFormState();
    };
    plain("actUsunKryterium")->OnExecute = [this](TQelAction&) {
        UsunKryterium();
        UpdateFormState();
    };
    plain("actKodPrzedmiotu")->OnExecute = [this](TQelAction&) {
        KodPrzedmiotu();
        UpdateFormState();
    };

    // The read-only switches and the grids.
    for (const char* n : {"actCanEdit", "actCanEditAnulowanie"})
        akcje_.at(n)->SetAlterReadOnly(true);
    // Linking whole panels lets one action govern the controls on them, so a field added to a
    // panel needs no switch of its own.
    for (QWidget* panel : {pnlDane, tsOkulary, tsWyrob, tsUzasadnienie, tsDodatkowe})
        akcje_.at("actCanEdit")->LinkControl(panel);
    // The cancellation tab has a separate switch, so its fields can be open for typing while the
    // order itself is locked.
    akcje_.at("actCanEditAnulowanie")->LinkControl(tsAnulowanie);
    for (QWidget* g : {static_cast<QWidget*>(grdWersje), static_cast<QWidget*>(grdKomunikacja)})
        akcje_.at("actGridEnabled")->LinkControl(g);

    // Buttons following their actions.
    auto przycisk = [this](QPushButton* b, const char* akcja) {
        // Ties a button to an action in both directions: a click triggers the action, and a change
        // of the action updates the button. The action is the one place where availability is
        // decided.
        TQelCustomAction* a = akcje_.at(akcja);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // The button is the context object of the connection, so Qt drops the connection when the
        // button is destroyed.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        // The changed signal reports later changes only, so the starting state has to be copied by
        // hand.
        b->setEnabled(a->isEnabled());
    };
    auto boczny = [&](QGroupBox* g, const char* akcja, const char* nazwa, const char* tytul) {
        auto* b = new QPushButton(QString::fromUtf8(tytul), g);
        b->setObjectName(nazwa);
        g->layout()->addWidget(b);
        przycisk(b, akcja);
    };
    boczny(pnlZlecenie, "actNowy", "btnNowy", "&Nowy");
    boczny(pnlZlecenie, "actWersjaPlus", "btnWersjaPlus", "Wersja + 1");
    boczny(pnlZlecenie, "actZapisz", "btnZapisz", "&Zapisz");
    boczny(pnlZlecenie, "actAnuluj", "btnAnuluj", "&Anuluj");
    boczny(pnlZlecenie, "actUsun", "btnUsun", "Usuń");
    boczny(pnlNFZ, "actWyslij", "btnWyslij", "Wyślij");
    boczny(pnlNFZ, "actPobierzStatus", "btnPobierzStatus", "Pobierz status");
    boczny(pnlNFZ, "actPobierzDokument", "btnPobierzDokument", "Pobierz dokument");
    boczny(pnlNFZ, "actAnulujDokument", "btnAnulujZlecenie", "Anuluj zlecenie");
    boczny(pnlNFZ, "actPokazBledy", "btnBledy", "Błędy i ostrzeżenia");
    boczny(pnlNFZ, "actPokazDokument", "btnPokazDokument", "Pokaż dokument");
    boczny(pnlNFZ, "actWeryfikuj", "btnWeryfikuj", "Weryfikuj");
    boczny(pnlNFZ, "actPokazWeryfikacje", "btnPokazWeryfikacje", "Pokaż weryfikację");
    przycisk(btnKodPrzedmiotu, "actKodPrzedmiotu");
    przycisk(btnDopisz, "actDopisz");
    przycisk(btnUsunKryterium, "actUsunKryterium");
    // The two diagnosis buttons have no action behind them, so their handlers go through
    // RunHandler directly.
    connect(btnIcd10, &QPushButton::clicked, this, [this] { RunHandler([this] { WybierzRozpoznanie(); }); });
    connect(btnIcd10Usun, &QPushButton::clicked, this, [this] { RunHandler([this] { UsunRozpoznanie(); }); });
    // The diagnosis buttons write like the panel they stand on.
    akcje_.at("actCanEdit")->LinkControl(btnIcd10);
    akcje_.at("actCanEdit")->LinkControl(btnIcd10Usun);

    // The pop-up menu.
    pmWyrobyMed = new QMenu(this);
    pmWyrobyMed->setObjectName("pmWyrobyMed");
    auto poz = [this](const char* akcja, const char* tytul) {
        // The item follows the same action as the button but has its own caption, for example
        // "Wersja + 1 dokumentu" instead of "Wersja + 1".
        QAction* m = AddActionMenuItem(pmWyrobyMed, akcje_.at(akcja), QString::fromUtf8(tytul));
        // The suffix keeps the item's name different from the action's: "actNowy" gives
        // "actNowy_menu".
        m->setObjectName(QString::fromLatin1(akcja) + "_menu");
    };
    poz("actNowy", "&Nowy dokument");
    poz("actWersjaPlus", "Wersja + 1 dokumentu");
    poz("actZapisz", "&Zapisz zmiany");
    poz("actAnuluj", "&Anuluj zmiany");
    pmWyrobyMed->addSeparator();
    poz("actUsun", "Usuń dokument");
    pmWyrobyMed->addSeparator();
    poz("actWyslij", "Wyślij zlecenie do NFZ");
    poz("actPobierzStatus", "Pobierz status zlecenia");
    poz("actWeryfikuj", "Weryfikuj zlecenie");
    poz("actPokazWeryfikacje", "Pokaż weryfikację");
    poz("actPobierzDokument", "Pobierz dokument");
    poz("actPokazDokument", "Pokaż dokument");
    pmWyrobyMed->addSeparator();
    poz("actPokazKomunikat", "Pokaż wysłany komunikat");
    poz("actPokazZlecenie", "Pokaż wysłane zlecenie");
    poz("actPokazOdpowiedz", "Pokaż odpowiedź NFZ");
    poz("actPokazBledy", "Pokaż błędy i ostrzeżenia");
    for (TQelDBGrid* g : {grdWersje, grdKomunikacja}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // For an item view the signal gives a position in viewport coordinates. Mapping it through
        // the grid itself would shift the menu by the size of the headers.
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint& at) { pmWyrobyMed->popup(g->viewport()->mapToGlobal(at)); });
    }

    // The flags follow their columns and write them.
    auto pokazFlagi = [flagi, this] {
        // The lambda holds its own copy of the flag list, since the local vector is gone once the
        // constructor returns.
        TQelClientDataSet& z = FdmBrokerWyrMed->WyrobyMedyczne;
        for (const Flaga& f : flagi) {
            const bool zaznaczona = Pole(z, f.pole) == f.tak;
            if (f.box->isChecked() != zaznaczona) {
                // Without the blocker, setChecked would emit toggled, and the handler below would
                // put the order into edit mode and write the column just because another row was
                // shown.
                const QSignalBlocker cisza(f.box);
                f.box->setChecked(zaznaczona);
            }
        }
    };
    // The writing direction: a click by the user opens an edit if none is open and stores tak or
    // nie. For "cbKontynuacja" a tick writes "K" and clearing it writes "P".
    for (const Flaga& f : flagi)
        connect(f.box, &QCheckBox::toggled, this, [this, f](bool on) {
            RunHandler([&] {
                TQelClientDataSet& z = FdmBrokerWyrMed->WyrobyMedyczne;
                // With neither a stored row nor one being typed there is nothing to write to, so
                // the click is ignored.
                if (!MaWiersz(z) && !Editing(z))
                    return;
                if (!Editing(z))
                    z.Edit();
                z.FieldByName(f.pole).SetAsString(on ? f.tak : f.nie);
            });
        });
    // Whether a criterion is chosen is one of the inputs of the form states, and this box is no
    // dataset, so the observers below would not notice the change.
    connect(cbKryterium, &QComboBox::currentIndexChanged, this, [this] { UpdateFormState(); });
    // The order of these three datasets has to stay the same in the destructor, which pairs the
    // saved handles with them by position.
    for (TQelClientDataSet* ds : {&dm.WyrobyMedyczne, &dm.WyrMedKom, static_cast<TQelClientDataSet*>(&dm.Kryteria)})
        obserwatorzy_.push_back(ds->AddDataObserver([this, pokazFlagi] {
            pokazFlagi();
            UpdateFormState();
        }));

    // Creation: the installations, every tab hidden, the empty page.
    cbInstalacja->SetLocalDictionary(Slownik(System(), [&](TQelClientDataSet& q) {
        // This list does not depend on the patient or the year, so it is loaded once here, unlike
        // the contracts, which OtwarcieDlaPacjenta reads for a given year.
        return Linie(SlownikInstalacjiNFZ(false, dm.Params(), dm.Zmienne(), &q));
    }));
    // The form starts with no tab showing; UlozStrony reveals the ones that suit the kind of order
    // once there is one.
    for (int i = 0; i < pcStrony->count(); ++i)
        pcStrony->setTabVisible(i, false);
    stStrony->setCurrentWidget(tsPusta);
    resize(1000, 700);
}

TfrmWyrobyMed::~TfrmWyrobyMed()
{
    // The body runs while the broker still exists, since members are destroyed after it. The
    // observers go first because they capture this form and would otherwise call into it during
    // the teardown.
    TdmBrokerWyrMed& dm = *FdmBrokerWyrMed;
    TQelClientDataSet* zbiory[] = {&dm.WyrobyMedyczne, &dm.WyrMedKom, &dm.Kryteria};
    // Handles and datasets are matched by index, in the order of registration. The bound on the
    // number of handles keeps the loop within what was really registered.
    for (std::size_t i = 0; i < obserwatorzy_.size() && i < 3; ++i)
        zbiory[i]->RemoveDataObserver(obserwatorzy_[i]);
    // The grids are child widgets and outlive the broker member for a moment, so they let go of
    // its datasets here.
    for (TQelDBGrid* g : {grdWersje, grdKomunikacja, grdKryteria})
        g->SetDataSet(nullptr);
    // The picker holds a plain pointer to the broker, so it is deleted before the broker goes
    // away.
    if (FskWyrobyMed)
        delete FskWyrobyMed.data();
}

// Looks an action up for callers outside and gives a null pointer for an unknown name, where the
// form's own at() lookups throw.
TQelCustomAction* TfrmWyrobyMed::Akcja(const std::string& nazwa) const
{
    auto it = akcje_.find(nazwa);
    return it == akcje_.end() ? nullptr : it->second;
}

// Stores the group and derives the rights entries from it. For "D" TYPDOTYCZY becomes "D" and
// ZAKLADKA "DIAGNOSTYKA". A group not in the table still changes TYPDOTYCZY but leaves ZAKLADKA as
// it was.
void TfrmWyrobyMed::SetGrupaZakladu(const std::string& Value)
{
    FGrupaZakladu = Value;
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", Value);
    const struct {
        const char* grupa;
        const char* zakladka;
    } zakladki[] = {{"P", "DOZODORY"}, {"D", "DIAGNOSTYKA"}, {"Z", "ZUZUZED"}, {"O", "ODDZIALY"}};
    for (const auto& z : zakladki)
        if (Value == z.grupa)
            p.WriteAsString("USERRIGHTS", "ZAKLADKA", z.zakladka);
}

// The four rights fields of the request are replaced by the values held in the action list's
// parameters; the remaining fields pass through to the base class unchanged.
void TfrmWyrobyMed::SetUserRights(const UserRightsRequest& request)
{
    TQelProgram* program = TQelProgram::Current();
    // The parameters are derived from the program just until the form is installed; later calls
    // reuse what is stored. Without a program the group is an empty string, which matches no entry
    // of the table, so ZAKLADKA keeps its value.
    if (!Installed()) {
        SetGrupaZakladu(program ? program->OrgUnitGroup() : std::string());
        if (program && program->UserGroup() == "L")
            ActionList()->Params().WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    }
    const TQelParamList& p = ActionList()->GetParams();
    UserRightsRequest r = request;
    r.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    r.Prawo = p.ReadAsString("USERRIGHTS", "PRAWO");
    r.TypDotyczy = p.ReadAsString("USERRIGHTS", "TYPDOTYCZY");
    r.Rodzaj = p.ReadAsString("USERRIGHTS", "RODZAJ");
    TqelEditForm::SetUserRights(r);
}

// The visit is taken over on the first call. Repeated calls skip that part and just refresh the
// entitlements, the base installation and the states.
void TfrmWyrobyMed::Install()
{
    if (!Installed()) {
        // The cast gives a null pointer both when no object was passed and when it is of another
        // type, and either case ends in the same error.
        auto* wizyta = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        if (!wizyta)
            throw Error("Brak danych wizyty");
        // The broker gets the visit before the criteria list is built from that broker and before
        // any rows are opened.
        FdmBrokerWyrMed->SetobjDaneWizyty(wizyta);
        FobjDaneWizyty = wizyta;
        FdmPacjenci = &wizyta->dmPacjenci();
        cbKryterium->SetLocalDictionary(ListaKryteriowWyrMed(*FdmBrokerWyrMed));
    }
    WypelnijUprawnienia();
    TqelEditForm::Install();
    UpdateFormState();
}

// The entitlements belong to the visit's patient data and may have changed while the form was
// hidden, so they are read again at each showing. Before Install there is no patient module to
// read from.
void TfrmWyrobyMed::showEvent(QShowEvent* event)
{
    TqelEditForm::showEvent(event);
    if (Installed())
        RunHandler([this] { WypelnijUprawnienia(); });
}

// The states are recomputed first, so the base class decides about closing on current values.
void TfrmWyrobyMed::CheckClose()
{
    UpdateFormState();
    TqelEditForm::CheckClose();
}

// Opens the orders of the visit's patient; AIcd10 and AData are kept for orders added later with
// actNowy. The contract list is filled before the rows are opened, so the combo box can already
// show the text for a stored contract.
void TfrmWyrobyMed::OtwarcieDlaPacjenta(const std::string& AIcd10, TDateTime AData)
{
    // Checked before anything is changed, so a refused call leaves the earlier diagnosis, date and
    // rows in place.
    if (Editing(FdmBrokerWyrMed->WyrobyMedyczne))
        throw Error("Zlecenie jest w trakcie edycji");
    FIcd10 = AIcd10;
    FData = AData;
    // The ordering person is the current visit's, fixed again for it.
    if (FobjDaneWizyty)
        FdmBrokerWyrMed->SetobjDaneWizyty(FobjDaneWizyty);
    int rok = 0, miesiac = 0, dzien = 0;
    // Just the year is used. A date that is not above zero counts as not given, and today's date
    // takes its place.
    DecodeDate(AData > 0 ? AData : Today(), rok, miesiac, dzien);
    cbUmowa->SetLocalDictionary(Slownik(System(), [&](TQelClientDataSet& q) {
        const TQelParamList umowy(SlownikUmowNFZ(rok, FdmBrokerWyrMed->Params(), &q));
        // The pointer refers into umowy, so the lines are copied out before that object goes. A
        // missing section gives an empty list, not an error.
        const ParamSection* bezAneksu = umowy.FindSection("UmowyNFZ_bez_aneksu");
        return bezAneksu ? bezAneksu->Lines() : std::vector<std::string>();
    }));
    FdmBrokerWyrMed->WyrobyMedyczneOtwarcie();
    WypelnijUprawnienia();
    UpdateFormState();
}

// Rebuilds the list of entitlements from the patient's rows. The part before "=" is the row's key
// and the rest is the caption: KLUCZ 7 with code X and description Y becomes "7=X : Y".
void TfrmWyrobyMed::WypelnijUprawnienia()
{
    std::vector<std::string> linie;
    if (FdmPacjenci) {
        TQelClientDataSet& u = FdmPacjenci->UprawnieniaDodPacjenta;
        if (u.Active() && !u.IsEmpty()) {
            // The dataset belongs to the visit and is shared, so the walk below puts its cursor
            // back where it was.
            const TBookmark miejsce = u.GetBookmark();
            for (u.First(); !u.Eof(); u.Next()) {
                const std::string kod = Trim(u.FieldByName("UPRAWNIENIE_PO").AsString());
                // Codes that UprawnienieWyrobowMed does not accept for device orders are left out
                // of the list.
                if (UprawnienieWyrobowMed(kod))
                    linie.push_back(Trim(u.FieldByName("KLUCZ").AsString()) + "=" + kod + " : " +
                                    Trim(u.FieldByName("OpisUprawnienia").AsString()));
            }
            u.GotoBookmark(miejsce);
        }
    }
    // Set even when nothing was found, which clears the entries left from a previous patient.
    cbUprawnienia->SetLocalDictionary(linie);
}

// Gives the object name of the page in front. The stack is asked first, because the tab widget
// keeps a current page even while the empty page covers it.
std::string TfrmWyrobyMed::StronaWybrana() const
{
    if (stStrony->currentWidget() == tsPusta)
        return "tsPusta";
    QWidget* s = pcStrony->currentWidget();
    return s ? s->objectName().toStdString() : std::string("tsPusta");
}

// A tab counts as visible when the tab widget is in front and the tab is not hidden; it need not
// be the selected one. A widget that is not a page has index -1 and gives false.
bool TfrmWyrobyMed::StronaWidoczna(const QWidget* strona) const
{
    if (strona == tsPusta)
        return stStrony->currentWidget() == tsPusta;
    const int i = pcStrony->indexOf(const_cast<QWidget*>(strona));
    return i >= 0 && stStrony->currentWidget() == pcStrony && pcStrony->isTabVisible(i);
}

// Takes a snapshot of the rows as plain values, so the rules that compute the form states need no
// access to the datasets.
WierszeWyrobowMed TfrmWyrobyMed::Wiersze() const
{
    TdmBrokerWyrMed& dm = *FdmBrokerWyrMed;
    TQelClientDataSet& z = dm.WyrobyMedyczne;
    WierszeWyrobowMed w;
    w.edycja = Editing(z);
    // A row being typed counts as a document too, even before it is stored. Without one the fields
    // inside the block keep their defaults and no column is read.
    w.jestDok = MaWiersz(z) || w.edycja;
    if (w.jestDok) {
        w.wyslany = Pole(z, "WYSLANY");
        w.przyjety = Pole(z, "PRZYJETY");
        w.pobranyDok = Pole(z, "POBRANYDOK");
        w.anulowany = Pole(z, "ANULOWANY");
        w.anulowano = Pole(z, "ANULOWANO");
        w.jestPdf = !z.FieldByName("PDFZIP").IsNull();
        w.jestWeryfikacja = !z.FieldByName("PDFZIPWER").IsNull();
        // A newly inserted row is taken as the latest version without asking the OstatniaWersja
        // column; for other rows that column decides.
        w.ostatniaWersja = w.edycja && z.State() == TDataSetState::dsInsert
                               ? true
                               : z.FieldByName("OstatniaWersja").AsBoolean();
        w.jestKryterium = MaWiersz(dm.Kryteria);
    }
    // Filled whether or not there is a document, because the choice in the combo box does not
    // depend on one.
    w.jestKryteriumWykaz = !cbKryterium->GetValue().empty();
    w.jestWysylka = MaWiersz(dm.WyrMedKom);
    if (w.jestWysylka)
        w.bledy = dm.WyrMedKom.FieldByName("BLEDY").AsString();
    return w;
}

// Sets the tabs for a kind of order. Everything is hidden first, so the cancellation tab is hidden
// as well until PokazPola, which has to run afterwards, decides about it.
void TfrmWyrobyMed::UlozStrony(const std::string& rodzaj)
{
    const StronyWyrobuMed s = StronyRodzajuWyrobuMed(rodzaj);
    for (int i = 0; i < pcStrony->count(); ++i)
        pcStrony->setTabVisible(i, false);
    pcStrony->setTabVisible(pcStrony->indexOf(tsOkulary), s.okulary);
    pcStrony->setTabVisible(pcStrony->indexOf(tsWyrob), s.wyrob);
    pcStrony->setTabVisible(pcStrony->indexOf(tsUzasadnienie), s.uzasadnienie);
    pcStrony->setTabVisible(pcStrony->indexOf(tsDodatkowe), s.dodatkowe);
    // For another value of wybrana no tab is selected here, and the tab widget keeps its own
    // choice.
    if (s.wybrana == "tsOkulary")
        pcStrony->setCurrentWidget(tsOkulary);
    else if (s.wybrana == "tsWyrob")
        pcStrony->setCurrentWidget(tsWyrob);
    // Remembered so that ActionListQelTestForm repeats the layout only when the kind differs.
    FOstatniRodzaj = rodzaj;
}

// Shows the fields that fit the supply kind, the cancellation mark and the cancellation mode of
// the current row. It runs at each state pass, so it sets both shown and hidden fields and does
// not rely on how they stood before.
void TfrmWyrobyMed::PokazPola()
{
    TQelClientDataSet& z = FdmBrokerWyrMed->WyrobyMedyczne;
    const PolaWyrobuMed p = PolaWyrobuMedWidoczne(Pole(z, "W_RODZAJ"), Pole(z, "ANULOWANO"), Pole(z, "TRYB_ANUL"));
    auto pokaz = [this](std::initializer_list<const char*> nazwy, bool widoczne) {
        for (const char* n : nazwy)
            Pola.at(n)->setVisible(widoczne);
    };
    pokaz({"lblIlosc", "edLbSztuk"}, p.ilosc);
    pokaz({"cbKontynuacja"}, p.kontynuacja);
    pokaz({"lblIloscNaMies", "edLbNaMies"}, p.iloscNaMiesiac);
    pokaz({"lblIloscMiesiecy", "edOkresDlug"}, p.iloscMiesiecy);
    pokaz({"lblOdMiesiaca", "cbOkresRok", "cbOkresMies"}, p.odMiesiaca);
    pokaz({"lblOdMiesiacaAnul", "cbRokAnul", "cbMiesAnul", "lblIloscMiesiecyAnul", "edLbMiesAnul"}, p.okresAnulowania);
    lblAnulowanie->setVisible(p.anulowanie);
    const int anulowanie = pcStrony->indexOf(tsAnulowanie);
    // The tab is touched only when its visibility really changes, which spares the tab bar
    // needless updates at each pass.
    if (pcStrony->isTabVisible(anulowanie) != p.anulowanie)
        pcStrony->setTabVisible(anulowanie, p.anulowanie);
    // Counted after the cancellation tab has been settled, because that tab alone is enough to
    // bring the tab widget forward instead of the empty page.
    bool jakas = false;
    for (int i = 0; i < pcStrony->count(); ++i)
        jakas = jakas || pcStrony->isTabVisible(i);
    stStrony->setCurrentWidget(jakas ? static_cast<QWidget*>(pcStrony) : tsPusta);
    TQelMemoFileDataSet& k = FdmBrokerWyrMed->Kryteria;
    lblNazwaKryterium->setText(MaWiersz(k) ? QString::fromStdString(k.FieldByName("Nazwa").AsString()) : QString());
}

// Computes the form states from a snapshot of the rows and then fits the layout to them.
// UlozStrony has to come before PokazPola, since it hides the cancellation tab that PokazPola may
// show again.
void TfrmWyrobyMed::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // Covers a call that comes before the constructor has created the broker.
    if (!FdmBrokerWyrMed)
        return;
    for (const auto& [nazwa, wartosc] : StanyFormyWyrobowMed(Wiersze()))
        SetFormState(nazwa, wartosc);
    const std::string rodzaj = Pole(FdmBrokerWyrMed->WyrobyMedyczne, "RODZAJ");
    // The tabs are laid out again only on a change of kind. Doing it at each pass would throw the
    // user back to the first tab while typing on another.
    if (rodzaj != FOstatniRodzaj)
        UlozStrony(rodzaj);
    PokazPola();
}

// Reads the rows again and returns to the version that was current. Typed changes are lost, which
// is intended after a rollback or an exchange.
void TfrmWyrobyMed::Odswiez()
{
    TQelClientDataSet& z = FdmBrokerWyrMed->WyrobyMedyczne;
    FdmBrokerWyrMed->WyrobyMedyczneAnuluj();
    // The key is taken after the edit is cancelled, so it belongs to a row that remains, and
    // before the reopening, which moves the cursor.
    const bool byl = MaWiersz(z);
    const Variant klucz = byl ? z.FieldByName("KLUCZ").Value() : Variant();
    const Variant wersja = byl ? z.FieldByName("WERSJA").Value() : Variant();
    FdmBrokerWyrMed->WyrobyMedyczneOtwarcie();
    // KLUCZ and WERSJA are matched together to land on the same version. If the row is gone, for
    // example after a deletion, the cursor stays where the reopening left it and the log is not
    // reopened here.
    if (byl && z.Locate("KLUCZ;WERSJA", {klucz, wersja}))
        FdmBrokerWyrMed->WyrMedKomOtwarcie();
    UpdateFormState();
}

// Common path of the exchanges with NFZ: a question, the broker's method given as a member
// pointer, and a report of its result. Answering no leaves everything as it was.
void TfrmWyrobyMed::Wymiana(const char* nazwa, const char* pytanie, int (TdmBrokerWyrMed::*operacja)(), int rodzaj)
{
    (void)nazwa;
    if (!AskYesNo(pytanie))
        return;
    try {
        FWynikKomunikacji = ((*FdmBrokerWyrMed).*operacja)();
    } catch (...) {
        // The broker may have stored part of the exchange before it failed, so the rows are read
        // again before the error goes on to the caller.
        Odswiez();
        throw;
    }
    PoWymianie(rodzaj);
}

// The rows are refreshed before the message, so the user sees the new status behind it. The error
// text and list are read from the broker after that refresh, which therefore must not clear them.
// The int is the WymianaWyrMed value that the action passed in.
void TfrmWyrobyMed::PoWymianie(int rodzaj)
{
    TdmBrokerWyrMed& dm = *FdmBrokerWyrMed;
    Odswiez();
    InfoMessageLines(WynikWymianyWyrMed(static_cast<WymianaWyrMed>(rodzaj), FWynikKomunikacji, dm.FOstatniBlad,
                                        dm.FWykazBledow));
}

void TfrmWyrobyMed::WybierzRozpoznanie()
{
    // An empty result means nothing was picked; the order is then left alone and no edit is
    // opened.
    const std::string kod = Trim(ExecuteTreeSeek(trSeekICD10_));
    if (kod.empty())
        return;
    TQelClientDataSet& z = FdmBrokerWyrMed->WyrobyMedyczne;
    if (!Editing(z))
        z.Edit();
    // A longer code is cut to its first 7 characters; a shorter one stays whole, because substr
    // stops at the end of the text.
    z.FieldByName("W_ICD10").SetAsString(kod.substr(0, 7));
    UpdateFormState();
}

// Clears the diagnosis, opening an edit if needed, so the removal is stored with the next save and
// can still be cancelled. Without a row it does nothing.
void TfrmWyrobyMed::UsunRozpoznanie()
{
    TQelClientDataSet& z = FdmBrokerWyrMed->WyrobyMedyczne;
    if (!MaWiersz(z) && !Editing(z))
        return;
    if (!Editing(z))
        z.Edit();
    z.FieldByName("W_ICD10").Clear();
    UpdateFormState();
}

// Adds the chosen criterion to the order's list. The checks come before the edit is opened, so an
// empty choice or a duplicate does not leave the order in edit mode.
void TfrmWyrobyMed::DopiszKryterium()
{
    const std::string kod = Trim(cbKryterium->GetValue());
    if (kod.empty())
        return;
    TdmBrokerWyrMed& dm = *FdmBrokerWyrMed;
    TQelMemoFileDataSet& k = dm.Kryteria;
    if (k.Active() && k.Locate("Kod", {Variant(kod)}))
        throw Error("Jest już wybrane kryterium");
    // The name comes from the dictionary of criteria. When the code is not found there, the
    // criterion is still added, with an empty name.
    std::string nazwa;
    TQelClientDataSet& slownik = dm.WyrMedKryteria;
    if (slownik.Active() && slownik.Locate("KOD", {Variant(kod)}))
        nazwa = Trim(slownik.FieldByName("NAZWA").AsString());
    TQelClientDataSet& z = dm.WyrobyMedyczne;
    // Criteria live in a dataset of their own, so the order is put into edit mode explicitly. The
    // change then falls under the same save and cancel actions as the other fields.
    if (!Editing(z))
        z.Edit();
    k.Append();
    k.FieldByName("Kod").SetAsString(kod);
    k.FieldByName("Nazwa").SetAsString(nazwa);
    k.Post();
}

// Removes the criterion selected in the grid. As with adding, the order goes into edit mode first,
// and an empty list ends the method before that.
void TfrmWyrobyMed::UsunKryterium()
{
    TdmBrokerWyrMed& dm = *FdmBrokerWyrMed;
    if (!MaWiersz(dm.Kryteria))
        return;
    TQelClientDataSet& z = dm.WyrobyMedyczne;
    if (!Editing(z))
        z.Edit();
    dm.Kryteria.Delete();
}

// Lets the user pick a device in a modal window and copies its codes and name into the order.
void TfrmWyrobyMed::KodPrzedmiotu()
{
    // The window is created at the first use and kept for later ones; the destructor deletes it.
    // It works on this form's broker, so both see the same dictionary.
    if (!FskWyrobyMed) {
        FskWyrobyMed = new TskWyrobyMed();
        FskWyrobyMed->FdmBrokerWyrMed = FdmBrokerWyrMed.get();
    }
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.args = {Arg(cbKryterium->GetValue())};
    // Stops when the window was not accepted, when it no longer exists after closing, or when it
    // returned an empty result. The pointer is tested again before Wynik is called on it.
    if (!ExecuteForm(FskWyrobyMed, o) || !FskWyrobyMed || FskWyrobyMed->Wynik().empty())
        return;
    TdmBrokerWyrMed& dm = *FdmBrokerWyrMed;
    // The values are taken from the current row of this shared dictionary, not from Wynik, so the
    // window has to leave the cursor on the chosen device.
    TQelClientDataSet& s = dm.WyrMedSlownik;
    TQelClientDataSet& z = dm.WyrobyMedyczne;
    if (!Editing(z))
        z.Edit();
    z.FieldByName("W_KOD_PRZEDM").SetAsString(s.FieldByName("KOD_PRZEDM").AsString());
    z.FieldByName("W_KOD_MZ").SetAsString(s.FieldByName("KOD_MZ").AsString());
    z.FieldByName("W_NAZWA_PRZEDM").SetAsString(s.FieldByName("NAZWA").AsString());
}

void TfrmWyrobyMed::PokazWyslaneZlecenie()
{
    // The order is taken out of the stored request, so this shows less than actPokazKomunikat,
    // which displays the whole message.
    PokazXML(ZlecenieZKomunikatu(FdmBrokerWyrMed->WyrMedKom.FieldByName("REQUEST").AsString()),
             "Pokaż wysłane zlecenie");
}

// Unpacks the stored archive into a work file and shows it. The file object stays in scope until
// the viewer returns.
void TfrmWyrobyMed::PokazDokument()
{
    TdmBrokerWyrMed& dm = *FdmBrokerWyrMed;
    const std::string pdf = PlikZArchiwumNFZ(dm.WyrobyMedyczne.FieldByName("PDFZIP").AsString());
    PlikRoboczyWyrMed plik(dm.KatalogRoboczy(), ".pdf", pdf);
    // When this function is set it takes the place of the viewer window and gets just the path,
    // which it should use before returning.
    if (PokazPdf) {
        PokazPdf(plik.Sciezka());
        return;
    }
    FormRef<TfrmAcrobat> okno;
    FormOptions o;
    // Modal, so ExecuteForm comes back after the window is closed and the work file object is not
    // destroyed while the document is on screen.
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.args = {Arg(plik.Sciezka())};
    ExecuteForm(okno, o);
}

// Decodes the stored verification and picks a display by its result: a short message, a list of
// problems, or the XML itself when the result is neither positive nor negative.
void TfrmWyrobyMed::PokazWeryfikacje()
{
    const WeryfikacjaWyrMed w = OdczytajWeryfikacje(FdmBrokerWyrMed->WyrobyMedyczne.FieldByName("PDFZIPWER").AsString());
    switch (w.wynik) {
    case WeryfikacjaWyrMed::Wynik::Pozytywna:
        InfoMessage("Weryfikacja pozytywna");
        return;
    case WeryfikacjaWyrMed::Wynik::Negatywna: {
        ShowInfoOptions o;
        o.caption = "WERYFIKACJA NEGATYWNA";
        o.onlyOK = true;
        std::string tekst;
        // Each problem ends with a line break, so two problems A and B give the text "A\nB\n".
        for (const std::string& linia : w.problemy)
            tekst += linia + "\n";
        ShowInfo(tekst, o);
        return;
    }
    default:
        PokazXML(w.xml, "Pokaż weryfikację");
    }
}

// Registers the form under its class name. The factory makes a new form with the default context
// on each call, and the caller receives the pointer.
void ZarejestrujWyrobyMed()
{
    RegisterFormFactory("TfrmWyrobyMed", [] { return new TfrmWyrobyMed(); });
}

} // namespace qel
