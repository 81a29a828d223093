// Posting a document by its definition: the booking data the owner prepared
// are resolved to accounts (fixed keys, or templates unpacked over the
// year's chart, a unit's parents tried in turn), split by weights with
// exact remainders, merged into the lines of the same definition line,
// account and subject, and written inside the caller's transaction.
#include "dDokumentyKsiegowe.h"

#include "PlanKont.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "SymboleDokumentow.h"
#include "SzablonyKont.h"
#include "dSystem.h"

#include <unordered_map>

namespace qel {

namespace P = KomunikatyPozycji;

namespace {

// Decimals kept for a line's share of the whole (weight / total weight). The share is only stored
// as the line's factor; amounts are computed from the weights themselves, so this scale does not
// affect them.
constexpr int kSkalaUdzialu = 12;
// Limit on the climb through parent units in UtworzPozKsiegowania: the starting unit and up to ten
// parents are tried, then an error is raised, so a cycle among the units cannot hang the posting.
constexpr int kKrokiJednostek = 10;

// Zero tests on amounts go through this rounding as well, so 0.004 counts as no amount.
Decimal Grosze(const Decimal& d) { return d.Rescaled(2); }

void UstawKwote(TQelClientDataSet& ds, const char* pole, const Decimal& d) { ds.FieldByName(pole).SetValue(Variant(d)); }

// The definition whose classification dictionaries a booking data uses.
const TOpisDefDokksiegowego* DefinicjaDanych(const TDaneDoKsiegowania& d, const TOpisDefDokksiegowego* modul)
{
    // The nearest definition wins: the data's own, then that of its definition item, then the
    // module's. The result can be null, and the caller then passes zero dictionaries.
    if (d.OpisDefDokksiegowego)
        return d.OpisDefDokksiegowego;
    if (d.OpisPozDefDokksiegowego && d.OpisPozDefDokksiegowego->OpisDefDokksiegowego)
        return d.OpisPozDefDokksiegowego->OpisDefDokksiegowego;
    return modul;
}

} // namespace

// ---------------------------------------------------------------------------
// Templates

int TdmDokumentyKsiegowe::RozpakujSzablon(const std::string& szablon, const std::string& TypDotyczy,
                                          std::int64_t dotyczy, bool ewidencja, std::int64_t slownik1,
                                          std::int64_t element1, std::int64_t slownik2, std::int64_t element2,
                                          std::int64_t slownik3, std::int64_t element3)
{
    TPlanKont* plan = PlanKont();
    // Without a chart of accounts the result is 0, which callers read as "no account found" rather
    // than as an error.
    if (!plan)
        return 0;
    const TKlasyfikacjeSzablonu k{{slownik1, slownik2, slownik3}, {element1, element2, element3}};
    const std::vector<TKontoSzablonu> konta =
        RozpakujSzablonKont(plan->Syntetyka(), plan->Slowniki(), szablon, TypDotyczy, dotyczy, ewidencja, k);
    // Rows are appended to what KontaDekretu already holds and carry no amounts yet. Callers clear
    // the list or cut it back to a remembered size when the result does not suit them.
    for (const TKontoSzablonu& s : konta) {
        TKontoDekretu r;
        r.Klucze = s.Klucze;
        r.Konto = s.Konto;
        r.TypDotyczy = s.TypDotyczy;
        r.Dotyczy = s.Dotyczy;
        KontaDekretu.push_back(std::move(r));
    }
    // Counts the rows added by this call, not the length of KontaDekretu; callers compare it with
    // 1 to demand an unambiguous account.
    return static_cast<int>(konta.size());
}

// Unpacks every alternative of a semicolon-separated list and returns the total number of rows. It
// does not stop at the first alternative that matches.
int TdmDokumentyKsiegowe::RozpakujSzablony(const std::string& szablon, const std::string& TypDotyczy,
                                           std::int64_t dotyczy, bool ewidencja, std::int64_t slownik1,
                                           std::int64_t element1, std::int64_t slownik2, std::int64_t element2,
                                           std::int64_t slownik3, std::int64_t element3)
{
    int n = 0;
    std::string reszta = szablon;
    while (!reszta.empty()) {
        const std::string alternatywa = Trim(CutToken(reszta, ";"));
        // An empty alternative ends the list, so whatever follows it is not unpacked.
        if (alternatywa.empty())
            break;
        n += RozpakujSzablon(alternatywa, TypDotyczy, dotyczy, ewidencja, slownik1, element1, slownik2, element2,
                             slownik3, element3);
    }
    return n;
}

// Succeeds only if the symbol leads to exactly one account; with none or several the outputs stay
// empty and zero. It uses KontaDekretu as its work area, so rows gathered there earlier are lost.
bool TdmDokumentyKsiegowe::RozpakujSymbolKonta(const std::string& AKonto, std::string& AKlucze,
                                               std::string& ATypDotyczy, std::int64_t& ADotyczy)
{
    KontaDekretu.clear();
    AKlucze.clear();
    ATypDotyczy.clear();
    ADotyczy = 0;
    if (RozpakujSzablon(AKonto, "", 0, true) != 1)
        return false;
    AKlucze = KontaDekretu[0].Klucze;
    ATypDotyczy = KontaDekretu[0].TypDotyczy;
    ADotyczy = KontaDekretu[0].Dotyczy;
    return true;
}

// ---------------------------------------------------------------------------
// Posting

void TdmDokumentyKsiegowe::Dekretuj(const TOpisDefDokksiegowego& opis, int czyszczenie, bool czastkoweZapisy,
                                    const TOpisPostepu& postep)
{
    // The caller's transaction decides what stays; posting never commits.
    if (!system_.WriteTransactionOpen())
        throw Error(P::BezTransakcji);
    TQelClientDataSet& h = DokumentyKsiegowe;
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    // Leaves before anything is disabled or locked, so there is nothing to restore.
    if (!Biezacy(h))
        return;
    if (!p.Active())
        PozDokumentowOtworz(klucz_, false);
    h.DisableControls();
    p.DisableControls();
    h.QelCalculateDisable();
    p.QelCalculateDisable();
    ZapisAutomatyczny = true;
    // Undoes the four disables in reverse order and drops the automatic-write flag. It must run on
    // both ways out, since a disable left unpaired would keep the datasets silent after posting.
    auto przywroc = [&] {
        ZapisAutomatyczny = false;
        p.QelCalculateEnable();
        h.QelCalculateEnable();
        p.EnableControls();
        h.EnableControls();
    };
    try {
        // The lock is taken inside the try block, so a failure to get it also restores the
        // controls and calculations.
        Zablokuj("POZDOKUMENTOWKSIEGOWYCH." + std::to_string(klucz_));
        // The totals gather in the header, written with the lines.
        if (!Editing(h))
            h.Edit();
        // Mode 0 keeps the lines and lets ZapiszKontaDekretu merge into them. Mode 2 deletes all
        // lines, mode 1 those with a nonzero LPDEFINICJI, mode 3 only those with a positive one,
        // so lines with a negative number survive mode 3.
        if (czyszczenie != 0) {
            p.First();
            while (!p.Eof()) {
                const std::int64_t lp = FieldInt(p, "LPDEFINICJI");
                // Deleting moves the cursor to the following line, so Next is called only when the
                // line is kept; calling it in both cases would skip lines.
                if (czyszczenie == 2 || (czyszczenie == 1 && lp != 0) || (czyszczenie == 3 && lp > 0))
                    p.Delete();
                else
                    p.Next();
            }
        }
        // The next number is past every line stored or pending, so a number
        // of a line deleted here is not given again in the same write.
        std::int64_t najwyzszy = 0;
        for (p.First(); !p.Eof(); p.Next())
            najwyzszy = std::max(najwyzszy, FieldInt(p, "LP"));
        // For example, if BiezaceLpPozycji gives 5 and the highest line in the dataset is 7,
        // numbering starts at 8.
        LpPozycji = static_cast<int>(std::max<std::int64_t>(BiezaceLpPozycji(), najwyzszy + 1));
        int indeks = 0;
        for (const std::unique_ptr<TDaneDoKsiegowania>& d : opis.DoKsiegowania) {
            if (postep)
                postep("Dekretacja " + std::to_string(indeks) + " : " + d->Symbol + ", " + d->Opis);
            ++indeks;
            const std::string& op = d->Operacja;
            // Ksg can post its own amount without positions, while KKS and the apportioned
            // operations need at least one. Data with another operation are passed over without an
            // error.
            if (op == "Ksg" || (op == "KKS" && !d->Pozycje.empty()))
                Dekretuj_Ksg(*d, czyszczenie);
            else if ((op == "KEM" || op == "KER" || op == "KKM" || op == "KKR") && !d->Pozycje.empty())
                Dekretuj_Wsp(*d, "", czyszczenie);
            // With partial writes each booking data reaches the database before the next is
            // resolved. The header is then put back into edit, because later lines still change
            // its totals.
            if (czastkoweZapisy) {
                ZapiszDokumentIPozycje();
                if (!Editing(h))
                    h.Edit();
            }
        }
        // Runs even if no data gave a line, so that deletions made by the clearing are written
        // too.
        ZapiszDokumentIPozycje();
    } catch (...) {
        // Pending changes are dropped while controls and calculations are still disabled. Parts
        // already written by partial writes are left to the caller's rollback.
        CofnijNiezapisane();
        przywroc();
        throw;
    }
    przywroc();
}

// Drops only what is still pending in memory. An open record is cancelled before the change log,
// and the lines before the header that gathers their totals.
void TdmDokumentyKsiegowe::CofnijNiezapisane()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    if (Editing(p))
        p.Cancel();
    if (p.ChangeCount() > 0)
        p.CancelUpdates();
    if (Editing(h))
        h.Cancel();
    if (h.ChangeCount() > 0)
        h.CancelUpdates();
}

