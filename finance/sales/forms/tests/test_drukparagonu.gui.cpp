// "Drukowanie paragonu" as the cashier sees it: the window prints once
// however often it is activated, shows each step, and ends with
// "Drukowanie zakończone" and the OK button, also after a failure it
// reports; a parameter object without the printing form is refused.
#include "fDrukParagonu.h"

#include "ParagonFaktury.h"
#include "QelErrors.h"
#include "QelMessageLines.h"
#include "QelUserInteraction.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

namespace K = KomunikatyParagonu;

// The invoice form's part: the steps of a receipt, and what the window's
// labels read at each of them.
class FakturaDoDruku : public DrukujacyParagon {
public:
    void DrukParagonu(TfrmDrukParagonu& okno) override
    {
        ++wydrukow;
        for (const char* krok : {K::Inicjowanie, K::Naglowek, "Konsultacja", K::Stopka}) {
            okno.Komunikat(krok);
            auto* opis = okno.findChild<QLabel*>("LOpis");
            widziane.push_back(opis ? opis->text().toStdString() : std::string("?"));
        }
        if (!blad.empty())
            throw Error(blad);
        okno.Komunikat(K::Zakonczone);
    }
    int wydrukow = 0;
    std::string blad;
    std::vector<std::string> widziane;
};

class DrukParagonuOkno : public ::testing::Test {
protected:
    void SetUp() override { poprzednie_ = SetUserInteraction(odpowiedzi_); }
    void TearDown() override { SetUserInteraction(poprzednie_); }

    // Opens the window modally; kroki run once it shows the end (the
    // printing runs in the window's own loop, the steps wait for it there).
    bool Otworz(const std::function<void(QWidget*)>& kroki)
    {
        qeltest::WhenModal([&kroki](QWidget* w) {
            auto* czekaj = new QTimer(w);
            czekaj->setInterval(20);
            QObject::connect(czekaj, &QTimer::timeout, w, [w, czekaj, &kroki] {
                auto* koniec = w->findChild<QPushButton*>("btnKoniec");
                if (!koniec || !koniec->isVisible())
                    return;
                czekaj->stop();
                // The window is activated again and again: it prints no more.
                for (int i = 0; i < 3; ++i) {
                    QEvent aktywacja(QEvent::ActivationChange);
                    QApplication::sendEvent(w, &aktywacja);
                    w->activateWindow();
                    QApplication::processEvents();
                }
                kroki(w);
            });
            czekaj->start();
        });
        o_.SetQelObject(TfrmDrukParagonu::kFaktury, &faktura_);
        FormOptions opcje;
        opcje.modal = true;
        opcje.releaseAfterClose = true;
        opcje.paramObject = &o_;
        FormRef<TfrmDrukParagonu> okno;
        return ExecuteForm(okno, opcje);
    }

    std::shared_ptr<ScriptedInteraction> odpowiedzi_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> poprzednie_;
    FakturaDoDruku faktura_;
    TQelOpenDataObject o_;
};

TEST_F(DrukParagonuOkno, TheWindowPrintsOnceShowsEachStepAndEndsWithOK)
{
    QString tytul, napis, opis;
    QSize rozmiar;
    const bool ok = Otworz([&](QWidget* w) {
        tytul = w->windowTitle();
        rozmiar = w->size();
        DriverOkien d(w);
        napis = w->findChild<QLabel*>("LNapis")->text();
        opis = w->findChild<QLabel*>("LOpis")->text();
        EXPECT_TRUE(d.Click("OK"));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(faktura_.wydrukow, 1);
    EXPECT_EQ(faktura_.widziane,
              (std::vector<std::string>{K::Inicjowanie, K::Naglowek, "Konsultacja", K::Stopka}));
    EXPECT_EQ(tytul.toStdString(), K::Tytul);
    EXPECT_EQ(rozmiar, QSize(430, 222));
    EXPECT_EQ(napis.toStdString(), K::Zakonczone);
    EXPECT_EQ(opis.toStdString(), K::Zakonczone);
    EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{});
}

TEST_F(DrukParagonuOkno, AFailureIsShownAndTheWindowStillEndsWithOK)
{
    faktura_.blad = "Brak papieru";
    QString napis;
    bool przycisk = false;
    const bool ok = Otworz([&](QWidget* w) {
        napis = w->findChild<QLabel*>("LNapis")->text();
        DriverOkien d(w);
        przycisk = static_cast<bool>(d.Reachable(w->findChild<QPushButton*>("btnKoniec")));
        EXPECT_TRUE(d.Click("OK"));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(faktura_.wydrukow, 1);
    EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{JoinMessageLines({K::WystapilBlad, "Brak papieru"})});
    EXPECT_EQ(napis.toStdString(), K::Zakonczone);
    EXPECT_TRUE(przycisk);
}

TEST_F(DrukParagonuOkno, TheOKButtonIsHiddenBeforeThePrintingAndAnotherObjectIsRefused)
{
    TfrmDrukParagonu okno;
    EXPECT_FALSE(okno.findChild<QPushButton*>("btnKoniec")->isVisibleTo(&okno));
    EXPECT_EQ(okno.findChild<QLabel*>("LNapis")->text().toStdString(), K::Napis);
    TQelOpenDataObject pusty;
    okno.SetParamObject(&pusty);
    EXPECT_THROW(okno.Install(), std::bad_cast);
    okno.SetParamObject(nullptr);
    EXPECT_THROW(okno.Install(), std::bad_cast);
}

} // namespace
