// The receipt of a sales invoice with a recording fiscal component: the
// checks before printing in their order, the calls and their arguments per
// printer type, the lines that go on the receipt, the number kept, and the
// mark committed before the header goes out.
#include "support/FakturaParagonuTestowa.h"

#include "QelErrors.h"
#include "QelMessageLines.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

namespace K = KomunikatyParagonu;

// Writes down every call with its arguments; refuses the call named in
// odmowaPrzy with the printer's text, as the component raises it.
class DrukarkaNagrywajaca : public DrukarkaParagonu {
public:
    // The settings are kept even when opening is refused, and the getters answer from them as a
    // real component would. otwieraSie decides the result; on a refusal the text in blad is what
    // the user is later shown as the reason.
    bool Otwarcie(const std::string& t, const std::string& p, const std::string& a) override
    {
        wywolania.push_back("Otwarcie(" + t + "|" + p + "|" + a + ")");
        typ = t, port = p, param = a;
        otwarta = otwieraSie;
        blad = otwieraSie ? "" : "Nierozpoznany typ drukarki";
        return otwarta;
    }
    bool Otwarta() const override { return otwarta; }
    std::string TypFiskal() const override { return typ; }
    std::string PortFiskal() const override { return port; }
    std::string PosnetParam() const override { return param; }
    std::string OstatniBlad() const override { return blad; }
    void DrukujNaglowek(int n, const std::string& naglowek, const std::string& nip) override
    {
        // The call is recorded before the hook runs, and a refused header throws here, so the hook
        // stands for a header that really went out. Tests use it to look into the database at that
        // very moment.
        Zapisz("DrukujNaglowek(" + std::to_string(n) + "|" + naglowek + "|" + nip + ")");
        if (przyNaglowku)
            przyNaglowku();
    }
    void DrukujWiersz(const std::string& stawka, const std::string& opisStawki, const std::string& opis,
                      const std::string& jm, double ilosc, double brutto) override
    {
        Zapisz("DrukujWiersz(" + stawka + "|" + opisStawki + "|" + opis + "|" + jm + "|" + Liczba(ilosc) + "|" +
               Liczba(brutto) + ")");
    }
    void DrukujStopke(const std::string& opis, const std::string& dodatkowy, const std::string& platnosc) override
    {
        Zapisz("DrukujStopke(" + opis + "|" + dodatkowy + "|" + platnosc + ")");
    }
    // Recorded directly and not through Zapisz, so odmowaPrzy cannot make the error handling
    // itself fail.
    void ObslugaBledu() override { wywolania.push_back("ObslugaBledu"); }
    int NumerParagonu() const override { return numer; }

    // Two fixed decimals, so that a gross of 10.8 is compared as 10.80 and not as the nearest
    // double.
    static std::string Liczba(double v) { return Decimal::FromDouble(v, 2).ToString(); }

    std::vector<std::string> wywolania;
    bool otwarta = false, otwieraSie = true;
    std::string typ, port, param, blad;
    int numer = 417;
    // The beginning of the recorded call to refuse; empty refuses none. "DrukujWiersz(B" lets the
    // line of rate A through and stops at rate B.
    std::string odmowaPrzy;
    std::function<void()> przyNaglowku;

private:
    void Zapisz(const std::string& w)
    {
        // The call goes on the list before a possible refusal, so the refused call is visible in
        // the expected lists as well.
        wywolania.push_back(w);
        if (!odmowaPrzy.empty() && w.rfind(odmowaPrzy, 0) == 0) {
            // The text goes both into OstatniBlad and into the exception, so a caller gets the
            // same reason whichever of them it reads.
            blad = "Błąd drukarki";
            throw Error(blad);
        }
    }
};

