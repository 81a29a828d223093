// The stock movement of a warehouse document item: the tests before it is
// saved, the value functions, the item's events and field cascades, and the
// movement itself, which reads the items and links of the item's stock
// batch, runs the allocation over them and writes back what changed with
// the stock batch, its month and the document's sums.
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelFieldValues.h"
#include "QelKwoty.h"
#include "QelDataSetProvider.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"
#include "WarunkiMagazynu.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace qel {

inline constexpr const char* kBrakWartosciPrzeszacowania = "Brak wartości przeszacowania";
inline constexpr const char* kBrakIlosciIWartosci = "Brak ilości i wartości";
inline constexpr const char* kBrakOpisuMaterialu = "Brak opisu materiału";
inline constexpr const char* kPodanoWiecejNizZuzyto = "Podano więcej niż zużyto ?";
// ZapiszPozycjeZObrotem compares a caught message with this exact text to decide on another try,
// so it must be thrown as it stands, with nothing put before or after it.
inline constexpr const char* kPowtorzenieLiczbyPorzadkowej = "Powtórzenie liczby porządkowej";
// Thrown when the division of the stock batch differs from the document's, and also by
// ObrotPozycji when the header or the stock batch row cannot be loaded.
inline constexpr const char* kNiezgodnoscMagazynow = "Błąd wewnętrzny - niezgodność magazynów dokumentu i produktu";
// Compared with an upper-cased constraint name, so it has to stay in capitals.
inline constexpr const char* kIndeksPozycjiDokumentu = "POZYCJAOBROTU_XDOKUMENT";
inline constexpr const char* kWyjatekPonizejZera = "WMAGAZYNIE_PONIZEJ_ZERA";
inline constexpr const char* kBrakDokumentuPozycji = "Brak otwartego dokumentu magazynowego";

namespace {

const Decimal kZero{0, 0};

// Strictly above zero. It guards the divisions by package size, unit size and product dose, so a
// zero or negative factor leaves the dependent figure as it is.
bool Dodatnia(const Decimal& d)
{
    return kZero < d;
}

// The database refused a stock batch below zero.
bool PonizejZera(const std::exception& e)
{
    // An exception that carries no database error cannot be the stock refusal. Otherwise the name
    // is looked for among the arguments of the status items, trimmed and upper-cased first.
    const DatabaseError* d = FindDatabaseError(e);
    if (!d)
        return false;
    for (const DatabaseStatusItem& item : d->Status().items)
        for (const std::string& a : item.args)
            if (UpperCase(Trim(a)) == kWyjatekPonizejZera)
                return true;
    return false;
}

// Runs the change of a field with a re-entry guard set.
template <typename F>
void ZFlaga(bool& flaga, F&& krok)
{
    // The earlier value is put back, not false: a call nested under a guard already set must not
    // lift it for the outer one.
    const bool byla = flaga;
    flaga = true;
    try {
        krok();
    } catch (...) {
        // A guard left set after an exception would silence the field cascades for the rest of the
        // module's life.
        flaga = byla;
        throw;
    }
    flaga = byla;
}

} // namespace

TdmStanyMagazynowe& TdmDokumentyMagazynowe::Stany()
{
    // The stock module is reached through a pointer that may be unset. Code that has to work
    // without it, such as AnulujZmianyObrotu, tests the pointer itself and does not come through
    // here.
    if (!dmStanyMagazynowe)
        throw Error("Brak modułu stanów magazynowych");
    return *dmStanyMagazynowe;
}

// Reads a field of the current item at the given number of digits. A field absent from the open
// query counts as zero.
Decimal TdmDokumentyMagazynowe::Kwota(const char* pole, int cyfry)
{
    const DataSetField* f = PozycjaObrotu.FindField(pole);
    return f ? DziesietnaZWartosci(f->Value(), cyfry) : Decimal(0, cyfry);
}

// Writing a field sets off its cascade, so a caller that must not start one holds the matching
// guard through ZFlaga.
void TdmDokumentyMagazynowe::UstawPole(const char* pole, const Decimal& wartosc)
{
    PozycjaObrotu.FieldByName(pole).SetValue(Variant(wartosc));
}

// ---------------------------------------------------------------------------
// Value functions

Decimal TdmDokumentyMagazynowe::PrzychodPozycji()
{
    // The item's value net of the value it corrects, as a receipt. For "+" the sign is kept: 80.00
    // against an original 100.00 gives -20.00. A revaluation "/" gives its increase here, and its
    // decrease goes to RozchodPozycji. Other directions give zero.
    const std::string pr = TrimmedText(PozycjaObrotu, "PRZYCH_ROZCH");
    const Decimal w = M2(Decimal::Difference(Kwota("WARTOSC", kCyfrySumyPieniedzy),
                                             Kwota("ORYGWARTOSC", kCyfrySumyPieniedzy), kCyfrySumyPieniedzy));
    if (pr == "+")
        return w;
    if (pr == "/")
        return Dodatnia(w) ? w : Decimal(0, kCyfryWartosci);
    return Decimal(0, kCyfryWartosci);
}

Decimal TdmDokumentyMagazynowe::RozchodPozycji()
{
    // The counterpart for issues. A "-" item gives its signed net value. A revaluation of -20.00
    // gives 20.00 here and zero in PrzychodPozycji, so one revaluation counts on one side only.
    const std::string pr = TrimmedText(PozycjaObrotu, "PRZYCH_ROZCH");
    const Decimal w = M2(Decimal::Difference(Kwota("WARTOSC", kCyfrySumyPieniedzy),
                                             Kwota("ORYGWARTOSC", kCyfrySumyPieniedzy), kCyfrySumyPieniedzy));
    if (pr == "-")
        return w;
    if (pr == "/")
        return w < kZero ? w.Negated() : Decimal(0, kCyfryWartosci);
    return Decimal(0, kCyfryWartosci);
}

// The change against the amount remembered when the edit began. A new item starts from zero, so
// its whole receipt is the change; one raised from 100.00 to 130.00 gives 30.00.
Decimal TdmDokumentyMagazynowe::ZmianaPrzychoduPozycji()
{
    return Decimal::Difference(PrzychodPozycji(), przychodPozycji_, kCyfryWartosci);
}

// Measured separately from the receipt, because an edited revaluation can cross from one side to
// the other.
Decimal TdmDokumentyMagazynowe::ZmianaRozchoduPozycji()
{
    return Decimal::Difference(RozchodPozycji(), rozchodPozycji_, kCyfryWartosci);
}

// Takes the baseline that the movement is measured from. It has to run while the fields still hold
// the stored figures: after Edit, and before a delete. Taken later, it would hide part of the
// change from the stock.
void TdmDokumentyMagazynowe::ZapamietajKwotyPozycji()
{
    wartoscPozycji_ = M2(Decimal::Difference(Kwota("WARTOSC", kCyfrySumyPieniedzy),
                                             Kwota("ORYGWARTOSC", kCyfrySumyPieniedzy), kCyfrySumyPieniedzy));
    iloscPozycji_ =
        Decimal::Difference(Kwota("ILOSC", kCyfryIlosci), Kwota("ORYGILOSC", kCyfryIlosci), kCyfryIlosci);
    przychodPozycji_ = PrzychodPozycji();
    rozchodPozycji_ = RozchodPozycji();
}

// ---------------------------------------------------------------------------
// Tests before an item is saved or deleted

