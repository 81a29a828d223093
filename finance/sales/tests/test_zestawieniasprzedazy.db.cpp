// What the sales and purchase statements prepare, on a database made by the
// updater's scripts: the level checks, the registers of a kind and years
// with a fixed register missing from them, the document sums over the
// levels with their descriptions, the period text and the drill-down tag.
#include "support/BazaSprzedazy.h"

#include "QelDataSumDataSet.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "ZestawieniaSprzedazy.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// Three sales documents that differ in whom they name: 10 has a named firm, 11 a firm whose name
// is a single space, 12 a patient and no firm. The expected sums below depend on these rows, so a
// change here changes them too.
class Zestawienia : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        // The base goes first, because the inserts and the sales module below use what the base
        // class provides.
        BazaSprzedazy::SetUp();
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (1, 'Apteka Pod Lipą')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (2, ' ')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (3, 'Nowak', 'Anna', '80010100001')");
        Dokument(10, kSprzedaz, "F", "1");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = 1 WHERE KLUCZ = 10");
        // Amounts are net, VAT, gross. Two lines on one document let the sums tell lines from
        // documents: 100 + 10 = 110 net and 123 + 10.8 = 133.8 gross.
        Linia(10, 1, 100, 23, 123);
        Linia(10, 2, 10, 0.8, 10.8);
        Dokument(11, kSprzedaz, "F", "2");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = 2 WHERE KLUCZ = 11");
        Linia(11, 1, 50, 0, 50);
        Dokument(12, kSprzedaz, "F", "3");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET PACJENT = 3 WHERE KLUCZ = 12");
        Linia(12, 1, 20, 0, 20);
        KontekstSprzedazy k;
        k.Parametry = &parametry_;
        sprzedaz_ = std::make_unique<TdmSprzedazZakupy>(*system_, k);
    }
    // Opens the document list for 2026, sums it over the three levels and turns each result row
    // into "level1|level2|level3 lines net gross". An error from the level check passes through to
    // the caller.
    std::vector<std::string> Sumy(const std::string& p1, const std::string& p2, const std::string& p3)
    {
        TQelOpenDataObject o;
        o.SetState("ZESTAWIENIASPRZEDAZYZAKUPU");
        o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
        TQelClientDataSet& w = sprzedaz_->WykazDokumentow;
        // Written before the open, so that the flag is in place while the list is being read.
        w.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "SPRZEDAZZAKUPY", true);
        sprzedaz_->WykazDokumentowOtworz(o);
        TQelDataSumDataSet s;
        SumujDokumenty(w, s, p1, p2, p3, &parametry_);
        std::vector<std::string> out;
        for (s.First(); !s.Eof(); s.Next())
            out.push_back(s.FieldByName("Poziom1").AsString() + "|" + s.FieldByName("Poziom2").AsString() + "|" +
                          s.FieldByName("Poziom3").AsString() + " " + s.FieldByName("IloscPozycji").AsString() + " " +
                          s.FieldByName("SP_netto").AsString() + " " + s.FieldByName("SP_brutto").AsString());
        // Sorted as text, so the tests don't depend on the order of the summed rows. A dot sorts
        // before letters, which is why rows with "..." come first in the expected lists.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Gives the text of an Error, or an empty string when nothing was thrown. Any other exception
// passes through and fails the test.
std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST_F(Zestawienia, TheLevelChecks)
{
    struct Przypadek {
        const char *p1, *p2, *p3, *blad;
    };
    // The first two levels may be empty, even both at once, but the third is required. Only filled
    // levels count as repeated: two empty ones beside "Firma" pass, while "Firma" on levels one
    // and three is refused.
    const Przypadek przypadki[] = {
        {"", "", "Firma", ""},
        {"Definicja", "", "Firma", ""},
        {"Definicja", "Pacjent", "Firma", ""},
        {"Firma", "", "Firma", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"", "Firma", "Firma", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"Pacjent", "Pacjent", "Firma", "Opisy poziomów sumowania nie mogą się powtarzać"},
        {"Firma", "", "", "Brak opisu danych podstawowych"},
        {"", "", "", "Brak opisu danych podstawowych"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.p1) + "/" + p.p2 + "/" + p.p3);
        EXPECT_EQ(Blad([&] { SprawdzPoziomySumowania(p.p1, p.p2, p.p3); }), p.blad);
    }
    std::vector<std::string> opisy;
    // The comparison covers the order of the levels as well as their keys and texts. A key may
    // join two fields with a semicolon, as the year and month levels do.
    for (const PoziomSumowania& p : PoziomyDokumentow())
        opisy.push_back(p.Klucz + "=" + p.Opis);
    EXPECT_EQ(opisy, (std::vector<std::string>{"Firma=Firmy", "FR_Grupa=Grupa firm", "Pacjent=Osoba fizyczna",
                                               "Definicja=Rejestr dokumentów", "Zaklad_1=Jednostka organizacyjna",
                                               "Rok;Miesiac=Rok i miesiąc", "VATRok;VATMiesiac=Rok i miesiąc VAT",
                                               "Cennik=Cennik", "PozycjaCennika=Pozycja cennika",
                                               "VATTyp=Rozliczenie VAT", "TypPlatnosci=Sposób płatności"}));
}

