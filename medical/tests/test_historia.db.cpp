// The medical history on a database made by the updater's scripts: a new
// entry and the tidying of its post, the data checks and their messages, the
// date rules, the delete with its side updates, the questions put to the
// visit context object with their flags, the memo record and the feeding
// items.
#include "dHistoria.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "oTestyNFZiPodpisu.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qel;

namespace {

// Records every question and refuses when told to.
class GuardRecorder : public TobjTestyNFZiPodpisu {
public:
    // One flat record serves both callbacks, so the fields a callback does not receive keep their
    // defaults. The member order matters because AkcjaBeforeEdit fills the struct by position.
    struct Call {
        std::string kind;
        std::int64_t pacjent = 0, pobyt = 0, wizyta = 0;
        bool nfz = false, pytanie = false;
        int pe = 0;
        bool bezPodpisu = false, afterPost = false, rozliczenie = false;
        std::string typPE;
        bool danePobytu = false, odswiezanie = false;
        bool testyWTokuBefore = false;
    };
    // This override does not call the base class, so an edit question is recorded and then either
    // passes or is refused, without the tests of the real visit context.
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool pyt, int pe, bool bez,
                         bool after, bool rozl, const std::string& typ, bool dane) override
    {
        // The values follow the member order of Call. The literal false stands for odswiezanie,
        // which this callback is not given, and TestyWToku is sampled at the moment of the
        // question.
        calls.push_back({"edit", p, s, w, nfz, pyt, pe, bez, after, rozl, typ, dane, false, TestyWToku});
        // The call is recorded before the refusal is thrown, so a refused question still counts in
        // calls. An empty refuse lets the action go on.
        if (!refuse.empty())
            throw Error(refuse);
    }
    void AkcjaAfterPost(bool rozl, int pe, bool bez, bool odsw, const std::string& typ) override
    {
        Call c;
        c.kind = "afterpost";
        c.rozliczenie = rozl;
        c.pe = pe;
        c.bezPodpisu = bez;
        c.odswiezanie = odsw;
        c.typPE = typ;
        // The flag is captured before the base implementation runs, so the record shows the state
        // in which the post arrived, whatever the base call then does to it.
        c.testyWTokuBefore = TestyWToku;
        calls.push_back(c);
        TobjTestyNFZiPodpisu::AkcjaAfterPost(rozl, pe, bez, odsw, typ);
    }
    std::vector<Call> calls;
    // When not empty, this is the text of the Error thrown from each edit question.
    std::string refuse;
};

// A TDateTime counts days, so the time is added as a fraction of one: 10:00 gives 600 / 1440,
// about 0.4167.
TDateTime At(int y, int m, int d, int h = 0, int n = 0)
{
    return EncodeDate(y, m, d) + (h * 60.0 + n) / (24 * 60.0);
}

class HistoriaTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        answers_ = std::make_shared<ScriptedInteraction>();
        // The interaction is set globally, so the one it replaces is kept and put back in
        // TearDown. It is set before the data module is built, so the module already works with
        // the script.
        previous_ = SetUserInteraction(answers_);
        dm_ = std::make_unique<TdmHistoria>(*system_);
    }
    void TearDown() override
    {
        // The module goes first, while the scripted interaction it may still ask and the system it
        // was built on are in place.
        dm_.reset();
        SetUserInteraction(previous_);
    }

    // A posted entry of patient 1, stay 10, unit 5, visit 1.
    std::int64_t NewEntry(const std::function<void(TQelClientDataSet&)>& fill = {})
    {
        dm_->HistoriaAppend();
        auto& h = dm_->Historia;
        h.FieldByName("PACJENT").SetAsInteger(1);
        h.FieldByName("POBYT").SetAsInteger(10);
        h.FieldByName("ZAKLAD").SetAsInteger(5);
        h.FieldByName("WIZYTA").SetAsInteger(1);
        h.FieldByName("DATA").SetAsDateTime(At(2026, 3, 2, 10));
        // The callback runs after the usual values are set and before the post, so it can override
        // them, for example to move the entry to another visit.
        if (fill)
            fill(h);
        // The key is already assigned by the append, so it can be read before saving. The caller
        // then does not depend on where the dataset stands after the post.
        const std::int64_t klucz = h.FieldByName("KLUCZ").AsInteger();
        dm_->HistoriaZapisz();
        return klucz;
    }
    // The nfz value, 'T' or 'N', decides whether an entry that uses this procedure may be marked
    // for settlement with DOKASY.
    void Procedure(std::int64_t klucz, const std::string& nfz)
    {
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, NFZ) VALUES (?, 'Z', 'Zabieg', ?)",
             {Variant(klucz), Variant(nfz)});
    }
    // The query must take the key as its single parameter. A null comes back as "<null>", which
    // keeps a cleared column distinct from one that holds an empty text.
    std::string Text(const std::string& sql, std::int64_t klucz)
    {
        const Variant v = Value(sql, {Variant(klucz)});
        return v.IsNull() ? "<null>" : v.AsString();
    }

    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmHistoria> dm_;
};

