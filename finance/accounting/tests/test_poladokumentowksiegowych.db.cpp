// The shown values of accounting documents, booking lines and cash items
// over a fixture of a database made by the updater's scripts: each row is
// read, handed to its routine as a field set and its values compared whole.
#include "OpisyDefinicji.h"
#include "PlanKont.h"
#include "PolaDokumentowKsiegowych.h"
#include "QelClientDataSet.h"
#include "QelFields.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Expected header rows are matched by position against this list, 15 values with OpisSalda at
// index 2, which one test picks by that number. Adding or moving a name here means changing the
// expected rows of the header tests in the same way.
const char* const kNaglowek[] = {"OpisDokumentu", "NiezgodnoscStron", "OpisSalda", "OpisFirmy", "OpisOsoby",
                                 "OpisZakladu", "OpisKontrahenta", "OpisFirmyPacZakladu", "OpisKorekty",
                                 "OpisSeriiKorekt", "BZ", "PoprzednieBZ", "BladBO", "BO_netto", "BZ_netto"};
// BookingLines lists its expected values in this order: account symbol, account name, subject,
// origin mark, currency text, document symbol.
const char* const kPozycja[] = {"SymbolKonta", "NazwaKonta", "OpisDotyczy", "WskAutomatu", "Wlt_opis",
                                "OpisDokumentu"};
// Wplata and Wyplata stand side by side because an item fills one and leaves the other null: item
// 1 gives "50.5", "-" and item 2 gives "-", "30".
const char* const kKasa[] = {"Wplata", "Wyplata", "OpisDotyczy", "OpisZaliczkobiorcy", "OpisAutomatu",
                             "OpisAutomatuIKto", "OpisAutomatuISymbol", "KPKW", "OpisDokumentu", "NiezgodnoscStron"};

// A record made of the columns given and the computed fields.
void Rekord(TQelFields& f, const std::vector<std::pair<std::string, Variant>>& kolumny,
                   const std::vector<std::string>& liczone)
{
    // The data columns go in first, so that the index of a column in kolumny is also its field
    // index when the values are set below.
    std::vector<std::pair<std::string, TFieldKind>> defs;
    for (const auto& [nazwa, wartosc] : kolumny)
        defs.emplace_back(nazwa, TFieldKind::fkData);
    for (const std::string& l : liczone)
        defs.emplace_back(l, TFieldKind::fkCalculated);
    // The fields must be defined before a value can be set by index. The computed ones get no
    // value here, so they are still null when the routine under test receives the record.
    f.Define(defs);
    for (std::size_t i = 0; i < kolumny.size(); ++i)
        f.SetValue(static_cast<int>(i), kolumny[i].second, true);
}
// Reads the named fields as text, in the order asked for. A null becomes "-", which keeps a field
// that was left without a value apart from one that was set to an empty text; many expected rows
// rest on that difference.
std::vector<std::string> Wartosci(TQelFields& f, const std::vector<std::string>& pola)
{
    std::vector<std::string> r;
    for (const std::string& p : pola) {
        const TQelField& x = f.FieldByName(p);
        r.push_back(x.IsNull() ? "-" : x.AsString());
    }
    return r;
}

