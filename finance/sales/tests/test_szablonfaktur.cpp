// The invoice form template's actions and named states, without widgets:
// for sets of FORM and USER states exactly the expected actions are active,
// every listed state of every action matters, and each named state follows
// its rule.
#include "OpisyDefinicji.h"
#include "SzablonFakturZakupow.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Turns two lists of names separated by blanks into flags of the FORM and USER sections. A name
// left out is simply not set, and an empty text sets nothing.
FormStateFlags Stany(const std::string& forma, const std::string& uzytkownik)
{
    FormStateFlags f;
    std::istringstream a(forma), b(uzytkownik);
    for (std::string n; a >> n;)
        f.Set(StateSection::Form, n, true);
    for (std::string n; b >> n;)
        f.Set(StateSection::User, n, true);
    return f;
}

// Used where a case is about the FORM states: with these rights granted, an action missing from
// the result is missing because of the form and not of the user.
const char* kWszystkiePrawa = "SEEK EDIT NEW AKCEPTACJA PKEDIT PKNEW DODEDIT DODNEW";

TEST(AkcjeSzablonuFaktur, ExactlyTheseActionsAreActive)
{
    // The list must match whole and in order, so a case fails on an extra action as well as on a
    // lost one. A new action has to be entered in each case whose states activate it, at the place
    // where AktywneAkcjeFaktur returns it.
    struct Przypadek {
        const char* opis;
        const char* forma;
        const char* uzytkownik;
        std::vector<std::string> aktywne;
    };
    // The second case shows which actions need no state to be set; that actKoniec is gone while
    // copying then means that it lists a negated state. The three cases on the same invoice differ
    // by one flag each: 33 actions are active when it is writable, 4 under KOPIOWANIE and 9 under
    // DRUKOWANIEPARAGONU, and those 4 are among the 9.
    const Przypadek przypadki[] = {
        {"register chosen, no invoice", "JESTDEFINICJA", kWszystkiePrawa,
         {"actKoniec", "actDokWybor", "actDokModalWybor", "actDokNowy", "actDokKorekta", "actDefinicjaDekretacji",
          "actAktualizacjaCalegoRejestruVAT", "actDekretacjaCalegoRejestru", "actSterowanieDostepne",
          "actWykazyDostepne"}},
        {"nothing chosen, no rights", "", "", {"actKoniec", "actSterowanieDostepne", "actWykazyDostepne"}},
        {"writable invoice of a firm with lines and postings",
         "JESTDEFINICJA JESTDOKUMENT JESTTYPKONTRAHENTA JESTKONTRAHENT JESTFIRMA JESTPOZYCJA JESTSPECYFIKACJA "
         "DOZATWIERDZENIA",
         kWszystkiePrawa,
         {"actKoniec", "actDokWybor", "actDokModalWybor", "actDokNowy", "actDokKorekta", "actDokUsun", "actPKUsun",
          "actPKUsunAutomat", "actUsunBezAutomatu", "actPozDokNowa", "actPozDokUsun", "actWyczysc", "actDrukuj",
          "actDrukujPK", "actPrzenumerowaniePozycji", "actAkceptacja", "actWykazKorekt", "act4_5",
          "actDefinicjaDekretacji", "actWyborKontrahenta", "actNowyKontrahent", "actEdycjaKontrahenta",
          "actSaldaKontrahenta", "actDekretacjaDokumentu", "actAktualizacjaRejestruVAT", "actPobierzWZ",
          "actUtworzNarzutyDoPZ", "actUsunNarzutyDoPz", "actWykazyDostepne", "actEdycjaDokumentuDostepna",
          "actEdycjaDokumentuDlaParagonu", "actEdycjaPozycjiDostepna", "actEdycjaPozycjiAutomatuDostepna"}},
        {"the same invoice while copying",
         "JESTDEFINICJA JESTDOKUMENT JESTTYPKONTRAHENTA JESTKONTRAHENT JESTFIRMA JESTPOZYCJA JESTSPECYFIKACJA "
         "DOZATWIERDZENIA KOPIOWANIE",
         kWszystkiePrawa, {"actPKUsunAutomat", "actUsunBezAutomatu", "actWykazKorekt", "act4_5"}},
        {"the same invoice while a receipt prints",
         "JESTDEFINICJA JESTDOKUMENT JESTTYPKONTRAHENTA JESTKONTRAHENT JESTFIRMA JESTPOZYCJA JESTSPECYFIKACJA "
         "DOZATWIERDZENIA DRUKOWANIEPARAGONU",
         kWszystkiePrawa,
         {"actPKUsun", "actPKUsunAutomat", "actUsunBezAutomatu", "actDrukuj", "actDrukujPK", "actAkceptacja",
          "actWykazKorekt", "act4_5", "actDefinicjaDekretacji"}},
        {"new invoice, header edited, edit rights only",
         "JESTDEFINICJA JESTDOKUMENT EDYCJADOKUMENTU EDIT NOWYDOKUMENT JESTTYPKONTRAHENTA", "EDIT DODEDIT",
         {"actDokZapisz", "actDokAnuluj", "actWyborKontrahenta", "actNowyKontrahent", "actEdycjaDokumentuDostepna",
          "actEdycjaDokumentuDlaParagonu", "actEdycjaWalutyDostepna", "actEdycjaRokuStawekDostepna",
          "actEdycjaNowegoDokumentuDostepna"}},
        {"read-only receipt with a positive VAT-register line",
         "JESTDEFINICJA JESTDOKUMENT TYLKODOODCZYTU JESTPARAGON JESTPOZYCJAREJESTRUVAT DODATNIAPOZYCJAREJESTRUVAT",
         "SEEK EDIT",
         {"actKoniec", "actDokWybor", "actDokModalWybor", "actWyczysc", "actDrukuj", "actWykazKorekt",
          "actDefinicjaDekretacji", "actAktualizacjaRejestruVAT", "actPrzeksiegowanieVat", "actWykazyDostepne"}},
        {"correction of an invoice, no lines yet",
         "JESTDEFINICJA JESTDOKUMENT KOREKTA JESTKORYGOWANYDOK JESTKONTRAHENT JESTTYPKONTRAHENTA",
         "NEW DODNEW EDIT DODEDIT",
         {"actKoniec", "actDokNowy", "actDokKorekta", "actDokUsun", "actWyczysc", "actDrukuj", "actUtworzKorekte",
          "actUtworzKorekteBylo", "actWykazKorekt", "actDefinicjaDekretacji", "actWyborKontrahenta",
          "actNowyKontrahent", "actEdycjaKontrahenta", "actSaldaKontrahenta", "actAktualizacjaRejestruVAT",
          "actKopiaFaktury", "actWykazyDostepne", "actEdycjaDokumentuDostepna", "actEdycjaDokumentuDlaParagonu",
          "actEdycjaWalutyDostepna", "actEdycjaRokuStawekDostepna", "actEdycjaDanychKorekty"}},
        {"approved invoice in an open month, accounting line edited",
         "JESTDEFINICJA JESTDOKUMENT ZATWIERDZONY MIESIACDOZAPISU JESTPOZYCJA EDYCJAPOZYCJI EDIT NOWAPOZYCJA",
         kWszystkiePrawa,
         {"actPKUsun", "actPozDokZapisz", "actPozDokAnuluj", "actEdycjaPozycjiDostepna",
          "actEdycjaPozycjiAutomatuDostepna", "actEdycjaNowejPozycjiDostepna"}},
        {"approved invoice in an open month, browsing",
         "JESTDEFINICJA JESTDOKUMENT ZATWIERDZONY MIESIACDOZAPISU TYLKODOODCZYTU UZGADNIANIEOBROTOW JESTPOZYCJA",
         "SEEK EDIT",
         {"actKoniec", "actDokWybor", "actDokModalWybor", "actWyczysc", "actDrukuj", "actDrukujPK",
          "actUzgodnienieObrotow", "actOdblokowanie", "actWykazKorekt", "actDefinicjaDekretacji",
          "actAktualizacjaRejestruVAT", "actWykazyDostepne"}},
    };
    // The description goes into the failure message, since the compared lists alone do not tell
    // which case they came from.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(AktywneAkcjeFaktur(Stany(p.forma, p.uzytkownik)), p.aktywne) << p.opis;
}