TEST_F(HistoriaTest, NewEntryIsTidiedOnPost)
{
    const std::int64_t klucz = NewEntry([](TQelClientDataSet& h) {
        // HistoriaAppend has already preset the quantity, before the caller fills anything in.
        EXPECT_EQ(h.FieldByName("ILOSC").AsInteger(), 1);
        // Zero in a key column means no link. The post has to turn both zeros into nulls, as the
        // queries below confirm.
        h.FieldByName("PROCEDURA").SetAsInteger(0);
        h.FieldByName("ZLECENIE").SetAsInteger(0);
        h.FieldByName("TYPPACS").SetAsString("RTG");
    });
    // The state is remembered from the moment of saving. The dataset has left insert by now, but
    // code that runs afterwards can still tell a new entry from an edited one.
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsInsert);
    // RODZAJ was never set here, so the "B" comes from the tidying. In the same way ETAPPACS
    // becomes "N" once TYPPACS is filled.
    EXPECT_EQ(Text("SELECT RODZAJ FROM HISTORIA WHERE KLUCZ = ?", klucz), "B");
    EXPECT_EQ(Text("SELECT PROCEDURA FROM HISTORIA WHERE KLUCZ = ?", klucz), "<null>");
    EXPECT_EQ(Text("SELECT ZLECENIE FROM HISTORIA WHERE KLUCZ = ?", klucz), "<null>");
    EXPECT_EQ(Text("SELECT ETAPPACS FROM HISTORIA WHERE KLUCZ = ?", klucz), "N");
    EXPECT_EQ(Text("SELECT ILOSC FROM HISTORIA WHERE KLUCZ = ?", klucz), "1");

    // Opening by key, and the zero key that starts a new entry.
    dm_->HistoriaOtworz(klucz);
    EXPECT_EQ(dm_->KluczHistorii(), klucz);
    dm_->SetKluczHistorii(0);
    EXPECT_EQ(dm_->Historia.State(), TDataSetState::dsInsert);
    // A new key is taken at once, although nothing is posted yet.
    EXPECT_GT(dm_->KluczHistorii(), klucz);
    // Starting an entry through the zero key leaves the quantity null, unlike HistoriaAppend,
    // which sets it to 1.
    EXPECT_TRUE(dm_->Historia.FieldByName("ILOSC").IsNull());
    dm_->HistoriaAnuluj();
    // Cancelling is not a save, so the remembered state is still that of the earlier post.
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsInsert);
}

// A case changes a valid entry through fill and names the expected error text.
struct PostCase {
    const char* name;
    std::function<void(TQelClientDataSet&)> fill;
    const char* message;   // empty: accepted
};

