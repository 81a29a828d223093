/*
 * Keeps one version of a document's VAT register open, a RejestryVAT row with its
 * PozycjeRejestruVAT items, and collects, reverses, saves or drops amounts on it. DoRejestruVAT
 * only changes items in memory; RejestryVatZapisz later settles their numbers and sends them.
 * KorektaRejestru opens the next version and fills it with the negated items of the latest one.
 * The highest item number and its VAT period are shared by these methods and are set again
 * whenever items are opened or cancelled. Saving, reversing and deleting open no transaction
 * around their steps, so a caller who wants header and items written together has to open one.
 */
#include "dRejestryVAT.h"

#include "PolaDokumentowKsiegowych.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelSessions.h"
#include "dSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qel {

namespace {

constexpr int kMiejsca = 2;

// Amounts enter the datasets at two places, whatever scale the calculation used.
Variant Kwota(const Decimal& d) { return Variant(d.Rescaled(kMiejsca)); }

// The length test is needed because find searches for a substring: an empty text or "BN" would
// otherwise count as a match.
bool CalyVatDoKosztow(const std::string& rozliczenie)
{
    return rozliczenie.size() == 1 && std::string("BNZ").find(rozliczenie) != std::string::npos;
}

} // namespace

TdmRejestryVAT::TdmRejestryVAT(TdmSystem& system, const std::string& formatDaty, const TQelParamList* parametry)
    : system_(system)
{
    const std::vector<TQelSqlProvider*> p = system_.NewProviders(2);
    pRejestry_ = p[0];
    pPozycje_ = p[1];
    query_.SetProvider(&system_.GeneralProvider());
    // Kept apart from query_, so that lookups for calculated fields do not replace a result that
    // query_ still has open.
    calcQuery_.SetProvider(&system_.GeneralProvider());
    kontekstPol_ = std::make_unique<TKontekstPol>(calcQuery_, parametry, formatDaty);
    RejestryVAT.Name = RejestryVAT.TableName = "RejestryVAT";
    PozycjeRejestruVAT.Name = PozycjeRejestruVAT.TableName = "PozycjeRejestruVAT";
    for (TQelClientDataSet* ds : {&RejestryVAT, &PozycjeRejestruVAT}) {
        ds->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        ds->SaveUserDataOnChanges = true;
    }
    RejestryVAT.AddField("OpisDokumentu", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    RejestryVAT.AddField("DataDokumentu", TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    RejestryVAT.AddField("OpisDzialania", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    RejestryVAT.OnCalcFields = [this](TQelFields& f) { ObliczPolaRejestruVAT(f, *kontekstPol_); };
    // The display format is set after each opening, when the fields exist. The format is captured
    // by copy because the handler outlives the constructor's argument.
    RejestryVAT.AfterOpen = [formatDaty](TQelClientDataSet& ds) { UstawFormatDaty(ds, formatDaty); };
    PozycjeRejestruVAT.AddField("VatOpis", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    PozycjeRejestruVAT.AddField("VatRozliczenie", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    PozycjeRejestruVAT.AddField("DlaUrzeduOpis", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    PozycjeRejestruVAT.AddField("OpisMiesiaca", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    PozycjeRejestruVAT.OnCalcFields = [this](TQelFields& f) { ObliczPolaPozycjiRejestruVAT(f, *kontekstPol_); };
    UstawWykazy();
}

TdmRejestryVAT::~TdmRejestryVAT()
{
    ReleaseModule(system_,
                  {&DokumentyVat, &WykazDokumentowVat, &WykazDokumentowRejestrow, &calcQuery_, &PozycjeRejestruVAT,
                   &RejestryVAT, &query_},
                  {&pPozycje_, &pRejestry_});
}

void TdmRejestryVAT::SetDmDokumentyKsiegowe(TdmDokumentyKsiegowe* modul, std::int64_t podmiot)
{
    dokumenty_ = modul;
    Podmiot = podmiot;
}

// ---------------------------------------------------------------------------
// Opening

void TdmRejestryVAT::OtworzPozycje(std::int64_t rejestr)
{
    TQelClientDataSet& p = PozycjeRejestruVAT;
    p.Close();
    p.SetProvider(pPozycje_);
    p.CommandText = "SELECT * FROM PozycjeRejestruVAT WHERE Rejestr = ? ORDER BY Lp";
    p.Params = {Variant(rejestr)};
    p.Open();
    // This order replaces the one by Lp from the query, so the last row need not hold the highest
    // number. That is why OstatniaPozycja looks at every item.
    p.SetIndexFieldNames("VATROK;VATMIESIAC;DLAURZEDU;VATTYP;TYPVAT");
    OstatniaPozycja();
}

// The highest item number and its VAT period.
void TdmRejestryVAT::OstatniaPozycja()
{
    TQelClientDataSet& p = PozycjeRejestruVAT;
    // Zeros remain when there are no items, so the first one added gets number 1.
    ostatnieLp_ = rokVat_ = miesiacVat_ = 0;
    p.DisableControls();
    const TBookmark b = p.GetBookmark();
    // The first row is taken whatever its number, so the period is filled in even when no number
    // exceeds 0.
    bool pierwsza = true;
    for (p.First(); !p.Eof(); p.Next()) {
        const int lp = static_cast<int>(FieldInt(p, "LP"));
        if (pierwsza || lp > ostatnieLp_) {
            ostatnieLp_ = lp;
            rokVat_ = static_cast<int>(FieldInt(p, "VATROK"));
            miesiacVat_ = static_cast<int>(FieldInt(p, "VATMIESIAC"));
        }
        pierwsza = false;
    }
    if (p.BookmarkValid(b))
        p.GotoBookmark(b);
    p.EnableControls();
}

void TdmRejestryVAT::RejestryVatOtworz(std::int64_t dokument, int wersja, int rok, int miesiac, TDateTime dataRej,
                                       bool zapiszNowy)
{
    // Opens the given version of the document, or starts it when there is none. Year, month and
    // date are used only for a new row; an existing one is left as it is.
    TQelClientDataSet& r = RejestryVAT;
    r.Close();
    r.SetProvider(pRejestry_);
    r.CommandText = "SELECT * FROM RejestryVat WHERE dokument = ? AND wersja = ?";
    r.Params = {Variant(dokument), Variant(wersja)};
    r.Open();
    if (r.IsEmpty()) {
        const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
        if (klucz <= 0)
            throw Error("Nie można pobrać nowego klucza z DAJ_DOKUMENTYKSIEGOWE");
        r.Append();
        r.FieldByName("KLUCZ").SetAsInteger(klucz);
        r.FieldByName("DOKUMENT").SetAsInteger(dokument);
        r.FieldByName("WERSJA").SetAsInteger(wersja);
        r.FieldByName("ROK").SetAsInteger(rok);
        r.FieldByName("MIESIAC").SetAsInteger(miesiac);
        if (dataRej > 0)
            r.FieldByName("DATA_REJ").SetValue(Variant::FromDateTime(dataRej));
        // Without zapiszNowy the row stays in insert state, so that the caller can fill in more
        // fields before posting, as KorektaRejestru does.
        if (zapiszNowy) {
            r.Post();
            system_.RunTransaction([&] { r.ApplyUpdates(0); });
        }
    }
    // The key is read from the row even while it is still being inserted. For a new version this
    // opens an empty item table, ready for appending.
    OtworzPozycje(FieldInt(r, "KLUCZ"));
}

void TdmRejestryVAT::RejestryVatOtworz(std::int64_t klucz)
{
    TQelClientDataSet& r = RejestryVAT;
    r.Close();
    r.SetProvider(pRejestry_);
    r.CommandText = "SELECT * FROM RejestryVat WHERE klucz = ?";
    r.Params = {Variant(klucz)};
    r.Open();
    // Unlike the other overload this one creates nothing: for an unknown key both tables open
    // empty.
    OtworzPozycje(klucz);
}

void TdmRejestryVAT::AktualizujDate(TDateTime dataRej)
{
    TQelClientDataSet& r = RejestryVAT;
    // An unchanged date ends here, without a transaction or a write.
    if (!Biezacy(r) || FieldDate(r, "DATA_REJ") == dataRej)
        return;
    system_.RunTransaction([&] {
        r.Edit();
        r.FieldByName("DATA_REJ").SetValue(Variant::FromDateTime(dataRej));
        r.Post();
        r.ApplyUpdates(0);
    });
}

// ---------------------------------------------------------------------------
// Items

Decimal TdmRejestryVAT::VatDoKosztow(const std::string& rozliczenie, const Decimal& vat, const Decimal& procent)
{
    if (CalyVatDoKosztow(rozliczenie))
        return vat.Rescaled(kMiejsca);
    if (rozliczenie != "P")
        return Decimal(0, kMiejsca);
    // Only settlement "P" uses the percentage: VAT of 23.00 at 40 per cent gives 920 / 100 = 9.20.
    // The product keeps ten places so that rounding happens once, in the division.
    return Decimal::Quotient(Decimal::Product(vat, procent, 10), Decimal(100, 0), kMiejsca);
}

void TdmRejestryVAT::DoRejestruVAT(int rok, int miesiac, int rokStawki, const std::string& stawka,
                                   const std::string& rozliczenie, const std::string& dlaUrzedu,
                                   const std::string& wierszVat7, const Decimal& netto, const Decimal& vat,
                                   const Decimal& brutto, const Decimal& procVatKoszty, const Decimal& vatKoszty)
{
    if (netto.IsZero() && vat.IsZero() && brutto.IsZero())
        return;
    TQelClientDataSet& p = PozycjeRejestruVAT;
    p.DisableControls();
    // The destructor switches the controls back on even when an exception leaves the method.
    struct Wlacz {
        TQelClientDataSet& p;
        ~Wlacz() { p.EnableControls(); }
    } wlacz{p};
    bool jest = false;
    // An item is identified by these seven fields together, and the loop stops with the match as
    // the current row, which Edit below relies on. Only the stored texts are trimmed, so arguments
    // must come without padding.
    for (p.First(); !p.Eof(); p.Next())
        if (FieldInt(p, "VATROK") == rok && FieldInt(p, "VATMIESIAC") == miesiac &&
            FieldInt(p, "ROKVAT") == rokStawki && TrimmedText(p, "TYPVAT") == stawka && TrimmedText(p, "VATTYP") == rozliczenie &&
            TrimmedText(p, "DLAURZEDU") == dlaUrzedu && TrimmedText(p, "WIERSZVAT7") == wierszVat7) {
            jest = true;
            break;
        }
    if (jest) {
        p.Edit();
    } else {
        const std::int64_t klucz =
            FirstValue(query_, "SELECT GEN_ID(GEN_POZYCJEREJESTRUVAT, 1) FROM RDB$DATABASE").AsInteger();
        p.Append();
        p.FieldByName("KLUCZ").SetAsInteger(klucz);
        p.FieldByName("REJESTR").SetAsInteger(FieldInt(RejestryVAT, "KLUCZ"));
        // A provisional number: NumerujNowe may raise it at saving if others have stored items
        // meanwhile.
        p.FieldByName("LP").SetAsInteger(++ostatnieLp_);
        p.FieldByName("VATROK").SetAsInteger(rok);
        p.FieldByName("VATMIESIAC").SetAsInteger(miesiac);
        p.FieldByName("ROKVAT").SetAsInteger(rokStawki);
        p.FieldByName("TYPVAT").SetAsString(stawka);
        p.FieldByName("VATTYP").SetAsString(rozliczenie);
        p.FieldByName("DLAURZEDU").SetAsString(dlaUrzedu);
        p.FieldByName("WIERSZVAT7").SetAsString(wierszVat7);
        // Zeros let the sums below treat a new item and a found one alike.
        for (const char* pole : {"NETTO", "VAT", "VAT_KOSZTY", "BRUTTO"})
            p.FieldByName(pole).SetValue(Kwota(Decimal(0, kMiejsca)));
    }
    const Decimal n = Decimal::Sum(FieldDecimal(p, "NETTO"), netto, kMiejsca);
    const Decimal v = Decimal::Sum(FieldDecimal(p, "VAT"), vat, kMiejsca);
    const Decimal b = Decimal::Sum(FieldDecimal(p, "BRUTTO"), brutto, kMiejsca);
    Decimal koszty(0, kMiejsca);
    // For B, N and Z the cost is taken afresh from the new VAT total, while for P the share of
    // this call is added to the stored one. An item with costs of 9.20 that receives VAT of 10.00
    // at 40 per cent ends at 13.20. A given vatKoszty takes precedence over the percentage.
    if (CalyVatDoKosztow(rozliczenie))
        koszty = v;
    else if (rozliczenie == "P")
        koszty = Decimal::Sum(FieldDecimal(p, "VAT_KOSZTY"),
                              vatKoszty.IsZero() ? VatDoKosztow("P", vat, procVatKoszty) : vatKoszty, kMiejsca);
    p.FieldByName("NETTO").SetValue(Kwota(n));
    p.FieldByName("VAT").SetValue(Kwota(v));
    p.FieldByName("BRUTTO").SetValue(Kwota(b));
    p.FieldByName("VAT_KOSZTY").SetValue(Kwota(koszty));
    p.Post();
    // Entries that cancel out leave no item: 100.00 followed by -100.00 with matching VAT removes
    // the row. Its number is not handed out again while the version stays open.
    if (n.IsZero() && v.IsZero() && b.IsZero())
        p.Delete();
}

void TdmRejestryVAT::UzgodnijRozliczenie(const std::string& rozliczenie, bool zawsze, const Decimal& procentKosztow)
{
    TQelClientDataSet& p = PozycjeRejestruVAT;
    if (!p.Active())
        return;
    p.DisableControls();
    const std::string porzadek = p.IndexFieldNames();
    // VATTYP is part of the index, so changing it under that order would move the row during the
    // walk, and items could be skipped or met twice.
    p.SetIndexFieldNames("");
    for (p.First(); !p.Eof(); p.Next()) {
        // With zawsze, items that already have this settlement are worked out again too, which is
        // needed when only the percentage changed.
        if (!zawsze && TrimmedText(p, "VATTYP") == rozliczenie)
            continue;
        p.Edit();
        p.FieldByName("VATTYP").SetAsString(rozliczenie);
        p.FieldByName("VAT_KOSZTY").SetValue(Kwota(VatDoKosztow(rozliczenie, FieldDecimal(p, "VAT"), procentKosztow)));
        p.Post();
    }
    p.SetIndexFieldNames("VATROK;VATMIESIAC;DLAURZEDU;WIERSZVAT7;VATTYP;TYPVAT");
    p.EnableControls();
}

void TdmRejestryVAT::UsunPozycjeRejestru()
{
    TQelClientDataSet& p = PozycjeRejestruVAT;
    if (!p.Active())
        return;
    p.DisableControls();
    p.First();
    // Delete moves to a neighbouring row by itself, so the loop needs no Next and ends when the
    // table is empty.
    while (!p.IsEmpty())
        p.Delete();
    p.EnableControls();
    // The removal is sent at once and does not wait for RejestryVatZapisz.
    if (p.ChangeCount() > 0)
        p.ApplyUpdates(0);
}

// ---------------------------------------------------------------------------
// Versions

std::int64_t TdmRejestryVAT::KorektaRejestru(std::int64_t dokument, int rok, int miesiac, TDateTime dataRej)
{
    // These values hold when the document has no version yet: version 1 is created, reverses
    // nothing and gets no items.
    int wersja = 1;
    std::int64_t odwracany = 0;
    std::int64_t dzialanie = 0;
    query_.Close();
    query_.CommandText = "SELECT R.* FROM RejestryVAT R WHERE R.dokument = ? AND R.Wersja = "
                         "(SELECT MAX(R1.Wersja) FROM RejestryVAT R1 WHERE R1.Dokument = ?)";
    query_.Params = {Variant(dokument), Variant(dokument)};
    query_.Open();
    if (!query_.IsEmpty()) {
        wersja = static_cast<int>(FieldInt(query_, "WERSJA")) + 1;
        odwracany = FieldInt(query_, "KLUCZ");
        dzialanie = FieldInt(query_, "DZIALANIE");
    }
    query_.Close();
    // The number is one above the highest, so a new row is started. Passing false keeps it open
    // for the two fields set next.
    RejestryVatOtworz(dokument, wersja, rok, miesiac, dataRej, false);
    TQelClientDataSet& r = RejestryVAT;
    r.FieldByName("ORYGKLUCZ").SetAsInteger(odwracany);
    // The value flips from one version to the next: after 0 comes 1, and after any other value 0.
    r.FieldByName("DZIALANIE").SetAsInteger(dzialanie != 0 ? 0 : 1);
    r.Post();
    // The header is written before its items, which refer to it through REJESTR.
    r.ApplyUpdates(0);
    const std::int64_t klucz = FieldInt(r, "KLUCZ");

    struct Odwracana {
        std::int64_t lp, rokVat;
        std::string typVat, vatTyp, dlaUrzedu, wiersz;
        Decimal netto, vat, brutto, koszty;
    };
    // The items are read into memory first because the loop below draws each new key through
    // query_, which would replace the result being read.
    std::vector<Odwracana> pozycje;
    query_.CommandText = "SELECT * FROM PozycjeRejestruVAT WHERE Rejestr = ? ORDER BY Lp";
    query_.Params = {Variant(odwracany)};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next())
        pozycje.push_back({FieldInt(query_, "LP"), FieldInt(query_, "ROKVAT"), TrimmedText(query_, "TYPVAT"),
                           TrimmedText(query_, "VATTYP"), TrimmedText(query_, "DLAURZEDU"), TrimmedText(query_, "WIERSZVAT7"),
                           FieldDecimal(query_, "NETTO"), FieldDecimal(query_, "VAT"), FieldDecimal(query_, "BRUTTO"),
                           FieldDecimal(query_, "VAT_KOSZTY")});
    query_.Close();
    TQelClientDataSet& p = PozycjeRejestruVAT;
    p.DisableControls();
    ostatnieLp_ = 0;
    for (const Odwracana& o : pozycje) {
        p.Append();
        p.FieldByName("KLUCZ").SetAsInteger(
            FirstValue(query_, "SELECT GEN_ID(GEN_POZYCJEREJESTRUVAT, 1) FROM RDB$DATABASE").AsInteger());
        p.FieldByName("REJESTR").SetAsInteger(klucz);
        // Numbers start again from 1 and LPORYGINALU keeps the old one: originals 2 and 5 become 1
        // and 2.
        p.FieldByName("LP").SetAsInteger(++ostatnieLp_);
        p.FieldByName("LPORYGINALU").SetAsInteger(o.lp);
        // The reversal is entered in the VAT period passed in, while ROKVAT stays that of the
        // reversed item.
        p.FieldByName("VATROK").SetAsInteger(rok);
        p.FieldByName("VATMIESIAC").SetAsInteger(miesiac);
        p.FieldByName("ROKVAT").SetAsInteger(o.rokVat);
        p.FieldByName("TYPVAT").SetAsString(o.typVat);
        p.FieldByName("VATTYP").SetAsString(o.vatTyp);
        p.FieldByName("DLAURZEDU").SetAsString(o.dlaUrzedu);
        p.FieldByName("WIERSZVAT7").SetAsString(o.wiersz);
        // Each amount changes its sign, so 100.00 net with 23.00 VAT becomes -100.00 and -23.00,
        // and both versions together sum to zero.
        p.FieldByName("NETTO").SetValue(Kwota(o.netto.Negated()));
        p.FieldByName("VAT").SetValue(Kwota(o.vat.Negated()));
        p.FieldByName("BRUTTO").SetValue(Kwota(o.brutto.Negated()));
        p.FieldByName("VAT_KOSZTY").SetValue(Kwota(o.koszty.Negated()));
        p.Post();
    }
    p.EnableControls();
    // Remembers the period just written, so that saving with the same one does not rewrite every
    // item.
    rokVat_ = rok;
    miesiacVat_ = miesiac;
    if (p.ChangeCount() > 0)
        p.ApplyUpdates(0);
    return klucz;
}

// ---------------------------------------------------------------------------
// Saving, cancelling, deleting

void TdmRejestryVAT::Zablokuj(std::int64_t rejestr)
{
    // Without an open write transaction no lock is taken and no error is raised. The resource name
    // carries the version's key, so work on other versions is not held up.
    if (system_.WriteTransactionOpen())
        LockResourceInTransaction(system_, "POZYCJEREJESTRUVAT." + std::to_string(rejestr));
}

// New items take the numbers after the highest one stored, drawn under the
// version's lock: another workstation may have added items since this one
// opened the version.
void TdmRejestryVAT::NumerujNowe()
{
    TQelClientDataSet& p = PozycjeRejestruVAT;
    if (!Biezacy(RejestryVAT) || !p.Active() || p.ChangeCount() == 0)
        return;
    const std::int64_t rejestr = FieldInt(RejestryVAT, "KLUCZ");
    Zablokuj(rejestr);
    const std::int64_t zapisane =
        FirstValue(query_, "SELECT COALESCE(MAX(LP), 0) FROM PozycjeRejestruVAT WHERE Rejestr = ?", {Variant(rejestr)})
            .AsInteger();
    // The new rows are gathered with bookmarks before any is changed, so that the edits do not
    // disturb the walk.
    std::vector<std::pair<std::int64_t, TBookmark>> nowe;
    p.DisableControls();
    for (p.First(); !p.Eof(); p.Next())
        if (p.UpdateStatus() == TUpdateStatus::usInserted)
            nowe.emplace_back(FieldInt(p, "LP"), p.GetBookmark());
    std::sort(nowe.begin(), nowe.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Renumbers only when the lowest new number is already taken. With 5 as the highest stored,
    // new items 4 and 5 become 6 and 7, while 6 and 7 would stay. Sorting by the old number keeps
    // their order.
    if (!nowe.empty() && nowe.front().first <= zapisane) {
        std::int64_t lp = zapisane;
        for (const auto& [stary, zakladka] : nowe) {
            p.GotoBookmark(zakladka);
            p.Edit();
            p.FieldByName("LP").SetAsInteger(++lp);
            p.Post();
        }
        ostatnieLp_ = static_cast<int>(lp);
    }
    p.EnableControls();
}

void TdmRejestryVAT::RejestryVatZapisz(int rokVat, int miesiacVat, TDateTime dataRej)
{
    TQelClientDataSet& r = RejestryVAT;
    if (!r.Active())
        return;
    // A row already being edited is changed in place; otherwise editing starts only if the date
    // really differs, so an unchanged header is not written.
    if (dataRej > 0 && Biezacy(r) && FieldDate(r, "DATA_REJ") != dataRej) {
        if (!Editing(r))
            r.Edit();
        r.FieldByName("DATA_REJ").SetValue(Variant::FromDateTime(dataRej));
    }
    if (Editing(r))
        r.Post();
    if (r.ChangeCount() > 0)
        r.ApplyUpdates(0);
    TQelClientDataSet& p = PozycjeRejestruVAT;
    if (!p.Active())
        return;
    // A year or month of 0 keeps the items' period. The comparison uses the remembered period of
    // the highest item: after 2026/3, saving with 2026/4 moves all items to April.
    if (rokVat > 0 && miesiacVat > 0 && (rokVat != rokVat_ || miesiacVat != miesiacVat_)) {
        rokVat_ = rokVat;
        miesiacVat_ = miesiacVat;
        p.DisableControls();
        // Both fields written below belong to the index, so it is lifted for the walk to keep rows
        // from moving under it.
        p.SetIndexFieldNames("");
        for (p.First(); !p.Eof(); p.Next()) {
            if (FieldInt(p, "VATROK") == rokVat && FieldInt(p, "VATMIESIAC") == miesiacVat)
                continue;
            p.Edit();
            p.FieldByName("VATROK").SetAsInteger(rokVat);
            p.FieldByName("VATMIESIAC").SetAsInteger(miesiacVat);
            p.Post();
        }
        p.SetIndexFieldNames("VATROK;VATMIESIAC;DLAURZEDU;WIERSZVAT7;VATTYP;TYPVAT");
        p.EnableControls();
    }
    // Comes right before the write, so that little time is left in which the stored highest number
    // could change.
    NumerujNowe();
    if (p.ChangeCount() > 0)
        p.ApplyUpdates(0);
}

void TdmRejestryVAT::RejestryVatAnuluj()
{
    TQelClientDataSet& r = RejestryVAT;
    if (Editing(r)) {
        // The state has to be read before Cancel, which ends it.
        const bool nowy = r.State() == TDataSetState::dsInsert;
        r.Cancel();
        if (nowy) {
            // Items gathered for a header that was never stored have nothing to belong to, so
            // everything is closed.
            RejestryVatWyczysc();
            return;
        }
    }
    TQelClientDataSet& p = PozycjeRejestruVAT;
    if (Editing(p))
        p.Cancel();
    if (p.Active() && p.ChangeCount() > 0) {
        p.CancelUpdates();
        // The dropped items were counted in the highest number, so it is worked out again from
        // those that remain.
        OstatniaPozycja();
    }
}

void TdmRejestryVAT::RejestryVatUsun()
{
    TQelClientDataSet& r = RejestryVAT;
    // A header that was never stored has nothing to delete in the database, so the request is
    // handled as a cancel.
    if (!Biezacy(r) || r.State() == TDataSetState::dsInsert) {
        RejestryVatAnuluj();
        return;
    }
    // The items go before the header they refer to. Both are sent straight away, each by its own
    // ApplyUpdates.
    UsunPozycjeRejestru();
    r.Delete();
    r.ApplyUpdates(0);
}

void TdmRejestryVAT::RejestryVatWyczysc()
{
    for (TQelClientDataSet* ds : {&PozycjeRejestruVAT, &RejestryVAT}) {
        if (Editing(*ds))
            ds->Cancel();
        // Closing discards changes not yet applied, so anything worth keeping must be saved first.
        ds->Close();
    }
    ostatnieLp_ = rokVat_ = miesiacVat_ = 0;
}

} // namespace qel
