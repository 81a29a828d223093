// Group changes of NFZ declarations on a database made by the updater's
// scripts: the carer change and the school-year change, each one
// transaction, with their texts and the last class of the school types.
#include "dZmianyDeklaracjiNFZ.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;

namespace {

TEST(ZmianyDeklaracjiTeksty, CarerKindsGroupsAndQuestion)
{
    // The position in this list is the kind number that the two functions below take, and that
    // ZmianaOpiekuna carries in RodzajListy.
    EXPECT_EQ(RodzajeListOpiekuna(), (std::vector<std::string>{"Wszystkie", "Lekarze", "Pielęgniarki", "Położne",
                                                               "Medycyna szkolna", "Op.pac.z cukrzycą",
                                                               "Op.pac.z HIV"}));
    // First the list letter, then the group of persons. They are not always the same: kind 4 has
    // list S but persons of group P, kinds 5 and 6 take persons of group L, and kind 0 has no list
    // letter at all.
    const std::vector<std::pair<std::string, std::string>> expected{{"", "L"},  {"L", "L"}, {"P", "P"}, {"O", "O"},
                                                                    {"S", "P"}, {"C", "L"}, {"H", "L"}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ListaRodzajuOpiekuna(i), expected[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(GrupaOsobRodzajuOpiekuna(i), expected[static_cast<std::size_t>(i)].second) << i;
    }
    // One past the last kind gives an empty text, the same answer as for kind 0.
    EXPECT_EQ(ListaRodzajuOpiekuna(7), "");
    EXPECT_TRUE(ZmianaOpiekunaGotowa(10, 11));
    // Two carers are needed, and they must differ; a key of 0 stands for none chosen.
    EXPECT_FALSE(ZmianaOpiekunaGotowa(10, 10));
    EXPECT_FALSE(ZmianaOpiekunaGotowa(0, 11));
    EXPECT_FALSE(ZmianaOpiekunaGotowa(10, 0));
    EXPECT_EQ(PytanieZmianyOpiekuna("Lekarz Jan", "Nowy Adam", "2024-06-01"),
              "Czy dokonać zamiany opiekuna z Lekarz Jan na Nowy Adam\n\rz dniem 2024-06-01 ?");
}

TEST(ZmianyDeklaracjiTeksty, LastClassOfSchoolTypes)
{
    // Letter codes and five-digit codes are both understood. A result of 0 means that no last
    // class is known, and a trailing blank does not change the type, as "00003 " shows.
    const std::vector<std::pair<std::string, int>> cases{
        {"00003", 8}, {"P", 6},     {"00030", 6}, {"G", 3},     {"00020", 3}, {"A", 3},    {"T", 4},
        {"00069", 4}, {"O", 2},     {"00017", 2}, {"00028", 5}, {"00029", 9}, {"00070", 9}, {"00013", 0},
        {"00032", 0}, {"00068", 0}, {"00074", 0}, {"00108", 0}, {"BRAK", 0},  {"", 0},      {"00003 ", 8}};
    for (const auto& [typ, klasa] : cases)
        EXPECT_EQ(OstatniaKlasaTypuSzkoly(typ), klasa) << typ;
    for (const char* typ : {"00013", "00032", "00050", "00068", "00074", "00076", "00100", "00108", "BRAK"})
        EXPECT_TRUE(TypSzkolyBezKlasyKoncowej(typ)) << typ;
    // This is not simply the reverse of having a last class: the empty type has last class 0
    // above, yet is not reported here. 00031, 00077 and 00109 come directly after or before codes
    // that are reported, so they pin the edges.
    for (const char* typ : {"00003", "00031", "00069", "00077", "00109", ""})
        EXPECT_FALSE(TypSzkolyBezKlasyKoncowej(typ)) << typ;
    EXPECT_EQ(PytanieTypuBezKlasyKoncowej("00040"),
              "Dla szkół typu 00040 nie jest znany numer klasy końcowej !\n\rDeklaracje dla tych szkół nie zostaną "
              "obsłużone !\n\r(Chyba, że w opisie szkoły podano ostatnią klasę)\n\rCzy kontynuować zmianę roku ?");
    EXPECT_EQ(PytanieSzkolyBezKlasyKoncowej("SP 1"),
              "Dla szkoły SP 1 nie jest znany numer klasy końcowej !\n\rDeklaracje dla tej szkoły nie zostaną "
              "obsłużone !\n\r(Chyba, że w opisie szkoły podano ostatnią klasę)\n\rCzy kontynuować zmianę roku ?");
}

TEST(ZmianyDeklaracjiTeksty, SchoolYearTypedByHand)
{
    // Accepted is a year of exactly four digits once the blanks around it are dropped; -1 in the
    // table marks a refused text.
    const std::vector<std::pair<std::string, int>> cases{{"2026", 2026}, {" 2025 ", 2025}, {"", -1},   {"20a6", -1},
                                                         {"abc", -1},    {"-2026", -1},    {"26", -1}, {"20266", -1}};
    for (const auto& [tekst, rok] : cases) {
        // Preset to -1, so that the second check below also shows that a refused text leaves no
        // year behind.
        int wynik = -1;
        EXPECT_EQ(RokSzkolnyZTekstu(tekst, wynik), rok > 0) << tekst;
        EXPECT_EQ(wynik, rok) << tekst;
    }
}

// Gives each test two patients, three carers and the module under test on a register database. The
// patients' own names differ from the "Dawne Imie" written into each declaration, which lets a
// test tell a row copied from the old declaration from one filled with the patient's present data.
class ZmianyDeklaracji : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // Comes first because the inserts and the module below use what the base prepares.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, pesel, plec, adrmiejscowosc, adrdom) "
             "VALUES (1, 'Nowak', 'Anna', '44051401458', 'K', 'Krakow', '7')");
        // This patient has no address, so the new declarations made for him show "-" as the town.
        Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, pesel, plec) VALUES (2, 'Kowal', 'Jan', '10270112345', 'M')");
        for (int k : {10, 11, 12})
            Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol) VALUES (?, 'Osoba', 'X', ?)",
                 {Variant(k), Variant("S" + std::to_string(k))});
        m_ = std::make_unique<TdmZmianyDeklaracjiNFZ>(*system_);
    }
    // The module was built on system_, so it goes before the base's members are destroyed.
    void TearDown() override { m_.reset(); }

    // Writes a declaration directly, past the module. A koniec or klasa of 0 is stored as NULL,
    // not as zero. The name, the PESEL of zeros, produkt 0 and kapitacja T are fixed, so they can
    // be recognised in the output of Rows.
    void Declaration(int numer, int wersja, int pacjent, const char* lista, int opiekun, TDateTime poczatek,
                     TDateTime koniec = 0, const char* typ = "", int klasa = 0, const char* regon = "",
                     const char* fluor = "N")
    {
        Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, poczatek, koniec, nazwisko, imie, "
             "pesel, szkola_typ, szkola_klasa, szkola_regon, szkola_prof_fluor, produkt, placowka, kapitacja) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, 'Dawne', 'Imie', '00000000000', ?, ?, ?, ?, 0, 0, 'T')",
             {Variant(numer), Variant(wersja), Variant(pacjent), Variant(lista), Variant(opiekun),
              Variant::FromDateTime(poczatek), koniec > 0 ? Variant::FromDateTime(koniec) : Variant(),
              Variant(typ), klasa > 0 ? Variant(klasa) : Variant(), Variant(regon), Variant(fluor)});
    }

    // Every declaration as "number/version list carer start..end class
    // fluoride surname first-name pesel town", by number and version.
    std::vector<std::string> Rows()
    {
        // A transaction of its own for each call, so that it reads what the module has committed
        // by then.
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        // One NULL operand would turn the whole joined text into NULL, which is why the columns
        // that may be empty go through COALESCE.
        Statement s(t, "SELECT numer || '/' || wersja || ' ' || lista || ' ' || opiekun || ' ' || "
                       "CAST(CAST(poczatek AS DATE) AS VARCHAR(10)) || '..' || "
                       "COALESCE(CAST(CAST(koniec AS DATE) AS VARCHAR(10)), '') || ' ' || "
                       "COALESCE(szkola_klasa, '-') || ' ' || COALESCE(szkola_prof_fluor, '-') || ' ' || "
                       "TRIM(nazwisko) || ' ' || TRIM(imie) || ' ' || pesel || ' ' || "
                       "COALESCE(TRIM(adrmiejscowosc), '-') || ' ' || COALESCE(produkt, '-') || ' ' || "
                       "COALESCE(kapitacja, '-') FROM DeklaracjeNFZ ORDER BY numer, wersja");
        std::vector<std::string> rows;
        ResultSet r = s.Open();
        while (r.Next())
            rows.push_back(r.Value(0u).AsString());
        return rows;
    }
    // Asking uses the number up, so the next declaration to be made gets the returned number plus
    // one.
    std::int64_t NextNumber() { return Value("SELECT KLUCZ FROM DAJ_DEKLARACJENFZ").AsInteger(); }

    std::unique_ptr<TdmZmianyDeklaracjiNFZ> m_;
};

