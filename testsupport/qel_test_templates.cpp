// Makes the build's template databases of the tests, those missing:
//   qel_test_templates [--folder <dir>] [--scripts <dir>] [main|documents|empty]...
// Without names, all three; without --folder, the build's template folder;
// without --scripts, the updater's scripts of the build. Prints one line per
// template: "<made|ready> <path>".
#include "support/QelTempDatabase.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using qel::test::DbSchema;
    std::string folder;
    std::string scripts;
    std::vector<DbSchema> schemas;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if ((arg == "--folder" || arg == "--scripts") && i + 1 < argc) {
                (arg == "--folder" ? folder : scripts) = argv[++i];
            } else if (arg == "main") {
                schemas.push_back(DbSchema::Main);
            } else if (arg == "documents") {
                schemas.push_back(DbSchema::Documents);
            } else if (arg == "empty") {
                schemas.push_back(DbSchema::Empty);
            } else {
                std::cerr << "qel_test_templates: unknown argument " << arg << "\n";
                return 2;
            }
        }
        if (schemas.empty())
            schemas = {DbSchema::Main, DbSchema::Documents, DbSchema::Empty};
        if (folder.empty())
            folder = qel::test::TemplateFolder();
        for (const DbSchema schema : schemas) {
            const auto prepared = qel::test::PrepareSchemaTemplate(schema, folder, scripts);
            std::cout << (prepared.made ? "made " : "ready ") << prepared.path << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << "qel_test_templates: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
