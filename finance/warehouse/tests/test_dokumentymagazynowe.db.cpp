// The warehouse document header over a database made by the updater's
// scripts: the number series, the checks before a header is saved, the
// default dates, the receiving unit of an internal issue, the default
// pricing strategy, and two workstations drawing numbers of one series.
#include "dDokumentyMagazynowe.h"
#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelNiedostepne.h"
#include "QelParamList.h"
#include "QelPolaRekordu.h"
#include "QelText.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

using qel::test::Raised;

// The key of the first unit inserted in SetUp. Several SQL texts below write the same 10
// literally, so the two have to change together.
constexpr std::int64_t kApteka = 10;

// Uses the stream's default format, which drops trailing zeros: 7.5 stays "7.5", 12.3456 keeps its
// four places and zero is "0". The expected rows below depend on this form.
std::string Liczba(double v)
{
    std::ostringstream out;
    out << v;
    return out.str();
}

// Modules made by Modul keep a pointer to zmienne_ and a function bound to this fixture, so they
// must not outlive it.
class Dokumenty : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (10, 'Apteka szpitalna', 'APT')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (11, 'Magazyn gospodarczy', 'MAG')");
        dm_ = Modul(*system_);
    }
    void TearDown() override
    {
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Takes the system as a parameter because the racing tests give each workstation its own,
    // while dm_ uses the fixture's.
    std::unique_ptr<TdmDokumentyMagazynowe> Modul(TdmSystem& system)
    {
        DokumentyProgramContext c;
        c.Variables = &zmienne_;
        c.DateFormat = "dd.mm.yyyy";
        // The date is read when the module asks for it, not when the module is built. A test can
        // therefore change dzis_ after SetUp and still affect dm_.
        c.Today = [this] { return dzis_; };
        return std::make_unique<TdmDokumentyMagazynowe>(system, c);
    }
    // A stored header of a series.
    void Naglowek(int klucz, std::int64_t zaklad, const std::string& typ, const std::string& td,
                  const std::string& podtyp, const std::string& nr, const std::string& korekta = "")
    {
        // Plain SQL goes past the module's checks and numbering, so a test can store numbers such
        // as "ABC" or one already taken. The number is padded on the left to 15 characters, as the
        // module stores it; an empty korekta becomes NULL. The period is April 2024, the one
        // Kontekst sets.
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
             "NR_DOKUM, KOREKTA, DATA_WYST) VALUES (?, ?, 2024, 4, ?, ?, ?, ?, "
             "LPAD(CAST(? AS VARCHAR(15)), 15, ' '), ?, '2024-04-10')",
             {Variant(klucz), Variant(zaklad), Variant(td == "RW" ? "-" : "+"), Variant(td), Variant(podtyp),
              Variant(typ), Variant(nr), korekta.empty() ? Variant() : Variant(korekta)});
    }
    // Sets what the numbering reads to tell one series from another: warehouse, material type,
    // year, month, direction, document type and sub-type. It has to run before
    // ObrotyMagazynuAppend, as a new header is filled from these values.
    void Kontekst(TdmDokumentyMagazynowe& dm, std::int64_t zaklad, const std::string& typ, const std::string& td,
                  const std::string& podtyp)
    {
        dm.SetMagazyn(zaklad);
        dm.SetTypMaterialu(typ);
        dm.SetRok(2024);
        dm.SetMiesiac(4);
        dm.Przych_rozch = td == "RW" ? "-" : "+";
        dm.Typ_dokum = td;
        dm.PodTyp_dokum = podtyp;
    }
    // Spaces become underscores, so the padding can be seen in the expected text: number 12 reads
    // as 13 underscores and "12". The inner query orders the rows by key before they are joined.
    std::string Numery()
    {
        return Value("SELECT LIST(KLUCZ || ':' || REPLACE(NR_DOKUM, ' ', '_'), ' ') FROM "
                     "(SELECT * FROM OBROTYMAGAZYNU ORDER BY KLUCZ)")
            .AsString();
    }

    TQelParamList zmienne_;
    // Lies in the period of Kontekst, so a header saved with its default date passes the check of
    // date against period.
    TDateTime dzis_ = EncodeDate(2024, 4, 15);
    std::unique_ptr<TdmDokumentyMagazynowe> dm_;
};

TEST_F(Dokumenty, TheNextNumberOfASeries)
{
    struct Przypadek {
        const char* opis;
        // The rows are stored in this order with rising keys, so the last one of a case is its
        // newest entry.
        std::vector<std::vector<std::string>> zapisane;   // typ, td, podtyp, nr, korekta
        std::string typ, td, podtyp;
        std::int64_t numer;
    };
    // 9 followed by 10 must give 11, which a comparison of unpadded text would miss, since "9"
    // sorts after "10". "ABC" and "7A" are passed over and 7 leads to 8. For drugs PLP at 5 gives
    // 6 although REC is at 9, while for material type M the sub-type does not count and 5 and 9
    // give 10. A correction numbered 4 moves the ordinary series on to 5.
    const std::vector<Przypadek> przypadki = {
        {"9 and 10 stored padded", {{"L", "PZ", "REC", "9", ""}, {"L", "PZ", "REC", "10", ""}}, "L", "PZ", "REC", 11},
        {"the newest entries not numeric",
         {{"L", "PZ", "REC", "7", ""}, {"L", "PZ", "REC", "ABC", ""}, {"L", "PZ", "REC", "7A", ""}},
         "L", "PZ", "REC", 8},
        {"an empty series", {{"L", "RW", "REC", "4", ""}}, "L", "PZ", "REC", 1},
        {"drug sub-types are separate series", {{"L", "RW", "PLP", "5", ""}, {"L", "RW", "REC", "9", ""}},
         "L", "RW", "PLP", 6},
        {"material documents share one series", {{"M", "RW", "XXX", "5", ""}, {"M", "RW", "ABC", "9", ""}},
         "M", "RW", "XXX", 10},
        {"a correction shares the series", {{"L", "PZ", "REC", "3", ""}, {"L", "PZ", "REC", "4", "T"}},
         "L", "PZ", "REC", 5},
    };
    for (const auto& p : przypadki) {
        // Starts the case from an empty table; the keys can then begin at 1 again and numbers of
        // the case before do not count.
        Exec("DELETE FROM OBROTYMAGAZYNU");
        int klucz = 1;
        for (const auto& z : p.zapisane)
            Naglowek(klucz++, kApteka, z[0], z[1], z[2], z[3], z[4]);
        // Another warehouse's and another month's documents are not the series.
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
             "NR_DOKUM) VALUES (100, 11, 2024, 4, '+', 'PZ', 'REC', 'L', '             99')");
        // Both strangers carry numbers far above those of the cases. If the month were ignored,
        // the drug PZ cases would answer 99 instead of a small number; if the warehouse were, 100.
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
             "NR_DOKUM) VALUES (101, 10, 2024, 5, '+', 'PZ', 'REC', 'L', '             98')");
        Kontekst(*dm_, kApteka, p.typ, p.td, p.podtyp);
        EXPECT_EQ(dm_->NumerObrotuMagazynu(), p.numer) << p.opis;
    }
}

