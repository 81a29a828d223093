// Makes the build's template databases of the tests, those missing:
//   qel_test_templates [--folder <dir>] [--scripts <dir>] [<kind>]...
// Kinds: main, documents, empty (UTF8 columns), main-none and empty-none
// (columns without a character set). Without kinds, all; without --folder,
// the build's template folder; without --scripts, the updater's scripts of
// the build. Prints one line per template: "<made|ready> <path>".
#include "support/QelTempDatabase.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using qel::test::DbSchema;
    std::string folder;
    std::string scripts;
    struct Kind {
        const char* name;
        DbSchema schema;
        const char* defaultCharset;
    };
    static const Kind kKinds[] = {{"main", DbSchema::Main, "UTF8"},
                                  {"documents", DbSchema::Documents, "UTF8"},
                                  {"empty", DbSchema::Empty, "UTF8"},
                                  {"main-none", DbSchema::Main, "NONE"},
                                  {"empty-none", DbSchema::Empty, "NONE"}};
    std::vector<Kind> wanted;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if ((arg == "--folder" || arg == "--scripts") && i + 1 < argc) {
                (arg == "--folder" ? folder : scripts) = argv[++i];
                continue;
            }
            const Kind* kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                            [&](const Kind& k) { return arg == k.name; });
            if (kind == std::end(kKinds)) {
                std::cerr << "qel_test_templates: unknown argument " << arg << "\n";
                return 2;
            }
            wanted.push_back(*kind);
        }
        if (wanted.empty())
            wanted.assign(std::begin(kKinds), std::end(kKinds));
        if (folder.empty())
            folder = qel::test::TemplateFolder();
        for (const Kind& kind : wanted) {
            const auto prepared = qel::test::PrepareSchemaTemplate(kind.schema, folder, scripts, kind.defaultCharset);
            std::cout << (prepared.made ? "made " : "ready ") << prepared.path << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << "qel_test_templates: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
