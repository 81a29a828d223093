#include "UpdaterDemo.h"

#include "QelCodePages.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <initializer_list>
#include <map>
#include <tuple>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "QelSqlScript.h"
#include "QelText.h"
#include "QelZip.h"
#include "SlownikiWyrMed.h"
#include "UpdaterCore.h"
#include "UpdaterDemoDefinicje.h"
#include "UpdaterDemoPlanKont.h"
#include "UpdaterDemoWyrazenia.h"
#include "UpdaterDemoSrodki.h"
#include "UpdaterDemoZuzuzed.h"
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"
#include "dSystem.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// The demonstration's practice is in Kraków: the Małopolska NFZ branch and
// the town's territorial code.
const std::string kDemoNfzBranch = "06";
const std::string kDemoTeryt = "1261011";

ConnectionOptions Embedded(const fs::path& file) {
    ConnectionOptions options;
    options.database = file.string();
    return options;
}

// The demo's key of protected values, beside its databases.
const char* const kDemoSecretKeyFile = "klucz-demo.key";

void WriteDemoIni(const fs::path& folder) {
    TQelParamList ini;
    if (fs::exists(folder / kDemoSecretKeyFile))
        ini.WriteAsString("PROGRAM", "KluczSekretow", (folder / kDemoSecretKeyFile).string());
    ini.WriteAsString(kDemoProfile, "SERVER NAME", (folder / kDemoMainFile).string());
    // The login window opens with the administrator and this profile preset;
    // the password is never kept here.
    ini.WriteAsString("OSOBA", "UZYTKOWNIK", kDemoAdminLogin);
    ini.WriteAsString("OSOBA", "BAZA", kDemoProfile);
    const std::string path = (folder / "system.ini").string();
    if (!ini.WriteToFile(path)) throw Error("Nie można zapisać pliku " + path);
}

int NewKey(Transaction& tr, const std::string& procedure) {
    return static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM " + procedure).AsInteger());
}

// A doctor's office (group P, the units of the doctor's program); its key.
int AddUnit(Transaction& tr, const std::string& name, const std::string& symbol) {
    const int key = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, 'P', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(name), Variant(symbol)});
    return key;
}

// The administrator's full right to the unit's visits (the people register
// included): the unit shows in the doctor's program and its data may be
// edited.
void GrantUnit(Transaction& tr, int person, int unit) {
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, 'DOZODORY', 'WIZYTY', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(unit)});
}

// The administrator's full right to the registers of persons, firms and
// units ("Kartoteki").
void GrantRegisters(Transaction& tr, int person) {
    for (const char* right : {"OSOBY", "FIRMY", "ZAKLADY"})
        ExecuteSql(tr,
                   "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 'O', 'F', 0, 'KARTOTEKI', ?, 'NEW', 1, CURRENT_TIMESTAMP)",
                   {Variant(person), Variant(right)});
    // The patient register of the programs' patient form.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', 0, 'MEDYCYNA', 'PACJENCI', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person)});
}

// The administrator's full right to the warehouse register (products), to
// the stock of the unit's drug kit and to the unit's drugs.
void GrantWarehouse(Transaction& tr, int person, int unit) {
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', 0, 'KARTOTEKI', 'PRODUKTYMAG', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person)});
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, 'MAGAZYNY', 'STANYMAGAZYNU', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(unit)});
    // The office's drugs and formulary ("Produkty farmakologiczne").
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) VALUES (?, 'O', 'F', ?, 'DOZODORY', 'RECEPTARIUSZ', 'NEW', 1, CURRENT_TIMESTAMP)",
               {Variant(person), Variant(unit)});
}

int AddPerson(Transaction& tr, const std::string& surname, const std::string& firstName, const std::string& login,
              const std::string& group, bool user, const std::string& verifier) {
    const int key = NewKey(tr, "DAJ_OSOBE");
    ExecuteSql(tr,
               "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, AKTYWNA, CZYUZYTKOWNIK, HASLO, "
               "OSTATNIAZMHASLA, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, ?, ?, 'T', ?, ?, CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(surname), Variant(firstName), Variant(login),
                group.empty() ? Variant() : Variant(group), Variant(user ? "T" : "N"),
                verifier.empty() ? Variant() : Variant(verifier)});
    return key;
}

// A table of the demonstration's data: one row a line, fields separated by
// ";", lines starting with "#" and empty lines skipped.
std::vector<std::vector<std::string>> ReadDemoTable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error("Brak pliku danych demonstracyjnych: " + file.string());
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = line.find(';', from);
            fields.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

const std::string& Field(const std::vector<std::string>& row, std::size_t index, const fs::path& file) {
    if (index >= row.size()) throw Error("Niepełny wiersz w pliku " + file.string());
    return row[index];
}

// The procedures of a practice (those marked the family office's own are
// offered by it) and the common ICD-10 codes with their Polish names.
void AddDictionaries(Transaction& tr, int unit, const fs::path& data) {
    const fs::path procedures = data / "procedury.txt";
    for (const auto& row : ReadDemoTable(procedures)) {
        const int key = NewKey(tr, "DAJ_PROCEDURE");
        ExecuteSql(tr,
                   "INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, SYMBOL, MKPM, CENA, NFZ, WERSJA, AKTYWNA, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,4)), 'T', 1, 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(Field(row, 0, procedures)), Variant(Field(row, 5, procedures)),
                    Variant(Field(row, 2, procedures)), Variant(Field(row, 1, procedures)),
                    Variant(Field(row, 3, procedures))});
        if (Field(row, 4, procedures) == "T")
            ExecuteSql(tr, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, UTWORZYL, UTWORZONO) "
                           "VALUES (?, ?, 1, CURRENT_TIMESTAMP)",
                       {Variant(unit), Variant(key)});
    }
    const fs::path codes = data / "icd10.txt";
    for (const auto& row : ReadDemoTable(codes))
        ExecuteSql(tr, "INSERT INTO ICD_10 (ROZDZIAL, GRUPA, PODGRUPA, KOD, KOD4, ETYKIETA) VALUES (?, ?, '', ?, ?, ?)",
                   {Variant(Field(row, 0, codes)), Variant(Field(row, 1, codes)), Variant(Field(row, 2, codes)),
                    Variant(Field(row, 3, codes)), Variant(Field(row, 4, codes))});
}

// The NFZ contracts of the two offices for this year and the next, each
// product with its month rows for the office, and the services of each
// product with their points: the services look-up lists them and a visit
// with one of them passes the NFZ checks.
void AddDemoNfz(Transaction& tr, const std::map<std::string, int>& units, const fs::path& data, int firstYear) {
    const fs::path file = data / "swiadczenia.txt";
    const auto rows = ReadDemoTable(file);
    struct Contract {
        std::string number, kind;
        int annexes = 1;
    };
    struct Product {
        std::string contract, code, unitSymbol, name, kind, secondUnit;
        double quantity = 0, price = 0;
    };
    auto optional = [](const std::vector<std::string>& row, std::size_t i) {
        return i < row.size() ? row[i] : std::string();
    };
    std::map<std::string, Contract> contracts;
    std::vector<Product> products;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> services;   // code -> (symbol, points)
    std::map<std::string, std::string> serviceNames;
    for (const auto& row : rows) {
        const std::string& kind = Field(row, 0, file);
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
    for (const Product& p : products) {
        const int unit = unitOf(p.unitSymbol);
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
            if (number.size() >= 4) number = number.substr(0, number.size() - 4) + std::to_string(year);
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
                const double quantity = RoundValue(2, p.quantity * (1 + 0.1 * annex));
                for (int month = 1; month <= 12; ++month) {
                    const int monthRow = NewKey(tr, "DAJ_PRODUKTY_UMOWY");
                    ExecuteSql(tr,
                               "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU, "
                               "ILOSC, CENA) VALUES (?, ?, ?, 1, ?, ?, 1, ?, ?)",
                               {Variant(monthRow), Variant(contract->second), Variant(productKey), Variant(month),
                                Variant(annex), Variant(quantity), Variant(p.price)});
                    const bool shared = !p.secondUnit.empty();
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

// A settled month of the specialist contract (the one with an annex) for the
// NFZ invoice generator: its services in two bill templates, a simplified-
// settlement template and a correction template of the first; the other
// contract's declaration and primary-care transport templates. The month is
// the one before the current one (January in January).
void AddDemoNfzSettlement(Transaction& tr, int year, int month) {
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
    if (!komorki.empty())
        ExecuteSql(tr, "INSERT INTO ROZLICZENIA_SIMP (KLUCZ, UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, SZABLON_RACHUNKU, "
                       "TYP_DOKUMENTU, TYP_RACH_NFZ, PUNKTY_ROZL, CENA) VALUES (?, ?, ?, 1, ?, 103, 3, '1', 12, 0)",
                   {Variant(NewKey(tr, "DAJ_PROCEDURE")), Variant(umowa), Variant(komorki.front().produkt),
                    Variant(month)});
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
    const std::string symbolUslugi =
        Trim(QueryValue(tr, "SELECT FIRST 1 S.SYMBOL FROM SWIADCZENIA_PRODUKTU SP JOIN SWIADCZENIA S ON S.KLUCZ = "
                            "SP.SWIADCZENIE WHERE SP.PRODUKT = ? ORDER BY S.SYMBOL",
                        {kapitacyjny})
                 .AsString());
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
    ExecuteSql(tr, "INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, KIERUNEK, NUMER, ROK, MIESIAC, UMOWA_NFZ, NAZWAPLIKU, XML) "
                   "VALUES (?, 'Z_RDP', 'O', 107, ?, ?, ?, ?, ?)",
               {Variant(NewKey(tr, "DAJ_KOMUNIKACJENFZ")), Variant(year), Variant(month), Variant(poz),
                Variant("C:\\NFZ\\odebrane\\RDP_107.xml"), Variant(xml)});
}

// The dictionaries of the accounting forms and the NFZ invoices: the years
// from the last to the next, the months, yes and no, the materials' units
// (unless the drugs brought them) and the VAT rates of this year and the last.
void AddDemoAccountingDictionaries(Transaction& tr, int year) {
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    for (int y = year - 1; y <= year + 1; ++y) lists.WriteAsString("Lata", std::to_string(y), std::to_string(y));
    for (int m = 1; m <= 12; ++m) lists.WriteAsString("Miesiace", std::to_string(m), AccountingMonthName(m));
    lists.WriteAsString("TakNie", "N", "Nie");
    lists.WriteAsString("TakNie", "T", "Tak");
    if (!lists.FindSection("JednostkiMiaryMaterialow")) {
        for (const auto& [key, text] : {std::pair<const char*, const char*>{"szt", "sztuka"}, {"usł", "usługa"},
                                        {"pkt", "punkt"}})
            lists.WriteAsString("JednostkiMiaryMaterialow", key, text);
    }
    for (int y = year - 1; y <= year; ++y) {
        const std::string section = std::to_string(y) + ":ProcentyVat";
        for (const auto& [key, text] : {std::pair<const char*, const char*>{"A", "23"}, {"B", "8"}, {"C", "5"},
                                        {"D", "0"}, {"E", "zw"}})
            lists.WriteAsString(section, key, text);
    }
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
}

// One examination form set of two forms, so the office shows real pages:
// every kind of control and a scored concept summed into another.
void AddDemoFormSet(Transaction& tr) {
    struct Concept {
        int key;
        const char* ident;
        const char* name;
        const char* type;
        const char* format;
        const char* range;
        const char* sumTo;
        const char* points;
    };
    const Concept concepts[] = {
        {1, "WAGA", "Waga", "N", "0.0", nullptr, nullptr, nullptr},
        {2, "DATABAD", "Data badania", "D", "yyyy-mm-dd", nullptr, nullptr, nullptr},
        {3, "STAN", "Stan ogólny", "W", nullptr, "1=dobry\r\n2=średni\r\n3=ciężki", nullptr, nullptr},
        {4, "PALI", "Pali tytoń", "B", nullptr, nullptr, nullptr, nullptr},
        {5, "WYWIAD", "Wywiad", "V", nullptr, nullptr, nullptr, nullptr},
        {6, "BOL", "Ból", "W", nullptr, "0=brak\r\n1=słaby\r\n3=silny", "SKALA", "0=0\r\n1=1\r\n3=3"},
        {7, "DUSZNOSC", "Duszność", "W", nullptr, "0=brak\r\n2=wysiłkowa\r\n4=spoczynkowa", "SKALA",
         "0=0\r\n2=2\r\n4=4"},
        {8, "SKALA", "Suma punktów", "I", nullptr, nullptr, nullptr, nullptr},
    };
    auto text = [](const char* v) { return v ? Variant(std::string(v)) : Variant(); };
    for (const Concept& c : concepts)
        ExecuteSql(tr,
                   "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, FORMAT, JM, ZAKRES, SUMOWAC_DO, PUNKTY, "
                   "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(c.key), text(c.ident), text(c.name), text(c.type), text(c.format),
                    text(c.key == 1 ? "kg" : nullptr), text(c.range), text(c.sumTo), text(c.points)});
    const std::string general =
        "[EtykietaWaga]\r\nTypPola=TTEXT\r\nCaption=Waga (kg)\r\nLeft=10\r\nTop=14\r\nWidth=90\r\nHeight=20\r\n"
        "[Waga]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=1\r\nLeft=110\r\nTop=10\r\nWidth=80\r\nHeight=24\r\n"
        "[EtykietaData]\r\nTypPola=TTEXT\r\nCaption=Data badania\r\nLeft=10\r\nTop=44\r\nWidth=90\r\nHeight=20\r\n"
        "[Data]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=2\r\nLeft=110\r\nTop=40\r\nWidth=120\r\nHeight=24\r\n"
        "[EtykietaStan]\r\nTypPola=TTEXT\r\nCaption=Stan ogólny\r\nLeft=10\r\nTop=74\r\nWidth=90\r\nHeight=20\r\n"
        "[Stan]\r\nTypPola=TDBMWYBOR\r\nKluczPojecia=3\r\nLeft=110\r\nTop=70\r\nWidth=160\r\nHeight=24\r\n"
        "[Pali]\r\nTypPola=TDBMWSKAZNIK\r\nKluczPojecia=4\r\nCaption=Pali tytoń\r\nAlignment=1\r\nLeft=10\r\n"
        "Top=104\r\nWidth=160\r\nHeight=22\r\n"
        "[Wywiad]\r\nTypPola=TDBMNOTES\r\nKluczPojecia=5\r\nLeft=10\r\nTop=134\r\nWidth=400\r\nHeight=120\r\n";
    const std::string scale =
        "[Bol]\r\nTypPola=TDBMPRZELACZNIK\r\nKluczPojecia=6\r\nCaption=Ból\r\nColumns=3\r\nLeft=10\r\nTop=10\r\n"
        "Width=360\r\nHeight=60\r\n"
        "[Dusznosc]\r\nTypPola=TDBMPRZELACZNIK\r\nKluczPojecia=7\r\nCaption=Duszność\r\nColumns=3\r\nLeft=10\r\n"
        "Top=80\r\nWidth=360\r\nHeight=60\r\n"
        "[EtykietaSuma]\r\nTypPola=TTEXT\r\nCaption=Suma punktów\r\nLeft=10\r\nTop=154\r\nWidth=100\r\nHeight=20\r\n"
        "[Suma]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=8\r\nLeft=120\r\nTop=150\r\nWidth=60\r\nHeight=24\r\n";
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (1, 'OGOLNE', 'Badanie ogólne', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(general)});
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (2, 'SKALA', 'Skala objawów', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(scale)});
    for (auto [form, pojecie] : {std::pair{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}})
        ExecuteSql(tr, "INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(form), Variant(pojecie)});
    for (int form : {1, 2})
        ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('BADANIE', ?)", {Variant(form)});

    // The patient's own set: what stays true of the patient from visit to
    // visit, a form of its own beside the examination's.
    ExecuteSql(tr, "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, ZAKRES, UTWORZYL, UTWORZONO) VALUES "
                   "(30, 'GRUPAKRWI', 'Grupa krwi', 'W', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(std::string("0+=0 Rh+\r\n0-=0 Rh-\r\nA+=A Rh+\r\nA-=A Rh-\r\nB+=B Rh+\r\nB-=B Rh-\r\n"
                                    "AB+=AB Rh+\r\nAB-=AB Rh-"))});
    ExecuteSql(tr, "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, UTWORZYL, UTWORZONO) VALUES "
                   "(31, 'UCZULENIA', 'Uczulenia', 'V', 1, CURRENT_TIMESTAMP)");
    const std::string patient =
        "[EtykietaGrupa]\r\nTypPola=TTEXT\r\nCaption=Grupa krwi\r\nLeft=10\r\nTop=14\r\nWidth=90\r\nHeight=20\r\n"
        "[Grupa]\r\nTypPola=TDBMWYBOR\r\nKluczPojecia=30\r\nLeft=110\r\nTop=10\r\nWidth=120\r\nHeight=24\r\n"
        "[EtykietaUczulenia]\r\nTypPola=TTEXT\r\nCaption=Uczulenia\r\nLeft=10\r\nTop=44\r\nWidth=90\r\n"
        "Height=20\r\n"
        "[Uczulenia]\r\nTypPola=TDBMNOTES\r\nKluczPojecia=31\r\nLeft=110\r\nTop=40\r\nWidth=400\r\nHeight=80\r\n";
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (3, 'PACJENT', 'Dane stałe pacjenta', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(patient)});
    for (int pojecie : {30, 31})
        ExecuteSql(tr, "INSERT INTO POLA (FORMATKA, POJECIE) VALUES (3, ?)", {Variant(pojecie)});
    ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('PACJENT', 3)");
}

