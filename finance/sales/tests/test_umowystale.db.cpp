// Fixed contracts with firms on a database made by the updater's scripts:
// numbering within register and year (also from two workstations at once),
// the checks and the overlap question, versions that close and reopen each
// other, the months a contract is invoiced in, the line amount rules and
// the totals, packages and registers.
#include "dUmowyStale.h"
#include "support/BazaSprzedazy.h"

#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelOpenData.h"

#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

using namespace qel;
using namespace qel::test;

namespace {

TDateTime D(int r, int m, int d) { return EncodeDate(r, m, d); }

// What the step raised; empty when it passed.
template <class F>
std::string Blad(F krok)
{
    // Hands back the text of the exception so a refusal can be compared with its message constant.
    // Something thrown that is not a std::exception passes through and fails the test.
    try {
        krok();
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Base data for the contract tests: firms 7 and 8, registers 5 (ABO) and 6 (MED), and VAT types A
// at 23 % and Z at 0 % for 2024. Expected texts such as "1/ABO/2024/1" and the line amounts depend
// on these values, so a change here shifts results in several tests.
class Umowy : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the inserts and the module built at the end need
        // the database and system_ ready.
        BazaSprzedazy::SetUp();
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Huta')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (8, 'Kopalnia')");
        Exec("INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT, NAZWA) VALUES (5, 'ABO', 'Abonamenty')");
        Exec("INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT, NAZWA) VALUES (6, 'MED', 'Medycyna pracy')");
        parametry_.WriteAsString("2024:ProcentyVat", "A", "23");
        parametry_.WriteAsString("2024:ProcentyVat", "Z", "0");
        um_ = std::make_unique<TdmUmowyStale>(*system_, parametry_);
    }
    void TearDown() override
    {
        // The module was built on *system_, so it goes before the base tears its own objects down.
        um_.reset();
        BazaSprzedazy::TearDown();
    }
    void Odpowiedzi(std::vector<bool> odp)
    {
        // Every call installs a fresh interaction, so its questions list holds only what was asked
        // since that call. Call it before the step that may ask.
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::move(odp));
        SetUserInteraction(odpowiedzi_);
    }
    // A stored version.
    void Wersja(int klucz, int wersja, int firma, int rejestr, int rok, const std::string& nr, TDateTime pocz,
                TDateTime kon = 0, const std::string& miesiace = {})
    {
        // Writes the row straight to the table, past the module's checks, so tests can store a
        // text number or a ROK that differs from the dates. ZDNIA takes the start date. A zero
        // end, an empty number and an empty month list are stored as NULL, and a NULL end means an
        // open version.
        Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DEFINICJA, ROK, NR_DOKUM, ZDNIA, DATA_POCZ, DATA_KON, "
             "MIESIACEFAKTUR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(wersja), Variant(firma), Variant(rejestr), Variant(rok),
              nr.empty() ? Variant() : Variant(NumerUmowyWyrownany(nr)), Variant::FromDateTime(pocz),
              Variant::FromDateTime(pocz), kon == 0 ? Variant() : Variant::FromDateTime(kon),
              miesiace.empty() ? Variant() : Variant(miesiace)});
    }
    // A new contract of the firm typed in and saved; what the save raised.
    std::string Nowa(int klucz, int firma, int rejestr, TDateTime zdnia, TDateTime pocz, TDateTime kon = 0,
                     const std::string& nr = {})
    {
        // Returns "" when the contract was stored, "(w edycji)" when the save came back without an
        // error but left the row in edit, or the error text. After the last two the row is still
        // being inserted, so the caller must correct it or cancel it.
        um_->UmowaAppend(klucz, 1, firma);
        TQelClientDataSet& u = um_->UmowyStale;
        u.FieldByName("DEFINICJA").SetAsInteger(rejestr);
        u.FieldByName("ZDNIA").SetAsDateTime(zdnia);
        u.FieldByName("DATA_POCZ").SetAsDateTime(pocz);
        // A missing date arrives here as 0, not NULL. The tests expect 0 in DATA_KON to mean
        // open-ended, while 0 in ZDNIA or DATA_POCZ is refused.
        u.FieldByName("DATA_KON").SetAsDateTime(kon);
        // The number is set after ZDNIA, because moving the contract date to another year empties
        // NR_DOKUM.
        if (!nr.empty())
            u.FieldByName("NR_DOKUM").SetAsString(nr);
        try {
            um_->UmowaZapisz();
            return Editing(u) ? "(w edycji)" : "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    // Versions as "key/version number from..to".
    std::string Wersje(const std::string& warunek = "1 = 1")
    {
        // Joining text with NULL gives NULL in SQL and LIST skips such rows, so COALESCE keeps
        // versions without a number or an end visible. An open version ends in "..", as in "1/2 1
        // 2024-03-01..". TRIM takes off the padding of the number.
        return Wartosc("SELECT LIST(W, ' ') FROM (SELECT KLUCZ || '/' || WERSJA || ' ' || COALESCE(TRIM(NR_DOKUM), '-') "
                       "|| ' ' || COALESCE(CAST(CAST(DATA_POCZ AS DATE) AS VARCHAR(10)), '-') || '..' || "
                       "COALESCE(CAST(CAST(DATA_KON AS DATE) AS VARCHAR(10)), '') AS W FROM UMOWYSTALE WHERE " +
                       warunek + " ORDER BY KLUCZ, WERSJA)")
            .AsString();
    }
    std::unique_ptr<TdmUmowyStale> um_;
};

} // namespace

