#include "QelZip.h"

#include "QelEncoding.h"
#include "QelErrors.h"

#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace qel {

namespace {

namespace fs = std::filesystem;

const char* const kNotOneFile = "Brak lub więcej niż 1 plików w archiwum";

// Smallest zip: the end-of-central-directory record alone.
constexpr std::size_t kMinZipSize = 22;

// A file created next to its final place (mkstemp) and renamed over it when
// complete; removed when anything fails before that.
class TempFile {
public:
    explicit TempFile(const fs::path& target)
    {
        fs::path folder = target.parent_path();
        if (folder.empty())
            folder = ".";
        std::string pattern = (folder / (target.filename().string() + ".XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd_ = ::mkstemp(name.data());
        if (fd_ < 0)
            throw Error("Nie można utworzyć pliku tymczasowego w folderze " + folder.string());
        path_ = name.data();
    }

    ~TempFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(path_.c_str());
    }

    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void Write(const std::string& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw Error("Nie można zapisać pliku " + path_);
            done += static_cast<std::size_t>(n);
        }
    }

    void CommitTo(const fs::path& target)
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throw Error("Nie można zapisać pliku " + path_);
        if (std::rename(path_.c_str(), target.c_str()) != 0)
            throw Error("Nie można zapisać pliku " + target.string());
        committed_ = true;
    }

private:
    int fd_ = -1;
    std::string path_;
    bool committed_ = false;
};

void WriteReplacing(const fs::path& target, const std::string& bytes)
{
    TempFile temp(target);
    temp.Write(bytes);
    temp.CommitTo(target);
}

// A read-only archive over bytes that outlive it.
class Archive {
public:
    explicit Archive(const std::string& bytes)
    {
        if (bytes.size() < kMinZipSize)
            return;
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source != nullptr) {
            zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (zip_ == nullptr)
                zip_source_free(source);
        }
        zip_error_fini(&error);
    }

    ~Archive()
    {
        if (zip_ != nullptr)
            zip_discard(zip_);
    }

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsOpen() const { return zip_ != nullptr; }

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
        if (zip_stat_index(zip_, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0
            || (st.valid & ZIP_STAT_COMP_SIZE) == 0)
            throw Error("Uszkodzone archiwum zip");
        if (st.size > limits.maxEntrySize)
            throw Error("Plik w archiwum jest za duży");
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
        while (done < st.size) {
            const zip_int64_t n = zip_fread(file, out.data() + done, st.size - done);
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<zip_uint64_t>(n);
        }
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

// "a.zip" holding "dane.xml" is left as "a.xml": named by us, beside the
// archive; of the entry's name only a plain extension is used.
fs::path ExtractedName(const fs::path& archive, const std::string& entryName)
{
    std::string base = entryName;
    const std::size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos)
        base = base.substr(slash + 1);
    std::string extension;
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) {
        extension = base.substr(dot + 1);
        bool plain = !extension.empty() && extension.size() <= 10;
        for (char c : extension) {
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
                plain = false;
        }
        if (!plain)
            extension.clear();
    }
    fs::path target = archive;
    target.replace_extension(extension.empty() ? "" : "." + extension);
    if (target == archive)
        target += ".txt";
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
    zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    if (data != nullptr) {
        const zip_int64_t index = zip_file_add(zip, entryName.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            zip_source_free(data);
        else
            ok = zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) == 0;
    }
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip);
        zip_source_free(buffer);
        throw Error("Nie można utworzyć archiwum zip");
    }
    std::string out;
    zip_stat_t st;
    zip_stat_init(&st);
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
    fs::path archive = file;
    if (append)
        archive += ext;
    else
        archive.replace_extension(ext);
    if (archive == file)
        throw Error("Nie można spakować pliku " + fileName + " do niego samego");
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
    if (!fs::is_regular_file(fileName, error))
        return {};
    const std::string bytes = ReadFileBytes(fileName);
    Archive archive(bytes);
    if (!archive.IsOpen())
        return DecodeTextBytes(bytes, asUtf8);
    if (archive.EntryCount() != 1)
        throw Error(kNotOneFile);
    const std::string content = archive.ReadEntry(0, limits);
    if (!deleteExtracted)
        WriteReplacing(ExtractedName(fileName, archive.EntryName(0)), content);
    return DecodeTextBytes(content, asUtf8);
}

void UnpackToFile(const std::string& zipFileName, const std::string& targetFileName, const ZipLimits& limits)
{
    const std::string bytes = ReadFileBytes(zipFileName);
    Archive archive(bytes);
    if (!archive.IsOpen())
        throw Error("Plik " + zipFileName + " nie jest archiwum zip");
    if (archive.EntryCount() < 1)
        throw Error(kNotOneFile);
    WriteReplacing(targetFileName, archive.ReadEntry(0, limits));
}

} // namespace qel
