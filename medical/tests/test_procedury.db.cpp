// The procedures dictionary on a database made by the updater's scripts:
// the checks before save and delete, the unique symbol and ICD-9 code, the
// look-up list and the procedures of units.
#include "dProcedury.h"
#include "ImportICD9.h"

#include "QelErrors.h"
#include "QelOpenData.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <tuple>

using namespace qel;

namespace {

// The fixture builds the data module on the database that the base class opens. The tests fill
// PROCEDURY through the module's own calls or by plain SQL, run one operation, then compare the
// table, the data set state or the error text. Messages are compared whole, so a changed wording
// fails here. The row counts assume that a test begins with no procedures.
class Procedury : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line dereferences system_.
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmProcedury>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // Saves one procedure by the same steps as a real entry: clear, append, fill, save. A refusal
    // by ProceduryZapisz leaves as an exception, so a caller that gets a key back knows the row
    // was accepted.
    std::int64_t Add(const std::string& nazwa, const std::string& symbol, const std::string& mkpm,
                     const std::string& typ = "Z")
    {
        dm_->ProceduryWyczysc();
        dm_->ProceduryAppend();
        auto& p = dm_->Procedury;
        p.FieldByName("NAZWA").SetAsString(nazwa);
        p.FieldByName("SYMBOL").SetAsString(symbol);
        p.FieldByName("MKPM").SetAsString(mkpm);
        p.FieldByName("TYP").SetAsString(typ);
        // The key exists as soon as the record is appended, so it can be read before the save.
        const std::int64_t klucz = p.FieldByName("KLUCZ").AsInteger();
        dm_->ProceduryZapisz();
        return klucz;
    }
    // Asks the database and not the open data set, so it shows what was really stored. The
    // condition is pasted into the statement as it stands: text values must bring their own SQL
    // quotes.
    std::int64_t Count(const std::string& where = "1 = 1")
    {
        return Value("SELECT COUNT(*) FROM PROCEDURY WHERE " + where).AsInteger();
    }
    // Reads the look-up list from its first row to its end, keeping the order, so a comparison
    // checks sorting as well as content. Afterwards the list stands at its end, not on a record.
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        auto& w = dm_->WykazProcedur;
        for (w.First(); !w.Eof(); w.Next())
            out.push_back(w.FieldByName("NAZWA").AsString());
        return out;
    }
    std::unique_ptr<TdmProcedury> dm_;
};

struct PostCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    const char* nazwa;
    const char* symbol;
    const char* mkpm;
    const char* typ;
    const char* message;   // empty: accepted
};

class ProceduryPost : public Procedury, public ::testing::WithParamInterface<PostCase> {};

