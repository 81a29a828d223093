#pragma once
// The patient look-up "Wybór osoby" (TskPacjenci) and the referral look-up
// "Wybór skierowania" (TskSkierowania).
#include "RegisterForms.h"
#include "dPacjenci.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qel {

// A dataset handed to a look-up through its parameter object, under the
// name the look-up reads: the patient look-up opens it on the chosen
// patient, the referral look-up shows it.
class ZbiorDlaWyboru : public QelObject {
public:
    explicit ZbiorDlaWyboru(TQelClientDataSet& dataSet) : DataSet(dataSet) {}
    TQelClientDataSet& DataSet;
};

class TskPacjenci : public RegisterSeekForm {
    Q_OBJECT
public:
    explicit TskPacjenci(QWidget* parent = nullptr);
    ~TskPacjenci() override;
    // Arguments: 0 PESEL, 1 patient number, 2 medical program, 3 name text,
    // 4 organisational unit.
    void Install() override;
    void OpenData(bool refresh) override;
    // The chosen patient also opens the dataset named "Pacjenci" of the
    // parameter object; otherwise its row is copied into the object.
    void SetResult() override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->Pacjenci : nullptr; }
    TdmPacjenci* Module() const { return dm_.get(); }
    // What the window does when it becomes active: a PESEL or a number
    // argument searches at once, a name argument is typed in and searched.
    void Aktywuj();

    QCheckBox* cbPacjenciPoradni = nullptr;
    QLabel* lbNumerPoradni = nullptr;
    QLineEdit* edNumerPoradni = nullptr;
    QLabel* lbPodpowiedz = nullptr;

protected:
    RejestrWiersza Rejestr() const override { return RejestrWiersza::Pacjenci; }
    void showEvent(QShowEvent* event) override;

private:
    void UstawKolumny();
    void PokazNumerPoradni();
    std::unique_ptr<TdmPacjenci> dm_;
    TQelOpenDataObject warunki_;
    std::int64_t poradnia_ = -1;   // the unit of the previous installation
    bool activating_ = false;
};

class TskSkierowania : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskSkierowania(QWidget* parent = nullptr);
    // The parameter object names the referral list "Skierowania".
    void Install() override;
    TQelClientDataSet* DataSet() const override { return dataSet_; }

private:
    TQelClientDataSet* dataSet_ = nullptr;
};

} // namespace qel
