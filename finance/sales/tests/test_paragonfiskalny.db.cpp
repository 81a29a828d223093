// The receipt of a sales invoice on the fiscal component against the fake
// printers: the DF300 on a pseudo-terminal and the POSNET on TCP. A receipt
// completes once with the printer's number in PARAGON; a refused line is
// cancelled and leaves the mark; a printer going silent after it accepted
// the end, or the database refusing the number, leaves one completed
// receipt and the mark, and nothing is printed again until the mark is
// withdrawn.
#include "support/FakeDrukarkaPosnet.h"
#include "support/FakeDrukarkaThermal.h"
#include "support/FakturaParagonuTestowa.h"
#include "support/TestClock.h"

#include "PrConsts.h"
#include "QelDrukarkaFiskalna.h"
#include "QelMessageLines.h"
#include "Serial.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

namespace K = KomunikatyParagonu;

class ParagonNaDrukarce : public FakturaParagonuTestowa {
protected:
    void SetUp() override
    {
        FakturaParagonuTestowa::SetUp();
        SetSerialDevicePath(COM_2, df300_.SciezkaUrzadzenia());
        zegar_.onSleep = [this] { df300_.Obsluz(5); };
        drukarka_.Fiskal().SetZegar(&zegar_);
        drukarka_.Fiskal().SetCzasOczekiwaniaPosnet(1500);
    }
    void TearDown() override
    {
        CloseCachedSerialPorts();
        SetSerialDevicePath(COM_2, "");
        FakturaParagonuTestowa::TearDown();
    }

    void NaPosnecie()
    {
        Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = 1",
             {Variant("[Fiskal]\nTyp=POSNET\nPort=ETH\nParam=" + posnet_.Adres() + "\n")});
    }
    bool Drukuj() { return DrukParagonu(Faktura(), drukarka_, {}); }
    // The message shown for a failure with this reason.
    static std::string Blad(const std::string& powod) { return JoinMessageLines({K::WystapilBlad, powod}); }

    FakeDrukarkaThermal df300_;
    FakeDrukarkaPosnet posnet_;
    TestClock zegar_;
    QelFiskal fiskal_;
    DrukarkaFiskalna drukarka_{fiskal_};
};

TEST_F(ParagonNaDrukarce, ADF300ReceiptCompletesOnceWithThePrintersNumber)
{
    ASSERT_TRUE(Drukuj()) << ::testing::PrintToString(odpowiedzi_->infos);
    ASSERT_EQ(df300_.Paragony().size(), 1u);
    const ParagonFiskalny p = df300_.Paragony()[0];
    EXPECT_TRUE(p.zakonczony);
    ASSERT_EQ(p.pozycje.size(), 2u);
    EXPECT_EQ(p.pozycje[0].nazwa, "Konsultacja");
    EXPECT_EQ(p.pozycje[1].brutto, "10.80");
    EXPECT_EQ(p.suma, "133.80");
    EXPECT_EQ(ParagonWBazie(), std::to_string(p.numer));
    EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{});
}

TEST_F(ParagonNaDrukarce, ARefusedLineIsCancelledKeepsTheMarkAndAfterTheWithdrawalOneReceiptCompletes)
{
    df300_.Odmow("$l", 17);
    EXPECT_FALSE(Drukuj());
    df300_.Obsluz(5);   // the cancel taken off the line
    EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{Blad(PrinterErrorText(FP_ERR_COUNT))});
    ASSERT_EQ(df300_.Paragony().size(), 1u);
    EXPECT_TRUE(df300_.Paragony()[0].anulowany);
    EXPECT_FALSE(df300_.ParagonOtwarty());
    EXPECT_EQ(ParagonWBazie(), "-1");

    faktura_->ZapiszParagon(0);
    odpowiedzi_->infos.clear();
    ASSERT_TRUE(Drukuj());
    EXPECT_EQ(df300_.Zakonczone(), 1);
    EXPECT_EQ(ParagonWBazie(), std::to_string(df300_.Paragony().back().numer));
}

