// The move of a duplicate firm's or patient's data onto the record kept, on
// a database made by the updater's scripts: the scopes, the refusals, the
// questions (a No leaves everything as it was), the interest rows, the
// cooperative history renumbering, a refused deletion rolling the whole
// move back, the trail row, the statements the schema lacks, and a move
// meeting another workstation's edit of the source.
#include "PrzeniesienieDanych.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "dFirmy.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace qel;

namespace {

// The question texts are compared whole, including the \n\r order of their line breaks, so a
// change of wording in the program has to be repeated here.
const std::string kDeklaracje =
    "UWAGA\n\r\n\rObydwie osoby mają deklaracje wysłane do NFZ\n\r"
    "Kontynuacja pracy spowoduje przypisanie wszystkich tych deklaracji jednej osobie.\n\r"
    "Jeśli deklaracje są aktualne to przenoszenie danych należy przerwać\n\r\n\r"
    "Czy kontynuować przenoszenie danych ?";
// The "2 wierszy" in the text is the number of interest rows that SetUp gives to patient 2; adding
// a row there changes this text.
const std::string kOdsetki = "UWAGA\n\r\n\rObydwie firmy (osoby) mają wprowadzone odsetki\n\r"
                             "Odsetki firmy (osoby) przenoszonej zostaną usunięte (2 wierszy)\n\r\n\r"
                             "Czy kontynuować przenoszenie danych ?";

// Przenies recognises the two confirmations by equality with these constants. If one stopped
// matching, it would be recorded in pytania_ and use up an answer meant for a later question.
const std::string kPierwsze =
    "UWAGA\n\r\n\rNiniejsza opcja programu służy WYŁĄCZNIE\n\rdo poprawy błędnie wprowadzonych danych\n\r"
    "kiedy powtórnie wprowadzono już istniejącą firmę (osobę)\n\r\n\r"
    "W przypadku pacjentów rozliczonych przez NFZ (deklaracje, wizyty)\n\r"
    "przeniesienie może spowodowac niezgodności w danych rozliczeniowych\n\r\n\r"
    "Czy przenieść dane do drugiej firmy (osoby) ?";
const std::string kDrugie = "UWAGA\n\r\n\rPrzeniesione dane (ZA WSZYSTKIE LATA) zostaną dołączone\n\r"
                            "do dotychczasowyh danych firmy (osoby) docelowej\n\r"
                            "i ich późniejsze rozdzielenie będzie NIEMOŻLIWE\n\r\n\r"
                            "Czy NA PEWNO przenieść dane do drugiej firmy (osoby) ?";

using Wiersze = std::vector<std::pair<std::string, std::int64_t>>;

// Holds a small set of linked rows, a way to print them as one text (Stan) and a way to run a move
// with scripted answers (Przenies). Tests compare Stan before and after, so a row changed by
// mistake shows up even when the test is about another table.
class Przeniesienie : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Patients: 1 kept, 2 the duplicate; firms: 100 kept, 101 the
        // duplicate, 102 the program's own.
        Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, uwagi) VALUES (1, 'Nowak', 'Anna', 'stała')");
        // The duplicate patient belongs to the duplicate firm, which gives a firm's move one row
        // to change in PACJENCI.ZOZ. The first name differs from the kept patient's, so a test can
        // tell whose description survived.
        Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie, uwagi, zoz) VALUES (2, 'Nowak', 'Ana', 'alergia', 101)");
        for (int k : {100, 101, 102})
            Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (?, ?)", {Variant(k), Variant("Firma " + std::to_string(k))});
        // One document belongs to the patient and one to the firm, so a move of either kind should
        // count exactly one and leave the other where it is.
        Exec("INSERT INTO DokumentyKsiegowe (klucz, typdotyczy, pacjent) VALUES (20, 'C', 2)");
        Exec("INSERT INTO DokumentyKsiegowe (klucz, typdotyczy, firma) VALUES (21, 'K', 101)");
        // Row 30 has a stay and row 31 has none, and both must follow the patient. Row 32 belongs
        // to the kept patient, so both persons have rows here, the situation the declarations
        // question describes.
        Exec("INSERT INTO HistoriaXML (klucz, pacjent, pobyt) VALUES (30, 2, 10)");
        Exec("INSERT INTO HistoriaXML (klucz, pacjent, pobyt) VALUES (31, 2, 0)");
        Exec("INSERT INTO HistoriaXML (klucz, pacjent, pobyt) VALUES (32, 1, 0)");
        // The months tell the rows apart in Stan: January and February are the source's, March the
        // target's.
        for (const char* d : {"2026-01-01", "2026-02-01"})
            Exec("INSERT INTO Odsetki (typdotyczy, dtyp, dotyczy, data) VALUES ('C', 'U', 2, ?)", {Variant(d)});
        Exec("INSERT INTO Odsetki (typdotyczy, dtyp, dotyczy, data) VALUES ('C', 'U', 1, '2026-03-01')");
    }

    // The references of the fixture, as they stand.
    std::string Stan()
    {
        // LIST over no rows gives NULL, which is shown as "-" so that an emptied table is still
        // visible in the text.
        auto v = [&](const std::string& sql) {
            const Variant x = Value(sql);
            return x.IsNull() ? std::string("-") : x.AsString();
        };
        // COALESCE is needed around nullable columns, because joining a NULL with || makes the
        // whole entry NULL and LIST would then drop the row. A patient prints as key=remarks/firm,
        // for example 2=alergia/101. Phones, stays and the trail are not included, so tests check
        // those separately.
        return "pacjenci:" + v("SELECT LIST(klucz || '=' || COALESCE(uwagi, '') || '/' || COALESCE(zoz, 0), ';') "
                               "FROM (SELECT * FROM Pacjenci ORDER BY klucz)") +
               " dok:" + v("SELECT LIST(klucz || '=' || COALESCE(pacjent, 0) || '/' || COALESCE(firma, 0), ';') "
                           "FROM (SELECT * FROM DokumentyKsiegowe ORDER BY klucz)") +
               " xml:" + v("SELECT LIST(klucz || '=' || pacjent, ';') FROM (SELECT * FROM HistoriaXML ORDER BY klucz)") +
               " ods:" + v("SELECT LIST(dotyczy || '@' || EXTRACT(MONTH FROM data), ';') "
                           "FROM (SELECT * FROM Odsetki ORDER BY data)") +
               " firmy:" + v("SELECT LIST(klucz, ';') FROM (SELECT klucz FROM Firmy ORDER BY klucz)");
    }

    // Takes the order by value, so setting FirmaWlasna does not touch the caller's copy. The
    // answers are used from the front, one per recorded question, and once they run out the reply
    // is No; a question that a test did not expect therefore stops the move.
    WynikPrzeniesienia Przenies(ZlecaniePrzeniesienia z, std::vector<bool> odpowiedzi = {})
    {
        z.FirmaWlasna = 102;
        TdmFirmy firmy(*system_);
        TdmPacjenci pacjenci(*system_);
        return PrzeniesDane(*system_, z, {&firmy, &pacjenci}, [&](const std::string& pytanie) {
            // The two confirmations come first, answered Yes here.
            if (pytanie == kPierwsze || pytanie == kDrugie)
                return true;
            // Recorded before the answer is chosen, so a question answered No is listed too.
            pytania_.push_back(pytanie);
            const bool tak = !odpowiedzi.empty() && odpowiedzi.front();
            if (!odpowiedzi.empty())
                odpowiedzi.erase(odpowiedzi.begin());
            return tak;
        });
    }

    // Grows over successive calls within one test, so a test that moves more than once clears it
    // in between.
    std::vector<std::string> pytania_;
};

