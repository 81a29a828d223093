// The VAT lists over a database made by the updater's scripts: a purchase
// of March with lines of settlement kinds O, O and P, a purchase with a
// correction line, a sales invoice whose VAT period is April and one of
// March; the statement list's conditions, the statement rows and the
// register list with its VAT filters.
#include "OpisyDefinicji.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dRejestryVAT.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

using Pola = std::vector<std::pair<const char*, Variant>>;

// The fields with the period of March and April.
Pola Okres(Pola pola)
{
    // Takes its argument by value, so a braced list at the call is extended and returned. The
    // range spans two months because sale 300 belongs to March by its dates and to April by its
    // VAT month.
    pola.emplace_back("WykazDokumentowKsiegowychDataPocz", Variant::FromDateTime(EncodeDate(2026, 3, 1)));
    pola.emplace_back("WykazDokumentowKsiegowychDataKon", Variant::FromDateTime(EncodeDate(2026, 4, 30)));
    return pola;
}

// Every test gets its own database, system object and module, so rows deleted or added by one test
// don't reach another. The tests fill filtr_ through Filtr, open a list through R and compare it
// as text through Wiersze.
class WykazyRejestrowVat : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        // The system object is also registered globally as a raw pointer, so TearDown has to clear
        // it before system_ is destroyed.
        SetDmSystem(system_.get());
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        // The previous interaction is kept so that TearDown can put it back; the setting outlives
        // the fixture.
        poprzednie_ = SetUserInteraction(odpowiedzi_);
        // Shared column list; each document below appends its own tuple, in exactly this order.
        // MIESIAC and VATMIESIAC are separate columns, and only document 300 has them different (3
        // and 4).
        const char* dokument = "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, "
                               "TYP_DOKUM, NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, FIRMA, "
                               "TYPDOTYCZY, VATTYP, NETTO, VAT, RAZEM, DANE, WINIEN, MA) VALUES ";
        // The totals agree with the invoice lines added further down: document 100 has net 100 +
        // 50 + 200 = 350 and VAT 23 + 4 + 46 = 73, document 200 has net 100 - 30 = 70. The sales
        // get no such lines; their amounts per rate stand in DANE, where 300 has 100 + 40 + 10 =
        // 150. Change a line and its total together.
        for (const std::string& sql : {
                 std::string("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (5, 'Hurtownia', '5250000001')"),
                 std::string("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
                             "(1, 2026, 'Z', 'FZ', '', 'Zakupy')"),
                 std::string("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
                             "(2, 2026, 'F', 'FV', '', 'Sprzedaż')"),
                 std::string(dokument) + "(100, 1, 2026, 3, 2026, 3, 'Z', 'FZ', '1', '2026-03-05', '2026-03-05', "
                                         "'2026-03-05', '2026-03-05', '2026-03-19', 5, 'K', 'O', 350, 73, 423, '', 0, 0)",
                 std::string(dokument) + "(200, 1, 2026, 3, 2026, 3, 'Z', 'FZ', '2', '2026-03-06', '2026-03-06', "
                                         "'2026-03-06', '2026-03-06', '2026-03-20', 5, 'K', 'O', 70, 16.10, 86.10, '', "
                                         "0, 0)",
                 std::string(dokument) + "(300, 2, 2026, 3, 2026, 4, 'F', 'FV', '1', '2026-03-30', '2026-03-30', "
                                         "'2026-03-30', '2026-03-30', '2026-04-13', 5, 'K', 'O', 150, 23.50, 173.50, "
                                         "'[Netto]\nA=100\nD=40\nE=10\n[Vat]\nA=23\nD=0\nE=0.50\n', 0, 0)",
                 std::string(dokument) + "(301, 2, 2026, 3, 2026, 3, 'F', 'FV', '2', '2026-03-31', '2026-03-31', "
                                         "'2026-03-31', '2026-03-31', '2026-04-14', 5, 'K', 'O', 100, 23, 123, "
                                         "'[Netto]\nA=100\n[Vat]\nA=23\n', 0, 0)",
             })
            Exec(sql);
        // Each document's register item in its VAT period.
        int rejestr = 60;
        // Registers get keys 60 to 63 and their items 160 to 163, one of each per document.
        for (const auto& [dok, miesiac] : std::vector<std::pair<int, int>>{{100, 3}, {200, 3}, {300, 4}, {301, 3}}) {
            // The register itself is of month 3 for every document, 300 included; the differing
            // VAT month is stored on the item.
            Exec("INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC, DZIALANIE) VALUES (?, ?, 0, 2026, 3, "
                 "0)",
                 {Variant(std::int64_t{rejestr}), Variant(std::int64_t{dok})});
            // Net 1 and VAT 0 are deliberately unlike the documents' amounts: a statement row
            // built from register items instead of lines or DANE would show at once.
            Exec("INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, VATTYP, "
                 "DLAURZEDU, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (?, ?, 1, 2026, ?, 2026, 'A', 'O', 'ZK', 1, 0, 0, 1)",
                 {Variant(std::int64_t{rejestr + 100}), Variant(std::int64_t{rejestr}), Variant(std::int64_t{miesiac})});
            ++rejestr;
        }
        Linia(100, 1, 0, "O", "A", "100", "23", "0", "123");
        Linia(100, 2, 0, "O", "B", "50", "4", "0", "54");
        Linia(100, 3, 0, "P", "A", "200", "46", "10", "246");
        Linia(200, 1, 0, "O", "A", "100", "23", "0", "123");
        Linia(200, 2, 1, "O", "A", "30", "6.90", "0", "36.90");
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, 2026, nullptr);
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        // The module receives the yearly data as a raw pointer, so roczne_ stays owned by the
        // fixture and must live as long as the module uses it.
        modul_->UstawObiektyModulu(1, roczne_.get());
    }
    void TearDown() override
    {
        // The module goes first because it was given pointers and references to roczne_ and the
        // system object. The database and system_ are destroyed later, with the fixture's members.
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    // Runs one statement in a transaction of its own and commits it, so the module's later reads
    // can see the row. Parameters fill the question marks in order.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Adds one invoice line. Amounts come as text and go into the SQL unquoted, so 6.90 reaches
    // the database as a decimal literal without passing through a binary double. Year and office
    // code are the same for every line.
    void Linia(int dokument, int lp, int lpOryginalu, const char* rozliczenie, const char* stawka, const char* netto,
               const char* vat, const char* koszty, const char* brutto)
    {
        Exec(std::string("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, LPORYGINALU, ROK, ROKVAT, VATTYP, TYPVAT, "
                         "DLAURZEDU, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (") +
             std::to_string(dokument) + ", " + std::to_string(lp) + ", " + std::to_string(lpOryginalu) +
             ", 2026, 2026, '" + rozliczenie + "', '" + stawka + "', 'ZK', " + netto + ", " + vat + ", " + koszty +
             ", " + brutto + ")");
    }
    TdmRejestryVAT& R() { return modul_->RejestryVAT(); }
    void Filtr(const Pola& pola, const std::string& stan = {})
    {
        // The filter object is reused within a test, so old fields are dropped first; otherwise a
        // condition of the previous case would narrow the next one. The state is overwritten too,
        // with an empty one by default.
        filtr_.ClearFields();
        for (const auto& [nazwa, wartosc] : pola)
            filtr_.FieldByName(nazwa).SetValue(wartosc);
        filtr_.SetState(stan);
    }
    // The rows of a list by the columns given, or "closed".
    static std::vector<std::string> Wiersze(TQelClientDataSet& ds, const std::vector<const char*>& kolumny)
    {
        // A closed list and an open list without rows must stay distinguishable: the first gives
        // "closed", the second an empty vector.
        if (!ds.Active())
            return {"closed"};
        std::vector<std::string> w;
        // The walk leaves the dataset at its end, so a caller that goes on to use the current row
        // has to call First again.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::string s;
            for (const char* k : kolumny) {
                DataSetField& f = ds.FieldByName(k);
                // Amounts go through FieldDecimal so that they compare as decimal text such as
                // 16.10; other fields are trimmed, which removes the padding of fixed-width
                // columns. An empty value in a later column still adds its separating space.
                const bool kwota = f.DataType() == TFieldType::ftBCD || f.DataType() == TFieldType::ftFloat;
                s += (s.empty() ? "" : " ") + (kwota ? FieldDecimal(ds, k).ToString() : Trim(f.AsString()));
            }
            w.push_back(s);
        }
        return w;
    }

    // Members are destroyed in reverse order, so the database, which system_ was built on, goes
    // last.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
    TQelOpenDataObject filtr_;
};