// Each test gets its own fixture object from gtest, and with it a new database, an empty state and
// a context with no remembered look-ups. Counts of queries can therefore be exact, whatever order
// the tests run in.
class PolaDokumentow : public ::testing::Test {
protected:
    // The order matters: the system is built on the database, then registered as the global one,
    // and query_ takes its provider from the system. The rows come last.
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        // The global pointer does not own the system; system_ does. That is why TearDown has to
        // set it back to null before the fixture is destroyed.
        SetDmSystem(system_.get());
        query_.SetProvider(&system_->GeneralProvider());
        // The rows point at one another by these fixed keys, and the tests ask for them by number.
        // Document 13 names 11 in VATORYGKLUCZ and 11 names 10, which makes a chain of two
        // corrections. Registers 70 and 71 are versions 1 and 2 for document 12, and documents 40
        // and 41 name them in ORYGINAL. Changing a key, a date or an amount here changes the texts
        // expected in several tests.
        for (const char* sql : {
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (3, 'Apteka', 'APT')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Hurtownia Leków')",
                 "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (8, 'Nowak', 'Anna')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) "
                 "VALUES (1, 2026, 'F', 'FS', 'ZAL', 'Faktury zaliczkowe')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, ODEJMOWAC_VAT) "
                 "VALUES (2, 2026, 'K', 'KR', 'Raport kasowy', 'T')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) "
                 "VALUES (4, 2026, 'C', '_KK', 'Wpłata za wizytę')",
                 // An advance invoice that was corrected and is settled too.
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, FIRMA, "
                 "ZAKLAD, WINIEN, MA, DATA_WYST, DATA_REJ) VALUES (10, 1, 2026, 3, 'F', 'FS', '7', 5, 3, 100, "
                 "99.99, '2026-03-02', '2026-03-02')",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, FIRMA, "
                 "VATKOREKTA, VATORYGKLUCZ, WINIEN, MA, DATA_WYST) VALUES (11, 1, 2026, 4, 'F', 'FS', '8', 5, 'T', "
                 "10, 10, 10, '2026-04-01')",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, FIRMA, "
                 "VATKOREKTA, VATORYGKLUCZ, WINIEN, MA, DATA_WYST) VALUES (13, 1, 2026, 5, 'F', 'FS', '11', 5, 'T', "
                 "11, 0, 0, '2026-05-06')",
                 "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, FRA_ZAL) VALUES (30, 10)",
                 // An advance invoice settled only.
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
                 "WINIEN, MA) VALUES (12, 1, 2026, 3, 'F', 'FS', '9', 0, 0)",
                 "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, FRA_ZAL) VALUES (30, 12)",
                 // Its VAT register corrected twice by VAT correction documents.
                 "INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT, WERSJA) VALUES (70, 12, 1)",
                 "INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT, WERSJA) VALUES (71, 12, 2)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, ORYGINAL, "
                 "WINIEN, MA) VALUES (40, 0, 2026, 6, 'V', 'KV', '1', 70, 0, 0)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, ORYGINAL, "
                 "WINIEN, MA) VALUES (41, 0, 2026, 7, 'V', 'KV', '2', 71, 0, 0)",
                 "INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
                 "VALUES (1, 1, 10, 2026, 'K', 5, 1234.5, 0)",
                 // Three cash reports of one definition, the second opening 0.01 above the first's close.
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, BO, "
                 "WPLATY, WYPLATY, BO_VAT, WPLATY_VAT, WYPLATY_VAT, DATA_REJ, WINIEN, MA) VALUES (20, 2, 2026, 1, "
                 "'K', 'KR', '1', 100, 50.5, 30, 0, 4, 1, '2026-01-31', 0, 0)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, BO, "
                 "WPLATY, WYPLATY, BO_VAT, WPLATY_VAT, WYPLATY_VAT, DATA_REJ, WINIEN, MA) VALUES (21, 2, 2026, 2, "
                 "'K', 'KR', '2', 120.51, 0, 20, 3, 0, 0, '2026-02-28', 0, 0)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, BO, "
                 "WPLATY, WYPLATY, BO_VAT, WPLATY_VAT, WYPLATY_VAT, DATA_REJ, WINIEN, MA) VALUES (22, 2, 2026, 3, "
                 "'K', 'KR', '3', 100.51, 0, 0, 3, 0, 0, '2026-03-31', 0, 0)",
                 // A chart: the cash account and the clients' settlements by firm.
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, 'P', 'S', '', "
                 "'Plan')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (10, "
                 "2026, 'K', 'S', '100', 'Kasa', 1, 'A')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (11, "
                 "2026, 'K', 'S', '201', 'Rozrachunki z odbiorcami', 1, 'A')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, TYPPOZYCJI) VALUES "
                 "(12, 2026, 'K', 'K', 'K', 'Kontrahenci', 11, 'N')",
                 "INSERT INTO INDEKS (KLUCZ, NAZWA) VALUES (60, 'Kasa fiskalna')",
                 "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT) VALUES (61, 60, 'ST/7')",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, KLUCZE, TYPDOTYCZY, DOTYCZY, "
                 "WINIEN, MA, WLT_WINIEN, WLT_MA, WLT_KRAJ, SRODEK) VALUES (1, 10, 1, 0, ';000011;000012;', 'K', 5, "
                 "100, 0, 20, 3.5, 'EUR', NULL)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, KLUCZE, TYPDOTYCZY, DOTYCZY, "
                 "WINIEN, MA, WLT_WINIEN, WLT_MA, WLT_KRAJ, SRODEK) VALUES (2, 10, 2, -200, ';000010;', 'M', 3, 0, "
                 "100, 0, 0, 'EUR', 61)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, KLUCZE, WINIEN, MA) "
                 "VALUES (3, 12, 1, 2, ';000099;', 0, 0)",
                 // Cash items of report 20.
                 "INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, DOKUMENT, TYP, TYPDOTYCZY, DOTYCZY, ZALICZKOBIORCA, "
                 "DEDARERE, DEDARERE_VAT, WINIEN, MA, DEFINICJA, ROK, NUMER, SYMBOL, SYMBOLZAL, OPIS) VALUES (1, 20, "
                 "'W', 'K', 5, NULL, 50.5, 4, 50.5, 50.5, 4, 2026, '12', 'FS/7', NULL, 'za leki')",
                 "INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, DOKUMENT, TYP, TYPDOTYCZY, DOTYCZY, ZALICZKOBIORCA, "
                 "DEDARERE, DEDARERE_VAT, WINIEN, MA, DEFINICJA, ROK, NUMER, SYMBOL, SYMBOLZAL, OPIS) VALUES (2, 20, "
                 "'Y', NULL, NULL, 8, 30, 1, 30, 29, -12, 2026, '13', NULL, 'Z/3', NULL)",
                 "INSERT INTO DOKUMENTYKASYBANKU (KLUCZ, DOKUMENT, TYP, TYPDOTYCZY, DOTYCZY, ZALICZKOBIORCA, "
                 "DEDARERE, DEDARERE_VAT, WINIEN, MA, DEFINICJA, ROK, NUMER, SYMBOL, SYMBOLZAL, OPIS) VALUES (3, 20, "
                 "'W', NULL, NULL, 8, 10, 0, 10, 10, -11, 2026, '14', NULL, NULL, 'zwrot')",
             }) {
            // Each statement is committed in a transaction of its own, so that the rows can be
            // seen by the reads made later through the provider, outside this transaction.
            Transaction t(db_->Db());
            ExecuteSql(t, sql, {});
            t.Commit();
        }
    }
    // The query is closed while its provider still exists, and the global pointer is cleared
    // before system_ goes away with the fixture.
    void TearDown() override
    {
        query_.Close();
        SetDmSystem(nullptr);
    }

    // The row of the table as a field set with the computed fields after it.
    void Wiersz(TQelFields& f, const std::string& tabela, int klucz, const std::vector<std::string>& liczone)
    {
        // The row is read through a data set of its own and not through query_. The read is thus
        // not counted in kontekst_.Zapytania, and the tests count just the look-ups made by the
        // routine.
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        // The table name is joined into the statement because a name cannot be a parameter; the
        // key is passed as one.
        q.QuickExecSQL("SELECT * FROM " + tabela + " WHERE klucz = ?", {}, {Variant(klucz)});
        std::vector<std::pair<std::string, TFieldKind>> defs;
        for (int i = 0; i < q.FieldCount(); ++i)
            defs.emplace_back(q.Fields(i).FieldName(), TFieldKind::fkData);
        for (const std::string& l : liczone)
            defs.emplace_back(l, TFieldKind::fkCalculated);
        // The table's columns come before the computed fields, so index i means the same column in
        // f and in q when the values are copied.
        f.Define(defs);
        for (int i = 0; i < q.FieldCount(); ++i)
            f.SetValue(i, q.Fields(i).Value(), true);
        q.Close();
        // The field set is given the address of stan_, not a copy made here. A test fills stan_
        // before the routine runs, and stan_ must outlive f, which holds as f is a local of the
        // test or of Naglowek.
        f.SetQelDataSetCustomState(&stan_);
    }
    // Describes one document from start to end: a new field set, the row, the routine, the values
    // as text. The context is shared between calls, so what was looked up for one document may
    // serve the next one. With def left null the routine gets no definition from the caller.
    std::vector<std::string> Naglowek(int klucz, const TOpisDefDokksiegowego* def = nullptr)
    {
        const std::vector<std::string> pola(std::begin(kNaglowek), std::end(kNaglowek));
        TQelFields f;
        Wiersz(f, "DokumentyKsiegowe", klucz, pola);
        ObliczPolaDokumentowKsiegowych(f, kontekst_, def);
        return Wartosci(f, pola);
    }

    // The order of declaration is part of the design. Members are destroyed from the last to the
    // first, so the query goes before the system and the system before the database it was built
    // on.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelClientDataSet query_;
    TQelParamList stan_;
    // Built from query_, so it must be declared after it. The null is the place of the parameter
    // list, which the test of the VAT register items does pass. The date pattern shows in the
    // correction series: 2026-03-02 is written as "02.03.2026".
    TKontekstPol kontekst_{query_, nullptr, "dd.mm.yyyy"};
};

} // namespace

