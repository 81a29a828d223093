// The posting order frame, the balance-symbol look-up and the two works
// over a register month, offscreen on a database made by the updater's
// scripts, driven as the user drives them: the currency controls shown
// only on a currency register, an account typed and unpacked, the look-up
// viewed only, a line typed by hand settling the chosen balance, and both
// works run from their buttons with their questions and remarks; pictured
// (rmkPolecenieKsiegowania.png, wrkAktualizacjaVatSprzedazyZakupu.png,
// wrkDekretacjaSprzedazyZakupu.png in QEL_SCREENSHOT_DIR, when set).
#include "support/BazaSprzedazy.h"

#include "OpisyDefinicji.h"
#include "QelDBGrid.h"
#include "rPolecenieKsiegowania.h"
#include "sSymbolSalda.h"
#include "QelTransactionRunner.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/SchemaCatalogue.h"
#include "support/WindowTestHelpers.h"
#include "wRejestrSprzedazyZakupu.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <tuple>

using namespace qel;
using namespace qel::test;
using qeltest::DriverOkien;

namespace {

// The call matters, not the value: as a namespace-scope initialiser it runs at start-up, ahead of
// the test bodies, and nothing reads the constant afterwards.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// Fixture over three sales documents, 11 to 13. A test builds the modules with Moduly, or through
// Ramka, which calls it, and then opens a window on top of them. The windows work on pointers into
// the modules, so a window has to go before the modules it was opened on are replaced or
// destroyed.
class PracaRejestruOkna : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        BazaSprzedazy::SetUp();
        PlanKontDekretacji();
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRokSprzedazy, nullptr);
        // Amounts grow with i so that a mix-up between documents shows in the sums. For i = 2
        // document 12 gets lines of 200 + 46 = 246 and 100 + 8 = 108, so 300 net, 54 VAT and 354
        // gross, the figures the posting test expects.
        for (int i = 1; i <= 3; ++i) {
            const int k = 10 + i;
            Dokument(k, kSprzedaz, "F", std::to_string(i));
            // The same firm 5 and letter 'K' stand in the posting lines that the balance tests
            // insert, so those lines and these documents concern one party.
            Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'K', FIRMA = 5 WHERE KLUCZ = ?", {Variant(k)});
            Linia(k, 1, 100.0 * i, 23.0 * i, 123.0 * i, 0, ", TYPVAT, VATTYP", {Variant("A"), Variant("P")});
            Linia(k, 2, 50.0 * i, 4.0 * i, 54.0 * i, 0, ", TYPVAT, VATTYP", {Variant("B"), Variant("P")});
        }
    }
    void TearDown() override
    {
        // Windows go before the base class takes down what they work on. Deleting a null pointer
        // does nothing, so tests that opened neither need no guard.
        delete okno_;
        delete ramka_;
        BazaSprzedazy::TearDown();
    }
    void Odpowiedzi(std::vector<bool> tak)
    {
        // The fixture keeps its own share of the object, so a test can read the recorded questions
        // and errors after the run. Tests pass one answer for each question they expect.
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::move(tak));
        SetUserInteraction(odpowiedzi_);
    }
    // The modules of March over a definition with its description.
    void Moduly(int definicja)
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        // A fixed day keeps the results independent of the date on which the tests run.
        k.Today = [] { return EncodeDate(kRokSprzedazy, 3, 10); };
        k.Parametry = &parametry_;
        // The sales module was handed pointers to modul_ and opis_, both replaced just below, so
        // on a repeated call it has to go first.
        sprzedaz_.reset();
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        opis_ = std::make_unique<TOpisDefDokksiegowego>(TZrodloDefinicji{*system_}, definicja, kRokSprzedazy);
        // The description and the yearly data are passed as raw pointers and stay owned by the
        // fixture.
        modul_->UstawObiektyModulu(opis_.get(), roczne_.get());
        // March matches the MIESIAC of the posting lines the tests insert.
        modul_->SetMiesiac(3);
        KontekstSprzedazy s;
        s.Parametry = &parametry_;
        s.DateFormat = "dd.mm.yyyy";
        sprzedaz_ = std::make_unique<TdmSprzedazZakupy>(*system_, s);
        sprzedaz_->SetdmDokumentyKsiegowe(modul_.get());
        sprzedaz_->SetOpisDefDokksiegowego(opis_.get());
    }
    // The frame over document 11 with a line typed by hand.
    TrmkPolecenieKsiegowania& Ramka(int definicja)
    {
        // The modules are rebuilt on each call, so a frame left from an earlier call would point
        // at destroyed ones. A test that calls Ramka again deletes the old frame first.
        Moduly(definicja);
        modul_->SetKluczDokumentu(11);
        // The document's lines are opened here, so a test that needs rows in them inserts those
        // before calling Ramka.
        modul_->PozDokumentowOtworz(11, false);
        ramka_ = new TrmkPolecenieKsiegowania;
        ramka_->resize(1100, 500);
        ramka_->Instalacja(nullptr, modul_.get());
        ramka_->Testowanie(true, true, true, true);
        ramka_->show();
        // Lets Qt deliver the pending show and layout events, so the controls are in place before
        // a driver looks for them.
        QApplication::processEvents();
        return *ramka_;
    }
    QString Uwagi() const
    {
        // With no window or no such control the result is an empty string. Splitting that still
        // gives one empty entry, so the loops over the remarks fail on it and do not pass with
        // nothing checked.
        auto* u = okno_ ? okno_->findChild<QPlainTextEdit*>("Uwagi") : nullptr;
        return u ? u->toPlainText() : QString();
    }
    std::string Pozycje(int dokument)
    {
        // Joins the lines in LP order into one string, as in "1|354.00|0.00;2|0.00|300.00;". An
        // empty string means that the document has no posting lines, which is how the removal is
        // checked.
        std::string w;
        for (const std::string& r :
             Rows(db_->Db(), "SELECT LPDEFINICJI, WINIEN, MA FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = " +
                                 std::to_string(dokument) + " ORDER BY LP"))
            w += r + ";";
        return w;
    }

    std::unique_ptr<TOpisDefDokksiegowego> opis_;
    // A raw pointer deleted in TearDown; a test that deletes the frame earlier must set it back to
    // null.
    TrmkPolecenieKsiegowania* ramka_ = nullptr;
    TqelForm* okno_ = nullptr;
    TdmSprzedazZakupy::TSlownikCennika slownik_;
};

} // namespace

