// "Zestawienia sprzedaży i zakupów" on a database made by the updater's
// scripts: the document list and the sums over the chosen levels rendered
// to PDF, the level checks, a fixed register missing from the years, the
// receipts choice shown for invoices only, and a document clicked in the
// preview handed to the caller.
#include "prnSprzedazZakupy.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Runs pdftotext on the exported file and returns what it prints, so a test can compare a report
// as text. If the tool cannot be started or runs too long, the returned message goes into the
// comparison instead and shows up in the failed expectation.
std::string PdfTekst(const std::string& plik)
{
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the columns of one table
    // row on one line. Wiersze depends on that to rebuild a row.
    p.start("pdftotext", {"-layout", QString::fromStdString(plik), "-"});
    // The limit is in milliseconds, so one minute. waitForFinished is also false when the process
    // never started.
    if (!p.waitForFinished(60000))
        return "(pdftotext did not finish)";
    // Read as UTF-8 so that the Polish letters match the literals in this file.
    return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

// Gives each test the same small register for March 2026: invoice 10 for firm 1 (100 + 50 = 150),
// invoice 11 for patient 3 (20) and purchase 20 from firm 1 (7). The expected sums in the tests
// are worked out from these, so a change here moves them: the sales total, for example, is 150 +
// 20 = 170.
class Zestawienia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Set after the base SetUp, which has to provide system_ first; TearDown sets it back to
        // null.
        SetDmSystem(system_.get());
        dir_ = fs::path(test::PrivateTempDir()) / "zestawienia_wydruki";
        fs::create_directories(dir_);
        ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        // The handler installed before is kept so that TearDown can put it back for whatever runs
        // next.
        previous_ = SetUserInteraction(ui_);
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (1, 'Apteka Pod Lipą')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (3, 'Nowak', 'Anna', '80010100001')");
        // One sales definition (F) and one purchase definition (Z), both for 2026. Documents 10
        // and 11 use the first and document 20 the second, which lets the tests tell sales from
        // purchases.
        for (const char* d : {"(1, 2026, 'F', 'FV', 'Faktury sprzedaży')", "(2, 2026, 'Z', 'FZ', 'Zakupy')"})
            Exec(std::string("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES ") + d);
        // The header must be inserted before its lines, because Linia adds each amount to a header
        // row that already exists.
        Dokument(10, 1, "F", "1", "FIRMA = 1");
        Linia(10, 1, "Wizyta lekarska", 100);
        Linia(10, 2, "Badanie EKG", 50);
        Dokument(11, 1, "F", "2", "PACJENT = 3");
        Linia(11, 1, "Konsultacja", 20);
        Dokument(20, 2, "Z", "1", "FIRMA = 1");
        Linia(20, 1, "Leki", 7);
        finanse_ = std::make_unique<TobjFinanse>(*system_);
    }
    // Undoes SetUp from the window downwards. The form goes first because it was opened with
    // *finanse_ and with a callback that captures this fixture; then finanse_, which was built on
    // the system, and last the global settings.
    void TearDown() override
    {
        ReleaseForm(OknoZestawienSprzedazy());
        finanse_.reset();
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
        std::error_code ec;
        // The error_code overload keeps a file that cannot be deleted from throwing out of
        // TearDown.
        fs::remove_all(dir_, ec);
    }
    // Inserts a March 2026 header with zero sums, which Linia then raises. The number is padded
    // with blanks on the left to 15 characters, so "1" is stored as 14 blanks and "1"; numer must
    // not be longer than 15, as the unsigned subtraction would wrap. TYP_DOKUM is 'FV' whatever
    // the type, which is why even general register documents print as 1/R/FV/3/2026.
    void Dokument(int klucz, int definicja, const char* typ, const std::string& numer, const std::string& podmiot)
    {
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, NETTO, VAT, RAZEM, VATTYP) "
             "VALUES (?, ?, 2026, 3, 2026, 3, ?, 'FV', ?, '2026-03-10', '2026-03-10', '2026-03-10', "
             "'2026-03-10', '2026-03-24', 0, 0, 0, 'P')",
             {Variant(klucz), Variant(definicja), Variant(typ), Variant(std::string(15 - numer.size(), ' ') + numer)});
        // podmiot is a piece of SQL such as "FIRMA = 1" or "PACJENT = 3", put into the text
        // because a column name cannot be bound as a parameter.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET " + podmiot + " WHERE KLUCZ = ?", {Variant(klucz)});
    }
    // Adds a line of one piece, without VAT, so price, net and gross are all equal to netto. The
    // header is raised by the same amount: document 10 goes from 0 to 100 and then to 150.
    void Linia(int dokument, int lp, const char* opis, double netto)
    {
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, OPIS, ILOSC, JM, CENA, NETTO, VAT, "
             "BRUTTO) VALUES (?, ?, 2026, 3, ?, 1, 'szt', ?, ?, 0, ?)",
             {Variant(dokument), Variant(lp), Variant(opis), Variant(netto), Variant(netto), Variant(netto)});
        // Keeps the header in step with its lines. A test that wants them to differ overwrites the
        // header after calling Linia.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET NETTO = NETTO + ?, RAZEM = RAZEM + ? WHERE KLUCZ = ?",
             {Variant(netto), Variant(netto), Variant(dokument)});
    }
    // Opens the window the way a caller does and narrows it to March 2026, the month of the
    // fixture's documents. A non-zero rejestr opens it with that register fixed. The documents
    // picked in the window are collected in wybrane_, so the window must not outlive the fixture.
    TprnSprzedazZakupy& Otworz(std::int64_t rejestr = 0)
    {
        DrukujZestawieniaSprzedazy(nullptr, *finanse_, rejestr, false,
                                   [this](const ZnacznikDokumentu& z) { wybrane_.push_back(z); });
        auto* prn = qobject_cast<TprnSprzedazZakupy*>(OknoZestawienSprzedazy().data());
        EXPECT_NE(prn, nullptr);
        prn->edDataPocz->SetDate(EncodeDate(2026, 3, 1));
        prn->edDataKon->SetDate(EncodeDate(2026, 3, 31));
        return *prn;
    }
    // Selects the report, exports it to a file named after its code and returns the text. A qel
    // Error becomes "Błąd: " and its message, which lets a test compare a refused report with the
    // same EXPECT_EQ as a printed one. Exporting the same code again writes to the same path.
    std::string Pdf(TprnSprzedazZakupy& prn, const std::string& typ)
    {
        EXPECT_TRUE(prn.SelectReport(typ)) << typ;
        const std::string plik = (dir_ / (typ + ".pdf")).string();
        try {
            prn.ExportPdf(plik);
        } catch (const Error& e) {
            return std::string("Błąd: ") + e.what();
        }
        return PdfTekst(plik);
    }

    // The printout's rows with their blanks squeezed, the page number left out.
    std::vector<std::string> Wiersze(TprnSprzedazZakupy& prn, const std::string& typ)
    {
        std::vector<std::string> r;
        std::istringstream we(Pdf(prn, typ));
        for (std::string w; std::getline(we, w);) {
            std::string z;
            std::istringstream ws(w);
            // Reading word by word drops every run of white space, including the form feed
            // pdftotext puts at a page end, so the comparison does not depend on column widths. A
            // line of blanks leaves z empty and is skipped below.
            for (std::string s; ws >> s;)
                z += (z.empty() ? "" : " ") + s;
            // Any row holding "Strona" is dropped, so that word must not appear in test data whose
            // rows are to be compared.
            if (!z.empty() && z.find("Strona") == std::string::npos)
                r.push_back(z);
        }
        return r;
    }
    // Chooses the row of the look-up opened by the field's "Wybierz".
    QString ZLookUpu(qeltest::DriverOkien& d, const QString& pole, const QString& kolumna, const QString& wiersz,
                     const QString& szukaj = {})
    {
        QString tytul;
        // The handler is set up before the click at the end, since it has to work inside the modal
        // window which that click opens. It fills tytul by reference, and the caller checks the
        // title to see that the right look-up came up.
        qeltest::WhenModal([&](QWidget* look) {
            qeltest::DriverOkien s(look);
            tytul = look->windowTitle();
            // With szukaj given, the text is typed into the search field and confirmed before a
            // row is picked, as for the patient ("Now" finds "Nowak Anna"). The firm and the unit
            // are picked straight from the list.
            if (!szukaj.isEmpty()) {
                EXPECT_TRUE(s.Type(kolumna + " (+ ulica)", szukaj));
                EXPECT_TRUE(s.Key(Qt::Key_Return));
            }
            EXPECT_TRUE(s.ClickCell(kolumna, wiersz, true)) << s.Captions().join("; ").toStdString();
            // A look-up still open after the click is closed here, so that a row not found ends in
            // a failed expectation and not in a modal window left waiting.
            if (look->isVisible())
                look->close();
        });
        EXPECT_TRUE(d.ClickBeside(pole, "Wybierz"));
        return tytul;
    }

    fs::path dir_;
    std::shared_ptr<ScriptedInteraction> ui_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TobjFinanse> finanse_;
    // Filled by the callback given in Otworz, in the order the documents are handed over.
    std::vector<ZnacznikDokumentu> wybrane_;
};

