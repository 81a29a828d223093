// A received e-referral on a database made by the updater's scripts, with a
// test double of the exchange: the data read from the stored document, the
// three notices (comment length, the text sent, the order columns, comments
// stacked newest first, an error storing nothing), the status read by the
// document's own number, a document that is not well-formed, and the
// summary row of the printout.
#include "P1_func.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "StanySkierowania.h"
#include "dE_skierowania.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oSkierowanieZP1.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace qel;

namespace {

// The one order that the fixture and the tests work on. SetUp inserts it under this key, and
// Zlecenie and Wiersz look rows up by the same key, so the three must stay in step.
constexpr std::int64_t kOrder = 610;

// Reads the sample referral as raw bytes, because one test compares Dokument() with it for
// equality. A file that cannot be opened gives an empty text here, not an exception.
std::string Probka()
{
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/MODULES/P1_2017/eskierowanie/tests/data/skierowanie_specjalistyka.xml",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Logs each read or notice as "name root/extension/text" before returning ok, so a test can check
// what was asked of the exchange, and an empty log proves that the exchange was not reached.
class WymianaOdbiorcy : public WymianaSkierowania {
public:
    // Handed out by Wynik() whatever ok says. Tests simulate an answer from P1 by filling it
    // before the call: Blad and Bledy for an error, Status for a status read.
    WynikP1 wynik;
    bool ok = true;
    std::vector<std::string> wywolania;

    // A receiver never creates a referral, so reaching this throws and fails the test at once. The
    // other methods of the issuing side only return false or an empty number and leave no entry in
    // wywolania.
    std::string UtworzSkierowanie(const std::string&) override { throw Error("nie dla odbiorcy"); }
    NumerSkierowaniaP1 NumerSkierowania() override { return {}; }
    bool ZapisSkierowania(const std::string&, std::string&, bool&) override { return false; }
    bool OdczytDanychSkierowania() override { return false; }
    bool OdczytDokumentuSkierowania(const std::string& root, const std::string& extension) override
    {
        wywolania.push_back("odczyt " + root + "/" + extension);
        return ok;
    }
    bool AnulowanieSkierowania() override { return false; }
    bool ZgloszenieBrakow(const std::string& root, const std::string& ext, const std::string& tekst) override
    {
        wywolania.push_back("braki " + root + "/" + ext + "/" + tekst);
        return ok;
    }
    bool RezygnacjaZRealizacji(const std::string& root, const std::string& ext, const std::string& tekst) override
    {
        wywolania.push_back("rezygnacja " + root + "/" + ext + "/" + tekst);
        return ok;
    }
    bool ZakonczenieRealizacji(const std::string& root, const std::string& ext, const std::string& tekst) override
    {
        wywolania.push_back("zakonczenie " + root + "/" + ext + "/" + tekst);
        return ok;
    }
    WynikP1 Wynik() const override { return wynik; }
};

class SkierowanieZP1 : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetP1Wire(P1WireValues());
        // State O with kind P1_RL is the combination in which the received form offers the
        // notices. SKR_ROOT and SKR_EXTENSION equal the id that the sample document carries.
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, ZAKLAD, P1_RODZAJ, P1_STATUS, P1_KLUCZ, "
             "SKR_ROOT, SKR_EXTENSION) VALUES (?, 1, 'T', 'J', 'O', '2026-12-17 10:00', 5, 'P1_RL', 'U_REALIZATORA', "
             "'KL-5', '2.16.840.1.113883.3.4424.2.7.123.4.1', 'S000000000000000001234')",
             {Variant(kOrder)});
        // Row 1 holds the document and the comment "pobrano", which therefore closes every stacked
        // comment expected below. Whatever a test stores first lands in row 2.
        Exec("INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA, DATA, STATUS, DOKUMENT, KOMENTARZE) VALUES "
             "(?, 1, 'POB', '2026-12-17 10:00', 'U_REALIZATORA', ?, 'pobrano')",
             {Variant(kOrder), Variant(Probka())});
        // Must follow the inserts, since opening reads the stored rows. A test that changes them
        // afterwards has to call Otworz again to see the change.
        Otworz();
    }
    void TearDown() override
    {
        // obj_ was built on *dm_, so it has to go first.
        obj_.reset();
        dm_.reset();
    }
    // Rebuilds the data module and the object from what the database holds now. The old obj_ is
    // dropped before dm_ is replaced, otherwise it would refer to a destroyed module for a moment.
    void Otworz()
    {
        obj_.reset();
        dm_ = std::make_unique<TdmZlecenia>(*system_);
        dm_->SetKluczZlecenia(kOrder);
        // The first text of the user ends up in NAZWIMIE_WYSTAWCY and "ALI" in the heading of each
        // stored comment. The clock is a lambda that reads teraz_ at every call, so a test moves
        // time by changing that field without reopening.
        obj_ = std::make_unique<TobjSkierowanieZP1>(*dm_, p1_, P1Context{},
                                                    TobjSkierowanieZP1::Uzytkownik{"Anna Lis", "P", "ALI"},
                                                    [this] { return teraz_; });
        obj_->Przygotuj();
    }
    // The order as "STAN|P1_STATUS|WYK_DATA". COALESCE is needed because joining a NULL in SQL
    // makes the whole text NULL; an order not yet completed thus shows "-" as its date.
    std::string Zlecenie()
    {
        return Value("SELECT STAN || '|' || COALESCE(P1_STATUS, '-') || '|' || "
                     "COALESCE(CAST(WYK_DATA AS VARCHAR(24)), '-') FROM ZLECENIA WHERE KLUCZ = ?",
                     {Variant(kOrder)})
            .AsString();
    }
    // One history row as "OPERACJA|STATUS|NAZWIMIE_WYSTAWCY|KOMENTARZE", or "<brak>" when there is
    // no such row. The name has no COALESCE, so a row without one, such as row 1 from SetUp, would
    // also read as "<brak>".
    std::string Wiersz(int lp)
    {
        const Variant v = Value("SELECT OPERACJA || '|' || COALESCE(STATUS, '-') || '|' || NAZWIMIE_WYSTAWCY || '|' || "
                                "COALESCE(KOMENTARZE, '-') FROM SKIEROWANIA_P1 WHERE ZLECENIE = ? AND LP = ?",
                                {Variant(kOrder), Variant(lp)});
        return v.IsNull() ? "<brak>" : v.AsString();
    }
    // The two steps of a notice: the exchange is called outside any transaction, and only its
    // result is stored inside one. The same comment lines go to both, since the sent text and the
    // stored text are built separately.
    void Wyslij(PowiadomienieP1 p, const std::vector<std::string>& komentarz)
    {
        const WynikP1 w = obj_->WyslijPowiadomienie(p, komentarz);
        system_->RunTransaction([&] { obj_->ZapiszPowiadomienie(p, komentarz, w); });
    }

    // Fixed, so that headings ("18.12.2026 11:20") and WYK_DATA can be compared literally.
    TDateTime teraz_ = EncodeDate(2026, 12, 18) + EncodeTime(11, 20, 0, 0);
    WymianaOdbiorcy p1_;
    std::unique_ptr<TdmZlecenia> dm_;
    std::unique_ptr<TobjSkierowanieZP1> obj_;
};