TEST_F(Umowy, NumbersAreTheHighestOfRegisterAndYearPlusOneRightAligned)
{
    EXPECT_EQ(Nowa(1, 7, 5, D(2024, 1, 10), D(2024, 1, 10)), "");
    // Numbers are stored 15 characters wide: 14 spaces and "1", or 13 spaces and "11". With this
    // padding 9 sorts before 10 even as text.
    EXPECT_EQ(Wartosc("SELECT NR_DOKUM FROM UMOWYSTALE WHERE KLUCZ = 1").AsString(), std::string(14, ' ') + "1");
    EXPECT_EQ(Wartosc("SELECT ROK FROM UMOWYSTALE WHERE KLUCZ = 1").AsInteger(), 2024);
    // The description is built as number, register symbol, year and version.
    EXPECT_EQ(um_->UmowyStale.FieldByName("OpisDokumentu").AsString(), "1/ABO/2024/1");

    // 9 and 10 stored in register 6, a text number that is no number, and
    // another year: the next is 11.
    Wersja(20, 1, 8, 6, 2024, "9", D(2020, 1, 1), D(2020, 1, 31));
    // These periods lie in 2020, apart from the new contracts of May and June 2024, so firm 8 has
    // no overlapping contract that would raise the question during the saves.
    Wersja(21, 1, 8, 6, 2024, "10", D(2020, 2, 1), D(2020, 2, 28));
    Wersja(22, 1, 8, 6, 2024, "X", D(2020, 3, 1), D(2020, 3, 31));
    Wersja(23, 1, 8, 6, 2025, "40", D(2020, 4, 1), D(2020, 4, 30));
    EXPECT_EQ(Nowa(2, 8, 6, D(2024, 5, 1), D(2024, 5, 1), D(2024, 5, 31)), "");
    EXPECT_EQ(Wartosc("SELECT NR_DOKUM FROM UMOWYSTALE WHERE KLUCZ = 2").AsString(), std::string(13, ' ') + "11");

    // A number typed by hand that another contract has: refused, nothing
    // written, the typed values kept in edit.
    EXPECT_EQ(Nowa(3, 8, 6, D(2024, 6, 1), D(2024, 6, 1), D(2024, 6, 30), " 10"), kNumerUmowyZajety);
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM UMOWYSTALE WHERE KLUCZ = 3").AsInteger(), 0);
    EXPECT_EQ(um_->UmowyStale.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Trim(um_->UmowyStale.FieldByName("NR_DOKUM").AsString()), "10");
    // The refused row is still in insert, so a corrected number can be saved without another
    // append.
    um_->UmowyStale.FieldByName("NR_DOKUM").SetAsString("12");
    um_->UmowaZapisz();
    // The condition on KLUCZ leaves out the rows stored directly under keys 20 to 23.
    EXPECT_EQ(Wersje("DEFINICJA = 6 AND ROK = 2024 AND KLUCZ < 20"),
              "2/1 11 2024-05-01..2024-05-31 3/1 12 2024-06-01..2024-06-30");

    // A contract date of another year takes the year and a number of it.
    um_->UmowaOtwarcie(1, 1);
    TQelClientDataSet& u = um_->UmowyStale;
    u.Edit();
    u.FieldByName("ZDNIA").SetAsDateTime(D(2025, 1, 5));
    // Both changes happen as soon as the date is set, before any save: the year follows ZDNIA and
    // the number drawn for 2024 is dropped.
    EXPECT_EQ(u.FieldByName("ROK").AsInteger(), 2025);
    EXPECT_TRUE(u.FieldByName("NR_DOKUM").IsNull());
    um_->UmowaZapisz();
    // The save draws a new number. Register 5 has no contract in 2025, as number 40 of that year
    // belongs to register 6, so the count starts at 1.
    EXPECT_EQ(Wartosc("SELECT ROK || '|' || NR_DOKUM FROM UMOWYSTALE WHERE KLUCZ = 1").AsString(),
              "2025|" + std::string(14, ' ') + "1");
}

