// The VAT register of an accounting document over a database made by the
// updater's scripts: the items collected from VAT lines with their VAT to
// costs, the correction versions, the save moving the items to the VAT
// period, cancelling, deleting with the document, and two workstations
// adding items to one version at once.
#include "dDokumentyKsiegowe.h"
#include "dRejestryVAT.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "UpdaterCore.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// The definitions, the annual data and the VAT lines are built from this year, but the expected
// texts and parameter sections spell out 2026, so a change here means changing those literals too.
constexpr int kRok = 2026;

// The text must be a valid decimal: the parse result is dereferenced without a check.
Decimal Z(const char* t) { return *Decimal::Parse(t); }
Decimal Zero() { return Decimal(0, 2); }

// Each test runs on a database of its own, so the tests may count rows of whole tables. There is
// one current module, modul_; Modul() and NowyZakup() replace it, which ends the life of any
// reference taken from the one before.
class RejestryVAT : public ::testing::Test {
protected:
    // The order follows the dependencies: the system works on the database and the annual data on
    // the system. The system and the user interaction are also set globally, so TearDown has to
    // undo both.
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        // The interaction that was set before is kept, so that TearDown can put it back for the
        // tests that follow.
        poprzednie_ = SetUserInteraction(odpowiedzi_);
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, nullptr);
        // The keys given here are the numbers passed to Modul(): 1 is a purchase, 2 a kind that
        // gets no register, 3 a register document. A test that needs another definition inserts
        // its own, as key 4 below.
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, ?, 'Z', 'FZ', 'Zakupy')",
             {Variant(kRok)});
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (2, ?, 'X', 'INN', 'Inne')",
             {Variant(kRok)});
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (3, ?, 'R', 'RZ', 'Rejestr')",
             {Variant(kRok)});
    }
    // The module holds a plain pointer to the annual data, so it goes first. The global system
    // pointer is cleared before the member destructors free the system behind it.
    void TearDown() override
    {
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    // The statement is committed at once in its own transaction, so a module opened afterwards
    // reads the changed rows.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Serves for counts and sums as well as for keys; it reads the first value of the query as an
    // integer.
    std::int64_t Liczba(const std::string& sql, const std::vector<Variant>& params = {})
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        return FirstValue(q, sql, params).AsInteger();
    }
    // The stored items of a register version, one line each:
    // "lp/lporyg period rate kind net vat costs gross".
    std::vector<std::string> Pozycje(std::int64_t rejestr)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.CommandText = "SELECT * FROM POZYCJEREJESTRUVAT WHERE REJESTR = ? ORDER BY LP";
        q.Params = {Variant(rejestr)};
        q.Open();
        // An item that reverses nothing has no original number, which leaves the slash bare: "1/
        // 2026-3 ...". An item of a correction reads "1/1 2026-5 ...".
        std::vector<std::string> w;
        for (q.First(); !q.Eof(); q.Next())
            w.push_back(TrimmedText(q, "LP") + "/" + TrimmedText(q, "LPORYGINALU") + " " + TrimmedText(q, "VATROK") +
                        "-" + TrimmedText(q, "VATMIESIAC") + " " + TrimmedText(q, "TYPVAT") + " " +
                        TrimmedText(q, "VATTYP") + " " + FieldDecimal(q, "NETTO").ToString() + " " +
                        FieldDecimal(q, "VAT").ToString() + " " + FieldDecimal(q, "VAT_KOSZTY").ToString() + " " +
                        FieldDecimal(q, "BRUTTO").ToString());
        return w;
    }
    // The versions of a document: "version action reversed-version".
    std::vector<std::string> Wersje(std::int64_t dokument)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        // The register is joined to itself to turn the key of the reversed version into its
        // number, with -1 where there is none. "1 1 0" is thus version 1 with action 1 reversing
        // version 0. A first version has an empty action, hence the two spaces in "0  -1".
        q.CommandText = "SELECT R.WERSJA, R.DZIALANIE, COALESCE(O.WERSJA, -1) AS ORYG FROM REJESTRYVAT R "
                        "LEFT JOIN REJESTRYVAT O ON O.KLUCZ = R.ORYGKLUCZ WHERE R.DOKUMENT = ? ORDER BY R.WERSJA";
        q.Params = {Variant(dokument)};
        q.Open();
        std::vector<std::string> w;
        for (q.First(); !q.Eof(); q.Next())
            w.push_back(TrimmedText(q, "WERSJA") + " " + TrimmedText(q, "DZIALANIE") + " " + TrimmedText(q, "ORYG"));
        return w;
    }
    // The module of a definition in March; parametry: the program
    // parameters it is given.
    TdmDokumentyKsiegowe& Modul(int definicja = 1, const TQelParamList* parametry = nullptr)
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        // A fixed day keeps the results independent of the date on which the tests run.
        k.Today = [] { return EncodeDate(kRok, 3, 10); };
        k.Parametry = parametry;
        // The former module is destroyed only after the new one is built. The parameter list is
        // handed over by pointer, so the test must keep it alive while it works with the module.
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        // The definition and the annual data come before the month, and callers open a document
        // only after both.
        modul_->UstawObiektyModulu(definicja, roczne_.get());
        modul_->SetMiesiac(3);
        return *modul_;
    }
    // A new purchase of March saved with the VAT lines added before the save.
    std::int64_t NowyZakup(const std::function<void(TdmRejestryVAT&)>& linie)
    {
        auto& m = Modul();
        // Key 0 opens a new document. The lines go into its register while nothing is stored yet;
        // the save writes both, and only then is the key read. The module stays current, so a test
        // can go on with it through modul_.
        m.SetKluczDokumentu(0);
        linie(m.RejestryVAT());
        m.DokumentyZapisz();
        return m.KluczDokumentu();
    }
    // Resolved at each call, so after another Modul() it means the header of the new module.
    TQelClientDataSet& H() { return modul_->DokumentyKsiegowe; }
    // Version 0 is the one the first save makes; corrections count up from 1.
    std::int64_t Rejestr(std::int64_t dokument, int wersja = 0)
    {
        return Liczba("SELECT KLUCZ FROM REJESTRYVAT WHERE DOKUMENT = ? AND WERSJA = ?",
                      {Variant(dokument), Variant(wersja)});
    }

    // Members are destroyed in reverse order, so the database must stay first and the system
    // before whatever is built on it.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
};

