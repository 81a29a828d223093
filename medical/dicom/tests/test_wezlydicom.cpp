// The listener, retrieval and sending against the toolkit's own peers on
// free loopback ports: findscu, echoscu and storescu call us, dcmqrscp
// serves retrieval, storescp receives what we send.
#include "OdbiorDicom.h"
#include "StrukturaDicom.h"
#include "PobieranieDicom.h"
#include "QelErrors.h"
#include "UrzadzeniaDicom.h"
#include "support/PeersDicom.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmnet/assoc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

using namespace qel;
using namespace dicomtest;

namespace {

// What the listener told, kept for the test's thread.
struct Events {
    // Guards all, since the sink runs while the test's own thread reads.
    std::mutex m;
    std::condition_variable cv;
    // Kept in order of arrival, so front() and back() of what Of() returns are the oldest and the
    // newest of a kind.
    std::vector<ZdarzenieNasluchu> all;

    // The returned function holds a plain pointer to this object, so the Events must outlive the
    // listener that calls it.
    NasluchDicom::Zdarzenia Sink()
    {
        return [this](const ZdarzenieNasluchu& z) {
            std::lock_guard<std::mutex> l(m);
            all.push_back(z);
            cv.notify_all();
        };
    }
    // Copies the texts out under the lock, so a test can compare them while the listener goes on
    // adding events.
    std::vector<std::string> Of(ZdarzenieNasluchu::Rodzaj r)
    {
        std::lock_guard<std::mutex> l(m);
        std::vector<std::string> out;
        for (const auto& z : all)
            if (z.rodzaj == r)
                out.push_back(z.Tekst);
        return out;
    }
    // Counts over everything kept so far, not just what arrives after the call. An event already
    // there satisfies it at once, and a second event of the same kind has to be awaited with count
    // 2. Gives false after twenty seconds.
    bool WaitFor(ZdarzenieNasluchu::Rodzaj r, std::size_t count = 1)
    {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(20), [&] {
            std::size_t n = 0;
            // The comparison adds 1 for a match and 0 otherwise.
            for (const auto& z : all)
                n += z.rodzaj == r;
            return n >= count;
        });
    }
};

// Members are destroyed in reverse order, so nasluch goes first, while the events, the counter and
// the folder that its callbacks use still exist. Keep it declared last.
class Listener : public ::testing::Test {
protected:
    Folder dir;
    // Chosen once per test, so a listener that is stopped and started again is called on the same
    // port.
    int port = FreePort();
    // Atomic because NowyPlik is called by the listener while it serves a peer, not by the test's
    // thread.
    std::atomic<int> made{0};
    Events events;
    NasluchDicom nasluch;

    // Builds a new value at each call, so a test can change one field before Start without
    // touching later listeners. The patient and date given here are what the worklist answer is
    // compared with.
    UstawieniaNasluchu Settings()
    {
        UstawieniaNasluchu u;
        u.Port = port;
        u.HostUrzadzenia = "localhost";
        u.TytulWywolywany = "TARVEL";
        u.Dane.PatientName = "Nowak^Anna";
        u.Dane.PatientID = "80010112345";
        u.Dane.AccessionNumber = "4711";
        u.Dane.StartDate = "20261218";
        // Creates the file empty before handing out its name: work1.dcm, work2.dcm and so on. The
        // prefix matters, as WorkFiles() finds the files by it.
        u.NowyPlik = [this] {
            const std::string f = dir / ("work" + std::to_string(++made) + ".dcm");
            WriteFile(f, "");
            return f;
        };
        return u;
    }
    // Full paths of the work files still on disk, in the form in which the Obraz events give them,
    // so the two sets can be compared directly. A file left behind by a refused object shows up as
    // an extra entry.
    std::set<std::string> WorkFiles()
    {
        std::set<std::string> out;
        // rfind with position 0 can match at the start of the name alone, which makes it a prefix
        // test. The logs and the images made for sending, such as a or big, are therefore not
        // counted.
        for (const auto& e : fs::directory_iterator(dir.Path()))
            if (e.path().filename().string().rfind("work", 0) == 0)
                out.insert(e.path().string());
        return out;
    }
};

