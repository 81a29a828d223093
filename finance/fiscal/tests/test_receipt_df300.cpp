// The receipt component over the DF300/PT5V driver, with the fake printer
// on a pseudo-terminal.
#include "support/FakeDrukarkaThermal.h"
#include "support/TestClock.h"

#include <QelDrukarkaFiskalna.h>
#include <QelErrors.h>

#include <gtest/gtest.h>

namespace qel::test {
namespace {

// Prints whole receipts through the component and its driver and checks what reached the fake
// printer. Everything runs in one thread: when the driver pauses on the test clock, the clock's
// hook lets the fake printer read the line and answer, so the driver finds its reply after the
// pause. The tests then compare the printer's record of frames and receipts with the number, sum
// and last error that the component reports. Opening comes first in each test, since it picks the
// driver and with it the character encoding.
class ParagonNaLinii : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests open port "1", which is COM_2 because the port text counts from 0.
        SetSerialDevicePath(COM_2, drukarka_.SciezkaUrzadzenia());
        // Without this hook nobody would answer the driver while it waits.
        zegar_.onSleep = [this] { drukarka_.Obsluz(5); };
        fiskal_.SetZegar(&zegar_);
    }
    void TearDown() override
    {
        // Serial devices stay open for the whole process, so the one on this test's
        // pseudo-terminal must be closed before the next test brings a new one.
        CloseCachedSerialPorts();
        SetSerialDevicePath(COM_2, "");
    }

    // Two lines of 10.00 gross each, 20.00 in all. The second has quantity 3, which doesn't divide
    // 10.00 evenly, so it is printed with a scaled quantity and price.
    void Paragon()
    {
        fiskal_.DrukujNaglowek(2, "Faktura 12/2026, płatność gotówką", "");
        fiskal_.DrukujWiersz("A", "23%", "Łóżko", "", 1, 10.00);
        fiskal_.DrukujWiersz("Z", "0%", "Usługa", "", 3, 10.00);
        fiskal_.DrukujStopke("Faktura 12/2026", "", "G");
    }

    // The header line of the receipt's opening frame.
    std::string Naglowek() const
    {
        // Takes the first frame with the "$h" marker, so after several receipts it still gives the
        // header of the first one. The text runs from behind the two marker characters up to the
        // carriage return.
        for (const auto& r : drukarka_.Ramki())
            if (const auto h = r.find("$h"); h != std::string::npos)
                return r.substr(h + 2, r.find('\r', h) - h - 2);
        return "(no header)";
    }

    // The component is declared last and therefore destroyed first, while the clock it points to
    // and the printer behind the hook still exist.
    FakeDrukarkaThermal drukarka_;
    TestClock zegar_;
    QelFiskal fiskal_;
};

TEST_F(ParagonNaLinii, APT5VReceiptArrivesInMazoviaWithThePrintersNumber)
{
    ASSERT_TRUE(fiskal_.Otwarcie("PT5V", "1", "")) << fiskal_.OstatniBlad();
    // Read after the opening, so that pauses made while opening don't count towards the 1000.
    const auto przed = zegar_.Slept();
    Paragon();
    EXPECT_GE(zegar_.Slept() - przed, 1000);   // the pause before the count is read
    ASSERT_EQ(drukarka_.Paragony().size(), 1u);
    const auto& p = drukarka_.Paragony()[0];
    EXPECT_TRUE(p.zakonczony);
    // The literal is split after \x92 because a hex escape takes in every hex digit that follows,
    // and the "a" of "atno" would become part of it.
    EXPECT_EQ(Naglowek(), "Faktura 12/2026, p\x92""atno\x9E\x8D got\xA2wk\x86");
    ASSERT_EQ(p.pozycje.size(), 2u);
    EXPECT_EQ(p.pozycje[0].nazwa, "\x9C\xA2\xA7ko");
    EXPECT_EQ(p.pozycje[0].stawka, 'A');
    EXPECT_EQ(p.pozycje[0].ilosc, "1.00");
    EXPECT_EQ(p.pozycje[0].cena, "10.00");
    EXPECT_EQ(p.pozycje[1].nazwa, "Us\x92uga");
    EXPECT_EQ(p.pozycje[1].stawka, 'Z');
    EXPECT_EQ(p.pozycje[1].ilosc, "0.30");   // 0.3 of ten pieces at 33.33
    EXPECT_EQ(p.pozycje[1].cena, "33.33");
    EXPECT_EQ(p.pozycje[1].brutto, "10.00");
    EXPECT_EQ(p.suma, "20.00");
    // The component gives 0 when it has no number, so this rules out the next check passing as 0
    // == 0.
    EXPECT_GT(p.numer, 0);
    EXPECT_EQ(fiskal_.NumerParagonu(), p.numer);
    EXPECT_DOUBLE_EQ(fiskal_.SumaParagonu(), 20.00);
}

