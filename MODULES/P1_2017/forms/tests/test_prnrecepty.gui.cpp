// The prescription printouts on a database made by the updater's scripts,
// opened as the prescriptions form and the pools form open them: which
// prescriptions are loaded and marked printed, the blanks taken from a pool,
// the printed pages read back (texts, Data Matrix and interleaved 2 of 5
// codes), the conditions page, and mailing through the notice module.
#include "prnRecepty.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "ReceptyPola.h"
#include "QelUserInteraction.h"
#include "SMSMail.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SMSMailTestowy.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qel;
using qel::test::SMSMailTestowy;
namespace fs = std::filesystem;

namespace {

// What a tool prints for a file: pdftotext, dmtxread, zbarimg.
std::string Uruchom(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // The wait ends after 60 seconds, and it also fails when the program cannot be started. The
    // text returned then matches no expected output and shows up in the failure message.
    if (!p.waitForFinished(60000))
        return "(" + program.toStdString() + " did not finish)";
    // The output is read as UTF-8, so that Polish letters compare equal to the literals of the
    // tests.
    return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

// Empty lines and carriage returns are dropped: "a\r\n\nb" gives "a" and "b". The tests can then
// look for a code as a complete line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty())
                out.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A last line without a line break is still waiting here and would be lost otherwise.
    if (!line.empty())
        out.push_back(line);
    return out;
}

// The derived fixtures change blokada_ or adrMail_ and then call this SetUp, which writes both
// into the database. A change made after SetUp would have no effect on the stored rows.
class Drukowanie : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base goes first because it provides system_, which the next line and the modules
        // below use.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The tests' own PDFs have a directory to themselves. The mailing test recognises by it
        // that a PDF found elsewhere in the temporary directory came from the printout.
        dir_ = fs::path(test::PrivateTempDir()) / "recepty_wydruki";
        fs::create_directories(dir_);
        ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(ui_);
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON) VALUES (1, 'Przychodnia', '123456785')");
        // The unit's settings are stored as INI text. T forbids printing a prescription twice,
        // which brings the filter on unprinted ones and the question after printing; F lifts both.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, FIRMA, DANE) VALUES (3, 'Poradnia ogólna', 'P', 1, ?)",
             {Variant(std::string("[Domyslne]\r\nBlokadaWielokrotnegoDrRecept=") + (blokada_ ? "T" : "F") + "\r\n")});
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, GRUPA) VALUES (7, 'Lekarska', 'Anna', '1234567', 'L')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMAIL, ADRMIEJSCOWOSC) VALUES (1, 'Nowak', 'Jan', "
             "'80010100001', ?, 'Kraków')",
             {Variant(adrMail_)});
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (10, 1, 3, "
             "TIMESTAMP '2026-05-04 08:00', 'A')");
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, CHOROBAZAS1) "
             "VALUES (100, 10, 1, 1, 3, 2026, 1, TIMESTAMP '2026-05-04 09:00', 'J06')");
        KontekstWizyty k;
        // The session belongs to a user of group L, for whom the conditions test expects printing
        // to be allowed.
        k.GrupaUzytkownika = "L";
        sesja_ = std::make_unique<TobjPrzychodni>(*system_, k);
        sesja_->SetZaklad(3);
        sesja_->FieldByName("Dozodor").SetAsInteger(3);
        sesja_->dmPacjenci().SetKluczPacjenta(1);
        sesja_->SetPacjent(1);
        sesja_->FieldByName("Pobyt").SetAsInteger(10);
        sesja_->FieldByName("Wizyta").SetAsInteger(1);
        // The visit date and the context's Today below are the same fixed day, so printed dates
        // and the default period do not depend on the clock.
        sesja_->FieldByName("DataPrzyjecia").SetAsDateTime(EncodeDate(2026, 5, 4));
        ReceptyContext c;
        // The context keeps a pointer to the fixture's parameter list, which is declared before
        // the modules and so outlives them.
        c.Variables = &zmienne_;
        c.Zaklad = 3;
        c.Today = EncodeDate(2026, 5, 4);
        recepty_ = std::make_unique<TdmRecepty>(*system_, c);
        recepty_->Wizyta = sesja_.get();
        // The printout is opened with the session alone, so the prescriptions module is registered
        // there by name. The wrapper takes a raw pointer, and the module stays owned by recepty_.
        receptyNazwa_ = std::make_unique<ModulNazwany<TdmRecepty>>(recepty_.get());
        sesja_->SetQelObject("dmRecepty", receptyNazwa_.get());
    }
    void TearDown() override
    {
        // The window works on the modules, so it is released before them. The name wrapper follows
        // before its module, and the session goes last because the prescriptions module points to
        // it.
        ReleaseForm(OknoDrukowaniaRecept());
        receptyNazwa_.reset();
        recepty_.reset();
        pule_.reset();
        sesja_.reset();
        // The makers set by the mailing tests capture local variables by reference, so none may
        // stay installed after its test.
        SetSMSMailMaker({});
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be deleted does
        // not fail the test.
        fs::remove_all(dir_, ec);
    }

    // A prescription of the visit with one item per name.
    void Recepta(int klucz, const char* typ, const char* wydrukowana, const char* numer,
                 std::vector<const char*> pozycje, const char* p1Klucz = "", const char* kod = "")
    {
        // An empty mark, P1 key or access code is stored as null, so "" for wydrukowana means not
        // printed yet. The issue date is 4 May and the realisation date 6 May 2026, the two dates
        // the tests look for on paper.
        Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, LP, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, TYPRECEPTY, "
             "DATAWYSTAWIENIA, DATAREALIZACJI, DOKUMENT, KOORDYNACJA, KASACHORYCH, UPRAWNIENIA, CITO, NUMER, NR_NFZ, "
             "WYDRUKOWANA, P1_KLUCZ, P1_KOD_DOSTEPU) VALUES (?, ?, 1, 10, 3, 1, 7, ?, TIMESTAMP '2026-05-04 09:10', "
             "TIMESTAMP '2026-05-06 00:00', '80010100001', 'P', '07', 'X', 'C', ?, 123, ?, ?, ?)",
             {Variant(klucz), Variant(klucz), Variant(typ), Variant(numer), *wydrukowana ? Variant(wydrukowana) : Variant(),
              *p1Klucz ? Variant(p1Klucz) : Variant(), *kod ? Variant(kod) : Variant()});
        // Items are numbered from 1 and refer to the key of the header inserted above.
        int poz = 1;
        for (const char* nazwa : pozycje)
            Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, ODPLATNOSC) "
                 "VALUES (?, ?, 10, ?, '1', 'op.', '1 x dziennie', '100')",
                 {Variant(klucz), Variant(poz++), Variant(nazwa)});
    }
    // The printout as the prescriptions form's "Drukuj" opens it.
    TprnRecepty& OtworzRecepty()
    {
        // The list is opened again on each call, so prescriptions inserted before it are in the
        // module when the window opens.
        recepty_->ReceptyPacjentaOtworz(*sesja_, true, "N", true, false, false);
        DrukujReceptyWizyty(nullptr, *sesja_);
        auto* prn = qobject_cast<TprnRecepty*>(OknoDrukowaniaRecept().data());
        EXPECT_NE(prn, nullptr);
        return *prn;
    }
    // The printout as the pools form's "Druk pustych recept" opens it.
    TprnRecepty& OtworzPuste(const char* wolny, const char* koniec)
    {
        // The end of the pool belongs to it: "100" and "101" give two numbers, 100 and 101. The
        // values are bound in the order of the columns, the end before the next free number, and
        // the pool must exist before the module opens its list below.
        Exec("INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, DATA, TYPRECEPTY, "
             "POCZATEK) VALUES (1, '07', 7, 100, CAST(? AS NUMERIC(18,0)), CAST(? AS NUMERIC(18,0)), '2026-01-01', "
             "'8', '01')",
             {Variant(koniec), Variant(wolny)});
        ReceptyContext c;
        c.Variables = &zmienne_;
        c.Zaklad = 3;
        c.Today = EncodeDate(2026, 5, 4);
        pule_ = std::make_unique<TdmRecepty>(*system_, c);
        pule_->NumeryReceptOtworz(0, 7);
        // This opener gets the pools' module in place of a session, and the window it leaves in
        // the same shared reference is in blank mode.
        DrukujPusteRecepty(nullptr, *pule_);
        auto* prn = qobject_cast<TprnRecepty*>(OknoDrukowaniaRecept().data());
        EXPECT_NE(prn, nullptr);
        return *prn;
    }
    // Runs the type to a PDF; the error text when it stops.
    std::string Pdf(TprnRecepty& prn, const std::string& typ, const std::string& nazwa = "wydruk.pdf")
    {
        EXPECT_TRUE(prn.SelectReport(typ)) << typ;
        const std::string plik = (dir_ / nazwa).string();
        // The printout reports a refusal by throwing Error. Its text becomes the result, so the
        // tests compare with "" for success and with the message otherwise.
        try {
            prn.ExportPdf(plik);
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }
    std::string Tekst(const std::string& nazwa = "wydruk.pdf")
    {
        // With -layout the columns of the page stay side by side, separated by runs of blanks,
        // which the entitlement test relies on. The final dash sends the text to standard output.
        return Uruchom("pdftotext", {"-layout", QString::fromStdString((dir_ / nazwa).string()), "-"});
    }
    int Strony(const std::string& nazwa = "wydruk.pdf")
    {
        const std::string info = Uruchom("pdfinfo", {QString::fromStdString((dir_ / nazwa).string())});
        const auto at = info.find("Pages:");
        // "Pages:" has six characters and stoi skips the blanks after it, so "Pages:   2" gives 2.
        // Without that line the result is -1, which no expected page count equals.
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }
    // The first page as a picture at 300 dpi.
    std::string Obraz(const std::string& nazwa = "wydruk.pdf")
    {
        const std::string png = (dir_ / "strona").string();
        // With -singlefile the tool adds .png to the given name and no page number, so the path
        // returned below is known in advance. Each call overwrites the previous picture.
        Uruchom("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-png", "-singlefile",
                         QString::fromStdString((dir_ / nazwa).string()), QString::fromStdString(png)});
        return png + ".png";
    }
    std::string Znacznik(const std::string& klucz)
    {
        // Null is read as an empty string, so the tests see "" for unprinted, "T" for printed and
        // "A" for cancelled.
        return Value("SELECT COALESCE(WYDRUKOWANA, '') FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(klucz)}).AsString();
    }

    bool blokada_ = true;
    std::string adrMail_ = "jan.nowak@poczta.pl";
    // The mail host is what makes mailing available in the window. There are no SMS settings, so
    // the same list also gives the case of SMS not being offered.
    TQelParamList zmienne_{"[Domyslne]\nKCh=07\n[Powiadomienia]\nPowMailHost=smtp.example.com\n"
                           "PowMailAdres=rejestracja@example.com\nPowMailHaslo=ENC1:zapisane\n"};
    fs::path dir_;
    std::shared_ptr<ScriptedInteraction> ui_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TobjPrzychodni> sesja_;
    std::unique_ptr<TdmRecepty> recepty_, pule_;
    std::unique_ptr<ModulNazwany<TdmRecepty>> receptyNazwa_;
};

