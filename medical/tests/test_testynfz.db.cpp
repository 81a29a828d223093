// The NFZ data checks: the code table and its list routines, then every
// check on a database made by the updater's scripts, one failing row per
// code against a record that passes all of them.
#include "TestyNFZ.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The include is expanded inside the initialiser, so the .inc file may hold nothing but a string
// literal expression. The directive needs a line to itself, which is why the semicolon stands on
// the next one.
const char* const kWykaz =
#include "WykazBledowNFZ.inc"
    ;

// Splits a code list into its elements, keeping order and repetitions. CutToken takes each element
// off the front of reszta, so the loop works on a copy and ends when nothing is left.
std::vector<std::string> Kody(const std::string& lista)
{
    std::vector<std::string> out;
    std::string reszta = lista;
    while (!reszta.empty())
        out.push_back(CutToken(reszta, ";"));
    return out;
}
// Counts the exact occurrences of a code by adding each comparison as 0 or 1. It serves tests that
// care about one code and not the whole list, and it would show a code reported twice.
int Ile(const std::string& lista, const std::string& kod)
{
    int n = 0;
    for (const std::string& k : Kody(lista))
        n += k == kod;
    return n;
}

// ---- the table and the list routines ------------------------------------

TEST(TabelaBledowNFZ, CodesAreUniqueAndTheListingIsTheWholeTable)
{
    // A set drops repeated codes, so its size equals the table's length only when no code occurs
    // twice. The look-ups by code depend on that.
    std::set<std::string> kody;
    for (const TBladNFZ& b : TabelaBledowNFZ)
        kody.insert(b.Kod);
    EXPECT_EQ(kody.size(), kLiczbaBledowNFZ);
    // An empty prefix together with an empty scope restricts nothing, so the listing must match
    // the included text to the character.
    EXPECT_EQ(WykazBledowNFZ("", ""), kWykaz);
}

TEST(TabelaBledowNFZ, ListingByPrefixAndScope)
{
    // The prefix picks the codes and the scope then narrows them; codes without a scope of their
    // own stay in. Lines have the form code=description, parted by LF with none after the last.
    EXPECT_EQ(WykazBledowNFZ("000", "DK"),
              "0001=Brak nazwiska pacjenta\n0002=Brak imienia pacjenta\n0003=Brak daty urodzenia pacjenta\n"
              "0004=Błędny PESEL pacjenta\n0005=Brak płci pacjenta\n"
              "0006=Brak nr PESEL lub innego dokumentu identyfikującego pacjenta\n"
              "0007=Brak ubezpieczyciela dla noworodka\n0008=Błędny PESEL ubezpieczyciela dla noworodka\n"
              "0009=Brak PESEL lub innego dokumentu identyfikującego ubezpieczyciela dla noworodka");
    // 0010 and 0013 are of "RP" only, 0011 of "DK".
    EXPECT_EQ(WykazBledowNFZ("001", "SZ"), "0012=Brak oddziału NFZ w danych pacjenta");
    EXPECT_EQ(WykazBledowNFZ("9", ""), "");
}

TEST(TabelaBledowNFZ, LookUpsOfKnownAndUnknownCodes)
{
    // A code can belong to several scopes, kept as one list parted by semicolons.
    EXPECT_EQ(ZakresBleduNFZ("2000"), "RP;SZ");
    // An empty scope marks a general code. An unknown code gives the same empty answer below, so
    // this look-up can't tell whether a code exists; the description can.
    EXPECT_EQ(ZakresBleduNFZ("0001"), "");
    EXPECT_EQ(OpisBleduNFZ("2057"),
              "Część VII kodu resortowego jednostki wystawiajacej skierowanie zawiera niedozwolone znaki");
    EXPECT_EQ(OpisBleduNFZ("9999"), "");
    EXPECT_EQ(ZakresBleduNFZ("9999"), "");
    // The look-up wants the whole code. A prefix that the listing would accept finds nothing here.
    EXPECT_EQ(OpisBleduNFZ("000"), "");
}

// One row for any of the three list routines. They share a signature, so the row can hold a plain
// function pointer; arg is a scope for filtering and describing, but a list of codes to drop for
// PominBledyNFZ.
struct ListCase {
    const char* name;
    std::string (*routine)(const std::string&, const std::string&);
    const char* kody;
    const char* arg;
    const char* expected;
};

// Fixes the separator so that the describing routine fits the two-argument pointer in ListCase.
std::string Opisy(const std::string& kody, const std::string& zakres) { return OpisyBledowNFZ(kody, zakres, "|"); }

class ListRoutines : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListRoutines, Give)
{
    const ListCase& c = GetParam();
    EXPECT_EQ(c.routine(c.kody, c.arg), c.expected);
}

