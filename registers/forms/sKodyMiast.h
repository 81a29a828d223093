#pragma once
// Look-up of city codes by a part of the town's name; the caller reads the
// chosen row of KodyMiast.
#include "QelForms.h"
#include "dKodyTerytorialne.h"

#include <memory>

namespace qel {

class TskKodyMiast : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskKodyMiast(QWidget* parent = nullptr);
    ~TskKodyMiast() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->KodyMiast : nullptr; }

private:
    std::unique_ptr<TdmKodyTerytorialne> dm_;
};

} // namespace qel
