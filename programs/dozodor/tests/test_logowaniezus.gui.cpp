// The ZUS login of the sick-leave page through the office's menu on the
// demonstration database, logged in as the demo doctor, against the loopback
// fake of the ZUS channel (every request checked against the channel's
// published description; the fake verifies the signed statement with
// xmlsec1): silently with the doctor's stored certificate, through the
// signature dialog when none is stored, a cancelled dialog, a doctor without
// the right to issue certificates.
#include "QelActions.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dOsoby.h"
#include "dXMLSecure.h"
#include "dZUS_2021.h"
#include "dZwolnienia.h"
#include "dlgPodpisXML.h"
#include "fZwolnienia.h"
#include "support/DozodorWindowTest.h"
#include "support/FakeZusKanal.h"
#include "support/QtTestApp.h"
#include "support/SigningFixture.h"
#include "support/ZusSchemas.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Drives the form's ZUS login action and compares its results with the fake channel's records.
// SetUp prepares everything a login needs: the signers' CA for the fake, a secret key, channel
// settings in the database, a fresh office login, a patient with a visit and the open sick-leave
// form. The tests differ in where the signing certificate comes from and in how the fake answers.
// Each one checks the client's session state and the collected messages, then calls PoOperacji for
// what must not remain. TearDown validates every received envelope, so a malformed request fails
// even a test that never looks at bodies.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// Given both to the fake's constructor and to the ZUS settings in SetUp; the two sides have to
// agree.
const char* kUser = "gabinet01";
const char* kPassword = "Tajne!haslo";
// Seals the certificate bundles and is also the password stored or typed for them, so a bundle and
// its password always match here.
const char* kCertPass = "Lekarz#2026";
// Put before an operation's own elements in a scripted reply, so that a refusal comes from the
// payload and not from the result code.
const std::string kOk = "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>";

// Issued once per process, on first use. The fake's trusted file and the issuer of Lekarz() must
// be this same CA; a new one per call would make the doctor's signature fail verification.
const qel::testing::Issued& SignerCa()
{
    static const qel::testing::Issued ca = [] {
        qel::testing::CertOptions o;
        o.cn = "CA lekarzy";
        o.ca = true;
        return qel::testing::Issue(o, nullptr);
    }();
    return ca;
}
// Calling SignerCa() inside the initialiser creates the CA first if needed, so it does not matter
// which of the two functions is used first.
const qel::testing::Issued& Lekarz()
{
    static const qel::testing::Issued user = [] {
        qel::testing::CertOptions o;
        o.cn = "Lekarz Demonstracyjny";
        return qel::testing::Issue(o, &SignerCa());
    }();
    return user;
}

