// The data of the miscellaneous reports on a database made by the updater's
// scripts: the ad-hoc SELECT refused for a statement that is not one SELECT
// of the user tables or that names or returns a confidential column, and
// run read-only with its parameters bound; the rights list with the stored
// rows, the defaults after them in catalogue order, a profile report and a
// vanished definition.
#include "dRaportyRozne.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelReadOnlySelect.h"
#include "QelSqlCheck.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// The tests below run the report functions on a database that SetUp makes anew for each of them,
// with two persons, one clinic and the rights catalogue read into katalog_. A test stores its rows
// through Exec or Prawo, calls the function with the database itself, and compares whole rows with
// those Oczekiwany builds. Since Oczekiwany takes titles, captions and numbers from the same
// katalog_ that is passed to WykazUprawnien, a renamed right does not break the expectations,
// while a wrong order or a wrong pairing does.
class RaportyRozneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TempDatabaseOptions o;
        o.schema = test::DbSchema::Main;
        db_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, o);
        // Keys 101 and 102 lie above the bound in the query "klucz > 100", so persons with lower
        // keys could not enter its expected rows.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, CZYUZYTKOWNIK, HASLO) "
             "VALUES (101, 'Nowak', 'Anna', 'ANOWAK', 'T', 'tajne')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, CZYUZYTKOWNIK) VALUES (102, 'Kowal', 'Jan', 'JKOWAL', 'T')");
        // Oczekiwany knows this clinic by its key 14 and repeats its name; the three places change
        // together.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (14, 'Poradnia ogólna', 'P')");
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        katalog_ = RightsCatalogue(tr);
        tr.Commit();
    }
    // Commits before it returns, because the functions under test get the database and not this
    // transaction, so they must find the rows already stored.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db_->Db());
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    long long Ile(const std::string& sql)
    {
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const long long v = QueryValue(tr, sql).AsInteger();
        tr.Commit();
        return v;
    }
    // Stores one right of a person (kto "O") or of a profile ("P"). The name written is always
    // 'zapisana nazwa', which no expected row contains: a list that showed the stored name instead
    // of the catalogue's caption would fail. The creator 1 and the time are repeated in
    // Oczekiwany.
    void Prawo(int osoba, const char* kto, const char* zakladka, const char* prawo, const char* wartosc,
               int dotyczy = 0)
    {
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, NAZWA, WARTOSC, UTWORZYL, "
             "UTWORZONO) VALUES (?, ?, 'F', ?, ?, ?, 'zapisana nazwa', ?, 1, TIMESTAMP '2026-12-01 10:00:00')",
             {Variant(osoba), Variant(kto), Variant(dotyczy), Variant(zakladka), Variant(prawo), Variant(wartosc)});
    }
    // The texts of a kind read "value=text". For "EDIT" the prefix is "EDIT=", and what follows
    // its five characters is returned. The equals sign in the prefix keeps a value from matching a
    // longer one that begins with it; a value without a text gives an empty string.
    static std::string OpisWartosci(const RightDefinition& p, const std::string& wartosc)
    {
        for (const std::string& l : RightValueTexts(p.kind))
            if (l.rfind(wartosc + "=", 0) == 0)
                return l.substr(wartosc.size() + 1);
        return {};
    }
    WierszUprawnien Oczekiwany(int klucz, const std::string& kto, const char* zakladka, const char* prawo,
                               const std::string& wartosc, bool domyslne, int dotyczy = 0)
    {
        WierszUprawnien w;
        w.klucz = klucz;
        w.uzytkownikProfil = kto;
        for (std::size_t i = 0; i < katalog_.size(); ++i)
            if (katalog_[i].code == zakladka) {
                // Numbers count from 1 in catalogue order. A tab or right that is not found leaves
                // its number, title and caption as a new row has them.
                w.nrZakladki = static_cast<int>(i) + 1;
                w.nazwaZakladki = katalog_[i].title;
                // The right is sought only inside the matching tab, so the same code in another
                // tab cannot supply its caption.
                for (std::size_t j = 0; j < katalog_[i].rights.size(); ++j)
                    if (katalog_[i].rights[j].code == prawo) {
                        w.nrPrawa = static_cast<int>(j) + 1;
                        w.nazwaPrawa = katalog_[i].rights[j].caption;
                        w.opisWartosci = OpisWartosci(katalog_[i].rights[j], wartosc);
                    }
            }
        w.zakladka = zakladka;
        w.prawo = prawo;
        w.wartosc = wartosc;
        w.dotyczy = dotyczy;
        w.opisDotyczy = dotyczy == 14 ? "Poradnia ogólna" : "";
        w.domyslne = domyslne;
        // A default has no stored row behind it, so its creator and time stay unset; a stored one
        // carries exactly what Prawo wrote.
        if (!domyslne) {
            w.utworzyl = 1;
            w.utworzono = EncodeDate(2026, 12, 1) + EncodeTime(10, 0, 0, 0);
        }
        return w;
    }

    std::unique_ptr<test::TempDatabase> db_;
    std::vector<RightsTab> katalog_;
};

