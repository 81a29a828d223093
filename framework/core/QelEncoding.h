#pragma once
// Base64, digests and whole-file text reading and writing.
#include <cstdint>
#include <limits>
#include <string>

namespace qel {

// Standard Base64 ("=" padding, no line breaks) of the text's UTF-8 bytes.
std::string EncodeBase64Utf8(const std::string& text);
// The decoded bytes as UTF-8 text. Line breaks and blanks (MIME form) are
// skipped; any other character outside the alphabet raises qel::Error.
std::string DecodeBase64Utf8(const std::string& base64);

// Base64 of raw bytes and back (the same rules as above).
std::string EncodeBase64(const std::string& bytes);
std::string DecodeBase64(const std::string& base64);

// A file's bytes as Base64, and Base64 written out as a file's bytes.
std::string FileToBase64(const std::string& fileName);
void Base64ToFile(const std::string& fileName, const std::string& base64);

// MD5 of the bytes, in Base64; SHA-1 of the bytes as lower-case hex.
// OpenSSL is linked in, so it cannot be missing at run time.
std::string Md5Base64(const std::string& text);
std::string Sha1Hex(const std::string& text);

// Writes the text whole (UTF-8, no byte-order mark), replacing the file.
// A write failure raises qel::Error.
void SaveAnsiTextToFile(const std::string& text, const std::string& fileName);
// The file's bytes as they are. A read failure raises qel::Error.
std::string LoadAnsiTextFromFile(const std::string& fileName);

// Writes the text as UTF-8 (no byte-order mark) when utf8 is set, else in
// the system code page (Windows-1250), replacing the file.
void SaveTextToFile(const std::string& text, const std::string& fileName, bool utf8);
// Reads a file as text: a byte-order mark (UTF-8, UTF-16) decides; without
// one the bytes are UTF-8 when utf8 is set, else Windows-1250.
std::string LoadTextFromFile(const std::string& fileName, bool utf8);

// A file's bytes whole; a failure raises qel::Error naming the file. Only a
// regular file is read (a FIFO or device would block or never end), and one
// larger than maxBytes is refused before anything is read.
std::string ReadFileBytes(const std::string& fileName,
                          std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());
// Bytes written whole replacing the file: through a new file in the same
// folder renamed over the name, so a link planted at the name is replaced,
// never followed, and a failed write leaves the old file as it was. A
// failure raises qel::Error naming the file.
void WriteFileBytes(const std::string& fileName, const std::string& bytes);
// The same for a file only its owner may read (mode 0600, whatever the file
// had before): dumps of exchanges that hold patients' data.
void WritePrivateFileBytes(const std::string& fileName, const std::string& bytes);

// The text of file bytes read by the rule of LoadTextFromFile.
std::string DecodeTextBytes(const std::string& bytes, bool utf8);

} // namespace qel
