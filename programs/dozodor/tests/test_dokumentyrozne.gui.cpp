// The patient documents window on embedded main and documents databases: a
// new document makes the folder, stores its file zipped and lists itself;
// templates filled from the visit; PDF and DOC refusals; storing that keeps
// failing; a fake scanner; read-only opening; the picture dialog; the
// registration desk's kind; the filter kept on the visit object.
#include "DokumentyRozne.h"
#include "QelActions.h"
#include "QelContentKinds.h"
#include "QelControls.h"
#include "QelDocumentTemplates.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "dDokumenty.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "fDokumentyRozne.h"
#include "gGrafika.h"
#include "oDaneWizyty.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QCheckBox>
#include <QPushButton>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Foreign key of the current visit in these tests; documents stored under 800 belong to another
// visit.
const std::int64_t kWizyta = 900;

// One opening as the desktop program saw it: the path, the read-only flag and the bytes the file
// held at that moment.
struct Otwarcie {
    std::string plik;
    bool tylkoDoOdczytu;
    std::string tresc;
};

// The desktop's program: records what it was given.
class FakeOpener : public DocumentOpener {
public:
    bool OpenDocument(const std::string& file, bool readOnly) override
    {
        // The content is read at once because the form deletes its working files afterwards, so
        // the path alone would be useless to a test.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        otwarcia.push_back({file, readOnly, s.str()});
        // The user writes into an editable document.
        if (!readOnly && !napisz.empty())
            std::ofstream(file, std::ios::binary | std::ios::trunc) << napisz;
        return true;
    }
    std::vector<Otwarcie> otwarcia;
    std::string napisz;
};

// A scanner: two pages as working files in the documents module lent on
// the visit object, then OK or a cancel.
class FakeSkaner : public TdlgDialogs {
public:
    explicit FakeSkaner(bool ok) : ok_(ok) {}
    void Install() override
    {
        // Without a parameter object, or without a module registered under this name, no pages are
        // made and the dialog just closes.
        auto* lent = ParamObject ? ParamObject->GetQelObjectAs<ModulNazwany<TdmDokumenty>>("dmDokumenty") : nullptr;
        if (lent) {
            for (int i = 0; i < 2; ++i) {
                const std::string plik = NowyPlikRoboczy("1");
                QImage obraz(20, 10, QImage::Format_RGB32);
                obraz.fill(Qt::white);
                obraz.save(QString::fromStdString(plik), "PNG");
                // Listing the page in the shared module is what passes it on to the form, both for
                // storing and for deletion after a cancel.
                lent->modul->FWykazPlikow.push_back(plik);
            }
            lent->modul->FormatSkanu = "1";
        }
        TdlgDialogs::Install();
        // A zero timer fires once the event loop runs, so the dialog ends itself after it has been
        // started. Closing it here directly would come before it is shown. With this as the
        // context the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, this, ok_ ? &QDialog::accept : &QDialog::reject);
    }

private:
    bool ok_;
};