// One record is stored beforehand so that the duplicate cases have something to clash with. An
// accepted case leaves two rows. A refused one leaves the single row and the new record still in
// insert state, so the user can correct it without typing it again.
TEST_P(ProceduryPost, RefusesWithItsMessageAndStaysInEdit)
{
    Add("Istniejąca", "SYM1", "99.01");
    const PostCase& c = GetParam();
    dm_->ProceduryWyczysc();
    dm_->ProceduryAppend();
    auto& p = dm_->Procedury;
    p.FieldByName("NAZWA").SetAsString(c.nazwa);
    p.FieldByName("SYMBOL").SetAsString(c.symbol);
    p.FieldByName("MKPM").SetAsString(c.mkpm);
    p.FieldByName("TYP").SetAsString(c.typ);
    if (std::string(c.message).empty()) {
        dm_->ProceduryZapisz();
        EXPECT_EQ(Count(), 2);
        return;
    }
    try {
        dm_->ProceduryZapisz();
        // FAIL returns from the test body and throws nothing, so the handler below cannot swallow
        // it.
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(p.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Count(), 1);
}

// Blanks count as empty, and a symbol or a code alone is enough. Duplicates are found after
// trimming: " SYM1 " clashes with SYM1 and is reported without its blanks. For type L a given code
// needs exactly three characters after the first point or blank, counted up to the next point if
// there is one. So C55.K01 passes with K01, C55.K012 fails with four, C55. fails with none, and
// C55.K01.2345 passes because only K01 is counted. With type Z the same C55.K012 is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProceduryPost,
    ::testing::Values(
        PostCase{"NoName", "  ", "S2", "", "Z", "Brak nazwy procedury"},
        PostCase{"NoSymbolNorCode", "Nowa", " ", " ", "Z", "Brak symbolu/kodu procedury"},
        PostCase{"SymbolOnly", "Nowa", "S2", "", "Z", ""},
        PostCase{"CodeOnly", "Nowa", "", "99.02", "Z", ""},
        PostCase{"SymbolTaken", "Nowa", " SYM1 ", "", "Z", "Istnieje już symbol : SYM1"},
        PostCase{"CodeTaken", "Nowa", "S2", "99.01 ", "Z", "Istnieje już kod ICD-9 : 99.01"},
        PostCase{"LabFourAfterPoint", "Lab", "", "C55.K012", "L",
                 "Brak lub błędny kod próbki w kodzie procedury laboratorium"},
        PostCase{"LabEndsWithPoint", "Lab", "", "C55.", "L",
                 "Brak lub błędny kod próbki w kodzie procedury laboratorium"},
        PostCase{"LabThreeAfterPoint", "Lab", "", "C55.K01", "L", ""},
        PostCase{"LabThreeAfterBlank", "Lab", "", "C55 K01", "L", ""},
        PostCase{"LabTwoPointsRunBetween", "Lab", "", "C55.K01.2345", "L", ""},
        PostCase{"LabSymbolOnly", "Lab", "LAB", "", "L", ""},
        PostCase{"FourAfterPointNotLab", "Zabieg", "", "C55.K012", "Z", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Saves a record again with its symbol W1 unchanged: the duplicate check must leave out the
// record's own key, or no procedure could ever be edited.
TEST_F(Procedury, OwnSymbolAndCodeAreNotDuplicatesAndEmptyCodesStayNull)
{
    const std::int64_t klucz = Add("Wizyta", "W1", "");
    Add("Porada", "W2", "");
    dm_->ProceduryOtworz(klucz);
    dm_->Procedury.Edit();
    dm_->Procedury.FieldByName("NAZWA").SetAsString("Wizyta kontrolna");
    // Zero stands for no parent and has to reach the table as NULL. The other record never sets
    // the field, hence two NULLs below.
    dm_->Procedury.FieldByName("NADRZEDNA").SetAsInteger(0);
    dm_->ProceduryZapisz();
    EXPECT_EQ(Value("SELECT NAZWA FROM PROCEDURY WHERE KLUCZ = ?", {Variant(klucz)}).AsString(), "Wizyta kontrolna");
    // Two procedures without an ICD-9 code: empty is no code.
    EXPECT_EQ(Count("MKPM IS NULL"), 2);
    EXPECT_EQ(Count("NADRZEDNA IS NULL"), 2);
}

TEST_F(Procedury, UniqueKeysBackTheChecksWhenTheyAreSkipped)
{
    Add("Pierwsza", "SYM", "11.1");
    // During an import the checks are off; the database still refuses the
    // same trimmed symbol or code (as when two workstations save at once).
    dm_->WczasieImportu = true;
    // Each pass clashes on one value only: the first on the symbol with a free code, the second on
    // the code with a free symbol. This shows that the message names the key that was really
    // violated.
    for (const auto& [symbol, mkpm, message] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {" SYM", "22.2", "Istnieje już symbol : SYM"}, {"INNY", "11.1 ", "Istnieje już kod ICD-9 : 11.1"}}) {
        dm_->ProceduryWyczysc();
        dm_->ProceduryAppend();
        dm_->Procedury.FieldByName("NAZWA").SetAsString("Druga");
        dm_->Procedury.FieldByName("SYMBOL").SetAsString(symbol);
        dm_->Procedury.FieldByName("MKPM").SetAsString(mkpm);
        // With trimming off the blanks in " SYM" and "11.1 " stay in the record, so the refusal
        // has to come from keys that compare trimmed values.
        dm_->Procedury.DisableStringTrim = true;
        try {
            dm_->ProceduryZapisz();
            FAIL() << "saved " << symbol;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // Either editing state will do here; what matters is that the failed save did not close
        // the record or drop the entered values.
        EXPECT_TRUE(dm_->Procedury.State() == TDataSetState::dsInsert ||
                    dm_->Procedury.State() == TDataSetState::dsEdit);
        // Mended, the same record is saved.
        dm_->Procedury.FieldByName("SYMBOL").SetAsString("NOWY" + mkpm);
        // Emptying the code removes the clash of the second pass. Both mended records end up
        // without a code, which the unique key allows.
        dm_->Procedury.FieldByName("MKPM").SetAsString("");
        dm_->ProceduryZapisz();
        EXPECT_EQ(Count("SYMBOL = 'NOWY" + mkpm + "'"), 1);
    }
    dm_->Procedury.DisableStringTrim = false;
    // Without a name or a code an import is let through.
    Add("", "", "");
    // Pierwsza, the two mended records and the nameless one make four.
    EXPECT_EQ(Count(), 4);
}

// The price is multiplied by 10000 inside the database and compared as an integer, so no
// floating-point rounding in the test can hide a loss. A column with two decimals would give
// 123456781200 instead of 123456781235.
TEST_F(Procedury, PriceIsKeptExactly)
{
    const std::int64_t klucz = Add("Zabieg", "Z1", "");
    Exec("UPDATE PROCEDURY SET CENA = 12345678.1235 WHERE KLUCZ = ?", {Variant(klucz)});
    EXPECT_EQ(Value("SELECT CAST(CENA * 10000 AS BIGINT) FROM PROCEDURY WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(),
              123456781235);
}

// Three procedures cover the outcomes: one used in HISTORIA, one in a price component of type R,
// one free. Each gets a unit link, to show that links alone do not block a delete and that a
// refused delete leaves them in place.
TEST_F(Procedury, DeleteRefusedWhileUsedElseTheUnitLinksGoFirst)
{
    const std::int64_t uzyta = Add("W historii", "H", "");
    const std::int64_t wCenniku = Add("W cenniku", "C", "");
    const std::int64_t wolna = Add("Wolna", "F", "");
    Exec("INSERT INTO HISTORIA (KLUCZ, PROCEDURA) VALUES (1, ?)", {Variant(uzyta)});
    Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (7, ?, 'R')", {Variant(wCenniku)});
    // A price item component of another kind is no use of the procedure.
    Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (7, ?, 'I')", {Variant(wolna)});
    for (const std::int64_t k : {uzyta, wCenniku, wolna})
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (5, ?)", {Variant(k)});

    for (const auto& [klucz, message] : std::vector<std::pair<std::int64_t, std::string>>{
             {uzyta, "Procedura jest wykorzystywana w historii chorób"},
             {wCenniku, "Procedura jest wykorzystywana w cenniku sprzedaży"}}) {
        dm_->ProceduryOtworz(klucz);
        try {
            dm_->ProceduryUsun();
            FAIL() << "deleted " << klucz;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // After a refusal the record is still open, and both its row and its unit link remain.
        EXPECT_FALSE(dm_->Procedury.IsEmpty());
        EXPECT_EQ(Count("KLUCZ = " + std::to_string(klucz)), 1);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURYZAKLADU WHERE PROCEDURA = ?", {Variant(klucz)}).AsInteger(), 1);
    }
    dm_->ProceduryOtworz(wolna);
    dm_->ProceduryUsun();
    EXPECT_FALSE(dm_->Procedury.Active());
    EXPECT_EQ(Count("KLUCZ = " + std::to_string(wolna)), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURYZAKLADU WHERE PROCEDURA = ?", {Variant(wolna)}).AsInteger(), 0);
    // Of the three links only the one of the deleted procedure is gone.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURYZAKLADU").AsInteger(), 2);
}

// The appended record already has a key, yet cancelling must leave nothing in the table.
TEST_F(Procedury, CancelledInsertClosesTheDataSet)
{
    dm_->ProceduryAppend();
    EXPECT_GT(dm_->Procedury.FieldByName("KLUCZ").AsInteger(), 0);
    dm_->ProceduryAnuluj();
    EXPECT_FALSE(dm_->Procedury.Active());
    EXPECT_EQ(Count(), 0);
}

TEST_F(Procedury, LookUpListConditions)
{
    // AKTYWNA is NULL here on purpose: the list has to treat a missing mark as active.
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, MKPM, KODBADANIANFZ, TYP, NFZ, WERSJA, AKTYWNA) VALUES "
         "(1, 'Morfologia krwi', 'MOR', '89.01', 'C55', 'L', 'T', 2, NULL)");
    // Also marked for NFZ but with the lower version 1, so the newest-version filter has a row to
    // drop.
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, MKPM, KODBADANIANFZ, TYP, NFZ, WERSJA, AKTYWNA) VALUES "
         "(2, 'badanie MORFOLOGICZNE', 'M2', '89.02', 'C56', 'L', 'T', 1, 'T')");
    // Has the newest version number but NFZ 'N', so the version alone must not let it through the
    // NFZ filter.
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, MKPM, TYP, NFZ, WERSJA, AKTYWNA) VALUES "
         "(3, 'Zastrzyk', 'ZA', '99.29', 'Z', 'N', 2, 'N')");
    Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (9, 3)");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Variant>> fields;
        std::vector<std::string> expected;
    };
    // Expected order matters. A symbol search sorts by symbol, M2 before MOR, while a name search
    // puts capitals before small letters, so "Morfologia" precedes "badanie". Descending by name
    // therefore gives badanie, Zastrzyk, Morfologia. The unit case returns an inactive procedure:
    // activity is filtered only on request.
    const std::vector<Case> cases = {
        {"code prefix, ordered by code", {{"MKPM", Variant("89.0")}}, {"Morfologia krwi", "badanie MORFOLOGICZNE"}},
        {"symbol prefix in upper case", {{"Symbol", Variant("m")}}, {"badanie MORFOLOGICZNE", "Morfologia krwi"}},
        {"NFZ code", {{"KodBadaniaNFZ", Variant("c56")}}, {"badanie MORFOLOGICZNE"}},
        {"name in any of its forms", {{"Nazwa", Variant("morfolog")}}, {"Morfologia krwi", "badanie MORFOLOGICZNE"}},
        {"type", {{"Typ", Variant("Z")}}, {"Zastrzyk"}},
        {"active", {{"Aktywna", Variant("T")}}, {"Morfologia krwi", "badanie MORFOLOGICZNE"}},
        {"inactive", {{"Aktywna", Variant("N")}}, {"Zastrzyk"}},
        {"for a unit", {{"DlaZakladu", Variant(true)}, {"zaklad", Variant(9)}}, {"Zastrzyk"}},
        {"NFZ: newest version only", {{"DlaNFZ", Variant(true)}}, {"Morfologia krwi"}},
        {"given order", {{"Order", Variant("nazwa desc")}},
         {"badanie MORFOLOGICZNE", "Zastrzyk", "Morfologia krwi"}},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the conditions of one search out of the next.
        TQelOpenDataObject w;
        w.SetState("SZUKANIE");
        for (const auto& [name, value] : c.fields)
            w.FieldByName(name).SetValue(value);
        dm_->WykazProcedurOtworz(w);
        EXPECT_EQ(Names(), c.expected) << c.name;
    }
    // The inactive mark is calculated.
    TQelOpenDataObject w;
    w.FieldByName("Typ").SetAsString("Z");
    dm_->WykazProcedurOtworz(w);
    EXPECT_EQ(dm_->WykazProcedur.FieldByName("OpisAktywna").AsString(), "N");
}

