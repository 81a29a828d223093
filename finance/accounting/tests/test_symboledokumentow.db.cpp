// Symbols of accounting, standing-contract and fixed-asset documents, the
// financial entity of a firm and the IN condition of a list, over source
// rows of a database made by the updater's scripts.
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "SymboleDokumentow.h"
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

// Every test gets a database of its own. The document and firm functions mostly take no
// connection, so the fixture registers a system over that database for them to work through.
class Symbole : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        // The keys differ from table to table (3, 40, 5, 6, 70, 80, 9, 7, 1, 500), so a look-up
        // made in the wrong table finds nothing instead of passing by chance.
        for (const char* sql : {
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (3, 'Apteka', 'APT')",
                 "INSERT INTO OBROTYMAGAZYNU (KLUCZ, NR_DOKUM) VALUES (40, '12')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ) VALUES (5, 2021, 'M', 'PZ', "
                 "'XXX')",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ) VALUES (6, 2020, 'T', 'AM', "
                 "'01')",
                 "INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM) VALUES (70, '7')",
                 "INSERT INTO DEDARERE (KLUCZ, NUMER, TYP) VALUES (80, '15', 'B')",
                 "INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT) VALUES (9, 'ABON')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) VALUES (7, 'Przychodnia "
                 "Zdrowie', 'Łódź', 'Piotrkowska', '12')",
                 "INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (1, 7)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ZAKLAD, DEFINICJA, ROK, MIESIAC, ORYGINAL, TYP, TYP_DOKUM, "
                 "NR_DOKUM, VATKOREKTA) VALUES (500, 3, 5, 2021, 3, 40, 'M', 'PZ', '', 'T')",
             })
            Exec(sql);
    }
    // The registered pointer is a raw one into system_, so it is taken back before the members are
    // destroyed; otherwise it would outlive its object.
    void TearDown() override { SetDmSystem(nullptr); }
    // Commits at once, so that transactions started later see the row.
    void Exec(const std::string& sql)
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, {});
        t.Commit();
    }

    // The system is built over this database, so it is declared second and destroyed first.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
};

} // namespace

TEST_F(Symbole, AccountingDocumentSymbols)
{
    // The fields follow the argument order of the functions under test, then the expected symbol;
    // co only labels a failure.
    struct Przypadek {
        const char* co;
        std::int64_t zaklad, definicja;
        int rok, miesiac;
        std::int64_t oryginal;
        const char *typ, *typDokum, *nrDokum, *symbol;
    };
    // Row one reads number 12 from source 40, APT from unit 3 and PZ from definition 5, and drops
    // sub-kind XXX, while sub-kind 01 is kept. A missing unit takes its slash along, but a missing
    // definition leaves an empty part: 12/M/APT//4/2021. Definition 6 is of 2020, so for 2021 it
    // counts as missing. On letter C, source 80 replaces both number and letter (15 and B), source
    // 0 drops the number, and source 99, which has no row, keeps the given 5. The leading __ goes
    // on C and V and stays on K.
    const std::vector<Przypadek> przypadki = {
        {"warehouse document with its unit, sub-kind XXX", 3, 5, 2021, 3, 40, "M", "PZ", "", "12/M/APT/PZ/3/2021"},
        {"warehouse document without a unit", 0, 5, 2021, 3, 40, "E", "", "", "12/E/PZ/3/2021"},
        {"warehouse document whose source is gone", 3, 5, 2021, 3, 41, "M", "", "", "M/APT/PZ/3/2021"},
        {"warehouse document without a definition", 3, 0, 2021, 4, 40, "M", "", "", "12/M/APT//4/2021"},
        {"fixed-asset document", 0, 6, 2020, 11, 70, "T", "", "", "7/T/AM/01/11/2020"},
        {"fixed-asset document of another year's definition", 0, 6, 2021, 11, 70, "T", "", "", "7/T//11/2021"},
        {"cash document without a number", 0, 0, 2022, 1, 0, "K", "KP", "", "K/KP/1/2022"},
        {"cash document of a unit", 3, 0, 2022, 1, 0, "K", "KP", "4", "4/K/KP/1/2022"},
        {"cash and bank entry without its source", 0, 0, 2022, 1, 0, "C", "KP", "5", "C/KP/1/2022"},
        {"cash and bank entry of a bank document", 0, 0, 2022, 2, 80, "C", "__WB1", "5", "15/B/WB1/2/2022"},
        {"cash and bank entry whose source is gone", 0, 0, 2022, 2, 99, "C", "KP", "5", "5/C/KP/2/2022"},
        {"__ kind of a VAT document", 0, 0, 2022, 3, 0, "V", "__KP1", "9", "9/V/KP1/3/2022"},
        {"__ kind of a cash document stays", 0, 0, 2022, 3, 0, "K", "__KP1", "9", "9/K/__KP1/3/2022"},
        {"sales invoice", 0, 5, 2021, 12, 40, "F", "FV", "123/2021", "123/2021/F/FV/12/2021"},
        {"other letter from its definition", 0, 6, 2020, 5, 70, "X", "", "", "X/AM/01/5/2020"},
    };
    // One dataset serves all rows, so a call must leave it fit for the next query.
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(SymbolDokumentuKsiegowego(p.zaklad, p.definicja, p.rok, p.miesiac, p.oryginal, p.typ, p.typDokum,
                                            p.nrDokum),
                  p.symbol)
            << p.co;
        // The variant on the caller's query must give the same symbol as the one above.
        EXPECT_EQ(SymbolDokumentuKsiegowegoWZapytaniu(&q, p.zaklad, p.definicja, p.rok, p.miesiac, p.oryginal, p.typ,
                                                      p.typDokum, p.nrDokum),
                  p.symbol)
            << p.co;
    }
}