// Needs no database, as both functions work on their arguments alone. Only 0, -100 and -200 have a
// meaning of their own; the other numbers tried, 3 and -1, both give "Automat".
TEST(PolaPozycji, TheOriginMarkAndTheCurrencyText)
{
    EXPECT_EQ(WskaznikAutomatu(0), "");
    EXPECT_EQ(WskaznikAutomatu(-100), "Import");
    EXPECT_EQ(WskaznikAutomatu(-200), "Z BZ");
    EXPECT_EQ(WskaznikAutomatu(3), "Automat");
    EXPECT_EQ(WskaznikAutomatu(-1), "Automat");
    // The two amounts are added and written with two decimals and a point: 20 + 3.5 gives "23.50".
    // A sum of zero leaves the currency alone, also when it comes from -5 and 5, and without a
    // currency the text is empty even for 12.345.
    EXPECT_EQ(OpisWaluty(20, 3.5, "EUR"), "23.50 EUR");
    EXPECT_EQ(OpisWaluty(0, 0, "EUR"), "EUR");
    EXPECT_EQ(OpisWaluty(12.345, 0, ""), "");
    EXPECT_EQ(OpisWaluty(-5, 5, "USD"), "USD");
}

// A symbol is built from number, type, kind, month and year, as in "7/F/FS/3/2026", with "/K"
// added where VATKOREKTA is 'T'. A document names its direct correction only: 10 names 11 and 11
// names 13. The series on 13 goes back through the whole chain, oldest first. Document 10 also has
// sides of 100 and 99.99, hence the "?" in NiezgodnoscStron.
TEST_F(PolaDokumentow, DocumentHeaders)
{
    struct Przypadek {
        int klucz;
        // The positions follow kNaglowek. The last five belong to cash reports and are null for
        // the other documents.
        std::vector<std::string> wartosci;
    };
    // Report 20 closes at 100 + 50.5 - 30 = 120.5. Its VAT columns give 0 + 4 - 1 = 3, so BZ_netto
    // is 123.5. Report 21 opens at 120.51, which differs from that close and puts "?" in BladBO,
    // and it closes at 100.51. Report 22 opens at exactly 100.51, so its mark is empty. Report 20
    // has none before it: PoprzednieBZ stays null and BladBO is empty.
    const Przypadek przypadki[] = {
        // The correction's text comes before "Zaliczka rozliczona" though both hold.
        {10, {"7/F/FS/3/2026", "?", "Saldo : WN 1 234,50 zł", "Hurtownia Leków", "", "Apteka",
              "Hurtownia Leków", "Apteka, Hurtownia Leków", "Korekta w 8/F/FS/4/2026/K", "", "-", "-", "-", "-",
              "-"}},
        {11, {"8/F/FS/4/2026/K", "", "Brak salda za rok 2026", "Hurtownia Leków", "", "", "Hurtownia Leków",
              "Hurtownia Leków", "Korekta w 11/F/FS/5/2026/K", "7/F/FS/3/2026 z dn.02.03.2026", "-", "-",
              "-", "-", "-"}},
        {13, {"11/F/FS/5/2026/K", "", "Brak salda za rok 2026", "Hurtownia Leków", "", "", "Hurtownia Leków",
              "Hurtownia Leków", "",
              "7/F/FS/3/2026 z dn.02.03.2026, 8/F/FS/4/2026/K z dn.01.04.2026", "-", "-", "-", "-",
              "-"}},
        {12, {"9/F/FS/3/2026", "", "Brak salda za rok 2026", "", "", "", "", "",
              "Zaliczka rozliczona, Korekta VAT w 1/V/KV/6/2026", "", "-", "-", "-", "-", "-"}},
        {40, {"1/V/KV/6/2026", "", "Brak salda za rok 2026", "", "", "", "", "", "Korekta w 2/V/KV/7/2026", "", "-",
              "-", "-", "-", "-"}},
        {41, {"2/V/KV/7/2026", "", "Brak salda za rok 2026", "", "", "", "", "", "", "", "-", "-", "-", "-", "-"}},
        // Cash reports: the closing balance, the previous one and a difference of 0.01.
        {20, {"1/K/KR/1/2026", "", "Brak salda za rok 2026", "", "", "", "", "", "", "", "120.5", "-", "", "100",
              "123.5"}},
        {21, {"2/K/KR/2/2026", "", "Brak salda za rok 2026", "", "", "", "", "", "", "", "100.51", "120.5", "?",
              "123.51", "103.51"}},
        {22, {"3/K/KR/3/2026", "", "Brak salda za rok 2026", "", "", "", "", "", "", "", "100.51", "100.51", "",
              "103.51", "103.51"}},
    };
    // The sub-kind of the module's definition.
    stan_.WriteAsString(StanLiczenia::Sekcja, StanLiczenia::PodRodzaj, "ZAL");
    // One context serves the whole loop. The key is printed on failure, since the vectors do not
    // contain it.
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Naglowek(p.klucz), p.wartosci) << p.klucz;
}