class LogowanieZUS : public test::DemoOfficeTest {
protected:
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function; without this check
        // the code below would run on a half-built office.
        if (HasFatalFailure())
            return;
        // This CA is for statement signatures. It is separate from ca_, whose file goes into the
        // CaFile setting below.
        fake_.ProwadzSesje(dir_.file("ca-lekarzy.pem", SignerCa().certPem()));
        // The installation's key of protected values, as an installation sets it.
        const std::string klucz = (dir_.path() / "klucz.key").string();
        CreateSecretKeyFile(klucz);
        // LoadSecretKey is later given this ini file, so the entry must be there before a test
        // stores a certificate.
        TQelProgram::Current()->IniFile().WriteAsString("PROGRAM", "KluczSekretow", klucz);
        // The channel's settings point at the fake; the session is opened
        // again so that the sick-leave module takes them.
        std::string zmienne;
        {
            // The block ends the reading transaction before Exec updates the same table.
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            zmienne = QueryValue(tr, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString();
        }
        // The stored text is parsed, changed and written back whole, so settings outside those set
        // here are kept.
        TQelParamList p(zmienne);
        p.WriteAsString("ZUS", "Host", "127.0.0.1");
        p.WriteAsInteger("ZUS", "Port", fake_.Port());
        p.WriteAsString("ZUS", "CaFile", ca_.CaFile());
        p.WriteAsString("ZUS", "Uzytkownik", kUser);
        p.WriteAsString("ZUS", "Haslo", kPassword);
        p.WriteAsInteger("ZUS", "LimitPolaczeniaMs", 5000);
        p.WriteAsInteger("ZUS", "LimitWymianyMs", 10000);
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(p.GetParamText())});
        ASSERT_TRUE(window->actLogout->Execute());
        Answer({}, true);
        ASSERT_TRUE(window->actLogin->Execute());
        // Logout ends the old session object, so the pointer from the base SetUp must be replaced
        // before anything uses it.
        obj = window->ObiektPrzychodni();
        ASSERT_NE(obj, nullptr);
        std::int64_t helena = 0;
        {
            Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
            helena = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
        }
        obj->dmPacjenci().SetKluczPacjenta(helena);
        obj->PacjentDozodoru(helena, 0, 0, 0, 0, false);
        // A disabled QAction ignores trigger(), so the states are refreshed for the chosen patient
        // before the menu entry is used.
        window->ActionList()->UpdateFormState(true, false);
        UtworzZapiszWizyte();
        window->PozycjaMenu("actZwolnienia")->trigger();
        QApplication::processEvents();
        forma_ = qobject_cast<TfrmZwolnienia*>(window->Okno("TfrmZwolnienia").data());
        ASSERT_NE(forma_, nullptr);
        forma_->UpdateFormState();
        // Messages from the preparation are dropped because the tests compare the whole list
        // exactly.
        interaction->errors.clear();
    }
    void TearDown() override
    {
        for (const auto& r : fake_.Odebrane_())
            EXPECT_EQ(test::ValidateZusEnvelope(r.body), std::vector<std::string>{}) << r.operacja;
        // The remembered certificate and the store settings are reached through free functions,
        // not the fixture, so they would carry over into the next test of the process.
        ZapomnijCert();
        Ustawienia().magazyn = {};
        DemoOfficeTest::TearDown();
    }
    // Stores the password and the certificate in the logged-in user's row, and OsobyZapisz saves
    // them together. It needs the key file made in SetUp.
    void ZapiszCertyfikatLekarza()
    {
        TQelProgram* program = TQelProgram::Current();
        TdmOsoby dm(*dmSystem(), LoadSecretKey(program->IniFile()));
        dm.OsobyOtworz(program->UserKey());
        // ASSERT leaves only this helper; the calling test would still go on to the login.
        ASSERT_FALSE(dm.Osoby.IsEmpty());
        dm.ZapiszHCert(kCertPass);
        dm.Osoby.FieldByName("CERT").SetAsString(KonwersjaCertyfikatu(Lekarz().pkcs12(kCertPass), kCertPass));
        dm.OsobyZapisz();
    }
    // Returns request bodies in the order received, or an empty list if the operation was never
    // called, so check the size before indexing.
    std::vector<std::string> Wyslane(const std::string& operacja) const
    {
        std::vector<std::string> out;
        for (const auto& r : fake_.Odebrane_())
            if (r.operacja == operacja)
                out.push_back(r.body);
        return out;
    }
    // Working files of signatures left in the user's working folder.
    static std::vector<std::string> PlikiPodpisu()
    {
        std::vector<std::string> out;
        // With an error code, a folder that cannot be opened gives an empty range instead of an
        // exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(TQelProgram::Current()->TempDirectory(), ec))
            if (e.path().filename().string().ends_with(".sig.xml"))
                out.push_back(e.path().string());
        return out;
    }
    // After every login attempt: no working file, no cached certificate,
    // the cursor and the status text back.
    void PoOperacji()
    {
        // Comparing lists rather than counts prints the leftover paths on failure.
        EXPECT_EQ(PlikiPodpisu(), std::vector<std::string>{});
        EXPECT_FALSE(JestPamietanyCert());
        // Qt returns null only when no override cursor is left, so one unmatched setOverrideCursor
        // is caught.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(forma_->StatusBar->text(), QString());
        EXPECT_FALSE(forma_->FWCzasieOperacji);
    }

    qel::testing::TempDir dir_;
    test::TestCa ca_;
    // Must stay declared after ca_, which its initialiser uses; destruction runs in reverse, so
    // the CA outlives the fake.
    test::FakeZusKanal fake_{ca_, kUser, kPassword};
    // Borrowed, not owned: set at the end of SetUp and usable only while the form is open.
    TfrmZwolnienia* forma_ = nullptr;
};

TEST_F(LogowanieZUS, TheStoredCertificateSignsTheStatementWithoutADialog)
{
    ZapiszCertyfikatLekarza();
    // No dialog: the signature dialog would ask "Czy podpisać dokument ?".
    ASSERT_TRUE(forma_->actPolaczZUS->Execute());
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{});
    EXPECT_TRUE(forma_->FdmZUS->Zalogowany());
    // Both sides must name the same single session, not merely each report a login.
    EXPECT_EQ(fake_.OtwarteSesje(), (std::set<std::string>{forma_->FdmZUS->IdSesjii()}));
    // The exact sequence matters: an extra, repeated or reordered request fails here.
    EXPECT_EQ(fake_.Operacje(), (std::vector<std::string>{"pobierzOswiadczenie", "zalogujPodpisem",
                                                          "pobierzUprawnieniaNaDzien",
                                                          "pobierzSlownikPrzyczynAnulowania"}));
    const auto login = Wyslane("zalogujPodpisem");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_NE(login[0].find("<MetodaWeryfikacji>certyfikat</MetodaWeryfikacji>"), std::string::npos) << login[0];
    EXPECT_EQ(forma_->PrzyczynyAnulowania(), (std::vector<std::string>{"A=Błąd", "B=Inna (Inna przyczyna)"}));
    PoOperacji();
    // The enabled states are recomputed on this call, so it has to come before the two checks
    // below.
    forma_->UpdateFormState();
    EXPECT_FALSE(forma_->actPolaczZUS->isEnabled());
    EXPECT_TRUE(forma_->actOdlaczZUS->isEnabled());

    // Logged in: a second login asks ZUS nothing.
    ASSERT_TRUE(forma_->actOdlaczZUS->Execute());
    EXPECT_FALSE(forma_->FdmZUS->Zalogowany());
    EXPECT_EQ(fake_.OtwarteSesje(), std::set<std::string>{});
}

