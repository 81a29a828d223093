// "Pobieranie i odczyt SMS" on a database made by the updater's scripts,
// over the notices module, driven by its captions: the week's unread
// messages at first and all of them on "Wszystkie", the mark that toggles
// with its caption, the patient handed over only for a matched sender, the
// gateway's count told, the stand-in's refusal, no provider, and a mark two
// workstations set at once.
#include "fPobranieSMS.h"

#include "QelDateTime.h"
#include "QelForms.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "SMSMail.h"
#include "dSMSMail.h"
#include "dSystem.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Initialised at namespace scope, so the screen is chosen before a test body or a window of this
// file runs.
const bool kScreen = qeltest::UseOfficeScreen();

// The notices module over the database whose reading from the gateway
// answers the counts it is given, recording each call.
class OdczytTestowy : public TdmSMSMailBaza {
public:
    // The queue and the counter are held by reference and belong to the fixture, so the counts
    // survive when a window gets a new module, and the module must not outlive the fixture.
    OdczytTestowy(TdmSystem& system, std::deque<int>& wyniki, int& wywolania)
        : TdmSMSMailBaza(system), wyniki_(wyniki), wywolania_(wywolania)
    {
    }
    // Takes one prepared count per call and answers 0 once the queue is empty. With {3, 0} the
    // calls return 3, then 0, and 0 from then on.
    int OdczytSMS() override
    {
        ++wywolania_;
        // front() on an empty deque is undefined, hence the check here and again before the pop.
        const int n = wyniki_.empty() ? 0 : wyniki_.front();
        if (!wyniki_.empty())
            wyniki_.pop_front();
        return n;
    }

private:
    std::deque<int>& wyniki_;
    int& wywolania_;
};

