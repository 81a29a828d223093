// Memo prompt texts kept in the main database.
#include "QelFirebird.h"
#include "QelMemoPrompts.h"
#include "QelSqlProvider.h"
#include "support/QtTestApp.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

TEST(PromptTexts, EncodingKeepsLineBreaksAndBackslashes)
{
    // The path sample ends in a real backslash followed by the letter n. Decoding must give those
    // two characters back and not a line break, so backslashes need escaping as well.
    for (std::string text : {"zwykły", "dwie\nlinie", "ścieżka C:\\temp\\n", "", "\\"})
        EXPECT_EQ(DecodePromptText(EncodePromptText(text)), text);
    // Carriage returns are not kept: CRLF is stored as the same two characters as a lone line
    // feed, so such text does not come back byte for byte.
    EXPECT_EQ(EncodePromptText("a\r\nb"), "a\\nb");
}

TEST(PromptTexts, SharedAndOwnTextsAreStoredApart)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    Transaction work(db.Db());
    // The provider asks the callback for its transaction, and the callback holds a reference to
    // work, so work has to be declared first and outlive the provider.
    TQelSqlProvider provider(db.Db(), [&work] { return &work; });
    ProviderMemoPromptStore store(provider, 1);  // SYSDBA's person row
    const std::string address = "FAKTURY.TRESC";
    store.SavePromptTexts(address, {"Dzień dobry,\nprzesyłamy fakturę.", "Pozdrawiamy"});
    store.SaveOwnTexts(address, {"Moja podpowiedź"});
    store.SaveOwnTexts("INNE.POLE", {"inna"});
    // Shared texts come first and the person's own texts follow, each group in the order it was
    // saved.
    EXPECT_EQ(store.PromptTexts(address),
              (std::vector<std::string>{"Dzień dobry,\nprzesyłamy fakturę.", "Pozdrawiamy", "Moja podpowiedź"}));
    // Saving replaces the whole own list at this address; the list at INNE.POLE, kept for the same
    // person, must stay as it was.
    store.SaveOwnTexts(address, {"Zmieniona"});
    EXPECT_EQ(store.OwnTexts(address), (std::vector<std::string>{"Zmieniona"}));
    EXPECT_EQ(store.OwnTexts("INNE.POLE"), (std::vector<std::string>{"inna"}));

    ProviderMemoPromptStore nobody(provider, 0);
    EXPECT_EQ(nobody.PromptTexts(address).size(), 2u) << "without a user only the shared texts";
    work.Commit();
}

// The copy of one form's prompts to another's: every address under the
// prefix, shared and own texts apart, only where the target has none, and a
// second run writes nothing.
TEST(PromptTexts, CopyWritesOnlyWhereTheTargetHasNoTextAndNothingTwice)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    Transaction work(db.Db());
    TQelSqlProvider provider(db.Db(), [&work] { return &work; });
    ProviderMemoPromptStore store(provider, 1);
    // The four addresses under the prefix's form cover the cases: RehParametry1 has shared and own
    // texts and no target, REHOKOLICA1 has a shared target already, RehIlosc1 has an own target
    // already, and Wywiad lies outside the copied prefix.
    store.SavePromptTexts("RuchPrzychodni.Dane.Rehabilitacja.RehParametry1", {"10 min", "20 min"});
    store.SavePromptTexts("RUCHPRZYCHODNI.DANE.REHABILITACJA.REHOKOLICA1", {"kolano"});
    store.SavePromptTexts("RuchPrzychodni.Dane.Wywiad", {"bez zmian"});
    store.SavePromptTexts("ZLECENIA.DANE.REHABILITACJA.REHOKOLICA1", {"bark"});
    store.SaveOwnTexts("RuchPrzychodni.Dane.Rehabilitacja.RehParametry1", {"moje 5 min", "moje 15 min"});
    store.SaveOwnTexts("RuchPrzychodni.Dane.Rehabilitacja.RehIlosc1", {"3 x"});
    store.SaveOwnTexts("ZLECENIA.Dane.Rehabilitacja.RehIlosc1", {"5 x"});
    // Swaps the part before the first dot, so RUCHPRZYCHODNI.DANE.X becomes ZLECENIA.DANE.X.
    auto target = [](const std::string& address) { return "ZLECENIA." + address.substr(address.find('.') + 1); };

    // The result counts lists written, not texts: RehParametry1 gives one shared and one own list,
    // hence 2, although they hold four texts.
    EXPECT_EQ(store.CopyPromptTexts("RUCHPRZYCHODNI.DANE.REHABILITACJA", target), 2);
    EXPECT_EQ(store.SharedTexts("ZLECENIA.Dane.Rehabilitacja.RehParametry1"),
              (std::vector<std::string>{"10 min", "20 min"}));
    EXPECT_EQ(store.SharedTexts("ZLECENIA.DANE.REHABILITACJA.REHOKOLICA1"), (std::vector<std::string>{"bark"}));
    EXPECT_TRUE(store.SharedTexts("ZLECENIA.Dane.Wywiad").empty());
    EXPECT_EQ(store.OwnTexts("ZLECENIA.Dane.Rehabilitacja.RehParametry1"),
              (std::vector<std::string>{"moje 5 min", "moje 15 min"}));
    EXPECT_EQ(store.OwnTexts("ZLECENIA.Dane.Rehabilitacja.RehIlosc1"), (std::vector<std::string>{"5 x"}));
    EXPECT_EQ(store.PromptTexts("ZLECENIA.DANE.REHABILITACJA.REHPARAMETRY1"),
              (std::vector<std::string>{"10 min", "20 min", "moje 5 min", "moje 15 min"}))
        << "the form's address finds the copies whatever their letter case";

    // Both columns are read after the first copy and compared after the second, so a rewrite that
    // changed the stored text would show even if the returned count were 0.
    const Variant lists = QueryValue(work, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE");
    const Variant own = QueryValue(work, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = 1");
    EXPECT_EQ(store.CopyPromptTexts("RUCHPRZYCHODNI.DANE.REHABILITACJA", target), 0);
    EXPECT_EQ(QueryValue(work, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE").AsString(), lists.AsString());
    EXPECT_EQ(QueryValue(work, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = 1").AsString(), own.AsString());
    work.Commit();
}

} // namespace