// A sort order becomes part of the statement's text and cannot be passed as a parameter, so only
// known columns with an optional direction are let through. Anything else is refused with the
// given text repeated in the message: a second statement, a column not on offer, extra words or a
// subquery.
TEST_F(Procedury, ForeignOrderAndSavedConditionsWithoutTheFilterAreRefused)
{
    for (const char* order : {"NAZWA; DELETE FROM PROCEDURY", "UWAGI", "NAZWA DESC NULLS", "(SELECT 1)"}) {
        TQelOpenDataObject w;
        w.FieldByName("Order").SetAsString(order);
        try {
            dm_->WykazProcedurOtworz(w);
            FAIL() << order;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + order);
        }
    }
    TQelOpenDataObject w;
    w.FieldByName("Sql").SetAsString("Q.TYP = 'L'");
    try {
        dm_->WykazProcedurOtworz(w);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : lista procedur z zapisanym warunkiem");
    }
    // Accepted columns come out in capitals with the alias P, whether or not the caller wrote it.
    EXPECT_EQ(KolejnoscWykazuProcedur("mkpm, p.Nazwa ASC"), "P.MKPM, P.NAZWA ASC");
}

// The keys 4, 21, 22 and 31 all differ, so a description looked up by the wrong key column would
// show. ZAKLADY is read twice for one link: 21 as the unit that owns it and 22 as the one that
// performs it.
TEST_F(Procedury, UnitLinksAndTheirDescriptions)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (21, 'Poradnia', 'POR')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (22, 'Pracownia RTG')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (31, 'Laboratorium Sp. z o.o.')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, TYP, AKTYWNA, WERSJA, CENA, PUNKTY) VALUES "
         "(4, 'RTG klatki', 'RTG', 'G', 'N', 3, 45.5, 12)");
    // With true the new link stays open for editing, so the performing unit and firm can be filled
    // in before ProceduryZakladuZapisz stores it.
    dm_->PodlaczProcedureZakladu(21, 4, true);
    auto& pz = dm_->ProceduryZakladu;
    pz.FieldByName("WYK_ZAKLAD").SetAsInteger(22);
    pz.FieldByName("WYK_FIRMA").SetAsInteger(31);
    dm_->ProceduryZakladuZapisz();
    EXPECT_EQ(Value("SELECT WYK_FIRMA FROM PROCEDURYZAKLADU WHERE ZAKLAD = 21 AND PROCEDURA = 4").AsInteger(), 31);
    EXPECT_EQ(pz.FieldByName("NazwaProcedury").AsString(), "RTG klatki");
    EXPECT_EQ(pz.FieldByName("Symbol").AsString(), "RTG");
    EXPECT_EQ(pz.FieldByName("OpisTypu").AsString(), "Badanie diagnostyczne");
    EXPECT_EQ(pz.FieldByName("Aktywna").AsString(), "N");
    EXPECT_EQ(pz.FieldByName("Wersja").AsInteger(), 3);
    EXPECT_DOUBLE_EQ(pz.FieldByName("Cena").AsFloat(), 45.5);
    EXPECT_EQ(pz.FieldByName("Punkty").AsInteger(), 12);
    EXPECT_EQ(pz.FieldByName("NazwaZakladu").AsString(), "Poradnia");
    EXPECT_EQ(pz.FieldByName("IdentZakladu").AsString(), "POR");
    EXPECT_EQ(pz.FieldByName("NazwaPracowni").AsString(), "Pracownia RTG");
    EXPECT_EQ(pz.FieldByName("NazwaFirmy").AsString(), "Laboratorium Sp. z o.o.");
    // Removes the link that is current in ProceduryZakladu; no key is passed.
    dm_->OdlaczProcedureZakladu();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURYZAKLADU").AsInteger(), 0);
    // Without the flag the link is saved at once.
    dm_->PodlaczProcedureZakladu(22, 4, false);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURYZAKLADU WHERE ZAKLAD = 22").AsInteger(), 1);
}

