// Every printer error number of every command's table, answered by the fake
// printer, and what the driver makes of it; numbers outside a table, and
// frames spoilt on the line.
#include "support/DrukarkaNaLinii.h"

#include <functional>

namespace qel {
namespace {

using test::DrukarkaNaLinii;

struct Command {
    const char* name;
    const char* code;   // the command code the printer refuses
    std::function<void(TFiscalDF300&)> before;
    std::function<bool(TFiscalDF300&)> call;
    std::vector<std::pair<int, TPrinterError>> errors;
};

void Begin(TFiscalDF300& d) { ASSERT_TRUE(d.TranBegin(1, 0, "", "", "")) << d.GetPrinterErrorString(); }
void BeginWithItem(TFiscalDF300& d)
{
    Begin(d);
    ASSERT_TRUE(d.TranItem(true, 1, "Wizyta", 1, "", PTU_A, 1, 1, 0)) << d.GetPrinterErrorString();
}
void CheckBegin(TFiscalDF300& d) { ASSERT_TRUE(d.DBCheckBegin()) << d.GetPrinterErrorString(); }

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"SetErr2App", "#e", nullptr, [](TFiscalDF300& d) { return d.SetErr2App(); }, {{0, FP_ERR_UNKNOWN_CMD}}},
        {"TranBegin", "$h", nullptr, [](TFiscalDF300& d) { return d.TranBegin(2, 1, "FV 1", "", ""); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {4, FP_ERR_PARAM},
          {5, FP_ERR_READ_RTC}, {15, FP_ERR_NAME}, {40, FP_ERR_NO_HEADER}}},
        {"TranItem", "$l", Begin,
         [](TFiscalDF300& d) { return d.TranItem(true, 1, "Wizyta", 1, "", PTU_A, 150, 150, 0); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {4, FP_ERR_ITEM_NUMBER},
          {16, FP_ERR_NAME}, {17, FP_ERR_COUNT}, {18, FP_ERR_PTU}, {19, FP_ERR_ONE_BRUTTO}, {20, FP_ERR_BRUTTO},
          {21, FP_ERR_NO_TRAN_MODE}, {22, FP_ERR_STORNO}}},
        {"TranEnd", "$e", BeginWithItem, [](TFiscalDF300& d) { return d.TranEnd(0, 0, "", "", "", "", 0, 1); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {4, FP_ERR_PARAM},
          {5, FP_ERR_OPER_RTC}, {6, FP_ERR_FISCAL_MODUL}, {23, FP_ERR_ITEM_COUNT}, {24, FP_ERR_BUF_OVERFLOW},
          {25, FP_ERR_CODE}, {26, FP_ERR_PAYMENT}, {27, FP_ERR_TOTAL}, {28, FP_ERR_TOT_OVERFLOW},
          {29, FP_ERR_NO_TRAN_MODE}}},
        {"GetTime", "#c", nullptr,
         [](TFiscalDF300& d) {
             TDateTime t = 0;
             return d.GetTime(t);
         },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {5, FP_ERR_READ_RTC}}},
        {"SetTime", "$c", nullptr, [](TFiscalDF300& d) { return d.SetTime(EncodeDate(2026, 12, 28) + 0.5); },
         {{0, FP_ERR_UNKNOWN_CMD}, {2, FP_ERR_ERR_CHECK_BYTE}, {3, FP_ERR_PARAM_COUNT}, {5, FP_ERR_WRITE_RTC},
          {6, FP_ERR_READ_TOT}, {7, FP_ERR_ERR_DATE}, {8, FP_ERR_NO_ZERO_TOT}, {10, FP_ERR_RANGE_RTC}}},
        {"SetPtu", "$p", nullptr, [](TFiscalDF300& d) { return d.SetPtu(23, 8, 5, 0); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {5, FP_ERR_OPER_RTC},
          {8, FP_ERR_NO_ZERO_TOT}, {11, FP_ERR_PTU}}},
        {"PrintDayReport", "#r", nullptr, [](TFiscalDF300& d) { return d.PrintDayReport(); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {3, FP_ERR_PARAM_COUNT},
          {6, FP_ERR_FISCAL_MODUL}, {7, FP_ERR_DATE}, {35, FP_ERR_ZERO_TOT}, {36, FP_ERR_EXIST},
          {37, FP_ERR_KEY_BREAK}}},
        {"PrintPeriodReport", "#o", nullptr,
         [](TFiscalDF300& d) { return d.PrintPeriodReport(EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 28)); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {3, FP_ERR_PARAM_COUNT},
          {4, FP_ERR_PARAM}, {6, FP_ERR_FISCAL_MODUL}}},
        {"PrintCashStat", "#t", nullptr, [](TFiscalDF300& d) { return d.PrintCashStat(); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}}},
        {"SetDisplayText", "$d", nullptr, [](TFiscalDF300& d) { return d.SetDisplayText("Do zaplaty 12.50"); },
         {{0, FP_ERR_UNKNOWN_CMD}, {4, FP_ERR_PARAM}, {9, FP_ERR_OPER_IO}}},
        {"SetVoiceMessage", "#x", nullptr, [](TFiscalDF300& d) { return d.SetVoiceMessage(true); },
         {{0, FP_ERR_UNKNOWN_CMD}}},
        {"DBCheckBegin", "#b", nullptr, [](TFiscalDF300& d) { return d.DBCheckBegin(); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {4, FP_ERR_DBCHECK_MODE}}},
        {"DBCheckItem", "#b", CheckBegin, [](TFiscalDF300& d) { return d.DBCheckItem("Wizyta", PTU_A); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {4, FP_ERR_NO_DBCHECK_MODE},
          {38, FP_ERR_NAME}, {39, FP_ERR_PTU}}},
        {"DBCheckEnd", "#b", CheckBegin, [](TFiscalDF300& d) { return d.DBCheckEnd(); },
         {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {4, FP_ERR_NO_DBCHECK_MODE}}},
        {"OpenSafe", "$d", nullptr, [](TFiscalDF300& d) { return d.OpenSafe(); },
         {{0, FP_ERR_UNKNOWN_CMD}, {4, FP_ERR_PARAM}, {9, FP_ERR_OPER_IO}}},
    };
    return commands;
}

