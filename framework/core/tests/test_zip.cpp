/*
 * Checks zip packing and unpacking, first on byte strings in memory and then on files in a
 * temporary directory made anew for each fixture test. Archives come either from the packing
 * functions or from ZipOf, which allows entry names and counts the packers would not give, and
 * libzip reads the names back independently. The file tests also compare the full directory
 * listing, so a stray or temporary file fails them. For that reason they delete what they made
 * before the next case or list it as expected.
 */
#include "QelErrors.h"
#include "QelZip.h"
#include "support/PeakMemory.h"
#include "support/ZipArchives.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace qel;

namespace fs = std::filesystem;

namespace {

// The smallest valid archive: a bare end-of-central-directory record of 22 bytes, a 4-byte
// signature and 18 zeros that state no entries and no comment.
const std::string kEmptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');

using qel::test::ZipOf;

// Gives an empty list both for bytes that are no archive and for an archive without entries.
std::vector<std::string> EntryNames(const std::string& zipBytes)
{
    std::vector<std::string> names;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from zipBytes, which must
    // therefore outlive the open archive.
    zip_source_t* source = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (zip == nullptr) {
        // A successful open takes over the source. After a failed one it still belongs to the
        // caller and must be freed here.
        zip_source_free(source);
        return names;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names.emplace_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
    // Closes without writing anything back and releases the source too. The names were copied into
    // strings before this.
    zip_discard(zip);
    return names;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string Raw(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PutRaw(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The fixed seed makes this repeatable: two calls with the same size return equal bytes, which
// lets a test compare against a second call. Bits from 16 up are used because the low bits of such
// a generator repeat quickly. The index picks single bytes out of UTF-8 letters, so the result is
// binary data and not valid text.
std::string Sample(std::size_t size)
{
    std::string s;
    s.reserve(size);
    unsigned v = 12345;
    while (s.size() < size) {
        v = v * 1103515245u + 12345u;
        s += static_cast<char>("Pchnąć w tę łódź jeża 0123456789"[(v >> 16) % 32]);
    }
    return s;
}

class ZipFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and pattern
        // holds the real directory name only after the call.
        std::string pattern = (fs::temp_directory_path() / "qel_zip_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Since this folder is made for every test, "sub" appears in each expected listing.
        fs::create_directory(dir_ / "sub");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    // Walks subfolders as well and returns paths relative to the test directory. The set removes
    // any dependence on the order in which the file system lists them.
    std::set<std::string> Listing() const
    {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            names.insert(fs::relative(e.path(), dir_).string());
        return names;
    }

    fs::path dir_;
};

} // namespace

TEST(Zip, BytesRoundTripThroughAOneEntryArchive)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Covers no bytes at all, a single byte, UTF-8 text, every byte value including NUL, and 1 MiB
    // of data that hardly repeats.
    const std::string cases[] = {"", "a", "Zażółć gęślą jaźń", all, Sample(1 << 20)};
    for (const auto& bytes : cases) {
        const std::string zip = PackBytes("plik.bin", bytes);
        EXPECT_TRUE(IsZipArchive(zip));
        EXPECT_EQ(EntryNames(zip), std::vector<std::string>{"plik.bin"});
        const auto unpacked = UnpackSingleEntry(zip);
        ASSERT_TRUE(unpacked.has_value()) << bytes.size();
        EXPECT_EQ(*unpacked, bytes);
    }
    // Text that repeats is really deflated.
    EXPECT_LT(PackBytes("a.txt", std::string(10000, 'a')).size(), 500u);
}

TEST(Zip, OnlyAnArchiveWithExactlyOneEntryIsUnpacked)
{
    struct Case { const char* what; std::string bytes; };
    // All of these give an empty optional, not an exception. The last keeps 30 bytes, just the
    // fixed part of the local header, so the directory at the end is gone. The archive without
    // entries still counts as a zip below.
    const Case cases[] = {
        {"no bytes", ""},
        {"plain text", "to nie jest archiwum"},
        {"no entries", kEmptyZip},
        {"two entries", ZipOf({{"a.txt", "A"}, {"b.txt", "B"}})},
        {"cut short", PackBytes("a.txt", "abc").substr(0, 30)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(UnpackSingleEntry(c.bytes).has_value()) << c.what;
    EXPECT_TRUE(IsZipArchive(kEmptyZip));
    EXPECT_FALSE(IsZipArchive("PK"));
}

TEST(Zip, OversizedOrOvercompressedEntriesAreRefused)
{
    ZipLimits small;
    small.maxEntrySize = 1000;
    // The limit is inclusive: 1000 bytes pass and 1001 are refused.
    EXPECT_EQ(UnpackSingleEntry(PackBytes("a", Sample(1000)), small), Sample(1000));
    EXPECT_THROW(UnpackSingleEntry(PackBytes("a", Sample(1001)), small), Error);

    ZipLimits strictRatio;
    strictRatio.maxCompressionRatio = 10;
    // The zeros shrink far beyond 10:1 and are refused, while the same amount of varied data stays
    // under the ratio. The content decides here, not the size.
    EXPECT_THROW(UnpackSingleEntry(PackBytes("a", std::string(100000, '\0')), strictRatio), Error);
    EXPECT_NO_THROW(UnpackSingleEntry(PackBytes("a", Sample(100000)), strictRatio));

    // A run of zeros packs beyond 1000:1; the default limits refuse it.
    EXPECT_THROW(UnpackSingleEntry(PackBytes("bomb", std::string(20 << 20, '\0'))), Error);
}

TEST(Zip, DamagedArchivesRaiseInsteadOfGivingWrongBytes)
{
    const std::string text = Sample(5000);
    const std::string zip = PackBytes("dane.txt", text);
    // Local header (30 bytes + name) comes first; the deflated data follows.
    const std::size_t payload = 30 + std::string("dane.txt").size() + 20;
    for (std::size_t at : {payload, payload + 100, payload + 1000}) {
        std::string damaged = zip;
        // XOR with a nonzero value is sure to change the byte. A damaged stream may still inflate
        // to something, and then the CRC stored in the archive is what gives it away.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        EXPECT_THROW(UnpackSingleEntry(damaged), Error) << at;
    }
}

TEST_F(ZipFiles, PackFileNamesTheArchiveAndReplacesAnOldOne)
{
    struct Case { const char* extension; bool append; const char* archive; };
    // The extension works with or without its dot. The flag decides whether it replaces the old
    // one or follows it: raport.zip or raport.xml.zip.
    const Case cases[] = {
        {".zip", false, "raport.zip"}, {"zip", false, "raport.zip"},
        {".zip", true, "raport.xml.zip"}, {"gz2", true, "raport.xml.gz2"},
    };
    const std::string source = File("raport.xml");
    const std::string text = "<raport>Łódź</raport>";
    PutRaw(source, text);
    for (const auto& c : cases) {
        // Junk under the archive's name shows that an existing file is replaced, not opened and
        // added to.
        PutRaw(File(c.archive), "stare śmieci, nie zip");
        const std::string archive = PackFile(source, c.extension, c.append);
        EXPECT_EQ(archive, File(c.archive));
        const std::string bytes = Raw(archive);
        EXPECT_EQ(EntryNames(bytes), std::vector<std::string>{"raport.xml"});
        EXPECT_EQ(UnpackSingleEntry(bytes), text);
        fs::remove(archive);
    }
    EXPECT_THROW(PackFile(File("nie-ma.xml"), ".zip", false), Error);
    EXPECT_THROW(PackFile(File("raport.zip"), ".zip", false), Error);
    // Neither refused call may leave a file behind, so just the source and the folder remain.
    EXPECT_EQ(Listing(), (std::set<std::string>{"raport.xml", "sub"}));
}

TEST_F(ZipFiles, ReadPackedTextFileReadsPlainAndPackedFiles)
{
    // The second argument removes the extracted file after reading, and the third says the text is
    // UTF-8 instead of Windows-1250. A file that does not exist reads as empty text and raises
    // nothing.
    EXPECT_EQ(ReadPackedTextFile(File("nie-ma.txt"), true, true), "");

    // These four bytes are "Łódź" in Windows-1250, returned as UTF-8. The literal is split because
    // "d" would otherwise extend the hex escape.
    PutRaw(File("plain.txt"), "\xA3\xF3" "d\x9F");
    EXPECT_EQ(ReadPackedTextFile(File("plain.txt"), true, false), "Łódź");
    PutRaw(File("plain8.txt"), "Łódź");
    EXPECT_EQ(ReadPackedTextFile(File("plain8.txt"), true, true), "Łódź");

    PutRaw(File("one.zip"), ZipOf({{"dane.xml", "<a>Żółw</a>"}}));
    EXPECT_EQ(ReadPackedTextFile(File("one.zip"), true, true), "<a>Żółw</a>");
    // The plain files are still here, so the removal flag touches what was extracted and not the
    // file being read.
    EXPECT_EQ(Listing(), (std::set<std::string>{"plain.txt", "plain8.txt", "one.zip", "sub"}));

    // Kept when asked, under a name made from the archive's.
    EXPECT_EQ(ReadPackedTextFile(File("one.zip"), false, true), "<a>Żółw</a>");
    EXPECT_EQ(Raw(File("one.xml")), "<a>Żółw</a>");

    PutRaw(File("cp.zip"), ZipOf({{"cp.txt", "\xA3\xF3" "d\x9F"}}));
    EXPECT_EQ(ReadPackedTextFile(File("cp.zip"), true, false), "Łódź");
}

TEST_F(ZipFiles, ArchivesWithoutExactlyOneFileAreRefused)
{
    const std::pair<const char*, std::string> cases[] = {
        {"zero.zip", kEmptyZip},
        {"two.zip", ZipOf({{"a.txt", "A"}, {"b.txt", "B"}})},
    };
    for (const auto& [name, bytes] : cases) {
        PutRaw(File(name), bytes);
        // The exact message matters here, hence the explicit try. Without ADD_FAILURE a call that
        // raised nothing would pass unnoticed.
        try {
            ReadPackedTextFile(File(name), true, true);
            ADD_FAILURE() << name << " was read";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak lub więcej niż 1 plików w archiwum") << name;
        }
    }
}

TEST_F(ZipFiles, EntryPathsNeverChooseWhereFilesLand)
{
    // The output path comes from the archive's own path: sub/evil1.zip gives sub/evil1.txt
    // whatever the entry is called. The archives lie in sub, so an obeyed "../x.txt" would land in
    // the test directory and show up in the listing.
    const std::pair<const char*, const char*> cases[] = {
        {"../x.txt", "sub/evil1.txt"},
        {"../../x.txt", "sub/evil2.txt"},
        {"/tmp/x.txt", "sub/evil3.txt"},
        {"..\\x.txt", "sub/evil4.txt"},
        {"a/../../x", "sub/evil5.txt"},
        // Nor the kind of file: the extension comes from the content.
        {"..\\..\\x.bat", "sub/evil6.txt"},
        {"x.exe", "sub/evil7.txt"},
        {"raport.xml", "sub/evil8.txt"},
    };
    for (const auto& [entry, expected] : cases) {
        const fs::path archive = fs::path(expected).replace_extension(".zip");
        PutRaw(dir_ / archive, ZipOf({{entry, "zawartość"}}));
        EXPECT_EQ(ReadPackedTextFile(File(archive.string()), false, true), "zawartość") << entry;
        EXPECT_EQ(Raw(dir_ / expected), "zawartość") << entry;
        fs::remove(dir_ / archive);
        fs::remove(dir_ / expected);
    }
    EXPECT_EQ(Listing(), (std::set<std::string>{"sub"}));
    // Compares the content too, because an unrelated file of that name may already exist on the
    // machine.
    EXPECT_FALSE(fs::exists("/tmp/x.txt") && Raw("/tmp/x.txt") == "zawartość");

    PutRaw(File("sub/u.zip"), ZipOf({{"../x.txt", "dane"}}));
    UnpackToFile(File("sub/u.zip"), File("sub/cel.txt"));
    EXPECT_EQ(Raw(File("sub/cel.txt")), "dane");
    EXPECT_EQ(Listing(), (std::set<std::string>{"sub", "sub/u.zip", "sub/cel.txt"}));
}

TEST_F(ZipFiles, AFileIsSizedBeforeItIsReadWhole)
{
    // A large file that is no zip: refused by its size, nothing read.
    const std::string big = File("duzy.txt");
    PutRaw(big, "to nie jest archiwum");
    // 300 MiB is the 314572800 bytes quoted in the expected message.
    fs::resize_file(big, 300ull * 1024 * 1024);   // sparse: no disk taken
    std::string message;
    // Loading the file whole would raise the peak by about 300 MiB, so a bound of 8 MiB proves the
    // refusal came first.
    const std::size_t refused = qeltest::PeakGrowth([&] {
        try {
            ReadPackedTextFile(big, true, true);
        } catch (const Error& e) {
            message = e.what();
        }
    });
    EXPECT_EQ(message, "Plik " + big + " jest za duży (314572800 bajtów)");
    EXPECT_LT(refused, 8u * 1024 * 1024);
    fs::remove(big);

    // Within the limit a plain text costs the file and its text, no more.
    const std::size_t size = 32u * 1024 * 1024;
    PutRaw(big, std::string(size, 'a'));
    std::size_t length = 0;
    const std::size_t read = qeltest::PeakGrowth([&] { length = ReadPackedTextFile(big, true, true).size(); });
    EXPECT_EQ(length, size);
    // For 32 MiB of text the bound is 96 MiB, which leaves room for the file, the returned text
    // and about one more copy.
    EXPECT_LE(read, 3 * size);

    // A packed file: only its directory is read before the entry is sized.
    std::string varied(size, ' ');
    std::uint32_t seed = 12345;
    // Letters must vary here, since one repeated letter would compress so well that the default
    // ratio limit could refuse the archive.
    for (char& ch : varied) {
        seed = seed * 1103515245u + 12345u;
        ch = static_cast<char>('a' + (seed >> 16) % 26);
    }
    PutRaw(File("jeden.zip"), ZipOf({{"a.txt", varied}}));
    varied = std::string();
    const std::size_t unpacked = qeltest::PeakGrowth([&] { length = ReadPackedTextFile(File("jeden.zip"), true, true).size(); });
    EXPECT_EQ(length, size);
    EXPECT_LE(unpacked, 3 * size);

    // Something that is no regular file is never opened for reading.
    ASSERT_EQ(::mkfifo(File("kolejka.zip").c_str(), 0600), 0);
    EXPECT_THROW(ReadPackedTextFile(File("kolejka.zip"), true, true), Error);
    EXPECT_THROW(UnpackToFile(File("kolejka.zip"), File("cel.txt")), Error);
}

TEST_F(ZipFiles, AnExtractedFileIsNamedByItsKindOfContent)
{
    struct Case { const char* entry; std::string content; const char* expected; };
    // The entry's own extension is ignored. A byte order mark and white space before "<" still
    // count as XML, "%PDF" gives pdf, and everything else, empty content included, becomes txt.
    const Case cases[] = {
        {"dane.bat", "<?xml version=\"1.0\"?><a/>", "k.xml"},
        {"dane", "\xEF\xBB\xBF\r\n  <a/>", "k.xml"},
        {"dane.xml", "%PDF-1.4 ...", "k.pdf"},
        {"dane.pdf", "zwykły tekst", "k.txt"},
        {"dane.sh", "", "k.txt"},
    };
    for (const Case& c : cases) {
        PutRaw(File("k.zip"), ZipOf({{c.entry, c.content}}));
        ReadPackedTextFile(File("k.zip"), false, true);
        EXPECT_EQ(Listing(), (std::set<std::string>{"k.zip", c.expected, "sub"})) << c.entry;
        // The file on disk keeps the entry's exact bytes, byte order mark included.
        EXPECT_EQ(Raw(File(c.expected)), c.content) << c.entry;
        fs::remove(File(c.expected));
    }
}

TEST_F(ZipFiles, UnpackToFileCopiesTheFirstEntry)
{
    // Two entries are fine here and the first is taken, whereas ReadPackedTextFile refuses such an
    // archive.
    PutRaw(File("two.zip"), ZipOf({{"a.txt", "pierwszy"}, {"b.txt", "drugi"}}));
    // The old content is longer than the new, so a copy that failed to truncate the target would
    // leave a tail behind.
    PutRaw(File("cel.txt"), "stara zawartość, dłuższa niż nowa");
    UnpackToFile(File("two.zip"), File("cel.txt"));
    EXPECT_EQ(Raw(File("cel.txt")), "pierwszy");

    PutRaw(File("zero.zip"), kEmptyZip);
    PutRaw(File("nozip.txt"), "tekst");
    EXPECT_THROW(UnpackToFile(File("zero.zip"), File("cel.txt")), Error);
    EXPECT_THROW(UnpackToFile(File("nozip.txt"), File("cel.txt")), Error);
    EXPECT_THROW(UnpackToFile(File("nie-ma.zip"), File("cel.txt")), Error);
    // A target folder that does not exist is an error and is not created.
    EXPECT_THROW(UnpackToFile(File("two.zip"), File("brak/cel.txt")), Error);

    // A refused entry leaves neither the target nor a temporary file behind.
    ZipLimits small;
    // The entry "pierwszy" has 8 bytes, twice this limit.
    small.maxEntrySize = 4;
    EXPECT_THROW(UnpackToFile(File("two.zip"), File("nowy.txt"), small), Error);
    // Three of the refused calls above aimed at this file, and it still holds the result of the
    // first successful copy.
    EXPECT_EQ(Raw(File("cel.txt")), "pierwszy");
    EXPECT_EQ(Listing(), (std::set<std::string>{"two.zip", "cel.txt", "zero.zip", "nozip.txt", "sub"}));
}
