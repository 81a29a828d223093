/*
 * Converts strings of raw bytes to and from Base64, computes digests, and reads and writes whole
 * files. Strings carry plain bytes, so zero bytes and broken UTF-8 pass through the Base64 and raw
 * file functions unchanged. File reads go through ReadFileBytes; writes go through
 * WriteFileBytesMode, which fills a temporary file and renames it over the target. Text loading
 * puts DecodeTextBytes on top, which picks the encoding from the leading bytes, and text saving
 * converts before the write. The only state kept between calls is the counter for temporary names.
 */
#include "QelEncoding.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelUtf8.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace qel {

namespace {

// A character's position is its 6-bit value and Base64Value is the inverse, so the two must change
// together. WriteFileBytesMode also draws temporary file names from it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, or -1 for anything else, '=' and blanks included; DecodeBase64 deals with those
// before calling this.
int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

[[noreturn]] void BadBase64() { throw Error("Niepoprawny tekst Base64"); }

// Gives the raw digest, 16 bytes for MD5 and 20 for SHA-1, which is not printable; the callers
// encode it.
std::string Digest(const EVP_MD* md, const std::string& bytes)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1
        || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1
        || EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1)
        throw Error("Błąd obliczania skrótu");
    // The length is passed because a digest may hold zero bytes and may fill only part of the
    // array.
    return std::string(reinterpret_cast<const char*>(out.data()), len);
}

// `from` lets the caller step over the byte-order mark. A surrogate without its partner and an odd
// last byte each become '?', so damaged input does not stop the conversion.
std::string Utf16ToUtf8(const std::string& bytes, std::size_t from, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    // Reads two bytes, so i + 1 must lie inside the string; both uses test that first.
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    std::size_t i = from;
    while (i + 1 < bytes.size()) {
        char32_t u = unit(i);
        i += 2;
        // A high surrogate takes the next unit only if that is a low one: D83D DE00 gives 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600. Otherwise i stays on that unit, which is then read on
        // its own in the next round.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            const char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                utf8::Append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            out += '?';
        else
            utf8::Append(out, u);
    }
    if (i < bytes.size())
        out += '?';
    return out;
}

} // namespace

