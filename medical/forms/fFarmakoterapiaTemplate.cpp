/*
 * Builds the drug administration form and connects it to the Farmakoterapia object that does the
 * work. The constructor creates the controls without data; the first Install() makes the store
 * object and dane_, then binds the grids and edits to two datasets, while later calls just reopen
 * the lists. Filter changes go through Warunki() into fields of ObjFarmakoterapii and end in a
 * reopen. Focus in a grid sets KierunekSynchronizacji, which the data observers hand to
 * Synchronizacja(). ActionListQelTestForm() copies the states of dane_ to the form, where the
 * actions and the status line take them up.
 */
#include "fFarmakoterapiaTemplate.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dlgPHI_OpisProduktu.h"
#include "oDaneWizyty.h"
#include "oFinanse.h"
#include "sStanyMagazynowe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// An invalid date becomes 0, so EncodeDate() never gets the parts of a date that does not exist.
// Install() and Warunki() both convert the filter dates here.
TDateTime ZDaty(const QDate& d) { return d.isValid() ? EncodeDate(d.year(), d.month(), d.day()) : 0; }

// The object name matters beyond styling: Install() finds several of these edits with findChild()
// by the same text and binds them to a field, so edData gets DATA. If a name is changed here but
// not there, the edit stays empty without any error, because a failed search is skipped.
TQelDBEdit* Pole(QWidget* rodzic, const char* nazwa, bool tylkoOdczyt)
{
    auto* e = new TQelDBEdit(rodzic);
    e->setObjectName(nazwa);
    e->SetReadOnly(tylkoOdczyt);
    return e;
}

} // namespace

