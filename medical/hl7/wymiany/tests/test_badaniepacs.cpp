#include "BadaniePACS.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "fAgfa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

using namespace qel;

namespace {

TEST(StudiesLookUp, ListsFromTheFirstDayOfTheMonthFifteenDaysBack)
{
    struct Przypadek {
        TDateTime dzis, od;
    };
    const std::vector<Przypadek> przypadki = {
        {EncodeDate(2026, 12, 10), EncodeDate(2026, 11, 1)},
        {EncodeDate(2026, 12, 20), EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 16) + 0.75, EncodeDate(2026, 12, 1)},
        {EncodeDate(2026, 12, 15) + 0.75, EncodeDate(2026, 11, 1)},
        {EncodeDate(2027, 1, 5), EncodeDate(2026, 12, 1)},
        {EncodeDate(2024, 3, 14), EncodeDate(2024, 2, 1)},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(hl7::PoczatekOkresuBadan(p.dzis), p.od) << p.dzis;
}

// The viewer as a fake: every call of its context server in order; its
// password library hands the password on as it came.
struct Widz {
    std::vector<std::string> wywolania;
    bool przyjmuje = true;
};

class SerwerWidza : public SerwerKontekstuAgfa {
public:
    explicit SerwerWidza(Widz& w) : w_(w) {}
    void SetUserName(const std::u16string& u) override { w_.wywolania.push_back("user " + ZTekstuSzerokiego(u)); }
    void SetPassword(const std::u16string& p) override
    {
        w_.wywolania.push_back("password " + ZTekstuSzerokiego(p));
    }
    bool ValidateUser() override { return w_.przyjmuje; }
    void Action(const std::u16string& n, const std::u16string& a, const std::u16string& b,
                const std::u16string&) override
    {
        w_.wywolania.push_back(ZTekstuSzerokiego(n) + " " + ZTekstuSzerokiego(a) + " " + ZTekstuSzerokiego(b));
    }
    void ResetDisplayList() override {}
    void ShowDisplayList() override {}
    void SetStudyId(const std::u16string&) override {}
    void SetAccessionNumber(const std::u16string&) override {}
    void SetPatientId(const std::u16string&) override {}

private:
    Widz& w_;
};

class BibliotekaWidza : public BibliotekaHaselAgfa {
public:
    int Encrypt(const BuforHaslaAgfa& in, BuforHaslaAgfa& out, int n) override { return Kopia(in, out, n); }
    int Decrypt(const BuforHaslaAgfa& in, BuforHaslaAgfa& out, int n) override { return Kopia(in, out, n); }

private:
    static int Kopia(const BuforHaslaAgfa& in, BuforHaslaAgfa& out, int n)
    {
        std::copy(in.begin(), in.begin() + n, out.begin());
        return n;
    }
};

class DostawcaWidza : public DostawcaAgfa {
public:
    explicit DostawcaWidza(Widz& w) : w_(w) {}
    std::unique_ptr<SerwerKontekstuAgfa> Polacz() override { return std::make_unique<SerwerWidza>(w_); }
    std::unique_ptr<BibliotekaHaselAgfa> ZaladujBiblioteke(const std::string&) override
    {
        return std::make_unique<BibliotekaWidza>();
    }

private:
    Widz& w_;
};

std::string Komunikat(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

class PrzegladarkaAgfy : public ::testing::Test {
protected:
    void SetUp() override
    {
        definicje.WriteAsString("AG", "Typ", "AGFA");
        definicje.WriteAsString("PX", "Typ", "PIXEL");
        TfrmAgfa::Zapomnij();
        TfrmAgfa::UstawDziennik([this](const std::string& l) { dziennik.push_back(l); });
    }
    void TearDown() override
    {
        TfrmAgfa::UstawDostawce(nullptr);
        TfrmAgfa::UstawDziennik(nullptr);
        TfrmAgfa::Zapomnij();
    }
    TQelParamList definicje;
    std::vector<std::string> dziennik;
};

// Without the viewer on this computer the Agfa study's images are refused
// plainly and the reason goes to the log only.
TEST_F(PrzegladarkaAgfy, WithoutTheViewerTheImagesAreRefusedPlainly)
{
    hl7::BiezacyPACS pacs;
    pacs.Wybierz(definicje, "AG");
    EXPECT_EQ(LaczeAgfy(), nullptr);
    EXPECT_EQ(Komunikat([] { PokazZdjecieAgfa(LaczeAgfy(), 15, 4711); }),
              "Brak obsługi serwera PACS Agfy na tym komputerze");
    EXPECT_EQ(dziennik, std::vector<std::string>{"Brak dostępu do serwera Agfa : Funkcja jeszcze niedostępna : "
                                                 "serwer kontekstowy Agfa"});
}

// An Agfa study made current connects the viewer: its images log in with the
// workstation's viewer user, else with the program user's login id and
// password, and are shown; another section or the release lets the viewer go
// (logged out).
TEST_F(PrzegladarkaAgfy, TheCurrentAgfaStudyConnectsTheViewerAndReleasesIt)
{
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(tmp && *tmp ? tmp : "/tmp") / ("agfa-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string plikKlucza = (folder / "klucz").string();
    CreateSecretKeyFile(plikKlucza);
    TQelParamList stanowisko;
    stanowisko.WriteAsString("PROGRAM", "KluczSekretow", plikKlucza);
    stanowisko.WriteAsString("OSOBA", "AGFA.USER", "radiolog");
    stanowisko.WriteAsString("OSOBA", "AGFA.PASSWORD",
                             ProtectSecret("hasło Agfy", "OSOBA.AGFA.PASSWORD", LoadSecretKey(plikKlucza)));
    TQelParamList bezUzytkownika;
    const std::vector<std::string> pokaz = {"ADD_TO_DISPLAY_LIST 15 4711", "SYNC_DISPLAY 15 4711"};
    struct Przypadek {
        const char* nazwa;
        const TQelParamList* ustawienia;
        std::string hasloProgramu;
        bool przyjmuje;
        std::string blad;
        std::vector<std::string> wywolania;
    };
    const std::vector<Przypadek> przypadki = {
        {"workstation", &stanowisko, "program", true, "", {"user radiolog", "password hasło Agfy"}},
        {"program user", &bezUzytkownika, "program", true, "", {"user mzajac", "password program"}},
        {"no password kept", &bezUzytkownika, "", true, "Błąd logowania do serwera Agfy", {}},
        {"refused", &stanowisko, "", false, "Błąd logowania do serwera Agfy", {"user radiolog", "password hasło Agfy"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Widz widz;
        widz.przyjmuje = p.przyjmuje;
        TfrmAgfa::Zapomnij();
        TfrmAgfa::UstawDostawce(std::make_shared<DostawcaWidza>(widz));
        hl7::BiezacyPACS pacs;
        const std::string haslo = p.hasloProgramu;
        pacs.UstawLogowanieAgfa({p.ustawienia, "mzajac", [haslo] { return haslo; }});
        pacs.Wybierz(definicje, "AG");
        ASSERT_NE(LaczeAgfy(), nullptr);
        EXPECT_EQ(Komunikat([] { PokazZdjecieAgfa(LaczeAgfy(), 15, 4711); }), p.blad);
        std::vector<std::string> oczekiwane = p.wywolania;
        if (p.blad.empty())
            oczekiwane.insert(oczekiwane.end(), pokaz.begin(), pokaz.end());
        EXPECT_EQ(widz.wywolania, oczekiwane);
        // A Pixel record made current lets the viewer go.
        widz.wywolania.clear();
        pacs.Wybierz(definicje, "PX");
        EXPECT_EQ(LaczeAgfy(), nullptr);
        EXPECT_EQ(widz.wywolania, p.blad.empty() ? std::vector<std::string>{"LOGOUT IMPAX "} : std::vector<std::string>{});
    }
    EXPECT_EQ(dziennik, std::vector<std::string>());
    fs::remove_all(folder);
}

} // namespace
