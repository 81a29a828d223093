// The declaration list: its statement, the look-ups read for the whole
// list, and the people and schools of its rows read once for it.
#include "dDeklaracjeNFZ.h"
#include "dDeklaracjeNFZWykaz.h"

#include "QelCodePages.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelText.h"
#include "RegisterSupport.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace qel {

namespace {

// The columns of the carer, the unit, the school, the insurer and another
// submitter: joined, or left empty in their own type for the list to fill in.
struct PerListColumn {
    const char* table;
    const char* alias;
    const char* column;
    const char* name;
};
const PerListColumn kCarerAndUnit[] = {
    {"Osoby", "O", "nazwisko", "OSOBYNAZWISKO"},      {"Osoby", "O", "imie", "OSOBYIMIE"},
    {"Osoby", "O", "pesel", "OSOBYPESEL"},            {"Osoby", "O", "symbol", "OSOBYSYMBOL"},
    {"Zaklady", "Z", "nazwa", "NAZWAZAKLADU"},        {"Zaklady", "Z", "nrjednostki", "SYMBOLZAKLADU"},
    {"Zaklady", "Z", "poz", "ZAKLADPOZ"},             {"Zaklady", "Z", "poz_typ", "ZAKLADPOZTYP"},
    {"Zaklady", "Z", "kod_oddz_nfz", "KODTECHNFZZAKLADU"},
};
const PerListColumn kSchool{"Szkoly_POZ", "SZ", "nazwa", "SZKOLA_NAZWA"};
const PerListColumn kInsurer[] = {
    {"Pacjenci", "U", "pesel", "UBEZPIECZYCIELPESEL"},
    {"Pacjenci", "U", "typdowodu", "UBEZPIECZYCIELTYPDOWODU"},
    {"Pacjenci", "U", "dowod", "UBEZPIECZYCIELDOWOD"},
};
const PerListColumn kSubmitter[] = {
    {"Pacjenci", "ZG", "nazwisko", "ZGL_NAZWISKO"},
    {"Pacjenci", "ZG", "imie", "ZGL_IMIE"},
    {"Pacjenci", "ZG", "drugieimie", "ZGL_DRUGIEIMIE"},
};

std::string ColumnOf(const PerListColumn& c, bool joined)
{
    return joined ? std::string(c.alias) + "." + c.column + " AS " + c.name
                  : std::string("CAST(NULL AS TYPE OF COLUMN ") + c.table + "." + c.column + ") AS " + c.name;
}

// Most patients submit their own declaration: the patient's row is already
// joined. Another submitter's name is joined, or filled in by the list.
std::string SubmitterColumn(const PerListColumn& c, bool joined)
{
    return std::string("CASE WHEN D.zglaszajacy = D.pacjent THEN P.") + c.column +
           (joined ? std::string(" ELSE ZG.") + c.column : std::string()) + " END AS " + c.name;
}

// The keys' derived table K of a list in an order on alias D: its columns
// (the key and the order's) and the same order on K.
struct ListKeys {
    std::string Columns;
    std::string Order;
};
ListKeys ListKeysFor(const std::string& order)
{
    ListKeys keys{"D.NUMER, D.WERSJA", ""};
    std::vector<std::string> named{"NUMER", "WERSJA"};
    for (const std::string& raw : SplitString(order, ",")) {
        std::string item = Trim(raw);
        if (item.compare(0, 2, "D.") == 0)
            item = item.substr(2);
        const std::size_t space = item.find(' ');
        const std::string column = item.substr(0, space);
        if (std::find(named.begin(), named.end(), column) == named.end()) {
            named.push_back(column);
            keys.Columns += ", D." + column;
        }
        keys.Order += (keys.Order.empty() ? "K." : ", K.") + item;
    }
    return keys;
}

// A look-up's rows straight from the provider, text re-coded as the list's
// own dataset re-codes it: many rows of a few columns, which need no dataset.
std::vector<std::vector<Variant>> ProviderRows(TQelDataSetProvider& provider, TQelTranslateMode mode,
                                               const std::string& sql, std::vector<Variant> params)
{
    const bool always = mode == TQelTranslateMode::qeltrAlways;
    const auto recode = [&](std::vector<Variant>& values, bool toDos) {
        if (mode == TQelTranslateMode::qeltrNone)
            return;
        for (Variant& v : values)
            if (const std::string* text = v.TextIf())
                v = Variant(TranslateDOS852(*text, toDos, always));
    };
    recode(params, true);
    TQelProviderResult result = provider.Open(sql, params);
    for (std::vector<Variant>& row : result.Rows)
        recode(row, false);
    return std::move(result.Rows);
}

// Whether a condition names the alias's columns ("P.x", not "DP.x").
bool NamesAlias(const std::string& where, const std::string& alias)
{
    for (std::size_t at = where.find(alias + "."); at != std::string::npos; at = where.find(alias + ".", at + 1))
        if (at == 0 || !(std::isalnum(static_cast<unsigned char>(where[at - 1])) || where[at - 1] == '_' ||
                         where[at - 1] == '$'))
            return true;
    return false;
}

} // namespace

