// The booking lines of the accounting document module: their shown values,
// the forms of opening, numbering, appending, the checks and completions
// before a line is posted, the carrying of every change into the header's
// totals, saving, deleting and the group operations.
#include "dDokumentyKsiegowe.h"

#include "PlanKont.h"
#include "PolaDokumentowKsiegowych.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelModuleWork.h"
#include "QelSalda.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dWyrazenia.h"

#include <tuple>

namespace qel {

namespace P = KomunikatyPozycji;

namespace {

constexpr int kDostawcaPozycji = 1;   // the lines' provider among the module's
const char* const kKolumnyKwot[] = {"WINIEN", "MA", "WLT_WINIEN", "WLT_MA"};

void UstawKwote(TQelClientDataSet& ds, const char* pole, const Decimal& d) { ds.FieldByName(pole).SetValue(Variant(d)); }

// Subject types, as held in TYPDOTYCZY, whose lines go through the one-currency test in
// PozycjaPrzedZapisem and the interest-note guard. The comparison is exact, so callers pass
// trimmed text.
bool Rozrachunkowy(const std::string& typ) { return typ == "K" || typ == "C" || typ == "P"; }

// Document types, not subject types: "K" here has nothing to do with the "K" of Rozrachunkowy. For
// these documents a line's amounts are carried into DokumentyKasyBanku as well as into the header.
bool KasaLubBank(const std::string& typ) { return typ == "K" || typ == "B"; }

// Apostrophes become blanks; trimmed.
std::string SymbolBezApostrofow(std::string s)
{
    for (char& c : s)
        if (c == '\'')
            c = ' ';
    // Trimming comes after the replacement, so an apostrophe at either end vanishes with the
    // blanks: "'FV'12'" becomes "FV 12".
    return Trim(s);
}

// True when the conversion to plain letters would change the text, so this test and the later
// replacement agree on what counts as a Polish letter.
bool MaPolskieZnaki(const std::string& s) { return PlainLatinLetters(s) != s; }

} // namespace

// ---------------------------------------------------------------------------
// The dataset's fields and events

void TdmDokumentyKsiegowe::PodlaczPozycje()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    // These fields are calculated, not columns of the table; OnCalcFields below fills them for the
    // line being shown.
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"SymbolKonta", TFieldType::ftString, 40},   {"NazwaKonta", TFieldType::ftString, 200},
             {"Bilans", TFieldType::ftString, 1},         {"Ewidencja", TFieldType::ftBoolean, 0},
             {"OpisDotyczy", TFieldType::ftString, 100},  {"TypPozycjiZKonta", TFieldType::ftString, 1},
             {"WskAutomatu", TFieldType::ftString, 7},    {"Wlt_opis", TFieldType::ftString, 25},
             {"OpisDokumentu", TFieldType::ftString, 40}})
        p.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    // Each entry pairs a calculated field with the stored columns it is declared to depend on,
    // separated by semicolons.
    p.SetQelCalcDependency({"SymbolKonta=Klucze;TypDotyczy;Dotyczy;Srodek", "WskAutomatu=LpDefinicji",
                            "Wlt_opis=Wlt_winien;Wlt_ma;Wlt_kraj", "OpisDokumentu=Dokument"});
    p.OnCalcFields = [this](TQelFields& pola) { ObliczPolaPozycjiDokumentu(pola, *kontekstPol_, PlanKont()); };
    p.OnFilterRecord = [this](TQelClientDataSet& ds) {
        const std::string klucze = TrimmedText(ds, "KLUCZE");
        // A filter value of 0 lets both kinds through, 2 keeps the off-balance lines and another
        // positive value keeps the rest. An account whose mark cannot be found gives an empty text
        // and so counts as a balance one.
        if (filtrBilansowe_ > 0 && (BilansKonta(klucze) == "Z") != (filtrBilansowe_ == 2))
            return false;
        if (filtrSzablon_.empty())
            return true;
        // Without a chart of accounts the symbol stays empty, and the template is then matched
        // against an empty text.
        TPlanKont* plan = PlanKont();
        const std::string symbol =
            plan ? plan->SymbolKontaZKluczy(klucze, TrimmedText(ds, "TYPDOTYCZY"), FieldInt(ds, "DOTYCZY"))
                 : std::string();
        return ZgodnyZSzablonem(symbol, filtrSzablon_);
    };
    // While balances are being settled no line may be added; the insert ends without a message.
    p.BeforeInsert = [this](TQelClientDataSet&) {
        if (RozliczanieSald)
            throw SilentAbort();
    };
    p.AfterInsert = [this](TQelClientDataSet& ds) {
        // A new line has no earlier amounts. Values left from the last edited line would be
        // subtracted in PozycjaPrzedZapisem and make the totals wrong.
        poprzednia_ = {};
        // A line is the user's until posting names its definition line.
        ds.FieldByName("LPDEFINICJI").SetAsInteger(0);
        // The key is drawn at insert, before the line is saved. Generators work outside
        // transactions, so a cancelled line leaves a gap in the keys and never gives its number
        // back.
        ds.FieldByName("KLUCZ").SetAsInteger(
            FirstValue(query_, "SELECT GEN_ID(GEN_POZDOKUMENTOWKSIEGOWYCH, 1) FROM RDB$DATABASE").AsInteger());
        if (opis_ && KasaLubBank(opis_->Typ) && Biezacy(DokumentyKasyBanku))
            ds.FieldByName("OPISPK").SetAsString(TrimmedTextIfPresent(DokumentyKasyBanku, "OPIS"));
    };
    // The rules run before the edit begins, so a refusal leaves the line in browse state; the old
    // values are remembered once the edit has been allowed.
    p.BeforeEdit = [this](TQelClientDataSet&) { PozycjaPrzedEdycja(); };
    p.AfterEdit = [this](TQelClientDataSet&) { ZapamietajPozycje(); };
    p.BeforePost = [this](TQelClientDataSet&) { PozycjaPrzedZapisem(); };
    // During settling each posted line is written at once. PozycjaPrzedZapisem leaves the totals
    // alone in that mode, so no header change has to go with it.
    p.AfterPost = [this](TQelClientDataSet& ds) {
        if (RozliczanieSald && ds.ChangeCount() > 0)
            ds.ApplyUpdates(0);
    };
    p.BeforeDelete = [this](TQelClientDataSet&) { PozycjaPrzedUsunieciem(); };
    p.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, kontekst_.DateFormat);
        // One side of a line: a non-zero amount clears the other side.
        for (const auto& [pole, druga] : {std::pair{"WINIEN", "MA"}, std::pair{"MA", "WINIEN"},
                                          std::pair{"WLT_WINIEN", "WLT_MA"}, std::pair{"WLT_MA", "WLT_WINIEN"}}) {
            const std::string d = druga;
            ds.FieldByName(pole).SetOnChange([this, d](DataSetField& f) {
                // Posting sums both sides of a merged line.
                if (!ZapisAutomatyczny && !f.IsNull() && !f.Value().AsDecimal(2).IsZero())
                    PozDokumentowKsiegowych.FieldByName(d).SetValue(Variant(Decimal(0, 2)));
            });
        }
    };
}