TEST_F(PolaDokumentow, TheBalanceYearComesFromTheState)
{
    // The balance row of document 10 is for 2026. Asking for 2025 must miss it, and the text must
    // name the year asked for and not that of the document.
    stan_.WriteAsInteger(StanLiczenia::Sekcja, StanLiczenia::RokSalda, 2025);
    EXPECT_EQ(Naglowek(10)[2], "Brak salda za rok 2025");
}

// Covers an invoice and a cash report with the gate shut for every field. What can be worked out
// from the row's own columns is still filled in, and what would need a look-up stays null.
TEST_F(PolaDokumentow, WithoutCanCalculateNoCostlyFieldRuns)
{
    const std::vector<std::string> pola(std::begin(kNaglowek), std::end(kNaglowek));
    for (int klucz : {10, 21}) {
        TQelFields f;
        Wiersz(f, "DokumentyKsiegowe", klucz, pola);
        f.SetCalculationGate([](const std::string&) { return false; });
        // Reset for each document, so that the zero expected below speaks for this one call. The
        // definition is built after the reset, and the same zero shows that building it does not
        // count as a look-up of the context.
        kontekst_.Zapytania = 0;
        // The module's own definition answers whether VAT is taken off.
        const TOpisDefDokksiegowego def(TZrodloDefinicji{*system_, nullptr}, 2, 2026);
        ObliczPolaDokumentowKsiegowych(f, kontekst_, &def);
        EXPECT_EQ(kontekst_.Zapytania, 0);
        // For report 21 the closing balance is 120.51 - 20 = 100.51 and the two net values add its
        // 3 of VAT. PoprzednieBZ and BladBO stay null, as they depend on another report. Document
        // 10 keeps its "?", which needs just its own two sides, and has no cash values although a
        // cash definition is passed.
        EXPECT_EQ(Wartosci(f, pola),
                  klucz == 10 ? (std::vector<std::string>{"-", "?", "-", "-", "-", "-", "-", "", "-", "-", "-", "-",
                                                          "-", "-", "-"})
                              : (std::vector<std::string>{"-", "", "-", "-", "-", "-", "-", "", "-", "-", "100.51",
                                                          "-", "-", "123.51", "103.51"}))
            << klucz;
    }
}