// A plain substring search: "50,00" is also found inside "150,00". A match therefore shows that
// the text occurs somewhere, not that it is a whole amount; Wiersze is the stricter check.
bool Zawiera(const std::string& t, const std::string& co)
{
    return t.find(co) != std::string::npos;
}

} // namespace

TEST_F(Zestawienia, TheDocumentListOfTheSalesInvoices)
{
    TprnSprzedazZakupy& prn = Otworz();
    const std::string t = Pdf(prn, "WDK");
    // "1/F/FV/3/2026" is made of the document's number without its padding, the type, TYP_DOKUM,
    // the month and the year. 150,00 is the sum of document 10 and 170,00 the total with document
    // 11.
    for (const char* co : {"Wykaz dokumentów", "01.03.2026 - 31.03.2026", "Faktury", "1. 1/F/FV/3/2026",
                           "2. 2/F/FV/3/2026", "Wizyta lekarska", "Badanie EKG", "Konsultacja", "150,00", "170,00"})
        EXPECT_TRUE(Zawiera(t, co)) << co << "\n" << t;
    EXPECT_FALSE(Zawiera(t, "Leki")) << "purchases are not sales";
}

TEST_F(Zestawienia, AGeneralRegisterDocumentPrintsItsHeaderAndItsHeaderSums)
{
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (3, 2026, 'R', 'RO', 'Rejestr ogólny')");
    Dokument(30, 3, "R", "1", "FIRMA = 1");
    Linia(30, 1, "Pozycja rejestru", 40);
    // Overwrites the 40 that Linia added, so the header and its line disagree and the printout
    // shows which of them is used.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET NETTO = 500, VAT = 115, RAZEM = 615 WHERE KLUCZ = 30");
    // This document has no lines at all and is still expected with its header sums.
    Dokument(31, 3, "R", "2", "PACJENT = 3");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET NETTO = 100, VAT = 0, RAZEM = 100 WHERE KLUCZ = 31");
    TprnSprzedazZakupy& prn = Otworz();
    qeltest::DriverOkien d(&prn);
    ASSERT_TRUE(d.Click("Rejestry ogólne"));
    // Renders anew at each call, so the same lambda serves both choices of the document kind.
    const auto wiersze = [&] { return Wiersze(prn, "WDK"); };
    // The lines of a general register document are not printed; each
    // document sums its header, and the total the documents.
    const std::vector<std::string> oczekiwane = {
        "Wykaz dokumentów",
        "01.03.2026 - 31.03.2026",
        "Rejestry ogólne",
        "1. 1/R/FV/3/2026 10-03-2026 Apteka Pod Lipą 500,00 115,00 615,00",
        "500,00 115,00 615,00",
        "2. 2/R/FV/3/2026 10-03-2026 Nowak Anna 100,00 0,00 100,00",
        "100,00 0,00 100,00",
        "Razem : 600,00 115,00 715,00",
    };
    EXPECT_EQ(wiersze(), oczekiwane);
    // Invoices still print their lines and sum them.
    ASSERT_TRUE(d.Click("Faktury"));
    const std::vector<std::string> faktury = {
        "Wykaz dokumentów",
        "01.03.2026 - 31.03.2026",
        "Faktury",
        "1. 1/F/FV/3/2026 10-03-2026 Apteka Pod Lipą 150,00 0,00 150,00",
        "1 Wizyta lekarska 1,00 szt 100,00 100,00 0,00 100,00",
        "2 Badanie EKG 1,00 szt 50,00 50,00 0,00 50,00",
        "150,00 0,00 150,00",
        "2. 2/F/FV/3/2026 10-03-2026 Nowak Anna 20,00 0,00 20,00",
        "1 Konsultacja 1,00 szt 20,00 20,00 0,00 20,00",
        "20,00 0,00 20,00",
        "Razem : 170,00 0,00 170,00",
    };
    EXPECT_EQ(wiersze(), faktury);
}

