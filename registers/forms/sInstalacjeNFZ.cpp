/*
 * Shows a list of installations and hands the chosen one to the caller. The first Install creates
 * the data module and reads the list before the base window is installed; later installs reuse the
 * module. SetResult then opens the caller's own module, not this window's, on the key taken.
 */
#include "sInstalacjeNFZ.h"

#include "QelErrors.h"
#include "QelProgram.h"
#include "dInstalacjeNFZ.h"
#include "dSystem.h"

#include <QLineEdit>

namespace qel {

TskInstalacjeNFZ::TskInstalacjeNFZ(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skInstalacjeNFZ");
    setWindowTitle(QStringLiteral("Wybór instalacji NFZ"));
    SeekEdit()->hide();
    ResultKeyField = "KLUCZ";
    GridColumns = {{"OpisWlasciciela", "Właściciel"},
                   {"OpisOddzialu", "Oddział NFZ"},
                   {"KOD_SWIADCZ", "W portalu"},
                   {"DLUGI_NUMER", "Nr instalacji"},
                   {"OpisFirmy", "Odbiorca faktury"}};
    GridColumnWidths = {{"OpisWlasciciela", 260}, {"OpisOddzialu", 140}, {"OpisFirmy", 260}};
    resize(1000, 480);
}

TskInstalacjeNFZ::~TskInstalacjeNFZ() = default;

TQelClientDataSet* TskInstalacjeNFZ::DataSet() const
{
    return dm_ ? &dm_->InstalacjeNFZ : nullptr;
}

void TskInstalacjeNFZ::Install()
{
    if (!Installed()) {
        // The module takes the system module by reference, so a null dmSystem() has to end here,
        // before it is dereferenced.
        if (!dmSystem())
            throw Error("Brak połączenia z bazą danych");
        dm_ = std::make_unique<TdmInstalacjeNFZ>(*dmSystem());
        if (TQelProgram* program = TQelProgram::Current())
            dm_->ProgramParams = &program->ProgramParams();
        OpenData(false);
    }
    TqelSeekForm::Install();
}

void TskInstalacjeNFZ::OpenData(bool)
{
    // Few rows: read anew each time, so a saved installation shows.
    dm_->InstalacjeNFZLista();
}

void TskInstalacjeNFZ::SetResult()
{
    const std::int64_t klucz = SeekResultKey();
    // Without a positive key the caller's module stays as it was.
    if (klucz <= 0)
        return;
    if (TQelOpenDataObject* param = ParamObject())
        if (auto* cel = param->GetQelObjectAs<InstalacjaDoModulu>("InstalacjeNFZ"))
            cel->Modul.InstalacjeNFZOtworz(klucz);
}

} // namespace qel
