// The fixed-asset module's documents: the headers (DokumentySrodkow) with
// their numbering in series, dates in the register period and the header
// test, and the items (PozycjeDokSrodkow) with their events, calculated
// descriptions and field cascades.
#include "dSrodki.h"

#include "PodmiotyNazwy.h"
#include "QelDates.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelKwoty.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelPolaRekordu.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SymboleDokumentow.h"

#include <charconv>
#include <tuple>
#include <cmath>

namespace qel {

namespace {


// The totals of a header, both plans.
constexpr const char* kSumyNaglowka[] = {"WPRZYCHOD",  "WROZCHOD",  "APRZYCHOD",  "AROZCHOD",
                                         "WPRZYCHOD1", "WROZCHOD1", "APRZYCHOD1", "AROZCHOD1"};

// The numeric columns of an item that a save never leaves empty.
constexpr const char* kLiczbyPozycji[] = {
    "ILOSC",     "WPRZYCHOD",  "WROZCHOD",  "APRZYCHOD",  "AROZCHOD",  "WBO",      "ABO",
    "WKOREKTA",  "AKOREKTA",   "WPRZYCHOD1", "WROZCHOD1", "APRZYCHOD1", "AROZCHOD1", "WBO1",
    "ABO1",      "WKOREKTA1",  "AKOREKTA1", "VAT",        "BRUTTO",    "KUP",       "NKUP",
    "NKUP8",     "AKUP",       "ANKUP",     "ANKUP8"};

// A trimmed stored number as a whole number above 0; 0 otherwise.
std::int64_t LiczbaZNumeru(const std::string& tekst)
{
    const std::string t = Trim(tekst);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    return ec == std::errc() && end == t.data() + t.size() && n > 0 ? n : 0;
}

bool Korekta(TQelClientDataSet& h) { return TrimmedText(h, "KOREKTA") == "T"; }

double Kw(double v) { return RoundValue(2, v); }

} // namespace

void TdmSrodki::PrzygotujDokumenty()
{
    TQelClientDataSet& h = DokumentySrodkow;
    TQelClientDataSet& p = PozycjeDokSrodkow;
    // The number is stored right-aligned.
    h.DisableStringTrim = true;
    for (const auto& [pole, rozmiar] : {std::pair{"OpisDokumentu", 30}, std::pair{"OpisFirmy", 60},
                                        std::pair{"OpisZakladu", 40}, std::pair{"OpisZakladuPoch", 40},
                                        std::pair{"OpisImportu", 10}})
        h.AddField(pole, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
    h.OnCalcFields = [this](TQelFields& pola) {
        pola.FieldByName("OpisDokumentu")
            .SetAsVariant(Variant(SymbolDokumentuSrodka ? SymbolDokumentuSrodka(pola) : qel::SymbolDokumentuSrodka(pola)));
        for (const auto& [pole, typ, kolumna] : {std::tuple{"OpisFirmy", "K", "FIRMA"},
                                                 std::tuple{"OpisZakladu", "M", "ZAKLAD"},
                                                 std::tuple{"OpisZakladuPoch", "M", "ZAKLAD_POCH"}})
            pola.FieldByName(pole).SetAsVariant(Variant(NazwaPodmiotuWZapytaniu(calcQuery_, typ, pola.IntOf(kolumna))));
        pola.FieldByName("OpisImportu")
            .SetAsVariant(Variant(std::string(Trim(pola.TextOf("ZIMPORTU")) == "T" ? "Z importu" : "")));
    };
    h.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemDokumentu(ds); };
    h.AfterInsert = [](TQelClientDataSet& ds) {
        ds.GetQelDataSetCustomState().WriteAsString("VAT", "VATTYP", "");
        ds.GetQelDataSetCustomState().WriteAsString("VAT", "DLAURZEDU", "");
    };
    h.AfterEdit = [](TQelClientDataSet& ds) {
        ds.GetQelDataSetCustomState().WriteAsString("VAT", "VATTYP", TrimmedText(ds, "VATTYP"));
        ds.GetQelDataSetCustomState().WriteAsString("VAT", "DLAURZEDU", TrimmedText(ds, "DLAURZEDU"));
    };
    h.AfterScroll = [this](TQelClientDataSet&) {
        if (SynchronizacjaDokumentow)
            SynchronizujDokument();
    };

    for (const auto& [pole, rozmiar] :
         {std::pair{"OpisSrodka", 70}, std::pair{"OpisSrodkaPrzeniesionego", 70}, std::pair{"Ksiegowosc", 15}})
        p.AddField(pole, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
    for (const char* pole : {"Wartosc", "Amortyzacja", "Wartosc1", "Amortyzacja1"})
        p.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    p.OnCalcFields = [this](TQelFields& pola) { ObliczPozycjeDokSrodkow(pola); };
    p.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatKwot(ds);
        PodlaczPolaPozycji();
    };
    p.AfterInsert = [this](TQelClientDataSet&) {
        zapamietane_.clear();
        zapamietanyTypVat_.clear();
        poprzedniaIlosc_ = 0;
    };
    p.AfterEdit = [this](TQelClientDataSet&) { ZapamietajPozycje(); };
    p.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemPozycji(ds); };
    p.AfterDelete = [this](TQelClientDataSet& ds) {
        ds.ApplyUpdates(0);
        if (doUsuniecia_ && SrodekPrzeniesiony.Active() && !SrodekPrzeniesiony.IsEmpty()) {
            SrodekPrzeniesiony.Delete();
            SrodekPrzeniesiony.ApplyUpdates(0);
            doUsuniecia_ = false;
        }
    };
    p.AfterScroll = [this](TQelClientDataSet&) {
        if (SynchronizacjaDokumentow)
            SynchronizujPozycje();
    };
}

