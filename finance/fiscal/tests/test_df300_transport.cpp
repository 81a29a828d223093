// The DF300 driver when the line misbehaves: no status, garbage, spoilt,
// split or cut replies, a closed port, a printer that stops answering in
// the middle of a receipt; and the state read's fields.
#include "support/DrukarkaNaLinii.h"

#include <QelErrors.h>

#include <functional>

namespace qel {
namespace {

using test::DrukarkaNaLinii;
using test::FakeDrukarkaThermal;

// The rates themselves are dropped and just GetPtu()'s verdict comes back, which gives the fault
// table a plain call that needs a full reply from the printer. Exceptions are not caught here: a
// state body with a letter where a number belongs comes out of this function as Error.
bool ReadRates(TFiscalDF300& d)
{
    int a = 0, b = 0, c = 0, e = 0;
    return d.GetPtu(a, b, c, e);
}

// One row of the fault table. fault spoils the line or the driver, call is the command then tried,
// and the last two members are its expected return value and the error code it leaves behind. The
// code is compared for successful rows too, so these must name FP_ERR_NO_ERROR: a command that
// succeeds may not leave an old error standing.
struct TransportFault {
    const char* name;
    std::function<void(FakeDrukarkaThermal&, TFiscalDF300&)> fault;
    std::function<bool(TFiscalDF300&)> call;
    bool succeeds;
    TPrinterError error;
};

class TransportFaultTest : public DrukarkaNaLinii, public ::testing::WithParamInterface<TransportFault> {};

TEST_P(TransportFaultTest, GivesItsOutcome)
{
    const TransportFault& c = GetParam();
    Gotowa();
    // The fault goes in after Gotowa(), so the preparation runs on a working line and the fault
    // meets the command under test.
    c.fault(drukarka_, *sterownik_);
    // Slept() is a running total that may already hold waits from the preparation, so the tests
    // compare differences.
    const std::int64_t before = zegar_.Slept();
    EXPECT_EQ(c.call(*sterownik_), c.succeeds);
    EXPECT_EQ(sterownik_->GetPrinterError(), c.error) << sterownik_->GetPrinterErrorString();
    // However the line behaves, a command gives up within its status wait
    // (50 s) and a reply wait (1 s) or two.
    EXPECT_LE(zegar_.Slept() - before, 53000);
}

// The expected codes follow how far the exchange got. No byte at all gives FP_ERR_READ; some bytes
// but no status or no whole frame gives FP_ERR_UNKNOWN_READ; a reply of the wrong shape gives
// FP_ERR_UNKNOWN_ANSWER; a well-framed reply with a bad field gives FP_ERR_ANSWER_ITEM; a closed
// port gives FP_ERR_WRITE. The name of a row becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransportFaultTest,
    ::testing::Values(
        TransportFault{"NoAnswerToEnq", [](FakeDrukarkaThermal& f, TFiscalDF300&) { f.ZamilknijPoBajtach(0); },
                       [](TFiscalDF300& d) { return d.SetErr2App(); }, false, FP_ERR_READ},
        TransportFault{"NoAnswerBeforeAReceipt", [](FakeDrukarkaThermal& f, TFiscalDF300&) { f.ZamilknijPoBajtach(0); },
                       [](TFiscalDF300& d) { return d.TranBegin(1, 0, "", "", ""); }, false, FP_ERR_READ},
        TransportFault{"GarbageBeforeTheStatusIsSkipped",
                       [](FakeDrukarkaThermal& f, TFiscalDF300&) { f.SmieciPrzedStatusem("\x01\x02\x41\x7f\x30"); },
                       [](TFiscalDF300& d) { return d.TranBegin(1, 0, "", "", ""); }, true, FP_ERR_NO_ERROR},
        TransportFault{"GarbageAndThenNothing",
                       [](FakeDrukarkaThermal& f, TFiscalDF300&) {
                           // Two bytes of garbage and silence after two bytes: the garbage gets
                           // through and the status does not. Having seen something, the driver
                           // reports FP_ERR_UNKNOWN_READ instead of the FP_ERR_READ of a dead
                           // line.
                           f.SmieciPrzedStatusem("\x01\x02");
                           f.ZamilknijPoBajtach(2);
                       },
                       [](TFiscalDF300& d) { return d.SetErr2App(); }, false, FP_ERR_UNKNOWN_READ},
        TransportFault{"ReplyWithoutItsFrameStart",
                       [](FakeDrukarkaThermal& f, TFiscalDF300&) {
                           f.NastepnaOdpowiedz(FakeDrukarkaThermal::Odpowiedz::BezPoczatkuRamki);
                       },
                       ReadRates, false, FP_ERR_UNKNOWN_ANSWER},
        TransportFault{"ReplyWithAWrongTag",
                       [](FakeDrukarkaThermal& f, TFiscalDF300&) {
                           f.NastepnaOdpowiedz(FakeDrukarkaThermal::Odpowiedz::ZlyZnacznik);
                       },
                       ReadRates, false, FP_ERR_UNKNOWN_ANSWER},
        TransportFault{"ErrorReplyWithAWrongTag",
                       [](FakeDrukarkaThermal& f, TFiscalDF300&) {
                           // Both steps are needed: the refusal makes the printer send an error
                           // reply, and the second call spoils the tag of that reply. The driver
                           // must then report the unreadable answer, not a printer error taken
                           // from it.
                           f.Odmow("#e", 0);
                           f.NastepnaOdpowiedz(FakeDrukarkaThermal::Odpowiedz::ZlyZnacznik);
                       },
                       [](TFiscalDF300& d) { return d.SetErr2App(); }, false, FP_ERR_UNKNOWN_ANSWER},
        TransportFault{"MissingFieldSeparator",
                       [](FakeDrukarkaThermal& f, TFiscalDF300&) { f.UstawCialoStanu("1#X0;1;0;1"); }, ReadRates,
                       false, FP_ERR_ANSWER_ITEM},
        TransportFault{"ReplySplitInTwoChunksIsReadWhole",
                       [](FakeDrukarkaThermal& f, TFiscalDF300&) {
                           // The reader has to keep collecting until the frame is complete. Taking
                           // the first chunk for the whole reply would turn this row into a
                           // failure.
                           f.NastepnaOdpowiedz(FakeDrukarkaThermal::Odpowiedz::WDwochCzesciach);
                       },
                       ReadRates, true, FP_ERR_NO_ERROR},
        TransportFault{"ReplyCutOffMidFrame", [](FakeDrukarkaThermal& f, TFiscalDF300&) { f.ZamilknijPoBajtach(6); },
                       ReadRates, false, FP_ERR_UNKNOWN_READ},
        TransportFault{"WriteToAClosedPort", [](FakeDrukarkaThermal&, TFiscalDF300& d) { d.FinitPrinter(); },
                       [](TFiscalDF300& d) { return d.SetErr2App(); }, false, FP_ERR_WRITE},
        TransportFault{"StatusQueryOnAClosedPort", [](FakeDrukarkaThermal&, TFiscalDF300& d) { d.FinitPrinter(); },
                       [](TFiscalDF300& d) { return d.TranBegin(1, 0, "", "", ""); }, false, FP_ERR_WRITE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrukarkaNaLinii, NoStatusWithinTheLimitTakesFiftySecondsOfPolling)
{
    Gotowa();
    drukarka_.ZamilknijPoBajtach(0);
    const std::int64_t before = zegar_.Slept();
    EXPECT_FALSE(sterownik_->SetErr2App());
    // The comparison is exact: 500 polls of 100 ms are 50,000 ms, so a command whose status never
    // comes adds no reply wait on top.
    EXPECT_EQ(zegar_.Slept() - before, 500 * 100);
}

TEST_F(DrukarkaNaLinii, TheReceiptEndWaitsThreeTimesLongerForItsStatus)
{
    Gotowa();
    ASSERT_TRUE(sterownik_->TranBegin(1, 0, "", "", ""));
    ASSERT_TRUE(sterownik_->TranItem(true, 1, "Wizyta", 1, "", PTU_A, 1, 1, 0));
    // One byte is enough for the status asked for before the frame, so the closing frame still
    // goes out. The silence then falls on the status after it, which is the one with the longer
    // limit.
    drukarka_.ZamilknijPoBajtach(1);   // the status before the frame only
    const std::int64_t before = zegar_.Slept();
    EXPECT_FALSE(sterownik_->TranEnd(0, 0, "", "", "", "", 0, 1));
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_READ);
    // 1,500 polls of 100 ms are 150,000 ms against the usual 50,000. The total has to land between
    // 150,000 and 151,000.
    EXPECT_GE(zegar_.Slept() - before, 1500 * 100);
    EXPECT_LE(zegar_.Slept() - before, 1500 * 100 + 1000);
}

// Follows one receipt through a failure: two lines are accepted, the third gets no status, and the
// cancel goes out to a printer that does not answer. After the printer wakes, a second driver
// prints the receipt again from the start, and the fake's records must show one cancelled and one
// completed receipt.
TEST_F(DrukarkaNaLinii, APrinterThatStopsAnsweringMidReceiptPrintsNothingTwice)
{
    ASSERT_TRUE(sterownik_->InitPrinter());
    ASSERT_TRUE(sterownik_->TranBegin(3, 1, "FV 8/12/2026", "", ""));
    drukarka_.ZamilknijPo("$l", 2);
    ASSERT_TRUE(sterownik_->TranItem(true, 1, "Wizyta", 1, "", PTU_A, 100, 100, 0));
    ASSERT_TRUE(sterownik_->TranItem(true, 2, "EKG", 1, "", PTU_A, 40, 40, 0));
    // The silence must have begun by now; otherwise the failure of the third line would prove
    // nothing about a mute printer.
    EXPECT_TRUE(drukarka_.Milczy());

    const std::int64_t before = zegar_.Slept();
    EXPECT_FALSE(sterownik_->TranItem(true, 3, "Opatrunek", 1, "", PTU_B, 10, 10, 0));
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_READ);
    EXPECT_LE(zegar_.Slept() - before, 50000);

