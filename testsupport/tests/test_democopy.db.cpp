// The tests' copies of the demonstration: two copies share nothing with each
// other or with the demonstration they were copied from (their system.ini,
// the documents database's address, the protected-values key and the
// folders of the units' settings name their own folder), and the two demo
// users sign in with each copy's password.
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "UpdaterDemo.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Kopia {
    std::string ini;          // its system.ini, the paths cut to their file names
    std::string dokumenty;    // the documents database named in its system variables
    std::vector<bool> hasla;  // whether ADMIN and LEKARZ take the password
    std::vector<std::string> foldery;   // the folders the units' settings name
};

std::string WlasneNazwy(std::string tekst, const std::string& folder)
{
    for (std::size_t at = tekst.find(folder); at != std::string::npos; at = tekst.find(folder))
        tekst.replace(at, folder.size(), "<folder>/");
    return tekst;
}

Kopia Czytaj(const std::string& folder, const std::string& haslo)
{
    Kopia k;
    qel::TQelParamList ini;
    EXPECT_TRUE(ini.ReadFromFile(folder + "/system.ini"));
    k.ini = WlasneNazwy(ini.GetParamText(), folder + "/");
    qel::ConnectionOptions o;
    o.database = ini.ReadAsString(qel::kDemoProfile, "SERVER NAME");
    qel::Connection c(o);
    c.Connect();
    qel::Transaction tr(c, {qel::TransactionMode::ReadOnly});
    k.dokumenty = qel::TQelParamList(qel::QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString())
                      .ReadAsString("Firma", "BazaDokumentow");
    for (const char* login : {qel::kDemoAdminLogin, qel::kDemoDoctorLogin})
        k.hasla.push_back(qel::VerifyPassword(
            haslo, qel::QueryValue(tr, "SELECT HASLO FROM OSOBY WHERE NAZWA = ?", {qel::Variant(login)}).AsString()));
    const std::string dane = qel::QueryValue(tr, "SELECT LIST(DANE, '') FROM ZAKLADY").AsString();
    for (std::size_t od = 0, nl = 0; od < dane.size(); od = nl + 1) {
        nl = dane.find('\n', od);
        if (nl == std::string::npos)
            nl = dane.size();
        const std::string linia = dane.substr(od, nl - od);
        if (linia.find("Katalog_") != std::string::npos)
            k.foldery.push_back(WlasneNazwy(linia.substr(0, linia.find_last_not_of('\r') + 1), folder + "/"));
    }
    tr.Commit();
    return k;
}

TEST(KopiaDemonstracji, EachCopyNamesItsOwnFolderAndTakesItsOwnPassword)
{
    const std::string a = qel::test::PrivateTempDir() + "/demo-a";
    const std::string b = qel::test::PrivateTempDir() + "/demo-b";
    ASSERT_EQ(qel::test::MakeDemoCopy(a, "Pierwsze1haslo"), "");
    ASSERT_EQ(qel::test::MakeDemoCopy(b, "Drugie2haslo"), "");
    const std::string ini = "[PROGRAM]\r\nKluczSekretow=<folder>/klucz-demo.key\r\nIMPORTHL7=TAK\r\nCC_NR_WEWNETRZNY=21\r\n"
                            "[DEMO]\r\n"
                            "SERVER NAME=<folder>/baza.fdb\r\n[OSOBA]\r\nUZYTKOWNIK=ADMIN\r\nBAZA=DEMO\r\n";
    std::vector<std::string> foldery;
    for (const char* system : {"agfa", "pixel", "vuvidir"})
        for (const char* k : {"wej", "wyj", "arch"})
            foldery.push_back(std::string(".Katalog_") + k + "=<folder>/pacs/" + system + "/" + k);
    for (const auto& [folder, haslo, inne] :
         {std::tuple{a, "Pierwsze1haslo", "Drugie2haslo"}, std::tuple{b, "Drugie2haslo", "Pierwsze1haslo"}}) {
        SCOPED_TRACE(folder);
        const Kopia k = Czytaj(folder, haslo);
        EXPECT_EQ(k.ini, ini);
        EXPECT_EQ(k.dokumenty, folder + "/" + qel::kDemoDocumentsFile);
        EXPECT_EQ(k.hasla, (std::vector<bool>{true, true}));
        EXPECT_EQ(k.foldery, foldery);
        EXPECT_EQ(Czytaj(folder, inne).hasla, (std::vector<bool>{false, false}));
        EXPECT_TRUE(fs::exists(fs::path(folder) / qel::kDemoDocumentsFile));
    }
}

} // namespace