class ParagonNagrywany : public FakturaParagonuTestowa {
protected:
    // Prints the default document of definicja_ and collects three traces: the printing and
    // locking states in stany_, the progress texts in postep_, and the printer's calls in
    // drukarka_. The hooks capture the fixture, so they are good for one test.
    bool Drukuj()
    {
        FakturaParagonuModulu& f = Faktura(definicja_);
        f.PrzyDrukowaniu = [this](bool trwa) { stany_.push_back(trwa ? "drukowanie" : "koniec"); };
        f.PrzyBlokadzieSpecyfikacji = [this](bool b) { stany_.push_back(b ? "blokada" : "odblokowanie"); };
        return DrukParagonu(f, drukarka_, [this](const std::string& s) { postep_.push_back(s); });
    }

    int definicja_ = kSprzedaz;
    DrukarkaNagrywajaca drukarka_;
    std::vector<std::string> stany_, postep_;
};

TEST_F(ParagonNagrywany, ADF300ReceiptOfAFirmSendsTheHeaderWithTheNipAndTheLinesWithAGross)
{
    std::string paragonPrzyNaglowku;
    // Reads the stored number while the header is being sent; afterwards it would be too late, as
    // the receipt's number takes the mark's place.
    drukarka_.przyNaglowku = [&] { paragonPrzyNaglowku = ParagonWBazie(); };
    ASSERT_TRUE(Drukuj());
    // The 2 in the header matches the two lines that follow it. The open call carries the
    // register's settings, and the footer closes with the payment code G, named Gotówka in the
    // header.
    EXPECT_EQ(drukarka_.wywolania,
              (std::vector<std::string>{"Otwarcie(DF300|1|)",
                                        "DrukujNaglowek(2|12/F/FV/3/2026, NIP 526-000-12-46, Gotówka|)",
                                        "DrukujWiersz(A|23|Konsultacja|szt|1.00|123.00)",
                                        "DrukujWiersz(B|8|Opatrunek||3.00|10.80)",
                                        "DrukujStopke(12/F/FV/3/2026||G)"}));
    // The mark was committed before the header went out; the number replaced it.
    EXPECT_EQ(paragonPrzyNaglowku, "-1");
    EXPECT_EQ(ParagonWBazie(), "417");
    // The open dataset has to show the number as well, or a later save of the invoice would work
    // from an old value.
    EXPECT_EQ(FieldInt(modul_->DokumentyKsiegowe, "PARAGON"), 417);
    EXPECT_EQ(postep_, (std::vector<std::string>{K::Inicjowanie, K::Naglowek, "Konsultacja", "Opatrunek", K::Stopka,
                                                 K::Zakonczone}));
    // The lines are locked after printing starts and released as the last step, after the end of
    // printing is reported.
    EXPECT_EQ(stany_, (std::vector<std::string>{"drukowanie", "blokada", "koniec", "odblokowanie"}));
    EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{});
}

TEST_F(ParagonNagrywany, APosnetReceiptSendsNoHeaderTextButTheNip)
{
    // The register's own data choose the printer: type, port and parameter are read from the
    // Fiskal section and passed on to the open call unchanged.
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = 1",
         {Variant(std::string("[Fiskal]\nTyp=POSNET\nPort=ETH\nParam=10.0.0.7:6666\n"))});
    ASSERT_TRUE(Drukuj());
    // For this type the line count is 0 and the header text is empty, while the NIP travels as an
    // argument of its own; lines and footer are the same as for the other printer.
    EXPECT_EQ(drukarka_.wywolania,
              (std::vector<std::string>{"Otwarcie(POSNET|ETH|10.0.0.7:6666)", "DrukujNaglowek(0||526-000-12-46)",
                                        "DrukujWiersz(A|23|Konsultacja|szt|1.00|123.00)",
                                        "DrukujWiersz(B|8|Opatrunek||3.00|10.80)",
                                        "DrukujStopke(12/F/FV/3/2026||G)"}));
}

