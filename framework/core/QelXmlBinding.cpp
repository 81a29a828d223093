/*
 * Wraps a libxml2 tree in typed C++ objects and guards the reading of XML text from outside.
 * TXMLDocument owns the tree and a map from element to object; an element gets its object on first
 * access, made by the factory its parent has registered, and later accesses return that same
 * object. An XmlBindingConvention decides how names and namespaces are matched in these lookups.
 * Collections cache their matching child elements and rebuild the list when the document's
 * generation has moved on. Removed elements are only unlinked, and they and the objects live until
 * the document is cleared, reloaded or destroyed.
 */
#include "QelXmlBinding.h"
#include "QelXmlText.h"

#include "QelEncoding.h"
#include "QelErrors.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string_view>
#include <vector>

namespace qel {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- conventions

XmlBindingConvention XmlBindingConvention::NfzServiceReports() {
    // Elements match with or without their prefix and in whatever namespace they stand, while an
    // attribute must carry exactly the prefix asked for.
    XmlBindingConvention c;
    c.childLookup = XmlNameMatch::QualifiedOrLocal;
    c.attributeLookup = XmlNameMatch::Qualified;
    c.registrationLookup = XmlNameMatch::QualifiedOrLocal;
    c.itemMembership = XmlNameMatch::QualifiedOrLocal;
    c.childrenInOwnNamespaceOnly = false;
    c.insertPastEndAppends = false;
    return c;
}

XmlBindingConvention XmlBindingConvention::NfzSettlementMessages() {
    XmlBindingConvention c;
    c.childLookup = XmlNameMatch::QualifiedOrLocal;
    c.attributeLookup = XmlNameMatch::QualifiedOrLocal;
    c.registrationLookup = XmlNameMatch::QualifiedOrLocal;
    c.itemMembership = XmlNameMatch::QualifiedOrLocal;
    // FindChild and FactoryFor then pass over elements outside the parent's namespace, except
    // those in the namespace of the requested name's own prefix.
    c.childrenInOwnNamespaceOnly = true;
    c.insertPastEndAppends = false;
    return c;
}

XmlBindingConvention XmlBindingConvention::NfzDeclarationMessages() {
    XmlBindingConvention c;
    // An exact name anywhere among the children beats an earlier child that matches by its local
    // name alone; FactoryFor applies the same preference to registrations.
    c.childLookup = XmlNameMatch::QualifiedThenLocal;
    c.attributeLookup = XmlNameMatch::Qualified;
    c.registrationLookup = XmlNameMatch::QualifiedThenLocal;
    c.itemMembership = XmlNameMatch::Local;
    c.childrenInOwnNamespaceOnly = true;
    c.insertPastEndAppends = false;
    return c;
}

XmlBindingConvention XmlBindingConvention::WaitingListMessages() {
    XmlBindingConvention c;
    c.childLookup = XmlNameMatch::QualifiedOrLocal;
    c.attributeLookup = XmlNameMatch::QualifiedOrLocal;
    c.registrationLookup = XmlNameMatch::QualifiedOrLocal;
    c.itemMembership = XmlNameMatch::Local;
    c.childrenInOwnNamespaceOnly = true;
    // AddItem takes an index beyond the last child as a request to append, where the other setting
    // raises a list index error.
    c.insertPastEndAppends = true;
    return c;
}

XmlBindingConvention XmlBindingConvention::PayerDocuments() {
    // Built on the waiting list convention, so a change made there takes effect here as well.
    XmlBindingConvention c = WaitingListMessages();
    return c;
}

XmlBindingConvention XmlBindingConvention::SickLeaveDocument() {
    XmlBindingConvention c;
    c.childLookup = XmlNameMatch::QualifiedThenLocal;
    c.attributeLookup = XmlNameMatch::QualifiedThenLocal;
    // Differs from the child lookup on purpose of order: the first registration matching in either
    // way is taken, without preferring the exact name.
    c.registrationLookup = XmlNameMatch::QualifiedOrLocal;
    c.itemMembership = XmlNameMatch::Local;
    c.childrenInOwnNamespaceOnly = true;
    c.insertPastEndAppends = false;
    return c;
}

// ---------------------------------------------------------------- errors

namespace xmlerr {
std::string ConversionError(const std::string& fromType, const std::string& toType) {
    return "Could not convert variant of type (" + fromType + ") into type (" + toType + ")";
}
std::string ListIndexError(long long index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}
std::string NodeNotFound(const std::string& name) { return "Node \"" + name + "\" not found"; }
std::string NotSingleTextNode(const std::string& name) {
    return "Element \"" + name + "\" does not contain a single text node";
}
} // namespace xmlerr

// ---------------------------------------------------------------- values

namespace xmlvalue {
namespace {
// An optionally signed run of decimal digits; anything else is refused.
bool ParseInt64(const std::string& text, int64_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts a minus but no plus, so a plus is skipped by hand. The sign check
    // after it keeps "+-5" from being read as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '-' || *first == '+')) return false;
    }
    if (first == last) return false;
    auto [ptr, ec] = std::from_chars(first, last, out, 10);
    // Success needs the whole text consumed: "12.5" and "12 " stop early and are refused, and a
    // number beyond 64 bits fails through ec.
    return ec == std::errc() && ptr == last;
}

int64_t Convert(const std::string& text, const char* target) {
    // Empty text is reported as a Null value and malformed text as a string that does not convert,
    // so the two cases give different messages.
    if (text.empty()) throw Error(xmlerr::ConversionError("Null", target));
    int64_t v = 0;
    if (!ParseInt64(text, v)) throw Error(xmlerr::ConversionError("UnicodeString", target));
    return v;
}
} // namespace

int32_t ToInt32(const std::string& text) {
    int64_t v = Convert(text, "Integer");
    // Parsing is done in 64 bits, so a value such as 2147483648 arrives intact and can be refused
    // here instead of being cut off.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw Error(xmlerr::ConversionError("UnicodeString", "Integer"));
    return static_cast<int32_t>(v);
}

uint32_t ToUInt32(const std::string& text) {
    // A number outside 0 .. 4294967295 is refused, not wrapped into range.
    const int64_t v = Convert(text, "Int64");
    if (v < 0 || v > static_cast<int64_t>(std::numeric_limits<uint32_t>::max()))
        throw Error(xmlerr::ConversionError("UnicodeString", "Cardinal"));
    return static_cast<uint32_t>(v);
}

int64_t ToInt64(const std::string& text) { return Convert(text, "Int64"); }

bool ToBoolean(const std::string& text) {
    if (text.empty()) throw Error(xmlerr::ConversionError("Null", "Boolean"));
    std::string lower = text;
    // The cast to unsigned char matters: std::tolower has undefined behaviour for negative values,
    // which bytes of UTF-8 letters would give where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (lower == "true" || lower == "1") return true;
    if (lower == "false" || lower == "0") return false;
    throw Error(xmlerr::ConversionError("UnicodeString", "Boolean"));
}

std::string FromInt32(int32_t value) { return std::to_string(value); }
std::string FromUInt32(uint32_t value) { return std::to_string(value); }
std::string FromInt64(int64_t value) { return std::to_string(value); }
std::string FromBoolean(bool value) { return value ? "true" : "false"; }
std::string ToText(const std::string& nodeValue) {
    // An empty value raises here, whereas TXMLNode::Text returns an empty string for an element
    // without content.
    if (nodeValue.empty()) throw Error(xmlerr::ConversionError("Null", "UnicodeString"));
    return nodeValue;
}
} // namespace xmlvalue