TEST_F(HistoriaTest, PostChecksGiveTheirMessagesAndWriteNothing)
{
    Procedure(100, "T");
    Procedure(101, "N");
    // This entry takes the place of the main procedure of stay 10, visit 1. It must exist before
    // the loop, or the second main entry would have nothing to collide with.
    const std::int64_t glowna = NewEntry([](TQelClientDataSet& h) { h.FieldByName("GLOWNA").SetAsString("G"); });
    const PostCase cases[] = {
        {"EndBeforeStartOfAProcedure",
         [](TQelClientDataSet& h) {
             h.FieldByName("PROCEDURA").SetAsInteger(100);
             // The start is 10:00 and the end 09:00 on the same day, so the check compares times
             // as well as dates.
             h.FieldByName("DATA_DO").SetAsDateTime(At(2026, 3, 2, 9));
         },
         "Data końcowa wcześniejsza od początkowej"},
        {"EndBeforeStartWithoutProcedure",
         [](TQelClientDataSet& h) {
             // The same two times pass when the procedure key is zero: the order of dates is
             // checked for entries with a procedure.
             h.FieldByName("PROCEDURA").SetAsInteger(0);
             h.FieldByName("DATA_DO").SetAsDateTime(At(2026, 3, 2, 9));
         },
         ""},
        {"SecondMainOfTheVisit", [](TQelClientDataSet& h) { h.FieldByName("GLOWNA").SetAsString("G"); },
         "Procedura główna może być tylko jedna w czasie pobytu"},
        {"MainOfAnotherVisit",
         [](TQelClientDataSet& h) {
             h.FieldByName("GLOWNA").SetAsString("G");
             // The check looks at the visit. The entry stays in stay 10, but visit 2 has no main
             // procedure yet, so it is accepted.
             h.FieldByName("WIZYTA").SetAsInteger(2);
         },
         ""},
        {"SettledWithoutProcedure", [](TQelClientDataSet& h) { h.FieldByName("DOKASY").SetAsString("T"); },
         "Procedura nie podlega rozliczeniu w NFZ"},
        {"SettledProcedureNotForNfz",
         [](TQelClientDataSet& h) {
             h.FieldByName("DOKASY").SetAsString("T");
             // Procedure 101 exists but carries NFZ 'N', which is refused with the same message as
             // having no procedure. Procedure 100 with 'T' passes in the last case.
             h.FieldByName("PROCEDURA").SetAsInteger(101);
         },
         "Procedura nie podlega rozliczeniu w NFZ"},
        {"SettledProcedureForNfz",
         [](TQelClientDataSet& h) {
             h.FieldByName("DOKASY").SetAsString("T");
             h.FieldByName("PROCEDURA").SetAsInteger(100);
         },
         ""},
    };
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is taken afresh in each pass because accepted cases leave their rows behind
        // for the next ones.
        const std::int64_t before = Value("SELECT COUNT(*) FROM HISTORIA").AsInteger();
        dm_->HistoriaAppend();
        auto& h = dm_->Historia;
        h.FieldByName("PACJENT").SetAsInteger(1);
        h.FieldByName("POBYT").SetAsInteger(10);
        h.FieldByName("ZAKLAD").SetAsInteger(5);
        h.FieldByName("WIZYTA").SetAsInteger(1);
        h.FieldByName("DATA").SetAsDateTime(At(2026, 3, 2, 10));
        // The case is applied after DATA is set. Setting DATA can move DATA_DO, so the reverse
        // order could wipe out an end that is meant to be too early.
        c.fill(h);
        if (std::string(c.message).empty()) {
            EXPECT_NO_THROW(dm_->HistoriaZapisz());
            EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA").AsInteger(), before + 1);
            continue;
        }
        try {
            dm_->HistoriaZapisz();
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A refused post leaves the record in insert with its values, so the user can correct it.
        // The test therefore has to cancel before the next append.
        EXPECT_EQ(h.State(), TDataSetState::dsInsert);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA").AsInteger(), before);
        dm_->HistoriaAnuluj();
    }
    // The one main entry may be posted again.
    dm_->HistoriaOtworz(glowna);
    // The search for another main procedure must leave out the entry being saved, otherwise a main
    // entry could not be changed after its first post.
    dm_->Historia.Edit();
    dm_->Historia.FieldByName("UWAGI").SetAsString("bez zmian");
    EXPECT_NO_THROW(dm_->HistoriaZapisz());
}