void TdmDokumentyKsiegowe::ZapiszDokumentIPozycje()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    DokumentyZapisz();
    // A line still being edited must be posted first, or it would be missing from the changes that
    // are counted and applied below.
    if (Editing(p))
        p.Post();
    if (p.ChangeCount() > 0)
        system_.RunTransaction([&] { p.ApplyUpdates(0); });
}

// Resolves one booking to one account. On true exactly one complete row has been added to
// KontaDekretu, and on false the list is as it was, which lets callers take the last row as
// theirs. The date argument is not used here.
bool TdmDokumentyKsiegowe::UtworzPozKsiegowania(const TDaneDoKsiegowania& dane, std::string klucze,
                                                const std::string& typDotyczy, std::int64_t dotyczy,
                                                std::int64_t klas1, std::int64_t klas2, std::int64_t klas3,
                                                std::string strona, const Decimal& kwota, const Decimal& wltKwota,
                                                const std::string& wltKraj, std::string symbol, std::string opis,
                                                TDateTime, bool bezKwot, bool bezNadrzednego)
{
    // Empty texts and zero classifications mean "take it from the booking data". The subject and
    // the currency country have no such fallback and are used as passed. The template is tried
    // only if both the argument and the data lack keys.
    if (klucze.empty())
        klucze = dane.Klucze;
    if (strona.empty())
        strona = dane.Strona;
    if (symbol.empty())
        symbol = dane.Symbol;
    if (opis.empty())
        opis = dane.Opis;
    if (klas1 == 0)
        klas1 = dane.Klasyfikacja1;
    if (klas2 == 0)
        klas2 = dane.Klasyfikacja2;
    if (klas3 == 0)
        klas3 = dane.Klasyfikacja3;
    TKontoDekretu wzor;
    // Packs the three classifications into one number: 3, 2 and 1 give 3 + 20 + 100 = 123.
    wzor.SumaKlasyfikacji = klas1 + 10 * klas2 + 100 * klas3;
    // Amounts go to the debit side for W and the credit side for M. Any other side leaves both at
    // zero, and the row is then refused unless bezKwot is set.
    if (strona == "W") {
        wzor.Winien = Grosze(kwota);
        wzor.Wlt_winien = Grosze(wltKwota);
    } else if (strona == "M") {
        wzor.Ma = Grosze(kwota);
        wzor.Wlt_ma = Grosze(wltKwota);
    }
    // Only the domestic amounts decide; a foreign amount alone does not make a row. Weighted
    // splits pass bezKwot because they need the account before the amount is known.
    if (wzor.Winien.IsZero() && wzor.Ma.IsZero() && !bezKwot)
        return false;
    const std::size_t przed = KontaDekretu.size();
    bool przyjete = false;
    if (!klucze.empty()) {
        // Fixed keys need no lookup, but a subject type given without a positive subject number is
        // refused.
        przyjete = typDotyczy.empty() || dotyczy > 0;
        if (przyjete) {
            TKontoDekretu r;
            r.Klucze = klucze;
            r.TypDotyczy = typDotyczy;
            r.Dotyczy = dotyczy;
            KontaDekretu.push_back(std::move(r));
        }
    } else {
        const TOpisDefDokksiegowego* def = DefinicjaDanych(dane, opis_);
        const std::int64_t s1 = def ? def->Klasyfikacja1 : 0, s2 = def ? def->Klasyfikacja2 : 0,
                           s3 = def ? def->Klasyfikacja3 : 0;
        std::int64_t jednostka = dotyczy;
        for (int krok = 0;; ++krok) {
            // A failed try may have left several rows, so the list is cut back before each new
            // one.
            KontaDekretu.resize(przed);
            // Two or more matching accounts count as failure just like none, so an ambiguous
            // template is not posted to an arbitrary account.
            przyjete = RozpakujSzablon(dane.Szablon, typDotyczy, jednostka, true, s1, klas1, s2, klas2, s3, klas3) == 1;
            // Only subjects of type M climb to a parent, and only if the caller allows it; for the
            // others the first result is final.
            if (przyjete || typDotyczy != "M" || jednostka <= 0 || bezNadrzednego)
                break;
            // The unit's parents in turn, until one has an account.
            if (krok == kKrokiJednostek)
                throw Error(std::string(P::PetlaJednostek) + "\n\r" + P::NieMoznaZadekretowac);
            jednostka = FirstValue(query_, "SELECT nadrzedny FROM zaklady WHERE klucz = ?", {Variant(jednostka)})
                            .AsInteger();
            // A unit without a parent ends the search with no account, which is an ordinary false
            // and not an error.
            if (jednostka <= 0)
                break;
        }
    }
    if (!przyjete) {
        KontaDekretu.resize(przed);
        return false;
    }
    // The keys and subject set during resolution stay as they are, so after a climb the row
    // carries the subject returned for the parent's unpacking.
    TKontoDekretu& r = KontaDekretu.back();
    r.Winien = wzor.Winien;
    r.Ma = wzor.Ma;
    r.Wlt_kraj = wltKraj;
    r.Wlt_winien = wzor.Wlt_winien;
    r.Wlt_ma = wzor.Wlt_ma;
    r.Symbol = symbol;
    r.Opis = opis;
    r.SumaKlasyfikacji = wzor.SumaKlasyfikacji;
    r.SrodekTrwaly = dane.SrodekTrwaly;
    return true;
}

