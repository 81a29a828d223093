// The drug registers on a database made by the updater's scripts: the drug
// list by register and name with its producers, the medicinal products by
// kind and name, the sort orders, and the letters of a DOS 852 database.
#include "dBazyLekow.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Fixture whose SetUp fills the drug codes of three registers (KSBLOZ, BAZYL, MZREF), their
// producers and five medicinal products. The expected lists below rest on exactly these rows, and
// the sort order test counts 7 rows in BAZYL_KODY, so a row added here has to be carried into
// those expectations.
class BazyLekow : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The inherited set-up comes first: the inserts below write to the database through the
        // inherited Exec.
        RegisterDatabaseTest::SetUp();
        // Producer code P1 stands in all three registers under different names. A lookup by the
        // code alone, without the register, would therefore show up as a wrong producer in the
        // expected rows.
        Producent("KSBLOZ", "P1", "Polfa Warszawa", "Polska");
        Producent("BAZYL", "P1", "Bayer", "Niemcy");
        Producent("MZREF", "P1", "Ministerstwo", "Polska");
        Kod("KSBLOZ", "K1", "Apap", "Paracetamolum", "P1");
        Kod("KSBLOZ", "K2", "Paracetamol Polfa", "PARACETAMOLUM", "P1");
        // ZZ has no row in BAZYL_PRODUCENCI, so K3 is the row whose producer cannot be found and
        // is expected as "K3||".
        Kod("KSBLOZ", "K3", "Ibuprom", "Ibuprofenum", "ZZ");
        Kod("BAZYL", "B1", "Aspirin", "Acidum acetylsalicylicum", "P1");
        // Holds both LIKE wildcards as plain characters, the percent in the trade name and the
        // underscore in the international one. Its empty producer is stored as NULL.
        Kod("BAZYL", "B2", "Witamina 100% C", "Acidum_ascorbicum", "");
        Kod("BAZYL", "B3", "Zioła O'Brien", "Herba", "P1");
        // P1 does exist as a producer of MZREF, so the blank producer expected for M1 comes from
        // the register and not from a failed lookup.
        Kod("MZREF", "M1", "Apap refundowany", "Paracetamolum", "P1");
        // The names in use have one character here, then two, six and none in the rows below,
        // which covers both sides of the two-character limit for showing them in brackets.
        Produkt("1", "11", "5901111", "P", "Apap", "-", "Paracetamolum", 12, "tabl.");
        Produkt("2", "21", "5902222", "P", "Nurofen", "Ib", "Ibuprofenum", 24, "kaps.");
        Produkt("3", "31", "5903333", "P", "Lek X", "Apapol", "Substancja", 10, "amp.");
        Produkt("4", "41", "5904444", "P", "Lek Y", "", "Paracetamolum + Coffeinum", 20, "tabl.");
        // The one product of kind W. It matches "apap" by name and would appear in the lists of
        // kind P if the kind were not part of the condition.
        Produkt("5", "51", "5905555", "W", "Apap weterynaryjny", "", "Paracetamolum", 5, "tabl.");
    }
    void Producent(const std::string& typ, const std::string& kod, const std::string& nazwa, const std::string& kraj)
    {
        Exec("INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) VALUES (?, ?, ?, ?)",
             {Variant(typ), Variant(kod), Variant(nazwa), Variant(kraj)});
    }
    void Kod(const std::string& typ, const std::string& kod, const std::string& nazwa, const std::string& mn,
             const std::string& producent)
    {
        // An empty producer goes in as NULL, not as an empty string.
        Exec("INSERT INTO BAZYL_KODY (TYP, BAZYL, NAZWA, NAZWA_MN, SL_PROD) VALUES (?, ?, ?, ?, ?)",
             {Variant(typ), Variant(kod), Variant(nazwa), Variant(mn),
              producent.empty() ? Variant() : Variant(producent)});
    }
    void Produkt(const std::string& id, const std::string& opak, const std::string& ean, const std::string& typ,
                 const std::string& nazwa, const std::string& stosowana, const std::string& substancje, int wielkosc,
                 const std::string& jm)
    {
        Exec("INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, NAZWAPRODUKTU, NAZWASTOSOWANA, "
             "SUBSTANCJECZYNNE, WIELKOSC, JM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(id), Variant(opak), Variant(ean), Variant(typ), Variant(nazwa), Variant(stosowana),
              Variant(substancje), Variant(wielkosc), Variant(jm)});
    }
    // Fills the search conditions and returns the same object, so the call can stand directly as
    // the argument of an opening. Without a register the field RodzajBazy is left untouched.
    static TQelOpenDataObject& Warunki(TQelOpenDataObject& w, std::optional<int> rodzaj, const std::string& nazwa)
    {
        w.SetState("SZUKANIE");
        if (rodzaj)
            w.FieldByName("RodzajBazy").SetAsInteger(*rodzaj);
        w.FieldByName("Nazwa_produktu").SetAsString(nazwa);
        return w;
    }
    // Code, producer and country of every row, in the list's order.
    static std::vector<std::string> Wiersze(TQelClientDataSet& ds)
    {
        std::vector<std::string> out;
        // A closed list gives the same empty result as an open one without rows, so a test that
        // cares about the difference has to check Active() as well.
        if (!ds.Active())
            return out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("BAZYL").AsString() + "|" + ds.FieldByName("PRODUCENT").AsString() + "|" +
                          ds.FieldByName("KRAJ").AsString());
        return out;
    }
    // Name and package of each product in the list's order. Unlike Wiersze it does not check for a
    // closed data set, so the list has to be opened first.
    static std::vector<std::string> Produkty(TQelClientDataSet& ds)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("Nazwa").AsString() + "|" + ds.FieldByName("Opakowanie").AsString());
        return out;
    }
};

