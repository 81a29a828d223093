#pragma once
// "Definicje kart pacjenta": the named lists of actions patient cards are
// made from, each action due some years, months and days after the card is
// made. The orders module stores them; the window only shows and wires.
#include "QelForms.h"

#include <memory>

class QLabel;
class QPushButton;

namespace qel {

class OknaZlecenKarty;
class TdmLaboratorium;
class TdmZlecenia;
class TQelComboNavigator;
class TQelDBCheckBox;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;

class TfrmDefinicjeKartPacjenta : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmDefinicjeKartPacjenta(QWidget* parent = nullptr);
    ~TfrmDefinicjeKartPacjenta() override;
    void Install() override;
    void CheckClose() override;

    // The laboratory test chooser; null: the orders windows' stand-in.
    OknaZlecenKarty* Okna = nullptr;

protected:
    void ActionListQelTestForm() override;

private:
    void Wczytaj(const std::string& klucz);
    void WybierzJednostke();
    void WybierzProcedure();
    std::string Typ() const;

    std::unique_ptr<TdmLaboratorium> FdmLaboratorium;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::int64_t FLaboratorium = 0;
    TQelComboNavigator* WykazDefinicji = nullptr;
    TQelDBEdit* edNazwa = nullptr;
    TQelDBComboBox* cbZestaw = nullptr;
    TQelDBCheckBox* chWRejestracji = nullptr;
    QLabel* lbZestawRej = nullptr;
    TQelDBComboBox* cbZestawRej = nullptr;
    TQelDBGrid* grdSkladniki = nullptr;
    QWidget* pnSkladnik = nullptr;
    TQelDBEdit* edRok = nullptr;
    TQelDBEdit* edMiesiac = nullptr;
    TQelDBEdit* edDzien = nullptr;
    TQelDBEdit* edNazwaSkladnika = nullptr;
    TQelDBComboBox* cbTyp = nullptr;
    QLabel* lbDozodor = nullptr;
    TQelDBEdit* edDozodor = nullptr;
    QPushButton* btDozodor = nullptr;
    TQelDBEdit* edProcedura = nullptr;
    QPushButton* btProcedura = nullptr;
    QLabel* lbTypWizyty = nullptr;
    TQelDBComboBox* TypWizytyP = nullptr;
    TQelDBComboBox* TypWizytyS = nullptr;
    TQelDBCheckBox* chNieaktywny = nullptr;
};

void ZarejestrujDefinicjeKartPacjenta();

} // namespace qel