class PobranieSMS : public qel::test::RegisterDatabaseTest {
protected:
    // The base set-up has to run first, because system_ and db_ are used in the lines that follow.
    // The environment, provider and module maker must all stand before a test opens a window.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previousEnvironment_ = SetFormEnvironment(std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        // Installs a script with no prepared answers, so each test can read the infos and errors
        // collected in answers_.
        Answers({});
        program_ = std::make_unique<TQelProgram>("VOVAREVARED", "Vovarevared", 18.0, 18.0);
        // The window refuses to open while this provider name is empty, so a value is needed even
        // though the reading itself is replaced.
        program_->ProgramVariables().WriteAsString("Powiadomienia", "PowSMSDostawca", "PLUS");
        // The lambda captures the fixture, which is why TearDown clears the maker before the
        // fixture goes.
        SetSMSMailMaker([this](TdmSystem* s) -> std::unique_ptr<TdmSMSMail> {
            return std::make_unique<OdczytTestowy>(*s, wyniki_, wywolania_);
        });
        // Midnight of the current day. Message dates are counted back from it and moved to noon,
        // so the hour at which the tests run does not shift a message to another day.
        const TDateTime dzis = std::floor(Now());
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Wójcik', 'Helena')");
        // A null odKogo or przeczytane is stored as SQL NULL: an unmatched sender or an unread
        // message.
        auto sms = [&](int klucz, double dni, const char* numer, Variant pacjent, const char* odKogo, const char* tresc,
                       const char* przeczytane) {
            Exec("INSERT INTO POBRANE_SMS (KLUCZ, PACJENT, ADRSMS, IDENT, SMS, OD_KOGO, WYSYLKA, DATA_OTRZYMANIA, "
                 "PRZECZYTANE) VALUES (?, ?, ?, ?, ?, ?, 'Wysłano -> wczoraj', ?, ?)",
                 {Variant(klucz), pacjent, Variant(std::string(numer)), Variant("ID-" + std::to_string(klucz)),
                  Variant(std::string(tresc)), odKogo ? Variant(std::string(odKogo)) : Variant(),
                  Variant::FromDateTime(dzis - dni + 0.5),
                  przeczytane ? Variant(std::string(przeczytane)) : Variant()});
        };
        // Messages 1 and 2 are unread and recent, 3 is recent but read, and 4 is unread but nine
        // days old. The first two make the opening list, "Wszystkie" adds the third, and the
        // fourth stays outside the week in both.
        sms(1, 1, "48601234567", Variant(7), "Wójcik Helena", "Potwierdzam wizytę", nullptr);
        sms(2, 2, "48609999999", Variant(), nullptr, "Kto dzwonił?", nullptr);
        sms(3, 3, "48601234567", Variant(7), "Wójcik Helena", "Dziękuję", "T");
        sms(4, 9, "48601234567", Variant(7), "Wójcik Helena", "Stara wiadomość", nullptr);
    }
    // The windows go first, while the module maker, the program, the interaction and the data
    // module they were opened with are still in place.
    void TearDown() override
    {
        // A window already destroyed has cleared its QPointer, and deleting null does nothing, so
        // a test that opened one window or none needs no special case.
        delete drugi_.data();
        delete form_.data();
        SetSMSMailMaker({});
        program_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    // May be called again within a test. Once a previous interaction is held, a later call does
    // not overwrite it with an earlier script, so TearDown puts back the one found at the start.
    void Answers(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        auto old = SetUserInteraction(answers_);
        if (!previousInteraction_)
            previousInteraction_ = old;
    }

    // Opens the window as floating and not modal, so control returns to the test at once. Without
    // zOdbiorca no callback is set, and the window then hides its hand-over button. An exception
    // from opening passes through to the test, and the caller's pointer is left unassigned.
    QPointer<TfrmPobranieSMSMedycyna> Open(bool zOdbiorca = true)
    {
        QPointer<TfrmPobranieSMSMedycyna> form = new TfrmPobranieSMSMedycyna();
        FormOptions options;
        options.floating = true;
        options.args = {Arg('P'), Arg(12), Arg(std::string("Rejestracja ogólna"))};
        if (zOdbiorca)
            options.onNotModalOK = [this](TqelForm& f) { przekazani_.push_back(f.property("pacjent").toLongLong()); };
        ExecuteForm(form, options);
        return form;
    }

    // The list as shown: mark, phone and sender of each row.
    static std::vector<std::string> Rows(QWidget* form)
    {
        // Reads the model and not the painted cells; column 1 is skipped. A NULL sender comes out
        // as empty text, so message 2 reads "Do odczytu|48609999999|".
        QAbstractItemModel* m = form->findChild<QTableView*>("grdSMS")->model();
        std::vector<std::string> out;
        for (int r = 0; r < m->rowCount(); ++r)
            out.push_back(m->index(r, 0).data().toString().toStdString() + "|" +
                          m->index(r, 2).data().toString().toStdString() + "|" +
                          m->index(r, 3).data().toString().toStdString());
        return out;
    }

    // Reads the database and not the window, with NULL shown as "-", so an unread message can be
    // told from one marked "T".
    std::string Stored(int klucz)
    {
        return Value("SELECT COALESCE(PRZECZYTANE, '-') FROM POBRANE_SMS WHERE KLUCZ = ?", {Variant(klucz)}).AsString();
    }

    std::unique_ptr<TQelProgram> program_;
    QPointer<TfrmPobranieSMSMedycyna> form_, drugi_;
    std::deque<int> wyniki_;
    int wywolania_ = 0;
    std::vector<long long> przekazani_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::shared_ptr<UserInteraction> previousInteraction_;
};