TEST_F(ParagonNagrywany, TheComponentAlreadyOpenKeepsItsOwnSettings)
{
    // Opened beforehand with settings that differ from the register's, so that the recorded call
    // tells whose settings were used. The list is then cleared to leave out this preparation.
    drukarka_.Otwarcie("PT5V", "3", "");
    drukarka_.wywolania.clear();
    ASSERT_TRUE(Drukuj());
    EXPECT_EQ(drukarka_.wywolania.at(0), "Otwarcie(PT5V|3|)");
}

TEST_F(ParagonNagrywany, APatientWithoutNipGetsNoNipAndAPatientWithOneDoes)
{
    struct Przypadek {
        int pacjent;
        const char* naglowek;
    };
    for (const Przypadek& c : {Przypadek{50, "DrukujNaglowek(2|12/F/FV/3/2026, Przelew|)"},
                               Przypadek{51, "DrukujNaglowek(2|12/F/FV/3/2026, NIP 7740001454, Przelew|)"}}) {
        SCOPED_TRACE(c.pacjent);
        // Each pass needs PARAGON back at null, since the pass before stored its number there. The
        // firm is cleared so that the patient is the buyer, and the payment P gives Przelew in the
        // header.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'C', FIRMA = NULL, PACJENT = ?, PARAGON = NULL, "
             "DANE = '[Ogolne]' || ASCII_CHAR(10) || 'TypPlatnosci=P' WHERE KLUCZ = 10",
             {Variant(c.pacjent)});
        drukarka_.wywolania.clear();
        ASSERT_TRUE(Drukuj());
        EXPECT_EQ(drukarka_.wywolania.at(1), c.naglowek);
        // Calls 0 to 4 are the opening, the header, two lines and the footer. The 26 characters
        // cover the call's name and the document number without its last digit; the ending shows
        // payment code P.
        EXPECT_EQ(drukarka_.wywolania.at(4).substr(0, 26), "DrukujStopke(12/F/FV/3/202");
        EXPECT_EQ(drukarka_.wywolania.at(4).substr(drukarka_.wywolania.at(4).size() - 3), "|P)");
    }
}

TEST_F(ParagonNagrywany, APrepaymentInvoicePrintsOnlyItsPrepaymentLines)
{
    Dokument(20, kZaliczka, "F", "3", "[Ogolne]\nTypPlatnosci=G\n");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'K', FIRMA = 5 WHERE KLUCZ = 20");
    Pozycja(20, 1, 500, 115, 615, "Remont gabinetu", "A", "usł", 1);
    Pozycja(20, 2, 81.30, 18.70, 100, "Zaliczka na remont", "A", "", 1, -1);
    Pozycja(20, 3, 0, 0, 0, "Zaliczka bez kwoty", "A", "", 1, -1);
    definicja_ = kZaliczka;
    // Drukuj does not take a document key, so invoice 20 is printed directly. The empty last
    // argument shows that the receipt also works without a progress callback.
    FakturaParagonuModulu& f = Faktura(kZaliczka, 20);
    ASSERT_TRUE(DrukParagonu(f, drukarka_, {}));
    EXPECT_EQ(drukarka_.wywolania,
              (std::vector<std::string>{"Otwarcie(DF300|1|)",
                                        "DrukujNaglowek(1|3/F/FZL/3/2026, NIP 526-000-12-46, Gotówka|)",
                                        "DrukujWiersz(A|23|Zaliczka na remont||1.00|100.00)",
                                        "DrukujStopke(3/F/FZL/3/2026||G)"}));
    EXPECT_EQ(ParagonWBazie(20), "417");
}

TEST_F(ParagonNagrywany, ANumberOfZeroKeepsTheMark)
{
    // With 0 there is no number to store, so the mark -1 stays in the database and in the dataset:
    // the invoice still shows that a receipt went out.
    drukarka_.numer = 0;
    ASSERT_TRUE(Drukuj());
    EXPECT_EQ(ParagonWBazie(), "-1");
    EXPECT_EQ(FieldInt(modul_->DokumentyKsiegowe, "PARAGON"), -1);
}