// Tags of the item's own elements as text, for example "(0010,0010)". Sequences are listed by
// their own tag and not entered, so the content of a nested item needs a call of its own.
std::set<std::string> TopTags(DcmItem& item)
{
    std::set<std::string> out;
    for (unsigned long i = 0; i < item.card(); ++i)
        out.insert(item.getElement(i)->getTag().toString().c_str());
    return out;
}

// Proposes the given abstract syntaxes and hands back the result of each.
std::vector<int> Propose(int port, const std::string& called, const std::vector<std::string>& syntaxes)
{
    T_ASC_Network* net = nullptr;
    ASC_initializeNetwork(NET_REQUESTOR, 0, 10, &net);
    T_ASC_Parameters* params = nullptr;
    ASC_createAssociationParameters(&params, ASC_DEFAULTMAXPDU);
    ASC_setAPTitles(params, "DEVICE", called.c_str(), nullptr);
    const std::string peer = "localhost:" + std::to_string(port);
    ASC_setPresentationAddresses(params, "localhost", peer.c_str());
    // One and the same transfer syntax goes with each context, so a difference between the results
    // comes from the abstract syntax.
    const char* ts[] = {UID_LittleEndianImplicitTransferSyntax};
    // Presentation context ids must be odd in DICOM, hence the step of two: two syntaxes get the
    // ids 1 and 3.
    int id = 1;
    for (const auto& s : syntaxes) {
        ASC_addPresentationContext(params, static_cast<T_ASC_PresentationContextID>(id), s.c_str(), ts, 1);
        id += 2;
    }
    T_ASC_Association* assoc = nullptr;
    std::vector<int> results;
    // If no association comes about, the result stays empty and differs from the lists of codes
    // the tests expect.
    if (ASC_requestAssociation(net, params, &assoc).good()) {
        for (std::size_t i = 0; i < syntaxes.size(); ++i) {
            T_ASC_PresentationContext pc;
            // Takes the position in the list, counted from 0, and not the context id, so results
            // keep the order of syntaxes.
            ASC_getPresentationContext(assoc->params, static_cast<int>(i), &pc);
            results.push_back(pc.resultReason);
        }
        ASC_releaseAssociation(assoc);
    }
    // An association owns its parameters and frees them with itself. They are freed directly only
    // when no association was created; doing both would free them twice.
    if (assoc)
        ASC_destroyAssociation(&assoc);
    else
        ASC_destroyAssociationParameters(&params);
    ASC_dropNetwork(&net);
    return results;
}

} // namespace

// The second round shows that an answered query does not end the listening and that the same data
// is given again.
TEST_F(Listener, WorklistQueryGetsOneItemWithOnlyTheAskedAttributesTwice)
{
    nasluch.Start(Settings(), events.Sink());
    for (int round = 1; round <= 2; ++round) {
        // A folder per round, so that the first round's rsp0001.dcm cannot pass for the second
        // round's answer.
        const std::string out = dir / ("rsp" + std::to_string(round));
        fs::create_directory(out);
        // With -X findscu writes each response to a file in the -od folder. The keys ask for two
        // patient attributes and two inside the first item of the step sequence.
        ASSERT_EQ(RunTool({"findscu", "-W", "-aet", "DEVICE", "-aec", "TARVEL", "-X", "-od", out, "-k", "PatientName",
                       "-k", "PatientID", "-k", "(0040,0100)[0].Modality", "-k",
                       "(0040,0100)[0].ScheduledProcedureStepStartDate", "localhost", std::to_string(port)},
                      out, dir / "findscu.log"),
                  0)
            << ReadFile(dir / "findscu.log");
        ASSERT_TRUE(fs::exists(out + "/rsp0001.dcm"));
        EXPECT_FALSE(fs::exists(out + "/rsp0002.dcm")) << "exactly one item";
        DcmFileFormat f;
        ASSERT_TRUE(f.loadFile((out + "/rsp0001.dcm").c_str()).good());
        // Four keys give three top level tags, since both step keys sit inside (0040,0100). The
        // accession number is set in Settings() but was not asked for, so it must be absent.
        EXPECT_EQ(TopTags(*f.getDataset()), (std::set<std::string>{"(0010,0010)", "(0010,0020)", "(0040,0100)"}));
        OFString v;
        f.getDataset()->findAndGetOFString(DCM_PatientID, v);
        EXPECT_EQ(v, "80010112345");
        // Points into the dataset owned by f and is valid only as long as f is.
        DcmItem* step = nullptr;
        ASSERT_TRUE(f.getDataset()->findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, step, 0).good());
        EXPECT_EQ(TopTags(*step), (std::set<std::string>{"(0008,0060)", "(0040,0002)"}));
        step->findAndGetOFString(DCM_ScheduledProcedureStepStartDate, v);
        EXPECT_EQ(v, "20261218");
    }
    // One Odpowiedz event per round, so two are awaited before the texts are read.
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Odpowiedz, 2));
    EXPECT_EQ(events.Of(ZdarzenieNasluchu::Rodzaj::Odpowiedz).front(), "Dane pacjenta i badania zostały pobrane");
    EXPECT_TRUE(nasluch.Dziala());
}

