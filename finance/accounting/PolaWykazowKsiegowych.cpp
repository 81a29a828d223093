/*
 * Fills the shown values of the accounting lists one row at a time: documents, VAT register
 * documents, bookings, turnovers, balances and balance items. The row routines take the field set
 * and the context, and draw texts from the row, from the dictionaries in the context's parameters,
 * from the chart of accounts and from look-ups on the one shared query. That query holds one
 * result at a time, so values must be copied out before the next look-up. What repeats on
 * neighbouring rows is kept in section "CALCULATE" of the dataset's custom state, and subject
 * names in the context. The counters in the context are raised by hand beside the look-ups and
 * cache hits, so a new look-up needs its own increment.
 */
#include "PolaWykazowKsiegowych.h"

#include "PlanKont.h"
#include "PolaLiczone.h"
#include "PolaDokumentowKsiegowych.h"
#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelKwoty.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "PodmiotyNazwy.h"
#include "QelPodmioty.h"
#include "QelSalda.h"
#include "QelCodePages.h"
#include "QelText.h"
#include "SymboleDokumentow.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

namespace S = StanLiczenia;

using PolaLiczone::Moze;
using PolaLiczone::Ustaw;

// A date of the query's row into the field; an empty one leaves it empty.
void UstawDate(TQelFields& f, const char* pole, TQelClientDataSet& q, const char* kolumna)
{
    TQelField* p = f.FindField(pole);
    if (!p)
        return;
    const DataSetField& d = q.FieldByName(kolumna);
    if (!d.IsNull())
        p->SetAsDateTime(d.AsDateTime());
}

// A field that HasField denies counts as 0.00, so the differences below can be taken without
// further checks.
Decimal Kwota(TQelFields& f, const char* pole) { return HasField(f, pole) ? FieldDecimal(f, pole) : Decimal(0, 2); }

Decimal KwotaWiersza(TQelClientDataSet& q, const char* kolumna)
{
    const DataSetField& d = q.FieldByName(kolumna);
    // The float is brought to two places at once, so later sums and comparisons work on exact
    // decimals.
    return d.IsNull() ? Decimal(0, 2) : Decimal::FromDouble(d.AsFloat(), 2);
}

Variant Int(std::int64_t v) { return Variant(v); }

std::string Slowo(const TKontekstPol& k, const char* sekcja, const std::string& kod)
{
    // Without dictionaries, or with an empty code, the answer is an empty text and nothing is
    // read.
    return k.Params && !kod.empty() ? Trim(k.Params->ReadAsString(sekcja, kod)) : std::string();
}

std::string Tekst(TQelFields& f, const char* pole) { return HasField(f, pole) ? Trim(f.TextOf(pole)) : std::string(); }

// The texts the document, bookings and turnover lists share: the
// counterparty, what the document is of, its group and its month.
void OpisyDokumentuWykazu(TQelFields& f, TKontekstPol& k)
{
    // The PC_ names and FR_NAZWA are joined without a separator, which reads well as long as a row
    // carries one of the two.
    std::string kontrahent = Trim(Tekst(f, "PC_NAZWISKO") + " " + Tekst(f, "PC_IMIE")) + Tekst(f, "FR_NAZWA");
    Ustaw(f, "OpisKontrahenta", kontrahent);
    // The same text is extended in place, so OpisKontrahenta has to be written before this line
    // and OpisDotyczy after it.
    AppendWithSeparator(kontrahent, ", ", Tekst(f, "ZK_NAZWA"));
    Ustaw(f, "OpisDotyczy", kontrahent);
    Ustaw(f, "GrupaDokumentow", Slowo(k, "TypyDokumentowKsiegowych", Tekst(f, "DF_TYP")));
    // Trim removes the blank left when the dictionary has no text for the month, so "2024 "
    // becomes "2024".
    if (HasField(f, "ROK") && HasField(f, "MIESIAC"))
        Ustaw(f, "OpisMiesiaca",
              Trim(Tekst(f, "ROK") + " " + Slowo(k, "MiesiaceBoBz", std::to_string(f.IntOf("MIESIAC")))));
}

// The account of (keys, subject) in the chart: the symbol and names, the
// balance kind, the group (the symbol's first character), the synthetic
// account and the template's form of the symbol.
struct TOpisKontaWykazu {
    TOpisKonta konto;
    // The names without the subject. They do not come in TOpisKonta; OpisKonta asks the chart for
    // them separately.
    std::string bezDotyczy, analitykaBezDotyczy;
};

// Writes the account into the fields the set has. An empty szablon leaves the field "Szablon"
// untouched.
void UstawKonto(TQelFields& f, const TOpisKontaWykazu& o, const std::string& szablon)
{
    const std::string& symbol = o.konto.symbol;
    Ustaw(f, "SymbolKonta", symbol);
    Ustaw(f, "NazwaKonta", o.konto.nazwa);
    Ustaw(f, "NazwaSyntetyki", o.konto.snazwa);
    Ustaw(f, "NazwaAnalityki", o.konto.anazwa);
    Ustaw(f, "DotyczyKonta", o.konto.dnazwa);
    Ustaw(f, "Bilans", o.konto.bilans);
    Ustaw(f, "Zespol", symbol.substr(0, 1));
    Ustaw(f, "NazwaKontaBezDotyczy", o.bezDotyczy);
    Ustaw(f, "NazwaAnalitykiBezDotyczy", o.analitykaBezDotyczy);
    // "201-1-5" gives "201". Without a dash find returns npos, and the whole symbol is taken.
    Ustaw(f, "Syntetyka", symbol.substr(0, symbol.find('-')));
    if (!szablon.empty()) {
        std::string wynik;
        const std::string t = Trim(szablon), sym = Trim(symbol);
        for (std::size_t i = 0; i < std::min(t.size(), sym.size()); ++i)
            wynik += t[i] == '?' ? sym[i] : t[i];
        Ustaw(f, "Szablon", wynik);
    }
}