// The balance mark of the account's synthetic account ("Z" off-balance).
std::string TdmDokumentyKsiegowe::BilansKonta(const std::string& klucze)
{
    TPlanKont* plan = PlanKont();
    // An empty answer means no chart, no key or an unknown account. Callers compare with "Z"
    // alone, so such a line is treated as a balance one and enters the totals.
    if (!plan || klucze.empty())
        return {};
    const TOpisDefinicjiKonta* s = plan->OpisSyntetyki(klucze);
    return s ? s->Bilans : std::string();
}

// ---------------------------------------------------------------------------
// Opening

void TdmDokumentyKsiegowe::OtworzPozycje(const std::string& sql, const std::vector<Variant>& params, bool filtr)
{
    // The common path of the four openings: a pending edit is dropped, the filter is switched off
    // during the load and switched on again afterwards when asked for.
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    if (Editing(p))
        p.Cancel();
    p.SetFiltered(false);
    // An opening without a filter also forgets the criteria of an earlier one. A filtered opening
    // must set both criteria before it calls this method.
    if (!filtr) {
        filtrBilansowe_ = 0;
        filtrSzablon_.clear();
    }
    // The memory of the calculated fields is emptied before the new lines are read, so that values
    // kept for the former set are not shown with them.
    kontekstPol_->WyczyscPamiec();
    Otworz(p, kDostawcaPozycji, sql, params);
    if (filtr)
        p.SetFiltered(true);
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(std::int64_t klucz, int bilansowe, const std::string& szablon,
                                               const std::string& order)
{
    // The order is joined into the SQL text and cannot be bound as a parameter, so each item
    // between commas must be an identifier, alone or followed by ASC or DESC. "Data_rej desc, Lp"
    // passes; a third word in an item is refused.
    const std::string porzadek = order.empty() ? "Lp" : order;
    std::string reszta = porzadek;
    while (!reszta.empty()) {
        std::string kolumna = Trim(CutToken(reszta, ","));
        const std::string nazwa = CutToken(kolumna, " ");
        if (!IsValidSqlIdentifier(nazwa) || (!kolumna.empty() && UpperCase(Trim(kolumna)) != "DESC" &&
                                             UpperCase(Trim(kolumna)) != "ASC"))
            throw Error("Błędny porządek pozycji: " + porzadek);
    }
    // The criteria are stored before the opening because OnFilterRecord reads them from the
    // members. A negative value counts as no filter.
    filtrBilansowe_ = bilansowe > 0 ? bilansowe : 0;
    filtrSzablon_ = Trim(szablon);
    OtworzPozycje("SELECT * FROM PozDokumentowKsiegowych WHERE dokument = ? ORDER BY " + porzadek,
                  {Variant(klucz)}, filtrBilansowe_ > 0 || !filtrSzablon_.empty());
    // LpPozycji starts from the current line of the freshly opened set, or from 0 when there is
    // none.
    const TQelClientDataSet& p = PozDokumentowKsiegowych;
    LpPozycji = p.IsEmpty() ? 0 : static_cast<int>(FieldInt(PozDokumentowKsiegowych, "LP"));
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(std::int64_t klucz, int dedaRere, bool last)
{
    // Narrows the document to the lines of one DedaRere. The last argument is false, so criteria
    // left by a filtered listing are dropped here.
    OtworzPozycje("SELECT * FROM PozDokumentowKsiegowych WHERE dokument = ? AND DedaRere = ? ORDER BY Lp",
                  {Variant(klucz), Variant(static_cast<std::int64_t>(dedaRere))}, false);
    if (last)
        PozDokumentowKsiegowych.Last();
    BiezaceLpPozycji();
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(std::int64_t dotyczy, const std::string& typDotyczy,
                                               const std::string& klucze, const std::string& symbol)
{
    std::vector<Variant> params;
    // The condition is joined in front as text, while params follows the question marks written
    // below in their order. The condition must therefore bring no placeholder of its own, or the
    // values would shift.
    const std::string podmiot = WarunekPodmiotuFinansowego(podmiot_);
    params.insert(params.end(), {Variant(static_cast<std::int64_t>(rok_)), Variant(dotyczy), Variant(typDotyczy),
                                 Variant(klucze), Variant(symbol)});
    OtworzPozycje("SELECT * FROM PozDokumentowKsiegowych WHERE " + podmiot +
                      " AND rok = ? AND dotyczy = ? AND TypDotyczy = ? AND klucze = ? AND symbol = ? "
                      "ORDER BY Data_rej",
                  params, false);
}

void TdmDokumentyKsiegowe::PozDokumentowOtworz(std::int64_t dotyczy, const std::string& typDotyczy,
                                               const std::string& klucze, int saldo)
{
    std::vector<Variant> params;
    // The alias is passed on so that the condition refers to the booking lines, as the other
    // columns qualified with P do.
    const std::string podmiot = WarunekPodmiotuFinansowego(podmiot_, "P");
    params.insert(params.end(), {Variant(static_cast<std::int64_t>(rok_)), Variant(dotyczy), Variant(typDotyczy),
                                 Variant(klucze), Variant(static_cast<std::int64_t>(saldo))});
    // EXISTS keeps a booking line single even when several rows of Pozycje_Sald match it; a plain
    // join would repeat the line.
    OtworzPozycje("SELECT P.* FROM PozDokumentowKsiegowych P WHERE " + podmiot +
                      " AND P.rok = ? AND P.dotyczy = ? AND P.TypDotyczy = ? AND P.klucze = ? AND EXISTS (SELECT 1 "
                      "FROM Pozycje_Sald S WHERE S.saldo = ? AND S.dokument = P.dokument AND S.lp = P.lp) "
                      "ORDER BY P.Data_rej",
                  params, false);
}

// ---------------------------------------------------------------------------
// Appending

void TdmDokumentyKsiegowe::NowaPozDok(bool dopelnianieStrony, int lp)
{
    // Leaves the new line in insert state: nothing is checked, added to the totals or written
    // until it is posted. The caller must go on to PozDokumentowZapisz or PozDokumentowAnuluj.
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    TQelClientDataSet& h = DokumentyKsiegowe;
    // A line takes its document, period and type from the header, so without a current header
    // nothing is appended.
    if (!Biezacy(h))
        return;
    if (lp < 1) {
        // Past the stored lines and the ones not yet written.
        std::int64_t najwyzszy = BiezaceLpPozycji() - 1;
        // The open lines are walked only when none is being edited, because moving the cursor
        // would leave that edit. With 8 from BiezaceLpPozycji and a line numbered 9 in the set,
        // the highest is max(7, 9) = 9 and the new line gets 10.
        if (Biezacy(p) && !Editing(p)) {
            const TBookmark b = p.GetBookmark();
            for (p.First(); !p.Eof(); p.Next())
                najwyzszy = std::max(najwyzszy, FieldInt(p, "LP"));
            p.GotoBookmark(b);
        }
        lp = static_cast<int>(najwyzszy + 1);
        LpPozycji = lp;
    }
    // Append runs AfterInsert first, which gives the key and zeroes LPDEFINICJI; the fields below
    // are filled on top of that.
    p.Append();
    p.FieldByName("DOKUMENT").SetAsInteger(FieldInt(h, "KLUCZ"));
    p.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(podmiot_);
    p.FieldByName("LP").SetAsInteger(lp);
    // With a number given by the caller the counter may rise but does not fall.
    LpPozycji = std::max(LpPozycji, lp);
    for (const char* pole : {"ROK", "MIESIAC", "TYP"})
        p.FieldByName(pole).SetValue(h.FieldByName(pole).Value());
    const std::string typ = TrimmedText(h, "TYP");
    // Other documents hand their three dates to the line. For cash and bank the single DATA_WYST
    // of the cash document fills five date fields; with no such document open the dates are left
    // as they are.
    if (!KasaLubBank(typ)) {
        for (const char* pole : {"DATA_WYST", "DATA_OTRZ", "DATA_PLAT"})
            p.FieldByName(pole).SetValue(h.FieldByName(pole).Value());
    } else if (DataSetField* data = Biezacy(DokumentyKasyBanku) ? DokumentyKasyBanku.FindField("DATA_WYST") : nullptr) {
        for (const char* pole : {"DATA_REJ", "DATA_WYST", "DATA_OTRZ", "DATA_PLAT", "DATA_ZAPLATY"})
            p.FieldByName(pole).SetValue(data->Value());
    }
    if (otwarcieDlaKasyBanku_ && dedaRere_ > 0)
        p.FieldByName("DEDARERE").SetAsInteger(dedaRere_);
    if (!dopelnianieStrony)
        return;
    // The side that lags gets the difference, counted from the cash document's totals when there
    // is one and otherwise from the header's. WINIEN 500.00 against MA 320.00 gives the new line
    // MA 180.00; equal totals leave it without an amount.
    TQelClientDataSet& sumy = KasaLubBank(typ) && Biezacy(DokumentyKasyBanku) ? DokumentyKasyBanku : h;
    const Decimal w = FieldDecimal(sumy, "WINIEN"), m = FieldDecimal(sumy, "MA");
    if (m < w)
        UstawKwote(p, "MA", Decimal::Difference(w, m, 2));
    else if (w < m)
        UstawKwote(p, "WINIEN", Decimal::Difference(m, w, 2));
}

// ---------------------------------------------------------------------------
// Edit, post and delete rules

void TdmDokumentyKsiegowe::PozycjaPrzedEdycja()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    // The user's consent holds for one edit, so it is withdrawn at the start of the next.
    pozwolonoBO_ = false;
    if (RozliczanieSald && FieldInt(p, "MIESIAC") == 0) {
        // A question must not wait on the user while a write transaction is open, so in that case
        // the edit is refused instead of asked about.
        if (system_.WriteTransactionOpen())
            throw Error(P::SymboleBO);
        if (!AskYesNoLines({P::PozycjaBO1, P::PozycjaBO2, "", P::PozycjaBO3}))
            throw SilentAbort();
        pozwolonoBO_ = true;
    }
    // Automatic posting skips the two tests below, but not the question above, which depends on
    // RozliczanieSald alone.
    if (ZapisAutomatyczny)
        return;
    // Lines of month 0 with LPDEFINICJI -200 can be edited by hand only after the consent given
    // just above.
    if (FieldInt(p, "MIESIAC") == 0 && FieldInt(p, "LPDEFINICJI") == -200 && !pozwolonoBO_)
        throw Error(P::SymboleBO);
    TestNotyOdsetkowej();
}

// Keeps the line as it was before the edit. PozycjaPrzedZapisem books the difference from these
// amounts, so a line changed from 100.00 to 130.00 moves the totals by 30.00, and it compares the
// kept balance mark with the new one.
void TdmDokumentyKsiegowe::ZapamietajPozycje()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    poprzednia_.Winien = FieldDecimal(p, "WINIEN");
    poprzednia_.Ma = FieldDecimal(p, "MA");
    poprzednia_.Symbol = TrimmedText(p, "SYMBOL");
    poprzednia_.Klucze = TrimmedText(p, "KLUCZE");
    poprzednia_.TypDotyczy = TrimmedText(p, "TYPDOTYCZY");
    poprzednia_.Dotyczy = FieldInt(p, "DOTYCZY");
    poprzednia_.Bilans = BilansKonta(poprzednia_.Klucze);
}

// The symbol as it is to be stored; polskie: the user is to be asked.
std::string TdmDokumentyKsiegowe::SymbolPozycji(bool& polskie)
{
    // Changes no field. The question concerns lines outside month 0 that have a subject of a type
    // other than "M" and a symbol with Polish letters; other lines leave polskie false.
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    const std::string symbol = UpperCase(SymbolBezApostrofow(FieldText(p, "SYMBOL")));
    polskie = FieldInt(p, "MIESIAC") > 0 && FieldInt(p, "DOTYCZY") > 0 && TrimmedText(p, "TYPDOTYCZY") != "M" &&
              MaPolskieZnaki(symbol);
    return symbol;
}

// Puts the question about Polish letters and remembers the answer, so that the post inside a write
// transaction finds it ready. PozDokumentowZapisz calls it before the transaction opens.
void TdmDokumentyKsiegowe::PozycjePrzedZapisem()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    // An answer given for another symbol or line is forgotten first, also when no question
    // follows.
    odpowiedzSymbolu_.clear();
    if (!Editing(p) || ZapisAutomatyczny)
        return;
    bool polskie = false;
    SymbolPozycji(polskie);
    const std::string typ = opis_ ? UpperCase(Trim(opis_->Typ)) : TrimmedText(DokumentyKsiegowe, "TYP");
    // Type "L" is not asked about, because PozycjaPrzedZapisem turns its letters into plain ones
    // anyway.
    if (!polskie || typ == "L")
        return;
    const bool tak = AskYesNoLines({P::PolskieZnaki1, P::PolskieZnaki2, P::PolskieZnaki3, P::PolskieZnaki4});
    // The answer is kept with the text exactly as typed, so a symbol changed afterwards no longer
    // matches and is asked about again. The separator keeps "A1" from matching the answer stored
    // for "A12".
    odpowiedzSymbolu_ = FieldText(p, "SYMBOL") + '\x1f' + (tak ? "T" : "N");
}