// A laboratory with its workshop, the blood count and glucose with their
// result forms, and a patient's results of both on two days of March and
// three recent days, so the laboratory printouts and the information card's
// results show real tables.
void AddDemoLaboratory(Transaction& tr) {
    const int lab = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'Laboratorium analityczne', 'LAB', 'L', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(lab)});
    const int workshop = NewKey(tr, "DAJ_ZAKLAD");
    ExecuteSql(tr,
               "INSERT INTO ZAKLADY (KLUCZ, NADRZEDNY, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, "
               "UTWORZONO) VALUES (?, ?, 'Pracownia hematologii', 'HEM', 'C', 'T', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(workshop), Variant(lab)});
    ExecuteSql(tr, "UPDATE PROCEDURY SET ZESTAW = 'MORF' WHERE SYMBOL = 'MORF'");
    const int glucose = NewKey(tr, "DAJ_PROCEDURE");
    ExecuteSql(tr,
               "INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, SYMBOL, MKPM, CENA, NFZ, WERSJA, AKTYWNA, ZESTAW, "
               "UTWORZYL, UTWORZONO) VALUES (?, 'L', 'Glukoza na czczo', 'GLU', 'C55.L43', 12, 'T', 1, 'T', 'GLU', "
               "1, CURRENT_TIMESTAMP)",
               {Variant(glucose)});
    const int count = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'MORF'").AsInteger());
    for (int procedure : {count, glucose})
        ExecuteSql(tr, "INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, STATUS, WYK_ZAKLAD, UTWORZYL, UTWORZONO) "
                       "VALUES (?, ?, 'A', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(lab), Variant(procedure), Variant(workshop)});
    struct Concept {
        int key;
        const char* ident;
        const char* name;
        const char* unit;
        int form;
    };
    const Concept concepts[] = {{20, "HGB", "Hemoglobina", "g/dl", 10}, {21, "RBC", "Erytrocyty", "mln/ul", 10},
                                {22, "WBC", "Leukocyty", "tys/ul", 10}, {23, "GLU", "Glukoza", "mg/dl", 11}};
    std::string layouts[2];
    int top[2] = {10, 10};
    for (const Concept& c : concepts) {
        ExecuteSql(tr,
                   "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, FORMAT, JM, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, 'C', '', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(c.key), Variant(std::string(c.ident)), Variant(std::string(c.name)),
                    Variant(std::string(c.unit))});
        const int i = c.form - 10;
        const std::string y = std::to_string(top[i]);
        layouts[i] += "[Etykieta" + std::string(c.ident) + "]\r\nTypPola=TTEXT\r\nCaption=" + c.name + " (" + c.unit +
                      ")\r\nLeft=10\r\nTop=" + y + "\r\nWidth=140\r\nHeight=20\r\n[" + c.ident +
                      "]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=" + std::to_string(c.key) + "\r\nLeft=160\r\nTop=" +
                      y + "\r\nWidth=80\r\nHeight=24\r\n";
        top[i] += 30;
    }
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (10, 'MORF', 'Morfologia', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(layouts[0])});
    ExecuteSql(tr, "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS, UTWORZYL, UTWORZONO) "
                   "VALUES (11, 'GLU', 'Glukoza', ?, 1, CURRENT_TIMESTAMP)",
               {Variant(layouts[1])});
    for (const Concept& c : concepts)
        ExecuteSql(tr, "INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(c.form), Variant(c.key)});
    ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 10)");
    ExecuteSql(tr, "INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('GLU', 11)");

    const int patient = NewKey(tr, "DAJ_PACJENTA");
    ExecuteSql(tr,
               "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, ADRMIEJSCOWOSC, ADRULICA, "
               "ADRDOM, ADRKODPOCZTOWY, ADRKODTERYT, KASACHORYCH, UTWORZYL, UTWORZONO) VALUES (?, 'Zieliński', "
               "'Marek', '80010112371', '1980-01-01', 'M', 'Kraków', 'Długa', '5', '31-146', ?, ?, 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(patient), Variant(kDemoTeryt), Variant(kDemoNfzBranch)});
    struct Result {
        int procedure;
        const char* when;
        const char* data;
    };
    const Result results[] = {
        {count, "2026-03-02 08:10:00", "[MEMDANE]\r\nHGB=13.8\r\nRBC=4.6\r\nWBC=6.2\r\n"},
        {glucose, "2026-03-02 08:10:00", "[MEMDANE]\r\nGLU=96\r\n"},
        {count, "2026-03-16 08:40:00", "[MEMDANE]\r\nHGB=14.1\r\nRBC=4.7\r\nWBC=7.9\r\n"},
        {glucose, "2026-03-16 08:40:00", "[MEMDANE]\r\nGLU=104\r\n"},
    };
    for (const Result& r : results)
        ExecuteSql(tr,
                   "INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, PROCEDURA, DANE, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, CAST(? AS TIMESTAMP), 'L', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_HISTORIA")), Variant(patient), Variant(workshop),
                    Variant(std::string(r.when)), Variant(r.procedure), Variant(std::string(r.data))});
    // And on three days of the last 90, which a visit of today offers for
    // its information card.
    struct Recent {
        int procedure;
        int daysAgo;
        const char* data;
    };
    const Recent recent[] = {
        {count, 75, "[MEMDANE]\r\nHGB=12.9\r\nRBC=4.4\r\nWBC=8.1\r\n"},
        {glucose, 75, "[MEMDANE]\r\nGLU=112\r\n"},
        {count, 40, "[MEMDANE]\r\nHGB=13.4\r\nRBC=4.5\r\nWBC=6.8\r\n"},
        {count, 10, "[MEMDANE]\r\nHGB=13.9\r\nRBC=4.6\r\nWBC=6.4\r\n"},
        {glucose, 10, "[MEMDANE]\r\nGLU=98\r\n"},
    };
    for (const Recent& r : recent)
        ExecuteSql(tr,
                   "INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, PROCEDURA, DANE, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, DATEADD(MINUTE, 490, DATEADD(DAY, " + std::to_string(-r.daysAgo) +
                       ", CAST(CURRENT_DATE AS TIMESTAMP))), 'L', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_HISTORIA")), Variant(patient), Variant(workshop), Variant(r.procedure),
                    Variant(std::string(r.data))});
}

// The office of the doctor's program: its examination form sets, a doctor
// who logs in with the office's rights (the one office is chosen at once)
// and two patients with visits of earlier days in it.
// Two sick-leave certificates of the first patient for one disease, the
// second continuing the first: the first went to her employer through ZUS
// (an accepted sending, a document pair with its receipts), the second is
// prepared for sending.
void AddDemoSickLeave(Transaction& tr, int office, int doctor, int patient, const std::vector<int>& stays) {
    if (stays.size() < 2)
        return;
    struct Certificate {
        const char* issued;
        const char* from;
        const char* to;
        const char* status;
        const char* series;
        const char* number;
    };
    const Certificate certificates[] = {
        {"2026-11-03", "2026-11-03", "2026-11-09", "P", "ZX", "1000001"},
        {"2026-12-01", "2026-12-01", "2026-12-05", "D", nullptr, nullptr},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const Certificate& c = certificates[i];
        const int key = NewKey(tr, "GET_UNIQUE_KEY_GEN");
        const bool sent = std::string(c.status) == "P";
        ExecuteSql(tr,
                   "INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, UBEZPIECZONY, "
                   "ODDNIA, DODNIA, SZPITAL, WSKAZANIA, CHOROBA, KREWNY, PLT_NIP, PLT_NIP_TYP, PLT_NAZWA, "
                   "PLT_KODPOCZT, PLT_MIEJSC, PLT_ULICA, PLT_DOM, NUMER, TRYB, PRZYPADEK, MAPROFILPUE, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, 1, 1, ?, ?, CAST(? AS TIMESTAMP), '1', CAST(? AS TIMESTAMP), "
                   "CAST(? AS TIMESTAMP), 0, '1', 'J06', '0', '6761000000', '0', 'Zakłady Krakowskie', '30-001', "
                   "'Kraków', 'Karmelicka', '12', ?, 'B', 1, 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(stays[i]), Variant(office), Variant(patient), Variant(doctor),
                    Variant(std::string(c.issued)), Variant(std::string(c.from)), Variant(std::string(c.to)),
                    Variant(key)});
        ExecuteSql(tr,
                   "INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS, WRAZLIWY, NAZWA, NIP, PUE, "
                   "POWIADAMIANIE, AKTUALNY, UTWORZYL, UTWORZONO) VALUES (?, 1, 1, 1, ?, 'N', 'Zakłady Krakowskie', "
                   "'6761000000', 'T', 'T', 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(c.status))});
        ExecuteSql(tr,
                   "INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, PRZYPADEK, STATUS, WYSTAWIONO, WYSLANO, "
                   "UTWORZYL, UTWORZONO) VALUES (?, 1, 1, 1, ?, CAST(? AS TIMESTAMP), ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(c.status)), Variant(std::string(c.issued)),
                    sent ? Variant(std::string(c.issued) + " 10:00:00") : Variant()});
        const std::string receipt = "<UPP><NumerDokumentu>" + std::string(sent ? c.number : "") + "</NumerDokumentu></UPP>";
        ExecuteSql(tr,
                   "INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, RODZAJ, ODDNIA, DODNIA, "
                   "SZPITAL, SERIADOK, NUMERDOK, NRREFPACZ, NRREFORYG, NRREFKOPIA, UPPO, UPPK, UTWORZYL, UTWORZONO) "
                   "VALUES (?, 1, 1, 1, ?, 'ZLA', CAST(? AS TIMESTAMP), CAST(? AS TIMESTAMP), 0, ?, ?, '0', '1', '2', "
                   "?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(c.status)), Variant(std::string(c.from)),
                    Variant(std::string(c.to)), c.series ? Variant(std::string(c.series)) : Variant(),
                    c.number ? Variant(std::string(c.number)) : Variant(), sent ? Variant(receipt) : Variant(),
                    sent ? Variant(receipt) : Variant()});
    }
}

void AddDemoOffice(Transaction& tr, int office, int doctor) {
    ExecuteSql(tr, "UPDATE ZAKLADY SET ZESTAW = 'BADANIE', ZESTAWPAC = 'PACJENT' WHERE KLUCZ = ?",
               {Variant(office)});
    auto grant = [&](const char* tab, const char* right, int subject, const char* value) {
        ExecuteSql(tr,
                   "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 'O', 'F', ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(doctor), Variant(subject), Variant(std::string(tab)), Variant(std::string(right)),
                    Variant(std::string(value))});
    };
    grant("DOZODORY", "WIZYTY", office, "NEW");
    grant("DOZODORY", "RECEPTY", office, "NEW");
    grant("DOZODORY", "ZESTDOZODOR", office, "SEEK");
    grant("DOZODORY", "RECEPTARIUSZ", office, "SEEK");
    grant("MEDYCYNA", "PACJENCI", 0, "NEW");
    grant("MEDYCYNA", "SZCZEPIENIA", 0, "NEW");
    struct Patient {
        const char* surname;
        const char* name;
        const char* pesel;
        const char* born;
        const char* sex;
        const char* street;
        const char* visits[2];
    };
    // Valid PESELs (date of birth, sex digit and check digit agree).
    const Patient patients[] = {
        {"Wójcik", "Helena", "56071412365", "1956-07-14", "K", "Karmelicka",
         {"2026-11-03 09:15:00", "2026-12-01 10:30:00"}},
        {"Lewandowski", "Tomasz", "91022867870", "1991-02-28", "M", "Krowoderska", {"2026-12-08 12:00:00", nullptr}},
        {"Kamińska", "Zofia", "19251245621", "2019-05-12", "K", "Wielicka", {nullptr, nullptr}},
        {"Nowicki", "Jan", "48093024633", "1948-09-30", "M", "Zakopiańska", {nullptr, nullptr}},
        {"Mazur", "Katarzyna", "73030381249", "1973-03-03", "K", "Opolska", {nullptr, nullptr}},
    };
    int number = 0;
    // The stays of the first patient's visits, for her sick leave.
    std::vector<int> staysOfFirst;
    int first = 0;
    for (const Patient& p : patients) {
        const int patient = NewKey(tr, "DAJ_PACJENTA");
        if (first == 0)
            first = patient;
        ExecuteSql(tr,
                   "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, ADRMIEJSCOWOSC, ADRULICA, "
                   "ADRDOM, ADRKODPOCZTOWY, ADRKODTERYT, KASACHORYCH, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, "
                   "CAST(? AS DATE), ?, 'Kraków', ?, '12', '30-001', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(std::string(p.surname)), Variant(std::string(p.name)),
                    Variant(std::string(p.pesel)), Variant(std::string(p.born)), Variant(std::string(p.sex)),
                    Variant(std::string(p.street)), Variant(kDemoTeryt), Variant(kDemoNfzBranch)});
        for (const char* when : p.visits) {
            if (!when)
                continue;
            const int stay = NewKey(tr, "DAJ_POBYT");
            ExecuteSql(tr,
                       "INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA, RODZAJ, UTWORZYL, "
                       "UTWORZONO) VALUES (?, ?, ?, ?, CAST(? AS TIMESTAMP), 'R', 1, CURRENT_TIMESTAMP)",
                       {Variant(stay), Variant(patient), Variant(office), Variant(doctor), Variant(std::string(when))});
            ExecuteSql(tr,
                       "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                       "PRZ_OSOBA, TYPWIZYTY) VALUES (?, ?, 1, ?, ?, 2026, ?, CAST(? AS TIMESTAMP), ?, 'R')",
                       {Variant(NewKey(tr, "DAJ_POBYT")), Variant(stay), Variant(patient), Variant(office),
                        Variant(++number), Variant(std::string(when)), Variant(doctor)});
            if (patient == first)
                staysOfFirst.push_back(stay);
        }
    }
    // The first patient's December visit is complete for the medical
    // documentation: its main disease and the MZ service code.
    ExecuteSql(tr,
               "UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = 'J06.9', KODSWIADCZMZ3 = '1' WHERE PACJENT = ? AND "
               "PRZ_DATA = TIMESTAMP '2026-12-01 10:30:00'",
               {Variant(first)});
    // The entitlement periods of the first patient's December visit: the
    // NFZ insurance of November and of December, as generated from eWUŚ.
    if (!staysOfFirst.empty()) {
        struct Period {
            const char* from;
            const char* to;
        };
        int lp = 0;
        for (const Period& p : {Period{"2026-11-01", "2026-11-30"}, Period{"2026-12-01", "2026-12-31"}}) {
            ++lp;
            ExecuteSql(tr,
                       "INSERT INTO UPRAWNIENIA (KLUCZ, POBYT, WIZYTA, NUMER, LP, PACJENT, DOK_UBEZP_TYP_INSTYTUCJI, "
                       "DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC, UTWORZYL, UTWORZONO) VALUES "
                       "(?, ?, 1, ?, ?, ?, 'N', ?, CAST(? AS TIMESTAMP), CAST(? AS TIMESTAMP), 1, CURRENT_TIMESTAMP)",
                       {Variant(NewKey(tr, "DAJ_POBYT")), Variant(staysOfFirst.back()), Variant(lp), Variant(lp),
                        Variant(first), Variant(kDemoNfzBranch), Variant(std::string(p.from)),
                        Variant(std::string(p.to))});
        }
    }
    // The first patient's payments of the online patient service: paid on
    // line, at the registration desk, registered by the firm and cancelled.
    struct Payment {
        const char* when;
        const char* kind;
        int month;
        const char* type;
        double due;
        const char* way;
    };
    const Payment payments[] = {{"2026-09-02 10:00:00", "CF_FRM", 9, "M", 49.00, "I"},
                                {"2026-10-05 11:20:00", "CF_PWT", 10, "J", 150.00, "R"},
                                {"2026-11-03 09:40:00", "CF_FRM", 11, "M", 49.00, "F"},
                                {"2026-12-01 10:45:00", "CF_FRM", 12, "M", 49.00, "A"}};
    int paymentKey = 70001;
    for (const Payment& p : payments)
        ExecuteSql(tr,
                   "INSERT INTO EROZLICZENIA (KLUCZ, PACJENT, CZAS, OSOBA, ZAKLAD, ROK, MIESIAC, TYP, DZIALANIE, ILOSC, "
                   "WINIEN, RABAT, MA, SPOSOB) VALUES (?, ?, CAST(? AS TIMESTAMP), ?, ?, 2026, ?, ?, ?, 1, ?, 0, ?, ?)",
                   {Variant(paymentKey++), Variant(first), Variant(std::string(p.when)), Variant(doctor),
                    Variant(office), Variant(p.month), Variant(std::string(p.type)), Variant(std::string(p.kind)),
                    Variant(p.due), Variant(p.due), Variant(std::string(p.way))});
    AddDemoSickLeave(tr, office, doctor, first, staysOfFirst);
}

