// The device orders form's exchanges with the NFZ broker, through its
// actions, against the loopback fake broker: an accepted order cancelled
// ("Anuluj dokument") and its cancellation sent with "Wyślij", signed with the
// doctor's stored certificate; the outcome message of each kind of send and
// of a status fetch; a "No" sends nothing.
#include "QelActions.h"
#include "QelEncoding.h"
#include "QelMessageLines.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "dBrokerWyrMed.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "fWyrobyMed.h"
#include "oDaneWizyty.h"
#include "rmkXML.h"
#include "support/FakeBroker.h"
#include "support/ZipArchives.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SigningFixture.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Plays a doctor's work with one order through the form's own actions and then looks at the traces
// left in three places: the scripted user interaction, the database and the requests the fake
// broker recorded. Each test starts from order 500, version 1, as SetUp inserts it, and most then
// change that row by SQL and reopen the form with OtwarcieDlaPacjenta so that it reads the change.
// Odpowiedz installs a fresh script of answers before an action, so the questions, infos and
// errors checked afterwards belong to that action. The process-wide hooks replaced in SetUp are
// put back in TearDown.
class WymianaFormyWyrMed : public test::RegisterDatabaseTest {
protected:
    // The order matters: the hooks and the database rows come first, then the certificate and the
    // broker, then the visit, and the form last, since its context points at what was built before
    // it.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The orders right of the office tab, as a doctor is given it.
        srodowisko_ = std::make_shared<test::TestFormEnvironment>(std::make_shared<test::WorkRunner>(db_->Db(), work_));
        // The key joins the tab and the right. DOZODORY is the tab of unit group "P", the object
        // type given to the visit below; with another group the form would look under another tab.
        srodowisko_->rights["DOZODORY/WYRMED"] = "NEW";
        // The replaced environment is kept so that TearDown can put it back; the same is done for
        // the user interaction and the error handler.
        poprzednieSrodowisko_ = SetFormEnvironment(srodowisko_);
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        poprzednia_ = SetUserInteraction(odpowiedzi_);
        // The handler reads odpowiedzi_ when an error occurs, not when it is installed, so errors
        // land in whichever script Odpowiedz set last.
        bledy_ = SetActionErrorHandler([this](const std::exception& e) { odpowiedzi_->errors.push_back(e.what()); });
        zmienne_.WriteAsString("Firma", "Klucz", "1");
        zmienne_.WriteAsString("Firma", "InstalacjaRUMDlugi", "1234567890");
        zmienne_.WriteAsString("Domyslne", "KCh", "07");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, KOD_SWIADCZ, ADRMIEJSCOWOSC, ADRKODPOCZTOWY, ADRULICA, ADRDOM) "
             "VALUES (1, 'Przychodnia', '123456785', '060/123456', 'Kraków', '31-100', 'Długa', '5')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (11, 'Kowalska', 'Anna', "
             "'80010112345', 'K')");
        // Key 5 ties several things together: the doctor of the visit row (PRZ_OSOBA), the person
        // whose certificate is stored, and the logged-in user the context returns.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, NUMER, SYMBOL, TYP_PERSONELU) VALUES (5, 'Lekarski', "
             "'Jan', 'M', '5', '1234567', 'LEK')");
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_OSOBA, "
             "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER) VALUES (1, 22, 33, 11, 1, 2022, 1, 5, 'U', "
             "'K', 'K/1')");
        // Sent and accepted by NFZ, its cancellation data entered.
        Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA_WYST, STATUS, RODZAJ, "
             "WYSLANY, PRZYJETY, NR_ZLEC_NFZ, ID_DOK_NFZ, W_KOD_MZ, W_KOD_PRZEDM, W_NAZWA_PRZEDM, W_STOMIA_RODZAJ, "
             "W_STOMIA_LICZBA, W_RODZAJ, W_LB_NA_MIES, W_OKRES_DLUG, W_OKRES_ROK, W_OKRES_MIES, W_ICD10, "
             "W_KRYTERIUM, TRYB_ANUL, PRZYCZ_ANUL, DATA_ANUL) VALUES (500, 1, 11, 22, 1, 33, '2022-03-21', '+', 'W', "
             "'T', 'T', 'ZL/1', 'ID-1', 'P.093', 'P.093.01', 'Worek stomijny', 'K', 1, 'M', 30, 12, 2022, 3, "
             "'K63.2', '10=Stomia trwała', 'K', 'Zmiana zaopatrzenia', '2022-03-25')");

        // The authority is issued first, without an issuer, because the doctor's certificate on
        // the next line is signed by it.
        ca_ = qel::testing::Issue(Opcje("CA testowe", true), nullptr);
        cert_ = qel::testing::Issue(Opcje("Jan Lekarski", false), &ca_);
        {
            // The certificate is stored through the persons module, in its own scope so that this
            // module is gone before the form opens its own data. The same klucz_ is passed to the
            // form's context below; the two must agree for the form to use what is stored here.
            TdmOsoby dm(*system_, klucz_);
            dm.OsobyOtworz(5);
            dm.ZapiszCert(cert_.pkcs12("tajne", {ca_.cert}));
            dm.ZapiszHCert("tajne");
            dm.OsobyZapisz();
        }
        // The fake must be running before the settings are written, as the host and the CA file
        // are taken from it. The account added here is the one KontoNFZ returns further down.
        fake_ = std::make_unique<qel::test::FakeBroker>();
        fake_->AddUser("lekarz1", "haslo");
        ini_.WriteAsString("BROKER_NFZ", "EzwmHost", fake_->Settings().EzwmHost);
        ini_.WriteAsString("BROKER_NFZ", "CaFile", fake_->Settings().CaFile);
        // The process number in the name keeps test processes running at the same time apart, and
        // the removal clears what an earlier process with the same number may have left.
        katalog_ = std::filesystem::path(::testing::TempDir()) / ("wymianaformy_" + std::to_string(::getpid()));
        std::filesystem::remove_all(katalog_);
        // The mode is narrowed to the owner right after the directory is made, because
        // create_directories leaves it to the umask.
        std::filesystem::create_directories(katalog_);
        ::chmod(katalog_.c_str(), 0700);

        wizyta_ = std::make_unique<TobjDaneWizyty>(*system_, KontekstWizyty{});
        wizyta_->FRodzajObiektu = "P";
        // Patient 11, stay 22 and visit 33 are the keys of the rows inserted above; the order is
        // found through them.
        wizyta_->UstawPacjentaPobytWizyte(11, 22, 33);
        ruch_ = std::make_unique<TdmRuchPrzychodni>(*system_);
        // The visit receives a bare pointer, and ruch_ remains the owner of the module.
        wizyta_->SetQelObject("dmRuchPrzychodni", ruch_.get());
        // The visit, patient and doctor rows are loaded directly into their datasets, which stand
        // in for the screens that would normally have opened them.
        ruch_->RuchPrzychodni.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = 1");
        wizyta_->dmPacjenci().Pacjenci.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 11");
        wizyta_->dmOsoby().Osoby.QuickExecSQL("SELECT * FROM OSOBY WHERE KLUCZ = 5");

        // The context holds pointers to the fixture's own lists, so these must outlive the form;
        // TearDown releases the form before anything else.
        BrokerWyrMedContext c;
        c.Params = &params_;
        c.Variables = &zmienne_;
        c.Ini = &ini_;
        c.Klucz = klucz_;
        c.Uzytkownik = [] { return std::int64_t{5}; };
        c.GrupaUzytkownika = [] { return std::string("L"); };
        // The clock stands still at 14:05:09 on the order's own issue date, so nothing in the
        // results depends on the day the test runs.
        c.Zegar = [] { return EncodeDate(2022, 3, 21) + EncodeTime(14, 5, 9, 0); };
        c.KontoNFZ = [] {
            TQelServiceLogin k;
            k.usr = "lekarz1";
            k.psw = "haslo";
            return k;
        };
        c.KatalogRoboczy = katalog_.string();
        c.WersjaProgramu = 17;
        okno_ = new TfrmWyrobyMed(c);
        FormOptions o;
        o.paramObject = wizyta_.get();
        o.floating = true;
        // The condition also holds when the call returns false but the form still exists; the test
        // stops only when the form is gone, and then prints the errors collected so far.
        ASSERT_TRUE(ExecuteFormInstance(okno_.data(), o) || okno_) << Bledy();
        okno_->OtwarcieDlaPacjenta("K63.2", EncodeDate(2022, 3, 21));
        okno_->UpdateFormState();
    }
    // Takes things down against the order of SetUp: the form goes first because it uses the visit,
    // the broker's settings and the hooks, and the hooks go last.
    void TearDown() override
    {
        if (okno_)
            ReleaseForm(okno_);
        // Pending events are handled while the visit and the hooks are still in place.
        QApplication::processEvents();
        ZapomnijCert();
        ruch_.reset();
        wizyta_.reset();
        fake_.reset();
        std::filesystem::remove_all(katalog_);
        SetActionErrorHandler(bledy_);
        SetUserInteraction(poprzednia_);
        SetFormEnvironment(poprzednieSrodowisko_);
        SetDmSystem(nullptr);
    }
    static qel::testing::CertOptions Opcje(const std::string& cn, bool ca)
    {
        qel::testing::CertOptions o;
        o.cn = cn;
        o.ca = ca;
        return o;
    }
    // Each error ends with a line break, so one error "x" gives "x\n" and no error gives an empty
    // string. Besides being compared, the text is attached to failing assertions to show why an
    // action did not run.
    std::string Bledy() const
    {
        std::string t;
        for (const std::string& e : odpowiedzi_->errors)
            t += e + "\n";
        return t;
    }
    // The answers to the next questions, the messages shown from now on.
    void Odpowiedz(std::vector<bool> odpowiedzi)
    {
        auto nowe = std::make_shared<ScriptedInteraction>(std::move(odpowiedzi), false);
        // The value returned here is dropped on purpose of the order: poprzednia_ must keep the
        // interaction found by SetUp, or TearDown would restore a script instead.
        SetUserInteraction(nowe);
        odpowiedzi_ = nowe;
    }
    // Tells whether the action is offered in the form's present state; after a change of data the
    // tests call UpdateFormState or reopen the form first.
    bool Wlaczona(const char* akcja) { return okno_->Akcja(akcja)->QelActionActive(); }
    // The argument is placed straight after FROM, so it may be a table name or a table with a
    // condition. It should select a single row, because each column is read by a query of its own.
    std::map<std::string, std::string> Wiersz(const std::string& sql)
    {
        std::map<std::string, std::string> w;
        for (const char* k : {"STATUS", "ANULOWANO", "WYSLANY", "PRZYJETY"}) {
            // Null becomes "<null>" so that a mark that was not set differs from an empty one in
            // the comparison.
            const Variant v = Value("SELECT " + std::string(k) + " FROM " + sql);
            w[k] = v.IsNull() ? std::string("<null>") : v.AsString();
        }
        return w;
    }
    // The broker calls the fake saw: their body elements and service names.
    std::vector<std::string> Wywolania() const
    {
        std::vector<std::string> out;
        for (const auto& r : fake_->Requests())
            out.push_back(r.element);
        return out;
    }

    TQelParamList params_, zmienne_, ini_;
    SecretKey klucz_{std::array<unsigned char, 32>{7, 1, 2, 3}};
    qel::testing::Issued ca_, cert_;
    std::unique_ptr<qel::test::FakeBroker> fake_;
    std::filesystem::path katalog_;
    std::unique_ptr<TobjDaneWizyty> wizyta_;
    std::unique_ptr<TdmRuchPrzychodni> ruch_;
    FormRef<TfrmWyrobyMed> okno_;
    // The script now in force, shared with the global hook; the error handler writes into it as
    // well.
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednia_;
    ActionErrorHandler bledy_;
    std::shared_ptr<test::TestFormEnvironment> srodowisko_;
    std::shared_ptr<FormEnvironment> poprzednieSrodowisko_;
};

