// The POSNET driver and the receipt component against the fake printer on
// TCP 127.0.0.1.
#include "support/ParagonPosnetu.h"

#include <Posnet.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace qel::test {
namespace {

// Otwarcie() records where the printer is without connecting; the connection is made by the header
// of a receipt and closed after its footer. The 1500 ms wait set here is the one the timeout test
// measures against.
class PosnetTcp : public ::testing::Test {
protected:
    void SetUp() override
    {
        fiskal_.SetCzasOczekiwaniaPosnet(1500);
        ASSERT_TRUE(fiskal_.Otwarcie("POSNET", "ETH", drukarka_.Adres())) << fiskal_.OstatniBlad();
    }

    // Runs a print call that must fail; its message, checked against OstatniBlad.
    std::string Niepowodzenie(const std::function<void()>& f)
    {
        const std::string komunikat = KomunikatBledu(f);
        EXPECT_EQ(fiskal_.OstatniBlad(), komunikat);
        return komunikat;
    }

    FakeDrukarkaPosnet drukarka_;
    QelFiskal fiskal_;
};

TEST_F(PosnetTcp, AReceiptWithANipAndTwoLinesCompletesOnceWithTheGoldenRequests)
{
    DrukujParagon(fiskal_, "P");
    EXPECT_EQ(Opis(drukarka_.Zadania()), Opis(ZadaniaParagonu({{"ty", "8"}, {"re", "0"}, {"wa", "1230"}})));
    const auto paragony = drukarka_.Paragony();
    ASSERT_EQ(paragony.size(), 1u);
    EXPECT_TRUE(paragony[0].zakonczony);
    EXPECT_EQ(paragony[0].nip, kNip);
    EXPECT_EQ(paragony[0].linie.size(), 2u);
    // The printer works in hundredths, so 10.00 + 2.30 arrives as 1230, while SumaParagonu() gives
    // 12.30.
    EXPECT_EQ(paragony[0].suma, "1230");
    EXPECT_EQ(fiskal_.NumerParagonu(), 1);
    EXPECT_DOUBLE_EQ(fiskal_.SumaParagonu(), 12.30);
    EXPECT_EQ(fiskal_.OstatniBlad(), "");

    // The connection was closed after the footer: the next receipt opens a new one.
    drukarka_.WyczyscZadania();
    DrukujParagon(fiskal_, "K");
    // "K" travels as payment type 6 with a name beside it, whereas "P" has its own type 8 and no
    // name.
    EXPECT_EQ(Opis(drukarka_.Zadania()),
              Opis(ZadaniaParagonu({{"ty", "6"}, {"re", "0"}, {"wa", "1230"}, {"na", "Kompensata"}})));
    EXPECT_EQ(drukarka_.Polaczenia(), 2);
    EXPECT_EQ(drukarka_.Zakonczone(), 2);
    EXPECT_EQ(fiskal_.NumerParagonu(), 2);
}

TEST_F(PosnetTcp, PaymentNamesWithPolishLettersAreSentInWindows1250)
{
    fiskal_.DrukujNaglowek(0, "", "");
    fiskal_.DrukujWiersz("B", "8%", "Lek", "op.", 1, 5.00);
    fiskal_.DrukujStopke("", "", "L");
    const auto zadania = drukarka_.Zadania();
    ASSERT_EQ(zadania.size(), 6u);   // sdev trinit trline trpayment trend scnt: no NIP without one
    EXPECT_EQ(zadania[1].nazwa, "trinit");
    EXPECT_EQ(zadania[2].pola[4], (std::pair<std::string, std::string>{"jm", "op."}));
    // B3 is the Windows-1250 code of ł. The literal is split after it because the next letters,
    // "ac", are hexadecimal digits and would be read as part of the escape.
    EXPECT_EQ(Opis({zadania[3]}), Opis({{"trpayment", {{"ty", "6"}, {"re", "0"}, {"wa", "500"},
                                                       {"na", "Zap\xB3""acono elektronicznie"}}}}));
}

TEST_F(PosnetTcp, LongTextsAreCutAndScaledQuantitiesUseTheProgramsDecimalMark)
{
    const std::string opis(60, 'x');
    fiskal_.DrukujNaglowek(0, "", "");
    fiskal_.DrukujWiersz("C", "5%", opis, "opakowanie", 3, 10.00);
    const auto linia = drukarka_.Zadania().back();
    // 10.00 does not divide evenly by 3, so the line is scaled by ten: 3333 hundredths for a
    // quantity of 0,3 gives 999.9, which rounds back to 1000. The description is cut from 60
    // characters to 49 and the unit to its first four, and rate C goes as index 2.
    EXPECT_EQ(Opis({linia}), Opis({{"trline", {{"na", std::string(49, 'x')}, {"vt", "2"}, {"pr", "3333"},
                                              {"il", "0,3"}, {"jm", "opak"}}}}));
}

TEST_F(PosnetTcp, AnAddressWithoutAPortIsRefusedBeforeAnythingIsSent)
{
    // The component accepts the address as it stands; it is examined only when the header tries to
    // connect, which is why this call succeeds and the next one fails.
    ASSERT_TRUE(fiskal_.Otwarcie("POSNET", "ETH", "127.0.0.1"));
    EXPECT_EQ(Niepowodzenie([&] { fiskal_.DrukujNaglowek(0, "", kNip); }), "Brak adresu drukarki - ip:port");
    EXPECT_EQ(drukarka_.Polaczenia(), 0);

    TQelPosnet posnet;
    // A missing port, an empty port and an empty host are refused alike.
    for (const std::string p : {"127.0.0.1", "127.0.0.1:", ":6666"})
        EXPECT_EQ(KomunikatBledu([&] { posnet.Open("ETH", p, ""); }), "Brak adresu drukarki - ip:port") << p;
    EXPECT_FALSE(posnet.Opened());
    EXPECT_EQ(KomunikatBledu([&] { posnet.Open("USB", "", ""); }),
              "Brak numeru seryjnego drukarki dla połączenia przez USB");
    EXPECT_EQ(KomunikatBledu([&] { posnet.Open("", "", ""); }), "Nie można utworzyć opisu urządzenia");
}

TEST_F(PosnetTcp, APrinterNotReadyIsReportedWithItsStatus)
{
    drukarka_.UstawStatusUrzadzenia(5);
    EXPECT_EQ(Niepowodzenie([&] { fiskal_.DrukujNaglowek(0, "", kNip); }), "Drukarka nie jest gotowa, status : 5");
    // The status query is the only request: no receipt was begun, so there is none to cancel.
    EXPECT_EQ(drukarka_.NazwyZadan(), std::vector<std::string>{"sdev"});
    EXPECT_TRUE(drukarka_.Paragony().empty());
}

TEST_F(PosnetTcp, APrinterThatCannotBeReachedIsADeviceError)
{
    TQelPosnet posnet;
    // A port nobody listens on: the fake's own, once it is gone.
    std::string adres;
    {
        // Leaving the inner scope destroys the fake and frees its port, while adres keeps the
        // text.
        FakeDrukarkaPosnet zamknieta;
        adres = zamknieta.Adres();
    }
    EXPECT_EQ(KomunikatBledu([&] { posnet.Open("ETH", adres, ""); }),
              "Błąd drukarki 10001 : " + posnet::TekstBledu(posnet::kBrakPolaczenia));
    EXPECT_FALSE(posnet.Opened());
}

TEST_F(PosnetTcp, APrinterThatDoesNotTellItsStatusIsADeviceErrorAndTheConnectionIsReleased)
{
    // Open() itself asks for the status, so closing at this request makes the opening fail after
    // the connection was made.
    drukarka_.ZamknijPrzy("sdev");
    TQelPosnet posnet;
    // A failure while opening is worded as a printer error. The same code during a later request
    // is worded as a failed command, as in the test that closes at trend.
    EXPECT_EQ(KomunikatBledu([&] { posnet.Open("ETH", drukarka_.Adres(), ""); }),
              "Błąd drukarki 10005 : Drukarka zamknęła połączenie");
    EXPECT_FALSE(posnet.Opened());
    // -1 is what GlobalStatus() gives while there is no connection; a ready printer gives 0.
    EXPECT_EQ(posnet.GlobalStatus(), -1);
    posnet.Open("ETH", drukarka_.Adres(), "");
    EXPECT_TRUE(posnet.Opened());
    EXPECT_EQ(drukarka_.Polaczenia(), 2);
}

TEST_F(PosnetTcp, ARefusedLineGivesItsStatusAndCancelsTheReceipt)
{
    fiskal_.DrukujNaglowek(0, "", kNip);
    fiskal_.DrukujWiersz("A", "23%", "Usługa", "", 1, 10.00);
    drukarka_.Odmow("trline", 1950);
    EXPECT_EQ(Niepowodzenie([&] { fiskal_.DrukujWiersz("A", "23%", "Badanie", "", 1, 2.30); }),
              "Błądny status rozkazu : 1950 : " + posnet::TekstBledu(1950));
    // The caller's usual error handling follows the failure, and prncancel must still be the last
    // request after it.
    fiskal_.ObslugaBledu();
    EXPECT_EQ(drukarka_.NazwyZadan().back(), "prncancel");
    const auto paragony = drukarka_.Paragony();
    ASSERT_EQ(paragony.size(), 1u);
    EXPECT_TRUE(paragony[0].anulowany);
    EXPECT_FALSE(paragony[0].zakonczony);
    EXPECT_FALSE(drukarka_.ParagonOtwarty());
}

TEST_F(PosnetTcp, BadLinesFailAndTheStartedReceiptIsCancelled)
{
    struct Przypadek {
        std::string stawka;
        std::string opis;
        double ilosc;
        double brutto;
        std::string komunikat;
    };
    // The first two rows have a rate outside A to G and no rate at all. The third shows that
    // blanks do not count as a description. In the last, 1.00 spread over 3,000,000 pieces is
    // about 0.00003 of a hundredth each, and the line ends in the rounding error.
    const Przypadek przypadki[] = {
        {"H", "Usługa", 1, 10, "Stawka VAT poza dopuszczalnym zakresem - ABCDEFG"},
        {"", "Usługa", 1, 10, "Stawka VAT poza dopuszczalnym zakresem - ABCDEFG"},
        {"A", "  ", 1, 10, "Brak opisu pozycji faktury - do paragonu musi wystąpić"},
        {"A", "Usługa", 3000000, 1, "Błąd zaokrągleń dla : Usługa"},
    };
    for (const auto& p : przypadki) {
        drukarka_.WyczyscZadania();
        fiskal_.DrukujNaglowek(0, "", "");
        EXPECT_EQ(Niepowodzenie([&] { fiskal_.DrukujWiersz(p.stawka, "", p.opis, "", p.ilosc, p.brutto); }),
                  p.komunikat);
        // No trline appears, since the line is checked before it is sent. The header had already
        // begun a receipt, however, so the failure must cancel it. The cancel got through, so the
        // next round starts with sdev and trinit and needs no second prncancel.
        EXPECT_EQ(drukarka_.NazwyZadan(), (std::vector<std::string>{"sdev", "trinit", "prncancel"})) << p.komunikat;
        EXPECT_FALSE(drukarka_.ParagonOtwarty());
    }
    EXPECT_EQ(drukarka_.Zakonczone(), 0);
}

TEST_F(PosnetTcp, ACounterThatIsNotANumberGivesZero)
{
    drukarka_.LicznikTekstem("brak");
    DrukujParagon(fiskal_);
    EXPECT_EQ(drukarka_.Zakonczone(), 1);
    // The receipt is complete although its number reads as zero, so a zero number must not be
    // taken for a failed receipt.
    EXPECT_EQ(fiskal_.NumerParagonu(), 0);
}

TEST_F(PosnetTcp, AnAnswerWithAWrongCheckSumIsAFailedRequest)
{
    fiskal_.DrukujNaglowek(0, "", "");
    // Set after the header, so that the spoilt answer is the one to the line. The connection still
    // works, and the cancel reaches the printer at once.
    drukarka_.ZlaSumaNastepnejOdpowiedzi();
    EXPECT_EQ(Niepowodzenie([&] { fiskal_.DrukujWiersz("A", "23%", "Usługa", "", 1, 10.00); }),
              "Błądny status rozkazu : 10003 : Błędna suma kontrolna odpowiedzi drukarki");
    EXPECT_EQ(drukarka_.NazwyZadan().back(), "prncancel");
    EXPECT_FALSE(drukarka_.ParagonOtwarty());
}

TEST_F(PosnetTcp, APrinterThatStopsAnsweringFailsTheRequestAndTheNextReceiptCompletesOnce)
{
    // The printer answers two lines and then goes mute, so the third line is the one that times
    // out.
    drukarka_.ZamilknijPo("trline", 2);
    fiskal_.DrukujNaglowek(0, "", kNip);
    fiskal_.DrukujWiersz("A", "23%", "Usługa", "", 1, 10.00);
    fiskal_.DrukujWiersz("z", "zw", "Badanie", "szt", 2, 2.30);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Niepowodzenie([&] { fiskal_.DrukujWiersz("A", "23%", "Opatrunek", "", 1, 4.00); }),
              "Błądny status rozkazu : 10002 : Drukarka nie odpowiedziała w wyznaczonym czasie");
    // The line's wait, then the cancel's own wait, both unanswered.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2 * 1500 - 20));
    fiskal_.ObslugaBledu();
    EXPECT_EQ(drukarka_.Zakonczone(), 0);
    EXPECT_TRUE(drukarka_.ParagonOtwarty());   // the printer never heard the cancel

