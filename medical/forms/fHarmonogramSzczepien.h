#pragma once
// "Wzorcowy harmonogram szczepień": the vaccinations a child is due, each
// at an age from the date of birth; the patients' vaccination cards are
// generated from it. The orders module stores it.
#include "QelForms.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;

namespace qel {

class TdmZlecenia;
class TQelDBCheckBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBMemo;

class TfrmHarmonogramSzczepien : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmHarmonogramSzczepien(QWidget* parent = nullptr);
    ~TfrmHarmonogramSzczepien() override;
    void Install() override;
    void CheckClose() override;

    // The procedure chosen for a new row, 0 when the look-up was
    // cancelled; null: the procedures' look-up "Wybór procedury".
    std::function<std::int64_t()> WyborProcedury;

protected:
    void ActionListQelTestForm() override;

private:
    void Otworz();
    std::int64_t WybierzProcedure();

    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    TQelDBGrid* grdSzczepienia = nullptr;
    QLabel* lbNazwa = nullptr;
    QCheckBox* chTylkoAktualne = nullptr;
    QWidget* pnEdycja = nullptr;
    TQelDBEdit* edRok = nullptr;
    TQelDBEdit* edMiesiac = nullptr;
    TQelDBEdit* edDzien = nullptr;
    TQelDBEdit* edSzczepienie = nullptr;
    TQelDBMemo* mmUwagi = nullptr;
    TQelDBCheckBox* chNieaktualne = nullptr;
};

void ZarejestrujHarmonogramSzczepien();

} // namespace qel
