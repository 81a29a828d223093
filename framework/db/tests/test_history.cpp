// Texts of the change history: the row key and the record as parameter text.
#include "QelParamList.h"
#include "dSystem.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Each test gets a fresh fixture, so it may close the dataset or change its definitions without
// touching the others. The single posted record holds one field for each case the history text
// must tell apart: filled, empty, excluded by name, memo, blob and calculated.
class HistoryTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ds.Name = "cdsZlecenia";
        ds.AddField("Zlecenie", TFieldType::ftInteger);
        ds.AddField("Pozycja", TFieldType::ftInteger);
        ds.AddField("Opis", TFieldType::ftString, 40);
        // SetUp gives this field no value. As a key it leaves nothing between its bars,
        // "ZLECENIA||", and in the record text it is absent.
        ds.AddField("Pusty", TFieldType::ftString, 10);
        ds.AddField("Haslo", TFieldType::ftString, 40);
        ds.AddField("Dane", TFieldType::ftMemo);
        ds.AddField("Obraz", TFieldType::ftBlob);
        ds.AddField("Wyliczone", TFieldType::ftString, 10, TFieldKind::fkCalculated);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("Zlecenie").SetAsInteger(123);
        ds.FieldByName("Pozycja").SetAsInteger(4);
        ds.FieldByName("Opis").SetAsString("Łóżko");
        ds.FieldByName("Haslo").SetAsString("zaszyfrowane");
        // The memo itself looks like a section with a key, and it must come back as one value. Its
        // CRLF is read back as a plain LF.
        ds.FieldByName("Dane").SetAsString("[Sekcja]\r\nklucz=1");
        ds.FieldByName("Obraz").SetValue(Variant::FromBlob("\x01\x02"));
        ds.Post();
    }
    LoggedClientDataSet ds;
};

struct KeyCase {
    const char* table;
    const char* keys;
    const char* expected;
};

TEST_F(HistoryTextTest, KeyJoinsUpperTableAndKeyValues) {
    const KeyCase cases[] = {
        {"Zlecenia", "Zlecenie", "ZLECENIA|123|"},
        {"zlecenia", "Zlecenie;Pozycja", "ZLECENIA|123|4|"},
        {"ZLECENIA", " zlecenie ; POZYCJA ;", "ZLECENIA|123|4|"},
        {"Zlecenia", "Pusty", "ZLECENIA||"},
        {"Zlecenia", "", "ZLECENIA|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(HistoryKey(c.table, ds, c.keys), c.expected);
    }
    EXPECT_THROW(HistoryKey("Zlecenia", ds, "Brak"), Error);
}

TEST_F(HistoryTextTest, DataHoldsNonEmptyDataFieldsMemosApart) {
    TQelParamList data(HistoryData("Zlecenia", ds, "haslo"));
    EXPECT_EQ(data.ReadAsString("ZLECENIA", "ZLECENIE", ""), "123");
    EXPECT_EQ(data.ReadAsString("ZLECENIA", "POZYCJA", ""), "4");
    EXPECT_EQ(data.ReadAsString("ZLECENIA", "OPIS", ""), "Łóżko");
    // The default "brak" shows that the key is missing. With "" as the default, a key stored with
    // an empty value would pass as well.
    const char* absent[] = {"PUSTY", "HASLO", "DANE", "OBRAZ", "WYLICZONE"};
    for (const char* key : absent) {
        SCOPED_TRACE(key);
        EXPECT_EQ(data.ReadAsString("ZLECENIA", key, "brak"), "brak");
    }
    EXPECT_EQ(data.ReadAsMemo("ZLECENIA.DANE"), "[Sekcja]\nklucz=1");
    // The raw text is searched, so the excluded value may not turn up under some other key either.
    EXPECT_EQ(HistoryData("Zlecenia", ds, "haslo").find("zaszyfrowane"), std::string::npos);
}

TEST_F(HistoryTextTest, LogKeyDefaultsToTheKeyColumns) {
    EXPECT_EQ(ds.LogKeyFields(), "");
    // The key flags are set on the closed dataset. PostDataLogKey then takes precedence over them.
    ds.Close();
    ds.FieldDefByName("Zlecenie").InKey = true;
    ds.FieldDefByName("Pozycja").InKey = true;
    EXPECT_EQ(ds.LogKeyFields(), "Zlecenie;Pozycja");
    ds.PostDataLogKey = "Pozycja";
    EXPECT_EQ(ds.LogKeyFields(), "Pozycja");
    EXPECT_EQ(ds.LogTableName(), "CDSZLECENIA");   // no table: the dataset's name
    ds.UpdateTableName = "Zlecenia";
    EXPECT_EQ(ds.LogTableName(), "ZLECENIA");
}

} // namespace
