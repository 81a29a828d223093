// The medical-history printout of an office session on a database made by
// the updater's scripts with a documents database: the history stored into
// the visit's documents reads back as the PDF shown, the memo functions and
// the patient-data variable, and mailing checked before the notice module.
#include "prnHistoriaChoroby.h"

#include "QelContentKinds.h"
#include "QelErrors.h"
#include "SMSMail.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dWydrukHistorii.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "../../tests/support/SMSMailTestowy.h"
#include "QelEncoding.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "dSMSMail.h"
#include "support/SmtpFake.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QPlainTextEdit>

#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// The PDF the user is shown, kept before it is stored.
class Wydruk : public TprnHistoriaChoroby {
public:
    // Reads the whole file while it is still there and replaces what an earlier print left; a file
    // that can't be opened leaves pokazany empty, which the "%PDF-" check then catches.
    void ShowPdf(const std::string& pdf) override
    {
        // Binary mode keeps the bytes unchanged, as the stored document is later compared with
        // them byte for byte.
        std::ifstream in(pdf, std::ios::binary);
        pokazany.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string pokazany;
};

// Builds a complete office session for one patient and one visit: the register database of the
// base fixture, a second database for documents, a global TdmSystem, a working folder and the
// printout form. Several of these are process-wide settings, so TearDown has to undo them.
class WydrukHistorii : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // Must come first: db_ is used a few lines below to build the system module.
        RegisterDatabaseTest::SetUp();
        test::TempDatabaseOptions o;
        o.schema = test::DbSchema::Documents;
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, o);
        // The working transaction is passed as a function, so the module asks for the current one
        // each time instead of keeping a pointer taken here.
        system_ = std::make_unique<TdmSystem>(db_->Db(), [this] { return work_.get(); }, &docs_->Db(),
                                              [] { return nullptr; });
        SetDmSystem(system_.get());
        dir_ = fs::path(test::PrivateTempDir()) / "historia_robocze";
        fs::create_directories(dir_);
        SetDocumentsWorkingFolder(dir_.string());
        ui_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(ui_);
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (3, 'Poradnia ogólna', 'P')");
        // The address has no "@" on purpose: mailing is refused until a test writes a proper one.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMAIL) VALUES (1, 'Nowak', 'Jan', '80010100001', "
             "'jan.nowak')");
        // The keys tie the rows together: patient 1 has stay 10 in unit 3, and the visit 100 below
        // belongs to that stay. Otworz opens visit 100, and the stored document must carry the
        // same 100 as its foreign key.
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_ZAKLAD, ZGL_DATA, RODZAJ) VALUES (10, 1, 3, "
             "TIMESTAMP '2026-05-04 08:00', 'A')");
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, CHOROBAZAS1) "
             "VALUES (100, 10, 1, 1, 3, 2026, 1, TIMESTAMP '2026-05-04 09:00', 'J06')");
        Otworz(nullptr);
    }
    // The office session of the patient's visit and the printout form on it;
    // the program variables given to the session.
    void Otworz(const TQelParamList* zmienne)
    {
        // On a second call the old form still points at the old session, so it has to go before
        // sesja_ is replaced.
        form_.reset();
        KontekstWizyty k;
        k.GrupaUzytkownika = "L";
        k.Variables = zmienne;
        sesja_ = std::make_unique<TobjPrzychodni>(*system_, k);
        // The unit and the patient are set before the visit is opened, so that visit 100 is opened
        // in a session that already knows whose it is and where.
        sesja_->SetZaklad(3);
        sesja_->FieldByName("Dozodor").SetAsInteger(3);
        sesja_->dmPacjenci().SetKluczPacjenta(1);
        sesja_->SetPacjent(1);
        sesja_->dmRuchPrzychodni().RuchPrzychodniOtworz(100);
        form_ = std::make_unique<Wydruk>();
        form_->SetParamObject(sesja_.get());
        // The codes of the kinds on offer, then the unit's key and name. Arguments, rights and
        // state are all given before Install, which sets the form up.
        form_->SetArguments({std::string("HCH;DNP;UZB"), 3, std::string("Poradnia ogólna")});
        form_->SetUserRights();
        form_->SetUserState("SEEK", true);
        form_->Install();
    }
    void TearDown() override
    {
        // The form goes before the session, since it was given a plain pointer to it.
        form_.reset();
        sesja_.reset();
        SetUserInteraction(previous_);
        SetDocumentsWorkingFolder("");
        // The global pointer is cleared because the system module belongs to the fixture and
        // doesn't outlive it.
        SetDmSystem(nullptr);
        // With an error code remove_all reports a failure instead of throwing out of the clean-up.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Queries the documents database in a read-only transaction of its own; Value, by contrast,
    // asks the register database.
    Variant Dokumenty(const std::string& sql)
    {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql);
    }

    std::unique_ptr<test::TempDatabase> docs_;
    fs::path dir_;
    std::shared_ptr<ScriptedInteraction> ui_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TobjPrzychodni> sesja_;
    std::unique_ptr<Wydruk> form_;
};

