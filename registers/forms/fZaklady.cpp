/*
 * Gives the shared units' register template its object name and the user-rights entry under which
 * this window's actions are checked.
 */
#include "fZaklady.h"

namespace qel {

TfrmZaklady::TfrmZaklady(QWidget* parent) : TfrmZakladyTemplate(parent)
{
    setObjectName("frmZaklady");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "ZAKLADY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
}

} // namespace qel
