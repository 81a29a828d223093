/*
 * Packs a single entry into a zip and reads one back through libzip, from bytes in memory or from
 * a file. Reading goes through a small owner of the libzip handle: a caller first asks whether it
 * opened, then how many entries it has, and only then reads an entry, which comes back whole or
 * raises an Error. Packing builds the complete zip in memory before the target file is touched.
 * Input that is no zip is an ordinary answer for some callers and an Error for UnpackToFile, so
 * opening itself does not throw for it.
 */
#include "QelZip.h"

#include "QelEncoding.h"
#include "QelErrors.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace qel {

namespace {

namespace fs = std::filesystem;

const char* const kNotOneFile = "Brak lub więcej niż 1 plików w archiwum";

// Smallest zip: the end-of-central-directory record alone.
constexpr std::size_t kMinZipSize = 22;

void WriteReplacing(const fs::path& target, const std::string& bytes) { WriteFileBytes(target.string(), bytes); }

// A read-only archive over bytes that outlive it.
class Archive {
    // Private, because it leaves the archive unopened; OfFile uses it and fills in zip_ itself.
    Archive() = default;

public:
    explicit Archive(const std::string& bytes)
    {
        // Too few bytes for any zip leave zip_ null, so IsOpen answers false instead of an
        // exception being raised.
        if (bytes.size() < kMinZipSize)
            return;
        zip_error_t error;
        zip_error_init(&error);
        // The 0 means libzip neither copies nor frees the bytes, which is why the caller's string
        // must outlive this object.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source != nullptr) {
            zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            // A successful open hands the source to the archive; after a failed one it is still
            // ours to free.
            if (zip_ == nullptr)
                zip_source_free(source);
        }
        zip_error_fini(&error);
    }

    ~Archive()
    {
        // The archive is only read, so it is discarded rather than closed with a write.
        if (zip_ != nullptr)
            zip_discard(zip_);
    }

    // The archive in a file: only its directory is read here, an entry's
    // bytes when asked. Nothing is read from what is not a regular file.
    static std::unique_ptr<Archive> OfFile(const std::string& fileName)
    {
        // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO; the fstat
        // below then refuses it. Checking the open descriptor, not the name, means the file tested
        // is the file read.
        const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            throw Error("Nie można odczytać pliku " + fileName);
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            throw Error("Plik " + fileName + " nie jest zwykłym plikiem");
        }
        auto archive = std::unique_ptr<Archive>(new Archive());
        if (static_cast<std::size_t>(st.st_size) >= kMinZipSize) {
            int error = 0;
            archive->zip_ = zip_fdopen(fd, ZIP_RDONLY, &error);   // owns fd on success
        }
        // Reached with a null handle both when the file is under 22 bytes and when libzip refused
        // it; in either case the descriptor was not taken over and is closed here.
        if (archive->zip_ == nullptr)
            ::close(fd);
        return archive;
    }

    // Two objects holding one handle would discard it twice.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsOpen() const { return zip_ != nullptr; }

    // Ask only after IsOpen has answered true.
    zip_int64_t EntryCount() const { return zip_get_num_entries(zip_, 0); }

    std::string EntryName(zip_uint64_t index) const
    {
        const char* name = zip_get_name(zip_, index, 0);
        return name != nullptr ? name : "";
    }

    // The entry's bytes, refused before inflating when its declared size or
    // compression ratio is beyond the limits, and when it inflates to more
    // than it declared.
    std::string ReadEntry(zip_uint64_t index, const ZipLimits& limits) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        // Both sizes must be known, since the limits below are judged on them before any
        // inflating.
        if (zip_stat_index(zip_, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0
            || (st.valid & ZIP_STAT_COMP_SIZE) == 0)
            throw Error("Uszkodzone archiwum zip");
        if (st.size > limits.maxEntrySize)
            throw Error("Plik w archiwum jest za duży");
        // An empty entry skips the ratio test, and a non-empty one with no packed bytes is refused
        // before the division. With the limit at 1000, 5000 bytes packed into 5 pass (exactly
        // 1000), while 5001 into 5 (1000.2) do not.
        if (st.size > 0
            && (st.comp_size == 0
                || static_cast<double>(st.size) / static_cast<double>(st.comp_size) > limits.maxCompressionRatio))
            throw Error("Podejrzany stopień kompresji pliku w archiwum");
        zip_file_t* file = zip_fopen_index(zip_, index, 0);
        if (file == nullptr)
            throw Error("Nie można odczytać pliku z archiwum zip");
        std::string out(static_cast<std::size_t>(st.size), '\0');
        zip_uint64_t done = 0;
        bool ok = true;
        // One read may return less than asked for, so it repeats until the declared size is
        // filled; an end or error before that marks the entry as damaged.
        while (done < st.size) {
            const zip_int64_t n = zip_fread(file, out.data() + done, st.size - done);
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<zip_uint64_t>(n);
        }
        // One more read must return 0. A further byte means the entry is longer than declared, and
        // a negative result is a read error; both are refused.
        char extra;
        if (ok && zip_fread(file, &extra, 1) != 0)
            ok = false;
        zip_fclose(file);
        if (!ok)
            throw Error("Uszkodzone archiwum zip");
        return out;
    }

private:
    zip_t* zip_ = nullptr;
};