// The port opens with the header: nothing is printed, but the mark stays
// for the user to withdraw, as after any failure once the header was sent.
TEST_F(ParagonNaDrukarce, APortThatCannotBeOpenedPrintsNothingAndLeavesTheMark)
{
    SetSerialDevicePath(COM_2, "/nonexistent/ttyS1");
    EXPECT_FALSE(Drukuj());
    EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{Blad(SerialErrorText(-1))});
    EXPECT_EQ(df300_.Paragony().size(), 0u);
    EXPECT_EQ(ParagonWBazie(), "-1");
}

TEST_F(ParagonNaDrukarce, ADF300SilentAfterAcceptingTheEndLeavesOneReceiptAndTheMark)
{
    // The first "$e" is the cancel the opening sends, the second the end.
    df300_.ZamilknijPo("$e", 2);
    EXPECT_FALSE(Drukuj());
    EXPECT_EQ(df300_.Zakonczone(), 1);
    EXPECT_EQ(ParagonWBazie(), "-1");
    ASSERT_EQ(odpowiedzi_->infos.size(), 1u);
    // The receipt count asked after the end gets no answer.
    EXPECT_EQ(odpowiedzi_->infos[0], Blad(PrinterErrorText(FP_ERR_WRITE)));
}

TEST_F(ParagonNaDrukarce, APosnetReceiptCompletesOnceWithThePrintersNumber)
{
    NaPosnecie();
    ASSERT_TRUE(Drukuj()) << ::testing::PrintToString(odpowiedzi_->infos);
    const auto paragony = posnet_.Paragony();
    ASSERT_EQ(paragony.size(), 1u);
    EXPECT_TRUE(paragony[0].zakonczony);
    EXPECT_EQ(paragony[0].nip, "526-000-12-46");
    EXPECT_EQ(paragony[0].linie.size(), 2u);
    EXPECT_EQ(paragony[0].suma, "13380");
    EXPECT_EQ(ParagonWBazie(), std::to_string(paragony[0].numer));
}

TEST_F(ParagonNaDrukarce, APosnetSilentAfterTheEndLeavesOneReceiptAndTheMark)
{
    NaPosnecie();
    posnet_.ZamilknijPo("trend", 1);
    EXPECT_FALSE(Drukuj());
    EXPECT_EQ(posnet_.Zakonczone(), 1);
    EXPECT_EQ(ParagonWBazie(), "-1");
    ASSERT_EQ(odpowiedzi_->infos.size(), 1u);
    EXPECT_EQ(odpowiedzi_->infos[0],
              Blad("Błądny status rozkazu : 10002 : Drukarka nie odpowiedziała w wyznaczonym czasie"));
}

TEST_F(ParagonNaDrukarce, TheDatabaseRefusingTheNumberAfterTheFooterLeavesOneReceiptAndTheMark)
{
    Exec("CREATE EXCEPTION E_NUMER_PARAGONU 'Numer paragonu odrzucony'");
    Exec("CREATE TRIGGER T_NUMER_PARAGONU FOR DOKUMENTYKSIEGOWE BEFORE UPDATE AS BEGIN "
         "IF (NEW.PARAGON > 0) THEN EXCEPTION E_NUMER_PARAGONU; END");
    for (const bool posnet : {false, true}) {
        SCOPED_TRACE(posnet ? "POSNET" : "DF300");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET PARAGON = NULL WHERE KLUCZ = 10");
        odpowiedzi_->infos.clear();
        if (posnet) {
            // The component open still names the DF300: closed, the register's printer is used.
            drukarka_.Fiskal().Zamkniecie();
            NaPosnecie();
        }
        EXPECT_FALSE(Drukuj());
        EXPECT_EQ(posnet ? posnet_.Zakonczone() : df300_.Zakonczone(), 1);
        EXPECT_EQ(ParagonWBazie(), "-1");
        EXPECT_EQ(FieldInt(modul_->DokumentyKsiegowe, "PARAGON"), -1);
        ASSERT_EQ(odpowiedzi_->infos.size(), 1u);
        EXPECT_EQ(odpowiedzi_->infos[0].rfind(Blad(""), 0), 0u);
    }
}

} // namespace
} // namespace qel::test
