#pragma once
// "Przeniesienie danych firmy, osoby": the duplicate firm or patient (the
// source) and the record kept (the target) chosen through the register
// look-ups, the scope and the deletion; the move itself is the headless
// PrzeniesDane, its questions asked through the user's dialogs.
#include "QelForms.h"

#include <memory>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace qel {

class TQelButtonedEdit;
class TdmFirmy;
class TdmPacjenci;

class TdlgPodmianaFirmOsob : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPodmianaFirmOsob(QWidget* parent = nullptr);
    ~TdlgPodmianaFirmOsob() override;

private:
    std::string TypDotyczy() const;
    void Wybierz(TQelButtonedEdit& edit);
    void Wyczysc();
    void Przenies();
    void Stany();

    QRadioButton* firmy_ = nullptr;
    QRadioButton* osoby_ = nullptr;
    TQelButtonedEdit* skad_ = nullptr;
    TQelButtonedEdit* dokad_ = nullptr;
    QRadioButton* zakres_[4] = {};
    QCheckBox* usun_ = nullptr;
    QCheckBox* przepisz_ = nullptr;
    QPushButton* btPrzenies_ = nullptr;
    bool przenoszenie_ = false;
    std::unique_ptr<TdmFirmy> dmFirmy_;
    std::unique_ptr<TdmPacjenci> dmPacjenci_;
};

void ZarejestrujPodmianeFirmOsob();

} // namespace qel
