#pragma once
// What the register look-ups share: the firm module's program context, the
// search-kind and dictionary lists of their combo boxes.
#include "dFirmy.h"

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

// The search panel of the person, unit and firm look-ups: a name fragment,
// a search kind with its value, a group and the activity; Enter in an edit
// or a changed choice searches again.
class RegisterSeekForm : public TqelSeekForm {
    Q_OBJECT
public:
    explicit RegisterSeekForm(const QString& nameLabel, QWidget* parent = nullptr);

    QLineEdit* edNazwa = nullptr;
    QComboBox* cbRodzaj = nullptr;
    QLineEdit* edPozostale = nullptr;
    QComboBox* cbGrupa = nullptr;
    QComboBox* cbAktywnosc = nullptr;
    QHBoxLayout* Panel() const { return panel_; }

    // The panel's values into the open-data object of state "SZUKANIE".
    void FillConditions(TQelOpenDataObject& warunki, const char* activeField) const;

protected:
    void Search();

private:
    QHBoxLayout* panel_;
};

} // namespace qel