TEST_F(SkierowanieZP1, TheDocumentOfTheFirstRowIsReadAndTheLastRowGivesTheEarlierComments)
{
    // Row 2 has no document and row 1 has one, so the test tells the two sources apart: the
    // document still comes from row 1, the earlier comments from row 2.
    Exec("INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA, KOMENTARZE) VALUES (?, 2, 'ODC', 'ostatni')",
         {Variant(kOrder)});
    Otworz();
    const DaneSkierowaniaZP1& d = obj_->Dane();
    EXPECT_TRUE(d.Jest);
    EXPECT_EQ(d.Blad, "");
    EXPECT_EQ(d.IdRoot, "2.16.840.1.113883.3.4424.2.7.123.4.1");
    EXPECT_EQ(d.IdExtension, "S000000000000000001234");
    // The document yields two identifiers with the same extension; this root is IdRoot without the
    // final ".4.1". Notices are sent under the Nr pair, the status read uses the Id pair, and
    // mixing them up would break the logged calls checked in the later tests.
    EXPECT_EQ(d.NrRoot, "2.16.840.1.113883.3.4424.2.7.123");
    EXPECT_EQ(d.NrExtension, "S000000000000000001234");
    EXPECT_EQ(d.STytul, "Skierowanie do poradni specjalistycznej");
    EXPECT_EQ(d.LNrPrawa, "1234567");
    EXPECT_EQ(obj_->WczesniejszeKomentarze(), "ostatni");
    EXPECT_EQ(obj_->Dokument(), Probka());
}