    // Clearing the record here lets the comparison below see the cancel's bytes alone.
    drukarka_.WyczyscOdebrane();
    // The cancel succeeds although the printer is mute, so true means that it was sent, not that
    // the printer carried it out.
    EXPECT_TRUE(sterownik_->TranCancel());
    drukarka_.Obsluz(5);
    // The whole record is this one frame, with no status query before or after it. The two digits
    // before the closing escape are a check byte over the body "0$e", started from FF: FF xor 30
    // xor 24 xor 65 = 8E.
    EXPECT_EQ(drukarka_.Odebrane(), "\x1b" "P0$e8E\x1b\\");

    drukarka_.Wznow();
    EXPECT_EQ(drukarka_.Zakonczone(), 0);

    // The next receipt, as the receipt component prints it: a new driver on
    // the port, whose opening cancels what the printer still holds.
    auto again = NowySterownik();
    ASSERT_TRUE(again->InitPrinter()) << again->GetPrinterErrorString();
    ASSERT_TRUE(again->TranBegin(3, 1, "FV 8/12/2026", "", "")) << again->GetPrinterErrorString();
    ASSERT_TRUE(again->TranItem(true, 1, "Wizyta", 1, "", PTU_A, 100, 100, 0));
    ASSERT_TRUE(again->TranItem(true, 2, "EKG", 1, "", PTU_A, 40, 40, 0));
    ASSERT_TRUE(again->TranItem(true, 3, "Opatrunek", 1, "", PTU_B, 10, 10, 0));
    // The total passed must agree with the lines: 100 + 40 + 10 = 150, which the fake records as
    // "150.00".
    ASSERT_TRUE(again->TranEnd(0, 0, "", "", "", "", 0, 150)) << again->GetPrinterErrorString();