// ---------------------------------------------------------------------------
// Headers

void TdmSrodki::DokumentySrodkowOtwarcie(std::int64_t AKlucz)
{
    Otworz(DokumentySrodkow, "SELECT * FROM DOKUMENTYSRODKOW WHERE KLUCZ = ?", {Variant(AKlucz)});
}

void TdmSrodki::DokumentySrodkowAppend(std::int64_t AZaklad, bool AKorekta)
{
    TQelClientDataSet& h = DokumentySrodkow;
    const std::int64_t klucz = NowyKlucz("DAJ_DOKUMENTYSRODKOW");
    if (!h.Active())
        DokumentySrodkowOtwarcie(klucz);
    przeniesieniePotwierdzone_ = false;
    h.Append();
    h.FieldByName("KLUCZ").SetAsInteger(klucz);
    h.FieldByName("ROK").SetAsInteger(rok_);
    h.FieldByName("MIESIAC").SetAsInteger(miesiac_);
    h.FieldByName("TYP_NALICZENIA").SetAsString(Typ_naliczenia);
    h.FieldByName("TYP_DOKUM").SetAsString(Typ_dokum);
    h.FieldByName("TYPSRODKOW").SetAsString(CzyWyposazenie ? "W" : "S");
    h.FieldByName("DATA_WYST").SetAsDateTime(DzisWOkresie());
    if (AZaklad > 0)
        h.FieldByName("ZAKLAD").SetAsInteger(AZaklad);
    if (Typ_naliczenia == "P" && RejestrVat()) {
        h.FieldByName("VATTYP").SetAsString(dmDokumentyKsiegowe->DocumentVatKind());
        h.FieldByName("DLAURZEDU").SetAsString("ZP");
    }
    if (AKorekta)
        h.FieldByName("KOREKTA").SetAsString("T");
    PobierzNumerDokumentu();
}

bool TdmSrodki::RejestrVat()
{
    return dmDokumentyKsiegowe && dmDokumentyKsiegowe->DefinitionKey() > 0 &&
           dmDokumentyKsiegowe->DefinitionConcernsVatRegister();
}

