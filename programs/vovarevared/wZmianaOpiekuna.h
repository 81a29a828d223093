#pragma once
// "Grupowa zmiana opiekuna": all open declarations of one carer move to
// another from a day, in one run that a cancel takes back whole.
#include "QelForms.h"

#include <memory>
#include <string>

class QComboBox;
class QDateEdit;

namespace qel {

class TQelButtonedEdit;
class TdmZmianyDeklaracjiNFZ;

class TwrkZmianaOpiekuna : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkZmianaOpiekuna(QWidget* parent = nullptr);
    ~TwrkZmianaOpiekuna() override;
    void Install() override;

protected:
    void ExecuteDBWork() override;
    void ActionListQelTestForm() override;

private:
    void Wybierz(TQelButtonedEdit* edit);

    QComboBox* RodzajListy = nullptr;
    TQelButtonedEdit* StaryOpiekun = nullptr;
    TQelButtonedEdit* NowyOpiekun = nullptr;
    QDateEdit* DataZmiany = nullptr;
    std::unique_ptr<TdmZmianyDeklaracjiNFZ> dm_;
    std::string komunikat_;
};

void ZarejestrujZmianyDeklaracji();

} // namespace qel
