// The accounting expression evaluator: the value of one expression over a
// period, a subject and an approval filter, from turnovers and balances of
// the books, register and rent sums, the auxiliary register, constants and
// the expressions it combines; every value, account list and balance of
// one computation pass is kept until NoweObliczenia.
#include "PlanKont.h"
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelEwidencjaPomocnicza.h"
#include "QelNumbers.h"
#include "QelProgram.h"
#include "QelSalda.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "dWyrazenia.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace qel {

namespace {

namespace K = KomunikatyWyrazen;

// Unfinished values are kept at this scale; finishing rounds them to the
// expression's own places.
constexpr int kSkala = 6;

// Decimal takes a count of units and a scale, so Decimal(0, kSkala) is zero at six places and
// Decimal(1, 2) is 0.01. The helpers below ask for six-place results, so a chain of them keeps its
// fractions until wykoncz in Oblicz.
Decimal Zero() { return Decimal(0, kSkala); }
Decimal Dod(const Decimal& a, const Decimal& b) { return Decimal::Sum(a, b, kSkala); }
Decimal Odj(const Decimal& a, const Decimal& b) { return Decimal::Difference(a, b, kSkala); }
Decimal Mn(const Decimal& a, const Decimal& b) { return Decimal::Product(a, b, kSkala); }
Decimal Max0(const Decimal& a) { return a < Zero() ? Zero() : a; }
Decimal Min(const Decimal& a, const Decimal& b) { return b < a ? b : a; }
Decimal R2(const Decimal& a) { return a.Rescaled(2); }
Variant Liczba(std::int64_t v) { return Variant(v); }
// Sums reach this code as doubles; fixing them at two places before they are added up keeps binary
// fractions from building into a wrong grosz.
Decimal Kwota(double d) { return Decimal::FromDouble(d, 2); }

int RokZ(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return r;
}

int MiesiacZ(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return m;
}

// rfind with position 0 can match at the start alone, so this is a prefix test that does not
// search the rest of the text.
bool Pierwszy(const std::string& tekst, const char* przedrostek) { return tekst.rfind(przedrostek, 0) == 0; }

// Operations whose value is built from the expression's own argument list. Oblicz tests this set
// before it looks in Pochodne, so a code put in both would be computed from its arguments and its
// row in Pochodne would be ignored.
const std::set<std::string>& Laczace()
{
    static const std::set<std::string> s = {
        "SUM",   "MN",    "$PRZ",  "$PRZ1", "$KU",   "$STR1", "$DW07", "$DW08", "$DW09", "$DW10", "$DW11",
        "$DW12", "$DW13", "$DW15", "$DW17", "$DW18", "$DW19", "$DW20", "$DW22", "$DW24", "$DW25", "$OSPR",
        "$ZW1",  "$ZW2",  "$OD28", "$OD29", "$OD31", "$OD34", "$OD37", "$ZL41", "$ZL42", "$ZLUM", "$INDC",
        "$INKP", "$INOD", "$DN44", "MAX",   "MIN",   "MAXZ",  "MINZ",  "DZ",    "PR"};
    return s;
}

// One derived operation: the codes it reads and its value from theirs.
struct TPochodna {
    const char* kod;
    std::vector<std::string> czyta;
    // The values in v stand in the order of czyta, and the formulas pick them by index. Reordering
    // or inserting a code in czyta means renumbering v[...] in the same row.
    Decimal (*wartosc)(const std::vector<Decimal>& v);
};

Decimal Suma(const std::vector<Decimal>& v)
{
    Decimal s = Zero();
    for (const Decimal& x : v)
        s = Dod(s, x);
    return s;
}

// The order of rows does not matter: Oblicz asks for each input by its code, and an input that is
// itself a row here is computed on the way. An input with no expression comes in as zero.
// Decimal(1, 2) turns a rate into a fraction: $PDOP of 1000 and $STPD of 19 give $KPDT 190.
const std::vector<TPochodna>& Pochodne()
{
    static const std::vector<TPochodna> t = {
        {"$DCH", {"$PRZ", "$KU"}, [](const std::vector<Decimal>& v) { return Max0(Odj(v[0], v[1])); }},
        {"$STR", {"$KU", "$PRZ"}, [](const std::vector<Decimal>& v) { return Max0(Odj(v[0], v[1])); }},
        {"$DCH2", {"$STR", "$DCH", "$STR1"},
         [](const std::vector<Decimal>& v) {
             // With $STR zero the other two add up: $DCH 100 and $STR1 20 give 120.00.
             if (v[0].IsZero())
                 return R2(Dod(v[1], v[2]));
             // With $DCH zero, $STR is taken from $STR1 and the result stops at zero: $STR 30 and
             // $STR1 50 give 20.00, $STR 60 and $STR1 50 give 0. If neither $STR nor $DCH is zero,
             // the value is zero.
             if (v[1].IsZero())
                 return Max0(R2(Odj(v[2], v[0])));
             return Zero();
         }},
        {"$STR2", {"$STR", "$STR1"}, [](const std::vector<Decimal>& v) { return Max0(R2(Odj(v[0], v[1]))); }},
        {"$DW16", {"$DW07", "$DW08", "$DW09", "$DW10", "$DW11", "$DW12", "$DW13", "$DW15"}, Suma},
        {"$DWDW", {"$DW16"}, Suma},
        {"$DW23", {"$DW17", "$DW18", "$DW19", "$DW20", "$DW22"}, Suma},
        {"$DWOD", {"$DW23", "$DCH2", "$DWDW"},
         [](const std::vector<Decimal>& v) { return Max0(Min(v[0], Odj(v[1], v[2]))); }},
        {"$DW26", {"$DW24", "$DW25"}, Suma},
        {"$DWIN", {"$DW26", "$DCH2", "$DWDW", "$DWOD"},
         [](const std::vector<Decimal>& v) { return Max0(Min(v[0], Odj(Odj(v[1], v[2]), v[3]))); }},
        {"$DWR", {"$DWDW", "$DWOD", "$DWIN"}, Suma},
        {"$ZWR", {"$ZW1", "$ZW2"}, Suma},
        {"$PDOP", {"$DCH2", "$DWR", "$OSPR", "$ZWR", "$STR2"},
         [](const std::vector<Decimal>& v) {
             // A positive $DCH2 is lowered by $DWR and $OSPR and raised by $ZWR: 100, 30, 10 and 5
             // give 65.
             if (Zero() < v[0])
                 return Max0(Dod(Odj(Odj(v[0], v[1]), v[2]), v[3]));
             // Otherwise $ZWR counts by what it exceeds $STR2, less $DWR: $ZWR 50, $STR2 20 and
             // $DWR 10 give 20. The test is made on the difference at two places, so an excess
             // that rounds to 0.00 counts as none.
             if (Zero() < R2(Odj(v[3], v[4])))
                 return Max0(Odj(Odj(v[3], v[4]), v[1]));
             return Zero();
         }},
        {"$DPST", {"$STR2", "$DWR", "$OSPR", "$DCH2", "$ZWR"},
         [](const std::vector<Decimal>& v) { return Max0(Odj(Odj(Dod(Dod(v[0], v[1]), v[2]), v[3]), v[4])); }},
        {"$KPDT", {"$PDOP", "$STPD"},
         [](const std::vector<Decimal>& v) { return Mn(Mn(v[0], Decimal(1, 2)), v[1]); }},
        {"$OD38", {"$OD28", "$OD29", "$OD31", "$OD34", "$OD37"}, Suma},
        {"$ODPD", {"$OD38", "$KPDT"}, [](const std::vector<Decimal>& v) { return Max0(Min(v[0], v[1])); }},
        {"$PDOD", {"$KPDT", "$ODPD"}, [](const std::vector<Decimal>& v) { return Odj(v[0], v[1]); }},
        {"$ZLBM", {"$PDOD", "$ZLUM"}, [](const std::vector<Decimal>& v) { return Max0(Odj(v[0], v[1])); }},
        {"$ZLRK", {"$ZLUM", "$ZLBM"}, [](const std::vector<Decimal>& v) { return Max0(Dod(v[0], v[1])); }},
        {"$ZL43", {"$ZL41", "$ZL42"}, [](const std::vector<Decimal>& v) { return Max0(Odj(v[0], v[1])); }},
        {"$ZLOG", {"$ZL43", "$ZLBM"}, [](const std::vector<Decimal>& v) { return Max0(Min(v[0], v[1])); }},
        {"$ZLDZ", {"$ZLBM", "$ZLOG"}, [](const std::vector<Decimal>& v) { return Max0(Odj(v[0], v[1])); }},
        {"$INPD", {"$INDC", "$STPD"},
         [](const std::vector<Decimal>& v) { return Mn(Mn(v[0], Decimal(1, 2)), v[1]); }},
    };
    return t;
}

// Null means the code is not a derived operation; Oblicz then falls through to its zero result.
// The pointer goes into the static table and stays valid.
const TPochodna* ZnajdzPochodna(const std::string& kod)
{
    for (const TPochodna& p : Pochodne())
        if (kod == p.kod)
            return &p;
    return nullptr;
}

// The account list of a period: the groups of keys and subject with their
// turnovers, as read once per pass.
struct TKontaWyrazen : TWpisWykazuWyrazen {
    // The Obl_ fields and Zatwierdzenie are the conditions the list was built under.
    // ObrotyListyKont reuses a list when all of them agree, so a new condition on the rows needs a
    // field here and a place in that comparison.
    int Obl_mp = 0, Obl_mk = 0;
    TDateTime Obl_Poczatek = 0, Obl_koniec = 0;
    std::string Obl_poczSzabl, Obl_klucze, Obl_TypDotyczy;
    std::int64_t Obl_Dotyczy = 0;
    int Zatwierdzenie = -1;
    // One group of keys and subject, with its turnovers already summed for the list's period.
    // Symbol is empty when there is no chart of accounts to look it up in.
    struct Wiersz {
        std::string Klucze, Symbol, TypDotyczy;
        std::int64_t Dotyczy = 0;
        Decimal Winien, Ma;
    };
    std::vector<Wiersz> Tabela;
};

// The year's postings under one subject and approval filter, grouped by
// account, subject, posting month, document month and registration date:
// every account list of the pass over those conditions is summed from them,
// whatever its key prefix and period, and (with no subject) every balance
// by analytic accounts.
struct TObrotyKontRoku : TWpisWykazuWyrazen {
    // These five fields tell one year's read from another. An empty TypDotyczy or a Dotyczy of 0
    // means the read was not narrowed by it, so such an entry holds the postings of all subjects.
    std::int64_t podmiot = 0;
    int rok = 0, zatwierdzenie = -1;
    std::string TypDotyczy;
    std::int64_t Dotyczy = 0;
    struct Grupa {
        int miesiac = -1, MiesiacPozycji = -1;   // -1: null
        // Null keys and blank keys both become an empty string in the map below. This flag keeps
        // them apart, as balances leave out postings whose keys are null.
        bool BezKluczy = false;
        TDateTime dzien = 0;
        Decimal winien, ma;
    };
    // By trimmed keys, subject type and subject, as the grouped statement orders them.
    std::map<std::tuple<std::string, std::string, std::int64_t>, std::vector<Grupa>> grupy;
};

// A remembered balance: wn and ma are the result, the other fields the full set of arguments it
// was computed for, plus the year.
struct TDaneSaldaWyrazenia : TWpisWykazuWyrazen {
    Decimal wn, ma;
    std::string klucze, TypDotyczy;
    std::int64_t Dotyczy = 0;
    int rok = 0;
    TDateTime dzien = 0;
    int DoMiesiaca = 0, zatwierdzenie = 0;
    std::string opr, grupa;
};

// Leaves the key on the nesting list for the duration of a computation.
class TZagniezdzenie {
public:
    // The check comes before the push, so a refused expression adds nothing to the list. If A
    // reads B and B reads A, the second entry of A throws with A's description instead of
    // recursing without end.
    TZagniezdzenie(std::vector<std::string>& lista, const TOpisWyrazenia& ow) : lista_(lista)
    {
        const std::string k = std::to_string(ow.klucz);
        if (std::find(lista_.begin(), lista_.end(), k) != lista_.end())
            throw Error(std::string(K::Rekursja) + ow.opis);
        lista_.push_back(k);
    }
    // Guards are locals of nested calls and end in reverse order, so the last key on the list is
    // this guard's own, also while an exception unwinds. A copy would remove a second key, hence
    // no copying.
    ~TZagniezdzenie() { lista_.pop_back(); }
    TZagniezdzenie(const TZagniezdzenie&) = delete;
    TZagniezdzenie& operator=(const TZagniezdzenie&) = delete;

private:
    std::vector<std::string>& lista_;
};

// SW and SM give the balance on one side, cut off at zero; PSW and PSM keep the sign. With wn 100
// and ma 150: SW 0, SM 50, PSW -50, PSM 50. An unknown side gives zero.
Decimal Strona(const std::string& strona, const Decimal& wn, const Decimal& ma)
{
    if (strona == "W")
        return wn;
    if (strona == "M")
        return ma;
    if (strona == "SW")
        return Max0(Odj(wn, ma));
    if (strona == "SM")
        return Max0(Odj(ma, wn));
    if (strona == "PSW")
        return Odj(wn, ma);
    if (strona == "PSM")
        return Odj(ma, wn);
    return Zero();
}

} // namespace