TEST_F(Zestawienia, TheSearchFieldsNarrowTheListAndNameTheRange)
{
    // Supplies the date format and the names of the payment types. It is set up before the window
    // is opened, and the names written here are those chosen under "Płatność" later.
    TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    program.ProgramFormats().WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    program.ProgramParams().WriteAsString("TypyPlatnosci", "P", "Przelew");
    program.ProgramParams().WriteAsString("TypyPlatnosci", "G", "Gotówka");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (2, 'Hurtownia Medyczna')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, IDENT, NAZWA) VALUES (5, 'POR', 'Poradnia ogólna')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYP) VALUES (10, 'Cennik usług', 'O')");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, CENA) VALUES "
         "(100, 10, 'Opatrunek', 'P', 'I', 30)");
    // Document 12 sums to 30 + 60 = 90, but only its first line is tied to the price list item
    // below. A filter on the item thus has one line to keep and one to leave out.
    Dokument(12, 1, "F", "3", "FIRMA = 2");
    Linia(12, 1, "Opatrunek", 30);
    Linia(12, 2, "Porada", 60);
    Exec("UPDATE SPECYFIKACJAFAKTURY SET CENNIK = 10, POZYCJACENNIKA = 100 WHERE DOKUMENT = 12 AND LP = 1");
    Exec("UPDATE SPECYFIKACJAFAKTURY SET ZAKLAD = 5 WHERE DOKUMENT = 10 AND LP = 2");
    // The payment type is kept as a key in the DANE text, not in a column of its own. Only
    // document 11 gets G, so "Gotówka" must find just that one.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET DANE = ? WHERE KLUCZ = 11", {Variant("[Ogolne]\r\nTypPlatnosci=G\r\n")});
    TprnSprzedazZakupy& prn = Otworz();
    qeltest::DriverOkien d(&prn);
    const std::vector<std::string> naglowek = {"Wykaz dokumentów", "01.03.2026 - 31.03.2026"};
    // Puts the title and the period in front of the rows a check is about. The first of those rows
    // names the document kind followed by the chosen filters.
    auto oczekiwane = [&](std::vector<std::string> reszta) {
        std::vector<std::string> w = naglowek;
        w.insert(w.end(), reszta.begin(), reszta.end());
        return w;
    };

    // A firm; then a patient, which clears the firm.
    EXPECT_EQ(ZLookUpu(d, "Firma", "Nazwa firmy", "Hurtownia Medyczna"), "Wybór firmy");
    EXPECT_EQ(d.Text("Firma"), "Hurtownia Medyczna");
    EXPECT_EQ(Wiersze(prn, "WDK"), oczekiwane({"Faktury, Hurtownia Medyczna",
                                               "1. 3/F/FV/3/2026 10-03-2026 Hurtownia Medyczna 90,00 0,00 90,00",
                                               "1 Opatrunek 1,00 szt 30,00 30,00 0,00 30,00",
                                               "2 Porada 1,00 szt 60,00 60,00 0,00 60,00", "90,00 0,00 90,00",
                                               "Razem : 90,00 0,00 90,00"}));
    EXPECT_EQ(ZLookUpu(d, "Osoba fizyczna", "Nazwisko i imię", "Nowak Anna", "Now"), "Wybór osoby");
    EXPECT_EQ(d.Text("Firma"), "");
    EXPECT_EQ(Wiersze(prn, "WDK"), oczekiwane({"Faktury, Nowak Anna",
                                               "1. 2/F/FV/3/2026 10-03-2026 Nowak Anna 20,00 0,00 20,00",
                                               "1 Konsultacja 1,00 szt 20,00 20,00 0,00 20,00", "20,00 0,00 20,00",
                                               "Razem : 20,00 0,00 20,00"}));
    // The patient has to be cleared before the payment type is tested: the one cash document is
    // also Nowak Anna's, so with the patient still set the next list would look right without the
    // payment filter doing anything.
    ASSERT_TRUE(d.ClickBeside("Osoba fizyczna", "Wyczyść"));
    EXPECT_EQ(d.Text("Osoba fizyczna"), "");

    // The payment type.
    ASSERT_TRUE(d.Choose("Płatność", "Gotówka"));
    EXPECT_EQ(Wiersze(prn, "WDK"), oczekiwane({"Faktury, Gotówka",
                                               "1. 2/F/FV/3/2026 10-03-2026 Nowak Anna 20,00 0,00 20,00",
                                               "1 Konsultacja 1,00 szt 20,00 20,00 0,00 20,00", "20,00 0,00 20,00",
                                               "Razem : 20,00 0,00 20,00"}));
    // The empty choice removes the filter. Document 10, expected next, has no payment type and
    // would otherwise be left out.
    ASSERT_TRUE(d.Choose("Płatność", ""));

    // The unit of a line.
    EXPECT_EQ(ZLookUpu(d, "Jednostka", "Nazwa jednostki organizacyjnej", "Poradnia ogólna"), "Wybór jednostki organizacyjnej");
    EXPECT_EQ(Wiersze(prn, "WDK"), oczekiwane({"Faktury, Poradnia ogólna",
                                               "1. 1/F/FV/3/2026 10-03-2026 Apteka Pod Lipą 150,00 0,00 150,00",
                                               "2 Badanie EKG 1,00 szt 50,00 50,00 0,00 50,00", "50,00 0,00 50,00",
                                               "Razem : 50,00 0,00 50,00"}));
    ASSERT_TRUE(d.ClickBeside("Jednostka", "Wyczyść"));

    // The price list and its item.
    ASSERT_TRUE(d.Choose("Cennik", "Cennik usług"));
    ASSERT_TRUE(d.Choose("Pozycja cennika", "Opatrunek"));
    // The same rule for the price item: the header row shows 90,00, but the sum and the total are
    // 30,00, from the single matching line.
    EXPECT_EQ(Wiersze(prn, "WDK"), oczekiwane({"Faktury, Cennik usług, Opatrunek",
                                               "1. 3/F/FV/3/2026 10-03-2026 Hurtownia Medyczna 90,00 0,00 90,00",
                                               "1 Opatrunek 1,00 szt 30,00 30,00 0,00 30,00", "30,00 0,00 30,00",
                                               "Razem : 30,00 0,00 30,00"}));
    // General registers have no price lists.
    ASSERT_TRUE(d.Click("Rejestry ogólne"));
    EXPECT_FALSE(prn.cbCenniki->isVisible());
    EXPECT_FALSE(prn.cbPozycjaCennika->isVisible());
    ASSERT_TRUE(d.Click("Faktury"));
    EXPECT_TRUE(prn.cbCenniki->isVisible());
}