void TdmDeklaracjeNFZ::WykazDeklaracjiNFZOtworz(const TQelOpenDataObject& warunki)
{
    WykazDeklaracjiNFZ.Close();
    const TDateTime stan =
        warunki.DateTimeOf("StanNaDeklaracji") > 0 ? DateOf(warunki.DateTimeOf("StanNaDeklaracji")) : Today();
    WykazDeklaracjiNFZ.GetQelDataSetCustomState().WriteAsDateTime("STAN", "StanNaDzien", stan);
    const DeclarationCondition c = WarunekWykazuDeklaracji(warunki, stan);
    // The state the rows are calculated with, read once for the list: its
    // date, age limits, mode and today's date hold until it opens again.
    const TQelParamList& custom = WykazDeklaracjiNFZ.GetQelDataSetCustomState();
    listState_ = {stan,
                  custom.ReadAsInteger("STAN", "Wiek6"),
                  custom.ReadAsString("STAN", "LWiek6"),
                  custom.ReadAsInteger("STAN", "Wiek18"),
                  custom.ReadAsInteger("STAN", "Wiek40"),
                  custom.ReadAsInteger("STAN", "Wiek65"),
                  custom.ReadAsBoolean("STAN", "PODSUMOWANIE", false),
                  custom.ReadAsBoolean("CALCULATE", "PROBLEM_NFZ", false),
                  Today()};
    const bool summary = listState_.Summary;
    std::string order = KolejnoscWykazuDeklaracji(warunki.TextOf("Order"), "D");
    if (order.empty())
        order = "D.NAZWISKO, D.IMIE, D.NUMER, D.WERSJA";
    const std::string condition = warunki.TextOf("Sql");
    // A unit's list has few carers, one unit, few schools and few insurers
    // or submitters other than the patient: read once for the list rather
    // than fetched again for each row, unless the order, the condition or a
    // saved condition names them.
    const bool perList = condition.empty() && order.find("OSOBYNAZWISKO") == std::string::npos &&
                         order.find("NAZWAZAKLADU") == std::string::npos && !NamesAlias(c.Where, "O") &&
                         !NamesAlias(c.Where, "Z") && !NamesAlias(c.Where, "SZ") && !NamesAlias(c.Where, "U") &&
                         !NamesAlias(c.Where, "ZG");
    std::string carerAndUnit;
    for (const PerListColumn& column : kCarerAndUnit)
        carerAndUnit += ", " + ColumnOf(column, !perList);
    const std::string columns =
        "SELECT D.*" + carerAndUnit +
        ", P.umowa_ubezp_ind AS UMOWA_UBEZP_IND, "
        "P.bledy_nfz AS PAC_BLEDY_NFZ, P.ubezpieczyciel AS UBEZPIECZYCIEL, " + ColumnOf(kInsurer[0], !perList) +
        ", P.adrpanstwo AS ADRPANSTWO, " + ColumnOf(kInsurer[1], !perList) + ", " + ColumnOf(kInsurer[2], !perList) +
        ", P.cudztyp AS CUDZTYP, P.cudztyp2 AS CUDZTYP2, " + ColumnOf(kSchool, !perList) +
        // Outside the summary the rows' own look-ups come with the rows; those
        // of other rows are read for the whole list beforehand.
        std::string(summary ? ""
                            : ", P.uchodzca AS PAC_UCHODZCA, P.typdowodu AS PAC_TYPDOWODU, "
                              "P.dowod AS PAC_DOWOD, P.dane AS PAC_DANE");
    std::string submitterColumns;
    for (const PerListColumn& column : kSubmitter)
        submitterColumns += summary ? std::string() : ", " + SubmitterColumn(column, !perList);
    // A null key spares fetching the submitter who is the patient again.
    const std::string submitter =
        summary ? std::string() : std::string(" LEFT JOIN Pacjenci ZG ON ZG.klucz = NULLIF(D.zglaszajacy, D.pacjent)");
    std::string sql;
    if (perList) {
        // Only the keys and the order's columns are sorted, the rows joined
        // to them afterwards (the left join keeps the sorted keys driving).
        // A row gone since its key was read is left out.
        const ListKeys keys = ListKeysFor(order);
        sql = columns + submitterColumns + " FROM (SELECT " + keys.Columns + " FROM DeklaracjeNFZ D" +
              (NamesAlias(c.Where, "P") ? " LEFT JOIN Pacjenci P ON P.klucz = D.pacjent" : "") +
              (c.Where.empty() ? std::string() : " WHERE " + c.Where) +
              ") K LEFT JOIN DeklaracjeNFZ D ON D.numer = K.numer AND D.wersja = K.wersja "
              "LEFT JOIN Pacjenci P ON P.klucz = D.pacjent WHERE D.numer IS NOT NULL ORDER BY " + keys.Order;
    } else {
        // The carer's few columns alone: the rows are sorted joined with
        // them, and a whole person's row would make the sorted rows ten
        // times wider.
        sql = columns + submitterColumns +
              " FROM DeklaracjeNFZ D LEFT JOIN (SELECT klucz, nazwisko, imie, pesel, symbol FROM Osoby) O "
              "ON O.klucz = D.opiekun "
              "LEFT JOIN Pacjenci P ON P.klucz = D.pacjent LEFT JOIN Zaklady Z ON Z.klucz = D.placowka "
              "LEFT JOIN Szkoly_POZ SZ ON SZ.regon = D.szkola_regon LEFT JOIN Pacjenci U ON U.klucz = P.ubezpieczyciel" +
              submitter + (c.Where.empty() ? std::string() : " WHERE " + c.Where);
    }
    lastSql_ = sql;
    lastParams_ = c.Params;
    listLookUps_ = {};
    if (!summary)
        ReadListLookUps(c);
    if (!condition.empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("lista deklaracji z zapisanym warunkiem");
        WykazDeklaracjiNFZ.Close();
        WykazDeklaracjiNFZ.SetProvider(providers_[1]);
        // The runner wraps the list as Q; the order goes on its columns.
        context_.OpenWithCondition(WykazDeklaracjiNFZ, sql + " ORDER BY " + order, c.Params, condition,
                                   warunki.TextOf("SqlParams"));
        return;
    }
    WykazDeklaracjiNFZ.Close();
    WykazDeklaracjiNFZ.SetProvider(perList ? static_cast<TQelDataSetProvider*>(listRows_.get()) : providers_[1]);
    Reopen(WykazDeklaracjiNFZ, perList ? sql : sql + " ORDER BY " + order, c.Params);
}

