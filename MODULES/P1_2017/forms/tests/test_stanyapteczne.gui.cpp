// The pharmacy stock printout over the demonstration's office: opened from
// "Produkty farmakologiczne" with the product's two reports, its rights by
// the unit's group, and its four layouts printed to PDF and read back with
// pdftotext line by line.
#include "fProduktyFarmakologiczne.h"
#include "prnStanyMagazynoweApteczne.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelClientDataSet.h"
#include "QelReportEngine.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelReportDatabase.h"
#include "QelText.h"
#include "UkladyStanowAptecznych.h"
#include "dFirmy.h"
#include "dStanyMagazynowe.h"
#include "oMagazynu.h"
#include "support/HostMagazynu.h"
#include "support/QtTestApp.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Runs pdftotext on the file and returns its non-empty lines from top to bottom. An empty list
// comes back when the process fails to start or has not ended within 20 seconds, so the tests that
// print ask HavePdfToText first; otherwise an absent tool would look like a blank printout.
std::vector<std::string> PdfLines(const QString& pdf)
{
    QProcess p;
    // The "-layout" switch keeps cells that stand side by side on one output line, which the
    // expected rows rely on; the last "-" sends the text to standard output instead of a file.
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(20000))
        return {};
    std::vector<std::string> out;
    for (QString l : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        // The padding that "-layout" puts between columns shrinks to single spaces, and the form
        // feed that ends a page goes with it. The expected lines therefore hold one space between
        // cells, and an empty cell leaves no trace in them.
        l = l.simplified();
        if (!l.isEmpty())
            out.push_back(l.toStdString());
    }
    return out;
}

// The shell returns 0 when the program was found and ended normally; both its output streams are
// discarded to keep the test log readable.
bool HavePdfToText() { return std::system("pdftotext -v > /dev/null 2>&1") == 0; }

