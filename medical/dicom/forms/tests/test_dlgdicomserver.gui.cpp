// The DICOM communication dialog driven offscreen against the toolkit's
// peers: waiting for a device, receiving, retrieving, keeping or giving up
// the files, and being opened by name.
#include "support/QtTestApp.h"
#include "dlgDicomServer.h"
#include "QelContentKinds.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "support/PeersDicom.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

using namespace qel;
using namespace dicomtest;

namespace {

BadanieDicom Badanie()
{
    BadanieDicom b;
    b.NaglowekPacjenta = "Nowak Anna, Kwiatowa 1, Kraków";
    b.Pesel = "80010112345";
    b.Nazwisko = "Nowak";
    b.Imie = "Anna";
    b.Plec = "K";
    b.DataUrodzenia = 29221;   // 1 I 1980
    b.Klucz = 4711;
    b.Mkpm = "87.44";
    b.SymbolProcedury = "RTG1";
    b.OpisProcedury = "RTG klatki piersiowej";
    b.Data = 46374 + 0.4270833333;   // 18 XII 2026, 10:15
    b.NazwaZakladu = "Poradnia ogólna";
    b.Uzytkownik = "Jan Lekarz";
    return b;
}

// The dialog under test gets its patient, UID root, user answers and working folder from here. A
// test changes `badanie` or `ui` first and then calls Open.
class DicomDialog : public ::testing::Test {
protected:
    Folder dir;
    int port = FreePort();
    std::shared_ptr<ScriptedInteraction> ui = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previous;
    BadanieDicom badanie = Badanie();
    FormRef<TdlgDicomServer> dlg;

    void SetUp() override
    {
        // Received files get a folder apart from the samples and logs in `dir`, so WorkFiles lists
        // only what the dialog left behind.
        fs::create_directory(dir / "work");
        SetDocumentsWorkingFolder(dir / "work");
        previous = SetUserInteraction(ui);
        // The lambda returns a copy of the member at the time of the call, so a change to
        // `badanie` must come before Open to reach the dialog.
        TdlgDicomServer::ZrodloBadania() = [this](TQelOpenDataObject*) { return badanie; };
        TdlgDicomServer::KorzenUid() = [] { return std::string("1.2.826.0.1.3680043.2.99"); };
    }
    void TearDown() override
    {
        // The dialog goes first, while the interaction and the working folder it was opened with
        // are still in place.
        delete dlg.data();
        SetUserInteraction(previous);
        SetDocumentsWorkingFolder("");
    }
    // Only the USG section has connection data; RTG is there to give the combo a second entry.
    // TARVEL is the title the peers call, and GAB_MOVE must match the host table of the retrieval
    // test's server.
    std::string Description(int remotePort = 104, int method = 1)
    {
        return "[USG]\nNAME=Aparat USG\nREMOTEHOST=localhost\nLOCALPORT=" + std::to_string(port) +
               "\nREMOTEPORT=" + std::to_string(remotePort) + "\nRETRIEVEMETHOD=" + std::to_string(method) +
               "\nLOCALAE=TARVEL\nREMOTEAE=TEST\nDESTINATION=GAB_MOVE\n[RTG]\nNAME=Aparat RTG\n";
    }
    void Open(const std::string& description)
    {
        // The reference is set before Install, so a dialog whose Install throws can still be
        // deleted by TearDown.
        dlg = new TdlgDicomServer();
        dlg->SetArguments({Arg(description)});
        dlg->Install();
        dlg->show();
    }
    // Runs a peer while the dialog's events keep flowing.
    int RunPeer(const std::vector<std::string>& args, const std::string& log)
    {
        // RunTool blocks until the child ends, for up to 30 seconds, so it runs on a second thread
        // while this one processes events. Capturing by reference works because the result is
        // collected before the function returns.
        auto done = std::async(std::launch::async, [&] { return RunTool(args, dir.Path(), log); });
        while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        // Events queued just before the peer ended still have to reach the dialog before the
        // caller checks its state.
        QTest::qWait(50);
        return done.get();
    }
    bool Enabled(TQelCustomAction* a) { return a->isEnabled(); }
    std::vector<std::string> WorkFiles()
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir / "work"))
            out.push_back(e.path().string());
        return out;
    }
};

} // namespace

