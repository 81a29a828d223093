// The DF300 driver's frames on the line against the fake printer: the
// opening sequence, the bytes of each command with their check bytes, the
// argument checks that send nothing, and a whole receipt.
#include "support/DrukarkaNaLinii.h"

#include <clocale>
#include <functional>

namespace qel {
namespace {

using test::DrukarkaNaLinii;
using test::Hex;

const std::string kCancelFrame = "\x1b" "P0$e8E\x1b\\";
const std::string kErr2AppFrame = "\x1b" "P1#e88\x1b\\";

TEST_F(DrukarkaNaLinii, InitPrinterSendsCanTheCancelFrameAndTheErrorModeInThatOrder)
{
    EXPECT_TRUE(sterownik_->InitPrinter());
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_NO_ERROR);
    EXPECT_EQ(Hex(drukarka_.Odebrane()), Hex("\x18" + kCancelFrame + kErr2AppFrame + "\x05"));
}

TEST_F(DrukarkaNaLinii, InitPrinterOnAPortThatCannotBeOpenedSendsNothing)
{
    SetSerialDevicePath(COM_1, "/dev/ttyNoSuchPort9");
    EXPECT_FALSE(sterownik_->InitPrinter());
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_OPER_IO);
    EXPECT_EQ(sterownik_->GetErrorString(), "Urzadzenie jest niewlasciwe.");
    drukarka_.Obsluz(5);
    EXPECT_EQ(drukarka_.Odebrane(), "");
}

struct GoldenFrame {
    const char* name;
    // Brings the printer to the state the command needs.
    std::function<void(TFiscalDF300&)> before;
    std::function<bool(TFiscalDF300&)> call;
    const char* hex;
};

class GoldenFrameTest : public DrukarkaNaLinii, public ::testing::WithParamInterface<GoldenFrame> {};

TEST_P(GoldenFrameTest, TheCommandIsSentAsTheseBytes)
{
    const GoldenFrame& c = GetParam();
    Gotowa();
    if (c.before) {
        c.before(*sterownik_);
        Dokoncz();
    }
    c.call(*sterownik_);
    drukarka_.Obsluz(5);
    ASSERT_FALSE(drukarka_.Ramki().empty());
    EXPECT_EQ(Hex(drukarka_.Ramki().front()), c.hex);
}

bool Begin(TFiscalDF300& d) { return d.TranBegin(1, 0, "", "", ""); }

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenFrameTest,
    ::testing::Values(
        GoldenFrame{"SetErr2App", nullptr, [](TFiscalDF300& d) { return d.SetErr2App(); },
                    "1b 50 31 23 65 38 38 1b 5c"},
        GoldenFrame{"TranBeginWithAHeaderLine", nullptr,
                    [](TFiscalDF300& d) { return d.TranBegin(2, 1, "FV 1/1/2025", "", ""); },
                    "1b 50 32 3b 31 24 68 46 56 20 31 2f 31 2f 32 30 32 35 0d 42 33 1b 5c"},
        GoldenFrame{"TranBeginOf49ItemsSendsNoCount", nullptr,
                    [](TFiscalDF300& d) { return d.TranBegin(49, 0, "x", "y", "z"); }, "1b 50 30 24 68 38 33 1b 5c"},
        GoldenFrame{"TranItem", Begin,
                    [](TFiscalDF300& d) { return d.TranItem(true, 1, "Wizyta", 1, "jdn", PTU_A, 150, 150, 0); },
                    "1b 50 31 3b 30 24 6c 57 69 7a 79 74 61 0d 31 2e 30 30 0d 41 2f 31 35 30 2e 30 30 2f 31 35 30 2e "
                    "30 30 2f 44 34 1b 5c"},
        GoldenFrame{"TranEndWithAnEmptyCode",
                    [](TFiscalDF300& d) {
                        Begin(d);
                        d.TranItem(true, 1, "Wizyta", 1, "", PTU_A, 150, 150, 0);
                    },
                    [](TFiscalDF300& d) { return d.TranEnd(0, 0, "", "", "", "", 0, 150); },
                    "1b 50 31 3b 30 24 65 20 20 20 0d 30 2e 30 30 2f 31 35 30 2e 30 30 2f 41 44 1b 5c"},
        GoldenFrame{"TranCancel", nullptr, [](TFiscalDF300& d) { return d.TranCancel(); },
                    "1b 50 30 24 65 38 45 1b 5c"},
        GoldenFrame{"StateRead", nullptr,
                    [](TFiscalDF300& d) {
                        int a, b, c, e;
                        return d.GetPtu(a, b, c, e);
                    },
                    "1b 50 23 73 1b 5c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrukarkaNaLinii, TheErrorQueryGoesWithoutCheckBytes)
{
    Gotowa();
    drukarka_.Odmow("#e", 0);
    EXPECT_FALSE(sterownik_->SetErr2App());
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_UNKNOWN_CMD);
    ASSERT_EQ(drukarka_.Ramki().size(), 2u);
    EXPECT_EQ(Hex(drukarka_.Ramki()[1]), "1b 50 23 6e 1b 5c");
}

TEST_F(DrukarkaNaLinii, AmountsAreWrittenWithAPointUnderACommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "pl_PL.utf8"), nullptr);
    Gotowa();
    ASSERT_TRUE(Begin(*sterownik_));
    const bool sent = sterownik_->TranItem(true, 2, "Lek", 1.5, "", PTU_B, 10, 15, 0);
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_TRUE(sent) << sterownik_->GetPrinterErrorString();
    ASSERT_EQ(drukarka_.Paragony().size(), 1u);
    ASSERT_EQ(drukarka_.Paragony()[0].pozycje.size(), 1u);
    const auto& item = drukarka_.Paragony()[0].pozycje[0];
    EXPECT_EQ(item.ilosc, "1.50");
    EXPECT_EQ(item.cena, "10.00");
    EXPECT_EQ(item.brutto, "15.00");
}