TEST_F(HistoriaTest, EndFollowsTheStart)
{
    // The date rules act as soon as a field is set, so this test works on an unsaved entry and
    // cancels it at the end.
    dm_->HistoriaAppend();
    auto& h = dm_->Historia;
    h.FieldByName("DATA").SetAsDateTime(At(2026, 3, 2, 10));
    // The first start date fills the empty end and both anaesthesia times.
    EXPECT_DOUBLE_EQ(h.FieldByName("DATA_DO").AsDateTime(), At(2026, 3, 2, 10));
    EXPECT_DOUBLE_EQ(h.FieldByName("ZO_ZNIECZ_OD").AsDateTime(), At(2026, 3, 2, 10));
    EXPECT_DOUBLE_EQ(h.FieldByName("ZO_ZNIECZ_DO").AsDateTime(), At(2026, 3, 2, 10));
    h.FieldByName("DATA_DO").SetAsDateTime(At(2026, 3, 2, 12));
    // Changing the end carries the anaesthesia end along with it, from 10:00 to 12:00.
    EXPECT_DOUBLE_EQ(h.FieldByName("ZO_ZNIECZ_DO").AsDateTime(), At(2026, 3, 2, 12));
    // Earlier within the same day: the end stays.
    h.FieldByName("DATA").SetAsDateTime(At(2026, 3, 2, 8));
    EXPECT_DOUBLE_EQ(h.FieldByName("DATA_DO").AsDateTime(), At(2026, 3, 2, 12));
    // The anaesthesia start follows the new start of 08:00 even when the end stays where it was.
    EXPECT_DOUBLE_EQ(h.FieldByName("ZO_ZNIECZ_OD").AsDateTime(), At(2026, 3, 2, 8));
    // To the next day: the end moves to the start.
    h.FieldByName("DATA").SetAsDateTime(At(2026, 3, 3, 7));
    // The new start, 3 March 07:00, lies after the old end, 2 March 12:00, so keeping that end
    // would give a negative duration.
    EXPECT_DOUBLE_EQ(h.FieldByName("DATA_DO").AsDateTime(), At(2026, 3, 3, 7));
    // Back to an earlier day: the end, now on a later day, follows too.
    h.FieldByName("DATA").SetAsDateTime(At(2026, 3, 1, 7));
    EXPECT_DOUBLE_EQ(h.FieldByName("DATA_DO").AsDateTime(), At(2026, 3, 1, 7));
    // The anaesthesia end follows the anaesthesia start the same way.
    h.FieldByName("ZO_ZNIECZ_DO").SetAsDateTime(At(2026, 3, 1, 9));
    h.FieldByName("ZO_ZNIECZ_OD").SetAsDateTime(At(2026, 3, 1, 11));
    // An end of 09:00 would precede the new start of 11:00, so it is raised to 11:00.
    EXPECT_DOUBLE_EQ(h.FieldByName("ZO_ZNIECZ_DO").AsDateTime(), At(2026, 3, 1, 11));
    dm_->HistoriaAnuluj();
}

TEST_F(HistoriaTest, DeleteReturnsTheOneOffOrderAndReleasesSubEntries)
{
    // Order 1 is a one-off order ('J') already carried out, with date, person and event filled so
    // that their clearing can be seen. Order 2 has kind 'S' and serves as the contrast.
    Exec("INSERT INTO ZLECENIA (KLUCZ, RODZAJ, STAN, WYK_DATA, WYK_OSOBA, ZDARZENIE) "
         "VALUES (1, 'J', 'W', '2026-03-02', 7, 8)");
    Exec("INSERT INTO ZLECENIA (KLUCZ, RODZAJ, STAN, WYK_DATA) VALUES (2, 'S', 'W', '2026-03-02')");
    const std::int64_t jednorazowe = NewEntry([](TQelClientDataSet& h) { h.FieldByName("ZLECENIE").SetAsInteger(1); });
    const std::int64_t stale = NewEntry([](TQelClientDataSet& h) { h.FieldByName("ZLECENIE").SetAsInteger(2); });
    dm_->HistoriaOtworz(jednorazowe);
    dm_->HistoriaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ?", {Variant(jednorazowe)}).AsInteger(), 0);
    // Deleting the entry that carried out a one-off order puts the order back to state 'D' and
    // clears the details of its execution.
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", 1), "D");
    EXPECT_EQ(Text("SELECT WYK_DATA FROM ZLECENIA WHERE KLUCZ = ?", 1), "<null>");
    EXPECT_EQ(Text("SELECT WYK_OSOBA FROM ZLECENIA WHERE KLUCZ = ?", 1), "<null>");
    EXPECT_EQ(Text("SELECT ZDARZENIE FROM ZLECENIA WHERE KLUCZ = ?", 1), "<null>");
    dm_->HistoriaOtworz(stale);
    dm_->HistoriaUsun();
    // An order of kind 'S' keeps its state, since deleting one entry does not take back the whole
    // order.
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", 2), "W");

    const std::int64_t operacja = NewEntry([](TQelClientDataSet& h) { h.FieldByName("TYP").SetAsString("O"); });
    // The second entry points to the first through NADRZEDNA. Deleting the parent must clear that
    // link and keep the child as an entry of its own.
    const std::int64_t czesc = NewEntry([&](TQelClientDataSet& h) {
        h.FieldByName("TYP").SetAsString("O");
        h.FieldByName("NADRZEDNA").SetAsInteger(operacja);
    });
    dm_->HistoriaOtworz(operacja);
    dm_->HistoriaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ?", {Variant(czesc)}).AsInteger(), 1);
    EXPECT_EQ(Text("SELECT NADRZEDNA FROM HISTORIA WHERE KLUCZ = ?", czesc), "<null>");
}

