/*
 * Builds parameterised SELECTs over the KomunikacjaNFZ table, opens them as lists or as one
 * editable message, and writes the header and provider data of a payer message into XML. Filters
 * are gathered in WarunekKomunikatow, which keeps the SQL text and its values in step until
 * QuickExecSQL runs them. The constructor gives each member dataset its own provider. A message is
 * opened or started as new, then saved or cancelled, and saves and deletions reach the database
 * inside a transaction. The header methods take their settings from the context or the running
 * program, and share query_ with the key generator for short look-ups.
 */
#include "dKomunikacjaNFZ.h"

#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "OdczytyMiesiaca.h"
#include "RegisterSupport.h"
#include "dSystem.h"
#include "oXML.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace qel {

namespace {

using Lines = std::vector<std::string>;

// The columns of the filtered list and of the list by invoice.
const char* const kKolumnyWykazu =
    "SELECT K.KLUCZ, K.TYP, K.KIERUNEK, K.NUMER, K.DATA_WYSLANIA, K.OKRES_OD, K.OKRES_DO, K.ROK, K.MIESIAC, "
    "K.UMOWA_NFZ, K.ID_SPRAW, K.XML, K.KLUCZ_DOD, K.NAZWAPLIKU, K.ADRESMAIL, K.NUMER_POTW_PRZES, "
    "K.RODZAJ_NALICZEN";
// Differs from the columns above in leaving out K.XML, so the message bodies are not fetched, and
// in adding K.ZEROWANIE_KOLEJEK. Code that needs the body has to open the message itself or use
// the other list.
const char* const kKolumnyOkresu =
    "SELECT K.KLUCZ, K.TYP, K.KIERUNEK, K.NUMER, K.DATA_WYSLANIA, K.OKRES_OD, K.OKRES_DO, K.ROK, K.MIESIAC, "
    "K.UMOWA_NFZ, K.ID_SPRAW, K.KLUCZ_DOD, K.NAZWAPLIKU, K.ADRESMAIL, K.NUMER_POTW_PRZES, K.RODZAJ_NALICZEN, "
    "K.ZEROWANIE_KOLEJEK";
const char* const kZKomunikacji = "FROM KomunikacjaNFZ K";

// The settings getters return a reference, so the fallback list must outlive the call; a static
// local does, and is built on first use.
const TQelParamList& EmptyList()
{
    static const TQelParamList empty;
    return empty;
}

// "?, ?, ..." for the letters.
std::string Placeholders(std::size_t count)
{
    std::string out;
    // A count of 3 gives "?, ?, ?". A count of 0 gives an empty text, which would make "IN ()",
    // not valid SQL, so AddKindFilter handles an empty list before it gets here.
    for (std::size_t i = 0; i < count; ++i)
        out += i ? ", ?" : "?";
    return out;
}

std::vector<Variant> Letters(const std::vector<std::string>& letters)
{
    std::vector<Variant> out;
    for (const std::string& l : letters)
        out.emplace_back(l);
    return out;
}

// The kind filter over the letters: strict (one of them) or wide (one of
// them or no kind). No letters: nothing passes the strict one.
void AddKindFilter(WarunekKomunikatow& w, const std::vector<std::string>& letters, bool strict)
{
    // "1 = 0" has no placeholder and Letters then returns no values, so text and values still
    // match. In the wide form the same text leaves just the rows without a kind: "(1 = 0 OR
    // K.RODZAJ_NALICZEN IS NULL)".
    const std::string oneOf =
        letters.empty() ? std::string("1 = 0") : "K.RODZAJ_NALICZEN IN (" + Placeholders(letters.size()) + ")";
    if (strict)
        w.Add(oneOf, Letters(letters));
    else
        w.Add("(" + oneOf + " OR K.RODZAJ_NALICZEN IS NULL)", Letters(letters));
}

// An empty Kierunek or Typ means no filter on that column, not a search for empty values. Both
// list openers with filters use this, so they treat the two settings alike.
void AddDirectionAndKind(WarunekKomunikatow& w, const TQelOpenDataObject& o)
{
    if (const std::string kierunek = o.TextOf("Kierunek"); !kierunek.empty())
        w.Add("K.KIERUNEK = ?", {Variant(kierunek)});
    if (const std::string typ = o.TextOf("Typ"); !typ.empty())
        w.Add("K.TYP = ?", {Variant(typ)});
}

bool Editing(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// A closed dataset, one without rows and a missing column all give the same empty text, so the
// caller cannot tell these cases apart from an empty value.
std::string TextOrEmpty(TQelClientDataSet& ds, const char* field)
{
    if (!ds.Active() || ds.IsEmpty())
        return {};
    DataSetField* f = ds.FindField(field);
    return f ? Trim(f->AsString()) : std::string();
}

} // namespace

// ---- conditions -------------------------------------------------------------

void WarunekKomunikatow::Add(const std::string& condition, std::vector<Variant> values)
{
    // The placeholders are positional: the n-th "?" of the whole text takes the n-th element of
    // Params. A condition and its values must therefore be added in one call, with the values in
    // the order of its question marks.
    AddCondition(Sql, condition);
    for (Variant& v : values)
        Params.push_back(std::move(v));
}

// Without conditions the line is empty and the SELECT covers the whole table.
std::string WarunekKomunikatow::Where() const { return Sql.empty() ? std::string() : "WHERE " + Sql; }

std::vector<std::string> LiteryRodzajuDanych(const std::string& rodzajDanych)
{
    // A letter is one character (one UTF-8 sequence) with a quote on each side.
    std::vector<std::string> out;
    // For "'M', 'A'" the quote at 0 gives start 1 and end 2, where the closing quote stands, so
    // "M" is taken and the search goes on from 3. The next quote, at 5, gives "A" in the same way.
    std::size_t i = 0;
    while ((i = rodzajDanych.find('\'', i)) != std::string::npos) {
        const std::size_t start = i + 1;
        if (start >= rodzajDanych.size())
            break;
        std::size_t end = start + 1;
        // Continuation bytes of UTF-8 have 10 as their top two bits, which the mask 0xC0 compares
        // with 0x80. A two-byte letter such as "Ł" thus moves end from start + 1 to start + 2 and
        // is cut out whole.
        while (end < rodzajDanych.size() && (static_cast<unsigned char>(rodzajDanych[end]) & 0xC0) == 0x80)
            ++end;
        if (end < rodzajDanych.size() && rodzajDanych[end] == '\'' && rodzajDanych[start] != '\'' &&
            rodzajDanych[start] != ' ') {
            out.push_back(rodzajDanych.substr(start, end - start));
            i = end + 1;
        } else {
            // After a mismatch the search resumes right behind the opening quote, not behind the
            // text looked at, so the next quote is tried as an opening one. As start is past the
            // quote just found, the loop moves forward each time and ends.
            i = start;
        }
    }
    return out;
}

std::int64_t KluczUmowyNFZ(const std::string& umowaNFZ)
{
    // The token is cut from a copy because the argument is const. The callers filter only by a key
    // above 0, so a contract text that is not a number lists all contracts, not none.
    std::string text = umowaNFZ;
    return StrToIntDef(CutToken(text, ";"), 0);
}

std::string WzorzecZawiera(const std::string& text)
{
    std::string out = "%";
    // Escaping in a single pass keeps the added backslashes from being escaped again: "a_1%"
    // becomes "%a\_1\%%". The escape character must stay the one named in the ESCAPE clause of the
    // file name search. An empty text would give "%%", which matches every non-null name, so the
    // caller skips the search for it.
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_')
            out += '\\';
        out += c;
    }
    return out + "%";
}