// Two reports are compared as one text rather than as vectors, because GoogleTest shows a
// line-by-line difference for strings of several lines. Each line gets its own newline, the last
// one too.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// Fixture for the tests that need the database and real forms. It offers two ways to a printout:
// ZFormularza goes through the products form, Bezposrednio builds the printout itself. Okres then
// sets the dates and Wydruk turns a chosen report into lines.
class StanyApteczne : public qel::test::HostMagazynu {
protected:
    void SetUp() override
    {
        qel::test::HostMagazynu::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so its result is tested
        // here before program_ is used.
        if (HasFatalFailure())
            return;
        // The products form is opened by its class name in ZFormularza, so the name has to be
        // registered with a factory first.
        RegisterFormFactory("TfrmProduktyFarmakologiczne", [] { return new TfrmProduktyFarmakologiczne(); });
        // The printouts' owner: the demonstration's firm, as the office gives it.
        auto raporty = std::make_shared<DatabaseReportEnvironment>();
        // The callback keeps a plain pointer, not ownership. The environment therefore has to be
        // replaced before the base fixture takes the program down, which TearDown does.
        TQelProgram* program = program_.get();
        // The firm key is read when a report asks for its owner, not now, so a change of the
        // current firm during a test is followed.
        raporty->OwnerFirmSource = [program] { return DaneFirmyWlasciciela(*dmSystem(), program->CurrentFirmKey()); };
        // The report environment is shared by the whole process; the one found here is kept so
        // that TearDown can put it back for later tests.
        previousReports_ = SetReportEnvironment(raporty);
        admin = program_->UserKey();
    }
    // The order matters: the printout holds a plain pointer to magazyn_, so it is released before
    // the facade. The products form follows, then the former report environment returns, and the
    // base fixture goes last because the earlier steps may still need what it set up.
    void TearDown() override
    {
        ReleaseForm(prn_);
        magazyn_.reset();
        ReleaseForm(okno);
        SetReportEnvironment(previousReports_);
        qel::test::HostMagazynu::TearDown();
    }
    // Runs one statement in its own transaction and commits before returning, so the forms opened
    // afterwards read the stored rows. If the statement throws, the commit is not reached.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(*program_->Database(), {});
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    // Finds the key by trade name, so the tests do not depend on the key numbers the demonstration
    // happens to get.
    std::int64_t Produkt(const char* nazwa)
    {
        return Value("SELECT KLUCZ FROM PRODUKTY WHERE NAZWA_HANDLOWA = ?", {Variant(std::string(nazwa))}).AsInteger();
    }
    // "&Drukuj" of the products form on a product: the printout it opens.
    TprnStanyMagazynoweApteczne* ZFormularza(std::int64_t produkt)
    {
        // A false result is accepted as long as okno holds a form. EXPECT is used instead of
        // ASSERT because GoogleTest's fatal assertions need a function returning void, and this
        // one returns a pointer.
        EXPECT_TRUE(Otworz("TfrmProduktyFarmakologiczne", {}) || okno);
        auto* f = qobject_cast<TfrmProduktyFarmakologiczne*>(okno.data());
        if (!f)
            return nullptr;
        f->OtworzProdukt(produkt);
        // The form's state is brought up to date between opening the product and looking at the
        // action, so that the check below concerns this product.
        f->UpdateFormState();
        TQelCustomAction* drukuj = f->Akcja("actDrukuj");
        EXPECT_TRUE(drukuj && drukuj->isEnabled());
        if (drukuj)
            drukuj->trigger();
        // Triggering an action returns nothing, so the printout is looked for among the open
        // forms. The caller gets nullptr when none was opened, which is what the test of the
        // refused right expects.
        for (TqelForm* otwarty : OpenForms())
            if (auto* prn = qobject_cast<TprnStanyMagazynoweApteczne*>(otwarty))
                return prn;
        return nullptr;
    }
    // The printout opened as a stock card opens it, on the facade of the
    // office's kit positioned on the product and one of its batches.
    TprnStanyMagazynoweApteczne& Bezposrednio(const char* raporty, std::int64_t produkt, const char* seria)
    {
        // A second call in the same test must first release the earlier printout, since replacing
        // magazyn_ in the next step would leave it pointing at a destroyed facade.
        ReleaseForm(prn_);
        magazyn_ = std::make_unique<TobjMagazynu>(*dmSystem(), finanse.get());
        // The facade is prepared in steps: the material type, then the product, then the batch
        // found by its series. The batch reports need this last position, because they print the
        // movements of one batch.
        magazyn_->SetTypMaterialu("L");
        magazyn_->OtworzProduktMagazynu(produkt);
        magazyn_->OtworzStanMagazynu(
            Value("SELECT KLUCZ FROM WMAGAZYNIE WHERE SERIA = ?", {Variant(std::string(seria))}).AsInteger());
        prn_ = new TprnStanyMagazynoweApteczne();
        FormOptions o;
        // The offered reports travel as one argument, their types parted by semicolons, as in
        // "WDS;SPS".
        o.args = {std::string(raporty)};
        // The printout receives a plain pointer; the fixture stays the owner and has to keep the
        // facade alive as long as the form.
        o.paramObject = magazyn_.get();
        o.unitKey = apteczka;
        o.unitName = "Gabinet lekarza rodzinnego";
        ExecuteFormInstance(prn_.data(), o);
        return *prn_;
    }
    // The demonstration's movements: November and December 2026.
    void Okres(TprnStanyMagazynoweApteczne& f)
    {
        // Both kinds of dates are set, so one call serves all four reports: the document lists
        // print the range "2026-11-01 - 2026-12-31", the batch lists print "Stan na 2026-12-31".
        // Fixed dates also keep the expected rows independent of the day the test runs.
        f.OkresOd->SetDate(EncodeDate(2026, 11, 1));
        f.OkresDo->SetDate(EncodeDate(2026, 12, 31));
        f.StanNa->SetDate(EncodeDate(2026, 12, 31));
    }
    // Selects the report before exporting, since ExportPdf takes no report name. The file is named
    // after the report type, so two reports from one printout, such as WDS and SPS, do not
    // overwrite each other in the temporary directory.
    std::vector<std::string> Wydruk(TprnStanyMagazynoweApteczne& f, const char* raport)
    {
        EXPECT_TRUE(f.SelectReport(raport));
        const QString pdf = dir_.filePath(QString(raport) + ".pdf");
        f.ExportPdf(pdf.toStdString());
        return PdfLines(pdf);
    }
    // The owner firm's lines and the print date as every page shows them.
    std::vector<std::string> Wlasciciel()
    {
        std::vector<std::string> linie;
        // The outer loop sets the order of the printed lines whatever the order of the returned
        // pairs. Blank values are left out, because PdfLines drops empty lines as well.
        for (const char* pole : {"NAZWA1", "NAZWA2", "NAZWA3", "ADRES"}) {
            for (const auto& [nazwa, wartosc] : DaneFirmyWlasciciela(*dmSystem(), program_->CurrentFirmKey()))
                if (nazwa == pole && !Trim(wartosc.AsString()).empty())
                    linie.push_back(QString::fromStdString(wartosc.AsString()).simplified().toStdString());
        }
        // The print date stands at the right of the first owner line, so after the spaces are
        // collapsed it belongs to that line and is not an entry of its own.
        if (!linie.empty())
            linie[0] += " Data wydruku : " + FormatReportValue(Variant::FromDateTime(Today()), "d");
        return linie;
    }

    // The demonstration's batches expire two years after it was made.
    std::string Waznosc(const char* seria)
    {
        return FormatReportValue(
            Value("SELECT DATA_WAZNOSCI FROM WMAGAZYNIE WHERE SERIA = ?", {Variant(std::string(seria))}), "d");
    }

    // Key of the signed-in user; the rights tests store their rows for this person.
    std::int64_t admin = 0;
    // Used by Bezposrednio alone; printouts opened from the products form work on that form's
    // facade. It is declared before prn_, so even plain member destruction would remove the
    // printout first.
    std::unique_ptr<TobjMagazynu> magazyn_;
    FormRef<TprnStanyMagazynoweApteczne> prn_;
    QTemporaryDir dir_;

private:
    std::shared_ptr<ReportEnvironment> previousReports_;
};

