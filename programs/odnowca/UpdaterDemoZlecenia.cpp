/*
 * Gives one demo visit its drugs, orders and referrals, in three functions that find the visit
 * through the same lookup. The drug part inserts products and empty batches with SQL, then drives
 * the warehouse module through receipts and issues so that the stock results from documents.
 * Orders and referrals are inserted directly, at times counted from the visit. A missing visit
 * ends each function early, but dictionaries, products and office settings written before that
 * point stay in the transaction. Patient, office and procedures must already exist.
 */
#include "UpdaterDemoZlecenia.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"
#include "dSystem.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

namespace fs = std::filesystem;
using namespace demo;

namespace {

// The demo office patient's visit the demo's drugs, orders and referrals
// belong to; none when the demo has no such visit.
struct WizytaDemo {
    // The members are filled by position from the query and unpacked by position in the three
    // callers, so a change of their order has to be made in all those places.
    std::int64_t visit = 0, patient = 0, stay = 0;
    // Counted in days, so 1.0 / 1440 is one minute and 1.0 / 24 one hour; the times of the rows
    // below are derived this way.
    TDateTime when = 0;
};
// An empty result, rather than a struct of zero keys, lets the callers stop before they insert
// rows pointing at no patient.
std::optional<WizytaDemo> WizytaPacjentaDemo(Transaction& tr)
{
    Statement st(tr, "SELECT FIRST 1 R.WIZYTA, R.PACJENT, R.POBYT, R.PRZ_DATA FROM RUCHPRZYCHODNI R JOIN PACJENCI P "
                     "ON P.KLUCZ = R.PACJENT WHERE P.PESEL = '91022867870'");
    ResultSet rs = st.Open();
    if (!rs.Next())
        return std::nullopt;
    return WizytaDemo{rs.Value(0).AsInteger(), rs.Value(1).AsInteger(), rs.Value(2).AsInteger(),
                      rs.Value(3).AsDateTime()};
}

} // namespace