// Cancelling has two steps. The first marks the order locally and leaves STATUS at "+", and the
// second sends the cancellation and turns STATUS into "A".
TEST_F(WymianaFormyWyrMed, AnAcceptedOrderIsCancelledAndTheCancellationSentToTheBroker)
{
    // An accepted order may be cancelled but not sent again, so sending has to become available
    // through the cancellation itself.
    ASSERT_TRUE(Wlaczona("actAnulujDokument")) << Bledy();
    ASSERT_FALSE(Wlaczona("actWyslij"));
    Odpowiedz({true});
    ASSERT_TRUE(okno_->Akcja("actAnulujDokument")->Execute()) << Bledy();
    okno_->UpdateFormState();
    // WYSLANY and PRZYJETY still carry the "T" of the original order. Among these four columns the
    // "A" in ANULOWANO is the one that changed, and it is what opens sending again.
    EXPECT_EQ(Wiersz("WYROBY_MEDYCZNE"),
              (std::map<std::string, std::string>{{"STATUS", "+"}, {"ANULOWANO", "A"}, {"WYSLANY", "T"},
                                                  {"PRZYJETY", "T"}}));
    EXPECT_TRUE(okno_->StronaWidoczna(okno_->tsAnulowanie));
    ASSERT_TRUE(Wlaczona("actWyslij"));

    // The reply is prepared before the action runs. It contains no problem element, which is why
    // the message below reports plain acceptance.
    fake_->AnswerService("putDocument",
                         "<s:odp xmlns:s=\"urn:nfz:test\" id-tech-dokumentu-nfz=\"ID-2\" nr-zlecenia-nfz=\"ZL/1\"/>");
    // A new script also empties the list of questions; without it the cancel question would
    // precede the send question in the comparison below.
    Odpowiedz({true});
    ASSERT_TRUE(okno_->Akcja("actWyslij")->Execute()) << Bledy();
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{"Czy wysłać zlecenie do NFZ ?"});
    EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{"Zlecenie wysłano i zostało przyjęte do NFZ"});
    EXPECT_EQ(Bledy(), "");
    // The cancellation went: login, its send, logout; signed, in one zipped entry.
    EXPECT_EQ(Wywolania(), (std::vector<std::string>{"login", "executeService", "logout"}));
    const auto seen = fake_->Requests();
    // The size is asserted before indexing, since seen[1] would not exist if the exchange had
    // stopped at the login.
    ASSERT_EQ(seen.size(), 3u);
    // The streamed part is evaluated only when the assertion fails, that is when the list has an
    // element, so calling front() on an empty list cannot happen.
    EXPECT_TRUE(seen[1].schemaErrors.empty()) << seen[1].schemaErrors.front();
    // Orders and cancellations both go out as putDocument, so the element name inside the body is
    // what tells that the cancellation was sent.
    EXPECT_NE(seen[1].body.find("dok-anulowania-zlec"), std::string::npos);
    EXPECT_EQ(Wiersz("WYROBY_MEDYCZNE"),
              (std::map<std::string, std::string>{{"STATUS", "A"}, {"ANULOWANO", "A"}, {"WYSLANY", "T"},
                                                  {"PRZYJETY", "T"}}));
    // In SQL a null operand makes the whole concatenation null, so the comparison also fails if
    // one of the three columns was left unset.
    EXPECT_EQ(Value("SELECT OPERACJA || '|' || ANULOWANIE || '|' || STATUS FROM WYROBY_MEDYCZNE_KOM WHERE LP = 1")
                  .AsString(),
              "putDocument|T|A");
    // The log row is the form's current one and shows the cancellation it carried.
    okno_->UpdateFormState();
    ASSERT_TRUE(Wlaczona("actPokazZlecenie"));
    EXPECT_EQ(okno_->Modul().WyrMedKom.FieldByName("OpisOperacji").AsString(), "Anulowanie");
    // Whatever the exchange wrote into its working directory has to be removed by the time the
    // action ends.
    EXPECT_TRUE(std::filesystem::is_empty(katalog_));
}

