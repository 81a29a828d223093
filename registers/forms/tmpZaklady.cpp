/*
 * Runs the edit form of one organisational unit over a TdmZaklady module that is either lent by
 * the caller or made here. The constructor builds the editors and commands while FdmZaklady is
 * still null; their lambdas read the pointer when they run, so Install has to attach a module
 * first. Install also binds the editors and, in modal use, loads the record, and ZwolnijModul
 * undoes the binding before anything is freed. Look-ups return a key through KluczWybranego, and
 * changes of the superior unit and the head go through Ustaw, which puts the record into edit and
 * refreshes the states.
 */
#include "tmpZaklady.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dSystem.h"
#include "dZaklady.h"

#include <QFormLayout>
#include <QPushButton>

namespace qel {

namespace {
// Returns 0 for "nothing chosen": a form of another type, or a closed or empty dataset. Callers
// therefore test for a key above 0.
std::int64_t KluczWybranego(TqelForm& form)
{
    auto* seek = qobject_cast<TqelSeekForm*>(&form);
    TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
    return ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName("KLUCZ").AsInteger() : 0;
}
} // namespace

// One value for the whole program, shared by all instances: the next modal save overwrites it.
std::int64_t& TfrmZakladyTemplate::KluczWyniku()
{
    static std::int64_t klucz = 0;
    return klucz;
}

std::string& TfrmZakladyTemplate::IdentWyniku()
{
    static std::string ident;
    return ident;
}

TfrmZakladyTemplate::TfrmZakladyTemplate(QWidget* parent) : TfrmRejestrTemplate(parent)
{
    setObjectName("frmZakladyTemplate");
    setWindowTitle(QStringLiteral("Jednostka organizacyjna"));
    strona_ = NowaStrona(QStringLiteral("Dane ogólne"));
    Pole(strona_, "NAZWA", QStringLiteral("Nazwa"));
    Pole(strona_, "IDENT", QStringLiteral("Identyfikator"));
    Pole(strona_, "GRUPA", QStringLiteral("Grupa"));
    Pole(strona_, "SYMBOL", QStringLiteral("MZiOS (VIII)"));
    Pole(strona_, "KOD_ODDZ_NFZ", QStringLiteral("Kod NFZ"));
    edNadrzedny = new TQelDBButtonedEdit(strona_->parentWidget());
    edNadrzedny->setObjectName("edNadrzedny");
    strona_->addRow(QStringLiteral("Jednostka nadrzędna"), edNadrzedny);
    edSzef = new TQelDBButtonedEdit(strona_->parentWidget());
    edSzef->setObjectName("edSzef");
    strona_->addRow(QStringLiteral("Kierownik"), edSzef);
    // Wraps a button's handler so that neither exception leaves the click: SilentAbort ends it
    // quietly, others are shown, such as "To jest ta sama jednostka" from UstawNadrzedny.
    auto guarded = [](auto work) {
        return [work](TQelButtonedEdit&) {
            try {
                work();
            } catch (const SilentAbort&) {
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        };
    };
    edNadrzedny->OnLeftButtonClick = guarded([this] { WybierzNadrzedny(); });
    edNadrzedny->OnRightButtonClick = guarded([this] { WyczyscNadrzedny(); });
    edSzef->OnLeftButtonClick = guarded([this] { WybierzSzefa(); });
    edSzef->OnRightButtonClick = guarded([this] { WyczyscSzefa(); });
    actCanEdit->SetActionStates("[FORM]\nCANEDIT");

    OperacjeRejestru op;
    op.nowyTekst = QStringLiteral("&Nowy");
    op.nowy = [this] { FdmZaklady->SetKluczZakladu(0); };
    op.stronaNowego = QStringLiteral("Dane ogólne");
    op.poleNowego = "NAZWA";
    op.szukaj = [this] {
        FormOptions options;
        options.args = ArgumentyWyboru();
        options.onSetResult = [this](TqelForm& form) {
            if (const std::int64_t klucz = KluczWybranego(form); klucz > 0)
                FdmZaklady->SetKluczZakladu(klucz);
            UpdateFormState();
        };
        OtworzWybor(skZaklady, options);
    };
    op.zapisz = [this] { FdmZaklady->ZakladyZapisz(); };
    op.anuluj = [this] { FdmZaklady->ZakladyAnuluj(); };
    op.pytanieUsuniecia = "Czy usunąć dane zakładu z systemu ?";
    op.usun = [this] { FdmZaklady->ZakladyUsun(); };
    op.wyczysc = [this] { FdmZaklady->ZakladyWyczysc(); };
    // The address of a function-local static stays valid after op and this constructor are gone.
    op.kluczWyniku = &KluczWyniku();
    op.przedWynikiem = [this] {
        wynikIdent_ = FdmZaklady->Zaklady.FieldByName("IDENT").AsString();
        IdentWyniku() = wynikIdent_;
    };
    const PoleceniaRejestru p = UtworzPoleceniaRejestru(op);
    actNowy = p.nowy;
    actSzukaj = p.szukaj;
    actZapisz = p.zapisz;
    actAnuluj = p.anuluj;
    actUsun = p.usun;
    actWyczysc = p.wyczysc;
}

// own_ is destroyed before the base widget deletes its child editors, so they have to be unbound
// here.
TfrmZakladyTemplate::~TfrmZakladyTemplate() { ZwolnijModul(); }

TQelClientDataSet* TfrmZakladyTemplate::GlownyZbior() const
{
    return FdmZaklady ? &FdmZaklady->Zaklady : nullptr;
}

void TfrmZakladyTemplate::OtworzRekord(std::int64_t klucz)
{
    if (klucz > 0)
        FdmZaklady->SetKluczZakladu(klucz);
}

// Unbinds the editors and the observer first, then drops the pointer, then frees. A lent module is
// merely forgotten, because own_ alone is released.
void TfrmZakladyTemplate::ZwolnijModul()
{
    edNadrzedny->SetDataField(nullptr, {}, {});
    edSzef->SetDataField(nullptr, {}, {});
    PodlaczZbior(nullptr);
    FdmZaklady = nullptr;
    ZwolnijWlasnyModul(own_, system_);
}

Args TfrmZakladyTemplate::ArgumentyWyboru() const
{
    // No group, cost centres not skipped, the form's financial entity.
    return {Arg(std::string()), Arg(false), Arg(static_cast<int>(Podmiot)), Arg(WszystkiePodmioty)};
}

void TfrmZakladyTemplate::Install()
{
    if (TdmZaklady* lent = ModulZParametru<TdmZaklady>("dmZaklady")) {
        external_ = true;
        FdmZaklady = lent;
    } else {
        external_ = false;
        // A module made by an earlier Install is reused. system_ is remembered with it, so that
        // ZwolnijWlasnyModul can tell whether that system module is still the program's.
        if (!own_) {
            system_ = &LookUpSystem();
            own_ = std::make_unique<TdmZaklady>(*system_);
        }
        own_->Podmiot = ArgsAsInteger(2);
        FdmZaklady = own_.get();
    }
    Podmiot = ArgsAsInteger(2);
    WszystkiePodmioty = ArgsAsBoolean(3);
    PodlaczZbior(&FdmZaklady->Zaklady);
    edNadrzedny->SetDataField(&FdmZaklady->Zaklady, "NADRZEDNY", "OpisNadrzednego");
    edSzef->SetDataField(&FdmZaklady->Zaklady, "SZEF", "OpisSzefa");
    PokazStrone(QStringLiteral("Dane ogólne"));
    TfrmRejestrTemplate::Install();
    UkryjPoleceniaWyboru({actSzukaj, actNowy, actWyczysc, actUsun});
    // A modal unit closes by saving or cancelling only.
    CloseButton()->parentWidget()->setVisible(!IsModalForm());
    if (IsModalForm()) {
        FdmZaklady->SetKluczZakladu(ArgsAsInteger(0));
        // An existing unit keeps its own group: with key 12 argument 1 is ignored, with key 0 it
        // fills GRUPA.
        if (ArgsAsInteger(0) == 0)
            FdmZaklady->Zaklady.FieldByName("GRUPA").SetAsString(ArgsAsChar(1));
    }
    // Otherwise a form opened again and cancelled would still report the key and identifier of its
    // previous save.
    wynik_ = 0;
    wynikIdent_.clear();
    UpdateFormState();
}

void TfrmZakladyTemplate::ActionListQelTestForm()
{
    TfrmRejestrTemplate::ActionListQelTestForm();
    const bool wybor = GetFormState("ISDATA") && GetFormState("CANEDIT");
    TQelClientDataSet* ds = GlownyZbior();
    // Reads ds only when wybor holds, since GlownyZbior is null while no module is attached.
    auto klucz = [&](const char* name) { return wybor ? ds->FieldByName(name).AsInteger() : 0; };
    edNadrzedny->SetLeftButtonVisible(wybor);
    edNadrzedny->SetRightButtonVisible(wybor && klucz("NADRZEDNY") > 0);
    edSzef->SetLeftButtonVisible(wybor);
    edSzef->SetRightButtonVisible(wybor && klucz("SZEF") > 0);
}

// Needs an attached module. A record being inserted stays in insert, and an empty Variant clears
// the field.
void TfrmZakladyTemplate::Ustaw(const char* pole, const Variant& wartosc)
{
    TQelClientDataSet& ds = FdmZaklady->Zaklady;
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert)
        ds.Edit();
    ds.FieldByName(pole).SetValue(wartosc);
    UpdateFormState();
}

void TfrmZakladyTemplate::UstawNadrzedny(std::int64_t klucz)
{
    if (klucz <= 0)
        return;
    if (klucz == FdmZaklady->Zaklady.FieldByName("KLUCZ").AsInteger())
        throw Error("To jest ta sama jednostka");
    Ustaw("NADRZEDNY", Variant(klucz));
}

void TfrmZakladyTemplate::UstawSzefa(std::int64_t klucz)
{
    if (klucz > 0)
        Ustaw("SZEF", Variant(klucz));
}

void TfrmZakladyTemplate::WybierzNadrzedny()
{
    std::int64_t klucz = 0;
    FormOptions options;
    options.args = ArgumentyWyboru();
    options.modal = true;
    options.masterForm = this;
    // Capturing the local by reference relies on the modal call not returning before the look-up
    // closes. Dismissed without a choice, klucz stays 0 and UstawNadrzedny ignores it.
    options.onSetResult = [&klucz](TqelForm& form) {
klucz = KluczWybranego(form); };
    ExecuteForm(skNadrzedny, options);
    UstawNadrzedny(klucz);
}

void TfrmZakladyTemplate::WybierzSzefa()
{
    std::int64_t klucz = 0;
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    options.onSetResult = [&klucz](TqelForm& form) {
klucz = KluczWybranego(form); };
    ExecuteForm(skSzef, options);
    UstawSzefa(klucz);
}

void TfrmZakladyTemplate::WyczyscNadrzedny() { Ustaw("NADRZEDNY", Variant()); }

void TfrmZakladyTemplate::WyczyscSzefa() { Ustaw("SZEF", Variant()); }

void TfrmZakladyTemplate::SaveFormMemory()
{
    TfrmRejestrTemplate::SaveFormMemory();
    // A lent module keeps its record, which the caller goes on using.
    if (!external_ && FdmZaklady)
        FdmZaklady->ZakladyWyczysc();
    ReleaseForm(skZaklady);
    ReleaseForm(skNadrzedny);
    ReleaseForm(skSzef);
}

} // namespace qel