// Has the chart describe the account and lends it a callback for the subject's name. The callback
// looks in the context's memory first and uses the shared query only on a miss, so the query must
// hold nothing still needed when this is called.
TOpisKontaWykazu OpisKonta(TKontekstPol& k, TPlanKont& plan, const std::string& klucze, const std::string& typ,
                           std::int64_t dotyczy)
{
    TOpisKontaWykazu o;
    plan.SymbolNazwaKonta(klucze, typ, dotyczy, o.konto, [&](const std::string& t, std::int64_t d) {
        if (d <= 0 || t.empty())
            return std::string();
        // Type and number together make the key, as "K15", because a firm and a patient may have
        // the same number.
        const std::string klucz = t + std::to_string(d);
        if (auto z = k.NazwyPodmiotow.find(klucz); z != k.NazwyPodmiotow.end()) {
            ++k.Zaoszczedzone;
            return z->second;
        }
        ++k.Zapytania;
        // Subjects of type "W" are named by the chart itself, the others by a look-up on the
        // shared query.
        std::string n = t == "W" ? plan.OpisDotyczyKonta(t, d) : NazwaPodmiotuWZapytaniu(k.Query, t, d);
        k.Query.Close();
        // An empty name is kept as well, so a subject that was not found is not looked up again on
        // the next row.
        k.NazwyPodmiotow.emplace(klucz, n);
        return n;
    });
    // These two calls take no account: they return what the SymbolNazwaKonta call above left in
    // the chart, so no other account may be asked for in between.
    o.bezDotyczy = plan.NazwaBezDotyczy_z_SymbolNazwaKonta();
    o.analitykaBezDotyczy = plan.ANalitykaBezDotyczy_z_SymbolNazwaKonta();
    return o;
}

} // namespace

// Composes the texts first and the balance last. The common document routine is called with
// BezSalda set, because the balance is read here by a procedure that also tells what is settled.
void ObliczPolaWykazuDokumentow(TQelFields& f, TKontekstPol& k)
{
    OpisyDokumentuWykazu(f, k);
    ObliczPolaDokumentuZPol(f, k, true);
    const TQelParamList* stan = f.QelDataSetCustomState();
    const std::string typ = UpperCase(Tekst(f, "DF_TYP"));
    // The report totals are computed for types "K" and "B" only, and only when the list has
    // switched them on in its state; without the setting they are left out.
    if (stan && stan->ReadAsBoolean(S::Sekcja, S::Dedarere, false) && (typ == "K" || typ == "B"))
        ObliczPolaRaportuKasowego(f, k);
    // A null VAT month empties the whole text, so the year is not shown alone.
    if (HasField(f, "VATROK"))
        Ustaw(f, "OpisMiesiacaVAT",
              f.FindField("VATMIESIAC") && !f.FindField("VATMIESIAC")->IsNull()
                  ? Trim(Tekst(f, "VATROK") + " " + Slowo(k, "Miesiace", std::to_string(f.IntOf("VATMIESIAC"))))
                  : std::string());
    // The DS_ fields and Ilosc_sald come from the same row as OpisSalda, so they too are left as
    // they are when OpisSalda may not be computed or the row has no document.
    const std::int64_t klucz = f.IntOf("KLUCZ");
    if (klucz <= 0 || !Moze(f, "OpisSalda"))
        return;
    const int rok = static_cast<int>(f.IntOf("ROK"));
    ++k.Zapytania;
    TQelClientDataSet& q = k.Query;
    q.QuickExecSQL("SELECT WINIEN, MA, ROZLICZONE, ILOSC_SALD FROM DANE_SALDA_DOKUMENTU(?, ?, ?, ?)", {},
                   {Int(klucz), Int(f.IntOf("FIRMA")), Int(f.IntOf("PACJENT")), Int(rok)});
    if (!q.IsEmpty()) {
        // The four values are copied out before any field is written, and the texts and amounts
        // below no longer depend on the query.
        const Decimal wn = KwotaWiersza(q, "WINIEN"), ma = KwotaWiersza(q, "MA");
        const std::string rozliczone = TrimmedText(q, "ROZLICZONE");
        const int ile = static_cast<int>(FieldInt(q, "ILOSC_SALD"));
        Ustaw(f, "DS_Winien", wn);
        Ustaw(f, "DS_Ma", ma);
        Ustaw(f, "DS_Rozliczone", rozliczone);
        if (TQelField* p = f.FindField("Ilosc_sald"))
            p->SetAsInteger(ile);
        Ustaw(f, "OpisSalda", OpisSaldaDokumentu(ile, rok, rozliczone, wn.ToDouble(), ma.ToDouble()));
    }
    q.Close();
}

// Returns a NIP it is given unchanged, without a query. Otherwise it takes the firm's own NIP,
// then that of its head office; no firm, or no NIP in either place, gives an empty text.
std::string NipFirmyLubCentrali(TKontekstPol& k, std::int64_t firma, std::string nip)
{
    if (nip.empty() && firma > 0) {
        ++k.Zapytania;
        // The left join keeps a firm that has no head office; its NipCentrali is then null.
        k.Query.QuickExecSQL("SELECT F.Nip, C.Nip AS NipCentrali FROM Firmy F LEFT JOIN Firmy C ON "
                             "C.Klucz = F.Centrala WHERE F.Klucz = ?",
                             {}, {Int(firma)});
        if (!k.Query.IsEmpty()) {
            nip = TrimmedText(k.Query, "NIP");
            if (nip.empty())
                nip = TrimmedText(k.Query, "NIPCENTRALI");
        }
        k.Query.Close();
    }
    return nip;
}