TEST_F(Przeniesienie, RefusalsLeaveEverythingAsItWas)
{
    const std::string przed = Stan();
    struct Case {
        std::string typ;
        std::int64_t skad, dokad;
        std::string komunikat;
    };
    // Makes firm 100 a financial entity for the last case below; firm 102 is the one Przenies
    // passes as FirmaWlasna. The first two cases differ in kind but get the same message, since
    // source equals target in both.
    Exec("INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (3, 100)");
    for (const Case& c : std::vector<Case>{
             {"C", 2, 2, "DOKĄD jest takie same jak SKĄD"},
             {"K", 101, 101, "DOKĄD jest takie same jak SKĄD"},
             {"K", 102, 100, "Firma jest podmiotem finansowym systemu\n\rPrzeniesienie nie jest możliwe"},
             {"K", 100, 101, "Firma jest podmiotem finansowym systemu\n\rPrzeniesienie nie jest możliwe"},
         }) {
        ZlecaniePrzeniesienia z;
        z.TypDotyczy = c.typ;
        z.Skad = c.skad;
        z.Dokad = c.dokad;
        EXPECT_EQ(qel::test::ErrorMessage([&] { Przenies(z); }), c.komunikat) << c.skad;
    }
    // Shows that the refusals come before the declarations and interest questions. The two
    // confirmations would not appear here, because Przenies does not record them.
    EXPECT_TRUE(pytania_.empty());
    EXPECT_EQ(Stan(), przed);
}