TEST_F(Umowy, BadDatesAreRefusedAndTheOverlapQuestionAnsweredNoKeepsTheEdit)
{
    struct Przypadek {
        const char* opis;
        TDateTime zdnia, pocz, kon;
        std::string wynik;
    };
    // A typed end must be later than the start, so an end on the same day is refused too. Closing
    // an older version may still leave it a period of one day, as the test of new versions
    // expects.
    const std::vector<Przypadek> przypadki = {
        {"no contract date", 0, D(2024, 1, 1), 0, kBrakDatyUmowy},
        {"no start", D(2024, 1, 1), 0, 0, kBrakDatyUmowy},
        {"end before start", D(2024, 1, 1), D(2024, 2, 1), D(2024, 1, 31), kKoniecPrzedPoczatkiem},
        {"end on the start", D(2024, 1, 1), D(2024, 2, 1), D(2024, 2, 1), kKoniecPrzedPoczatkiem},
    };
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(Nowa(1, 7, 5, p.zdnia, p.pocz, p.kon), p.wynik) << p.opis;
        EXPECT_EQ(um_->UmowyStale.State(), TDataSetState::dsInsert) << p.opis;
        // The refused row stays in insert, so it is cancelled before the next case appends its
        // own.
        um_->UmowaAnuluj();
    }
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM UMOWYSTALE").AsInteger(), 0);

    // The firm's contract of 2024-03..2024-06 meets a contract starting
    // inside it, one covering it, and an open one starting later; not one
    // that ended before, nor another firm's.
    Wersja(10, 1, 7, 6, 2024, "1", D(2024, 3, 1), D(2024, 6, 30));
    // This open contract of firm 8 covers every day from 2024-01-01. If other firms were counted,
    // the cases below that expect no question would fail.
    Wersja(11, 1, 8, 6, 2024, "2", D(2024, 1, 1));
    Odpowiedzi({false});
    // Starts on 2024-04-01, inside March to June. Answering no makes the save return without an
    // error and without writing, which Nowa reports as "(w edycji)".
    EXPECT_EQ(Nowa(1, 7, 5, D(2024, 1, 1), D(2024, 4, 1)), "(w edycji)");
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{kPokrywanieUmow});
    EXPECT_EQ(std::string(kPokrywanieUmow),
              "Okres ważności pokrywa się z inną umową dla firmy\n\rczy kontynuować pracę ?");
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM UMOWYSTALE WHERE KLUCZ = 1").AsInteger(), 0);
    um_->UmowaAnuluj();
    struct Okres {
        TDateTime pocz, kon;
        bool pyta;
    };
    // Both ends of a period count as covered. An end on 2024-03-01 meets the contract starting
    // that day, while a start on 2024-07-01 misses the one ending on 2024-06-30.
    const std::vector<Okres> okresy = {
        {D(2024, 1, 1), D(2024, 3, 1), true},   // ends on the other's start
        {D(2024, 2, 1), 0, true},               // open-ended, before it
        {D(2024, 7, 1), 0, false},              // after it
        {D(2024, 1, 1), D(2024, 2, 28), false}, // before it
    };
    int klucz = 30;
    for (const Okres& o : okresy) {
        Odpowiedzi({true});
        EXPECT_EQ(Nowa(klucz, 7, 5, D(2024, 1, 1), o.pocz, o.kon), "") << klucz;
        EXPECT_EQ(odpowiedzi_->questions.size(), o.pyta ? 1u : 0u) << klucz;
        // The stored contract is removed before the next case, otherwise the open one from
        // 2024-02-01 would raise a question for the start on 2024-07-01. The key moves on only
        // here, after the messages above have used it.
        Exec("DELETE FROM UMOWYSTALE WHERE KLUCZ = ?", {Variant(klucz++)});
    }
}

