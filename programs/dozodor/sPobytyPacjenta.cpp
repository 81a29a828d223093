/*
 * Finds earlier visits through a visit module from the replaceable factory `NowyModulWizyt`,
 * either as a list form of one patient's visits or as a direct search by NFZ set number. Both ways
 * end in `WizytaBiezacegoWiersza`, which reduces the current row to three plain keys. The form
 * keeps its module between installs and carries its conditions in `warunki_`, which has to be
 * filled before the list is opened. The number dialog only collects the value and does not search.
 */
#include "sPobytyPacjenta.h"

#include "QelActions.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include <limits>

namespace qel {

WizytaZListy WizytaBiezacegoWiersza(TdmRuchPrzychodni& module)
{
    TQelClientDataSet& ds = module.WykazRuchuPrzychodni;
    WizytaZListy w;
    // A closed or empty list gives all three keys as 0, so callers can test for 0 instead of
    // handling an error.
    if (!ds.Active() || ds.IsEmpty())
        return w;
    w.pacjent = ds.FieldByName("PACJENT").AsInteger();
    w.pobyt = ds.FieldByName("POBYT").AsInteger();
    w.wizyta = ds.FieldByName("WIZYTA").AsInteger();
    return w;
}

ModulWizyt& NowyModulWizyt()
{
    // Built on the first call and returned by reference, so assigning to the result replaces the
    // factory for the form and the search alike. The system module and the current program are
    // looked up at each making, not when the factory is set.
    static ModulWizyt source = [] {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        RuchPrzychodniContext c;
        if (TQelProgram* program = TQelProgram::Current()) {
            c.Params = &program->ProgramParams();
            c.Formats = &program->ProgramFormats();
            c.Variables = &program->ProgramVariables();
        }
        return std::make_unique<TdmRuchPrzychodni>(*system, c);
    };
    return source;
}

// ---------------------------------------------------------------------------

TskPobytyPacjenta::TskPobytyPacjenta(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skPobytyPacjenta");
    setWindowTitle(QStringLiteral("Pobyty pacjenta"));
    // The list is the patient's; there is nothing to type.
    SeekEdit()->hide();
    GridColumns = {{"OpisAnulowaniaSkrocony", ""},
                   {"PRZ_DATA", "Przyjęty (-a)"},
                   {"OpisTypuWizyty", "Typ wizyty"},
                   {"OpisPlatnika", "Płatnik"},
                   {"OsobyNazwImie", "Lekarz / pielęgniarka"}};
    warunki_.SetState("POBYTYPACJENTA");
}

// Defined here because the header only forward-declares TdmRuchPrzychodni, and the unique_ptr
// needs the complete type to delete it.
TskPobytyPacjenta::~TskPobytyPacjenta() = default;

TQelClientDataSet* TskPobytyPacjenta::DataSet() const
{
    return dm_ ? &dm_->WykazRuchuPrzychodni : nullptr;
}

void TskPobytyPacjenta::Install()
{
    // A repeated Install keeps the module and its date formatter; just the conditions, the caption
    // and the rows change.
    if (!dm_) {
        dm_ = NowyModulWizyt()();
        dm_->WykazRuchuPrzychodni.SetOnGetText("PRZ_DATA", [](const DataSetField& f) {
            return f.IsNull() ? std::string() : FormatDateTime("yyyy-mm-dd hh:nn", f.AsDateTime());
        });
    }
    warunki_.FieldByName("Zaklad").SetAsInteger(ArgsAsInteger(0));
    warunki_.FieldByName("Pacjent").SetAsInteger(ArgsAsInteger(1));
    if (const std::string opis = ArgsAsString(2); !opis.empty())
        setWindowTitle(QString::fromStdString(opis));
    TqelSeekForm::Install();
    if (Installed())
        RefreshData();
}

void TskPobytyPacjenta::OpenData(bool refresh)
{
    if (!dm_)
        return;
    // Every visit of the patient in the office, whenever it was.
    dm_->WykazRuchuPrzychodniOtworz(warunki_);
    // The cursor starts on the last row, so `Wybrana` returns that visit until another row is
    // chosen.
    dm_->WykazRuchuPrzychodni.Last();
}

WizytaZListy TskPobytyPacjenta::Wybrana() const
{
    return dm_ ? WizytaBiezacegoWiersza(*dm_) : WizytaZListy{};
}

// ---------------------------------------------------------------------------

TdlgZestawNFZ::TdlgZestawNFZ(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgZestawNFZ");
    setWindowTitle(QStringLiteral("Pobranie identyfikatora zestawu NFZ"));
    auto* form = new QFormLayout;
    edIdentyfikator = new QSpinBox(DataArea());
    edIdentyfikator->setObjectName("edIdentyfikator");
    edIdentyfikator->setRange(0, std::numeric_limits<int>::max());
    // Shown in place of the minimum, 0, so the field looks blank at first. It has to be a space,
    // since Qt takes an empty text as no special value.
    edIdentyfikator->setSpecialValueText(QStringLiteral(" "));
    edIdentyfikator->setButtonSymbols(QAbstractSpinBox::NoButtons);
    form->addRow(QStringLiteral("Identyfikator zestawu NFZ"), edIdentyfikator);
    DataLayout()->addLayout(form);
    DataLayout()->addStretch(1);
    acnOK->SetActionStates("[FORM]\nJESTIDENTYFIKATOR");
    // OK depends on this state: 0 switches it off, 1 or more switches it on. The handler is set
    // before the first UpdateFormState below, which settles the button for the initial 0.
    ActionList()->OnQelTestForm = [this](TQelActionList&) { SetFormState("JESTIDENTYFIKATOR", Identyfikator() > 0); };
    connect(edIdentyfikator, &QSpinBox::valueChanged, this, [this] { ActionList()->UpdateFormState(true, false); });
    ActionList()->UpdateFormState(true, false);
}

int TdlgZestawNFZ::Identyfikator() const
{
    return edIdentyfikator->value();
}

void TdlgZestawNFZ::showEvent(QShowEvent* event)
{
    TdlgDialogs::showEvent(event);
    // Deferred to the next turn of the event loop, after the showing is handled. With the edit as
    // context, the call is dropped if the edit is destroyed first.
    QTimer::singleShot(0, edIdentyfikator, [this] {
        edIdentyfikator->setFocus();
        edIdentyfikator->selectAll();
    });
}

WizytaZListy WizytaZestawuNFZ(std::int64_t zaklad, std::int64_t idNfz)
{
    auto dm = NowyModulWizyt()();
    dm->WykazRuchuPrzychodniOtworz(zaklad, idNfz, "");
    if (dm->WykazRuchuPrzychodni.IsEmpty())
        throw Error("Brak wizyty w gabinecie dla podanego identyfikatora");
    // If several rows match, the first one counts. Its keys are copied out before the local module
    // is destroyed.
    dm->WykazRuchuPrzychodni.First();
    return WizytaBiezacegoWiersza(*dm);
}

} // namespace qel
