// A patient's performed medical products on a database made by the
// updater's scripts: opening for a stay and for listings, closing an order,
// the compensating correction and the settled-event count it leaves, the
// components following the product list, the free-event test from two
// workstations at once, and the valuation of products and components.
#include "dRozliczaniePacjenta.h"
#include "support/BazaSprzedazy.h"

#include "QelCodePages.h"
#include "QelDataSumDataSet.h"
#include "QelOpenData.h"
#include "ZestawieniaSprzedazy.h"
#include "QelText.h"
#include "SymboleDokumentow.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <thread>

using namespace qel;
using namespace qel::test;

namespace {

// Takes month and day in the sales year used by the base fixture; the stored texts below show it
// as 2026.
TDateTime D(int m, int d) { return EncodeDate(kRokSprzedazy, m, d); }

// Holds the patients, stays, wards, events and price items shared by the tests, and the settlement
// module under test. The expected amounts and texts further down are derived from this data, so a
// change here has to be followed through them.
class Rozliczanie : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        // The base has to make the database before anything can be inserted.
        BazaSprzedazy::SetUp();
        // The surname is stored with a trailing blank, yet the full name is expected as "Nowak Jan
        // Piotr", so the blank must be trimmed when the names are joined.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, DRUGIEIMIE, PESEL) VALUES (1, 'Nowak ', 'Jan', 'Piotr', "
             "'80010112345')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Kowal', 'Ewa')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Huta')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (40, 'Oddział A')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (41, 'Oddział B')");
        // List 10 is gross and list 11 net. For a billed product this decides which amount of the
        // invoice line counts as its value.
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYPCENY) VALUES (10, 'Brutto', 'B')");
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYPCENY) VALUES (11, 'Netto', 'N')");
        // Items: key, list, name, kind, settlement, points or units, price, days not charged, days at most.
        for (const auto& [k, c, n, r, roz, pz, cena, min, max] :
             std::vector<std::tuple<int, int, const char*, const char*, const char*, const char*, double, int, int>>{
                 {100, 10, "Pakiet", "P", "W", "Z", 80, 0, 0},
                 {101, 10, "Zabiegi punktowe", "R", "S", "P", 1.5, 0, 0},
                 {102, 10, "Zabiegi sztukowe", "R", "S", "Z", 1.5, 0, 0},
                 {103, 10, "Doba z limitem", "O", "S", "Z", 10, 3, 7},
                 {104, 10, "Doba", "O", "S", "Z", 10, 0, 0},
                 {105, 10, "Pakiet złożony", "W", "S", "Z", 0, 0, 0},
                 {106, 10, "Leki", "L", "S", "Z", 0, 0, 0},
                 {107, 10, "Faktura brutto", "P", "W", "Z", 50, 0, 0},
                 {108, 10, "Ryczałt", "P", "W", "Z", 100, 0, 0},
                 {109, 11, "Faktura netto", "P", "W", "Z", 50, 0, 0},
                 {110, 10, "Usługi", "S", "S", "P", 2, 0, 0}})
            Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, PUNKTY_ZL, CENA, MIN_DNI, "
                 "MAX_DNI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {Variant(k), Variant(c), Variant(n), Variant(r), Variant(roz), Variant(pz), Variant(cena),
                  Variant(min), Variant(max)});
        // Worth 2 points and with a price of its own, 5. Item 101 charges 1.5 for a point, so one
        // event gives 2 * 1.5 = 3.00; item 102 charges by the piece, so the same event gives 1.50.
        Exec("INSERT INTO PROCEDURY (KLUCZ, MKPM, SYMBOL, NAZWA, CENA, PUNKTY) VALUES (1, 'A1', 'Z1', 'Zabieg', 5, 2)");
        // Ties item 101 to this procedure. Products of item 101 are then described as "A1 :
        // Zabieg", while item 102, which has no such row, keeps its own name.
        Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (101, 1, 'R')");
        // Three events of the same procedure on visit 1 of unit 40, so that tests can settle
        // several without repeating one.
        for (int h : {201, 202, 203})
            Exec("INSERT INTO HISTORIA (KLUCZ, PROCEDURA, ILOSC, DATA, POBYT, ZAKLAD, WIZYTA) VALUES (?, 1, 1, ?, 500, "
                 "40, 1)",
                 {Variant(h), Variant::FromDateTime(D(3, 1))});
        // The doctor's number and the referring unit 41 are on the stay itself here; components of
        // stay 500 are expected to show them.
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, SKR_LEK_NR, SKR_ZAKLAD) VALUES (500, 1, 'I', '1234567', 41)");
        // Ward rows: visit, admission, discharge, mode.
        for (const auto& [w, od, doDnia, tryb] : std::vector<std::tuple<int, TDateTime, TDateTime, const char*>>{
                 {1, D(3, 1), D(3, 1), "1"}, {2, D(3, 1), D(3, 11), "1"}, {3, D(3, 1), D(3, 11), "9"},
                 {4, D(3, 1), 0, ""}})
            Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, PRZ_DATA, WYP_DATA, WYP_TRYB) VALUES "
                 "(500, ?, 40, 2026, ?, ?, ?, ?)",
                 {Variant(w), Variant(w), Variant::FromDateTime(od), doDnia == 0 ? Variant() : Variant::FromDateTime(doDnia),
                  Variant(tryb)});
        // A drug issued and returned in full on the ward's first visit.
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (70, 70, 'Lek')");
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (80, 40, 70)");
        Exec("INSERT INTO HISTORIA (KLUCZ, DATA, POBYT, ZAKLAD, WIZYTA) VALUES (210, ?, 500, 40, 1)",
             {Variant::FromDateTime(D(3, 1))});
        // Quantity 2 stands against an original quantity of 2, and value 30 against an original
        // value of 0. The component is therefore expected to show a quantity of 0 while the
        // product is still worth 30.00.
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, ILOSC, "
             "ORYGILOSC, WARTOSC, ORYGWARTOSC, POBYT, HISTORIA) VALUES (1, 1, 1, '-', 80, 70, 2, 2, 30, 0, 500, 210)");
        // A service of 1.25 points settled twice, and a clinic visit of an
        // out-patient stay with its referral.
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (1, 'S1', 'Usługa')");
        // Links item 110 to the service, which gives its product the description "S1 : Usługa".
        Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (110, 1, 'S')");
        // 1.25 points settled twice are shown as 2.5 points on the component. The two dates are
        // its first and last day.
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, SWIADCZENIE, PUNKTY, ILOSC_ROZL, "
             "DATA_OD, DATA_DO) VALUES (300, 1, 700, 41, 1, 1, 1.25, 2, ?, ?)",
             {Variant::FromDateTime(D(3, 3)), Variant::FromDateTime(D(3, 4))});
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Lis', 'Anna')");
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ) VALUES (700, 1, 'A')");
        // For stay 700 the referral is on the clinic visit, not on the stay: number 7654321 and
        // unit 40. ID_NFZ 9001 is the value a component of type "P" names as its event.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
             "SKR_LEK_NR, SKR_ZAKLAD) VALUES (9001, 700, 1, 1, 41, 2026, 1, ?, 3, '7654321', 40)",
             {Variant::FromDateTime(D(3, 2))});
        // Created last, on a database that already holds the data.
        rp_ = std::make_unique<TdmRozliczaniePacjenta>(*system_);
    }
    void TearDown() override
    {
        // The module was built on the base's system, so it is released before the base takes that
        // down.
        rp_.reset();
        BazaSprzedazy::TearDown();
    }
    // A stored product: key, patient, stage, stay, closing stay, price item.
    void Produkt(int klucz, int pacjent, const char* etap, int pobyt, int pobytR, int cena,
                 const std::string& reszta = {}, const std::vector<Variant>& wartosci = {})
    {
        // A closing stay of 0 is stored as null, meaning not closed yet. The date is fixed at the
        // 5th of March, which keeps the product inside the March listing.
        std::vector<Variant> p{Variant(klucz),  Variant(pacjent), Variant(etap), Variant(pobyt),
                               pobytR ? Variant(pobytR) : Variant(), Variant(cena), Variant::FromDateTime(D(3, 5))};
        p.insert(p.end(), wartosci.begin(), wartosci.end());
        std::string znaki;
        for (std::size_t i = 0; i < wartosci.size(); ++i)
            znaki += ", ?";
        // The extra column names in reszta must begin with a comma and match wartosci in number
        // and order, because one placeholder is added per value.
        Exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, ETAP, POBYT, POBYT_R, CENASPRZEDAZY, DATA" + reszta +
                 ") VALUES (?, ?, ?, ?, ?, ?, ?" + znaki + ")",
             p);
    }
    // The defaults name visit 1 of unit 40 in stay 500. For a ward stay these three numbers are
    // part of the event's identity, so tests that need another ward row must pass them.
    void Skladnik(int produkt, const char* typ, int skladnik, int cena, int pobyt = 500, int zaklad = 40,
                  int wizyta = 1)
    {
        Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, TYP, SKLADNIK, CENASPRZEDAZY, POBYT, ZAKLAD, WIZYTA) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {Variant(produkt), Variant(typ), Variant(skladnik), Variant(cena), Variant(pobyt), Variant(zaklad),
              Variant(wizyta)});
    }
    // The keys of the open products in their order.
    std::string Klucze()
    {
        // Walks the whole dataset and leaves it at its end, so a test that needs a current product
        // must position it again.
        std::string out;
        TQelClientDataSet& w = rp_->WykonaniaProdMed;
        for (w.First(); !w.Eof(); w.Next())
            out += (out.empty() ? "" : " ") + w.FieldByName("KLUCZ").AsString();
        return out;
    }
    // The listing of March with the product of that key current.
    void Biezacy(int klucz)
    {
        // The corrections below act on the current product, so this is called right before them.
        // Reopening also brings in rows written by plain SQL since the last opening.
        TQelOpenDataObject o;
        o.SetState(kStanZestawieniaSprzedazy);
        o.FieldByName("WykonaniaProdMedDataPocz").SetAsDateTime(D(3, 1));
        o.FieldByName("WykonaniaProdMedDataKon").SetAsDateTime(D(3, 31));
        rp_->WykonaniaProdMedOtworz(o);
        // A failed ASSERT in a helper leaves this function only; the calling test goes on and
        // records the failure.
        ASSERT_TRUE(rp_->WykonaniaProdMed.Locate("KLUCZ", {Variant(klucz)}));
    }
    // The caller gives the statement without its SELECT, and it must yield a single value.
    std::string Wiersz(const std::string& sql)
    {
        return Wartosc("SELECT " + sql).AsString();
    }
    std::unique_ptr<TdmRozliczaniePacjenta> rp_;
};

