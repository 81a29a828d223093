#pragma once
// Look-ups of the registers: persons (TskOsoby), organisational units
// (TskZaklady), firms (TskFirmy) and the ministry-coded units of a firm
// (TskJednFirm, edited in place).
#include "RegisterForms.h"
#include "dFirmy.h"
#include "dOsoby.h"
#include "dZaklady.h"

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qel {

// The name of the firm chosen last in TskFirmy (cleared at every install).
std::string& ChosenFirmName();
// The codes VII and VIII chosen last in TskJednFirm.
struct ChosenFirmUnit {
    std::string KodVII;
    std::string KodVIII;
};
ChosenFirmUnit& ChosenFirmUnitCodes();

class TskOsoby : public RegisterSeekForm {
    Q_OBJECT
public:
    explicit TskOsoby(QWidget* parent = nullptr);
    ~TskOsoby() override;
    // Arguments: 0 users, 1 medical data, 2 group, 3 employer type ("F"
    // firm), 4 employer key, 5 caption of "Pracownik", 6 telephone column.
    // The list opens at the first activation and again after the employer
    // filter changed; with the same filter an activation only refreshes it.
    void Install() override;
    // Opens with the panel's conditions on an open request, with a seek
    // value or a closed list; a plain refresh outside activation reads the
    // open list again with the same conditions.
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->Osoby : nullptr; }
    TdmOsoby* Module() const { return dm_.get(); }
    // What the window does when it becomes active.
    void Aktywuj();
    QCheckBox* cbUzytkownicy = nullptr;
    QCheckBox* cbPracownik = nullptr;

protected:
    RejestrWiersza Rejestr() const override { return RejestrWiersza::Osoby; }
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TdmOsoby> dm_;
    TQelOpenDataObject warunki_;
    bool reopen_ = true;          // the next activation opens the list anew
    bool activating_ = false;
    bool activated_ = false;      // activated at least once
    std::string employerType_;
    int employerKey_ = 0;
};

class TskZaklady : public RegisterSeekForm {
    Q_OBJECT
public:
    explicit TskZaklady(QWidget* parent = nullptr);
    ~TskZaklady() override;
    // Arguments: 0 group, 1 skip units with a cost centre, 2 financial
    // entity, 3 all financial entities.
    // The list opens anew unless it is open, nothing is sought and the
    // conditions of the arguments did not change.
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->Zaklady : nullptr; }

protected:
    RejestrWiersza Rejestr() const override { return RejestrWiersza::Zaklady; }
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TdmZaklady> dm_;
    TQelOpenDataObject warunki_;
    Args previous_;   // the arguments of the previous install
};

class TskFirmy : public RegisterSeekForm {
    Q_OBJECT
public:
    explicit TskFirmy(QWidget* parent = nullptr);
    ~TskFirmy() override;
    // Arguments: 0 opening mode (0 all, 1 housing communities, 2 financial
    // entities, 3 no communities), 1 group.
    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->Firmy : nullptr; }
    TdmFirmy* Module() const { return dm_.get(); }

protected:
    RejestrWiersza Rejestr() const override { return RejestrWiersza::Firmy; }
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TdmFirmy> dm_;
    TQelOpenDataObject warunki_;
};

class TskJednFirm : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskJednFirm(QWidget* parent = nullptr);
    ~TskJednFirm() override;
    // Arguments: 0 firm key, 1 firm name, 2 edit mode.
    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    void CheckClose() override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->JednostkiFirm : nullptr; }

    QLabel* lbNazwaFirmy = nullptr;
    // The navigator: first, prior, next, last, insert, delete, post, cancel.
    QPushButton* btnPierwszy = nullptr;
    QPushButton* btnPoprzedni = nullptr;
    QPushButton* btnNastepny = nullptr;
    QPushButton* btnOstatni = nullptr;
    QPushButton* btnDodaj = nullptr;
    QPushButton* btnUsun = nullptr;
    QPushButton* btnZapisz = nullptr;
    QPushButton* btnAnuluj = nullptr;
    // The grid's edits go into the dataset's current row.
    void ZmianaKomorki(int row, int column);
    void Dodaj();
    void Usun();
    void Zapisz();
    // A row being edited is saved first; -1/+1 a row back or on, else the
    // first (-2) or the last (+2).
    void Przejdz(int krok);

protected:
    // Enter chooses only outside the edit mode and while no cell is edited.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pokaz();
    std::unique_ptr<TdmFirmy> dm_;
    bool filling_ = false;
};

} // namespace qel