// The steps depend on each other: dictionaries, then products and empty batches, then the
// administration's row, then documents in date order, and last the cost, which is known only once
// the issue's items are saved.
void AddDemoDrugAdministration(Connection& connection, Transaction& tr, int office, int doctor, int firm) {
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // These keys come back below: the groups and units in the product rows, and the "type;subtype"
    // pairs as the arguments given to header, for example "PZ;REC" for a receipt.
    const std::vector<std::tuple<const char*, const char*, const char*>> dictionaries = {
        {"GrupyLeku", "ANL", "Leki przeciwbólowe"},
        {"GrupyLeku", "ANT", "Antybiotyki"},
        {"GrupyMaterialow", "OPA", "Opatrunki"},
        {"JednostkiMiaryLekow", "TAB", "tabletka"},
        {"JednostkiMiaryMaterialow", "SZT", "sztuka"},
        {"Opakowania", "OPK", "opakowanie"},
        {"PodtypyObrotuLekami", "REC", "Ogólne"},
        {"PodtypyObrotuLekami", "PLP", "Podanie leku pacjentowi"},
        {"PodTypyRwZw", "PLP", "Podanie pacjentom"},
        {"PrzychodyApteczki", "PZ;REC", "Przyjęcie z zewnątrz"},
        {"RozchodyApteczki", "RW;PLP", "Podanie pacjentom"}};
    for (const auto& [section, key, text] : dictionaries)
        lists.WriteAsString(section, key, text);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});

    // Names may hold Polish letters and pass through the code page 852 translation before they are
    // stored; keys, units and batch numbers are plain ASCII and are bound as they are.
    auto dos = [](const std::string& text) { return Variant(TranslateDOS852(text, true)); };
    // Quantities and prices are kept as text and parsed as decimals, so 0.35 is not rounded
    // through a binary fraction. A null batch1 marks an item without stock, and an empty ean is
    // stored as null.
    struct Drug {
        const char* type; const char* group; const char* name; const char* form; const char* ean;
        const char* batch1; const char* quantity1; const char* price1;
        const char* batch2; const char* quantity2; const char* price2;
    };
    const Drug drugs[] = {
        {"L", "ANL", "Ketonal", "tabl.", "5909990000011", "K2401", "20", "2.5", "K2402", "30", "2.4"},
        {"L", "ANL", "Paracetamol Polfa", "tabl.", "5909990000028", "P2401", "50", "0.3", "P2402", "40", "0.35"},
        {"L", "ANT", "Augmentin", "tabl. powl.", "5909990000035", "A2401", "14", "3", "A2402", "14", "3.1"},
        {"M", "OPA", "Gaza jałowa", "", "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}};
    // Filled in the order of the table, two per drug: indexes 0 and 1 belong to the first drug, 2
    // and 3 to the second, 4 and 5 to the third. The documents below pick batches by these
    // indexes, so reordering the table changes which drugs are issued.
    std::vector<std::int64_t> batches;
    std::vector<std::tuple<std::int64_t, const char*, const char*>> received;
    // Counted from the day the demo is built, not from the visit: 730 days, about two years ahead.
    const TDateTime expiry = Today() + 730;
    for (const Drug& d : drugs) {
        const int material = NewKey(tr, "DAJ_INDEKS");
        ExecuteSql(tr, "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (?, ?, ?, ?)",
                   {Variant(material), Variant(std::string(d.type)), Variant(std::string(d.group)), dos(d.name)});
        // Products and batches draw their keys from the same source, so a product and a batch do
        // not share a number.
        const int product = NewKey(tr, "DAJ_WMAGAZYNIE");
        ExecuteSql(tr,
                   "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, POSTAC, JM_OPAK, JM_EWID, "
                   "ILOSC_W_OPAK, DAWKA, ILOSC_J_MIARY, ILOSC_W_STAT, VAT, KOD_KRESKOWY) VALUES (?, ?, ?, ?, ?, ?, ?, "
                   "10, 1, 1, 1, 'A', ?)",
                   {Variant(product), Variant(material), dos(d.name), dos("Polfa Warszawa S.A."), dos(d.form),
                    Variant(std::string("OPK")), Variant(std::string(*d.type == 'L' ? "TAB" : "SZT")),
                    *d.ean ? Variant(std::string(d.ean)) : Variant()});
        // The office's formulary holds the first drug; the drugs carry their
        // codes of the drug register and of Pharmindex.
        if (*d.type == 'L') {
            // The drug's number follows from the batches appended so far: 0, 2 and 4 give "1", "2"
            // and "3", hence the codes 100201, 100202 and 100203. It holds only while each drug of
            // type "L" has two batches and this runs before its own are appended.
            const std::string n = std::to_string(batches.size() / 2 + 1);
            ExecuteSql(tr, "INSERT INTO KODY_PRODUKTOW (TYP, KOD, BLOZ7, PRODUKT, DOSTAWCA) VALUES (?, ?, ?, ?, 0)",
                       {Variant(std::string("BAZYL")), Variant("10020" + n), Variant("123450" + n), Variant(product)});
            ExecuteSql(tr, "INSERT INTO KODY_PRODUKTOW (TYP, KOD, BLOZ7, PRODUKT, DOSTAWCA) VALUES (?, ?, ?, ?, 0)",
                       {Variant(std::string("PHI")), Variant("900" + n), Variant("123450" + n), Variant(product)});
            if (batches.empty())
                ExecuteSql(tr, "INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (?, ?, 20, 50)",
                           {Variant(office), Variant(product)});
        }
        // The dressing material ends here: it has a product but no batch, and so no line in the
        // receipt.
        if (!d.batch1)
            continue;
        for (auto [series, quantity, price] : {std::tuple{d.batch1, d.quantity1, d.price1},
                                               std::tuple{d.batch2, d.quantity2, d.price2}}) {
            // The batch starts with quantity, value and price at zero, because the receipts below
            // bring the stock in; amounts entered here would count it twice.
            const int batch = NewKey(tr, "DAJ_WMAGAZYNIE");
            ExecuteSql(tr,
                       "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, SERIA, ILOSC, WARTOSC, CENA, "
                       "DATA_WAZNOSCI) VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?)",
                       {Variant(batch), Variant(office), Variant(material), Variant(product),
                        Variant(std::string(series)), Variant::FromDateTime(expiry)});
            batches.push_back(batch);
            received.emplace_back(batch, quantity, price);
        }
    }

    const std::optional<WizytaDemo> wizyta = WizytaPacjentaDemo(tr);
    // Without the visit the products and their empty batches remain, but no document is written.
    if (!wizyta)
        return;
    const auto [visit, patient, stay, when] = *wizyta;
    // The issue's items need this key, while the cost is known only after them, so the row is
    // inserted with cost 0 and updated at the end.
    const std::int64_t administration = NewKey(tr, "DAJ_HISTORIA");
    ExecuteSql(tr,
               "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, OSOBA, WIZYTA, DATA, RODZAJ, KOSZT, UTWORZYL, "
               "UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, 'L', 0, 1, CURRENT_TIMESTAMP)",
               {Variant(administration), Variant(patient), Variant(stay), Variant(office), Variant(doctor),
                Variant(visit), Variant::FromDateTime(when + 1.0 / 1440)});

    // The warehouse's own modules, working in the demo's transaction.
    TdmSystem system(connection, [&tr] { return &tr; });
    // The documents module is given references and pointers to the objects declared above it. They
    // must outlive it, which this order of declaration ensures.
    TdmStanyMagazynowe stany(system);
    DokumentyProgramContext context;
    // The same list object that received the dictionary entries above, so the module works with
    // them without another read.
    context.Params = &lists;
    TdmDokumentyMagazynowe documents(system, context);
    documents.dmStanyMagazynowe = &stany;
    documents.SetTypMaterialu("L");
    documents.SetMagazyn(office);
    // Shared by the two lambdas below: documentsMonth sets the year and header puts it into the
    // invoice number, so documentsMonth has to be called first.
    int year = 0, month = 0, day = 0;
    auto documentsMonth = [&](TDateTime date) {
        DecodeDate(date, year, month, day);
        documents.SetRok(year);
        documents.SetMiesiac(month);
    };
    // Starts a document and saves its header; the lines that follow belong to it until the next
    // call. Direction, type and subtype are set before the append. Firm and invoice are filled for
    // "PZ" only, and in 2026 "FV 1" becomes "FV 1/2026".
    auto header = [&](const char* direction, const char* type, const char* subtype, TDateTime date,
                      const std::string& invoice = {}) {
        documents.Przych_rozch = direction;
        documents.Typ_dokum = type;
        documents.PodTyp_dokum = subtype;
        documents.ObrotyMagazynuAppend(true);
        documents.ObrotyMagazynu.FieldByName("DATA_WYST").SetAsDateTime(DateOf(date));
        if (std::string(type) == "PZ") {
            documents.ObrotyMagazynu.FieldByName("FIRMA").SetAsInteger(firm);
            documents.ObrotyMagazynu.FieldByName("FAKTURA").SetAsString(invoice + "/" + std::to_string(year));
        }
        documents.ObrotyMagazynuZapisz();
    };
    // Adds one item to the current document. The material is read from the batch's own row so that
    // the two cannot disagree. Issues pass a null price and leave CENA untouched. Both texts must
    // be valid numbers, because the parse result is used without a check.
    auto line = [&](std::int64_t batch, const char* quantity, const char* price) {
        documents.PozycjaObrotuAppend(0, false);
        TQelClientDataSet& item = documents.PozycjaObrotu;
        item.FieldByName("MATERIAL").SetValue(QueryValue(tr, "SELECT MATERIAL FROM WMAGAZYNIE WHERE KLUCZ = ?",
                                                         {Variant(batch)}));
        item.FieldByName("WMAGAZYNIE").SetAsInteger(batch);
        item.FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(quantity)));
        if (price)
            item.FieldByName("CENA").SetValue(Variant(*Decimal::Parse(price)));
        documents.PozycjaObrotuZapiszZObrotem();
    };
    // The month before the visit: a receipt of Ketonal and Paracetamol into
    // their first batches and an issue of part of it, so that the stock
    // printouts show two months.
    {
        DecodeDate(when, year, month, day);
        // January has to step back a year: a visit in January 2027 gives 1 December 2026, one in
        // May 2026 gives 1 April. Adding 4 and 19 days then gives the 5th and the 20th, which
        // exist in every month.
        const TDateTime before = month == 1 ? EncodeDate(year - 1, 12, 1) : EncodeDate(year, month - 1, 1);
        documentsMonth(before);
        header("+", "PZ", "REC", before + 4, "FV 11");
        // The receipt comes before the issue that draws on the same batches: 10 less 4 leaves 6 of
        // the first drug, and 20 less 10 leaves 10 of the second.
        line(batches[0], "10", "2.5");
        line(batches[2], "20", "0.3");
        header("-", "RW", "REC", before + 19);
        line(batches[0], "4", nullptr);
        line(batches[2], "10", nullptr);
    }
    // Returns the module and the shared year to the visit's month; after a January visit the year
    // would otherwise still be the previous one in the next invoice number.
    documentsMonth(when);
    header("+", "PZ", "REC", when, "FV 1");
    // Each batch is received once in its full quantity, so the first one holds 6 + 20 = 26 before
    // the dose is taken.
    for (const auto& [batch, quantity, price] : received)
        line(batch, quantity, price);
    // One dose of Ketonal and one of Augmentin, from the first batch of each.
    header("-", "RW", "PLP", when);
    Decimal cost(0, 2);
    for (std::int64_t batch : {batches[0], batches[4]}) {
        // Unlike the lines above, these items carry the patient, the stay and the administration,
        // and give a number of doses instead of a quantity.
        documents.PozycjaObrotuAppend(patient, stay, administration);
        TQelClientDataSet& item = documents.PozycjaObrotu;
        item.FieldByName("MATERIAL").SetValue(QueryValue(tr, "SELECT MATERIAL FROM WMAGAZYNIE WHERE KLUCZ = ?",
                                                         {Variant(batch)}));
        item.FieldByName("WMAGAZYNIE").SetAsInteger(batch);
        item.FieldByName("ILOSC_DAWEK").SetAsFloat(1);
        documents.PozycjaObrotuZapisz(true);
        // Read after the item has been saved, while it is still the current one; the sum becomes
        // the cost of the administration.
        cost = Decimal::Sum(cost, documents.RozchodPozycji(), 2);
    }
    ExecuteSql(tr, "UPDATE HISTORIA SET KOSZT = ? WHERE KLUCZ = ?", {Variant(cost), Variant(administration)});
}