// Creates controls and actions only. dane_ does not exist yet, so no dataset is bound here, and
// the handlers connected below must cope with a null dane_ until Install() has run.
TfrmFarmakoterapiaTemplate::TfrmFarmakoterapiaTemplate(QWidget* parent) : TfrmDokumentyMagazynoweTemplate(parent)
{
    setObjectName("TfrmFarmakoterapiaTemplate");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "ODDZIALY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "O");

    QWidget* obszar = Client();
    pnlFiltr = new QGroupBox(QStringLiteral("Farmakoterapia"), obszar);
    pnlFiltr->setObjectName("pnlFiltr");
    auto* filtr = new QHBoxLayout(pnlFiltr);
    rbBiezaca = new QRadioButton(QStringLiteral("Bieżąca"), pnlFiltr);
    rbWszystko = new QRadioButton(QStringLiteral("Wszystko"), pnlFiltr);
    rbZaOkres = new QRadioButton(QStringLiteral("Za okres"), pnlFiltr);
    auto* grupa = new QButtonGroup(pnlFiltr);
    // The ids become 0, 1 and 2 in list order, the same numbers Warunki() writes for these
    // choices. Warunki() looks at the buttons themselves, however, so a new order here would not
    // change its result.
    int i = 0;
    for (QRadioButton* r : {rbBiezaca, rbWszystko, rbZaOkres}) {
        grupa->addButton(r, i++);
        filtr->addWidget(r);
    }
    rbBiezaca->setChecked(true);
    dtOd = new QDateEdit(QDate::currentDate(), pnlFiltr);
    dtDo = new QDateEdit(QDate::currentDate(), pnlFiltr);
    filtr->addWidget(new QLabel(QStringLiteral("Od"), pnlFiltr));
    filtr->addWidget(dtOd);
    filtr->addWidget(new QLabel(QStringLiteral("Do"), pnlFiltr));
    filtr->addWidget(dtDo);
    cbTylkoBiezacy = new QCheckBox(QStringLiteral("Tylko z bieżącej jednostki"), pnlFiltr);
    cbTylkoBiezacy->setChecked(true);
    filtr->addWidget(cbTylkoBiezacy);
    filtr->addStretch(1);
    ClientLayout()->addWidget(pnlFiltr);

    auto* podzial = new QSplitter(Qt::Horizontal, obszar);
    grPodania = new TQelDBGrid(podzial);
    grPodania->setObjectName("grPodania");
    grPodania->SetColumns({{"DATA", "Data"}, {"NazwaZakladu", "Jednostka"}, {"OsobyNazwImie", "Podał (-a)"}});
    auto* prawa = new QWidget(podzial);
    auto* prawaL = new QVBoxLayout(prawa);
    prawaL->setContentsMargins(0, 0, 0, 0);

    pnlNaglowek = new QWidget(prawa);
    pnlNaglowek->setObjectName("pnlNaglowek");
    auto* naglowek = new QHBoxLayout(pnlNaglowek);
    naglowek->setContentsMargins(0, 0, 0, 0);
    pnlDaneNaglowka = new QWidget(pnlNaglowek);
    pnlDaneNaglowka->setObjectName("pnlDaneNaglowka");
    auto* dane = new QFormLayout(pnlDaneNaglowka);
    dane->addRow(QStringLiteral("Jednostka"), Pole(pnlDaneNaglowka, "edJednostka", true));
    dane->addRow(QStringLiteral("Data"), Pole(pnlDaneNaglowka, "edData", true));
    dane->addRow(QStringLiteral("Podał (-a)"), Pole(pnlDaneNaglowka, "edPodal", true));
    naglowek->addWidget(pnlDaneNaglowka);
    auto* koszt = new QFormLayout;
    edKoszt = Pole(pnlNaglowek, "edKoszt", true);
    koszt->addRow(QStringLiteral("Koszt"), edKoszt);
    naglowek->addLayout(koszt);
    pnlApteczka = new QWidget(pnlNaglowek);
    pnlApteczka->setObjectName("pnlApteczka");
    auto* apteczka = new QHBoxLayout(pnlApteczka);
    apteczka->setContentsMargins(0, 0, 0, 0);
    apteczka->addWidget(new QLabel(QStringLiteral("Apteczka"), pnlApteczka));
    edApteczka = Pole(pnlApteczka, "edApteczka", true);
    apteczka->addWidget(edApteczka, 1);
    btnApteczka = new QToolButton(pnlApteczka);
    btnApteczka->setObjectName("btnApteczka");
    btnApteczka->setText(QStringLiteral("..."));
    btnApteczkaCzysc = new QToolButton(pnlApteczka);
    btnApteczkaCzysc->setObjectName("btnApteczkaCzysc");
    btnApteczkaCzysc->setText(QStringLiteral("X"));
    apteczka->addWidget(btnApteczka);
    apteczka->addWidget(btnApteczkaCzysc);
    // The kit panel starts hidden and this class does not show it. It and its buttons are
    // protected members, so a derived form can bring them into use.
    pnlApteczka->hide();
    naglowek->addWidget(pnlApteczka, 1);
    prawaL->addWidget(pnlNaglowek);

    grPozycje = new TQelDBGrid(prawa);
    grPozycje->setObjectName("grPozycje");
    // Cells are not edited in place. Values change through the edits of pnlPozycja, which
    // Install() binds to the same dataset as this grid.
    grPozycje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grPozycje->SetColumns({{"DATA_PODANIA", "Podano"},
                           {"OpisPozycji", "Nazwa środka farmaceutycznego"},
                           {"DAWKA", "Dawka"},
                           {"OpisJM", "JM"},
                           {"Postac", "Postać"},
                           {"SERIA", "Seria"}});
    prawaL->addWidget(grPozycje, 1);

    auto* kod = new QFormLayout;
    edKod = new QLineEdit(prawa);
    edKod->setObjectName("edKod");
    // The filter clears a half-typed code when the field loses focus. It is installed already
    // here, but eventFilter() does nothing for it until dane_ exists.
    edKod->installEventFilter(this);
    auto* lblKod = new QLabel(QStringLiteral("k&Od EAN lub NMVS"), prawa);
    lblKod->setBuddy(edKod);
    kod->addRow(lblKod, edKod);
    prawaL->addLayout(kod);

    pnlPozycja = new QWidget(prawa);
    pnlPozycja->setObjectName("pnlPozycja");
    auto* pozycja = new QFormLayout(pnlPozycja);
    auto* lek = new QHBoxLayout;
    edLek = Pole(pnlPozycja, "edLek", true);
    btnLek = new QToolButton(pnlPozycja);
    btnLek->setObjectName("btnLek");
    btnLek->setText(QStringLiteral("..."));
    lek->addWidget(edLek, 1);
    lek->addWidget(btnLek);
    pozycja->addRow(QStringLiteral("Lekarstwo"), lek);
    pozycja->addRow(QStringLiteral("Ilość dawek"), Pole(pnlPozycja, "edIloscDawek", false));
    pozycja->addRow(QStringLiteral("Dawka"), Pole(pnlPozycja, "edDawka", false));
    pozycja->addRow(QStringLiteral("Wartość"), Pole(pnlPozycja, "edWartosc", true));
    pozycja->addRow(QStringLiteral("Postać"), Pole(pnlPozycja, "edPostac", true));
    pozycja->addRow(QStringLiteral("Ilość"), Pole(pnlPozycja, "edIlosc", false));
    pozycja->addRow(QStringLiteral("Zużycie"), Pole(pnlPozycja, "edZuzycie", false));
    prawaL->addWidget(pnlPozycja);
    ClientLayout()->addWidget(podzial, 1);

    lblStatus = new QLabel(obszar);
    lblStatus->setObjectName("lblStatus");
    ClientLayout()->addWidget(lblStatus);

    actPharmindex = new TQelAction(QStringLiteral("Opis produktu z bazy Pharmindex"), ActionList());
    actPharmindex->setObjectName("actPharmindex");
    // The product description needs an item and is closed during an edit. The second form state
    // comes from dane_ and is set only after the null check in ActionListQelTestForm(), which is
    // what the handler relies on when it uses dane_ unchecked.
    actPharmindex->SetActionStates("[FORM]\n!EDIT\nPHARMINDEX\nJESTPOZYCJAOBROTU");
    actPharmindex->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& po = dane_->Dokumenty().PozycjaObrotu;
        Uruchom([&] { PokazOpisProduktuPharmindex(Trim(po.FieldByName("PHI_KOD").AsString()), this); });
    };
    int pozycjaPrzycisku = 0;
    // The casts give the list one common element type, since the actions are of a derived class.
    // Each button's name is the action's object name with "btn" in front, so actX gives btnactX,
    // and the counter places the buttons in list order.
    for (TQelCustomAction* a : {static_cast<TQelCustomAction*>(actPONowa), static_cast<TQelCustomAction*>(actPOZapisz),
                                static_cast<TQelCustomAction*>(actPOAnuluj), static_cast<TQelCustomAction*>(actPOUsun),
                                static_cast<TQelCustomAction*>(actPharmindex)})
        DodajPrzycisk(a, ("btn" + a->objectName().toStdString()).c_str(), pozycjaPrzycisku++);

    // idClicked comes only from the user's click, not from setChecked(), whereas dateChanged and
    // toggled also fire when code sets a new value. A change of either date therefore reopens the
    // list at once, whichever radio button is chosen.
    connect(grupa, &QButtonGroup::idClicked, this, [this] { Warunki(); });
    connect(dtOd, &QDateEdit::dateChanged, this, [this] { Warunki(); });
    connect(dtDo, &QDateEdit::dateChanged, this, [this] { Warunki(); });
    connect(cbTylkoBiezacy, &QCheckBox::toggled, this, [this] { Warunki(); });
    // Character 29 is the group separator that scanners send between the variable-length parts of
    // a GS1 code. It is invisible in an edit field, so it is shown as ^: "AB", 29, "CD" becomes
    // "AB^CD". setText() does not emit textEdited, so the handler does not call itself.
    connect(edKod, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QChar(29))) {
            QString z = t;
            edKod->setText(z.replace(QChar(29), QChar('^')));
        }
    });
    connect(edKod, &QLineEdit::returnPressed, this, [this] { KodWpisany(); });
    resize(900, 560);
}

