#pragma once
// One-file zip archives: packing a file or bytes, reading a packed text and
// unpacking the single entry. Entries are never written under their own
// names or paths, and oversized or suspiciously compressed entries are
// refused before they are inflated.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

struct ZipLimits {
    std::uint64_t maxEntrySize = 200ULL * 1024 * 1024; // bytes after unpacking
    double maxCompressionRatio = 1000.0;               // unpacked : packed
};

// Packs the file with Deflate into a one-file zip named like the file with
// its extension changed to `extension` (or, with `append`, added to the full
// name); an existing archive is deleted first. Returns the archive's name.
std::string PackFile(const std::string& fileName, const std::string& extension, bool append);

// The text of a file that may come packed. A missing file gives empty text;
// a zip must hold exactly one file ("Brak lub więcej niż 1 plików w
// archiwum"), whose text is returned; unless deleteExtracted is set that file
// is also left beside the archive, named after the archive (its extension
// replaced by the entry's). A file that is no zip is read itself. The text is
// read by LoadTextFromFile's rule with asUtf8 as its flag.
std::string ReadPackedTextFile(const std::string& fileName, bool deleteExtracted, bool asUtf8,
                               const ZipLimits& limits = {});

// Copies the first entry of the archive to the target file.
void UnpackToFile(const std::string& zipFileName, const std::string& targetFileName,
                  const ZipLimits& limits = {});

// Bytes packed as a one-entry zip (Deflate) under the entry name given.
std::string PackBytes(const std::string& entryName, const std::string& bytes);
// The entry of a zip holding exactly one file; nothing when the bytes are no
// zip or hold another number of files. Limits breached raise qel::Error.
std::optional<std::string> UnpackSingleEntry(const std::string& zipBytes, const ZipLimits& limits = {});

// True when the bytes open as a zip archive.
bool IsZipArchive(const std::string& bytes);

} // namespace qel