std::int64_t TdmSrodki::NumerSerii(TQelClientDataSet& h)
{
    const std::string sql = std::string("SELECT NR_DOKUM FROM DOKUMENTYSRODKOW WHERE ROK = ? AND MIESIAC = ? AND "
                                        "TYP_NALICZENIA = ? AND TYP_DOKUM = ? AND ") +
                            (Korekta(h) ? "KOREKTA = 'T'" : "(KOREKTA IS NULL OR KOREKTA <> 'T')") +
                            " ORDER BY NR_DOKUM DESC";
    return NastepnyNumer(sql, {Variant(FieldInt(h, "ROK")), Variant(FieldInt(h, "MIESIAC")),
                               Variant(TrimmedText(h, "TYP_NALICZENIA")), Variant(TrimmedText(h, "TYP_DOKUM"))});
}

// The statement lists NR_DOKUM from the highest down; the first that reads as
// a whole number above 0 is the highest, and the next is one more (1: none).
std::int64_t TdmSrodki::NastepnyNumer(const std::string& sql, const std::vector<Variant>& params)
{
    query_.Close();
    query_.CommandText = sql;
    query_.Params = params;
    query_.Open();
    std::int64_t n = 0;
    for (query_.First(); !query_.Eof() && n == 0; query_.Next())
        n = LiczbaZNumeru(query_.FieldByName("NR_DOKUM").AsString());
    query_.Close();
    return n + 1;
}

// Takes the lock row of a number series, held until the running
// transaction ends.
void TdmSrodki::BlokadaNumeru(const std::string& numer)
{
    query_.QuickExecSQL("EXECUTE PROCEDURE BLOKADA_NUMERU_SRODKA(?)", {}, {Variant(numer)});
    query_.Close();
    ZBlokadaWiersza(query_, [&] {
        query_.QuickExecSQL("UPDATE BLOKADY_SRODKOW SET NUMER = NUMER WHERE NUMER = ?", {}, {Variant(numer)});
    });
}

TDateTime TdmSrodki::DzisWOkresie() const
{
    const TDateTime dzis = context_.Today ? context_.Today() : std::floor(Now());
    const TDateTime pierwszy = PeriodFirstDay(rok_, miesiac_), ostatni = PeriodLastDay(rok_, miesiac_);
    return dzis < pierwszy ? pierwszy : dzis > ostatni ? ostatni : dzis;
}

void TdmSrodki::PobierzNumerDokumentu()
{
    TQelClientDataSet& h = DokumentySrodkow;
    const std::int64_t n = NumerSerii(h);
    if (!Editing(h))
        h.Edit();
    numerWylosowany_ = std::to_string(n);
    h.FieldByName("NR_DOKUM").SetAsString(numerWylosowany_);
}

// The lock row of the header's series (year, month, kind, sub-kind,
// correction flag), held until the running transaction ends.
void TdmSrodki::BlokadaSerii(TQelClientDataSet& h)
{
    const std::string seria = "DOKUMENT;" + std::to_string(FieldInt(h, "ROK")) + ";" +
                              std::to_string(FieldInt(h, "MIESIAC")) + ";" + TrimmedText(h, "TYP_NALICZENIA") + ";" +
                              TrimmedText(h, "TYP_DOKUM") + ";" + (Korekta(h) ? "T" : "N");
    BlokadaNumeru(seria);
}

void TdmSrodki::TestNaglowkaPrzedPytaniem(TQelClientDataSet& h)
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(FieldDate(h, "DATA_WYST"), rok, miesiac, dzien);
    if (rok != FieldInt(h, "ROK") || miesiac != FieldInt(h, "MIESIAC"))
        throw Error("Niezgodność daty z okresem ewidencyjnym");
    if (FieldInt(h, "ZAKLAD") == 0)
        throw Error("Brak jednostki organizacyjnej");
    // A header being inserted without a number gets one when it is saved.
    const bool wstawiany = h.State() == TDataSetState::dsInsert;
    if (!wstawiany && TrimmedText(h, "NR_DOKUM").empty())
        throw Error("Brak numeru dokumentu");
}

