/*
 * Sets up everything a consent window needs and takes it down again. The constructor fills the
 * database, replaces the process-wide hooks (system module, user interaction, form environment, P1
 * context and client settings) and lends the patients module; the destructor puts the hooks back.
 * A test queues the fake's replies, opens a window with Okno and then looks at the window, the
 * recorded messages, the requests and the rows. Because the hooks are shared by the whole process,
 * two such objects should not overlap.
 */
#pragma once
// A workstation of the consent windows' tests: the embedded database with
// the four P1 parties and a second patient (1001), the loopback fake of the
// consents services with the firm's certificates, the windows' context and
// settings pointed at them, and the patients module lent as "dmPacjenci".
#include "OknaZgod.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "support/FakeUslugiZgod.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"
#include "support/TestFormEnvironment.h"

#include <QString>

#include <memory>
#include <string>

namespace qel::test {

using namespace qel::p1;



// A fixed key, the same at each call, because the constructor protects the firm's secrets with it
// and the settings hand it to the client for reading them. The largest byte is 31 * 7 + 5 = 222,
// so the cast loses nothing.
inline SecretKey KluczOkien()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 7 + 5);
    return SecretKey(b);
}

inline const std::string kSukces = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";

// The reply about the patient's channels: e-mail notices are always on, while the SMS notices and
// the IKP account follow the arguments. The ns3 prefix is not declared here, so the surrounding
// envelope has to declare it.
inline std::string Kanaly(bool ikp, bool smsy = true)
{
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    return "<kanalyKomunikacjiUslugobiorcy><ns3:czyPowiadomieniaEmail>true</ns3:czyPowiadomieniaEmail>"
           "<ns3:czyPowiadomieniaSMS>" + b(smsy) + "</ns3:czyPowiadomieniaSMS><ns3:czyKontoIKP>" + b(ikp) +
           "</ns3:czyKontoIKP></kanalyKomunikacjiUslugobiorcy>" + kSukces;
}

// The remark has letters outside ASCII, so a wrong encoding along the way changes the text.
inline const std::string kDokument =
    "<a><wynik>ZGODA</wynik><waznoscNaDataCzas>2026-07-14T08:15:00+00:00</waznoscNaDataCzas><uwagi>Żółw</uwagi></a>";

// Base64 keeps the document's own "wynik" element from mixing with the outer one of the reply.
inline std::string Wynik() { return "<wynik>" + EncodeBase64(kDokument) + "</wynik>"; }

// The order of the members matters: fake is built from wss, and destruction runs backwards, so the
// lent parameter goes before the modules and these before the database.
struct Stanowisko {
    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    FakeUslugiZgod fake{wss.certPem()};
    qel::testing::TempDir store;
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system;
    std::shared_ptr<ScriptedInteraction> interaction = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction;
    std::shared_ptr<TestFormEnvironment> srodowisko = std::make_shared<TestFormEnvironment>(nullptr, true);
    std::shared_ptr<FormEnvironment> previousEnvironment;
    std::function<P1Context()> previousContext;
    std::function<UstawieniaKlientaZgodP1()> previousSettings;
    std::unique_ptr<TdmPacjenci> pacjenci;
    std::unique_ptr<ModulNazwany<TdmPacjenci>> nazwany;
    TQelOpenDataObject parametr;
    std::function<TDateTime()> zegar;   // empty: now

    // With ustawienia false the firm gets no certificates or passwords. The fields in pacjent go
    // to the first patient, for example UBEZPIECZYCIEL 1001 to point at the second one.
    explicit Stanowisko(bool ustawienia = true, const Row& pacjent = {})
    {
        db.Firma();
        db.Zaklad();
        db.Osoba();
        db.Pacjent(pacjent);
        db.Pacjent({{"PESEL", Variant(std::string("70010112345"))}, {"IMIE", Variant(std::string("Piotr"))}}, 1001);
        if (ustawienia) {
            // The number 4545 is stored below as hexadecimal 11C1 (4096 + 256 + 192 + 1), so the
            // two must change together.
            const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4545, "TlsHaslo1");
            store.file("tls.pem", tls.key + tls.cert);
            db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                    {Variant(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", KluczOkien())),
                     Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", KluczOkien())),
                     Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", KluczOkien())), Variant(std::string("11C1"))});
        }
        system = std::make_unique<TdmSystem>(*db.session);
        SetDmSystem(system.get());
        previousInteraction = SetUserInteraction(interaction);
        previousEnvironment = SetFormEnvironment(srodowisko);
        // This hook and the next capture this object, so they must not outlive it.
        previousContext = std::exchange(KontekstP1Okien(), [this] { return db.Context(); });
        previousSettings = std::exchange(UstawieniaZgodOkien(), [this] {
            UstawieniaKlientaZgodP1 u;
            u.uslugi.Host = fake.Host();
            u.http.CaFile = fake.Ca().CaFile();
            u.http.TimeoutMs = 10000;
            u.klucz = KluczOkien();
            u.magazyn.katalogCertyfikatow = store.path().string();
            // The clock is copied whenever settings are asked for, so a test can set it after
            // construction, before opening the window.
            u.zegar = zegar;
            return u;
        });
        pacjenci = std::make_unique<TdmPacjenci>(*system);
        pacjenci->SetKluczPacjenta(1000);
        nazwany = std::make_unique<ModulNazwany<TdmPacjenci>>(pacjenci.get());
        parametr.SetQelObject("dmPacjenci", nazwany.get());
    }
    ~Stanowisko()
    {
        // The hooks are restored in the body, while the members they refer to still exist.
        UstawieniaZgodOkien() = previousSettings;
        KontekstP1Okien() = previousContext;
        SetFormEnvironment(previousEnvironment);
        SetUserInteraction(previousInteraction);
        // The patients module was built on the system module, so it goes while that one is still
        // registered.
        pacjenci.reset();
        SetDmSystem(nullptr);
    }

    // The parameter object is set before Install, which takes the lent module from it. The window
    // keeps a pointer to it and must be destroyed before this object.
    template <class T> std::unique_ptr<T> Okno()
    {
        auto d = std::make_unique<T>();
        d->ParamObject = &parametr;
        d->Install();
        return d;
    }

    // Gives one line per row in key order, with "|" between the columns, such as "1|T" and a line
    // break; an empty table gives an empty string.
    std::string Wiersze(const std::string& columns)
    {
        auto q = db.session->NewQuery();
        QuickExecSQL(*q, "SELECT " + columns + " FROM ZGODY_PACJENTA ORDER BY KLUCZ");
        std::string out;
        for (; !q->Eof(); q->Next()) {
            for (int i = 0; i < q->FieldCount(); ++i)
                out += (i ? "|" : "") + q->Fields(i).AsString();
            out += "\n";
        }
        return out;
    }
};

inline std::string S(const QString& s) { return s.toStdString(); }


} // namespace qel::test
