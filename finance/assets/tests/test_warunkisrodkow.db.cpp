// The asset conditions of a conditions object: the statement holds only
// placeholders, the typed values go as parameters, and the rows found follow
// the conditions (a typed "%" keeps its wildcard meaning).
#include "WarunkiSrodkow.h"

#include "QelFirebird.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::srodki;

namespace {

// Joins the parameter values in placeholder order, such as "2|0|6". The separator depends on the
// text so far being non-empty, so an empty first value would leave no mark in the result.
std::string Parametry(const SqlFragment& f)
{
    std::string s;
    for (const Variant& v : f.params)
        s += (s.empty() ? "" : "|") + v.AsString();
    return s;
}

// Every asset has its own item under the same key, so a key in an expected list points directly to
// a row of the table in SetUp. The kinds 0, 1, 2 and 3 in KSIEGOWOSC are all present, and only
// asset 3 is of kind 2, the equipment.
class WarunkiSrodkowTest : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        struct {
            int klucz;
            const char* nazwa;
            const char* grupa;
            const char* nr;
            const char* ksiegowosc;
            const char* stan;
            int odpowiedzialny;
        } srodki[] = {
            {1, "Aparat EKG", "6", "ST/6/001", "0", "C", 7},
            {2, "licencja programu gabinetowego", " ", "WNiP/1", "1", "C", 0},
            {3, "Krzesło obrotowe", " ", "WYP/10", "2", "C", 7},
            {4, "Budynek przychodni", "1", "ST/1/001", "0", "L", 0},
            {5, "Remont dachu", " ", "RMK/1", "3", "C", 0},
        };
        for (const auto& s : srodki) {
            Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (?, 'S', ?, ?)",
                 {Variant(s.klucz), Variant(std::string(s.nazwa)), Variant(std::string(s.grupa))});
            // BILANSOWY, CENNOSC, TYP_AMO and PODZIAL are the same in all rows. Cases on them
            // therefore prove the statement text and its parameters, but do not narrow the rows.
            Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ODPOWIEDZIALNY, BILANSOWY, "
                 "CENNOSC, TYP_AMO, PODZIAL) VALUES (?, ?, ?, ?, ?, ?, 'T', 'W', 'A', 'P1')",
                 {Variant(s.klucz), Variant(s.klucz), Variant(std::string(s.nr)), Variant(std::string(s.ksiegowosc)),
                  Variant(std::string(s.stan)), Variant(s.odpowiedzialny)});
        }
    }
    // Runs the fragment as a complete WHERE clause. The fragment names its columns through S and
    // I, so the aliases here must stay the same. Ordering by key makes the joined list comparable
    // as text; no rows give an empty string.
    std::string Znalezione(const SqlFragment& f)
    {
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT S.KLUCZ FROM SRODKITRWALE S JOIN INDEKS I ON I.KLUCZ = S.SRODEK WHERE " + f.sql +
                            " ORDER BY S.KLUCZ");
        // Parameters are bound by position, so their order in the fragment has to follow the order
        // of the question marks.
        st.SetParams(f.params);
        ResultSet rs = st.Open();
        std::string s;
        while (rs.Next())
            s += (s.empty() ? "" : ",") + rs.Value(0).AsString();
        rs.Close();
        t.Commit();
        return s;
    }
};

// One case: pola fills the conditions object, and the other members hold the expected statement,
// the joined parameters and the keys found. The name is printed when a check fails.
struct Przypadek {
    const char* nazwa;
    std::function<void(TQelOpenDataObject&)> pola;
    std::string sql;
    std::string parametry;
    std::string znalezione;
};

} // namespace