// The case names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, and they must not repeat within the suite. Several rows fix one shared rule: an
// empty element ends the list, so "0001;;0002" yields 0001 alone and 0002 is never reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListRoutines,
    ::testing::Values(
        ListCase{"FilterEmpty", FiltrujBledyNFZ, "", "RP", ""},
        ListCase{"FilterByScope", FiltrujBledyNFZ, "0001;2000;1001", "RP", "0001;2000"},
        ListCase{"FilterNoScopeKeepsGeneralOnly", FiltrujBledyNFZ, "0001;2000;1001", "", "0001"},
        ListCase{"FilterStopsAtEmptyElement", FiltrujBledyNFZ, "0001;;0002", "RP", "0001"},
        ListCase{"FilterDropsUnknownWithScope", FiltrujBledyNFZ, "9999;0001", "RP", "9999;0001"},
        ListCase{"SkipEmpty", PominBledyNFZ, "", "4022", ""},
        ListCase{"SkipListed", PominBledyNFZ, "3007;4020;4023;4022", "3007;4023", "4020;4022"},
        ListCase{"SkipStopsAtEmptyElement", PominBledyNFZ, "4020;;4021", "", "4020"},
        ListCase{"DescribeEmpty", Opisy, "", "", ""},
        ListCase{"DescribeUnknownAddsNothing", Opisy, "9999;0001", "", "Brak nazwiska pacjenta"},
        ListCase{"DescribeOutOfScopeLeftOut", Opisy, "1001;0001;2001", "RP",
                 "Brak nazwiska pacjenta|Brak oddziału NFZ"},
        ListCase{"DescribeNoScopeDescribesAll", Opisy, "1001;0001", "",
                 "Brak rodzaju listy|Brak nazwiska pacjenta"},
        ListCase{"DescribeStopsAtEmptyElement", Opisy, "0001;;0002", "", "Brak nazwiska pacjenta"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabelaBledowNFZ, UnknownCodeKeptByFilterOnlyWhenScopeListEmpty)
{
    // An unknown code has an empty scope list: it counts as general.
    EXPECT_EQ(FiltrujBledyNFZ("9999", ""), "9999");
}

TEST(KategoriaICF, PartBeforeTheLastPoint)
{
    // The category is needed to compare two codes that differ in the qualifier alone. Both sides
    // of the last point must be filled: "b110." and ".1" give an empty category, just as "s710"
    // does with no point. Blanks round the code are cut off, and "d4.50.2" keeps its first point.
    EXPECT_EQ(KategoriaICF("b110.1"), "b110");
    EXPECT_EQ(KategoriaICF(" s710.3 "), "s710");
    EXPECT_EQ(KategoriaICF("d4.50.2"), "d4.50");
    EXPECT_EQ(KategoriaICF("s710"), "");
    EXPECT_EQ(KategoriaICF("b110."), "");
    EXPECT_EQ(KategoriaICF(".1"), "");
    EXPECT_EQ(KategoriaICF(".12"), "");
}

// ---- checks over the database ---------------------------------------------

using Wartosci = std::vector<std::pair<std::string, Variant>>;

// A TDateTime counts days, with the time of day as the fraction. Tests add to this midnight value:
// + 0.5 is noon and + 0.4 is 09:36.
TDateTime Dzien(int r, int m, int d) { return EncodeDate(r, m, d); }
Variant Data(int r, int m, int d) { return Variant::FromDateTime(Dzien(r, m, d)); }

// Gives a copy of a base record with some fields changed. baza is taken by value, so the shared
// static records stay as they are for the next test. Names are compared without regard to case:
// "Ubezpieczyciel" replaces the base's "ubezpieczyciel" and does not become a second field of that
// name.
Wartosci Zmien(Wartosci baza, const Wartosci& zmiany)
{
    for (const auto& [nazwa, wartosc] : zmiany) {
        bool jest = false;
        for (auto& [n, w] : baza)
            if (UpperName(n) == UpperName(nazwa)) {
                w = wartosc;
                jest = true;
            }
        // A name that the base lacks is added at the end, so a misspelt field in a case would not
        // be reported here; the base value would simply stay in force.
        if (!jest)
            baza.emplace_back(nazwa, wartosc);
    }
    return baza;
}

// Turns name and value pairs into the field list that the checks read. All fields are defined
// first and then filled by index, which relies on Define keeping the order of w. A call such as
// f(*Pola(w)) is valid because the temporary lives until the whole expression ends.
std::unique_ptr<TQelFields> Pola(const Wartosci& w)
{
    auto f = std::make_unique<TQelFields>();
    std::vector<std::pair<std::string, TFieldKind>> defs;
    for (const auto& [n, v] : w)
        defs.emplace_back(n, TFieldKind::fkData);
    f->Define(defs);
    for (std::size_t i = 0; i < w.size(); ++i)
        f->SetValue(static_cast<int>(i), w[i].second, false);
    return f;
}

// A patient for whom no check gives a code; each case changes a field or two. The PESEL fits the
// other fields: 440514 is the birth date, the tenth digit 5 is odd for a man, and the weighted sum
// 102 calls for the check digit 8. The same number ending in 9 is the wrong PESEL used throughout.
const Wartosci& Pacjent()
{
    // Built once on the first call and shared afterwards, so it must never be changed in place;
    // Zmien works on a copy.
    static const Wartosci w = {
        {"Pesel", "44051401458"}, {"DataUrodzenia", Data(1944, 5, 14)}, {"nazwisko", "Kowalski"},
        {"imie", "Jan"},          {"plec", "M"},                        {"typdowodu", "1"},
        {"dowod", ""},            {"ubezpieczyciel", 0},                {"uprawnienie_po", ""},
        {"dok_po_nazwa", ""},     {"dok_po_numer", ""},                 {"klucz", 1},
        {"AdrKodTeryt", "1465011"}, {"MszKodTeryt", ""},                {"KASACHORYCH", "07"},
        {"cudztyp", ""},          {"cudztyp2", ""}};
    return w;
}

// Insurance fields that pass: payer N with its branch, title U, and document type K with a number.
// The dates are empty Variants, which the rules for type K accept. The visit and stay records take
// over the whole set.
const Wartosci& Uprawnienie()
{
    static const Wartosci w = {
        {"dok_ubezp_typ_instytucji", "N"}, {"dok_ubezp_tytul_ubezp", "U"}, {"dok_ubezp_typ_dokum", "K"},
        {"dok_ubezp_oddzial_nfz", "07"},  {"dok_ubezp_gmina", ""},         {"dok_ubezp_gmina_organ", ""},
        {"dok_ubezp_firma_kod", ""},      {"dok_ubezp_firma_akronim", ""}, {"dok_ubezp_firma_CWU", ""},
        {"dok_ubezp_numer", "K123"},      {"dok_ubezp_nazwa", ""},         {"dok_ubezp_podmiot", ""},
        {"dok_ubezp_data_od", Variant()}, {"dok_ubezp_data_do", Variant()}, {"dok_ubezp_data_wyst", Variant()},
        {"dok_ubezp_rodzaj_e", ""},       {"dok_ubezp_zus", ""},           {"dok_ubezp_osw_typ", ""},
        {"dok_ubezp_osw_pdst", ""}};
    return w;
}

// A referral that passes both as a visit's and as a hospital's. Company 50 is the row SetUp adds
// with typ_swd PL, so the length rule for skr_jedn applies to it. With skr_osoba at 0 the doctor
// is given by skr_lek_nr and skr_lek_tp.
const Wartosci& Skierowanie()
{
    static const Wartosci w = {
        {"podstawa", "K"},       {"zgl_tryb", "K"},         {"skr_data", Data(2024, 6, 1)},
        {"skr_firma", 50},       {"skr_firma_regon", "123456789"}, {"skr_zaklad", 0},
        {"skr_osoba", 0},        {"skr_osoba_prawo", ""},   {"skr_osoba_typ_personelu", ""},
        {"skr_osoba_pesel", ""}, {"skr_lek_nr", "1234567"}, {"skr_lek_tp", "LEK"},
        {"skr_jedn", "123"},     {"skr_jedn_VIII", "0001"}};
    return w;
}

// Everything a visit record carries: insurance, referral and its own fields.
Wartosci Wizyta()
{
    // The three parts are joined without looking for equal names, so a field must not appear in
    // more than one of them. Changes by a case go through Zmien afterwards.
    Wartosci w = Uprawnienie();
    for (const auto& p : Skierowanie())
        w.push_back(p);
    // Patient 1, stay 100, visit 1 and unit 10 are the keys of the service row added in SetUp.
    // Changing one of them alone would lose that service and bring in 3001. The visit is at noon
    // on 10 June 2024, the day of the service.
    const Wartosci wlasne = {
        {"pacjent", 1},          {"pobyt", 100},          {"wizyta", 1},
        {"zaklad", 10},          {"prz_data", Variant::FromDateTime(Dzien(2024, 6, 10) + 0.5)},
        {"KodSwiadczMZ", "100"}, {"KodSwiadczMZ3", ""},    {"zKod_VII", "001"},
        {"zKod_NFZ", "N1"},      {"Prz_osoba", 3},         {"Prz_osoba_symbol", "1234567"},
        {"Prz_osoba_typ_personelu", "11"}, {"Prz_osoba_pesel", ""}, {"ChorobaZas1", "J06.9"}};
    for (const auto& p : wlasne)
        w.push_back(p);
    return w;
}

// Both dates are 10 June 2024, the period that the tests pass to the check. Product 1 is the
// contract product stored for 2024, and service 5 has no diagnoses tied to it, so any diagnosis
// goes with it.
const Wartosci& Swiadczenie()
{
    static const Wartosci w = {
        {"produkt", "1"},         {"swiadczenie", 5},        {"ilosc", 1},
        {"ilosc_rozl", 1},        {"data_od", Data(2024, 6, 10)}, {"data_do", Data(2024, 6, 10)},
        {"wyroznik", 1},          {"pacjent", 1},            {"SprawdzanieDeklaracji", ""},
        {"nfz_zgoda_platnika", ""}, {"nfz_zgoda_platnika_typ", ""}, {"WskDatySwiadczenia", ""},
        {"stomatologia_typ", ""},  {"stomatologia_kod", ""}};
    return w;
}

// Keeps a checker working on a real database with a fixed clock, and the smallest set of rows with
// which the base records pass. Tests then add, change or delete rows to bring out single codes.
class TestyNFZBaza : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The provider comes from system_, so the base SetUp has to run before this, and TearDown
        // hands it back the same way. The checker is built last, on a query that already has its
        // provider.
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
        // The clock is a function handed in, here fixed at 09:36 on 15 June 2024. The expected
        // ages and open periods are counted from that day, so they don't shift with the real date.
        testy_ = std::make_unique<TestyNFZ>(query_, [] { return Dzien(2024, 6, 15) + 0.4; });
        Exec("INSERT INTO Pacjenci (klucz, nazwisko, pesel, typdowodu, dowod) VALUES (1, 'Kowalski', "
             "'44051401458', '1', '')");
        // Two issuers that differ in typ_swd: the length of the department code is tested for 50
        // (PL) and not for 51 (ZZ).
        Exec("INSERT INTO Firmy (klucz, nazwa, typ_swd) VALUES (50, 'Przychodnia', 'PL')");
        Exec("INSERT INTO Firmy (klucz, nazwa, typ_swd) VALUES (51, 'Klinika', 'ZZ')");
        Exec("INSERT INTO Zaklady (klucz, nazwa, dane) VALUES (10, 'Poradnia', '')");
        // The same distinguishing value in two contract years. Product 1 suits a service of 2024;
        // product 2 belongs to 2020 and gives 3003.
        Exec("INSERT INTO Produkty_kontraktu (klucz, wyroznik, rok) VALUES (1, 1, 2024)");
        Exec("INSERT INTO Produkty_kontraktu (klucz, wyroznik, rok) VALUES (2, 1, 2020)");
        Exec("INSERT INTO Swiadczenia (klucz) VALUES (5)");
        // The settled service (dokasy T) of the base visit. Without it each visit test would also
        // report 3001.
        Exec("INSERT INTO Swiadczenia_pacjenta (klucz, pacjent, pobyt, wizyta, zaklad, dokasy, produkt, wyroznik, "
             "swiadczenie, ilosc, ilosc_rozl, data_od, data_do) VALUES (1, 1, 100, 1, 10, 'T', 1, 1, 5, 1, 1, "
             "?, ?)",
             {Data(2024, 6, 10), Data(2024, 6, 10)});
        // J06 is stored with the fourth character 9, so "J06.9" is accepted as a complete code
        // while "J06" alone is not.
        Exec("INSERT INTO ICD_10 (rozdzial, kod, kod4, etykieta) VALUES ('X', 'J06', '9', 'Ostre zakażenie')");
    }
    void TearDown() override
    {
        // The checker was built on query_, so it goes first; then the query is closed, and only
        // then is its provider given back.
        testy_.reset();
        query_.Close();
        system_->FreeProvider(provider_);
    }

    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::unique_ptr<TestyNFZ> testy_;
};

// A declaration that passes: its PESEL is the patient's, its list L agrees with ZakladPozTyp, and
// it begins after the birth date. With pobyt_uprawnienia at 0 no stay is looked up for the
// entitlement.
const Wartosci& Deklaracja()
{
    static const Wartosci w = {
        {"lista", "L"},          {"pesel", "44051401458"},  {"opiekun", 3},
        {"OsobySymbol", "1234567"}, {"OsobyPesel", ""},     {"AdrMiejscowosc", "Warszawa"},
        {"AdrDom", "1"},         {"frm_nip", ""},           {"adrpanstwo", ""},
        {"posw_druku_e", ""},    {"umowa_ubezp_ind", ""},   {"PacjentTypDowodu", "1"},
        {"szkola_typ", ""},      {"szkola_typ_plat", ""},   {"szkola_regon", ""},
        {"placowka", 10},        {"KodTechNFZZakladu", "N1"}, {"ZakladPOZ", "T"},
        {"ZakladPozTyp", "L"},   {"AdrKodTeryt", "1465011"}, {"koniec", Variant()},
        {"poczatek", Data(2024, 1, 1)}, {"plec", "M"},     {"DataUrodzenia", Data(1944, 5, 14)},
        {"pobyt_uprawnienia", 0}};
    return w;
}

// Names the base record a case changes and the check it is sent to. The two referral values share
// one base and differ in the hospital flag.
enum class Rekord {
    Pacjent,
    Uprawnienie,
    Dokument,
    SkierowanieWizyty,
    SkierowanieSzpitala,
    Swiadczenie,
    Wizyta,
    Deklaracja
};

// One row: which record, what to change in it, and the codes expected, as a list parted by
// semicolons or empty for none. zmianyPacjenta changes the patient beside the tested record and
// may be left out; for Rekord::Pacjent it has no effect, since zmiany already alters the patient.
struct CheckCase {
    const char* name;
    Rekord rekord;
    Wartosci zmiany;
    const char* kod;
    Wartosci zmianyPacjenta = {};
};