// Runs before each post, by hand or automatic: first the refusals, then the completions, and the
// totals last, so that a line refused by a check has not yet moved them.
void TdmDokumentyKsiegowe::PozycjaPrzedZapisem()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    const std::string klucze = TrimmedText(p, "KLUCZE");
    if (klucze.empty())
        throw Error(P::BrakKonta);
    const std::string typDotyczy = TrimmedText(p, "TYPDOTYCZY");
    const std::int64_t dotyczy = FieldInt(p, "DOTYCZY");
    TOpisKonta konto;
    // The account is looked up before the tests because their messages quote its symbol and name.
    if (TPlanKont* plan = PlanKont())
        plan->SymbolNazwaKonta(klucze, typDotyczy, dotyczy, konto, false, false);
    const Decimal winien = FieldDecimal(p, "WINIEN"), ma = FieldDecimal(p, "MA");
    // Stands outside the block for manual posting, so a line with both sides at zero is refused in
    // automatic posting too.
    if (winien.IsZero() && ma.IsZero())
        throw Error(std::string(P::BrakKwoty) + konto.symbol + ")");
    const std::string bilans = BilansKonta(klucze);
    const int miesiac = static_cast<int>(FieldInt(p, "MIESIAC"));
    if (!ZapisAutomatyczny) {
        if (!konto.ewidencja)
            throw Error(std::string(P::NieDoEwidencji) + "\n\r" + konto.symbol + " : " + konto.nazwa);
        // An edit may not move a line between balance and off-balance accounts. The totals take
        // just the difference of amounts: a line of 100.00 moved out of "Z" with its amount
        // unchanged would give a difference of 0.00 and never be counted.
        if (p.State() == TDataSetState::dsEdit && (poprzednia_.Bilans == "Z") != (bilans == "Z"))
            throw Error(std::string(P::ZmianaBilansu) + "\n\r" + P::ZmianaBilansu2);
        // In months 1 to 12 a line with a non-negative LPDEFINICJI may not use an account that a
        // cash or bank definition of the year holds in klucze or klucze_vat. The key is bound
        // twice, once for each column.
        if (miesiac >= 1 && miesiac <= 12 && FieldInt(p, "LPDEFINICJI") >= 0) {
            std::vector<Variant> params;
            const std::string podmiot = WarunekPodmiotuFinansowego(podmiot_);
            params.insert(params.end(), {Variant(static_cast<std::int64_t>(rok_)), Variant(klucze), Variant(klucze)});
            std::string sql = "SELECT FIRST 1 1 FROM DefinicjeDokKsiegowych WHERE " + podmiot +
                              " AND rok = ? AND typ IN ('K', 'B') AND (klucze = ? OR klucze_vat = ?)";
            // With a subject on the line the ban narrows to definitions naming that same subject.
            // The value is appended last, to match the place of its question mark.
            if (dotyczy >= 1) {
                sql += " AND dotyczy = ?";
                params.emplace_back(dotyczy);
            }
            if (Istnieje(sql, params))
                throw Error(std::string(P::KontoKasy) + "\n\r" + P::KontoKasy2);
        }
        const std::string waluta = TrimmedText(p, "WLT_KRAJ");
        const Decimal wltWinien = FieldDecimal(p, "WLT_WINIEN"), wltMa = FieldDecimal(p, "WLT_MA");
        const bool walutowa = !wltWinien.IsZero() || !wltMa.IsZero();
        if (waluta.empty() && walutowa)
            throw Error(P::BrakWaluty);
        // Currency and booked amounts must stand on the same side. WINIEN 430.00 with WLT_WINIEN
        // 100.00 passes, but WINIEN 430.00 with WLT_MA 100.00 is refused. A currency without
        // currency amounts is not tested here.
        if (!waluta.empty() && walutowa &&
            (wltWinien.IsZero() != winien.IsZero() || wltMa.IsZero() != ma.IsZero()))
            throw Error(std::string(P::NiezgodnoscWalut) + "\n\rkonto : " + konto.symbol +
                        "\n\rdotyczy : " + konto.dnazwa + "\n\rsymbol : " + TrimmedText(p, "SYMBOL"));
        if (Rozrachunkowy(typDotyczy) && dotyczy > 0) {
            const std::string symbol = UpperCase(SymbolBezApostrofow(FieldText(p, "SYMBOL")));
            if (!waluta.empty() && waluta != "PLN" && symbol.empty())
                throw Error(P::BrakSymboluWaluty);
            // One symbol of a subject and an account carries one currency;
            // two workstations test it one after the other.
            if (system_.WriteTransactionOpen())
                Zablokuj("POZDOKUMENTOWKSIEGOWYCH.SYMBOL." + std::to_string(podmiot_) + "." +
                         std::to_string(rok_) + "." + symbol);
            std::vector<Variant> params;
            const std::string podmiot = WarunekPodmiotuFinansowego(podmiot_);
            params.insert(params.end(), {Variant(static_cast<std::int64_t>(rok_)), Variant(typDotyczy),
                                         Variant(dotyczy), Variant(klucze), Variant(symbol),
                                         Variant(FieldInt(p, "KLUCZ")), Variant(waluta)});
            // Looks for another line of the same year, subject, account and symbol under a
            // different currency. The line's own key is left out, so an edited line does not clash
            // with its stored self, and a null currency counts as an empty one.
            query_.QuickExecSQL("SELECT COALESCE(wlt_kraj, '') AS wlt_kraj, COUNT(dokument) AS ile "
                                "FROM PozDokumentowKsiegowych WHERE " +
                                    podmiot +
                                    " AND rok = ? AND typdotyczy = ? AND dotyczy = ? AND klucze = ? AND symbol = ? "
                                    "AND klucz <> ? AND COALESCE(wlt_kraj, '') <> ? GROUP BY 1",
                                {}, params);
            if (!query_.IsEmpty()) {
                const std::string inna = TrimmedText(query_, "WLT_KRAJ");
                query_.Close();
                // An empty currency and PLN are reconciled by taking the form the other line
                // already has: either PLN is filled in with the booked amounts copied, or PLN and
                // its amounts are cleared. Other differences, such as EUR against USD or EUR
                // against an empty currency, are refused.
                if (inna == "PLN" && waluta.empty()) {
                    p.FieldByName("WLT_KRAJ").SetAsString("PLN");
                    UstawKwote(p, "WLT_WINIEN", winien);
                    UstawKwote(p, "WLT_MA", ma);
                } else if (!inna.empty() || waluta != "PLN") {
                    throw Error(P::InnaWaluta);
                } else {
                    p.FieldByName("WLT_KRAJ").SetAsString("");
                    UstawKwote(p, "WLT_WINIEN", Decimal(0, 2));
                    UstawKwote(p, "WLT_MA", Decimal(0, 2));
                }
            } else {
                query_.Close();
            }
        }
    }
    // The proof symbol: no apostrophes, trimmed, upper case; Polish letters
    // stay only when the user said so.
    bool polskie = false;
    std::string symbol = SymbolPozycji(polskie);
    if (polskie && !ZapisAutomatyczny) {
        const std::string typ = opis_ ? UpperCase(Trim(opis_->Typ)) : TrimmedText(DokumentyKsiegowe, "TYP");
        if (typ == "L") {
            symbol = PlainLatinLetters(symbol);
        } else {
            const std::string wpisany = FieldText(p, "SYMBOL");
            // The remembered answer counts only for exactly this text. Without one the question
            // can still be asked here, but not inside a write transaction, where the post fails
            // instead.
            if (odpowiedzSymbolu_.rfind(wpisany + '\x1f', 0) != 0) {
                if (system_.WriteTransactionOpen())
                    throw Error("Pytanie o polskie znaki symbolu nie zostało zadane przed zapisem");
                // The conditions for asking there are the ones already met here, so an answer
                // ending in T or N is present when its last character is read below.
                PozycjePrzedZapisem();
            }
            symbol = odpowiedzSymbolu_.back() == 'T' ? SymbolBezApostrofow(wpisany) : PlainLatinLetters(symbol);
        }
    }
    p.FieldByName("SYMBOL").SetAsString(symbol);
    for (const char* pole : kKolumnyKwot)
        UstawKwote(p, pole, FieldDecimal(p, pole));
    for (const char* pole : {"WLT_KRAJ", "TYPPOZYCJI"})
        if (p.FieldByName(pole).IsNull())
            p.FieldByName(pole).SetAsString("");
    // Nulls become 0 because an SQL equality never matches NULL; a line with a null DEDARERE would
    // be missed by the opening that selects DedaRere = 0.
    for (const char* pole : {"DOTYCZY", "DEDARERE"})
        if (p.FieldByName(pole).IsNull())
            p.FieldByName(pole).SetAsInteger(0);
    // Fills the type only when it was left empty, so a type already on the line is kept.
    if (TrimmedText(p, "TYPPOZYCJI").empty() && !typDotyczy.empty() && PlanKont())
        p.FieldByName("TYPPOZYCJI").SetAsString(PlanKont()->TypPozycji_z_SymbolNazwaKonta());
    // The dates of a cash or bank line are taken from the cash document at each post, replacing
    // what the line held before.
    if (opis_ && KasaLubBank(opis_->Typ) && Biezacy(DokumentyKasyBanku))
        if (DataSetField* data = DokumentyKasyBanku.FindField("DATA_WYST"))
            for (const char* pole : {"DATA_REJ", "DATA_WYST", "DATA_OTRZ", "DATA_PLAT", "DATA_ZAPLATY"})
                p.FieldByName(pole).SetValue(data->Value());
    // Settling balances does not touch the document's totals, so the method ends before the change
    // is put together.
    if (RozliczanieSald)
        return;
    TZmianaPozycji z;
    z.Tryb = p.State() == TDataSetState::dsInsert ? 1 : 0;
    z.Rok = static_cast<int>(FieldInt(p, "ROK"));
    z.Miesiac = miesiac;
    z.Bilans = bilans;
    z.Winien = FieldDecimal(p, "WINIEN");
    z.Ma = FieldDecimal(p, "MA");
    // For a new line these are the values reset in AfterInsert, so its whole amount goes into the
    // totals; for an edited line just the change does.
    z.PoprzedniWinien = poprzednia_.Winien;
    z.PoprzedniMa = poprzednia_.Ma;
    z.Dokument = FieldInt(p, "DOKUMENT");
    z.DedaRere = FieldInt(p, "DEDARERE");
    UwzglednijPozycjeWSumach(z);
}

