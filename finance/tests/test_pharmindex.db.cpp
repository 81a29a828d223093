// The Pharmindex drug base over a small PHI_ data set on a database made by
// the updater's scripts: the dictionaries of active rows, the three ways of
// opening the drug list, every derived description of a package, the
// reimbursed indications, and the text helpers.
#include "QelClientDataSet.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dPharmindex.h"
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

// Each test gets its own embedded database, filled by Fixture(), and a TdmPharmindex that has read
// its dictionaries from it. The data is two drugs: 10 (Apap) with packages 1001, 1002 and 1004,
// and 20 (Fluor) with package 1003. The tests open WykazLekow through one of the
// WykazLekowOtworz() forms and read the result from that data set, so a new row here can change
// the expected lists of several tests.
class Pharmindex : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        // The rows must be committed before OdczytSlownikow() is called below, since that call is
        // what fills the dictionaries the tests compare.
        Fixture();
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        dm_ = std::make_unique<TdmPharmindex>(*system_);
        dm_->OdczytSlownikow();
    }
    void TearDown() override
    {
        // dm_ was built on *system_, and system_ on the database, so they are released in the
        // opposite order; db_ goes last, with the fixture object.
        dm_.reset();
        system_.reset();
    }
    // Runs one statement in its own transaction and commits it, so that its rows are visible to
    // transactions opened later. The params fill the question marks of the statement in order.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Puts in the dictionary rows first and the packages last. Some links are left open and
    // expected results depend on them: drug 20 names producer 60, which has no PHI_COMPANYLIST
    // row, and prescription type 0 has no PHI_PRESCRIPTIONS row.
    void Fixture()
    {
        // The rows marked inactive (payment type 9, prescription type 2, ATC code X99, substance 3
        // and the market row of 1003) are there to be left out by the dictionaries and
        // descriptions. Drug 20 carries two ATC codes in one field, A01AA01 and X00 parted by CR
        // and LF, and X00 has no PHI_ATC row.
        for (const char* sql : {
                 "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
                 "(0, '100%', 'Odpłatność 100%', 'active')",
                 "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
                 "(1, 'B', 'Bezpłatnie', 'active')",
                 "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
                 "(3, '30%', 'Odpłatność 30%', 'active')",
                 "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
                 "(9, 'X', 'Wycofana', 'inactive')",
                 "INSERT INTO PHI_PRESCRIPTIONS (PRESCRIPTIONTYPEID, PRESCRIPTIONTYPE, PRESCRIPTIONTYPEDESC, STATUS) "
                 "VALUES (1, 'Rp', 'Recepta zwykła', 'active')",
                 "INSERT INTO PHI_PRESCRIPTIONS (PRESCRIPTIONTYPEID, PRESCRIPTIONTYPE, PRESCRIPTIONTYPEDESC, STATUS) "
                 "VALUES (2, 'Rpw', 'Recepta wycofana', 'inactive')",
                 "INSERT INTO PHI_DISEASES (DISEASEID, DISEASE, DISEASEDESC, DISEASETYPE, STATUS) VALUES "
                 "(74, 'Wskazania rejestracyjne', 'Pełne &lt;b&gt;wskazania&lt;/b&gt;', 1, 'active')",
                 "INSERT INTO PHI_DISEASES (DISEASEID, DISEASE, DISEASEDESC, DISEASETYPE, STATUS) VALUES "
                 "(100, 'Nadciśnienie', 'Leczenie nadciśnienia', 2, 'active')",
                 "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
                 "('A', 'Przewód pokarmowy', '1', '', 'active')",
                 "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
                 "('A01', 'Preparaty stomatologiczne', '2', 'A', 'active')",
                 "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
                 "('A01AA01', 'Fluorek sodu', '3', 'A01', 'active')",
                 "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
                 "('N02BE01', 'Paracetamol', '3', '', 'active')",
                 "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES "
                 "('X99', 'Wycofany', '1', '', 'inactive')",
                 "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (1, 'PARACETAMOLUM', 'active')",
                 "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (2, 'COFFEINUM', 'active')",
                 "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (3, 'DAWNIEJUM', 'inactive')",
                 "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (4, 'NATRII FLUORIDUM', 'active')",
                 "INSERT INTO PHI_COMPANYLIST (DRUGPRODID, DRUGPRODNAME, COMPANYNAME, COMPANYSTREET, COMPANYZIP, "
                 "COMPANYCITY, COMPANYTEL, COMPANYFAX, COMPANYEMAIL, COMPANYWWW, STATUS) VALUES (50, 'Polfarma', "
                 "'Polfarma S.A.', 'ul. Lipowa 5', '00-950', 'Warszawa', '22 111 11 11', '22 111 11 12', "
                 "'biuro@polfarma.example', 'www.polfarma.example', 'active')",
                 "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGATC, DRUGDESCINDICATION, "
                 "DRUGDESCACTIVITY, STATUS) VALUES (10, 'Apap', 50, 'N02BE01', 'Bóle różnego pochodzenia', "
                 "'&lt;b&gt;Działa&lt;/b&gt; przeciwbólowo', 'active')",
                 "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGATC, STATUS) VALUES "
                 "(20, 'Fluor', 60, 'A01AA01' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'X00', 'active')",
                 "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (10, 1)",
                 "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (10, 2)",
                 "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (10, 3)",
                 "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (20, 4)",
                 "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (10, 'N02BE01')",
                 "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (20, 'A01AA01')",
                 "INSERT INTO PHI_PREGNANCYCATEGORY (PREGNANCYCATEGORYID, PREGNANCYCATEGORYCODE, "
                 "PREGNANCYCATEGORYNOTES, RANKING, STATUS) VALUES (1, 'A', 'Bezpieczny', '1', 'active')",
                 "INSERT INTO PHI_PREGNANCYCATEGORY (PREGNANCYCATEGORYID, PREGNANCYCATEGORYCODE, "
                 "PREGNANCYCATEGORYNOTES, RANKING, STATUS) VALUES (2, 'C', 'Ostrożnie', '3', 'active')",
                 "INSERT INTO PHI_DRIVINGCATEGORY (DRIVINGCATEGORYID, DRIVINGCATEGORYNAME) VALUES (0, 'Brak wpływu')",
                 "INSERT INTO PHI_MARKETSTATUS (MARKETSTATUSID, MARKETSTATUSDESCSHORT, MARKETSTATUSDESCRIPTION, "
                 "STATUS) VALUES (1, 'D', 'Dostępny w obrocie', 'active')",
                 "INSERT INTO PHI_PACKAGESAFETY (PACKAGEID, PREGNANCYID, TRIMESTER1ID, TRIMESTER2ID, TRIMESTER3ID, "
                 "LACTATIONID, DRIVINGID) VALUES (1001, 1, 1, 2, 2, 2, 0)",
                 "INSERT INTO PHI_DRUGFORMMARKETSTATUS (PACKAGEID, MARKETSTATUSID, STATUS) VALUES (1001, 1, 'active')",
                 "INSERT INTO PHI_DRUGFORMMARKETSTATUS (PACKAGEID, MARKETSTATUSID, STATUS) VALUES (1003, 1, "
                 "'inactive')",
             })
            Exec(sql);
        // Eighteen values are bound; SORTPACKAGE is fixed at 1 and PRICE at 9.99, so of the two
        // sort columns only SORTFORM differs between the packages of a drug.
        const char* pakiet = "INSERT INTO PHI_DRUGFORMS (PACKAGEID, DRUGID, SORTFORM, SORTPACKAGE, DRUGSHORTNAME, "
                             "DRUGFULLNAME, DRUGFORM, DRUGDOSAGE, DRUGPACKAGE, PRESCRIPTIONTYPEID, ISREIMBURSED, "
                             "ISNARCPSYCH, SENIOR, CIAZA, PAYMENTDISEASE, STATUS, EQUIVALENTGROUPID, DDDDOSE, DDDUNIT, "
                             "PRICE) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 9.99)";
        // The arguments stand in the order of the columns of pakiet, and the Variant list below
        // must keep that order, because the question marks are bound by position.
        auto add = [&](int id, int drug, int sort, const char* shortName, const char* fullName, const char* form,
                       const char* dose, const char* package, int presc, int reimb, int narc, const char* senior,
                       const char* ciaza, const char* payment, const char* status, int equiv, const char* ddd,
                       const char* unit) {
            Exec(pakiet, {Variant(id), Variant(drug), Variant(sort), Variant(shortName), Variant(fullName),
                          Variant(form), Variant(dose), Variant(package), Variant(presc), Variant(reimb),
                          Variant(narc), Variant(senior), Variant(ciaza), Variant(payment), Variant(status),
                          Variant(equiv), Variant(ddd), Variant(unit)});
        };
        // No prescription type, no flags and no payment lines; its "3" and "g" are what gives "3
        // g" in DopDawkaDob.
        add(1001, 10, 1, "Apap", "Apap<sup>&#174;</sup> Extra", "tabl.", "500 mg", "10 szt.", 0, 0, 0, "N", "N", "",
            "active", 7, "3", "g");
        // PAYMENTDISEASE holds one payment per line, as payment type, indication, price,
        // indication type and age. The three lines cover a price with a comma, a zero price with a
        // point, and a line with no number in it.
        add(1002, 10, 2, "Apap", "Apap <sub>forte</sub>", "tabl. powl.", "1 g", "20 szt.", 1, 1, 0, "N", "N",
            "3;100;12,50;2;0\n1;74;0.00;1;1\nabc;x;y;z;w", "active", 7, "", "");
        // All three flags NAR, S and C come from this row; its dosage is "-" and its equivalence
        // group is 0.
        add(1003, 20, 1, "Fluor", "Fluorek &amp; sód", "żel", "-", "1 tuba", 1, 0, 1, "T", "T", "", "active", 0,
            "1", "mg");
        // The inactive package: a search with the status "active" leaves it out, while the list of
        // group 7 still shows it.
        add(1004, 10, 3, "Apap", "Apap dawny", "tabl.", "250 mg", "6 szt.", 0, 0, 0, "N", "N", "", "inactive", 7, "",
            "");
    }

    // Reads the package keys of the open list in its own order, so a test that compares them also
    // checks the sorting. A closed list gives the single text "(zamknięty)", which keeps it apart
    // from an open list without rows. The loop moves the cursor of WykazLekow to the end.
    std::vector<std::string> Pakiety()
    {
        std::vector<std::string> out;
        TQelClientDataSet& w = dm_->WykazLekow;
        if (!w.Active())
            return {"(zamknięty)"};
        for (w.First(); !w.Eof(); w.Next())
            out.push_back(w.FieldByName("PACKAGEID").AsString());
        return out;
    }

    // Declared from the database upwards: members are destroyed in reverse order, so the objects
    // that use the database go before it.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<TdmPharmindex> dm_;
};

