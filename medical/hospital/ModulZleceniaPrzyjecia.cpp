/*
 * Carries a dialog's events to an outside module and answers the calls it makes back. Podlacz
 * hands over two lambdas bound to this object and keeps the event names returned; Wywolaj and
 * AkceptujeRezerwacje go out only for those names. The module comes back through Wartosc, which
 * reads the duty list and the unit, or Ustaw, which changes akceptacja_. The lambdas hold this
 * object's address, so the destructor detaches before the members go.
 */
#include "ModulZleceniaPrzyjecia.h"

#include "QelClientDataSet.h"
#include "QelText.h"

#include <algorithm>

namespace qel {

namespace {

constexpr const char* kZnaki[3] = {"Zaznaczone", "Zaznaczone1", "zaznaczone2"};

// The field of the first duty row holding a mark, null when none; the
// list's current row stays.
Variant PoleZaznaczonego(TQelClientDataSet& wykaz, const char* pole)
{
    if (!wykaz.Active() || wykaz.IsEmpty())
        return Variant();
    const TBookmark miejsce = wykaz.GetBookmark();
    Variant wynik;
    for (wykaz.First(); !wykaz.Eof(); wykaz.Next()) {
        const bool zaznaczony = std::any_of(std::begin(kZnaki), std::end(kZnaki), [&](const char* z) {
            return wykaz.FieldByName(z).AsInteger() != 0;
        });
        if (zaznaczony) {
            // The search ends at the first marked row even when its field is null: with rows 2 and
            // 5 marked and row 2 empty, the result is null and row 5 isn't looked at.
            const DataSetField& f = wykaz.FieldByName(pole);
            if (!f.IsNull())
                wynik = f.Value();
            break;
        }
    }
    wykaz.GotoBookmark(miejsce);
    return wynik;
}

} // namespace

TModulZleceniaPrzyjecia::TModulZleceniaPrzyjecia(ZewnetrzneOprogramowanie* AWtyczki, TQelClientDataSet& AWykaz,
                                                 const std::int64_t& AZaklad, std::string AFormatDaty)
    : wtyczki_(AWtyczki), wykaz_(AWykaz), zaklad_(AZaklad), formatDaty_(std::move(AFormatDaty))
{
}

TModulZleceniaPrzyjecia::~TModulZleceniaPrzyjecia() { Odlacz(); }

void TModulZleceniaPrzyjecia::Podlacz(void* AForma, TQelOpenDataObject* AWejscie)
{
    Odlacz();
    if (!wtyczki_)
        return;
    forma_ = AForma;
    // Raised before the call out, so that Odlacz still detaches if attaching throws part-way.
    podlaczony_ = true;
    for (const std::string& f : wtyczki_->Podlacz(
             kIdent, AForma, AWejscie,
             [this](const std::string& p, const std::string& a) { return Wartosc(p, a); },
             [this](const std::string& p, const std::string& a) { return Ustaw(p, a); }))
        if (!Trim(f).empty())
            funkcje_.push_back(UpperCase(Trim(f)));
}

void TModulZleceniaPrzyjecia::Odlacz()
{
    if (!podlaczony_)
        return;
    // Lowered first, so a nested or second Odlacz returns at once; forma_ is kept until the module
    // has been called with it.
    podlaczony_ = false;
    wtyczki_->Odlacz(kIdent, forma_);
    funkcje_.clear();
    forma_ = nullptr;
}

bool TModulZleceniaPrzyjecia::Obsluguje(const std::string& AZdarzenie) const
{
    return std::find(funkcje_.begin(), funkcje_.end(), UpperCase(AZdarzenie)) != funkcje_.end();
}

void TModulZleceniaPrzyjecia::Wywolaj(const std::string& AZdarzenie)
{
    if (podlaczony_ && Obsluguje(AZdarzenie))
        wtyczki_->Wywolaj(kIdent, UpperCase(AZdarzenie), forma_);
}

bool TModulZleceniaPrzyjecia::AkceptujeRezerwacje()
{
    if (!podlaczony_ || !Obsluguje("REZERWACJA"))
        return true;
    // Starts as accepted, so a module that gives no answer leaves true. The answer has to arrive
    // through Ustaw during Wywolaj, as the flag is read right after it.
    akceptacja_ = true;
    Wywolaj("REZERWACJA");
    return akceptacja_;
}

std::string TModulZleceniaPrzyjecia::Wartosc(const std::string& APolecenie, const std::string&)
{
    const std::string p = UpperCase(Trim(APolecenie));
    if (p == "ZAKLADGRAFIKU")
        return WartoscDlaModulu(Variant(zaklad_), formatDaty_);
    if (p == "TYPDYZURU") {
        const Variant v = PoleZaznaczonego(wykaz_, "TYP_DYZURU");
        return v.IsNull() ? "null" : WartoscDlaModulu(Variant(Trim(v.AsString())), formatDaty_);
    }
    if (p == "DATAGRAFIKU")
        return WartoscDlaModulu(PoleZaznaczonego(wykaz_, "Data"), formatDaty_);
    return "null";
}

std::string TModulZleceniaPrzyjecia::Ustaw(const std::string& APolecenie, const std::string& AArgumentyJson)
{
    if (UpperCase(Trim(APolecenie)) != "AKCEPTACJAREZERWACJI")
        return "false";
    const std::vector<std::string> a = ArgumentyModulu(AArgumentyJson);
    const std::string v = a.empty() ? std::string() : UpperCase(Trim(a[0]));
    // Any other word clears the flag, and so does an empty argument list.
    akceptacja_ = v == "TRUE" || v == "T" || v == "1";
    return "true";
}

} // namespace qel
