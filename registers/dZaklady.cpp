/*
 * Finds, loads, edits and deletes organisational units, and shows the settings held in a unit's
 * DANE column as separate fields through ZakladyMemo. The constructor ties the defaults, checks
 * and calculated texts to data set events, so they run without a call from the methods below. The
 * look-ups share query_, so a result must be copied before the query is closed or used again.
 * klucz_ remembers the unit last requested by key and spares a second load; lastState_ keeps the
 * state from before a save or cancel.
 */
#include "dZaklady.h"

#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "Podmioty.h"
#include "QelPodmioty.h"
#include "QelParamList.h"
#include "RegisterChecks.h"
#include "SlownikiFinansowe.h"
#include "RegisterSupport.h"
#include "dKodyTerytorialne.h"
#include "dSystem.h"

#include <vector>

namespace qel {

namespace {

// The columns a search may name; anything else is refused.
constexpr SearchColumn kSearchColumns[] = {
    {"IDENT", true},       {"NAZWA_JEDN", true},    {"SYMBOL", true},     {"SYMBOL1", true},
    {"JEDNOSTKA", true},   {"NRJEDNOSTKI", true},   {"KOD_ODDZ_NFZ", true}, {"REGON14", true},
    {"TELEFON", true},     {"UMOWA", true},         {"KOD_PLATNIKA", true}, {"ADRMIEJSCOWOSC", true},
    {"ADRULICA", true},    {"ADRKODPOCZTOWY", true}, {"ADRKODTERYT", true}, {"GRUPA", true},
    {"TYPODDZIALU", true}, {"KLUCZ", false},        {"NADRZEDNY", false}, {"SZEF", false},
    {"MPK", false},        {"FIRMA", false},        {"NUMERKSIEGI", false}, {"INSTALACJA_NFZ", false},
};

// The look-up's conditions besides the name: a chosen text is found anywhere in its column.
const RegisterSearch kSearch{
    .alias = "Z", .columns = kSearchColumns, .textMatch = NameMatch::Contains, .activeField = "Aktywny"};

} // namespace

TdmZaklady::TdmZaklady(TdmSystem& system) : system_(system)
{
    NewProviderPair(system_, provider_, queryProvider_);
    query_.Name = "ZakladyZapytanie";
    query_.SetProvider(queryProvider_);
    // Stored text may be DOS 852; statement values (search words) are
    // re-coded the same way.
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Zaklady.QelTranslateMode = TQelTranslateMode::qeltrDOS852;

    Zaklady.Name = "Zaklady";
    Zaklady.TableName = "Zaklady";
    Zaklady.SetProvider(provider_);
    Zaklady.SaveUserDataOnChanges = true;
    for (const char* name : {"OpisNadrzednego", "OpisSzefa", "OpisFirmy", "OpisPodmiotu"})
        Zaklady.AddField(name, TFieldType::ftString, 100, TFieldKind::fkCalculated);
    Zaklady.AddField("OpisInstalacji_NFZ", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    Zaklady.AddField("AdrKodTeryt_opis", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    // Names the source column of each calculated text that Calculate guards with CanCalculate.
    // AdrKodTeryt_opis is not listed, and Calculate fills it on every call.
    Zaklady.SetQelCalcDependency({"OpisNadrzednego=NADRZEDNY", "OpisSzefa=SZEF", "OpisFirmy=FIRMA",
                                  "OpisPodmiotu=PODMIOT_FINANSOWY", "OpisInstalacji_NFZ=INSTALACJA_NFZ"});
    Zaklady.OnCalcFields = [this](TQelFields& fields) { Calculate(fields); };

    ZakladyMemo.Name = "ZakladyMemo";
    // A line gives the field name, a type letter, a length, the section and the key, as in the
    // loop below. The field and the key may differ: field SwiadczenieMZ is kept under key
    // Swiadczenie_MZ of section Domyslne. Changing a section or key here would lose sight of
    // settings already stored under the old one.
    std::vector<std::string> structure = {
        "TypWizyty;C;1;Domyslne;typWizyty",
        "PodstawaSwiadczeniaDozodoru;C;1;Domyslne;PodstawaSwiadczeniaDozodoru",
        "SwiadczenieMZ;C;5;Domyslne;Swiadczenie_MZ",
        "SwiadczenieMZ3;C;5;Domyslne;Swiadczenie_MZ3",
        "Gl_swiadczenie;C;5;Domyslne;Gl_swiadczenie",
        "Swiadczenie;C;5;Domyslne;Swiadczenie",
        "OsobodniBezWolnych;B;0;Domyslne;OsobodniSwiadczen",
        "SymbolSwiadczeniaNFZ;C;20;Domyslne;SymbolSwiadczeniaNFZ",
        "WRecepcie;I;0;Domyslne;WRecepcie",
        "Procedura;I;0;Domyslne;ProceduraBadania",
        "RejestrFaktur;I;0;Domyslne;RejestrFaktur",
        "Tryb_Wypisu;C;5;Domyslne;Tryb_Wypisu",
        "TrybHospitalizacjiNFZ;C;5;Domyslne;TrybHospitalizacjiNFZ",
        "BlokadaPrzyBledachNFZ;I;0;Domyslne;BlokadaPrzyBledachNFZ",
        "Strategie_magazynu;C;2;Domyslne;Strategie_magazynu",
        "DlugoscPobytu;I;0;Domyslne;DlugoscPobytu",
        "ZwWskazania;C;1;0;Domyslne;ZwWskazania",
        "NadrzednaNazwa;C;50;Domyslne;NadrzednaNazwa",
        "WskeSkierowan1;N;0;Wskazniki;WskeSkierowan1",
        "WskeSkierowan2;N;0;Wskazniki;WskeSkierowan2",
        "DziedzinaMed;C;5;Domyslne;DziedzinaMed",
        // Multi-line settings, each a whole section of its own.
        "ListaSwiadczenMZ;U;0;ListaSwiadczenMZ;",
        "DefinicjePACS;U;0;DefinicjePACS;",
        "DefinicjeDICOM;U;0;DefinicjeDICOM;",
        "SchematyImportu;U;0;SchematyImportu;",
        "BadaniaLaboratorium;U;0;BadaniaLaboratorium;",
    };
    // Booleans of section Domyslne kept under their own names.
    for (const char* name :
         {"BezKontroliDaty", "PoprzednieRozpoznanie", "PoprzednieSkierowanie", "PS_IgnorujInfoLekKier",
          "UwzgledniacStareSkierowania", "AutomatyczneUtworzenieWizyty", "AutomatycznyZapisWizyty", "ProceduryNFZ",
          "TestNFZNaWyjsciu", "TestowanieICD9DoNFZ", "BezPunktowSwiadczen", "TylkoZRejestracji",
          "JGPProceduryZakladu", "AutomatycznyEWUS", "EWUS_DlaPrywatnych", "BezZakladkiObserwcji",
          "ZakladkaRehabilitacji", "LekarzWgZlecenia", "SkierowanieDlaKontynuacji", "SkierowanieWymagalne",
          "DopuszczacZmianeZakladuGrafiku", "PytanieOSkierowanie", "LabRejestracjiPelnoplatne",
          "BlokadaNadmiarowychPrzyjec", "WymaganaKontynuacja", "BlokPoprzednieLeki", "LabNaCito", "KKWymagalny",
          "ZalegleKolejki", "BlokadaWielokrotnegoDrRecept", "TestIstnieniaPodpisu", "ApteczkaWgTypuWizyty",
          "PelnDaneZuzuzed", "BlokadaLaboratorium", "ProceduryPrzyjmujacego"})
        structure.push_back(std::string(name) + ";B;0;Domyslne;" + name);
    // The structure has to be set before the fields are created from it. OpisProcedury is added
    // separately, because it is worked out from Procedura and is not part of the stored settings.
    ZakladyMemo.QelMemoStructure = structure;
    ZakladyMemo.QelCreateRecordFields();
    ZakladyMemo.AddField("OpisProcedury", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    ZakladyMemo.OnCalcFields = [this](TQelFields& fields) { CalculateMemo(fields); };
    // Ties the settings to the current unit's row, so the destructor has to undo the link before
    // Zaklady is taken down.
    ZakladyMemo.SetDataSource(&Zaklady);
    ZakladyMemo.SetDataField("DANE");

    // Without a positive Podmiot the column is left unset, and ZakladyOtworz lists such units when
    // it is given no financial entity.
    Zaklady.OnNewRecord = [this](TQelClientDataSet& ds) {
        if (Podmiot > 0)
            ds.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(Podmiot);
    };
    // Throwing here stops the delete before the row is removed. Only the value "T" blocks it.
    Zaklady.BeforeDelete = [](TQelClientDataSet& ds) {
        if (ds.FieldByName("WPORTALU").AsString() == "T")
            throw Error("Jednostka jest podłączona do portalu telemedycznego");
    };
    // Refuses a post without a name, where spaces alone count as none, and a delete that
    // TestUsunieciaPodmiotu rejects. The text in message goes with qeldtAbort; other modes pass.
    Zaklady.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& fields, TQelDataTestMode mode,
                                          std::string& message) {
        if (mode == TQelDataTestMode::qeltmBeforePost) {
            if (Trim(fields.FieldByName("NAZWA").AsString()).empty()) {
                message = "Brak nazwy jednostki organizacyjnej";
                return TQelDataTestResult::qeldtAbort;
            }
        } else if (mode == TQelDataTestMode::qeltmBeforeDelete) {
            if (!TestUsunieciaPodmiotu(query_, "M", fields.FieldByName("KLUCZ").AsInteger(),
                                       Trim(fields.FieldByName("NAZWA").AsString()), message))
                return TQelDataTestResult::qeldtAbort;
        }
        return TQelDataTestResult::qeldtOK;
    };
}

TdmZaklady::~TdmZaklady()
{
    // The order matters: the settings let go of the unit's row first, then the helper that works
    // through system_ is destroyed, then both sets drop their providers, and only after that are
    // the providers freed.
    ZakladyMemo.SetDataSource(nullptr);
    Zaklady.Close();
    teryt_.reset();
    for (TQelClientDataSet* ds : {&Zaklady, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    system_.FreeProvider(provider_);
    system_.FreeProvider(queryProvider_);
}

// Runs a statement that takes one key and returns its text in a column named OPIS; a statement
// that names the column otherwise would not fit. The text is copied before the query is closed,
// and no field gives an empty string.
std::string TdmZaklady::Lookup(const std::string& sql, std::int64_t key)
{
    DataSetField* f = query_.QuickExecSQL(sql, "OPIS", {Variant(key)});
    std::string out = f ? Trim(f->AsString()) : std::string();
    query_.Close();
    return out;
}

// Fills the descriptive texts of one row. CanCalculate is asked for each text, so a query is not
// run for one that is not wanted.
void TdmZaklady::Calculate(TQelFields& fields)
{
    auto key = [&](const char* name) { return fields.FieldByName(name).AsInteger(); };
    if (fields.CanCalculate("OpisNadrzednego"))
        fields.FieldByName("OpisNadrzednego")
            .SetAsString(key("NADRZEDNY") > 0
                             ? Lookup("SELECT NAZWA AS OPIS FROM ZAKLADY WHERE KLUCZ = ?", key("NADRZEDNY"))
                             : std::string());
    if (fields.CanCalculate("OpisSzefa")) {
        std::string opis;
        // COALESCE is needed because joining text with null gives null in SQL, so one missing part
        // would lose the whole name.
        if (key("SZEF") > 0)
            opis = Lookup("SELECT TRIM(COALESCE(NAZWISKO, '')) || ' ' || TRIM(COALESCE(IMIE, '')) AS OPIS "
                          "FROM OSOBY WHERE KLUCZ = ?",
                          key("SZEF"));
        // The statement always puts a space between the two parts. With no surname it returns "
        // Jan", which becomes "Jan"; with neither part the result is empty.
        fields.FieldByName("OpisSzefa").SetAsString(Trim(opis));
    }
    if (fields.CanCalculate("OpisFirmy"))
        fields.FieldByName("OpisFirmy").SetAsString(NazwaIAdresFirmyWZapytaniu(query_, key("FIRMA")));
    if (fields.CanCalculate("OpisInstalacji_NFZ")) {
        // An empty list stands in when ProgramParams is not set. It is static, so it is built once
        // and outlives the call.
        static const TQelParamList brak;
        fields.FieldByName("OpisInstalacji_NFZ")
            .SetAsString(OpisInstalacjiNFZ(key("INSTALACJA_NFZ"), ProgramParams ? *ProgramParams : brak, &query_));
    }
    if (fields.CanCalculate("OpisPodmiotu"))
        fields.FieldByName("OpisPodmiotu")
            .SetAsString(NazwaIAdresPodmiotuFinansowego(query_, key("PODMIOT_FINANSOWY")));
    const std::string kod = Trim(fields.FieldByName("ADRKODTERYT").AsString());
    // The helper is created at the first unit that has a code and then kept, so a session without
    // such codes does not pay for it.
    if (!kod.empty() && !teryt_)
        teryt_ = std::make_unique<TdmKodyTerytorialne>(system_);
    // teryt_ may still be null when the code is empty, so the condition must be tested before the
    // pointer is used.
    fields.FieldByName("AdrKodTeryt_opis").SetAsString(kod.empty() ? std::string() : teryt_->OpisKoduTer(kod));
}

// Returns the registers of type F from the given year onwards as "key=name" lines. DISTINCT lists
// a register once if its key and name repeat over several years; if the name changed, each name
// gives a line.
std::vector<std::string> TdmZaklady::RejestryFaktur(int odRoku)
{
    std::vector<std::string> out;
    query_.QuickExecSQL("SELECT DISTINCT Klucz, Nazwa FROM DefinicjeDokKsiegowych WHERE typ = 'F' AND rok >= ? "
                        "ORDER BY Nazwa",
                        {}, {Variant(odRoku)});
    for (query_.First(); !query_.Eof(); query_.Next())
        out.push_back(std::to_string(query_.FieldByName("KLUCZ").AsInteger()) + "=" +
                      Trim(query_.FieldByName("NAZWA").AsString()));
    query_.Close();
    return out;
}

// Describes the procedure chosen in the settings. A key of zero or less, or one that is not found,
// gives an empty text.
void TdmZaklady::CalculateMemo(TQelFields& fields)
{
    std::string opis;
    const std::int64_t procedura = fields.FieldByName("Procedura").AsInteger();
    if (procedura > 0) {
        DataSetField* f = query_.QuickExecSQL("SELECT MKPM, NAZWA FROM PROCEDURY WHERE KLUCZ = ?", "NAZWA",
                                              {Variant(procedura)});
        if (f && !query_.IsEmpty()) {
            const std::string kod = Trim(query_.FieldByName("MKPM").AsString());
            const std::string nazwa = Trim(f->AsString());
            // The separator appears only between two parts that are both present: "89.00" and
            // "Porada" give "89.00 : Porada", while a lone code or name stands by itself.
            opis = kod.empty() || nazwa.empty() ? kod + nazwa : kod + " : " + nazwa;
        }
        query_.Close();
    }
    fields.FieldByName("OpisProcedury").SetAsString(opis);
}

// Opens the unit with the given key, or for 0 fetches a new key and appends a unit under it. A
// unit that is already loaded is not read again, so edits in progress survive a repeated call.
void TdmZaklady::SetKluczZakladu(std::int64_t klucz)
{
    // Comparing klucz_ alone would not do: ZakladyOtworz replaces the rows without changing it, so
    // the key of the current row is tested as well.
    if (klucz > 0 && klucz == klucz_ && Zaklady.Active() && !Zaklady.IsEmpty() &&
        Zaklady.FieldByName("KLUCZ").AsInteger() == klucz)
        return;
    if (klucz == 0) {
        DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_ZAKLAD", "KLUCZ");
        // The key is read before the query closes, and a missing field counts as 0, which is
        // refused just below.
        klucz = f ? f->AsInteger() : 0;
        query_.Close();
        if (klucz <= 0)
            throw Error("Nie można nadać klucza nowej jednostce organizacyjnej");
        klucz_ = klucz;
        Zaklady.Close();
        Zaklady.CommandText = "SELECT * FROM Zaklady WHERE klucz = :klucz";
        Zaklady.Params = {Variant(klucz)};
        Zaklady.Open();
        // Append needs an open set, and opening by the new key supplies the columns. The row stays
        // in memory until ZakladyZapisz writes it.
        Zaklady.Append();
        Zaklady.FieldByName("KLUCZ").SetAsInteger(klucz);
        return;
    }
    klucz_ = klucz;
    Zaklady.Close();
    Zaklady.CommandText = "SELECT * FROM Zaklady WHERE klucz = :klucz";
    Zaklady.Params = {Variant(klucz)};
    // A key that does not exist leaves the set open but empty; the next call with the same key
    // then queries again.
    Zaklady.Open();
}

// Builds the list from the search conditions. A state other than SZUKANIE leaves the present rows
// alone.
void TdmZaklady::ZakladyOtworz(const TQelOpenDataObject& warunki)
{
    if (warunki.State() != "SZUKANIE")
        return;
    auto text = [&](const char* name) { return warunki.TextOf(name); };
    auto flag = [&](const char* name) { return warunki.BoolOf(name); };
    std::string where;
    // The placeholders are matched by position, so a value must be added in the same order as its
    // condition.
    std::vector<Variant> params;
    const std::string nazwa = text("Nazwa");
    if (!nazwa.empty()) {
        // A unit's name is found by any part of it, not only its start.
        AddContains(where, params, {"Z.Nazwa"}, nazwa);
    }
    // The last argument tells the shared search code whether a name condition was already added
    // above.
    AddRegisterSearchConditions(where, params, kSearch, warunki, !nazwa.empty());
    if (flag("POMIJACMPK"))
        AddCondition(where, "(Z.MPK IS NULL OR Z.MPK = 0)");
    // The two program ids leave out units marked "T". The test for null is needed because in SQL a
    // comparison with null is not true, so unmarked units would drop out as well.
    if (ProgramId == "KADRY" || ProgramId == "PLACE")
        AddCondition(where, "(Z.Wyklucz_z_kadr IS NULL OR Z.Wyklucz_z_kadr <> 'T')");
    if (!flag("WSZYSTKIEPODMIOTY")) {
        const TQelOpenDataField* f = warunki.FindField("PODMIOTFINANSOWY");
        const std::int64_t podmiot = f ? f->AsInteger() : 0;
        // No entity, or a key below 1, does not mean all units: it selects those assigned to none.
        // WSZYSTKIEPODMIOTY is what lifts the restriction.
        if (podmiot < 1) {
            AddCondition(where, "(Z.Podmiot_finansowy IS NULL OR Z.Podmiot_finansowy = 0)");
        } else {
            AddCondition(where, "Z.Podmiot_finansowy = ?");
            params.emplace_back(podmiot);
        }
    }
    Zaklady.Close();
    Zaklady.CommandText = "SELECT * FROM Zaklady Z " + (where.empty() ? std::string() : "WHERE " + where + " ") +
                          "ORDER BY Z.Nazwa";
    Zaklady.Params = params;
    Zaklady.Open();
}

void TdmZaklady::ZakladyZapisz()
{
    // Kept from before Post, which ends editing, so it still tells whether the unit was new or
    // changed.
    lastState_ = Zaklady.State();
    if (lastState_ == TDataSetState::dsEdit || lastState_ == TDataSetState::dsInsert) {
        // Post comes before the transaction, so a unit refused by the name check does not start
        // one.
        Zaklady.Post();
        system_.RunTransaction([&] { Zaklady.ApplyUpdates(0); });
    }
}

void TdmZaklady::ZakladyAnuluj()
{
    // The state must be read before Cancel, because the test for an insert below depends on it.
    lastState_ = Zaklady.State();
    if (lastState_ == TDataSetState::dsEdit || lastState_ == TDataSetState::dsInsert) {
        Zaklady.Cancel();
        if (lastState_ == TDataSetState::dsInsert) {
            Zaklady.Close();
            // The cancelled unit was never stored, so its key must not count as the loaded one.
            klucz_ = 0;
        }
    }
}

// Removes the unit and its rows in Pracownicy in one transaction, so that neither goes without the
// other. The set is closed only after success; otherwise the delete is taken back and the unit
// stays in the set.
void TdmZaklady::ZakladyUsun()
{
    // Read now, because the row is gone after Delete and the key is still needed for the staff
    // links.
    const std::int64_t klucz = Zaklady.FieldByName("KLUCZ").AsInteger();
    bool deleted = false;
    try {
        // The unit and its staff links, together.
        system_.RunTransaction([&] {
            Zaklady.Delete();
            // A positive result means that the delete was not accepted. Returning here leaves the
            // staff links untouched and deleted false, so the method ends without closing the set.
            if (Zaklady.ApplyUpdates(0) > 0) {
                Zaklady.CancelUpdates();
                return;
            }
            // The unit is gone: its staff links go with it.
            query_.QuickExecSQL("DELETE FROM Pracownicy WHERE typ = 'Z' AND gdzie = ?", {}, {Variant(klucz)});
            deleted = true;
        });
    } catch (...) {
        // Restores the row in memory for an exception from any step of the transaction, including
        // the removal of the staff links.
        Zaklady.CancelUpdates();
        throw;
    }
    if (!deleted)
        return;
    Zaklady.Close();
    // Forgets the key, so a later request for it goes back to the database.
    klucz_ = 0;
}

void TdmZaklady::ZakladyWyczysc()
{
    if (Zaklady.Active())
        Zaklady.Close();
    klucz_ = 0;
}

} // namespace qel