// Posts unsplit amounts: each position with its own amount and side, or the data's own amount if
// there are no positions. Positions that find no account add no row, and the others are still
// written.
void TdmDokumentyKsiegowe::Dekretuj_Ksg(TDaneDoKsiegowania& dane, int czyszczenie)
{
    KontaDekretu.clear();
    if (!dane.Pozycje.empty()) {
        bool jest = false;
        // The call stands to the left of the "or" so that it runs for every position; with the
        // operands swapped, the first success would stop the rest from being resolved.
        for (const std::unique_ptr<TPozycjaKsiegowania>& poz : dane.Pozycje)
            jest = UtworzPozKsiegowania(dane, poz->Klucze, poz->TypDotyczy, poz->Dotyczy, poz->Klasyfikacja1,
                                        poz->Klasyfikacja2, poz->Klasyfikacja3, poz->Strona, poz->Kwota,
                                        poz->WltKwota, poz->WltKraj, poz->Symbol, poz->Opis, poz->Data, false,
                                        false) ||
                   jest;
        if (!jest)
            return;
    } else if (dane.Kwota.IsZero() ||
               !UtworzPozKsiegowania(dane, dane.Klucze, dane.TypDotyczy, dane.Dotyczy, dane.Klasyfikacja1,
                                     dane.Klasyfikacja2, dane.Klasyfikacja3, dane.Strona, dane.Kwota, dane.WltKwota,
                                     dane.WltKraj, dane.Symbol, dane.Opis, dane.Data, false, false)) {
        return;
    }
    ZapiszKontaDekretu(dane, czyszczenie);
}