TEST_F(ParagonNaLinii, ADF300ReceiptArrivesInWindows1250)
{
    ASSERT_TRUE(fiskal_.Otwarcie("DF300", "1", "")) << fiskal_.OstatniBlad();
    Paragon();
    ASSERT_EQ(drukarka_.Paragony().size(), 1u);
    // A copy, because its number is compared again after a second receipt has been added to the
    // printer's list.
    const auto p = drukarka_.Paragony()[0];
    EXPECT_TRUE(p.zakonczony);
    EXPECT_EQ(Naglowek(), "Faktura 12/2026, p\xB3""atno\x9C\xE6 got\xF3wk\xB9");
    EXPECT_EQ(p.pozycje[0].nazwa, "\xA3\xF3\xBFko");
    EXPECT_EQ(p.pozycje[1].nazwa, "Us\xB3uga");
    EXPECT_EQ(fiskal_.NumerParagonu(), p.numer);

    // Each opening makes a new driver, which inits the printer again; the
    // next receipt has the next number.
    ASSERT_TRUE(fiskal_.Otwarcie("DF300", "1", ""));
    Paragon();
    ASSERT_EQ(drukarka_.Paragony().size(), 2u);
    EXPECT_EQ(fiskal_.NumerParagonu(), drukarka_.Paragony()[1].numer);
    EXPECT_EQ(drukarka_.Paragony()[1].numer, p.numer + 1);
}

TEST_F(ParagonNaLinii, APrinterErrorBetweenHeaderAndFooterIsCancelledByTheErrorHandling)
{
    ASSERT_TRUE(fiskal_.Otwarcie("DF300", "1", ""));
    fiskal_.DrukujNaglowek(2, "Faktura", "");
    fiskal_.DrukujWiersz("A", "23%", "Usługa", "", 1, 10.00);
    // Set after the first line, so only the second is refused. The driver translates the printer's
    // own code: 17 on the line becomes FP_ERR_COUNT, whose ordinal is 6.
    drukarka_.Odmow("$l", 17);
    // Stays empty if nothing is thrown, so the comparison below fails in that case too.
    std::string komunikat;
    try {
        fiskal_.DrukujWiersz("B", "8%", "Lek", "op", 1, 5.00);
    } catch (const Error& e) {
        komunikat = e.what();
    }
    EXPECT_EQ(komunikat, PrinterErrorText(FP_ERR_COUNT));
    EXPECT_EQ(fiskal_.OstatniBlad(), komunikat);
    // The failed line alone leaves the receipt open on the printer; the cancel comes from
    // ObslugaBledu.
    EXPECT_TRUE(drukarka_.ParagonOtwarty());
    fiskal_.ObslugaBledu();
    drukarka_.Obsluz(5);   // the printer takes the cancel off the line
    EXPECT_FALSE(drukarka_.ParagonOtwarty());
    ASSERT_EQ(drukarka_.Paragony().size(), 1u);
    EXPECT_TRUE(drukarka_.Paragony()[0].anulowany);

    ASSERT_TRUE(fiskal_.Otwarcie("DF300", "1", ""));
    Paragon();
    // The printer's list now also holds the cancelled receipt, but only the finished one counts
    // here.
    EXPECT_EQ(drukarka_.Zakonczone(), 1);
    EXPECT_EQ(fiskal_.OstatniBlad(), "");
}

TEST_F(ParagonNaLinii, APortThatCannotBeOpenedIsReportedWithThePortsText)
{
    ASSERT_TRUE(fiskal_.Otwarcie("DF300", "5", ""));   // COM6: no such device here
    // Setting the path after a successful opening still works, as the device is first opened by
    // the first print call.
    SetSerialDevicePath(COM_6, "/nonexistent/ttyS5");
    std::string komunikat;
    try {
        fiskal_.DrukujNaglowek(1, "Faktura", "");
    } catch (const Error& e) {
        komunikat = e.what();
    }
    EXPECT_EQ(komunikat, SerialErrorText(-1));
    EXPECT_EQ(fiskal_.OstatniBlad(), komunikat);
    // TearDown resets COM_2 only, so this test has to put COM_6 back itself.
    SetSerialDevicePath(COM_6, "");
}

} // namespace
} // namespace qel::test