// ---------------------------------------------------------------- helpers

namespace {

// The result points into the string's own buffer and is valid only while that string lives. A
// temporary passed in lasts to the end of the full expression, which covers the libxml2 call it is
// written in.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
// libxml2 keeps the local name and the namespace apart, so the "prefix:name" form is put together
// here. An element in a default namespace has no prefix and yields its bare name.
std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
    std::string n = qel::Text(name);
    if (ns && ns->prefix) return qel::Text(ns->prefix) + ":" + n;
    return n;
}
std::string QualifiedNameOf(const xmlNode* n) { return QualifiedName(n->name, n->ns); }
std::string QualifiedNameOf(const xmlAttr* a) { return QualifiedName(a->name, a->ns); }

std::string LocalPart(const std::string& qualified) {
    auto colon = qualified.find(':');
    return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
}
std::string PrefixPart(const std::string& qualified) {
    auto colon = qualified.find(':');
    return colon == std::string::npos ? std::string() : qualified.substr(0, colon);
}

std::string NamespaceOf(const xmlNode* n) { return n && n->ns ? qel::Text(n->ns->href) : std::string(); }

// Namespace names that differ only in the case of their letters count as equal.
bool SameNamespace(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The first candidate whose qualified name matches, by the rule; one pass.
template <class Node, class QName>
Node* FindMatch(Node* first, const std::string& name, XmlNameMatch rule, QName qname) {
    // Remembers the first match by local name while the search for an exact one goes on. For "x"
    // among the children "a:x" and "x", QualifiedOrLocal returns "a:x" because it comes first,
    // whereas QualifiedThenLocal notes "a:x" and then returns "x".
    Node* localHit = nullptr;
    for (Node* n = first; n; n = n->next) {
        const std::string q = qname(n);
        // An empty name is how the qname function rejects a candidate, such as a text node or an
        // element in a foreign namespace.
        if (q.empty()) continue;
        if (q == name) {
            if (rule != XmlNameMatch::Local) return n;
        }
        if (rule == XmlNameMatch::Qualified || localHit) continue;
        const auto colon = q.find(':');
        if (colon != std::string::npos && q.compare(colon + 1, std::string::npos, name) == 0) {
            if (rule == XmlNameMatch::QualifiedThenLocal) localHit = n;
            else return n;
        } else if (colon == std::string::npos && rule == XmlNameMatch::Local && q == name) {
            return n;
        }
    }
    return localHit;
}

bool NameMatches(const std::string& qualified, const std::string& name, XmlNameMatch rule) {
    switch (rule) {
    case XmlNameMatch::Qualified: return qualified == name;
    case XmlNameMatch::Local: return LocalPart(qualified) == name;
    case XmlNameMatch::QualifiedOrLocal:
    // For a single name the two mixed rules mean the same; their difference shows only where
    // several candidates compete.
    case XmlNameMatch::QualifiedThenLocal: return qualified == name || LocalPart(qualified) == name;
    }
    return false;
}

// An item tag may name several tags separated by ";".
bool ItemTagMatches(const std::string& qualified, const std::string& itemTag, XmlNameMatch rule) {
    std::size_t start = 0;
    while (start <= itemTag.size()) {
        auto end = itemTag.find(';', start);
        if (end == std::string::npos) end = itemTag.size();
        // The end > start test skips empty parts, so "a;;b" holds two names and an empty tag
        // matches nothing. Blanks are not trimmed: "a; b" names "a" and " b".
        if (end > start && NameMatches(qualified, itemTag.substr(start, end - start), rule)) return true;
        start = end + 1;
    }
    return false;
}

xmlAttr* FindAttr(xmlNode* node, const std::string& name, XmlNameMatch rule) {
    return FindMatch(node->properties, name, rule, [](const xmlAttr* a) { return QualifiedNameOf(a); });
}

std::string AttrValue(xmlAttr* a) {
    // An attribute's value is held in child nodes, which this call joins into a newly allocated
    // string; it has to be released with xmlFree after copying.
    xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
    std::string out = qel::Text(v);
    xmlFree(v);
    return out;
}

// Sets or adds the attribute of exactly this qualified name.
void SetAttr(xmlNode* node, const std::string& name, const std::string& value) {
    if (xmlAttr* a = FindAttr(node, name, XmlNameMatch::Qualified)) {
        // Passing the attribute's own namespace and name makes libxml2 replace that value instead
        // of adding a second attribute.
        xmlSetNsProp(node, a->ns, a->name, X(value));
        return;
    }
    const std::string prefix = PrefixPart(name);
    if (!prefix.empty()) {
        if (xmlNs* ns = xmlSearchNs(node->doc, node, X(prefix))) {
            xmlNewNsProp(node, ns, X(LocalPart(name)), X(value));
            return;
        }
    }
    // Reached for a name without a prefix and for a prefix nothing in scope declares; the latter
    // is written as it stands, colon included.
    xmlNewNsProp(node, nullptr, X(name), X(value));
}

int ChildCount(const xmlNode* node) {
    int n = 0;
    // Counts nodes of whatever kind, text and comments included, which is the same counting
    // InsertChild uses to find its place.
    for (const xmlNode* c = node->children; c; c = c->next) ++n;
    return n;
}

} // namespace

