/*
 * Settles chemotherapy drugs given to a patient against the purchase invoices they came from, and
 * keeps accommodation periods as text. ProduktyPodaneChemii lists the products given with their
 * batches; PrzydzielFakturyChemii then fills the in-memory set FakturyZakupuWstepnie with proposed
 * purchase lines for one of them. PobierzProduktChemii reads that set, so it has to be filled
 * first, and turns the accepted rows into stored links, quantities and a price on the current
 * service row. UsunProduktChemii takes the product off again. The accommodation functions check
 * one period and convert a list of periods to parameter text and back.
 */
#include "Chemioterapia.h"

#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "ZapytanieSystemu.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

namespace {

// Amounts are compared and subtracted as decimals with 4 places, so that repeated subtraction ends
// at an exact zero. Doubles appear only where values enter or leave the data sets.
constexpr int kSkala = 4;
constexpr const char* kDaneZajete = "Dane zajęte, proszę spróbować ponownie za chwilę";

using Zapytanie = ZapytanieSystemu;

Decimal Dec(const Variant& v)
{
    return v.IsNull() ? Decimal(0, kSkala) : Decimal::FromDouble(v.AsFloat(), kSkala);
}

Decimal Zero()
{
    return Decimal(0, kSkala);
}

// Strictly more than zero: a need or a free amount of exactly 0 counts as used up and ends the
// loops below.
bool Dodatnia(const Decimal& d)
{
    return Zero() < d;
}

Decimal Mniejsza(const Decimal& a, const Decimal& b)
{
    return b < a ? b : a;
}

std::string TekstWartosci(const Variant& v)
{
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

std::int64_t KluczWartosci(const Variant& v)
{
    return v.IsNull() ? 0 : v.AsInteger();
}

// The rows are read by column number: 0 line key, 1 amount, 2 position, 3 document type, 4 linked
// transfer document, 5 issue date, 6 invoice, 7 to 9 seller's name, 10 NIP. Changing the select
// list means changing these indexes. The newest receipts come first, and the keys settle ties, so
// the order is repeatable.
constexpr const char* kPrzyjecia =
    "SELECT PO.KLUCZ, PO.ILOSC, PO.POZYCJA, O.TYP_DOKUM, O.DOKUMENT_MM, O.DATA_WYST, O.FAKTURA, F.NAZWA1, "
    "F.NAZWA2, F.NAZWA3, F.NIP FROM POZYCJAOBROTU PO JOIN OBROTYMAGAZYNU O ON O.KLUCZ = PO.OBROTYMAGAZYNU "
    "LEFT JOIN FIRMY F ON F.KLUCZ = O.FIRMA WHERE PO.WMAGAZYNIE = ? AND O.PRZYCH_ROZCH = '+' AND (PO.BEZNFZ IS NULL "
    "OR PO.BEZNFZ = 'N') ORDER BY "
    "O.DATA_WYST DESC, O.KLUCZ DESC, PO.KLUCZ DESC";

// One allocation run for one product and the current service row. It holds references to the data
// module and the product, so it must not outlive them.
class Przydzielanie {
public:
    Przydzielanie(TdmSystem& system, TdmSwiadczeniaPacjenta& sp, const ProduktChemii& produkt)
        : z_(system), sp_(sp), produkt_(produkt)
    {
        auto& s = sp.SwiadczeniaPacjenta;
        sw_ = s.FieldByName("KLUCZ").AsInteger();
        // Without an end date this is 0, and Przydziel then refuses every purchase with a later
        // date.
        koniec_ = s.FieldByName("DATA_DO").IsNull() ? 0 : DateOf(s.FieldByName("DATA_DO").AsDateTime());
        jm_ = z_.Wartosc("SELECT ILOSC_J_MIARY FROM PRODUKTY WHERE KLUCZ = ?", {Variant(produkt.Klucz)});
    }

    PrzydzialChemii Wykonaj()
    {
        PrzydzialChemii out;
        out.JednostekMiary = jm_.IsNull() ? 0 : jm_.AsFloat();
        auto& s = sp_.SwiadczeniaPacjenta;
        Decimal podano = Zero();
        for (const PartiaChemii& p : produkt_.Partie)
            podano = Decimal::Sum(podano, p.Ilosc, kSkala);
        const Decimal rozliczono = Dec(z_.Wartosc(
            "SELECT SUM(L.ILOSC_SUBST_CZ) FROM FAKTURY_SWIADCZENIA_PACJENTA L JOIN SWIADCZENIA_PACJENTA S ON S.KLUCZ = "
            "L.SWIADCZENIE_PACJENTA WHERE S.PACJENT = ? AND S.POBYT = ? AND S.ZAKLAD = ? AND S.PRODUKT_CHEMII = ?",
            {Variant(s.FieldByName("PACJENT").AsInteger()), Variant(s.FieldByName("POBYT").AsInteger()),
             Variant(s.FieldByName("ZAKLAD").AsInteger()), Variant(produkt_.Klucz)}));
        // What is left after earlier settlements is handed to the batches in order. With batches
        // of 10 and 5 given and 4 already settled, 11 remain: the first batch needs 10 and the
        // second 1.
        Decimal pozostalo = Decimal::Difference(podano, rozliczono, kSkala);
        for (const PartiaChemii& p : produkt_.Partie) {
            Decimal potrzeba = Dodatnia(pozostalo) ? Mniejsza(p.Ilosc, pozostalo) : Zero();
            // The batch's need is taken off at once, whether or not purchases are found for it, so
            // a shortage in one batch is not moved on to the next.
            pozostalo = Decimal::Difference(pozostalo, potrzeba, kSkala);
            for (const auto& r : z_.Wiersze(kPrzyjecia, {Variant(p.WMagazynie)})) {
                if (!Dodatnia(potrzeba))
                    break;
                const std::string typ = UpperCase(TekstWartosci(r[3]));
                if (typ == "PZ") {
                    Przydziel(r, p.Seria, potrzeba);
                } else if (typ == "MM+") {
                    // A transfer: back to the purchases of the source batches.
                    for (const auto& zrodlo : z_.Wiersze(
                             "SELECT DISTINCT PO.WMAGAZYNIE FROM POZYCJAOBROTU PO JOIN WMAGAZYNIE W ON W.KLUCZ = "
                             "PO.WMAGAZYNIE WHERE PO.OBROTYMAGAZYNU = ? AND PO.POZYCJA = ? AND W.PRODUKT = ?",
                             {r[4], r[2], Variant(produkt_.Klucz)})) {
                        // Of the source batch's receipts only purchases count; a further transfer
                        // is not followed. The series passed on is that of the batch given to the
                        // patient, not of the source batch.
                        for (const auto& pz : z_.Wiersze(kPrzyjecia, {zrodlo[0]})) {
                            if (!Dodatnia(potrzeba))
                                break;
                            if (UpperCase(TekstWartosci(pz[3])) == "PZ")
                                Przydziel(pz, p.Seria, potrzeba);
                        }
                        if (!Dodatnia(potrzeba))
                            break;
                    }
                }
            }
        }
        out.Podano = podano;
        out.Rozliczono = rozliczono;
        out.Przydzielono = przydzielono_;
        // Any amount given that has no purchase line in this run raises the warning; it does not
        // stop the run.
        if (Dodatnia(Decimal::Difference(podano, przydzielono_, kSkala)))
            out.Uwagi = {"UWAGA", "Pobrano mniej niż podano pacjentowi",
                         "Prawdopodobnie daty faktur są późniejsze od daty świadczenia"};
        return out;
    }

private:
    // Offers one purchase line against the need and lowers the need by what it takes, which is how
    // the loops in Wykonaj know when to stop. With 20 on the line, 12 linked to other services and
    // a need of 10, it takes the free 8 and leaves a need of 2.
    void Przydziel(const std::vector<Variant>& r, const std::string& seria, Decimal& potrzeba)
    {
        const std::int64_t pozycja = KluczWartosci(r[0]);
        // Links of the current service are left out of the sum because PobierzProduktChemii
        // deletes them before it writes new ones.
        const Decimal gdzieIndziej = Dec(z_.Wartosc("SELECT SUM(ILOSC_SUBST_CZ) FROM FAKTURY_SWIADCZENIA_PACJENTA "
                                                    "WHERE POZYCJA_OBROTU = ? AND SWIADCZENIE_PACJENTA <> ?",
                                                    {Variant(pozycja), Variant(sw_)}));
        const Decimal wolne = Decimal::Difference(Dec(r[1]), gdzieIndziej, kSkala);
        const TDateTime data = r[5].IsNull() ? 0 : DateOf(r[5].AsDateTime());
        auto& w = sp_.FakturyZakupuWstepnie;
        // The line is passed over when nothing is free, when it was bought after the last day of
        // the service, or when it is already proposed. The same purchase can be reached through
        // several batches or transfers, and its free amount, which does not count proposals, would
        // otherwise be given out twice.
        if (!Dodatnia(wolne) || data > koniec_ ||
            w.Locate("SWIADCZENIE_PACJENTA;POZYCJA_OBROTU", {Variant(sw_), Variant(pozycja)}))
            return;
        const Decimal ilosc = Mniejsza(potrzeba, wolne);
        potrzeba = Decimal::Difference(potrzeba, ilosc, kSkala);
        przydzielono_ = Decimal::Sum(przydzielono_, ilosc, kSkala);
        std::string nazwa;
        // Joins the filled parts of the seller's name with single spaces; blank parts leave no
        // gap.
        for (int i = 7; i <= 9; ++i)
            if (const std::string linia = TekstWartosci(r[i]); !linia.empty())
                nazwa += (nazwa.empty() ? "" : " ") + linia;
        w.Append();
        w.FieldByName("SWIADCZENIE_PACJENTA").SetAsInteger(sw_);
        w.FieldByName("POZYCJA_OBROTU").SetAsInteger(pozycja);
        w.FieldByName("Seria").SetAsString(seria);
        w.FieldByName("ILOSC_SUBST_CZ").SetAsFloat(ilosc.ToDouble());
        // The amount times the product's units of measure: 2 at 50 units each gives 100. A product
        // without that figure gives 0.
        w.FieldByName("Ilosc_jm").SetAsFloat(
            Decimal::Product(ilosc, Dec(jm_.IsNull() ? Variant(0.0) : jm_), kSkala).ToDouble());
        w.FieldByName("Pozostalo").SetAsFloat(Decimal::Difference(wolne, ilosc, kSkala).ToDouble());
        w.FieldByName("SprzedajacyNazwa").SetAsString(nazwa);
        w.FieldByName("SprzedajacyNIP").SetAsString(TekstWartosci(r[10]));
        w.FieldByName("NrFaktury").SetAsString(TekstWartosci(r[6]));
        w.FieldByName("NrPozycji").SetAsInteger(KluczWartosci(r[2]));
        w.FieldByName("AKCEPTACJA").SetAsBoolean(Dodatnia(ilosc));
        if (Dodatnia(ilosc))
            w.Post();
        else
            w.Cancel();
    }

    Zapytanie z_;
    TdmSwiadczeniaPacjenta& sp_;
    const ProduktChemii& produkt_;
    std::int64_t sw_ = 0;
    TDateTime koniec_ = 0;
    Variant jm_;
    Decimal przydzielono_ = Zero();
};

} // namespace

std::vector<ProduktChemii> ProduktyPodaneChemii(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt,
                                                TDateTime od, TDateTime do_)
{
    Zapytanie z(system);
    std::vector<ProduktChemii> out;
    // The upper limit is the day after the last one, exclusive, so documents with a time of day on
    // the last day are still included.
    for (const auto& r : z.Wiersze(
             "SELECT W.PRODUKT, PR.NAZWA_HANDLOWA, PO.WMAGAZYNIE, W.SERIA, SUM(PO.ILOSC), SUM(PO.DAWKA), "
             "SUM(PO.ZUZYCIE) FROM POZYCJAOBROTU PO JOIN OBROTYMAGAZYNU O ON O.KLUCZ = PO.OBROTYMAGAZYNU "
             "JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE JOIN PRODUKTY PR ON PR.KLUCZ = W.PRODUKT WHERE "
             "PO.PRZYCH_ROZCH = '-' AND "
             "PO.PACJENT = ? AND PO.POBYT = ? AND O.DATA_WYST >= ? AND O.DATA_WYST < ? AND PR.CHEMIOTERAPIA IN "
             "('T', 'I') GROUP BY W.PRODUKT, PR.NAZWA_HANDLOWA, PR.KOD_KRESKOWY, PO.WMAGAZYNIE, W.SERIA ORDER BY "
             "W.PRODUKT, PO.WMAGAZYNIE",
             {Variant(pacjent), Variant(pobyt), Variant::FromDateTime(DateOf(od)),
              Variant::FromDateTime(DateOf(do_) + 1)})) {
        const std::int64_t produkt = KluczWartosci(r[0]);
        // Comparing with the last product alone is enough because the query sorts by product;
        // without that order a product would appear several times.
        if (out.empty() || out.back().Klucz != produkt)
            out.push_back({produkt, TekstWartosci(r[1]), {}});
        // The amount given is dose times quantity divided by consumption, worked out on the sums
        // of the batch: a dose of 100, a quantity of 3 and a consumption of 150 give 2. The
        // product is kept to 8 places so that rounding to 4 happens at the end.
        const Decimal ilosc = Dec(r[4]), dawka = Dec(r[5]), zuzycie = Dec(r[6]);
        // Nothing consumed: the amount given cannot be computed and counts 0.
        const Decimal podano = zuzycie.IsZero() ? Zero()
                                                : Decimal::Quotient(Decimal::Product(dawka, ilosc, 8), zuzycie, kSkala);
        out.back().Partie.push_back({KluczWartosci(r[2]), TekstWartosci(r[3]), podano});
    }
    return out;
}

PrzydzialChemii PrzydzielFakturyChemii(TdmSystem& system, TdmSwiadczeniaPacjenta& swiadczenia,
                                       const ProduktChemii& produkt)
{
    auto& w = swiadczenia.FakturyZakupuWstepnie;
    if (!w.Active())
        w.CreateDataSet();
    // Emptied before the checks, so that even a run that ends early leaves no proposal from
    // another product for PobierzProduktChemii to read.
    w.EmptyDataSet();
    if (produkt.Klucz <= 0 || !swiadczenia.SwiadczeniaPacjenta.Active() || swiadczenia.SwiadczeniaPacjenta.IsEmpty())
        return {};
    return Przydzielanie(system, swiadczenia, produkt).Wykonaj();
}

Decimal CenaChemii(const Decimal& wartosc, const Decimal& ilosc, const std::vector<Decimal>& taryfy)
{
    // Also keeps the division below from meeting a zero amount.
    if (!Dodatnia(ilosc))
        return Zero();
    // Cut, not rounded: the exact quotient at 8 places, its last 4 dropped.
    const Decimal dokladna = Decimal::Quotient(wartosc, ilosc, 12);
    // The quotient has 12 places, and dropping 8 of them leaves 4: 200 / 3 gives 66.6666, where
    // rounding would give 66.6667.
    Decimal cena(dokladna.Units() / 100000000, kSkala);
    // The price is capped by the lowest positive tariff: 66.6666 with tariffs 0 and 60 becomes 60.
    // Tariffs of zero or less are ignored, and an empty list leaves the price as it is.
    for (const Decimal& t : taryfy)
        if (Dodatnia(t) && t < cena)
            cena = t.Rescaled(kSkala);
    return cena;
}

// Stores the accepted proposal rows as links of the current service, then derives its quantities
// and price from them. Every failure is raised as an exception before the final save of the
// service.
void PobierzProduktChemii(TdmSystem& system, TdmSwiadczeniaPacjenta& sp, std::int64_t produkt)
{
    Zapytanie z(system);
    auto& s = sp.SwiadczeniaPacjenta;
    if (s.State() != TDataSetState::dsEdit)
        s.Edit();
    s.FieldByName("WERSJA_GRUPERA").SetAsString("CHEMIA");
    s.FieldByName("PRODUKT_CHEMII").SetAsInteger(produkt);
    const std::int64_t sw = s.FieldByName("KLUCZ").AsInteger();

    // The old links go first, so that choosing a product again replaces them instead of adding to
    // them; the set of links is opened only afterwards.
    z.q.QuickExecSQL("DELETE FROM FAKTURY_SWIADCZENIA_PACJENTA WHERE SWIADCZENIE_PACJENTA = ?", {}, {Variant(sw)});
    z.q.Close();
    sp.FakturyZakupuOtworz(sw, 0);
    Decimal ilosc = Zero(), wartosc = Zero();
    auto& w = sp.FakturyZakupuWstepnie;
    auto& l = sp.FakturyZakupu;
    for (w.First(); w.Active() && !w.Eof(); w.Next()) {
        if (!w.FieldByName("AKCEPTACJA").AsBoolean())
            continue;
        const std::int64_t pozycja = w.FieldByName("POZYCJA_OBROTU").AsInteger();
        const Decimal chce = Dec(w.FieldByName("ILOSC_SUBST_CZ").Value());
        // The purchase line stays locked to the end of the transaction, so its
        // free amount read now holds until the link is written.
        Variant naPozycji;
        // A database error while taking the lock is shown to the user as data in use, with a
        // request to try again.
        try {
            naPozycji = z.Wartosc("SELECT ILOSC FROM POZYCJAOBROTU WHERE KLUCZ = ? WITH LOCK", {Variant(pozycja)});
        } catch (const DatabaseError&) {
            throw Error(kDaneZajete);
        }
        // The proposal may be out of date, so the free amount is worked out again under the lock.
        // If a line of 20 now has 15 linked elsewhere, a proposed 8 no longer fits in the
        // remaining 5 and the whole operation is refused.
        const Decimal inne = Dec(z.Wartosc("SELECT SUM(ILOSC_SUBST_CZ) FROM FAKTURY_SWIADCZENIA_PACJENTA WHERE "
                                           "POZYCJA_OBROTU = ? AND SWIADCZENIE_PACJENTA <> ?",
                                           {Variant(pozycja), Variant(sw)}));
        if (Decimal::Difference(Dec(naPozycji), inne, kSkala) < chce)
            throw Error(kDaneZajete);
        l.Append();
        l.FieldByName("SWIADCZENIE_PACJENTA").SetAsInteger(sw);
        l.FieldByName("POZYCJA_OBROTU").SetAsInteger(pozycja);
        l.FieldByName("ILOSC_SUBST_CZ").SetAsFloat(chce.ToDouble());
        l.Post();
        // Each link is sent and merged within its own pass, so the next line starts with an empty
        // change log. Ilosc_jm and Wartosc are not set in this method; they are read from the row
        // once it is stored.
        l.ApplyUpdates(0);
        l.MergeChangeLog();
        ilosc = Decimal::Sum(ilosc, Dec(l.FieldByName("Ilosc_jm").Value()), kSkala);
        wartosc = Decimal::Sum(wartosc, Dec(l.FieldByName("Wartosc").Value()), kSkala);
    }
    // Reached when no row was accepted or the accepted ones add up to nothing. Cancel drops the
    // field changes of the service row only; it does not bring back the links deleted above.
    if (!Dodatnia(ilosc)) {
        s.Cancel();
        throw Error("Brak ilości podanej substancji");
    }
    // All three quantities are in units of measure, the sum of Ilosc_jm, and not in the packages
    // held by ILOSC_SUBST_CZ.
    s.FieldByName("ILOSC_SUBST_CHEM").SetAsFloat(ilosc.ToDouble());
    s.FieldByName("ILOSC").SetAsFloat(ilosc.ToDouble());
    s.FieldByName("ILOSC_ROZL").SetAsFloat(ilosc.ToDouble());
    std::vector<Decimal> taryfy;
    // Tariffs match by the product itself or by an equal bar code, and must be valid on the last
    // day of the service; a missing start or end date leaves that side open.
    for (const auto& r : z.Wiersze(
             "SELECT T.TARYFA_BAZOWA FROM TARYFY_PRODUKTOW T WHERE (T.PRODUKT = ? OR (T.KOD_KRESKOWY IS NOT NULL AND "
             "T.KOD_KRESKOWY = (SELECT P.KOD_KRESKOWY FROM PRODUKTY P WHERE P.KLUCZ = ?))) AND UPPER(T.KOD_KATALOGU) = "
             "'1N' AND (T.DATA_OD IS NULL OR T.DATA_OD <= ?) AND (T.DATA_DO IS NULL OR T.DATA_DO >= ?)",
             {Variant(produkt), Variant(produkt), s.FieldByName("DATA_DO").Value(), s.FieldByName("DATA_DO").Value()}))
        taryfy.push_back(Dec(r[0]));
    const Decimal cena = CenaChemii(wartosc, ilosc, taryfy);
    sp.UzupelnijDILO();
    s.FieldByName("PUNKTY_BAZOWE").SetAsFloat(cena.ToDouble());
    s.FieldByName("PUNKTY").SetAsFloat(cena.ToDouble());
    sp.SwiadczeniaZapisz(false);
}

void UsunProduktChemii(TdmSwiadczeniaPacjenta& sp)
{
    auto& s = sp.SwiadczeniaPacjenta;
    if (s.State() != TDataSetState::dsEdit)
        s.Edit();
    s.FieldByName("WERSJA_GRUPERA").Clear();
    s.FieldByName("PRODUKT_CHEMII").Clear();
    s.FieldByName("PUNKTY_BAZOWE").SetAsFloat(0);
    // PUNKTY goes back to 1, while the base points and the quantities go to 0.
    s.FieldByName("PUNKTY").SetAsFloat(1);
    for (const char* f : {"ILOSC_SUBST_CHEM", "ILOSC", "ILOSC_ROZL"})
        s.FieldByName(f).SetAsFloat(0);
    // FakturyZakupuUsun is given no key, so the links of this service are opened just before it.
    sp.FakturyZakupuOtworz(s.FieldByName("KLUCZ").AsInteger(), 0);
    sp.FakturyZakupuUsun();
    sp.SwiadczeniaZapisz(false);
}

// --- accommodation -----------------------------------------------------------------

std::string SprawdzOkresZakwaterowania(const TDaneZakwaterowania& okres, TDateTime poczatekSwiadczenia,
                                       TDateTime koniecSwiadczenia)
{
    // Gives the message of the first check that fails, or an empty text when the period is
    // correct. The dates are compared only once both are known to be present.
    if (Trim(okres.vKod).empty())
        return "Brak kodu miejsca zakwaterowania";
    if (okres.vPoczatek <= 0 || okres.vKoniec <= 0)
        return "Brak pełnego okresu zakwaterowania";
    // Only whole days are compared: a stay from 8:00 fits a service that began at 10:00 the same
    // day. Both end days of the service are allowed.
    const TDateTime od = DateOf(okres.vPoczatek), do_ = DateOf(okres.vKoniec);
    if (do_ < od)
        return "Data początku okresu zakwaterowania jest późniejsza od daty końca";
    if (od < DateOf(poczatekSwiadczenia) || do_ > DateOf(koniecSwiadczenia))
        return "Okres zakwaterowania wykracza poza okres świadczenia";
    return {};
}

// Each period gets a section named by its index, so two periods are stored as "0" and "1".
// OkresyZakwaterowania relies on these names and on the three keys.
std::string TekstZakwaterowania(const std::vector<TDaneZakwaterowania>& okresy)
{
    TQelParamList l;
    for (std::size_t i = 0; i < okresy.size(); ++i) {
        const std::string sekcja = IntToStr(static_cast<std::int64_t>(i));
        l.WriteAsString(sekcja, "KodMiejsca", okresy[i].vKod);
        l.WriteAsDate(sekcja, "DataOd", okresy[i].vPoczatek);
        l.WriteAsDate(sekcja, "DataDo", okresy[i].vKoniec);
    }
    return l.GetParamText();
}

std::vector<TDaneZakwaterowania> OkresyZakwaterowania(const std::string& tekst)
{
    std::vector<TDaneZakwaterowania> out;
    const TQelParamList l(tekst);
    // Reading stops at the first missing number, so the sections must run from 0 without a gap; a
    // text without section "0" gives an empty list.
    for (int i = 0;; ++i) {
        const std::string sekcja = IntToStr(i);
        if (!l.IsSection(sekcja))
            break;
        out.push_back({l.ReadAsString(sekcja, "KodMiejsca"), l.ReadAsDate(sekcja, "DataOd"),
                       l.ReadAsDate(sekcja, "DataDo")});
    }
    return out;
}

const std::vector<std::string>& KodyMiejscaZakwaterowania()
{
    // Entries have the form code=description. The list is built on the first call and lives to the
    // end of the program, so callers may keep the reference.
    static const std::vector<std::string> items = {"1=pomieszczenia podmiotu leczniczego",
                                                   "2=miejsce świadczenia usług hotelarskich"};
    return items;
}

const std::vector<std::string>& SkalaOcenySprawnosci()
{
    static const std::vector<std::string> items = {
        "0=normalna sprawność, zdolność wykonywania wszystkich czynności bez ograniczenia ",
        "1=objawy choroby, chory chodzący, zdolny tylko do lekkiej pracy, ",
        "2=chory zdolny do czynności osobistych, ale niezdolny do pracy; w łóżku mniej niż pół dnia ",
        "3=chory zdolny do czynności osobistych w stopniu ograniczonym; w łóżku więcej niż pół dnia ",
        "4=chory unieruchomiony w łóżku; wymaga stałej opieki"};
    return items;
}

} // namespace qel