// The conditions of one request, handed down unchanged to nested expressions except where SRDO
// shifts the period. kon is the first day after the period, and od and doo run from 0 to 13, where
// 0 stands on 1 January and 13 on 31 December.
struct TdmWyrazenia::TParametryObliczenia {
    TDateTime pocz = 0, kon = 0;
    int od = 0, doo = 0;
    std::string typ;
    std::int64_t dotyczy = 0;
    int zatw = 0;
    // Borrowed from the caller of WartoscWyrazenia for the length of that call; null when there is
    // nothing to notify.
    const TOpisObliczeniaWyrazenia* opis = nullptr;
};

// Lists which codes each derived operation reads, so that dependencies can be followed without
// computing anything.
std::vector<std::pair<std::string, std::vector<std::string>>> OperacjePochodneWyrazen()
{
    std::vector<std::pair<std::string, std::vector<std::string>>> r;
    for (const TPochodna& p : Pochodne())
        r.emplace_back(p.kod, p.czyta);
    // The limits of two combining operations read derived values too.
    r.emplace_back("$DW18", std::vector<std::string>{"$DCH2", "$DWDW"});
    // These two lists are written by hand: Oblicz names the same codes directly where it applies
    // the limits. A change there has to be repeated here.
    r.emplace_back("$OSPR", std::vector<std::string>{"$DCH2", "$DWR"});
    return r;
}

