// The upgrade that completes the product tables, over a database made by
// every earlier script and holding the rows the office and the NFZ
// settlement wrote there: nothing is lost, the stand-in columns hand over
// their values, and a second run changes nothing.
#include "QelFirebird.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Serves twice in the first test: as the cut-off up to which BazaPrzed copies scripts, and as the
// name of the script whose text is run a second time at the end.
constexpr const char* kSkrypt = "B17_46_47.sql";

// Reads one value as text in a read-only transaction of its own. The transaction is new for the
// call, so it sees what earlier Exec calls and upgrades have committed; the checks below depend on
// that.
std::string Value(Connection& c, const std::string& sql)
{
    Transaction t(c, {TransactionMode::ReadOnly});
    return QueryValue(t, sql).AsString();
}

// Runs one statement and commits it, so the next Value, Exec or upgrade finds it in place.
// Firebird also needs a new table committed before rows go into it, which the last test relies on.
// When the statement fails, the exception leaves before Commit and reaches the EXPECT_THROW around
// the call.
void Exec(Connection& c, const std::string& sql)
{
    Transaction t(c);
    ExecuteSql(t, sql);
    t.Commit();
}

// Everything the script may touch: the columns with their types and sizes,
// the indexes, the key sequences and the rows.
std::string Obraz(Connection& c)
{
    std::string obraz;
    // One transaction serves all the queries, so the image is put together within a single read.
    Transaction t(c, {TransactionMode::ReadOnly});
    // Appends a query's whole result to the image, a bar after each value and a line end after
    // each row, so values in neighbouring columns cannot run together unnoticed. The images are
    // compared as plain strings, hence the ORDER BY in the queries that return several rows:
    // without it the same data could come back in another order and look like a change.
    auto lines = [&](const std::string& sql) {
        Statement st(t, sql);
        ResultSet rs = st.Open();
        while (rs.Next()) {
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                obraz += rs.Value(i).AsString() + "|";
            obraz += "\n";
        }
    };
    // RDB$RELATION_FIELDS names the columns, while their type, length and scale are kept in
    // RDB$FIELDS, hence the join. Sorting by table and column name leaves a column's position in
    // its table out of the comparison.
    lines("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, "
          "F.RDB$FIELD_SCALE, RF.RDB$NULL_FLAG FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
          "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME IN ('INDEKS', 'PRODUKTY', "
          "'KODY_PRODUKTOW', 'ZAKLADY_PRODUKTOW', 'TARYFY_PRODUKTOW', 'BAZYL_KODY', 'RECEPTURA', "
          "'OBROTYMAGAZYNU', 'POZYCJAOBROTU', 'BLOKADY_PRODUKTOW') ORDER BY 1, 2");
    lines("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES WHERE "
          "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    // GEN_ID with a step of 0 reads a sequence without moving it. Any other step would make taking
    // the image change the very values that the second image is compared with.
    lines("SELECT GEN_ID(GEN_INDEKS, 0), GEN_ID(GEN_WMAGAZYNIE, 0), GEN_ID(GEN_TARYFY_PRODUKTOW, 0) "
          "FROM RDB$DATABASE");
    lines("SELECT KLUCZ, KOD_NFZ, JM_EWID, NAZWA_HANDLOWA, POSTAC FROM PRODUKTY ORDER BY KLUCZ");
    lines("SELECT PRODUKT, TYP, KOD, DOSTAWCA FROM KODY_PRODUKTOW ORDER BY 1, 2, 3");
    lines("SELECT KLUCZ, PRODUKT, KOD_KATALOGU FROM TARYFY_PRODUKTOW ORDER BY 1");
    lines("SELECT RODZAJ FROM BLOKADY_PRODUKTOW ORDER BY 1");
    return obraz;
}

// A database made by every script before the given one (and its name's
// file), connected.
std::unique_ptr<Connection> BazaPrzed(const std::string& skrypt, const std::string& plik)
{
    const fs::path shipped = MainScriptFolder(test::UpdaterScriptFolder());
    // The given name makes both the script folder and the database file, so each caller needs one
    // of its own. The folder is not emptied first: a second call with the same name and an earlier
    // cut-off would still find the later scripts copied before.
    const fs::path before = fs::path(test::PrivateTempDir()) / ("przed-" + plik);
    fs::create_directories(before);
    for (const auto& e : fs::directory_iterator(shipped)) {
        const std::string name = e.path().filename().string();
        // Files not starting with B1 are copied whatever their name; the B1 ones only when they
        // sort before the given script. With B17_46_47.sql as the limit, a B17_45_46.sql would go
        // in, while B17_46_47.sql itself and B17_47_48.sql stay out. The comparison is by
        // character, so it follows the version order only while the numbers have equal width:
        // B17_5_6.sql would sort after B17_46_47.sql.
        if (e.is_regular_file() && (name.rfind("B1", 0) != 0 || name < skrypt))
            fs::copy_file(e.path(), before / name, fs::copy_options::overwrite_existing);
    }
    ConnectionOptions options;
    options.database = (fs::path(test::PrivateTempDir()) / (plik + ".fdb")).string();
    options.charset = "UTF8";
    auto c = std::make_unique<Connection>(options);
    // Creation and upgrade both get the cut-down folder. With the shipped one the script under
    // test would already have run here, before the test could write its old-style rows. The check
    // in between opens the connection if creating the database has not left it open.
    CreateDatabaseWithScript(*c, before.string(), false);
    if (!c->Connected())
        c->Connect();
    UpgradeDatabase(*c, before.string());
    return c;
}

std::string TekstSkryptu(const std::string& skrypt)
{
    // Binary mode keeps the line ends as they are in the file; text mode would turn CR LF into LF
    // on Windows.
    std::ifstream in((fs::path(MainScriptFolder(test::UpdaterScriptFolder())) / skrypt).string(), std::ios::binary);
    // This check marks the test as failed but lets it go on. It matters because an unreadable file
    // gives an empty text, and running nothing would leave the two images equal.
    EXPECT_TRUE(in.good());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The dictionaries later scripts add to every database after the
// warehouse's (the prescriptions', the NFZ branches, the transport purposes),
// each only where the installation has none.
std::string SlownikiDalszychSkryptow(const std::string& nl)
{
    // Both document tests put this text at the end of the one they expect and compare the whole
    // column, so the order of sections and entries counts, as does the line end after the last
    // one. A script that adds another dictionary to every database needs its section here too. The
    // entry under NZRecepty that looks empty has a single space as its key.
    return "[UprawnieniaRecept]" + nl + "X=Brak" + nl + "IB=IB" + nl + "IW=IW" + nl + "ZK=ZK" + nl + "AZ=AZ" + nl +
           "WP=WP" + nl + "PO=PO" + nl + "CN=CN" + nl + "DN=DN" + nl + "BW=BW" + nl + "IN=IN" + nl + "IN-A=IN-A" + nl +
           "IN-N=IN-N" + nl + "IN-F=IN-F" + nl + "IN-C=IN-C" + nl + "IN-K=IN-K" + nl + "IN-Z=IN-Z" + nl +
           "IN-G=IN-G" + nl + "UM=UM" + nl + "[OdplatnoscRecepty]" + nl + "B=B" + nl + "R=R" + nl + "30=30%" + nl +
           "50=50%" + nl + "100=100%" + nl + "[NZRecepty]" + nl + " =" + nl + "N=NZ" + nl + "[OddzialyNFZ]" + nl +
           "01=Dolnośląska" + nl + "02=Kujawsko-Pomorska" + nl + "03=Lubelska" + nl + "04=Lubuska" + nl +
           "05=Łódzka" + nl + "06=Małopolska" + nl + "07=Mazowiecka" + nl + "08=Opolska" + nl + "09=Podkarpacka" +
           nl + "10=Podlaska" + nl + "11=Pomorska" + nl + "12=Śląska" + nl + "13=Świętokrzyska" + nl +
           "14=Warmińsko-Mazurska" + nl + "15=Wielkopolska" + nl + "16=Zachodniopomorska" + nl + "[TransportCel]" + nl +
           "1=1" + nl + "2=2" + nl + "3=3" + nl + "4=4" + nl + "[GrupyZakladowMedycyna]" + nl + "R=Rejestracja" + nl +
           "I=Izba przyjęć" + nl + "O=Oddział szpitalny" + nl + "B=Gabinet" + nl + "P=Poradnia" + nl + "D=Diagnostyka" +
           nl + "Z=Pracownia zabiegowa" + nl + "L=Laboratorium" + nl + "G=Magazyn" + nl + "T=Inna jednostka" + nl;
}

// The rows are written in the old layout, then the whole shipped folder is applied, so the checks
// see the state after this script and all later ones. A later script that alters these tables can
// therefore change what is expected here.
TEST(ProduktyUpgrade, KeepsEveryRowAndHandsOverTheStandInColumns)
{
    const fs::path shipped = MainScriptFolder(test::UpdaterScriptFolder());
    auto baza = BazaPrzed(kSkrypt, "produkty");
    Connection& c = *baza;
    // The NFZ settlement's chemotherapy product, the office's drug with its
    // unit and Pharmindex package, one already holding a code row, the
    // tariff of the chemotherapy tests and a stock batch above the products.
    Exec(c, "INSERT INTO PRODUKTY (KLUCZ, KOD_KRESKOWY, KOD_NFZ, NAZWA_HANDLOWA, JM, PHI_KOD, POSTAC) VALUES "
            "(5, '5909990', '123', RPAD('Cytostatyk ', 150, 'x'), "
            "'szt', '100200', 'proszek do sporządzania roztworu do infuzji, fiolka')");
    // This product has no KOD_NFZ, to see that a missing code stays null. Its PHI_KOD of 300400
    // competes with the PHI row 999 written next.
    Exec(c, "INSERT INTO PRODUKTY (KLUCZ, NAZWA_HANDLOWA, JM, PHI_KOD, JM_OPAK) VALUES (6, 'Ketonal', 'amp', "
            "'300400', 'op')");
    Exec(c, "INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD) VALUES (6, 'PHI', '999')");
    Exec(c, "INSERT INTO TARYFY_PRODUKTOW (KLUCZ, PRODUKT, KOD_KATALOGU) VALUES (3, 5, '5.08.09')");
    // Key 40 lies above both product keys, 5 and 6. A sequence set from the products alone would
    // go on at 7 and later run into this batch.
    Exec(c, "INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT) VALUES (40, 5)");
    Exec(c, "INSERT INTO INDEKS (KLUCZ, NAZWA) VALUES (12, 'Środek trwały')");

    UpgradeDatabase(c, shipped.string());
    // At least, not equal: the shipped folder may hold later scripts, which raise the version
    // further.
    EXPECT_GE(std::stod(Value(c, "SELECT WERSJA FROM BAZA")), 17.47);
    EXPECT_EQ(Value(c, "SELECT KOD_NFZ + 1 FROM PRODUKTY WHERE KLUCZ = 5"), "124") << "the code is a number";
    // The COALESCE tells null from zero: a missing code turned into 0 during the change to a
    // number would give 0 here, not -1.
    EXPECT_EQ(Value(c, "SELECT COALESCE(KOD_NFZ, -1) FROM PRODUKTY WHERE KLUCZ = 6"), "-1");
    // The value is joined to itself around a bar to show padding. A fixed-width CHAR column would
    // put its trailing blanks before the bar.
    EXPECT_EQ(Value(c, "SELECT JM_EWID || '|' || JM_EWID FROM PRODUKTY WHERE KLUCZ = 5"), "szt|szt");
    EXPECT_EQ(Value(c, "SELECT JM_EWID FROM PRODUKTY WHERE KLUCZ = 6"), "amp");
    // Product 5 gets its row from PHI_KOD, while product 6 keeps 999 and gains no second row for
    // 300400. The trailing 0 is DOSTAWCA; were it null, the joined text would be null as well and
    // LIST would leave that row out. The inner ORDER BY is there because LIST has no order of its
    // own.
    EXPECT_EQ(Value(c, "SELECT LIST(PRODUKT || ':' || TRIM(TYP) || ':' || KOD || ':' || DOSTAWCA, ' ') FROM "
                       "(SELECT * FROM KODY_PRODUKTOW ORDER BY PRODUKT, KOD)"),
              "5:PHI:100200:0 6:PHI:999:0")
        << "a product with its own PHI row keeps it";
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PRODUKTY' AND "
                       "RDB$FIELD_NAME IN ('JM', 'PHI_KOD', 'KOD_NFZ_LICZBA')"),
              "0");
    // RPAD filled the name to 150 characters, and the form written above has 51. CHAR_LENGTH
    // counts characters, so the Polish letter in it counts once although it takes two bytes in
    // UTF-8.
    EXPECT_EQ(Value(c, "SELECT CHAR_LENGTH(NAZWA_HANDLOWA) || '|' || CHAR_LENGTH(POSTAC) FROM PRODUKTY "
                       "WHERE KLUCZ = 5"),
              "150|51")
        << "the wider stand-in sizes stay";
    EXPECT_EQ(Value(c, "SELECT NAZWA FROM INDEKS WHERE KLUCZ = 12"), "Środek trwały");

    // A tariff written without a key, a code type of six letters, a
    // catalogue code of twenty characters.
    Exec(c, "INSERT INTO TARYFY_PRODUKTOW (PRODUKT, KOD_KATALOGU) VALUES (5, '12345678901234567890')");
    // The row written without a key got 4, the next after the 3 already there.
    EXPECT_EQ(Value(c, "SELECT LIST(KLUCZ, ',') FROM (SELECT KLUCZ FROM TARYFY_PRODUKTOW ORDER BY KLUCZ)"), "3,4");
    Exec(c, "INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD, DOSTAWCA) VALUES (5, 'FIRMA1', 'X1', 0)");
    // Keys above those already used: products and batches share one series.
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM DAJ_WMAGAZYNIE"), "41");
    // INDEKS has its own series, which goes on from the 12 inserted above. Keys are drawn before
    // the image is taken, since Obraz holds the sequence values and a key drawn between the two
    // images would show up as a difference.
    EXPECT_EQ(Value(c, "SELECT KLUCZ FROM DAJ_INDEKS"), "13");
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM ZAKLADY_PRODUKTOW"), "0");
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM RECEPTURA"), "0");

    // Run again over a database that has everything: nothing changes.
    const std::string przed = Obraz(c);
    // The text is run directly on a database whose version is already past this script, so its
    // statements meet columns, indexes and rows that are in place.
    RunScriptText(c, kSkrypt, TekstSkryptu(kSkrypt));
    EXPECT_EQ(Obraz(c), przed);
}