TEST_F(WarunkiSrodkowTest, ObjectsAndTheirConditions)
{
    // Makes a setter for a single field. The captures are copies because the returned function
    // runs later, when the arguments of this call are gone.
    auto pole = [](const char* n, Variant v) {
        return [=](TQelOpenDataObject& o) { o.FieldByName(n).SetValue(v); };
    };
    // A typed name becomes four patterns: "aparat" gives "Aparat%" from the start, "%aparat%"
    // anywhere, and "%APARAT%" twice. An inventory number has no leading wildcard, so "st/1" finds
    // ST/1/001 but not ST/6/001. Kinds listed in Ksiegowosc stand before the equipment condition,
    // which is why their parameters come as "0|3|2".
    const std::vector<Przypadek> przypadki = {
        {"nothing set: other than equipment", [](TQelOpenDataObject&) {}, "S.Ksiegowosc <> ?", "2", "1,2,4,5"},
        {"equipment", pole("Wyposazenie", Variant(true)), "S.Ksiegowosc = ?", "2", "3"},
        {"kinds listed", pole("Ksiegowosc", Variant(std::string(";0;3"))),
         "S.Ksiegowosc IN (?, ?) AND S.Ksiegowosc <> ?", "0|3|2", "1,4,5"},
        {"name in lower case", pole("NazwaSrodka", Variant(std::string("aparat"))),
         "S.Ksiegowosc <> ? AND (I.Nazwa LIKE ? OR I.Nazwa LIKE ? OR UPPER(I.Nazwa) LIKE ? OR I.Nazwa LIKE ?)",
         "2|Aparat%|%aparat%|%APARAT%|%APARAT%", "1"},
        {"name inside", pole("NazwaSrodka", Variant(std::string("EKG"))),
         "S.Ksiegowosc <> ? AND (I.Nazwa LIKE ? OR I.Nazwa LIKE ? OR UPPER(I.Nazwa) LIKE ? OR I.Nazwa LIKE ?)",
         "2|EKG%|%EKG%|%EKG%|%EKG%", "1"},
        {"a typed % is a wildcard", pole("NazwaSrodka", Variant(std::string("pro%gab"))),
         "S.Ksiegowosc <> ? AND (I.Nazwa LIKE ? OR I.Nazwa LIKE ? OR UPPER(I.Nazwa) LIKE ? OR I.Nazwa LIKE ?)",
         "2|Pro%gab%|%pro%gab%|%PRO%GAB%|%PRO%GAB%", "2"},
        {"a quote typed is only a value", pole("NazwaSrodka", Variant(std::string("x' OR '1'='1"))),
         "S.Ksiegowosc <> ? AND (I.Nazwa LIKE ? OR I.Nazwa LIKE ? OR UPPER(I.Nazwa) LIKE ? OR I.Nazwa LIKE ?)",
         "2|X' OR '1'='1%|%x' OR '1'='1%|%X' OR '1'='1%|%X' OR '1'='1%", ""},
        {"inventory number from its start", pole("NrInwentSrodka", Variant(std::string("st/1"))),
         "S.Ksiegowosc <> ? AND (S.Nr_inwent LIKE ? OR S.Nr_inwent LIKE ? OR UPPER(S.Nr_inwent) LIKE ? OR "
         "S.Nr_inwent LIKE ?)",
         "2|St/1%|st/1%|ST/1%|ST/1%", "4"},
        {"state and division",
         [](TQelOpenDataObject& o) {
             // State C alone would also match asset 3; the default condition on kind 2 removes it
             // and leaves 1, 2 and 5.
             o.FieldByName("StanSrodka").SetAsString("C");
             o.FieldByName("Podzial").SetAsString("P1");
         },
         "S.Ksiegowosc <> ? AND S.Stan = ? AND S.Podzial = ?", "2|C|P1", "1,2,5"},
        {"fixed and intangible", pole("RodzajSrodka", Variant(std::string("0;1"))),
         "S.Ksiegowosc <> ? AND S.Ksiegowosc IN (?, ?)", "2|0|1", "1,2,4"},
        {"fixed of one group",
         [](TQelOpenDataObject& o) {
             // Assets 1 and 4 are both of kind 0, and the group then keeps only asset 1.
             o.FieldByName("RodzajSrodka").SetAsString("0");
             o.FieldByName("GrupaSrodka").SetAsString("6");
         },
         "S.Ksiegowosc <> ? AND S.Ksiegowosc = ? AND I.Grupa = ?", "2|0|6", "1"},
        {"group without kind 0 is ignored",
         [](TQelOpenDataObject& o) {
             // Asset 5 has a blank group, so it would not be found if the group condition were
             // still in the statement.
             o.FieldByName("RodzajSrodka").SetAsString("3");
             o.FieldByName("GrupaSrodka").SetAsString("6");
         },
         "S.Ksiegowosc <> ? AND S.Ksiegowosc = ?", "2|3", "5"},
        {"plan settings",
         [](TQelOpenDataObject& o) {
             o.FieldByName("Bilansowy").SetAsString("T");
             o.FieldByName("Cennosc").SetAsString("W");
             o.FieldByName("TypAmo").SetAsString("A");
         },
         "S.Ksiegowosc <> ? AND S.Bilansowy = ? AND S.Cennosc = ? AND S.Typ_Amo = ?", "2|T|W|A", "1,2,4,5"},
        {"equipment ignores the kind and plan fields",
         [](TQelOpenDataObject& o) {
             // Kind 0 and the plan value N would each exclude asset 3, so finding it shows that
             // neither field entered the statement.
             o.FieldByName("Wyposazenie").SetAsBoolean(true);
             o.FieldByName("RodzajSrodka").SetAsString("0");
             o.FieldByName("Bilansowy").SetAsString("N");
         },
         "S.Ksiegowosc = ?", "2", "3"},
        {"responsible person",
         [](TQelOpenDataObject& o) {
             // Person 7 also holds asset 1, but that one is not equipment.
             o.FieldByName("Wyposazenie").SetAsBoolean(true);
             o.FieldByName("Odpowiedzialny").SetAsInteger(7);
         },
         "S.Ksiegowosc = ? AND S.Odpowiedzialny = ?", "2|7", "3"},
    };
    for (const Przypadek& p : przypadki) {
        // A new object for each case keeps fields set by one case out of the next.
        TQelOpenDataObject o;
        p.pola(o);
        const SqlFragment f = WarunkiSrodkow(o);
        EXPECT_EQ(f.sql, p.sql) << p.nazwa;
        EXPECT_EQ(Parametry(f), p.parametry) << p.nazwa;
        // Running the fragment also proves that the database accepts it and that placeholders and
        // parameters agree in number, which comparing the text does not.
        EXPECT_EQ(Znalezione(f), p.znalezione) << p.nazwa;
    }
}