TEST_F(PracaRejestruOkna, TheCurrencyControlsShowOnlyOnACurrencyRegister)
{
    for (const auto& [definicja, waluta] : std::vector<std::pair<int, bool>>{{kSprzedaz, false},
                                                                            {kSprzedazWalutowa, true}}) {
        auto& r = Ramka(definicja);
        DriverOkien d(&r);
        EXPECT_EQ(r.Waluta(), waluta);
        // The expected flag serves both ways: the controls must be found on the currency register
        // and must be missing on the other one.
        EXPECT_EQ(d.Find("Waluta") != nullptr, waluta) << definicja;
        EXPECT_EQ(d.Find("Winien wal.") != nullptr, waluta) << definicja;
        EXPECT_EQ(d.Find("Ma wal.") != nullptr, waluta) << definicja;
        EXPECT_TRUE(d.Find("kon&To"));
        EXPECT_TRUE(d.Find("&Winien"));
        EXPECT_TRUE(d.Find("Konto księgowe"));
        // The next pass replaces the modules under the frame, so the frame goes now. The null
        // keeps TearDown from deleting it a second time when this was the last pass.
        delete ramka_;
        ramka_ = nullptr;
    }
    // No definition at all: no currency either.
    Moduly(kSprzedaz);
    // The cast gives the null a type and so names the overload that takes a description.
    modul_->UstawObiektyModulu(static_cast<const TOpisDefDokksiegowego*>(nullptr), roczne_.get());
    // A local frame, destroyed when the test body ends and so before TearDown; it is never shown,
    // as just its flag is read.
    TrmkPolecenieKsiegowania bez;
    bez.Instalacja(nullptr, modul_.get());
    bez.Testowanie(true, true, true, true);
    EXPECT_FALSE(bez.Waluta());
}