TEST_F(BazyLekow, DrugListByRegisterAndNameWithItsProducers)
{
    struct Przypadek {
        const char* opis;
        std::optional<int> rodzaj;
        std::string nazwa;
        std::vector<std::string> wiersze;   // empty and closed: nothing opened
        // Tells a search that found nothing (open, no rows) from one that was not run at all
        // (closed).
        bool otwarty;
    };
    // The wildcard cases are chosen so that a LIKE pattern would give more rows: "m_a" as a
    // pattern also fits "Acidum acetylsalicylicum" of B1, and "%" fits all three BAZYL rows, while
    // the typed signs occur in B2 alone.
    const std::vector<Przypadek> przypadki = {
        // Trade and international names in any letter case; the producer
        // of the row's register, none when it is missing from the dictionary.
        {"lower case", 0, "paracetamol", {"K1|Polfa Warszawa|Polska", "K2|Polfa Warszawa|Polska"}, true},
        {"international name", 0, "IBUPROF", {"K3||"}, true},
        {"register alone", 1, "", {"B1|Bayer|Niemcy", "B2||", "B3|Bayer|Niemcy"}, true},
        // The ministry list names no producer, whatever SL_PROD holds.
        {"MZREF", 2, "apap", {"M1||"}, true},
        // Typed signs match themselves.
        {"percent", 1, "100%", {"B2||"}, true},
        {"percent alone", 1, "%", {"B2||"}, true},
        {"underscore", 1, "m_a", {"B2||"}, true},
        {"apostrophe", 1, "o'brien", {"B3|Bayer|Niemcy"}, true},
        // No register: the name over every register.
        {"name in every register", 7, "APAP", {"K1|Polfa Warszawa|Polska", "M1||"}, true},
        {"neither register nor name", 7, "", {}, false},
        {"nothing found", 0, "zzz", {}, true},
    };
    // One module serves all the cases, so each opening has to replace the list before it. The case
    // without register and name follows opened lists and so also shows that the earlier list gets
    // closed.
    TdmBazyLekow dm(*system_);
    for (const Przypadek& p : przypadki) {
        TQelOpenDataObject w;
        dm.WykazLekowOtworz(Warunki(w, p.rodzaj, p.nazwa));
        EXPECT_EQ(dm.WykazLekow.Active(), p.otwarty) << p.opis;
        EXPECT_EQ(Wiersze(dm.WykazLekow), p.wiersze) << p.opis;
    }
}

