// Saving and deleting warehouse document items over a database made by the
// updater's scripts: the worked cases of issue, withdrawal, re-allocation
// and revaluation with the stock batch, its month and the document sums,
// the tests before a save, the field cascades, the posting record, and a
// database error at each write of a movement leaving everything as before.
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelText.h"
#include "support/BledyPartii.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

using qel::test::Raised;

constexpr const char* kOpis = "Lek, Wytwórca";

class Obrot : public test::RegisterDatabaseTest {
public:
    using RegisterDatabaseTest::Exec;
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (10, 'Apteka', 'APT')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (12, 'Oddział', 'ODZ')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (1, 'L', 'ANT', 'Lek')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, ILOSC_W_OPAK, DAWKA, ILOSC_J_MIARY, "
             "VAT) VALUES (1, 1, 'Lek', 'Wytwórca', 10, 500, 1, 'A')");
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (1, 10, 1, 0, 0, 0)");
        Naglowek(1, "+", "PZ", "2024-04-02");
        Naglowek(2, "-", "RW", "2024-04-10");
        Naglowek(3, "/", "P+-", "2024-04-12");
        parametry_.WriteAsString("2024:ProcentyVat", "A", "23");
        parametry_.WriteAsString("PodTypyRwZw", "PLP", "Podanie pacjentom");
        parametry_.WriteAsString("GrupyLeku", "ANT", "Antybiotyki");
    }
    void TearDown() override
    {
        dm_.reset();
        stany_.reset();
        RegisterDatabaseTest::TearDown();
    }
    void Naglowek(int klucz, const char* pr, const char* td, const char* data)
    {
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
             "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (?, 10, 12, 2024, 4, ?, ?, 'PLP', 'L', "
             "LPAD(CAST(? AS VARCHAR(15)), 15, ' '), ?, 0, 0)",
             {Variant(klucz), Variant(pr), Variant(td), Variant(klucz), Variant(data)});
    }
    // The modules over the unit's strategy.
    void Moduly(const std::string& strategia)
    {
        Exec("UPDATE ZAKLADY SET DANE = '[Domyslne]' || ASCII_CHAR(10) || 'Strategie_magazynu=' || ? WHERE KLUCZ = 10",
             {Variant(strategia)});
        stany_ = std::make_unique<TdmStanyMagazynowe>(*system_);
        DokumentyProgramContext c;
        c.Params = &parametry_;
        dm_ = std::make_unique<TdmDokumentyMagazynowe>(*system_, c);
        dm_->dmStanyMagazynowe = stany_.get();
        dm_->SetTypMaterialu("L");
        dm_->SetMagazyn(10);
    }
    void Otworz(int dokument)
    {
        dm_->ObrotyMagazynuOtworz(dokument);
        dm_->PozycjaObrotuOtworz(dokument);
    }
    // A new item of the document, typed and saved.
    void Nowa(int dokument, int klucz, const char* ilosc, const char* cena = "0", const char* wartosc = nullptr)
    {
        Otworz(dokument);
        TQelClientDataSet& p = dm_->PozycjaObrotu;
        p.Append();
        p.FieldByName("KLUCZ").SetAsInteger(klucz);
        p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(dokument);
        p.FieldByName("PRZYCH_ROZCH").SetAsString(TrimmedText(dm_->ObrotyMagazynu, "PRZYCH_ROZCH") == "-" ? "-"
                                                  : TrimmedText(dm_->ObrotyMagazynu, "PRZYCH_ROZCH") == "/" ? "/"
                                                                                                              : "+");
        p.FieldByName("MATERIAL").SetAsInteger(1);
        p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
        p.FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(ilosc)));
        p.FieldByName("CENA").SetValue(Variant(*Decimal::Parse(cena)));
        if (wartosc)
            p.FieldByName("WARTOSC").SetValue(Variant(*Decimal::Parse(wartosc)));
        dm_->PozycjaObrotuZapiszZObrotem();
    }
    // A correction item of the item `oryginal`, with its figures copied and
    // the new quantity (and price or value) typed.
    void Korekta(int dokument, int klucz, int oryginal, const char* orygIlosc, const char* orygWartosc,
                 const char* ilosc, const char* cena, const char* wartosc)
    {
        Otworz(dokument);
        TQelClientDataSet& p = dm_->PozycjaObrotu;
        p.Append();
        p.FieldByName("KLUCZ").SetAsInteger(klucz);
        p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(dokument);
        p.FieldByName("PRZYCH_ROZCH").SetAsString(dokument == 1 ? "+" : "-");
        p.FieldByName("MATERIAL").SetAsInteger(1);
        p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
        p.FieldByName("ORYGKLUCZ").SetAsInteger(oryginal);
        p.FieldByName("PARTIA").SetAsInteger(oryginal);
        p.FieldByName("ORYGILOSC").SetValue(Variant(*Decimal::Parse(orygIlosc)));
        p.FieldByName("ORYGWARTOSC").SetValue(Variant(*Decimal::Parse(orygWartosc)));
        p.FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(ilosc)));
        if (cena)
            p.FieldByName("CENA").SetValue(Variant(*Decimal::Parse(cena)));
        if (wartosc)
            p.FieldByName("WARTOSC").SetValue(Variant(*Decimal::Parse(wartosc)));
        dm_->PozycjaObrotuZapiszZObrotem();
    }
    void Zmien(int dokument, int klucz, const char* ilosc)
    {
        Otworz(dokument);
        ASSERT_TRUE(dm_->PozycjaObrotu.Locate("KLUCZ", {Variant(klucz)}));
        dm_->PozycjaObrotu.Edit();
        dm_->PozycjaObrotu.FieldByName("ILOSC").SetValue(Variant(*Decimal::Parse(ilosc)));
        dm_->PozycjaObrotuZapiszZObrotem();
    }
    void Usun(int dokument, int klucz)
    {
        Otworz(dokument);
        ASSERT_TRUE(dm_->PozycjaObrotu.Locate("KLUCZ", {Variant(klucz)}));
        dm_->PozycjaObrotuUsunZObrotem();
    }
    using RegisterDatabaseTest::Value;
    // Two receipt batches: 10 at 2.00 (11) and 10 at 3.00 (12).
    void DwaPrzychody()
    {
        Nowa(1, 11, "10", "2");
        Nowa(1, 12, "10", "3");
    }
    // Everything the movements write: the items, the links, the stock batch,
    // its month and the document sums.
    std::string Stan()
    {
        return Value("SELECT (SELECT LIST(KLUCZ || PRZYCH_ROZCH || CAST(ILOSC AS NUMERIC(18,4)) || '=' || "
                     "CAST(WARTOSC AS NUMERIC(18,2)) || ':' || PARTIA || '/' || CAST(COALESCE(PARTIILOSC, 0) AS "
                     "NUMERIC(18,4)) || '/' || CAST(COALESCE(PARTIWARTOSC, 0) AS NUMERIC(18,2)) || '/' || "
                     "CAST(COALESCE(ZDJETO_ILOSCI, 0) AS NUMERIC(18,4)) || '/' || CAST(COALESCE(ZDJETO_WARTOSCI, 0) "
                     "AS NUMERIC(18,2)) || COALESCE(JEST_ZERO, ''), ' ') FROM (SELECT * FROM POZYCJAOBROTU ORDER BY "
                     "KLUCZ)) || ' | ' || COALESCE((SELECT LIST(PRZYCHOD || '>' || ROZCHOD || '#' || KOLEJNOSC || ':' "
                     "|| CAST(ILOSC AS NUMERIC(18,4)) || '/' || CAST(WARTOSC AS NUMERIC(18,2)) || '/' || "
                     "CAST(KOREKTAWARTOSCI AS NUMERIC(18,2)), ' ') FROM (SELECT * FROM LISTAPRZYCHODOWDLAROZCHODU "
                     "ORDER BY ROZCHOD, KOLEJNOSC)), '') || ' | ' || (SELECT CAST(ILOSC AS NUMERIC(18,4)) || '/' || "
                     "CAST(WARTOSC AS NUMERIC(18,2)) || '/' || CAST(CENA AS NUMERIC(18,4)) FROM WMAGAZYNIE WHERE "
                     "KLUCZ = 1) || ' | ' || COALESCE((SELECT LIST(ROK || '-' || MIESIAC || ':' || PRZYCHOD || '/' || "
                     "ROZCHOD || '/' || WPRZYCHOD || '/' || WROZCHOD, ' ') FROM OBROTYMIESIECZNE), '') || ' | ' || "
                     "(SELECT LIST(KLUCZ || ':' || PRZYCHOD || '/' || ROZCHOD, ' ') FROM (SELECT * FROM "
                     "OBROTYMAGAZYNU ORDER BY KLUCZ)) FROM RDB$DATABASE")
            .AsString();
    }

    TQelParamList parametry_;
    std::unique_ptr<TdmStanyMagazynowe> stany_;
    std::unique_ptr<TdmDokumentyMagazynowe> dm_;
};