    EXPECT_EQ(drukarka_.Zakonczone(), 1);
    // A hard assertion, because the code below indexes both receipts.
    ASSERT_EQ(drukarka_.Paragony().size(), 2u);
    const auto& lost = drukarka_.Paragony()[0];
    EXPECT_TRUE(lost.anulowany);
    EXPECT_FALSE(lost.zakonczony);
    // The third line, which failed for want of a status, never reached the lost receipt.
    EXPECT_EQ(lost.pozycje.size(), 2u);
    const auto& printed = drukarka_.Paragony()[1];
    EXPECT_TRUE(printed.zakonczony);
    // The cancelled receipt used up no number.
    EXPECT_EQ(printed.numer, 1);
    EXPECT_EQ(printed.suma, "150.00");
    ASSERT_EQ(printed.pozycje.size(), 3u);
    EXPECT_EQ(printed.pozycje[0].nazwa, "Wizyta");
    EXPECT_EQ(printed.pozycje[1].nazwa, "EKG");
    EXPECT_EQ(printed.pozycje[2].nazwa, "Opatrunek");
}

TEST_F(DrukarkaNaLinii, TheStateReadCountsItsRatesByTheSlashes)
{
    Gotowa();
    // Eight slashes: four belong to the fixed fields (receipt count, a sum, the cash and the
    // unique number), and the other four are split evenly into rates and their totals, so (8 - 4)
    // / 2 = 2 rates. Reading on, 23.00 and 8.00 are the rates, 5 the receipts, 10.00 and 20,50 the
    // totals, 0.00 goes to sumaZ and 150.00 is the cash.
    drukarka_.UstawCialoStanu("1#X0;1;0;1;0;0;26;12;28/23.00/8.00/5/10.00/20,50/0.00/150.00/XYZ123");
    const auto totals = test::CzytajTotalizery(*sterownik_);
    ASSERT_TRUE(totals.odczytane) << sterownik_->GetPrinterErrorString();
    EXPECT_EQ(totals.liczba, 2);
    // Places past the counted rates read as zero, here and in the totals.
    EXPECT_EQ(totals.stawki, std::vector<int>({23, 8, 0, 0, 0, 0}));
    EXPECT_EQ(totals.sumy, std::vector<double>({10.0, 20.5, 0, 0, 0, 0}));
    EXPECT_EQ(totals.sumaZ, 0.0);
    const auto info = test::CzytajInformacje(*sterownik_);
    ASSERT_TRUE(info.odczytane);
    EXPECT_EQ(info.numerUnikatowy, "XYZ123");
    EXPECT_EQ(info.paragony, 5);
    EXPECT_EQ(info.data, EncodeDate(2026, 12, 28));
    EXPECT_DOUBLE_EQ(info.gotowka, 150.0);
}

TEST_F(DrukarkaNaLinii, TheFakesOwnStateReadHoldsTheChosenNumberOfRates)
{
    Gotowa();
    drukarka_.UstawLiczbeStawek(6);
    const auto totals = test::CzytajTotalizery(*sterownik_);
    ASSERT_TRUE(totals.odczytane);
    EXPECT_EQ(totals.liczba, 6);
    // The fourth rate is zero yet still counts as one of the six, so liczba, not the first zero,
    // tells where the rates end.
    EXPECT_EQ(totals.stawki, std::vector<int>({23, 8, 5, 0, 7, 3}));
}

// One spelling of a decimal field. value is compared only when read is true.
struct StateField {
    const char* name;
    const char* total;
    bool read;
    double value;
};

class StateFieldTest : public DrukarkaNaLinii, public ::testing::WithParamInterface<StateField> {};

TEST_P(StateFieldTest, ADecimalFieldTakesOneMarkOfEitherKind)
{
    const StateField& c = GetParam();
    Gotowa();
    // Six slashes make (6 - 4) / 2 = 1 rate, so c.total lands in sumy[0].
    drukarka_.UstawCialoStanu(std::string("1#X0;1;0;1;0;0;26;12;28/23.00/5/") + c.total + "/0.00/0.00/N");
    const auto totals = test::CzytajTotalizery(*sterownik_);
    EXPECT_EQ(totals.odczytane, c.read);
    if (c.read) {
        EXPECT_DOUBLE_EQ(totals.sumy[0], c.value);
        EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_NO_ERROR);
    }
    drukarka_.UstawCialoStanu(std::string("1#X0;1;0;1;0;0;26;12;28/23.00/5/") + c.total + "/0.00/0.00/N");
    // GetPtu() hands out rates only, yet a bad total fails it as well: the reply is checked as a
    // whole.
    EXPECT_EQ(ReadRates(*sterownik_), c.read);
    EXPECT_EQ(sterownik_->GetPrinterError(), c.read ? FP_ERR_NO_ERROR : FP_ERR_ANSWER_ITEM);
}