TEST_F(LogowanieZUS, WithoutAStoredCertificateTheSignatureDialogSignsWithTheCertificateChosen)
{
    // The certificate is offered from a folder here while the user's row is left alone, which is
    // what brings up the dialog.
    Ustawienia().magazyn.katalogCertyfikatow = dir_.path().string() + "/magazyn";
    fs::create_directories(Ustawienia().magazyn.katalogCertyfikatow);
    dir_.file("magazyn/lekarz.pem", Lekarz().pemBundle(kCertPass));
    interaction->secretAnswers = {kCertPass, kCertPass};
    std::string tytul, plik;
    // Registered before Execute, because the modal dialog holds that call until it is closed.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisXML*>(w);
        ASSERT_NE(dlg, nullptr);
        tytul = dlg->PanelTytulu->text().toStdString();
        // Read while the dialog is open; by the time Execute returns the file should be gone, as
        // PoOperacji checks.
        plik = PlikiPodpisu().empty() ? std::string() : PlikiPodpisu().front();
        dlg->btnOK->click();
    });
    ASSERT_TRUE(forma_->actPolaczZUS->Execute());
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(tytul, "  Podpis oświadczenia logowania do ZUS");
    // The working file is the user's only while it lives.
    ASSERT_FALSE(plik.empty());
    // A reverse search from position 0 can match only at the start, so 0 means the path begins
    // with the working folder and anything else gives npos.
    EXPECT_EQ(plik.rfind(TQelProgram::Current()->TempDirectory(), 0), 0u);
    EXPECT_TRUE(forma_->FdmZUS->Zalogowany());
    EXPECT_EQ(fake_.OtwarteSesje().size(), 1u);
    PoOperacji();
}

TEST_F(LogowanieZUS, ACancelledDialogEndsTheLoginSilently)
{
    std::string tytul;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPodpisXML*>(w);
        ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
        tytul = dlg->PanelTytulu->text().toStdString();
        dlg->btnCancel->click();
    });
    forma_->actPolaczZUS->Execute();
    EXPECT_EQ(tytul, "  Podpis oświadczenia logowania do ZUS");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_FALSE(forma_->FdmZUS->Zalogowany());
    // The statement is fetched before the dialog appears; after the cancel nothing more is sent,
    // so no session was opened.
    EXPECT_EQ(fake_.Operacje(), std::vector<std::string>{"pobierzOswiadczenie"});
    PoOperacji();
}

TEST_F(LogowanieZUS, ADoctorWithoutTheRightIsLoggedOut)
{
    // With a valid certificate stored, signing and login succeed, and the refusal can come only
    // from the scripted answer below.
    ZapiszCertyfikatLekarza();
    fake_.Odpowiadaj("pobierzUprawnieniaNaDzien",
                     kOk + "<MozliwoscWystawianiaZaswiadczenia>false</MozliwoscWystawianiaZaswiadczenia>");
    forma_->actPolaczZUS->trigger();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak uprawnień do wystawiania zwolnień lekarskich"});
    EXPECT_FALSE(forma_->FdmZUS->Zalogowany());
    // The session already exists when the right is found missing, so it must be closed with
    // usunSesje. The cancellation reasons are never requested, which is why their list stays
    // empty.
    EXPECT_EQ(fake_.Operacje(), (std::vector<std::string>{"pobierzOswiadczenie", "zalogujPodpisem",
                                                          "pobierzUprawnieniaNaDzien", "usunSesje"}));
    EXPECT_EQ(fake_.OtwarteSesje(), std::set<std::string>{});
    EXPECT_EQ(forma_->PrzyczynyAnulowania(), std::vector<std::string>{});
    PoOperacji();
}

TEST_F(LogowanieZUS, AStatementThatDoesNotVerifyGivesTheChannelsMessage)
{
    // A certificate of another CA: the channel refuses the signature.
    qel::testing::CertOptions o;
    o.cn = "Obca CA";
    o.ca = true;
    // Local to this test and never given to the fake, unlike SignerCa().
    const auto obca = qel::testing::Issue(o, nullptr);
    qel::testing::CertOptions l;
    l.cn = "Intruz";
    const auto intruz = qel::testing::Issue(l, &obca);
    {
        TQelProgram* program = TQelProgram::Current();
        TdmOsoby dm(*dmSystem(), LoadSecretKey(program->IniFile()));
        dm.OsobyOtworz(program->UserKey());
        dm.ZapiszHCert(kCertPass);
        // Bundle and password match, so the certificate opens and signs normally; only its issuer
        // is wrong, and the refusal comes from the channel.
        dm.Osoby.FieldByName("CERT").SetAsString(KonwersjaCertyfikatu(intruz.pkcs12(kCertPass), kCertPass));
        dm.OsobyZapisz();
    }
    forma_->actPolaczZUS->trigger();
    // The channel's code and description are joined with " : " into one message.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"902 : Nie zweryfikowano podpisu oświadczenia"});
    EXPECT_FALSE(forma_->FdmZUS->Zalogowany());
    PoOperacji();
}

} // namespace