TEST_F(Przeniesienie, EitherConfirmationAnsweredNoEndsSilently)
{
    const std::string przed = Stan();
    // With {false} the second confirmation must not be asked at all; with {true, false} both are
    // asked and the second stops the move.
    for (const std::vector<bool>& odpowiedzi : {std::vector<bool>{false}, std::vector<bool>{true, false}}) {
        ZlecaniePrzeniesienia z;
        z.TypDotyczy = "C";
        z.Skad = 2;
        z.Dokad = 1;
        z.Usun = true;
        std::vector<std::string> pytania;
        std::size_t i = 0;
        TdmPacjenci pacjenci(*system_);
        // PrzeniesDane is called directly because Przenies always answers Yes to these two
        // questions. The firms module may be null here, as the move concerns a patient.
        EXPECT_THROW(PrzeniesDane(*system_, z, {nullptr, &pacjenci},
                                  [&](const std::string& p) {
                                      pytania.push_back(p);
                                      return i < odpowiedzi.size() && odpowiedzi[i++];
                                  }),
                     SilentAbort);
        std::vector<std::string> oczekiwane{kPierwsze, kDrugie};
        // Cuts the expected list to the number of answers: one answer leaves just the first
        // confirmation, two keep both.
        oczekiwane.resize(odpowiedzi.size());
        EXPECT_EQ(pytania, oczekiwane);
    }
    EXPECT_EQ(Stan(), przed);
}

TEST_F(Przeniesienie, FirmsMedicalScopeLeavesTheAccounting)
{
    // TypDotyczy is left at its default, which means a firm, as the trail text checked below
    // confirms.
    ZlecaniePrzeniesienia z;
    z.Skad = 101;
    z.Dokad = 100;
    z.Zakres = ZakresPrzeniesienia::Medyczne;
    const WynikPrzeniesienia w = Przenies(z);
    // Just the patient's link to the firm falls within this scope. Document 21 stays with firm
    // 101, and the firm remains because Usun was not set.
    EXPECT_EQ(w.Przeniesione, (Wiersze{{"PACJENCI.ZOZ", 1}}));
    EXPECT_FALSE(w.Usunieto);
    EXPECT_EQ(Stan(), "pacjenci:1=stała/0;2=alergia/100 dok:20=2/0;21=0/101 xml:30=2;31=2;32=1 "
                      "ods:2@1;2@2;1@3 firmy:100;101;102");
    EXPECT_TRUE(pytania_.empty());
    // The trail holds a heading with the keys and the scope, then a line with the name and row
    // count of the statement that moved something.
    EXPECT_EQ(Value("SELECT TYP || KOD || ':' || INFO FROM SLAD").AsString(),
              "UP:Przeniesienie danych firmy 101 -> 100, zakres Medyczne\nPACJENCI.ZOZ: 1");
}