TEST_F(Drukowanie, TheConditionsPageAndItsTextsFollowTheType)
{
    // No prescription exists here: the window, its list of types and its conditions have to work
    // before there is anything to print.
    TprnRecepty& prn = OtworzRecepty();
    EXPECT_EQ(prn.windowTitle().toStdString(), "Drukowanie recept");
    std::vector<std::string> raporty;
    for (TQelReport* r : prn.OfferedReports())
        raporty.push_back(r->ReportType + " " + r->Caption);
    EXPECT_EQ(raporty, (std::vector<std::string>{"RC1 Wydruk recepty", "RPC DLA PACJENTA",
                                                  "RP1 Informacja o receptach elektronicznych"}));
    auto* zakladki = prn.findChild<QTabWidget*>();
    ASSERT_NE(zakladki, nullptr);
    bool warunki = false;
    // The page is found by its title and by holding the range group, so the test does not depend
    // on its position among the tabs.
    for (int i = 0; i < zakladki->count(); ++i)
        warunki = warunki || (zakladki->tabText(i) == "Warunki ogólne" && zakladki->isTabVisible(i) &&
                              zakladki->widget(i)->isAncestorOf(prn.rgZakres));
    EXPECT_TRUE(warunki);
    EXPECT_EQ(prn.rgZakres->title().toStdString(), "Zakres");
    // The range starts at index 1, all prescriptions of the visit; index 0 narrows it to the
    // current one.
    EXPECT_EQ(prn.rgZakres->ItemIndex(), 1);
    EXPECT_EQ(prn.rgZakres->ItemText(), "Wszystkie z bieżącej wizyty");
    prn.rgZakres->SetItemIndex(0);
    EXPECT_EQ(prn.rgZakres->ItemText(), "Bieżąca recepta");
    EXPECT_EQ(prn.lbUwaga->text().toStdString(),
              "UWAGA : Każdorazowo wydruk/podgląd generuje puste recepty pobierając numery recept z dostępnej puli. "
              "Aby uniknąć ponownego generowania należy wpisać zerową ilość recept - w takim przypadku "
              "wydruk/podgląd będzie dotyczył poprzednio wygenerowanych recept");
    bool ilosc = false;
    for (QLabel* l : prn.findChildren<QLabel*>())
        ilosc = ilosc || l->text() == "Ilość recept";
    EXPECT_TRUE(ilosc);
    // Prescription mode: the range only; mailing offered with a mail server.
    EXPECT_FALSE(prn.rgZakres->isHidden());
    // The edits for the count and the period are hidden through their parent widgets, so the
    // labels beside them disappear too. isHidden reports explicit hiding, whatever the state of
    // the window itself.
    EXPECT_TRUE(prn.edIloscRecept->parentWidget()->isHidden());
    EXPECT_TRUE(prn.lbUwaga->isHidden());
    EXPECT_TRUE(prn.edPocz->parentWidget()->isHidden());
    EXPECT_TRUE(prn.DostepnyMail());
    EXPECT_FALSE(prn.DostepnySMS());
    EXPECT_TRUE(prn.actMail->isVisible());
    EXPECT_TRUE(prn.CanPrint()) << "a doctor always prints";
}

