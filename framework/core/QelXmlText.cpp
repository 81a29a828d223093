/*
 * Cleans, escapes and decodes text for XML, and reads or edits elements in XML held as a string.
 * The tag and attribute functions work by plain string search without parsing, so they take the
 * first textual match and return values still escaped. The variants with a prefix try the prefixed
 * name first and fall back to the bare one. The node lookups at the end work instead on a tree
 * already parsed by libxml2, following a dotted path of child names.
 */
#include "QelXmlText.h"

#include "QelCodePages.h"
#include "QelUtf8.h"

#include <libxml/tree.h>

#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

namespace qel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Lets callers name a tag as "Tag" or "<Tag"; a single leading angle bracket is dropped.
std::string WithoutAngle(const std::string& tag)
{
    return !tag.empty() && tag.front() == '<' ? tag.substr(1) : tag;
}

// The "<" of the first start tag "<tag" followed by a blank (so carrying
// attributes), or with `orEnd` also by ">" or "/".
std::size_t FindStartTag(const std::string& xml, const std::string& tag, bool orEnd, std::size_t from = 0)
{
    const std::string open = "<" + tag;
    // The character after the name decides, so that searching for "Ab" steps over "<Abc x" and
    // goes on to a later "<Ab x".
    for (std::size_t pos = xml.find(open, from); pos != std::string::npos; pos = xml.find(open, pos + 1)) {
        const std::size_t after = pos + open.size();
        if (after >= xml.size())
            return std::string::npos;
        const char c = xml[after];
        if (IsBlank(c) || (orEnd && (c == '>' || c == '/')))
            return pos;
    }
    return std::string::npos;
}

// The prefix the document writes before the tag ("<ns2:Tag" gives "ns2").
std::string DocumentPrefix(const std::string& xml, const std::string& tag)
{
    const std::string needle = ":" + tag;
    for (std::size_t k = xml.find(needle); k != std::string::npos; k = xml.find(needle, k + 1)) {
        const std::size_t after = k + needle.size();
        if (after >= xml.size())
            break;
        const char c = xml[after];
        if (!(IsBlank(c) || c == '>' || c == '/'))
            continue;
        // Walks back from the colon to the start of the prefix. In "<ns2:Tag>" the colon is at 4
        // and b stops at 1, giving "ns2". In an end tag the character before the prefix is "/", so
        // the hit is passed over.
        std::size_t b = k;
        while (b > 0 && !IsBlank(xml[b - 1]) && std::strchr("<>/:\"'=", xml[b - 1]) == nullptr)
            --b;
        if (b > 0 && b < k && xml[b - 1] == '<')
            return xml.substr(b, k - b);
    }
    return {};
}

// A step without a prefix matches the local name in any namespace; a step such as "ns2:Tag" also
// needs the prefix used in the document.
bool NameMatches(const xmlNode* node, const std::string& step)
{
    if (node->name == nullptr)
        return false;
    const std::string local = reinterpret_cast<const char*>(node->name);
    if (local == step)
        return true;
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        const std::string qualified = std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":" + local;
        return qualified == step;
    }
    return false;
}

// Goes down one level for each dot-separated step, starting with the children of node, not node
// itself. The first matching child is taken at each level with no return to its siblings: for
// "A.B" a second A is not tried when the first has no B. An empty path gives node back, and a null
// node or an unmatched step gives null.
xmlNode* WalkPath(xmlNode* node, const std::string& path)
{
    std::size_t from = 0;
    while (node != nullptr && from < path.size()) {
        std::size_t dot = path.find('.', from);
        if (dot == std::string::npos)
            dot = path.size();
        const std::string step = path.substr(from, dot - from);
        xmlNode* found = nullptr;
        for (xmlNode* child = node->children; child != nullptr; child = child->next) {
            if (child->type == XML_ELEMENT_NODE && NameMatches(child, step)) {
                found = child;
                break;
            }
        }
        node = found;
        from = dot + 1;
    }
    return node;
}

} // namespace

// Replaces markup characters with harmless signs or words instead of escaping them, so the change
// cannot be undone. The characters tested are all ASCII, so the bytes of multi-byte UTF-8 letters
// pass through unchanged.
std::string PlainXmlText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '"':
        case '\'': out += '`'; break;
        case '[': out += '('; break;
        case ']': out += ')'; break;
        case '&': out += " i "; break;
        case '<': out += " mniejsze "; break;
        case '>': out += " większe "; break;
        default: out += c;
        }
    }
    return out;
}

