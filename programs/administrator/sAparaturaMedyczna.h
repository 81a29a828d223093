#pragma once
// "Wybór aparatu medycznego": the devices by name, filtered by activity and
// kind; the device taken is opened in the caller's devices module.
#include "QelForms.h"
#include "QelOpenData.h"

#include <memory>

namespace qel {

class TdmAparaturaMedyczna;
class TQelComboBox;

// What a caller hands over as the named object "Aparatura" of the parameter
// object: its devices module, opened on the chosen device.
class AparatDoModulu : public QelObject {
public:
    explicit AparatDoModulu(TdmAparaturaMedyczna& modul) : Modul(modul) {}
    TdmAparaturaMedyczna& Modul;
};

class TskAparaturaMedyczna : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskAparaturaMedyczna(QWidget* parent = nullptr);
    ~TskAparaturaMedyczna() override;

    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    TQelClientDataSet* DataSet() const override;
    TQelOpenDataObject& Warunki() { return warunki_; }

private:
    void Search();

    std::unique_ptr<TdmAparaturaMedyczna> dm_;
    TQelOpenDataObject warunki_;
    TQelComboBox* aktywny_ = nullptr;
    TQelComboBox* typ_ = nullptr;
};

} // namespace qel