// The order matters. The observers go first because they call into dane_, then the grids let go of
// datasets reached through dane_, and only then is dane_ destroyed. The grids themselves live on
// until the base class deletes the child widgets, so without the detaching they would keep
// pointers to destroyed data.
TfrmFarmakoterapiaTemplate::~TfrmFarmakoterapiaTemplate()
{
    if (dane_) {
        // -1 means the observer was never registered, as when Install() failed before reaching
        // that step.
        if (obserwatorPodan_ >= 0)
            dane_->dmHistoriaFarmakoterapii().Historia.RemoveDataObserver(obserwatorPodan_);
        if (obserwatorPozycji_ >= 0)
            dane_->Dokumenty().PozycjaObrotu.RemoveDataObserver(obserwatorPozycji_);
    }
    grPodania->SetDataSet(nullptr);
    grPozycje->SetDataSet(nullptr);
    subskrypcje_.clear();
    dane_.reset();
}

// Runs work started by the user so that no standard exception escapes into Qt's event loop.
// SilentAbort ends the work without a message, other errors are shown, and the form states are
// refreshed in either case, because the work may have changed data before it failed.
void TfrmFarmakoterapiaTemplate::Uruchom(const std::function<void()>& praca)
{
    try {
        praca();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        ErrorMessage(e.what());
    }
    UpdateFormState();
}

