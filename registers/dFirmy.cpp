/*
 * Opens, searches, checks, saves and deletes the rows of the Firmy table, and keeps the data
 * hanging on a firm: branches, units, bank accounts, protected values, its state on a past date
 * and the log of tax checks. The opening methods fill the dataset Firmy and set klucz_; its events
 * then work out calculated fields, follow the current row with Oddzialy and guard posts and
 * deletes. A save asks its questions first, then posts and applies in one transaction, with
 * checked_, pendingKey_ and linking_ carrying the state between those steps. The replies of the
 * taxpayer register pass through RP_Get into the RP_ members, which the later steps read, so a
 * query has to come before its accounts are stored.
 */
#include "dFirmy.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"

#include "QelCodePages.h"
#include "QelContact.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelIdentyfikatory.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "Podmioty.h"
#include "QelPodmioty.h"
#include "RegisterChecks.h"
#include "RegisterSupport.h"
#include "dDataBase.h"
#include "dKodyTerytorialne.h"

#include <algorithm>
#include <vector>

namespace qel {

namespace {

// The columns a search may name; anything else is refused.
constexpr SearchColumn kSearchColumns[] = {
    {"NIP", true},          {"REGON", true},       {"IDENT", true},      {"SKROT", true},
    {"KOD_SWIADCZ", true},  {"ADRMIEJSCOWOSC", true}, {"ADRULICA", true}, {"NAZWA", true},
    {"UE_NIP", true},       {"KONTO", true},       {"KOD_US", true},     {"ADRKODPOCZTOWY", true},
    {"ADRTELEFON", true},   {"KORMAIL", true},     {"P1_OID", true},     {"REGON14", true},
    {"KLUCZ", false},       {"CENTRALA", false},   {"PORTAL", false},
};

// The look-up's conditions besides the name; a NIP is also found without its dashes.
const RegisterSearch kSearch{
    .alias = "F", .columns = kSearchColumns, .nipDigitsColumn = "NIPBEZKRESEK", .activeField = "Aktywna"};

// ApplyFirmy compares the constraint named by a failed write with this name to tell a taken
// identifier from other errors, so it has to stay equal to the name in the database.
constexpr const char* kIdentIndex = "UQ_FIRMY_IDENT";
// Both writers of TESTY_VAT cut the text for Odpowiedz to this many characters before the insert.
constexpr std::size_t kOdpowiedzLength = 200;

// Columns the firm as of a date leaves out.
constexpr const char* kNaDzienLeftOut[] = {"PORTAL", "REGON14", "ADRKODKRAJU", "SPLITPAYMENT", "IZBA_LEKARSKA", "TP"};

// Street, house number and " m. " with the flat.
std::string UlicaDomLokal(TQelFields& fields, const std::string& prefix)
{
    // Street "Polna", house "5" and flat "3" give "Polna 5 m. 3"; with the flat alone the result
    // is "m. 3", without a leading space. The prefix picks the address: "ADR" reads ADRULICA,
    // "KOR" reads KORULICA.
    std::string out = JoinStrings({fields.TextOf(prefix + "ULICA"), fields.TextOf(prefix + "DOM")}, " ");
    const std::string lokal = Trim(fields.TextOf(prefix + "LOKAL"));
    if (!lokal.empty())
        out += (out.empty() ? "m. " : " m. ") + lokal;
    return out;
}

// Postal code (a lone "-" counts as empty), town, street, house and " m. " flat.
std::string AddressOf(TQelFields& fields, const std::string& prefix)
{
    // The code is trimmed before the comparison, so " - " is dropped as well and does not show up
    // as a dash in front of the town.
    std::string kod = Trim(fields.TextOf(prefix + "KODPOCZTOWY"));
    if (kod == "-")
        kod.clear();
    std::string out = JoinStrings({kod, fields.TextOf(prefix + "MIEJSCOWOSC"), UlicaDomLokal(fields, prefix)}, " ");
    return out;
}

// Called for Firmy and again for FirmaNaDzien, so that Calculate can serve both datasets. A field
// added here stays empty until Calculate sets it under the same name.
void AddCalculatedFields(TQelClientDataSet& ds)
{
    ds.AddField("Adres", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    ds.AddField("AdresKoresp", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    ds.AddField("NazwaIAdres", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    ds.AddField("AdresUlDomLokal", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    ds.AddField("AdrKodTeryt_opis", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    ds.AddField("OpisCentrali", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    // Calculate fills these three only when the dataset's state grants PRAWA/IFIRMA.
    for (const char* name : {"iLoginKlucz", "iLoginHaslo", "iLoginHasloDod"})
        ds.AddField(name, TFieldType::ftString, 30, TFieldKind::fkCalculated);
    ds.AddField("NipFirmyLubCentrali", TFieldType::ftString, 13, TFieldKind::fkCalculated);
    ds.AddField("Wlasciciel", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    ds.AddField("DodWlasciciel", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
}

std::string DateText(TDateTime d, const char* format)
{
    return FormatDateTime(format, d);
}

} // namespace

// Reads one firm through a module of its own, so that no dataset the caller has open is moved. A
// key of zero or less, or a key without a row, gives an empty list, not an error.
std::vector<std::pair<std::string, Variant>> DaneFirmyWlasciciela(TdmSystem& system, std::int64_t klucz)
{
    std::vector<std::pair<std::string, Variant>> out;
    if (klucz <= 0)
        return out;
    TdmFirmy dm(system);
    dm.FirmyOtworz(klucz);
    if (dm.Firmy.IsEmpty())
        return out;
    for (int i = 0; i < dm.Firmy.FieldCount(); ++i) {
        DataSetField& f = dm.Firmy.Fields(i);
        const std::string name = UpperCase(f.FieldName());
        // Passwords, certificates and the rest of the P1_ columns stay out, as do IHASLO and the
        // DANE memo. Of the fields that are not table columns only ADRES and NAZWAIADRES pass:
        // NAZWA is returned, AdresKoresp is not.
        if (name.rfind("P1_", 0) == 0 || name == "IHASLO" || name == "DANE" ||
            (f.FieldKind() != TFieldKind::fkData && name != "ADRES" && name != "NAZWAIADRES"))
            continue;
        out.emplace_back(name, f.Value());
    }
    return out;
}

// Joins each prefix with each column, six fields in all: "KOR" and "ULICA" make KORULICA, which
// takes the mask stored under Edit/Ulica. An empty mask or a field the dataset lacks is passed
// over, so the field keeps what it had.
void TdmFirmy::UstawMaskiAdresow(TQelClientDataSet& ds) const
{
    if (!context_.Formats)
        return;
    static const std::pair<const char*, const char*> masks[] = {
        {"MIEJSCOWOSC", "Miejsce"}, {"ULICA", "Ulica"}, {"KODPOCZTOWY", "KodPocztowy"}};
    for (const char* prefix : {"ADR", "KOR"})
        for (const auto& [column, key] : masks) {
            const std::string field = std::string(prefix) + column;
            const std::string mask = context_.Formats->ReadAsString("Edit", key);
            if (!mask.empty() && ds.FindField(field))
                ds.FieldDefByName(field).EditMask = mask;
        }
}

// Lets ApplyFirmy and JednostkiFirmZapisz turn one particular key clash into a readable message
// and pass other errors on unchanged. Letter case is ignored on both sides.
bool IsUniqueViolation(const std::exception& e, const std::string& constraint)
{
    // Found by the name the database reports, never by the message text.
    return UpperCase(ViolatedConstraint(e)) == UpperCase(constraint);
}

// The event handlers set below capture this, so the module has to stay at one address for as long
// as its datasets live.
TdmFirmy::TdmFirmy(TdmSystem& system, FirmyProgramContext context)
    : system_(system), context_(std::move(context))
{
    NewProviderPair(system_, firmyProvider_, queryProvider_);
    try {
        oddzialyProvider_ = system_.NewProvider();
        jednostkiProvider_ = system_.NewProvider();
        testyProvider_ = system_.NewProvider();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the providers obtained so far
        // are given back here. testyProvider_ is not in the list because it is the last one asked
        // for: if that call fails there is nothing of it to return.
        for (TQelSqlProvider** p : {&firmyProvider_, &queryProvider_, &oddzialyProvider_, &jednostkiProvider_})
            system_.FreeProvider(*p);
        throw;
    }
    query_.Name = "FirmyZapytanie";
    query_.SetProvider(queryProvider_);
    // A caller may bring its own VAT checker; otherwise one is built here, so the two NIP checks
    // can use context_.Vat without testing it.
    if (!context_.Vat)
        context_.Vat = std::make_shared<SoapWeryfikacjaVAT>(context_.Uslugi, nullptr);
    wykaz_ = std::make_unique<WykazPodatnikow>(context_.Uslugi, context_.WhiteListTransport);

    Firmy.Name = "Firmy";
    Firmy.TableName = "Firmy";
    Firmy.SetProvider(firmyProvider_);
    Firmy.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Firmy.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    Firmy.SaveUserDataOnChanges = true;
    Firmy.SavePostDataToLog = true;
    Firmy.PostDataLogKey = "Klucz";
    // Secrets and the portal password state never reach the history.
    Firmy.HistoryExcludedFields = "P1_HASLO;P1_HASLO_TLS;P1_CERT_P1;P1_CERT_TLS;IHASLO";
    AddCalculatedFields(Firmy);
    // Names the columns each costly field depends on. Calculate asks CanCalculate for the same
    // four before it runs their look-ups, so a new field with a query of its own needs an entry
    // here and that test there.
    Firmy.SetQelCalcDependency({"OpisCentrali=CENTRALA", "NipFirmyLubCentrali=NIP;CENTRALA",
                                "AdrKodTeryt_opis=ADRKODTERYT", "DodWlasciciel=KLUCZ"});
    Firmy.OnCalcFields = [this](TQelFields& fields) { Calculate(fields); };
    // Runs on a direct Post of the dataset too, not only on the way through FirmyZapisz, which has
    // already called the same check and set checked_ to keep it from running twice.
    Firmy.BeforePost = [this](TQelClientDataSet&) { CheckBeforePost(); };
    Firmy.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& fields, TQelDataTestMode mode,
                                        std::string& message) { return TestDanychFirmy(fields, mode, message); };
    // The installation's own firm is refused before the references are looked at.
    Firmy.BeforeDelete = [this](TQelClientDataSet& ds) { OdmowaUsunieciaWlasciciela(ds.FieldByName("KLUCZ").AsInteger()); };
    // Defaults for a new row. DajFirme puts only non-blank values over them, and CheckBeforePost
    // restores "PL" if the country has been emptied.
    Firmy.OnNewRecord = [](TQelClientDataSet& ds) {
        ds.FieldByName("VAT").SetAsString("T");
        ds.FieldByName("UE_KRAJ").SetAsString("PL");
    };
    // Masks and change handlers are attached after every open, because they belong to the fields
    // of the opened dataset.
    Firmy.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawMaskiAdresow(ds);
        // The first name line follows the name only while it is still blank; a text already in
        // NAZWA1 is left alone.
        ds.FieldByName("NAZWA").SetOnChange([&ds](DataSetField& f) {
            if (Trim(ds.FieldByName("NAZWA1").AsString()).empty())
                ds.FieldByName("NAZWA1").SetAsString(f.AsString());
        });
        // Keeps the dashless copy in step with the NIP: "123-456-78-90" gives "1234567890". The
        // searches and duplicate tests compare NIPBEZKRESEK, so a NIP changed without it could be
        // missed. A blank NIP clears the copy to null, not to an empty text.
        ds.FieldByName("NIP").SetOnChange([&ds](DataSetField& f) {
            const std::string nip = Trim(f.AsString());
            if (nip.empty())
                ds.FieldByName("NIPBEZKRESEK").Clear();
            else
                ds.FieldByName("NIPBEZKRESEK").SetAsString(UsunKreskiISpacje(nip));
        });
        // Only a new row with no name yet takes the name listed for the code; editing the code of
        // a stored firm never renames it.
        ds.FieldByName("KOD_US").SetOnChange([this, &ds](DataSetField& f) {
            const std::string kod = Trim(f.AsString());
            if (ds.State() == TDataSetState::dsInsert && !kod.empty() && Trim(ds.FieldByName("NAZWA").AsString()).empty() &&
                context_.Params)
                ds.FieldByName("NAZWA").SetAsString(context_.Params->ReadAsString("KodyUrzedowSkarbowych", kod));
        });
    };
    // Moving to another firm reopens Oddzialy for it. After a close there is no current firm, and
    // the same method then closes Oddzialy.
    Firmy.AfterScroll = [this](TQelClientDataSet&) { PodlaczOddzialy(); };
    Firmy.AfterClose = [this](TQelClientDataSet&) { PodlaczOddzialy(); };

    // These fields have no columns of their own: they are read from and written into the DANE memo
    // of the current firm. KontaBankowe and ZapamietajKonta use a section of the same memo, so the
    // sections named here must not collide with theirs.
    FirmyMemo.Name = "FirmyMemo";
    FirmyMemo.QelMemoStructure = {
        "TypPlatnosci;C;1;Ogolne;TypPlatnosci", "TerminPlat;I;0;Ogolne;TerminPlat",
        "RodzajeCen;C;3;Ogolne;RodzajeCen",     "P1_nazwa;C;150;P1;P1_nazwa",
        "P1_tel;C;15;P1;P1_tel",                "P1_KodPoczt;C;6;P1;P1_KodPoczt",
        "P1_miejscowosc;C;50;P1;P1_miejscowosc", "P1_Ul_Pl;C;3;P1;P1_Ul_Pl",
        "P1_ulica;C;50;P1;P1_ulica",            "P1_dom;C;10;P1;P1_dom",
        "P1_lokal;C;10;P1;P1_lokal",
    };
    FirmyMemo.QelCreateRecordFields();
    FirmyMemo.SetDataSource(&Firmy);
    FirmyMemo.SetDataField("DANE");

    // One line of the memo's section per account, with the number before "=" and the bank after
    // it. It is not tied to Firmy here; PodlaczKonta does that when the accounts are wanted.
    KontaBankowe.Name = "KontaBankowe";
    KontaBankowe.SectionName = "KontaBankowe";
    KontaBankowe.Delimiter = "=";
    KontaBankowe.KeyField = "Konto";
    KontaBankowe.AddField("Konto", TFieldType::ftString, 40);
    KontaBankowe.AddField("Bank", TFieldType::ftString, 40);
    // The blank number is tested first so that it gets its own message and not the one about a
    // badly built number.
    KontaBankowe.BeforePost = [](TQelClientDataSet& ds) {
        const std::string konto = Trim(ds.FieldByName("Konto").AsString());
        if (konto.empty())
            throw Error("Brak numeru konta");
        if (!PoprawnyNumerKonta(konto))
            throw Error("Budowa konta nie spełnia standardu NBP");
    };

    Oddzialy.Name = "Oddzialy";
    Oddzialy.TableName = "Oddzialy";
    Oddzialy.SetProvider(oddzialyProvider_);
    Oddzialy.SaveUserDataOnChanges = true;
    Oddzialy.AddField("OpisOddzialu", TFieldType::ftString, 150, TFieldKind::fkCalculated);
    // The branch row holds only keys, so the text is looked up for each row through query_.
    Oddzialy.OnCalcFields = [this](TQelFields& fields) {
        fields.FieldByName("OpisOddzialu").SetAsString(NazwaIAdres(fields.FieldByName("ODDZIAL").AsInteger()));
    };

    // Has no provider and no fields yet: BuildFirmaNaDzien creates them from the fields of Firmy
    // on first use.
    FirmaNaDzien.Name = "FirmaNaDzien";

    JednostkiFirm.Name = "JednostkiFirm";
    JednostkiFirm.TableName = "ZAKLADY_FIRM";
    JednostkiFirm.SetProvider(jednostkiProvider_);
    JednostkiFirm.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    JednostkiFirm.SaveUserDataOnChanges = true;
    // A new unit belongs to the firm last given to JednostkiFirmOtworz, which therefore has to be
    // called before a row is appended.
    JednostkiFirm.OnNewRecord = [this](TQelClientDataSet& ds) {
        ds.FieldByName("FIRMA").SetAsInteger(jednostkiFirma_);
    };
    // Both codes are required in every unit; JednostkiFirmZapisz names the same pair when the
    // table's key is already taken.
    JednostkiFirm.BeforePost = [](TQelClientDataSet& ds) {
        if (Trim(ds.FieldByName("KOD_VII").AsString()).empty() || Trim(ds.FieldByName("KOD_VIII").AsString()).empty())
            throw Error("Brak kodów resortowych");
    };

    Testy.Name = "Testy";
    Testy.TableName = "TESTY_VAT";
    Testy.SetProvider(testyProvider_);
    Testy.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
}

// The two handlers go first: closing Firmy during the release would otherwise call PodlaczOddzialy
// on datasets being taken down. The memo datasets are then detached from Firmy, and the datasets
// and their providers are released together at the end.
TdmFirmy::~TdmFirmy()
{
    Firmy.AfterClose = nullptr;
    Firmy.AfterScroll = nullptr;
    FirmyMemo.SetDataSource(nullptr);
    KontaBankowe.SetDataSource(nullptr);
    teryt_.reset();
    ReleaseModule(system_, {&Firmy, &Oddzialy, &JednostkiFirm, &Testy, &query_},
                  {&firmyProvider_, &oddzialyProvider_, &queryProvider_, &jednostkiProvider_, &testyProvider_});
}

// --- helpers ---------------------------------------------------------------------

void TdmFirmy::Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    // The statement and its parameters are replaced only while the dataset is closed. Values are
    // given by position, whether the statement writes "?" or a name such as :klucz, so their order
    // in the list must follow the order in the text.
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Called from BeforeDelete and from the data test, so the refusal holds on both ways. An
// installation with no own firm recorded has the key 0 and refuses nothing here.
void TdmFirmy::OdmowaUsunieciaWlasciciela(std::int64_t klucz) const
{
    const std::int64_t own = OwnFirm();
    if (own > 0 && klucz == own)
        throw Error("Próba usunięcia właściciela instalacji");
}

// Gives 0 when there are no variables or no key is stored. Callers for which 0 would match an
// unsaved row have to test for a positive key themselves.
std::int64_t TdmFirmy::OwnFirm() const
{
    return context_.Variables ? context_.Variables->ReadAsInteger("Firma", "Klucz", 0) : 0;
}

bool TdmFirmy::Variable(const char* section, const char* key) const
{
    return context_.Variables && context_.Variables->ReadAsBoolean(section, key, false);
}

std::string TdmFirmy::NazwaIAdres(std::int64_t firma)
{
    return NazwaIAdresFirmyWZapytaniu(query_, firma);
}

// --- calculated fields -------------------------------------------------------------

void TdmFirmy::Calculate(TQelFields& fields)
{
    // A field the dataset lacks is skipped, so one calculation can serve datasets with different
    // sets of fields.
    auto set = [&](const char* name, const std::string& value) {
        if (TQelField* f = fields.FindField(name))
            f->SetAsString(value);
    };
    const std::string adres = AddressOf(fields, "ADR");
    set("Adres", adres);
    set("AdresKoresp", AddressOf(fields, "KOR"));
    set("NazwaIAdres", JoinStrings({fields.TextOf("NAZWA"), adres}, ", "));
    set("AdresUlDomLokal", UlicaDomLokal(fields, "ADR"));
    // The territorial code module is built at the first firm that has a code and kept for later
    // rows; lists without codes never create it.
    if (fields.CanCalculate("AdrKodTeryt_opis")) {
        const std::string kod = Trim(fields.TextOf("ADRKODTERYT"));
        if (!kod.empty() && !teryt_)
            teryt_ = std::make_unique<TdmKodyTerytorialne>(system_, context_.Params);
        set("AdrKodTeryt_opis", kod.empty() ? std::string() : teryt_->OpisKoduTer(kod));
    }
    // Lists stop here: what follows costs a query or more per row, and a search may return the
    // whole register. The opening methods set SZUKANIE to true for lists and to false for a single
    // firm, so a new way of opening Firmy has to set it as well.
    const TQelParamList* stan = fields.QelDataSetCustomState();
    if (stan && stan->ReadAsBoolean("STAN", "SZUKANIE"))
        return;
    const std::int64_t klucz = fields.FieldByName("KLUCZ").AsInteger();
    const std::int64_t centrala = fields.FieldByName("CENTRALA").AsInteger();
    if (fields.CanCalculate("OpisCentrali"))
        set("OpisCentrali", NazwaIAdres(centrala));
    if (fields.CanCalculate("NipFirmyLubCentrali")) {
        // The firm's own NIP wins; only a blank one is replaced by that of the head office. A
        // branch without a NIP whose CENTRALA is 12 shows the NIP of firm 12.
        std::string nip = Trim(fields.TextOf("NIP"));
        if (nip.empty() && centrala > 0)
            nip = Trim(work_.Value("SELECT NIP FROM FIRMY WHERE KLUCZ = ?", {Variant(centrala)}).AsString());
        set("NipFirmyLubCentrali", nip);
    }
    // The test for a positive key matters: a row with no key and an installation with no own firm
    // both give 0 and would otherwise count as equal.
    if (TQelField* f = fields.FindField("Wlasciciel"))
        f->SetAsBoolean(klucz > 0 && klucz == OwnFirm());
    // True when at least one row of ZAKLADY points at this firm, whether or not it is the
    // installation's own.
    if (TQelField* f = fields.FindField("DodWlasciciel"); f && fields.CanCalculate("DodWlasciciel"))
        f->SetAsBoolean(klucz > 0 &&
                        work_.Value("SELECT COUNT(*) FROM ZAKLADY WHERE FIRMA = ?", {Variant(klucz)}).AsInteger() > 0);
    // The login is "F" followed by the key with its check digit. Of the password only its state is
    // told: the nine exclamation marks mean blocked, any other text declared, an empty one not
    // declared. The stored value itself is not copied into the field.
    if (stan && stan->ReadAsBoolean("PRAWA", "IFIRMA") && fields.FindField("iLoginKlucz")) {
        set("iLoginKlucz",
            context_.Identifiers && klucz > 0 ? "F" + context_.Identifiers->IdentWithCheckDigit(klucz) : "");
        // No password worked out from the key is ever shown.
        const std::string haslo = fields.TextOf("IHASLO");
        set("iLoginHaslo", haslo == "!!!!!!!!!" ? "Hasło zablokowane"
                           : !haslo.empty()     ? "Hasło zadeklarowano"
                                                : "Hasło niezadeklarowane");
        set("iLoginHasloDod", "");
    }
}

// --- opening ---------------------------------------------------------------------

void TdmFirmy::SetKluczFirmy(std::int64_t klucz)
{
    // Zero asks for a new firm: its key is drawn from the database before the row exists, so the
    // row has its final key from the start. Any other value simply opens that firm.
    const bool nowa = klucz == 0;
    if (nowa) {
        klucz = work_.Value("SELECT KLUCZ FROM DAJ_FIRME", {}).AsInteger();
        if (klucz <= 0)
            throw Error("Nie można nadać klucza nowej firmie");
    }
    klucz_ = klucz;
    Firmy.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", false);
    // Run for a new key too, because Append needs an open dataset with the table's fields.
    Reopen(Firmy, "SELECT * FROM Firmy WHERE klucz = :klucz", {Variant(klucz)});
    if (nowa) {
        Firmy.Append();
        Firmy.FieldByName("KLUCZ").SetAsInteger(klucz);
    }
}

// klucz_ keeps the key asked for even when no row is found, unlike in the other two overloads,
// which then set 0. ZapiszTestVat falls back on it when Firmy holds no row.
void TdmFirmy::FirmyOtworz(std::int64_t klucz)
{
    klucz_ = klucz;
    Firmy.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", false);
    Reopen(Firmy, "SELECT * FROM Firmy WHERE klucz = :klucz", {Variant(klucz)});
}

// With "N" the number is compared both as typed and without dashes, so "123-456-78-90" also finds
// a firm stored as "1234567890". Any other kind compares the identifier exactly.
void TdmFirmy::FirmyOtworz(const std::string& numer, const std::string& rodzaj)
{
    Firmy.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", false);
    if (rodzaj == "N")
        Reopen(Firmy, "SELECT * FROM Firmy WHERE Nip = :nip OR NipBezKresek = :nip1",
               {Variant(numer), Variant(UsunKreskiISpacje(numer))});
    else
        Reopen(Firmy, "SELECT * FROM Firmy WHERE Ident = :ident", {Variant(numer)});
    klucz_ = Firmy.IsEmpty() ? 0 : Firmy.FieldByName("KLUCZ").AsInteger();
}

// The state of the conditions picks the work: DRUKOWANIE and SMSMAIL build an ordered list,
// SZUKANIE a search. Any other state returns at once and leaves Firmy and klucz_ as they were.
void TdmFirmy::FirmyOtworz(const TQelOpenDataObject& warunki)
{
    auto text = [&](const char* name) { return warunki.TextOf(name); };
    auto flag = [&](const char* name) { return warunki.BoolOf(name); };
    // Grows together with params: a condition with a "?" has to be followed by its value before
    // the next condition is added, or the values shift to the wrong places.
    std::string where;
    std::vector<Variant> params;
    if (warunki.State() == "DRUKOWANIE" || warunki.State() == "SMSMAIL") {
        // The order comes from a fixed list: it is put into the statement.
        static const char* const kOrders[] = {"F.NAZWA", "F.IDENT", "F.NIP", "F.REGON", "F.SKROT",
                                              "F.ADRMIEJSCOWOSC", "F.KLUCZ"};
        // Compared in upper case, so "f.nip" is accepted as F.NIP; an empty order means by name.
        // The error shows the text as it was given.
        std::string order = UpperCase(text("Order"));
        if (order.empty())
            order = "F.NAZWA";
        if (std::find_if(std::begin(kOrders), std::end(kOrders), [&](const char* o) { return order == o; }) ==
            std::end(kOrders))
            throw Error("Niedozwolony porządek listy : " + text("Order"));
        // Only this state narrows the list by group and by contact data; for DRUKOWANIE every firm
        // is listed unless a saved condition is given.
        if (warunki.State() == "SMSMAIL") {
            if (const std::string grupa = text("Grupa"); !grupa.empty()) {
                AddCondition(where, "F.Grupa = ?");
                params.emplace_back(grupa);
            }
            if (flag("UwzgledniacTypSMSMail")) {
                const std::string typ = text("TypSMSMail");
                // TRIM and COALESCE make null, empty and blank contacts equal, so a firm with only
                // spaces in the column is not taken as reachable.
                constexpr const char* kMail = "COALESCE(TRIM(F.KorMail), '') <> ''";
                constexpr const char* kPhones =
                    "COALESCE(TRIM(F.AdrTelefon), '') <> '' OR COALESCE(TRIM(F.KorTelefon), '') <> ''";
                // "O" takes firms with a mail address or a telephone, "S" those with a telephone,
                // "M" those with a mail address; any other value adds nothing. The brackets are
                // needed because kPhones holds an OR, which would otherwise escape the AND with
                // the group.
                if (typ == "O")
                    AddCondition(where, std::string("(") + kMail + " OR " + kPhones + ")");
                else if (typ == "S")
                    AddCondition(where, std::string("(") + kPhones + ")");
                else if (typ == "M")
                    AddCondition(where, std::string("(") + kMail + ")");
            }
        }
        const std::string sql = "SELECT * FROM Firmy F " + (where.empty() ? std::string() : "WHERE " + where + " ") +
                                "ORDER BY " + order;
        // Must be set before the rows are read, since Calculate looks at it for each row.
        Firmy.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", true);
        // With a saved condition the runner opens the dataset itself, so Firmy is only closed here
        // and Reopen is not used. The parameters of the list and those of the condition are passed
        // separately.
        if (const std::string condition = text("Sql"); !condition.empty()) {
            if (!context_.OpenWithCondition)
                FunkcjaNiedostepna("lista firm z zapisanym warunkiem");
            Firmy.Close();
            context_.OpenWithCondition(Firmy, sql, params, condition, text("SqlParams"));
        } else {
            Reopen(Firmy, sql, params);
        }
        klucz_ = Firmy.IsEmpty() ? 0 : Firmy.FieldByName("KLUCZ").AsInteger();
        return;
    }
    if (warunki.State() != "SZUKANIE")
        return;
    const std::string nazwa = text("Nazwa");
    // The fragment may stand in any of the four name columns, so a firm is also found by a later
    // line of a long name.
    if (!nazwa.empty()) {
        // The dataset puts the words into the database's code page itself.
        AddContains(where, params, {"F.Nazwa", "F.Nazwa1", "F.Nazwa2", "F.Nazwa3"}, nazwa);
    }
    AddRegisterSearchConditions(where, params, kSearch, warunki, !nazwa.empty());
    constexpr const char* kWspolnota =
        "EXISTS (SELECT 1 FROM Nieruchomosci N WHERE N.Wspolnota = F.Klucz AND N.Rodzaj_wlasnosci = 'WSG')";
    // If both flags are set, Wspolnoty wins. EXISTS keeps a firm with several matching properties
    // to one row, which a join would not.
    if (flag("Wspolnoty"))
        AddCondition(where, kWspolnota);
    else if (flag("BezWspolnot"))
        AddCondition(where, std::string("NOT ") + kWspolnota);
    if (flag("PodmiotyFinansowe"))
        AddCondition(where, "EXISTS (SELECT 1 FROM PODMIOTY_FINANSOWE P WHERE P.Firma = F.Klucz)");
    Firmy.GetQelDataSetCustomState().WriteAsBoolean("STAN", "SZUKANIE", true);
    // The two statements return the same columns in the same order but are built for different
    // sizes of result. In the second the "|| ''" makes the name an expression, which an index on
    // the column cannot serve, so the rows found are sorted instead.
    if (nazwa.empty()) {
        // The whole register is walked through the name index.
        Reopen(Firmy, "SELECT * FROM Firmy F " + (where.empty() ? std::string() : "WHERE " + where + " ") +
                          "ORDER BY F.Nazwa",
               params);
    } else {
        // A fragment keeps part of the register: its rows are read as stored,
        // not walked through the name index over the whole register. Only
        // their keys and names are sorted (whole rows would be sorted in
        // files once there are a few thousand); the rows are joined to them
        // afterwards (the left join keeps the sorted keys driving), and a
        // firm gone since its key was read is left out.
        Reopen(Firmy,
               "SELECT F.* FROM (SELECT F.Klucz, F.Nazwa || '' AS Nazwa FROM Firmy F WHERE " + where +
                   ") K LEFT JOIN Firmy F ON F.Klucz = K.Klucz WHERE F.Klucz IS NOT NULL ORDER BY K.Nazwa",
               params);
        // The outer join reads every column as nullable: each keeps the table's own.
        if (!notNull_)
            notNull_ = NotNullColumns(*firmyProvider_, "FIRMY");
        // The set of columns is read from the table once and kept for later searches, while the
        // mark has to be set again after each open.
        for (const std::string& column : *notNull_)
            if (Firmy.FindField(column))
                Firmy.FieldDefByName(column).Required = true;
    }
    klucz_ = Firmy.IsEmpty() ? 0 : Firmy.FieldByName("KLUCZ").AsInteger();
}

// --- saving ----------------------------------------------------------------------

void TdmFirmy::ApplyFirmy(bool post)
{
    // Post belongs inside the transaction because the data test it triggers reads the database,
    // and what it saw and what is written should go together. With post false the rows were posted
    // before and only the apply is left.
    try {
        work_.Run([this, post] {
            if (post)
                Firmy.Post();
            if (Firmy.ChangeCount() > 0)
                Firmy.ApplyUpdates(0);
        });
    } catch (const std::exception& e) {
        // A number drawn at the same time by another workstation.
        if (IsUniqueViolation(e, kIdentIndex)) {
            // The identifier is read first for the message; the row is then put back into editing
            // so that the user can correct the number and save again.
            const std::string ident = Trim(Firmy.FieldByName("IDENT").AsString());
            if (!Editing(Firmy))
                Firmy.Edit();
            throw Error("Istnieje już identyfikator : " + ident);
        }
        throw;
    }
    // Reached only after the transaction has succeeded. Merging earlier would make the dataset
    // take the changes as stored even if the write were then undone.
    Firmy.MergeChangeLog();
}

// Lets a caller have the questions answered ahead of the save. On success checked_ stays set, and
// FirmyZapisz then goes straight to the write; FirmyZapisz clears it after the write and
// FirmyAnuluj when the edit is dropped.
void TdmFirmy::FirmyPrzedZapisem()
{
    checked_ = false;
    if (!Editing(Firmy))
        return;
    // Cleared first, so that a firm chosen in an earlier attempt is not opened by an abort that
    // has another cause.
    pendingKey_ = 0;
    try {
        CheckBeforePost();
    } catch (const SilentAbort&) {
        // A positive key means the user preferred the existing firm: the edit is dropped and that
        // firm is opened. The abort is still passed on, so that the caller does not go on saving.
        if (pendingKey_ > 0) {
            const std::int64_t klucz = pendingKey_;
            pendingKey_ = 0;
            Firmy.Cancel();
            FirmyOtworz(klucz);
        }
        throw;
    }
    checked_ = true;
}

bool TdmFirmy::BazaTarvel()
{
    return UpperCase(Trim(work_.Value("SELECT RODZAJ FROM BAZA", {}).AsString())) == "TARVEL";
}

void TdmFirmy::FirmyZapisz()
{
    // Recorded before anything changes the state, so that it still tells afterwards whether the
    // save was of a new or an edited row.
    lastState_ = Firmy.State();
    if (Editing(Firmy)) {
        // The questions come first, outside the write; the post (data test,
        // change history) and the apply run in one transaction.
        pendingKey_ = 0;
        try {
            CheckBeforePost();
        } catch (const SilentAbort&) {
            // The user chose to load an existing firm with the same NIP or REGON.
            if (pendingKey_ > 0) {
                const std::int64_t klucz = pendingKey_;
                pendingKey_ = 0;
                Firmy.Cancel();
                FirmyOtworz(klucz);
            }
            throw;
        }
        // Firmy.Post inside ApplyFirmy fires BeforePost, which calls CheckBeforePost again. With
        // the flag set that call returns at once and no question waits for the user while a
        // transaction is open. It is cleared on failure too, so the next attempt is checked anew.
        checked_ = true;
        try {
            ApplyFirmy(true);
        } catch (...) {
            checked_ = false;
            throw;
        }
        checked_ = false;
        return;
    }
    // No edit is open, but rows posted earlier may still wait in the change log.
    if (Firmy.Active() && Firmy.ChangeCount() > 0)
        ApplyFirmy(false);
}

void TdmFirmy::FirmyAnuluj()
{
    checked_ = false;
    lastState_ = Firmy.State();
    if (!Editing(Firmy))
        return;
    Firmy.Cancel();
    // A cancelled new firm leaves no row to show, so the dataset is closed; a cancelled edit stays
    // on the stored firm.
    if (lastState_ == TDataSetState::dsInsert)
        Firmy.Close();
}

void TdmFirmy::FirmyUsun()
{
    // Taken before the delete, because the row is no longer current when the rows of Pracownicy
    // are removed.
    const Variant klucz(Firmy.FieldByName("KLUCZ").AsInteger());
    // The checks (own firm, references) read inside the transaction; a
    // refusal leaves nothing written.
    try {
        // Delete runs the refusals, ApplyUpdates removes the firm, and its Pracownicy rows go in
        // the same transaction, so neither can disappear without the other.
        work_.Run([&] {
            Firmy.Delete();
            Firmy.ApplyUpdates(0);
            query_.QuickExecSQL("DELETE FROM Pracownicy WHERE typ = 'F' AND gdzie = ?", {}, {klucz});
        });
    } catch (...) {
        // A refusal leaves no change to undo. If the delete had already entered the change log,
        // this brings the row back on screen to match the database.
        if (Firmy.ChangeCount() > 0)
            Firmy.CancelUpdates();
        throw;
    }
    Firmy.MergeChangeLog();
    Firmy.Close();
    klucz_ = 0;
}

void TdmFirmy::FirmyWyczysc()
{
    if (Firmy.Active())
        Firmy.Close();
    klucz_ = 0;
}

void TdmFirmy::CheckBeforePost()
{
    // Entered from FirmyPrzedZapisem, FirmyZapisz and BeforePost. A change of head office skips it
    // altogether, and so does a post whose check has already been made.
    if (linking_ || checked_)
        return;
    // Trimmed before anything is compared, so that the duplicate tests and the stored row use the
    // same text.
    for (const char* name : {"NAZWA", "NAZWA1", "NAZWA2", "NAZWA3", "ADRULICA", "ADRDOM", "ADRLOKAL", "NIP", "IDENT",
                             "P1_OID"})
        TrimStringField(Firmy.FieldByName(name));
    if (Trim(Firmy.FieldByName("UE_KRAJ").AsString()).empty())
        Firmy.FieldByName("UE_KRAJ").SetAsString("PL");
    // An import gets only the trimming and the default country from here: nobody is there to
    // answer questions, and its numbers are kept as they came.
    if (Firmy.GetQelDataSetCustomState().ReadAsBoolean("STAN", "IMPORT"))
        return;
    auto text = [&](const char* name) { return Trim(Firmy.FieldByName(name).AsString()); };
    if (text("NAZWA").empty())
        throw Error("Brak nazwy firmy");
    // One of the three numbers is enough. With none, saving goes on if BezPytan is set or the user
    // agrees; otherwise the save ends with a silent abort and no error message.
    if (text("NIP").empty() && text("UE_NIP").empty() && text("REGON").empty() && !BezPytan &&
        !AskYesNoLines({"Brak danych identyfikacyjnych firmy", "(NIP, UE NIP, REGON)",
                        "Czy NA PEWNO zapamiętać jej dane ?"}))
        throw SilentAbort();
    // The account is tested only for a dataset opened with the FINANSOWE state.
    if (Firmy.GetQelDataSetCustomState().ReadAsBoolean("STAN", "FINANSOWE") && !PoprawnyNumerKonta(text("KONTO")))
        throw Error("Budowa konta nie spełnia standardu NBP");
    const std::int64_t klucz = Firmy.FieldByName("KLUCZ").AsInteger();
    // Automatic numbering, which leaves the installation's own firm alone. A typed identifier must
    // be one to nine digits: "000123" passes, "12A" does not. A blank one is drawn below.
    if (klucz != OwnFirm() && Variable("Domyslne", "AutomatNrFirmy")) {
        const std::string ident = text("IDENT");
        if (!ident.empty()) {
            const bool digits = std::all_of(ident.begin(), ident.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits || ident.size() > 9)
                throw Error("Numerem firmy musi być liczba");
        } else {
            // Only identifiers that are whole numbers take part: a text one
            // would stop the cast.
            const std::int64_t max =
                work_.Value("SELECT MAX(CAST(TRIM(ident) AS BIGINT)) FROM Firmy WHERE klucz > 1 AND klucz <> ? "
                           "AND TRIM(ident) <> '' AND TRIM(ident) SIMILAR TO '[0-9]{1,15}'",
                           {Variant(klucz)})
                    .AsInteger();
            // One more than the highest numeric identifier: with "7", "12" and "A5" stored the new
            // firm gets "13". The pattern allows at most 15 digits, which fit a BIGINT. Nothing
            // reserves the number, so ApplyFirmy still has to handle a clash.
            Firmy.FieldByName("IDENT").SetAsString(std::to_string(max + 1));
        }
    }
    // Only a new firm is offered an existing one instead. REGON is looked up only when the NIP is
    // blank, and a "no" lets the save go on to the data test, which refuses a duplicate.
    if (PobranieDlaNipRegon && Firmy.State() == TDataSetState::dsInsert) {
        std::int64_t found = 0;
        if (const std::string nip = text("NIP"); !nip.empty()) {
            found = work_.Value("SELECT FIRST 1 klucz FROM Firmy WHERE (Nip = ? OR NipBezKresek = ?) AND klucz <> ?",
                               {Variant(nip), Variant(UsunKreskiISpacje(nip)), Variant(klucz)})
                        .AsInteger();
            if (found > 0 && !AskYesNoLines({"Istnieje już firma o podanym NIP", "Czy pobrać jej dane ?"}))
                found = 0;
        } else if (const std::string regon = text("REGON"); !regon.empty()) {
            found = work_.Value("SELECT FIRST 1 klucz FROM Firmy WHERE Regon = ? AND klucz <> ?",
                               {Variant(regon), Variant(klucz)})
                        .AsInteger();
            if (found > 0 && !AskYesNoLines({"Istnieje już firma o podanym REGON", "Czy pobrać jej dane ?"}))
                found = 0;
        }
        if (found > 0) {
            // The exception carries no key, so the choice is left here for the catching method,
            // which cancels the new row and opens this firm. Loading it here would change the
            // dataset in the middle of its own post.
            pendingKey_ = found;
            throw SilentAbort();
        }
    }
}

TQelDataTestResult TdmFirmy::TestDanychFirmy(TQelFields& fields, TQelDataTestMode mode, std::string& message)
{
    auto text = [&](const char* name) { return Trim(fields.TextOf(name)); };
    const Variant klucz(fields.FieldByName("KLUCZ").AsInteger());
    // The firm's own key is added last, after the condition's values, because its "?" stands at
    // the end of the statement. Without it a saved firm would collide with itself. The brackets
    // keep an OR in the condition from escaping the key test.
    auto heldByAnother = [&](const std::string& condition, std::vector<Variant> params) {
        params.push_back(klucz);
        return work_.Value("SELECT COUNT(*) FROM FIRMY WHERE (" + condition + ") AND KLUCZ <> ?", params)
                   .AsInteger() > 0;
    };
    if (mode == TQelDataTestMode::qeltmBeforePost) {
        // Linking and unlinking change only CENTRALA, so a firm whose older numbers would fail
        // these tests can still be given a head office.
        if (linking_)
            return TQelDataTestResult::qeldtOK;
        if (const std::string nip = text("NIP"); !nip.empty()) {
            // The build is tested first and the database asked only for a well-built number; a
            // message left in place means refusal. The comparison covers both the typed and the
            // dashless form.
            TestBudowyNIP("PL", nip, message);
            if (message.empty() &&
                heldByAnother("NIP = ? OR NIPBEZKRESEK = ?", {Variant(nip), Variant(UsunKreskiISpacje(nip))}))
                message = "Istnieje już NIP : " + nip;
            if (!message.empty())
                return TQelDataTestResult::qeldtAbort;
        }
        // The number is unique only together with its country: the same digits under another
        // UE_KRAJ are accepted.
        if (const std::string ueNip = text("UE_NIP"); !ueNip.empty()) {
            const std::string kraj = text("UE_KRAJ");
            TestBudowyNIP(kraj, ueNip, message);
            if (message.empty() &&
                heldByAnother("UE_KRAJ = ? AND UE_NIP = ?", {Variant(kraj), Variant(ueNip)}))
                message = "Istnieje już NIP : " + kraj + " " + ueNip;
            if (!message.empty())
                return TQelDataTestResult::qeldtAbort;
        }
        if (const std::string regon = text("REGON"); !regon.empty()) {
            if (heldByAnother("REGON = ?", {Variant(regon)}))
                message = "Istnieje już REGON : " + regon;
            else if (regon.size() < 9)
                message = "Za krótki numer Regon";
            if (!message.empty())
                return TQelDataTestResult::qeldtAbort;
        }
        if (const std::string ident = text("IDENT"); !ident.empty() && heldByAnother("IDENT = ?", {Variant(ident)})) {
            message = "Istnieje już identyfikator : " + ident;
            return TQelDataTestResult::qeldtAbort;
        }
    } else if (mode == TQelDataTestMode::qeltmBeforeDelete) {
        // The reference test comes after the refusal of the own firm and leaves its reason in
        // message.
        OdmowaUsunieciaWlasciciela(klucz.AsInteger());
        if (!TestUsunieciaPodmiotu(query_, "K", klucz.AsInteger(), text("NAZWA"), message))
            return TQelDataTestResult::qeldtAbort;
    }
    return TQelDataTestResult::qeldtOK;
}

// --- bank accounts and branches ------------------------------------------------------

void TdmFirmy::PodlaczKonta()
{
    // Call this after Firmy has been opened: it ties the accounts to the DANE memo and reads them
    // from the current row.
    KontaBankowe.SetDataSource(&Firmy);
    KontaBankowe.SetDataField("DANE");
    KontaBankowe.Reload();
}

void TdmFirmy::PodlaczOddzialy()
{
    if (!PodlaczanieOddzialow)
        return;
    // Key 0 stands for a closed or empty dataset, and the branches are then closed and not left
    // showing those of the previous firm.
    const std::int64_t klucz = Firmy.Active() && !Firmy.IsEmpty() ? Firmy.FieldByName("KLUCZ").AsInteger() : 0;
    if (klucz == 0) {
        Oddzialy.Close();
        return;
    }
    // Scroll events also come without a change of firm; the first parameter tells whose branches
    // are loaded, and the query is spared when it is the same key.
    if (Oddzialy.Active() && !Oddzialy.Params.empty() && Oddzialy.Params.front().AsInteger() == klucz)
        return;
    Reopen(Oddzialy, "SELECT * FROM Oddzialy WHERE centrala = :klucz", {Variant(klucz)});
}

// A firm cannot be its own head office, and a key of zero or less changes nothing; UsunCentrale is
// the way to remove a link.
void TdmFirmy::PodlaczCentrale(std::int64_t centrala)
{
    const std::int64_t klucz = Firmy.FieldByName("KLUCZ").AsInteger();
    if (centrala == klucz)
        throw Error("Centrala nie może być tą samą firmą");
    if (centrala <= 0)
        return;
    // Switches off the questions and the duplicate tests for this one post. It has to be cleared
    // on both ways out, or later saves would go unchecked.
    linking_ = true;
    try {
        if (!Editing(Firmy))
            Firmy.Edit();
        Firmy.FieldByName("CENTRALA").SetAsInteger(centrala);
        // The link is kept twice, in CENTRALA of the firm and as a row of Oddzialy; one
        // transaction keeps the two in agreement.
        work_.Run([&] {
            Firmy.Post();
            Firmy.ApplyUpdates(0);
            query_.QuickExecSQL("INSERT INTO Oddzialy (CENTRALA, ODDZIAL) VALUES (?, ?)", {},
                                {Variant(centrala), Variant(klucz)});
        });
        Firmy.MergeChangeLog();
    } catch (...) {
        linking_ = false;
        // Cancel drops an edit still open, CancelUpdates a row already posted. If the insert into
        // Oddzialy fails, the post has been made, so it is the second that brings the old CENTRALA
        // back.
        if (Editing(Firmy))
            Firmy.Cancel();
        if (Firmy.ChangeCount() > 0)
            Firmy.CancelUpdates();
        throw;
    }
    linking_ = false;
}

void TdmFirmy::UsunCentrale()
{
    const std::int64_t klucz = Firmy.FieldByName("KLUCZ").AsInteger();
    // Kept before the field is cleared, because the row of Oddzialy is found by the old head
    // office.
    const Variant centrala = Firmy.FieldByName("CENTRALA").Value();
    linking_ = true;
    try {
        if (!Editing(Firmy))
            Firmy.Edit();
        Firmy.FieldByName("CENTRALA").Clear();
        work_.Run([&] {
            Firmy.Post();
            query_.QuickExecSQL("DELETE FROM Oddzialy WHERE centrala = ? AND oddzial = ?", {},
                                {centrala, Variant(klucz)});
            Firmy.ApplyUpdates(0);
        });
        Firmy.MergeChangeLog();
    } catch (...) {
        linking_ = false;
        if (Editing(Firmy))
            Firmy.Cancel();
        if (Firmy.ChangeCount() > 0)
            Firmy.CancelUpdates();
        throw;
    }
    linking_ = false;
}

// --- a firm named by outside data ------------------------------------------------------

std::int64_t TdmFirmy::FirmaWg(const char* kolumna, const std::string& wartosc)
{
    // An empty value must not match firms whose column is empty, so it finds nothing. The column
    // name becomes part of the statement: pass only fixed names, as the callers here do, while the
    // value goes as a parameter. When several firms match, the lowest key wins.
    if (wartosc.empty())
        return 0;
    if (std::string(kolumna) == "NIP")
        return work_.Value("SELECT FIRST 1 klucz FROM Firmy WHERE Nip = ? OR NipBezKresek = ? ORDER BY klucz",
                           {Variant(wartosc), Variant(UsunKreskiISpacje(wartosc))})
            .AsInteger();
    return work_.Value(std::string("SELECT FIRST 1 klucz FROM Firmy WHERE ") + kolumna + " = ? ORDER BY klucz",
                       {Variant(wartosc)})
        .AsInteger();
}

std::int64_t TdmFirmy::KluczFirmyWgIdentyfikacji(const std::string& nip, const std::string& ident,
                                                 const std::string& regon)
{
    // The first match decides, in the order NIP, IDENT, REGON. DajFirme asks for REGON before
    // IDENT, so if the identifier belongs to firm 5 and the REGON to firm 9, this returns 5 and
    // DajFirme 9.
    std::int64_t found = FirmaWg("NIP", nip);
    if (found == 0)
        found = FirmaWg("IDENT", ident);
    if (found == 0)
        found = FirmaWg("REGON", regon);
    return found;
}

// Finds a firm by its numbers or creates it from the data given. Without any of the three numbers
// it returns 0 and creates nothing, even when a name is given.
std::int64_t TdmFirmy::DajFirme(const std::string& nipIn, const std::string& regonIn, const std::string& identIn,
                                const std::string& nazwa, const std::string& grupa, const std::string& nazwa1,
                                const std::string& nazwa2, const std::string& nazwa3, const std::string& kodPocztowy,
                                const std::string& miejscowosc, const std::string& ulica, const std::string& lokal,
                                const std::string& dom)
{
    const std::string nip = Trim(UsunCudzyslowy(nipIn));
    const std::string regon = Trim(UsunCudzyslowy(regonIn));
    const std::string ident = Trim(UsunCudzyslowy(identIn));
    if (nip.empty() && regon.empty() && ident.empty())
        return 0;
    std::int64_t found = FirmaWg("NIP", nip);
    if (found == 0)
        found = FirmaWg("REGON", regon);
    if (found == 0)
        found = FirmaWg("IDENT", ident);
    // A firm already known is returned as it stands, with none of the passed data written to it.
    // Without a name a new one could not be saved, so the result is 0.
    if (found > 0 || Trim(nazwa).empty())
        return found;
    // From here on Firmy holds the new row, so the firm that was open before is no longer current
    // for the caller.
    SetKluczFirmy(0);
    auto put = [&](const char* name, const std::string& value) {
        if (!Trim(value).empty())
            Firmy.FieldByName(name).SetAsString(Trim(value));
    };
    put("NIP", nip);
    put("REGON", regon);
    put("IDENT", ident);
    put("NAZWA", nazwa);
    put("SKROT", LeftChars(Trim(nazwa), 15));
    put("GRUPA", grupa);
    put("NAZWA1", nazwa1);
    put("NAZWA2", nazwa2);
    put("NAZWA3", nazwa3);
    put("ADRKODPOCZTOWY", kodPocztowy);
    put("ADRMIEJSCOWOSC", miejscowosc);
    put("ADRULICA", ulica);
    put("ADRDOM", dom);
    put("ADRLOKAL", lokal);
    // The usual checks apply and their exceptions reach the caller. A firm given by identifier
    // alone has neither NIP nor REGON, so the user is asked to confirm unless BezPytan is set.
    FirmyZapisz();
    return Firmy.FieldByName("KLUCZ").AsInteger();
}

// --- the firm as of a date and the history seed ------------------------------------------

void TdmFirmy::BuildFirmaNaDzien()
{
    FirmaNaDzien.Close();
    FirmaNaDzien.ClearFieldDefs();
    // Takes the table's columns from the open Firmy, so that the copy follows the table, minus the
    // ZSMOPL_ and P1_ columns and those in kNaDzienLeftOut.
    for (const TQelFieldDef& def : Firmy.FieldDefs()) {
        if (def.Kind != TFieldKind::fkData)
            continue;
        const std::string name = UpperCase(def.Name);
        if (name.rfind("ZSMOPL_", 0) == 0 || name.rfind("P1_", 0) == 0 ||
            std::find_if(std::begin(kNaDzienLeftOut), std::end(kNaDzienLeftOut),
                         [&](const char* n) { return name == n; }) != std::end(kNaDzienLeftOut))
            continue;
        TQelFieldDef copy = def;
        // The definition is a copy, so dropping the key mark does not touch Firmy.
        copy.InKey = false;
        FirmaNaDzien.AddFieldDef(copy);
    }
    AddCalculatedFields(FirmaNaDzien);
    FirmaNaDzien.OnCalcFields = [this](TQelFields& fields) { Calculate(fields); };
    FirmaNaDzien.CreateDataSet();
}

// Works in two steps: the current row is copied first, then overwritten by the history entry valid
// on the date. With no history database or no entry that early, the current values remain.
void TdmFirmy::FirmaNaDzienOtworz(TDateTime data)
{
    if (!Firmy.Active() || Firmy.IsEmpty())
        throw Error("Brak danych firmy");
    if (!FirmaNaDzien.Active() || FirmaNaDzien.FieldCount() == 0)
        BuildFirmaNaDzien();
    FirmaNaDzien.SetLogChanges(false);
    FirmaNaDzien.EmptyDataSet();
    const std::int64_t klucz = Firmy.FieldByName("KLUCZ").AsInteger();
    // Each value set would otherwise start Calculate and its queries on a half-filled row.
    FirmaNaDzien.QelCalculateDisable();
    try {
        FirmaNaDzien.Append();
        for (int i = 0; i < FirmaNaDzien.FieldCount(); ++i) {
            DataSetField& f = FirmaNaDzien.Fields(i);
            if (f.FieldKind() != TFieldKind::fkData)
                continue;
            if (DataSetField* src = Firmy.FindField(f.FieldName()))
                f.SetValue(src->Value());
        }
        if (system_.HistoryAvailable()) {
            TQelSqlProvider* docs = system_.NewProvider(true);
            std::string dane;
            bool found = false;
            try {
                TQelClientDataSet q;
                q.SetProvider(docs);
                // The newest entry before midnight at the end of the day: for the tenth at 14:00
                // the limit is the eleventh at 0:00, so every change made on the tenth counts. The
                // key has the form "FIRMY|12|", as FirmyDoHistorii writes it.
                q.CommandText = "SELECT FIRST 1 DANE FROM HISTORIA_ZMIAN WHERE KLUCZ = ? AND KIEDY < ? "
                                "ORDER BY KIEDY DESC";
                q.Params = {Variant("FIRMY|" + std::to_string(klucz) + "|"),
                            Variant::FromDateTime(DateOf(data) + 1)};
                q.Open();
                found = !q.IsEmpty();
                if (found)
                    dane = TranslateDOS852(q.Fields(0).AsString(), false);
                q.Close();
                // The provider is detached before it is freed. When an exception is thrown, q is
                // destroyed before the handler runs, so there too it goes ahead of the provider.
                q.SetProvider(nullptr);
            } catch (...) {
                system_.FreeProvider(docs);
                throw;
            }
            system_.FreeProvider(docs);
            if (found) {
                const TQelParamList historia(dane);
                for (int i = 0; i < FirmaNaDzien.FieldCount(); ++i) {
                    DataSetField& f = FirmaNaDzien.Fields(i);
                    if (f.FieldKind() != TFieldKind::fkData || f.DataType() == TFieldType::ftBlob || f.IsNull() ||
                        f.AsString().empty())
                        continue;
                    const std::string key = UpperCase(f.FieldName());
                    if (f.DataType() == TFieldType::ftMemo) {
                        const std::string memo = historia.ReadAsMemo("FIRMY." + key);
                        if (memo.empty())
                            f.Clear();
                        else
                            f.SetAsString(memo);
                        continue;
                    }
                    // A value the entry does not hold was not there on that date, so today's value
                    // is cleared and not shown as the old one.
                    const std::string value = historia.ReadAsString("FIRMY", key, "");
                    if (value.empty()) {
                        f.Clear();
                    } else if (f.DataType() == TFieldType::ftDateTime || f.DataType() == TFieldType::ftDate) {
                        f.SetAsDateTime(historia.ReadAsDateTime("FIRMY", key));
                    } else {
                        // A historic text the field no longer accepts empties that one field and
                        // does not stop the whole reading.
                        try {
                            f.SetAsString(value);
                        } catch (const Error&) {
                            f.Clear();
                        }
                    }
                }
            }
        }
    } catch (...) {
        if (Editing(FirmaNaDzien))
            FirmaNaDzien.Cancel();
        FirmaNaDzien.QelCalculateEnable();
        throw;
    }
    FirmaNaDzien.QelCalculateEnable();
    // Set again because the loop over the history treats KLUCZ like any other column. Calculation
    // is already enabled, so the fields that depend on the key are worked out from the final row.
    FirmaNaDzien.FieldByName("KLUCZ").SetAsInteger(klucz);
    FirmaNaDzien.Post();
}

// Writes the present state of each firm as a history entry where that entry is missing, and
// returns how many were written. Without a history database it returns 0.
int TdmFirmy::FirmyDoHistorii(ProgressReport* progress)
{
    if (!system_.HistoryAvailable())
        return 0;
    TQelClientDataSet all;
    all.SetProvider(system_.NewProvider());
    // Kept apart because the dataset is detached from its provider before the provider can be
    // freed.
    TQelSqlProvider* mainProvider = static_cast<TQelSqlProvider*>(all.Provider());
    TQelSqlProvider* docs = nullptr;
    int written = 0;
    try {
        docs = system_.NewProvider(true);
        TQelClientDataSet q;
        q.SetProvider(docs);
        all.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        all.TableName = "Firmy";
        all.CommandText = "SELECT * FROM Firmy";
        all.Open();
        int count = 0;
        for (all.First(); !all.Eof(); all.Next()) {
            ++count;
            // The entry is dated by the last change, or by the creation when the firm was never
            // changed. A firm with neither date is passed over.
            TDateTime kiedy = all.FieldByName("ZMIENIANO").AsDateTime();
            Variant kto = all.FieldByName("ZMIENIAL").Value();
            if (kiedy == 0) {
                kiedy = all.FieldByName("UTWORZONO").AsDateTime();
                kto = all.FieldByName("UTWORZYL").Value();
            }
            if (kiedy != 0) {
                const std::string key = "FIRMY|" + all.FieldByName("KLUCZ").AsString() + "|";
                // Firm and moment together identify an entry, so a second run adds no duplicates
                // and carries on after an interrupted one: each entry is written in its own
                // transaction and earlier ones stay.
                DataSetField* f = q.QuickExecSQL("SELECT COUNT(*) AS ILE FROM HISTORIA_ZMIAN WHERE KLUCZ = ? AND KIEDY = ?",
                                                 "ILE", {Variant(key), Variant::FromDateTime(kiedy)});
                const bool present = f && f->AsInteger() > 0;
                q.Close();
                if (!present) {
                    // The same excluded fields as in the ongoing history, so the seed does not
                    // bring in the protected values. The text is put into code page 852, from
                    // which FirmaNaDzienOtworz reads it back.
                    const std::string dane = TranslateDOS852(HistoryData("FIRMY", all, Firmy.HistoryExcludedFields), true);
                    // The history lives in the documents database: its own transaction.
                    system_.RunTransaction(
                        [&] {
                            q.QuickExecSQL("INSERT INTO HISTORIA_ZMIAN (KLUCZ, KTO, KIEDY, DANE) VALUES (?, ?, ?, ?)",
                                           {}, {Variant(key), kto, Variant::FromDateTime(kiedy), Variant(dane)});
                        },
                        {}, {}, true);
                    ++written;
                }
            }
            // Counts the firms gone through, not the entries written, and is shown at every tenth.
            if (progress && count % 10 == 0)
                progress->Show("Przepisano : " + std::to_string(count));
        }
        all.Close();
        q.SetProvider(nullptr);
    } catch (...) {
        all.Close();
        all.SetProvider(nullptr);
        system_.FreeProvider(mainProvider);
        system_.FreeProvider(docs);
        if (progress)
            progress->Show("");
        throw;
    }
    all.SetProvider(nullptr);
    system_.FreeProvider(mainProvider);
    system_.FreeProvider(docs);
    if (progress)
        progress->Show("");
    return written;
}

// --- protected values ------------------------------------------------------------------

namespace {
// Keeps the two methods below from being used to read or overwrite an ordinary column. The names
// in kFirmySecretColumns are compared with the upper-cased argument, so the list has to be in
// upper case.
void CheckSecretColumn(const std::string& column)
{
    for (const char* c : kFirmySecretColumns)
        if (UpperCase(column) == c)
            return;
    throw Error("Nieznana kolumna chroniona : " + column);
}
} // namespace

// Only sets the field and leaves Firmy in editing; the value reaches the database with the next
// FirmyZapisz. An empty text removes the stored value and needs no key.
void TdmFirmy::ZapiszSekret(const std::string& column, const std::string& clear)
{
    CheckSecretColumn(column);
    if (!Editing(Firmy))
        Firmy.Edit();
    DataSetField& f = Firmy.FieldByName(UpperCase(column));
    if (clear.empty()) {
        f.Clear();
        return;
    }
    if (!context_.Secrets.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    // The label made of the table and the upper-cased column is built the same way in
    // OdczytajSekret; change both together or not at all, since stored values were protected under
    // it.
    f.SetAsString(ProtectSecret(clear, "FIRMY." + UpperCase(column), context_.Secrets));
}

std::string TdmFirmy::OdczytajSekret(const std::string& column)
{
    CheckSecretColumn(column);
    const std::string stored = Firmy.FieldByName(UpperCase(column)).AsString();
    // Nothing stored gives an empty text, before the key is asked for, so an installation without
    // a key can still open such firms.
    if (stored.empty())
        return {};
    if (!context_.Secrets.Valid())
        throw Error("Brak klucza ochrony haseł instalacji (system.ini [PROGRAM] KluczSekretow)");
    return RevealSecret(stored, "FIRMY." + UpperCase(column), context_.Secrets);
}

// --- tax authority's checks ---------------------------------------------------------------

std::string TdmFirmy::SprawdzenieNIPNaDzis(const std::string& nipIn)
{
    const std::string nip = UsunKreskiISpacje(nipIn);
    if (nip.empty())
        throw Error("Nie podano NIP");
    TWynikWeryfikacjiVAT wynik;
    // A failed call comes back as text for the user and not as an exception, and nothing is
    // logged, because there is no answer about the NIP.
    try {
        wynik = context_.Vat->SprawdzNIP(nip);
    } catch (const std::exception& e) {
        return std::string("Błąd wywołania : ") + e.what();
    }
    ZapiszTestVat(wynik.Komunikat, Today());
    return wynik.Komunikat;
}

std::string TdmFirmy::SprawdzenieNIPNaDzien(const std::string& nipIn)
{
    const std::string nip = UsunKreskiISpacje(nipIn);
    if (nip.empty())
        throw Error("Nie podano NIP");
    if (!context_.ChooseDate)
        FunkcjaNiedostepna("wybór daty");
    const std::optional<TDateTime> data = context_.ChooseDate(Today(), Today());
    // The user gave no date: the result is empty, the service is not called and nothing is logged.
    if (!data)
        return {};
    TWynikWeryfikacjiVAT wynik;
    try {
        wynik = context_.Vat->SprawdzNIPNaDzien(nip, *data);
    } catch (const std::exception& e) {
        return std::string("Błąd wywołania : ") + e.what();
    }
    // Logged under the date asked about; the time of the check itself is stored separately.
    ZapiszTestVat(wynik.Komunikat, *data);
    return "Na dzień " + DateText(*data, "dd-mm-yyyy") + " : " + wynik.Komunikat;
}

// Leaves its outcome in the RP_ members and returns whether the call succeeded. They are cleared
// first, so a failed call cannot leave the previous reply to be taken for its own.
bool TdmFirmy::RP_Get(const std::string& path)
{
    RP_ResponseText.clear();
    RP_ResponseCode = 0;
    RP_Error.clear();
    const std::string address = wykaz_->Address(path);
    HttpReply reply;
    // If the call itself fails, the code stays 0 and the text empty; a reply with an error status
    // leaves both filled in.
    try {
        reply = wykaz_->Get(path);
    } catch (const std::exception& e) {
        RP_Error = "RP_Get(" + address + "): " + e.what();
        return false;
    }
    RP_ResponseText = reply.Body;
    RP_ResponseCode = reply.Status;
    if (reply.Ok())
        return true;
    // An error reply names its code and message; else the status tells.
    std::string reason = "HTTP " + std::to_string(reply.Status);
    try {
        // Reading an error reply is expected to throw, and the text of that error becomes the
        // reason. The general message about a bad reply says less than the status, so "HTTP 500"
        // is kept in that case. The data read are of no use and dropped.
        TQelParamList ignored;
        CzytajOdpowiedzWykazu(reply.Body, ignored);
    } catch (const Error& e) {
        if (std::string(e.what()) != "Błędna odpowiedź wykazu podatników VAT")
            reason = e.what();
    }
    RP_Error = "RP_Get(" + address + "): " + reason;
    return false;
}

std::string TdmFirmy::RP_NIP(std::int64_t firma, const std::string& nip, TDateTime data)
{
    const std::string path = "api/search/nip/" + NipDoAdresu(nip) + "?date=" + DateText(data, "yyyy-mm-dd");
    if (!RP_Get(path))
        throw Error(RP_Error);
    const std::string text = RP_ResponseText;
    // Has to come before the log entry, because it sets RP_ID, which is stored with it. A reply
    // that cannot be read throws here and is not logged.
    RP_UtworzDane(text);
    ZapiszTestWykazu(firma, "K", text, RP_ID, "Pobranie kont bankowych", data);
    return text;
}

std::string TdmFirmy::RP_NIPKonto(std::int64_t firma, const std::string& nip, TDateTime data,
                                  const std::string& konto)
{
    const std::string nipDigits = NipDoAdresu(nip);
    // The address takes digits only, so spaces in the number do no harm; a text without any digit
    // is refused before a call is made. The log keeps the number as it was given.
    const std::string digits = TylkoCyfry(konto);
    if (digits.empty())
        throw Error("Brak numeru konta");
    const std::string path = "api/check/nip/" + nipDigits + "/bank-account/" + digits + "?date=" +
                             DateText(data, "yyyy-mm-dd");
    if (!RP_Get(path))
        throw Error(RP_Error);
    const std::string text = RP_ResponseText;
    RP_UtworzDane(text);
    ZapiszTestWykazu(firma, "S", text, RP_ID, "Sprawdzenie konta bankowego : " + konto, data);
    return text;
}

bool TdmFirmy::RP_UtworzDane(const std::string& text)
{
    // The old data go first, so a blank reply returns false with both members empty. A reply that
    // fails halfway is cleared again, and no part of it can be taken for a result.
    RP_ID.clear();
    RP_Dane.ClearAll();
    if (Trim(text).empty())
        return false;
    try {
        RP_ID = CzytajOdpowiedzWykazu(text, RP_Dane);
    } catch (...) {
        RP_Dane.ClearAll();
        RP_ID.clear();
        throw;
    }
    return true;
}

void TdmFirmy::ZapiszTestVat(const std::string& odpowiedz, TDateTime data)
{
    // The open firm is preferred; without one the key last asked for is used.
    const std::int64_t firma = Firmy.Active() && !Firmy.IsEmpty() ? Firmy.FieldByName("KLUCZ").AsInteger() : klucz_;
    TDateTime kiedy = Now();
    work_.Run([&] {
        // No typ is given here, and TestyOtworz tells these rows from the register's by its being
        // null. query_ has no translate mode set, so the text is re-coded by hand.
        query_.QuickExecSQL("INSERT INTO TESTY_VAT (Firma, Kiedy, Stan_na, Odpowiedz) VALUES (?, ?, ?, ?)", {},
                            {Variant(firma), Variant::FromDateTime(kiedy), Variant::FromDateTime(DateOf(data)),
                             Variant(TranslateDOS852(LeftChars(odpowiedz, kOdpowiedzLength), true))});
    });
}

void TdmFirmy::ZapiszTestWykazu(std::int64_t firma, const std::string& rodzaj, const std::string& odpowiedz,
                                const std::string& id, const std::string& opis, TDateTime data)
{
    TDateTime kiedy = Now();
    work_.Run([&] {
        // Odpowiedz takes the short description and dane the whole reply as received; typ
        // separates the account queries "K" from the checks of one account "S".
        query_.QuickExecSQL(
            "INSERT INTO TESTY_VAT (Firma, Kiedy, Stan_na, Odpowiedz, typ, Id, dane) VALUES (?, ?, ?, ?, ?, ?, ?)", {},
            {Variant(firma), Variant::FromDateTime(kiedy), Variant::FromDateTime(DateOf(data)),
             Variant(TranslateDOS852(LeftChars(opis, kOdpowiedzLength), true)), Variant(rodzaj),
             Variant(LeftChars(id, 30)), Variant(odpowiedz)});
    });
}

std::string TdmFirmy::OpisPrzypisaniaKonta(const std::string& konto, bool przypisane)
{
    return "Konto bankowe " + FormatujNumerKonta(konto) +
           (przypisane ? " JEST przypisane do firmy" : " NIE JEST przypisane do firmy");
}

// Copies the accounts of the last register reply, the account checked, or both into the current
// firm. RP_Dane must therefore still belong to this firm. The row stays in editing until it is
// saved.
void TdmFirmy::ZapamietajKonta(bool wykaz, bool wskazane, const std::string& konto)
{
    if (!wykaz && !wskazane)
        return;
    if (!Editing(Firmy))
        Firmy.Edit();
    if (wykaz) {
        // The whole memo is read, one section replaced and the whole written back, so the other
        // sections of DANE survive. The old accounts are not merged: if the reply has no Konta,
        // the section ends up empty.
        TQelParamList dane(Firmy.FieldByName("DANE").AsString());
        ParamSection& section = dane.GetSection("KontaBankowe");
        section.Clear();
        const ParamSection* konta = RP_Dane.FindSection("Konta");
        if (konta)
            for (const std::string& k : konta->Lines())
                section.Add(k);
        Firmy.FieldByName("DANE").SetAsString(dane.ParamText());
    }
    if (wskazane && !konto.empty())
        Firmy.FieldByName("KONTO").SetAsString(konto);
}

// --- units of a firm and the check log ------------------------------------------------------

void TdmFirmy::JednostkiFirmOtworz(std::int64_t firma)
{
    // Unsaved units of the previous firm are stored first. If that fails, the exception leaves
    // their list open and jednostkiFirma_ unchanged, so nothing is lost or given to the wrong
    // firm.
    if (Editing(JednostkiFirm) || (JednostkiFirm.Active() && JednostkiFirm.ChangeCount() > 0))
        JednostkiFirmZapisz();
    jednostkiFirma_ = firma;
    Reopen(JednostkiFirm, "SELECT * FROM ZAKLADY_FIRM WHERE firma = :firma ORDER BY kod_VII, kod_VIII",
           {Variant(firma)});
}

void TdmFirmy::JednostkiFirmZapisz()
{
    if (Editing(JednostkiFirm))
        JednostkiFirm.Post();
    if (!JednostkiFirm.Active() || JednostkiFirm.ChangeCount() == 0)
        return;
    try {
        work_.Run([this] { JednostkiFirm.ApplyUpdates(0); });
    } catch (const std::exception& e) {
        // The pair of codes is already used in this table: the row goes back into editing and the
        // message names both codes.
        if (IsUniqueViolation(e, "PK_ZAKLADY_FIRM")) {
            JednostkiFirm.Edit();
            throw Error("Istnieje już jednostka o kodach : " + Trim(JednostkiFirm.FieldByName("KOD_VII").AsString()) +
                        " " + Trim(JednostkiFirm.FieldByName("KOD_VIII").AsString()));
        }
        throw;
    }
    JednostkiFirm.MergeChangeLog();
}

void TdmFirmy::JednostkiFirmUsun()
{
    if (!JednostkiFirm.Active() || JednostkiFirm.IsEmpty())
        return;
    JednostkiFirm.Delete();
    // The delete is written at once and does not wait for JednostkiFirmZapisz; if the database
    // refuses, the row comes back into the list.
    try {
        work_.Run([this] { JednostkiFirm.ApplyUpdates(0); });
    } catch (...) {
        JednostkiFirm.CancelUpdates();
        throw;
    }
    JednostkiFirm.MergeChangeLog();
}

void TdmFirmy::TestyOtworz(std::int64_t firma, bool konta)
{
    // With konta true the checks against the register are listed, which have a Typ; otherwise the
    // plain VAT checks, which have none.
    Reopen(Testy,
           std::string("SELECT * FROM TESTY_VAT WHERE Firma = :firma AND Typ IS ") + (konta ? "NOT NULL" : "NULL") +
               " ORDER BY firma, kiedy",
           {Variant(firma)});
    // Rows are ordered by time, so the list opens on the latest check.
    Testy.Last();
}

} // namespace qel
