// Checks over the office's code that catch whole kinds of fault: every form
// or dialog the code opens by name has a factory in the office program, and
// every dictionary a control names holds values on the demonstration
// database. Each check names what fails, and is shown failing on a planted
// fault.
#include "QelControls.h"
#include "OknaFinansowe.h"
#include "QelForms.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QDate>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// A name the code gives as a literal, and the file that gives it.
struct Uzycie {
    std::string nazwa;
    std::string plik;
};

// The code of the office program: its own folder and the libraries it is
// made of; tests and benchmarks are no part of it.
std::vector<Uzycie> Nazwy(const std::regex& wzor)
{
    std::vector<Uzycie> out;
    const std::filesystem::path zrodla(QEL_SOURCE_DIR);
    for (const char* folder : {"framework", "registers", "medical", "finance", "online", "MODULES", "programs/dozodor"})
        for (const auto& f : std::filesystem::recursive_directory_iterator(zrodla / folder)) {
            const std::string sciezka = f.path().generic_string();
            if (!f.is_regular_file() || f.path().extension() != ".cpp" || sciezka.find("/tests/") != std::string::npos)
                continue;
            std::ifstream in(f.path());
            std::stringstream tekst;
            tekst << in.rdbuf();
            const std::string s = tekst.str();
            for (std::sregex_iterator i(s.begin(), s.end(), wzor), e; i != e; ++i)
                out.push_back({(*i)[1].str(), std::filesystem::relative(f.path(), zrodla).generic_string()});
        }
    return out;
}

std::vector<Uzycie> OtwieraneNazwa()
{
    return Nazwy(std::regex(R"re(Execute(?:Form|Dialog)ByName\(\s*"([A-Za-z0-9_]+)")re"));
}

std::vector<Uzycie> NazwaneSlowniki()
{
    return Nazwy(std::regex(R"re(SetDictionary\(\s*"([A-Za-z0-9_]+)")re"));
}

// Gaps this check found when it was written, each left to the issue that
// builds its window or its dictionary; the check keeps every other name.
// A name leaves these lists when its gap is mended.
const std::set<std::string> kOknaDoZbudowania = {};
const std::set<std::string> kSlownikiDoUzupelnienia = {
    "EtapKartyOnkologicznej",   "KodSwiadczMZ3",          "KodBadaniaDiagnostyki",
    "KodKontynuacjaLeczeniaAOS", "KodSwiadczMZ",
    "POZ_EfektyProgramu",       "Cechy_AOiIT",            "TrybWypisuMz2002Oddzial",
    "PoradnieSpecjalistyczne",  "PracownieDiagnostyczneZabiegowe", "OddzialySzpitalne",
    "RodzajeDokumentowMedycznych"};
// Dictionaries kept per year ("<year>:<name>"): their controls name the
// year as the group, so they are read for the current one.
const std::set<std::string> kSlownikiRoczne = {"ProcentyVat"};

// The names without a factory of the running program, one line each.
std::string BezFabryki(const std::vector<Uzycie>& uzycia)
{
    std::string out;
    for (const Uzycie& u : uzycia)
        if (!kOknaDoZbudowania.count(u.nazwa) && !FormFactoryRegistered(u.nazwa) &&
            !DialogFactoryRegistered(u.nazwa))
            out += u.nazwa + " (" + u.plik + ") has no factory in Dozodor\n";
    return out;
}

// The dictionaries that hold no item, one line each.
std::string PusteSlowniki(const std::vector<Uzycie>& uzycia)
{
    std::string out;
    std::set<std::string> sprawdzone;
    for (const Uzycie& u : uzycia) {
        if (!sprawdzone.insert(u.nazwa).second || kSlownikiDoUzupelnienia.count(u.nazwa))
            continue;
        DictionaryBinding slownik;
        slownik.Dictionary = u.nazwa;
        if (kSlownikiRoczne.count(u.nazwa))
            slownik.Group = std::to_string(QDate::currentDate().year());
        if (slownik.Load().empty())
            out += "the dictionary " + u.nazwa + " (" + u.plik + ") holds nothing\n";
    }
    return out;
}

TEST(SprawdzeniaOkien, EveryNameOpenedByNameHasAFactoryInTheOffice)
{
    test::UnregisterOfficeFormStandIns();
    // The program registers its forms as it starts.
    ZarejestrujOknaFinansowe();
    TprgDozodor window;
    const std::vector<Uzycie> uzycia = OtwieraneNazwa();
    ASSERT_GT(uzycia.size(), 20u) << "the code was read";
    EXPECT_EQ(BezFabryki(uzycia), "");
    // A name nobody registered is named.
    EXPECT_EQ(BezFabryki({{"TfrmNiezarejestrowany", "medical/forms/fPrzyklad.cpp"}}),
              "TfrmNiezarejestrowany (medical/forms/fPrzyklad.cpp) has no factory in Dozodor\n");
}

class SlownikiDemo : public test::DemoOfficeTest {};

TEST_F(SlownikiDemo, EveryDictionaryAControlNamesHoldsValues)
{
    const std::vector<Uzycie> uzycia = NazwaneSlowniki();
    ASSERT_GT(uzycia.size(), 20u) << "the code was read";
    EXPECT_EQ(PusteSlowniki(uzycia), "");
    EXPECT_EQ(PusteSlowniki({{"SlownikNieistniejacy", "medical/forms/fPrzyklad.cpp"}}),
              "the dictionary SlownikNieistniejacy (medical/forms/fPrzyklad.cpp) holds nothing\n");
}

} // namespace
