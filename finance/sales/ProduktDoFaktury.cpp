/*
 * Decides which settlement actions a product allows and turns a performed product into an invoice
 * line. StanyRozliczania derives named flags from a snapshot, and AktywneAkcjeRozliczania matches
 * such flags against the action table. DopiszProduktDoFaktury reads the components, prices them
 * with WycenaPozycjiProduktu, writes the line through the sales module and then marks the product
 * with the invoice. It works on the current record of shared datasets, so the order of its opens,
 * saves and cursor moves matters.
 */
#include "ProduktDoFaktury.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "dCennikiSprzedazy.h"
#include "dRozliczaniePacjenta.h"
#include "dSprzedazZakupy.h"
#include "ZdarzeniaRozliczenia.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// The trailing space separates this prefix from the states joined to it by literal concatenation.
#define RB "!EDIT !DRUKOWANIEPARAGONU "

const std::vector<AkcjaSzablonuFaktur> kAkcjeRozliczania = {
    {"actRNowyProdukt", "Nowy produkt", RB, ""},
    {"actRProponuj", "Proponuj na podstawie wykonania", RB, ""},
    {"actRozliczWykonanie", "Rozlicz wykonanie", RB "R_JESTROZLICZENIE R_ZLECENIE !R_KOMPLET R_DOROZLICZENIA", ""},
    {"actRZamknijZlecenie", "Zamknij zlecenie", RB "R_JESTROZLICZENIE R_JESTFIRMA R_ZLECENIE R_JESTSKLADNIK", ""},
    {"actRUsunZlecenie", "Usuń zlecenie", RB "R_JESTROZLICZENIE R_ZLECENIE !R_JESTSKLADNIK !R_JESTFAKTURA", ""},
    {"actRUsunwykonanie", "Usuń wykonanie", RB "R_JESTROZLICZENIE R_JESTSKLADNIK R_ZLECENIE R_DOROZLICZENIA", ""},
    {"actKorektaWykonania", "Korekta wykonania",
     RB "R_JESTROZLICZENIE R_WYKONANE R_DOKOREKTY R_JESTSKLADNIK !R_KOREKTA !R_SKORYGOWANY", ""},
    {"actRDoFaktury", "Do faktury",
     RB "R_JESTROZLICZENIE !R_JESTFAKTURA R_JESTWARTOSC !R_SKORYGOWANY !R_KOREKTA !TYLKODOODCZYTU "
        "!JESTKOREKTADODOKUMENTU R_DOFAKTURY !JESTPARAGON",
     ""},
    {"actDokWybor", "Pobierz dla rozliczenia", RB "!SEEKING R_JESTFAKTURA !R_BIEZACAFAKTURA", "SEEK"},
};

#undef RB

// Names here and in kPrzyciski must match kAkcjeRozliczania letter for letter, since the lookup
// compares whole strings. actDokWybor is in neither list.
const std::vector<std::string> kMenuRozliczania = {
    "actRNowyProdukt",  "actRProponuj",        "actRDoFaktury",     "actRZamknijZlecenie", "actRUsunZlecenie", "-",
    "actRozliczWykonanie", "actKorektaWykonania", "actRUsunwykonanie", "-"};

const std::vector<std::pair<std::string, std::string>> kPrzyciski = {
    {"Nowy", "actRNowyProdukt"},          {"Proponuj", "actRProponuj"},      {"Do faktury", "actRDoFaktury"},
    {"Zamknij", "actRZamknijZlecenie"},   {"Usuń zlecenie", "actRUsunZlecenie"}, {"Rozlicz", "actRozliczWykonanie"},
    {"Usuń wykonanie", "actRUsunwykonanie"}};

double Zaokraglij(double v) { return Decimal::FromDouble(v, 2).ToDouble(); }

} // namespace

const std::vector<AkcjaSzablonuFaktur>& AkcjeRozliczania() { return kAkcjeRozliczania; }

// The pointer leads into the static table, so the caller doesn't own it; an unknown name gives
// null.
const AkcjaSzablonuFaktur* AkcjaRozliczaniaWgNazwy(const std::string& nazwa)
{
    for (const AkcjaSzablonuFaktur& a : kAkcjeRozliczania)
        if (nazwa == a.Nazwa)
            return &a;
    return nullptr;
}