TEST_F(PobranieSMS, TheWeeksUnreadMessagesFirstThenAll)
{
    form_ = Open();
    ASSERT_FALSE(form_.isNull());
    EXPECT_EQ(qeltest::OffScreen(form_.data()), QStringList());
    DriverOkien o(form_.data());
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("Pobieranie i odczyt SMS"));
    // Newest first: one day old, then two. Message 3 is missing because it is read, message 4
    // because of its age.
    EXPECT_EQ(Rows(form_), (std::vector<std::string>{"Do odczytu|48601234567|Wójcik Helena",
                                                      "Do odczytu|48609999999|"}));
    ASSERT_TRUE(o.Click("Wszystkie"));
    EXPECT_EQ(Rows(form_), (std::vector<std::string>{"Do odczytu|48601234567|Wójcik Helena",
                                                      "Do odczytu|48609999999|", "Przeczytane|48601234567|Wójcik Helena"}));
    // The message's memos follow the row.
    ASSERT_TRUE(o.ClickCell("Telefon", "48609999999"));
    EXPECT_EQ(o.Text("Treść SMS-a"), QStringLiteral("Kto dzwonił?"));
    // Two rows carry this sender, but both hold the same sender and last dispatch, so it does not
    // matter which one the click finds.
    ASSERT_TRUE(o.ClickCell("Od kogo", "Wójcik Helena"));
    EXPECT_EQ(o.Text("Nadawca (-y)"), QStringLiteral("Wójcik Helena"));
    EXPECT_EQ(o.Text("Ostatnia wysyłka"), QStringLiteral("Wysłano -> wczoraj"));
    ASSERT_TRUE(o.Click("Do odczytu"));
    EXPECT_EQ(Rows(form_).size(), 2u);
    EXPECT_EQ(answers_->errors, std::vector<std::string>());
}

TEST_F(PobranieSMS, MarkingTogglesAndTheCaptionFollows)
{
    form_ = Open();
    ASSERT_FALSE(form_.isNull());
    DriverOkien o(form_.data());
    // Showing all messages keeps the row in the list after it is marked; under the unread filter
    // it would leave, and the caption could not be followed.
    ASSERT_TRUE(o.Click("Wszystkie"));
    ASSERT_TRUE(o.ClickCell("Telefon", "48609999999"));
    ASSERT_TRUE(o.Click("Przeczytane", "QAbstractButton"));
    EXPECT_EQ(Stored(2), "T");
    // "Do odczytu" is also the caption of the unread filter, so the class narrows the search to
    // the push button.
    EXPECT_TRUE(o.Find("Do odczytu", nullptr, "QPushButton")) << "the mark now takes it back";
    ASSERT_TRUE(o.Click("Do odczytu", "QPushButton"));
    EXPECT_EQ(Stored(2), "-");
    EXPECT_TRUE(o.Find("Przeczytane", nullptr, "QPushButton"));
    EXPECT_EQ(answers_->errors, std::vector<std::string>());
}

TEST_F(PobranieSMS, OnlyAMatchedSenderIsHandedOver)
{
    form_ = Open();
    ASSERT_FALSE(form_.isNull());
    DriverOkien o(form_.data());
    ASSERT_TRUE(o.ClickCell("Telefon", "48609999999"));
    // The driver does not find the button by its caption here. That alone does not tell hidden
    // from disabled, so it is fetched by object name below and checked for both.
    QWidget* pobierz = o.Find("Pobierz dane pacjenta", nullptr, "QPushButton");
    EXPECT_EQ(pobierz, nullptr) << "the sender was not matched";
    auto* przycisk = form_->findChild<QWidget*>("btPobierzPacjenta");
    ASSERT_NE(przycisk, nullptr);
    EXPECT_TRUE(przycisk->isVisible());
    EXPECT_FALSE(przycisk->isEnabled());
    ASSERT_TRUE(o.ClickCell("Telefon", "48601234567"));
    ASSERT_TRUE(o.Click("Pobierz dane pacjenta"));
    // Exactly one hand-over with the key of the sender's patient; the row without a patient added
    // nothing.
    EXPECT_EQ(przekazani_, std::vector<long long>{7});
    EXPECT_EQ(form_->FPacjent, 7);

    // Opened without a receiver of the patient, there is nothing to hand over.
    drugi_ = Open(false);
    ASSERT_FALSE(drugi_.isNull());
    EXPECT_FALSE(drugi_->findChild<QWidget*>("btPobierzPacjenta")->isVisible());
}

