#pragma once
// Code pages and Polish letters. Inside the programs every text is UTF-8;
// the 8-bit pages live only at the boundary to old databases and files.
#include <string>

namespace qel {

// Page numbers as the programs store them.
inline constexpr int kCodePageNone = 0;
inline constexpr int kCodePageWindows1250 = 1;
inline constexpr int kCodePageDos852 = 2;
inline constexpr int kCodePageIso8859_2 = 3;
inline constexpr int kCodePageMazovia = 4;

// Re-codes the 18 Polish letters of an 8-bit text from one page to another;
// every other byte stays as it is. Unchanged when a page is 0 (or unknown)
// or both pages are equal.
std::string ConvertPolishLetters(const std::string& text, int fromPage, int toPage);

// Whole-text conversions between UTF-8 and one of the four pages. Page 0
// means the bytes are UTF-8 already (returned as they are). A character the
// page lacks, and every byte of invalid UTF-8, becomes "?".
std::string ToUtf8(const std::string& bytes, int page);
std::string FromUtf8(const std::string& text, int page);

// Per-thread coding setting: how the database of this thread stores text.
// Every thread starts with None; a worker that talks to the same database
// copies the UI thread's value (read CurrentTextCoding() before starting it
// and install it in the worker with a ScopedTextCoding).
enum class TextCoding { None, Dos852 };

TextCoding CurrentTextCoding();
void SetCurrentTextCoding(TextCoding coding);
// The setting that belongs to the database's coding column: "DOS" means
// DOS 852, anything else ("WIN", "ISO", empty) needs no re-coding.
TextCoding TextCodingFromName(const std::string& name);

// Sets the thread's coding for a scope and puts the previous one back.
class ScopedTextCoding {
public:
    explicit ScopedTextCoding(TextCoding coding);
    ~ScopedTextCoding();
    ScopedTextCoding(const ScopedTextCoding&) = delete;
    ScopedTextCoding& operator=(const ScopedTextCoding&) = delete;

private:
    TextCoding previous_;
};

// Boundary conversion for a database kept in DOS 852: when `always` is set
// or the thread's setting is DOS, toDOS turns UTF-8 text into DOS 852 bytes
// and !toDOS turns DOS 852 bytes into UTF-8; otherwise the text is returned
// unchanged.
std::string TranslateDOS852(const std::string& text, bool toDOS, bool always = false);

// Polish letters to plain Latin ones (UTF-8 in and out). With the flag only
// the Latin letters and digits are kept.
std::string FoldPolishLetters(const std::string& text, bool onlyLettersAndDigits);
// Polish letters to plain Latin ones, every other character kept.
std::string PlainLatinLetters(const std::string& text);

// Numeric character references of the 18 Polish letters ("&#261;") become the
// letters; any other numeric reference is dropped; the rest is unchanged.
std::string DecodePolishCharRefs(const std::string& text);

} // namespace qel