// Follows the keys kept in KLUCZE to the chart of accounts, and counts how many queries three
// lines cost when they share one context.
TEST_F(PolaDokumentow, BookingLines)
{
    // The chart is loaded for 2026, the year of the SKLADNIKIKONT rows in the fixture.
    TPlanKont plan(*system_, 0, 2026, nullptr);
    stan_.WriteAsBoolean(StanLiczenia::Sekcja, StanLiczenia::OpisDokumentu, true);
    const std::vector<std::string> pola(std::begin(kPozycja), std::end(kPozycja));
    struct Przypadek {
        int klucz;
        std::vector<std::string> wartosci;
    };
    const Przypadek przypadki[] = {
        {1, {"201-K", "Rozrachunki z odbiorcami, Hurtownia Leków", "Hurtownia Leków", "", "23.50 EUR",
             "7/F/FS/3/2026"}},
        {2, {"100", "Kasa", "Apteka -> ST/7, Kasa fiskalna", "Z BZ", "EUR", "7/F/FS/3/2026"}},
        {3, {"", "", "", "Automat", "", "9/F/FS/3/2026"}},
    };
    // Setting the counters to zero does not clear what the context remembers; WyczyscPamiec does
    // that. The counts below hold because nothing was looked up earlier in this test.
    kontekst_.Zapytania = kontekst_.Zaoszczedzone = 0;
    for (const Przypadek& p : przypadki) {
        TQelFields f;
        Wiersz(f, "PozDokumentowKsiegowych", p.klucz, pola);
        ObliczPolaPozycjiDokumentu(f, kontekst_, &plan);
        EXPECT_EQ(Wartosci(f, pola), p.wartosci) << p.klucz;
    }
    // Read: the firm named by the account, the unit, the asset, the symbols
    // of documents 10 and 12. Spared: the firm once more for the line's
    // subject, and the second line of document 10's symbol.
    EXPECT_EQ(kontekst_.Zapytania, 5);
    EXPECT_EQ(kontekst_.Zaoszczedzone, 2);
}

