#pragma once
// The week frame of the schedule board: the week, the kind of unit, the
// unit, the person, the kind of work and the speciality are picked above a
// work-day diagram of that week's duties (a column per person); the duty
// clicked is the frame's and the visit controller's current duty. The
// duties come from the rosters module, their colours and the rest of the
// rules from GrafikPrzychodni; the frame only builds and wires.
#include "GrafikPrzychodni.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace qel {

class TDyzurLekPiel;
class TdmGrafiki;
class TobjPrzychodni;
class TQelButtonedEdit;
class TQelComboBox;
class TQelDate;
class TQelRadioGroup;
class TQelWorkDayDiagram;

class TrmkGrafikPracyPrzychodni : public QWidget {
    Q_OBJECT
public:
    explicit TrmkGrafikPracyPrzychodni(QWidget* parent = nullptr);
    ~TrmkGrafikPracyPrzychodni() override;

    // Once, by the board.
    void Install(TobjPrzychodni* AobjPrzychodni);
    // Reloads the shown week.
    void LoadData();
    void PobierzJednostki();
    void PobierzOsoby();
    void PobierzRodzajePracy();
    void OdswiezTydzien();
    void UstawGrupeZakladow();

    TDyzurLekPiel* WybranyDyzur() const { return FWybranyDyzur; }
    TDateTime StartOfWeek() const { return startOfWeek_; }
    TQelWorkDayDiagram* WDD() const { return WDD_; }
    // The move of an order: the radio on the unit group's item, the unit
    // chosen, the person cleared.
    void UstawGrupe(const std::string& AGrupa);
    void UstawZaklad(std::int64_t AZaklad, const std::string& ANazwa);
    void WyczyscOsobe();
    // The date picked.
    void UstawDate(TDateTime ADzien);
    // The click on the diagram (the line and the current duty).
    void WDDClick();

    // The board's states follow the current duty; a double click books.
    std::function<void()> OnWybranyDyzur;
    std::function<void()> OnDoubleClick;

private:
    void WybierzDyzur(TDyzurLekPiel* ADyzur);
    void btnLekarzaClick();
    std::string GrupaZakladow() const;

    TobjPrzychodni* FobjPrzychodni = nullptr;
    TdmGrafiki* FdmGrafiki = nullptr;
    TDateTime startOfWeek_ = 0;
    TDyzurLekPiel* FWybranyDyzur = nullptr;
    bool wczytywanie_ = false;

    TQelDate* DataGrafiku = nullptr;
    TQelRadioGroup* TypyZakladow = nullptr;
    TQelComboBox* RodzajPracy = nullptr;
    TQelComboBox* Specjalnosci = nullptr;
    TQelButtonedEdit* ZakladGrafiku = nullptr;
    TQelButtonedEdit* OsobaGrafiku = nullptr;
    QPushButton* Odswiez = nullptr;
    QPushButton* btnLewo = nullptr;
    QPushButton* btnPrawo = nullptr;
    QLabel* pnlTydzien = nullptr;
    QLabel* pnlDyzur = nullptr;
    QPushButton* btnLekarza = nullptr;
    TQelWorkDayDiagram* WDD_ = nullptr;
};

} // namespace qel
