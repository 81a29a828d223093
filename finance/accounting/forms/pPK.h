#pragma once
// "Drukowanie polecenia księgowania": the voucher of one accounting
// document in four layouts (plain, grouped by line symbol, grouped by line
// description, account sums folded by a sum template). Opened with the
// calling form's accounting module (TObiektDokumentowKsiegowych) as
// parameter object and the document key as argument 3; it reads through a
// module of its own bound to the caller's register, yearly data and month.
#include "QelReportForm.h"

#include <memory>
#include <string>

class QLabel;
class QLineEdit;

namespace qel {

class TPolecenieKsiegowania;
class TQelComboBox;

class TprnPK : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnPK(QWidget* parent = nullptr);
    ~TprnPK() override;

    void Install() override;
    // The condition panel is shown although a parameter object is given.
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }

    TPolecenieKsiegowania* Dane() const { return dane_.get(); }

    void ShowSelectedReport() override;

protected:
    void ActionListQelTestForm() override;

private:
    void Poczatek(const std::string& typ);
    void Stany();

    std::unique_ptr<TPolecenieKsiegowania> dane_;
    QWidget* tsWarunki_ = nullptr;
    TQelComboBox* Zakres = nullptr;
    QLineEdit* Szablon = nullptr;
    QLabel* lSzablonSum_ = nullptr;
    QLineEdit* SzablonSum = nullptr;
};

// The built-in layouts by report type ("PK", "PKS", "PKO", "SUM").
std::string UkladPK(const std::string& typ);

} // namespace qel