// ---------------------------------------------------------------- node

TXMLNode::~TXMLNode() = default;

void TXMLNode::ThrowInterfaceNotSupported() { throw Error(xmlerr::kInterfaceNotSupported); }

std::string TXMLNode::NodeName() const { return QualifiedNameOf(node_); }
std::string TXMLNode::LocalName() const { return LocalPart(NodeName()); }
std::string TXMLNode::Prefix() const { return PrefixPart(NodeName()); }
std::string TXMLNode::NamespaceURI() const { return NamespaceOf(node_); }

bool TXMLNode::HasAttribute(const std::string& name) const {
    return FindAttr(node_, name, doc_->convention_.attributeLookup) != nullptr;
}

std::string TXMLNode::GetAttribute(const std::string& name) {
    if (xmlAttr* a = FindAttr(node_, name, doc_->convention_.attributeLookup)) return AttrValue(a);
    // Reading may write: with nodeAutoCreate_ set, a missing attribute is added with an empty
    // value; otherwise the read raises.
    if (!doc_->nodeAutoCreate_) throw Error(xmlerr::NodeNotFound(name));
    SetAttr(node_, name, std::string());
    return std::string();
}

void TXMLNode::SetAttribute(const std::string& name, const std::string& value) { SetAttr(node_, name, value); }

void TXMLNode::RemoveAttribute(const std::string& name) {
    // Removal needs the exact qualified name whatever the convention says, so an attribute that
    // GetAttribute found by its local name must be named with its prefix here. A missing one is
    // ignored.
    if (xmlAttr* a = FindAttr(node_, name, XmlNameMatch::Qualified)) xmlRemoveProp(a);
}

std::vector<std::string> TXMLNode::AttributeNames() const {
    std::vector<std::string> out;
    for (xmlAttr* a = node_->properties; a; a = a->next) out.push_back(QualifiedNameOf(a));
    return out;
}

int TXMLNode::Line() const {
    const long line = xmlGetLineNo(node_);
    // Gives 0 when libxml2 knows no line, as for a node created in code.
    return line > 0 ? static_cast<int>(line) : 0;
}

std::string TXMLNode::Text() const {
    xmlNode* c = node_->children;
    if (!c) return std::string();
    // A second child or a child element means mixed or structured content, which is raised as an
    // error instead of returning part of the text.
    if (c->next || (c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE))
        throw Error(xmlerr::NotSingleTextNode(NodeName()));
    return qel::Text(c->content);
}

void TXMLNode::SetText(const std::string& value) {
    xmlNode* c = node_->children;
    if (!c) {
        // Raw text goes in, with its length in bytes; characters such as an ampersand are escaped
        // when the tree is written out.
        xmlAddChild(node_, xmlNewDocTextLen(node_->doc, X(value), static_cast<int>(value.size())));
        return;
    }
    if (c->next || (c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE))
        throw Error(xmlerr::NotSingleTextNode(NodeName()));
    // The target is the text or CDATA node itself, not the element, so the value is taken
    // literally and the node keeps its kind.
    xmlNodeSetContentLen(c, X(value), static_cast<int>(value.size()));
}

int TXMLNode::ChildNodeCount() const { return ChildCount(node_); }

namespace {
// The namespace that the prefix of a qualified name stands for at node;
// empty for an unprefixed name or a prefix declared nowhere in scope.
std::string PrefixNamespaceAt(const xmlNode* node, const std::string& tag) {
    const std::string prefix = PrefixPart(tag);
    if (prefix.empty()) return std::string();
    xmlNs* ns = xmlSearchNs(node->doc, const_cast<xmlNode*>(node), X(prefix));
    return ns ? qel::Text(ns->href) : std::string();
}
} // namespace

_xmlNode* TXMLNode::FindChild(const std::string& tag) const {
    const XmlBindingConvention& conv = doc_->convention_;
    // Empty when the convention sets no limit or this element has no namespace; in both cases
    // children of whatever namespace are considered.
    const std::string ownNs = conv.childrenInOwnNamespaceOnly ? NamespaceOf(node_) : std::string();
    // A prefixed member ("nfz:...") lives in its prefix's namespace, which
    // may differ from the element's own: it is looked up there as well.
    const std::string prefixNs = ownNs.empty() ? std::string() : PrefixNamespaceAt(node_, tag);
    // Rejected children yield an empty name, which FindMatch skips. In an element of namespace A,
    // the tag "p:x" with p bound to B can match children in A or in B, while a plain "x" looks
    // only in A.
    return FindMatch(node_->children, tag, conv.childLookup, [&](const xmlNode* c) {
        if (c->type != XML_ELEMENT_NODE) return std::string();
        if (!ownNs.empty() && !SameNamespace(NamespaceOf(c), ownNs) &&
            (prefixNs.empty() || !SameNamespace(NamespaceOf(c), prefixNs)))
            return std::string();
        return QualifiedNameOf(c);
    });
}

bool TXMLNode::HasChildElement(const std::string& tag) const { return FindChild(tag) != nullptr; }