// With koszty at "0" the VAT to costs is worked out from the kind and proc; any other amount is
// taken as given. For kind P, 23 of VAT at 40 per cent gives 9.20.
void Linia(TdmRejestryVAT& r, const char* stawka, const char* rodzaj, const char* netto, const char* vat,
           const char* brutto, const char* proc = "0", const char* koszty = "0", int miesiac = 3)
{
    r.DoRejestruVAT(kRok, miesiac, kRok, stawka, rodzaj, "ZP", "", Z(netto), Z(vat), Z(brutto), Z(proc), Z(koszty));
}

} // namespace

// The items a document's lines make, with the VAT to costs of each kind.
TEST_F(RejestryVAT, LinesAccumulateIntoItemsWithTheirVatToCosts)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void(TdmRejestryVAT&)> linie;
        std::vector<std::string> pozycje;
    };
    const std::vector<Przypadek> przypadki{
        {"a line cancelled, the next one numbered anew",
         [](TdmRejestryVAT& r) {
             // The second line brings item 1 to zero, and the item disappears. Its number is not
             // given out again, so the third line becomes item 2.
             Linia(r, "A", "O", "100", "23", "123");
             Linia(r, "A", "O", "-100", "-23", "-123");
             Linia(r, "A", "O", "10", "2.30", "12.30");
         },
         {"2/ 2026-3 A O 10.00 2.30 0.00 12.30"}},
        {"kind P: a share of each line's VAT, or the amount given",
         [](TdmRejestryVAT& r) {
             // Lines of one rate and kind share an item: 9.20 and 4.60 make 13.80. For rate B the
             // share would be 3.20, but the given 1.11 takes its place.
             Linia(r, "A", "P", "100", "23", "123", "40");
             Linia(r, "A", "P", "50", "11.50", "61.50", "40");
             Linia(r, "B", "P", "100", "8", "108", "40", "1.11");
         },
         {"1/ 2026-3 A P 150.00 34.50 13.80 184.50", "2/ 2026-3 B P 100.00 8.00 1.11 108.00"}},
        {"kind Z: the whole VAT; halves of a grosz away from zero",
         [](TdmRejestryVAT& r) {
             // The net sum 110.005 becomes 110.01 and the VAT 25.305 becomes 25.31, which goes to
             // costs whole. The all-zero line of rate C leaves no item.
             Linia(r, "A", "Z", "100", "23", "123");
             Linia(r, "A", "Z", "10.005", "2.305", "12.31");
             Linia(r, "C", "B", "0", "0", "0");
         },
         {"1/ 2026-3 A Z 110.01 25.31 25.31 135.31"}},
    };
    for (const Przypadek& p : przypadki) {
        // The cases share one database, so each is read back through the key of its own document.
        const std::int64_t dok = NowyZakup(p.linie);
        EXPECT_EQ(Pozycje(Rejestr(dok)), p.pozycje) << p.nazwa;
        EXPECT_EQ(Wersje(dok), (std::vector<std::string>{"0  -1"})) << p.nazwa;
    }
    // Half of 10.01 is 5.005, a half of a grosz, which goes up to 5.01.
    EXPECT_EQ(TdmRejestryVAT::VatDoKosztow("P", Z("10.01"), Z("50")), Z("5.01"));
}

// A correction reverses the latest version in its own month; versions
// alternate between taking the VAT out and putting it back.
TEST_F(RejestryVAT, CorrectionsAlternateAndReverseInTheirMonth)
{
    const std::int64_t dok = NowyZakup([](TdmRejestryVAT& r) {
        Linia(r, "A", "P", "100", "23", "123", "50");
        Linia(r, "B", "O", "100", "8", "108", "0", "0", 2);
    });
    auto& m = *modul_;
    TdmRejestryVAT& r = m.RejestryVAT();
    // The correction is run inside a transaction opened by the caller. The month to post in is
    // passed separately from the correction's date.
    system_->RunTransaction([&] { r.KorektaRejestru(dok, kRok, 5, EncodeDate(kRok, 5, 3)); });
    system_->RunTransaction([&] { r.KorektaRejestru(dok, kRok, 6, EncodeDate(kRok, 6, 3)); });
    // Each correction points to the version just before it, not to version 0: version 2 reverses
    // version 1.
    EXPECT_EQ(Wersje(dok), (std::vector<std::string>{"0  -1", "1 1 0", "2 0 1"}));
    // All four amounts change sign, the VAT to costs too: 23 at 50 per cent was 11.50 and is now
    // -11.50. The number after the slash is that of the item reversed.
    EXPECT_EQ(Pozycje(Rejestr(dok, 1)), (std::vector<std::string>{"1/1 2026-5 A P -100.00 -23.00 -11.50 -123.00",
                                                                  "2/2 2026-5 B O -100.00 -8.00 0.00 -108.00"}));
    // Reversing the negative version 1 gives the first amounts again, now in June. The months of
    // the earlier versions stay as they were.
    EXPECT_EQ(Pozycje(Rejestr(dok, 2)), (std::vector<std::string>{"1/1 2026-6 A P 100.00 23.00 11.50 123.00",
                                                                  "2/2 2026-6 B O 100.00 8.00 0.00 108.00"}));
    // Numbers start anew in each version: after three versions of two items the last number is 2,
    // not 6.
    EXPECT_EQ(r.OstatnieLp(), 2);
}

