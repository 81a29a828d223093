#pragma once
// "Pobyty w gabinecie": the visits of the office's unit on one day, from which
// the office window goes back to an earlier visit of the day.
#include "QelForms.h"
#include "QelOpenData.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qel {

class TdmRuchPrzychodni;
class TQelCheckBox;
class TQelDate;
class TQelDBGrid;

// Opened with the clinic controller as parameter object and the arguments
// 0 the person's key, 1 the person's name, 2 the person sees own patients
// only. The chosen row is the current row of DataSet(), shown in the form's
// own data grid (a title click opens the column dialog).
class TskPobytyDozodoru : public TqelSeekForm {
    Q_OBJECT
public:
    using ModulWizyt = std::function<std::unique_ptr<TdmRuchPrzychodni>()>;
    explicit TskPobytyDozodoru(ModulWizyt nowyModul, QWidget* parent = nullptr);
    ~TskPobytyDozodoru() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    TdmRuchPrzychodni* Modul() const { return dm_.get(); }
    TQelOpenDataObject& Warunki() { return warunki_; }

    TQelDate* edDataRejestracji = nullptr;
    TQelCheckBox* cbDlaOsoby = nullptr;
    TQelDBGrid* grdPobyty = nullptr;

private:
    void Otworz();
    // The person the list is limited to: the handed-in one when the box is
    // shown and ticked, and always for a user who sees own patients only.
    std::int64_t OsobaWykazu() const;

    ModulWizyt nowyModul_;
    std::unique_ptr<TdmRuchPrzychodni> dm_;
    TQelOpenDataObject warunki_;
    std::int64_t FOsoba = 0;
    bool tylkoWlasni_ = false;
};

} // namespace qel