// A symbol naming one account fills the keys on Enter; an unknown one keeps
// the text with no account; leaving an unchanged field does nothing.
TEST_F(PracaRejestruOkna, ATypedAccountIsUnpackedOnEnter)
{
    // The line has the lowest LP and carries account key 10, padded to six digits between
    // semicolons. LPDEFINICJI 0 sets it apart from the posted lines below, which have 1 to 3.
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, KLUCZE, WINIEN, MA, ROK, MIESIAC) "
         "VALUES (900, 11, 1, 0, ';000010;', 5, 0, 2026, 3)");
    // The document's posting beside it, for the picture.
    for (const char* w : {"901, 11, 2, 1, ';000011;000012;', 'K', 5, 'FV/1', 150, 0",
                          "902, 11, 3, 2, ';000023;', NULL, NULL, 'FV/1', 0, 123",
                          "903, 11, 4, 3, ';000030;', NULL, NULL, 'FV/1', 0, 27"})
        Exec(std::string("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, KLUCZE, TYPDOTYCZY, "
                         "DOTYCZY, SYMBOL, WINIEN, MA, ROK, MIESIAC) VALUES (") +
             w + ", 2026, 3)");
    auto& r = Ramka(kSprzedaz);
    DriverOkien d(&r);
    TQelClientDataSet& p = modul_->PozDokumentowKsiegowych;
    ASSERT_TRUE(Biezacy(p));
    // Unchanged: the field left as it is leaves the line alone.
    ASSERT_TRUE(d.Type("kon&To", "100"));
    // Moving on to the next field is what leaves the account field here; the key list must come
    // through unchanged.
    ASSERT_TRUE(d.Type("&Winien", "5"));
    EXPECT_EQ(TrimmedText(p, "KLUCZE"), ";000010;");
    ASSERT_TRUE(d.Type("kon&To", "731"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    // The symbol 731 has been resolved to key 23, while the field goes on showing the symbol and
    // not the key.
    EXPECT_EQ(TrimmedText(p, "KLUCZE"), ";000023;");
    EXPECT_EQ(d.Text("kon&To").toStdString(), "731");
    // Taken before the unknown symbol is typed, so the picture shows a line with a valid account.
    Picture(r, "rmkPolecenieKsiegowania");
    ASSERT_TRUE(d.Type("kon&To", "999"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    // The keys become NULL, not an empty list, and the old account 23 does not linger behind the
    // new text.
    EXPECT_TRUE(p.FieldByName("KLUCZE").IsNull());
    EXPECT_EQ(d.Text("kon&To").toStdString(), "999");
}

TEST_F(PracaRejestruOkna, TheLookUpViewedOnlyOffersOnlyOkAndTakesNothing)
{
    Moduly(kSprzedaz);
    // Shows that the callback really ran; without it, a dialog that never opened would skip the
    // checks inside unnoticed.
    bool sprawdzono = false;
    // Registered before the call that opens the dialog, because that call does not return until
    // the dialog is closed.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien d(w);
        EXPECT_EQ(w->windowTitle().toStdString(), "Wykaz sald");
        EXPECT_TRUE(d.Find("OK"));
        EXPECT_FALSE(d.Find("Anuluj"));
        EXPECT_FALSE(d.Find("Zamknij"));
        EXPECT_FALSE(d.Find("&Pobierz"));
        EXPECT_TRUE(d.Find("Symbol dowodu"));
        EXPECT_FALSE(d.Find("Waluta"));
        EXPECT_TRUE(d.Click("OK"));
        sprawdzono = true;
    });
    // The final true asks for viewing only. The result is empty although the dialog is closed with
    // OK.
    const auto wynik = WybierzSymbolSalda(*modul_, {std::string(";000011;000012;"), std::string("K"), 5,
                                                    std::string("Przychodnia Rejonowa"), true});
    EXPECT_TRUE(sprawdzono);
    EXPECT_FALSE(wynik.has_value());
}

// Document 12 holds 100.00 debit and 30.00 credit of balance "S/1" of the
// firm: a line typed by hand on document 11 that takes it gets MA 70.00.
TEST_F(PracaRejestruOkna, AManualLineTakesTheChosenBalancesDifference)
{
    for (const char* w : {"901, 12, 1, 1, 100, 0", "902, 12, 2, 1, 0, 30", "903, 11, 1, 0, 0, 0"})
        Exec(std::string("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, WINIEN, MA, KLUCZE, "
                         "TYPDOTYCZY, DOTYCZY, SYMBOL, ROK, MIESIAC) VALUES (") +
             w + ", ';000011;000012;', 'K', 5, 'S/1', 2026, 3)");
    auto& r = Ramka(kSprzedaz);
    TQelClientDataSet& p = modul_->PozDokumentowKsiegowych;
    ASSERT_TRUE(Biezacy(p));
    bool wybrano = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien d(w);
        EXPECT_EQ(w->windowTitle().toStdString(), "Wybór symbolu salda");
        EXPECT_TRUE(d.ClickCell("Symbol dowodu", "S/1"));
        EXPECT_TRUE(d.Click("&Pobierz"));
        wybrano = true;
    });
    // Opens the look-up modally and returns after the callback above has chosen a row and closed
    // it.
    r.SymbolLeftButtonClick();
    ASSERT_TRUE(wybrano);
    EXPECT_EQ(TrimmedText(p, "SYMBOL"), "S/1");
    EXPECT_EQ(FieldDecimal(p, "MA").ToString(), "70.00");
}

