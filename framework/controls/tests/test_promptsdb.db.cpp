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
    for (std::string text : {"zwykły", "dwie\nlinie", "ścieżka C:\\temp\\n", "", "\\"})
        EXPECT_EQ(DecodePromptText(EncodePromptText(text)), text);
    EXPECT_EQ(EncodePromptText("a\r\nb"), "a\\nb");
}

TEST(PromptTexts, SharedAndOwnTextsAreStoredApart)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    Transaction work(db.Db());
    TQelSqlProvider provider(db.Db(), [&work] { return &work; });
    ProviderMemoPromptStore store(provider, 1);  // SYSDBA's person row
    const std::string address = "FAKTURY.TRESC";
    store.SavePromptTexts(address, {"Dzień dobry,\nprzesyłamy fakturę.", "Pozdrawiamy"});
    store.SaveOwnTexts(address, {"Moja podpowiedź"});
    store.SaveOwnTexts("INNE.POLE", {"inna"});
    EXPECT_EQ(store.PromptTexts(address),
              (std::vector<std::string>{"Dzień dobry,\nprzesyłamy fakturę.", "Pozdrawiamy", "Moja podpowiedź"}));
    store.SaveOwnTexts(address, {"Zmieniona"});
    EXPECT_EQ(store.OwnTexts(address), (std::vector<std::string>{"Zmieniona"}));
    EXPECT_EQ(store.OwnTexts("INNE.POLE"), (std::vector<std::string>{"inna"}));

    ProviderMemoPromptStore nobody(provider, 0);
    EXPECT_EQ(nobody.PromptTexts(address).size(), 2u) << "without a user only the shared texts";
    work.Commit();
}

} // namespace
