// Signing the visit's medical history from Dozodor's menu, on a database made
// by the updater's scripts: the visit's document built and signed plainly,
// the status bar telling the signature and a later change, who may sign, and
// the history printout's menu action.
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoriaXML.h"
#include "dlgPodpisHistoriiChoroby.h"
#include "HistoriaPacjenta.h"
#include "fHistoriaPacjenta.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "dRuchPrzychodni.h"
#include "dWydrukHistorii.h"
#include "prnHistoriaChoroby.h"
#include "QelActions.h"
#include "QelProgram.h"
#include "QelText.h"
#include "rmkXML.h"
#include "dSystem.h"
#include "support/ApteczkaTestowa.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <tuple>

using namespace qel;

namespace {

// The initializer is what matters here: it registers the environment while static objects are
// built, so before RUN_ALL_TESTS can start. GoogleTest takes ownership of the object and deletes
// it; the pointer is kept only to give the call a place at namespace scope and is never read.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// Keys of the rows the fixture inserts or asks its base to insert. The patient 612, the stay 900
// and the visit row with ID_NFZ 901 are not inserted in this fixture: they come with the base's
// set-up helpers, and the tests name them by number.
constexpr int kUnit = 501;
constexpr int kJan = 601;
constexpr int kLaboratorium = 510;
constexpr int kMorfologia = 530;
constexpr int kGlukoza = 531;

// Fixture of all the tests below: a logged-in doctor with a patient's open visit chosen in the
// running window. Tests change rows with Exec after that point, so those that need obj to know the
// change choose the patient again.
class HistoriaChorobyDozodoru : public qel::test::DozodorWindowTest {
protected:
    // The order counts: the rows come first, then the window and the login that read them, and the
    // patient last, because choosing one needs the logged-in window's obj. The assertions stop a
    // test here when there is no obj or no visit, instead of letting it fail later in a less
    // telling place.
    void SetUp() override
    {
        // The unit must exist before the doctor, the grant and the visit, which all refer to its
        // key.
        OpenDatabaseWithUnit(kUnit);
        AddOfficeDoctor(kJan, kUnit);
        Grant(kJan, "DOZODORY", "PRNDOZODOR", kUnit, "NEW");
        Exec("UPDATE OSOBY SET GRUPA = 'L' WHERE KLUCZ = ?", {Variant(kJan)});
        PatientWithVisit(kUnit, "R");
        // The owner firm the printouts head with.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC) VALUES (7, 'Przychodnia Pod Lipą', 'Kraków')");
        // The variables are INI text, and Klucz=7 points at the FIRMY row inserted just above.
        // That is how "Przychodnia Pod Lipą" gets to the head of the printouts; the laboratory
        // list test expects it as its first line.
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(std::string("[Firma]\nKlucz=7\n"))});
        // The last kind of signature is set through the class, not through one dialog, so it would
        // carry over from test to test in the same process. One test signs plainly and another
        // picks the qualified kind; the reset makes their order unimportant.
        TdlgPodpisHistoriiChoroby::UstawOstatniRodzajPodpisu(-1);
        StartWindow();
        window->show();
        LoginAs("JAN");
        obj = window->ObiektPrzychodni();
        ASSERT_NE(obj, nullptr);
        // Chooses patient 612 with the remaining keys left at zero. The window's form states
        // follow only after OdswiezStany, so the check of JESTPOBYT has to come after both calls.
        obj->PacjentDozodoru(612, 0, 0, 0, 0, false);
        window->OdswiezStany();
        ASSERT_TRUE(window->ActionList()->GetFormState("JESTPOBYT"));
    }
    // The menu entry of the action, its enabling brought up to date.
    QAction* Akcja(const char* name)
    {
        // The menu entry's enabling is worked out from the form states, so it is refreshed before
        // the entry is handed out. A test that changes the patient or the visit should fetch its
        // action after the change.
        window->ActionList()->UpdateFormState(true, false);
        return window->PozycjaMenu(name);
    }
    std::int64_t Int(const std::string& sql)
    {
        // Reads in a short transaction of its own, so it sees what the program has committed and
        // not work still pending elsewhere. The tests pass it COUNT queries, which give exactly
        // one row even when nothing matches.
        Transaction tr(db->Db(), {TransactionMode::ReadOnly});
        return QueryValue(tr, sql).AsInteger();
    }
    // The installation's laboratory with two tests: the morphology with its
    // haemoglobin and red cells, the glucose.
    void Laboratorium()
    {
        // The rows form a chain that leads from a procedure to its measures: PROCEDURY.ZESTAW
        // names a set, ZESTAWY ties the set to a form, and POLA lists the form's terms from
        // POJECIA. So 530 goes through MORF and form 1 to HGB and RBC, and 531 through GLU and
        // form 2 to GLU.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (?, 'Laboratorium', 'L', 'T', "
             "'T')",
             {Variant(kLaboratorium)});
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (1, 'FMORF', 'Morfologia')");
        Exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (2, 'FGLU', 'Glukoza')");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 1)");
        Exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('GLU', 2)");
        // Every entry has to deduce the same tuple type, here int, const char*, const char*, int,
        // or the braced list would not compile. The last number is the form the term belongs to,
        // so HGB and RBC land on form 1 and GLU on form 2.
        for (const auto& [klucz, ident, nazwa, formatka] :
             {std::tuple{1, "HGB", "Hemoglobina", 1}, std::tuple{2, "RBC", "Erytrocyty", 1},
              std::tuple{3, "GLU", "Glukoza", 2}}) {
            Exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (?, ?, ?, 'C')",
                 {Variant(klucz), Variant(ident), Variant(nazwa)});
            Exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (?, ?)", {Variant(formatka), Variant(klucz)});
        }
        for (const auto& [klucz, nazwa, mkpm, zestaw] :
             {std::tuple{kMorfologia, "Morfologia krwi", "L.MOR", "MORF"},
              std::tuple{kGlukoza, "Glukoza na czczo", "L.GLU", "GLU"}}) {
            Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (?, ?, ?, ?, 'L', ?)",
                 {Variant(klucz), Variant(nazwa), Variant(mkpm), Variant(mkpm), Variant(zestaw)});
            // Attaches the test to the laboratory; the PROCEDURY row alone does not say which unit
            // performs it.
            Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (?, ?)",
                 {Variant(kLaboratorium), Variant(klucz)});
        }
    }
    // Stores one laboratory result. The argument dane holds lines of IDENT=value, where the IDENT
    // is that of a POJECIA row made by Laboratorium, so call that first. For example
    // "HGB=13.5\r\nRBC=4.5\r\n" is one HISTORIA row which the printout shows as two measures. The
    // [MEMDANE] section head is put in front here, and klucz must be new in HISTORIA.
    void Wynik(int klucz, int pacjent, int procedura, TDateTime data, const std::string& dane)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, DATA, PROCEDURA, DANE) VALUES (?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(pacjent), Variant::FromDateTime(data), Variant(procedura),
              Variant("[MEMDANE]\r\n" + dane)});
    }
    // Joins the first three status panels so that a test can search for a text without knowing
    // which panel shows it. The bars between them keep the end of one panel and the start of the
    // next from forming a match together.
    std::string Pasek()
    {
        return window->PanelStanu(0)->text().toStdString() + "|" + window->PanelStanu(1)->text().toStdString() + "|" +
               window->PanelStanu(2)->text().toStdString();
    }

    // Borrowed from the window in SetUp: the tests use it but do not delete it, and it is good
    // only while the window lives.
    TobjPrzychodni* obj = nullptr;
};