void TdmDokumentyMagazynowe::PozycjaObrotuTesty(bool usuwanie)
{
    // Tests the item's content first, then whether the stock suffices now, then whether it
    // sufficed on the document's date. The content tests are skipped for deletions, for
    // corrections being built and under BlokadaTestowPozycjiObrotu; the two stock tests run in
    // those cases too. The first failure throws.
    TQelClientDataSet& p = PozycjaObrotu;
    const std::string pr = TrimmedText(p, "PRZYCH_ROZCH");
    if (!TworzenieKorekty && !usuwanie && !BlokadaTestowPozycjiObrotu) {
        // A revaluation is refused without a value even when a quantity is given, since its
        // amounts come from WARTOSC alone.
        if (pr == "/" && Kwota("WARTOSC", kCyfrySumyPieniedzy).IsZero())
            throw Error(kBrakWartosciPrzeszacowania);
        // The original amounts are looked at too: a correction that brings an item down to zero
        // has zero ILOSC and WARTOSC but is still a real change.
        if (Kwota("ILOSC", kCyfryIlosci).IsZero() && Kwota("WARTOSC", kCyfrySumyPieniedzy).IsZero() &&
            Kwota("ORYGILOSC", kCyfryIlosci).IsZero() && Kwota("ORYGWARTOSC", kCyfrySumyPieniedzy).IsZero())
            throw Error(kBrakIlosciIWartosci);
        if (FieldInt(p, "MATERIAL") == 0 || FieldInt(p, "WMAGAZYNIE") == 0)
            throw Error(kBrakOpisuMaterialu);
        // An issue may consume more than was given, or the same, but not less: a dose of 2 with a
        // consumption of 1.5 leaves 0.5 and is refused.
        if (pr == "-" && Dodatnia(Decimal::Difference(Kwota("DAWKA", kCyfryIlosci), Kwota("ZUZYCIE", kCyfryIlosci),
                                                      kCyfryIlosci)))
            throw Error(kPodanoWiecejNizZuzyto);
    }
    const std::int64_t wm = FieldInt(p, "WMAGAZYNIE");
    TdmStanyMagazynowe& stany = Stany();
    // Loads the batch that the stock test below reads. The save and delete operations call this
    // method again once they hold the lock, and the figure is then fetched anew.
    stany.WMagazyniePobierz(wm);
    const std::int64_t dokument = FieldInt(p, "OBROTYMAGAZYNU");
    // The open header may belong to another document, or none may be open; the test by date needs
    // the header of this item.
    if (!ObrotyMagazynu.Active() || ObrotyMagazynu.IsEmpty() || FieldInt(ObrotyMagazynu, "KLUCZ") != dokument)
        ObrotyMagazynuPobierz(dokument, false);
    // How far the item's net quantity moves. Editing 10 into 14 gives 4; deleting an item of 10
    // gives -10. The deletion works from the fields directly, because iloscPozycji_ is refreshed
    // for it later, in PrzedUsunieciemPozycji.
    const Decimal zmiana =
        usuwanie ? Decimal::Difference(Kwota("ILOSC", kCyfryIlosci), Kwota("ORYGILOSC", kCyfryIlosci), kCyfryIlosci)
                       .Negated()
                 : Decimal::Difference(Decimal::Difference(Kwota("ILOSC", kCyfryIlosci),
                                                           Kwota("ORYGILOSC", kCyfryIlosci), kCyfryIlosci),
                                       iloscPozycji_, kCyfryIlosci);
    // An issue takes the change from the stock and a receipt adds it. With 3 in stock, raising an
    // issue by 4 leaves -1 and is refused; with 6 in stock, deleting a receipt of 10 leaves -4 and
    // is refused. Reaching exactly zero is allowed, and a revaluation passes.
    const auto wystarczy = [&](const Decimal& stan) {
        if (pr == "-")
            return !(Decimal::Difference(stan, zmiana, kCyfryIlosci) < kZero);
        if (pr == "+")
            return !(Decimal::Sum(stan, zmiana, kCyfryIlosci) < kZero);
        return true;
    };
    const std::string opis = p.FieldByName("OpisPozycji").AsString() + kPodzialKomunikatu;
    // A batch that is not found counts as empty stock: a new issue from it is refused, while a
    // receipt passes this test.
    const Decimal teraz = stany.WMagazynie.IsEmpty()
                              ? Decimal(0, kCyfryIlosci)
                              : DziesietnaZWartosci(stany.WMagazynie.FieldByName("ILOSC").Value(), kCyfryIlosci);
    if (!wystarczy(teraz))
        throw Error(opis + kBrakOdpowiedniejIlosci);
    const TDateTime dzien = ObrotyMagazynu.Active() && !ObrotyMagazynu.IsEmpty()
                                ? DateOf(FieldDate(ObrotyMagazynu, "DATA_WYST"))
                                : TDateTime(0);
    Decimal naKoniec(0, kCyfryIlosci), wartosc(0, kCyfryWartosci);
    // A document can be dated earlier than the stock it draws on, so enough stock now does not
    // settle the matter: an issue dated before the receipt it needs stops here. The limit passed
    // is the day after the issue date, while the message names the issue date itself.
    StanPartiiNaDzien(query_, wm, dzien + 1, naKoniec, wartosc);
    if (!wystarczy(naKoniec))
        throw Error(opis + kBrakOdpowiedniejIlosciNa + FormatDateTime("dd-mm-yyyy", dzien));
}

// ---------------------------------------------------------------------------
// The posting record

void TdmDokumentyMagazynowe::PozycjaObrotuDoRekordu(TRekordPozycjiObrotu& r)
{
    // The record is emptied first, so that with a closed dataset or no header it keeps nothing of
    // the item it described before.
    r = TRekordPozycjiObrotu{};
    TQelClientDataSet& p = PozycjaObrotu;
    if (!p.Active())
        return;
    TQelClientDataSet& h = ObrotyMagazynu;
    const bool naglowek = h.Active() && !h.IsEmpty();
    r.Przych_rozch = TrimmedText(p, "PRZYCH_ROZCH");
    r.TypVat = TrimmedText(p, "Vat");
    // The VAT rate is looked up for the document's year; without a header the module's own year
    // stands in.
    const int rok = naglowek ? static_cast<int>(FieldInt(h, "ROK")) : rok_;
    const Decimal procent = context_.Params ? ProcentVat(*context_.Params, rok, r.TypVat) : Decimal(0, 0);
    // VAT is what remains after the net amount, not a rounding of its own, so net and VAT add up
    // to the gross exactly: a gross of 100.00 with a net of 81.30 leaves 18.70.
    const auto rozloz = [&](const Decimal& brutto, Decimal& netto, Decimal& vat) {
        netto = KwotaNetto("B", kCyfryWartosci, brutto, procent);
        vat = Decimal::Difference(brutto, netto, kCyfryWartosci);
    };
    r.PrzychodBrutto = PrzychodPozycji();
    rozloz(r.PrzychodBrutto, r.PrzychodNetto, r.PrzychodVat);
    r.RozchodBrutto = RozchodPozycji();
    rozloz(r.RozchodBrutto, r.RozchodNetto, r.RozchodVat);
    r.Grupa = TrimmedText(p, "Grupa");
    if (context_.Params)
        r.OpisGrupy = OpisGrupyMaterialu(*context_.Params, r.Grupa, typMaterialu_);
    const std::string typ = naglowek ? TrimmedText(h, "TYP_DOKUM") : std::string();
    const auto w = [&](const char* lista) {
        // Both the list and the type are wrapped in semicolons so that whole entries match:
        // ";MM+;" is found in ";RW;ZW;MM+;MM-;", but a bare "MM" is not. Without a header the type
        // is empty and nothing matches.
        return !typ.empty() && (";" + std::string(lista) + ";").find(";" + typ + ";") != std::string::npos;
    };
    if (w("RW;ZW")) {
        // The item's own sub-type comes first; the header's is used where the item has none.
        r.TypRwZw = TrimmedText(p, "PODTYP_DOKUM");
        if (r.TypRwZw.empty())
            r.TypRwZw = TrimmedText(h, "PODTYP_DOKUM");
        if (context_.Params)
            r.OpisTypuRwZw = context_.Params->ReadAsString("PodTypyRwZw", r.TypRwZw, "");
    }
    r.TypWizyty = TrimmedText(p, "TypWizyty");
    r.Platnik = TrimmedText(p, "Platnik");
    if (naglowek) {
        // The receiving division is taken for these four document types; for others the record
        // holds 0.
        r.Zaklad = w("RW;ZW;MM+;MM-") ? FieldInt(h, "ZAKLAD_PRZYJ") : 0;
        r.Firma = FieldInt(h, "FIRMA");
        r.Pracownik = FieldInt(h, "POBRAL");
        r.Symbol = TrimmedText(h, "FAKTURA");
    }
}

// ---------------------------------------------------------------------------
// Item events and field cascades