const char* const kPrzychody = "11+10.0000=20.00:11/10.0000/20.00/";
const char* const kDrugi = "12+10.0000=30.00:12/10.0000/30.00/";

struct Przypadek {
    const char* nazwa;
    const char* strategia;
    std::function<void(Obrot&)> kroki;
    std::string stan;
};

TEST_F(Obrot, TheWorkedCasesOfIssueWithdrawalAndReallocation)
{
    const std::vector<Przypadek> przypadki = {
        {"FIFO issue of 15", "PF",
         [](Obrot& t) { t.Nowa(2, 21, "15"); },
         std::string(kPrzychody) + "10.0000/20.00T " + kDrugi +
             "5.0000/15.00 21-15.0000=35.00:21/15.0000/35.00/0.0000/0.00 | 11>21#1:10.0000/20.00/0.00 "
             "12>21#2:5.0000/15.00/0.00 | 5.0000/15.00/3.0000 | 2024-4:20.0000/15.0000/50.0000/35.0000 | "
             "1:50.0000/0.0000 2:0.0000/35.0000 3:0.0000/0.0000"},
        {"LIFO issue of 15", "PL",
         [](Obrot& t) { t.Nowa(2, 21, "15"); },
         std::string(kPrzychody) + "5.0000/10.00 " + kDrugi +
             "10.0000/30.00T 21-15.0000=40.00:21/15.0000/40.00/0.0000/0.00 | 12>21#1:10.0000/30.00/0.00 "
             "11>21#2:5.0000/10.00/0.00 | 5.0000/10.00/2.0000 | 2024-4:20.0000/15.0000/50.0000/40.0000 | "
             "1:50.0000/0.0000 2:0.0000/40.0000 3:0.0000/0.0000"},
        {"weighted issue of 15", "WF",
         [](Obrot& t) { t.Nowa(2, 21, "15"); },
         std::string(kPrzychody) + "10.0000/20.00T " + kDrugi +
             "5.0000/15.00 21-15.0000=37.50:21/15.0000/37.50/0.0000/0.00 | 11>21#1:10.0000/20.00/0.00 "
             "12>21#2:5.0000/15.00/0.00 | 5.0000/12.50/2.5000 | 2024-4:20.0000/15.0000/50.0000/37.5000 | "
             "1:50.0000/0.0000 2:0.0000/37.5000 3:0.0000/0.0000"},
        {"FIFO issue reduced from 15 to 12", "PF",
         [](Obrot& t) {
             t.Nowa(2, 21, "15");
             t.Zmien(2, 21, "12");
         },
         std::string(kPrzychody) + "10.0000/20.00T " + kDrugi +
             "2.0000/6.00 21-12.0000=26.00:21/12.0000/26.00/0.0000/0.00 | 11>21#1:10.0000/20.00/0.00 "
             "12>21#2:2.0000/6.00/0.00 | 8.0000/24.00/3.0000 | 2024-4:20.0000/12.0000/50.0000/26.0000 | "
             "1:50.0000/0.0000 2:0.0000/26.0000 3:0.0000/0.0000"},
        {"deleted issue", "PF",
         [](Obrot& t) {
             t.Nowa(2, 21, "15");
             t.Usun(2, 21);
         },
         std::string(kPrzychody) + "0.0000/0.00 " + kDrugi +
             "0.0000/0.00 |  | 20.0000/50.00/2.5000 | 2024-4:20.0000/0.0000/50.0000/0.0000 | "
             "1:50.0000/0.0000 2:0.0000/0.0000 3:0.0000/0.0000"},
        {"receipt batch taken by 4 and 5 reduced to 6", "PF",
         [](Obrot& t) {
             t.Nowa(2, 21, "4");
             t.Nowa(2, 22, "5");
             t.Zmien(1, 11, "6");
         },
         "11+6.0000=12.00:11/6.0000/12.00/6.0000/12.00T " + std::string(kDrugi) +
             "3.0000/6.00 21-4.0000=8.00:21/4.0000/8.00/0.0000/0.00 22-5.0000=10.00:22/5.0000/10.00/0.0000/0.00 | "
             "11>21#1:4.0000/8.00/0.00 11>22#1:2.0000/4.00/0.00 12>22#2:3.0000/6.00/3.00 | 7.0000/24.00/3.4286 | "
             "2024-4:16.0000/9.0000/42.0000/18.0000 | 1:42.0000/0.0000 2:0.0000/18.0000 3:0.0000/0.0000"},
        {"correction of a receipt batch issued from", "PF",
         [](Obrot& t) {
             t.Nowa(2, 21, "15");
             t.Korekta(1, 13, 11, "10", "20", "8", "2", nullptr);
         },
         "11+10.0000=20.00:11/8.0000/16.00/8.0000/16.00T " + std::string(kDrugi) +
             "7.0000/19.00 13+8.0000=16.00:11/0.0000/0.00/0.0000/0.00 21-15.0000=35.00:21/15.0000/35.00/0.0000/0.00 "
             "| 11>21#1:8.0000/16.00/0.00 12>21#2:7.0000/19.00/2.00 | 3.0000/11.00/3.6667 | "
             "2024-4:18.0000/15.0000/46.0000/35.0000 | 1:46.0000/0.0000 2:0.0000/35.0000 3:0.0000/0.0000"},
        {"correction of an issue", "PF",
         [](Obrot& t) {
             t.Nowa(2, 21, "15");
             t.Korekta(2, 22, 21, "15", "35", "12", nullptr, "35");
         },
         std::string(kPrzychody) + "10.0000/20.00T " + kDrugi +
             "2.0000/6.00 21-15.0000=35.00:21/12.0000/26.00/0.0000/0.00 22-12.0000=26.00:21/0.0000/0.00/0.0000/0.00 "
             "| 11>21#1:10.0000/20.00/0.00 12>21#2:2.0000/6.00/0.00 | 8.0000/24.00/3.0000 | "
             "2024-4:20.0000/12.0000/50.0000/26.0000 | 1:50.0000/0.0000 2:0.0000/26.0000 3:0.0000/0.0000"},
        {"revaluation of +50.00", "PF",
         [](Obrot& t) { t.Nowa(3, 31, "0", "0", "50"); },
         std::string(kPrzychody) + "0.0000/0.00 " + kDrugi +
             "0.0000/0.00 31/0.0000=50.00:31/0.0000/50.00/0.0000/0.00 |  | 20.0000/100.00/5.0000 | "
             "2024-4:20.0000/0.0000/100.0000/0.0000 | 1:50.0000/0.0000 2:0.0000/0.0000 3:50.0000/0.0000"},
        {"revaluation of -50.00", "PF",
         [](Obrot& t) { t.Nowa(3, 31, "0", "0", "-50"); },
         std::string(kPrzychody) + "0.0000/0.00 " + kDrugi +
             "0.0000/0.00 31/0.0000=-50.00:31/0.0000/-50.00/0.0000/0.00 |  | 20.0000/0.00/0.0000 | "
             "2024-4:20.0000/0.0000/50.0000/50.0000 | 1:50.0000/0.0000 2:0.0000/0.0000 3:0.0000/50.0000"},
    };
    for (const Przypadek& c : przypadki) {
        TearDown();
        SetUp();
        Moduly(c.strategia);
        DwaPrzychody();
        c.kroki(*this);
        EXPECT_EQ(Stan(), c.stan) << c.nazwa;
    }
}