// The procedures a unit performs: listed by name, one joined and saved, the
// same one again refused, one left.
TEST_F(Procedury, TheProceduresAUnitPerforms)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (21, 'Poradnia')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (4, 'RTG klatki', '87.44', 'G')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (5, 'EKG', '89.52', 'G')");
    Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (21, 4)");
    // Joins code and name per row. Like any full pass it leaves the data set at its end, so a
    // record must be located again before an operation on the current one.
    auto nazwy = [&] {
        std::vector<std::string> out;
        auto& pz = dm_->ProceduryZakladu;
        for (pz.First(); !pz.Eof(); pz.Next())
            out.push_back(pz.FieldByName("MKPM").AsString() + " " + pz.FieldByName("NazwaProcedury").AsString());
        return out;
    };
    dm_->ProceduryZakladuOtworz(21);
    EXPECT_EQ(nazwy(), std::vector<std::string>{"87.44 RTG klatki"});
    // Only the procedure is given; the unit is the one whose list was opened before, here 21.
    dm_->DolaczProcedureWykonywana(5);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURYZAKLADU WHERE ZAKLAD = 21").AsInteger(), 2);
    // EKG comes first although its code, its key and its time of joining are all later, so only
    // sorting by name explains this order.
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"89.52 EKG", "87.44 RTG klatki"}));
    EXPECT_EQ(test::ErrorMessage([&] { dm_->DolaczProcedureWykonywana(4); }),
              "Procedura występuje w wykazie wykonywanych");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURYZAKLADU WHERE ZAKLAD = 21").AsInteger(), 2);
    // Puts the list on the link to be removed. Without it the removal would act on whichever
    // record happened to be current.
    ASSERT_TRUE(dm_->ProceduryZakladu.Locate("PROCEDURA", {Variant(4)}));
    dm_->OdlaczProcedureZakladu();
    EXPECT_EQ(Value("SELECT LIST(PROCEDURA) FROM PROCEDURYZAKLADU WHERE ZAKLAD = 21").AsString(), "5");
    // Key zero means no unit: the list is closed, not opened empty.
    dm_->ProceduryZakladuOtworz(0);
    EXPECT_FALSE(dm_->ProceduryZakladu.Active());
}

} // namespace

