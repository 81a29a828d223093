/*
 * Builds one complete station for the download tests: the constructor fills the database, issues
 * the certificates, stores them protected under one fixed key, and only then reads the context and
 * opens the system on that database. Kontekst and Ustawienia hand the same context, key and fake
 * host to the object that Obiekt makes, so the secrets written here can be read back by the
 * exchange. The free functions build the reply texts a test gives to the fake before it calls the
 * object.
 */
#pragma once
// A workstation for the e-referral download: a database made by the
// updater's scripts with the four P1 parties (firm 1 with its P1
// certificates, unit 10, doctor 100, patient 1000), the loopback fake of
// the P1 e-referral service, and the replies of a referral read for
// fulfilment from the sample documents.
#include "QelEncoding.h"
#include "QelSecret.h"
#include "dE_skierowania.h"
#include "dSystem.h"
#include "oPobranieSkierowaniaZP1.h"
#include "support/FakeObslugaSkierowania.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace qel::test {

inline constexpr const char* kSukcesP1 = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
inline constexpr const char* kPozytywnaP1 = "urn:csioz:p1:kodWynikuWeryfikacji:pozytywny";

// A sample document of the e-referral tests.
inline std::string PrzykladSkierowania(const std::string& nazwa)
{
    // Binary mode keeps the document's bytes and line ends as they are, since they travel inside
    // Base64. A file that cannot be opened gives an empty string.
    std::ifstream in(std::string(QEL_ESKIEROWANIE_DATA_DIR) + "/" + nazwa, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The answer of a referral read for fulfilment: the document, its key and
// the earlier comments.
inline std::string OdpowiedzDoRealizacji(const std::string& dokument, const std::string& klucz = "KS9",
                                         const std::string& komentarze = {})
{
    // The reply is two sibling elements, the referral and then the result, so it is a fragment and
    // not a document of its own. An empty klucz still writes its element, with no text; empty
    // komentarze leave theirs out.
    return "<skierowanieIWynikWeryfikacjiDoRealizacji><ns2:dokumentSkierowania><ns2:tresc>" +
           EncodeBase64(dokument) +
           "</ns2:tresc></ns2:dokumentSkierowania><ns2:statusSkierowania>U_REALIZATORA</ns2:statusSkierowania>"
           "<ns2:wynikWeryfikacjiSkierowania><ns2:dataWeryfikacji>2021-03-05T10:00:00Z</ns2:dataWeryfikacji>"
           "<ns2:identyfikatorZbioruRegul>ZR</ns2:identyfikatorZbioruRegul><ns2:wynikWeryfikacji>" +
           std::string(kPozytywnaP1) + "</ns2:wynikWeryfikacji></ns2:wynikWeryfikacjiSkierowania>" +
           (komentarze.empty() ? std::string() : "<ns2:komentarze>" + komentarze + "</ns2:komentarze>") +
           "<ns2:kluczSkierowania><ns2:kluczSkierowania>" + klucz +
           "</ns2:kluczSkierowania></ns2:kluczSkierowania></skierowanieIWynikWeryfikacjiDoRealizacji>" + kSukcesP1;
}

inline std::string KomentarzP1(const std::string& numer, const std::string& czas, const std::string& tekst)
{
    // One entry; OdpowiedzDoRealizacji wraps it in a further komentarze element, so several
    // entries can be joined before they are passed to it.
    return "<ns2:komentarze><ns2:identyfikatorPracownikaPodmiotu><ns3:extension>" + numer +
           "</ns3:extension><ns3:root>2.16.840.1.113883.3.4424.1.6.2</ns3:root></ns2:identyfikatorPracownikaPodmiotu>"
           "<ns2:dataWprowadzeniaDoSystemu>" + czas + "</ns2:dataWprowadzeniaDoSystemu><ns2:trescKomentarza>"
           "<ns2:trescKomentarza>" + tekst + "</ns2:trescKomentarza></ns2:trescKomentarza></ns2:komentarze>";
}

// An answer of P1 refusing the call.
inline std::string OdpowiedzBledu(const std::string& komunikat)
{
    return "<wynik><ns3:major>urn:csioz:p1:kodBleduMajor:bladWewnetrzny</ns3:major><ns3:komunikat>" + komunikat +
           "</ns3:komunikat></wynik>";
}

inline SecretKey KluczStanowiska()
{
    // The bytes run 1, 6, 11 up to 31 * 5 + 1 = 156, so none overflows. The constructor and
    // Ustawienia must use this same key.
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 5 + 1);
    return SecretKey(b);
}

struct StanowiskoPobrania {
    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    FakeObslugaSkierowania fake;
    qel::testing::TempDir store;
    P1PartiesDatabase db;
    // Declared after db because it works on db's session and has to be destroyed before it.
    std::unique_ptr<TdmSystem> system;
    P1Context kontekst;
    // The diagnostic dumps' folder (empty: none).
    std::string zrzuty;

    StanowiskoPobrania()
    {
        SetP1Wire(P1WireValues());
        db.Firma();
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
        store.file("tls.pem", tls.key + tls.cert);
        // The name given to ProtectSecret is the column the value goes to, and the passwords are
        // those the bundle and the TLS key were made with. 1092 is the 4242 given to IssueClient,
        // written in hexadecimal.
        db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                {Variant(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", KluczStanowiska())),
                 Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", KluczStanowiska())),
                 Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", KluczStanowiska())), Variant("1092")});
        kontekst = db.Context();
        system = std::make_unique<TdmSystem>(*db.session);
    }

    // Reads zrzuty when called, while kontekst is read later through the lambda. A test that wants
    // dumps sets zrzuty before the object makes its exchange.
    p1::UstawieniaWymianyP1 Ustawienia()
    {
        p1::UstawieniaWymianyP1 u;
        u.uslugi.Host = fake.Host();
        u.http.CaFile = fake.Ca().CaFile();
        u.http.TimeoutMs = 10000;
        u.klucz = KluczStanowiska();
        u.magazyn.katalogCertyfikatow = store.path().string();
        u.formatCzasu = "yyyy-mm-dd hh:nn";
        u.kontekst = [this] { return kontekst; };
        if (!zrzuty.empty())
            u.zrzuty = p1::ZrzutyP1(zrzuty);
        return u;
    }

    KontekstPobraniaSkierowania Kontekst()
    {
        KontekstPobraniaSkierowania k;
        k.p1 = kontekst;
        k.nazwaUzytkownika = "Jan Kowalski";
        k.firma = 1;
        k.Params = &db.params;
        k.Variables = &db.variables;
        return k;
    }

    // The factory captures this station, so the station must outlive the object.
    std::unique_ptr<TobjPobranieSkierowaniaZP1> Obiekt(KontekstPobraniaSkierowania k)
    {
        return std::make_unique<TobjPobranieSkierowaniaZP1>(
            *system, std::move(k), [this] { return std::make_unique<TdmE_skierowania>(*system, Ustawienia()); });
    }
    std::unique_ptr<TobjPobranieSkierowaniaZP1> Obiekt() { return Obiekt(Kontekst()); }
};

} // namespace qel::test
