#pragma once
// Zip archives for tests, written by libzip itself with the entries given
// (any number of them, under their own names): fixtures of blobs that hold
// more, or other, files than a one-file archive. Link PkgConfig::LIBZIP.
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace qel::test {

inline std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (zip == nullptr)
        return {};
    zip_source_keep(buffer);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        zip_file_add(zip, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    }
    zip_close(zip);
    zip_stat_t st;
    zip_source_stat(buffer, &st);
    std::string out(static_cast<std::size_t>(st.size), '\0');
    zip_source_open(buffer);
    zip_source_read(buffer, out.data(), st.size);
    zip_source_close(buffer);
    zip_source_free(buffer);
    return out;
}

} // namespace qel::test