    drukarka_.Wznow();
    drukarka_.WyczyscZadania();
    fiskal_.DrukujNaglowek(0, "", kNip);
    fiskal_.DrukujWiersz("A", "23%", "Usługa", "", 1, 10.00);
    fiskal_.DrukujWiersz("z", "zw", "Badanie", "szt", 2, 2.30);
    fiskal_.DrukujWiersz("A", "23%", "Opatrunek", "", 1, 4.00);
    fiskal_.DrukujStopke("", "", "G");
    EXPECT_EQ(drukarka_.Polaczenia(), 2);   // the failed connection was closed
    // The receipt broken off is cancelled at the new connection, before the new one.
    EXPECT_EQ(drukarka_.NazwyZadan(), (std::vector<std::string>{"sdev", "prncancel", "trinit", "trnipset", "trline",
                                                                "trline", "trline", "trpayment", "trend", "scnt"}));
    const auto paragony = drukarka_.Paragony();
    ASSERT_EQ(paragony.size(), 2u);
    EXPECT_TRUE(paragony[0].anulowany);
    EXPECT_EQ(paragony[0].linie.size(), 2u);
    EXPECT_TRUE(paragony[1].zakonczony);
    EXPECT_EQ(paragony[1].linie.size(), 3u);
    // 10.00 + 2.30 + 4.00 = 16.30. Only the second receipt's lines count, though two of them
    // repeat those of the cancelled one.
    EXPECT_EQ(paragony[1].suma, "1630");
    EXPECT_EQ(drukarka_.Zakonczone(), 1);
    EXPECT_EQ(fiskal_.NumerParagonu(), 1);
}