void TdmDokumentyKsiegowe::PozycjaPrzedUsunieciem()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    // Deleting is barred during settling, as inserting is, and ends without a message.
    if (RozliczanieSald)
        throw SilentAbort();
    if (!ZapisAutomatyczny)
        TestNotyOdsetkowej();
    TZmianaPozycji z;
    z.Tryb = -1;
    z.Rok = static_cast<int>(FieldInt(p, "ROK"));
    z.Miesiac = static_cast<int>(FieldInt(p, "MIESIAC"));
    z.Bilans = BilansKonta(TrimmedText(p, "KLUCZE"));
    // Only the earlier amounts are filled in, so the difference comes out negative: deleting a
    // line with WINIEN 100.00 lowers that total by 100.00.
    z.PoprzedniWinien = FieldDecimal(p, "WINIEN");
    z.PoprzedniMa = FieldDecimal(p, "MA");
    z.Dokument = FieldInt(p, "DOKUMENT");
    z.DedaRere = FieldInt(p, "DEDARERE");
    UwzglednijPozycjeWSumach(z);
}

void TdmDokumentyKsiegowe::UwzglednijPozycjeWSumach(const TZmianaPozycji& z)
{
    // The flag keeps a call that comes back during the header's save from booking the change
    // again. Off-balance lines stay out of the totals altogether.
    if (wSumach_ || z.Bilans == "Z")
        return;
    const Decimal dWinien = Decimal::Difference(z.Winien, z.PoprzedniWinien, 2);
    const Decimal dMa = Decimal::Difference(z.Ma, z.PoprzedniMa, 2);
    // An edit that leaves both amounts as they were, such as a corrected symbol, does not touch
    // the header.
    if (dWinien.IsZero() && dMa.IsZero())
        return;
    wSumach_ = true;
    try {
        TQelClientDataSet& h = DokumentyKsiegowe;
        // The change may go only into the header of the line's own document; with another header
        // current the post fails.
        if (!Biezacy(h) || z.Dokument != FieldInt(h, "KLUCZ"))
            throw Error(P::NiezgodnoscNaglowka);
        // A header already being edited gets the new totals and stays in edit for whoever opened
        // it. PKUsunPozycje relies on this to save the header once after many deletions.
        const bool edytowany = Editing(h);
        // The header's own question and checks are not the line's business.
        const bool byl = wCzasieZapisuPozycji_;
        wCzasieZapisuPozycji_ = true;
        try {
            if (!edytowany)
                h.Edit();
            UstawKwote(h, "WINIEN", Decimal::Sum(FieldDecimal(h, "WINIEN"), dWinien, 2));
            UstawKwote(h, "MA", Decimal::Sum(FieldDecimal(h, "MA"), dMa, 2));
            if (!edytowany)
                DokumentyZapisz();
        } catch (...) {
            // The former value is restored, not plain false, so a flag set further out survives
            // this call.
            wCzasieZapisuPozycji_ = byl;
            throw;
        }
        wCzasieZapisuPozycji_ = byl;
        if (opis_ && KasaLubBank(opis_->Typ) && Biezacy(DokumentyKasyBanku)) {
            TQelClientDataSet& k = DokumentyKasyBanku;
            // When the cash document has an LP field, the line's DEDARERE must equal it, or the
            // amounts would enter another cash document's totals.
            if (DataSetField* lp = k.FindField("LP"); lp && z.DedaRere != lp->AsInteger())
                throw Error(P::NiezgodnoscKasy);
            const bool kEdytowany = Editing(k);
            if (!kEdytowany)
                k.Edit();
            UstawKwote(k, "WINIEN", Decimal::Sum(FieldDecimal(k, "WINIEN"), dWinien, 2));
            UstawKwote(k, "MA", Decimal::Sum(FieldDecimal(k, "MA"), dMa, 2));
            if (!kEdytowany)
                k.Post();
        }
    } catch (...) {
        // Without this reset one failure would leave the flag set, and later changes would pass by
        // the totals in silence.
        wSumach_ = false;
        throw;
    }
    wSumach_ = false;
}

