/*
 * Opens a list of drug packages from PHI_DRUGFORMS and gives its rows descriptions taken from
 * dictionaries held in memory and from related tables. OdczytSlownikow has to run before a list is
 * opened, because Oblicz turns codes into texts from the dictionaries it fills. The
 * WykazLekowOtworz overloads build a condition and hand it to OtworzWykaz, which drops the cached
 * descriptions and opens the list; Oblicz then asks Doczytaj for what a row lacks, a window of
 * rows at a time. Scrolling the list moves PHI_Drugs to the current drug through OtworzLek. The
 * lookups share one data set, query_, so its rows must be copied out before the next statement
 * runs.
 */
#include "dPharmindex.h"

#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelXmlText.h"
#include "dSystem.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace qel {

namespace {

// Bound as a parameter wherever a statement filters on STATUS for active rows; the list itself
// takes its status from the caller's Status_produktu.
const char* const kAktywny = "active";

// How many rows of the list one read of their descriptions covers: the
// first screen and some more.
constexpr int kOknoDoczytania = 100;

// At most this many drugs found by a substance or an ATC code are named in
// the list's statement.
constexpr int kNajwiecejLekow = 1000;

// A condition no package meets, answered from the package key's index.
const char* const kNicNiePasuje = "f.PACKAGEID IS NULL AND 1 = 0";

// The PHI_DrugForms columns the list shows.
const char* const kKolumnyWykazu =
    "f.PACKAGEID, f.DRUGID, f.SORTFORM, f.SORTPACKAGE, f.BLOZ7, f.DRUGFULLNAME, f.DRUGSHORTNAME, f.DRUGDOSAGE, "
    "f.DRUGFORM, f.DRUGPACKAGE, f.PRESCRIPTIONTYPEID, f.ISREIMBURSED, f.ISNARCPSYCH, f.PRICE, f.PRICELIMIT, "
    "f.DRUGREGNR, f.DRUGEAN, f.PAYMENTDISEASE, f.PACKAGEINDICATION, f.SENIOR, f.EAN14, f.CSIOZPRODUCTID, "
    "f.ERECEPTATYPE, f.BLOODDONOR, f.ASBESTOSIS, f.DDDDOSE, f.DDDUNIT, f.ROUTES, f.ZSMOPL, f.EQUIVALENTGROUPID, "
    "f.CIAZA";

// The leading space matters: OtworzWykaz appends this text directly to the caller's condition.
const char* const kKolejnosc = " ORDER BY f.DRUGSHORTNAME, f.SORTFORM, f.SORTPACKAGE";

// Company columns copied into the list's fields of the same names.
const char* const kPolaFirmy[] = {"DRUGPRODNAME", "COMPANYNAME", "COMPANYSTREET", "COMPANYZIP", "COMPANYCITY",
                                  "COMPANYTEL",   "COMPANYFAX",  "COMPANYEMAIL",  "COMPANYWWW"};

// One text field added to the list by the constructor, with its greatest length.
struct PoleObliczane {
    const char* name;
    int size;
};
// Oblicz fills these by name through Ustaw, which skips a name it does not find. A name changed in
// one place but not in the other therefore leaves its column blank without an error.
const PoleObliczane kPolaObliczane[] = {
    {"COMPANYNAME", 255},       {"COMPANYSTREET", 255},     {"COMPANYZIP", 30},         {"COMPANYCITY", 50},
    {"COMPANYTEL", 100},        {"COMPANYFAX", 50},         {"COMPANYEMAIL", 255},      {"COMPANYWWW", 255},
    {"DrugProdName", 255},      {"Skladniki", 500},         {"WskaznikRefundacji", 3},  {"WskaznikNarkotyku", 3},
    {"WskaznikSeniora", 1},     {"WskaznikCiazy", 1},       {"WskaznikiRazem", 20},     {"OpisTypuRecepty", 255},
    {"OpisNarkotyku", 100},     {"OpisPojazdu", 200},       {"OpisLaktacji", 200},      {"OpisCiazy", 200},
    {"OpisTrymestr1", 200},     {"OpisTrymestr2", 200},     {"OpisTrymestr3", 200},     {"OpisDostepnosci", 255},
    {"OpisATC", 1000},          {"OpisProduktu", 200},      {"DRUGFULLNAME_txt", 255},  {"DoReceptyNazwa", 255},
    {"DoReceptyOpis", 255},     {"DopDawkaDob", 40},
};

// A whole number, or 0 when the text is not one.
std::int64_t Liczba(const std::string& text) { return StrToIntDef(Trim(text), 0); }

// A number with "." or "," as its decimal mark, 0 when it is not one.
double LiczbaDziesietna(const std::string& text)
{
    // Both decimal marks lead to the same value: "4,50" becomes "4.50" and is read as 4.5.
    std::string t = Trim(text);
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty())
        return 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must have been consumed, so "4.50 x" gives 0 rather than 4.5.
    return end && *end == '\0' ? v : 0;
}

std::string TekstWartosci(const Variant& v) { return v.IsNull() ? std::string() : v.AsString(); }
// Null and text that is not a whole number both give 0, so a caller cannot tell them from a stored
// 0.
std::int64_t LiczbaWartosci(const Variant& v)
{
    std::int64_t out = 0;
    return !v.IsNull() && v.TryAsInteger(out) ? out : 0;
}

// Builds the marks for an IN list: three keys give "?, ?, ?". No keys give an empty text, and "IN
// ()" is not valid SQL, so callers check for an empty vector first.
std::string Lista(const std::vector<std::int64_t>& keys)
{
    std::string out;
    for (std::size_t i = 0; i < keys.size(); ++i)
        out += i == 0 ? "?" : ", ?";
    return out;
}

// The values for the marks made by Lista, one for each key in the same order. Both must be given
// the same vector, or the statement and its parameters stop matching.
std::vector<Variant> Wartosci(const std::vector<std::int64_t>& keys)
{
    std::vector<Variant> out;
    out.reserve(keys.size());
    for (std::int64_t k : keys)
        out.emplace_back(k);
    return out;
}

