#pragma once
// "Obsluga Covid-19": finds the visit's patient in P1's COVID-19 test-order
// service, registers the patient there when the service does not know them,
// and asks for the patient's test orders. Opened by the office with its
// visit context as the parameter object.
#include "QelForms.h"

#include <memory>

class QLabel;
class QPushButton;

namespace qel {

class TobjDaneWizyty;
class TQelAction;
namespace p1 {
class TdmCovid;
class TobjCovidPacjent;
}

class TdlgCovid : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgCovid(QWidget* parent = nullptr);
    ~TdlgCovid() override;
    void Install() override;

    QLabel* lbPacjent = nullptr;
    TQelAction* acnWyszukaj = nullptr;
    TQelAction* acnZlecenia = nullptr;
    QPushButton* btnWyszukaj = nullptr;
    QPushButton* btnZlecenia = nullptr;

    p1::TdmCovid* dmCovid() { return FdmCovid.get(); }
    p1::TobjCovidPacjent* objPacjent() { return obj_.get(); }

private:
    void Przygotuj();

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<p1::TdmCovid> FdmCovid;
    std::unique_ptr<p1::TobjCovidPacjent> obj_;
};

} // namespace qel