TEST_F(Listener, AQueryOtherThanWorklistEndsWaiting)
{
    nasluch.Start(Settings(), events.Sink());
    // The exit code is not checked here; what counts is what the listener reports.
    RunTool({"findscu", "-P", "-aet", "DEVICE", "-aec", "TARVEL", "-k", "QueryRetrieveLevel=PATIENT", "-k", "PatientID=",
         "localhost", std::to_string(port)},
        dir.Path(), dir / "findscu.log");
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::KoniecOczekiwania));
    EXPECT_EQ(events.Of(ZdarzenieNasluchu::Rodzaj::KoniecOczekiwania),
              std::vector<std::string>{"Otrzymane pytanie nie dotyczy worklisty"});
    EXPECT_TRUE(events.Of(ZdarzenieNasluchu::Rodzaj::Odpowiedz).empty());
    // The event can arrive before the listener has finished stopping, so its state is polled, for
    // at most 300 times 10 ms, about three seconds.
    for (int i = 0; i < 300 && nasluch.Dziala(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(nasluch.Dziala());
}

// Result 3 is the standard's code for an abstract syntax that is not supported. The test checks it
// in an association that stays usable and in one where no context is left.
TEST_F(Listener, ANonDicomAbstractSyntaxGetsResultThree)
{
    nasluch.Start(Settings(), events.Sink());
    // Beside a DICOM one, only the foreign context is refused.
    EXPECT_EQ(Propose(port, "TARVEL", {UID_VerificationSOPClass, "1.3.6.1.4.1.99999.1"}),
              (std::vector<int>{ASC_P_ACCEPTANCE, ASC_P_ABSTRACTSYNTAXNOTSUPPORTED}));
    EXPECT_TRUE(nasluch.Dziala());
    // Nothing acceptable left: an unrecognised question, waiting ends.
    EXPECT_EQ(Propose(port, "TARVEL", {"1.3.6.1.4.1.99999.1"}), (std::vector<int>{ASC_P_ABSTRACTSYNTAXNOTSUPPORTED}));
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::KoniecOczekiwania));
    EXPECT_EQ(events.Of(ZdarzenieNasluchu::Rodzaj::KoniecOczekiwania),
              std::vector<std::string>{"Otrzymano nierozpoznane pytanie"});
}

TEST_F(Listener, CallersOtherThanTheDeviceAreRejectedAndLogged)
{
    // Each case departs from Settings() in one point, so a refusal can be put down to that point:
    // first the title the caller asks for, then the host the device is expected at.
    const struct {
        const char* name;
        std::string host;
        std::string called;
    } cases[] = {
        {"another called title", "localhost", "OTHER"},
        {"another host", "192.0.2.1", "TARVEL"},
    };
    for (const auto& c : cases) {
        UstawieniaNasluchu u = Settings();
        u.HostUrzadzenia = c.host;
        nasluch.Start(u, events.Sink());
        // The association is refused, so echoscu must end with an error code; which one does not
        // matter.
        EXPECT_NE(RunTool({"echoscu", "-aet", "DEVICE", "-aec", c.called, "localhost", std::to_string(port)}, dir.Path(),
                      dir / "echoscu.log"),
                  0)
            << c.name;
        // Expected rather than asserted, so that a failure here still lets the listener stop and
        // the next case run.
        EXPECT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Dziennik)) << c.name;
        // Stopped before the events are cleared, and because the next Start needs the same port.
        nasluch.Stop();
        std::lock_guard<std::mutex> l(events.m);
        // Without this the next case's WaitFor would be satisfied by the entry logged in this one.
        events.all.clear();
    }
    // The device itself is served.
    nasluch.Start(Settings(), events.Sink());
    EXPECT_EQ(RunTool({"echoscu", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port)}, dir.Path(),
                  dir / "echoscu.log"),
              0);
}

