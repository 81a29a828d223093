// The rights editor's model on an embedded database: only rows differing
// from the defaults are written, profiles and other users raise and never
// lower, unit-group rights are taken for the chosen units only, and a holder
// of the rights right neither edits his own rows nor gives more than he has.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "rmkUprawnienia.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

// SetUp runs once, before the first test body, so the TempDatabase objects that tests create
// without arguments already have their schema chosen.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// The initializer does the work: registering has to happen before RUN_ALL_TESTS starts, and static
// initialization does. GoogleTest takes ownership of the environment and deletes it, so nothing
// may delete it through this pointer, which nobody reads.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// The third part is DOTYCZY: 0 here, a unit number in the unit-group tests below. The two rights
// are of different kinds, F and L, so their value scales differ too.
const KluczPrawa kFirmy{"KARTOTEKI", "FIRMY", 0};
const KluczPrawa kImporty{"ADMINISTRACYJNE", "IMPORTYROZNE", 0};

using Wiersze = std::map<std::tuple<char, int, std::string, std::string, int>, std::pair<std::string, std::string>>;

// Every stored row: (KTO, OSOBA, ZAKLADKA, PRAWO, DOTYCZY) -> (RODZAJ, WARTOSC).
Wiersze Zapisane(test::TempDatabase& db)
{
    // A map keyed by everything but RODZAJ and WARTOSC makes the comparison independent of the
    // order in which the rows come back.
    Wiersze wynik;
    // A transaction of its own sees only committed rows, so whatever a test wants to find here
    // must be committed before the call.
    Transaction tr(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT KTO, OSOBA, ZAKLADKA, PRAWO, DOTYCZY, RODZAJ, WARTOSC FROM PRAWA_UZYTKOWNIKOW");
    // The cursor lives in the loop header, so it is gone before the commit that follows the loop.
    for (ResultSet rows = st.Open(); rows.Next();)
        wynik[{rows.Value(0).AsString()[0], static_cast<int>(rows.Value(1).AsInteger()), rows.Value(2).AsString(),
               rows.Value(3).AsString(), static_cast<int>(rows.Value(4).AsInteger())}] = {rows.Value(5).AsString(),
                                                                                          rows.Value(6).AsString()};
    tr.Commit();
    return wynik;
}

// Puts a row in past the model, with no check of the value or the holder. RODZAJ is 'F' for every
// key, kImporty included, while a row saved by the model carries the kind of the right, so compare
// whole rows only where that is meant.
void Wstaw(test::TempDatabase& db, char kto, int osoba, const KluczPrawa& k, const std::string& wartosc)
{
    Transaction tr(db.Db());
    ExecuteSql(tr, "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                   "VALUES (?, ?, 'F', ?, ?, ?, ?)",
               {Variant(osoba), Variant(std::string(1, kto)), Variant(k.dotyczy), Variant(k.zakladka),
                Variant(k.prawo), Variant(wartosc)});
    // Committed at once, because the models and Zapisane read in other transactions.
    tr.Commit();
}

// Person 1 matters in the test of editors: the rows of holder ('O', 1) are this editor's own. The
// list of rights he holds stays empty, so whatever he may give comes from the sysdba flag alone.
EdytujacyUprawnienia Sysdba()
{
    EdytujacyUprawnienia kto;
    kto.sysdba = true;
    kto.osoba = 1;
    return kto;
}

// Loads, lets the step change the model, saves in one transaction.
void Edytuj(test::TempDatabase& db, const EdytujacyUprawnienia& kto, char holder, int osoba,
            const std::function<void(TrmkUprawnienia&)>& zmiana, bool oczekiwaneZmiany)
{
    // A new model for each call, so values from an earlier call can arrive only through the
    // database.
    TrmkUprawnienia model(FixedRightsTabs(), kto);
    Transaction tr(db.Db());
    model.Wczytaj(tr, holder, osoba);
    zmiana(model);
    // Measured against the state that was loaded, not by the number of calls made: a value set and
    // then set back leaves the model unchanged.
    EXPECT_EQ(model.Zmienione(), oczekiwaneZmiany);
    model.Zapisz(tr, 1);
    tr.Commit();
    // Saving makes the present values the new baseline, so a second save would have nothing to
    // write.
    EXPECT_FALSE(model.Zmienione());
}

TEST(RmkUprawnienia, OnlyValuesDifferingFromTheDefaultAreStored)
{
    test::TempDatabase db;
    // Default, a value and back to the default: nothing to write.
    Edytuj(db, Sysdba(), 'O', 5, [](TrmkUprawnienia& m) {
        m.UstawWartosc(kFirmy, "EDIT");
        // Lower case on purpose: "not" has to be recognized as the default NOT, otherwise the
        // model would count as changed and a row would be written.
        m.UstawWartosc(kFirmy, "not");
    }, false);
    EXPECT_EQ(Zapisane(db), Wiersze{});

    Edytuj(db, Sysdba(), 'O', 5, [](TrmkUprawnienia& m) {
        m.UstawWartosc(kFirmy, "SEEK");
        m.UstawWartosc(kImporty, "YES");
    }, true);
    // The kind written to RODZAJ comes from the definition of the right, F for FIRMY and L for
    // IMPORTYROZNE. The caller passes only a key and a value.
    EXPECT_EQ(Zapisane(db), (Wiersze{{{'O', 5, "KARTOTEKI", "FIRMY", 0}, {"F", "SEEK"}},
                                     {{'O', 5, "ADMINISTRACYJNE", "IMPORTYROZNE", 0}, {"L", "YES"}}}));

    // A changed row is updated, one back at its default deleted.
    Edytuj(db, Sysdba(), 'O', 5, [](TrmkUprawnienia& m) {
        // Read by a new model, so this also shows that Wczytaj finds what the previous Zapisz
        // stored.
        EXPECT_EQ(m.Wartosc(kFirmy), "SEEK");
        m.UstawWartosc(kFirmy, "EDIT");
        m.UstawWartosc(kImporty, "NOT");
    }, true);
    // Two rows went in and one is left: SEEK became EDIT in place, and NOT, the default of
    // IMPORTYROZNE, is expressed by having no row.
    EXPECT_EQ(Zapisane(db), (Wiersze{{{'O', 5, "KARTOTEKI", "FIRMY", 0}, {"F", "EDIT"}}}));

    // "Wyczyść" of a profile leaves the person's rows alone.
    Wstaw(db, 'P', 9, kImporty, "YES");
    Edytuj(db, Sysdba(), 'P', 9, [](TrmkUprawnienia& m) { m.Wyczysc(); }, true);
    EXPECT_EQ(Zapisane(db), (Wiersze{{{'O', 5, "KARTOTEKI", "FIRMY", 0}, {"F", "EDIT"}}}));

    // A value outside the kind's scale and an unknown right are refused.
    TrmkUprawnienia model(FixedRightsTabs(), Sysdba());
    // YES is a proper value of kind L, but FIRMY is of kind F, so the check goes by the scale of
    // the right and not by a common list of words.
    EXPECT_THROW(model.UstawWartosc(kFirmy, "YES"), Error);
    EXPECT_THROW(model.UstawWartosc(KluczPrawa{"KARTOTEKI", "NIEMA", 0}, "SEEK"), Error);
}

TEST(RmkUprawnienia, AProfileOnlyRaises)
{
    struct Przypadek {
        std::string obecna, zProfilu, wynik;
    };
    // The higher value on the scale NOT, SEEK, EDIT, NEW wins, whichever side it comes from. SEEK
    // with EDIT gives EDIT, and EDIT with SEEK gives EDIT as well, so a weaker profile takes
    // nothing away.
    const std::vector<Przypadek> przypadki = {
        {"SEEK", "EDIT", "EDIT"}, {"SEEK", "NOT", "SEEK"}, {"EDIT", "SEEK", "EDIT"}, {"NOT", "NEW", "NEW"},
    };
    for (const Przypadek& p : przypadki) {
        // A fresh database for each case, since every case inserts rows under the same two keys.
        test::TempDatabase db;
        Wstaw(db, 'O', 5, kFirmy, p.obecna);
        Wstaw(db, 'P', 9, kFirmy, p.zProfilu);
        TrmkUprawnienia model(FixedRightsTabs(), Sysdba());
        Transaction tr(db.Db());
        model.Wczytaj(tr, 'O', 5);
        // The empty unit list does no harm here: FIRMY has DOTYCZY 0 and is not tied to a unit.
        model.PodniesZ(TrmkUprawnienia::WartosciZapisane(tr, 'P', 9), {}, false);
        EXPECT_EQ(model.Wartosc(kFirmy), p.wynik) << p.obecna << " + " << p.zProfilu;
        tr.Rollback();
    }
}

TEST(RmkUprawnienia, UnitRightsComeFromTheProfileForTheChosenUnitsOnly)
{
    test::TempDatabase db;
    // The same right for two units: only DOTYCZY tells the rows apart, so it has to be part of the
    // key.
    const KluczPrawa wizyty3{"REJESTRACJA", "WIZYTY", 3}, wizyty4{"REJESTRACJA", "WIZYTY", 4};
    Wstaw(db, 'P', 9, wizyty3, "EDIT");
    Wstaw(db, 'P', 9, wizyty4, "EDIT");
    Wstaw(db, 'P', 9, kFirmy, "SEEK");
    Edytuj(db, Sysdba(), 'O', 5, [&](TrmkUprawnienia& m) {
        Transaction odczyt(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
        // With {3} chosen, EDIT for unit 3 is taken and EDIT for unit 4 is dropped. FIRMY has
        // DOTYCZY 0 and comes over whatever units are chosen.
        m.PodniesZ(TrmkUprawnienia::WartosciZapisane(odczyt, 'P', 9), {3}, false);
        odczyt.Commit();
    }, true);
    Wiersze osoby;
    // The profile's own three rows are still in the table, so only the person's rows are compared.
    for (const auto& [k, v] : Zapisane(db))
        if (std::get<0>(k) == 'O')
            osoby[k] = v;
    EXPECT_EQ(osoby, (Wiersze{{{'O', 5, "REJESTRACJA", "WIZYTY", 3}, {"F", "EDIT"}},
                              {{'O', 5, "KARTOTEKI", "FIRMY", 0}, {"F", "SEEK"}}}));
}

TEST(RmkUprawnienia, AnEditorGivesNoMoreThanHeHoldsAndNeverEditsHimself)
{
    test::TempDatabase db;
    EdytujacyUprawnienia kierownik;
    kierownik.osoba = 2;
    // The only right this editor holds. It caps what he can give: SEEK for FIRMY and nothing above
    // the lowest value elsewhere.
    kierownik.wlasne[kFirmy] = "SEEK";
    const RightDefinition& firmy = *FindRight("KARTOTEKI", "FIRMY");

    // The result holds display texts, lowest first, up to the editor's own value. SEEK is second
    // on the scale of kind F, hence the first two texts.
    EXPECT_EQ(DozwoloneWartosci(kierownik, firmy, kFirmy), (std::vector<std::string>{
                  RightValueTexts(RightKind::F)[0], RightValueTexts(RightKind::F)[1]}));
    EXPECT_EQ(DozwoloneWartosci(Sysdba(), firmy, kFirmy), RightValueTexts(RightKind::F));
    // A right he does not hold at all: only its lowest value.
    EXPECT_EQ(DozwoloneWartosci(kierownik, *FindRight("ADMINISTRACYJNE", "IMPORTYROZNE"), kImporty),
              (std::vector<std::string>{RightValueTexts(RightKind::L)[0]}));

    {
        TrmkUprawnienia wlasne(FixedRightsTabs(), kierownik);
        Transaction tr(db.Db());
        // Whether the rows are his own is known only once the holder is loaded: ('O', 2) matches
        // the editor's osoba.
        wlasne.Wczytaj(tr, 'O', 2);
        EXPECT_FALSE(wlasne.Edytowalne());
        // NOT is below the SEEK he holds, so a limit on the level would let it pass. The refusal
        // concerns whose rows they are.
        EXPECT_THROW(wlasne.UstawWartosc(kFirmy, "NOT"), Error);
        EXPECT_THROW(wlasne.Wyczysc(), Error);
        tr.Rollback();
    }

    Wstaw(db, 'P', 9, kFirmy, "NEW");
    Wstaw(db, 'P', 9, kImporty, "YES");
    Edytuj(db, kierownik, 'O', 5, [&](TrmkUprawnienia& m) {
        EXPECT_TRUE(m.Edytowalne());
        EXPECT_THROW(m.UstawWartosc(kFirmy, "EDIT"), Error);
        Transaction odczyt(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
        // Unlike UstawWartosc, which throws above the editor's level, taking values from a profile
        // cuts them down. NEW becomes SEEK, and YES for a right he does not hold falls to the
        // lowest value, which is the default and leaves no row.
        m.PodniesZ(TrmkUprawnienia::WartosciZapisane(odczyt, 'P', 9), {}, false);
        odczyt.Commit();
    }, true);
    Wiersze osoby;
    for (const auto& [k, v] : Zapisane(db))
        if (std::get<0>(k) == 'O')
            osoby[k] = v;
    EXPECT_EQ(osoby, (Wiersze{{{'O', 5, "KARTOTEKI", "FIRMY", 0}, {"F", "SEEK"}}}));

    // SYSDBA edits his own rows and gives anything.
    Edytuj(db, Sysdba(), 'O', 1, [](TrmkUprawnienia& m) { m.UstawWartosc(kFirmy, "NEW"); }, true);
}

TEST(RmkUprawnienia, ProfilesAndOtherUsers)
{
    test::TempDatabase db;
    {
        Transaction tr(db.Db());
        // Blanks alone count as no name, so the name is trimmed before it is checked.
        for (const std::string& nazwa : {std::string(), std::string("   ")}) {
            try {
                DodajProfilUprawnien(tr, nazwa, 1);
                ADD_FAILURE() << "a blank name accepted";
            } catch (const Error& e) {
                // The text of the error is part of what is tested, which EXPECT_THROW could not
                // check.
                EXPECT_EQ(std::string(e.what()), kBrakNazwyProfilu);
            }
        }
        const int rejestracja = DodajProfilUprawnien(tr, " Rejestracja ", 1);
        const int lekarze = DodajProfilUprawnien(tr, "Lekarze", 1);
        EXPECT_NE(rejestracja, lekarze);
        // The list is ordered by name: Lekarze comes first though it was added second. The blanks
        // around " Rejestracja " are gone from the stored name.
        EXPECT_EQ(ProfileUprawnien(tr), (std::vector<ProfilUprawnien>{{lekarze, "Lekarze"}, {rejestracja, "Rejestracja"}}));
        // The deletion below runs in another transaction and can see the profiles only after this
        // commit.
        tr.Commit();

        Wstaw(db, 'P', lekarze, kFirmy, "SEEK");
        Wstaw(db, 'P', rejestracja, kFirmy, "EDIT");
        Wstaw(db, 'O', lekarze, kFirmy, "NEW");   // a person of the same key stays
        Transaction usun(db.Db());
        // Takes the profile's rights along with it: the 'P' row holding EDIT is missing from the
        // final comparison, though no one here deletes it separately.
        UsunProfilUprawnien(usun, rejestracja);
        EXPECT_EQ(ProfileUprawnien(usun), (std::vector<ProfilUprawnien>{{lekarze, "Lekarze"}}));
        usun.Commit();
        EXPECT_EQ(Zapisane(db), (Wiersze{{{'P', lekarze, "KARTOTEKI", "FIRMY", 0}, {"F", "SEEK"}},
                                         {{'O', lekarze, "KARTOTEKI", "FIRMY", 0}, {"F", "NEW"}}}));
    }

    // "Z osoby": only a person with a login.
    Transaction tr(db.Db());
    ExecuteSql(tr, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, NAZWA, AKTYWNA, CZYUZYTKOWNIK) VALUES "
                   "(701, 'Nowak', 'NOWAK', 'T', 'T')");
    ExecuteSql(tr, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, NAZWA, AKTYWNA, CZYUZYTKOWNIK) VALUES "
                   "(702, 'Kowal', NULL, 'T', 'N')");
    ExecuteSql(tr, "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                   "VALUES (701, 'O', 'L', 0, 'ADMINISTRACYJNE', 'IMPORTYROZNE', 'YES')");
    // Has to read through tr, as the inserted rows are never committed. The result drops the
    // holder and the kind and keeps only key and value.
    EXPECT_EQ(TrmkUprawnienia::WartosciUzytkownika(tr, 701), (std::map<KluczPrawa, std::string>{{kImporty, "YES"}}));
    // 702 exists but has CZYUZYTKOWNIK 'N', and 703 has no row at all. Both end in the same
    // message.
    for (const int osoba : {702, 703}) {
        try {
            TrmkUprawnienia::WartosciUzytkownika(tr, osoba);
            ADD_FAILURE() << osoba << " taken as a user";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), kNieJestUzytkownikiem);
        }
    }
    tr.Rollback();
}

} // namespace

