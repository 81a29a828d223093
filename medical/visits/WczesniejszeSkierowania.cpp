/*
 * Fills the visit register's shared list Skierowania with a patient's earlier referrals, or with
 * the diagnoses of one earlier visit. Both entry points fetch the register from the context, empty
 * the list, run one SELECT on the caller's query and close it, so each call replaces what the last
 * one left. Referral SQL is joined from shared text pieces with a parallel parameter vector. Its
 * rows pass from newest to oldest through a duplicate check and are copied by field name, without
 * insurance data.
 */
#include "WczesniejszeSkierowania.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "dRuchPrzychodni.h"

#include <string>
#include <vector>

namespace qel {

namespace {

// DOK_UBEZP_TYP_INSTYTUCJI and DOK_UBEZP_ODDZIAL_NFZ are not in this list, so DodajSkierowanie has
// to clear those two itself.
const char* const kUbezpieczenie[] = {
    "DECYZJA_NR",           "DECYZJA_OD",            "DECYZJA_DO",          "DOK_UBEZP_GMINA",
    "DOK_UBEZP_GMINA_ORGAN", "DOK_UBEZP_FIRMA_KOD",  "DOK_UBEZP_FIRMA_AKRONIM", "DOK_UBEZP_FIRMA_CWU",
    "DOK_UBEZP_TYP_DOKUM",  "DOK_UBEZP_RODZAJ_E",    "DOK_UBEZP_NUMER",     "DOK_UBEZP_DATA_WYST",
    "DOK_UBEZP_DATA_OD",    "DOK_UBEZP_DATA_DO",     "DOK_UBEZP_TYTUL_UBEZP", "DOK_UBEZP_PODMIOT",
    "DOK_UBEZP_NPWZ",       "DOK_UBEZP_NAZWA",       "DOK_UBEZP_MIESIAC",   "DOK_UBEZP_ROK",
    "DOK_UBEZP_ZUS",        "DOK_UBEZP_ZGLOSZENIE",  "DOK_UBEZP_OSW_TYP",   "DOK_UBEZP_OSW_PDST"};

// A referral counts when it names a referring doctor's licence number and
// date under basis "S" or "K", or a referring firm.
const char* const kWarunekSkierowania =
    " AND ((R.PODSTAWA IN ('S', 'K') AND TRIM(COALESCE(R.SKR_LEK_NR, '')) <> '' AND R.SKR_DATA IS NOT NULL)"
    " OR R.SKR_FIRMA > 0)";

// Both SELECTs splice this in, so every column must exist in RUCHPRZYCHODNI and in ZLECENIA, under
// alias R. The text appended after it brings the next comma.
const char* const kKolumnySkierowania =
    "R.PODSTAWA, R.SKR_ZAKLAD, R.SKR_OSOBA, R.SKR_FIRMA, R.SKR_LEK_NI, R.SKR_LEK_NR, R.SKR_LEK_TP, "
    "R.SKR_KONTRAKT, R.SKR_JEDN, R.SKR_JEDN_VIII, R.SKR_DATA, R.SKR_ROOT, R.SKR_EXTENSION, R.TYPWIZYTY, "
    "R.PROGRAMMED, R.SYGN_PISMA_ZGODY, R.UBEZP_PODSTAWA";

void Otworz(TQelClientDataSet& query, const std::string& sql, const std::vector<Variant>& params)
{
    query.Close();
    query.CommandText = sql;
    query.Params = params;
    query.Open();
}

// The SELECT on ZLECENIA supplies a constant 'N', so only visits can end the reading early.
bool InformacjaDlaKierujacego(TQelClientDataSet& query)
{
    DataSetField* f = query.FindField("INFORMACJADLAKIERUJACEGO");
    return f && Trim(f->AsString()) == "T";
}

// Compares the current rows of both datasets; a missing field reads as empty text or 0. DISTINCT
// cannot replace this, because the visit or order date is in the select list: one referral used at
// visits on two days comes back as two rows, and this key folds them into one.
bool TenSamKlucz(TQelClientDataSet& lista, TQelClientDataSet& query)
{
    auto tekst = [](TQelClientDataSet& ds, const char* name) {
        DataSetField* f = ds.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    auto liczba = [](TQelClientDataSet& ds, const char* name) {
        DataSetField* f = ds.FindField(name);
        return f ? f->AsInteger() : 0;
    };
    auto data = [](TQelClientDataSet& ds, const char* name) {
        DataSetField* f = ds.FindField(name);
        return f ? f->AsDateTime() : 0.0;
    };
    return tekst(lista, "SKR_LEK_NR") == tekst(query, "SKR_LEK_NR") &&
           liczba(lista, "SKR_FIRMA") == liczba(query, "SKR_FIRMA") &&
           liczba(lista, "SKR_ZAKLAD") == liczba(query, "SKR_ZAKLAD") &&
           data(lista, "SKR_DATA") == data(query, "SKR_DATA") && tekst(lista, "CHOROBA") == tekst(query, "CHOROBA") &&
           liczba(lista, "Dla_zaklad") == liczba(query, "Dla_zaklad");
}

// Rows arrive newest first, so the newest of several with the same key is the one kept. The scan
// moves the list's cursor.
void DodajSkierowanie(TQelClientDataSet& lista, TQelClientDataSet& query)
{
    for (lista.First(); !lista.Eof(); lista.Next())
        if (TenSamKlucz(lista, query))
            return;
    lista.Append();
    for (int i = 0; i < query.FieldCount(); ++i) {
        DataSetField& zrodlo = query.Fields(i);
        // Matching by name makes column order irrelevant and drops columns the list lacks; fields
        // that are not stored data are passed over.
        DataSetField* cel = lista.FindField(zrodlo.FieldName());
        if (cel && cel->FieldKind() == TFieldKind::fkData)
            cel->SetValue(zrodlo.Value());
    }
    for (const char* name : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ"})
        if (DataSetField* f = lista.FindField(name))
            f->Clear();
    // Has to run between Append and Post, while the new row can still be changed.
    WyczyscUbezpieczenie(lista);
    lista.Post();
}

} // namespace

TdmRuchPrzychodni& RuchPrzychodniKontekstu(const TQelOpenDataObject& kontekst)
{
    auto* dm = kontekst.GetQelObjectAs<TdmRuchPrzychodni>("dmRuchPrzychodni");
    if (!dm)
        throw Error("Obiekt dmRuchPrzychodni nie jest modułem wizyt przychodni");
    return *dm;
}

void WyczyscUbezpieczenie(TQelClientDataSet& ds)
{
    for (const char* name : kUbezpieczenie)
        if (DataSetField* f = ds.FindField(name))
            f->Clear();
}

bool UtworzSkierowania(const TQelOpenDataObject& kontekst, TQelClientDataSet& query, std::int64_t Apacjent,
                       TDateTime odDaty, std::int64_t AZaklad, bool AOstatnie, int ATryb,
                       bool AIgnorujInformacjeDlaKierujacego)
{
    TQelClientDataSet& lista = RuchPrzychodniKontekstu(kontekst).Skierowania;
    lista.EmptyDataSet();

    // These two values fill the first two question marks of either SELECT. kWarunekSkierowania
    // adds none, so the optional unit, pushed last, matches the mark appended last.
    std::vector<Variant> params{Variant(Apacjent), Variant::FromDateTime(odDaty)};
    std::string sql;
    if (ATryb == 0) {
        // The visit's main diagnosis is its first principal code.
        sql = std::string("SELECT DISTINCT R.CHOROBAZAS1 AS CHOROBA, R.CHOROBAZAS1, R.CHOROBAZAS2, R.CHOROBAZAS3, "
                          "R.CHOROBAWSP1, R.CHOROBAWSP2, R.CHOROBAWSP3, ") +
              kKolumnySkierowania +
              ", R.ZAKLAD AS DLA_ZAKLAD, Z.NAZWA AS DLA_NAZWA, R.INFORMACJADLAKIERUJACEGO, R.PRZ_DATA "
              "FROM RUCHPRZYCHODNI R LEFT JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD "
              "WHERE R.PACJENT = ? AND R.PRZ_DATA >= ?" +
              kWarunekSkierowania;
        if (AZaklad > 0) {
            sql += " AND R.ZAKLAD = ?";
            params.emplace_back(AZaklad);
        }
        sql += " ORDER BY R.PRZ_DATA DESC";
    } else {
        sql = std::string("SELECT DISTINCT R.CHOROBA, R.PRZYPADEK, ") + kKolumnySkierowania +
              ", R.WYK_ZAKLAD AS DLA_ZAKLAD, 'N' AS INFORMACJADLAKIERUJACEGO, R.DATA "
              "FROM ZLECENIA R WHERE R.PACJENT = ? AND R.DATA >= ?" +
              kWarunekSkierowania;
        if (ATryb == 1) {
            sql += " AND R.TYP IN ('B', 'G', 'A')";
            if (AZaklad > 0) {
                sql += " AND R.WYK_ZAKLAD = ?";
                params.emplace_back(AZaklad);
            }
        } else {
            // No unit condition is added for queue entries: with ATryb 2, AZaklad 5 and AOstatnie
            // the result is the patient's newest queue entry, whatever its executing unit.
            sql += " AND R.TYP = 'T' AND R.STAN IN ('O', 'W')";
        }
        sql += " ORDER BY R.DATA DESC";
    }
    Otworz(query, sql, params);

    // Tested before a row is added, so the flagged visit is left out as well. Flags N, T, N from
    // newest to oldest add only the first visit; T on the newest leaves the list empty and the
    // result false.
    bool stop = !AIgnorujInformacjeDlaKierujacego && !query.Eof() && InformacjaDlaKierujacego(query);
    if (AOstatnie && AZaklad > 0) {
        if (!query.Eof() && !stop)
            DodajSkierowanie(lista, query);
    } else {
        while (!query.Eof() && !stop) {
            DodajSkierowanie(lista, query);
            query.Next();
            stop = !AIgnorujInformacjeDlaKierujacego && !query.Eof() && InformacjaDlaKierujacego(query);
        }
    }
    query.Close();

    if (lista.RecordCount() == 0)
        return false;
    lista.Last();
    return true;
}

bool UtworzChoroby(const TQelOpenDataObject& kontekst, TQelClientDataSet& query, std::int64_t Apacjent,
                   TDateTime odDaty, std::int64_t AZaklad)
{
    TQelClientDataSet& lista = RuchPrzychodniKontekstu(kontekst).Skierowania;
    lista.EmptyDataSet();
    // ID_NFZ decides between visits with equal PRZ_DATA. Adding 0 makes the column an expression,
    // so Firebird cannot use an index on it for the range; the comparison itself is unchanged.
    Otworz(query,
           "SELECT FIRST 1 CHOROBAZAS1, CHOROBAZAS2, CHOROBAZAS3, CHOROBAWSP1, CHOROBAWSP2, CHOROBAWSP3 "
           "FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND ZAKLAD = ? AND PRZ_DATA + 0 >= ? "
           "ORDER BY PRZ_DATA DESC, ID_NFZ DESC",
           {Variant(Apacjent), Variant(AZaklad), Variant::FromDateTime(odDaty)});
    // Appended before the query is looked at, so the list has one row even when no visit is found.
    lista.Append();
    if (!query.Eof())
        for (int i = 0; i < query.FieldCount(); ++i)
            lista.FieldByName(query.Fields(i).FieldName()).SetValue(query.Fields(i).Value());
    lista.Post();
    query.Close();
    return true;
}

} // namespace qel