// Joins a product's columns into one text. In SQL a null would make the whole text null, hence the
// "-" for columns that may be empty. The order is patient, stage, correction, original, price
// item, package, stay, closing stay, both dates, contract, firm, invoice and the creating user.
constexpr const char* kWierszProduktu =
    "PACJENT || '|' || ETAP || '|' || COALESCE(KOREKTA, '-') || '|' || COALESCE(ORYGINAL, '-') || '|' || "
    "COALESCE(CENASPRZEDAZY, '-') || '|' || COALESCE(PAKIET, '-') || '|' || COALESCE(POBYT, '-') || '|' || "
    "COALESCE(POBYT_R, '-') || '|' || COALESCE(CAST(DATA AS VARCHAR(24)), '-') || '|' || "
    "COALESCE(CAST(DATA_R AS VARCHAR(24)), '-') || '|' || COALESCE(UMOWA, '-') || '/' || COALESCE(WERSJA, '-') || '|' "
    "|| COALESCE(FIRMA, '-') || '|' || COALESCE(FAKTURA, '-') || '/' || COALESCE(LP, '-') || '/' || "
    "COALESCE(ROZLICZONO, '-') || '|' || COALESCE(UTWORZYL, '-')";

} // namespace

TEST_F(Rozliczanie, PatientModeShowsTheStaysProductsAndWithoutAStayOnlyOpenOrders)
{
    // For stay 500, order 1 counts because it was opened in the earlier stay 400, and order 2 does
    // not, being of stay 600. Product 3 ran from 300 to 400 but has a component in stay 500, so it
    // is shown; product 4 has one in 450 and is not. Product 5 spans 450 to 550 and covers the
    // stay, while 7 starts after it.
    Produkt(1, 1, "Z", 400, 0, 100);
    Produkt(2, 1, "Z", 600, 0, 100);
    Produkt(3, 1, "W", 300, 400, 100);
    Skladnik(3, "R", 201, 101);
    Produkt(4, 1, "W", 300, 400, 100);
    Skladnik(4, "R", 202, 101, 450);
    Produkt(5, 1, "W", 450, 550, 100);
    Produkt(6, 2, "Z", 500, 0, 100);
    Produkt(7, 1, "W", 550, 600, 100);
    struct Przypadek {
        int pacjent, pobyt;
        const char* klucze;
    };
    // Patient 0 means any patient. Patient 2 at stay 400 shows nothing, because that order belongs
    // to the later stay 500.
    for (const Przypadek& c : std::vector<Przypadek>{{1, 0, "1 2"}, {1, 500, "1 3 5"}, {0, 0, "1 2 6"},
                                                      {0, 500, "1 3 5 6"}, {2, 400, ""}}) {
        TQelOpenDataObject o;
        o.FieldByName("WykonaniaProdMedPacjent").SetAsInteger(c.pacjent);
        o.FieldByName("WykonaniaProdMedPobyt").SetAsInteger(c.pobyt);
        o.FieldByName("WykonaniaProdMedOrder").SetAsString("WP.KLUCZ");
        rp_->WykonaniaProdMedOtworz(o);
        EXPECT_EQ(Klucze(), c.klucze) << c.pacjent << "/" << c.pobyt;
    }
    // An order text that is not a column list gives the default order.
    TQelOpenDataObject o;
    o.FieldByName("WykonaniaProdMedPacjent").SetAsInteger(1);
    o.FieldByName("WykonaniaProdMedOrder").SetAsString("1; DELETE FROM PACJENCI");
    rp_->WykonaniaProdMedOtworz(o);
    EXPECT_EQ(rp_->WykonaniaProdMed.RecordCount(), 2);
}