// WithParamInterface is used because TestyNFZBaza already derives from testing::Test.
// TestWithParam would bring in a second Test base and make its members ambiguous.
class Checks : public TestyNFZBaza, public ::testing::WithParamInterface<CheckCase> {
protected:
    // Builds the changed record and sends it to the one check that rekord names. The other records
    // of the call keep their base values, apart from the patient, so a reported code can be put
    // down to the change.
    std::string Sprawdz(Rekord rekord, const Wartosci& zmiany, const Wartosci& zmianyPacjenta)
    {
        auto p = Pola(Zmien(Pacjent(), zmianyPacjenta));
        switch (rekord) {
        case Rekord::Pacjent:
            return testy_->TestNFZPacjenta(*Pola(Zmien(Pacjent(), zmiany)));
        case Rekord::Uprawnienie:
            return testy_->TestNFZUprawnien(*p, *Pola(Zmien(Uprawnienie(), zmiany)));
        case Rekord::Dokument:
            return testy_->TestNFZDokumentuUbezpieczenia(*p, *Pola(Zmien(Uprawnienie(), zmiany)));
        case Rekord::SkierowanieWizyty:
            // The last argument tells a hospital's referral from a visit's. It matters to the
            // codes: an empty podstawa gives 2050 for a visit, while an empty zgl_tryb gives
            // nothing here for a hospital.
            return testy_->TestNFZSkierowania(*Pola(Zmien(Skierowanie(), zmiany)), false);
        case Rekord::SkierowanieSzpitala:
            return testy_->TestNFZSkierowania(*Pola(Zmien(Skierowanie(), zmiany)), true);
        case Rekord::Swiadczenie:
            return testy_->TestNFZSwiadczenia(*Pola(Zmien(Swiadczenie(), zmiany)), "J06.9", Dzien(2024, 6, 10),
                                              Dzien(2024, 6, 10));
        case Rekord::Wizyta:
            return testy_->TestNFZWizyty(*p, *Pola(Zmien(Wizyta(), zmiany)));
        case Rekord::Deklaracja:
            // Stay 900 has a payer and a document type but no number or branch. A declaration
            // reaches it only by naming 900 in pobyt_uprawnienia, as case K1017 does; for the
            // other cases the row makes no difference.
            Exec("INSERT INTO Pobyty (klucz, pacjent, dok_ubezp_typ_instytucji, dok_ubezp_typ_dokum) "
                 "VALUES (900, 1, 'N', 'K')");
            return testy_->TestNFZDeklaracji(*p, *Pola(Zmien(Deklaracja(), zmiany)), Dzien(2024, 6, 15));
        }
        return {};
    }
};

// The tables of single changes rest on this test: a code given by an unchanged base record would
// turn up in every case built on it. When many cases fail together, look here first.
TEST_F(TestyNFZBaza, RecordsThatPassEveryCheckGiveNoCodes)
{
    auto p = Pola(Pacjent());
    EXPECT_EQ(testy_->TestNFZPacjenta(*p), "");
    EXPECT_EQ(testy_->TestNFZUprawnien(*p, *Pola(Uprawnienie())), "");
    EXPECT_EQ(testy_->TestNFZSkierowania(*Pola(Skierowanie()), false), "");
    EXPECT_EQ(testy_->TestNFZSkierowania(*Pola(Skierowanie()), true), "");
    EXPECT_EQ(testy_->TestNFZSwiadczenia(*Pola(Swiadczenie()), "J06.9", Dzien(2024, 6, 10), Dzien(2024, 6, 10)), "");
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "");
    EXPECT_EQ(testy_->TestNFZDeklaracji(*p, *Pola(Deklaracja()), Dzien(2024, 6, 15)), "");
}

// Each fault gives exactly its codes: the expected one and those its change
// necessarily brings along, nothing else.
TEST_P(Checks, ReportTheirCodesAndNoOthers)
{
    const CheckCase& c = GetParam();
    // Turns a list into a set, so order and repetition don't count. Empty elements are skipped,
    // which makes "" an empty set: a case expecting no codes fails as soon as one is given.
    auto set = [](const std::string& list) {
        std::set<std::string> out;
        for (const std::string& k : SplitString(list, ";"))
            if (!Trim(k).empty())
                out.insert(Trim(k));
        return out;
    };
    const std::string kody = Sprawdz(c.rekord, c.zmiany, c.zmianyPacjenta);
    // The whole sets are compared, so an extra code fails the case just as a missing one does. The
    // raw list is printed because the sets hide its order.
    EXPECT_EQ(set(kody), set(c.kod)) << kody;
}