TEST_F(Dokumenty, AHeaderIsCheckedBeforeItIsSaved)
{
    // Two stored documents the new ones are measured against, a drug receipt and a material
    // receipt, both with number 12. Their keys from 9000 up mark them as permanent for the
    // clean-up in the loop, which relies on generated keys being lower.
    Naglowek(9001, kApteka, "L", "PZ", "REC", "12");
    Naglowek(9002, 11, "M", "PZ", "XXX", "12");
    struct Przypadek {
        const char* opis;
        std::int64_t zaklad;
        std::string typ, podtyp, nr, korekta;
        TDateTime data;
        std::string blad;
    };
    const TDateTime kwiecien = EncodeDate(2024, 4, 3);
    // " 12 " is refused although the stored text is padded differently, so the typed number is
    // brought to the stored form before it is compared. The correction flag separates numbers
    // here, unlike in the drawing of the next number, where corrections share the series. The
    // sub-type separates them for drugs and not for materials.
    const std::vector<Przypadek> przypadki = {
        {"31 March in period April", kApteka, "L", "REC", "20", "", EncodeDate(2024, 3, 31), kDataNiezgodnaZOkresem},
        {"a taken number", kApteka, "L", "REC", " 12 ", "", kwiecien, kIstniejeNumerDokumentu},
        {"the number in another correction class", kApteka, "L", "REC", "12", "T", kwiecien, ""},
        {"a drug number under another sub-type", kApteka, "L", "NAR", "12", "", kwiecien, ""},
        {"a material number under another sub-type", 11, "M", "ABC", "12", "", kwiecien, kIstniejeNumerDokumentu},
    };
    for (const auto& p : przypadki) {
        Kontekst(*dm_, p.zaklad, p.typ, "PZ", p.podtyp);
        dm_->ObrotyMagazynuAppend(true);
        dm_->ObrotyMagazynu.FieldByName("NR_DOKUM").SetAsString(p.nr);
        dm_->ObrotyMagazynu.FieldByName("DATA_WYST").SetAsDateTime(p.data);
        if (!p.korekta.empty())
            dm_->ObrotyMagazynu.FieldByName("KOREKTA").SetAsString(p.korekta);
        // Raised gives the message of the exception, or an empty text when there was none, so one
        // comparison covers refused and accepted cases.
        EXPECT_EQ(Raised([&] { dm_->ObrotyMagazynuZapisz(); }), p.blad) << p.opis;
        // Two rows with the padded number in the warehouse: the stored one and the new one. That
        // also proves the new number was padded on saving. The new row is then removed, so the
        // next case meets the same starting state.
        if (p.blad.empty()) {
            EXPECT_EQ(Value("SELECT COUNT(*) FROM OBROTYMAGAZYNU WHERE ZAKLAD = ? AND NR_DOKUM = '             12'",
                            {Variant(p.zaklad)})
                          .AsInteger(),
                      2)
                << p.opis;
            Exec("DELETE FROM OBROTYMAGAZYNU WHERE KLUCZ < 9000");
        } else {
            // Refused: still in insert with what was typed.
            EXPECT_EQ(dm_->ObrotyMagazynu.State(), TDataSetState::dsInsert) << p.opis;
            // The field still holds the number as it was typed, outer spaces included; a refused
            // save does not leave its padded form behind.
            EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("NR_DOKUM").AsString(), p.nr) << p.opis;
            EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("DATA_WYST").AsDateTime(), p.data) << p.opis;
            // The refused header is still being inserted, so it is dropped before the next case
            // appends its own.
            dm_->ObrotyMagazynuAnuluj();
        }
    }
    // An existing header whose number is cleared.
    dm_->ObrotyMagazynuOtworz(9001);
    // Two spaces count as no number. A new header without one would have a number drawn for it,
    // but a header that is already stored is refused and stays in edit. The last check shows that
    // the table still has both old numbers.
    dm_->ObrotyMagazynu.Edit();
    dm_->ObrotyMagazynu.FieldByName("NR_DOKUM").SetAsString("  ");
    EXPECT_EQ(Raised([&] { dm_->ObrotyMagazynuZapisz(); }), kBrakNumeruDokumentu);
    EXPECT_EQ(dm_->ObrotyMagazynu.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Numery(), "9001:_____________12 9002:_____________12");
}

TEST_F(Dokumenty, ANewHeaderIsNumberedAndStoredPadded)
{
    // The series stands at 4, so the header saved below without a number of its own gets 5.
    Naglowek(9001, kApteka, "L", "RW", "PLP", "4");
    Kontekst(*dm_, kApteka, "L", "RW", "PLP");
    dm_->ObrotyMagazynuAppend(true);
    // The key is known as soon as the header is appended, before it is saved, so the row can be
    // found later by it.
    const std::int64_t nowy = dm_->KluczDokumentu();
    dm_->ObrotyMagazynuZapisz();
    // A number typed longer than the column keeps its last 15 characters.
    Kontekst(*dm_, kApteka, "L", "PZ", "");
    dm_->ObrotyMagazynuAppend(true);
    const std::int64_t dlugi = dm_->KluczDokumentu();
    // Without its outer spaces the text has 19 characters. The column takes 15, so the first four,
    // "FV-2", fall away and "024/04/000123/A" is stored.
    dm_->ObrotyMagazynu.FieldByName("NR_DOKUM").SetAsString(" FV-2024/04/000123/A ");
    dm_->ObrotyMagazynuZapisz();
    EXPECT_EQ(Value("SELECT LIST(KLUCZ || ':' || REPLACE(NR_DOKUM, ' ', '_') || ':' || PODTYP_DOKUM || ':' || "
                    "COALESCE(ZAKLAD_PRZYJ, 0) || ':' || TYP || ':' || PRZYCH_ROZCH || ':' || TYP_DOKUM, ' ') FROM "
                    "(SELECT * FROM OBROTYMAGAZYNU WHERE KLUCZ IN (?, ?) ORDER BY KLUCZ)",
                    {Variant(nowy), Variant(dlugi)})
                  .AsString(),
              std::to_string(nowy) + ":______________5:PLP:10:L:-:RW " + std::to_string(dlugi) +
                  ":024/04/000123/A:XXX:0:L:+:PZ")
        << "an internal issue is received by its own warehouse, an empty sub-type is stored as XXX";
}

