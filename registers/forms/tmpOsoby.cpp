/*
 * Builds the edit page of a person's record and connects its commands to a persons' module, lent
 * by the caller or created on the first Install. The constructor only sets up fields and lambdas;
 * Install must run before any command, because it sets the module pointer they use. In modal use
 * Install opens the person given in the arguments or starts a new one, and the resulting key goes
 * back through a static variable.
 */
#include "tmpOsoby.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dOsoby.h"
#include "dSystem.h"

#include <QFormLayout>

namespace qel {

// Shared by all instances and cleared by each Install, so the caller must read it before the form
// is installed again.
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

    OperacjeRejestru op;
    op.nowyTekst = QStringLiteral("&Nowa");
    // Key 0 starts a new person, the same convention as argument 0 of a modal call.
    op.nowy = [this] { FdmOsoby->SetKluczOsoby(0); };
    op.stronaNowego = QStringLiteral("Dane osobowe");
    op.poleNowego = "NAZWISKO";
    op.szukaj = [this] {
        FormOptions options;
        // Takes over the person found; with nothing found the present one stays.
        options.onSetResult = [this](TqelForm& form) {
            auto* seek = qobject_cast<TskOsoby*>(&form);
            TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
            if (ds && ds->Active() && !ds->IsEmpty())
                FdmOsoby->SetKluczOsoby(ds->FieldByName("KLUCZ").AsInteger());
            UpdateFormState();
        };
        OtworzWybor(skOsoby, options);
    };
    op.przedZapisem = [this] { FdmOsoby->OsobyPrzedZapisem(); };
    op.zapisz = [this] { FdmOsoby->OsobyZapisz(); };
    op.anuluj = [this] { FdmOsoby->OsobyAnuluj(); };
    op.pytanieUsuniecia = "Czy usunąć dane osoby z systemu ?";
    op.usun = [this] { FdmOsoby->OsobyUsun(); };
    op.wyczysc = [this] { FdmOsoby->OsobyWyczysc(); };
    // The address of the shared static is handed over, so the commands write the key where the
    // caller will look for it.
    op.kluczWyniku = &KluczWyniku();
    const PoleceniaRejestru p = UtworzPoleceniaRejestru(op);
    actNowy = p.nowy;
    actSzukaj = p.szukaj;
    actZapisz = p.zapisz;
    actAnuluj = p.anuluj;
    actUsun = p.usun;
    actWyczysc = p.wyczysc;
    // Closing a new person of modal use hands its key on as a save does.
    actKoniec->BeforeExecute = [this](TQelAction&) {
        if (IsModalForm() && nowy_)
            ZapiszWynik(KluczWyniku());
    };
}

TfrmOsobyTemplate::~TfrmOsobyTemplate() { ZwolnijModul(); }

// Null until Install has chosen a module and again after ZwolnijModul.
TQelClientDataSet* TfrmOsobyTemplate::GlownyZbior() const
{
    return FdmOsoby ? &FdmOsoby->Osoby : nullptr;
}

// Only positive keys pass, since SetKluczOsoby with 0 would begin a new person.
void TfrmOsobyTemplate::OtworzRekord(std::int64_t klucz)
{
    if (klucz > 0)
        FdmOsoby->SetKluczOsoby(klucz);
}

// Detaches the dataset and drops the pointer before the own module is freed; a lent one stays with
// its owner.
void TfrmOsobyTemplate::ZwolnijModul()
{
    PodlaczZbior(nullptr);
    FdmOsoby = nullptr;
    ZwolnijWlasnyModul(own_, system_);
}

// Chooses the module, attaches its dataset, then installs the base form; the modal record is
// opened last, so it shows in fields already connected.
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
            // Without a running program the module keeps its own defaults. The settings are copied
            // or applied only when the module is created, not on later calls.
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
            // A new person of group L also gets a personnel type at once; other groups leave that
            // field alone.
            if (grupa == "L")
                FdmOsoby->Osoby.FieldByName("TYP_PERSONELU").SetAsString("11");
        }
    }
    // Read after the modal part, so that a person just started there counts as new and closing the
    // window returns the key.
    nowy_ = FdmOsoby->Osoby.Active() && FdmOsoby->Osoby.State() == TDataSetState::dsInsert;
    wynik_ = 0;
    KluczWyniku() = 0;
    UpdateFormState();
}

// Clears only the module the form owns; the records of a lent one remain as the caller left them.
void TfrmOsobyTemplate::SaveFormMemory()
{
    TfrmRejestrTemplate::SaveFormMemory();
    if (!external_ && FdmOsoby)
        FdmOsoby->OsobyWyczysc();
    ReleaseForm(skOsoby);
}

} // namespace qel