// A null dane_ marks the first call. If ParamObject() is not a TobjFinanse, the call throws before
// anything is created, so a later call with the right object can still do the full set-up.
void TfrmFarmakoterapiaTemplate::Install()
{
    if (!dane_) {
        auto* finanse = dynamic_cast<TobjFinanse*>(ParamObject());
        if (!finanse)
            throw Error("Brak danych wizyty");
        // The store object must exist before dane_ is built, because the constructor call below
        // dereferences objMagazynu().
        UtworzMagazyn(finanse->SystemDanych(), finanse);
        KontekstFarmakoterapii k;
        // Without a running program the context keeps its default values. The lambda holds a bare
        // pointer, so the program has to outlive dane_.
        if (TQelProgram* program = TQelProgram::Current()) {
            k.OkresOtwarty = [program](int m, int y, const std::string& section) {
                return program->IsPeriodOpen(m, y, section);
            };
            k.Uzytkownik = program->UserKey();
            k.Formats = &program->ProgramFormats();
        }
        // Operacji() is virtual and is asked here rather than in the constructor, where a derived
        // form's override would not yet be called.
        dane_ = std::make_unique<Farmakoterapia>(*finanse, *objMagazynu(), std::move(k), Operacji());
        dane_->WyborStanow = [this](const ArgumentyStanow& a,
                                    const std::function<void(const std::vector<WybranyStan>&)>& wynik) {
            WybierzStany(skStanyMagazynowe(), *objMagazynu(), a, wynik, this);
        };
        TQelOpenDataObject& w = dane_->ObjFarmakoterapii;
        // The period is written before dane_->Install(), since Warunki() writes it only after the
        // user or code changes a filter control.
        w.FieldByName("DataOdFarmakoterapii").SetAsDateTime(ZDaty(dtOd->date()));
        w.FieldByName("DataDoFarmakoterapii").SetAsDateTime(ZDaty(dtDo->date()));
        TfrmDokumentyMagazynoweTemplate::Install();
        dane_->Install();
        TQelClientDataSet& h = dane_->dmHistoriaFarmakoterapii().Historia;
        TQelClientDataSet& po = dane_->Dokumenty().PozycjaObrotu;
        grPodania->SetDataSet(&h);
        grPozycje->SetDataSet(&po);
        edKoszt->SetDataSource(&h, "KOSZT");
        edApteczka->SetDataSource(&h, "NazwaApteczki");
        // These edits have no member variables, so they are found by the object names given in the
        // constructor.
        for (auto [nazwa, pole] : {std::pair{"edJednostka", "NazwaZakladu"}, std::pair{"edData", "DATA"},
                                   std::pair{"edPodal", "OsobyNazwImie"}})
            if (auto* e = findChild<TQelDBEdit*>(nazwa))
                e->SetDataSource(&h, pole);
        edLek->SetDataSource(&po, "OpisPozycji");
        for (auto [nazwa, pole] : {std::pair{"edIloscDawek", "ILOSC_DAWEK"}, std::pair{"edDawka", "DAWKA"},
                                   std::pair{"edWartosc", "WARTOSC"}, std::pair{"edPostac", "Postac"},
                                   std::pair{"edIlosc", "ILOSC"}, std::pair{"edZuzycie", "ZUZYCIE"}})
            if (auto* e = findChild<TQelDBEdit*>(nazwa))
                e->SetDataSource(&po, pole);
        // The direction is read when the data changes, not when the observer is registered: "H"
        // while the administrations grid has focus, "P" for the items grid, empty otherwise. The
        // returned numbers are kept for the destructor, which uses them to remove the observers.
        obserwatorPodan_ = h.AddDataObserver([this] {
            if (dane_)
                dane_->Synchronizacja(dane_->KierunekSynchronizacji);
        });
        obserwatorPozycji_ = po.AddDataObserver([this] {
            if (dane_)
                dane_->Synchronizacja(dane_->KierunekSynchronizacji);
        });
        grPodania->installEventFilter(this);
        grPozycje->installEventFilter(this);
    } else {
        TfrmDokumentyMagazynoweTemplate::Install();
        // On a repeated Install() the bindings and observers stay in place, and only the lists are
        // opened again.
        dane_->OtwarcieFarmakoterapii();
    }
    UpdateFormState();
}

// Writes the whole set of conditions each time, whichever control changed, and then reopens the
// list. With "Za okres" checked the code is 2, with "Wszystko" 1, otherwise 0. The dates are
// written for all three choices.
void TfrmFarmakoterapiaTemplate::Warunki()
{
    if (!dane_)
        return;
    TQelOpenDataObject& w = dane_->ObjFarmakoterapii;
    const int warunki = rbZaOkres->isChecked() ? 2 : rbWszystko->isChecked() ? 1 : 0;
    w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(warunki);
    w.FieldByName("OpisWarunkowFarmakoterapii")
        .SetAsString(warunki == 2 ? "Za okres" : warunki == 1 ? "Wszystko" : "Bieżąca");
    w.FieldByName("DataOdFarmakoterapii").SetAsDateTime(ZDaty(dtOd->date()));
    w.FieldByName("DataDoFarmakoterapii").SetAsDateTime(ZDaty(dtDo->date()));
    w.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(cbTylkoBiezacy->isChecked());
    Uruchom([this] { dane_->OtwarcieFarmakoterapii(); });
}