TEST_F(Dokumenty, DefaultDatesFollowThePeriodAndThenTheLastSavedHeader)
{
    // Today is moved to June so that the three periods below fall before it, after it and on it.
    dzis_ = EncodeDate(2024, 6, 15);
    struct Przypadek {
        int miesiac;
        TDateTime data;
    };
    // A past month offers its last day, 31 March; a future one its first, 1 September; the current
    // one today, 15 June. The date of payment follows the same rule. June comes last on purpose of
    // the steps below, which go on in that period.
    for (const auto& [miesiac, data] : std::vector<Przypadek>{{3, EncodeDate(2024, 3, 31)},
                                                             {9, EncodeDate(2024, 9, 1)},
                                                             {6, EncodeDate(2024, 6, 15)}}) {
        dm_->SetRok(2024);
        dm_->SetMiesiac(miesiac);
        EXPECT_EQ(dm_->Data_wyst(), data) << miesiac;
        EXPECT_EQ(dm_->Data_plat(), data) << miesiac;
    }
    dm_->SetMagazyn(kApteka);
    dm_->Przych_rozch = "+";
    dm_->Typ_dokum = "PZ";
    dm_->ObrotyMagazynuAppend(true);
    EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("DATA_WYST").AsDateTime(), EncodeDate(2024, 6, 15));
    // Payment falls in July, outside the period of June, and the save is still accepted: in this
    // test the period binds the date of issue, not that of payment.
    dm_->ObrotyMagazynu.FieldByName("DATA_WYST").SetAsDateTime(EncodeDate(2024, 6, 3));
    dm_->ObrotyMagazynu.FieldByName("DATA_PLAT").SetAsDateTime(EncodeDate(2024, 7, 3));
    dm_->ObrotyMagazynuZapisz();
    // The saved dates replace those worked out from the period, and the next new header starts
    // from them rather than from 15 June.
    EXPECT_EQ(dm_->Data_wyst(), EncodeDate(2024, 6, 3));
    EXPECT_EQ(dm_->Data_plat(), EncodeDate(2024, 7, 3));
    dm_->ObrotyMagazynuAppend(true);
    EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("DATA_WYST").AsDateTime(), EncodeDate(2024, 6, 3));
    EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("DATA_PLAT").AsDateTime(), EncodeDate(2024, 7, 3));
}

TEST_F(Dokumenty, TheDefaultStrategyComesFromTheUnitThenTheProgramThenFifo)
{
    // DANE holds settings as text in sections, one per line, which is why a line feed is joined
    // in. Unit 10 gets its own strategy here and unit 11 none.
    Exec("UPDATE ZAKLADY SET DANE = '[Domyslne]' || ASCII_CHAR(10) || 'Strategie_magazynu=WF' WHERE KLUCZ = 10");
    dm_->SetTypMaterialu("L");
    dm_->SetMagazyn(kApteka);
    EXPECT_EQ(dm_->StrategiaDomyslna(), "WF");
    dm_->SetMagazyn(11);
    // Neither the unit nor the program's variables name a strategy at this point, so the built-in
    // PF comes out.
    EXPECT_EQ(dm_->StrategiaDomyslna(), "PF");
    zmienne_.WriteAsString("Domyslne", "Strategie_magazynu", "PL");
    dm_->SetTypMaterialu("M");
    EXPECT_EQ(dm_->StrategiaDomyslna(), "PL");
    // Nothing is set for the group ANT, so the question about a group falls back on the same
    // default.
    EXPECT_EQ(dm_->StrategiaGrupy("ANT"), "PL");
}

// Two workstations saving new documents of one series at once.
TEST_F(Dokumenty, TwoWorkstationsNeverDrawOneNumberTwice)
{
    // The sub-types are given per workstation. Two equal ones make both draw from one series, two
    // different ones give each its own.
    struct Przypadek {
        const char* opis;
        std::string td, podtyp[2];
    };
    for (const auto& p : std::vector<Przypadek>{{"PZ", "PZ", {"REC", "REC"}},
                                                {"drug RW of one sub-type", "RW", {"PLP", "PLP"}},
                                                {"drug RW of two sub-types", "RW", {"PLP", "NAR"}}}) {
        Exec("DELETE FROM OBROTYMAGAZYNU");
        // Each workstation receives its own system and builds its own module on it, so the two
        // share the database and not the state of a module. The result has one text per
        // workstation, empty when it finished without an error. Nothing is tried again here, so a
        // single refused save would fail the case.
        const auto bledy = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
            auto dm = Modul(system);
            Kontekst(*dm, kApteka, "L", p.td, p.podtyp[desk]);
            for (int runda = 0; runda < 200; ++runda) {
                dm->ObrotyMagazynuAppend(true);
                dm->ObrotyMagazynuZapisz();
            }
        });
        EXPECT_EQ(bledy, (std::vector<std::string>{"", ""})) << p.opis;
        // Two times 200 saves make 400 rows. In one series they must be numbered 1 to 400, so the
        // highest is 400; in two series each runs from 1 to 200. The sub-type is joined to the
        // number before counting, as the same number in two drug series is no duplicate.
        const bool jednaSeria = p.podtyp[0] == p.podtyp[1];
        EXPECT_EQ(Value("SELECT COUNT(DISTINCT PODTYP_DOKUM || NR_DOKUM) || ':' || COUNT(*) || ':' || "
                        "MAX(CAST(NR_DOKUM AS INTEGER)) FROM OBROTYMAGAZYNU")
                      .AsString(),
                  jednaSeria ? "400:400:400" : "400:400:200")
            << p.opis;
    }
}

// Three workstations racing on one series, each saving again what was
// refused, as a user would: a refusal is only ever the numbering's own
// message, and every number of the series is given once, none lost.
TEST_F(Dokumenty, ThreeRacingWorkstationsSeeOnlyTheNumberingsMessage)
{
    // Three workstations with this many saves make the 450 that the last check expects.
    constexpr int kZapisow = 150;
    // One list per workstation, created before the threads start. Each thread adds to its own list
    // only, so no lock is needed.
    std::vector<std::vector<std::string>> odmowy(3);
    const auto bledy = RunDesksAtOnce(3, [&](int desk, TdmSystem& system) {
        auto dm = Modul(system);
        Kontekst(*dm, kApteka, "L", "PZ", "REC");
        for (int runda = 0; runda < kZapisow; ++runda) {
            dm->ObrotyMagazynuAppend(true);
            // The append stands outside this loop: a refused header stays in insert, and the same
            // one is saved again. Any other message ends the workstation with an error, and so
            // does the 21st refusal in a row, which keeps a lasting conflict from looping for
            // ever.
            for (int proba = 0;; ++proba) {
                const std::string odmowa = Raised([&] { dm->ObrotyMagazynuZapisz(); });
                if (odmowa.empty())
                    break;
                odmowy[static_cast<std::size_t>(desk)].push_back(odmowa);
                if (odmowa != kNumberConflict || proba >= 20)
                    throw Error(odmowa);
            }
        }
    });
    EXPECT_EQ(bledy, (std::vector<std::string>{"", "", ""}));
    // How many saves are refused depends on the timing of the threads, so the number is printed
    // and not checked. What is checked is the text of each refusal.
    std::size_t ile = 0;
    for (const auto& o : odmowy)
        for (const std::string& tekst : o) {
            EXPECT_EQ(tekst, kNumberConflict);
            ++ile;
        }
    std::printf("three workstations, %d saves: %zu refused with the numbering's message\n", 3 * kZapisow, ile);
    // 450 different numbers in 450 rows, from 1 to 450, leave no room for a gap, so a refused save
    // did not use up a number.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT NR_DOKUM) || ':' || COUNT(*) || ':' || MIN(CAST(NR_DOKUM AS INTEGER)) || ':' "
                    "|| MAX(CAST(NR_DOKUM AS INTEGER)) FROM OBROTYMAGAZYNU")
                  .AsString(),
              "450:450:1:450");
}