TEST_F(WydrukHistorii, HistoryStoredInTheVisitsDocumentsReadsBackAsShown)
{
    ASSERT_TRUE(form_->SelectReport("HCH"));
    form_->cbZakres->setCurrentIndex(2);
    ASSERT_TRUE(form_->actDoDokumentow->isVisible());
    form_->actDoDokumentowExecute();
    // The message is evaluated only when the check fails, that is when the list has at least one
    // entry, so front() has something to return.
    ASSERT_TRUE(ui_->errors.empty()) << ui_->errors.front();
    ASSERT_EQ(form_->pokazany.substr(0, 5), "%PDF-");
    // A document of the patient's medical folder, keyed by the visit.
    EXPECT_EQ(Value("SELECT T.TYP || '|' || D.KLUCZ_OBCY || '|' || D.OPIS FROM DOKUMENTY_TECZKI D JOIN "
                    "TECZKI_DOKUMENTOW T ON T.KLUCZ = D.TECZKA WHERE T.DOTYCZY = 1")
                  .AsString(),
              "M|100|Historia choroby dla pobytu w gabinecie");
    // The register holds only the description of the document and this key; the content lies under
    // the same key in the documents database.
    const std::int64_t klucz = Value("SELECT KLUCZ_DOKUMENTU FROM DOKUMENTY_TECZKI").AsInteger();
    const std::string zapisany =
        Dokumenty("SELECT DANE FROM DOKUMENTY_TECZKI WHERE KLUCZ = " + std::to_string(klucz)).AsString();
    // The content is stored packed as an archive with one entry, so it must be unpacked before it
    // can equal the PDF that was shown.
    const auto pdf = UnpackSingleEntry(zapisany);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(*pdf, form_->pokazany);
}