// Once dane_ exists, the store goes through it instead of straight to the base form; before the
// first Install() only the base can take the value.
void TfrmFarmakoterapiaTemplate::SetMagazyn(std::int64_t value)
{
    if (dane_)
        dane_->SetMagazyn(value);
    else
        TfrmDokumentyMagazynoweTemplate::SetMagazyn(value);
}

// An edit of the administration counts as well as one the base form knows about. The EDIT state is
// set from this result, so actions marked !EDIT are closed in both cases.
bool TfrmFarmakoterapiaTemplate::EdycjaWModule() const
{
    return TfrmDokumentyMagazynoweTemplate::EdycjaWModule() || (dane_ && dane_->Stany().EDYCJAPODANIA);
}

// Handles Enter in the code field. A code is taken only when a new item could be added, that is,
// when actPONowa is enabled; otherwise the text stays in the field. The text is copied before the
// field is cleared. The operation variant passes it on as text, the other stores the parsed result
// in KodSkanowany.
void TfrmFarmakoterapiaTemplate::KodWpisany()
{
    const std::string tekst = ZnakGrupyKodu(edKod->text().trimmed().toStdString());
    if (tekst.empty() || !actPONowa->isEnabled() || !dane_)
        return;
    edKod->clear();
    Uruchom([&] {
        if (Operacji())
            dane_->KodWpisany(tekst);
        else
            dane_->KodSkanowany = OdczytajKodPodania(tekst);
    });
}

QString TfrmFarmakoterapiaTemplate::TekstStatusu() const { return lblStatus->text(); }

bool TfrmFarmakoterapiaTemplate::eventFilter(QObject* watched, QEvent* event)
{
    // Moving from the administrations to the items first empties the direction on FocusOut and
    // then sets "P" on FocusIn, so the grid being entered wins. The event is not consumed here;
    // the base class decides its further course.
    if (dane_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool wejscie = event->type() == QEvent::FocusIn;
        if (watched == grPodania)
            dane_->KierunekSynchronizacji = wejscie ? "H" : "";
        else if (watched == grPozycje)
            dane_->KierunekSynchronizacji = wejscie ? "P" : "";
        else if (watched == edKod && !wejscie)
            edKod->clear();
    }
    return TfrmDokumentyMagazynoweTemplate::eventFilter(watched, event);
}

// The base form sets its states first. The states of dane_ are then taken in one snapshot, and
// EDIT comes last, from EdycjaWModule(), so it covers both kinds of edit.
void TfrmFarmakoterapiaTemplate::ActionListQelTestForm()
{
    TfrmDokumentyMagazynoweTemplate::ActionListQelTestForm();
    if (!dane_)
        return;
    const StanyFarmakoterapii s = dane_->Stany();
    SetFormState("JESTPACJENT", s.JESTPACJENT);
    SetFormState("JESTWIZYTA", s.JESTWIZYTA);
    SetFormState("ANULOWANA", s.ANULOWANA);
    SetSystemState("WIZYTADOSTEPNA", true);
    SetFormState("EDYCJAPOBYTU", s.EDYCJAPOBYTU);
    SetFormState("EDYCJAPODANIA", s.EDYCJAPODANIA);
    SetFormState("EDYCJAPODANIAMAGAZYNU", s.EDYCJAPODANIAMAGAZYNU);
    SetFormState("JESTPODANIELEKOW", s.JESTPODANIELEKOW);
    SetFormState("BIEZACEPODANIELEKOW", s.BIEZACEPODANIELEKOW);
    SetFormState("BIEZACAPOZYCJAPODANIALEKOW", s.BIEZACAPOZYCJAPODANIALEKOW);
    SetFormState("APTECZKADOZAPISU", s.APTECZKADOZAPISU);
    SetFormState("APTECZKAZADEKRETOWANA", s.APTECZKAZADEKRETOWANA);
    SetFormState("PHARMINDEX", s.PHARMINDEX);
    SetFormState("EDIT", EdycjaWModule());
    lblStatus->setText(QString::fromStdString(dane_->TekstStatusu()));
}

} // namespace qel