void TdmDeklaracjeNFZ::ReadListLookUps(const DeclarationCondition& c)
{
    // Each statement walks the list's rows once, joined on an index, and
    // returns only what differs from the row's own values. The left joins
    // keep the list's rows driving whatever the index statistics say; the
    // patient and the unit are joined only when the list's condition names
    // them.
    const std::string where = c.Where.empty() ? std::string() : " AND (" + c.Where + ")";
    const std::string joins =
        std::string(NamesAlias(c.Where, "P") ? " LEFT JOIN Pacjenci P ON P.klucz = D.pacjent" : "") +
        (NamesAlias(c.Where, "Z") ? " LEFT JOIN Zaklady Z ON Z.klucz = D.placowka" : "");
    TQelDataSetProvider& provider = *providers_[5];
    const TQelTranslateMode mode = listQuery_.QelTranslateMode;
    for (const std::vector<Variant>& row :
         ProviderRows(provider, mode,
                      "SELECT D.numer, D.wersja, DZ.poczatek FROM DeklaracjeNFZ D LEFT JOIN DeklaracjeNFZ DZ "
                      "ON DZ.numer = D.numer AND DZ.opiekun + 0 = D.opiekun "
                      "AND (DZ.poczatek < D.poczatek OR D.poczatek IS NULL)" +
                          joins + " WHERE DZ.poczatek IS NOT NULL" + where,
                      c.Params)) {
        const std::pair key{row[0].AsInteger(), row[1].AsInteger()};
        const TDateTime start = row[2].AsDateTime();
        auto [at, added] = listLookUps_.FirstStart.emplace(key, start);
        if (!added && start < at->second)
            at->second = start;
    }
    for (const std::vector<Variant>& row :
         ProviderRows(provider, mode,
                      std::string("SELECT D.numer, D.wersja FROM DeklaracjeNFZ D LEFT JOIN DeklaracjeNFZ DB "
                                  "ON DB.pacjent = D.pacjent AND DB.lista = D.lista "
                                  "AND NOT (DB.numer = D.numer AND DB.wersja = D.wersja) "
                                  "AND (DB.koniec IS NULL OR DB.koniec = CAST('1899-12-30' AS TIMESTAMP) "
                                  "OR DB.koniec >= D.poczatek) AND (") +
                          kOpenEnd + " OR DB.poczatek <= D.koniec)" + joins + " WHERE DB.numer IS NOT NULL" + where,
                      c.Params))
        ++listLookUps_.Overlapping[{row[0].AsInteger(), row[1].AsInteger()}];
    // Put in the order of patient and key here, by their integer keys; a
    // patient of several rows brings the same telephones several times.
    std::vector<std::vector<Variant>> telephones =
        ProviderRows(provider, mode,
                     "SELECT T.dotyczy, T.klucz, TRIM(T.telefon) AS TELEFON FROM DeklaracjeNFZ D "
                     "LEFT JOIN Telefony T ON T.typdotyczy = 'C' AND T.dotyczy = D.pacjent "
                     "AND (T.aktualny IS NULL OR T.aktualny <> 'N')" +
                         joins + " WHERE T.klucz IS NOT NULL" + where,
                     c.Params);
    const auto keyOf = [](const std::vector<Variant>& row) {
        return std::pair{row[0].AsInteger(), row[1].AsInteger()};
    };
    std::sort(telephones.begin(), telephones.end(),
              [&](const std::vector<Variant>& a, const std::vector<Variant>& b) { return keyOf(a) < keyOf(b); });
    std::pair<std::int64_t, std::int64_t> last{0, 0};
    for (const std::vector<Variant>& row : telephones) {
        const auto key = keyOf(row);
        if (key == last)
            continue;
        last = key;
        std::string& telefony = listLookUps_.Telephones[key.first];
        if (!telefony.empty())
            telefony += ", ";
        telefony += row[2].AsString();
    }
}