void TdmDokumentyMagazynowe::PolaczPozycje()
{
    // Wires the item's events and the figures that depend on one another. Packages and units
    // recompute each other under WyliczanieOpakPozycji, value and price under WyliczaniePozycji,
    // and dose, consumption and quantity under WyliczanieDawkiPozycji. Each guard stops one loop
    // and lets the other chains run on: a new package count still updates the value of a receipt.
    TQelClientDataSet& p = PozycjaObrotu;
    p.AfterInsert = [this](TQelClientDataSet& ds) {
        // A new item is measured from zero, so its first save moves its full amounts through the
        // stock.
        wartoscPozycji_ = Decimal(0, kCyfryWartosci);
        iloscPozycji_ = Decimal(0, kCyfryIlosci);
        przychodPozycji_ = rozchodPozycji_ = Decimal(0, kCyfryWartosci);
        for (const char* pole : {"ILOSC", "ORYGILOSC", "WARTOSC", "ORYGWARTOSC", "ORYGKLUCZ"})
            ds.FieldByName(pole).SetAsInteger(0);
        PozycjaObrotuDoRekordu(rekord_);
        ds.GetQelDataSetCustomState().WriteAsString("CALCULATE", "Produkt", "0");
        ds.GetQelDataSetCustomState().WriteAsString("CALCULATE", "Material", "0");
    };
    // The posting record is taken here, while the fields still hold the figures from before the
    // edit.
    p.BeforeEdit = [this](TQelClientDataSet&) {
        PozycjaObrotuDoRekordu(rekord_);
        if (PodanieLekowBeforeEdit)
            PodanieLekowBeforeEdit();
    };
    // Sets the baseline that PrzedZapisemPozycji subtracts when the edit is posted.
    p.AfterEdit = [this](TQelClientDataSet&) { ZapamietajKwotyPozycji(); };
    p.BeforePost = [this](TQelClientDataSet&) { PrzedZapisemPozycji(); };
    p.AfterPost = [this](TQelClientDataSet&) {
        if (PodanieLekowAfterPost)
            PodanieLekowAfterPost();
    };
    p.BeforeDelete = [this](TQelClientDataSet&) { PrzedUsunieciemPozycji(); };

    const auto pozycja = [this] { return TrimmedText(PozycjaObrotu, "PRZYCH_ROZCH"); };
    // Factors are read with ten digits, so that they are not cut to the digits of a quantity
    // before they multiply or divide.
    const auto liczba = [this](const char* pole) {
        return DziesietnaZWartosci(PozycjaObrotu.FieldByName(pole).Value(), 10);
    };
    // Set on every open (a handler is kept by field name).
    std::vector<std::pair<const char*, std::function<void(DataSetField&)>>> kaskady;
    // A receipt gets its value from quantity and price. The value of an issue is left alone here,
    // because the movement sets it from the receipts it draws on. With 20 in a package, a quantity
    // of 50 gives 2.5 packages.
    kaskady.emplace_back("ILOSC", [this, pozycja, liczba](DataSetField&) {
        if (TworzenieKorekty)
            return;
        if (pozycja() == "+")
            PrzeliczWartoscPozycji();
        const Decimal wOpak = liczba("Ilosc_w_opak");
        // Without the guard, the rounded package count would be multiplied back into the quantity:
        // 10 units in packages of 3 give 3.3333 at four digits, and that times 3 is 9.9999.
        if (Dodatnia(wOpak) && !WyliczanieOpakPozycji)
            ZFlaga(WyliczanieOpakPozycji, [&] {
                UstawPole("ILOSCOPAK", Decimal::Quotient(Kwota("ILOSC", kCyfryIlosci), wOpak, kCyfryIlosci));
            });
        const Decimal jm = liczba("Ilosc_j_miary");
        // The consumption of an issue follows its quantity: 2 units of 5 measures each give 10.
        // The guard is already set when the quantity itself came from a dose or a consumption, and
        // the typed figure then stays.
        if (pozycja() == "-" && !WyliczanieDawkiPozycji && Dodatnia(jm))
            ZFlaga(WyliczanieDawkiPozycji, [&] {
                UstawPole("ZUZYCIE", Decimal::Product(jm, Kwota("ILOSC", kCyfryIlosci), kCyfryIlosci));
            });
    });
    // Writes the quantity under the package guard: the quantity's own cascade still updates value
    // and consumption but leaves the package count as typed.
    kaskady.emplace_back("ILOSCOPAK", [this, liczba](DataSetField&) {
        const Decimal wOpak = liczba("Ilosc_w_opak");
        if (TworzenieKorekty || WyliczanieOpakPozycji || !Dodatnia(wOpak))
            return;
        ZFlaga(WyliczanieOpakPozycji, [&] {
            UstawPole("ILOSC", Decimal::Product(wOpak, Kwota("ILOSCOPAK", kCyfryIlosci), kCyfryIlosci));
        });
    });
    kaskady.emplace_back("CENAOPAK", [this, liczba](DataSetField&) {
        const Decimal wOpak = liczba("Ilosc_w_opak");
        if (TworzenieKorekty || WyliczanieOpakPozycji || !Dodatnia(wOpak))
            return;
        // The unit price keeps ten digits, since package prices seldom divide evenly: 10.00 over
        // 30 units is 0.3333333333. The price's own cascade then recomputes the value.
        ZFlaga(WyliczanieOpakPozycji, [&] {
            UstawPole("CENA", Decimal::Quotient(Kwota("CENAOPAK", kCyfryIlosci), wOpak, 10));
        });
    });
    // When the price was itself derived from a typed value, WyliczaniePozycji is set and
    // PrzeliczWartoscPozycji returns at once. The typed value is kept and just the package price
    // follows.
    kaskady.emplace_back("CENA", [this, liczba](DataSetField&) {
        if (TworzenieKorekty)
            return;
        PrzeliczWartoscPozycji();
        const Decimal wOpak = liczba("Ilosc_w_opak");
        if (Dodatnia(wOpak) && !WyliczanieOpakPozycji)
            ZFlaga(WyliczanieOpakPozycji,
                   [&] { UstawPole("CENAOPAK", Decimal::Product(wOpak, liczba("CENA"), 10)); });
    });
    // The price follows from a typed value. With a zero quantity there is nothing to divide by,
    // and the price stays.
    kaskady.emplace_back("WARTOSC", [this, pozycja, liczba](DataSetField&) {
        const Decimal ilosc = liczba("ILOSC");
        if (TworzenieKorekty || WyliczaniePozycji || ilosc.IsZero())
            return;
        ZFlaga(WyliczaniePozycji, [&] {
            Decimal w = M2(Kwota("WARTOSC", kCyfrySumyPieniedzy));
            // The value of a revaluation is the difference between new and old price times the
            // quantity, so the old value is added before dividing. With an old price of 2.00, a
            // quantity of 10 and a value of 5.00, the price is (5 + 20) / 10 = 2.50.
            if (pozycja() == "/")
                w = Decimal::Sum(w, Decimal::Product(Kwota("STARACENA", kCyfryIlosci), ilosc, 10), 10);
            UstawPole("CENA", Decimal::Quotient(w, ilosc, 10));
        });
    });
    // A typed dose sets the dose count, the consumption and from it the quantity. With a product
    // dose of 500 and 500 measures to a unit, a dose of 1000 gives 2 doses, a consumption of 1000
    // and a quantity of 2. The guard keeps these fields from starting their own cascades back.
    kaskady.emplace_back("DAWKA", [this, liczba](DataSetField&) {
        if (TworzenieKorekty || WyliczanieDawkiPozycji)
            return;
        ZFlaga(WyliczanieDawkiPozycji, [&] {
            const Decimal dawkaProd = liczba("DawkaProd");
            if (Dodatnia(dawkaProd))
                UstawPole("ILOSC_DAWEK", Decimal::Quotient(Kwota("DAWKA", kCyfryIlosci), dawkaProd, kCyfryWartosci));
            UstawPole("ZUZYCIE", Kwota("DAWKA", kCyfryIlosci));
            PrzeliczIloscZZuzycia();
        });
    });
    // Just the quantity follows a typed consumption. The dose stays, so an issue can record more
    // used than given, which PozycjaObrotuTesty accepts.
    kaskady.emplace_back("ZUZYCIE", [this](DataSetField&) {
        if (TworzenieKorekty || WyliczanieDawkiPozycji)
            return;
        ZFlaga(WyliczanieDawkiPozycji, [&] { PrzeliczIloscZZuzycia(); });
    });
    kaskady.emplace_back("ILOSC_DAWEK", [this, liczba](DataSetField&) {
        if (TworzenieKorekty || WyliczanieDawkiPozycji)
            return;
        ZFlaga(WyliczanieDawkiPozycji, [&] {
            const Decimal dawkaProd = liczba("DawkaProd");
            // Without a product dose the typed count cannot be turned into a dose; the dose
            // already there is then carried on to consumption and quantity.
            if (Dodatnia(dawkaProd))
                UstawPole("DAWKA", Decimal::Product(dawkaProd, Kwota("ILOSC_DAWEK", 10), kCyfryIlosci));
            UstawPole("ZUZYCIE", Kwota("DAWKA", kCyfryIlosci));
            PrzeliczIloscZZuzycia();
        });
    });
    // The cascades are copied into this handler because it runs long after the local list is gone.
    // They hold the module's pointer, so the module has to outlive the dataset's events. A query
    // without one of the fields simply goes without that cascade.
    p.AfterOpen = [this, kaskady](TQelClientDataSet& ds) {
        FormatyPozycji(ds);
        for (const auto& [pole, zmiana] : kaskady)
            if (DataSetField* f = ds.FindField(pole))
                f->SetOnChange(zmiana);
    };
}

// Quantity times price; for a revaluation, quantity times the change of price: 10 at 2.50 after
// 2.00 is worth 5.00. With WyliczaniePozycji set it does nothing, as the value is then the source
// of the price or is being rounded for saving.
void TdmDokumentyMagazynowe::PrzeliczWartoscPozycji()
{
    if (WyliczaniePozycji)
        return;
    ZFlaga(WyliczaniePozycji, [&] {
        const Decimal ilosc = DziesietnaZWartosci(PozycjaObrotu.FieldByName("ILOSC").Value(), 10);
        const Decimal cena = DziesietnaZWartosci(PozycjaObrotu.FieldByName("CENA").Value(), 10);
        const Decimal staraCena = Kwota("STARACENA", 10);
        const bool przeszacowanie = TrimmedText(PozycjaObrotu, "PRZYCH_ROZCH") == "/";
        UstawPole("WARTOSC", Decimal::Product(ilosc, przeszacowanie ? Decimal::Difference(cena, staraCena, 10) : cena,
                                              kCyfryWartosci));
    });
}

// Turns a consumption into a quantity: 10 measures at 5 to a unit are 2 units. Without a positive
// unit size the quantity stays. The callers hold WyliczanieDawkiPozycji, so the new quantity does
// not overwrite the consumption it came from.
void TdmDokumentyMagazynowe::PrzeliczIloscZZuzycia()
{
    const Decimal jm = DziesietnaZWartosci(PozycjaObrotu.FieldByName("Ilosc_j_miary").Value(), 10);
    if (Dodatnia(jm))
        UstawPole("ILOSC", Decimal::Quotient(Kwota("ZUZYCIE", 10), jm, 10));
}