TEST_F(PosnetTcp, AConnectionClosedByThePrinterAtTheEndLeavesNoCompletedReceipt)
{
    // The connection drops at the request that would complete the receipt. The driver must report
    // a failure, and the fake must not count the receipt as printed.
    drukarka_.ZamknijPrzy("trend");
    fiskal_.DrukujNaglowek(0, "", "");
    fiskal_.DrukujWiersz("A", "23%", "Usługa", "", 1, 10.00);
    EXPECT_EQ(Niepowodzenie([&] { fiskal_.DrukujStopke("", "", "G"); }),
              "Błądny status rozkazu : 10005 : Drukarka zamknęła połączenie");
    EXPECT_EQ(drukarka_.Zakonczone(), 0);
    DrukujParagon(fiskal_);
    EXPECT_EQ(drukarka_.Zakonczone(), 1);
    EXPECT_EQ(drukarka_.Paragony().size(), 2u);
    // The receipt left without its end is cancelled when the next one opens, so one sale does not
    // end up completed twice.
    EXPECT_TRUE(drukarka_.Paragony()[0].anulowany);
}

TEST_F(PosnetTcp, CloseReleasesOnlyWhatIsOpenUnlessAskedToReleaseEverything)
{
    TQelPosnet posnet;
    // Closing an object that was never opened must do nothing, with either argument.
    posnet.Close(false);
    EXPECT_FALSE(posnet.Opened());
    EXPECT_EQ(posnet.GlobalStatus(), -1);
    posnet.Close(true);
    EXPECT_FALSE(posnet.Opened());

    posnet.Open("ETH", drukarka_.Adres(), "");
    EXPECT_TRUE(posnet.Opened());
    EXPECT_EQ(posnet.GlobalStatus(), 0);
    EXPECT_EQ(posnet.PrinterStatus(), 0);
    posnet.Open("ETH", "10.255.255.1:1", "");   // already open: nothing happens
    EXPECT_EQ(drukarka_.Polaczenia(), 1);
    posnet.Close(true);
    EXPECT_FALSE(posnet.Opened());
    EXPECT_EQ(posnet.GlobalStatus(), -1);
    // A request without a connection fails with the code for a missing connection and does not try
    // to reconnect.
    EXPECT_EQ(KomunikatBledu([&] { posnet.SendTrInit(); }),
              "Błądny status rozkazu : 10001 : " + posnet::TekstBledu(posnet::kBrakPolaczenia));
}