// Another workstation holds the series' lock row (its save of a document of
// the series is still open) for longer than the save waits: the save is
// refused with the numbering's own message, never the engine's text, and
// keeps what was typed; once the other committed it is numbered.
TEST_F(Dokumenty, ANumberingConflictIsToldInTheSuitesWords)
{
    // The lock row of the series is stored beforehand, so the other workstation has a row to hold.
    // Its columns match the context set below for dm_.
    Exec("INSERT INTO BLOKADY_OBROTOW_MAGAZYNU (ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM) "
         "VALUES (10, 2024, 4, '+', 'PZ', 'REC')");
    auto inne = db_->OpenAnother();
    auto trzyma = std::make_unique<Transaction>(*inne);
    // The update changes no value; it is the open transaction that keeps the row locked until the
    // commit further down.
    ExecuteSql(*trzyma, "UPDATE BLOKADY_OBROTOW_MAGAZYNU SET ROK = ROK WHERE ZAKLAD = 10 AND TYP_DOKUM = 'PZ'");
    Kontekst(*dm_, kApteka, "L", "PZ", "REC");
    dm_->ObrotyMagazynuAppend(true);
    dm_->ObrotyMagazynu.FieldByName("FAKTURA").SetAsString("FV 7");
    // Without waiting and after a wait that ran out: the engine's same
    // conflict, tried again five times by the save.
    for (const int czekanie : {0, 1}) {
        SCOPED_TRACE(czekanie);
        // The second option is how long a statement waits for a lock: 0 reports the conflict at
        // once, 1 after the wait has run out. The transaction is released straight after the save,
        // before the header and the table are looked at.
        work_ = std::make_unique<Transaction>(db_->Db(), TransactionOptions{TransactionMode::ReadWrite, czekanie});
        EXPECT_EQ(Raised([&] { dm_->ObrotyMagazynuZapisz(); }), kNumberConflict);
        work_.reset();
        EXPECT_EQ(dm_->ObrotyMagazynu.State(), TDataSetState::dsInsert);
        EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("FAKTURA").AsString(), "FV 7");
        EXPECT_EQ(Value("SELECT COUNT(*) FROM OBROTYMAGAZYNU").AsInteger(), 0);
    }
    // Ends the lock, and the header refused twice is saved as it stands. It gets number 1, so the
    // refused attempts used up none.
    trzyma->Commit();
    EXPECT_EQ(Raised([&] { dm_->ObrotyMagazynuZapisz(); }), "");
    EXPECT_EQ(Numery(), std::to_string(FieldInt(dm_->ObrotyMagazynu, "KLUCZ")) + ":______________1");
}

// The descriptions of the header, one row of golden values per document.
TEST_F(Dokumenty, TheHeaderDescribesItsLinksOrderAndReporting)
{
    // dalej and wartosci are spliced into the statement as SQL text, so both must start with a
    // comma and name the same number of columns and values. The direction is "-" for an RW and for
    // a type ending in "-", which tells MM- from MM+.
    const auto naglowek = [&](int klucz, const std::string& td, const std::string& nr, const std::string& data,
                              const std::string& dalej, const std::string& wartosci) {
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
             "NR_DOKUM, DATA_WYST" + dalej + ") VALUES (?, 10, 2024, 4, ?, ?, 'XXX', 'L', LPAD(CAST(? AS VARCHAR(15)), "
             "15, ' '), ?" + wartosci + ")",
             {Variant(klucz), Variant(td.back() == '-' || td == "RW" ? "-" : "+"), Variant(td), Variant(nr),
              Variant(data)});
    };
    // The headers refer to one another by key: 9002 corrects 9001 and 9004 names 9003 as its
    // transfer partner. The link is stored on one side, but both sides are expected to describe
    // it, so 9001 must find its correction and 9003 its MM+ by searching.
    naglowek(9001, "PZ", "12", "2024-04-10", ", PRZYCHOD", ", 12.3456");
    naglowek(9002, "PZ", "3", "2024-04-11", ", KOREKTA, ORYGKLUCZ", ", 'T', 9001");
    naglowek(9003, "MM-", "5", "2024-04-11", ", ROZCHOD", ", 7.5");
    naglowek(9004, "MM+", "6", "2024-04-12", ", DOKUMENT_MM", ", 9003");
    // The order belongs to unit 11, so its description carries MAG and not the APT of the receipt
    // that refers to it.
    Exec("INSERT INTO ZAMOWIENIA (KLUCZ, ZAKLAD, ROK, NR_DOKUM, DATA_WYST) VALUES (1, 11, 2024, ' 7', '2024-03-02')");
    naglowek(9005, "PZ", "13", "2024-04-12", ", ZAMOWIENIE, KOM_NFZ, POTW_NFZ, POPRAWNOSC_NFZ",
             ", 1, 40, 41, 'T'");
    // The three receipts with KOM_NFZ differ in what follows it: with POTW_NFZ and POPRAWNOSC_NFZ
    // the confirmation is correct, with POTW_NFZ alone it is faulty, and without POTW_NFZ the
    // document is merely sent. USUNIECIE_NFZ adds the note of withdrawal.
    naglowek(9006, "PZ", "14", "2024-04-12", ", KOM_NFZ, POTW_NFZ, USUNIECIE_NFZ", ", 40, 41, 'T'");
    naglowek(9007, "PZ", "15", "2024-04-12", ", KOM_NFZ", ", 40");
    Exec("INSERT INTO PRODUKTY (KLUCZ, NAZWA_HANDLOWA, CHEMIOTERAPIA, DO_ZSMOPL) VALUES (1, 'Cisplatyna', 'T', 'T')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, NAZWA_HANDLOWA, CHEMIOTERAPIA) VALUES (2, 'Etopozyd', 'I')");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (1, 10, 1)");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (2, 10, 2)");
    // Reported: a chemotherapy drug counted for NFZ; not: one marked outside NFZ.
    for (const auto& [klucz, dokument, partia, bezNfz] : std::vector<std::tuple<int, int, int, const char*>>{
             {1, 9001, 1, ""}, {2, 9005, 2, "N"}, {3, 9006, 2, ""}, {4, 9007, 1, ""}, {5, 9004, 1, "T"}})
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, BEZNFZ) VALUES "
             "(?, ?, 1, '+', ?, ?)",
             {Variant(klucz), Variant(dokument), Variant(partia), Variant(std::string(bezNfz))});
    // The fields are in the order of the list in the loop below. An empty place means null and
    // differs from 0: receipt 9002 without items has DoNFZ 0, whereas the MM documents have none.
    // The correction is written with "/K" where 9001 quotes it, but without it in its own
    // description.
    const std::vector<std::string> oczekiwane = {
        "9001|12/APT/PZ/4/2024|12.3456|Skorygowano w :|3/APT/PZ/4/2024/K|||||1|1|Do wysłania do NFZ",
        "9002|3/APT/PZ/4/2024/K|0|||12/APT/PZ/4/2024||||0|0|",
        "9003|5/APT/MM-/4/2024|7.5||||MM+ :|6/APT/MM+/4/2024 z 12.04.2024||0||",
        "9004|6/APT/MM+/4/2024|0||||MM- :|5/APT/MM-/4/2024 z 11.04.2024||1||",
        "9005|13/APT/PZ/4/2024|0||||||Zamówienie 7/MAG/2024 z 02.03.2024|0|1|Wysłano do NFZ - potwierdzenie "
        "poprawne",
        "9006|14/APT/PZ/4/2024|0|||||||0|1|Wysłano do NFZ - potwierdzenie błędne (wycofano z NFZ)",
        "9007|15/APT/PZ/4/2024|0|||||||1|1|Wysłano do NFZ",
    };
    for (const std::string& wiersz : oczekiwane) {
        // The key is cut from the first four characters of the expected row, so the keys in this
        // test need four digits.
        const std::int64_t klucz = std::stoll(wiersz.substr(0, 4));
        dm_->ObrotyMagazynuOtworz(klucz);
        TQelClientDataSet& h = dm_->ObrotyMagazynu;
        std::string got = std::to_string(klucz);
        for (const char* pole : {"OpisDokumentu", "Kwota", "NaglowekKorekty", "OpisKorekty", "OpisOryginalu",
                                 "NaglowekOpisu_MM", "Opis_MM", "OpisZamowienia", "DoZSOMPL", "DoNFZ", "OpisDoNFZ"}) {
            const DataSetField& f = h.FieldByName(pole);
            // Null is tested first, since the typed readers would turn it into a value and hide
            // the difference from 0 or false.
            got += "|" + (f.IsNull() ? std::string()
                          : f.DataType() == TFieldType::ftBoolean ? std::string(f.AsBoolean() ? "1" : "0")
                          : f.DataType() == TFieldType::ftFloat   ? Liczba(f.AsFloat())
                                                                  : f.AsString());
        }
        EXPECT_EQ(got, wiersz);
    }
    // The last header opened was 9007, which corrects nothing, so its date is zero; 9002 gives the
    // date of the header it corrects, 10 April.
    EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("DataOryginalu").AsDateTime(), 0);
    dm_->ObrotyMagazynuOtworz(9002);
    EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("DataOryginalu").AsDateTime(), EncodeDate(2024, 4, 10));
}