TEST(StanyUpgrade, BatchesKeepTheirRowsAndTheStandInFlagBecomesTheStatus)
{
    constexpr const char* kStany = "B17_47_48.sql";
    const fs::path shipped = MainScriptFolder(test::UpdaterScriptFolder());
    auto baza = BazaPrzed(kStany, "stany");
    Connection& c = *baza;
    // The office's test warehouse: active, inactive and unmarked batches.
    Exec(c, "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, SERIA, ILOSC, CENA, WARTOSC, AKTYWNY, TYPWIZYTY) "
            "VALUES (1, 5, 7, '12345678901234567890', 2.5, 4.1234, 10.31, 'T', 'NFZ')");
    // Together with batch 1, marked T, and batch 3, with no mark, this covers the three cases of
    // AKTYWNY. Only N is carried over into STATUS; T and no mark both end as null, shown as a dash
    // in the list below.
    Exec(c, "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, AKTYWNY) VALUES (2, 5, 7, 1, 'N')");
    Exec(c, "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (3, 5, 7, 1)");
    UpgradeDatabase(c, shipped.string());
    EXPECT_GE(std::stod(Value(c, "SELECT WERSJA FROM BAZA")), 17.48);
    EXPECT_EQ(Value(c, "SELECT LIST(KLUCZ || ':' || COALESCE(STATUS, '-'), ' ') FROM "
                       "(SELECT * FROM WMAGAZYNIE ORDER BY KLUCZ)"),
              "1:- 2:N 3:-");
    // The amounts come back with four decimals: 2.5 as 2.5000 and 10.31 as 10.3100. The series has
    // twenty characters and must come through uncut.
    EXPECT_EQ(Value(c, "SELECT SERIA || '|' || ILOSC || '|' || CENA || '|' || WARTOSC || '|' || TYPWIZYTY FROM "
                       "WMAGAZYNIE WHERE KLUCZ = 1"),
              "12345678901234567890|2.5000|4.1234|10.3100|NFZ");
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'WMAGAZYNIE' AND "
                       "RDB$FIELD_NAME = 'AKTYWNY'"),
              "0");
    // The widened series and value, the new tables with their keys.
    Exec(c, "UPDATE WMAGAZYNIE SET SERIA = RPAD('S', 40, 'x'), WARTOSC = 1.2345 WHERE KLUCZ = 2");
    // A value column with two decimals would have rounded 1.2345 to 1.23, and one too narrow for
    // forty characters would have refused the series.
    EXPECT_EQ(Value(c, "SELECT CHAR_LENGTH(SERIA) || '|' || WARTOSC FROM WMAGAZYNIE WHERE KLUCZ = 2"), "40|1.2345");
    Exec(c, "INSERT INTO OBROTYMIESIECZNE (WMAGAZYNIE, ROK, MIESIAC, PRZYCHOD, WPRZYCHOD) VALUES (1, 2022, 3, "
            "1.2345, 6.7891)");
    EXPECT_THROW(Exec(c, "INSERT INTO OBROTYMIESIECZNE (WMAGAZYNIE, ROK, MIESIAC) VALUES (1, 2022, 3)"),
                 std::exception)
        << "one row per batch and month";
    Exec(c, "INSERT INTO INWENTARYZACJA (KLUCZ, DATA_WYST) VALUES (1, '2022-03-31')");
    Exec(c, "INSERT INTO POZYCJAINWENT (KLUCZ, INWENTARYZACJA, WMAGAZYNIE, MATERIAL, SPISANO, SPISANOOPAK, CENA, "
            "WARTOSC) VALUES (1, 1, 1, 7, 2, 0.1, 4.1234, 8.25)");
    for (const char* indeks : {"WMAGAZYNIE_ZAKLAD_PRODUKT_DATA", "WMAGAZYNIE_MATERIAL", "WMAGAZYNIE_KOD_KRESKOWY",
                               "INWENTARYZACJA_DATA_WYST", "POZYCJAINWENT_WMAGAZYNIE",
                               "POZYCJAINWENT_INWENTARYZACJA"})
        EXPECT_EQ(Value(c, std::string("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '") + indeks + "'"),
                  "1")
            << indeks;
    const auto obraz = [&] {
        // The COALESCE around the length is needed for the numeric and date columns, which have
        // none: a null there would make the whole entry null and LIST would drop the column from
        // the image.
        return Value(c, "SELECT LIST(TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) || ':' || "
                        "F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$CHARACTER_LENGTH, 0) || ':' || F.RDB$FIELD_SCALE, "
                        "' ') FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                        "WHERE RF.RDB$RELATION_NAME IN ('WMAGAZYNIE', 'OBROTYMIESIECZNE', 'INWENTARYZACJA', "
                        "'POZYCJAINWENT')") +
               Value(c, "SELECT LIST(KLUCZ || ':' || COALESCE(STATUS, '-') || ':' || WARTOSC) FROM WMAGAZYNIE");
    };
    const std::string przed = obraz();
    RunScriptText(c, kStany, TekstSkryptu(kStany));
    EXPECT_EQ(obraz(), przed);
}