TEST_F(Drukowanie, TheBlankModeOffersItsTwoTypesWithTheirConditions)
{
    TprnRecepty& prn = OtworzPuste("100", "200");
    std::vector<std::string> raporty;
    for (TQelReport* r : prn.OfferedReports())
        raporty.push_back(r->ReportType + " " + r->Caption);
    EXPECT_EQ(raporty, (std::vector<std::string>{"PST Wydruk pustych recept", "WKZ Wykaz pustych recept"}));
    EXPECT_TRUE(prn.TrybPustych());
    EXPECT_EQ(prn.edIloscRecept->text().toStdString(), "10");
    // The default period is the last 30 days up to the context's day: from 4 April to 4 May 2026.
    EXPECT_EQ(prn.edPocz->GetDate(), EncodeDate(2026, 5, 4) - 30);
    EXPECT_EQ(prn.edKon->GetDate(), EncodeDate(2026, 5, 4));
    // Choosing the type is enough to switch the conditions. Blanks need the count and the warning,
    // their list needs the period.
    ASSERT_TRUE(prn.SelectReport("PST"));
    EXPECT_TRUE(prn.rgZakres->isHidden());
    EXPECT_FALSE(prn.edIloscRecept->parentWidget()->isHidden());
    EXPECT_FALSE(prn.lbUwaga->isHidden());
    EXPECT_TRUE(prn.edPocz->parentWidget()->isHidden());
    ASSERT_TRUE(prn.SelectReport("WKZ"));
    EXPECT_TRUE(prn.rgZakres->isHidden());
    EXPECT_TRUE(prn.edIloscRecept->parentWidget()->isHidden());
    EXPECT_TRUE(prn.lbUwaga->isHidden());
    EXPECT_FALSE(prn.edPocz->parentWidget()->isHidden());
    // The mail server is configured here as well, so it is the blank mode that withholds mailing.
    EXPECT_FALSE(prn.actMail->isVisible());
    // One printout window: the prescriptions' opener takes it over.
    TprnRecepty& recepty = OtworzRecepty();
    EXPECT_FALSE(recepty.TrybPustych());
    // The assertion protects the call of front below, which has no meaning on an empty list.
    ASSERT_FALSE(recepty.OfferedReports().empty());
    EXPECT_EQ(recepty.OfferedReports().front()->ReportType, "RC1");
}

