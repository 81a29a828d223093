#pragma once
// The prescriptions form in the running office on the demonstration
// database: the fixture of its window tests (a visit of the demo patient,
// the form opened from it, its actions run as the doctor runs them) and
// the clicks on its radio groups and push buttons by their captions.
#include "QelActions.h"
#include "QelForms.h"
#include "fRecepty.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace qel::test {

// The template databases of the updater's scripts, made once for the test
// program that includes this fixture.
[[maybe_unused]] inline const auto* const kSzablonyRecept =
    ::testing::AddGlobalTestEnvironment(new UpdaterScriptsTemplate);

inline void Kliknij(QWidget* grupa, const char* tytul)
{
    for (QRadioButton* b : grupa->findChildren<QRadioButton*>())
        if (b->text() == QString::fromUtf8(tytul))
            b->click();
    QApplication::processEvents();
}

// The push button of that caption (mnemonic marks left out), visible and
// enabled, clicked with the mouse.
inline ::testing::AssertionResult KliknijPrzycisk(QWidget* okno, const QString& tytul)
{
    for (QPushButton* b : okno->findChildren<QPushButton*>()) {
        if (b->text().remove(QLatin1Char('&')) != tytul || !b->isVisible())
            continue;
        if (!b->isEnabled())
            return ::testing::AssertionFailure() << tytul.toStdString() << ": disabled";
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << tytul.toStdString() << ": no visible button";
}

class ReceptyDemo : public DemoOfficeTest {
protected:
    void TearDown() override
    {
        DemoOfficeTest::TearDown();
        TfrmRecepty::FabrykaWymiany() = nullptr;
    }
    void Wizyta(const char* pesel = "56071412365")
    {
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        SzukajPesel(QString::fromUtf8(pesel));
        ASSERT_GT(obj->Pacjent(), 0) << Errors() << blad_;
        UtworzZapiszWizyte();
    }
    TfrmRecepty* Recepty()
    {
        window->ActionList()->UpdateFormState(true, false);
        blad_.clear();
        try {
            window->Akcja("actRecepty")->Execute();
        } catch (const std::exception& e) {
            blad_ = e.what();
        }
        QApplication::processEvents();
        return qobject_cast<TfrmRecepty*>(window->DockPageControl()->currentWidget());
    }
    // The form over a new visit of the demo patient, with the program's own
    // exchange module and the demo's P1 settings.
    TfrmRecepty* FormularzWizyty()
    {
        Wizyta();
        return HasFatalFailure() ? nullptr : Recepty();
    }
    bool Wykonaj(TfrmRecepty* f, const char* akcja)
    {
        f->UpdateFormState();
        TQelCustomAction* a = f->Akcja(akcja);
        if (!a || !a->isEnabled())
            return false;
        blad_.clear();
        try {
            return a->Execute();
        } catch (const std::exception& e) {
            blad_ = e.what();
            return false;
        }
    }
    // A form of its own window over the session's visit for a kind of unit;
    // what its opening raised.
    std::string OtworzOsobno(FormRef<TqelForm>& okno, const std::string& rodzaj)
    {
        FormOptions o;
        o.args = {Arg(rodzaj), Arg(static_cast<int>(obj->Zaklad())), Arg(std::string("Gabinet"))};
        o.paramObject = obj;
        o.masterForm = window.get();
        o.releaseAfterClose = true;
        o.floating = true;
        o.unitKey = static_cast<int>(obj->IntOf("Dozodor"));
        o.unitName = obj->TextOf("NazwaDozodoru");
        try {
            okno = new TfrmRecepty();
            ExecuteFormInstance(okno.data(), o);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // The new item's product name and dosage typed as the doctor types them.
    static void WpiszPozycje(TfrmRecepty* f)
    {
        QTest::keyClicks(f->edNazwa, QStringLiteral("Ketonal"));
        QWidget* dawkowanie = f->findChild<QWidget*>("mmDawkowanie");
        ASSERT_NE(dawkowanie, nullptr);
        dawkowanie->setFocus();
        QTest::keyClicks(dawkowanie, QStringLiteral("2x1"));
    }
    std::string blad_;
};

} // namespace qel::test
