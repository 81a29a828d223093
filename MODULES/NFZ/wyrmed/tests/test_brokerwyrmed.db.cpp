// The records of the NFZ medical-device orders: the tables as the upgrade
// makes them, the next version of an order and its copy, the exchange log
// numbered per version (also from two workstations at once), the contract's
// installation, the last-version mark, the calculated texts and the device
// dictionary's filter.
#include "dBrokerWyrMed.h"

#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "oDaneWizyty.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Checks the orders module directly, without a form, on a database brought up to date by the
// fixture. SetUp joins the module to a visit of patient 11, and tests insert rows by SQL, open the
// orders with WyrobyMedyczneOtwarcie and compare what the module shows or writes. The log and the
// criteria are read from datasets that follow the current order row, so the position in
// WyrobyMedyczne decides what they hold. Two tests run two workstations in parallel, each with its
// own module, and hold them at a barrier to force a collision.
class WyrobyMedyczne : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // These three codes are the whole status list of the tests; a code outside it, such as "X"
        // or "!", is expected to give an empty description.
        params_.WriteAsString(kSekcjaStatusowWyrobowMed, "-", "Nowe");
        params_.WriteAsString(kSekcjaStatusowWyrobowMed, "+", "Wysłane");
        params_.WriteAsString(kSekcjaStatusowWyrobowMed, "R", "Zrealizowane");
        wizyta_ = std::make_unique<TobjDaneWizyty>(*system_, KontekstWizyty{});
        wizyta_->UstawPacjentaPobytWizyte(11, 22, 33);
        dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, Kontekst());
        // The module gets a bare pointer to the visit, which the fixture owns, and needs it before
        // the orders are opened for that patient.
        dm_->objDaneWizyty = wizyta_.get();
    }
    void TearDown() override
    {
        // The module goes before the visit it points to.
        dm_.reset();
        wizyta_.reset();
    }
    std::int64_t Ile(const std::string& sql) { return Value(sql).AsInteger(); }
    // Builds a new context on each call, all of them pointing to the one params_; the workstations
    // of the parallel tests read the same status list through it.
    BrokerWyrMedContext Kontekst()
    {
        BrokerWyrMedContext c;
        c.Params = &params_;
        return c;
    }

    // The rows of a statement, each column as text ("<null>" for null).
    std::vector<std::map<std::string, std::string>> Wiersze(const std::string& sql)
    {
        // The provider belongs to the system module and is handed back at the end. The rows are
        // copied into maps first, so the result stays valid after the dataset is closed.
        TQelSqlProvider* p = system_->NewProvider();
        TQelClientDataSet ds;
        ds.SetProvider(p);
        ds.QuickExecSQL(sql);
        std::vector<std::map<std::string, std::string>> out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::map<std::string, std::string> w;
            for (int i = 0; i < ds.FieldCount(); ++i)
                w[ds.Fields(i).FieldName()] = ds.Fields(i).IsNull() ? std::string("<null>") : ds.Fields(i).AsString();
            out.push_back(w);
        }
        // The dataset is closed and detached before the provider is freed, so it does not keep a
        // pointer to a provider that is gone.
        ds.Close();
        ds.SetProvider(nullptr);
        system_->FreeProvider(p);
        return out;
    }

    // Version 1 of order 500 of patient 11 with every column filled.
    void PelnaWersja()
    {
        std::string nazwy, wartosci;
        // The columns are taken from the Firebird system tables, so a column added by a later
        // upgrade is filled, and then compared by the copy test, without a change here. TRIM
        // removes the padding of the system names.
        for (const auto& r : Wiersze("SELECT TRIM(RF.RDB$FIELD_NAME) AS N, F.RDB$FIELD_TYPE AS T, "
                                     "F.RDB$CHARACTER_LENGTH AS L FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                                     "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                     "WHERE RF.RDB$RELATION_NAME = 'WYROBY_MEDYCZNE' ORDER BY RF.RDB$FIELD_POSITION")) {
            const std::string n = r.at("N");
            // The type is Firebird's numeric code: 37 is VARCHAR, 27 DOUBLE PRECISION, 35
            // TIMESTAMP and 261 BLOB. The length is converted only in the text branch, because for
            // other types it is null and arrives as "<null>", which stoi would reject.
            const int typ = std::stoi(r.at("T"));
            std::string v;
            // The key columns are settled before the type rules, which would give them 7; the
            // order would then not be found under patient 11. A blob gets its column's name in its
            // content, so two blobs swapped by a copy would be noticed.
            if (n == "KLUCZ")
                v = "500";
            else if (n == "WERSJA")
                v = "1";
            else if (n == "PACJENT")
                v = "11";
            else if (typ == 37)   // text, as long as it may be up to three letters
                v = "'" + std::string(static_cast<std::size_t>(std::min(std::stoi(r.at("L")), 3)), 'T') + "'";
            else if (typ == 27)
                v = "1.25";
            else if (typ == 35)
                v = "'2024-05-06 07:08:09'";
            else if (typ == 261)
                v = "'zawartosc " + n + "'";
            else
                v = "7";
            // Both lists grow in the same pass, so names and values stay paired; the comma is put
            // before each item but the first.
            nazwy += (nazwy.empty() ? "" : ", ") + n;
            wartosci += (wartosci.empty() ? "" : ", ") + v;
        }
        Exec("INSERT INTO WYROBY_MEDYCZNE (" + nazwy + ") VALUES (" + wartosci + ")");
    }
    // Writes a log row past the module, with a number chosen by the test, so the module's own
    // numbering plays no part in it.
    void Log(std::int64_t wersja, std::int64_t lp, const std::string& operacja = "putDocument")
    {
        Exec("INSERT INTO WYROBY_MEDYCZNE_KOM (KLUCZ, WERSJA, LP, OPERACJA) VALUES (500, ?, ?, ?)",
             {Variant(wersja), Variant(lp), Variant(operacja)});
    }

    TQelParamList params_;
    std::unique_ptr<TobjDaneWizyty> wizyta_;
    std::unique_ptr<TdmBrokerWyrMed> dm_;
};

