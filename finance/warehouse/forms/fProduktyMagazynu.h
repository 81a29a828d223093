#pragma once
// "Produkty magazynu - indeksy towarowe": the materials card on the product
// card template; its printout is the stock printout with "WDP;SPP".
#include "tmpProduktyMagazynu.h"

namespace qel {

class TQelDBComboBox;
class TQelDBEdit;

class TfrmProduktyMagazynu : public TfrmProduktyMagazynuTemplate {
    Q_OBJECT
public:
    explicit TfrmProduktyMagazynu(QWidget* parent = nullptr);
    ~TfrmProduktyMagazynu() override;

    void Install() override;

    TQelDBEdit* OPIS = nullptr;
    TQelDBEdit* PRODUCENT = nullptr;
    TQelDBEdit* NAZWA_HANDLOWA = nullptr;
    TQelDBEdit* KOD_KRESKOWY = nullptr;
    TQelDBComboBox* JM_EWID = nullptr;
    TQelDBEdit* ILOSC_J_MIARY = nullptr;
    TQelDBComboBox* JM_OPAK = nullptr;
    TQelDBEdit* ILOSC_W_OPAK = nullptr;
    TQelDBEdit* NAZWA = nullptr;
    TQelDBEdit* SYMBOL = nullptr;
    TQelDBComboBox* GRUPA = nullptr;
    TQelDBComboBox* JM = nullptr;

protected:
    void Drukuj() override;
};

} // namespace qel