TEST_F(SkierowanieZP1, ProviderKindLabels)
{
    EXPECT_EQ(OpisRodzajuPodmiotu("PL"), "PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ");
    EXPECT_EQ(OpisRodzajuPodmiotu("PR"), "PRAKTYKA LEKARSKA");
    // A code without a label gives an empty text, not the code itself and not an error.
    EXPECT_EQ(OpisRodzajuPodmiotu("PW"), "");
    EXPECT_EQ(OpisRodzajuPodmiotu(""), "");
}

TEST_F(SkierowanieZP1, FourCharactersAreRefusedFiveAreSent)
{
    try {
        // Three letters on two lines: even with the line break counted the comment stays below
        // five.
        obj_->WyslijPowiadomienie(PowiadomienieP1::Braki, {"ab", "c"});
        FAIL() << "a comment of four characters was sent";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak/krótki komentarz (min 5 znaków)");
    }
    // "żółw" is four characters but seven bytes in UTF-8, so a limit measured in bytes would let
    // it through.
    EXPECT_THROW(obj_->WyslijPowiadomienie(PowiadomienieP1::Rezygnacja, {"żółw"}), Error);
    // The length is checked before the exchange is called, so none of the refused comments left an
    // entry.
    EXPECT_TRUE(p1_.wywolania.empty());
    // Blanks do not help to reach the limit: two spaces and four letters are still too short,
    // while the five letters of "żółwi" are enough.
    EXPECT_TRUE(TobjSkierowanieZP1::KrotkiKomentarz({"  ", "żółw"}));
    EXPECT_FALSE(TobjSkierowanieZP1::KrotkiKomentarz({"żółwi"}));

    Wyslij(PowiadomienieP1::Braki, {"żółwi"});
    // The sent text is the title, an empty line and then each comment line, all ended with CR LF.
    // The stored text uses LF alone and adds a heading above and the earlier comments below.
    EXPECT_EQ(p1_.wywolania, (std::vector<std::string>{
                                 "braki 2.16.840.1.113883.3.4424.2.7.123/S000000000000000001234/"
                                 "Informacja o brakach w dokumentacji\r\n\r\nżółwi\r\n"}));
    // A notice of missing documents only adds a history row: the state, the P1 status and the
    // empty WYK_DATA stay as they were.
    EXPECT_EQ(Zlecenie(), "O|U_REALIZATORA|-");
    EXPECT_EQ(Wiersz(2), "INF|U_REALIZATORA|Anna Lis|18.12.2026 11:20 -> piel./poł. ALI\n\n"
                         "Informacja o brakach w dokumentacji\n\nżółwi\n\n...\n\npobrano");
}

TEST_F(SkierowanieZP1, AnEmptyCompletionSendsTheTitleLineAndMarksTheOrderDone)
{
    // An empty comment counts as too short, yet the completion below is sent: the minimum that
    // stops the other two notices does not hold it back.
    EXPECT_TRUE(TobjSkierowanieZP1::KrotkiKomentarz({}));
    Wyslij(PowiadomienieP1::Zakonczenie, {});
    EXPECT_EQ(p1_.wywolania.back(), "zakonczenie 2.16.840.1.113883.3.4424.2.7.123/S000000000000000001234/"
                                    "Zakończenie realizacji skierowania\r\n\r\n");
    EXPECT_EQ(Zlecenie(), "W|ZREALIZOWANE|2026-12-18 11:20:00.0000");
    // The stored title is shorter than the sent one. Each comment line adds its text and one LF,
    // so with no lines the title's two LFs meet the one before "...", which makes three in a row.
    EXPECT_EQ(Wiersz(2), "ZRZ|ZREALIZOWANE|Anna Lis|18.12.2026 11:20 -> piel./poł. ALI\n\n"
                         "Zakończenie realizacji\n\n\n...\n\npobrano");
    EXPECT_EQ(Teksty(PowiadomienieP1::Zakonczenie).Komunikat, std::string("Wysłano informację o zakończeniu realizacji skierowania"));
}

