#pragma once
// The marks of the admission order dialog's duty list: on each duty up to
// three hours, a place at the end of a full duty's queue, or, for a person
// working with medical devices, a time on each chosen device. The marks live
// on the duty list's rows (three pairs of a mark and its time); this unit
// keeps the items of the dialog's check lists (the duty's hours, the chosen
// devices, the selected device's slots), which the dialog shows and whose
// ticks it passes back here.
//
// Mark values: 0 a free pair, n > 0 hour n of the duty's hour list (in
// device mode always 1), -1 the end of the queue.
#include "QelDateTime.h"
#include "dGrafiki.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelOpenDataObject;

// The duty list's pair columns: the marks and their times.
inline constexpr const char* kZnakiPar[3] = {"Zaznaczone", "Zaznaczone1", "zaznaczone2"};
inline constexpr const char* kCzasyPar[3] = {"ZaznaczonaGodz", "ZaznaczonaGodz1", "ZaznaczonaGodz2"};

// One item of a check list.
struct PozycjaWyboru {
    std::string tekst;
    bool wlaczona = true;
    bool zaznaczona = false;
    bool operator==(const PozycjaWyboru&) const = default;
};

// A device of the person, ticked in the device list or not.
struct AparatOsoby {
    TOpisAparatu opis;
    bool wybrany = false;
};

// A chosen device time of the shown duty: the device, its slot's position
// among the device's slots (from 0) and the times of day it takes.
struct CzasAparatu {
    std::int64_t aparat = 0;
    int pozycja = 0;
    std::int64_t poczatekMs = 0;
    std::int64_t koniecMs = 0;
};

class TZaznaczeniaDyzurow {
public:
    static constexpr const char* kZaznaczono = " Zaznaczono: ";
    static constexpr const char* kZazebienie = "Zazębienie czasu z innym aparatem";
    static constexpr const char* kNieObsluzono = "UWAGA\n\rnie obsłużono części/wszystkich aparatów";
    static constexpr const char* kBrakTerminu = "Nie znaleziono wolnego terminu";

    // AWykaz is the dialog's duty list: the roster's duty-list columns and
    // those DodajPola adds.
    TZaznaczeniaDyzurow(TQelClientDataSet& AWykaz, TdmGrafiki& AGrafiki);

    // Adds the mark columns to a duty list not yet created.
    static void DodajPola(TQelClientDataSet& AWykaz);

    // --- Settings of the dialog ---------------------------------------------
    // Device mode: the person works with medical devices.
    bool TrybAparatow = false;
    // Over-booking blocked for the start duty: no end-of-queue marks.
    bool BlokadaNadmiarowych = false;
    // The hour filter "W godz" of the quick pick: shown and ticked, with its times.
    bool FiltrGodzin = false;
    TDateTime FiltrOd = 0;
    TDateTime FiltrDo = 0;
    // The person's active devices in list order.
    std::vector<AparatOsoby> Aparaty;

    // --- State --------------------------------------------------------------
    int IloscZaznaczona() const { return ilosc_; }
    // The button panel's text: " Zaznaczono: " and the count.
    std::string OpisLicznika() const;
    // "Ilość zleceń jednorazowo": the index of "1", "2", "3".
    int IloscJednorazowo() const { return jednorazowo_; }
    // The duty's hours (person mode) and the end-of-queue box.
    const std::vector<PozycjaWyboru>& Godziny() const { return godziny_; }
    bool NaKoncuWlaczone() const { return naKoncuWlaczone_; }
    bool NaKoncuZaznaczone() const { return naKoncuZaznaczone_; }
    // Device mode: the chosen devices' entries (with the device of each) and
    // the selected device's slots.
    const std::vector<PozycjaWyboru>& RezerwacjeAparatow() const { return rezerwacje_; }
    const std::vector<std::int64_t>& AparatyRezerwacji() const { return aparatyRezerwacji_; }
    int WybranaRezerwacja() const { return wybranaRezerwacja_; }
    const std::vector<PozycjaWyboru>& GodzinyAparatu() const { return godzinyAparatu_; }
    const std::vector<CzasAparatu>& CzasyAparatow() const { return aparatyPacjenta_; }
    // The device list is read-only while any mark exists.
    bool AparatyZablokowane() const { return ilosc_ > 0; }