TEST_F(Listener, StoredImagesBecomeDicomFilesAndTooLargeOnesAreRefused)
{
    const std::string a = MakeImage(dir, "a", "80010112345", "20261218", "1.2.826.0.1.3680043.2.1.1");
    const std::string b = MakeImage(dir, "b", "80010112345", "20261218", "1.2.826.0.1.3680043.2.1.2");
    // The last argument, 64 * 1024, takes this image over the limit of 16 * 1024 set below, while
    // a and b must stay under it.
    const std::string big = MakeImage(dir, "big", "80010112345", "20261218", "1.2.826.0.1.3680043.2.1.3", 64 * 1024);
    UstawieniaNasluchu u = Settings();
    u.MaxRozmiar = 16 * 1024;
    nasluch.Start(u, events.Sink());
    ASSERT_EQ(RunTool({"storescu", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port), a, b},
                  dir.Path(), dir / "storescu.log"),
              0)
        << ReadFile(dir / "storescu.log");
    // The tool's exit and the listener's events come from different processes, so the events are
    // awaited and not assumed.
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Obraz, 2));
    // The text of an Obraz event is the path of the received file.
    const auto files = events.Of(ZdarzenieNasluchu::Rodzaj::Obraz);
    ASSERT_EQ(files.size(), 2u);
    std::set<std::string> instances;
    for (const auto& f : files) {
        DcmFileFormat ff;
        // ERM_fileOnly makes loading fail for a bare dataset without a file meta header, so this
        // checks that a real DICOM file was written and not just the data received.
        ASSERT_TRUE(ff.loadFile(f.c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength, ERM_fileOnly).good()) << f;
        OFString v;
        // Read from the meta header, which the listener's side has to supply, since it is not part
        // of the dataset sent over the network.
        ff.getMetaInfo()->findAndGetOFString(DCM_MediaStorageSOPInstanceUID, v);
        instances.insert(v.c_str());
    }
    EXPECT_EQ(instances, (std::set<std::string>{"1.2.826.0.1.3680043.2.1.1", "1.2.826.0.1.3680043.2.1.2"}));
    // Over the limit: the sender hears a failure, nothing more is kept.
    RunTool({"storescu", "-v", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port), big}, dir.Path(),
        dir / "storescu-big.log");
    // With -v storescu logs the name of the status it was answered with, which shows the reason
    // for the refusal.
    EXPECT_NE(ReadFile(dir / "storescu-big.log").find("Refused: OutOfResources"), std::string::npos) << ReadFile(dir / "storescu-big.log");
    EXPECT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Dziennik));
    EXPECT_EQ(events.Of(ZdarzenieNasluchu::Rodzaj::Obraz).size(), 2u);
    // The files on disk are exactly the two reported ones, so nothing of the refused image stays
    // behind.
    EXPECT_EQ(WorkFiles(), (std::set<std::string>(files.begin(), files.end())));
}

// The message must name the port. The failed Start must also leave the second object not running.
TEST_F(Listener, ABusyPortIsAClearMessage)
{
    nasluch.Start(Settings(), events.Sink());
    NasluchDicom second;
    try {
        second.Start(Settings(), events.Sink());
        FAIL() << "a second listener on the same port";
    } catch (const Error& e) {
        // Only the beginning is compared, because the text after the colon is the reason and may
        // differ between systems.
        EXPECT_EQ(std::string(e.what()).rfind("Nie można nasłuchiwać na porcie " + std::to_string(port) + " : ", 0), 0u)
            << e.what();
    }
    EXPECT_FALSE(second.Dziala());
}

