// "Drukowanie faktur" on a database made by the updater's scripts, opened as
// the sales invoice form opens it: each of the ten layouts rendered to PDF
// from an invoice of a firm or of a person, the recipient checks, the first
// printing user, the register mode's list, and the single and group mailing
// through the notice module (its working PDFs gone after the run).
#include "prnFaktury.h"

#include "QelControls.h"
#include "QelContentKinds.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "SMSMail.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SMSMailTestowy.h"
#include "support/SmtpFake.h"
#include "QelEncoding.h"
#include "dSMSMail.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;
using qel::test::SMSMailTestowy;
namespace fs = std::filesystem;

namespace {

// Runs a command-line tool and returns its standard output as UTF-8. A tool that cannot be
// started, or runs over 60 seconds, gives a text in brackets instead, so the checks on the result
// fail with a readable reason. The exit code and the error output are not looked at.
std::string Uruchom(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return "(" + program.toStdString() + " did not finish)";
    return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
}

// Counts the PDFs in a folder and its subfolders; a missing folder counts as none. The tests call
// it after a mailing to see that no working file was left behind. The error code keeps the
// existence check and the opening of the folder from throwing.
int PlikiPdf(const fs::path& katalog)
{
    int n = 0;
    std::error_code ec;
    if (fs::exists(katalog, ec))
        for (const auto& w : fs::recursive_directory_iterator(katalog, ec))
            n += w.path().extension() == ".pdf" ? 1 : 0;
    return n;
}

// The text's lines with their runs of spaces shortened to one, blank lines left out.
std::string Wiersze(const std::string& tekst)
{
    std::string out, wiersz;
    std::istringstream in(tekst);
    while (std::getline(in, wiersz)) {
        std::string w;
        // A space is kept only after a character that is not a space, so indents vanish and runs
        // shrink: "  Razem :   150,00" becomes "Razem : 150,00". This makes the comparison
        // independent of the column widths pdftotext reproduces. Trailing spaces and form feeds
        // are cut next, so a line holding just a page break counts as blank.
        for (char z : wiersz)
            if (z != ' ' || (!w.empty() && w.back() != ' ')) w += z;
        while (!w.empty() && (w.back() == ' ' || w.back() == '\f')) w.pop_back();
        if (!w.empty() && w != "\f") out += w + "\n";
    }
    return out;
}

// The three pages of the firm invoice 10 of the fixture.
std::vector<std::string> StronyFaktury10()
{
    // The values follow from SetUp: lines of 100 and 50 with no VAT give 150, "Przelew" is the
    // name given to payment type P, and Ewa Księgowa is the session's user. The number
    // 1/F/FV/3/2026 combines the document's number, type, kind, month and year. Labels with
    // nothing after them belong to data the fixture leaves unset.
    return std::vector<std::string>{
                  "Data wystawienia : 10-03-2026\nData sprzedaży : 10-03-2026\ntel.\nNIP REGON\n"
                  "FAKTURA 1/F/FV/3/2026\nNabywca\nApteka Pod Lipą Sp. z o.o.\nKraków Lipowa 5\nNIP 111-222-33-44\n"
                  "GTU : JPK : Rodzaj :\nWartość netto : 150,00 Kwota VAT : 0,00 Wartość brutto : 150,00\n"
                  "Przelew do dnia 24-03-2026 Do zapłaty 150,00\nSłownie : sto pięćdziesiąt zł zero gr\n"
                  "Bank : Konto :\nUwagi :\nEwa Księgowa\nPodpis osoby upoważnionej Podpis osoby upoważnionej\n"
                  "Strona 1\n",
                  "SPECYFIKACJA DO FAKTURY 1/F/FV/3/2026\n"
                  "Lp Nazwa usługi / towaru PKWiU Ilość Jm Cena netto NETTO VAT BRUTTO\n"
                  "1 Wizyta lekarska 1 szt 100,00 100,00 0,00 100,00\n2 Badanie EKG 1 szt 50,00 50,00 0,00 50,00\n"
                  "Razem : 150,00 0,00 150,00\nStrona 2\n",
                  "ZESTAWIENIE VAT DO FAKTURY 1/F/FV/3/2026\nStawka VAT Netto Vat Brutto\n150,00 0,00 150,00\n"
                  "Razem : 150,00 0,00 150,00\nStrona 3\n"};
}

// Fixture with three invoices of March 2026 in register 1: 10 for a firm with a mail address, 11
// for a firm without one, 12 for a person. Pojedyncza and Rejestr open the print window in its two
// modes through the program's own entry point. A test that opens a second single invoice releases
// the window first, because the new opening replaces the module the old window works on.
class DrukFaktur : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // A global pointer, cleared again in TearDown so it does not outlast the system it points
        // to.
        SetDmSystem(system_.get());
        // The tests' own exports go to dir_, the program's temporary PDFs to robocze_. Keeping
        // them apart lets PlikiPdf count just what the program left behind.
        dir_ = fs::path(test::PrivateTempDir()) / "faktury_wydruki";
        robocze_ = fs::path(test::PrivateTempDir()) / "faktury_robocze";
        fs::create_directories(dir_);
        fs::create_directories(robocze_);
        // A newly created folder gets its mode from the process's umask, so access is set to the
        // owner alone explicitly.
        fs::permissions(robocze_, fs::perms::owner_all, fs::perm_options::replace);
        SetDocumentsWorkingFolder(robocze_.string() + "/");
        ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        // The former interaction is kept so that TearDown can put it back.
        previous_ = SetUserInteraction(ui_);
        program_ = std::make_unique<TQelProgram>("DOZODOR", "Dozodor", 17.02, 17.02);
        TQelProgram::SessionState s;
        s.database = std::shared_ptr<Connection>(db_->OpenAnother());
        s.sysdba = true;
        // This key is what DRUKOWAL must hold after the first printing, and the names below appear
        // on the printed invoice.
        s.userKey = 17;
        s.userFirstName = "Ewa";
        s.userLastName = "Księgowa";
        program_->AttachSession(std::move(s));
        // Default mail settings; NaSerwerTestowy overwrites the host and the address for the tests
        // that really send.
        program_->ProgramVariables().SetParamText(
            "[Powiadomienia]\nPowMailHost=smtp.example.com\nPowMailAdres=faktury@example.com\n");
        // Gives a name to the code P that the documents carry as TypPlatnosci; the invoice prints
        // this name before the payment date.
        program_->ProgramParams().WriteAsString("TypyPlatnosci", "P", "Przelew");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NIP, KORMAIL, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) VALUES "
             "(1, 'Apteka Pod Lipą', 'Apteka Pod Lipą Sp. z o.o.', '111-222-33-44', 'biuro@apteka.pl', 'Kraków', "
             "'Lipowa', '5')");
        // No KORMAIL here, which makes this firm the case that cannot be mailed.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1) VALUES (2, 'Hurtownia Bez Adresu', 'Hurtownia Bez Adresu')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMAIL, ADRMIEJSCOWOSC) VALUES "
             "(3, 'Nowak', 'Anna', '80010100001', 'anna@poczta.pl', 'Tarnów')");
        // No document is put into register 2, so it serves as the empty register in the printing
        // and mailing tests.
        for (const char* d : {"(1, 2026, 'F', 'FV', 'Faktury sprzedaży')", "(2, 2026, 'F', 'FZL', 'Zaliczki')"})
            Exec(std::string("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES ") + d);
        Dokument(10, 1, "1", "FIRMA = 1");
        Dokument(11, 1, "2", "FIRMA = 2");
        Dokument(12, 1, "3", "PACJENT = 3");
        // The documents have to exist by now, because Linia also adds its amounts to the
        // document's sums.
        Linia(10, 1, "Wizyta lekarska", 100, 0, 100);
        Linia(10, 2, "Badanie EKG", 50, 0, 50);
        Linia(11, 1, "Badania okresowe", 200, 0, 200);
        Linia(12, 1, "Konsultacja", 150, 0, 150);
        finanse_ = std::make_unique<TobjFinanse>(*system_);
    }
    void TearDown() override
    {
        // The window goes first, as it works on the caller's module and the finance object
        // released next. The maker is emptied because the tests' makers capture the fixture or
        // their own locals, which are about to end.
        ReleaseForm(OknoDrukowaniaFaktur());
        wywolujacy_.reset();
        finanse_.reset();
        SetSMSMailMaker({});
        program_.reset();
        SetDocumentsWorkingFolder("");
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
        // With an error code a failed removal does not throw out of the clean-up.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::remove_all(robocze_, ec);
    }
    void Dokument(int klucz, int definicja, const std::string& numer, const std::string& podmiot)
    {
        // The sums start at zero and grow as Linia adds lines. The number is right-aligned to 15
        // characters, so "1" is stored as 14 spaces and the digit; numer must not be longer than
        // 15, as the subtraction is unsigned.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, NETTO, VAT, RAZEM, VATTYP, DANE) "
             "VALUES (?, ?, 2026, 3, 2026, 3, 'F', 'FV', ?, '2026-03-10', '2026-03-10', '2026-03-10', "
             "'2026-03-10', '2026-03-24', 0, 0, 0, 'P', '[Ogolne]\nTypPlatnosci=P\n')",
             {Variant(klucz), Variant(definicja), Variant(std::string(15 - numer.size(), ' ') + numer)});
        // The recipient comes as a piece of SQL, such as "FIRMA = 1" or "PACJENT = 3", so one
        // helper serves both kinds of invoice.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET " + podmiot + " WHERE KLUCZ = ?", {Variant(klucz)});
    }
    void Linia(int dokument, int lp, const char* opis, double netto, double vat, double brutto)
    {
        // The quantity is fixed at 1, so the price equals the net amount and netto is bound twice.
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, OPIS, ILOSC, JM, CENA, NETTO, VAT, "
             "BRUTTO, TYPVAT) VALUES (?, ?, 2026, 3, ?, 1, 'szt', ?, ?, ?, ?, 'Z')",
             {Variant(dokument), Variant(lp), Variant(opis), Variant(netto), Variant(netto), Variant(vat),
              Variant(brutto)});
        // Keeps the document's sums equal to the total of its lines: document 10 goes from 0 to
        // 100 and then to 150.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET NETTO = NETTO + ?, VAT = VAT + ?, RAZEM = RAZEM + ? WHERE KLUCZ = ?",
             {Variant(netto), Variant(vat), Variant(brutto), Variant(dokument)});
    }
    // The printout as the invoice form opens it for one of its invoices.
    TprnFaktury& Pojedyncza(std::int64_t faktura, const std::string& typy = "FKF;FKO;KFF;KFO;ZAL;ZL1;SWF;SWK;KPF;KPK")
    {
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        k.Parametry = &program_->ProgramParams();
        // Replaces the module of an earlier opening, which is why the earlier window has to be
        // released before this call.
        wywolujacy_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        wywolujacy_->UstawObiektyModulu(1, &finanse_->DaneRoczne(0, 2026));
        wywolujacy_->SetMiesiac(3);
        // The caller's module stands on the same invoice that the options name below.
        wywolujacy_->SetKluczDokumentu(faktura);
        OtwarcieDrukuFaktur o;
        o.Typy = typy;
        o.Faktura = faktura;
        o.Dokumenty = wywolujacy_.get();
        // Counts how often the window reports that it stored the printing user, which is when the
        // invoice form would refresh.
        o.PoZapisieDrukujacego = [this] { ++odswiezenia_; };
        DrukujFaktury(nullptr, *finanse_, o);
        auto* prn = qobject_cast<TprnFaktury*>(OknoDrukowaniaFaktur().data());
        EXPECT_NE(prn, nullptr);
        return *prn;
    }
    // With neither an invoice nor a caller's module in the options the window opens in register
    // mode, where year, month and register are chosen in the window itself.
    TprnFaktury& Rejestr()
    {
        OtwarcieDrukuFaktur o;
        o.Typy = "FKF;FKO";
        DrukujFaktury(nullptr, *finanse_, o);
        auto* prn = qobject_cast<TprnFaktury*>(OknoDrukowaniaFaktur().data());
        EXPECT_NE(prn, nullptr);
        return *prn;
    }
    // Runs the type to a PDF: its text, or the error when it stops.
    std::string Pdf(TprnFaktury& prn, const std::string& typ)
    {
        // A layout that cannot be selected is reported under its code, and the test goes on to the
        // export.
        EXPECT_TRUE(prn.SelectReport(typ)) << typ;
        // Named after the layout, so a second export of the same layout overwrites the first.
        // Tests that need page counts read this file after the call.
        const std::string plik = (dir_ / (typ + ".pdf")).string();
        try {
            prn.ExportPdf(plik);
        } catch (const Error& e) {
            // Turning the error into text lets a test compare a refusal the same way as a
            // printout, for instance with "Błąd: Faktura nie jest dla firmy".
            return std::string("Błąd: ") + e.what();
        }
        return Uruchom("pdftotext", {"-layout", QString::fromStdString(plik), "-"});
    }
    // The program's own notice module, mailing to the fake server on the loopback.
    void NaSerwerTestowy(test::SmtpFake& smtp, const test::TestCa& ca)
    {
        // Has to run before the first mailing, since it changes the settings and installs the
        // maker that builds the module.
        TQelParamList& z = program_->ProgramVariables();
        z.WriteAsString("Powiadomienia", "PowMailHost", "127.0.0.1");
        z.WriteAsString("Powiadomienia", "PowMailAdres", "faktury@poradnia.example.pl");
        z.WriteAsInteger("Powiadomienia", "PowMailPort", smtp.Port());
        // Copied into the maker by value, as the maker is kept after this function has returned.
        const std::string caFile = ca.CaFile();
        SetSMSMailMaker([this, caFile](TdmSystem* s) {
            UstawieniaModuluSMSMail u;
            u.Poczta.CaFile = caFile;
            auto m = std::make_unique<TdmSMSMailBaza>(*s, u);
            // Takes the place of the dialog for the mail's subject and body: it notes what was
            // offered, changes nothing and accepts. The number of notes therefore tells how often
            // the user would have been asked.
            m->OknoDanychMaila = [this](std::string& t, std::string& b) {
                pytania_.push_back(t + "|" + b);
                return true;
            };
            return m;
        });
    }
    // The pages of the PDF a mail carries.
    std::vector<std::string> StronyZalacznika(const test::SmtpFake::Wiadomosc& mail)
    {
        // Works on the raw message: the attachment's header is found first, the empty line after
        // it ends the part's headers, and the next boundary ends the content.
        const std::string naglowek = "Content-Disposition: attachment; filename=\"";
        const auto at = mail.dane.find(naglowek);
        // No attachment gives no pages, which cannot equal the three expected ones.
        if (at == std::string::npos) return {};
        const auto od = mail.dane.find("\r\n\r\n", at);
        // The 4 skips the CR LF CR LF of the empty line. The length is the boundary's position
        // less the content's start, od + 4.
        std::string base64 = mail.dane.substr(od + 4, mail.dane.find("\r\n--", od + 4) - od - 4);
        // Mail folds base64 into lines, so the breaks are removed to leave one unbroken text for
        // the decoder.
        std::erase(base64, '\r');
        std::erase(base64, '\n');
        const std::string plik = (dir_ / "zalacznik.pdf").string();
        {
            // The inner block closes the stream, so the whole PDF is on disk before pdfinfo opens
            // it. Binary mode keeps the bytes unchanged.
            std::ofstream out(plik, std::ios::binary);
            out << DecodeBase64(base64);
        }
        return Strony(plik);
    }
    // The stored send lists: kind, type and status of the list, the recipient's status and address.
    std::string Wysylki()
    {
        // Makes one entry per recipient, parted by semicolons, so comparing with a single entry
        // also shows that nobody else was put on a list.
        return Value("SELECT LIST(L.RODZAJ || L.TYP || L.STATUS || '|' || W.STATUS || '|' || W.ADRMAIL, ';') "
                     "FROM WYSYLKI_PACJENTA W JOIN PACZKI_WYSYLEK P ON P.KLUCZ = W.PACZKA "
                     "JOIN LISTA_WYSYLEK L ON L.KLUCZ = P.LISTA")
            .AsString();
    }
    // The text of each page of a PDF, its lines as Wiersze gives them.
    std::vector<std::string> Strony(const std::string& plik)
    {
        const QString p = QString::fromStdString(plik);
        const std::string info = Uruchom("pdfinfo", {p});
        const auto od = info.find("Pages:");
        std::vector<std::string> out;
        // When pdfinfo is missing or rejects the file there is no "Pages:" in its output, and the
        // result is an empty list.
        if (od == std::string::npos) return out;
        // The count starts 6 characters on, after "Pages:", and stoi skips the spaces before it.
        // Taking the pages one by one shows on which page a text stands, which the text of the
        // whole file would not.
        for (int s = 1; s <= std::stoi(info.substr(od + 6)); ++s)
            out.push_back(Wiersze(Uruchom("pdftotext", {"-layout", "-f", QString::number(s), "-l", QString::number(s), p, "-"})));
        return out;
    }
    std::int64_t Drukowal(int klucz)
    {
        // An empty column reads as 0, so 0 means that no printing user is recorded.
        return Value("SELECT COALESCE(DRUKOWAL, 0) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(klucz)})
            .AsInteger();
    }

    fs::path dir_, robocze_;
    // Kept here so the tests can read the messages and errors the program showed.
    std::shared_ptr<ScriptedInteraction> ui_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TQelProgram> program_;
    std::unique_ptr<TobjFinanse> finanse_;
    // Stands for the module of the invoice form that opens the printout. The window gets a plain
    // pointer to it, so it has to live as long as the window.
    std::unique_ptr<TdmDokumentyKsiegowe> wywolujacy_;
    int odswiezenia_ = 0;
    std::vector<std::string> pytania_;   // subject|body offered in "Dane do maila"
};