TEST_F(RaportyRozneTest, TheAdHocSelectRefusesWhatItMustAndRunsTheRest)
{
    std::string niejednoSelect;
    {
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        // The expected text is taken from the checker itself, with the same user tables as its
        // scope, so rewording the message does not break the case.
        niejednoSelect = SqlSelectProblem("DELETE FROM Osoby", UserTablesScope(tr));
        tr.Commit();
    }
    // In the table an empty text means "any message", so an empty one here would quietly weaken
    // the DELETE case.
    ASSERT_FALSE(niejednoSelect.empty());
    const std::string poufne = KomunikatPoufnychDanych();
    struct Przypadek {
        const char* sql;
        std::vector<Variant> wartosci;
        bool odmowa;
        std::string komunikat;              // with a refusal; empty: any of the checks' own
        std::vector<std::string> wiersze;   // the rows, fields joined by "|"
    };
    // The confidential column is reached by a star, under an alias, inside a function, quoted in
    // the condition alone, and beside a harmless column. The accepted cases show the limit:
    // 'haslo' as a string literal is no column, and since nobody has that surname only the key
    // selects Kowal. The key is bound there as the text "102", and as a number in the case before.
    const Przypadek przypadki[] = {
        {"SELECT * FROM Osoby", {}, true, poufne, {}},
        {"SELECT haslo AS h FROM Osoby", {}, true, poufne, {}},
        {"SELECT SUBSTRING(haslo FROM 1 FOR 3) FROM Osoby", {}, true, poufne, {}},
        {"SELECT O.NAZWISKO FROM OSOBY O WHERE O.\"IHASLO\" IS NULL", {}, true, poufne, {}},
        {"SELECT nazwisko, ostatniazmhasla FROM Osoby", {}, true, poufne, {}},
        {"DELETE FROM Osoby", {}, true, niejednoSelect, {}},
        {"SELECT 1 FROM RDB$DATABASE; DELETE FROM Osoby", {}, true, "", {}},
        {"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS", {}, true, "", {}},
        {"SELECT nazwisko, imie FROM Osoby WHERE klucz = :k", {Variant(101)}, false, "", {"Nowak|Anna"}},
        {"SELECT nazwisko FROM Osoby WHERE nazwisko = 'haslo' OR klucz = :k ORDER BY 1", {Variant("102")}, false, "",
         {"Kowal"}},
        {"SELECT nazwisko, imie FROM Osoby WHERE czyuzytkownik = 'T' AND klucz > 100 ORDER BY nazwisko", {}, false, "",
         {"Kowal|Jan", "Nowak|Anna"}},
    };
    for (const auto& p : przypadki) {
        // A new dataset for each case, so that Active() after a refusal cannot reflect an earlier
        // result.
        TQelClientDataSet wynik;
        std::string blad;
        try {
            OtworzZapytanieSql(wynik, db_->Db(), p.sql, p.wartosci);
        } catch (const Error& e) {
            blad = e.what();
        }
        EXPECT_EQ(!blad.empty(), p.odmowa) << p.sql << ": " << blad;
        if (p.odmowa) {
            if (!p.komunikat.empty()) {
                EXPECT_EQ(blad, p.komunikat) << p.sql;
            }
            EXPECT_FALSE(wynik.Active()) << p.sql;
            continue;
        }
        std::vector<std::string> wiersze;
        for (wynik.First(); !wynik.Eof(); wynik.Next()) {
            std::string w;
            // The separator goes before every field but the first: Nowak and Anna give
            // "Nowak|Anna".
            for (int i = 0; i < wynik.FieldCount(); ++i)
                w += (i ? "|" : "") + wynik.Fields(i).AsString();
            wiersze.push_back(w);
        }
        EXPECT_EQ(wiersze, p.wiersze) << p.sql;
    }
    // Nothing refused ran.
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ IN (101, 102)"), 2);
    // The cases compare with whatever KomunikatPoufnychDanych returns, so its wording is pinned
    // here once.
    EXPECT_EQ(poufne, "Tabela wynikowa zawiera poufne dane\ni zostanie zamknieta.\n"
                      "W zapytaniu wymień jawnie potrzebne pola danych");
}

