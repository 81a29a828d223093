// The values read from a measurement's JSON, by kind, and the texts of the
// online settlements and of the central-queue log.
#include "PomiaryPacjentow.h"

#include "QelDateTime.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

TEST(PomiaryPacjentow, WeightHeightAndBmi)
{
    WartosciPomiaru w = OdczytajPomiar("MSA", R"({"masa": 80, "wzrost": "180", "ObwodPasa": "92"})");
    ASSERT_TRUE(w.BMI);
    EXPECT_DOUBLE_EQ(*w.BMI, 24.69);
    EXPECT_EQ(w.ObwodPasa, 92);
    w = OdczytajPomiar("MSA", R"({"masa": 80})");
    EXPECT_FALSE(w.BMI) << "no height, no BMI";
    EXPECT_FALSE(w.Wzrost);
    EXPECT_FALSE(w.ObwodPasa);
    EXPECT_DOUBLE_EQ(*w.Masa, 80);
    w = OdczytajPomiar("MSA", R"({"masa": 80, "wzrost": "abc", "ObwodPasa": "9x"})");
    EXPECT_FALSE(w.BMI) << "an unreadable height only clears it";
    EXPECT_FALSE(w.ObwodPasa);
}

TEST(PomiaryPacjentow, ValuesByKind)
{
    WartosciPomiaru w = OdczytajPomiar("PCK", R"({"skurczowe": "12a", "rozkurczowe": "80", "puls": "72", "arytmia": "T"})");
    EXPECT_EQ(w.Skurczowe, 0) << "letters read 0";
    EXPECT_EQ(w.Rozkurczowe, 80);
    EXPECT_EQ(w.Puls, 72);
    EXPECT_EQ(w.Arytmia, "Arytmia");
    EXPECT_EQ(OdczytajPomiar("PCK", R"({"skurczowe": "120", "arytmia": "N"})").Arytmia, "");
    EXPECT_EQ(OdczytajPomiar("CKR", R"({"cukier": "105"})").CukierWeKrwi, 105);
    EXPECT_DOUBLE_EQ(*OdczytajPomiar("TMP", R"({"temperatura": 36.6})").Temperatura, 36.6);
    EXPECT_EQ(OdczytajPomiar("OBS", R"({"obserwacja": "bez zmian"})").Obserwacje, "bez zmian");
    TQelParamList params(PatientMeasurementDictionaryText());
    w = OdczytajPomiar("TYT", R"({"tyton": "2"})", &params);
    EXPECT_EQ(w.Tyton, "2");
    EXPECT_EQ(w.Obserwacje, "paląca w przeszłości");
}

TEST(PomiaryPacjentow, TextThatIsNotTheExpectedJsonGivesEmptyValues)
{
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
    const TDateTime kiedy = EncodeDate(2022, 3, 4) + EncodeTime(9, 30, 0, 0);
    struct Case {
        const char* dzialanie;
        const char* sposob;
        const char* opis;
    };
    const Case cases[] = {
        {"CF_FRM", "", "Abonament miesięczny indywidualny : 03.2022 (PayU)"},
        {"CF_FRR", "R", "Abonament miesięczny rodzinny : 03.2022 (Rejestracja)"},
        {"CF_CZT", "I", "Czat pacjenta : Kowalski Jan (PayU)"},
        {"CF_PWT", "A", "Za wizytę : Kowalski Jan w Poradnia na 04-03-2022 09:30"},
        {"CF_CNN", "R", "Porada (Rejestracja)"},
        {"CF_XXX", "X", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpisERozliczenia(c.dzialanie, 2022, 3, "Porada", "Kowalski Jan", "Poradnia", kiedy, c.sposob), c.opis)
            << c.dzialanie;
    EXPECT_EQ(OpisRodzajuKolejki(1), "Do kolejki");
    EXPECT_EQ(OpisRodzajuKolejki(5), "Synchronizacja");
    EXPECT_EQ(OpisRodzajuKolejki(6), "");
}

} // namespace