TEST_F(Zestawienia, TheSumsOverTheChosenLevelsAndTheirChecks)
{
    TprnSprzedazZakupy& prn = Otworz();
    qeltest::DriverOkien d(&prn);
    ASSERT_TRUE(d.Choose("Nagłówek główny", "Rok i miesiąc"));
    ASSERT_TRUE(d.Choose("Dane podstawowe", "Osoba fizyczna"));
    std::string t = Pdf(prn, "SDK");
    // Document 11 belongs to the patient and gives 20,00. Document 10 has a firm and no patient,
    // yet its 150,00 must not be lost from the 170,00.
    for (const char* co : {"Podsumowanie dokumentów", "Rok i miesiąc : Miesiąc rejestracji : 2026 03",
                           "Nowak Anna (Pesel 80010100001)", "...", "150,00", "20,00", "170,00"})
        EXPECT_TRUE(Zawiera(t, co)) << co << "\n" << t;
    // Now both levels are "Osoba fizyczna", which the report refuses with an error in place of a
    // printout.
    ASSERT_TRUE(d.Choose("Nagłówek główny", "Osoba fizyczna"));
    EXPECT_EQ(Pdf(prn, "SDK"), "Błąd: Opisy poziomów sumowania nie mogą się powtarzać");
    // Only the basic data is emptied here; the main header stays set, so the error is about the
    // missing basic level and no longer about the repetition.
    ASSERT_TRUE(d.Choose("Dane podstawowe", ""));
    EXPECT_EQ(Pdf(prn, "SDK"), "Błąd: Brak opisu danych podstawowych");
    // The main header may be empty as long as the basic data is chosen, so this combination prints
    // again.
    ASSERT_TRUE(d.Choose("Nagłówek główny", ""));
    ASSERT_TRUE(d.Choose("Dane podstawowe", "Firmy"));
    ASSERT_TRUE(d.Click("Zakupy"));
    EXPECT_FALSE(prn.rgParagony->isVisible()) << "receipts are chosen for invoices only";
    t = Pdf(prn, "SDK");
    EXPECT_TRUE(Zawiera(t, "Apteka Pod Lipą")) << t;
    EXPECT_TRUE(Zawiera(t, "7,00")) << t;
    // Firm 1 is on both invoice 10 and purchase 20, so its name alone proves little. The missing
    // 150,00 shows that the sale was left out.
    EXPECT_FALSE(Zawiera(t, "150,00")) << t;
}