TEST_F(WyrobyMedyczne, TheUpgradeMakesTheTablesWithTheirColumns)
{
    // The counts are exact, so adding or dropping a column in the upgrade means changing the
    // number here as well.
    const std::map<std::string, std::int64_t> kolumny = {
        {"WYROBY_MEDYCZNE", 72}, {"WYROBY_MEDYCZNE_KOM", 16}, {"WYR_MED_KRYTERIA", 2}, {"WYR_MED_SLOWNIK", 4}};
    for (const auto& [tabela, ile] : kolumny)
        EXPECT_EQ(Ile("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" + tabela + "'"), ile)
            << tabela;
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'UMOWY_NFZ' "
                  "AND RDB$FIELD_NAME = 'INSTALACJA_NFZ'"),
              1);
    // The patient's orders are read by the index on patient, key and version.
    EXPECT_EQ(Value("SELECT LIST(N, ',') FROM (SELECT TRIM(S.RDB$FIELD_NAME) AS N FROM RDB$INDEX_SEGMENTS S "
                    "WHERE S.RDB$INDEX_NAME = 'WYROBY_MEDYCZNE_PACJENT' ORDER BY S.RDB$FIELD_POSITION)")
                  .AsString(),
              "PACJENT,KLUCZ,WERSJA");
    EXPECT_EQ(Value("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                    "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = 'WYR_MED_KRYTERIA' "
                    "AND RF.RDB$FIELD_NAME = 'NAZWA'")
                  .AsInteger(),
              1000);
}

