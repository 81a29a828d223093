#pragma once
// "Karta szczepień": a patient's vaccination card. The schedule is made
// from the clinic's model schedule (an order per vaccination still due),
// single vaccinations are added, due dates and notes edited, planned ones
// removed; opened from a visit (argument 0 not "P") a vaccination is
// registered as a procedure of that visit.
#include "tmpKartaPacjenta.h"

#include <functional>

class QTabWidget;

namespace qel {

class TQelDBDate;
class TQelDBGrid;
class TQelDBMemo;
class TdmZlecenia;
class TskProcedury;

class TfrmKartaSzczepien : public TfrmKartaPacjentaTemplate {
    Q_OBJECT
public:
    explicit TfrmKartaSzczepien(QWidget* parent = nullptr);
    ~TfrmKartaSzczepien() override;

    void Install() override;
    void SaveFormMemory() override;

    TdmZlecenia* dmZlecenia() const { return FdmZlecenia.get(); }

    // The unit and the user the orders are made by; a visit's own unit and
    // user take their place when opened from a visit.
    std::int64_t ZakladBiezacy = 0;
    std::int64_t Uzytkownik = 0;
    // Today for the schedule; null: the workstation's clock.
    std::function<TDateTime()> Zegar;
    // The vaccination chosen for "Nowe" (0: none); null: the procedure
    // look-up "Wybór procedury".
    std::function<std::int64_t()> WyborProcedury;

    TQelDBGrid* grdSzczepienia = nullptr;
    QTabWidget* Strony = nullptr;
    QTabWidget* StronySzczepienia = nullptr;
    TQelDBEdit* edTermin = nullptr;
    TQelDBEdit* edNazwa = nullptr;
    TQelDBEdit* edSymbol = nullptr;
    TQelDBEdit* edMKPM = nullptr;
    TQelDBDate* edNaKiedy = nullptr;
    TQelDBMemo* mmUwagiZlecenia = nullptr;
    TQelDBMemo* mmUwagiRealizacji = nullptr;
    TQelDBMemo* mmUwagiKarty = nullptr;

    TQelDBAction* actUtworz = nullptr;
    TQelDBAction* actNowe = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelDBAction* actWykonaj = nullptr;
    TQelAction* actGridEnabled = nullptr;
    TQelAction* actCanEditKarta = nullptr;
    TQelAction* actCanEditZlecenie = nullptr;
    FormRef<TskProcedury> skProcedury;

protected:
    void ActionListQelTestForm() override;

private:
    std::int64_t Karta();
    std::int64_t ZlecenieSzczepienia();
    void OtworzSzczepienia();
    void ZlecenieZaznaczonego();
    // A new vaccination order saved and put on the card.
    void NoweZlecenie(std::int64_t procedura, TDateTime naKiedy, std::int64_t wzorzec, const Variant& uwagi);
    std::int64_t WybierzProcedure();
    TDateTime Dzis() const;

    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    bool pierwszaInstalacja_ = true;
    int obserwator_ = 0;
    int obserwatorKarty_ = 0;
    int obserwatorZlecen_ = 0;
    bool wSzczepieniach_ = false;
};

} // namespace qel