// Failures before anything reached the printer write no mark; after the
// header the mark stays. Each is reported once with its reason.
TEST_F(ParagonNagrywany, FailuresAreReportedAndTheMarkStaysOnlyOnceTheHeaderWentOut)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void()> przygotuj;
        std::string powod;
        std::string paragon;
        std::vector<std::string> wywolania;
    };
    // The cases fail at later and later points. A gross of 0.004 comes to 0.00 at two decimals,
    // which leaves nothing to print before the header. The refused line of rate B comes after the
    // header, so there the mark -1 stays.
    const std::vector<Przypadek> przypadki{
        {"printer not opened", [this] { drukarka_.otwieraSie = false; }, "Nierozpoznany typ drukarki", "-",
         {"Otwarcie(DF300|1|)", "ObslugaBledu"}},
        {"nothing to print", [this] { Exec("UPDATE SPECYFIKACJAFAKTURY SET BRUTTO = 0.004 WHERE DOKUMENT = 10"); },
         K::BrakDanych, "-", {"Otwarcie(DF300|1|)", "ObslugaBledu"}},
        {"a line refused", [this] { drukarka_.odmowaPrzy = "DrukujWiersz(B"; }, "Błąd drukarki", "-1",
         {"Otwarcie(DF300|1|)", "DrukujNaglowek(2|12/F/FV/3/2026, NIP 526-000-12-46, Gotówka|)",
          "DrukujWiersz(A|23|Konsultacja|szt|1.00|123.00)", "DrukujWiersz(B|8|Opatrunek||3.00|10.80)",
          "ObslugaBledu"}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // The receipt field and the gross amounts are put back first, because the earlier cases
        // changed them and would decide the result of the next one.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET PARAGON = NULL WHERE KLUCZ = 10");
        Exec("UPDATE SPECYFIKACJAFAKTURY SET BRUTTO = NETTO + VAT WHERE DOKUMENT = 10");
        // A new recorder also drops otwieraSie and odmowaPrzy of the case before, so przygotuj has
        // to run after this line.
        drukarka_ = DrukarkaNagrywajaca{};
        odpowiedzi_->infos.clear();
        stany_.clear();
        c.przygotuj();
        EXPECT_FALSE(Drukuj());
        EXPECT_EQ(drukarka_.wywolania, c.wywolania);
        // One message and no more, with the general text on its first line and the reason on the
        // second.
        EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{JoinMessageLines({K::WystapilBlad, c.powod})});
        EXPECT_EQ(ParagonWBazie(), c.paragon);
        EXPECT_EQ(stany_.front(), "drukowanie");
        // The states are counted from the end because a failure may come before or after the lines
        // are locked; the last two have to be the same in each case.
        EXPECT_EQ(stany_.at(stany_.size() - 2), "koniec");
        EXPECT_EQ(stany_.back(), "odblokowanie");
    }
}