// Each kind's condition page is a titled tab and only the chosen kind's
// page shows: none lies over the form's buttons; the history period row
// ("Za okres od" ... "do") shows with "Wg warunków" only.
TEST_F(WydrukHistorii, ConditionTabsAreTitledAndOnlyTheChosenOneShows)
{
    // The form is really shown here because isVisible is true only when every parent is visible
    // too; processEvents lets pending layout and show events take effect before the checks.
    form_->resize(1000, 700);
    form_->show();
    QApplication::processEvents();
    auto* historia = form_->findChild<QWidget*>("tsWarunkiHistorii");
    auto* dane = form_->findChild<QWidget*>("tsDaneDoWydruku");
    ASSERT_NE(historia, nullptr);
    ASSERT_NE(dane, nullptr);
    // Looks through every tab widget for the one holding the page. A page that is in none gives a
    // readable placeholder, so the comparison fails with a clear text.
    auto tytul = [&](QWidget* strona) -> std::string {
        for (QTabWidget* t : form_->findChildren<QTabWidget*>())
            if (t->indexOf(strona) >= 0)
                return t->tabText(t->indexOf(strona)).toStdString();
        return "<brak zakładki>";
    };
    // The visible tabs of the condition panel.
    auto zakladki = [&] {
        // Takes the tab widgets that hold one of the two pages or have no object name, and lists
        // only tabs that are switched on in a widget that is itself visible.
        std::vector<std::string> out;
        for (QTabWidget* t : form_->findChildren<QTabWidget*>())
            if (t->indexOf(historia) >= 0 || t->indexOf(dane) >= 0 || t->objectName().isEmpty())
                for (int i = 0; i < t->count(); ++i)
                    if (t->isTabVisible(i) && t->isVisible())
                        out.push_back(t->tabText(i).toStdString());
        return out;
    };
    ASSERT_TRUE(form_->SelectReport("HCH"));
    QApplication::processEvents();
    // The history's own "Warunki ogólne" lies on the standard page of that
    // title: one tab, showing it.
    EXPECT_EQ(zakladki(), std::vector<std::string>{"Warunki ogólne"});
    EXPECT_TRUE(historia->isVisible());
    EXPECT_FALSE(dane->isVisible()) << "the page of another kind";
    ASSERT_TRUE(form_->SelectReport("DNP"));
    QApplication::processEvents();
    EXPECT_EQ(tytul(dane), "Dane do wydruku");
    EXPECT_FALSE(historia->isVisible());
    // Back to the history kind, since the period row examined next lies on its page.
    ASSERT_TRUE(form_->SelectReport("HCH"));
    auto* fh = qobject_cast<QFormLayout*>(historia->layout());
    ASSERT_NE(fh, nullptr);
    auto* daty = historia->findChild<QWidget*>("pnDatyHistorii");
    ASSERT_NE(daty, nullptr);
    // In a QFormLayout the label is a widget separate from its field, and hiding the field alone
    // leaves the label standing; that is why both are followed below.
    auto* etykieta = qobject_cast<QLabel*>(fh->labelForField(daty));
    ASSERT_NE(etykieta, nullptr);
    EXPECT_EQ(etykieta->text(), QStringLiteral("Za okres od"));
    std::vector<std::string> napisy;
    for (QLabel* l : daty->findChildren<QLabel*>())
        napisy.push_back(l->text().toStdString());
    EXPECT_EQ(napisy, std::vector<std::string>{"do"});
    for (int zakres : {0, 1, 2}) {
        form_->cbZakres->setCurrentIndex(zakres);
        QApplication::processEvents();
        // isVisibleTo asks whether the widget would show if the page did, so the result depends on
        // the row's own state only. Index 1 shows the row, 0 and 2 hide it.
        EXPECT_EQ(daty->isVisibleTo(historia), zakres == 1) << zakres;
        EXPECT_EQ(etykieta->isVisibleTo(historia), zakres == 1) << zakres;
    }
}

TEST_F(WydrukHistorii, PatientDataTextAndMemoFunctions)
{
    form_->meDanePacjenta->setPlainText(QStringLiteral("Uczulenie na penicylinę"));
    Variant v;
    // The flag tells whether the form knew the variable. It is reset before the second call, as
    // otherwise the true left by the first would hide that an unknown name was not taken.
    bool handled = false;
    form_->ReportGetValue("danePacjenta", v, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(v.AsString(), "Uczulenie na penicylinę");
    handled = false;
    form_->ReportGetValue("InnaZmienna", v, handled);
    EXPECT_FALSE(handled);
    // A table other than the three memo views gives nothing.
    EXPECT_EQ(form_->MemoFieldData("Pacjent", "NAZWISKO"), "");
    EXPECT_EQ(form_->MemoFieldDictionary("Inna", "Pole", "1"), "");
}

TEST_F(WydrukHistorii, MailingChecksThePatientsAddressThenTellsTheNoticeModuleIsMissing)
{
    // The first three addresses are missing or implausible and must stop at the address message;
    // only the fourth gets as far as the message about the module. Together they prove the order
    // of the two checks.
    struct Case {
        const char* adres;
        const char* blad;
    } cases[] = {
        {"jan.nowak", "Brak adresu mailowego pacjenta"},
        {"", "Brak adresu mailowego pacjenta"},
        {"jan@nowak", "Brak adresu mailowego pacjenta"},
        {"jan.nowak@poczta.pl", "Funkcja jeszcze niedostępna : Powiadomienia SMS i e-mail"},
    };
    ASSERT_TRUE(form_->SelectReport("UZB"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adres);
        Exec("UPDATE PACJENCI SET ADRMAIL = ? WHERE KLUCZ = 1", {Variant(std::string(c.adres))});
        // Going to key 0 and back makes the module move to the patient again, so that it works
        // with the address just written and not with the row read before the UPDATE.
        sesja_->dmPacjenci().SetKluczPacjenta(0);
        sesja_->dmPacjenci().SetKluczPacjenta(1);
        try {
            form_->MailReport();
            // Reached only if MailReport returns without an error, which none of the cases may do
            // here, as no notice module has been set.
            ADD_FAILURE() << "sent";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.blad);
        }
    }
    // Nothing was stored as sent and no working file is left behind.
    EXPECT_TRUE(fs::is_empty(dir_));
}