namespace {

// The look-up list shows what the ICD-9 dictionary import wrote, the NFZ
// filter its version.
TEST_F(Procedury, TheLookUpListShowsImportedProcedures)
{
    Add("Zastrzyk własny", "ZW", "99.99", "Z");
    const char* d = std::getenv("TMPDIR");
    const std::string plik = std::string(d ? d : "/tmp") + "/icd9-wykaz.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the import reads it. A file left by an earlier run is overwritten.
    std::ofstream(plik) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat edycja=\"8\">\n"
                           "<pozycja_slownika kod=\"89.01\" nazwa=\"Porada lekarska\" status=\"A\"/>\n"
                           "<pozycja_slownika kod=\"89.02\" nazwa=\"Wizyta kontrolna\" status=\"A\"/>\n"
                           "</komunikat>\n";
    const auto wynik = ImportujICD9(db_->Db(), plik, {});
    // Stops here if the import did nothing, since the lists below would then fail for a misleading
    // reason.
    ASSERT_TRUE(wynik.Wykonano);
    TQelOpenDataObject w;
    w.FieldByName("MKPM").SetAsString("89.0");
    dm_->WykazProcedurOtworz(w);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Porada lekarska", "Wizyta kontrolna"}));
    TQelOpenDataObject nfz;
    nfz.FieldByName("DlaNFZ").SetValue(Variant(true));
    dm_->WykazProcedurOtworz(nfz);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Porada lekarska", "Wizyta kontrolna"}));
}

} // namespace
