// "Otwórz (jako pdf) i zapamiętaj w dokumentach" of a printout without its
// own storing: the PDF lands in the folder of the report's subject, kept
// in the documents database.
#include "QelReportForm.h"

#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "dDokumenty.h"
#include "support/QelTempDatabase.h"
#include "support/ReportTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace qel;

// One master band row per record of Lista, printing its NAZWA.
const char* kLayout = R"({"bands": {"masterData": {"dataset": "Lista", "height": 5, "objects": [
      {"type": "text", "width": 100, "height": 5, "text": "[Lista.NAZWA]"}]}}})";

using NoEnvironment = qel::test::PlainReportEnvironment;

// A form with one report over its own one-row dataset. The report keeps a pointer to list, so the
// dataset is a member and lives as long as the form.
class CardForm : public TqelReportForm {
public:
    CardForm()
    {
        DefinitionType = "Karta";
        list.Name = "Lista";
        list.AddField("NAZWA", TFieldType::ftString, 40);
        list.CreateDataSet();
        list.Append();
        list.FieldByName("NAZWA").SetAsString("Żaneta Nowak");
        list.Post();
        auto r = std::make_unique<TQelReport>();
        r->ReportType = "KI";
        r->Caption = "Karta informacyjna";
        r->Report = kLayout;
        r->MainDataSet = &list;
        AddReport(std::move(r));
        // Document handling is switched on for the form; OpisTeczki is the description that the
        // created folder gets.
        ObslugaDokumentow = true;
        RaportDoDokumentow = true;
        OpisTeczki = "Dokumentacja";
    }
    // Does nothing, so no viewer opens while the test runs.
    void ShowPdf(const std::string&) override {}
    TQelClientDataSet list;
};

// Sets up two databases, one for folders and document entries and one for document contents, with
// the document module working over both. Environment, user interaction and working folder are
// global settings, so TearDown resets them.
class ReportDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::test::ReportTestApp();
        test::TempDatabaseOptions mainSchema, docsSchema;
        mainSchema.schema = test::DbSchema::Main;
        docsSchema.schema = test::DbSchema::Documents;
        main_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, mainSchema);
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, docsSchema);
        system_ = std::make_unique<TdmSystem>(main_->Db(), [] { return nullptr; }, &docs_->Db(),
                                              [] { return nullptr; });
        dm_ = std::make_unique<TdmDokumenty>(*system_);
        SetDocumentsWorkingFolder(test::PrivateTempDir() + "/robocze");
        previousEnv_ = SetReportEnvironment(std::make_shared<NoEnvironment>());
        // Collects error messages in a list in place of showing them, which lets the tests check
        // that a failure was reported.
        interaction_ = std::make_shared<ScriptedInteraction>();
        previousInteraction_ = SetUserInteraction(interaction_);
    }
    void TearDown() override
    {
        // The module was built on *system_, so it goes first, while the system and both databases
        // still exist.
        dm_.reset();
        SetReportEnvironment(previousEnv_);
        SetUserInteraction(previousInteraction_);
        SetDocumentsWorkingFolder("");
    }
    Variant Value(test::TempDatabase& db, const std::string& sql)
    {
        // A read-only transaction of its own for a single value, so it sees what the code under
        // test has committed.
        Transaction t(db.Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql);
    }
    std::unique_ptr<CardForm> MakeForm()
    {
        auto f = std::make_unique<CardForm>();
        f->SetUserRights();
        f->Install();
        return f;
    }

    std::unique_ptr<test::TempDatabase> main_, docs_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<TdmDokumenty> dm_;
    std::shared_ptr<ReportEnvironment> previousEnv_;
    std::shared_ptr<ScriptedInteraction> interaction_;
    std::shared_ptr<UserInteraction> previousInteraction_;
};

TEST_F(ReportDocuments, PdfGoesToTheSubjectsFolder)
{
    // Opens the folders for subject 31 before the form stores anything. The other test shows that
    // the storing fails when this step is left out.
    TQelOpenDataObject conditions;
    conditions.FieldByName("pacjent").SetAsInteger(31);
    conditions.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(1);
    conditions.FieldByName("OtwarciePustegoDokumentu").SetAsBoolean(true);
    dm_->TeczkiOtworz(conditions);

    auto form = MakeForm();
    form->dmDokumenty = dm_.get();
    form->actDoDokumentowExecute();
    EXPECT_TRUE(interaction_->errors.empty()) << (interaction_->errors.empty() ? "" : interaction_->errors[0]);

    // Three columns joined into one value: the two type columns give MC together, and OPIS gives
    // the form's OpisTeczki.
    EXPECT_EQ(Value(*main_, "SELECT TYP || TYPDOTYCZY || OPIS FROM TECZKI_DOKUMENTOW WHERE DOTYCZY = 31").AsString(),
              "MCDokumentacja");
    // The entry takes its description from the report's Caption; the leading P is its ZAWARTOSC.
    EXPECT_EQ(Value(*main_, "SELECT D.ZAWARTOSC || D.OPIS FROM DOKUMENTY_TECZKI D "
                            "JOIN TECZKI_DOKUMENTOW T ON T.KLUCZ = D.TECZKA WHERE T.DOTYCZY = 31")
                  .AsString(),
              "PKarta informacyjna");
    // The main database holds only the entry. KLUCZ_DOKUMENTU leads to the row with the content in
    // the documents database.
    const std::int64_t key = Value(*main_, "SELECT KLUCZ_DOKUMENTU FROM DOKUMENTY_TECZKI").AsInteger();
    const std::string stored =
        Value(*docs_, "SELECT DANE FROM DOKUMENTY_TECZKI WHERE KLUCZ = " + std::to_string(key)).AsString();
    // The content is kept packed as a single zip entry, so it is unpacked before the PDF signature
    // in its first five bytes is checked.
    const auto pdf = UnpackSingleEntry(stored);
    ASSERT_TRUE(pdf.has_value());
    EXPECT_EQ(pdf->substr(0, 5), "%PDF-");
}

TEST_F(ReportDocuments, WithoutDocumentsNothingIsStored)
{
    // dmDokumenty is left unset here: the action ends without an error and without an entry.
    auto form = MakeForm();
    form->actDoDokumentowExecute();
    EXPECT_TRUE(interaction_->errors.empty());
    EXPECT_EQ(Value(*main_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(), 0);

    // Folders never opened for a subject: the failure is shown, nothing stored.
    form->dmDokumenty = dm_.get();
    // The module is present now, but TeczkiOtworz was never called. Exactly one error is expected,
    // and the count in the documents database shows that no content was left behind without its
    // entry.
    form->actDoDokumentowExecute();
    ASSERT_EQ(interaction_->errors.size(), 1u);
    EXPECT_EQ(Value(*docs_, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger(), 0);
}

} // namespace
