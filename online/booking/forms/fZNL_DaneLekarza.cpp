/*
 * Shows a doctor's data in the booking portal and ties them to the local system: services,
 * addresses linked with units, free slots and bookings. The constructor only builds controls and
 * actions; Install creates the data module, binds the controls and loads the portal dictionaries.
 * Work with the portal mostly runs through Praca, which marks the form busy, and every change of
 * data or selection ends in a recount of the form states that switch the actions. Opened with a
 * person's key, the form can also hand the current booking's patient, order and time back to its
 * opener.
 */
#include "fZNL_DaneLekarza.h"

#include "AkcjaOkna.h"
#include "DaneLekarzaZNL.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "RegisterForms.h"
#include "ZnanyLekarzZlecen.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "dZnanyLekarz.h"
#include "dPacjenci.h"
#include "sPacjenci.h"
#include "tmpPacjenci.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace qel::booking {

namespace {

constexpr const char* kWolny = "!PRACA";

// The layout is installed here because callers add their widgets through layout(). The parent owns
// the box and deletes it.
QGroupBox* Grupa(const QString& tytul, QWidget* parent)
{
    auto* g = new QGroupBox(tytul, parent);
    new QVBoxLayout(g);
    return g;
}

} // namespace

// No data module exists yet while this runs. The action handlers use dm_ without a test, since
// they are meant to run after Install has made it.
TfrmZNL_DaneLekarza::TfrmZNL_DaneLekarza(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmZNL_DaneLekarza");
    setWindowTitle(QStringLiteral("Dane lekarza w serwisie ZnanyLekarz"));
    // Install dereferences the system module, so the form refuses to be built without it.
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");

    auto* glowny = new QHBoxLayout;
    ClientLayout()->addLayout(glowny, 1);
    auto* boczny = new QVBoxLayout;
    glowny->addLayout(boczny);
    auto* tresc = new QVBoxLayout;
    glowny->addLayout(tresc, 1);

    auto* ident = new QGroupBox(QStringLiteral("Identyfikacja w serwisie"), Client());
    ident->setObjectName("pnlIdentyfikacja");
    auto* identLayout = new QHBoxLayout(ident);
    identyfikacja_ = new QWidget(ident);
    identyfikacja_->setObjectName("pnlLekarz");
    auto* lekarzLayout = new QHBoxLayout(identyfikacja_);
    lekarzLayout->setContentsMargins(0, 0, 0, 0);
    lekarze_ = new TQelDBComboBox(identyfikacja_);
    lekarze_->setObjectName("cbLekarze");
    lekarze_->setAccessibleName(QStringLiteral("Lekarz"));
    lekarze_->setMinimumWidth(280);
    auto* lekarz = new QLabel(QStringLiteral("Lekarz"), identyfikacja_);
    lekarz->setBuddy(lekarze_);
    lekarzLayout->addWidget(lekarz);
    lekarzLayout->addWidget(lekarze_, 1);
    identLayout->addWidget(identyfikacja_, 1);
    brakPolaczenia_ = new QLabel(QStringLiteral("Brak połączenia serwisem"), ident);
    brakPolaczenia_->setObjectName("lblBrakPolaczenia");
    brakPolaczenia_->setStyleSheet(QStringLiteral("color: red"));
    identLayout->addWidget(brakPolaczenia_);
    odswiez_ = new QPushButton(QStringLiteral("Odśwież"), ident);
    odswiez_->setObjectName("btnOdswiez");
    odswiez_->setToolTip(QStringLiteral("Odśwież"));
    // Qt does not support exceptions leaving a slot, so a failure of the refresh is caught and
    // shown here.
    connect(odswiez_, &QPushButton::clicked, this, [this] {
        try {
            Odswiez();
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });
    identLayout->addWidget(odswiez_);
    tresc->addWidget(ident);

    auto* srodek = new QHBoxLayout;
    tresc->addLayout(srodek, 1);
    auto* spec = Grupa(QStringLiteral("Specjalności (usługi)"), Client());
    specjalnosci_ = new TQelListBox(spec);
    specjalnosci_->setObjectName("lbSpecjalnosci");
    spec->layout()->addWidget(specjalnosci_);
    auto* dodaj = new QLabel(QStringLiteral("Dodaj do specjalności"), spec);
    uslugi_ = new TQelComboBox(spec);
    uslugi_->setObjectName("cbUslugi");
    dodaj->setBuddy(uslugi_);
    spec->layout()->addWidget(dodaj);
    spec->layout()->addWidget(uslugi_);
    srodek->addWidget(spec, 1);
    auto* doz = Grupa(QStringLiteral("Dozodory lekarskie"), Client());
    dozodory_ = new TQelDBGrid(doz);
    dozodory_->setObjectName("grdDozodory");
    doz->layout()->addWidget(dozodory_);
    srodek->addWidget(doz, 2);

    auto* okres = new QGroupBox(QStringLiteral("Wolne dyżury i rezerwacje za okres"), Client());
    okres->setObjectName("pnlOkres");
    auto* okresLayout = new QVBoxLayout(okres);
    auto* daty = new QHBoxLayout;
    okresLayout->addLayout(daty);
    odDnia_ = new TQelDate(okres);
    odDnia_->setObjectName("edOd");
    doDnia_ = new TQelDate(okres);
    doDnia_->setObjectName("edDo");
    odDnia_->SetDate(Today());
    // The starting period is a week ahead: opened on 1 March it reads 1 to 8 March.
    doDnia_->SetDate(Today() + 7);
    auto* odLabel = new QLabel(QStringLiteral("Od"), okres);
    odLabel->setBuddy(odDnia_);
    auto* doLabel = new QLabel(QStringLiteral("Do"), okres);
    doLabel->setBuddy(doDnia_);
    daty->addWidget(odLabel);
    daty->addWidget(odDnia_);
    daty->addWidget(doLabel);
    daty->addWidget(doDnia_);
    actRezerwacje_ = new TQelAction(QStringLiteral("Pobierz/odśwież dyżury i rezerwacje"), ActionList());
    actRezerwacje_->setObjectName("actRezerwacje");
    // These names must match, letter for letter, the ones ActionListQelTestForm sets.
    actRezerwacje_->SetActionStates(
        "[FORM]\nSADANEZNL\nJESTOSOBA\nJESTDOCTORID\nSADANEDOKTORA\nJESTDOZODOR\n!EDIT\n!PRACA");
    actRezerwacje_->OnExecute = [this](TQelAction&) { PobierzDyzuryIRezerwacje(); };
    daty->addWidget(ActionButton(actRezerwacje_, "btnRezerwacje", okres));
    daty->addStretch(1);
    auto* listy = new QHBoxLayout;
    okresLayout->addLayout(listy, 1);
    dyzury_ = new TQelDBGrid(okres);
    dyzury_->setObjectName("grdWolneDyzury");
    listy->addWidget(dyzury_, 2);
    rezerwacje_ = new TQelDBGrid(okres);
    rezerwacje_->setObjectName("grdRezerwacje");
    rezerwacje_->setAccessibleName(QStringLiteral("Rezerwacje"));
    listy->addWidget(rezerwacje_, 5);
    auto* biezaca = new QHBoxLayout;
    okresLayout->addLayout(biezaca);
    wSystemie_ = new TQelDBEdit(okres);
    wSystemie_->setObjectName("edWSystemie");
    wSystemie_->SetReadOnly(true);
    auto* wSystemieLabel = new QLabel(QStringLiteral("W systemie"), okres);
    wSystemieLabel->setBuddy(wSystemie_);
    uwagi_ = new TQelDBEdit(okres);
    uwagi_->setObjectName("edUwagi");
    uwagi_->SetReadOnly(true);
    uwagi_->setStyleSheet(QStringLiteral("color: red"));
    auto* uwagiLabel = new QLabel(QStringLiteral("Uwagi i błędy"), okres);
    uwagiLabel->setBuddy(uwagi_);
    biezaca->addWidget(wSystemieLabel);
    biezaca->addWidget(wSystemie_, 1);
    biezaca->addWidget(uwagiLabel);
    biezaca->addWidget(uwagi_, 1);
    tresc->addWidget(okres, 1);

    // The identity panel is editable only with a person shown.
    auto* actCanEditOsoba = new TQelAction(QString(), ActionList());
    actCanEditOsoba->setObjectName("CanEditOsoba");
    actCanEditOsoba->SetActionStates("[FORM]\nJESTOSOBA\n!PRACA");
    actCanEditOsoba->SetAlterReadOnly(true);
    actCanEditOsoba->LinkControl(identyfikacja_);

    actZapisz_ = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz_->setObjectName("actZapisz");
    actZapisz_->setToolTip(QStringLiteral("&Zapisz zmiany"));
    actZapisz_->SetActionStates("[FORM]\nJESTOSOBA\nEDIT\n!PRACA");
    // The check stands before the transaction, so data it refuses never open one; the write runs
    // inside, and the view is refreshed only once the commit is done.
    actZapisz_->BeforeTransaction = [this](TQelDBAction&) { dm_->SprawdzPrzedZapisem(); };
    actZapisz_->InsideTransaction = [this](TQelDBAction&) { dm_->Zapisz(); };
    actZapisz_->AfterCommit = [this](TQelDBAction&) {
        PokazSpecjalnosciDozodoru();
        UpdateFormState();
    };
    actAnuluj_ = AkcjaOkna(*this, "actAnuluj", QStringLiteral("Anuluj"), "[FORM]\nJESTOSOBA\nEDIT\n!PRACA",
                           [this] { dm_->Anuluj(); });
    actAnuluj_->setToolTip(QStringLiteral("Anuluj zmiany"));

    const char* specStany = "[FORM]\nSADANEZNL\nJESTOSOBA\nJESTDOCTORID\nSADANEDOKTORA\nJESTPODLACZONYDOZODOR\n!EDIT\n!PRACA";
    auto* actDodaj = new TQelDBAction(QStringLiteral("Dodaj"), ActionList());
    actDodaj->setObjectName("actSpecjalnoscPlus");
    actDodaj->setToolTip(QStringLiteral("Dodaj specjalnosc"));
    actDodaj->SetActionStates((std::string(specStany) + "\nJESTDOZODOR\nJESTLISTASPEC").c_str());
    // The portal is asked before the transaction; nothing of the database
    // changes here.
    actDodaj->BeforeTransaction = [this](TQelDBAction&) {
        // The name is checked before the portal is asked, so a refused service is not sent. The
        // check takes the displayed name, the request takes the id.
        dm_->SprawdzNowaSpecjalnosc(uslugi_->GetName());
        Praca([&] { dm_->DodajSpecjalnosc(uslugi_->GetValue()); });
        PokazSpecjalnosciDozodoru();
    };
    actDodaj->InsideTransaction = [](TQelDBAction&) {};
    auto* actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actSpecjalnoscMinus");
    actUsun->setToolTip(QStringLiteral("Usuń specjalność"));
    actUsun->SetActionStates((std::string(specStany) + "\nJESTSPECJALNOSC").c_str());
    actUsun->BeforeTransaction = [this](TQelDBAction&) {
        // The id is taken before the question and before any reload, so all later steps work on
        // the entry the user was asked about.
        const std::string id = specjalnosci_->GetValue();
        if (!AskYesNoLines({"Czy usunąć z wykazu specjalności lekarza pozycję", specjalnosci_->GetName()}))
            throw SilentAbort();
        dm_->SprawdzUsuniecieSpecjalnosci(id);
        // The portal goes first: if it fails, the local list has not been changed and nothing is
        // written. Only after that is the list without this service prepared, to be stored inside
        // the transaction.
        Praca([&] { dm_->UsunSpecjalnoscWSerwisie(id); });
        dm_->PrzygotujBezSpecjalnosci(id);
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { dm_->ZapiszSpecjalnosci(); };
    actUsun->AfterCommit = [this](TQelDBAction&) { PokazSpecjalnosciDozodoru(); };
    // By now the portal has dropped the service while the database still has it, so the prepared
    // change is discarded and the doctor's data are read afresh.
    actUsun->AfterRollback = [this](TQelDBAction&) {
        dm_->Anuluj();
        WczytajDaneLekarza();
    };

    auto* actPodlacz = new TQelDBAction(QStringLiteral("Podłącz/zmień"), ActionList());
    actPodlacz->setObjectName("actPodlaczDozodor");
    actPodlacz->setToolTip(QStringLiteral("Podłącz/zmień dozodor"));
    actPodlacz->SetActionStates(
        "[FORM]\nSADANEZNL\nJESTOSOBA\nJESTDOCTORID\nSADANEDOKTORA\nJESTDOZODOR\n!EDIT\n!PRACA");
    actPodlacz->BeforeTransaction = [this](TQelDBAction&) {
        const std::int64_t zaklad =
            WybranyKluczRejestru("TskZaklady", this, "Wybór jednostki organizacyjnej", {Arg(std::string("P"))});
        // A key of 0 or less means that no unit was chosen, and the action stops before anything
        // is prepared.
        if (zaklad <= 0)
            throw SilentAbort();
        dm_->PrzygotujPodlaczenie(zaklad);
    };
    actPodlacz->InsideTransaction = [this](TQelDBAction&) { dm_->ZapiszSpecjalnosci(); };
    actPodlacz->AfterCommit = [this](TQelDBAction&) { PokazSpecjalnosciDozodoru(); };
    // The prepared link was not stored, so it is dropped and the stored state is loaded again.
    actPodlacz->AfterRollback = [this](TQelDBAction&) {
        dm_->Anuluj();
        WczytajDaneLekarza();
    };

    const std::string rezStany =
        "[FORM]\nSADANEZNL\nJESTOSOBA\nJESTDOCTORID\nSADANEDOKTORA\nJESTDOZODOR\n!EDIT\n!PRACA\nJESTREZERWACJA";
    auto* actPodlaczRez = new TQelDBAction(QStringLiteral("Podłącz"), ActionList());
    actPodlaczRez->setObjectName("actPodlaczRezerwacje");
    actPodlaczRez->setToolTip(QStringLiteral("Podłącz rezerwację w Znanym Lekarzu do systemu"));
    actPodlaczRez->SetActionStates((rezStany + "\nBRAKZLECENIA").c_str());
    // The question is asked before the transaction, so the database is not held open while the
    // user thinks.
    actPodlaczRez->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy podłączyć rezerwację ze Znanego Lekarza do systemu ?"))
            throw SilentAbort();
    };
    actPodlaczRez->InsideTransaction = [this](TQelDBAction&) { dm_->PodlaczRezerwacje(); };
    actPodlaczRez->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    // "Nowy" and "Szukaj": the patient is chosen before the transaction,
    // the booking linked and given him inside it.
    auto pacjentRezerwacji = [this, &rezStany](const char* nazwa, const QString& tytul, const QString& podpowiedz,
                                               std::function<std::int64_t()> wybierz) {
        auto* a = new TQelDBAction(tytul, ActionList());
        a->setObjectName(nazwa);
        a->setToolTip(podpowiedz);
        a->SetActionStates((rezStany + "\nSZTUCZNYPACJENT").c_str());
        // The chooser is copied into the handler because the action outlives this call. The state
        // text is captured by reference, which holds only because the helper is used while the
        // constructor runs.
        a->BeforeTransaction = [this, wybierz](TQelDBAction&) {
            // The key is kept in a member to carry it from this step to the one inside the
            // transaction; 0 or less stops the action.
            pacjentRezerwacji_ = wybierz();
            if (pacjentRezerwacji_ <= 0)
                throw SilentAbort();
        };
        // Runs only after a patient was picked, so the key passed on is above zero.
        a->InsideTransaction = [this](TQelDBAction&) { dm_->PrzypiszPacjenta(pacjentRezerwacji_); };
        a->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
        return a;
    };
    auto* actNowyPacjent = pacjentRezerwacji("actNowyPacjent", QStringLiteral("Nowy"),
                                             QStringLiteral("Dołącz nowego pacjenta do rezerwacji"),
                                             [this] { return NowyPacjentRezerwacji(); });
    auto* actSzukajPacjenta = pacjentRezerwacji("actSzukajPacjenta", QStringLiteral("Szukaj"),
                                                QStringLiteral("Wyszukaj pacjenta do rezerwacji"),
                                                [this] { return SzukanyPacjentRezerwacji(); });

    auto* osoba = Grupa(QStringLiteral("Osoba"), Client());
    osoba->setObjectName("ctgOsoba");
    osoba->layout()->addWidget(ActionButton(actZapisz_, "btnZapisz", osoba));
    osoba->layout()->addWidget(ActionButton(actAnuluj_, "btnAnuluj", osoba));
    boczny->addWidget(osoba);
    auto* specGrupa = Grupa(QStringLiteral("Specjalności"), Client());
    specGrupa->setObjectName("ctgSpecjalnosci");
    specGrupa->layout()->addWidget(ActionButton(actDodaj, "btnDodaj", specGrupa));
    specGrupa->layout()->addWidget(ActionButton(actUsun, "btnUsun", specGrupa));
    boczny->addWidget(specGrupa);
    auto* dozGrupa = Grupa(QStringLiteral("Dozodory"), Client());
    dozGrupa->setObjectName("ctgDozodory");
    dozGrupa->layout()->addWidget(ActionButton(actPodlacz, "btnPodlacz", dozGrupa));
    boczny->addWidget(dozGrupa);
    auto* rezGrupa = Grupa(QStringLiteral("Rezerwacje"), Client());
    rezGrupa->setObjectName("ctgRezerwacje");
    rezGrupa->layout()->addWidget(ActionButton(actPodlaczRez, "btnPodlaczRezerwacje", rezGrupa));
    boczny->addWidget(rezGrupa);
    auto* pacGrupa = Grupa(QStringLiteral("Pacjent"), Client());
    pacGrupa->setObjectName("ctgPacjent");
    pacGrupa->layout()->addWidget(ActionButton(actNowyPacjent, "btnNowyPacjent", pacGrupa));
    pacGrupa->layout()->addWidget(ActionButton(actSzukajPacjenta, "btnSzukajPacjenta", pacGrupa));
    boczny->addWidget(pacGrupa);
    boczny->addStretch(1);
    // Whether a service can be added or removed depends on the current rows of these two lists, so
    // each move has to recount the states.
    connect(specjalnosci_, &QListWidget::currentRowChanged, this, [this] { UpdateFormState(); });
    connect(uslugi_, &QComboBox::currentIndexChanged, this, [this] { UpdateFormState(); });

    // A booking can be handed back only when it has a real patient and an order in the system,
    // besides the conditions shared by the booking actions.
    actKoniec->SetActionStates(
        (rezStany + "\n!SZTUCZNYPACJENT\n!BRAKZLECENIA\nDOPOBRANIA").c_str());
    // "Pobierz": the current booking's patient, order and start go back to
    // the opener.
    actKoniec->OnExecute = [this](TQelAction&) {
        // Without a modal opener nobody waits for a result, so the form just closes.
        if (!IsModalForm()) {
            close();
            return;
        }
        // The result is filled before the callback so that the opener finds the values ready, and
        // the modal result comes last because it ends the dialog.
        SetResult();
        if (OnSetResult)
            OnSetResult(*this);
        SetModalResult(ModalResult::OK);
    };
    // A double click hands the booking back as "Pobierz" does.
    connect(rezerwacje_, &QAbstractItemView::doubleClicked, this, [this] {
        // Triggering only a visible and enabled action puts the double click under the same
        // conditions as the button.
        if (actKoniec->isVisible() && actKoniec->isEnabled())
            actKoniec->trigger();
    });
    // Both stay hidden until Install finds a person's key among the arguments, that is, until
    // somebody wants a booking back.
    actKoniec->setVisible(false);
    CloseButton()->setVisible(false);
    resize(1100, 620);
}

// Qt deletes child widgets after this body has run, while the data sets go with dm_ here. The
// grids and fields are therefore detached first, and the observers, whose callbacks use this form,
// are removed before their data sets vanish.
TfrmZNL_DaneLekarza::~TfrmZNL_DaneLekarza()
{
    if (dm_) {
        dozodory_->SetDataSet(nullptr);
        dyzury_->SetDataSet(nullptr);
        rezerwacje_->SetDataSet(nullptr);
        wSystemie_->SetDataSource(nullptr, "");
        uwagi_->SetDataSource(nullptr, "");
        dm_->Rezerwacje.RemoveDataObserver(obserwatorRezerwacji_);
        dm_->Dozodory.RemoveDataObserver(obserwator_);
        dm_->Osoby().Osoby.RemoveDataObserver(obserwatorOsoby_);
        // The link may be lent by the opener and live on, so it must not keep an entry for a form
        // that is gone.
        dm_->ZnanyLekarz().WyrejestrujPowiadamianie(this);
    }
    // Destroyed explicitly so that the data module goes before the portal link it was given, when
    // that link is the form's own.
    dm_.reset();
}

template <class F>
void TfrmZNL_DaneLekarza::Praca(F&& krok)
{
    // The local object clears the flag and recounts the states when the scope ends, so a step that
    // throws does not leave the form locked; the exception still reaches the caller.
    struct Koniec {
        TfrmZNL_DaneLekarza& f;
        ~Koniec()
        {
            f.praca_ = false;
            f.UpdateFormState();
        }
    };
    TQelWaitCursor kursor;
    praca_ = true;
    // Recounted before the step so that the actions are already off while the portal is awaited.
    UpdateFormState();
    Koniec koniec{*this};
    krok();
}

void TfrmZNL_DaneLekarza::Install()
{
    // The module is created and bound once; a repeated call skips this block and so adds no second
    // set of observers.
    if (!Installed() && !dm_) {
        TdmZnanyLekarz* znl = nullptr;
        // An opener may lend its portal link under this name, and then the two share one token and
        // one last response. Otherwise the form makes its own and keeps it in wlasnyZNL_ for as
        // long as dm_ needs it.
        if (TQelOpenDataObject* o = ParamObject())
            if (auto* lent = o->GetQelObjectAs<ModulNazwany<TdmZnanyLekarz>>("ZnanyLekarz"))
                znl = lent->modul;
        if (!znl) {
            TQelProgram* program = TQelProgram::Current();
            if (!program)
                throw Error("Brak programu");
            wlasnyZNL_ = NowyZnanyLekarz(*program);
            znl = wlasnyZNL_.get();
        }
        dm_ = std::make_unique<TdmDaneLekarzaZNL>(*dmSystem(), *znl, ProgramPacjenciContext());
        lekarze_->SetDataSource(&dm_->Osoby().OsobyPrawaMemo, "ZNL_Ident");
        dozodory_->SetDataSet(&dm_->Dozodory);
        dozodory_->SetColumns({{"ZNL_Name", "Znany lekarz", 260}, {"Nazwa", "W przychodni", 260}});
        dyzury_->SetDataSet(&dm_->Dyzury);
        dyzury_->SetColumns({{"Data", "Dzień", 90}, {"Opis", "Dzień tyg.", 60}, {"Godz_od", "od", 50}, {"Ilosc", "Wolne", 50}});
        rezerwacje_->SetDataSet(&dm_->Rezerwacje);
        rezerwacje_->SetColumns({{"Start", "Na kiedy", 85},
                                 {"Dzien", "Dzień", 45},
                                 {"Godz", "Godz.", 50},
                                 {"NazwImie", "Pacjent", 170},
                                 {"OpisStanu", "Stan", 110},
                                 {"Bledy", "Uwagi i błędy", 260}});
        wSystemie_->SetDataSource(&dm_->Rezerwacje, "NazwImieWBazie");
        uwagi_->SetDataSource(&dm_->Rezerwacje, "Bledy");
        obserwatorRezerwacji_ = dm_->Rezerwacje.AddDataObserver([this] { UpdateFormState(); });
        obserwator_ = dm_->Dozodory.AddDataObserver([this] {
            // Loading a person moves through this data set as well. Such moves are ignored, and
            // the methods that load refresh the services themselves afterwards.
            if (!praca_) {
                // Another address: its slots are fetched anew.
                const std::int64_t adres =
                    dm_->Dozodory.IsEmpty() ? 0 : dm_->Dozodory.FieldByName("ZNL_Ident").AsInteger();
                // The comparison keeps the lists when the same address is merely reported again.
                // With slots fetched for address 77, moving to 78 empties them, and going back to
                // 77 leaves them empty until the next fetch.
                if (adres != adresDyzurow_)
                    WyczyscDyzuryIRezerwacje();
                PokazSpecjalnosciDozodoru();
            }
            UpdateFormState();
        });
        obserwatorOsoby_ = dm_->Osoby().Osoby.AddDataObserver([this] { UpdateFormState(); });
        // Comes after the bindings; a portal that does not answer is reported there and does not
        // stop the form from opening.
        WczytajSlownikiZNL();
    }
    TqelEditForm::Install();
    // The first argument is the person's key and the second the unit for which a booking is
    // wanted. With no key the form opens for browsing, and the buttons for taking a booking stay
    // hidden.
    if (ArgsAsInteger(0) > 0) {
        SetKluczOsoby(ArgsAsInteger(0));
        // Passed to DoPobrania, which decides whether the current booking may be handed back.
        biezacyDozodor_ = ArgsAsInteger(1);
        actKoniec->setVisible(true);
        actKoniec->setText(QStringLiteral("Pobierz"));
        actKoniec->setToolTip(QStringLiteral("Pobierz pacjenta"));
        CloseButton()->setVisible(true);
        CloseButton()->setText(QStringLiteral("Pobierz"));
    }
    UpdateFormState();
}

void TfrmZNL_DaneLekarza::CheckClose()
{
    // Unsaved changes block closing before the base class makes its own checks.
    if (dm_ && dm_->Edycja())
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

// Without a current booking the fields keep what they held, and the properties are set from them
// all the same.
void TfrmZNL_DaneLekarza::SetResult()
{
    if (dm_ && dm_->JestRezerwacja()) {
        TQelClientDataSet& r = dm_->Rezerwacje;
        ZNL_Pacjent = r.FieldByName("Pacjent").AsInteger();
        ZNL_Zlecenie = r.FieldByName("Zlecenie").AsInteger();
        ZNL_NaKiedy = r.FieldByName("Start").AsDateTime();
    }
    // The properties let an opener read the result without knowing this class. The cast gives
    // QVariant a type it surely takes, as std::int64_t may be another type on some platforms.
    setProperty("Pacjent", static_cast<qlonglong>(ZNL_Pacjent));
    setProperty("Zlecenie", static_cast<qlonglong>(ZNL_Zlecenie));
    setProperty("DataZlecenia", ZNL_NaKiedy);
}

std::int64_t TfrmZNL_DaneLekarza::KluczOsoby() const { return dm_ ? dm_->KluczOsoby() : 0; }

void TfrmZNL_DaneLekarza::SetKluczOsoby(std::int64_t klucz)
{
    // Setting the person already shown does nothing, which spares another round of requests;
    // before Install the call is ignored.
    if (!dm_ || klucz == dm_->KluczOsoby())
        return;
    Praca([&] { dm_->SetKluczOsoby(klucz); });
    PokazSpecjalnosciDozodoru();
}

bool TfrmZNL_DaneLekarza::SaDaneZNL() const { return dm_ && dm_->SaDaneZNL(); }

bool TfrmZNL_DaneLekarza::SaDaneDoktora() const { return dm_ && dm_->SaDaneDoktora(); }

// A failure is shown, not passed on, so the form stays usable without the portal. The two lists
// are set from the module in either case.
void TfrmZNL_DaneLekarza::WczytajSlownikiZNL()
{
    // Stays false when the step throws, so the closing message covers both a refusal and an
    // exception.
    bool sa = false;
    try {
        Praca([&] { sa = dm_->WczytajSlownikiZNL(); });
    } catch (const std::exception& e) {
        // The link's own reason (no credentials set up, say), then the
        // plain word that the portal is not there.
        ErrorMessage(e.what());
    }
    uslugi_->SetLocalDictionary(dm_->SlownikUslug());
    lekarze_->SetLocalDictionary(dm_->SlownikLekarzy());
    if (!sa)
        InfoMessage("Brak dostępu do serwisu Znanego Lekarza");
}

void TfrmZNL_DaneLekarza::WczytajDaneLekarza()
{
    Praca([&] { dm_->WczytajDaneLekarza(); });
    PokazSpecjalnosciDozodoru();
}

// Shows the services of the current address; called after every step that can change either the
// address or its list.
void TfrmZNL_DaneLekarza::PokazSpecjalnosciDozodoru()
{
    if (dm_)
        specjalnosci_->SetLocalDictionary(dm_->SpecjalnosciDozodoru());
}

void TfrmZNL_DaneLekarza::Odswiez()
{
    // The dictionaries come first, and the doctor's data are read again only when a person is
    // chosen.
    WczytajSlownikiZNL();
    if (dm_->KluczOsoby() > 0)
        WczytajDaneLekarza();
}

void TfrmZNL_DaneLekarza::PobierzDyzuryIRezerwacje()
{
    const TDateTime od = odDnia_->GetDate();
    const TDateTime koniec = doDnia_->GetDate();
    // Equal dates pass and mean a single day; only an end before the start is refused.
    if (koniec < od)
        throw Error("Data końca okresu wcześniejsza od początku");
    // Remembers whose slots are about to be shown; the observer of the addresses compares with it
    // to tell when the lists no longer fit.
    adresDyzurow_ = dm_->Dozodory.IsEmpty() ? 0 : dm_->Dozodory.FieldByName("ZNL_Ident").AsInteger();
    TQelProgram* program = TQelProgram::Current();
    const TQelParamList brak;
    // Without a running program an empty parameter list stands in.
    const TQelParamList& parametry = program ? program->ProgramParams() : brak;
    // Emptied before the request, so a failed fetch cannot leave the previous period's rows under
    // the new dates.
    WyczyscDyzuryIRezerwacje();
    try {
        Praca([&] {
            dm_->PobierzDyzury(od, koniec, parametry);
            dm_->PobierzRezerwacje(od, koniec, parametry);
        });
    } catch (const std::exception&) {
        // The portal's 400 leaves what was filled, unsaid.
        if (dm_->ZnanyLekarz().ResponseCode() != 400)
            throw;
    }
}

void TfrmZNL_DaneLekarza::WyczyscDyzuryIRezerwacje()
{
    dm_->WyczyscDyzury();
    dm_->WyczyscRezerwacje();
    PokazSpecjalnosciDozodoru();
}

// Opens the patient form filled from the booking and returns the key of the patient stored there,
// or 0.
std::int64_t TfrmZNL_DaneLekarza::NowyPacjentRezerwacji()
{
    TdmPacjenci& pacjenci = dm_->Pacjenci();
    // Built once and kept in members: the parameter object is given a bare pointer to the wrapper,
    // so both must outlive the opened form. Through it that form works on the same patient module
    // as this one.
    if (!parametrPacjenci_) {
        parametrPacjenci_ = std::make_unique<TQelOpenDataObject>();
        modulPacjenci_ = std::make_unique<ModulNazwany<TdmPacjenci>>(&pacjenci);
        parametrPacjenci_->SetQelObject("dmPacjenci", modulPacjenci_.get());
    }
    TQelClientDataSet& r = dm_->Rezerwacje;
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = parametrPacjenci_.get();
    // The arguments are told apart by position alone: after the first three come surname, first
    // name, mail and telephone of the booking.
    o.args = {Arg(false), Arg(true), Arg(0), Arg(r.FieldByName("Nazwisko").AsString()),
              Arg(r.FieldByName("Imie").AsString()), Arg(r.FieldByName("Mail").AsString()),
              Arg(r.FieldByName("Telefon").AsString())};
    ExecuteFormByName("TfrmPacjenci", okno, o, "Pacjent");
    // The patient the form stored, however it was closed after; none when
    // it was left without saving.
    const auto* karta = qobject_cast<TfrmPacjenciTemplate*>(okno.data());
    // The cast gives null when the window is gone or of another class, which counts as no patient.
    // The key has to be read before the form is released below.
    const std::int64_t nowy = karta ? karta->NowyPacjentFormy() : 0;
    ReleaseForm(okno);
    return nowy;
}

// The register opens with "surname first name" of the booking as its search text. The caller
// treats a result of 0 or less as no choice.
std::int64_t TfrmZNL_DaneLekarza::SzukanyPacjentRezerwacji()
{
    TQelClientDataSet& r = dm_->Rezerwacje;
    return WybranyKluczRejestru("TskPacjenci", this, "Wybór osoby",
                                {Arg(std::string()), Arg(std::string()), Arg(false),
                                 Arg(r.FieldByName("Nazwisko").AsString() + " " + r.FieldByName("Imie").AsString())});
}

// The one place where the state names used by the actions get their values; a new condition in an
// action needs its line here.
void TfrmZNL_DaneLekarza::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // States are recounted also before Install, for instance on a signal from a list, when there
    // is no module to ask.
    if (!dm_)
        return;
    const bool edit = dm_->Edycja();
    SetFormState("JESTOSOBA", dm_->KluczOsoby() > 0);
    SetFormState("EDIT", edit);
    SetFormState("PRACA", praca_);
    SetFormState("JESTDOCTORID", !dm_->ZNL_Ident().empty());
    SetFormState("SADANEZNL", dm_->SaDaneZNL());
    SetFormState("SADANEDOKTORA", dm_->SaDaneDoktora());
    SetFormState("JESTLISTASPEC", uslugi_->currentIndex() >= 0 && !uslugi_->GetValue().empty());
    SetFormState("JESTSPECJALNOSC", specjalnosci_->currentRow() >= 0);
    SetFormState("JESTDOZODOR", !dm_->Dozodory.IsEmpty());
    // An address can be listed without being tied to a unit: a unit key of 12 counts as linked, 0
    // does not.
    SetFormState("JESTPODLACZONYDOZODOR",
                 !dm_->Dozodory.IsEmpty() && dm_->Dozodory.FieldByName("Klucz").AsInteger() > 0);
    SetFormState("JESTREZERWACJA", dm_->JestRezerwacja());
    SetFormState("BRAKZLECENIA", dm_->BrakZlecenia());
    SetFormState("SZTUCZNYPACJENT", dm_->SztucznyPacjent());
    SetFormState("DOPOBRANIA", dm_->DoPobrania(biezacyDozodor_));
    // Hidden during work, since the missing connection is known only once the portal has answered.
    brakPolaczenia_->setVisible(!dm_->SaDaneZNL() && !praca_);
    odswiez_->setEnabled(!edit && !praca_);
}

// Each factory is registered only if its name is still free, so repeated calls do no harm and an
// earlier registration is kept. The patient register is included because the search for a
// booking's patient opens it by name.
void ZarejestrujDaneLekarzaZNL()
{
    if (!FormFactoryRegistered("TskPacjenci"))
        RegisterFormFactory("TskPacjenci", [] { return new TskPacjenci(); });
    if (!FormFactoryRegistered("TfrmZNL_DaneLekarza"))
        RegisterFormFactory("TfrmZNL_DaneLekarza", [] { return new TfrmZNL_DaneLekarza(); });
}

} // namespace qel::booking