bool TdmSrodki::DokumentySrodkowPotwierdz()
{
    TQelClientDataSet& h = DokumentySrodkow;
    if (!h.Active() || !Editing(h))
        return true;
    TestNaglowkaPrzedPytaniem(h);
    return PytanieOPrzeniesienie(h);
}

// Asked before the write transaction; No ends the save silently.
bool TdmSrodki::PytanieOPrzeniesienie(TQelClientDataSet& h)
{
    if (h.State() != TDataSetState::dsInsert || TrimmedText(h, "TYP_NALICZENIA") != "-" ||
        FieldInt(h, "ZAKLAD") != FieldInt(h, "ZAKLAD_POCH") || przeniesieniePotwierdzone_)
        return true;
    if (!AskYesNo("Czy przeniesienie w ramach jednostki ?"))
        return false;
    przeniesieniePotwierdzone_ = true;
    return true;
}

// Under the series' lock row: the number drawn when empty, padded, unique
// in its series; one write-off document of a unit in a month.
void TdmSrodki::TestNumeru(TQelClientDataSet& h)
{
    BlokadaSerii(h);
    // A number the module drew (not one typed) is drawn again under the lock:
    // another workstation may have saved it since.
    const std::string numer = TrimmedText(h, "NR_DOKUM");
    if (h.State() == TDataSetState::dsInsert && (numer.empty() || numer == numerWylosowany_)) {
        numerWylosowany_ = std::to_string(NumerSerii(h));
        h.FieldByName("NR_DOKUM").SetAsString(numerWylosowany_);
    }
    if (TrimmedText(h, "NR_DOKUM").empty())
        throw Error("Brak numeru dokumentu");
    h.FieldByName("NR_DOKUM").SetAsString(PadLeftTo(TrimmedText(h, "NR_DOKUM"), kSzerokoscNumeru));
    const std::string sql =
        std::string("SELECT COUNT(KLUCZ) FROM DOKUMENTYSRODKOW WHERE KLUCZ <> ? AND ROK = ? AND MIESIAC = ? AND "
                    "TYP_NALICZENIA = ? AND TYP_DOKUM = ? AND NR_DOKUM = ? AND ") +
        (Korekta(h) ? "KOREKTA = 'T'" : "(KOREKTA IS NULL OR KOREKTA <> 'T')");
    if (work_.Value(sql, {Variant(FieldInt(h, "KLUCZ")), Variant(FieldInt(h, "ROK")), Variant(FieldInt(h, "MIESIAC")),
                          Variant(TrimmedText(h, "TYP_NALICZENIA")), Variant(TrimmedText(h, "TYP_DOKUM")),
                          Variant(h.FieldByName("NR_DOKUM").AsString())})
            .AsInteger() > 0)
        throw Error("Powtórzony numer dokumentu");
    if (TrimmedText(h, "TYP_NALICZENIA") == "A" &&
        work_.Value("SELECT COUNT(KLUCZ) FROM DOKUMENTYSRODKOW WHERE KLUCZ <> ? AND TYP_NALICZENIA = 'A' AND "
                    "ZAKLAD = ? AND ROK = ? AND MIESIAC = ?",
                    {Variant(FieldInt(h, "KLUCZ")), Variant(FieldInt(h, "ZAKLAD")), Variant(FieldInt(h, "ROK")),
                     Variant(FieldInt(h, "MIESIAC"))})
                .AsInteger() > 0)
        throw Error("Istnieje już dokument amortyzacyjny dla jednostki w danym miesiącu");
}

void TdmSrodki::DokumentySrodkowTestuj()
{
    TQelClientDataSet& h = DokumentySrodkow;
    TestNaglowkaPrzedPytaniem(h);
    if (!PytanieOPrzeniesienie(h))
        throw SilentAbort();
    work_.Run([&] { TestNumeru(h); });
}