// "a.zip" holding an XML document is left as "a.xml": named by us, beside
// the archive, with the extension of its kind of content from a fixed list;
// the entry's own name (path or extension) is never used.
fs::path ExtractedName(const fs::path& archive, const std::string& content)
{
    // Skips a UTF-8 byte order mark and then white space, so a mark, a line feed and "<a/>" give
    // start 4 and ".xml". The PDF signature is looked for at the very beginning only. With no
    // match, empty content included, the name ends in ".txt".
    std::size_t start = 0;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    while (start < content.size() && (content[start] == ' ' || content[start] == '\t' || content[start] == '\r'
                                      || content[start] == '\n'))
        ++start;
    const char* extension = ".txt";
    if (content.compare(start, 5, "<?xml") == 0 || (start < content.size() && content[start] == '<'))
        extension = ".xml";
    else if (content.compare(0, 5, "%PDF-") == 0)
        extension = ".pdf";
    fs::path target = archive;
    target.replace_extension(extension);
    // A zip that is itself called "a.xml" would otherwise be overwritten by its own content; it
    // yields "a.xml.xml".
    if (target == archive)
        target += extension;
    return target;
}

} // namespace

bool IsZipArchive(const std::string& bytes) { return Archive(bytes).IsOpen(); }

std::string PackBytes(const std::string& entryName, const std::string& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = buffer != nullptr ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (zip == nullptr) {
        if (buffer != nullptr)
            zip_source_free(buffer);
        throw Error("Nie można utworzyć archiwum zip");
    }
    // The buffer must outlive the archive to hand out its bytes.
    zip_source_keep(buffer);
    bool ok = false;
    // The bytes are not copied, and libzip reads them only when zip_close writes the archive, so
    // they must stay alive until then.
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (data != nullptr) {
        const zip_int64_t index = zip_file_add(zip, entryName.c_str(), data, ZIP_FL_ENC_UTF_8);
        // As with opening, the data source passes to the archive only when adding succeeds.
        if (index < 0)
            zip_source_free(data);
        else
            ok = zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) == 0;
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded; the buffer then
    // goes with the extra reference taken above.
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip);
        zip_source_free(buffer);
        throw Error("Nie można utworzyć archiwum zip");
    }
    std::string out;
    zip_stat_t st;
    zip_stat_init(&st);
    // The finished zip can be read from the buffer only after zip_close has written it there.
    ok = zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(st.size));
        ok = zip_source_read(buffer, out.data(), st.size) == static_cast<zip_int64_t>(st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (!ok)
        throw Error("Nie można utworzyć archiwum zip");
    return out;
}

std::optional<std::string> UnpackSingleEntry(const std::string& zipBytes, const ZipLimits& limits)
{
    Archive archive(zipBytes);
    if (!archive.IsOpen() || archive.EntryCount() != 1)
        return std::nullopt;
    return archive.ReadEntry(0, limits);
}

std::string PackFile(const std::string& fileName, const std::string& extension, bool append)
{
    const fs::path file(fileName);
    std::string ext = extension;
    if (!ext.empty() && ext.front() != '.')
        ext.insert(ext.begin(), '.');
    // For "report.txt" and "zip", append gives "report.txt.zip" and replacing gives "report.zip".
    fs::path archive = file;
    if (append)
        archive += ext;
    else
        archive.replace_extension(ext);
    if (archive == file)
        throw Error("Nie można spakować pliku " + fileName + " do niego samego");
    // The entry carries the bare file name, without folders. Packing is finished before the old
    // archive is removed, so a source that cannot be read leaves that archive in place.
    const std::string packed = PackBytes(file.filename().string(), ReadFileBytes(fileName));
    std::error_code ignored;
    fs::remove(archive, ignored);
    WriteReplacing(archive, packed);
    return archive.string();
}

std::string ReadPackedTextFile(const std::string& fileName, bool deleteExtracted, bool asUtf8,
                               const ZipLimits& limits)
{
    std::error_code error;
    if (!fs::exists(fileName, error))
        return {};
    // The directory decides first; a file that is no zip is read as text
    // only up to the size an entry may have.
    const std::unique_ptr<Archive> archive = Archive::OfFile(fileName);
    if (!archive->IsOpen())
        return DecodeTextBytes(ReadFileBytes(fileName, limits.maxEntrySize), asUtf8);
    if (archive->EntryCount() != 1)
        throw Error(kNotOneFile);
    // Read in full before anything is written, so a refused entry leaves no extracted file. That
    // file gets the raw bytes; asUtf8 affects only the returned text.
    const std::string content = archive->ReadEntry(0, limits);
    if (!deleteExtracted)
        WriteReplacing(ExtractedName(fileName, content), content);
    return DecodeTextBytes(content, asUtf8);
}

void UnpackToFile(const std::string& zipFileName, const std::string& targetFileName, const ZipLimits& limits)
{
    const std::unique_ptr<Archive> archive = Archive::OfFile(zipFileName);
    if (!archive->IsOpen())
        throw Error("Plik " + zipFileName + " nie jest archiwum zip");
    // Further entries are tolerated here, unlike in ReadPackedTextFile; only an empty archive is
    // refused.
    if (archive->EntryCount() < 1)
        throw Error(kNotOneFile);
    WriteReplacing(targetFileName, archive->ReadEntry(0, limits));
}

} // namespace qel