TEST_F(PolaDokumentow, KeptPreparedLookUpsGiveTheSameValues)
{
    // The same rows described through a provider that keeps its statements
    // prepared, as a list does while it is shown.
    const std::vector<std::string> pola(std::begin(kNaglowek), std::end(kNaglowek));
    // The reference values are taken first, through the general provider, before query_ is
    // switched to the other one.
    std::vector<std::vector<std::string>> zwykle;
    const int klucze[] = {10, 11, 12, 13, 20, 21, 22, 40, 41};
    for (int klucz : klucze)
        zwykle.push_back(Naglowek(klucz));
    TQelSqlProvider* provider = system_->NewProvider();
    provider->KeepPrepared(true);
    query_.SetProvider(provider);
    // Without this the context could answer from what it learned in the first pass, and the
    // look-ups would not go through the new provider.
    kontekst_.WyczyscPamiec();
    std::vector<std::vector<std::string>> zachowane;
    // The second round describes the same rows when the provider has statements prepared already,
    // so it checks that using one again gives the same result as its first use.
    for (int runda = 0; runda < 2; ++runda)
        for (int klucz : klucze)
            zachowane.push_back(Naglowek(klucz));
    // Proves that statements really were kept; otherwise equal values would say nothing about
    // keeping them.
    EXPECT_GT(provider->PreparedCount(), 0u);
    // The order matters: the statements are released, query_ goes back to the general provider,
    // and only then is the provider freed. TearDown still closes query_, which must not be left
    // with a provider that is gone.
    provider->ReleasePrepared();
    query_.SetProvider(&system_->GeneralProvider());
    system_->FreeProvider(provider);
    // An assert and not an expect, because the loop below relies on the size. There are 9 keys and
    // 18 results, and result i belongs to key i % 9, so index 9 is document 10 again.
    ASSERT_EQ(zachowane.size(), 2 * zwykle.size());
    for (std::size_t i = 0; i < zachowane.size(); ++i)
        EXPECT_EQ(zachowane[i], zwykle[i % zwykle.size()]) << klucze[i % zwykle.size()];
}