void TdmSrodki::DokumentySrodkowZapisz()
{
    TQelClientDataSet& h = DokumentySrodkow;
    if (!h.Active() || !Editing(h)) {
        if (h.Active() && h.ChangeCount() > 0)
            work_.Run([&] { h.ApplyUpdates(0); });
        return;
    }
    TestNaglowkaPrzedPytaniem(h);
    if (!PytanieOPrzeniesienie(h))
        throw SilentAbort();
    h.SaveOrKeepEditing([&] {
        work_.Run([&] {
            TestNumeru(h);
            h.Post();
            h.ApplyUpdates(0);
        });
    });
    przeniesieniePotwierdzone_ = false;
}

void TdmSrodki::PrzedZapisemDokumentu(TQelClientDataSet& h)
{
    for (const char* pole : kSumyNaglowka)
        if (h.FieldByName(pole).IsNull())
            h.FieldByName(pole).SetAsFloat(0);
    h.FieldByName("NR_DOKUM").SetAsString(PadLeftTo(TrimmedText(h, "NR_DOKUM"), kSzerokoscNumeru));
    UzgodnijNumerKsiegowy();
}

void TdmSrodki::DokumentySrodkowAnuluj()
{
    if (DokumentySrodkow.Active() && Editing(DokumentySrodkow))
        DokumentySrodkow.Cancel();
    przeniesieniePotwierdzone_ = false;
}

void TdmSrodki::DokumentySrodkowUsun()
{
    TQelClientDataSet& h = DokumentySrodkow;
    h.SaveOrKeepEditing([&] {
        work_.Run([&] {
            h.Delete();
            h.ApplyUpdates(0);
        });
    });
}

void TdmSrodki::DokumentySrodkowWyczysc()
{
    if (DokumentySrodkow.Active())
        DokumentySrodkow.Close();
    PozycjeDokSrodkowWyczysc();
}

// ---------------------------------------------------------------------------
// Items

void TdmSrodki::PozycjeDokSrodkowAppend(std::int64_t ADokument, bool AKorekta, std::int64_t APozycja)
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    if (!p.Active())
        PozycjeDokSrodkowOtwarcie(ADokument, false, 0);
    p.Append();
    p.FieldByName("DOKUMENT").SetAsInteger(ADokument);
    // Without a number given the next one is drawn when the item is saved,
    // under the document's lock row; until then it shows the next free one.
    p.FieldByName("POZYCJA").SetAsInteger(
        APozycja > 0 ? APozycja
                     : work_.Value("SELECT COALESCE(MAX(POZYCJA), 0) + 1 FROM POZYCJEDOKSRODKOW WHERE DOKUMENT = ?",
                                   {Variant(ADokument)})
                           .AsInteger());
    pozycjaDoNadania_ = APozycja <= 0;
    p.FieldByName("TYP_NALICZENIA").SetAsString(Typ_naliczenia);
    if (Typ_naliczenia == "P" && !AKorekta) {
        p.FieldByName("ILOSC").SetAsInteger(1);
        if (RejestrVat())
            p.FieldByName("TYPVAT").SetAsString(dmDokumentyKsiegowe->DefinitionDefaultVatRate());
    }
}

// A drawn item number becomes MAX + 1 of the document while the document's
// lock row is held.
void TdmSrodki::NadajPozycje()
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    if (p.State() != TDataSetState::dsInsert || !pozycjaDoNadania_)
        return;
    const std::int64_t dokument = FieldInt(p, "DOKUMENT");
    const std::string blokada = "POZYCJE;" + std::to_string(dokument);
    BlokadaNumeru(blokada);
    p.FieldByName("POZYCJA").SetAsInteger(
        work_.Value("SELECT COALESCE(MAX(POZYCJA), 0) + 1 FROM POZYCJEDOKSRODKOW WHERE DOKUMENT = ?",
                    {Variant(dokument)})
            .AsInteger());
}