std::string PdfText(const std::string& pdf)
{
    // The closing dash sends the text to standard output, where the pipe reads it, and -layout
    // keeps the columns of a table line together on one line. When the pipe cannot be opened the
    // result is an empty string, so callers first check that the tool runs.
    const std::string cmd = "pdftotext -enc UTF-8 -layout '" + pdf + "' -";
    std::string text;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        // The count returned by fread sets how much is appended, since the last block is usually
        // shorter than the buffer and no terminating zero is written. Nothing read means the end
        // of the output.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            text.append(buf, n);
        pclose(p);
    }
    // The extraction gives ligatures as one character.
    for (std::size_t at; (at = text.find("\xef\xac\x81")) != std::string::npos;)
        text.replace(at, 3, "fi");
    return text;
}

// A sick-leave module of the test: two certificates, one without its patient.
class ZwolnieniaTestowe : public ModulZwolnien {
public:
    // Notes which visit was asked for and then rebuilds the dataset from nothing. The result
    // points at the module's own member, so it is valid only while the module lives and until the
    // next call, which refills it.
    TQelClientDataSet* ZwolnieniaOtworz(const TQelOpenDataObject& w) override
    {
        *wizyta = w.IntOf("wizyta");
        // The dataset is closed and its field definitions dropped first, because the module may be
        // asked more than once and the AddField calls would otherwise add the same four fields
        // again.
        ds.Close();
        ds.ClearFieldDefs();
        ds.AddField("PACJENT", TFieldType::ftInteger);
        ds.AddField("ODDNIA", TFieldType::ftDateTime);
        ds.AddField("DODNIA", TFieldType::ftDateTime);
        ds.AddField("Dni", TFieldType::ftInteger);
        ds.CreateDataSet();
        // Each entry is patient, first day in March 2026 and number of days. The first gives 10 to
        // 14 March for patient 612; the second, 20 to 28 March, has patient 0 and must not be
        // printed.
        for (auto [pacjent, od, dni] : std::vector<std::tuple<int, int, int>>{{612, 10, 5}, {0, 20, 9}}) {
            ds.Append();
            ds.FieldByName("PACJENT").SetAsInteger(pacjent);
            ds.FieldByName("ODDNIA").SetAsDateTime(EncodeDate(2026, 3, od));
            // Both end days count, hence the minus one: 10 + 5 - 1 = 14, which is five days from
            // the 10th to the 14th.
            ds.FieldByName("DODNIA").SetAsDateTime(EncodeDate(2026, 3, od + dni - 1));
            ds.FieldByName("Dni").SetAsInteger(dni);
            ds.Post();
        }
        return &ds;
    }
    TQelClientDataSet ds;
    // Shared with the test, since whoever asked for the module owns it and may destroy it before
    // the test looks at the number. It stays at -1 when the module was never asked.
    std::shared_ptr<std::int64_t> wizyta = std::make_shared<std::int64_t>(-1);
};