bool Zawiera(const std::string& tekst, const std::string& co)
{
    return tekst.find(co) != std::string::npos;
}

} // namespace

TEST_F(DrukFaktur, EachLayoutRendersItsInvoice)
{
    struct Przypadek {
        const char* typ;
        std::int64_t faktura;
        std::vector<std::string> teksty;
    };
    // The layouts for firms are tried on invoice 10 and those for persons on invoice 12, because a
    // layout refuses an invoice of the other kind.
    const std::vector<Przypadek> przypadki = {
        {"FKF", 10, {"FAKTURA", "Apteka Pod Lipą Sp. z o.o.", "111-222-33-44", "Wizyta lekarska", "Badanie EKG",
                     "Do zapłaty", "150,00", "sto pięćdziesiąt", "Przelew do dnia 24-03-2026",
                     "Podpis osoby upoważnionej", "Ewa Księgowa"}},
        {"KFF", 10, {"FAKTURA KORYGUJĄCA", "Apteka Pod Lipą Sp. z o.o."}},
        {"ZAL", 10, {"FAKTURA ZALICZKOWA", "Zaliczka : netto 150,00"}},
        {"SWF", 10, {"UMOWA.:", "Odbiorca-", "Typ rachunku:", "Usługi zwolnione na podstawie art. 43"}},
        {"KPF", 10, {"Wsk. kor.", "Odbiorca-"}},
        {"SWK", 10, {"FAKTURA KORYGUJĄCA", "UMOWA.:"}},
        {"KPK", 10, {"FAKTURA KORYGUJĄCA", "Wsk. kor."}},
        {"FKO", 12, {"FAKTURA", "Nowak Anna", "80010100001", "Konsultacja", "150,00"}},
        {"KFO", 12, {"FAKTURA KORYGUJĄCA", "Nowak Anna"}},
        {"ZL1", 12, {"FAKTURA ZALICZKOWA", "Nowak Anna"}},
    };
    for (const Przypadek& p : przypadki) {
        // Names the layout in the message of a failed check, as the same lines run for all ten.
        SCOPED_TRACE(p.typ);
        TprnFaktury& prn = Pojedyncza(p.faktura);
        const std::string tekst = Pdf(prn, p.typ);
        for (const std::string& t : p.teksty)
            EXPECT_TRUE(Zawiera(tekst, t)) << t << "\n" << tekst;
        EXPECT_FALSE(Zawiera(tekst, "mechanizm podzielonej płatności")) << "the box is not ticked";
        // The next pass replaces the caller's module, so this window must be gone by then.
        ReleaseForm(OknoDrukowaniaFaktur());
    }
}