// Characters without a case below, blanks among them, are dropped. From the plain text "5%-a" the
// loop makes "5proc_a" and the final step "x5proc_a". Different texts can share one name: "a-b"
// and "a/b" both become "a_b".
std::string XmlElementName(const std::string& text)
{
    const std::string plain = PlainLatinLetters(text);
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        if (c == '-' || c == '/' || c == '\\' || c == '_')
            out += '_';
        else if (c == '%')
            out += "proc";
        else if (c == '#')
            out += "hash";
        else if (IsAsciiLetter(c) || IsAsciiDigit(c))
            out += c;
    }
    // An XML name may neither be empty nor start with a digit.
    if (out.empty() || !IsAsciiLetter(out.front()))
        out.insert(out.begin(), 'x');
    return out;
}

// Drops characters that XML does not allow, such as most control codes, but leaves "&" and "<" as
// they are, so escaping remains a separate step.
std::string XmlCharacterData(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::Decode(text, i, cp);
        // A byte that does not decode becomes the replacement character U+FFFD. Moving on by one
        // byte keeps the loop going and lets decoding resume at the next byte.
        if (len == 0) {
            utf8::Append(out, 0xFFFD);
            ++i;
            continue;
        }
        const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
        if (allowed)
            out.append(text, i, len);
        i += len;
    }
    return out;
}

// The apostrophe is left alone, so an attribute value escaped here must be written in double
// quotes. Applying it twice escapes twice: "&lt;" becomes "&amp;lt;".
std::string XmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Works in a single pass, so text it has produced is not decoded again: "&amp;lt;" gives "&lt;",
// not "<". References to a carriage return are removed.
std::string XmlUnescape(const std::string& text)
{
    struct Entity {
        const char* name;
        const char* value;
    };
    static const Entity kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
        {"&#xD;", ""}, {"&#xd;", ""}, {"&apos;", "'"},
    };
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        bool done = false;
        for (const auto& e : kEntities) {
            const std::size_t len = std::strlen(e.name);
            if (text.compare(i, len, e.name) == 0) {
                out += e.value;
                i += len;
                done = true;
                break;
            }
        }
        // An ampersand that starts none of the listed entities turns into a hyphen and the rest is
        // kept, so "&#65;" gives "-#65;".
        if (!done) {
            out += '-';
            ++i;
        }
    }
    return out;
}

// Unlike XmlUnescape, this decodes numeric references in general and leaves whatever it cannot
// decode exactly as written.
std::string XmlDecodeReferences(const std::string& text)
{
    static const std::pair<std::string_view, char> kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
    };
    // Keeps out zero, surrogates and other code points that XML forbids, even when the reference
    // itself is well formed.
    auto allowed = [](char32_t cp) {
        return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
               (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
    };
    std::string out;
    out.reserve(text.size());
    const std::string_view t(text);
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] != '&') {
            out += t[i++];
            continue;
        }
        bool done = false;
        for (const auto& [name, ch] : kNamed)
            if (t.substr(i, name.size()) == name) {
                out += ch;
                i += name.size();
                done = true;
                break;
            }
        if (!done && i + 2 < t.size() && t[i + 1] == '#') {
            std::size_t j = i + 2;
            const bool hex = t[j] == 'x';
            if (hex)
                ++j;
            char32_t cp = 0;
            const std::size_t from = j;
            // Eight digits at most keep cp within 32 bits, even in hexadecimal. A longer number
            // finds a digit where the semicolon is expected and stays as text. For "&#x41;" the
            // digits give 4 * 16 + 1 = 65, the letter A.
            while (j < t.size() && j - from < 8 && std::isxdigit(static_cast<unsigned char>(t[j])) &&
                   (hex || std::isdigit(static_cast<unsigned char>(t[j])))) {
                const char c = t[j];
                const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
                cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(digit);
                ++j;
            }
            if (j > from && j < t.size() && t[j] == ';' && allowed(cp)) {
                utf8::Append(out, cp);
                i = j + 1;
                done = true;
            }
        }
        // Copies just the ampersand; the characters after it follow as ordinary text.
        if (!done)
            out += t[i++];
    }
    return out;
}

// Breaks the line only where one tag directly follows another, so tags already separated by a line
// break get no second one.
std::string XmlBreakLines(const std::string& xml)
{
    std::string out;
    out.reserve(xml.size() + xml.size() / 16);
    for (std::size_t i = 0; i < xml.size(); ++i) {
        out += xml[i];
        if (xml[i] == '>' && i + 1 < xml.size() && xml[i + 1] == '<')
            out += "\r\n";
    }
    return out;
}