// Compares each list as key=value lines, in order. Payment type 9, prescription type 2 and ATC
// code X99 are inactive and must be missing.
TEST_F(Pharmindex, DictionariesHoldActiveRowsOnly)
{
    EXPECT_EQ(dm_->RefundacjaSkrot.Lines(), (std::vector<std::string>{"0=100%", "1=B", "3=30%"}));
    EXPECT_EQ(dm_->RefundacjaPelna.Lines(),
              (std::vector<std::string>{"0=Odpłatność 100%", "1=Bezpłatnie", "3=Odpłatność 30%"}));
    EXPECT_EQ(dm_->TypyRecept.Lines(), (std::vector<std::string>{"1=Recepta zwykła"}));
    // The indication's key leads to its type here and to its name in WskazaniaOpis; the type is in
    // turn the key into WskazaniaTypuOpis.
    EXPECT_EQ(dm_->WskazaniaTyp.Lines(), (std::vector<std::string>{"74=1", "100=2"}));
    EXPECT_EQ(dm_->WskazaniaOpis.Lines(), (std::vector<std::string>{"74=Wskazania rejestracyjne", "100=Nadciśnienie"}));
    // Types 0, 2 and 3 have texts although no row put in by Fixture() carries them.
    EXPECT_EQ(dm_->WskazaniaTypuOpis.Lines(),
              (std::vector<std::string>{"0=Wskazanie nieaktywne", "1=Wskazania rejestracyjne",
                                        "2=Zakres wskazań objętych refundacją", "3=Wskazania pozarejestracyjne"}));
    EXPECT_EQ(dm_->CiazaKody.Lines(), (std::vector<std::string>{"1=A", "2=C"}));
    // CiazaRanking maps the category key to RANKING, not to the code: category 2 has the code C
    // and the ranking 3.
    EXPECT_EQ(dm_->CiazaRanking.Lines(), (std::vector<std::string>{"1=1", "2=3"}));
    EXPECT_EQ(dm_->Pojazdy.Lines(), (std::vector<std::string>{"0=Brak wpływu"}));
    EXPECT_EQ(dm_->Dostepnosc.Lines(), (std::vector<std::string>{"1=Dostępny w obrocie"}));
    std::vector<std::string> kody;
    for (const auto& k : dm_->KodyATC())
        kody.push_back(k.Code + "=" + k.Name + "/" + k.Level);
    EXPECT_EQ(kody, (std::vector<std::string>{"A=Przewód pokarmowy/1", "A01=Preparaty stomatologiczne/2",
                                              "A01AA01=Fluorek sodu/3", "N02BE01=Paracetamol/3"}));
    // Read again, the lists do not grow.
    dm_->OdczytSlownikow();
    // Three lines as before; a second read that only added to the list would give six.
    EXPECT_EQ(dm_->RefundacjaSkrot.Lines().size(), 3u);
}

