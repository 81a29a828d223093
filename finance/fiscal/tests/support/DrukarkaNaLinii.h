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
