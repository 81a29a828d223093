#pragma once
// "Pacjenci szpitala": a patient picked from the hospital's ward stays (now
// on a ward, admitted or discharged in a period, or found by name, PESEL or
// hospital book number); the office makes the chosen row's patient current.
#include "QelForms.h"
#include "QelOpenData.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;

namespace qel {

class TQelButtonedEdit;
class TQelComboBox;
class TQelDate;
class TQelRadioGroup;
class WykazRuchuOddzialowego;

class TskPobytyStatystyki : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskPobytyStatystyki(QWidget* parent = nullptr);
    ~TskPobytyStatystyki() override;

    // The parameter object: the office's session object (a visit object).
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    TQelOpenDataObject& Warunki() { return warunki_; }
    WykazRuchuOddzialowego& Wykaz() { return *wykaz_; }

    // The patient of the chosen row (0 when none).
    std::int64_t WybranyPacjent() const;
    // A ward from the menu: its key and caption (the accelerator dropped).
    void WybierzOddzial(int klucz, const std::string& nazwa);
    void WyczyscOddzial();

    TQelButtonedEdit* edOddzial = nullptr;
    QLineEdit* edKsiega = nullptr;
    TQelComboBox* cbRok = nullptr;
    TQelRadioGroup* rgZakres = nullptr;
    QLabel* lblOd = nullptr;
    QLabel* lblDo = nullptr;
    TQelDate* edOd = nullptr;
    TQelDate* edDo = nullptr;
    QLineEdit* edNazwisko = nullptr;
    QLineEdit* edPesel = nullptr;

protected:
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Szukaj(QLineEdit* edit, const char* pole);
    void Otworz();
    void BudujMenuOddzialow();

    std::unique_ptr<WykazRuchuOddzialowego> wykaz_;
    TQelOpenDataObject warunki_;
    bool menuZbudowane_ = false;
};

} // namespace qel