// Runs from BeforePost: tests the position and the divisions, rounds the figures, moves the stock
// by the difference from the baseline and, for an issue, adds the value found. An exception here
// stops the post, so the item is not stored without its movement.
void TdmDokumentyMagazynowe::PrzedZapisemPozycji()
{
    // Items copied into a correction move no stock.
    if (TworzenieKorekty)
        return;
    TQelClientDataSet& p = PozycjaObrotu;
    const std::int64_t dokument = FieldInt(p, "OBROTYMAGAZYNU");
    const std::int64_t klucz = FieldInt(p, "KLUCZ");
    p.QelCalculateDisable();
    try {
        if (!BlokadaTestowPozycjiObrotu) {
            const std::int64_t poz = FieldInt(p, "POZYCJA");
            // The item's own row is left out by its key, so saving it again under its old position
            // is no repetition. Position 0 is not tested; a compounding document uses it for the
            // made product.
            if (poz != 0 && work_.Exists("SELECT FIRST 1 1 FROM PozycjaObrotu WHERE ObrotyMagazynu = ? AND "
                                         "Pozycja = ? AND Klucz <> ?",
                                         {Variant(dokument), Variant(poz), Variant(klucz)}))
                throw Error(kPowtorzenieLiczbyPorzadkowej);
            const Variant zakladPartii = work_.Value("SELECT zaklad FROM WMagazynie WHERE klucz = ?",
                                                     {Variant(FieldInt(p, "WMAGAZYNIE"))});
            const Variant zakladDokumentu =
                work_.Value("SELECT zaklad FROM ObrotyMagazynu WHERE klucz = ?", {Variant(dokument)});
            const std::int64_t zp = zakladPartii.IsNull() ? 0 : zakladPartii.AsInteger();
            const bool naglowek = ObrotyMagazynu.Active() && !ObrotyMagazynu.IsEmpty();
            // The batch is held against the open header and against the stored one. A document not
            // yet in the database has no stored row, and then the open header decides alone.
            if ((naglowek && zp != FieldInt(ObrotyMagazynu, "ZAKLAD")) ||
                (!zakladDokumentu.IsNull() && zp != zakladDokumentu.AsInteger()))
                throw Error(kNiezgodnoscMagazynow);
            // A missing position is filled, and so is one of zero or less unless the document's
            // direction is "*", where 0 stands for the made product. The number is one above the
            // highest stored, so the first item of a document gets 1.
            if (p.FieldByName("POZYCJA").IsNull() ||
                (poz <= 0 && !(naglowek && TrimmedText(ObrotyMagazynu, "PRZYCH_ROZCH") == "*"))) {
                const Variant max =
                    work_.Value("SELECT MAX(Pozycja) FROM PozycjaObrotu WHERE ObrotyMagazynu = ?", {Variant(dokument)});
                p.FieldByName("POZYCJA").SetAsInteger((max.IsNull() ? 0 : max.AsInteger()) + 1);
            }
        }
        // The figures rounded as they are stored; the rounding moves no
        // other figure (a consumption typed stays as typed).
        ZFlaga(WyliczaniePozycji, [&] {
            ZFlaga(WyliczanieOpakPozycji, [&] {
                ZFlaga(WyliczanieDawkiPozycji, [&] {
                    if (TrimmedText(p, "PRZYCH_ROZCH") == "+")
                        UstawPole("WARTOSC", M2(Kwota("WARTOSC", kCyfrySumyPieniedzy)));
                    UstawPole("ILOSC", Kwota("ILOSC", kCyfryIlosci));
                    // An item without a batch key starts a batch of its own. For a receipt this is
                    // how ObrotPozycji later tells the one that opened the batch.
                    if (FieldInt(p, "PARTIA") == 0)
                        p.FieldByName("PARTIA").SetAsInteger(klucz);
                });
            });
        });
    } catch (...) {
        p.QelCalculateEnable();
        throw;
    }
    p.QelCalculateEnable();
    // Value and quantity moved, taken after the rounding so that the stock changes by exactly what
    // is stored with the item. An item raised from 100.00 to 130.00 moves 30.00.
    const Decimal v = M2(Decimal::Difference(
        Decimal::Difference(Kwota("WARTOSC", kCyfrySumyPieniedzy), Kwota("ORYGWARTOSC", kCyfrySumyPieniedzy),
                            kCyfrySumyPieniedzy),
        wartoscPozycji_, kCyfrySumyPieniedzy));
    const Decimal q = Decimal::Difference(
        Decimal::Difference(Kwota("ILOSC", kCyfryIlosci), Kwota("ORYGILOSC", kCyfryIlosci), kCyfryIlosci),
        iloscPozycji_, kCyfryIlosci);
    const std::string pr = TrimmedText(p, "PRZYCH_ROZCH");
    Decimal moved(0, kCyfryWartosci);
    // The movement changes several datasets before the first of them is written. A failure at
    // either step drops those changes, or the next save would carry them along.
    try {
        moved = ObrotPozycji(pr, v, q, false);
        ZapiszZmianyObrotu();
    } catch (...) {
        AnulujZmianyObrotu();
        throw;
    }
    // The value of an issue is known only once the movement has run, so what it returned is added
    // to WARTOSC: 0 with 12.40 moved becomes 12.40. The guard keeps this write from recomputing
    // the price.
    if (pr == "-") {
        p.QelCalculateDisable();
        ZFlaga(WyliczaniePozycji,
               [&] { UstawPole("WARTOSC", Decimal::Sum(Kwota("WARTOSC", kCyfrySumyPieniedzy), moved, kCyfryWartosci)); });
        p.QelCalculateEnable();
    }
}

void TdmDokumentyMagazynowe::PrzedUsunieciemPozycji()
{
    if (PodanieLekowBeforeDelete)
        PodanieLekowBeforeDelete();
    // The baseline is taken afresh, because the item being deleted may not have been edited, and
    // the remembered amounts could then belong to another one.
    ZapamietajKwotyPozycji();
    TQelClientDataSet& p = PozycjaObrotu;
    // Deleting moves the net amounts back: an issue of 10 worth 25.00 gives a quantity of -10 and
    // a value of -25.00.
    const Decimal v = wartoscPozycji_.Negated();
    const Decimal q = Q4(iloscPozycji_).Negated();
    try {
        ObrotPozycji(TrimmedText(p, "PRZYCH_ROZCH"), v, q, true);
        ZapiszZmianyObrotu();
    } catch (...) {
        AnulujZmianyObrotu();
        throw;
    }
}

// ---------------------------------------------------------------------------
// The movement

void TdmDokumentyMagazynowe::DodajPrzychodDokumentu(const Decimal& kwota)
{
    // A zero amount leaves the header untouched, so it is not put into edit, nor written, for
    // nothing.
    if (kwota.IsZero())
        return;
    if (!Editing(ObrotyMagazynu)) {
        ObrotyMagazynu.Edit();
        // Marks that the movement opened the edit, not the user. AnulujZmianyObrotu cancels the
        // header on this mark alone, and so leaves a user's own edit in place.
        naglowekObrotu_ = true;
    }
    ObrotyMagazynu.FieldByName("PRZYCHOD").SetValue(Variant(Decimal::Sum(
        DziesietnaZWartosci(ObrotyMagazynu.FieldByName("PRZYCHOD").Value(), kCyfrySumyPieniedzy), kwota,
        kCyfryWartosci)));
}

// The same for the issue sum. When the receipt sum has just put the header into edit, that edit
// and its mark are shared.
void TdmDokumentyMagazynowe::DodajRozchodDokumentu(const Decimal& kwota)
{
    if (kwota.IsZero())
        return;
    if (!Editing(ObrotyMagazynu)) {
        ObrotyMagazynu.Edit();
        naglowekObrotu_ = true;
    }
    ObrotyMagazynu.FieldByName("ROZCHOD").SetValue(Variant(Decimal::Sum(
        DziesietnaZWartosci(ObrotyMagazynu.FieldByName("ROZCHOD").Value(), kCyfrySumyPieniedzy), kwota,
        kCyfryWartosci)));
}

