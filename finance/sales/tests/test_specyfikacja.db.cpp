// The invoice lines of a document on a database made by the updater's
// scripts: line numbers, new lines with the document's defaults, the line
// rules through the dataset events with the post, the audit columns and
// the CALCULATE keys, the checks that keep a line in edit, the NFZ edit
// question, renumbering and the reconciliation of the header's totals.
#include "support/BazaSprzedazy.h"

#include "QelErrors.h"
#include "UpdaterCore.h"
#include "QelNumbers.h"
#include "QelText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

using namespace qel;
using namespace qel::test;

namespace {

// Fixture for work on a document's lines. A test fills the tables with Dokument, Linia or Exec,
// opens the module with Otworz, edits through S() and, where storage matters, reads the tables
// back with a separate query, so that a value held just in the edit buffer cannot pass for a
// stored one.
class Specyfikacja : public BazaSprzedazy {
protected:
    // The stored lines: LP, net, VAT, gross.
    std::vector<std::string> Linie(int dokument)
    {
        // A dataset apart from the one behind S(), so the result shows what the table holds and
        // not a line still being typed. Lines with equal LP come back in no fixed order, so a test
        // with such duplicates has to give them equal amounts, as LineNumbers does.
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT LP, NETTO, VAT, BRUTTO FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP", {},
                       {Variant(dokument)});
        std::vector<std::string> out;
        for (q.First(); !q.Eof(); q.Next())
            out.push_back(q.Fields(0).AsString() + "|" + FieldDecimal(q, "NETTO").ToString() + "|" +
                          FieldDecimal(q, "VAT").ToString() + "|" + FieldDecimal(q, "BRUTTO").ToString());
        return out;
    }
};

} // namespace

TEST_F(Specyfikacja, LineNumbers)
{
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = Otworz(kSprzedaz, 10);
    EXPECT_EQ(m.BiezaceLpSpecyfikacji(10), 1);
    // Zero or a negative number asks for the one after the highest; a positive number is taken as
    // given, even when it repeats. So 0 and -5 give 1 and 2, 7 is stored twice, and the last 0
    // gives 8 while the gap from 3 to 6 stays open.
    struct {
        int lp;
        int numer;
    } const przypadki[] = {{0, 1}, {-5, 2}, {7, 7}, {7, 7}, {0, 8}};
    for (const auto& p : przypadki) {
        m.NowaPozSpecyfikacji(p.lp, false);
        EXPECT_EQ(FieldInt(S(), "LP"), p.numer);
        m.SpecyfikacjaFakturyZapisz();
    }
    EXPECT_EQ(Linie(10), (std::vector<std::string>{"1|0.00|0.00|0.00", "2|0.00|0.00|0.00", "7|0.00|0.00|0.00",
                                                   "7|0.00|0.00|0.00", "8|0.00|0.00|0.00"}));
    // The current line deleted, then the lines closed.
    S().First();
    // The delete works on the current line, hence First() before it. It does not close the gap:
    // the rest keep 2, 7, 7 and 8 until PrzenumerowanieSpecyfikacji is called.
    m.SpecyfikacjaFakturyUsun();
    EXPECT_EQ(Linie(10), (std::vector<std::string>{"2|0.00|0.00|0.00", "7|0.00|0.00|0.00", "7|0.00|0.00|0.00",
                                                   "8|0.00|0.00|0.00"}));
    m.SpecyfikacjaFakturyWyczysc();
    EXPECT_FALSE(S().Active());
}

