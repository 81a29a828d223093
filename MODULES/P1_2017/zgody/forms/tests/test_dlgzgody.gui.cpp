// The two dialogs of consents to medical data on the embedded database
// against the loopback fake of the P1 consents service: the IKP check and
// its three texts, the addressee's rules, "Nowa osoba" cancelled, a cleared
// worker, the history row of a check and its document in the XML viewer.
#include "OknaZgod.h"
#include "QelDBGrid.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dE_zgody.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dlgZgodyPacjenta.h"
#include "support/StanowiskoZgod.h"
#include "support/P1PartiesDatabase.h"
#include "support/QtTestApp.h"
#include "support/SigningFixture.h"
#include "support/TestFormEnvironment.h"
#include "tXML.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeUslugiZgod;
using qel::test::P1PartiesDatabase;

using namespace qel::test;


// The account check sets a label and its colour and decides whether the question can be asked. The
// first dialog is given an addressee before the checks, so a disabled action can only be due to
// the account. The second is checked with no worker chosen, because its action does not wait for
// one.
TEST(DialogiZgod, TheIkpCheckShowsItsThreeTextsAndOnlyAnAccountLetsTheQuestionBeAsked)
{
    struct Przypadek {
        bool ustawienia;
        bool konto;
        const char* tekst;
        bool czerwony;
    };
    // There is no row with an account but without settings: no question goes out then, so the
    // answer could not matter.
    const Przypadek tabela[] = {
        {false, false, "Brak danych o koncie IKP pacjenta", true},
        {true, false, "Pacjent nie posiada konta w IKP", true},
        {true, true, "Pacjent posiada konto w IKP", false},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.tekst);
        // A fresh stand for each row keeps the request count exact. In the first row both queued
        // replies stay unused and the count is 0; in the other two each dialog takes one, which
        // gives 2.
        Stanowisko s(p.ustawienia);
        s.fake.Reply(Kanaly(p.konto));
        s.fake.Reply(Kanaly(p.konto));
        auto d = s.Okno<TdlgZgodyPacNaDostepDoDanych>();
        d->WybranoOpiekuna(1001);
        EXPECT_EQ(S(d->lIKP->text()), p.tekst);
        EXPECT_EQ(d->lIKP->styleSheet().contains("red"), p.czerwony);
        EXPECT_EQ(d->actPobierzZgode->isEnabled(), !p.czerwony);
        auto p1 = s.Okno<TdlgZgodyPacNaDostepDoDokumP1>();
        EXPECT_EQ(S(p1->lIKP->text()), p.tekst);
        EXPECT_EQ(p1->actPobierzZgode->isEnabled(), !p.czerwony);
        // Without settings nothing reaches the service.
        EXPECT_EQ(s.fake.Requests().size(), p.ustawienia ? 2u : 0u);
    }
}

TEST(DialogiZgod, WithoutAnAddresseeNothingIsAskedAndThePatientHimselfIsRefused)
{
    Stanowisko s;
    // The account exists, so the disabled action below comes from the missing addressee.
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaDostepDoDanych>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Zgody pacjenta na udostępnienie danych medycznych placówki"));
    EXPECT_FALSE(d->actPobierzZgode->isEnabled());
    EXPECT_FALSE(d->actDaneOpiekuna->isEnabled());
    EXPECT_FALSE(d->btnCancel->isVisibleTo(d.get()));
    // The error's text is compared as well, which EXPECT_THROW cannot do, hence the try block;
    // ADD_FAILURE reports a call that threw nothing.
    try {
        d->WybranoOpiekuna(1000);
        ADD_FAILURE() << "the patient himself was taken";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "To jest ten sam pacjent");
    }
    // Key 0 stands for no addressee.
    EXPECT_EQ(d->KluczOpiekuna(), 0);
    EXPECT_FALSE(d->actPobierzZgode->isEnabled());

    d->WybranoOpiekuna(1001);
    // The surname is read from the data set's current record, so the expected label is built from
    // the stored data: key, two spaces, surname, given name.
    const std::string nazwa = s.pacjenci->Pacjenci.FieldByName("NAZWISKO").AsString() + " Piotr";
    EXPECT_EQ(S(d->Opiekun->text()), "1001  " + nazwa);
    EXPECT_TRUE(d->actPobierzZgode->isEnabled());
    EXPECT_TRUE(d->actDaneOpiekuna->isEnabled());
    // With 1001 already chosen, the refusal must leave both key and label untouched, so the
    // patient's own key has to be rejected before anything is overwritten.
    EXPECT_THROW(d->WybranoOpiekuna(1000), Error);
    EXPECT_EQ(d->KluczOpiekuna(), 1001);
    EXPECT_EQ(S(d->Opiekun->text()), "1001  " + nazwa);
    // The menu of the addressee's button: its three entries in order.
    QStringList pozycje;
    for (QAction* a : d->btnOpiekun->menu()->actions())
        pozycje << a->text();
    EXPECT_EQ(pozycje, (QStringList{"Wybór osoby", "Nowa osoba", "Dane osoby"}));
}