// ---------------------------------------------------------------------------
// Save, cancel, delete

// Writes in one transaction, the line number of a new line redrawn under
// the document's lock when another workstation took it meanwhile; a refused
// save leaves the line and the header as they were typed.
void TdmDokumentyKsiegowe::ZapiszPozycje(const std::function<void()>& praca)
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    TQelClientDataSet& h = DokumentyKsiegowe;
    SaveOrKeepEditing({&p, &h}, [&] {
        system_.RunTransaction([&] {
            // The lock comes before the highest number is read; taken later, two workstations
            // could read the same one.
            Zablokuj("POZDOKUMENTOWKSIEGOWYCH." + std::to_string(klucz_));
            if (p.State() == TDataSetState::dsInsert) {
                const std::int64_t zajety =
                    FirstValue(query_, "SELECT MAX(Lp) FROM PozDokumentowKsiegowych WHERE Dokument = ?",
                               {Variant(FieldInt(p, "DOKUMENT"))})
                        .AsInteger();
                // With 6 as the highest stored number, a new line numbered 5 becomes 7, while one
                // numbered 8 keeps its number. A number passed to NowaPozDok is redrawn in the
                // same way when it is not above the highest.
                if (FieldInt(p, "LP") <= zajety) {
                    p.FieldByName("LP").SetAsInteger(zajety + 1);
                    LpPozycji = static_cast<int>(zajety + 1);
                }
            }
            praca();
            // Posting may already have written the line through AfterPost, so the remaining
            // changes are counted first.
            if (p.ChangeCount() > 0)
                p.ApplyUpdates(0);
            // UwzglednijPozycjeWSumach saves a header that it opened itself; one that was already
            // in edit reaches the database here, in the same transaction as the line.
            if (Editing(h) || h.ChangeCount() > 0)
                DokumentyZapisz();
        });
    });
}