TEST(UkladyStanowAptecznych, EachReportTypeHasItsNamedLayoutWithItsGroupsAndFooters)
{
    // What one layout must contain. An empty grupa means that the layout has no group, and zbiory
    // is compared in order, not as a set.
    struct Case {
        const char* typ;
        const char* nazwa;
        const char* grupa;
        std::vector<std::string> zbiory;
    };
    const Case cases[] = {
        {"WDP", "Wykaz dokumentów", "[WykazObrotow.ROK]-[WykazObrotow.MIESIAC]",
         {"Właściciel", "WykazObrotow", "Produkt"}},
        {"SPP", "Stany wg partii", "[WykazObrotow.NAZWAZAKLADU]", {"Właściciel", "WykazObrotow", "Produkt"}},
        {"WDS", "Wykaz dokumentów", "[WykazObrotow.ROK]-[WykazObrotow.MIESIAC]",
         {"Właściciel", "WykazObrotow", "Produkt", "StanMagazynu"}},
        {"SPS", "Stany wg partii", "", {"Właściciel", "WykazObrotow", "Produkt", "StanMagazynu"}},
    };
    std::vector<std::string> typy;
    // Type and name are joined into one text, so the comparison below also fixes the order in
    // which the types are listed.
    for (const RodzajStanowAptecznych& r : RodzajeStanowAptecznych())
        typy.push_back(std::string(r.Typ) + "=" + r.Nazwa);
    EXPECT_EQ(typy, (std::vector<std::string>{"WDP=Wykaz dokumentów", "SPP=Stany wg partii", "WDS=Wykaz dokumentów",
                                              "SPS=Stany wg partii"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        const TQelReportLayout u = TQelReportLayout::Parse(UkladStanowAptecznych(c.typ));
        EXPECT_EQ(u.Name, c.nazwa);
        EXPECT_GT(u.PageWidth, u.PageHeight) << "landscape";
        EXPECT_EQ(u.DataSets, c.zbiory);
        EXPECT_EQ(u.MasterData.DataSet, "WykazObrotow");
        std::vector<std::string> grupy;
        for (const ReportGroup& g : u.MasterData.Groups)
            grupy.push_back(g.Condition);
        // The first character of grupa decides: for SPS it is the terminator, so an empty list of
        // groups is expected; for the other three a list with exactly one condition.
        EXPECT_EQ(grupy, *c.grupa ? std::vector<std::string>{c.grupa} : std::vector<std::string>{});
        // A fatal assertion, because the next line reads element 0. The same holds for the last
        // page's footer.
        ASSERT_EQ(u.PageFooter.Objects.size(), 1u);
        EXPECT_EQ(u.PageFooter.Objects[0].Text, "Strona [PAGE]");
        ASSERT_EQ(u.LastPageFooter.Objects.size(), 1u);
        EXPECT_EQ(u.LastPageFooter.Objects[0].Text, "Ostatnia strona [PAGE]");
    }
    // An unknown type gives an empty text rather than an exception.
    EXPECT_EQ(UkladStanowAptecznych("XYZ"), "");
}

// The layouts filled from a list of their own, as the engine lays it out:
// the lines of each page (objects of one height joined left to right).
class UkladNaLiscie : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three data sets live in memory, so these tests need neither a database nor a
        // program. Owner and product get one row each; the movements stay empty until a test adds
        // them with Ruch, and GoogleTest builds a new fixture for each test.
        wlasciciel_.AddField("NAZWA1", TFieldType::ftString, 60);
        wlasciciel_.AddField("ADRES", TFieldType::ftString, 60);
        // These two names are left without a value, and the expected headings show that their
        // lines then vanish: "Przychodnia" is followed directly by "Kraków".
        for (const char* f : {"NAZWA2", "NAZWA3"})
            wlasciciel_.AddField(f, TFieldType::ftString, 60);
        wlasciciel_.CreateDataSet();
        wlasciciel_.Append();
        wlasciciel_.FieldByName("NAZWA1").SetAsString("Przychodnia");
        wlasciciel_.FieldByName("ADRES").SetAsString("Kraków");
        wlasciciel_.Post();
        produkt_.AddField("NAZWA_HANDLOWA", TFieldType::ftString, 60);
        produkt_.CreateDataSet();
        produkt_.Append();
        produkt_.FieldByName("NAZWA_HANDLOWA").SetAsString("Ketonal");
        produkt_.Post();
        for (const char* f : {"OpisDokumentu", "NAZWAZAKLADU", "NAZWAZAKLADU_PRZYJ", "NAZWAFIRMY", "JM_EWID", "SERIA"})
            ruchy_.AddField(f, TFieldType::ftString, 60);
        for (const char* f : {"DATA_WYST", "DATA_WAZNOSCI"})
            ruchy_.AddField(f, TFieldType::ftDate, 0);
        for (const char* f : {"POZYCJA", "ROK", "MIESIAC"})
            ruchy_.AddField(f, TFieldType::ftInteger, 0);
        for (const char* f : {"CENA", "ILOSC", "WARTOSC", "PPrzychod", "WPrzychod", "PRozchod", "WRozchod", "CENAOPAK",
                              "ILOSCOPAK", "Partii_ilosc", "Partii_wartosc"})
            ruchy_.AddField(f, TFieldType::ftFloat, 0);
        ruchy_.CreateDataSet();
    }
    // A receipt of `ilosc` at 2.00, `pozostalo` of it left.
    void Ruch(const char* zaklad, int rok, int miesiac, int dzien, double ilosc, double pozostalo)
    {
        ruchy_.Append();
        // The appended row is not yet posted and not yet counted, hence the added 1: the first
        // receipt becomes PZ/1, the second PZ/2.
        ruchy_.FieldByName("OpisDokumentu").SetAsString("PZ/" + std::to_string(ruchy_.RecordCount() + 1));
        ruchy_.FieldByName("NAZWAZAKLADU").SetAsString(zaklad);
        ruchy_.FieldByName("SERIA").SetAsString("S1");
        ruchy_.FieldByName("DATA_WYST").SetAsDateTime(EncodeDate(rok, miesiac, dzien));
        ruchy_.FieldByName("DATA_WAZNOSCI").SetAsDateTime(EncodeDate(2030, 1, 31));
        ruchy_.FieldByName("POZYCJA").SetAsInteger(1);
        ruchy_.FieldByName("ROK").SetAsInteger(rok);
        ruchy_.FieldByName("MIESIAC").SetAsInteger(miesiac);
        // Both values follow from the price of 2. For ilosc 10 and pozostalo 4 the row holds a
        // value of 20 and a remaining value of 8, printed as "2,00 10,00 20,00 4,00 8,00". Nothing
        // is issued, so the two outgoing sums stay 0.
        for (const auto& [pole, wartosc] : std::vector<std::pair<const char*, double>>{
                 {"CENA", 2}, {"ILOSC", ilosc}, {"WARTOSC", 2 * ilosc}, {"PPrzychod", ilosc}, {"WPrzychod", 2 * ilosc},
                 {"PRozchod", 0}, {"WRozchod", 0}, {"Partii_ilosc", pozostalo}, {"Partii_wartosc", 2 * pozostalo}})
            ruchy_.FieldByName(pole).SetAsFloat(wartosc);
        ruchy_.Post();
    }
    // Prepares the report without a PDF and rebuilds its lines from the positions of the placed
    // objects, one list per page. It registers no StanMagazynu, so it suits WDP and SPP; the batch
    // layouts need that fourth set.
    std::vector<std::vector<std::string>> Strony(const char* typ)
    {
        TQelReportEngine e;
        e.SetLayout(TQelReportLayout::Parse(UkladStanowAptecznych(typ)));
        e.AddDataSet("Właściciel", &wlasciciel_);
        e.AddDataSet("Produkt", &produkt_);
        e.AddDataSet("WykazObrotow", &ruchy_);
        // Answers the name of the month and leaves other names to the engine. It reads the row the
        // cursor stands on at that moment, and the table ends at March, so tests using this value
        // must keep to months 1 to 3.
        e.OnGetValue = [this](const std::string& name, Variant& v, bool& handled) {
            if (name != kOpisMiesiacaObrotu)
                return;
            const char* nazwy[] = {"", "Styczeń", "Luty", "Marzec"};
            v = Variant(std::string(nazwy[ruchy_.FieldByName("MIESIAC").AsInteger()]));
            handled = true;
        };
        // After the last Ruch the cursor stands on the newest row, so it is moved back to the
        // first before the report is prepared.
        ruchy_.First();
        const TQelPreparedReport r = e.Prepare();
        std::vector<std::vector<std::string>> strony;
        for (const PreparedPage& p : r.Pages) {
            std::map<int, std::vector<std::pair<double, std::string>>> wiersze;
            for (const PreparedItem& i : p.Items)
                if (i.Kind == ReportObjectKind::Text && !i.Text.trimmed().isEmpty())
                    wiersze[static_cast<int>(i.Rect.top() * 10)].emplace_back(i.Rect.left(),
                                                                               i.Text.simplified().toStdString());
            std::vector<std::string> linie;
            for (auto& [y, teksty] : wiersze) {
                // Pairs compare by their first member, the left edge, so the texts of a line are
                // put in reading order whatever order the engine placed them in.
                std::sort(teksty.begin(), teksty.end());
                std::string l;
                for (const auto& [x, t] : teksty)
                    l += (l.empty() ? "" : " ") + t;
                linie.push_back(l);
            }
            strony.push_back(linie);
        }
        return strony;
    }

    TQelClientDataSet wlasciciel_, produkt_, ruchy_;
};

