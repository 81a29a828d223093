// The import of the NFZ dictionaries file: criteria and devices replaced,
// items of kind "N" left out, the ministry's code from the item code or the
// group, the criteria list, and a garbled, hostile or oversized file or a
// database error leaving the former dictionaries in place, inside the
// caller's transaction and outside one.
#include "dBrokerWyrMed.h"

#include "SlownikiWyrMed.h"

#include "QelErrors.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using namespace qel;

namespace {

// Drives the dictionary import against a register database and reads both tables back as one
// joined text each, so a single comparison covers content, order and number of rows. SetUp plants
// one old criterion and one old device before each test: a successful import must remove them, and
// a failed one must leave exactly them. The tests use the shared sample file or write small files
// of their own, and run the import both by itself and inside a transaction of the caller.
const std::string kPlik = std::string(QEL_TEST_DATA_DIR) + "/slowniki_wyrmed.xml";

class ImportSlownikow : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmBrokerWyrMed>(*system_);
        Exec("INSERT INTO WYR_MED_KRYTERIA (KOD, NAZWA) VALUES (99, 'Dawne')");
        Exec("INSERT INTO WYR_MED_SLOWNIK (KOD_PRZEDM, KOD_MZ, NAZWA, KRYTERIA) VALUES ('OLD', 'O.1', 'Dawny', ';99;')");
    }
    void TearDown() override { dm_.reset(); }

    // LIST joins the rows of the ordered subquery into one text such as "1=a|3=b". Over an empty
    // table it yields NULL rather than an empty text, so emptiness is better checked with
    // COUNT(*).
    std::string Kryteria()
    {
        return Value("SELECT LIST(K, '|') FROM (SELECT KOD || '=' || NAZWA AS K FROM WYR_MED_KRYTERIA ORDER BY KOD)")
            .AsString();
    }
    // Concatenating a NULL makes the whole row text NULL, and LIST skips NULLs, so without
    // COALESCE a device lacking a ministry code or a name would vanish from the result. KRYTERIA
    // stands bare because a device without criteria is expected to hold ";".
    std::string Slownik()
    {
        return Value("SELECT LIST(W, '|') FROM (SELECT KOD_PRZEDM || ',' || COALESCE(KOD_MZ, '') || ',' || "
                     "COALESCE(NAZWA, '') || ',' || KRYTERIA AS W FROM WYR_MED_SLOWNIK ORDER BY KOD_PRZEDM)")
            .AsString();
    }
    std::string Plik(const std::string& nazwa, const std::string& tresc)
    {
        const char* tmp = std::getenv("TMPDIR");
        const std::string sciezka = std::string(tmp ? tmp : "/tmp") + "/" + nazwa;
        // Binary mode keeps the bytes as given. The stream is a temporary that is flushed and
        // closed at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(sciezka, std::ios::binary) << tresc;
        return sciezka;
    }

    std::unique_ptr<TdmBrokerWyrMed> dm_;
};

// What the two readers give for the planted rows alone; both texts must change together with the
// INSERTs in SetUp.
const char* const kDawne = "99=Dawne";
const char* const kDawnySlownik = "OLD,O.1,Dawny,;99;";

TEST_F(ImportSlownikow, ReplacesBothDictionariesFromTheFile)
{
    // The sample lists its criteria as 3, 17, 1; the ascending order expected here comes from the
    // reader's ORDER BY.
    dm_->ImportSlownikow(kPlik);
    EXPECT_EQ(Kryteria(), "1=Nietrzymanie moczu|3=Stomia jelitowa|17=Wada wzroku u dziecka");
    EXPECT_EQ(Slownik(), "A.B1,Grupa A,Pas,;|"          // the group's name; the first group naming it
                         "C.D,Grupa A,Płytka,;|"        // named "c.d" by the first group
                         "P.011,P.11,Oprawki,;|"         // kind "n" is kept; leading zeros dropped
                         "P.111.01,P.111,Soczewki okularowe,;3;17;|"
                         "Q.R,,Cewnik,;|"                // in no group
                         "X,X.0,Worek stomijny,;|"
                         "Z.Z,,Pieluchomajtki,;");       // named only in a later period of its group
}

TEST_F(ImportSlownikow, TheMinistryCodeByThePrefixAndNumberRule)
{
    // The number after the first dot loses its leading zeros ("P.011" gives "P.11"), further parts
    // are dropped, and a missing number counts as 0 ("X" gives "X.0"). Where the prefix is empty
    // or the second part is no number, as in ".1" and "A.B1", the group is taken, even an empty
    // one.
    const std::vector<std::tuple<const char*, const char*, const char*>> przypadki = {
        {"P.111.01", "G", "P.111"}, {"P.011", "G", "P.11"}, {"X", "G", "X.0"},  {"A.B1", "G", "G"},
        {"A.B1", "", ""},           {".1", "G", "G"},       {"P.", "G", "P.0"}, {"12.3", "G", "12.3"},
    };
    for (const auto& [kod, grupa, oczekiwany] : przypadki)
        EXPECT_EQ(SlownikiWyrMed::KodMZ(kod, grupa), oczekiwany) << kod << " / " << grupa;
}

