#include "support/QelDemoDatabase.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelFirebirdStatement.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "UpdaterDemo.h"
#include "support/QelTempDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace qel::test {

namespace fs = std::filesystem;

namespace {

// The updater's scripts and demonstration data, in the source tree.
const std::string kDemoScripts = QEL_DEMO_SCRIPT_DIR;

std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the demonstration of this program is made of, for its name's hash:
// the program itself (which holds the set-up's code), the day (the demo's
// visits and contracts are of today), the demonstration's data files and
// the templates its databases are copied from (named by their scripts).
std::string DemoRecipe()
{
    std::ostringstream recipe;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    recipe << "demo: RunDemoSetup over copies of the templates; program " << self.string() << " "
           << fs::file_size(self, ec) << " "
           << fs::last_write_time(self, ec).time_since_epoch().count() << "; day "
           << FormatDateTime("yyyy-mm-dd", Today()) << "; main " << SchemaTemplateFile(DbSchema::Main)
           << "; documents " << SchemaTemplateFile(DbSchema::Documents) << "\n";
    std::vector<fs::path> data;
    for (const auto& entry : fs::directory_iterator(fs::path(kDemoScripts) / "demo"))
        if (entry.is_regular_file())
            data.push_back(entry.path());
    std::sort(data.begin(), data.end());
    for (const fs::path& file : data) {
        const std::string text = FileText(file);
        recipe << file.filename().string() << '\0' << text.size() << '\0' << text;
    }
    return recipe.str();
}

// The demonstration made by the updater's set-up in `folder`.
void MakeDemo(const std::string& folder)
{
    // The password of the template's users is replaced in every copy.
    setenv(kDemoPasswordVariable, GenerateDemoPassword().c_str(), 1);
    std::ostringstream out, err;
    const int code = RunDemoSetup(folder, kDemoScripts, out, err,
                                  [](const std::string& file, const std::string&, bool documents) {
                                      fs::copy_file(SchemaTemplateFile(documents ? DbSchema::Documents
                                                                                 : DbSchema::Main),
                                                    file);
                                  });
    unsetenv(kDemoPasswordVariable);
    if (code != 0)
        throw Error("demo set-up ended with " + std::to_string(code) + ": " + err.str());
}

// This program's demonstration of today in the template folder.
const std::string& DemoTemplate()
{
    static const std::string path = [] {
        std::error_code ec;
        std::string program = fs::read_symlink("/proc/self/exe", ec).filename().string();
        if (program.empty())
            program = "program";
        const std::string kind = "demo-" + program;
        std::string name = TemplateName(kind, DemoRecipe(), std::string());
        name.replace(name.size() - 4, 4, ".demo");   // a folder, not a database
        return PrepareTemplate(TemplateFolder(), kind, name, MakeDemo).path;
    }();
    return path;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string MakeDemoCopy(const std::string& folderText, const std::string& password)
{
    try {
        const fs::path from = DemoTemplate();
        const fs::path folder = fs::weakly_canonical(fs::absolute(folderText));
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.path().filename() != "system.ini")
                fs::copy(entry.path(), folder / entry.path().filename(),
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The template names the folder it was made in (its temporary name
        // before it took its own); the copy names its own, in system.ini, in
        // the system variables (the documents database's address) and in the
        // units' settings.
        TQelParamList ini;
        if (!ini.ReadFromFile((from / "system.ini").string()))
            throw Error("no system.ini in " + from.string());
        const std::string made = fs::path(ini.ReadAsString(kDemoProfile, "SERVER NAME")).parent_path().string() + "/";
        const std::string here = folder.string() + "/";
        std::ofstream(folder / "system.ini", std::ios::binary) << Replaced(ini.GetParamText(), made, here);

        ConnectionOptions o;
        o.database = (folder / kDemoMainFile).string();
        Connection c(o);
        c.Connect();
        Transaction tr(c);
        const std::string variables = QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString();
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(Replaced(variables, made, here))});
        // The units' settings name folders of their own (the diagnostic
        // room's imaging systems): the copy's.
        ExecuteSql(tr, "UPDATE ZAKLADY SET DANE = REPLACE(DANE, ?, ?) WHERE DANE CONTAINING ?",
                   {Variant(made), Variant(here), Variant(made)});
        // Every user of the demonstration signs in with the administrator's
        // password.
        ExecuteSql(tr, "UPDATE OSOBY SET HASLO = ? WHERE HASLO IS NOT NULL", {Variant(HashPassword(password))});
        tr.Commit();
        c.Disconnect();
        return std::string();
    } catch (const std::exception& e) {
        return e.what();
    }
}

void PrawaFinansoweDemo(const std::string& folder, const std::string& login)
{
    ConnectionOptions o;
    o.database = folder + "/" + kDemoMainFile;
    Connection c(o);
    c.Connect();
    Transaction tr(c);
    const auto prawo = [&](const std::string& zakladka, const std::string& nazwa) {
        const char* wartosc = zakladka == "MEDYCYNA" ? "YES" : "NEW";
        ExecuteSql(tr,
                   "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
                   "UTWORZONO) SELECT KLUCZ, 'O', 'F', 0, ?, ?, ?, 1, CURRENT_TIMESTAMP FROM OSOBY WHERE NAZWA = ?",
                   {Variant(zakladka), Variant(nazwa), Variant(std::string(wartosc)), Variant(login)});
    };
    prawo("MEDYCYNA", "ROZLICZANIE");
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    const Variant rejestry =
        QueryValue(tr, "SELECT LIST(KLUCZ) FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'F' AND ROK = ?", {Variant(rok)});
    for (const std::string& k : SplitString(rejestry.AsString(), ",")) {
        prawo("REJESTRY", "REJESTR_" + Trim(k));
        prawo("FAKTURY", "FAKTURY_" + Trim(k));
    }
    tr.Commit();
}

} // namespace qel::test