TEST_F(Umowy, VersionsCloseTheOneBeforeAndDeletingReopensIt)
{
    Wersja(1, 1, 7, 5, 2024, "1", D(2024, 1, 1));
    um_->UmowaAppend(1, 2, 7);
    TQelClientDataSet& u = um_->UmowyStale;
    u.FieldByName("DEFINICJA").SetAsInteger(5);
    // Version 2 carries the number version 1 already has. The save must accept it, since a number
    // is taken only when a different contract holds it.
    u.FieldByName("NR_DOKUM").SetAsString("1");
    u.FieldByName("ZDNIA").SetAsDateTime(D(2024, 2, 20));
    u.FieldByName("DATA_POCZ").SetAsDateTime(D(2024, 3, 1));
    um_->UmowaZapisz();
    // The save also ends version 1 on the day before the new start: 2024-03-01 less one day is
    // 2024-02-29 in a leap year.
    EXPECT_EQ(Wersje(), "1/1 1 2024-01-01..2024-02-29 1/2 1 2024-03-01..");
    EXPECT_EQ(u.FieldByName("OpisOstatnia").AsString(), "Ostatnia");
    um_->UmowaOtwarcie(1, 1);
    EXPECT_EQ(u.FieldByName("OpisOstatnia").AsString(), "Zamknięta");
    EXPECT_FALSE(u.FieldByName("OstatniaWersja").AsBoolean());

    // The delete works on the version that is open, so version 2 is opened first. Removing it
    // empties the end date of version 1 again.
    um_->UmowaOtwarcie(1, 2);
    um_->UmowaUsun();
    EXPECT_EQ(Wersje(), "1/1 1 2024-01-01..");
}

TEST_F(Umowy, ANewVersionCopiesTermsLinesAndPackagesAndStartsTheDayAfterALaterStart)
{
    // The start is counted from today because the result depends on it lying in the future. A
    // fixed date would pass one day and change the expected versions.
    const TDateTime pocz = Today() + 30;
    Wersja(1, 1, 7, 5, 2024, "4", pocz);
    // The amounts agree with the two lines stored below: 2 x 100 and 1 x 100 at 0 % give 300.
    // Adding the copied lines to copied totals would show up as 600.
    Exec("UPDATE UMOWYSTALE SET NUMER = 'U/4', TYPPLATNOSCI = 'P', TERMIN_PLAT = 14, NETTO = 300, VAT = 0, "
         "RAZEM = 300, DANE = ? WHERE KLUCZ = 1",
         {Variant(std::string("[Ogolne]\nRodzajeCen=AB\n[Uwagi]\nRaz\nDwa\n"))});
    Exec("INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP, TYPCENY, TYPVAT, ILOSC, CENA, NETTO, VAT, BRUTTO, OPIS) "
         "VALUES (1, 1, 1, 'N', 'Z', 2, 100, 200, 0, 200, 'Abonament')");
    Exec("INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP, TYPCENY, TYPVAT, ILOSC, CENA, NETTO, VAT, BRUTTO, OPIS) "
         "VALUES (1, 1, 2, 'N', 'Z', 1, 100, 100, 0, 100, 'Badania')");
    Exec("INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 1, 'P1', 'Podstawowy')");
    um_->UmowaOtwarcie(1, 1);
    // A key of the [Ogolne] section becomes a field of its own, while the whole [Uwagi] section
    // becomes one text, its lines joined without a final line break.
    EXPECT_EQ(um_->UmowyStaleMemo.FieldByName("RodzajeCen").AsString(), "AB");
    EXPECT_EQ(um_->UmowyStaleMemo.FieldByName("Uwagi").AsString(), "Raz\nDwa");
    // Copies the version opened above. No save follows, and the checks below read the tables, so
    // the call has to write the new version, its lines and its packages itself.
    um_->NowaWersjaUmowy();

    int r, m, d;
    DecodeDate(pocz, r, m, d);
    // Ten characters of a date such as 2024-01-31 and the closing zero.
    char dzien[11], nastepny[11];
    std::snprintf(dzien, sizeof dzien, "%04d-%02d-%02d", r, m, d);
    DecodeDate(pocz + 1, r, m, d);
    std::snprintf(nastepny, sizeof nastepny, "%04d-%02d-%02d", r, m, d);
    // With today as 2024-01-01 the start is 2024-01-31. Version 2 then begins on 2024-02-01, and
    // version 1, closed the day before that, runs from 2024-01-31 to 2024-01-31.
    EXPECT_EQ(Wersje(), std::string("1/1 4 ") + dzien + ".." + dzien + " 1/2 4 " + nastepny + "..");
    EXPECT_EQ(Wartosc("SELECT NUMER || '|' || TYPPLATNOSCI || '|' || TERMIN_PLAT || '|' || FIRMA || '|' || NETTO || "
                      "'|' || VAT || '|' || RAZEM || '|' || CAST(DANE AS VARCHAR(200)) FROM UMOWYSTALE "
                      "WHERE KLUCZ = 1 AND WERSJA = 2")
                  .AsString(),
              "U/4|P|14|7|300.00|0.00|300.00|[Ogolne]\nRodzajeCen=AB\n[Uwagi]\nRaz\nDwa\n");
    EXPECT_EQ(Wartosc("SELECT LIST(LP || ':' || OPIS || ':' || ILOSC || ':' || NETTO || ':' || BRUTTO, ' ') FROM "
                      "(SELECT * FROM SPECYFIKACJAUMOWY WHERE UMOWA = 1 AND WERSJA = 2 ORDER BY LP)")
                  .AsString(),
              "1:Abonament:2.000000000000000:200.00:200.00 2:Badania:1.000000000000000:100.00:100.00");
    EXPECT_EQ(Wartosc("SELECT LIST(IDENT || ':' || NAZWA) FROM PAKIETYUMOWY WHERE UMOWA = 1 AND WERSJA = 2").AsString(),
              "P1:Podstawowy");
}