namespace {

// The rows of the lines that found their account (step 2 of a split): the
// row of each line (-1 for none), the total weight and the remainder row
// (the first line of the largest weight).
struct KontaLinii {
    std::vector<int> wiersz;
    Decimal suma{0, kSkalaPozycji};
    // An index into KontaDekretu, not into the positions; -1 as long as no line has found an
    // account.
    int reszta = -1;
};

// Each line of a positive weight resolved to its account, without amounts;
// its row gets the weight and the line's index.
KontaLinii KontaWazonychLinii(TdmDokumentyKsiegowe& m, TDaneDoKsiegowania& dane)
{
    KontaLinii k;
    k.wiersz.assign(dane.Pozycje.size(), -1);
    Decimal najwieksza(0, kSkalaPozycji);
    for (std::size_t i = 0; i < dane.Pozycje.size(); ++i) {
        TPozycjaKsiegowania& poz = *dane.Pozycje[i];
        // Reset before the checks, so a position skipped below does not keep a mark from an
        // earlier posting.
        poz.JestKonto = false;
        if (!(Decimal(0, kSkalaPozycji) < poz.Wspolczynnik))
            continue;
        if (!m.UtworzPozKsiegowania(dane, poz.Klucze, poz.TypDotyczy, poz.Dotyczy, poz.Klasyfikacja1,
                                    poz.Klasyfikacja2, poz.Klasyfikacja3, "", Decimal(0, 2), Decimal(0, 2), "",
                                    poz.Symbol, poz.Opis, 0, true, false))
            continue;
        // Only lines with an account enter the total, so the whole amount is spread over them.
        // With weights 1, 1 and 2 and no account for the last, the total is 2 and the first two
        // get half each.
        k.suma = Decimal::Sum(k.suma, poz.Wspolczynnik, kSkalaPozycji);
        // Rows are remembered by index because the list grows with each resolved line, which may
        // move its elements in memory.
        const int w = static_cast<int>(m.KontaDekretu.size()) - 1;
        // The strict comparison keeps the first of several equal weights, so the remainder lands
        // on the same line for the same input.
        if (k.reszta < 0 || najwieksza < poz.Wspolczynnik) {
            k.reszta = w;
            najwieksza = poz.Wspolczynnik;
        }
        m.KontaDekretu.back().Wspolczynnik = poz.Wspolczynnik;
        m.KontaDekretu.back().Wskaznik = static_cast<int>(i);
        poz.JestKonto = true;
        k.wiersz[i] = w;
    }
    return k;
}

} // namespace

