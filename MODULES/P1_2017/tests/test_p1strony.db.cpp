// The four P1 parties loaded from a database made by the updater's scripts
// and written as a document's header and party blocks: each case matches its
// golden file and validates against the CDA schema of its extension level.
// Then the loaders' rules one by one and every message they collect, by
// their exact texts. QEL_P1_WRITE_GOLDEN=1 writes the golden files afresh.
#include "P1_Osoby.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "support/P1PartiesDatabase.h"
#include "support/P1Schemas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

using namespace qel;
using qel::test::P1Header;
using qel::test::P1PartiesDatabase;
using qel::test::Row;

namespace {

// Going through std::string makes the cell a text Variant: T("2") is the text 2, not a number.
Variant T(const char* s) { return Variant(std::string(s)); }

// The case name doubles as the file name, so renaming a case means renaming its golden file too.
std::string GoldenPath(const std::string& name) { return std::string(QEL_TEST_DATA_DIR) + "/" + name + ".xml"; }

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends byte for byte. A missing file reads as an empty string, so it
    // shows up as a mismatch in the comparison and not as an open error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// One row of the table below: how to fill the database, which header to write, and the two
// arguments that choose how the person is loaded.
struct GoldenCase {
    const char* name;
    std::function<void(P1PartiesDatabase&)> rows;
    P1Header header;
    std::string grupa;
    // True only for the registrar case, where the person has GRUPA R and grupa stays empty.
    bool dowolnyPrac = false;
};

class P1PartiesTest : public ::testing::Test {
protected:
    // SetP1Wire takes no object, so what it sets could outlast a test; default values are put back
    // before each one.
    void SetUp() override { SetP1Wire(P1WireValues()); }