// One cancelled order is sent twice in a row, first refused and then taken with problems. Both
// passes need sending to be available, which also shows that a refusal leaves it open for another
// attempt.
TEST_F(WymianaFormyWyrMed, EachSendAndFetchShowsItsOutcome)
{
    Odpowiedz({true});
    ASSERT_TRUE(okno_->Akcja("actAnulujDokument")->Execute()) << Bledy();
    okno_->UpdateFormState();
    struct Przypadek {
        const char* opis;
        std::function<void()> przygotuj;
        std::vector<std::string> linie;
    };
    // The lambdas run inside the loop, not while the table is built, so the fake is set up for one
    // send at a time. The order of the cases matters: the problems of the second one are what the
    // text window is expected to show afterwards.
    const std::vector<Przypadek> przypadki = {
        {"refused by the broker", [&] { fake_->FailNextWith("serviceError", 1); },
         {"Błąd wysyłki : Wymuszony błąd serviceError"}},
        {"taken with problems",
         [&] {
             fake_->AnswerService("putDocument",
                                  "<s:odp xmlns:s=\"urn:nfz:test\" id-tech-dokumentu-nfz=\"ID-3\"><s:problem "
                                  "kod-problemu=\"W1\" opis=\"Zły kod\"/><s:problem kod-problemu=\"W2\" "
                                  "opis=\"Brak daty\"/></s:odp>");
         },
         {"Zlecenie zostało przyjęte do NFZ z błędami",
          "Należy utworzyć nową wersję zlecenia, poprawić i ponownie wysłać", "", "W1 : Zły kod", "W2 : Brak daty"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        p.przygotuj();
        // A fresh script in each pass makes the count of one message below refer to this send
        // alone.
        Odpowiedz({true});
        okno_->UpdateFormState();
        ASSERT_TRUE(Wlaczona("actWyslij"));
        ASSERT_TRUE(okno_->Akcja("actWyslij")->Execute()) << Bledy();
        ASSERT_EQ(odpowiedzi_->infos.size(), 1u) << Bledy();
        // The empty string among the expected lines stands for a blank line between the advice and
        // the list of problems.
        EXPECT_EQ(odpowiedzi_->infos[0], JoinMessageLines(p.linie));
    }
    // The problems of the last send in the text window, as text.
    okno_->UpdateFormState();
    ASSERT_TRUE(Wlaczona("actPokazBledy"));
    std::string pokazane, tytul;
    // The callback has to be registered before the action, because a modal window holds Execute
    // until it is closed. It reads the title and the text and then closes the window so that the
    // test can go on.
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle().toStdString();
        if (auto* t = w->findChild<QPlainTextEdit*>())
            pokazane = t->toPlainText().toStdString();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
    });
    ASSERT_TRUE(okno_->Akcja("actPokazBledy")->Execute()) << Bledy();
    EXPECT_EQ(tytul, "Błędy i ostrzeżenia");
    // Each problem gives one line "code : description" with its own line break, the last one
    // included.
    EXPECT_EQ(pokazane, "W1 : Zły kod\nW2 : Brak daty\n");
    // The status of the order as NFZ has it.
    fake_->AnswerService("getDocumentStat", "<s:odp xmlns:s=\"urn:nfz:test\"><s:status-info><s:status-zlecenia "
                                            "status=\"R\"/></s:status-info></s:odp>");
    // Removes the local cancellation and marks the order accepted again, so that the status is
    // fetched for an ordinary accepted order. Reopening is needed because the form still holds the
    // old row.
    Exec("UPDATE WYROBY_MEDYCZNE SET ANULOWANO = NULL, PRZYJETY = 'T'");
    okno_->OtwarcieDlaPacjenta("K63.2", EncodeDate(2022, 3, 21));
    ASSERT_TRUE(Wlaczona("actPobierzStatus"));
    Odpowiedz({true});
    ASSERT_TRUE(okno_->Akcja("actPobierzStatus")->Execute()) << Bledy();
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{"Czy pobrać status zlecenia z NFZ ?"});
    EXPECT_EQ(odpowiedzi_->infos, std::vector<std::string>{"Status pobrano"});
}