// Every kind's built-in layout renders from the office's data, and the PDF
// holds its title and key captions.
TEST_F(HistoriaChorobyDozodoru, EveryBuiltInLayoutRendersItsTitleAndCaptions)
{
    // The texts are stored as sections of one field. The last of them, LK_wsk_inne, is what the
    // LKR layout must show as "Kontrola u laryngologa", and J06.9 is expected in both HCH and LKR.
    // The visit number 1 is repeated in the rows below so that they belong to this visit.
    Exec("UPDATE RUCHPRZYCHODNI SET WIZYTA = 1, CHOROBAZAS1 = 'J06.9', DANE = ? WHERE ID_NFZ = 901",
         {Variant(std::string("[Inne.WywiadLekarski]\r\nKaszel\r\n[LekKier.LK_wsk_inne]\r\nKontrola u laryngologa\r\n"
                              ""))});
    // The remark "Pilne" is given to this order alone, and the HCH, ZLC and WZL layouts are
    // searched for it.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZAKLAD, WIZYTA, DATA, NA_KIEDY, UWAGI) VALUES "
         "(951, 612, 'S', 'D', 900, ?, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'Pilne')",
         {Variant(kUnit)});
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZAKLAD, WIZYTA, DATA, NA_KIEDY) VALUES "
         "(952, 612, 'L', 'D', 900, ?, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)",
         {Variant(kUnit)});
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (960, 'Spirometria', '89.37', 'B')");
    // A performed procedure of the visit: it points at PROCEDURY row 960, from which the printouts
    // take both the code 89.37 and the name Spirometria.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, TYP, RODZAJ, POBYT, ZAKLAD, WIZYTA, PROCEDURA, DATA) VALUES "
         "(961, 612, 'B', 'B', 900, ?, 1, 960, CURRENT_TIMESTAMP)",
         {Variant(kUnit)});
    // A drug given at the visit from the office's kit.
    qel::test::ApteczkaTestowa apteczka(
        *dmSystem(), [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, kUnit);
    apteczka.Produkt(9001, "Ketonal");
    apteczka.Partia(9011, 9001, "AB12", EncodeDate(2030, 1, 31));
    apteczka.Przyjecie(EncodeDate(2020, 1, 2), {{9011, "10", "2.5"}});
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, TYP, RODZAJ, POBYT, ZAKLAD, WIZYTA, OSOBA, DATA) VALUES "
         "(970, 612, 'L', 'L', 900, ?, 1, ?, CURRENT_TIMESTAMP)",
         {Variant(kUnit), Variant(kJan)});
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
         "PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST) VALUES (980, ?, ?, 2020, 1, '-', 'RW', 'PLP', 'L', "
         "LPAD('1', 15, ' '), CURRENT_TIMESTAMP)",
         {Variant(kUnit), Variant(kUnit)});
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, HISTORIA, PACJENT, POBYT, MATERIAL, WMAGAZYNIE, "
         "PRZYCH_ROZCH, ILOSC_DAWEK, DAWKA, ILOSC, WARTOSC) VALUES (981, 980, 1, 970, 612, 900, 9001, 9011, '-', 1, 1, "
         "1, 2.5)");
    // A result of the visit's day from the installation's laboratory.
    Laboratorium();
    // A date-time counts days, so 0.3 of a day is 7.2 hours and the result is dated today at
    // 07:12. It has to follow Laboratorium, which makes the glucose procedure it refers to.
    Wynik(990, 612, kGlukoza, Today() + 0.3, "GLU=98\r\n");
    auto wizytaZwolnien = std::make_shared<std::int64_t>(-1);
    // The factory is replaced before the form opens, so that any module made for the printout is
    // the test's own. The lambda keeps a copy of the shared pointer, and each module it makes
    // writes to the same number.
    obj->UtworzModulZwolnien = [wizytaZwolnien]() -> std::unique_ptr<ModulZwolnien> {
        auto m = std::make_unique<ZwolnieniaTestowe>();
        m->wizyta = wizytaZwolnien;
        return m;
    };
    // SetUp chose the patient before the rows above were written, so the choice is repeated to
    // have obj take up the changed visit.
    obj->PacjentDozodoru(612, 0, 0, 0, 0, false);
    window->OdswiezStany();

    // Here the form is run directly with its parameters and not from the menu, and it offers all
    // 23 kinds, while the menu's form in a later test offers ten. The third argument is the place
    // name that WZL prints after "Wystawiono w :".
    FormRef<TprnHistoriaChoroby> prn = new TprnHistoriaChoroby();
    FormOptions options;
    options.paramObject = obj;
    options.args = {Arg(""), Arg(kUnit), Arg("Gabinet Laryngologiczny")};
    RunHandler([&] { ExecuteForm(prn, options); });
    ASSERT_TRUE(prn) << (interaction->errors.empty() ? "" : interaction->errors.back());
    // The table below has one case for each of these kinds. A newly offered kind breaks this
    // count, which is the reminder to give it a case too.
    ASSERT_EQ(prn->OfferedReports().size(), 23u);
    prn->meDanePacjenta->setPlainText(QStringLiteral("Grupa krwi A Rh+"));
    // Without the tool the texts are not compared, but every layout is still exported and must
    // still report no error, so the test keeps part of its use.
    const bool pdftotext = std::system("pdftotext -v > /dev/null 2>&1") == 0;

    // One kind of printout with texts its PDF must contain. They are searched for separately, in
    // any order and anywhere in the document, so a case says nothing of the layout's positions.
    struct Case {
        const char* kod;
        std::vector<const char*> teksty;
    } cases[] = {
        {"HCH", {"HISTORIA CHOROBY", "Nazwisko i imię", "Pesel", "Płeć", "Rozpoznanie", "J06.9", "Wywiad",
                 "Badanie lekarskie", "Badania dodatkowe", "Zalecenia, wydane skierowania i zaświadczenia",
                 "Zastosowane leczenie", "89.37", "Spirometria", "Wydano zwolnienie", "(Dni 5)", "Pilne",
                 "1/2026"}},
        {"WNB", {"WYKONANE PROCEDURY", "Spirometria", "Strona 1", "Ostatnia strona 1"}},
        {"ZLC", {"WYSTAWIONE ZLECENIA", "Data", "Typ zlecenia", "Gdzie", "Procedura", "Wystawione przez",
                 "Treść / uwagi", "Pilne"}},
        {"WZL", {"ZLECENIE", "Wystawiono w : Gabinet Laryngologiczny", "Rodzaj zlecenia", "Uwagi : Pilne"}},
        {"SKS", {"SKIEROWANIE DO SPECJALISTY", "Rozpoznanie:", "do poradni :", "Kody P1 :", "Pin",
                 "Cel / uzasadnienie porady:", "Badania dotychczas wykonane:"}},
        {"KSR", {"SKIEROWANIE DO SPECJALISTY", "Cel / uzasadnienie porady:"}},
        {"KS1", {"e-skierowanie", "ID zb.w.", "Kod dostępu", "Wystawiono", "PWZ lekarza"}},
        {"SKD", {"SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ", "do pracowni :", "Cel badania:"}},
        {"KDR", {"SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ", "Cel badania:"}},
        {"KD1", {"e-skierowanie", "do pracowni diagnostycznej", "Kod dostępu"}},
        {"SKH", {"SKIEROWANIE DO SZPITALA", "Informacja dla lekarza kierującego"}},
        {"KHR", {"SKIEROWANIE DO SZPITALA"}},
        {"KH1", {"e-skierowanie", "do szpitala"}},
        {"DRH", {"Skierowanie na rehabilitację", "Kody P1 :", "Cel zabiegów (określenie dysfunkcji)", "Lp.",
                 "Podpis wykonującego", "Podpis pacjenta"}},
        {"WLB", {"SKIEROWANIE NA BADANIA LABORATORYJNE", "Proszę o wykonanie następujących badań dla pacjenta",
                 "Umowa NFZ :", "Uwagi :"}},
        {"LBR", {"SKIEROWANIE NA BADANIA LABORATORYJNE", "Umowa NFZ :"}},
        {"DNP", {"DANE PACJENTA", "Zielińska Ewa", "Grupa krwi A Rh+"}},
        {"LKR", {"INFORMACJA DLA LEKARZA KIERUJĄCEGO", "Ostateczne rozpoznanie", "J06.9",
                 "Opis udzielonego świadczenia (obejmuje wykonane badania)",
                 "Wytyczne dotyczące dalszego postępowania medycznego:",
                 "Wskazówki dla lekarza kierującego w zakresie diagnostyki",
                 "Wskazówki dla lekarza kierującego w zakresie farmakoterapii",
                 "Wskazówki dla lekarza kierującego inne", "Kontrola u laryngologa"}},
        {"RLK", {"INFORMACJA DLA LEKARZA KIERUJĄCEGO", "o sposobie oraz efektach cyklu zabiegów", "ICD-10 :",
                 "Data wystawienia skierowania :", "Lekarz kierujący :", "Zalecenia", "Data i czytelny podpis"}},
        {"SKR", {"Skierowanie na zuzuzed fizjoterapeutyczne", "REGON", "NIP", "Cel zabiegów (określenie dysfunkcji)",
                 "Rodzaj zabiegów:", "Okolica ciała", "Podpis pacjenta"}},
        {"UZB", {"STAN UZĘBIENIA", "Szczęka", "Żuchwa", "B - Brak zęba", "C - próChnica",
                 "N - ząb Niewyrżnięty", "U - ząb lub korzeń do Usunięcia"}},
        {"LBZ", {"Wykaz badań laboratoryjnych", "Za okres", "Data", "Badanie", "Pomiar", "Wynik",
                 "Glukoza na czczo", "Glukoza", "98"}},
        {"FKT", {"FARMAKOTERAPIA", "Nazwa środka farmaceutycznego", "Kto podał", "Ketonal", "tabl.", "Kowalski"}},
    };
    for (const Case& c : cases) {
        // Adds the kind's code to any failure in this turn of the loop, since the assertions are
        // shared by all the kinds.
        SCOPED_TRACE(c.kod);
        ASSERT_TRUE(prn->SelectReport(c.kod));
        if (std::string(c.kod) == "HCH")
            prn->cbZakres->setCurrentIndex(2);
        // A dataset a layout declares that the form did not give stops the report.
        const std::string pdf = db->Path() + "." + c.kod + ".pdf";
        // Each kind gets a fresh interaction, so the errors found afterwards are its own and not
        // those of an earlier kind. The fixture's interaction is put back before the assertion,
        // which may leave the test.
        auto answers = std::make_shared<ScriptedInteraction>();
        SetUserInteraction(answers);
        RunHandler([&] { prn->ExportPdf(pdf); });
        SetUserInteraction(interaction);
        ASSERT_TRUE(answers->errors.empty()) << answers->errors.front();
        if (pdftotext) {
            const std::string text = PdfText(pdf);
            for (const char* t : c.teksty)
                EXPECT_NE(text.find(t), std::string::npos) << t << "\n--- in ---\n" << text;
        }
        std::remove(pdf.c_str());
    }
    // The sick-leave band printed only the certificate with its patient.
    ASSERT_TRUE(prn->SelectReport("HCH"));
    // The search in the PDF tells only that the text is there, not how often. The report is
    // therefore run once more and its prepared items counted: two certificates went in, and the
    // one with patient 0 must leave no second "Wydano zwolnienie".
    const TQelPreparedReport& r = prn->RunReport();
    int wydano = 0;
    for (const auto& page : r.Pages)
        for (const auto& item : page.Items)
            wydano += item.Text == QStringLiteral("Wydano zwolnienie");
    EXPECT_EQ(wydano, 1);
    // Asked by the visit's conditions.
    EXPECT_EQ(*wizytaZwolnien, 1);
    // The form was made by the test and not docked in the window, so the test closes and deletes
    // it. The report r is a reference obtained from the form and is not to be used beyond this
    // point.
    TqelForm::CloseExternally(prn.data());
    delete prn.data();
}

