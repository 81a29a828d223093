// Texts carried into the current visit: the pure builders as tables, the
// look-ups on a database made by the updater's scripts.
#include "TekstyWizyty.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Runs f and gives back the text of the qel Error it throws, or an empty string when it returns
// normally. Since the expected messages are not empty, a routine that fails to throw is caught by
// the same comparison. An exception that is not an Error passes through and fails the test.
std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(TekstyWizyty, AppendToDescription)
{
    // The name is printed with a failing row, because all rows share one expectation line and
    // could not be told apart otherwise. cel is the text already in the field, tekst what is
    // added, wynik the whole field afterwards.
    struct Case {
        const char* name;
        std::string cel;
        std::string tekst;
        std::string wynik;
    } cases[] = {
        {"empty target", "", "Wywiad", "Wywiad"},
        {"after the lines", "Linia 1\r\nLinia 2", "Nowy", "Linia 1\r\nLinia 2\r\nNowy"},
        {"a final break ends a line, no empty line between", "Linia 1\r\n", "Nowy", "Linia 1\r\nNowy"},
        {"several lines of text, LF only", "A", "B\nC", "A\r\nB\r\nC"},
        {"an empty line inside the target stays", "A\r\n\r\nB", "C", "A\r\n\r\nB\r\nC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DopiszDoOpisu(c.cel, c.tekst), c.wynik) << c.name;
    // An empty addition is refused with an error even when the target has text, so a caller can't
    // use the routine as a harmless no-op.
    EXPECT_EQ(Message([] { DopiszDoOpisu("Zostaje", ""); }), "Brak danych");
}

TEST(TekstyWizyty, PrescriptionsIntoAField)
{
    // No prescriptions is an error with its own message, whatever the field already holds.
    EXPECT_EQ(Message([] { ReceptyDoOpisu("Leczenie", {}); }), "Brak wystawionej recepty");
    // Into an empty field: no leading empty line; the dosage's lines joined
    // with blanks; a compound's description as further lines.
    EXPECT_EQ(ReceptyDoOpisu("", {{"Amoksycylina 500 mg", "", ""},
                                  {"Ibuprofen 200 mg", "1 tabl.\r\n3 razy dziennie", ""},
                                  {"Maść", "", "Opakowanie 100 g\n- Mentholum : 2 g"}}),
              "Amoksycylina 500 mg\r\n\r\nIbuprofen 200 mg (1 tabl. 3 razy dziennie)\r\n\r\nMaść\r\n"
              "Opakowanie 100 g\r\n- Mentholum : 2 g");
    // With text already there, an empty line parts it from the first item, the same gap as between
    // items. DopiszDoOpisu puts a single break instead.
    EXPECT_EQ(ReceptyDoOpisu("Dieta", {{"Amoksycylina 500 mg", "2 x 1", ""}}),
              "Dieta\r\n\r\nAmoksycylina 500 mg (2 x 1)");
}

TEST(TekstyWizyty, ProceduresIntoTheTreatment)
{
    EXPECT_EQ(Message([] { ProceduryDoOpisu("", {}); }), "Brak danych o wykonanych procedurach");
    // Procedures stand on adjacent lines, while prescriptions have an empty line between them. The
    // gap appears only between the old text and the first procedure.
    EXPECT_EQ(ProceduryDoOpisu("", {{"89.00", "Porada"}, {"23.11", "Ekstrakcja"}}), "89.00 Porada\r\n23.11 Ekstrakcja");
    EXPECT_EQ(ProceduryDoOpisu("Leki", {{"89.00", "Porada"}}), "Leki\r\n\r\n89.00 Porada");
}

namespace {

class TekstyWizytyDb : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base must run first: the inserts below need the database it prepares.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
    }
    // The id also serves as POBYT and NUMER, so each visit added here is a stay of its own. A null
    // icf becomes an empty Variant, as against "", which stores an empty text.
    void Visit(int id, int pacjent, int zaklad, const char* data, const char* icf)
    {
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, PRZ_DATA, ROK, NUMER, ICF) VALUES "
             "(?, ?, 1, ?, ?, ?, 2026, ?, ?)",
             {Variant(id), Variant(id), Variant(pacjent), Variant(zaklad), Variant(data), Variant(id),
              icf ? Variant(icf) : Variant()});
    }
    // wizyta comes last so that it can default to 1; a row of another visit names it explicitly.
    // procedura is a Variant so that examination rows can leave it empty.
    void Record(int klucz, int pacjent, int pobyt, int zaklad, const char* data, const char* typ, const char* rodzaj,
                Variant procedura, const char* dane, int wizyta = 1)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, PROCEDURA, DANE) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(wizyta), Variant(data),
              Variant(typ), Variant(rodzaj), procedura, Variant(dane)});
    }
};

} // namespace