TEST(DialogiZgod, AnInsuredFamilyMemberStartsWithTheInsurerAsAddressee)
{
    // These two values override the patient's record. WybranoOpiekuna is not called in this test,
    // so the addressee 1001 can come only from what the dialog reads while opening.
    Stanowisko s(true, {{"UBEZPIECZENIE", Variant(std::string("B"))}, {"UBEZPIECZYCIEL", Variant(std::int64_t{1001})}});
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaDostepDoDanych>();
    EXPECT_EQ(d->KluczOpiekuna(), 1001);
    // rfind with start position 0 is a prefix test: the key and two spaces are fixed, the name
    // after them is left open.
    EXPECT_TRUE(S(d->Opiekun->text()).rfind("1001  ", 0) == 0) << S(d->Opiekun->text());
    EXPECT_TRUE(d->actPobierzZgode->isEnabled());
}

TEST(DialogiZgod, ACheckAddsAHistoryRowShownWithItsDocumentAndAFailureChangesNothing)
{
    // Three requests are made in this test: index 0 is the account check at opening, index 1 the
    // question answered with a fault, index 2 the one that succeeds. The later look at seen[2]
    // relies on this order.
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaDostepDoDanych>();
    d->WybranoOpiekuna(1001);

    // A fault: its text as information, no row, the addressee kept.
    s.fake.Fault("Blad", "urn:csioz:p1:kodBleduMajor:bladWewnetrzny", "Pacjent nie istnieje", "x");
    // The fault's fields come under the prefix x instead of the fake's default ns6, so the text is
    // found only if the reader does not depend on a fixed prefix.
    d->actPobierzZgode->trigger();
    // ASSERT stops the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(s.interaction->infos.empty());
    EXPECT_EQ(s.interaction->infos.back(), "Pacjent nie istnieje");
    EXPECT_EQ(s.Wiersze("RODZAJ"), "");
    EXPECT_EQ(d->KluczOpiekuna(), 1001);
    EXPECT_TRUE(d->actPobierzZgode->isEnabled());

    // This choice decides both the operation sent and the kind stored: kOpDokumentacja in the
    // request and RODZAJ 2 in the row.
    d->rbDokumentacja->setChecked(true);
    s.fake.Reply(Wynik());
    d->actPobierzZgode->trigger();
    EXPECT_EQ(s.interaction->infos.back(), "ZGODA");
    EXPECT_EQ(s.interaction->errors, std::vector<std::string>{});
    const auto seen = s.fake.Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].operation, kOpDokumentacja);
    EXPECT_EQ(seen[2].problems, std::vector<std::string>{}) << seen[2].body;
    EXPECT_EQ(s.Wiersze("PACJENT, RODZAJ, STATUS, DLA_KOGO, OSOBA"), "1000|2|ZGODA|1001|100\n");
    // The double click below needs an index in row 0, so the test cannot go on without the row.
    ASSERT_EQ(d->grdZgody->model()->rowCount(), 1);
    EXPECT_EQ(d->dmE_zgody().Zgody.FieldByName("Opis").AsString(), "dokumentacji medycznej");

    // The grid's double click shows the decoded document as UTF-8 text.
    std::string pokazany;
    // The handler is set before the double click, because the modal window holds up that call
    // until it is closed. It closes whatever window comes up; one of another type leaves pokazany
    // empty and the comparison fails.
    qeltest::WhenModal([&](QWidget* w) {
        if (auto* t = qobject_cast<TtekstXML*>(w))
            pokazany = S(t->WebBrowser->toPlainText());
        w->close();
    });
    emit d->grdZgody->doubleClicked(d->grdZgody->model()->index(0, 0));
    EXPECT_EQ(pokazany, kDokument);
}