// Where a row expects two codes, the change touches two rules. In K1016 a boy born on 14 April
// 2024 is 62 days old on 15 June, hence 1016, and the base start of 1 January now lies before his
// birth, hence 1019. The rows with NotFor in their names mark where a rule ends. The last three
// show that a visit passes its insurance, referral and services on to their own checks: moved to
// 11 June, it no longer matches the service of 10 June and gives 3007.
INSTANTIATE_TEST_SUITE_P(
    Codes, Checks,
    ::testing::Values(
        CheckCase{"P0001", Rekord::Pacjent, {{"nazwisko", ""}}, "0001"},
        CheckCase{"P0002", Rekord::Pacjent, {{"imie", ""}}, "0002"},
        CheckCase{"P0003", Rekord::Pacjent, {{"DataUrodzenia", Variant()}}, "0003"},
        CheckCase{"P0004", Rekord::Pacjent, {{"Pesel", "44051401459"}}, "0004"},
        CheckCase{"P0005", Rekord::Pacjent, {{"plec", ""}}, "0005"},
        CheckCase{"P0006", Rekord::Pacjent, {{"Pesel", ""}, {"typdowodu", ""}}, "0006"},
        CheckCase{"P0006NotForADocumentTypeWithoutNumber", Rekord::Pacjent, {{"Pesel", ""}}, ""},
        CheckCase{"P0006NotForANumberWithoutDocumentType", Rekord::Pacjent,
                  {{"Pesel", ""}, {"typdowodu", ""}, {"dowod", "ABC123456"}}, ""},
        CheckCase{"P0007", Rekord::Pacjent, {{"Pesel", ""}, {"DataUrodzenia", Data(2024, 3, 1)}}, "0007"},
        CheckCase{"P0010", Rekord::Pacjent, {{"uprawnienie_po", "WE"}}, "0010"},
        CheckCase{"P0010NotWithItsNumber", Rekord::Pacjent, {{"uprawnienie_po", "WE"}, {"dok_po_numer", "123"}}, ""},
        CheckCase{"P0011", Rekord::Pacjent, {{"AdrKodTeryt", "146501"}, {"MszKodTeryt", " 14 "}}, "0011"},
        CheckCase{"P0012", Rekord::Pacjent, {{"KASACHORYCH", "  "}}, "0012"},
        CheckCase{"U2000", Rekord::Uprawnienie, {{"dok_ubezp_typ_dokum", " "}}, "2000;2019"},
        CheckCase{"U2000NotForAPrivatePayer", Rekord::Uprawnienie,
                  {{"dok_ubezp_typ_instytucji", "P"}, {"dok_ubezp_typ_dokum", " "}}, "2019"},
        CheckCase{"U2000NotForTitleRM", Rekord::Uprawnienie, {{"dok_ubezp_tytul_ubezp", "RM"}, {"dok_ubezp_typ_dokum", " "}},
                  ""},
        CheckCase{"U2001", Rekord::Uprawnienie, {{"dok_ubezp_oddzial_nfz", " "}}, "2001"},
        CheckCase{"U2002", Rekord::Uprawnienie, {{"dok_ubezp_typ_instytucji", "G"}, {"dok_ubezp_gmina", "1465011"}},
                  "2002"},
        CheckCase{"U2003", Rekord::Uprawnienie,
                  {{"dok_ubezp_typ_instytucji", "I"}, {"dok_ubezp_firma_kod", "K"}, {"dok_ubezp_firma_CWU", "C"}},
                  "2003"},
        CheckCase{"U2004", Rekord::Uprawnienie, {{"dok_ubezp_typ_instytucji", " "}}, "2004"},
        CheckCase{"D2010", Rekord::Dokument, {{"dok_ubezp_numer", ""}}, "2010"},
        CheckCase{"D2011", Rekord::Dokument,
                  {{"dok_ubezp_typ_dokum", "D"}, {"dok_ubezp_tytul_ubezp", "N"}, {"dok_ubezp_data_do", Data(2024, 1, 1)}},
                  "2011"},
        CheckCase{"D2011WithoutEndDate", Rekord::Dokument,
                  {{"dok_ubezp_typ_dokum", "D"}, {"dok_ubezp_tytul_ubezp", "N"}, {"dok_ubezp_data_od", Data(2024, 1, 1)}},
                  "2011"},
        CheckCase{"D2011Complete", Rekord::Dokument,
                  {{"dok_ubezp_typ_dokum", "D"}, {"dok_ubezp_tytul_ubezp", "N"}, {"dok_ubezp_data_od", Data(2024, 1, 1)},
                   {"dok_ubezp_data_do", Data(2024, 12, 31)}},
                  ""},
        CheckCase{"D2012", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "U"}, {"dok_ubezp_numer", ""}}, "2012"},
        CheckCase{"D2013", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "Z"}, {"dok_ubezp_tytul_ubezp", "UE"}}, "2013;2020"},
        CheckCase{"D2029", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "C"}}, "2029;2019"},
        CheckCase{"D2014", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "B"}, {"dok_ubezp_nazwa", "Urząd"}}, "2014;2019"},
        CheckCase{"D2015", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "P"}, {"dok_ubezp_data_od", Data(2024, 1, 1)}},
                  "2015;2019"},
        CheckCase{"D2016", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "E"}, {"dok_ubezp_rodzaj_e", "E106"}}, "2016;2019"},
        CheckCase{"D2017", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "I"}, {"dok_ubezp_tytul_ubezp", "AL"}}, "2017"},
        CheckCase{"D2021", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "R"}, {"dok_ubezp_nazwa", "123456789"}}, "2021"},
        CheckCase{"D2022", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "U"}, {"dok_ubezp_nazwa", "12-34-56-789"}},
                  "2022"},
        CheckCase{"D2023", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "M"}}, "2023"},
        CheckCase{"D2024", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "G"}, {"dok_ubezp_nazwa", "12345678901"}},
                  "2024"},
        CheckCase{"D2025", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "S"}, {"dok_ubezp_nazwa", "ABC"}}, "2025"},
        CheckCase{"D2026", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "N"}, {"dok_ubezp_podmiot", "Gmina"}}, "2026"},
        CheckCase{"D2027", Rekord::Dokument,
                  {{"dok_ubezp_typ_dokum", "W"}, {"dok_ubezp_tytul_ubezp", "EL"}, {"dok_ubezp_numer", ""}}, "2027"},
        CheckCase{"D2028", Rekord::Dokument, {{"dok_ubezp_typ_dokum", "O"}, {"dok_ubezp_data_wyst", Data(2024, 1, 1)}},
                  "2028"},
        CheckCase{"D2018", Rekord::Dokument, {{"dok_ubezp_typ_instytucji", "G"}, {"dok_ubezp_typ_dokum", ""}}, "2018;2019"},
        CheckCase{"D2018NotForAPrivatePayer", Rekord::Dokument,
                  {{"dok_ubezp_typ_instytucji", "P"}, {"dok_ubezp_typ_dokum", ""}}, "2019"},
        CheckCase{"D2018NotForNfz", Rekord::Dokument, {{"dok_ubezp_typ_instytucji", "N"}, {"dok_ubezp_typ_dokum", ""}},
                  "2019"},
        CheckCase{"D2019", Rekord::Dokument, {{"dok_ubezp_tytul_ubezp", "RP"}}, "2019"},
        CheckCase{"D2020", Rekord::Dokument, {{"dok_ubezp_tytul_ubezp", "UE"}, {"dok_ubezp_typ_dokum", "K"}}, "2020;2019"},
        CheckCase{"S2050", Rekord::SkierowanieWizyty, {{"podstawa", ""}}, "2050;2054"},
        CheckCase{"S2050NotForAHospitalReferral", Rekord::SkierowanieSzpitala, {{"zgl_tryb", ""}}, ""},
        CheckCase{"S2051", Rekord::SkierowanieWizyty, {{"skr_data", Variant()}}, "2051"},
        CheckCase{"S2052", Rekord::SkierowanieSzpitala, {{"skr_firma", 0}}, "2052"},
        CheckCase{"S2053", Rekord::SkierowanieWizyty, {{"skr_firma_regon", " 12345678 "}}, "2053"},
        CheckCase{"S2054", Rekord::SkierowanieWizyty, {{"podstawa", "O"}, {"skr_data", Variant()}, {"skr_zaklad", 4}},
                  "2054"},
        CheckCase{"S2056", Rekord::SkierowanieWizyty, {{"skr_jedn", "12345"}}, "2056"},
        CheckCase{"S2057", Rekord::SkierowanieWizyty, {{"skr_jedn", "12A"}}, "2057"},
        CheckCase{"S2058", Rekord::SkierowanieSzpitala, {{"skr_jedn_VIII", "001"}}, "2058"},
        CheckCase{"S2059", Rekord::SkierowanieWizyty, {{"skr_jedn_VIII", "00A1"}}, "2059"},
        CheckCase{"S2060", Rekord::SkierowanieWizyty,
                  {{"skr_osoba", 7}, {"skr_osoba_typ_personelu", "11"}, {"skr_osoba_pesel", "44051401458"}}, "2060"},
        CheckCase{"S2061", Rekord::SkierowanieWizyty,
                  {{"skr_osoba", 7}, {"skr_osoba_typ_personelu", "11"}, {"skr_osoba_prawo", "1234567"},
                   {"skr_osoba_pesel", "44051401459"}},
                  "2061"},
        CheckCase{"S2062", Rekord::SkierowanieWizyty, {{"skr_lek_tp", ""}}, "2062"},
        CheckCase{"W3002", Rekord::Swiadczenie, {{"produkt", ""}}, "3002"},
        CheckCase{"W3003", Rekord::Swiadczenie, {{"produkt", "2"}}, "3003"},
        CheckCase{"W3004", Rekord::Swiadczenie, {{"SprawdzanieDeklaracji", "L"}}, "3004"},
        CheckCase{"W3005", Rekord::Swiadczenie, {{"wyroznik", "0"}}, "3005"},
        CheckCase{"W3006", Rekord::Swiadczenie, {{"ilosc_rozl", 0}}, "3006"},
        CheckCase{"W3007", Rekord::Swiadczenie, {{"data_do", Data(2024, 6, 11)}}, "3007"},
        CheckCase{"W3008", Rekord::Swiadczenie, {{"nfz_zgoda_platnika_typ", "Z"}}, "3008"},
        CheckCase{"W3009", Rekord::Swiadczenie, {{"stomatologia_typ", "1"}, {"stomatologia_kod", "123"}}, "3009"},
        CheckCase{"W3011", Rekord::Swiadczenie, {{"stomatologia_typ", "2"}, {"stomatologia_kod", "11"}}, "3011"},
        CheckCase{"V4002", Rekord::Wizyta, {{"KodSwiadczMZ", ""}}, "4002"},
        CheckCase{"V4003", Rekord::Wizyta, {{"zKod_VII", ""}}, "4003"},
        CheckCase{"V4004", Rekord::Wizyta, {{"zKod_NFZ", ""}}, "4004"},
        CheckCase{"V4010", Rekord::Wizyta, {{"Prz_osoba", 0}}, "4010"},
        CheckCase{"V4011", Rekord::Wizyta, {{"Prz_osoba_typ_personelu", ""}}, "4011"},
        CheckCase{"V4012", Rekord::Wizyta, {{"Prz_osoba_pesel", "44051401459"}}, "4012"},
        CheckCase{"V4020", Rekord::Wizyta, {{"ChorobaZas1", ""}}, "4020"},
        CheckCase{"V4021", Rekord::Wizyta, {{"ChorobaZas1", "1J0"}}, "4021"},
        CheckCase{"K1001", Rekord::Deklaracja, {{"lista", ""}}, "1001;1014"},
        CheckCase{"K1002", Rekord::Deklaracja, {{"pesel", "02070803628"}}, "1002"},
        CheckCase{"K1002AgainstAnEmptyPatientPesel", Rekord::Deklaracja, {}, "1002", {{"Pesel", ""}}},
        CheckCase{"K1003", Rekord::Deklaracja, {{"opiekun", 0}}, "1003"},
        CheckCase{"K1004", Rekord::Deklaracja, {{"OsobySymbol", ""}}, "1004"},
        CheckCase{"K1005", Rekord::Deklaracja, {{"OsobySymbol", ""}, {"OsobyPesel", "123"}}, "1005"},
        CheckCase{"K1006", Rekord::Deklaracja, {{"AdrDom", " "}}, "1006"},
        CheckCase{"K1007", Rekord::Deklaracja, {{"pesel", "00000000000"}}, "1007", {{"Pesel", ""}}},
        CheckCase{"K1021", Rekord::Deklaracja, {{"pesel", ""}, {"adrpanstwo", "DE"}}, "1021", {{"Pesel", ""}}},
        CheckCase{"K1020", Rekord::Deklaracja, {{"pesel", ""}, {"adrpanstwo", "DEU"}}, "1020;1021",
                  {{"Pesel", ""}, {"cudztyp", "A"}}},
        CheckCase{"K1009", Rekord::Deklaracja, {{"lista", "S"}, {"szkola_typ_plat", "1"}, {"szkola_regon", "1"}},
                  "1009"},
        CheckCase{"K1010", Rekord::Deklaracja, {{"lista", "S"}, {"szkola_typ", "1"}, {"szkola_regon", "1"}}, "1010"},
        CheckCase{"K1011", Rekord::Deklaracja, {{"lista", "S"}, {"szkola_typ", "1"}, {"szkola_typ_plat", "1"}},
                  "1011"},
        CheckCase{"K1012", Rekord::Deklaracja, {{"placowka", 0}}, "1012"},
        CheckCase{"K1013", Rekord::Deklaracja, {{"ZakladPOZ", "N"}}, "1013"},
        CheckCase{"K1014", Rekord::Deklaracja, {{"ZakladPozTyp", "P"}}, "1014"},
        CheckCase{"K1008", Rekord::Deklaracja, {{"KodTechNFZZakladu", ""}}, "1008"},
        CheckCase{"K1015", Rekord::Deklaracja, {{"AdrKodTeryt", " 14650 "}}, "1015"},
        CheckCase{"K1015NotForAForeignAddress", Rekord::Deklaracja, {{"AdrKodTeryt", " 14650 "}, {"adrpanstwo", "DE"}}, ""},
        CheckCase{"K1016", Rekord::Deklaracja, {{"lista", "O"}, {"ZakladPozTyp", "O"}, {"DataUrodzenia", Data(2024, 4, 14)}},
                  "1016;1019"},
        CheckCase{"K1016NotForAGirl", Rekord::Deklaracja,
                  {{"lista", "O"}, {"ZakladPozTyp", "O"}, {"DataUrodzenia", Data(2024, 4, 14)}, {"plec", "K"}}, "1019"},
        CheckCase{"K1018", Rekord::Deklaracja, {{"DataUrodzenia", Variant()}}, "1018"},
        CheckCase{"K1019", Rekord::Deklaracja, {{"poczatek", Data(1940, 1, 1)}}, "1019"},
        CheckCase{"K1017", Rekord::Deklaracja, {{"pobyt_uprawnienia", 900}}, "1017"},
        CheckCase{"VisitTestsItsOwnInsurance", Rekord::Wizyta, {{"dok_ubezp_oddzial_nfz", ""}}, "2001"},
        CheckCase{"VisitTestsItsReferral", Rekord::Wizyta, {{"skr_lek_nr", ""}}, "2062"},
        CheckCase{"VisitTestsItsServicesOnItsDay", Rekord::Wizyta,
                  {{"prz_data", Variant::FromDateTime(Dzien(2024, 6, 11) + 0.3)}}, "3007"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestyNFZBaza, PatientNamedNNNeedsNoFirstNameNorBirthDate)
{
    const std::string k = testy_->TestNFZPacjenta(
        *Pola(Zmien(Pacjent(), {{"nazwisko", "NN"}, {"imie", ""}, {"DataUrodzenia", Variant()}})));
    // The sum is 0 only if neither code occurs. Other codes are left open, as the test concerns
    // these two alone.
    EXPECT_EQ(Ile(k, "0002") + Ile(k, "0003"), 0) << k;
}

TEST_F(TestyNFZBaza, BirthDateMissingAgainstPeselValidity)
{
    // A missing birth date is reported only beside a correct PESEL. With a wrong one, 0004 takes
    // the place of 0003, so the two don't appear together here.
    const std::string bezDaty =
        testy_->TestNFZPacjenta(*Pola(Zmien(Pacjent(), {{"DataUrodzenia", Variant()}})));
    EXPECT_EQ(Ile(bezDaty, "0003"), 1);
    EXPECT_EQ(Ile(bezDaty, "0004"), 0);
    const std::string zlyPesel = testy_->TestNFZPacjenta(
        *Pola(Zmien(Pacjent(), {{"DataUrodzenia", Variant()}, {"Pesel", "44051401459"}})));
    EXPECT_EQ(Ile(zlyPesel, "0003"), 0);
    EXPECT_EQ(Ile(zlyPesel, "0004"), 1);
}