// ---------------------------------------------------------------------------

class Retrieval : public ::testing::Test {
protected:
    Folder dir;
    // The port dcmqrscp listens on for queries and retrieval.
    int qrPort = FreePort();
    // The port on which we receive images by C-MOVE. It is written into the server's host table,
    // so it has to be known before the server starts.
    int movePort = FreePort();
    std::atomic<int> made{0};
    // A pointer, so a test can stop the server and start another. Declared after dir, so the
    // process is ended before its folder goes.
    std::unique_ptr<Process> qr;

    void SetUp() override
    {
        fs::create_directory(dir / "db");
        // The names here must agree with Device(): TEST is the served database, and GAB_MOVE is
        // the destination that the server resolves to localhost and movePort.
        WriteFile(dir / "qr.cfg", "NetworkTCPPort = " + std::to_string(qrPort) +
                                      "\nMaxPDUSize = 16384\nMaxAssociations = 16\n"
                                      "HostTable BEGIN\ngabinet = (GAB_MOVE, localhost, " + std::to_string(movePort) +
                                      ")\nHostTable END\nVendorTable BEGIN\nVendorTable END\n"
                                      "AETable BEGIN\nTEST " + (dir / "db") + " RW (200, 1024mb) ANY\nAETable END\n");
        // Only this image fits both the patient and the day asked for. The next differs in the
        // date and the third in the patient, so a single result shows that both conditions were
        // applied.
        const std::string today = MakeImage(dir, "today", "80010112345", "20261218", "1.2.826.0.1.3680043.2.9.1");
        const std::string other = MakeImage(dir, "other", "80010112345", "20261217", "1.2.826.0.1.3680043.2.9.2");
        const std::string stranger = MakeImage(dir, "stranger", "99999999999", "20261218", "1.2.826.0.1.3680043.2.9.3");
        // Fills the database before the server is started on it.
        ASSERT_EQ(RunTool({"dcmqridx", dir / "db", today, other, stranger}, dir.Path(), dir / "dcmqridx.log"), 0);
        qr = std::make_unique<Process>(std::vector<std::string>{"dcmqrscp", "-c", dir / "qr.cfg"}, dir.Path(),
                                       dir / "dcmqrscp.log");
        // Starting the process does not mean it is listening yet; without the wait the first query
        // could find the port closed.
        WaitForPort(qrPort);
    }
    // Method 1 retrieves by C-GET and 2 by C-MOVE. LocalPort and Destination describe the
    // receiving side of a move.
    UrzadzenieDicom Device(int method)
    {
        UrzadzenieDicom u;
        u.RemoteHost = "localhost";
        u.RemotePort = qrPort;
        u.LocalPort = movePort;
        u.RemoteAE = "TEST";
        u.LocalAE = "GABINET";
        u.RetrieveMethod = method;
        u.Destination = "GAB_MOVE";
        return u;
    }
    // Same contract as NowyPlik: the file exists, empty, when its name is returned. The counter
    // runs on between calls, so the files of two retrievals in one test do not collide.
    std::function<std::string()> Namer()
    {
        return [this] {
            const std::string f = dir / ("got" + std::to_string(++made) + ".dcm");
            WriteFile(f, "");
            return f;
        };
    }
};