// The save moves the items to the document's VAT period only when it
// changed since the version was opened.
TEST_F(RejestryVAT, TheSaveMovesItemsOnlyWhenThePeriodChanged)
{
    const std::int64_t dok = NowyZakup([](TdmRejestryVAT& r) {
        Linia(r, "A", "O", "100", "23", "123");
        Linia(r, "B", "O", "100", "8", "108", "0", "0", 2);
    });
    const std::int64_t rej = Rejestr(dok);
    // The first save put every item into the document's March.
    EXPECT_EQ(Pozycje(rej), (std::vector<std::string>{"1/ 2026-3 A O 100.00 23.00 0.00 123.00",
                                                      "2/ 2026-3 B O 100.00 8.00 0.00 108.00"}));
    // The highest item in February (as a re-posting leaves it): reopened,
    // the document's March differs, so every item moves there.
    Exec("UPDATE POZYCJEREJESTRUVAT SET VATMIESIAC = 2 WHERE REJESTR = ?", {Variant(rej)});
    // A new module is needed, because the period compared at the save is the one read when the
    // version is opened.
    auto& m = Modul();
    m.SetKluczDokumentu(dok);
    // The period comes from the stored items here, not from the document, whose month is still
    // March.
    EXPECT_EQ(m.RejestryVAT().MiesiacVat(), 2);
    // No field is changed after Edit(), so the difference in period is the only thing that can
    // move the items.
    m.DokumentyKsiegowe.Edit();
    m.DokumentyZapisz();
    EXPECT_EQ(Pozycje(rej), (std::vector<std::string>{"1/ 2026-3 A O 100.00 23.00 0.00 123.00",
                                                      "2/ 2026-3 B O 100.00 8.00 0.00 108.00"}));
    // Mixed periods with the highest item in the document's own: untouched.
    Exec("UPDATE POZYCJEREJESTRUVAT SET VATMIESIAC = 1 WHERE REJESTR = ? AND LP = 1", {Variant(rej)});
    // Item 2 is the highest and already in March, so the periods compare equal and the January of
    // item 1 is not looked at.
    auto& m2 = Modul();
    m2.SetKluczDokumentu(dok);
    m2.DokumentyKsiegowe.Edit();
    m2.DokumentyZapisz();
    EXPECT_EQ(Pozycje(rej), (std::vector<std::string>{"1/ 2026-1 A O 100.00 23.00 0.00 123.00",
                                                      "2/ 2026-3 B O 100.00 8.00 0.00 108.00"}));
}

// Cancelling a new document writes no register; cancelling an edit drops
// the pending items; deleting a document removes every version.
TEST_F(RejestryVAT, CancellingAndDeleting)
{
    auto& m = Modul();
    m.SetKluczDokumentu(0);
    Linia(m.RejestryVAT(), "A", "O", "100", "23", "123");
    m.DokumentyAnuluj();
    // The register is not written line by line: the item above existed only in the module until
    // the cancel.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM REJESTRYVAT"), 0);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POZYCJEREJESTRUVAT"), 0);
    // Cancelling a new document also closes its register dataset.
    EXPECT_FALSE(m.RejestryVAT().RejestryVAT.Active());

    // From here on m refers to a module that no longer exists; the later parts take their own
    // references.
    const std::int64_t dok = NowyZakup([](TdmRejestryVAT& r) { Linia(r, "A", "O", "100", "23", "123"); });
    auto& m2 = Modul();
    m2.SetKluczDokumentu(dok);
    m2.DokumentyKsiegowe.Edit();
    Linia(m2.RejestryVAT(), "B", "O", "50", "4", "54");
    m2.DokumentyAnuluj();
    EXPECT_EQ(Pozycje(Rejestr(dok)), (std::vector<std::string>{"1/ 2026-3 A O 100.00 23.00 0.00 123.00"}));
    // The number taken by the dropped item is given back: the last one is again that of the stored
    // item.
    EXPECT_EQ(m2.RejestryVAT().OstatnieLp(), 1);

    // An untouched document of a definition outside the register has none.
    const std::int64_t inny = [&] {
        // Definition 2 is neither a purchase nor a register document, and no line is added.
        auto& mi = Modul(2);
        mi.SetKluczDokumentu(0);
        mi.DokumentyZapisz();
        return mi.KluczDokumentu();
    }();
    // The document itself was saved; only the register version was not made.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM REJESTRYVAT WHERE DOKUMENT = ?", {Variant(inny)}), 0);

    auto& m3 = Modul();
    m3.SetKluczDokumentu(dok);
    // The correction adds a second version, so the delete has to remove more than the one the
    // document was saved with.
    system_->RunTransaction([&] { m3.RejestryVAT().KorektaRejestru(dok, kRok, 4, EncodeDate(kRok, 4, 1)); });
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM REJESTRYVAT WHERE DOKUMENT = ?", {Variant(dok)}), 2);
    m3.DokumentyUsun();
    // The document above without a register adds no rows here, so the count over the whole table
    // must fall to zero.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM REJESTRYVAT"), 0);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POZYCJEREJESTRUVAT"), 0);
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dok)}), 0);
}

