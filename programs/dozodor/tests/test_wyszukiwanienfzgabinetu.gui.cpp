// Dozodor offers the NFZ products and services look-ups by name, as the
// sales invoice form opens them from an invoice line with its settlement
// year: the product chosen is the one the invoice line takes.
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "prgDozodor.h"
#include "sProduktyNFZ.h"
#include "sSwiadczeniaNFZ.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QTableWidget>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Opens both look-ups through the form factory, knowing only their class names, and reads the row
// picked back from LastSeek(). SetUp gives each look-up exactly one row of the year 2024 before
// the window starts, and the test passes that year as the form's argument.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;

class NfzLookUpsInTheOffice : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddLoginUser(601, "JAN", "Jan", "Kowalski");
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) VALUES "
             "(801, 3, 2024, '5.01.00.0000001', 'Porada specjalistyczna')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, AKTYWNE) VALUES (901, 'W11', 'Porada', 'T')");
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (901, 901, 2024, 1, 5)");
        StartWindow();
        window->show();
    }
    void TearDown() override
    {
        // The form goes before the base class's TearDown runs; deleting null does nothing, so a
        // test that opened no form gets through as well.
        delete form.data();
        DozodorWindowTest::TearDown();
    }
    FormRef<TqelForm> form;
};

TEST_F(NfzLookUpsInTheOffice, TheInvoiceLinesLookUpsOpenByNameWithTheSettlementYear)
{
    for (const char* name : {"TskProduktyNFZ", "TskSwiadczeniaNFZ"})
        ASSERT_TRUE(FormFactoryRegistered(name)) << name;
    LoginAs("JAN");
    struct Case {
        const char* name;
        const char* caption;
        std::int64_t key;
    } cases[] = {{"TskProduktyNFZ", "Produkty NFZ", 801}, {"TskSwiadczeniaNFZ", "Świadczenia NFZ", 901}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second look-up shares this reference, so the form of the pass before is deleted
        // first.
        delete form.data();
        qeltest::WhenModal([&](QWidget* w) {
            auto* seek = qobject_cast<TqelSeekForm*>(w);
            ASSERT_NE(seek, nullptr);
            EXPECT_EQ(seek->windowTitle(), QString::fromUtf8(c.caption));
            // With a single row expected, cell 0,0 is sure to be the seeded record whose key is
            // compared below.
            ASSERT_EQ(seek->Grid()->rowCount(), 1);
            seek->Grid()->setCurrentCell(0, 0);
            seek->actPobierz->trigger();
        });
        // Modal, so ExecuteFormByName returns after the handler above has picked the row, and
        // LastSeek() can be read at once.
        FormOptions o;
        o.modal = true;
        o.masterForm = window.get();
        o.args = {Arg(2024)};
        EXPECT_TRUE(ExecuteFormByName(c.name, form, o, c.caption));
        EXPECT_EQ(LastSeek().key, c.key);
    }
    // The services come last in the list of cases, so the last seek still points at their row.
    EXPECT_EQ(LastSeek().dataSet->FieldByName("SYMBOL").AsString(), "W11");
}

} // namespace