TEST_F(DicomDialog, InstallFillsTheDeviceComboAndChecksThePatient)
{
    Open(Description());
    EXPECT_EQ(dlg->windowTitle(), "Obsługa komunikacji DICOM");
    ASSERT_EQ(dlg->cbUrzadzenie->count(), 2);
    // An entry is the section name, an equals sign and the NAME value.
    EXPECT_EQ(dlg->cbUrzadzenie->itemText(0), "USG=Aparat USG");
    EXPECT_EQ(dlg->cbUrzadzenie->currentIndex(), 0);
    EXPECT_EQ(dlg->lbPacjent->text(), "Nowak Anna, Kwiatowa 1, Kraków");
    EXPECT_EQ(dlg->lbProcedura->text(), "RTG klatki piersiowej");
    EXPECT_TRUE(Enabled(dlg->actPobierz));
    EXPECT_FALSE(Enabled(dlg->acnOK)) << "nothing received yet";
    EXPECT_TRUE(Enabled(dlg->acnCancel));
    delete dlg.data();

    // No device: the combo stays empty and retrieval closed.
    Open("");
    EXPECT_EQ(dlg->cbUrzadzenie->count(), 0);
    EXPECT_FALSE(Enabled(dlg->actPobierz));
    delete dlg.data();

    // The identifier falls back from PESEL to DOWOD to NUMER; none is an error.
    badanie.Pesel = "";
    badanie.Dowod = "";
    badanie.Numer = "";
    try {
        Open(Description());
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak identyfikatora pacjenta");
    }
    // A fresh record is used because the fixture's own has just had its identifiers cleared.
    BadanieDicom b = Badanie();
    b.Pesel = "";
    b.Dowod = "ABC123456";
    b.Numer = "77";
    EXPECT_EQ(IdentyfikatorPacjenta(b), "ABC123456");
    b.Dowod = "";
    EXPECT_EQ(IdentyfikatorPacjenta(b), "77");
}

TEST_F(DicomDialog, WorklistDataComeFromTheRecordAndPatient)
{
    const DaneWorklisty d = DaneWorklistyBadania(Badanie(), "1.2.826.0.1.3680043.2.99");
    EXPECT_EQ(d.AccessionNumber, "4711");
    EXPECT_EQ(d.StudyInstanceUID, "1.2.826.0.1.3680043.2.99.4711");
    EXPECT_EQ(d.PatientName, "Nowak^Anna");
    EXPECT_EQ(d.PatientID, "80010112345");
    EXPECT_EQ(d.PatientBirthDate, "19800101");
    EXPECT_EQ(d.StartDate, "20261218");
    // The fraction 0.4270833333 comes to just under 36900 seconds, so the conversion has to round;
    // cutting off the remainder would give 101459.
    EXPECT_EQ(d.StartTime, "101500");
    EXPECT_EQ(d.ProcedureID, "87.44");
    EXPECT_EQ(d.InstitutionName, "Poradnia ogólna");
    EXPECT_EQ(d.ReferringPhysician, "Jan Lekarz");
    BadanieDicom b = Badanie();
    b.Mkpm = "";
    // An empty Mkpm makes the procedure symbol the ID, here RTG1 in place of 87.44.
    EXPECT_EQ(DaneWorklistyBadania(b, "1.2.3").ProcedureID, "RTG1");
}

