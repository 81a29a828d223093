/*
 * Keeps a person's record together with the rows that hang on it: dated data changes, disability
 * periods, PPK declarations, staff links and the rights text with its protected passwords. The
 * constructor attaches the rules as dataset events, so checks, calculated columns and detail rows
 * follow from Post, Delete, Open and scrolling. Saving a person has two stages: questions are
 * asked first, outside a write transaction, and answeredFor_ remembers the values they were
 * answered for; then the row is posted and applied in one transaction. Flags in the custom state
 * of Osoby (IMPORT, SZUKANIE, OBSLUGANIESPRAWNOSCI) switch parts of those handlers off or on.
 * query_ is shared by many methods, so a result is copied out of it before the next statement
 * runs.
 */
#include "dOsoby.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelIdentyfikatory.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelPodmioty.h"
#include "RegisterChecks.h"
#include "RegisterSupport.h"
#include "dSystem.h"

#include <stdexcept>
#include <algorithm>
#include <vector>

namespace qel {

namespace {

// The columns a search may name; anything else is refused.
constexpr SearchColumn kSearchColumns[] = {
    {"NAZWISKO", true},     {"IMIE", true},         {"DRUGIEIMIE", true},   {"NAZWA", true},
    {"PESEL", true},        {"NIP", true},          {"NUMER", true},        {"DOWOD", true},
    {"SYMBOL", true},       {"GRUPA", true},        {"TYP", true},          {"SPECJALNOSC", true},
    {"GRUPASPEC", true},    {"KODNFZ", true},       {"TYP_PERSONELU", true}, {"KOD_ZAWODU", true},
    {"MIEJSCEURODZ", true}, {"NAZWRODOWE", true},   {"ADRMIEJSCOWOSC", true}, {"ADRULICA", true},
    {"ADRKODPOCZTOWY", true}, {"ADRTELEFON", true}, {"ADRMAIL", true},      {"MSZMIEJSCOWOSC", true},
    {"MSZULICA", true},     {"SLBTELEFON", true},   {"IDENT_PPK", true},    {"KLUCZ", false},
    {"GRUPAPROWIZYJNA", false}, {"GRAFIK", false},  {"DATAURODZENIA", false},
};


// Postal code (a lone "-" counts as empty), town, street, house and " m. " flat.
std::string AddressOf(TQelFields& fields, const std::string& prefix)
{
    std::string kod = Trim(fields.TextOf(prefix + "KODPOCZTOWY"));
    if (kod == "-")
        kod.clear();
    std::string out = JoinStrings({kod, fields.TextOf(prefix + "MIEJSCOWOSC"), fields.TextOf(prefix + "ULICA"),
                                    fields.TextOf(prefix + "DOM")},
                                   " ");
    // The flat is added last with its own mark: street "Polna", house "5" and flat "3" end in
    // "Polna 5 m. 3". With nothing before it the text is just "m. 3", without a leading space.
    const std::string lokal = Trim(fields.TextOf(prefix + "LOKAL"));
    if (!lokal.empty())
        out += (out.empty() ? "m. " : " m. ") + lokal;
    return out;
}

// Surname comes first. CalculatePerson, OsobaNaDzien and the delete test in TestDanychOsoby share
// this form, so a change of order shows in all of them.
std::string NameOf(TQelFields& fields)
{
    return JoinStrings({fields.TextOf("NAZWISKO"), fields.TextOf("IMIE")}, " ");
}

// Brings a date back to the start of its month: 17 May becomes 1 May of the same year. A time of
// day is lost too, because only year, month and day are encoded again.
TDateTime FirstOfMonth(TDateTime value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    return EncodeDate(y, m, 1);
}

} // namespace

// Decides whether a declaration of one type may follow another and returns the refusal text, or an
// empty string when it may. It reads no data, so the caller passes the previous type, and an empty
// one means there is no declaration before this.
std::string PpkSequenceRefusal(const std::string& previousTyp, const std::string& typ)
{
    if (typ.empty())
        return "Brak typu deklaracji";
    // This branch has to return before the test below, which refuses any "R". With an empty
    // previous type "R" gives an empty string and "Z" gives the message that a registration must
    // come first.
    if (previousTyp.empty())
        return typ == "R" ? std::string() : "Pierwsza deklaracja musi być rejestracją";
    if (typ == "R")
        return "Rejestracja może wystąpić tylko jeden raz";
    // Traced with the previous type "R", a "W" is refused here; with the previous type "Y" it
    // passes both this test and the next one and reaches the empty result.
    if (typ == "W" && previousTyp != "Y")
        return "Wznowienie musi być poprzedzone rezygnacją";
    if (typ == "Y" && previousTyp == "Y")
        return "Rezygnacja już jest zarejestrowana";
    return {};
}

TdmOsoby::TdmOsoby(TdmSystem& system, SecretKey certificateKey)
    : system_(system), certificateKey_(std::move(certificateKey))
{
    // The destructor does not run for an object whose constructor throws, so the providers taken
    // so far are given back here before the error goes on.
    try {
        Prepare(Osoby, "Osoby", "Osoby", osobyProvider_);
        // The table name is empty because the staff rows come from a join of Osoby and Pracownicy.
        // Joining and leaving staff is written by separate statements through query_, not by
        // applying this dataset.
        Prepare(Pracownicy, "Pracownicy", "", pracownicyProvider_);
        Prepare(PracownicyZmiany, "PracownicyZmiany", "Dokumenty_kadrowe", zmianyProvider_);
        Prepare(Osoby_niesprawnosc, "Osoby_niesprawnosc", "Osoby_niesprawnosc", niesprawnoscProvider_);
        Prepare(Deklaracje_PPK, "Deklaracje_PPK", "Deklaracje_PPK", ppkProvider_);
        Prepare(query_, "OsobyZapytanie", "", queryProvider_);
    } catch (...) {
        for (TQelSqlProvider** p : {&osobyProvider_, &pracownicyProvider_, &zmianyProvider_, &niesprawnoscProvider_,
                                    &ppkProvider_, &queryProvider_})
            system_.FreeProvider(*p);
        throw;
    }
    OsobaNaDzien.Name = "OsobaNaDzien";

    OsobyPrawaMemo.Name = "OsobyPrawaMemo";
    // An entry reads field name, type, size, section and key, parted by semicolons. The last two
    // say where the value sits in the rights text: the Katalogi entry at the end names the same
    // section and key that PobierzKatalog reads. The field name must be unique while the key may
    // repeat, as Ogolny does in the sections EWUS, KOLCE and DILO.
    OsobyPrawaMemo.QelMemoStructure = {
        "Ogolny;B;0;EWUS;Ogolny",
        "Kolce;B;0;KOLCE;Ogolny",
        "Dilo;B;0;DILO;Ogolny",
        "IdntLek;C;30;EWUS;IdntLek",
        "Tylko1Program;B;0;Ogolne;Tylko1Program",
        "ProgramTylkoRaz;B;0;Ogolne;ProgramTylkoRaz",
        "TylkoWlasniPacjenci;B;0;Ogolne;TylkoWlasniPacjenci",
        "PotwierdzenieAnulowania;B;0;Ogolne;PotwierdzenieAnulowania",
        "BlokadaNadmiarowychPrzyjec;B;0;Ogolne;BlokadaNadmiarowychPrzyjec",
        "SerwerZnakowaniaCzasem;C;100;PodpisElektroniczny;SerwerZnakowaniaCzasem",
        "ZNL_Ident;C;20;ZnanyLekarz;ZNL_Ident",
        "ZNL_Specjalnosci;U;0;ZnanyLekarz;ZNL_Specjalnosci",
        "ZNL_Dozodory;U;0;ZnanyLekarz;ZNL_Dozodory",
        "SERWIS_WWW;B;0;CZYNSZE;SERWIS_WWW",
        "ZARZAD_WWW;B;0;CZYNSZE;ZARZAD_WWW",
        "OSIEDLA;C;250;CZYNSZE;OSIEDLA",
        "Katalogi;U;0;Katalogi;Katalogi",
    };
    OsobyPrawaMemo.QelCreateRecordFields();
    // The memo works on PRAWA of the current Osoby row, so editing one of its fields changes the
    // same text that OsobyZapisz later merges section by section.
    OsobyPrawaMemo.SetDataSource(&Osoby);
    OsobyPrawaMemo.SetDataField("PRAWA");

    // Pracownicy selects O.*, so CalculatePerson finds the same source columns in both datasets.
    // The SZUKANIE and OBSLUGANIESPRAWNOSCI flags are set here for Osoby alone, so staff rows get
    // the columns that cost a query but not the disability check.
    for (TQelClientDataSet* ds : {static_cast<TQelClientDataSet*>(&Osoby), &Pracownicy}) {
        ds->AddField("NazwImie", TFieldType::ftString, 50, TFieldKind::fkCalculated);
        ds->AddField("PoprawnyPesel", TFieldType::ftString, 1, TFieldKind::fkCalculated);
        ds->AddField("Adres", TFieldType::ftString, 100, TFieldKind::fkCalculated);
        ds->AddField("AdresMsz", TFieldType::ftString, 80, TFieldKind::fkCalculated);
        ds->AddField("AdresKoresp", TFieldType::ftString, 80, TFieldKind::fkCalculated);
        ds->AddField("NazwImieAdres", TFieldType::ftString, 150, TFieldKind::fkCalculated);
        ds->AddField("OpisGrupy", TFieldType::ftString, 25, TFieldKind::fkCalculated);
        ds->AddField("SaZmianyOsobowe", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
        ds->AddField("BladNiesprawnosci", TFieldType::ftString, 100, TFieldKind::fkCalculated);
        ds->AddField("OpisUrodzenia", TFieldType::ftString, 60, TFieldKind::fkCalculated);
        ds->AddField("OpisRodzajuNrPodatkowego", TFieldType::ftString, 60, TFieldKind::fkCalculated);
        ds->AddField("OpisGrupyProwizyjnej", TFieldType::ftString, 50, TFieldKind::fkCalculated);
        ds->OnCalcFields = [this](TQelFields& fields) { CalculatePerson(fields); };
    }
    // Posted changes of a person are kept under the record's Klucz. A new column that holds a
    // secret therefore needs its name added to the semicolon list of excluded fields below.
    Osoby.SaveUserDataOnChanges = true;
    Osoby.SavePostDataToLog = true;
    Osoby.PostDataLogKey = "Klucz";
    // Secrets, the certificate and per-user settings never reach the history.
    Osoby.HistoryExcludedFields = "haslo;hcert;cert;dane;OSTATNIAZMHASLA;WPORTALU;ZNL_IDENT;IDENT_P1;PRAWA;ekran";
    // When OsobyPrzedZapisem has already run and the key values are unchanged, the check runs
    // without questions. If nothing was answered, or for example the PESEL was edited afterwards,
    // the two keys differ and this Post asks again.
    Osoby.BeforePost = [this](TQelClientDataSet&) { CheckBeforePost(answeredFor_.empty() || answeredFor_ != QuestionKey()); };
    Osoby.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& fields, TQelDataTestMode mode,
                                        std::string& message) { return TestDanychOsoby(fields, mode, message); };
    // A person marked "T" in WPORTALU is refused by throwing, which OsobyUsun catches: it cancels
    // the pending updates and passes the error on.
    Osoby.BeforeDelete = [](TQelClientDataSet& ds) {
        if (ds.FieldByName("WPORTALU").AsString() == "T")
            throw Error("Osoba jest podłaczona do portalu telemedycznego");
    };
    // The row calculation receives just the fields, so the setting travels to it through the
    // custom state and is refreshed at each open. After changing ObslugaNiesprawnosci, reopen the
    // dataset; the scroll and close handlers read the member itself and react at once.
    Osoby.BeforeOpen = [this](TQelClientDataSet& ds) {
        ds.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "OBSLUGANIESPRAWNOSCI", ObslugaNiesprawnosci);
    };
    // The sex and the birth date follow the first name and the PESEL, except
    // while data are imported.
    Osoby.AfterOpen = [this](TQelClientDataSet& ds) {
        // Formats and change handlers belong to the fields of the opened dataset, so they are
        // attached again after each open instead of once in the constructor.
        ApplyFormats(ds);
        ds.FieldByName("IMIE").SetOnChange([this](DataSetField&) { FirstNameChanged(); });
        ds.FieldByName("PESEL").SetOnChange([this](DataSetField&) { PeselChanged(); });
    };
    // The password is never shown, whatever the column holds.
    for (TQelClientDataSet* ds : {static_cast<TQelClientDataSet*>(&Osoby), &Pracownicy})
        ds->SetOnGetText("HASLO", [](const DataSetField&) { return std::string("***"); });
    // Osoby is not in this list because its own AfterOpen applies the formats, and OsobaNaDzien
    // gets them in BuildOsobaNaDzien. Assigning Osoby here would replace the handler that also
    // binds the name and PESEL events.
    for (TQelClientDataSet* ds : {&Pracownicy, &PracownicyZmiany, &Osoby_niesprawnosc, &Deklaracje_PPK})
        ds->AfterOpen = [this](TQelClientDataSet& opened) { ApplyFormats(opened); };
    // The disability history follows the current person. It is left alone while the person is in
    // edit or insert, since reopening would drop the history rows loaded beside the record being
    // edited.
    Osoby.AfterScroll = [this](TQelClientDataSet& ds) {
        if (ObslugaNiesprawnosci && !ds.IsEmpty() && ds.State() == TDataSetState::dsBrowse)
            Osoby_niesprawnoscOtworz(ds.FieldByName("KLUCZ").AsInteger());
    };
    Osoby.AfterClose = [this](TQelClientDataSet&) {
        if (ObslugaNiesprawnosci)
            Osoby_niesprawnoscWyczysc();
    };