TEST_F(DrukarkaNaLinii, ARebateSendsItsFlagAndAFourthAmount)
{
    Gotowa();
    ASSERT_TRUE(Begin(*sterownik_));
    Dokoncz();
    EXPECT_TRUE(sterownik_->TranItem(true, 1, "Wizyta", 1, "", PTU_A, 150, 150, 2.5));
    ASSERT_EQ(drukarka_.Ramki().size(), 1u);
    const std::string data = "1;1$lWizyta\r1.00\rA/150.00/150.00/2.50/";
    EXPECT_EQ(drukarka_.Ramki()[0], "\x1bP" + data + test::FakeDrukarkaThermal::BajtyKontrolne(data) + "\x1b\\");
    EXPECT_EQ(drukarka_.Paragony()[0].pozycje[0].rabat, "2.50");
}

TEST_F(DrukarkaNaLinii, ItemsWithoutARateGroupSendAZeroByte)
{
    Gotowa();
    ASSERT_TRUE(Begin(*sterownik_));
    Dokoncz();
    sterownik_->TranItem(true, 1, "X", 1, "", PTU_EMPTY, 1, 1, 0);
    ASSERT_EQ(drukarka_.Ramki().size(), 2u);   // the item and the error query
    const std::string data = std::string("1;0$lX\r1.00\r") + '\0' + "/1.00/1.00/";
    EXPECT_EQ(Hex(drukarka_.Ramki()[0]), Hex("\x1bP" + data + test::FakeDrukarkaThermal::BajtyKontrolne(data) + "\x1b\\"));
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_PTU);
}

TEST_F(DrukarkaNaLinii, HeaderAndFooterLinesEachEndWithCarriageReturn)
{
    Gotowa();
    ASSERT_TRUE(sterownik_->TranBegin(3, 3, "A", "B", "C"));
    ASSERT_TRUE(sterownik_->TranItem(true, 1, "Wizyta", 1, "", PTU_A, 12.5, 12.5, 0));
    ASSERT_TRUE(sterownik_->TranEnd(5, 2, "K1", "D", "E", "F", 20, 12.5));
    ASSERT_EQ(drukarka_.Ramki().size(), 3u);
    const std::string begin = "3;3$hA\rB\rC\r";
    const std::string end = "1;5;2$eK1\rD\rE\r20.00/12.50/";
    EXPECT_EQ(drukarka_.Ramki()[0], "\x1bP" + begin + test::FakeDrukarkaThermal::BajtyKontrolne(begin) + "\x1b\\");
    EXPECT_EQ(drukarka_.Ramki()[2], "\x1bP" + end + test::FakeDrukarkaThermal::BajtyKontrolne(end) + "\x1b\\");
}