TEST_F(Rozliczanie, ListingFilters)
{
    // The three products differ in one or more filtered properties: 1 has a firm, 2 has a net
    // price item, another unit and another date, and 3 corrects product 1.
    Produkt(1, 1, "W", 500, 500, 100, ", FIRMA", {Variant(7)});
    Skladnik(1, "O", 1, 104);
    Produkt(2, 1, "W", 500, 500, 109);
    Skladnik(2, "O", 2, 104, 500, 41);
    Produkt(3, 2, "W", 500, 500, 100, ", KOREKTA, ORYGINAL", {Variant("K"), Variant(1)});
    Exec("UPDATE WYKONANIA_PROD_MED SET DATA = ? WHERE KLUCZ = 2", {Variant::FromDateTime(D(3, 20))});
    struct Przypadek {
        TDateTime od, doDnia;
        int firma, zaklad;
        const char *cennik, *cena;
        int korekty;
        const char* klucze;
    };
    // Zero switches off the firm and unit filters. A price item takes the place of the price list:
    // list 11 with item 100 finds products of list 10. Texts that are not numbers filter nothing.
    // Corrections 1 leaves out both the corrected product and its correction, giving 2, and
    // corrections 2 shows just that pair.
    for (const Przypadek& c : std::vector<Przypadek>{
             {D(3, 1), D(3, 31), 0, 0, "", "", 0, "1 2 3"},
             {D(3, 5), D(3, 5), 0, 0, "", "", 0, "1 3"},
             {D(3, 20), D(3, 20), 0, 0, "", "", 0, "2"},
             {D(3, 1), D(3, 31), 7, 0, "", "", 0, "1"},
             {D(3, 1), D(3, 31), 0, 41, "", "", 0, "2"},
             {D(3, 1), D(3, 31), 0, 0, "11", "", 0, "2"},
             {D(3, 1), D(3, 31), 0, 0, "11", "100", 0, "1 3"},
             {D(3, 1), D(3, 31), 0, 0, "x", "1x", 0, "1 2 3"},
             {D(3, 1), D(3, 31), 0, 0, "", "", 1, "2"},
             {D(3, 1), D(3, 31), 0, 0, "", "", 2, "1 3"}}) {
        TQelOpenDataObject o;
        o.SetState(kStanZestawieniaSprzedazy);
        o.FieldByName("WykonaniaProdMedDataPocz").SetAsDateTime(c.od);
        o.FieldByName("WykonaniaProdMedDataKon").SetAsDateTime(c.doDnia);
        o.FieldByName("WykonaniaProdMedFirma").SetAsInteger(c.firma);
        o.FieldByName("WykonaniaProdMedZaklad").SetAsInteger(c.zaklad);
        o.FieldByName("WykonaniaProdMedCennik").SetAsString(c.cennik);
        o.FieldByName("WykonaniaProdMedCenaSprzedazy").SetAsString(c.cena);
        o.FieldByName("WykonaniaProdMedKorekty").SetAsInteger(c.korekty);
        o.FieldByName("WykonaniaProdMedOrder").SetAsString("WP.KLUCZ");
        rp_->WykonaniaProdMedOtworz(o);
        EXPECT_EQ(Klucze(), c.klucze) << c.firma << "/" << c.zaklad << "/" << c.cennik << "/" << c.cena << "/"
                                      << c.korekty;
    }
}

