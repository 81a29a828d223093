// The monthly page's publication of duties: to the online portal (one duty,
// its block, its removal, and the same for the month) and to the booking
// portal (the duty's bookings, the removal of a duty, of the month or of
// the days of absence). Each command runs outside any transaction: the
// publication module writes each confirmed step at once, and the month is
// read again afterwards, also when a command stopped part-way.
#include "fMiesiecznyCzasPracy.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelDialogs.h"
#include "QelText.h"
#include "dCzasPracy.h"
#include "dPublikacjaPortali.h"
#include "dSystem.h"

namespace qel {

std::int64_t TfrmMiesiecznyCzasPracyLekPiel::BiezacyDyzur() const
{
    return JestDyzur() ? dm_->Dyzur.FieldByName("KLUCZ").AsInteger() : 0;
}

void TfrmMiesiecznyCzasPracyLekPiel::Odswiez(std::int64_t dyzur)
{
    OtwarcieMiesiaca(false);
    if (dyzur > 0 && dm_->Dyzur.Active())
        dm_->Dyzur.Locate("KLUCZ", {Variant(dyzur)});
    UpdateFormState();
}

void TfrmMiesiecznyCzasPracyLekPiel::ZbudujPublikacje()
{
    publikacja_ = std::make_unique<TdmPublikacjaPortali>(*dmSystem(), dm_.get());
    // The command under the page's work state; the month read again after
    // it in every case.
    auto polacz = [this](TQelAction* a, std::function<void(TdmPublikacjaPortali&, std::int64_t)> krok) {
        a->OnExecute = [this, krok](TQelAction&) {
            const std::int64_t dyzur = BiezacyDyzur();
            try {
                Praca([&] { krok(*publikacja_, dyzur); });
            } catch (...) {
                Odswiez(dyzur);
                throw;
            }
            Odswiez(dyzur);
        };
    };
    auto bledyZL = [](const std::vector<std::string>& linie, const char* tytul) {
        if (linie.empty())
            return;
        ShowInfoOptions o;
        o.caption = tytul;
        o.onlyOK = true;
        ShowInfo(JoinStrings(linie, "\n"), o);
    };
    polacz(actDoPortaluBiezacy, [](TdmPublikacjaPortali& p, std::int64_t d) { p.DoPortaluBiezacy(d); });
    polacz(actBlokadaWPortaluBiezacy, [](TdmPublikacjaPortali& p, std::int64_t d) { p.BlokadaWPortaluBiezacy(d); });
    polacz(actZPortaluBiezacy, [](TdmPublikacjaPortali& p, std::int64_t d) { p.ZPortaluBiezacy(d); });
    polacz(actDoPortaluMiesiac,
           [this](TdmPublikacjaPortali& p, std::int64_t) { p.DoPortaluMiesiac(kluczOsoby_, 0, Rok(), Miesiac()); });
    polacz(actBlokadaWPortaluMiesiac, [this](TdmPublikacjaPortali& p, std::int64_t) {
        p.BlokadaWPortaluMiesiac(kluczOsoby_, 0, Rok(), Miesiac());
    });
    polacz(actZPortaluMiesiac,
           [this](TdmPublikacjaPortali& p, std::int64_t) { p.ZPortaluMiesiac(kluczOsoby_, 0, Rok(), Miesiac()); });
    polacz(actRezerwacjeDoZL, [bledyZL](TdmPublikacjaPortali& p, std::int64_t d) {
        bool wyslano = false;
        const std::vector<std::string> linie = p.RezerwacjeDoZL(d, wyslano);
        bledyZL(linie, "Rezerwacje i błędy");
    });
    polacz(actUsunZNL, [bledyZL](TdmPublikacjaPortali& p, std::int64_t d) {
        if (p.UsunZNL(d))
            bledyZL(p.BledyZnanegoLekarza, "Błędy zapisu do Znanego Lekarza");
    });
    polacz(actUsunMiesiacZNL, [this](TdmPublikacjaPortali& p, std::int64_t) {
        p.UsunMiesiacZNL(kluczOsoby_, 0, Rok(), Miesiac(), false);
    });
    polacz(actNieobecnosciZNL, [this](TdmPublikacjaPortali& p, std::int64_t) {
        p.UsunMiesiacZNL(kluczOsoby_, 0, Rok(), Miesiac(), true);
    });

    // A block set or cleared by the user goes to the portal inside that
    // action's transaction: the portal's refusal rolls the local block back.
    auto poBlokadzie = [this](TQelDBAction* a, bool miesiac, bool blokada) {
        auto pierwotny = a->InsideTransaction;
        a->InsideTransaction = [this, pierwotny, miesiac, blokada](TQelDBAction& akcja) {
            const std::int64_t dyzur = BiezacyDyzur();
            pierwotny(akcja);
            if (!WPortalu)
                return;
            const std::string wartosc = blokada ? "T" : "";
            if (miesiac)
                publikacja_->BlokadaWPortaluMiesiac(kluczOsoby_, 0, Rok(), Miesiac(), false, &wartosc);
            else
                publikacja_->BlokadaWPortaluBiezacy(dyzur, false, &wartosc);
        };
    };
    poBlokadzie(actDyzurBlokuj, false, true);
    poBlokadzie(actDyzurOdblokuj, false, false);
    poBlokadzie(actGrafikBlokuj, true, true);
    poBlokadzie(actGrafikOdblokuj, true, false);
}

} // namespace qel
