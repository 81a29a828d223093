// What the contractor gives an invoice header, on a database made by the
// updater's scripts: the firm's payment, split payment and price kinds, the
// price kinds of a fixed contract overlapping the month, the payment of the
// only contract valid on the issue date, and the firm's own values winning
// over the contract's on the header.
#include "KontrahentFaktury.h"
#include "dFirmy.h"
#include "dUmowyStale.h"
#include "support/BazaSprzedazy.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

TDateTime D(int r, int m, int d) { return EncodeDate(r, m, d); }

class KontrahentFaktury : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        Exec("INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT, NAZWA) VALUES (5, 'ABO', 'Abonamenty')");
        firmy_ = std::make_unique<TdmFirmy>(*system_);
        umowy_ = std::make_unique<TdmUmowyStale>(*system_, parametry_);
    }
    void TearDown() override
    {
        umowy_.reset();
        firmy_.reset();
        BazaSprzedazy::TearDown();
    }
    void Firma(int klucz, const std::string& dane, const std::string& split = {})
    {
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, DANE, SPLITPAYMENT) VALUES (?, ?, ?, ?)",
             {Variant(klucz), Variant("Firma " + std::to_string(klucz)), dane.empty() ? Variant() : Variant(dane),
              split.empty() ? Variant() : Variant(split)});
    }
    void Umowa(int klucz, int firma, TDateTime pocz, TDateTime kon, const std::string& rodzajeCen,
               const std::string& typ = {}, int termin = 0)
    {
        Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DEFINICJA, ROK, ZDNIA, DATA_POCZ, DATA_KON, DANE, "
             "TYPPLATNOSCI, TERMIN_PLAT) VALUES (?, 1, ?, 5, 2026, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(firma), Variant::FromDateTime(pocz), Variant::FromDateTime(pocz),
              kon == 0 ? Variant() : Variant::FromDateTime(kon),
              rodzajeCen.empty() ? Variant() : Variant("[Ogolne]\nRodzajeCen=" + rodzajeCen),
              typ.empty() ? Variant() : Variant(typ), termin ? Variant(termin) : Variant()});
    }
    std::unique_ptr<TdmFirmy> firmy_;
    std::unique_ptr<TdmUmowyStale> umowy_;
};

using Dane = DaneKontrahentaFaktury;

TEST_F(KontrahentFaktury, TheFirmsValuesElseTheContractOverlappingTheMonth)
{
    Firma(10, "[Ogolne]\nTypPlatnosci=P\nTerminPlat=21\nRodzajeCen=AB", "T");
    Umowa(1, 10, D(2026, 1, 1), 0, "QQ");
    Firma(11, "[Ogolne]\nTypPlatnosci=\nTerminPlat=0");
    Umowa(2, 11, D(2025, 1, 1), D(2026, 2, 28), "XY");   // ends the day before March
    Firma(12, "");
    Umowa(3, 12, D(2025, 1, 1), D(2026, 3, 1), "XY");    // ends on March's first day
    Firma(13, "");
    Umowa(4, 13, D(2026, 4, 1), 0, "XY");                // starts in April
    Firma(14, "", "T");
    Umowa(5, 14, D(2026, 3, 31), 0, "ZZ");               // open, starts on March's last day

    struct Przypadek {
        int firma;
        bool zakup;
        Dane oczekiwane;
    };
    const Przypadek przypadki[] = {
        {10, false, Dane{"P", 21, std::nullopt, "AB"}},
        {10, true, Dane{"P", 21, "T", "AB"}},
        {11, false, Dane{std::nullopt, std::nullopt, std::nullopt, ""}},
        {12, false, Dane{std::nullopt, std::nullopt, std::nullopt, "XY"}},
        {13, true, Dane{std::nullopt, std::nullopt, "", ""}},
        {14, true, Dane{std::nullopt, std::nullopt, "T", "ZZ"}},
        {99, false, Dane{}},   // no such firm
    };
    for (const Przypadek& p : przypadki) {
        firmy_->FirmyOtworz(p.firma);
        EXPECT_EQ(DaneZFirmy(*firmy_, *umowy_, p.zakup, kRokSprzedazy, 3), p.oczekiwane) << p.firma;
    }
    // No firm chosen: nothing supplied.
    firmy_->FirmyOtworz(0);
    EXPECT_EQ(DaneZFirmy(*firmy_, *umowy_, true, kRokSprzedazy, 3), Dane{});
}