// The action text depends on DZIALANIE alone: 1 gives one text, 0 and null the other. The symbol
// comes from a look-up by DOKUMENT.
TEST_F(PolaDokumentow, VatRegisterVersions)
{
    const std::vector<std::string> pola = {"OpisDokumentu", "OpisDzialania"};
    struct Przypadek {
        Variant dokument, dzialanie;
        std::vector<std::string> wartosci;
    };
    const Przypadek przypadki[] = {
        {Variant(10), Variant(0), {"7/F/FS/3/2026", "ZAKSIĘGOWANO VAT"}},
        {Variant(11), Variant(1), {"8/F/FS/4/2026/K", "WYKSIĘGOWANO VAT"}},
        {Variant(12), Variant(), {"9/F/FS/3/2026", "ZAKSIĘGOWANO VAT"}},
        {Variant(999), Variant(1), {"", "WYKSIĘGOWANO VAT"}},
        // A record without its document gets nothing.
        {Variant(0), Variant(1), {"-", "-"}},
        {Variant(), Variant(0), {"-", "-"}},
    };
    kontekst_.Zapytania = 0;
    for (const Przypadek& p : przypadki) {
        TQelFields f;
        // The record is put together in memory, so it can hold what the fixture has no row for,
        // such as document 999 or a null document.
        Rekord(f, {{"KLUCZ", Variant(70)}, {"DOKUMENT", p.dokument}, {"DZIALANIE", p.dzialanie}}, pola);
        ObliczPolaRejestruVAT(f, kontekst_);
        EXPECT_EQ(Wartosci(f, pola), p.wartosci) << p.dokument.AsString();
    }
    // Documents 10, 11, 12 and 999 cost one query each, the last one even though it finds nothing.
    // The records with 0 and null ask nothing.
    EXPECT_EQ(kontekst_.Zapytania, 4);
    // Without CanCalculate the symbol is not looked up.
    TQelFields f;
    Rekord(f, {{"DOKUMENT", Variant(10)}, {"DZIALANIE", Variant(1)}}, pola);
    f.SetCalculationGate([](const std::string&) { return false; });
    kontekst_.Zapytania = 0;
    ObliczPolaRejestruVAT(f, kontekst_);
    // Document 10 was already looked up in the loop above, so the zero is not enough by itself;
    // the "-" in the next check shows that the field was skipped.
    EXPECT_EQ(kontekst_.Zapytania, 0);
    EXPECT_EQ(Wartosci(f, pola), (std::vector<std::string>{"-", "WYKSIĘGOWANO VAT"}));
}