    // Firm, unit, person and patient with the case's rows; the rest are the base rows.
    static std::string Build(P1PartiesDatabase& db, const GoldenCase& c)
    {
        // The rows go in before anything is built, because the four parties are loaded from this
        // database.
        c.rows(db);
        const P1Context ctx = db.Context();
        TP1_Firma firma(ctx);
        // Takes the firm as an argument, so firma has to be built first.
        TP1_zaklad zaklad(ctx, firma);
        TP1_LekarzPiel lekarz(ctx);
        // No case hands db.Osoba a key, so the base person must be stored under 100. Unlike the
        // other three parties, the person is loaded by this separate call.
        lekarz.PobierzDane(100, c.grupa, c.dowolnyPrac);
        TP1_Pacjent pacjent(ctx, db.PacjentDataSet(), nullptr, nullptr);
        firma.WywalBledy();
        zaklad.WywalBledy();
        lekarz.WywalBledy();
        pacjent.WywalBledy();
        return qel::test::BuildHeaderAndParties(firma, zaklad, lekarz, pacjent, c.header);
    }
};

// Each Row lists only the columns that differ from the base row. An empty Row keeps the base as it
// is, and Variant() sets a column to null, as {"REGON14", Variant()} does.
void AllBase(P1PartiesDatabase& db, const Row& firma = {}, const Row& zaklad = {}, const Row& osoba = {},
             const Row& pacjent = {})
{
    db.Firma(firma);
    db.Zaklad(zaklad);
    db.Osoba(osoba);
    db.Pacjent(pacjent);
}

P1Header Level(const char* level, bool referral = false)
{
    P1Header h;
    h.level = level;
    h.referral = referral;
    return h;
}

// Most cases use level 1.3.1; the two koordynacja cases use 1.3.2 and 1.2.3, so other extension
// schemas are exercised as well. A new entry needs a golden file of the same name.
const GoldenCase kGolden[] = {
    {"komorka_lekarz_pesel",
     [](P1PartiesDatabase& db) { AllBase(db, {}, {}, {}, {{"TYPDOWODU", T("2")}, {"DOWOD", T("AB 123")}}); },
     Level("1.3.1"), "", false},
    {"przedsiebiorstwo_nadrzedne_regon9",
     [](P1PartiesDatabase& db) {
         // The parent's name and nine-digit REGON sit in the unit's DANE. The number starts with
         // 0, so treating it as a number anywhere would lose a digit.
         AllBase(db, {{"REGON14", Variant()}}, {{"NRJEDNOSTKI", Variant()}, {"SYMBOL", Variant()},
                  {"DANE", T("[Domyslne]\nNadrzednaNazwa=Szpital Miejski\nNadrzednaRegon=012345678\n")}});
     },
     Level("1.3.1"), "", false},
    {"praktyka_dentysta_001",
     [](P1PartiesDatabase& db) {
         // The practice's address comes as P1_ keys in the firm's DANE. The unit still carries a
         // NadrzednaNazwa meaning "not for a practice", a marker that would stand out if it
         // reached the document.
         AllBase(db, {{"TYP_SWD", T("PR")}, {"DANE", T("[P1]\nP1_nazwa=Gabinet Dentystyczny Jan Kowalski\n"
                                                      "P1_tel=+48 601 202 303\nP1_KodPoczt=00-952\n"
                                                      "P1_miejscowosc=Warszawa\nP1_ulica=Aleje Jerozolimskie\n"
                                                      "P1_Ul_Pl=-\nP1_dom=100\n")}},
                 {{"NRJEDNOSTKI", Variant()}, {"DANE", T("[Domyslne]\nNadrzednaNazwa=Nie dla praktyki\n")}},
                 {{"TYP_PERSONELU", T("12")}, {"SPEC2", Variant()}});
     },
     Level("1.3.1", true), "", false},
    {"praktyka_pielegniarka",
     [](P1PartiesDatabase& db) {
         AllBase(db, {{"TYP_SWD", T("PR")}, {"REGON", T("987654321")}, {"REGON14", Variant()}}, {},
                 {{"GRUPA", T("P")}, {"TYP_PERSONELU", T("21")}, {"SPEC1", Variant()}, {"SPEC2", Variant()}});
     },
     Level("1.3.1"), "P", false},
    {"zaklad_bez_miejscowosci_polozna",
     [](P1PartiesDatabase& db) {
         AllBase(db, {}, {{"ADRMIEJSCOWOSC", Variant()}, {"SYMBOL", T("9999")}},
                 {{"GRUPA", T("O")}, {"TYP_PERSONELU", T("22")}});
     },
     Level("1.3.1"), "O", false},
    {"rejestratorka_paszport_niemiecki",
     [](P1PartiesDatabase& db) {
         // The patient has no PESEL and is identified by a document number with spaces in it,
         // together with the country DE.
         AllBase(db, {}, {}, {{"GRUPA", T("R")}, {"SYMBOL", Variant()}, {"TYP_PERSONELU", T("90")}},
                 {{"PESEL", Variant()}, {"TYPDOWODU", T("2")}, {"DOWOD", T("C01 X00 T47")}, {"ADRPANSTWO", T("DE")},
                  {"PLEC", T("M")}, {"MSZMIEJSCOWOSC", Variant()}, {"ADRKODTERYT", T("1465011")}});
     },
     Level("1.3.1"), "", true},
    {"koordynacja_528_r3",
     [](P1PartiesDatabase& db) {
         AllBase(db, {}, {}, {},
                 {{"PESEL", Variant()}, {"TYPDOWODU", T("3")}, {"DOWOD", T("NL123456789")}, {"ADRPANSTWO", T("NL")},
                  {"PLEC", T("I")}});
     },
     Level("1.3.2"), "", false},
    {"koordynacja_578_r1",
     [](P1PartiesDatabase& db) {
         AllBase(db, {}, {}, {},
                 {{"PESEL", Variant()}, {"TYPDOWODU", T("3")}, {"DOWOD", T("NO-98765")}, {"ADRPANSTWO", T("NO")},
                  {"PLEC", Variant()}});
     },
     Level("1.2.3"), "", false},
    {"noworodek_z_opiekunem",
     [](P1PartiesDatabase& db) {
         // UBEZPIECZYCIEL holds 1001, the key under which the guardian is inserted next; the two
         // numbers must stay equal. The child has no PESEL, so the birth date is given explicitly.
         AllBase(db, {}, {}, {},
                 {{"PESEL", Variant()}, {"IMIE", T("Noworodek")}, {"DRUGIEIMIE", Variant()},
                  {"DATAURODZENIA", Variant::FromDateTime(EncodeDate(2021, 3, 1))}, {"UBEZPIECZYCIEL", Variant(1001)}});
         db.Pacjent({{"IMIE", T("Ewa")}, {"DRUGIEIMIE", Variant()}, {"PESEL", T("90010154321")}}, 1001);
     },
     Level("1.3.1"), "", false},
};

TEST_F(P1PartiesTest, EachCaseMatchesItsGoldenDocumentAndTheSchemaOfItsLevel)
{
    // Only the variable's presence is tested, so any value, even 0, turns writing on.
    const bool write = std::getenv("QEL_P1_WRITE_GOLDEN") != nullptr;
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.name);
        // A new database for each case keeps one case's rows out of the next.
        P1PartiesDatabase db;
        const std::string xml = Build(db, c);
        if (write) {
            // The temporary stream closes at the end of this statement, so the read below sees the
            // whole file. In this mode the comparison matches the text with itself, and the schema
            // check is what still tests it.
            std::ofstream(GoldenPath(c.name), std::ios::binary) << xml;
        }
        // EXPECT, not ASSERT: after a mismatch the schema errors are still listed and the later
        // cases still run.
        EXPECT_EQ(xml, ReadFile(GoldenPath(c.name)));
        const std::vector<std::string> errors = qel::test::ValidateP1Document(xml);
        EXPECT_TRUE(errors.empty()) << JoinLines(errors);
    }
}

// The validation itself refuses what the schemas forbid: a fixed attribute
// changed in the published r2 extension, a block out of order, an element the
// written r3 subset does not hold.
TEST(P1Schemas, ADocumentBreakingItsLevelsSchemaIsRefused)
{
    // Changes the first occurrence only. A fragment that is not found is reported by its text;
    // ASSERT cannot be used in a lambda that returns a value, hence EXPECT and the if.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    };
    const std::string r2 = ReadFile(GoldenPath("komorka_lekarz_pesel"));
    const std::string r3 = ReadFile(GoldenPath("koordynacja_528_r3"));
    // The fragments must match the golden text exactly; the second spans a line break and four
    // spaces, so a change of indentation breaks it. It drops the time element, leaving
    // assignedAuthor in its place.
    const std::string broken[] = {
        replaced(r2, "<extPL:bounding typeCode=\"PART\">", "<extPL:bounding typeCode=\"XX\">"),
        replaced(r2, "<time value=\"20210305\"/>\n    <assignedAuthor", "<assignedAuthor"),
        replaced(r3, "<extPL:templateId", "<extPL:inny/><extPL:templateId"),
    };
    // The unchanged documents must pass first, so that a refusal below can come only from the
    // edit.
    EXPECT_TRUE(qel::test::ValidateP1Document(r2).empty());
    EXPECT_TRUE(qel::test::ValidateP1Document(r3).empty());
    for (const std::string& text : broken)
        EXPECT_FALSE(qel::test::ValidateP1Document(text).empty());
}

} // namespace