// The checks stop in their order before anything is printed.
TEST_F(ParagonNagrywany, TheChecksBeforeTheReceiptStopInTheirOrder)
{
    // A whole number stands for midnight and the fraction for the time of day, so dzis + 0.2 and
    // dzis + 0.6 are the same date.
    const TDateTime dzis = EncodeDate(2026, 3, 10);
    struct Przypadek {
        const char* nazwa;
        KontrolaParagonu kontrola;
        std::vector<bool> odpowiedzi;
        std::string blad;   // "" none, "-" a silent stop
        std::vector<std::string> pytania;
        bool testWykonany;
    };
    auto k = [&](TDateTime rej, bool otwarta, int miesiac) {
        KontrolaParagonu x;
        x.DataRejestracji = rej;
        // The current time is later in the day than the registration. The second case, registered
        // at dzis + 0.2, gets past the date check to the printer's error, so whole days are
        // compared.
        x.Dzisiaj = dzis + 0.6;
        x.Rok = 2026;
        x.Miesiac = miesiac;
        x.DrukarkaOtwarta = otwarta;
        x.BladDrukarki = "Błędy opis portu drukarki";
        return x;
    };
    const std::string okres = JoinMessageLines({K::PozaOkresem1, K::PozaOkresem2, K::PozaOkresem3, K::PozaOkresem4});
    // Early cases also break the later conditions, which proves the order: the first has a wrong
    // date, a closed printer and another month, yet reports the date. The order is date, printer,
    // period question, completeness test, final question.
    const std::vector<Przypadek> przypadki{
        {"registered yesterday", k(dzis - 1, false, 2), {}, K::DataRejestracji, {}, false},
        {"printer not open", k(dzis + 0.2, false, 2), {}, "Drukarka niedostępna : Błędy opis portu drukarki", {},
         false},
        {"another period, No", k(dzis, true, 2), {false}, "-", {okres}, false},
        {"another period, Yes, then No", k(dzis, true, 2), {true, false}, "-", {okres, K::CzyWydrukowac}, true},
        {"the period, Yes", k(dzis, true, 3), {true}, "", {K::CzyWydrukowac}, true},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        auto pytania = std::make_shared<ScriptedInteraction>(c.odpowiedzi);
        // The previous interaction is kept and set back before the expectations, so the scripted
        // answers do not reach the next case.
        auto poprzednie = SetUserInteraction(pytania);
        bool test = false;
        KontrolaParagonu kontrola = c.kontrola;
        kontrola.TestKompletnosci = [&] { test = true; };
        std::string blad;
        try {
            // A stop without a message arrives as SilentAbort and is noted as "-", which tells it
            // apart from an error with a text and from a normal return, noted as empty.
            SprawdzPrzedParagonem(kontrola);
        } catch (const SilentAbort&) {
            blad = "-";
        } catch (const Error& e) {
            blad = e.what();
        }
        SetUserInteraction(poprzednie);
        EXPECT_EQ(blad, c.blad);
        EXPECT_EQ(pytania->questions, c.pytania);
        EXPECT_EQ(test, c.testWykonany);
    }
}

TEST_F(ParagonNagrywany, TheCompletenessTestsNoStopsBeforeTheLastQuestion)
{
    auto pytania = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    auto poprzednie = SetUserInteraction(pytania);
    KontrolaParagonu k;
    k.DataRejestracji = k.Dzisiaj = EncodeDate(2026, 3, 10);
    k.Rok = 2026;
    k.Miesiac = 3;
    k.DrukarkaOtwarta = true;
    k.TestKompletnosci = [] { throw SilentAbort(); };
    EXPECT_THROW(SprawdzPrzedParagonem(k), SilentAbort);
    SetUserInteraction(poprzednie);
    // A Yes was ready for the last question, but the list is empty: the completeness test ran
    // first and its abort passed through.
    EXPECT_EQ(pytania->questions, std::vector<std::string>{});
}

TEST_F(ParagonNagrywany, TheReceiptRefusesToStartInsideAWriteTransaction)
{
    FakturaParagonuModulu& f = Faktura();
    // The mark has to be committed before the header goes out, and inside an outer transaction it
    // could still be rolled back after printing. The refusal comes before the printer is opened,
    // so no call is recorded and no mark is written.
    EXPECT_THROW(system_->RunTransaction([&] { DrukParagonu(f, drukarka_, {}); }), Error);
    EXPECT_EQ(drukarka_.wywolania, std::vector<std::string>{});
    EXPECT_EQ(ParagonWBazie(), "-");
}

TEST_F(ParagonNagrywany, TheMarkIsWithdrawnToNoReceipt)
{
    ASSERT_TRUE(Drukuj());
    // 0 stands for no receipt and is stored as null, in the database and in the open dataset
    // alike, so the invoice looks as it did before printing.
    faktura_->ZapiszParagon(0);
    EXPECT_EQ(ParagonWBazie(), "-");
    EXPECT_TRUE(modul_->DokumentyKsiegowe.FieldByName("PARAGON").IsNull());
}

} // namespace
} // namespace qel::test
