// The visit data guard over the XML history of a stay made by the updater's
// scripts: what each installation type reads, refusals, the questions and
// their answers, and the change stamps written back.
#include "oTestyNFZiPodpisu.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

TDateTime Dzien(int r, int m, int d) { return EncodeDate(r, m, d); }
// A zero time is stored as NULL, which is how the tests build signature rows never changed since
// signing.
Variant Czas(TDateTime t) { return t == 0 ? Variant() : Variant::FromDateTime(t); }

// Fixture with one guard object, a recorded NFZ dialog and scripted yes/no answers. Both question
// hooks are global, so they are swapped in SetUp and put back in TearDown.
class Straz : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        guard_.UstawSystem(system_.get());
        // The handler notes the kind of question ("R" or "W") and returns odpowiedz_ as it stands
        // at the time of the call, so a test can change the answer between two edits. It captures
        // this and must not outlive the fixture.
        poprzednie_ = UstawPytanieZmianDlaNFZ([this](const std::string& typ) {
            pytania_.push_back(typ);
            return odpowiedz_;
        });
        // With no scripted answers a yes/no question counts as declined, which
        // SignedDataAskYesNoUnlessChangedAfterSigning uses to get its first abort.
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        poprzednia_ = SetUserInteraction(odpowiedzi_);
    }
    void TearDown() override
    {
        // Puts back the hooks saved in SetUp, whatever the test installed in the meantime, since
        // the dialog handler refers to this fixture.
        UstawPytanieZmianDlaNFZ(poprzednie_);
        SetUserInteraction(poprzednia_);
        guard_.UstawSystem(nullptr);
    }

    // A history row of patient 1, stay 10.
    void Historia(int klucz, int wizyta, const std::string& nfz, const std::string& pe, int lpNfz, int lpPe,
                  TDateTime wyslane = Dzien(2024, 5, 1), TDateTime zmiana = Dzien(2024, 4, 1))
    {
        // By default the stay was sent on 1 May and last changed on 1 April, so it counts as
        // unchanged since sending. ostatnia_zmiana_rozl is not filled, so any value found there
        // later was written by the guard.
        Exec("INSERT INTO HistoriaXML (klucz, pacjent, pobyt, wizyta, status_nfz, status_pe, ostatni_lp_nfz, "
             "ostatni_lp_pe, ostatnio_wyslane, ostatnia_zmiana) VALUES (?, 1, 10, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(wizyta), Variant(nfz), Variant(pe), Variant(lpNfz), Variant(lpPe),
              Czas(wyslane), Czas(zmiana)});
    }
    // klucz is the item the signature covers, with 0 standing for the whole visit. podpisano goes
    // to the utworzono column. By default the last change, 1 May, precedes the signing on 2 May,
    // so the data count as unchanged since they were signed.
    void Podpis(int historia, int lp, int klucz, int wizyta, const std::string& typ,
                TDateTime podpisano = Dzien(2024, 5, 2), TDateTime zmiana = Dzien(2024, 5, 1))
    {
        Exec("INSERT INTO PozycjeHistoriXML (historiaxml, lp, rodzaj, klucz_danych, wizyta, typ_danych, utworzono, "
             "ostatnia_zmiana) VALUES (?, ?, 'PE', ?, ?, ?, ?, ?)",
             {Variant(historia), Variant(lp), Variant(klucz), Variant(wizyta), Variant(typ), Czas(podpisano),
              Czas(zmiana)});
    }
    std::vector<std::int64_t> Klucze()
    {
        // The keys are listed in the guard's own order, so comparisons check the order of the rows
        // as well as their choice.
        std::vector<std::int64_t> out;
        for (const TOpisStatusu& s : guard_.ListaStatusow())
            out.push_back(s.Historia);
        return out;
    }
    std::string Blad(const std::function<void()>& akcja)
    {
        // Turns the outcome into text: "" when the action went through, "(abort)" for a cancelled
        // question and the message for a refusal. SilentAbort is caught ahead of the general
        // handler so that cancelling is not mistaken for a refusal.
        try {
            akcja();
        } catch (const SilentAbort&) {
            return "(abort)";
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    // Edit of a visit's data concerning NFZ, asking where the right allows.
    std::string Edycja(bool pytanie = true, int pe = 0, const std::string& typ = "", bool afterPost = false)
    {
        // Patient 1, stay 10 and visit 5 are fixed and match the rows most tests insert through
        // Historia. pytanie says whether a permitted change may be asked about; pe and typ name
        // the item and data type being edited.
        return Blad([&] { guard_.AkcjaBeforeEdit(1, 10, 5, true, pytanie, pe, false, afterPost, false, typ, false); });
    }
    // True when the query's value is NULL, which for a change column means no stamp was written.
    bool Pusta(const std::string& sql) { return Value(sql).IsNull(); }

    TobjTestyNFZiPodpisu guard_;
    std::vector<std::string> pytania_;
    // Answer of the dialog: 0 cancels, 1 says the changes do not concern NFZ, 2 confirms them.
    // Tests that leave it alone therefore confirm.
    int odpowiedz_ = 2;
    PytanieZmianDlaNFZ poprzednie_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednia_;
};

// No history row means nothing to protect: the edit passes although questions are off, and so does
// the delete. The final count shows that the guard does not create a history row for itself.
TEST_F(Straz, StayWithoutHistoryRefusesNothingAndStampsNothing)
{
    guard_.TypInstalacji = "A";
    EXPECT_EQ(Edycja(false, 0, "", true), "");
    EXPECT_EQ(Blad([&] { guard_.AkcjaBeforeDelete(1, 10, 5, true, false, 0, false, ""); }), "");
    EXPECT_FALSE(guard_.PobierzStatusyPobytu(1, 10, 5, true));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HistoriaXML").AsInteger(), 0);
}

// What one installation type should read from the common rows of the test below: history keys,
// joined NFZ statuses and the visits of the signature entries, in reading order.
struct TypCase {
    const char* typ;
    std::vector<std::int64_t> klucze;
    const char* statusNFZ;
    std::vector<std::int64_t> podpisaneWizyty;   // visits of the signature entries read
};

class TypyInstalacji : public Straz, public ::testing::WithParamInterface<TypCase> {};

// The same three history rows are read for visit 5 under each type. "S" takes row 1, the row of no
// visit, with the entry of visit 5; "A" takes row 2, which belongs to visit 5; "I" takes row 1
// without signatures. "R" and the empty type read all three rows, and the empty status of row 3
// adds nothing to "WS;WR".
TEST_P(TypyInstalacji, ReadTheirRowsAndSignatures)
{
    Historia(1, 0, "WS", "T", 0, 2);
    Historia(2, 5, "WR", "T", 0, 2);
    Historia(3, 6, "", "T", 0, 1);
    Podpis(1, 1, 0, 5, "SZL");
    Podpis(1, 2, 0, 6, "SZL");
    Podpis(2, 1, 3, 5, "SZL");
    // An entry of no visit under a row of visit 5. "A" and "R" leave it out, and only the empty
    // type lists it, as the 0 in its expected visits.
    Podpis(2, 2, 0, 0, "SZL");
    Podpis(3, 1, 0, 6, "SZL");
    const TypCase& c = GetParam();
    guard_.TypInstalacji = c.typ;
    EXPECT_TRUE(guard_.PobierzStatusyPobytu(1, 10, 5, false));
    EXPECT_EQ(Klucze(), c.klucze);
    EXPECT_EQ(guard_.StatusNFZ(), c.statusNFZ);
    std::vector<std::int64_t> wizyty;
    for (const TOpisStatusu& s : guard_.ListaStatusow())
        for (const auto& [nazwa, p] : s.StatusyPodpisow)
            wizyty.push_back(p.wizyta);
    EXPECT_EQ(wizyty, c.podpisaneWizyty);
}

// The empty type would give an empty test name, which GoogleTest does not accept, so it is shown
// as "Other".
INSTANTIATE_TEST_SUITE_P(
    Types, TypyInstalacji,
    ::testing::Values(TypCase{"S", {1}, "WS", {5}}, TypCase{"A", {2}, "WR", {5}}, TypCase{"I", {1}, "WS", {}},
                      // "R": each row's own visit; a row of no visit takes all.
                      TypCase{"R", {1, 2, 3}, "WS;WR", {5, 6, 5, 6}},
                      TypCase{"", {1, 2, 3}, "WS;WR", {5, 6, 5, 0, 6}}),
    [](const auto& info) { return std::string(*info.param.typ ? info.param.typ : "Other"); });

// The result is true when rows were read now; false means either that the keys were already cached
// or that nothing was found. Row 2 therefore stays unseen on the second call and appears with the
// last argument true. Asking for stay 11 replaces the cached rows, so going back to stay 10 reads
// again.
TEST_F(Straz, StatusesAreCachedPerKeysUntilClearedOrForced)
{
    guard_.TypInstalacji = "A";
    Historia(1, 5, "WS", "", 0, 0);
    EXPECT_TRUE(guard_.PobierzStatusyPobytu(1, 10, 5, false));
    Historia(2, 5, "WR", "", 0, 0);
    EXPECT_FALSE(guard_.PobierzStatusyPobytu(1, 10, 5, false));
    EXPECT_EQ(Klucze(), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(guard_.PobierzStatusyPobytu(1, 10, 5, true));
    EXPECT_EQ(Klucze(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_FALSE(guard_.PobierzStatusyPobytu(1, 11, 5, false));   // another stay: read, no rows
    EXPECT_TRUE(guard_.ListaStatusow().empty());
    EXPECT_TRUE(guard_.PobierzStatusyPobytu(1, 10, 5, false));
    guard_.WyczyscStatusyPobytu();
    EXPECT_FALSE(guard_.JestStatusPobytu());
    EXPECT_TRUE(guard_.ListaStatusow().empty());
}

// Two confirmations stand in the history, first 'N' and then 'T', and ostatni_lp_nfz is 2. The
// answer follows entry 2: true at first, then false once that entry alone is changed to 'N'.
TEST_F(Straz, LastCorrectnessOfTheNfzConfirmation)
{
    guard_.TypInstalacji = "A";
    Historia(1, 5, "PS", "", 2, 0);
    Exec("INSERT INTO PozycjeHistoriXML (historiaxml, lp, rodzaj, opis_komunikatu, poprawnosc) VALUES "
         "(1, 1, 'NFZ', 'PS', 'N')");
    Exec("INSERT INTO PozycjeHistoriXML (historiaxml, lp, rodzaj, opis_komunikatu, poprawnosc) VALUES "
         "(1, 2, 'NFZ', 'PS', 'T')");
    guard_.PobierzStatusyPobytu(1, 10, 5, true);
    EXPECT_TRUE(guard_.PoprawnoscNFZ());
    Exec("UPDATE PozycjeHistoriXML SET poprawnosc = 'N' WHERE lp = 2");
    // The update goes straight to the database, past the guard's cache, so the forced read is
    // needed before the new value can be seen.
    guard_.PobierzStatusyPobytu(1, 10, 5, true);
    EXPECT_FALSE(guard_.PoprawnoscNFZ());
    // The time returned is the row's ostatnio_wyslane, 1 May, not its ostatnia_zmiana of 1 April.
    EXPECT_EQ(guard_.ZmianaNFZ(), Dzien(2024, 5, 1));
}

// One state of the stay with the two ways it can be refused: the user lacks the right, or has it
// but the caller does not allow a question.
struct RefusalCase {
    const char* name;
    const char* nfz;
    const char* pe;
    bool prawo;        // the user's right for that state
    bool pytanie;      // APytanieDlaDopuszczalnych
    const char* message;
};

class Odmowy : public Straz, public ::testing::WithParamInterface<RefusalCase> {};

// Each state is tried once without the right and once with the right but with questions off. Both
// give the same text, and neither the dialog nor the yes/no question may appear before the
// refusal.
TEST_P(Odmowy, EditRefusedWithItsText)
{
    const RefusalCase& c = GetParam();
    guard_.TypInstalacji = "A";
    Historia(1, 5, c.nfz, c.pe, 0, 1);
    Podpis(1, 1, 0, 5, "SZL");
    // All three rights get the same value, so the case does not depend on which of them guards its
    // state.
    guard_.ZmianyPoRozliczeniuNFZ = guard_.ZmianyPoWysylceNFZ = guard_.ZmianyPoPodpisie = c.prawo;
    EXPECT_EQ(Edycja(c.pytanie), c.message);
    EXPECT_TRUE(pytania_.empty());
    EXPECT_TRUE(odpowiedzi_->questions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Odmowy,
    ::testing::Values(RefusalCase{"Settled", "WR", "", false, true, "Dane zostały rozliczone z NFZ !"},
                      RefusalCase{"SettledNoQuestion", "PR", "", true, false, "Dane zostały rozliczone z NFZ !"},
                      RefusalCase{"Sent", "WS", "", false, true, "Dane zostały wysłane do NFZ !"},
                      RefusalCase{"SentNoQuestion", "PS", "", true, false, "Dane zostały wysłane do NFZ !"},
                      RefusalCase{"Signed", "", "T", false, true, "Dane zostały podpisane elektronicznie !"},
                      RefusalCase{"SignedNoQuestion", "", "T", true, false, "Dane zostały podpisane elektronicznie !"}),
    [](const auto& info) { return std::string(info.param.name); });

// Walks one settled and signed item through the answers 0, 1 and 2. The order matters, because the
// stamps written by one edit are the starting point of the next.
TEST_F(Straz, SettledStayAsksTheDialogAndActsOnItsThreeAnswers)
{
    guard_.TypInstalacji = "A";
    guard_.ZmianyPoRozliczeniuNFZ = true;
    Historia(1, 5, "WR", "T", 0, 1);
    // The signature starts with no change time, so a stamp on it can be told from its original
    // state.
    Podpis(1, 1, 3, 5, "SZL", Dzien(2024, 5, 2), 0);
    // Cancelled: a silent abort, nothing stamped.
    odpowiedz_ = 0;
    EXPECT_EQ(Edycja(true, 3, "SZL", true), "(abort)");
    EXPECT_EQ(pytania_, (std::vector<std::string>{"R"}));
    EXPECT_EQ(Value("SELECT ostatnia_zmiana FROM HistoriaXML").AsDateTime(), Dzien(2024, 4, 1));
    // "Zmiany nie dotyczą NFZ": the signature is stamped, the NFZ change times are not.
    odpowiedz_ = 1;
    guard_.ZmianyPoPodpisie = true;
    // Answer 1 settles the NFZ question, but the item is signed as well, so a yes/no question
    // about the signature follows and needs one scripted yes.
    odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(odpowiedzi_);
    EXPECT_EQ(Edycja(true, 3, "SZL", true), "");
    // The flag outlives the edit that set it. The AkcjaAfterPost call below meets it and leaves
    // the stay's time at 1 April.
    EXPECT_TRUE(guard_.BlokadaZapisuZmianDlaNFZ);
    EXPECT_EQ(Value("SELECT ostatnia_zmiana FROM HistoriaXML").AsDateTime(), Dzien(2024, 4, 1));
    EXPECT_FALSE(Pusta("SELECT ostatnia_zmiana FROM PozycjeHistoriXML WHERE lp = 1"));
    // The stamp stays blocked until the next edit.
    guard_.AkcjaAfterPost(true, 0, true, false, "");
    EXPECT_EQ(Value("SELECT ostatnia_zmiana FROM HistoriaXML").AsDateTime(), Dzien(2024, 4, 1));
    // Confirmed plainly: both times stamped.
    odpowiedz_ = 2;
    // The previous edit stamped the signature with the current time, later than the signing on 2
    // May 2024, so the signature is not asked about again. A fresh edit also lifts the block on
    // the NFZ stamps.
    EXPECT_EQ(Edycja(true, 3, "SZL", true), "");
    EXPECT_FALSE(guard_.BlokadaZapisuZmianDlaNFZ);
    EXPECT_GT(Value("SELECT ostatnia_zmiana FROM HistoriaXML").AsDateTime(), Dzien(2024, 4, 1));
    EXPECT_TRUE(Pusta("SELECT ostatnia_zmiana_rozl FROM HistoriaXML"));   // not a settlement change
    // A settled stay asks at every edit, even after changes were stamped, unlike a sent stay,
    // which stops asking once it has changed.
    EXPECT_EQ(pytania_, (std::vector<std::string>{"R", "R", "R"}));
}

// Sent on 1 May and last changed on 1 April, the stay asks "W". With the change moved to 3 May,
// after the sending, the same edit passes in silence. Withdrawing the right refuses it again, so
// the later change spares the question but does not replace the right.
TEST_F(Straz, SentStayAsksOnlyUntilChangedAfterSending)
{
    guard_.TypInstalacji = "A";
    guard_.ZmianyPoWysylceNFZ = true;
    Historia(1, 5, "WS", "", 0, 0, Dzien(2024, 5, 1), Dzien(2024, 4, 1));
    EXPECT_EQ(Edycja(), "");
    EXPECT_EQ(pytania_, (std::vector<std::string>{"W"}));
    Exec("UPDATE HistoriaXML SET ostatnia_zmiana = ?", {Czas(Dzien(2024, 5, 3))});
    // The change time was written by SQL, so the cached statuses are read anew by force.
    guard_.PobierzStatusyPobytu(1, 10, 5, true);
    EXPECT_EQ(Edycja(), "");
    EXPECT_EQ(pytania_.size(), 1u);
    guard_.ZmianyPoWysylceNFZ = false;
    EXPECT_EQ(Edycja(), "Dane zostały wysłane do NFZ !");
}

// The signature covers item 3 with data type "SZL". The first edit meets an empty script and
// aborts; the second gets a yes. Moving the change time to 3 May, past the signing on 2 May, then
// lets the edit through with no further question, so the count stays at 1.
TEST_F(Straz, SignedDataAskYesNoUnlessChangedAfterSigning)
{
    guard_.TypInstalacji = "A";
    guard_.ZmianyPoPodpisie = true;
    Historia(1, 5, "", "T", 0, 1);
    Podpis(1, 1, 3, 5, "SZL");   // signed 2 May, last change 1 May
    EXPECT_EQ(Edycja(true, 3, "SZL"), "(abort)");
    EXPECT_EQ(odpowiedzi_->questions,
              (std::vector<std::string>{"Dane zostały podpisane elektronicznie !\n\rCzy chcesz zmienić dane ?"}));
    odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(odpowiedzi_);
    EXPECT_EQ(Edycja(true, 3, "SZL"), "");
    // Another data type of the item: not signed; another item falls back to
    // the whole-visit signature, which this visit does not have.
    EXPECT_EQ(Edycja(true, 3, "BAD"), "");
    EXPECT_EQ(Edycja(true, 4, "SZL"), "");
    EXPECT_EQ(odpowiedzi_->questions.size(), 1u);
    Exec("UPDATE PozycjeHistoriXML SET ostatnia_zmiana = ?", {Czas(Dzien(2024, 5, 3))});
    guard_.PobierzStatusyPobytu(1, 10, 5, true);
    EXPECT_EQ(Edycja(true, 3, "SZL"), "");
    EXPECT_EQ(odpowiedzi_->questions.size(), 1u);
}

// For type "R" the entry matches although nothing about it fits the edit: it covers item 8 with
// "OPS", while the edit names item 0 with "XYZ". It counts as a partial signature because its key
// is not 0, so SaPodpisyWizyt remains false.
TEST_F(Straz, RegistrationTreatsAnySignatureAsSigned)
{
    guard_.TypInstalacji = "R";
    Historia(1, 5, "", "T", 0, 1);
    Podpis(1, 1, 8, 5, "OPS");
    EXPECT_EQ(Edycja(true, 0, "XYZ"), "Dane zostały podpisane elektronicznie !");
    EXPECT_TRUE(guard_.SaPodpisyCzastkowe());
    EXPECT_FALSE(guard_.SaPodpisyWizyt());
}

// rozliczenie tells the guard that the deleted data are part of the settlement. An empty message
// means the delete is allowed.
struct DeleteCase {
    const char* name;
    const char* nfz;
    const char* pe;
    bool rozliczenie;
    const char* message;
};

class Usuniecia : public Straz, public ::testing::WithParamInterface<DeleteCase> {};

// All rights are granted, so a refusal here comes from the state alone. The signature is checked
// ahead of the NFZ status: the "Signed" case is also settled ("WR"), yet it reports the signature.
TEST_P(Usuniecia, RefusedWhateverTheRights)
{
    const DeleteCase& c = GetParam();
    guard_.TypInstalacji = "A";
    guard_.ZmianyPoRozliczeniuNFZ = guard_.ZmianyPoWysylceNFZ = guard_.ZmianyPoPodpisie = true;
    Historia(1, 5, c.nfz, c.pe, 0, 1);
    Podpis(1, 1, 3, 5, "SZL");
    EXPECT_EQ(Blad([&] { guard_.AkcjaBeforeDelete(1, 10, 5, true, c.rozliczenie, 3, false, "SZL"); }), c.message);
    // An allowed delete leaves a trace on the stay. Historia does not fill ostatnia_zmiana_rozl,
    // so a date after 1 May can come only from this call.
    if (std::string(c.message).empty()) {
        EXPECT_GT(Value("SELECT ostatnia_zmiana_rozl FROM HistoriaXML").AsDateTime(), Dzien(2024, 5, 1));
    }
}

// The last two cases differ in rozliczenie alone: a sent stay refuses the delete with false and
// allows it with true. The flag does not help a settled stay, as the "Settled" case passes true
// and is still refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Usuniecia,
    ::testing::Values(
        DeleteCase{"Signed", "WR", "T", false,
                   "Dane zostały podpisane elektronicznie ! \n\rUsunięcie danych nie jest możliwe !"},
        DeleteCase{"Settled", "PR", "", true, "Dane zostały rozliczona z NFZ ! \n\rUsunięcie danych nie jest możliwe !"},
        DeleteCase{"Sent", "WS", "", false, "Dane zostały wysłane do NFZ ! \n\rUsunięcie danych nie jest możliwe !"},
        DeleteCase{"SentPartOfSettlement", "WS", "", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Five entries are all unstamped, and saving item 3 of type "SZL" in visit 5 may stamp two of
// them: the latest entry of that item, lp 2, and the entry of the whole visit, lp 4. The older
// duplicate, another data type and another visit must stay NULL.
TEST_F(Straz, StampsTheItemAndTheWholeVisitSignatureWithServerTime)
{
    guard_.TypInstalacji = "A";
    Historia(1, 5, "", "T", 0, 5);
    Podpis(1, 1, 3, 5, "SZL", Dzien(2024, 5, 2), 0);
    Podpis(1, 2, 3, 5, "SZL", Dzien(2024, 5, 2), 0);   // the latest of the item
    Podpis(1, 3, 3, 5, "OPS", Dzien(2024, 5, 2), 0);   // another data type
    Podpis(1, 4, 0, 5, "SZL", Dzien(2024, 5, 2), 0);   // whole visit
    Podpis(1, 5, 3, 6, "SZL", Dzien(2024, 5, 2), 0);   // another visit
    guard_.PobierzStatusyPobytu(1, 10, 5, false);
    // The reference time comes from the database server, so a difference between its clock and the
    // test machine's does not matter. The comparisons allow one second, 1/86400 of a day, for
    // rounding.
    const TDateTime przed = Value("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE").AsDateTime();
    guard_.AkcjaAfterPost(true, 3, false, true, "SZL");
    EXPECT_GE(Value("SELECT ostatnia_zmiana FROM HistoriaXML").AsDateTime(), przed - 1.0 / 86400);
    EXPECT_GE(Value("SELECT ostatnia_zmiana_rozl FROM HistoriaXML").AsDateTime(), przed - 1.0 / 86400);
    for (int lp : {1, 3, 5})
        EXPECT_TRUE(Pusta("SELECT ostatnia_zmiana FROM PozycjeHistoriXML WHERE lp = " + std::to_string(lp))) << lp;
    for (int lp : {2, 4})
        EXPECT_FALSE(Pusta("SELECT ostatnia_zmiana FROM PozycjeHistoriXML WHERE lp = " + std::to_string(lp))) << lp;
    // Re-read after stamping: the item now counts as changed after signing.
    EXPECT_GT(guard_.ZmianaDanychPE(), Dzien(2024, 5, 2));
}

// ZapiszZmianyDlaNFZ takes no item or data type, and the signature entry accordingly keeps its
// NULL although the stay itself is stamped.
TEST_F(Straz, ChangesSavedForNfzStampTheStayOnly)
{
    guard_.TypInstalacji = "A";
    Historia(1, 5, "WS", "T", 0, 1);
    Podpis(1, 1, 0, 5, "SZL", Dzien(2024, 5, 2), 0);
    guard_.ZapiszZmianyDlaNFZ(1, 10, 5);
    EXPECT_FALSE(Pusta("SELECT ostatnia_zmiana_rozl FROM HistoriaXML"));
    EXPECT_TRUE(Pusta("SELECT ostatnia_zmiana FROM PozycjeHistoriXML"));
}

// With TestyWToku set, a settled and signed stay lets both edit and delete through. AkcjaAfterPost
// clears the flag even when called with false as its first argument, so the next edit without
// questions is refused again.
TEST_F(Straz, TestsInProgressSuspendTheGuardUntilTheNextAfterPost)
{
    guard_.TypInstalacji = "A";
    Historia(1, 5, "WR", "T", 0, 1);
    Podpis(1, 1, 3, 5, "SZL");
    guard_.TestyWToku = true;
    EXPECT_EQ(Edycja(false), "");
    EXPECT_EQ(Blad([&] { guard_.AkcjaBeforeDelete(1, 10, 5, true, false, 3, false, "SZL"); }), "");
    guard_.AkcjaAfterPost(false, 0, true, false, "");
    EXPECT_FALSE(guard_.TestyWToku);
    EXPECT_EQ(Edycja(false), "Dane zostały rozliczone z NFZ !");
}

// A null handler counts as a cancelled dialog, so a program without the dialog cannot change
// settled data by default, even for a user with the right.
TEST_F(Straz, WithoutAnInstalledDialogTheQuestionCancels)
{
    UstawPytanieZmianDlaNFZ(nullptr);
    guard_.TypInstalacji = "A";
    guard_.ZmianyPoRozliczeniuNFZ = true;
    Historia(1, 5, "WR", "", 0, 0);
    EXPECT_EQ(Edycja(), "(abort)");
}

// Listeners are called in the order of registration, and each callback gets the object it was
// registered with. The empty callback for b adds no call and leaves its earlier one in place. One
// removal drops both entries of a.
TEST(TobjTestyNFZiPodpisuSluchacze, RegisteredTwiceToldTwiceAndRemovedTogether)
{
    TobjTestyNFZiPodpisu obj;
    QelObject a, b;
    std::vector<QelObject*> told;
    obj.RejestrujPowiadamianie(&a, [&](QelObject* s) { told.push_back(s); });
    obj.RejestrujPowiadamianie(&b, [&](QelObject* s) { told.push_back(s); });
    obj.RejestrujPowiadamianie(&a, [&](QelObject* s) { told.push_back(s); });
    obj.RejestrujPowiadamianie(&b, nullptr);
    obj.Powiadom();
    EXPECT_EQ(told, (std::vector<QelObject*>{&a, &b, &a}));
    told.clear();
    obj.WyrejestrujPowiadamianie(&a);
    obj.Powiadom();
    EXPECT_EQ(told, (std::vector<QelObject*>{&b}));
}

} // namespace
