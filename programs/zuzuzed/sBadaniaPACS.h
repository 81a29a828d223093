#pragma once
// "Badania PACS": the room's procedures that are studies of an imaging
// system, by stage, period, patient and study number. Opened by the PACS
// panel's "Szukaj" with the visit controller as parameter object; the
// chosen row (its patient, stay, visit and key) is the current row of
// DataSet().
#include "QelForms.h"
#include "QelOpenData.h"

#include <memory>

namespace qel {
class TdmHistoria;
class TQelComboBox;
class TQelDate;
class TQelDBGrid;
class TQelEdit;
}

namespace qel::zuzuzed {

class TskBadaniaPACS : public TqelSeekForm {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Badania PACS";

    explicit TskBadaniaPACS(QWidget* parent = nullptr);
    ~TskBadaniaPACS() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    TQelOpenDataObject& Warunki() { return FOpenDataObject; }

private:
    // A change of stage or dates lists anew.
    void Otworz();

    TQelOpenDataObject FOpenDataObject;
    std::unique_ptr<TdmHistoria> FdmHistoria;
    TQelComboBox* cbEtap_ = nullptr;
    TQelDate* edOd_ = nullptr;
    TQelDate* edDo_ = nullptr;
    TQelEdit* edNazwisko_ = nullptr;
    TQelEdit* edPesel_ = nullptr;
    TQelEdit* edBadanie_ = nullptr;
    TQelDBGrid* grdBadania_ = nullptr;
};

} // namespace qel::zuzuzed
