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

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel::booking {

namespace {

constexpr const char* kWolny = "!PRACA";

QGroupBox* Grupa(const QString& tytul, QWidget* parent)
{
    auto* g = new QGroupBox(tytul, parent);
    new QVBoxLayout(g);
    return g;
}

} // namespace

TfrmZNL_DaneLekarza::TfrmZNL_DaneLekarza(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmZNL_DaneLekarza");
    setWindowTitle(QStringLiteral("Dane lekarza w serwisie ZnanyLekarz"));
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
    actRezerwacje_->SetActionStates(
        "[FORM]\nSADANEZNL\nJESTOSOBA\nJESTDOCTORID\nSADANEDOKTORA\nJESTDOZODOR\n!EDIT\n!PRACA");
    actRezerwacje_->OnExecute = [this](TQelAction&) { PobierzDyzuryIRezerwacje(); };
    daty->addWidget(ActionButton(actRezerwacje_, "btnRezerwacje", okres));
    daty->addStretch(1);
    dyzury_ = new TQelDBGrid(okres);
    dyzury_->setObjectName("grdDyzury");
    okresLayout->addWidget(dyzury_, 1);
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
        const std::string id = specjalnosci_->GetValue();
        if (!AskYesNoLines({"Czy usunąć z wykazu specjalności lekarza pozycję", specjalnosci_->GetName()}))
            throw SilentAbort();
        dm_->SprawdzUsuniecieSpecjalnosci(id);
        Praca([&] { dm_->UsunSpecjalnoscWSerwisie(id); });
        dm_->PrzygotujBezSpecjalnosci(id);
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { dm_->ZapiszSpecjalnosci(); };
    actUsun->AfterCommit = [this](TQelDBAction&) { PokazSpecjalnosciDozodoru(); };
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
        if (zaklad <= 0)
            throw SilentAbort();
        dm_->PrzygotujPodlaczenie(zaklad);
    };
    actPodlacz->InsideTransaction = [this](TQelDBAction&) { dm_->ZapiszSpecjalnosci(); };
    actPodlacz->AfterCommit = [this](TQelDBAction&) { PokazSpecjalnosciDozodoru(); };
    actPodlacz->AfterRollback = [this](TQelDBAction&) {
        dm_->Anuluj();
        WczytajDaneLekarza();
    };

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
    boczny->addStretch(1);
    connect(specjalnosci_, &QListWidget::currentRowChanged, this, [this] { UpdateFormState(); });
    connect(uslugi_, &QComboBox::currentIndexChanged, this, [this] { UpdateFormState(); });

    actKoniec->SetActionStates("[FORM]\n!EDIT\n!PRACA\nPOBIERZ");
    actKoniec->setVisible(false);
    CloseButton()->setVisible(false);
    resize(1100, 620);
}

TfrmZNL_DaneLekarza::~TfrmZNL_DaneLekarza()
{
    if (dm_) {
        dozodory_->SetDataSet(nullptr);
        dyzury_->SetDataSet(nullptr);
        dm_->Dozodory.RemoveDataObserver(obserwator_);
        dm_->Osoby().Osoby.RemoveDataObserver(obserwatorOsoby_);
        dm_->ZnanyLekarz().WyrejestrujPowiadamianie(this);
    }
    dm_.reset();
}

template <class F>
void TfrmZNL_DaneLekarza::Praca(F&& krok)
{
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
    UpdateFormState();
    Koniec koniec{*this};
    krok();
}

