// A form on the accounting documents template over the demonstration, with
// the administrator logged in: the demo's cash report chosen through the
// look-up and reserved for this workstation alone, its corrections list,
// the picture of the form; then in the booking journal a new document
// saved, two lines booked, accepted after two questions and read-only,
// its acceptance removed, and deleted after its two questions; the close
// refused during an edit; the corrections of a chain and of a cycle; the
// duplicate-symbol warning; the posting definition's check list.
#include "OpisyDefinicji.h"
#include "QelDialogs.h"
#include "QelSessions.h"
#include "SymboleDokumentow.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDokumentyKsiegowe.h"
#include "support/DokumentyKsiegoweTestowe.h"
#include "support/DriverOkien.h"
#include "support/HostKsiegowosci.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

using Administrator = qel::test::AdministratorSesji;

// Drives a form built on the accounting documents template by its captions and checks the outcome
// in the form, its data module and the database. The fixture takes a cash report with its register
// and month from the demonstration data, and a journal definition of the same year. Otworz opens
// the form over one of these registers, Dokument inserts journal documents directly, and Wybierz
// and Korekty queue steps for a modal window before the click that opens it. Messages gather in
// the base's scripted interaction, so tests clear its lists between exchanges. Reservations are
// rows that Zasoby counts for the program's connection.
class SzablonDokumentow : public qel::test::HostKsiegowosci {
protected:
    void SetUp() override
    {
        HostKsiegowosci::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        const RaportDemo r = RaportKasowyDemo();
        ASSERT_GT(r.klucz, 0);
        raport = r.klucz;
        rok = r.rok;
        miesiac = r.miesiac;
        kasa = r.rejestr;
        numer = r.numer;
        // Any journal definition of the report's year will do, hence the first one found; the year
        // has to match because the form is opened in the report's month.
        dziennik = Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'P' AND ROK = ?",
                         {Variant(rok)})
                       .AsInteger();
        ASSERT_GT(dziennik, 0);
    }
    void TearDown() override
    {
        // The form goes first, while the database and the session set up by the base are still
        // there for it.
        ReleaseForm(forma);
        HostKsiegowosci::TearDown();
    }
    // The form of that type over its register, in the demo's month.
    qel::test::TfrmDokumentyKsiegoweTestowy& Otworz(const std::string& typ, std::int64_t rejestr)
    {
        // The word chosen here by type is the one that begins the register's reservation text, as
        // in "KASA." or "DZIENNIK." followed by the year and month.
        forma = new qel::test::TfrmDokumentyKsiegoweTestowy(typ, typ == "K" ? "KASA" : "DZIENNIK");
        FormOptions o;
        // The arguments go by position: the register's key is the fourth, and the year and month
        // are the last two. The tests that run the form again have to repeat this layout.
        o.args = {0, 0, 0, static_cast<int>(rejestr), false, rok, miesiac};
        // The form is floating and not modal, so ExecuteForm returns with the form open and the
        // test can work on the returned reference.
        o.floating = true;
        ExecuteForm(forma, o);
        return *forma;
    }
    // A booking-journal document of the demo's month (klucz, number, the
    // document it corrects).
    void Dokument(int klucz, const std::string& nr, int koryguje = 0)
    {
        const Variant dzien = Variant::FromDateTime(EncodeDate(rok, miesiac, 2));
        // The number is padded with spaces on the left to 15 characters, so "K1" is stored as 13
        // spaces and "K1"; nr must not be longer than 15. The firm is 5 and the symbol "FA/" with
        // the number, which the duplicate-symbol test relies on. A koryguje of 0 marks a document
        // that corrects nothing.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
             "PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, VATORYGKLUCZ, "
             "TYPDOTYCZY, FIRMA, SYMBOL) VALUES (?, ?, ?, ?, 'P', 'PK', ?, 0, ?, ?, ?, ?, ?, 0, 0, ?, '', 5, ?)",
             {Variant(klucz), Variant(dziennik), Variant(rok), Variant(miesiac),
              Variant(std::string(15 - nr.size(), ' ') + nr), dzien, dzien, dzien, dzien, dzien, Variant(koryguje),
              Variant("FA/" + nr)});
    }
    std::string Symbol(const std::string& nr)
    {
        // Built by the program's own symbol function, so the expected list line follows the
        // numbering pattern of the journal definition; the leading dash is the list's own.
        return "- " + SymbolDokumentuKsiegowego(0, dziennik, rok, miesiac, 0, "P", "PK", nr);
    }
    // The document of that number chosen through the modal look-up.
    void Wybierz(DriverOkien& d, const std::string& nr)
    {
        // Queued before the click, because the click does not return while the look-up is open.
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien l(w);
            EXPECT_TRUE(l.Type("Numer", QString::fromStdString(nr)));
            EXPECT_TRUE(l.Click("Pobierz"));
        });
        // A failed ASSERT here leaves this helper and not the test, so the callers check the
        // current document afterwards.
        ASSERT_TRUE(d.Click("Wyszukanie dokumentu bez dokowania"));
    }
    // The text of the corrections list as its window shows it.
    std::string Korekty(DriverOkien& d)
    {
        std::string tekst, tytul;
        // The title and the text are copied out before OK, while the window still exists, and are
        // compared once the click has returned.
        qeltest::WhenModal([&](QWidget* w) {
            tytul = w->windowTitle().toStdString();
            if (auto* e = w->findChild<QPlainTextEdit*>())
                tekst = e->toPlainText().toStdString();
            EXPECT_TRUE(DriverOkien(w).Click("OK"));
        });
        EXPECT_TRUE(d.Click("Wykaz korekt dokumentu"));
        EXPECT_EQ(tytul, "Korekty dokumentu");
        std::string bezCR;
        // Carriage returns are dropped so that the expected texts can be written with plain line
        // feeds.
        for (char c : tekst)
            if (c != '\r')
                bezCR += c;
        return bezCR;
    }
    std::int64_t Zasoby()
    {
        // Counting by connection leaves out rows held by other workstations, so 0 means that this
        // program holds nothing, even when someone else does.
        return Value("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA = ?", {Variant(program_->ConnectionId())})
            .AsInteger();
    }
    std::int64_t raport = 0, kasa = 0, dziennik = 0;
    int rok = 0, miesiac = 0;
    std::string numer;
    FormRef<qel::test::TfrmDokumentyKsiegoweTestowy> forma;
};

