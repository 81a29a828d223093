// The desk's patient search and visit actions driven as a receptionist does,
// by the captions of the window's panels and menus, on a database made by
// the updater's scripts: the PESEL and number edits, the day's visit created
// and saved, the delete question answered no and yes.
#include "support/DriverOkien.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "support/DeskWindowTest.h"
#include "support/QtTestApp.h"
#include "sPacjenci.h"

#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

#include <set>

using namespace qel;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class DeskActions : public qel::test::DeskWindowTest {
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ReceptionistWithAPatient();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (613, 'Zieliński', 'Adam', '80010254321', "
             "'K-200')");
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
        obj = window->ObiektPrzychodni();
    }
    // The text typed into the edit captioned so, then Enter with the
    // modifiers.
    void Enter(const QString& caption, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_TRUE(d.Type(caption, text));
        ASSERT_TRUE(d.Key(Qt::Key_Return, modifiers));
        window->OdswiezStany();
    }
    std::int64_t StaysOf(std::int64_t patient)
    {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const std::int64_t n =
            QueryValue(tr, "SELECT COUNT(*) FROM POBYTY WHERE PACJENT = ? AND ZGL_ZAKLAD = 12", {Variant(patient)})
                .AsInteger();
        tr.Commit();
        return n;
    }

    // The next question answered so.
    void Answer(bool yes)
    {
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{yes}, false);
        SetUserInteraction(interaction);
    }

    qeltest::DriverOkien d;
    TobjPrzychodni* obj = nullptr;
};

TEST_F(DeskActions, PeselEditFindsBindsOrStartsANewPatient)
{
    // Shift+Enter and a blank text do nothing.
    Enter("szukaj wg Pesel", "80010112345", Qt::ShiftModifier);
    EXPECT_EQ(obj->Pacjent(), 0);
    Enter("szukaj wg Pesel", "   ");
    EXPECT_EQ(obj->Pacjent(), 0);
    EXPECT_TRUE(interaction->errors.empty());
    // One match: bound.
    Enter("szukaj wg Pesel", "800101");
    EXPECT_EQ(obj->Pacjent(), 612);
    EXPECT_TRUE(window->ActionList()->GetFormState("JESTPACJENT"));
    // A quote in the text finds nothing and raises nothing: a new patient
    // with that PESEL on the personal-data page.
    Enter("szukaj wg Pesel", "99'01");
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString(), "99'01");
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.State(), TDataSetState::dsInsert);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FPacjenci.data());
    obj->dmPacjenci().PacjenciAnuluj();
}

// A PESEL beginning two patients share: the patient look-up opens listing
// both; the one taken is bound, a cancelled look-up binds nobody.
TEST_F(DeskActions, APeselSharedByTwoPatientsOpensTheLookUpOnThem)
{
    for (const bool bierze : {false, true}) {
        SCOPED_TRACE(bierze ? "taken" : "cancelled");
        bool otwarty = false;
        std::set<std::int64_t> lista;
        qeltest::WhenModal([&](QWidget* w) {
            otwarty = true;
            auto* sk = qobject_cast<TskPacjenci*>(w);
            TQelClientDataSet* ds = sk ? sk->DataSet() : nullptr;
            if (ds && ds->Active()) {
                for (ds->First(); !ds->Eof(); ds->Next())
                    lista.insert(ds->FieldByName("KLUCZ").AsInteger());
            }
            qeltest::DriverOkien m(w);
            QPointer<QWidget> okno(w);
            const bool wybrany = bierze && m.ClickCell("PESEL", QStringLiteral("80010254321"));
            if (!wybrany || !m.Click("OK", "QAbstractButton")) {
                if (bierze)
                    ADD_FAILURE() << m.Captions().join("\n").toStdString();
                if (okno)
                    okno->close();
            }
        });
        Enter("szukaj wg Pesel", "8001");
        EXPECT_TRUE(otwarty);
        EXPECT_EQ(lista, (std::set<std::int64_t>{612, 613}));
        EXPECT_EQ(obj->Pacjent(), bierze ? 613 : 0);
        EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    }
}

TEST_F(DeskActions, NumberEditTellsWhenNobodyHasThatNumber)
{
    Enter("szukaj wg nUmeru", "K-2");
    EXPECT_EQ(obj->Pacjent(), 613);
    Enter("szukaj wg nUmeru", " X-9 ");
    ASSERT_FALSE(interaction->errors.empty());
    EXPECT_EQ(interaction->errors.back(), "Brak pacjenta o numerze X-9");
    // Nothing is bound: the patient found before stays.
    EXPECT_EQ(obj->Pacjent(), 613);
}

TEST_F(DeskActions, VisitIsCreatedSavedAndDeletedFromThePanels)
{
    Enter("szukaj wg Pesel", "80010112345");
    ASSERT_EQ(obj->Pacjent(), 612);
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Utwórz"));
    window->OdswiezStany();
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    EXPECT_GT(obj->Pobyt(), 0);
    EXPECT_EQ(StaysOf(612), 1);
    EXPECT_TRUE(window->ActionList()->GetFormState("JESTPOBYT"));

    // The delete question answered no writes nothing.
    Answer(false);
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Usuń wizytę"}));
    EXPECT_EQ(interaction->questions.back(), "Czy usunąć dane o pobycie pacjenta ?");
    EXPECT_EQ(StaysOf(612), 1);
    // Yes: the stay goes, the patient stays bound.
    Answer(true);
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Usuń wizytę"}));
    window->OdswiezStany();
    EXPECT_EQ(StaysOf(612), 0);
    EXPECT_EQ(obj->Pobyt(), 0);
    EXPECT_EQ(obj->Pacjent(), 612);
}

} // namespace