TEST_F(BazyLekow, ProducersAreReadOncePerDistinctProducerOfAnOpening)
{
    TdmBazyLekow dm(*system_);
    TQelOpenDataObject w;
    // Two KSBLOZ rows of P1 and one of a missing producer: two statements.
    dm.WykazLekowOtworz(Warunki(w, 0, ""));
    // Sorted by name the rows are Apap, Ibuprom, Paracetamol Polfa, so the two rows of P1 are not
    // neighbours. Remembering just the last producer read would take three statements here, not
    // two.
    ASSERT_EQ(Wiersze(dm.WykazLekow),
              (std::vector<std::string>{"K1|Polfa Warszawa|Polska", "K3||", "K2|Polfa Warszawa|Polska"}));
    EXPECT_EQ(dm.ZapytaniaProducentow(), 2);
    // The next opening reads them anew: a producer changed meanwhile shows.
    Exec("UPDATE BAZYL_PRODUCENCI SET PRODUCENT = 'Polfa' WHERE TYP = 'KSBLOZ' AND SL_PROD = 'P1'");
    // The same conditions are used again, so the changed producer name is the one difference
    // expected in the rows.
    dm.WykazLekowOtworz(w);
    EXPECT_EQ(Wiersze(dm.WykazLekow), (std::vector<std::string>{"K1|Polfa|Polska", "K3||", "K2|Polfa|Polska"}));
    // The counter runs on over the openings of one module: 2 from the first and 2 from the second.
    EXPECT_EQ(dm.ZapytaniaProducentow(), 4);
}

TEST_F(BazyLekow, SortOrdersOffTheListAreRefused)
{
    TdmBazyLekow dm(*system_);
    TQelOpenDataObject w;
    Warunki(w, 1, "");
    // A sort order from the list is accepted in small letters too.
    w.FieldByName("order").SetAsString("bk.bazyl");
    dm.WykazLekowOtworz(w);
    EXPECT_EQ(Wiersze(dm.WykazLekow), (std::vector<std::string>{"B1|Bayer|Niemcy", "B2||", "B3|Bayer|Niemcy"}));
    // A second statement, a direction added to a listed column and a subquery. Even the plain DESC
    // is refused, because an order has to be on the list as a whole and not merely begin with a
    // listed name.
    for (const std::string order : {"BK.Nazwa; DELETE FROM BAZYL_KODY", "BK.Nazwa DESC", "(SELECT 1)"}) {
        w.FieldByName("order").SetAsString(order);
        try {
            dm.WykazLekowOtworz(w);
            ADD_FAILURE() << order;
        } catch (const Error& e) {
            // The message repeats the refused text exactly as it was given.
            EXPECT_EQ(std::string(e.what()), "Niedozwolona kolejność sortowania: " + order);
        }
        // A fresh object that holds the order alone, so the refusal by the product list cannot
        // come from the other conditions.
        TQelOpenDataObject p;
        p.FieldByName("order").SetAsString(order);
        EXPECT_THROW(dm.WykazProdLecz(p), Error) << order;
    }
    // All seven rows of the set-up are still there, so the DELETE in the first order was not
    // executed.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM BAZYL_KODY").AsInteger(), 7);
}

TEST_F(BazyLekow, MedicinalProductsByKindAndName)
{
    struct Przypadek {
        const char* opis;
        std::string rodzaj;
        std::string nazwa;
        std::vector<std::string> produkty;
    };
    // Each source of a match has its own row: "apap" finds Lek X through its name in use and
    // "COFFEIN" finds Lek Y through its substances. The package text joins size and unit, so 12
    // and "tabl." give "12 tabl.".
    const std::vector<Przypadek> przypadki = {
        // Kind "P" unless given; a name in use of one character is no name,
        // of two it is shown in brackets.
        {"every product of kind P", "", "",
         {"Apap|12 tabl.", "Lek X (Apapol)|10 amp.", "Lek Y|20 tabl.", "Nurofen (Ib)|24 kaps."}},
        {"product name, name in use, substances", "", "apap",
         {"Apap|12 tabl.", "Lek X (Apapol)|10 amp."}},
        {"substances alone", "", "COFFEIN", {"Lek Y|20 tabl."}},
        {"another kind", "W", "apap", {"Apap weterynaryjny|5 tabl."}},
        {"percent as typed", "", "%", {}},
    };
    TdmBazyLekow dm(*system_);
    for (const Przypadek& p : przypadki) {
        TQelOpenDataObject w;
        // An empty kind is set explicitly and has to act as "P".
        w.FieldByName("Rodzaj_produktu").SetAsString(p.rodzaj);
        w.FieldByName("Nazwa_produktu").SetAsString(p.nazwa);
        dm.WykazProdLecz(w);
        EXPECT_EQ(Produkty(dm.ProdLecz), p.produkty) << p.opis;
    }
}