// Loads the batch's items, links, stock and month into plain records, lets the allocation work on
// them, and copies what changed back into the datasets. Nothing is written to the database here:
// the caller follows with ZapiszZmianyObrotu, or with AnulujZmianyObrotu on failure. The value
// returned is the one an issue adds to its own.
Decimal TdmDokumentyMagazynowe::ObrotPozycji(const std::string& kierunek, const Decimal& v, const Decimal& q,
                                             bool usuwanie)
{
    // An edit that changes neither value nor quantity, such as a new description, touches no
    // stock, month or header.
    if (v.IsZero() && q.IsZero())
        return v;
    TQelClientDataSet& p = PozycjaObrotu;
    const std::int64_t dokument = FieldInt(p, "OBROTYMAGAZYNU");
    if (!ObrotyMagazynu.Active() || ObrotyMagazynu.IsEmpty() || FieldInt(ObrotyMagazynu, "KLUCZ") != dokument)
        ObrotyMagazynuPobierz(dokument, false);
    if (!ObrotyMagazynu.Active() || ObrotyMagazynu.IsEmpty())
        throw Error(kNiezgodnoscMagazynow);
    const std::int64_t wm = FieldInt(p, "WMAGAZYNIE");
    TdmStanyMagazynowe& stany = Stany();
    stany.WMagazyniePobierz(wm);
    if (stany.WMagazynie.IsEmpty())
        throw Error(kNiezgodnoscMagazynow);
    stany.ObrotyMiesiecznePobierz(wm);
    const std::int64_t klucz = FieldInt(p, "KLUCZ");
    // Before an item has a batch key it counts as its own batch.
    const std::int64_t partia = FieldInt(p, "PARTIA") ? FieldInt(p, "PARTIA") : klucz;

    // The items of the batch and the links of its receipt batches (and of
    // the item's issue).
    OtworzRoboczy(WycofanieRozchodu,
                  "SELECT P.Klucz, P.Przych_rozch, P.Partia, P.WMagazynie, P.Ilosc, P.Cena, P.Wartosc, "
                  "P.Zdjeto_ilosci, P.Jest_zero, P.Zdjeto_wartosci, P.OrygIlosc, P.OrygWartosc, P.PartiIlosc, "
                  "P.PartiWartosc FROM PozycjaObrotu P WHERE P.WMagazynie = ? ORDER BY P.Klucz",
                  {Variant(wm)});
    OtworzRoboczy(PrzychodyRozchodu,
                  "SELECT L.* FROM ListaPrzychodowDlaRozchodu L WHERE L.Przychod IN (SELECT P.Klucz FROM "
                  "PozycjaObrotu P WHERE P.WMagazynie = ?) OR L.Rozchod = ? ORDER BY L.Rozchod, L.Kolejnosc",
                  {Variant(wm), Variant(partia)});
    PartieStanu partie;
    const auto wiersz = [](TQelClientDataSet& ds) {
        PozycjaPartii r;
        r.Klucz = FieldInt(ds, "KLUCZ");
        // True for the receipt that opened its batch. A correction of a receipt carries the
        // original's batch key, which differs from its own key, and so does not count as one.
        r.PartiaPrzychodu = TrimmedText(ds, "PRZYCH_ROZCH") == "+" && FieldInt(ds, "PARTIA") == r.Klucz;
        r.PartiIlosc = DziesietnaZWartosci(ds.FieldByName("PARTIILOSC").Value(), kCyfryIlosci);
        r.PartiWartosc = DziesietnaZWartosci(ds.FieldByName("PARTIWARTOSC").Value(), kCyfrySumyPieniedzy);
        r.ZdjetoIlosci = DziesietnaZWartosci(ds.FieldByName("ZDJETO_ILOSCI").Value(), kCyfryIlosci);
        r.ZdjetoWartosci = DziesietnaZWartosci(ds.FieldByName("ZDJETO_WARTOSCI").Value(), kCyfrySumyPieniedzy);
        r.JestZero = TrimmedText(ds, "JEST_ZERO") == "T";
        return r;
    };
    for (WycofanieRozchodu.First(); !WycofanieRozchodu.Eof(); WycofanieRozchodu.Next())
        if (FieldInt(WycofanieRozchodu, "KLUCZ") != klucz)
            partie.Pozycje.push_back(wiersz(WycofanieRozchodu));
    // The item itself as it is being saved.
    partie.DodajPozycje(wiersz(p)).PartiaPrzychodu = kierunek == "+" && partia == klucz;
    for (PrzychodyRozchodu.First(); !PrzychodyRozchodu.Eof(); PrzychodyRozchodu.Next()) {
        PowiazanieRozchodu l;
        l.Przychod = FieldInt(PrzychodyRozchodu, "PRZYCHOD");
        l.Rozchod = FieldInt(PrzychodyRozchodu, "ROZCHOD");
        l.Kolejnosc = static_cast<int>(FieldInt(PrzychodyRozchodu, "KOLEJNOSC"));
        l.Ilosc = DziesietnaZWartosci(PrzychodyRozchodu.FieldByName("ILOSC").Value(), kCyfryIlosci);
        l.Wartosc = DziesietnaZWartosci(PrzychodyRozchodu.FieldByName("WARTOSC").Value(), kCyfrySumyPieniedzy);
        l.KorektaWartosci =
            DziesietnaZWartosci(PrzychodyRozchodu.FieldByName("KOREKTAWARTOSCI").Value(), kCyfrySumyPieniedzy);
        partie.Powiazania.push_back(l);
    }
    TQelClientDataSet& wmag = stany.WMagazynie;
    StanPartiiObrotu stan;
    stan.Ilosc = DziesietnaZWartosci(wmag.FieldByName("ILOSC").Value(), kCyfryIlosci);
    stan.Wartosc = DziesietnaZWartosci(wmag.FieldByName("WARTOSC").Value(), kCyfrySumyPieniedzy);
    stan.Cena = DziesietnaZWartosci(wmag.FieldByName("CENA").Value(), kCyfryIlosci);
    TQelClientDataSet& mies = stany.ObrotyMiesieczne;
    const std::int64_t rok = FieldInt(ObrotyMagazynu, "ROK"), miesiac = FieldInt(ObrotyMagazynu, "MIESIAC");
    // The month is the document's, not today's. Without a row for it the totals start at zero, and
    // a row is added further down.
    const bool jestMiesiac = mies.Locate("ROK;MIESIAC", {Variant(rok), Variant(miesiac)});
    MiesiacPartii m;
    if (jestMiesiac) {
        m.Przychod = DziesietnaZWartosci(mies.FieldByName("PRZYCHOD").Value(), kCyfryIlosci);
        m.Rozchod = DziesietnaZWartosci(mies.FieldByName("ROZCHOD").Value(), kCyfryIlosci);
        m.WPrzychod = DziesietnaZWartosci(mies.FieldByName("WPRZYCHOD").Value(), kCyfrySumyPieniedzy);
        m.WRozchod = DziesietnaZWartosci(mies.FieldByName("WROZCHOD").Value(), kCyfrySumyPieniedzy);
    }
    // Kept for comparison, to tell after the allocation whether the month's totals moved.
    const MiesiacPartii m0 = m;

    RuchPozycji ruch;
    ruch.Kierunek = kierunek;
    ruch.Klucz = klucz;
    ruch.Partia = partia;
    ruch.Usuwanie = usuwanie;
    ruch.Strategia = StrategiaGrupy(TrimmedText(p, "Grupa"));
    ruch.Opis = p.FieldByName("OpisPozycji").AsString();
    // A revaluation needs both sides separately, as the net value cannot show them: going from
    // +50.00 to -20.00 is -70.00 in all, but -50.00 of receipt and +20.00 of issue. A deletion
    // takes back both remembered amounts.
    if (kierunek == "/") {
        ruch.ZmianaPrzychodu = usuwanie ? przychodPozycji_.Negated() : ZmianaPrzychoduPozycji();
        ruch.ZmianaRozchodu = usuwanie ? rozchodPozycji_.Negated() : ZmianaRozchoduPozycji();
    }
    // The qualifier picks the free function; without it the name would mean this method. It works
    // on the items, links, stock and month in place, so the code below reads its results from
    // those same records.
    const WynikObrotu wynik = qel::ObrotPozycji(partie, stan, m, ruch, v, q);

    // What moved goes back into the datasets.
    for (const PozycjaPartii& r : partie.Pozycje) {
        if (!r.Zmieniona)
            continue;
        // This item's figures go into the row now being posted; those of the other items go into
        // the working dataset.
        TQelClientDataSet& ds = r.Klucz == klucz ? p : WycofanieRozchodu;
        if (r.Klucz == klucz) {
            // The row is about to disappear, so nothing is written into it.
            if (usuwanie)
                continue;
        } else {
            if (!ds.Locate("KLUCZ", {Variant(r.Klucz)}))
                continue;
            ds.Edit();
        }
        ds.FieldByName("PARTIILOSC").SetValue(Variant(r.PartiIlosc));
        ds.FieldByName("PARTIWARTOSC").SetValue(Variant(r.PartiWartosc));
        ds.FieldByName("ZDJETO_ILOSCI").SetValue(Variant(r.ZdjetoIlosci));
        ds.FieldByName("ZDJETO_WARTOSCI").SetValue(Variant(r.ZdjetoWartosci));
        // The mark is either "T" or null, and it is written for the receipts that opened a batch
        // and for no other items.
        if (r.PartiaPrzychodu)
            ds.FieldByName("JEST_ZERO").SetValue(r.JestZero ? Variant(std::string("T")) : Variant());
        // The item's own dataset is not posted here: this code already runs within its post.
        if (&ds != &p)
            ds.Post();
    }
    for (const PowiazanieRozchodu& l : partie.Powiazania) {
        // A link both made and dropped during one allocation has no row in the dataset, so there
        // is nothing to write or delete.
        if (l.Nowe && l.Usuniete)
            continue;
        if (!l.Nowe && !l.Zmienione && !l.Usuniete)
            continue;
        TQelClientDataSet& ds = PrzychodyRozchodu;
        if (l.Nowe) {
            ds.Append();
            ds.FieldByName("PRZYCHOD").SetAsInteger(l.Przychod);
            ds.FieldByName("ROZCHOD").SetAsInteger(l.Rozchod);
        } else {
            // An existing link is found by its pair of receipt and issue keys; one no longer in
            // the dataset is passed over.
            if (!ds.Locate("PRZYCHOD;ROZCHOD", {Variant(l.Przychod), Variant(l.Rozchod)}))
                continue;
            if (l.Usuniete) {
                ds.Delete();
                continue;
            }
            ds.Edit();
        }
        ds.FieldByName("KOLEJNOSC").SetAsInteger(l.Kolejnosc);
        ds.FieldByName("ILOSC").SetValue(Variant(l.Ilosc));
        ds.FieldByName("WARTOSC").SetValue(Variant(l.Wartosc));
        ds.FieldByName("KOREKTAWARTOSCI").SetValue(Variant(l.KorektaWartosci));
        ds.Post();
    }
    // Set around the write of the stock batch alone and cleared on both ways out, just as the
    // calculations are switched back on.
    stany.ZapisObrotu = true;
    wmag.QelCalculateDisable();
    try {
        wmag.Edit();
        wmag.FieldByName("ILOSC").SetValue(Variant(stan.Ilosc));
        wmag.FieldByName("WARTOSC").SetValue(Variant(stan.Wartosc));
        wmag.FieldByName("CENA").SetValue(Variant(stan.Cena));
        wmag.Post();
    } catch (...) {
        wmag.QelCalculateEnable();
        stany.ZapisObrotu = false;
        throw;
    }
    wmag.QelCalculateEnable();
    stany.ZapisObrotu = false;
    // The month is written when a total changed, or when it has no row yet; in the second case the
    // row is added even if its totals are zero.
    if (!(m.Przychod == m0.Przychod && m.Rozchod == m0.Rozchod && m.WPrzychod == m0.WPrzychod &&
          m.WRozchod == m0.WRozchod) ||
        !jestMiesiac) {
        if (jestMiesiac) {
            mies.Edit();
        } else {
            mies.Append();
            mies.FieldByName("WMAGAZYNIE").SetAsInteger(wm);
            mies.FieldByName("MATERIAL").SetAsInteger(FieldInt(p, "MATERIAL"));
            // The new month takes its division from the stock batch, not from the document.
            mies.FieldByName("ZAKLAD").SetAsInteger(FieldInt(wmag, "ZAKLAD"));
            mies.FieldByName("ROK").SetAsInteger(rok);
            mies.FieldByName("MIESIAC").SetAsInteger(miesiac);
        }
        mies.FieldByName("PRZYCHOD").SetValue(Variant(m.Przychod));
        mies.FieldByName("ROZCHOD").SetValue(Variant(m.Rozchod));
        mies.FieldByName("WPRZYCHOD").SetValue(Variant(m.WPrzychod));
        mies.FieldByName("WROZCHOD").SetValue(Variant(m.WRozchod));
        mies.Post();
    }
    // Comes after the other writes. Non-zero sums leave the header in edit, and ZapiszZmianyObrotu
    // posts it.
    DodajPrzychodDokumentu(wynik.PrzychodDokumentu);
    DodajRozchodDokumentu(wynik.RozchodDokumentu);
    return wynik.Wartosc;
}