// For every row: the states the row lists make it active, and losing any
// one of them (or gaining a negated one) makes it inactive.
TEST(AkcjeSzablonuFaktur, EveryListedStateOfEveryRowMatters)
{
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur()) {
        // The conditions come from the table itself, so a new row is covered without a change
        // here. This proves that each listed condition counts, while the cases above prove that
        // the right ones are listed.
        const ActionStateLists listy = StanyAkcjiFaktur(a);
        // The smallest set of flags that satisfies the row: a plain condition is set to true, a
        // negated one to false. A row that listed the same state both ways could not be satisfied
        // and would fail the first check.
        FormStateFlags spelnione;
        for (StateSection s : {StateSection::Form, StateSection::User})
            for (const StateCondition& c : listy.Conditions(s))
                spelnione.Set(s, c.name, !c.negated);
        EXPECT_TRUE(QelActionActive(listy, spelnione)) << a.Nazwa;
        for (StateSection s : {StateSection::Form, StateSection::User})
            for (const StateCondition& c : listy.Conditions(s)) {
                // A fresh copy for each condition, so exactly one flag is wrong at a time. Setting
                // it to c.negated is the opposite of the value above: a required state is taken
                // away, a forbidden one is switched on.
                FormStateFlags bez = spelnione;
                bez.Set(s, c.name, c.negated);
                EXPECT_FALSE(QelActionActive(listy, bez)) << a.Nazwa << " " << c.name;
            }
    }
}

