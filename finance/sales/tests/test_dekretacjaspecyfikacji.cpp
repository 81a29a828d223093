// The posting of one record of an invoice into the booking data of its
// definition's lines, free of the database: the amount codes with their
// signs, the VAT counted as cost, the percentage split with its remainder,
// the filters of the definition lines, the subject of a booking and the
// split by the units of an auxiliary record.
#include "DekretacjaSpecyfikacji.h"
#include "OpisyDefinicji.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// One definition line: operation, keys, subject type and key, then the
// lines of its [Dekretacja] section.
struct Linia {
    std::string operacja = "Ksg", klucze = ";000023;", typ = {};
    std::int64_t dotyczy = 0;
    std::string dane = {};
};

class DekretacjaRekordu : public ::testing::Test {
protected:
    void SetUp() override
    {
        dokument_.Rok = 2026;
        dokument_.Miesiac = 3;
        dokument_.VatRok = 2026;
        dokument_.VatMiesiac = 3;
        dokument_.TypDefinicji = "F";
        dokument_.Symbol = "FV/1/03/2026";
        dokument_.UcSad = "SAD/7";
        dokument_.WltKraj = "EUR";
        dokument_.NazwaPozycjiCennika = [] { return std::string("Porada"); };
        dokument_.NazwaCennika = [](std::int64_t c) { return c == 5 ? std::string("Usługi") : std::string(); };
        rekord_.Netto = Decimal(1000000, 4);
        rekord_.Vat = Decimal(2300, 2);
        rekord_.Brutto = Decimal(12300, 2);
        rekord_.TypVat = "A";
        rekord_.DlaUrzedu = "FP";
    }
    void Definicja(const std::vector<Linia>& linie)
    {
        def_ = std::make_unique<TOpisDefDokksiegowego>();
        def_->Klucz = 1;
        def_->Typ = "F";
        int lp = 0;
        for (const Linia& l : linie) {
            auto p = std::make_unique<TOpisPozDefDokksiegowego>();
            p->Definicja = 1;
            p->Lp = ++lp;
            p->Operacja = l.operacja;
            p->Klucze = l.klucze;
            p->TypDotyczy = l.typ;
            p->Dotyczy = l.dotyczy;
            p->UstawDane("[Dekretacja]\n" + l.dane);
            p->OpisDefDokksiegowego = def_.get();
            def_->Skladniki.push_back(std::move(p));
        }
    }
    void Dekretuj(int tryb) { DekretujRekord(*def_, tryb, rekord_, dokument_); }
    // Every booking data: its line, amount, currency amount, symbol and
    // description, then its positions (subject, keys, classifications,
    // weight, amount, currency amount and currency).
    std::vector<std::string> Wynik() const
    {
        std::vector<std::string> w;
        for (const auto& d : def_->DoKsiegowania) {
            std::string s = std::to_string(d->Lp) + ": " + d->Kwota.ToString() + " wlt " + d->WltKwota.ToString() +
                            " " + d->Symbol + (d->Opis.empty() ? "" : " \"" + d->Opis + "\"");
            for (const auto& p : d->Pozycje)
                s += " [" + p->TypDotyczy + std::to_string(p->Dotyczy) + " " + p->Klucze + " " +
                     std::to_string(p->Klasyfikacja1) + "/" + std::to_string(p->Klasyfikacja2) + "/" +
                     std::to_string(p->Klasyfikacja3) + " w " + p->Wspolczynnik.ToString() + " " +
                     p->Kwota.Rescaled(2).ToString() + " " + p->WltKwota.Rescaled(2).ToString() +
                     (p->WltKraj.empty() ? "" : " " + p->WltKraj) + "]";
            w.push_back(s);
        }
        return w;
    }

    TDokumentDekretacji dokument_;
    TRekordSpecyfikacji rekord_;
    std::unique_ptr<TOpisDefDokksiegowego> def_;
};

} // namespace

TEST_F(DekretacjaRekordu, NetVatAndGrossWithAndWithoutAReversedSign)
{
    Definicja({{.dane = "Kwota=N_"}, {.dane = "Kwota=V_"}, {.dane = "Kwota=B_\nZnak=-"}, {.dane = "Kwota=B_"}});
    Dekretuj(1);
    EXPECT_EQ(Wynik(), (std::vector<std::string>{
                           "1: 100.00 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 1.000000 100.00 0.00 EUR]",
                           "2: 23.00 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 1.000000 23.00 0.00 EUR]",
                           "3: -123.00 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 1.000000 -123.00 0.00 EUR]",
                           "4: 123.00 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 1.000000 123.00 0.00 EUR]"}));
}