TEST_F(Drukowanie, PrintingTwiceForbiddenLoadsOnlyUnprintedAndMarksThem)
{
    // The three marks are covered: unprinted, printed and cancelled. With double printing
    // forbidden, only 501 qualifies for the paper form.
    Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin"});
    Recepta(502, "8", "T", "0107000000000000012490", {"Paracetamol"});
    Recepta(503, "8", "A", "0107000000000000012500", {"Ibuprofen"});
    TprnRecepty& prn = OtworzRecepty();
    ASSERT_EQ(Pdf(prn, "RC1"), "");
    EXPECT_EQ(Strony(), 1);
    const std::string tekst = Tekst();
    EXPECT_NE(tekst.find("Amoxicillin"), std::string::npos);
    EXPECT_EQ(tekst.find("Paracetamol"), std::string::npos);
    EXPECT_EQ(tekst.find("Ibuprofen"), std::string::npos) << "a cancelled prescription is never loaded";
    // The question comes once, and the scripted yes is what lets 501 be marked; the other two keep
    // the marks they had.
    EXPECT_EQ(ui_->questions, (std::vector<std::string>{"Czy wydruk jest poprawny ?"}));
    EXPECT_EQ(Znacznik("501"), "T");
    EXPECT_EQ(Znacznik("502"), "T");
    EXPECT_EQ(Znacznik("503"), "A");
    // The prescriptions form's list shows the mark.
    ASSERT_TRUE(recepty_->NaglowekRecepty.Locate("KLUCZ", {Variant(501)}));
    EXPECT_EQ(Trim(recepty_->NaglowekRecepty.FieldByName("WYDRUKOWANA").AsString()), "T");
    // All printed now.
    EXPECT_EQ(Pdf(prn, "RC1"), "Brak danych recepty lub została już wydrukowana");
    // The information sheet follows the same rule as the paper form and refuses when the
    // prescriptions are already printed.
    EXPECT_EQ(Pdf(prn, "RP1"), "Brak danych recepty lub została już wydrukowana");
    // The patient's copy prints printed ones too and marks nothing.
    ASSERT_EQ(Pdf(prn, "RPC"), "");
    // Two pages stand for 501 and 502, since a printed mark does not exclude a prescription from
    // the copies while a cancelled one does.
    EXPECT_EQ(Strony(), 2);
    const std::string kopia = Tekst();
    EXPECT_NE(kopia.find("Amoxicillin"), std::string::npos);
    EXPECT_NE(kopia.find("Paracetamol"), std::string::npos);
    EXPECT_EQ(kopia.find("Ibuprofen"), std::string::npos);
    // Still the single question of the paper form: the copy did not ask.
    EXPECT_EQ(ui_->questions.size(), 1u);
    // "Bieżąca recepta": the one the prescriptions form stands on.
    ASSERT_TRUE(recepty_->NaglowekRecepty.Locate("KLUCZ", {Variant(502)}));
    // The order matters in substance: the form's list has been moved to 502, and index 0 takes the
    // row it stands on, so a single page results.
    prn.rgZakres->SetItemIndex(0);
    ASSERT_EQ(Pdf(prn, "RPC"), "");
    EXPECT_EQ(Strony(), 1);
    EXPECT_NE(Tekst().find("Paracetamol"), std::string::npos);
}

TEST_F(Drukowanie, ANoToTheQuestionLeavesThePrescriptionsUnmarked)
{
    // One scripted no, with false for further questions. The return value of SetUserInteraction is
    // not needed, because previous_ already holds what TearDown must restore.
    ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, false);
    SetUserInteraction(ui_);
    Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin"});
    TprnRecepty& prn = OtworzRecepty();
    ASSERT_EQ(Pdf(prn, "RC1"), "");
    EXPECT_EQ(ui_->questions, (std::vector<std::string>{"Czy wydruk jest poprawny ?"}));
    EXPECT_EQ(Znacznik("501"), "");
    // The marks decide what may be printed, so after a no the same prescription passes the filter
    // a second time.
    ASSERT_EQ(Pdf(prn, "RC1"), "") << "not marked: printed again";
}

TEST_F(Drukowanie, NothingToPrintGivesTheTypesMessage)
{
    TprnRecepty& prn = OtworzRecepty();
    EXPECT_EQ(Pdf(prn, "RC1"), "Brak danych recepty lub została już wydrukowana");
    // The copy's message does not mention earlier printing, because printed prescriptions are not
    // excluded from it.
    EXPECT_EQ(Pdf(prn, "RPC"), "Brak danych recepty");
    EXPECT_EQ(Pdf(prn, "RP1"), "Brak danych recepty lub została już wydrukowana");
    // With nothing loaded the export stops before the question about a correct printout.
    EXPECT_TRUE(ui_->questions.empty());
}