// A refused save moves nothing and keeps the item in edit as typed.
TEST_F(Obrot, RefusedMovementsMoveNothing)
{
    struct Odmowa {
        const char* nazwa;
        std::function<void(Obrot&)> przygotuj;
        std::function<void(Obrot&)> zapisz;
        std::string komunikat;
    };
    const std::vector<Odmowa> odmowy = {
        {"a shrink below the batch's stock",
         [](Obrot& t) { t.Nowa(2, 21, "18"); },
         [](Obrot& t) { t.Zmien(1, 11, "6"); },
         std::string(kOpis) + "\n\rBrak odpowiedniej ilości na stanie"},
        {"a shrink the other receipt batches cannot cover",
         [](Obrot& t) {
             t.Nowa(2, 21, "9");
             t.Nowa(2, 22, "8");
             t.Exec("UPDATE WMAGAZYNIE SET ILOSC = 10 WHERE KLUCZ = 1");
         },
         [](Obrot& t) { t.Zmien(1, 11, "2"); },
         std::string(kOpis) + "\n\rBrak możliwości rozchodu"},
        {"an issue above every open receipt batch",
         [](Obrot& t) {
             // A receipt that is no receipt batch of its own.
             t.Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, "
                    "ILOSC, WARTOSC, PARTIA) VALUES (13, 1, 3, '+', 1, 1, 10, 0, 11)");
             t.Exec("UPDATE WMAGAZYNIE SET ILOSC = 30 WHERE KLUCZ = 1");
         },
         [](Obrot& t) { t.Nowa(2, 21, "25"); },
         std::string(kOpis) + "\n\rBrak możliwości rozchodu"},
        {"an issue above the stock at the end of the issue day",
         [](Obrot& t) { t.Exec("UPDATE WMAGAZYNIE SET ILOSC = 100 WHERE KLUCZ = 1"); },
         [](Obrot& t) { t.Nowa(2, 21, "25"); },
         std::string(kOpis) + "\n\rBrak odpowiedniej ilości na stanie na : 10-04-2024"},
        {"giving back more than the links hold",
         [](Obrot& t) {
             t.Nowa(2, 21, "5");
             t.Exec("UPDATE LISTAPRZYCHODOWDLAROZCHODU SET ILOSC = 2 WHERE ROZCHOD = 21");
         },
         [](Obrot& t) { t.Zmien(2, 21, "1"); },
         std::string(kOpis) + "\n\rBrak możliwości wycofania rozchodu"},
    };
    for (const Odmowa& c : odmowy) {
        TearDown();
        SetUp();
        Moduly("PF");
        DwaPrzychody();
        c.przygotuj(*this);
        const std::string przed = Stan();
        EXPECT_EQ(Raised([&] { c.zapisz(*this); }), c.komunikat) << c.nazwa;
        EXPECT_EQ(Stan(), przed) << c.nazwa;
        EXPECT_TRUE(Editing(dm_->PozycjaObrotu)) << c.nazwa;
    }
}