TEST_F(TestyNFZBaza, NewbornUpTo180DaysCountedToTheEndOfLastMonth)
{
    // Today 15 June 2024: the reference day is 31 May 2024.
    const TDateTime odniesienie = Dzien(2024, 5, 31);
    // The birth date is counted back from the reference day, so dni is the age the check should
    // find: 180 gives 3 December 2023 and 181 the day before. typdowodu is emptied because a
    // document type alone would already prevent 0006.
    const auto dziecko = [&](double dni, const char* pesel) {
        return testy_->TestNFZPacjenta(*Pola(Zmien(
            Pacjent(), {{"Pesel", pesel}, {"typdowodu", ""}, {"DataUrodzenia", Variant::FromDateTime(odniesienie - dni)}})));
    };
    // Without PESEL a newborn needs its insurer (0007), an older child its
    // own identity document (0006); a wrong PESEL is reported (0004) only
    // past 180 days.
    EXPECT_EQ(dziecko(180, ""), "0007");
    EXPECT_EQ(dziecko(181, ""), "0006");
    EXPECT_EQ(dziecko(180, "44051401459"), "0007");
    // The string is compared whole, so the order, the PESEL before the missing identifier, is
    // fixed too.
    EXPECT_EQ(dziecko(181, "44051401459"), "0004;0006");
}

// On a declaration a newborn is counted to the day before the check: one
// without PESEL whose insurer is known needs no other identifier (1007).
TEST_F(TestyNFZBaza, DeclarationOfANewbornUpTo180DaysNeedsNoOtherIdentifier)
{
    const TDateTime sprawdzenie = Dzien(2024, 6, 15);
    const auto deklaracja = [&](double dni) {
        // The reference day here is 14 June, not the 31 May of the patient check. An age of 180
        // days thus means a birth on 17 December 2023.
        const Variant urodzony = Variant::FromDateTime(sprawdzenie - 1 - dni);
        // The PESEL is emptied in the patient and in the declaration alike, otherwise the
        // difference would give 1002. Insurer 1 is the row from SetUp with a correct PESEL.
        auto p = Pola(Zmien(Pacjent(), {{"Pesel", ""}, {"DataUrodzenia", urodzony}, {"Ubezpieczyciel", 1}}));
        // The declaration begins on the day of birth, because a start before it would add 1019 and
        // hide the limit being tested.
        return testy_->TestNFZDeklaracji(
            *p, *Pola(Zmien(Deklaracja(), {{"pesel", ""}, {"DataUrodzenia", urodzony}, {"poczatek", urodzony}})),
            sprawdzenie);
    };
    EXPECT_EQ(deklaracja(180), "");
    EXPECT_EQ(deklaracja(181), "1007");
}

TEST_F(TestyNFZBaza, NewbornsInsurerIsReadFromPatients)
{
    // Insurer 2 has a wrong PESEL and no document, so both 0008 and 0009 are due. Insurer 3 has no
    // PESEL but does have a document, which is enough. Insurer 1 from SetUp passes by the PESEL
    // alone.
    Exec("INSERT INTO Pacjenci (klucz, nazwisko, pesel, typdowodu, dowod) VALUES (2, 'Zła', '44051401459', '', '')");
    Exec("INSERT INTO Pacjenci (klucz, nazwisko, pesel, typdowodu, dowod) VALUES (3, 'Dobra', '', '1', 'ABC123')");
    // Born on 1 April 2024, the child is 60 days old on the reference day of 31 May, well within
    // the 180 days in which the insurer is looked at.
    const Wartosci dziecko = Zmien(Pacjent(), {{"Pesel", ""}, {"DataUrodzenia", Data(2024, 4, 1)}});
    const std::string zly = testy_->TestNFZPacjenta(*Pola(Zmien(dziecko, {{"ubezpieczyciel", 2}})));
    EXPECT_EQ(Ile(zly, "0008"), 1) << zly;
    EXPECT_EQ(Ile(zly, "0009"), 1) << zly;
    const std::string zDowodem = testy_->TestNFZPacjenta(*Pola(Zmien(dziecko, {{"ubezpieczyciel", 3}})));
    EXPECT_EQ(zDowodem, "");
    EXPECT_EQ(testy_->TestNFZPacjenta(*Pola(Zmien(dziecko, {{"ubezpieczyciel", 1}}))), "");
}

TEST_F(TestyNFZBaza, EachIncompleteAdditionalEntitlementGives0013)
{
    // Row 1 has its document's name and number and passes. Rows 2 and 3 each lack something, row 3
    // in spite of its name, number and issue date. Row 4 belongs to patient 7 and must not count
    // for patient 1.
    Exec("INSERT INTO Uprawnienia_dodatkowe (klucz, pacjent, uprawnienie_po, dok_po_nazwa, dok_po_numer) "
         "VALUES (1, 1, 'WE', 'Legitymacja', '12')");
    Exec("INSERT INTO Uprawnienia_dodatkowe (klucz, pacjent, uprawnienie_po) VALUES (2, 1, 'IW')");
    Exec("INSERT INTO Uprawnienia_dodatkowe (klucz, pacjent, uprawnienie_po, dok_po_nazwa, dok_po_numer, "
         "dok_po_data_wyst) VALUES (3, 1, 'ZK', 'Leg', '1', ?)",
         {Data(2020, 1, 1)});
    Exec("INSERT INTO Uprawnienia_dodatkowe (klucz, pacjent, uprawnienie_po) VALUES (4, 7, 'IW')");
    // The code is repeated for each faulty row. Comparing the string, not a set, is what makes the
    // count visible.
    EXPECT_EQ(testy_->TestNFZPacjenta(*Pola(Pacjent())), "0013;0013");
    // A record without `klucz` names the patient by `pacjent`.
    Wartosci bezKlucza;
    // The field has to be absent and not merely empty, and Zmien can't remove fields, so the
    // record is copied without it.
    for (const auto& p : Pacjent())
        if (p.first != "klucz")
            bezKlucza.push_back(p);
    bezKlucza.emplace_back("pacjent", 7);
    EXPECT_EQ(testy_->TestNFZPacjenta(*Pola(bezKlucza)), "0013");
}

TEST_F(TestyNFZBaza, DocumentRulesStopAtTheFirstAndNipOnlyWhenGiven)
{
    auto p = Pola(Pacjent());
    // U with no number: 2012 only, not 2022, even with a wrong NIP.
    EXPECT_EQ(Ile(testy_->TestNFZDokumentuUbezpieczenia(
                      *p, *Pola(Zmien(Uprawnienie(), {{"dok_ubezp_typ_dokum", "U"}, {"dok_ubezp_numer", ""},
                                                      {"dok_ubezp_nazwa", "1"}}))),
                  "2022"),
              0);
    // R without a name: no NIP code.
    EXPECT_EQ(testy_->TestNFZDokumentuUbezpieczenia(*p, *Pola(Zmien(Uprawnienie(), {{"dok_ubezp_typ_dokum", "R"}}))),
              "");
    // Hyphens in the number don't matter: this one has ten digits without them and passes, while
    // the one in case D2022 has nine and is reported.
    EXPECT_EQ(testy_->TestNFZDokumentuUbezpieczenia(
                  *p, *Pola(Zmien(Uprawnienie(), {{"dok_ubezp_typ_dokum", "R"}, {"dok_ubezp_nazwa", "123-456-78-90"}}))),
              "");
    // Title UE with type K: 2019 once, and 2020 for a patient whose document is not "3".
    EXPECT_EQ(testy_->TestNFZDokumentuUbezpieczenia(*p, *Pola(Zmien(Uprawnienie(), {{"dok_ubezp_tytul_ubezp", "UE"}}))),
              "2020;2019");
    // Document type 3 of the patient takes away 2020 alone; 2019 concerns the title against the
    // document K and stays.
    EXPECT_EQ(testy_->TestNFZDokumentuUbezpieczenia(*Pola(Zmien(Pacjent(), {{"typdowodu", "3"}})),
                                                    *Pola(Zmien(Uprawnienie(), {{"dok_ubezp_tytul_ubezp", "UE"}}))),
              "2019");
}

TEST_F(TestyNFZBaza, DepartmentCodeLengthOnlyForPolishIssuers)
{
    auto sk = [&](const Wartosci& z) { return testy_->TestNFZSkierowania(*Pola(Zmien(Skierowanie(), z)), false); };
    // Two separate rules meet here. Five characters are too long for company 50 but accepted for
    // 51, while a letter in the code is refused for both.
    EXPECT_EQ(sk({{"skr_jedn", "12345"}}), "2056");
    EXPECT_EQ(sk({{"skr_jedn", "12345"}, {"skr_firma", 51}}), "");
    EXPECT_EQ(sk({{"skr_jedn", "12A"}, {"skr_firma", 51}}), "2057");
    EXPECT_EQ(sk({{"skr_jedn", "12A"}}), "2057");
}

TEST_F(TestyNFZBaza, ServiceChecksAgainstDiagnosesAndDeclarations)
{
    // Tests one service with changed fields on 10 June 2024. The diagnosis has a default because
    // most of the calls below are about other rules.
    auto sw = [&](const Wartosci& z, const std::string& rozp = "J06.9") {
        return testy_->TestNFZSwiadczenia(*Pola(Zmien(Swiadczenie(), z)), rozp, Dzien(2024, 6, 10), Dzien(2024, 6, 10));
    };
    // Diagnoses bind a service only once it has rows in this table. Service 5 has none and accepts
    // J06.9; service 6 has two, and a diagnosis that matches neither gives 3010.
    Exec("INSERT INTO Swiadczenia_icd_10 (swiadczenie, rozpoznanie) VALUES (6, 'J06')");
    Exec("INSERT INTO Swiadczenia_icd_10 (swiadczenie, rozpoznanie) VALUES (6, 'A01.12')");
    // Short codes are compared by category, long ones whole.
    EXPECT_EQ(sw({{"swiadczenie", 6}}, "J06.9"), "3010");
    EXPECT_EQ(sw({{"swiadczenie", 6}}, "J06"), "");
    EXPECT_EQ(sw({{"swiadczenie", 6}}, " J06.1 "), "3010");
    EXPECT_EQ(sw({{"swiadczenie", 6}}, "A01.12"), "");
    // Dates are not tested when the unit says so.
    EXPECT_EQ(sw({{"data_do", Data(2024, 6, 11)}, {"WskDatySwiadczenia", "T"}}), "");
    EXPECT_EQ(sw({{"stomatologia_typ", "1"}, {"stomatologia_kod", "L"}}), "3011");
    EXPECT_EQ(sw({{"stomatologia_typ", "2"}, {"stomatologia_kod", "P"}}), "");
    EXPECT_EQ(sw({{"nfz_zgoda_platnika_typ", "Z"}, {"nfz_zgoda_platnika", "Z/1"}}), "");
    // A current, correct declaration of the patient's PESEL on the list.
    Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, pesel, poczatek, koniec) "
         "VALUES (1, 1, 1, 'L', '44051401458', ?, NULL)",
         {Data(2024, 1, 1)});
    // The field names the list on which a declaration is needed. L is found and P is not, hence
    // 3004 for P. X asks for no declaration at all.
    EXPECT_EQ(sw({{"SprawdzanieDeklaracji", "L"}}), "");
    EXPECT_EQ(sw({{"SprawdzanieDeklaracji", "X"}}), "");
    EXPECT_EQ(sw({{"SprawdzanieDeklaracji", "P"}}), "3004");
    // Ended before the service, with the error list set, or begun after it.
    Exec("UPDATE DeklaracjeNFZ SET koniec = ? WHERE numer = 1 AND wersja = 1", {Data(2024, 6, 1)});
    // The declaration ended on 1 June, nine days before the service, and no other version exists
    // yet.
    EXPECT_EQ(sw({{"SprawdzanieDeklaracji", "L"}}), "3004");
    // A later version still running keeps it current.
    Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, pesel, poczatek, koniec) "
         "VALUES (1, 2, 1, 'L', '44051401458', ?, NULL)",
         {Data(2024, 6, 2)});
    // Version 2 of the same number runs from 2 June without an end and so covers 10 June, although
    // version 1 has ended.
    EXPECT_EQ(sw({{"SprawdzanieDeklaracji", "L"}}), "");
    // Without a WHERE clause both versions get an error list, so neither can stand in for the
    // other.
    Exec("UPDATE DeklaracjeNFZ SET bledy_nfz = '1002'");
    EXPECT_EQ(sw({{"SprawdzanieDeklaracji", "L"}}), "3004");
}