// Starts a new pass. Within a pass stored results are returned without reading again, so this has
// to be called before changed postings can show in the values.
void TdmWyrazenia::NoweObliczenia()
{
    // Wartosc trusts a stored value when its licznik equals this counter, so raising it makes the
    // last value of each expression stale at once.
    SetLicznikObliczen(LicznikObliczen() + 1);
    WyczyscWykazKontWyrazen();
    WyczyscWykazSaldWyrazen();
    WyczyscWykazRejestrowWyrazen();
    WyczyscWykazFCZ();
    WyczyscWykazNCZ();
    // The counter alone does not cover these: once an expression gets its first value in the new
    // pass its licznik is current again, and the per-period values of the old pass would be found
    // and returned.
    for (const auto& ow : wykazy_->WykazWyrazen.Opisy())
        ow->WartosciZaOkres.clear();
}

// The entry point for callers; nested expressions go through Wartosc instead. The flag
// wObliczeniu_ refuses a second call while one is running, for example one made from inside
// CalcDesc, since both would share the nesting list and the dataset.
Decimal TdmWyrazenia::WartoscWyrazenia(std::int64_t klucz, TDateTime pocz, TDateTime kon, int OdMiesiaca,
                                       int DoMiesiaca, const std::string& TypDotyczy, std::int64_t dotyczy,
                                       int Zatwierdzenie, const TOpisObliczeniaWyrazenia& CalcDesc)
{
    if (wObliczeniu_)
        throw Error(K::ObliczenieWToku);
    if (LicznikObliczen() == 0)
        NoweObliczenia();   // a fresh description is never taken for a value of this pass
    wObliczeniu_ = true;
    TParametryObliczenia p{pocz, kon, OdMiesiaca, DoMiesiaca, Trim(TypDotyczy), dotyczy, Zatwierdzenie,
                           CalcDesc ? &CalcDesc : nullptr};
    try {
        const Decimal w = Wartosc(klucz, p);
        wObliczeniu_ = false;
        return w;
    } catch (...) {
        // Without this reset one failed expression would block all later calls. Values finished
        // before the failure stay stored for the pass; the failed one was not stamped and is
        // computed again when asked for.
        wObliczeniu_ = false;
        Zagniezdzenie.clear();
        throw;
    }
}

// Returns the pass's stored value or computes and stores it. The match looks at the dates and
// months but not at the subject or the approval filter, so those must stay the same through a
// pass; changing them calls for NoweObliczenia first. An unknown key gives zero.
Decimal TdmWyrazenia::Wartosc(std::int64_t klucz, const TParametryObliczenia& p)
{
    TPOpisWyrazenia ow = WyszukajWyrazenie(klucz);
    if (!ow)
        return Zero();
    if (ow->licznik == LicznikObliczen()) {
        // The description itself holds the latest value, which serves repeated requests for one
        // period; values for other periods are looked up in the list after it.
        if (ow->pocz == p.pocz && ow->kon == p.kon && ow->odMiesiaca == p.od && ow->doMiesiaca == p.doo)
            return ow->wartosc;
        for (const auto& w : ow->WartosciZaOkres)
            if (w->pocz == p.pocz && w->kon == p.kon && w->odMiesiaca == p.od && w->doMiesiaca == p.doo)
                return w->wartosc;
    }
    // The description is stamped after Oblicz returns, so an exception leaves no half-made value
    // behind.
    const Decimal wynik = Oblicz(*ow, p);
    ow->licznik = LicznikObliczen();
    ow->pocz = p.pocz;
    ow->kon = p.kon;
    ow->odMiesiaca = p.od;
    ow->doMiesiaca = p.doo;
    ow->wartosc = wynik;
    // The fields above are overwritten by the next period, so each value is kept here as well.
    // SRDO, which asks for its argument over two periods, finds both again this way.
    auto z = std::make_unique<TWartoscWyrazeniaZaOkres>();
    z->pocz = p.pocz;
    z->kon = p.kon;
    z->odMiesiaca = p.od;
    z->doMiesiaca = p.doo;
    z->wartosc = wynik;
    ow->WartosciZaOkres.push_back(std::move(z));
    return wynik;
}