// Writes the movement in one run: the batch's items and links, the stock, its months and then the
// header. Datasets without pending changes are skipped.
void TdmDokumentyMagazynowe::ZapiszZmianyObrotu()
{
    TdmStanyMagazynowe& stany = Stany();
    work_.Run([&] {
        for (TQelClientDataSet* ds : {&WycofanieRozchodu, &PrzychodyRozchodu, &stany.WMagazynie,
                                      &stany.ObrotyMiesieczne})
            if (ds->Active() && ds->ChangeCount() > 0)
                ds->ApplyUpdates(0);
        // Changes still in edit are not pending updates yet, so the header is posted before its
        // changes are counted and applied.
        if (Editing(ObrotyMagazynu))
            ObrotyMagazynu.Post();
        if (ObrotyMagazynu.Active() && ObrotyMagazynu.ChangeCount() > 0)
            ObrotyMagazynu.ApplyUpdates(0);
    });
    // Reached on success alone. After an exception the mark is still set, and AnulujZmianyObrotu
    // uses it to undo the header.
    naglowekObrotu_ = false;
}

// After a refused save or delete: the stock batch, its months and the
// header as the database holds them.
void TdmDokumentyMagazynowe::OdczytajPoOdmowie(std::int64_t wMagazynie, bool naglowekPrzegladany)
{
    // The working sets hold figures calculated from a state now known to be stale. They are
    // closed, and the next movement opens them again.
    for (TQelClientDataSet* ds : {&WycofanieRozchodu, &PrzychodyRozchodu})
        ds->Close();
    if (dmStanyMagazynowe && wMagazynie > 0) {
        dmStanyMagazynowe->SetKluczStanu(wMagazynie);
        dmStanyMagazynowe->ObrotyMiesiecznePobierz(wMagazynie);
    }
    // The header is re-read only if it was being browsed before the save; a user's unsaved edit of
    // it would otherwise be lost.
    if (naglowekPrzegladany && kluczDokumentu_ > 0)
        ObrotyMagazynuOtworz(kluczDokumentu_);
}

// Posts the item together with its movement and tries again when another workstation got in
// between. Both callbacks run in the same transaction as the post, one before it and one after,
// and they run again with each try.
void TdmDokumentyMagazynowe::ZapiszPozycjeZObrotem(const std::function<void()>& przed,
                                                  const std::function<void()>& po)
{
    const std::int64_t wm = FieldInt(PozycjaObrotu, "WMAGAZYNIE");
    // A first test outside the transaction, so that an ordinary mistake is reported before any
    // writing starts.
    PozycjaObrotuTesty(false);
    // Noted before the first try, because the movement itself may put the header into edit.
    const bool naglowekPrzegladany = ObrotyMagazynu.Active() && ObrotyMagazynu.State() == TDataSetState::dsBrowse;
    // A position another item took meanwhile is refused by the document's
    // unique index, and another workstation's item of the same document
    // changed the header's sums meanwhile: the save is tried again (with the
    // next position), at most twice as many times more as the document has
    // items and two more, then the refusal is shown. Only a save in a
    // transaction of its own is tried again: in the caller's one the failed
    // attempt's writes stay until the caller ends it.
    const Variant pozycji = work_.Value("SELECT COUNT(*) FROM PozycjaObrotu WHERE ObrotyMagazynu = ?",
                                        {Variant(FieldInt(PozycjaObrotu, "OBROTYMAGAZYNU"))});
    // A document of 3 items allows 1 + 2 * (2 + 3) = 11 tries. Within a transaction the caller
    // opened there is just one.
    const std::int64_t prob = context_.Runner || system_.WriteTransactionOpen()
                                  ? 1
                                  : 1 + 2 * (2 + (pozycji.IsNull() ? 0 : pozycji.AsInteger()));
    for (std::int64_t proba = 1;; ++proba) {
        try {
            SaveOrKeepEditing({&PozycjaObrotu, &ObrotyMagazynu}, [&] {
                work_.Run([&] {
                    if (przed)
                        przed();
                    // The post runs PrzedZapisemPozycji, and with it the whole movement; the
                    // item's own row is written by the ApplyUpdates that follows.
                    if (Editing(PozycjaObrotu))
                        PozycjaObrotu.Post();
                    if (PozycjaObrotu.ChangeCount() > 0)
                        PozycjaObrotu.ApplyUpdates(0);
                    if (po)
                        po();
                });
            });
            return;
        } catch (const std::exception& e) {
            // The stock, its months and the header are read again before anything is decided, so
            // another try calculates from the current figures.
            OdczytajPoOdmowie(wm, naglowekPrzegladany);
            // A position drawn at appending and taken meanwhile by another
            // workstation's item is drawn again.
            const bool nadana = pozycjaNadana_.first != 0 && pozycjaNadana_.first == FieldInt(PozycjaObrotu, "KLUCZ") &&
                                pozycjaNadana_.second == FieldInt(PozycjaObrotu, "POZYCJA");
            // A taken position shows either as the database's index violation or as the message of
            // the test in PrzedZapisemPozycji. The message counts only for a position the program
            // drew; a repetition the user typed is reported to the user.
            const bool pozycja = UpperCase(ViolatedConstraint(e)) == kIndeksPozycjiDokumentu ||
                                 (nadana && std::string(e.what()) == kPowtorzenieLiczbyPorzadkowej);
            // The header changed under this save. Another try then helps without a new position.
            const bool naglowek = IsWriteConflict(e) || std::string(e.what()) == RowChangedMessage("ObrotyMagazynu");
            // Gives up on the last try, on a refusal of another kind, or when the item is no
            // longer in edit and so could not be posted again.
            if (proba >= prob || !(pozycja || naglowek) || !Editing(PozycjaObrotu)) {
                // The database's own refusal of a negative stock is told in the same words as the
                // test made before the save.
                if (PonizejZera(e))
                    throw Error(PozycjaObrotu.FieldByName("OpisPozycji").AsString() + kPodzialKomunikatu +
                                kBrakOdpowiedniejIlosci);
                // Every try lost the position or the header's row to other
                // workstations: said in words, the engine's text kept as the cause.
                if (pozycja)
                    throw ApplyError(kNumberConflict, {std::current_exception()});
                RethrowNumberingConflict(e);
            }
            // A drawn position is drawn again and remembered, so that a further clash is
            // recognised too. A typed one moves up by one: 4 becomes 5. After a mere header
            // conflict the position stays.
            if (pozycja && nadana) {
                pozycjaNadana_.second = NastepnaPozycja(FieldInt(PozycjaObrotu, "OBROTYMAGAZYNU"));
                PozycjaObrotu.FieldByName("POZYCJA").SetAsInteger(pozycjaNadana_.second);
            } else if (pozycja && !PozycjaObrotu.FieldByName("POZYCJA").IsNull()) {
                PozycjaObrotu.FieldByName("POZYCJA").SetAsInteger(FieldInt(PozycjaObrotu, "POZYCJA") + 1);
            }
        }
    }
}

// Deletes the current item together with its movement. Unlike a save it is tried once, as no
// position can clash. An empty or closed dataset is left as it is.
void TdmDokumentyMagazynowe::UsunPozycjeZObrotem(const std::function<void()>& przed,
                                                const std::function<void()>& po)
{
    if (!PozycjaObrotu.Active() || PozycjaObrotu.IsEmpty())
        return;
    const std::int64_t wm = FieldInt(PozycjaObrotu, "WMAGAZYNIE");
    PozycjaObrotuTesty(true);
    const bool naglowekPrzegladany = ObrotyMagazynu.Active() && ObrotyMagazynu.State() == TDataSetState::dsBrowse;
    try {
        SaveOrKeepEditing({&PozycjaObrotu, &ObrotyMagazynu}, [&] {
            work_.Run([&] {
                if (przed)
                    przed();
                // The deletion runs PrzedUsunieciemPozycji first, which takes the item's amounts
                // back out of the stock.
                PozycjaObrotu.Delete();
                PozycjaObrotu.ApplyUpdates(0);
                if (po)
                    po();
            });
        });
    } catch (const std::exception& e) {
        OdczytajPoOdmowie(wm, naglowekPrzegladany);
        if (PonizejZera(e))
            throw Error(PozycjaObrotu.FieldByName("OpisPozycji").AsString() + kPodzialKomunikatu +
                        kBrakOdpowiedniejIlosci);
        throw;
    }
}