const std::vector<const char*> kLinie = {"KLUCZ", "LP", "SF_VATTYP", "SF_NETTO", "NipFirmyLubCentrali"};
// The order here is the order of the values in the expected strings below; inserting a column
// shifts every one of them.
const std::vector<const char*> kWiersze = {"Klucz",        "VatTyp",        "Netto",         "Vat",
                                           "Razem",        "NettoA",        "VatA",          "NettoB",
                                           "Netto_zw",     "Netto_zw_bm",   "Netto_zw_nm",   "Netto_bm",
                                           "Vat_bm",       "Vat_odl_bm",    "Netto_nm",      "Vat_nm",
                                           "Vat_odl_nm",   "Netto_pr_bm",   "Vat_pr_ksz_bm", "Vat_pr_odl_bm",
                                           "OpisDokumentu", "OpisFirmy"};

// The purchase and sales statement lists and the rows made of them.
TEST_F(WykazyRejestrowVat, StatementRowsPerDocumentAndSettlementKind)
{
    Filtr(Okres({{"SprzedazZakup", Variant("Z")}}));
    R().WykazDokumentowVatOtworz(filtr_);
    // One row per invoice line, without the sales 300 and 301. The correction line still shows
    // 30.00 here, since the list doesn't apply its sign.
    EXPECT_EQ(Wiersze(R().WykazDokumentowVat, kLinie),
              (std::vector<std::string>{"100 1 O 100.00 5250000001", "100 2 O 50.00 5250000001",
                                        "100 3 P 200.00 5250000001", "200 1 O 100.00 5250000001",
                                        "200 2 O 30.00 5250000001"}));
    R().WykazDokumentowVat.First();
    R().UtworzDokumentyVat(roczne_.get());
    // Five lines become three rows, one per document and kind. In the P row VAT 46.00 splits into
    // 10.00 of costs and 36.00 deductible, and the _pr_ columns are filled only there.
    EXPECT_EQ(Wiersze(R().DokumentyVat, kWiersze),
              (std::vector<std::string>{
                  "100 O 150.00 27.00 177.00 100.00 23.00 50.00 0.00 0.00 0.00 150.00 27.00 27.00 0.00 0.00 0.00 "
                  "0.00 0.00 0.00 1/Z/FZ/3/2026 Hurtownia",
                  "100 P 200.00 46.00 246.00 200.00 46.00 0.00 0.00 0.00 0.00 200.00 46.00 36.00 0.00 0.00 0.00 "
                  "200.00 10.00 36.00 1/Z/FZ/3/2026 Hurtownia",
                  "200 O 70.00 16.10 86.10 70.00 16.10 0.00 0.00 0.00 0.00 70.00 16.10 16.10 0.00 0.00 0.00 0.00 "
                  "0.00 0.00 2/Z/FZ/3/2026 Hurtownia"}));

    Filtr(Okres({{"SprzedazZakup", Variant("S")}}));
    R().WykazDokumentowVatOtworz(filtr_);
    // A sale without invoice lines still yields one row, with a net of 0.00, so the statement can
    // be made from its DANE.
    EXPECT_EQ(Wiersze(R().WykazDokumentowVat, {"KLUCZ", "SF_NETTO"}), (std::vector<std::string>{"300 0.00", "301 0.00"}));
    R().WykazDokumentowVat.First();
    R().UtworzDokumentyVat(roczne_.get());
    // For 300 the D amount 40 goes to Netto_zw and Netto_zw_nm, and the remaining 150 - 40 = 110
    // to Netto_nm. Its VAT month differs from its document month, so the _nm columns are filled;
    // 301 has both in March and fills the _bm ones.
    EXPECT_EQ(Wiersze(R().DokumentyVat, kWiersze),
              (std::vector<std::string>{
                  "300 O 150.00 23.50 173.50 100.00 23.00 0.00 40.00 0.00 40.00 0.00 0.00 0.00 110.00 23.50 23.50 "
                  "0.00 0.00 0.00 1/F/FV/3/2026 Hurtownia",
                  "301 O 100.00 23.00 123.00 100.00 23.00 0.00 0.00 0.00 0.00 100.00 23.00 23.00 0.00 0.00 0.00 "
                  "0.00 0.00 0.00 2/F/FV/3/2026 Hurtownia"}));
}