// Reads an expression by its operation code under the same conditions. What comes back is its
// finished value, with that expression's coefficient and rounding applied; a code no expression
// has gives zero.
Decimal TdmWyrazenia::WartoscOperacji(const std::string& opr, const TParametryObliczenia& p)
{
    const std::int64_t klucz = WyszukajKluczWyrazenia("", opr);
    return klucz > 0 ? Wartosc(klucz, p) : Zero();
}

// The MiesiacPrzetwarzany hook goes first, then the program's processed month. With neither the
// answer is 0, which the period functions read as the opening of the year.
int TdmWyrazenia::MiesiacSST() const
{
    if (MiesiacPrzetwarzany)
        return MiesiacPrzetwarzany();
    TQelProgram* program = roczne_ ? roczne_->Program() : nullptr;
    return program ? program->GetProcessedMonth() : 0;
}

void TdmWyrazenia::PobierzPoczatekOkresu(const std::string& okres, TDateTime& poczatek, std::uint16_t& mp)
{
    if (okres.empty() || okres == "???") {
        // The caller's date is used as it stands, so it has to lie in the year being computed; a
        // date of another year throws.
        if (RokZ(poczatek) != rok_)
            throw Error(K::RokPoczatkowy);
        const bool styczen = DateOf(poczatek) == EncodeDate(rok_, 1, 1);
        const bool grudzien = DateOf(poczatek) == EncodeDate(rok_, 12, 31);
        // Months 0 and 13 share their dates with January and December. They are kept when the date
        // fits them, as taking the month from the date would turn 0 into 1 and 13 into 12.
        if (!(mp == 0 && styczen) && !(mp == 13 && grudzien))
            mp = static_cast<std::uint16_t>(MiesiacZ(poczatek));
        return;
    }
    int m = 0;
    if (okres == "SST")
        m = MiesiacSST();
    else
        m = static_cast<int>(StrToIntDef(okres.substr(1), 0));
    // Text that is not a number also arrives here as 0, so a bad code means the opening of the
    // year, not an error.
    if (m < 0 || m > 13)
        m = 0;
    poczatek = m == 0 ? EncodeDate(rok_, 1, 1) : m == 13 ? EncodeDate(rok_, 12, 31) : EncodeDate(rok_, m, 1);
    mp = static_cast<std::uint16_t>(m);
}

// The counterpart for the end of a period. koniec is exclusive, the first day after the period:
// "M3" gives 1 April and month 3.
void TdmWyrazenia::PobierzKoniecOkresu(const std::string& okres, TDateTime& koniec, std::uint16_t& mk)
{
    if (okres.empty() || okres == "???") {
        // One day is taken off because the end is exclusive: a period closing on 31 December has
        // koniec on 1 January of the next year and still belongs to this one.
        if (RokZ(koniec - 1) != rok_)
            throw Error(K::RokKoncowy);
        return;
    }
    int m = 0;
    if (okres == "SST")
        m = MiesiacSST();
    else
        m = static_cast<int>(StrToIntDef(okres.substr(1), 0));
    if (m < 0 || m > 13)
        m = 0;
    // Month 0 covers 1 January alone, so it ends on the 2nd. Months 12 and 13 end on the same day
    // and differ only by mk.
    if (m == 0)
        koniec = EncodeDate(rok_, 1, 2);
    else if (m >= 12)
        koniec = EncodeDate(rok_ + 1, 1, 1);
    else
        koniec = EncodeDate(rok_, m + 1, 1);
    mk = static_cast<std::uint16_t>(m);
}

// Gives the debit and credit balance of the accounts under a key. SLD and SLK are read from the
// database by SaldoRozrachunkow; other operations are summed from the year's postings in memory.
// Either result is stored under all the arguments, so a repeated question costs no read.
void TdmWyrazenia::SaldoKontaWyrazenia(const std::string& klucz, const std::string& TypDotyczy,
                                       std::int64_t dotyczy, TDateTime dzien, int DoMiesiaca, Decimal& wn,
                                       Decimal& ma, const std::string& opr, int Zatwierdzenie,
                                       const std::string& AGrupa)
{
    for (const auto& e : wykazy_->WykazSaldWyrazen) {
        const auto* s = static_cast<const TDaneSaldaWyrazenia*>(e.get());
        if (s->klucze == klucz && s->TypDotyczy == TypDotyczy && s->Dotyczy == dotyczy && s->rok == rok_ &&
            s->dzien == dzien && s->DoMiesiaca == DoMiesiaca && s->zatwierdzenie == Zatwierdzenie &&
            s->opr == opr && s->grupa == AGrupa) {
            wn = s->wn;
            ma = s->ma;
            return;
        }
    }
    double w = 0, m = 0;
    if (opr == "SLD" || opr == "SLK") {
        ++odczyty_;
        SaldoRozrachunkow(obliczenia_, podmiot_, klucz, TypDotyczy, dotyczy, rok_, dzien, DoMiesiaca, w, m,
                          opr == "SLK", Zatwierdzenie, opr == "SLK" ? AGrupa : std::string());
    } else {
        // Postings whose keys hold the key, up to the posting month and
        // registered before the day; an account with a debit balance adds to
        // Wn, one with a credit balance to Ma. The year's postings are read
        // once a pass, shared with the account lists.
        const auto& rok = static_cast<const TObrotyKontRoku&>(ObrotyKontRoku("", 0, Zatwierdzenie));
        // Balances are struck per account, not per subject, so groups with the same keys are added
        // together first. Accounts with 100/40 and 10/30 then give Wn 60 and Ma 20, not 110 and 70
        // and not a net 40.
        std::map<std::string, std::pair<Decimal, Decimal>> konta;
        for (const auto& [konto, grupy] : rok.grupy) {
            // The key may stand anywhere in the key string, so a parent's key collects the
            // accounts below it: ";000012;" is found in ";000012;000345;".
            if (std::get<0>(konto).find(klucz) == std::string::npos)
                continue;
            auto& [kw, km] = konta.try_emplace(std::get<0>(konto), Decimal(0, 2), Decimal(0, 2)).first->second;
            for (const TObrotyKontRoku::Grupa& g : grupy) {
                // A negative DoMiesiaca sets no month limit. Postings with null keys or a null
                // month are left out either way, and the day itself is excluded.
                if (g.BezKluczy || g.MiesiacPozycji < 0 || (DoMiesiaca >= 0 && g.MiesiacPozycji > DoMiesiaca) ||
                    !(g.dzien < dzien))
                    continue;
                kw = Decimal::Sum(kw, g.winien, 2);
                km = Decimal::Sum(km, g.ma, 2);
            }
        }
        for (const auto& [konto, sumy] : konta) {
            const double kw = sumy.first.ToDouble(), km = sumy.second.ToDouble();
            if (kw > km)
                w = RoundValue(2, w + (kw - km));
            else
                m = RoundValue(2, m + (km - kw));
        }
    }
    auto s = std::make_unique<TDaneSaldaWyrazenia>();
    // The caller gets the same two-place amounts that are stored, so the first answer and the
    // repeated ones are equal.
    s->wn = wn = Kwota(w);
    s->ma = ma = Kwota(m);
    s->klucze = klucz;
    s->TypDotyczy = TypDotyczy;
    s->Dotyczy = dotyczy;
    s->rok = rok_;
    s->dzien = dzien;
    s->DoMiesiaca = DoMiesiaca;
    s->zatwierdzenie = Zatwierdzenie;
    s->opr = opr;
    s->grupa = AGrupa;
    wykazy_->WykazSaldWyrazen.push_back(std::move(s));
}