TEST_F(BazyLekow, AProductWithoutGtinIsStoredWithThirteenZeros)
{
    TdmBazyLekow dm(*system_);
    TQelOpenDataObject w;
    w.FieldByName("Nazwa_produktu").SetAsString("Nurofen");
    dm.WykazProdLecz(w);
    // Stops the test unless the list holds just Nurofen, because the edit below changes whatever
    // row is current.
    ASSERT_EQ(dm.ProdLecz.RecordCount(), 1);
    // Post keeps the change in the data set and ApplyUpdates writes it out, so both run inside the
    // transaction.
    system_->RunTransaction([&] {
        dm.ProdLecz.Edit();
        dm.ProdLecz.FieldByName("EAN").SetAsString("");
        dm.ProdLecz.Post();
        dm.ProdLecz.ApplyUpdates(0);
    });
    // Read back from the table, not from the data set, to check the value that was really stored.
    EXPECT_EQ(Value("SELECT EAN FROM PRODUKTY_LECZNICZE WHERE IDPROD = '2'").AsString(), "0000000000000");
}

TEST_F(BazyLekow, GtinGivesTheProductIdentifier)
{
    TdmBazyLekow dm(*system_);
    // Blanks around the number are ignored, an unknown or empty number gives an empty identifier,
    // and a number with an apostrophe is looked up as plain text: no match and no SQL error.
    for (const auto& [gtin, id] : std::vector<std::pair<std::string, std::string>>{
             {"5902222", "2"}, {" 5903333 ", "3"}, {"5909999", ""}, {"", ""}, {"59'2222", ""}, {"5902222' OR '1'='1", ""}})
        EXPECT_EQ(dm.ProduktWgGTIN(gtin), id) << gtin;
}

// A producer with Polish letters kept as DOS 852 bytes: brought to the
// screen's letters with the DOS coding, left as stored with the other.
TEST(BazyLekowKodowanie, ProducerLettersFollowTheCoding)
{
    // Stands apart from the fixture because it needs a main database of its own, with text kept as
    // DOS 852 bytes.
    auto db = qel::test::Dos852MainDatabase();
    const std::string producent = "Zakłady Łódź";
    {
        // The rows are committed in a block of their own, so the module reads finished data
        // afterwards.
        Transaction t(db->Db());
        ExecuteSql(t, "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT, KRAJ) VALUES ('BAZYL', 'L1', ?, ?)",
                   {Variant(FromUtf8(producent, kCodePageDos852)), Variant(FromUtf8("Polska", kCodePageDos852))});
        ExecuteSql(t, "INSERT INTO BAZYL_KODY (TYP, BAZYL, NAZWA, SL_PROD) VALUES ('BAZYL', 'X1', 'Lek', 'L1')");
        t.Commit();
    }
    TdmSystem system(db->Db(), {});
    // With TextCoding::None the expected value is the stored DOS 852 bytes themselves. They differ
    // from the UTF-8 text, where each Polish letter takes two bytes instead of one, so the two
    // cases cannot pass for each other.
    for (const auto& [coding, expected] :
         {std::pair{TextCoding::Dos852, producent}, std::pair{TextCoding::None, FromUtf8(producent, kCodePageDos852)}}) {
        // The coding has to be in force while the list is opened and its fields are read, so the
        // scope is declared before the module and outlives it.
        ScopedTextCoding scope(coding);
        TdmBazyLekow dm(system);
        TQelOpenDataObject w;
        w.FieldByName("RodzajBazy").SetAsInteger(1);
        dm.WykazLekowOtworz(w);
        ASSERT_EQ(dm.WykazLekow.RecordCount(), 1);
        EXPECT_EQ(dm.WykazLekow.FieldByName("PRODUCENT").AsString(), expected);
    }
}

} // namespace
