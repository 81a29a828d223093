#pragma once
// "Rozliczanie finansowe pacjenta": the sales invoice form with the
// patient's settlement on top. The panel shows the patient's performed
// products and the components of the current one; products are made from
// a chosen price or proposed from the recorded events, settled, closed,
// corrected and deleted, and a product becomes a line of the current
// invoice ("Do faktury"), the invoice made when there is none. Arguments
// as the sales invoice form's: the settlement day (0 today), the patient,
// the firm and the default register; the parameter object is the finance
// context, whose visit context gives the stay and the doctor settled for
// ("LekarzDoRozliczenia").
#include "fFaktury.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmRozliczaniePacjenta;
class TobjDaneWizyty;
class TobjRozliczaniePacjenta;
class TQelButtonedEdit;
class TQelComboBox;
class TQelDBGrid;
class TSkWyborCeny;

class TfrmRozliczaniePacjenta : public TfrmFaktury {
    Q_OBJECT
public:
    explicit TfrmRozliczaniePacjenta(QWidget* parent = nullptr);
    ~TfrmRozliczaniePacjenta() override;

    void Install() override;
    void ZmianaRejestru() override;

    TdmRozliczaniePacjenta* dmRozliczaniePacjenta() const { return FdmRozliczaniePacjenta.get(); }
    std::int64_t FirmaWywolania() const { return FFirmaWywolania; }
    // The products opened again for the patient and the visit's stay.
    void OdswiezProdukty();

protected:
    void ActionListQelTestForm() override;

private:
    void Panel();
    void AkcjeRozliczania();
    void PakietyChange();
    void PokazFirme(std::int64_t firma);
    void WybierzFirme();
    void WyczyscFirme();
    std::int64_t PobytWizyty() const;
    std::string FormatDaty() const;

    void NowyProdukt();
    void DoFaktury();
    void PobierzDlaRozliczenia();

    std::unique_ptr<TdmRozliczaniePacjenta> FdmRozliczaniePacjenta;
    std::unique_ptr<TobjRozliczaniePacjenta> objRozliczania_;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    FormRef<TSkWyborCeny> SkWyborCenyRozliczenia;
    std::int64_t FFirmaWywolania = 0;
    // The packages offered ("ident|firm=ident : name" lines).
    std::vector<std::string> liniePakietow_;
    // The price lists the invoice line offers.
    std::vector<std::int64_t> cennikiLinii_;
    // Whether the settlement's price lists exist, read at the install.
    bool saCenniki_ = false;

    QWidget* panel_ = nullptr;
    TQelComboBox* Pakiety = nullptr;
    TQelButtonedEdit* DaneFirmy = nullptr;
    TQelDBGrid* RozlZlecenia = nullptr;
    TQelDBGrid* RozlWykonanie = nullptr;
};

// Registers "TfrmRozliczaniePacjenta" for the office.
void ZarejestrujRozliczaniePacjenta();

} // namespace qel
