// The programs speak Polish whatever the machine's locale (the tests run
// under C.UTF-8): Qt's own dialogs take Qt's Polish translations, the date
// edits show the program's date format.
#include "QelLanguage.h"

#include "support/QtTestApp.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace qel;

TEST(Language, QtsOwnDialogsAndTheLocaleArePolish)
{
    ASSERT_TRUE(InstallPolishLanguage());
    EXPECT_EQ(QLocale().language(), QLocale::Polish);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                             QDialogButtonBox::Open);
    std::vector<std::string> texts;
    for (auto which : {QDialogButtonBox::Cancel, QDialogButtonBox::Save, QDialogButtonBox::Open})
        texts.push_back(buttons.button(which)->text().remove('&').toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Anuluj", "Zachowaj", "Otwórz"}));
    // The file dialog's own labels (Qt's widget dialog, as under a bare X server).
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(files.labelText(QFileDialog::FileType).toStdString(), "Pliki rodzaju:");
    EXPECT_EQ(files.labelText(QFileDialog::Reject).remove('&').toStdString(), "Anuluj");
    // Month names of the calendar.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().standaloneMonthName(12).toStdString(), "grudzień");
}

TEST(Language, ProgramDateFormatsInQtsLetters)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"dd-mm-yyyy", "dd-MM-yyyy"},         {"yyyy-mm-dd", "yyyy-MM-dd"},
        {"dd.mm.yyyy hh:nn", "dd.MM.yyyy HH:mm"}, {"yyyy-mm-dd hh:mm:ss", "yyyy-MM-dd HH:mm:ss"},
        {"hh:nn", "HH:mm"},                    {"dd/mm/yy", "dd/MM/yy"}};
    for (const auto& [program, qt] : cases)
        EXPECT_EQ(QtDateFormat(program).toStdString(), qt) << program;
}

TEST(Language, DateEditsShowTheProgramsFormatWhateverTheLocale)
{
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Polish, QLocale::Poland)}) {
        QLocale::setDefault(locale);
        QDateEdit edit(QDate(2026, 12, 19));
        UseProgramDateFormat(edit);
        EXPECT_EQ(edit.text().toStdString(), "19-12-2026") << locale.name().toStdString();
    }
    InstallPolishLanguage();
}
