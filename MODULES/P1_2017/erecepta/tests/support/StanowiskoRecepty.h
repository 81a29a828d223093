#pragma once
// A workstation of the e-prescription tests: the loopback fake of the P1
// e-prescription service, the certificate settings of firm 1 and the TLS
// certificate in the store, a prescription of up to five items opened in
// the prescriptions module, and the exchange module over them. Header only:
// a test that includes it also builds the fake and the signing fixture.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelSessions.h"
#include "QelSqlProvider.h"
#include "dE_recepta.h"
#include "dOsoby.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "support/FakeObslugaRecepty.h"
#include "support/ReceptaDatabase.h"
#include "support/SigningFixture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qel::test {

inline constexpr const char* kWssHaslo = "WssHaslo1";
inline constexpr const char* kOsobaHaslo = "OsobaHaslo1";

// The key the workstation's stored secrets are protected with.
inline SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 7 + 1);
    return SecretKey(b);
}

// A workstation: the fake, the certificate settings of firm 1 and the TLS
// certificate in the store, a prescription of up to five items opened in
// the prescription module, and the exchange module over them.
struct Stanowisko {
    static Variant T(const std::string& s) { return Variant(s); }

    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        o.toDays = 200;
        return qel::testing::Issue(o, nullptr);
    }();
    qel::testing::Issued lekarz = [] {
        qel::testing::CertOptions o;
        o.cn = "Jan Lekarz";
        return qel::testing::Issue(o, nullptr);
    }();
    FakeObslugaRecepty fake;
    qel::testing::TempDir store;
    qel::testing::TempDir work;
    ReceptaDatabase r;
    TQelParamList formats{"[Display]\nDateFormat=yyyy-mm-dd\n"};
    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TdmRecepty> recepty;
    P1Context kontekst;
    int dialogi = 0;
    std::vector<std::string> tytuly;

    explicit Stanowisko(int pozycji = 1, bool certyfikatOsoby = true, bool ustawienia = true)
    {
        for (int p = 2; p <= pozycji; ++p)
            r.db.Insert("RECEPTY", {{"RECEPTA", Variant(500)}, {"POZYCJA", Variant(p)}, {"POBYT", Variant(1)},
                                    {"PRODUKT", Variant(77)}, {"KOD", T("0123456")}, {"KOD_KRESKOWY", T("5909990000001")},
                                    {"TYP_PRODUKTU", T("G")}, {"NAZWAIOPIS", T("Amlodipinum 5 mg, 28 tabl.")},
                                    {"NAZWA", T("Amlodipinum")}, {"DAWKA", T("5 mg")}, {"POSTAC", T("tabletki")},
                                    {"WOPAKOWANIU", T("28 tabl.")}, {"ILOSC", T(std::to_string(p))}, {"JM", T("op")},
                                    {"DAWKOWANIE", T("1 tabl. rano")}, {"ODPLATNOSC", T("30")}});
        if (ustawienia) {
            const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
            store.file("tls.pem", tls.key + tls.cert);
            r.db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                      {T(ProtectSecret(wss.pemBundle(kWssHaslo), "FIRMY.P1_CERT_P1", Key())),
                       T(ProtectSecret(kWssHaslo, "FIRMY.P1_HASLO", Key())),
                       T(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key())), T("1092")});
        }
        if (certyfikatOsoby)
            r.db.Exec("UPDATE OSOBY SET CERT = ?, HCERT = ? WHERE KLUCZ = 100",
                      {T(lekarz.pemBundle(kOsobaHaslo)),
                       T(ProtectSecret(kOsobaHaslo, qel::kCertificatePasswordColumn, Key()))});
        kontekst = r.context;
        system = std::make_unique<TdmSystem>(*r.db.session);
        ReceptyContext c;
        c.Formats = &formats;
        recepty = std::make_unique<TdmRecepty>(*system, c);
        recepty->ReceptyPacjentaOtworz(500);
    }

    UstawieniaE_recepty Ustawienia()
    {
        UstawieniaE_recepty u;
        u.uslugi.Host = fake.Host();
        u.http.CaFile = fake.Ca().CaFile();
        u.http.TimeoutMs = 10000;
        u.klucz = Key();
        u.magazyn.katalogCertyfikatow = store.path().string();
        u.formatCzasu = "yyyy-mm-dd hh:nn";
        u.zegar = [] { return EncodeDate(2021, 3, 5) + 10.5 / 24; };
        u.kontekst = [this] { return kontekst; };
        // The dialog as the user works it: the chosen certificate signs.
        u.podpis = [this](const std::string& tytul, const std::string& dokument) {
            ++dialogi;
            tytuly.push_back(tytul);
            WczytajCert(lekarz.pemBundle(kOsobaHaslo), kOsobaHaslo);
            return PodpiszXML(dokument, OpcjePodpisuDokumentu(0, "", false));
        };
        return u;
    }

    std::unique_ptr<TdmE_recepta> Modul(UstawieniaE_recepty u)
    {
        auto dm = std::make_unique<TdmE_recepta>(*system, std::move(u));
        dm->dmRecepty = recepty.get();
        dm->dmPacjenci.Pacjenci = &r.db.PacjentDataSet();
        return dm;
    }
    std::unique_ptr<TdmE_recepta> Modul() { return Modul(Ustawienia()); }

    std::string H(const std::string& col)
    {
        auto q = r.db.session->NewQuery();
        QuickExecSQL(*q, "SELECT " + col + " FROM NAGLOWEKRECEPTY WHERE KLUCZ = 500");
        return q->Fields(0).IsNull() ? "<null>" : q->Fields(0).AsString();
    }
    // One column of every item, by position: "1=value;2=value".
    std::string P(const std::string& col)
    {
        auto q = r.db.session->NewQuery();
        QuickExecSQL(*q, "SELECT POZYCJA, " + col + " FROM RECEPTY WHERE RECEPTA = 500 ORDER BY POZYCJA");
        std::string out;
        while (!q->Eof()) {
            out += (out.empty() ? "" : ";") + q->Fields(0).AsString() + "=" +
                   (q->Fields(1).IsNull() ? std::string("<null>") : q->Fields(1).AsString());
            q->Next();
        }
        return out;
    }
};

} // namespace qel::test
