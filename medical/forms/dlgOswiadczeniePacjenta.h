#pragma once
// "Dane oświadczenia": the date, the insurance title and the way a
// patient's (or carer's) statement of insurance was made, asked before the
// statement is recorded as an insurance answer.
#include "QelForms.h"
#include "dPacjenci.h"

#include <optional>
#include <string>

class QCalendarWidget;
class QCheckBox;
class QLabel;

namespace qel {

class TQelComboBox;
class TQelListBox;

class TdlgOswiadczeniePacjenta : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgOswiadczeniePacjenta(QWidget* parent = nullptr);
    // Argument 0: "OSW" the patient's own statement, anything else a carer's.
    void Install() override;
    DaneOswiadczenia Dane() const;

    QCalendarWidget* Kalendarz;
    TQelListBox* TytulOswiadczenia;
    QCheckBox* OswTel;
    TQelComboBox* RodzajOswiadczenia;
    TQelComboBox* SposobZlozenia;
    TQelComboBox* PotwTozsamosci;
    QLabel* lblPotwTozsamosciOpiekuna;
    TQelComboBox* PotwTozsamosciOpiekuna;
};

// Shows the dialog for the kind ("OSW" or "OSO"); the values chosen, or
// nothing when the user cancelled.
std::optional<DaneOswiadczenia> PodajDaneOswiadczenia(const std::string& Typ);
// The patient module's statement question answered by this dialog.
bool DialogOswiadczeniaPacjenta(const std::string& Typ, DaneOswiadczenia& dane);

} // namespace qel