TEST_F(HistoriaChorobyDozodoru, PlainSignatureOfTheVisitShowsInTheStatusBar)
{
    QAction* podpis = Akcja("actPodpisHistoriiChoroby");
    ASSERT_NE(podpis, nullptr);
    EXPECT_EQ(podpis->text(), "Podpis historii choroby");
    EXPECT_TRUE(window->findChild<QMenu*>("menuDozodor")->actions().contains(podpis));
    // The single true answers the one question the signing asks, whether to sign the data. The
    // object also records questions and errors, which are compared after the dialog has closed.
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers);
    bool shown = false;
    // Must be set up before the action is triggered, because trigger does not return while the
    // modal dialog is open. An ASSERT inside leaves only the lambda and not the test, so the flag
    // shown is set past it and checked outside; it also catches a dialog that never appeared.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisHistoriiChoroby*>(w);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        EXPECT_EQ(dlg->windowTitle(), "Podpis elektroniczny historii choroby - ambulatorium");
        EXPECT_NE(dlg->xmlBiezacy->XML().find("ambulatoryjna-historia-choroby"), std::string::npos);
        EXPECT_TRUE(dlg->btnOK->isEnabled()) << "a doctor may sign an open visit";
        qeltest::SaveScreenshot(dlg, "dozodor-podpis-historii.png");
        dlg->rbZwykly->setChecked(true);
        dlg->btnOK->click();
    });
    podpis->trigger();
    SetUserInteraction(interaction);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(answers->errors.empty()) << (answers->errors.empty() ? "" : answers->errors[0]);
    EXPECT_EQ(answers->questions, std::vector<std::string>{"Czy podpisać dane historii choroby ?"});
    // The signature is a line of kind PE under the patient's and stay's HISTORIAXML header.
    // Exactly one is expected, so signing twice for one click would fail as well.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML P JOIN HISTORIAXML H ON H.KLUCZ = P.HISTORIAXML "
                  "WHERE H.PACJENT = 612 AND H.POBYT = 900 AND P.RODZAJ = 'PE'"),
              1);
    EXPECT_NE(Pasek().find("Podpisano "), std::string::npos) << Pasek();
    EXPECT_EQ(Pasek().find("zmieniano po podpisie"), std::string::npos) << Pasek();

    // A later change of the visit's data is told beside the signature.
    Exec("UPDATE HISTORIAXML SET OSTATNIA_ZMIANA = DATEADD(1 DAY TO OSTATNIO_PODPISANE) WHERE POBYT = 900");
    // The UPDATE went straight to the database, putting the last change one day after the last
    // signature, and obj still holds the earlier statuses. They have to be read again before
    // OdswiezStany can show the added text in the bar.
    obj->PobierzStatusyPobytu(612, 900, obj->Wizyta(), true);
    window->OdswiezStany();
    EXPECT_NE(Pasek().find(", zmieniano po podpisie "), std::string::npos) << Pasek();
}