// Each invoice prints three pages: the invoice with its sums, the list of its lines and its VAT rates.
TEST_F(DrukFaktur, EachInvoicePrintsItsInvoiceSpecificationAndVatPages)
{
    // Exports and closes the window, then reads the pages from the file that stays on disk. The
    // text returned by Pdf is not needed: had the export stopped, there would be no file and no
    // pages to compare.
    const auto strony = [&](const std::string& typ) {
        TprnFaktury& prn = Pojedyncza(10);
        Pdf(prn, typ);
        ReleaseForm(OknoDrukowaniaFaktur());
        return Strony((dir_ / (typ + ".pdf")).string());
    };
    EXPECT_EQ(strony("FKF"), StronyFaktury10());
    // The NFZ invoices print the VAT exemption below their rates.
    const auto nfz = strony("SWF");
    // Stops here on a wrong count, since the checks below index all three pages.
    ASSERT_EQ(nfz.size(), 3u);
    const std::string zwolnienie = "Usługi zwolnione na podstawie art. 43 ust. 1 pkt 18 ustawy o VAT - PKWiU 86";
    // rfind with position 0 equal to 0 means that the page starts with this text. What may follow
    // the exemption, down to the page number, is left open.
    EXPECT_EQ(nfz[2].rfind("ZESTAWIENIE VAT DO FAKTURY 1/F/FV/3/2026\nStawka VAT Netto Vat Brutto\n150,00 0,00 150,00\n"
                           "Razem : 150,00 0,00 150,00\n" + zwolnienie, 0), 0u)
        << nfz[2];
    // "Strona 3" and its line break are 9 characters, so the page number must close the page.
    EXPECT_EQ(nfz[2].substr(nfz[2].size() - 9), "Strona 3\n");
    // The exemption belongs to the VAT page and must not turn up on the first two.
    EXPECT_FALSE(Zawiera(nfz[0], zwolnienie)) << nfz[0];
    EXPECT_FALSE(Zawiera(nfz[1], zwolnienie)) << nfz[1];
}