TEST_F(ZmianyDeklaracji, CarerChangeClosesOpenDeclarationsOfTheListAndOpensNewOnes)
{
    Declaration(101, 1, 1, "L", 10, EncodeDate(2024, 1, 10));                             // changed
    Declaration(102, 1, 2, "P", 10, EncodeDate(2024, 2, 1));                              // other list
    Declaration(103, 1, 2, "L", 10, EncodeDate(2024, 6, 1));                              // starts on the day
    Declaration(104, 1, 1, "O", 10, EncodeDate(2023, 1, 1), EncodeDate(2024, 3, 31));    // already ended
    Declaration(105, 1, 1, "L", 11, EncodeDate(2024, 1, 1));                              // another carer
    Declaration(106, 1, 2, "L", 10, EncodeDate(2023, 5, 5));   // the zero end: open
    // 1899-12-30 is the day on which TDateTime is 0. Declaration turns a zero end into NULL, so
    // this form of an open end has to be written by SQL.
    Exec("UPDATE DeklaracjeNFZ SET koniec = CAST('1899-12-30' AS TIMESTAMP) WHERE numer = 106");
    // Renamed after the declarations were stored: the new declaration must show Nowakowa, and the
    // closed one must keep its old name.
    Exec("UPDATE Pacjenci SET nazwisko = 'Nowakowa' WHERE klucz = 1");
    const std::int64_t first = NextNumber() + 1;

    ZmianaOpiekuna z;
    // Kind 1 is list L, which leaves 102 and 104 out by their list already.
    z.RodzajListy = 1;
    z.StaryOpiekun = 10;
    z.NowyOpiekun = 12;
    z.DataZmiany = EncodeDate(2024, 6, 1);
    const WynikZmianyDeklaracji w = m_->ZmienOpiekuna(z);

    EXPECT_EQ(w.Licznik, 2);
    // 106 comes before 101 because its start is earlier, 2023-05-05 against 2024-01-10. The new
    // numbers are given in the same order, so the successor of 106 gets the first one.
    EXPECT_EQ(w.Obsluzone, (std::vector<std::string>{"Dekl.nr 106 wer. 1 (Dawne Imie)", "Dekl.nr 101 wer. 1 (Dawne Imie)"}));
    EXPECT_EQ(w.DoRecznejZmiany, std::vector<std::string>{});
    EXPECT_EQ(w.Komunikat, "");
    const std::string n6 = std::to_string(first), n1 = std::to_string(first + 1);
    // The old declaration ends on the day before the change, 2024-05-31 for a change on
    // 2024-06-01. The new one has a new number with version 1, the new carer and the patient's
    // present data; its product is empty while kapitacja is carried on. The new numbers are below
    // 101 here, so these rows come first.
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          n6 + "/1 L 12 2024-06-01.. - N Kowal Jan 10270112345 - - T",
                          n1 + "/1 L 12 2024-06-01.. - N Nowakowa Anna 44051401458 Krakow - T",
                          "101/1 L 10 2024-01-10..2024-05-31 - N Dawne Imie 00000000000 - 0 T",
                          "102/1 P 10 2024-02-01.. - N Dawne Imie 00000000000 - 0 T",
                          "103/1 L 10 2024-06-01.. - N Dawne Imie 00000000000 - 0 T",
                          "104/1 O 10 2023-01-01..2024-03-31 - N Dawne Imie 00000000000 - 0 T",
                          "105/1 L 11 2024-01-01.. - N Dawne Imie 00000000000 - 0 T",
                          "106/1 L 10 2023-05-05..2024-05-31 - N Dawne Imie 00000000000 - 0 T",
                      }));
}