void TdmDokumentyKsiegowe::PozDokumentowZapisz()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    if (!p.Active())
        return;
    // The question comes before ZapiszPozycje opens its transaction, and is skipped when the same
    // text has already been answered.
    if (Editing(p) && !ZapisAutomatyczny && !system_.WriteTransactionOpen()) {
        bool polskie = false;
        SymbolPozycji(polskie);
        if (polskie && odpowiedzSymbolu_.rfind(FieldText(p, "SYMBOL") + '\x1f', 0) != 0)
            PozycjePrzedZapisem();
    }
    ZapiszPozycje([&] {
        if (Editing(p))
            p.Post();
    });
    // Reached only after a successful save. After a failed one the answer stays, so a retry with
    // the same symbol does not ask again.
    odpowiedzSymbolu_.clear();
}

void TdmDokumentyKsiegowe::PozDokumentowAnuluj()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    odpowiedzSymbolu_.clear();
    if (Editing(p))
        p.Cancel();
}

void TdmDokumentyKsiegowe::PozDokumentowUsun()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    if (!Biezacy(p))
        return;
    // The edit is cancelled first so that the totals fall by the amounts last posted. A line of
    // 100.00 being changed to 130.00 takes off 100.00, the figure the totals contain.
    if (Editing(p))
        p.Cancel();
    ZapiszPozycje([&] { p.Delete(); });
}