_xmlNode* TXMLNode::NewChildElement(const std::string& tag, bool takeParentPrefix,
                                    const std::string& itemNamespace) {
    // The node returned is not yet linked into the tree. The caller has to attach it, so
    // namespaces are searched from node_, its future parent.
    xmlDoc* doc = node_->doc;
    const std::string prefix = PrefixPart(tag);
    if (!prefix.empty()) {
        // A prefixed name keeps its prefix, in the namespace bound to it here
        // (none, name as written, when nothing declares the prefix).
        if (xmlNs* ns = xmlSearchNs(doc, node_, X(prefix))) return xmlNewDocNode(doc, ns, X(LocalPart(tag)), nullptr);
        return xmlNewDocNode(doc, nullptr, X(tag), nullptr);
    }
    if (takeParentPrefix) {
        // Takes over the parent's prefix and namespace.
        return xmlNewDocNode(doc, node_->ns, X(tag), nullptr);
    }
    // An item: unprefixed, in the collection's item namespace.
    xmlNode* item = xmlNewDocNode(doc, nullptr, X(tag), nullptr);
    if (!itemNamespace.empty()) {
        // A null prefix asks for the default namespace in force at the parent. If that is the item
        // namespace the item simply joins it.
        xmlNs* inScope = xmlSearchNs(doc, node_, nullptr);
        if (inScope && qel::Text(inScope->href) == itemNamespace) {
            xmlSetNs(item, inScope);
        } else {
            // With a different default or none, the item declares the namespace on itself, so it
            // stays unprefixed and still belongs to the right namespace.
            xmlNs* own = xmlNewNs(item, X(itemNamespace), nullptr);
            xmlSetNs(item, own);
        }
    }
    return item;
}

void TXMLNode::InsertChild(_xmlNode* child, int index) {
    // Marks the document as changed, which makes the collections' cached item lists out of date.
    doc_->Changed();
    if (index < 0) {
        xmlAddChild(node_, child);
        return;
    }
    xmlNode* at = node_->children;
    // Counts child nodes, not just elements. With three children, index 1 inserts before the
    // second, while 3 or more runs off the end and appends.
    for (int i = 0; at && i < index; ++i) at = at->next;
    if (at) xmlAddPrevSibling(at, child);
    else xmlAddChild(node_, child);
}

TXMLNode* TXMLNode::ChildElement(const std::string& tag) {
    if (xmlNode* found = FindChild(tag)) return doc_->BindChild(found, *this);
    // With nodeAutoCreate_ set, asking for a missing child creates it at the end of the element;
    // otherwise the lookup raises. Callers that only want to test for presence should use
    // HasChildElement, which never adds.
    if (!doc_->nodeAutoCreate_) throw Error(xmlerr::NodeNotFound(tag));
    // An unprefixed tag takes over the parent's prefix and namespace, so the next lookup finds the
    // new child by its local name under the conventions defined above.
    xmlNode* child = NewChildElement(tag, true, std::string());
    xmlAddChild(node_, child);
    doc_->Changed();
    return doc_->BindChild(child, *this);
}

TXMLNode* TXMLNode::AddChild(const std::string& tag, int index) {
    xmlNode* child = NewChildElement(tag, true, std::string());
    InsertChild(child, index);
    return doc_->BindChild(child, *this);
}

std::vector<TXMLNode*> TXMLNode::ChildElements() {
    std::vector<TXMLNode*> out;
    for (xmlNode* c = node_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) out.push_back(doc_->BindChild(c, *this));
    return out;
}

TXMLNode* TXMLNode::ParentNode() const {
    xmlNode* p = node_->parent;
    // The root's parent is the document node and a detached element has no parent; both give null.
    // So does a parent that has no object yet, since this lookup binds nothing.
    if (!p || p->type != XML_ELEMENT_NODE) return nullptr;
    auto it = doc_->bindings_.find(p);
    return it == doc_->bindings_.end() ? nullptr : it->second.get();
}

void TXMLNode::DeclareNamespace(const std::string& prefix, const std::string& uri) {
    const xmlChar* p = prefix.empty() ? nullptr : X(prefix);
    // Repeating the same declaration does nothing, so it may be called more than once.
    for (xmlNs* ns = node_->nsDef; ns; ns = ns->next)
        if (qel::Text(ns->href) == uri && qel::Text(ns->prefix) == prefix) return;
    xmlNewNs(node_, X(uri), p);
}

void TXMLNode::RegisterChildNode(const std::string& tag, XmlNodeFactory factory) {
    // The namespace is the one this element has at the time of the call. The false marks an entry
    // that FactoryFor matches by the convention's rule, not by an exact pair of local name and
    // namespace.
    registrations_.push_back({InternName(tag), InternName(NamespaceOf(node_)), factory, false});
}

void TXMLNode::RegisterChildNodeNS(const std::string& localName, const std::string& namespaceURI,
                                   XmlNodeFactory factory) {
    registrations_.push_back({InternName(localName), InternName(namespaceURI), factory, true});
}

TXMLNode* TXMLNode::ChildElementNS(const std::string& localName, const std::string& namespaceURI,
                                   const std::string& prefix) {
    // Matches by local name and namespace alone; the convention and the prefix used in the
    // document play no part.
    for (xmlNode* c = node_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && qel::Text(c->name) == localName && SameNamespace(NamespaceOf(c), namespaceURI))
            return doc_->BindChild(c, *this);
    if (!doc_->nodeAutoCreate_) throw Error(xmlerr::NodeNotFound(localName));
    xmlDoc* doc = node_->doc;
    xmlNode* child = xmlNewDocNode(doc, nullptr, X(localName), nullptr);
    const xmlChar* p = prefix.empty() ? nullptr : X(prefix);
    xmlNs* ns = xmlSearchNs(doc, node_, p);
    // The child declares the namespace itself when the prefix is unbound at the parent or bound to
    // something else, in which case the new binding hides the outer one inside the child.
    if (!ns || qel::Text(ns->href) != namespaceURI) ns = xmlNewNs(child, X(namespaceURI), p);
    xmlSetNs(child, ns);
    xmlAddChild(node_, child);
    doc_->Changed();
    return doc_->BindChild(child, *this);
}