TEST_F(DrukFaktur, TheSplitPaymentNoteFollowsTheTickedBox)
{
    // The opening is written out here because Pojedyncza has no way to pass the two split payment
    // options.
    wywolujacy_.reset();
    KontekstDokumentowKsiegowych k;
    k.DateFormat = "dd.mm.yyyy";
    wywolujacy_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
    wywolujacy_->UstawObiektyModulu(1, &finanse_->DaneRoczne(0, 2026));
    wywolujacy_->SetMiesiac(3);
    wywolujacy_->SetKluczDokumentu(10);
    OtwarcieDrukuFaktur o;
    o.Faktura = 10;
    o.Dokumenty = wywolujacy_.get();
    o.PokazUwageSplit = o.PokazSplit = true;
    DrukujFaktury(nullptr, *finanse_, o);
    auto* prn = qobject_cast<TprnFaktury*>(OknoDrukowaniaFaktur().data());
    ASSERT_NE(prn, nullptr);
    qeltest::DriverOkien d(prn);
    EXPECT_TRUE(d.Reachable(prn->lbSplitPayment));
    ASSERT_TRUE(d.Tick("Proszę umieścić adnotację o mechanizmie podzielnej płatności"));
    // The same window is exported twice with the box changed in between, so the note must follow
    // the box at the time of export and not its state at opening.
    EXPECT_TRUE(Zawiera(Pdf(*prn, "FKF"), "mechanizm podzielonej płatności"));
    ASSERT_TRUE(d.Tick("Proszę umieścić adnotację o mechanizmie podzielnej płatności", false));
    EXPECT_FALSE(Zawiera(Pdf(*prn, "FKF"), "mechanizm podzielonej płatności"));
}