TEST_F(HistoriaTest, DeleteRefusalsKeepTheEntryAndTheOrder)
{
    Exec("INSERT INTO ZLECENIA (KLUCZ, RODZAJ, STAN) VALUES (1, 'J', 'W')");
    struct DeleteCase {
        const char* name;
        std::function<void(std::int64_t)> prepare;
        const char* message;
    };
    // The cases run in order on one entry. Each prepare step first removes the obstacle of the
    // case before it, so that a single reason for refusal is present at a time.
    const DeleteCase cases[] = {
        {"DrugsGiven",
         [this](std::int64_t k) { Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, HISTORIA) VALUES (1, ?)", {Variant(k)}); },
         "Do procedury podłączone jest podanie leków"},
        {"Settled",
         [this](std::int64_t) {
             Exec("DELETE FROM POZYCJAOBROTU");
             // Stay 10, unit 5 and visit 1 match the values NewEntry gives, which is how the
             // settlement is found for this entry.
             Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 'P', 10, 5, 1)");
         },
         "Pacjent został rozliczony finansowo"},
        {"Signed",
         [this](std::int64_t k) {
             Exec("DELETE FROM SKL_WYK_PROD_MED");
             Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_PE) VALUES (1, 1, 10, 0, 'T')");
             // The signature is tied to the entry by the data type 'SPP' and the entry key in
             // KLUCZ_DANYCH. The header above has visit 0, so the visit number does not make the
             // link.
             Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, TYP_DANYCH, KLUCZ_DANYCH, "
                  "UTWORZONO, OSTATNIA_ZMIANA) VALUES (1, 1, 'PE', 'SPP', ?, '2026-03-02 11:15', "
                  "'2026-03-02 12:30')",
                  {Variant(k)});
         },
         "Dane zostały podpisane"},
    };
    const std::int64_t klucz = NewEntry([](TQelClientDataSet& h) { h.FieldByName("ZLECENIE").SetAsInteger(1); });
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(klucz);
        dm_->HistoriaOtworz(klucz);
        try {
            dm_->HistoriaUsun();
            ADD_FAILURE() << "deleted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(dm_->KluczHistorii(), klucz);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
        // The order must still be 'W': a refused delete may not leave the order released while its
        // entry remains.
        EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", 1), "W");
    }
    TQelClientDataSet query;
    // The provider belongs to the system object and goes back through FreeProvider, hence the
    // custom deleter.
    std::unique_ptr<TQelSqlProvider, std::function<void(TQelSqlProvider*)>> provider(
        system_->NewProvider(), [this](TQelSqlProvider* p) { system_->FreeProvider(p); });
    query.SetProvider(provider.get());
    // The signature rows of the last case are still there. The change time differs from the
    // signing time, so both are shown; the date follows the given format and the time is added to
    // it.
    EXPECT_EQ(OpisPodpisuProcedury(query, 1, 10, klucz, "yyyy-mm-dd"),
              "Podpisano 2026-03-02 11:15, zmieniano : 2026-03-02 12:30");
    EXPECT_EQ(OpisPodpisuProcedury(query, 1, 10, klucz + 1, "yyyy-mm-dd"), "");
    // The provider is declared after the query and so is destroyed before it. Detaching it here
    // keeps the query from holding a dead pointer.
    query.SetProvider(nullptr);
}