// The statutory public holidays of Poland in a year: the fixed ones and
// those that follow Easter (Sunday by the Gregorian computus).
std::vector<std::pair<TDateTime, const char*>> PublicHolidays(int year)
{
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4, f = (b + 8) / 25,
              g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4,
              l = (32 + 2 * e + 2 * i - h - k) % 7, m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    const TDateTime easter = EncodeDate(year, month, day);
    return {{EncodeDate(year, 1, 1), "Nowy Rok"},
            {EncodeDate(year, 1, 6), "Święto Trzech Króli"},
            {easter, "Wielkanoc"},
            {easter + 1, "Poniedziałek Wielkanocny"},
            {EncodeDate(year, 5, 1), "Święto Pracy"},
            {EncodeDate(year, 5, 3), "Święto Konstytucji 3 Maja"},
            {easter + 49, "Zielone Świątki"},
            {easter + 60, "Boże Ciało"},
            {EncodeDate(year, 8, 15), "Wniebowzięcie Najświętszej Maryi Panny"},
            {EncodeDate(year, 11, 1), "Wszystkich Świętych"},
            {EncodeDate(year, 11, 11), "Narodowe Święto Niepodległości"},
            {EncodeDate(year, 12, 24), "Wigilia Bożego Narodzenia"},
            {EncodeDate(year, 12, 25), "Boże Narodzenie"},
            {EncodeDate(year, 12, 26), "Drugi dzień Bożego Narodzenia"}};
}

// The demo's calendar: the public holidays of this year and the next, so
// that the rosters ahead skip them and the booking window counts them.
void AddDemoHolidays(Transaction& tr)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    for (int y : {year, year + 1})
        for (const auto& [date, name] : PublicHolidays(y))
            ExecuteSql(tr, "INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES (?, 'S', ?)",
                       {Variant::FromDateTime(date), Variant(std::string(name))});
}

// A small hospital: an admission room (group I, with a book number of its
// own) and a ward (group O) with four beds; one patient discharged in
// October, another on the ward now, in bed 2, back from a pass.
// The duty rosters of the next three weeks from tomorrow: the demo doctor's
// office hours 08:00-12:00 (16 places of 15 minutes) and her hours in a
// diagnostic room 12:00-14:00 with an ultrasound device of two units, on
// working days but the public holidays of the calendar. The first office
// duty holds two bookings and one device reservation is made on the first
// room duty; the second office duty is full with one more order at the end
// of its queue; the third holds a series of three; one patient waits on the
// office's reserve list.
void AddDemoRosters(Transaction& tr, int office, int doctor) {
    const int room = AddUnit(tr, "Pracownia diagnostyczna", "PD");
    ExecuteSql(tr, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Porada')");
    ExecuteSql(tr, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'BAD', 'Badanie')");
    // The names the duty lists show: the days counted from Sunday and the
    // duty types.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    const char* const dni[] = {"Niedziela", "Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota"};
    for (int d = 1; d <= 7; ++d)
        lists.WriteAsString("DniTygodniaOdNiedzieli", std::to_string(d), dni[d - 1]);
    lists.WriteAsString("TypyDyzurow", "BAD", "Badanie");
    lists.WriteAsString("TypyDyzurow", "POR", "Porada");
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    AddDemoHolidays(tr);
    ExecuteSql(tr,
               "INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, IDENT, NAZWA, OSOBA, JEDNORAZOWO, LIMIT_W, ILOSC, AKTYWNY, "
               "UTWORZYL, UTWORZONO) VALUES (1, 'USG', 'USG-1', 'Aparat USG', ?, 1, 20, 2, 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(doctor)});
    // Days 1 to 21 ahead; the office duties take keys 1-21, the room's 101-121.
    const std::string days = "WITH RECURSIVE R (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R "
                             "WHERE I < 21) ";
    const std::string working = " WHERE EXTRACT(WEEKDAY FROM DATEADD(I DAY TO CURRENT_DATE)) BETWEEN 1 AND 5 "
                                "AND NOT EXISTS (SELECT 1 FROM SWIETA S WHERE CAST(S.DATA AS DATE) = "
                                "DATEADD(I DAY TO CURRENT_DATE))";
    auto duties = [&](int base, int unit, const char* type, int from, int hours, int slot) {
        ExecuteSql(tr,
                   "INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
                   "LP_START) " + days + "SELECT I + ?, ?, 1, ?, ?, DATEADD(? HOUR TO CAST(DATEADD(I DAY TO "
                   "CURRENT_DATE) AS TIMESTAMP)), DATEADD(? HOUR TO CAST(DATEADD(I DAY TO CURRENT_DATE) AS "
                   "TIMESTAMP)), ?, 1, 1 FROM R" + working,
                   {Variant(base), Variant(doctor), Variant(unit), Variant(std::string(type)), Variant(from),
                    Variant(from + hours), Variant(slot)});
    };
    duties(0, office, "POR", 8, 4, 15);
    duties(100, room, "BAD", 12, 2, 20);
    const int patient = static_cast<int>(QueryValue(tr, "SELECT MIN(KLUCZ) FROM PACJENCI").AsInteger());
    // The n-th bookings of a duty: 15 minutes apart from its start.
    auto book = [&](const char* duty, int count) {
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) "
                   "WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE I < ?) "
                   "SELECT NEXT VALUE FOR GEN_ZLECENIA, ?, D.ZAKLAD, 'B', 'D', D.KLUCZ, "
                   "DATEADD(R.I * D.LIMIT_W MINUTE TO D.DATA_OD) FROM R CROSS JOIN DYZUR D "
                   "WHERE D.KLUCZ = (" + std::string(duty) + ")",
                   {Variant(count - 1), Variant(patient)});
    };
    book("SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100", 2);
    book("SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100 AND KLUCZ > (SELECT MIN(KLUCZ) FROM DYZUR)", 16);
    book("SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ > 100", 1);
    ExecuteSql(tr, "INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) SELECT 1, 1, Z.DYZUR, "
                   "Z.KLUCZ, Z.NA_KIEDY FROM ZLECENIA Z WHERE Z.DYZUR = (SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ > 100)");
    // What the booking dialog leaves behind, as rows: a series of three
    // hours on the third office duty joined by one series key, only the
    // first queued; an order at the end of the queue of the full second
    // duty (its end time, no place number); the second patient waiting on
    // the office's reserve list for the doctor a week ahead.
    const std::string third = "SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100 AND KLUCZ > (SELECT MIN(KLUCZ) FROM "
                              "DYZUR WHERE KLUCZ > (SELECT MIN(KLUCZ) FROM DYZUR))";
    const int series = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
               "KONTYNUACJA, WYK_ZAKLAD, DO_KOGO, DYZUR, NA_KIEDY, LP_DYZURU, W_KOLEJCE, PRZYPADEK, NR_KOLEJKI, "
               "PODSTAWA) WITH RECURSIVE R (I) AS (SELECT 0 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM R WHERE "
               "I < 2) SELECT NEXT VALUE FOR GEN_ZLECENIA, ?, D.ZAKLAD, CURRENT_TIMESTAMP, 'B', 'J', 'D', ?, "
               "D.ZAKLAD, ?, D.ZAKLAD, D.OSOBA, D.KLUCZ, DATEADD(R.I * D.LIMIT_W MINUTE TO D.DATA_OD), R.I + "
               "D.LP_START, IIF(R.I = 0, 'T', 'N'), IIF(R.I = 0, '1', NULL), IIF(R.I = 0, 1, NULL), 'B' FROM R CROSS "
               "JOIN DYZUR D WHERE D.KLUCZ = (" + third + ")",
               {Variant(patient), Variant(doctor), Variant(series)});
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
               "WYK_ZAKLAD, DO_KOGO, DYZUR, NA_KIEDY, W_KOLEJCE, PODSTAWA) SELECT NEXT VALUE FOR GEN_ZLECENIA, ?, "
               "D.ZAKLAD, CURRENT_TIMESTAMP, 'B', 'J', 'D', ?, D.ZAKLAD, D.ZAKLAD, D.OSOBA, D.KLUCZ, D.DATA_DO, 'N', "
               "'B' FROM DYZUR D WHERE D.KLUCZ = (SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100 AND KLUCZ > (SELECT "
               "MIN(KLUCZ) FROM DYZUR))",
               {Variant(patient), Variant(doctor)});
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
               "WYK_ZAKLAD, DO_KOGO, NA_KIEDY, W_KOLEJCE, PODSTAWA) SELECT NEXT VALUE FOR GEN_ZLECENIA, "
               "(SELECT MIN(KLUCZ) FROM PACJENCI WHERE KLUCZ > ?), ?, CURRENT_TIMESTAMP, 'B', 'J', 'E', ?, ?, ?, ?, "
               "DATEADD(7 DAY TO CURRENT_DATE), 'N', 'B' FROM RDB$DATABASE",
               {Variant(patient), Variant(office), Variant(doctor), Variant(office), Variant(office), Variant(doctor)});
    // An order of the office on the central waiting list (queue "K", number
    // 3, stable), entered on AP-KOLCE once: the patient's data, then the
    // order's schedule entry, each with what was sent and answered.
    const int kolejka =
        static_cast<int>(QueryValue(tr, "SELECT NEXT VALUE FOR GEN_ZLECENIA FROM RDB$DATABASE").AsInteger());
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
               "WYK_ZAKLAD, DO_KOGO, NA_KIEDY, W_KOLEJCE, NR_KOLEJKI, PRZYPADEK, CHOROBA, PODSTAWA, W_AP_KOLCE, "
               "DATA_AP_KOLCE, ID_KOLCE) VALUES (?, ?, ?, DATEADD(-2 DAY TO CURRENT_TIMESTAMP), 'B', 'J', 'D', ?, ?, "
               "?, ?, DATEADD(30 DAY TO CURRENT_DATE), 'K', 3, '1', 'I10', 'B', 'D', "
               "DATEADD(-2 DAY TO CURRENT_TIMESTAMP), 'POZ-DEMO-1')",
               {Variant(kolejka), Variant(patient), Variant(office), Variant(doctor), Variant(office),
                Variant(office), Variant(doctor)});
    ExecuteSql(tr, "UPDATE PACJENCI SET W_AP_KOLCE = 'T', DATA_AP_KOLCE = DATEADD(-2 DAY TO CURRENT_TIMESTAMP) "
                   "WHERE KLUCZ = ?",
               {Variant(patient)});
    const char* wysylki[][4] = {
        {"dodPac", "0", "<kolce-pac><pacjent nazwisko=\"Demo\"/></kolce-pac>",
         "<odp><message_ext status=\"OK\" text=\"PAC-DEMO-1\"/></odp>"},
        {"dodHarmPac", "1", "<kolce-kol-pac><pozycja nr-na-liscie=\"3\"/></kolce-kol-pac>",
         "<odp><message_ext status=\"OK\" text=\"POZ-DEMO-1\"/></odp>"}};
    int sekunda = 0;
    for (const auto& w : wysylki)
        ExecuteSql(tr,
                   "INSERT INTO AP_KOLCE (KLUCZ, PACJENT, DATA, ZLECENIE, TYP, DZIALANIE, POPRAWNE, RODZAJ, WYSYLKA, "
                   "ODPOWIEDZ) VALUES (?, ?, DATEADD(? SECOND TO DATEADD(-2 DAY TO CURRENT_TIMESTAMP)), ?, 'S', ?, "
                   "'T', ?, ?, ?)",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(patient), Variant(sekunda++),
                    Variant(kolejka), Variant(std::string(w[0])), Variant(std::stoi(w[1])), Variant(std::string(w[2])),
                    Variant(std::string(w[3]))});
}

// Today's planned visits of the office, as the registration desk leaves them
// for "Zlecenia z rejestracji": two patients of their own (the first with a
// remark for the doctor) and a booking of the booking portal whose patient is
// not in the register yet, at 8:00, 8:15 and 8:30.
void AddDemoPlannedVisits(Transaction& tr, int office, int doctor) {
    struct Visit {
        const char* surname;
        const char* name;
        const char* pesel;
        const char* born;
        const char* sex;
        const char* remark;
    };
    const Visit visits[] = {{"Sikora", "Teresa", "78041202466", "1978-04-12", "K",
                             "Prosi o skierowanie na badania kontrolne"},
                            {"Mazur", "Tomasz", "90092301536", "1990-09-23", "M", nullptr}};
    auto order = [&](const Variant& patient, int minutes, int number, const Variant& remark, bool portal) {
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, ZLC_OSOBA, ZLC_ZAKLAD, "
                   "WYK_ZAKLAD, DO_KOGO, NA_KIEDY, LP_DYZURU, UWAGI, ZNANYLEKARZ, ZNL_NAZWISKO, ZNL_IMIE, "
                   "ZNL_TELEFON, PODSTAWA, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ) VALUES (NEXT VALUE FOR "
                   "GEN_ZLECENIA, ?, ?, CURRENT_TIMESTAMP, 'B', 'J', 'D', ?, ?, ?, ?, DATEADD(CAST(? AS INTEGER) "
                   "MINUTE TO DATEADD(8 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP))), ?, ?, ?, ?, ?, ?, 'B', 'N', ?)",
                   {patient, Variant(office), Variant(doctor), Variant(office), Variant(office), Variant(doctor),
                    Variant(minutes), Variant(number), remark, portal ? Variant(1) : Variant(),
                    portal ? Variant(std::string("Zielińska")) : Variant(),
                    portal ? Variant(std::string("Marta")) : Variant(),
                    portal ? Variant(std::string("601202303")) : Variant(), Variant(kDemoNfzBranch)});
    };
    int number = 0;
    for (const Visit& v : visits) {
        const int patient = NewKey(tr, "DAJ_PACJENTA");
        ExecuteSql(tr,
                   "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, PLEC, ADRMIEJSCOWOSC, ADRULICA, "
                   "ADRDOM, ADRKODPOCZTOWY, ADRKODTERYT, KASACHORYCH, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, "
                   "CAST(? AS DATE), ?, 'Kraków', 'Lubicz', '7', '30-001', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(patient), Variant(std::string(v.surname)), Variant(std::string(v.name)),
                    Variant(std::string(v.pesel)), Variant(std::string(v.born)), Variant(std::string(v.sex)),
                    Variant(kDemoTeryt), Variant(kDemoNfzBranch)});
        order(Variant(patient), number * 15, number + 1, v.remark ? Variant(std::string(v.remark)) : Variant(),
              false);
        ++number;
    }
    order(Variant(-1), 30, 3, Variant(), true);
}