// ---- the module ---------------------------------------------------------------

TdmKomunikacjaNFZ::TdmKomunikacjaNFZ(TdmSystem& system, KomunikacjaNFZContext context)
    : system_(system), context_(context)
{
    // When a constructor throws, the destructor of the object does not run, so the providers
    // already taken are given back here before the exception goes on. The pointers start as null,
    // which leaves no undefined value in the loop.
    try {
        prvWykazKomunikatowNFZ_ = system_.NewProvider();
        prvKomunikacjaNFZ_ = system_.NewProvider();
        prvKomunikatNFZ_ = system_.NewProvider();
        prvQueryChemia_ = system_.NewProvider();
        prvQuery_ = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider** p :
             {&prvWykazKomunikatowNFZ_, &prvKomunikacjaNFZ_, &prvKomunikatNFZ_, &prvQueryChemia_, &prvQuery_})
            system_.FreeProvider(*p);
        throw;
    }
    PrepareDataSet(WykazKomunikatowNFZ, "WykazKomunikatowNFZ", prvWykazKomunikatowNFZ_);
    PrepareDataSet(KomunikacjaNFZ, "KomunikacjaNFZ", prvKomunikacjaNFZ_);
    PrepareDataSet(KomunikatNFZ, "KomunikatNFZ", prvKomunikatNFZ_);
    // The two work queries get a name and a provider but no calculated fields. They run statements
    // over other tables, while WyliczOpisyKomunikatu needs TYP, MIESIAC and KIERUNEK in the
    // result.
    QueryChemia.Name = "QueryChemia";
    QueryChemia.SetProvider(prvQueryChemia_);
    query_.Name = "KomunikacjaNFZZapytanie";
    query_.SetProvider(prvQuery_);
    for (TXMLDocument* doc : {&XMLDoc, &XMLDocZestaw})
        doc->SetNodeAutoCreate(true);
}