TEST_F(TekstyWizytyDb, VisitProceduresByDateOfThisStayUnitAndVisitOnly)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, MKPM, NAZWA) VALUES (1, '89.00', 'Porada')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, MKPM, NAZWA) VALUES (2, '23.11', 'Ekstrakcja')");
    // The later hour gets the lower key, so the expected order, 23.11 at 09:00 before 89.00 at
    // 11:00, can come from the date but not from KLUCZ. Rows 3 to 5 each differ from the wanted
    // ones in one condition.
    Record(1, 1, 10, 5, "2026-03-02 11:00", "Z", "P", Variant(1), "");
    Record(2, 1, 10, 5, "2026-03-02 09:00", "Z", "P", Variant(2), "");
    Record(3, 1, 10, 6, "2026-03-02 10:00", "Z", "P", Variant(1), "");    // another unit
    Record(4, 1, 10, 5, "2026-03-02 10:00", "Z", "P", Variant(1), "", 2); // another visit
    Record(5, 1, 11, 5, "2026-03-02 10:00", "Z", "P", Variant(1), "");    // another stay
    const auto p = ProceduryWizytyDoOpisu(*system_, 10, 5, 1);
    // ASSERT stops the test here on a wrong size, since the next lines index the vector.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Mkpm, "23.11");
    EXPECT_EQ(p[1].Nazwa, "Porada");
    // A stay with no procedures gives an empty list without an error; it is ProceduryDoOpisu that
    // refuses an empty list.
    EXPECT_TRUE(ProceduryWizytyDoOpisu(*system_, 12, 5, 1).empty());
}

TEST_F(TekstyWizytyDb, PreviousExaminationRecord)
{
    const TDateTime dzis = EncodeDate(2026, 3, 10);
    EXPECT_EQ(Message([&] { PoprzednieBadaniePacjenta(*system_, 1, 10, 5, dzis); }),
              "Brak danych o poprzednim pobycie pacjenta");
    // Row 2 is the wanted one. Rows 3 to 7 are all dated later than it and each breaks one
    // condition, so dropping any of these conditions would bring back a different record. Row 1 is
    // valid but older.
    Record(1, 1, 7, 5, "2026-02-01 10:00", "B", "B", Variant(), "stary");
    Record(2, 1, 8, 5, "2026-03-01 10:00", "B", "B", Variant(), "nowszy");
    Record(3, 1, 10, 5, "2026-03-05 10:00", "B", "B", Variant(), "ten sam pobyt");
    Record(4, 1, 9, 5, "2026-03-10 08:00", "B", "B", Variant(), "ten sam dzień");
    Record(5, 1, 9, 6, "2026-03-08 08:00", "B", "B", Variant(), "inny gabinet");
    Record(6, 1, 9, 5, "2026-03-08 08:00", "Z", "B", Variant(), "nie badanie");
    Record(7, 2, 9, 5, "2026-03-08 08:00", "B", "B", Variant(), "inny pacjent");
    // The moment passed is 18:00 on 10 March. Row 4, from 08:00 that day, would be earlier by the
    // clock, so leaving it out shows that whole days are compared.
    const auto b = PoprzednieBadaniePacjenta(*system_, 1, 10, 5, dzis + 0.75);
    EXPECT_EQ(b.Klucz, 2);
    EXPECT_EQ(b.Pobyt, 8);
    EXPECT_EQ(b.Dane, "nowszy");
}

TEST_F(TekstyWizytyDb, PreviousIcfCodesAndTheirWarning)
{
    const TDateTime dzis = EncodeDate(2026, 3, 31);
    EXPECT_EQ(Message([&] { PoprzedniICFPacjenta(*system_, 1, 5, dzis); }), "Brak danych");
    struct Case {
        const char* name;
        const char* data;
        bool ostrzezenie;
    } cases[] = {
        {"exactly 30 days earlier", "2026-03-01 12:00", false},
        {"31 days earlier", "2026-02-28 12:00", true},
    };
    int id = 100;
    for (const auto& c : cases) {
        // Each case starts with no visits, otherwise the first case's visit of 1 March would be
        // found again in the second. The ids keep growing across cases.
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Visit(++id, 1, 5, c.data, "b130.1");
        Visit(++id, 1, 5, "2026-03-20", "");          // empty codes do not count
        Visit(++id, 1, 6, "2026-03-25", "b140.2");    // another unit
        Visit(++id, 1, 5, "2026-03-31 08:00", "d450"); // the same day is not earlier
        // From 1 March to 31 March is 30 days, still without a warning; from 28 February it is 31,
        // and the warning is set. The codes themselves are returned in both cases.
        const auto icf = PoprzedniICFPacjenta(*system_, 1, 5, dzis + 0.5);
        EXPECT_EQ(icf.ICF, "b130.1") << c.name;
        EXPECT_EQ(icf.Ostrzezenie, c.ostrzezenie) << c.name;
    }
    EXPECT_EQ(OstrzezenieICF(EncodeDate(2026, 2, 28), "dd-mm-yyyy"),
              (std::vector<std::string>{"UWAGA", "Dane pochodzą z wizyty w dniu 28-02-2026"}));
}

TEST_F(TekstyWizytyDb, PrescriptionItemsOfTheVisit)
{
    // Both prescriptions belong to stay 10 and differ in the visit, which is stored in the header
    // and not in the RECEPTY rows. The item of prescription 2 must therefore be left out by way of
    // its header.
    Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DATAWYSTAWIENIA) VALUES "
         "(1, 1, 10, 5, 1, 1, '2026-03-10')");
    Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DATAWYSTAWIENIA) VALUES "
         "(2, 1, 10, 5, 2, 2, '2026-03-10')");
    Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, DAWKOWANIE) VALUES (1, 1, 10, 'Ibuprofen', '2 x 1')");
    Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS) VALUES (2, 1, 10, 'Inna wizyta')");
    const auto p = PozycjeReceptWizyty(*system_, 1, 10, 5, 1);
    ASSERT_EQ(p.size(), 1u);
    // The look-up's result goes straight into the text builder, so the two must agree on the item
    // type. The description was never set in the row and adds no further line.
    EXPECT_EQ(ReceptyDoOpisu("", p), "Ibuprofen (2 x 1)");
}
