#pragma once
// The ground of the exchange tests: a main database made by the updater's
// scripts, folders of their own for the files, a fixed clock, a PACS
// definition per exchange, and the text of a segment built field by field
// (independently of the writer) for the expected messages.
#include "BadaniaHL7.h"
#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace qel::test {

namespace fs = std::filesystem;

// "NAME|f1|f2|..." with the fields at their numbers, the empty ones between.
inline std::string Segment(const std::string& name, const std::map<int, std::string>& fields)
{
    std::string s = name;
    const int last = fields.empty() ? 0 : fields.rbegin()->first;
    for (int i = 1; i <= last; ++i) {
        s += '|';
        if (auto it = fields.find(i); it != fields.end())
            s += it->second;
    }
    return s + '\r';
}

// MSH with its fields from MSH-3 on.
inline std::string Msh(const std::map<int, std::string>& fields)
{
    std::string s = Segment("MSH", fields);
    return "MSH|^~\\&" + s.substr(std::string("MSH|").size() + 1);
}

class WymianyTest : public RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dir_ = fs::path(PrivateTempDir()) /
               ("hl7w-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        for (const char* d : {"in", "out", "arch"})
            fs::create_directories(dir_ / d);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        RegisterDatabaseTest::TearDown();
    }

    hl7::KontekstHL7 Kontekst()
    {
        hl7::KontekstHL7 k;
        k.system = system_.get();
        k.login = "Łukasz.K";
        k.zegar = [] { return EncodeDate(2026, 12, 28) + EncodeTime(10, 30, 0, 0); };
        k.formatDatyCzasu = "yyyy-mm-dd hh:nn";
        return k;
    }
    // The definition section `id` of kind `typ` over the test's folders.
    TQelParamList Definicja(const std::string& id, const std::string& typ, const std::string& inne = {})
    {
        return TQelParamList("[" + id + "]\r\nTyp=" + typ + "\r\nKatalog_wej=" + (dir_ / "in").string() +
                             "\r\nKatalog_wyj=" + (dir_ / "out").string() + "\r\nKatalog_arch=" +
                             (dir_ / "arch").string() + "\r\nPlik_wyj=" + id + "\r\nKodUrzadzenia=CT1\r\nwersja=2.3.1\r\n" +
                             inne);
    }

    std::vector<std::string> Pliki(const char* sub) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / sub))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Tresc(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Wloz(const std::string& nazwa, const std::string& bajty)
    {
        std::ofstream(dir_ / "in" / nazwa, std::ios::binary) << bajty;
    }

    fs::path dir_;
};

} // namespace qel::test