TEST_F(TestyNFZBaza, FullPayerVisitGivesOnly4001)
{
    // The empty surname and the empty zKod_VII would give 0001 and 4003 on their own. Getting 4001
    // alone shows that this payer ends the check before any other rule. The upper-case field name
    // still replaces the base field, through Zmien.
    EXPECT_EQ(testy_->TestNFZWizyty(*Pola(Zmien(Pacjent(), {{"nazwisko", ""}})),
                                    *Pola(Zmien(Wizyta(), {{"DOK_UBEZP_TYP_INSTYTUCJI", "P"}, {"zKod_VII", ""}}))),
              "4001");
}

TEST_F(TestyNFZBaza, VisitEntitlementRowsReplaceItsOwnFields)
{
    // The first row has no branch and gives 2001. The second has payer G without a commune, giving
    // 2002, and document U without a number, giving 2012.
    Exec("INSERT INTO Uprawnienia (pobyt, wizyta, lp, numer, pacjent, dok_ubezp_typ_instytucji, "
         "dok_ubezp_tytul_ubezp, dok_ubezp_typ_dokum, dok_ubezp_numer) VALUES (100, 1, 1, 1, 1, 'N', 'U', 'K', 'A')");
    Exec("INSERT INTO Uprawnienia (pobyt, wizyta, lp, numer, pacjent, dok_ubezp_typ_instytucji, "
         "dok_ubezp_tytul_ubezp, dok_ubezp_typ_dokum, dok_ubezp_oddzial_nfz) VALUES (100, 1, 2, 2, 1, 'G', 'U', 'U', '07')");
    auto p = Pola(Pacjent());
    // The visit's own (broken) fields are not tested once rows exist; the
    // rows' codes come in row order.
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Zmien(Wizyta(), {{"dok_ubezp_oddzial_nfz", ""}}))), "2001;2002;2012");
}

TEST_F(TestyNFZBaza, VisitServicesCodesOnceAndMissingServices)
{
    // Rows 2 and 3 have the same fault, a distinguishing value of 0, while the row from SetUp is
    // correct. The visit reports 3005 once, unlike 0013, which is repeated for each row.
    Exec("INSERT INTO Swiadczenia_pacjenta (klucz, pacjent, pobyt, wizyta, zaklad, dokasy, produkt, wyroznik, "
         "swiadczenie, ilosc, ilosc_rozl, data_od, data_do) VALUES (2, 1, 100, 1, 10, 'T', 1, 0, 5, 1, 1, ?, ?)",
         {Data(2024, 6, 10), Data(2024, 6, 10)});
    Exec("INSERT INTO Swiadczenia_pacjenta (klucz, pacjent, pobyt, wizyta, zaklad, dokasy, produkt, wyroznik, "
         "swiadczenie, ilosc, ilosc_rozl, data_od, data_do) VALUES (3, 1, 100, 1, 10, 'T', 1, 0, 5, 1, 1, ?, ?)",
         {Data(2024, 6, 10), Data(2024, 6, 10)});
    // Not settled, or of another visit: not tested.
    Exec("INSERT INTO Swiadczenia_pacjenta (klucz, pacjent, pobyt, wizyta, zaklad, dokasy, produkt, wyroznik, "
         "swiadczenie, ilosc, ilosc_rozl) VALUES (4, 1, 100, 1, 10, 'N', NULL, 0, 5, 0, 0)");
    Exec("INSERT INTO Swiadczenia_pacjenta (klucz, pacjent, pobyt, wizyta, zaklad, dokasy, produkt, wyroznik, "
         "swiadczenie, ilosc, ilosc_rozl) VALUES (5, 1, 100, 2, 10, 'T', NULL, 0, 5, 0, 0)");
    auto p = Pola(Pacjent());
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "3005");
    // Row 5 of visit 2 is still there, so 3001 also shows that another visit's services don't
    // count for this one.
    Exec("DELETE FROM Swiadczenia_pacjenta WHERE wizyta = 1");
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "3001");
}

TEST_F(TestyNFZBaza, UnitRequiringReferralGives4024)
{
    // dane holds settings as INI text, with the key in its section on a line of its own. SetUp
    // leaves it empty, so no other visit test has this requirement.
    Exec("UPDATE Zaklady SET dane = ? WHERE klucz = 10", {Variant("[Domyslne]\nSkierowanieWymagalne=T")});
    auto p = Pola(Pacjent());
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "");
    // The base visit has podstawa K and passes in spite of the requirement. With 7 the visit no
    // longer counts as referred, which gives 4024, and the referral data still filled in bring
    // 2054 as well.
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Zmien(Wizyta(), {{"podstawa", "7"}}))), "4024;2054");
}

TEST_F(TestyNFZBaza, VisitDuringAHospitalStayGives4101)
{
    // Admitted at noon on 1 June and not discharged, so the stay covers the visit of 10 June.
    Exec("INSERT INTO DaneRuchuSzpitalnego (klucz, pobyt, pacjent, prz_data, wyp_data) VALUES (1, 200, 1, ?, "
         "NULL)",
         {Variant::FromDateTime(Dzien(2024, 6, 1) + 0.5)});
    // An open stay of patient 9 over the same days. It remains in the table to the end, so the
    // empty results below also prove that stays are matched by patient.
    Exec("INSERT INTO DaneRuchuSzpitalnego (klucz, pobyt, pacjent, prz_data, wyp_data) VALUES (2, 201, 9, ?, "
         "NULL)",
         {Data(2024, 6, 1)});
    auto p = Pola(Pacjent());
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "4101");
    Exec("UPDATE DaneRuchuSzpitalnego SET anulowano = 'T' WHERE klucz = 1");
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "");
    // The cancellation is taken back in the same statement, so the discharge on 9 June, a day
    // before the visit, is now the sole reason for the empty result.
    Exec("UPDATE DaneRuchuSzpitalnego SET anulowano = NULL, wyp_data = ? WHERE klucz = 1", {Data(2024, 6, 9)});
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "");
}

TEST_F(TestyNFZBaza, RegistrationVariantReports4022WithoutNfzProcedure)
{
    auto p = Pola(Pacjent());
    // A public switch of the checker, off in the other visit tests. It has to be set before the
    // call, and it stays set on this object until changed.
    testy_->WariantRejestracji = true;
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "4022");
    Exec("INSERT INTO Procedury (klucz, nazwa, nfz, aktywna, typ) VALUES (1, 'Porada', 'T', 'T', 'Z')");
    // The row ties the procedure to the visit by patient, stay, visit and unit, and is settled.
    // Together with the procedure's nfz mark this meets the rule.
    Exec("INSERT INTO Historia (klucz, pacjent, pobyt, wizyta, zaklad, procedura, dokasy) VALUES (1, 1, 100, 1, 10, "
         "1, 'T')");
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "");
    // The switch goes off before the procedure is removed, so the last call has the same data as
    // the first and differs in the switch alone.
    testy_->WariantRejestracji = false;
    Exec("DELETE FROM Historia");
    EXPECT_EQ(testy_->TestNFZWizyty(*p, *Pola(Wizyta())), "");
}

TEST_F(TestyNFZBaza, MissingFieldIsAProgrammingError)
{
    // The field is left out altogether. An empty zKod_NFZ is a fault in the data and gives 4004; a
    // field the query never supplied is an error thrown to the caller.
    Wartosci bez;
    for (const auto& f : Wizyta())
        if (f.first != "zKod_NFZ")
            bez.push_back(f);
    try {
        testy_->TestNFZWizyty(*Pola(Pacjent()), *Pola(bez));
        // FAIL records the failure and leaves the test, so a check that returns normally can't
        // pass unnoticed.
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Brak pola zKod_NFZ");
    }
}

TEST_F(TestyNFZBaza, DeclarationReadsCarerAndFacilityWhenNotJoined)
{
    // Person 3 is the opiekun of the base declaration and unit 10 its placowka. With the five
    // joined fields gone, their values must be read by these two keys.
    Exec("INSERT INTO Osoby (klucz, nazwisko, symbol, pesel) VALUES (3, 'Lekarz', '', '44051401459')");
    Exec("UPDATE Zaklady SET poz = 'T', poz_typ = 'P', kod_oddz_nfz = '' WHERE klucz = 10");
    Wartosci d;
    for (const auto& f : Deklaracja())
        if (f.first != "OsobySymbol" && f.first != "OsobyPesel" && f.first != "KodTechNFZZakladu" &&
            f.first != "ZakladPOZ" && f.first != "ZakladPozTyp")
            d.push_back(f);
    // The carer's empty symbol and wrong PESEL give 1005, the unit's type P against list L gives
    // 1014, and its empty branch code gives 1008. poz is T, so 1013 stays out.
    EXPECT_EQ(testy_->TestNFZDeklaracji(*Pola(Pacjent()), *Pola(d), Dzien(2024, 6, 15)), "1005;1014;1008");
}