    // The duty list was reloaded: every mark and saved hour list is gone.
    void Wyczysc();

    // --- Operations on the current row ---------------------------------------
    // Shows the current duty (nothing when it is the one shown).
    void PokazDyzur();
    // The user ticked or unticked hour item i.
    void ZaznaczGodzine(int i, bool zaznaczona);
    // "Ilość zleceń jednorazowo" set to item k (limit k + 1).
    void UstawIloscJednorazowo(int k);
    // "Dopisz na końcu kolejki" ticked or unticked by the user.
    void UstawNaKoncu(bool zaznaczona);
    // The quick pick; true when something was marked.
    bool SzybkiWybor();
    // A double click on the current row; false when devices were left
    // without a time (the caller tells the user kNieObsluzono).
    bool PodwojneKlikniecie();

    // --- Over the whole list -------------------------------------------------
    // "Zaznacz wszystko"; false after a device failure (kNieObsluzono).
    bool ZaznaczWszystko();
    // "Odznacz wszystko".
    void OdznaczWszystko();
    // "Pierwszy wolny termin": the day of the first free duty from AOd on
    // for the schedule conditions (with the ticked devices in device mode);
    // 0 when none (kBrakTerminu).
    TDateTime PierwszaWolna(const TQelOpenDataObject& AWarunki, TDateTime AOd);

    // --- Devices --------------------------------------------------------------
    // A device ticked or unticked in the device list.
    void WybierzAparat(int i, bool wybrany);
    // Selects entry i of the chosen devices; its slots are shown.
    void WybierzRezerwacje(int i);
    // The user ticked or unticked slot p of the selected device; a refused
    // tick leaves the slot unticked and raises kZazebienie.
    void ZaznaczGodzineAparatu(int p, bool zaznaczona);
    // The device auto-pick on the current row; false when a device got no slot.
    bool WybierzGodzinyAparatow();

private:
    int ZaznaczeniaWiersza() const;
    int WolnaPara() const;
    void UstawPare(int para, int znak, TDateTime czas);
    void UsunPierwszaGodzine();
    bool UsunPierwszaGodzineLubCofnij();
    void OpiszIZapisz();
    void Edytuj();
    void Zapisz();
    TDateTime Dzien() const;
    void ZbudujGodzinyDyzuru();
    void ZbudujGodzinyAparatow();
    void OdczytajPamiec();
    void ZapiszPamiec();
    void PokazPozycje(std::vector<PozycjaWyboru>& out, const std::vector<const TGodzinaDyzuru*>& sloty,
                      bool zlicznikiem) const;
    std::vector<const TGodzinaDyzuru*> SlotyAparatu(std::int64_t aparat) const;
    const AparatOsoby* Aparat(std::int64_t klucz) const;
    bool Zazebia(std::int64_t aparat, std::int64_t od, std::int64_t doKiedy) const;
    void DodajCzas(const CzasAparatu& c);
    void UsunCzas(std::int64_t aparat);
    void ZapiszGodzAparatow();
    void PokazRezerwacjeAparatow();
    void PokazGodzinyAparatu();
    void UsunZaznaczeniaWiersza();

    TQelClientDataSet& wykaz_;
    TdmGrafiki& grafiki_;
    TListaGodzin lista_;
    std::int64_t pokazany_ = 0;
    int ilosc_ = 0;
    int jednorazowo_ = 0;
    std::vector<PozycjaWyboru> godziny_;
    bool naKoncuWlaczone_ = false;
    bool naKoncuZaznaczone_ = false;
    std::vector<PozycjaWyboru> rezerwacje_;
    std::vector<std::int64_t> aparatyRezerwacji_;
    int wybranaRezerwacja_ = -1;
    std::vector<PozycjaWyboru> godzinyAparatu_;
    std::vector<CzasAparatu> aparatyPacjenta_;
    // Re-entrancy guards: an hour list being built, the chosen-devices list
    // being rebuilt.
    bool odczytGodzin_ = false;
    bool obslugaRezerwacji_ = false;
};

} // namespace qel