// Splits the data's amount by the weights of its positions so that the lines add up to it exactly.
// A nonempty side argument overrides the data's own side.
void TdmDokumentyKsiegowe::Dekretuj_Wsp(TDaneDoKsiegowania& dane, const std::string& strona, int czyszczenie)
{
    KontaDekretu.clear();
    if (dane.Pozycje.empty() || dane.Kwota.IsZero())
        return;
    const KontaLinii k = KontaWazonychLinii(*this, dane);
    // The total divides every share below, so a split without any weighted account ends here.
    if (!(Decimal(0, kSkalaPozycji) < k.suma))
        return;
    const Decimal zero(0, 2);
    const bool dodatnia = zero < dane.Kwota;
    const bool winien = (strona.empty() ? dane.Strona : strona) == "W";
    // R is the amount not yet given out and S the part of the whole not yet given out; both are
    // carried through the loop so that no rounding difference is lost.
    Decimal R = dane.Kwota.Rescaled(2), S(1, 0);
    S = S.Rescaled(kSkalaUdzialu);
    bool zaksiegowano = false;
    for (std::size_t i = 0; i < dane.Pozycje.size(); ++i) {
        if (k.wiersz[i] < 0)
            continue;
        TKontoDekretu& r = KontaDekretu[static_cast<std::size_t>(k.wiersz[i])];
        const Decimal& waga = dane.Pozycje[i]->Wspolczynnik;
        const Decimal a = Decimal::Quotient(waga, k.suma, kSkalaUdzialu);
        // The exact share of the amount, rounded once.
        Decimal x = Decimal::Quotient(Decimal::Product(dane.Kwota, waga, 2 + kSkalaPozycji), k.suma, 2);
        // Rounded shares may exceed what is left: 0.02 over three equal weights gives 0.01 and
        // 0.01, and the third is cut from 0.01 to 0.00. The comparison is reversed for a negative
        // amount.
        if (dodatnia ? R < x : x < R)
            x = R;
        R = Decimal::Difference(R, x, 2);
        S = Decimal::Difference(S, a, kSkalaUdzialu);
        // Its share has already been taken from S, and a row without amounts is skipped when the
        // lines are written.
        if (x.IsZero())
            continue;
        (winien ? r.Winien : r.Ma) = x;
        (winien ? r.Ma : r.Winien) = zero;
        r.Wspolczynnik = a.Rescaled(kSkalaUdzialu);
        zaksiegowano = true;
    }
    // The remainder goes to the line of the largest weight. For 100.00 over weights 1, 1, 1 each
    // line gets 33.33, R is 0.01 and the first line ends with 33.34; its factor likewise becomes
    // 0.333333333334.
    if ((!R.IsZero() || !S.IsZero()) && k.reszta >= 0) {
        TKontoDekretu& r = KontaDekretu[static_cast<std::size_t>(k.reszta)];
        Decimal& strony = winien ? r.Winien : r.Ma;
        strony = Decimal::Sum(strony, R, 2);
        r.Wspolczynnik = Decimal::Sum(r.Wspolczynnik, S, kSkalaUdzialu);
        // When every share rounds to zero, as with 0.01 over three equal weights, the remainder
        // line alone carries the amount and must still be written.
        zaksiegowano = zaksiegowano || !strony.IsZero();
    }
    if (zaksiegowano)
        ZapiszKontaDekretu(dane, czyszczenie);
}