TEST_F(DrukFaktur, AnInvoiceOfTheWrongRecipientKindStopsAndRecordsNothing)
{
    TprnFaktury& prn = Pojedyncza(12);
    // Invoice 12 names a patient and no firm, so a firm layout must stop with the error instead of
    // printing an empty recipient.
    EXPECT_EQ(Pdf(prn, "FKF"), "Błąd: Faktura nie jest dla firmy");
    // A refused printout must leave no trace: the recipient is checked before the printing user is
    // stored.
    EXPECT_EQ(Drukowal(12), 0);
    ReleaseForm(OknoDrukowaniaFaktur());
    TprnFaktury& prn2 = Pojedyncza(10);
    EXPECT_EQ(Pdf(prn2, "ZL1"), "Błąd: Faktura nie jest dla osoby");
    EXPECT_EQ(Drukowal(10), 0);
}

TEST_F(DrukFaktur, TheFirstPrintingUserIsRecordedOnceAndNeverForZL1)
{
    {
        TprnFaktury& prn = Pojedyncza(12);
        Pdf(prn, "ZL1");
        // ZL1 prints invoice 12 without trouble, yet it neither stores the user nor calls back to
        // the form.
        EXPECT_EQ(Drukowal(12), 0);
        EXPECT_EQ(odswiezenia_, 0);
        Pdf(prn, "FKO");
        // The key of the session's user from SetUp, stored by the first layout that counts as
        // printing.
        EXPECT_EQ(Drukowal(12), 17);
        EXPECT_EQ(odswiezenia_, 1);
        ReleaseForm(OknoDrukowaniaFaktur());
    }
    // Written before the window opens, so the invoice already has another printing user when it is
    // exported.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET DRUKOWAL = 5 WHERE KLUCZ = 10");
    TprnFaktury& prn = Pojedyncza(10);
    Pdf(prn, "FKF");
    EXPECT_EQ(Drukowal(10), 5) << "the first printing user stays";
    // Still 1 from the earlier invoice: when nothing is stored, the form is not told to refresh.
    EXPECT_EQ(odswiezenia_, 1);
}

