/*
 * Drives the modal user prompt through its visible labels and buttons and checks what
 * PobierzDaneUzytkownika hands back. Each test registers its steps with WhenModal first, because
 * the prompt is opened by a later call that returns only when the dialog is closed. The steps
 * type, note the state of the OK button and click; the test then compares the results after the
 * call. One test covers acceptance, the other cancelling.
 */
#include "QelUserData.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Needs a push button whose object name is btnOK somewhere below w.
std::string Stan(QWidget* w)
{
    return w->findChild<QPushButton*>("btnOK")->isEnabled() ? "OK" : "bez OK";
}

} // namespace

// The general prompt: a preset name is read-only, OK waits for two equal
// passwords, and both results come back trimmed.
TEST(UserData, TheGeneralPromptReturnsTheNameAndPasswordTrimmed)
{
    // nazwa and tytul go into the call; an empty wpisana means that nothing is typed over the
    // name; kroki lists the states expected in order.
    struct Przypadek {
        const char* nazwa;
        const char* tytul;
        const char* wpisana;
        std::vector<std::string> kroki;
        const char* uzytkownik;
    };
    const std::vector<Przypadek> przypadki = {
        {"", "", "  jan.nowak ", {"Dane użytkownika|edytowalny|bez OK", "różne bez OK", "równe OK"}, "jan.nowak"},
        {"admin", "Logowanie do serwera", "",
         {"Logowanie do serwera|tylko do odczytu|bez OK", "różne bez OK", "równe OK"}, "admin"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.uzytkownik);
        std::vector<std::string> kroki;
        qeltest::WhenModal([&](QWidget* w) {
            qeltest::DriverOkien d(w);
            auto* pole = qobject_cast<QLineEdit*>(d.Find("Użytkownik"));
            // ASSERT leaves only this callback, not the test around it.
            ASSERT_NE(pole, nullptr);
            kroki.push_back(w->windowTitle().toStdString() + "|" +
                            (pole->isReadOnly() ? "tylko do odczytu" : "edytowalny") + "|" + Stan(w));
            if (*p.wpisana) {
                EXPECT_TRUE(d.Type("Użytkownik", QString::fromUtf8(p.wpisana)));
            }
            // The outer blanks must go and the inner one must stay: " Haslo 1 " comes back as
            // "Haslo 1".
            EXPECT_TRUE(d.Type("Hasło", " Haslo 1 "));
            EXPECT_TRUE(d.Type("Powtórzenie", " Haslo 2 "));
            kroki.push_back("różne " + Stan(w));
            EXPECT_TRUE(d.Type("Powtórzenie", " Haslo 1 "));
            kroki.push_back("równe " + Stan(w));
            EXPECT_TRUE(d.Click("OK"));
        });
        std::string uzytkownik = p.nazwa, haslo;
        EXPECT_TRUE(PobierzDaneUzytkownika(uzytkownik, haslo, p.tytul));
        EXPECT_EQ(kroki, p.kroki);
        EXPECT_EQ(uzytkownik, p.uzytkownik);
        EXPECT_EQ(haslo, "Haslo 1");
    }
}

TEST(UserData, CancelGivesNothingBack)
{
    qeltest::WhenModal([](QWidget* w) {
        qeltest::DriverOkien d(w);
        EXPECT_TRUE(d.Type("Hasło", "abc"));
        EXPECT_TRUE(d.Type("Powtórzenie", "abc"));
        EXPECT_TRUE(d.Click("Anuluj"));
    });
    // Both variables start with values, so the checks below show that Cancel leaves them as they
    // were, even after two equal passwords were typed.
    std::string uzytkownik = "admin", haslo = "przed";
    EXPECT_FALSE(PobierzDaneUzytkownika(uzytkownik, haslo, ""));
    EXPECT_EQ(uzytkownik, "admin");
    EXPECT_EQ(haslo, "przed");
}