    PracownicyZmiany.SaveUserDataOnChanges = true;
    PracownicyZmiany.AddField("OpisZmieniajacego", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    PracownicyZmiany.AddField("OstatnieZmiany", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    PracownicyZmiany.OnCalcFields = [this](TQelFields& fields) {
        // A row that nobody has changed since it was made has no ZMIENIAL, so its creator is shown
        // instead. With neither key the description stays empty and no query is run.
        std::int64_t kto = fields.FieldByName("ZMIENIAL").AsInteger();
        if (kto == 0)
            kto = fields.FieldByName("UTWORZYL").AsInteger();
        fields.FieldByName("OpisZmieniajacego")
            .SetAsString(kto > 0 ? Trim(work_.Value("SELECT TRIM(COALESCE(NAZWISKO, '')) || ' ' || "
                                                   "TRIM(COALESCE(IMIE, '')) FROM OSOBY WHERE KLUCZ = ?",
                                                   {Variant(kto)})
                                            .AsString())
                                 : std::string());
        // Counts the person's other changes dated the same day or later, and zero marks the row as
        // the last one. With changes on 1 March and 1 June, the March row counts one and gets
        // false, the June row counts none and gets true.
        fields.FieldByName("OstatnieZmiany")
            .SetAsBoolean(work_.Value("SELECT COUNT(*) FROM DOKUMENTY_KADROWE WHERE OSOBA = ? AND RODZAJ = 'OSB' "
                                     "AND KLUCZ <> ? AND DATA >= ?",
                                     {fields.FieldByName("OSOBA").Value(), fields.FieldByName("KLUCZ").Value(),
                                      fields.FieldByName("DATA").Value()})
                              .AsInteger() == 0);
    };

    ZmianyMemo.Name = "ZmianyMemo";
    {
        // Size 0 stands for a date: the loop that builds the structure turns it into "D;0" and any
        // other size into "C;" with the length.
        std::vector<std::pair<std::string, int>> columns = {
            {"IMIE", 20}, {"DRUGIEIMIE", 20}, {"NAZWISKO", 50}, {"PLEC", 1}, {"MIEJSCEURODZ", 40},
            {"DATAURODZENIA", 0}, {"NUMER", 10}, {"PESEL", 11}, {"NIP", 13}, {"TYPDOWODU", 1}, {"DOWOD", 9},
            {"OBYWATELSTWO", 30}};
        // These 15 columns are repeated for the prefixes ADR, MSZ and KOR. Together with the 12
        // before them and the 7 after, that makes 64 columns and 128 memo fields, one new and one
        // old value for each column.
        const std::vector<std::pair<std::string, int>> address = {
            {"KRAJ", 15}, {"WOJEWODZTWO", 40}, {"POWIAT", 40}, {"GMINA", 25}, {"MIEJSCOWOSC", 40},
            {"KODTERYT", 7}, {"KODPOCZTOWY", 6}, {"ULICA", 25}, {"DOM", 10}, {"LOKAL", 5}, {"SKRYTKA", 25},
            {"POCZTA", 40}, {"TELEFON", 30}, {"FAX", 30}, {"MAIL", 100}};
        for (const char* prefix : {"ADR", "MSZ", "KOR"})
            for (const auto& [name, size] : address)
                columns.emplace_back(prefix + name, size);
        for (const auto& column : std::vector<std::pair<std::string, int>>{
                 {"SYMBOL", 15}, {"GRUPASPEC", 15}, {"SPECJALNOSC", 40}, {"SPEC1", 5}, {"SPEC2", 5}, {"GRUPA", 1},
                 {"AKTYWNA", 1}})
            columns.push_back(column);
        std::vector<std::string> structure;
        // PESEL with size 11 gives "AKTPESEL;C;11;Osobowe.Nowe;PESEL" and
        // "STRPESEL;C;11;Osobowe.Stare;PESEL". The key is the plain column name in both sections,
        // and OsobaNaDzienOtworz depends on that when it looks up old values by field name.
        for (const auto& [name, size] : columns) {
            const std::string type = size == 0 ? "D;0" : "C;" + std::to_string(size);
            structure.push_back("AKT" + name + ";" + type + ";Osobowe.Nowe;" + name);
            // The old residence code keeps the name it has always had.
            const std::string old = name == "MSZKODTERYT" ? "STRTMSZKODTERYT" : "STR" + name;
            // Only the field name differs for the residence code; its key in the stored text is
            // still MSZKODTERYT, so reading by column name works for it as for the others.
            structure.push_back(old + ";" + type + ";Osobowe.Stare;" + name);
        }
        ZmianyMemo.QelMemoStructure = structure;
    }
    // The fields have to exist before the two handlers below can be attached by name.
    ZmianyMemo.QelCreateRecordFields();
    // Typing a new first name or PESEL into a change completes the person too.
    ZmianyMemo.FieldByName("AKTIMIE").SetOnChange([this](DataSetField&) { FirstNameChanged(); });
    ZmianyMemo.FieldByName("AKTPESEL").SetOnChange([this](DataSetField&) { PeselChanged(); });
    ZmianyMemo.SetDataSource(&PracownicyZmiany);
    ZmianyMemo.SetDataField("TRESC");

    Osoby_niesprawnosc.SaveUserDataOnChanges = true;
    Osoby_niesprawnosc.AddField("Opis", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    Osoby_niesprawnosc.OnCalcFields = [this](TQelFields& fields) {
        fields.FieldByName("Opis").SetAsString(ProgramParams.ReadAsString(
            "StopienNiepelnosprawnosci", fields.FieldByName("NIEPELNOSPRAWNOSC").AsString()));
    };

    Deklaracje_PPK.SaveUserDataOnChanges = true;
    Deklaracje_PPK.AddField("OstatniaWersja", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    Deklaracje_PPK.AddField("OpisTypu", TFieldType::ftString, 30, TFieldKind::fkCalculated);
    Deklaracje_PPK.OnCalcFields = [this](TQelFields& fields) { CalculatePpk(fields); };
    Deklaracje_PPK.BeforePost = [this](TQelClientDataSet&) { CheckPpkBeforePost(); };
    // Undoes what DeklaracjePPKZapisz did when the version was saved: the version before it
    // becomes open-ended again. Version 1 has nothing before it, and a "W" did not close its
    // predecessor, so neither touches another row. DeklaracjePPKUsun runs this inside the delete's
    // transaction, so both changes stand or fall together.
    Deklaracje_PPK.BeforeDelete = [this](TQelClientDataSet& ds) {
        const std::int64_t wersja = ds.FieldByName("WERSJA").AsInteger();
        if (wersja > 1 && ds.FieldByName("TYP").AsString() != "W")
            query_.QuickExecSQL("UPDATE DEKLARACJE_PPK SET WAZNE_DO = NULL WHERE OSOBA = ? AND WERSJA = ?", {},
                                {ds.FieldByName("OSOBA").Value(), Variant(wersja - 1)});
    };
}

TdmOsoby::~TdmOsoby()
{
    // Cleared first, so that closing Osoby during the release can no longer call back and close
    // the disability history while the module is being taken apart.
    Osoby.AfterClose = nullptr;
    OsobyPrawaMemo.SetDataSource(nullptr);
    ZmianyMemo.SetDataSource(nullptr);
    ReleaseModule(system_,
                  {&Osoby, &Pracownicy, &PracownicyZmiany, &Osoby_niesprawnosc, &Deklaracje_PPK, &query_},
                  {&osobyProvider_, &pracownicyProvider_, &zmianyProvider_, &niesprawnoscProvider_, &ppkProvider_,
                   &queryProvider_});
}

// An empty date format keeps the one in use, while the masks are rebuilt from nothing, so a mask
// absent from the new parameters disappears. Datasets already open pick the changes up at their
// next open, because ApplyFormats runs from AfterOpen.
void TdmOsoby::UstawFormaty(const TQelParamList& formats)
{
    if (const std::string format = formats.ReadAsString("Display", "DateFormat"); !format.empty())
        DateFormat = format;
    editMasks_.clear();
    // Pairs a column with a key of the Edit section. Several columns may share a key, as IMIE and
    // DRUGIEIMIE do and as the three addresses do below; an empty mask adds no entry.
    auto mask = [&](const std::string& field, const char* key) {
        if (std::string m = formats.ReadAsString("Edit", key); !m.empty())
            editMasks_.emplace_back(field, std::move(m));
    };
    mask("NAZWISKO", "Nazwisko");
    mask("IMIE", "Imie");
    mask("DRUGIEIMIE", "Imie");
    mask("PESEL", "Pesel");
    mask("DOWOD", "Dowod");
    for (const char* prefix : {"ADR", "MSZ", "KOR"}) {
        mask(std::string(prefix) + "MIEJSCOWOSC", "Miejsce");
        mask(std::string(prefix) + "ULICA", "Ulica");
        mask(std::string(prefix) + "KODPOCZTOWY", "KodPocztowy");
    }
}

// One mask list serves datasets with different columns, so a name the dataset does not have is
// skipped instead of being looked up and failing.
void TdmOsoby::ApplyFormats(TQelClientDataSet& ds)
{
    UstawFormatDaty(ds, DateFormat);
    for (const auto& [field, mask] : editMasks_)
        if (ds.FindField(field))
            ds.FieldDefByName(field).EditMask = mask;
}

// Also bound to the first-name and PESEL fields of OsobaNaDzien and
// ZmianyMemo: they complete the person being edited, never while importing.
void TdmOsoby::FirstNameChanged()
{
    if (Editing(Osoby) && !Osoby.GetQelDataSetCustomState().ReadAsBoolean("STAN", "IMPORT"))
        UzupelnijPlec(Osoby.FieldByName("IMIE"), Osoby.FieldByName("PESEL"), Osoby.FieldByName("PLEC"));
}

void TdmOsoby::PeselChanged()
{
    if (Editing(Osoby) && !Osoby.GetQelDataSetCustomState().ReadAsBoolean("STAN", "IMPORT"))
        UzupelnijDateUrodzenia(Osoby.FieldByName("PESEL"), Osoby.FieldByName("DATAURODZENIA"));
}

// The provider goes through the reference before anything else is set, so the constructor can free
// it even when a later step throws.
void TdmOsoby::Prepare(TQelClientDataSet& ds, const char* name, const char* table, TQelSqlProvider*& provider)
{
    provider = system_.NewProvider();
    ds.Name = name;
    ds.TableName = table;
    ds.SetProvider(provider);
    // Stored text may be DOS 852; statement values (search words) are
    // re-coded the same way.
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
}

// Closing first makes the new text and parameters take effect in a fresh open. It also fires the
// close and open events: reopening Osoby clears the disability history when that is in use and
// binds the field handlers again.
void TdmOsoby::Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// The procedure name becomes part of the statement text, and both callers pass a literal. A key of
// zero or less is refused because SetKluczOsoby takes 0 as the sign of a new person, so such a
// value must not get into a record.
std::int64_t TdmOsoby::FetchKey(const std::string& procedure)
{
    const std::int64_t key = work_.Value("SELECT KLUCZ FROM " + procedure, {}).AsInteger();
    if (key <= 0)
        throw Error("Nie można pobrać nowego klucza z " + procedure);
    return key;
}

// Does nothing unless a row is being edited or added. Post comes before the transaction, so a
// BeforePost refusal is raised before this method starts any write.
void TdmOsoby::PostAndApply(TQelClientDataSet& ds)
{
    if (!Editing(ds))
        return;
    ds.Post();
    system_.RunTransaction([&] { ds.ApplyUpdates(0); });
}

// When the row is refused by ApplyUpdates or an exception comes up, the pending delete is
// cancelled and the row returns to the list, so the screen agrees with the table again. An
// exception is still passed on to the caller.
void TdmOsoby::DeleteAndApply(TQelClientDataSet& ds)
{
    try {
        // What the before-delete handler writes goes with the row.
        system_.RunTransaction([&] {
            ds.Delete();
            if (ds.ApplyUpdates(0) > 0)
                ds.CancelUpdates();
        });
    } catch (...) {
        ds.CancelUpdates();
        throw;
    }
}

// --- the person ---------------------------------------------------------------

void TdmOsoby::SetKluczOsoby(std::int64_t klucz)
{
    // Key 0 asks for a new person. The key is fetched first, for instance 512, the dataset is
    // opened for 512 and finds no row, and then a row with KLUCZ 512 is appended. Nothing is
    // stored before OsobyZapisz; until then only the key has been taken.
    const bool nowa = klucz == 0;
    if (nowa)
        klucz = FetchKey("DAJ_OSOBE");
    klucz_ = klucz;
    // Set before the open, because CalculatePerson reads this flag while the rows are being
    // computed. A leftover true from an earlier search would leave the costlier columns of this
    // person empty.
    Osoby.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", false);
    Reopen(Osoby, "SELECT * FROM Osoby WHERE klucz = :klucz", {Variant(klucz)});
    DeklaracjePPKOtworz(klucz);
    if (nowa) {
        Osoby.Append();
        Osoby.FieldByName("KLUCZ").SetAsInteger(klucz);
    }
}

namespace {

// The look-up's conditions besides the names: a chosen number column (a key,
// a date of birth) takes the text as typed, and a blank activity is active.
const RegisterSearch kSearch{.alias = "O",
                             .columns = kSearchColumns,
                             .numberAsTyped = true,
                             .activeField = "Aktywna",
                             .blankIsActive = true};

} // namespace

// Builds the search statement from the filled conditions. The text and the values grow side by
// side: a value must be added in the order in which its question mark appears in the text. Any
// state other than SZUKANIE returns at once and leaves the dataset as it was.
void TdmOsoby::OsobyOtworz(const TQelOpenDataObject& warunki)
{
    if (warunki.State() != "SZUKANIE")
        return;
    auto text = [&](const char* name) { return warunki.TextOf(name); };
    auto number = [&](const char* name) { return warunki.IntOf(name); };
    auto flag = [&](const char* name) { return warunki.BoolOf(name); };
    std::string where;
    std::vector<Variant> params;
    std::string slowa = text("NazwiskoImie");
    // Noted before the loop below, which cuts the words off slowa as it goes and may leave it
    // empty.
    const bool nameTyped = !slowa.empty();
    if (nameTyped) {
        // The typed words are matched by position: "Kow Ja Pol" looks for a surname starting with
        // Kow, a first name starting with Ja, and a street starting with Pol in either the main or
        // the residence address. Words after the third are ignored.
        const std::vector<std::vector<std::string>> columns = {
            {"O.Nazwisko"}, {"O.Imie"}, {"O.AdrUlica", "O.MszUlica"}};
        for (const auto& cols : columns) {
            std::string word = Trim(CutToken(slowa, " "));
            // Two spaces in a row yield an empty token. The blanks are trimmed and the next word
            // is taken, so "Kow  Ja" still compares Ja with the first name and not with the
            // street. The loop ends once nothing but blanks is left.
            while (word.empty() && !Trim(slowa).empty()) {
                slowa = TrimLeft(slowa);
                word = Trim(CutToken(slowa, " "));
            }
            if (!word.empty())
                AddStartsWith(where, params, cols, word);
        }
    }
    AddRegisterSearchConditions(where, params, kSearch, warunki, nameTyped);
    if (flag("Uzytkownik"))
        AddCondition(where, "O.CzyUzytkownik = 'T'");
    const std::string typPracodawcy = text("TypPracodawcy");
    const std::int64_t pracodawca = number("pracodawca");
    // The employer condition needs all three parts: the flag, a type and a key above zero. If one
    // is missing the search runs without it and is not refused.
    if (flag("JestPracodawca") && !typPracodawcy.empty() && pracodawca > 0) {
        if (typPracodawcy == "F") {
            AddCondition(where, "EXISTS (SELECT 1 FROM Pracownicy P WHERE P.Osoba = O.Klucz AND P.Typ = 'F' "
                                "AND P.Gdzie = ?)");
            params.emplace_back(pracodawca);
        } else {
            std::string c = "(EXISTS (SELECT 1 FROM Pracownicy P WHERE P.Osoba = O.Klucz AND P.Typ = 'Z' "
                            "AND P.Gdzie = ?)";
            params.emplace_back(pracodawca);
            // Engagements belong to the HR tables, present only where HR runs.
            if (RegisterTableExists(query_, "ANGAZE")) {
                // Takes engagements that have begun by tomorrow and have not ended before today.
                // On 10 June one starting on 11 June counts and one starting on 12 June does not;
                // one ended on 9 June is out and one ending on 10 June is in. The three values
                // pushed below follow the order of the question marks.
                c += " OR EXISTS (SELECT 1 FROM Angaze A WHERE A.Osoba = O.Klucz AND A.Zaklad = ? AND "
                     "A.Pocz_angazu <= ? AND (A.Kon_angazu IS NULL OR A.Kon_angazu >= ?))";
                params.emplace_back(pracodawca);
                params.push_back(Variant::FromDateTime(Today() + 1));
                params.push_back(Variant::FromDateTime(Today()));
            }
            AddCondition(where, c + ")");
        }
    }
    // Has to be in place before the open, so that a long result list is computed without extra
    // queries for each row.
    Osoby.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", true);
    Reopen(Osoby,
           "SELECT * FROM Osoby O " + (where.empty() ? std::string() : "WHERE " + where + " ") +
               "ORDER BY O.Nazwisko, O.Imie",
           params);
}

// filtr receives the finished statement, ORDER BY included, together with its values, and may
// change both. A condition it adds therefore has to go in before the ORDER BY, with its value at
// the matching place in params.
void TdmOsoby::OsobyLista(const std::string& nazwisko, const std::string& grupa, const ListaFiltr& filtr)
{
    std::string sql = "SELECT * FROM Osoby WHERE UPPER(Nazwisko) STARTING WITH UPPER(?)";
    std::vector<Variant> params{Variant(nazwisko)};
    if (!grupa.empty()) {
        sql += " AND Grupa = ?";
        params.emplace_back(grupa);
    }
    sql += " ORDER BY Nazwisko, Imie, Klucz";
    if (filtr)
        filtr(sql, params);
    OpenListReadOnly(sql, params);
}

// People without a group come first. The key at the end gives people with the same group and name
// a fixed order.
void TdmOsoby::OsobyWgGrup()
{
    OpenListReadOnly("SELECT * FROM Osoby ORDER BY Grupa NULLS FIRST, Nazwisko, Imie, Klucz", {});
}

// Reads a list in a read-only transaction of its own. Osoby borrows a provider that lives only in
// this method, so its regular provider has to be put back on every way out; otherwise the dataset
// would keep a pointer to a destroyed object.
void TdmOsoby::OpenListReadOnly(const std::string& sql, const std::vector<Variant>& params)
{
    // A list costs no per-row queries.
    Osoby.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", true);
    Connection& connection = osobyProvider_->GetConnection();
    TransactionOptions options;
    options.mode = TransactionMode::ReadOnly;
    Transaction transaction(connection, options);
    TQelSqlProvider readOnly(connection, [&transaction] { return &transaction; });
    // Rows fetched through the borrowed provider need the same calculation as rows from the
    // regular one, so its handler is carried over.
    readOnly.OnCalcFields = osobyProvider_->OnCalcFields;
    Osoby.SetProvider(&readOnly);
    try {
        Reopen(Osoby, sql, params);
    } catch (...) {
        Osoby.SetProvider(osobyProvider_);
        throw;   // the transaction rolls back as it goes
    }
    // Put back before the commit, so that Osoby is on its own provider even if the commit throws.
    Osoby.SetProvider(osobyProvider_);
    transaction.Commit();
}

// Clears the search flag, so this list carries the columns that need a query per row, which
// OsobyLista and OsobyWgGrup leave out.
void TdmOsoby::OsobyDlaGrupyProwizyjnej(std::int64_t grupa)
{
    Osoby.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", false);
    Reopen(Osoby, "SELECT * FROM Osoby WHERE GrupaProwizyjna = :klucz ORDER BY Nazwisko, imie", {Variant(grupa)});
}

// A fingerprint of what the questions of CheckBeforePost depend on. The dataset state is part of
// it because the offer to load an existing person is made for new rows alone. The separator keeps
// neighbours apart: NUMER "12" with SYMBOL "3" differs from "1" with "23". Values are trimmed so
// that the trimming done by the check does not change the key.
std::string TdmOsoby::QuestionKey()
{
    std::string key = std::to_string(static_cast<int>(Osoby.State()));
    for (const char* name : {"KLUCZ", "PESEL", "TYPDOWODU", "DOWOD", "NUMER", "SYMBOL", "GRUPA"})
        key += '\x1f' + Trim(Osoby.FieldByName(name).AsString());
    return key;
}

// Asks the questions ahead of the save. A caller that saves the person within a larger write
// transaction has to run this before opening it, since OsobyZapisz refuses to ask inside one. The
// old answer is dropped first, so a check that stops halfway leaves none behind.
void TdmOsoby::OsobyPrzedZapisem()
{
    answeredFor_.clear();
    if (!Editing(Osoby))
        return;
    pendingKey_ = 0;
    try {
        CheckBeforePost(true);
    } catch (const SilentAbort&) {
        // The user chose an existing person with the same PESEL or symbol.
        if (pendingKey_ > 0) {
            // The key is copied and reset before the unsaved row is cancelled and the chosen
            // person opened. The abort still goes on to the caller, because the save it asked for
            // did not take place.
            const std::int64_t klucz = pendingKey_;
            pendingKey_ = 0;
            Osoby.Cancel();
            SetKluczOsoby(klucz);
        }
        throw;
    }
    // Reached only when the check has passed. The key is taken now, after the fields were trimmed,
    // so the same record gives the same key at Post.
    answeredFor_ = QuestionKey();
}

// The variant without questions. It marks the record as answered, so OsobyZapisz can follow inside
// an open write transaction; what CheckBeforePost refuses by an error is still refused.
void TdmOsoby::OsobyPrzedZapisemImportu()
{
    answeredFor_.clear();
    if (!Editing(Osoby))
        return;
    CheckBeforePost(false);
    answeredFor_ = QuestionKey();
}

// Tries PESEL, then NUMER, then SYMBOL, and moves on only while nothing has been found. A PESEL
// that matches nobody does not end the search. Among several matches the lowest key wins, and 0
// means no match.
std::int64_t TdmOsoby::KluczOsobyWgIdentyfikacji(const std::string& pesel, const std::string& numer,
                                                 const std::string& symbol)
{
    std::int64_t found = 0;
    if (!pesel.empty())
        found = work_.Value("SELECT FIRST 1 klucz FROM Osoby WHERE pesel = ? ORDER BY klucz", {Variant(pesel)})
                    .AsInteger();
    if (found == 0 && !numer.empty())
        found = work_.Value("SELECT FIRST 1 klucz FROM Osoby WHERE numer = ? ORDER BY klucz", {Variant(numer)})
                    .AsInteger();
    if (found == 0 && !symbol.empty())
        found = work_.Value("SELECT FIRST 1 klucz FROM Osoby WHERE symbol = ? ORDER BY klucz", {Variant(symbol)})
                    .AsInteger();
    return found;
}

void TdmOsoby::OsobyZapisz()
{
    // The state is kept before the save because posting ends the edit, and afterwards it could not
    // be told whether the row was new or changed.
    lastState_ = Osoby.State();
    if (!Editing(Osoby))
        return;
    // Clears the answers on every way out, exceptions included, so an answer is good for one save
    // and cannot silence the questions of the next.
    struct Forget {
        std::string& answered;
        ~Forget() { answered.clear(); }
    } forget{answeredFor_};
    if (answeredFor_.empty() || answeredFor_ != QuestionKey()) {
        // Questions never wait inside a write transaction (it would hold its locks).
        if (system_.WriteTransactionOpen())
            throw std::logic_error("TdmOsoby::OsobyZapisz: the person was not checked before the write transaction");
        OsobyPrzedZapisem();
    }
    const int prawa = Osoby.FieldIndex("PRAWA");
    // Merging makes sense only for an edited row whose rights text differs from the one read. A
    // new person has no stored text, and an untouched text needs no comparison.
    const bool scalPrawa = Osoby.State() == TDataSetState::dsEdit && prawa >= 0 &&
                           !(Osoby.Fields(prawa).Value() == Osoby.OldValue(prawa));
    system_.RunTransaction([&] {
        if (scalPrawa) {
            // The sections changed here over the text as it is stored now.
            const std::string przeczytane = Osoby.OldValue(prawa).AsString();
            // Three texts take part: the one read with the row, the one about to be saved and the
            // one stored now. If this user changed section EWUS while another workstation changed
            // Katalogi, the merged text keeps both changes, where a plain save would put the old
            // Katalogi back.
            const std::string zapisywane = Osoby.FieldByName("PRAWA").AsString();
            std::string biezace;
            // WITH LOCK holds the row until the transaction ends, so nobody can change PRAWA
            // between this read and the ApplyUpdates below. The value is copied out inside the
            // callback, while query_ still has the row.
            ZBlokadaWiersza(query_, [&] {
                query_.QuickExecSQL("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ? WITH LOCK", {},
                                    {Osoby.FieldByName("KLUCZ").Value()});
                biezace = query_.IsEmpty() ? przeczytane : query_.FieldByName("PRAWA").AsString();
            });
            const std::string scalone = MergeChangedSections(przeczytane, zapisywane, biezace);
            if (scalone != zapisywane)
                Osoby.FieldByName("PRAWA").SetAsString(scalone);
        }
        Osoby.Post();
        Osoby.ApplyUpdates(0);
    });
}

// Cancelling a new person closes the dataset, since no stored row stands behind it, while a
// cancelled edit leaves the person open. The state is read before Cancel, which resets it.
void TdmOsoby::OsobyAnuluj()
{
    lastState_ = Osoby.State();
    if (!Editing(Osoby))
        return;
    Osoby.Cancel();
    if (lastState_ == TDataSetState::dsInsert)
        Osoby.Close();
}

void TdmOsoby::OsobyUsun()
{
    // Read before the delete: afterwards the current row is no longer this person, and the key is
    // still needed for the dependent rows.
    const Variant klucz = Osoby.FieldByName("KLUCZ").Value();
    bool deleted = false;
    try {
        // The person and the rows that go with it, together.
        system_.RunTransaction([&] {
            Osoby.Delete();
            // A refused delete brings the row back and returns before the dependent rows are
            // touched. deleted then stays false, so the person remains open on the screen.
            if (Osoby.ApplyUpdates(0) > 0) {
                Osoby.CancelUpdates();
                return;
            }
            query_.QuickExecSQL("DELETE FROM DOKUMENTY_KADROWE WHERE OSOBA = ? AND RODZAJ = 'OSB'", {}, {klucz});
            // The table is not present in every installation, so its existence is tested before
            // the statement that would otherwise fail and roll back the whole delete.
            if (RegisterTableExists(query_, "SKLADKI_ROCZNE_OSOBY"))
                query_.QuickExecSQL("DELETE FROM SKLADKI_ROCZNE_OSOBY WHERE OSOBA = ?", {}, {klucz});
            deleted = true;
        });
    } catch (...) {
        Osoby.CancelUpdates();
        throw;
    }
    // Closed after the transaction has gone through; a failure in it leaves by the exception
    // above, with the row restored.
    if (deleted)
        Osoby.Close();
}

// With klucz_ back at 0, the next OsobaNaDzienOtworz for a given person loads that person again
// and does not rely on the closed dataset.
void TdmOsoby::OsobyWyczysc()
{
    if (Osoby.Active())
        Osoby.Close();
    klucz_ = 0;
    DeklaracjePPKWyczysc();
}

// The order of steps matters: trimming comes first so that the tests and the duplicate searches
// see the values to be stored. ask turns off the questions but not the errors. SilentAbort means
// that the user declined, or chose another person, whose key is then in pendingKey_.
void TdmOsoby::CheckBeforePost(bool ask)
{
    // ZapiszKatalog raises this flag around its save. A remembered folder must not bring up
    // questions about the person's missing data.
    if (ZmianaHasla)
        return;
    for (const char* name : {"NAZWISKO", "IMIE", "DRUGIEIMIE", "ADRULICA", "ADRDOM", "ADRLOKAL", "PESEL", "NIP",
                             "NUMER", "DOWOD"})
        TrimStringField(Osoby.FieldByName(name));
    // Imported rows are trimmed and nothing more: the completeness tests, the PESEL test and the
    // questions below are passed over.
    if (Osoby.GetQelDataSetCustomState().ReadAsBoolean("STAN", "IMPORT"))
        return;
    auto text = [&](const char* name) { return Trim(Osoby.FieldByName(name).AsString()); };
    const std::int64_t klucz = Osoby.FieldByName("KLUCZ").AsInteger();
    if (klucz > 1) {
        // The surname is required in any case; a filled TYP waives the first name and the sex.
        // With an empty TYP, a surname and first name without the sex are refused, while a record
        // with TYP and a surname alone passes.
        if (text("NAZWISKO").empty() ||
            (text("TYP").empty() && (text("IMIE").empty() || text("PLEC").empty())))
            throw Error("Brak nazwiska/imienia lub płci");
        // An identity document counts only when both its type and its number are given. One filled
        // PESEL, NUMER or SYMBOL is enough by itself.
        const bool identified = !text("PESEL").empty() || (!text("TYPDOWODU").empty() && !text("DOWOD").empty()) ||
                                !text("NUMER").empty() || !text("SYMBOL").empty();
        if (ask && !identified && !AskYesNoLines({"Brak danych identyfikacyjnych osoby",
                                           "(Pesel, dowód, paszport, numer, prawo wyk. zawodu)",
                                           "Czy NA PEWNO zapamiętać jej dane ?"}))
            throw SilentAbort();
        if (ask && text("GRUPA") == "L" && text("SYMBOL").empty() &&
            !AskYesNoLines({"Brak numeru prawa wykonywania zawodu lekarza", "Czy NA PEWNO zapamiętać jego dane ?"}))
            throw SilentAbort();
    }
    std::string komunikat;
    if (!TestPeselu(Osoby, komunikat, ProgramVariables))
        throw Error(komunikat);
    if (klucz > 1 && !text("DOWOD").empty() && text("TYPDOWODU").empty())
        throw Error("Brak typu dokumentu tożsamości");
    // Loading an existing person is offered for a new row only. The symbol is looked up just when
    // the PESEL is empty, so at most one such question comes up. Answering no sets found to 0 and
    // the save goes on to the duplicate tests in TestDanychOsoby.
    if (ask && PobraniePeselSymbol && Osoby.State() == TDataSetState::dsInsert) {
        std::int64_t found = 0;
        if (!text("PESEL").empty()) {
            found = work_.Value("SELECT klucz FROM osoby WHERE Pesel = :Pesel", {Variant(text("PESEL"))}).AsInteger();
            if (found > 0 && !AskYesNoLines({"Istnieje już osoba o podanym PESEL", "Czy pobrać jej dane ?"}))
                found = 0;
        } else if (!text("SYMBOL").empty()) {
            found =
                work_.Value("SELECT klucz FROM osoby WHERE Symbol = :Symbol", {Variant(text("SYMBOL"))}).AsInteger();
            if (found > 0 && !AskYesNoLines({"Istnieje już osoba o podanym symbolu (nr prawa wyk.zawodu)",
                                             "Czy pobrać jej dane ?"}))
                found = 0;
        }
        if (found > 0) {
            // The row being checked cannot be exchanged for another from here, so the key is left
            // for OsobyPrzedZapisem, which cancels the row and opens the chosen person once the
            // abort reaches it.
            pendingKey_ = found;
            throw SilentAbort();
        }
    }
}

// The final refusals, without questions: invalid or duplicate identifiers before a post, ties to
// other data before a delete. The text goes back in message together with qeldtAbort, and any
// other mode is accepted.
TQelDataTestResult TdmOsoby::TestDanychOsoby(TQelFields& fields, TQelDataTestMode mode, std::string& message)
{
    auto text = [&](const char* name) { return Trim(fields.FieldByName(name).AsString()); };
    const Variant klucz(fields.FieldByName("KLUCZ").AsInteger());
    // Leaves out the record's own key, so saving a person again does not collide with itself. That
    // holds for a new row too, which has had its key since SetKluczOsoby. The key is pushed last
    // because its question mark closes the statement.
    auto heldByAnother = [&](const std::string& condition, const std::vector<Variant>& values) {
        std::vector<Variant> params = values;
        params.push_back(klucz);
        return work_.Value("SELECT COUNT(*) FROM OSOBY WHERE " + condition + " AND KLUCZ <> ?", params)
                   .AsInteger() > 0;
    };
    if (mode == TQelDataTestMode::qeltmBeforePost) {
        if (text("GRUPA") == "L" && !text("SYMBOL").empty()) {
            // The verdict comes back through message: any text in it refuses the save. The number
            // is tested only for group "L" and only when filled in; a missing one is a question in
            // CheckBeforePost.
            TestPrawaWykonywaniaZawodu(text("SYMBOL"), message);
            if (!message.empty())
                return TQelDataTestResult::qeldtAbort;
        }
        if (!text("PESEL").empty() && heldByAnother("PESEL = ?", {Variant(text("PESEL"))})) {
            message = "Istnieje już Pesel : " + text("PESEL");
            return TQelDataTestResult::qeldtAbort;
        }
        if (!text("NUMER").empty() && heldByAnother("NUMER = ?", {Variant(text("NUMER"))})) {
            message = "Istnieje już numer : " + text("NUMER");
            return TQelDataTestResult::qeldtAbort;
        }
        if (!text("SYMBOL").empty() && heldByAnother("SYMBOL = ?", {Variant(text("SYMBOL"))})) {
            message = "Istnieje już symbol (nr prawa wyk.zawodu) : " + text("SYMBOL");
            return TQelDataTestResult::qeldtAbort;
        }
        // Type and number are compared as a pair, so the same number under another document type
        // is accepted.
        if (!text("DOWOD").empty() &&
            heldByAnother("TYPDOWODU = ? AND DOWOD = ?", {Variant(text("TYPDOWODU")), Variant(text("DOWOD"))})) {
            message = "Istnieje już dokument tożsamości : " + text("DOWOD");
            return TQelDataTestResult::qeldtAbort;
        }
    } else if (mode == TQelDataTestMode::qeltmBeforeDelete) {
        // A user of the system is refused first, before the wider test for data tied to the
        // person, which fills message itself.
        if (text("CZYUZYTKOWNIK") == "T") {
            message = "Osoba jest użytkownikiem systemu";
            return TQelDataTestResult::qeldtAbort;
        }
        if (!TestUsunieciaPodmiotu(query_, "P", klucz.AsInteger(), NameOf(fields), message))
            return TQelDataTestResult::qeldtAbort;
    }
    return TQelDataTestResult::qeldtOK;
}

// Fills first the columns that come from the row itself and then, unless the row belongs to a
// search list, those that need a query. A new column with a query belongs after the early return,
// or each search will run it once per row found.
void TdmOsoby::CalculatePerson(TQelFields& fields)
{
    const std::string pesel = Trim(fields.TextOf("PESEL"));
    fields.FieldByName("NazwImie").SetAsString(NameOf(fields));
    fields.FieldByName("PoprawnyPesel").SetAsString(PoprawnyPesel(pesel, false) ? "" : "?");
    const std::string adres = AddressOf(fields, "ADR");
    // The town decides whether there is a residence address at all: with MSZMIEJSCOWOSC blank, a
    // street or house entered there is ignored and AdresKoresp falls back to the main address.
    const std::string adresMsz = Trim(fields.TextOf("MSZMIEJSCOWOSC")).empty() ? std::string() : AddressOf(fields, "MSZ");
    fields.FieldByName("Adres").SetAsString(adres);
    fields.FieldByName("AdresMsz").SetAsString(adresMsz);
    fields.FieldByName("AdresKoresp").SetAsString(adresMsz.empty() ? adres : adresMsz);
    fields.FieldByName("NazwImieAdres").SetAsString(JoinStrings({NameOf(fields), adres}, ", "));
    fields.FieldByName("OpisGrupy").SetAsString(ProgramParams.ReadAsString("GrupyOsob", fields.TextOf("GRUPA")));
    // Search lists skip what costs a query per row.
    const TQelParamList* stan = fields.QelDataSetCustomState();
    // stan can be null when a row comes without custom state; such a row is computed in full, as
    // if it were not a search.
    if (stan && stan->ReadAsBoolean("STAN", "SZUKANIE"))
        return;
    const Variant klucz(fields.FieldByName("KLUCZ").AsInteger());
    const TDateTime urodzony = fields.FieldByName("DATAURODZENIA").AsDateTime();
    fields.FieldByName("OpisUrodzenia")
        .SetAsString(JoinStrings({fields.TextOf("MIEJSCEURODZ"),
                                   urodzony != 0 && !DateFormat.empty() ? FormatDateTime(DateFormat, urodzony)
                                                                        : std::string()},
                                  " "));
    fields.FieldByName("OpisRodzajuNrPodatkowego")
        .SetAsString(ProgramParams.ReadAsString("RodzajeNumeruPodatkowego", fields.TextOf("RODZAJNRPODATKOWEGO")));
    // The table of commission groups is optional, so the name is read only when a group is set and
    // the table exists; otherwise the description is empty.
    const std::int64_t grupaProwizyjna = fields.FieldByName("GRUPAPROWIZYJNA").AsInteger();
    fields.FieldByName("OpisGrupyProwizyjnej")
        .SetAsString(grupaProwizyjna > 0 && RegisterTableExists(query_, "GRUPYPROWIZYJNE")
                         ? Trim(work_.Value("SELECT NAZWA FROM GRUPYPROWIZYJNE WHERE KLUCZ = ?",
                                           {Variant(grupaProwizyjna)})
                                    .AsString())
                         : std::string());
    fields.FieldByName("SaZmianyOsobowe")
        .SetAsBoolean(
            work_.Value("SELECT COUNT(*) FROM DOKUMENTY_KADROWE WHERE OSOBA = ? AND RODZAJ = 'OSB'", {klucz})
                .AsInteger() > 0);
    if (stan && stan->ReadAsBoolean("CALCULATE", "OBSLUGANIESPRAWNOSCI"))
        fields.FieldByName("BladNiesprawnosci").SetAsString(BladNiesprawnosci(fields));
}

// Compares the disability entered on the person with the latest period of the history. Returns an
// empty text when they agree and otherwise the message shown in BladNiesprawnosci.
std::string TdmOsoby::BladNiesprawnosci(TQelFields& fields)
{
    query_.Close();
    query_.CommandText = "SELECT NIESPRAWNOSCPOCZ, NIESPRAWNOSCKON, NIEPELNOSPRAWNOSC FROM OSOBY_NIESPRAWNOSC "
                         "WHERE OSOBA = ? ORDER BY NIESPRAWNOSCPOCZ DESC";
    query_.Params = {Variant(fields.FieldByName("KLUCZ").AsInteger())};
    query_.Open();
    const bool empty = query_.IsEmpty();
    // The descending order puts the latest period first. Its values are copied out because query_
    // is closed before the comparison.
    Variant poczH, konH, stopienH;
    if (!empty) {
        query_.First();
        poczH = query_.Fields(0).Value();
        konH = query_.Fields(1).Value();
        stopienH = query_.Fields(2).Value();
    }
    query_.Close();
    const std::string stopien = Trim(fields.FieldByName("NIEPELNOSPRAWNOSC").AsString());
    const TDateTime pocz = fields.FieldByName("NIESPRAWNOSCPOCZ").AsDateTime();
    const TDateTime kon = fields.FieldByName("NIESPRAWNOSCKON").AsDateTime();
    // With a degree and a start on the person, the history must have a latest period with the same
    // degree, start and end: a period closed on 31 March does not match a person whose end date is
    // blank. Without them, the only thing reported is a latest period that has no end.
    if (!stopien.empty() && pocz != 0) {
        if (empty || Trim(stopienH.AsString()) != stopien || poczH.AsDateTime() != pocz || konH.AsDateTime() != kon)
            return "Niezgodność bieżącego opisu niepełnosprawności z historią";
    } else if (!empty && konH.IsNull()) {
        return "Brak danych o niepełnosprawności przy nie zakończonej historii";
    }
    return {};
}

// --- staff ----------------------------------------------------------------------

void TdmOsoby::PracownicyOtworz(std::int64_t zaklad)
{
    // The unit is remembered because PracownicyDolacz and PracownicyOdlacz write their links for
    // it and then reload the same list. P.Typ gets another name since O.* already brings a TYP of
    // the person.
    zaklad_ = zaklad;
    Reopen(Pracownicy,
           "SELECT O.*, P.Gdzie, P.Osoba, P.Typ AS TypPracownika FROM Osoby O "
           "JOIN Pracownicy P ON P.Osoba = O.Klucz "
           "WHERE P.Typ = 'Z' AND P.Gdzie = :zaklad ORDER BY O.Nazwisko, O.Imie",
           {Variant(zaklad)});
}

// A person already in the open list is not inserted again, and the list is just reloaded. The
// reload also runs after a failure, before the error is passed on, so the list shows what is
// really stored.
void TdmOsoby::PracownicyDolacz(std::int64_t osoba)
{
    try {
        const bool listed = Pracownicy.Active() && Pracownicy.Locate("KLUCZ", {Variant(osoba)});
        if (!listed)
            system_.RunTransaction([&] {
                query_.QuickExecSQL("INSERT INTO Pracownicy (Osoba, Gdzie, Typ) VALUES (?, ?, 'Z')", {},
                                    {Variant(osoba), Variant(zaklad_)});
            });
    } catch (...) {
        PracownicyOtworz(zaklad_);
        throw;
    }
    PracownicyOtworz(zaklad_);
}

// Differs from PracownicyDolacz in how it treats someone already on the list: here that is an
// error, there it is accepted silently.
void TdmOsoby::PracownicyDolaczNowego(std::int64_t osoba)
{
    if (Pracownicy.Active() && Pracownicy.Locate("KLUCZ", {Variant(osoba)}))
        throw Error("Osoba jest już w liście pracowników");
    PracownicyDolacz(osoba);
}

// Removes the link of type 'Z' to the current unit; the person's own record and other links stay.
void TdmOsoby::PracownicyOdlacz(std::int64_t osoba)
{
    try {
        system_.RunTransaction([&] {
            query_.QuickExecSQL("DELETE FROM Pracownicy WHERE Osoba = ? AND Gdzie = ? AND Typ = 'Z'", {},
                                {Variant(osoba), Variant(zaklad_)});
        });
    } catch (...) {
        PracownicyOtworz(zaklad_);
        throw;
    }
    PracownicyOtworz(zaklad_);
}

// --- rights text and certificate password ------------------------------------

std::string TdmOsoby::PobierzKatalog(const std::string& identyfikator)
{
    if (!Osoby.Active() || Osoby.IsEmpty())
        return {};
    const TQelParamList prawa(Osoby.FieldByName("PRAWA").AsString());
    // Lines have the form computer|identifier=folder, so each computer keeps its own. For computer
    // PC1 and identifier Eksport the line "PC1|Eksport=D:\Dane" returns "D:\Dane". The closing
    // equals sign keeps Eks from matching Eksport.
    const std::string prefix = ComputerName + "|" + identyfikator + "=";
    for (const std::string& line : SplitString(prawa.ReadAsMemo("Katalogi", "Katalogi"), "\n"))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return line.substr(prefix.size());
    return {};
}

void TdmOsoby::ZapiszKatalog(const std::string& identyfikator, const std::string& katalog)
{
    // An unchanged folder causes no write. An empty one is ignored too, so an entry cannot be
    // removed by this method.
    if (katalog.empty() || katalog == PobierzKatalog(identyfikator))
        return;
    ZmianaHasla = true;
    try {
        if (!Editing(Osoby))
            Osoby.Edit();
        TQelParamList prawa(Osoby.FieldByName("PRAWA").AsString());
        const std::string prefix = ComputerName + "|" + identyfikator + "=";
        std::vector<std::string> lines;
        // Keeps the lines of other computers and identifiers and drops the old entry and blank
        // lines. The new entry is then added at the end, so one line remains per computer and
        // identifier.
        for (const std::string& line : SplitString(prawa.ReadAsMemo("Katalogi", "Katalogi"), "\n"))
            if (!line.empty() && line.compare(0, prefix.size(), prefix) != 0)
                lines.push_back(line);
        lines.push_back(prefix + katalog);
        prawa.WriteAsMemo("Katalogi", "Katalogi", JoinStrings(lines, "\n"));
        Osoby.FieldByName("PRAWA").SetAsString(prawa.GetParamText());
        OsobyZapisz();
    } catch (...) {
        // The flag has to come down on the failing path as well; left up, it would make
        // CheckBeforePost skip its tests for every later save of this module.
        ZmianaHasla = false;
        throw;
    }
    ZmianaHasla = false;
}

// Changes the rights text of any person directly in the table, without the Osoby dataset. The row
// is locked before reading, so two changes follow one another and neither is lost. zmiana gets the
// parsed text and returns false to leave the row as it is. It runs under the lock, so it must not
// wait for the user.
void TdmOsoby::ZmienPrawa(std::int64_t osoba, const std::function<bool(TQelParamList&)>& zmiana)
{
    if (osoba <= 0)
        throw Error("Brak osoby do zapisu");
    system_.RunTransaction([&] {
        std::string tekst;
        bool jest = false;
        ZBlokadaWiersza(query_, [&] {
            query_.QuickExecSQL("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ? WITH LOCK", {}, {Variant(osoba)});
            jest = !query_.IsEmpty();
            if (jest)
                tekst = query_.FieldByName("PRAWA").AsString();
        });
        // Tested after the locking callback: without this a deleted person would lead to an UPDATE
        // that touches no row and looks like a success.
        if (!jest)
            throw Error("Osoba została usunięta");
        TQelParamList prawa(tekst);
        if (!zmiana(prawa))
            return;
        query_.QuickExecSQL("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?", {},
                            {Variant(prawa.GetParamText()), Variant(osoba)});
        query_.Close();
    });
}

// Changes one memo entry of the rights text and returns the text left in force. When zmiana gives
// back what it received, the inner callback returns false and no UPDATE is run.
std::string TdmOsoby::ZmienMemoPrawa(std::int64_t osoba, const std::string& sekcja, const std::string& klucz,
                                     const std::function<std::string(const std::string&)>& zmiana)
{
    std::string wynik;
    ZmienPrawa(osoba, [&](TQelParamList& prawa) {
        const std::string przed = prawa.ReadAsMemo(sekcja, klucz);
        wynik = zmiana(przed);
        if (wynik == przed)
            return false;
        prawa.WriteAsMemo(sekcja, klucz, wynik);
        return true;
    });
    return wynik;
}

// Numbers above 0 get a section of their own: "EWUS" with 2 gives "EWUS.2", while 0 gives plain
// "EWUS". Reading and saving a login both go through here, so they meet in the same section.
std::string TdmOsoby::SekcjaUslugi(const std::string& usluga, int instalacja)
{
    return instalacja > 0 ? usluga + "." + std::to_string(instalacja) : usluga;
}

// Reads the stored row and not the Osoby dataset, so any person can be asked for, and changes not
// yet saved are not seen. A missing person leaves the text empty and with it both the user name
// and the password.
TdmOsoby::LogowanieUslugi TdmOsoby::PobierzLogowanieUslugi(std::int64_t osoba, const std::string& usluga,
                                                            int instalacja)
{
    std::string tekst;
    query_.QuickExecSQL("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {}, {Variant(osoba)});
    if (!query_.IsEmpty())
        tekst = query_.FieldByName("PRAWA").AsString();
    query_.Close();
    const TQelParamList prawa(tekst);
    const std::string sekcja = SekcjaUslugi(usluga, instalacja);
    LogowanieUslugi dane;
    dane.uzytkownik = Trim(prawa.ReadAsString(sekcja, "USR"));
    // The password is revealed under the label "OSOBY.PRAWA", the one ZapiszHasloUslugi protects
    // it with. The two must be changed together.
    const std::string zapisane = prawa.ReadAsString(sekcja, "PSW");
    // Without the installation key only the user name is read.
    if (!zapisane.empty() && (certificateKey_.Valid() || !IsProtectedSecret(zapisane)))
        dane.haslo = RevealSecret(zapisane, "OSOBY.PRAWA", certificateKey_);
    return dane;
}

// The key is tested and the password protected before ZmienPrawa locks the row, so the lock is
// short and a missing key changes nothing. Blanks around the password are dropped, and the USR
// entry of the section is left as it is.
void TdmOsoby::ZapiszHasloUslugi(std::int64_t osoba, const std::string& usluga, int instalacja,
                                 const std::string& haslo)
{
    if (!certificateKey_.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    const std::string sekcja = SekcjaUslugi(usluga, instalacja);
    const std::string chronione = ProtectSecret(Trim(haslo), "OSOBY.PRAWA", certificateKey_);
    ZmienPrawa(osoba, [&](TQelParamList& prawa) {
        prawa.WriteAsString(sekcja, "PSW", chronione);
        return true;
    });
}

// Puts the protected password into the field and opens an edit if there is none; it reaches the
// table with the next save of the person. An empty password clears the column, which needs no
// installation key.
void TdmOsoby::ZapiszHCert(const std::string& haslo)
{
    if (!Editing(Osoby))
        Osoby.Edit();
    if (haslo.empty()) {
        Osoby.FieldByName("HCERT").Clear();
        return;
    }
    if (!certificateKey_.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    Osoby.FieldByName("HCERT").SetAsString(ProtectSecret(haslo, kCertificatePasswordColumn, certificateKey_));
}

// Works as ZapiszHCert does, with a column label of its own. OdczytajCert must use the same label
// to read the data back.
void TdmOsoby::ZapiszCert(const std::string& dane)
{
    if (!Editing(Osoby))
        Osoby.Edit();
    if (dane.empty()) {
        Osoby.FieldByName("CERT").Clear();
        return;
    }
    if (!certificateKey_.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    Osoby.FieldByName("CERT").SetAsString(ProtectSecret(dane, kCertificateColumn, certificateKey_));
}

std::string TdmOsoby::OdczytajCert()
{
    const std::string stored = Osoby.FieldByName("CERT").AsString();
    // Text that does not carry the protection mark is returned as it stands, so the installation
    // key is needed only for protected data.
    if (stored.empty() || !IsProtectedSecret(stored))
        return stored;
    if (!certificateKey_.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    return RevealSecret(stored, kCertificateColumn, certificateKey_);
}

// Needs the installation key whenever a password is stored, unlike OdczytajCert, which first looks
// for the protection mark. An empty column gives an empty text without a key.
std::string TdmOsoby::OdczytajHCert()
{
    const std::string stored = Osoby.FieldByName("HCERT").AsString();
    if (stored.empty())
        return {};
    if (!certificateKey_.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    return RevealSecret(stored, kCertificatePasswordColumn, certificateKey_);
}

// Loads the person in a module of its own, so the datasets the caller has open keep their rows and
// edits. When there is no such person the result is returned unfilled.
CertyfikatOsoby PobierzCertyfikatOsoby(TdmSystem& system, const SecretKey& key, std::int64_t osoba)
{
    TdmOsoby dm(system, key);
    dm.OsobyOtworz(osoba);
    CertyfikatOsoby out;
    if (dm.Osoby.IsEmpty())
        return out;
    out.Certyfikat = dm.OdczytajCert();
    out.Haslo = dm.OdczytajHCert();
    return out;
}

// Tests only that the column is filled. Nothing is read out or revealed, so no key is needed. A
// key of zero or less answers false without a query.
bool OsobaMaCertyfikat(TdmSystem& system, std::int64_t osoba)
{
    if (osoba <= 0)
        return false;
    ScopedProvider q(system);
    return !q->Open("SELECT 1 FROM OSOBY WHERE KLUCZ = ? AND CERT IS NOT NULL", {Variant(osoba)}).Rows.empty();
}

// --- personal-data changes and the person as of a date -----------------------------

void TdmOsoby::PracownicyZmianyOtworz(std::int64_t osoba)
{
    // The table holds other personnel documents too; RODZAJ 'OSB' picks out the changes of
    // personal data.
    Reopen(PracownicyZmiany, "SELECT * FROM Dokumenty_kadrowe WHERE Osoba = :o AND rodzaj = 'OSB' ORDER BY data",
           {Variant(osoba)});
}

void TdmOsoby::PracownicyZmianyAppend()
{
    // Fetched before Append, so a failure to get a key does not leave an unfinished row in the
    // dataset.
    const std::int64_t klucz = FetchKey("GET_UNIQUE_KEY_GEN");
    PracownicyZmiany.Append();
    PracownicyZmiany.FieldByName("KLUCZ").SetAsInteger(klucz);
    PracownicyZmiany.FieldByName("RODZAJ").SetAsString("OSB");
}

void TdmOsoby::PracownicyZmianyZapisz() { PostAndApply(PracownicyZmiany); }

void TdmOsoby::PracownicyZmianyUsun() { DeleteAndApply(PracownicyZmiany); }

// Makes an in-memory dataset with the structure of Osoby, which has to be open because its field
// definitions are copied. Calculated columns of Osoby are not copied; those wanted here are added
// below with a calculation that runs no queries.
void TdmOsoby::BuildOsobaNaDzien()
{
    static const char* const kLeftOut[] = {"GRUPAPROWIZYJNA", "ZNL_IDENT", "IDENT_P1", "WPORTALU", "CERT",
                                           "HCERT", "SPEC1", "SPEC2", "SLBTELEFON", "LINK_LIVI", "OBYW_PPK",
                                           "ADRKRAJ_PPK", "MSZKRAJ_PPK", "KORKRAJ_PPK", "IDENT_PPK", "KONTO_PPK"};
    OsobaNaDzien.Close();
    OsobaNaDzien.ClearFieldDefs();
    for (const TQelFieldDef& def : Osoby.FieldDefs()) {
        if (def.Kind != TFieldKind::fkData)
            continue;
        const std::string upper = UpperCase(def.Name);
        if (std::any_of(std::begin(kLeftOut), std::end(kLeftOut), [&](const char* n) { return upper == n; }))
            continue;
        TQelFieldDef copy = def;
        // A person as of a past date may lack values that are required today, and the row is never
        // matched by key, so both marks are taken off the copy.
        copy.Required = false;
        copy.InKey = false;
        OsobaNaDzien.AddFieldDef(copy);
    }
    for (const char* name : {"NazwImie", "Adres", "AdresMsz", "AdresKoresp"})
        OsobaNaDzien.AddField(name, TFieldType::ftString, 100, TFieldKind::fkCalculated);
    OsobaNaDzien.AddField("NazwImieAdres", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    OsobaNaDzien.AddField("PoprawnyPesel", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    OsobaNaDzien.AddField("PeselLubNip", TFieldType::ftString, 13, TFieldKind::fkCalculated);
    OsobaNaDzien.AddField("OpisPeselLubNIP", TFieldType::ftString, 5, TFieldKind::fkCalculated);
    OsobaNaDzien.AddField("Rezydent", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    OsobaNaDzien.AddField("Nierezydent", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    OsobaNaDzien.OnCalcFields = [](TQelFields& fields) {
        const std::string adres = AddressOf(fields, "ADR");
        const std::string adresMsz =
            Trim(fields.TextOf("MSZMIEJSCOWOSC")).empty() ? std::string() : AddressOf(fields, "MSZ");
        fields.FieldByName("NazwImie").SetAsString(NameOf(fields));
        fields.FieldByName("Adres").SetAsString(adres);
        fields.FieldByName("AdresMsz").SetAsString(adresMsz);
        fields.FieldByName("AdresKoresp").SetAsString(adresMsz.empty() ? adres : adresMsz);
        fields.FieldByName("NazwImieAdres").SetAsString(JoinStrings({NameOf(fields), adres}, ", "));
        const std::string pesel = Trim(fields.TextOf("PESEL"));
        fields.FieldByName("PoprawnyPesel").SetAsString(PoprawnyPesel(pesel, false) ? "" : "?");
        // The number and its label follow the same test: an empty PESEL gives the NIP and the
        // label "NIP". They must stay in step, or a number would appear under the wrong name.
        fields.FieldByName("PeselLubNip").SetAsString(pesel.empty() ? Trim(fields.TextOf("NIP")) : pesel);
        fields.FieldByName("OpisPeselLubNIP").SetAsString(pesel.empty() ? "NIP" : "PESEL");
        // Only the code "2" marks a non-resident. An empty value or any other counts as resident,
        // so exactly one of the two columns holds "X".
        const bool nierezydent = fields.TextOf("OBOWIAZEKPODATKOWY") == "2";
        fields.FieldByName("Rezydent").SetAsString(nierezydent ? "" : "X");
        fields.FieldByName("Nierezydent").SetAsString(nierezydent ? "X" : "");
    };
    OsobaNaDzien.CreateDataSet();
    ApplyFormats(OsobaNaDzien);
    // Attached after CreateDataSet, when the field objects exist. The dataset is built once and
    // then emptied and refilled, so the handlers stay.
    OsobaNaDzien.FieldByName("IMIE").SetOnChange([this](DataSetField&) { FirstNameChanged(); });
    OsobaNaDzien.FieldByName("PESEL").SetOnChange([this](DataSetField&) { PeselChanged(); });
}

void TdmOsoby::OsobaNaDzienOtworz(std::int64_t osoba, TDateTime data)
{
    // Reloads the person only when needed. Comparing klucz_ alone is not enough: it keeps the last
    // key given to SetKluczOsoby, while a later search may have put another person in the current
    // row.
    if (osoba != klucz_ || !Osoby.Active() || Osoby.IsEmpty() || Osoby.FieldByName("KLUCZ").AsInteger() != osoba)
        SetKluczOsoby(osoba);
    OsobaNaDzienOtworz(data);
}

// Starts from the person as held in Osoby and lays over it the old values kept by the first change
// after the date. That change holds the state valid until it was made. Osoby must already have the
// wanted person, with klucz_ set to the same key, since the history is searched by klucz_.
void TdmOsoby::OsobaNaDzienOtworz(TDateTime data)
{
    if (!Osoby.Active() || Osoby.IsEmpty())
        throw Error("Brak danych osoby");
    if (!OsobaNaDzien.Active() || OsobaNaDzien.FieldCount() == 0)
        BuildOsobaNaDzien();
    OsobaNaDzien.SetLogChanges(false);
    OsobaNaDzien.EmptyDataSet();
    // Calculation is off while the columns are filled one by one. Both ways out turn it on again,
    // and the normal one does so before Post, so the finished row is computed from complete data.
    OsobaNaDzien.QelCalculateDisable();
    try {
        OsobaNaDzien.Append();
        for (int i = 0; i < OsobaNaDzien.FieldCount(); ++i) {
            DataSetField& f = OsobaNaDzien.Fields(i);
            if (f.FieldKind() != TFieldKind::fkData)
                continue;
            if (DataSetField* src = Osoby.FindField(f.FieldName()))
                f.SetValue(src->Value());
        }
        query_.Close();
        // With changes dated 1 March and 1 June, a request for 15 April looks from 16 April on and
        // takes the old values of the June change. A request for 1 March looks from 2 March, so
        // the change of that very day counts as made. When no later change exists, the values
        // copied from Osoby stand.
        query_.CommandText = "SELECT FIRST 1 TRESC FROM DOKUMENTY_KADROWE WHERE OSOBA = ? AND RODZAJ = 'OSB' "
                             "AND DATA >= ? ORDER BY DATA";
        query_.Params = {Variant(klucz_), Variant::FromDateTime(DateOf(data) + 1)};
        query_.Open();
        const bool found = !query_.IsEmpty();
        const std::string tresc = found ? query_.Fields(0).AsString() : std::string();
        query_.Close();
        if (found) {
            // The register keeps only what changed; everything else is empty then.
            const TQelParamList stare(tresc);
            constexpr const char* kSection = "Osobowe.Stare";
            for (int i = 0; i < OsobaNaDzien.FieldCount(); ++i) {
                DataSetField& f = OsobaNaDzien.Fields(i);
                // Memo and blob columns keep what was copied from Osoby, because the change
                // register holds none of them.
                if (f.FieldKind() != TFieldKind::fkData || f.DataType() == TFieldType::ftMemo ||
                    f.DataType() == TFieldType::ftBlob)
                    continue;
                const std::string key = UpperCase(f.FieldName());
                // The register is text, so the field's type chooses the reading method; types not
                // named here are read as strings.
                switch (f.DataType()) {
                case TFieldType::ftSmallint:
                case TFieldType::ftInteger:
                case TFieldType::ftLargeint:
                    f.SetAsInteger(stare.ReadAsInteger(kSection, key));
                    break;
                case TFieldType::ftFloat:
                case TFieldType::ftCurrency:
                case TFieldType::ftBCD:
                    f.SetAsFloat(stare.ReadAsFloat(kSection, key));
                    break;
                case TFieldType::ftBoolean:
                    f.SetAsBoolean(stare.ReadAsBoolean(kSection, key));
                    break;
                case TFieldType::ftDateTime:
                case TFieldType::ftDate:
                case TFieldType::ftTime:
                    f.SetAsDateTime(stare.ReadAsDateTime(kSection, key));
                    break;
                default:
                    f.SetAsString(stare.ReadAsString(kSection, key));
                    break;
                }
            }
        }
    } catch (...) {
        // Takes back the half-filled row, so a failure does not leave the dataset in insert state.
        if (Editing(OsobaNaDzien))
            OsobaNaDzien.Cancel();
        OsobaNaDzien.QelCalculateEnable();
        throw;
    }
    OsobaNaDzien.QelCalculateEnable();
    OsobaNaDzien.Post();
}

// Picks the date from an engagement row. For the end, KON_ANGAZU comes first, then DO_DNIA unless
// NA_CZAS is "N", and finally today; for the start it is POCZ_ANGAZU. Columns that the row lacks
// read as 0. The person is not taken from the engagement, so Osoby must already hold the right
// one.
void TdmOsoby::OsobaNaDzienOtworz(TQelClientDataSet& angaz, bool naKoniec)
{
    auto date = [&](const char* name) {
        DataSetField* f = angaz.FindField(name);
        return f ? f->AsDateTime() : TDateTime(0);
    };
    TDateTime data = 0;
    if (naKoniec) {
        data = date("KON_ANGAZU");
        DataSetField* naCzas = angaz.FindField("NA_CZAS");
        if (data == 0 && (!naCzas || naCzas->AsString() != "N") && date("DO_DNIA") > 0)
            data = date("DO_DNIA");
        if (data == 0)
            data = Today();
    } else {
        data = date("POCZ_ANGAZU");
    }
    OsobaNaDzienOtworz(data);
}

// --- disability history ------------------------------------------------------------

void TdmOsoby::Osoby_niesprawnoscOtworz(std::int64_t osoba)
{
    Reopen(Osoby_niesprawnosc,
           "SELECT * FROM Osoby_niesprawnosc WHERE osoba = :osoba ORDER BY osoba, niesprawnoscPocz",
           {Variant(osoba)});
    // The rows are ordered by start date, so this stands on the latest period.
    Osoby_niesprawnosc.Last();
}

// Carries the disability entered on the person into the history. There are three outcomes: the end
// of the last period is corrected, a start date already present is refused, or a new period is
// added and the open one before it is closed.
void TdmOsoby::Osoby_niesprawnoscDopisz()
{
    const std::string stopien = Trim(Osoby.FieldByName("NIEPELNOSPRAWNOSC").AsString());
    const TDateTime pocz = Osoby.FieldByName("NIESPRAWNOSCPOCZ").AsDateTime();
    const TDateTime kon = Osoby.FieldByName("NIESPRAWNOSCKON").AsDateTime();
    if (stopien.empty() || pocz == 0)
        throw Error("Brak danych o niepełnosprawności (początek, rodzaj)");
    const std::int64_t osoba = Osoby.FieldByName("KLUCZ").AsInteger();
    if (!Osoby_niesprawnosc.Active())
        Osoby_niesprawnoscOtworz(osoba);
    Osoby_niesprawnosc.Last();
    // If the last period starts on 1 January without an end and the person now has the same degree
    // from 1 January to 30 June, only the end is written. This must come before the search for the
    // start date below, which would refuse the case as a duplicate.
    if (!Osoby_niesprawnosc.IsEmpty() && Osoby_niesprawnosc.FieldByName("NIESPRAWNOSCPOCZ").AsDateTime() == pocz &&
        Trim(Osoby_niesprawnosc.FieldByName("NIEPELNOSPRAWNOSC").AsString()) == stopien &&
        Osoby_niesprawnosc.FieldByName("NIESPRAWNOSCKON").AsDateTime() != kon) {
        Osoby_niesprawnosc.Edit();
        Osoby_niesprawnosc.FieldByName("NIESPRAWNOSCKON").SetAsDateTime(kon);
        PostAndApply(Osoby_niesprawnosc);
        return;
    }
    if (Osoby_niesprawnosc.Locate("NIESPRAWNOSCPOCZ", {Variant::FromDateTime(pocz)}))
        throw Error("Są już dane o niepełnosprawności od podanego dnia");
    Osoby_niesprawnosc.Append();
    Osoby_niesprawnosc.FieldByName("OSOBA").SetAsInteger(osoba);
    Osoby_niesprawnosc.FieldByName("NIESPRAWNOSCPOCZ").SetAsDateTime(pocz);
    Osoby_niesprawnosc.FieldByName("NIEPELNOSPRAWNOSC").SetAsString(stopien);
    Osoby_niesprawnosc.FieldByName("NIESPRAWNOSCKON").SetAsDateTime(kon);
    // The new period and the end of the one before it, together.
    system_.RunTransaction([&] {
        // With an open period from 1 January and a new one from 1 July, the older one ends on 30
        // June. The subquery accepts only starts before the new one, so the row just written
        // cannot be picked and closed by mistake.
        PostAndApply(Osoby_niesprawnosc);
        // The open period started before this one ends the day before it.
        query_.QuickExecSQL("UPDATE OSOBY_NIESPRAWNOSC SET NIESPRAWNOSCKON = ? WHERE OSOBA = ? AND "
                            "NIESPRAWNOSCKON IS NULL AND NIESPRAWNOSCPOCZ = (SELECT MAX(N.NIESPRAWNOSCPOCZ) FROM "
                            "OSOBY_NIESPRAWNOSC N WHERE N.OSOBA = ? AND N.NIESPRAWNOSCKON IS NULL AND "
                            "N.NIESPRAWNOSCPOCZ < ?)",
                            {},
                            {Variant::FromDateTime(DateOf(pocz) - 1), Variant(osoba), Variant(osoba),
                             Variant::FromDateTime(pocz)});
    });
    // The UPDATE went past the dataset, so the list is read again to show the closed period.
    Osoby_niesprawnoscOtworz(osoba);
}

void TdmOsoby::Osoby_niesprawnoscUsun() { DeleteAndApply(Osoby_niesprawnosc); }

void TdmOsoby::Osoby_niesprawnoscWyczysc() { Osoby_niesprawnosc.Close(); }

// --- PPK declarations -------------------------------------------------------------

void TdmOsoby::DeklaracjePPKOtworz(std::int64_t osoba)
{
    Reopen(Deklaracje_PPK, "SELECT * FROM Deklaracje_PPK WHERE osoba = :osoba ORDER BY wersja", {Variant(osoba)});
    Deklaracje_PPK.Last();
}

void TdmOsoby::DeklaracjePPKAppend(std::int64_t osoba)
{
    // Params[0] holds the person the list was opened for, so it is reopened only when it is closed
    // or belongs to somebody else.
    if (!Deklaracje_PPK.Active() || Deklaracje_PPK.Params.empty() || Deklaracje_PPK.Params[0].AsInteger() != osoba)
        DeklaracjePPKOtworz(osoba);
    // The number comes from the table and not from the loaded rows. With no declarations the
    // maximum reads as 0 and the first version is 1; after versions 1 and 2 the next is 3.
    const std::int64_t wersja =
        work_.Value("SELECT MAX(WERSJA) FROM DEKLARACJE_PPK WHERE OSOBA = ?", {Variant(osoba)}).AsInteger() + 1;
    double prac = 0, firma = 0;
    if (wersja > 1) {
        query_.Close();
        query_.CommandText = "SELECT PROCENT_PRAC_DOD, PROCENT_FIRMA_DOD FROM DEKLARACJE_PPK WHERE OSOBA = ? AND "
                             "WERSJA = ?";
        query_.Params = {Variant(osoba), Variant(wersja - 1)};
        query_.Open();
        // The additional percentages are carried over from the previous version as a starting
        // point. If that version is not there, both stay at 0.
        if (!query_.IsEmpty()) {
            prac = query_.Fields(0).AsFloat();
            firma = query_.Fields(1).AsFloat();
        }
        query_.Close();
    }
    Deklaracje_PPK.Append();
    Deklaracje_PPK.FieldByName("OSOBA").SetAsInteger(osoba);
    Deklaracje_PPK.FieldByName("WERSJA").SetAsInteger(wersja);
    // A proposal the user may change: the first version must be "R", and a later one starts as
    // "Z". CheckPpkBeforePost judges the type finally chosen.
    Deklaracje_PPK.FieldByName("TYP").SetAsString(wersja == 1 ? "R" : "Z");
    Deklaracje_PPK.FieldByName("PROCENT_PRAC_DOD").SetAsFloat(prac);
    Deklaracje_PPK.FieldByName("PROCENT_FIRMA_DOD").SetAsFloat(firma);
    Deklaracje_PPK.FieldByName("WAZNE_OD").SetAsDateTime(Today());
}

void TdmOsoby::CheckPpkBeforePost()
{
    TQelClientDataSet& d = Deklaracje_PPK;
    const std::string typ = Trim(d.FieldByName("TYP").AsString());
    if (typ.empty())
        throw Error("Brak typu deklaracji");
    // A zero date is turned into null, so a declaration without an end is stored as open and not
    // with the date zero.
    if (d.FieldByName("WAZNE_DO").AsDateTime() == 0)
        d.FieldByName("WAZNE_DO").Clear();
    const std::int64_t wersja = d.FieldByName("WERSJA").AsInteger();
    if (wersja <= 1) {
        if (const std::string r = PpkSequenceRefusal("", typ); !r.empty())
            throw Error(r);
    } else {
        // Done before the comparison below, so the rounded date is what counts. After a version
        // from 1 May, a "Z" dated 20 May becomes 1 May and is refused as not later, while one
        // dated 3 June becomes 1 June and passes. A "W" keeps its exact day.
        if (typ != "W" && d.FieldByName("WAZNE_OD").AsDateTime() != 0)
            d.FieldByName("WAZNE_OD").SetAsDateTime(FirstOfMonth(d.FieldByName("WAZNE_OD").AsDateTime()));
        query_.Close();
        query_.CommandText = "SELECT WAZNE_OD, TYP FROM DEKLARACJE_PPK WHERE OSOBA = ? AND WERSJA = ?";
        query_.Params = {d.FieldByName("OSOBA").Value(), Variant(wersja - 1)};
        query_.Open();
        const bool found = !query_.IsEmpty();
        const TDateTime poprzedniOd = found ? query_.Fields(0).AsDateTime() : 0;
        const std::string poprzedniTyp = found ? Trim(query_.Fields(1).AsString()) : std::string();
        query_.Close();
        if (found && !(d.FieldByName("WAZNE_OD").AsDateTime() > poprzedniOd))
            throw Error("Data początku deklararacji wcześniejsza/równa od poprzedniej");
        // A missing previous version counts as a registration before it.
        if (const std::string r = PpkSequenceRefusal(found ? poprzedniTyp : "R", typ); !r.empty())
            throw Error(r);
    }
    // A resignation ends on the day it starts and carries no additional percentages, whatever was
    // typed. It is filled after the start date has been rounded, so both dates agree.
    if (typ == "Y") {
        d.FieldByName("WAZNE_DO").SetAsDateTime(d.FieldByName("WAZNE_OD").AsDateTime());
        d.FieldByName("PROCENT_PRAC_DOD").SetAsFloat(0);
        d.FieldByName("PROCENT_FIRMA_DOD").SetAsFloat(0);
    }
    if (d.FieldByName("PROCENT_FIRMA_DOD").AsFloat() < 0)
        throw Error("Procenty dodatkowe dla firmy nie mogą być ujemne");
}

// Runs one query per row. Greater or equal is used because a version just appended is not in the
// table yet: after stored version 2 the new row has 3, above the maximum of 2, and counts as the
// last.
void TdmOsoby::CalculatePpk(TQelFields& fields)
{
    const std::int64_t max =
        work_.Value("SELECT MAX(WERSJA) FROM DEKLARACJE_PPK WHERE OSOBA = ?", {fields.FieldByName("OSOBA").Value()})
            .AsInteger();
    fields.FieldByName("OstatniaWersja").SetAsBoolean(fields.FieldByName("WERSJA").AsInteger() >= max);
    fields.FieldByName("OpisTypu")
        .SetAsString(ProgramParams.ReadAsString("TypDeklaracjiPPK", fields.FieldByName("TYP").AsString()));
}

void TdmOsoby::DeklaracjePPKZapisz()
{
    if (!Editing(Deklaracje_PPK))
        return;
    // Posted before the transaction, so a refusal by CheckPpkBeforePost comes before any write,
    // and the date read below is already the rounded one.
    Deklaracje_PPK.Post();
    // The new version and the end of the one before it, together.
    system_.RunTransaction([&] {
        Deklaracje_PPK.ApplyUpdates(0);
        // A version from 1 August sets the end of the one before it to 31 July. A "W" is left out
        // because it follows a "Y", whose end was fixed to its own start when it was saved. The
        // Osoby-independent delete handler in the constructor uses the same two conditions, so
        // change them together.
        const std::int64_t wersja = Deklaracje_PPK.FieldByName("WERSJA").AsInteger();
        if (wersja > 1 && Deklaracje_PPK.FieldByName("TYP").AsString() != "W")
            query_.QuickExecSQL(
                "UPDATE DEKLARACJE_PPK SET WAZNE_DO = ? WHERE OSOBA = ? AND WERSJA = ?", {},
                {Variant::FromDateTime(DateOf(Deklaracje_PPK.FieldByName("WAZNE_OD").AsDateTime()) - 1),
                 Deklaracje_PPK.FieldByName("OSOBA").Value(), Variant(wersja - 1)});
    });
}

void TdmOsoby::DeklaracjePPKAnuluj()
{
    if (Editing(Deklaracje_PPK))
        Deklaracje_PPK.Cancel();
}

// The BeforeDelete handler set in the constructor reopens the previous version within the same
// transaction.
void TdmOsoby::DeklaracjePPKUsun() { DeleteAndApply(Deklaracje_PPK); }

void TdmOsoby::DeklaracjePPKWyczysc() { Deklaracje_PPK.Close(); }

} // namespace qel