TEST_F(ZmianyDeklaracji, CarerChangeOfAllListsAndItsRefusals)
{
    Declaration(101, 1, 1, "L", 10, EncodeDate(2024, 1, 10));
    Declaration(102, 1, 2, "P", 10, EncodeDate(2024, 2, 1));
    ZmianaOpiekuna z;
    // This carer exists but has no declarations.
    z.StaryOpiekun = 11;
    z.NowyOpiekun = 12;
    z.DataZmiany = EncodeDate(2024, 6, 1);
    const std::vector<std::string> before = Rows();
    // No open declaration of the carer: the message, nothing written.
    EXPECT_EQ(m_->ZmienOpiekuna(z).Komunikat, kBrakDeklaracjiOpiekuna);
    EXPECT_EQ(std::string(kBrakDeklaracjiOpiekuna), "Brak aktywnych deklaracji dla podanego opiekuna\n\r(lub początek "
                                                    "ich ważności jest późniejszy od podanej daty zamiany)");
    // The same carer on both sides is refused by an exception, whereas finding nothing to change
    // is reported in Komunikat.
    z.StaryOpiekun = 12;
    EXPECT_EQ(qel::test::ErrorMessage([&] { m_->ZmienOpiekuna(z); }), "Należy wybrać dwóch różnych opiekunów");
    // A cancel at the second row takes the first back too.
    z.StaryOpiekun = 10;
    int asked = 0;
    // The callback is asked once per row, so it answers true when the second row is due, after the
    // first has been handled.
    m_->Przerwano = [&] { return ++asked == 2; };
    EXPECT_THROW(m_->ZmienOpiekuna(z), SilentAbort);
    EXPECT_EQ(asked, 2);
    // Equal to the state before, so both the closing and the new declaration of the first row were
    // undone: all rows share one transaction.
    EXPECT_EQ(Rows(), before);
    // "Wszystkie": every list of the carer.
    m_->Przerwano = nullptr;
    const WynikZmianyDeklaracji w = m_->ZmienOpiekuna(z);
    EXPECT_EQ(w.Licznik, 2);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    // The part up to the first blank is cut off because the new number is not fixed in this test.
    EXPECT_EQ(rows[0].substr(rows[0].find(' ')), " L 12 2024-06-01.. - N Nowak Anna 44051401458 Krakow - T");
    EXPECT_EQ(rows[1].substr(rows[1].find(' ')), " P 12 2024-06-01.. - N Kowal Jan 10270112345 - - T");
    EXPECT_EQ(rows[2], "101/1 L 10 2024-01-10..2024-05-31 - N Dawne Imie 00000000000 - 0 T");
    EXPECT_EQ(rows[3], "102/1 P 10 2024-02-01..2024-05-31 - N Dawne Imie 00000000000 - 0 T");
}