// Finds or reads the year's postings for one subject and filter. The result is owned by the list
// through a unique_ptr, so the reference survives later additions to the list. Callers cast it
// back to TObrotyKontRoku, so no other type may be put there.
const TWpisWykazuWyrazen& TdmWyrazenia::ObrotyKontRoku(const std::string& td, std::int64_t d, int Zatwierdzenie)
{
    for (const auto& e : wykazy_->WykazObrotowKontRoku) {
        const auto* r = static_cast<const TObrotyKontRoku*>(e.get());
        if (r->podmiot == podmiot_ && r->rok == rok_ && r->zatwierdzenie == Zatwierdzenie &&
            r->TypDotyczy == td && r->Dotyczy == d)
            return *e;
    }
    auto r = std::make_unique<TObrotyKontRoku>();
    r->podmiot = podmiot_;
    r->rok = rok_;
    r->zatwierdzenie = Zatwierdzenie;
    r->TypDotyczy = td;
    r->Dotyczy = d;
    std::string sql = "SELECT P.Klucze, P.TypDotyczy, P.Dotyczy, P.Miesiac AS MP, D.Miesiac, D.Data_rej, "
                      "SUM(P.Winien) AS W, SUM(P.Ma) AS M FROM PozDokumentowKsiegowych P JOIN DokumentyKsiegowe D "
                      "ON D.Klucz = P.Dokument WHERE D.Rok = ? AND D.Data_rej IS NOT NULL AND " +
                      WarunekPodmiotuFinansowego(podmiot_, "P");
    // Parameters are matched to the question marks by position: year, then subject type, then
    // subject. The company and approval conditions are joined as text and add none, so a new
    // condition with a parameter must be added to both in the same place.
    std::vector<Variant> par{Liczba(rok_)};
    if (const std::string z = WarunekZatwierdzenia(Zatwierdzenie); !z.empty())
        sql += " AND " + z;
    if (!td.empty()) {
        sql += " AND P.TypDotyczy = ?";
        par.emplace_back(td);
    }
    if (d > 0) {
        sql += " AND P.Dotyczy = ?";
        par.emplace_back(d);
    }
    // Months and registration dates stay in the grouping so that one read can later be cut to
    // different periods.
    sql += " GROUP BY P.Klucze, P.TypDotyczy, P.Dotyczy, P.Miesiac, D.Miesiac, D.Data_rej";
    ++odczyty_;
    obliczenia_.QuickExecSQL(sql, {}, par);
    for (obliczenia_.First(); !obliczenia_.Eof(); obliczenia_.Next()) {
        TObrotyKontRoku::Grupa g;
        auto miesiac = [&](const char* pole) {
            DataSetField& f = obliczenia_.FieldByName(pole);
            return f.IsNull() ? -1 : static_cast<int>(f.AsInteger());
        };
        g.miesiac = miesiac("MIESIAC");
        g.MiesiacPozycji = miesiac("MP");
        g.BezKluczy = obliczenia_.FieldByName("KLUCZE").IsNull();
        g.dzien = obliczenia_.FieldByName("DATA_REJ").AsDateTime();
        g.winien = Kwota(obliczenia_.FieldByName("W").AsFloat());
        g.ma = Kwota(obliczenia_.FieldByName("M").AsFloat());
        // Keys that differ only in outer blanks meet in one entry here, and each entry collects a
        // group for every month and date, hence push_back rather than assignment.
        r->grupy[{Trim(obliczenia_.FieldByName("KLUCZE").AsString()),
                  Trim(obliczenia_.FieldByName("TYPDOTYCZY").AsString()), obliczenia_.FieldByName("DOTYCZY").AsInteger()}]
            .push_back(g);
    }
    obliczenia_.Close();
    // The entry joins the list once it has been read in full; a failed read leaves nothing that
    // could pass for a complete year. An empty year is kept too and is not read again.
    wykazy_->WykazObrotowKontRoku.push_back(std::move(r));
    return *wykazy_->WykazObrotowKontRoku.back();
}

