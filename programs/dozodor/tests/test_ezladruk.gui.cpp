// The printout of the e-ZLA documents ("Drukuj" on the sick-leave page) on
// the demonstration database (support/EzlaWindowTest.h): which documents the
// scope and the last sending choose, the ZLA form with every caption and the
// certificate's values, each layout's texts, and no report without a
// document.
#include "pZwolnienia.h"
#include "support/EzlaWindowTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test::ezla;

namespace {

// Fixture for the printout tests. The base class supplies the database, the form and the window,
// and the helpers below open the printout and read which documents it chose. Each test first
// changes rows by SQL where it needs to, and then opens the printout.
class DrukZwolnien : public PrzygotowanieEZLA {
protected:
    // Opens the printout through the "Drukuj" action, as a user would, and returns the first
    // TprnZwolnienia found, or null if none appeared. Callers assert the pointer before using it,
    // because the EXPECT inside does not stop the test.
    TprnZwolnienia* OtworzDruk()
    {
        // The action's enabled state is refreshed first, so that the check below does not read a
        // state from before the test's own data changes.
        forma_->UpdateFormState();
        EXPECT_TRUE(forma_->Akcja("actDrukuj")->isEnabled());
        Kliknij("Drukuj");
        // Lets Qt handle pending events, so that a window whose showing was posted to the event
        // loop exists before the search.
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* prn = qobject_cast<TprnZwolnienia*>(w))
                return prn;
        // The printout may also be a child of the main window instead of a top-level widget. The
        // loop returns on its first pass, so it serves as "first child or nothing".
        for (auto* prn : window->findChildren<TprnZwolnienia*>())
            return prn;
        return nullptr;
    }
    // The items of the documents the printout chose.
    static std::vector<std::int64_t> Wybrane(TprnZwolnienia& prn)
    {
        // Walks the printout's own document dataset and leaves it at its end. A caller that needs
        // a particular row afterwards must position it again, as the payer check does with
        // First().
        std::vector<std::int64_t> out;
        TQelClientDataSet& d = prn.FdmZwolnieniaDruk->Dokumenty;
        for (d.First(); !d.Eof(); d.Next())
            out.push_back(d.FieldByName("LP").AsInteger());
        return out;
    }
};