TEST(AkcjeSzablonuFaktur, NamesAndCaptions)
{
    // The set rejects a repeated name through the second member of insert's result. Names have to
    // be unique because AkcjaSzablonuFakturWgNazwy finds an action by name alone, and the menus
    // refer to actions in the same way. The set is used again for the menus below.
    std::set<std::string> nazwy;
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur())
        EXPECT_TRUE(nazwy.insert(a.Nazwa).second) << a.Nazwa;
    const std::map<std::string, std::string> teksty{
        {"actDokNowy", "Nowa faktura"},
        {"actDokKorekta", "Korekta faktury"},
        {"actDokWybor", "Wyszukanie faktury z możliwością dokowania"},
        {"actDokModalWybor", "Wyszukanie faktury bez dokowania"},
        {"actDokZapisz", "Zapisz zmiany nagłówka faktury"},
        {"actDokAnuluj", "Anuluj zmiany nagłówka faktury"},
        {"actDokUsun", "Usuń fakturę"},
        {"actDrukuj", "Drukuj fakturę"},
        {"actWyczysc", "Wyczyść dane"},
        {"actPKUsun", "Usuń dekretację dokumentu"},
        {"actDekretacjaDokumentu", "Dekretuj dokument"},
        {"actAktualizacjaRejestruVAT", "Aktualizacja danych rejestru VAT"},
        {"actPrzeksiegowanieVat", "Przeksięgowanie VAT na kolejne miesiące"},
        {"actAktualizacjaCalegoRejestruVAT", "Zbiorcza aktualizacja danych rejestru VAT"},
        {"actDekretacjaCalegoRejestru", "Zbiorcza dekretacja dokumentów rejestru"},
        {"actWyborKontrahenta", "Wybór kontrahenta"},
        {"actNowyKontrahent", "Nowy kontrahent"},
        {"actEdycjaKontrahenta", "Dane kontrahenta"},
        {"actSaldaKontrahenta", "Salda kontrahenta"},
        {"actUtworzKorekteBylo", "Utwórz dane korekty (tylko było)"},
        {"actKopiaFaktury", "Kopiowanie faktury"},
    };
    for (const auto& [nazwa, tekst] : teksty) {
        const AkcjaSzablonuFaktur* a = AkcjaSzablonuFakturWgNazwy(nazwa);
        // An ASSERT and not an EXPECT, because the pointer is used on the next line and a name
        // that is not found gives a null pointer.
        ASSERT_NE(a, nullptr) << nazwa;
        EXPECT_EQ(a->Tekst, tekst) << nazwa;
    }
    EXPECT_EQ(AkcjaSzablonuFakturWgNazwy("actNieMa"), nullptr);
    // The menus name actions of the table, or line actions the lines bring.
    const std::set<std::string> linii{"actSpcNowa", "actSpcZapisz", "actSpcAnuluj", "actSpcUsun",
                                      "actPrzenumerowanieSpecyfikacji", "actUzgodnienieSpecyfikacji"};
    // Besides names, this menu may hold "-". The contractor's menu below is held to a stricter
    // rule: each entry must be an action of the table, with neither "-" nor a line action allowed.
    for (const std::string& n : MenuSzablonuFaktur())
        EXPECT_TRUE(n == "-" || nazwy.count(n) || linii.count(n)) << n;
    for (const std::string& n : MenuKontrahentaFaktury())
        EXPECT_TRUE(nazwy.count(n)) << n;
}