// Sums turnovers, or with salda balances, over the accounts an expression's template or keys
// select. First it finds or builds the account list for the period, then it picks from that list
// the rows this expression wants.
void TdmWyrazenia::ObrotyListyKont(TOpisWyrazenia& ow, const TParametryObliczenia& p, std::uint16_t mp,
                                   std::uint16_t mk, TDateTime poczatek, TDateTime koniec, bool salda, Decimal& wn,
                                   Decimal& ma)
{
    // The caller's subject goes first and the expression's own fills in what the caller left
    // empty, except that an expression marked "B" lends neither its type nor its subject.
    const std::string td = p.typ.empty() && ow.TypDotyczy != "B" ? ow.TypDotyczy : p.typ;
    const std::int64_t d = p.dotyczy == 0 && ow.TypDotyczy != "B" ? ow.dotyczy : p.dotyczy;
    const bool podmiot = !td.empty() && d > 0;
    std::string prefiks;
    // The literal start of the template, up to the first blank, "?" or "|": "201-?-?" gives
    // "201-". A template with ";" has no single start, so the prefix stays empty and the list is
    // not narrowed by it.
    if (!podmiot && ow.szablon.find(';') == std::string::npos)
        prefiks = ow.szablon.substr(0, ow.szablon.find_first_of(" ?|"));
    const TDateTime dp = DateOf(poczatek), dk = DateOf(koniec);
    TKontaWyrazen* lista = nullptr;
    for (const auto& e : wykazy_->WykazKontWyrazen) {
        auto* k = static_cast<TKontaWyrazen*>(e.get());
        if (k->Obl_mp == mp && k->Obl_mk == mk && k->Obl_Poczatek == dp && k->Obl_koniec == dk &&
            k->Obl_poczSzabl == prefiks && k->Obl_klucze == ow.klucze && k->Obl_TypDotyczy == td &&
            k->Obl_Dotyczy == d && k->Zatwierdzenie == p.zatw) {
            lista = k;
            break;
        }
    }
    if (!lista) {
        auto k = std::make_unique<TKontaWyrazen>();
        k->Obl_mp = mp;
        k->Obl_mk = mk;
        k->Obl_Poczatek = dp;
        k->Obl_koniec = dk;
        k->Obl_poczSzabl = prefiks;
        k->Obl_klucze = ow.klucze;
        k->Obl_TypDotyczy = td;
        k->Obl_Dotyczy = d;
        k->Zatwierdzenie = p.zatw;
        std::string kluczePrefiks = ow.klucze;
        // Explicit keys win; otherwise the chart may turn a single template into a key prefix. If
        // this stays empty, starts_with accepts all accounts and the symbol check below does the
        // narrowing.
        if (kluczePrefiks.empty() && !podmiot && ow.szablon.find(';') == std::string::npos && plan_)
            kluczePrefiks = plan_->SzablonDoKluczy(ow.szablon, td, d);
        const auto& rok = static_cast<const TObrotyKontRoku&>(ObrotyKontRoku(td, d, p.zatw));
        for (const auto& [konto, grupy] : rok.grupy) {
            if (!std::get<0>(konto).starts_with(kluczePrefiks))
                continue;
            TKontaWyrazen::Wiersz w;
            w.Winien = Decimal(0, 2);
            w.Ma = Decimal(0, 2);
            for (const TObrotyKontRoku::Grupa& g : grupy) {
                // Months are inclusive at both ends, dates take in the first day and leave out the
                // last. A posting must satisfy both, which is how months 0 and 13 are told from
                // January and December.
                if (g.miesiac < 0 || g.miesiac < mp || g.miesiac > mk || g.dzien < dp || !(g.dzien < dk))
                    continue;
                w.Winien = Decimal::Sum(w.Winien, g.winien, 2);
                w.Ma = Decimal::Sum(w.Ma, g.ma, 2);
            }
            // Accounts with no turnover on either side are not listed, so they contribute no
            // balance either when salda is set.
            if (w.Winien.IsZero() && w.Ma.IsZero())
                continue;
            w.Klucze = std::get<0>(konto);
            w.TypDotyczy = std::get<1>(konto);
            w.Dotyczy = std::get<2>(konto);
            w.Symbol = plan_ ? Trim(plan_->SymbolKontaZKluczy(w.Klucze, w.TypDotyczy, w.Dotyczy)) : std::string();
            if (!podmiot && !prefiks.empty() && !ZgodnyZSzablonem(w.Symbol, prefiks))
                continue;
            k->Tabela.push_back(std::move(w));
        }
        lista = k.get();
        wykazy_->WykazKontWyrazen.push_back(std::move(k));
    }
    // With neither a template nor a complete subject there is nothing to choose by, and all rows
    // of the list count.
    const bool filtr = !ow.szablon.empty() || podmiot;
    wn = Decimal(0, 2);
    ma = Decimal(0, 2);
    for (const TKontaWyrazen::Wiersz& w : lista->Tabela) {
        if (filtr) {
            if (!td.empty() && w.TypDotyczy != td)
                continue;
            if (d != 0 && w.Dotyczy != d)
                continue;
            if (!(!ow.klucze.empty() && w.Klucze == ow.klucze) && !ZgodnyZSzablonem(w.Symbol, ow.szablon))
                continue;
        }
        Decimal a = w.Winien, b = w.Ma;
        // For balances the turnovers served just to find the accounts; both amounts are replaced
        // before they are added.
        if (salda)
            SaldoKontaWyrazenia(w.Klucze, w.TypDotyczy, w.Dotyczy, koniec, mk, a, b, ow.operacja, p.zatw, "");
        wn = Decimal::Sum(wn, a, 2);
        ma = Decimal::Sum(ma, b, 2);
    }
}