TEST_F(Zestawienia, AFixedRegisterMissingFromTheYearsIsListedAsUnknown)
{
    // No definition has the key 77. The window is still expected to open, with the unknown
    // register added after the known sales register, ticked, and with the choice locked.
    TprnSprzedazZakupy& prn = Otworz(77);
    // Must be an ASSERT: item(1) would be null in a shorter list and the next lines would read
    // through it.
    ASSERT_EQ(prn.clRejestry->count(), 2);
    EXPECT_EQ(prn.clRejestry->item(0)->text().toStdString(), "Faktury sprzedaży");
    EXPECT_EQ(prn.clRejestry->item(1)->text().toStdString(), "???");
    EXPECT_TRUE(prn.clRejestry->Checked(1));
    EXPECT_FALSE(prn.clRejestry->isEnabled());
    EXPECT_FALSE(prn.rgRodzaj->isEnabled());
}

TEST_F(Zestawienia, ADocumentClickedInThePreviewGoesToTheCaller)
{
    TprnSprzedazZakupy& prn = Otworz();
    // The handler is called directly with the text a clicked row carries: document, definition,
    // type, year and month, separated by semicolons. A zero document and a text without these
    // fields must not reach the callback, so one entry is expected from three calls.
    prn.KliknietoDokument("10;1;F;2026;3");
    prn.KliknietoDokument("0;1;F;2026;3");
    prn.KliknietoDokument("tekst");
    ASSERT_EQ(wybrane_.size(), 1u);
    EXPECT_EQ(wybrane_[0].Dokument, 10);
    EXPECT_EQ(wybrane_[0].Definicja, 1);
    EXPECT_EQ(wybrane_[0].Typ, "F");
    EXPECT_EQ(wybrane_[0].Rok, 2026);
    EXPECT_EQ(wybrane_[0].Miesiac, 3);
}