// The descriptions of the items, one row of golden values per item: three
// items of one administration, a PZ item on an invoice line, a product
// reached through the calculation state alone.
TEST_F(Dokumenty, TheItemsDescribeTheirProductInvoiceAndAdministration)
{
    // The item's descriptions come from a chain of tables: the index gives name and group, the
    // product its trade name, producer and flags, the codes table the PHI code, and the batch the
    // series and visit type.
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (1, 'L', 'ANT', 'A1', 'Cisplatyna', 'mg')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, OPIS, KOD_KRESKOWY, DO_ZSMOPL, "
         "CHEMIOTERAPIA) VALUES (1, 1, 'Cisplatyna Ebewe', 'Ebewe', 'fiolka', '5909990000012', 'T', 'T')");
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, CHEMIOTERAPIA) VALUES (2, 1, 'Etopozyd', 'I')");
    Exec("INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD) VALUES (1, 'PHI', '100200300')");
    Exec("INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD) VALUES (1, 'EAN', '5909990000012')");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, SERIA, TYPWIZYTY) VALUES (1, 10, 1, 'S-1', 'NFZ')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Nowak', 'Anna')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (100, 1, 'N')");
    // The administration leads to the person and, through the stay, to the payer N. Items 12, 13
    // and 14 all point at it; item 11 does not.
    Exec("INSERT INTO HISTORIA (KLUCZ, DATA, OSOBA, POBYT) VALUES (500, '2024-04-10 10:15', 3, 100)");
    Naglowek(9001, kApteka, "L", "PZ", "REC", "1");
    for (const auto& [klucz, pozycja, historia] :
         std::vector<std::tuple<int, int, int>>{{11, 1, 0}, {12, 2, 500}, {13, 3, 500}, {14, 4, 500}})
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, "
             "HISTORIA) VALUES (?, 9001, ?, '+', 1, 1, ?)",
             {Variant(klucz), Variant(pozycja), historia ? Variant(historia) : Variant()});
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, VATKOREKTA) "
         "VALUES (70, 2024, 4, 'F', 'FZ', '31/2024', 'T')");
    // Ties item 11 to a line of accounting document 70, from which its invoice text is made.
    Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, POZYCJAOBROTU) VALUES (70, 1, 11)");
    // The three items of one administration repeat the person and the payer, but the time stands
    // on the first of them alone. The invoice text is built from number, type, document type,
    // month and year, with "/K" added because VATKOREKTA is "T".
    const std::vector<std::string> oczekiwane = {
        "11|1|Cisplatyna|ANT|S-1|5909990000012|NFZ|Cisplatyna Ebewe, Ebewe|Cisplatyna Ebewe, Ebewe, fiolka|"
        "Sprawozdawane do ZSMOPL; Do chemioterapii|Z|C|100200300|F-ra : 31/2024/F/FZ/4/2024/K|||",
        "12|1|Cisplatyna|ANT|S-1|5909990000012|NFZ|Cisplatyna Ebewe, Ebewe|Cisplatyna Ebewe, Ebewe, fiolka|"
        "Sprawozdawane do ZSMOPL; Do chemioterapii|Z|C|100200300||Nowak Anna|N|2024-04-10 10:15",
        "13|1|Cisplatyna|ANT|S-1|5909990000012|NFZ|Cisplatyna Ebewe, Ebewe|Cisplatyna Ebewe, Ebewe, fiolka|"
        "Sprawozdawane do ZSMOPL; Do chemioterapii|Z|C|100200300||Nowak Anna|N|",
        "14|1|Cisplatyna|ANT|S-1|5909990000012|NFZ|Cisplatyna Ebewe, Ebewe|Cisplatyna Ebewe, Ebewe, fiolka|"
        "Sprawozdawane do ZSMOPL; Do chemioterapii|Z|C|100200300||Nowak Anna|N|",
    };
    // The row starts with the item's key. Dates are given a fixed format with the time, so the
    // result does not hang on the program's date format.
    const auto wiersz = [](TQelClientDataSet& ds) {
        std::string got = std::to_string(ds.FieldByName("KLUCZ").AsInteger());
        for (const char* pole : {"Produkt", "Nazwa", "Grupa", "Seria", "Kod_Kreskowy", "TypWizyty", "OpisPozycji",
                                 "OpisPelny", "DoZSMOPL", "WskZSMOPL", "WskChemioterapii", "PHI_kod", "OpisFaktury",
                                 "Osoba_historii", "Platnik", "Data_podania"}) {
            const DataSetField& f = ds.FieldByName(pole);
            got += "|" + (f.IsNull() ? std::string()
                          : f.DataType() == TFieldType::ftDateTime
                              ? FormatDateTime("yyyy-mm-dd hh:nn", f.AsDateTime())
                              : f.AsString());
        }
        return got;
    };
    dm_->ObrotyMagazynuOtworz(9001);
    dm_->PozycjaObrotuOtworz(9001);
    std::vector<std::string> got;
    for (dm_->PozycjaObrotu.First(); !dm_->PozycjaObrotu.Eof(); dm_->PozycjaObrotu.Next())
        got.push_back(wiersz(dm_->PozycjaObrotu));
    EXPECT_EQ(got, oczekiwane);

    // With the symbol routine given, and a product known only from the state.
    DokumentyProgramContext c;
    // When the program supplies this routine, its text replaces the symbol built by the module:
    // "FZ/12" instead of the long form with type and period.
    c.SymbolDokumentuKsiegowego = [](TQelClientDataSet& d) { return "FZ/" + TrimmedText(d, "NR_DOKUM"); };
    TdmDokumentyMagazynowe dm(*system_, c);
    Exec("UPDATE DOKUMENTYKSIEGOWE SET NR_DOKUM = '12', VATKOREKTA = 'N' WHERE KLUCZ = 70");
    // This item has neither a material nor a batch, so nothing stored with it leads to a product.
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH) VALUES (15, 9001, 5, '+')");
    dm.ObrotyMagazynuOtworz(9001);
    // Written before the items are opened, because the calculated fields are worked out as the
    // rows are read.
    dm.PozycjaObrotu.GetQelDataSetCustomState().WriteAsString("CALCULATE", "Produkt", "2");
    dm.PozycjaObrotuOtworz(9001);
    dm.PozycjaObrotu.First();
    EXPECT_EQ(dm.PozycjaObrotu.FieldByName("OpisFaktury").AsString(), "F-ra : FZ/12");
    dm.PozycjaObrotu.Last();
    // Product 2 supplies the trade name and the chemotherapy flag I. Name, group, series and visit
    // type stay empty, as they are not filled from the product given in the state.
    EXPECT_EQ(wiersz(dm.PozycjaObrotu), "15|2||||||Etopozyd|Etopozyd|Do innego rozliczenia||I|||||");
}