// The statements' product sums over the listing: per patient, each with
// its products counted and their values summed, and an empty level "...".
TEST_F(Rozliczanie, TheProductSumsOfTheListing)
{
    // Two products of patient 1 and one of patient 2 give groups of different sizes, so a count
    // taken per product would not pass.
    Produkt(1, 1, "W", 500, 500, 100, ", FIRMA", {Variant(7)});
    Skladnik(1, "O", 1, 104);
    Produkt(2, 1, "W", 500, 500, 109);
    Skladnik(2, "O", 2, 104, 500, 41);
    Produkt(3, 2, "W", 500, 500, 100);
    TQelOpenDataObject o;
    o.SetState(kStanZestawieniaSprzedazy);
    o.FieldByName("WykonaniaProdMedDataPocz").SetAsDateTime(D(3, 1));
    o.FieldByName("WykonaniaProdMedDataKon").SetAsDateTime(D(3, 31));
    rp_->WykonaniaProdMedOtworz(o);
    TQelClientDataSet& w = rp_->WykonaniaProdMed;
    // The expected sums are gathered from the same listing, so this tests the grouping and adding,
    // and leaves the values themselves to ProductValues.
    std::map<std::string, std::pair<int, double>> oczekiwane;
    for (w.First(); !w.Eof(); w.Next()) {
        auto& g = oczekiwane["...|" + Trim(w.FieldByName("NazwiskoImiePacjenta").AsString())];
        ++g.first;
        g.second += w.FieldByName("Wartosc").AsFloat();
    }
    ASSERT_EQ(oczekiwane.size(), 2u);
    TQelDataSumDataSet s;
    // The first level is not used and no product has a package, so both show "..."; the groups
    // come from the patient's name on the third level.
    SumujProdukty(w, s, "", "Pakiet", "NazwiskoImiePacjenta");
    std::map<std::string, std::pair<int, double>> sumy;
    for (s.First(); !s.Eof(); s.Next())
        sumy[s.FieldByName("Poziom2").AsString() + "|" + s.FieldByName("Poziom3").AsString()] = {
            static_cast<int>(s.FieldByName("ilosc").AsInteger()), s.FieldByName("Wartosc").AsFloat()};
    EXPECT_EQ(sumy, oczekiwane);
    EXPECT_EQ(s.FieldByName("Poziom1").AsString(), "...");
    // The same field on the first and third level is refused with an Error.
    EXPECT_THROW(SumujProdukty(w, s, "OpisCeny", "", "OpisCeny"), Error);
}

// Takes an order from creation to closing and reads the stored row after each step, because the
// dataset could show a change that was never written.
TEST_F(Rozliczanie, ANewOrderIsSavedAndClosedOnceAndAClosedOneStaysAsItIs)
{
    TQelOpenDataObject o;
    o.FieldByName("WykonaniaProdMedPacjent").SetAsInteger(1);
    rp_->WykonaniaProdMedOtworz(o);
    rp_->NoweWykonaniaProdMed();
    TQelClientDataSet& w = rp_->WykonaniaProdMed;
    // The key is there as soon as the order is begun, before the save, so it can be used to find
    // the row afterwards.
    const std::int64_t klucz = w.FieldByName("KLUCZ").AsInteger();
    EXPECT_GT(klucz, 0);
    w.FieldByName("PACJENT").SetAsInteger(1);
    w.FieldByName("POBYT").SetAsInteger(500);
    w.FieldByName("CENASPRZEDAZY").SetAsInteger(100);
    w.FieldByName("DATA").SetAsDateTime(D(3, 5));
    rp_->WykonaniaProdMedZapisz();
    const std::string warunek = " FROM WYKONANIA_PROD_MED WHERE KLUCZ = " + std::to_string(klucz);
    EXPECT_EQ(Wiersz(std::string(kWierszProduktu) + warunek),
              "1|Z|-|-|100|-|500|-|2026-03-05 00:00:00.0000|-|-/-|-|-/-/-|17");
    EXPECT_EQ(w.FieldByName("OpisEtapu").AsString(), "Zlecenie");

    // Half a day is added, which is noon, but the stored closing date is midnight of the 9th: the
    // time is cut off. The closing stay 510 goes beside the original stay 500 and does not replace
    // it.
    rp_->ZamkniecieWykProdMed(510, D(3, 9) + 0.5);
    const std::string zamkniety = "1|W|-|-|100|-|500|510|2026-03-05 00:00:00.0000|2026-03-09 00:00:00.0000|-/-|-|-/-/-|17";
    EXPECT_EQ(Wiersz(std::string(kWierszProduktu) + warunek), zamkniety);
    EXPECT_EQ(w.FieldByName("OpisEtapu").AsString(), "Rozliczone");
    // Another stay and a later date must change nothing, since the product is already at stage
    // "W".
    rp_->ZamkniecieWykProdMed(520, D(3, 12));
    EXPECT_EQ(Wiersz(std::string(kWierszProduktu) + warunek), zamkniety);
    // A refused closing must not leave the dataset in edit mode, or a later step could save a
    // half-made change.
    EXPECT_FALSE(Editing(w));
}