// Joins two embedded databases: the register database of the base class with the document rows,
// and a second one with the contents. It also swaps several program-wide hooks, which TearDown
// puts back.
class DokumentyRozne : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        test::TempDatabaseOptions o;
        o.schema = test::DbSchema::Documents;
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, o);
        // The system module gets both databases. The unit of work is passed as a function, so the
        // one current at the time of the call is used.
        docsSystem_ = std::make_unique<TdmSystem>(db_->Db(), [this] { return work_.get(); }, &docs_->Db(),
                                                  [] { return nullptr; });
        SetDmSystem(docsSystem_.get());
        environment_ = std::make_shared<test::TestFormEnvironment>(
            std::make_shared<test::WorkRunner>(db_->Db(), work_), false);
        // The right that allows editing; the test of read-only opening changes it case by case.
        environment_->anyRight = "NEW";
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        SetDocumentOpener(opener_);
        // The folder bears the test's name, so that the tests of this fixture do not see each
        // other's files.
        dir_ = fs::path(test::PrivateTempDir()) /
               ("dok_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Makes the test's folder and the working folder below it in one call. Working files stay
        // apart from the test's input files, so WorkingFiles() can count them alone.
        fs::create_directories(dir_ / "robocze");
        SetDocumentsWorkingFolder((dir_ / "robocze").string());
        // The keys 10, 1 and 5 for the unit, the patient and the user come back in the visit
        // object and in Open().
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (10, 'Gabinet A', 'P', '')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Nowak', 'Anna', '80010112345')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA) VALUES (5, 'Lekarz', 'Jan', 'JL')");
        wizyta_ = std::make_unique<TobjDaneWizyty>(*docsSystem_, KontekstWizyty{});
        wizyta_->SetZaklad(10);
        wizyta_->dmPacjenci().PacjenciOtworz(1);
        wizyta_->UstawPacjentaPobytWizyte(1, 0, 0);
        // The visit's data the templates are filled from.
        pacjent_.AddField("NAZWISKO", TFieldType::ftString, 40);
        pacjent_.CreateDataSet();
        pacjent_.Append();
        pacjent_.FieldByName("NAZWISKO").SetAsString("Nowak");
        pacjent_.Post();
        // Registered under "P", the field NAZWISKO is reached from a template by the bookmark
        // P_NAZWISKO.
        RegisterDocumentDataSet(*wizyta_, "P", daneP_);
        previousChoice_ = TfrmDokumentyRozne::OknoWyboruPliku();
    }
    void TearDown() override
    {
        // The form goes before the visit object, because closing it writes the filter back to that
        // object. A test may have deleted the form already, and then the reference is null.
        if (form_)
            delete form_.data();
        wizyta_.reset();
        TfrmDokumentyRozne::OknoWyboruPliku() = previousChoice_;
        UnregisterDialogFactory("TdlgSkanowanie");
        SetDocumentOpener(nullptr);
        SetDocumentsWorkingFolder("");
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        // Cleared while the module still exists; the member itself is destroyed later, with the
        // fixture.
        SetDmSystem(nullptr);
        // The overload with an error code does not throw, so a file still held open cannot make
        // the tear-down fail.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Opens the window as an office would, floating and with the visit object as parameter. The
    // arguments are the document kind, the unit's key and name, the person, the visit and its
    // date. A test may call it again after deleting the form.
    void Open(const std::string& rodzaj = "G")
    {
        FormOptions o;
        o.floating = true;
        o.paramObject = wizyta_.get();
        o.unitKey = 10;
        o.args = {Arg(rodzaj), Arg(10), Arg(std::string("Gabinet A")), Arg(5), Arg(static_cast<int>(kWizyta)),
                  Arg(static_cast<int>(EncodeDate(2026, 12, 18)))};
        form_ = new TfrmDokumentyRozne();
        // Set before the form is executed, so the user's settings are read from and written to
        // person 5.
        form_->FUzytkownik = 5;
        ExecuteForm(form_, o);
        ASSERT_FALSE(form_.isNull());
    }
    // Replaces the file dialog by a fixed answer. Both values are captured by copy, because the
    // function is called after Choose has returned. An empty path stands for a cancelled dialog.
    void Choose(const std::string& plik, int filtr)
    {
        TfrmDokumentyRozne::OknoWyboruPliku() = [plik, filtr](QWidget*, const std::string&, int, const std::string&) {
            return TfrmDokumentyRozne::WybranyPlik{plik, filtr};
        };
    }
    std::string File(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Counts the rows in the main database; Contents() counts in the documents database. The tests
    // check both, so that neither side is left with a row the other lacks.
    std::int64_t Documents() { return Value("SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(); }
    std::int64_t Contents(const std::string& where = "1 = 1")
    {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE " + where).AsInteger();
    }
    std::string Content(std::int64_t klucz, int lp)
    {
        // A new read transaction for each call, so it sees what earlier steps committed.
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT DANE FROM DOKUMENTY_TECZKI WHERE KLUCZ = ? AND LP = ?", {Variant(klucz), Variant(lp)})
            .AsString();
    }
    // Runs an action as a click does: its error as text, "" when it succeeded.
    std::string Run(TQelCustomAction* a)
    {
        // The states are recomputed first, since a stale one could block the action or let it
        // through. A blocked action gives "disabled", which differs from success and from the
        // error texts.
        form_->UpdateFormState();
        if (!a->isEnabled())
            return "disabled";
        try {
            a->Execute();
        } catch (const std::exception& e) {
            return e.what();
        }
        form_->UpdateFormState();
        return {};
    }
    std::size_t WorkingFiles()
    {
        std::size_t n = 0;
        // Counts the entries directly in the working folder; 0 after an action means it cleaned up
        // after itself.
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_ / "robocze"))
            ++n;
        return n;
    }

    std::unique_ptr<test::TempDatabase> docs_;
    std::unique_ptr<TdmSystem> docsSystem_;
    std::shared_ptr<test::TestFormEnvironment> environment_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    // No answers are scripted, and the second argument lets questions pass: the delete test gets
    // through its question without a prepared answer.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FakeOpener> opener_ = std::make_shared<FakeOpener>();
    std::unique_ptr<TobjDaneWizyty> wizyta_;
    TQelClientDataSet pacjent_;
    // Points at the data set declared just above. Members are built in the order of declaration,
    // so that order has to stay.
    DocumentDataSetObject daneP_{&pacjent_};
    TfrmDokumentyRozne::WyborPliku previousChoice_;
    fs::path dir_;
    // A guarded reference: it turns null when the form is deleted, which keeps TearDown from
    // deleting it twice.
    FormRef<TfrmDokumentyRozne> form_;
};

TEST_F(DokumentyRozne, APdfMakesTheFolderIsStoredZippedAndSwitchesThePeriodToTheVisit)
{
    // Set before Open(), because the form takes its filter from the visit object when it starts.
    wizyta_->FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(2);
    Open();
    EXPECT_EQ(form_->windowTitle(), QString("Dokumenty różne"));
    EXPECT_EQ(form_->WarunkiDokumentow->ItemIndex(), 2);
    EXPECT_EQ(form_->TylkoBiezacegoZakladu->text(), QString("Tylko z bieżącego dozodoru"));
    EXPECT_NE(wizyta_->GetQelObject("dmDokumenty"), nullptr);
    const std::string pdf = "%PDF-1.4\nzawartosc\n%%EOF\n";
    Choose(File("wynik.pdf", pdf), 3);
    ASSERT_EQ(Run(form_->actPDF), "");

    // The folder did not exist before; storing the first document made one for patient 1.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TECZKI_DOKUMENTOW WHERE TYP = 'M' AND TYPDOTYCZY = 'C' AND DOTYCZY = 1")
                  .AsInteger(),
              1);
    TQelClientDataSet& d = form_->FdmDokumenty->Dokumenty;
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName("ZAWARTOSC").AsString(), "P");
    EXPECT_EQ(d.FieldByName("SKAD").AsString(), "P");
    EXPECT_EQ(d.FieldByName("OPIS").AsString(), "wynik.pdf");
    EXPECT_EQ(d.FieldByName("KLUCZ_OBCY").AsInteger(), kWizyta);
    EXPECT_EQ(d.FieldByName("ZAKLAD").AsInteger(), 10);
    EXPECT_EQ(d.FieldByName("OpisZawartosci").AsString(), "Dokument PDF");
    EXPECT_EQ(d.FieldByName("OpisZakladu").AsString(), "Gabinet A");
    EXPECT_EQ(d.FieldByName("OpisRodzaju").AsString(), "INN") << "a kind the dictionary lacks shows its code";
    const std::int64_t klucz = d.FieldByName("KLUCZ_DOKUMENTU").AsInteger();
    // The row on screen and the row in the table carry the same content key, which leads to the
    // stored bytes in the other database.
    EXPECT_EQ(Value("SELECT KLUCZ_DOKUMENTU FROM DOKUMENTY_TECZKI").AsInteger(), klucz);
    // Unpacking and comparing whole contents shows that the file survived the zip unchanged;
    // value_or turns a failed unpacking into an empty string.
    EXPECT_EQ(UnpackSingleEntry(Content(klucz, 1)).value_or(""), pdf) << "stored as a one-file zip";
    // The period became the current visit, with the unit box set.
    EXPECT_EQ(form_->WarunkiDokumentow->ItemIndex(), 0);
    EXPECT_TRUE(form_->TylkoBiezacegoZakladu->isChecked());
    EXPECT_EQ(wizyta_->FieldByName("WarunkiDokumentowPacjenta").AsInteger(), 0);

    form_->resize(900, 560);
    qeltest::SaveScreenshot(form_, "frmDokumentyRozne.png");

    // Opening it hands the stored PDF to the viewer.
    ASSERT_EQ(Run(form_->actOtworz), "");
    ASSERT_EQ(opener_->otwarcia.size(), 1u);
    EXPECT_EQ(opener_->otwarcia[0].tresc, pdf);
    // The document belongs to the current visit and still opens read-only, as a PDF does here.
    EXPECT_TRUE(opener_->otwarcia[0].tylkoDoOdczytu);

    // Deleting asks first and takes the contents with it.
    ASSERT_EQ(Run(form_->actUsun), "");
    EXPECT_EQ(answers_->questions.back(), "Czy usunąć dokument ?");
    EXPECT_EQ(Documents(), 0);
    EXPECT_EQ(Contents(), 0);
}

TEST_F(DokumentyRozne, ANewWordOrOpenOfficeDocumentIsStoredWhenItsEditingEnds)
{
    Open();
    // One pass for each kind of new document: the action, the content code, the default
    // description and the extension of the working file.
    struct Przypadek {
        TQelCustomAction* akcja;
        const char* zawartosc;
        const char* opis;
        const char* rozszerzenie;
    };
    const Przypadek przypadki[] = {{form_->actWordNowy, "W", "Dokument Worda", ".doc"},
                                   {form_->actOONowy, "O", "Dokument OpenOffice", ".odt"}};
    for (const Przypadek& p : przypadki) {
        // Cleared for each pass, so that the count of 1 refers to the current action.
        opener_->otwarcia.clear();
        opener_->napisz = std::string("tresc ") + p.zawartosc;
        ASSERT_EQ(Run(p.akcja), "") << p.opis;
        ASSERT_EQ(opener_->otwarcia.size(), 1u) << p.opis;
        EXPECT_FALSE(opener_->otwarcia[0].tylkoDoOdczytu);
        EXPECT_EQ(fs::path(opener_->otwarcia[0].plik).extension().string(), p.rozszerzenie);
        // The question marks the end of editing: what the user wrote into the working file is
        // stored after it is answered.
        EXPECT_EQ(answers_->questions.back(), "Zakończ edycję dokumentu");
        TQelClientDataSet& d = form_->FdmDokumenty->Dokumenty;
        EXPECT_EQ(d.FieldByName("OPIS").AsString(), p.opis);
        EXPECT_EQ(d.FieldByName("ZAWARTOSC").AsString(), p.zawartosc);
        EXPECT_EQ(d.FieldByName("SKAD").AsString(), "P");
        const std::int64_t klucz = d.FieldByName("KLUCZ_DOKUMENTU").AsInteger();
        ASSERT_GT(klucz, 0) << p.opis;
        // The stored content must be what the opener wrote, not the blank document it was given.
        EXPECT_EQ(UnpackSingleEntry(Content(klucz, 1)).value_or(""), opener_->napisz);
        EXPECT_EQ(Value("SELECT KLUCZ_DOKUMENTU FROM DOKUMENTY_TECZKI WHERE OPIS = ?", {Variant(p.opis)}).AsInteger(),
                  klucz);
    }
    // Checked after both passes: the edited working files are removed, and the module is no longer
    // marked as having a document open.
    EXPECT_EQ(WorkingFiles(), 0u);
    EXPECT_FALSE(form_->FdmDokumenty->OtwieranieDokumentu);
}

TEST_F(DokumentyRozne, WrongEntriesAreRefusedAndNothingIsStored)
{
    Open();
    struct Przypadek {
        const char* nazwa;
        TQelCustomAction* akcja;
        std::string plik;
        int filtr;
        std::string blad;
    };
    const std::string pdf = File("a.pdf", "%PDF-1.7\n");
    // A proper zip whose single entry has another name, so the refusal comes from the missing
    // content.xml and not from a broken archive.
    const std::string odt = File("d.odt", PackBytes("inne.xml", "<a/>"));
    const std::string tekst = File("b.pdf", "to nie jest PDF");
    const std::string doc = File("c.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "binarny Word");
    // The first two cases separate two conditions for a PDF: real PDF bytes under entry 2 are
    // refused, and so is plain text under entry 3. The first test shows that PDF bytes under entry
    // 3 are accepted.
    const Przypadek przypadki[] = {
        {"a PDF chosen under the Word entry", form_->actPDF, pdf, 2, "Nie wybrano dokumentu w standardzie PDF"},
        {"plain text named .pdf", form_->actPDF, tekst, 3, "Nie wybrano dokumentu w standardzie PDF"},
        {"a binary Word template", form_->actWordZeWzoru, doc, 1,
         "Szablonu w formacie DOC nie można wypełnić - zapisz go jako DOCX lub ODT"},
        {"an ODT without its content", form_->actWordZeWzoru, odt, 2,
         "Uszkodzony szablon dokumentu " + odt + ": brak content.xml"},
    };
    for (const Przypadek& p : przypadki) {
        Choose(p.plik, p.filtr);
        EXPECT_EQ(Run(p.akcja), p.blad) << p.nazwa;
        EXPECT_EQ(Documents(), 0) << p.nazwa;
        EXPECT_EQ(Contents(), 0) << p.nazwa;
        // A refusal must also leave the edit state, otherwise the half-made row would get in the
        // way of the next case.
        EXPECT_FALSE(form_->GetFormState("EDIT")) << p.nazwa;
        EXPECT_EQ(WorkingFiles(), 0u) << p.nazwa;
    }
    // Cancelling the dialog does nothing at all.
    Choose("", 0);
    // Cancelling gives no error text, unlike the refusals above.
    EXPECT_EQ(Run(form_->actPDF), "");
    EXPECT_EQ(Documents(), 0);
}

TEST_F(DokumentyRozne, StoringThatKeepsFailingStopsAfterThreeAttemptsAndRollsBack)
{
    Open();
    int proby = 0;
    // Replaces the storing of content by one that fails each time and counts its calls.
    form_->ZapisTresci = [&proby](const std::string&, const std::string&) -> std::int64_t {
        ++proby;
        throw Error("Baza dokumentów niedostępna");
    };
    Choose(File("a.pdf", "%PDF-1.4\n"), 3);
    EXPECT_EQ(Run(form_->actPDF), "Baza dokumentów niedostępna");
    // The error of the last attempt reaches the user after three tries.
    EXPECT_EQ(proby, 3);
    EXPECT_EQ(Documents(), 0);
    // The folder for the patient would have been made by this same action, so its absence shows
    // that it was rolled back together with the document row.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM TECZKI_DOKUMENTOW").AsInteger(), 0);
    EXPECT_FALSE(form_->GetFormState("EDIT")) << "the row was cancelled";
    EXPECT_FALSE(form_->FdmDokumenty->OtwieranieDokumentu);

    // A store that returns no key counts as failed too.
    proby = 0;
    // The comma operator counts the call and then returns 0, which is no valid key. There is no
    // exception to pass on here, so the message comes from the retry itself.
    form_->ZapisTresci = [&proby](const std::string&, const std::string&) -> std::int64_t { return ++proby, 0; };
    EXPECT_NE(Run(form_->actPDF).find("Nie można zapamiętać pliku"), std::string::npos);
    EXPECT_EQ(proby, 3);
    EXPECT_EQ(Documents(), 0);
}

TEST(ZapisZPonowieniem, StopsAtTheFirstKeyAndCallsBetweenAttempts)
{
    int proby = 0, miedzy = 0;
    // Trace: the first call makes proby 1 and throws, the step between attempts runs, the second
    // call makes proby 2 and returns 77, and the loop stops. That leaves 2 attempts and 1 step
    // between them.
    EXPECT_EQ(ZapiszZPonowieniem([&]() -> std::int64_t { return ++proby == 2 ? 77 : throw Error("x"); },
                                 [&] { ++miedzy; }, "f"),
              77);
    EXPECT_EQ(proby, 2);
    EXPECT_EQ(miedzy, 1);
}

TEST_F(DokumentyRozne, DocxAndOdtTemplatesAreFilledFromTheVisit)
{
    // The bookmark encloses the text XXX, which filling has to replace; the words before the
    // bookmark must stay outside it.
    const std::string docx = File(
        "wzor.docx", PackBytes("word/document.xml",
                               R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Pacjent: </w:t></w:r><w:bookmarkStart w:id="0" w:name="P_NAZWISKO"/><w:r><w:t>XXX</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p></w:body></w:document>)"));
    const std::string odt = File(
        "wzor.odt", PackBytes("content.xml",
                              R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:text><text:p>Pacjent: <text:bookmark-start text:name="P_NAZWISKO"/>XXX<text:bookmark-end text:name="P_NAZWISKO"/></text:p></office:text></office:body></office:document-content>)"));
    Open();
    // With nothing saved for the user, the first file type is the one preselected.
    EXPECT_EQ(form_->FOstatniZeWzoru, 1);
    struct Przypadek {
        std::string wzor;
        int filtr;
        const char* zawartosc;
        const char* wpis;
    };
    // The filter number goes with the kind stored: 1 gives "W" and 2 gives "O". The last column
    // names the entry holding the text in each format. The second case also leaves 2 as the
    // remembered filter.
    const Przypadek przypadki[] = {{docx, 1, "W", "word/document.xml"}, {odt, 2, "O", "content.xml"}};
    for (const Przypadek& p : przypadki) {
        opener_->otwarcia.clear();
        Choose(p.wzor, p.filtr);
        ASSERT_EQ(Run(form_->actWordZeWzoru), "") << p.wzor;
        ASSERT_EQ(opener_->otwarcia.size(), 1u) << p.wzor;
        const Otwarcie& o = opener_->otwarcia[0];
        EXPECT_FALSE(o.tylkoDoOdczytu);
        // The opener's copy is checked first: the template was filled before the document was
        // handed over, with the name in and the placeholder gone.
        const std::string xml = UnpackSingleEntry(o.tresc).value_or("");
        EXPECT_NE(xml.find("Nowak"), std::string::npos) << xml;
        EXPECT_EQ(xml.find("XXX"), std::string::npos) << xml;
        TQelClientDataSet& d = form_->FdmDokumenty->Dokumenty;
        EXPECT_EQ(d.FieldByName("ZAWARTOSC").AsString(), p.zawartosc);
        EXPECT_EQ(d.FieldByName("OPIS").AsString(), fs::path(p.wzor).filename().string());
        const std::int64_t klucz = d.FieldByName("KLUCZ_DOKUMENTU").AsInteger();
        // The template is the first content, the filled document the next one.
        EXPECT_EQ(Contents("KLUCZ = " + std::to_string(klucz)), 2) << p.wzor;
        // Stored as a one-file zip holding the document.
        const std::string zapisany = UnpackSingleEntry(Content(klucz, 2)).value_or("");
        EXPECT_NE(UnpackSingleEntry(zapisany).value_or("").find("Nowak"), std::string::npos);
    }
    EXPECT_EQ(WorkingFiles(), 0u) << "no working file is left";
    // The OpenOffice filter is remembered for the user.
    EXPECT_EQ(form_->FOstatniZeWzoru, 2);
    // The filter is kept in the person's row in the database, so it outlives the form.
    EXPECT_NE(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 5").AsString().find("TYP=2"), std::string::npos);
    // ... and preselected, in the template's folder, the next time.
    delete form_.data();
    // A new form on the same database has to read the setting back; nothing is carried over in
    // memory from the deleted one.
    Open();
    EXPECT_EQ(form_->FOstatniZeWzoru, 2);
    int start = 0;
    std::string folder;
    // Notes what the form proposes to the file dialog and then returns an empty choice, so the
    // action ends as cancelled.
    TfrmDokumentyRozne::OknoWyboruPliku() = [&](QWidget*, const std::string&, int filtr, const std::string& katalog) {
        start = filtr;
        folder = katalog;
        return TfrmDokumentyRozne::WybranyPlik{};
    };
    EXPECT_EQ(Run(form_->actWordZeWzoru), "");
    EXPECT_EQ(start, 2);
    EXPECT_EQ(folder, dir_.string());
}

TEST_F(DokumentyRozne, AFakeScannerStoresItsPagesAndACancelLeavesNoFile)
{
    Open();
    // The form asks for the dialog by this name, so registering a factory puts the fake in its
    // place. The old factory is removed below before the second one is registered.
    RegisterDialogFactory("TdlgSkanowanie", [] { return new FakeSkaner(false); });
    EXPECT_EQ(Run(form_->actSkanowanie), "");
    EXPECT_EQ(Documents(), 0);
    EXPECT_EQ(WorkingFiles(), 0u) << "the cancelled pages are deleted";

    UnregisterDialogFactory("TdlgSkanowanie");
    RegisterDialogFactory("TdlgSkanowanie", [] { return new FakeSkaner(true); });
    ASSERT_EQ(Run(form_->actSkanowanie), "");
    TQelClientDataSet& d = form_->FdmDokumenty->Dokumenty;
    EXPECT_EQ(d.FieldByName("SKAD").AsString(), "S");
    EXPECT_EQ(d.FieldByName("OPIS").AsString(), "Skan dokumentu");
    // The content code equals the FormatSkanu that the fake set.
    EXPECT_EQ(d.FieldByName("ZAWARTOSC").AsString(), "1");
    // Both pages refer to the key of the one document row, so a scan of two pages is two contents
    // and a single document.
    EXPECT_EQ(Contents("ORYGINAL = " + d.FieldByName("KLUCZ").AsString()), 2);
    EXPECT_EQ(WorkingFiles(), 0u) << "the stored pages are deleted";

    // Without a scanner the stand-in answers.
    UnregisterDialogFactory("TdlgSkanowanie");
    EXPECT_EQ(Run(form_->actSkanowanie), "Funkcja jeszcze niedostępna : Skanowanie dokumentów");
}

TEST_F(DokumentyRozne, OnlyThisVisitsDocumentOpensForEditingAndCanBeDeleted)
{
    Open();
    const std::string rtf = File("b.rtf", "{\\rtf1 tekst}");
    // An RTF document of this visit and one of an earlier visit.
    ASSERT_GT(form_->FdmDokumenty->ZapiszPlikJakoDokument(rtf, "Bieżący", "Teczka"), 0);
    // The module stamps new documents with this key, so changing it for one call makes a document
    // of another visit. It is set back before the form is used again.
    form_->FdmDokumenty->Klucz_obcy = 800;
    ASSERT_GT(form_->FdmDokumenty->ZapiszPlikJakoDokument(rtf, "Wcześniejszy", "Teczka"), 0);
    form_->FdmDokumenty->Klucz_obcy = kWizyta;
    // Setting the index alone does not stand for a click, so the handler is called to reload the
    // list. In this period both visits' documents are listed.
    form_->WarunkiDokumentow->SetItemIndex(1);
    form_->WarunkiDokumentowClick();
    TQelClientDataSet& d = form_->FdmDokumenty->Dokumenty;
    ASSERT_EQ(d.RecordCount(), 2);
    // Makes the other visit's row current; the states computed next depend on the current row.
    ASSERT_TRUE(d.Locate("KLUCZ_OBCY", {Variant(800)}));
    form_->UpdateFormState();
    EXPECT_FALSE(form_->GetFormState("BIEZACYDOKUMENT"));
    EXPECT_FALSE(form_->actUsun->isEnabled()) << "an earlier visit's document cannot be deleted";
    EXPECT_TRUE(form_->actOtworz->isEnabled());
    ASSERT_TRUE(d.Locate("KLUCZ_OBCY", {Variant(kWizyta)}));
    form_->UpdateFormState();
    EXPECT_TRUE(form_->actUsun->isEnabled());

    struct Przypadek {
        const char* nazwa;
        std::int64_t kluczObcy;
        const char* prawo;
        bool anulowana;
        bool doOdczytu;
    };
    // Editing needs three things together: the document of this visit, the right NEW or EDIT, and
    // a visit that is not cancelled. The last three cases break one condition each.
    const Przypadek przypadki[] = {
        {"this visit, right NEW", kWizyta, "NEW", false, false},
        {"this visit, right EDIT", kWizyta, "EDIT", false, false},
        {"this visit, right SEEK", kWizyta, "SEEK", false, true},
        {"this visit, cancelled", kWizyta, "NEW", true, true},
        {"an earlier visit", 800, "NEW", false, true},
    };
    for (const Przypadek& p : przypadki) {
        // The order matters: the form reads the right in SetUserRights, the row is made current,
        // and the states are then computed from both.
        environment_->anyRight = p.prawo;
        form_->SetUserRights();
        wizyta_->WizytaAnulowana = p.anulowana;
        ASSERT_TRUE(d.Locate("KLUCZ_OBCY", {Variant(p.kluczObcy)})) << p.nazwa;
        form_->UpdateFormState();
        opener_->otwarcia.clear();
        // Called directly instead of through the action, so that the read-only flag is what the
        // case tests.
        form_->OtworzDokument();
        ASSERT_EQ(opener_->otwarcia.size(), 1u) << p.nazwa;
        EXPECT_EQ(opener_->otwarcia[0].tylkoDoOdczytu, p.doOdczytu) << p.nazwa;
        EXPECT_EQ(opener_->otwarcia[0].tresc, "{\\rtf1 tekst}") << p.nazwa;
    }
    // Put back, because the visit object is still used when the form goes.
    wizyta_->WizytaAnulowana = false;
    EXPECT_EQ(WorkingFiles(), 0u);
}

TEST_F(DokumentyRozne, ADocumentWithoutItsContentSaysSo)
{
    Open();
    form_->FdmDokumenty->UtworzDokumentMedyczny("Teczka", false);
    form_->FdmDokumenty->Dokumenty.Edit();
    // Points the row at a content key that the empty documents database does not hold, so the
    // look-up fails although the document row is there.
    form_->FdmDokumenty->Dokumenty.FieldByName("KLUCZ_DOKUMENTU").SetAsInteger(123456);
    form_->FdmDokumenty->Dokumenty.Post();
    form_->FdmDokumenty->DokumentyZapisz();
    form_->UpdateFormState();
    EXPECT_EQ(Run(form_->actOtworz), "Brak dokumentu w bazie danych");
}

TEST_F(DokumentyRozne, TheRegistrationDeskKeepsTheUnitBoxOnAndHidden)
{
    struct Przypadek {
        const char* rodzaj;
        const char* podpis;
        const char* zakladka;
    };
    // "R" has no caption, as its box is hidden, and it drops the TYPDOTYCZY entry. The unknown
    // kind "X" falls back to the general caption and to the DOZODORY tab.
    const Przypadek przypadki[] = {{"G", "Tylko z bieżącego dozodoru", "DOZODORY"},
                                   {"O", "Tylko z bieżącego oddziału", "ODDZIALY"},
                                   {"I", "Tylko z bieżącej izby przyjęć", "IZBYPRZYJEC"},
                                   {"R", "", "MEDYCYNA"},
                                   {"X", "Tylko z bieżącej jednostki", "DOZODORY"}};
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(PodpisTylkoBiezacejJednostki(p.rodzaj), p.podpis) << p.rodzaj;
        TQelParamList params;
        params.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
        params.WriteAsString("USERRIGHTS", "PRAWO", "DOKUMENTY");
        params.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
        UprawnieniaDokumentow(params, p.rodzaj, "P");
        EXPECT_EQ(params.ReadAsString("USERRIGHTS", "ZAKLADKA"), p.zakladka) << p.rodzaj;
        // rodzaj is a plain character pointer; without the std::string the comparison would be of
        // addresses.
        EXPECT_EQ(params.IsKey("USERRIGHTS", "TYPDOTYCZY"), std::string(p.rodzaj) != "R") << p.rodzaj;
        EXPECT_EQ(params.ReadAsString("USERRIGHTS", "PRAWO"), "DOKUMENTY");
        // The second call works on parameters already changed by the first and must replace the
        // right whatever the kind.
        UprawnieniaDokumentow(params, p.rodzaj, "L");
        EXPECT_EQ(params.ReadAsString("USERRIGHTS", "PRAWO"), "WIZYTY") << "a doctor reads the visits' right";
    }
    // A stored period other than the first, so the box being on is not owed to the current-visit
    // setting.
    wizyta_->FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(1);
    Open("R");
    EXPECT_TRUE(form_->TylkoBiezacegoZakladu->isChecked());
    // isHidden() tells that the box itself was hidden. isVisible() would be false as well if just
    // the window around it were not shown.
    EXPECT_TRUE(form_->TylkoBiezacegoZakladu->isHidden());
    EXPECT_EQ(form_->ActionList()->GetParams().ReadAsString("USERRIGHTS", "ZAKLADKA"), "MEDYCYNA");
}

TEST_F(DokumentyRozne, TheFilterIsWrittenBackWhenTheFormGoes)
{
    wizyta_->FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(2);
    Open();
    EXPECT_EQ(form_->DataOd->GetDate(), Today()) << "an empty date is today";
    form_->DataOd->SetDate(EncodeDate(2026, 1, 5));
    form_->TylkoBiezacegoZakladu->setChecked(true);
    // Deleting the form is the step under test; what follows reads the visit object, which
    // outlives it.
    delete form_.data();
    EXPECT_EQ(wizyta_->FieldByName("DataOdDokumentowPacjenta").AsDateTime(), EncodeDate(2026, 1, 5));
    EXPECT_TRUE(wizyta_->FieldByName("TylkoDokumentyBiezacegoZakladu").AsBoolean());
    EXPECT_EQ(wizyta_->GetQelObject("dmDokumenty"), nullptr) << "the registration goes with the form";
}

TEST_F(DokumentyRozne, APictureOpensFittedAndAtItsNaturalSize)
{
    Open();
    // An oblong picture larger than a thumbnail, so swapped sides or a scaled copy would show in
    // the size checks.
    QImage obraz(300, 200, QImage::Format_RGB32);
    obraz.fill(Qt::darkCyan);
    const std::string png = (dir_ / "zdjecie.png").string();
    ASSERT_TRUE(obraz.save(QString::fromStdString(png), "PNG"));
    const std::int64_t klucz = form_->FdmDokumenty->ZapiszPlikJakoDokument(png, "Zdjęcie", "Teczka");
    // The form opens a picture kind in the picture dialog.
    form_->WarunkiDokumentow->SetItemIndex(1);
    form_->WarunkiDokumentowClick();
    ASSERT_TRUE(form_->FdmDokumenty->Dokumenty.Locate("OPIS", {Variant(std::string("Zdjęcie"))}));
    QString tytul;
    bool dopasowany = false;
    // The title is taken before the class is checked, so a wrong window still names itself in the
    // failure.
    qeltest::WhenModal([&](QWidget* okno) {
        tytul = okno->windowTitle();
        if (auto* g = qobject_cast<TdlgGrafika*>(okno)) {
            dopasowany = g->gDopasowanie->isChecked();
            g->resize(420, 320);
            qeltest::SaveScreenshot(g, "dlgGrafika.png");
            g->btnOK->click();
        }
    });
    EXPECT_EQ(Run(form_->actOtworz), "");
    EXPECT_EQ(tytul, QString("Dane dokumentu"));
    EXPECT_TRUE(dopasowany);
    EXPECT_TRUE(opener_->otwarcia.empty()) << "a picture is shown here, not in a desktop program";

    // Loads the document's data again by its key, since the dialog made below shows what the
    // module holds.
    ASSERT_TRUE(form_->FdmDokumenty->OtworzDaneDokumentu(klucz));
    TdlgGrafika dialog;
    // The module has to be set before Install(), which loads the picture from it. The dialog is
    // not executed here, so its parts can be checked without a modal loop.
    dialog.Dokumenty = form_->FdmDokumenty.get();
    dialog.Install();
    EXPECT_EQ(dialog.windowTitle(), QString("Dane dokumentu"));
    EXPECT_EQ(dialog.btnCancel->text(), QString("Zapisz"));
    EXPECT_EQ(dialog.Grafika().size(), QSize(300, 200));
    EXPECT_TRUE(dialog.gDopasowanie->isChecked());
    EXPECT_TRUE(dialog.Obraz->hasScaledContents());
    EXPECT_TRUE(dialog.Obszar->widgetResizable());
    // Unticking the box must take effect at once: the label stops scaling and returns to the
    // picture's own 300 by 200 at the corner of the area.
    dialog.gDopasowanie->setChecked(false);
    EXPECT_FALSE(dialog.Obraz->hasScaledContents());
    EXPECT_EQ(dialog.Obraz->size(), QSize(300, 200));
    EXPECT_EQ(dialog.Obraz->pos(), QPoint(0, 0));
    EXPECT_EQ(WorkingFiles(), 0u) << "the picture's working file is deleted";
    // "Zapisz" writes the stored picture out.
    const std::string wynik = (dir_ / "zapisane.png").string();
    // Replaces the save dialog by a fixed path, captured by copy.
    TdlgGrafika::OknoZapisu() = [wynik](QWidget*, const std::string&) { return wynik; };
    dialog.acnCancelExecute();
    // Reading the file back gives the full size, so what is written is the stored picture and not
    // the view on the screen.
    EXPECT_EQ(QImage(QString::fromStdString(wynik)).size(), QSize(300, 200));
}

} // namespace