TEST_F(DrukFaktur, TheRegisterModeListsTheMonthOfTheChosenRegister)
{
    TprnFaktury& prn = Rejestr();
    qeltest::DriverOkien d(&prn);
    // The split payment note belongs to a single invoice, so register mode hides its controls.
    EXPECT_FALSE(prn.lbSplitPayment->isVisible());
    EXPECT_FALSE(prn.cbFraSplitPayment->isVisible());
    // Chosen from the year down, because the registers on offer depend on the year, as the end of
    // the test shows.
    ASSERT_TRUE(d.Choose("Rok", "2026"));
    ASSERT_TRUE(d.Choose("Miesiąc", "Marzec"));
    ASSERT_TRUE(d.Choose("Rejestr", "Faktury sprzedaży"));
    std::string tekst = Pdf(prn, "FKF");
    EXPECT_TRUE(Zawiera(tekst, "Apteka Pod Lipą Sp. z o.o.")) << tekst;
    EXPECT_TRUE(Zawiera(tekst, "Hurtownia Bez Adresu")) << tekst;
    // In a register the invoice of a person is passed over by a firm layout, whereas opened singly
    // it raises an error.
    EXPECT_FALSE(Zawiera(tekst, "Nowak Anna")) << tekst;
    const std::string info = Uruchom("pdfinfo", {QString::fromStdString((dir_ / "FKF.pdf").string())});
    const auto strony = info.find("Pages:");
    ASSERT_NE(strony, std::string::npos) << info;
    // Invoices 10 and 11 with three pages each make 6; a third invoice would make it 9.
    EXPECT_EQ(std::stoi(info.substr(strony + 6)), 6) << "three pages per invoice";
    // Firm 2 has no mail address, so this filter leaves invoice 10 alone.
    ASSERT_TRUE(d.Choose("Adres mejlowy", "Jest adres"));
    tekst = Pdf(prn, "FKF");
    EXPECT_TRUE(Zawiera(tekst, "Apteka Pod Lipą Sp. z o.o.")) << tekst;
    EXPECT_FALSE(Zawiera(tekst, "Hurtownia Bez Adresu")) << tekst;
    // The number range: from a number on, and both ends.
    ASSERT_TRUE(d.Choose("Adres mejlowy", "Wszystko"));
    // With the upper end empty the range is open, so from 2 on just invoice 11, which has number
    // 2, remains.
    ASSERT_TRUE(d.Type("Numery od", "2"));
    tekst = Pdf(prn, "FKF");
    EXPECT_FALSE(Zawiera(tekst, "Apteka Pod Lipą Sp. z o.o.")) << tekst;
    EXPECT_TRUE(Zawiera(tekst, "Hurtownia Bez Adresu")) << tekst;
    // The range 1 to 1 includes both ends and leaves invoice 10, hence the three pages checked
    // below.
    ASSERT_TRUE(d.Type("Numery od", "1"));
    ASSERT_TRUE(d.Type("do", "1"));
    tekst = Pdf(prn, "FKF");
    EXPECT_TRUE(Zawiera(tekst, "Apteka Pod Lipą Sp. z o.o.")) << tekst;
    EXPECT_FALSE(Zawiera(tekst, "Hurtownia Bez Adresu")) << tekst;
    EXPECT_EQ(Strony((dir_ / "FKF.pdf").string()).size(), 3u);
    // The range is cleared first, so the missing data can come from nothing but the empty
    // register.
    ASSERT_TRUE(d.Type("Numery od", ""));
    ASSERT_TRUE(d.Type("do", ""));
    ASSERT_TRUE(d.Choose("Rejestr", "Zaliczki"));
    EXPECT_EQ(Pdf(prn, "FKF"), "Błąd: Brak danych do drukowania");
    // Invoice 10 has been exported several times by now, which in single mode would have stored
    // user 17.
    EXPECT_EQ(Drukowal(10), 0) << "the register mode records no printing user";
    // A year without sales registers: nothing to choose.
    ASSERT_TRUE(d.Choose("Rok", "2025"));
    // Both registers of the fixture belong to 2026. Without a register the message differs from
    // that of an empty one.
    EXPECT_EQ(prn.cbRejestr->count(), 0);
    EXPECT_EQ(Pdf(prn, "FKF"), "Błąd: Brak rejestru faktur");
}