TEST_F(Symbole, TheRecordFormLeavesTheCallersDataSetOpen)
{
    TQelClientDataSet d;
    d.SetProvider(&system_->GeneralProvider());
    // Eight of these fields feed the symbol. VatKorekta is the ninth, read after the call to prove
    // that the record is still in place.
    d.QuickExecSQL("SELECT zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum, VatKorekta "
                   "FROM DokumentyKsiegowe WHERE klucz = 500");
    ASSERT_FALSE(d.IsEmpty());
    // Neither value of the flag may change the symbol or disturb the open record.
    for (bool nowa : {false, true}) {
        EXPECT_EQ(SymbolDokumentuKsiegowegoZRekordu(d, nowa), "12/M/APT/PZ/3/2021") << nowa;
        ASSERT_TRUE(d.Active());
        EXPECT_EQ(d.FieldByName("VATKOREKTA").AsString(), "T");
    }
    // The look-ups on the record's own query, read before it is closed.
    EXPECT_EQ(SymbolDokumentuKsiegowegoZRekordu(d, d), "12/M/APT/PZ/3/2021");
    d.Close();
    // Here the function fetches the row by its key. Record 500 has an empty number of its own, so
    // the 12 again comes from its source document 40. A key without a row, 501 or 0, gives an
    // empty text and no error.
    EXPECT_EQ(SymbolDokumentuKsiegowegoZKlucza(500), "12/M/APT/PZ/3/2021");
    EXPECT_EQ(SymbolDokumentuKsiegowegoZKlucza(500, &d), "12/M/APT/PZ/3/2021");
    EXPECT_EQ(SymbolDokumentuKsiegowegoZKlucza(501, &d), "");
    EXPECT_EQ(SymbolDokumentuKsiegowegoZKlucza(501), "");
    EXPECT_EQ(SymbolDokumentuKsiegowegoZKlucza(0), "");
    // A record without one of the eight fields is an error of the dataset.
    TQelClientDataSet bez;
    bez.SetProvider(&system_->GeneralProvider());
    bez.QuickExecSQL("SELECT zaklad, rok FROM DokumentyKsiegowe WHERE klucz = 500");
    EXPECT_THROW(SymbolDokumentuKsiegowegoZRekordu(bez, true), Error);
    bez.Close();
}