// Two workstations adding an item each to one register version at once:
// never one number twice, no item lost.
TEST_F(RejestryVAT, TwoWorkstationsAddingItemsToOneVersion)
{
    // The first item has net 1 and an empty last text, so the lines below, which carry a number
    // there, do not merge with it.
    const std::int64_t dok = NowyZakup([](TdmRejestryVAT& r) { Linia(r, "A", "O", "1", "0.23", "1.23"); });
    // The fixture's own module is dropped, which leaves the two workstations as the only ones with
    // the document open.
    modul_.reset();
    // A workstation shares nothing with the other but the database. The members are built in the
    // order declared, each on the one before, and destroyed in reverse; changing the order would
    // leave a member with a pointer to a freed one.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TRoczneDaneFinansowe> dane;
        std::unique_ptr<TdmDokumentyKsiegowe> modul;
        Stanowisko(std::unique_ptr<Connection> c)
            : connection(std::move(c)),
              system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); })),
              dane(std::make_unique<TRoczneDaneFinansowe>(*system, 0, kRok, nullptr))
        {
            KontekstDokumentowKsiegowych k;
            k.Today = [] { return EncodeDate(kRok, 3, 10); };
            modul = std::make_unique<TdmDokumentyKsiegowe>(*system, k);
            modul->UstawObiektyModulu(1, dane.get());
            modul->SetMiesiac(3);
        }
    };
    // Both connections are further ones to the fixture's database, so the two saves meet in the
    // same tables.
    Stanowisko s1(db_->OpenAnother()), s2(db_->OpenAnother());
    Stanowisko* st[2] = {&s1, &s2};
    // More rounds than the 100 different texts used below, so the second half adds to stored items
    // instead of making new ones.
    constexpr int kRundy = 200;
    for (int runda = 0; runda < kRundy; ++runda) {
        for (int i = 0; i < 2; ++i) {
            // Both workstations reopen the document before either saves. They have then seen the
            // same stored items, and their saves compete for the next number.
            st[i]->modul->SetKluczDokumentu(dok);
            // Each its own key: workstation i, round runda.
            st[i]->modul->RejestryVAT().DoRejestruVAT(kRok, 3, kRok, i == 0 ? "A" : "B", "O", "ZP",
                                                      std::to_string(runda % 100), Z("1"), Z("0.23"), Z("1.23"),
                                                      Zero(), Zero());
        }
        // Each thread writes only its own element and the vector is read after the joins, so no
        // lock is needed.
        std::vector<std::string> bledy(2);
        // Neither save starts until both threads have arrived, which makes the two overlap as
        // closely as possible.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                // An exception leaving a thread function would end the whole program; its text is
                // kept and compared after the joins.
                try {
                    st[i]->system->RunTransaction([&] { st[i]->modul->ZapiszRejestr(); });
                } catch (const std::exception& e) {
                    bledy[static_cast<std::size_t>(i)] = e.what();
                }
            });
        for (auto& t : watki)
            t.join();
        // The first failing round ends the test and its number is printed. Both threads are joined
        // by then.
        ASSERT_EQ(bledy, (std::vector<std::string>{"", ""})) << runda;
    }
    const std::int64_t rej = Rejestr(dok);
    // Each workstation has 100 different texts, runda % 100, under its own rate. That makes 200
    // items beside the first; rounds 100 to 199 add to them.
    EXPECT_EQ(Liczba("SELECT COUNT(*) FROM POZYCJEREJESTRUVAT WHERE REJESTR = ?", {Variant(rej)}), 1 + 200);
    // As many different numbers as rows means no number was used twice. With the highest number
    // also 201, checked below, there is no gap either.
    EXPECT_EQ(Liczba("SELECT COUNT(DISTINCT LP) FROM POZYCJEREJESTRUVAT WHERE REJESTR = ?", {Variant(rej)}), 201);
    // Every line has net 1, so 2 * 200 lines and the first item give 401. A lost addition to an
    // existing item shows only here, since the row count would not change.
    EXPECT_EQ(Liczba("SELECT SUM(NETTO) FROM POZYCJEREJESTRUVAT WHERE REJESTR = ?", {Variant(rej)}), 1 + 2 * kRundy);
    EXPECT_EQ(Liczba("SELECT MAX(LP) FROM POZYCJEREJESTRUVAT WHERE REJESTR = ?", {Variant(rej)}), 201);
}