// A correction is a second closed product that names the first as its original and repeats its
// components, both marked "K". An event named an even number of times is thus settled and
// cancelled again, and may be settled anew; an odd count means that it is taken.
TEST_F(Rozliczanie, ACorrectionCompensatesTheProductAndFreesItsEventsForAnotherRound)
{
    struct Przypadek {
        bool zFirma;
        int fakturaKor;
        const char* wiersz;
    };
    // Gives the originals the keys 101 and 103, and through 100 + key the history events 201 and
    // 203.
    int klucz = 101;
    for (const Przypadek& c : std::vector<Przypadek>{
             {false, 0, "1|W|K|101|100|-|520|520|2026-03-12 00:00:00.0000|2026-03-12 00:00:00.0000|-/-|-|-/-/-|17"},
             {true, 10, "1|W|K|103|100|P1|520|520|2026-03-12 00:00:00.0000|2026-03-12 00:00:00.0000|4/1|7|10/0/I|17"}}) {
        if (c.zFirma)
            Produkt(klucz, 1, "W", 500, 510, 100, ", UMOWA, WERSJA, FIRMA, PAKIET",
                    {Variant(4), Variant(1), Variant(7), Variant("P1")});
        else
            Produkt(klucz, 1, "W", 500, 510, 100);
        Skladnik(klucz, "R", 100 + klucz, 101);
        Skladnik(klucz, "O", 2, 104);
        Biezacy(klucz);
        rp_->KorektaWykProdMed(520, D(3, 12) + 0.3, c.fakturaKor);
        EXPECT_EQ(Wiersz(std::string(kWierszProduktu) + " FROM WYKONANIA_PROD_MED WHERE ORYGINAL = " +
                         std::to_string(klucz)),
                  c.wiersz);
        // The components are copied with their own price items, 104 and 101, and not with the
        // product's item 100.
        EXPECT_EQ(Wiersz("LIST(TYP || SKLADNIK || COALESCE(KOREKTA, '-') || CENASPRZEDAZY, ' ') FROM (SELECT S.TYP, "
                         "S.SKLADNIK, S.KOREKTA, S.CENASPRZEDAZY FROM SKL_WYK_PROD_MED S JOIN WYKONANIA_PROD_MED W ON W.KLUCZ = S.WYK_PROD_MED WHERE W.ORYGINAL = " +
                         std::to_string(klucz) + " ORDER BY S.TYP)"),
                  "O2K104 R" + std::to_string(100 + klucz) + "K101");
        klucz += 2;
    }
    // The products of the firm's contract version and price item, with a
    // condition of the caller's.
    const std::string korekta = Wiersz("KLUCZ FROM WYKONANIA_PROD_MED WHERE ORYGINAL = 103");
    rp_->WykonaniaProdMedOtworz(4, 1, 100);
    // The correction's key is drawn by the program, so the test accepts it on either side of 103.
    // Product 101 and its correction are missing because they carry no contract.
    EXPECT_EQ(Klucze(), std::stoi(korekta) < 103 ? korekta + " 103" : "103 " + korekta);
    // The caller's condition is added to the contract, version and item, with its value passed as
    // a parameter.
    rp_->WykonaniaProdMedOtworz(4, 1, 100, "WP.KOREKTA = ?", {Variant("K")});
    EXPECT_EQ(Klucze(), korekta);

    // Each event of a corrected product is named twice and free again; a
    // second settlement and its correction make four.
    const ZdarzenieRozliczenia r201{"R", 201, 500, 1, 40};
    // One mention comes from product 101 and one from its correction. Settling the event for
    // product 120 makes three, and correcting that product makes four.
    EXPECT_EQ(rp_->LiczbaSkladnikowZdarzenia(r201), 2);
    EXPECT_TRUE(rp_->ZdarzenieWolne(r201));
    Produkt(120, 1, "W", 520, 530, 101);
    EXPECT_TRUE(rp_->DodajSkladnikZdarzenia(120, r201, 101));
    EXPECT_FALSE(rp_->ZdarzenieWolne(r201));
    Biezacy(120);
    rp_->KorektaWykProdMed(530, D(3, 20), 0);
    EXPECT_EQ(rp_->LiczbaSkladnikowZdarzenia(r201), 4);
    EXPECT_TRUE(rp_->ZdarzenieWolne(r201));
    // A ward stay is told apart by its stay, unit and visit too (both
    // products above and their corrections name visit 1 of unit 40).
    EXPECT_EQ(rp_->LiczbaSkladnikowZdarzenia({"O", 2, 500, 1, 40}), 4);
    EXPECT_EQ(rp_->LiczbaSkladnikowZdarzenia({"O", 2, 500, 1, 41}), 0);

    // A correction of an open order or of a correction writes nothing.
    const std::string przed = Wiersz("COUNT(*) FROM WYKONANIA_PROD_MED");
    // Added after the rows were counted, so the final count may be higher by one, for this order
    // itself and nothing else.
    Produkt(130, 1, "Z", 500, 0, 100);
    Biezacy(130);
    rp_->KorektaWykProdMed(530, D(3, 20), 0);
    EXPECT_EQ(Wiersz("COUNT(*) FROM WYKONANIA_PROD_MED WHERE ORYGINAL = 130"), "0");
    // Makes the correction itself the current product. Reversing it again must be ignored without
    // an error, as for the open order.
    Biezacy(std::stoi(korekta));
    rp_->KorektaWykProdMed(530, D(3, 20), 0);
    EXPECT_EQ(Wiersz("COUNT(*) FROM WYKONANIA_PROD_MED WHERE ORYGINAL = " + korekta), "0");
    EXPECT_EQ(Wiersz("COUNT(*) FROM WYKONANIA_PROD_MED"), std::to_string(std::stoi(przed) + 1));
}