XmlNodeFactory TXMLNode::FactoryFor(_xmlNode* child) const {
    const XmlBindingConvention& conv = doc_->convention_;
    const std::string childNs = NamespaceOf(child);
    // Registrations made for a stated namespace are tried first, so they win over those matched by
    // convention regardless of the order of registration.
    for (const Registration& r : registrations_)
        if (r.exactNamespace && *r.tag == qel::Text(child->name) && SameNamespace(*r.namespaceURI, childNs)) return r.factory;
    std::vector<std::string> tags;
    std::vector<XmlNodeFactory> factories;
    for (const Registration& r : registrations_) {
        if (r.exactNamespace) continue;
        // Drops registrations belonging to a different namespace than the child's; one recorded
        // without a namespace passes for whatever child.
        if (conv.childrenInOwnNamespaceOnly && !r.namespaceURI->empty() && !SameNamespace(*r.namespaceURI, childNs)) {
            // A prefixed registration also holds for a child in its prefix's namespace.
            const std::string prefixNs = PrefixNamespaceAt(node_, *r.tag);
            if (prefixNs.empty() || !SameNamespace(prefixNs, childNs)) continue;
        }
        tags.push_back(*r.tag);
        factories.push_back(r.factory);
    }
    // Here the registered tags are matched against one name: the qualified
    // name equal to a tag, or its local name equal to a tag.
    const std::string q = QualifiedNameOf(child);
    const std::string local = LocalPart(q);
    // Goes through the remaining registrations in the order they were made and takes the first
    // that fits; null lets the caller fall back to a plain TXMLNode.
    auto pick = [&](bool qualifiedPass, bool localPass) -> XmlNodeFactory {
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if ((qualifiedPass && tags[i] == q) || (localPass && tags[i] == local)) return factories[i];
        }
        return nullptr;
    };
    switch (conv.registrationLookup) {
    case XmlNameMatch::Qualified: return pick(true, false);
    case XmlNameMatch::Local: return pick(false, true);
    case XmlNameMatch::QualifiedOrLocal: return pick(true, true);
    case XmlNameMatch::QualifiedThenLocal:
        // Two passes, so an exact name registered later still beats a local match registered
        // earlier.
        if (auto f = pick(true, false)) return f;
        return pick(false, true);
    }
    return nullptr;
}

void TXMLNode::AttachCollection(std::unique_ptr<TXMLNodeCollection> list, const std::string& itemTag,
                                XmlItemCheck check) {
    // The collection works on the holder's own element: its items are that element's children. The
    // holder owns it, so it lives as long as the holder's object.
    list->doc_ = doc_;
    list->node_ = node_;
    list->holder_ = this;
    list->itemTag_ = InternName(itemTag);
    // New items are created in the namespace the holder has now.
    list->itemNamespace_ = InternName(NamespaceOf(node_));
    list->itemCheck_ = check;
    collections_.push_back(std::move(list));
}

// ---------------------------------------------------------------- collection

void TXMLNodeCollection::AfterConstruction() { itemNamespace_ = InternName(NamespaceOf(node_)); }

const std::string TXMLNodeCollection::kNoName;

const std::vector<_xmlNode*>& TXMLNodeCollection::ItemNodes() {
    // The list is reused while the generation is unchanged. A change anywhere in the document
    // makes the next access rebuild it, so loops that alter the tree between accesses rescan the
    // children each time.
    if (itemsGeneration_ == doc_->generation_) return items_;
    // Binding an item may run its construction step: what it changes shows
    // in the generation, so the list is only kept when nothing changed.
    const std::uint64_t generation = doc_->generation_;
    std::vector<_xmlNode*>& out = items_;
    out.clear();
    TXMLNode* holder = Holder();
    const XmlNameMatch rule = doc_->convention_.itemMembership;
    for (xmlNode* c = node_->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (!ItemTagMatches(QualifiedNameOf(c), *itemTag_, rule)) continue;
        if (itemCheck_) {
            // A child already bound answers by its binding; any other by the
            // class its binding would get, which costs nothing per child.
            auto bound = doc_->bindings_.find(c);
            if (bound != doc_->bindings_.end()) {
                if (!itemCheck_(bound->second.get())) continue;
            } else {
                XmlNodeFactory f = holder->FactoryFor(c);
                // A child without a matching registration would be bound as a plain TXMLNode, so
                // that class is the one tested.
                if (!MakesItem(f ? f : &MakeXmlNode<TXMLNode>)) continue;
            }
        }
        out.push_back(c);
    }
    itemsGeneration_ = generation;
    return out;
}

bool TXMLNodeCollection::MakesItem(XmlNodeFactory factory) {
    // The answer is remembered per factory, so a collection of thousands of like elements creates
    // one probe object and not thousands.
    for (const auto& [known, item] : itemFactories_)
        if (known == factory) return item;
    // A bare object of the class, never bound: its construction step is not run.
    const std::unique_ptr<TXMLNode> probe = factory();
    // The probe has neither document nor element set, so the check may depend on the object's
    // class alone.
    const bool item = itemCheck_(probe.get());
    itemFactories_.emplace_back(factory, item);
    return item;
}

int TXMLNodeCollection::Count() { return static_cast<int>(ItemNodes().size()); }

TXMLNode* TXMLNodeCollection::Nodes(int index) {
    const auto& items = ItemNodes();
    if (index < 0 || index >= static_cast<int>(items.size())) throw Error(xmlerr::ListIndexError(index));
    return doc_->BindChild(items[static_cast<std::size_t>(index)], *Holder());
}

void TXMLNodeCollection::Delete(int index) {
    const auto& items = ItemNodes();
    if (index < 0 || index >= static_cast<int>(items.size())) throw Error(xmlerr::ListIndexError(index));
    // Detach only unlinks the element, so an object already handed out for it stays usable until
    // the document is cleared, reloaded or destroyed.
    doc_->Detach(items[static_cast<std::size_t>(index)]);
}

