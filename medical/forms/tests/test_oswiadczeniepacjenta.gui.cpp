// The statement-of-insurance dialog: titles by kind, the calendar that
// stops at today, the values handed back, cancelling, and its picture.
#include "dlgOswiadczeniePacjenta.h"

#include "OswiadczenieUbezpieczenia.h"
#include "QelControlLinks.h"
#include "QelControls.h"
#include "support/QtTestApp.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace qel;

namespace {

// Fixed dictionaries in the "key=text" form, so the dialog needs no database. Order matters: the
// tests expect the first key of each list, "OSP" or "1", as the starting value. An unknown name
// gives an empty list.
class Slowniki : public ControlDictionaries {
public:
    std::vector<std::string> DictionaryLines(const std::string& name, const std::string&) override
    {
        static const std::map<std::string, std::vector<std::string>> s = {
            {"OswiadczenieRodzaj", {"OSP=Oświadczenie pacjenta", "OSE=Oświadczenie w e-WUŚ"}},
            {"Oswiadczenie_SposobZlozenia", {"1=Osobiście", "2=Przez pełnomocnika"}},
            {"Oswiadczenie_PotwierdzenieTozsamosci", {"1=Dowód osobisty", "2=Paszport"}}};
        const auto i = s.find(name);
        return i == s.end() ? std::vector<std::string>{} : i->second;
    }
};

// The dictionaries are installed before a test opens the dialog and removed afterwards, so they do
// not reach other tests.
class OswiadczeniePacjenta : public ::testing::Test {
protected:
    void SetUp() override { SetControlDictionaries(std::make_shared<Slowniki>()); }
    void TearDown() override { SetControlDictionaries(nullptr); }
};

// Cuts each line before its first '=', so "1=Osobiście" becomes "1"; a line without '=' stays
// whole. The order is kept, so comparing the result also checks the sequence.
std::vector<std::string> Keys(const std::vector<std::string>& lines)
{
    std::vector<std::string> k;
    for (const std::string& l : lines)
        k.push_back(l.substr(0, l.find('=')));
    return k;
}

} // namespace

// The carer's list is the own list plus "6;IA" and "7;IAU", hence 8 and 10. Basis 5 occurs four
// times, so only the whole key with its title part tells the entries apart.
TEST(TytulyOswiadczenia, EightOwnTenForACarer)
{
    EXPECT_EQ(Keys(TytulyOswiadczenia("OSW")),
              (std::vector<std::string>{"1;U", "2;N", "5;BU", "5;UC", "5;CH", "5;EM", "8;IB", "9;IBU"}));
    const std::vector<std::string> opiekun = {"1;U", "2;N",  "5;BU", "5;UC", "5;CH",
                                              "5;EM", "6;IA", "7;IAU", "8;IB", "9;IBU"};
    EXPECT_EQ(Keys(TytulyOswiadczenia("OSO")), opiekun);
    EXPECT_EQ(Keys(TytulyOswiadczenia("")), opiekun);   // anything but "OSW" is a carer's
}