struct BadArgument {
    const char* name;
    std::function<bool(TFiscalDF300&)> call;
    TPrinterError error;
};

class BadArgumentTest : public DrukarkaNaLinii, public ::testing::WithParamInterface<BadArgument> {};

TEST_P(BadArgumentTest, SetsItsErrorAndSendsNothing)
{
    const BadArgument& c = GetParam();
    Gotowa();
    ASSERT_TRUE(Begin(*sterownik_));
    Dokoncz();
    EXPECT_FALSE(c.call(*sterownik_));
    EXPECT_EQ(sterownik_->GetPrinterError(), c.error);
    drukarka_.Obsluz(5);
    EXPECT_EQ(Hex(drukarka_.Odebrane()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadArgumentTest,
    ::testing::Values(
        BadArgument{"NegativeItemCount", [](TFiscalDF300& d) { return d.TranBegin(-1, 0, "", "", ""); },
                    FP_ERR_ITEM_COUNT},
        BadArgument{"FourHeaderLines", [](TFiscalDF300& d) { return d.TranBegin(1, 4, "", "", ""); },
                    FP_ERR_LINE_COUNT},
        BadArgument{"NegativeItemNumber",
                    [](TFiscalDF300& d) { return d.TranItem(true, -1, "X", 1, "", PTU_A, 1, 1, 0); },
                    FP_ERR_ITEM_NUMBER},
        BadArgument{"QuantityAboveAMillion",
                    [](TFiscalDF300& d) { return d.TranItem(true, 1, "X", 1000000.01, "", PTU_A, 1, 1, 0); },
                    FP_ERR_ITEM_COUNT},
        BadArgument{"NegativePrice",
                    [](TFiscalDF300& d) { return d.TranItem(true, 1, "X", 1, "", PTU_A, -1, 1, 0); },
                    FP_ERR_ONE_BRUTTO},
        BadArgument{"GrossAboveAMillion",
                    [](TFiscalDF300& d) { return d.TranItem(true, 1, "X", 1, "", PTU_A, 1, 1000001, 0); },
                    FP_ERR_BRUTTO},
        BadArgument{"NegativeRebate",
                    [](TFiscalDF300& d) { return d.TranItem(true, 1, "X", 1, "", PTU_A, 1, 1, -0.5); },
                    FP_ERR_REBATE},
        BadArgument{"PaymentOfAMillion",
                    [](TFiscalDF300& d) { return d.TranEnd(0, 0, "", "", "", "", 1000000, 1); }, FP_ERR_PAYMENT},
        BadArgument{"NegativeTotal", [](TFiscalDF300& d) { return d.TranEnd(0, 0, "", "", "", "", 0, -0.01); },
                    FP_ERR_TOTAL},
        BadArgument{"TotalAboveAMillion",
                    [](TFiscalDF300& d) { return d.TranEnd(0, 0, "", "", "", "", 0, 1000000.01); }, FP_ERR_TOTAL},
        BadArgument{"CodeOfFourCharacters",
                    [](TFiscalDF300& d) { return d.TranEnd(0, 0, "ABCD", "", "", "", 0, 1); }, FP_ERR_CODE_TOO_LONG},
        BadArgument{"RebateAboveAHundredPercent",
                    [](TFiscalDF300& d) { return d.TranEnd(101, 0, "", "", "", "", 0, 1); }, FP_ERR_REBATE},
        BadArgument{"FourFooterLines", [](TFiscalDF300& d) { return d.TranEnd(0, 4, "", "", "", "", 0, 1); },
                    FP_ERR_LINE_COUNT},
        BadArgument{"NegativeRate", [](TFiscalDF300& d) { return d.SetPtu(23, 8, -1, 0); }, FP_ERR_PTU},
        BadArgument{"PeriodEndingBeforeItBegins",
                    [](TFiscalDF300& d) { return d.PrintPeriodReport(EncodeDate(2026, 12, 2), EncodeDate(2026, 12, 1)); },
                    FP_ERR_DATE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrukarkaNaLinii, ATotalOfAMillionIsAccepted)
{
    Gotowa();
    ASSERT_TRUE(sterownik_->TranBegin(1, 0, "", "", ""));
    ASSERT_TRUE(sterownik_->TranItem(true, 1, "Zabieg", 1, "", PTU_A, 1000000, 1000000, 0));
    EXPECT_TRUE(sterownik_->TranEnd(0, 0, "", "", "", "", 0, 1000000)) << sterownik_->GetPrinterErrorString();
    ASSERT_EQ(drukarka_.Zakonczone(), 1);
    EXPECT_EQ(drukarka_.Paragony()[0].suma, "1000000.00");
}

TEST_F(DrukarkaNaLinii, AWholeReceiptCompletesAndItsNumberIsReadBack)
{
    ASSERT_TRUE(sterownik_->InitPrinter());
    ASSERT_TRUE(sterownik_->TranBegin(3, 1, "FV 7/12/2026", "", ""));
    ASSERT_TRUE(sterownik_->TranItem(true, 1, "Wizyta lekarska", 1, "szt", PTU_Z, 150, 150, 0));
    ASSERT_TRUE(sterownik_->TranItem(true, 2, "Badanie EKG", 2, "szt", PTU_A, 40, 80, 0));
    ASSERT_TRUE(sterownik_->TranItem(true, 3, "Opatrunek", 0.5, "op", PTU_B, 25.5, 12.75, 0));
    ASSERT_TRUE(sterownik_->TranEnd(0, 0, "", "", "", "", 0, 242.75)) << sterownik_->GetPrinterErrorString();
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_NO_ERROR);
    const auto info = test::CzytajInformacje(*sterownik_);
    ASSERT_TRUE(info.odczytane) << sterownik_->GetPrinterErrorString();
    EXPECT_EQ(info.paragony, 1);
    EXPECT_EQ(info.numerUnikatowy, "ABC12345678");
    EXPECT_EQ(info.data, EncodeDate(2026, 12, 28));
    EXPECT_DOUBLE_EQ(info.gotowka, 242.75);

    ASSERT_EQ(drukarka_.Paragony().size(), 1u);
    const auto& receipt = drukarka_.Paragony()[0];
    EXPECT_TRUE(receipt.zakonczony);
    EXPECT_FALSE(receipt.anulowany);
    EXPECT_EQ(receipt.numer, 1);
    EXPECT_EQ(receipt.suma, "242.75");
    ASSERT_EQ(receipt.pozycje.size(), 3u);
    EXPECT_EQ(receipt.pozycje[0].nazwa, "Wizyta lekarska");
    EXPECT_EQ(receipt.pozycje[0].stawka, 'Z');
    EXPECT_EQ(receipt.pozycje[1].ilosc, "2.00");
    EXPECT_EQ(receipt.pozycje[2].ilosc, "0.50");
    EXPECT_EQ(receipt.pozycje[2].brutto, "12.75");
}

TEST_F(DrukarkaNaLinii, EachCommandStepLetsTheWindowsRepaintFirst)
{
    int repaints = 0;
    sterownik_->SetProcessMessages([&] { ++repaints; });
    Gotowa();
    repaints = 0;
    ASSERT_TRUE(Begin(*sterownik_));
    // The state query, the frame, the status query.
    EXPECT_EQ(repaints, 3);
}

TEST_F(DrukarkaNaLinii, TranBeginRefusesWhileAReceiptIsOpenAndTranItemWhileNoneIs)
{
    Gotowa();
    EXPECT_FALSE(sterownik_->TranItem(true, 1, "X", 1, "", PTU_A, 1, 1, 0));
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_NO_TRAN_MODE);
    EXPECT_FALSE(sterownik_->TranEnd(0, 0, "", "", "", "", 0, 1));
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_NO_TRAN_MODE);
    ASSERT_TRUE(Begin(*sterownik_));
    EXPECT_FALSE(Begin(*sterownik_));
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_TRAN_MODE);
    EXPECT_EQ(drukarka_.Paragony().size(), 1u);
}

} // namespace
} // namespace qel
