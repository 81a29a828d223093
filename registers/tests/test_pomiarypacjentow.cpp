// The values read from a measurement's JSON, by kind, and the texts of the
// online settlements and of the central-queue log.
#include "PomiaryPacjentow.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// The expected 24.69 fixes both formula and rounding: 80 kg at 180 cm gives 80 / 1.8² = 24.6914,
// and EXPECT_DOUBLE_EQ would reject that unrounded value.
TEST(PomiaryPacjentow, WeightHeightAndBmi)
{
    // Mass comes as a JSON number while height and waist come as quoted text, so the reader has to
    // accept both forms.
    WartosciPomiaru w = OdczytajPomiar("MSA", R"({"masa": 80, "wzrost": "180", "ObwodPasa": "92"})");
    // An ASSERT rather than an EXPECT, because the next line dereferences BMI and that is
    // undefined on an empty optional.
    ASSERT_TRUE(w.BMI);
    EXPECT_DOUBLE_EQ(*w.BMI, 24.69);
    EXPECT_EQ(w.ObwodPasa, 92);
    w = OdczytajPomiar("MSA", R"({"masa": 80})");
    EXPECT_FALSE(w.BMI) << "no height, no BMI";
    EXPECT_FALSE(w.Wzrost);
    EXPECT_FALSE(w.ObwodPasa);
    EXPECT_DOUBLE_EQ(*w.Masa, 80);
    // "9x" is not read as 9: a waist with a trailing letter counts as no waist at all, unlike the
    // blood pressure below, where such text reads as 0.
    w = OdczytajPomiar("MSA", R"({"masa": 80, "wzrost": "abc", "ObwodPasa": "9x"})");
    EXPECT_FALSE(w.BMI) << "an unreadable height only clears it";
    EXPECT_FALSE(w.ObwodPasa);
}

TEST(PomiaryPacjentow, ValuesByKind)
{
    // One bad number must not spoil the rest: "12a" turns into 0, neither 12 nor a failure, while
    // the other members of the same object are still read.
    WartosciPomiaru w = OdczytajPomiar("PCK", R"({"skurczowe": "12a", "rozkurczowe": "80", "puls": "72", "arytmia": "T"})");
    EXPECT_EQ(w.Skurczowe, 0) << "letters read 0";
    EXPECT_EQ(w.Rozkurczowe, 80);
    EXPECT_EQ(w.Puls, 72);
    EXPECT_EQ(w.Arytmia, "Arytmia");
    // The stored flag is a letter and the value read is a label: "T" becomes "Arytmia" and "N" an
    // empty text.
    EXPECT_EQ(OdczytajPomiar("PCK", R"({"skurczowe": "120", "arytmia": "N"})").Arytmia, "");
    EXPECT_EQ(OdczytajPomiar("CKR", R"({"cukier": "105"})").CukierWeKrwi, 105);
    EXPECT_DOUBLE_EQ(*OdczytajPomiar("TMP", R"({"temperatura": 36.6})").Temperatura, 36.6);
    EXPECT_EQ(OdczytajPomiar("OBS", R"({"obserwacja": "bez zmian"})").Obserwacje, "bez zmian");
    // The smoking answer is a code whose wording comes from this dictionary. The code "2" stays in
    // Tyton and its text is put in Obserwacje, so the lookup needs the parameter list passed in.
    TQelParamList params(PatientMeasurementDictionaryText());
    w = OdczytajPomiar("TYT", R"({"tyton": "2"})", &params);
    EXPECT_EQ(w.Tyton, "2");
    EXPECT_EQ(w.Obserwacje, "paląca w przeszłości");
}