// A database error at each write of a movement in turn: the database, the
// stock batch, its month and the header read as before, the item in edit
// with what was typed.
TEST_F(Obrot, ADatabaseErrorAtAnyWriteOfAMovementLeavesEverythingAsBefore)
{
    Exec("CREATE EXCEPTION AWARIA 'Awaria zapisu'");
    for (const auto& [tabela, zdarzenie] : std::vector<std::pair<const char*, const char*>>{
             {"POZYCJAOBROTU", "BEFORE UPDATE"},
             {"LISTAPRZYCHODOWDLAROZCHODU", "BEFORE INSERT"},
             {"WMAGAZYNIE", "BEFORE UPDATE"},
             {"OBROTYMIESIECZNE", "BEFORE UPDATE"},
             {"OBROTYMAGAZYNU", "BEFORE UPDATE"}})
        Exec(std::string("CREATE TRIGGER AW_") + std::string(tabela).substr(0, 20) + " FOR " + tabela + " " + zdarzenie +
             " AS BEGIN IF (RDB$GET_CONTEXT('USER_SESSION', 'AWARIA') = '" + tabela +
             "') THEN EXCEPTION AWARIA; END");
    struct Awaria {
        const char* tabela;
        bool przesuniecie;   // the write of a re-issued part
    };
    for (const Awaria& a : std::vector<Awaria>{{"POZYCJAOBROTU", false},
                                                {"LISTAPRZYCHODOWDLAROZCHODU", false},
                                                {"LISTAPRZYCHODOWDLAROZCHODU", true},
                                                {"WMAGAZYNIE", false},
                                                {"OBROTYMIESIECZNE", false},
                                                {"OBROTYMAGAZYNU", false}}) {
        Exec("SELECT RDB$SET_CONTEXT('USER_SESSION', 'AWARIA', NULL) FROM RDB$DATABASE");
        Exec("DELETE FROM LISTAPRZYCHODOWDLAROZCHODU");
        Exec("DELETE FROM POZYCJAOBROTU");
        Exec("DELETE FROM OBROTYMIESIECZNE");
        Exec("UPDATE WMAGAZYNIE SET ILOSC = 0, WARTOSC = 0, CENA = 0");
        Exec("UPDATE OBROTYMAGAZYNU SET PRZYCHOD = 0, ROZCHOD = 0");
        Moduly("PF");
        DwaPrzychody();
        if (a.przesuniecie)
            Nowa(2, 21, "9");
        const std::string przed = Stan();
        Exec("SELECT RDB$SET_CONTEXT('USER_SESSION', 'AWARIA', ?) FROM RDB$DATABASE", {Variant(a.tabela)});
        const std::string opis = std::string(a.tabela) + (a.przesuniecie ? " (re-issue)" : "");
        int dokument = 2;
        if (a.przesuniecie) {
            dokument = 1;
            EXPECT_NE(Raised([&] { Zmien(1, 11, "5"); }), "") << opis;
            EXPECT_EQ(dm_->PozycjaObrotu.FieldByName("ILOSC").AsFloat(), 5) << opis;
        } else {
            EXPECT_NE(Raised([&] { Nowa(2, 21, "15"); }), "") << opis;
            EXPECT_EQ(dm_->PozycjaObrotu.FieldByName("ILOSC").AsFloat(), 15) << opis;
            EXPECT_EQ(dm_->PozycjaObrotu.State(), TDataSetState::dsInsert) << opis;
        }
        EXPECT_TRUE(Editing(dm_->PozycjaObrotu)) << opis;
        Exec("SELECT RDB$SET_CONTEXT('USER_SESSION', 'AWARIA', NULL) FROM RDB$DATABASE");
        EXPECT_EQ(Stan(), przed) << opis;
        // What the modules show is what the database holds.
        EXPECT_EQ(Decimal::FromDouble(stany_->WMagazynie.FieldByName("ILOSC").AsFloat(), 4).ToString() + "/" +
                      Decimal::FromDouble(stany_->WMagazynie.FieldByName("WARTOSC").AsFloat(), 2).ToString(),
                  Value("SELECT CAST(ILOSC AS NUMERIC(18,4)) || '/' || CAST(WARTOSC AS NUMERIC(18,2)) FROM "
                        "WMAGAZYNIE WHERE KLUCZ = 1")
                      .AsString())
            << opis;
        EXPECT_EQ(Decimal::FromDouble(dm_->ObrotyMagazynu.FieldByName("PRZYCHOD").AsFloat(), 2).ToString() + "/" +
                      Decimal::FromDouble(dm_->ObrotyMagazynu.FieldByName("ROZCHOD").AsFloat(), 2).ToString(),
                  Value("SELECT CAST(PRZYCHOD AS NUMERIC(18,2)) || '/' || CAST(ROZCHOD AS NUMERIC(18,2)) FROM "
                        "OBROTYMAGAZYNU WHERE KLUCZ = ?",
                        {Variant(dokument)})
                      .AsString())
            << opis;
        // The same save goes through once the database takes it.
        dm_->PozycjaObrotuZapiszZObrotem();
        EXPECT_NE(Stan(), przed) << opis;
        dm_.reset();
        stany_.reset();
    }
}