// ---------------------------------------------------------------------------
// The item operations under the stock batch's lock

void TdmDokumentyMagazynowe::ZablokujStan(std::int64_t wMagazynie)
{
    // Asks the database for the batch's semaphore. "T" means it was obtained and "X" that the
    // batch has been removed; another answer, or none, is reported as data in use.
    const Variant ok = work_.Value("SELECT OK FROM SEMAFORMAGAZYNU_ON(?)", {Variant(wMagazynie)});
    const std::string odp = ok.IsNull() ? std::string() : Trim(ok.AsString());
    if (odp == "X")
        throw Error(kStanUsuniety);
    if (odp != "T")
        throw Error(kDaneZajete);
}

// Releases the batch at the end of the save or deletion, within the same run that took it. The
// answer is not looked at.
void TdmDokumentyMagazynowe::ZwolnijStan(std::int64_t wMagazynie)
{
    work_.Value("SELECT OK FROM SEMAFORMAGAZYNU_OFF(?)", {Variant(wMagazynie)});
}

void TdmDokumentyMagazynowe::PozycjaObrotuZapisz(bool zapiszDokument)
{
    if (!PozycjaObrotu.Active())
        return;
    // With no edit open there is no movement to make: the document is saved if asked for, then the
    // item changes already posted are applied.
    if (!Editing(PozycjaObrotu)) {
        work_.Run([&] {
            if (zapiszDokument)
                ObrotyMagazynuZapisz();
            if (PozycjaObrotu.ChangeCount() > 0)
                PozycjaObrotu.ApplyUpdates(0);
        });
        return;
    }
    const std::int64_t wm = FieldInt(PozycjaObrotu, "WMAGAZYNIE");
    // The tests run again once the lock is held, on the stock batch as the
    // database holds it then: what another workstation took a moment ago
    // counts.
    ZapiszPozycjeZObrotem(
        [&] {
            ZablokujStan(wm);
            // The item takes its batch's group as the database holds it
            // now: a group move committed meanwhile is not written back.
            const Variant material = work_.Value("SELECT MATERIAL FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(wm)});
            // Has to come before the tests and the post, since a new month row copies MATERIAL
            // from the item.
            if (!material.IsNull() && material.AsInteger() != FieldInt(PozycjaObrotu, "MATERIAL"))
                PozycjaObrotu.FieldByName("MATERIAL").SetAsInteger(material.AsInteger());
            PozycjaObrotuTesty(false);
        },
        [&] {
            // The document is saved while the batch is still locked, after the item and its
            // movement.
            if (zapiszDokument)
                ObrotyMagazynuZapisz();
            ZwolnijStan(wm);
        });
}

// Deletes under the lock: takes it, tests again on the figures as they then are, deletes, and
// releases it before the document is saved. The tests have already run once before the lock.
void TdmDokumentyMagazynowe::PozycjaObrotuUsun(bool zapisDokumentu)
{
    if (!PozycjaObrotu.Active() || PozycjaObrotu.IsEmpty())
        return;
    const std::int64_t wm = FieldInt(PozycjaObrotu, "WMAGAZYNIE");
    UsunPozycjeZObrotem(
        [&] {
            ZablokujStan(wm);
            PozycjaObrotuTesty(true);
        },
        [&] {
            ZwolnijStan(wm);
            if (zapisDokumentu)
                ObrotyMagazynuZapisz();
        });
}

// Cancel drops the edit in progress, CancelUpdates the changes posted but not yet applied; both
// are needed to return to what was loaded.
void TdmDokumentyMagazynowe::PozycjaObrotuAnuluj()
{
    if (!PozycjaObrotu.Active())
        return;
    if (Editing(PozycjaObrotu))
        PozycjaObrotu.Cancel();
    if (PozycjaObrotu.ChangeCount() > 0)
        PozycjaObrotu.CancelUpdates();
}

// A position above zero is used as given and 0 draws the next free one. A negative one stands for
// the made product of a compounding document: it becomes a receipt stored at position 0. With
// blokady the controls and calculations rest while the fields are filled.
void TdmDokumentyMagazynowe::PozycjaObrotuAppend(std::int64_t poz, bool blokady)
{
    if (!ObrotyMagazynu.Active() || ObrotyMagazynu.IsEmpty())
        throw Error(kBrakDokumentuPozycji);
    const std::int64_t dokument = FieldInt(ObrotyMagazynu, "KLUCZ");
    if (!PozycjaObrotu.Active())
        PozycjaObrotuOtworz(dokument);
    const bool losowana = poz == 0;
    if (losowana)
        poz = NastepnaPozycja(dokument);
    TQelClientDataSet& p = PozycjaObrotu;
    if (blokady) {
        p.DisableControls();
        p.QelCalculateDisable();
    }
    try {
        NowaPozycja(poz < 0 ? std::string("+") : std::string());
        p.FieldByName("POZYCJA").SetAsInteger(poz > 0 ? poz : 0);
        // Remembers key and position together, so that ZapiszPozycjeZObrotem can tell a drawn
        // position from a typed one and from that of another item. A position the caller gave
        // clears the pair.
        pozycjaNadana_ = losowana ? std::make_pair(FieldInt(p, "KLUCZ"), poz) : std::make_pair(std::int64_t{0}, std::int64_t{0});
        for (const char* pole : {"PACJENT", "POBYT"})
            if (FieldInt(ObrotyMagazynu, pole) > 0)
                p.FieldByName(pole).SetAsInteger(FieldInt(ObrotyMagazynu, pole));
    } catch (...) {
        if (blokady) {
            p.QelCalculateEnable();
            p.EnableControls();
        }
        throw;
    }
    if (blokady) {
        p.QelCalculateEnable();
        p.EnableControls();
    }
}

// Adds an item for a given patient, stay and history entry. No position is set here;
// PrzedZapisemPozycji numbers the item when it is saved, unless the tests are blocked.
void TdmDokumentyMagazynowe::PozycjaObrotuAppend(std::int64_t pacjent, std::int64_t pobyt, std::int64_t historia)
{
    if (!ObrotyMagazynu.Active() || ObrotyMagazynu.IsEmpty())
        throw Error(kBrakDokumentuPozycji);
    if (!PozycjaObrotu.Active())
        PozycjaObrotuOtworz(FieldInt(ObrotyMagazynu, "KLUCZ"));
    TQelClientDataSet& p = PozycjaObrotu;
    p.DisableControls();
    p.QelCalculateDisable();
    try {
        NowaPozycja({});
        p.FieldByName("PACJENT").SetAsInteger(pacjent);
        p.FieldByName("POBYT").SetAsInteger(pobyt);
        p.FieldByName("HISTORIA").SetAsInteger(historia);
    } catch (...) {
        p.QelCalculateEnable();
        p.EnableControls();
        throw;
    }
    p.QelCalculateEnable();
    p.EnableControls();
}

// One above the highest stored position, 1 for a document without items. The number is not
// reserved, so two workstations can draw the same one; the retries in ZapiszPozycjeZObrotem settle
// that.
std::int64_t TdmDokumentyMagazynowe::NastepnaPozycja(std::int64_t dokument)
{
    const Variant max = work_.Value("SELECT MAX(pozycja) FROM PozycjaObrotu WHERE ObrotyMagazynu = ?", {Variant(dokument)});
    return (max.IsNull() ? 0 : max.AsInteger()) + 1;
}

// A new item of the open header: its key, document, direction ("*" is an
// issue of ingredients; kierunek given: that one) and sub-type.
void TdmDokumentyMagazynowe::NowaPozycja(const std::string& kierunek)
{
    // The key is fetched before the item is saved, because the batch key and the links of the
    // movement refer to it.
    const std::int64_t klucz = work_.Value("SELECT KLUCZ FROM DAJ_POZYCJAOBROTU").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można pobrać nowego klucza z DAJ_POZYCJAOBROTU");
    TQelClientDataSet& p = PozycjaObrotu;
    // The direction given by the caller comes first, then the module's, then the header's.
    std::string pr = kierunek.empty() ? Przych_rozch : kierunek;
    if (pr.empty())
        pr = TrimmedText(ObrotyMagazynu, "PRZYCH_ROZCH");
    if (pr == "*")
        pr = "-";
    // The append runs AfterInsert, which zeroes the amounts and the baseline, so the fields are
    // filled after it.
    p.Append();
    p.FieldByName("KLUCZ").SetAsInteger(klucz);
    p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(FieldInt(ObrotyMagazynu, "KLUCZ"));
    p.FieldByName("PRZYCH_ROZCH").SetAsString(pr);
    p.FieldByName("PODTYP_DOKUM").SetAsString(TrimmedText(ObrotyMagazynu, "PODTYP_DOKUM"));
}

// Fills a correction with copies of the original document's items. Each copy carries the original
// amounts twice, as its own and as ORYG values, so its net is zero until it is edited: lowering 10
// to 7 later moves -3. Without a header, an original or original items it does nothing.
void TdmDokumentyMagazynowe::PobierzPozycjeOryginalu()
{
    if (!ObrotyMagazynu.Active() || ObrotyMagazynu.IsEmpty())
        return;
    const std::int64_t oryginal = FieldInt(ObrotyMagazynu, "ORYGKLUCZ");
    if (oryginal <= 0)
        return;
    TQelClientDataSet zrodlo;
    ScopedProvider provider(system_);
    zrodlo.SetProvider(&*provider);
    zrodlo.CommandText = "SELECT * FROM PozycjaObrotu WHERE ObrotyMagazynu = ? ORDER BY Pozycja";
    zrodlo.Params = {Variant(oryginal)};
    zrodlo.Open();
    if (zrodlo.IsEmpty())
        return;
    const std::int64_t dokument = FieldInt(ObrotyMagazynu, "KLUCZ");
    if (!PozycjaObrotu.Active())
        PozycjaObrotuOtworz(dokument);
    TQelClientDataSet& p = PozycjaObrotu;
    // Run on both ways out. If TworzenieKorekty stayed set, later items would be saved without
    // moving any stock.
    const auto koniec = [&] {
        TworzenieKorekty = false;
        p.QelCalculateEnable();
        p.EnableControls();
    };
    // Set before the first field is written: the copied figures must not recompute one another,
    // and posting the copies must not move stock.
    TworzenieKorekty = true;
    p.DisableControls();
    p.QelCalculateDisable();
    try {
        work_.Run([&] {
            for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
                // The made product of a compounding document keeps position 0
                // and its receipt.
                const std::int64_t poz = FieldInt(zrodlo, "POZYCJA");
                // The last argument is false because controls and calculations are already off for
                // the whole copy.
                PozycjaObrotuAppend(poz == 0 && TrimmedText(zrodlo, "PRZYCH_ROZCH") == "+" ? -1 : poz, false);
                // PARTIA is copied too, so the correction belongs to the original's batch and does
                // not open one of its own.
                for (const char* pole : {"MATERIAL", "WMAGAZYNIE", "DAWKA", "ILOSC", "CENA", "ILOSCOPAK", "CENAOPAK",
                                         "WARTOSC", "PARTIA", "PODTYP_DOKUM"})
                    p.FieldByName(pole).SetValue(zrodlo.FieldByName(pole).Value());
                for (const char* pole : {"PACJENT", "POBYT", "HISTORIA"})
                    if (FieldInt(zrodlo, pole) > 0)
                        p.FieldByName(pole).SetAsInteger(FieldInt(zrodlo, pole));
                p.FieldByName("ORYGKLUCZ").SetAsInteger(FieldInt(zrodlo, "KLUCZ"));
                p.FieldByName("ORYGILOSC").SetValue(zrodlo.FieldByName("ILOSC").Value());
                p.FieldByName("ORYGWARTOSC").SetValue(zrodlo.FieldByName("WARTOSC").Value());
                // The content tests are skipped here, and the change in quantity is zero, so a
                // copy is refused only where the stock itself is below zero.
                PozycjaObrotuTesty(false);
                p.Post();
            }
            // The copies are posted one by one and applied together, so the correction gets all of
            // them or, on an error, none.
            p.ApplyUpdates(0);
        });
    } catch (...) {
        // Drops the half-filled copy first, then those already posted but not applied.
        if (Editing(p))
            p.Cancel();
        if (p.ChangeCount() > 0)
            p.CancelUpdates();
        koniec();
        throw;
    }
    koniec();
    // Read again after the flag is cleared, so the items show as the database stored them.
    PozycjaObrotuOtworz(dokument);
}