void TdmSrodki::PrzedZapisemPozycji(TQelClientDataSet& p)
{
    for (const char* pole : kLiczbyPozycji)
        if (p.FieldByName(pole).IsNull())
            p.FieldByName(pole).SetAsInteger(0);
}

void TdmSrodki::PozycjeDokSrodkowZapisz()
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    if (!p.Active())
        return;
    p.SaveOrKeepEditing([&] {
        work_.Run([&] {
            NadajPozycje();
            if (Editing(p))
                p.Post();
            if (p.ChangeCount() > 0)
                p.ApplyUpdates(0);
        });
    });
    pozycjaDoNadania_ = false;
}

void TdmSrodki::PozycjeDokSrodkowAnuluj()
{
    if (PozycjeDokSrodkow.Active() && Editing(PozycjeDokSrodkow))
        PozycjeDokSrodkow.Cancel();
    pozycjaDoNadania_ = false;
}

void TdmSrodki::PozycjeDokSrodkowUsun()
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    p.SaveOrKeepEditing([&] { work_.Run([&] { p.Delete(); }); });
}

void TdmSrodki::PozycjeDokSrodkowWyczysc()
{
    if (PozycjeDokSrodkow.Active())
        PozycjeDokSrodkow.Close();
}

void TdmSrodki::ObliczPozycjeDokSrodkow(TQelFields& pola)
{
    if (WCzasieImportu)
        return;
    std::string opis, ksiegowosc;
    if (const std::int64_t srodek = pola.IntOf("SRODEK"); srodek > 0) {
        calcQuery_.QuickExecSQL("SELECT NAZWA FROM INDEKS WHERE KLUCZ = ?", {}, {Variant(srodek)});
        if (!calcQuery_.IsEmpty())
            opis = Trim(FieldText(calcQuery_, "NAZWA"));
        calcQuery_.Close();
    }
    if (const std::int64_t s = pola.IntOf("SRODEKWEWIDENCJI"); s > 0) {
        calcQuery_.QuickExecSQL("SELECT NR_INWENT, KSIEGOWOSC FROM SRODKITRWALE WHERE KLUCZ = ?", {}, {Variant(s)});
        if (!calcQuery_.IsEmpty()) {
            AppendWithSeparator(opis, ", nr inwent. ", Trim(FieldText(calcQuery_, "NR_INWENT")));
            ksiegowosc = Trim(FieldText(calcQuery_, "KSIEGOWOSC"));
        }
        calcQuery_.Close();
    }
    std::string przeniesiony;
    if (const std::int64_t s = pola.IntOf("SRODEKPRZENIESIONY"); s > 0) {
        calcQuery_.QuickExecSQL("SELECT S.NR_INWENT, I.NAZWA FROM SRODKITRWALE S, INDEKS I "
                                "WHERE I.KLUCZ = S.SRODEK AND S.KLUCZ = ?",
                                {}, {Variant(s)});
        if (!calcQuery_.IsEmpty())
            przeniesiony =
                Trim(FieldText(calcQuery_, "NAZWA")) + ", nr_inwent. " + Trim(FieldText(calcQuery_, "NR_INWENT"));
        calcQuery_.Close();
    }
    pola.FieldByName("OpisSrodka").SetAsVariant(Variant(opis));
    pola.FieldByName("OpisSrodkaPrzeniesionego").SetAsVariant(Variant(przeniesiony));
    pola.FieldByName("Ksiegowosc").SetAsVariant(Variant(ksiegowosc));
    for (const std::string b : {"", "1"}) {
        pola.FieldByName("Wartosc" + b)
            .SetAsVariant(Variant(pola.FieldByName("WPRZYCHOD" + b).AsFloat() - pola.FieldByName("WROZCHOD" + b).AsFloat()));
        pola.FieldByName("Amortyzacja" + b)
            .SetAsVariant(
                Variant(pola.FieldByName("APRZYCHOD" + b).AsFloat() - pola.FieldByName("AROZCHOD" + b).AsFloat()));
    }
}