TEST_F(Obrot, TheItemTestsRefuseAnEmptyOrInconsistentItem)
{
    Moduly("PF");
    struct Test {
        const char* nazwa;
        int dokument;
        std::function<void(TQelClientDataSet&)> wpisz;
        const char* komunikat;
    };
    for (const Test& t : std::vector<Test>{
             {"revaluation without value", 3, [](TQelClientDataSet& p) { p.FieldByName("ILOSC").SetAsInteger(2); },
              "Brak wartości przeszacowania"},
             {"no quantity and no value", 2, [](TQelClientDataSet&) {}, "Brak ilości i wartości"},
             {"no stock batch", 2,
              [](TQelClientDataSet& p) {
                  p.FieldByName("ILOSC").SetAsInteger(1);
                  p.FieldByName("WMAGAZYNIE").Clear();
              },
              "Brak opisu materiału"},
             {"a dose above consumption", 2,
              [](TQelClientDataSet& p) {
                  // The dose sets the consumption, which is then lowered.
                  p.FieldByName("DAWKA").SetAsInteger(250);
                  p.FieldByName("ZUZYCIE").SetAsInteger(100);
              },
              "Podano więcej niż zużyto ?"}}) {
        Otworz(t.dokument);
        TQelClientDataSet& p = dm_->PozycjaObrotu;
        p.Append();
        p.FieldByName("KLUCZ").SetAsInteger(40);
        p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(t.dokument);
        p.FieldByName("PRZYCH_ROZCH").SetAsString(t.dokument == 3 ? "/" : "-");
        p.FieldByName("MATERIAL").SetAsInteger(1);
        p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
        t.wpisz(p);
        EXPECT_EQ(Raised([&] { dm_->PozycjaObrotuZapiszZObrotem(); }), t.komunikat) << t.nazwa;
        EXPECT_EQ(p.State(), TDataSetState::dsInsert) << t.nazwa;
        p.Cancel();
    }
}