TEST_F(Retrieval, TheDaysImageComesByGetAndByMove)
{
    for (int method : {1, 2}) {
        const WynikPobrania w = PobierzObrazy(Device(method), "80010112345", "20261218", Namer());
        ASSERT_EQ(w.Pliki.size(), 1u) << "method " << method;
        // The count the server reported must agree with the number of files received.
        EXPECT_EQ(w.LiczbaZgloszona, 1) << "method " << method;
        DcmFileFormat ff;
        ASSERT_TRUE(ff.loadFile(w.Pliki[0].c_str(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength, ERM_fileOnly).good());
        OFString v;
        ff.getDataset()->findAndGetOFString(DCM_SOPInstanceUID, v);
        EXPECT_EQ(v, "1.2.826.0.1.3680043.2.9.1") << "method " << method;
    }
}

TEST_F(Retrieval, AnEmptyDayIsNoDataOnTheServer)
{
    for (int method : {1, 2}) {
        try {
            // The patient is in the database but has no image on this day, so the emptiness comes
            // from the date.
            PobierzObrazy(Device(method), "80010112345", "20261201", Namer());
            FAIL() << "method " << method;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak danych na serwerze") << "method " << method;
        }
    }
}

// A device that hands over an object nested ten thousand levels deep by
// C-GET: the object is refused before the toolkit reads it, the retrieval
// says why, and nothing is kept. Its seconds are the peer's: dcmqridx and
// dcmqrscp read all ten thousand levels, as deep as a recursive reader fails.
TEST_F(Retrieval, ADeeplyNestedImageIsRefusedByGet)
{
    // The server is stopped before its database is deleted and built anew. The configuration still
    // points to the same folder, so qr.cfg is used again as it is.
    qr.reset();
    fs::remove_all(dir / "db");
    fs::create_directory(dir / "db");
    const std::string deep = MakeNested(dir, "deep", 10000, "1.2.826.0.1.3680043.2.9.7");
    // Index tool and server get a bigger stack, because they read the nested object themselves and
    // must survive it for our side to be tested.
    ASSERT_EQ(RunTool(WithBigStack({"dcmqridx", dir / "db", deep}), dir.Path(), dir / "dcmqridx.log"), 0)
        << ReadFile(dir / "dcmqridx.log");
    qr = std::make_unique<Process>(WithBigStack({"dcmqrscp", "-c", dir / "qr.cfg"}), dir.Path(), dir / "dcmqrscp.log");
    WaitForPort(qrPort);
    try {
        PobierzObrazy(Device(1), "80010112345", "20261218", Namer());
        ADD_FAILURE() << "retrieved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Odrzucono obiekt DICOM : obiekt DICOM zagnieżdżony głębiej niż 100 poziomów sekwencji");
    }
    // Counts files by the prefix Namer() gives them; a name may have been handed out, but its file
    // must be gone.
    std::size_t kept = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        kept += e.path().filename().string().rfind("got", 0) == 0;
    EXPECT_EQ(kept, 0u);
}

TEST_F(Retrieval, AnUnreachableDeviceIsAnError)
{
    UrzadzenieDicom u = Device(1);
    // A port with no server behind it; the one started in SetUp keeps running on qrPort.
    u.RemotePort = FreePort();
    EXPECT_THROW(PobierzObrazy(u, "80010112345", "20261218", Namer()), Error);
}

// ---------------------------------------------------------------------------