TEST_F(Umowy, InvoicedMonthsFilterTheRegistersVersionsOfTheMonth)
{
    // An empty list, stored as NULL, and a list of a lone separator both count as invoiced in
    // every month.
    Wersja(1, 1, 7, 5, 2024, "1", D(2024, 1, 1), 0, "");
    Wersja(2, 1, 7, 5, 2024, "2", D(2024, 1, 1), 0, ";");
    Wersja(3, 1, 8, 5, 2024, "3", D(2024, 1, 1), 0, "01;03;06");
    Wersja(4, 1, 8, 5, 2024, "4", D(2024, 1, 1), 0, "06;09");
    // Starts on the last day of March and still belongs to the month.
    Wersja(5, 1, 8, 5, 2024, "5", D(2024, 3, 31), 0, "03");
    Wersja(6, 1, 8, 5, 2024, "6", D(2024, 4, 1), 0, "03");       // starts after the month
    Wersja(7, 1, 8, 5, 2024, "7", D(2023, 1, 1), D(2024, 2, 29)); // ended before it
    Wersja(8, 1, 8, 6, 2024, "8", D(2024, 1, 1));                 // another register
    Wersja(9, 1, 8, 5, 2024, "9", D(2023, 1, 1), D(2024, 3, 1), "12");
    auto lista = [&](bool doFakturowania, std::int64_t firma) {
        // Opens register 5 for March 2024; firm 0 stands for all firms.
        um_->UmowaOtwarcie(5, 2024, 3, doFakturowania, firma);
        std::string out;
        TQelClientDataSet& u = um_->UmowyStale;
        for (u.First(); !u.Eof(); u.Next())
            out += u.FieldByName("KLUCZ").AsString() + " ";
        return out;
    };
    EXPECT_EQ(lista(true, 0), "1 2 3 5 ");
    // Without the invoicing filter, contracts 4 and 9 come back, as their lists lack 03 but their
    // periods touch March. Contracts 6, 7 and 8 stay out either way, by date or by register.
    EXPECT_EQ(lista(false, 0), "1 2 3 4 5 9 ");
    EXPECT_EQ(lista(false, 7), "1 2 ");
}