TEST_F(WyrobyMedyczne, ANewVersionCopiesEveryColumnButTheSentAndAcceptedMarks)
{
    // Filling every column matters: a column left null in both versions would look copied even if
    // the copy skipped it.
    PelnaWersja();
    dm_->WyrobyMedyczneOtwarcie();
    dm_->WyrobyMedyczneWersjaPlus();
    EXPECT_EQ(dm_->WyrobyMedyczne.FieldByName("WERSJA").AsInteger(), 2);

    const auto wiersze = Wiersze("SELECT * FROM WYROBY_MEDYCZNE WHERE KLUCZ = 500 ORDER BY WERSJA");
    // The version, the two marks and the creation and change stamps are left out of the
    // comparison, as they may rightly differ; the version and the marks are checked separately
    // below.
    const std::set<std::string> bezKopii = {"WERSJA", "WYSLANY", "PRZYJETY", "UTWORZYL", "UTWORZONO",
                                            "ZMIENIAL", "ZMIENIANO"};
    ASSERT_EQ(wiersze.size(), 2u);
    // Differences are collected and compared once, so a failure lists all the columns the copy
    // missed, each with its old and new value.
    std::vector<std::string> rozne;
    for (const auto& [k, v] : wiersze[0])
        if (!bezKopii.count(k) && wiersze[1].at(k) != v)
            rozne.push_back(k + ": " + v + " / " + wiersze[1].at(k));
    EXPECT_EQ(rozne, std::vector<std::string>{});
    // Confirms that the source really was filled: a text column of three letters or more holds
    // "TTT".
    EXPECT_EQ(wiersze[0].at("NR_ZLEC_NFZ"), "TTT");
    EXPECT_EQ(wiersze[1].at("PDFZIP"), "zawartosc PDFZIP");
    // Version 1 had letters in both marks, so a null here means that the copy cleared them.
    EXPECT_EQ(wiersze[1].at("WYSLANY"), "<null>");
    EXPECT_EQ(wiersze[1].at("PRZYJETY"), "<null>");
    EXPECT_EQ(wiersze[1].at("WERSJA"), "2");

    // Only the new version is the last.
    std::map<std::int64_t, bool> ostatnia;
    // The mark is a calculated field, so it is read row by row through the module and not from the
    // table.
    for (dm_->WyrobyMedyczne.First(); !dm_->WyrobyMedyczne.Eof(); dm_->WyrobyMedyczne.Next())
        ostatnia[dm_->WyrobyMedyczne.FieldByName("WERSJA").AsInteger()] =
            dm_->WyrobyMedyczne.FieldByName("OstatniaWersja").AsBoolean();
    EXPECT_EQ(ostatnia, (std::map<std::int64_t, bool>{{1, false}, {2, true}}));
}

TEST_F(WyrobyMedyczne, DeletingAVersionTakesOnlyItsLogRows)
{
    PelnaWersja();
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD) VALUES (500, 2, 11, 22, 1)");
    // Both versions use the log numbers 1 and 2, so a deletion that matched by order or number but
    // not by version would remove too much.
    Log(1, 1);
    Log(1, 2);
    Log(2, 1);
    Log(2, 2);
    dm_->WyrobyMedyczneOtwarcie();
    // Opening puts the highest version first in hand, and that is the row the deletion below
    // removes.
    ASSERT_EQ(dm_->WyrobyMedyczne.FieldByName("WERSJA").AsInteger(), 2);
    // Four log rows exist for order 500; two are seen because the log follows the current version.
    EXPECT_EQ(dm_->WyrMedKom.RecordCount(), 2);
    dm_->WyrobyMedyczneUsun();
    EXPECT_EQ(Value("SELECT LIST(WERSJA || '/' || LP, ',') FROM (SELECT WERSJA, LP FROM WYROBY_MEDYCZNE_KOM "
                    "ORDER BY WERSJA, LP)")
                  .AsString(),
              "1/1,1/2");
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM WYROBY_MEDYCZNE WHERE KLUCZ = 500 AND WERSJA = 1"), 1);
    EXPECT_EQ(Ile("SELECT COUNT(*) FROM WYROBY_MEDYCZNE"), 1);
}

TEST_F(WyrobyMedyczne, ANewOrderAndItsLogNumberedFromOne)
{
    // Nothing is stored for the patient yet, so the order starts from an empty dataset and its key
    // has to come from the module.
    dm_->WyrobyMedyczneOtwarcie();
    dm_->WyrobyMedyczneAppend("H52.1", EncodeDate(2024, 5, 6));
    dm_->WyrobyMedyczneZapisz();
    const std::int64_t klucz = dm_->WyrobyMedyczne.FieldByName("KLUCZ").AsInteger();
    EXPECT_GT(klucz, 0);
    // The patient, stay and visit come from the fixture's visit, the diagnosis and date from the
    // call, and the version 1 and status "-" from the module. One null among them would make the
    // whole text null.
    EXPECT_EQ(Value("SELECT WERSJA || ';' || PACJENT || ';' || POBYT || ';' || ZAKLAD || ';' || WIZYTA || ';' || "
                    "STATUS || ';' || W_ICD10 || ';' || CAST(DATA_WYST AS DATE) FROM WYROBY_MEDYCZNE WHERE KLUCZ = ?",
                    {Variant(klucz)})
                  .AsString(),
              "1;11;22;0;33;-;H52.1;2024-05-06");
    // Each row is saved before the next is started, so each number is drawn with the earlier rows
    // already in the table.
    for (int i = 0; i < 3; ++i) {
        dm_->WyrMedKomAppend();
        dm_->WyrMedKom.FieldByName("OPERACJA").SetAsString("getDocumentStat");
        dm_->WyrMedKomZapisz();
    }
    EXPECT_EQ(Value("SELECT LIST(LP, ',') FROM (SELECT LP FROM WYROBY_MEDYCZNE_KOM WHERE KLUCZ = ? ORDER BY LP)",
                    {Variant(klucz)})
                  .AsString(),
              "1,2,3");
}