TEST_F(WymianaFormyWyrMed, ANoSendsNothing)
{
    // The order becomes one that was not sent, the state in which sending is offered.
    Exec("UPDATE WYROBY_MEDYCZNE SET WYSLANY = 'N', PRZYJETY = 'N'");
    okno_->OtwarcieDlaPacjenta("K63.2", EncodeDate(2022, 3, 21));
    ASSERT_TRUE(Wlaczona("actWyslij"));
    for (const char* akcja : {"actWyslij", "actUsun"}) {
        SCOPED_TRACE(akcja);
        Odpowiedz({false});
        okno_->Akcja(akcja)->Execute();
        // The result of Execute is not checked, so the single question proves that the action
        // really ran up to its confirmation and was not merely disabled.
        EXPECT_EQ(odpowiedzi_->questions.size(), 1u);
        EXPECT_TRUE(odpowiedzi_->infos.empty() && odpowiedzi_->errors.empty()) << Bledy();
    }
    EXPECT_TRUE(fake_->Requests().empty());
    // The row count covers the refused deletion, and the empty log covers the refused sending.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYROBY_MEDYCZNE").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYROBY_MEDYCZNE_KOM").AsInteger(), 0);
}

// Sent but not accepted: a new version from a copy, editable and offered for
// sending, the old one closed to both.
TEST_F(WymianaFormyWyrMed, ASentButRefusedOrderGetsANewEditableVersion)
{
    // WYSLANY keeps its "T" from SetUp, which gives the pair sent but not accepted.
    Exec("UPDATE WYROBY_MEDYCZNE SET PRZYJETY = 'N'");
    okno_->OtwarcieDlaPacjenta("K63.2", EncodeDate(2022, 3, 21));
    ASSERT_TRUE(Wlaczona("actWersjaPlus"));
    ASSERT_FALSE(Wlaczona("actWyslij"));
    ASSERT_FALSE(Wlaczona("actCanEdit"));
    Odpowiedz({true});
    ASSERT_TRUE(okno_->Akcja("actWersjaPlus")->Execute()) << Bledy();
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{"Czy utworzyć nową wersję dokumentu ?"});
    okno_->UpdateFormState();
    TQelClientDataSet& z = okno_->Modul().WyrobyMedyczne;
    // The new version is the current row once the action has ended, so the checks below speak
    // about version 2.
    EXPECT_EQ(z.FieldByName("WERSJA").AsInteger(), 2);
    EXPECT_TRUE(Wlaczona("actWyslij"));
    EXPECT_TRUE(Wlaczona("actCanEdit"));
    EXPECT_FALSE(Wlaczona("actWersjaPlus"));
    // COALESCE is needed because a null mark would make the whole text null. Version 1 keeps "T"
    // and "N", while version 2 starts with both marks null and shows as "2:-:-".
    EXPECT_EQ(Value("SELECT LIST(WERSJA || ':' || COALESCE(WYSLANY, '-') || ':' || COALESCE(PRZYJETY, '-'), ',') FROM "
                    "(SELECT * FROM WYROBY_MEDYCZNE ORDER BY WERSJA)")
                  .AsString(),
              "1:T:N,2:-:-");
    // The older version is read-only and offers nothing that writes.
    ASSERT_TRUE(z.Locate("WERSJA", {Variant(1)}));
    okno_->UpdateFormState();
    EXPECT_FALSE(Wlaczona("actWersjaPlus"));
    EXPECT_FALSE(Wlaczona("actCanEdit"));
    EXPECT_FALSE(Wlaczona("actUsun"));
}