TEST_F(ZmianyDeklaracji, SchoolYearPromotesWithdrawsAndLeavesTheUnknown)
{
    // Type 00040 has no last class of its own, so this school supplies one. Declaration 6 refers
    // to it by REGON 111 and, being in class 6, is withdrawn; declaration 5 has no REGON and is
    // left for manual change.
    Exec("INSERT INTO Szkoly_POZ (klucz, regon, nazwa, szkola_typ, ostatnia_klasa) VALUES (1, '111', 'SP 1', "
         "'00040', 6)");
    Declaration(1, 1, 1, "S", 10, EncodeDate(2025, 9, 1), 0, "00003", 7);              // to class 8
    Declaration(2, 2, 2, "S", 10, EncodeDate(2025, 9, 1), 0, "00003", 8, "", "T");    // withdrawn
    // Only the class equal to the last one leads to withdrawal. Type G ends at 3, so class 5 is
    // past it and moves on to 6.
    Declaration(3, 1, 1, "S", 10, EncodeDate(2024, 9, 1), 0, "G", 5, "", "T");        // last class 3: to 6
    Declaration(4, 1, 2, "S", 10, EncodeDate(2026, 9, 1), 0, "00003", 7);              // starts on 1 September
    Declaration(5, 1, 1, "S", 10, EncodeDate(2025, 9, 1), 0, "00040", 2);              // unknown last class
    Declaration(6, 1, 2, "S", 10, EncodeDate(2025, 9, 1), 0, "00040", 6, "111");       // the school's last class
    Declaration(7, 1, 1, "L", 10, EncodeDate(2025, 9, 1), 0, "00003", 7);              // not school medicine
    Declaration(8, 1, 2, "S", 10, EncodeDate(2025, 9, 1), 0, "00013", 1);              // below 2 without last class
    // Declaration stores this class as NULL, which is treated like class 0 and shown as "-" below.
    Declaration(9, 1, 1, "S", 10, EncodeDate(2025, 9, 1), 0, "00013", 0);              // class 0: withdrawn
    Exec("UPDATE Pacjenci SET nazwisko = 'Nowakowa' WHERE klucz = 1");

    ZmianaRokuSzkolnego z;
    // The first calendar year of the new school year. Promoted declarations end on 2026-08-31 and
    // continue from 2026-09-01, while those withdrawn end on DataWycofania.
    z.NowyRok1 = 2026;
    z.DataWycofania = EncodeDate(2026, 6, 30);
    const WynikZmianyDeklaracji w = m_->ZmienRokSzkolny(z);
    // Counts the rows examined, including the one left for manual change: nine declarations less
    // number 4, which starts on 1 September, and number 7, which is on another list. Six were
    // handled and one was not.
    EXPECT_EQ(w.Licznik, 7);
    // In order of start and then of number: 3 starts in 2024 and leads, the others start on the
    // same day.
    EXPECT_EQ(w.Obsluzone, (std::vector<std::string>{"Dekl.nr 3 wer. 1 (Dawne Imie)", "Dekl.nr 1 wer. 1 (Dawne Imie)",
                                                     "Dekl.nr 2 wer. 2 (Dawne Imie)", "Dekl.nr 6 wer. 1 (Dawne Imie)",
                                                     "Dekl.nr 8 wer. 1 (Dawne Imie)",
                                                     "Dekl.nr 9 wer. 1 (Dawne Imie)"}));
    EXPECT_EQ(w.DoRecznejZmiany, std::vector<std::string>{"Dekl.nr 5 wer. 1 (Dawne Imie)"});
    // Unlike the carer change, a promotion keeps the number and raises the version. The old
    // version keeps its class and gets an end, the new one takes the next class, the patient's
    // present data and the old fluoride mark, as 3/2 shows. A withdrawn declaration only gets its
    // end and no new version.
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "1/1 S 10 2025-09-01..2026-08-31 7 N Dawne Imie 00000000000 - 0 T",
                          "1/2 S 10 2026-09-01.. 8 N Nowakowa Anna 44051401458 Krakow - T",
                          "2/2 S 10 2025-09-01..2026-06-30 8 T Dawne Imie 00000000000 - 0 T",
                          "3/1 S 10 2024-09-01..2026-08-31 5 T Dawne Imie 00000000000 - 0 T",
                          "3/2 S 10 2026-09-01.. 6 T Nowakowa Anna 44051401458 Krakow - T",
                          "4/1 S 10 2026-09-01.. 7 N Dawne Imie 00000000000 - 0 T",
                          "5/1 S 10 2025-09-01.. 2 N Dawne Imie 00000000000 - 0 T",
                          "6/1 S 10 2025-09-01..2026-06-30 6 N Dawne Imie 00000000000 - 0 T",
                          "7/1 L 10 2025-09-01.. 7 N Dawne Imie 00000000000 - 0 T",
                          "8/1 S 10 2025-09-01..2026-08-31 1 N Dawne Imie 00000000000 - 0 T",
                          "8/2 S 10 2026-09-01.. 2 N Kowal Jan 10270112345 - - T",
                          "9/1 S 10 2025-09-01..2026-06-30 - N Dawne Imie 00000000000 - 0 T",
                      }));
}