struct Refusal {
    std::size_t command;
    int number;
    TPrinterError error;
};

std::vector<Refusal> Refusals()
{
    std::vector<Refusal> all;
    for (std::size_t c = 0; c < Commands().size(); ++c) {
        for (const auto& [number, error] : Commands()[c].errors)
            all.push_back({c, number, error});
        // A number the command's table does not list.
        all.push_back({c, 99, FP_ERR_UNKNOWN_ERR});
    }
    all.push_back({0, 7, FP_ERR_UNKNOWN_ERR});
    return all;
}

class PrinterRefusalTest : public DrukarkaNaLinii, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PrinterRefusalTest, ThePrintersNumberGivesTheCommandsError)
{
    const Refusal& r = GetParam();
    const Command& command = Commands()[r.command];
    Gotowa();
    if (command.before)
        command.before(*sterownik_);
    drukarka_.Odmow(command.code, r.number);
    EXPECT_FALSE(command.call(*sterownik_));
    EXPECT_EQ(sterownik_->GetPrinterError(), r.error);
    EXPECT_EQ(sterownik_->GetPrinterErrorString(), PrinterErrorText(r.error));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrinterRefusalTest, ::testing::ValuesIn(Refusals()), [](const auto& info) {
    return std::string(Commands()[info.param.command].name) + "_" + std::to_string(info.param.number);
});

class CommandAcceptedTest : public DrukarkaNaLinii, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(CommandAcceptedTest, TheCommandAcceptedSucceeds)
{
    const Command& command = Commands()[GetParam()];
    Gotowa();
    if (command.before)
        command.before(*sterownik_);
    EXPECT_TRUE(command.call(*sterownik_)) << sterownik_->GetPrinterErrorString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandAcceptedTest, ::testing::Range<std::size_t>(0, Commands().size()),
                         [](const auto& info) { return std::string(Commands()[info.param].name); });

TEST_F(DrukarkaNaLinii, AFrameSpoiltOnTheLineIsRefusedForItsCheckBytes)
{
    Gotowa();
    drukarka_.ZaklocNastepnaRamke();
    EXPECT_FALSE(sterownik_->TranBegin(1, 1, "FV 1", "", ""));
    EXPECT_EQ(sterownik_->GetPrinterError(), FP_ERR_CHECK_BYTE);
    EXPECT_EQ(sterownik_->GetPrinterErrorString(), "Blad bajtu kontrolnego");
    EXPECT_EQ(drukarka_.NumerOstatniegoBledu(), 2);
    EXPECT_TRUE(drukarka_.Paragony().empty());
}

TEST_F(DrukarkaNaLinii, GetTimeReadsThePrintersClock)
{
    Gotowa();
    TDateTime now = 0;
    ASSERT_TRUE(sterownik_->GetTime(now)) << sterownik_->GetPrinterErrorString();
    EXPECT_DOUBLE_EQ(now, EncodeDate(2026, 12, 28) + EncodeTime(14, 5, 0, 0));
}

TEST_F(DrukarkaNaLinii, ThePeriodReportAndTheRatesAreSentWithTheirCodes)
{
    Gotowa();
    ASSERT_TRUE(sterownik_->PrintPeriodReport(EncodeDate(2026, 12, 1), EncodeDate(2027, 1, 5)));
    ASSERT_TRUE(sterownik_->SetPtu(23, 8, 5, 0));
    ASSERT_EQ(drukarka_.Ramki().size(), 2u);
    const std::string period = "26;12;1;27;1;5#o";
    const std::string rates = "4$p23/8/5/0/";
    EXPECT_EQ(drukarka_.Ramki()[0], "\x1bP" + period + test::FakeDrukarkaThermal::BajtyKontrolne(period) + "\x1b\\");
    EXPECT_EQ(drukarka_.Ramki()[1], "\x1bP" + rates + test::FakeDrukarkaThermal::BajtyKontrolne(rates) + "\x1b\\");
}

} // namespace
} // namespace qel