TEST_F(Umowy, LineAmountsFollowThePriceTypeQuantityAndVat)
{
    Wersja(1, 1, 7, 5, 2024, "1", D(2024, 1, 1));
    um_->UmowaOtwarcie(1, 1);
    // One case sets the field pole to wartosc and compares all five amounts. With a gross price, 3
    // x 100 is 300 gross; 300 / 1.23 gives 243.90 net and leaves 56.10 VAT. With a net price,
    // typing 50 net for 2 pieces gives a price of 25.
    struct Krok {
        const char* opis;
        const char* typCeny;
        const char* pole;
        Variant wartosc;
        std::string wynik;   // ILOSC|CENA|NETTO|VAT|BRUTTO
    };
    // Each case starts from a line of 2 x 100 at 23 %.
    const std::vector<Krok> kroki = {
        {"net price: quantity", "N", "ILOSC", Variant(3.0), "3|100|300|69|369"},
        {"net price: price", "N", "CENA", Variant(10.5), "2|10,5|21|4,83|25,83"},
        {"net price: net gives the price", "N", "NETTO", Variant(50.0), "2|25|50|11,5|61,5"},
        {"net price: gross gives the net", "N", "BRUTTO", Variant(123.0), "2|100|100|23|123"},
        {"net price: VAT amount", "N", "VAT", Variant(10.0), "2|100|200|10|210"},
        {"net price: VAT type", "N", "TYPVAT", Variant("Z"), "2|100|200|0|200"},
        {"gross price: quantity", "B", "ILOSC", Variant(3.0), "3|100|243,9|56,1|300"},
        {"gross price: gross gives the price", "B", "BRUTTO", Variant(61.5), "2|30,75|50|11,5|61,5"},
        {"gross price: net leaves the price", "B", "NETTO", Variant(50.0), "2|100|50|11,5|61,5"},
    };
    auto liczba = [](DataSetField& f) { return FloatToText(f.AsFloat()); };
    TQelClientDataSet& s = um_->SpecyfikacjaUmowy;
    for (const Krok& k : kroki) {
        um_->SpecyfikacjaUmowyAppend();
        // The price and VAT types go in before quantity and price, so the amounts already follow
        // them. A net price line then stands at 200, 46 and 246 before the tested field changes.
        s.FieldByName("TYPCENY").SetAsString(k.typCeny);
        s.FieldByName("TYPVAT").SetAsString("A");
        s.FieldByName("ILOSC").SetAsFloat(2);
        s.FieldByName("CENA").SetAsFloat(100);
        s.FieldByName(k.pole).SetValue(k.wartosc);
        EXPECT_EQ(liczba(s.FieldByName("ILOSC")) + "|" + liczba(s.FieldByName("CENA")) + "|" +
                      liczba(s.FieldByName("NETTO")) + "|" + liczba(s.FieldByName("VAT")) + "|" +
                      liczba(s.FieldByName("BRUTTO")),
                  k.wynik)
            << k.opis;
        // Cancelling keeps the cases out of the table, so the totals below start from nothing and
        // the second stored line gets LP 2.
        um_->SpecyfikacjaUmowyAnuluj();
    }

    // Totals by difference: two lines, an edit and a delete.
    um_->SpecyfikacjaUmowyAppend();
    // The price type is not set here. The total of 100 net and 23 VAT expected below shows that a
    // new line takes its price as net.
    s.FieldByName("TYPVAT").SetAsString("A");
    s.FieldByName("ILOSC").SetAsFloat(1);
    s.FieldByName("CENA").SetAsFloat(100);
    // The price list is set before its item, because changing the list afterwards empties
    // POZYCJACENNIKA.
    s.FieldByName("CENNIK").SetAsInteger(3);
    s.FieldByName("POZYCJACENNIKA").SetAsInteger(4);
    s.FieldByName("CENNIK").SetAsInteger(5);
    EXPECT_TRUE(s.FieldByName("POZYCJACENNIKA").IsNull()) << "another price list empties the item";
    um_->SpecyfikacjaUmowyZapisz();
    um_->SpecyfikacjaUmowyAppend();
    EXPECT_EQ(s.FieldByName("LP").AsInteger(), 2);
    s.FieldByName("TYPVAT").SetAsString("Z");
    s.FieldByName("ILOSC").SetAsFloat(2);
    s.FieldByName("CENA").SetAsFloat(25);
    um_->SpecyfikacjaUmowyZapisz();
    auto sumy = [&] {
        return Wartosc("SELECT NETTO || '|' || VAT || '|' || RAZEM FROM UMOWYSTALE WHERE KLUCZ = 1").AsString();
    };
    // The first line gives 100 and 23 VAT, the second 2 x 25 at 0 %, so 150, 23 and 173.
    EXPECT_EQ(sumy(), "150.00|23.00|173.00");
    s.First();
    s.Edit();
    s.FieldByName("ILOSC").SetAsFloat(2);
    um_->SpecyfikacjaUmowyZapisz();
    // The first line now counts 200 and 46 VAT; with the 50 of the second that makes 250, 46 and
    // 296.
    EXPECT_EQ(sumy(), "250.00|46.00|296.00");
    s.First();
    um_->SpecyfikacjaUmowyUsun();
    EXPECT_EQ(sumy(), "50.00|0.00|50.00");
}

