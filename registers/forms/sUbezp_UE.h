#pragma once
// Look-up of foreign (EU) health insurers by country, name and institution
// code. The choice is published in program-wide texts the caller reads.
#include "QelForms.h"
#include "dKodyTerytorialne.h"

#include <memory>
#include <string>

class QComboBox;
class QLineEdit;

namespace qel {

// The last chosen insurer, kept until the program ends.
struct EuInsurerChoice {
    std::string Id;        // ID (CWU)
    std::string KodInst;   // KOD_INST
    std::string Nazwa;     // NAZWA
    std::string Kraj;      // KRAJ
};
EuInsurerChoice& ChosenEuInsurer();

class TskUbezp_UE : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskUbezp_UE(QWidget* parent = nullptr);
    ~TskUbezp_UE() override;

    // Arguments: 0 country, 1 name, 2 institution code.
    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->Ubezp_UE : nullptr; }

    QComboBox* cbKraj = nullptr;   // countries of dictionary DokUbezp_Panstwa
    QLineEdit* edNazwa = nullptr;
    QLineEdit* edKod = nullptr;

private:
    std::unique_ptr<TdmKodyTerytorialne> dm_;
};

} // namespace qel