// The four texts come from the parameter list in the context, so this test runs without a
// database. A code that is null or not in its section gives an empty text.
TEST(PolaRejestruVat, TheItemsTextsComeFromTheDictionaries)
{
    TQelParamList parametry;
    // The section of the rates begins with the year, so the same letter can mean different rates:
    // "A" is "23" for ROKVAT 2026 and "22" for 2010.
    parametry.WriteAsString("2026:ProcentyVat", "A", "23");
    parametry.WriteAsString("2026:ProcentyVat", "C", "zw");
    parametry.WriteAsString("2010:ProcentyVat", "A", "22");
    parametry.WriteAsString("RozliczenieVat", "P", "Proporcja");
    parametry.WriteAsString("RozliczenieVat", "O", "Rozliczenie VAT");
    parametry.WriteAsString("VatDlaUrzedu", "ZP", "Zakupy pozostałe");
    parametry.WriteAsString("Miesiace", "3", "marzec");
    parametry.WriteAsString("Miesiace", "12", "grudzień");
    const std::vector<std::string> pola = {"VatOpis", "VatRozliczenie", "DlaUrzeduOpis", "OpisMiesiaca"};
    struct Przypadek {
        Variant rokVat, typVat, vatTyp, dlaUrzedu, miesiac;
        std::vector<std::string> wartosci;
    };
    const Przypadek przypadki[] = {
        {Variant(2026), Variant(std::string("A")), Variant(std::string("P")), Variant(std::string("ZP")), Variant(3),
         {"23", "Proporcja", "Zakupy pozostałe", "marzec"}},
        // The rate of the item's own rate year, not of its period.
        {Variant(2010), Variant(std::string("A")), Variant(std::string("O")), Variant(std::string("FP")), Variant(12),
         {"22", "Rozliczenie VAT", "", "grudzień"}},
        {Variant(2026), Variant(std::string("C")), Variant(std::string("X")), Variant(), Variant(13),
         {"zw", "", "", ""}},
        {Variant(), Variant(), Variant(), Variant(), Variant(), {"", "", "", ""}},
    };
    // Has no provider. It is there because the context needs a query, and the zero count at the
    // end shows that it was never used.
    TQelClientDataSet query;
    const std::vector<std::string> puste = {"", "", "", ""};
    // The second pass has no parameter list at all. The fields must then come out as empty texts,
    // not as nulls, and the routine must cope with the null pointer.
    for (const TQelParamList* p : std::vector<const TQelParamList*>{&parametry, nullptr}) {
        TKontekstPol kontekst{query, p};
        for (const Przypadek& c : przypadki) {
            TQelFields f;
            Rekord(f,
                   {{"ROKVAT", c.rokVat},
                                    {"TYPVAT", c.typVat},
                                    {"VATTYP", c.vatTyp},
                                    {"DLAURZEDU", c.dlaUrzedu},
                                    {"VATMIESIAC", c.miesiac}},
                                   pola);
            ObliczPolaPozycjiRejestruVAT(f, kontekst);
            EXPECT_EQ(Wartosci(f, pola), p ? c.wartosci : puste)
                << c.rokVat.AsString() << c.typVat.AsString();
        }
        EXPECT_EQ(kontekst.Zapytania, 0);
    }
}

// TYP decides the column of the amount: 'W' fills Wplata and 'Y' fills Wyplata. Definition 4 takes
// its name from the table, while -12 and -11 have no row there and still give "Pobranie zaliczki"
// and "Zwrot zaliczki". Item 2 has sides of 30 and 29, hence its "?".
TEST_F(PolaDokumentow, CashItems)
{
    const std::vector<std::string> pola(std::begin(kKasa), std::end(kKasa));
    struct Przypadek {
        int klucz;
        // Goes into the state before the row is described. With "K" the item's number is written
        // with KP or KW before it, as in "KP  nr 12"; with an empty text the number stands alone,
        // as in "14".
        const char* dedarere;
        std::vector<std::string> wartosci;
    };
    const Przypadek przypadki[] = {
        {1, "K", {"50.5", "-", "Hurtownia Leków", "", "Wpłata za wizytę", "Wpłata za wizytę, Hurtownia Leków",
                  "Wpłata za wizytę FS/7", "KP  nr 12", "KP 12 : Hurtownia Leków, FS/7, za leki", ""}},
        {2, "K", {"-", "30", "", "Nowak Anna", "Pobranie zaliczki", "Pobranie zaliczki, Nowak Anna",
                  "Pobranie zaliczki Z/3", "KW  nr 13", "KW 13, Nowak Anna", "?"}},
        {3, "", {"10", "-", "", "Nowak Anna", "Zwrot zaliczki", "Zwrot zaliczki, Nowak Anna", "Zwrot zaliczki",
                 "14", "14, Nowak Anna, zwrot", ""}},
    };
    for (const Przypadek& p : przypadki) {
        // Written for each item, also when empty, because stan_ is shared and the "K" of the item
        // before would otherwise stay in force.
        stan_.WriteAsString(StanLiczenia::Sekcja, StanLiczenia::Dedarere, p.dedarere);
        TQelFields f;
        Wiersz(f, "DokumentyKasyBanku", p.klucz, pola);
        ObliczPolaKasyBanku(f, kontekst_);
        EXPECT_EQ(Wartosci(f, pola), p.wartosci) << p.klucz;
    }
}
