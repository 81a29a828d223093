/*
 * Decides which JGP groups a clinic visit qualifies for and registers the chosen one as a service.
 * A visit read by CzytajWizyteJGP goes to Otworz, which settles the grouper version, then loads
 * diagnosis lists, groups and procedures. The visit's own procedures and those attached from other
 * visits are summed by code and turned into counts per list. These counts, the diagnosis and the
 * diagnosis lists decide the "+" mark on a group, and PobierzGrupe accepts only a marked row. The
 * version in FWersja ties these steps together, so it must be set before the lists are read.
 */
#include "dJgpAOS.h"
#include "ProceduryDozodoru.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelPodmioty.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "ZapytanieSystemu.h"
#include "dSwiadczenia.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"

#include <map>

namespace qel {

namespace {

// Columns of a group row copied from the services list.
constexpr std::pair<const char*, int> kKolumnyGrup[] = {
    {"KLUCZSWIADCZENIA", 0}, {"SYMBOLSWIADCZENIA", 20}, {"Nazwa", 2000},  {"PUNKTY", -1},
    {"KLUCZPRODUKTU", 20},   {"KOD_PROD", 20},          {"NAZWA_PROD", 1000}, {"OpisProduktu", 220},
    {"UMOWA", 0},            {"WYROZNIK", 20},          {"SCHEM_KROTN", 3}, {"Grupa", 5},
    {"NazwaGrupy", 250},     {"PunktyGrupy", -1},       {"AOS_param", 1000}, {"AOS_listy", 1000},
    {"AOS_opis", 4000}};

void Zamknij(TQelClientDataSet& q)
{
    q.Close();
}

using Zapytanie = ZapytanieSystemu;

// Ends with a space so that a FROM clause can be appended. The clause must define the aliases H, P
// and Z, as both queries in CzytajProcedury do.
constexpr const char* kKolumnyProcedur =
    "SELECT H.KLUCZ, H.ILOSC, H.DATA, P.MKPM, P.MKPM_NFZ, P.NAZWA, Z.NAZWA AS NAZWAZAKLADU ";

} // namespace

// --- TdmWork ------------------------------------------------------------------------

TdmWork::TdmWork(TdmSystem& system) : system_(system), provider_(system.NewProvider())
{
    // The provider is set again before each opening as well as here, so the dataset opens with
    // this object's provider even if another was assigned in between.
    QelDataSet.Name = "QelDataSet";
    QelDataSet.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    QelDataSet.SaveUserDataOnChanges = true;
    QelDataSet.BeforeOpen = [this](TQelClientDataSet& ds) { ds.SetProvider(provider_); };
    QelDataSet.SetProvider(provider_);
}

// The dataset is closed and detached before its provider is given back; in the opposite order it
// would still point at a freed provider.
TdmWork::~TdmWork()
{
    QelDataSet.Close();
    QelDataSet.SetProvider(nullptr);
    system_.FreeProvider(provider_);
}

// --- the visit ---------------------------------------------------------------------

WizytaJGP CzytajWizyteJGP(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt, std::int64_t zaklad,
                          std::int64_t wizyta)
{
    // The date starts at 0 and the texts empty, and they stay so when the visit is not found or
    // its date is null. CzytajGrupy treats a date of 0 as missing and searches as of today.
    WizytaJGP w{pacjent, pobyt, zaklad, wizyta, 0, {}, {}};
    Zapytanie z(system);
    if (z.q.QuickExecSQL("SELECT FIRST 1 PRZ_DATA, CHOROBAZAS1 FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND POBYT = ? "
                         "AND ZAKLAD = ? AND WIZYTA = ?",
                         "PRZ_DATA", {Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(wizyta)}) &&
        !z.q.IsEmpty()) {
        if (!z.q.FieldByName("PRZ_DATA").IsNull())
            w.DataPrzyjecia = DateOf(z.q.FieldByName("PRZ_DATA").AsDateTime());
        w.Rozpoznanie = Trim(z.q.FieldByName("CHOROBAZAS1").AsString());
    }
    Zamknij(z.q);
    // Asked separately from the visit row, so the unit's symbol is filled in even when the visit
    // itself was not found.
    if (z.q.QuickExecSQL("SELECT SYMBOL FROM ZAKLADY WHERE KLUCZ = ?", "SYMBOL", {Variant(zaklad)}) && !z.q.IsEmpty())
        w.SpecKom = Trim(z.q.FieldByName("SYMBOL").AsString());
    return w;
}

int WersjaGruperaJGP(TdmSystem& system, TDateTime dzien)
{
    Zapytanie z(system);
    // A version counts if JGP_AOS_WERSJE does not list it, or lists it exactly once with a start
    // date no later than the day. The cast makes the maximum numeric, so 10 beats 9. If version 9
    // starts on 1 January and 10 on 1 July, 15 March gives 9 and 1 July gives 10.
    DataSetField* f = z.q.QuickExecSQL(
        "SELECT MAX(CAST(G.WERSJA AS INTEGER)) AS WERSJA FROM JGP_AOS_GRUPY G WHERE NOT EXISTS (SELECT 1 FROM "
        "JGP_AOS_WERSJE W WHERE W.WERSJA = G.WERSJA) OR ((SELECT COUNT(*) FROM JGP_AOS_WERSJE W WHERE W.WERSJA = "
        "G.WERSJA) = 1 AND EXISTS (SELECT 1 FROM JGP_AOS_WERSJE W WHERE W.WERSJA = G.WERSJA AND W.OBOWIAZUJEOD IS "
        "NOT NULL AND W.OBOWIAZUJEOD <= ?))",
        "WERSJA", {Variant::FromDateTime(DateOf(dzien))});
    // MAX over no rows still returns one row holding null, so the null test is needed besides the
    // empty one. The resulting 0 means no version, and CzytajGrupy then leaves the group list
    // empty.
    return f && !z.q.IsEmpty() && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
}

// --- procedures of other visits --------------------------------------------------------

void DolaczObceProcedury(TdmSystem& system, const WizytaJGP& wizyta, const std::string& klucze, bool wszystkie,
                         const StrazZmianyWizyty& straz)
{
    // The keys come as text separated by semicolons, possibly with one in front. Anything that is
    // not a positive number is dropped: ";12;abc;0;15" leaves 12 and 15.
    std::string lista = klucze;
    if (!lista.empty() && lista.front() == ';')
        lista.erase(0, 1);
    std::vector<std::int64_t> historie;
    for (const std::string& k : SplitString(lista, ";"))
        if (const std::int64_t h = StrToIntDef(Trim(k), 0); h > 0)
            historie.push_back(h);
    if (historie.empty())
        return;
    // The changes to HISTORIA and the new links run inside one RunTransaction call, because a link
    // and the mark on its entry belong together. The new rows are collected in the dataset and
    // sent by the single ApplyUpdates after the loop, so an exception from the guard leaves before
    // any link is sent.
    system.RunTransaction([&] {
        TdmWork work(system);
        Zapytanie z(system);
        auto& ds = work.QelDataSet;
        ds.TableName = "JGP_AOS_OBCE_PROCEDURY";
        ds.CommandText = "SELECT * FROM JGP_AOS_OBCE_PROCEDURY WHERE PACJENT = ?";
        ds.Params = {Variant(wizyta.Pacjent)};
        ds.Open();
        for (const std::int64_t h : historie) {
            if (!wszystkie) {
                // The entry belongs to another visit: its guard decides first.
                if (z.q.QuickExecSQL("SELECT PACJENT, POBYT, WIZYTA, DOKASY FROM HISTORIA WHERE KLUCZ = ?", "PACJENT",
                                     {Variant(h)}) &&
                    !z.q.IsEmpty()) {
                    const std::string dokasy = Trim(z.q.FieldByName("DOKASY").AsString());
                    // Copied out before the query is closed, because the same query object runs
                    // the update and the key request that follow.
                    const std::int64_t pc = z.q.FieldByName("PACJENT").AsInteger(),
                                       pb = z.q.FieldByName("POBYT").AsInteger(),
                                       wz = z.q.FieldByName("WIZYTA").AsInteger();
                    Zamknij(z.q);
                    if (dokasy.empty() || dokasy == "N") {
                        if (straz)
                            straz(pc, pb, wz);
                        // CzytajProcedury lists only entries with DOKASY = 'T', so an entry still
                        // empty or 'N' has to be marked or it would be attached without showing
                        // up. Any other value is left alone, and the condition is repeated in the
                        // update so that a value set since the reading is not overwritten.
                        z.q.QuickExecSQL("UPDATE HISTORIA SET DOKASY = 'T' WHERE KLUCZ = ? AND (DOKASY IS NULL OR "
                                         "DOKASY = 'N')",
                                         {}, {Variant(h)});
                    }
                }
                Zamknij(z.q);
            }
            DataSetField* k = z.q.QuickExecSQL("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", "KLUCZ");
            const std::int64_t klucz = k && !z.q.IsEmpty() ? k->AsInteger() : 0;
            Zamknij(z.q);
            ds.Append();
            ds.FieldByName("KLUCZ").SetAsInteger(klucz);
            ds.FieldByName("PACJENT").SetAsInteger(wizyta.Pacjent);
            // HISTORIA points at the other visit's entry, while the stay, unit and visit columns
            // below name the visit that receives it. CzytajProcedury finds attached procedures by
            // those receiving keys.
            ds.FieldByName("HISTORIA").SetAsInteger(h);
            ds.FieldByName("POBYT").SetAsInteger(wizyta.Pobyt);
            ds.FieldByName("ZAKLAD").SetAsInteger(wizyta.Zaklad);
            ds.FieldByName("WIZYTA").SetAsInteger(wizyta.Wizyta);
            ds.Post();
        }
        ds.ApplyUpdates(0);
        ds.Close();
    });
}

// The time of day is dropped before the 30 days are taken off: an admission on 31 March at 14:00
// gives 1 March at midnight.
TDateTime NajpozniejszyPoczatekObcych(TDateTime dataPrzyjecia)
{
    return DateOf(dataPrzyjecia) - 30;
}

std::vector<ObcaProcedura> ObceProcedury(TdmSystem& system, const WizytaJGP& wizyta, TDateTime od, TDateTime do_,
                                         bool wszystkie, const std::string& formatDaty)
{
    Zapytanie z(system);
    // Entries from the visit's own unit qualify whatever its group; those from other units only if
    // the group is not 'P', and the COALESCE lets a null group pass. A procedure with a null
    // AKTYWNA counts as active.
    std::string sql =
        "SELECT H.KLUCZ, H.DATA, P.MKPM, P.MKPM_NFZ, P.NAZWA, Z.NAZWA AS NAZWAZAKLADU FROM HISTORIA H JOIN "
        "PROCEDURY P ON P.KLUCZ = H.PROCEDURA JOIN ZAKLADY Z ON Z.KLUCZ = H.ZAKLAD WHERE H.PACJENT = ? AND "
        "(H.ZAKLAD = ? OR COALESCE(Z.GRUPA, '') <> 'P') AND (P.AKTYWNA IS NULL OR P.AKTYWNA = 'T')";
    // This condition has no question mark, so the same parameter list serves both forms of the
    // query.
    if (!wszystkie)
        sql += " AND P.NFZ = 'T'";
    // An entry is foreign if at least one of its three keys differs from the visit's; COALESCE
    // makes a null key count as 0, since a plain comparison with null would drop the row. Entries
    // whose visit already has a service are left out, as are those attached to any visit, this one
    // included.
    sql += " AND (COALESCE(H.POBYT, 0) <> ? OR COALESCE(H.ZAKLAD, 0) <> ? OR COALESCE(H.WIZYTA, 0) <> ?)"
           " AND H.DATA >= ? AND H.DATA < ?"
           " AND NOT EXISTS (SELECT 1 FROM SWIADCZENIA_PACJENTA SP WHERE SP.POBYT = H.POBYT AND SP.ZAKLAD = H.ZAKLAD "
           "AND SP.WIZYTA = H.WIZYTA)"
           " AND NOT EXISTS (SELECT 1 FROM JGP_AOS_OBCE_PROCEDURY J WHERE J.HISTORIA = H.KLUCZ)"
           " ORDER BY P.MKPM";
    std::vector<ObcaProcedura> out;
    // The order follows the question marks, which is why the unit is passed twice: once for the
    // group condition and once for excluding the visit. The last day is included in full: an end
    // date of 10 May becomes "before 11 May".
    if (z.q.QuickExecSQL(sql, "KLUCZ",
                         {Variant(wizyta.Pacjent), Variant(wizyta.Zaklad), Variant(wizyta.Pobyt),
                          Variant(wizyta.Zaklad), Variant(wizyta.Wizyta), Variant::FromDateTime(DateOf(od)),
                          Variant::FromDateTime(DateOf(do_) + 1)}))
        for (z.q.First(); !z.q.Eof(); z.q.Next()) {
            const std::string mkpm = Trim(z.q.FieldByName("MKPM").AsString());
            const std::string nfz = Trim(z.q.FieldByName("MKPM_NFZ").AsString());
            // The key kept beside the text is that of the HISTORIA row, the same kind of key
            // DolaczObceProcedury takes in its list.
            out.push_back({z.q.FieldByName("KLUCZ").AsInteger(),
                           FormatDateTime(formatDaty, z.q.FieldByName("DATA").AsDateTime()) + "  : " +
                               NazwaZKodemWNawiasie(mkpm, nfz) + "  " + Trim(z.q.FieldByName("NAZWA").AsString()) +
                               ",   " + Trim(z.q.FieldByName("NAZWAZAKLADU").AsString())});
        }
    return out;
}

// --- TdmJgpAOS ------------------------------------------------------------------------

TdmJgpAOS::TdmJgpAOS(TdmSystem& system) : system_(system), queryProvider_(system.NewProvider())
{
    // The working query and the list of procedures have separate providers, so ProceduryZListy can
    // stay open while query_ is reused for other reads.
    query_.SetProvider(queryProvider_);
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;

    auto& p = WykazProcedur;
    p.Name = "WykazProcedur";
    p.AddField("Wlasna", TFieldType::ftBoolean);
    p.AddField("Klucz", TFieldType::ftInteger);
    p.AddField("MKPM", TFieldType::ftString, 15);
    p.AddField("MKPM_NFZ", TFieldType::ftString, 15);
    p.AddField("Nazwa", TFieldType::ftString, 100);
    p.AddField("Ilosc", TFieldType::ftFloat);
    p.AddField("Data", TFieldType::ftDateTime);
    p.AddField("NazwaZakladu", TFieldType::ftString, 80);
    p.AddField("OpisMKPM", TFieldType::ftString, 25);
    p.AddField("ICD9", TFieldType::ftString, 15);
    p.AddField("OpisWlasna", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    p.OnCalcFields = [](TQelFields& f) {
        f.FieldByName("OpisWlasna").SetAsString(f.FieldByName("Wlasna").AsBoolean() ? "B" : "");
    };
    p.CreateDataSet();
    // The index decides the order shown, so own and attached procedures are mixed by date,
    // although CzytajProcedury adds all the own ones first.
    p.SetIndexFieldNames("Data;OpisMKPM");

    auto& g = WykazGrup;
    g.Name = "WykazGrup";
    // The size in kKolumnyGrup also selects the type: 0 makes an integer, a negative size a float
    // and a positive one a string of that length. KLUCZPRODUKTU is therefore a string here, and
    // PobierzGrupe has to convert it.
    for (const auto& [name, size] : kKolumnyGrup) {
        if (size == 0)
            g.AddField(name, TFieldType::ftInteger);
        else if (size < 0)
            g.AddField(name, TFieldType::ftFloat);
        else
            g.AddField(name, TFieldType::ftString, size);
    }
    // Kept out of kKolumnyGrup because the mark is worked out here. CzytajGrupy copies by that
    // table and would otherwise look for the column in the services list.
    g.AddField("DoPobrania", TFieldType::ftString, 1);
    g.CreateDataSet();
    g.SetIndexFieldNames("Grupa");
    // The flag is read when a row is tested, so TylkoDoPobrania can change the result without
    // replacing the handler. The handler holds a pointer to this object, which must therefore stay
    // where it was built.
    g.OnFilterRecord = [this](TQelClientDataSet& ds) {
        return !tylkoDoPobrania_ || ds.FieldByName("DoPobrania").AsString() == "+";
    };

    ProceduryZListy.Name = "ProceduryZListy";
    ProceduryZListy.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    listyProvider_ = system_.NewProvider();
    ProceduryZListy.SetProvider(listyProvider_);
}

TdmJgpAOS::~TdmJgpAOS()
{
    ProceduryZListy.Close();
    ProceduryZListy.SetProvider(nullptr);
    system_.FreeProvider(listyProvider_);
    query_.Close();
    query_.SetProvider(nullptr);
    system_.FreeProvider(queryProvider_);
}

void TdmJgpAOS::Otworz(const WizytaJGP& wizyta)
{
    // The order matters. The version comes first because the list queries use it, and the groups
    // come before the procedures because CzytajProcedury ends by marking the group rows. The other
    // way round, CzytajGrupy would empty the marked list and leave new rows without marks.
    wizyta_ = wizyta;
    FWersja = WersjaGruperaJGP(system_, wizyta_.DataPrzyjecia);
    // Cleared before the query, so a failed or empty read cannot leave the lists of the previous
    // visit behind.
    listyRozp_.clear();
    if (query_.QuickExecSQL("SELECT KOD_LISTY, KOD_ICD10 FROM JGP_AOS_LROZP WHERE WERSJA = ?", "KOD_LISTY",
                            {Variant(FWersja)}))
        for (query_.First(); !query_.Eof(); query_.Next())
            listyRozp_.insert({Trim(query_.FieldByName("KOD_LISTY").AsString()),
                               Trim(query_.FieldByName("KOD_ICD10").AsString())});
    query_.Close();
    CzytajGrupy();
    CzytajProcedury();
}

void TdmJgpAOS::CzytajProcedury()
{
    auto& p = WykazProcedur;
    p.DisableControls();
    p.EmptyDataSet();
    std::map<std::string, double> iloscWgKodu;
    const std::vector<Variant> klucze = {Variant(wizyta_.Pacjent), Variant(wizyta_.Pobyt), Variant(wizyta_.Zaklad),
                                         Variant(wizyta_.Wizyta)};
    const std::string warunki = " AND P.NFZ = 'T' AND H.DOKASY = 'T' ORDER BY P.MKPM";
    // Both queries take the patient, stay, unit and visit in the same order, so one parameter list
    // serves them. The LEFT JOIN keeps a procedure whose unit is not found, with an empty unit
    // name.
    const std::string wlasne = std::string(kKolumnyProcedur) +
                               "FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA LEFT JOIN ZAKLADY Z ON "
                               "Z.KLUCZ = H.ZAKLAD WHERE H.PACJENT = ? AND H.POBYT = ? AND H.ZAKLAD = ? AND "
                               "H.WIZYTA = ?" +
                               warunki;
    const std::string dolaczone = std::string(kKolumnyProcedur) +
                                  "FROM JGP_AOS_OBCE_PROCEDURY J JOIN HISTORIA H ON H.KLUCZ = J.HISTORIA JOIN "
                                  "PROCEDURY P ON P.KLUCZ = H.PROCEDURA LEFT JOIN ZAKLADY Z ON Z.KLUCZ = H.ZAKLAD "
                                  "WHERE J.PACJENT = ? AND J.POBYT = ? AND J.ZAKLAD = ? AND J.WIZYTA = ?" +
                                  warunki;
    for (const bool wlasna : {true, false}) {
        if (query_.QuickExecSQL(wlasna ? wlasne : dolaczone, "KLUCZ", klucze))
            for (query_.First(); !query_.Eof(); query_.Next()) {
                const std::string mkpm = Trim(query_.FieldByName("MKPM").AsString());
                const std::string nfz = Trim(query_.FieldByName("MKPM_NFZ").AsString());
                const std::string icd9 = KodLubPierwszeSlowo(mkpm, nfz);
                const double ilosc = query_.FieldByName("ILOSC").AsFloat();
                p.Append();
                p.FieldByName("Wlasna").SetAsBoolean(wlasna);
                p.FieldByName("Klucz").SetAsInteger(query_.FieldByName("KLUCZ").AsInteger());
                p.FieldByName("MKPM").SetAsString(mkpm);
                p.FieldByName("MKPM_NFZ").SetAsString(nfz);
                // Cut to the size declared for the field in the constructor; OpisMKPM below is cut
                // to its 25 in the same way.
                p.FieldByName("Nazwa").SetAsString(Trim(query_.FieldByName("NAZWA").AsString()).substr(0, 100));
                p.FieldByName("Ilosc").SetAsFloat(ilosc);
                if (!query_.FieldByName("DATA").IsNull())
                    p.FieldByName("Data").SetAsDateTime(query_.FieldByName("DATA").AsDateTime());
                p.FieldByName("NazwaZakladu").SetAsString(Trim(query_.FieldByName("NAZWAZAKLADU").AsString()));
                p.FieldByName("OpisMKPM").SetAsString(NazwaZKodemWNawiasie(mkpm, nfz).substr(0, 25));
                p.FieldByName("ICD9").SetAsString(icd9);
                p.Post();
                // Own and attached quantities share one sum: 2 of a code from this visit and 1 of
                // it from an attached entry count as 3.
                iloscWgKodu[icd9] += ilosc;
            }
        query_.Close();
    }
    p.First();
    p.EnableControls();

    std::vector<ProceduraNaLiscieJGP> wiersze;
    // With no procedures the query is skipped, as an empty IN () is not valid SQL. The counting
    // and marking below still run, so marks from earlier procedures do not linger.
    if (!iloscWgKodu.empty()) {
        std::string in;
        std::vector<Variant> params = {Variant(FWersja)};
        // The map gives each code once, so repeated procedures add no extra marks. Three codes
        // give "?, ?, ?" and four parameters, the version being the first.
        for (const auto& [kod, ilosc] : iloscWgKodu) {
            in += in.empty() ? "?" : ", ?";
            params.emplace_back(kod);
        }
        if (query_.QuickExecSQL("SELECT DISTINCT KOD_LISTY, KOD_ICD9, RANGA_ICD9 FROM JGP_AOS_LPROC WHERE WERSJA = ? "
                                "AND KOD_ICD9 IN (" +
                                    in + ") ORDER BY KOD_LISTY, KOD_ICD9",
                                "KOD_LISTY", params))
            for (query_.First(); !query_.Eof(); query_.Next())
                wiersze.push_back({Trim(query_.FieldByName("KOD_LISTY").AsString()),
                                   Trim(query_.FieldByName("KOD_ICD9").AsString()),
                                   Trim(query_.FieldByName("RANGA_ICD9").AsString())});
        query_.Close();
    }
    FIlosciList = PoliczListyJGP(wiersze, iloscWgKodu);
    OznaczGrupy();
}

void TdmJgpAOS::CzytajGrupy()
{
    auto& g = WykazGrup;
    g.DisableControls();
    g.EmptyDataSet();
    if (FWersja > 0) {
        // Created at the first need and kept, so later readings reuse the same object.
        if (!FdmSwiadczenia)
            FdmSwiadczenia = std::make_unique<TdmSwiadczenia>(system_);
        TQelOpenDataObject w;
        w.SetState("SZUKANIE");
        // The search is made as of the admission day, so the groups are those of the visit's date
        // and not of the day the list is opened.
        w.FieldByName("StanNa").SetValue(Variant::FromDateTime(wizyta_.DataPrzyjecia > 0 ? wizyta_.DataPrzyjecia
                                                                                       : Today()));
        w.FieldByName("Aktywne").SetAsString("T");
        w.FieldByName("DlaZakladu").SetAsBoolean(true);
        w.FieldByName("zaklad").SetAsInteger(wizyta_.Zaklad);
        w.FieldByName("SpecKom").SetAsString(wizyta_.SpecKom);
        w.FieldByName("TypJGP").SetAsInteger(1);
        w.FieldByName("WersjaJGP").SetAsInteger(FWersja);
        w.FieldByName("TylkoProduktyKontraktu").SetAsBoolean(true);
        auto& l = FdmSwiadczenia->WykazSwiadczen;
        FdmSwiadczenia->WykazSwiadczenOtworz(w);
        for (l.First(); !l.Eof(); l.Next()) {
            g.Append();
            // Fields are copied by name, so a name in kKolumnyGrup must exist in both lists.
            // DoPobrania stays unset until OznaczGrupy runs.
            for (const auto& [name, size] : kKolumnyGrup)
                g.FieldByName(name).SetValue(l.FieldByName(name).Value());
            g.Post();
        }
        l.Close();
    }
    g.EnableControls();
}

bool TdmJgpAOS::GrupaDoPobrania()
{
    if (!WykazGrup.Active() || WykazGrup.IsEmpty())
        return false;
    // Tests the current row of WykazGrup only. The qel:: prefix is needed: without it the name
    // would find this method, which takes no arguments, and hide the free function.
    return qel::GrupaDoPobrania(WarunkiJGP(WykazGrup.FieldByName("AOS_param").AsString()), FIlosciList,
                                wizyta_.Rozpoznanie, listyRozp_);
}

void TdmJgpAOS::OznaczGrupy()
{
    auto& g = WykazGrup;
    FWczasieTestowania = true;
    // The filter is switched off for the walk, since it would hide the unmarked rows and a group
    // that has just become available would never be tested. Its state and the current group are
    // remembered to be put back afterwards.
    const bool filtr = g.Filtered();
    const std::string grupa = g.IsEmpty() ? std::string() : g.FieldByName("Grupa").AsString();
    g.DisableControls();
    g.SetFiltered(false);
    for (g.First(); !g.Eof(); g.Next()) {
        const std::string znak = GrupaDoPobrania() ? "+" : "";
        // Only rows whose mark changes are edited. The list is sorted by Grupa, which is not
        // written here, so posting a row does not move it during the walk.
        if (g.FieldByName("DoPobrania").AsString() != znak) {
            g.Edit();
            if (znak.empty())
                g.FieldByName("DoPobrania").Clear();
            else
                g.FieldByName("DoPobrania").SetAsString(znak);
            g.Post();
        }
    }
    g.SetFiltered(filtr);
    // The filter is already back at this point, so a selected group that has lost its mark may no
    // longer be found; the list then goes to its first row.
    if (grupa.empty() || !g.Locate("Grupa", {Variant(grupa)}))
        g.First();
    g.EnableControls();
    FWczasieTestowania = false;
}

void TdmJgpAOS::TylkoDoPobrania(bool tylko)
{
    // The flag is set before the filter is switched on, because the filter handler reads it when
    // testing rows.
    tylkoDoPobrania_ = tylko;
    WykazGrup.SetFiltered(tylko);
    WykazGrup.First();
}

void TdmJgpAOS::ProceduryZListyOtworz(const std::string& kodListy, bool tylkoZakladu)
{
    // A procedure matches by either of its codes, or, for type L, when its MKPM begins with the
    // list's code. One code of the list can thus return several rows, one for each matching
    // procedure.
    std::string sql =
        "SELECT L.WERSJA, L.KOD_LISTY, L.KOD_ICD9, L.RANGA_ICD9, L.NAZWA, P.KLUCZ AS KLUCZ FROM JGP_AOS_LPROC L "
        "JOIN PROCEDURY P ON (P.AKTYWNA IS NULL OR P.AKTYWNA = '' OR P.AKTYWNA = 'T') AND P.NFZ = 'T' AND "
        "(P.MKPM = L.KOD_ICD9 OR P.MKPM_NFZ = L.KOD_ICD9 OR (P.TYP = 'L' AND P.MKPM STARTING WITH L.KOD_ICD9)) "
        "WHERE L.WERSJA = ? AND L.KOD_LISTY = ?";
    std::vector<Variant> params = {Variant(FWersja), Variant(kodListy)};
    // The extra question mark comes last in the text, so its value is appended last. The ORDER BY
    // is added after it for the same reason: the condition still belongs to WHERE.
    if (tylkoZakladu) {
        sql += " AND EXISTS (SELECT 1 FROM PROCEDURYZAKLADU PZ WHERE PZ.PROCEDURA = P.KLUCZ AND PZ.ZAKLAD = ?)";
        params.emplace_back(wizyta_.Zaklad);
    }
    sql += " ORDER BY L.KOD_ICD9";
    ProceduryZListy.Close();
    ProceduryZListy.CommandText = sql;
    ProceduryZListy.Params = params;
    ProceduryZListy.Open();
}

void TdmJgpAOS::SprawdzJGPZarejestrowane(TdmSwiadczeniaPacjenta& swiadczenia)
{
    auto& s = swiadczenia.SwiadczeniaPacjenta;
    if (!s.Active())
        return;
    // Rows are read by index, so the current record does not move. A filled WERSJA_GRUPERA is what
    // marks a service as JGP, and PobierzGrupe writes it. A row with "AOS_12" is refused, but not
    // once ANULOWANO or BLOKADANFZ is "T". PobierzGrupe does not call this check itself.
    for (int i = 0; i < s.RecordCount(); ++i) {
        auto value = [&](const char* name) { return Trim(s.ValueAt(i, s.FieldIndex(name)).AsString()); };
        if (!value("WERSJA_GRUPERA").empty() && value("ANULOWANO") != "T" && value("BLOKADANFZ") != "T")
            throw Error("Świadczenie JGP jest już zarejestrowane");
    }
}

void TdmJgpAOS::PobierzGrupe(TdmSwiadczeniaPacjenta& swiadczenia, const TQelOpenDataObject& obiekt, bool nadpisanie)
{
    auto& g = WykazGrup;
    // Relies on the mark left by the last OznaczGrupy and does not test the conditions again.
    if (!g.Active() || g.IsEmpty() || g.FieldByName("DoPobrania").AsString() != "+")
        throw Error("Wybrana grupa nie spełnia warunków");
    const std::int64_t swiadczenie = g.FieldByName("KLUCZSWIADCZENIA").AsInteger();
    const std::int64_t umowa = g.FieldByName("UMOWA").AsInteger();
    const std::int64_t produkt = StrToIntDef(Trim(g.FieldByName("KLUCZPRODUKTU").AsString()), 0);
    const std::string wyroznik = Trim(g.FieldByName("WYROZNIK").AsString());
    const double punkty = g.FieldByName("PunktyGrupy").AsFloat();
    const std::string wersja = "AOS_" + IntToStr(FWersja);
    // The two paths end differently: a new service is created and saved here, while an overwritten
    // one is only filled in and left in edit state, so posting and saving it is up to the caller.
    if (!nadpisanie) {
        swiadczenia.SwiadczeniaPacjentaUtworz(obiekt, swiadczenie, umowa, produkt, StrToIntDef(wyroznik, 0), punkty,
                                              wersja, Trim(g.FieldByName("SCHEM_KROTN").AsString()), 0, 0, "");
        swiadczenia.SwiadczeniaZapisz(false);
        return;
    }
    auto& s = swiadczenia.SwiadczeniaPacjenta;
    if (!s.Active() || s.IsEmpty())
        throw Error("Brak świadczenia do podmiany");
    // A row already being edited or inserted is kept as it is, so changes not yet posted stay part
    // of the same edit.
    if (s.State() != TDataSetState::dsEdit && s.State() != TDataSetState::dsInsert)
        s.Edit();
    s.FieldByName("SWIADCZENIE").SetAsInteger(swiadczenie);
    // A key below 1 means none and is stored as null, so that 0 is not written as if it were a
    // contract; the product below follows the same rule.
    if (umowa < 1)
        s.FieldByName("UMOWA_NFZ").Clear();
    else
        s.FieldByName("UMOWA_NFZ").SetAsInteger(umowa);
    if (produkt < 1)
        s.FieldByName("PRODUKT").Clear();
    else
        s.FieldByName("PRODUKT").SetAsInteger(produkt);
    // Empty text becomes null and text that is not a number becomes 0. The path for a new service
    // passes 0 in both cases.
    if (wyroznik.empty())
        s.FieldByName("WYROZNIK").Clear();
    else
        s.FieldByName("WYROZNIK").SetAsInteger(StrToIntDef(wyroznik, 0));
    s.FieldByName("PUNKTY").SetAsFloat(punkty);
    s.FieldByName("WERSJA_GRUPERA").SetAsString(wersja);
}

// Passes on only the system and the entry's key, so WykazProcedur and the group marks keep their
// contents until CzytajProcedury runs again.
void TdmJgpAOS::OdlaczObca(std::int64_t historia) { OdlaczProcedureObca(system_, historia); }

} // namespace qel