TEST_F(SzablonDokumentow, CashReportChosenReservedAndPictured)
{
    auto& f = Otworz("K", kasa);
    DriverOkien d(&f);
    EXPECT_EQ(qeltest::OffScreen(&f), QStringList());
    EXPECT_EQ(f.DefinicjaDokKsiegowego(), kasa);
    // Addresses are compared: the form has to hand out the datasets of its own data module and not
    // copies of them.
    EXPECT_EQ(f.dsDokumenty(), &f.dmDokumentyKsiegowe()->DokumentyKsiegowe);
    EXPECT_EQ(f.dsPozycje(), &f.dmDokumentyKsiegowe()->PozDokumentowKsiegowych);
    EXPECT_EQ(f.dsDokumentyMemo(), &f.dmDokumentyKsiegowe()->DokumentyKsiegoweMemo);
    EXPECT_EQ(f.Rodzaj, "KR");
    EXPECT_EQ(f.PrawaDoRejestru, "NEW");
    // The cash month without a document is held shared.
    EXPECT_EQ(f.Rezerwacja().Teksty().Rejestr,
              "KASA." + std::to_string(rok) + "." +
                  program_->ProgramParams().ReadAsString("MiesiaceBoBz", std::to_string(miesiac)));
    EXPECT_EQ(f.TekstStatusu(), "Do odczytu i zapisu");
    QStringList podpisy;
    for (TQelCustomAction* a : f.AkcjeSzablonu())
        podpisy << a->text();
    // Compared as a whole list, so an action added, removed or moved in the template shows up
    // here.
    EXPECT_EQ(podpisy,
              QString::fromUtf8("Wyszukanie dokumentu z możliwością dokowania|Wyszukanie dokumentu bez dokowania|"
                                "Nowy dokument|Korekta dokumentu|Zapisz zmiany dokumentu|Anuluj zmiany dokumentu|"
                                "Usuń dokument|Usuń dekretację dokumentu|Usuń automatyczną dekretację dokumentu|"
                                "Usuń ręczną dekretację dokumentu|Nowa pozycja dekretacji|"
                                "Zapisz zmiany pozycji dekretu|Anuluj zmiany pozycji dekretu|Usuń pozycję dekretu|"
                                "Wyczyść|Drukuj dokument|Drukuj PK|Utwórz dane korekty|"
                                "Przenumerowanie pozycji dekretu|Uzgodnienie obrotów dokumentu|"
                                "Usunięcie akceptacji dokumentu|Akceptacja|Definicja dekretacji|"
                                "Wykaz korekt dokumentu|Księguj 4-ki z 5-tek")
                  .split('|'));
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien l(w);
        EXPECT_TRUE(l.Type("Numer", QString::fromStdString(numer)));
        EXPECT_TRUE(l.Click("Pobierz"));
    });
    ASSERT_TRUE(d.Click("Wyszukanie dokumentu bez dokowania"));
    EXPECT_EQ(f.BiezacyDokument(), raport);
    // Trimmed because document numbers may be padded on the left.
    EXPECT_EQ(d.Text("Numer").trimmed().toStdString(), numer);
    // The cash document alone, exclusively, with the chart and the period.
    const std::string boBz = program_->ProgramParams().ReadAsString("MiesiaceBoBz", std::to_string(miesiac));
    const std::string r = std::to_string(rok);
    // The ending tells the kind of hold: =0 is shared and =1 is exclusive. The chart and the month
    // stay shared, so others can work in the same month, while the register's text has narrowed
    // from the whole month to the one report.
    EXPECT_EQ(f.Rezerwacja().Teksty(),
              (TekstyZasobow{"PLANKONT." + r + "=0", "FINANSE." + r + "." + boBz + "=0",
                             "KASA." + r + "." + boBz + ".K.KR|||." + std::to_string(raport) + "*=1"}));
    // One row for each of the three texts above.
    EXPECT_EQ(Zasoby(), 3);
    EXPECT_EQ(f.TekstStatusu(), "Do odczytu i zapisu");
    EXPECT_TRUE(qeltest::SaveScreenshot(&f, "tmpDokumentyKsiegowe.png"));
    // Never corrected.
    EXPECT_TRUE(d.Click("Wykaz korekt dokumentu"));
    // No window is queued for this click: with no corrections the form reports a message and opens
    // no list. The message is then cleared so that the last comparison can demand an empty list.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kNieKorygowany});
    interaction->errors.clear();
    // Closing releases the reservation.
    EXPECT_TRUE(f.TryClose());
    ReleaseForm(forma);
    EXPECT_EQ(Zasoby(), 0);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(SzablonDokumentow, JournalDocumentSavedBookedAcceptedUnlockedAndDeleted)
{
    // The user may accept in this register; he is no administrator.
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) VALUES (?, 'O', "
         "'F', 0, 'AKCEPTACJA', ?, 'YES')",
         {Variant(program_->UserKey()), Variant("AKCEPT_" + std::to_string(dziennik))});
    auto& f = Otworz("P", dziennik);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Nowy dokument"));
    ASSERT_GT(f.BiezacyDokument(), 0);
    // Kept now, because the form's current document falls back to 0 after the deletion while the
    // rows still have to be looked up by key.
    const std::int64_t klucz = f.BiezacyDokument();
    // Closing during the edit is refused.
    EXPECT_FALSE(f.TryClose());
    // The refused close leaves the edit going, which is why the description can still be typed and
    // saved below.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Najpierw proszę zakończyć lub anulować edycję"});
    interaction->errors.clear();
    EXPECT_TRUE(d.Type("Opis", "Przeksięgowanie"));
    ASSERT_TRUE(d.Click("Zapisz zmiany dokumentu"));
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Trim(Value("SELECT OPIS FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).AsString()),
              "Przeksięgowanie");
    // Two lines: the second takes the amount that balances the first.
    ASSERT_TRUE(d.Click("Nowa pozycja dekretacji"));
    EXPECT_TRUE(d.Type("Konto", "403"));
    EXPECT_TRUE(d.Type("Winien", "120"));
    ASSERT_TRUE(d.Click("Zapisz zmiany pozycji dekretu"));
    ASSERT_TRUE(d.Click("Nowa pozycja dekretacji"));
    // The first line put 120 on the Winien side, so the new line proposes the missing 120.00 on
    // the Ma side before an account has been typed.
    EXPECT_EQ(d.Text("Ma").trimmed(), QString("120.00"));
    EXPECT_TRUE(d.Type("Konto", "701"));
    ASSERT_TRUE(d.Click("Zapisz zmiany pozycji dekretu"));
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = ?", {Variant(klucz)}).AsInteger(),
              2);
    // Accepted after two questions: read-only.
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Akceptacja"));
    // Both questions get a yes from the host's interaction; the comparison also fixes their order.
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Akceptacja uniemożliwi zmiany dokumentu\n\rCzy akceptować bieżący dokument ?",
                                        "Czy na pewno akceptować bieżący dokument ?"}));
    // Acceptance is stored as the key of the user who gave it, and NULL stands for a document not
    // accepted, as the check after the removal shows.
    EXPECT_EQ(Value("SELECT ZATWIERDZIL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(),
              program_->UserKey());
    EXPECT_TRUE(f.TylkoDoOdczytu());
    EXPECT_EQ(f.TekstStatusu(), "Tylko do odczytu, zatwierdzony");
    EXPECT_FALSE(f.actPozDokNowa->isEnabled());
    EXPECT_FALSE(f.actDokUsun->isEnabled());
    // Only the administrator may remove the acceptance: the form installed
    // again for him shows the action.
    EXPECT_FALSE(d.Click("Usunięcie akceptacji dokumentu"));
    auto admin = std::make_shared<Administrator>(*CurrentFormEnvironment());
    // The call returns the environment it replaces, which has to be put back once the
    // administrator's action is done, or the rest of the test would run with his rights.
    auto sesja = SetFormEnvironment(admin);
    FormOptions o;
    o.args = {0, 0, 0, static_cast<int>(dziennik), false, rok, miesiac};
    // The same form object is run again with the same arguments, so f and d stay valid, and the
    // removal acts on the accepted document without a new look-up.
    ExecuteForm(forma, o);
    ASSERT_TRUE(d.Click("Usunięcie akceptacji dokumentu"));
    SetFormEnvironment(sesja);
    EXPECT_EQ(interaction->infos.back(), "Akceptacja usunieta");
    EXPECT_TRUE(Value("SELECT ZATWIERDZIL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).IsNull());
    EXPECT_EQ(f.TekstStatusu(), "Do odczytu i zapisu");
    // Deleted after its two questions; a No keeps it.
    auto nie = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, true);
    // This interaction answers No to its first question. It stands in for one click, and the
    // host's own is put back right after it.
    SetUserInteraction(nie);
    ASSERT_TRUE(d.Click("Usuń dokument"));
    SetUserInteraction(interaction);
    // One question and not two: a No to the first ends the deletion before the second is asked.
    EXPECT_EQ(nie->questions, std::vector<std::string>{"Czy usunąć bieżący dokument ?"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Usuń dokument"));
    // The second question comes up because the document has its two booked lines.
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy usunąć bieżący dokument ?",
                                                                "Dokument nie jest pusty, czy go na pewno usunąć ?"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    EXPECT_EQ(f.BiezacyDokument(), 0);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// The look-up that may be docked stays open beside the form: while it is
// shown the form offers no new document; its choice opens the document.
TEST_F(SzablonDokumentow, DockableLookupChoosesWhileShown)
{
    auto& f = Otworz("K", kasa);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Wyszukanie dokumentu z możliwością dokowania"));
    QWidget* wybor = nullptr;
    // This look-up is not modal, so it cannot be caught by a queued step and is searched for by
    // title among the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8("Wybór dokumentu"))
            wybor = w;
    ASSERT_NE(wybor, nullptr);
    // Checked while the look-up is open, since its choice could otherwise replace a document just
    // being created.
    EXPECT_FALSE(f.actDokNowy->isEnabled());
    DriverOkien l(wybor);
    EXPECT_TRUE(l.Type("Numer", QString::fromStdString(numer)));
    EXPECT_TRUE(l.Click("Pobierz"));
    // The choice reaches the form at once, with no modal call to return from.
    EXPECT_EQ(f.BiezacyDokument(), raport);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// The maintenance of the lines: renumbered, totals reconciled, the postings
// removed with the header's sides, each after its question; then a
// correction begun and cancelled.
TEST_F(SzablonDokumentow, LinesRenumberedReconciledAndRemovedThenACorrectionCancelled)
{
    auto& f = Otworz("P", dziennik);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Nowy dokument"));
    const std::int64_t klucz = f.BiezacyDokument();
    ASSERT_TRUE(d.Click("Zapisz zmiany dokumentu"));
    for (const char* konto : {"403", "701"}) {
        ASSERT_TRUE(d.Click("Nowa pozycja dekretacji"));
        EXPECT_TRUE(d.Type("Konto", konto));
        // An amount is typed for the first line alone. The second takes the proposed balancing
        // amount, which gives 75.00 on both sides of the header.
        if (std::string(konto) == "403") {
            EXPECT_TRUE(d.Type("Winien", "75"));
        }
        ASSERT_TRUE(d.Click("Zapisz zmiany pozycji dekretu"));
    }
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    // Gives the line numbers as one text, such as "1,2". The inner query sorts them before they
    // are joined, and a document without lines gives an empty text.
    auto linie = [&] {
        return Value("SELECT LIST(LP, ',') FROM (SELECT LP FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = ? ORDER BY LP)",
                     {Variant(klucz)})
            .AsString();
    };
    // Reads the two totals stored in the document's header, not a sum over its lines, so it shows
    // whether an action brought the header up to date.
    auto strony = [&] {
        return Value("SELECT CAST(WINIEN AS VARCHAR(20)) || '|' || CAST(MA AS VARCHAR(20)) FROM DOKUMENTYKSIEGOWE "
                     "WHERE KLUCZ = ?",
                     {Variant(klucz)})
            .AsString();
    };
    EXPECT_EQ(linie(), "1,2");
    EXPECT_EQ(strony(), "75.00|75.00");
    interaction->questions.clear();
    ASSERT_TRUE(d.Click("Przenumerowanie pozycji dekretu"));
    // The lines were already numbered 1 and 2, so the renumbering must leave them alone; the
    // question it asks is checked further down. The same holds for the reconciliation of totals
    // that already agree.
    EXPECT_EQ(linie(), "1,2");
    ASSERT_TRUE(d.Click("Uzgodnienie obrotów dokumentu"));
    EXPECT_EQ(interaction->infos.back(), "Uzgodniono");
    EXPECT_EQ(strony(), "75.00|75.00");
    ASSERT_TRUE(d.Click("Usuń dekretację dokumentu"));
    // The list was cleared once, before the first of the three actions, so it must hold exactly
    // one question from each in the order of the clicks.
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Czy przenumerować pozycje dokumentu ?",
                                        "Czy uzgodnić sumy dokumentu PK z sumą obrotów ?",
                                        "Czy usunąć dekretację dokumentu ?"}));
    EXPECT_EQ(linie(), "");
    // Removing the postings has to zero the header too, or it would show totals with no lines
    // behind them.
    EXPECT_EQ(strony(), "0.00|0.00");
    // A correction: a new document marked as one, cancelled.
    ASSERT_TRUE(d.Click("Korekta dokumentu"));
    ASSERT_GT(f.BiezacyDokument(), 0);
    // The correction has a key of its own before it is saved, so the document it started from is
    // not the one being edited.
    EXPECT_NE(f.BiezacyDokument(), klucz);
    EXPECT_EQ(TrimmedText(*f.dsDokumenty(), "VATKOREKTA"), "T");
    ASSERT_TRUE(d.Click("Anuluj zmiany dokumentu"));
    // Cancelling leaves the form with no document; it does not go back to the one that was to be
    // corrected.
    EXPECT_EQ(f.BiezacyDokument(), 0);
    EXPECT_FALSE(f.actDokZapisz->isEnabled());
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// The template's public operations a subclass calls.
TEST_F(SzablonDokumentow, RegistersDocumentsAndDatesThroughThePublicOperations)
{
    Dokument(900001, "D1");
    auto& f = Otworz("P", dziennik);
    // A copy and not a reference: the comparison after the second call needs the list as it was
    // before.
    const std::vector<DefinicjaZPrawami> wykaz = f.WykazDefinicji();
    ASSERT_FALSE(wykaz.empty());
    const std::string nazwa = Trim(Value("SELECT NAZWA FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?",
                                         {Variant(dziennik), Variant(rok)})
                                       .AsString());
    // The dictionary is one text with a "key=name" line for each register, so the search includes
    // the line end to match the whole name.
    EXPECT_NE(f.SlownikRejestrow().find(std::to_string(dziennik) + "=" + nazwa + "\n"), std::string::npos);
    // The current year and type: nothing read again.
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (990, ?, 'P', 'PX', 'Nowy')",
         {Variant(rok)});
    // Definition 990 was added to the table just before. If the call read the table again for the
    // same year and type, the list would differ from the copy.
    f.PobierzWykazDefinicji(rok, "P");
    EXPECT_EQ(f.WykazDefinicji(), wykaz);
    // By kind: found, or no register.
    f.DefinicjaKsiegowaWgRodzaju(wykaz.front().Zaklad, "XX", "");
    // No definition has the kind XX, so the form is left with register 0 and without rights to it.
    EXPECT_EQ(f.DefinicjaDokKsiegowego(), 0);
    EXPECT_EQ(f.PrawaDoRejestru, kBrakPrawDoRejestru);
    f.SetBiezacyDokument(900001);
    // With no register chosen a document cannot be opened even by its existing key. The same call
    // succeeds below, once the kind PK has brought the journal back.
    EXPECT_EQ(f.BiezacyDokument(), 0);
    f.DefinicjaKsiegowaWgRodzaju(wykaz.front().Zaklad, "PK", "");
    EXPECT_EQ(f.DefinicjaDokKsiegowego(), dziennik);
    EXPECT_EQ(f.Rodzaj, "PK");
    f.SetBiezacyDokument(900001);
    EXPECT_EQ(f.BiezacyDokument(), 900001);
    // The dates: the same day changes nothing, another day all five.
    const TDateTime dzien = EncodeDate(rok, miesiac, 2);
    EXPECT_EQ(f.GetDatyBiezacegoDokumentu(), dzien);
    auto daty = [&] {
        return Value("SELECT CAST(DATA_REJ AS VARCHAR(30)) || '|' || CAST(DATA_WYST AS VARCHAR(30)) || '|' || "
                     "CAST(DATA_PLAT AS VARCHAR(30)) || '|' || CAST(DATA_OTRZ AS VARCHAR(30)) || '|' || "
                     "CAST(DATA_SPRZ AS VARCHAR(30)) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 900001")
            .AsString();
    };
    const std::string przed = daty();
    // Half a day added is noon of the same date. The dates are compared by day, so nothing may be
    // written.
    f.SetDatyBiezacegoDokumentu(dzien + 0.5);
    EXPECT_EQ(daty(), przed);
    f.SetDatyBiezacegoDokumentu(EncodeDate(rok, miesiac, 3));
    // The expected text is made by the database with the same cast as the stored dates, so the
    // comparison does not depend on how it formats a timestamp.
    const std::string trzeci = Value("SELECT CAST(CAST(? AS TIMESTAMP) AS VARCHAR(30)) FROM RDB$DATABASE",
                                     {Variant::FromDateTime(EncodeDate(rok, miesiac, 3))})
                                   .AsString();
    EXPECT_EQ(daty(), trzeci + "|" + trzeci + "|" + trzeci + "|" + trzeci + "|" + trzeci);
    // The new dates were written without leaving the document open for editing.
    EXPECT_FALSE(Editing(*f.dsDokumenty()));
    // The document it corrects found by its original.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET ORYGINAL = 77 WHERE KLUCZ = 900001");
    // The document is still the current one from before. Clearing the form first makes sure that
    // the search by original is what brings it back.
    f.WyczyscDane();
    f.DokumentWgOryginalu(rok, miesiac, 77);
    EXPECT_EQ(f.BiezacyDokument(), 900001);
    auto kopia = f.KopiadmDokumentyKsiegowe();
    EXPECT_EQ(kopia->Rok(), rok);
    EXPECT_EQ(kopia->Miesiac(), miesiac);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(SzablonDokumentow, CorrectionsListOfAChainAndOfACycle)
{
    // The chain runs K1, corrected by K2, corrected by K3. K4 and K5 name each other, so following
    // corrections from either one comes back to it.
    Dokument(900001, "K1");
    Dokument(900002, "K2", 900001);
    Dokument(900003, "K3", 900002);
    Dokument(900004, "K4", 900005);
    Dokument(900005, "K5", 900004);
    auto& f = Otworz("P", dziennik);
    DriverOkien d(&f);
    Wybierz(d, "K1");
    ASSERT_EQ(f.BiezacyDokument(), 900001);
    const std::string opis = TrimmedText(*f.dsDokumenty(), "OpisDokumentu");
    // K3 corrects K2 and not K1 directly, so finding it here shows that the list follows
    // corrections of corrections, in their order.
    EXPECT_EQ(Korekty(d), "Korekty dla dokumentu : " + opis + "\n\nKOREKTY DOKUMENTU\n" + Symbol("K2") + "\n" +
                              Symbol("K3"));
    // 4 corrects 5 and 5 corrects 4: the list ends where it came back.
    Wybierz(d, "K5");
    ASSERT_EQ(f.BiezacyDokument(), 900005);
    // From K5 the list finds K4, then K5 again as the correction of K4. It stops there and does
    // not repeat the document it started from.
    EXPECT_EQ(Korekty(d), "Korekty dla dokumentu : " + TrimmedText(*f.dsDokumenty(), "OpisDokumentu") +
                              "\n\nKOREKTY DOKUMENTU\n" + Symbol("K4"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(SzablonDokumentow, DuplicateSymbolOfTheFirmIsOnlyAWarning)
{
    // Stored for firm 5 with the symbol "FA/S1". The form below gets the same firm and "fa/s1", so
    // the warning must ignore the case of letters.
    Dokument(900001, "S1");
    auto& f = Otworz("P", dziennik);
    DriverOkien d(&f);
    ASSERT_TRUE(d.Click("Nowy dokument"));
    EXPECT_TRUE(d.Type("Firma", "5"));
    EXPECT_TRUE(d.Type("Symbol", "fa/s1"));
    // Typing alone gives no warning; the check runs when the Tab leaves the field.
    EXPECT_EQ(interaction->infos, std::vector<std::string>{});
    EXPECT_TRUE(d.Key(Qt::Key_Tab));
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"UWAGA\n\rWprowadzono już dokument o podanym symbolu"});
    // Another symbol: no warning; the edit goes on and saves.
    interaction->infos.clear();
    EXPECT_TRUE(d.Type("Symbol", "fa/s2"));
    EXPECT_TRUE(d.Key(Qt::Key_Tab));
    EXPECT_EQ(interaction->infos, std::vector<std::string>{});
    ASSERT_TRUE(d.Click("Zapisz zmiany dokumentu"));
    // Saved in the small letters typed, so ignoring case belongs to the comparison and does not
    // change the stored symbol.
    EXPECT_EQ(Trim(Value("SELECT SYMBOL FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(f.BiezacyDokument())})
                       .AsString()),
              "fa/s2");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(SzablonDokumentow, PostingDefinitionChecksChangeOnlyTheLoadedMarks)
{
    // The administrator has to be in place before the form is opened, and stays until the
    // definition window has been closed.
    auto admin = std::make_shared<Administrator>(*CurrentFormEnvironment());
    auto sesja = SetFormEnvironment(admin);
    auto& f = Otworz("K", kasa);
    DriverOkien d(&f);
    ASSERT_NE(f.OpisDefDokksiegowego, nullptr);
    const TOpisDefDokksiegowego& opis = *f.OpisDefDokksiegowego;
    // Two components at least, so that one mark can be changed while another shows that the rest
    // stayed.
    ASSERT_GE(opis.Skladniki.size(), 2u);
    const ListaSkladnikowDefinicji lista = SkladnikiDefinicji(opis, f.PlanKont());
    std::vector<bool> przed;
    for (const auto& s : opis.Skladniki)
        przed.push_back(s->DoKsiegowania);
    // An entry is "key=caption" and the window shows the caption. Should an entry have no equals
    // sign, find gives npos, adding 1 wraps round to 0 and the whole entry is taken.
    const QString pierwszy = QString::fromStdString(lista.Pozycje[0].substr(lista.Pozycje[0].find('=') + 1));
    const std::string dane = Value("SELECT DANE FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?",
                                   {Variant(kasa), Variant(rok)})
                                 .AsString();
    QString tytul;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle();
        DriverOkien l(w);
        // Set to the opposite of the loaded mark, so the test changes something whichever way the
        // demonstration has it.
        EXPECT_TRUE(l.TickItem(pierwszy, !przed[0]));
        EXPECT_TRUE(l.Click("OK"));
    });
    ASSERT_TRUE(d.Click("Definicja dekretacji"));
    SetFormEnvironment(sesja);
    EXPECT_EQ(tytul, QString::fromUtf8("Wykaz pozycji z automatu dekretacji"));
    std::vector<bool> po = przed;
    // The expected marks are the old ones with the first turned over. This relies on the list and
    // the components standing in the same order.
    po[0] = !przed[0];
    std::vector<bool> jest;
    for (const auto& s : opis.Skladniki)
        jest.push_back(s->DoKsiegowania);
    EXPECT_EQ(jest, po);
    // The stored definition must read as before the window was opened: OK changes the marks held
    // by the form and not the table.
    EXPECT_EQ(Value("SELECT DANE FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ? AND ROK = ?",
                    {Variant(kasa), Variant(rok)})
                  .AsString(),
              dane);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// Another workstation holds the booking journal's month: the form shows
// nothing, the register is blocked and the form read-only.
TEST_F(SzablonDokumentow, RegisterMonthHeldElsewhereLeavesTheFormReadOnly)
{
    Dokument(900001, "B1");
    // A connection of its own to the same database plays the other workstation; it has to stay
    // open to the end, since its reservation is tied to its connection number.
    auto inna = std::make_unique<Connection>(program_->Database()->Options());
    inna->Connect();
    int id = 0;
    {
        Transaction t(*inna, {TransactionMode::ReadOnly});
        id = static_cast<int>(QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
    }
    RegisterSession(*inna, SessionRow{999, Now(), id, "INNY", "PC2", "DOZODOR", 0});
    const std::string boBz = program_->ProgramParams().ReadAsString("MiesiaceBoBz", std::to_string(miesiac));
    // The ending =1 takes the journal's month exclusively. It is assigned before the form opens,
    // because the form asks for its reservation while opening.
    ASSERT_TRUE(ResourceAssign(*inna, 999, id, {"DZIENNIK." + std::to_string(rok) + "." + boBz + ".PK|||=1"}));
    auto& f = Otworz("P", dziennik);
    DriverOkien d(&f);
    EXPECT_TRUE(f.BlokadaRejestru());
    EXPECT_TRUE(f.TylkoDoOdczytu());
    EXPECT_EQ(f.TekstStatusu(), "Tylko do odczytu");
    EXPECT_FALSE(f.actDokNowy->isEnabled());
    Wybierz(d, "B1");
    // A blocked register still lets a document be looked up and shown; what it takes away is
    // changing it, as the disabled new line confirms.
    EXPECT_EQ(f.BiezacyDokument(), 900001);
    EXPECT_TRUE(f.TylkoDoOdczytu());
    EXPECT_FALSE(f.actPozDokNowa->isEnabled());
    // The form's refused reservation must leave no rows behind. The other workstation's row exists
    // but belongs to another connection and is not counted.
    EXPECT_EQ(Zasoby(), 0);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    UnregisterSession(*inna, id);
}

} // namespace
