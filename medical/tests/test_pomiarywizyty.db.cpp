// The measurements of one visit as the medical-history printout reads them,
// on a database made by the updater's scripts.
#include "PomiaryWizyty.h"

#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

class PomiaryWizytyTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
    }
    void TearDown() override
    {
        // Detached first because query_ is a member and outlives this method; it must not keep
        // pointing at a provider that the next line frees.
        query_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
    }
    // A measurement of stay 10, unit 3, visit `wizyta`, taken at minute `minuta`.
    void Pomiar(int wizyta, int minuta, const char* rodzaj, const std::string& dane)
    {
        // Keys run 1, 2, 3 in the order of the calls, so a test can name the row it expects in the
        // log. Dividing by 1440.0, the minutes of a day, turns minute 5 into 5/1440 of a day; an
        // integer 1440 would give every row the same time.
        ++klucz_;
        Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, WIZYTA) "
             "VALUES (?, ?, 1, ?, ?, ?, 10, 3, ?)",
             {Variant(klucz_), Variant(klucz_), Variant::FromDateTime(EncodeDate(2026, 5, 4) + minuta / 1440.0),
              Variant(rodzaj), Variant(dane), Variant(wizyta)});
    }
    PomiaryWizyty Opis(int wizyta)
    {
        return OpisPomiarowWizyty(query_, 10, 3, wizyta, [this](const std::string& l) { log_.push_back(l); });
    }

    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::vector<std::string> log_;
    int klucz_ = 0;
};

} // namespace

TEST_F(PomiaryWizytyTest, EveryKindOfTheVisitLaterRowsWinning)
{
    Pomiar(1, 0, "PCK", R"({"skurczowe":"150","rozkurczowe":"95","puls":"88","arytmia":"N"})");
    // Taken five minutes after the first PCK row, so all four of its values replace the earlier
    // ones: 150/95/88 becomes 130/85/72 and the "N" gives way to "T".
    Pomiar(1, 5, "PCK", R"({"skurczowe":"130","rozkurczowe":"85","puls":"72","arytmia":"T"})");
    Pomiar(1, 6, "CKR", R"({"cukier":"104"})");
    // The mass is a JSON number and the height a JSON string; both forms must be read. BMI is 80 /
    // 1.8² = 24.691, rounded to 24.69.
    Pomiar(1, 7, "MSA", R"({"masa":80,"wzrost":"180"})");
    Pomiar(1, 8, "TMP", R"({"temperatura":36.6})");
    Pomiar(1, 9, "TYT", R"({"tyton":"2"})");
    Pomiar(1, 10, "OBS", R"({"obserwacja":"bez uwag"})");
    Pomiar(2, 1, "PCK", R"({"skurczowe":"180","rozkurczowe":"110","puls":"99","arytmia":"N"})");
    const PomiaryWizyty p = Opis(1);
    EXPECT_EQ(p.Skurczowe, 130);
    EXPECT_EQ(p.Rozkurczowe, 85);
    EXPECT_EQ(p.Puls, 72);
    EXPECT_EQ(p.Arytmia, "Arytmia");
    EXPECT_EQ(p.Cukier, 104);
    EXPECT_DOUBLE_EQ(p.Masa, 80);
    EXPECT_EQ(p.Wzrost, 180);
    EXPECT_DOUBLE_EQ(p.BMI, 24.69);
    EXPECT_DOUBLE_EQ(p.Temperatura, 36.6);
    EXPECT_EQ(p.Tyton, "2");
    EXPECT_TRUE(log_.empty());
}

TEST_F(PomiaryWizytyTest, NoHeightNoBmiAndABadRowIsLoggedNotRaised)
{
    Pomiar(1, 0, "MSA", R"({"masa":80})");
    // One unreadable value costs just its own field: Skurczowe stays 0 while 80 is still read from
    // the same row, and nothing is logged.
    Pomiar(1, 1, "PCK", R"({"skurczowe":"abc","rozkurczowe":"80","puls":"70","arytmia":"N"})");
    // Not JSON at all, so the whole row is skipped and logged under key 3, being the third insert
    // of this test.
    Pomiar(1, 2, "CKR", "cukier 104");
    const PomiaryWizyty p = Opis(1);
    EXPECT_DOUBLE_EQ(p.Masa, 80);
    EXPECT_EQ(p.Wzrost, 0);
    EXPECT_DOUBLE_EQ(p.BMI, 0);
    EXPECT_EQ(p.Skurczowe, 0);   // not a number
    EXPECT_EQ(p.Rozkurczowe, 80);
    EXPECT_EQ(p.Arytmia, "");
    EXPECT_EQ(p.Cukier, 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"Błędne dane pomiaru pacjenta, klucz 3"}));
    // A visit without measurements gives zeros.
    const PomiaryWizyty pusto = Opis(7);
    EXPECT_EQ(pusto.Skurczowe, 0);
    EXPECT_TRUE(pusto.Tyton.empty());
}