// The type of the argument picks the way of opening: a string is a package key, a 64-bit integer
// an equivalence group, a data object a set of search conditions.
TEST_F(Pharmindex, ListOpensByPackageByEquivalenceGroupOrNotAtAll)
{
    dm_->WykazLekowOtworz(std::string("1002"));
    EXPECT_EQ(Pakiety(), (std::vector<std::string>{"1002"}));
    EXPECT_EQ(dm_->WykazLekow.RecNo(), 1);
    // The package's drug is loaded with it.
    ASSERT_TRUE(dm_->PHI_Drugs.Active());
    EXPECT_EQ(dm_->PHI_Drugs.FieldByName("DRUGID").AsInteger(), 10);
    // Text that is not a number still opens the list, only without rows; Pakiety() would give
    // "(zamknięty)" if it were closed.
    dm_->WykazLekowOtworz(std::string("nie-liczba"));
    EXPECT_EQ(Pakiety(), (std::vector<std::string>{}));
    // 1004 is inactive and is in the list all the same: the group form does not filter by status.
    dm_->WykazLekowOtworz(std::int64_t{7});
    EXPECT_EQ(Pakiety(), (std::vector<std::string>{"1001", "1002", "1004"}));
    // Nothing here amounts to a condition: the name is empty, two spaces in the ATC field count as
    // empty, and Refundowane set to false asks for nothing. Such a search closes the list left
    // open above, and the drug's data with it, instead of listing every package.
    TQelOpenDataObject puste;
    puste.FieldByName("Nazwa_produktu").SetAsString("");
    puste.FieldByName("ATC_produktu").SetAsString("  ");
    puste.FieldByName("Refundowane").SetAsBoolean(false);
    dm_->WykazLekowOtworz(puste);
    EXPECT_FALSE(dm_->WykazLekow.Active());
    EXPECT_FALSE(dm_->PHI_Drugs.Active());
}