TEST_F(HistoriaTest, SettledPatientIsAskedBeforeEdit)
{
    const std::int64_t klucz = NewEntry();
    // The settlement is added after the entry is posted, so it bears on the edit alone.
    Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 'P', 10, 5, 1)");
    dm_->HistoriaOtworz(klucz);
    // The question is not answered with a yes, so the edit ends in SilentAbort and the dataset
    // stays in browse.
    EXPECT_THROW(dm_->Historia.Edit(), SilentAbort);
    EXPECT_EQ(dm_->Historia.State(), TDataSetState::dsBrowse);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0], std::string("Pacjent został rozliczony finansowo") + kMessageLineBreak +
                                          "Czy kontynuować pracę ?");
    // The PACS link edits without the question.
    dm_->ObslugaPACS = true;
    dm_->Historia.Edit();
    // The count is still one, the question from the first attempt.
    EXPECT_EQ(answers_->questions.size(), 1u);
    dm_->HistoriaAnuluj();
}

TEST_F(HistoriaTest, GuardIsAskedWithTheFlagsOfEachAction)
{
    GuardRecorder guard;
    dm_->objDaneWizyty = &guard;
    Procedure(100, "T");
    // No entry exists yet, so the question goes out with key 0 and an empty document type, for the
    // visit given in the arguments.
    dm_->HistoriaTestNFZiPodpisuBeforeInsert(1, 10, 2);
    ASSERT_EQ(guard.calls.size(), 1u);
    {
        const auto& c = guard.calls[0];
        EXPECT_EQ(c.kind, "edit");
        EXPECT_EQ(c.pacjent, 1);
        EXPECT_EQ(c.pobyt, 10);
        EXPECT_EQ(c.wizyta, 2);
        EXPECT_TRUE(c.nfz);
        EXPECT_TRUE(c.pytanie);
        EXPECT_EQ(c.pe, 0);
        EXPECT_FALSE(c.afterPost);
        EXPECT_FALSE(c.rozliczenie);
        EXPECT_EQ(c.typPE, "");
        EXPECT_FALSE(c.danePobytu);
    }
    // The entry is an examination with a procedure the NFZ pays for, marked as settled. These
    // values lead to the settlement flag and the stay-level flag checked further on.
    const std::int64_t klucz = NewEntry([](TQelClientDataSet& h) {
        h.FieldByName("TYP").SetAsString("B");
        h.FieldByName("RODZAJ").SetAsString("B");
        h.FieldByName("PROCEDURA").SetAsInteger(100);
        h.FieldByName("DOKASY").SetAsString("T");
    });
    // The append itself asks nothing. The second call is the after-post one, which is why callers
    // ask through HistoriaTestNFZiPodpisuBeforeInsert first.
    ASSERT_EQ(guard.calls.size(), 2u);
    EXPECT_EQ(guard.calls[1].kind, "afterpost");
    EXPECT_TRUE(guard.calls[1].rozliczenie);
    EXPECT_EQ(guard.calls[1].pe, klucz);
    EXPECT_TRUE(guard.calls[1].odswiezanie);
    EXPECT_EQ(guard.calls[1].typPE, "SPP");

    // An edit asks once with the stay-level flag of the examination and
    // marks the tests in progress until the post.
    dm_->HistoriaOtworz(klucz);
    dm_->Historia.Edit();
    ASSERT_EQ(guard.calls.size(), 3u);
    {
        const auto& c = guard.calls[2];
        EXPECT_EQ(c.kind, "edit");
        EXPECT_TRUE(c.nfz);
        EXPECT_EQ(c.pe, klucz);
        EXPECT_EQ(c.typPE, "SPP");
        EXPECT_TRUE(c.danePobytu);
        EXPECT_FALSE(c.afterPost);
    }
    EXPECT_TRUE(guard.TestyWToku);
    dm_->HistoriaZapisz();
    EXPECT_FALSE(guard.TestyWToku);
    EXPECT_EQ(guard.calls.back().kind, "afterpost");

    // A cancelled edit clears the flag too; a drug administration is free of
    // the NFZ locks.
    dm_->Historia.Edit();
    // This change lives in the edit buffer and is dropped by the cancel. The real change of kind
    // is made by the UPDATE below.
    dm_->Historia.FieldByName("RODZAJ").SetAsString("L");
    dm_->HistoriaAnuluj();
    EXPECT_FALSE(guard.TestyWToku);
    Exec("UPDATE HISTORIA SET RODZAJ = 'L', DOKASY = NULL WHERE KLUCZ = ?", {Variant(klucz)});
    // The UPDATE went past the dataset, so the entry has to be opened again before the flags can
    // reflect kind 'L'.
    dm_->HistoriaOtworz(klucz);
    guard.calls.clear();
    dm_->Historia.Edit();
    ASSERT_EQ(guard.calls.size(), 1u);
    EXPECT_FALSE(guard.calls[0].nfz);
    EXPECT_FALSE(guard.calls[0].danePobytu);
    dm_->HistoriaAnuluj();

    // The PACS link and the signing skip the question; the PACS post skips
    // the after-post call too.
    guard.calls.clear();
    dm_->ObslugaPACS = true;
    dm_->Historia.Edit();
    // With the PACS link on, neither the edit nor this post reaches the guard; the list is checked
    // once, after the signing case.
    dm_->HistoriaZapisz();
    dm_->ObslugaPACS = false;
    dm_->WCzasiePodpisu = true;
    dm_->Historia.Edit();
    dm_->HistoriaAnuluj();
    dm_->WCzasiePodpisu = false;
    EXPECT_TRUE(guard.calls.empty());

    // The delete asks with run-after-post and the settlement flag.
    dm_->HistoriaOtworz(klucz);
    guard.calls.clear();
    dm_->HistoriaUsun();
    // A delete may call the guard more than once. The first call is the question, and that is the
    // one examined.
    ASSERT_GE(guard.calls.size(), 1u);
    {
        const auto& c = guard.calls[0];
        EXPECT_EQ(c.kind, "edit");
        // The entry is now of kind 'L' with DOKASY null, so both the NFZ flag and the settlement
        // flag are off.
        EXPECT_FALSE(c.nfz);
        EXPECT_EQ(c.pe, klucz);
        EXPECT_TRUE(c.afterPost);
        EXPECT_FALSE(c.rozliczenie);
        EXPECT_EQ(c.typPE, "SPP");
        EXPECT_FALSE(c.danePobytu);
    }
}

