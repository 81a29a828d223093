#pragma once
// "Wybór stanu": the stock batches of one warehouse, narrowed by group,
// symbol, name, non-zero stock and visit type; the chosen batch (or every
// marked batch when several may be chosen) goes to the caller. Opened with
// the warehouse facade as parameter object and the eight arguments of
// ArgumentyStanow; the list is kept between openings for one warehouse.
#include "QelForms.h"
#include "QelOpenData.h"
#include "WyborStanu.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qel {

class TdmStanyMagazynowe;
class TobjMagazynu;
class TQelComboBox;
class TQelDBGrid;

class TskStanyMagazynowe : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskStanyMagazynowe(QWidget* parent = nullptr);
    ~TskStanyMagazynowe() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;

    TdmStanyMagazynowe* dmStanyMagazynowe() const { return FdmStanyMagazynowe; }
    TQelOpenDataObject& Warunki() { return FOpenDataObject; }
    TQelDBGrid* DataGrid() const { return grid_; }
    // The batches of the last choice: the current row, or every marked row
    // in the list's order when several were marked.
    const std::vector<WybranyStan>& Wybrane() const { return wybrane_; }
    // Enter in the symbol or name edit.
    void Szukaj(QLineEdit* edit);

    TQelComboBox* Grupa = nullptr;
    QLineEdit* Symbol = nullptr;
    QLineEdit* Nazwa = nullptr;
    QCheckBox* TylkoNiezerowe = nullptr;
    QLabel* lTypWizyty = nullptr;
    TQelComboBox* TypWizyty = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Wybierz();

    TdmStanyMagazynowe* FdmStanyMagazynowe = nullptr;
    TobjMagazynu* FobjMagazynu = nullptr;
    TQelOpenDataObject FOpenDataObject;
    std::string FTyp;
    std::int64_t FZaklad = 0, FZakladPoprzedni = -1;
    bool FTylkoNiezerowe = true;
    std::int64_t FPacjent = 0, FPobyt = 0;
    bool FKilkaPozycji = false;
    bool ukryjDane_ = false;
    TQelDBGrid* grid_ = nullptr;
    std::vector<WybranyStan> wybrane_;
};

// The eight arguments in the look-up's order.
Args ArgumentyWyboruStanu(const ArgumentyStanow& a);

// Opens the form's look-up (made on first use) modally over the facade's
// stock and hands the chosen batches to wynik; nothing on cancel.
void WybierzStany(FormRef<TskStanyMagazynowe>& okno, TobjMagazynu& magazyn, const ArgumentyStanow& argumenty,
                  const std::function<void(const std::vector<WybranyStan>&)>& wynik, QWidget* master = nullptr);

} // namespace qel