TEST_F(Drukowanie, ThePaperPrescriptionReadsBackWithItsCodes)
{
    Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin 500 mg", "Paracetamol 500 mg"},
            "2607000001234567890123456789", "4321");
    TprnRecepty& prn = OtworzRecepty();
    ASSERT_EQ(Pdf(prn, "RC1"), "");
    // Both items belong to one prescription, so they share one page.
    EXPECT_EQ(Strony(), 1);
    const std::string tekst = Tekst();
    for (const char* napis :
         {"Świadczeniodawca", "Recepta", "0107000000000000012386", "Pacjent", "Nowak Jan", "Uprawnienia",
          "dodatkowe : X", "Odpłatność", "Amoxicillin 500 mg", "Paracetamol 500 mg", "1 x dziennie",
          "Wystawiono e-receptę, kod dostępu :", "4321", "Data wystawienia", "04.05.2026",
          "Data realizacji \"od dnia\"", "06.05.2026", "Dane i podpis osoby uprawnionej", "Wydruk własny"})
        EXPECT_NE(tekst.find(napis), std::string::npos) << napis << "\n" << tekst;
    // Type 8 carries the signature line of an authorised person; the doctor's line belongs to type
    // 9, tested below.
    EXPECT_EQ(tekst.find("Dane i podpis lekarza"), std::string::npos);
    // "Lekarz" follows the prescription's doctor.
    ASSERT_TRUE(prn.dmOsoby().Osoby.Active());
    EXPECT_EQ(prn.dmOsoby().Osoby.FieldByName("KLUCZ").AsInteger(), 7);
    // The prescription number's bar code reads back as the number.
    const std::string obraz = Obraz();
    // zbarimg writes one code per line with its kind in front, hence the prefix "I2/5:".
    // Interleaved 2 of 5 encodes digits in pairs, and the 22 digits of the number make 11 of them.
    const std::vector<std::string> kody = Lines(Uruchom("zbarimg", {"-q", QString::fromStdString(obraz)}));
    EXPECT_NE(std::find(kody.begin(), kody.end(), "I2/5:0107000000000000012386"), kody.end())
        << testing::PrintToString(kody);
}

// The patient's document as a bar code only for a PESEL ("P" or no
// coordination).
TEST_F(Drukowanie, ThePatientsDocumentIsABarCodeOnlyForAPesel)
{
    // A PESEL has 11 digits, an odd count for a code made of pairs, so the expected content is
    // taken from DokumentZKodem and not written as the bare number.
    const std::string kod = "I2/5:" + DokumentZKodem("80010100001");
    for (const char* koordynacja : {"P", "", "E"}) {
        SCOPED_TRACE(koordynacja);
        // The items are deleted before the headers they refer to, and each pass starts with a
        // single prescription.
        Exec("DELETE FROM RECEPTY");
        Exec("DELETE FROM NAGLOWEKRECEPTY");
        Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin"});
        // Recepta always writes P, so the coordination of the case is set afterwards; an empty
        // string stands for null.
        Exec("UPDATE NAGLOWEKRECEPTY SET KOORDYNACJA = ?", {*koordynacja ? Variant(koordynacja) : Variant()});
        // The window is released so that each pass opens a new one on the changed row.
        ReleaseForm(OknoDrukowaniaRecept());
        TprnRecepty& prn = OtworzRecepty();
        ASSERT_EQ(Pdf(prn, "RC1"), "");
        const std::vector<std::string> kody = Lines(Uruchom("zbarimg", {"-q", QString::fromStdString(Obraz())}));
        const bool jest = std::find(kody.begin(), kody.end(), kod) != kody.end();
        EXPECT_EQ(jest, std::string(koordynacja) != "E") << testing::PrintToString(kody);
    }
}

TEST_F(Drukowanie, AnRpwPrescriptionHasTheDoctorsSignatureAndNoRealisationDate)
{
    Recepta(501, "9", "", "0107000000000000012399", {"Morphini sulfas"});
    TprnRecepty& prn = OtworzRecepty();
    ASSERT_EQ(Pdf(prn, "RC1"), "");
    const std::string tekst = Tekst();
    EXPECT_NE(tekst.find("Dane i podpis lekarza"), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("Dane i podpis osoby uprawnionej"), std::string::npos);
    EXPECT_EQ(tekst.find("Data realizacji"), std::string::npos);
    // The row does have a realisation date of 6 May, so its absence on paper comes from type 9 and
    // not from missing data.
    EXPECT_EQ(tekst.find("06.05.2026"), std::string::npos);
    EXPECT_NE(tekst.find("Rpw"), std::string::npos);
}

TEST_F(Drukowanie, ThePatientsCopiesCarryTheAccessCodeAsDataMatrix)
{
    Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin 500 mg"}, "2607000001234567890123456789",
            "4321");
    TprnRecepty& prn = OtworzRecepty();
    ASSERT_EQ(Pdf(prn, "RPC"), "");
    const std::string kopia = Tekst();
    // The line of an item is put together from its quantity, unit and name: 1, "op." and
    // "Amoxicillin 500 mg".
    for (const char* napis : {"DLA PACJENTA kody e-recepty", "Nowak Jan", "Kod dostępu : 4321",
                              "1 op. Amoxicillin 500 mg", "Wyst. 04.05.2026", "Real od 06.05.2026",
                              "Lekarz : Lekarska Anna"})
        EXPECT_NE(kopia.find(napis), std::string::npos) << napis << "\n" << kopia;
    // The page carries two Data Matrix codes, the access code and the P1 key. -n ends each with a
    // line break for Lines, and -N 2 stops the scan after the second.
    const std::vector<std::string> kody = Lines(Uruchom("dmtxread", {"-n", "-N", "2", QString::fromStdString(Obraz())}));
    EXPECT_NE(std::find(kody.begin(), kody.end(), "4321"), kody.end()) << testing::PrintToString(kody);
    EXPECT_NE(std::find(kody.begin(), kody.end(), "2607000001234567890123456789"), kody.end())
        << testing::PrintToString(kody);

    ASSERT_EQ(Pdf(prn, "RP1"), "");
    const std::string informacja = Tekst();
    // The sentence is broken over two lines in print, so its two parts are looked for separately.
    for (const char* napis : {"Informacja o receptach elektronicznych", "Nowak Jan",
                              "Informacja umożliwia realizację recept elektronicznych, nie zastępując", "jednak ich treści",
                              "https://pacjent.gov.pl", "Amoxicillin 500 mg", "1234567"})
        EXPECT_NE(informacja.find(napis), std::string::npos) << napis << "\n" << informacja;
    EXPECT_EQ(Znacznik("501"), "") << "the copies never mark";
}