// ---------------------------------------------------------------------------
// Field cascades

std::string TdmSrodki::KsiegowoscPozycji()
{
    const std::int64_t s = FieldInt(PozycjeDokSrodkow, "SRODEKWEWIDENCJI");
    if (s <= 0)
        return {};
    if (SrodkiTrwale.Active() && !SrodkiTrwale.IsEmpty() && FieldInt(SrodkiTrwale, "KLUCZ") == s)
        return TrimmedText(SrodkiTrwale, "KSIEGOWOSC");
    return Trim(work_.Value("SELECT KSIEGOWOSC FROM SRODKITRWALE WHERE KLUCZ = ?", {Variant(s)}).AsString());
}

void TdmSrodki::KaskadaVat(const char* pole)
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    const std::string typVat = TrimmedText(p, "TYPVAT");
    if (blokadaVat_ || typVat.empty())
        return;
    blokadaVat_ = true;
    try {
        const double procent =
            context_.Params ? ProcentVat(*context_.Params, rok_, typVat).ToDouble() : 0.0;
        const std::string kolumna = pole;
        if (kolumna == "BRUTTO") {
            const double brutto = p.FieldByName("BRUTTO").AsFloat();
            const double netto = Kw(brutto * 100 / (procent + 100));
            p.FieldByName("WPRZYCHOD").SetAsFloat(netto);
            p.FieldByName("VAT").SetAsFloat(Kw(brutto - netto));
        } else if (kolumna == "VAT") {
            p.FieldByName("BRUTTO").SetAsFloat(Kw(p.FieldByName("WPRZYCHOD").AsFloat() + p.FieldByName("VAT").AsFloat()));
        } else {
            const double netto = p.FieldByName("WPRZYCHOD").AsFloat();
            const double vat = Kw(netto * procent / 100);
            p.FieldByName("VAT").SetAsFloat(vat);
            p.FieldByName("BRUTTO").SetAsFloat(Kw(vat + netto));
        }
    } catch (...) {
        blokadaVat_ = false;
        throw;
    }
    blokadaVat_ = false;
}

// The item's asset current in SrodkiTrwale (the cascades and the test read
// its values).
void TdmSrodki::AktywujSrodekPozycji()
{
    const std::int64_t s = FieldInt(PozycjeDokSrodkow, "SRODEKWEWIDENCJI");
    if (s <= 0)
        return;
    if (!SrodkiTrwale.Active() || SrodkiTrwale.IsEmpty() || FieldInt(SrodkiTrwale, "KLUCZ") != s)
        SrodkiOtworz(s);
}