TEST_F(SkierowanieZP1, TwoNoticesStackNewestFirstAndAResignationDisablesTheNotices)
{
    Wyslij(PowiadomienieP1::Braki, {"brak wyniku", "RTG"});
    // TDateTime counts days, so this is one hour, and the second heading reads 12:20.
    teraz_ += 1.0 / 24;
    Wyslij(PowiadomienieP1::Rezygnacja, {"pacjent zrezygnował"});
    const std::string pierwszy = "18.12.2026 11:20 -> piel./poł. ALI\n\nInformacja o brakach w dokumentacji\n\n"
                                 "brak wyniku\nRTG\n\n...\n\npobrano";
    // Row 3 carries the whole text of row 2 below its own, so the latest row alone is enough to
    // show all earlier comments. A resignation puts the status back to WYSTAWIONE and the state to
    // R.
    EXPECT_EQ(Wiersz(3), "REZ|WYSTAWIONE|Anna Lis|18.12.2026 12:20 -> piel./poł. ALI\n\nRezygnacja z realizacji\n\n"
                         "pacjent zrezygnował\n\n...\n\n" + pierwszy);
    // The object takes over the new stacked text when it stores a notice, with no reopening. The
    // substr cuts off the first three columns that Wiersz puts in front.
    EXPECT_EQ(obj_->WczesniejszeKomentarze(), Wiersz(3).substr(std::string("REZ|WYSTAWIONE|Anna Lis|").size()));
    EXPECT_EQ(Zlecenie(), "R|WYSTAWIONE|2026-12-18 12:20:00.0000");

    FormStateFlags f;
    f.Set(StateSection::User, "EDIT", true);
    // Kind and state are taken from the open data set, not from literals, so this also checks that
    // storing the resignation refreshed STAN there. In state R both lists are off although the
    // user has the EDIT right.
    UstawStanySkierowaniaZP1(true, TrimmedText(dm_->Zlecenia, "P1_RODZAJ"), TrimmedText(dm_->Zlecenia, "STAN"), f);
    EXPECT_FALSE(ActionStateLists::Parse(akcje_skierowania_zp1::kPowiadomienie).Holds(f));
    EXPECT_FALSE(ActionStateLists::Parse(akcje_skierowania_zp1::kCanEdit).Holds(f));
}

TEST_F(SkierowanieZP1, AnErrorResultOfANoticeStoresNothing)
{
    // ok stays true, so the call itself succeeds and the failure lies only in the result.
    // WyslijPowiadomienie then returns it instead of throwing.
    p1_.wynik.Blad = true;
    p1_.wynik.Bledy = {"urn:csioz:p1:kodMajor:BladWeryfikacji", ""};
    const WynikP1 w = obj_->WyslijPowiadomienie(PowiadomienieP1::Rezygnacja, {"pacjent wyjechał"});
    // The message is one heading line followed by the errors of P1 unchanged, the empty one
    // included.
    EXPECT_EQ(TobjSkierowanieZP1::KomunikatBleduPowiadomienia(w),
              (std::vector<std::string>{"Wystąpiły błędy przy wysyłaniu do P1", "urn:csioz:p1:kodMajor:BladWeryfikacji",
                                        ""}));
    // Storing is called on purpose even after an error: the check of the result sits inside
    // ZapiszPowiadomienie, so callers may pass any result on.
    system_->RunTransaction([&] { obj_->ZapiszPowiadomienie(PowiadomienieP1::Rezygnacja, {"x"}, w); });
    EXPECT_EQ(Zlecenie(), "O|U_REALIZATORA|-");
    EXPECT_EQ(Wiersz(2), "<brak>");
}