TEST_F(TestyNFZBaza, MidwifeDeclarationForABoyFromThe62ndDay)
{
    auto p = Pola(Pacjent());
    // Makes a midwife's declaration for a boy; the sex M comes from the base. It starts on the day
    // of birth to keep 1019 out. A koniec of 0 stands for no end and becomes an empty Variant.
    const auto dk = [&](TDateTime urodzony, TDateTime koniec) {
        return testy_->TestNFZDeklaracji(
            *p,
            *Pola(Zmien(Deklaracja(), {{"lista", "O"}, {"ZakladPozTyp", "O"}, {"poczatek", Variant::FromDateTime(urodzony)},
                                       {"DataUrodzenia", Variant::FromDateTime(urodzony)},
                                       {"koniec", koniec == 0 ? Variant() : Variant::FromDateTime(koniec)}})),
            Dzien(2024, 6, 15));
    };
    EXPECT_EQ(dk(Dzien(2024, 6, 15) - 62, 0), "1016");
    EXPECT_EQ(dk(Dzien(2024, 6, 15) - 61, 0), "");
    // A later end of the declaration is the reference day.
    EXPECT_EQ(dk(Dzien(2024, 6, 15) - 61, Dzien(2024, 6, 16)), "1016");
}

// ---- hospital stays ---------------------------------------------------------

Wartosci Pobyt()
{
    // Joins insurance, referral and the stay's own fields as Wizyta does, again without looking
    // for repeated names. The two ICF fields hold several codes, one to a line, and are empty
    // here, so no ICF rule applies until a case fills them.
    Wartosci w = Uprawnienie();
    for (const auto& p : Skierowanie())
        w.push_back(p);
    const Wartosci wlasne = {{"zgl_zaklad", 10},           {"zgl_osoba", 3},        {"OsobySymbol", "1234567"},
                             {"OsobyTypPersonelu", "11"}, {"OsobyPesel", ""},       {"ICF_ROZP", ""},
                             {"ICF_ZAK", ""}};
    for (const auto& p : wlasne)
        w.push_back(p);
    return w;
}

// The ward record that passes. A01 is a complete code thanks to the row StayChecks adds to ICD_10.
// The tumour fields are all empty, because a group filled in part gives 5205.
const Wartosci& RuchOddzialowy()
{
    static const Wartosci w = {
        {"KodSwiadczMZ", "100"}, {"KodSwiadczMZ3", ""}, {"ChorobaZas1", "A01"}, {"ChorobaWsp1", ""},
        {"ChorobaWsp2", ""},     {"ChorobaWsp3", ""},   {"nwt_tis", ""},        {"nwt_tumor", ""},
        {"nwt_nodules", ""},     {"nwt_metastases", ""}, {"nwt_stopien", ""},   {"nwt_i_nazwa", ""},
        {"nwt_i_wynik", ""},     {"nwt_i_stadium", ""}};
    return w;
}

// Stay 300 lasts from 09:36 on 1 June to noon on 10 June 2024. The ward, service and entitlement
// rows of the stay tests are dated against these two moments.
const Wartosci& RuchSzpitalny()
{
    static const Wartosci w = {{"pacjent", 1},
                               {"pobyt", 300},
                               {"prz_data", Variant::FromDateTime(Dzien(2024, 6, 1) + 0.4)},
                               {"wyp_data", Variant::FromDateTime(Dzien(2024, 6, 10) + 0.5)},
                               {"wyp_tryb", "1"},
                               {"PrzZgonu1", ""}};
    return w;
}

// The changes are kept apart for the three records a stay is tested from, as each is altered on
// its own base. kod is one code, not a list.
struct StayCase {
    const char* name;
    Wartosci pobyt, oddzial, ruch;
    const char* kod;
};

class StayChecks : public TestyNFZBaza, public ::testing::WithParamInterface<StayCase> {
protected:
    // Adds what a stay needs beyond the visit data: a register number for admission unit 10, a
    // ward with its codes, the stay's movement through that ward and a settled service there. Each
    // of them keeps a code out of the base result.
    void SetUp() override
    {
        TestyNFZBaza::SetUp();
        Exec("UPDATE Zaklady SET numerksiegi = 5 WHERE klucz = 10");
        Exec("INSERT INTO Zaklady (klucz, nazwa, nrjednostki, kod_oddz_nfz) VALUES (11, 'Oddział', '001', 'N1')");
        Exec("INSERT INTO RuchOddzialowy (pobyt, wizyta, zaklad, prz_data) VALUES (300, 1, 11, ?)",
             {Data(2024, 6, 1)});
        // The service runs from 2 to 9 June, inside the stay. A discharge moved to 8 June leaves
        // its last day outside and gives 3007.
        Exec("INSERT INTO Swiadczenia_pacjenta (klucz, pacjent, pobyt, wizyta, zaklad, dokasy, produkt, wyroznik, "
             "swiadczenie, ilosc, ilosc_rozl, data_od, data_do) VALUES (30, 1, 300, 1, 11, 'T', 1, 1, 5, 1, 1, "
             "?, ?)",
             {Data(2024, 6, 2), Data(2024, 6, 9)});
        // No fourth character is stored, so A01 is a whole code as it stands, unlike J06.
        Exec("INSERT INTO ICD_10 (rozdzial, kod, kod4, etykieta) VALUES ('I', 'A01', NULL, 'Dur')");
    }
    std::string Sprawdz(const Wartosci& pobyt, const Wartosci& oddzial, const Wartosci& ruch)
    {
        return testy_->TestNFZPobytu(*Pola(Pacjent()), *Pola(Zmien(Pobyt(), pobyt)),
                                     *Pola(Zmien(RuchOddzialowy(), oddzial)), *Pola(Zmien(RuchSzpitalny(), ruch)));
    }
    // Adds an entitlement row of stay 300 that has no fault of its own, so that only its period
    // matters. wizyta is 0, since the row belongs to the stay and not to a visit. A do_ of 0
    // leaves the end open. Inside this class the name hides the free function that gives the base
    // insurance record.
    void Uprawnienie(int numer, TDateTime od, TDateTime do_)
    {
        Exec("INSERT INTO Uprawnienia (pobyt, wizyta, lp, numer, pacjent, dok_ubezp_typ_instytucji, "
             "dok_ubezp_tytul_ubezp, dok_ubezp_typ_dokum, dok_ubezp_numer, dok_ubezp_oddzial_nfz, dok_ubezp_poczatek, "
             "dok_ubezp_koniec) VALUES (300, 0, ?, ?, 1, 'N', 'U', 'K', 'A', '07', ?, ?)",
             {Variant(numer), Variant(numer), Variant::FromDateTime(od), do_ == 0 ? Variant() : Variant::FromDateTime(do_)});
    }
};

TEST_F(StayChecks, StayThatPassesEveryCheckGivesNoCodes)
{
    EXPECT_EQ(Sprawdz({}, {}, {}), "");
}

TEST_P(StayChecks, ReportTheirCode)
{
    const StayCase& c = GetParam();
    const std::string kody = Sprawdz(c.pobyt, c.oddzial, c.ruch);
    // Asks only that the code be among those given, since one change to a stay can bring others
    // along: the data of S5201 also give 5203. The exact lists are compared in the tests further
    // down.
    EXPECT_GE(Ile(kody, c.kod), 1) << kody;
}