TEST_F(Specyfikacja, ANewLineTakesTheDocumentsDefaults)
{
    Dokument(10, kSprzedaz, "F", "1");
    // Just document 10 gets a VAT year, a unit and a second classification. The empty places in
    // the other two rows show that a new line copies these from its header and does not make up a
    // value.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET ROKVAT = 2026, ZAKLAD = 4, KLASYFIKACJA2 = 9 WHERE KLUCZ = 10");
    Dokument(11, kZakup, "Z", "1");
    Dokument(12, kRejestr, "R", "1");
    // The expected text follows the field list in the loop below. For document 10 it reads
    // DOKUMENT 10, LP 1, ROK 2026, MIESIAC 3, ROKVAT 2026, ZAKLAD 4, TYPCENY N, KLASYFIKACJA2 9
    // between two empty ones, DO_FRY T, VATTYP P, DLAURZEDU FP. The last differs by register: the
    // purchase gives ZP, the other two FP.
    struct {
        int definicja, dokument;
        std::string oczekiwane;
    } const przypadki[] = {{kSprzedaz, 10, "10|1|2026|3|2026|4|N||9||T|P|FP|"},
                           {kZakup, 11, "11|1|2026|3|||N||||T|P|ZP|"},
                           {kRejestr, 12, "12|1|2026|3|||N||||T|P|FP|"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dokument);
        auto& m = Otworz(p.definicja, p.dokument);
        m.NowaPozSpecyfikacji(0, false);
        std::string out;
        // The values are trimmed so that the padding of fixed-length columns does not count.
        // PODMIOT_FINANSOWY comes last and is 0 for each document, which is why its "0|" is
        // appended in the comparison and not repeated in the table.
        for (const char* f : {"DOKUMENT", "LP", "ROK", "MIESIAC", "ROKVAT", "ZAKLAD", "TYPCENY", "KLASYFIKACJA1",
                              "KLASYFIKACJA2", "KLASYFIKACJA3", "DO_FRY", "VATTYP", "DLAURZEDU", "PODMIOT_FINANSOWY"})
            out += Trim(S().FieldByName(f).AsString()) + "|";
        EXPECT_EQ(out, p.oczekiwane + "0|");
        // The line is dropped unsaved, so the defaults are read from the buffer of a new line and
        // nothing is left behind for the next case.
        m.SpecyfikacjaFakturyAnuluj();
    }
}

TEST_F(Specyfikacja, TheLineRulesRunThroughTheEvents)
{
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = Otworz(kSprzedaz, 10);
    // The keys are read straight after Otworz, before a line is started: the line rules find the
    // header's year and the NFZ period there instead of querying the header again.
    const TQelParamList& stan = S().GetQelDataSetCustomState();
    EXPECT_EQ(stan.ReadAsInteger("CALCULATE", "ROKDOKUMENTU"), 2026);
    EXPECT_EQ(stan.ReadAsInteger("CALCULATE", "ROKNFZ"), 2026);
    EXPECT_EQ(stan.ReadAsInteger("CALCULATE", "MIESIACNFZ"), 3);
    // Typed in order: net 10 x 3 at 23 %, then the VAT type 8 %, then a
    // discount of 10, then a refused discount of 120.
    m.NowaPozSpecyfikacji(0, false);
    // Each assignment fires the field's event and recomputes the line, so the order of typing is
    // part of the case. The rate has to be there before the price for the first check to see VAT:
    // 3 x 10 = 30.00, 23 % of it is 6.90, gross 36.90.
    S().FieldByName("TYPVAT").SetAsString("A");
    S().FieldByName("ILOSC").SetAsFloat(3);
    S().FieldByName("CENA").SetAsFloat(10);
    // Price with four places, amounts with two. It reads the dataset at the time of the call, so
    // the same lambda serves after each step.
    auto kwoty = [this] {
        return FieldDecimal(S(), "CENA", 4).ToString() + "|" + FieldDecimal(S(), "NETTO").ToString() + "|" +
               FieldDecimal(S(), "VAT").ToString() + "|" + FieldDecimal(S(), "BRUTTO").ToString();
    };
    EXPECT_EQ(kwoty(), "10.0000|30.00|6.90|36.90");
    EXPECT_EQ(FieldNumber(S(), "VatProcent"), 23);
    // A new VAT type leaves price and net alone and recomputes the rest: 8 % of 30.00 is 2.40,
    // gross 32.40.
    S().FieldByName("TYPVAT").SetAsString("B");
    EXPECT_EQ(kwoty(), "10.0000|30.00|2.40|32.40");
    // The discount goes into the price itself and from there into the amounts: 10 less 10 % is
    // 9.0000, times 3 is 27.00, VAT at 8 % is 2.16, gross 29.16.
    S().FieldByName("BONIFIKATA").SetAsFloat(10);
    EXPECT_EQ(kwoty(), "9.0000|27.00|2.16|29.16");
    // The range is enforced at the assignment, not at the post. The refused 120 must leave no
    // trace: the field goes back to 10 and the amounts still belong to that 10.
    EXPECT_EQ(Raised([&] { S().FieldByName("BONIFIKATA").SetAsFloat(120); }),
              "Bonifikata musi mieścić się w zakresie 0 - 100");
    EXPECT_EQ(FieldNumber(S(), "BONIFIKATA"), 10);
    EXPECT_EQ(kwoty(), "9.0000|27.00|2.16|29.16");
    m.SpecyfikacjaFakturyZapisz();
    // Saving a line goes straight on to a new one, so the dataset is in insert again. That next
    // line is not stored yet, as the single row from Linie shows.
    EXPECT_EQ(m.SpecyfikacjaState(), TDataSetState::dsInsert);
    EXPECT_EQ(Linie(10), (std::vector<std::string>{"1|27.00|2.16|29.16"}));
    // The test does not fill UTWORZYL; the save puts the current user there.
    EXPECT_EQ(Wartosc("SELECT UTWORZYL FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 10").AsInteger(), kUzytkownik);
    // The guards are clear again.
    EXPECT_EQ(m.Straze(), TStrazeSpecyfikacji{});
}