TdmKomunikacjaNFZ::~TdmKomunikacjaNFZ()
{
    ReleaseModule(system_, {&WykazKomunikatowNFZ, &KomunikacjaNFZ, &KomunikatNFZ, &QueryChemia, &query_},
                  {&prvWykazKomunikatowNFZ_, &prvKomunikacjaNFZ_, &prvKomunikatNFZ_, &prvQueryChemia_, &prvQuery_});
}

// The provider comes as a reference to the member pointer and BeforeOpen captures that reference,
// so each open reads the pointer's current value. A call must therefore pass a member of the
// module; a local pointer would dangle once the call ended.
void TdmKomunikacjaNFZ::PrepareDataSet(TQelClientDataSet& ds, const char* name, TQelSqlProvider*& provider)
{
    ds.Name = name;
    ds.TableName = "KomunikacjaNFZ";
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.QelCalcMode = TQelCalcMode::qelcmOnDataSet;
    ds.QelRemoteCalcCount = 0;
    ds.SaveUserDataOnChanges = false;
    ds.AddField("OpisTypu", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    ds.AddField("OpisMiesiaca", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    ds.AddField("OpisKierunku", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    ds.SetQelCalcDependency({"OpisTypu=Typ", "OpisKierunku=Kierunek", "OpisMiesiaca=Miesiac"});
    ds.OnCalcFields = [this](TQelFields& fields) { WyliczOpisyKomunikatu(fields); };
    // Every open goes through the module's own provider of the dataset.
    ds.BeforeOpen = [&provider](TQelClientDataSet& d) { d.SetProvider(provider); };
    // The order matters: the general date format is set first, then DATA_WYSLANIA gets its own
    // format with hours and minutes. The other way round the general format could overwrite it.
    ds.AfterOpen = [](TQelClientDataSet& d) {
        const TQelProgram* program = TQelProgram::Current();
        UstawFormatDaty(d, program ? program->DisplayDateFormat() : std::string("yyyy-mm-dd"));
        if (d.FindField("DATA_WYSLANIA"))
            d.FieldDefByName("DATA_WYSLANIA").DisplayFormat = "yyyy-mm-dd HH:nn";
    };
    ds.SetProvider(provider);
}

const TQelParamList& KomunikacjaNFZContext::ParamsOrProgram() const
{
    if (Params)
        return *Params;
    if (TQelProgram* program = TQelProgram::Current())
        return program->ProgramParams(0);
    return EmptyList();
}

const TQelParamList& KomunikacjaNFZContext::VariablesOrProgram() const
{
    if (Variables)
        return *Variables;
    if (TQelProgram* program = TQelProgram::Current())
        return program->ProgramVariables(0);
    return EmptyList();
}

const TQelParamList& TdmKomunikacjaNFZ::Params() const { return context_.ParamsOrProgram(); }

const TQelParamList& TdmKomunikacjaNFZ::Variables() const { return context_.VariablesOrProgram(); }

// ---- lists --------------------------------------------------------------------

void TdmKomunikacjaNFZ::WykazKomunikatowNFZOtworz(const TQelOpenDataObject& o)
{
    const std::int64_t umowa = KluczUmowyNFZ(o.TextOf("UmowaNFZ"));
    const std::int64_t rok = o.IntOf("RokNFZ");
    const std::int64_t miesiac = o.IntOf("Miesiac");
    const std::string rodzajDanych = o.TextOf("RodzajDanych");
    const bool ostatnia = o.BoolOf("OstatniaWersja");

    // A key, year or month of 0 or less adds no condition. What is collected here also bounds the
    // search for the latest version below, so "latest" means latest within the chosen contract,
    // year, month, direction and type.
    WarunekKomunikatow w;
    if (umowa > 0)
        w.Add("K.UMOWA_NFZ = ?", {Variant(umowa)});
    if (rok > 0)
        w.Add("K.ROK = ?", {Variant(rok)});
    if (miesiac > 0)
        w.Add("K.MIESIAC = ?", {Variant(miesiac)});
    AddDirectionAndKind(w, o);

    const bool zRodzajem = !rodzajDanych.empty();
    const std::vector<std::string> litery = LiteryRodzajuDanych(rodzajDanych);

    if (ostatnia) {
        // The latest version: the highest number among the rows of the
        // listed kinds, else among all rows of the conditions.
        ScopedProvider provider(system_);
        TQelClientDataSet praca;
        praca.Name = "OstatniaWersja";
        praca.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        praca.SetProvider(&*provider);
        // MAX gives one row with NULL when nothing matches, and the number 0 stands for "none
        // found" in the steps below. The value is copied before Close, because the field belongs
        // to the dataset.
        auto najwyzszy = [&](const WarunekKomunikatow& warunek) {
            DataSetField* f = praca.QuickExecSQL(
                Lines{"SELECT MAX(K.NUMER) AS N", kZKomunikacji, warunek.Where()}, "N", warunek.Params);
            const std::int64_t n = f ? f->AsInteger() : 0;
            praca.Close();
            return n;
        };
        std::int64_t n = 0;
        try {
            // The strict kind filter goes onto a copy, so w stays free of it for the second
            // look-up and for the final list, which adds its own kind filter later.
            WarunekKomunikatow scisly = w;
            if (zRodzajem)
                AddKindFilter(scisly, litery, true);
            n = najwyzszy(scisly);
            if (n == 0)
                n = najwyzszy(w);
        } catch (...) {
            praca.SetProvider(nullptr);
            throw;
        }
        praca.SetProvider(nullptr);
        if (n > 0)
            w.Add("K.NUMER = ?", {Variant(n)});
    }
    // With the latest version asked for, a row must have one of the listed kinds. Otherwise rows
    // without a kind pass too: for "'M', 'A'" the condition is "(K.RODZAJ_NALICZEN IN (?, ?) OR
    // K.RODZAJ_NALICZEN IS NULL)".
    if (zRodzajem)
        AddKindFilter(w, litery, ostatnia);
    WykazKomunikatowNFZ.QuickExecSQL(Lines{kKolumnyWykazu, kZKomunikacji, w.Where()}, std::string(), w.Params);
}

void TdmKomunikacjaNFZ::WykazKomunikatowNFZOtworz(std::int64_t AFaktura)
{
    // The return comes before the dataset is touched, so a list opened earlier stays in it.
    if (AFaktura <= 0)
        return;
    WykazKomunikatowNFZ.QuickExecSQL(Lines{kKolumnyWykazu, kZKomunikacji, "WHERE K.KLUCZ_DOD = :d"}, std::string(),
                                     {Variant(AFaktura)});
}

void TdmKomunikacjaNFZ::KomunikacjaNFZOtworz(const TQelOpenDataObject& o)
{
    const std::int64_t umowa = KluczUmowyNFZ(o.TextOf("UmowaNFZ"));
    const std::int64_t rok = o.IntOf("RokNFZ");
    const std::int64_t miesiac = o.IntOf("Miesiac");

    WarunekKomunikatow w;
    if (umowa > 0)
        w.Add("K.UMOWA_NFZ = ?", {Variant(umowa)});
    // A row belongs to the month by its own ROK and MIESIAC, or because its period overlaps the
    // month. The upper bound is the day after the last one and is exclusive, so hours on the last
    // day count. For November 2026 the test is OKRES_OD before 1 December and OKRES_DO from 1
    // November on, so a period from 25 October to 3 November is listed. If no valid first or last
    // day results, the two columns alone decide.
    if (rok >= 1 && miesiac >= 1) {
        const TDateTime pierwszy = PeriodFirstDay(static_cast<int>(rok), static_cast<int>(miesiac));
        const TDateTime ostatni = PeriodLastDay(static_cast<int>(rok), static_cast<int>(miesiac));
        if (pierwszy > 0 && ostatni > 0)
            w.Add("((K.ROK = ? AND K.MIESIAC = ?) OR (K.OKRES_OD IS NOT NULL AND K.OKRES_DO IS NOT NULL AND "
                  "K.OKRES_OD < ? AND K.OKRES_DO >= ?))",
                  {Variant(rok), Variant(miesiac), Variant::FromDateTime(std::floor(ostatni) + 1),
                   Variant::FromDateTime(std::floor(pierwszy))});
        else
            w.Add("K.ROK = ? AND K.MIESIAC = ?", {Variant(rok), Variant(miesiac)});
    } else if (rok > 0) {
        // With a year alone the period counts by its start, not by overlap: one from December 2025
        // to January 2026 is found for 2026 only if ROK says so. The year is bound twice, once for
        // each placeholder.
        w.Add("(K.ROK = ? OR EXTRACT(YEAR FROM K.OKRES_OD) = ?)", {Variant(rok), Variant(rok)});
    } else if (miesiac > 0) {
        // A month without a year matches that month in every year.
        w.Add("(K.MIESIAC = ? OR EXTRACT(MONTH FROM K.OKRES_OD) = ?)", {Variant(miesiac), Variant(miesiac)});
    }
    AddDirectionAndKind(w, o);
    KomunikacjaNFZ.QuickExecSQL(Lines{kKolumnyOkresu, kZKomunikacji, w.Where()}, std::string(), w.Params);
}

// ---- one message ----------------------------------------------------------------

void TdmKomunikacjaNFZ::KomunikatNFZOtworz(std::int64_t AKlucz)
{
    // All columns are read, the XML text among them, since this dataset is the one that gets
    // edited. An unknown key leaves it open without rows, which KomunikatNFZNowy relies on.
    KomunikatNFZ.QuickExecSQL(Lines{"SELECT K.* FROM KomunikacjaNFZ K", "WHERE K.klucz = :klucz"}, std::string(),
                              {Variant(AKlucz)});
}

void TdmKomunikacjaNFZ::KomunikatNFZOtworz(const std::string& ARodzaj, std::int64_t ANumer)
{
    KomunikatNFZ.Close();
    KomunikatNFZ.QuickExecSQL(Lines{"SELECT K.* FROM KomunikacjaNFZ K", "WHERE K.typ = :tp AND K.numer = :nr"}, std::string(),
                              {Variant(ARodzaj), Variant(ANumer)});
}

void TdmKomunikacjaNFZ::KomunikatNFZOtworz(const std::string& ARodzaj, const std::string& ASciezka,
                                           const std::string& APotwierdzenie)
{
    // The close is needed for the test further down: a message left open by an earlier call would
    // count as found, and the search by file name would be skipped.
    KomunikatNFZ.Close();
    if (!ARodzaj.empty() && !APotwierdzenie.empty()) {
        // A confirmed number that is not a number finds nothing.
        constexpr std::int64_t kBrak = std::numeric_limits<std::int64_t>::min();
        // The default is the smallest 64-bit number, so that 0 and ordinary negative numbers still
        // count as readable. With 0 as the default, a text that is no number would be searched for
        // as number 0.
        const std::int64_t numer = StrToIntDef(APotwierdzenie, kBrak);
        if (numer != kBrak)
            KomunikatNFZ.QuickExecSQL(
                Lines{"SELECT K.* FROM KomunikacjaNFZ K", "WHERE K.typ = :tp AND K.Numer_potw_przes = :nr"}, std::string(),
                {Variant(ARodzaj), Variant(numer)});
    }
    // The file name is tried when there was no confirmed number, when it could not be read, or
    // when it found no row. If the path is empty as well, the dataset stays closed. The pattern
    // may fit several rows, and no order is set among them.
    if ((!KomunikatNFZ.Active() || KomunikatNFZ.IsEmpty()) && !ASciezka.empty())
        KomunikatNFZ.QuickExecSQL(
            Lines{"SELECT K.* FROM KomunikacjaNFZ K", "WHERE K.typ = :tp AND K.NazwaPliku LIKE :nr ESCAPE '\\'"}, std::string(),
            {Variant(ARodzaj), Variant(WzorzecZawiera(ASciezka))});
}

std::int64_t TdmKomunikacjaNFZ::NowyKlucz()
{
    const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM DAJ_KOMUNIKACJENFZ").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można pobrać nowego klucza z DAJ_KOMUNIKACJENFZ");
    return klucz;
}

void TdmKomunikacjaNFZ::KomunikatNFZNowy()
{
    // The key is fetched before the dataset is touched, so a failure there leaves the open message
    // as it was. It also serves to open a closed dataset: no row is expected for a fresh key, but
    // the columns needed by Append are there.
    const std::int64_t klucz = NowyKlucz();
    if (!KomunikatNFZ.Active())
        KomunikatNFZOtworz(klucz);
    KomunikatNFZ.Append();
    KomunikatNFZ.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmKomunikacjaNFZ::KomunikatNFZZapisz()
{
    // The state is noted before Post changes it, and also when there is nothing to save.
    // Afterwards a caller can still tell a new message from a changed one.
    FKomunikatNFZState = KomunikatNFZ.State();
    if (!Editing(KomunikatNFZ))
        return;
    KomunikatNFZ.SaveOrKeepEditing([this] {
        KomunikatNFZ.Post();
        system_.RunTransaction([this] { KomunikatNFZ.ApplyUpdates(0); });
    });
}

void TdmKomunikacjaNFZ::KomunikatNFZAnuluj()
{
    FKomunikatNFZState = KomunikatNFZ.State();
    if (!Editing(KomunikatNFZ))
        return;
    KomunikatNFZ.Cancel();
    // Cancel ends the insert state, so the test has to use the state noted earlier. A cancelled
    // new message closes the dataset; a cancelled edit leaves the stored message open.
    if (FKomunikatNFZState == TDataSetState::dsInsert)
        KomunikatNFZ.Close();
}

void TdmKomunikacjaNFZ::KomunikatNFZUsun()
{
    // Delete works on the current row in memory, and the register changes only when ApplyUpdates
    // runs in the transaction. The dataset is closed after success; after a failure it stays open
    // and the exception goes on to the caller.
    KomunikatNFZ.Delete();
    try {
        system_.RunTransaction([this] { KomunikatNFZ.ApplyUpdates(0); });
    } catch (...) {
        // The row stays as it is in the register.
        KomunikatNFZ.CancelUpdates();
        throw;
    }
    KomunikatNFZ.Close();
}

void TdmKomunikacjaNFZ::KomunikatNFZWyczysc()
{
    if (KomunikatNFZ.Active())
        KomunikatNFZ.Close();
}

// Type and month are looked up in the program parameters with the column's value as the key, and
// an unknown key gives an empty text. Every direction other than "W", an empty one included, reads
// as "Odebrane". The cuts at 50, 20 and 15 characters must agree with the field sizes set in
// PrepareDataSet.
void TdmKomunikacjaNFZ::WyliczOpisyKomunikatu(TQelFields& fields)
{
    TQelField& opisTypu = fields.FieldByName("OpisTypu");
    TQelField& opisMiesiaca = fields.FieldByName("OpisMiesiaca");
    TQelField& opisKierunku = fields.FieldByName("OpisKierunku");
    const std::string typ = fields.FieldByName("TYP").GetAsString();
    const std::int64_t miesiac = fields.FieldByName("MIESIAC").GetAsInteger();
    const std::string kierunek = fields.FieldByName("KIERUNEK").GetAsString();
    const TQelParamList& params = Params();
    opisTypu.SetAsString(LeftChars(params.ReadAsString("TypKomunikatuNFZ", typ, ""), 50));
    opisMiesiaca.SetAsString(LeftChars(params.ReadAsString("Miesiace", IntToStr(miesiac), ""), 20));
    opisKierunku.SetAsString(LeftChars(kierunek == "W" ? "Wysłane" : "Odebrane", 15));
}

// ---- the message header -----------------------------------------------------------

void TdmKomunikacjaNFZ::AktywacjaXML(TXMLDocument& XMLDokument)
{
    // Active and empty but for its declaration of version 1.0 and UTF-8.
    XMLDokument.Clear();
    XMLDokument.SetNodeAutoCreate(true);
}

void TdmKomunikacjaNFZ::DajNameSpace(TXMLNode& ANode)
{
    ANode.DeclareNamespace("", Namespaces.defaultNamespace);
    ANode.DeclareNamespace("nfz", Namespaces.nfzNamespace);
}

std::string TdmKomunikacjaNFZ::OwnerFirmCode(TQelClientDataSet& query)
{
    // The query passed in is reused and afterwards holds the Firmy row, so a caller must not
    // expect its earlier result or current row to survive. A missing variable gives key 0.
    const std::int64_t firma = Variables().ReadAsInteger("Firma", "Klucz", 0);
    query.QuickExecSQL(Lines{"SELECT * FROM Firmy", "WHERE klucz = :klucz"}, std::string(), {Variant(firma)});
    return TextOrEmpty(query, "KOD_SWIADCZ");
}

TDateTime TdmKomunikacjaNFZ::CzasSerwera()
{
    // Uses the same work query as NowyKlucz, so the result is taken out at once and not kept in
    // the dataset.
    return FirstValue(query_, "SELECT CZAS FROM CZAS_SERWERA").AsDateTime();
}

std::string TdmKomunikacjaNFZ::TekstAplikacji() const
{
    // With no author set the text still has its fixed part, for example "; wersja 1.00", as a
    // missing version reads as 1. Where the number format uses a comma, the end is "1,00".
    const TQelParamList& params = Params();
    const std::string autor = params.ReadAsString(kSekcjaKomunikatowNFZ, kAutorAplikacji, "");
    const double wersja = params.ReadAsFloat(kSekcjaKomunikatowNFZ, kWersjaAplikacji, 1);
    // "#0.00": the C library writes the separator of the workstation's
    // number format (LC_NUMERIC).
    char liczba[64];
    std::snprintf(liczba, sizeof liczba, "%.2f", wersja);
    return autor + "; wersja " + std::string(liczba);
}

void TdmKomunikacjaNFZ::XMLDaneOgolneKomunikatu(TXMLNode& ANode, TQelClientDataSet& AQuery, const std::string& vTyp,
                                                const std::string& vNumer, const std::string& vWersja,
                                                const std::string& vWersjaNFZ, bool DajWersje, bool RachunekRef,
                                                std::string id_odb, std::string id_nad, std::string id_inst_nad,
                                                bool ADajObszar, const std::string& AObszar, bool AFaktura)
{
    // The firm is read even when id_nad is given, so AQuery is always overwritten. This read and
    // that of the server's clock come before the first attribute, so if either fails the node is
    // left unchanged.
    const std::string kodFirmy = OwnerFirmCode(AQuery);
    const TQelParamList& zmienne = Variables();
    if (id_odb.empty())
        id_odb = zmienne.ReadAsString("Domyslne", "KCh", "");
    if (id_nad.empty())
        id_nad = kodFirmy;
    if (id_inst_nad.empty())
        id_inst_nad = zmienne.ReadAsString("Firma", "InstalacjaRUMDlugi", "");
    const std::string czas = XMLDateTimeText(CzasSerwera());

    SetNonEmptyAttribute(ANode, "typ", vTyp);
    if (ADajObszar)
        SetNonEmptyAttribute(ANode, "obszar", AObszar);
    SetNonEmptyAttribute(ANode, "wersja", vWersja);
    if (DajWersje)
        SetNonEmptyAttribute(ANode, "nfz:wersja", vWersjaNFZ);
    SetNonEmptyAttribute(ANode, AFaktura ? "oddz-nfz" : "id-odb", id_odb);
    auto kodSwd = [&] {
        SetNonEmptyAttribute(ANode, "kod-swd", id_nad);
        SetNonEmptyAttribute(ANode, "id-inst", id_inst_nad);
        SetNonEmptyAttribute(ANode, "nr-gen", vNumer);
    };
    // The type "FZX" takes the kod-swd group whatever the flags say. Otherwise, without
    // RachunekRef the sender goes into id-nad and id-inst-nad; with it an invoice takes the
    // kod-swd group, and anything else gets id-swd alone, without an installation or message
    // number.
    if (vTyp == "FZX") {
        kodSwd();
    } else if (!RachunekRef) {
        SetNonEmptyAttribute(ANode, "id-nad", id_nad);
        SetNonEmptyAttribute(ANode, "id-inst-nad", id_inst_nad);
        SetNonEmptyAttribute(ANode, "nr-gen", vNumer);
    } else if (AFaktura) {
        kodSwd();
    } else {
        SetNonEmptyAttribute(ANode, "id-swd", id_nad);
    }
    SetNonEmptyAttribute(ANode, "czas-gen", czas);
    // The application text is left out only for an invoice without RachunekRef, and the contact is
    // left out for every invoice. RachunekRef decides the prefix: with both flags false the names
    // are "nfz:info-aplik-nad" and "nfz:info-kontakt-nad", with RachunekRef alone they have no
    // "nfz:".
    if (RachunekRef || !AFaktura) {
        const std::string aplikacja = TekstAplikacji();
        SetNonEmptyAttribute(ANode, RachunekRef ? "info-aplik-nad" : "nfz:info-aplik-nad", aplikacja);
    }
    if (!AFaktura)
        SetNonEmptyAttribute(ANode, RachunekRef ? "info-kontakt-nad" : "nfz:info-kontakt-nad",
                             Params().ReadAsString(kSekcjaKomunikatowNFZ, kTelefonKontaktowy, ""));
}

void TdmKomunikacjaNFZ::XMLDaneJednostki(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::string id_swd,
                                         std::string id_inst, const std::string& /*vMail*/)
{
    // The default installation is InstalacjaRUM, while the message header takes
    // InstalacjaRUMDlugi. The firm is read before the element is touched, so a failed read leaves
    // the tree as it was, unlike in the document variant below.
    const std::string instalacja = Variables().ReadAsString("Firma", "InstalacjaRUM", "");
    const std::string kodFirmy = OwnerFirmCode(AQuery);
    if (id_swd.empty())
        id_swd = kodFirmy;
    if (id_inst.empty())
        id_inst = instalacja;
    TQelXMLNode& swiadczeniodawca = ANode.NodeByName("swiadczeniodawca");
    swiadczeniodawca.FieldByName("typ-id-swd").SetAsString("X");
    swiadczeniodawca.FieldByName("id-swd").SetAsString(id_swd);
    swiadczeniodawca.FieldByName("id-inst").SetAsString(id_inst);
}

void TdmKomunikacjaNFZ::XMLDaneJednostki(TXMLNode& ANode, TQelClientDataSet& AQuery, std::string id_swd,
                                         std::string id_inst, const std::string& /*vMail*/)
{
    const std::string instalacja = Variables().ReadAsString("Firma", "InstalacjaRUM", "");
    // The element stands also when reading the firm fails.
    TXMLNode* swiadczeniodawca = ANode.AddChild("swiadczeniodawca");
    const std::string kodFirmy = OwnerFirmCode(AQuery);
    if (id_swd.empty())
        id_swd = kodFirmy;
    if (id_inst.empty())
        id_inst = instalacja;
    SetNonEmptyAttribute(*swiadczeniodawca, "typ-id-swd", "X");
    SetNonEmptyAttribute(*swiadczeniodawca, "id-swd", id_swd);
    SetNonEmptyAttribute(*swiadczeniodawca, "id-inst", id_inst);
}

std::int64_t TdmKomunikacjaNFZ::ZnormalizowaneIdSwiad(std::int64_t pobyt, std::int64_t wizyta)
{
    // The visit is padded to three digits so that the joined numbers stay apart: stay 12 with
    // visit 3 gives 12003 and stay 1 with visit 23 gives 1023, where plain joining would give 123
    // for both. A text that cannot be read as a number gives 0.
    const std::string tekst = IntToStr(pobyt) + PadLeftTo(IntToStr(wizyta), 3, '0');
    return StrToIntDef(tekst, 0);
}

} // namespace qel