// The subjects a header names, and what it concerns: the firm, else the
// receiving unit.
TEST_F(Dokumenty, TheHeaderNamesItsSubjects)
{
    // The setting belongs to unit 11, the receiving unit of both headers, and that is why
    // ZP_Apt_WgTypuWizyty is T for both.
    Exec("UPDATE ZAKLADY SET DANE = '[Domyslne]' || ASCII_CHAR(10) || 'ApteczkaWgTypuWizyty=T' WHERE KLUCZ = 11");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (4, 'Hurtownia Farmacja')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Nowak', 'Anna')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Jan')");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) VALUES (300, 'Kowal', "
         "'Ewa', 'Kraków', 'Długa', '5')");
    Naglowek(9001, kApteka, "L", "RW", "PLP", "1");
    Naglowek(9002, kApteka, "L", "PZ", "REC", "2");
    // No firm here, so the document concerns its receiving unit. The column ODBIERAJACY is the one
    // shown as OpisWydajacego: person 5, Lis Jan, is expected there, between two fields that show
    // person 3.
    Exec("UPDATE OBROTYMAGAZYNU SET ZAKLAD_PRZYJ = 11, ZLECAJACY = 3, ODBIERAJACY = 5, POBRAL = 3, PACJENT = 300 "
         "WHERE KLUCZ = 9001");
    // Has a firm and a receiving unit, so the expected OpisDotyczy shows that the firm goes first.
    Exec("UPDATE OBROTYMAGAZYNU SET FIRMA = 4, ZAKLAD_PRZYJ = 11 WHERE KLUCZ = 9002");
    std::vector<std::string> got;
    for (const int klucz : {9001, 9002}) {
        dm_->ObrotyMagazynuOtworz(klucz);
        std::string w;
        for (const char* pole : {"OpisFirmy", "OpisZlecajacego", "OpisWydajacego", "OpisPobierajacego", "OpisZakladu",
                                 "OpisZakladu_przyj", "ZP_Apt_WgTypuWizyty", "OpisPacjenta", "OpisDotyczy"})
            w += dm_->ObrotyMagazynu.FieldByName(pole).AsString() + "|";
        got.push_back(w);
    }
    EXPECT_EQ(got, (std::vector<std::string>{
                       "|Nowak Anna|Lis Jan|Nowak Anna|Apteka szpitalna|Magazyn gospodarczy|T|Kowal Ewa, Kraków Długa "
                       "5|Magazyn gospodarczy|",
                       "Hurtownia Farmacja||||Apteka szpitalna|Magazyn gospodarczy|T||Hurtownia Farmacja|"}));
}

// A number drawn for a save that fails afterwards stays in the header; the
// next attempt tests it as a typed one.
TEST_F(Dokumenty, ANumberDrawnForAFailedSaveStaysAndIsTestedNextTime)
{
    // With 4 stored, the first attempt below draws 5.
    Naglowek(9001, kApteka, "L", "PZ", "REC", "4");
    Kontekst(*dm_, kApteka, "L", "PZ", "REC");
    dm_->ObrotyMagazynuAppend(true);
    // Longer than the column: the write fails after the post drew the number.
    dm_->ObrotyMagazynu.FieldByName("OPIS").SetAsString(std::string(60, 'x'));
    // The text is the database's own and is not compared; it is enough that the save failed. The
    // checks after it show the header still in insert and holding the drawn number.
    EXPECT_NE(Raised([&] { dm_->ObrotyMagazynuZapisz(); }), "");
    EXPECT_EQ(dm_->ObrotyMagazynu.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Trim(dm_->ObrotyMagazynu.FieldByName("NR_DOKUM").AsString()), "5");
    // Meanwhile another workstation stored number 5.
    Naglowek(9002, kApteka, "L", "PZ", "REC", "5");
    // The cause of the first failure is removed, yet the save is refused: the 5 in the field is
    // now treated like a typed number and is found taken. It is not quietly replaced by a new one;
    // the user has to change it.
    dm_->ObrotyMagazynu.FieldByName("OPIS").SetAsString("Dostawa");
    EXPECT_EQ(Raised([&] { dm_->ObrotyMagazynuZapisz(); }), kIstniejeNumerDokumentu);
    dm_->ObrotyMagazynu.FieldByName("NR_DOKUM").SetAsString("6");
    EXPECT_EQ(Raised([&] { dm_->ObrotyMagazynuZapisz(); }), "");
    // The new header has a generated key below 9001, so it comes first in the list.
    EXPECT_EQ(Numery(), std::to_string(dm_->KluczDokumentu()) + ":______________6 9001:______________4 "
                        "9002:______________5");
}