TEST_F(KontrahentFaktury, OnlyTheSingleContractValidOnTheIssueDatePays)
{
    const TDateTime dzien = D(2026, 3, 10);
    Umowa(1, 20, D(2026, 1, 1), 0, "", "G", 30);
    Umowa(2, 21, D(2026, 1, 1), 0, "", "G", 30);          // two valid contracts
    Umowa(3, 21, D(2026, 3, 1), D(2026, 3, 31), "", "P", 7);
    Umowa(4, 22, D(2026, 1, 1), 0, "", "", 30);           // no type
    Umowa(5, 23, D(2026, 1, 1), 0, "", "G", 0);           // no term
    Umowa(6, 24, D(2026, 1, 1), D(2026, 3, 9), "", "G", 30);   // ended the day before
    Umowa(7, 25, D(2026, 1, 1), D(2026, 3, 10), "", "P", 14);  // ends on the issue date
    Umowa(8, 25, D(2026, 3, 11), 0, "", "G", 30);         // starts the day after
    struct Przypadek {
        int firma;
        Dane oczekiwane;
    };
    const Przypadek przypadki[] = {
        {20, Dane{"G", 30, std::nullopt, std::nullopt}}, {21, Dane{}}, {22, Dane{}}, {23, Dane{}},
        {24, Dane{}}, {25, Dane{"P", 14, std::nullopt, std::nullopt}}, {26, Dane{}}, {0, Dane{}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(PlatnoscZUmowy(*umowy_, p.firma, dzien), p.oczekiwane) << p.firma;
}

// The pick on a sales invoice: the contract's payment first, then the
// firm's values, which win where the firm has them.
TEST_F(KontrahentFaktury, TheFirmsPaymentBeatsTheContractsOnTheHeader)
{
    Firma(10, "[Ogolne]\nTypPlatnosci=P\nTerminPlat=21");
    Umowa(1, 10, D(2026, 1, 1), 0, "KK", "G", 30);
    Firma(12, "");
    Umowa(2, 12, D(2026, 1, 1), 0, "KK", "G", 30);
    Dokument(40, kSprzedaz, "F", "1");
    struct Przypadek {
        int firma;
        std::string typ;
        int termin;
    };
    for (const Przypadek& p : {Przypadek{10, "P", 21}, Przypadek{12, "G", 30}}) {
        Otworz(kSprzedaz, 40);
        TQelClientDataSet& h = modul_->DokumentyKsiegowe;
        h.Edit();
        h.FieldByName("FIRMA").SetAsInteger(p.firma);
        UstawDaneKontrahenta(*modul_, PlatnoscZUmowy(*umowy_, p.firma, D(2026, 3, 10)));
        firmy_->FirmyOtworz(p.firma);
        UstawDaneKontrahenta(*modul_, DaneZFirmy(*firmy_, *umowy_, false, kRokSprzedazy, 3));
        EXPECT_EQ(modul_->DokumentyKsiegoweMemo.FieldByName("TypPlatnosci").AsString(), p.typ) << p.firma;
        EXPECT_EQ(h.FieldByName("TERMIN_PLAT").AsInteger(), p.termin) << p.firma;
        EXPECT_EQ(modul_->DokumentyKsiegoweMemo.FieldByName("RodzajeCen").AsString(), "KK") << p.firma;
        h.Cancel();
    }
}

} // namespace
