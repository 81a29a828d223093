/*
 * Copies the lists of a drug-base service into the PHI_ tables and logs each run in PHI_ODCZYTY.
 * ImportujPharmindex opens a transaction and calls OdczytDanych, which chooses the date range,
 * describes every list as a Lista and passes them step by step to Krok. Krok has Czesc fetch each
 * list and update or insert its records one at a time. An exception on the way turns into a false
 * result with FLastError set; the data is then rolled back and the failure is logged in a second
 * transaction. FKomunikaty collects the report text throughout.
 */
#include "dPharmindexDownload.h"

#include "QelDates.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "dPharmindex_v7_4.h"

#include <utility>

namespace qel {

namespace {

using R = RekordBazyLekow;
using Kolumny = std::vector<std::pair<std::string, Variant>>;

// A missing member becomes NULL, while a member that is present but empty is stored as an empty
// string.
Variant Txt(const R& r, const char* member)
{
    const std::string* v = r.Pole(member);
    return v ? Variant(*v) : Variant();
}
// Whatever Liczba does not give a number for becomes NULL without an error. IntOfText below
// differs in that it passes the text on.
Variant Int(const R& r, const char* member)
{
    const auto v = r.Liczba(member);
    return v ? Variant(static_cast<std::int64_t>(*v)) : Variant();
}
// An integer column filled from a text member: the number when it is one,
// else the text (which the database then refuses).
Variant IntOfText(const R& r, const char* member)
{
    const std::string* v = r.Pole(member);
    if (!v)
        return Variant();
    const auto n = r.Liczba(member);
    return n ? Variant(static_cast<std::int64_t>(*n)) : Variant(*v);
}
// A date member as a timestamp; 0 when it does not read as one.
Variant Dat(const R& r, const char* member) { return Variant::FromDateTime(IsoToDateTime(r.Tekst(member), 0)); }
// Gives "T" for a number above 0 and NULL otherwise. A 0, a negative number and a missing member
// are therefore stored alike, and "N" is never written.
Variant Flag(const R& r, const char* member)
{
    const auto v = r.Liczba(member);
    return v && *v > 0 ? Variant("T") : Variant();
}
// DrugShortName of both drugs and packages goes through this, so the two tables hold names cleaned
// in the same way. A missing name stays NULL.
Variant Name(const R& r, const char* member)
{
    const std::string* v = r.Pole(member);
    return v ? Variant(OczyscNazweLeku(*v)) : Variant();
}

// Every line gets a line end, the last one too: a and b give "a\r\nb\r\n". An empty list gives an
// empty string.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// Packs the payments of one package into text, one line for each, with five fields told apart only
// by their position. Ids 3 and 120, price 4.50, type 1 and no age give "3;120;4.50;1;0". A missing
// number is written as 0, while the price is copied as received and may be empty.
std::string PaymentLines(const R& r)
{
    std::vector<std::string> lines;
    auto num = [](const R& item, const char* m) {
        const auto v = item.Liczba(m);
        return v ? std::to_string(*v) : std::string("0");
    };
    for (const R& p : r.Tablica("PaymentDisease"))
        lines.push_back(num(p, "DiseasePaymentId") + ";" + num(p, "DiseaseId") + ";" + p.Tekst("PricePatient") + ";" +
                        num(p, "diseasetype") + ";" + num(p, "age"));
    return Lines(lines);
}

// The tables emptied before everything is loaded again. PHI_ODCZYTY is not among them, so the log
// of earlier runs survives a full run.
const char* const kTablesOfAFullRun[] = {
    "PHI_DiseasePayments", "PHI_Prescriptions", "PHI_Diseases", "PHI_Atc", "PHI_Status", "PHI_CompanyList",
    "PHI_Drugs", "PHI_DrugForms", "PHI_Indications", "PHI_IndicationConditions", "PHI_ActiveComposition",
    "PHI_packagesafety", "PHI_pregnancycategory", "PHI_drivingcategory", "PHI_marketstatus",
    "PHI_drugformmarketstatus", "PHI_Subst", "PHI_Skladniki", "PHI_Drug_ATC", "PHI_producttypeList",
    "PHI_ActiveSubstanceGroup"};

} // namespace

// One service list into one table: the key columns with their values, the
// status column compared with the received status (none: changes are not
// counted), and the other columns.
struct TdmPharmindex_v7_4::Lista {
    // Empty when the list belongs to the step of the list before it.
    std::string heading;
    std::vector<std::string> operations;   // none: the list writes nothing
    std::string table;
    // The names must stand in the same order as the values from keyValues, because the two are
    // matched by position.
    std::vector<std::string> keys;
    std::function<std::vector<Variant>(const R&)> keyValues;
    std::string statusColumn;               // empty: changes are not counted
    // May be null; the received status is then taken as an empty text.
    std::function<std::string(const R&)> receivedStatus;
    // The transaction is handed in because one list looks up a value in a table that an earlier
    // list of the same run has filled.
    std::function<Kolumny(const R&, Transaction&)> columns;
    // True asks the service for records within the run's date range; false calls the operation
    // without arguments.
    bool dateRange = true;
    bool drugLinks = false;                 // PHI_Drugs: replace the ATC and substance rows
};

namespace {

std::vector<Variant> One(Variant v) { return {std::move(v)}; }

} // namespace

const std::vector<std::string>& NaglowkiListPharmindex()
{
    // OdczytDanych refers to these texts by index, from h[0] to h[15], so a new heading may only
    // go at the end unless the indexes are changed too. The two adjacent literals about pregnancy
    // and driving are joined into the single entry h[10].
    static const std::vector<std::string> headings = {
        "Słownik typów / poziomów refundacji",
        "Słownik typów recept",
        "Słownik wskazań",
        "Słownik kodów ATC",
        "Słownik substancji czynnych",
        "Słownik stanów / aktywności rekordów",
        "Lista firm farmaceutycznych",
        "Lista opisów / leków",
        "Lista opakowań",
        "Informacje o składzie produktów należących do grup leków psychotropowych i odurzających",
        "Indeksy dotyczące bezpieczeństwa stosowania w ciąży, laktacji i wpływu na sprawność "
        "psychomotoryczną/prowadzenie pojazdów",
        "Słownik kategorii bezpieczeństwa stosowania w ciąży lub w okresie karmienia piersią",
        "Słownik kategorii wpływu na sprawność psychomotoryczną",
        "Słownik typów produktów leczniczych",
        "Słownik statusów dostępności rynkowej",
        "List opakowań wraz z przypisanym statusem dostępności",
    };
    return headings;
}

TdmPharmindex_v7_4::TdmPharmindex_v7_4(UslugiBazyLekow& uslugi) : uslugi_(uslugi) {}

void ZapiszOdczytPharmindex(Transaction& t, TDateTime czas, std::int64_t kto, bool poprawny,
                            const std::vector<std::string>& opis)
{
    // Runs in the caller's transaction and does not commit. The value in POPRAWNY matters later:
    // OdczytDanych looks for the latest time among the 'T' rows only, so a failed run does not
    // move the start of the next date range.
    ExecuteSql(t, "INSERT INTO PHI_ODCZYTY (CZAS, KTO, POPRAWNY, OPIS) VALUES (?, ?, ?, ?)",
               {Variant::FromDateTime(czas), Variant(kto), Variant(poprawny ? "T" : "N"), Variant(Lines(opis))});
}

void TdmPharmindex_v7_4::Krok(Transaction& t, const std::vector<const Lista*>& parts, long& written)
{
    // One set of counters serves all parts of the step, so the report lines below cover them
    // together.
    LicznikiListy counts;
    // The heading is stored before any record is read. If a part throws, it stays as the last
    // message and shows which step the run had reached.
    FKomunikaty.push_back(parts.front()->heading);
    if (FKrok)
        FKrok(parts.front()->heading);
    for (const Lista* part : parts)
        Czesc(t, *part, counts, written);
    for (std::string& line : RaportListy(counts))
        FKomunikaty.push_back(std::move(line));
}

void TdmPharmindex_v7_4::Czesc(Transaction& t, const Lista& l, LicznikiListy& counts, long& written)
{
    // The condition is used for both the look-up and the UPDATE. The keys PACKAGEID and SUBSTID
    // give " WHERE PACKAGEID = ? AND SUBSTID = ?".
    std::string where;
    for (const std::string& k : l.keys)
        where += (where.empty() ? " WHERE " : " AND ") + k + " = ?";
    // Without a status column only the existence of the row matters, so a constant is selected.
    const std::string select =
        "SELECT " + (l.statusColumn.empty() ? std::string("1") : l.statusColumn) + " FROM " + l.table + where;
    // A list without operations ends here having written nothing. Its keyValues and columns may
    // therefore be null, as they are for PHI_producttypeList.
    for (const std::string& operation : l.operations) {
        const auto receiver = [&](const R& r) {
            // Interruption is tested before the first statement for a record, so it falls between
            // records. The exception ends the whole run, and OdczytDanych turns it into the
            // interruption message.
            if (FPrzerwij.load())
                throw Error(kPrzerwaniePharmindex);
            const std::vector<Variant> keys = l.keyValues(r);
            Statement find(t, select, false);
            for (unsigned i = 0; i < keys.size(); ++i)
                find.SetParam(i, keys[i]);
            ResultSet rows = find.Open();
            const bool exists = rows.Next();
            // Existence and status are copied out while the row is open, because the result set is
            // closed before the same table is written to.
            const std::string stored = exists && !l.statusColumn.empty() ? rows.Value(0).AsString() : std::string();
            rows.Close();
            // The change is counted before the write, as the comparison needs the status that the
            // row had until now.
            counts.Dodaj(RodzajZmiany(exists, !l.statusColumn.empty(), stored,
                                      l.receivedStatus ? l.receivedStatus(r) : std::string()));
            // The links of a drug are deleted and written anew instead of being compared, so a
            // link that is no longer received disappears as well. The first key value is the
            // DrugId here.
            if (l.drugLinks) {
                const Variant id = keys.front();
                ExecuteSql(t, "DELETE FROM PHI_Drug_ATC WHERE DrugId = ?", {id});
                ExecuteSql(t, "DELETE FROM PHI_Skladniki WHERE DrugId = ?", {id});
                for (const R& a : r.Tablica("DrugAtc"))
                    ExecuteSql(t, "INSERT INTO PHI_Drug_ATC(DrugId, AtcCode) VALUES(?, ?)", {id, Txt(a, "AtcCode")});
                for (const R& s : r.Tablica("DrugSubst"))
                    ExecuteSql(t, "INSERT INTO PHI_Skladniki(DrugId, SubstId) VALUES(?, ?)", {id, Int(s, "SubstId")});
            }
            const Kolumny columns = l.columns(r, t);
            std::vector<Variant> params;
            std::string sql;
            // The column values come first and the key values last, in the order of their marks.
            // For PHI_Status this gives "UPDATE PHI_Status SET STATUSNAME = ? WHERE STATUSID = ?"
            // with the name, then the id.
            if (exists) {
                for (const auto& [name, value] : columns) {
                    sql += (sql.empty() ? "" : ", ") + name + " = ?";
                    params.push_back(value);
                }
                sql = "UPDATE " + l.table + " SET " + sql + where;
                params.insert(params.end(), keys.begin(), keys.end());
            } else {
                // Here the order is the reverse, keys first and then the other columns: "INSERT
                // INTO PHI_Status (STATUSID, STATUSNAME) VALUES (?, ?)". Names, marks and params
                // must grow together, or values would land in the wrong columns.
                std::string names, marks;
                for (const std::string& k : l.keys) {
                    names += (names.empty() ? "" : ", ") + k;
                    marks += marks.empty() ? "?" : ", ?";
                }
                params = keys;
                for (const auto& [name, value] : columns) {
                    names += ", " + name;
                    marks += ", ?";
                    params.push_back(value);
                }
                sql = "INSERT INTO " + l.table + " (" + names + ") VALUES (" + marks + ")";
            }
            ExecuteSql(t, sql, params);
            // Counts the records written over all lists of the run, updates and inserts alike, and
            // FZdarzenie receives this running total.
            ++written;
            if (FZdarzenie)
                FZdarzenie(written);
        };
        if (l.dateRange)
            uslugi_.Lista(operation, FModifiedFrom, FModifiedTo, receiver);
        else
            uslugi_.Wywolaj(operation, {}, receiver);
    }
}

bool TdmPharmindex_v7_4::OdczytDanych(Transaction& t, bool zawszeWszystko)
{
    // The results of an earlier run are cleared first, since the object may be used again. The
    // method neither commits nor rolls back: after false the caller must give up the transaction,
    // which may hold part of the lists.
    FError = false;
    FLastError.clear();
    FKomunikaty.clear();
    try {
        // Both values are read before the deletes below, because PHI_Subst is itself one of the
        // tables that a full run empties. With no successful run in the log, MAX gives NULL and
        // the time is passed as 0.
        const std::int64_t substances = QueryValue(t, "SELECT COUNT(SubstId) FROM PHI_Subst").AsInteger();
        const Variant last = QueryValue(t, "SELECT MAX(CZAS) FROM PHI_ODCZYTY WHERE Poprawny = 'T'");
        const ZakresPobrania range =
            ZakresPobraniaPharmindex(zawszeWszystko, static_cast<long>(substances),
                                     last.IsNull() ? 0 : last.AsDateTime(), FDzis());
        // Czesc reads the range from these members for each list that is asked for by date, so
        // they must be set before the first step.
        FModifiedFrom = range.Od;
        FModifiedTo = range.Do;
        // The deletes belong to the same transaction as the load. If the run fails later, the
        // rollback brings the old rows back.
        if (range.Pelny) {
            for (const char* table : kTablesOfAFullRun)
                ExecuteSql(t, std::string("DELETE FROM ") + table);
            FKomunikaty.push_back("Import całości danych");
            FKomunikaty.emplace_back();
        }
        // Makes the receivedStatus function for a member name. Only the pointer is captured, which
        // is enough because string literals are passed.
        const auto st = [](const char* member) { return [member](const R& r) { return r.Tekst(member); }; };
        const auto& h = NaglowkiListPharmindex();
        // The order counts as well as the contents: PHI_ActiveSubstanceGroup has to be loaded
        // before PHI_ActiveComposition, which looks up group names in it. A list with an empty
        // heading must directly follow the list whose step it shares.
        const std::vector<Lista> lists = {
            {h[0], {"getDiseasePayments"}, "PHI_DiseasePayments", {"PAYMENTTYPEID"},
             [](const R& r) { return One(Int(r, "PaymentTypeId")); }, "STATUS", st("Status"),
             [](const R& r, Transaction&) {
                 return Kolumny{{"PAYMENTTYPE", Txt(r, "PaymentType")}, {"PAYMENTTYPEDESC", Txt(r, "PaymentTypeDesc")},
                                {"MODIFIED", Dat(r, "Modified")}, {"STATUS", Txt(r, "Status")}};
             }},
            {h[1], {"getPrescriptions"}, "PHI_Prescriptions", {"PRESCRIPTIONTYPEID"},
             [](const R& r) { return One(Int(r, "PrescriptionTypeId")); }, "STATUS", st("Status"),
             [](const R& r, Transaction&) {
                 return Kolumny{{"PRESCRIPTIONTYPE", Txt(r, "PrescriptionType")},
                                {"PRESCRIPTIONTYPEDESC", Txt(r, "PrescriptionTypeDesc")},
                                {"MODIFIED", Dat(r, "Modified")}, {"STATUS", Txt(r, "Status")}};
             }},
            {h[2], {"getDiseases"}, "PHI_Diseases", {"DISEASEID"}, [](const R& r) { return One(Int(r, "DiseaseId")); },
             "STATUS", st("Status"),
             [](const R& r, Transaction&) {
                 return Kolumny{{"DISEASE", Txt(r, "Disease")}, {"DISEASEDESC", Txt(r, "DiseaseDesc")},
                                {"DISEASETYPE", Int(r, "DiseaseType")}, {"MODIFIED", Dat(r, "Modified")},
                                {"STATUS", Txt(r, "Status")}};
             }},
            {h[3], {"getAtcAll"}, "PHI_Atc", {"ATCCODE"}, [](const R& r) { return One(Txt(r, "AtcCode")); }, "STATUS",
             st("Status"),
             [](const R& r, Transaction&) {
                 return Kolumny{{"ATCNAME", Txt(r, "AtcName")}, {"ATCLEVEL", Txt(r, "AtcLevel")},
                                {"ATCPARENT", Txt(r, "AtcParent")}, {"MODIFIED", Dat(r, "Modified")},
                                {"STATUS", Txt(r, "Status")}};
             }},
            {h[4], {"getSubstAll"}, "PHI_Subst", {"SUBSTID"}, [](const R& r) { return One(Int(r, "SubstId")); },
             "STATUS", st("Status"),
             [](const R& r, Transaction&) {
                 return Kolumny{{"SUBSTNAME", Txt(r, "SubstName")},
                                {"ACTIVESUBSTANCEGROUPS", Txt(r, "activesubstancegroups")},
                                {"MODIFIED", Dat(r, "Modified")}, {"STATUS", Txt(r, "Status")}};
             }},
            {h[5], {"getStatus"}, "PHI_Status", {"STATUSID"}, [](const R& r) { return One(Txt(r, "StatusId")); }, "",
             nullptr, [](const R& r, Transaction&) { return Kolumny{{"STATUSNAME", Txt(r, "StatusName")}}; }, false},
            {h[6], {"getCompanyListByDate"}, "PHI_CompanyList", {"DRUGPRODID"},
             [](const R& r) { return One(Int(r, "DrugProdId")); }, "STATUS", st("Status"),
             [](const R& r, Transaction&) {
                 return Kolumny{{"DRUGPRODNAME", Txt(r, "DrugProdName")},   {"COMPANYNAME", Txt(r, "CompanyName")},
                                {"COMPANYSTREET", Txt(r, "CompanyStreet")}, {"COMPANYZIP", Txt(r, "CompanyZip")},
                                {"COMPANYCITY", Txt(r, "CompanyCity")},     {"COMPANYTEL", Txt(r, "CompanyTel")},
                                {"COMPANYFAX", Txt(r, "CompanyFax")},       {"COMPANYEMAIL", Txt(r, "CompanyEmail")},
                                {"COUNTRY", Txt(r, "Country")},             {"COMPANYWWW", Txt(r, "CompanyWWW")},
                                {"MODIFIED", Dat(r, "Modified")},           {"STATUS", Txt(r, "Status")}};
             }},
            {h[7], {"getDrugsByDate"}, "PHI_Drugs", {"DRUGID"}, [](const R& r) { return One(IntOfText(r, "DrugId")); },
             "STATUS", st("Status"),
             [](const R& r, Transaction&) {
                 // The codes and ids are also kept as lines of text in the drug's own row. The
                 // rows in PHI_Drug_ATC and PHI_Skladniki come from the same arrays, through the
                 // drugLinks switch set below.
                 std::vector<std::string> atc, subst;
                 for (const R& a : r.Tablica("DrugAtc"))
                     atc.push_back(a.Tekst("AtcCode"));
                 for (const R& s : r.Tablica("DrugSubst"))
                     subst.push_back(Trim(s.Tekst("SubstId")));
                 Kolumny c{{"DRUGSHORTNAME", Name(r, "DrugShortName")}};
                 // The column name is the member name in capitals, so DrugDescDosage goes to
                 // DRUGDESCDOSAGE. A member can be added to this list only if its column is named
                 // in that way.
                 for (const char* m : {"DrugDescComposition", "DrugDescActivity", "DrugDescIndication",
                                       "DrugDescContrInd", "DrugDescWarning", "DrugDescPregn", "DrugDescSideEff",
                                       "DrugDescInter", "DrugDescDosage", "DrugDescNotes", "DrugTherClass",
                                       "DrugProdName"})
                     c.emplace_back(UpperCase(m), Txt(r, m));
                 c.emplace_back("DRUGPRODID", IntOfText(r, "DrugProdID"));
                 c.emplace_back("DRUGATC", Variant(Lines(atc)));
                 c.emplace_back("DRUGSUBST", Variant(Lines(subst)));
                 c.emplace_back("MODIFIED", Dat(r, "Modified"));
                 c.emplace_back("STATUS", Txt(r, "Status"));
                 return c;
             },
             true, true},
            {h[8], {"getDrugFormsByDate"}, "PHI_DrugForms", {"PACKAGEID"},
             [](const R& r) { return One(Int(r, "PackageId")); }, "STATUS", st("Status"),
             [](const R& r, Transaction&) {
                 // Read as a number and stored as the text of that number; without a number the
                 // column is NULL.
                 const auto bloz = r.Liczba("Bloz7");
                 // SENIOR and CIAZA go through Flag and hold "T" or NULL, while BLOODDONOR and
                 // ASBESTOSIS keep the number received. Both prices are converted by
                 // KwotaPharmindex. PAYMENTDISEASE holds all payments of the package in one text,
                 // in the line format of PaymentLines.
                 Kolumny c{{"DRUGID", Int(r, "DrugId")},
                           {"SORTFORM", Int(r, "SortForm")},
                           {"SORTPACKAGE", Int(r, "SortPackage")},
                           {"BLOZ7", bloz ? Variant(std::to_string(*bloz)) : Variant()},
                           {"DRUGFULLNAME", Txt(r, "DrugFullName")},
                           {"DRUGSHORTNAME", Name(r, "DrugShortName")},
                           {"DRUGDOSAGE", Txt(r, "DrugDosage")},
                           {"DRUGFORM", Txt(r, "DrugForm")},
                           {"DRUGPACKAGE", Txt(r, "DrugPackage")},
                           {"PRESCRIPTIONTYPEID", Int(r, "PrescriptionTypeId")},
                           {"ISREIMBURSED", Int(r, "IsReimbursed")},
                           {"ISNARCPSYCH", Int(r, "IsNarcPsych")},
                           {"PRICE", Variant(KwotaPharmindex(r.Tekst("Price")))},
                           {"PRICELIMIT", Variant(KwotaPharmindex(r.Tekst("PriceLimit")))},
                           {"DRUGREGNR", Txt(r, "DrugRegNr")},
                           {"DRUGEAN", Txt(r, "DrugEan")},
                           {"EAN14", Txt(r, "ean14")},
                           {"SENIOR", Flag(r, "senior")},
                           {"NURSE", Int(r, "nurse")},
                           {"NURSECONT", Int(r, "nursecont")},
                           {"CSIOZPRODUCTID", Txt(r, "csiozproductid")},
                           {"ERECEPTATYPE", Txt(r, "ereceptatype")},
                           {"BLOODDONOR", Int(r, "blooddonor")},
                           {"ASBESTOSIS", Int(r, "asbestosis")},
                           {"DDDDOSE", Txt(r, "ddddose")},
                           {"DDDUNIT", Txt(r, "dddunit")},
                           {"ROUTES", Txt(r, "routes")},
                           {"ZSMOPL", Int(r, "zsmopl")},
                           {"IMPORT", Int(r, "import")},
                           {"IMPORTD", Int(r, "importd")},
                           {"EXCIPIENTS", Int(r, "excipients")},
                           {"EQUIVALENTGROUPID", Int(r, "equivalentgroupid")},
                           {"SPCINDICATIONS", Txt(r, "spcindications")},
                           {"CIAZA", Flag(r, "pregn")},
                           {"PAYMENTDISEASE", Variant(PaymentLines(r))},
                           {"MODIFIED", Dat(r, "Modified")},
                           {"STATUS", Txt(r, "Status")}};
                 return c;
             }},
            {h[9], {"getActiveSubstanceGroup"}, "PHI_ActiveSubstanceGroup", {"ACTIVESUBSTANCEGROUPID"},
             [](const R& r) { return One(Int(r, "activesubstancegroupid")); }, "", nullptr,
             [](const R& r, Transaction&) {
                 return Kolumny{{"ACTIVESUBSTANCEGROUPNAME", Txt(r, "activesubstancegroupname")},
                                {"ACTIVEFROM", Dat(r, "activefrom")}, {"MODIFIED", Dat(r, "modified")},
                                {"STATUS", Txt(r, "status")}};
             }},
            {"", {"getActiveComposition"}, "PHI_ActiveComposition", {"PACKAGEID", "SUBSTID"},
             [](const R& r) { return std::vector<Variant>{Txt(r, "PackageId"), Int(r, "SubstId")}; }, "", nullptr,
             [](const R& r, Transaction& tr) {
                 // The group's name is copied into the row next to its id. It is an empty string,
                 // not NULL, when the record has no group or no active group with that id is
                 // found. The query sees the groups written earlier in this run because it uses
                 // the same transaction.
                 const Variant group = Int(r, "activesubstancegroupid");
                 Variant name("");
                 if (!group.IsNull()) {
                     const Variant found = QueryValue(tr,
                                                      "SELECT FIRST 1 ACTIVESUBSTANCEGROUPNAME FROM "
                                                      "PHI_ActiveSubstanceGroup WHERE ACTIVESUBSTANCEGROUPID = ? AND "
                                                      "STATUS = 'active'",
                                                      {group});
                     if (!found.IsNull())
                         name = found;
                 }
                 return Kolumny{{"ITEMID", Int(r, "itemid")},
                                {"ITEMTYPE", Txt(r, "itemtype")},
                                {"ITEMNAME", Txt(r, "itemname")},
                                {"ITEMSPERPACK", Int(r, "itemsperpack")},
                                {"AMOUNTPERITEM", Txt(r, "amountperitem")},
                                {"AMOUNTPERPACKAGE", Txt(r, "amountperpackage")},
                                {"UNITCODE", Txt(r, "unitcode")},
                                {"ACTIVESUBSTANCEGROUPID", group},
                                {"ACTIVESUBSTANCEGROUPNAME", name},
                                {"ACTIVEFROM", Dat(r, "activefrom")},
                                {"MODIFIED", Dat(r, "modified")},
                                {"STATUS", Txt(r, "status")}};
             }},
            {h[10], {"getpackagesafetylist"}, "PHI_packagesafety", {"PACKAGEID"},
             [](const R& r) { return One(Int(r, "packageid")); }, "", nullptr,
             [](const R& r, Transaction&) {
                 // Most columns here carry the name of their member, but DRIVINGID is filled from
                 // drivingcategoryid.
                 return Kolumny{{"PREGNANCYID", Int(r, "pregnancyid")},   {"TRIMESTER1ID", Int(r, "trimester1id")},
                                {"TRIMESTER2ID", Int(r, "trimester2id")}, {"TRIMESTER3ID", Int(r, "trimester3id")},
                                {"LACTATIONID", Int(r, "lactationid")},   {"DRIVINGID", Int(r, "drivingcategoryid")},
                                {"MODIFIED", Dat(r, "modified")}};
             }},
            {h[11], {"getpregnancycategorylist"}, "PHI_pregnancycategory", {"PREGNANCYCATEGORYID"},
             [](const R& r) { return One(Int(r, "pregnancycategoryid")); }, "STATUS", st("recordstatus"),
             [](const R& r, Transaction&) {
                 // In this list the status arrives as recordstatus, and the same member is used
                 // for the comparison and for the stored column.
                 return Kolumny{{"PREGNANCYCATEGORYCODE", Txt(r, "pregnancycategorycode")},
                                {"PREGNANCYCATEGORYNOTES", Txt(r, "pregnancycategorynotes")},
                                {"RANKING", Txt(r, "ranking")}, {"MODIFIED", Dat(r, "modified")},
                                {"STATUS", Txt(r, "recordstatus")}};
             }},
            {h[12], {"getdrivingcategorylist"}, "PHI_drivingcategory", {"DRIVINGCATEGORYID"},
             [](const R& r) { return One(Int(r, "drivingcategoryid")); }, "", nullptr,
             [](const R& r, Transaction&) {
                 return Kolumny{{"DRIVINGCATEGORYNAME", Txt(r, "drivingcategoryname")},
                                {"MODIFIED", Dat(r, "modified")}};
             }},
            {h[13], {}, "PHI_producttypeList", {}, nullptr, "", nullptr, nullptr},
            {h[14], {"getmarketstatuslist"}, "PHI_marketstatus", {"MARKETSTATUSID"},
             [](const R& r) { return One(Int(r, "marketstatusid")); }, "STATUS", st("recordstatus"),
             [](const R& r, Transaction&) {
                 return Kolumny{{"MARKETSTATUSDESCSHORT", Txt(r, "marketstatusdescshort")},
                                {"MARKETSTATUSDESCRIPTION", Txt(r, "marketstatusdescription")},
                                {"MARKETSTATUSFULLDESCRIPTION", Txt(r, "marketstatusfulldescription")},
                                {"MODIFIED", Dat(r, "modified")}, {"STATUS", Txt(r, "recordstatus")}};
             }},
            {h[15], {"getdrugformmarketstatuslist"}, "PHI_drugformmarketstatus", {"PACKAGEID"},
             [](const R& r) { return One(Int(r, "packageid")); }, "STATUS",
             [](const R&) { return std::string("active"); },
             [](const R& r, Transaction&) {
                 // The status is the fixed word "active", both here and in the comparison, so the
                 // record's own members play no part in it.
                 return Kolumny{{"MARKETSTATUSID", Int(r, "marketstatusid")},
                                {"MODIFIED", Dat(r, "modified")},
                                {"STATUS", Variant("active")}};
             }},
        };
        // Declared outside the loop so that the total reported through FZdarzenie keeps rising
        // from one list to the next.
        long written = 0;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const Lista& l = lists[i];
            if (l.heading.empty())
                continue;   // the second list of a step is run with the first
            // A list without a heading belongs to the step before it: the
            // counts cover both.
            std::vector<const Lista*> parts{&l};
            // Collects the lists without a heading that follow. For i = 9, the substance groups,
            // entry 10 has no heading and joins them, and entry 11 has one and ends the search.
            // The pointers stay valid because the vector is not changed after it is built.
            for (std::size_t j = i + 1; j < lists.size() && lists[j].heading.empty(); ++j)
                parts.push_back(&lists[j]);
            Krok(t, parts, written);
        }
        return true;
    } catch (const std::exception& e) {
        FError = true;
        // When the interruption flag is set, its fixed text is reported whatever exception ended
        // the run.
        FLastError = FPrzerwij.load() ? std::string(kPrzerwaniePharmindex) : std::string(e.what());
        return false;
    }
}

