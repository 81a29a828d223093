/*
 * Creates three sample assets from a table in the code, each as an INDEKS item followed by a
 * SRODKITRWALE record that refers to it. The classification row comes first, since the first asset
 * uses its group and class. Tax and balance values are written in pairs of columns, the second of
 * each ending in 1, and they differ only where the asset's two methods do. Equipment takes the
 * same path but is marked as not depreciated.
 */
#include "UpdaterDemoSrodki.h"

#include "QelDateTime.h"

#include <string>

namespace qel {

namespace {

// One row of the sample table, holding what differs between the assets; the rest is fixed in the
// INSERT.
struct DemoAsset {
    const char* nazwa;
    const char* grupa;   // the item's group; blank when the kind has none
    const char* sww;     // the KST class
    const char* nr;
    const char* kind;    // 0 fixed asset, 1 intangible, 2 equipment
    int ilosc;
    const char* metoda;  // tax plan
    const char* metoda1; // balance plan
    double stawka;
    const char* wartosc; // taken over as the opening value
    const char* polozenie;
};

} // namespace

void AddDemoFixedAssets(Transaction& tr, int unit, int year)
{
    ExecuteSql(tr, "INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('6', '669', ?)",
               {Variant(std::string("Pozostałe urządzenia techniczne"))});
    // The value is that of the whole record and is not multiplied by ilosc: the five chairs
    // together are 2250.00.
    const DemoAsset assets[] = {
        {"Aparat EKG 12-kanałowy", "6", "669", "ST/6/0001", "0", 1, "L", "L", 20, "18500.00", "Gabinet zabiegowy"},
        {"Licencja programu gabinetowego", " ", "", "WNiP/0001", "1", 1, "L", "L", 50, "4200.00", ""},
        {"Krzesło obrotowe", " ", "", "WYP/0001", "2", 5, "N", "N", 0, "2250.00", "Poczekalnia"},
    };
    // 15 January of the given year serves as both the purchase date and the start of use.
    const TDateTime zakup = EncodeDate(year, 1, 15);
    for (const DemoAsset& a : assets) {
        // The item's key is drawn first because the asset record stores it in SRODEK.
        const int item = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM DAJ_INDEKS").AsInteger());
        ExecuteSql(tr,
                   "INSERT INTO INDEKS (KLUCZ, TYP, JM, NAZWA, GRUPA, SWW, SYMBOL, UTWORZYL, UTWORZONO) "
                   "VALUES (?, 'S', 'szt', ?, ?, ?, '', 1, CURRENT_TIMESTAMP)",
                   {Variant(item), Variant(std::string(a.nazwa)), Variant(std::string(a.grupa)),
                    Variant(std::string(a.sww))});
        const int record = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM DAJ_SRODKITRWALE").AsInteger());
        // Kind 2 turns the BILANSOWY and CENNOSC pairs to N; the other kinds get T and W.
        const bool wyposazenie = std::string(a.kind) == "2";
        // Parsing the text gives an exact decimal, where a double could bring in rounding.
        const Variant wartosc = Variant(*Decimal::Parse(a.wartosc));
        // The placeholders are filled by position, so a new column needs its value at the same
        // place. The opening value goes into six columns (WART_POCZ, WART_BO and WART_POCZ_ROKU,
        // each twice), while the six depreciation and current-value columns after them start at 0.
        ExecuteSql(tr,
                   "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, ZAKLAD, NR_INWENT, STAN, KSIEGOWOSC, ZESTAW, POLOZENIE, "
                   "ILOSC, DATA_ZAK, DATA_P_UZYTK, AMORTYZACJA, AMORTYZACJA1, BILANSOWY, BILANSOWY1, CENNOSC, "
                   "CENNOSC1, SEZONOWY, SEZONOWY1, TYP_AMO, TYP_AMO1, STAWKA, STAWKA1, PRZYSPIESZENIE, "
                   "PRZYSPIESZENIE1, WART_POCZ, WART_POCZ1, WART_BO, WART_BO1, WART_POCZ_ROKU, WART_POCZ_ROKU1, "
                   "AMORT_BO, AMORT_BO1, WART_BIEZACA, WART_BIEZACA1, AMORT_BIEZACA, AMORT_BIEZACA1, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, 'C', ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'C', 'C', 'A', 'A', ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 1, CURRENT_TIMESTAMP)",
                   {Variant(record), Variant(item), Variant(unit), Variant(std::string(a.nr)),
                    Variant(std::string(a.kind)), Variant(std::string(a.polozenie)), Variant(a.ilosc),
                    Variant::FromDateTime(zakup), Variant::FromDateTime(zakup), Variant(std::string(a.metoda)),
                    Variant(std::string(a.metoda1)), Variant(std::string(wyposazenie ? "N" : "T")),
                    Variant(std::string(wyposazenie ? "N" : "T")), Variant(std::string(wyposazenie ? "N" : "W")),
                    Variant(std::string(wyposazenie ? "N" : "W")), Variant(a.stawka), Variant(a.stawka),
                    Variant(1.0), Variant(1.0), wartosc, wartosc, wartosc, wartosc, wartosc, wartosc});
    }
}

} // namespace qel
