/*
 * Fills the demonstration's NFZ tables from a text table, then adds one settled month on top of
 * them. AddDemoNfz reads the whole file into memory first, so its rows may come in any order; it
 * writes the services once, and the contracts, products, monthly plans and points anew for each of
 * two years. AddDemoNfzSettlement gets no keys from it but finds contracts and products again by
 * query, so it has to run later, for one of those years. Both write through the caller's
 * transaction and leave the commit to the caller.
 */
#include "UpdaterDemoNfz.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

namespace fs = std::filesystem;
using namespace demo;

// The units map has to hold the office key of each unit symbol that the products use. Some checks,
// such as the one for an unknown contract, come after the first inserts, so when this throws the
// transaction may already hold part of the rows and should not be committed.
void AddDemoNfz(Transaction& tr, const std::map<std::string, int>& units, const fs::path& data, int firstYear) {
    const fs::path file = data / "swiadczenia.txt";
    const auto rows = ReadDemoTable(file);
    // Read from a U row. The annexes field counts the rows to write and is not the highest annex
    // number: 1 gives annex 0 alone, 2 gives annexes 0 and 1.
    struct Contract {
        std::string number, kind;
        int annexes = 1;
    };
    // Read from a P row. The contract field holds the mark of the U row, which is the key of the
    // contracts map, and not the contract's number.
    struct Product {
        std::string contract, code, unitSymbol, name, kind, secondUnit;
        double quantity = 0, price = 0;
    };
    // Reads a column that a row may lack, where plain indexing would run past its end. A missing
    // column counts as empty text, so a P row that stops after the name has no kind and no second
    // unit.
    auto optional = [](const std::vector<std::string>& row, std::size_t i) {
        return i < row.size() ? row[i] : std::string();
    };
    // A repeated mark replaces the earlier contract. The map also sets the order in which
    // contracts are written: by mark, not by place in the file.
    std::map<std::string, Contract> contracts;
    std::vector<Product> products;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> services;   // code -> (symbol, points)
    std::map<std::string, std::string> serviceNames;
    for (const auto& row : rows) {
        const std::string& kind = Field(row, 0, file);
        // The annex count is held at 1 or more, since 0 would write no contract row and leave the
        // products pointing at a key without a contract.
        if (kind == "U")
            contracts[Field(row, 1, file)] = {Field(row, 2, file), Field(row, 3, file),
                                              std::max(1, static_cast<int>(StrToIntDef(optional(row, 4), 1)))};
        else if (kind == "P")
            products.push_back({Field(row, 1, file), Field(row, 2, file), Field(row, 3, file), Field(row, 4, file),
                                optional(row, 5), optional(row, 8), ParseFloatDef(optional(row, 6), 0),
                                ParseFloatDef(optional(row, 7), 0)});
        else if (kind == "S") {
            services[Field(row, 1, file)].push_back({Field(row, 2, file), Field(row, 3, file)});
            serviceNames[Field(row, 2, file)] = Field(row, 4, file);
        } else
            throw Error("Nieznany rodzaj wiersza w pliku " + file.string());
    }
    auto unitOf = [&](const std::string& symbol) {
        const auto unit = units.find(symbol);
        if (unit == units.end()) throw Error("Nieznana jednostka " + symbol + " w pliku " + file.string());
        return unit->second;
    };
    // The services themselves, once, allowed in the office of their product.
    std::map<std::string, int> serviceKeys;
    // A service listed under several products is written once, with the office of the first of
    // them in file order. This pass goes over all the products, so the yearly loop below finds a
    // key for each symbol it looks up.
    for (const Product& p : products) {
        const int unit = unitOf(p.unitSymbol);
        // Called for its check alone: an unknown second unit is reported here, before any plan is
        // written.
        if (!p.secondUnit.empty()) unitOf(p.secondUnit);
        for (const auto& [symbol, points] : services[p.code]) {
            if (serviceKeys.count(symbol)) continue;
            const int key = NewKey(tr, "DAJ_PROCEDURE");
            serviceKeys[symbol] = key;
            ExecuteSql(tr,
                       "INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, AKTYWNE, DO_RAPORTU, UTWORZYL, UTWORZONO) "
                       "VALUES (?, ?, ?, 'T', 'T', 1, CURRENT_TIMESTAMP)",
                       {Variant(key), Variant(symbol), Variant(serviceNames[symbol])});
            ExecuteSql(tr, "INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (?, ?, ?)",
                       {Variant(NewKey(tr, "DAJ_PROCEDURE")), Variant(unit), Variant(key)});
        }
    }
    for (int year = firstYear; year <= firstYear + 1; ++year) {
        std::map<std::string, int> contractKeys;
        for (const auto& [mark, c] : contracts) {
            const int key = NewKey(tr, "DAJ_PROCEDURE");
            contractKeys[mark] = key;
            // The number carries the year of the contract; one row per annex.
            std::string number = c.number;
            // The last four characters are taken for a year and replaced whatever they are: a
            // number ending in 2020 ends in 2025 in the rows for 2025. A number shorter than four
            // characters stays the same in both years.
            if (number.size() >= 4) number = number.substr(0, number.size() - 4) + std::to_string(year);
            // The annexes of a contract share one KLUCZ and differ only in ANEKS. The settlement
            // relies on this when it recognises one contract by its annex 1 and tells the other
            // apart by key.
            for (int annex = 0; annex < c.annexes; ++annex)
                ExecuteSql(tr,
                           "INSERT INTO UMOWY_NFZ (KLUCZ, NUMER, ROK, ANEKS, RODZAJ_SWIADCZENIA, KOD_PLATNIKA, "
                           "PIERWOTNY_NUMER) VALUES (?, ?, ?, ?, ?, '06', ?)",
                           {Variant(key), Variant(number), Variant(year), Variant(annex), Variant(c.kind),
                            Variant(number)});
        }
        for (const Product& p : products) {
            const auto contract = contractKeys.find(p.contract);
            if (contract == contractKeys.end())
                throw Error("Nieznana umowa " + p.contract + " w pliku " + file.string());
            const int annexes = contracts.at(p.contract).annexes;
            // A contract product is kept per year under a key of its own, the
            // number the plan, the services and the patient's services name;
            // "R" marks a flat-rate product, "K" a capitation one.
            const int productKey = NewKey(tr, "GET_UNIQUE_KEY_GEN");
            // RYCZALT stays NULL for kinds other than R, and the settlement picks its products by
            // that NULL. A kind other than K, an empty one included, gets PKT in both settlement
            // columns.
            ExecuteSql(tr,
                       "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, NAZWA_PROD, ZAKLAD, "
                       "RYCZALT, SCHEMAT_ROZL, JEDN_ROZLICZ, KOD_PLATNIKA, UTWORZYL, UTWORZONO) "
                       "VALUES (?, 1, ?, 'A', ?, ?, ?, ?, ?, ?, '06', 1, CURRENT_TIMESTAMP)",
                       {Variant(productKey), Variant(year), Variant(p.code), Variant(p.name), Variant(p.unitSymbol),
                        p.kind == "R" ? Variant("R") : Variant(), Variant(p.kind == "K" ? "KAP" : "PKT"),
                        Variant(p.kind == "K" ? "OSO" : "PKT")});
            // The plan of every annex and month; a later annex buys a tenth
            // more. A product of two units shares each month's plan.
            for (int annex = 0; annex < annexes; ++annex) {
                // The tenth is taken from the base quantity and does not compound: 100 stays 100
                // for annex 0 and becomes 110 for annex 1 and 120 for annex 2.
                const double quantity = RoundValue(2, p.quantity * (1 + 0.1 * annex));
                for (int month = 1; month <= 12; ++month) {
                    // The quantity is the amount of a single month, so it is written twelve times
                    // and not divided by 12.
                    const int monthRow = NewKey(tr, "DAJ_PRODUKTY_UMOWY");
                    ExecuteSql(tr,
                               "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU, "
                               "ILOSC, CENA) VALUES (?, ?, ?, 1, ?, ?, 1, ?, ?)",
                               {Variant(monthRow), Variant(contract->second), Variant(productKey), Variant(month),
                                Variant(annex), Variant(quantity), Variant(p.price)});
                    const bool shared = !p.secondUnit.empty();
                    // The first unit gets the rounded half and the second whatever is left, so the
                    // two add up to the month's quantity even when the half had to be rounded.
                    // With 110 each gets 55.
                    const double share = shared ? RoundValue(2, quantity / 2) : quantity;
                    ExecuteSql(tr, "INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC, AKTUALNE) "
                                   "VALUES (?, ?, ?, 'T')",
                               {Variant(monthRow), Variant(unitOf(p.unitSymbol)), Variant(share)});
                    if (shared)
                        ExecuteSql(tr, "INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC, AKTUALNE) "
                                       "VALUES (?, ?, ?, 'T')",
                                   {Variant(monthRow), Variant(unitOf(p.secondUnit)), Variant(quantity - share)});
                }
            }
            // The points are passed as the file's text and cast by the database, so they need a
            // decimal point; text that is not a number makes the insert fail.
            for (const auto& [symbol, points] : services[p.code]) {
                ExecuteSql(tr,
                           "INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) "
                           "VALUES (?, ?, ?, 1, CAST(? AS DOUBLE PRECISION), 'A')",
                           {Variant(NewKey(tr, "DAJ_PROCEDURE")), Variant(serviceKeys[symbol]), Variant(year),
                            Variant(points)});
                ExecuteSql(tr, "INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, ?)",
                           {Variant(serviceKeys[symbol]), Variant(productKey)});
            }
        }
    }
}