TEST_F(PosnetTcp, RequestsBuiltByNameOrAsOneTextAndTheDebugFile)
{
    const std::string plik = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/posnet-debug.txt";
    // The test compares the start of the file, so text from an earlier run must not be there.
    std::remove(plik.c_str());
    TQelPosnet posnet;
    posnet.Open("ETH", drukarka_.Adres(), plik);
    posnet.SendTrInit();
    // The text is split at the tabs, and each piece into a two-character name and the rest as its
    // value: "pr500" becomes pr = 500. The fake must see the same kind of fields as from a request
    // built by name.
    posnet.SendRequestEx("trline", "naUsluga\tvt0\tpr500\til1\tjmszt");
    posnet.NewRequest("prncancel");
    posnet.SendRequest();
    EXPECT_EQ(Opis(drukarka_.Zadania()),
              Opis({{"sdev", {}},
                    {"trinit", {{"bm", "1"}}},
                    {"trline", {{"na", "Usluga"}, {"vt", "0"}, {"pr", "500"}, {"il", "1"}, {"jm", "szt"}}},
                    {"prncancel", {}}}));
    // The driver is closed before the file is read back, so the check does not depend on when the
    // text is flushed.
    posnet.Close(false);
    std::ifstream in(plik);
    std::stringstream s;
    s << in.rdbuf();
    const std::string zapis = s.str();
    // Requests are logged after "> " and answers after "< ". The comparison stops at the answer's
    // mark, so it shows that an answer follows without fixing its content.
    const std::string pierwsza = "> " + posnet::Ramka(posnet::Cialo("sdev", {})) + "\n" + "< ";
    EXPECT_EQ(zapis.substr(0, pierwsza.size()), pierwsza);
    EXPECT_NE(zapis.find("> " + posnet::Ramka(posnet::Cialo("trinit", {{"bm", "1"}}))), std::string::npos);
    std::remove(plik.c_str());
}