// Typing one figure of an item keeps the others in step.
TEST_F(Obrot, TheFieldCascadesKeepQuantityPackagesPriceValueAndDosesInStep)
{
    Moduly("PF");
    const auto liczba = [](TQelClientDataSet& p, const char* pole) {
        return DziesietnaZWartosci(p.FieldByName(pole).Value(), 4).ToString();
    };
    struct Kaskada {
        const char* nazwa;
        int dokument;
        bool korekta;
        std::function<void(TQelClientDataSet&)> wpisz;
        const char* wynik;   // ILOSC ILOSCOPAK CENA CENAOPAK WARTOSC DAWKA ZUZYCIE ILOSC_DAWEK
    };
    for (const Kaskada& k : std::vector<Kaskada>{
             {"packages of a receipt", 1, false,
              [](TQelClientDataSet& p) {
                  p.FieldByName("CENA").SetValue(Variant(*Decimal::Parse("2.15")));
                  p.FieldByName("ILOSCOPAK").SetAsInteger(3);
              },
              "30.0000 3.0000 2.1500 21.5000 64.5000 0.0000 0.0000 0.0000"},
             {"package price of a receipt", 1, false,
              [](TQelClientDataSet& p) {
                  p.FieldByName("ILOSC").SetAsInteger(4);
                  p.FieldByName("CENAOPAK").SetAsInteger(50);
              },
              "4.0000 0.4000 5.0000 50.0000 20.0000 0.0000 0.0000 0.0000"},
             {"value typed", 1, false,
              [](TQelClientDataSet& p) {
                  p.FieldByName("ILOSC").SetAsInteger(30);
                  p.FieldByName("WARTOSC").SetAsInteger(99);
              },
              "30.0000 3.0000 3.3000 33.0000 99.0000 0.0000 0.0000 0.0000"},
             {"dose of an issue", 2, false,
              [](TQelClientDataSet& p) { p.FieldByName("DAWKA").SetAsInteger(250); },
              "250.0000 25.0000 0.0000 0.0000 0.0000 250.0000 250.0000 0.5000"},
             {"number of doses of an issue", 2, false,
              [](TQelClientDataSet& p) { p.FieldByName("ILOSC_DAWEK").SetValue(Variant(*Decimal::Parse("1.5"))); },
              "750.0000 75.0000 0.0000 0.0000 0.0000 750.0000 750.0000 1.5000"},
             {"quantity of an issue", 2, false, [](TQelClientDataSet& p) { p.FieldByName("ILOSC").SetAsInteger(7); },
              "7.0000 0.7000 0.0000 0.0000 0.0000 0.0000 7.0000 0.0000"},
             {"nothing while a correction is copied", 1, true,
              [](TQelClientDataSet& p) {
                  p.FieldByName("CENA").SetValue(Variant(*Decimal::Parse("2.15")));
                  p.FieldByName("ILOSCOPAK").SetAsInteger(3);
              },
              "0.0000 3.0000 2.1500 0.0000 0.0000 0.0000 0.0000 0.0000"}}) {
        Otworz(k.dokument);
        TQelClientDataSet& p = dm_->PozycjaObrotu;
        p.Append();
        p.FieldByName("KLUCZ").SetAsInteger(50);
        p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(k.dokument);
        p.FieldByName("PRZYCH_ROZCH").SetAsString(k.dokument == 1 ? "+" : "-");
        p.FieldByName("MATERIAL").SetAsInteger(1);
        p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
        dm_->TworzenieKorekty = k.korekta;
        k.wpisz(p);
        dm_->TworzenieKorekty = false;
        std::string got;
        for (const char* pole : {"ILOSC", "ILOSCOPAK", "CENA", "CENAOPAK", "WARTOSC", "DAWKA", "ZUZYCIE", "ILOSC_DAWEK"})
            got += std::string(got.empty() ? "" : " ") + liczba(p, pole);
        EXPECT_EQ(got, k.wynik) << k.nazwa;
        p.Cancel();
    }
}