TEST_F(WyrobyMedyczne, TwoWorkstationsLoggingOneVersionAtOnceKeepBothRows)
{
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD) VALUES (500, 1, 11, 22, 1)");
    std::barrier spotkanie(2);
    // Each desk runs the lambda with a system module of its own and builds its own visit and
    // orders module on it. The result holds one error text for each desk, empty where nothing
    // failed.
    const auto bledy = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
        TobjDaneWizyty wizyta(system, KontekstWizyty{});
        wizyta.UstawPacjentaPobytWizyte(11, 22, 33);
        TdmBrokerWyrMed dm(system, Kontekst());
        dm.objDaneWizyty = &wizyta;
        dm.WyrobyMedyczneOtwarcie();
        dm.WyrMedKomAppend();
        // The desks log different operations, so that counting distinct ones at the end shows that
        // neither row replaced the other.
        dm.WyrMedKom.FieldByName("OPERACJA").SetAsString(desk ? "getDocument" : "putDocument");
        // Both drew number 1 before either saved.
        spotkanie.arrive_and_wait();
        // One of the two saves finds number 1 already taken. It has to end under number 2 without
        // an error, which the two empty texts and the list "1,2" confirm.
        dm.WyrMedKomZapisz();
    });
    EXPECT_EQ(bledy, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Value("SELECT LIST(LP, ',') FROM (SELECT LP FROM WYROBY_MEDYCZNE_KOM ORDER BY LP)").AsString(), "1,2");
    EXPECT_EQ(Ile("SELECT COUNT(DISTINCT OPERACJA) FROM WYROBY_MEDYCZNE_KOM"), 2);
}

TEST_F(WyrobyMedyczne, TwoWorkstationsMakingOneVersionAtOnceOneIsRefused)
{
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, NR_ZLEC_NFZ) "
         "VALUES (500, 1, 11, 22, 1, 'Z1')");
    std::barrier spotkanie(2);
    const auto bledy = RunDesksAtOnce(2, [&](int, TdmSystem& system) {
        TobjDaneWizyty wizyta(system, KontekstWizyty{});
        wizyta.UstawPacjentaPobytWizyte(11, 22, 33);
        TdmBrokerWyrMed dm(system, Kontekst());
        dm.objDaneWizyty = &wizyta;
        dm.WyrobyMedyczneOtwarcie();
        // Both desks have opened the orders and see version 1 as the last, so both will try to
        // make version 2.
        spotkanie.arrive_and_wait();
        dm.WyrobyMedyczneWersjaPlus();
    });
    // Which desk wins is not fixed, so the results are compared as a multiset: one success and one
    // refusal in either order.
    const std::multiset<std::string> wynik(bledy.begin(), bledy.end());
    EXPECT_EQ(wynik, (std::multiset<std::string>{"", "Wersja 2 zlecenia została już zapisana na innym stanowisku"}));
    EXPECT_EQ(Value("SELECT LIST(WERSJA, ',') FROM (SELECT WERSJA FROM WYROBY_MEDYCZNE ORDER BY WERSJA)").AsString(),
              "1,2");
}

TEST_F(WyrobyMedyczne, AContractAboveZeroBringsItsInstallation)
{
    // Contract 5 carries installation 77, while the order below starts with 3, so a changed value
    // can be told from a kept one.
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, INSTALACJA_NFZ) VALUES (5, 77)");
    // Rows under keys that name no contract are not read.
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, INSTALACJA_NFZ) VALUES (0, 88)");
    Exec("INSERT INTO UMOWY_NFZ (KLUCZ, INSTALACJA_NFZ) VALUES (-1, 89)");
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, INSTALACJA_NFZ) "
         "VALUES (500, 1, 11, 22, 1, 3)");
    dm_->WyrobyMedyczneOtwarcie();
    struct P {
        std::int64_t umowa;
        std::int64_t instalacja;
    };
    // For 0 and -1 the order keeps its 3 although contract rows with 88 and 89 exist under those
    // keys; for 5 it takes 77.
    for (const P& p : {P{0, 3}, P{-1, 3}, P{5, 77}}) {
        SCOPED_TRACE(p.umowa);
        dm_->WyrobyMedyczne.Edit();
        // Setting the contract is enough to bring the installation: it is checked before anything
        // is saved.
        dm_->WyrobyMedyczne.FieldByName("UMOWA_NFZ").SetAsInteger(p.umowa);
        EXPECT_EQ(dm_->WyrobyMedyczne.FieldByName("INSTALACJA_NFZ").AsInteger(), p.instalacja);
        // Dropping the edit brings back the stored 3, so each pass starts from the same row.
        dm_->WyrobyMedyczneAnuluj();
    }
}