TEST(PomiaryPacjentow, TextThatIsNotTheExpectedJsonGivesEmptyValues)
{
    // The array and the quoted "80" are valid JSON, so a successful parse is not enough: anything
    // but an object has to leave Odczytane false.
    for (const char* dane : {"", "nie json", "[1, 2]", "{\"masa\": ", "\"80\""}) {
        const WartosciPomiaru w = OdczytajPomiar("MSA", dane);
        EXPECT_FALSE(w.Odczytane) << dane;
        EXPECT_FALSE(w.Masa) << dane;
        EXPECT_FALSE(w.BMI) << dane;
    }
    // A member of the wrong shape is left empty.
    EXPECT_FALSE(OdczytajPomiar("TMP", R"({"temperatura": {"a": 1}})").Temperatura);
}

TEST(PomiaryPacjentow, SettlementAndQueueTexts)
{
    // The date and the time of day are added into one value, which the visit text prints day
    // first, as 04-03-2022 09:30.
    const TDateTime kiedy = EncodeDate(2022, 3, 4) + EncodeTime(9, 30, 0, 0);
    struct Case {
        const char* dzialanie;
        const char* sposob;
        const char* opis;
    };
    // The last argument picks the suffix: empty and "I" give (PayU), "R" gives (Rejestracja), and
    // "A" adds none to the visit text. An unknown action yields an empty text, not a bare suffix.
    const Case cases[] = {
        {"CF_FRM", "", "Abonament miesięczny indywidualny : 03.2022 (PayU)"},
        {"CF_FRR", "R", "Abonament miesięczny rodzinny : 03.2022 (Rejestracja)"},
        {"CF_CZT", "I", "Czat pacjenta : Kowalski Jan (PayU)"},
        {"CF_PWT", "A", "Za wizytę : Kowalski Jan w Poradnia na 04-03-2022 09:30"},
        {"CF_CNN", "R", "Porada (Rejestracja)"},
        {"CF_XXX", "X", ""},
    };
    // The other arguments are the same for all rows, so a row shows which of them its action uses:
    // the subscriptions take the year and month, CF_CNN takes "Porada", and the chat takes the
    // patient.
    for (const Case& c : cases)
        EXPECT_EQ(OpisERozliczenia(c.dzialanie, 2022, 3, "Porada", "Kowalski Jan", "Poradnia", kiedy, c.sposob), c.opis)
            << c.dzialanie;
    EXPECT_EQ(OpisRodzajuKolejki(1), "Do kolejki");
    EXPECT_EQ(OpisRodzajuKolejki(5), "Synchronizacja");
    EXPECT_EQ(OpisRodzajuKolejki(6), "");
}

} // namespace

namespace {

// Sets the kind alone, so a test fills just the fields it is about and the rest keep their
// defaults.
NowyPomiar Pomiar(const char* rodzaj)
{
    NowyPomiar p;
    p.Rodzaj = rodzaj;
    return p;
}

} // namespace