TEST_F(ZmianyDeklaracji, SchoolYearFiltersFluorideCancelAndRefusals)
{
    Declaration(1, 1, 1, "S", 10, EncodeDate(2025, 9, 1), 0, "00003", 3, "111", "T");
    Declaration(2, 1, 2, "S", 10, EncodeDate(2025, 9, 1), 0, "00040", 4, "222", "N");
    ZmianaRokuSzkolnego z;
    z.NowyRok1 = 2026;
    z.DataWycofania = EncodeDate(2026, 6, 30);
    const std::vector<std::string> before = Rows();
    // Nothing for the conditions: the message, nothing written.
    z.Klasa = "5";
    // The two declarations are in classes 3 and 4, so a filter on class 5 finds neither.
    EXPECT_EQ(m_->ZmienRokSzkolny(z).Komunikat, std::string(kBrakDeklaracjiSzkolnych));
    EXPECT_EQ(Rows(), before);
    z.Klasa = "x";   // not a class: no filter
    // A year that is no year is refused.
    z.NowyRok1 = 0;
    EXPECT_EQ(qel::test::ErrorMessage([&] { m_->ZmienRokSzkolny(z); }), kRokSzkolnyBledny);
    z.NowyRok1 = 2026;
    // Cancel at the second row: all taken back.
    int asked = 0;
    // Reaching a second call needs both rows, which also proves that the class "x" set above
    // filters nothing out.
    m_->Przerwano = [&] { return ++asked == 2; };
    EXPECT_THROW(m_->ZmienRokSzkolny(z), SilentAbort);
    EXPECT_EQ(Rows(), before);
    m_->Przerwano = nullptr;
    // The last class typed by hand serves the type without one; each
    // fluoride option on the new versions.
    const std::vector<std::pair<FluorNowychWersji, std::string>> fluor{
        {FluorNowychWersji::BezZmian, "T N"}, {FluorNowychWersji::Zaznacz, "T T"}, {FluorNowychWersji::Odznacz, "N N"}};
    // The first and third characters of the expected text are the fluoride marks of the new
    // versions of declarations 1 and 2, which start from T and N.
    for (const auto& [opcja, oczekiwane] : fluor) {
        // The previous pass has already promoted the rows, so each option starts from fresh ones.
        Exec("DELETE FROM DeklaracjeNFZ");
        Declaration(1, 1, 1, "S", 10, EncodeDate(2025, 9, 1), 0, "00003", 3, "111", "T");
        Declaration(2, 1, 2, "S", 10, EncodeDate(2025, 9, 1), 0, "00040", 4, "222", "N");
        // Serves only declaration 2, whose type has no last class: 4 is below 6, so it goes to
        // class 5. Type 00003 has its own last class 8.
        z.OstatniaKlasa = 6;
        z.Fluor = opcja;
        EXPECT_EQ(m_->ZmienRokSzkolny(z).Licznik, 2);
        const std::vector<std::string> rows = Rows();
        // The count of 2 above would also hold if declaration 2 were left for manual change. Four
        // rows show that both really got a new version.
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[1], "1/2 S 10 2026-09-01.. 4 " + oczekiwane.substr(0, 1) + " Nowak Anna 44051401458 Krakow - T");
        EXPECT_EQ(rows[3], "2/2 S 10 2026-09-01.. 5 " + oczekiwane.substr(2, 1) + " Kowal Jan 10270112345 - - T");
    }
    // The REGON and the type narrow the run.
    Exec("DELETE FROM DeklaracjeNFZ");
    Declaration(1, 1, 1, "S", 10, EncodeDate(2025, 9, 1), 0, "00003", 3, "111", "T");
    Declaration(2, 1, 2, "S", 10, EncodeDate(2025, 9, 1), 0, "00040", 4, "222", "N");
    // z still carries the last class 6 from the loop, without which declaration 2 would not be
    // among those handled.
    z.SzkolaRegon = "222";
    EXPECT_EQ(m_->ZmienRokSzkolny(z).Obsluzone, std::vector<std::string>{"Dekl.nr 2 wer. 1 (Dawne Imie)"});
    z.SzkolaRegon.clear();
    z.TypSzkoly = "00003";
    // No new rows are needed before this run: the one before touched only declaration 2, so
    // declaration 1 is still open in its first version.
    EXPECT_EQ(m_->ZmienRokSzkolny(z).Obsluzone, std::vector<std::string>{"Dekl.nr 1 wer. 1 (Dawne Imie)"});
}