void AddDemoHospital(Transaction& tr, int office, int doctor) {
    auto unit = [&](const char* name, const char* symbol, const char* group, int book) {
        const int key = NewKey(tr, "DAJ_ZAKLAD");
        ExecuteSql(tr,
                   "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, NUMERKSIEGI, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, 'T', 'T', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(name)), Variant(std::string(symbol)), Variant(std::string(group)),
                    book ? Variant(book) : Variant()});
        return key;
    };
    // The texts of the ward states the ward lists show.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    lists.WriteAsString("StanyPobytuNaOddziale", "O", "Na oddziale");
    lists.WriteAsString("StanyPobytuNaOddziale", "Z", "Wypisany");
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    const int izba = unit("Izba przyjęć", "IP", "I", 2);
    const int oddzial = unit("Oddział chorób wewnętrznych", "OCW", "O", 0);
    std::vector<int> lozka;
    for (const char* numer : {"1", "2", "3", "4"}) {
        const int key = NewKey(tr, "GET_UNIQUE_KEY_GEN");
        ExecuteSql(tr,
                   "INSERT INTO LOZKA (KLUCZ, BUDYNEK, LOKAL, NUMER, STAN, UTWORZYL, UTWORZONO) VALUES "
                   "(?, 'A', '12', ?, 'W', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(numer))});
        lozka.push_back(key);
    }
    auto patient = [&](const char* pesel) {
        return static_cast<int>(
            QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = ?", {Variant(std::string(pesel))}).AsInteger());
    };
    struct Stay {
        int pacjent;
        const char* przyjecie;
        const char* wypis;   // null: on the ward now
        int ksiega;          // the unit whose book it is
        int numer;
        const char* rozpoznanie;
        const char* dane;
    };
    const Stay stays[] = {
        {patient("48093024633"), "2026-10-05 08:40:00", "2026-10-12 11:00:00", izba, 41, "J18.9",
         "[Inne.Rozpoznanie]\r\nZapalenie płuc\r\n[Inne.WynikiBadan]\r\nRTG klatki piersiowej: zmiany zapalne "
         "w dolnym płacie prawego płuca; CRP 86 mg/l\r\n[Inne.Leczenie]\r\nAntybiotykoterapia\r\n"
         "[Inne.Zalecenia]\r\nKontrola u lekarza rodzinnego za tydzień\r\n[Rozpoznanie.Wypisowe]\r\n"
         "Zapalenie płuc prawostronne, wyleczone\r\n"},
        {patient("73030381249"), "2026-12-10 09:30:00", nullptr, oddzial, 57, "I10",
         "[Inne.Rozpoznanie]\r\nNadciśnienie tętnicze\r\n[Pielegniarka.PielegnacjaPrzyjecie]\r\n"
         "Pacjentka chodząca, samodzielna\r\n[Pielegniarka.AlergieLeki]\r\nPenicylina\r\n"},
    };
    int wizyta = 0;
    for (const Stay& st : stays) {
        const int pobyt = NewKey(tr, "DAJ_POBYT");
        const Variant przyjecie(std::string(st.przyjecie));
        const Variant wypis = st.wypis ? Variant(std::string(st.wypis)) : Variant();
        ExecuteSql(tr,
                   "INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_OSOBA, ZGL_DATA, RODZAJ, ZGL_ROK, ZGL_NUMER, "
                   "CHOROBAZAS1, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, CAST(? AS TIMESTAMP), 'S', 2026, ?, ?, 1, "
                   "CURRENT_TIMESTAMP)",
                   {Variant(pobyt), Variant(st.pacjent), Variant(izba), Variant(doctor), przyjecie, Variant(st.numer),
                    Variant(std::string(st.rozpoznanie))});
        const int rekord = NewKey(tr, "DAJ_RUCHSZPITALNY");
        ExecuteSql(tr,
                   "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, PRZ_TRYB, PRZ_OSOBA, "
                   "WYP_DATA, WYP_TRYB, WYP_OSOBA, DNI, CHOROBAZAS1, CHARAKTER, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, "
                   "?, CAST(? AS TIMESTAMP), '2', ?, CAST(? AS TIMESTAMP), ?, ?, ?, ?, 0, 1, CURRENT_TIMESTAMP)",
                   {Variant(rekord), Variant(pobyt), Variant(st.pacjent), Variant(std::string(st.wypis ? "Z" : "O")),
                    przyjecie, Variant(doctor), wypis, st.wypis ? Variant(std::string("1")) : Variant(),
                    st.wypis ? Variant(doctor) : Variant(), st.wypis ? Variant(7) : Variant(),
                    Variant(std::string(st.rozpoznanie))});
        ExecuteSql(tr,
                   "INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES "
                   "(?, 2026, ?, ?, 0)",
                   {Variant(rekord), Variant(st.ksiega), Variant(st.numer)});
        ++wizyta;
        const int lozko = st.wypis ? 0 : lozka[1];
        ExecuteSql(tr,
                   "INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, "
                   "PRZ_OSOBA, WYP_DATA, WYP_TRYB, WYP_OSOBA, DNI, LEKARZ, LOZKO, CHOROBAZAS1, GLOWNY, DANE, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 1, 2026, ?, ?, 0, ?, ?, CAST(? AS TIMESTAMP), ?, CAST(? AS TIMESTAMP), ?, ?, "
                   "?, ?, ?, ?, 'T', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(pobyt), Variant(oddzial), Variant(wizyta), Variant(st.pacjent),
                    Variant(std::string(st.wypis ? "Z" : "O")), przyjecie, Variant(doctor), wypis,
                    st.wypis ? Variant(std::string("1")) : Variant(), st.wypis ? Variant(doctor) : Variant(),
                    st.wypis ? Variant(7) : Variant(), Variant(doctor), lozko ? Variant(lozko) : Variant(),
                    Variant(std::string(st.rozpoznanie)), Variant(std::string(st.dane))});
        if (st.wypis) {
            // The discharged stay's examinations at the admission room and
            // on the ward, as its history pages print them.
            for (const auto& [zaklad, wizytaBadania, opis] :
                 {std::tuple{izba, 0, "Gorączka 38,9 st. C od 3 dni, kaszel z odkrztuszaniem, trzeszczenia u podstawy "
                                      "prawego płuca"},
                  std::tuple{oddzial, 1, "Stan ogólny średni, osłuchowo trzeszczenia u podstawy prawego płuca, "
                                         "saturacja 93%"}})
                ExecuteSql(tr,
                           "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, TYP, RODZAJ, "
                           "UWAGI, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, CAST(? AS TIMESTAMP), 'B', 'B', ?, 1, "
                           "CURRENT_TIMESTAMP)",
                           {Variant(NewKey(tr, "DAJ_HISTORIA")), Variant(st.pacjent), Variant(pobyt),
                            Variant(wizytaBadania), Variant(zaklad), Variant(doctor), przyjecie,
                            Variant(std::string(opis))});
            continue;
        }
        // The current patient holds bed 2 and was home on a pass at the weekend.
        ExecuteSql(tr, "UPDATE LOZKA SET STAN = 'Z', PACJENT = ? WHERE KLUCZ = ?",
                   {Variant(st.pacjent), Variant(lozko)});
        ExecuteSql(tr,
                   "INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY, DATA_DO, TYP, "
                   "UWAGI, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, 1, CAST('2026-12-13 10:00:00' AS TIMESTAMP), "
                   "CAST('2026-12-14 10:00:00' AS TIMESTAMP), CAST('2026-12-14 09:30:00' AS TIMESTAMP), 2, "
                   "'Weekend w domu', 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_RUCHSZPITALNY")), Variant(pobyt), Variant(oddzial)});
        // The ward's orders of the current stay, to be carried out: both
        // tests of the demo laboratory and a chest X-ray.
        const std::int64_t lab =
            QueryValue(tr, "SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'LAB' AND GRUPA = 'L'").AsInteger();
        std::string badania;
        for (const char* symbol : {"MORF", "GLU"}) {
            const std::string id =
                Trim(QueryValue(tr, "SELECT MKPM FROM PROCEDURY WHERE SYMBOL = ?", {Variant(std::string(symbol))})
                         .AsString());
            badania += "[" + id + "]\r\nCale:" + id + "=T\r\n";
        }
        const std::int64_t rtg = QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'RTGKP'").AsInteger();
        int minuta = 0;
        for (const auto& [typ, wykonuje, dane, uwagi] :
             {std::tuple{"L", lab, badania, "Kontrola po leczeniu"},
              std::tuple{"G", static_cast<std::int64_t>(oddzial), std::string(), "Kontrola zmian zapalnych"}}) {
            const int zlecenie = NewKey(tr, "DAJ_ZLECENIE");
            ExecuteSql(tr,
                       "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, WYK_ZAKLAD, TYP, RODZAJ, STAN, "
                       "DATA, NA_KIEDY, ZLC_OSOBA, ZLC_ZAKLAD, DANE, UWAGI, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, "
                       "1, ?, ?, 'J', 'D', DATEADD(CAST(? AS INTEGER) MINUTE TO "
                       "CAST('2026-12-11 08:00:00' AS TIMESTAMP)), CURRENT_DATE, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                       {Variant(zlecenie), Variant(st.pacjent), Variant(pobyt), Variant(oddzial), Variant(wykonuje),
                        Variant(std::string(typ)), Variant(minuta), Variant(doctor), Variant(oddzial),
                        dane.empty() ? Variant() : Variant(dane), Variant(std::string(uwagi))});
            minuta += 10;
            if (std::string(typ) == "G" && rtg > 0)
                ExecuteSql(tr,
                           "INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA, UTWORZYL, UTWORZONO) "
                           "VALUES (?, 1, ?, 1, CURRENT_TIMESTAMP)",
                           {Variant(zlecenie), Variant(rtg)});
        }
    }
    // Waiting at the admission room: a patient the office ordered to the ward
    // next week (an admission order), and one the office sent to the hospital
    // today (a referral addressed to the admission room).
    auto order = [&](const char* pesel, const char* type, int to, int days, const char* diagnosis) {
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, ZLC_OSOBA, WYK_ZAKLAD, DATA, "
                   "NA_KIEDY, CHOROBA, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, UTWORZYL, UTWORZONO) VALUES "
                   "(NEXT VALUE FOR GEN_ZLECENIA, ?, ?, 'D', ?, ?, ?, DATEADD(8 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP)), "
                   "DATEADD(CAST(? AS INTEGER) DAY TO DATEADD(9 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP))), ?, 'N', ?, "
                   "1, CURRENT_TIMESTAMP)",
                   {Variant(patient(pesel)), Variant(std::string(type)), Variant(office), Variant(doctor), Variant(to),
                    Variant(days), Variant(std::string(diagnosis)), Variant(kDemoNfzBranch)});
    };
    order("91022867870", "C", oddzial, 7, "K80.2");
    order("56071412365", "J", izba, 0, "I50.0");
}

// A consent history for the first demonstration patient: a check of
// consent to information on her health for a relative (kind 1), a locally
// saved consent document for a procedure, and two document templates.
void AddDemoConsents(Transaction& tr, int doctor) {
    // The consent tables hold their texts in the DOS 852 code page.
    auto dos = [](const std::string& text) { return Variant(TranslateDOS852(text, true)); };
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    const Variant relative = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '91022867870'");
    const std::string wynik =
        "<wynikOdczytuZgody><wynik>ZGODA</wynik><waznoscNaDataCzas>2026-12-01T10:30:00+00:00</waznoscNaDataCzas>"
        "</wynikOdczytuZgody>";
    ExecuteSql(tr,
               "INSERT INTO ZGODY_PACJENTA (KLUCZ, PACJENT, DATA_WN, DATA_AUT, RODZAJ, ETAP, STATUS, OSOBA, DLA_KOGO, "
               "BLAD, WYNIK) VALUES (?, ?, CAST('2026-12-01 10:30:00' AS TIMESTAMP), "
               "CAST('2026-12-01 11:30:00' AS TIMESTAMP), 1, 0, 'ZGODA', ?, ?, '', ?)",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), patient, Variant(doctor), relative, dos(wynik)});
    const std::string dokument =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<v20:trescZgody xmlns:v20=\"http://csioz.gov.pl/p1/zgody/mt/v20190530\">"
        "<v20:tytulZgody>Zgoda na usunięcie znamienia skóry</v20:tytulZgody>"
        "<v20:opisRozpoznania>Znamię barwnikowe skóry pleców</v20:opisRozpoznania>"
        "<v20:opisZabiegu>Wycięcie znamienia w znieczuleniu miejscowym</v20:opisZabiegu>"
        "<v20:trescZgody>Wyrażam zgodę na wykonanie zabiegu.</v20:trescZgody>"
        "</v20:trescZgody>";
    ExecuteSql(tr,
               "INSERT INTO ZGODY_PACJENTA (KLUCZ, PACJENT, DATA_WN, RODZAJ, ETAP, STATUS, OSOBA, DLA_KOGO, BLAD, "
               "WNIOSEK) VALUES (?, ?, CAST('2026-12-01 10:45:00' AS TIMESTAMP), 4, 0, 'LOKALNA', ?, ?, '', ?)",
               {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), patient, Variant(doctor), Variant(doctor),
                dos(dokument)});
    const char* wzory[][3] = {
        {"Zgoda na usunięcie znamienia skóry", "Wycięcie znamienia w znieczuleniu miejscowym",
         "Wyrażam zgodę na wykonanie zabiegu."},
        {"Zgoda na gastroskopię", "Badanie endoskopowe górnego odcinka przewodu pokarmowego",
         "Wyrażam zgodę na wykonanie badania."}};
    for (const auto& w : wzory)
        ExecuteSql(tr,
                   "INSERT INTO SLOWNIK_ZGOD (KLUCZ, TYTUL, PACOPISZABIEGU, PACTRESCZGODY, OSWTYP) "
                   "VALUES (?, ?, ?, ?, 'JEDNOKROTNY')",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), dos(w[0]), dos(w[1]), dos(w[2])});
}

// What an office needs to record a visit the NFZ accepts: its ministry and
// NFZ codes, its default service, the visit types and consultation scopes
// it chooses from, the care cards it offers and the installation's NFZ
// branch.
void AddDemoSettings(Transaction& tr, int family, int internal) {
    struct Office {
        int key;
        const char* part7;
        const char* pozType;
        const char* service;
    };
    for (const Office& o : {Office{family, "001", "L", "5.01.00.0000089"}, Office{internal, "002", "", "5.30.00.0000012"}}) {
        TQelParamList settings(QueryValue(tr, "SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", {Variant(o.key)}).AsString());
        settings.WriteAsString("Domyslne", "SymbolSwiadczeniaNFZ", o.service);
        settings.WriteAsString("Domyslne", "TypWizyty", "R");
        ExecuteSql(tr,
                   "UPDATE ZAKLADY SET NRJEDNOSTKI = ?, JEDNOSTKA = '000000012345', KOD_ODDZ_NFZ = ?, POZ = ?, "
                   "POZ_TYP = ?, DANE = ? WHERE KLUCZ = ?",
                   {Variant(std::string(o.part7)), Variant(kDemoNfzBranch), Variant(std::string(*o.pozType ? "T" : "N")),
                    *o.pozType ? Variant(std::string(o.pozType)) : Variant(), Variant(settings.GetParamText()),
                    Variant(o.key)});
    }
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsString("Domyslne", "KCh", kDemoNfzBranch);
    variables.WriteAsString("Wskazniki", "TYPWIZYTYDLANFZ", "R");
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    const std::pair<const char*, const char*> visitTypes[] = {
        {"R", "Porada w gabinecie"}, {"D", "Wizyta domowa"}, {"T", "Teleporada"}, {"P", "Wizyta patronażowa"},
        {"K", "Wizyta kontrolna"}};
    for (const auto& [key, text] : visitTypes) lists.WriteAsString("TypWizytyWGabinecie", key, text);
    const std::pair<const char*, const char*> nurse[] = {
        {"P01", "Porada pielęgniarska - edukacja zdrowotna"},
        {"P02", "Porada pielęgniarska - profilaktyka chorób"},
        {"P03", "Zabiegi diagnostyczne i lecznicze"},
        {"P04", "Opieka nad pacjentem przewlekle chorym"},
        {"P05", "Wizyta patronażowa pielęgniarki"}};
    for (const auto& [key, text] : nurse) lists.WriteAsString("ZakresPorady_Pielegniarka", key, text);
    const std::pair<const char*, const char*> midwife[] = {
        {"L01", "Edukacja przedporodowa"},
        {"L02", "Wizyta patronażowa położnej"},
        {"L03", "Profilaktyka chorób nowotworowych narządu rodnego"},
        {"L04", "Opieka nad kobietą po zabiegu ginekologicznym"}};
    for (const auto& [key, text] : midwife) lists.WriteAsString("ZakresPorady_Polozna", key, text);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?, WYKAZYDANYCH = ?",
               {Variant(variables.GetParamText()), Variant(lists.GetParamText())});
    const std::pair<int, const char*> cards[] = {
        {1, "Karta pacjenta z cukrzycą"}, {2, "Karta pacjenta z nadciśnieniem"}, {3, "Karta opieki koordynowanej"}};
    for (const auto& [key, name] : cards)
        ExecuteSql(tr,
                   "INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, 'P', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant(std::string(name))});
}