// Takes back what a failed movement left in the datasets: an open edit first, then the posted
// changes. It is called while an exception is being handled, so it tests the stock module's
// pointer instead of calling Stany(), which could throw another one.
void TdmDokumentyMagazynowe::AnulujZmianyObrotu()
{
    for (TQelClientDataSet* ds : {&WycofanieRozchodu, &PrzychodyRozchodu})
        if (ds->Active()) {
            if (Editing(*ds))
                ds->Cancel();
            if (ds->ChangeCount() > 0)
                ds->CancelUpdates();
        }
    if (dmStanyMagazynowe)
        for (TQelClientDataSet* ds : {&dmStanyMagazynowe->WMagazynie, &dmStanyMagazynowe->ObrotyMiesieczne})
            if (ds->Active()) {
                if (Editing(*ds))
                    ds->Cancel();
                if (ds->ChangeCount() > 0)
                    ds->CancelUpdates();
            }
    // The header's sums, when the movement put it into edit.
    if (naglowekObrotu_ && ObrotyMagazynu.Active()) {
        if (ObrotyMagazynu.State() == TDataSetState::dsEdit)
            ObrotyMagazynu.Cancel();
        // Pending changes are dropped only when the header is back to browsing.
        if (ObrotyMagazynu.ChangeCount() > 0 && ObrotyMagazynu.State() == TDataSetState::dsBrowse)
            ObrotyMagazynu.CancelUpdates();
    }
    naglowekObrotu_ = false;
}

// ---------------------------------------------------------------------------
// Drug administrations

void TdmDokumentyMagazynowe::PozycjaObrotuOtworz(const TQelOpenDataObject& w)
{
    // The items are cleared first, so a state other than drug therapy leaves the dataset without
    // the previous rows.
    PozycjaObrotuWyczysc();
    if (Trim(w.State()) != "FARMAKOTERAPIA")
        return;
    // A history entry is the narrowest choice and stands alone; patient, stay and dates are then
    // not looked at.
    if (const std::int64_t historia = w.IntOf("HistoriaFarmakoterapii"); historia > 0) {
        OtworzPozycje("SELECT PO.* FROM PozycjaObrotu PO WHERE PO.Historia = ? ORDER BY PO.Pozycja",
                      {Variant(historia)});
        return;
    }
    const std::int64_t pacjent = w.IntOf("PacjentFarmakoterapii");
    // Without a patient no query is opened, as it would run over the administrations of all
    // patients.
    if (pacjent <= 0)
        return;
    std::string where;
    std::vector<Variant> params;
    magazyn::DodajWarunek(where, "PO.Pacjent = ?");
    params.emplace_back(pacjent);
    const std::int64_t warunki = w.IntOf("WarunkiFarmakoterapii");
    // The stay narrows the list only under condition 0; otherwise the patient's other stays come
    // in as well.
    if (const std::int64_t pobyt = w.IntOf("PobytFarmakoterapii"); pobyt > 0 && warunki == 0) {
        magazyn::DodajWarunek(where, "PO.Pobyt = ?");
        params.emplace_back(pobyt);
    }
    if (const std::int64_t zaklad = w.IntOf("ZakladFarmakoterapii");
        zaklad > 0 && w.BoolOf("TylkoBiezacyZakladFarmakoterapii")) {
        const std::int64_t wizyta = w.IntOf("WizytaFarmakoterapii");
        magazyn::DodajWarunek(where, "HP.Zaklad = ? AND HP.Wizyta = ?");
        params.emplace_back(zaklad);
        // A visit of 0 is looked up as visit 1.
        params.emplace_back(wizyta == 0 ? std::int64_t{1} : wizyta);
    }
    // The time of day is cut off, so whole days are compared.
    const TDateTime od = std::floor(w.DateTimeOf("DataOdFarmakoterapii"));
    const TDateTime doo = std::floor(w.DateTimeOf("DataDoFarmakoterapii"));
    // The range needs both dates. Its upper end is the day after the last one, exclusive, so
    // entries made during the last day count: 1 to 3 March becomes from 1 March to before 4 March.
    if (warunki == 2 && od > 0 && doo > 0) {
        magazyn::DodajWarunek(where, "HP.Data >= ? AND HP.Data < ?");
        params.push_back(Variant::FromDateTime(od));
        params.push_back(Variant::FromDateTime(doo + 1));
    }
    // The conditions and their values were added in the same order, which the question marks rely
    // on. The join leaves out items that have no history entry.
    OtworzPozycje("SELECT PO.* FROM PozycjaObrotu PO, Historia HP WHERE PO.Historia = HP.Klucz AND " + where +
                      " ORDER BY HP.Data, PO.ObrotyMagazynu, PO.Pozycja",
                  params);
}

// Opens the administrations and sums them by description, with the number of administrations and
// the totals of dose and value.
void TdmDokumentyMagazynowe::SumyLekowOtworz(const TQelOpenDataObject& w)
{
    PozycjaObrotuOtworz(w);
    TQelDataSumDataSet& s = SumyLekow;
    if (s.Active())
        s.Close();
    // The fields and the handler are set up on the first call alone; later calls just rebuild the
    // data.
    if (s.FieldCount() == 0) {
        s.Name = "SumyLekow";
        for (const auto& [pole, rozmiar] : std::vector<std::pair<const char*, int>>{
                 {"OpisPozycji", 200}, {"Postac", 40}, {"Grupa", 3}, {"OpisGrupy", 30}, {"JM", 3}, {"Nazwa", 120},
                 {"Nazwa_mnar", 60}, {"Nazwa_handlowa", 120}})
            s.AddField(pole, TFieldType::ftString, rozmiar);
        s.AddField("DAWKA", TFieldType::ftFloat);
        s.AddField("WARTOSC", TFieldType::ftFloat);
        s.AddField("IloscPodan", TFieldType::ftInteger);
        s.OnQelSumAppend = [](TQelDataSumDataSet& d, TQelClientDataSet&) {
            for (const char* pole :
                 {"OpisPozycji", "Postac", "Grupa", "OpisGrupy", "JM", "Nazwa", "Nazwa_mnar", "Nazwa_handlowa"})
                d.FieldByName(pole).SetAsString(Trim(d.FieldByName(pole).AsString()));
        };
    }
    s.CreateDataSet();
    // When the choice opened no items, the summary stays open and empty.
    if (PozycjaObrotu.Active())
        s.QelCalculateSum(true, false, "OpisPozycji", "IloscPodan", "DAWKA=DAWKA;WARTOSC=WARTOSC", &PozycjaObrotu);
    s.SetIndexFieldNames("OpisGrupy;OpisPozycji");
}

} // namespace qel