TEST_F(DicomDialog, WaitingAnswersTheDeviceReceivesImagesAndLocksTheRest)
{
    Open(Description());
    dlg->PrzelaczOczekiwanie();
    EXPECT_TRUE(dlg->Oczekiwanie());
    EXPECT_EQ(dlg->Status(), "Oczekiwanie");
    EXPECT_EQ(dlg->btnOczekiwanie->text(), "Przerwij oczekiwanie na pobranie danych / przesłanie zdjęcia");
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (TQelCustomAction* a : {static_cast<TQelCustomAction*>(dlg->acnOK), static_cast<TQelCustomAction*>(dlg->acnCancel),
                                static_cast<TQelCustomAction*>(dlg->actPobierz),
                                static_cast<TQelCustomAction*>(dlg->actUrzadzenie)})
        EXPECT_FALSE(Enabled(a)) << a->objectName().toStdString();
    // The toggle must stay open, as it is the user's way out of waiting while OK and Cancel are
    // locked.
    EXPECT_TRUE(Enabled(dlg->actOczekiwanie));
    QTest::qWait(10);
    EXPECT_TRUE(qeltest::SaveScreenshot(dlg.data(), "dlgDicomServer.png"));

    // -W asks for the worklist, the one kind of query the dialog answers; the next test sends a
    // study query instead.
    ASSERT_EQ(RunPeer({"findscu", "-W", "-aet", "USG", "-aec", "TARVEL", "-k", "PatientName", "localhost",
                       std::to_string(port)},
                      dir / "findscu.log"),
              0);
    EXPECT_EQ(dlg->Status(), "Dane pacjenta i badania zostały pobrane");
    const std::string image = MakeImage(dir, "a", "80010112345", "20261218", "1.2.826.0.1.3680043.2.5.1");
    ASSERT_EQ(RunPeer({"storescu", "-aet", "USG", "-aec", "TARVEL", "localhost", std::to_string(port), image},
                      dir / "storescu.log"),
              0);
    ASSERT_EQ(dlg->Pliki().size(), 1u);
    EXPECT_EQ(dlg->lbPobrano->text(), "1");
    EXPECT_EQ(fs::path(dlg->Pliki()[0]).extension(), ".dcm");
    // Stopping keeps the status of a given answer.
    dlg->PrzelaczOczekiwanie();
    EXPECT_FALSE(dlg->Oczekiwanie());
    EXPECT_EQ(dlg->Status(), "Dane pacjenta i badania zostały pobrane");
    EXPECT_EQ(dlg->btnOczekiwanie->text(), "Oczekuj na pobranie danych badania / przesłanie zdjęcia");
    // OK needs both conditions: at least one file received and waiting ended.
    EXPECT_TRUE(Enabled(dlg->acnOK));

    // Waiting again without an answer ends with "not taken".
    dlg->PrzelaczOczekiwanie();
    dlg->PrzelaczOczekiwanie();
    // The answer given in the first wait must not count for this one, so starting to wait has to
    // clear it.
    EXPECT_EQ(dlg->Status(), "Dane pacjenta i badania nie zostały pobrane");

    // OK hands back the files, one per line.
    dlg->btnOK->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The newline follows each path, the last one too, so a single file still ends with one.
    EXPECT_EQ(dlg->Wynik(), dlg->Pliki()[0] + "\n");
    EXPECT_EQ(dlg->property("PlikiDICOM").toString().toStdString(), dlg->Wynik());
}

