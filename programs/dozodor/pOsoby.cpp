/*
 * Prints a list of people grouped by GRUPA and supplies the menu action that opens its form. The
 * constructor takes a persons module from the system module, if there is one, and registers a
 * report on that module's Osoby dataset. Starting the report runs OnBegin, which loads the rows;
 * ReportGetValue then fills in the layout names that are not dataset fields. Without a system
 * module the form can still be built, but OpenPeople throws.
 */
#include "pOsoby.h"

#include "QelErrors.h"
#include "QelProgram.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "fOsoby.h"

#include <QAction>
#include <QMenu>

namespace qel {

namespace {

// Objects fit a width of 185, which is A4's 210 less the margins of 15 and 10; the row's columns
// run 5-85, 85-135 and 135-185. OpisGrupy and LogoFirmy must keep the spelling that ReportGetValue
// compares against.
const char* const kLayout = R"({
  "name": "Lista osób",
  "page": {"size": "A4", "orientation": "portrait", "margins": [15, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 9},
  "bands": {
    "pageHeader": {"height": 16, "objects": [
      {"type": "picture", "x": 0, "y": 0, "width": 14, "height": 14, "source": "[LogoFirmy]"},
      {"type": "text", "x": 16, "y": 1, "width": 120, "height": 6, "text": "[Właściciel.NAZWA]", "font": {"bold": true, "size": 10}},
      {"type": "text", "x": 16, "y": 7, "width": 120, "height": 5, "text": "[Właściciel.ADRES]"},
      {"type": "text", "x": 136, "y": 1, "width": 49, "height": 5, "text": "[DATE]", "align": "right"},
      {"type": "line", "x": 0, "y": 15, "x2": 185, "y2": 15}
    ]},
    "title": {"height": 12, "objects": [
      {"type": "text", "x": 0, "y": 2, "width": 185, "height": 8, "text": "Lista osób", "align": "center", "font": {"size": 14, "bold": true}}
    ]},
    "masterData": {
      "dataset": "Osoby",
      "height": 5,
      "objects": [
        {"type": "text", "x": 5, "y": 0, "width": 80, "height": 5, "text": "[Osoby.NAZWISKO]"},
        {"type": "text", "x": 85, "y": 0, "width": 50, "height": 5, "text": "[Osoby.IMIE]"},
        {"type": "text", "x": 135, "y": 0, "width": 50, "height": 5, "text": "[Osoby.NAZWA]"}
      ],
      "groups": [
        {"condition": "[Osoby.GRUPA]",
         "header": {"height": 8, "objects": [
           {"type": "text", "x": 0, "y": 1, "width": 185, "height": 6, "text": "Grupa: [OpisGrupy]", "font": {"bold": true}, "fill": "#e8e8e8"}
         ]},
         "footer": {"height": 8, "objects": [
           {"type": "line", "x": 100, "y": 0.5, "x2": 185, "y2": 0.5},
           {"type": "text", "x": 100, "y": 1, "width": 85, "height": 6, "text": "Osób w grupie: [COUNT()]", "align": "right"}
         ]}}
      ]
    },
    "summary": {"height": 9, "objects": [
      {"type": "line", "x": 0, "y": 1, "x2": 185, "y2": 1},
      {"type": "text", "x": 100, "y": 2, "width": 85, "height": 6, "text": "Razem osób: [COUNT()]", "align": "right", "font": {"bold": true}}
    ]},
    "pageFooter": {"height": 6, "objects": [
      {"type": "text", "x": 0, "y": 1, "width": 185, "height": 5, "text": "[PAGE]/[PAGES]", "align": "center", "font": {"size": 8}}
    ]}
  }
})";

} // namespace

const char* TprnOsoby::PeopleListLayout() { return kLayout; }

TprnOsoby::TprnOsoby(QWidget* parent) : TqelReportForm(parent)
{
    setWindowTitle(QStringLiteral("Wydruki osób"));
    DefinitionType = kDefinitionType;
    SetPeopleRights(*ActionList());
    // The placeholder carries the dataset name that the layout's expressions use.
    people_.Name = "Osoby";
    // With no system module both pointers stay null, and People() falls back to the placeholder.
    if (TdmSystem* system = dmSystem()) {
        system_ = system;
        osoby_ = NewPersonsModule(*system);
    }

    auto report = std::make_unique<TQelReport>();
    report->ReportType = kPeopleList;
    report->Caption = "Lista osób";
    report->Report = kLayout;
    // People() is resolved once here, so osoby_ must already be set; otherwise the report would
    // stay bound to the placeholder.
    report->MainDataSet = &People();
    report->OnBegin = [this](TQelReport&) { OpenPeople(); };
    AddReport(std::move(report));
}

// Hands the module back together with the system module it was created from, while both members
// still exist.
TprnOsoby::~TprnOsoby() { ReleasePersonsModule(osoby_, system_); }

TQelClientDataSet& TprnOsoby::People() { return osoby_ ? osoby_->Osoby : people_; }

void TprnOsoby::OpenPeople()
{
    // Stops the report before the null module is used below.
    if (!osoby_)
        throw Error("Brak połączenia z bazą danych");
    osoby_->OsobyWgGrup();
    osoby_->Osoby.First();
}

// Names not matched here leave value and handled untouched.
void TprnOsoby::ReportGetValue(const std::string& name, Variant& value, bool& handled)
{
    if (name == "OpisGrupy") {
        // Reads the current row, so the text follows the dataset's position; a closed dataset
        // counts as an empty group.
        const std::string group = People().Active() ? People().FieldByName("GRUPA").AsString() : std::string();
        std::string text;
        if (TQelProgram* program = TQelProgram::Current(); program && !group.empty())
            text = program->ProgramParams().ReadAsString("GrupyOsob", group);
        // Group "A" described as "Staff" gives "A - Staff", "A" without a description gives "A",
        // and an empty group gives "(bez grupy)".
        value = Variant(group.empty() ? std::string("(bez grupy)") : text.empty() ? group : group + " - " + text);
        handled = true;
    } else if (name == "LogoFirmy") {
        DataSetField* logo = PicturesDataSet().Active() ? PicturesDataSet().FindField("Logo") : nullptr;
        // A missing logo yields an empty Variant but still counts as handled.
        value = logo ? logo->Value() : Variant();
        handled = true;
    }
}

TprnOsoby* OpenPeoplePrintout(QWidget* masterForm)
{
    // Stays null unless an open printout is found; with several open, the last one in the list
    // wins.
    FormRef<TprnOsoby> form;
    for (TqelForm* open : OpenForms())
        if (auto* existing = qobject_cast<TprnOsoby*>(open))
            form = existing;
    FormOptions options;
    if (TQelProgram* program = TQelProgram::Current()) {
        options.unitKey = program->OrgUnitKey();
        options.unitName = program->OrgUnitName();
    }
    options.masterForm = masterForm;
    ExecuteForm(form, options);
    // Read only after ExecuteForm, since the form may not exist before that call.
    return form.data();
}

QAction* AddPeoplePrintoutAction(QMenu* menu, QWidget* masterForm)
{
    QAction* action = menu->addAction(QStringLiteral("Lista osób"));
    action->setObjectName("actListaOsob");
    // Using menu as context drops the connection when the menu is destroyed; masterForm is a plain
    // captured pointer and must live as long as the action can fire. Exceptions are caught here
    // because Qt does not support them leaving a slot.
    QObject::connect(action, &QAction::triggered, menu, [masterForm] {
        try {
            OpenPeoplePrintout(masterForm);
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    return action;
}

} // namespace qel
