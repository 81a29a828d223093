#pragma once
// A thin form on the invoice form template for the window tests, until the
// sales invoice form gives the template its first real face: the register
// type ("F" sales, "Z" purchases) and the resource name are given.
#include "tmpFakturyZakupy.h"

#include <string>

namespace qel::test {

class TfrmFakturyZakupyTestowy : public TfrmFakturyZakupyTemplate {
public:
    explicit TfrmFakturyZakupyTestowy(const std::string& typ = "F")
    {
        setObjectName("frmFakturyZakupyTestowy");
        setWindowTitle(typ == "Z" ? "Zakupy" : "Faktury");
        Typ = typ;
        TypZasobu = "U";
        NazwaZasobu = typ == "Z" ? "ZAKUPY" : "FAKTURY";
        resize(1300, 700);
    }
};

} // namespace qel::test
