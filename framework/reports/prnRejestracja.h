#pragma once
// Registration printouts of the clinic desk. The form has no layouts of its
// own: it offers the definitions users stored for it, one report per stored
// report type, limited by argument 0 (";"-list of printout codes).

#include "QelReportForm.h"

#include <map>
#include <string>

namespace qel {

class TprnRejestracja : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnRejestracja(QWidget* parent = nullptr);

    // The declarations module the printouts read; owned by the program.
    void* FdmDeklaracjeNFZ = nullptr;

    void Install() override;

private:
    std::map<std::string, TQelReport*> storedTypes_;
};

}  // namespace qel