void AddDemoOfficeOrders(Transaction& tr, int office, int doctor) {
    // The three keys are looked up by symbol, so the laboratory and both tests must have been
    // added before.
    const std::int64_t lab = QueryValue(tr, "SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'LAB' AND GRUPA = 'L'").AsInteger();
    const std::int64_t count = QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'MORF'").AsInteger();
    const std::int64_t glucose = QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'GLU'").AsInteger();
    // Trimmed because the identifier becomes part of section names and keys in the texts below,
    // where padding blanks would make a different key.
    const std::string countId = Trim(QueryValue(tr, "SELECT MKPM FROM PROCEDURY WHERE KLUCZ = ?", {Variant(count)}).AsString());
    const std::string glucoseId = Trim(QueryValue(tr, "SELECT MKPM FROM PROCEDURY WHERE KLUCZ = ?", {Variant(glucose)}).AsString());
    TQelParamList settings(QueryValue(tr, "SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", {Variant(office)}).AsString());
    // Names and values are matched by line. With keys 12 and 15 the values are ";12;15" for the
    // first set and "15" for the second, so a set added to one list needs its line in the other.
    settings.WriteAsMemo("BadaniaLabDoZleceniaNames", "Kontrola\r\nCukrzyca");
    settings.WriteAsMemo("BadaniaLabDoZleceniaValues",
                         ";" + std::to_string(count) + ";" + std::to_string(glucose) + "\r\n" + std::to_string(glucose));
    settings.WriteAsMemo("BadaniaLabDoZlecenia", countId + "@Morfologia");
    // Written before the visit is looked up, so the office has its test sets even when there is no
    // visit to attach orders to.
    ExecuteSql(tr, "UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?", {Variant(settings.GetParamText()), Variant(office)});
    const std::optional<WizytaDemo> wizyta = WizytaPacjentaDemo(tr);
    if (!wizyta)
        return;
    const auto [visit, patient, stay, when] = *wizyta;
    const std::int64_t hospital = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE GRUPA = 'I'").AsInteger();
    // Each test gets its own section with one line: identifier X gives "[X]" followed by
    // "Cale:X=T".
    const std::string choice = "[" + countId + "]\r\nCale:" + countId + "=T\r\n[" + glucoseId + "]\r\nCale:" +
                               glucoseId + "=T\r\n";
    struct Order {
        const char* type;
        std::int64_t unit;
        const char* urgency;
        std::string data;
    };
    // Only the laboratory order has an urgency and a choice of tests; the others store null in
    // both columns. The second and third are carried out by the ordering office itself.
    const Order orders[] = {{"L", lab, "R", choice}, {"G", office, nullptr, {}}, {"A", office, nullptr, {}},
                            {"J", hospital, nullptr, {}}};
    int minute = 20;
    for (const Order& o : orders) {
        // An order whose unit was not found is left out, and since the minute advances only inside
        // the insert, it leaves no gap in the times.
        if (o.unit <= 0)
            continue;
        // With all units found the orders fall 20, 21, 22 and 23 minutes after the visit. The
        // divisor must stay 1440.0, as whole-number division would give 0 for each.
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, WYK_ZAKLAD, TYP, RODZAJ, STAN, "
                   "PILNOSC, DATA, NA_KIEDY, ZLC_OSOBA, ZLC_ZAKLAD, DANE, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, "
                   "?, ?, ?, 'J', 'D', ?, ?, CURRENT_DATE, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_ZLECENIE")), Variant(patient), Variant(stay), Variant(office),
                    Variant(visit), Variant(o.unit), Variant(std::string(o.type)),
                    o.urgency ? Variant(std::string(o.urgency)) : Variant(),
                    Variant::FromDateTime(when + minute++ / 1440.0), Variant(doctor), Variant(office),
                    o.data.empty() ? Variant() : Variant(o.data)});
    }
}