// The year must have a contract with annex 1 and at least one other, both with plan rows for the
// month. Templates take the numbers 101 to 106, one for each kind of bill, and the message at the
// end takes 107.
void AddDemoNfzSettlement(Transaction& tr, int year, int month) {
    // There is no ORDER BY here, so the choice is settled only while a single contract of the year
    // has annex 1.
    const int umowa = static_cast<int>(
        QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM UMOWY_NFZ WHERE ROK = ? AND ANEKS = 1", {Variant(year)}).AsInteger());
    const int poz = static_cast<int>(
        QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM UMOWY_NFZ WHERE ROK = ? AND KLUCZ <> ? ORDER BY NUMER",
                   {Variant(year), Variant(umowa)})
            .AsInteger());
    const int pacjent = static_cast<int>(QueryValue(tr, "SELECT MIN(KLUCZ) FROM OSOBY").AsInteger());
    struct Komorka {
        int produkt, zaklad;
    };
    std::vector<Komorka> komorki;
    {
        // A product shared by two offices comes back once for each and is settled in both. The
        // fixed order matters, because the position in the list decides below which entries get a
        // correction.
        Statement q(tr, "SELECT DISTINCT PU.PRODUKT, K.ZAKLAD FROM PRODUKTY_UMOWY PU JOIN KOMORKI_PRODUKTU K ON "
                        "K.PRODUKT_UMOWY = PU.KLUCZ JOIN PRODUKTY_KONTRAKTU P ON P.KLUCZ = PU.PRODUKT WHERE PU.UMOWA = ? "
                        "AND PU.ANEKS = 1 AND PU.MIESIAC = ? AND P.RYCZALT IS NULL ORDER BY 1, 2");
        q.SetParams({Variant(umowa), Variant(month)});
        ResultSet rs = q.Open();
        while (rs.Next())
            komorki.push_back({static_cast<int>(rs.Value(0).AsInteger()), static_cast<int>(rs.Value(1).AsInteger())});
    }
    auto usluga = [&](const Komorka& k, int punkty) {
        const int key = NewKey(tr, "DAJ_PROCEDURE");
        ExecuteSql(tr, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, PRODUKT, WYROZNIK, PUNKTY, "
                       "OPLATA_PACJENTA) VALUES (?, ?, ?, ?, 1, ?, 0)",
                   {Variant(key), Variant(pacjent), Variant(k.zaklad), Variant(k.produkt), Variant(punkty)});
        return key;
    };
    // A kor of 0 means that no template is corrected and is stored as NULL.
    auto rozliczenie = [&](int swiadczenie, const Komorka& k, int szablon, int kor, int typ, int punkty,
                           const char* poprawnosc) {
        ExecuteSql(tr,
                   "INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, "
                   "SZABLON_KOR, TYP_DOKUMENTU, TYP_RACH_NFZ, PRODUKT, ILOSC_ROZL, PUNKTY_ROZL, CENA, POPRAWNOSC) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, '1', ?, 1, ?, 0, ?)",
                   {Variant(NewKey(tr, "DAJ_PROCEDURE")), Variant(swiadczenie), Variant(umowa), Variant(month),
                    Variant(szablon), kor ? Variant(kor) : Variant(), Variant(typ), Variant(k.produkt),
                    Variant(punkty), Variant(poprawnosc)});
    };
    // Each pair gets one service of 10 points in template 101 and another of 6 in template 102.
    // Entries 0, 2, 4 and so on also get a row in template 106, which names 101 and the same first
    // service, with 8 points. Three pairs thus give 30 points in 101, 18 in 102 and two correction
    // rows.
    for (std::size_t i = 0; i < komorki.size(); ++i) {
        const Komorka& k = komorki[i];
        const int pierwsza = usluga(k, 10);
        rozliczenie(pierwsza, k, 101, 0, 1, 10, "00");
        rozliczenie(usluga(k, 6), k, 102, 0, 1, 6, "00");
        // The correction lowers the first template's points where the
        // verification was negative.
        if (i % 2 == 0)
            rozliczenie(pierwsza, k, 106, 101, 2, 8, "02");
    }
    // Calling front() on an empty vector is undefined, so this row is left out when the month has
    // nothing to settle.
    if (!komorki.empty())
        ExecuteSql(tr, "INSERT INTO ROZLICZENIA_SIMP (KLUCZ, UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, SZABLON_RACHUNKU, "
                       "TYP_DOKUMENTU, TYP_RACH_NFZ, PUNKTY_ROZL, CENA) VALUES (?, ?, ?, 1, ?, 103, 3, '1', 12, 0)",
                   {Variant(NewKey(tr, "DAJ_PROCEDURE")), Variant(umowa), Variant(komorki.front().produkt),
                    Variant(month)});
    // Takes whichever product of the other contract has a plan in that month. The query does not
    // test for capitation, so it counts on that contract holding capitation products.
    const Variant kapitacyjny = QueryValue(tr, "SELECT FIRST 1 PU.PRODUKT FROM PRODUKTY_UMOWY PU WHERE PU.UMOWA = ? "
                                               "AND PU.MIESIAC = ?",
                                           {Variant(poz), Variant(month)});
    for (int d = 0; d < 3; ++d)
        ExecuteSql(tr, "INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, TYP_DOKUMENTU, "
                       "TYP_RACH_NFZ, DEKLARACJA, PACJENT, PRODUKT, WYROZNIK, SWIADCZENIE, WSP_KORYGUJACY, POPRAWNOSC) "
                       "VALUES (?, ?, ?, 104, 1, '1', ?, ?, ?, '1', 1, 1, '00')",
                   {Variant(NewKey(tr, "DAJ_PROCEDURE")), Variant(poz), Variant(month), Variant(d + 1),
                    Variant(pacjent), kapitacyjny});
    ExecuteSql(tr, "INSERT INTO ROZLICZENIA_TRANSPORTU_POZ (KLUCZ, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, TYP_DOKUMENTU, "
                   "TYP_RACH_NFZ, SWIADCZENIE, PRODUKT, WYROZNIK, WSP_KORYGUJACY, ILOSC) "
                   "VALUES (?, ?, ?, 105, 1, '1', 1, ?, 1, 1, 2)",
               {Variant(NewKey(tr, "DAJ_PROCEDURE")), Variant(poz), Variant(month), kapitacyjny});
    // The declaration-settlement message the payer sent for the month, in
    // the message register: the declarations of the capitation product in
    // two criteria, billed by the capitation kind "T=Tak - ilości".
    const std::string numerPoz =
        Trim(QueryValue(tr, "SELECT FIRST 1 NUMER FROM UMOWY_NFZ WHERE KLUCZ = ?", {Variant(poz)}).AsString());
    const std::string kod =
        Trim(QueryValue(tr, "SELECT KOD_PROD FROM PRODUKTY_KONTRAKTU WHERE KLUCZ = ?", {kapitacyjny}).AsString());
    // The contract number, product code and service symbol are read back from the tables, so the
    // message agrees with the rows written above. Of several services the first by symbol is
    // taken.
    const std::string symbolUslugi =
        Trim(QueryValue(tr, "SELECT FIRST 1 S.SYMBOL FROM SWIADCZENIA_PRODUKTU SP JOIN SWIADCZENIA S ON S.KLUCZ = "
                            "SP.SWIADCZENIE WHERE SP.PRODUKT = ? ORDER BY S.SYMBOL",
                        {kapitacyjny})
                 .AsString());
    // The three age groups add up to 1270 declarations (120 + 840 + 310). The month has no leading
    // zero, so March is written as 3.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl\" typ=\"Z_RDP\">\n"
        "  <swiadczeniodawca typ-id-swd=\"1\" id-swd=\"06/000001\"/>\n"
        "  <nfz:szablon-rach-dekl-poz umowa=\"" + numerPoz + "\" rok=\"" + std::to_string(year) + "\" miesiac=\"" +
        std::to_string(month) + "\">\n"
        "    <pozyc-rach-poz prod-kontr=\"" + kod + "\" prod-jedn=\"" + symbolUslugi + "\">\n"
        "      <stat-rach-poz kryterium=\"wiek\"><stat-rach-poz-kateg kategoria=\"0-6\" lb-dekl=\"120\"/>"
        "<stat-rach-poz-kateg kategoria=\"7-65\" lb-dekl=\"840\"/><stat-rach-poz-kateg kategoria=\"66+\" "
        "lb-dekl=\"310\"/></stat-rach-poz>\n"
        "      <stat-rach-poz kryterium=\"opieka\"><stat-rach-poz-kateg kategoria=\"DPS\" lb-dekl=\"12\"/>"
        "</stat-rach-poz>\n"
        "    </pozyc-rach-poz>\n"
        "  </nfz:szablon-rach-dekl-poz>\n</komunikat>\n";
    // The number 107 is repeated in the file name, so the two have to change together.
    ExecuteSql(tr, "INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, KIERUNEK, NUMER, ROK, MIESIAC, UMOWA_NFZ, NAZWAPLIKU, XML) "
                   "VALUES (?, 'Z_RDP', 'O', 107, ?, ?, ?, ?, ?)",
               {Variant(NewKey(tr, "DAJ_KOMUNIKACJENFZ")), Variant(year), Variant(month), Variant(poz),
                Variant("C:\\NFZ\\odebrane\\RDP_107.xml"), Variant(xml)});
}

} // namespace qel
