// The transfer wizard over a working and an archive database made by the
// updater's scripts, driven by its captions on the office's screen: what it
// shows, a refused period, a run with its counters and remarks, "Przerwij"
// between stays and the run that finishes the period, and an archive out of
// reach. The picture after a run goes to the screenshots.
#include "ArchiwumTest.h"
#include "dDoArchiwum.h"
#include "wDoArchiwumMed.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;
using qeltest::DriverOkien;

namespace {

// Initialising this constant selects the screen during start-up. The attribute keeps the compiler
// quiet about a value that is not read.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// Adds four stays and the wizard to the pair of databases, main_ and archive_, that the base
// fixture provides.
class DoArchiwumMed : public ArchiwumTest {
protected:
    void SetUp() override
    {
        ArchiwumTest::SetUp();
        // Three clinic stays with their records and a ward stay not yet discharged.
        const std::string old = std::to_string(ThisYear() - 3);
        // Stay 1 is dated 10 January, stay 2 10 February and stay 3 10 March, three years back.
        // Their history rows get the keys 101 to 103. The "-0" in the date limits this loop to
        // single-digit months.
        for (int s = 1; s <= 3; ++s) {
            Exec(main_->Db(), "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA) VALUES (?, 7, 'A', ?)",
                 {Variant(s), Variant(old + "-0" + std::to_string(s) + "-10")});
            Exec(main_->Db(), "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT) VALUES (?, 7, ?)",
                 {Variant(100 + s), Variant(s)});
        }
        // Dated 20 December, this is the latest stay of the year. It is the one the runs below
        // count as skipped.
        Exec(main_->Db(), "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA) VALUES (4, 8, 'S', ?)",
             {Variant(old + "-12-20")});
        Exec(main_->Db(), "INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, PACJENT, POBYT) VALUES (40, 8, 4)");
    }
    void TearDown() override
    {
        // The wizard is destroyed before the base fixture takes down what it worked on.
        form_.reset();
        ArchiwumTest::TearDown();
    }
    // The address is set before Install(), so the wizard already has it when it sets itself up.
    // The returned reference is valid until the next Open() or TearDown(), both of which destroy
    // the form.
    TwrkDoArchiwumMed& Open(const std::string& address)
    {
        form_ = std::make_unique<TwrkDoArchiwumMed>();
        form_->AdresArchiwum = address;
        form_->Install();
        form_->setGeometry(40, 60, 900, 640);
        form_->show();
        return *form_;
    }
    // Reads the counters from the screen in a fixed order: read, moved, already in the archive,
    // conflicts, skipped. The expected lists rely on this order.
    std::vector<QString> Counters(DriverOkien& d)
    {
        std::vector<QString> values;
        for (const char* c : {"ODCZYTANO", "PRZENIESIONO", "JEST W ARCHIWUM", "KONFLIKTY", "POMINIĘTO"})
            values.push_back(d.Text(QString::fromUtf8(c)));
        return values;
    }