void TdmDokumentyKsiegowe::PozDokumentowWyczysc()
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    if (Editing(p))
        p.Cancel();
    p.Close();
}

// Deletes either the lines with a non-zero LPDEFINICJI (automat) or those with zero. A srodek of 0
// takes them regardless of SRODEK, another value only the matching ones.
void TdmDokumentyKsiegowe::PKUsunPozycje(bool automat, std::int64_t srodek)
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Biezacy(p) || !Biezacy(h))
        return;
    PrzedUsunieciemPK(false);
    // The header's question (a document sent to XML) before the write.
    if (!Editing(h))
        h.Edit();
    p.DisableControls();
    h.DisableControls();
    try {
        SaveOrKeepEditing({&p, &h}, [&] {
            system_.RunTransaction([&] {
                bool usunieto = false;
                p.First();
                while (!p.Eof()) {
                    const std::int64_t lpDef = FieldInt(p, "LPDEFINICJI");
                    if ((srodek == 0 || srodek == FieldInt(p, "SRODEK")) &&
                        (automat ? lpDef != 0 : lpDef == 0)) {
                        // After a deletion the cursor stands on the following line, so Next
                        // belongs to the kept lines alone; calling it here as well would skip one.
                        p.Delete();
                        usunieto = true;
                    } else {
                        p.Next();
                    }
                }
                if (usunieto) {
                    p.ApplyUpdates(0);
                    DokumentyZapisz();
                }
            });
        });
    } catch (...) {
        if (Editing(h))
            DokumentyAnuluj();
        p.EnableControls();
        h.EnableControls();
        throw;
    }
    // When no line matched, the header opened above was not saved and its edit is taken back here.
    if (Editing(h))
        DokumentyAnuluj();
    p.EnableControls();
    h.EnableControls();
}