// The module refuses a document that lacks a datum: its message, nothing
// sent, no log row, the order row as it was.
TEST_F(WymianaFormyWyrMed, ARefusedDocumentSendsNothingAndChangesNothing)
{
    // Only the MZ code is taken away; the other data stay complete, so the message can be traced
    // to this column.
    Exec("UPDATE WYROBY_MEDYCZNE SET WYSLANY = 'N', PRZYJETY = 'N', W_KOD_MZ = NULL");
    okno_->OtwarcieDlaPacjenta("K63.2", EncodeDate(2022, 3, 21));
    Odpowiedz({true});
    okno_->Akcja("actWyslij")->trigger();
    // The exception raised in the action reaches this list through the error handler installed in
    // SetUp.
    EXPECT_EQ(odpowiedzi_->errors, std::vector<std::string>{"Brak kodu MZ wyrobu"});
    EXPECT_TRUE(odpowiedzi_->infos.empty());
    EXPECT_TRUE(fake_->Requests().empty());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYROBY_MEDYCZNE_KOM").AsInteger(), 0);
    EXPECT_EQ(Wiersz("WYROBY_MEDYCZNE"),
              (std::map<std::string, std::string>{{"STATUS", "+"}, {"ANULOWANO", "<null>"}, {"WYSLANY", "N"},
                                                  {"PRZYJETY", "N"}}));
    // A failed send must not leave the dataset in edit mode, or the next action would meet a
    // half-open change.
    EXPECT_EQ(okno_->Modul().WyrobyMedyczne.State(), TDataSetState::dsBrowse);
}