TEST_F(Umowy, PackagesAndRegistersKeepTheirRules)
{
    Wersja(1, 1, 7, 5, 2024, "1", D(2024, 1, 1));
    um_->UmowaOtwarcie(1, 1);
    TQelClientDataSet& p = um_->PakietyUmowy;
    struct Wpis {
        const char* ident;
        const char* nazwa;
        std::string wynik;
    };
    // The order matters: the third entry stores P1, which makes the fourth a duplicate.
    for (const Wpis& k : std::vector<Wpis>{{"P1", "", kNiekompletnyPakiet},
                                           {"", "Bez symbolu", kNiekompletnyPakiet},
                                           {"P1", "Podstawowy", ""},
                                           {"P1", "Drugi raz", kPakietIstnieje},
                                           {"P2", "Rozszerzony", ""}}) {
        um_->PakietyUmowyAppend();
        p.FieldByName("IDENT").SetAsString(k.ident);
        p.FieldByName("NAZWA").SetAsString(k.nazwa);
        EXPECT_EQ(Blad([&] { um_->PakietyUmowyZapisz(); }), k.wynik) << k.ident << " " << k.nazwa;
        um_->PakietyUmowyAnuluj();
    }
    EXPECT_EQ(Wartosc("SELECT LIST(IDENT || ':' || NAZWA, ' ') FROM (SELECT * FROM PAKIETYUMOWY ORDER BY IDENT)")
                  .AsString(),
              "P1:Podstawowy P2:Rozszerzony");
    // The price names P1 only in the PAKIETY list, in second place, with PAKIET left blank. That
    // mention alone must block deleting P1.
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY) VALUES (1, 1, 9, ' ', 10, "
         "'|P3|;|P1|')");
    um_->PakietyUmowyOtwarcie(1, 1);
    ASSERT_TRUE(p.Locate("IDENT", {Variant("P1")}));
    EXPECT_EQ(Blad([&] { um_->PakietyUmowyUsun(); }), kPakietWCenniku);
    ASSERT_TRUE(p.Locate("IDENT", {Variant("P2")}));
    // After the answer no, P2 stays the current row, so the second call deletes it without another
    // Locate.
    Odpowiedzi({false});
    um_->PakietyUmowyUsun();
    Odpowiedzi({true});
    um_->PakietyUmowyUsun();
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{kUsunacPakiet});
    EXPECT_EQ(Wartosc("SELECT LIST(IDENT) FROM PAKIETYUMOWY").AsString(), "P1");

    // Registers.
    TQelClientDataSet& r = um_->DefinicjeUmowStalych;
    // ABO is taken by the register stored in the set-up, so only NOW is added.
    for (const Wpis& k : std::vector<Wpis>{{"", "Bez symbolu", kNiekompletnyRejestr},
                                           {"NOW", "", kNiekompletnyRejestr},
                                           {"ABO", "Drugie abonamenty", kIdentyfikatorRejestruZajety},
                                           {"NOW", "Nowy", ""}}) {
        um_->DefinicjeUmowStalychAppend();
        r.FieldByName("IDENT").SetAsString(k.ident);
        r.FieldByName("NAZWA").SetAsString(k.nazwa);
        EXPECT_EQ(Blad([&] { um_->DefinicjeUmowStalychZapisz(); }), k.wynik) << k.ident << " " << k.nazwa;
        um_->DefinicjeUmowStalychAnuluj();
    }
    EXPECT_EQ(Wartosc("SELECT LIST(IDENT || ':' || NAZWA, ' ') FROM (SELECT * FROM DEFINICJEUMOWSTALYCH ORDER BY "
                      "IDENT)")
                  .AsString(),
              "ABO:Abonamenty MED:Medycyna pracy NOW:Nowy");
    um_->DefinicjeUmowStalychOtwarcie();
    ASSERT_TRUE(r.Locate("IDENT", {Variant("ABO")}));
    // Contract 1 lies in register ABO and keeps it from being deleted; NOW has no contracts and
    // can go.
    EXPECT_EQ(Blad([&] { um_->DefinicjeUmowStalychUsun(); }), kUmowyWRejestrze);
    ASSERT_TRUE(r.Locate("IDENT", {Variant("NOW")}));
    um_->DefinicjeUmowStalychUsun();
    EXPECT_EQ(Wartosc("SELECT LIST(IDENT, ' ') FROM (SELECT * FROM DEFINICJEUMOWSTALYCH ORDER BY IDENT)").AsString(),
              "ABO MED");
}

TEST_F(Umowy, TheListShowsVersionsOfFirmsOnTheDay)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (3, 'Poradnia')");
    Wersja(1, 1, 8, 5, 2024, "1", D(2024, 1, 1), D(2024, 2, 29));
    Wersja(1, 2, 8, 5, 2024, "1", D(2024, 3, 1));
    Wersja(2, 1, 7, 6, 2024, "2", D(2024, 1, 1));
    // A contract without a firm: it is expected in none of the lists below, not even in that of
    // its own register 5.
    Wersja(3, 1, 0, 5, 2024, "3", D(2024, 1, 1));
    Exec("UPDATE UMOWYSTALE SET ZAKLAD = 3 WHERE KLUCZ = 2");
    auto lista = [&](int rejestr, int zakres, TDateTime dzien) {
        TQelOpenDataObject o;
        o.FieldByName("WykazUmowRejestr").SetAsInteger(rejestr);
        o.FieldByName("WykazUmowZakres").SetAsInteger(zakres);
        o.FieldByName("WykazUmowNaDzien").SetAsDateTime(dzien);
        um_->WykazUmowOtwarcie(o);
        TQelClientDataSet& w = um_->WykazUmow;
        // A closed list is reported by a text of its own, so it cannot be mistaken for an open
        // list without rows.
        if (!w.Active())
            return std::string("(zamknięta)");
        std::string out;
        for (w.First(); !w.Eof(); w.Next())
            out += w.FieldByName("OpisDokumentu").AsString() + ":" + Trim(w.FieldByName("NAZWAFIRMY").AsString()) + ":" +
                   Trim(w.FieldByName("NAZWAZAKLADU").AsString()) + " ";
        return out;
    };
    // Register 0 means all registers and range 0 sets no day; with neither condition the list
    // stays closed.
    EXPECT_EQ(lista(0, 0, 0), "(zamknięta)");
    EXPECT_EQ(lista(5, 0, 0), "1/ABO/2024/1:Kopalnia: 1/ABO/2024/2:Kopalnia: ");
    // Range 2 keeps the versions valid on the given day. On 2024-02-10 that is version 1 of
    // contract 1, which runs to 2024-02-29; on 2024-03-01 version 2 takes its place.
    EXPECT_EQ(lista(0, 2, D(2024, 2, 10)), "2/MED/2024/1:Huta:Poradnia 1/ABO/2024/1:Kopalnia: ");
    EXPECT_EQ(lista(5, 2, D(2024, 3, 1)), "1/ABO/2024/2:Kopalnia: ");

    // The last day of version 1 still belongs to it, so exactly one version is found.
    um_->UmowyFirmyNaDzienOtwarcie(8, D(2024, 2, 29));
    EXPECT_EQ(um_->UmowyStale.RecordCount(), 1);
    EXPECT_EQ(um_->UmowyStale.FieldByName("WERSJA").AsInteger(), 1);
    EXPECT_EQ(um_->UmowyStale.FieldByName("OpisFirmy").AsString(), "Kopalnia");
}

