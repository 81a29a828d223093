#include "QelEncoding.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace qel;

namespace fs = std::filesystem;

namespace {

std::string AllBytes()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    return all;
}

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

class EncodingFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qel_encoding_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

} // namespace

TEST(Base64, EncodesWithPaddingAndWithoutLineBreaks)
{
    struct Case { std::string text, base64; };
    const Case cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"Zażółć gęślą jaźń", "WmHFvMOzxYLEhyBnxJnFm2zEhSBqYcW6xYQ="},
        {std::string("\0\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64Utf8(c.text), c.base64) << c.text;
        EXPECT_EQ(DecodeBase64Utf8(c.base64), c.text) << c.base64;
    }
    const std::string longText(1000, 'x');
    const std::string encoded = EncodeBase64Utf8(longText);
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(DecodeBase64Utf8(encoded), longText);
    EXPECT_EQ(DecodeBase64(EncodeBase64(AllBytes())), AllBytes());
}

TEST(Base64, DecoderAcceptsMimeLineBreaksAndMissingPadding)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Pchnąć w tę łódź jeża. ";
    const std::string plain = EncodeBase64Utf8(text);
    std::string mime;
    for (std::size_t i = 0; i < plain.size(); i += 76)
        mime += plain.substr(i, 76) + "\r\n";
    EXPECT_EQ(DecodeBase64Utf8(mime), text);

    struct Case { const char* base64; const char* text; };
    const Case cases[] = {
        {"Zg", "f"}, {"Zm8", "fo"}, {" Zm9v\n", "foo"}, {"Zm9v\tYmFy", "foobar"}, {"Z\r\ng=\r\n=", "f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeBase64Utf8(c.base64), c.text) << c.base64;
}

TEST(Base64, BrokenInputRaises)
{
    const char* cases[] = {"Zm9v!", "Z", "Zm9vY", "Zg=", "Zg===", "Zg==Zg==", "Zm-v", "ąę"};
    for (const char* c : cases)
        EXPECT_THROW(DecodeBase64Utf8(c), Error) << c;
}

TEST(Digests, Md5InBase64AndSha1InHex)
{
    struct Case { std::string text, md5Base64, sha1Hex; };
    const Case cases[] = {
        {"", "1B2M2Y8AsgTpgAmY7PhCfg==", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "kAFQmDzST7DWlj99KOF/cg==", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"Zażółć", "8WB82avCk9Exr3SPQdyVVg==", "ea3b304f031587dcf73b2154e7c9b0d2e096de46"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Md5Base64(c.text), c.md5Base64) << c.text;
        EXPECT_EQ(Sha1Hex(c.text), c.sha1Hex) << c.text;
    }
}

TEST_F(EncodingFiles, AnsiTextIsWrittenWholeAndReplacesTheFile)
{
    const std::string file = File("tekst.txt");
    SaveAnsiTextToFile("bardzo długi tekst pierwszego zapisu", file);
    SaveAnsiTextToFile("Żółw", file);
    EXPECT_EQ(Raw(file), "Żółw");  // UTF-8, no byte-order mark, nothing left over
    EXPECT_EQ(LoadAnsiTextFromFile(file), "Żółw");
    SaveAnsiTextToFile("", file);
    EXPECT_EQ(LoadAnsiTextFromFile(file), "");
}

TEST_F(EncodingFiles, APrivateFileIsOnlyItsOwnersWhateverItWasBefore)
{
    const std::string fresh = File("zrzut.xml");
    const std::string open = File("otwarty.xml");
    PutRaw(open, "stary");
    fs::permissions(open, fs::perms(0644));
    WritePrivateFileBytes(fresh, "<a/>");
    WritePrivateFileBytes(open, "<b/>");
    EXPECT_EQ(Raw(fresh), "<a/>");
    EXPECT_EQ(Raw(open), "<b/>");
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::all, fs::perms(0600));
    // The plain write keeps what the file had.
    fs::permissions(open, fs::perms(0644));
    WriteFileBytes(open, "<c/>");
    EXPECT_EQ(fs::status(open).permissions() & fs::perms::all, fs::perms(0644));
    EXPECT_THROW(WritePrivateFileBytes(File("brak/zrzut.xml"), "x"), Error);
}

TEST_F(EncodingFiles, WriteAndReadFailuresRaise)
{
    EXPECT_THROW(SaveAnsiTextToFile("x", File("brak/folderu/plik.txt")), Error);
    EXPECT_THROW(SaveTextToFile("x", File("brak/plik.txt"), true), Error);
    EXPECT_THROW(LoadAnsiTextFromFile(File("nie-ma.txt")), Error);
    EXPECT_THROW(LoadTextFromFile(File("nie-ma.txt"), true), Error);
    EXPECT_THROW(FileToBase64(File("nie-ma.bin")), Error);
}