// A key filter keeps one document whatever else is set; a list without a
// row makes no statement row; a list without a condition stays closed.
TEST_F(WykazyRejestrowVat, KeyFilterEmptyListAndNoCondition)
{
    struct Przypadek {
        Pola pola;
        std::vector<std::string> lista, wiersze;
    };
    // Document 300 is a sale, yet it is found with the purchase kind set, so the key overrides the
    // kind. Key 999 matches nothing and gives an open, empty list, unlike the closed one of the
    // last case.
    const std::vector<Przypadek> przypadki = {
        {Okres({{"WykazDokumentowKsiegowychKlucz", Variant(std::int64_t{300})}, {"SprzedazZakup", Variant("Z")}}),
         {"300"},
         {"300 O 150.00"}},
        {{{"WykazDokumentowKsiegowychKlucz", Variant(std::int64_t{999})}}, {}, {}},
        {{}, {"closed"}, {}},
    };
    // All cases share one module, so their order matters: the second must lose the statement row
    // left by 300, and the third must close the list the second opened.
    for (const Przypadek& p : przypadki) {
        Filtr(p.pola);
        R().WykazDokumentowVatOtworz(filtr_);
        EXPECT_EQ(Wiersze(R().WykazDokumentowVat, {"KLUCZ"}), p.lista);
        if (R().WykazDokumentowVat.Active())
            R().WykazDokumentowVat.First();
        // Called for the closed list as well: the statement must then be open and empty, since
        // "closed" would not equal the expected empty vector.
        R().UtworzDokumentyVat(roczne_.get());
        EXPECT_EQ(Wiersze(R().DokumentyVat, {"Klucz", "VatTyp", "Netto"}), p.wiersze);
    }
    // A saved condition without the runner of saved conditions is refused.
    Filtr({{"Sql", Variant("DK.Klucz = 100")}});
    EXPECT_THROW(R().WykazDokumentowVatOtworz(filtr_), std::exception);
    Filtr({{"SprzedazZakup", Variant("Z")}, {"order", Variant("DK.Klucz; DELETE")}});
    // The sort text carries a second statement after the semicolon; opening the list must throw
    // the library's own Error rather than run it.
    EXPECT_THROW(R().WykazDokumentowVatOtworz(filtr_), Error);
}

