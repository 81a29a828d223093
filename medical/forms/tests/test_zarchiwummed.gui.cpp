// The restore wizard over a working and an archive database made by the
// updater's scripts: what it shows for the installation and for one patient,
// the refused periods, a run over the period in registration order with its
// counters, skipped stays and the removal from the archive, and an archive
// that cannot be reached. With QEL_SCREENSHOT_DIR set the wizard is pictured.
#include "ArchiwumTest.h"
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dArchiwum.h"
#include "dDataBase.h"
#include "wZArchiwumMed.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

// Runs the restore wizard from the archive database into the working one and compares both
// afterwards. SetUp puts four stays of two patients into the archive; Open creates the wizard for
// one patient, or for everyone with 0, and Years picks the period. Executing the wizard's action
// checks the period, copies the stays and fills the counters of read, restored and skipped ones.
// Messages are caught by the scripted answers, while row counts in the two databases show what was
// really moved.
class ZArchiwumMed : public ArchiwumTest {
protected:
    void SetUp() override
    {
        ArchiwumTest::SetUp();
        // Stays of two patients; the archive keeps years up to two back.
        const int old = ThisYear() - 3;
        // Three stays fall in the year three back and one, key 14, eight back. By date the first
        // three go 12, 13, 11, so neither key order nor insertion order equals registration order.
        struct S { int klucz, pacjent; std::string data; } stays[] = {
            {11, 7, std::to_string(old) + "-06-01"}, {12, 7, std::to_string(old) + "-02-01"},
            {13, 8, std::to_string(old) + "-04-01"}, {14, 7, std::to_string(old - 5) + "-04-01"}};
        for (const S& s : stays)
            Exec(archive_->Db(), "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, W_ARCHIWUM_OD) "
                                 "VALUES (?, ?, 'A', ?, CURRENT_TIMESTAMP)",
                 {Variant(s.klucz), Variant(s.pacjent), Variant(s.data)});
        // A dependent row of stay 11, to show that restoring brings more than the stay itself.
        Exec(archive_->Db(), "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT) VALUES (1, 7, 11)");
    }
    void TearDown() override
    {
        // The wizard goes first, while the databases it works on are still there.
        form_.reset();
        ArchiwumTest::TearDown();
    }
    // Address and arguments have to be set before Install, which already looks into the archive. A
    // second call replaces form_ and destroys the former wizard, so a reference returned earlier
    // must not be used after it.
    TwrkZArchiwumMed& Open(int pacjent, const std::string& address)
    {
        form_ = std::make_unique<TwrkZArchiwumMed>();
        form_->AdresArchiwum = address;
        form_->SetArguments({Arg(pacjent), Arg(std::string("Nowak Anna, Lipowa 1"))});
        form_->Install();
        form_->show();
        return *form_;
    }
    // On a combo box that is not editable, setCurrentText selects only a year that is in the list;
    // another year leaves the selection as it was.
    void Years(int from, int to)
    {
        form_->cbOdRoku->setCurrentText(QString::number(from));
        form_->cbDoRoku->setCurrentText(QString::number(to));
    }

    std::unique_ptr<TwrkZArchiwumMed> form_;
};

TEST_F(ZArchiwumMed, TheWholeInstallationWithoutRemovalAndTheYearsTwoBack)
{
    TwrkZArchiwumMed& f = Open(0, archive_->Options().database);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Przywracanie danych medycznych z archiwum"));
    EXPECT_EQ(f.lblDotyczy->text(), QStringLiteral("Całość instalacji"));
    EXPECT_EQ(f.lblAdres->text().toStdString(), archive_->Options().database);
    EXPECT_FALSE(f.chkUsun->isVisible());
    // Both ends start at the newest year the archive may hold, two back from now.
    EXPECT_EQ(f.cbOdRoku->currentText().toInt(), ThisYear() - 2);
    EXPECT_EQ(f.cbDoRoku->currentText().toInt(), ThisYear() - 2);
    EXPECT_TRUE(f.actDBExecute->isEnabled());
    EXPECT_EQ(f.actDBExecute->text(), QStringLiteral("Przywróć dane z archiwum"));
    bool button = false;
    // Looks for the button by its caption, as it is not reached through a named member here.
    for (auto* b : f.findChildren<QPushButton*>())
        button = button || b->text() == QStringLiteral("Przywróć dane z archiwum");
    EXPECT_TRUE(button);
}