TEST_F(EncodingFiles, AWriteReplacesALinkPlantedAtTheNameAndNeverItsTarget)
{
    const std::string victim = File("ofiara.txt");
    PutRaw(victim, "nie do ruszenia");
    fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
    struct Writer { const char* name; void (*write)(const std::string& file); };
    const Writer writers[] = {
        {"WriteFileBytes", [](const std::string& f) { WriteFileBytes(f, "nowe"); }},
        {"SaveAnsiTextToFile", [](const std::string& f) { SaveAnsiTextToFile("nowe", f); }},
        {"SaveTextToFile", [](const std::string& f) { SaveTextToFile("nowe", f, false); }},
        {"Base64ToFile", [](const std::string& f) { Base64ToFile(f, EncodeBase64("nowe")); }},
        {"WritePrivateFileBytes", [](const std::string& f) { WritePrivateFileBytes(f, "nowe"); }},
    };
    for (const Writer& w : writers) {
        const std::string link = File("cel.txt");
        fs::remove(link);
        fs::create_symlink(victim, link);
        w.write(link);
        EXPECT_EQ(Raw(victim), "nie do ruszenia") << w.name;
        EXPECT_FALSE(fs::is_symlink(link)) << w.name;
        EXPECT_EQ(Raw(link), "nowe") << w.name;
        // A dangling link is replaced too, not used to create its target.
        fs::remove(link);
        fs::create_symlink(File("nowy-cel.txt"), link);
        w.write(link);
        EXPECT_FALSE(fs::exists(File("nowy-cel.txt"))) << w.name;
        EXPECT_EQ(Raw(link), "nowe") << w.name;
    }
    // A replaced file keeps its permissions; no temporary file stays behind.
    fs::permissions(File("cel.txt"), fs::perms::owner_read | fs::perms::owner_write);
    WriteFileBytes(File("cel.txt"), "jeszcze raz");
    EXPECT_EQ(fs::status(File("cel.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 2u);
    // A name near the length limit still gets its temporary file beside it.
    const std::string longName = File(std::string(250, 'n').c_str());
    WriteFileBytes(longName, "długa nazwa");
    EXPECT_EQ(Raw(longName), "długa nazwa");
    fs::remove(longName);
    // A folder at the name is not replaced.
    fs::create_directory(File("folder"));
    EXPECT_THROW(WriteFileBytes(File("folder"), "x"), Error);
    EXPECT_TRUE(fs::is_directory(File("folder")));
}

TEST_F(EncodingFiles, OnlyRegularFilesAreReadAndOnlyUpToTheLimit)
{
    const std::string fifo = File("kolejka");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        ReadFileBytes(fifo);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Plik " + fifo + " nie jest zwykłym plikiem");
    }
    PutRaw(File("duzy.txt"), std::string(100, 'x'));
    EXPECT_EQ(ReadFileBytes(File("duzy.txt"), 100).size(), 100u);
    try {
        ReadFileBytes(File("duzy.txt"), 99);
        ADD_FAILURE() << "the limit was not kept";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Plik " + File("duzy.txt") + " jest za duży (100 bajtów)");
    }
}

TEST_F(EncodingFiles, TextFilesInUtf8OrTheSystemCodePage)
{
    const std::string file = File("t.txt");
    SaveTextToFile("Łódź", file, true);
    EXPECT_EQ(Raw(file), "Łódź");
    EXPECT_EQ(LoadTextFromFile(file, true), "Łódź");

    SaveTextToFile("Łódź", file, false);
    EXPECT_EQ(Raw(file), "\xA3\xF3" "d\x9F");
    EXPECT_EQ(LoadTextFromFile(file, false), "Łódź");
}

TEST_F(EncodingFiles, AByteOrderMarkDecidesHowTextIsRead)
{
    struct Case { std::string bytes; bool utf8; std::string text; };
    const Case cases[] = {
        {"\xEF\xBB\xBF" "Łódź", false, "Łódź"},
        {"\xEF\xBB\xBF" "Łódź", true, "Łódź"},
        {"\xFF\xFE\x41\x01", false, "Ł"},
        {std::string("\xFF\xFE\x41\x01z\x00", 6), true, "Łz"},
        {std::string("\xFE\xFF\x01\x41\x00z", 6), false, "Łz"},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), false, "😀"},
        {std::string("\xFF\xFE\x00\xDEx", 5), false, "??"},     // lone low surrogate, odd byte
        {"\xA3\xF3" "d\x9F", false, "Łódź"},
        {"Łódź", true, "Łódź"},
        {"", true, ""},
    };
    const std::string file = File("bom.txt");
    for (const auto& c : cases) {
        PutRaw(file, c.bytes);
        EXPECT_EQ(LoadTextFromFile(file, c.utf8), c.text) << c.text;
        EXPECT_EQ(DecodeTextBytes(c.bytes, c.utf8), c.text) << c.text;
    }
}

TEST_F(EncodingFiles, FileBytesThroughBase64)
{
    const std::string source = File("zrodlo.bin");
    const std::string copy = File("kopia.bin");
    PutRaw(source, AllBytes());
    const std::string base64 = FileToBase64(source);
    EXPECT_EQ(base64, EncodeBase64(AllBytes()));
    Base64ToFile(copy, base64);
    EXPECT_EQ(Raw(copy), AllBytes());
    EXPECT_THROW(Base64ToFile(copy, "!!"), Error);
    EXPECT_EQ(Raw(copy), AllBytes());  // bad input never touches the file
}
