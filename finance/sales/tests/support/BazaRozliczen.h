/*
 * Fills the database that the base fixture creates with one fixed set of rows, then builds the
 * settlement module, held in rp_, on the same system module. SetUp inserts what the tests share;
 * Wizyta, Umowa, Skladnik and Produkt add the rows a single test needs, and Produkty opens the
 * module's product dataset on them. Wiersze reads tables back as text for comparison. The rows
 * refer to each other by literal keys, so a key changed in one insert must also be changed in the
 * others and in the helpers' defaults.
 */
#pragma once
// The patient settlement ground of the proposal, settlement and invoice
// tests: two patients, a ward and a clinic, procedures recorded in two
// stays, drugs issued on the ward, a clinic visit, and the price items that
// take them (two prices of one procedure, a composite, a lump sum, a net
// price list).
#include "BazaSprzedazy.h"
#include "QelOpenData.h"
#include "dRozliczaniePacjenta.h"

#include <memory>
#include <tuple>

namespace qel::test {

// Keeps the dates in the year of the base fixture's definitions: (3, 11) gives 11 March 2026.
inline TDateTime DzienRozliczen(int m, int d) { return EncodeDate(kRokSprzedazy, m, d); }

class BazaRozliczen : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        // Must come first: Exec needs db_, and rp_ is built on system_, both made by the base.
        BazaSprzedazy::SetUp();
        const auto D = [](int m, int d) { return Variant::FromDateTime(DzienRozliczen(m, d)); };
        // The stays below are all patient 1's. Patient 2 has just procedure 204, recorded under
        // stay 500, so a query by stay alone returns it beside patient 1's rows.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Nowak', 'Jan', '80010112345')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Kowal', 'Ewa')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Huta')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (40, 'Oddział A')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (41, 'Poradnia')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, DRUGIEIMIE) VALUES (3, 'Lis', 'Anna', 'Maria')");
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYPCENY, TYP) VALUES (10, 'Brutto', 'B', 'D')");
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYPCENY, TYP) VALUES (11, 'Netto', 'N', 'D')");
        // Items: key, list, name, kind, settlement, points or units, price, active.
        for (const auto& [k, c, n, r, roz, pz, cena, akt] :
             std::vector<std::tuple<int, int, const char*, const char*, const char*, const char*, double, const char*>>{
                 {101, 10, "Zabieg I", "R", "S", "Z", 10, "T"},
                 {102, 10, "Zabieg II", "R", "S", "Z", 12, nullptr},
                 {103, 10, "Opatrunek", "R", "S", "Z", 5, "T"},
                 {104, 10, "Leki", "L", "S", "Z", 0, "T"},
                 {105, 10, "Pakiet", "W", "S", "Z", 0, "T"},
                 {106, 10, "Doba", "O", "S", "Z", 10, "T"},
                 {107, 10, "Wizyta", "P", "W", "Z", 100, "T"},
                 {108, 10, "Nieaktywna", "R", "S", "Z", 10, "N"},
                 {109, 10, "Zabiegi różne", "R", "S", "Z", 7, "T"},
                 {110, 11, "Ryczałt netto", "P", "W", "Z", 50, "T"}})
            Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA, AKTUALNE) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {Variant(k), Variant(c), Variant(n), Variant(r), Variant(roz), Variant(pz), Variant(cena),
                  akt ? Variant(akt) : Variant()});
        // The net lump sum is for visits of a type the clinic has none of.
        Exec("UPDATE CENYSPRZEDAZY SET TYPWIZYTY = 'X' WHERE KLUCZ = 110");
        // Procedure 1 has its own price 5, while the items that take it cost 10 (101 and 108) and
        // 12 (102), so an amount shows which price was used.
        Exec("INSERT INTO PROCEDURY (KLUCZ, MKPM, SYMBOL, NAZWA, CENA, PUNKTY) VALUES (1, 'A1', 'Z1', 'Zabieg', 5, 2)");
        Exec("INSERT INTO PROCEDURY (KLUCZ, MKPM, SYMBOL, NAZWA, CENA, PUNKTY) VALUES (2, 'B2', 'Z2', 'Opatrunek', 4, "
             "1)");
        // TYP decides what SKLADNIK points at: with 'R' a procedure, with 'I' another price item,
        // so {105, 103, "I"} puts item 103 into the package 105. Procedure 1 is reachable through
        // 101, 102 and 108, of which 108 has AKTUALNE 'N'.
        for (const auto& [cena, skladnik, typ] : std::vector<std::tuple<int, int, const char*>>{
                 {101, 1, "R"}, {102, 1, "R"}, {103, 2, "R"}, {108, 1, "R"}, {105, 103, "I"}})
            Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (?, ?, ?)",
                 {Variant(cena), Variant(skladnik), Variant(typ)});
        // Items without components are tied to a unit instead: 104 and 106 to the ward 40, 107 and
        // 110 to the clinic 41. Item 109 gets neither a component nor a unit.
        for (const auto& [cena, zaklad] : std::vector<std::pair<int, int>>{{104, 40}, {106, 40}, {107, 41}, {110, 41}})
            Exec("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (?, ?)",
                 {Variant(cena), Variant(zaklad)});
        // A ward stay, a later one and a clinic stay, all paid by the patient.
        for (const auto& [k, rodzaj] : std::vector<std::pair<int, const char*>>{{500, "I"}, {600, "I"}, {700, "A"}})
            Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (?, 1, ?, 'P')",
                 {Variant(k), Variant(rodzaj)});
        // Procedures: key, patient, procedure, stay, day, for the cash desk.
        for (const auto& [h, pac, proc, pobyt, dzien, kasa] :
             std::vector<std::tuple<int, int, int, int, int, const char*>>{{201, 1, 1, 500, 1, nullptr},
                                                                            {202, 1, 2, 600, 5, "N"},
                                                                            {203, 1, 2, 600, 6, nullptr},
                                                                            {204, 2, 1, 500, 1, nullptr},
                                                                            {205, 1, 1, 500, 2, "T"}})
            Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, PROCEDURA, ILOSC, DATA, POBYT, ZAKLAD, WIZYTA, DOKASY) VALUES "
                 "(?, ?, ?, 1, ?, ?, 40, 1, ?)",
                 {Variant(h), Variant(pac), Variant(proc), D(3, dzien), Variant(pobyt), kasa ? Variant(kasa) : Variant()});
        // Only stay 500 gets a ward movement, from 1 to 11 March, ten days apart; stay 600 has
        // procedures but no row here.
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, PRZ_DATA, WYP_DATA) VALUES "
             "(500, 1, 40, 2026, 1, ?, ?)",
             {D(3, 1), D(3, 11)});
        // Two drugs issued on the ward's visit, one partly returned.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, DATA, POBYT, ZAKLAD, WIZYTA) VALUES (210, 1, ?, 500, 40, 1)",
             {D(3, 1)});
        // Keys are derived from each other: product 70 also serves as its own MATERIAL and gets
        // the stock row 80. The movements below go back with wm - 10, so the offset of 10 must
        // stay the same in both loops.
        for (const auto& [prod, nazwa] : std::vector<std::pair<int, const char*>>{{70, "Lek A"}, {71, "Lek B"}}) {
            Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (?, ?, ?)",
                 {Variant(prod), Variant(prod), Variant(nazwa)});
            Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (?, 40, ?)", {Variant(prod + 10), Variant(prod)});
        }
        // Both movements have ILOSC 2 and ORYGILOSC 0; the return shows only in ORYGWARTOSC. Row 2
        // has 7.5 against a value of 20, which leaves 12.5, and with the 30 of row 1 makes 42.5.
        for (const auto& [k, wm, wartosc, zwrot] :
             std::vector<std::tuple<int, int, double, double>>{{1, 80, 30, 0}, {2, 81, 20, 7.5}})
            Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, ILOSC, "
                 "ORYGILOSC, WARTOSC, ORYGWARTOSC, POBYT, HISTORIA) VALUES (?, 1, ?, '-', ?, ?, 2, 0, ?, ?, 500, 210)",
                 {Variant(k), Variant(k), Variant(wm), Variant(wm - 10), Variant(wartosc), Variant(zwrot)});
        // A clinic visit paid by the patient.
        Wizyta(9001, 2);
        // Built last, when the rows above are already committed.
        rp_ = std::make_unique<TdmRozliczaniePacjenta>(*system_, "dd.mm.yyyy");
    }
    void TearDown() override
    {
        // The module goes while the system module and the session are still registered; the base
        // TearDown clears them.
        rp_.reset();
        BazaSprzedazy::TearDown();
    }
    // The visit number and NUMER are id - 9000, so id must be above 9000: 9001 becomes visit 1 of
    // stay 700. SetUp has already used 9001, so a test adds its own from 9002 on. dzien is a day
    // of March.
    void Wizyta(int id, int dzien)
    {
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
             "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (?, 700, ?, 1, 41, 2026, ?, ?, 3, 'P')",
             {Variant(id), Variant(id - 9000), Variant(id), Variant::FromDateTime(DzienRozliczen(3, dzien))});
    }
    // A firm's contract valid from January with the prices of the package
    // lists given (price, package, package list).
    void Umowa(int klucz, const std::vector<std::tuple<int, const char*, const char*>>& ceny)
    {
        // Firm 7 comes from SetUp. The version is fixed at 1 here and in the price rows, which
        // belong to the contract by key and version together.
        Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (?, 1, 7, ?)",
             {Variant(klucz), Variant::FromDateTime(DzienRozliczen(1, 1))});
        // Each contract price is 1, a value that no item of the price lists has, so it can be told
        // from a list price. An empty list leaves a contract without prices.
        for (const auto& [cena, pakiet, pakiety] : ceny)
            Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) VALUES (?, 1, ?, ?, ?, "
                 "1)",
                 {Variant(klucz), Variant(cena), Variant(pakiet), Variant(pakiety)});
    }
    // The defaults name the ward visit of SetUp. For a component from the clinic pass stay 700,
    // unit 41 and the visit's number, which is 1 for the visit 9001.
    void Skladnik(int produkt, const char* typ, int skladnik, int cena, int pobyt = 500, int zaklad = 40,
                  int wizyta = 1)
    {
        Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, TYP, SKLADNIK, CENASPRZEDAZY, POBYT, ZAKLAD, WIZYTA) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {Variant(produkt), Variant(typ), Variant(skladnik), Variant(cena), Variant(pobyt), Variant(zaklad),
              Variant(wizyta)});
    }
    // The product is patient 1's, dated 10 March. A pobyt of 0 means no stay and is stored as
    // NULL, not as 0.
    void Produkt(int klucz, int cena, const char* etap = "Z", int pobyt = 0)
    {
        Exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, ETAP, POBYT, CENASPRZEDAZY, DATA) VALUES (?, 1, ?, ?, ?, "
             "?)",
             {Variant(klucz), Variant(etap), pobyt ? Variant(pobyt) : Variant(), Variant(cena),
              Variant::FromDateTime(DzienRozliczen(3, 10))});
    }
    // The patient's open products (with a stay: that stay's) with the
    // product of that key current.
    void Produkty(int biezacy = 0, int pobyt = 0)
    {
        // Without a stay the field is still set, to 0, so the module receives both values on each
        // call.
        TQelOpenDataObject o;
        o.FieldByName("WykonaniaProdMedPacjent").SetAsInteger(1);
        o.FieldByName("WykonaniaProdMedPobyt").SetAsInteger(pobyt);
        rp_->WykonaniaProdMedOtworz(o);
        // ASSERT_TRUE leaves only this helper, not the test that called it: after a failed Locate
        // the test's body goes on, with the failure recorded. It also requires the function to
        // return void.
        if (biezacy) {
            ASSERT_TRUE(rp_->WykonaniaProdMed.Locate("KLUCZ", {Variant(biezacy)}));
        }
    }
    // Rows of a query, one text a row, the columns joined by "|".
    std::vector<std::string> Wiersze(const std::string& sql)
    {
        // Rows come in the query's order, so a comparison of several rows needs an ORDER BY. A
        // query without rows gives an empty vector.
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL(sql, {}, {});
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next()) {
            std::string w;
            // NULL becomes "-" and an empty text stays empty, so the columns 'I', NULL, 5 give
            // "I|-|5". Trimming removes the padding of fixed-width columns.
            for (int i = 0; i < q.FieldCount(); ++i)
                w += (i ? "|" : "") + (q.Fields(i).IsNull() ? std::string("-") : Trim(q.Fields(i).AsString()));
            out.push_back(w);
        }
        return out;
    }

    std::unique_ptr<TdmRozliczaniePacjenta> rp_;
};

} // namespace qel::test
