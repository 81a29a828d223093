// The POSNET driver and the receipt component on a serial line: the fake
// printer on the other side of a pseudo-terminal.
#include "support/ParagonPosnetu.h"

#include <Posnet.h>
#include <Serial.h>

#include <cstdlib>
#include <filesystem>

namespace qel::test {
namespace {

// Puts the fake's pseudo-terminal behind COM2. The mapping from port to device path lives outside
// the fixture, so TearDown() has to undo it for the tests that follow.
class PosnetNaLinii : public ::testing::Test {
protected:
    void SetUp() override { SetSerialDevicePath(COM_2, drukarka_.SciezkaUrzadzenia()); }
    void TearDown() override
    {
        // Ports are closed before the mapping is cleared: one left in the cache would still refer
        // to a terminal that goes away with drukarka_.
        CloseCachedSerialPorts();
        SetSerialDevicePath(COM_2, "");
    }

    // Declared before fiskal_ and therefore destroyed after it, so the component never outlives
    // its printer.
    FakeDrukarkaPosnet drukarka_{FakeDrukarkaPosnet::Rodzaj::Terminal};
    QelFiskal fiskal_;
};

TEST_F(PosnetNaLinii, AReceiptOnCom2WithTheDefaultSettingsCompletesOnce)
{
    fiskal_.SetCzasOczekiwaniaPosnet(1500);
    ASSERT_TRUE(fiskal_.Otwarcie("POSNET", "1", "")) << fiskal_.OstatniBlad();   // port 1 is COM2
    DrukujParagon(fiskal_, "P");
    // The payment is in hundredths: 10.00 + 2.30 = 12.30, sent as 1230.
    EXPECT_EQ(Opis(drukarka_.Zadania()), Opis(ZadaniaParagonu({{"ty", "8"}, {"re", "0"}, {"wa", "1230"}})));
    EXPECT_EQ(drukarka_.Zakonczone(), 1);
    EXPECT_EQ(fiskal_.NumerParagonu(), 1);

    // 9600 bit/s, 8 data bits, no parity, one stop bit, RTS/CTS.
    termios t{};
    ASSERT_TRUE(drukarka_.UstawieniaLinii(t));
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // A clear PARENB means no parity, and a clear CSTOPB means one stop bit.
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u);

    DrukujParagon(fiskal_, "K");
    EXPECT_EQ(drukarka_.Zakonczone(), 2);
    EXPECT_EQ(fiskal_.NumerParagonu(), 2);
}

TEST_F(PosnetNaLinii, APrinterThatStopsAnsweringOnTheLineFailsAndTheNextReceiptCompletesOnce)
{
    // Milliseconds of real waiting. The short limit serves the request that must time out; it goes
    // back to 1500 before the receipt that must succeed.
    fiskal_.SetCzasOczekiwaniaPosnet(500);
    ASSERT_TRUE(fiskal_.Otwarcie("POSNET", "1", ""));
    drukarka_.ZamilknijPo("trline", 2);
    fiskal_.DrukujNaglowek(0, "", kNip);
    fiskal_.DrukujWiersz("A", "23%", "Usługa", "", 1, 10.00);
    fiskal_.DrukujWiersz("z", "zw", "Badanie", "szt", 2, 2.30);
    EXPECT_EQ(KomunikatBledu([&] { fiskal_.DrukujWiersz("A", "23%", "Opatrunek", "", 1, 4.00); }),
              "Błądny status rozkazu : 10002 : Drukarka nie odpowiedziała w wyznaczonym czasie");
    EXPECT_EQ(drukarka_.Zakonczone(), 0);
    drukarka_.Wznow();
    fiskal_.SetCzasOczekiwaniaPosnet(1500);
    DrukujParagon(fiskal_);
    const auto paragony = drukarka_.Paragony();
    ASSERT_EQ(paragony.size(), 2u);
    // The receipt cut short stays open in the printer until the next one starts, and is cancelled
    // then.
    EXPECT_TRUE(paragony[0].anulowany);
    EXPECT_TRUE(paragony[1].zakonczony);
    EXPECT_EQ(drukarka_.Zakonczone(), 1);
}

TEST_F(PosnetNaLinii, AUsbPrinterIsFoundByItsSerialNumber)
{
    const std::string katalog = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/by-id";
    // A link left by an earlier run would make create_symlink() throw.
    std::filesystem::remove_all(katalog);
    std::filesystem::create_directories(katalog);
    std::filesystem::create_symlink(drukarka_.SciezkaUrzadzenia(), katalog + "/usb-POSNET_Thermal_HS_ABC1234567-if00");
    // A second device whose link leads nowhere: the driver must choose by the serial number in the
    // link's name.
    std::filesystem::create_symlink("/nonexistent/ttyACM9", katalog + "/usb-Other_Device_XYZ-if00");
    TQelPosnet::SetKatalogUrzadzenUsb(katalog);
    fiskal_.SetCzasOczekiwaniaPosnet(1500);
    ASSERT_TRUE(fiskal_.Otwarcie("POSNET", "USB", "ABC1234567"));
    DrukujParagon(fiskal_, "P");
    EXPECT_EQ(drukarka_.Zakonczone(), 1);
    EXPECT_EQ(fiskal_.OstatniBlad(), "");
    // The directory is a static setting, shared by later tests, so it is put back.
    TQelPosnet::SetKatalogUrzadzenUsb("/dev/serial/by-id");
    std::filesystem::remove_all(katalog);
}

TEST_F(PosnetNaLinii, PortsAndSettingsTheDriverCannotUse)
{
    TQelPosnet posnet;
    const std::string blad = "Błąd drukarki " + std::to_string(posnet::kBledneParametryPortu) + " : " +
                             posnet::TekstBledu(posnet::kBledneParametryPortu);
    // The first text lacks its fifth field and the second has an unsupported speed; both give the
    // same error as unusable port settings.
    EXPECT_EQ(KomunikatBledu([&] { posnet.Open("COM2", "9600,8,N", ""); }), blad);
    EXPECT_EQ(KomunikatBledu([&] { posnet.Open("COM2", "9601,8,N,1,H", ""); }), blad);
    EXPECT_EQ(KomunikatBledu([&] { posnet.Open("LPT1", "", ""); }),
              "Błąd drukarki " + std::to_string(posnet::kBrakPolaczenia) + " : " +
                  posnet::TekstBledu(posnet::kBrakPolaczenia));
    EXPECT_FALSE(posnet.Opened());
    TQelPosnet::SetKatalogUrzadzenUsb("/nonexistent");
    EXPECT_EQ(KomunikatBledu([&] { posnet.Open("USB", "ABC123", ""); }),
              "Błąd drukarki " + std::to_string(posnet::kBrakUrzadzeniaUsb) + " : " +
                  posnet::TekstBledu(posnet::kBrakUrzadzeniaUsb));
    TQelPosnet::SetKatalogUrzadzenUsb("/dev/serial/by-id");
    // The same object opens normally after four failed attempts, so a failed Open() leaves nothing
    // behind that blocks the next.
    posnet.Open("COM2", "9600,8,N,1,H", "");
    EXPECT_TRUE(posnet.Opened());
    EXPECT_EQ(posnet.GetParagonNr(), 0);
    posnet.Close(false);
}

} // namespace
} // namespace qel::test
