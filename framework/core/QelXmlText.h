#pragma once
// XML text helpers that work on the text itself (no parser), for the small
// messages the programs build and read, plus two walkers over a parsed tree.
#include <libxml/xmlstring.h>

#include <string>

struct _xmlNode;

namespace qel {

// The text of a libxml2 string (a node's name, content or attribute value);
// empty for null.
inline std::string Text(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// Text safe inside XML values and names: quotes become "`", square brackets
// round ones, "&" " i ", "<" " mniejsze " and ">" " większe ".
std::string PlainXmlText(const std::string& text);

// An element name made of free text: Polish letters made plain, "-", "/" and
// "\" turned into "_", "%" into "proc", "#" into "hash", other characters
// outside letters, digits, "_" and "-" dropped; "x" is put in front when the
// name would not start with a letter.
std::string XmlElementName(const std::string& text);

// "&", "<", ">" and the double quote written as entities.
std::string XmlEscape(const std::string& text);

// Text an XML 1.0 document can hold: bytes that do not read as UTF-8 become
// U+FFFD (one for each such byte), and the characters XML cannot carry at
// all, not even as references (control characters other than tab, line feed
// and carriage return; U+FFFE and U+FFFF), are dropped.
std::string XmlCharacterData(const std::string& text);

// "&amp;", "&lt;", "&gt;", "&quot;" back to characters, "&#xD;" removed,
// "&apos;" to an apostrophe, every other "&" turned into "-". One pass from
// left to right: a character just decoded is never read again, so "&amp;lt;"
// gives "&lt;" and "&amp;" gives "&".
std::string XmlUnescape(const std::string& text);

// The references of a text that was escaped once more than XML needs: the
// five predefined entities ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;") and
// numeric character references ("&#322;", "&#x142;") of characters XML allows
// become those characters; any other "&" stays as it is. One pass, so
// "&amp;lt;" gives "&lt;".
std::string XmlDecodeReferences(const std::string& text);

// CR LF inserted wherever ">" is directly followed by "<".
std::string XmlBreakLines(const std::string& xml);

// The text between the first start tag of that name without attributes and
// the following end tag; when there is no such start tag, the first one with
// attributes is used (the text begins after its ">"). Empty when absent.
std::string XmlTagValue(const std::string& xml, const std::string& tag);

// XmlTagValue for prefix ":" tag, falling back to the plain tag. The prefix
// "?" stands for whatever prefix the document writes before the tag.
std::string XmlTagValueNS(const std::string& xml, const std::string& prefix, const std::string& tag);

// The double-quoted value of attribute="..." in the first start tag of that
// name; empty when absent.
std::string XmlAttrValue(const std::string& text, const std::string& tag, const std::string& attribute);
// XmlAttrValue for prefix ":" element, falling back to the plain element.
std::string XmlAttrValueNS(const std::string& text, const std::string& prefix, const std::string& element,
                           const std::string& attribute);

// The insert placed right after the first "</tag>"; unchanged when none.
std::string InsertAfterEndTag(const std::string& xml, const std::string& tag, const std::string& insert);

// The first element of that name (start tag without attributes up to its end
// tag) cut out; without an end tag everything from the start tag on goes.
// Unchanged when there is no such start tag.
std::string RemoveXmlElement(const std::string& xml, const std::string& tag);

// Walks a dotted path of child elements from the node, each step matching a
// child's qualified name ("prefix:name") or its local name. Null when a step
// is missing; the node itself for an empty path.
_xmlNode* XmlNodeByLocalPath(_xmlNode* node, const std::string& path);
_xmlNode* XmlNodeByPath(_xmlNode* node, const std::string& path);

} // namespace qel