std::string EncodeBase64(const std::string& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    // Three bytes make four characters: "Man" is 0x4D616E, which splits into 19, 22, 5 and 46,
    // giving "TWFu". Writing i + 2 < size avoids subtracting from an unsigned size that may be
    // below 2.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // At most two bytes are left. The missing ones count as zero bits and '=' fills the group, so
    // "M" gives "TQ==" and "Ma" gives "TWE=".
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned v = at(i) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = (at(i) << 16) | (at(i + 1) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string DecodeBase64(const std::string& base64)
{
    std::string out;
    out.reserve(base64.size() / 4 * 3);
    // Old bits fall off the top as new ones are shifted in, which is well defined for unsigned; no
    // more than 12 bits ever wait to be written.
    unsigned buffer = 0;
    int bits = 0;
    int symbols = 0; // alphabet characters read
    int padding = 0;
    for (char c : base64) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = Base64Value(c);
        // After the first '=' only blanks and further '=' may follow, so "TQ=A" is rejected.
        if (v < 0 || padding > 0)
            BadBase64();
        ++symbols;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        // For "TQ==", T (19) and Q (16) make 1232 in 12 bits; 1232 >> 4 is 77, which is 'M', and
        // the 4 bits left over are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // A lone trailing symbol carries no whole byte; padding never goes past
    // the group of four.
    if (symbols % 4 == 1 || padding > 2 || (padding > 0 && (symbols + padding) % 4 != 0))
        BadBase64();
    // Text with no padding at all gets here too, so "TQ" decodes like "TQ=="; "TQ=" and "TWFu="
    // have been refused above.
    return out;
}

std::string EncodeBase64Utf8(const std::string& text) { return EncodeBase64(text); }

std::string DecodeBase64Utf8(const std::string& base64) { return DecodeBase64(base64); }

std::string FileToBase64(const std::string& fileName) { return EncodeBase64(ReadFileBytes(fileName)); }

void Base64ToFile(const std::string& fileName, const std::string& base64)
{
    // Decoding finishes before the write starts, so bad Base64 throws while the target is still
    // untouched.
    WriteFileBytes(fileName, DecodeBase64(base64));
}

std::string Md5Base64(const std::string& text) { return EncodeBase64(Digest(EVP_md5(), text)); }

std::string Sha1Hex(const std::string& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const std::string digest = Digest(EVP_sha1(), text);
    std::string out;
    out.reserve(digest.size() * 2);
    for (char c : digest) {
        // char may be signed; without the cast a byte such as 0xA9 could give a negative index
        // instead of "a9".
        const auto b = static_cast<unsigned char>(c);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string ReadFileBytes(const std::string& fileName, std::uint64_t maxBytes)
{
    // Opened without blocking: a FIFO planted at the name must not hang us.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Error("Nie można odczytać pliku " + fileName);
    // Closes the descriptor on every way out, exceptions included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor and not the name, so the file tested is the one read even if the
    // name is reused meanwhile.
    if (::fstat(fd, &st) != 0)
        throw Error("Nie można odczytać pliku " + fileName);
    if (!S_ISREG(st.st_mode))
        throw Error("Plik " + fileName + " nie jest zwykłym plikiem");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxBytes)
        throw Error("Plik " + fileName + " jest za duży (" + std::to_string(size) + " bajtów)");
    std::string bytes;
    // The reported size only sets the first buffer; the loop goes on to the end of the file, and
    // the final resize drops what was not filled.
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    for (;;) {
        // A file that grows while read is read up to the limit only.
        if (done == bytes.size()) {
            if (done >= maxBytes)
                break;
            // Once the buffer is full it needs more room, or read() could not report the end by
            // returning 0. The min keeps the total within maxBytes.
            bytes.resize(done + std::min<std::uint64_t>(maxBytes - done, 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Error("Nie można odczytać pliku " + fileName);
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    // Stopping at the limit does not tell whether the file ended there, so one more byte is tried:
    // with maxBytes 100, a file of 100 bytes is returned and one that has grown to 101 throws.
    char extra = 0;
    if (done >= maxBytes && ::read(fd, &extra, 1) > 0)
        throw Error("Plik " + fileName + " jest za duży");
    return bytes;
}

namespace {

// privateMode: 0600 whatever the file had; otherwise the usual permissions,
// a replaced file keeping its own.
void WriteFileBytesMode(const std::string& fileName, const std::string& bytes, bool privateMode)
{
    namespace fs = std::filesystem;
    const fs::path target(fileName);
    // A name ending in a slash has no file part and is refused like an empty one.
    if (fileName.empty() || !target.has_filename())
        throw Error("Nie można zapisać pliku " + fileName);
    // rename() works only within one file system, hence the target's own folder; a bare name gives
    // ".".
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // A fresh name beside the target, created exclusively and never through
    // a link; the usual permissions (0666 less the umask) as a plain write.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    // Only a name already taken is worth another try; any other error leaves the loop at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        unsigned char random[6];
        if (RAND_bytes(random, sizeof random) != 1)
            throw Error("Nie można zapisać pliku " + fileName);
        std::string suffix;
        // A '/' would split the path, so it becomes '_'.
        for (unsigned char b : random)
            suffix += kAlphabet[b & 63] == '/' ? '_' : kAlphabet[b & 63];
        // The counter keeps the names of threads in this process apart even if their random parts
        // match.
        suffix += std::to_string(++counter);
        // Short, so that a target whose name is near the length limit still gets one.
        temp = (folder / (".qel-" + suffix + ".tmp")).string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, privateMode ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw Error("Nie można zapisać pliku " + fileName);
    // A file replaced keeps its permissions (never those of a link's target).
    struct stat old {};
    // The umask reduces the mode given to open() but not the one given to fchmod(), and this comes
    // before any data is written.
    if (privateMode)
        ::fchmod(fd, 0600);
    else if (::lstat(fileName.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    bool ok = true;
    std::size_t done = 0;
    // write() may take only part of the data, so each round goes on from `done`. A result of 0
    // counts as failure, or the loop might never end.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // close() can report a late write error, so it is checked before the rename puts the new file
    // in place.
    if (::close(fd) != 0)
        ok = false;
    // rename() replaces a link at the target by the file; it never writes through it.
    if (!ok || ::rename(temp.c_str(), fileName.c_str()) != 0) {
        ::unlink(temp.c_str());
        // The target is unchanged at this point, since a failed rename leaves it alone.
        throw Error("Nie można zapisać pliku " + fileName);
    }
}

} // namespace

void WriteFileBytes(const std::string& fileName, const std::string& bytes) { WriteFileBytesMode(fileName, bytes, false); }

void WritePrivateFileBytes(const std::string& fileName, const std::string& bytes)
{
    WriteFileBytesMode(fileName, bytes, true);
}

void SaveAnsiTextToFile(const std::string& text, const std::string& fileName) { WriteFileBytes(fileName, text); }

std::string LoadAnsiTextFromFile(const std::string& fileName) { return ReadFileBytes(fileName); }

void SaveTextToFile(const std::string& text, const std::string& fileName, bool utf8)
{
    WriteFileBytes(fileName, utf8 ? text : FromUtf8(text, kCodePageWindows1250));
}

std::string DecodeTextBytes(const std::string& bytes, bool utf8)
{
    // compare() clamps its count, so input shorter than a mark simply does not match, and empty
    // input falls through to the last line.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return bytes.substr(3);
    if (bytes.compare(0, 2, "\xFF\xFE") == 0)
        return Utf16ToUtf8(bytes, 2, false);
    if (bytes.compare(0, 2, "\xFE\xFF") == 0)
        return Utf16ToUtf8(bytes, 2, true);
    return utf8 ? bytes : ToUtf8(bytes, kCodePageWindows1250);
}

std::string LoadTextFromFile(const std::string& fileName, bool utf8)
{
    return DecodeTextBytes(ReadFileBytes(fileName), utf8);
}

} // namespace qel