std::vector<OdczytPharmindex> OdczytyPharmindex(Transaction& t, TDateTime od)
{
    // The comparison is strict, so a run logged exactly at the given time is left out. The result
    // starts with the oldest run.
    Statement s(t, "SELECT CZAS, POPRAWNY, OPIS FROM PHI_ODCZYTY WHERE czas > :czas ORDER BY CZAS");
    s.SetParam("czas", Variant::FromDateTime(od));
    ResultSet r = s.Open();
    std::vector<OdczytPharmindex> out;
    while (r.Next()) {
        OdczytPharmindex o;
        // A NULL time is returned as 0, and a NULL result or report as an empty text, so callers
        // need no test for NULL.
        o.Czas = r.IsNull(0) ? 0 : r.Value(0).AsDateTime();
        o.Poprawny = r.IsNull(1) ? std::string() : r.Value(1).AsString();
        o.Opis = r.IsNull(2) ? std::string() : r.Value(2).AsString();
        out.push_back(std::move(o));
    }
    return out;
}

std::vector<OdczytPharmindex> OdczytyPharmindex(Connection& db, TDateTime od)
{
    // For callers without a transaction of their own: a read-only one is opened just for this
    // query and ended before the rows are returned.
    Transaction t(db, TransactionOptions{TransactionMode::ReadOnly});
    std::vector<OdczytPharmindex> out = OdczytyPharmindex(t, od);
    t.Commit();
    return out;
}