TEST_F(WyrobyMedyczne, TheOrdersDescriptions)
{
    // The dictionary keeps the diagnosis in two parts, "H52" and "1", while the order holds
    // "H52.1"; the description is found only if the module matches the two forms.
    Exec("INSERT INTO ICD_10 (KOD, KOD4, ODNOSNIK, ETYKIETA) VALUES ('H52', '1', '', 'Krótkowzroczność')");
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, RODZAJ, W_NAZWA_PRZEDM, STATUS, STATUSDOK, "
         "W_ICD10) VALUES (500, 1, 11, 22, 1, 'O', 'Soczewki', '+', 'R', 'H52.1')");
    // The second order has a status outside the list and neither a document status nor a
    // diagnosis, so three of its descriptions must stay empty.
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, RODZAJ, W_NAZWA_PRZEDM, STATUS) "
         "VALUES (501, 1, 11, 22, 1, 'W', 'Worki stomijne', 'X')");
    dm_->WyrobyMedyczneOtwarcie();
    std::vector<std::string> opisy;
    for (dm_->WyrobyMedyczne.First(); !dm_->WyrobyMedyczne.Eof(); dm_->WyrobyMedyczne.Next())
        opisy.push_back(dm_->WyrobyMedyczne.FieldByName("OpisWyrobu").AsString() + "|" +
                        dm_->WyrobyMedyczne.FieldByName("OpisStatusu").AsString() + "|" +
                        dm_->WyrobyMedyczne.FieldByName("OpisStatusuDok").AsString() + "|" +
                        dm_->WyrobyMedyczne.FieldByName("OpisIcd10").AsString());
    // Kind "O" is described as "Okulary" and its item name "Soczewki" is passed over, while kind
    // "W" shows the item name.
    EXPECT_EQ(opisy, (std::vector<std::string>{"Okulary|Wysłane|Zrealizowane|Krótkowzroczność", "Worki stomijne|||"}));
}

TEST_F(WyrobyMedyczne, TheIssueDateAndTheLensValuesAsShown)
{
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, DATA_WYST, OL1_SFERA, OP2_PRYZMA) "
         "VALUES (500, 1, 11, 22, 1, '2024-05-06 07:08:09', -1.5, 0.25)");
    dm_->WyrobyMedyczneOtwarcie();
    // The time of day is dropped from the date, and the lens values get a decimal comma and two
    // places: -1.5 shows as "-1,50".
    EXPECT_EQ(dm_->WyrobyMedyczne.FieldByName("DATA_WYST").DisplayText() + "|" +
                  dm_->WyrobyMedyczne.FieldByName("OL1_SFERA").DisplayText() + "|" +
                  dm_->WyrobyMedyczne.FieldByName("OP2_PRYZMA").DisplayText(),
              "06-05-2024|-1,50|0,25");
}