TEST_F(Specyfikacja, TheTableOfCasesThroughTheEvents)
{
    Dokument(10, kSprzedaz, "F", "1");
    Dokument(11, kWalutowa, "Z", "1");
    Dokument(12, kSprzedazWalutowa, "F", "1");
    // The rate makes the currency cases traceable: a price of 10 in the currency becomes 45.0000
    // in the document's own money.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET WLT_KURS = 4.5 WHERE KLUCZ IN (11, 12)");
    struct Przypadek {
        const char* nazwa;
        int definicja, dokument;
        // A list of pairs and not a map, because the order of typing counts and a field may come
        // twice, as BONIFIKATA does in the last case.
        std::vector<std::pair<const char*, Variant>> wpisy;
        std::string oczekiwane;   // CENA|NETTO|VAT|BRUTTO|WLT_NETTO|OPIS after the save
    };
    // How some of the amounts arise. GrossPrice: with price type B the price includes VAT, so
    // 12.30 / 1.23 = 10.00. NetTyped: 100 / 3 gives the price 33.33, but the typed net stays
    // 100.00 and is not recomputed to 99.99. NfzWeight: 1.5 x 2 x 2.333 = 6.999, rounded to 7.00.
    // CurrencyPurchase: 2 x 10 = 20.00 in the currency, 90.00 at the rate 4.5. Packages: 10 stock
    // units at 5 to a package are 2 invoice units, so 4.00.
    const std::vector<Przypadek> przypadki = {
        {"GrossPrice", kSprzedaz, 10, {{"TYPVAT", Variant("A")}, {"TYPCENY", Variant("B")}, {"ILOSC", Variant(1.0)}, {"CENA", Variant(12.3)}},
         "12.3000|10.00|2.30|12.30|0.00|"},
        {"NetTyped", kSprzedaz, 10, {{"TYPVAT", Variant("A")}, {"ILOSC", Variant(3.0)}, {"NETTO", Variant(100.0)}},
         "33.3300|100.00|23.00|123.00|0.00|"},
        {"NfzWeight", kSprzedaz, 10, {{"WAGA_NFZ", Variant(1.5)}, {"ILOSC", Variant(2.0)}, {"CENA", Variant(2.333)}},
         "2.3330|7.00|0.00|7.00|0.00|"},
        {"CurrencyPurchase", kWalutowa, 11, {{"ILOSC", Variant(2.0)}, {"WLT_CENA", Variant(10.0)}},
         "45.0000|90.00|0.00|90.00|20.00|"},
        {"Customs", kWalutowa, 11, {{"CENNIK", Variant(-11)}}, "0.0000|0.00|0.00|0.00|0.00|Cło"},
        {"Packages", kSprzedaz, 10, {{"ILOSC_W_OPAK", Variant(5.0)}, {"CENA", Variant(2.0)}, {"ILOSC_EWID", Variant(10.0)}},
         "2.0000|4.00|0.00|4.00|0.00|"},
        {"CurrencySale", kSprzedazWalutowa, 12, {{"ILOSC", Variant(2.0)}, {"WLT_CENA", Variant(10.0)}},
         "45.0000|90.00|0.00|90.00|20.00|"},
        {"DiscountThereAndBack", kSprzedaz, 10,
         {{"ILOSC", Variant(1.0)}, {"CENA", Variant(100.0)}, {"BONIFIKATA", Variant(10.0)}, {"BONIFIKATA", Variant(0.0)}},
         "100.0000|100.00|0.00|100.00|0.00|"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The module is opened anew for each case, but the rows share documents, so the lines of
        // earlier cases stay in the table.
        auto& m = Otworz(p.definicja, p.dokument);
        m.NowaPozSpecyfikacji(0, false);
        for (const auto& [pole, w] : p.wpisy)
            S().FieldByName(pole).SetValue(w);
        m.SpecyfikacjaFakturyZapisz();
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        // Descending LP puts the line just saved first, since a new line gets the number after the
        // highest. Without it a later case on document 10 would read the line of an earlier one.
        q.QuickExecSQL("SELECT * FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? ORDER BY LP DESC", {},
                       {Variant(p.dokument)});
        EXPECT_EQ(FieldDecimal(q, "CENA", 4).ToString() + "|" + FieldDecimal(q, "NETTO").ToString() + "|" +
                      FieldDecimal(q, "VAT").ToString() + "|" + FieldDecimal(q, "BRUTTO").ToString() + "|" +
                      FieldDecimal(q, "WLT_NETTO").ToString() + "|" + TrimmedText(q, "OPIS"),
                  p.oczekiwane);
        EXPECT_EQ(m.Straze(), TStrazeSpecyfikacji{});
    }
    // Invoice units to stock units; a discount away from a full one goes
    // back to it silently.
    auto& m = Otworz(kSprzedaz, 10);
    m.NowaPozSpecyfikacji(0, false);
    // The opposite way to the Packages case: 3 invoice units of 5 give 15 stock units.
    S().FieldByName("ILOSC_W_OPAK").SetAsFloat(5);
    S().FieldByName("ILOSC").SetAsFloat(3);
    EXPECT_EQ(FieldNumber(S(), "ILOSC_EWID"), 15);
    S().FieldByName("CENA").SetAsFloat(8);
    // At 100 % the price itself becomes 0.0000. A price of 90 at 10 % can be worked back to 100,
    // as DiscountThereAndBack does, but from 0 there is no way back to the 8 that was typed.
    S().FieldByName("BONIFIKATA").SetAsFloat(100);
    EXPECT_EQ(FieldDecimal(S(), "CENA", 4).ToString() + "|" + FieldDecimal(S(), "NETTO").ToString(), "0.0000|0.00");
    // SilentAbort carries no message for the user, unlike the refusal of 120 above. The field has
    // to show 100 again afterwards.
    EXPECT_THROW(S().FieldByName("BONIFIKATA").SetAsFloat(20), SilentAbort);
    EXPECT_EQ(FieldNumber(S(), "BONIFIKATA"), 100);
    // No save lies between the exception and this check, so the guards must have been released on
    // the way out of the event itself.
    EXPECT_EQ(m.Straze(), TStrazeSpecyfikacji{});
    m.SpecyfikacjaFakturyAnuluj();
}

TEST_F(Specyfikacja, TheUpgradeKeepsTheLinesAndRunsTwice)
{
    // A line as the NFZ invoice generator wrote it before.
    Dokument(10, kSprzedaz, "F", "1");
    // The text names extra columns for the insert and the list gives their values in the same
    // order, here seven of each. The amounts fit together: 1.5 x 2.5 x 3.3333 is 12.50 after
    // rounding.
    Linia(10, 1, 12.5, 0, 12.5, 0, ", PRODUKT_UMOWY, WYROZNIK_NFZ, AUTOMAT, WAGA_NFZ, ILOSC, CENA, DOPLATA_PACJ",
          {Variant(501), Variant(1), Variant("T"), Variant(1.5), Variant(2.5), Variant(3.3333), Variant(1.25)});
    // Opened as binary so that the script reaches the runner byte for byte, with no line ends
    // translated. The ASSERT below stops the test when the file is not there, as an empty script
    // would otherwise be run.
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/programs/odnowca/sql/B17_85_86.sql", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second pass meets tables the first has already changed; it must neither raise nor alter
    // the stored line.
    for (int i = 0; i < 2; ++i)
        RunScriptText(db_->Db(), "B17_85_86.sql", sql);
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    q.QuickExecSQL("SELECT * FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 10");
    std::string linia;
    for (const char* f : {"LP", "PRODUKT_UMOWY", "WYROZNIK_NFZ", "AUTOMAT", "WAGA_NFZ", "ILOSC", "CENA", "NETTO",
                          "DOPLATA_PACJ"})
        linia += Trim(q.FieldByName(f).AsString()) + "|";
    EXPECT_EQ(linia, "1|501|1|T|1.5|2.5|3.3333|12.50|1.25|");
    q.Close();
    // Every column of a line and of the header the module reads.
    q.QuickExecSQL("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                   "WHERE RDB$RELATION_NAME IN ('SPECYFIKACJAFAKTURY', 'DOKUMENTYKSIEGOWE')");
    // Kept as TABLE.COLUMN, because names such as ROKVAT and DANE are expected in both tables and
    // one must not stand in for the other.
    std::set<std::string> kolumny;
    for (q.First(); !q.Eof(); q.Next())
        kolumny.insert(q.Fields(0).AsString());
    q.Close();
    // Missing names are collected and compared once at the end, so a failure lists them together
    // instead of stopping at the first.
    std::vector<std::string> brak;
    for (const char* k :
         {"DOKUMENT", "LP", "ROK", "MIESIAC", "LPORYGINALU", "CENNIK", "POZYCJACENNIKA", "ILOSC", "JM", "ROKVAT",
          "TYPVAT", "DLAURZEDU", "WIERSZVAT7", "WNT", "CENA", "BONIFIKATA", "NETTO", "VAT", "BRUTTO", "DANE",
          "UTWORZYL", "ZMIENIAL", "UTWORZONO", "ZMIENIANO", "TYPCENY", "SWW", "WMAGAZYNIE", "OBROTYMAGAZYNU",
          "POZYCJAOBROTU", "ZDJETOZESTANU", "ILOSC_W_OPAK", "ILOSC_EWID", "JM_EWID", "WLT_CENA", "WLT_NETTO",
          "NARZUTY", "DO_FRY", "VATTYP", "PRODUKT", "FRA_ZAL", "LP_ZAL", "PODMIOT_FINANSOWY", "OPIS", "VAT_KOSZTY",
          "PROCEDURA", "ZAKLAD", "AUTOMAT", "PRODUKT_UMOWY", "KAPITACJA_NFZ", "DOPLATA_PACJ", "SWIADCZENIE",
          "WAGA_NFZ", "WYROZNIK_NFZ", "KLASYFIKACJA1", "KLASYFIKACJA2", "KLASYFIKACJA3", "EROZLICZENIE", "EZAPLATA",
          "KODGRUPY", "FRASPLITPAYMENT", "TERMINPLAT", "DATAZAPLATY"})
        if (!kolumny.count(std::string("SPECYFIKACJAFAKTURY.") + k))
            brak.push_back(k);
    for (const char* k : {"VATKOREKTA", "ROKVAT", "UC_SAD", "UC_PODSTAWA_VAT", "UC_VAT", "ZAPLATA", "WLT_KRAJ",
                          "WLT_KURS", "WLT_RAZEM", "WLT_PLN", "FRASPLITPAYMENT", "PARAGON", "PODMIOT_FINANSOWY", "DANE"})
        if (!kolumny.count(std::string("DOKUMENTYKSIEGOWE.") + k))
            brak.push_back(k);
    EXPECT_EQ(brak, std::vector<std::string>{});
    // The lines' index, not unique.
    EXPECT_EQ(Wartosc("SELECT COALESCE(I.RDB$UNIQUE_FLAG, 0) || ':' || LIST(TRIM(S.RDB$FIELD_NAME), ',') "
                      "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                      "WHERE I.RDB$INDEX_NAME = 'SPECYFIKACJAFAKTURY_DOK_LP' GROUP BY I.RDB$UNIQUE_FLAG")
                  .AsString(),
              "0:DOKUMENT,LP");
}

TEST_F(Specyfikacja, VatCostPartOnAPurchaseSave)
{
    Dokument(11, kZakup, "Z", "1");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET VATKOSZTOWY = 50 WHERE KLUCZ = 11");
    // Half of the document's VAT counts as cost. The line's VAT is 23.00: type P takes that share,
    // 11.50; type N takes the whole; an empty type takes nothing. The empty type has to be
    // assigned, since a new line starts with P.
    struct {
        const char* vatTyp;
        const char* koszty;
    } const przypadki[] = {{"P", "11.50"}, {"N", "23.00"}, {"", "0.00"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.vatTyp);
        auto& m = Otworz(kZakup, 11);
        m.NowaPozSpecyfikacji(0, false);
        S().FieldByName("VATTYP").SetAsString(p.vatTyp);
        S().FieldByName("TYPVAT").SetAsString("A");
        S().FieldByName("NETTO").SetAsFloat(100);
        m.SpecyfikacjaFakturyZapisz();
        EXPECT_EQ(Wartosc("SELECT VAT_KOSZTY FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 11 ORDER BY LP DESC ROWS 1")
                      .AsDecimal(2)
                      .ToString(),
                  p.koszty);
    }
}

TEST_F(Specyfikacja, ARefusedLineStaysInEditWithWhatWasTyped)
{
    Dokument(10, kSprzedaz, "F", "1");
    auto& m = Otworz(kSprzedaz, 10);
    // The answers are those given to questions asked during the save. ZeroStock is the one case
    // with an answer: a "no" to keeping the zero quantity turns the question into the refusal
    // "Brak ilości".
    struct {
        const char* nazwa;
        std::vector<std::pair<const char*, Variant>> wpisy;
        std::vector<bool> odpowiedzi;
        const char* blad;
    } const przypadki[] = {
        {"NegativeOriginal", {{"LPORYGINALU", Variant(-2)}, {"NETTO", Variant(5.0)}}, {}, "Pozycja oryginału nie może być ujemna"},
        {"NegativeStock", {{"ZDJETOZESTANU", Variant("T")}, {"ILOSC", Variant(-1.0)}}, {}, "Ujemna ilość"},
        {"ZeroStock", {{"ZDJETOZESTANU", Variant("T")}, {"ILOSC", Variant(0.0)}}, {false}, "Brak ilości"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // A fresh script for each case, so answers and recorded questions do not carry over. After
        // the loop odpowiedzi_ is still that of ZeroStock, which is why a single question is
        // expected there.
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(p.odpowiedzi);
        SetUserInteraction(odpowiedzi_);
        m.NowaPozSpecyfikacji(0, false);
        for (const auto& [pole, w] : p.wpisy)
            S().FieldByName(pole).SetValue(w);
        EXPECT_EQ(Raised([&] { m.SpecyfikacjaFakturyZapisz(); }), p.blad);
        EXPECT_EQ(S().State(), TDataSetState::dsInsert);
        // Numbers are compared as floating point, because the table holds -2 as an integer and the
        // others as doubles; text is compared as text.
        for (const auto& [pole, w] : p.wpisy)
            EXPECT_EQ(w.Kind() == VariantKind::Text ? Variant(S().FieldByName(pole).AsString())
                                                    : Variant(S().FieldByName(pole).AsFloat()),
                      w.Kind() == VariantKind::Text ? w : Variant(w.AsFloat()))
                << pole;
        EXPECT_EQ(Linie(10), std::vector<std::string>{});
        // The refused line is still in insert, so it must be cancelled before the next case can
        // start with an empty one.
        m.SpecyfikacjaFakturyAnuluj();
    }
    EXPECT_EQ(odpowiedzi_->questions, (std::vector<std::string>{"Zerowa ilość, czy tak ma pozostać ?"}));
}

TEST_F(Specyfikacja, AnNfzLineAsksBeforeAnEdit)
{
    Dokument(10, kSprzedaz, "F", "1");
    Linia(10, 1, 5, 0, 5, 0, ", AUTOMAT", {Variant("T")});
    auto& m = Otworz(kSprzedaz, 10);
    // The question is asked as the edit begins. Without a "yes" the edit ends in a silent abort,
    // which Raised reports as "(abort)", and the dataset stays in browse.
    EXPECT_EQ(Raised([&] { S().Edit(); }), "(abort)");
    EXPECT_EQ(S().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(odpowiedzi_->questions,
              (std::vector<std::string>{"UWAGA\n\rTo jest faktura utwozona automatcznie dla NFZ\n\rCzy na pewno ją poprawiać ?"}));
    // While NFZ lines are being created by the program the question is skipped: the count of
    // questions stays at 1 from the first attempt.
    m.SetTworzenieSpecyfikacjiNFZ(true);
    S().Edit();
    EXPECT_EQ(S().State(), TDataSetState::dsEdit);
    EXPECT_EQ(odpowiedzi_->questions.size(), 1u);
    // In edit the module's own record of the line agrees with the dataset. Rescaled(2) gives both
    // texts the same number of places.
    EXPECT_EQ(FieldDecimal(S(), "NETTO").ToString(), m.RekordSpecyfikacji().Netto.Rescaled(2).ToString());
    m.SpecyfikacjaFakturyAnuluj();
}

TEST_F(Specyfikacja, RenumberingWritesOnlyTheLinesThatMove)
{
    Dokument(10, kSprzedaz, "F", "1");
    for (int lp : {1, 3, 4})
        Linia(10, lp, lp, 0, lp);
    Exec("UPDATE SPECYFIKACJAFAKTURY SET ZMIENIAL = 99, ZMIENIANO = '2025-01-01' WHERE DOKUMENT = 10");
    Linia(10, 9, 1, 0, 1, 0, ", AUTOMAT", {Variant("T")});
    auto& m = Otworz(kSprzedaz, 10);
    m.PrzenumerowanieSpecyfikacji();
    EXPECT_EQ(Linie(10), (std::vector<std::string>{"1|1.00|0.00|1.00", "2|3.00|0.00|3.00", "3|4.00|0.00|4.00",
                                                   "4|1.00|0.00|1.00"}));
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 10 AND ZMIENIAL = 99 AND "
                      "ZMIENIANO = '2025-01-01'")
                  .AsInteger(),
              3);
    // No question for the NFZ line, and the audit setting is back.
    EXPECT_TRUE(odpowiedzi_->questions.empty());
    // Renumbering has to restore both settings it works under: later edits would otherwise go
    // without audit data, or the bound controls would stay frozen.
    EXPECT_TRUE(S().SaveUserDataOnChanges);
    EXPECT_FALSE(S().ControlsDisabled());
}

TEST_F(Specyfikacja, ReconciliationOfTheHeadersTotals)
{
    // The sums are 0.10 + 0.20 + 0.04 = 0.34 net, 0.02 + 0.05 + 0.01 = 0.08 VAT and 0.42 gross.
    // Fractions like these are inexact in binary, so the totals are compared as decimals.
    Dokument(10, kSprzedaz, "F", "1");
    Linia(10, 1, 0.10, 0.02, 0.12);
    Linia(10, 2, 0.20, 0.05, 0.25);
    Linia(10, 3, 0.04, 0.01, 0.05);
    Dokument(11, kSprzedaz, "F", "2");
    // Stale totals on a document without lines: they must become zeros, neither staying as they
    // are nor turning into an error.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET NETTO = 5, VAT = 1, RAZEM = 6 WHERE KLUCZ = 11");
    struct {
        int dokument;
        const char* sumy;
    } const przypadki[] = {{10, "0.34|0.08|0.42"}, {11, "0.00|0.00|0.00"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dokument);
        auto& m = Otworz(kSprzedaz, p.dokument);
        m.UzgodnienieKwotDokumentu();
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.QuickExecSQL("SELECT NETTO, VAT, RAZEM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {}, {Variant(p.dokument)});
        EXPECT_EQ(FieldDecimal(q, "NETTO").ToString() + "|" + FieldDecimal(q, "VAT").ToString() + "|" +
                      FieldDecimal(q, "RAZEM").ToString(),
                  p.sumy);
        EXPECT_FALSE(S().ControlsDisabled());
    }
}

TEST_F(Specyfikacja, CorrectionAndPrepaymentTexts)
{
    Dokument(10, kSprzedaz, "F", "1");
    Linia(10, 1, 10, 0, 10);
    Linia(10, 2, 10, 0, 10);
    Dokument(20, kSprzedaz, "F", "2", {}, 10);
    Exec("UPDATE DOKUMENTYKSIEGOWE SET VATKOREKTA = 'T' WHERE KLUCZ = 20");
    Linia(20, 1, 10, 0, 10, 1);
    Linia(20, 2, 8, 0, 8);
    Dokument(30, kZaliczka, "F", "3");
    Linia(30, 1, 100, 0, 100);
    Linia(30, 2, 100, 0, 100, 0, ", CENNIK", {Variant(-1)});
    Dokument(31, kSprzedaz, "F", "4");
    Linia(31, 1, -50, 0, -50, 0, ", FRA_ZAL, LP_ZAL", {Variant(30), Variant(1)});
    Dokument(32, kSprzedaz, "F", "5");
    Linia(32, 1, -20, 0, -20, 0, ", FRA_ZAL, LP_ZAL", {Variant(30), Variant(1)});
    // SP_brutto carries the sign for the printout: a restated original line stored as 10 shows
    // -10, while the corrected line shows its 8 unchanged. The original also names the correction,
    // but just on the line that was restated.
    struct {
        int definicja, dokument;
        std::vector<std::string> teksty;   // OpisKorekty|KomentarzKorekty|SP_brutto by line
    } const przypadki[] = {
        {kSprzedaz, 10, {"Korekta w 2/F/FV/3/2026|Powinno być|10",
                         "|Powinno być|10"}},
        {kSprzedaz, 20, {"Pozycja 1 oryginału|W oryginale było|-10", "|Powinno być|8"}},
        {kZaliczka, 30,
         {"Rozliczono 70,00 zł|Towary/usługi, na które wystawiana jest faktura zaliczkowa|100",
          "|Przedpłaty na wymienione towary/usługi|100"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dokument);
        Otworz(p.definicja, p.dokument);
        std::vector<std::string> teksty;
        for (S().First(); !S().Eof(); S().Next())
            teksty.push_back(S().FieldByName("OpisKorekty").AsString() + "|" +
                             S().FieldByName("KomentarzKorekty").AsString() + "|" +
                             FloatToText(FieldNumber(S(), "SP_brutto")));
        EXPECT_EQ(teksty, p.teksty);
    }
}

TEST_F(Specyfikacja, NamesOfWhatIsSold)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (4, 'Przychodnia', 'POZ')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, IDENT, NAZWA, TYPCENY, ZAKLAD) VALUES (2, 'O', 'OGL', 'Ogólny', 'B', 4)");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, NAZWA, CENA, IDENT) VALUES (6, 2, 'U', 'Porada', 10, 'P1')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (7, 'Iniekcja')");
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SYMBOL) VALUES (8, 'S', 'Lek', 'L', 'LEK-1')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT) VALUES (9, 8, 'Apap', 'Polfa')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (10, 8, 'Bez producenta')");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, SERIA, DATA_WAZNOSCI) VALUES (11, 4, 9, 'S-1', '2027-05-31')");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, ILOSC, "
         "WARTOSC, ORYGWARTOSC) VALUES (12, 1, 1, '-', 11, 8, 3, 30.5, 10)");
    Dokument(10, kSprzedaz, "F", "1");
    // Each line says in a different way what was sold: a price list item, a procedure, goods from
    // stock, a product alone, and the prepayment code -1 in place of a price list.
    Linia(10, 1, 10, 0, 10, 0, ", ZAKLAD, CENNIK, POZYCJACENNIKA", {Variant(4), Variant(2), Variant(6)});
    Linia(10, 2, 10, 0, 10, 0, ", PROCEDURA", {Variant(7)});
    Linia(10, 3, 10, 0, 10, 0, ", WMAGAZYNIE, POZYCJAOBROTU, ILOSC", {Variant(11), Variant(12), Variant(4.0)});
    Linia(10, 4, 10, 0, 10, 0, ", PRODUKT", {Variant(10)});
    Linia(10, 5, 10, 0, 10, 0, ", CENNIK", {Variant(-1)});
    Otworz(kSprzedaz, 10);
    std::vector<std::string> opisy;
    for (S().First(); !S().Eof(); S().Next()) {
        std::string r;
        for (const char* f : {"OpisZakladu", "IdentPozCennika", "NazwaPozCennika", "Nazwa_Handlowa", "Producent",
                              "SymbolProduktu", "Material", "Magazyn", "Seria", "Data_waznosci", "WartoscWZ",
                              "Cena_ewid_opak"})
            r += S().FieldByName(f).AsString() + "|";
        opisy.push_back(r);
    }
    EXPECT_EQ(opisy, (std::vector<std::string>{"Przychodnia|P1|Porada||||||||||",
                                               "||Iniekcja||||||||||",
                                               "||Apap, Polfa|Apap|Polfa|LEK-1|8|4|S-1|2027-05-31|20.5|5.125|",
                                               "||Bez producenta|Bez producenta||LEK-1|8||||||",
                                               "||Przedpłata||||||||||"}));
    // Choosing a price list empties what was sold and takes its price type
    // and unit.
    auto& m = *sprzedaz_;
    S().First();
    S().Next();
    S().Edit();
    S().FieldByName("CENNIK").SetAsInteger(2);
    EXPECT_EQ(TrimmedText(S(), "TYPCENY") + "|" + S().FieldByName("PROCEDURA").AsString() + "|" +
                  FieldDecimal(S(), "NETTO").ToString() + "|" + FieldDecimal(S(), "BRUTTO").ToString(),
              "B||0.00|0.00");
    EXPECT_EQ(m.ZakladCennika(), 4);
    m.SpecyfikacjaFakturyAnuluj();
}