TEST_F(HistoriaTest, GuardRefusalStopsTheEditAndTheDelete)
{
    GuardRecorder guard;
    // The entry is posted before the guard is attached, so its own after-post call does not reach
    // the recorder.
    const std::int64_t klucz = NewEntry();
    dm_->objDaneWizyty = &guard;
    guard.refuse = "Dane zostały wysłane do NFZ";
    dm_->HistoriaOtworz(klucz);
    EXPECT_THROW(dm_->Historia.Edit(), Error);
    // The guard's error leaves the dataset in browse, so no half-started edit has to be cancelled
    // before the delete is tried.
    EXPECT_EQ(dm_->Historia.State(), TDataSetState::dsBrowse);
    EXPECT_THROW(dm_->HistoriaUsun(), Error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    EXPECT_THROW(dm_->HistoriaTestNFZiPodpisuBeforeInsert(1, 10, 1), Error);
}

TEST_F(HistoriaTest, MemoRecordFollowsTheEntry)
{
    dm_->HistoriaAppend();
    dm_->PodlaczMemo();
    ASSERT_TRUE(dm_->HistoriaMemo.Active());
    // The memo record has a fixed layout of typed fields, so adding or removing one must be
    // matched here.
    EXPECT_EQ(dm_->HistoriaMemo.FieldCount(), 30);
    EXPECT_EQ(dm_->HistoriaMemo.FieldDefByName("Tetno").DataType, TFieldType::ftInteger);
    EXPECT_EQ(dm_->HistoriaMemo.FieldDefByName("CieplotaCiala").DataType, TFieldType::ftFloat);
    dm_->HistoriaMemo.Edit();
    dm_->HistoriaMemo.FieldByName("Tetno").SetAsInteger(72);
    dm_->HistoriaMemo.FieldByName("Dieta").SetAsString("LEK");
    // Posting the memo record writes its fields into DANE of the open entry as text: a section
    // header with name=value lines. The entry itself is still unsaved, which is why the text is
    // read from the field and not from the table.
    dm_->HistoriaMemo.Post();
    const std::string dane = dm_->Historia.FieldByName("DANE").AsString();
    EXPECT_NE(dane.find("[KartaGoraczkowa]"), std::string::npos);
    EXPECT_NE(dane.find("Tetno=72"), std::string::npos);
    EXPECT_NE(dane.find("Dieta=LEK"), std::string::npos);
    dm_->HistoriaAnuluj();
}

TEST_F(HistoriaTest, FeedingItemsAreNumberedWithinTheirOrder)
{
    const std::int64_t klucz = NewEntry();
    // The existing item has type 'P' and position 3. The new one gets type 'W' and position 4, so
    // numbering runs through the whole order and not through each type.
    Exec("INSERT INTO POZ_LECZ_DOJELIT (ZLECENIE, TYP, POZYCJA) VALUES (40, 'P', 3)");
    dm_->PozLeczDojelitAppend(40, klucz);
    EXPECT_EQ(dm_->PozLeczDojelit.FieldByName("POZYCJA").AsInteger(), 4);
    EXPECT_EQ(dm_->PozLeczDojelit.FieldByName("TYP").AsString(), "W");
    dm_->PozLeczDojelitZapisz();
    dm_->PozLeczDojelitAppend(41, klucz);
    // Order 41 has no items, so its numbering starts at 1 although the same entry already holds an
    // item in order 40.
    EXPECT_EQ(dm_->PozLeczDojelit.FieldByName("POZYCJA").AsInteger(), 1);
    dm_->PozLeczDojelitZapisz();
    dm_->PozLeczDojelitOpenHist(klucz);
    // Opening by entry gathers items across orders. The row inserted by hand has no HISTORIA value
    // and is left out.
    EXPECT_EQ(dm_->PozLeczDojelit.RecordCount(), 2);
    dm_->PozLeczDojelitUsun();
    // Only the current item is deleted; the other one of this entry stays.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZ_LECZ_DOJELIT WHERE HISTORIA = ?", {Variant(klucz)}).AsInteger(), 1);
    dm_->PozLeczDojelitWyczysc();
    EXPECT_FALSE(dm_->PozLeczDojelit.Active());
}

// The built-in dictionaries need no database, so this test runs without the fixture.
TEST(HistoriaSlowniki, BuiltInTexts)
{
    struct Case {
        const char* slownik;
        const char* kod;
        const char* tekst;
    };
    const Case cases[] = {
        {"TypyProcedur", "C", "Pielęgniarka"},        {"TypyProcedur", "N", "Inne niemedyczne"},
        {"RodzajeHistorii", "C", "Pielęgnacja"},      {"RodzajeHistorii", "L", "Podanie leków"},
        {"OsobyOperacji", "PAN", "Piel.anest."},      {"RodzajeZnieczulen", "MSD", "Miejscowe + dożylne"},
        {"EtapyPACS", "R", "ZatwieRdzone"},           {"PrzebiegPorodu", "CC", "Cięcie cesarskie"},
        {"RodzajeDiet", "LEK", ""},                   {"TypyProcedur", "Q", ""},
    };
    // An unknown code such as "Q" gives an empty text rather than an error.
    for (const Case& c : cases)
        EXPECT_EQ(OpisKoduHistorii(c.slownik, c.kod), c.tekst) << c.slownik << " " << c.kod;
    EXPECT_EQ(DomyslnySlownikHistorii("TypyProcedur").size(), 13u);
    EXPECT_EQ(DomyslnySlownikHistorii("RodzajeHistorii").size(), 7u);
}

} // namespace