// A start tag without attributes is preferred, even if one with attributes stands earlier. The
// value runs to the first matching end tag after it. A missing element and an empty one both give
// an empty string.
std::string XmlTagValue(const std::string& xml, const std::string& tag)
{
    if (tag.empty())
        return {};
    const std::string plainOpen = "<" + tag + ">";
    std::size_t valueFrom;
    const std::size_t plain = xml.find(plainOpen);
    if (plain != std::string::npos) {
        valueFrom = plain + plainOpen.size();
    } else {
        const std::size_t withAttributes = FindStartTag(xml, tag, false);
        if (withAttributes == std::string::npos)
            return {};
        const std::size_t gt = xml.find('>', withAttributes);
        // A self-closing tag has no content, and searching on for an end tag could take the value
        // of a later element.
        if (gt == std::string::npos || xml[gt - 1] == '/')
            return {};
        valueFrom = gt + 1;
    }
    const std::size_t end = xml.find("</" + tag + ">", valueFrom);
    if (end == std::string::npos)
        return {};
    return xml.substr(valueFrom, end - valueFrom);
}

std::string XmlTagValueNS(const std::string& xml, const std::string& prefix, const std::string& tag)
{
    // A prefix of "?" means whichever one the document uses: with "<ns2:Tag>5</ns2:Tag>" it
    // becomes "ns2" and the value is "5".
    const std::string usedPrefix = prefix == "?" ? DocumentPrefix(xml, tag) : prefix;
    if (!usedPrefix.empty()) {
        std::string value = XmlTagValue(xml, usedPrefix + ":" + tag);
        if (!value.empty())
            return value;
    }
    return XmlTagValue(xml, tag);
}

std::string XmlAttrValue(const std::string& text, const std::string& tag, const std::string& attribute)
{
    const std::string name = WithoutAngle(tag);
    if (name.empty() || attribute.empty())
        return {};
    const std::size_t start = FindStartTag(text, name, true);
    if (start == std::string::npos)
        return {};
    // If the text is cut off inside the tag, the search runs to its end.
    std::size_t end = text.find('>', start);
    if (end == std::string::npos)
        end = text.size();
    // Only the attributes of this start tag; the name must stand alone.
    for (std::size_t k = text.find(attribute, start + 1 + name.size()); k != std::string::npos && k < end;
         k = text.find(attribute, k + 1)) {
        // Looking for id in <Tag myid="1" id="7">, the first hit lies inside myid and is skipped
        // because a letter precedes it; the second gives 7. A longer name such as idx fails at the
        // test for the equals sign.
        if (!IsBlank(text[k - 1]))
            continue;
        std::size_t p = k + attribute.size();
        while (p < end && IsBlank(text[p]))
            ++p;
        if (p >= end || text[p] != '=')
            continue;
        ++p;
        while (p < end && IsBlank(text[p]))
            ++p;
        if (p >= end || text[p] != '"')
            continue;
        const std::size_t close = text.find('"', p + 1);
        // A value whose closing quote does not come before the end of the tag counts as absent.
        if (close == std::string::npos || close > end)
            return {};
        return text.substr(p + 1, close - p - 1);
    }
    return {};
}

std::string XmlAttrValueNS(const std::string& text, const std::string& prefix, const std::string& element,
                           const std::string& attribute)
{
    if (!prefix.empty()) {
        // The angle bracket must go before the prefix is joined on, or "<Tag" would become
        // "ns2:<Tag". Here "?" has no special meaning, unlike in XmlTagValueNS.
        std::string value = XmlAttrValue(text, prefix + ":" + WithoutAngle(element), attribute);
        if (!value.empty())
            return value;
    }
    return XmlAttrValue(text, element, attribute);
}

// Only the first such end tag is used, and the inserted text goes in as given, without escaping.
// With no match the XML comes back unchanged.
std::string InsertAfterEndTag(const std::string& xml, const std::string& tag, const std::string& insert)
{
    const std::string close = "</" + tag + ">";
    const std::size_t pos = xml.find(close);
    if (tag.empty() || pos == std::string::npos)
        return xml;
    std::string out = xml;
    out.insert(pos + close.size(), insert);
    return out;
}

// Removes the first element whose start tag has no attributes, content included: taking b out of
// "<a><b>1</b></a>" leaves "<a></a>".
std::string RemoveXmlElement(const std::string& xml, const std::string& tag)
{
    if (tag.empty())
        return xml;
    const std::size_t start = xml.find("<" + tag + ">");
    if (start == std::string::npos)
        return xml;
    const std::string close = "</" + tag + ">";
    const std::size_t end = xml.find(close, start);
    // Without an end tag everything from the start tag onward is dropped.
    if (end == std::string::npos)
        return xml.substr(0, start);
    return xml.substr(0, start) + xml.substr(end + close.size());
}

// Gives the same result as XmlNodeByPath, as both share WalkPath. The node returned still belongs
// to its document and must not be freed on its own.
_xmlNode* XmlNodeByLocalPath(_xmlNode* node, const std::string& path) { return WalkPath(node, path); }

_xmlNode* XmlNodeByPath(_xmlNode* node, const std::string& path) { return WalkPath(node, path); }

} // namespace qel
