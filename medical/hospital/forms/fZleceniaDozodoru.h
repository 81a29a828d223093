#pragma once
// "Zlecenia, skierowania": the office's docked list of the current patient's
// orders and referrals with its filter (held in the session's named fields,
// which the orders module reads), and the start of every kind of new order:
// an appointment, an examination or a procedure booked from the unit's first
// duty day, a plain order in the admission order form when the unit has no
// duty, a hospital admission, a laboratory order and an outgoing referral.
// "Dane zlecenia" opens the current order's own form; "Usuń" deletes an
// order of this office still to be done.
#include "QelForms.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QMenu;

namespace qel {

class OknaZlecenKarty;
class TDyzurLekPiel;
class TQelAction;
class TQelCheckBox;
class TQelDate;
class TQelDBEdit;
class TQelDBGrid;
class TQelOpenDataObject;
class TQelRadioGroup;
class TdmPacjenci;
class TdmZlecenia;
class TobjPrzychodni;
class ZrodloDyzurowKarty;

class TfrmZleceniaDozodoru : public TqelEditForm {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Zlecenia, skierowania";

    // One kind of new order: its button, state, unit group and order type
    // ("L" a laboratory order).
    struct Rodzaj {
        const char* akcja;
        const char* tytul;
        const char* stan;
        const char* grupa;
        const char* typ;
    };
    static const std::array<Rodzaj, 5> kRodzaje;

    explicit TfrmZleceniaDozodoru(QWidget* parent = nullptr);
    ~TfrmZleceniaDozodoru() override;

    void Install() override;

    // The rights section for the group of units the form works for.
    void SetGrupaZakladu(const std::string& AGrupa);
    const std::string& GrupaZakladu() const { return FGrupaZakladu; }

    // Where the duties come from and the booking dialog and order forms the
    // list opens; null: the roster of the session and the program's windows.
    ZrodloDyzurowKarty* Dyzury = nullptr;
    OknaZlecenKarty* Okna = nullptr;

    TobjPrzychodni* FobjPrzychodni = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmZlecenia* FdmZlecenia = nullptr;
    std::unique_ptr<TQelOpenDataObject> FOpenDataObject;
    std::unique_ptr<TDyzurLekPiel> FDyzurLekPiel;
    std::string FGrupaZakladu;

    TQelDBGrid* grdZlecenia = nullptr;
    TQelRadioGroup* rgWarunki = nullptr;
    TQelRadioGroup* rgRodzaj = nullptr;
    QLabel* lbOd = nullptr;
    QLabel* lbDo = nullptr;
    TQelDate* dtOd = nullptr;
    TQelDate* dtDo = nullptr;
    TQelCheckBox* chTylkoBiezacego = nullptr;
    std::array<TQelAction*, 5> actRodzaje{};
    std::array<QMenu*, 5> MenuRodzajow{};
    QMenu* MenuGrid = nullptr;
    TQelAction* actOpisZlecenia = nullptr;
    TQelAction* actSkierowanie = nullptr;
    TQelAction* actUsun = nullptr;
    TQelAction* actAP_kolce = nullptr;

    // The orders again after a change of the filter, the last one current.
    void ZmianaWarunkow();
    // Back to the current orders of every kind (before every new order).
    void WyczyscWarunkiZlecen();
    // A new appointment, examination, procedure ("B", "G", "A") or admission
    // ("J") order at AZaklad.
    void NoweZlecenieDoJednostki(std::int64_t AZaklad, const std::string& ATyp);
    // A new laboratory order at the laboratory ALaboratorium.
    void NoweZlecenieDoLaboratorium(std::int64_t ALaboratorium);
    void NoweSkierowanie();
    // "Dane zlecenia": the current order in its form.
    virtual void OpisZlecenia();
    void Usun();

protected:
    void ActionListQelTestForm() override;

private:
    void ZbudujMenu();
    void NoweZlecenie(const std::string& ATyp, std::int64_t AWykZaklad);
    void OtworzForme(FormRef<TqelForm>& AForma, TqelForm* ANowa, const std::string& ANazwa,
                     Args AArgs);
    void OtworzFormePoNazwie(const std::string& ANazwa, const std::string& ATytul);
    void OdswiezNa(std::int64_t AKlucz);
    void SprawdzEdycjeWizyty();
    ZrodloDyzurowKarty& ZrodloDyzurow();
    OknaZlecenKarty& OknaZlecen();

    std::array<bool, 5> saJednostki_{};
    std::vector<std::pair<TQelDBEdit*, std::string>> szczegoly_;
    std::unique_ptr<ZrodloDyzurowKarty> wlasneDyzury_;
    FormRef<TqelForm> forma_;
    bool wczytywanie_ = false;
};

// Registers "TfrmZleceniaDozodoru" with the program's form factories.
void ZarejestrujListeZlecenDozodoru();

} // namespace qel