TEST(DialogiZgod, CancellingANewPersonLeavesTheAddresseeAsItWas)
{
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaDostepDoDanych>();
    d->WybranoOpiekuna(1001);
    const QString przed = d->Opiekun->text();
    // The flag proves that the window did open. Without it the test would also pass if the action
    // did nothing, as the addressee would be unchanged then too.
    bool otwarty = false;
    qeltest::WhenModal([&](QWidget* w) {
        otwarty = w->windowTitle() == QStringLiteral("Pacjent");
        TqelForm::CloseExternally(w);
    });
    d->actNowyOpiekun->trigger();
    EXPECT_TRUE(otwarty);
    EXPECT_EQ(d->KluczOpiekuna(), 1001);
    EXPECT_EQ(d->Opiekun->text(), przed);
    EXPECT_EQ(s.interaction->errors, std::vector<std::string>{});
}

TEST(DialogiZgod, AClearedWorkerAsksForTheProviderAloneAndStoresNoAddressee)
{
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgZgodyPacNaDostepDoDokumP1>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Zgody pacjenta na udostępnienie danych medycznych w systemie P1"));
    d->WybranoPracownika(100, "Jan Lekarski");
    EXPECT_EQ(S(d->Pracownik->text()), "100  Jan Lekarski");
    EXPECT_FALSE(d->btnPracownikUsun->isHidden());

    // With the worker: his identifier goes with the question.
    s.fake.Reply(Wynik());
    d->actPobierzZgode->trigger();
    d->btnPracownikUsun->click();
    EXPECT_EQ(d->KluczPracownika(), 0);
    EXPECT_EQ(S(d->Pracownik->text()), "");
    EXPECT_TRUE(d->btnPracownikUsun->isHidden());
    s.fake.Reply(Wynik());
    d->actPobierzZgode->trigger();

    const auto seen = s.fake.Requests();
    ASSERT_EQ(seen.size(), 3u);
    // Index 0 is the account check made at opening, so the two questions are 1, with the worker,
    // and 2, after he was cleared.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(seen[i].operation, kOpDokumentacjaP1);
        EXPECT_EQ(seen[i].problems, std::vector<std::string>{}) << seen[i].body;
    }
    EXPECT_NE(seen[1].body.find("identyfikatorPracownika"), std::string::npos);
    EXPECT_EQ(seen[2].body.find("identyfikatorPracownika"), std::string::npos);
    // In this dialog DLA_KOGO holds the worker's key: 100 for the first question and 0 for the
    // second. Clearing him does not touch the row already stored.
    EXPECT_EQ(s.Wiersze("RODZAJ, STATUS, DLA_KOGO"), "3|ZGODA|100\n3|ZGODA|0\n");
    TQelClientDataSet& z = d->dmE_zgody().Zgody;
    // The name is read from the current record, so the cursor goes to the row with key 0 first;
    // that key must give an empty name, not the previous worker's.
    z.Last();
    EXPECT_EQ(z.FieldByName("Dla_kogoNazwImie").AsString(), "");
    EXPECT_EQ(s.interaction->infos, (std::vector<std::string>{"ZGODA", "ZGODA"}));
}
