#pragma once
// "Karty pacjenta": a patient's care cards. A card is made from a card
// definition, which fills in its planned actions; the card's data and its
// actions are edited here, an action's date is booked (an order on a duty
// roster, an order without a booked slot or a laboratory order), what
// carried the card out is shown and the card is printed. Argument 0: "B"
// from an office visit, "R" from the registration desk.
#include "tmpKartaPacjenta.h"

#include "EdytorMemo.h"
#include "QelMemoDataSets.h"
#include "QelOpenData.h"

#include <functional>
#include <memory>

class QTabWidget;

namespace qel {

class OknaZlecenKarty;
class TMemoAkcjaQt;
class TQelButtonedEdit;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBGrid;
class TQelDBMemo;
class TRezerwacjaKarty;
class TStronyMemo;
class TdmKartaPacjenta;
class TdmLaboratorium;
class TdmZlecenia;
class ZrodloDyzurowKarty;

class TfrmKartaPacjenta : public TfrmKartaPacjentaTemplate {
    Q_OBJECT
public:
    explicit TfrmKartaPacjenta(QWidget* parent = nullptr);
    ~TfrmKartaPacjenta() override;

    void Install() override;
    void SaveFormMemory() override;
    using TfrmKartaPacjentaTemplate::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }
    TRezerwacjaKarty* Rezerwacja() const { return rezerwacja_.get(); }
    // The current laboratory (0: none in the system).
    std::int64_t FLaboratorium = 0;

    // Test seams; null: the real ones. The duty source (the visit context's
    // duty roster), the order windows (the orders subsystem's stand-in), the
    // clock, the unit look-up (its group letter in, the chosen unit out, 0
    // cancelled) and the procedure look-up.
    ZrodloDyzurowKarty* Dyzury = nullptr;
    OknaZlecenKarty* Okna = nullptr;
    std::function<TDateTime()> Zegar;
    std::function<std::int64_t(const std::string& grupa)> WyborJednostki;
    std::function<std::int64_t(std::int64_t zaklad)> WyborProcedury;

    TQelDBGrid* grdKarty = nullptr;
    TQelDBComboBox* cbRodzaj = nullptr;
    TQelDBDate* edDataOd = nullptr;
    TQelDBDate* edDataDo = nullptr;
    TQelDBMemo* mmUwagiDefinicji = nullptr;
    QTabWidget* pcStrony = nullptr;
    QWidget* tsDzialania = nullptr;
    TQelDBGrid* grdDzialania = nullptr;
    TQelDBDate* edData = nullptr;
    TQelDBEdit* edNazwa = nullptr;
    TQelDBComboBox* cbTyp = nullptr;
    TQelButtonedEdit* edDozodor = nullptr;
    TQelButtonedEdit* edProcedura = nullptr;
    TQelDBMemo* mmUwagi = nullptr;
    TQelDBMemo* mmUwagiKarty = nullptr;

    TQelAction* actKUtworz = nullptr;
    TQelDBAction* actKZapisz = nullptr;
    TQelAction* actKAnuluj = nullptr;
    TQelDBAction* actKUsun = nullptr;
    TQelAction* actWykonanie = nullptr;
    TQelAction* actDrukuj = nullptr;
    TQelAction* actSNowy = nullptr;
    TQelDBAction* actSZapisz = nullptr;
    TQelAction* actSAnuluj = nullptr;
    TQelDBAction* actSUsun = nullptr;
    TQelDBAction* actZlecenie = nullptr;
    TQelAction* actDaneZlecenia = nullptr;
    TQelDBAction* actWycofajZlecenie = nullptr;
    // actKoniec (closing, not while editing) is the edit form's.
    TQelAction* actKartaEditable = nullptr;
    TQelAction* actRodzajEditable = nullptr;
    TQelAction* actGridEnabled = nullptr;
    TQelAction* actSkladnikCanEdit = nullptr;
    TQelAction* actTypSkladnikaCanEdit = nullptr;
    TQelAction* actNazwaUwagiEditable = nullptr;

    // The printout and the history browser opened from the card.
    FormRef<TqelForm> FprnKartaPacjenta;
    FormRef<TqelForm> FHistoriaPacjenta;
    // The double click on an action: books, else shows the booking.
    void DzialanieDwuklik();

    // Back in the card: the cards and actions are read again when the
    // actions are open and not being edited, never while one of the card's
    // own actions runs (its look-up or order window closing activates the
    // card too); the states are recomputed.
    void Aktywacja();

protected:
    void ActionListQelTestForm() override;
    void changeEvent(QEvent* event) override;

private:
    void ZmianaKarty();
    void OtworzKarty();
    void OpisyDzialania();
    void WybierzDozodor();
    void WybierzProcedure();
    void WyczyscProcedure();
    TDateTime Dzis() const;

    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmKartaPacjenta> FdmKarta;
    std::unique_ptr<TdmLaboratorium> FdmLaboratorium;
    // The printout's parameter object: this form's patients module lent.
    TQelOpenDataObject drukParam_;
    std::unique_ptr<ModulNazwany<TdmPacjenci>> drukLent_;
    std::unique_ptr<ZrodloDyzurowKarty> dyzuryGrafikow_;
    std::unique_ptr<TRezerwacjaKarty> rezerwacja_;
    std::unique_ptr<TStronyMemo> strony_;
    std::unique_ptr<TMemoAkcjaQt> akcjaMemo_;
    TQelMemoEditObject memoEdit_;
    TQelMemoRecordDataSet kartaMemo_;
    std::string zestaw_;
    std::int64_t karta_ = -1;
    bool pierwszaInstalacja_ = true;
    int obserwatorKart_ = 0, obserwatorDzialan_ = 0;
};

} // namespace qel