TEST_F(HistoriaChorobyDozodoru, QualifiedSignatureThatFailsWritesNothing)
{
    // The question is answered with yes, so the refusal that follows comes from the signing itself
    // and not from the user declining.
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers);
    // More than one modal window can come up here, so the handler tells them apart by type: the
    // signing dialog is filled in, and any other dialog is rejected.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisHistoriiChoroby*>(w);
        if (!dlg) {
            // The certificate choice of the signing service: nothing chosen.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return;
        }
        dlg->rbKwalifikowany->setChecked(true);
        dlg->btnOK->click();
        // After a failed signature the dialog may stay open for another try. It is cancelled then,
        // as the trigger below would otherwise never return.
        if (dlg->isVisible())
            dlg->btnCancel->click();
    });
    Akcja("actPodpisHistoriiChoroby")->trigger();
    SetUserInteraction(interaction);
    EXPECT_FALSE(answers->errors.empty()) << "the failed signature is told";
    // Nothing may be left half done: no line under any header, and no header marked as signed. A
    // HISTORIAXML header without the mark is allowed, as the second count looks only at STATUS_PE.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM HISTORIAXML WHERE STATUS_PE = 'T'"), 0);
    EXPECT_EQ(Pasek().find("Podpisano "), std::string::npos) << Pasek();
}

TEST_F(HistoriaChorobyDozodoru, CancelledVisitMayNotBeSigned)
{
    // Set on the object in memory alone; the visit's row in the database is unchanged, so choosing
    // the patient again before the dialog opens could lose it.
    obj->WizytaAnulowana = true;
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers);
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisHistoriiChoroby*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->btnOK->isEnabled());
        dlg->btnCancel->click();
    });
    Akcja("actPodpisHistoriiChoroby")->trigger();
    SetUserInteraction(interaction);
    // An answer was ready but must stay unused: with OK disabled the user is not even asked
    // whether to sign.
    EXPECT_TRUE(answers->questions.empty());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POZYCJEHISTORIXML"), 0);
}