namespace {

// The script under test: it is held back when the old database is made and added later.
constexpr const char* kSkryptRejestru = "B17_74_75.sql";

// The columns, their types and the indexes of the register tables.
void OczekiwanaPostacRejestru(Connection& c)
{
    // Gives each column as name:type:scale, with Firebird's own type codes. Names are padded in
    // the system tables, hence TRIM. Sorting by the text makes the result independent of the
    // position of a column; a scale of -2 means two decimals.
    const std::string kolumny = "SELECT TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || ':' || "
                                "COALESCE(F.RDB$FIELD_SCALE, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                                "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ";
    EXPECT_EQ(qel::test::Rows(c, kolumny + "'REJESTRYVAT' ORDER BY 1"),
              (std::vector<std::string>{"DATA_REJ:35:0", "DOKUMENT:8:0", "DZIALANIE:8:0", "KLUCZ:8:0", "MIESIAC:8:0",
                                        "ORYGKLUCZ:8:0", "ROK:8:0", "UTWORZONO:35:0", "UTWORZYL:8:0", "WERSJA:8:0",
                                        "ZMIENIAL:8:0", "ZMIENIANO:35:0"}));
    EXPECT_EQ(qel::test::Rows(c, kolumny + "'POZYCJEREJESTRUVAT' ORDER BY 1"),
              (std::vector<std::string>{"BRUTTO:16:-2", "DLAURZEDU:37:0", "KLUCZ:8:0", "LP:8:0", "LPORYGINALU:8:0",
                                        "NETTO:16:-2", "REJESTR:8:0", "ROKVAT:8:0", "TYPVAT:37:0", "UTWORZONO:35:0",
                                        "UTWORZYL:8:0", "VAT:16:-2", "VATMIESIAC:8:0", "VATROK:8:0", "VATTYP:37:0",
                                        "VAT_KOSZTY:16:-2", "WIERSZVAT7:37:0", "ZMIENIAL:8:0", "ZMIENIANO:35:0"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "REJESTRYVAT_DOKUMENT_WERSJA"),
              (std::vector<std::string>{"DOKUMENT", "WERSJA"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "REJESTRYVAT_ORYGKLUCZ"), (std::vector<std::string>{"ORYGKLUCZ"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZYCJEREJESTRUVAT_LP"), (std::vector<std::string>{"REJESTR", "LP"}));
    // This index must be unique: it is the database itself that refuses the same number twice
    // within one register version.
    EXPECT_EQ(qel::test::Rows(c, "SELECT RDB$UNIQUE_FLAG FROM RDB$INDICES WHERE RDB$INDEX_NAME = "
                                 "'POZYCJEREJESTRUVAT_LP'"),
              (std::vector<std::string>{"1"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZYCJEREJESTRUVAT_OKRES"),
              (std::vector<std::string>{"VATROK", "VATMIESIAC"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZYCJEREJESTRUVAT_LPORYGINALU"),
              (std::vector<std::string>{"LPORYGINALU"}));
}

} // namespace

// Rows of the small register tables keep their values, their items are
// numbered in key order, and new items' keys come after the highest stored.
TEST(RejestrUpgrade, StoredRowsStayUnderTheNewColumns)
{
    ConnectionOptions o;
    o.database = (std::filesystem::path(qel::test::PrivateTempDir()) / "rejestr.fdb").string();
    Connection c(o);
    // The first upgrade runs without the script under test, so the rows below go into the tables
    // in their earlier form.
    const std::filesystem::path folder = qel::test::ScriptsBefore("skrypty-rejestru", kSkryptRejestru);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    qel::test::Exec(c, "INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT) VALUES (5, 70)");
    qel::test::Exec(c, "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, VATROK, VATMIESIAC) VALUES (41, 5, 2025, 11)");
    qel::test::Exec(c, "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, VATROK, VATMIESIAC) VALUES (42, 5, 2025, 12)");
    // An item with no register, to see that the numbering copes with a missing parent.
    qel::test::Exec(c, "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, VATROK, VATMIESIAC) VALUES (43, 2025, 12)");
    qel::test::AddScript(folder, kSkryptRejestru);
    // Only the script just added is left to run, hence 1.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    // The old version row is not given a version number; a null is shown as "-".
    EXPECT_EQ(qel::test::Rows(c, "SELECT KLUCZ, DOKUMENT, WERSJA FROM REJESTRYVAT"),
              (std::vector<std::string>{"5|70|-"}));
    // Numbering starts at 1 in each register: 41 and 42 become 1 and 2 in register 5. Item 43,
    // which has no register, is counted apart and gets 1. The new amounts stay null.
    EXPECT_EQ(qel::test::Rows(c, "SELECT KLUCZ, REJESTR, VATROK, VATMIESIAC, LP, NETTO FROM POZYCJEREJESTRUVAT "
                                 "ORDER BY KLUCZ"),
              (std::vector<std::string>{"41|5|2025|11|1|-", "42|5|2025|12|2|-", "43|-|2025|12|1|-"}));
    // GEN_ID steps the generator before it returns, so 44 means it stood at 43, the highest key
    // stored.
    EXPECT_EQ(qel::test::Rows(c, "SELECT GEN_ID(GEN_POZYCJEREJESTRUVAT, 1) FROM RDB$DATABASE"),
              (std::vector<std::string>{"44"}));
    OczekiwanaPostacRejestru(c);
}

// Upgraded and newly made databases are held to one list of columns and indexes, so a change to
// one way of making the tables cannot pass without the other.
TEST(RejestrUpgrade, AFreshDatabaseHasTheSameForm)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    OczekiwanaPostacRejestru(db.Db());
}

// The rate amounts of DANE: a rate cancelled out keeps its zeros until the
// save drops its [Netto] row; halves of a grosz go away from zero; the
// register follows; the header totals are a separate sum.
TEST_F(RejestryVAT, RateAmountsInTheDocumentsText)
{
    auto& m = Modul();
    m.SetKluczDokumentu(0);
    // Each call adds to the rate's amounts in DANE and to the register item, but not to the header
    // totals, which take the separate call below.
    m.DoRozliczeniaVAT(kRok, "A", "O", "", "", Z("100"), Z("23"), Z("123"), Zero());
    m.DoRozliczeniaVAT(kRok, "A", "O", "", "", Z("-100"), Z("-23"), Z("-123"), Zero());
    // The net becomes 10.01 and the VAT 0.81. The rate's gross in DANE is their sum, 10.82, not
    // the 10.81 passed in; the register and the header keep 10.81.
    m.DoRozliczeniaVAT(kRok, "B", "O", "", "", Z("10.005"), Z("0.805"), Z("10.81"), Zero());
    m.DoNaglowkaVAT(Z("10.005"), Z("0.805"), Z("10.81"), Zero(), Zero());
    EXPECT_EQ(FieldText(H(), "DANE"), "[Netto]\r\nA=0.00\r\nB=10.01\r\n[Vat]\r\nA=0.00\r\nB=0.81\r\n[Brutto]\r\nA=0.00\r\nB=10.82\r\n");
    EXPECT_EQ((std::vector<std::string>{FieldDecimal(H(), "NETTO").ToString(), FieldDecimal(H(), "VAT").ToString(),
                                        FieldDecimal(H(), "RAZEM").ToString()}),
              (std::vector<std::string>{"10.01", "0.81", "10.81"}));
    // The save takes the zero row of rate A out of [Netto] only; its zeros in [Vat] and [Brutto]
    // stay in the stored text.
    m.DokumentyZapisz();
    const std::int64_t dok = m.KluczDokumentu();
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    EXPECT_EQ(FirstValue(q, "SELECT DANE FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dok)}).AsString(),
              "[Netto]\r\nB=10.01\r\n[Vat]\r\nA=0.00\r\nB=0.81\r\n[Brutto]\r\nA=0.00\r\nB=10.82\r\n");
    // Item 1 was that of rate A and was cancelled out, so the remaining one keeps number 2.
    EXPECT_EQ(Pozycje(Rejestr(dok)), (std::vector<std::string>{"2/ 2026-3 B O 10.01 0.81 0.00 10.81"}));
}

// DANE may also hold text that is not an amount, and clearing the VAT must not lose it.
TEST_F(RejestryVAT, ClearingKeepsTheMarkersAndNumbersReadWithEitherMark)
{
    auto& m = Modul();
    m.SetKluczDokumentu(0);
    // A text in another style than the module writes: section names in other cases, decimal
    // commas, bare line feeds and a marker among the rates.
    H().FieldByName("DANE").SetAsString("[vat]\nA=5,00\nKlasJPK=TP\n[NETTO]\nA=12,5\n[Uwagi]\nUwagi=pilne\n");
    // Section and rate are found whatever their case, and "12,5" is read as 12.50.
    EXPECT_EQ(m.KwotaDanych("Netto", "a"), Z("12.50"));
    EXPECT_EQ(m.KwotaDanych("VAT", "A"), Z("5.00"));
    // A section that is not there reads as zero, not as an error.
    EXPECT_EQ(m.KwotaDanych("Brutto", "A"), Zero());
    m.DoRozliczeniaVAT(kRok, "A", "O", "", "", Z("1"), Z("0.23"), Z("1.23"), Zero());
    EXPECT_EQ(m.KwotaDanych("Netto", "A"), Z("13.50"));
    // The text had no gross, so it is made from the rate's new net and VAT: 13.50 and 5.23 give
    // 18.73.
    EXPECT_EQ(m.KwotaDanych("Brutto", "A"), Z("18.73"));
    m.WyczyscDaneVAT();
    // Amounts go and the sections left empty go with them. KlasJPK is no rate, so it survives in a
    // [VAT] section written anew at the end; the foreign section and the line feeds are kept.
    EXPECT_EQ(FieldText(H(), "DANE"), "[Uwagi]\nUwagi=pilne\n[VAT]\nKlasJPK=TP\n");
}

// The rate year is taken from ROKVAT, then from VATROK, then falls back to kRok; 0 counts as not
// set.
TEST_F(RejestryVAT, TheRateYearAndTheCostShare)
{
    auto& m = Modul();
    m.SetKluczDokumentu(0);
    struct Przypadek {
        int rokVat, vatRok, rok;
    };
    for (const Przypadek& p : {Przypadek{2024, 2022, 2024}, Przypadek{0, 2022, 2022}, Przypadek{0, 0, kRok}}) {
        H().FieldByName("ROKVAT").SetAsInteger(p.rokVat);
        H().FieldByName("VATROK").SetAsInteger(p.vatRok);
        EXPECT_EQ(m.RokStawkiVatDokumentu(), p.rok) << p.rokVat << " " << p.vatRok;
    }
    H().FieldByName("VATKOSZTOWY").SetValue(Variant(Z("40")));
    // A share set on the document itself wins whatever year is asked for.
    EXPECT_EQ(m.ProcentKosztowVat(2019), Z("40.00"));
    EXPECT_EQ(m.ProcentKosztowVat(kRok), Z("40.00"));
}

// Another rate year's cost share is that year's own: through the finance
// context's cached data of that year, or, for a module without a context,
// from that year's parameters.
TEST_F(RejestryVAT, AnotherYearsCostShareIsThatYearsOwn)
{
    TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    program.ProgramVariables().WriteAsString("2025:InneParametry", "ProcVatKoszty", "30");
    program.ProgramVariables().WriteAsString("2026:InneParametry", "ProcVatKoszty", "50");
    // No module exists yet at this point, so nothing still points to the annual data replaced
    // here; Modul() then hands over the new one.
    roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, &program);
    auto& m = Modul();
    m.SetKluczDokumentu(0);
    // The document has no share of its own, so the parameters of the year asked for decide.
    EXPECT_EQ(m.ProcentKosztowVat(kRok).ToString(), "50");
    EXPECT_EQ(m.ProcentKosztowVat(2025).ToString(), "30");
    // A year without an entry gives 0 and does not borrow the share of another year.
    EXPECT_EQ(m.ProcentKosztowVat(2024).ToString(), "0");

    TobjFinanse finanse(*system_);
    auto& w = Modul();
    // The module is turned from the fixture's annual data to those owned by the finance context.
    w.UstawObiektyModulu(1, &finanse.DaneRoczne(0, kRok));
    w.SetKluczDokumentu(0);
    EXPECT_EQ(w.ProcentKosztowVat(2025).ToString(), "30");
    // Asking for the share of 2025 made that year the current one in the context.
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe()->Rok(), 2025);
    // The same address shows that the year's data are cached and not built again.
    EXPECT_EQ(&finanse.DaneRoczne(0, 2025), finanse.BiezaceRoczneDaneFinansowe());
    // The finance context dies at the end of this test, before TearDown; the module that points
    // into it has to go first.
    modul_.reset();
}

// Numbers go into DANE with "." under the Polish locale too.
TEST_F(RejestryVAT, TheTextUsesAPointUnderThePolishLocale)
{
    // Called with a null pointer, setlocale only reports. The name is copied into a string because
    // the next call may overwrite its buffer.
    const std::string poprzedni = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "pl_PL.UTF-8"))
        GTEST_SKIP() << "no pl_PL.UTF-8 locale here";
    auto& m = Modul();
    m.SetKluczDokumentu(0);
    m.DoRozliczeniaVAT(kRok, "A", "O", "", "", Z("1234.5"), Z("283.94"), Z("1518.44"), Zero());
    const std::string dane = FieldText(H(), "DANE");
    // The locale belongs to the whole process, so it is put back before the result is checked and
    // before any other test runs.
    std::setlocale(LC_ALL, poprzedni.c_str());
    EXPECT_EQ(dane, "[Netto]\r\nA=1234.50\r\n[Vat]\r\nA=283.94\r\n[Brutto]\r\nA=1518.44\r\n");
}

// A register document's save gives every item its settlement kind and the
// VAT to costs of its own cost percent.
TEST_F(RejestryVAT, ARegisterDocumentReconcilesTheSettlementKind)
{
    auto& m = Modul(3);
    m.SetKluczDokumentu(0);
    // The items are entered with kinds O and Z on purpose: the header's kind P replaces both at
    // the save.
    Linia(m.RejestryVAT(), "A", "O", "100", "23", "123");
    Linia(m.RejestryVAT(), "B", "Z", "100", "8", "108");
    H().FieldByName("VATTYP").SetAsString("P");
    H().FieldByName("VATKOSZTOWY").SetValue(Variant(Z("50")));
    m.DokumentyZapisz();
    const std::int64_t dok = m.KluczDokumentu();
    // Half of each item's VAT goes to costs: 23 gives 11.50 and 8 gives 4.00.
    EXPECT_EQ(Pozycje(Rejestr(dok)), (std::vector<std::string>{"1/ 2026-3 A P 100.00 23.00 11.50 123.00",
                                                              "2/ 2026-3 B P 100.00 8.00 4.00 108.00"}));
    auto& m2 = Modul(3);
    m2.SetKluczDokumentu(dok);
    H().Edit();
    H().FieldByName("VATKOSZTOWY").SetValue(Variant(Z("10")));
    m2.DokumentyZapisz();
    // The costs are worked out again from the VAT, not from the costs stored before: 10 per cent
    // of 23 is 2.30 and of 8 is 0.80.
    EXPECT_EQ(Pozycje(Rejestr(dok)), (std::vector<std::string>{"1/ 2026-3 A P 100.00 23.00 2.30 123.00",
                                                              "2/ 2026-3 B P 100.00 8.00 0.80 108.00"}));
}

// The rate table shows each [Netto] letter with its rate text, percent,
// VAT and gross from the document's rate year.
TEST_F(RejestryVAT, TheRateTable)
{
    // Rate E has a text instead of a number, and rate B gets no amount below.
    TQelParamList parametry("[2026:ProcentyVat]\r\nA=23\r\nB=8\r\nE=zw\r\n");
    Modul(1, &parametry).SetKluczDokumentu(0);
    modul_->DoRozliczeniaVAT(kRok, "A", "O", "", "", Z("100"), Z("23"), Z("123"), Zero());
    modul_->DoRozliczeniaVAT(kRok, "E", "O", "", "", Z("50"), Zero(), Z("50"), Zero());
    // The table is read without a save: it follows the amounts of the open document.
    TQelMemoFileDataSet& t = modul_->DKNettoVatBrutto;
    std::vector<std::string> wiersze;
    for (t.First(); !t.Eof(); t.Next())
        wiersze.push_back(t.FieldByName("Stawka").AsString() + " " + t.FieldByName("Opis").AsString() + " " +
                          Decimal::FromDouble(t.FieldByName("Procent").AsFloat(), 2).ToString() + " " +
                          Decimal::FromDouble(t.FieldByName("Netto").AsFloat(), 2).ToString() + " " +
                          Decimal::FromDouble(t.FieldByName("Vat").AsFloat(), 2).ToString() + " " +
                          Decimal::FromDouble(t.FieldByName("Brutto").AsFloat(), 2).ToString());
    // A rate text that is no number shows as 0 per cent. Rate B is in the parameters but not in
    // [Netto], so it has no row.
    EXPECT_EQ(wiersze, (std::vector<std::string>{"A 23 23.00 100.00 23.00 123.00", "E zw 0.00 50.00 0.00 50.00"}));
}

// The register fields of a type "R" definition: field 1 feeds field 3 with
// the factor -1, fields 2 and 3 carry a rate and a VAT value. An amount
// moves the VAT of its rate, a new rate letter moves the amount and its VAT
// to that rate, a VAT typed by hand corrects the rate and the header; what
// one rule writes runs no other rule.
TEST_F(RejestryVAT, RegisterFieldsCarryTheirChangesIntoTheRatesAndTheHeader)
{
    // The field list is tab-separated. Field 1 names 3 and -1 as its target and factor; fields 2
    // and 3 are marked T, which gives them a rate and a VAT value.
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, DANE) VALUES (4, ?, 'R', 'RZ', "
         "'Rejestr pól', ?)",
         {Variant(kRok), Variant(std::string("[PolaRejestru]\r\n"
                                             "1\tKW\t\tKwota\t-\t3\t-1\t0\t0\t\r\n"
                                             "2\tSP\t\tSprzedaż\tT\t0\t0\t0\t0\t\r\n"
                                             "3\tRZ\t\tRazem\tT\t0\t0\t0\t0\t\r\n"))});
    TQelParamList parametry("[2026:ProcentyVat]\r\nA=23\r\nB=8\r\n");
    Modul(4, &parametry).SetKluczDokumentu(0);
    H().FieldByName("VATTYP").SetAsString("O");
    TQelMemoRecordDataSet& d = modul_->DaneRejestru;
    std::vector<std::string> pola;
    for (int i = 0; i < d.FieldCount(); ++i)
        pola.push_back(d.Fields(i).FieldName());
    // Each register field has its amount R; only those marked T also get a rate letter S and a VAT
    // value V.
    EXPECT_EQ(pola, (std::vector<std::string>{"R1", "R2", "S2", "V2", "R3", "S3", "V3"}));
    // Setting the value runs the rules at once, as typing would, so the text and the header can be
    // read right after.
    const auto wpisz = [&](const char* pole, const char* wartosc) {
        d.Edit();
        d.FieldByName(pole).SetAsString(wartosc);
    };
    const auto naglowek = [&] {
        return FieldDecimal(H(), "NETTO").ToString() + " " + FieldDecimal(H(), "VAT").ToString() + " " +
               FieldDecimal(H(), "RAZEM").ToString();
    };
    // A null dane leaves the text unchecked for that step; the header is compared after each one.
    struct Krok {
        const char* pole;
        const char* wartosc;
        const char* dane;
        const char* naglowek;
    };
    // The steps build on one another and must stay in this order. With rate A, 200 in R3 gives a
    // VAT of 46.00. R1 then lowers R3 to 150, but rate A keeps 200 in [Netto]: a value written by
    // a rule does not count as a change made by the user.
    const Krok kroki[] = {
        // A letter on an empty amount adds zeros to its rate; then the amount.
        {"S3", "A",
         "[StawkiVat]\r\nR3=A\r\n[WartosciVat]\r\nR3=0.00\r\n[Netto]\r\nA=0.00\r\n[Vat]\r\nA=0.00\r\n"
         "[Brutto]\r\nA=0.00\r\n",
         "0.00 0.00 0.00"},
        {"R3", "200",
         "[StawkiVat]\r\nR3=A\r\n[WartosciVat]\r\nR3=46.00\r\n[Netto]\r\nA=200.00\r\n[Vat]\r\nA=46.00\r\n"
         "[Brutto]\r\nA=246.00\r\n[DaneRejestru]\r\nR3=200.00\r\n",
         "200.00 46.00 246.00"},
        // 50 in field 1 takes 50 off field 3; field 3's VAT is not recomputed.
        {"R1", "50",
         "[StawkiVat]\r\nR3=A\r\n[WartosciVat]\r\nR3=46.00\r\n[Netto]\r\nA=200.00\r\n[Vat]\r\nA=46.00\r\n"
         "[Brutto]\r\nA=246.00\r\n[DaneRejestru]\r\nR3=150.00\r\nR1=50.00\r\n",
         "200.00 46.00 246.00"},
        // 100 at 23 %, then the letter of 8 %: the header's VAT falls by 15.
        {"S2", "A", nullptr, "200.00 46.00 246.00"},
        {"R2", "100", nullptr, "300.00 69.00 369.00"},
        {"S2", "B",
         "[StawkiVat]\r\nR3=A\r\nR2=B\r\n[WartosciVat]\r\nR3=46.00\r\nR2=8.00\r\n[Netto]\r\nA=200.00\r\n"
         "B=100.00\r\n[Vat]\r\nA=46.00\r\nB=8.00\r\n[Brutto]\r\nA=246.00\r\nB=108.00\r\n[DaneRejestru]\r\n"
         "R3=150.00\r\nR1=50.00\r\nR2=100.00\r\n",
         "300.00 54.00 354.00"},
        // A VAT typed by hand; the text keeps two decimals and ".".
        {"V2", "8,5",
         "[StawkiVat]\r\nR3=A\r\nR2=B\r\n[WartosciVat]\r\nR3=46.00\r\nR2=8.50\r\n[Netto]\r\nA=200.00\r\n"
         "B=100.00\r\n[Vat]\r\nA=46.00\r\nB=8.50\r\n[Brutto]\r\nA=246.00\r\nB=108.50\r\n[DaneRejestru]\r\n"
         "R3=150.00\r\nR1=50.00\r\nR2=100.00\r\n",
         "300.00 54.50 354.50"},
    };
    for (const Krok& krok : kroki) {
        wpisz(krok.pole, krok.wartosc);
        if (krok.dane) {
            EXPECT_EQ(FieldText(H(), "DANE"), krok.dane) << krok.pole << "=" << krok.wartosc;
        }
        EXPECT_EQ(naglowek(), krok.naglowek) << krok.pole << "=" << krok.wartosc;
    }
    // The owner's guard on: a change runs no rule.
    modul_->BlokadaOnChangeDanychRejestru = true;
    // With the guard on the field holds 120, while rate B stays at 100 and the header as it was.
    wpisz("R2", "120");
    EXPECT_EQ(naglowek(), "300.00 54.50 354.50");
    EXPECT_EQ(modul_->KwotaDanych("Netto", "B"), Z("100.00"));
    // The old amount goes back while the guard is still on, so field and rate agree again before
    // the save.
    wpisz("R2", "100");
    modul_->BlokadaOnChangeDanychRejestru = false;
    EXPECT_EQ(d.FieldByName("R3").AsFloat(), 150.0);
    // The VAT typed by hand is still there: writing the amount under the guard did not recompute
    // it as 8.
    EXPECT_EQ(d.FieldByName("V2").AsFloat(), 8.5);
    modul_->DokumentyZapisz();
    const std::int64_t dok = modul_->KluczDokumentu();
    // The items follow the rate amounts, not the fields: rate A is saved with 200 although R3
    // shows 150.
    EXPECT_EQ(Pozycje(Rejestr(dok)), (std::vector<std::string>{"1/ 2026-3 A O 200.00 46.00 0.00 246.00",
                                                              "2/ 2026-3 B O 100.00 8.50 0.00 108.50"}));

    // Another definition drops the fields.
    modul_->UstawObiektyModulu(1, roczne_.get());
    // The dataset belongs to the module, which is still the same one, so the reference stays
    // valid; only its fields are gone.
    EXPECT_EQ(d.FieldCount(), 0);
    EXPECT_EQ(modul_->PolaRejestru.RecordCount(), 0);
}

// The register items' texts come from the program parameters the document
// module was given: the rate text of the item's rate year and the texts of
// the settlement kind, the office code and the month.
TEST_F(RejestryVAT, TheItemsTextsComeFromTheProgramParameters)
{
    TQelParamList parametry("[2026:ProcentyVat]\r\nA=23\r\nE=zw\r\n[RozliczenieVat]\r\nO=Odliczenie\r\n"
                            "[VatDlaUrzedu]\r\nZP=Zakupy pozostałe\r\n[Miesiace]\r\n3=Marzec\r\n");
    Modul(1, &parametry).SetKluczDokumentu(0);
    // The lines below carry a rate year but no month, so the VAT period is set on the header
    // before they are added.
    H().FieldByName("VATROK").SetAsInteger(kRok);
    H().FieldByName("VATMIESIAC").SetAsInteger(3);
    modul_->DoRozliczeniaVAT(kRok, "A", "O", "", "", Z("100"), Z("23"), Z("123"), Zero());
    modul_->DoRozliczeniaVAT(kRok, "E", "O", "", "", Z("50"), Zero(), Z("50"), Zero());
    // These are the pending items of an unsaved document; the texts are there before the save.
    TQelClientDataSet& p = modul_->RejestryVAT().PozycjeRejestruVAT;
    std::vector<std::string> wiersze;
    for (p.First(); !p.Eof(); p.Next())
        wiersze.push_back(TrimmedText(p, "TYPVAT") + "|" + FieldText(p, "VatOpis") + "|" +
                          FieldText(p, "VatRozliczenie") + "|" + FieldText(p, "DlaUrzeduOpis") + "|" +
                          FieldText(p, "OpisMiesiaca"));
    // Both lines leave their text arguments empty, yet the items show the text of office code ZP.
    EXPECT_EQ(wiersze, (std::vector<std::string>{"A|23|Odliczenie|Zakupy pozostałe|Marzec",
                                                 "E|zw|Odliczenie|Zakupy pozostałe|Marzec"}));
}