TEST_F(PracaRejestruOkna, TheVatUpdateRunsFromItsButtonOverTheRegisterMonth)
{
    Moduly(kSprzedaz);
    Odpowiedzi({true});
    auto* w = new TwrkAktualizacjaVatSprzedazyZakupu;
    okno_ = w;
    // Must outlive the run, since the form gets just its address through the options.
    TObiektSprzedazy obiekt(*sprzedaz_);
    FormRef<TwrkAktualizacjaVatSprzedazyZakupu> ref(w);
    FormOptions o;
    // A list of key=name rows. The first row is the one the window opens on, as the check of
    // "Rejestr" below shows.
    o.args = {std::string("1=Rejestr FV\n2=Rejestr FZ")};
    o.paramObject = &obiekt;
    o.floating = true;
    // Set before the button is clicked, so the work has its transactions over the fixture's system
    // when it starts.
    w->ActionList()->SetTransactionRunner(std::make_shared<TransakcjeSystemu>(*system_));
    ExecuteForm(ref, o);
    w->resize(900, 600);
    QApplication::processEvents();
    DriverOkien d(w);
    EXPECT_EQ(d.Text("Rejestr").toStdString(), "Rejestr FV");
    EXPECT_EQ(d.Text("Okres").toStdString(), "2026");
    EXPECT_TRUE(d.Find("  Wykaz dokumentów"));
    ASSERT_TRUE(d.Click("Aktualizuj dane rejestru VAT dla dokumentów rejestru"));
    EXPECT_EQ(odpowiedzi_->errors, std::vector<std::string>{});
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{"Czy rozpocząć aktualizację ?"});
    // One for each of the documents 11, 12 and 13.
    EXPECT_EQ(w->Licznik(), 3);
    const QStringList linie = Uwagi().split('\n');
    // Stops the test on a wrong count, and also shows that the remarks end without a trailing line
    // break.
    ASSERT_EQ(linie.size(), 3);
    for (const QString& l : linie)
        EXPECT_TRUE(l.endsWith(" - zaktualizowano")) << l.toStdString();
    // Document 13 is the fixture's i = 3: rate A has 300 and 69, rate B has 150 and 12.
    EXPECT_EQ(PozycjeRejestru(13), (std::vector<std::string>{"A|300.00|69.00", "B|150.00|12.00"}));
    EXPECT_EQ(w->TekstPytaniaDrukowania, "Czy drukować wykaz dokumentów ?");
    Picture(*w, "wrkAktualizacjaVatSprzedazyZakupu");
}

TEST_F(PracaRejestruOkna, ThePostingRunsFromItsButtonAndRemovalAsksItsOwnQuestion)
{
    Moduly(kSprzedaz);
    // The first answer starts the posting, the second the removal.
    Odpowiedzi({true, true});
    auto* w = new TwrkDekretacjaSprzedazyZakupu;
    okno_ = w;
    TObiektSprzedazy obiekt(*sprzedaz_);
    // The window posts through this callback, so the test connects it to the sales module with the
    // fixture's empty dictionary.
    obiekt.DekretacjaDokumentu = [this] { sprzedaz_->DekretacjaDokumentu(slownik_); };
    FormRef<TwrkDekretacjaSprzedazyZakupu> ref(w);
    FormOptions o;
    o.args = {std::string("1=Rejestr FV")};
    o.paramObject = &obiekt;
    o.floating = true;
    w->ActionList()->SetTransactionRunner(std::make_shared<TransakcjeSystemu>(*system_));
    ExecuteForm(ref, o);
    w->resize(900, 600);
    QApplication::processEvents();
    DriverOkien d(w);
    ASSERT_TRUE(d.Click("Dekretuj dokumenty rejestru"));
    EXPECT_EQ(w->Licznik(), 3);
    for (const QString& l : Uwagi().split('\n'))
        EXPECT_TRUE(l.endsWith(" - zadekretowano")) << l.toStdString();
    // The gross 354 stands on the debit side against 300 net and 54 VAT on the credit side, so the
    // document balances.
    EXPECT_EQ(Pozycje(12), "1|354.00|0.00;2|0.00|300.00;3|0.00|54.00;");
    Picture(*w, "wrkDekretacjaSprzedazyZakupu");
    // The same button now removes the posting instead of making it, which the different question
    // below confirms.
    ASSERT_TRUE(d.Tick("Tylko usuń dekretację"));
    ASSERT_TRUE(d.Click("Dekretuj dokumenty rejestru"));
    EXPECT_EQ(odpowiedzi_->questions,
              (std::vector<std::string>{"Czy rozpocząć dekretację ?", "Czy rozpocząć usuwanie dekretacji ?"}));
    for (const QString& l : Uwagi().split('\n'))
        EXPECT_TRUE(l.endsWith(" - dekretację usunięto")) << l.toStdString();
    EXPECT_EQ(Pozycje(12), "");
    // The document's own sums go back to zero as well. The document itself has to survive, as
    // at(0) throws when no row is found.
    EXPECT_EQ(Rows(db_->Db(), "SELECT WINIEN, MA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 12").at(0), "0.00|0.00");
}