// Covers the editing calls in pairs: a cancelled order or component leaves no row, a saved one
// does. Deleting starts with the component and then removes the product.
TEST_F(Rozliczanie, OrdersAndComponentsAreAddedCancelledAndDeleted)
{
    TQelOpenDataObject o;
    o.FieldByName("WykonaniaProdMedPacjent").SetAsInteger(1);
    rp_->WykonaniaProdMedOtworz(o);
    TQelClientDataSet& w = rp_->WykonaniaProdMed;
    rp_->NoweWykonaniaProdMed();
    w.FieldByName("PACJENT").SetAsInteger(1);
    rp_->WykonaniaProdMedAnuluj();
    EXPECT_EQ(Wiersz("COUNT(*) FROM WYKONANIA_PROD_MED"), "0");
    rp_->NoweWykonaniaProdMed();
    w.FieldByName("PACJENT").SetAsInteger(1);
    w.FieldByName("CENASPRZEDAZY").SetAsInteger(101);
    rp_->WykonaniaProdMedZapisz();
    const std::string klucz = w.FieldByName("KLUCZ").AsString();

    // The new component belongs to the current product: the test never sets WYK_PROD_MED, and the
    // stored row still carries the order's key.
    rp_->NowySklWykProdMed();
    TQelClientDataSet& s = rp_->SklWykProdMed;
    s.FieldByName("TYP").SetAsString("R");
    s.FieldByName("SKLADNIK").SetAsInteger(201);
    s.FieldByName("CENASPRZEDAZY").SetAsInteger(101);
    rp_->SklWykProdMedZapisz();
    rp_->NowySklWykProdMed();
    s.FieldByName("TYP").SetAsString("R");
    s.FieldByName("SKLADNIK").SetAsInteger(202);
    // Cancelling drops the second component, which had already been given its type and event, and
    // leaves the saved one alone.
    rp_->SklWykProdMedAnuluj();
    EXPECT_EQ(Wiersz("LIST(WYK_PROD_MED || TYP || SKLADNIK) FROM SKL_WYK_PROD_MED"), klucz + "R201");
    // The product's value follows its components at once.
    EXPECT_DOUBLE_EQ(w.FieldByName("Wartosc").AsFloat(), 3.0);
    // One event of 2 points at 1.5 is worth 3.0. The value was right before this reopening and has
    // to be the same after it, so the figure shown at once agrees with the one computed from the
    // stored rows.
    rp_->WykonaniaProdMedOtworz(o);
    EXPECT_DOUBLE_EQ(w.FieldByName("Wartosc").AsFloat(), 3.0);
    // Deleting acts on the current component, so the list has to be opened for the product first.
    rp_->SklWykProdMedOtworz(w.FieldByName("KLUCZ").AsInteger());
    rp_->SklWykProdMedUsun();
    EXPECT_EQ(Wiersz("COUNT(*) FROM SKL_WYK_PROD_MED"), "0");
    rp_->WykonaniaProdMedUsun();
    EXPECT_EQ(Wiersz("COUNT(*) FROM WYKONANIA_PROD_MED"), "0");
    // Closes both datasets, the products and their components, and not just the one in its name.
    rp_->WykonaniaProdMedWyczysc();
    EXPECT_FALSE(w.Active());
    EXPECT_FALSE(s.Active());
}

// Product 1 has one component and product 2 has two, so the record count alone tells whose
// components are shown.
TEST_F(Rozliczanie, TheComponentsFollowTheProductListOnlyWhenAskedTo)
{
    Produkt(1, 1, "Z", 500, 0, 100);
    Skladnik(1, "R", 201, 101);
    Produkt(2, 1, "Z", 500, 0, 100);
    Skladnik(2, "R", 202, 101);
    Skladnik(2, "R", 203, 101);
    TQelOpenDataObject o;
    o.FieldByName("WykonaniaProdMedPacjent").SetAsInteger(1);
    o.FieldByName("WykonaniaProdMedOrder").SetAsString("WP.KLUCZ");
    rp_->WykonaniaProdMedOtworz(o);
    rp_->SklWykProdMedOtworz(1);
    TQelClientDataSet& s = rp_->SklWykProdMed;
    // Moves to product 2 with following switched off; the components of product 1 must stay.
    rp_->WykonaniaProdMed.Next();
    EXPECT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(s.FieldByName("SKLADNIK").AsInteger(), 201);
    rp_->SetObslugaAfterScroll(true);
    // Switching the option on does not need to reload by itself here, so the list is moved back
    // and forth to make the product change again.
    rp_->WykonaniaProdMed.First();
    rp_->WykonaniaProdMed.Next();
    EXPECT_EQ(s.RecordCount(), 2);
    EXPECT_EQ(s.FieldByName("WYK_PROD_MED").AsInteger(), 2);
}

namespace {

// One workstation: its connection, system module and settlement module.
struct Stanowisko {
    // The order of these members matters: the system is built on the connection and the module on
    // the system. They are created in this order and destroyed in reverse, so nothing outlives
    // what it was built on.
    std::unique_ptr<Connection> connection;
    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TdmRozliczaniePacjenta> rp;

    // The initialisers may dereference the members before them because those are already
    // constructed. Taking the connection from the parameter instead would fail, as it has been
    // moved out.
    explicit Stanowisko(std::unique_ptr<Connection> c)
        : connection(std::move(c)),
          system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); })),
          rp(std::make_unique<TdmRozliczaniePacjenta>(*system))
    {
    }
};

} // namespace

// Two connections try to settle the same event at the same moment, each for its own product. The
// test for a free event and the insert must work as one step; if they did not, both could find the
// event free and write it.
TEST_F(Rozliczanie, TwoWorkstationsSettlingOneEventAtOnceWriteOneComponent)
{
    Produkt(1, 1, "Z", 500, 0, 101);
    Produkt(2, 1, "Z", 500, 0, 101);
    Stanowisko a(db_->OpenAnother());
    Stanowisko b(db_->OpenAnother());
    Stanowisko* stanowiska[2] = {&a, &b};
    constexpr int kRundy = 40;
    for (int runda = 0; runda < kRundy; ++runda) {
        // A new event number in each round, from 1000 to 1039, so that the event is free at the
        // start whatever happened before.
        const ZdarzenieRozliczenia z{"R", 1000 + runda, 500, 1, 40};
        // Each thread writes its own slot, and the slots are read after both threads have been
        // joined, so no lock is needed.
        int wyniki[2] = {};
        std::string bledy[2];
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                // Holds both threads until the second has arrived, so that their calls overlap as
                // closely as possible.
                start.arrive_and_wait();
                try {
                    // Thread 0 settles for product 1 and thread 1 for product 2. The result tells
                    // whether this call wrote the component.
                    wyniki[i] = stanowiska[i]->rp->DodajSkladnikZdarzenia(i + 1, z, 101) ? 1 : 0;
                } catch (const std::exception& e) {
                    // An exception leaving a thread's function would end the whole program, so its
                    // text is kept and checked after the join.
                    bledy[i] = e.what();
                }
            });
        for (auto& w : watki)
            w.join();
        EXPECT_EQ(bledy[0] + bledy[1], "") << "round " << runda;
        // Exactly one call must win, and the loser gets a plain false, not a database error such
        // as a lock conflict.
        EXPECT_EQ(wyniki[0] + wyniki[1], 1) << "round " << runda;
        EXPECT_FALSE(a.rp->ZdarzenieWolne(z));
        // After a failed round the later ones would add only repeated messages.
        if (HasFailure())
            break;
    }
    // The total and the distinct number must both be 40: a doubled event would raise the first, a
    // lost one would lower both.
    EXPECT_EQ(Wiersz("COUNT(*) || '|' || COUNT(DISTINCT SKLADNIK) FROM SKL_WYK_PROD_MED"),
              std::to_string(kRundy) + "|" + std::to_string(kRundy));
}