TEST_F(ImportSlownikow, AnEmptyCriteriaListEmptiesTheCriteria)
{
    // A well-formed message with no criteria, groups or items is a valid import, so the planted
    // rows go and nothing takes their place.
    dm_->ImportSlownikow(Plik("puste.xml", "<komunikat><slowniki/></komunikat>"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYR_MED_KRYTERIA").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYR_MED_SLOWNIK").AsInteger(), 0);
}

TEST_F(ImportSlownikow, ABadFileOrARowTheDatabaseRefusesLeavesTheFormerDictionaries)
{
    // A valid criterion and a valid item precede the 18-character code, so the failure falls on a
    // file whose earlier rows are good.
    const std::string dlugiKod = std::string("<komunikat><slowniki><kryteria_medyczne kod=\"5\" nazwa=\"k\"/>") +
                                 "</slowniki><poz_slow><dane_poz kod=\"A.1\" rodzaj=\"T\"/></poz_slow>" +
                                 "<poz_slow><dane_poz kod=\"KOD.DLUZSZY.NIZ.16\" rodzaj=\"T\"/></poz_slow></komunikat>";
    struct P {
        const char* nazwa;
        std::string tresc;
        std::string komunikat;   // the start of the message the import stops with
    };
    // The size in the "duzy.xml" message counts the tags too: 33 * 1024 * 1024 = 34603008 spaces
    // plus 11 and 12 characters of tags make 34603031.
    const std::vector<P> pliki = {
        {"zepsuty.xml", "<komunikat><slowniki>", "Niepoprawny dokument XML: Premature end of data in tag slowniki"},
        {"dtd.xml", "<?xml version=\"1.0\"?><!DOCTYPE komunikat [<!ENTITY x \"y\">]><komunikat typ=\"&x;\"/>",
         "Dokument XML zawiera deklarację DTD lub encji, której nie przyjmujemy"},
        {"inny.xml", "<slowniki><kryteria_medyczne kod=\"1\" nazwa=\"a\"/></slowniki>",
         "Plik słowników wyrobów medycznych nie jest komunikatem NFZ (element główny: \"slowniki\")"},
        {"duzy.xml", "<komunikat>" + std::string(33u * 1024u * 1024u, ' ') + "</komunikat>",
         "Dokument XML jest zbyt duży (34603031 bajtów)"},
        {"kod.xml", "<komunikat><slowniki><kryteria_medyczne kod=\"x\" nazwa=\"a\"/></slowniki></komunikat>",
         "Could not convert variant of type (UnicodeString) into type (Integer)"},
        // The second item's code does not fit its column: the first one is not kept either.
        {"dlugi.xml", dlugiKod, "arithmetic exception, numeric overflow, or string truncation"},
    };
    for (const P& p : pliki) {
        SCOPED_TRACE(p.nazwa);
        const std::string sciezka = Plik(p.nazwa, p.tresc);
        try {
            dm_->ImportSlownikow(sciezka);
            ADD_FAILURE() << "imported";
        } catch (const std::exception& e) {
            // Only the start is compared, so any detail that follows it does not matter.
            EXPECT_EQ(std::string(e.what()).substr(0, p.komunikat.size()), p.komunikat);
        }
        EXPECT_EQ(Kryteria(), kDawne);
        EXPECT_EQ(Slownik(), kDawnySlownik);
        // The same file once more inside the caller's transaction: the error has to pass out
        // through RunTransaction, not be swallowed by the import.
        EXPECT_ANY_THROW(system_->RunTransaction([&] { dm_->ImportSlownikow(sciezka); }));
        EXPECT_EQ(Kryteria(), kDawne);
        EXPECT_EQ(Slownik(), kDawnySlownik);
        std::remove(sciezka.c_str());
    }
}

TEST_F(ImportSlownikow, InsideTheCallersTransactionItGoesWithIt)
{
    // The import succeeds here and the later throw must undo it, so the import must not commit by
    // itself while an outer transaction is open.
    EXPECT_THROW(system_->RunTransaction([&] {
        dm_->ImportSlownikow(kPlik);
        throw Error("Przerwane");
    }),
                 Error);
    EXPECT_EQ(Kryteria(), kDawne);
    EXPECT_EQ(Slownik(), kDawnySlownik);
    // The same call without the throw, on the same module, shows that the rollback left it usable.
    // Seven rows are the sample's eight items less the one of kind "N".
    system_->RunTransaction([&] { dm_->ImportSlownikow(kPlik); });
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYR_MED_SLOWNIK").AsInteger(), 7);
}

} // namespace
