// What the group eWUŚ checks take from the user's rights text: the
// installations offered, and the login of a run, whose password stored
// protected or in the older Base64 form logs in at the fake NFZ broker on
// 127.0.0.1 (which validates every request against the broker's published
// schemas).
#include "GrupowyEwus.h"

#include "QelParamList.h"
#include "QelSecret.h"
#include "dSAOAP_NFZ.h"
#include "support/FakeBroker.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeBroker;

namespace {

// An installation is offered when the rights hold a non-empty login under its own key. Key 1 has
// no EWUS.1 entry and the plain EWUS login does not stand in for it; key 3 has an entry with an
// empty login. Keys 2 and 5 remain, and the label drops the trailing space of "123 ".
TEST(GrupowyEwus, TheInstallationsOfferedAreThoseWithTheUsersLogin)
{
    TQelParamList prawa;
    prawa.WriteAsString("EWUS", "USR", "anna");
    prawa.WriteAsString("EWUS.2", "USR", "anna.maz");
    prawa.WriteAsString("EWUS.3", "USR", "");
    prawa.WriteAsString("EWUS.5", "USR", "anna.sl");
    TQelParamList parametry;
    parametry.WriteAsString("OddzialyNFZ", "07", "Mazowiecki");
    parametry.WriteAsString("OddzialyNFZ", "12", "Śląski");
    std::vector<std::string> w;
    for (const PozycjaInstalacji& p :
         InstalacjeZLoginemEwus({{1, "01", "A1"}, {2, "07", "123 "}, {3, "07", "456"}, {5, "12", "789"}}, prawa,
                                parametry))
        w.push_back(std::to_string(p.Klucz) + "=" + p.Tekst);
    EXPECT_EQ(w, (std::vector<std::string>{"2=07 : 123 (Mazowiecki)", "5=12 : 789 (Śląski)"}));
}

// Each case resolves a login and then uses it for a real check against the fake, so a wrongly
// decoded password fails at the broker and not just in a string comparison.
TEST(GrupowyEwus, AnInstallationsPasswordStoredProtectedOrInBase64LogsIn)
{
    FakeBroker fake;
    fake.AddUser("anna.maz", "Maz#Haslo1");
    fake.AddUser("anna.sl", "Sl#Haslo2");
    fake.AddUser("anna", "Ogolne#3");
    const std::string plik = qel::test::PrivateTempDir() + "/grupowy.key";
    CreateSecretKeyFile(plik);
    const SecretKey klucz = LoadSecretKey(plik);
    TQelParamList prawa;
    prawa.WriteAsString("EWUS.2", "USR", "anna.maz");
    prawa.WriteAsString("EWUS.2", "PSW", ProtectSecret("Maz#Haslo1", "OSOBY.PRAWA", klucz));
    prawa.WriteAsString("EWUS.5", "USR", "anna.sl");
    prawa.WriteAsString("EWUS.5", "PSW", "U2wjSGFzbG8y");   // Base64 of "Sl#Haslo2"
    // A password without a login does not count: installation 6 falls back to the whole opening
    // login, name and password together.
    prawa.WriteAsString("EWUS.6", "PSW", "nieuzywane");
    const LoginEwus otwarcia{"anna", "Ogolne#3"};
    int kluczCzytany = 0;
    // Counts how often the secret key is asked for.
    auto dajKlucz = [&] {
        ++kluczCzytany;
        return klucz;
    };
    KontekstEWUS k;
    k.Ustawienia = fake.Settings();
    // Only the protected password of installation 2 needs the key, once. The Base64 one and both
    // fallbacks, 6 and 0 (no installation), must leave it unread.
    struct {
        std::int64_t instalacja;
        const char* usr;
        int kluczy;
    } przypadki[] = {{2, "anna.maz", 1}, {5, "anna.sl", 0}, {6, "anna", 0}, {0, "anna", 0}};
    for (const auto& p : przypadki) {
        kluczCzytany = 0;
        const LoginEwus l = LoginGrupowyEwus(prawa, p.instalacja, otwarcia, dajKlucz);
        EXPECT_EQ(l.usr, p.usr);
        EXPECT_EQ(kluczCzytany, p.kluczy) << p.instalacja;
        std::string status;
        EXPECT_NO_THROW(SprawdzUprawnieniaEWUS(k, l.usr, l.psw, "07", "", "", "", "80010112340", status))
            << p.instalacja;
        // No answer was registered for this PESEL, so the fake reports "0"; getting a status at
        // all shows the login was accepted.
        EXPECT_EQ(status, "0") << p.instalacja;
    }
}

} // namespace
