// "Przenoszenie danych medycznych do archiwum" from the System menu: unusable
// for the clinic manager even when shown, for SYSDBA a closed year's stay
// moved into the firm's archive, and the restore window bringing it back.
#include "AdministratorTest.h"

#include "QelDateTime.h"
#include "support/QelTempDatabase.h"

namespace {

int ThisYear()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    return y;
}

TEST_F(AdministratorTest, TheArchiveTransferMovesAClosedYearForSysdbaAndTheRestoreBringsItBack)
{
    test::TempDatabaseOptions options;
    options.schema = test::DbSchema::Main;
    test::TempDatabase archive(test::DbTarget::Embedded, options);
    SetVariable("Firma", "BazaArchiwum", archive.Options().database);
    // A year the demo has no stays of.
    const int rok = ThisYear() - 20;
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA) VALUES (900001, 7, 'A', ?)",
         {Variant(std::to_string(rok) + "-05-04 10:00:00")});
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT) VALUES (900002, 7, 900001)");

    // The menu's rule that keeps an entry hidden, lifted or put back.
    auto odkryj = [this](const char* a, bool shown) {
        window->Akcja(a)->setProperty("qelUkryta", !shown);
        window->Akcja(a)->changed();
    };
    // The archive's actions stay hidden; shown, they are still no use without ARCHIWUM.
    Login(kDemoManagerLogin);
    window->ActionList()->UpdateFormState(true, false);
    for (const char* a : {"actDoArchiwumMed", "actZArchiwumMed"}) {
        EXPECT_FALSE(window->Pokazana(a)) << a;
        odkryj(a, true);
        EXPECT_FALSE(Enabled(a)) << a;
    }
    Logout();
    for (const char* a : {"actDoArchiwumMed", "actZArchiwumMed"})
        odkryj(a, false);

    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    EXPECT_FALSE(window->Pokazana("actDoArchiwumMed"));
    // The program never shows them: unhidden here, they are reached as
    // the user of a build that shows them would.
    for (const char* a : {"actDoArchiwumMed", "actZArchiwumMed"})
        odkryj(a, true);
    QString tytul;
    std::vector<QString> liczniki;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        tytul = w->windowTitle();
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_EQ(m.Text("Adres archiwum").toStdString(), archive.Options().database);
        EXPECT_TRUE(m.Choose("Za okres od roku", QString::number(rok)));
        EXPECT_TRUE(m.Choose("do roku", QString::number(rok)));
        EXPECT_TRUE(m.Click("Przenieś dane do archiwum")) << Messages();
        for (const char* c : {"ODCZYTANO", "PRZENIESIONO", "JEST W ARCHIWUM", "KONFLIKTY", "POMINIĘTO"})
            liczniki.push_back(m.Text(QString::fromUtf8(c)));
        w->close();
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Przenoszenie danych medycznych do archiwum"})) << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Przenoszenie danych medycznych do archiwum"));
    EXPECT_EQ(liczniki, (std::vector<QString>{"1", "1", "0", "0", "0"}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 900001").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE POBYT = 900001").AsInteger(), 0);
    {
        Transaction t(archive.Db(), {TransactionMode::ReadOnly});
        EXPECT_EQ(QueryValue(t, "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 900001 AND W_ARCHIWUM_OD IS NOT NULL")
                      .AsInteger(), 1);
        EXPECT_EQ(QueryValue(t, "SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = 900002").AsInteger(), 1);
        t.Commit();
    }

    // The restore window of the same menu brings it back.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_TRUE(m.Choose("Za okres od roku", QString::number(rok)));
        EXPECT_TRUE(m.Choose("do roku", QString::number(rok)));
        EXPECT_TRUE(m.Click("Przywróć dane z archiwum")) << Messages();
        w->close();
    });
    ASSERT_TRUE(d.Menu({"System", "Przywracanie danych medycznych z archiwum"})) << Messages();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 900001 AND W_ARCHIWUM_OD IS NOT NULL").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = 900002 AND POBYT = 900001").AsInteger(), 1);
}

} // namespace