TEST_F(Drukowanie, BlanksAreTakenFromThePoolAndPrintedAgainWithZero)
{
    TprnRecepty& prn = OtworzPuste("100", "101");
    // Two free numbers, three asked for.
    prn.edIloscRecept->setText("3");
    // Three blanks are asked for and two numbers are free. The count is checked before the first
    // number is taken, so no blank is stored.
    EXPECT_EQ(Pdf(prn, "PST"), "Brak wystarczającej puli numerów");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PUSTERECEPTY").AsInteger(), 0);
    prn.edIloscRecept->setText("0");
    // Zero means the blanks generated before, and at this point this window has none.
    EXPECT_EQ(Pdf(prn, "PST"), "Brak ilości recept do wygenerowania");
    prn.edIloscRecept->setText("2");
    ASSERT_EQ(Pdf(prn, "PST"), "");
    EXPECT_EQ(Strony(), 2);
    // The inner select sorts the numbers before LIST joins them, so the expected text can name 100
    // first and 101 second.
    EXPECT_EQ(Value("SELECT LIST(NUMER, ',') FROM (SELECT NUMER FROM PUSTERECEPTY ORDER BY NUMER)").AsString(),
              TekstNumeruRecepty("01", "07", 100, "8") + "," + TekstNumeruRecepty("01", "07", 101, "8"));
    // The pools form's counters show the numbers taken.
    EXPECT_EQ(pule_->NumeryRecept.FieldByName("NR_WOLNY").Value().AsDecimal(0).Units(), 102);
    const std::string tekst = Tekst();
    for (const char* napis : {"Świadczeniodawca", "Recepta", "Pacjent", "PESEL", "Oddział NFZ", "Uprawnienia",
                              "dodatkowe", "Odpłatność", "Data wystawienia", "Data realizacji \"od dnia\"",
                              "Dane i podpis lekarza", "Wydruk własny"})
        EXPECT_NE(tekst.find(napis), std::string::npos) << napis;
    EXPECT_NE(tekst.find(TekstNumeruRecepty("01", "07", 100, "8")), std::string::npos);
    // The picture shows the first page only, so the code expected is that of number 100.
    const std::vector<std::string> kody = Lines(Uruchom("zbarimg", {"-q", QString::fromStdString(Obraz())}));
    EXPECT_NE(std::find(kody.begin(), kody.end(), "I2/5:" + TekstNumeruRecepty("01", "07", 100, "8")), kody.end())
        << testing::PrintToString(kody);
    // Used up now; zero prints the same blanks again without a new one.
    prn.edIloscRecept->setText("1");
    EXPECT_EQ(Pdf(prn, "PST"), "Brak wystarczającej puli numerów");
    prn.edIloscRecept->setText("0");
    ASSERT_EQ(Pdf(prn, "PST"), "");
    // Two pages come out again while the table still holds two rows, so the blanks were reused and
    // no number was spent.
    EXPECT_EQ(Strony(), 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PUSTERECEPTY").AsInteger(), 2);
}

// The pools form stands on another unit's pool with three free numbers; the
// doctor's pool for no unit, where the numbers come from, has two.
TEST_F(Drukowanie, AFailingTakeKeepsTheBlanksBeforeItAndTheCountersShowThem)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (99, 'Inna poradnia', 'P')");
    // This pool has the three numbers 500 to 502 and belongs to unit 99, whereas OtworzPuste
    // inserts the doctor's pool with no unit.
    Exec("INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, ZAKLAD, NR_START, NR_END, NR_WOLNY, DATA, TYPRECEPTY, "
         "POCZATEK) VALUES (2, '07', 7, 99, 500, 502, 500, '2025-01-01', '8', '01')");
    TprnRecepty& prn = OtworzPuste("100", "101");
    // Standing here makes the check of the count pass, as three are asked for and three are free.
    // The numbers then come from pool 1, where 100 and 101 are taken and the third request fails.
    ASSERT_TRUE(pule_->NumeryRecept.Locate("LP", {Variant(2)}));
    prn.edIloscRecept->setText("3");
    EXPECT_EQ(Pdf(prn, "PST"), "Brak numeru recepty");
    // The failure does not undo the takes before it: two blanks stay stored and the counter of
    // pool 1 stands at 102.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PUSTERECEPTY").AsInteger(), 2);
    EXPECT_EQ(Value("SELECT CAST(NR_WOLNY AS INTEGER) FROM NUMERYRECEPT WHERE LP = 1").AsInteger(), 102);
    ASSERT_TRUE(pule_->NumeryRecept.Locate("LP", {Variant(1)}));
    EXPECT_EQ(pule_->NumeryRecept.FieldByName("NR_WOLNY").Value().AsDecimal(0).Units(), 102)
        << "the pools form's counters are read again";
    // The two stay for a printout with zero.
    prn.edIloscRecept->setText("0");
    ASSERT_EQ(Pdf(prn, "PST"), "");
    EXPECT_EQ(Strony(), 2);
}