TEST_F(Symbole, StandingContractAndFixedAssetDocuments)
{
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    // Here the year stands before the month, unlike in the accounting symbols, and the number
    // loses its outer spaces.
    EXPECT_EQ(SymbolUmowyStalej(q, 9, 2, 2024, " 3 "), "3/ABON/2024/2");
    // An empty number drops its slash, but an empty identifier keeps its own: nothing at all gives
    // /2024/1, and number 8 with the unknown definition 99 gives 8//2024/1.
    EXPECT_EQ(SymbolUmowyStalej(q, 0, 1, 2024, ""), "/2024/1");
    EXPECT_EQ(SymbolUmowyStalej(q, 99, 1, 2024, "8"), "8//2024/1");

    // This dataset has no provider: its fields are declared by hand and must all be added before
    // CreateDataSet.
    TQelClientDataSet d;
    for (const char* pole : {"Nr_dokum", "Typ_naliczenia", "Typ_dokum", "korekta"})
        d.AddField(pole, TFieldType::ftString, 20);
    d.AddField("Miesiac", TFieldType::ftInteger);
    d.AddField("Rok", TFieldType::ftInteger);
    d.CreateDataSet();
    struct Wiersz {
        const char *nr, *korekta, *symbol;
    };
    // A korekta of T appends /K at the end; N and an empty value append nothing. The K in second
    // place is Typ_naliczenia and appears in all three rows.
    for (const Wiersz& w : {Wiersz{" 7 ", "T", "7/K/OT/3/2024/K"}, Wiersz{"8", "N", "8/K/OT/3/2024"},
                            Wiersz{"9", "", "9/K/OT/3/2024"}}) {
        d.Append();
        d.FieldByName("Nr_dokum").SetAsString(w.nr);
        d.FieldByName("Typ_naliczenia").SetAsString("K");
        d.FieldByName("Typ_dokum").SetAsString("OT");
        d.FieldByName("korekta").SetAsString(w.korekta);
        d.FieldByName("Miesiac").SetAsInteger(3);
        d.FieldByName("Rok").SetAsInteger(2024);
        // Set before Post, so that turning " 7 " into 7 is left to SymbolDokumentuSrodka.
        d.DisableStringTrim = true;
        d.Post();
        // The row just posted is the current one, and the symbol is built from it; rows of earlier
        // passes stay in the dataset.
        EXPECT_EQ(SymbolDokumentuSrodka(d), w.symbol);
    }
}

TEST_F(Symbole, FinancialEntityOfAFirm)
{
    // The result is the key of the firm, not the key of its PODMIOTY_FINANSOWE row, which is 1. A
    // firm without such a row gives 0.
    EXPECT_EQ(PodmiotFinansowyFirmy(7), 7);
    EXPECT_EQ(PodmiotFinansowyFirmy(8), 0);
    EXPECT_EQ(PodmiotFinansowyFirmy(-7), 0);
    // The alias gets a dot only when there is one. Without an entity the condition accepts both
    // NULL and 0, and its parentheses keep the OR together when it is joined to other conditions.
    EXPECT_EQ(WarunekPodmiotuFinansowegoFirmy(7, "D"), "D.Podmiot_finansowy = 7");
    EXPECT_EQ(WarunekPodmiotuFinansowegoFirmy(8, ""), " (Podmiot_finansowy IS NULL OR Podmiot_finansowy = 0) ");
    TQelParamList zmienne;
    // Key 0 falls back to Firma.Klucz of the list, here firm 7. Without a list it gives an empty
    // text, and key -1 does not fall back even with one.
    zmienne.WriteAsString("Firma", "Klucz", "7");
    EXPECT_EQ(NazwaIAdresFirmy(7, nullptr), "Przychodnia Zdrowie, Łódź Piotrkowska 12");
    EXPECT_EQ(NazwaIAdresFirmy(0, &zmienne), "Przychodnia Zdrowie, Łódź Piotrkowska 12");
    EXPECT_EQ(NazwaIAdresFirmy(0, nullptr), "");
    EXPECT_EQ(NazwaIAdresFirmy(-1, &zmienne), "");
}

TEST(SymboleListy, IdentifiersAndInConditions)
{
    EXPECT_EQ(IdentWKreskach("  P01 "), "|P01|");
    struct Przypadek {
        const char* lista;
        bool bezObcinania;
        std::string sql;
        std::vector<std::string> wartosci;
    };
    // Reading stops at the first empty item: |A|;;|B| yields A alone and ;|A| yields nothing,
    // while a trailing semicolon does no harm. With no values the whole condition is empty, since
    // IN () would not be valid SQL. The flag bezObcinania keeps the bars in the values.
    for (const Przypadek& p : std::vector<Przypadek>{
             {"|A|;|B|", false, "pakiet IN (?, ?)", {"A", "B"}},
             {"|A|;|B|", true, "pakiet IN (?, ?)", {"|A|", "|B|"}},
             {"|A|;;|B|", false, "pakiet IN (?)", {"A"}},
             {";|A|", false, "", {}},
             {"  ", false, "", {}},
             {"|A|;|B|;", false, "pakiet IN (?, ?)", {"A", "B"}},
         }) {
        // The text holds one question mark for each value, and the values travel in params in the
        // same order, so both have to be checked.
        const SqlFragment w = WarunekInZListy("pakiet", p.lista, p.bezObcinania);
        EXPECT_EQ(w.sql, p.sql) << p.lista;
        std::vector<std::string> wartosci;
        for (const Variant& v : w.params)
            wartosci.push_back(v.AsString());
        EXPECT_EQ(wartosci, p.wartosci) << p.lista;
    }
}