TEST_F(DekretacjaRekordu, PostedBackAndAgainTheAmountsStayWhileTheWeightsGrow)
{
    Definicja({{.dane = "Kwota=N_"}});
    Dekretuj(1);
    Dekretuj(-1);
    Dekretuj(1);
    EXPECT_EQ(Wynik(), (std::vector<std::string>{
                           "1: 100.00 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 3.000000 100.00 0.00 EUR]"}));
}

// Each code against one record: net 100, VAT 23, gross 123 at rate A on
// price list 5, 1.50 paid, 2.25 paid electronically, a currency part of 40
// (PLN 172.20), a stock value of 61 taken from stock, customs base 300 and
// customs VAT 69 of the header.
TEST_F(DekretacjaRekordu, EachAmountCode)
{
    rekord_.Cennik = 5;
    rekord_.Zaplata = Decimal(150, 2);
    rekord_.EZaplata = Decimal(225, 2);
    rekord_.WltNetto = Decimal(400000, 4);
    rekord_.WltPLN = Decimal(17220, 2);
    rekord_.WartoscWZ = Decimal(6100, 2);
    rekord_.ZdjetoZeStanu = "T";
    rekord_.UC_PVAT = Decimal(30000, 2);
    rekord_.UC_VAT = Decimal(6900, 2);
    struct Przypadek {
        const char* kod;
        std::string wynik;   // amount, currency amount, symbol, description; empty: nothing booked
    };
    const Przypadek przypadki[] = {
        {"B_", "123.00 wlt 0.00 FV/1/03/2026"},
        {"N_", "100.00 wlt 0.00 FV/1/03/2026"},
        {"Z_", "1.50 wlt 0.00 FV/1/03/2026"},
        {"EZ_", "2.25 wlt 0.00 FV/1/03/2026"},
        {"W_", "172.20 wlt 40.00 FV/1/03/2026"},
        {"V_", "23.00 wlt 0.00 FV/1/03/2026"},
        {"PV_", "300.00 wlt 0.00 SAD/7"},
        {"IV_", "69.00 wlt 0.00 SAD/7"},
        {"NA", "100.00 wlt 0.00 FV/1/03/2026"},
        {"NB", ""},
        {"VA", "23.00 wlt 0.00 FV/1/03/2026"},
        {"VB", ""},
        {"v5", "23.00 wlt 0.00 FV/1/03/2026 \"Usługi\""},
        {"vA5", "23.00 wlt 0.00 FV/1/03/2026 \"Usługi\""},
        {"vB5", ""},
        {"b5", "123.00 wlt 0.00 FV/1/03/2026 \"Usługi\""},
        {"b6", ""},
        {"w5", "61.00 wlt 0.00 FV/1/03/2026 \"Usługi\""},
        {"5", "100.00 wlt 0.00 FV/1/03/2026 \"Usługi\""},
        {"6", ""},
        {"X_", ""},
        {"", ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kod);
        Definicja({{.operacja = "", .dane = std::string("Kwota=") + p.kod}});
        Dekretuj(1);
        EXPECT_EQ(Wynik(), p.wynik.empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{"1: " + p.wynik});
    }
}

TEST_F(DekretacjaRekordu, StockValueOfALineNotTakenFromStockIsZeroAndAPriceItemNamesTheLine)
{
    rekord_.Cennik = 5;
    rekord_.WartoscWZ = Decimal(6100, 2);
    rekord_.PozCennika = 12;
    Definicja({{.operacja = "", .dane = "Kwota=w5"}, {.operacja = "", .dane = "Kwota=5"}});
    Dekretuj(1);
    EXPECT_EQ(Wynik(), (std::vector<std::string>{"2: 100.00 wlt 0.00 FV/1/03/2026 \"Porada\""}));
}