// Each case fills the search object and compares the packages found. Conditions that are set must
// hold together: "apap" with the ATC code "A" finds nothing, because the drug of that name has the
// code N02BE01.
TEST_F(Pharmindex, SearchJoinsTheConditionsThatAreSet)
{
    struct Przypadek {
        const char* nazwa;
        // 0 looks in package names, 1 in substance names and 2 in either: "fluoridum" finds 1003
        // in mode 2 through its substance NATRII FLUORIDUM.
        int tryb;
        // Matched as the beginning of the code, in upper or lower case, so "a01" finds A01AA01 and
        // "N" finds N02BE01.
        const char* atc;
        // False leaves the condition out, it does not ask for the opposite: "apap" with all three
        // false finds 1002 although it is reimbursed.
        bool refundowane, senior, ciaza;
        std::vector<std::string> pakiety;
    };
    const Przypadek tabela[] = {
        {"apap", 0, "", false, false, false, {"1001", "1002"}},
        // Mode 1 ignores the package names: by substance only.
        {"apap", 1, "", false, false, false, {}},
        {"paracet", 1, "", false, false, false, {"1001", "1002"}},
        {"paracet", 0, "", false, false, false, {}},
        // An inactive substance finds nothing.
        {"dawniej", 1, "", false, false, false, {}},
        {"fluor", 2, "", false, false, false, {"1003"}},
        {"fluoridum", 2, "", false, false, false, {"1003"}},
        {"", 0, "a01", false, false, false, {"1003"}},
        {"", 0, "N", true, false, false, {"1002"}},
        {"", 0, "", false, true, false, {"1003"}},
        {"", 0, "", false, false, true, {"1003"}},
        {"apap", 2, "A", false, false, false, {}},
        // Polish letters in either case.
        {"SÓD", 0, "", false, false, false, {"1003"}},
        {"sód", 0, "", false, false, false, {"1003"}},
        // A quote in the text is only text.
        {"ap'ap", 0, "", false, false, false, {}},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(std::string(p.nazwa) + "/" + std::to_string(p.tryb) + "/" + p.atc);
        // A new object for each case, so no condition is carried over from the one before.
        TQelOpenDataObject w;
        // This is what keeps 1004 out of the "apap" results.
        w.FieldByName("Status_produktu").SetAsString("active");
        w.FieldByName("Nazwa_produktu").SetAsString(p.nazwa);
        w.FieldByName("TrybSzukania").SetAsInteger(p.tryb);
        w.FieldByName("ATC_produktu").SetAsString(p.atc);
        w.FieldByName("Refundowane").SetAsBoolean(p.refundowane);
        w.FieldByName("DlaSeniora").SetAsBoolean(p.senior);
        w.FieldByName("Ciaza").SetAsBoolean(p.ciaza);
        dm_->WykazLekowOtworz(w);
        EXPECT_EQ(Pakiety(), p.pakiety);
    }
}