int TXMLNodeCollection::Remove(TXMLNode* node) {
    // The element must hang directly under this collection's element, in the same document. One
    // that was already removed has no parent any more and is refused as well.
    if (!node || node->node_->parent != node_ || node->doc_ != doc_) throw Error(xmlerr::kNotAChild);
    const auto& items = ItemNodes();
    auto it = std::find(items.begin(), items.end(), node->node_);
    // The position before removal. A child that is not an item of this collection is removed all
    // the same and gives -1.
    int index = it == items.end() ? -1 : static_cast<int>(it - items.begin());
    doc_->Detach(node->node_);
    return index;
}

void TXMLNodeCollection::Clear() {
    // Works on a copy, so the loop does not depend on the cached list, which the first Detach
    // makes out of date.
    const std::vector<_xmlNode*> items = ItemNodes();
    for (xmlNode* item : items) doc_->Detach(item);
}

TXMLNode* TXMLNodeCollection::AddItem(int index) {
    if (itemTag_->empty()) throw Error(xmlerr::kItemTagNotInitialized);
    // -1 is the one negative index allowed and means append.
    if (index < -1) throw Error(xmlerr::ListIndexError(index));
    if (index >= 0) {
        // The index is a place among the element's child nodes, not among the items. With three
        // children, 0 to 2 insert before that child, 3 appends, and 5 appends or raises depending
        // on insertPastEndAppends.
        const int children = ChildCount(node_);
        if (index > children && !doc_->convention_.insertPastEndAppends) throw Error(xmlerr::ListIndexError(index));
        if (index >= children) index = -1;
    }
    TXMLNode* holder = Holder();
    // The first tag names new items when the item tag lists several.
    const std::string tag = itemTag_->substr(0, itemTag_->find(';'));
    // The false asks for an unprefixed item in the item namespace instead of one that takes over
    // the parent's prefix.
    xmlNode* item = holder->NewChildElement(tag, false, *itemNamespace_);
    holder->InsertChild(item, index);
    return doc_->BindChild(item, *holder);
}

// An item without text raises a conversion error instead of giving an empty string.
std::string TXMLNodeCollection::ValueAt(int index) { return xmlvalue::ToText(Nodes(index)->Text()); }

TXMLNode* TXMLNodeCollection::InsertValue(int index, const std::string& text) {
    TXMLNode* item = AddItem(index);
    item->SetText(text);
    return item;
}

// ---------------------------------------------------------------- document

namespace {
// Carries a refusal out of the parser callbacks. They are called from C code, which an exception
// must not cross, so the error is raised after the parser has returned.
struct LoadState {
    bool refused = false;
    std::string reason;
};

void RefuseInternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    // A context from xmlNewParserCtxt passes itself as the callbacks' user data, which is what
    // makes this cast valid.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    auto* state = static_cast<LoadState*>(ctxt->_private);
    state->refused = true;
    state->reason = "DTD";
    xmlStopParser(ctxt);
}

void RefuseEntity(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    auto* state = static_cast<LoadState*>(ctxt->_private);
    state->refused = true;
    state->reason = "ENTITY";
    xmlStopParser(ctxt);
}

// Stands in for libxml2's default handlers, which print to standard error. The last error is still
// recorded in the context, where ParseOutsideXml picks it up for its message.
void SilentError(void*, const char*, ...) {}
void SilentStructuredError(void*, xmlErrorPtr) {}
} // namespace

// Starts with an empty tree, so the document can be built up or saved without loading something
// first.
TXMLDocument::TXMLDocument(XmlBindingConvention convention) : convention_(convention) { Clear(); }

TXMLDocument::~TXMLDocument() { FreeAll(); }

void TXMLDocument::FreeAll() {
    Changed();
    // The objects point into the tree and go before it. Every TXMLNode pointer obtained from this
    // document is invalid afterwards.
    bindings_.clear();
    // Detached elements no longer belong to the tree, so xmlFreeDoc would not reach them. They go
    // before the document, because xmlFreeNode consults the document's dictionary to tell which
    // names it has to release.
    for (xmlNode* n : detached_) xmlFreeNode(n);
    detached_.clear();
    if (doc_) xmlFreeDoc(doc_);
    doc_ = nullptr;
}

