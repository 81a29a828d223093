// Form sets read from the designer's tables into the memo editor's page set,
// on databases made by the updater's scripts (UTF-8 and DOS 852).
#include "ZestawyMemo.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qel;

namespace {

// The line ends are CRLF because the test compares the page's opis with this text character for
// character, so a reader that changed them would fail.
const std::string kUklad = "[Kontrolka1]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=1\r\n";

// Two sets, three forms; WAGA stands on a form of each set, so a unit with
// both procedures reads it twice.
void Wypelnij(const std::function<void(const std::string&, const std::vector<Variant>&)>& exec,
              const std::function<std::string(const std::string&)>& t)
{
    // Each text goes through t, so the same rows can be written in another code page. A NULL
    // column is passed as an empty Variant() and does not go through t.
    auto s = [&](const std::string& v) { return Variant(t(v)); };
    const char* pojecie = "INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI, JM, ZAKRES, SUMOWAC_DO, PUNKTY) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    exec(pojecie, {Variant(1), s("WAGA"), s("Waga ciała"), s("N"), s("kg"), Variant(), Variant(), Variant()});
    // BOL adds up into SUMA, which comes later both by key and by name, so the link has to work
    // for a target that is stored after its source.
    exec(pojecie, {Variant(2), s("BOL"), s("Ból"), s("W"), Variant(), s("0=brak\r\n3=silny"), s("SUMA"), s("3=3")});
    exec(pojecie, {Variant(3), s("SUMA"), s("Suma"), s("I"), Variant(), Variant(), Variant(), Variant()});
    // OBCY points at NIEMA, which no row defines. The concept must still be read, with its sum
    // link left null.
    exec(pojecie, {Variant(4), s("OBCY"), s("Obcy"), s("C"), Variant(), Variant(), s("NIEMA"), s("a=1")});
    exec(pojecie, {Variant(5), s("WZROST"), s("Wzrost"), s("I"), s("xx"), Variant(), Variant(), Variant()});
    const char* formatka = "INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA, OPIS) VALUES (?, ?, ?, ?)";
    exec(formatka, {Variant(10), s("OGOLNE"), s("Ogólne"), s(kUklad)});
    exec(formatka, {Variant(11), s("SKALA"), s("Skala bólu"), Variant()});
    exec(formatka, {Variant(12), s("ZOLTA"), s("Żółta"), Variant()});
    // Six fields but five concepts, since concept 1 (WAGA) stands on forms 10 and 12. The tests
    // count on PolaZestawu holding 5.
    for (auto [f, p] : {std::pair{10, 1}, {10, 5}, {11, 2}, {11, 3}, {11, 4}, {12, 1}})
        exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(f), Variant(p)});
    for (auto [z, f] : {std::pair{"BADANIE", 10}, {"BADANIE", 11}, {"O'KEY", 12}})
        exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES (?, ?)", {s(z), Variant(f)});
    exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, ZESTAW) VALUES (1, 'Badanie', 'BADANIE')", {});
    exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, ZESTAW) VALUES (2, 'Kontrola', ?)", {s("O'KEY")});
    // Unit 7 gets both procedures and so both sets. Unit 8 is never given one, and a test uses it
    // for the empty result.
    exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (7, 1)", {});
    exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (7, 2)", {});
}

// Keeps the pages in their stored order, so a comparison with the result checks the order as well
// as the names.
std::vector<std::string> Strony(TQelMemoEditObject& e)
{
    std::vector<std::string> out;
    for (auto& [ident, s] : e.ZestawStron().strony)
        out.push_back(s->ident + ":" + s->nazwa);
    return out;
}

std::vector<std::string> Pojecia(TOpisStrony& s)
{
    std::vector<std::string> out;
    for (auto& [ident, p] : s.polaStrony)
        out.push_back(p->ident);
    return out;
}

// Opens the query through a provider of the test's system. The editor and its pages live for the
// whole test, and Czytaj can be called several times on them.
class ZestawyMemo : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Wypelnij([this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); },
                 [](const std::string& v) { return v; });
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
        // Only kg has a description, so the unit xx of WZROST has none to find.
        parametry_.WriteAsString("JednostkiMiary", "kg", "kilogram");
    }
    void TearDown() override
    {
        // The query is a member and outlives this method, so it lets go of the provider before the
        // provider is freed.
        query_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
    }
    // Removes the pages of the last reading first, so an empty result really comes from this one.
    // Pass set names with unit 0, or an empty name with a unit key.
    void Czytaj(const std::string& zestaw, long long zaklad)
    {
        edytor_.ZestawStron().UsunStrony();
        // The set text only; the editor has no dataset, so nothing else runs.
        edytor_.SetZestaw(zestaw);
        OdczytZestawuMemo(edytor_, zaklad, query_, &parametry_);
    }
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    TQelParamList parametry_;
    TQelMemoEditObject edytor_;
};

TEST_F(ZestawyMemo, ByNamesEachPageOnceInFormOrder)
{
    Czytaj(";BADANIE;O'KEY", 0);
    auto& zs = edytor_.ZestawStron();
    EXPECT_EQ(Strony(edytor_), (std::vector<std::string>{"OGOLNE:Ogólne", "SKALA:Skala bólu", "ZOLTA:Żółta"}));
    ASSERT_EQ(zs.PolaZestawu.size(), 5u);
    EXPECT_EQ(Pojecia(*zs.strony[0].second), (std::vector<std::string>{"WAGA", "WZROST"}));
    EXPECT_EQ(Pojecia(*zs.strony[2].second), std::vector<std::string>{"WAGA"});
    // Key 1 is WAGA, which both pages show. The set holds it once, so both must give the same
    // concept.
    EXPECT_EQ(zs.strony[0].second->Pojecie(1), zs.strony[2].second->Pojecie(1));
    EXPECT_EQ(zs.strony[0].second->opis, kUklad);

    TOpisPojecia* bol = zs.WyszukajOpisPojecia("BOL", true);
    TOpisPojecia* suma = zs.WyszukajOpisPojecia("SUMA", true);
    // Compares pointers: the link must lead to the very object the set hands out for SUMA, not to
    // a copy.
    EXPECT_EQ(bol->SumaDoPojecia, suma);
    EXPECT_TRUE(suma->WynikSumowania);
    EXPECT_FALSE(bol->WynikSumowania);
    EXPECT_EQ(bol->zakres, (std::vector<std::string>{"0=brak", "3=silny"}));
    EXPECT_EQ(bol->Punkty, std::vector<std::string>{"3=3"});
    EXPECT_EQ(zs.WyszukajOpisPojecia("OBCY", true)->SumaDoPojecia, nullptr) << "target outside the set";
    EXPECT_EQ(zs.WyszukajOpisPojecia("WAGA", true)->OpisJM, "kilogram");
    EXPECT_EQ(zs.WyszukajOpisPojecia("WZROST", true)->OpisJM, "") << "unknown unit code";
    EXPECT_EQ(zs.WyszukajOpisPojecia("WAGA", true)->nazwa, "Waga ciała");
}

TEST_F(ZestawyMemo, ASetNameHoldingAQuoteIsAValue)
{
    Czytaj("O'KEY", 0);
    EXPECT_EQ(Strony(edytor_), std::vector<std::string>{"ZOLTA:Żółta"});
    Czytaj("NIEMA", 0);
    EXPECT_TRUE(edytor_.ZestawStron().strony.empty());
    // The whole text is looked up as one set name. No set is called that, so the condition inside
    // it has no effect and no page comes back.
    Czytaj("X' OR 1=1", 0);
    EXPECT_TRUE(edytor_.ZestawStron().strony.empty());
    // The first name has 14 characters and is dropped, while O'KEY after it is still read.
    Czytaj("BADANIEBADANIE;O'KEY", 0);
    EXPECT_EQ(Strony(edytor_), std::vector<std::string>{"ZOLTA:Żółta"}) << "a name too long for a set is no set";
}

TEST_F(ZestawyMemo, ByUnitPagesInFirstMetOrderAndASharedConceptOnce)
{
    Czytaj("", 7);
    auto& zs = edytor_.ZestawStron();
    // Rows come by concept: BOL (SKALA) first, then WAGA (OGOLNE), ...
    EXPECT_EQ(Strony(edytor_), (std::vector<std::string>{"SKALA:Skala bólu", "OGOLNE:Ogólne", "ZOLTA:Żółta"}));
    EXPECT_EQ(zs.PolaZestawu.size(), 5u);
    EXPECT_EQ(Pojecia(*zs.WyszukajStrone("SKALA")), (std::vector<std::string>{"BOL", "OBCY", "SUMA"}));
    EXPECT_EQ(Pojecia(*zs.WyszukajStrone("OGOLNE")), (std::vector<std::string>{"WAGA", "WZROST"}));
    EXPECT_EQ(zs.WyszukajOpisPojecia("BOL", true)->SumaDoPojecia, zs.WyszukajOpisPojecia("SUMA", true));
    // The same editor is read again for a unit without procedures, and the pages of unit 7 must
    // not remain.
    Czytaj("", 8);
    EXPECT_TRUE(zs.strony.empty());
}

// Writes the rows in code page 852 and expects the same UTF-8 texts back. The coding is set before
// the first row is written and holds until the test ends.
TEST(ZestawyMemoDos852, ReadsTheSameTexts)
{
    auto db = qel::test::Dos852MainDatabase();
    ScopedTextCoding coding(TextCoding::Dos852);
    Wypelnij(
        [&](const std::string& sql, const std::vector<Variant>& p) {
            // Each statement is committed on its own, so the rows are there for the system that is
            // made afterwards on the same database.
            Transaction t(db->Db());
            ExecuteSql(t, sql, p);
            t.Commit();
        },
        [](const std::string& v) { return FromUtf8(v, kCodePageDos852); });
    TdmSystem system(db->Db(), {});
    TQelSqlProvider* provider = system.NewProvider();
    TQelClientDataSet query;
    query.SetProvider(provider);
    TQelMemoEditObject edytor;
    edytor.SetZestaw("BADANIE;O'KEY");
    // There is no parameter list here, so the reading has to manage without the unit descriptions.
    OdczytZestawuMemo(edytor, 0, query, nullptr);
    EXPECT_EQ(Strony(edytor), (std::vector<std::string>{"OGOLNE:Ogólne", "SKALA:Skala bólu", "ZOLTA:Żółta"}));
    EXPECT_EQ(edytor.ZestawStron().WyszukajOpisPojecia("BOL", true)->nazwa, "Ból");
    EXPECT_EQ(edytor.ZestawStron().WyszukajOpisPojecia("WAGA", true)->nazwa, "Waga ciała");
    query.SetProvider(nullptr);
    system.FreeProvider(provider);
}

TEST(NazwyZestawow, SplitAndDropEmpty)
{
    EXPECT_EQ(NazwyZestawow(";A; B ;;C"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(NazwyZestawow("").empty());
    EXPECT_TRUE(NazwyZestawow(";").empty());
    // The limit counts characters, not bytes: ten letters are kept although they take 16 bytes in
    // UTF-8, and the eleventh makes the name too long.
    EXPECT_EQ(NazwyZestawow("ŻÓŁTAŻÓŁTA;ŻÓŁTAŻÓŁTAX"), std::vector<std::string>{"ŻÓŁTAŻÓŁTA"});
}

} // namespace