// With the notice module the printout goes out as one mail of a "G" list to
// the patient, and its exported file is removed afterwards.
TEST_F(WydrukHistorii, AMailedHistoryGoesThroughTheNoticeModule)
{
    Exec("UPDATE PACJENCI SET ADRMAIL = 'jan.nowak@poczta.pl' WHERE KLUCZ = 1");
    sesja_->dmPacjenci().SetKluczPacjenta(0);
    sesja_->dmPacjenci().SetKluczPacjenta(1);
    auto zapis = std::make_shared<test::SMSMailTestowy::Zapis>();
    SetSMSMailMaker([zapis](TdmSystem*) { return std::make_unique<test::SMSMailTestowy>(zapis); });
    ASSERT_TRUE(form_->SelectReport("UZB"));
    form_->MailReport();
    // The maker is global; emptying it returns the program to having no notice module, a state the
    // test of the missing module relies on.
    SetSMSMailMaker({});
    EXPECT_EQ(zapis->temat, form_->CurrentReport()->Caption);
    EXPECT_EQ(zapis->tresc, "Mail z systemu S.TARVEL");
    EXPECT_EQ(zapis->rodzaj, "G");
    EXPECT_EQ(zapis->typ, "M");
    EXPECT_EQ(zapis->opis, form_->CurrentReport()->Caption);
    EXPECT_EQ(zapis->mail, "Mail z systemu S.TARVEL");
    // The pair shows the order: the exported file was there when the module got it and is gone
    // once MailReport has returned.
    EXPECT_TRUE(zapis->plikIstnial);
    EXPECT_FALSE(fs::exists(zapis->zalacznik));
    EXPECT_EQ(zapis->pacjent, 1);
    EXPECT_EQ(zapis->adrMail, "jan.nowak@poczta.pl");
    EXPECT_EQ(zapis->wyslano, 1);
    EXPECT_EQ(ui_->infos, std::vector<std::string>{"Wydruk wysłany"});
}