// A compounding shows its made product and whether it has ingredients.
TEST_F(Dokumenty, ACompoundingShowsItsMadeProduct)
{
    Exec("INSERT INTO PRODUKTY (KLUCZ, NAZWA_HANDLOWA) VALUES (1, 'Maść recepturowa')");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, SERIA, KOD_KRESKOWY, DATA_WAZNOSCI) VALUES "
         "(1, 10, 1, 'R-1', '200', '2024-05-10')");
    Naglowek(9001, kApteka, "L", "SL", "XXX", "1");
    Naglowek(9002, kApteka, "L", "SL", "XXX", "2");
    Naglowek(9003, kApteka, "L", "SL", "XXX", "3");
    // The made product is the item at position 0 with direction "+"; items after it with "-" are
    // the ingredients. The fields of the header are read from that first item and its batch.
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, ILOSC, ILOSCOPAK, "
         "TAXLABORUM) VALUES (1, 9001, 0, '+', 1, 50, 1, 12.5)");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE) VALUES "
         "(2, 9001, 1, '-', 1)");
    // The second document has a made product and no ingredient, and no labour charge or package
    // quantity, so these two fields stay empty. The third has no items at all.
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, ILOSC) VALUES "
         "(3, 9002, 0, '+', 1, 20)");
    std::vector<std::string> got;
    for (const int klucz : {9001, 9002, 9003}) {
        dm_->ObrotyMagazynuOtworz(klucz);
        std::string w;
        for (const char* pole : {"ProduktSporzadzenia", "WMagazynieSporzadzenia", "SeriaSporzadzenia",
                                 "Kod_kreskowySporzadzenia", "TaxLaborum", "IloscSporzadzenia",
                                 "IloscOpakSporzadzenia", "OpisDotyczy", "SaSkladnikiSporzadzenia"}) {
            const DataSetField& f = dm_->ObrotyMagazynu.FieldByName(pole);
            // Numbers go through Liczba to get a fixed form; a null one is left to AsString and
            // gives an empty text.
            w += (f.DataType() == TFieldType::ftFloat && !f.IsNull() ? Liczba(f.AsFloat()) : f.AsString()) + "|";
        }
        got.push_back(w);
    }
    // Without ingredients the last field says "N", but without a made product it is empty like the
    // others, not "N".
    EXPECT_EQ(got, (std::vector<std::string>{"1|1|R-1|200|12.5|50|1|Maść recepturowa|T|",
                                             "1|1|R-1|200||20||Maść recepturowa|N|", "|||||||||"}));
}

// The item's captions of group and units from the program's dictionaries,
// the corrected quantity in packages and the patient.
TEST_F(Dokumenty, AnItemCaptionsItsGroupUnitsAndPatient)
{
    // The dictionaries are sections of one text, with the stored code on the left and the caption
    // on the right. The object is declared before the module, which keeps a pointer to it.
    TQelParamList params;
    params.SetParamText("[GrupyLeku]\nANT=Antybiotyki\n[JednostkiMiaryLekow]\nmg=miligram\ntab=tabletka\n"
                        "[Opakowania]\nOpk=opakowanie\n");
    DokumentyProgramContext c;
    c.Params = &params;
    TdmDokumentyMagazynowe dm(*system_, c);
    dm.SetTypMaterialu("L");
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (1, 'L', 'ANT', 'A1', 'Amoksycylina', "
         "'mg')");
    // Three units make a package, so the corrected quantity of 10 below is 3.33 packages, rounded
    // to two places.
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, JM_OPAK, ILOSC_W_OPAK) VALUES "
         "(1, 1, 'Duomox', 'tab', 'Opk', 3)");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (1, 10, 1)");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) VALUES (300, 'Kowal', 'Ewa', 'Kraków')");
    Naglowek(9001, kApteka, "L", "RW", "PLP", "1");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ORYGILOSC, "
         "PACJENT) VALUES (1, 9001, 1, '-', 1, 1, 10, 300)");
    // The items are opened without their header, so these captions do not depend on an open
    // document.
    dm.PozycjaObrotuOtworz(9001);
    std::string got;
    for (const char* pole : {"OpisGrupy", "OpisJM", "OpisJM_ewid", "OpisJM_opak", "OrygIloscOpak", "OpisPacjenta"})
        got += dm.PozycjaObrotu.FieldByName(pole).AsString() + "|";
    // The quantity's own text is put into the expected string, so this line checks the captions
    // and the patient. The value itself is compared as a number in the next check.
    EXPECT_EQ(got, "Antybiotyki|miligram|tabletka|opakowanie|" + dm.PozycjaObrotu.FieldByName("OrygIloscOpak")
                                                                    .AsString() +
                       "|Kowal Ewa, Kraków|");
    EXPECT_DOUBLE_EQ(dm.PozycjaObrotu.FieldByName("OrygIloscOpak").AsFloat(), 3.33);
}

// A document that stops being a correction forgets the corrected one; a
// cancelled new document and a deleted one leave the module empty.
TEST_F(Dokumenty, CorrectionCancelAndDeleteOfAHeader)
{
    Naglowek(9001, kApteka, "L", "PZ", "REC", "1");
    Naglowek(9002, kApteka, "L", "PZ", "REC", "2", "T");
    Exec("UPDATE OBROTYMAGAZYNU SET ORYGKLUCZ = 9001 WHERE KLUCZ = 9002");
    // Fetches the header together with its items, whereas the other tests open the two separately;
    // the check of PozycjaObrotu.Active below rests on that.
    dm_->ObrotyMagazynuPobierz(9002, true);
    EXPECT_EQ(dm_->KluczDokumentu(), 9002);
    EXPECT_TRUE(dm_->PozycjaObrotu.Active());
    dm_->ObrotyMagazynu.Edit();
    // The link to the corrected document is cleared the moment the flag changes, before the save;
    // the query afterwards confirms that the cleared link was stored.
    dm_->ObrotyMagazynu.FieldByName("KOREKTA").SetAsString("N");
    EXPECT_TRUE(dm_->ObrotyMagazynu.FieldByName("ORYGKLUCZ").IsNull());
    dm_->ObrotyMagazynuZapisz();
    EXPECT_EQ(Value("SELECT COALESCE(ORYGKLUCZ, 0) || ':' || KOREKTA FROM OBROTYMAGAZYNU WHERE KLUCZ = 9002")
                  .AsString(),
              "0:N");

    Kontekst(*dm_, kApteka, "L", "PZ", "REC");
    dm_->ObrotyMagazynuAppend(true);
    // Cancelling a header that was never saved closes the data set and sets the key to 0, the same
    // state the deletion below leaves.
    dm_->ObrotyMagazynuAnuluj();
    EXPECT_EQ(dm_->KluczDokumentu(), 0);
    EXPECT_FALSE(dm_->ObrotyMagazynu.Active());

    dm_->ObrotyMagazynuOtworz(9001);
    // Works on the open header, so 9001 is opened first. Only 9002 is left in the table, which
    // also shows that the cancelled header wrote nothing.
    dm_->ObrotyMagazynuUsun();
    EXPECT_EQ(dm_->KluczDokumentu(), 0);
    EXPECT_FALSE(dm_->ObrotyMagazynu.Active());
    EXPECT_EQ(Numery(), "9002:______________2");
}

} // namespace