void TdmSrodki::KaskadaIlosci()
{
    if (Typ_naliczenia != "-" && Typ_naliczenia != "U")
        return;
    TQelClientDataSet& p = PozycjeDokSrodkow;
    AktywujSrodekPozycji();
    TQelClientDataSet& s = SrodkiTrwale;
    if (!s.Active() || s.IsEmpty())
        return;
    blokadaIlosci_ = true;
    try {
        const bool calosc = Typ_naliczenia == "U"
                                ? UstawienieDefinicji("Likwidacja", "Wyksiegowanie") == "B"
                                : UstawienieDefinicji("Przeniesienie", "Wartosc") == "B";
        double baza[2][2];
        if (calosc) {
            const srodki::SumySrodkaWynik sumy = SumyBiezacego(rok_, miesiac_);
            for (int i = 0; i < 2; ++i) {
                baza[i][0] = sumy.plany[static_cast<std::size_t>(i)].wartOgolem.ToDouble();
                baza[i][1] = sumy.plany[static_cast<std::size_t>(i)].amortOgolem.ToDouble();
            }
        } else {
            for (int i = 0; i < 2; ++i) {
                const std::string b = i == 0 ? "" : "1";
                baza[i][0] = s.FieldByName("WART_BIEZACA" + b).AsFloat();
                baza[i][1] = s.FieldByName("AMORT_BIEZACA" + b).AsFloat();
            }
        }
        const double calosc_ilosci = static_cast<double>(FieldInt(s, "ILOSC") + poprzedniaIlosc_);
        const double wspolczynnik =
            calosc_ilosci > 0 ? static_cast<double>(FieldInt(p, "ILOSC")) / calosc_ilosci : 1.0;
        for (int i = 0; i < 2; ++i) {
            const std::string b = i == 0 ? "" : "1";
            p.FieldByName("WROZCHOD" + b)
                .SetAsFloat(Kw((baza[i][0] + Zapamietana(("WROZCHOD" + b).c_str())) * wspolczynnik));
            p.FieldByName("AROZCHOD" + b)
                .SetAsFloat(Kw((baza[i][1] + Zapamietana(("AROZCHOD" + b).c_str())) * wspolczynnik));
        }
    } catch (...) {
        blokadaIlosci_ = false;
        throw;
    }
    blokadaIlosci_ = false;
}

void TdmSrodki::PodlaczPolaPozycji()
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    p.FieldByName("TYPVAT").SetOnChange([this](DataSetField&) { KaskadaVat("TYPVAT"); });
    p.FieldByName("VAT").SetOnChange([this](DataSetField&) { KaskadaVat("VAT"); });
    p.FieldByName("BRUTTO").SetOnChange([this](DataSetField&) { KaskadaVat("BRUTTO"); });
    p.FieldByName("WPRZYCHOD").SetOnChange([this, &p](DataSetField& f) {
        KaskadaVat("WPRZYCHOD");
        if (KsiegowoscPozycji() == "2")
            p.FieldByName("APRZYCHOD").SetAsFloat(f.AsFloat());
    });
    p.FieldByName("WPRZYCHOD1").SetOnChange([this, &p](DataSetField& f) {
        if (p.State() == TDataSetState::dsInsert && KsiegowoscPozycji() == "2")
            p.FieldByName("APRZYCHOD1").SetAsFloat(f.AsFloat());
    });
    for (const std::string b : {"", "1"}) {
        p.FieldByName("WROZCHOD" + b).SetOnChange([this, &p, b](DataSetField& f) {
            const double wr = f.AsFloat();
            if (p.State() == TDataSetState::dsInsert && TrimmedText(p, "TYP_NALICZENIA") == "K" && wr != 0) {
                AktywujSrodekPozycji();
                double ar = 0;
                if (SrodkiTrwale.Active() && !SrodkiTrwale.IsEmpty()) {
                    const srodki::SumyPlanu sumy = SumyBiezacego(rok_, miesiac_).plany[b.empty() ? 0 : 1];
                    const double wart = sumy.wartOgolem.ToDouble();
                    ar = wart > 0 ? Kw(sumy.amortOgolem.ToDouble() * wr / wart) : 0;
                }
                p.FieldByName("AROZCHOD" + b).SetAsFloat(ar);
            }
            if (b.empty() && !blokadaIlosci_ && (Typ_naliczenia == "-" || Typ_naliczenia == "U") &&
                KsiegowoscPozycji() == "2")
                p.FieldByName("AROZCHOD").SetAsFloat(wr);
        });
    }
    p.FieldByName("WBO").SetOnChange([&p](DataSetField& f) { p.FieldByName("ABO").SetAsFloat(f.AsFloat()); });
    p.FieldByName("WBO1").SetOnChange([this, &p](DataSetField& f) {
        if (!WCzasieImportu)
            p.FieldByName("ABO1").SetAsFloat(f.AsFloat());
    });
    p.FieldByName("ILOSC").SetOnChange([this](DataSetField&) { KaskadaIlosci(); });
}

} // namespace qel