// Works like the documents list, but the row already brings its balance columns, so no balance
// query is run. A look-up for the NIP is made only when the row's own FR_NIP is empty.
void ObliczPolaWykazuDokumentowRejestrow(TQelFields& f, TKontekstPol& k)
{
    Ustaw(f, "OpisKontrahenta", Trim(Tekst(f, "PC_NAZWISKO") + " " + Tekst(f, "PC_IMIE")) + Tekst(f, "FR_NAZWA"));
    if (Moze(f, "NipFirmyLubCentrali"))
        Ustaw(f, "NipFirmyLubCentrali", NipFirmyLubCentrali(k, f.IntOf("FIRMA"), Tekst(f, "FR_NIP")));
    ObliczPolaDokumentuZPol(f, k, true);
    const std::string typ = UpperCase(Tekst(f, "DF_TYP"));
    // The VAT texts are written for type "Z" and for type "R" unless its sub-kind is "SSS". On
    // other rows these fields are not touched.
    if (typ == "Z" || (typ == "R" && UpperCase(Tekst(f, "DF_PODRODZAJ")) != "SSS")) {
        Ustaw(f, "VatRozliczenie", Slowo(k, "RozliczenieVat", Tekst(f, "PR_VATTYP")));
        const std::string litera = Tekst(f, "PR_TYPVAT");
        std::string stawka;
        if (k.Params)
            ProcentVatTekst(*k.Params, static_cast<int>(f.IntOf("PR_ROKVAT")), litera, stawka);
        stawka = Trim(stawka);
        // The order of the tests matters: stoi sees only one to nine digits, which fit an int and
        // cannot throw. Letter "A" with "23" gives "A: 23 %", while "0" or a text such as "zw"
        // gives the letter alone.
        const bool liczba = !stawka.empty() && stawka.size() < 10 &&
                            std::all_of(stawka.begin(), stawka.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                            std::stoi(stawka) > 0;
        Ustaw(f, "VatOpis", liczba ? litera + ": " + stawka + " %" : litera);
        Ustaw(f, "DlaUrzeduOpis", Slowo(k, "VatDlaUrzedu", Tekst(f, "PR_DLAURZEDU")));
    }
    // A missing or null month gives an empty text even when the year is known.
    const auto miesiac = [&](const char* rok, const char* pole) {
        const TQelField* m = f.FindField(pole);
        return m && !m->IsNull() ? Trim(Tekst(f, rok) + " " + Slowo(k, "Miesiace", std::to_string(m->AsInteger())))
                                 : std::string();
    };
    Ustaw(f, "OpisMiesiaca", miesiac("ROK", "MIESIAC"));
    Ustaw(f, "OpisMiesiacaVAT", miesiac("PR_VATROK", "PR_VATMIESIAC"));
    // The description is composed from the row's own columns, and only when the set has both the
    // target and ILOSC_SALD.
    if (f.FindField("OpisSalda") && HasField(f, "ILOSC_SALD"))
        Ustaw(f, "OpisSalda",
              OpisSaldaDokumentu(static_cast<int>(f.IntOf("ILOSC_SALD")), static_cast<int>(f.IntOf("ROK")),
                                 Tekst(f, "DS_ROZLICZONE"), Kwota(f, "DS_WINIEN").ToDouble(),
                                 Kwota(f, "DS_MA").ToDouble()));
}

// Takes the document's symbol from the one-entry cache when the previous booking belonged to the
// same document, then adds the account and, if switched on, the fixed asset. The asset part comes
// last because it leaves the routine early in several places.
void ObliczPolaWykazuKsiegowan(TQelFields& f, TKontekstPol& k, TPlanKont* plan)
{
    OpisyDokumentuWykazu(f, k);
    TQelParamList* stan = f.QelDataSetCustomState();
    const std::int64_t dokument = f.IntOf("KLUCZ");
    std::string opis;
    // IsKey is asked first because a missing key is read as 0 and would otherwise match a row
    // whose KLUCZ is 0.
    if (stan && stan->IsKey(S::Sekcja, S::KluczDokumentu) &&
        stan->ReadAsInteger(S::Sekcja, S::KluczDokumentu, 0) == dokument) {
        ++k.Zaoszczedzone;
        opis = stan->ReadAsString(S::Sekcja, S::SymbolDokumentu);
    } else {
        ++k.Zapytania;
        opis = SymbolDokumentuKsiegowegoWZapytaniu(&k.Query, f.IntOf("ZAKLAD"), f.IntOf("DEFINICJA"),
                                                   static_cast<int>(f.IntOf("ROK")),
                                                   static_cast<int>(f.IntOf("MIESIAC")), f.IntOf("ORYGINAL"),
                                                   Tekst(f, "TYP"), Tekst(f, "TYP_DOKUM"), Tekst(f, "NR_DOKUM"));
        // The suffix is added before the symbol is stored, so rows served from the cache show it
        // too.
        if (Tekst(f, "VATKOREKTA") == "T")
            opis += "/K";
        k.Query.Close();
        // Without a custom state nothing can be kept, and the symbol is looked up for every row.
        if (stan) {
            stan->WriteAsInteger(S::Sekcja, S::KluczDokumentu, dokument);
            stan->WriteAsString(S::Sekcja, S::SymbolDokumentu, opis);
        }
    }
    Ustaw(f, "OpisDokumentu", opis);
    const std::int64_t dedaRere = f.IntOf("DEDARERE");
    // The symbol "X/5" with DEDARERE 3 gives "X/5:3"; with 0 it stays "X/5".
    Ustaw(f, "OpisDokumentuKB", dedaRere != 0 ? opis + ":" + std::to_string(dedaRere) : opis);
    if (plan && Moze(f, "SymbolKonta")) {
        const TOpisKontaWykazu o =
            OpisKonta(k, *plan, Tekst(f, "KLUCZE"), Tekst(f, "PK_TYP_DOTYCZY"), f.IntOf("PK_DOTYCZY"));
        // An account the chart gives no symbol for leaves the account fields as they were.
        if (!o.konto.symbol.empty())
            UstawKonto(f, o, stan ? stan->ReadAsString(S::Sekcja, S::Szablon, "") : std::string());
    }
    const std::int64_t srodek = f.IntOf("SRODEK");
    // The asset is read only when the booking has one, the setting is on and the field may be
    // computed.
    if (srodek <= 0 || !stan || !stan->ReadAsBoolean(S::Sekcja, S::Srodek, false) || !Moze(f, "OpisSrodka"))
        return;
    TQelClientDataSet& q = k.Query;
    ++k.Zapytania;
    // Both tables must have a row: an asset without its index entry gives an empty result, and the
    // asset fields stay untouched.
    q.QuickExecSQL("SELECT S.Nr_inwent, I.Nazwa, S.Podzial, I.Grupa, I.Sww, S.Ksiegowosc "
                   "FROM SrodkiTrwale S, Indeks I WHERE S.Klucz = ? AND I.Klucz = S.Srodek",
                   {}, {Int(srodek)});
    if (q.IsEmpty()) {
        q.Close();
        return;
    }
    std::string opisSrodka = TrimmedText(q, "NR_INWENT");
    // The name is stored in code page 852 and has to be converted before it is shown.
    AppendWithSeparator(opisSrodka, ", ", Trim(TranslateDOS852(FieldText(q, "NAZWA"), false)));
    const std::string grupa = TrimmedText(q, "GRUPA"), sww = TrimmedText(q, "SWW");
    const std::string ksiegowosc = TrimmedText(q, "KSIEGOWOSC");
    Ustaw(f, "OpisSrodka", opisSrodka);
    Ustaw(f, "PODZIAL", TrimmedText(q, "PODZIAL"));
    Ustaw(f, "GRUPA", grupa);
    Ustaw(f, "SWW", sww);
    // grupa, sww and ksiegowosc were copied above because the same query may run again for the
    // classification.
    q.Close();
    // An accounting division other than "0" decides the kind by itself; the group and the
    // classification are then not consulted.
    if (!ksiegowosc.empty() && ksiegowosc != "0") {
        Ustaw(f, "OpisRodzaju", Slowo(k, "PodzialSrodkowKsiegowy", ksiegowosc));
        return;
    }
    Ustaw(f, "OpisRodzaju", Slowo(k, "GrupySrodkow", grupa));
    if (sww.empty())
        return;
    ++k.Zapytania;
    DataSetField* n = q.QuickExecSQL("SELECT Nazwa FROM KlasyfikacjaSrodkow WHERE grupa = ? AND kst = ?", "NAZWA",
                                     {Variant(grupa), Variant(sww)});
    // The field n belongs to the query's result, so its text is taken before the query is closed.
    Ustaw(f, "OpisKlasyfikacji", n && !n->IsNull() ? Trim(TranslateDOS852(n->AsString(), false)) : std::string());
    q.Close();
}

// Keeps the last account's full description in the state, since turnover rows of one account tend
// to follow each other. Without a state, or with account handling blocked, only the shared
// document texts are written.
void ObliczPolaWykazuObrotow(TQelFields& f, TKontekstPol& k, TPlanKont* plan)
{
    OpisyDokumentuWykazu(f, k);
    TQelParamList* stan = f.QelDataSetCustomState();
    if (!stan || stan->ReadAsBoolean(S::Sekcja, S::BlokadaObslugiSymboluKonta, false))
        return;
    const std::string klucze = Tekst(f, "KLUCZE"), typ = Tekst(f, "PK_TYP_DOTYCZY");
    const std::int64_t dotyczy = f.IntOf("PK_DOTYCZY");
    // The whole identity goes into the cache key: the same KLUCZE with type "K" and subject 15
    // ends in "|K|15" and does not match subject 16.
    const std::string konto = klucze + "|" + typ + "|" + std::to_string(dotyczy);
    // kPola and wartosci run in parallel: entry i of one names the state key for entry i of the
    // other. A new value must be added to both at the same place, or texts are restored into the
    // wrong fields.
    static const char* const kPola[] = {"SYMBOL", "NAZWA", "SNAZWA", "ANAZWA", "DNAZWA", "BILANS", "BEZDOT", "ABEZDOT"};
    TOpisKontaWykazu o;
    std::string* wartosci[] = {&o.konto.symbol, &o.konto.nazwa,  &o.konto.snazwa, &o.konto.anazwa,
                               &o.konto.dnazwa, &o.konto.bilans, &o.bezDotyczy,    &o.analitykaBezDotyczy};
    if (stan->IsKey(S::Sekcja, "KONTOOBROTOW") && stan->ReadAsString(S::Sekcja, "KONTOOBROTOW", "") == konto) {
        ++k.Zaoszczedzone;
        for (std::size_t i = 0; i < std::size(kPola); ++i)
            *wartosci[i] = stan->ReadAsString(S::Sekcja, (std::string("OBROTY_") + kPola[i]).c_str(), "");
    } else {
        // Without a chart the description stays empty, and it is stored and written as such.
        if (plan)
            o = OpisKonta(k, *plan, klucze, typ, dotyczy);
        stan->WriteAsString(S::Sekcja, "KONTOOBROTOW", konto);
        for (std::size_t i = 0; i < std::size(kPola); ++i)
            stan->WriteAsString(S::Sekcja, (std::string("OBROTY_") + kPola[i]).c_str(), *wartosci[i]);
    }
    UstawKonto(f, o, stan->ReadAsString(S::Sekcja, S::Szablon, ""));
}

// Describes one balance from its first document, or from the closing document when it was brought
// forward. Open transfers and VAT paid by cash or bank come from the callbacks in zrodla; a
// callback that is not set counts as 0.00.
void ObliczPolaWykazuSald(TQelFields& f, TKontekstPol& k, TPlanKont* plan, const TZrodlaWykazuSald& zrodla)
{
    TQelClientDataSet& q = k.Query;
    TSaldoWykazu saldo{f.IntOf("SALDO"),
                       f.IntOf("PODMIOT_FINANSOWY"),
                       Trim(f.TextOf("TYPDOTYCZY")),
                       f.IntOf("DOTYCZY"),
                       Trim(f.TextOf("KLUCZE")),
                       Trim(f.TextOf("SYMBOL"))};
    const std::int64_t pierwszy = f.IntOf("MKLUCZ");
    // A balance brought forward: the closing document its opening items
    // stand for.
    std::int64_t bz = 0;
    // MINMIES 0 tells that the balance has items in month 0. In other cases bz stays 0, and the
    // steps below use the document in MKLUCZ.
    if (HasField(f, "MINMIES") && f.IntOf("MINMIES") == 0) {
        ++k.Zapytania;
        DataSetField* b = q.QuickExecSQL("SELECT MIN(P.BZ_Dokument) AS B FROM Pozycje_sald P "
                                         "WHERE P.Miesiac = 0 AND P.Saldo = ?",
                                         "B", {Int(saldo.Saldo)});
        bz = b && !b->IsNull() ? b->AsInteger() : 0;
        q.Close();
    }
    if (Moze(f, "Data_plat") || Moze(f, "Data_wyst") || Moze(f, "Data_otrz")) {
        ++k.Zapytania;
        // Only the compared column changes in the statement; the keys are bound. With bz = 70 the
        // items with BZ_Dokument 70 are taken, with bz = 0 those whose Dokument is MKLUCZ. MAX
        // gives nulls when no item fits, and UstawDate then leaves the dates alone.
        q.QuickExecSQL(std::string("SELECT MAX(P.Data_wyst) AS DW, MAX(P.Data_otrz) AS DO, MAX(P.Data_plat) AS DP "
                                   "FROM Pozycje_sald P WHERE P.Saldo = ? AND ") +
                           (bz > 0 ? "P.BZ_Dokument = ?" : "P.Dokument = ?"),
                       {}, {Int(saldo.Saldo), Int(bz > 0 ? bz : pierwszy)});
        if (!q.IsEmpty()) {
            UstawDate(f, "Data_wyst", q, "DW");
            UstawDate(f, "Data_otrz", q, "DO");
            UstawDate(f, "Data_plat", q, "DP");
        }
        q.Close();
    }
    if (Moze(f, "Przelew") || Moze(f, "PrzelewVat")) {
        const auto [kwota, vat] =
            zrodla.OtwartePrzelewy ? zrodla.OtwartePrzelewy(saldo) : std::pair{Decimal(0, 2), Decimal(0, 2)};
        Ustaw(f, "Przelew", kwota);
        Ustaw(f, "PrzelewVat", vat);
    }
    ++k.Zapytania;
    // The inner join asks for a definition of the same key and year. A document without one gives
    // no row, and its texts and SMAVAT are not written.
    q.QuickExecSQL("SELECT DK.Zaklad, DK.Definicja, DK.Rok, DK.Miesiac, DK.Oryginal, DK.Typ, DK.Typ_dokum, "
                   "DK.Nr_dokum, DK.VatKorekta, DK.Data_rej, DK.Dane, DK.Vat, DK.Zbiorczo "
                   "FROM DokumentyKsiegowe DK JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND "
                   "DF.Rok = DK.Rok WHERE DK.Klucz = ?",
                   {}, {Int(pierwszy)});
    if (!q.IsEmpty()) {
        const bool korekta = TrimmedText(q, "VATKOREKTA") == "T";
        const std::string typ = UpperCase(TrimmedText(q, "TYP"));
        const Decimal vatDokumentu = KwotaWiersza(q, "VAT");
        UstawDate(f, "Data_rej", q, "DATA_REJ");
        Ustaw(f, "Zbiorczo", TrimmedText(q, "ZBIORCZO"));
        const TQelParamList dane(FieldText(q, "DANE"));
        const std::string platnosc = Trim(dane.ReadAsString("Ogolne", "TypPlatnosci"));
        Ustaw(f, "TypPlatnosci", platnosc);
        Ustaw(f, "OpisPlatnosci",
              k.Params && !platnosc.empty() ? k.Params->ReadAsString("TypyPlatnosci", platnosc) : std::string());
        // The symbol's look-ups close the query: everything else is read first.
        Ustaw(f, "OpisDokumentu", SymbolDokumentuKsiegowegoZRekordu(q, q) + (korekta ? "/K" : ""));
        // The remaining VAT is shown for types "Z", "F" and "R", and for a balance brought forward
        // whatever its document's type.
        if (Moze(f, "SMAVAT") && (typ == "Z" || typ == "F" || typ == "R" || bz >= 1)) {
            Decimal v = vatDokumentu;
            // For a balance brought forward the VAT comes from its month 0 items in place of the
            // document. VAT of 23.00 with 10.00 already paid leaves 13.00.
            if (bz != 0) {
                ++k.Zapytania;
                q.QuickExecSQL("SELECT SUM(Vat_bz) AS V FROM Pozycje_sald WHERE Saldo = ? AND Miesiac = 0", {},
                               {Int(saldo.Saldo)});
                v = q.IsEmpty() ? Decimal(0, 2) : KwotaWiersza(q, "V");
            }
            const Decimal zaplacony =
                zrodla.VatZaplaconyKasaBankiem ? zrodla.VatZaplaconyKasaBankiem(saldo.Saldo) : Decimal(0, 2);
            Ustaw(f, "SMAVAT", Decimal::Difference(v, zaplacony, 2));
        }
    }
    q.Close();
    const TQelParamList* stan = f.QelDataSetCustomState();
    // A grouped list shows the two subjects' names and addresses and no account symbol; the symbol
    // belongs to the ungrouped list.
    if (stan && stan->ReadAsBoolean(S::Sekcja, S::GrupowePodmioty, false)) {
        Ustaw(f, "OpisPodmiotu", NazwaIAdresFirmy(saldo.Podmiot, zrodla.Zmienne));
        std::string dotyczy;
        NazwaIAdresPodmiotu(saldo.TypDotyczy, saldo.Dotyczy, dotyczy);
        Ustaw(f, "OpisDotyczy", dotyczy);
    } else if (Moze(f, "SymbolKonta")) {
        Ustaw(f, "SymbolKonta",
              plan ? plan->SymbolKontaZKluczy(saldo.Klucze, saldo.TypDotyczy, saldo.Dotyczy) : std::string());
    }
    const Decimal waluta = Decimal::Difference(Kwota(f, "WWINIEN"), Kwota(f, "WMA"), 2);
    const std::string kraj = Trim(f.TextOf("WKRAJ"));
    // The currency amount is shown without its sign: 10.00 against 25.00 in EUR gives "15.00 EUR".
    // A zero difference or an empty currency gives an empty text.
    Ustaw(f, "WOpis",
          !waluta.IsZero() && !kraj.empty()
              ? (waluta < Decimal(0, 2) ? waluta.Negated() : waluta).ToString() + " " + kraj
              : std::string());
    // The sign is kept here: SWINIEN 10.00 and SMA 25.00 give -15.00.
    Ustaw(f, "SSaldo", Decimal::Difference(Kwota(f, "SWINIEN"), Kwota(f, "SMA"), 2));
}

namespace {

std::string Polacz(std::string a, const std::string& separator, const std::string& b)
{
    AppendWithSeparator(a, separator, b);
    return a;
}

// Postal code and town, then the street, the house and the flat.
std::string Adres(TQelFields& f, const std::string& p)
{
    // With all parts present the result reads like "00-001 Warszawa, Polna 5 m. 7". The prefix p
    // selects the set of columns: "FR_" for a firm, empty for a patient.
    std::string a = Trim(Trim(f.TextOf(p + "ADRKODPOCZTOWY")) + " " + Trim(f.TextOf(p + "ADRMIEJSCOWOSC")));
    a = Polacz(a, ", ", Trim(f.TextOf(p + "ADRULICA")));
    a = Polacz(a, " ", Trim(f.TextOf(p + "ADRDOM")));
    return Polacz(a, " m. ", Trim(f.TextOf(p + "ADRLOKAL")));
}

// Reads back an amount the state holds as text; a missing key or a text that is not a number gives
// 0.00.
Decimal Liczba(const TQelParamList& s, const char* klucz)
{
    const auto d = Decimal::Parse(s.ReadAsString(StanLiczenia::Sekcja, klucz, "0"));
    return d ? *d : Decimal(0, 2);
}

} // namespace

// Decides between "N" and "Z" by the first rule that gives an answer: the kinds of the items, then
// the type and sides of the first item, then the net debit of the balance.
std::string NaleznoscCzyZobowiazanie(bool PozycjeN, bool PozycjeZ, const std::string& TypPierwszego,
                                     const Decimal& WinienPierwszej, const Decimal& MaPierwszej,
                                     const Decimal& SWinien)
{
    const Decimal zero(0, 2);
    // Items of one kind settle it. When both kinds occur, or neither, the first item has to
    // decide.
    if (PozycjeN != PozycjeZ)
        return PozycjeN ? "N" : "Z";
    // On a cash or bank document the sides are read the other way round: a first item with 100.00
    // debit and 0.00 credit gives "Z", while equal sides or a larger credit give "N".
    if (TypPierwszego == "K" || TypPierwszego == "B")
        return zero < Decimal::Difference(WinienPierwszej, MaPierwszej, 2) ? "Z" : "N";
    // Only an amount above zero counts, so a zero or negative debit passes the decision on to the
    // credit, and then to the balance.
    if (zero < WinienPierwszej)
        return "N";
    if (zero < MaPierwszej)
        return "Z";
    return zero < SWinien ? "N" : "Z";
}

// Fills an item's own texts on every row, but works out the totals of its balance once and keeps
// them in the state for the balance's next items. The state is therefore required: without it no
// field is written.
void ObliczPolaWykazuPozycjiSald(TQelFields& f, TKontekstPol& k, TPlanKont* plan, const TZrodlaWykazuSald& zrodla)
{
    namespace S = StanLiczenia;
    TQelClientDataSet& q = k.Query;
    TQelParamList* stan = f.QelDataSetCustomState();
    if (!stan)
        return;
    const std::string typ = UpperCase(Trim(f.TextOf("TYPDOTYCZY")));
    // The subject's columns depend on its type. Type "P" gets a name and an identifier but no
    // address, and an unlisted type leaves the three fields alone.
    if (typ == "K") {
        Ustaw(f, "Nazwa", Trim(f.TextOf("FR_NAZWA")));
        Ustaw(f, "Adres", Adres(f, "FR_"));
        Ustaw(f, "Identyfikator", Trim(f.TextOf("FR_NIP")));
    } else if (typ == "C") {
        Ustaw(f, "Nazwa", Trim(Trim(f.TextOf("NAZWISKO")) + " " + Trim(f.TextOf("IMIE"))));
        Ustaw(f, "Adres", Adres(f, ""));
        Ustaw(f, "Identyfikator", Trim(f.TextOf("PESEL")));
    } else if (typ == "P") {
        Ustaw(f, "Nazwa", Trim(Trim(f.TextOf("OSOBYNAZWISKO")) + " " + Trim(f.TextOf("OSOBYIMIE"))));
        Ustaw(f, "Identyfikator", Trim(f.TextOf("OSOBYPESEL")));
    }
    Ustaw(f, "OpisPozycji", Polacz(Trim(f.TextOf("OPIS")), ", ", Trim(f.TextOf("OPISPK"))));
    if (Moze(f, "OpisDokumentu") || Moze(f, "TypPlatnosci")) {
        const std::int64_t bz = f.IntOf("BZ_DOKUMENT");
        ++k.Zapytania;
        // An opening item is shown under the closing document it stands for: BZ_DOKUMENT 70 and
        // DOKUMENT 90 look up 70, while BZ_DOKUMENT 0 looks up 90.
        q.QuickExecSQL("SELECT zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum, dane "
                       "FROM DokumentyKsiegowe WHERE klucz = ?",
                       {}, {Int(bz >= 1 ? bz : f.IntOf("DOKUMENT"))});
        if (!q.IsEmpty()) {
            const TQelParamList dane(FieldText(q, "DANE"));
            // The payment type has to be taken before the next line, because the symbol's look-ups
            // reuse the query that holds this row.
            Ustaw(f, "TypPlatnosci", Trim(dane.ReadAsString("Ogolne", "TypPlatnosci")));
            Ustaw(f, "OpisDokumentu", SymbolDokumentuKsiegowegoZRekordu(q, q));
        }
        q.Close();
    }
    const TSaldoWykazu saldo{f.IntOf("SALDO"),
                             f.IntOf("PODMIOT_FINANSOWY"),
                             typ,
                             f.IntOf("DOTYCZY"),
                             Trim(f.TextOf("KLUCZE")),
                             Trim(f.TextOf("SYMBOLSALDA"))};
    const TDateTime stanNa = stan->ReadAsDate(S::Sekcja, S::StanNa, 0);
    // The state's "SALDO" names the balance whose totals are kept. A row of another balance
    // computes them anew and replaces the entry, so the saving depends on the items being sorted
    // by balance.
    if (stan->ReadAsString(S::Sekcja, "SALDO", "0") != std::to_string(saldo.Saldo)) {
        const auto [przelew, vatPrzelewu] =
            zrodla.OtwartePrzelewy ? zrodla.OtwartePrzelewy(saldo) : std::pair{Decimal(0, 2), Decimal(0, 2)};
        ++k.Zapytania;
        // Ordering by issue date matters: the first row read supplies the type and sides that
        // NaleznoscCzyZobowiazanie may decide by.
        q.QuickExecSQL("SELECT PS.dokument, PS.miesiac, PS.TypPozycji, PS.Winien, PS.Ma, PS.Wlt_winien, PS.Wlt_ma, "
                       "DK.Typ, DK.Data_rej FROM Pozycje_sald PS, DokumentyKsiegowe DK "
                       "WHERE PS.saldo = ? AND DK.Klucz = PS.Dokument ORDER BY PS.data_wyst",
                       {}, {Int(saldo.Saldo)});
        std::int64_t pierwszy = 0;
        // 13 lies above months 0 to 12, so the first item replaces it; with no items it stays and
        // the month 0 step below is skipped.
        int minMies = 13;
        bool sumyN = false, sumyZ = false, byl = false;
        Decimal wn1(0, 2), ma1(0, 2), own(0, 2), oma(0, 2), owwn(0, 2), owma(0, 2);
        std::string typ1;
        for (q.First(); !q.Eof(); q.Next()) {
            const std::int64_t d = FieldInt(q, "DOKUMENT");
            // This is the lowest document key, which need not be the first row in date order. 0
            // means none has been found yet.
            pierwszy = pierwszy == 0 || d < pierwszy ? d : pierwszy;
            minMies = std::min<int>(minMies, static_cast<int>(FieldInt(q, "MIESIAC")));
            const std::string tp = UpperCase(TrimmedText(q, "TYPPOZYCJI"));
            // The kinds and the first item are gathered before the date test, so items registered
            // after stanNa still influence them; only the sums are limited.
            sumyN = sumyN || tp == "N";
            sumyZ = sumyZ || tp == "Z";
            if (!byl) {
                byl = true;
                wn1 = KwotaWiersza(q, "WINIEN");
                ma1 = KwotaWiersza(q, "MA");
                typ1 = UpperCase(TrimmedText(q, "TYP"));
            }
            // stanNa is a whole day, and the added fraction admits documents registered at any
            // hour of it. A stanNa of 0 sets no limit.
            if (stanNa == 0 || FieldDate(q, "DATA_REJ") <= stanNa + 0.99999) {
                own = Decimal::Sum(own, KwotaWiersza(q, "WINIEN"), 2);
                oma = Decimal::Sum(oma, KwotaWiersza(q, "MA"), 2);
                owwn = Decimal::Sum(owwn, KwotaWiersza(q, "WLT_WINIEN"), 2);
                owma = Decimal::Sum(owma, KwotaWiersza(q, "WLT_MA"), 2);
            }
        }
        q.Close();
        const Decimal zero(0, 2);
        // The net amount stands on one side and the other gets 0.00: 100.00 against 30.00 gives
        // 70.00 debit, and equal sums give zero on both.
        const Decimal swn = oma < own ? Decimal::Difference(own, oma, 2) : zero;
        const Decimal sma = oma < own ? zero : Decimal::Difference(oma, own, 2);
        const Decimal swwn = owma < owwn ? Decimal::Difference(owwn, owma, 2) : zero;
        const Decimal swma = owma < owwn ? zero : Decimal::Difference(owma, owwn, 2);
        const std::string nalZob = NaleznoscCzyZobowiazanie(sumyN, sumyZ, typ1, wn1, ma1, swn);
        // With items in month 0 the due date is taken from the lowest document among the opening
        // items of the same subject, account and symbol in that year. When none is found, the key
        // from the loop stays.
        if (minMies == 0) {
            ++k.Zapytania;
            DataSetField* m = q.QuickExecSQL(
                "SELECT MIN(P.Dokument) AS F FROM Pozycje_sald P WHERE P.Podmiot_finansowy = ? AND P.Rok = ? AND "
                "P.Miesiac = 0 AND P.Klucze = ? AND P.Dotyczy = ? AND P.TypDotyczy = ? AND P.Symbol = ?",
                "F",
                {Int(saldo.Podmiot), Int(f.IntOf("ROK")), Variant(saldo.Klucze), Int(saldo.Dotyczy),
                 Variant(saldo.TypDotyczy), Variant(saldo.Symbol)});
            pierwszy = m && !m->IsNull() ? m->AsInteger() : pierwszy;
            q.Close();
        }
        ++k.Zapytania;
        DataSetField* dp = q.QuickExecSQL(
            "SELECT MAX(P.Data_plat) AS DP FROM Pozycje_sald P WHERE P.Dokument = ? AND P.Rok = ? AND "
            "P.Klucze = ? AND P.Dotyczy = ? AND P.TypDotyczy = ? AND P.Symbol = ?",
            "DP",
            {Int(pierwszy), Int(f.IntOf("ROK")), Variant(saldo.Klucze), Int(saldo.Dotyczy), Variant(saldo.TypDotyczy),
             Variant(saldo.Symbol)});
        // 0 stands for no due date, and the overdue test below relies on it.
        const TDateTime dataPlat = dp && !dp->IsNull() ? dp->AsDateTime() : 0;
        q.Close();
        // Nothing is stored until the last query has run, so a look-up that throws leaves the
        // previous balance's entry whole.
        stan->WriteAsString(S::Sekcja, "SALDO", std::to_string(saldo.Saldo));
        // Amounts are kept as decimal text and read back by Liczba under the same keys, so a new
        // total needs its key both here and in the list further down.
        for (const auto& [klucz, v] : {std::pair{"OWN", own}, std::pair{"OMA", oma}, std::pair{"OWWN", owwn},
                                       std::pair{"OWMA", owma}, std::pair{"SWN", swn}, std::pair{"SMA_", sma},
                                       std::pair{"SWWN", swwn}, std::pair{"SWMA", swma},
                                       std::pair{"PRZELEW", przelew}})
            stan->WriteAsString(S::Sekcja, klucz, v.ToString());
        stan->WriteAsString(S::Sekcja, "NAL_ZOB", nalZob);
        stan->WriteAsDate(S::Sekcja, "DATA_PLAT", dataPlat);
    } else {
        ++k.Zaoszczedzone;
    }
    // Fresh and cached totals both reach the fields through the state, so the items of one balance
    // show the same values.
    Ustaw(f, "Przelew", Liczba(*stan, "PRZELEW"));
    Ustaw(f, "Nal_zob", stan->ReadAsString(S::Sekcja, "NAL_ZOB", ""));
    const TDateTime dataPlat = stan->ReadAsDate(S::Sekcja, "DATA_PLAT", 0);
    if (TQelField* p = f.FindField("SData_plat"))
        p->SetAsDateTime(dataPlat);
    for (const auto& [pole, klucz] :
         {std::pair{"OWinien", "OWN"}, std::pair{"OMa", "OMA"}, std::pair{"OWlt_Winien", "OWWN"},
          std::pair{"OWlt_Ma", "OWMA"}, std::pair{"SWinien", "SWN"}, std::pair{"SMa", "SMA_"},
          std::pair{"SWlt_Winien", "SWWN"}, std::pair{"SWlt_Ma", "SWMA"}})
        Ustaw(f, pole, Liczba(*stan, klucz));
    if (TQelField* z = f.FindField("Zalegle")) {
        // One side is 0.00 after the netting above, so the two texts differ just when the balance
        // is still open.
        const bool otwarte = Liczba(*stan, "SWN").ToString() != Liczba(*stan, "SMA_").ToString();
        // Whole days, rounded to the nearest: stanNa 110 and due date 100 give floor(10.5) = 10.
        // Without stanNa or a due date, or on a closed balance, the field is set to null.
        if (dataPlat != 0 && stanNa > dataPlat && otwarte)
            z->SetAsInteger(static_cast<std::int64_t>(std::floor(stanNa - dataPlat + 0.5)));
        else
            z->SetAsVariant(Variant());
    }
    if (Moze(f, "SymbolKonta")) {
        if (stan->ReadAsString(S::Sekcja, "KLUCZE", "???") != saldo.Klucze) {
            stan->WriteAsString(S::Sekcja, "KLUCZE", saldo.Klucze);
            stan->WriteAsString(S::Sekcja, "SYMBOLKONTA",
                                plan ? plan->SymbolKontaZKluczy(saldo.Klucze, saldo.TypDotyczy, saldo.Dotyczy)
                                     : std::string());
        }
        Ustaw(f, "SymbolKonta", stan->ReadAsString(S::Sekcja, "SYMBOLKONTA", ""));
    }
}

} // namespace qel