TEST_F(WyrobyMedyczne, TheLogsDescriptions)
{
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD) VALUES (500, 1, 11, 22, 1)");
    struct P {
        const char* operacja;
        const char* anulowanie;
        const char* kom;
        const char* dok;
        const char* status;
        const char* oczekiwane;
    };
    // The cancellation mark changes the text of putDocument alone; a status fetch with "T" is
    // still "Status". A communication marked "N" outweighs the document's mark, as in the "N", "T"
    // row that gives "Błąd wysyłki". Empty marks count as correct.
    const std::vector<P> przypadki = {
        {"putDocument", "T", "T", "T", "A", "Anulowanie|Poprawny|"},
        {"putDocument", "N", "N", "N", "+", "Wysłanie|Błąd wysyłki|Wysłane"},
        {"putDocument", "", "T", "N", "+", "Wysłanie|Błąd dokumentu|Wysłane"},
        {"getDocumentStat", "T", "T", "T", "R", "Status|Poprawny|Zrealizowane"},
        {"getDocumentStat", "N", "T", "T", "R", "Status|Poprawny|Zrealizowane"},
        {"getDocumentWer", "N", "", "", "-", "Weryfikacja|Poprawny|Nowe"},
        {"getDocumentWer", "T", "T", "N", "-", "Weryfikacja|Błąd dokumentu|Nowe"},
        {"getDocument", "N", "T", "T", "!", "Pobranie|Poprawny|"},
        {"getDocument", "T", "N", "T", "!", "Pobranie|Błąd wysyłki|"},
        {"inna", "N", "T", "T", "", "|Poprawny|"},
    };
    int lp = 0;
    // The log number grows with the table, so the rows read back stand in the same order as the
    // cases and the two lists can be compared as wholes.
    for (const P& p : przypadki)
        Exec("INSERT INTO WYROBY_MEDYCZNE_KOM (KLUCZ, WERSJA, LP, OPERACJA, ANULOWANIE, POPRAWNOSC_KOM, "
             "POPRAWNOSC_DOK, STATUS) VALUES (500, 1, ?, ?, ?, ?, ?, ?)",
             {Variant(std::int64_t{++lp}), Variant(std::string(p.operacja)), Variant(std::string(p.anulowanie)),
              Variant(std::string(p.kom)), Variant(std::string(p.dok)), Variant(std::string(p.status))});
    dm_->WyrobyMedyczneOtwarcie();
    std::vector<std::string> opisy, oczekiwane;
    for (dm_->WyrMedKom.First(); !dm_->WyrMedKom.Eof(); dm_->WyrMedKom.Next())
        opisy.push_back(dm_->WyrMedKom.FieldByName("OpisOperacji").AsString() + "|" +
                        dm_->WyrMedKom.FieldByName("OpisPoprawnosci").AsString() + "|" +
                        dm_->WyrMedKom.FieldByName("OpisStatusu").AsString());
    for (const P& p : przypadki)
        oczekiwane.emplace_back(p.oczekiwane);
    EXPECT_EQ(opisy, oczekiwane);
}

TEST_F(WyrobyMedyczne, TheFilteredDictionaryShowsDevicesOnly)
{
    // The codes mix plain numbers, numbers with a dot and codes with letters, to show where the
    // filter draws its line.
    for (const char* kod : {"12", "12.3", "0.5", "P.1", "X", "P.111.01", ".5"})
        Exec("INSERT INTO WYR_MED_SLOWNIK (KOD_PRZEDM, NAZWA) VALUES (?, 'n')", {Variant(std::string(kod))});
    dm_->WyrMedSlownik.QuickExecSQL("SELECT * FROM WYR_MED_SLOWNIK ORDER BY KOD_PRZEDM");
    dm_->WyrMedSlownik.SetFiltered(true);
    std::vector<std::string> widoczne;
    for (dm_->WyrMedSlownik.First(); !dm_->WyrMedSlownik.Eof(); dm_->WyrMedSlownik.Next())
        widoczne.push_back(dm_->WyrMedSlownik.FieldByName("KOD_PRZEDM").AsString());
    // "12", "12.3" and ".5" are hidden while "0.5" stays, so starting with a digit or containing a
    // dot does not settle it alone.
    EXPECT_EQ(widoczne, (std::vector<std::string>{"0.5", "P.1", "P.111.01", "X"}));
    // The filter hides rows without removing them: switching it off brings back all seven with no
    // new query.
    dm_->WyrMedSlownik.SetFiltered(false);
    EXPECT_EQ(dm_->WyrMedSlownik.RecordCount(), 7);
}

TEST_F(WyrobyMedyczne, TheCriteriaFollowTheCurrentOrder)
{
    // The order keeps its criteria in one text column, a "code=name" pair on each line, separated
    // by CR and LF.
    Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, W_KRYTERIUM) "
         "VALUES (500, 1, 11, 22, 1, '17=Drugie' || ASCII_CHAR(13) || ASCII_CHAR(10) || '3=Pierwsze')");
    dm_->WyrobyMedyczneOtwarcie();
    std::vector<std::string> kryteria;
    for (dm_->Kryteria.First(); !dm_->Kryteria.Eof(); dm_->Kryteria.Next())
        kryteria.push_back(dm_->Kryteria.FieldByName("Kod").AsString() + "=" +
                           dm_->Kryteria.FieldByName("Nazwa").AsString());
    // The criteria come out in the order they were written, 17 before 3, and not sorted by code.
    EXPECT_EQ(kryteria, (std::vector<std::string>{"17=Drugie", "3=Pierwsze"}));
}

} // namespace