// The facility menu of the declaration printouts: the primary-care units
// with a kind, by name; the others stay out.
TEST_F(ZmianyDeklaracji, PrimaryCareUnitsToChooseFrom)
{
    // A nullptr here is written as NULL, so a missing mark and a missing kind are tested apart
    // from the value "N". The keys of the two units that qualify run against their names, which
    // makes an order by key visible as an error.
    const struct {
        int klucz;
        const char* nazwa;
        const char* poz;
        const char* typ;
    } jednostki[] = {{21, "Poradnia POZ B", "T", "L"}, {22, "Poradnia POZ A", "T", "P"},
                     {23, "Bez rodzaju", "T", nullptr}, {24, "Szpital", "N", "L"}, {25, "Bez POZ", nullptr, "L"}};
    for (const auto& j : jednostki)
        Exec("INSERT INTO Zaklady (klucz, grupa, nazwa, poz, poz_typ) VALUES (?, 'P', ?, ?, ?)",
             {Variant(j.klucz), Variant(j.nazwa), j.poz ? Variant(j.poz) : Variant(), j.typ ? Variant(j.typ) : Variant()});
    EXPECT_EQ(m_->PlacowkiDoWyboru(), (std::vector<std::pair<std::int64_t, std::string>>{{22, "Poradnia POZ A"},
                                                                                      {21, "Poradnia POZ B"}}));
}

} // namespace