TEST_F(OswiadczeniePacjenta, CarersStatementReturnsTheChosenValues)
{
    bool shot = false;
    // The handler is set before PodajDaneOswiadczenia because that call waits for the dialog. The
    // handler must close the dialog with a button, or the call would not return.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgOswiadczeniePacjenta*>(w);
        // An ASSERT inside the handler leaves only the handler; the checks after the dialog call
        // still run.
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Oświadczenie opiekuna");
        EXPECT_EQ(dlg->TytulOswiadczenia->count(), 10);
        EXPECT_EQ(dlg->TytulOswiadczenia->GetValue(), "1;U");
        // isVisibleTo asks whether the control would show inside the dialog, whatever the state of
        // the dialog itself.
        EXPECT_FALSE(dlg->OswTel->isVisibleTo(dlg));
        EXPECT_EQ(dlg->OswTel->text(), "Oświadczenie przyjęto telefonicznie");
        EXPECT_TRUE(dlg->PotwTozsamosciOpiekuna->isVisibleTo(dlg));
        EXPECT_TRUE(dlg->lblPotwTozsamosciOpiekuna->isVisibleTo(dlg));
        EXPECT_EQ(dlg->RodzajOswiadczenia->GetValue(), "OSP");
        EXPECT_EQ(dlg->SposobZlozenia->GetValue(), "1");
        EXPECT_EQ(dlg->PotwTozsamosci->GetValue(), "1");
        EXPECT_EQ(dlg->PotwTozsamosciOpiekuna->GetValue(), "1");
        // No day after today can be chosen.
        const QDate dzis = QDate::currentDate();
        EXPECT_EQ(dlg->Kalendarz->maximumDate(), dzis);
        // A date beyond the maximum is brought back to the nearest allowed one, so today plus 3
        // days becomes today.
        dlg->Kalendarz->setSelectedDate(dzis.addDays(3));
        EXPECT_EQ(dlg->Kalendarz->selectedDate(), dzis);
        dlg->Kalendarz->setSelectedDate(dzis.addDays(-2));
        // The title, the day and the carer's identity are moved off their starting values, so the
        // result proves that the choices were read.
        dlg->TytulOswiadczenia->SetValue("5;CH");
        dlg->PotwTozsamosciOpiekuna->SetValue("2");
        shot = qeltest::SaveScreenshot(dlg, "dlgOswiadczeniePacjenta.png");
        dlg->btnOK->click();
    });
    const std::optional<DaneOswiadczenia> d = PodajDaneOswiadczenia("OSO");
    EXPECT_TRUE(shot);
    ASSERT_TRUE(d.has_value());
    const QDate dzien = QDate::currentDate().addDays(-2);
    EXPECT_EQ(d->Dzien, EncodeDate(dzien.year(), dzien.month(), dzien.day()));   // no time part
    EXPECT_EQ(d->TytulUbezp, "5;CH");   // basis "5", title "CH"
    EXPECT_FALSE(d->Telefonicznie);
    EXPECT_EQ(d->Rodzaj, "OSP");
    EXPECT_EQ(d->SposobZlozenia, "1");
    // The patient's proof stays "1" while the carer's was set to "2", which shows that the two
    // fields are not mixed up.
    EXPECT_EQ(d->PotwierdzenieTozsamosci, "1");
    EXPECT_EQ(d->PotwierdzenieTozsamosciOpiekuna, "2");
}

TEST_F(OswiadczeniePacjenta, OwnStatementHasNoCarerAndCancelReturnsNothing)
{
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgOswiadczeniePacjenta*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Oświadczenie własne");
        EXPECT_EQ(dlg->TytulOswiadczenia->count(), 8);
        EXPECT_FALSE(dlg->PotwTozsamosciOpiekuna->isVisibleTo(dlg));
        EXPECT_FALSE(dlg->lblPotwTozsamosciOpiekuna->isVisibleTo(dlg));
        dlg->btnOK->click();
    });
    const std::optional<DaneOswiadczenia> d = PodajDaneOswiadczenia("OSW");
    ASSERT_TRUE(d.has_value());
    // Nothing was changed before OK, so the result holds the starting values: the first title and,
    // below, today.
    EXPECT_EQ(d->TytulUbezp, "1;U");
    // Without a carer this field comes back empty, although the dictionary has a first entry.
    EXPECT_TRUE(d->PotwierdzenieTozsamosciOpiekuna.empty());
    const QDate dzis = QDate::currentDate();
    EXPECT_EQ(d->Dzien, EncodeDate(dzis.year(), dzis.month(), dzis.day()));

    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgOswiadczeniePacjenta*>(w);
        ASSERT_NE(dlg, nullptr);
        // A value is changed before Cancel, so the empty result shows that the change is dropped.
        dlg->TytulOswiadczenia->SetValue("8;IB");
        dlg->btnCancel->click();
    });
    EXPECT_FALSE(PodajDaneOswiadczenia("OSW").has_value());
}
