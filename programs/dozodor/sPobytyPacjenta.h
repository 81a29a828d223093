#pragma once
// Going back to an earlier visit of the office: the patient's visits in the
// office to choose from, and the visit found by the number of its NFZ set.
#include "QelForms.h"
#include "QelOpenData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSpinBox;

namespace qel {

class TdmRuchPrzychodni;
class TdmSystem;

// A visit of the visit list as the office window takes it.
struct WizytaZListy {
    std::int64_t pacjent = 0;
    std::int64_t pobyt = 0;
    std::int64_t wizyta = 0;
};

// The current row of a visit list.
WizytaZListy WizytaBiezacegoWiersza(TdmRuchPrzychodni& module);

// Makes the visit module the look-up and the search own.
using ModulWizyt = std::function<std::unique_ptr<TdmRuchPrzychodni>()>;
ModulWizyt& NowyModulWizyt();

// Arguments: 0 the office's key, 1 the patient's key, 2 the caption (the
// patient's name and address). The office window's handler reads the
// chosen row through Wybrana().
class TskPobytyPacjenta : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskPobytyPacjenta(QWidget* parent = nullptr);
    ~TskPobytyPacjenta() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    WizytaZListy Wybrana() const;
    TQelOpenDataObject& Warunki() { return warunki_; }

private:
    std::unique_ptr<TdmRuchPrzychodni> dm_;
    TQelOpenDataObject warunki_;
};

// "Pobranie identyfikatora zestawu NFZ": one number; OK only above 0.
class TdlgZestawNFZ : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgZestawNFZ(QWidget* parent = nullptr);
    QSpinBox* edIdentyfikator = nullptr;
    int Identyfikator() const;

protected:
    void showEvent(QShowEvent* event) override;
};

// The visit of the office with that NFZ set number, in a visit module of its
// own; none: "Brak wizyty w gabinecie dla podanego identyfikatora".
WizytaZListy WizytaZestawuNFZ(std::int64_t zaklad, std::int64_t idNfz);

} // namespace qel
