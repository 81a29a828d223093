/*
 * Searches cities by SeekText: the first Install creates the module and runs a search before the
 * base window is installed, and OpenData searches anew each time, whatever refresh says.
 */
#include "sKodyMiast.h"

#include "tSeekKodTeryt.h"

#include <QLineEdit>

namespace qel {

TskKodyMiast::TskKodyMiast(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skKodyMiast");
    setWindowTitle(QStringLiteral("Wybór miasta"));
    SeekEdit()->setPlaceholderText(QStringLiteral("Miejscowość"));
}

TskKodyMiast::~TskKodyMiast() = default;

void TskKodyMiast::Install()
{
    if (!Installed()) {
        dm_ = NewLookUpModule();
        OpenData(false);
    }
    TqelSeekForm::Install();
}

void TskKodyMiast::OpenData(bool refresh)
{
    dm_->SearchCities(SeekText);
}

} // namespace qel