TEST_F(Przeniesienie, DeclarationsQuestionNoRollsBackYesMovesAllAndDeletes)
{
    ZlecaniePrzeniesienia z;
    z.TypDotyczy = "C";
    z.Skad = 2;
    z.Dokad = 1;
    z.Usun = true;
    const std::string przed = Stan();
    // The No arrives after both confirmations were accepted, so it has to undo whatever the move
    // has done by then, the trail row included.
    EXPECT_THROW(Przenies(z, {false}), SilentAbort);
    EXPECT_EQ(pytania_, (std::vector<std::string>{kDeklaracje}));
    EXPECT_EQ(Stan(), przed);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD").AsInteger(), 0);

    // No to the interest question: nothing either.
    pytania_.clear();
    // The declarations are accepted and the interest refused, which also fixes the order of the
    // two questions.
    EXPECT_THROW(Przenies(z, {true, false}), SilentAbort);
    EXPECT_EQ(pytania_, (std::vector<std::string>{kDeklaracje, kOdsetki}));
    EXPECT_EQ(Stan(), przed);

    pytania_.clear();
    const WynikPrzeniesienia w = Przenies(z, {true, true});
    EXPECT_EQ(pytania_, (std::vector<std::string>{kDeklaracje, kOdsetki}));
    EXPECT_TRUE(w.Usunieto);
    // Compared as a list, so the order of the statements matters as well as the counts. Statements
    // that touched no row are absent: the patient has no phones here, and no phone entry appears.
    EXPECT_EQ(w.Przeniesione, (Wiersze{{"DOKUMENTYKSIEGOWE.PACJENT", 1},
                                       {"HISTORIAXML.PACJENT", 2},
                                       {"ODSETKI (usunięte)", 2},
                                       {"PACJENCI.UWAGI", 1}}));
    // The interest of the target stays alone; the remarks are merged; the
    // declarations without a stay went too, so the source could go.
    EXPECT_EQ(Stan(), "pacjenci:1=stała alergia/0 dok:20=1/0;21=0/101 xml:30=1;31=1;32=1 ods:1@3 "
                      "firmy:100;101;102");
    // Both moved rows get today's date in the two change columns. The kept patient's own row 32
    // was not moved, so the count is 2, not 3.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HistoriaXML WHERE ostatnia_zmiana = CURRENT_DATE "
                    "AND ostatnia_zmiana_rozl = CURRENT_DATE")
                  .AsInteger(),
              2);
    EXPECT_EQ(Value("SELECT LIST(INFO, '|') FROM SLAD WHERE TYP = 'U' AND KOD = 'P'").AsString(),
              "Przeniesienie danych osoby 2 -> 1, zakres Wszystko, usunięto\nDOKUMENTYKSIEGOWE.PACJENT: 1\n"
              "HISTORIAXML.PACJENT: 2\nODSETKI (usunięte): 2\nPACJENCI.UWAGI: 1");
}

TEST_F(Przeniesienie, FirmDeletedWithItsDescriptionCopied)
{
    // The three cases of copying a column: the tax number is set in the source alone, the town in
    // both, the street in the target alone. The town therefore becomes Lublin, while Polna stays
    // because an empty source column overwrites nothing.
    Exec("UPDATE Firmy SET nip = '526-000-12-34', adrmiejscowosc = 'Lublin' WHERE klucz = 101");
    Exec("UPDATE Firmy SET adrmiejscowosc = 'Radom', adrulica = 'Polna' WHERE klucz = 100");
    ZlecaniePrzeniesienia z;
    z.Skad = 101;
    z.Dokad = 100;
    z.Usun = true;
    z.PrzepiszOpis = true;
    const WynikPrzeniesienia w = Przenies(z);
    EXPECT_TRUE(w.Usunieto);
    // Zakres is left at its default, so the medical link and the accounting document both move
    // before firm 101 is deleted.
    EXPECT_EQ(w.Przeniesione, (Wiersze{{"PACJENCI.ZOZ", 1}, {"DOKUMENTYKSIEGOWE.FIRMA", 1}}));
    EXPECT_EQ(Stan(), "pacjenci:1=stała/0;2=alergia/100 dok:20=2/0;21=0/100 xml:30=2;31=2;32=1 "
                      "ods:2@1;2@2;1@3 firmy:100;102");
    // Every non-empty column of the source overwrites the target's.
    EXPECT_EQ(Value("SELECT nazwa || '|' || nip || '|' || adrmiejscowosc || '|' || adrulica FROM Firmy WHERE klucz = 100")
                  .AsString(),
              "Firma 101|526-000-12-34|Lublin|Polna");
}

TEST_F(Przeniesienie, PatientDeletedWithItsDescriptionCopied)
{
    // One phone for each patient: the source's must be deleted and the target's must remain, which
    // the number left at the end shows.
    Exec("INSERT INTO Telefony (klucz, telefon, dotyczy, typdotyczy) VALUES (40, '601000002', 2, 'C')");
    Exec("INSERT INTO Telefony (klucz, telefon, dotyczy, typdotyczy) VALUES (41, '601000001', 1, 'C')");
    ZlecaniePrzeniesienia z;
    z.TypDotyczy = "C";
    z.Skad = 2;
    z.Dokad = 1;
    z.Zakres = ZakresPrzeniesienia::Finansowe;
    z.Usun = true;
    z.PrzepiszOpis = true;
    // One answer is enough, since in the financial scope the declarations question is not asked.
    // If it were, it would take this Yes and the interest question would get No, ending in
    // SilentAbort.
    const WynikPrzeniesienia w = Przenies(z, {true});
    EXPECT_EQ(w.Przeniesione, (Wiersze{{"DOKUMENTYKSIEGOWE.PACJENT", 1},
                                       {"ODSETKI (usunięte)", 2},
                                       {"PACJENCI.UWAGI", 1},
                                       {"TELEFONY (usunięte)", 1}}));
    // The source's phones go with it; its non-empty columns overwrite the
    // target's, the merged remarks too (the copy comes last).
    EXPECT_EQ(Value("SELECT LIST(telefon) FROM Telefony").AsString(), "601000001");
    // The remarks are first merged into "stała alergia" and then replaced by the source's
    // "alergia"; with the two steps swapped, the merged text would survive. The firm link 101 is
    // copied over the target's empty one in the same way.
    EXPECT_EQ(Stan(), "pacjenci:1=alergia/101 dok:20=1/0;21=0/101 xml:30=2;31=2;32=1 ods:1@3 firmy:100;101;102");
    EXPECT_EQ(Value("SELECT nazwisko || ' ' || imie FROM Pacjenci WHERE klucz = 1").AsString(), "Nowak Ana");
}