TEST(WysylaniePliku, AnEncapsulatedPdfIsKnownByItsClassAndSentWithItsStatus)
{
    Folder dir;
    WriteFile(dir / "doc.pdf", "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
    ASSERT_EQ(RunTool({"pdf2dcm", "--title", "Wynik", "--patient-id", "80010112345", dir / "doc.pdf", dir / "doc.dcm"},
                  dir.Path(), dir / "pdf2dcm.log"),
              0)
        << ReadFile(dir / "pdf2dcm.log");
    const std::string image = MakeImage(dir, "img", "80010112345", "20261218", "1.2.826.0.1.3680043.2.7.1");
    // The check answers false for an image of another class, for a file that is not DICOM and for
    // a missing file, without throwing in any of these cases.
    EXPECT_TRUE(JestZakodowanymPdf(dir / "doc.dcm"));
    EXPECT_FALSE(JestZakodowanymPdf(image));
    EXPECT_FALSE(JestZakodowanymPdf(dir / "doc.pdf"));
    EXPECT_FALSE(JestZakodowanymPdf(dir / "missing.dcm"));

    const int port = FreePort();
    fs::create_directory(dir / "in");
    // Runs until the end of the test, which the last check relies on.
    Process scp({"storescp", "-aet", "ARCHIWUM", "-od", dir / "in", std::to_string(port)}, dir.Path(),
                dir / "storescp.log");
    WaitForPort(port);
    const WynikWyslania w = WyslijPlikDicom(dir / "doc.dcm", "localhost", port, "GABINET", "ARCHIWUM");
    EXPECT_TRUE(w.Sukces());
    EXPECT_EQ(w.Status, 0);
    int received = 0;
    for (const auto& e : fs::directory_iterator(dir / "in"))
        received += e.is_regular_file();
    EXPECT_EQ(received, 1);
    // A refusing node's status comes back as it is.
    {
        NasluchDicom node;
        UstawieniaNasluchu u;
        u.Port = FreePort();
        u.HostUrzadzenia = "localhost";
        u.TytulWywolywany = "ARCHIWUM";
        // Sixteen bytes are less than the document needs, so this node refuses it.
        u.MaxRozmiar = 16;
        u.NowyPlik = [&dir] {
            static int n = 0;
            const std::string f = dir / ("node" + std::to_string(++n));
            WriteFile(f, "");
            return f;
        };
        // No event function is given; the listener must work without one.
        node.Start(u, nullptr);
        const WynikWyslania refused = WyslijPlikDicom(dir / "doc.dcm", "localhost", u.Port, "GABINET", "ARCHIWUM");
        EXPECT_FALSE(refused.Sukces());
        // 0xA700 is the standard's status for a refusal for lack of resources. It must reach the
        // caller as a result and not as an exception.
        EXPECT_EQ(refused.Status, 0xA700);
    }
    // A node not there and a file that is not DICOM are errors with their reason.
    EXPECT_THROW(WyslijPlikDicom(dir / "doc.dcm", "localhost", FreePort(), "GABINET", "ARCHIWUM"), Error);
    // storescp is still listening on this port, so the error comes from the file and not from a
    // missing node.
    EXPECT_THROW(WyslijPlikDicom(dir / "doc.pdf", "localhost", port, "GABINET", "ARCHIWUM"), Error);
}

// An object nested ten thousand levels deep, sent by the toolkit's storescu
// (and as a worklist query by findscu), is refused and logged; the listener
// keeps running and answering: an echo and a genuine image afterwards.
// Sending such a file ourselves is refused before the toolkit reads it.
TEST_F(Listener, ADeeplyNestedObjectIsRefusedAndTheListenerGoesOn)
{
    // Ten thousand levels against the hundred that the message names as the limit.
    const std::string deep = MakeNested(dir, "deep", 10000);
    const std::string image = MakeImage(dir, "a", "80010112345", "20261218", "1.2.826.0.1.3680043.2.1.1");
    const std::string refused = "obiekt DICOM zagnieżdżony głębiej niż 100 poziomów sekwencji";
    nasluch.Start(Settings(), events.Sink());
    {
        // storescu needs half a minute to write ten thousand levels.
        Process storescu(WithBigStack({"storescu", "-v", "-aet", "DEVICE", "-aec", "TARVEL", "localhost",
                                       std::to_string(port), deep}),
                         dir.Path(), dir / "storescu-deep.log");
        // The wait leaves ample room beyond the time the tool needs for writing.
        storescu.Wait(std::chrono::seconds(180));
    }
    EXPECT_NE(ReadFile(dir / "storescu-deep.log").find("Error: CannotUnderstand"), std::string::npos)
        << ReadFile(dir / "storescu-deep.log");
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Dziennik));
    // The whole list is compared, so the refusal must be logged once and with nothing beside it.
    EXPECT_EQ(events.Of(ZdarzenieNasluchu::Rodzaj::Dziennik),
              (std::vector<std::string>{"Odrzucono obiekt DICOM : " + refused}));
    // As a worklist query: two thousand levels are as much refused.
    const std::string query = MakeNested(dir, "query", 2000);
    RunTool(WithBigStack({"findscu", "-W", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port), query}),
            dir.Path(), dir / "findscu-deep.log");
    // The entry for the stored object is still in the list, so the query's entry is the second
    // one, and back() below picks it.
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Dziennik, 2));
    EXPECT_EQ(events.Of(ZdarzenieNasluchu::Rodzaj::Dziennik).back(), "Odrzucono zapytanie DICOM : " + refused);
    EXPECT_TRUE(nasluch.Dziala());
    EXPECT_EQ(RunTool({"echoscu", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port)}, dir.Path(),
                      dir / "echoscu.log"),
              0)
        << ReadFile(dir / "echoscu.log");
    ASSERT_EQ(RunTool({"storescu", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port), image},
                      dir.Path(), dir / "storescu.log"),
              0)
        << ReadFile(dir / "storescu.log");
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Obraz));
    const auto files = events.Of(ZdarzenieNasluchu::Rodzaj::Obraz);
    // Just the genuine image is left; the refused object's work file must not be.
    EXPECT_EQ(WorkFiles(), (std::set<std::string>(files.begin(), files.end())));
    try {
        // The listener is still up on this port, so the failure is that of reading the file, as
        // the path in the message shows.
        WyslijPlikDicom(deep, "localhost", port, "DEVICE", "TARVEL");
        ADD_FAILURE() << "sent";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nieczytelny plik DICOM " + deep + " : " + refused);
    }
    EXPECT_FALSE(JestZakodowanymPdf(deep));
    EXPECT_TRUE(nasluch.Dziala());
}