TEST_F(DicomDialog, AQueryOtherThanWorklistEndsWaitingInTheWindow)
{
    Open(Description());
    dlg->PrzelaczOczekiwanie();
    // The peer's exit status is left unchecked; only the dialog's reaction matters here.
    RunPeer({"findscu", "-S", "-aet", "USG", "-aec", "TARVEL", "-k", "QueryRetrieveLevel=STUDY", "localhost",
             std::to_string(port)},
            dir / "findscu.log");
    // Waiting may end a little after the peer does, so this polls for up to 200 times 10 ms, about
    // two seconds.
    for (int i = 0; i < 200 && dlg->Oczekiwanie(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(dlg->Oczekiwanie());
    EXPECT_EQ(dlg->Status(), "Otrzymane pytanie nie dotyczy worklisty");
    EXPECT_TRUE(Enabled(dlg->actPobierz));
}

TEST_F(DicomDialog, APortThatCannotBeOpenedIsAClearMessageAndNoWaiting)
{
    // This listener holds the port for the whole test, so the dialog's own start on the same port
    // has to fail.
    NasluchDicom busy;
    UstawieniaNasluchu u;
    u.Port = port;
    busy.Start(u, nullptr);
    Open(Description());
    try {
        dlg->PrzelaczOczekiwanie();
        FAIL();
    } catch (const Error& e) {
        // rfind with position 0 tests for a prefix; the reason after the colon is not compared.
        EXPECT_EQ(std::string(e.what()).rfind("Nie można nasłuchiwać na porcie " + std::to_string(port) + " : ", 0), 0u);
    }
    // A failed start must leave the dialog as it was, or its other actions would stay locked with
    // nothing listening.
    EXPECT_FALSE(dlg->Oczekiwanie());
    EXPECT_TRUE(Enabled(dlg->actPobierz));
}

TEST_F(DicomDialog, RetrievalAddsToTheListAndAnEmptyDayKeepsIt)
{
    const int qrPort = FreePort();
    fs::create_directory(dir / "db");
    // The host table places GAB_MOVE at the fixture's port, so a server told to move images there
    // sends them to the dialog. TEST is the REMOTEAE of the description.
    WriteFile(dir / "qr.cfg", "NetworkTCPPort = " + std::to_string(qrPort) +
                                  "\nMaxPDUSize = 16384\nMaxAssociations = 16\nHostTable BEGIN\n"
                                  "gab = (GAB_MOVE, localhost, " + std::to_string(port) + ")\nHostTable END\n"
                                  "VendorTable BEGIN\nVendorTable END\nAETable BEGIN\nTEST " + (dir / "db") +
                                  " RW (200, 1024mb) ANY\nAETable END\n");
    const std::string image = MakeImage(dir, "day", "80010112345", "20261218", "1.2.826.0.1.3680043.2.6.1");
    // The image has to be indexed in the database folder before the server can find it by query.
    ASSERT_EQ(RunTool({"dcmqridx", dir / "db", image}, dir.Path(), dir / "idx.log"), 0);
    Process qr({"dcmqrscp", "-c", dir / "qr.cfg"}, dir.Path(), dir / "qr.log");
    // Without this wait the first retrieval could start before the server accepts connections.
    WaitForPort(qrPort);

    for (int method : {1, 2}) {
        Open(Description(qrPort, method));
        // The list is checked straight after the call, so although a worker thread does the
        // transfer, the call must return only once it is over.
        dlg->PobierzZdjecia();
        ASSERT_EQ(dlg->Pliki().size(), 1u) << method;
        EXPECT_EQ(dlg->lbPobrano->text(), "1");
        EXPECT_EQ(ui->infos.back(), "Ilość pobranych zdjęć : 1");
        // A second retrieval adds to the same list.
        dlg->PobierzZdjecia();
        // The server holds one image, so both retrievals bring the same one; repeats are kept and
        // 1 + 1 gives 2.
        EXPECT_EQ(dlg->Pliki().size(), 2u);
        delete dlg.data();
    }
    // A day without images: the error, and the files received so far stay.
    badanie.Data = 46300;
    Open(Description(qrPort, 1));
    dlg->PrzelaczOczekiwanie();
    // The sent image is from 18 December, yet it is accepted: the record's day limits retrieval,
    // not what a device sends.
    ASSERT_EQ(RunPeer({"storescu", "-aet", "USG", "-aec", "TARVEL", "localhost", std::to_string(port), image},
                      dir / "storescu.log"),
              0);
    dlg->PrzelaczOczekiwanie();
    const auto kept = dlg->Pliki();
    ASSERT_EQ(kept.size(), 1u);
    try {
        dlg->PobierzZdjecia();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak danych na serwerze");
    }
    EXPECT_EQ(dlg->Pliki(), kept);
    EXPECT_EQ(dlg->lbPobrano->text(), "1");
    // The window has to be usable again on the error path too, not just after a successful
    // retrieval.
    EXPECT_TRUE(dlg->isEnabled());
}

TEST_F(DicomDialog, CancelWithFilesAsksThenDeletesThem)
{
    Open(Description());
    dlg->PrzelaczOczekiwanie();
    const std::string image = MakeImage(dir, "a", "80010112345", "20261218", "1.2.826.0.1.3680043.2.5.2");
    ASSERT_EQ(RunPeer({"storescu", "-aet", "USG", "-aec", "TARVEL", "localhost", std::to_string(port), image},
                      dir / "storescu.log"),
              0);
    // Cancel is locked during waiting, so waiting has to stop before the button can be clicked.
    dlg->PrzelaczOczekiwanie();
    ASSERT_EQ(dlg->Pliki().size(), 1u);
    const std::string file = dlg->Pliki()[0];
    // No: the dialog stays, the file too.
    dlg->btnCancel->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(ui->questions.size(), 1u);
    EXPECT_NE(ui->questions[0].find("Pobrano zdjęcia i nie zostały zapamiętane"), std::string::npos);
    EXPECT_NE(ui->questions[0].find("Czy zrezygnować z zapamiętania ?"), std::string::npos);
    // Yes: the received files are deleted and the dialog closes.
    auto yes = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    // The open dialog must pick up the replacement, so the interaction is looked up when the
    // question is asked.
    SetUserInteraction(yes);
    dlg->btnCancel->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(file));
    // The whole folder is checked, so a leftover besides the known file would fail the test as
    // well.
    EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(DicomDialog, OpenedByNameThroughTheFormRegistry)
{
    ZarejestrujDicomServer();
    bool seen = false;
    // The handler is set up first because the modal call below does not return until the dialog
    // closes. Two combo entries show that the arguments reached the dialog, and the Cancel click
    // closes it without a question, as no files were received.
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgDicomServer*>(w);
        seen = d && d->cbUrzadzenie->count() == 2;
        if (d)
            d->btnCancel->click();
    });
    FormRef<TqelForm> form;
    FormOptions options;
    options.args = {Arg(Description())};
    options.modal = true;
    EXPECT_FALSE(ExecuteFormByName("TdlgDicomServer", form, options));
    EXPECT_TRUE(seen);
    // The reference is empty once the call returns, which is why `seen` is recorded while the
    // dialog is open.
    EXPECT_TRUE(form.isNull());
}