// The posting record of an item: net and VAT of its value at the year's
// percent, the sub-type of an internal issue or return, the receiving unit
// of the four types that have one.
TEST_F(Obrot, ThePostingRecordOfAnItem)
{
    Naglowek(4, "+", "MM+", "2024-04-12");
    Naglowek(5, "-", "WZ", "2024-04-12");
    Exec("UPDATE OBROTYMAGAZYNU SET FIRMA = 7, POBRAL = 8, FAKTURA = 'FV/1' WHERE KLUCZ = 5");
    Exec("UPDATE OBROTYMAGAZYNU SET PODTYP_DOKUM = 'XXX' WHERE KLUCZ = 1");
    for (const auto& [klucz, dokument, pr, podtyp, wartosc] :
         std::vector<std::tuple<int, int, const char*, const char*, const char*>>{
             {61, 1, "+", "", "123"}, {62, 2, "-", "", "123"}, {63, 2, "-", "ZDA", "61.5"},
             {64, 4, "+", "", "10"}, {65, 5, "-", "", "10"}})
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
             "WARTOSC, PODTYP_DOKUM, PARTIA) VALUES (?, ?, ?, ?, 1, 1, 1, ?, ?, ?)",
             {Variant(klucz), Variant(dokument), Variant(klucz), Variant(pr), Variant(wartosc),
              *podtyp ? Variant(podtyp) : Variant(), Variant(klucz)});
    Moduly("PF");
    const std::vector<std::pair<int, std::string>> oczekiwane = {
        {61, "+ A 100.00/23.00/123.00 0.00/0.00/0.00 ANT Antybiotyki || 0 0 0 "},
        {62, "- A 0.00/0.00/0.00 100.00/23.00/123.00 ANT Antybiotyki |PLP Podanie pacjentom| 12 0 0 "},
        {63, "- A 0.00/0.00/0.00 50.00/11.50/61.50 ANT Antybiotyki |ZDA | 12 0 0 "},
        {64, "+ A 8.13/1.87/10.00 0.00/0.00/0.00 ANT Antybiotyki || 12 0 0 "},
        {65, "- A 0.00/0.00/0.00 8.13/1.87/10.00 ANT Antybiotyki || 0 7 8 FV/1"},
    };
    for (const auto& [klucz, wynik] : oczekiwane) {
        const int dokument = klucz == 61 ? 1 : klucz <= 63 ? 2 : klucz == 64 ? 4 : 5;
        Otworz(dokument);
        ASSERT_TRUE(dm_->PozycjaObrotu.Locate("KLUCZ", {Variant(klucz)}));
        TRekordPozycjiObrotu r;
        dm_->PozycjaObrotuDoRekordu(r);
        EXPECT_EQ(r.Przych_rozch + " " + r.TypVat + " " + r.PrzychodNetto.ToString() + "/" + r.PrzychodVat.ToString() +
                      "/" + r.PrzychodBrutto.ToString() + " " + r.RozchodNetto.ToString() + "/" +
                      r.RozchodVat.ToString() + "/" + r.RozchodBrutto.ToString() + " " + r.Grupa + " " + r.OpisGrupy +
                      " |" + r.TypRwZw + (r.TypRwZw.empty() ? "" : " ") + r.OpisTypuRwZw + "| " +
                      std::to_string(r.Zaklad) + " " + std::to_string(r.Firma) + " " + std::to_string(r.Pracownik) +
                      " " + r.Symbol,
                  wynik)
            << klucz;
    }
    // An item put into edit refills the module's record.
    Otworz(2);
    ASSERT_TRUE(dm_->PozycjaObrotu.Locate("KLUCZ", {Variant(62)}));
    dm_->PozycjaObrotu.Edit();
    EXPECT_EQ(dm_->RekordPozycjiObrotu().RozchodBrutto.ToString(), "123.00");
    EXPECT_EQ(dm_->RekordPozycjiObrotu().TypRwZw, "PLP");
    dm_->PozycjaObrotu.Cancel();
}

// The position of an item: a taken one refused, an empty one the next; a
// stock batch of another warehouse refused; the drug-administration hooks
// around the item's edit, save and delete.
TEST_F(Obrot, PositionsWarehouseAndHooksOfAnItem)
{
    Moduly("PF");
    std::string zdarzenia;
    dm_->PodanieLekowBeforeEdit = [&] { zdarzenia += "edit "; };
    dm_->PodanieLekowAfterPost = [&] { zdarzenia += "post "; };
    dm_->PodanieLekowBeforeDelete = [&] { zdarzenia += "delete "; };
    DwaPrzychody();
    EXPECT_EQ(Value("SELECT LIST(KLUCZ || ':' || POZYCJA, ' ') FROM (SELECT * FROM POZYCJAOBROTU ORDER BY KLUCZ)")
                  .AsString(),
              "11:1 12:2");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA) VALUES (2, 12, 1, 0, 0, 0)");
    for (const auto& [pozycja, partia, komunikat] : std::vector<std::tuple<int, int, const char*>>{
             {1, 1, "Powtórzenie liczby porządkowej"},
             {3, 2, "Błąd wewnętrzny - niezgodność magazynów dokumentu i produktu"}}) {
        Otworz(1);
        TQelClientDataSet& p = dm_->PozycjaObrotu;
        p.Append();
        p.FieldByName("KLUCZ").SetAsInteger(13);
        p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(1);
        p.FieldByName("POZYCJA").SetAsInteger(pozycja);
        p.FieldByName("PRZYCH_ROZCH").SetAsString("+");
        p.FieldByName("MATERIAL").SetAsInteger(1);
        p.FieldByName("WMAGAZYNIE").SetAsInteger(partia);
        p.FieldByName("ILOSC").SetAsInteger(1);
        const std::string przed = Stan();
        EXPECT_EQ(Raised([&] { dm_->PozycjaObrotuZapiszZObrotem(); }), komunikat);
        EXPECT_EQ(Stan(), przed);
        EXPECT_EQ(p.State(), TDataSetState::dsInsert);
        p.Cancel();
    }
    // With the position tests off the document's unique index refuses a
    // taken position: the save is tried with the next ones.
    Nowa(1, 13, "1", "1");
    dm_->BlokadaTestowPozycjiObrotu = true;
    Otworz(1);
    TQelClientDataSet& p = dm_->PozycjaObrotu;
    p.Append();
    p.FieldByName("KLUCZ").SetAsInteger(14);
    p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(1);
    p.FieldByName("POZYCJA").SetAsInteger(1);
    p.FieldByName("PRZYCH_ROZCH").SetAsString("+");
    p.FieldByName("MATERIAL").SetAsInteger(1);
    p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
    p.FieldByName("ILOSC").SetAsInteger(1);
    dm_->PozycjaObrotuZapiszZObrotem();
    EXPECT_EQ(Value("SELECT LIST(KLUCZ || ':' || POZYCJA || ':' || CAST(ILOSC AS INTEGER), ' ') FROM (SELECT * FROM "
                    "POZYCJAOBROTU ORDER BY KLUCZ)")
                  .AsString(),
              "11:1:10 12:2:10 13:3:1 14:4:1");
    EXPECT_EQ(Value("SELECT CAST(ILOSC AS INTEGER) FROM WMAGAZYNIE WHERE KLUCZ = 1").AsInteger(), 22);
    dm_->BlokadaTestowPozycjiObrotu = false;
    // A dose whose quantity does not round evenly: saving keeps the
    // consumption as typed, so the item saves again.
    Exec("UPDATE PRODUKTY SET ILOSC_J_MIARY = 3 WHERE KLUCZ = 1");
    Otworz(2);
    p.Append();
    p.FieldByName("KLUCZ").SetAsInteger(30);
    p.FieldByName("OBROTYMAGAZYNU").SetAsInteger(2);
    p.FieldByName("PRZYCH_ROZCH").SetAsString("-");
    p.FieldByName("MATERIAL").SetAsInteger(1);
    p.FieldByName("WMAGAZYNIE").SetAsInteger(1);
    p.FieldByName("DAWKA").SetAsInteger(25);
    dm_->PozycjaObrotuZapiszZObrotem();
    EXPECT_EQ(Value("SELECT CAST(ILOSC AS NUMERIC(18,4)) || '/' || CAST(ZUZYCIE AS NUMERIC(18,4)) || '/' || CAST(DAWKA AS NUMERIC(18,4)) FROM POZYCJAOBROTU "
                    "WHERE KLUCZ = 30")
                  .AsString(),
              "8.3333/25.0000/25.0000");
    ASSERT_TRUE(dm_->PozycjaObrotu.Locate("KLUCZ", {Variant(30)}));
    dm_->PozycjaObrotu.Edit();
    EXPECT_EQ(Raised([&] { dm_->PozycjaObrotuZapiszZObrotem(); }), "");
    zdarzenia.clear();
    Zmien(1, 12, "8");
    Usun(1, 12);
    EXPECT_EQ(zdarzenia, "edit post delete ");
}

