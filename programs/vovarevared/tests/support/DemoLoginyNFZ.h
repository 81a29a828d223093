#pragma once
// The demonstration receptionist's NFZ service logins (the general one and
// the demo installation's, as the demo stored them) made known to the fake
// NFZ broker, and the broker's endpoints written into the copy's system.ini.
#include "QelFirebird.h"
#include "QelSecret.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"
#include "dUzytkownicy.h"
#include "support/FakeBroker.h"

#include <fstream>
#include <string>

namespace qel::test {

inline void PoznajLoginyNFZRecepcji(const std::string& folder, FakeBroker& fake)
{
    ConnectionOptions options;
    options.database = folder + "/" + kDemoMainFile;
    Connection c(options);
    c.Connect();
    Transaction tr(c, {TransactionMode::ReadOnly});
    const int osoba = static_cast<int>(
        QueryValue(tr, "SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoReceptionistLogin))})
            .AsInteger());
    const int instalacja = static_cast<int>(QueryValue(tr, "SELECT MAX(KLUCZ) FROM INSTALACJE_NFZ").AsInteger());
    const SecretKey klucz = LoadSecretKey(folder + "/" + demo::kDemoSecretKeyFile);
    for (int i : {0, instalacja}) {
        const LogowanieUslugi l = OdczytajLogowanieUslugi(tr, osoba, kUslugaEwus, i, klucz);
        fake.AddUser(l.usr, l.psw);
    }
    tr.Commit();
    c.Disconnect();
}

// The eWUŚ and waiting-list services of the fake as the copy's broker.
inline void BrokerWIni(const std::string& folder, FakeBroker& fake)
{
    const nfzbroker::BrokerNFZSettings s = fake.Settings();
    std::ofstream ini(folder + "/system.ini", std::ios::app);
    ini << "\n[BROKER_NFZ]\nEwusHost=" << s.EwusHost << "\nKolceHost=" << fake.Base() << "\nCaFile=" << s.CaFile
        << "\n";
}

} // namespace qel::test