namespace {

// One workstation: its connection, system module and contracts module.
struct Stanowisko {
    // The order of these members matters: each is built from the one above it, and they are
    // destroyed in reverse, so the connection goes last.
    std::unique_ptr<Connection> connection;
    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TdmUmowyStale> um;

    explicit Stanowisko(std::unique_ptr<Connection> c)
        : connection(std::move(c)),
          system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); })),
          um(std::make_unique<TdmUmowyStale>(*system))
    {
    }
    std::string Zapisz(int klucz)
    {
        // Runs on a worker thread, where an escaping exception would end the program. The error
        // text is returned in place of the number and then fails the comparison of the round.
        try {
            um->UmowaAppend(klucz, 1, 0);
            TQelClientDataSet& u = um->UmowyStale;
            u.FieldByName("DEFINICJA").SetAsInteger(5);
            u.FieldByName("ZDNIA").SetAsDateTime(EncodeDate(2024, 1, 1));
            u.FieldByName("DATA_POCZ").SetAsDateTime(EncodeDate(2024, 1, 1));
            um->UmowaZapisz();
            return Trim(u.FieldByName("NR_DOKUM").AsString());
        } catch (const std::exception& e) {
            return e.what();
        }
    }
};

} // namespace

TEST_F(Umowy, TwoWorkstationsNumberingOneRegisterAtOnceNeverDrawOneNumberTwice)
{
    // Each workstation has a connection of its own, so the two saves compete in the database and
    // share no module.
    Stanowisko a(db_->OpenAnother());
    Stanowisko b(db_->OpenAnother());
    Stanowisko* stanowiska[2] = {&a, &b};
    constexpr int kRundy = 200;
    for (int runda = 0; runda < kRundy; ++runda) {
        std::vector<std::string> wyniki(2);
        // Holds both threads until the second arrives, so the saves start together. A latch cannot
        // be reset, hence a new one each round.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                // Each thread writes only its own element of a vector that no longer grows, so no
                // lock is needed. The keys never repeat: round 0 uses 1000 and 1001, round 199
                // uses 1398 and 1399.
                wyniki[static_cast<std::size_t>(i)] = stanowiska[i]->Zapisz(1000 + runda * 2 + i);
            });
        // Both threads must end before the results are read and before the latch they refer to
        // goes out of scope.
        for (auto& w : watki)
            w.join();
        const std::set<std::string> numery(wyniki.begin(), wyniki.end());
        // Either workstation may get the lower number, so sets are compared. Round 0 must give 1
        // and 2; if both drew 1, the set would hold a single value. A skipped number fails as
        // well.
        EXPECT_EQ(numery, (std::set<std::string>{std::to_string(runda * 2 + 1), std::to_string(runda * 2 + 2)}))
            << "round " << runda;
        // The numbers expected in a round assume that every earlier round stored two contracts, so
        // going on after a failure would only repeat it.
        if (HasFailure())
            break;
    }
    // No contract is stored before the rounds, so the table must hold 400 rows with 400 different
    // numbers.
    EXPECT_EQ(Wartosc("SELECT COUNT(DISTINCT NR_DOKUM) || '|' || COUNT(*) FROM UMOWYSTALE").AsString(),
              std::to_string(kRundy * 2) + "|" + std::to_string(kRundy * 2));
}