TEST(PosnetFrames, FramesAndTheirCheckSums)
{
    const std::string cialo = posnet::Cialo("trinit", {{"bm", "1"}});
    EXPECT_EQ(cialo, "trinit\tbm1\t");
    EXPECT_EQ(posnet::SumaKontrolna("123456789"), "31C3");   // the CRC's published check value
    // The sum covers the body alone, including its last tab, but not the start byte, the # or the
    // end byte.
    EXPECT_EQ(posnet::Ramka(cialo), "\x02trinit\tbm1\t#" + posnet::SumaKontrolna(cialo) + "\x03");
    // Control bytes in a value would break the frame: they go as blanks.
    EXPECT_EQ(posnet::Cialo("trline", {{"na", "a\tb\x03"}}), "trline\tnaa b \t");
    posnet::Odpowiedz o;
    bool zgodna = false;
    ASSERT_TRUE(posnet::CzytajRamke(posnet::Ramka("scnt\tbt12\t"), o, zgodna));
    EXPECT_TRUE(zgodna);
    EXPECT_EQ(o.nazwa, "scnt");
    EXPECT_EQ(o.wartosci, (std::map<std::string, std::string>{{"bt", "12"}}));
    std::string zepsuta = posnet::Ramka("scnt\tbt12\t");
    // Position 7, counted from the start byte at 0, is the "t" of "bt". The frame keeps its shape,
    // so it is still read and true comes back; only zgodna tells that the sum is wrong. Callers
    // must check both.
    zepsuta[7] = '3';
    ASSERT_TRUE(posnet::CzytajRamke(zepsuta, o, zgodna));
    EXPECT_FALSE(zgodna);
    // Without the # and the sum it is no frame at all, and the function returns false.
    EXPECT_FALSE(posnet::CzytajRamke("\x02scnt\x03", o, zgodna));
}

TEST(PosnetFrames, SerialSettingsTexts)
{
    posnet::UstawieniaLinii u;
    ASSERT_TRUE(posnet::CzytajUstawieniaLinii("9600,8,N,1,H", u));
    EXPECT_EQ(u.predkosc, 9600);
    EXPECT_EQ(u.bityDanych, 8);
    EXPECT_EQ(u.parzystosc, 'N');
    EXPECT_EQ(u.bityStopu, 1);
    EXPECT_EQ(u.sterowanie, 'H');
    // The same variable is filled again, so values kept from the first text would show up here.
    ASSERT_TRUE(posnet::CzytajUstawieniaLinii("57600,7,E,2,X", u));
    EXPECT_EQ(u.predkosc, 57600);
    EXPECT_EQ(u.parzystosc, 'E');
    EXPECT_EQ(u.bityStopu, 2);
    // All five fields are required and each is checked against its own range. An empty text is
    // refused as well: at this level it does not stand for the default settings.
    for (const std::string t : {"", "9600", "9600,8,N,1", "x,8,N,1,H", "9600,9,N,1,H", "9600,8,Q,1,H", "9600,8,N,3,H",
                                "9600,8,N,1,Z"})
        EXPECT_FALSE(posnet::CzytajUstawieniaLinii(t, u)) << t;
}

} // namespace
} // namespace qel::test