INSTANTIATE_TEST_SUITE_P(Cases, StateFieldTest,
                         ::testing::Values(StateField{"Point", "12.50", true, 12.5},
                                           StateField{"Comma", "12,50", true, 12.5},
                                           StateField{"NoMark", "12", true, 12},
                                           StateField{"ThousandsAndDecimal", "1.234,50", false, 0},
                                           StateField{"TwoPoints", "1.234.50", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A field with letters in it raises Error, unlike a number with two marks, which makes the read
// return false. Callers of the state read have to be ready for both.
TEST_F(DrukarkaNaLinii, AMalformedNumberInTheStateRaisesToTheCaller)
{
    Gotowa();
    drukarka_.UstawCialoStanu("1#X0;x;0;1;0;0;26;12;28/0/0.00/0.00/N");
    EXPECT_THROW(ReadRates(*sterownik_), Error);
    // This time the head is sound and the bad text stands in the sum after the receipt count.
    drukarka_.UstawCialoStanu("1#X0;1;0;1;0;0;26;12;28/0/abc/0.00/N");
    EXPECT_THROW(ReadRates(*sterownik_), Error);
}

// The date fields come as year, month, day. 75 must give 1975 and 49 must give 2049, so the change
// of century lies somewhere between them; these two cases do not fix the exact year.
TEST_F(DrukarkaNaLinii, TheLastEntryDateTakesTwoDigitYearsAcrossTheCenturies)
{
    Gotowa();
    TDateTime date = 0;
    drukarka_.UstawCialoStanu("1#X0;1;0;1;0;0;75;6;1/0/0.00/0.00/N");
    ASSERT_TRUE(sterownik_->GetRAMLastEntry(date));
    EXPECT_EQ(date, EncodeDate(1975, 6, 1));
    drukarka_.UstawCialoStanu("1#X0;1;0;1;0;0;49;6;1/0/0.00/0.00/N");
    ASSERT_TRUE(sterownik_->GetRAMLastEntry(date));
    EXPECT_EQ(date, EncodeDate(2049, 6, 1));
}

TEST_F(DrukarkaNaLinii, BeepAndTheDisplayGoOutAsTheyAre)
{
    Gotowa();
    EXPECT_TRUE(sterownik_->Beep());
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_NO_ERROR);
    EXPECT_TRUE(sterownik_->SetDisplayText("Razem 12.50"));
    EXPECT_TRUE(sterownik_->OpenSafe());
    // Three calls but two frames: the beep is not framed. The display text stands between the form
    // feed and the closing escape as given, with no check byte after it.
    ASSERT_EQ(drukarka_.Ramki().size(), 2u);
    EXPECT_EQ(drukarka_.Ramki()[0], "\x1bP2$d\x0cRazem 12.50\x1b\\");
    EXPECT_EQ(drukarka_.Ramki()[1], "\x1bP1$d\x0c\x1b\\");
    // The beep is a single bare byte, and the first one received, so no status query went ahead of
    // it.
    EXPECT_EQ(drukarka_.Odebrane()[0], '\x07');
}

} // namespace
} // namespace qel
