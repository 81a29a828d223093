#include "fPacjenci.h"

namespace qel {

TfrmPacjenci::TfrmPacjenci(QWidget* parent) : TfrmPacjenciTemplate(parent)
{
    setObjectName("frmPacjenci");
    setWindowTitle(QStringLiteral("Pacjent"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PACJENCI");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
}

} // namespace qel