// 70 receipts over three months fill three pages: every page repeats the
// heading and the columns, each page but the last says "Strona", the last
// "Ostatnia strona"; a month's sums close it where the next month begins.
TEST_F(UkladNaLiscie, ALongDocumentsListRepeatsItsHeadingAndNumbersItsPages)
{
    // Rows 0 to 24 fall in January, 25 to 49 in February and 50 to 69 in March, which gives 25, 25
    // and 20 receipts. The day runs from 1 to 25 and is thus valid in February too.
    for (int i = 0; i < 70; ++i)
        Ruch("Gabinet", 2025, 1 + i / 25, 1 + i % 25, 1, 0);
    const auto strony = Strony("WDP");
    ASSERT_EQ(strony.size(), 3u);
    const std::string dzis = "Data wydruku : " + FormatReportValue(Variant::FromDateTime(Today()), "d");
    const std::vector<std::string> naglowek = {
        "Przychodnia " + dzis, "Kraków", "Wykaz dokumentów", "Ketonal",
        "Numer dokumentu Data Lp Cena Ilość Kwota Przychód Wartość Rozchód Wartość Dotyczy Cena Opak."};
    std::vector<std::string> stopki, sumy, miesiace;
    for (const auto& s : strony) {
        // Guards the next line, which takes as many lines from the page as the heading has; on a
        // shorter page the iterator would run past the end.
        ASSERT_GT(s.size(), naglowek.size());
        EXPECT_EQ(std::vector<std::string>(s.begin(), s.begin() + naglowek.size()), naglowek);
        stopki.push_back(s.back());
        for (const std::string& l : s) {
            // The test for position 0 means "begins with". It gathers the sums of the months and
            // of the whole report in printed order, while a month's heading begins with the year
            // and goes to the other list.
            if (l.rfind("Razem", 0) == 0)
                sumy.push_back(l);
            if (l.rfind("2025 ", 0) == 0)
                miesiace.push_back(l);
        }
    }
    EXPECT_EQ(stopki, (std::vector<std::string>{"Strona 1", "Strona 2", "Ostatnia strona 3"}));
    // Three entries on three pages also show that a month running on to the next page does not get
    // its heading again.
    EXPECT_EQ(miesiace, (std::vector<std::string>{"2025 Styczeń", "2025 Luty", "2025 Marzec"}));
    // At 2.00 apiece, January's 25 receipts make 50,00 and March's 20 make 40,00; the whole report
    // adds up to 70 pieces and 140,00. Page breaks inside a month must not restart its sum.
    EXPECT_EQ(sumy, (std::vector<std::string>{"Razem 2025 Styczeń 25,00 50,00 0,00 0,00",
                                              "Razem 2025 Luty 25,00 50,00 0,00 0,00",
                                              "Razem 2025 Marzec 20,00 40,00 0,00 0,00", "Razem 70,00 140,00 0,00 0,00"}));
}

