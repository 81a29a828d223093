#pragma once
// Printouts of the people register: "Lista osób" grouped by the person group,
// with the owner firm, the logo and page numbers. A layout stored in
// Wydruki_FR under the same type replaces the built-in one.
#include "QelReportForm.h"

#include <memory>

class QMenu;
class QAction;

namespace qel {

class TdmOsoby;
class TdmSystem;

class TprnOsoby : public TqelReportForm {
    Q_OBJECT
public:
    static constexpr const char* kDefinitionType = "TprnOsoby";
    static constexpr const char* kPeopleList = "LOS";

    explicit TprnOsoby(QWidget* parent = nullptr);
    ~TprnOsoby() override;

    // The persons' module list (an empty placeholder without the data modules).
    TQelClientDataSet& People();
    // The built-in layout of "Lista osób".
    static const char* PeopleListLayout();

    // [OpisGrupy]: the group's description from the dictionary;
    // [LogoFirmy]: the logo when there is one, else nothing is drawn.
    void ReportGetValue(const std::string& name, Variant& value, bool& handled) override;

private:
    void OpenPeople();
    TdmSystem* system_ = nullptr;
    std::unique_ptr<TdmOsoby> osoby_;
    TQelClientDataSet people_;
};

// Adds "Lista osób" to the menu: it opens the printout form for the
// program's current unit, docked in the main window.
QAction* AddPeoplePrintoutAction(QMenu* menu, QWidget* masterForm);
// Opens (or brings up) the printout form; null when it could not open.
TprnOsoby* OpenPeoplePrintout(QWidget* masterForm);

} // namespace qel