std::vector<std::string> AktywneAkcjeRozliczania(const FormStateFlags& stany)
{
    std::vector<std::string> wynik;
    for (const AkcjaSzablonuFaktur& a : kAkcjeRozliczania)
        if (QelActionActive(StanyAkcjiFaktur(a), stany))
            wynik.emplace_back(a.Nazwa);
    return wynik;
}

const std::vector<std::string>& MenuRozliczania() { return kMenuRozliczania; }

const std::vector<std::pair<std::string, std::string>>& PrzyciskiRozliczania() { return kPrzyciski; }

std::map<std::string, bool> StanyRozliczania(const MigawkaRozliczenia& m)
{
    // Without a product only R_JESTPOBYT and R_SACENNIKI can be true; the other flags are still
    // put in the map, as false.
    const bool p = m.JestProdukt;
    const auto jeden = [](const std::string& v, std::initializer_list<const char*> z) {
        return std::any_of(z.begin(), z.end(), [&](const char* x) { return v == x; });
    };
    std::map<std::string, bool> s;
    s["R_JESTPOBYT"] = m.JestPobyt;
    s["R_JESTROZLICZENIE"] = p;
    s["R_JESTSKLADNIK"] = p && m.JestSkladnik;
    s["R_JESTFAKTURA"] = p && m.Faktura > 0;
    s["R_BIEZACAFAKTURA"] = p && m.Faktura > 0 && m.Faktura == m.BiezacyDokument;
    s["R_JESTFIRMA"] = p && m.Firma > 0;
    s["R_JESTWARTOSC"] = p && m.Wartosc != 0;
    s["R_ZLECENIE"] = p && m.Etap == "Z";
    s["R_WYKONANE"] = p && m.Etap == "W";
    s["R_DOROZLICZENIA"] = p && (m.Rozliczenie == "W" || m.Faktura <= 0);
    // "Z" is the mark of a billed product open to correction.
    s["R_DOKOREKTY"] = p && (m.Faktura <= 0 || m.Rozliczono == "Z");
    s["R_KOREKTA"] = p && m.Oryginal > 0;
    s["R_SKORYGOWANY"] = p && m.SkorygowanoW > 0;
    s["R_RYCZALT"] = p && m.Rozliczenie == "W";
    s["R_KOMPLET"] = p && m.JestSkladnik && jeden(m.Rodzaj, {"P", "Z", "D", "O"});
    s["R_SACENNIKI"] = m.SaCenniki;
    // The product's price list has to be among CennikiLinii, so an empty list leaves this false.
    s["R_DOFAKTURY"] = p && m.NowaPozycjaMozliwa &&
                       std::find(m.CennikiLinii.begin(), m.CennikiLinii.end(), m.Cennik) != m.CennikiLinii.end();
    return s;
}

// A margin of 10 gives 1.1, -5 gives 0.95 and 0 gives 1.
double MnoznikMarzy(const Decimal& marza) { return (100.0 + marza.ToDouble()) / 100.0; }

// For a lump sum the components add only text, unit and quantity. Otherwise, with multiplier 1.1,
// 3 units at 10.00 give 33.00, and a second component of 4 points at 2.50 brings the value to
// 44.00. With no components, a product that isn't a lump sum is worth 0.
PozycjaProduktu WycenaPozycjiProduktu(const std::string& rozliczenie, double wartosc, double mnoznik,
                                      const std::vector<SkladnikPozycji>& skladniki)
{
    PozycjaProduktu w;
    const bool ryczalt = rozliczenie == "W";
    // A lump sum is rounded as every amount of a line is.
    w.Wartosc = ryczalt ? Zaokraglij(wartosc * mnoznik) : 0.0;
    bool pierwszy = true;
    for (const SkladnikPozycji& s : skladniki) {
        if (!ryczalt) {
            const double q = s.PunktyZl == "Z" ? s.Ilosc : s.Punkty;
            // Rounding at each step can differ from rounding the sum: three components worth 0.004
            // each give 0.00, not 0.01.
            w.Wartosc = Zaokraglij(w.Wartosc + s.Cena * mnoznik * q);
        }
        std::string linia = s.Opis;
        if (s.Cena > 0)
            linia += " ( " + FormatNumber(s.Ilosc, "#0.##") + (s.PunktyZl == "P" ? " pkt" : "") + " * " +
                     FormatNumber(s.Cena, "#0.00") + " zł)";
        w.Linie.push_back(std::move(linia));
        // Units 5, 5 keep 5, while 5, 7, 5 give -1, which no later component can undo. The
        // quantity becomes -1 from the second component on, even when the units agree.
        if (pierwszy) {
            w.Zaklad = s.Zaklad;
            w.Ilosc = s.Ilosc;
            pierwszy = false;
        } else {
            if (s.Zaklad != w.Zaklad)
                w.Zaklad = -1;
            w.Ilosc = -1;
        }
    }
    return w;
}