// Books each position's own amount instead of splitting a common one. The weights only decide
// which positions are resolved: one without a positive weight is left out even if it has an
// amount.
void TdmDokumentyKsiegowe::Dekretuj_BezWsp(TDaneDoKsiegowania& dane, const std::string& strona, int czyszczenie)
{
    KontaDekretu.clear();
    if (dane.Pozycje.empty())
        return;
    const bool winien = (strona.empty() ? dane.Strona : strona) == "W";
    const std::vector<int> wiersz = KontaWazonychLinii(*this, dane).wiersz;
    // The weights have served their purpose, so each row gets a factor of 1.
    for (int w : wiersz)
        if (w >= 0)
            KontaDekretu[static_cast<std::size_t>(w)].Wspolczynnik = Decimal(1, 0).Rescaled(kSkalaPozycji);
    bool zaksiegowano = false;
    for (std::size_t i = 0; i < dane.Pozycje.size(); ++i) {
        const Decimal x = Grosze(dane.Pozycje[i]->Kwota);
        if (wiersz[i] < 0 || x.IsZero())
            continue;
        TKontoDekretu& r = KontaDekretu[static_cast<std::size_t>(wiersz[i])];
        (winien ? r.Winien : r.Ma) = x;
        zaksiegowano = true;
    }
    if (zaksiegowano)
        ZapiszKontaDekretu(dane, czyszczenie);
}