TEST_F(Zestawienia, ThePreviewOfTheSumsIsPictured)
{
    TprnSprzedazZakupy& prn = Otworz();
    // A fixed size keeps the picture independent of the window's default size.
    prn.resize(1366, 768);
    qeltest::DriverOkien d(&prn);
    ASSERT_TRUE(d.Choose("Nagłówek główny", "Rejestr dokumentów"));
    // The report is selected before "Podgląd" is clicked, as the preview is made for the current
    // one; Prepared() is then read for its page count.
    ASSERT_TRUE(prn.SelectReport("SDK"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(prn.Prepared().PageCount(), 1);
    EXPECT_TRUE(qeltest::SaveScreenshot(&prn, "prnSprzedazZakupy-SDK.png"));
}

TEST_F(Zestawienia, ThePerformedProductsListedAndSummed)
{
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYPCENY) VALUES (10, 'Cennik usług', 'B')");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, CENA) VALUES "
         "(100, 10, 'Badanie USG', 'P', 'I', 80)");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, CENA) VALUES "
         "(101, 10, 'Pobyt dzienny', 'P', 'I', 300)");
    // Two USG examinations and one stay fall in March. The fourth row, dated 7 April, is there to
    // be cut off by the date range.
    for (const char* w : {"(1, 3, 'W', 100, '2026-03-05')", "(2, 3, 'W', 100, '2026-03-06')",
                          "(3, 3, 'W', 101, '2026-03-07')", "(4, 3, 'W', 101, '2026-04-07')"})
        Exec(std::string("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, ETAP, CENASPRZEDAZY, DATA) VALUES ") + w);
    TprnSprzedazZakupy& prn = Otworz();
    // The products have their own pair of date fields; those set in Otworz belong to the
    // documents.
    prn.edPMDataPocz->SetDate(EncodeDate(2026, 3, 1));
    prn.edPMDataKon->SetDate(EncodeDate(2026, 3, 31));
    std::string t = Pdf(prn, "PRM");
    for (const char* co : {"Wykaz wykonanych procedur i pobytów medycznych", "05-03-2026", "06-03-2026",
                           "07-03-2026", "Badanie USG", "Pobyt dzienny"})
        EXPECT_TRUE(Zawiera(t, co)) << co << "\n" << t;
    EXPECT_FALSE(Zawiera(t, "07-04-2026")) << t;
    qeltest::DriverOkien d(&prn);
    t = Pdf(prn, "SPM");
    EXPECT_TRUE(Zawiera(t, "Podsumowanie wykonanych procedur i pobytów medycznych")) << t;
    EXPECT_TRUE(Zawiera(t, "Badanie USG")) << t;
    EXPECT_TRUE(Zawiera(t, "Pobyt dzienny")) << t;
    // Rows 1 and 2 give 2,00 for the USG, and the stay of 7 March brings the total to 3,00. With
    // the April row counted it would be 4,00.
    EXPECT_TRUE(Zawiera(t, "2,00")) << "two USG examinations\n" << t;
    EXPECT_TRUE(Zawiera(t, "3,00")) << "three products in all\n" << t;
    // The basic data was not touched in this test and already is the product description, so
    // choosing it for the main header as well is enough to repeat a level.
    ASSERT_TRUE(d.Choose("Nagłówek główny", "Opis produktu medycznego"));
    EXPECT_EQ(Pdf(prn, "SPM"), "Błąd: Opisy poziomów sumowania nie mogą się powtarzać");
}