namespace {

// A profile's values handed to a user: a unit-group tab's right goes to every
// chosen unit of its group (none chosen: none), other tabs' rights as they are.
TEST(RmkUprawnienia, AProfilesValuesGoToTheChosenUnitsOfTheirGroup)
{
    // The unit tabs stand in the profile with DOTYCZY 0, meaning no particular unit. The real unit
    // numbers are filled in when the values are handed over.
    const std::map<KluczPrawa, std::string> profil = {
        {{"ADMINISTRACYJNE", "IMPORTYROZNE", 0}, "YES"},
        {{"DOZODORY", "WIZYTY", 0}, "EDIT"},
        {{"ODDZIALY", "WIZYTY", 0}, "SEEK"},
    };
    struct Case {
        std::map<char, std::vector<int>> jednostki;
        std::map<KluczPrawa, std::string> wynik;
    };
    // Units are listed by group letter, P for DOZODORY and O for ODDZIALY. With P = 7 and 9, one
    // EDIT becomes two entries, while the SEEK of ODDZIALY is dropped because group O has no
    // units. In the last case Z = 4 adds nothing, since no tab in this profile belongs to that
    // group.
    const std::vector<Case> cases = {
        {{}, {{{"ADMINISTRACYJNE", "IMPORTYROZNE", 0}, "YES"}}},
        {{{'P', {7, 9}}},
         {{{"ADMINISTRACYJNE", "IMPORTYROZNE", 0}, "YES"},
          {{"DOZODORY", "WIZYTY", 7}, "EDIT"},
          {{"DOZODORY", "WIZYTY", 9}, "EDIT"}}},
        {{{'O', {3}}, {'Z', {4}}},
         {{{"ADMINISTRACYJNE", "IMPORTYROZNE", 0}, "YES"}, {{"ODDZIALY", "WIZYTY", 3}, "SEEK"}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(WartosciProfiluDlaJednostek(profil, cases[i].jednostki), cases[i].wynik) << i;
}

TEST(RmkUprawnienia, ValueTextsOfEachKind)
{
    // The code is matched without regard to case, and the same code can read differently by kind.
    // A code outside the scale, such as SEEK for kind L, comes back as it is instead of failing.
    const std::vector<std::tuple<RightKind, std::string, std::string>> cases = {
        {RightKind::F, "SEEK", "Może przeglądać"},
        {RightKind::F, "new", "Może dopisywać / usuwać dane"},
        {RightKind::U, "EDIT", "Może zmieniać uprawnienia"},
        {RightKind::L, "YES", "Posiada uprawnienia"},
        {RightKind::L, "SEEK", "SEEK"},
    };
    for (const auto& [kind, code, text] : cases)
        EXPECT_EQ(OpisWartosciPrawa(kind, code), text) << code;
}

} // namespace