bool ImportujPharmindex(Connection& db, TdmPharmindex_v7_4& dm, bool zawszeWszystko, std::int64_t kto)
{
    {
        // The inner block limits the life of this transaction, so it is over before the second one
        // is opened below.
        Transaction t(db);
        if (dm.OdczytDanych(t, zawszeWszystko)) {
            try {
                // The log row goes into the same commit as the data. A 'T' row therefore exists
                // only if the data of that run was stored, which the next date range depends on.
                ZapiszOdczytPharmindex(t, Now(), kto, true, dm.FKomunikaty);
                t.Commit();
                return true;
            } catch (const std::exception& e) {
                // A failure while logging or committing is handled like a failure of the run
                // itself: the error is noted here and the code goes on to the failure report.
                dm.FError = true;
                dm.FLastError = e.what();
            }
        }
        // Leaving the block rolls back what the run wrote.
    }
    // The report still holds the headings and counts up to the point of failure. The error text is
    // added under them, set off by two empty lines.
    dm.FKomunikaty.emplace_back();
    dm.FKomunikaty.emplace_back();
    dm.FKomunikaty.push_back("WYSTĄPIŁ BŁĄD : " + dm.FLastError);
    dm.FKomunikaty.push_back("Dane wczytane przed błędem nie zostały zapamiętane");
    // A new transaction is needed because a log row written in the first one would have been
    // rolled back with the data. There is no catch around it, so if this write fails too, the
    // exception reaches the caller.
    Transaction t(db);
    ZapiszOdczytPharmindex(t, Now(), kto, false, dm.FKomunikaty);
    t.Commit();
    return false;
}

} // namespace qel