    std::unique_ptr<TwrkDoArchiwumMed> form_;
};

TEST_F(DoArchiwumMed, ARefusedPeriodThenARunWithItsCounters)
{
    TwrkDoArchiwumMed& f = Open(archive_->Options().database);
    DriverOkien d(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Przenoszenie danych medycznych do archiwum"));
    EXPECT_EQ(d.Text("Adres archiwum").toStdString(), archive_->Options().database);
    // Both years start at the newest one that may be archived, two years back.
    EXPECT_EQ(d.Text("Za okres od roku"), QString::number(ThisYear() - 2));
    EXPECT_EQ(d.Text("do roku"), QString::number(ThisYear() - 2));
    EXPECT_EQ(Counters(d), (std::vector<QString>{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(qeltest::OffScreen(&f), QStringList());

    // The range from three years back to last year begins correctly but ends one year too late, so
    // the whole request is refused and nothing is moved, not even the years that would be allowed.
    ASSERT_TRUE(d.Choose("Za okres od roku", QString::number(ThisYear() - 3)));
    ASSERT_TRUE(d.Choose("do roku", QString::number(ThisYear() - 1)));
    ASSERT_TRUE(d.Click("Przenieś dane do archiwum"));
    EXPECT_EQ(answers_->errors, (std::vector<std::string>{"Do archiwum można przekazać tylko dane z roku " +
                                                          std::to_string(ThisYear() - 2) + " i lat wcześniejszych"}));
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY"), 0);

    // The refusal has to be removed from the record, otherwise the empty list expected after the
    // run could not be met.
    answers_->errors.clear();
    ASSERT_TRUE(d.Choose("do roku", QString::number(ThisYear() - 2)));
    ASSERT_TRUE(d.Click("Przenieś dane do archiwum"));
    EXPECT_EQ(answers_->errors, std::vector<std::string>{});
    EXPECT_EQ(answers_->infos, std::vector<std::string>{"Koniec"});
    // Four stays read: the three clinic stays moved and the ward stay skipped, 3 + 1 = 4.
    EXPECT_EQ(Counters(d), (std::vector<QString>{"4", "3", "0", "0", "1"}));
    const QStringList remarks = f.Uwagi().split('\n');
    // Asserted before the lines are indexed. The third line is compared by its beginning alone,
    // because the working time differs from run to run.
    ASSERT_EQ(remarks.size(), 3);
    EXPECT_EQ(remarks[0], QStringLiteral("Otwieranie danych ... "));
    EXPECT_EQ(remarks[1], QStringLiteral("Przenoszenie do archiwum ... "));
    EXPECT_TRUE(remarks[2].startsWith(QStringLiteral("Czas pracy : "))) << remarks[2].toStdString();
    // Moving means that the stay leaves the working database, so the ward stay alone remains
    // there. The moved stays carry an archive date, and their three history rows went with them.
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POBYTY"), 1);
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY WHERE W_ARCHIWUM_OD IS NOT NULL"), 3);
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM HISTORIA"), 3);
    EXPECT_TRUE(qeltest::SaveScreenshot(&f, "wrkDoArchiwumMed.png"));
}

TEST_F(DoArchiwumMed, PrzerwijStopsBetweenStaysAndTheNextRunFinishesThePeriod)
{
    TwrkDoArchiwumMed& f = Open(archive_->Options().database);
    DriverOkien d(&f);
    // Only the start is changed. The end keeps its default of two years back, so the range covers
    // the seeded year.
    ASSERT_TRUE(d.Choose("Za okres od roku", QString::number(ThisYear() - 3)));
    // "Przerwij" pressed once the run shows its first moved stay (the
    // latest, the ward stay, was skipped before it).
    bool pressed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Waits until the run is active and has one stay moved. The flag is set before the click,
        // because the click may process events and bring the timer back in here.
        if (!pressed && f.Working() && f.Liczniki().przeniesiono > 0) {
            pressed = true;
            EXPECT_TRUE(d.Click("Przerwij"));
        }
    });
    // An interval of zero fires whenever events are processed, so the callback gets its turn while
    // the click below is still carrying out the run.
    timer.start(0);
    ASSERT_TRUE(d.Click("Przenieś dane do archiwum"));
    timer.stop();
    ASSERT_TRUE(pressed);
    EXPECT_EQ(answers_->questions.back(), "Czy przerwać pracę ?");
    // The ward stay was read and skipped, then one clinic stay was moved: two read in all. The
    // stay in progress is finished before the run stops.
    EXPECT_EQ(Counters(d), (std::vector<QString>{"2", "1", "0", "0", "1"}));
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY"), 1);
    EXPECT_TRUE(f.Uwagi().contains(QStringLiteral("Czas pracy : ")));

    ASSERT_TRUE(d.Click("Przenieś dane do archiwum"));
    // The counters start anew: the two remaining clinic stays are moved, and the ward stay is read
    // and skipped again. With the one from the first run the archive then holds 1 + 2 = 3.
    EXPECT_EQ(Counters(d), (std::vector<QString>{"3", "2", "0", "0", "1"}));
    EXPECT_EQ(Count(archive_->Db(), "SELECT COUNT(*) FROM POBYTY"), 3);
    EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POBYTY"), 1);
}

TEST_F(DoArchiwumMed, AnArchiveOutOfReachMovesNothing)
{
    // Covers a missing address and a path at which there is no database. Both must end in the same
    // message, with the counters at zero and all four stays still in place.
    for (const std::string& address : {std::string(), PrivateTempDir() + "/brak-archiwum.fdb"}) {
        answers_->errors.clear();
        // Replaces the wizard of the previous pass, so the zero counters belong to this attempt.
        TwrkDoArchiwumMed& f = Open(address);
        DriverOkien d(&f);
        ASSERT_TRUE(d.Choose("Za okres od roku", QString::number(ThisYear() - 3)));
        ASSERT_TRUE(d.Click("Przenieś dane do archiwum"));
        EXPECT_EQ(answers_->errors, std::vector<std::string>{kBrakDostepuDoDanychArchiwalnych}) << address;
        EXPECT_EQ(Counters(d), (std::vector<QString>{"0", "0", "0", "0", "0"})) << address;
        EXPECT_EQ(Count(main_->Db(), "SELECT COUNT(*) FROM POBYTY"), 4) << address;
    }
}

} // namespace