// Walks every open line in one transaction with the screen updates of the
// lines suspended; each line the step changed is written, none when it
// fails.
void TdmDokumentyKsiegowe::ZmienPozycje(const std::function<void(TQelClientDataSet&)>& zmiana)
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    p.DisableControls();
    try {
        SaveOrKeepEditing({&p}, [&] {
            system_.RunTransaction([&] {
                // The step must call Edit and Post itself and leave the cursor in place, since the
                // loop moves on from wherever it stands. Lines hidden by a filter are not visited.
                for (p.First(); !p.Eof(); p.Next())
                    zmiana(p);
                if (p.ChangeCount() > 0)
                    p.ApplyUpdates(0);
            });
        });
    } catch (...) {
        p.EnableControls();
        throw;
    }
    p.EnableControls();
}

void TdmDokumentyKsiegowe::UzgodnienieDatDekretacji(bool automaty)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Biezacy(PozDokumentowKsiegowych) || !Biezacy(h))
        return;
    const char* const pola[] = {"DATA_WYST", "DATA_OTRZ", "DATA_PLAT"};
    ZmienPozycje([&](TQelClientDataSet& p) {
        // Unless automaty is set, lines with a non-zero LPDEFINICJI keep their dates.
        if (!automaty && FieldInt(p, "LPDEFINICJI") != 0)
            return;
        bool rozne = false;
        for (const char* pole : pola)
            rozne = rozne || FieldDate(p, pole) != FieldDate(h, pole);
        // Lines whose three dates already agree are not opened. Edit and Post run the usual line
        // rules, so a needless edit could be refused and stop the whole run.
        if (!rozne)
            return;
        p.Edit();
        for (const char* pole : pola)
            p.FieldByName(pole).SetValue(h.FieldByName(pole).Value());
        p.Post();
    });
}

// ---------------------------------------------------------------------------
// The interest-note guard

void TdmDokumentyKsiegowe::TestNotyOdsetkowej()
{
    // Called before a manual edit or deletion, not for a new line. A settlement line is held when
    // an interest note shares a balance with its document and subject.
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    const std::string typ = TrimmedText(p, "TYPDOTYCZY");
    if (!Rozrachunkowy(typ))
        return;
    const Variant dok(FieldInt(p, "DOKUMENT"));
    // The note's max_dok is compared with the document's key: a note reaching 500 holds document
    // 480 but not 510. The key is bound three times, once for each place it is used.
    if (Istnieje("SELECT FIRST 1 1 FROM Pozycje_not_odsetkowych N, Pozycje_sald P WHERE N.saldo = P.saldo AND "
                 "(P.Dokument = ? OR P.BZ_Dokument = ?) AND P.TypDotyczy = ? AND P.Dotyczy = ? AND N.max_dok >= ?",
                 {dok, dok, Variant(typ), Variant(FieldInt(p, "DOTYCZY")), dok}))
        throw Error(P::NotaOdsetkowa);
}

} // namespace qel