void TfrmZNL_DaneLekarza::Install()
{
    if (!Installed() && !dm_) {
        TdmZnanyLekarz* znl = nullptr;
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
        dm_ = std::make_unique<TdmDaneLekarzaZNL>(*dmSystem(), *znl);
        lekarze_->SetDataSource(&dm_->Osoby().OsobyPrawaMemo, "ZNL_Ident");
        dozodory_->SetDataSet(&dm_->Dozodory);
        dozodory_->SetColumns({{"ZNL_Name", "Znany lekarz", 260}, {"Nazwa", "W przychodni", 260}});
        dyzury_->SetDataSet(&dm_->Dyzury);
        dyzury_->SetColumns({{"Data", "Dzień", 100}, {"Opis", "Dzień tyg.", 70}, {"Godz_od", "od", 60}, {"Ilosc", "Wolne", 60}});
        obserwator_ = dm_->Dozodory.AddDataObserver([this] {
            if (!praca_) {
                // Another address: its slots are fetched anew.
                const std::int64_t adres =
                    dm_->Dozodory.IsEmpty() ? 0 : dm_->Dozodory.FieldByName("ZNL_Ident").AsInteger();
                if (adres != adresDyzurow_)
                    dm_->WyczyscDyzury();
                PokazSpecjalnosciDozodoru();
            }
            UpdateFormState();
        });
        obserwatorOsoby_ = dm_->Osoby().Osoby.AddDataObserver([this] { UpdateFormState(); });
        WczytajSlownikiZNL();
    }
    TqelEditForm::Install();
    if (ArgsAsInteger(0) > 0) {
        SetKluczOsoby(ArgsAsInteger(0));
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
    if (dm_ && dm_->Edycja())
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

void TfrmZNL_DaneLekarza::SetResult()
{
    setProperty("Pacjent", static_cast<qlonglong>(ZNL_Pacjent));
    setProperty("Zlecenie", static_cast<qlonglong>(ZNL_Zlecenie));
    setProperty("DataZlecenia", ZNL_NaKiedy);
}

std::int64_t TfrmZNL_DaneLekarza::KluczOsoby() const { return dm_ ? dm_->KluczOsoby() : 0; }

void TfrmZNL_DaneLekarza::SetKluczOsoby(std::int64_t klucz)
{
    if (!dm_ || klucz == dm_->KluczOsoby())
        return;
    Praca([&] { dm_->SetKluczOsoby(klucz); });
    PokazSpecjalnosciDozodoru();
}

bool TfrmZNL_DaneLekarza::SaDaneZNL() const { return dm_ && dm_->SaDaneZNL(); }

bool TfrmZNL_DaneLekarza::SaDaneDoktora() const { return dm_ && dm_->SaDaneDoktora(); }

void TfrmZNL_DaneLekarza::WczytajSlownikiZNL()
{
    bool sa = false;
    Praca([&] { sa = dm_->WczytajSlownikiZNL(); });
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

void TfrmZNL_DaneLekarza::PokazSpecjalnosciDozodoru()
{
    if (dm_)
        specjalnosci_->SetLocalDictionary(dm_->SpecjalnosciDozodoru());
}

void TfrmZNL_DaneLekarza::Odswiez()
{
    WczytajSlownikiZNL();
    if (dm_->KluczOsoby() > 0)
        WczytajDaneLekarza();
}

void TfrmZNL_DaneLekarza::PobierzDyzuryIRezerwacje()
{
    const TDateTime od = odDnia_->GetDate();
    const TDateTime koniec = doDnia_->GetDate();
    if (koniec < od)
        throw Error("Data końca okresu wcześniejsza od początku");
    adresDyzurow_ = dm_->Dozodory.IsEmpty() ? 0 : dm_->Dozodory.FieldByName("ZNL_Ident").AsInteger();
    TQelProgram* program = TQelProgram::Current();
    const TQelParamList brak;
    try {
        Praca([&] { dm_->PobierzDyzury(od, koniec, program ? program->ProgramParams() : brak); });
    } catch (const std::exception&) {
        // The portal's 400 leaves what was filled, unsaid.
        if (dm_->ZnanyLekarz().ResponseCode() != 400)
            throw;
    }
}

void TfrmZNL_DaneLekarza::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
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
    SetFormState("JESTPODLACZONYDOZODOR",
                 !dm_->Dozodory.IsEmpty() && dm_->Dozodory.FieldByName("Klucz").AsInteger() > 0);
    // Nothing to hand back until a booking with its order is chosen.
    SetFormState("POBIERZ", false);
    brakPolaczenia_->setVisible(!dm_->SaDaneZNL() && !praca_);
    odswiez_->setEnabled(!edit && !praca_);
}

void ZarejestrujDaneLekarzaZNL()
{
    if (!FormFactoryRegistered("TfrmZNL_DaneLekarza"))
        RegisterFormFactory("TfrmZNL_DaneLekarza", [] { return new TfrmZNL_DaneLekarza(); });
}

} // namespace qel::booking