TEST_F(Zestawienia, TheProductsNarrowedByFirmAndPriceItem)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (2, 'Hurtownia Medyczna')");
    Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, NAZWA, TYP, TYPCENY) VALUES (10, 'Cennik usług', 'D', 'B')");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, CENA) VALUES "
         "(100, 10, 'Badanie USG', 'P', 'I', 80)");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, NAZWA, RODZAJ, ROZLICZENIE, CENA) VALUES "
         "(101, 10, 'Pobyt dzienny', 'P', 'I', 300)");
    // The last value is the firm: 1 for the first and third rows, 2 for the second. Each filter
    // below should therefore leave exactly one row.
    for (const char* w : {"(1, 3, 'W', 100, '2026-03-05', 1)", "(2, 3, 'W', 100, '2026-03-06', 2)",
                          "(3, 3, 'W', 101, '2026-03-07', 1)"})
        Exec(std::string("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, ETAP, CENASPRZEDAZY, DATA, FIRMA) VALUES ") + w);
    TprnSprzedazZakupy& prn = Otworz();
    prn.edPMDataPocz->SetDate(EncodeDate(2026, 3, 1));
    prn.edPMDataKon->SetDate(EncodeDate(2026, 3, 31));
    // Selected before any field is used, so that "Firma" and "Cennik" are set while the products
    // report is the current one.
    ASSERT_TRUE(prn.SelectReport("PRM"));
    qeltest::DriverOkien d(&prn);
    // The products' firm, then the price item instead.
    EXPECT_EQ(ZLookUpu(d, "Firma", "Nazwa firmy", "Hurtownia Medyczna"), "Wybór firmy");
    const std::string tytul = "Wykaz wykonanych procedur i pobytów medycznych", okres = "01.03.2026 - 31.03.2026";
    // The performed products are inserted without an amount, and 0,00 is expected even though the
    // price item has a price of 80.
    EXPECT_EQ(Wiersze(prn, "PRM"), (std::vector<std::string>{tytul, okres, "Hurtownia Medyczna",
                                                             "06-03-2026 Badanie USG 0,00", "Razem : 0,00"}));
    // The stay belongs to firm 1, so with firm 2 still chosen the price item check below would
    // find nothing.
    ASSERT_TRUE(d.ClickBeside("Firma", "Wyczyść"));
    ASSERT_TRUE(d.Choose("Cennik", "Cennik usług"));
    ASSERT_TRUE(d.Choose("Pozycja cennika", "Pobyt dzienny"));
    EXPECT_EQ(Wiersze(prn, "PRM"), (std::vector<std::string>{tytul, okres, "Cennik usług, Pobyt dzienny",
                                                             "07-03-2026 Pobyt dzienny 0,00", "Razem : 0,00"}));
}