TEST_F(DrukZwolnien, TheScopeAndTheLastSendingChooseTheDocumentsPrinted)
{
    // Judging by the table below, documents 1 and 2 belong to payer 1 and documents 3 and 4 to
    // payer 2, with 2 and 4 in the last sendings.
    const Variant nr = DwaPlatnicyPoDwieWysylki();
    // The second payer has no PUE profile, the first is not notified.
    Exec("UPDATE PLATNICY_ZWOLNIENIA SET PUE = 'N' WHERE NUMER = ? AND LP = 2", {nr});
    Exec("UPDATE PLATNICY_ZWOLNIENIA SET POWIADAMIANIE = 'N' WHERE NUMER = ? AND LP = 1", {nr});
    forma_->Modul()->SynchronizujZUS();
    TQelClientDataSet& pl = forma_->Modul()->Platnicy;
    // Payer 1 has to be the current one: the rows of scope 0 below expect its documents, {2} or
    // {1, 2}.
    ASSERT_TRUE(pl.Locate("LP", {Variant(1)}));
    TQelClientDataSet& z = forma_->Modul()->Zwolnienia;
    // Snapshot of the page's position as "record|number|payer|count". It captures by reference, so
    // calling it again at the end reads the datasets as they are then, and one string comparison
    // shows if printing moved a cursor or changed the row count.
    const auto stan = [&] {
        return std::to_string(z.RecNo()) + "|" + std::to_string(z.FieldByName("NUMER").AsInteger()) + "|" +
               std::to_string(pl.FieldByName("LP").AsInteger()) + "|" + std::to_string(z.RecordCount());
    };
    const std::string przed = stan();
    TprnZwolnienia* prn = OtworzDruk();
    ASSERT_NE(prn, nullptr);
    EXPECT_EQ(prn->windowTitle(), QStringLiteral("Drukowanie zwolnień"));
    // The defaults matter beyond this test: the PDF test exports without touching the scope or the
    // check box, so its count of forms rests on them.
    EXPECT_EQ(prn->Zakres->ItemIndex(), 1);
    EXPECT_TRUE(prn->TylkoOstatniaWysylka->isChecked());
    EXPECT_EQ(prn->Zakres->title(), QStringLiteral("Zakres"));
    EXPECT_EQ(prn->TylkoOstatniaWysylka->text(), QStringLiteral("Tylko ostatnia wysyłka"));
    // The three kinds; the old blank shows no conditions.
    std::vector<std::string> raporty;
    // Each report becomes one string with three flag places: S for standard, Q for SQL, W for the
    // condition tab, and "-" where the flag is off. So "S-W" means standard and conditions without
    // SQL.
    for (const auto& r : prn->Reports())
        raporty.push_back(r->ReportType + "|" + r->Caption + "|" + (r->StandardVisible ? "S" : "-") +
                          (r->SqlVisible ? "Q" : "-") + (r->ConditionTab ? "W" : "-"));
    EXPECT_EQ(raporty, (std::vector<std::string>{"ZWL|Zwolnienie pacjenta|S-W", "UNW|Anulowanie zwolnienia|S-W",
                                                 "STR|Zwolnienie pacjenta - stara wersja|---"}));
    EXPECT_EQ(prn->DefinitionType, "ZWL");
    const TQelParamList& prawa = prn->ActionList()->GetParams();
    // The five parameters are joined with slashes to be compared at once. The slash at the end of
    // the expected text means that the last one, TYPDOTYCZY, is empty.
    EXPECT_EQ(prawa.ReadAsString("USERRIGHTS", "ZAKLADKA") + "/" + prawa.ReadAsString("USERRIGHTS", "PRAWO") + "/" +
                  prawa.ReadAsString("USERRIGHTS", "DOMYSLNIE") + "/" + prawa.ReadAsString("USERRIGHTS", "RODZAJ") +
                  "/" + prawa.ReadAsString("USERRIGHTS", "TYPDOTYCZY"),
              "MEDYCYNA/PRNRECEPTY/SEEK/R/");
    EXPECT_TRUE(prn->GetUserState("SEEK")) << "the doctor prints";
    struct Wiersz {
        int zakres;
        bool ostatnia;
        std::vector<std::int64_t> dokumenty;   // empty: "Brak danych zwolnienia"
    };
    // Scope 0 takes the current payer, 1 all payers, 2 those without a PUE profile (payer 2), 3
    // those not notified (payer 1). The last sending is taken per payer and not over the whole
    // certificate: scope 1 with the box checked gives {2, 4}, not just {4}.
    const Wiersz tabela[] = {
        {0, true, {2}},       {0, false, {1, 2}},       {1, true, {2, 4}}, {1, false, {1, 2, 3, 4}},
        {2, true, {4}},       {2, false, {3, 4}},       {3, true, {2}},    {3, false, {1, 2}},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(std::to_string(w.zakres) + (w.ostatnia ? " last" : " all"));
        prn->Zakres->SetItemIndex(w.zakres);
        prn->TylkoOstatniaWysylka->setChecked(w.ostatnia);
        // The report's begin handler is called directly, so the choice of documents is tested
        // without producing any output.
        prn->qelZwolnienieBegin();
        EXPECT_EQ(Wybrane(*prn), w.dokumenty);
        // Each document with its own payer.
        TQelClientDataSet& d = prn->FdmZwolnieniaDruk->Dokumenty;
        // Moving through the documents must bring the matching payer along. If Platnicy stayed on
        // one row, scope 1 would fail here as soon as the walk reached a document of the other
        // payer.
        for (d.First(); !d.Eof(); d.Next())
            EXPECT_EQ(prn->FdmZwolnieniaDruk->Platnicy.FieldByName("LP").AsInteger(),
                      d.FieldByName("PLATNIK").AsInteger());
        // No annulment documents there.
        try {
            // Reaching the ADD_FAILURE means that the handler did not throw. An exception of
            // another type is not caught here and fails the test by itself.
            prn->qelUniewaznienieBegin();
            ADD_FAILURE() << "annulments found";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak danych zwolnienia");
        }
    }
    // Every payer with a profile: nothing for "Płatnicy bez profilu w PUE".
    Exec("UPDATE PLATNICY_ZWOLNIENIA SET PUE = 'T' WHERE NUMER = ?", {nr});
    // The box is still unchecked from the table's last row, so even the wider choice, with all
    // sendings, must come out empty. The page's module is not synchronized after the update, so
    // the handler has to see the new PUE values without that.
    prn->Zakres->SetItemIndex(2);
    try {
        prn->qelZwolnienieBegin();
        ADD_FAILURE() << "documents found";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak danych zwolnienia");
    }
    // The page's rows did not move.
    EXPECT_EQ(stan(), przed);
}