// What P1 already holds of the first demo visit: its patient, its encounter,
// two procedures and one diagnosis, as the medical documentation sent them,
// so the events list of the documentation dialog shows rows.
void AddDemoMedicalEvents(Transaction& tr, int office, int doctor) {
    Statement st(tr, "SELECT FIRST 1 ID_NFZ, PACJENT, POBYT, PRZ_DATA FROM RUCHPRZYCHODNI ORDER BY PRZ_DATA");
    ResultSet rs = st.Open();
    if (!rs.Next())
        return;
    const std::int64_t visit = rs.Value(0).AsInteger();
    const std::int64_t patient = rs.Value(1).AsInteger();
    const std::int64_t stay = rs.Value(2).AsInteger();
    const TDateTime when = rs.Value(3).AsDateTime();
    const std::string key = std::to_string(visit);
    int resource = 1000;
    auto event = [&](const char* kind, const std::string& source, int lp, const char* type, const std::string& encounter,
                     const char* profile, const std::string& other, double minutes) {
        const std::string id = std::to_string(++resource);
        const std::string answer = std::string("<") + type + " xmlns=\"http://hl7.org/fhir\"><id value=\"" + id +
                                   "\"/><meta><versionId value=\"1\"/></meta></" + type + ">";
        ExecuteSql(tr,
                   "INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, "
                   "WERSJA, DATA_WERSJI, PROFIL, ZDARZENIE, GLOWNY_TYP, GLOWNY_KLUCZ, WYSLANO, DANE, INNE) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 'RPR', ?, '{}', ?, ?)",
                   {Variant(NewKey(tr, "GET_UNIQUE_KEY_GEN")), Variant(patient), Variant(std::string(kind)),
                    Variant(source), Variant(lp), Variant(std::string(type)), Variant(id),
                    Variant::FromDateTime(when + minutes / 1440.0),
                    Variant(std::string("https://ezdrowie.gov.pl/fhir/StructureDefinition/") + profile),
                    Variant(encounter.empty() ? id : encounter), Variant(key), Variant(EncodeBase64Utf8(answer)),
                    other.empty() ? Variant() : Variant(other)});
        return id;
    };
    event("PAC", std::to_string(patient), 0, "Patient", "0", "PLPatient", "", 30);
    const std::string encounter = event("RPR", key, 0, "Encounter", "", "PLMedicalEvent", "", 31);
    for (const char* symbol : {"BL", "EKG"}) {
        const Variant procedure = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM PROCEDURY WHERE SYMBOL = ?",
                                             {Variant(std::string(symbol))});
        const Variant type = QueryValue(tr, "SELECT FIRST 1 TYP FROM PROCEDURY WHERE SYMBOL = ?",
                                        {Variant(std::string(symbol))});
        if (procedure.IsNull())
            continue;
        const int record = NewKey(tr, "DAJ_HISTORIA");
        ExecuteSql(tr,
                   "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, OSOBA, DATA, TYP, PROCEDURA, ILOSC, DOKASY, "
                   "WIZYTA, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 'T', 1, 1, CURRENT_TIMESTAMP)",
                   {Variant(record), Variant(patient), Variant(stay), Variant(office), Variant(doctor),
                    Variant::FromDateTime(when), type, procedure});
        event("PRC", std::to_string(record), 0, "Procedure", encounter, "PLMedicalEventProcedure", "", 32);
    }
    event("CHR1", key, 1, "Condition", encounter, "PLMedicalEventDiagnosis", "CHR1, J06.9 : Ostre zakażenie górnych "
          "dróg oddechowych, nieokreślone", 33);
}

// A drug administration (kind "L") given by the doctor during the second
// patient's visit, a minute after the admission, with its cost; its items
// live in the warehouse, which the office does not reach yet.
// The office's drug kit: the warehouse dictionaries, three drugs of two
// groups and a dressing material, a "PZ" receipt from the demo firm with two
// batches per drug, and the first patient's administration at the first
// visit given from two of them ("RW"/"PLP"). The receipt and the issue are
// written by the warehouse's documents module inside the demo's transaction,
// so the batches, their receipt links, the monthly rows and the headers' sums
// are the warehouse's own; the administration's cost is its items' value.
// The demo office patient's visit the demo's drugs, orders and referrals
// belong to; none when the demo has no such visit.
struct WizytaDemo {
    std::int64_t visit = 0, patient = 0, stay = 0;
    TDateTime when = 0;
};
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

void AddDemoDrugAdministration(Connection& connection, Transaction& tr, int office, int doctor, int firm) {
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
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

    auto dos = [](const std::string& text) { return Variant(TranslateDOS852(text, true)); };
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
    std::vector<std::int64_t> batches;
    std::vector<std::tuple<std::int64_t, const char*, const char*>> received;
    const TDateTime expiry = Today() + 730;
    for (const Drug& d : drugs) {
        const int material = NewKey(tr, "DAJ_INDEKS");
        ExecuteSql(tr, "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (?, ?, ?, ?)",
                   {Variant(material), Variant(std::string(d.type)), Variant(std::string(d.group)), dos(d.name)});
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
            const std::string n = std::to_string(batches.size() / 2 + 1);
            ExecuteSql(tr, "INSERT INTO KODY_PRODUKTOW (TYP, KOD, BLOZ7, PRODUKT, DOSTAWCA) VALUES (?, ?, ?, ?, 0)",
                       {Variant(std::string("BAZYL")), Variant("10020" + n), Variant("123450" + n), Variant(product)});
            ExecuteSql(tr, "INSERT INTO KODY_PRODUKTOW (TYP, KOD, BLOZ7, PRODUKT, DOSTAWCA) VALUES (?, ?, ?, ?, 0)",
                       {Variant(std::string("PHI")), Variant("900" + n), Variant("123450" + n), Variant(product)});
            if (batches.empty())
                ExecuteSql(tr, "INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (?, ?, 20, 50)",
                           {Variant(office), Variant(product)});
        }
        if (!d.batch1)
            continue;
        for (auto [series, quantity, price] : {std::tuple{d.batch1, d.quantity1, d.price1},
                                               std::tuple{d.batch2, d.quantity2, d.price2}}) {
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
    if (!wizyta)
        return;
    const auto [visit, patient, stay, when] = *wizyta;
    const std::int64_t administration = NewKey(tr, "DAJ_HISTORIA");
    ExecuteSql(tr,
               "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, OSOBA, WIZYTA, DATA, RODZAJ, KOSZT, UTWORZYL, "
               "UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, 'L', 0, 1, CURRENT_TIMESTAMP)",
               {Variant(administration), Variant(patient), Variant(stay), Variant(office), Variant(doctor),
                Variant(visit), Variant::FromDateTime(when + 1.0 / 1440)});

    // The warehouse's own modules, working in the demo's transaction.
    TdmSystem system(connection, [&tr] { return &tr; });
    TdmStanyMagazynowe stany(system);
    DokumentyProgramContext context;
    context.Params = &lists;
    TdmDokumentyMagazynowe documents(system, context);
    documents.dmStanyMagazynowe = &stany;
    documents.SetTypMaterialu("L");
    documents.SetMagazyn(office);
    int year = 0, month = 0, day = 0;
    auto documentsMonth = [&](TDateTime date) {
        DecodeDate(date, year, month, day);
        documents.SetRok(year);
        documents.SetMiesiac(month);
    };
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
        const TDateTime before = month == 1 ? EncodeDate(year - 1, 12, 1) : EncodeDate(year, month - 1, 1);
        documentsMonth(before);
        header("+", "PZ", "REC", before + 4, "FV 11");
        line(batches[0], "10", "2.5");
        line(batches[2], "20", "0.3");
        header("-", "RW", "REC", before + 19);
        line(batches[0], "4", nullptr);
        line(batches[2], "10", nullptr);
    }
    documentsMonth(when);
    header("+", "PZ", "REC", when, "FV 1");
    for (const auto& [batch, quantity, price] : received)
        line(batch, quantity, price);
    // One dose of Ketonal and one of Augmentin, from the first batch of each.
    header("-", "RW", "PLP", when);
    Decimal cost(0, 2);
    for (std::int64_t batch : {batches[0], batches[4]}) {
        documents.PozycjaObrotuAppend(patient, stay, administration);
        TQelClientDataSet& item = documents.PozycjaObrotu;
        item.FieldByName("MATERIAL").SetValue(QueryValue(tr, "SELECT MATERIAL FROM WMAGAZYNIE WHERE KLUCZ = ?",
                                                         {Variant(batch)}));
        item.FieldByName("WMAGAZYNIE").SetAsInteger(batch);
        item.FieldByName("ILOSC_DAWEK").SetAsFloat(1);
        documents.PozycjaObrotuZapisz(true);
        cost = Decimal::Sum(cost, documents.RozchodPozycji(), 2);
    }
    ExecuteSql(tr, "UPDATE HISTORIA SET KOSZT = ? WHERE KLUCZ = ?", {Variant(cost), Variant(administration)});
}

// The referrals of the second patient's visit: one written in the office
// and not sent yet (type "S"), one received from P1 and taken for
// fulfilment (type "T", its document in the first P1 history row).
// The office's default test sets (two named sets by procedure keys and one
// plain set by test identifiers) and the demo patient's orders of the kinds
// the referrals and bookings leave out: a laboratory order with both tests
// of the demo laboratory chosen, an examination, a procedure and a hospital
// admission, all still to be done.
void AddDemoOfficeOrders(Transaction& tr, int office, int doctor) {
    const std::int64_t lab = QueryValue(tr, "SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'LAB' AND GRUPA = 'L'").AsInteger();
    const std::int64_t count = QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'MORF'").AsInteger();
    const std::int64_t glucose = QueryValue(tr, "SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'GLU'").AsInteger();
    const std::string countId = Trim(QueryValue(tr, "SELECT MKPM FROM PROCEDURY WHERE KLUCZ = ?", {Variant(count)}).AsString());
    const std::string glucoseId = Trim(QueryValue(tr, "SELECT MKPM FROM PROCEDURY WHERE KLUCZ = ?", {Variant(glucose)}).AsString());
    TQelParamList settings(QueryValue(tr, "SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", {Variant(office)}).AsString());
    settings.WriteAsMemo("BadaniaLabDoZleceniaNames", "Kontrola\r\nCukrzyca");
    settings.WriteAsMemo("BadaniaLabDoZleceniaValues",
                         ";" + std::to_string(count) + ";" + std::to_string(glucose) + "\r\n" + std::to_string(glucose));
    settings.WriteAsMemo("BadaniaLabDoZlecenia", countId + "@Morfologia");
    ExecuteSql(tr, "UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?", {Variant(settings.GetParamText()), Variant(office)});
    const std::optional<WizytaDemo> wizyta = WizytaPacjentaDemo(tr);
    if (!wizyta)
        return;
    const auto [visit, patient, stay, when] = *wizyta;
    const std::int64_t hospital = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE GRUPA = 'I'").AsInteger();
    const std::string choice = "[" + countId + "]\r\nCale:" + countId + "=T\r\n[" + glucoseId + "]\r\nCale:" +
                               glucoseId + "=T\r\n";
    struct Order {
        const char* type;
        std::int64_t unit;
        const char* urgency;
        std::string data;
    };
    const Order orders[] = {{"L", lab, "R", choice}, {"G", office, nullptr, {}}, {"A", office, nullptr, {}},
                            {"J", hospital, nullptr, {}}};
    int minute = 20;
    for (const Order& o : orders) {
        if (o.unit <= 0)
            continue;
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

void AddDemoReferrals(Transaction& tr, int office, int doctor, const fs::path& data) {
    const std::optional<WizytaDemo> wizyta = WizytaPacjentaDemo(tr);
    if (!wizyta)
        return;
    const auto [visit, patient, stay, when] = *wizyta;
    const char* dane = "[Skierowanie]\nSpc_rodzaj=Proszę o udzielenie konsultacji specjalistycznej.\n"
                       "Spc_poradnia_kod=1010\nSpc_poradnia=Poradnia alergologiczna\nSpc_pilnosc=RUTYNOWE\n"
                       "[Skierowanie.Spc_cel]\nOcena leczenia odczulającego\n";
    ExecuteSql(tr,
               "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, STAN, DATA, ZLC_OSOBA, "
               "ZLC_ZAKLAD, CHOROBA, DANE, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, 'S', 'J', 'D', ?, ?, ?, 'J30.1', "
               "?, 1, CURRENT_TIMESTAMP)",
               {Variant(NewKey(tr, "DAJ_ZLECENIE")), Variant(patient), Variant(stay), Variant(office), Variant(visit),
                Variant::FromDateTime(when + 10.0 / 1440), Variant(doctor), Variant(office), Variant(std::string(dane))});
    std::ifstream in(data / "skierowanie_pobrane.xml", std::ios::binary);
    const std::string dokument{std::istreambuf_iterator<char>(in), {}};
    if (dokument.empty())
        return;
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

// The drug registers as the administration program's imports leave them:
// a few codes of each register with their producers, a dozen medicinal
// products, and two saved recipes of compounded drugs.
void AddDemoDrugs(Transaction& tr, int family, int doctor, int internal, int admin) {
    struct Producent { const char* typ; const char* kod; const char* nazwa; const char* kraj; };
    for (const Producent& p : {Producent{"KSBLOZ", "PF", "Polfa Warszawa S.A.", "Polska"},
                               Producent{"KSBLOZ", "US", "US Pharmacia Sp. z o.o.", "Polska"},
                               Producent{"BAZYL", "BA", "Bayer AG", "Niemcy"},
                               Producent{"BAZYL", "GS", "GlaxoSmithKline", "Wielka Brytania"},
                               Producent{"MZREF", "PF", "Polfa Warszawa S.A.", "Polska"}})
        ExecuteSql(tr, "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) VALUES (?, ?, ?, ?)",
                   {Variant(std::string(p.typ)), Variant(std::string(p.kod)), Variant(std::string(p.nazwa)),
                    Variant(std::string(p.kraj))});
    struct Kod {
        const char* typ; const char* kod; int lp; const char* nazwa; const char* mn; const char* postac;
        const char* dawka; const char* opakowanie; const char* producent;
    };
    int lp = 0;
    for (const Kod& k : {Kod{"KSBLOZ", "1234567", 1, "Apap", "Paracetamolum", "tabl. powl.", "500 mg", "12 szt.", "US"},
                         Kod{"KSBLOZ", "2345678", 2, "Paracetamol Polfa", "Paracetamolum", "tabl.", "500 mg",
                             "20 szt.", "PF"},
                         Kod{"KSBLOZ", "3456789", 3, "Polopiryna S", "Acidum acetylsalicylicum", "tabl.", "300 mg",
                             "20 szt.", "PF"},
                         Kod{"KSBLOZ", "4567890", 4, "Ibuprom", "Ibuprofenum", "tabl. powl.", "200 mg", "10 szt.",
                             "US"},
                         Kod{"BAZYL", "B0001", 1, "Aspirin", "Acidum acetylsalicylicum", "tabl.", "500 mg",
                             "20 szt.", "BA"},
                         Kod{"BAZYL", "B0002", 2, "Augmentin", "Amoxicillinum + Acidum clavulanicum", "tabl. powl.",
                             "875 mg + 125 mg", "14 szt.", "GS"},
                         Kod{"BAZYL", "B0003", 3, "Ciprobay", "Ciprofloxacinum", "tabl. powl.", "500 mg", "10 szt.",
                             "BA"},
                         Kod{"BAZYL", "B0004", 4, "Panadol", "Paracetamolum", "tabl.", "500 mg", "24 szt.", "GS"}}) {
        ExecuteSql(tr,
                   "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, BLOZ7, NAZWA, NAZWA_MN, POSTAC, DAWKA, OPAKOWANIE, SL_PROD, "
                   "VAT, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 8, 0, CURRENT_TIMESTAMP)",
                   {Variant(std::string(k.typ)), Variant(std::string(k.kod)), Variant(k.lp),
                    Variant(std::string(k.kod).substr(0, 7)), Variant(std::string(k.nazwa)),
                    Variant(std::string(k.mn)), Variant(std::string(k.postac)), Variant(std::string(k.dawka)),
                    Variant(std::string(k.opakowanie)), Variant(std::string(k.producent))});
        ++lp;
    }
    struct Refundowany {
        const char* ean; const char* nazwa; const char* mn; const char* opakowanie; double cena; const char* odplatnosc;
        double limit; double doplata; const char* zakres; const char* grupa; const char* nazwaGrupy;
    };
    for (const Refundowany& r :
         {Refundowany{"5909990012345", "Metformax 500", "Metformini hydrochloridum", "60 tabl.", 9.87, "R", 9.12, 3.95,
                      "Cukrzyca typu 2", "21.0", "Leki przeciwcukrzycowe - biguanidy"},
          Refundowany{"5909990023456", "Bisocard 5", "Bisoprololi fumaras", "30 tabl.", 12.40, "30%", 10.21, 5.26,
                      "Nadciśnienie tętnicze", "35.0", "Leki beta-adrenolityczne - kardioselektywne"},
          Refundowany{"5909990034567", "Amlozek 5", "Amlodipinum", "30 tabl.", 8.15, "R", 7.90, 3.45,
                      "Choroba niedokrwienna serca", "38.0", "Antagonisty wapnia - pochodne dihydropirydyny"}}) {
        ExecuteSql(tr,
                   "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA, NAZWA_MN, OPAKOWANIE, SL_PROD, CENA_DET, ODPLATNOSC, "
                   "FIN_LIMIT, DOPLATA, ZAKRES_WSKAZAN, GRUPA_LIMIT, NAZWA_LIMIT, UTWORZYL, UTWORZONO) "
                   "VALUES ('MZREF', ?, ?, ?, ?, ?, 'PF', ?, ?, ?, ?, ?, ?, ?, 0, CURRENT_TIMESTAMP)",
                   {Variant(std::string(r.ean)), Variant(++lp), Variant(std::string(r.nazwa)),
                    Variant(std::string(r.mn)), Variant(std::string(r.opakowanie)), Variant(r.cena),
                    Variant(std::string(r.odplatnosc)), Variant(r.limit), Variant(r.doplata),
                    Variant(std::string(r.zakres)), Variant(std::string(r.grupa)), Variant(std::string(r.nazwaGrupy))});
    }
    struct Produkt {
        const char* id; const char* ean; const char* nazwa; const char* stosowana; const char* substancje;
        const char* postac; const char* moc; int wielkosc; const char* jm; const char* atc; const char* podmiot;
        const char* kategoria;
    };
    int opakowanie = 0;
    for (const Produkt& p :
         {Produkt{"100001", "5909990000011", "Apap", "-", "Paracetamolum", "tabletki powlekane", "500 mg", 12, "szt.",
                  "N02BE01", "US Pharmacia Sp. z o.o.", "OTC"},
          Produkt{"100002", "5909990000028", "Paracetamol Polfa", "", "Paracetamolum", "tabletki", "500 mg", 20,
                  "szt.", "N02BE01", "Polfa Warszawa S.A.", "OTC"},
          Produkt{"100003", "5909990000035", "Ibuprom", "", "Ibuprofenum", "tabletki powlekane", "200 mg", 10,
                  "szt.", "M01AE01", "US Pharmacia Sp. z o.o.", "OTC"},
          Produkt{"100004", "5909990000042", "Nurofen Forte", "Nurofen", "Ibuprofenum", "tabletki powlekane",
                  "400 mg", 24, "szt.", "M01AE01", "Reckitt Benckiser", "OTC"},
          Produkt{"100005", "5909990000059", "Augmentin", "", "Amoxicillinum, Acidum clavulanicum",
                  "tabletki powlekane", "875 mg + 125 mg", 14, "szt.", "J01CR02", "GlaxoSmithKline", "Rp"},
          Produkt{"100006", "5909990000066", "Metformax 500", "", "Metformini hydrochloridum", "tabletki", "500 mg",
                  60, "szt.", "A10BA02", "Teva", "Rp"},
          Produkt{"100007", "5909990000073", "Bisocard 5", "", "Bisoprololi fumaras", "tabletki powlekane", "5 mg",
                  30, "szt.", "C07AB07", "Polpharma", "Rp"},
          Produkt{"100008", "5909990000080", "Amlozek 5", "", "Amlodipinum", "tabletki", "5 mg", 30, "szt.",
                  "C08CA01", "Polpharma", "Rp"},
          Produkt{"100009", "5909990000097", "Polopiryna S", "", "Acidum acetylsalicylicum", "tabletki", "300 mg",
                  20, "szt.", "N02BA01", "Polfa Warszawa S.A.", "OTC"},
          Produkt{"100010", "5909990000103", "Ciprobay", "", "Ciprofloxacinum", "tabletki powlekane", "500 mg", 10,
                  "szt.", "J01MA02", "Bayer AG", "Rp"},
          Produkt{"100011", "5909990000110", "Hydrocortisonum", "Hydrokortyzon", "Hydrocortisoni acetas", "krem",
                  "10 mg/g", 15, "g", "D07AA02", "Jelfa", "Rp"},
          Produkt{"100012", "5909990000127", "Sol. Ringeri", "Płyn Ringera", "Natrii chloridum, Kalii chloridum",
                  "roztwór do infuzji", "", 500, "ml", "B05BB01", "Fresenius Kabi", "Lz"}}) {
        ExecuteSql(tr,
                   "INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, ATC, PODMIOTODPOWIEDZIALNY, POSTAC, MOC, "
                   "NAZWAPRODUKTU, NAZWASTOSOWANA, SUBSTANCJECZYNNE, WIELKOSC, JM, KATEGORIADOSTEPNOSCI, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, 'P', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, CURRENT_TIMESTAMP)",
                   {Variant(std::string(p.id)), Variant(std::to_string(++opakowanie)), Variant(std::string(p.ean)),
                    Variant(std::string(p.atc)), Variant(std::string(p.podmiot)), Variant(std::string(p.postac)),
                    Variant(std::string(p.moc)), Variant(std::string(p.nazwa)), Variant(std::string(p.stosowana)),
                    Variant(std::string(p.substancje)), Variant(p.wielkosc), Variant(std::string(p.jm)),
                    Variant(std::string(p.kategoria))});
    }
    struct Zapisana { int zaklad; int osoba; const char* ident; const char* nazwa; const char* tekst; };
    for (const Zapisana& z :
         {Zapisana{family, doctor, "MASCSAL", "Maść salicylowa 2%",
                   "[Dane]\r\nNazwa=Maść salicylowa 2%\r\nWielkoscOpakowania=50\r\nJednostkaMiary=g\r\n"
                   "[Skladniki]\r\n.Acidum salicylicum=1=g=Tak\r\n.Vaselinum album=ad 50=g=Nie\r\n"
                   "[Podsumowanie]\r\n.M.f. ung.\r\n[Info]\r\n.Przechowywać w temperaturze pokojowej\r\n"},
          Zapisana{internal, admin, "SYROP", "Syrop prawoślazowy",
                   "[Dane]\r\nNazwa=Syrop prawoślazowy\r\nWielkoscOpakowania=100\r\nJednostkaMiary=ml\r\n"
                   "[Skladniki]\r\n.Sirupus Althaeae=ad 100=ml=Tak\r\n[Podsumowanie]\r\n.M.f. sir.\r\n"
                   "[Info]\r\n.Wstrząsnąć przed użyciem\r\n"}})
        ExecuteSql(tr,
                   "INSERT INTO RECEPTURYRECEPTY (KLUCZ, ZAKLAD, OSOBA, IDENT, NAZWA, RECEPTURA, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_NAGLOWEKRECEPTY")), Variant(z.zaklad), Variant(z.osoba),
                    Variant(std::string(z.ident)), Variant(std::string(z.nazwa)), Variant(std::string(z.tekst)),
                    Variant(z.osoba)});
}

// A small Pharmindex drug base: three drugs with their packages, substances
// and ATC codes, one package reimbursed under two indications, the safety
// and market rows of the packages, and the dictionaries they read.
// A one-page PDF showing one line of text (plain ASCII).
std::string DemoPdf(const std::string& line) {
    const std::string content = "BT /F1 16 Tf 72 760 Td (" + line + ") Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The demo patient's device orders on her December visit: spectacles not yet
// sent (version 1), and a stoma supply sent and accepted, its status,
// verification and PDF fetched, each exchange in the log: the sent request
// carries the zipped order as the exchange sends it.
void AddDemoPatientDeviceOrders(Transaction& tr) {
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    const Variant stay = QueryValue(tr, "SELECT FIRST 1 POBYT FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND "
                                        "PRZ_DATA = TIMESTAMP '2026-12-01 10:30:00'",
                                    {patient});
    const Variant office = QueryValue(tr, "SELECT FIRST 1 ZAKLAD FROM RUCHPRZYCHODNI WHERE POBYT = ?", {stay});
    if (patient.IsNull() || stay.IsNull())
        return;
    const int glasses = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    ExecuteSql(tr,
               "INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA_WYST, STATUS, RODZAJ, "
               "KOBIETA_W_CIAZY, O_ODL_ZRENIC, OL1_RODZAJ, OL1_SFERA, OL1_CYLINDER, OL1_OS, OL1_PRYZMA, OP1_RODZAJ, "
               "OP1_SFERA, OP1_CYLINDER, OP1_OS, OP1_PRYZMA, W_ICD10, W_KRYTERIUM, UTWORZYL, UTWORZONO) VALUES (?, 1, "
               "?, ?, ?, 1, TIMESTAMP '2026-12-01 00:00:00', '-', 'O', 'N', 64, 'D', -1.25, -0.5, 90, 0, 'D', -1.5, "
               "-0.75, 85, 0, 'H52.4', '1=Wada wzroku wymagająca korekcji szkłami okularowymi', 1, CURRENT_TIMESTAMP)",
               {Variant(glasses), patient, stay, office});

    const int device = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    const std::string number = "ZL/2026/000123", id = "DEMO-EZWM-0001";
    const std::string verification =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dok-wynik-weryfikacji "
        "xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-wynik-weryfikacji\"><zlecenie nr-zlecenia-nfz=\"" + number +
        "\"><weryfikacja><wynik-pozytywny/></weryfikacja></zlecenie></dok-wynik-weryfikacji>\n";
    ExecuteSql(tr,
               "INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA_WYST, STATUS, "
               "STATUSDOK, WYSLANY, PRZYJETY, POBRANYDOK, NR_ZLEC_NFZ, ID_DOK_NFZ, RODZAJ, KOBIETA_W_CIAZY, W_KOD_MZ, "
               "W_KOD_PRZEDM, W_NAZWA_PRZEDM, W_STOMIA_RODZAJ, W_STOMIA_LICZBA, W_RODZAJ, W_ORDYNACJA, W_LB_NA_MIES, "
               "W_OKRES_DLUG, W_OKRES_ROK, W_OKRES_MIES, W_ICD10, W_KRYTERIUM, PDFZIP, PDFZIPWER, UTWORZYL, UTWORZONO) "
               "VALUES (?, 1, ?, ?, ?, 1, TIMESTAMP '2026-12-01 00:00:00', '!', 'P', 'T', 'T', 'T', ?, ?, 'W', 'N', "
               "'P.104', 'P.104.01', 'Worek stomijny jednoczęściowy zamknięty', 'K', 1, 'M', 'P', 30, 3, 2026, 12, "
               "'C18', '3=Stomia jelitowa (kolostomia lub ileostomia)', ?, ?, 1, CURRENT_TIMESTAMP)",
               {Variant(device), patient, stay, office, Variant(number), Variant(id),
                Variant(PackBytes("Zlecenie_" + std::to_string(device) + ".pdf",
                                  DemoPdf("Zlecenie na wyrob medyczny " + number))),
                Variant(PackBytes("Weryfikacja_" + std::to_string(device) + ".xml", verification))});
    const std::string order =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dokument-zpo "
        "xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-zlecenia/v2.1\"><zlecenie><wyrob kod-przedm=\"P.104.01\"/>"
        "</zlecenie></dokument-zpo>\n";
    const std::string zip = "Zlecenie_" + std::to_string(device) + "_ver_1_rodzaj_1";
    const std::string request =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:com=\"http://xml.kamsoft.pl/ws/common\" "
        "xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\"><soapenv:Body><brok:executeService><brok:payload>"
        "<brok:streamload name=\"" + zip + ".zip\"><brok:stream>" +
        EncodeBase64(PackBytes(zip + ".xml", order)) +
        "</brok:stream></brok:streamload></brok:payload></brok:executeService></soapenv:Body></soapenv:Envelope>\n";
    const std::string response =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns3:executeServiceReturn "
        "xmlns:ns3=\"http://xml.kamsoft.pl/ws/broker\"><ns3:payload><ns3:textload><wynik nr-zlecenia-nfz=\"" +
        number + "\" id-tech-dokumentu-nfz=\"" + id +
        "\"/></ns3:textload></ns3:payload></ns3:executeServiceReturn></soapenv:Body></soapenv:Envelope>\n";
    const std::string inquiry =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\">"
        "<soapenv:Body><brok:executeService><brok:payload><brok:textload/></brok:payload></brok:executeService>"
        "</soapenv:Body></soapenv:Envelope>\n";
    const struct { int lp; const char* when; const char* operation; const char* status; bool withRequest; } log[] = {
        {1, "2026-12-01 10:45:00", "putDocument", "+", true},
        {2, "2026-12-02 08:00:00", "getDocumentStat", "P", false},
        {3, "2026-12-02 08:01:00", "getDocumentWer", "P", false},
        {4, "2026-12-02 08:02:00", "getDocument", "!", false},
    };
    for (const auto& l : log)
        ExecuteSql(tr,
                   "INSERT INTO WYROBY_MEDYCZNE_KOM (KLUCZ, WERSJA, LP, DATA_GEN, REQUEST, RESPONSE, POPRAWNOSC_KOM, "
                   "POPRAWNOSC_DOK, OPERACJA, ANULOWANIE, STATUS, UTWORZYL, UTWORZONO) VALUES (?, 1, ?, "
                   "CAST(? AS TIMESTAMP), ?, ?, 'T', 'T', ?, 'N', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(device), Variant(l.lp), Variant(std::string(l.when)),
                    Variant(l.withRequest ? request : inquiry), Variant(response),
                    Variant(std::string(l.operation)), Variant(std::string(l.status))});
}

// The NFZ dictionaries of the medical-device orders, imported from the
// demonstration's sample file as the administration program imports NFZ's,
// and the descriptions of the orders' states.
void AddDemoDeviceOrders(Connection& connection, Transaction& tr, const fs::path& data) {
    TdmSystem system(connection, [&tr] { return &tr; });
    SlownikiWyrMed::ImportujSlowniki(system, (data / "slowniki_wyrmed.xml").string());
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    const std::pair<const char*, const char*> states[] = {
        {"-", "Nowe, niewysłane"},       {"+", "Wysłane do NFZ"},          {"A", "Wysłane anulowanie"},
        {"!", "Pobrano dokument PDF"},   {"P", "Przyjęte przez NFZ"},      {"R", "Zrealizowane"},
        {"N", "Odrzucone przez NFZ"},    {"Z", "Anulowane w NFZ"}};
    for (const auto& [key, text] : states) lists.WriteAsString("StatusWyrobuMed", key, text);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    AddDemoPatientDeviceOrders(tr);
}

