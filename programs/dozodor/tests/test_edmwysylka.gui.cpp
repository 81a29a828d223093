// The medical documentation's send through the office's menu on the
// demonstration database, against the loopback P1 with certificates made at
// run time: the provider's certificates stored protected as the office keeps
// them, the P1 channel's settings pointing at the loopback service and
// trusting its CA beside the system's store. The demo's December visit of
// its first patient goes out and the events grid lists what was recorded.
#include "QelDBGrid.h"
#include "QelEncoding.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dZdarzMed.h"
#include "gEDM.h"
#include "oDokumentyEDM.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/FakeP1Edm.h"
#include "support/FhirR4Schemat.h"
#include "support/ProfileZdarzenFhir.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QLabel>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

using namespace qel;
using qel::test::FakeP1Edm;
using qel::test::TestCa;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class WysylkaEDM : public test::DemoOfficeTest {
protected:
    TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4343, "Haslo-TLS");
    FakeP1Edm fake{ca, wss.cert};
    std::function<p1::UstawieniaEdm()> poprzednie;

    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        qel::test::DodajProfileZdarzen(fake.profiles);
        // The certificates as the administrator stores them: protected with
        // the installation's key, for every firm and for the system.
        const SecretKey klucz = LoadSecretKey(TQelProgram::Current()->IniFile());
        for (const char* tabela : {"FIRMY", "SYSTEMU_DANE"}) {
            const std::string t = tabela;
            Exec("UPDATE " + t + " SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_CERT_TLS = ?, P1_HASLO_TLS = ?",
                 {Variant(ProtectSecret(wss.key + wss.cert, t + ".P1_CERT_P1", klucz)),
                  Variant(ProtectSecret("Haslo-WSS", t + ".P1_HASLO", klucz)),
                  Variant(ProtectSecret(tls.key + tls.cert, t + ".P1_CERT_TLS", klucz)),
                  Variant(ProtectSecret("Haslo-TLS", t + ".P1_HASLO_TLS", klucz))});
        }
        // The program's settings, pointed at the loopback P1 and trusting
        // its CA; nothing else changed.
        poprzednie = UstawieniaEdmOkna();
        UstawieniaEdmOkna() = [this] {
            p1::UstawieniaEdm u = poprzednie();
            u.Host = fake.Host();
            u.Http.CaPem = ReadFileBytes(ca.CaFile());
            u.Http.TimeoutMs = 20000;
            return u;
        };
        for (const char* s : {"EDM", "NEW", "DOZODOR"})
            window->ActionList()->SetUserState(s, true);
    }
    void TearDown() override
    {
        // Whatever the window sent, P1 reads as FHIR R4.
        EXPECT_EQ(test::BledySchematuFhirR4(test::WyslaneZasobyFhir(fake)), "");
        if (poprzednie)
            UstawieniaEdmOkna() = poprzednie;
        DemoOfficeTest::TearDown();
    }
    std::vector<std::string> ZadaniaFhir()
    {
        std::vector<std::string> out;
        for (const auto& r : fake.Requests())
            if (r.path.rfind("/fhir/", 0) == 0 || r.path == "/token")
                out.push_back(r.method + " " + r.path);
        return out;
    }
};

} // namespace