void TdmDokumentyKsiegowe::ZapiszKontaDekretu(const TDaneDoKsiegowania& dane, int czyszczenie)
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    const bool zeSrodkiem = dane.SrodekTrwaly > 0;
    auto klucz = [&](std::int64_t srodek, const std::string& typ, std::int64_t dotyczy, const std::string& klucze) {
        std::string s = std::to_string(dane.Definicja) + '|' + std::to_string(dane.Lp) + '|';
        if (zeSrodkiem)
            s += std::to_string(srodek) + '|';
        return s + typ + '|' + std::to_string(dotyczy) + '|' + klucze;
    };
    // The lines of this definition line, by account and subject.
    std::unordered_map<std::string, TBookmark> linie;
    // Existing lines are collected only in mode 0. If several share a key, the first one in
    // dataset order receives the merged amounts.
    if (czyszczenie == 0)
        for (p.First(); !p.Eof(); p.Next())
            if (FieldInt(p, "DEFINICJA") == dane.Definicja && FieldInt(p, "LPDEFINICJI") == dane.Lp)
                linie.emplace(klucz(FieldInt(p, "SRODEK"), TrimmedText(p, "TYPDOTYCZY"), FieldInt(p, "DOTYCZY"),
                                    TrimmedText(p, "KLUCZE")),
                              p.GetBookmark());
    for (const TKontoDekretu& r : KontaDekretu) {
        // A row is judged by its domestic amounts alone, so one with only a foreign amount is not
        // written.
        if (Grosze(r.Winien).IsZero() && Grosze(r.Ma).IsZero())
            continue;
        const std::string k = klucz(r.SrodekTrwaly, r.TypDotyczy, r.Dotyczy, r.Klucze);
        // In the other modes each row becomes a line of its own, even if two rows of this write
        // have the same key.
        auto it = czyszczenie == 0 ? linie.find(k) : linie.end();
        if (it != linie.end() && p.BookmarkValid(it->second)) {
            p.GotoBookmark(it->second);
            // A merge that brings both sides to zero removes the line: 100.00 stored and -100.00
            // posted leave nothing. The map entry goes with it, so a later row with the same key
            // starts a new line.
            if (Decimal::Sum(FieldDecimal(p, "WINIEN"), r.Winien, 2).IsZero() &&
                Decimal::Sum(FieldDecimal(p, "MA"), r.Ma, 2).IsZero()) {
                p.Delete();
                linie.erase(it);
                continue;
            }
            p.Edit();
        } else {
            NowaPozDok(false, LpPozycji);
            // The number is read back from the record, so the next one follows what the line
            // really received.
            LpPozycji = static_cast<int>(FieldInt(p, "LP")) + 1;
            p.FieldByName("DEFINICJA").SetAsInteger(dane.Definicja);
            p.FieldByName("AUTOMATPK").SetAsInteger(dane.Automat);
            p.FieldByName("LPDEFINICJI").SetAsInteger(dane.Lp);
            if (dane.Data > 0)
                for (const char* pole : {"DATA_WYST", "DATA_OTRZ", "DATA_PLAT"})
                    p.FieldByName(pole).SetAsDateTime(dane.Data);
            p.FieldByName("KLUCZE").SetAsString(r.Klucze);
            p.FieldByName("TYPDOTYCZY").SetAsString(r.TypDotyczy);
            if (r.Dotyczy > 0)
                p.FieldByName("DOTYCZY").SetAsInteger(r.Dotyczy);
            p.FieldByName("SYMBOL").SetAsString(r.Symbol.empty() ? dane.Symbol : r.Symbol);
            p.FieldByName("OPISPK").SetAsString(r.Opis.empty() ? dane.Opis : r.Opis);
            if (r.SrodekTrwaly > 0)
                p.FieldByName("SRODEK").SetAsInteger(r.SrodekTrwaly);
            p.FieldByName("TYPPOZYCJI").SetAsString(dane.TypPozycji);
            p.FieldByName("KLASYFIKACJA").SetAsInteger(r.SumaKlasyfikacji);
            // The country is stored only together with a nonzero foreign amount.
            if (!r.Wlt_kraj.empty() && !(r.Wlt_winien.IsZero() && r.Wlt_ma.IsZero()))
                p.FieldByName("WLT_KRAJ").SetAsString(r.Wlt_kraj);
        }
        // The same additions serve new and merged lines, so in a merged line the factor
        // accumulates along with the amounts.
        p.FieldByName("WSPOLCZYNNIK")
            .SetValue(Variant(Decimal::Sum(FieldDecimal(p, "WSPOLCZYNNIK", kSkalaPozycji), r.Wspolczynnik,
                                           kSkalaPozycji)));
        UstawKwote(p, "WINIEN", Decimal::Sum(FieldDecimal(p, "WINIEN"), r.Winien, 2));
        UstawKwote(p, "MA", Decimal::Sum(FieldDecimal(p, "MA"), r.Ma, 2));
        UstawKwote(p, "WLT_WINIEN", Decimal::Sum(FieldDecimal(p, "WLT_WINIEN"), r.Wlt_winien, 2));
        UstawKwote(p, "WLT_MA", Decimal::Sum(FieldDecimal(p, "WLT_MA"), r.Wlt_ma, 2));
        // Must be read before Post, which ends the insert state.
        const bool nowa = p.State() == TDataSetState::dsInsert;
        p.Post();
        // Registers the new line so that a later row with the same key is added to it instead of
        // making a second line.
        if (nowa && czyszczenie == 0)
            linie[k] = p.GetBookmark();
    }
}

