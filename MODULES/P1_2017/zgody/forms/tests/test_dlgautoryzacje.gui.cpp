// The authorisations dialog on the embedded database against the loopback
// fake of the P1 authorisation service: the 55-minute rule on reopening,
// filing only with an IKP account and SMS notices, the guardian's choice,
// the PIN box and its checks.
#include "QelDBGrid.h"
#include "dE_autoryzacja.h"
#include "dlgAutoryzacjePacjenta.h"
#include "support/QtTestApp.h"
#include "support/StanowiskoZgod.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::p1;
using namespace qel::test;

namespace {

// Left open on purpose: each test adds the request's number and the closing tags.
const std::string kIdW = "<wynik><ns2:idWniosku xmlns:ns2=\"http://csioz.gov.pl/p1/uprawnienia/mt/v20180914\">";
// A TDateTime counts days, so 10.0 / 24 is ten o'clock.
const TDateTime kZlozono = EncodeDate(2026, 7, 14) + 10.0 / 24;

// A day has 1440 minutes, so 54 gives 10:54. The divisor is a double; with integers each of these
// offsets would become zero.
TDateTime PoMinutach(int minuty) { return kZlozono + minuty / (24.0 * 60); }

// Stores a request already filed by patient 1000 for himself at kZlozono. The row's ETAP 0
// corresponds to stage 1 in the window, and after the confirmation the row holds 1 while the
// window shows 2.
void Wniosek(Stanowisko& s)
{
    s.db.Exec("INSERT INTO AUTORYZACJE_PACJENTA (KLUCZ, PACJENT, DATA_WN, ETAP, OSOBA, POPRAWNE, ID_WNIOSKU, AUTORYZUJE) "
              "VALUES (1, 1000, ?, 0, 100, 'T', 'W-5', 1000)",
              {Variant::FromDateTime(kZlozono)});
}

} // namespace

TEST(DialogAutoryzacji, ReopenedWithinFiftyFiveMinutesTheRequestAwaitsItsPin)
{
    struct Przypadek {
        int minuty;
        int etap;
        bool pin, zlozenie;
    };
    // The limit is inclusive: at exactly 55 minutes the request still waits for its PIN, and at 56
    // the window is back at stage 0, ready for a new filing.
    for (const Przypadek& p : {Przypadek{54, 1, true, false}, Przypadek{55, 1, true, false},
                               Przypadek{56, 0, false, true}}) {
        SCOPED_TRACE(p.minuty);
        Stanowisko s;
        Wniosek(s);
        s.zegar = [&] { return PoMinutach(p.minuty); };
        // Opening the window already asks P1 for the patient's channels, so this reply must be
        // queued before Okno.
        s.fake.Reply(Kanaly(true));
        auto d = s.Okno<TdlgAutoryzacjePacjenta>();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Autoryzacje pacjenta"));
        EXPECT_EQ(d->Etap(), p.etap);
        EXPECT_EQ(d->edPIN->isEnabled(), p.pin);
        EXPECT_EQ(d->actAkceptacjaWniosku->isEnabled(), p.pin);
        EXPECT_EQ(d->actZlozWniosek->isEnabled(), p.zlozenie);
        EXPECT_EQ(S(d->edIdWniosku->text()), p.pin ? "W-5" : "");
        // The row stays in the history in all three cases, even when the number box is empty
        // because the time has passed.
        EXPECT_EQ(d->grdAutoryzacje->model()->rowCount(), 1);
        EXPECT_EQ(s.interaction->infos, std::vector<std::string>{});
    }
}

TEST(DialogAutoryzacji, FilingNeedsAnIkpAccountAndSmsNoticesOfWhoAuthorises)
{
    struct Przypadek {
        bool ikp, sms, zlozenie;
    };
    // Only both conditions together allow filing; each of the other cases takes away just one of
    // them.
    for (const Przypadek& p : {Przypadek{true, true, true}, Przypadek{true, false, false},
                               Przypadek{false, true, false}}) {
        SCOPED_TRACE(std::to_string(p.ikp) + std::to_string(p.sms));
        Stanowisko s;
        s.fake.Reply(Kanaly(p.ikp, p.sms));
        auto d = s.Okno<TdlgAutoryzacjePacjenta>();
        EXPECT_EQ(d->IKP->isChecked(), p.ikp);
        EXPECT_EQ(d->sms->isChecked(), p.sms);
        EXPECT_TRUE(d->mail->isChecked());
        EXPECT_EQ(d->actZlozWniosek->isEnabled(), p.zlozenie);
        // Without a guardian the choice stays on the patient and disabled.
        EXPECT_FALSE(d->Autoryzuje->isEnabled());
        EXPECT_TRUE(d->rbPacjent->isChecked());
        for (QCheckBox* c : {d->OIKP, d->OMail, d->OSMS})
            EXPECT_FALSE(c->isChecked());
        // The single request is the patient's channel check; without a guardian there is nobody
        // else to ask about.
        EXPECT_EQ(s.fake.Requests().size(), 1u);
    }
}