TEST_F(DrukFaktur, ASingleInvoiceIsMailedToItsFirm)
{
    auto zapis = std::make_shared<SMSMailTestowy::Zapis>();
    SetSMSMailMaker([&](TdmSystem*) { return std::make_unique<SMSMailTestowy>(zapis); });
    TprnFaktury& prn = Pojedyncza(10);
    ASSERT_TRUE(prn.SelectReport("FKF"));
    prn.MailReport();
    // The subject is handed over with its placeholder still in it, while the description checked
    // below already has it replaced.
    EXPECT_EQ(zapis->temat, "W załaczeniu faktura <NrFaktury>");
    EXPECT_EQ(zapis->tresc, "Mail z systemu S.TARVEL");
    EXPECT_EQ(zapis->rodzaj, "F");
    EXPECT_EQ(zapis->typ, "M");
    EXPECT_EQ(zapis->opis.rfind("W załaczeniu faktura ", 0), 0u);
    EXPECT_EQ(zapis->opis.find("<NrFaktury>"), std::string::npos);
    // The recipient is a firm, so no patient is named.
    EXPECT_EQ(zapis->pacjent, -1);
    EXPECT_EQ(zapis->adrMail, "biuro@apteka.pl");
    // The attachment was there when the mail was sent and is gone afterwards, so the window
    // removes its working PDF itself, after the sending.
    EXPECT_TRUE(zapis->plikIstnial);
    EXPECT_FALSE(fs::exists(zapis->zalacznik));
    EXPECT_EQ(zapis->wyslano, 1);
    EXPECT_EQ(ui_->infos, std::vector<std::string>{"Faktura wysłana"});
    ReleaseForm(OknoDrukowaniaFaktur());
    // Invoice 11 belongs to the firm without an address.
    TprnFaktury& bez = Pojedyncza(11);
    ASSERT_TRUE(bez.SelectReport("FKF"));
    try {
        bez.MailReport();
        FAIL() << "mailed without an address";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak adresu mailowego firmy");
    }
    // Still the one mail from before: the refusal came ahead of any sending.
    EXPECT_EQ(zapis->wyslano, 1);
    EXPECT_EQ(PlikiPdf(robocze_), 0);
}

TEST_F(DrukFaktur, WithoutTheNoticeModuleTheMailingIsRefused)
{
    // Neither SetUp nor this test installs a maker, so the program finds no notice module.
    TprnFaktury& prn = Pojedyncza(10);
    ASSERT_TRUE(prn.SelectReport("FKF"));
    try {
        prn.MailReport();
        FAIL() << "mailed without the notice module";
    } catch (const Error& e) {
        // The function is refused by an error the user can read, and no working PDF is left
        // behind.
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : Powiadomienia SMS i e-mail");
    }
    EXPECT_EQ(PlikiPdf(robocze_), 0);
}

TEST_F(DrukFaktur, TheGroupMailingSendsWhatHasAnAddressAndLogsTheRest)
{
    auto zapis = std::make_shared<SMSMailTestowy::Zapis>();
    SetSMSMailMaker([&](TdmSystem*) { return std::make_unique<SMSMailTestowy>(zapis); });
    TprnFaktury& prn = Rejestr();
    qeltest::DriverOkien d(&prn);
    ASSERT_TRUE(d.Choose("Rok", "2026"));
    ASSERT_TRUE(d.Choose("Miesiąc", "Marzec"));
    ASSERT_TRUE(d.Choose("Rejestr", "Faktury sprzedaży"));
    ASSERT_TRUE(prn.SelectReport("FKF"));
    // Register mode offers the group mailing in place of the single one; the preview test checks
    // the reverse.
    EXPECT_TRUE(prn.actGroupMail->isVisible());
    EXPECT_FALSE(prn.actMail->isVisible());
    std::string wykaz, tytul;
    bool drugiStart = false;
    // Must be in place before the mailing starts, because the run ends in a modal log window and
    // does not return until that is closed.
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle().toStdString();
        if (auto* e = w->findChild<QPlainTextEdit*>())
            wykaz = e->toPlainText().toStdString();
        // A second start while the run shows its log does nothing.
        drugiStart = prn.GroupMailActive();
        // A nested start has to return at once. Had it mailed again, the count of sent mails below
        // would be 2.
        prn.GroupMailReport();
        if (auto* dlg = qobject_cast<QDialog*>(w))
            dlg->accept();
    });
    prn.GroupMailReport();
    EXPECT_TRUE(drugiStart);
    EXPECT_EQ(tytul, "Wykaz wysłanych faktur");
    const std::vector<std::string>& log = prn.WykazMaili();
    // A heading, an empty line and one line for each of the two firms; the person's invoice gets
    // no line.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].rfind("Wykaz mejli z fakturami, ", 0), 0u);
    EXPECT_EQ(log[1], "");
    EXPECT_EQ(log[2], "FAKTURA WYSŁANA - Apteka Pod Lipą");
    // A missing address is logged and the run goes on, while the single mailing stops with an
    // error in the same case.
    EXPECT_EQ(log[3], "Błędne dane do wysyłki - Hurtownia Bez Adresu");
    EXPECT_EQ(zapis->wyslano, 1);
    EXPECT_EQ(zapis->adrMail, "biuro@apteka.pl");
    EXPECT_TRUE(zapis->plikIstnial);
    EXPECT_EQ(PlikiPdf(robocze_), 0) << "the working PDFs are gone after the run";
    // The flag is down and the action enabled again, so another run can start, as it does below.
    EXPECT_FALSE(prn.GroupMailActive());
    EXPECT_TRUE(prn.actGroupMail->isEnabled());

    // An empty register: nothing to send.
    ASSERT_TRUE(d.Choose("Rejestr", "Zaliczki"));
    // Reset so that the last check counts this attempt alone.
    zapis->wyslano = 0;
    try {
        prn.GroupMailReport();
        FAIL() << "sent an empty register";
    } catch (const Error& e) {
        // An empty register is refused with an error before anything is sent.
        EXPECT_EQ(std::string(e.what()), "Brak danych do wysyłki");
    }
    EXPECT_EQ(zapis->wyslano, 0);
}