// The additional entitlement printed on the paper form.
TEST_F(Drukowanie, TheAdditionalEntitlementFollowsTheMarksOfTheItems)
{
    // An empty senior or ciaza is written as null, meaning that the item has no such mark.
    struct Case {
        const char* uprawnienia;
        const char* senior;
        const char* ciaza;
        const char* printed;
    };
    // X gives way to a mark of the items, so X with S prints "S". Another entitlement is kept
    // after the mark, so IB with S prints "S IB", and without a mark IB stands alone.
    const Case cases[] = {{"X", "S", "", "dodatkowe : S"}, {"IB", "S", "", "dodatkowe : S IB"},
                          {"X", "", "C", "dodatkowe : C"}, {"IB", "", "C", "dodatkowe : C IB"},
                          {"IB", "", "", "dodatkowe : IB"}};
    int klucz = 600;
    TprnRecepty* prn = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uprawnienia) + "/" + c.senior + "/" + c.ciaza);
        // Cancelling the earlier prescriptions leaves the new one as the only one loaded, so the
        // text read below belongs to this case.
        Exec("UPDATE NAGLOWEKRECEPTY SET WYDRUKOWANA = 'A'");
        Recepta(++klucz, "8", "", "0107000000000000012386", {"Amoxicillin"});
        Exec("UPDATE NAGLOWEKRECEPTY SET UPRAWNIENIA = ? WHERE KLUCZ = ?", {Variant(c.uprawnienia), Variant(klucz)});
        Exec("UPDATE RECEPTY SET SENIOR = ?, CIAZA = ? WHERE RECEPTA = ?",
             {*c.senior ? Variant(c.senior) : Variant(), *c.ciaza ? Variant(c.ciaza) : Variant(), Variant(klucz)});
        // The window is opened for the first case and kept. Later prescriptions are inserted while
        // it is open, so printing has to read them from the database each time.
        if (!prn)
            prn = &OtworzRecepty();
        ASSERT_EQ(Pdf(*prn, "RPC"), "");
        // Both exports use the same file name, so the paper form must come second for Tekst to
        // read it.
        ASSERT_EQ(Pdf(*prn, "RC1"), "");
        const std::string tekst = Tekst();
        const auto at = tekst.find("dodatkowe : ");
        ASSERT_NE(at, std::string::npos) << tekst;
        // Up to the end of its column: the line's end or a run of blanks.
        const std::size_t end = std::min(tekst.find('\n', at), tekst.find("  ", at));
        // The first double blank or line break ends the value, so the single blank in "S IB" stays
        // inside it. A search that finds nothing gives npos, the largest value, and min then takes
        // the other one.
        EXPECT_EQ(tekst.substr(at, end - at), c.printed);
    }
}

TEST_F(Drukowanie, TheListOfBlanksNamesTheDoctorAndPeriodAndItsLastPage)
{
    TprnRecepty& prn = OtworzPuste("100", "300");
    prn.edIloscRecept->setText("60");
    // The list shows blanks already taken, so the 60 are generated first. The list goes to a file
    // of its own.
    ASSERT_EQ(Pdf(prn, "PST"), "");
    ASSERT_EQ(Pdf(prn, "WKZ", "wykaz.pdf"), "");
    EXPECT_EQ(Strony("wykaz.pdf"), 2);
    const std::string tekst = Tekst("wykaz.pdf");
    for (const char* napis : {"WYKAZ PUSTYCH RECEPT", "Lekarska Anna", "Data", "Typ", "Numer recepty", "04-05-2026",
                              "Strona 1", "Ostatnia strona 2"})
        EXPECT_NE(tekst.find(napis), std::string::npos) << napis << "\n" << tekst;
    // The last page says "Ostatnia strona 2" instead. The search is case-sensitive, so that small
    // s does not count as a match.
    EXPECT_EQ(tekst.find("Strona 2"), std::string::npos);
    // Sixty numbers from 100 end at 159, so the last row of the list is present too.
    EXPECT_NE(tekst.find(TekstNumeruRecepty("01", "07", 159, "8")), std::string::npos);
}

TEST_F(Drukowanie, AMailedPrintoutGoesThroughTheNoticeModuleAndItsFileIsRemoved)
{
    Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin"});
    // kolejka says whether the module accepts the message for sending, wynik whether the sending
    // succeeds. An empty info or blad means that no message of that kind may appear.
    struct Case {
        const char* name;
        bool kolejka, wynik;
        std::string info, blad;
    };
    const Case cases[] = {
        {"Sent", true, true, "Wydruk wysłany", ""},
        {"FailedSend", true, false, "", "UWAGA : Wystąpiły błędy wysyłki\n\rSerwer odrzucił wiadomość"},
        {"NotQueued", false, false, "", "Błędne dane do wysyłki"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is shared with the module, so it can still be read if the module is gone.
        auto zapis = std::make_shared<SMSMailTestowy::Zapis>();
        SMSMailTestowy* modul = nullptr;
        // The maker is set before the window opens, because the module is made during the opening;
        // the assertion on modul below confirms it. It refers to variables of this pass and is
        // replaced in the next one.
        SetSMSMailMaker([&](TdmSystem*) {
            auto m = std::make_unique<SMSMailTestowy>(zapis);
            m->kolejka = c.kolejka;
            m->wynik = c.wynik;
            modul = m.get();
            return m;
        });
        // A window left from the previous case would keep that case's module, so it is released
        // first.
        ReleaseForm(OknoDrukowaniaRecept());
        ui_->infos.clear();
        ui_->errors.clear();
        TprnRecepty& prn = OtworzRecepty();
        ASSERT_NE(modul, nullptr);
        EXPECT_EQ(zapis->mailHost, "smtp.example.com");
        EXPECT_EQ(zapis->mailHaslo, "ENC1:zapisane") << "the stored password goes on protected";
        ASSERT_TRUE(prn.SelectReport("RPC"));
        prn.MailReport();
        EXPECT_EQ(zapis->temat, "DLA PACJENTA");
        EXPECT_EQ(zapis->tresc, "Mail z receptą z systemu S.TARVEL");
        EXPECT_EQ(zapis->odbiorcyListy, 55);
        EXPECT_EQ(zapis->rodzaj, "G");
        EXPECT_EQ(zapis->zaklad, 3);
        EXPECT_EQ(zapis->typ, "M");
        EXPECT_EQ(zapis->opis, "DLA PACJENTA");
        EXPECT_EQ(zapis->mail, "Mail z receptą z systemu S.TARVEL");
        // The attachment was there when the module received it and is gone after MailReport, in
        // the failing cases as well as in the successful one.
        EXPECT_TRUE(zapis->plikIstnial);
        EXPECT_EQ(fs::path(zapis->zalacznik).extension(), ".pdf");
        EXPECT_FALSE(fs::exists(zapis->zalacznik)) << "the exported file is removed after the send";
        EXPECT_EQ(zapis->pacjent, 1);
        EXPECT_EQ(zapis->adrMail, "jan.nowak@poczta.pl");
        // A message that was not accepted is never sent, so the count is 0 for NotQueued and 1 for
        // a sending that fails.
        EXPECT_EQ(zapis->wyslano, c.kolejka ? 1 : 0);
        EXPECT_EQ(ui_->infos, c.info.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.info});
        EXPECT_EQ(ui_->errors, c.blad.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.blad});
        EXPECT_EQ(Znacznik("501"), "") << "mailing a copy marks nothing";
    }
}