// Random sequences of receipts, issues, edits up and down, deletions,
// revaluations and receipt shrinks saved through the module on one stock
// batch under each strategy: after every step the database adds up.
TEST_F(Obrot, RandomSavesThroughTheModuleKeepTheDatabaseInStep)
{
    const std::string bledy = test::kBledyPartii;
    for (const auto& [strategia, seed] : std::vector<std::pair<const char*, unsigned>>{
             {"PF", 3u}, {"PL", 5u}, {"WF", 11u}, {"SF", 13u}}) {
        TearDown();
        SetUp();
        Moduly(strategia);
        DwaPrzychody();
        std::mt19937 los(seed);
        std::vector<std::pair<int, int>> pozycje = {{1, 11}, {1, 12}};   // document, key
        int klucz = 100, odmowy = 0;
        const auto liczba = [&](int od, int doo) { return std::to_string(od + static_cast<int>(los() % (doo - od + 1))); };
        for (int krok = 1; krok <= 120; ++krok) {
            const int rodzaj = static_cast<int>(los() % 6);
            const auto losowa = [&](int dokument) {
                std::vector<int> k;
                for (const auto& [d, kl] : pozycje)
                    if (d == dokument)
                        k.push_back(kl);
                return k.empty() ? 0 : k[los() % k.size()];
            };
            try {
                if (rodzaj == 0) {
                    Nowa(1, ++klucz, liczba(1, 12).c_str(), liczba(1, 5).c_str());
                    pozycje.emplace_back(1, klucz);
                } else if (rodzaj == 1 || rodzaj == 2) {
                    Nowa(2, ++klucz, liczba(1, 9).c_str());
                    pozycje.emplace_back(2, klucz);
                } else if (rodzaj == 3) {
                    const int dokument = los() % 2 ? 1 : 2;
                    if (const int k = losowa(dokument))
                        Zmien(dokument, k, liczba(0, 12).c_str());
                } else if (rodzaj == 4) {
                    Nowa(3, ++klucz, "0", "0", (std::string(los() % 2 ? "-" : "") + liczba(1, 30)).c_str());
                    pozycje.emplace_back(3, klucz);
                } else {
                    const int dokument = 1 + static_cast<int>(los() % 3);
                    if (const int k = losowa(dokument)) {
                        Usun(dokument, k);
                        std::erase(pozycje, std::make_pair(dokument, k));
                    }
                }
            } catch (const Error&) {
                ++odmowy;
                if (Editing(dm_->PozycjaObrotu))
                    dm_->PozycjaObrotu.Cancel();
            }
            ASSERT_EQ(Trim(Value(bledy).AsString()), "") << "strategy " << strategia << ", seed " << seed << ", step " << krok;
        }
        EXPECT_GT(odmowy, 0) << strategia;
        EXPECT_GT(pozycje.size(), 2u) << strategia;
    }
}

} // namespace