// Computes one expression by its operation code, without looking for a stored value of it. The
// order of the branches matters: exact codes come before the prefix tests that would also match
// them. What no branch takes, such as INT with two arguments, ends as zero.
Decimal TdmWyrazenia::Oblicz(TOpisWyrazenia& ow, const TParametryObliczenia& p)
{
    // Reached only when a value is really computed, so stored values are not announced.
    if (p.opis && *p.opis)
        (*p.opis)(ow.nazwa);
    const std::string& opr = ow.operacja;
    std::uint16_t mp = static_cast<std::uint16_t>(std::clamp(p.od, 0, 13));
    std::uint16_t mk = static_cast<std::uint16_t>(std::clamp(p.doo, 0, 13));
    TDateTime poczatek = p.pocz, koniec = p.kon;
    const TDateTime styczen = EncodeDate(RokZ(p.pocz), 1, 1);
    const int miejsca = std::clamp(ow.zaokraglenie, 0, kSkala);
    // The coefficient is applied before rounding, so no precision is lost between them: 1234.56
    // with 0.5 and no decimal places gives 617.28, then 617. A coefficient of 0 means none is set,
    // not a multiplication by zero.
    auto wykoncz = [&](Decimal x) {
        if (ow.wspolczynnik != 0)
            x = Mn(x, Decimal::FromDouble(ow.wspolczynnik, kSkala));
        return x.Rescaled(miejsca);
    };
    const std::string td = p.typ.empty() && ow.TypDotyczy != "B" ? ow.TypDotyczy : p.typ;
    const std::int64_t d = p.dotyczy == 0 && ow.TypDotyczy != "B" ? ow.dotyczy : p.dotyczy;
    // Evaluates an argument under this expression's conditions, its sign applied to the argument's
    // finished value.
    auto argument = [&](const TOPisArgumentu& a) {
        const Decimal v = Wartosc(a.argument, p);
        return a.znak == "-" ? v.Negated() : v;
    };

    // These two codes also begin with "RJ" and must be taken before the register branch. RJPRO is
    // the remainder to 100: a percentage of 20 gives 80. Neither coefficient nor rounding is
    // applied.
    if (opr == "RJPRK" || opr == "RJPRO") {
        const Decimal proc = roczne_ ? roczne_->ProcentKosztow() : Decimal(0, 2);
        return opr == "RJPRK" ? proc : Decimal::Difference(Decimal(100, 0), proc, proc.Scale());
    }
    if (opr == "VAT7") {
        PobierzPoczatekOkresu(ow.pocz_okresu, poczatek, mp);
        PobierzKoniecOkresu(ow.kon_okresu, koniec, mk);
        ++odczyty_;
        return Kwota(SumaPolaRejestrowVAT(obliczenia_, ow.ewidencja, RokZ(p.pocz), mp, mk));
    }
    if (Pierwszy(opr, "RJ") || Pierwszy(opr, "FCZ") || Pierwszy(opr, "NCZ")) {
        // Registers are taken for one month, so just the start of the period is resolved. A code
        // PoleRejestruWyrazenia does not know gives zero.
        PobierzPoczatekOkresu(ow.pocz_okresu, poczatek, mp);
        TPDaneRejestrowWyrazenia r =
            Pierwszy(opr, "RJ")    ? RejestrWyrazenia(mp, ow.rejestry, ow.rozl_vat, ow.rodzaj_vat, ow.wierszVat7, p.zatw)
            : Pierwszy(opr, "FCZ") ? RejestrFCZ(mp)
                                   : RejestrNCZ(mp);
        Decimal x = Zero();
        if (!PoleRejestruWyrazenia(opr, *r, x))
            return Decimal(0, miejsca);
        return wykoncz(x);
    }
    if (opr == "OBR") {
        PobierzPoczatekOkresu(ow.pocz_okresu, poczatek, mp);
        PobierzKoniecOkresu(ow.kon_okresu, koniec, mk);
        Decimal wn, ma;
        // With explicit keys the turnovers are read directly for this expression; a template goes
        // through the account list, which other expressions of the pass can share.
        if (!ow.klucze.empty()) {
            double w = 0, m = 0;
            ++odczyty_;
            ObrotyZaOkres(obliczenia_, podmiot_, ow.klucze, td, d, poczatek, koniec, mp, mk, w, m,
                          WarunekZatwierdzenia(p.zatw));
            wn = Kwota(w);
            ma = Kwota(m);
        } else {
            ObrotyListyKont(ow, p, mp, mk, poczatek, koniec, false, wn, ma);
        }
        return wykoncz(Strona(ow.strona, wn, ma));
    }
    if (opr == "POBR") {
        // The mean of two cumulative turnovers, both counted from the opening of the year: one up
        // to the start of the period, one up to its end. 100 at the start and 300 at the end give
        // 200.
        Decimal suma = Zero();
        for (int i = 0; i < 2; ++i) {
            // The end is exclusive, so one day is added to take in the first day of the period.
            // Month 0 is raised to 1 so that the postings of January are within reach.
            TDateTime kon = i == 0 ? p.pocz + 1 : p.kon;
            std::uint16_t m = static_cast<std::uint16_t>(i == 0 ? (p.od == 0 ? 1 : p.od) : p.doo);
            TDateTime pocz = styczen;
            std::uint16_t m0 = 0;
            PobierzPoczatekOkresu("M0", pocz, m0);
            PobierzKoniecOkresu(i == 0 ? ow.pocz_okresu : ow.kon_okresu, kon, m);
            Decimal wn, ma;
            ObrotyListyKont(ow, p, 0, m, pocz, kon, false, wn, ma);
            suma = Dod(suma, Strona(ow.strona, wn, ma));
        }
        return wykoncz(Decimal::Quotient(suma, Decimal(2, 0), kSkala));
    }
    if (opr == "SLD" || opr == "SLK" || opr == "SLA") {
        mp = 0;
        PobierzKoniecOkresu(ow.kon_okresu, koniec, mk);
        Decimal wn, ma;
        if (!ow.klucze.empty())
            SaldoKontaWyrazenia(ow.klucze, td, d, koniec, mk, wn, ma, opr, p.zatw, ow.ewidencja);
        else
            ObrotyListyKont(ow, p, 0, mk, p.pocz, koniec, true, wn, ma);
        return wykoncz(Strona(ow.strona, wn, ma));
    }
    // The mean of one argument's values at the start and at the end of the period, each computed
    // from 1 January. For April to June the first covers months 0 to 4 but stops after the start
    // day, the second months 0 to 6.
    if (opr == "SRDO") {
        if (ow.argumenty.size() != 1)
            return Decimal(0, miejsca);
        TZagniezdzenie z(Zagniezdzenie, ow);
        TParametryObliczenia a = p;
        a.pocz = styczen;
        a.od = 0;
        a.kon = p.pocz + 1;
        a.doo = p.od == 0 ? 1 : p.od;
        const Decimal v1 = Wartosc(ow.argumenty[0]->argument, a);
        a.kon = p.kon;
        a.doo = p.doo;
        const Decimal v2 = Wartosc(ow.argumenty[0]->argument, a);
        const Decimal v = wykoncz(Decimal::Quotient(Dod(v1, v2), Decimal(2, 0), kSkala));
        // The sign is applied after rounding and the coefficient, to the mean as a whole.
        return ow.argumenty[0]->znak == "-" ? v.Negated() : v;
    }
    if (Laczace().count(opr)) {
        if ((opr == "DZ" || opr == "PR") && ow.argumenty.size() != 2)
            return Decimal(0, miejsca);
        TZagniezdzenie z(Zagniezdzenie, ow);
        const bool pochodna = opr[0] == '$';
        // A plain combination tied to a subject is zero for any other subject. The "$" codes are
        // exempt and are computed whatever subject is asked for.
        if (!pochodna && ow.dotyczy > 0 && p.dotyczy != ow.dotyczy)
            return Decimal(0, miejsca);
        Decimal wynik = Decimal(0, miejsca);
        const bool sumuje = opr == "SUM" || pochodna;
        // MAXZ and MINZ compare with the zero start value, while MAX and MIN start from their
        // first argument: for -5 and -2 MAXZ gives 0 and MAX gives -2.
        const bool odZera = opr == "MAXZ" || opr == "MINZ";
        bool pierwszy = true;
        for (const auto& a : ow.argumenty) {
            const Decimal v = argument(*a);
            if (sumuje) {
                // Sums are kept at the expression's own places from the start, unlike the products
                // and quotients below, which stay at six until the end.
                wynik = Decimal::Sum(wynik, v, miejsca);
            } else if (odZera) {
                if (opr == "MAXZ" ? wynik < v : v < wynik)
                    wynik = v;
            } else if (pierwszy) {
                wynik = v;
            } else if (opr == "MN") {
                wynik = Mn(wynik, v);
            } else if (opr == "DZ") {
                wynik = v.IsZero() ? Zero() : Decimal::Quotient(wynik, v, kSkala);
            } else if (opr == "PR") {
                // The first argument as a percentage of the second: 30 and 120 give 25. It
                // multiplies before dividing to keep the digits, and a zero divisor gives zero, as
                // for DZ.
                wynik = v.IsZero() ? Zero() : Decimal::Quotient(Mn(wynik, Decimal(100, 0)), v, kSkala);
            } else if (opr == "MAX") {
                if (wynik < v)
                    wynik = v;
            } else if (opr == "MIN") {
                if (v < wynik)
                    wynik = v;
            }
            pierwszy = false;
        }
        // These two sums are capped. $DW18 may reach a tenth of $DCH2 less $DWDW: with $DCH2 1000,
        // $DWDW 30 and arguments of 90 the result is 70. $OSPR is capped by $DCH2 less $DWR. A
        // negative cap gives zero.
        if (opr == "$DW18" || opr == "$OSPR") {
            const Decimal dch2 = WartoscOperacji("$DCH2", p);
            const Decimal c = opr == "$DW18" ? Odj(Mn(dch2, Decimal(1, 1)), WartoscOperacji("$DWDW", p))
                                             : Odj(dch2, WartoscOperacji("$DWR", p));
            wynik = Max0(Min(c, wynik));
        }
        return wykoncz(wynik);
    }
    if ((opr == "INT" || opr == "FRAC") && ow.argumenty.size() == 1) {
        TZagniezdzenie z(Zagniezdzenie, ow);
        const Decimal v = argument(*ow.argumenty[0]).Rescaled(kSkala);
        std::int64_t jednostka = 1;
        for (int i = 0; i < kSkala; ++i)
            jednostka *= 10;
        // Integer division of the units cuts towards zero, so INT of -2.75 is -2 and FRAC is
        // -0.75; the two parts add up to the argument.
        const Decimal calosc((v.Units() / jednostka) * jednostka, kSkala);
        return wykoncz(opr == "INT" ? calosc : Odj(v, calosc));
    }
    if (opr == "IF" && ow.argumenty.size() > 1) {
        TZagniezdzenie z(Zagniezdzenie, ow);
        const Decimal warunek = argument(*ow.argumenty[0]);
        // A condition above zero picks the second argument; zero or less picks the third, or zero
        // if there is none. The branch not picked is not evaluated, so its errors and reads do not
        // occur.
        const std::size_t i = Zero() < warunek ? 1 : 2;
        return wykoncz(i < ow.argumenty.size() ? argument(*ow.argumenty[i]) : Zero());
    }
    if (opr == "EWP" || opr == "PEWP" || opr == "SEWP") {
        // The unit is the expression's own "M" subject or, failing that, the caller's. EWP and
        // PEWP give zero without one.
        std::int64_t jednostka = 0;
        if (ow.TypDotyczy == "M" && ow.dotyczy > 0)
            jednostka = ow.dotyczy;
        else if (p.typ == "M" && p.dotyczy > 0)
            jednostka = p.dotyczy;
        // The total belongs to no unit: it is given when the expression names no subject or names
        // the very one the caller asks for.
        const bool sewp = opr == "SEWP" && ((ow.TypDotyczy.empty() && ow.dotyczy == 0) ||
                                            (!ow.TypDotyczy.empty() && ow.dotyczy != 0 &&
                                             ow.TypDotyczy == p.typ && ow.dotyczy == p.dotyczy));
        if (opr == "SEWP" ? !sewp : jednostka == 0)
            return Decimal(0, miejsca);
        PobierzPoczatekOkresu(ow.pocz_okresu, poczatek, mp);
        PobierzKoniecOkresu(ow.kon_okresu, koniec, mk);
        ++odczyty_;
        auto liczba = [](double x) { return Decimal::FromDouble(x, kSkala); };
        if (opr == "EWP")
            return wykoncz(
                liczba(WartoscEwidencjiPomocniczej(obliczenia_, ow.ewidencja, jednostka, true, poczatek, koniec)));
        const Decimal razem = liczba(SumaEwidencjiPomocniczej(obliczenia_, ow.ewidencja, poczatek, koniec));
        if (opr == "SEWP")
            return wykoncz(razem);
        // The total is the divisor below, so a zero or negative one ends here with zero.
        if (!(Zero() < razem))
            return Decimal(0, miejsca);
        const Decimal jej =
            liczba(WartoscEwidencjiPomocniczej(obliczenia_, ow.ewidencja, jednostka, true, poczatek, koniec));
        // The share of all the others, not of the unit itself: a total of 200 with 50 for the unit
        // gives 75.
        return wykoncz(Decimal::Quotient(Mn(Odj(razem, jej), Decimal(100, 0)), razem, kSkala));
    }
    // The end is exclusive, so the plain difference counts both the first and the last day: 1
    // March to 1 April is 31.
    if (opr == "DOKR")
        return wykoncz(Decimal(static_cast<std::int64_t>(DateOf(p.kon) - DateOf(p.pocz)), 0));
    // The value is the coefficient itself, at six places. wykoncz is passed over because it would
    // multiply by the same coefficient once more and round.
    if (opr == "CNST" || opr == "$STPD")
        return Decimal::FromDouble(ow.wspolczynnik, kSkala);
    if (const TPochodna* pd = ZnajdzPochodna(opr)) {
        // Derived operations read their inputs by operation code; they go on
        // the nesting list too, so a cycle through them stops.
        TZagniezdzenie z(Zagniezdzenie, ow);
        // Filled in the order of czyta, which is what the row's formula counts on.
        std::vector<Decimal> v;
        for (const std::string& c : pd->czyta)
            v.push_back(WartoscOperacji(c, p));
        return wykoncz(pd->wartosc(v));
    }
    return Decimal(0, miejsca);
}

} // namespace qel