// The register list: every item of the documents' registers with the
// balance, narrowed in the register state by the VAT period, the tax-office
// pattern and the purchase settlement kind.
TEST_F(WykazyRejestrowVat, RegisterListByVatPeriodOfficeAndKind)
{
    // Items are deleted before the registers they point to. The three new items share register 50
    // and differ in month, office code and kind, so each filter below leaves a different set.
    for (const char* sql : {
             "DELETE FROM POZYCJEREJESTRUVAT",
             "DELETE FROM REJESTRYVAT",
             "INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC, DZIALANIE) VALUES (50, 100, 0, 2026, 3, 0)",
             "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, VATTYP, "
             "DLAURZEDU, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (1, 50, 1, 2026, 3, 2026, 'A', 'O', 'ZK', 100, 23, 0, "
             "123)",
             "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, VATTYP, "
             "DLAURZEDU, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (2, 50, 2, 2026, 4, 2026, 'A', 'P', 'ZK', 200, 46, "
             "10, 246)",
             "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, VATTYP, "
             "DLAURZEDU, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (3, 50, 3, 2026, 3, 2026, 'A', 'P', 'ZS', 10, 2.30, "
             "0, 12.30)",
         })
        Exec(sql);
    // KLUCZ is the document's key, hence 100 in every row and not the item keys 1 to 3. ILOSC_SALD
    // is 0 because the fixture adds no balances.
    const std::vector<const char*> kolumny = {"KLUCZ", "WERSJA", "PR_VATMIESIAC", "PR_DLAURZEDU", "PR_VATTYP",
                                              "PR_NETTO", "ILOSC_SALD", "OpisKontrahenta", "NipFirmyLubCentrali"};
    struct Przypadek {
        const char* opis;
        Pola pola;
        std::string stan;
        std::vector<std::string> wiersze;
    };
    // In the second case item 1 falls out by its kind O and item 2 by its month 4, leaving item 3.
    // The third case sets no VAT period, so the April item stays, and "K" keeps the ZK items while
    // dropping the ZS one.
    const std::vector<Przypadek> przypadki = {
        {"every item of the document",
         {{"WykazDokumentowKsiegowychKlucz", Variant(std::int64_t{100})}},
         "REJESTRYVAT",
         {"100 0 3 ZK O 100.00 0 Hurtownia 5250000001", "100 0 4 ZK P 200.00 0 Hurtownia 5250000001",
          "100 0 3 ZS P 10.00 0 Hurtownia 5250000001"}},
        {"purchases of kind P in March",
         {{"WykazDokumentowKsiegowychVatOkres", Variant(true)},
          {"WykazDokumentowKsiegowychVatRok", Variant("2026")},
          {"WykazDokumentowKsiegowychVatMiesiac", Variant("3")},
          {"WykazDokumentowKsiegowychRodzajVAT", Variant("Z")},
          {"WykazDokumentowKsiegowychVATRozliczenie", Variant("P")}},
         "REJESTRYVAT",
         {"100 0 3 ZS P 10.00 0 Hurtownia 5250000001"}},
        {"purchases of the office code ZK in any month",
         {{"WykazDokumentowKsiegowychRodzajVAT", Variant("Z")}, {"WykazDokumentowKsiegowychVATOdwrocony", Variant("K")}},
         "REJESTRYVAT",
         {"100 0 3 ZK O 100.00 0 Hurtownia 5250000001", "100 0 4 ZK P 200.00 0 Hurtownia 5250000001"}},
    };
    for (const Przypadek& p : przypadki) {
        Filtr(p.pola, p.stan);
        R().WykazDokumentowRejestrowOtworz(filtr_);
        // The case's description is printed on failure, as the loop alone wouldn't tell which
        // filter broke.
        EXPECT_EQ(Wiersze(R().WykazDokumentowRejestrow, kolumny), p.wiersze) << p.opis;
    }
}

} // namespace