// The product's batches by unit: each unit headed by its name and closed by
// its sums of the batch, its value and what remains; the batch report lists
// the same rows without units.
TEST_F(UkladNaLiscie, TheBatchesOfAProductAreGroupedByUnitAndOfABatchAreNot)
{
    // The first unit's receipts give 10 + 5 = 15 pieces worth 30, of which 4 + 5 = 9 worth 18
    // remain. With the second unit's 3 and 1 the report closes at 18, 36, 10 and 20.
    Ruch("Apteka", 2025, 1, 2, 10, 4);
    Ruch("Apteka", 2025, 1, 3, 5, 5);
    Ruch("Oddział", 2025, 2, 1, 3, 1);
    const std::vector<std::string> wiersze = {"PZ/1 2025-01-02 1 2,00 10,00 20,00 4,00 8,00 S1 2030-01-31",
                                              "PZ/2 2025-01-03 1 2,00 5,00 10,00 5,00 10,00 S1 2030-01-31",
                                              "PZ/3 2025-02-01 1 2,00 3,00 6,00 1,00 2,00 S1 2030-01-31"};
    const std::string dzis = "Data wydruku : " + FormatReportValue(Variant::FromDateTime(Today()), "d");
    const std::string kolumny = "Numer dokumentu Data Lp Cena Partia Wartość Pozostało Wartość Seria Data ważności";
    ruchy_.First();
    EXPECT_EQ(Strony("SPP"), (std::vector<std::vector<std::string>>{
                                 {"Przychodnia " + dzis, "Kraków", "Stany wg partii", "Ketonal", kolumny, "Apteka",
                                  wiersze[0], wiersze[1], "Razem Apteka 15,00 30,00 9,00 18,00", "Oddział", wiersze[2],
                                  "Razem Oddział 3,00 6,00 1,00 2,00", "Razem 18,00 36,00 10,00 20,00",
                                  "Ostatnia strona 1"}}));
    // The batch layout names a fourth data set, StanMagazynu, for the series in its heading.
    // Strony does not supply it, so the engine is put together by hand here.
    TQelClientDataSet partia;
    partia.AddField("SERIA", TFieldType::ftString, 20);
    partia.CreateDataSet();
    partia.Append();
    partia.FieldByName("SERIA").SetAsString("S1");
    partia.Post();
    TQelReportEngine e;
    e.SetLayout(TQelReportLayout::Parse(UkladStanowAptecznych("SPS")));
    e.AddDataSet("Właściciel", &wlasciciel_);
    e.AddDataSet("Produkt", &produkt_);
    e.AddDataSet("StanMagazynu", &partia);
    e.AddDataSet("WykazObrotow", &ruchy_);
    ruchy_.First();
    const TQelPreparedReport r = e.Prepare();
    // Fatal, because the loop below reads the first page; a single page also means that the counts
    // cover the whole report.
    ASSERT_EQ(r.PageCount(), 1);
    std::vector<std::string> teksty;
    for (const PreparedItem& i : r.Pages[0].Items)
        if (!i.Text.trimmed().isEmpty())
            teksty.push_back(i.Text.simplified().toStdString());
    // Whole objects are compared, not parts of lines, so "Razem" matches just an object holding
    // that word alone, and a unit's name inside a longer text would not count as a heading.
    EXPECT_EQ(std::count(teksty.begin(), teksty.end(), "Seria : S1"), 1);
    EXPECT_EQ(std::count(teksty.begin(), teksty.end(), "Apteka"), 0) << "no unit heading";
    EXPECT_EQ(std::count(teksty.begin(), teksty.end(), "Razem"), 1) << "only the report's sums";
}