TEST(NowyPomiarPacjenta, ChecksByKindWithTheirMessages)
{
    struct Case {
        const char* name;
        NowyPomiar pomiar;
        const char* message;
    };
    auto z = [](const char* rodzaj, auto fill) {
        NowyPomiar p = Pomiar(rodzaj);
        fill(p);
        return p;
    };
    // Unreadable and zero values count as missing: "12a" gets the same message as an absent pulse,
    // and a sugar of "0" the same as none. An observation of spaces and line breaks is blank.
    const std::vector<Case> cases = {
        {"blank observation", z("OBS", [](NowyPomiar& p) { p.Obserwacja = "  \n \n"; }), "Brak opisu obserwacji"},
        {"2000 characters", z("OBS", [](NowyPomiar& p) { p.Obserwacja = std::string(1999, 'a') + "ą"; }),
         "Zbyt długi opis obserwacji (do 2000 znaków)"},
        {"no pulse", z("PCK", [](NowyPomiar& p) { p.Skurczowe = "120"; p.Rozkurczowe = "80"; }),
         "Brak kompletu danych dla ciśnienia krwi"},
        {"letters", z("PCK", [](NowyPomiar& p) { p.Skurczowe = "12a"; p.Rozkurczowe = "80"; p.Puls = "70"; }),
         "Brak kompletu danych dla ciśnienia krwi"},
        {"no sugar", z("CKR", [](NowyPomiar& p) { p.Cukier = "0"; }), "Brak pomiaru cukru we krwi"},
        {"no temperature", z("TMP", [](NowyPomiar& p) { p.Temperatura = "x"; }), "Brak pomiaru temperatury"},
        {"height only", z("MSA", [](NowyPomiar& p) { p.Wzrost = "180"; }), "Brak pomiaru masy ciała"},
        {"no smoking answer", z("TYT", [](NowyPomiar&) {}), "Brak danych o paleniu tytoniu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DaneNowegoPomiaru(c.pomiar);
            // Reached when nothing was thrown. The failure is not fatal, so the remaining rows are
            // still checked.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(NowyPomiarPacjenta, JsonOfEachKindReadsBack)
{
    NowyPomiar obs = Pomiar("OBS");
    obs.Obserwacja = std::string(1998, 'a') + "\nb";   // 2000 characters with the break: refused
    EXPECT_THROW(DaneNowegoPomiaru(obs), Error);
    obs.Obserwacja = "Pacjent spokojny\nbez bólu";
    EXPECT_EQ(OdczytajPomiar("OBS", DaneNowegoPomiaru(obs)).Obserwacje, "Pacjent spokojny\nbez bólu");

    // The texts are compared whole, so the key order counts: it is alphabetical, not the order of
    // filling. The blanks around 80 are trimmed and the true flag is written as "T".
    NowyPomiar pck = Pomiar("PCK");
    pck.Skurczowe = "120";
    pck.Rozkurczowe = " 80 ";
    pck.Puls = "72";
    pck.Arytmia = true;
    EXPECT_EQ(DaneNowegoPomiaru(pck),
              R"({"arytmia":"T","puls":"72","rozkurczowe":"80","skurczowe":"120"})");

    // The decimal comma is turned into a JSON number with a point, without quotes.
    NowyPomiar tmp = Pomiar("TMP");
    tmp.Temperatura = "36,6";
    EXPECT_EQ(DaneNowegoPomiaru(tmp), R"({"temperatura":36.6})");

    // An empty height writes no "wzrost"; mass with the decimal comma.
    NowyPomiar msa = Pomiar("MSA");
    msa.Masa = "80,5";
    EXPECT_EQ(DaneNowegoPomiaru(msa), R"({"masa":80.5})");
    msa.Wzrost = "180";
    // A waist of "0" is treated as not given and writes no key. The mass is still "80,5" from
    // above, since msa is reused.
    msa.ObwodPasa = "0";
    EXPECT_EQ(DaneNowegoPomiaru(msa), R"({"masa":80.5,"wzrost":"180"})");
    const WartosciPomiaru w = OdczytajPomiar("MSA", DaneNowegoPomiaru(msa));
    ASSERT_TRUE(w.Wzrost.has_value());
    EXPECT_DOUBLE_EQ(*w.Wzrost, 180);

    NowyPomiar tyt = Pomiar("TYT");
    msa.Masa = "80";
    EXPECT_EQ(DaneNowegoPomiaru(msa), R"({"masa":80,"wzrost":"180"})") << "a whole number has no fraction";

    tyt.Tyton = "2";
    EXPECT_EQ(DaneNowegoPomiaru(tyt), R"({"tyton":"2"})");
}

// Height and mass fail differently: without a usable height there is no result, while a bad mass
// gives 0 / 1.8² = 0. The tolerance of 0.005 accepts 24.6914 as well as the rounded 24.69.
TEST(NowyPomiarPacjenta, BmiFromMassAndHeight)
{
    ASSERT_TRUE(BMIPomiaru("80", "180").has_value());
    EXPECT_NEAR(*BMIPomiaru("80", "180"), 24.69, 0.005);
    EXPECT_FALSE(BMIPomiaru("80", "").has_value());
    EXPECT_FALSE(BMIPomiaru("80", "abc").has_value());
    EXPECT_DOUBLE_EQ(*BMIPomiaru("x", "180"), 0) << "an unparsable mass counts as 0";
}