// Walks the dataset from the start and leaves it on the first record, so the caller's position is
// lost. A dataset that isn't open gives an empty list.
std::vector<SkladnikPozycji> SkladnikiPozycji(TdmRozliczaniePacjenta& rp)
{
    std::vector<SkladnikPozycji> out;
    TQelClientDataSet& s = rp.SklWykProdMed;
    if (!s.Active())
        return out;
    for (s.First(); !s.Eof(); s.Next()) {
        SkladnikPozycji k;
        k.Opis = FieldText(s, "Opis");
        k.Cena = s.FieldByName("Cena").AsFloat();
        k.Ilosc = s.FieldByName("Ilosc").AsFloat();
        k.Punkty = s.FieldByName("Punkty").AsFloat();
        k.PunktyZl = TrimmedText(s, "Punkty_zl");
        k.Zaklad = FieldInt(s, "ZAKLAD");
        out.push_back(std::move(k));
    }
    s.First();
    return out;
}

int DopiszProduktDoFaktury(TdmRozliczaniePacjenta& rp, TdmSprzedazZakupy& sprzedaz, TdmCennikiSprzedazy& cenniki,
                           const FakturaProduktu& faktura)
{
    namespace K = KomunikatyRozliczania;
    TQelClientDataSet& w = rp.WykonaniaProdMed;
    if (!w.Active() || w.IsEmpty())
        return 0;
    const std::int64_t produkt = FieldInt(w, "KLUCZ");
    const std::int64_t cennik = FieldInt(w, "Cennik");
    const std::int64_t cena = FieldInt(w, "CENASPRZEDAZY");
    const std::string rozliczenie = TrimmedText(w, "Rozliczenie");
    if (FieldInt(w, "FAKTURA") > 0)
        throw Error(K::JuzNaFakturze);
    if (!faktura.DowolnyCennik &&
        std::find(faktura.CennikiLinii.begin(), faktura.CennikiLinii.end(), cennik) == faktura.CennikiLinii.end())
        throw Error(K::CennikNiedozwolony);
    // The components must be opened for this product first, because SkladnikiPozycji reads
    // whatever the dataset holds.
    rp.SklWykProdMedOtworz(produkt);
    const std::vector<SkladnikPozycji> skladniki = SkladnikiPozycji(rp);
    // Nothing is written for a product worth nothing, not even the invoice.
    if (WycenaPozycjiProduktu(rozliczenie, w.FieldByName("Wartosc").AsFloat(), 1.0, skladniki).Wartosc == 0)
        throw Error(K::WartoscZero);

    // The document is created before the margin and discount are asked for, as both belong to it.
    // That is why the check above values the product with multiplier 1.
    if (faktura.JestDokument && !faktura.JestDokument() && faktura.UtworzDokument)
        faktura.UtworzDokument();
    const Decimal marza = faktura.Marza ? faktura.Marza() : Decimal(0, 2);
    const PozycjaProduktu pozycja =
        WycenaPozycjiProduktu(rozliczenie, w.FieldByName("Wartosc").AsFloat(), MnoznikMarzy(marza), skladniki);
    // The margin can still bring the value to 0: -100 gives multiplier 0. UtworzDokument may have
    // run by now, so undoing it rests with the caller's transaction.
    if (pozycja.Wartosc == 0)
        throw Error(K::WartoscZero);

    sprzedaz.NowaPozSpecyfikacji(0, false);
    TQelClientDataSet& s = sprzedaz.SpecyfikacjaFaktury;
    if (faktura.Bonifikata) {
        const Variant b = faktura.Bonifikata();
        if (!b.IsNull())
            s.FieldByName("BONIFIKATA").SetValue(b);
    }
    s.FieldByName("CENNIK").SetAsInteger(cennik);
    s.FieldByName("POZYCJACENNIKA").SetAsInteger(cena);
    s.FieldByName("OPIS").SetAsString(FieldText(w, "OpisZCennika"));
    s.FieldByName("DANE").SetAsString(JoinStrings(pozycja.Linie, "\n"));

    // The price item as the price list gives it on the day.
    TQelOpenDataObject o;
    o.FieldByName("CSCennik").SetAsInteger(cennik);
    o.FieldByName("CSCena").SetAsInteger(cena);
    o.FieldByName("CSPakiet").SetAsString(IdentPakietu(faktura.Pakiet));
    o.FieldByName("CSRokVAT").SetAsInteger(faktura.Rok);
    o.FieldByName("CSFirma").SetAsInteger(faktura.Firma);
    o.FieldByName("CSData").SetAsDateTime(faktura.Data);
    o.FieldByName("CSMarza").SetAsFloat(marza.ToDouble());
    cenniki.CenyOtworz(o);
    TQelClientDataSet& c = cenniki.CenySprzedazy;
    if (c.Active() && !c.IsEmpty()) {
        s.FieldByName("SWW").SetAsString(FieldText(c, "SWW"));
        const std::string vat = TrimmedText(c, "VAT");
        // The price item's rate comes first, then StawkaVat; with neither a price item nor a
        // default, the field isn't set here.
        s.FieldByName("TYPVAT").SetAsString(vat.empty() ? faktura.StawkaVat : vat);
        s.FieldByName("JM").SetAsString(FieldText(c, "JM"));
    } else if (!faktura.StawkaVat.empty()) {
        s.FieldByName("TYPVAT").SetAsString(faktura.StawkaVat);
    }
    // Several components or none give -1, so the line becomes 1 piece carrying the whole value; a
    // single component of 3 keeps 3.
    s.FieldByName("ILOSC").SetAsFloat(pozycja.Ilosc > 0 ? pozycja.Ilosc : 1.0);
    s.FieldByName(TrimmedText(w, "TypCeny") == "N" ? "NETTO" : "BRUTTO").SetAsFloat(pozycja.Wartosc);
    if (pozycja.Zaklad >= 1) {
        s.FieldByName("ZAKLAD").SetAsInteger(pozycja.Zaklad);
    } else {
        // With no single unit among the components, the price item's performing unit is used, but
        // only when there is exactly one; otherwise ZAKLAD isn't set here.
        TQelClientDataSet& j = cenniki.JednostkiWykonujace;
        cenniki.JednostkiWykonujaceOtworz(cena);
        if (j.Active() && j.RecordCount() == 1) {
            j.First();
            s.FieldByName("ZAKLAD").SetAsInteger(FieldInt(j, "ZAKLAD"));
        }
    }
    if (faktura.ZapiszLinie)
        faktura.ZapiszLinie();
    else
        sprzedaz.SpecyfikacjaFakturyZapisz();
    const std::int64_t dokument = FieldInt(s, "DOKUMENT");
    const std::int64_t lp = FieldInt(s, "LP");

    // Callbacks and saves may have moved the cursor, so the product is looked up by key before it
    // is edited.
    if (!w.Locate("KLUCZ", {Variant(produkt)}))
        throw Error(K::JuzNaFakturze);
    w.Edit();
    // A FAKTURA above 0 is what the check at the top refuses, so a second call for this product
    // throws. With "I", R_DOKOREKTY stays false until the mark becomes "Z".
    w.FieldByName("FAKTURA").SetAsInteger(dokument);
    w.FieldByName("LP").SetAsInteger(lp);
    w.FieldByName("ROZLICZONO").SetAsString("I");
    rp.WykonaniaProdMedZapisz();
    return static_cast<int>(lp);
}

} // namespace qel
