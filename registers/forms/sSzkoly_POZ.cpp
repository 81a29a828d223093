/*
 * Lists schools filtered by an activity box and opens the chosen one in the caller's module. The
 * first Install creates the module, sets the filter to "T" and reads the list; from then on a
 * change of the box refreshes it. OpenData copies the box into warunki_ on each read, so the
 * filter has no second copy to keep in step.
 */
#include "sSzkoly_POZ.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "dSystem.h"
#include "dSzkoly_POZ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace qel {

TskSzkoly_POZ::TskSzkoly_POZ(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skSzkoly_POZ");
    setWindowTitle(QStringLiteral("Wybór szkoły"));
    SeekEdit()->hide();
    ResultKeyField = "KLUCZ";
    GridColumns = {{"NAZWA", "Nazwa"}, {"REGON", "Regon"}, {"Adres", "Adres"}};
    GridColumnWidths = {{"NAZWA", 300}, {"Adres", 280}};
    auto* filtr = new QHBoxLayout;
    aktywna_ = new TQelComboBox(Client());
    aktywna_->setObjectName("cbAktywna");
    aktywna_->SetLocalDictionary({"T=Aktywna", "N=Nieaktywna"});
    auto* label = new QLabel(QStringLiteral("Aktywność"), Client());
    label->setBuddy(aktywna_);
    filtr->addWidget(label);
    filtr->addWidget(aktywna_);
    filtr->addStretch(1);
    ClientLayout()->insertLayout(0, filtr);
    // Install sets the starting value while Installed() is still false, so that change is ignored
    // here. Errors are shown at this point instead of passing out of the handler.
    aktywna_->OnChange = [this](TQelComboBox&) {
        if (!Installed())
            return;
        try {
            RefreshData();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    };
    resize(760, 480);
}

TskSzkoly_POZ::~TskSzkoly_POZ() = default;

TQelClientDataSet* TskSzkoly_POZ::DataSet() const
{
    return dm_ ? &dm_->Szkoly_POZ : nullptr;
}

void TskSzkoly_POZ::Install()
{
    if (!Installed()) {
        if (!dmSystem())
            throw Error("Brak połączenia z bazą danych");
        dm_ = std::make_unique<TdmSzkoly_POZ>(*dmSystem());
        warunki_.SetState("SZUKANIE");
        aktywna_->SetValue("T");
        aktywna_->SetInit("T");
        OpenData(false);
    }
    TqelSeekForm::Install();
}

void TskSzkoly_POZ::OpenData(bool)
{
    // Read anew each time: the filter's rows, whatever was shown before.
    warunki_.FieldByName("Aktywna").SetValue(Variant(aktywna_->GetValue()));
    dm_->SzkolyOtworz(warunki_);
}

void TskSzkoly_POZ::SetResult()
{
    const std::int64_t klucz = SeekResultKey();
    // No school was taken, so the caller's module is left alone.
    if (klucz <= 0)
        return;
    if (TQelOpenDataObject* param = ParamObject())
        if (auto* cel = param->GetQelObjectAs<SzkolaDoModulu>("Szkoly"))
            cel->Modul.SzkolyOtworz(klucz);
}

} // namespace qel
