// The System menu's one-off jobs as the demo's administrator: the documents
// database converted (every unzipped document of the demo rewritten and
// marked, the count in the remarks), refused without the documents
// database's address; the password job offered while RejestracjaHasla is on
// and gone from the menu once it ran.
#include "AdministratorTest.h"

#include "dPraceSystemowe.h"
#include "wPraceSystemowe.h"
#include "QelZip.h"

namespace {

// Runs two jobs of the System menu through their windows and checks the remarks, the messages and
// the stored data. The helpers open the demo's documents file on a connection of their own, apart
// from the main database that SetVariable and Value work on. Test data and variables are set
// before the login, and the handler of the modal window before the menu choice that opens it.
class PraceSystemowe : public AdministratorTest {
protected:
    // The change is committed before the return, so the conversion started later from the window
    // finds the rows.
    void DokumentyExec(const std::string& sql, const std::vector<Variant>& params)
    {
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoDocumentsFile;
        Connection c(o);
        c.Connect();
        Transaction tr(c);
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    // A new connection and transaction for each call, so a query made after the job sees what the
    // job committed.
    Variant Dokumenty(const std::string& sql)
    {
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoDocumentsFile;
        Connection c(o);
        c.Connect();
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql);
        tr.Commit();
        return v;
    }
};

TEST_F(PraceSystemowe, TheDocumentsDatabaseIsConvertedFromTheSystemMenu)
{
    // Two documents stored before the documents were zipped.
    for (int klucz : {990001, 990002})
        DokumentyExec("INSERT INTO DOKUMENTY_TECZKI (KLUCZ, LP, ORYGINAL, ZAWARTOSC, DANE) VALUES (?, 1, 1, 'B', ?)",
                      {Variant(klucz), Variant::FromBlob("treść " + std::to_string(klucz))});
    // Counted before the job, which leaves no row with an empty ZIP. The demo's own unzipped
    // documents are included, so the expected number is taken from the data and not fixed at 2.
    const long long doKonwersji = Dokumenty("SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE ZIP IS NULL").AsInteger();
    ASSERT_GE(doKonwersji, 2);
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    QString tytul, uwagi;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        tytul = w->windowTitle();
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // The button for stopping refuses a click while no job runs.
        EXPECT_FALSE(m.Click("Przerwij")) << "nothing runs yet";
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-konwersja-dokumentow.png"));
        EXPECT_TRUE(m.Click("Konwertuj bazę dokumentów"));
        // Read after the click has returned and before the window closes, so it holds the finished
        // job's remarks.
        uwagi = w->findChild<QPlainTextEdit*>("Uwagi")->toPlainText();
        w->close();
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Konwersja bazy dokumentów"})) << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Konwersja bazy dokumentów"));
    // The remarks must be this one line alone: a document that failed would have added another.
    EXPECT_EQ(uwagi.toStdString(), kIloscDokumentowDoKonwersji + std::to_string(doKonwersji));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy rozpocząć konwersję bazy dokumentów ?"});
    EXPECT_EQ(Dokumenty("SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE ZIP IS NULL").AsInteger(), 0);
    // The text went in as plain bytes and now comes out of a zip with one entry, so the content
    // survived the rewrite.
    EXPECT_EQ(UnpackSingleEntry(Dokumenty("SELECT DANE FROM DOKUMENTY_TECZKI WHERE KLUCZ = 990002").AsString()),
              std::optional<std::string>("treść 990002"));
}

TEST_F(PraceSystemowe, TheConversionNeedsTheDocumentsDatabasesAddress)
{
    // An empty address is what the job has to refuse; it is set before the login.
    SetVariable("Firma", "BazaDokumentow", "");
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        // The click itself succeeds: the missing address is reported as an error and not by a
        // disabled button.
        EXPECT_TRUE(m.Click("Konwertuj bazę dokumentów"));
        w->close();
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Konwersja bazy dokumentów"})) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kBrakAdresuBazyDokumentow});
}

TEST_F(PraceSystemowe, ThePasswordJobRunsOnceWhileItsVariableIsOn)
{
    // Switches the job on in the variables before the login, as its menu item depends on this
    // entry.
    SetVariable("Firma", "RejestracjaHasla", "T");
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    // The state of the actions is worked out again here, so that Pokazana answers for the variable
    // as it stands now.
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(window->Pokazana("actOdtwarzanieHasel"));
    QString tytul, uwagi;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        tytul = w->windowTitle();
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-odtwarzanie-hasel.png"));
        EXPECT_TRUE(m.Click("Odtwórz hasła"));
        uwagi = w->findChild<QPlainTextEdit*>("Uwagi")->toPlainText();
        w->close();
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Odtwarzanie haseł"})) << Messages();
    EXPECT_EQ(tytul, QString::fromUtf8(kTytulOdtwarzaniaHasel));
    // The demo keeps no passwords, only the verifiers of its logins.
    EXPECT_EQ(uwagi, QString());
    // With no password to restore the job still counts as done: no error, and the variable is
    // switched off below.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    TQelParamList zmienne(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    EXPECT_FALSE(zmienne.ReadAsBoolean("Firma", "RejestracjaHasla", true));
    // Without this second update the check could see the state from before the job.
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(window->Pokazana("actOdtwarzanieHasel"));
}

} // namespace
