// Opening the receipt component for each printer type: the type and port
// checks, and the printers whose driver is not here yet.
#include <QelDrukarkaFiskalna.h>

#include <QelNiedostepne.h>

#include <gtest/gtest.h>

namespace qel {
namespace {

// Opens the component with many combinations of type, port and parameter and checks the result and
// the stored error. A refused opening returns false and leaves its reason in OstatniBlad instead
// of throwing. The type is checked first, then the port, and only then whether the driver is
// available, so a bad port on an unavailable printer still gets the port's message.
struct Otwieranie {
    std::string typ;
    std::string port;
    std::string param;
    bool wynik;
    std::string blad;
};

TEST(ReceiptTypes, OpeningChecksTheTypeAndThePort)
{
    // DF300 and PT5V take a single digit from 0 to 7; "COM1", "123" and "8" are refused. Type
    // names are case-sensitive, as "df300" shows. POSNET with "ETH" opens although nothing here
    // listens at that address, so a successful opening doesn't prove a connection.
    const Otwieranie przypadki[] = {
        {"DF300", "0", "", true, ""},
        {"PT5V", "7", "", true, ""},
        {"DF300", "COM1", "", false, "Błędy opis portu drukarki"},
        {"PT5V", "123", "", false, "Błędy opis portu drukarki"},
        {"DF300", "8", "", false, "Błędy opis portu drukarki"},
        {"POSNET", "ETH", "127.0.0.1:6666", true, ""},
        {"POSNET", "1", "", true, ""},
        {"EPSON", "0", "", false, "Nierozpoznany typ drukarki"},
        {"", "0", "", false, "Nierozpoznany typ drukarki"},
        {"df300", "0", "", false, "Nierozpoznany typ drukarki"},
        {"QUARTO", "123", "", false, "Błędy opis portu drukarki"},
        {"QUARTO", "1", "", false, TekstFunkcjiNiedostepnej("drukarka QUARTO")},
        {"NOVITUS", "COM1", "", false, "Błędny opis portu dla drukarki Novitus"},
        {"NOVITUS", "ETH", "", false, "Brak adresu/portu dla drukarki Novitus (TCP/IP)"},
        {"NOVITUS", "ETH", "10.0.0.5", false, "Brak adresu/portu dla drukarki Novitus (TCP/IP)"},
        {"NOVITUS", "ETH", "10.0.0.5:6001", false, TekstFunkcjiNiedostepnej("drukarka NOVITUS")},
        {"NOVITUS", "2", "", false, TekstFunkcjiNiedostepnej("drukarka NOVITUS")},
    };
    for (const auto& p : przypadki) {
        // A new object for each row, so no error or open state carries over.
        QelFiskal f;
        EXPECT_EQ(f.Otwarcie(p.typ, p.port, p.param), p.wynik) << p.typ << " " << p.port;
        EXPECT_EQ(f.OstatniBlad(), p.blad) << p.typ << " " << p.port;
        EXPECT_EQ(f.Otwarta(), p.wynik);
        // The type, port and parameter are kept as given even when the opening fails.
        EXPECT_EQ(f.TypFiskal(), p.typ);
        EXPECT_EQ(f.PortFiskal(), p.port);
        EXPECT_EQ(f.PosnetParam(), p.param);
    }
}

TEST(ReceiptTypes, APrinterNotOpenPrintsNothingAndAReopeningClearsTheLastError)
{
    QelFiskal f;
    // Port "0" passes the port check, so the refusal comes from the unavailable driver.
    EXPECT_FALSE(f.Otwarcie("QUARTO", "0", ""));
    // Nothing is open: each call does nothing.
    f.DrukujNaglowek(1, "Faktura", "");
    f.DrukujWiersz("A", "23%", "", "", 1, 10);
    f.DrukujStopke("", "", "G");
    f.ObslugaBledu();
    f.Zamkniecie();
    EXPECT_EQ(f.NumerParagonu(), 0);
    // The calls above must not only be harmless but also leave the reason of the failed opening in
    // place.
    EXPECT_EQ(f.OstatniBlad(), TekstFunkcjiNiedostepnej("drukarka QUARTO"));
    // The same object is used again: a failed opening doesn't block a later one, and success
    // empties the last error.
    EXPECT_TRUE(f.Otwarcie("POSNET", "ETH", "127.0.0.1:1"));
    EXPECT_EQ(f.OstatniBlad(), "");
    f.Zamkniecie();
    EXPECT_FALSE(f.Otwarta());
}

} // namespace
} // namespace qel
