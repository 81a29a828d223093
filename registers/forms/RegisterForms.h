#pragma once
// What the register look-ups share: the firm module's program context, the
// search-kind and dictionary lists of their combo boxes.
#include "WybranyWiersz.h"
#include "dFirmy.h"
#include "dPacjenci.h"

#include <QComboBox>
#include <QString>

#include <string>
#include <vector>

namespace qel {

class TdmSystem;

inline QString Qs(const std::string& text) { return QString::fromStdString(text); }

// The running program's dictionaries, variables, service settings, the
// calendar and the saved-condition runner for the firm module; an empty
// context without a program.
FirmyProgramContext ProgramFirmyContext();
// The running program's dictionaries, variables, formats, identifier
// (upper case) and unit for a patient module; empty without a program.
PatientProgramContext ProgramPacjenciContext();
// The program's runner of firm lists narrowed by a saved condition (set at
// login, null at logout: such lists are refused).
void SetFirmyListaZWarunkiem(decltype(FirmyProgramContext::OpenWithCondition) runner);
// The system module of the running program (std::logic_error without one).
TdmSystem& LookUpSystem();

// "KEY=Description" lines into a combo box: the text shown, the key as data.
void FillKinds(QComboBox* box, const std::vector<std::string>& lines);
// The entries of a dictionary section of the program parameters, with an
// empty first entry.
void FillDictionary(QComboBox* box, const std::string& section);
std::string ComboKey(const QComboBox* box);
void SelectComboKey(QComboBox* box, const std::string& key);

} // namespace qel

#include "QelForms.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qel {

class TQelDBGrid;

// A register look-up opened by name ("TskFirmy", "TskZaklady", ...) modally
// over master, freed after closing: the key of the row taken, 0 when
// cancelled.
std::int64_t WybranyKluczRejestru(const std::string& lookUp, QWidget* master, const std::string& caption,
                                  const Args& args = {});

// The search panel of the person, unit and firm look-ups: a name fragment,
// a search kind with its value, a group and the activity; Enter in an edit
// or a changed choice searches again. The rows show in the framework's data
// grid; the template's plain table stays hidden as the row source of
// "Pobierz". A chosen row is also copied into the parameter object, when the
// caller gives one.
class RegisterSeekForm : public TqelSeekForm {
    Q_OBJECT
public:
    explicit RegisterSeekForm(const QString& nameLabel, QWidget* parent = nullptr);
    ~RegisterSeekForm() override;

    TQelDBGrid* DataGrid() const { return dataGrid_; }
    // Loads the chosen row into the parameter object (key above 0).
    void SetResult() override;

    QLineEdit* edNazwa = nullptr;
    QComboBox* cbRodzaj = nullptr;
    QLineEdit* edPozostale = nullptr;
    QComboBox* cbGrupa = nullptr;
    QComboBox* cbAktywnosc = nullptr;
    QHBoxLayout* Panel() const { return panel_; }

    // The panel's values into the open-data object of state "SZUKANIE".
    void FillConditions(TQelOpenDataObject& warunki, const char* activeField) const;

protected:
public:
    // A search asked for from the panel: the list opens anew; one the
    // database refuses is reported and the previous list stays.
    void Search();

protected:
    bool OpenRequest() const { return openRequest_; }
    // Shows the look-up's dataset in the data grid with the form's columns;
    // called at install, before the template's.
    void PodlaczSiatke();
    // The register the chosen row is read from.
    virtual RejestrWiersza Rejestr() const = 0;
    // Without it a title click does nothing (the firms' list).
    void SetColumnDialog(bool on);
    // Descendants let go of their dataset before it goes.
    void OdlaczSiatke();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The search box entered last (name or value); the name box at first.
    QLineEdit* LastEntered() const { return lastEntered_; }

private:
    QHBoxLayout* panel_;
    QLineEdit* lastEntered_ = nullptr;
    TQelDBGrid* dataGrid_ = nullptr;
    bool openRequest_ = false;
};

} // namespace qel