// The written referral needs only the visit; the received one also needs its document file, so it
// comes second and may be missing.
void AddDemoReferrals(Transaction& tr, int office, int doctor, const fs::path& data) {
    const std::optional<WizytaDemo> wizyta = WizytaPacjentaDemo(tr);
    if (!wizyta)
        return;
    const auto [visit, patient, stay, when] = *wizyta;
    // A parameter text in which the last section holds free text rather than key=value pairs.
    const char* dane = "[Skierowanie]\nSpc_rodzaj=Proszę o udzielenie konsultacji specjalistycznej.\n"
                       "Spc_poradnia_kod=1010\nSpc_poradnia=Poradnia alergologiczna\nSpc_pilnosc=RUTYNOWE\n"
                       "[Skierowanie.Spc_cel]\nOcena leczenia odczulającego\n";
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, STAN, DATA, ZLC_OSOBA, "
               "ZLC_ZAKLAD, CHOROBA, DANE, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, 'S', 'J', 'D', ?, ?, ?, 'J30.1', "
               "?, 1, CURRENT_TIMESTAMP)",
               {Variant(NewKey(tr, "DAJ_ZLECENIE")), Variant(patient), Variant(stay), Variant(office), Variant(visit),
                Variant::FromDateTime(when + 10.0 / 1440), Variant(doctor), Variant(office), Variant(std::string(dane))});
    // Opened as binary so that the document is stored byte for byte. A missing file reads as empty
    // text, and the function then ends without an error, keeping the written referral.
    std::ifstream in(data / "skierowanie_pobrane.xml", std::ios::binary);
    const std::string dokument{std::istreambuf_iterator<char>(in), {}};
    if (dokument.empty())
        return;
    // Kept in a variable because the history row below refers to it. Both rows carry the same
    // time, one hour before the visit, and the same status, and should be changed together.
    const int received = NewKey(tr, "DAJ_ZLECENIE");
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, STAN, DATA, P1_RODZAJ, "
               "P1_STATUS, P1_KLUCZ, SKR_ROOT, SKR_EXTENSION, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, 'T', 'J', "
               "'O', ?, 'P1_RL', 'U_REALIZATORA', '9KL4XQ2Z', '2.16.840.1.113883.3.4424.2.7.123.4.1', "
               "'S000000000000000001234', 1, CURRENT_TIMESTAMP)",
               {Variant(received), Variant(patient), Variant(stay), Variant(office), Variant(visit),
                Variant::FromDateTime(when - 1.0 / 24)});
    ExecuteSql(tr,
               "INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA, DATA, STATUS, NAZWIMIE_WYSTAWCY, DOKUMENT, "
               "KOMENTARZE) VALUES (?, 1, 'POB', ?, 'U_REALIZATORA', 'Jan Kowalski', ?, ?)",
               {Variant(received), Variant::FromDateTime(when - 1.0 / 24), Variant(dokument),
                Variant(std::string("Przyjęto do realizacji"))});
}

} // namespace qel