TEST(StanyFormyFaktury, EachStateFollowsItsRule)
{
    // The complete set of 20 states with their values for an empty snapshot. Whole maps are
    // compared, so StanyFormyFaktury has to return each state even when it is false, and a new
    // state must be added here before any case can pass.
    const std::map<std::string, bool> puste{
        {"JESTFIRMA", false},          {"JESTPACJENT", false},          {"SADANEPACJENTA", false},
        {"JESTSPECYFIKACJA", false},   {"NOWASPECYFIKACJA", false},     {"AUTOMATSPECYFIKACJI", false},
        {"POZYCJAORYGINALU", false},   {"DRUKOWANIEPARAGONU", false},   {"KOPIOWANIE", false},
        {"SAWARTOSCI", false},         {"JESTEROZLICZENIE", false},     {"JESTECENNIK", false},
        {"JESTPOZYCJAREJESTRUVAT", false}, {"DODATNIAPOZYCJAREJESTRUVAT", false}, {"JESTCENNIK", false},
        {"JESTCENA", false},           {"BLOKADASTAWKI", false},        {"JESTOSTATNICENNIK", false},
        {"JESTTOWAR", false},          {"CENYDOSTEPNE", false}};
    EXPECT_EQ(StanyFormyFaktury(MigawkaFaktury{}), puste);

    struct Przypadek {
        const char* opis;
        // A plain function pointer, which the lambdas in the table can convert to because they
        // capture nothing. Each one sets just the fields its case is about.
        void (*ustaw)(MigawkaFaktury&);
        std::map<std::string, bool> zmiany;   // against the states of the empty snapshot
    };
    // A current line, saved, of no warehouse: prices may be chosen.
    const std::map<std::string, bool> linia{{"JESTSPECYFIKACJA", true}, {"CENYDOSTEPNE", true}};
    // Lays a case's changes over the two states that any current line brings. A later value wins,
    // so a case can also take one back, as {"CENYDOSTEPNE", false} does for a saved line from a
    // warehouse.
    auto z = [&linia](std::map<std::string, bool> dodatkowe) {
        std::map<std::string, bool> w = linia;
        for (const auto& [k, v] : dodatkowe)
            w[k] = v;
        return w;
    };
    // Some rules show in pairs of cases. SADANEPACJENTA needs both patients to be the same: 7 and
    // 7 sets it, 7 and 8 does not. A warehouse closes the prices on a saved line but not on a new
    // one. VAT of 0.01 alone is enough for SAWARTOSCI. Of the two kinds of e-payment, CF_IND also
    // sets JESTECENNIK and CF_ZAL does not. A price list numbered -1 still counts as one. A
    // VAT-register line of -2.30 exists but is not positive. JESTOSTATNICENNIK needs the item as
    // well as the list.
    const Przypadek przypadki[] = {
        {"firm and person", [](MigawkaFaktury& m) { m.Firma = 3; m.Pacjent = 4; },
         {{"JESTFIRMA", true}, {"JESTPACJENT", true}}},
        {"the module's patient is open", [](MigawkaFaktury& m) { m.PacjentModulu = m.PacjentFinansow = 7; },
         {{"SADANEPACJENTA", true}}},
        {"another patient open", [](MigawkaFaktury& m) { m.PacjentModulu = 7; m.PacjentFinansow = 8; }, {}},
        {"a line", [](MigawkaFaktury& m) { m.JestSpecyfikacja = true; }, linia},
        {"a new line from a warehouse",
         [](MigawkaFaktury& m) { m.JestSpecyfikacja = m.NowaSpecyfikacja = true; m.Magazyn = 2; },
         z({{"NOWASPECYFIKACJA", true}})},
        {"a saved line from a warehouse", [](MigawkaFaktury& m) { m.JestSpecyfikacja = true; m.Magazyn = 2; },
         z({{"CENYDOSTEPNE", false}})},
        {"a restated line of a correction, automatic",
         [](MigawkaFaktury& m) { m.JestSpecyfikacja = true; m.LpOryginalu = 1; m.Automat = "T"; },
         z({{"POZYCJAORYGINALU", true}, {"AUTOMATSPECYFIKACJI", true}, {"CENYDOSTEPNE", false}})},
        {"only VAT not zero", [](MigawkaFaktury& m) { m.JestSpecyfikacja = true; m.Vat = Decimal::FromDouble(0.01, 2); },
         z({{"SAWARTOSCI", true}})},
        {"e-payment of a price list",
         [](MigawkaFaktury& m) { m.JestSpecyfikacja = m.JestEPlatnosc = true; m.ERozliczenie = 5; m.RodzajRozliczenia = "CF_IND"; },
         z({{"JESTEROZLICZENIE", true}, {"JESTECENNIK", true}})},
        {"e-payment of another kind",
         [](MigawkaFaktury& m) { m.JestSpecyfikacja = m.JestEPlatnosc = true; m.ERozliczenie = 5; m.RodzajRozliczenia = "CF_ZAL"; },
         z({{"JESTEROZLICZENIE", true}})},
        {"price item on a sales register",
         [](MigawkaFaktury& m) { m.JestSpecyfikacja = true; m.TypRejestru = "F"; m.Cennik = -1; m.PozycjaCennika = 9; },
         z({{"JESTCENNIK", true}, {"JESTCENA", true}, {"BLOKADASTAWKI", true}})},
        {"price item on a purchase register",
         [](MigawkaFaktury& m) { m.JestSpecyfikacja = true; m.TypRejestru = "Z"; m.Cennik = 2; m.PozycjaCennika = 9; },
         z({{"JESTCENNIK", true}, {"JESTCENA", true}})},
        {"goods", [](MigawkaFaktury& m) { m.JestSpecyfikacja = true; m.WMagazynie = 1; }, z({{"JESTTOWAR", true}})},
        {"positive VAT-register line",
         [](MigawkaFaktury& m) { m.JestPozycjaRejestruVat = true; m.VatPozycjiRejestru = Decimal::FromDouble(2.3, 2); },
         {{"JESTPOZYCJAREJESTRUVAT", true}, {"DODATNIAPOZYCJAREJESTRUVAT", true}}},
        {"negative VAT-register line",
         [](MigawkaFaktury& m) { m.JestPozycjaRejestruVat = true; m.VatPozycjiRejestru = Decimal::FromDouble(-2.3, 2); },
         {{"JESTPOZYCJAREJESTRUVAT", true}}},
        {"printing and copying", [](MigawkaFaktury& m) { m.DrukowanieParagonu = m.Kopiowanie = true; },
         {{"DRUKOWANIEPARAGONU", true}, {"KOPIOWANIE", true}}},
        {"last price list and item", [](MigawkaFaktury& m) { m.OstatniCennik = 1; m.OstatniaPozycjaCennika = 1; },
         {{"JESTOSTATNICENNIK", true}}},
        {"last price list without item", [](MigawkaFaktury& m) { m.OstatniCennik = 1; }, {}},
    };
    for (const Przypadek& p : przypadki) {
        // A new snapshot for each case, so nothing set by one reaches the next.
        MigawkaFaktury m;
        p.ustaw(m);
        // Starting from the full set of false values means that a state the case does not mention
        // is expected to stay off, not merely left unchecked.
        std::map<std::string, bool> oczekiwane = puste;
        for (const auto& [k, v] : p.zmiany)
            oczekiwane[k] = v;
        EXPECT_EQ(StanyFormyFaktury(m), oczekiwane) << p.opis;
    }
}

} // namespace