void TXMLDocument::Clear() {
    FreeAll();
    doc_ = xmlNewDoc(BAD_CAST "1.0");
    // Has to be a heap copy, since xmlFreeDoc releases the encoding string.
    doc_->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

namespace {
bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

// Bytes libxml2 takes per node of each kind, with the allocator's overhead.
std::size_t XmlTextShape::TreeBytes() const {
    constexpr std::size_t kElement = 144, kAttribute = 272, kTextNode = 144;
    // An estimate, not a measurement: an element with one attribute and one text counts 144 + 272
    // + 144 = 560 bytes.
    return elements * kElement + attributes * kAttribute + textNodes * kTextNode;
}

XmlTextShape MeasureXmlText(const std::string& xml) {
    XmlTextShape shape;
    // Declarations of each open element, and their sum.
    std::vector<std::size_t> open;
    // Namespace declarations of the elements open at the current position; added at a start tag
    // and taken off again at its end tag.
    std::size_t inScope = 0;
    const std::size_t n = xml.size();
    auto skipPast = [&](std::size_t from, const char* end) {
        const std::size_t at = xml.find(end, from);
        // A missing end marker yields the end of the text, which finishes the scan. Malformed
        // input is merely counted here; refusing it is the parser's job.
        return at == std::string::npos ? n : at + std::char_traits<char>::length(end);
    };
    std::size_t i = 0;
    bool inText = false;
    while (i < n) {
        const char c = xml[i];
        if (c != '<') {
            // A run of text counts once, at its first non-blank character. Runs of blanks between
            // tags are left out, in line with the parse option that drops blank nodes.
            if (!inText && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                inText = true;
                ++shape.textNodes;
            }
            ++i;
            continue;
        }
        inText = false;
        if (xml.compare(i, 4, "<!--") == 0) {
            i = skipPast(i + 4, "-->");
        } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
            // Skipped as a whole, so markup inside a CDATA section is not counted as elements.
            ++shape.textNodes;
            i = skipPast(i + 9, "]]>");
        } else if (xml.compare(i, 2, "<?") == 0) {
            i = skipPast(i + 2, "?>");
        } else if (xml.compare(i, 2, "</") == 0) {
            // An end tag without a start tag is ignored, which keeps the stack from being popped
            // while empty.
            if (!open.empty()) {
                inScope -= open.back();
                open.pop_back();
            }
            i = skipPast(i + 2, ">");
        } else if (xml.compare(i, 2, "<!") == 0) {
            i = skipPast(i + 2, ">");
        } else {
            // A start tag: its attributes are the "=" outside quoted values,
            // a namespace declaration one named xmlns or xmlns:prefix.
            ++shape.elements;
            std::size_t attributes = 0, declarations = 0;
            char quote = 0;
            bool selfClosing = false;
            for (++i; i < n; ++i) {
                const char t = xml[i];
                // Inside quotes nothing but the matching quote is looked at, so an equals sign or
                // a closing bracket within a value neither counts as an attribute nor ends the
                // tag.
                if (quote) {
                    if (t == quote) quote = 0;
                } else if (t == '"' || t == '\'') {
                    quote = t;
                } else if (t == '=') {
                    ++attributes;
                    // Walks back from the equals sign, first over blanks to the end of the name
                    // and then to its start, so xmlns:p is recognised with or without blanks
                    // before the sign.
                    std::size_t end = i;
                    while (end > 0 && IsXmlBlank(xml[end - 1])) --end;
                    std::size_t begin = end;
                    while (begin > 0 && !IsXmlBlank(xml[begin - 1]) && xml[begin - 1] != '"' &&
                           xml[begin - 1] != '\'' && xml[begin - 1] != '<' && xml[begin - 1] != '=')
                        --begin;
                    const std::string_view name(xml.data() + begin, end - begin);
                    if (name == "xmlns" || name.substr(0, 6) == "xmlns:") ++declarations;
                } else if (t == '>') {
                    selfClosing = xml[i - 1] == '/';
                    break;
                }
            }
            ++i;
            // An attribute's value is a text node of its own.
            shape.attributes += attributes;
            shape.mostAttributes = std::max(shape.mostAttributes, attributes);
            shape.mostNamespaceDeclarations = std::max(shape.mostNamespaceDeclarations, declarations);
            // An element with two declarations holding a child with three gives 5 in scope; a
            // following sibling of that child starts again from 2.
            shape.mostNamespacesInScope = std::max(shape.mostNamespacesInScope, inScope + declarations);
            // A self-closing element has no end tag to take its declarations off again, so it is
            // not put on the stack.
            if (!selfClosing) {
                open.push_back(declarations);
                inScope += declarations;
            }
        }
    }
    return shape;
}

void CheckXmlTextShape(const std::string& xml, const XmlLoadLimits& limits) {
    // The second bound comes from xmlCtxtReadMemory, which takes the length as an int; a larger
    // size would not survive the cast.
    if (xml.size() > limits.maxBytes || xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Error("Dokument XML jest zbyt duży (" + std::to_string(xml.size()) + " bajtów)");
    // The shape is counted before libxml2 sees the text: an element with
    // absurdly many attributes or namespace declarations, declarations piled
    // up level upon level, or a tree far larger than its text is refused
    // without building anything.
    const XmlTextShape shape = MeasureXmlText(xml);
    if (shape.mostAttributes > limits.maxAttributesPerElement)
        throw Error("Element dokumentu XML ma zbyt wiele atrybutów (" + std::to_string(shape.mostAttributes) +
                    ", dopuszczalne " + std::to_string(limits.maxAttributesPerElement) + ")");
    if (shape.mostNamespaceDeclarations > limits.maxNamespaceDeclarationsPerElement)
        throw Error("Element dokumentu XML deklaruje zbyt wiele przestrzeni nazw (" +
                    std::to_string(shape.mostNamespaceDeclarations) + ", dopuszczalne " +
                    std::to_string(limits.maxNamespaceDeclarationsPerElement) + ")");
    if (shape.mostNamespacesInScope > limits.maxNamespacesInScope)
        throw Error("Dokument XML deklaruje zbyt wiele przestrzeni nazw na kolejnych poziomach (" +
                    std::to_string(shape.mostNamespacesInScope) + ", dopuszczalne " +
                    std::to_string(limits.maxNamespacesInScope) + ")");
    // The fixed slack keeps short texts from being judged by the ratio alone, since even one small
    // element takes many times its own length in memory.
    if (shape.TreeBytes() > limits.maxTreeToTextRatio * xml.size() + limits.treeSlackBytes)
        throw Error("Dokument XML ma zbyt wiele elementów i atrybutów jak na swoją wielkość (" +
                    std::to_string(shape.elements) + " elementów, " + std::to_string(shape.attributes) +
                    " atrybutów w " + std::to_string(xml.size()) + " bajtach)");
}

// Returns a tree the caller owns and must release with xmlFreeDoc; failures raise and leave
// nothing allocated.
_xmlDoc* ParseOutsideXml(const std::string& xml, const XmlLoadLimits& limits) {
    CheckXmlTextShape(xml, limits);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw Error("Brak pamięci na analizę dokumentu XML");
    LoadState state;
    // Must be set before parsing starts, because the refusing callbacks use this pointer without
    // checking it.
    ctxt->_private = &state;
    // Messages carry no DTD: any document type declaration or entity
    // declaration stops the parse before anything could be expanded.
    ctxt->sax->internalSubset = &RefuseInternalSubset;
    ctxt->sax->externalSubset = &RefuseInternalSubset;
    ctxt->sax->entityDecl = &RefuseEntity;
    ctxt->sax->error = &SilentError;
    ctxt->sax->warning = &SilentError;
    ctxt->sax->serror = &SilentStructuredError;
    ctxt->vctxt.error = &SilentError;
    ctxt->vctxt.warning = &SilentError;
    // Dropping blank nodes keeps indentation from turning up as extra children, which would shift
    // child indexes. XML_PARSE_NONET forbids network access while parsing.
    xmlDoc* parsed = xmlCtxtReadMemory(ctxt, xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR |
                                           XML_PARSE_NOWARNING);
    // A prefix without its declaration is only a namespace error to libxml2
    // (the tree is built anyway); a message naming no namespace is not ours.
    const bool wellFormed = ctxt->wellFormed != 0 && ctxt->nsWellFormed != 0;
    std::string detail;
    // The message belongs to the context and has to be copied before the context is freed.
    if (const xmlError* e = xmlCtxtGetLastError(ctxt); e && e->message) detail = e->message;
    xmlFreeParserCtxt(ctxt);
    if (state.refused || !parsed || !wellFormed) {
        // libxml2 can return a tree even for text it found faulty, so it is released here before
        // an error is raised.
        if (parsed) xmlFreeDoc(parsed);
        // Tested ahead of the general error: a stopped parse also counts as malformed, and its
        // message would hide the actual reason.
        if (state.refused)
            throw Error("Dokument XML zawiera deklarację DTD lub encji, której nie przyjmujemy");
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
        throw Error("Niepoprawny dokument XML" + (detail.empty() ? std::string() : ": " + detail));
    }
    return parsed;
}

void TXMLDocument::LoadFromXML(const std::string& xml) {
    // Parsing comes before FreeAll, so text that is refused raises and leaves the current document
    // and its objects untouched.
    xmlDoc* parsed = ParseOutsideXml(xml, limits_);
    FreeAll();
    doc_ = parsed;
}

void TXMLDocument::LoadFromFile(const std::string& path) {
    // Only a regular file, refused by its size before it is read.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) throw Error("Nie można otworzyć pliku " + path);
    if (!fs::is_regular_file(status)) throw Error("Plik " + path + " nie jest zwykłym plikiem");
    const std::uintmax_t size = fs::file_size(path, ec);
    // When the size cannot be determined this check is passed over; the limit is handed to
    // ReadFileBytes as well, which also matters if the file grows in between.
    if (!ec && size > limits_.maxBytes)
        throw Error("Dokument XML jest zbyt duży (" + std::to_string(size) + " bajtów)");
    LoadFromXML(ReadFileBytes(path, limits_.maxBytes));
}

std::string TXMLDocument::SaveToXML() const {
    xmlChar* buf = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc_, &buf, &size, "UTF-8");
    // Uses the reported length, not a terminator; the buffer is libxml2's and is freed after
    // copying.
    std::string out(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(size));
    xmlFree(buf);
    return out;
}

void TXMLDocument::SaveToFile(const std::string& path) const { WriteFileBytes(path, SaveToXML()); }

bool TXMLDocument::HasDocumentElement() const { return xmlDocGetRootElement(doc_) != nullptr; }

std::string TXMLDocument::DocumentElementLocalName() const {
    xmlNode* root = xmlDocGetRootElement(doc_);
    return root ? qel::Text(root->name) : std::string();
}

std::string TXMLDocument::DocumentElementNamespaceURI() const {
    xmlNode* root = xmlDocGetRootElement(doc_);
    return root ? NamespaceOf(root) : std::string();
}

TXMLNode* TXMLDocument::DocumentElement() {
    xmlNode* root = xmlDocGetRootElement(doc_);
    if (!root) return nullptr;
    auto it = bindings_.find(root);
    if (it != bindings_.end()) return it->second.get();
    // Binds the root as a plain TXMLNode if nothing has bound it yet. Code that needs a typed root
    // has to call DocBinding first, because the first binding stays.
    return Bind(root, &MakeXmlNode<TXMLNode>);
}

TXMLNode* TXMLDocument::DocBinding(const std::string& tag, XmlNodeFactory factory, const std::string& namespaceURI) {
    xmlNode* root = xmlDocGetRootElement(doc_);
    if (!root) {
        // On an empty document the root is created from the tag, with the namespace as its default
        // one. An existing root must match the tag by full or local name, or the call raises.
        Changed();
        root = xmlNewDocNode(doc_, nullptr, X(tag), nullptr);
        if (!namespaceURI.empty()) xmlSetNs(root, xmlNewNs(root, X(namespaceURI), nullptr));
        xmlDocSetRootElement(doc_, root);
    } else if (!NameMatches(QualifiedNameOf(root), tag, XmlNameMatch::QualifiedOrLocal)) {
        throw Error(xmlerr::kInterfaceNotSupported);
    }
    auto it = bindings_.find(root);
    // An object already bound to the root is returned whatever its class, and the factory is then
    // ignored.
    if (it != bindings_.end()) return it->second.get();
    return Bind(root, factory);
}

const std::string* TXMLNode::InternName(const std::string& name) const { return doc_->Intern(name); }

// Equal names share one stored string, so registrations and collections can keep a pointer instead
// of a copy.
const std::string* TXMLDocument::Intern(const std::string& name) { return &*names_.insert(name).first; }

TXMLNode* TXMLDocument::Bind(_xmlNode* node, XmlNodeFactory factory) {
    std::unique_ptr<TXMLNode> obj = factory();
    obj->doc_ = this;
    obj->node_ = node;
    TXMLNode* raw = obj.get();
    // Entered in the map before AfterConstruction runs, so a construction step that looks up this
    // same element gets this object instead of making a second one.
    bindings_.emplace(node, std::move(obj));
    raw->AfterConstruction();
    return raw;
}

TXMLNode* TXMLDocument::BindChild(_xmlNode* node, const TXMLNode& holder) {
    auto it = bindings_.find(node);
    // The class is settled on first access; a registration added later does not change an object
    // that already exists.
    if (it != bindings_.end()) return it->second.get();
    XmlNodeFactory f = holder.FactoryFor(node);
    return Bind(node, f ? f : &MakeXmlNode<TXMLNode>);
}

void TXMLDocument::Detach(_xmlNode* node) {
    Changed();
    xmlUnlinkNode(node);
    // Kept instead of freed, because objects in bindings_ and pointers held by callers may still
    // refer to this element; FreeAll releases it.
    detached_.push_back(node);
}

} // namespace qel
