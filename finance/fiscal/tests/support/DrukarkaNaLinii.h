#pragma once
// A DF300 driver on COM1 with the fake printer on the other end of the line
// and the tests' clock, which lets the printer answer at every pause.
#include "FakeDrukarkaThermal.h"
#include "TestClock.h"

#include <PrDF300.h>

#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <vector>

namespace qel::test {

// Bytes as lower-case hexadecimal pairs separated by blanks.
inline std::string Hex(const std::string& bytes)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out << (i ? " " : "") << std::hex << std::setw(2) << std::setfill('0')
            << static_cast<int>(static_cast<unsigned char>(bytes[i]));
    return out.str();
}

// What GetPrinterInfo and GetPtuTotalizers give, together.
struct InformacjeDrukarki {
    bool odczytane = false;
    std::string numerUnikatowy;
    int paragony = 0;
    TDateTime data = 0;
    double gotowka = 0;
};

inline InformacjeDrukarki CzytajInformacje(TFiscalDF300& d)
{
    InformacjeDrukarki i;
    i.odczytane = d.GetPrinterInfo(i.numerUnikatowy, i.paragony, i.data, i.gotowka);
    return i;
}

struct Totalizery {
    bool odczytane = false;
    int liczba = 0;
    std::vector<int> stawki = std::vector<int>(6);
    std::vector<double> sumy = std::vector<double>(6);
    double sumaZ = 0;
};

inline Totalizery CzytajTotalizery(TFiscalDF300& d)
{
    Totalizery t;
    auto& r = t.stawki;
    auto& s = t.sumy;
    t.odczytane = d.GetPtuTotalizers(t.liczba, r[0], r[1], r[2], r[3], r[4], r[5], s[0], s[1], s[2], s[3], s[4], s[5],
                                     t.sumaZ);
    return t;
}

class DrukarkaNaLinii : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSerialDevicePath(COM_1, drukarka_.SciezkaUrzadzenia());
        zegar_.onSleep = [this] { drukarka_.Obsluz(5); };
        sterownik_ = NowySterownik();
    }
    void TearDown() override
    {
        CloseCachedSerialPorts();
        SetSerialDevicePath(COM_1, "");
    }

    std::unique_ptr<TFiscalDF300> NowySterownik()
    {
        auto sterownik = std::make_unique<TFiscalDF300>();
        sterownik->SetClock(&zegar_);
        return sterownik;
    }

    // The driver ready for a receipt, with the line's record emptied.
    void Gotowa()
    {
        ASSERT_TRUE(sterownik_->InitPrinter()) << sterownik_->GetPrinterErrorString();
        Dokoncz();
    }
    // Lets the printer take in what is still on the line.
    void Dokoncz()
    {
        drukarka_.Obsluz(5);
        drukarka_.WyczyscOdebrane();
    }

    FakeDrukarkaThermal drukarka_;
    TestClock zegar_;
    std::unique_ptr<TFiscalDF300> sterownik_;
};

} // namespace qel::test
