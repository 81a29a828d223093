/*
 * Builds the SQL for the report, runs it and gathers the results in an in-memory table. Query text
 * and positional values grow together in one struct, so the n-th "?" must meet the n-th value. The
 * conditions object is read once into a plain struct that feeds the builders. One builder of test
 * sources serves both the counts and the per-patient list, which differ in their declaration rule.
 * In the count, known codes are first put in with zero, then query rows raise them, and every post
 * passes through the row check.
 */
#include "dZbiorczePOZ.h"

#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "RegisterSupport.h"
#include "dSystem.h"

#include <cstdlib>
#include <vector>

namespace qel {

namespace {

// A field that is absent or null gives 0, and so does text that does not start with a number,
// because atoll stops at the first foreign character: "12a" gives 12, "a12" gives 0.
std::int64_t Liczba(const TQelOpenDataObject& w, const char* pole)
{
    const auto* f = w.FindField(pole);
    if (!f) return 0;
    if (f->Value().IsNull()) return 0;
    return std::atoll(Trim(f->AsString()).c_str());
}
// An absent field reads as false, so a caller may leave out flags it does not use.
bool Znacznik(const TQelOpenDataObject& w, const char* pole)
{
    const auto* f = w.FindField(pole);
    return f && f->AsBoolean();
}

// Conditions shared by the queries: whole days, the POZ unit rule, the
// staff types and the declaration rule; every value is a parameter.
struct Zapytanie {
    std::string sql;
    std::vector<Variant> params;
    // Adds a piece of SQL with the values of its own question marks. Passing both in one call
    // keeps text and values in step.
    void Dodaj(const std::string& tekst, std::initializer_list<Variant> p = {})
    {
        sql += tekst;
        params.insert(params.end(), p.begin(), p.end());
    }
};

// An instalacja of 0 or less and an empty typy both mean "no filter", not "nothing matches".
struct Warunki {
    int rok = 0, miesiac = 0, okres = 0;
    std::int64_t instalacja = 0;
    std::vector<std::string> typy;   // "L", "P", "O"
};

// Unit alias `z` is a POZ unit: not blocked for NFZ, POZ, installation.
void JednostkaPOZ(Zapytanie& q, const Warunki& w, const std::string& z, bool typy)
{
    q.Dodaj(" AND (" + z + ".BLOKADANFZ IS NULL OR " + z + ".BLOKADANFZ = 'N') AND " + z + ".POZ = 'T'");
    // Units without an installation number pass too: with instalacja 3, a unit holding 3, 0 or
    // NULL is accepted.
    if (w.instalacja > 0)
        q.Dodaj(" AND (" + z + ".INSTALACJA_NFZ = ? OR " + z + ".INSTALACJA_NFZ = 0 OR " + z +
                    ".INSTALACJA_NFZ IS NULL)",
                {Variant(w.instalacja)});
    // Callers that pass typy as false take units of every staff type, even when some types were
    // picked.
    if (typy && !w.typy.empty()) {
        std::string lista;
        for (const auto& t : w.typy) {
            lista += lista.empty() ? "?" : ", ?";
            // The value goes in before its text, which is fine only because nothing else is added
            // to q in between. Types "L" and "P" give "?, ?" and two values.
            q.params.emplace_back(t);
        }
        q.sql += " AND " + z + ".POZ_TYP IN (" + lista + ")";
    }
}

// No doctor's declaration valid on the test date.
const char* const kBezDeklaracji =
    "NOT EXISTS (SELECT 1 FROM DEKLARACJENFZ D WHERE D.PACJENT = H.PACJENT AND D.LISTA = 'L'"
    " AND D.POCZATEK <= CAST(H.DATA AS DATE) AND (D.KONIEC IS NULL OR D.KONIEC >= CAST(H.DATA AS DATE)))";

// Order conditions of the order-based sources.
std::string WarunekZlecenia(const std::string& a)
{
    // Begins with AND, so the text before it must already have a WHERE. A NULL in either unit
    // column makes the comparison unknown and drops the order.
    return " AND (" + a + ".PROCEDURA > 0 OR " + a + ".TYP IN ('L', 'G', 'A')) AND " + a + ".WYK_ZAKLAD <> " + a +
           ".ZAKLAD";
}

// The five sources of performed tests, each a FROM ... WHERE over Historia H
// and Procedury P with the unit of the row as U.KLUCZ (U the unit counted).
// `lista`: only flagged procedures of patients without a declaration (the
// per-patient list); otherwise the declaration rule.
Zapytanie Zrodlo(int nr, const Warunki& w, TDateTime od, TDateTime doW, bool lista)
{
    Zapytanie q;
    const Variant vOd = Variant::FromDateTime(od), vDo = Variant::FromDateTime(doW);
    // A margin of 50 days on both sides, used for the visit date in the sources that start from a
    // visit. The test date has the exact range, so a test made on 1 March for a visit on 20
    // February is still found in a period starting on 1 March.
    const Variant wOd = Variant::FromDateTime(od - 50), wDo = Variant::FromDateTime(doW + 50);
    switch (nr) {
    case 1:
        // Tests counted at the unit of the visit they were recorded in. A test that
        // JGP_AOS_OBCE_PROCEDURY ties to another visit is left out here and taken by source 2, so
        // it is not counted in both.
        q.Dodaj(" FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA"
                " JOIN RUCHPRZYCHODNI R ON R.PACJENT = H.PACJENT AND R.POBYT = H.POBYT AND R.WIZYTA = H.WIZYTA"
                " AND R.ZAKLAD = H.ZAKLAD JOIN ZAKLADY U ON U.KLUCZ = R.ZAKLAD"
                " WHERE NOT EXISTS (SELECT 1 FROM JGP_AOS_OBCE_PROCEDURY J WHERE J.HISTORIA = H.KLUCZ"
                " AND J.PACJENT = H.PACJENT AND (J.POBYT <> H.POBYT OR J.WIZYTA <> H.WIZYTA OR J.ZAKLAD <> H.ZAKLAD))");
        break;
    case 2:
        // The mirror of source 1: the visit and unit come from J, not from H. The last condition
        // skips links that point back to the test's own visit, which source 1 keeps.
        q.Dodaj(" FROM JGP_AOS_OBCE_PROCEDURY J JOIN HISTORIA H ON H.KLUCZ = J.HISTORIA"
                " JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA"
                " JOIN RUCHPRZYCHODNI R ON R.PACJENT = J.PACJENT AND R.POBYT = J.POBYT AND R.WIZYTA = J.WIZYTA"
                " AND R.ZAKLAD = J.ZAKLAD JOIN ZAKLADY U ON U.KLUCZ = R.ZAKLAD"
                " WHERE (J.POBYT <> H.POBYT OR J.WIZYTA <> H.WIZYTA OR J.ZAKLAD <> H.ZAKLAD)");
        break;
    case 3:
        // Tests made for orders placed in a visit; the unit of the visit counts. The wide dates
        // are bound here, ahead of the exact ones, because their question marks come first in the
        // text.
        q.Dodaj(" FROM RUCHPRZYCHODNI R JOIN ZAKLADY U ON U.KLUCZ = R.ZAKLAD"
                " JOIN ZLECENIA ZL ON ZL.POBYT = R.POBYT AND ZL.WIZYTA = R.WIZYTA AND ZL.ZAKLAD = R.ZAKLAD"
                " JOIN HISTORIA H ON H.ZLECENIE = ZL.KLUCZ JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA"
                " WHERE ZL.STAN = 'W' AND ZL.RODZAJ = 'J'" + WarunekZlecenia("ZL") +
                " AND R.PRZ_DATA >= ? AND R.PRZ_DATA < ?",
                {wOd, wDo});
        break;
    case 4:
        // No visit is joined, so the counted unit is the ordering one, ZLC_ZAKLAD, while the unit
        // of the order itself must be in group 'R'. A procedure flagged for POZ passes only when
        // the order's CHOROBA is NULL or holds just the blank pattern.
        q.Dodaj(" FROM ZLECENIA ZL JOIN ZAKLADY ZR ON ZR.KLUCZ = ZL.ZAKLAD AND ZR.GRUPA = 'R'"
                " JOIN ZAKLADY U ON U.KLUCZ = ZL.ZLC_ZAKLAD"
                " JOIN HISTORIA H ON H.ZLECENIE = ZL.KLUCZ JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA"
                " WHERE ZL.STAN = 'W' AND ZL.RODZAJ = 'J'" + WarunekZlecenia("ZL") +
                " AND ZL.ZLC_ZAKLAD <> ZL.WYK_ZAKLAD"
                " AND (ZL.CHOROBA IS NULL OR ZL.CHOROBA = '   .   ' OR COALESCE(P.DO_ZESTAWOW_POZ, 'N') <> 'T')");
        break;
    default:
        // Source 5: the test hangs on order ZK, which continues order ZL of the visit. State, kind
        // and unit conditions look at ZK; ZL only leads to the visit. A ZK of kind 'S' passes in
        // any state.
        q.Dodaj(" FROM RUCHPRZYCHODNI R JOIN ZAKLADY U ON U.KLUCZ = R.ZAKLAD"
                " JOIN ZLECENIA ZL ON ZL.POBYT = R.POBYT AND ZL.WIZYTA = R.WIZYTA AND ZL.ZAKLAD = R.ZAKLAD"
                " JOIN ZLECENIA ZK ON ZK.KONTYNUACJA = ZL.KLUCZ"
                " JOIN HISTORIA H ON H.ZLECENIE = ZK.KLUCZ JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA"
                " WHERE (ZK.STAN = 'W' OR ZK.RODZAJ = 'S')" + WarunekZlecenia("ZK") +
                " AND R.PRZ_DATA >= ? AND R.PRZ_DATA < ?",
                {wOd, wDo});
        break;
    }
    // Can start with AND because each source above already has its WHERE. The range is half-open:
    // a test dated exactly doW is outside.
    q.Dodaj(" AND TRIM(COALESCE(P.KODBADANIANFZ, '')) <> '' AND H.DATA >= ? AND H.DATA < ?", {vOd, vDo});
    JednostkaPOZ(q, w, "U", false);
    // The list takes flagged procedures without a declaration. The count also takes every
    // procedure that is not flagged, whatever the declaration, so the list covers only a part of
    // what is counted.
    if (lista)
        q.Dodaj(std::string(" AND P.DO_ZESTAWOW_POZ = 'T' AND ") + kBezDeklaracji);
    else
        q.Dodaj(std::string(" AND (COALESCE(P.DO_ZESTAWOW_POZ, 'N') <> 'T' OR ") + kBezDeklaracji + ")");
    return q;
}

// Missing fields come out as 0 or false, so the per-patient list, which is given no month and no
// staff flags, can use the same reader.
Warunki CzytajWarunki(const TQelOpenDataObject& o)
{
    Warunki w;
    w.rok = static_cast<int>(Liczba(o, "Rok"));
    w.miesiac = static_cast<int>(Liczba(o, "Miesiac"));
    w.okres = static_cast<int>(Liczba(o, "NumerOkresu"));
    w.instalacja = Liczba(o, "InstalacjaNFZ");
    if (Znacznik(o, "Lekarze")) w.typy.push_back("L");
    if (Znacznik(o, "Pielegniarki")) w.typy.push_back("P");
    if (Znacznik(o, "Polozne")) w.typy.push_back("O");
    return w;
}

// Closes first because the same dataset is used for one query after another; text and values are
// replaced together before it is opened again.
void Otworz(TQelClientDataSet& ds, const Zapytanie& q)
{
    ds.Close();
    ds.CommandText = q.sql;
    ds.Params = q.params;
    ds.Open();
}

}  // namespace

TdmZbiorczePOZ::TdmZbiorczePOZ(TdmSystem& system) : system_(system)
{
    // The patient list has its own provider and the queries of the count share the other.
    // ZbiorczePOZ is given none, as it is filled only by code.
    NewProviderPair(system_, listaProvider_, queryProvider_);

    ZbiorczePOZ.Name = "ZbiorczePOZ";
    ZbiorczePOZ.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ZbiorczePOZ.AddField("KodSwiadczMZ", TFieldType::ftString, 10);
    ZbiorczePOZ.AddField("transport_cel", TFieldType::ftString, 3);
    ZbiorczePOZ.AddField("MKPM", TFieldType::ftString, 15);
    ZbiorczePOZ.AddField("Badanie", TFieldType::ftString, 10);
    ZbiorczePOZ.AddField("OpisProcedury", TFieldType::ftString, 200);
    ZbiorczePOZ.AddField("WiekOd", TFieldType::ftInteger);
    ZbiorczePOZ.AddField("WiekDo", TFieldType::ftInteger);
    ZbiorczePOZ.AddField("Ilosc", TFieldType::ftInteger);
    ZbiorczePOZ.AddField("Rodzaj", TFieldType::ftString, 1);
    ZbiorczePOZ.AddField("OpisRodzaju", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    ZbiorczePOZ.AddField("KodSwiadczMZ3", TFieldType::ftString, 10);
    // The description is worked out from the one-letter Rodzaj whenever the fields are calculated,
    // so no code has to fill it in.
    ZbiorczePOZ.OnCalcFields = [](TQelFields& f) {
        if (f.CanCalculate("OpisRodzaju"))
            f.FieldByName("OpisRodzaju").SetAsString(OpisRodzajuPOZ(f.FieldByName("Rodzaj").AsString()));
    };
    // Hooked to the dataset itself, so rows added by the count and rows edited by a user of the
    // table get the same check.
    ZbiorczePOZ.BeforePost = [this](TQelClientDataSet& ds) { SprawdzWiersz(ds); };
    ZbiorczePOZ.BeforeInsert = [this](TQelClientDataSet&) { OtworzTabele(); };

    ZbiorczePOZzPacjentami.Name = "ZbiorczePOZzPacjentami";
    ZbiorczePOZzPacjentami.SetProvider(listaProvider_);
    ZbiorczePOZzPacjentami.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ZbiorczePOZzPacjentami.AddField("NazwImie", TFieldType::ftString, 70, TFieldKind::fkCalculated);
    ZbiorczePOZzPacjentami.OnCalcFields = [](TQelFields& f) {
        if (f.CanCalculate("NazwImie"))
            f.FieldByName("NazwImie")
                .SetAsString(Trim(f.FieldByName("NAZWISKO").AsString()) + " " + Trim(f.FieldByName("IMIE").AsString()));
    };
}

// Gives back both providers through the stored reference, so the TdmSystem must outlive this
// object.
TdmZbiorczePOZ::~TdmZbiorczePOZ()
{
    system_.FreeProvider(queryProvider_);
    system_.FreeProvider(listaProvider_);
}

void TdmZbiorczePOZ::OtworzTabele()
{
    // An open table is left as it is, with its rows; callers that want it empty must empty it
    // themselves.
    if (ZbiorczePOZ.Active()) return;
    ZbiorczePOZ.CreateDataSet();
    // The rows are never applied to a database, so a change log would only grow with every raised
    // count.
    ZbiorczePOZ.SetLogChanges(false);
    // Sorting by the letter puts tests (L) first, then consultations (P), then services (S).
    ZbiorczePOZ.SetIndexFieldNames("Rodzaj");
}

// Copies the row into a plain struct, lets SprawdzWierszZbiorczePOZ judge it and carries back only
// the three numeric fields. Empty flags travel beside the numbers because an int alone cannot tell
// an empty field from 0.
void TdmZbiorczePOZ::SprawdzWiersz(TQelClientDataSet& ds)
{
    WierszZbiorczePOZ w;
    w.KodSwiadczMZ = Trim(ds.FieldByName("KodSwiadczMZ").AsString());
    w.transport_cel = Trim(ds.FieldByName("transport_cel").AsString());
    w.Badanie = Trim(ds.FieldByName("Badanie").AsString());
    w.Rodzaj = ds.FieldByName("Rodzaj").AsString();
    w.WiekOdPusty = ds.FieldByName("WiekOd").IsNull();
    w.WiekDoPusty = ds.FieldByName("WiekDo").IsNull();
    w.IloscPusta = ds.FieldByName("Ilosc").IsNull();
    w.WiekOd = static_cast<int>(ds.FieldByName("WiekOd").AsInteger());
    w.WiekDo = static_cast<int>(ds.FieldByName("WiekDo").AsInteger());
    w.Ilosc = static_cast<int>(ds.FieldByName("Ilosc").AsInteger());
    SprawdzWierszZbiorczePOZ(w);
    // A number is written back only when its empty flag differs after the check, so a field whose
    // flag did not change is not touched.
    if (ds.FieldByName("WiekOd").IsNull() != w.WiekOdPusty) ds.FieldByName("WiekOd").SetAsInteger(w.WiekOd);
    if (ds.FieldByName("WiekDo").IsNull() != w.WiekDoPusty) ds.FieldByName("WiekDo").SetAsInteger(w.WiekDo);
    if (ds.FieldByName("Ilosc").IsNull() != w.IloscPusta) ds.FieldByName("Ilosc").SetAsInteger(w.Ilosc);
}

// Rows of kinds S and L are found by kind and code: a service code equal to
// a test code keeps two rows.
void TdmZbiorczePOZ::DodajDoWiersza(const std::string& rodzaj, const std::string& badanie, int ilosc,
                                    const std::string& kodMZ, const std::string& kodMZ3)
{
    // Adds to the row when it exists, otherwise creates it. A code put in with 0 that gets 7 from
    // one source and 3 from another ends as one row with 10.
    if (ZbiorczePOZ.Locate("Rodzaj;Badanie", {Variant(rodzaj), Variant(badanie)})) {
        ZbiorczePOZ.Edit();
        ZbiorczePOZ.FieldByName("Ilosc").SetAsInteger(ZbiorczePOZ.FieldByName("Ilosc").AsInteger() + ilosc);
    } else {
        ZbiorczePOZ.Append();
        ZbiorczePOZ.FieldByName("Rodzaj").SetAsString(rodzaj);
        ZbiorczePOZ.FieldByName("Badanie").SetAsString(badanie);
        ZbiorczePOZ.FieldByName("Ilosc").SetAsInteger(ilosc);
        // The MZ codes are set only when an L row is created; on a later hit the arguments are
        // ignored. Rows of kind S leave these fields unset.
        if (rodzaj == "L") {
            ZbiorczePOZ.FieldByName("KodSwiadczMZ").SetAsString(kodMZ);
            ZbiorczePOZ.FieldByName("KodSwiadczMZ3").SetAsString(kodMZ3);
        }
    }
    ZbiorczePOZ.Post();
}

void TdmZbiorczePOZ::ZbiorczePOZZamknij()
{
    if (!ZbiorczePOZ.Active()) return;
    // Drops a row still being edited before the table is emptied. The table itself stays open.
    ZbiorczePOZ.Cancel();
    ZbiorczePOZ.EmptyDataSet();
}

// Runs up to three independent parts, services, tests and consultations, each switched on by its
// flag. They share the table, the progress counter and the stop flag, so a stop in one part also
// skips the later ones.
void TdmZbiorczePOZ::ZbiorczePOZOtworz(const TQelOpenDataObject& warunki, const Postep& postep)
{
    const Warunki w = CzytajWarunki(warunki);
    const bool wersja = Znacznik(warunki, "WersjaKodMZ");
    OtworzTabele();
    ZbiorczePOZ.Cancel();
    ZbiorczePOZ.EmptyDataSet();

    TQelClientDataSet zapytanie, zapytanie2;
    for (auto* q : {&zapytanie, &zapytanie2}) {
        q->SetProvider(queryProvider_);
        q->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    }
    if (OnKontrolki) OnKontrolki(false);
    // The destructor runs on every way out, including the early return below and exceptions, so
    // controls are enabled again and the progress text is cleared. The answer to that last call is
    // ignored.
    struct Koniec {
        TdmZbiorczePOZ* m;
        const Postep& p;
        ~Koniec()
        {
            if (m->OnKontrolki) m->OnKontrolki(true);
            if (p) p("");
        }
    } koniec{this, postep};

    int odczytano = 0;
    bool przerwano = false;
    // Called after a row has been posted, so that row stays when the user stops. The counter runs
    // on across the parts: 120 rows read give two reports, at 50 and at 100.
    auto krok = [&] {
        ++odczytano;
        if (odczytano % 50 == 0 && postep && !postep("Odczytano pozycji : " + std::to_string(odczytano)))
            przerwano = true;
        return !przerwano;
    };
    // Stopping here leaves an empty table, since the old rows are already gone.
    if (postep && !postep("Otwieranie ...")) return;

    // Month of services and consultations.
    const int miesiac = w.miesiac >= 1 && w.miesiac <= 12 ? w.miesiac : 1;
    // By now a month outside 1 to 12 has become January.
    const TDateTime mOd = EncodeDate(w.rok, miesiac, 1);
    // First day of the next month, used with "<" so that all hours of the last day count: February
    // 2024 runs from 1 February up to, but not including, 1 March.
    const TDateTime mDo = EncodeDate(w.rok, miesiac, DaysInMonth(w.rok, miesiac)) + 1;

    if (Znacznik(warunki, "Swiadczenia")) {
        // Puts in each active service code with a count of 0, so codes with no services in the
        // month still show in the report.
        Zapytanie kody;
        kody.Dodaj("SELECT DISTINCT TRIM(S.KOD_DOD_NFZ) FROM SWIADCZENIA S"
                   " WHERE TRIM(COALESCE(S.KOD_DOD_NFZ, '')) <> '' AND COALESCE(S.AKTYWNE, 'T') = 'T'");
        if (!w.typy.empty()) {
            std::string lista;
            for (const auto& t : w.typy) {
                lista += lista.empty() ? "?" : ", ?";
                kody.params.emplace_back(t);
            }
            kody.sql += " AND S.POZ_TYP IN (" + lista + ")";
        }
        kody.sql += " ORDER BY 1";
        Otworz(zapytanie, kody);
        for (zapytanie.First(); !zapytanie.Eof(); zapytanie.Next())
            DodajDoWiersza("S", Trim(zapytanie.Fields(0).AsString()), 0, "", "");

        Zapytanie q;
        // Reads one row per service given, not a grouped count, so each row adds 1 below.
        q.sql = "SELECT TRIM(S.KOD_DOD_NFZ) AS KOD, S.SYMBOL FROM SWIADCZENIA_PACJENTA SP"
                " JOIN SWIADCZENIA S ON S.KLUCZ = SP.SWIADCZENIE"
                " JOIN RUCHPRZYCHODNI R ON R.POBYT = SP.POBYT AND R.WIZYTA = SP.WIZYTA AND R.ZAKLAD = SP.ZAKLAD"
                " JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD"
                " WHERE TRIM(COALESCE(S.KOD_DOD_NFZ, '')) <> '' AND COALESCE(S.AKTYWNE, 'T') = 'T'";
        q.params = {};
        // The types come before the dates in the text, so their values must be added before the
        // date values.
        if (!w.typy.empty()) {
            std::string lista;
            for (const auto& t : w.typy) {
                lista += lista.empty() ? "?" : ", ?";
                q.params.emplace_back(t);
            }
            q.sql += " AND S.POZ_TYP IN (" + lista + ")";
        }
        // A service must lie wholly within the month; one lasting from 30 January to 2 February
        // meets neither month's condition.
        q.Dodaj(" AND SP.DATA_OD >= ? AND SP.DATA_DO < ?", {Variant::FromDateTime(mOd), Variant::FromDateTime(mDo)});
        // With types picked, the unit must be of a chosen type as well as the service.
        JednostkaPOZ(q, w, "Z", true);
        q.sql += " ORDER BY 1, 2";
        Otworz(zapytanie2, q);
        for (zapytanie2.First(); !zapytanie2.Eof() && !przerwano; zapytanie2.Next()) {
            DodajDoWiersza("S", Trim(zapytanie2.FieldByName("KOD").AsString()), 1, "", "");
            krok();
        }
    }

    if (Znacznik(warunki, "Badania") && !przerwano) {
        TDateTime od, doW;
        // Tests are counted for the period NumerOkresu of the year, not for the month used by the
        // other two parts.
        ZakresOkresuBadan(w.rok, w.okres, od, doW);
        Otworz(zapytanie, {"SELECT DISTINCT TRIM(P.KODBADANIANFZ) FROM PROCEDURY P"
                           " WHERE TRIM(COALESCE(P.KODBADANIANFZ, '')) <> '' AND COALESCE(P.AKTYWNA, 'T') = 'T'"
                           " AND P.TYP IN ('L', 'G') ORDER BY 1",
                           {}});
        // As with services, active test codes start at 0, here with MZ codes worked out from the
        // test code.
        for (zapytanie.First(); !zapytanie.Eof(); zapytanie.Next()) {
            const std::string kod = Trim(zapytanie.Fields(0).AsString());
            DodajDoWiersza("L", kod, 0, KodSwiadczMZBadania(kod), KodSwiadczMZ3Badania(kod));
        }
        // All sources add into the same rows by code. The stop flag is tested before each one, so
        // no further query is opened after a stop.
        for (int nr = 1; nr <= 5 && !przerwano; ++nr) {
            Zapytanie q = Zrodlo(nr, w, od, doW, false);
            // The source text starts at FROM, so the column list goes in front. It holds no
            // question mark, which keeps the values in step.
            q.sql = "SELECT TRIM(P.KODBADANIANFZ) AS KOD, COUNT(*) AS ILE" + q.sql + " GROUP BY 1";
            Otworz(zapytanie2, q);
            for (zapytanie2.First(); !zapytanie2.Eof() && !przerwano; zapytanie2.Next()) {
                const std::string kod = Trim(zapytanie2.FieldByName("KOD").AsString());
                // A code outside the active tests gets the codes of its test,
                // as the rows above: "9" is no valid MZ code of a test row.
                DodajDoWiersza("L", kod, static_cast<int>(zapytanie2.FieldByName("ILE").AsInteger()),
                               KodSwiadczMZBadania(kod), KodSwiadczMZ3Badania(kod));
                // Progress here counts grouped rows: a code with 200 tests is one item read.
                krok();
            }
        }
    }

    if (Znacznik(warunki, "Porady") && !przerwano) {
        Zapytanie q;
        // The left join keeps visits whose patient record is not found. Visits without a
        // KODSWIADCZMZ are not counted.
        q.Dodaj("SELECT TRIM(R.KODSWIADCZMZ) AS KOD, TRIM(R.KODSWIADCZMZ3) AS KOD3, TRIM(R.TRANSPORT_CEL) AS TC,"
                " R.PRZ_DATA, PA.DATAURODZENIA FROM RUCHPRZYCHODNI R JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD"
                " LEFT JOIN PACJENCI PA ON PA.KLUCZ = R.PACJENT"
                " WHERE TRIM(COALESCE(R.KODSWIADCZMZ, '')) <> '' AND R.PRZ_DATA >= ? AND R.PRZ_DATA < ?",
                {Variant::FromDateTime(mOd), Variant::FromDateTime(mDo)});
        JednostkaPOZ(q, w, "Z", true);
        q.sql += " ORDER BY 1, 2, 3";
        Otworz(zapytanie2, q);
        for (zapytanie2.First(); !zapytanie2.Eof() && !przerwano; zapytanie2.Next()) {
            const std::string kod = zapytanie2.FieldByName("KOD").AsString();
            const std::string kod3 = zapytanie2.FieldByName("KOD3").AsString();
            const std::string tc = zapytanie2.FieldByName("TC").AsString();
            const int wiek = WiekWDniuWizyty(zapytanie2.FieldByName("DATAURODZENIA").AsDateTime(),
                                             zapytanie2.FieldByName("PRZ_DATA").AsDateTime());
            int od = 0, do_ = 0;
            // Turns the age on the visit day into the band od to do_, which depends on both codes
            // and on the WersjaKodMZ flag as well as on the age.
            PrzedzialWiekuPorady(wiek, kod, kod3, wersja, od, do_);
            // Consultations are told apart by code, transport purpose and age band. DodajDoWiersza
            // cannot serve here, as it searches by Badanie, which these rows leave unset.
            if (ZbiorczePOZ.Locate("Rodzaj;KodSwiadczMZ;transport_cel;WiekOd;WiekDo",
                                   {Variant(std::string("P")), Variant(kod), Variant(tc),
                                    Variant(static_cast<std::int64_t>(od)), Variant(static_cast<std::int64_t>(do_))})) {
                ZbiorczePOZ.Edit();
                ZbiorczePOZ.FieldByName("Ilosc").SetAsInteger(ZbiorczePOZ.FieldByName("Ilosc").AsInteger() + 1);
            } else {
                ZbiorczePOZ.Append();
                ZbiorczePOZ.FieldByName("Rodzaj").SetAsString("P");
                ZbiorczePOZ.FieldByName("KodSwiadczMZ").SetAsString(kod);
                ZbiorczePOZ.FieldByName("KodSwiadczMZ3").SetAsString(kod3);
                ZbiorczePOZ.FieldByName("transport_cel").SetAsString(tc);
                ZbiorczePOZ.FieldByName("WiekOd").SetAsInteger(od);
                ZbiorczePOZ.FieldByName("WiekDo").SetAsInteger(do_);
                ZbiorczePOZ.FieldByName("Ilosc").SetAsInteger(1);
            }
            ZbiorczePOZ.Post();
            krok();
        }
    }
    // Back to the first row, also after a stop, as the loops leave the table on the row posted
    // last.
    ZbiorczePOZ.First();
}

void TdmZbiorczePOZ::ZbiorczePOZzPacjentamiOtworz(const TQelOpenDataObject& warunki)
{
    const Warunki w = CzytajWarunki(warunki);
    TDateTime od, doW;
    ZakresOkresuBadan(w.rok, w.okres, od, doW);
    Zapytanie calosc;
    for (int nr = 1; nr <= 5; ++nr) {
        // In source 4 the unit U is joined on ZLC_ZAKLAD, so both expressions name the counted
        // unit.
        const std::string jednostka = nr == 4 ? "ZL.ZLC_ZAKLAD" : "U.KLUCZ";
        Zapytanie q = Zrodlo(nr, w, od, doW, true);
        // Plain UNION, not UNION ALL: a test reached through two sources with equal columns is
        // listed once.
        if (nr > 1) calosc.sql += " UNION ";
        // Each source is cut at its first " WHERE " to slip in the patient join. This works
        // because no source has a subquery before its main WHERE; one placed in a join would move
        // the cut. The added join has no question mark, so the values keep their order.
        calosc.sql += "SELECT H.ILOSC, H.PACJENT, " + jednostka +
                      " AS ZAKLAD, H.DATA, CAST(TRIM(P.KODBADANIANFZ) AS VARCHAR(15)) AS KODBADANIANFZ,"
                      " PA.TYPDOWODU, PA.DOWOD, PA.PESEL, U.NAZWA, PA.NAZWISKO, PA.IMIE, PA.DATAURODZENIA, PA.PLEC" +
                      q.sql.substr(0, q.sql.find(" WHERE ")) + " JOIN PACJENCI PA ON PA.KLUCZ = H.PACJENT" +
                      q.sql.substr(q.sql.find(" WHERE "));
        calosc.params.insert(calosc.params.end(), q.params.begin(), q.params.end());
    }
    // Positions in the column list: surname, first name, patient, test date. Adding or moving a
    // column before them changes the sort.
    calosc.sql += " ORDER BY 10, 11, 2, 4";
    Otworz(ZbiorczePOZzPacjentami, calosc);
}

}  // namespace qel