// "Drukuj historię choroby" docks the printout with the office's kinds; the
// visit's history goes to the preview and to a PDF with its rich-text
// examinations; a kind whose data are not built yet says so.
TEST_F(HistoriaChorobyDozodoru, HistoryPrintoutOfTheVisitToPreviewAndPdf)
{
    // The examination text is RTF while the other two are plain. In code page 1250 the escape \'b3
    // is the letter ł, so the PDF must read "RTG: bez zmian w płucach", with the bold switches
    // gone and the words joined into one sentence.
    Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAZAS1 = 'J06.9', DANE = ? WHERE ID_NFZ = 901",
         {Variant(std::string("[Inne.WywiadLekarski]\r\nKaszel od tygodnia\r\n[Inne.WynikiBadan]\r\n"
                              "{\\rtf1\\ansi\\ansicpg1250 RTG: \\b bez zmian\\b0  w p\\'b3ucach\\par}\r\n"
                              "[Inne.Zalecenia]\r\nKontrola za tydzie\xc5\x84\r\n"))});
    obj->PacjentDozodoru(612, 0, 0, 0, 0, false);
    window->OdswiezStany();
    QAction* druk = Akcja("actDrukHistoriiChoroby");
    ASSERT_NE(druk, nullptr);
    EXPECT_EQ(druk->text(), "Drukuj historię choroby");
    // The printout is docked and not modal, so trigger returns at once and the form can be looked
    // up among the window's children.
    druk->trigger();
    auto* prn = window->findChild<TprnHistoriaChoroby*>();
    ASSERT_NE(prn, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    std::vector<std::string> oferowane;
    for (TQelReport* r : prn->OfferedReports())
        oferowane.push_back(r->ReportType);
    // The vectors are compared whole, so the order in which the kinds are offered is checked along
    // with the set.
    EXPECT_EQ(oferowane, (std::vector<std::string>{"HCH", "WNB", "LBZ", "ZLC", "WZL", "WLB", "LBR", "DNP", "LKR",
                                                    "FKT"}));
    ASSERT_TRUE(prn->SelectReport("HCH"));
    prn->cbZakres->setCurrentIndex(2);
    const TQelPreparedReport& report = prn->RunReport();
    ASSERT_GE(report.PageCount(), 1);
    // With the range at index 2 the history covers just the chosen visit, hence a single record.
    EXPECT_EQ(prn->Dane().dmRuchPrzychodni().RuchPrzychodni.RecordCount(), 1);
    prn->ShowPreview();
    prn->resize(1100, 760);
    qeltest::SaveScreenshot(prn, "dozodor-historia-choroby.png");
    const std::string pdf = db->Path() + ".historia.pdf";
    prn->ExportPdf(pdf);
    if (std::system("pdftotext -v > /dev/null 2>&1") == 0) {
        const std::string cmd = "pdftotext -enc UTF-8 '" + pdf + "' -";
        std::string text;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0)
                text.append(buf, n);
            pclose(p);
        }
        for (const char* expected : {"HISTORIA CHOROBY", "Zielińska Ewa", "80010112345", "Rozpoznanie", "J06.9",
                                     "Wywiad", "Kaszel od tygodnia", "Badania dodatkowe", "RTG: bez zmian w płucach",
                                     "Zalecenia, wydane skierowania i zaświadczenia", "Kontrola za tydzień",
                                     "Zastosowane leczenie"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- in ---\n" << text;
        // The page footer (the extraction may drop its blanks).
        EXPECT_TRUE(text.find("- 1 -") != std::string::npos || text.find("-1-") != std::string::npos) << text;
    }
    std::remove(pdf.c_str());

    // Each run prepares the visit again, once.
    const int przed = prn->Dane().LiczbaPrzygotowan();
    // The count is taken after the preview and the export, which may have prepared data
    // themselves, so only this one run is measured. An increase of two would mean the visit is
    // read twice for one printout.
    prn->RunReport();
    EXPECT_EQ(prn->Dane().LiczbaPrzygotowan(), przed + 1);
}