TEST_F(Drukowanie, MailingWithoutTheModuleOrAnAddressStopsWithItsMessage)
{
    // No maker is installed in this test, so the window has no notice module to mail through.
    Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin"});
    TprnRecepty& prn = OtworzRecepty();
    ASSERT_TRUE(prn.SelectReport("RPC"));
    try {
        prn.MailReport();
        // Reached only when MailReport returns normally; the expected course is the exception
        // handled below.
        FAIL() << "mailed without the notice module";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : Powiadomienia SMS i e-mail");
    }
    // PDFs lying directly in the tests' own directory are left out of the count, so a file found
    // here would be an attachment exported by MailReport.
    int pliki = 0;
    for (const auto& wpis : fs::recursive_directory_iterator(test::PrivateTempDir()))
        pliki += wpis.path().extension() == ".pdf" && wpis.path().parent_path() != dir_ ? 1 : 0;
    EXPECT_EQ(pliki, 0) << "nothing exported before the module";

}

// A patient without a mail address: its message, and nothing reaches the
// notice module.
class DrukowanieBezAdresu : public Drukowanie {
protected:
    void SetUp() override
    {
        // The address has no @ and so is no mail address. It is set before the base SetUp, which
        // writes it to the patient's row.
        adrMail_ = "jan.nowak";
        Drukowanie::SetUp();
    }
};

TEST_F(DrukowanieBezAdresu, MailingStopsBeforeTheNoticeModule)
{
    Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin"});
    auto zapis = std::make_shared<SMSMailTestowy::Zapis>();
    // A working module is installed, so the stop can come only from the address. The empty rodzaj
    // and the zero count below show that it received nothing.
    SetSMSMailMaker([&](TdmSystem*) { return std::make_unique<SMSMailTestowy>(zapis); });
    TprnRecepty& prn = OtworzRecepty();
    ASSERT_TRUE(prn.SelectReport("RPC"));
    try {
        prn.MailReport();
        FAIL() << "mailed without an address";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak adresu mailowego pacjenta");
    }
    EXPECT_EQ(zapis->rodzaj, "");
    EXPECT_EQ(zapis->wyslano, 0);
}

// A unit that allows printing twice: the paper form is marked without a
// question and prints again.
class DrukowanieWielokrotne : public Drukowanie {
protected:
    void SetUp() override
    {
        // The setting goes into the unit's row during the base SetUp, so it has to be changed
        // before that call.
        blokada_ = false;
        Drukowanie::SetUp();
    }
};

TEST_F(DrukowanieWielokrotne, ThePaperFormIsMarkedWithoutAQuestionAndPrintsAgain)
{
    Recepta(501, "8", "", "0107000000000000012386", {"Amoxicillin"});
    Recepta(502, "8", "T", "0107000000000000012490", {"Paracetamol"});
    TprnRecepty& prn = OtworzRecepty();
    ASSERT_EQ(Pdf(prn, "RC1"), "");
    // Without the ban the filter on unprinted prescriptions is off, so 502 with its T gives the
    // second page.
    EXPECT_EQ(Strony(), 2) << "printed ones too";
    EXPECT_TRUE(ui_->questions.empty());
    EXPECT_EQ(Znacznik("501"), "T");
    ASSERT_EQ(Pdf(prn, "RC1"), "");
    // 501 is marked by now and both pages still appear, so the mark is kept as information and no
    // longer blocks printing.
    EXPECT_EQ(Strony(), 2);
}

TEST(AdresPortalu, TheSettingOrThePublishedAddress)
{
    // A missing list and a list without the key lead to the same default, so a caller may pass a
    // null pointer. The key is read from the section Recepty.
    TQelParamList pusta;
    EXPECT_EQ(AdresPortaluPacjenta(nullptr), "https://pacjent.gov.pl");
    EXPECT_EQ(AdresPortaluPacjenta(&pusta), "https://pacjent.gov.pl");
    TQelParamList ustawiona("[Recepty]\nAdresPortaluPacjenta=https://ikp.example.pl\n");
    EXPECT_EQ(AdresPortaluPacjenta(&ustawiona), "https://ikp.example.pl");
}

} // namespace