// Stores one product for each way of valuing, opens them in a single listing and compares the
// amounts, then checks the descriptions drawn from the contract, package and invoice.
TEST_F(Rozliczanie, ProductValues)
{
    Dokument(10, kSprzedaz, "F", "5");
    // The line's amounts and its price of 99 differ on purpose from the price list's 50, which
    // shows where a billed product's figures come from.
    Linia(10, 1, 100, 23, 123, 0, ", CENA", {Variant(99.0)});
    struct Przypadek {
        int klucz, cena;
        std::vector<std::tuple<const char*, int, int, int>> skladniki;  // kind, event, item, visit
        std::string reszta;
        std::vector<Variant> wartosci;
        const char* wynik;  // Wartosc|Cena|OpisCeny
    };
    // Product 2 is 3 events * 2 points * 1.5 = 9.00, product 3 is 3 * 1.5 = 4.50. Product 5 lasts
    // from the 1st to the 11th but is charged 7 days at most less 3 not charged, so 4 * 10 =
    // 40.00. A stay without a discharge is worth 0. A correction negates the value and not the
    // price. Billed products take the line's gross amount, 123, on a gross list and its net
    // amount, 100, on a net one.
    const std::vector<Przypadek> przypadki{
        {1, 100, {{"R", 201, 101, 1}}, "", {}, "80.00|80.00|Pakiet"},
        {2, 101, {{"R", 201, 101, 1}, {"R", 202, 101, 1}, {"R", 203, 101, 1}}, "", {}, "9.00|-|A1 : Zabieg"},
        {3, 102, {{"R", 201, 102, 1}, {"R", 202, 102, 1}, {"R", 203, 102, 1}}, "", {}, "4.50|-|Zabiegi sztukowe"},
        {4, 104, {{"O", 1, 104, 1}}, "", {}, "10.00|-|Doba"},
        {5, 103, {{"O", 2, 103, 2}}, "", {}, "40.00|-|Doba z limitem"},
        {6, 104, {{"O", 4, 104, 4}}, "", {}, "0.00|-|Doba"},
        {7, 105, {{"O", 3, 104, 3}, {"R", 201, 105, 1}}, "", {}, "115.00|-|Pakiet złożony"},
        {8, 108, {}, ", KOREKTA", {Variant("K")}, "-100.00|100.00|Ryczałt"},
        {9, 107, {}, ", FAKTURA, LP, ROZLICZONO", {Variant(10), Variant(1), Variant("I")}, "123.00|99.00|Faktura brutto"},
        {10, 109, {}, ", FAKTURA, LP, ROZLICZONO", {Variant(10), Variant(1), Variant("I")}, "100.00|99.00|Faktura netto"},
        {11, 106, {{"L", 70, 106, 1}}, "", {}, "30.00|-|Leki"},
        {12, 0, {{"R", 201, 101, 1}}, "", {}, "0.00|-|"},
        {13, 110, {{"S", 300, 110, 1}}, "", {}, "6.00|-|S1 : Usługa"},
    };
    for (const Przypadek& c : przypadki) {
        Produkt(c.klucz, 1, "W", 500, 510, c.cena, c.reszta, c.wartosci);
        for (const auto& [typ, skladnik, cena, wizyta] : c.skladniki)
            Skladnik(c.klucz, typ, skladnik, cena, 500, 40, wizyta);
    }
    TQelOpenDataObject o;
    o.SetState(kStanZestawieniaSprzedazy);
    o.FieldByName("WykonaniaProdMedDataPocz").SetAsDateTime(D(3, 1));
    o.FieldByName("WykonaniaProdMedDataKon").SetAsDateTime(D(3, 31));
    o.FieldByName("WykonaniaProdMedOrder").SetAsString("WP.KLUCZ");
    rp_->WykonaniaProdMedOtworz(o);
    TQelClientDataSet& w = rp_->WykonaniaProdMed;
    ASSERT_EQ(w.RecordCount(), static_cast<int>(przypadki.size()));
    for (const Przypadek& c : przypadki) {
        // Products are found by key, so a failure names the right one whatever the order of the
        // listing.
        ASSERT_TRUE(w.Locate("KLUCZ", {Variant(c.klucz)}));
        // Keeps null apart from zero: products valued from components have no price of their own
        // and show "-". Two fixed places avoid comparing floating point numbers directly.
        const auto kwota = [](DataSetField& f) {
            if (f.IsNull())
                return std::string("-");
            char b[32];
            std::snprintf(b, sizeof b, "%.2f", f.AsFloat());
            return std::string(b);
        };
        EXPECT_EQ(kwota(w.FieldByName("Wartosc")) + "|" + kwota(w.FieldByName("Cena")) + "|" +
                      w.FieldByName("OpisCeny").AsString(),
                  c.wynik)
            << "product " << c.klucz;
    }
    // The descriptions of a billed product of a firm's contract.
    Exec("INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT, NAZWA) VALUES (5, 'ABO', 'Abonamenty')");
    // The document number is padded with blanks in the table but appears in the description as
    // plain 12, followed by the definition's symbol, the year and the version: 12/ABO/2026/2.
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, DEFINICJA, ROK, NR_DOKUM, FIRMA) VALUES (4, 2, 5, 2026, '     12', 7)");
    Exec("INSERT INTO PAKIETYPACJENTOW (PACJENT, FIRMA, PAKIET, DATA_OD, KARTA) VALUES (1, 7, 'P1', ?, 'K-77')",
         {Variant::FromDateTime(D(1, 1))});
    Exec("UPDATE WYKONANIA_PROD_MED SET UMOWA = 4, WERSJA = 2, FIRMA = 7, PAKIET = 'P1' WHERE KLUCZ = 9");
    // Makes product 8 the correction of 9, so that product 9 shows 8 as the product correcting it
    // and gets the correction mark "S".
    Exec("UPDATE WYKONANIA_PROD_MED SET ORYGINAL = 9, KOREKTA = 'K' WHERE KLUCZ = 8");
    // The updates went past the module, so the listing has to be read again to show them.
    rp_->WykonaniaProdMedOtworz(o);
    ASSERT_TRUE(w.Locate("KLUCZ", {Variant(9)}));
    std::string opisy;
    for (const char* pole : {"OpisFirmy", "OpisUmowy", "KartaPacjenta", "OpisFaktury", "RejestrFaktury",
                             "Typ_dokumFaktury", "RokFaktury", "MiesiacFaktury", "NazwiskoImiePacjenta", "PeselPacjenta",
                             "SkorygowanoW", "OpisKorekty", "OpisEtapu", "Rodzaj", "Rozliczenie", "TypCeny", "Cennik"})
        opisy += w.FieldByName(pole).AsString() + "|";
    // The invoice description is the document's symbol followed by " : " and the line number, here
    // 1.
    EXPECT_EQ(opisy, "Huta|12/ABO/2026/2|K-77|" + SymbolDokumentuKsiegowegoZKlucza(10) +
                         " : 1|1|FV|2026|3|Nowak Jan Piotr|80010112345|8|S|Rozliczone|P|W|B|10|");
    EXPECT_EQ(w.FieldByName("Data_wystFaktury").AsDateTime(), D(3, 10));
}