// The unit group names the object type and the tab of the rights.
TEST_F(WymianaFormyWyrMed, TheUnitGroupSetsTheRightsTab)
{
    // The last pair uses a group with no tab of its own: "X" gets the tab ODDZIALY, as "O" does,
    // but keeps its own letter as the object type.
    const std::vector<std::pair<std::string, std::string>> grupy = {
        {"P", "DOZODORY"}, {"D", "DIAGNOSTYKA"}, {"Z", "ZUZUZED"}, {"O", "ODDZIALY"}, {"X", "ODDZIALY"}};
    for (const auto& [grupa, zakladka] : grupy) {
        okno_->SetGrupaZakladu(grupa);
        const TQelParamList& p = okno_->ActionList()->GetParams();
        // The four values are joined so that a failure shows them together; group "D" gives
        // "D|D|DIAGNOSTYKA|WYRMED".
        EXPECT_EQ(okno_->FGrupaZakladu + "|" + p.ReadAsString("USERRIGHTS", "TYPDOTYCZY") + "|" +
                      p.ReadAsString("USERRIGHTS", "ZAKLADKA") + "|" + p.ReadAsString("USERRIGHTS", "PRAWO"),
                  grupa + "|" + grupa + "|" + zakladka + "|WYRMED")
            << grupa;
    }
}