namespace {

TEST(DokumentZArgumentowFormy, OpensOnlyWithAllFourAboveZero)
{
    // The arguments come with the year second, the result holds it third: 3, 2026, 41, 5 becomes
    // {3, 41, 2026, 5}. Swapping the two numbers would still compile, so the distinct values are
    // what guards the order.
    EXPECT_EQ(DokumentZArgumentowFormy(3, 2026, 41, 5), (DokumentZArgumentow{3, 41, 2026, 5}));
    // Zero is tried in each of the four places, with the other three left valid, so that no single
    // check can be dropped unnoticed. Negative values are tried in the first and third place and
    // are refused like zero.
    const std::int64_t zle[][4] = {{0, 2026, 41, 5}, {3, 0, 41, 5}, {3, 2026, 0, 5}, {3, 2026, 41, 0},
                                   {-1, 2026, 41, 5}, {3, 2026, -4, 5}};
    for (const auto& a : zle)
        EXPECT_EQ(DokumentZArgumentowFormy(a[0], a[1], a[2], a[3]), std::nullopt)
            << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
}

// Picks the register to show once the list for another year is known. The wanted one is kept when
// the list has it; 8 is not in {4, 7, 9} and 0 names no register, so both fall back to the first,
// 4. An empty list gives 0, even with a default of 7, and the caller has to be ready for that.
TEST(RejestrPoZmianieRoku, TheDefaultWhenTheYearHasItElseTheFirst)
{
    EXPECT_EQ(RejestrPoZmianieRoku({4, 7, 9}, 7), 7);
    EXPECT_EQ(RejestrPoZmianieRoku({4, 7, 9}, 8), 4);
    EXPECT_EQ(RejestrPoZmianieRoku({4, 7, 9}, 0), 4);
    EXPECT_EQ(RejestrPoZmianieRoku({}, 7), 0);
}

// The four expected values stand in the order of the test's name: postings, currency, customs and
// VAT reposting. They are compared by position, so a reordered WidokRejestruFaktur would need the
// table changed with it.
TEST(WidokRejestru, PostingsCurrencyCustomsAndVatReposting)
{
    TOpisDefDokksiegowego sprzedaz, zakup, import, walutowa, importBezWaluty;
    // Sets just the three fields that tell the definitions apart here; the rest keep their
    // defaults.
    auto opis = [](TOpisDefDokksiegowego& o, const char* typ, const char* podRodzaj, bool waluta) {
        o.Typ = typ;
        o.PodRodzaj = podRodzaj;
        o.Waluta = waluta;
    };
    opis(sprzedaz, "F", "", false);
    opis(zakup, "Z", "", false);
    opis(import, "Z", "IMP", true);
    opis(walutowa, "F", "WDT", true);
    opis(importBezWaluty, "Z", "IMP", false);
    struct Przypadek {
        const char* opis;
        const TOpisDefDokksiegowego* definicja;
        bool blokada;
        const char* prawa;
        WidokRejestruFaktur oczekiwany;
    } const przypadki[] = {
        {"sales, SEEK", &sprzedaz, false, "SEEK", {true, false, false, false}},
        {"sales, EDIT", &sprzedaz, false, "EDIT", {true, false, false, false}},
        {"purchases, NEW", &zakup, false, "NEW", {true, false, false, true}},
        {"purchases, posting view blocked", &zakup, true, "NEW", {false, false, false, true}},
        {"sales, no right yet", &sprzedaz, false, "???", {false, false, false, false}},
        {"sales, no right", &sprzedaz, false, "", {false, false, false, false}},
        {"import in a currency", &import, false, "EDIT", {true, true, true, true}},
        {"EU sales in a currency", &walutowa, false, "EDIT", {true, true, false, false}},
        {"import without a currency", &importBezWaluty, false, "EDIT", {true, false, false, true}},
        {"no definition", nullptr, false, "EDIT", {true, false, false, false}},
    };
    // The definition may be null, when no register is chosen. The call must cope with that: the
    // rights alone then still open the postings, and the other three stay off.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(WidokRejestru(p.definicja, p.blokada, p.prawa), p.oczekiwany) << p.opis;
}

} // namespace