void AddDemoPharmindex(Transaction& tr) {
    const char* const rows[] = {
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(0, '100%', 'Odpłatność 100%', 'active')",
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(1, 'B', 'Bezpłatnie do limitu', 'active')",
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(2, 'R', 'Ryczałt', 'active')",
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(3, '30%', 'Odpłatność 30%', 'active')",
        "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
        "(4, '50%', 'Odpłatność 50%', 'active')",
        "INSERT INTO PHI_PRESCRIPTIONS (PRESCRIPTIONTYPEID, PRESCRIPTIONTYPE, PRESCRIPTIONTYPEDESC, STATUS) VALUES "
        "(1, 'Rp', 'Wydawany z przepisu lekarza', 'active')",
        "INSERT INTO PHI_DISEASES (DISEASEID, DISEASE, DISEASEDESC, DISEASETYPE, STATUS) VALUES "
        "(74, 'We wszystkich zarejestrowanych wskazaniach', 'Refundacja we wskazaniach z charakterystyki produktu:', 1, "
        "'active')",
        "INSERT INTO PHI_DISEASES (DISEASEID, DISEASE, DISEASEDESC, DISEASETYPE, STATUS) VALUES "
        "(2001, 'Nadciśnienie tętnicze', 'Leczenie nadciśnienia tętniczego u dorosłych &gt; 65 lat', 2, 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('C', 'Układ sercowo-naczyniowy', '1', '', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('C09', 'Leki działające na układ renina-angiotensyna', '2', 'C', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('C09AA05', 'Ramipryl', '3', 'C09', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('N', 'Układ nerwowy', '1', '', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('N02', 'Leki przeciwbólowe', '2', 'N', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('N02BE01', 'Paracetamol', '3', 'N02', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('M01AE01', 'Ibuprofen', '3', 'M01', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('M', 'Układ mięśniowo-szkieletowy', '1', '', 'active')",
        "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
        "('M01', 'Leki przeciwzapalne i przeciwreumatyczne', '2', 'M', 'active')",
        "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (501, 'PARACETAMOLUM', 'active')",
        "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (502, 'COFFEINUM', 'active')",
        "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (503, 'RAMIPRILUM', 'active')",
        "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (504, 'IBUPROFENUM', 'active')",
        "INSERT INTO PHI_COMPANYLIST (DRUGPRODID, DRUGPRODNAME, COMPANYNAME, COMPANYSTREET, COMPANYZIP, COMPANYCITY, "
        "COMPANYTEL, COMPANYFAX, COMPANYEMAIL, COMPANYWWW, STATUS, COUNTRY) VALUES (901, 'Farmavita', "
        "'Farmavita Polska Sp. z o.o.', 'ul. Apteczna 7', '00-001', 'Warszawa', '22 100 20 30', '22 100 20 31', "
        "'kontakt@farmavita.example', 'www.farmavita.example', 'active', 'Polska')",
        "INSERT INTO PHI_COMPANYLIST (DRUGPRODID, DRUGPRODNAME, COMPANYNAME, COMPANYSTREET, COMPANYZIP, COMPANYCITY, "
        "STATUS, COUNTRY) VALUES (902, 'Cardiopharm', 'Cardiopharm S.A.', 'ul. Sercowa 1', '30-002', 'Kraków', "
        "'active', 'Polska')",
        "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGPRODNAME, DRUGATC, DRUGTHERCLASS, "
        "DRUGDESCACTIVITY, DRUGDESCINDICATION, DRUGDESCCONTRIND, DRUGDESCDOSAGE, DRUGDESCCOMPOSITION, STATUS) VALUES "
        "(3001, 'Paramed', 901, 'Farmavita', 'N02BE01', 'Leki przeciwbólowe i przeciwgorączkowe', "
        "'&lt;b&gt;Paracetamol&lt;/b&gt; działa przeciwbólowo i przeciwgorączkowo.', "
        "'Bóle różnego pochodzenia, gorączka.', 'Nadwrażliwość na paracetamol, ciężka niewydolność wątroby.', "
        "'Dorośli: 500-1000 mg co 4-6 godzin, nie więcej niż 4 g na dobę.', "
        "'1 tabletka zawiera 500 mg paracetamolu i 65 mg kofeiny.', 'active')",
        "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGPRODNAME, DRUGATC, DRUGTHERCLASS, "
        "DRUGDESCACTIVITY, DRUGDESCINDICATION, DRUGDESCWARNING, DRUGDESCPREGN, STATUS) VALUES "
        "(3002, 'Ramicard', 902, 'Cardiopharm', 'C09AA05', 'Inhibitory ACE', "
        "'Inhibitor konwertazy angiotensyny.', 'Nadciśnienie tętnicze, niewydolność serca.', "
        "'Kontrolować stężenie potasu.', 'Przeciwwskazany w &lt;i&gt;II i III trymestrze&lt;/i&gt; ciąży.', "
        "'active')",
        "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGPRODNAME, DRUGATC, DRUGTHERCLASS, "
        "DRUGDESCACTIVITY, STATUS) VALUES (3003, 'Ibuprom', 901, 'Farmavita', 'M01AE01', "
        "'Niesteroidowe leki przeciwzapalne', 'Działa przeciwzapalnie i przeciwbólowo.', 'active')",
        "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (3001, 501)",
        "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (3001, 502)",
        "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (3002, 503)",
        "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (3003, 504)",
        "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (3001, 'N02BE01')",
        "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (3002, 'C09AA05')",
        "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (3003, 'M01AE01')",
        "INSERT INTO PHI_PREGNANCYCATEGORY (PREGNANCYCATEGORYID, PREGNANCYCATEGORYCODE, PREGNANCYCATEGORYNOTES, "
        "RANKING, STATUS) VALUES (1, 'B', 'Badania na zwierzętach nie wykazały zagrożenia', '2', 'active')",
        "INSERT INTO PHI_PREGNANCYCATEGORY (PREGNANCYCATEGORYID, PREGNANCYCATEGORYCODE, PREGNANCYCATEGORYNOTES, "
        "RANKING, STATUS) VALUES (2, 'D', 'Udowodnione ryzyko dla płodu', '4', 'active')",
        "INSERT INTO PHI_DRIVINGCATEGORY (DRIVINGCATEGORYID, DRIVINGCATEGORYNAME) VALUES "
        "(1, 'Nie wpływa na sprawność psychomotoryczną')",
        "INSERT INTO PHI_DRIVINGCATEGORY (DRIVINGCATEGORYID, DRIVINGCATEGORYNAME) VALUES "
        "(2, 'Może upośledzać sprawność psychomotoryczną')",
        "INSERT INTO PHI_MARKETSTATUS (MARKETSTATUSID, MARKETSTATUSDESCSHORT, MARKETSTATUSDESCRIPTION, STATUS) VALUES "
        "(1, 'D', 'Dostępny w obrocie', 'active')",
    };
    for (const char* sql : rows) ExecuteSql(tr, sql);
    struct Package {
        int id, drug, sortForm;
        const char *shortName, *fullName, *form, *dosage, *package, *ean;
        int prescription, reimbursed, equivalent;
        const char *senior, *payment;
        double price, limit;
        const char *ddd, *unit;
    };
    const Package packages[] = {
        {400101, 3001, 1, "Paramed", "Paramed<sup>&#174;</sup> Extra", "tabletki", "500 mg + 65 mg", "12 szt.",
         "5909990100101", 0, 0, 11, "N", "", 9.99, 0, "3", "g"},
        {400102, 3001, 2, "Paramed", "Paramed<sup>&#174;</sup> Extra", "tabletki", "500 mg + 65 mg", "24 szt.",
         "5909990100102", 0, 0, 11, "N", "", 16.49, 0, "3", "g"},
        {400201, 3002, 1, "Ramicard", "Ramicard", "tabletki", "5 mg", "28 szt.", "5909990100201", 1, 1, 21, "T",
         "3;2001;4,20;2;1\n1;74;0,00;1;0", 18.30, 15.10, "2,5", "mg"},
        {400301, 3003, 1, "Ibuprom", "Ibuprom", "tabletki powlekane", "200 mg", "10 szt.", "5909990100301", 0, 0, 0,
         "N", "", 7.50, 0, "1,2", "g"},
    };
    for (const Package& p : packages)
        ExecuteSql(tr,
                   "INSERT INTO PHI_DRUGFORMS (PACKAGEID, DRUGID, SORTFORM, SORTPACKAGE, DRUGSHORTNAME, DRUGFULLNAME, "
                   "DRUGFORM, DRUGDOSAGE, DRUGPACKAGE, DRUGEAN, EAN14, BLOZ7, PRESCRIPTIONTYPEID, ISREIMBURSED, "
                   "ISNARCPSYCH, EQUIVALENTGROUPID, SENIOR, CIAZA, PAYMENTDISEASE, PRICE, PRICELIMIT, DDDDOSE, DDDUNIT, "
                   "ERECEPTATYPE, CSIOZPRODUCTID, ZSMOPL, BLOODDONOR, ASBESTOSIS, STATUS) "
                   "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, '0' || ?, ?, ?, ?, 0, ?, ?, 'N', ?, ?, ?, ?, ?, 'L', ?, 0, "
                   "0, 0, 'active')",
                   {Variant(p.id), Variant(p.drug), Variant(p.sortForm), Variant(p.shortName), Variant(p.fullName),
                    Variant(p.form), Variant(p.dosage), Variant(p.package), Variant(p.ean), Variant(p.ean),
                    Variant(std::to_string(p.id % 10000000)), Variant(p.prescription), Variant(p.reimbursed),
                    Variant(p.equivalent), Variant(p.senior), Variant(p.payment), Variant(p.price),
                    Variant(p.limit), Variant(p.ddd), Variant(p.unit), Variant(std::to_string(p.id))});
    const int safety[][7] = {{400101, 1, 1, 1, 2, 1, 1}, {400102, 1, 1, 1, 2, 1, 1}, {400201, 2, 1, 2, 2, 2, 2}};
    for (const auto& s : safety)
        ExecuteSql(tr,
                   "INSERT INTO PHI_PACKAGESAFETY (PACKAGEID, PREGNANCYID, TRIMESTER1ID, TRIMESTER2ID, TRIMESTER3ID, "
                   "LACTATIONID, DRIVINGID) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   {Variant(s[0]), Variant(s[1]), Variant(s[2]), Variant(s[3]), Variant(s[4]), Variant(s[5]),
                    Variant(s[6])});
    for (int package : {400101, 400102, 400201, 400301})
        ExecuteSql(tr, "INSERT INTO PHI_DRUGFORMMARKETSTATUS (PACKAGEID, MARKETSTATUSID, STATUS) VALUES (?, 1, 'active')",
                   {Variant(package)});
}

// The installation's own firm, which the printouts name as the provider and
// the P1 documents take their provider from: registered, with its address,
// and owning both offices.
// Prescriptions of the first demo patient's two visits, their items filled as
// the prescriptions form's sources fill them: a Pharmindex package, a drug of
// the BAZYL register, one of the ministry's reimbursed list and a medicinal
// product on the first; the office's compounded ointment on the second.
void AddDemoPrescriptions(Transaction& tr, int office, int doctor) {
    struct Wizyta { int pobyt; int pacjent; TDateTime data; };
    std::vector<Wizyta> wizyty;
    {
        Statement st(tr, "SELECT R.POBYT, R.PACJENT, R.PRZ_DATA FROM RUCHPRZYCHODNI R JOIN PACJENCI P ON "
                         "P.KLUCZ = R.PACJENT WHERE P.PESEL = '56071412365' AND R.ZAKLAD = ? ORDER BY R.PRZ_DATA");
        st.SetParams({Variant(office)});
        ResultSet rs = st.Open();
        while (rs.Next())
            wizyty.push_back({static_cast<int>(rs.Value(0).AsInteger()), static_cast<int>(rs.Value(1).AsInteger()),
                              rs.Value(2).AsDateTime()});
    }
    if (wizyty.size() < 2)
        return;
    // Her insurance confirmed in eWUŚ on the days of her visits and on the
    // demo's own day, as the prescriptions' headers show it.
    for (const Wizyta& w : wizyty)
        ExecuteSql(tr, "INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, UTWORZYL, UTWORZONO) "
                       "VALUES (?, ?, '11', 1, CURRENT_TIMESTAMP)",
                   {Variant(w.pacjent), Variant::FromDateTime(w.data)});
    ExecuteSql(tr, "INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, UTWORZYL, UTWORZONO) "
                   "SELECT ?, CURRENT_TIMESTAMP, '11', 1, CURRENT_TIMESTAMP FROM RDB$DATABASE WHERE NOT EXISTS "
                   "(SELECT 1 FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? AND DATA_CWU = CURRENT_TIMESTAMP)",
               {Variant(wizyty[0].pacjent), Variant(wizyty[0].pacjent)});
    auto naglowek = [&](const Wizyta& w, int lp) {
        const int klucz = NewKey(tr, "DAJ_NAGLOWEKRECEPTY");
        ExecuteSql(tr,
                   "INSERT INTO NAGLOWEKRECEPTY (KLUCZ, LP, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, TYPRECEPTY, "
                   "DATAWYSTAWIENIA, DOKUMENT, KOORDYNACJA, KASACHORYCH, UPRAWNIENIA, CHOROBAPRZEWLEKLA, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, ?, 1, ?, '8', ?, '56071412365', 'P', ?, 'X', 'X', 1, "
                   "CURRENT_TIMESTAMP)",
                   {Variant(klucz), Variant(lp), Variant(w.pacjent), Variant(w.pobyt), Variant(office),
                    Variant(doctor), Variant::FromDateTime(w.data), Variant(kDemoNfzBranch)});
        return klucz;
    };
    const char* kolumny = "INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, STRONA, TYPKODU, KOD, KOD_KRESKOWY, NAZWAIOPIS, "
                          "NAZWA, OPAK, DAWKA, POSTAC, WOPAKOWANIU, IDPROD, ILOSC, JM, DAWKOWANIE, ODPLATNOSC, R365, "
                          "UTWORZYL, UTWORZONO) ";
    const int pierwsza = naglowek(wizyty[0], 1);
    const Variant rp(pierwsza), pobyt(wizyty[0].pobyt);
    // The Pharmindex package, as the drug base describes it.
    ExecuteSql(tr, std::string(kolumny) +
                       "SELECT ?, 1, ?, 1, 'PHI', CAST(PACKAGEID AS VARCHAR(25)), COALESCE(EAN14, DRUGEAN), "
                       "SUBSTRING(DRUGFULLNAME || ', ' || DRUGFORM || ', ' || DRUGDOSAGE || ', opak.' || DRUGPACKAGE "
                       "FROM 1 FOR 120), SUBSTRING(DRUGFULLNAME FROM 1 FOR 80), SUBSTRING(DRUGPACKAGE FROM 1 FOR 40), "
                       "SUBSTRING(DRUGDOSAGE FROM 1 FOR 30), SUBSTRING(DRUGFORM FROM 1 FOR 30), "
                       "SUBSTRING(DRUGPACKAGE FROM 1 FOR 30), NULL, '1', 'Opk', '1 tabl. rano', '100', 'N', 1, "
                       "CURRENT_TIMESTAMP FROM PHI_DRUGFORMS WHERE PACKAGEID = 400201",
               {rp, pobyt});
    // The BAZYL register's drug and the ministry list's one.
    ExecuteSql(tr, std::string(kolumny) +
                       "VALUES (?, 2, ?, 1, 'BAZYL', 'B0004', NULL, 'Panadol, tabl., 500 mg, opak.24 szt.', 'Panadol', "
                       "'24 szt.', '500 mg', 'tabl.', '24 szt.', NULL, '1', 'Opk', '1 tabl. do 4 x dziennie', '100', "
                       "'N', 1, CURRENT_TIMESTAMP)",
               {rp, pobyt});
    ExecuteSql(tr, std::string(kolumny) +
                       "VALUES (?, 3, ?, 1, 'MZREF', '5909990012345', '5909990012345', 'Metformax 500, opak.60 tabl.', "
                       "'Metformax 500', '60 tabl.', '500 mg', 'tabletki', '60 tabl.', NULL, '2', 'Opk', "
                       "'1 tabl. 2 x dziennie', 'R', 'N', 1, CURRENT_TIMESTAMP)",
               {rp, pobyt});
    // The medicinal product of the register.
    ExecuteSql(tr, std::string(kolumny) +
                       "SELECT ?, 4, ?, 1, 'PRL', IDOPAK, EAN, SUBSTRING(NAZWAPRODUKTU || ', ' || POSTAC || ', ' || "
                       "MOC || ', opak.' || WIELKOSC || ' ' || JM FROM 1 FOR 120), SUBSTRING(NAZWAPRODUKTU FROM 1 FOR "
                       "80), WIELKOSC || ' ' || JM, SUBSTRING(MOC FROM 1 FOR 30), SUBSTRING(POSTAC FROM 1 FOR 30), "
                       "WIELKOSC || ' ' || JM, IDPROD, '1', 'Opk', '1 tabl. 3 x dziennie', '100', 'N', 1, "
                       "CURRENT_TIMESTAMP FROM PRODUKTY_LECZNICZE WHERE EAN = '5909990000011'",
               {rp, pobyt});
    // The compounded ointment of the office's recipes.
    const int druga = naglowek(wizyty[1], 1);
    ExecuteSql(tr,
               "INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, STRONA, NAZWAIOPIS, RECEPTURA, NAZWA_PSYCHO, "
               "SUBST_CZ_ILOSC, SUBST_CZ_JEDN, ILOSC, JM, DAWKOWANIE, ODPLATNOSC, R365, UTWORZYL, UTWORZONO) "
               "SELECT ?, 1, ?, 1, NAZWA, RECEPTURA, 'Acidum salicylicum', 1, 'g', '1', 'Opk', "
               "'2 x dziennie na skórę', '100', 'N', 1, CURRENT_TIMESTAMP FROM RECEPTURYRECEPTY WHERE IDENT = 'MASCSAL'",
               {Variant(druga), Variant(wizyty[1].pobyt)});
}