TEST_F(RaportyRozneTest, TheRightsListTakesTheDefaultsAfterTheStoredRowsInCatalogueOrder)
{
    // The rows are stored out of the expected order: 101 before 102 although Kowal precedes Nowak,
    // and SRODKI before ADMINISTRACYJNE.
    Prawo(101, "O", "SRODKI", "SRODKITRWALE", "EDIT");
    Prawo(101, "O", "ADMINISTRACYJNE", "SYSTEM", "YES");
    Prawo(102, "O", "SRODKI", "DOKSRODKOW", "SEEK");
    Prawo(7, "P", "SRODKI", "WYPOSAZENIE", "NEW");
    Exec("INSERT INTO PROFILE_UZYTKOWNIKOW (KLUCZ, NAZWA) VALUES (7, 'Księgowość')");

    WarunkiUprawnien w;
    // The profile's row stays out, as the conditions ask for users unless profile is set.
    EXPECT_EQ(WykazUprawnien(db_->Db(), katalog_, w),
              (std::vector<WierszUprawnien>{Oczekiwany(102, "Kowal Jan", "SRODKI", "DOKSRODKOW", "SEEK", false),
                                            Oczekiwany(101, "Nowak Anna", "ADMINISTRACYJNE", "SYSTEM", "YES", false),
                                            Oczekiwany(101, "Nowak Anna", "SRODKI", "SRODKITRWALE", "EDIT", false)}));

    // With the defaults: in each tab read, the rights granted by default
    // that have no row, after the stored ones (the administrative tab grants
    // nothing by default).
    w.domyslne = true;
    w.osoba = 101;
    EXPECT_EQ(WykazUprawnien(db_->Db(), katalog_, w),
              (std::vector<WierszUprawnien>{Oczekiwany(101, "Nowak Anna", "ADMINISTRACYJNE", "SYSTEM", "YES", false),
                                            Oczekiwany(101, "Nowak Anna", "SRODKI", "SRODKITRWALE", "EDIT", false),
                                            Oczekiwany(101, "Nowak Anna", "SRODKI", "PRNSRODKI", "SEEK", true)}));

    // A profile report ignores the user chosen.
    w.profile = true;
    w.domyslne = false;
    EXPECT_EQ(WykazUprawnien(db_->Db(), katalog_, w),
              (std::vector<WierszUprawnien>{Oczekiwany(7, "Księgowość", "SRODKI", "WYPOSAZENIE", "NEW", false)}));
    EXPECT_EQ(ZakresUprawnien(db_->Db(), katalog_, w), "Uprawnienia dla profili");

    // The conditions narrow the rows and make the scope text.
    WarunkiUprawnien z;
    // Of the three users' rows the tab leaves two, SRODKITRWALE and DOKSRODKOW, and the right
    // leaves one.
    z.zakladka = "SRODKI";
    z.prawo = "SRODKITRWALE";
    z.wartosc = "EDIT";
    EXPECT_EQ(WykazUprawnien(db_->Db(), katalog_, z),
              (std::vector<WierszUprawnien>{Oczekiwany(101, "Nowak Anna", "SRODKI", "SRODKITRWALE", "EDIT", false)}));
    const RightDefinition* srodki = FindRight("SRODKI", "SRODKITRWALE");
    ASSERT_NE(srodki, nullptr);
    // The scope text shows the tab's title, the right's caption and the value's text, not their
    // codes.
    EXPECT_EQ(ZakresUprawnien(db_->Db(), katalog_, z), "Uprawnienia użytkowników, " + FindRightsTab("SRODKI")->title +
                                                           " : " + srodki->caption + " = " +
                                                           OpisWartosci(*srodki, "EDIT"));
}

TEST_F(RaportyRozneTest, ARightOfAVanishedDefinitionReadsQuestionMarks)
{
    Prawo(101, "O", "REJESTRY", "REJESTR_999", "EDIT");
    Prawo(101, "O", "MAGAZYNY", "OBROTYMAGAZYNU", "SEEK", 14);
    const auto wiersze = WykazUprawnien(db_->Db(), katalog_, {});
    // Asserted, not just expected, because the rows are indexed below.
    ASSERT_EQ(wiersze.size(), 2u);
    // Oczekiwany finds no such right, so its number and the value's text keep their initial state;
    // only the caption is replaced by the question marks. The row itself must stay in the list.
    WierszUprawnien rejestr = Oczekiwany(101, "Nowak Anna", "REJESTRY", "REJESTR_999", "EDIT", false);
    rejestr.nazwaPrawa = "???";
    EXPECT_EQ(wiersze[0], rejestr);
    EXPECT_EQ(wiersze[1], Oczekiwany(101, "Nowak Anna", "MAGAZYNY", "OBROTYMAGAZYNU", "SEEK", false, 14));

    TQelClientDataSet ds;
    WypelnijWykazUprawnien(ds, wiersze);
    ASSERT_EQ(ds.RecordCount(), 2);
    // Pins the number of columns of the dataset; adding or dropping one changes this figure.
    EXPECT_EQ(ds.FieldCount(), 16);
    ds.First();
    // The records follow the order of the rows given, so the first is the register and the second
    // the store's right with its clinic.
    EXPECT_EQ(ds.FieldByName("NazwaPrawa").AsString(), "???");
    ds.Next();
    EXPECT_EQ(ds.FieldByName("OpisDotyczy").AsString(), "Poradnia ogólna");
}

} // namespace