void TdmDeklaracjeNFZ::FillListPeople(TQelProviderResult& rows)
{
    const auto index = [&](const std::string& name) {
        for (std::size_t i = 0; i < rows.Fields.size(); ++i)
            if (UpperCase(rows.Fields[i].Name) == name)
                return static_cast<int>(i);
        return -1;
    };
    // The filled columns keep the form they have joined (a joined column,
    // not an expression, unless it is one either way).
    const auto columns = [&](const PerListColumn* first, std::size_t count, bool expression = false) {
        std::vector<int> at;
        for (std::size_t i = 0; i < count; ++i) {
            at.push_back(index(first[i].name));
            if (at.back() >= 0 && !expression)
                rows.Fields[static_cast<std::size_t>(at.back())].ReadOnly = false;
        }
        return at;
    };
    const auto all = [](const std::vector<Variant>&) { return true; };
    TQelDataSetProvider& provider = *providers_[5];
    // The sorted keys are outer-joined to the declaration, whose columns
    // then all read as nullable: each keeps the table's own.
    if (!listRows_->NotNullRead) {
        listRows_->NotNull = NotNullColumns(provider, "DEKLARACJENFZ");
        listRows_->NotNullRead = true;
    }
    const int firstJoined = index(kCarerAndUnit[0].name);
    for (int i = 0; i < firstJoined; ++i)
        if (listRows_->NotNull.count(UpperCase(rows.Fields[static_cast<std::size_t>(i)].Name)))
            rows.Fields[static_cast<std::size_t>(i)].Required = true;
    // By their integer keys, a bounded list of them a statement; only the
    // rows a person applies to.
    const auto byKey = [&](const char* keyName, const char* table, const PerListColumn* first, std::size_t count,
                           const std::function<bool(const std::vector<Variant>&)>& applies, bool expression) {
        const std::vector<int> at = columns(first, count, expression);
        const int key = index(keyName);
        if (key < 0 || std::find(at.begin(), at.end(), -1) != at.end())
            return;
        std::set<std::int64_t> keys;
        for (const std::vector<Variant>& row : rows.Rows)
            if (!row[static_cast<std::size_t>(key)].IsNull() && applies(row))
                keys.insert(row[static_cast<std::size_t>(key)].AsInteger());
        std::string select = "SELECT klucz";
        for (std::size_t i = 0; i < count; ++i)
            select += std::string(", ") + first[i].column;
        select += std::string(" FROM ") + table + " WHERE klucz IN (";
        std::map<std::int64_t, std::vector<Variant>> found;
        for (auto it = keys.begin(); it != keys.end();) {
            std::vector<Variant> params;
            std::string marks;
            for (; it != keys.end() && params.size() < 200; ++it) {
                marks += marks.empty() ? "?" : ", ?";
                params.emplace_back(*it);
            }
            for (std::vector<Variant>& row : provider.Open(select + marks + ")", params).Rows)
                found[row[0].AsInteger()] = std::vector<Variant>(row.begin() + 1, row.end());
        }
        for (std::vector<Variant>& row : rows.Rows) {
            const Variant& k = row[static_cast<std::size_t>(key)];
            const auto it = k.IsNull() || !applies(row) ? found.end() : found.find(k.AsInteger());
            if (it == found.end())
                continue;
            for (std::size_t i = 0; i < count; ++i)
                row[static_cast<std::size_t>(at[i])] = it->second[i];
        }
    };
    byKey("OPIEKUN", "Osoby", kCarerAndUnit, 4, all, false);
    byKey("PLACOWKA", "Zaklady", kCarerAndUnit + 4, std::size(kCarerAndUnit) - 4, all, false);
    byKey("UBEZPIECZYCIEL", "Pacjenci", kInsurer, std::size(kInsurer), all, false);
    // A submitter who is not the patient; the patient's own name came with
    // the row.
    const int pacjent = index("PACJENT"), zglaszajacy = index("ZGLASZAJACY");
    if (pacjent >= 0 && zglaszajacy >= 0)
        byKey("ZGLASZAJACY", "Pacjenci", kSubmitter, std::size(kSubmitter),
              [&](const std::vector<Variant>& row) {
                  const Variant& p = row[static_cast<std::size_t>(pacjent)];
                  const Variant& z = row[static_cast<std::size_t>(zglaszajacy)];
                  return p.IsNull() || z.IsNull() || p.AsInteger() != z.AsInteger();
              },
              true);
    // A school by the row's own text, which the engine compares as the join
    // does (trailing spaces aside).
    const int regon = index("SZKOLA_REGON");
    const int nazwa = columns(&kSchool, 1)[0];
    if (regon < 0 || nazwa < 0)
        return;
    std::map<std::string, Variant> schools;
    for (std::vector<Variant>& row : rows.Rows) {
        const Variant& r = row[static_cast<std::size_t>(regon)];
        if (r.IsNull())
            continue;
        auto it = schools.find(r.AsString());
        if (it == schools.end()) {
            const TQelProviderResult school = provider.Open("SELECT nazwa FROM Szkoly_POZ WHERE regon = ?", {r});
            it = schools.emplace(r.AsString(), school.Rows.empty() ? Variant() : school.Rows[0][0]).first;
        }
        row[static_cast<std::size_t>(nazwa)] = it->second;
    }
}

} // namespace qel