// A self-signed certificate of that name made for this demo alone (P1 does
// not know it): its key encrypted with the password, then the certificate, as
// PEM; the serial number in hexadecimal.
std::string DemoCertificate(const std::string& password, std::string& serial,
                            const char* commonName = "Przychodnia Demonstracyjna (demonstracja, nie dla P1)") {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    BIO* bio = BIO_new(BIO_s_mem());
    std::string pem;
    const bool ok = [&] {
        if (!key || !cert || !bio)
            return false;
        unsigned char random[8];
        if (RAND_bytes(random, sizeof random) != 1)
            return false;
        random[0] &= 0x7f;
        BIGNUM* bn = BN_bin2bn(random, sizeof random, nullptr);
        const bool numbered = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
        if (char* hex = bn ? BN_bn2hex(bn) : nullptr) {
            serial = hex;
            OPENSSL_free(hex);
        }
        BN_free(bn);
        X509_NAME* name = X509_get_subject_name(cert);
        const auto* cn = reinterpret_cast<const unsigned char*>(commonName);
        return numbered && X509_set_version(cert, 2) && X509_gmtime_adj(X509_getm_notBefore(cert), 0) &&
               X509_gmtime_adj(X509_getm_notAfter(cert), 365L * 24 * 3600) && X509_set_pubkey(cert, key) &&
               X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, cn, -1, -1, 0) &&
               X509_set_issuer_name(cert, name) && X509_sign(cert, key, EVP_sha256()) > 0 &&
               PEM_write_bio_PKCS8PrivateKey(bio, key, EVP_aes_256_cbc(), nullptr, 0, nullptr,
                                             const_cast<char*>(password.c_str())) &&
               PEM_write_bio_X509(bio, cert);
    }();
    if (ok) {
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<std::size_t>(size));
    }
    BIO_free(bio);
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok)
        throw Error("Nie można utworzyć certyfikatu demonstracyjnego");
    return pem;
}

// The demo firm's P1 settings, so that the P1 windows open: a WS-Security
// certificate made now with its password and a TLS certificate number, all
// stored protected with the demo's own key (named in its system.ini). P1
// refuses them: the demo talks to nobody.
// The demo doctor's two pools of paper-prescription numbers of the demo
// branch: one current (1-100, none taken), one used up (101-150). The
// demo's data folder holds a number file of the same doctor
// (numery_recept.xml, layout B) for the import.
void AddDemoNumberPools(Transaction& tr, int doctor) {
    struct Pula { int lp; int start, end, wolny; };
    for (const Pula& p : {Pula{1, 1, 100, 1}, Pula{2, 101, 150, 151}})
        ExecuteSql(tr,
                   "INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, DATA, TYPRECEPTY, "
                   "POCZATEK, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, CURRENT_DATE, '8', '01', 1, "
                   "CURRENT_TIMESTAMP)",
                   {Variant(p.lp), Variant(kDemoNfzBranch), Variant(doctor), Variant(p.start), Variant(p.end),
                    Variant(p.wolny)});
}

void AddDemoP1Settings(Transaction& tr, const fs::path& folder) {
    const fs::path keyFile = folder / kDemoSecretKeyFile;
    if (!fs::exists(keyFile))
        CreateSecretKeyFile(keyFile.string());
    const SecretKey key = LoadSecretKey(keyFile.string());
    std::string password = GenerateDemoPassword(24);
    std::string serial;
    std::string pem = DemoCertificate(password, serial);
    ExecuteSql(tr, "UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_TLS_NUMER = ? WHERE IDENT = 'DEMO'",
               {Variant(ProtectSecret(pem, "FIRMY.P1_CERT_P1", key)),
                Variant(ProtectSecret(password, "FIRMY.P1_HASLO", key)), Variant(serial)});
    WipeString(pem);
    WipeString(password);
}

// The demo doctor's own signing certificate, stored protected with the
// demo's key as the persons register stores one: her e-prescriptions and
// sick-leave statements are signed with it without a dialog (P1 and ZUS do
// not know it).
void AddDemoDoctorCertificate(Transaction& tr, const fs::path& folder, int doctor) {
    const SecretKey key = LoadSecretKey((folder / kDemoSecretKeyFile).string());
    std::string password = GenerateDemoPassword(24);
    std::string serial;
    std::string pem = DemoCertificate(password, serial, "Anna Kowalska (demonstracja, nie dla P1)");
    ExecuteSql(tr, "UPDATE OSOBY SET CERT = ?, HCERT = ? WHERE KLUCZ = ?",
               {Variant(ProtectSecret(pem, "OSOBY.CERT", key)), Variant(ProtectSecret(password, "OSOBY.HCERT", key)),
                Variant(doctor)});
    WipeString(pem);
    WipeString(password);
}

void AddDemoFirm(Transaction& tr, std::initializer_list<int> units) {
    const int key = NewKey(tr, "DAJ_FIRME");
    ExecuteSql(tr,
               "INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NAZWA2, SKROT, IDENT, NIP, NIPBEZKRESEK, REGON, "
               "KSIEGA_REJESTROWA, ADRKRAJ, ADRKODKRAJU, ADRWOJEWODZTWO, ADRPOWIAT, ADRGMINA, ADRMIEJSCOWOSC, "
               "ADRKODPOCZTOWY, ADRULICA, ADRDOM, ADRPOCZTA, ADRTELEFON, AKTYWNA, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'Przychodnia Demonstracyjna Sp. z o.o.', 'Przychodnia Demonstracyjna', 'Sp. z o.o.', "
               "'PRZYCHODNIA', 'DEMO', '676-000-00-26', '6760000026', '351000005', '000000012345', 'Polska', 'PL', "
               "'małopolskie', 'Kraków', 'Kraków', 'Kraków', '31-130', 'Karmelicka', '10', 'Kraków', "
               "'+48 123456789', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(key)});
    // Its 14-digit REGON and its identifier in P1 name it to P1 with its
    // register book number; its provider code and NFZ installation name it in
    // the device orders.
    ExecuteSql(tr, "UPDATE FIRMY SET REGON14 = '35100000500000', KOD_SWIADCZ = '060/000123', P1_OID = '000000123456' "
                   "WHERE KLUCZ = ?",
               {Variant(key)});
    // The offices' phone is the one P1 documents give for their author.
    for (int unit : units)
        ExecuteSql(tr, "UPDATE ZAKLADY SET FIRMA = ?, TELEFON = '123456789' WHERE KLUCZ = ?",
                   {Variant(key), Variant(unit)});
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsInteger("Firma", "Klucz", key);
    variables.WriteAsString("Firma", "InstalacjaRUMDlugi", "1060000123");
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
}

// The documents database's address in the system variables, read at login.
void SetDocumentsDatabase(Transaction& tr, const std::string& address) {
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsString("Firma", "BazaDokumentow", address);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
}

void CreateAndUpgrade(const std::string& file, const std::string& scripts, bool documents) {
    Connection connection(Embedded(file));
    CreateDatabaseWithScript(connection, scripts, documents);
    UpgradeDatabase(connection, scripts);
}

} // namespace

std::string GenerateDemoPassword(int length) {
    static constexpr char kUpper[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr char kLower[] = "abcdefghijkmnopqrstuvwxyz";
    static constexpr char kDigits[] = "23456789";
    const std::string all = std::string(kUpper) + kLower + kDigits;
    if (length < 3) length = 3;
    std::random_device random;
    auto pick = [&](const std::string& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    std::string password;
    password += pick(kUpper);
    password += pick(kLower);
    password += pick(kDigits);
    while (static_cast<int>(password.size()) < length) password += pick(all);
    // The three forced classes should not always stand first.
    for (size_t i = password.size() - 1; i > 0; --i)
        std::swap(password[i], password[std::uniform_int_distribution<size_t>(0, i)(random)]);
    return password;
}

int RunDemoSetup(const std::string& folderText, const std::string& programFolder, std::ostream& out,
                 std::ostream& err) {
    return RunDemoSetup(folderText, programFolder, out, err, CreateAndUpgrade);
}

int RunDemoSetup(const std::string& folderText, const std::string& programFolder, std::ostream& out,
                 std::ostream& err, const DemoDatabaseMaker& make) {
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(folderText), ec);
    if (ec || folderText.empty()) {
        err << "Nieprawidłowy katalog: " << folderText << "\n";
        return 1;
    }
    const fs::path mainFile = folder / kDemoMainFile;
    const fs::path documentsFile = folder / kDemoDocumentsFile;
    try {
        fs::create_directories(folder);
        if (fs::exists(mainFile)) {
            if (!fs::exists(folder / "system.ini")) WriteDemoIni(folder);
            out << "Baza demonstracyjna już istnieje: " << mainFile.string() << "\n";
            return 0;
        }
        if (fs::exists(documentsFile)) {
            err << "Katalog zawiera już bazę dokumentów bez bazy głównej: " << documentsFile.string() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }

    std::string password;
    bool generated = false;
    if (const char* given = std::getenv(kDemoPasswordVariable); given && *given) {
        password = given;
    } else {
        password = GenerateDemoPassword();
        generated = true;
    }

    try {
        make(mainFile.string(), MainScriptFolder(programFolder), false);
        make(documentsFile.string(), DocumentsScriptFolder(programFolder), true);

        Connection connection(Embedded(mainFile));
        connection.Connect();
        Transaction tr(connection);
        SetDocumentsDatabase(tr, documentsFile.string());
        const int family = AddUnit(tr, "Gabinet lekarza rodzinnego", "GLR");
        const int internal = AddUnit(tr, "Poradnia internistyczna", "PI");
        AddDemoFirm(tr, {family, internal});
        AddDemoP1Settings(tr, folder);
        const int admin = AddPerson(tr, "Administrator", "", kDemoAdminLogin, "", true, HashPassword(password));
        GrantUnit(tr, admin, family);
        GrantUnit(tr, admin, internal);
        GrantRegisters(tr, admin);
        GrantWarehouse(tr, admin, family);
        // The demo doctor signs in with the administrator's password.
        const int doctor = AddPerson(tr, "Kowalska", "Anna", kDemoDoctorLogin, "L", true, HashPassword(password));
        // The right-to-practise number, PESEL and kind of staff the NFZ asks of
        // whoever gives a service.
        ExecuteSql(tr, "UPDATE OSOBY SET SYMBOL = '1345678', PESEL = '75041234565', PLEC = 'K', TYP_PERSONELU = '11' "
                       "WHERE KLUCZ = ?",
                   {Variant(doctor)});
        AddDemoDoctorCertificate(tr, folder, doctor);
        const int second = AddPerson(tr, "Nowak", "Piotr", "Piotr Nowak", "L", false, "");
        ExecuteSql(tr, "UPDATE OSOBY SET SYMBOL = '2345679', PESEL = '68110523459', PLEC = 'M', TYP_PERSONELU = '11' "
                       "WHERE KLUCZ = ?",
                   {Variant(second)});
        AddPerson(tr, "Wiśniewska", "Ewa", "Ewa Wiśniewska", "P", false, "");
        const fs::path data = fs::path(programFolder) / "demo";
        AddDictionaries(tr, family, data);
        AddDemoFormSet(tr);
        AddDemoLaboratory(tr);
        AddDemoOffice(tr, family, doctor);
        AddDemoRosters(tr, family, doctor);
        AddDemoHospital(tr, family, doctor);
        AddDemoPlannedVisits(tr, family, doctor);
        AddDemoConsents(tr, doctor);
        AddDemoSettings(tr, family, internal);
        AddDemoMedicalEvents(tr, family, doctor);
        AddDemoReferrals(tr, family, doctor, data);
        AddDemoOfficeOrders(tr, family, doctor);
        AddDemoDrugAdministration(connection, tr, family, doctor,
                                  static_cast<int>(QueryValue(tr, "SELECT FIRMA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(family)}).AsInteger()));
        AddDemoDrugs(tr, family, doctor, internal, admin);
        AddDemoPharmindex(tr);
        AddDemoPrescriptions(tr, family, doctor);
        AddDemoNumberPools(tr, doctor);
        AddDemoDeviceOrders(connection, tr, data);
        int year = 0, month = 0, day = 0;
        DecodeDate(Today(), year, month, day);
        AddDemoNfz(tr, {{"GLR", family}, {"PI", internal}}, data, year);
        AddDemoNfzSettlement(tr, year, month > 1 ? month - 1 : 1);
        AddDemoAccountingDictionaries(tr, year);
        AddDemoChartOfAccounts(tr, year);
        AddDemoDocumentDefinitions(tr, year);
        AddDemoExpressions(tr, year);
        AddDemoFixedAssets(tr, family, year);
        AddDemoRooms(tr, HashPassword(password));
        tr.Commit();
        // The administrator works through the programs' role, as every user.
        for (const char* login : {kDemoAdminLogin, kDemoDoctorLogin})
            connection.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + login + "\"");
        connection.Disconnect();
        Connection documents(Embedded(documentsFile));
        documents.Connect();
        for (const char* login : {kDemoAdminLogin, kDemoDoctorLogin})
            documents.ExecuteImmediate(std::string("GRANT QEL_USER TO USER \"") + login + "\"");
        documents.Disconnect();
        WriteDemoIni(folder);
    } catch (const std::exception& e) {
        WipeString(password);
        // A half-made demonstration would be taken as finished next time.
        fs::remove(mainFile, ec);
        fs::remove(documentsFile, ec);
        fs::remove(folder / kDemoSecretKeyFile, ec);
        if (const auto* syntax = dynamic_cast<const SqlScriptSyntaxError*>(&e))
            err << syntax->what() << "\n" << syntax->detail() << "\n";
        else if (!dynamic_cast<const SilentAbort*>(&e))
            err << e.what() << "\n";
        return 1;
    }

    out << "Utworzono bazę demonstracyjną: " << mainFile.string() << "\n"
        << "Baza dokumentów: " << documentsFile.string() << "\n"
        << "Plik konfiguracji: " << (folder / "system.ini").string() << "\n";
    if (generated)
        out << "Hasło użytkowników " << kDemoAdminLogin << " i " << kDemoDoctorLogin
            << " (pokazywane tylko teraz): " << password << "\n";
    else
        out << "Hasło użytkowników " << kDemoAdminLogin << " i " << kDemoDoctorLogin << " ze zmiennej "
            << kDemoPasswordVariable << "\n";
    WipeString(password);
    return 0;
}

} // namespace qel