// One component of each type is joined to a different table, and the same set of fields must be
// filled for all five.
TEST_F(Rozliczanie, ComponentFields)
{
    Produkt(1, 1, "W", 500, 510, 101);
    Skladnik(1, "R", 201, 101);
    // Visit 2 is the ward row with the limit of item 103, so the quantity is 4 charged days
    // although the dates shown span the 1st to the 11th.
    Skladnik(1, "O", 2, 103, 500, 40, 2);
    Skladnik(1, "L", 70, 106, 500, 40, 1);
    // Item 100 is priced at 80. The doctor's number and unit expected here are those of the clinic
    // visit, since stay 700 itself has none.
    Skladnik(1, "P", 9001, 100, 700, 41, 1);
    Skladnik(1, "S", 300, 110, 700, 41, 1);
    rp_->SklWykProdMedOtworz(1);
    TQelClientDataSet& s = rp_->SklWykProdMed;
    std::vector<std::string> wiersze;
    for (s.First(); !s.Eof(); s.Next()) {
        std::string r;
        for (const char* pole : {"TYP", "Symbol", "Opis", "Ilosc", "Punkty", "Cena", "Data", "Data_kon", "OpisZakladu",
                                 "Rozliczenie", "Punkty_zl", "Skr_lek_nr", "Skr_zaklad"}) {
            // A null date is written as "-", as for the procedure and the clinic visit, which have
            // no end date.
            DataSetField& f = s.FieldByName(pole);
            // Days as their serial numbers: 46082 is the 1st of March.
            if (std::string(pole).starts_with("Data"))
                r += (f.IsNull() ? std::string("-") : std::to_string(static_cast<long>(f.AsDateTime()))) + "|";
            else
                r += f.AsString() + "|";
        }
        wiersze.push_back(r);
    }
    // No order was asked for when opening, so the rows are sorted before the comparison; the type
    // stands first and differs in each row.
    std::sort(wiersze.begin(), wiersze.end());
    EXPECT_EQ(wiersze, (std::vector<std::string>{
                           "L||Oddział A --> Lek|0||0|46082|46082|Oddział A|S|Z|1234567|41|",
                           "O||Pobyt na oddziale : Oddział A|4||10|46082|46092|Oddział A|S|Z|1234567|41|",
                           "P||Oddział B, Lis Anna|1||80|46083|-|Oddział B|S|Z|7654321|40|",
                           "R|A1|Zabieg|1|2|1.5|46082|-|Oddział A|S|P|1234567|41|",
                           "S|S1|Usługa|2|2.5|2|46084|46085|Oddział B|S|P|7654321|40|"}));
}

// An old installation's database keeps its texts in DOS 852: the names the valuation
// reads (here a procedure's) are converted when the program works in that coding, as
// the datasets' own fields are, and shown as stored otherwise.
class RozliczanieStarejInstalacji : public Rozliczanie {
protected:
    // Makes the base prepare its database as an old installation's, while the data and helpers of
    // Rozliczanie are used unchanged.
    bool BazaStarejInstalacji() const override { return true; }
};

// The stored bytes stay the same in both rounds and only the working coding changes, so any
// difference in the description comes from the conversion on reading.
TEST_F(RozliczanieStarejInstalacji, NamesReadByTheValuationFollowTheCoding)
{
    Produkt(1, 1, "W", 500, 510, 101);
    Skladnik(1, "R", 201, 101);
    // Written as DOS 852 bytes after the common data, with Polish letters, since plain letters
    // would read the same in either coding and prove nothing.
    Exec("UPDATE PROCEDURY SET NAZWA = ? WHERE KLUCZ = 1", {Variant(FromUtf8("Zabieg łąkowy", kCodePageDos852))});
    for (const auto& [coding, opis] : std::vector<std::pair<TextCoding, std::string>>{
             {TextCoding::Dos852, "Zabieg łąkowy"}, {TextCoding::None, FromUtf8("Zabieg łąkowy", kCodePageDos852)}}) {
        // The coding holds for this round and is put back when the object goes out of scope, so a
        // failed ASSERT does not leave it set for other tests.
        ScopedTextCoding scope(coding);
        // Opened again inside the scope, because the name is read and converted while the list is
        // being opened or read.
        rp_->SklWykProdMedOtworz(1);
        ASSERT_EQ(rp_->SklWykProdMed.RecordCount(), 1);
        EXPECT_EQ(rp_->SklWykProdMed.FieldByName("Opis").AsString(), opis);
    }
}