TEST_F(Przeniesienie, RefusedDeletionRollsTheWholeMoveBack)
{
    // A stay of the source outside the financial scope keeps it from going.
    Exec("INSERT INTO Pobyty (klucz, pacjent) VALUES (10, 2)");
    const std::string przed = Stan();
    ZlecaniePrzeniesienia z;
    z.TypDotyczy = "C";
    z.Skad = 2;
    z.Dokad = 1;
    z.Zakres = ZakresPrzeniesienia::Finansowe;
    z.Usun = true;
    // The single Yes goes to the interest question, so the move gets past its questions and is
    // stopped by the deletion check instead.
    const std::string blad = qel::test::ErrorMessage([&] { Przenies(z, {true}); });
    EXPECT_EQ(blad, "Nowak Ana ma zarejestrowane pobyty w części medycznej");
    EXPECT_EQ(pytania_, (std::vector<std::string>{kOdsetki}));
    // The interest rows, the document and the remarks must all be back, although the move and not
    // the user was the one to stop.
    EXPECT_EQ(Stan(), przed);
    EXPECT_EQ(Value("SELECT pacjent FROM Pobyty WHERE klucz = 10").AsInteger(), 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE TYP = 'U'").AsInteger(), 0);
}

TEST_F(Przeniesienie, MembershipHistoryFollowsTheTargetsLastNumber)
{
    // The cooperative's history belongs to a program outside the suite; its
    // table made here as that program has it.
    Exec("CREATE TABLE HISTORIA_CZLONKOW (TYPDOTYCZY VARCHAR(1), DOTYCZY INTEGER, LP INTEGER, POMIESZCZENIE INTEGER)");
    // Both firms are members. The target already has its membership, so the source's is deleted,
    // not moved, leaving number 1 with firm 100.
    Exec("INSERT INTO CZLONKOWIE_SPOLDZIELNI (numer, typdotyczy, dotyczy) VALUES (1, 'K', 100)");
    Exec("INSERT INTO CZLONKOWIE_SPOLDZIELNI (numer, typdotyczy, dotyczy) VALUES (2, 'K', 101)");
    // The target's highest number is 5, so a source row gets 5 plus its own number: 1 becomes 6
    // and 3 becomes 8. Row 2 has no room (0) and is deleted, which leaves a gap at 7.
    for (auto [d, lp, pom] : {std::tuple{100, 3, 1}, std::tuple{100, 5, 1}, std::tuple{101, 1, 7},
                              std::tuple{101, 2, 0}, std::tuple{101, 3, 8}})
        Exec("INSERT INTO HISTORIA_CZLONKOW VALUES ('K', ?, ?, ?)", {Variant(d), Variant(lp), Variant(pom)});
    ZlecaniePrzeniesienia z;
    z.Skad = 101;
    z.Dokad = 100;
    z.Zakres = ZakresPrzeniesienia::Czynszowe;
    const WynikPrzeniesienia w = Przenies(z);
    EXPECT_EQ(w.Przeniesione, (Wiersze{{"CZLONKOWIE_SPOLDZIELNI (usunięte)", 1},
                                       {"HISTORIA_CZLONKOW.DOTYCZY", 2},
                                       {"HISTORIA_CZLONKOW (usunięte)", 1}}));
    EXPECT_EQ(Value("SELECT LIST(dotyczy || ':' || lp || ':' || pomieszczenie, ';') FROM "
                    "(SELECT * FROM HISTORIA_CZLONKOW ORDER BY dotyczy, lp)")
                  .AsString(),
              "100:3:1;100:5:1;100:6:7;100:8:8");
    EXPECT_EQ(Value("SELECT LIST(numer || ':' || dotyczy) FROM CZLONKOWIE_SPOLDZIELNI").AsString(), "1:100");
    // HISTORIA_CZLONKOW is not among the skipped names because the test has just created it; the
    // three listed refer to tables or columns this database lacks.
    EXPECT_EQ(w.Pominiete, (std::vector<std::string>{"LOKALE_WSPOLCZLONKOW.DOTYCZY", "WINDYKACJA.DOTYCZY", "SALDA_ROZLICZEN.WINDYKACJA"}));
    EXPECT_NE(KomunikatPrzeniesienia(w).find("Pominięto (brak w bazie danych):"), std::string::npos);
}

TEST_F(Przeniesienie, EveryStatementRunsOrIsNamedSkipped)
{
    // Compares the program's list of skipped statements with the database's own catalogue, so that
    // a misspelt table or column in a statement cannot pass as one that is merely absent here
    // without appearing in that list.
    Transaction t(db_->Db(), {TransactionMode::ReadOnly});
    std::set<std::pair<std::string, std::string>> katalog;
    {
        // The system tables keep names in padded columns; without TRIM the lookups below would
        // find nothing.
        Statement s(t, "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS");
        ResultSet r = s.Open();
        while (r.Next())
            katalog.emplace(r.Value(0u).AsString(), r.Value(1u).AsString());
    }
    const std::vector<std::string> pominiete = PominieteInstrukcje(*system_);
    const std::set<std::string> wykaz(pominiete.begin(), pominiete.end());
    std::set<std::string> nazwy;
    for (const char* typ : {"K", "C"})
        for (const auto& i : InstrukcjePrzeniesienia(typ)) {
            nazwy.insert(i.Nazwa);
            // A statement needs all its table and column pairs, so a single absent pair is enough
            // to expect it in the skipped list.
            const bool brak = std::any_of(i.Kolumny.begin(), i.Kolumny.end(),
                                          [&](const auto& c) { return !katalog.count(c); });
            // Checked both ways: a statement that cannot run must be listed, and one that can run
            // must not be.
            EXPECT_EQ(brak, wykaz.count(i.Nazwa) > 0) << i.Nazwa;
        }
    // The reverse check: a name in the skipped list has to belong to a statement of one of the two
    // kinds.
    for (const auto& p : pominiete)
        EXPECT_TRUE(nazwy.count(p)) << p;
    // The housing programs' tables are not in this schema.
    EXPECT_TRUE(wykaz.count("HISTORIA_CZLONKOW.DOTYCZY"));
    EXPECT_FALSE(wykaz.count("POBYTY.PACJENT"));
}

TEST_F(Przeniesienie, SourceEditedElsewhereFailsCleanly)
{
    // Another workstation holds the source patient in edit.
    auto inna = db_->OpenAnother();
    // The edit stays uncommitted on a second connection, so the record is held for the whole move
    // and is released only by the Commit further down.
    Transaction edycja(*inna);
    ExecuteSql(edycja, "UPDATE Pacjenci SET imie = 'Anna' WHERE klucz = 2");

    const std::string przed = Stan();
    work_ = std::make_unique<Transaction>(db_->Db(), TransactionOptions{TransactionMode::ReadWrite, 1});
    ZlecaniePrzeniesienia z;
    z.TypDotyczy = "C";
    z.Skad = 2;
    z.Dokad = 1;
    z.Usun = true;
    // Both questions are answered Yes, so the move can fail on the held record alone and not on a
    // No.
    const std::string blad = qel::test::ErrorMessage([&] { Przenies(z, {true, true}); });
    // The last line of the message is cut off, since the server names the concurrent transaction
    // there and its number changes from run to run.
    EXPECT_EQ(blad.substr(0, blad.rfind('\n')), "deadlock\n-update conflicts with concurrent update");
    // The failed transaction is ended and dropped before the other edit commits, so the state is
    // read afterwards without the rest of the attempted move.
    work_->Rollback();
    work_.reset();
    edycja.Commit();
    // Stan does not print first names, so it must match although the other workstation's change is
    // now committed. That change is checked separately below: the fixture's first name has been
    // replaced by the edited one.
    EXPECT_EQ(Stan(), przed);
    EXPECT_EQ(Value("SELECT imie FROM Pacjenci WHERE klucz = 2").AsString(), "Anna");
}

} // namespace