// The customs-duty price list: a "v" code, matching or not, and a matching
// "b" or plain code make UC_SAD the symbol, for the later lines too; a "w"
// code does not.
TEST_F(DekretacjaRekordu, TheCustomsDutyPriceListPostsUnderTheCustomsSymbol)
{
    rekord_.Cennik = -11;
    rekord_.WartoscWZ = Decimal(500, 2);
    rekord_.ZdjetoZeStanu = "T";
    struct Przypadek {
        const char* kod;
        std::vector<std::string> wynik;
    };
    const Przypadek przypadki[] = {
        {"w-11", {"1: 5.00 wlt 0.00 FV/1/03/2026", "2: 100.00 wlt 0.00 FV/1/03/2026"}},
        {"v-12", {"2: 100.00 wlt 0.00 SAD/7"}},
        {"b-11", {"1: 123.00 wlt 0.00 SAD/7", "2: 100.00 wlt 0.00 SAD/7"}},
        {"-11", {"1: 100.00 wlt 0.00 SAD/7", "2: 100.00 wlt 0.00 SAD/7"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kod);
        Definicja({{.operacja = "", .dane = std::string("Kwota=") + p.kod}, {.operacja = "", .dane = "Kwota=N_"}});
        Dekretuj(1);
        // The price list has no name in the dictionary.
        EXPECT_EQ(Wynik(), p.wynik);
    }
}

TEST_F(DekretacjaRekordu, PercentagesSplitAnAmountTheLastLineTakingTheRemainder)
{
    struct Przypadek {
        const char* nazwa;
        std::int64_t netto;   // grosze
        std::vector<const char*> procenty;
        std::vector<std::string> kwoty;
    };
    const Przypadek przypadki[] = {
        {"33.33 and 66.67 of 100.01", 10001, {"33.33", "66.67"}, {"33.33", "66.68"}},
        {"50, 30 and 20 of 10.00, then 10 starts a new group", 1000, {"50", "30", "20", "10"},
         {"5.00", "3.00", "2.00", "1.00"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        rekord_.Netto = Decimal(p.netto * 100, 4);
        std::vector<Linia> linie;
        for (const char* procent : p.procenty)
            linie.push_back({.klucze = ";0000" + std::to_string(10 + linie.size()) + ";",
                             .dane = std::string("Kwota=N_\nProcent=") + procent});
        Definicja(linie);
        Dekretuj(1);
        std::vector<std::string> oczekiwane;
        for (std::size_t i = 0; i < p.kwoty.size(); ++i)
            oczekiwane.push_back(std::to_string(i + 1) + ": " + p.kwoty[i] + " wlt 0.00 FV/1/03/2026 [0 ;0000" +
                                 std::to_string(10 + i) + "; 0/0/0 w 1.000000 " + p.kwoty[i] + " 0.00 EUR]");
        EXPECT_EQ(Wynik(), oczekiwane);
    }
}

// A purchase with VAT 23.00 of which 11.50 counts as cost.
TEST_F(DekretacjaRekordu, VatCountedAsCostAndDeductibleVat)
{
    rekord_.VatKoszty = Decimal(1150, 2);
    Definicja({{.dane = "Kwota=V_\nVatKoszty=K"},
               {.dane = "Kwota=B_\nVatKoszty=K"},
               {.dane = "Kwota=V_\nVatKoszty=O"},
               {.dane = "Kwota=B_\nVatKoszty=O"}});
    Dekretuj(1);
    // "O": the gross is net + deductible VAT - the VAT counted as cost.
    EXPECT_EQ(Wynik(), (std::vector<std::string>{
                           "1: 11.50 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 1.000000 11.50 0.00 EUR]",
                           "2: 111.50 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 1.000000 111.50 0.00 EUR]",
                           "3: 11.50 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 1.000000 11.50 0.00 EUR]",
                           "4: 100.00 wlt 0.00 FV/1/03/2026 [0 ;000023; 0/0/0 w 1.000000 100.00 0.00 EUR]"}));
}

// A repeated-original line of a correction posts every sign-factored code
// negated; the customs amounts of the header keep theirs.
TEST_F(DekretacjaRekordu, ARepeatedOriginalLinePostsNegative)
{
    rekord_.Znak = -1;
    rekord_.UC_PVAT = Decimal(30000, 2);
    rekord_.UC_VAT = Decimal(6900, 2);
    Definicja({{.operacja = "", .dane = "Kwota=N_"},
               {.operacja = "", .dane = "Kwota=V_"},
               {.operacja = "", .dane = "Kwota=B_\nZnak=-"},
               {.operacja = "", .dane = "Kwota=PV_"},
               {.operacja = "", .dane = "Kwota=IV_"}});
    Dekretuj(1);
    EXPECT_EQ(Wynik(), (std::vector<std::string>{"1: -100.00 wlt 0.00 FV/1/03/2026", "2: -23.00 wlt 0.00 FV/1/03/2026",
                                                 "3: 123.00 wlt 0.00 FV/1/03/2026", "4: 300.00 wlt 0.00 SAD/7",
                                                 "5: 69.00 wlt 0.00 SAD/7"}));
}

TEST_F(DekretacjaRekordu, TheVatPeriodAgainstTheAccountingPeriod)
{
    struct Przypadek {
        int vatRok, vatMiesiac;
        std::vector<std::string> wynik;   // of lines "-", "0", "+" and an unknown value
    };
    const Przypadek przypadki[] = {
        {2026, 2, {"1: 100.00 wlt 0.00 FV/1/03/2026"}},
        {2026, 3, {"2: 100.00 wlt 0.00 FV/1/03/2026"}},
        {2026, 4, {"3: 100.00 wlt 0.00 FV/1/03/2026"}},
        {2025, 12, {"1: 100.00 wlt 0.00 FV/1/03/2026"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.vatRok) + "/" + std::to_string(p.vatMiesiac));
        dokument_.VatRok = p.vatRok;
        dokument_.VatMiesiac = p.vatMiesiac;
        Definicja({{.operacja = "", .dane = "Kwota=N_\nMiesiacVat=-"},
                   {.operacja = "", .dane = "Kwota=N_\nMiesiacVat=0"},
                   {.operacja = "", .dane = "Kwota=N_\nMiesiacVat=+"},
                   {.operacja = "", .dane = "Kwota=N_\nMiesiacVat=x"}});
        Dekretuj(1);
        EXPECT_EQ(Wynik(), p.wynik);
    }
}

// Which definition lines take the record: each case one line with one
// condition, against a sales invoice of firm group "SZP", payment type "G",
// kind "NFZ", firm document, not a VAT correction; the record on price item
// 12, VAT settlement "P", for office "FP", VAT-7 line "45".
TEST_F(DekretacjaRekordu, TheFiltersOfADefinitionLine)
{
    dokument_.GrupaFirmy = "SZP";
    dokument_.TypPlatnosci = "G";
    dokument_.RodzajDok = "NFZ";
    dokument_.TypDotyczy = "K";
    dokument_.Firma = 77;
    rekord_.PozCennika = 12;
    rekord_.RozliczenieVat = "P";
    rekord_.WierszVat7 = "45";
    struct Przypadek {
        const char* warunek;
        bool bierze;
        std::string typDefinicji = "F";
        std::string typDotyczy = {};
    };
    const Przypadek przypadki[] = {
        {"", true},
        {"DotyczyVat=P", true},
        {"DotyczyVat=O", false},
        {"DlaUrzedu=FP", true},
        {"DlaUrzedu=ZP", false},
        {"WierszVat7=45", true},
        {"WierszVat7=46", false},
        {"Korekta=T", false},
        {"Korekta=N", true},
        {"KorektaVat=T", false},
        {"PozycjaCennika=12", true},
        {"PozycjaCennika=13", false},
        {"PozycjaCennika=-1", false},
        {"GrupyFirm=SZP", true},
        {"GrupyFirm=APT", false},
        {"TypPlatnosci=G", true},
        {"TypPlatnosci=P", false},
        {"TypPlatnosci=G", false, "Z"},
        {"RodzajeFaktur=NFZ", true},
        {"RodzajeFaktur=KOM", false},
        {"", true, "F", "K"},
        {"", false, "F", "C"},
        {"", true, "F", "M"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.warunek) + " " + p.typDefinicji + " " + p.typDotyczy);
        dokument_.TypDefinicji = p.typDefinicji;
        Definicja({{.operacja = "", .typ = p.typDotyczy, .dane = std::string("Kwota=N_\n") + p.warunek}});
        Dekretuj(1);
        EXPECT_EQ(Wynik(), p.bierze ? std::vector<std::string>{"1: 100.00 wlt 0.00 FV/1/03/2026"}
                                    : std::vector<std::string>{});
    }
    // A line not to be posted takes nothing, and on a VAT correction the
    // lines of corrections alone take it.
    Definicja({{.operacja = "", .dane = "Kwota=N_"}, {.operacja = "", .dane = "Kwota=N_\nKorekta=T"},
               {.operacja = "", .dane = "Kwota=N_\nKorekta=N"}});
    def_->Skladniki[0]->DoKsiegowania = false;
    dokument_.KorektaVat = true;
    Dekretuj(1);
    EXPECT_EQ(Wynik(), (std::vector<std::string>{"2: 100.00 wlt 0.00 FV/1/03/2026"}));
}

// The subject of a "Ksg" booking: the line's unit, a fixed unit, the
// document's firm or patient, a fixed subject, none; a subject type with
// nothing to take the key from books nothing, and a firm line is not for a
// patient's document at all.
TEST_F(DekretacjaRekordu, TheSubjectOfABookingOnOneSubject)
{
    rekord_.Klasyfikacja1 = 1;
    rekord_.Klasyfikacja2 = 2;
    rekord_.Klasyfikacja3 = 3;
    struct Przypadek {
        const char* nazwa;
        std::string typDokumentu;
        std::int64_t zakladLinii;
        std::string typ;
        std::int64_t dotyczy;
        std::string pozycja;   // empty: no position; "-": the line skipped
    };
    const Przypadek przypadki[] = {
        {"the line's unit", "K", 3, "M", 0, "M3"},
        {"the document's unit", "K", 0, "M", 0, "M9"},
        {"a fixed unit", "K", 3, "M", 4, "M4"},
        {"the document's firm", "K", 0, "K", 0, "K77"},
        {"the document's patient", "C", 0, "C", 0, "C55"},
        {"a fixed person", "K", 0, "P", 8, "P8"},
        {"no subject", "K", 0, "", 0, "0"},
        {"a person without a key", "K", 0, "P", 0, ""},
        {"a firm line on a patient's document", "C", 0, "K", 0, "-"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        dokument_.TypDotyczy = p.typDokumentu;
        dokument_.Firma = 77;
        dokument_.Pacjent = 55;
        dokument_.Zaklad = 9;
        rekord_.Zaklad = p.zakladLinii;
        Definicja({{.typ = p.typ, .dotyczy = p.dotyczy, .dane = "Kwota=N_"}});
        Dekretuj(1);
        std::vector<std::string> oczekiwane;
        if (p.pozycja.empty())
            oczekiwane = {"1: 0.00 wlt 0.00 FV/1/03/2026"};
        else if (p.pozycja != "-")
            oczekiwane = {"1: 100.00 wlt 0.00 FV/1/03/2026 [" + p.pozycja + " ;000023; 1/2/3 w 1.000000 100.00 0.00 EUR]"};
        EXPECT_EQ(Wynik(), oczekiwane);
    }
}

// "KEM" and "KER" gather the amount and weigh it by the units of an
// auxiliary record: "KEM" the month's rows, the others the year's up to the
// month; a unit without quantity is left out, one with a negative quantity
// only by "KER".
TEST_F(DekretacjaRekordu, SplitsByTheUnitsOfAnAuxiliaryRecord)
{
    std::vector<std::string> odczyty;
    dokument_.EwidencjaPomocnicza = [&](const std::string& ident, int rok, int od, int doM) {
        odczyty.push_back(ident + " " + std::to_string(rok) + " " + std::to_string(od) + "-" + std::to_string(doM));
        return std::vector<std::pair<std::int64_t, Decimal>>{
            {3, Decimal(2, 0)}, {5, Decimal(0, 0)}, {6, Decimal(-15, 1)}};
    };
    Definicja({{.operacja = "KEM", .dane = "Kwota=N_\nEwidencjaPomocnicza=POW"},
               {.operacja = "KER", .dane = "Kwota=V_\nEwidencjaPomocnicza=ETAT"},
               {.operacja = "", .dane = "Kwota=B_"}});
    Dekretuj(1);
    EXPECT_EQ(Wynik(), (std::vector<std::string>{
                           "1: 100.00 wlt 0.00 FV/1/03/2026 [M3 ;000023; 0/0/0 w 2.000000 0.00 0.00]",
                           "2: 23.00 wlt 0.00 FV/1/03/2026 [M3 ;000023; 0/0/0 w 2.000000 0.00 0.00] "
                           "[M6 ;000023; 0/0/0 w -1.500000 0.00 0.00]",
                           "3: 123.00 wlt 0.00 FV/1/03/2026"}));
    EXPECT_EQ(odczyty, (std::vector<std::string>{"POW 2026 3-3", "ETAT 2026 1-3"}));
}