// Each case opens the list at one package and reads one field of its row, so the cases do not
// depend on each other's order.
TEST_F(Pharmindex, EveryDescriptionOfAPackage)
{
    struct Przypadek {
        const char* pakiet;
        const char* pole;
        std::string wartosc;
    };
    // Skladniki lists key=name sorted by name, without the inactive substance 3. OpisATC takes the
    // codes of the field one by one and gives the names from the top parent down: A01AA01 has the
    // parent A01, and that has A, so three names follow the arrow; X00 is unknown and has none.
    // WskaznikiRazem joins the flags that are set with a comma and is empty when none is, while a
    // single flag that is not set reads as one space. DopDawkaDob puts a space between dose and
    // unit, so two empty parts leave just that space.
    const Przypadek tabela[] = {
        {"1001", "OpisTypuRecepty", "Produkt dostępny bez recepty"},
        {"1002", "OpisTypuRecepty", "Recepta zwykła"},
        {"1001", "Skladniki", "2=COFFEINUM\n1=PARACETAMOLUM"},
        {"1003", "Skladniki", "4=NATRII FLUORIDUM"},
        {"1001", "COMPANYNAME", "Polfarma S.A."},
        {"1001", "DrugProdName", "Polfarma"},
        {"1001", "COMPANYWWW", "www.polfarma.example"},
        {"1003", "COMPANYNAME", ""},
        {"1001", "OpisATC", "N02BE01 --> Paracetamol"},
        {"1003", "OpisATC",
         "A01AA01 --> Przewód pokarmowy; Preparaty stomatologiczne; Fluorek sodu\n\nX00 -->"},
        {"1001", "WskaznikiRazem", ""},
        {"1002", "WskaznikiRazem", "REF"},
        {"1002", "WskaznikRefundacji", "REF"},
        {"1002", "WskaznikSeniora", " "},
        {"1003", "WskaznikiRazem", "NAR, S, C"},
        {"1003", "WskaznikNarkotyku", "NAR"},
        {"1001", "OpisNarkotyku", "Lek nie znajduje się na liście leków narkotycznych lub psychotropowych"},
        {"1003", "OpisNarkotyku", "Lek ZNAJDUJE SIĘ na liście leków narkotycznych lub psychotropowych"},
        {"1001", "DopDawkaDob", "3 g"},
        {"1002", "DopDawkaDob", " "},
        {"1001", "OpisPojazdu", "Brak wpływu"},
        {"1001", "OpisCiazy", "Bezpieczny"},
        {"1001", "OpisTrymestr1", "Bezpieczny"},
        {"1001", "OpisTrymestr3", "Ostrożnie"},
        {"1001", "OpisLaktacji", "Ostrożnie"},
        // No safety row, no active market row: empty descriptions.
        {"1002", "OpisCiazy", ""},
        {"1002", "OpisPojazdu", ""},
        {"1001", "OpisDostepnosci", "Dostępny w obrocie"},
        {"1003", "OpisDostepnosci", ""},
        {"1001", "DRUGFULLNAME_txt", "Apap Extra"},
        {"1002", "DRUGFULLNAME_txt", "Apap forte"},
        {"1003", "DRUGFULLNAME_txt", "Fluorek & sód"},
        {"1001", "OpisProduktu", "Apap Extra, postać : tabl., dawka : 500 mg, opakowanie : 10 szt."},
        {"1001", "DoReceptyNazwa", "Apap Extra, tabl."},
        {"1001", "DoReceptyOpis", "Apap Extra, tabl., 500 mg"},
        // A dosage of "-" is left out.
        {"1003", "DoReceptyNazwa", "Fluorek & sód, żel"},
        {"1003", "DoReceptyOpis", "Fluorek & sód, żel"},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(std::string(p.pakiet) + " " + p.pole);
        dm_->WykazLekowOtworz(std::string(p.pakiet));
        // The field below is read from the current row, so without exactly one row the comparison
        // would mean nothing and the test stops.
        ASSERT_EQ(dm_->WykazLekow.RecordCount(), 1);
        EXPECT_EQ(dm_->WykazLekow.FieldByName(p.pole).AsString(), p.wartosc);
    }
    // In a list of several packages each row has its own.
    dm_->WykazLekowOtworz(std::int64_t{7});
    // The description belongs to the row the cursor is on: 1002 in the middle has prescription
    // type 1, its neighbours 1001 and 1004 have 0.
    std::vector<std::string> razem;
    for (dm_->WykazLekow.First(); !dm_->WykazLekow.Eof(); dm_->WykazLekow.Next())
        razem.push_back(dm_->WykazLekow.FieldByName("OpisTypuRecepty").AsString());
    EXPECT_EQ(razem, (std::vector<std::string>{"Produkt dostępny bez recepty", "Recepta zwykła",
                                               "Produkt dostępny bez recepty"}));
}