// ---------------------------------------------------------------------------
// The booking symbol

std::string TdmDokumentyKsiegowe::SymbolDekretacji()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Biezacy(h))
        return {};
    // A rule supplied by the context takes precedence over everything below, corrections included.
    if (kontekst_.SymbolDekretacji)
        return kontekst_.SymbolDekretacji(h);
    const bool korekta = TrimmedText(h, "VATKOREKTA") == "T";
    if (korekta && opis_ && opis_->KorektySymbol != "K" &&
        (FieldInt(h, "VATORYGKLUCZ") > 0 || !TrimmedText(h, "VATORYGSYMBOL").empty())) {
        // Starts from the symbol stored in the correction itself, which stays the answer if the
        // corrected document cannot be read.
        std::string wynik = TrimmedText(h, "VATORYGSYMBOL");
        std::int64_t klucz = FieldInt(h, "VATORYGKLUCZ");
        // Along the chain of corrected documents (a loop in the chain ends
        // where it closes).
        for (int krok = 0; klucz > 0 && krok < 1000; ++krok) {
            // If C corrects B and B corrects A, the header of C gives "B", reading B replaces it
            // with "A", and reading A finds no further key, so "A" is returned. The step limit
            // bounds the number of reads.
            query_.QuickExecSQL("SELECT VatOrygKlucz, VatOrygSymbol FROM DokumentyKsiegowe WHERE klucz = ?", {},
                                {Variant(klucz)});
            if (query_.IsEmpty()) {
                query_.Close();
                break;
            }
            const std::int64_t nastepny = FieldInt(query_, "VATORYGKLUCZ");
            // The last document of the chain corrects nothing, so its empty reference must not
            // overwrite the symbol found so far.
            if (nastepny > 0)
                wynik = TrimmedText(query_, "VATORYGSYMBOL");
            query_.Close();
            klucz = nastepny;
        }
        return wynik;
    }
    // The definition's type is preferred and normalised to upper case; the header's own type is
    // used only when no definition is set.
    const std::string typ = opis_ ? UpperCase(Trim(opis_->Typ)) : TrimmedText(h, "TYP");
    if (typ != "F" && typ != "V")
        return TrimmedText(h, "SYMBOL");
    if (typ == "V")
        return TrimmedText(h, "OpisDokumentu");
    if (opis_ && opis_->SymbolDowodu == "O")
        return TrimmedText(h, "OPIS");
    // OpisDokumentu is read only while calculation is enabled. During Dekretuj it is disabled, and
    // the symbol is built from the record instead.
    if (h.QelCalculateDisableCount() == 0)
        return TrimmedText(h, "OpisDokumentu");
    std::string s = SymbolDokumentuKsiegowegoZRekordu(h, query_);
    // Only a symbol built here gets the correction suffix; the values returned earlier are passed
    // on as they are.
    if (korekta)
        s += "/K";
    return s;
}

} // namespace qel