// The names of a table's columns, in order.
std::string Kolumny(Connection& c, const std::string& tabela)
{
    // The names are sorted, so a column's position in the table plays no part. The table name goes
    // into the SQL text as it is and must be written as the system tables store it, in capitals.
    return Value(c, "SELECT LIST(N, ' ') FROM (SELECT TRIM(RDB$FIELD_NAME) AS N FROM RDB$RELATION_FIELDS "
                    "WHERE RDB$RELATION_NAME = '" + tabela + "' ORDER BY 1)");
}

TEST(DokumentyUpgrade, TheStandInRowsKeepTheirValuesUnderTheDocumentsColumns)
{
    constexpr const char* kDokumenty = "B17_52_53.sql";
    const fs::path shipped = MainScriptFolder(test::UpdaterScriptFolder());
    auto baza = BazaPrzed(kDokumenty, "dokumenty");
    Connection& c = *baza;
    // The office's document with its receiving unit and material type, a
    // document of the NFZ settlement, their items by the old link and
    // position, one already under the new columns, two without a position.
    Exec(c, "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ZAKLAD_ODB, TYP_MATERIALU, TYP_DOKUM, PODTYP_DOKUM, "
            "DATA_OPER, WARTOSC) VALUES (60, 10, 12, 'L', 'RW', 'PLP', '2024-06-11', 2.5)");
    Exec(c, "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, TYP_DOKUM, FAKTURA) VALUES (70, 10, 'PZ', 'FV 1/2024')");
    Exec(c, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROT, LP, WMAGAZYNIE, ILOSC, CENA, WARTOSC, DATA_PODANIA, SERIA, "
            "PHI_KOD) VALUES (71, 70, 3, 9, 100, 1.23456, 123.46, '2024-06-11 10:00', 'S1', '100200300')");
    // This item carries both links at once: document 60 and position 1 under the new columns,
    // document 70 and position 4 under the old ones. The differing values show which pair wins.
    Exec(c, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, OBROT, LP, ORYGWARTOSC) "
            "VALUES (72, 60, 1, 70, 4, 1.25)");
    // Two items of the same document without a position: the upgrade has to bring them through the
    // rule that a position occurs once per document.
    Exec(c, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU) VALUES (73, 60)");
    Exec(c, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU) VALUES (74, 60)");
    // An administrator's own strategy list stays as it is.
    const std::string nl = "\r\n";
    // The text ends without a line end, unlike the one expected afterwards, so the upgrade has to
    // add one before its first section. Otherwise that section's heading would run on from the
    // last entry.
    Exec(c, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = '[TypWizytyWGabinecie]" + nl + "R=Porada" + nl +
                "[Strategie_magazynu]" + nl + "PF=Kolejka'");

    UpgradeDatabase(c, shipped.string());
    EXPECT_GE(std::stod(Value(c, "SELECT WERSJA FROM BAZA")), 17.53);
    // Document 60 shows the hand-over, ZAKLAD_ODB 12 to ZAKLAD_PRZYJ and TYP_MATERIALU L to TYP.
    // Document 70 had neither, and both stay null.
    EXPECT_EQ(Value(c, "SELECT LIST(KLUCZ || ':' || COALESCE(ZAKLAD_PRZYJ, 0) || ':' || COALESCE(TYP, '-'), ' ') "
                       "FROM (SELECT * FROM OBROTYMAGAZYNU ORDER BY KLUCZ)"),
              "60:12:L 70:0:-");
    // Item 71 had only the old link, so OBROT 70 and LP 3 become its document and position. Item
    // 72 stays at 60 and 1 despite its old 70 and 4.
    EXPECT_EQ(Value(c, "SELECT LIST(KLUCZ || ':' || OBROTYMAGAZYNU || ':' || COALESCE(POZYCJA, 0) || ':' || "
                       "COALESCE(WARTOSC, 0) || ':' || COALESCE(ORYGWARTOSC, 0), ' ') "
                       "FROM (SELECT * FROM POZYCJAOBROTU ORDER BY KLUCZ)"),
              "71:70:3:123.4600:0.0000 72:60:1:0.0000:1.2500 73:60:0:0.0000:0.0000 "
              "74:60:0:0.0000:0.0000")
        << "an item already under the new columns keeps them";
    // The expected text comes from the server itself, which avoids writing down how it prints a
    // DOUBLE PRECISION. It also shows that the price keeps all five decimals, where a column of
    // four would have rounded 1.23456 to 1.2346.
    EXPECT_EQ(Value(c, "SELECT ILOSC || '|' || CENA FROM POZYCJAOBROTU WHERE KLUCZ = 71"),
              Value(c, "SELECT CAST(100 AS DOUBLE PRECISION) || '|' || CAST(1.23456 AS DOUBLE PRECISION) "
                       "FROM RDB$DATABASE"));
    // The complete list is compared, so it also proves that ZAKLAD_ODB and TYP_MATERIALU are gone,
    // as OBROT, LP and PHI_KOD are from the items below. A later script that adds a column to
    // either table has to be followed here.
    EXPECT_EQ(Kolumny(c, "OBROTYMAGAZYNU"),
              "DANE DATA_ODBIORU DATA_PLAT DATA_WYST DOKUMENT_MM DO_FAKTURY FAKTURA FIRMA INWENT KLUCZ "
              "KOM_NFZ KOREKTA MIESIAC NR_DOKUM ODBIERAJACY OPIS ORYGKLUCZ PACJENT POBRAL POBYT "
              "PODTYP_DOKUM POPRAWNOSC_NFZ POTW_NFZ PRZYCHOD PRZYCH_ROZCH ROK ROZCHOD TYP TYPWIZYTY "
              "TYP_DOKUM UMOWA USUNIECIE_NFZ UTWORZONO UTWORZYL WERSJA_NFZ ZAKLAD ZAKLAD_PRZYJ "
              "ZAMOWIENIE ZLECAJACY ZLECENIE ZMIENIAL ZMIENIANO ZSMOPL_ID ZSMOPL_IMP_DOC ZSMOPL_RODZAJ "
              "ZSMOPL_WYSLANO");
    EXPECT_EQ(Kolumny(c, "POZYCJAOBROTU"),
              "BEZNFZ CENA CENAOPAK DAWKA HISTORIA ILOSC ILOSCOPAK ILOSC_DAWEK JEST_ZERO KATALOG KLUCZ "
              "MATERIAL OBROTYMAGAZYNU ORYGILOSC ORYGKLUCZ ORYGWARTOSC PACJENT PARTIA PARTIILOSC "
              "PARTIWARTOSC POBYT PODTYP_DOKUM POZYCJA PRZYCH_ROZCH STARACENA TAXLABORUM UTWORZONO "
              "UTWORZYL WARTOSC WMAGAZYNIE ZDJETO_ILOSCI ZDJETO_WARTOSCI ZMIENIAL ZMIENIANO ZUZYCIE");
    EXPECT_EQ(Kolumny(c, "LISTAPRZYCHODOWDLAROZCHODU"), "ILOSC KOLEJNOSC KOREKTAWARTOSCI PRZYCHOD ROZCHOD WARTOSC");
    EXPECT_EQ(Kolumny(c, "ZAMOWIENIA"), "DATA_WYST KLUCZ NR_DOKUM ROK ZAKLAD");
    // Money at four decimals, the type and sub-type five wide, the number 15.
    EXPECT_EQ(Value(c, "SELECT LIST(N || ':' || S, ' ') FROM (SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || "
                       "TRIM(RF.RDB$FIELD_NAME) AS N, COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_SCALE) AS S "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) IN ('OBROTYMAGAZYNU."
                       "PRZYCHOD', 'OBROTYMAGAZYNU.ROZCHOD', 'OBROTYMAGAZYNU.TYP_DOKUM', 'OBROTYMAGAZYNU."
                       "PODTYP_DOKUM', 'OBROTYMAGAZYNU.NR_DOKUM', 'POZYCJAOBROTU.WARTOSC', 'POZYCJAOBROTU."
                       "ORYGWARTOSC', 'POZYCJAOBROTU.PARTIWARTOSC', 'POZYCJAOBROTU.ZDJETO_WARTOSCI', "
                       "'LISTAPRZYCHODOWDLAROZCHODU.WARTOSC', 'LISTAPRZYCHODOWDLAROZCHODU.KOREKTAWARTOSCI') "
                       "ORDER BY 1)"),
              "LISTAPRZYCHODOWDLAROZCHODU.KOREKTAWARTOSCI:-4 LISTAPRZYCHODOWDLAROZCHODU.WARTOSC:-4 "
              "OBROTYMAGAZYNU.NR_DOKUM:15 OBROTYMAGAZYNU.PODTYP_DOKUM:5 OBROTYMAGAZYNU.PRZYCHOD:-4 "
              "OBROTYMAGAZYNU.ROZCHOD:-4 OBROTYMAGAZYNU.TYP_DOKUM:5 POZYCJAOBROTU.ORYGWARTOSC:-4 "
              "POZYCJAOBROTU.PARTIWARTOSC:-4 POZYCJAOBROTU.WARTOSC:-4 POZYCJAOBROTU.ZDJETO_WARTOSCI:-4");
    EXPECT_EQ(Value(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SPECYFIKACJAFAKTURY' "
                       "AND RDB$FIELD_NAME = 'POZYCJAOBROTU'"),
              "1");
    for (const char* indeks : {"OBROTYMAGAZYNU_SERIA", "OBROTYMAGAZYNU_ORYGKLUCZ", "OBROTYMAGAZYNU_DOKUMENT_MM",
                               "OBROTYMAGAZYNU_ZAMOWIENIE", "OBROTYMAGAZYNU_DO_FAKTURY", "POZYCJAOBROTU_PARTIE",
                               "POZYCJAOBROTU_XDOKUMENT", "POZYCJAOBROTU_DOKUMENT",
                               "POZYCJAOBROTU_PARTIA", "POZYCJAOBROTU_ORYGKLUCZ", "LISTAPRZYCHODOW_ROZCHOD",
                               "SPECYFIKACJAFAKTURY_OBROT"})
        EXPECT_EQ(Value(c, std::string("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '") + indeks + "'"),
                  "1")
            << indeks;
    // One position once per document; items without a position yet may be many.
    EXPECT_THROW(Exec(c, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA) VALUES (75, 70, 3)"),
                 std::exception);
    // Key 75 is free again because the insert before it failed. There the pair 70 and 3 was taken
    // by item 71, which got its position from LP.
    Exec(c, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA) VALUES (75, 60, 3)");
    // The same two numbers as in the row before, changed over: document 3, position 60. Both rows
    // must fit, so uniqueness has to rest on the ordered pair.
    Exec(c, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA) VALUES (76, 3, 60)");
    // A third item of document 60 without a position, now written after the unique rule is in
    // force.
    Exec(c, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU) VALUES (77, 60)");
    Exec(c, "INSERT INTO LISTAPRZYCHODOWDLAROZCHODU (PRZYCHOD, ROZCHOD, KOLEJNOSC, WARTOSC) "
            "VALUES (71, 72, 1, 0.1235)");
    EXPECT_THROW(Exec(c, "INSERT INTO LISTAPRZYCHODOWDLAROZCHODU (PRZYCHOD, ROZCHOD) VALUES (71, 72)"),
                 std::exception);
    // The lock row of a series is made once.
    for (int i = 0; i < 2; ++i)
        Exec(c, "EXECUTE PROCEDURE BLOKADA_OBROTOW_MAGAZYNU(10, 2024, 6, '-', 'RW', 'PLP')");
    // Two calls with the same arguments leave one row. MIN is there because a plain column cannot
    // stand beside COUNT without a GROUP BY.
    EXPECT_EQ(Value(c, "SELECT COUNT(*) || ':' || MIN(TRIM(PODTYP_DOKUM)) FROM BLOKADY_OBROTOW_MAGAZYNU"), "1:PLP");
    // The dictionaries, each added only where the installation had none.
    EXPECT_EQ(Value(c, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE"),
              "[TypWizytyWGabinecie]" + nl + "R=Porada" + nl + "[Strategie_magazynu]" + nl + "PF=Kolejka" + nl +
                  "[PrzychodyRozchodyMagazynu]" + nl + "+=Przychody" + nl + "-=Rozchody" + nl + "/=Przeszacowanie" +
                  nl + "*=Sporządzenie leku" + nl + "[TypyDokumentowPrzychodu]" + nl + "PZ=Przychód zewnętrzny" +
                  nl + "PW=Przychód wewnętrzny" + nl + "ZW=Zwrot wewnętrzny" + nl + "MM+=Przyjęcie z magazynu" + nl +
                  "IP=Inny przychód" + nl + "[TypyDokumentowRozchodu]" + nl + "RW=Rozchód wewnętrzny" + nl +
                  "MM-=Przekazanie do magazynu" + nl + "WZ=Wydanie na zewnątrz" + nl + "IR=Inny rozchód" + nl +
                  "[PozostaleDokumentyObrotowe]" + nl + "P+-=Przeszacowanie" + nl + "SL=Sporządzenie leku" + nl +
                  SlownikiDalszychSkryptow(nl));

    // Run again over a database that has everything: nothing changes.
    const auto obraz = [&] {
        return Kolumny(c, "OBROTYMAGAZYNU") + Kolumny(c, "POZYCJAOBROTU") +
               Value(c, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE") +
               Value(c, "SELECT LIST(KLUCZ || ':' || OBROTYMAGAZYNU || ':' || COALESCE(POZYCJA, 0)) FROM "
                        "POZYCJAOBROTU") +
               Value(c, "SELECT COUNT(*) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    };
    const std::string przed = obraz();
    RunScriptText(c, kDokumenty, TekstSkryptu(kDokumenty));
    EXPECT_EQ(obraz(), przed);
}

TEST(DokumentyUpgrade, ANewDatabaseGetsEveryDictionaryOfTheDocuments)
{
    // No script of this name is needed, as it serves only as a limit. It sorts after the other B17
    // scripts with two-digit numbers, so those are all copied and the helper returns a fully
    // upgraded database with no rows from a test.
    auto baza = BazaPrzed("B17_99_99.sql", "dokumenty-nowa");
    const std::string nl = "\r\n";
    // Here the strategies come from the script, four entries placed after the other document
    // dictionaries. In the test above the administrator's section kept its place near the front
    // and its single entry.
    EXPECT_EQ(Value(*baza, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE"),
              "[PrzychodyRozchodyMagazynu]" + nl + "+=Przychody" + nl + "-=Rozchody" + nl + "/=Przeszacowanie" + nl +
                  "*=Sporządzenie leku" + nl + "[TypyDokumentowPrzychodu]" + nl + "PZ=Przychód zewnętrzny" + nl +
                  "PW=Przychód wewnętrzny" + nl + "ZW=Zwrot wewnętrzny" + nl + "MM+=Przyjęcie z magazynu" + nl +
                  "IP=Inny przychód" + nl + "[TypyDokumentowRozchodu]" + nl + "RW=Rozchód wewnętrzny" + nl +
                  "MM-=Przekazanie do magazynu" + nl + "WZ=Wydanie na zewnątrz" + nl + "IR=Inny rozchód" + nl +
                  "[PozostaleDokumentyObrotowe]" + nl + "P+-=Przeszacowanie" + nl + "SL=Sporządzenie leku" + nl +
                  "[Strategie_magazynu]" + nl + "SF=Stała" + nl + "WF=Ważona" + nl + "PF=FIFO" + nl + "PL=LIFO" + nl +
                  SlownikiDalszychSkryptow(nl));
}

// The order items and recipe ingredients a group move re-points: made with
// the columns it touches, or given only what an earlier table lacks; an
// index on each product column only where none starts with it.
TEST(GrupyUpgrade, TheOrderAndRecipeTablesGetWhatTheGroupMoveTouches)
{
    constexpr const char* kGrupy = "B17_57_58.sql";
    const fs::path shipped = MainScriptFolder(test::UpdaterScriptFolder());
    const auto indeksy = [](Connection& c) {
        // Gives one entry for each index segment on PRODUKT or SKLADNIK, as table.column=index. A
        // second index on the same column would add an entry, so the exact comparison also catches
        // duplicates.
        return Value(c, "SELECT LIST(N, ' ') FROM (SELECT TRIM(I.RDB$RELATION_NAME) || '.' || TRIM(S.RDB$FIELD_NAME) "
                        "|| '=' || TRIM(I.RDB$INDEX_NAME) AS N FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON "
                        "S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME IN ('POZYCJAZAMOWIENIA', "
                        "'POZRECEPTURY', 'RECEPTY') AND S.RDB$FIELD_NAME IN ('PRODUKT', 'SKLADNIK') ORDER BY 1)");
    };
    {
        auto baza = BazaPrzed(kGrupy, "grupy-nowe");
        Connection& c = *baza;
        UpgradeDatabase(c, shipped.string());
        EXPECT_EQ(Kolumny(c, "POZYCJAZAMOWIENIA"), "KLUCZ MATERIAL PRODUKT");
        EXPECT_EQ(Kolumny(c, "POZRECEPTURY"), "KLUCZ MATERIAL SKLADNIK");
        EXPECT_EQ(indeksy(c), "POZRECEPTURY.SKLADNIK=POZRECEPTURY_SKLADNIK "
                              "POZYCJAZAMOWIENIA.PRODUKT=POZYCJAZAMOWIENIA_PRODUKT RECEPTY.PRODUKT=RECEPTY_PRODUKT");
        EXPECT_GE(std::stod(Value(c, "SELECT WERSJA FROM BAZA")), 17.58);
    }
    // Tables of the purchasing made before, with rows, columns and an index
    // of their own.
    auto baza = BazaPrzed(kGrupy, "grupy-dawne");
    Connection& c = *baza;
    Exec(c, "CREATE TABLE POZYCJAZAMOWIENIA (KLUCZ INTEGER NOT NULL PRIMARY KEY, ZAMOWIENIE INTEGER, PRODUKT "
            "INTEGER, ILOSC DOUBLE PRECISION)");
    // The index starts with PRODUKT, so it already serves searches by product. The list at the end
    // expects ZAM_PROD alone for this table, with no POZYCJAZAMOWIENIA_PRODUKT beside it.
    Exec(c, "CREATE INDEX ZAM_PROD ON POZYCJAZAMOWIENIA (PRODUKT, ZAMOWIENIE)");
    Exec(c, "INSERT INTO POZYCJAZAMOWIENIA (KLUCZ, ZAMOWIENIE, PRODUKT, ILOSC) VALUES (1, 2, 3, 4.5)");
    UpgradeDatabase(c, shipped.string());
    // MATERIAL is the one column added; ILOSC and ZAMOWIENIE, which the newly made table does not
    // have, stay.
    EXPECT_EQ(Kolumny(c, "POZYCJAZAMOWIENIA"), "ILOSC KLUCZ MATERIAL PRODUKT ZAMOWIENIE");
    // The cast gives the quantity a fixed form, 4.50, whatever way the server prints a DOUBLE
    // PRECISION. The final 0 stands for a null MATERIAL: the old row gets the column but no value.
    EXPECT_EQ(Value(c, "SELECT KLUCZ || ':' || ZAMOWIENIE || ':' || PRODUKT || ':' || CAST(ILOSC AS NUMERIC(9, 2)) || ':' || "
                       "COALESCE(MATERIAL, 0) FROM POZYCJAZAMOWIENIA"),
              "1:2:3:4.50:0");
    // The other two tables get their usual indexes, so finding one table already there does not
    // keep the script from completing the rest.
    EXPECT_EQ(indeksy(c), "POZRECEPTURY.SKLADNIK=POZRECEPTURY_SKLADNIK POZYCJAZAMOWIENIA.PRODUKT=ZAM_PROD "
                          "RECEPTY.PRODUKT=RECEPTY_PRODUKT");
}

} // namespace