// RefundacjaPakietu() works on the package WykazLekow is open at, so the list is opened first. It
// gives one row for each line of PAYMENTDISEASE, with the texts that belong to its keys.
TEST_F(Pharmindex, ReimbursedIndicationsOfAPackage)
{
    dm_->WykazLekowOtworz(std::string("1001"));
    EXPECT_TRUE(dm_->RefundacjaPakietu().empty());
    dm_->WykazLekowOtworz(std::string("1002"));
    const auto rows = dm_->RefundacjaPakietu();
    // The rows are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 3u);
    // Joins ten fields into one text, so that a single comparison covers the row. std::to_string
    // writes a double with six decimals, which is why the price 12,50 appears as 12.500000.
    auto opis = [](const WierszRefundacji& w) {
        return std::to_string(w.PaymentTypeId) + "|" + w.KodOdplatnosci + "|" + w.OpisOdplatnosci + "|" +
               std::to_string(w.DiseaseId) + "|" + w.Disease + "|" + w.DiseaseDesc + "|" +
               std::to_string(w.DiseaseType) + "|" + w.DiseaseTypeOpis + "|" + std::to_string(w.CenaPac) + "|" +
               std::to_string(w.Age);
    };
    // From "3;100;12,50;2;0": payment type 3 gives 30%, indication 100 its name and description,
    // and indication type 2 the text about the reimbursed range.
    EXPECT_EQ(opis(rows[0]), "3|30%|Odpłatność 30%|100|Nadciśnienie|Leczenie nadciśnienia|2|"
                             "Zakres wskazań objętych refundacją|12.500000|0");
    // Indication 74: its description, an empty line and the drug's registered indications.
    EXPECT_EQ(opis(rows[1]), "1|B|Bezpłatnie|74|Wskazania rejestracyjne|Pełne <b>wskazania</b>\n\n"
                             "Bóle różnego pochodzenia|1|Wskazania rejestracyjne|0.000000|1");
    // Parts that are not numbers count as 0.
    EXPECT_EQ(opis(rows[2]), "0|100%|Odpłatność 100%|0|||0|Wskazanie nieaktywne|0.000000|0");

    // The data set comes in with no fields defined, so WypelnijRefundacje() has to set up its
    // structure as well as its rows.
    TQelClientDataSet refundacja;
    TdmPharmindex::WypelnijRefundacje(refundacja, rows);
    EXPECT_EQ(refundacja.RecordCount(), 3);
    // The fill ends on the first record and leaves no pending changes, so the rows count as loaded
    // data, not as edits.
    EXPECT_EQ(refundacja.RecNo(), 1);
    EXPECT_EQ(refundacja.ChangeCount(), 0);
    EXPECT_EQ(refundacja.FieldByName("KodOdplatnosci").AsString(), "30%");
    // A second fill replaces the rows of the first; an empty list leaves the data set without
    // records.
    TdmPharmindex::WypelnijRefundacje(refundacja, {});
    EXPECT_EQ(refundacja.RecordCount(), 0);
}