namespace {

// The texts a document and its item read from other tables, in a database
// of an old installation keeping DOS 852 bytes: converted when the program
// works in that coding, as stored otherwise.
TEST(DokumentyKodowanie, TheTextsReadForTheCalculatedFieldsFollowTheCoding)
{
    auto db = qel::test::Dos852MainDatabase();
    // The source texts are UTF-8; this turns them into the bytes an old installation would have
    // stored, so the inserts put real 852 data into the tables.
    const auto dos = [](const std::string& t) { return Variant(FromUtf8(t, kCodePageDos852)); };
    {
        Transaction t(db->Db());
        ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (10, 'Apteka', 'APT')");
        ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (12, ?, 'ODZ')",
                   {dos("Oddział Żółtaczkowy")});
        ExecuteSql(t, "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, NAZWA_MNAR, JM) VALUES "
                      "(1, 'L', 'ANT', 'A1', ?, ?, 'mg')",
                   {dos("Maść łagodząca"), dos("Maść")});
        ExecuteSql(t, "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, OPIS, POSTAC) VALUES "
                      "(1, 1, ?, ?, ?, ?)",
                   {dos("Maść Świetlik"), dos("Zakłady Łódź"), dos("tubka źle"), dos("maść")});
        ExecuteSql(t, "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT) VALUES (1, 10, 1)");
        ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, ?, ?)", {dos("Łęcka"), dos("Żaneta")});
        ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT) VALUES (100, 1)");
        ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, DATA, OSOBA, POBYT) VALUES (500, '2024-04-10 10:15', 3, 100)");
        // The issue has a receiving unit and no firm, so its OpisDotyczy is read from the units
        // table. Document 2 is a compounding and takes the same field from the made product, a
        // different way to the text.
        ExecuteSql(t, "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                      "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST) VALUES (1, 10, 12, 2024, 4, '-', 'RW', 'PLP', 'L', "
                      "'              1', '2024-04-10')");
        ExecuteSql(t, "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                      "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST) VALUES (2, 10, 2024, 4, '*', 'SL', 'XXX', 'L', "
                      "'              1', '2024-04-10')");
        ExecuteSql(t, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, "
                      "HISTORIA) VALUES (11, 1, 1, '-', 1, 1, 500)");
        ExecuteSql(t, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE) "
                      "VALUES (21, 2, 0, '+', 1, 1)");
        // Committed before the system is made, so that the module's own reading sees the rows.
        t.Commit();
    }
    TdmSystem system(db->Db(), {});
    const auto opis = [](TQelClientDataSet& ds, std::initializer_list<const char*> pola) {
        std::string got;
        for (const char* pole : pola)
            got += std::string(got.empty() ? "" : "|") + ds.FieldByName(pole).AsString();
        return got;
    };
    const std::string naglowekUtf = "Oddział Żółtaczkowy|Oddział Żółtaczkowy";
    const std::string pozycjaUtf = "Maść łagodząca|Maść|Maść Świetlik|Zakłady Łódź|tubka źle|maść|"
                                   "Maść Świetlik, Zakłady Łódź|Maść Świetlik, Zakłady Łódź, tubka źle|Łęcka Żaneta";
    // Builds the expected text for the run without conversion: it cuts at "|", turns each part
    // into 852 bytes and joins them again. The loop goes one step past the last character so that
    // the final part is converted too; the end is tested first, so no character is read there.
    const auto wDos = [](const std::string& t) {
        std::string out;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= t.size(); ++i)
            if (i == t.size() || t[i] == '|') {
                out += (start ? "|" : "") + FromUtf8(t.substr(start, i - start), kCodePageDos852);
                start = i + 1;
            }
        return out;
    };
    for (const auto& [coding, naglowek, pozycja, sporzadzenie] :
         std::vector<std::tuple<TextCoding, std::string, std::string, std::string>>{
             {TextCoding::Dos852, naglowekUtf, pozycjaUtf, "Maść Świetlik"},
             {TextCoding::None, wDos(naglowekUtf), wDos(pozycjaUtf), FromUtf8("Maść Świetlik", kCodePageDos852)}}) {
        // Set before the module is made and declared ahead of it, so the module is created, used
        // and destroyed within the one coding.
        ScopedTextCoding scope(coding);
        TdmDokumentyMagazynowe dm(system);
        dm.ObrotyMagazynuOtworz(1);
        dm.PozycjaObrotuOtworz(1);
        EXPECT_EQ(opis(dm.ObrotyMagazynu, {"OpisZakladu_przyj", "OpisDotyczy"}), naglowek);
        EXPECT_EQ(opis(dm.PozycjaObrotu, {"Nazwa", "Nazwa_mnar", "Nazwa_handlowa", "Producent", "Opis", "Postac",
                                          "OpisPozycji", "OpisPelny", "Osoba_historii"}),
                  pozycja);
        // The same module moves to the other document, so the text of the made product is tested
        // in both codings as well.
        dm.ObrotyMagazynuOtworz(2);
        EXPECT_EQ(dm.ObrotyMagazynu.FieldByName("OpisDotyczy").AsString(), sporzadzenie);
    }
}

} // namespace

// Dates in the program's format, the time of an administration with its day,
// quantities and prices of an item with their number format.
TEST_F(Dokumenty, DatesQuantitiesAndPricesShowInTheProgramsFormats)
{
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA) VALUES (1, 'L', 'ANT', 'Cisplatyna')");
    // Four units to a package, so the corrected quantity of 3 stored below is shown as 0,75
    // packages.
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES (1, 1, 'Cisplatyna', 4)");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, DATA_WAZNOSCI) VALUES (1, 10, 1, '2025-12-31')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Nowak', 'Anna')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT) VALUES (100, 1)");
    Exec("INSERT INTO HISTORIA (KLUCZ, DATA, OSOBA, POBYT) VALUES (500, '2024-04-10 10:15', 3, 100)");
    Naglowek(9001, kApteka, "L", "RW", "PLP", "1");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, HISTORIA, "
         "ILOSC, CENA, ILOSCOPAK, CENAOPAK, ORYGILOSC) VALUES (11, 9001, 1, '-', 1, 1, 500, 2.5, 12.3456, 0.625, "
         "49.3824, 3)");
    dm_->ObrotyMagazynuOtworz(9001);
    dm_->PozycjaObrotuOtworz(9001);
    // The pattern is the "dd.mm.yyyy" that the fixture passes to the module.
    EXPECT_EQ(dm_->ObrotyMagazynu.FieldByName("DATA_WYST").DisplayText(), "10.04.2024");
    std::string got;
    // Data_podania and Data_historii both come from the same moment, 10 April at 10:15, but the
    // first shows the time and the second just the day.
    for (const char* pole :
         {"Data_podania", "Data_historii", "Data_waznosci", "ILOSC", "CENA", "ILOSCOPAK", "CENAOPAK", "OrygIloscOpak"})
        got += std::string(got.empty() ? "" : "|") + dm_->PozycjaObrotu.FieldByName(pole).DisplayText();
    // Two decimal places are shown at least and further ones when the value has them: 2.5 becomes
    // "2,50", 0.625 stays "0,625" and 12.3456 keeps four. The decimal sign is a comma.
    EXPECT_EQ(got, "10.04.2024 10:15|10.04.2024|31.12.2025|2,50|12,3456|0,625|49,3824|0,75");
    got.clear();
    // The format used while editing is the same for the five fields: two places fixed and two more
    // if needed.
    for (const char* pole : {"ILOSC", "CENA", "ILOSCOPAK", "CENAOPAK", "OrygIloscOpak"})
        got += std::string(got.empty() ? "" : "|") + FormatEdycji(dm_->PozycjaObrotu, pole);
    EXPECT_EQ(got, "########0.00##|########0.00##|########0.00##|########0.00##|########0.00##");
}