// The program's own notice module: the invoice reaches the mail server as its PDF.
TEST_F(DrukFaktur, AMailedInvoiceReachesTheMailServerWithItsPdf)
{
    test::TestCa ca;
    // Built on the certificate authority above, and as the later local it is destroyed before it.
    test::SmtpFake smtp(ca);
    NaSerwerTestowy(smtp, ca);
    TprnFaktury& prn = Pojedyncza(10);
    ASSERT_TRUE(prn.SelectReport("FKF"));
    prn.MailReport();
    // Checked first, so a failed sending shows its reason before the comparisons that would fail
    // after it.
    EXPECT_EQ(ui_->errors, std::vector<std::string>{});
    EXPECT_EQ(ui_->infos, std::vector<std::string>{"Faktura wysłana"});
    // The user is offered the template with its placeholder, and asked once.
    EXPECT_EQ(pytania_, std::vector<std::string>{"W załaczeniu faktura <NrFaktury>|Mail z systemu S.TARVEL"});
    const auto wiadomosci = smtp.Wiadomosci();
    // Stops the test when no mail arrived, as the checks below read the first one.
    ASSERT_EQ(wiadomosci.size(), 1u);
    EXPECT_EQ(wiadomosci[0].od, "faktury@poradnia.example.pl");
    EXPECT_EQ(wiadomosci[0].do_, std::vector<std::string>{"biuro@apteka.pl"});
    EXPECT_TRUE(wiadomosci[0].tls);
    // The PDF taken back out of the mail must have the same three pages as a direct printout of
    // invoice 10.
    EXPECT_EQ(StronyZalacznika(wiadomosci[0]), StronyFaktury10());
    EXPECT_EQ(Wysylki(), "FM2|2|biuro@apteka.pl") << "a mail list of kind F, sent, its recipient sent";
    EXPECT_EQ(PlikiPdf(robocze_), 0);
}

// A register month mailed as a group: the firm with an address gets its invoice, the other is logged.
TEST_F(DrukFaktur, TheGroupMailingReachesTheMailServerForTheFirmsWithAnAddress)
{
    test::TestCa ca;
    test::SmtpFake smtp(ca);
    NaSerwerTestowy(smtp, ca);
    TprnFaktury& prn = Rejestr();
    qeltest::DriverOkien d(&prn);
    ASSERT_TRUE(d.Choose("Rok", "2026"));
    ASSERT_TRUE(d.Choose("Miesiąc", "Marzec"));
    ASSERT_TRUE(d.Choose("Rejestr", "Faktury sprzedaży"));
    ASSERT_TRUE(prn.SelectReport("FKF"));
    // Closes the log window, without which the mailing below would never return.
    qeltest::WhenModal([&](QWidget* w) {
        if (auto* dlg = qobject_cast<QDialog*>(w))
            dlg->accept();
    });
    prn.GroupMailReport();
    EXPECT_EQ(pytania_, std::vector<std::string>{"W załaczeniu faktura <NrFaktury>|Mail z systemu S.TARVEL"})
        << "asked once for the whole run";
    const std::vector<std::string>& log = prn.WykazMaili();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "FAKTURA WYSŁANA - Apteka Pod Lipą");
    // This firm is logged, and the single mail on the server shows that nothing went out for it.
    EXPECT_EQ(log[3], "Błędne dane do wysyłki - Hurtownia Bez Adresu");
    const auto wiadomosci = smtp.Wiadomosci();
    ASSERT_EQ(wiadomosci.size(), 1u);
    EXPECT_EQ(wiadomosci[0].do_, std::vector<std::string>{"biuro@apteka.pl"});
    // The register held two firms' invoices, yet the attachment has just the three pages of the
    // recipient's own.
    EXPECT_EQ(StronyZalacznika(wiadomosci[0]), StronyFaktury10());
    // The firm without an address is not stored as a recipient either, otherwise a second entry
    // would follow.
    EXPECT_EQ(Wysylki(), "FM2|2|biuro@apteka.pl") << "a mail list of kind F, sent, its recipient sent";
    EXPECT_EQ(PlikiPdf(robocze_), 0) << "the working PDFs are gone after the run";
}

TEST_F(DrukFaktur, ThePreviewOfAFirmInvoiceIsPictured)
{
    TprnFaktury& prn = Pojedyncza(10);
    // A fixed size keeps the picture the same from run to run.
    prn.resize(1366, 768);
    qeltest::DriverOkien d(&prn);
    ASSERT_TRUE(prn.SelectReport("FKF"));
    ASSERT_TRUE(d.Click("Podgląd"));
    // The preview alone prepares the pages; nothing is exported in this test.
    EXPECT_EQ(prn.Prepared().PageCount(), 3) << "the invoice, its specification and its VAT rates";
    EXPECT_FALSE(prn.actGroupMail->isVisible()) << "one invoice is not mailed as a group";
    EXPECT_TRUE(prn.actMail->isVisible());
    EXPECT_TRUE(qeltest::SaveScreenshot(&prn, "prnFaktury-FKF.png"));
}