// The program's own notice module: the mailed history reaches the mail
// server with the printout's PDF, and its list and recipient are stored sent.
TEST_F(WydrukHistorii, AMailedHistoryReachesTheMailServerWithItsPdf)
{
    Exec("UPDATE PACJENCI SET ADRMAIL = 'jan.nowak@poczta.pl' WHERE KLUCZ = 1");
    // The fake server takes its certificate from this test authority, and the mail module is given
    // the same authority's file below, so the TLS connection can be verified.
    test::TestCa ca;
    test::SmtpFake smtp(ca);
    TQelParamList zmienne;
    zmienne.WriteAsString("Powiadomienia", "PowMailHost", "127.0.0.1");
    zmienne.WriteAsString("Powiadomienia", "PowMailAdres", "rejestracja@poradnia.example.pl");
    // The port is known only once the fake server is running, so the settings are written after it
    // has been created.
    zmienne.WriteAsInteger("Powiadomienia", "PowMailPort", smtp.Port());
    // The session takes its variables when it is constructed, so the one opened by SetUp without
    // any has to be replaced.
    Otworz(&zmienne);
    std::string temat, tresc;
    // The maker captures locals of this test by reference, so it must be emptied before the test
    // ends.
    SetSMSMailMaker([&](TdmSystem* s) {
        UstawieniaModuluSMSMail u;
        u.Poczta.CaFile = ca.CaFile();
        auto m = std::make_unique<TdmSMSMailBaza>(*s, u);
        // Takes the place of the window for the mail's data: keeps the subject and body proposed,
        // changes the body as a user might, and returns true to go on with sending.
        m->OknoDanychMaila = [&](std::string& t, std::string& b) {
            temat = t;
            tresc = b;
            b = "Historia choroby w załączniku";
            return true;
        };
        return m;
    });
    ASSERT_TRUE(form_->SelectReport("UZB"));
    form_->MailReport();
    SetSMSMailMaker({});
    // Comparing with an empty list prints the messages themselves when the check fails.
    EXPECT_EQ(ui_->errors, std::vector<std::string>{});
    EXPECT_EQ(ui_->infos, std::vector<std::string>{"Wydruk wysłany"});
    EXPECT_EQ(temat, form_->CurrentReport()->Caption);
    EXPECT_EQ(tresc, "Mail z systemu S.TARVEL");
    const std::vector<test::SmtpFake::Wiadomosc> wiadomosci = smtp.Wiadomosci();
    // An ASSERT, because the first message is taken by index right after it.
    ASSERT_EQ(wiadomosci.size(), 1u);
    const test::SmtpFake::Wiadomosc& mail = wiadomosci[0];
    EXPECT_EQ(mail.do_, std::vector<std::string>{"jan.nowak@poczta.pl"});
    EXPECT_TRUE(mail.tls);
    // The attachment part holds the printout's PDF.
    const std::string naglowek = "Content-Disposition: attachment; filename=\"";
    // Finds the attachment's header and then the blank line that ends the headers of that part. If
    // the header is missing, the inner search gives npos, the outer one starts there and gives
    // npos too, and the next check stops the test.
    const auto od = mail.dane.find("\r\n\r\n", mail.dane.find(naglowek));
    ASSERT_NE(od, std::string::npos);
    // The content starts after the four characters of the blank line and runs to the next
    // boundary: with od = 500 and the boundary at 900 it is substr(504, 396).
    std::string base64 = mail.dane.substr(od + 4, mail.dane.find("\r\n--", od + 4) - od - 4);
    // Mail wraps base64 into lines, so the line ends are taken out before decoding.
    std::erase(base64, '\r');
    std::erase(base64, '\n');
    const std::string pdf = DecodeBase64(base64);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(Value("SELECT L.RODZAJ || L.NUMER || L.TYP || L.STATUS || '|' || W.STATUS || '|' || W.ADRMAIL "
                    "FROM WYSYLKI_PACJENTA W JOIN PACZKI_WYSYLEK P ON P.KLUCZ = W.PACZKA "
                    "JOIN LISTA_WYSYLEK L ON L.KLUCZ = P.LISTA")
                  .AsString(),
              "G" + std::to_string(TQelProgram::Current() ? TQelProgram::Current()->OrgUnitKey() : 0) +
                  "M2|2|jan.nowak@poczta.pl");
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST(AdresMailowy, Plausibility)
{
    // Blanks around the address are accepted, one inside is not. There must be exactly one "@"
    // with something before it, a dot in the domain, and more than one letter after the dot:
    // "b.pl" passes, "b.p" does not.
    for (const char* dobry : {"a@b.pl", " jan.nowak@poczta.onet.pl "})
        EXPECT_TRUE(AdresMailowyPoprawny(dobry)) << dobry;
    for (const char* zly : {"", "a@b", "@b.pl", "a b@c.pl", "a@@b.pl", "a@b.p"})
        EXPECT_FALSE(AdresMailowyPoprawny(zly)) << zly;
}

} // namespace

namespace {

TEST_F(WydrukHistorii, EveryKindNeedsAPatientAndAnEndNotBeforeTheStart)
{
    ASSERT_TRUE(form_->SelectReport("HCH"));
    // Scope 1 is the one that uses the period, so only with it do the two dates matter.
    form_->cbZakres->setCurrentIndex(1);
    form_->deHistoriaOd->setDate(QDate(2026, 5, 10));
    form_->deHistoriaDo->setDate(QDate(2026, 5, 1));
    // The inner catch checks the wording and throws again, so that the outer check can still
    // confirm the type of the error.
    EXPECT_THROW(
        {
            try {
                form_->RunReport();
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Data końcowa nie może być wcześniejsza od początkowej");
                throw;
            }
        },
        Error);
    // Key 0 stands for no patient. The reversed dates are not corrected by this test, and the
    // missing patient must be the message for all three kinds.
    sesja_->SetPacjent(0);
    for (const char* kod : {"HCH", "DNP", "UZB"}) {
        SCOPED_TRACE(kod);
        ASSERT_TRUE(form_->SelectReport(kod));
        try {
            form_->RunReport();
            ADD_FAILURE() << "printed";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak pacjenta");
        }
    }
    // Nothing was stored on the way.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(), 0);
}

} // namespace
