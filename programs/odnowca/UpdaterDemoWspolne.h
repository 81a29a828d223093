#pragma once
// What the demonstration's areas share: the practice's NFZ branch and
// territorial code, its key file, keys drawn from the generators, its units,
// and the tables of its data folder.
#include "QelFirebird.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace qel::demo {

// The demonstration's practice is in Kraków: the Małopolska NFZ branch and
// the town's territorial code.
inline const std::string kDemoNfzBranch = "06";
inline const std::string kDemoTeryt = "1261011";

// The demo's key of protected values, beside its databases.
inline constexpr const char* kDemoSecretKeyFile = "klucz-demo.key";

// A new key from the generator procedure `procedure` ("DAJ_OSOBE").
int NewKey(Transaction& tr, const std::string& procedure);

// A doctor's office (group P, the units of the doctor's program); its key.
int AddUnit(Transaction& tr, const std::string& name, const std::string& symbol);

// A table of the demonstration's data: one row a line, fields separated by
// ";", lines starting with "#" and empty lines skipped.
std::vector<std::vector<std::string>> ReadDemoTable(const std::filesystem::path& file);

// The row's field `index`; a short row is an error naming the file.
const std::string& Field(const std::vector<std::string>& row, std::size_t index, const std::filesystem::path& file);

} // namespace qel::demo
