#pragma once
// Text helpers shared by every program of the suite.
//
// All text is UTF-8 in std::string. Lengths, positions, padding and the
// "first character" of the helpers below count characters (code points),
// not bytes. Case folding knows ASCII and the 18 Polish letters
// (Ą Ć Ę Ł Ń Ó Ś Ź Ż ą ć ę ł ń ó ś ź ż); other letters are left as they are.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// ---- basics ---------------------------------------------------------------

// Characters up to and including the blank (control characters) are trimmed.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// The first n characters (code points) of a UTF-8 text, as a column of n
// characters holds it.
std::string Utf8Left(std::string_view text, std::size_t n);

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
// Case-insensitive equality (ASCII and Polish letters).
bool SameText(std::string_view a, std::string_view b);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);
// The first `count` characters of a UTF-8 text (all of it when shorter);
// column widths of the database are counted in characters.
std::string LeftChars(std::string_view text, std::size_t count);

// Every part between separators, empty parts included; an empty text gives no
// parts, an empty separator gives the whole text as one part.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);

std::string IntToStr(std::int64_t value);
// Decimal integer with optional sign and surrounding blanks; the default
// for anything else, including values out of range.
std::int64_t StrToIntDef(std::string_view text, std::int64_t def);

// ---- tokens and joining ---------------------------------------------------

// The part before the first separator; it and the separator are removed from
// text. Without a separator the whole text is returned and text is emptied.
// No trimming.
std::string CutToken(std::string& text, std::string_view separator);

// The part before the first such character (whole text when absent); text
// keeps the rest after the character, so a loop over it always ends.
std::string TextBeforeChar(std::string& text, char ch);

// The part after the first occurrence of marker, or text itself when absent.
std::string TextAfter(std::string_view text, std::string_view marker);

// Appends item, with separator in between only when both the trimmed text and
// the trimmed item are non-empty; a blank item is still appended.
// maxLength > 0: when the result would be longer than maxLength characters it
// is cut to maxLength characters, the last four being " ...". No caller of the
// programs passes a positive maximum today; 0 means no limit.
void AppendWithSeparator(std::string& text, std::string_view separator, std::string_view item,
                         int maxLength = 0);

// Trimmed non-blank lines joined with AppendWithSeparator, the result trimmed.
std::string JoinStrings(const std::vector<std::string>& lines, std::string_view separator);
// The same for the lines of a multi-line text (CR LF, LF or CR line ends).
std::string JoinTextLines(std::string_view text, std::string_view separator);

// True when every blank-separated word of words occurs in text (case-sensitive:
// callers upper-case both when they want otherwise).
bool ContainsAllWords(std::string_view words, std::string_view text);

// True when an item of list occurs as an item of other; false when either is
// empty. Empty items never match.
bool ListsIntersect(std::string_view list, std::string_view other, std::string_view separator);

// ---- padding and repetition (counts are characters) ------------------------

// Padded on the left to length characters, or its last length characters.
std::string PadLeftTo(std::string_view text, int length, char pad = ' ');
// Padded on the right to length characters, or its first length characters.
std::string PadRightTo(std::string_view text, int length, char pad = ' ');
std::string RepeatText(std::string_view text, int count);

// ---- replacing -------------------------------------------------------------

// The first occurrence of oldText replaced; unchanged when absent or when
// oldText is empty. exactCase true compares exactly, false ignores case.
std::string ReplaceFirst(std::string_view text, std::string_view oldText, std::string_view newText,
                         bool exactCase = true);
// The same for single-byte text: case folding of ASCII letters only.
std::string ReplaceFirstAnsi(std::string_view text, std::string_view oldText,
                             std::string_view newText, bool exactCase = true);
// Every occurrence replaced in one left-to-right pass (a new text containing
// the old one is not scanned again); an empty oldText leaves text unchanged.
std::string ReplaceAllText(std::string_view text, std::string_view oldText, std::string_view newText);
// Every occurrence of one character (given as text, possibly multi-byte).
std::string ReplaceEveryChar(std::string_view text, std::string_view oldChar, std::string_view newText);
// Every occurrence removed, scanning left to right without overlap.
std::string RemoveAllText(std::string_view text, std::string_view part);

// ---- small transformations ---------------------------------------------------

std::string CapitalizeFirst(std::string_view text);
// The caption without its first "&".
std::string StripAccelerator(std::string_view caption);
// The text without "<![CDATA[" and "]]>".
std::string StripCData(std::string_view text);

// True when every character is a digit 0-9 (or a blank when allowed); empty gives true.
bool IsDigitsOnly(std::string_view text, bool blanksAllowed = false);
bool IsDigitChar(char ch);
bool IsLatinLetter(char ch);

// Characters from successive two-digit hexadecimal pairs. Values below 128
// are ASCII; the Polish letters arrive in Windows-1250 and become the letters;
// any other value is read as its Latin-1 character. A pair that is not
// hexadecimal and an odd last digit are dropped.
std::string HexToText(std::string_view hex);

// %XX sequences decoded and "+" read as a blank; a malformed "%" stays.
std::string UrlDecodePlus(std::string_view text);

// A new random GUID as "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (upper case).
std::string NewGuidNoBraces();

// "-", "/" and "\" become "_", Polish letters become Latin, in dash mode "_"
// and blanks become "-", then only ASCII letters, digits, "_" and "-" remain.
std::string SafeIdentifier(std::string_view text, bool dashMode = false);

// The trimmed value equals one of the ";"-separated items of the list (whole
// items, case-insensitive); an empty value never matches.
bool IsListItem(std::string_view value, std::string_view list);

} // namespace qel