TEST_F(DrukZwolnien, TheZlaFormPrintsEveryCaptionAndTheCertificatesValues)
{
    // The shell's exit status tells whether the tool is installed. Without it the PDF cannot be
    // read back, so the test is skipped rather than failed.
    if (std::system("pdftotext -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext missing";
    const Variant nr = DwaPlatnicyPoDwieWysylki();
    // Distinct numbers make each printed document recognizable in the extracted text, where the
    // captions are the same on every form.
    Exec("UPDATE DOKUMENTY_ZWOLNIENIA SET SERIADOK = 'ZX', NUMERDOK = '1234567' WHERE NUMER = ? AND LP = 2", {nr});
    Exec("UPDATE DOKUMENTY_ZWOLNIENIA SET SERIADOK = 'ZX', NUMERDOK = '7654321' WHERE NUMER = ? AND LP = 4", {nr});
    Exec("UPDATE ZWOLNIENIA SET KOD1 = 'B', KOD2 = 'D' WHERE NUMER = ?", {nr});
    // The first payer's last sending split in two parts: the second from day + 5 to day + 9.
    Exec("INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, RODZAJ, ODDNIA, DODNIA, SZPITAL, "
         "NRREFPACZ, NRREFORYG, NRREFKOPIA, SERIADOK, NUMERDOK, UTWORZYL, UTWORZONO) VALUES (?, 1, 2, 5, 'D', 'ZLA', "
         "CURRENT_DATE + 5, CURRENT_DATE + 9, 0, '12', '13', '14', 'ZX', '2223334', 1, CURRENT_TIMESTAMP)",
         {nr});
    // The rows were changed by SQL, past the form's datasets, so the certificates are reloaded and
    // then synchronized before the printout opens.
    forma_->Modul()->OdswiezZwolnienia();
    forma_->Modul()->SynchronizujZUS();
    TprnZwolnienia* prn = OtworzDruk();
    ASSERT_NE(prn, nullptr);
    ASSERT_TRUE(prn->SelectReport("ZWL"));
    const std::string pdf = dir_.file("zwolnienie.pdf", "");
    // Drops messages left from the preparation, so that the check after the export sees just the
    // export's own errors.
    interaction->errors.clear();
    prn->ExportPdf(pdf);
    ASSERT_EQ(interaction->errors, std::vector<std::string>{});
    std::string tekst;
    ASSERT_EQ(qel::testing::RunCommand("pdftotext -enc UTF-8 '" + pdf + "' -", &tekst), 0);
    // The font joins "fi" into its ligature.
    for (auto pos = tekst.find("\xEF\xAC\x81"); pos != std::string::npos; pos = tekst.find("\xEF\xAC\x81"))
        tekst.replace(pos, 3, "fi");
    TQelClientDataSet& z = forma_->Modul()->Zwolnienia;
    const std::string pesel = Trim(z.FieldByName("UbPesel").AsString());
    ASSERT_FALSE(pesel.empty());
    // Each entry is searched for as a substring, in no particular order. A note that the form
    // breaks over two lines, such as (6), is given as two entries, because a line break in the
    // text would defeat the search. The dates at the end cover both parts of the split sending:
    // today to day + 4, and day + 5 to day + 9.
    std::vector<std::string> oczekiwane = {
        "ZAKŁAD UBEZPIECZEŃ SPOŁECZNYCH", "ZUS ZLA",
        "Wypełnić tylko pola jasne w wyznaczonych kratkach dużymi drukowanymi literami czarnym lub niebieskim kolorem",
        "Seria", "Nr", "ORYGINAŁ", "POUFNE", "DRUK ŚCISŁEGO ZARACHOWANIA", "ZAŚWIADCZENIE LEKARSKIE",
        "DANE IDENTYFIKACYJNE UBEZPIECZONEGO", "01. PESEL ubezpieczonego", "02. Imię pierwsze ubezpieczonego",
        "03. Nazwisko ubezpieczonego", "04. Ubezpieczony w (1)", "05. NIP / Seria i numer paszportu (2)",
        "06. Data urodzenia ubezpieczonego (dd/mm/rrrr)", "DANE ADRESOWE UBEZPIECZONEGO (3)", "07. Kod pocztowy",
        "08. Miejscowość", "09. Ulica", "10. Numer domu", "11. Numer lokalu", "DANE O NIEZDOLNOŚCI DO PRACY",
        "12. Niezdolność do pracy od (dd/mm/rrrr)", "13. Niezdolność do pracy do (dd/mm/rrrr)",
        "14. Pobyt w szpitalu od (dd/mm/rrrr)", "15. Pobyt w szpitalu do (dd/mm/rrrr)", "16. Wskazania lekarskie (4)",
        "17. Kody (5)", "18. Numer statystyczny choroby", "19. Kod pokrewieństwa osoby pod opieką (6)",
        "20. Data urodzenia osoby pod opieką (dd/mm/rrrr)", "DANE PŁATNIKA", "21. Rodzaj identyfikatora płatnika (7)",
        "22. Identyfikator płatnika (8)", "PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ", "23. Nazwa skrócona",
        "24. Kod pocztowy", "25. Miejscowość", "26. Ulica", "27. Numer domu", "28. Numer lokalu", "DANE LEKARZA",
        "29. Identyfikator lekarza", "30. Imię lekarza", "31. Nazwisko lekarza",
        "32. Data wystawienia dokumentu (dd/mm/rrrr)", "34. Podpis i pieczęć lekarza",
        "(1) ZUS - wpisać 1 / KRUS - 2 / innym w Polsce - 3 / w innym państwie - 4",
        "(2) Wypełnić tylko w przypadku, gdy nie nadano Pesel",
        "(3) Adres pobytu w czasie trwania niezdolności do pracy",
        "(4) Chory powinien leżeć - wpisać 1 / chory może chodzić - 2", "(5) Wpisać odpowiedni kod A, B, C, D, E",
        "(6) Jeśli dziecko - wpisać 1, małżonek, rodzice, ojczym, macocha, teściowie,",
        "dziadkowie, wnuki, rodzeństwo - 2, inne osoby - 3",
        "(7)NIP - wpisać 1, PESEL - 2, seria i numer paszportu - 3",
        "(8) Należy wpisać (bez kresek) NIP lub PESEL lub serię i numer paszportu", "Strona 1/1", "XXX",
        pesel, "1234567", "7654321", "2223334", "5260250274",
        FormatDateTime("dd/mm/yyyy", Today()), FormatDateTime("dd/mm/yyyy", Today() + 4),
        FormatDateTime("dd/mm/yyyy", Today() + 5), FormatDateTime("dd/mm/yyyy", Today() + 9)};
    for (const std::string& t : oczekiwane)
        EXPECT_NE(tekst.find(t), std::string::npos) << t << "\n--- in ---\n" << tekst;
    // One form per document of the payers' last sendings, two for the split one.
    std::size_t formularze = 0;
    // Counts the form's heading, which stands once on each form. The search resumes one byte past
    // the previous hit, so the same heading is not counted twice.
    for (auto pos = tekst.find("ZAŚWIADCZENIE LEKARSKIE"); pos != std::string::npos;
         pos = tekst.find("ZAŚWIADCZENIE LEKARSKIE", pos + 1))
        ++formularze;
    // Documents 2 and 5 for the first payer and 4 for the second. Documents 1 and 3 belong to
    // earlier sendings and stay out.
    EXPECT_EQ(formularze, 3u);
}

// The rest of the line after the caption in pdftotext's layout text; "<brak>"
// without the caption.
std::string ResztaLinii(const std::string& tekst, const std::string& opis)
{
    // The first occurrence of the caption counts. "<brak>" keeps a missing caption apart from a
    // caption with nothing after it, which gives an empty string.
    const auto od = tekst.find(opis);
    if (od == std::string::npos)
        return "<brak>";
    const auto koniec = tekst.find('\n', od);
    // Cuts from the end of the caption to the line's end and trims the padding, so "18. Numer
    // statystyczny choroby      XXX" gives "XXX". The last line may lack a newline; then the rest
    // of the text is taken. Offsets are in bytes on both sides, so Polish letters do not shift the
    // cut.
    return Trim(tekst.substr(od + opis.size(), koniec == std::string::npos ? std::string::npos : koniec - od - opis.size()));
}

TEST_F(DrukZwolnien, EachLayoutPrintsItsTextsAndValues)
{
    if (std::system("pdftotext -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext missing";
    const Variant nr = DwaPlatnicyPoDwieWysylki();
    const std::string dzis = FormatDateTime("dd/mm/yyyy", Today());
    // One export per row. The text in zmiana is pasted into an UPDATE as its SET part, so it must
    // be a valid SQL assignment. Entries of teksty may stand anywhere in the output, while those
    // of linie must match the whole rest of the caption's line.
    struct Wiersz {
        const char* kod;
        const char* zmiana;   // of the certificate
        std::vector<std::string> teksty;
        std::vector<std::pair<std::string, std::string>> linie;   // caption, the rest of its line
    };
    // The first two rows are a pair: KREWNY '0' must leave field 19 blank, while '2' must be
    // printed as it is. The updates are not undone between rows, so a later row runs on top of the
    // earlier changes; the STR row, for example, still has KREWNY '2'.
    const std::vector<Wiersz> tabela = {
        {"ZWL", "KREWNY = '0'", {"XXX"},
         {{"19. Kod pokrewieństwa osoby pod opieką (6)", ""}, {"18. Numer statystyczny choroby", "XXX"}}},
        {"ZWL", "KREWNY = '2'", {}, {{"19. Kod pokrewieństwa osoby pod opieką (6)", "2"}}},
        {"UNW", "PRZYCZYNAANULOWANIA = 'Błędna data'",
         {"ZAKŁAD UBEZPIECZEŃ SPOŁECZNYCH", "ZUS AZLA", "Seria i numer ZUS ZLA :", "ANULOWANIE ZAŚWIADCZENIA LEKARSKIEGO",
          "DANE LEKARZA", "1. Identyfikator lekarza", "2. Imię lekarza", "3. Nazwisko lekarza",
          "Oświadczam, że w dniu :", dzis, "anulowane zostało zaświadczenie lekarskie", "Podpis i pieczęć lekarza",
          "Uzasadnienie anulowania", "Błędna data", "Strona 1/1", "1234567"},
         {}},
        {"STR", "CHOROBA = 'J06'", {"J06", dzis}, {}},
    };
    // The second payer's last document is an annulment of the first's.
    Exec("UPDATE DOKUMENTY_ZWOLNIENIA SET RODZAJ = 'AZLA', SERIADOK = 'ZX', NUMERDOK = '1234567' "
         "WHERE NUMER = ? AND LP = 4",
         {nr});
    // Numbers the output files, so each row reads its own PDF and not one left by the row before.
    int i = 0;
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(std::string(w.kod) + " " + w.zmiana);
        Exec(std::string("UPDATE ZWOLNIENIA SET ") + w.zmiana + " WHERE NUMER = ?", {nr});
        // The row's change must reach the datasets before the printout is opened, hence the reload
        // and synchronization in every pass.
        forma_->Modul()->OdswiezZwolnienia();
        forma_->Modul()->SynchronizujZUS();
        TprnZwolnienia* prn = OtworzDruk();
        ASSERT_NE(prn, nullptr);
        ASSERT_TRUE(prn->SelectReport(w.kod));
        const std::string pdf = dir_.file("wydruk" + std::to_string(++i) + ".pdf", "");
        interaction->errors.clear();
        prn->ExportPdf(pdf);
        ASSERT_EQ(interaction->errors, std::vector<std::string>{});
        std::string tekst;
        // The -layout option keeps a caption and its value on one text line, which ResztaLinii
        // depends on.
        ASSERT_EQ(qel::testing::RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -", &tekst), 0);
        for (auto pos = tekst.find("\xEF\xAC\x81"); pos != std::string::npos; pos = tekst.find("\xEF\xAC\x81"))
            tekst.replace(pos, 3, "fi");
        for (const std::string& t : w.teksty)
            EXPECT_NE(tekst.find(t), std::string::npos) << t << "\n--- in ---\n" << tekst;
        for (const auto& [opis, reszta] : w.linie)
            EXPECT_EQ(ResztaLinii(tekst, opis), reszta) << tekst;
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (std::string(w.kod) == "ZWL") {
            EXPECT_EQ(tekst.find("J06"), std::string::npos) << "the disease code is never on the ZLA form";
        }
    }
}

// The demonstration documents include no annulment, so the UNW report has nothing to print. The
// test follows that case through the whole export, where the first test calls just the begin
// handler.
TEST_F(DrukZwolnien, WithoutADocumentInTheScopeNoReportRuns)
{
    DwaPlatnicyPoDwieWysylki();
    TprnZwolnienia* prn = OtworzDruk();
    ASSERT_NE(prn, nullptr);
    ASSERT_TRUE(prn->SelectReport("UNW"));
    const std::string pdf = dir_.file("brak.pdf", "");
    // Clears the path first, so that a file found there afterwards could come only from the
    // export. Removing a path that does not exist is not an error.
    std::filesystem::remove(pdf);
    interaction->errors.clear();
    // The export runs through RunHandler because it is expected to fail, and the message is then
    // looked for among the collected errors.
    RunHandler([&] { prn->ExportPdf(pdf); });
    // Compares the whole list, so a second message or a repeated one would fail as well as a
    // missing one.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych zwolnienia"});
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace
