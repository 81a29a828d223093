// Dozodor's attachments on a database made by the updater's scripts and a
// documents database: the program offers the form and the scan dialog by
// name, and "Załączniki" of the procedures page stores a picture, a PDF and
// a DICOM image for the session's procedure, whose record keeps the key.
#include "../../../medical/zalaczniki/tests/SampleDicom.h"
#include "QelContentKinds.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dSystem.h"
#include "fProceduryDozodoru.h"
#include "fZalacznikiRozne.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Joins two databases in one run: the office's own, with a patient and a procedure, and a separate
// one for documents, which the attachments form reaches through a factory that SetUp installs. The
// test writes three sample files, creates a visit, enters the procedure and adds the files in the
// modal form. It then checks that the key in the procedure's record leads to three documents in
// the other database. The factory and the working folder are global to the program, so TearDown
// has to reset them.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601;

class OfficeAttachments : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddOfficeDoctor(kJan, kUnit);
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (77, 'Nowak', 'Anna', '80010112345')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (901, 'Badanie', '89.00', 'B')");
        test::TempDatabaseOptions d;
        d.schema = test::DbSchema::Documents;
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, d);
        // One system module spans both connections: the office's database and, as the third
        // argument, the documents database.
        docsSystem_ = std::make_unique<TdmSystem>(db->Db(), [] { return nullptr; }, &docs_->Db(),
                                                  [] { return nullptr; });
        TdmSystem* s = docsSystem_.get();
        // The form calls this factory whenever it needs the documents module. The lambda keeps a
        // plain pointer to docsSystem_, so it must not be called once the fixture is gone.
        TfrmZalacznikiRozne::Dokumenty() = [s] { return std::make_unique<TdmDokumenty>(*s); };
        dir_ = fs::path(test::PrivateTempDir()) / "zalaczniki_gabinetu";
        // Creates the test's folder and the working folder inside it in one call, before the
        // program is told to use it.
        fs::create_directories(dir_ / "robocze");
        SetDocumentsWorkingFolder((dir_ / "robocze").string());
        StartWindow();
        window->show();
    }
    void TearDown() override
    {
        // Closing may already destroy the form and empty the reference; the delete below then gets
        // null and does nothing.
        if (form)
            TqelForm::CloseExternally(form.data());
        delete form.data();
        // Reset while docsSystem_ still exists, as the factory would otherwise outlive the object
        // it points to.
        TfrmZalacznikiRozne::Dokumenty() = nullptr;
        SetDocumentsWorkingFolder("");
        DozodorWindowTest::TearDown();
        // With an error code remove_all does not throw, so a file still held open cannot turn the
        // clean-up into a failure.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Gives 0 for a record without attachments, so the test's "greater than 0" tells a stored key
    // from none.
    std::int64_t Grafika()
    {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, "SELECT GRAFIKA FROM HISTORIA WHERE PACJENT = 77 AND PROCEDURA = 901");
        return v.IsNull() ? 0 : v.AsInteger();
    }
    FormRef<TqelForm> form;
    std::unique_ptr<test::TempDatabase> docs_;
    // Declared after docs_, so it is destroyed first, while the database it refers to is still
    // there.
    std::unique_ptr<TdmSystem> docsSystem_;
    fs::path dir_;
};

TEST_F(OfficeAttachments, TheProceduresPageStoresAPictureAPdfAndADicomImageForItsRecord)
{
    ASSERT_TRUE(FormFactoryRegistered("TfrmZalacznikiRozne"));
    ASSERT_TRUE(DialogFactoryRegistered("TdlgSkanowanie"));
    const std::string png = (dir_ / "rana.png").string(), pdf = (dir_ / "wynik.pdf").string(),
                      dcm = (dir_ / "usg.dcm").string();
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::darkRed);
    ASSERT_TRUE(img.save(QString::fromStdString(png)));
    {
        // The block matters: the painter and then the writer are destroyed at its end, which
        // finishes the PDF before the form reads it.
        QPdfWriter w(QString::fromStdString(pdf));
        QPainter p(&w);
        p.drawText(100, 100, "Wynik");
    }
    ASSERT_TRUE(zalacznikitest::MakeGradient(dcm));

    LoginAs("JAN");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    FormOptions options;
    options.paramObject = obj;
    options.unitKey = kUnit;
    options.unitName = "Gabinet A";
    options.masterForm = window.get();
    options.releaseAfterClose = true;
    ASSERT_NO_THROW(ExecuteFormByName("TfrmProceduryDozodoru", form, options, "Procedury"));
    auto* page = qobject_cast<TfrmProceduryDozodoru*>(form.data());
    ASSERT_NE(page, nullptr);
    // The documents database is there (the window test connects none of its own).
    page->PolaczonaBazaDokumentow = true;
    page->SetTylkoPodstawoweDane(false);
    // The visit for patient 77 is created and stored first, so the procedure entered below has a
    // stay to belong to.
    obj->UtworzWizyteDozodoru(77, false, 0, 0, false);
    obj->ZapiszPobytDozodoru(false);
    QCoreApplication::processEvents();
    page->UpdateFormState();
    page->edSymbol->setText("89.00");
    // "89.00" is the MKPM code of the procedure seeded in SetUp. The Return key is sent straight
    // to the edit, so the entry does not depend on which window has the focus.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page->edSymbol, &enter);
    ASSERT_TRUE(interaction->errors.empty()) << interaction->errors[0];
    page->UpdateFormState();
    ASSERT_TRUE(page->actZalaczniki->isEnabled());

    // Set by the handler; without it a form that never opened would skip the checks inside
    // unnoticed.
    bool seen = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TfrmZalacznikiRozne*>(w);
        ASSERT_NE(f, nullptr);
        seen = true;
        EXPECT_TRUE(f->Kontrolka<QLabel>("lbPacjent")->text().contains("Nowak")) << f->Kontrolka<QLabel>("lbPacjent")->text().toStdString();
        // A file added has to bring the page of its kind forward: "G" the picture's, "P" the PDF's
        // and "D" the DICOM one. The list then counts three entries.
        f->DodajPlik(png, "G");
        EXPECT_EQ(f->Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f->Kontrolka<QWidget>("tsGrafika"));
        f->DodajPlik(pdf, "P");
        EXPECT_EQ(f->Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f->Kontrolka<QWidget>("tsPDF"));
        f->DodajPlik(dcm, "D");
        EXPECT_EQ(f->Kontrolka<QTabWidget>("pcStrony")->currentWidget(), f->Kontrolka<QWidget>("tsDICOM1"));
        EXPECT_EQ(f->Kontrolka<QComboBox>("WykazGrafiki")->count(), 3);
        f->close();
    });
    page->actZalaczniki->trigger();
    ASSERT_TRUE(seen) << (interaction->errors.empty() ? std::string("no error") : interaction->errors.back());
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors[0];
    const std::int64_t klucz = Grafika();
    EXPECT_GT(klucz, 0) << "the record keeps the attachments' key";
    Transaction tr(docs_->Db(), TransactionOptions{TransactionMode::ReadOnly});
    // The three documents share one key, the number kept in GRAFIKA of the procedure's record; it
    // is the link between the two databases.
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 3);
    tr.Commit();
}

} // namespace