// Every occurrence of an ASCII tag, whatever its case.
std::string UsunZnacznik(const std::string& text, const std::string& tag)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A tag can start here only if enough characters are left for it; this keeps the
        // comparison below inside the text.
        if (i + tag.size() <= text.size()) {
            bool same = true;
            for (std::size_t k = 0; k < tag.size() && same; ++k) {
                // Only the text is lowered, not the tag, so callers must pass tags in lower case.
                // "<SUP>" in the text then matches "<sup>".
                char a = text[i + k], b = tag[k];
                if (a >= 'A' && a <= 'Z')
                    a = static_cast<char>(a - 'A' + 'a');
                same = a == b;
            }
            if (same) {
                // The match is stepped over without being copied. The output is not scanned again,
                // so a tag formed by joining the pieces around a removed one stays.
                i += tag.size();
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// A field the row does not have is passed over, so the value is dropped without an error.
void Ustaw(TQelFields& fields, const char* name, const std::string& value)
{
    if (TQelField* f = fields.FindField(name))
        f->SetAsString(value);
}

} // namespace

// ---- small routines --------------------------------------------------------

void SlownikPharmindex::Clear()
{
    // The two containers hold the same entries and must be emptied together, or Value would go on
    // answering from the earlier reading.
    lines_.clear();
    values_.clear();
}

void SlownikPharmindex::Add(const std::string& code, const std::string& text)
{
    // The entry is stored twice: as a "code=text" line in the order of adding, and under its code
    // for the lookup in Value.
    lines_.push_back(code + "=" + text);
    values_.emplace(code, text);
}

// An unknown code gives an empty text, which ends up as a blank description on screen rather than
// an error.
std::string SlownikPharmindex::Value(const std::string& code) const
{
    const auto it = values_.find(code);
    return it == values_.end() ? std::string() : it->second;
}

// Splits one line of PAYMENTDISEASE into five parts divided by semicolons. "3;12;4,50;1;18" gives
// PaymentTypeId 3, DiseaseId 12, CenaPac 4.5, DiseaseType 1 and Age 18. Parts that are absent or
// not numeric become 0, so a short line is still accepted.
CzesciRefundacji RozbierzLinieRefundacji(const std::string& line)
{
    CzesciRefundacji out;
    std::string rest = line;
    // Each call cuts the first part off rest, so the order of the calls below is the order of the
    // parts in the line. Once no semicolon is left, rest becomes empty and later calls return
    // empty parts.
    auto next = [&rest] {
        const std::size_t p = rest.find(';');
        std::string part = p == std::string::npos ? rest : rest.substr(0, p);
        rest = p == std::string::npos ? std::string() : rest.substr(p + 1);
        return part;
    };
    out.PaymentTypeId = Liczba(next());
    out.DiseaseId = Liczba(next());
    out.CenaPac = LiczbaDziesietna(next());
    out.DiseaseType = Liczba(next());
    // The last part is whatever remains. If the line had a sixth part, rest would be something
    // like "18;5", which is not a number, and Age would be 0.
    out.Age = Liczba(rest);
    return out;
}

// Maps codes 0 to 4 to their level texts. Any other code leaves the level the caller already had,
// so the caller must pass its current value and not an empty text.
std::string PoziomOdplatnosci(std::int64_t paymentTypeId, const std::string& dotychczasowy)
{
    switch (paymentTypeId) {
    case 0:
        return "100";
    case 1:
        return "B";
    case 2:
        return "R";
    case 3:
        return "30";
    case 4:
        return "50";
    default:
        return dotychczasowy;
    }
}

std::string TekstBezZnacznikow(const std::string& text)
{
    // Unescaping comes first, so that markup stored as "&lt;sup&gt;" turns into real tags which
    // the steps below can find.
    std::string out = XmlUnescape(text);
    // The order matters. The three long sequences go first, because removing "<sup>" on its own
    // would leave "-#174;" behind in the name. For the same reason "</sup>" and "</sub>" come
    // before the bare "</". "Lek<sup>-#174;</sup> 5" gives "Lek 5", and "m<sup>2</sup>" gives
    // "m2".
    for (const char* tag : {"<sup>-#174;</sup>", "<sup>&copy;</sup>", "<sup>-copy;</sup>", "<sup>", "</sup>", "<sub>",
                            "</sub>", "</"})
        out = UsunZnacznik(out, tag);
    // Single angle brackets that belonged to none of the tags above are dropped here, so the
    // result contains neither "<" nor ">".
    out = RemoveAllText(out, "<");
    return RemoveAllText(out, ">");
}

std::string StronaOpisuHTML(const std::string& text, int zmianaCzcionki)
{
    // Only the escaped angle brackets are turned back, so tags kept in the description work as
    // markup in the page; other entities are left for the HTML viewer.
    const std::string body = ReplaceAllText(ReplaceAllText(text, "&lt;", "<"), "&gt;", ">");
    // zmianaCzcionki is added to a base of 11 pixels: 2 gives 13px and -1 gives 10px.
    return "<html><head><meta charset=\"utf-8\"><style>body { background-color: #F2F2F2; color: #000000; "
           "font-family: Verdana,Times New Roman, Arial, Helvetica; font-size: " +
           std::to_string(11 + zmianaCzcionki) + "px; }</style></head><body><p>" + body + "</p></body></html>";
}

// Cuts an ATC code into three keys: "A10BA02" gives "A", "10" and "BA02". Shorter codes leave the
// later keys empty: "A10" fills only Key1 and Key2.
KluczeATC KluczeKoduATC(const std::string& code)
{
    KluczeATC k;
    k.Key1 = code.substr(0, 1);
    if (code.size() > 1)
        k.Key2 = code.substr(1, 2);
    // substr throws when its start lies beyond the end of the text, so a code such as "A1" must
    // not reach it with position 3.
    if (code.size() > 3)
        k.Key3 = code.substr(3, 6);
    return k;
}

// ---- the module ------------------------------------------------------------

TdmPharmindex::TdmPharmindex(TdmSystem& system) : system_(system)
{
    // Pairs a member data set with its name, so that all of them can be set up in one loop.
    struct Tabela {
        TQelClientDataSet* ds;
        const char* name;
    };
    const Tabela tabele[] = {
        {&PHI_ODCZYTY, "PHI_ODCZYTY"},
        {&PHI_DiseasePayments, "PHI_DiseasePayments"},
        {&PHI_Prescriptions, "PHI_Prescriptions"},
        {&PHI_Diseases, "PHI_Diseases"},
        {&PHI_Atc, "PHI_Atc"},
        {&PHI_Subst, "PHI_Subst"},
        {&PHI_Status, "PHI_Status"},
        {&PHI_CompanyList, "PHI_CompanyList"},
        {&PHI_Drugs, "PHI_Drugs"},
        {&PHI_DrugForms, "PHI_DrugForms"},
        {&PHI_Indications, "PHI_Indications"},
        {&PHI_IndicationConditions, "PHI_IndicationConditions"},
        {&PHI_ActiveComposition, "PHI_ActiveComposition"},
        {&PHI_packagesafety, "PHI_packagesafety"},
        {&PHI_pregnancycategory, "PHI_pregnancycategory"},
        {&PHI_drivingcategory, "PHI_drivingcategory"},
        {&PHI_marketstatus, "PHI_marketstatus"},
        {&PHI_drugformmarketstatus, "PHI_drugformmarketstatus"},
        {&PHI_producttypeList, "PHI_producttypeList"},
        {&PHI_ActiveSubstanceGroup, "PHI_ActiveSubstanceGroup"},
        {&WykazLekow, "WykazLekow"},
    };
    const int count = static_cast<int>(std::size(tabele));
    // Each data set in the table gets its own provider, and one more is taken for query_: 21
    // tables make 22 providers. The extra one is the last, so providers_[i] still belongs to
    // tabele[i].
    providers_ = system_.NewProviders(count + 1);
    queryProvider_ = providers_.back();
    for (int i = 0; i < count; ++i) {
        TQelClientDataSet& ds = *tabele[i].ds;
        ds.Name = tabele[i].name;
        // WykazLekow is a second data set over the table PHI_DrugForms and has no table of its own
        // name, hence the exception.
        ds.TableName = tabele[i].name == std::string("WykazLekow") ? "PHI_DrugForms" : tabele[i].name;
        ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        ds.SetProvider(providers_[static_cast<std::size_t>(i)]);
    }
    // query_ is separate from the list, so lookups can run while the list is calculating its
    // fields, without disturbing the list's rows.
    query_.Name = "PharmindexZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(queryProvider_);

    PHI_ODCZYTY.AfterOpen = [](TQelClientDataSet& ds) {
        if (ds.FindField("CZAS"))
            ds.FieldDefByName("CZAS").DisplayFormat = "dd-mm-yyyy HH:nn";
    };
    // The calculated fields are declared here, once, before any list is opened; Oblicz then
    // supplies their values for each row.
    for (const PoleObliczane& p : kPolaObliczane)
        WykazLekow.AddField(p.name, TFieldType::ftString, p.size, TFieldKind::fkCalculated);
    WykazLekow.OnCalcFields = [this](TQelFields& fields) { Oblicz(fields); };
    WykazLekow.AfterOpen = [](TQelClientDataSet& ds) {
        // Formats are set after opening and only for columns that the statement returned.
        for (const char* name : {"PRICE", "PRICELIMIT"})
            if (ds.FindField(name)) {
                // Prices are money: two decimals.
                ds.FieldDefByName(name).DataType = TFieldType::ftCurrency;
                ds.FieldDefByName(name).DisplayFormat = "### ### ##0.00";
            }
    };
    // Every move in the list brings PHI_Drugs to the drug of the new row, so code reading
    // PHI_Drugs sees the current drug.
    WykazLekow.AfterScroll = [this](TQelClientDataSet&) { OtworzLek(); };
    // Closing the list also closes the drug shown with it. -1 marks that no drug is open, so the
    // next OtworzLek reads it anew.
    WykazLekow.AfterClose = [this](TQelClientDataSet&) {
        if (PHI_Drugs.Active())
            PHI_Drugs.Close();
        otwartyLek_ = -1;
    };
}

TdmPharmindex::~TdmPharmindex()
{
    // The handlers go first. Otherwise closing WykazLekow below would call back into this object
    // and touch PHI_Drugs in the middle of the teardown.
    WykazLekow.AfterClose = nullptr;
    WykazLekow.AfterScroll = nullptr;
    for (TQelClientDataSet* ds :
         {&WykazLekow, &PHI_ODCZYTY, &PHI_DiseasePayments, &PHI_Prescriptions, &PHI_Diseases, &PHI_Atc, &PHI_Subst,
          &PHI_Status, &PHI_CompanyList, &PHI_Drugs, &PHI_DrugForms, &PHI_Indications, &PHI_IndicationConditions,
          &PHI_ActiveComposition, &PHI_packagesafety, &PHI_pregnancycategory, &PHI_drivingcategory,
          &PHI_marketstatus, &PHI_drugformmarketstatus, &PHI_producttypeList, &PHI_ActiveSubstanceGroup, &query_}) {
        // Each data set is closed and detached from its provider before the providers are given
        // back; none may keep a pointer to a freed one.
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider*& p : providers_)
        system_.FreeProvider(p);
}

// Runs a statement on query_ and returns copies of all its rows, with columns in the order of the
// SELECT. query_ is closed before returning, so a loop over the result may itself call Wiersze or
// Klucze. A statement that opens no result gives no rows.
std::vector<std::vector<Variant>> TdmPharmindex::Wiersze(const std::string& sql, const std::vector<Variant>& params)
{
    std::vector<std::vector<Variant>> out;
    query_.QuickExecSQL(sql, {}, params);
    if (query_.Active())
        for (query_.First(); !query_.Eof(); query_.Next()) {
            std::vector<Variant> row;
            row.reserve(static_cast<std::size_t>(query_.FieldCount()));
            for (int i = 0; i < query_.FieldCount(); ++i)
                row.push_back(query_.Fields(i).Value());
            out.push_back(std::move(row));
        }
    query_.Close();
    return out;
}

void TdmPharmindex::OdczytSlownikow()
{
    // One statement fills one or two dictionaries: column 0 is the code, column 1 the text for
    // lista and column 2 the text for druga.
    struct Zrodlo {
        SlownikPharmindex* lista;
        SlownikPharmindex* druga;
        const char* sql;
    };
    const Zrodlo zrodla[] = {
        {&RefundacjaSkrot, &RefundacjaPelna,
         "SELECT PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC FROM PHI_DISEASEPAYMENTS WHERE STATUS = ? "
         "ORDER BY PAYMENTTYPEID"},
        {&WskazaniaTyp, &WskazaniaOpis,
         "SELECT DISEASEID, DISEASETYPE, DISEASE FROM PHI_DISEASES WHERE STATUS = ? ORDER BY DISEASEID"},
        {&TypyRecept, nullptr,
         "SELECT PRESCRIPTIONTYPEID, PRESCRIPTIONTYPEDESC FROM PHI_PRESCRIPTIONS WHERE STATUS = ? "
         "ORDER BY PRESCRIPTIONTYPEID"},
        {&Dostepnosc, nullptr,
         "SELECT MARKETSTATUSID, MARKETSTATUSDESCRIPTION FROM PHI_MARKETSTATUS WHERE STATUS = ? "
         "ORDER BY MARKETSTATUSID"},
    };
    for (const Zrodlo& z : zrodla) {
        z.lista->Clear();
        // druga is null for statements that select two columns; reading row[2] for them would go
        // past the end of the row.
        if (z.druga)
            z.druga->Clear();
        for (const auto& row : Wiersze(z.sql, {Variant(kAktywny)})) {
            const std::string code = TekstWartosci(row[0]);
            z.lista->Add(code, TekstWartosci(row[1]));
            if (z.druga)
                z.druga->Add(code, TekstWartosci(row[2]));
        }
    }
    // These texts are fixed here and not read from the database. Their codes are matched against
    // the DiseaseType part of a reimbursement line in RefundacjaPakietu.
    WskazaniaTypuOpis.Clear();
    WskazaniaTypuOpis.Add("0", "Wskazanie nieaktywne");
    WskazaniaTypuOpis.Add("1", "Wskazania rejestracyjne");
    WskazaniaTypuOpis.Add("2", "Zakres wskazań objętych refundacją");
    WskazaniaTypuOpis.Add("3", "Wskazania pozarejestracyjne");
    // The three dictionaries are keyed by the same PREGNANCYCATEGORYID. CiazaOpis also supplies
    // the texts for lactation and for the three trimesters.
    CiazaKody.Clear();
    CiazaOpis.Clear();
    CiazaRanking.Clear();
    for (const auto& row : Wiersze("SELECT PREGNANCYCATEGORYID, PREGNANCYCATEGORYCODE, PREGNANCYCATEGORYNOTES, RANKING "
                                   "FROM PHI_PREGNANCYCATEGORY WHERE STATUS = ? ORDER BY PREGNANCYCATEGORYID",
                                   {Variant(kAktywny)})) {
        const std::string code = TekstWartosci(row[0]);
        CiazaKody.Add(code, TekstWartosci(row[1]));
        CiazaOpis.Add(code, TekstWartosci(row[2]));
        CiazaRanking.Add(code, TekstWartosci(row[3]));
    }
    // This statement has no STATUS condition, unlike the others here, so driving categories are
    // loaded whatever their status.
    Pojazdy.Clear();
    for (const auto& row : Wiersze("SELECT DRIVINGCATEGORYID, DRIVINGCATEGORYNAME FROM PHI_DRIVINGCATEGORY "
                                   "ORDER BY DRIVINGCATEGORYID",
                                   {}))
        Pojazdy.Add(TekstWartosci(row[0]), TekstWartosci(row[1]));

    // PHI_Atc stays open after this, because KodyATC reads its rows directly. The atc_ map built
    // below serves OpisKoduATC, which needs each code's name and parent.
    PHI_Atc.Close();
    PHI_Atc.CommandText = "SELECT ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT FROM PHI_ATC WHERE STATUS = ? ORDER BY ATCCODE";
    PHI_Atc.Params = {Variant(kAktywny)};
    PHI_Atc.Open();
    atc_.clear();
    const int code = PHI_Atc.FieldIndex("ATCCODE"), name = PHI_Atc.FieldIndex("ATCNAME"),
              parent = PHI_Atc.FieldIndex("ATCPARENT");
    // Codes and parents are both trimmed. A parent padded with spaces would not be found as a key,
    // and the chain of names would break off there.
    for (int i = 0; i < PHI_Atc.RecordCount(); ++i)
        atc_.emplace(Trim(TekstWartosci(PHI_Atc.ValueAt(i, code))),
                     Atc{TekstWartosci(PHI_Atc.ValueAt(i, name)), Trim(TekstWartosci(PHI_Atc.ValueAt(i, parent)))});
}

std::vector<TdmPharmindex::KodATC> TdmPharmindex::KodyATC()
{
    std::vector<KodATC> out;
    // Before OdczytSlownikow has opened PHI_Atc there is nothing to read, and the caller gets an
    // empty vector.
    if (!PHI_Atc.Active())
        return out;
    const int code = PHI_Atc.FieldIndex("ATCCODE"), name = PHI_Atc.FieldIndex("ATCNAME"),
              level = PHI_Atc.FieldIndex("ATCLEVEL");
    out.reserve(static_cast<std::size_t>(PHI_Atc.RecordCount()));
    for (int i = 0; i < PHI_Atc.RecordCount(); ++i)
        out.push_back({Trim(TekstWartosci(PHI_Atc.ValueAt(i, code))), TekstWartosci(PHI_Atc.ValueAt(i, name)),
                       TekstWartosci(PHI_Atc.ValueAt(i, level))});
    return out;
}

// ---- opening the list ------------------------------------------------------

void TdmPharmindex::OtworzWykaz(const std::string& where, const std::vector<Variant>& params)
{
    // All ways of opening the list end here. The condition is put into the statement as text and
    // must name columns through the alias f; its values go in params, in the order of the "?"
    // marks. Closing also closes PHI_Drugs through AfterClose.
    WykazLekow.Close();
    // The caches are emptied before Open, since calculating the new rows fills them again. firmy_
    // is kept, so producers already read are not asked for again by the next list.
    pakiety_.clear();
    leki_.clear();
    WykazLekow.CommandText = std::string("SELECT ") + kKolumnyWykazu + " FROM PHI_DRUGFORMS f WHERE " + where +
                             kKolejnosc;
    WykazLekow.Params = params;
    WykazLekow.Open();
    WykazLekow.First();
}

void TdmPharmindex::WykazLekowOtworz(const std::string& packageId)
{
    // The package key is a number; any other text finds no package.
    std::int64_t key = 0;
    const Variant v(Trim(packageId));
    if (!v.TryAsInteger(key))
        OtworzWykaz(kNicNiePasuje, {});
    else
        OtworzWykaz("f.PACKAGEID = ?", {Variant(key)});
}

// Lists the packages that share one EQUIVALENTGROUPID.
void TdmPharmindex::WykazLekowOtworz(std::int64_t rownowazne)
{
    OtworzWykaz("f.EQUIVALENTGROUPID = ?", {Variant(rownowazne)});
}

// Reads the first column of a statement as keys. An empty vector means that nothing was found,
// while nullopt means more than kNajwiecejLekow keys; callers must treat the two differently.
std::optional<std::vector<std::int64_t>> TdmPharmindex::Klucze(const std::string& sql,
                                                               const std::vector<Variant>& params)
{
    std::vector<std::int64_t> out;
    query_.QuickExecSQL(sql, {}, params);
    if (query_.Active())
        for (query_.First(); !query_.Eof() && static_cast<int>(out.size()) <= kNajwiecejLekow; query_.Next())
            out.push_back(LiczbaWartosci(query_.Fields(0).Value()));
    query_.Close();
    if (static_cast<int>(out.size()) > kNajwiecejLekow)
        return std::nullopt;
    return out;
}

// Chooses the condition by what Klucze found. Keys 5 and 9 give "f.DRUGID IN (?, ?)" with those
// two values, no keys give a condition that nothing meets, and nullopt falls back to the exists
// text. That text must refer to the package as f, and params must match its marks.
TdmPharmindex::Warunek TdmPharmindex::LekiWarunku(const std::optional<std::vector<std::int64_t>>& leki,
                                                  const std::string& exists, const std::vector<Variant>& params)
{
    // The drugs are found first in their own small tables and the packages
    // taken by their drug key; a very wide choice is asked of every package.
    if (!leki)
        return {exists, params};
    if (leki->empty())
        return {kNicNiePasuje, {}};
    return {"f.DRUGID IN (" + Lista(*leki) + ")", Wartosci(*leki)};
}

void TdmPharmindex::WykazLekowOtworz(const TQelOpenDataObject& warunki)
{
    // Closed before the conditions are looked at, so a call that turns out to have none leaves the
    // list closed instead of showing the previous choice.
    WykazLekow.Close();
    // A field missing from the request reads as empty text, which below means that the condition
    // is not asked for.
    auto tekst = [&warunki](const char* name) {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    auto tak = [&warunki](const char* name) {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f && !f->Value().IsNull() && f->AsBoolean();
    };
    // The two vectors grow together: each condition that has "?" marks must add its values
    // straight away and in the same order, because parameters are matched by position in the
    // joined text.
    std::vector<std::string> conditions;
    std::vector<Variant> params;
    if (const std::string status = tekst("Status_produktu"); !status.empty()) {
        conditions.push_back("f.STATUS = ?");
        params.emplace_back(status);
    }
    if (const std::string nazwa = UpperCase(tekst("Nazwa_produktu")); !nazwa.empty()) {
        const std::string poNazwie = "(f.DRUGSHORTNAME CONTAINING ? OR f.DRUGFULLNAME CONTAINING ?)";
        const TQelOpenDataField* trybField = warunki.FindField("TrybSzukania");
        // Mode 1 searches by substance, mode 2 by name or substance, and any other value, or a
        // missing field, by name alone.
        const std::int64_t tryb = trybField ? trybField->AsInteger() : 0;
        if (tryb == 1 || tryb == 2) {
            auto leki = Klucze("SELECT SUBSTID FROM PHI_SUBST WHERE STATUS = ? AND SUBSTNAME CONTAINING ?",
                               {Variant(kAktywny), Variant(nazwa)});
            // Substance keys are exchanged for drug keys. An empty result skips this step and
            // stays empty, so nothing matches; nullopt skips it too, and LekiWarunku then uses the
            // EXISTS form.
            if (leki && !leki->empty())
                leki = Klucze("SELECT DISTINCT DRUGID FROM PHI_SKLADNIKI WHERE SUBSTID IN (" + Lista(*leki) + ")",
                              Wartosci(*leki));
            Warunek skladnik = LekiWarunku(
                leki,
                "EXISTS (SELECT 1 FROM PHI_SKLADNIKI k JOIN PHI_SUBST s ON s.SUBSTID = k.SUBSTID "
                "WHERE k.DRUGID = f.DRUGID AND s.STATUS = ? AND s.SUBSTNAME CONTAINING ?)",
                {Variant(kAktywny), Variant(nazwa)});
            if (tryb == 1) {
                conditions.push_back(skladnik.sql);
                params.insert(params.end(), skladnik.params.begin(), skladnik.params.end());
            } else {
                // The outer brackets keep the OR together when the conditions are joined with AND.
                // If no substance was found, the name half can still match, so the list is not
                // treated as empty.
                conditions.push_back("(" + poNazwie + " OR " + skladnik.sql + ")");
                // The name is bound twice, once for each column in poNazwie, and before the
                // substance values, as the marks stand in the text.
                params.insert(params.end(), {Variant(nazwa), Variant(nazwa)});
                params.insert(params.end(), skladnik.params.begin(), skladnik.params.end());
            }
        } else {
            conditions.push_back(poNazwie);
            params.insert(params.end(), {Variant(nazwa), Variant(nazwa)});
        }
    }
    if (const std::string atc = UpperCase(tekst("ATC_produktu")); !atc.empty()) {
        // The code is matched from its start, so "A10" also finds drugs with "A10BA02".
        Warunek kod = LekiWarunku(
            Klucze("SELECT DISTINCT DRUGID FROM PHI_DRUG_ATC WHERE ATCCODE STARTING WITH ?", {Variant(atc)}),
            "EXISTS (SELECT 1 FROM PHI_DRUG_ATC a WHERE a.DRUGID = f.DRUGID AND a.ATCCODE STARTING WITH ?)",
            {Variant(atc)});
        conditions.push_back(kod.sql);
        params.insert(params.end(), kod.params.begin(), kod.params.end());
    }
    if (tak("Refundowane"))
        conditions.push_back("f.ISREIMBURSED > 0");
    if (tak("DlaSeniora"))
        conditions.push_back("f.SENIOR = 'T'");
    if (tak("Ciaza"))
        conditions.push_back("f.CIAZA = 'T'");
    if (conditions.empty())
        return;
    // A condition nothing meets: the list opens empty without reading the packages.
    if (std::find(conditions.begin(), conditions.end(), kNicNiePasuje) != conditions.end()) {
        // The values gathered so far are left out, because this condition has no marks to bind
        // them to. The comparison above is with whole conditions, so the same text inside the OR
        // of mode 2 does not lead here.
        OtworzWykaz(kNicNiePasuje, {});
        return;
    }
    OtworzWykaz(JoinStrings(conditions, " AND "), params);
}

// Keeps PHI_Drugs on the drug of the list's current row. It runs after each scroll, and
// RefundacjaPakietu calls it as well before reading the drug.
void TdmPharmindex::OtworzLek()
{
    if (!WykazLekow.Active() || WykazLekow.IsEmpty()) {
        if (PHI_Drugs.Active())
            PHI_Drugs.Close();
        otwartyLek_ = -1;
        return;
    }
    const std::int64_t drug = LiczbaWartosci(WykazLekow.FieldByName("DRUGID").Value());
    // Neighbouring rows are often packages of one drug; moving between them costs no new read.
    if (drug == otwartyLek_ && PHI_Drugs.Active())
        return;
    PHI_Drugs.Close();
    PHI_Drugs.CommandText = "SELECT * FROM PHI_DRUGS WHERE DRUGID = ?";
    PHI_Drugs.Params = {Variant(drug)};
    PHI_Drugs.Open();
    // Set after Open has succeeded. If Open throws, PHI_Drugs is not active and the test above
    // lets the next call try again.
    otwartyLek_ = drug;
}

// ---- the list's descriptions ------------------------------------------------

void TdmPharmindex::Doczytaj(std::int64_t packageId)
{
    // Reads descriptions for the asked package and the rows after it, so that Oblicz does not
    // query row by row. With 250 different packages calculated from the top, the reads start at
    // rows 0, 100 and 200: three rounds instead of 250.
    std::vector<std::int64_t> packages, drugs;
    const int fPackage = WykazLekow.FieldIndex("PACKAGEID"), fDrug = WykazLekow.FieldIndex("DRUGID");
    const int n = WykazLekow.Active() ? WykazLekow.RecordCount() : 0;
    int start = -1;
    for (int i = 0; i < n && start < 0; ++i)
        if (LiczbaWartosci(WykazLekow.ValueAt(i, fPackage)) == packageId)
            start = i;
    // Takes a package or drug once, and only if it is not cached yet. Because of this the window
    // counts packages still to be read, not rows passed.
    auto add = [&](std::int64_t package, std::int64_t drug) {
        if (!pakiety_[package].loaded && std::find(packages.begin(), packages.end(), package) == packages.end())
            packages.push_back(package);
        if (!leki_.count(drug) && std::find(drugs.begin(), drugs.end(), drug) == drugs.end())
            drugs.push_back(drug);
    };
    if (start < 0) {
        // The row could not be found in the list, so its drug is not known here. -1 stands in its
        // place and is removed below, before any statement is built.
        add(packageId, -1);
    } else {
        for (int i = start; i < n && static_cast<int>(packages.size()) < kOknoDoczytania; ++i)
            add(LiczbaWartosci(WykazLekow.ValueAt(i, fPackage)), LiczbaWartosci(WykazLekow.ValueAt(i, fDrug)));
    }
    drugs.erase(std::remove(drugs.begin(), drugs.end(), -1), drugs.end());
    // Marked as loaded whether or not the tables have a row for them. A package without safety
    // data would otherwise start a new read each time its row is calculated.
    for (std::int64_t p : packages)
        pakiety_[p].loaded = true;
    if (!packages.empty()) {
        for (const auto& row : Wiersze("SELECT PACKAGEID, PREGNANCYID, TRIMESTER1ID, TRIMESTER2ID, TRIMESTER3ID, "
                                       "LACTATIONID, DRIVINGID FROM PHI_PACKAGESAFETY WHERE PACKAGEID IN (" +
                                           Lista(packages) + ")",
                                       Wartosci(packages))) {
            DanePakietu& d = pakiety_[LiczbaWartosci(row[0])];
            // If a package has several rows, the first one read is kept. The flag also tells
            // Oblicz a missing row from one whose categories are 0.
            if (d.safety)
                continue;
            d.safety = true;
            d.pregnancy = LiczbaWartosci(row[1]);
            d.trimester1 = LiczbaWartosci(row[2]);
            d.trimester2 = LiczbaWartosci(row[3]);
            d.trimester3 = LiczbaWartosci(row[4]);
            d.lactation = LiczbaWartosci(row[5]);
            d.driving = LiczbaWartosci(row[6]);
        }
        // The status comes before the keys, because "STATUS = ?" stands before the IN list in the
        // statement.
        std::vector<Variant> params{Variant(kAktywny)};
        const auto keys = Wartosci(packages);
        params.insert(params.end(), keys.begin(), keys.end());
        for (const auto& row : Wiersze("SELECT PACKAGEID, MARKETSTATUSID FROM PHI_DRUGFORMMARKETSTATUS "
                                       "WHERE STATUS = ? AND PACKAGEID IN (" +
                                           Lista(packages) + ")",
                                       params)) {
            DanePakietu& d = pakiety_[LiczbaWartosci(row[0])];
            // A negative value means that no market status has been stored yet, so the first row
            // read for the package wins.
            if (d.marketStatus < 0)
                d.marketStatus = LiczbaWartosci(row[1]);
        }
    }
    if (drugs.empty())
        return;
    // Indexing creates an empty entry for each drug, so one that PHI_DRUGS does not have also
    // counts as known and is not requested again.
    for (std::int64_t d : drugs)
        leki_[d];
    std::vector<std::int64_t> producers;
    for (const auto& row :
         Wiersze("SELECT DRUGID, DRUGPRODID, DRUGATC FROM PHI_DRUGS WHERE DRUGID IN (" + Lista(drugs) + ")",
                 Wartosci(drugs))) {
        DaneLeku& lek = leki_[LiczbaWartosci(row[0])];
        lek.prodId = LiczbaWartosci(row[1]);
        lek.atc.clear();
        // DRUGATC holds one code per line. "A10BA02\r\nA10BD07\r\n" gives two codes; the empty
        // piece after the last break is skipped.
        for (const std::string& line : SplitString(ReplaceAllText(TekstWartosci(row[2]), "\r", ""), "\n"))
            if (!Trim(line).empty())
                lek.atc.push_back(Trim(line));
        // A producer is asked for once: not when it is 0, already cached, known to be missing, or
        // already taken in this round.
        if (lek.prodId != 0 && !firmy_.count(lek.prodId) && !brakFirmy_.count(lek.prodId) &&
            std::find(producers.begin(), producers.end(), lek.prodId) == producers.end())
            producers.push_back(lek.prodId);
    }
    std::vector<Variant> params{Variant(kAktywny)};
    const auto keys = Wartosci(drugs);
    params.insert(params.end(), keys.begin(), keys.end());
    for (const auto& row : Wiersze("SELECT k.DRUGID, s.SUBSTID, s.SUBSTNAME FROM PHI_SKLADNIKI k "
                                   "JOIN PHI_SUBST s ON s.SUBSTID = k.SUBSTID WHERE s.STATUS = ? AND k.DRUGID IN (" +
                                       Lista(drugs) + ") ORDER BY k.DRUGID, s.SUBSTNAME",
                                   params)) {
        // Builds one "id=name" line per substance, without a break after the last one. The
        // statement's ORDER BY puts the names of a drug in alphabetical order.
        DaneLeku& lek = leki_[LiczbaWartosci(row[0])];
        if (!lek.skladniki.empty())
            lek.skladniki += "\n";
        lek.skladniki += TekstWartosci(row[1]) + "=" + TekstWartosci(row[2]);
    }
    if (producers.empty())
        return;
    // The columns are needed by name here, and Wiersze returns them only by position, so query_ is
    // used directly and must be closed at the end.
    query_.QuickExecSQL("SELECT * FROM PHI_COMPANYLIST WHERE DRUGPRODID IN (" + Lista(producers) + ")", {},
                        Wartosci(producers));
    if (query_.Active()) {
        const int fProd = query_.FieldIndex("DRUGPRODID");
        for (query_.First(); !query_.Eof(); query_.Next()) {
            const std::int64_t prod = LiczbaWartosci(query_.Fields(fProd).Value());
            if (firmy_.count(prod))
                continue;
            Firma& firma = firmy_[prod];
            for (const char* name : kPolaFirmy)
                if (DataSetField* f = query_.FindField(name))
                    firma.pola[name] = f->Value();
        }
    }
    query_.Close();
    // Producers with no company row are remembered, so that other drugs of theirs do not cause the
    // same fruitless query.
    for (std::int64_t p : producers)
        if (!firmy_.count(p))
            brakFirmy_.insert(p);
}

// Climbs from a code to its ancestors and puts each name in front, so the most general group comes
// first and the code's own name last. A code that is not in atc_ gives just the code and the
// arrow.
std::string TdmPharmindex::OpisKoduATC(const std::string& code) const
{
    std::vector<std::string> names;
    std::string current = code;
    // The limit of 16 levels ends the climb if the parents in the table form a loop; a code that
    // is its own parent is stopped below after its name has been taken once.
    for (int depth = 0; depth < 16 && !current.empty(); ++depth) {
        const auto it = atc_.find(current);
        if (it == atc_.end())
            break;
        names.insert(names.begin(), it->second.name);
        if (it->second.parent == current)
            break;
        current = it->second.parent;
    }
    return code + " --> " + JoinStrings(names, "; ");
}

// Fills the calculated fields of one row from the caches and dictionaries. Queries run only if the
// row's package or drug is not cached yet.
void TdmPharmindex::Oblicz(TQelFields& f)
{
    const std::int64_t package = f.IntOf("PACKAGEID");
    const std::int64_t drug = f.IntOf("DRUGID");
    if (!pakiety_[package].loaded || !leki_.count(drug))
        Doczytaj(package);
    const DanePakietu& pakiet = pakiety_[package];
    const DaneLeku& lek = leki_[drug];

    Ustaw(f, "Skladniki", lek.skladniki);
    // find is used instead of indexing, because an empty entry created here would make Doczytaj
    // believe that the producer had been read.
    const auto firma = firmy_.find(lek.prodId);
    for (const char* name : kPolaFirmy) {
        std::string value;
        if (firma != firmy_.end()) {
            const auto it = firma->second.pola.find(name);
            if (it != firma->second.pola.end())
                value = TekstWartosci(it->second);
        }
        // The company column DRUGPRODNAME goes to the field declared as DrugProdName; the other
        // names are the same on both sides.
        Ustaw(f, name == std::string("DRUGPRODNAME") ? "DrugProdName" : name, value);
    }
    std::vector<std::string> opisy;
    for (const std::string& code : lek.atc)
        opisy.push_back(OpisKoduATC(code));
    Ustaw(f, "OpisATC", JoinStrings(opisy, "\n\n"));

    const std::string ref = f.IntOf("ISREIMBURSED") > 0 ? "REF" : "";
    // The senior and pregnancy marks are a single space when not set. The test with Trim below
    // keeps such blanks out of the joined text: a reimbursed drug for seniors that is not narcotic
    // gives "REF, S".
    const std::string senior = Trim(f.TextOf("SENIOR")) == "T" ? "S" : " ";
    const std::string ciaza = Trim(f.TextOf("CIAZA")) == "T" ? "C" : " ";
    std::string nar;
    if (f.IntOf("ISNARCPSYCH") < 1) {
        Ustaw(f, "OpisNarkotyku", "Lek nie znajduje się na liście leków narkotycznych lub psychotropowych");
    } else {
        nar = "NAR";
        Ustaw(f, "OpisNarkotyku", "Lek ZNAJDUJE SIĘ na liście leków narkotycznych lub psychotropowych");
    }
    Ustaw(f, "WskaznikRefundacji", ref);
    Ustaw(f, "WskaznikNarkotyku", nar);
    Ustaw(f, "WskaznikSeniora", senior);
    Ustaw(f, "WskaznikCiazy", ciaza);
    std::vector<std::string> razem;
    for (const std::string& w : {ref, nar, senior, ciaza})
        if (!Trim(w).empty())
            razem.push_back(w);
    Ustaw(f, "WskaznikiRazem", JoinStrings(razem, ", "));
    Ustaw(f, "DopDawkaDob", f.TextOf("DDDDOSE") + " " + f.TextOf("DDDUNIT"));

    const std::int64_t typ = f.IntOf("PRESCRIPTIONTYPEID");
    Ustaw(f, "OpisTypuRecepty", typ == 0 ? std::string("Produkt dostępny bez recepty") : TypyRecept.Value(typ));
    // Without a safety row the category numbers were never read, so the texts are left blank
    // instead of being looked up by a default number.
    Ustaw(f, "OpisPojazdu", pakiet.safety ? Pojazdy.Value(pakiet.driving) : std::string());
    Ustaw(f, "OpisLaktacji", pakiet.safety ? CiazaOpis.Value(pakiet.lactation) : std::string());
    Ustaw(f, "OpisCiazy", pakiet.safety ? CiazaOpis.Value(pakiet.pregnancy) : std::string());
    Ustaw(f, "OpisTrymestr1", pakiet.safety ? CiazaOpis.Value(pakiet.trimester1) : std::string());
    Ustaw(f, "OpisTrymestr2", pakiet.safety ? CiazaOpis.Value(pakiet.trimester2) : std::string());
    Ustaw(f, "OpisTrymestr3", pakiet.safety ? CiazaOpis.Value(pakiet.trimester3) : std::string());
    Ustaw(f, "OpisDostepnosci", pakiet.marketStatus >= 0 ? Dostepnosc.Value(pakiet.marketStatus) : std::string());

    const std::string nazwa = TekstBezZnacznikow(f.TextOf("DRUGFULLNAME"));
    const std::string postac = f.TextOf("DRUGFORM"), dawka = f.TextOf("DRUGDOSAGE");
    Ustaw(f, "DRUGFULLNAME_txt", nazwa);
    // nazwa has already been stripped, so only the added part goes through the cleaning; a second
    // pass could unescape the name twice.
    Ustaw(f, "OpisProduktu", nazwa + TekstBezZnacznikow(", postać : " + postac + ", dawka : " + dawka +
                                                        ", opakowanie : " + f.TextOf("DRUGPACKAGE")));
    const std::string doRecepty = nazwa + ", " + TekstBezZnacznikow(postac);
    Ustaw(f, "DoReceptyNazwa", doRecepty);
    // A dosage of "-" means that there is none to print, and the prescription text then ends with
    // the form.
    Ustaw(f, "DoReceptyOpis", Trim(dawka) == "-" ? doRecepty : doRecepty + ", " + TekstBezZnacznikow(dawka));
}

// ---- reimbursement -----------------------------------------------------------

std::vector<WierszRefundacji> TdmPharmindex::RefundacjaPakietu()
{
    // Gives one entry per line of the current package's PAYMENTDISEASE. The result is empty if the
    // list is closed or has no rows, or if the package is not reimbursed.
    std::vector<WierszRefundacji> out;
    if (!WykazLekow.Active() || WykazLekow.IsEmpty() ||
        LiczbaWartosci(WykazLekow.FieldByName("ISREIMBURSED").Value()) < 1)
        return out;
    const std::string text = ReplaceAllText(TekstWartosci(WykazLekow.FieldByName("PAYMENTDISEASE").Value()), "\r", "");
    for (const std::string& line : SplitString(text, "\n")) {
        if (Trim(line).empty())
            continue;
        const CzesciRefundacji c = RozbierzLinieRefundacji(line);
        WierszRefundacji w;
        w.PaymentTypeId = c.PaymentTypeId;
        w.KodOdplatnosci = RefundacjaSkrot.Value(c.PaymentTypeId);
        w.OpisOdplatnosci = RefundacjaPelna.Value(c.PaymentTypeId);
        w.DiseaseId = c.DiseaseId;
        // The indication is read by its key without a STATUS condition, so one that is no longer
        // active still gets its name and description. If there is no such row, both stay empty.
        const auto rows =
            Wiersze("SELECT DISEASE, DISEASEDESC FROM PHI_DISEASES WHERE DISEASEID = ?", {Variant(c.DiseaseId)});
        if (!rows.empty()) {
            w.Disease = TekstWartosci(rows[0][0]);
            w.DiseaseDesc = TekstWartosci(rows[0][1]);
        }
        // For this DiseaseId the drug's own DRUGDESCINDICATION is added after a blank line.
        // OtworzLek makes sure that PHI_Drugs holds the drug of the current row before it is read.
        if (c.DiseaseId == 74) {
            OtworzLek();
            std::string zarejestrowane;
            if (PHI_Drugs.Active() && !PHI_Drugs.IsEmpty())
                zarejestrowane = TekstWartosci(PHI_Drugs.FieldByName("DRUGDESCINDICATION").Value());
            w.DiseaseDesc += "\n\n" + zarejestrowane;
        }
        // Done after the drug's text has been added, so that escaped brackets are turned back in
        // both parts.
        w.DiseaseDesc = ReplaceAllText(ReplaceAllText(w.DiseaseDesc, "&lt;", "<"), "&gt;", ">");
        w.CenaPac = c.CenaPac;
        w.DiseaseType = c.DiseaseType;
        w.DiseaseTypeOpis = WskazaniaTypuOpis.Value(c.DiseaseType);
        w.Age = c.Age;
        out.push_back(std::move(w));
    }
    return out;
}

void TdmPharmindex::DefiniujRefundacje(TQelClientDataSet& refundacja)
{
    // Closed and cleared first, so that defining the same data set again does not add the fields a
    // second time. The names and types must agree with what WypelnijRefundacje writes.
    refundacja.Close();
    refundacja.ClearFieldDefs();
    refundacja.AddField("PaymentTypeId", TFieldType::ftInteger);
    refundacja.AddField("KodOdplatnosci", TFieldType::ftString, 3);
    refundacja.AddField("OpisOdplatnosci", TFieldType::ftString, 50);
    refundacja.AddField("DiseaseId", TFieldType::ftInteger);
    refundacja.AddField("Disease", TFieldType::ftString, 255);
    refundacja.AddField("DiseaseDesc", TFieldType::ftMemo);
    refundacja.AddField("DiseaseType", TFieldType::ftInteger);
    refundacja.AddField("DiseaseTypeOpis", TFieldType::ftString, 255);
    refundacja.AddField("CenaPac", TFieldType::ftCurrency);
    refundacja.AddField("Age", TFieldType::ftInteger);
    refundacja.CreateDataSet();
    refundacja.FieldDefByName("CenaPac").DisplayFormat = "### ### ##0.00";
    refundacja.SetLogChanges(false);
}

void TdmPharmindex::WypelnijRefundacje(TQelClientDataSet& refundacja, const std::vector<WierszRefundacji>& wiersze)
{
    // A data set that is already open is reused as it stands, so it must have been created with
    // the fields of DefiniujRefundacje.
    if (!refundacja.Active())
        DefiniujRefundacje(refundacja);
    // The change log is turned off before the rows are emptied and added, so this refilling is not
    // recorded as edits.
    refundacja.SetLogChanges(false);
    refundacja.EmptyDataSet();
    for (const WierszRefundacji& w : wiersze) {
        refundacja.Append();
        refundacja.FieldByName("PaymentTypeId").SetAsInteger(w.PaymentTypeId);
        refundacja.FieldByName("KodOdplatnosci").SetAsString(w.KodOdplatnosci);
        refundacja.FieldByName("OpisOdplatnosci").SetAsString(w.OpisOdplatnosci);
        refundacja.FieldByName("DiseaseId").SetAsInteger(w.DiseaseId);
        refundacja.FieldByName("Disease").SetAsString(w.Disease);
        refundacja.FieldByName("DiseaseDesc").SetAsString(w.DiseaseDesc);
        refundacja.FieldByName("DiseaseType").SetAsInteger(w.DiseaseType);
        refundacja.FieldByName("DiseaseTypeOpis").SetAsString(w.DiseaseTypeOpis);
        refundacja.FieldByName("CenaPac").SetAsFloat(w.CenaPac);
        refundacja.FieldByName("Age").SetAsInteger(w.Age);
        refundacja.Post();
    }
    // After the appends the cursor stands on the last row; the first is made current for display.
    // With no entries there is no row to move to.
    if (!refundacja.IsEmpty())
        refundacja.First();
}

} // namespace qel