// The line is split at semicolons; parts that are missing or are not numbers become 0, so a short
// or unreadable line gives a result and not an error.
TEST(PharmindexTeksty, PaymentLineParts)
{
    struct Przypadek {
        const char* linia;
        std::int64_t typ, wskazanie, rodzaj, wiek;
        double cena;
    };
    // The expected price stands last here, though it is the third part of the line. In the line
    // with a surplus part the first four values are read as usual, but the age comes out as 0
    // although the fifth part is 1.
    const Przypadek tabela[] = {
        {"3;100;12,50;2;0", 3, 100, 2, 0, 12.5},
        {"1;74;3.20;1;1", 1, 74, 1, 1, 3.2},
        {"abc;x;y;z;w", 0, 0, 0, 0, 0},
        {"2;5", 2, 5, 0, 0, 0},
        {"4;6;1,5;3;1;nadmiar", 4, 6, 3, 0, 1.5},
        {"", 0, 0, 0, 0, 0},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.linia);
        const CzesciRefundacji c = RozbierzLinieRefundacji(p.linia);
        EXPECT_EQ(c.PaymentTypeId, p.typ);
        EXPECT_EQ(c.DiseaseId, p.wskazanie);
        EXPECT_EQ(c.DiseaseType, p.rodzaj);
        EXPECT_EQ(c.Age, p.wiek);
        EXPECT_DOUBLE_EQ(c.CenaPac, p.cena);
    }
}

TEST(PharmindexTeksty, PaymentTypesToPaymentLevels)
{
    // Types 0 to 4 have a level of their own; for 5 and -1 the second argument comes back
    // unchanged.
    const std::pair<int, const char*> tabela[] = {{0, "100"}, {1, "B"}, {2, "R"}, {3, "30"}, {4, "50"},
                                                  {5, "bez zmian"}, {-1, "bez zmian"}};
    for (const auto& [typ, poziom] : tabela)
        EXPECT_EQ(PoziomOdplatnosci(typ, "bez zmian"), poziom) << typ;
}

TEST(PharmindexTeksty, MarkupTakenOut)
{
    const std::pair<const char*, const char*> tabela[] = {
        {"Apap<sup>&#174;</sup>", "Apap"},
        {"Lek<sup>&copy;</sup> X", "Lek X"},
        {"H<sub>2</sub>O", "H2O"},
        {"<B>Gruby</B> tekst", "BGrubyB tekst"},
        {"a &lt; b &amp; c", "a  b & c"},
        {"Żółć <SUP>1</SUP>", "Żółć 1"},
        {"", ""},
    };
    for (const auto& [tekst, oczekiwany] : tabela)
        EXPECT_EQ(TekstBezZnacznikow(tekst), oczekiwany) << tekst;
}

TEST(PharmindexTeksty, SectionPageAndAtcKeys)
{
    // The section text comes in with its tags escaped; on the page they have become real tags
    // inside one paragraph.
    EXPECT_EQ(StronaOpisuHTML("&lt;b&gt;Działa&lt;/b&gt;", 2),
              "<html><head><meta charset=\"utf-8\"><style>body { background-color: #F2F2F2; color: #000000; "
              "font-family: Verdana,Times New Roman, Arial, Helvetica; font-size: 13px; }</style></head>"
              "<body><p><b>Działa</b></p></body></html>");
    struct Klucze {
        const char* kod;
        const char *k1, *k2, *k3;
    };
    // The code is cut into 1, 2 and up to 6 characters, and the keys it is too short for are
    // empty. N02BE01XYZ gives N, 02 and BE01XY; the last letter is dropped.
    for (const Klucze& k : {Klucze{"A", "A", "", ""}, Klucze{"A01", "A", "01", ""},
                            Klucze{"A01AA01", "A", "01", "AA01"}, Klucze{"N02BE01XYZ", "N", "02", "BE01XY"}}) {
        const KluczeATC out = KluczeKoduATC(k.kod);
        EXPECT_EQ(out.Key1 + "|" + out.Key2 + "|" + out.Key3, std::string(k.k1) + "|" + k.k2 + "|" + k.k3) << k.kod;
    }
}

} // namespace