TEST_F(StanyApteczne, TheProductsFormOpensItWithTheProductsTwoReportsAndTheMedicalRights)
{
    TprnStanyMagazynoweApteczne* f = ZFormularza(Produkt("Ketonal"));
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    std::vector<std::string> oferowane;
    for (TQelReport* r : f->OfferedReports())
        oferowane.push_back(r->ReportType + "=" + r->Caption);
    // The products form has no batch selected, so the two batch reports, WDS and SPS, must not be
    // offered here.
    EXPECT_EQ(oferowane, (std::vector<std::string>{"WDP=Wykaz dokumentów", "SPP=Stany wg partii"}));
    auto* formularz = qobject_cast<TfrmProduktyFarmakologiczne*>(okno.data());
    // Compares addresses: the printout works on the form's own facade, with the product already
    // open, instead of making a second one.
    EXPECT_EQ(f->objMagazynu(), formularz->objMagazynu());
    EXPECT_EQ(f->FZakladOrg, apteczka);
    const TQelParamList& p = f->ActionList()->Params();
    std::vector<std::string> prawa;
    for (const char* k : {"ZAKLADKA", "PRAWO", "RODZAJ", "TYPDOTYCZY", "DOMYSLNIE"})
        prawa.push_back(std::string(k) + "=" + p.ReadAsString("USERRIGHTS", k));
    EXPECT_EQ(prawa, (std::vector<std::string>{"ZAKLADKA=DOZODORY", "PRAWO=PRNAPTEKA", "RODZAJ=R", "TYPDOTYCZY=P",
                                               "DOMYSLNIE=SEEK"}));
    // No right is stored for this user in the test, so this also checks that the default lets the
    // user print.
    EXPECT_TRUE(f->CanPrint());
    // A second "&Drukuj" shows the same printout again.
    formularz->Akcja("actDrukuj")->trigger();
    int otwarte = 0;
    for (TqelForm* o : OpenForms())
        otwarte += qobject_cast<TprnStanyMagazynoweApteczne*>(o) ? 1 : 0;
    EXPECT_EQ(otwarte, 1);
}

