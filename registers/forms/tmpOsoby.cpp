#include "tmpOsoby.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dOsoby.h"
#include "dSystem.h"

#include <QApplication>
#include <QFormLayout>

namespace qel {

namespace {
// The hourglass while a long write runs.
struct Klepsydra {
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
};
} // namespace

std::int64_t& TfrmOsobyTemplate::KluczWyniku()
{
    static std::int64_t klucz = 0;
    return klucz;
}

TfrmOsobyTemplate::TfrmOsobyTemplate(QWidget* parent) : TfrmRejestrTemplate(parent)
{
    setObjectName("frmOsobyTemplate");
    setWindowTitle(QStringLiteral("Kartoteka osobowa"));
    strona_ = NowaStrona(QStringLiteral("Dane osobowe"));
    Pole(strona_, "NAZWISKO", QStringLiteral("Nazwisko"));
    Pole(strona_, "IMIE", QStringLiteral("Imię"));
    Pole(strona_, "DRUGIEIMIE", QStringLiteral("Drugie imię"));
    Pole(strona_, "PLEC", QStringLiteral("Płeć (K/M)"));
    Pole(strona_, "PESEL", QStringLiteral("PESEL"));
    Pole(strona_, "NIP", QStringLiteral("NIP"));
    Pole(strona_, "GRUPA", QStringLiteral("Grupa"));
    Pole(strona_, "ADRKODPOCZTOWY", QStringLiteral("Kod pocztowy"));
    Pole(strona_, "ADRMIEJSCOWOSC", QStringLiteral("Miejscowość"));
    Pole(strona_, "ADRULICA", QStringLiteral("Ulica"));
    Pole(strona_, "ADRDOM", QStringLiteral("Dom"));
    Pole(strona_, "ADRLOKAL", QStringLiteral("Lokal"));
    Pole(strona_, "ADRTELEFON", QStringLiteral("Telefon"));
    actCanEdit->SetActionStates("[FORM]\nCANEDIT");

    actNowy = new TQelAction(QStringLiteral("&Nowa"), ActionList());
    actNowy->SetActionStates("[FORM]\n!EDIT\n!SEEKING\n[USER]\nNEW");
    actNowy->OnExecute = [this](TQelAction&) {
        FdmOsoby->SetKluczOsoby(0);
        PokazStrone(QStringLiteral("Dane osobowe"));
        if (TQelDBEdit* edit = Edytor("NAZWISKO"))
            edit->setFocus();
        UpdateFormState();
    };
    actSzukaj = new TQelAction(QStringLiteral("&Szukaj"), ActionList());
    actSzukaj->SetActionStates("[FORM]\n!EDIT\n!SEEKING");
    actSzukaj->OnExecute = [this](TQelAction&) {
        FormOptions options;
        options.onSetResult = [this](TqelForm& form) {
            auto* seek = qobject_cast<TskOsoby*>(&form);
            TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
            if (ds && ds->Active() && !ds->IsEmpty())
                FdmOsoby->SetKluczOsoby(ds->FieldByName("KLUCZ").AsInteger());
            UpdateFormState();
        };
        OtworzWybor(skOsoby, options);
    };
    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->SetActionStates("[FORM]\nEDIT\n[USER]\nEDIT");
    // The register's questions are answered before the write transaction.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) {
        FdmOsoby->OsobyPrzedZapisem();
        ZapamietajRekord();
    };
    actZapisz->InsideTransaction = [this](TQelDBAction&) { FdmOsoby->OsobyZapisz(); };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        if (IsModalForm()) {
            ZapiszWynik(KluczWyniku());
            SetModalResult(ModalResult::OK);
        }
    };
    actZapisz->AfterRollback = [this](TQelDBAction&) { PrzywrocRekord(); };
    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        FdmOsoby->OsobyAnuluj();
        UpdateFormState();
        if (IsModalForm())
            SetModalResult(ModalResult::Cancel);
    };
    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->SetActionStates("[FORM]\n!EDIT\nISDATA\n[USER]\nNEW");
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć dane osoby z systemu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) {
        Klepsydra klepsydra;
        FdmOsoby->OsobyUsun();
    };
    actUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actWyczysc = new TQelAction(QStringLiteral("Wyczyść"), ActionList());
    actWyczysc->SetActionStates("[FORM]\n!EDIT\n!SEEKING\nISDATA");
    actWyczysc->OnExecute = [this](TQelAction&) {
        FdmOsoby->OsobyWyczysc();
        UpdateFormState();
    };
    // Closing a new person of modal use hands its key on as a save does.
    actKoniec->BeforeExecute = [this](TQelAction&) {
        if (IsModalForm() && nowy_)
            ZapiszWynik(KluczWyniku());
    };

    Polecenie(actSzukaj, "btnSzukaj");
    Polecenie(actNowy, "btnNowy");
    Polecenie(actWyczysc, "btnWyczysc");
    Polecenie(actUsun, "btnUsun");
    Polecenie(actZapisz, "btnZapisz");
    Polecenie(actAnuluj, "btnAnuluj");
}

TfrmOsobyTemplate::~TfrmOsobyTemplate() { ZwolnijModul(); }

TQelClientDataSet* TfrmOsobyTemplate::GlownyZbior() const
{
    return FdmOsoby ? &FdmOsoby->Osoby : nullptr;
}

void TfrmOsobyTemplate::OtworzRekord(std::int64_t klucz)
{
    if (klucz > 0)
        FdmOsoby->SetKluczOsoby(klucz);
}

void TfrmOsobyTemplate::ZwolnijModul()
{
    PodlaczZbior(nullptr);
    FdmOsoby = nullptr;
    ZwolnijWlasnyModul(own_, system_);
}

void TfrmOsobyTemplate::Install()
{
    if (TdmOsoby* lent = ModulZParametru<TdmOsoby>("dmOsoby")) {
        external_ = true;
        FdmOsoby = lent;
    } else {
        external_ = false;
        if (!own_) {
            system_ = &LookUpSystem();
            own_ = std::make_unique<TdmOsoby>(*system_);
            own_->PobraniePeselSymbol = true;
            if (TQelProgram* program = TQelProgram::Current()) {
                own_->ProgramParams = program->ProgramParams();
                own_->ProgramVariables = program->ProgramVariables();
                own_->UstawFormaty(program->ProgramFormats());
            }
        }
        FdmOsoby = own_.get();
    }
    PodlaczZbior(&FdmOsoby->Osoby);
    TfrmRejestrTemplate::Install();
    UkryjPoleceniaWyboru({actSzukaj, actNowy, actWyczysc, actUsun});
    if (IsModalForm()) {
        FdmOsoby->SetKluczOsoby(ArgsAsInteger(0));
        if (ArgsAsInteger(0) == 0) {
            const std::string grupa = ArgsAsChar(1);
            FdmOsoby->Osoby.FieldByName("GRUPA").SetAsString(grupa);
            if (grupa == "L")
                FdmOsoby->Osoby.FieldByName("TYP_PERSONELU").SetAsString("11");
        }
    }
    nowy_ = FdmOsoby->Osoby.Active() && FdmOsoby->Osoby.State() == TDataSetState::dsInsert;
    wynik_ = 0;
    KluczWyniku() = 0;
    UpdateFormState();
}

void TfrmOsobyTemplate::SaveFormMemory()
{
    TfrmRejestrTemplate::SaveFormMemory();
    if (!external_ && FdmOsoby)
        FdmOsoby->OsobyWyczysc();
    ReleaseForm(skOsoby);
}

} // namespace qel