TEST_F(WysylkaEDM, TheDemoVisitIsSentFromTheMenuAndTheGridListsTheNewRows)
{
    std::int64_t pacjent = 0, pobyt = 0;
    {
        Transaction t(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT R.PACJENT, R.POBYT FROM RUCHPRZYCHODNI R JOIN PACJENCI P ON P.KLUCZ = R.PACJENT "
                        "WHERE P.PESEL = '56071412365' AND R.PRZ_DATA = TIMESTAMP '2026-12-01 10:30:00'");
        ResultSet rs = st.Open();
        ASSERT_TRUE(rs.Next());
        pacjent = rs.Value(0).AsInteger();
        pobyt = rs.Value(1).AsInteger();
    }
    // What the demo records as held by P1 of the patient, P1 holds.
    std::string idPacjenta;
    {
        Transaction t(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        idPacjenta = Trim(QueryValue(t, "SELECT ID_ZASOBU FROM ZDARZENIA_MEDYCZNE WHERE ORYG_TYP = 'PAC' AND PACJENT = ?",
                                     {Variant(pacjent)})
                              .AsString());
    }
    ASSERT_FALSE(idPacjenta.empty());
    fake.Seed("Patient", R"({"resourceType":"Patient","id":")" + idPacjenta + R"("})", idPacjenta);
    obj->dmPacjenci().SetKluczPacjenta(pacjent);
    obj->PacjentDozodoru(pacjent, pobyt, 1, 0, 0, false);
    window->ActionList()->UpdateFormState(true, false);
    ASSERT_EQ(obj->Pobyt(), pobyt);

    std::vector<std::string> wiersze, wierszePo;
    bool pokazany = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgEDM*>(w);
        ASSERT_NE(d, nullptr);
        pokazany = true;
        EXPECT_EQ(d->dmZdarzMed()->BladUstawienia(), "");
        EXPECT_EQ(d->PageControl->currentWidget(), d->NDozodor);
        TQelClientDataSet& zdm = d->dmZdarzMed()->ZDM;
        auto lista = [&] {
            std::vector<std::string> out;
            for (zdm.First(); !zdm.Eof(); zdm.Next())
                out.push_back(Trim(zdm.FieldByName("ORYG_TYP").AsString()) + " " +
                              Trim(zdm.FieldByName("ZASOB").AsString()));
            return out;
        };
        // The patient's rows of the other visit only.
        wiersze = lista();
        interaction->errors.clear();
        interaction->infos.clear();
        interaction->questions.clear();
        d->acnZDM_RuchPrzychodni->trigger();
        EXPECT_EQ(interaction->questions,
                  (std::vector<std::string>{"Czy wysłać informację o wizycie w gabinecie do systemu P1 ?"}));
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Informację o wizycie w gabinecie wysłano"}));
        EXPECT_TRUE(d->StatusLabel->text().isEmpty());
        wierszePo = lista();
        EXPECT_EQ(d->grdZdarzenia->model()->rowCount(), static_cast<int>(wierszePo.size()));
        EXPECT_GT(d->Wysylka()->Rpr.IdZasobu, 0);
        EXPECT_TRUE(qeltest::SaveScreenshot(d, "dlgEDM_wyslano.png"));
        d->btnOK->click();
    });
    window->PozycjaMenu("actEDM")->trigger();
    ASSERT_TRUE(pokazany);
    EXPECT_EQ(wiersze, (std::vector<std::string>{"PAC Patient"}));
    // What reached P1, in the send's order: the token, the recorded patient
    // read, the encounter, the main disease, the signature over them.
    EXPECT_EQ(ZadaniaFhir(), (std::vector<std::string>{"POST /token", "GET /fhir/Patient/" + idPacjenta,
                                                       "POST /fhir/Encounter", "POST /fhir/Condition",
                                                       "POST /fhir/Provenance"}));
    EXPECT_EQ(fake.ProvenanceProblems(), std::vector<std::string>{});
    std::vector<std::string> kody;
    for (const auto& [klucz, z] : fake.Resources())
        if (z.type == "Condition")
            kody.push_back(nlohmann::json::parse(z.json)["code"]["coding"][0]["code"].get<std::string>());
    EXPECT_EQ(kody, (std::vector<std::string>{"J06.9"}));
    // The grid lists the new rows beside the patient's (same-second version
    // dates: compared without their order).
    std::sort(wierszePo.begin(), wierszePo.end());
    EXPECT_EQ(wierszePo,
              (std::vector<std::string>{"CHR1 Condition", "PAC Patient", "PDP Provenance", "RPR Encounter"}));
}