TEST_F(PobranieSMS, TheGatewaysCountIsTold)
{
    // Two readings are prepared, one with messages and one without, to get both texts.
    wyniki_ = {3, 0};
    form_ = Open();
    ASSERT_FALSE(form_.isNull());
    DriverOkien o(form_.data());
    ASSERT_TRUE(o.Click("Odczyt SMS"));
    ASSERT_TRUE(o.Click("Odczyt SMS"));
    EXPECT_EQ(wywolania_, 2);
    EXPECT_EQ(answers_->infos, (std::vector<std::string>{"Odczytano SMS-ów : 3", "Brak nowych SMS-ów"}));
    // The window keeps the count of the last reading, not a sum: after 3 and then 0 it gives 0.
    EXPECT_EQ(form_->IloscPobranych(), 0);
    EXPECT_EQ(answers_->errors, std::vector<std::string>());
}

TEST_F(PobranieSMS, TheStandInRefusesAndNoProviderKeepsTheWindowShut)
{
    SetSMSMailMaker({});
    const std::string niedostepna = TekstFunkcjiNiedostepnej("Powiadomienia SMS i e-mail");
    try {
        form_ = Open();
        ADD_FAILURE() << "the window opened on the stand-in";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), niedostepna);
    }
    EXPECT_TRUE(form_.isNull() || !form_->isVisible());

    // The stand-in's reading from the gateway refuses the same way.
    std::unique_ptr<TdmSMSMail> zastepczy = SMSMailNiedostepny();
    try {
        zastepczy->OdczytSMS();
        ADD_FAILURE() << "the stand-in read messages";
    } catch (const std::exception& e) {
        // Compared with a literal, where the first check used the function's own text, so a change
        // of the wording is noticed here.
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : Powiadomienia SMS i e-mail");
    }

    // The working module is put back so that the empty provider name is the one cause left for the
    // next refusal.
    SetSMSMailMaker([this](TdmSystem* s) -> std::unique_ptr<TdmSMSMail> {
        return std::make_unique<OdczytTestowy>(*s, wyniki_, wywolania_);
    });
    program_->ProgramVariables().WriteAsString("Powiadomienia", "PowSMSDostawca", "");
    try {
        drugi_ = Open();
        ADD_FAILURE() << "the window opened without a provider";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Brak definicji powiadomień SMS");
    }
    EXPECT_TRUE(drugi_.isNull() || !drugi_->isVisible());
}

TEST_F(PobranieSMS, TwoWorkstationsMarkingOneMessageTheSecondIsRefusedAndReadAgain)
{
    form_ = Open();
    // Both windows load message 2 as unread before either one marks it; the conflict depends on
    // this order.
    drugi_ = Open();
    ASSERT_FALSE(form_.isNull());
    ASSERT_FALSE(drugi_.isNull());
    // Each workstation has a screen of its own: the other window is not on it.
    auto naEkranie = [this](TfrmPobranieSMSMedycyna* okno) {
        for (TfrmPobranieSMSMedycyna* f : {form_.data(), drugi_.data()})
            f->setVisible(f == okno);
        QApplication::processEvents();
        return DriverOkien(okno);
    };
    ASSERT_TRUE(naEkranie(form_).ClickCell("Telefon", "48609999999"));
    ASSERT_TRUE(naEkranie(drugi_).ClickCell("Telefon", "48609999999"));
    ASSERT_TRUE(naEkranie(form_).Click("Przeczytane", "QPushButton"));
    EXPECT_EQ(Stored(2), "T");
    // The second window still holds the unread state, so its button offers the same mark. Its
    // write has to be refused: the row has changed since it was read.
    ASSERT_TRUE(naEkranie(drugi_).Click("Przeczytane", "QPushButton"));
    EXPECT_EQ(Stored(2), "T") << "the second mark does not undo the first";
    ASSERT_EQ(answers_->errors.size(), 1u);
    EXPECT_EQ(answers_->errors[0], "Rekord został zmieniony lub usunięty przez innego użytkownika (POBRANE_SMS)");
    // Read again: the message marked at the other workstation left the unread.
    EXPECT_EQ(Rows(drugi_), (std::vector<std::string>{"Do odczytu|48601234567|Wójcik Helena"}));
}

} // namespace
