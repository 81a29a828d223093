#pragma once
// The run of a file import in the tests: the import over its data module in
// one transaction of a fresh session on the test database, its outcome as
// text ("zapisano N", "przerwano po N" or the error), the counter and the
// cancel check handed in; and a file written for a case.
#include "QelErrors.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace qel::test {

template <class Import, class Module>
std::string ImportujPlik(TempDatabase& db, const std::string& path, std::vector<std::int64_t>* counter = nullptr,
                         const std::function<bool()>& cancel = {}, const std::function<void(Import&)>& setup = {})
{
    TdmSystem system(db.Db(), {});
    Module dm(system);
    Import import(dm);
    if (setup)
        setup(import);
    if (counter)
        import.OnLicznik = [counter](std::int64_t n) { counter->push_back(n); };
    import.Przerwano = cancel;
    try {
        system.RunTransaction([&] { import.Importuj(path); });
    } catch (const SilentAbort&) {
        return "przerwano po " + std::to_string(import.Licznik());
    } catch (const Error& e) {
        return e.what();
    }
    return "zapisano " + std::to_string(import.Licznik());
}

inline std::string ZapiszPlik(const std::string& name, const std::string& text)
{
    const std::string path = PrivateTempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace qel::test