TEST(DialogAutoryzacji, AGuardianMayAuthoriseWithHisOwnChannels)
{
    // These two fields make the second patient, 1001, the guardian of the first.
    Stanowisko s(true, {{"UBEZPIECZENIE", Variant(std::string("B"))}, {"UBEZPIECZYCIEL", Variant(std::int64_t{1001})}});
    // The replies are used in order: first the patient, here without SMS notices, then the
    // guardian with both an account and SMS notices.
    s.fake.Reply(Kanaly(true, false));
    s.fake.Reply(Kanaly(true, true));
    auto d = s.Okno<TdlgAutoryzacjePacjenta>();
    EXPECT_TRUE(d->Autoryzuje->isEnabled());
    EXPECT_FALSE(d->actZlozWniosek->isEnabled()) << "the patient has no SMS notices";
    EXPECT_TRUE(d->OSMS->isChecked());
    // Changing the choice is enough to enable filing, as the guardian's channels were already
    // fetched at opening.
    d->rbOpiekun->setChecked(true);
    EXPECT_TRUE(d->actZlozWniosek->isEnabled());
    s.fake.Reply(kIdW + "W-8</ns2:idWniosku></wynik>");
    d->actZlozWniosek->trigger();
    EXPECT_EQ(s.interaction->infos, std::vector<std::string>{"Wniosek przyjęty, wpisz PIN"});
    EXPECT_EQ(d->Etap(), 1);
    // Once the request is filed, who authorises it can no longer be changed.
    EXPECT_FALSE(d->Autoryzuje->isEnabled());
    const auto seen = s.fake.Requests();
    // Two channel checks and the filing make three requests, so index 2 is the filing.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].problems, std::vector<std::string>{}) << seen[2].body;
}

TEST(DialogAutoryzacji, TheRequestIsConfirmedWithThePinWhichIsThenForgotten)
{
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgAutoryzacjePacjenta>();
    s.fake.Reply(kIdW + "W-9</ns2:idWniosku></wynik>");
    d->actZlozWniosek->trigger();
    ASSERT_EQ(d->Etap(), 1);
    EXPECT_EQ(S(d->edIdWniosku->text()), "W-9");
    EXPECT_TRUE(d->edPIN->isEnabled());
    EXPECT_EQ(d->edPIN->maxLength(), 4);

    // An empty PIN: its message, no call.
    d->actAkceptacjaWniosku->trigger();
    EXPECT_EQ(s.interaction->errors, std::vector<std::string>{"Brak PIN-u"});
    // Still the channel check and the filing only: the empty PIN is stopped before anything is
    // sent.
    EXPECT_EQ(s.fake.Requests().size(), 2u);

    d->edPIN->setText(QStringLiteral("7305"));
    // In Qt setText does not emit editingFinished, so the test emits it as if the user had left
    // the box.
    emit d->edPIN->editingFinished();
    s.fake.Reply(kIdW + "W-9</ns2:idWniosku></wynik>");
    d->actAkceptacjaWniosku->trigger();
    EXPECT_EQ(s.interaction->infos,
              (std::vector<std::string>{"Wniosek przyjęty, wpisz PIN", "Wniosek został zakceptowany"}));
    EXPECT_EQ(d->Etap(), 2);
    EXPECT_EQ(S(d->edPIN->text()), "");
    EXPECT_FALSE(d->edPIN->isEnabled());
    EXPECT_FALSE(d->actZlozWniosek->isEnabled());
    const auto seen = s.fake.Requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].problems, std::vector<std::string>{}) << seen[2].body;
    // The PIN must reach the service in the request, yet the row read below has an empty PIN
    // column: "1|T|" ends with nothing after the last bar.
    EXPECT_NE(seen[2].body.find("7305"), std::string::npos);
    auto q = s.db.session->NewQuery();
    QuickExecSQL(*q, "SELECT ETAP, POPRAWNE, PIN FROM AUTORYZACJE_PACJENTA");
    EXPECT_EQ(q->Fields(0).AsString() + "|" + q->Fields(1).AsString() + "|" + q->Fields(2).AsString(), "1|T|");
}

TEST(DialogAutoryzacji, AFailedConfirmationKeepsThePinBoxForAnotherTry)
{
    Stanowisko s;
    s.fake.Reply(Kanaly(true));
    auto d = s.Okno<TdlgAutoryzacjePacjenta>();
    s.fake.Reply(kIdW + "W-9</ns2:idWniosku></wynik>");
    d->actZlozWniosek->trigger();
    d->edPIN->setText(QStringLiteral("1111"));
    // The fault is queued after the filing succeeded, so it answers the confirmation.
    s.fake.Fault("Blad", "urn:csioz:p1:kodBleduMajor:bladWewnetrzny", "Niepoprawny kod autoryzacji", "ns6");
    d->actAkceptacjaWniosku->trigger();
    // The list already holds the message of the filing, hence the last entry is the one checked.
    EXPECT_EQ(s.interaction->infos.back(), "Niepoprawny kod autoryzacji");
    EXPECT_EQ(d->Etap(), 1);
    EXPECT_TRUE(d->edPIN->isEnabled());
    // The rejected PIN is cleared although the box stays enabled, so the next try starts from an
    // empty box.
    EXPECT_EQ(S(d->edPIN->text()), "");
    d->edPIN->setText(QStringLiteral("2222"));
    // This second PIN is never sent; it is typed only to show that closing the window clears it
    // too.
    d->done(QDialog::Accepted);
    EXPECT_EQ(S(d->edPIN->text()), "") << "closing forgets the PIN";
}
