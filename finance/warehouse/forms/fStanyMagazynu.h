#pragma once
// "Stany magazynu": the stock card on the stock card template; its printout
// is the stock printout with "WDS;SPS".
#include "tmpStanyMagazynu.h"

namespace qel {

class TQelDBComboBox;
class TQelDBEdit;

class TfrmStanyMagazynu : public TfrmStanyMagazynuTemplate {
    Q_OBJECT
public:
    explicit TfrmStanyMagazynu(QWidget* parent = nullptr);
    ~TfrmStanyMagazynu() override;

    void Install() override;

    TQelDBEdit* SERIA = nullptr;
    TQelDBEdit* DATA_WAZNOSCI = nullptr;
    TQelDBEdit* KOD_KRESKOWY = nullptr;
    TQelDBEdit* SKLADOWANIE = nullptr;
    TQelDBEdit* ILOSC = nullptr;
    TQelDBEdit* CENA = nullptr;
    TQelDBEdit* WARTOSC = nullptr;
    TQelDBEdit* IloscOpak = nullptr;
    TQelDBEdit* CenaOpak = nullptr;
    TQelDBEdit* Odchylenie = nullptr;
    TQelDBEdit* NAZWA_HANDLOWA = nullptr;
    TQelDBEdit* OPIS = nullptr;
    TQelDBEdit* PRODUCENT = nullptr;
    TQelDBEdit* NAZWA = nullptr;
    TQelDBEdit* SYMBOL = nullptr;
    TQelDBComboBox* GRUPA = nullptr;
    TQelDBComboBox* JM_EWID = nullptr;

protected:
    void Drukuj() override;
};

} // namespace qel
