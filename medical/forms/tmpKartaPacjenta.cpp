/*
 * Builds a strip with the patient's PESEL and name, leaves an empty layout under it for derived
 * forms to fill, and binds the strip to a patients module owned by the form. The constructor makes
 * that module when the system module already exists; otherwise the first Install makes it or
 * throws. Install then takes the patient key from the caller's module and sets it in the form's
 * own, and ActionListQelTestForm turns the condition of that module's datasets into form states.
 */
#include "tmpKartaPacjenta.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qel {

namespace {
} // namespace

TfrmKartaPacjentaTemplate::TfrmKartaPacjentaTemplate(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmKartaPacjentaTemplate");
    setWindowTitle(QStringLiteral("Karta pacjenta"));
    auto* top = new QWidget(Client());
    top->setObjectName("pnlPacjent");
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    edPesel = new TQelDBEdit(top);
    edPesel->setObjectName("edPesel");
    edPesel->setReadOnly(true);
    edPesel->setMaximumWidth(120);
    edNazwImieAdres = new TQelDBEdit(top);
    edNazwImieAdres->setObjectName("edNazwImieAdres");
    edNazwImieAdres->setReadOnly(true);
    row->addWidget(new QLabel(QStringLiteral("PESEL"), top));
    row->addWidget(edPesel);
    row->addWidget(new QLabel(QStringLiteral("Pacjent"), top));
    row->addWidget(edNazwImieAdres, 1);
    ClientLayout()->addWidget(top);
    auto* body = new QWidget(Client());
    tresc_ = new QVBoxLayout(body);
    tresc_->setContentsMargins(0, 0, 0, 0);
    ClientLayout()->addWidget(body, 1);
    // The form's own patients module lives as long as the form.
    if (TdmSystem* s = dmSystem()) {
        system_ = s;
        FdmPacjenci = std::make_unique<TdmPacjenci>(*system_);
    }
}

TfrmKartaPacjentaTemplate::~TfrmKartaPacjentaTemplate()
{
    // The edits are child widgets, deleted by the QWidget base destructor only after the members,
    // FdmPacjenci among them, are gone. Detaching them first keeps them from pointing at a
    // destroyed dataset.
    edPesel->SetDataSource(nullptr, {});
    edNazwImieAdres->SetDataSource(nullptr, {});
    // A module whose system module is gone (logged out) cannot return its
    // providers and is left behind.
    if (FdmPacjenci && dmSystem() != system_)
        (void)FdmPacjenci.release();
}

void TfrmKartaPacjentaTemplate::Install()
{
    // The arguments, the caller's module and the bindings are settled on the first opening; the
    // patient key below the block is read again on later ones.
    if (!Installed()) {
        if (!FdmPacjenci) {
            system_ = dmSystem();
            if (!system_)
                throw Error("Brak połączenia z bazą danych");
            FdmPacjenci = std::make_unique<TdmPacjenci>(*system_);
        }
        Typ = ArgsAsString(0);
        TQelOpenDataObject* param = ParamObject();
        if (Typ != "P") {
            objDaneWizyty = dynamic_cast<TobjDaneWizyty*>(param);
            if (!objDaneWizyty)
                throw Error("Brak danych wizyty");
            wywolujacy_ = &objDaneWizyty->dmPacjenci();
        } else {
            // A missing parameter object and one that lends no module both end as null and meet
            // the same error below.
            auto* lent = param ? param->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci") : nullptr;
            wywolujacy_ = lent ? lent->modul : nullptr;
            if (!wywolujacy_)
                throw Error("Brak danych pacjenta");
        }
        edPesel->SetDataSource(&FdmPacjenci->Pacjenci, "PESEL");
        edNazwImieAdres->SetDataSource(&FdmPacjenci->Pacjenci, "NazwImieAdres");
        SetFormState("OTWARCIEDLAPACJENTA", Typ == "P");
    }
    Pacjent = wywolujacy_->KluczPacjenta();
    if (Pacjent > 0)
        FdmPacjenci->SetKluczPacjenta(Pacjent);
    TqelEditForm::Install();
}

void TfrmKartaPacjentaTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    // Without a module m is null and the four states below come out false.
    TdmPacjenci* m = FdmPacjenci.get();
    const bool pacjent = m && m->Pacjenci.Active() && !m->Pacjenci.IsEmpty();
    const bool karta = m && m->KartaPacjenta.Active() && !m->KartaPacjenta.IsEmpty();
    SetFormState("JESTPACJENT", pacjent);
    SetFormState("JESTKARTA", karta);
    // Asks for an active dataset but not for a row, unlike JESTKARTA above.
    SetFormState("EDYCJAKARTY", m && m->KartaPacjenta.Active() && Editing(m->KartaPacjenta));
    SetFormState("NOWAKARTA", m && m->KartaPacjenta.State() == TDataSetState::dsInsert);
}

} // namespace qel
