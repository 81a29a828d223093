#pragma once
// Tree look-up of ICD-10 diagnoses ("Wybór rozpoznania ICD-10"): groups over
// codes, narrowed by chapter and by words of the label in any order; typing
// a code positions on the first code that starts with it. The result is the
// code text.
#include "QelForms.h"
#include "SlownikICD10.h"

#include <QColor>

#include <vector>

class QComboBox;
class QLineEdit;

namespace qel {

class TtrSeekICD10 : public TqelTreeSeekForm {
    Q_OBJECT
public:
    explicit TtrSeekICD10(QWidget* parent = nullptr);
    ~TtrSeekICD10() override;

    void Install() override;

    QComboBox* cbRozdzial = nullptr;
    QLineEdit* edKod = nullptr;
    QLineEdit* edNazwa = nullptr;

    // The dictionary as loaded (empty before the first install) and the rows shown.
    const std::vector<WierszICD10>& Dane() const { return dane_; }
    const std::vector<std::size_t>& Pokazane() const { return shown_; }
    // Loads rows without the database (the benchmark and the tests).
    void UstawDane(std::vector<WierszICD10> dane);
    // The chapter and words filter, then the tree anew.
    void Filtruj();
    // Selects the first shown code that starts with the code edit's text.
    void Pozycjonuj();

private:
    void FillChapters();
    void Mark(QLineEdit* edit, bool warning, const QColor& normal);

    std::vector<WierszICD10> dane_;
    std::vector<std::size_t> all_;
    std::vector<std::size_t> shown_;
    bool loaded_ = false;
    QColor nameColor_;
    QColor codeColor_;
};

} // namespace qel