TEST_F(SkierowanieZP1, CompletedReadTwiceSetsTheStateOnceAndKeepsTheDate)
{
    p1_.wynik.Status = "ZREALIZOWANE";
    // Reads the status, then stores it in a transaction of its own, the same split as in Wyslij.
    auto odczyt = [&] {
        const WynikP1 w = obj_->OdczytStatusu();
        system_->RunTransaction([&] { obj_->ZapiszStatus(w); });
    };
    odczyt();
    EXPECT_EQ(p1_.wywolania.back(), "odczyt 2.16.840.1.113883.3.4424.2.7.123.4.1/S000000000000000001234");
    EXPECT_EQ(Zlecenie(), "W|ZREALIZOWANE|2026-12-18 11:20:00.0000");
    // One day later. The second read adds history row 3 but must not move WYK_DATA to 19 December.
    teraz_ += 1;
    odczyt();
    EXPECT_EQ(Zlecenie(), "W|ZREALIZOWANE|2026-12-18 11:20:00.0000");
    EXPECT_EQ(Wiersz(2), "ODC|ZREALIZOWANE|Anna Lis|-");
    EXPECT_EQ(Wiersz(3), "ODC|ZREALIZOWANE|Anna Lis|-");

    // Going back to WYSTAWIONE changes P1_STATUS alone; state W and the completion date remain.
    p1_.wynik.Status = "WYSTAWIONE";
    odczyt();
    EXPECT_EQ(Zlecenie(), "W|WYSTAWIONE|2026-12-18 11:20:00.0000") << "a received referral keeps its state";
}

TEST_F(SkierowanieZP1, WithoutADocumentTheStatusIsAskedByTheOrdersOwnNumber)
{
    // Only the document is cleared and the row stays, so the object opens on a history that exists
    // but has nothing to show.
    Exec("UPDATE SKIEROWANIA_P1 SET DOKUMENT = NULL WHERE ZLECENIE = ?", {Variant(kOrder)});
    Otworz();
    EXPECT_FALSE(obj_->Dane().Jest);
    FormStateFlags f;
    UstawStanySkierowaniaZP1(!obj_->Dokument().empty(), "P1_RL", "O", f);
    EXPECT_FALSE(ActionStateLists::Parse(akcje_skierowania_zp1::kDokument).Holds(f));
    obj_->OdczytStatusu();
    EXPECT_EQ(p1_.wywolania.back(), "odczyt /");
}

TEST_F(SkierowanieZP1, ADocumentThatIsNotWellFormedShowsNothingAndSendsNoNotice)
{
    // The text breaks off inside a tag. Opening does not throw: the error is kept in Blad and the
    // fields stay empty, so the form can still be shown.
    Exec("UPDATE SKIEROWANIA_P1 SET DOKUMENT = '<ClinicalDocument><id root=\"1\"' WHERE ZLECENIE = ?",
         {Variant(kOrder)});
    Otworz();
    EXPECT_EQ(obj_->Dane().Blad, "Niepoprawny dokument skierowania z P1");
    EXPECT_EQ(obj_->Dane().STytul, "");
    EXPECT_EQ(obj_->Dane().IdRoot, "");
    try {
        // The comment is long enough, so the refusal can only come from the document. It carries
        // the same text as Blad and comes before any call to the exchange.
        obj_->WyslijPowiadomienie(PowiadomienieP1::Braki, {"brak wyników badań"});
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Niepoprawny dokument skierowania z P1");
    }
    EXPECT_TRUE(p1_.wywolania.empty());
}

TEST_F(SkierowanieZP1, PrintingTwiceReplacesTheSingleSummaryRow)
{
    // The argument becomes PNFZ, the other columns come from the document and the history. Two
    // different values show that the second call replaced the row and did not add one or keep the
    // first.
    obj_->WypelnijDaneSkierowania("Mazowiecki");
    obj_->WypelnijDaneSkierowania("Śląski");
    TQelClientDataSet& ds = dm_->DaneSkierowania;
    // An assertion that stops the test, because the field checks below need a current row.
    ASSERT_EQ(ds.RecordCount(), 1);
    ds.First();
    EXPECT_EQ(FieldText(ds, "PNFZ"), "Śląski");
    EXPECT_EQ(FieldText(ds, "STytul"), "Skierowanie do poradni specjalistycznej");
    EXPECT_EQ(FieldText(ds, "skr_root"), "2.16.840.1.113883.3.4424.2.7.123.4.1");
    EXPECT_EQ(FieldText(ds, "skr_extension"), "S000000000000000001234");
    EXPECT_EQ(FieldText(ds, "WczesniejszeKomentarze"), "pobrano");
    EXPECT_EQ(FieldText(ds, "LNrPrawa"), "1234567");
}

} // namespace