// The fetched verification: a negative one lists its problems as text in
// the window titled "WERYFIKACJA NEGATYWNA", one without its result shows
// the whole XML, a blob of two files only its message.
TEST_F(WymianaFormyWyrMed, TheVerificationShowsByItsOutcome)
{
    Exec("INSERT INTO WYROBY_MEDYCZNE_KOM (KLUCZ, WERSJA, LP, OPERACJA, POPRAWNOSC_KOM, POPRAWNOSC_DOK) VALUES "
         "(500, 1, 1, 'getDocumentWer', 'T', 'T')");
    // The description carries escaped angle brackets. After parsing, the window has to show <b> as
    // characters and not apply it as formatting.
    const std::string negatywna =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dok-wynik-weryfikacji><zlecenie><weryfikacja>"
        "<wynik-negatywny><problem kod-problemu-zlecenia=\"W01\" opis=\"Brak &lt;b&gt;uprawnienia\"/>"
        "<problem kod-problemu-zlecenia=\"W02\" opis=\"Limit\"/></wynik-negatywny></weryfikacja></zlecenie>"
        "</dok-wynik-weryfikacji>";
    const std::string inna = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dok-wynik-weryfikacji><status/>"
                             "</dok-wynik-weryfikacji>";
    // An empty tytul means that no window is expected, and blad then holds the message expected in
    // its place.
    struct Przypadek {
        const char* opis;
        std::string blob;
        std::string tytul, tekst, blad;
    };
    const std::vector<Przypadek> przypadki = {
        {"negative", PackBytes("w.xml", negatywna), "WERYFIKACJA NEGATYWNA", "W01 : Brak <b>uprawnienia\nW02 : Limit\n",
         ""},
        {"no result", PackBytes("w.xml", inna), "Pokaż weryfikację", inna, ""},
        {"two files", test::ZipOf({{"a.xml", inna}, {"b.xml", inna}}), "", "",
         "Brak lub więcej niż 1 plików w archiwum"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The blob is passed as a parameter because it is binary, and the form is reopened after
        // it so that each pass reads its own content.
        Exec("UPDATE WYROBY_MEDYCZNE SET PDFZIPWER = ?", {Variant(p.blob)});
        okno_->OtwarcieDlaPacjenta("K63.2", EncodeDate(2022, 3, 21));
        ASSERT_TRUE(Wlaczona("actPokazWeryfikacje"));
        std::string tytul, tekst;
        bool okno = false;
        qeltest::WhenModal([&](QWidget* w) {
            okno = true;
            tytul = w->windowTitle().toStdString();
            // The XML window is recognised first and its source text is read from the field; any
            // other window is read through its plain text editor.
            if (auto* xml = qobject_cast<TdlgXML*>(w))
                tekst = xml->xml;
            else if (auto* t = w->findChild<QPlainTextEdit*>())
                tekst = t->toPlainText().toStdString();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        Odpowiedz({});
        okno_->Akcja("actPokazWeryfikacje")->trigger();
        // The case with two files opens no window, so pending events are run here, while the
        // locals the callback captured by reference still exist.
        if (!okno)
            QApplication::processEvents();
        EXPECT_EQ(tytul, p.tytul);
        EXPECT_EQ(tekst, p.tekst);
        // Bledy adds a line break after each error, which the expected message has to carry too.
        EXPECT_EQ(Bledy(), p.blad.empty() ? std::string() : p.blad + "\n");
    }
}

} // namespace