// The letter to the referring doctor through the dialog's action, after the
// visit's encounter: sent with its token and metadata to the loopback
// repository, then refused without a reason for the change, then found
// unchanged; the sent row is recorded with the document.
TEST_F(WysylkaEDM, TheLetterToTheReferringDoctorIsSentOnceWhileTheVisitIsUnchanged)
{
    std::int64_t pacjent = 0, pobyt = 0;
    std::string idNfz;
    {
        Transaction t(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT R.PACJENT, R.POBYT, R.ID_NFZ FROM RUCHPRZYCHODNI R JOIN PACJENCI P ON P.KLUCZ = "
                        "R.PACJENT WHERE P.PESEL = '56071412365' AND R.PRZ_DATA = TIMESTAMP '2026-12-01 10:30:00'");
        ResultSet rs = st.Open();
        ASSERT_TRUE(rs.Next());
        pacjent = rs.Value(0).AsInteger();
        pobyt = rs.Value(1).AsInteger();
        idNfz = Trim(rs.Value(2).AsString());
    }
    Exec("UPDATE RUCHPRZYCHODNI SET INFORMACJADLAKIERUJACEGO = 'T', DANE = ? WHERE ID_NFZ = ?",
         {Variant(std::string("[LekKier.LK_opis]\nBadanie bez odchyleń\n[LekKier]\nLK_skier_spec=0\n")),
          Variant(idNfz)});
    std::string idPacjenta;
    {
        Transaction t(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        idPacjenta = Trim(QueryValue(t, "SELECT ID_ZASOBU FROM ZDARZENIA_MEDYCZNE WHERE ORYG_TYP = 'PAC' AND PACJENT = ?",
                                     {Variant(pacjent)})
                              .AsString());
    }
    fake.Seed("Patient", R"({"resourceType":"Patient","id":")" + idPacjenta + R"("})", idPacjenta);
    obj->dmPacjenci().SetKluczPacjenta(pacjent);
    obj->PacjentDozodoru(pacjent, pobyt, 1, 0, 0, false);
    window->ActionList()->UpdateFormState(true, false);
    bool pokazany = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgEDM*>(w);
        ASSERT_NE(d, nullptr);
        pokazany = true;
        d->acnZDM_RuchPrzychodni->trigger();
        ASSERT_EQ(interaction->errors, std::vector<std::string>{});
        struct Krok {
            const char* nazwa;
            std::string powod;
            std::vector<std::string> bledy, informacje;
        } kroki[] = {
            {"pierwsza wersja", "", {}, {p1::kDokumentWyslano}},
            {"bez powodu", "", {p1::kBrakPowoduZmian}, {}},
            {"bez zmian", "Ponownie", {}, {p1::kDokumentBezZmian}},
        };
        for (const Krok& k : kroki) {
            SCOPED_TRACE(k.nazwa);
            interaction->errors.clear();
            interaction->infos.clear();
            interaction->questions.clear();
            d->RPR_PowodZmian->setPlainText(QString::fromStdString(k.powod));
            ASSERT_TRUE(d->acnZDM_InfoDlaKierujacego->isEnabled());
            d->acnZDM_InfoDlaKierujacego->trigger();
            EXPECT_EQ(interaction->questions,
                      (std::vector<std::string>{"Czy wysłać informację dla lekarza kierującego do systemu P1 ?"}));
            EXPECT_EQ(interaction->errors, k.bledy);
            EXPECT_EQ(interaction->infos, k.informacje);
        }
        EXPECT_EQ(d->Rpr_ILK_wersja->text().toStdString(), "1");
        d->btnOK->click();
    });
    window->PozycjaMenu("actEDM")->trigger();
    ASSERT_TRUE(pokazany);
    EXPECT_EQ(fake.SoapProblems(), std::vector<std::string>{});
    ASSERT_EQ(fake.XdsDocuments().size(), 1u);
    Transaction t(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT WYSLANO FROM ZDARZENIA_MEDYCZNE WHERE ORYG_TYP = 'ILK' AND ZASOB = 'EDM_ILK'")
                  .AsString(),
              fake.XdsDocuments()[0].bytes);
}