// An empty pair of braces leaves that record at its base. Some rows depend on the fixture's dates
// and rows: S5019 discharges at 07:12 on the day of an admission at 09:36, S5009 names unit 12,
// which is never added, and S5005 uses J06, which is incomplete without its fourth character.
INSTANTIATE_TEST_SUITE_P(
    Codes, StayChecks,
    ::testing::Values(StayCase{"S5002", {}, {{"KodSwiadczMZ", ""}}, {}, "5002"},
                      StayCase{"S5009", {{"zgl_zaklad", 12}}, {}, {}, "5009"},
                      StayCase{"S5010", {{"zgl_tryb", ""}}, {}, {}, "5010"},
                      StayCase{"S5011", {}, {}, {{"wyp_tryb", ""}}, "5011"},
                      StayCase{"S5019", {}, {}, {{"wyp_data", Variant::FromDateTime(Dzien(2024, 6, 1) + 0.3)}}, "5019"},
                      StayCase{"S5012", {{"zgl_osoba", 0}}, {}, {}, "5012"},
                      StayCase{"S5013", {{"OsobySymbol", ""}}, {}, {}, "5013"},
                      StayCase{"S5014", {{"OsobyPesel", "1"}}, {}, {}, "5014"},
                      StayCase{"S5004", {}, {{"ChorobaZas1", " "}}, {}, "5004"},
                      StayCase{"S5005", {}, {{"ChorobaZas1", "J06"}}, {}, "5005"},
                      StayCase{"S5015", {}, {{"ChorobaWsp2", "J06"}}, {}, "5015"},
                      StayCase{"S5016", {}, {}, {{"wyp_tryb", "9"}, {"PrzZgonu1", "J06"}}, "5016"},
                      StayCase{"S5017", {}, {}, {{"wyp_tryb", "9"}}, "5017"},
                      StayCase{"S5018", {}, {}, {{"PrzZgonu1", "A01"}}, "5018"},
                      StayCase{"S5101", {{"zgl_tryb", "D"}}, {}, {}, "5101"},
                      StayCase{"StayTestsItsReferral", {{"skr_data", Variant()}}, {}, {}, "2051"},
                      StayCase{"StayTestsItsInsurance", {{"dok_ubezp_oddzial_nfz", ""}}, {}, {}, "2001"},
                      StayCase{"StayTestsItsServicesInItsPeriod",
                               {},
                               {},
                               {{"wyp_data", Variant::FromDateTime(Dzien(2024, 6, 8) + 0.5)}},
                               "3007"},
                      StayCase{"S5201", {{"ICF_ROZP", "b110.1\ns710"}, {"ICF_ZAK", "b110.2\ns710.3"}}, {}, {}, "5201"},
                      StayCase{"S5202", {{"ICF_ROZP", "b110.1"}, {"ICF_ZAK", "b110"}}, {}, {}, "5202"},
                      StayCase{"S5203", {{"ICF_ROZP", "b110.1\ns710.1"}, {"ICF_ZAK", "b110.2\ns720.3"}}, {}, {}, "5203"},
                      StayCase{"S5205", {}, {{"nwt_tumor", "T1"}}, {}, "5205"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StayChecks, FullPayerStayGivesOnly5001)
{
    // The admission mode and the ward's code are emptied too, which alone would give 5010 and
    // 5002. The payer P ends the check before either is reached.
    EXPECT_EQ(Sprawdz({{"DOK_UBEZP_TYP_INSTYTUCJI", "P"}, {"zgl_tryb", ""}}, {{"KodSwiadczMZ", ""}}, {}), "5001");
}

TEST_F(StayChecks, EntitlementPeriodsMustCoverTheStay)
{
    // The first period ends on 5 June and the second starts on the 6th, so whole days that follow
    // each other leave no gap. Starting the second on the 7th leaves 6 June uncovered.
    Uprawnienie(1, Dzien(2024, 6, 1), Dzien(2024, 6, 5));
    Uprawnienie(2, Dzien(2024, 6, 6), Dzien(2024, 6, 10));
    EXPECT_EQ(Sprawdz({}, {}, {}), "");
    Exec("UPDATE Uprawnienia SET dok_ubezp_poczatek = ? WHERE numer = 2", {Data(2024, 6, 7)});
    EXPECT_EQ(Sprawdz({}, {}, {}), "5003");
}

TEST_F(StayChecks, OpenStayIsCoveredUpToToday)
{
    Uprawnienie(1, Dzien(2024, 6, 1), Dzien(2024, 6, 10));
    // The stay has no discharge, so it must be covered up to the fixed today, 15 June. An end on
    // the 14th is one day short; an open end covers it.
    Uprawnienie(2, Dzien(2024, 6, 11), Dzien(2024, 6, 14));
    EXPECT_EQ(Sprawdz({}, {}, {{"wyp_data", Variant()}}), "5003");
    Exec("UPDATE Uprawnienia SET dok_ubezp_koniec = NULL WHERE numer = 2");
    EXPECT_EQ(Sprawdz({}, {}, {{"wyp_data", Variant()}}), "");
}

TEST_F(StayChecks, FirstEntitlementAfterAdmissionAndLaterRowsNotTested)
{
    // The entitlement starts on 2 June, a day after the admission, which gives 5003. Its missing
    // branch gives 2001 as well, so finding a gap doesn't spare the row its own test.
    Uprawnienie(1, Dzien(2024, 6, 2), Dzien(2024, 6, 10));
    Exec("UPDATE Uprawnienia SET dok_ubezp_oddzial_nfz = NULL");
    // The gap shows at the first row, which is still tested.
    EXPECT_EQ(Sprawdz({}, {}, {}), "2001;5003");
    // Row 1 now starts with the stay but ends on 3 June, and row 2 starts on the 5th, so the gap
    // is 4 June. Row 1 still has no branch and keeps giving 2001.
    Exec("UPDATE Uprawnienia SET dok_ubezp_poczatek = ?, dok_ubezp_koniec = ?", {Data(2024, 6, 1), Data(2024, 6, 3)});
    Uprawnienie(2, Dzien(2024, 6, 5), Dzien(2024, 6, 10));
    Uprawnienie(3, Dzien(2024, 6, 11), Dzien(2024, 6, 12));
    Exec("UPDATE Uprawnienia SET dok_ubezp_oddzial_nfz = NULL WHERE numer = 3");
    EXPECT_EQ(Sprawdz({}, {}, {}), "2001;5003");
}

TEST_F(StayChecks, IcfLinesAndTumourGroups)
{
    // "s710" has no point and so no category. That is a fault of form, 5201, and it also leaves
    // nothing for "s710.3" to agree with, hence 5203.
    EXPECT_EQ(Sprawdz({{"ICF_ROZP", "b110.1\ns710"}, {"ICF_ZAK", "b110.2\ns710.3"}}, {}, {}), "5201;5203");
    // The two texts end their lines differently, CR LF and LF, and are still compared line by
    // line. b110.1 and b110.2 agree because only the categories count.
    EXPECT_EQ(Sprawdz({{"ICF_ROZP", "b110.1\r\ns710.1"}, {"ICF_ZAK", "b110.2\ns710.3"}}, {}, {}), "");
    // The two fields are accepted one at a time, as the next lines show, and refused together.
    EXPECT_EQ(Sprawdz({}, {{"nwt_tis", "T"}, {"nwt_stopien", "2"}}, {}), "5205");
    EXPECT_EQ(Sprawdz({}, {{"nwt_stopien", "2"}}, {}), "");
    EXPECT_EQ(Sprawdz({}, {{"nwt_tis", "T"}}, {}), "");
    EXPECT_EQ(Sprawdz({}, {{"nwt_tumor", "1"}, {"nwt_nodules", "0"}, {"nwt_metastases", "0"}, {"nwt_tis", "N"}}, {}),
              "");
    // The three nwt_i fields go together: all filled or all empty passes, two of the three give
    // 5205.
    EXPECT_EQ(Sprawdz({}, {{"nwt_i_nazwa", "A"}, {"nwt_i_wynik", "B"}, {"nwt_i_stadium", "C"}}, {}), "");
    EXPECT_EQ(Sprawdz({}, {{"nwt_i_nazwa", "A"}, {"nwt_i_wynik", "B"}}, {}), "5205");
}

TEST_F(StayChecks, WardsProceduresServicesAndVisits)
{
    // Ward 11 is reached through the stay's row in RuchOddzialowy. Each of the two emptied codes
    // has an error of its own.
    Exec("UPDATE Zaklady SET nrjednostki = '', kod_oddz_nfz = '' WHERE klucz = 11");
    EXPECT_EQ(Sprawdz({}, {}, {}), "5020;5021");
    Exec("UPDATE Zaklady SET nrjednostki = '001', kod_oddz_nfz = 'N1' WHERE klucz = 11");
    Exec("INSERT INTO Procedury (klucz, nazwa, nfz, aktywna, typ) VALUES (1, 'Zabieg', 'T', NULL, 'Z')");
    Exec("INSERT INTO Osoby (klucz, nazwisko, symbol, typ_personelu, grupa) VALUES (4, 'Chirurg', '', '11', 'L')");
    // The procedure is dated 11 June, the day after the discharge, and was done by a person with
    // neither symbol nor PESEL. These two faults give the two codes.
    Exec("INSERT INTO Historia (klucz, pacjent, pobyt, zaklad, procedura, dokasy, osoba, data) VALUES (1, 1, 300, 11, "
         "1, 'T', 4, ?)",
         {Data(2024, 6, 11)});
    EXPECT_EQ(Sprawdz({}, {}, {}), "5007;5204");
    Exec("DELETE FROM Historia");
    Exec("DELETE FROM Swiadczenia_pacjenta WHERE pobyt = 300");
    EXPECT_EQ(Sprawdz({}, {}, {}), "5008");
    // The stay has no procedure now, which matters only with the switch on: 5006 then joins the
    // 5008 for the missing services.
    testy_->WariantRejestracji = true;
    EXPECT_EQ(Sprawdz({}, {}, {}), "5006;5008");
    testy_->WariantRejestracji = false;
    // An outpatient visit on 5 June, during the stay, but of patient 9, so it changes nothing.
    // Given to patient 1 below, the same row brings 4101, the code that a visit reports from its
    // own side.
    Exec("INSERT INTO RuchPrzychodni (id_nfz, pobyt, wizyta, pacjent, zaklad, rok, numer, prz_data) VALUES (1, 400, 1, "
         "9, 10, 2024, 1, ?)",
         {Data(2024, 6, 5)});
    EXPECT_EQ(Sprawdz({}, {}, {}), "5008");
    Exec("UPDATE RuchPrzychodni SET pacjent = 1");
    EXPECT_EQ(Sprawdz({}, {}, {}), "5008;4101");
}

TEST_F(TestyNFZBaza, PatientSavedThroughTheRegisterStoresTheRealCodes)
{
    Exec("DELETE FROM Pacjenci");   // the register draws its own key
    // The context keeps pointers to the services and the variables, so both are declared before
    // the register m and are destroyed after it.
    UslugiPacjentaNFZ uslugi(query_, [] { return Dzien(2024, 6, 15); });
    TQelParamList zmienne;
    PatientProgramContext context;
    context.Variables = &zmienne;
    context.Services = &uslugi;
    TdmPacjenci m(*system_, context);
    m.Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
    // Key 0 opens a new patient; the register draws the key on saving, which is why it is read
    // only after PacjenciZapisz.
    m.SetKluczPacjenta(0);
    m.Pacjenci.FieldByName("NAZWISKO").SetAsString("Nowak");
    m.Pacjenci.FieldByName("IMIE").SetAsString("Jan");
    // A correct PESEL: the weighted sum is 63, so the check digit is 7. The test sets neither
    // birth date nor sex, yet the stored list has no 0003 or 0005.
    m.Pacjenci.FieldByName("PESEL").SetAsString("80010112357");
    m.Pacjenci.FieldByName("KASACHORYCH").SetAsString("07");
    m.PacjenciZapisz();
    const std::int64_t klucz = m.KluczPacjenta();
    // No territorial code: 0011 (a declaration check, stored all the same).
    EXPECT_EQ(Value("SELECT bledy_nfz FROM Pacjenci WHERE klucz = ?", {Variant(klucz)}).AsString(), "0011");
}

TEST_F(TestyNFZBaza, IcdCodeForm)
{
    // The last argument adds the look-up in ICD_10 to the test of form. An empty code passes,
    // leaving it to the caller to require one. Form asks for a leading letter, in either case, and
    // at least three characters.
    EXPECT_TRUE(PoprawnyKodICD10(query_, "", true));
    EXPECT_FALSE(PoprawnyKodICD10(query_, "J0", false));
    EXPECT_FALSE(PoprawnyKodICD10(query_, "106.9", false));
    EXPECT_TRUE(PoprawnyKodICD10(query_, "j06", false));
    // J06 is right in form, but the table has it with a fourth character, so the look-up wants
    // that too. A01, for which this fixture adds no row, passes below.
    EXPECT_FALSE(PoprawnyKodICD10(query_, "J06", true));
    EXPECT_TRUE(PoprawnyKodICD10(query_, "J06.9", true));
    EXPECT_TRUE(PoprawnyKodICD10(query_, "A01", true));
}

} // namespace