TEST_F(Zestawienia, TheRegistersOfAKindAndYears)
{
    // Key 1 now stands in two years under two names. Asked for 2025 to 2026 it comes back once as
    // "Dawna"; asked for 2026 alone it is "Rejestr FV".
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2025, 'F', 'FV', 'Dawna')");
    // By name: a key once, with the name of its first row.
    EXPECT_EQ(RejestryZestawienia("F", 2025, 2026, 0),
              (std::vector<std::string>{"1=Dawna", "6=Rejestr FVW", "4=Rejestr FZL"}));
    EXPECT_EQ(RejestryZestawienia("F", 2026, 2026, 0),
              (std::vector<std::string>{"1=Rejestr FV", "6=Rejestr FVW", "4=Rejestr FZL"}));
    EXPECT_EQ(RejestryZestawienia("Z", 2026, 2026, 77),
              (std::vector<std::string>{"2=Rejestr FZ", "5=Rejestr FZW", "77=???"}));
    EXPECT_EQ(RejestryZestawienia("R", 2026, 2026, 3), (std::vector<std::string>{"3=Rejestr RS"}));
    EXPECT_EQ(TypRodzajuZestawienia(0) + TypRodzajuZestawienia(1) + TypRodzajuZestawienia(2), "FZR");
}

TEST_F(Zestawienia, TheDocumentSumsOverTheLevels)
{
    // Groups follow the firm's key, not the text shown: the blank-named firm and the document
    // without a firm both print "...", yet stay two rows, of 50 and 20.
    EXPECT_EQ(Sumy("", "", "Firma"), (std::vector<std::string>{"...|...|... 1 20 20", "...|...|... 1 50 50",
                                                               "...|...|Apteka Pod Lipą 2 110 133.8"}));
    // Documents 10 and 11 name no patient, so they share one row: 2 + 1 lines, 110 + 50 = 160 net
    // and 133.8 + 50 = 183.8 gross.
    EXPECT_EQ(Sumy("Rok;Miesiac", "Definicja", "Pacjent"),
              (std::vector<std::string>{"Miesiąc rejestracji : 2026 03|Rejestr FV|... 3 160 183.8",
                                        "Miesiąc rejestracji : 2026 03|Rejestr FV|Nowak Anna (Pesel 80010100001) 1 "
                                        "20 20"}));
    EXPECT_EQ(Blad([&] { Sumy("Firma", "", "Firma"); }), "Opisy poziomów sumowania nie mogą się powtarzać");
}

TEST_F(Zestawienia, ThePeriodTextAndTheDrillDownTag)
{
    EXPECT_EQ(OkresZestawienia(EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31), "dd.mm.yyyy"),
              "01.03.2026  -  31.03.2026");
    const auto z = CzytajZnacznikDokumentu("10;1;F;2026;3");
    // Stops the test here if the tag was not read, since the lines below dereference the result.
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(std::to_string(z->Dokument) + " " + std::to_string(z->Definicja) + " " + z->Typ + " " +
                  std::to_string(z->Rok) + " " + std::to_string(z->Miesiac),
              "10 1 F 2026 3");
    // A tag needs exactly five parts, and its numbers must be numbers to the last character: "3a"
    // is refused rather than read as 3.
    for (const char* zly : {"", "10;1;F;2026", "x;1;F;2026;3", "10;1;F;2026;3;4", "10;1;F;2026;3a"})
        EXPECT_FALSE(CzytajZnacznikDokumentu(zly).has_value()) << zly;
}