// The right "PRNAPTEKA" of kind "R" is read from the tab of the current
// unit's group, for the current unit (for the caller's unit in group "T");
// none stored gives the right to print.
TEST_F(StanyApteczne, TheRightIsReadFromTheTabOfTheCurrentUnitsGroup)
{
    struct Case {
        const char* grupa;
        const char* zakladka;
        const char* zapisane;   // the stored value, nullptr none
        bool seek, edit, nowy;
    };
    // The rights are steps: NOT grants nothing, SEEK itself, EDIT also SEEK, and NEW all three.
    // The last case stores nothing and expects the same as SEEK. "T" and "G" share a tab and
    // differ in the unit whose right is read.
    const Case cases[] = {
        {"R", "REJESTRACJA", "NOT", false, false, false}, {"I", "IZBYPRZYJEC", "SEEK", true, false, false},
        {"O", "ODDZIALY", "EDIT", true, true, false},     {"B", "BLOKOPERACYJNY", "NEW", true, true, true},
        {"P", "DOZODORY", "NOT", false, false, false},    {"D", "DIAGNOSTYKA", "EDIT", true, true, false},
        {"Z", "ZUZUZED", "SEEK", true, false, false},     {"T", "MEDYCYNA", "NEW", true, true, true},
        {"G", "MEDYCYNA", "NOT", false, false, false},    {"O", "ODDZIALY", nullptr, true, false, false},
    };
    int klucz = 9700;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grupa) + "/" + (c.zapisane ? c.zapisane : "-"));
        // A new unit for each case, 9701 onwards, keeps the rows apart: the second "O" case must
        // not find the EDIT stored for the first. "T" stores its row for the shared unit apteczka,
        // so a further "T" case would meet the row left by this one.
        ++klucz;
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, ?)",
             {Variant(klucz), Variant("Jednostka " + std::to_string(klucz)), Variant(std::string(c.grupa))});
        program_->SetOrgUnitKey(klucz);
        // Group "T" keeps the caller's unit, any other reads the current one.
        const int dotyczy = std::string(c.grupa) == "T" ? apteczka : klucz;
        if (c.zapisane)
            Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                 "UTWORZONO) VALUES (?, 'O', 'R', ?, ?, 'PRNAPTEKA', ?, 1, CURRENT_TIMESTAMP)",
                 {Variant(admin), Variant(dotyczy), Variant(std::string(c.zakladka)), Variant(std::string(c.zapisane))});
        // The same right refused in another tab is not read.
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
             "UTWORZONO) VALUES (?, 'O', 'R', ?, ?, 'PRNAPTEKA', 'NOT', 1, CURRENT_TIMESTAMP)",
             {Variant(admin), Variant(dotyczy),
              Variant(std::string(std::string(c.zakladka) == "MEDYCYNA" ? "APTEKA" : "MEDYCYNA"))});
        // The printout is not executed here, just given the caller's unit and asked for its
        // rights. FZakladOrg has to be set before SetUserRights, which replaces it by the current
        // unit except in group "T".
        auto prn = std::make_unique<TprnStanyMagazynoweApteczne>();
        prn->FZakladOrg = apteczka;
        prn->SetUserRights();
        const TQelParamList& p = prn->ActionList()->Params();
        EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), c.zakladka);
        EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), c.grupa);
        EXPECT_EQ(prn->FZakladOrg, dotyczy);
        EXPECT_EQ(prn->GetUserState("SEEK"), c.seek);
        EXPECT_EQ(prn->GetUserState("EDIT"), c.edit);
        EXPECT_EQ(prn->GetUserState("NEW"), c.nowy);
    }
}

TEST_F(StanyApteczne, WithoutTheRightToPrintTheProductsFormIsRefused)
{
    // Stored before the form is opened, under the tab and unit that the opening test shows to be
    // read for this office. The refusal must leave no printout among the open forms and exactly
    // one message naming the unit.
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, UTWORZONO) "
         "VALUES (?, 'O', 'R', ?, 'DOZODORY', 'PRNAPTEKA', 'NOT', 1, CURRENT_TIMESTAMP)",
         {Variant(admin), Variant(apteczka)});
    EXPECT_EQ(ZFormularza(Produkt("Ketonal")), nullptr);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak uprawnień - Gabinet lekarza rodzinnego"});
}

TEST_F(StanyApteczne, TheDocumentsListPrintsEachMonthWithItsSumsAndTheWholeReportsSums)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    TprnStanyMagazynoweApteczne* f = ZFormularza(Produkt("Ketonal"));
    ASSERT_NE(f, nullptr);
    Okres(*f);
    // The expected page starts with the owner's lines and the date, then goes on in printed order.
    // Issues carry no unit price and no pack price, so after the spaces are collapsed their rows
    // are two values shorter than those of receipts.
    std::vector<std::string> oczekiwane = Wlasciciel();
    // November's receipt and issue, December's two receipts and the
    // administration, each month with its sums, then the report's.
    for (const char* l :
         {"Wykaz dokumentów", "2026-11-01 - 2026-12-31", "Ketonal",
          "Numer dokumentu Data Lp Cena Ilość Kwota Przychód Wartość Rozchód Wartość Dotyczy Cena Opak.",
          "2026 Listopad",
          "1//REC/11/2026 2026-11-05 1 2,50 10,00 25,00 10,00 25,00 0,00 0,00 Przychodnia Demonstracyjna Sp. z o.o. "
          "25,00 1,00 TAB",
          "1//REC/11/2026 2026-11-20 1 4,00 10,00 0,00 0,00 4,00 10,00 Gabinet lekarza rodzinnego 0,40 TAB",
          "Razem 2026 Listopad 10,00 25,00 4,00 10,00", "2026 Grudzień",
          "1//REC/12/2026 2026-12-08 1 2,50 20,00 50,00 20,00 50,00 0,00 0,00 Przychodnia Demonstracyjna Sp. z o.o. "
          "25,00 2,00 TAB",
          "1//REC/12/2026 2026-12-08 2 2,40 30,00 72,00 30,00 72,00 0,00 0,00 Przychodnia Demonstracyjna Sp. z o.o. "
          "24,00 3,00 TAB",
          "1//PLP/12/2026 2026-12-08 1 1,00 2,50 0,00 0,00 1,00 2,50 Gabinet lekarza rodzinnego 0,10 TAB",
          "Razem 2026 Grudzień 50,00 122,00 1,00 2,50", "Razem 60,00 147,00 5,00 12,50", "Ostatnia strona 1"})
        oczekiwane.push_back(l);
    // December takes in 20 + 30 = 50 pieces worth 50 + 72 = 122; with November's 10 worth 25 the
    // report closes at 60 and 147. Outgoing are 4 + 1 = 5 pieces worth 12,50.
    EXPECT_EQ(Joined(Wydruk(*f, "WDP")), Joined(oczekiwane));
}