TEST_F(ZArchiwumMed, RefusedPeriods)
{
    TwrkZArchiwumMed& f = Open(0, archive_->Options().database);
    const int y = ThisYear();
    // If y were 2024, 2021 to 2020 runs backwards, 2021 to 2023 and 2021 to 2024 pass the limit of
    // 2022, and 2021 to 2022 is accepted. The accepted case stands last, so the counters read
    // after the loop are its own.
    struct Case { int from, to; std::string error; } cases[] = {
        {y - 3, y - 4, "Błędny okres"},
        {y - 3, y - 1, "W archiwum są tylko dane z roku " + std::to_string(y - 2) + " i lat wcześniejszych"},
        {y - 3, y, "W archiwum są tylko dane z roku " + std::to_string(y - 2) + " i lat wcześniejszych"},
        {y - 3, y - 2, ""},
    };
    for (const Case& c : cases) {
        Years(c.from, c.to);
        answers_->errors.clear();
        bool failed = false;
        try {
            f.actDBExecute->Execute();
        } catch (const std::exception& e) {
            failed = true;
            EXPECT_EQ(std::string(e.what()), c.error) << c.to;
        }
        // Works both ways: a refused period that runs and an accepted one that throws are both
        // caught.
        EXPECT_EQ(failed, !c.error.empty()) << c.to;
        // The working state must also be cleared when the action ends with an exception.
        EXPECT_FALSE(f.Working());
    }
    // The accepted period restored the three stays of its year, in order of registration.
    EXPECT_EQ(f.Odczytano(), 3);
    EXPECT_EQ(f.Przywrocono(), 3);
    // Keys 11, 12 and 13. Key 14 lies five years before the period, and the refused runs added
    // nothing.
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POBYTY"), 3);
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM HISTORIA WHERE POBYT = 11"), 1);
    EXPECT_NE(f.Uwagi().indexOf(QStringLiteral("Czas pracy : ")), -1);
    EXPECT_EQ(answers_->infos.back(), "Koniec");
}

TEST_F(ZArchiwumMed, OnePatientRestoredAndRemovedFromTheArchiveBySysdba)
{
    // Puts stay 12 into the working database beforehand to provoke a collision of keys.
    Exec(main_->Db(), "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA) VALUES (12, 7, 'A', ?)",
         {Variant(std::to_string(ThisYear() - 3) + "-02-01")});
    TwrkZArchiwumMed& f = Open(7, archive_->Options().database);
    EXPECT_EQ(f.lblDotyczy->text(), QStringLiteral("Nowak Anna, Lipowa 1"));
    // The removal box is offered to this user only, so a different test account should stop the
    // test here.
    ASSERT_EQ(UpperCase(main_->Options().user), "SYSDBA");
    EXPECT_TRUE(f.chkUsun->isVisible());
    f.chkUsun->setChecked(true);
    // The wide period takes in both years of patient 7: three back for 11 and 12, eight back for
    // 14.
    Years(ThisYear() - 10, ThisYear() - 2);
    ASSERT_TRUE(f.actDBExecute->Execute());
    // Stay 12 was in the working database already: skipped and kept in the archive.
    EXPECT_EQ(f.Odczytano(), 3);
    // Read 11, 12 and 14; 12 is skipped, which leaves 2 restored and 1 passed over.
    EXPECT_EQ(f.Przywrocono(), 2);
    EXPECT_EQ(f.Pominieto(), 1);
    EXPECT_EQ(f.lblPominieto->text(), QStringLiteral("1"));
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ IN (11, 14)"), 0);
    // Key 13 belongs to patient 8 and is outside the run, even though its year is within the
    // period.
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ IN (12, 13)"), 2);
    // The restored rows must also lose their archive stamp, otherwise they would still count as
    // archived.
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE KLUCZ IN (11, 14) AND W_ARCHIWUM_OD IS NULL"), 2);
    if (const char* dir = std::getenv("QEL_SCREENSHOT_DIR"); dir && *dir) {
        QDir().mkpath(dir);
        f.resize(640, 520);
        EXPECT_TRUE(f.grab().save(QString(dir) + "/wrkZArchiwumMed.png"));
    }
}

TEST_F(ZArchiwumMed, APatientWithoutArchivedStaysOrAnArchiveOutOfReachHasNothingToRestore)
{
    TwrkZArchiwumMed& f = Open(9, archive_->Options().database);
    // The message already comes from opening; no action has been run.
    EXPECT_EQ(answers_->infos, (std::vector<std::string>{"Brak danych archiwalnych dla pacjenta"}));
    EXPECT_FALSE(f.actDBExecute->isEnabled());

    session_->Disconnect();
    session_->Connect(main_->Options());
    // The database does not exist. The wizard must still open, report the error once and keep its
    // action disabled. From here on f refers to a destroyed form.
    TwrkZArchiwumMed& g = Open(7, PrivateTempDir() + "/brak-archiwum.fdb");
    EXPECT_EQ(answers_->errors, (std::vector<std::string>{kBrakDostepuDoArchiwum}));
    EXPECT_FALSE(g.actDBExecute->isEnabled());
}

} // namespace