// An object of one item more than the item limit, sent by storescu, is
// refused with the limit named; the listener goes on answering, and an
// object at the limit is received. Sending the wide file ourselves is
// refused with the same reason.
TEST_F(Listener, AnObjectWiderThanTheItemLimitIsRefusedAndTheListenerGoesOn)
{
    // Depth 0 gives a file without the deep nesting, to which the items are then appended.
    const std::string wide = MakeNested(dir, "wide", 0, "1.2.826.0.1.3680043.2.1.5");
    const std::string limit = MakeNested(dir, "limit", 0, "1.2.826.0.1.3680043.2.1.6");
    // The bytes are added to the end of the finished file. The temporary stream closes at the end
    // of the statement, so they are on disk before a tool reads them.
    std::ofstream(wide, std::ios::binary | std::ios::app) << dicomtest::Wide(kMaxPozycjiDicom + 1, 1, false);
    std::ofstream(limit, std::ios::binary | std::ios::app) << dicomtest::Wide(kMaxPozycjiDicom, 1, false);
    // The number is spelled out, so this text must be changed along with the limit.
    const std::string refused = "obiekt DICOM zawiera więcej niż 200000 pozycji sekwencji";
    nasluch.Start(Settings(), events.Sink());
    RunTool({"storescu", "-v", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port), wide}, dir.Path(),
            dir / "storescu-wide.log");
    EXPECT_NE(ReadFile(dir / "storescu-wide.log").find("Error: CannotUnderstand"), std::string::npos)
        << ReadFile(dir / "storescu-wide.log");
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Dziennik));
    EXPECT_EQ(events.Of(ZdarzenieNasluchu::Rodzaj::Dziennik),
              (std::vector<std::string>{"Odrzucono obiekt DICOM : " + refused}));
    EXPECT_TRUE(nasluch.Dziala());
    EXPECT_EQ(RunTool({"echoscu", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port)}, dir.Path(),
                      dir / "echoscu.log"),
              0)
        << ReadFile(dir / "echoscu.log");
    // Exactly kMaxPozycjiDicom items still pass, while one more was refused above: the limit
    // itself is allowed.
    ASSERT_EQ(RunTool({"storescu", "-aet", "DEVICE", "-aec", "TARVEL", "localhost", std::to_string(port), limit},
                      dir.Path(), dir / "storescu-limit.log"),
              0)
        << ReadFile(dir / "storescu-limit.log");
    ASSERT_TRUE(events.WaitFor(ZdarzenieNasluchu::Rodzaj::Obraz));
    const auto files = events.Of(ZdarzenieNasluchu::Rodzaj::Obraz);
    // One file remains, that of the object at the limit.
    EXPECT_EQ(WorkFiles(), (std::set<std::string>(files.begin(), files.end())));
    try {
        WyslijPlikDicom(wide, "localhost", port, "DEVICE", "TARVEL");
        ADD_FAILURE() << "sent";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nieczytelny plik DICOM " + wide + " : " + refused);
    }
    EXPECT_TRUE(nasluch.Dziala());
}