TEST_F(StanyApteczne, TheBatchesListPrintsEachUnitWithWhatRemainsOfEachReceipt)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    TprnStanyMagazynoweApteczne* f = ZFormularza(Produkt("Ketonal"));
    ASSERT_NE(f, nullptr);
    Okres(*f);
    // The office's two batches: what remains of each receipt, the office's
    // sums and the report's.
    const std::string k2401 = "K2401 " + Waznosc("K2401"), k2402 = "K2402 " + Waznosc("K2402");
    std::vector<std::string> oczekiwane = Wlasciciel();
    for (const std::string& l :
         {std::string("Stany wg partii"), std::string("Stan na 2026-12-31"), std::string("Ketonal"),
          std::string("Numer dokumentu Data Lp Cena Partia Wartość Pozostało Wartość Seria Data ważności"),
          std::string("Gabinet lekarza rodzinnego"), "1//REC/11/2026 2026-11-05 1 2,50 10,00 25,00 5,00 12,50 " + k2401,
          "1//REC/12/2026 2026-12-08 1 2,50 20,00 50,00 20,00 50,00 " + k2401,
          "1//REC/12/2026 2026-12-08 2 2,40 30,00 72,00 30,00 72,00 " + k2402,
          std::string("Razem Gabinet lekarza rodzinnego 60,00 147,00 55,00 134,50"),
          std::string("Razem 60,00 147,00 55,00 134,50"), std::string("Ostatnia strona 1")})
        oczekiwane.push_back(l);
    EXPECT_EQ(Joined(Wydruk(*f, "SPP")), Joined(oczekiwane));
}

TEST_F(StanyApteczne, TheBatchReportsShowTheSeriesAndNoUnitGroups)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    // The printout is built directly, because the products form offers no batch reports. Both
    // reports are then printed from this one instance, with the dates set once.
    TprnStanyMagazynoweApteczne& f = Bezposrednio("WDS;SPS", Produkt("Ketonal"), "K2401");
    Okres(f);
    // Only the batch's movements, headed by its series.
    std::vector<std::string> wds = Wlasciciel();
    for (const char* l :
         {"Wykaz dokumentów", "2026-11-01 - 2026-12-31", "Ketonal Seria : K2401",
          "Numer dokumentu Data Lp Cena Ilość Kwota Przychód Wartość Rozchód Wartość Dotyczy Cena Opak.",
          "2026 Listopad",
          "1//REC/11/2026 2026-11-05 1 2,50 10,00 25,00 10,00 25,00 0,00 0,00 Przychodnia Demonstracyjna Sp. z o.o. "
          "25,00 1,00 TAB",
          "1//REC/11/2026 2026-11-20 1 4,00 10,00 0,00 0,00 4,00 10,00 Gabinet lekarza rodzinnego 0,40 TAB",
          "Razem 2026 Listopad 10,00 25,00 4,00 10,00", "2026 Grudzień",
          "1//REC/12/2026 2026-12-08 1 2,50 20,00 50,00 20,00 50,00 0,00 0,00 Przychodnia Demonstracyjna Sp. z o.o. "
          "25,00 2,00 TAB",
          "1//PLP/12/2026 2026-12-08 1 1,00 2,50 0,00 0,00 1,00 2,50 Gabinet lekarza rodzinnego 0,10 TAB",
          "Razem 2026 Grudzień 20,00 50,00 1,00 2,50", "Razem 30,00 75,00 5,00 12,50", "Ostatnia strona 1"})
        wds.push_back(l);
    // The receipt of 30 pieces belongs to K2402 and drops out, so December falls to 20 worth 50
    // and the report to 30 worth 75. The outgoing sums equal those of the product's list, as both
    // issues were taken from K2401.
    EXPECT_EQ(Joined(Wydruk(f, "WDS")), Joined(wds));
    // The batch's receipts with what remains, no unit heading.
    const std::string k2401 = "K2401 " + Waznosc("K2401");
    std::vector<std::string> sps = Wlasciciel();
    for (const std::string& l :
         {std::string("Stany wg partii"), std::string("Stan na 2026-12-31"), std::string("Ketonal Seria : K2401"),
          std::string("Numer dokumentu Data Lp Cena Partia Wartość Pozostało Wartość Seria Data ważności"),
          "1//REC/11/2026 2026-11-05 1 2,50 10,00 25,00 5,00 12,50 " + k2401,
          "1//REC/12/2026 2026-12-08 1 2,50 20,00 50,00 20,00 50,00 " + k2401,
          std::string("Razem 30,00 75,00 25,00 62,50"), std::string("Ostatnia strona 1")})
        sps.push_back(l);
    // The remainder is 5 + 20 = 25 pieces worth 12,50 + 50,00 = 62,50. Without unit groups one sum
    // line closes the list, where the product's report has one for the unit and another for the
    // whole.
    EXPECT_EQ(Joined(Wydruk(f, "SPS")), Joined(sps));
}

} // namespace