TEST_F(HistoriaChorobyDozodoru, HistoryOfANarrowPeriodWithoutVisitsHasNoData)
{
    Akcja("actDrukHistoriiChoroby")->trigger();
    auto* prn = window->findChild<TprnHistoriaChoroby*>();
    ASSERT_NE(prn, nullptr);
    ASSERT_TRUE(prn->SelectReport("HCH"));
    // At index 1 the two date fields decide the period, which is why the cases below can steer the
    // outcome by setting them.
    prn->cbZakres->setCurrentIndex(1);
    // Each case names a period and the one message it must end in. In the second, 1 February 2001
    // to 1 January 2001, the wrong order of dates has to be told rather than the lack of data.
    struct Case {
        const char* name;
        QDate od, doDnia;
        const char* blad;
    } cases[] = {
        {"no visit in the period", QDate(2001, 1, 1), QDate(2001, 1, 31), "Brak danych"},
        {"end before the start", QDate(2001, 2, 1), QDate(2001, 1, 1),
         "Data końcowa nie może być wcześniejsza od początkowej"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prn->deHistoriaOd->setDate(c.od);
        prn->deHistoriaDo->setDate(c.doDnia);
        auto answers = std::make_shared<ScriptedInteraction>();
        SetUserInteraction(answers);
        // The error is carried to the interaction that is current during the call, so the scripted
        // one is in place before it and the fixture's is restored only after. The comparison with
        // a list of one also rules out a second message.
        RunHandler([&] { prn->RunReport(); });
        SetUserInteraction(interaction);
        EXPECT_EQ(answers->errors, std::vector<std::string>{c.blad});
    }
}

// A date-time is a number of days with the time as its fraction, so the two parts are simply
// added. The seconds and milliseconds are zero.
TDateTime Chwila(int rok, int miesiac, int dzien, int godzina, int minuta)
{
    return EncodeDate(rok, miesiac, dzien) + EncodeTime(godzina, minuta, 0, 0);
}

// The trimmed non-empty lines of a PDF's text, the columns of a line joined
// by one space.
std::vector<std::string> LiniePdf(const std::string& pdf)
{
    std::vector<std::string> linie;
    std::istringstream in(PdfText(pdf));
    for (std::string l; std::getline(in, l);) {
        std::string zwarty;
        // A blank is dropped only when the last character kept is also a blank, so a run of any
        // length becomes one. "Data     Badanie" turns into "Data Badanie", and the expected lines
        // need not follow column widths.
        for (char c : Trim(l))
            if (!(c == ' ' && !zwarty.empty() && zwarty.back() == ' '))
                zwarty += c;
        // The extraction ends a page with a form feed, which can stand on a line by itself; it is
        // no text of the report and is left out like an empty line.
        if (!zwarty.empty() && zwarty != "\f")
            linie.push_back(zwarty);
    }
    return linie;
}

// LBZ: the patient's laboratory results of the period, one row per test,
// measure and hour; a result after the period's last day and one of another
// patient are left out, a period without results has no data.
TEST_F(HistoriaChorobyDozodoru, LaboratoryResultsOfThePatientInThePeriod)
{
    // The whole test rests on the extracted lines, so without the tool it is skipped and reported
    // as such, not passed.
    if (std::system("pdftotext -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftotext";
    Laboratorium();
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (613, 'Nowak', 'Piotr', '75020254321')");
    // The five results probe the borders of 1 to 12 March. 991 gives two rows, 992 one; 993, late
    // on the last day, still belongs; 994, early on the 13th, does not; 995 lies within the period
    // but is the other patient's. Four rows are therefore left.
    Wynik(991, 612, kMorfologia, Chwila(2026, 3, 5, 7, 20), "HGB=13.5\r\nRBC=4.5\r\n");
    Wynik(992, 612, kGlukoza, Chwila(2026, 3, 5, 7, 20), "GLU=98\r\n");
    Wynik(993, 612, kGlukoza, Chwila(2026, 3, 12, 21, 40), "GLU=105\r\n");
    Wynik(994, 612, kGlukoza, Chwila(2026, 3, 13, 7, 0), "GLU=140\r\n");
    Wynik(995, 613, kGlukoza, Chwila(2026, 3, 5, 7, 20), "GLU=160\r\n");
    // The format governs the period line, 01.03.2026 - 12.03.2026. The rows of the table keep
    // their year-first form whatever is set here.
    TQelProgram::Current()->ProgramFormats().WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    Akcja("actDrukHistoriiChoroby")->trigger();
    auto* prn = window->findChild<TprnHistoriaChoroby*>();
    ASSERT_NE(prn, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    ASSERT_TRUE(prn->SelectReport("LBZ"));
    prn->deBadaniaOd->setDate(QDate(2026, 3, 1));
    prn->deBadaniaDo->setDate(QDate(2026, 3, 12));
    const std::string pdf = db->Path() + ".LBZ.pdf";
    RunHandler([&] { prn->ExportPdf(pdf); });
    ASSERT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    // Times appear as the nearest hour: 07:20 becomes 07:00 and 21:40 becomes 22:00. The rows are
    // grouped by test, with glucose ahead of the morphology although the latter was inserted
    // first, and within the morphology haemoglobin precedes red cells, as in the order of their
    // keys.
    EXPECT_EQ(LiniePdf(pdf), (std::vector<std::string>{
                                 "Przychodnia Pod Lipą",
                                 "Wykaz badań laboratoryjnych",
                                 "Nazwisko i imię : Zielińska Ewa",
                                 "Adres :",
                                 "Pesel : 80010112345 Płeć :",
                                 "Za okres 01.03.2026 - 12.03.2026",
                                 "Data Badanie Pomiar Wynik",
                                 "2026-03-05 07:00 Glukoza na czczo Glukoza 98",
                                 "2026-03-12 22:00 Glukoza na czczo Glukoza 105",
                                 "2026-03-05 07:00 Morfologia krwi Hemoglobina 13.5",
                                 "2026-03-05 07:00 Morfologia krwi Erytrocyty 4.5",
                                 "-1-",
                             }));
    std::remove(pdf.c_str());

    // April holds no result for anyone, so the same form, already used for a good run, must now
    // report the lack of data.
    prn->deBadaniaOd->setDate(QDate(2026, 4, 1));
    prn->deBadaniaDo->setDate(QDate(2026, 4, 30));
    auto answers = std::make_shared<ScriptedInteraction>();
    SetUserInteraction(answers);
    RunHandler([&] { prn->RunReport(); });
    SetUserInteraction(interaction);
    EXPECT_EQ(answers->errors, std::vector<std::string>{"Brak danych"});
}

TEST_F(HistoriaChorobyDozodoru, HistoryBrowserFromTheMenuOpensOnceNotModalOnThePatient)
{
    Exec("UPDATE RUCHPRZYCHODNI SET WIZYTA = 1, CHOROBAZAS1 = 'J06.9' WHERE ID_NFZ = 901");
    QAction* historia = Akcja("actHistoria");
    ASSERT_NE(historia, nullptr);
    EXPECT_EQ(historia->text(), "Historia choroby");
    window->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(window->Akcja("actHistoria")->isEnabled());
    historia->trigger();
    // The window keeps the browser in a guarded pointer, which the test uses both to find the form
    // and, at the end, to see that it is gone.
    auto* f = qobject_cast<TfrmHistoriaPacjenta*>(window->FHistoriaPacjenta.data());
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    EXPECT_EQ(f->FMasterForm.data(), window.get());
    EXPECT_FALSE(f->IsModalForm());
    EXPECT_TRUE(f->isWindow()) << "not docked";
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), "Historia pacjenta");
    TQelClientDataSet& wizyty = f->Dane().dmRuchPrzychodni().WykazRuchuPrzychodni;
    ASSERT_TRUE(wizyty.Active());
    EXPECT_EQ(wizyty.FieldByName("ID_NFZ").AsInteger(), 901);
    // Already visible: the menu opens no second one.
    historia->trigger();
    // Comparing the pointer shows that the second trigger neither replaced the form nor made
    // another, and the single record below that it did not load the visits twice.
    EXPECT_EQ(window->FHistoriaPacjenta.data(), f);
    EXPECT_EQ(f->Dane().dmRuchPrzychodni().WykazRuchuPrzychodni.RecordCount(), 1);
    // Without a patient the action is off.
    f->close();
    // The freeing is looked for only after pending events have been handled. From here on f and
    // the dataset reference wizyty must not be used, since both belonged to the closed form.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->FHistoriaPacjenta.isNull()) << "freed after close";
    // Clears the chosen visit, and with it the patient. The states are then worked out anew, as
    // the enabling of the action does not follow by itself.
    window->findChild<QAction*>("actWyczyscWizyte")->trigger();
    window->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(Akcja("actHistoria")->isEnabled());
}

} // namespace

namespace {

// The session's sick-leave module lends the visit's certificates to the
// visit's XML record and to the history printout, each through a module of
// its own.
TEST_F(HistoriaChorobyDozodoru, TheVisitsCertificateReachesTheVisitRecordAndThePrintout)
{
    Exec("UPDATE RUCHPRZYCHODNI SET WIZYTA = 1, CHOROBAZAS1 = 'J06.9' WHERE ID_NFZ = 901");
    // The doctor's symbol is what the record must carry as nr-prawa-wyk-zawodu, so it is set
    // before the record is built.
    Exec("UPDATE OSOBY SET SYMBOL = '1234567' WHERE KLUCZ = ?", {Variant(kJan)});
    // A real certificate row, unlike the first test, which replaces the module. It gives only the
    // first and last day, so the five days are computed: 14 - 10 + 1. The indication code 1 must
    // come out in words, as "Powinien leżeć".
    Exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, ODDNIA, DODNIA, SZPITAL, "
         "WSKAZANIA, CHOROBA, KREWNY, KOD1) VALUES (612, 900, ?, 1, 1, 612, ?, '2026-03-10', '2026-03-10', "
         "'2026-03-14', 0, '1', 'J06', '0', 'B')",
         {Variant(kUnit), Variant(kJan)});
    obj->PacjentDozodoru(612, 0, 0, 0, 0, false);
    window->OdswiezStany();
    const std::string xml = obj->UtworzXMLWizytyWGabinecie(nullptr, true, "{B}");
    const std::size_t at = xml.find("<Zwolnienie ");
    ASSERT_NE(at, std::string::npos) << xml;
    // Cuts out the one element, from its opening to its closing "/>", the 2 being the length of
    // that mark. Comparing the whole string fixes the order of the attributes too, so a reordering
    // in the record fails here.
    EXPECT_EQ(xml.substr(at, xml.find("/>", at) + 2 - at),
              "<Zwolnienie Ubezpieczony=\"Zielińska Ewa\" Pesel=\"80010112345\" Lekarz=\"Kowalski Jan\" "
              "nr-prawa-wyk-zawodu=\"1234567\" od-dnia=\"2026-03-10\" do-dnia=\"2026-03-14\" dni=\"5\" "
              "w-szpitalu=\"0\" Choroba=\"J06\" Wskazanie=\"Powinien leżeć\" Kod1=\"B\"/>");

    // The printout now gets the certificate from the session's own module, as the factory on obj
    // was left alone. The same row must therefore show up both in the XML above and in the pages
    // below.
    FormRef<TprnHistoriaChoroby> prn = new TprnHistoriaChoroby();
    FormOptions options;
    options.paramObject = obj;
    options.args = {Arg(""), Arg(kUnit), Arg("Gabinet Laryngologiczny")};
    RunHandler([&] { ExecuteForm(prn, options); });
    ASSERT_TRUE(prn) << (interaction->errors.empty() ? "" : interaction->errors.back());
    ASSERT_TRUE(prn->SelectReport("HCH"));
    prn->cbZakres->setCurrentIndex(2);
    const TQelPreparedReport& r = prn->RunReport();
    // Holds copies of the matching texts in the order of the pages, so the comparison checks that
    // the caption comes first, the day count follows, and neither is printed twice.
    std::vector<QString> teksty;
    for (const auto& page : r.Pages)
        for (const auto& item : page.Items)
            if (item.Text.contains(QStringLiteral("zwolnienie")) || item.Text.contains(QStringLiteral("Dni 5")))
                teksty.push_back(item.Text);
    EXPECT_EQ(teksty, (std::vector<QString>{QStringLiteral("Wydano zwolnienie"), QStringLiteral("(Dni 5)")}));
    TqelForm::CloseExternally(prn.data());
    delete prn.data();
}

} // namespace
