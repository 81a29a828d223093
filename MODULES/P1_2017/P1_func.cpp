/*
 * Builds, reads and prints P1 documents on top of a libxml2 tree, and holds the identifier roots
 * written into them. Receiving goes from LoadFromXML through the path functions to text and
 * attribute values; sending starts with TP1_ClinicalDocument, continues with the writers that add
 * elements and attributes, and ends in TekstDokumentuCDA, which alters the tree before printing
 * it. P1Node is a plain pointer into the tree owned by P1Document, so it must not be used after
 * that document is cleared, reloaded or destroyed. The roots live in one process-wide
 * P1WireValues, so SetP1Wire has to run before a document that needs other values is built.
 * Namespaces must be declared on an ancestor before elements or attributes using their prefix are
 * added, because the prefix is resolved at that moment.
 */
#include "P1_func.h"

#include "P1_Firma.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelMessageLines.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"
#include "dDataBase.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <charconv>
#include <cstring>
#include <functional>

namespace qel {

namespace {

// One row joins the enum value, the parameter name under which it can be overridden, and the
// default used when no override is given.
struct OidEntry {
    P1Oid oid;
    const char* key;
    const char* value;
};

// The published values, one line per root, in the order of P1Oid.
constexpr OidEntry kOids[] = {
    {P1Oid::TypeId, "TypeId", "2.16.840.1.113883.1.3"},
    {P1Oid::TypeIdExtension, "TypeIdExtension", "POCD_HD000040"},
    {P1Oid::Csioz, "Csioz", "2.16.840.1.113883.3.4424"},
    {P1Oid::NfzBranch, "OddzialNFZ", "2.16.840.1.113883.3.4424.3.1"},
    {P1Oid::PerformerOther, "PlatnikInny", "2.16.840.1.113883.3.4424.11.1.49"},
    {P1Oid::ProviderRegister, "KsiegaRejestrowa", "2.16.840.1.113883.3.4424.2.3.1"},
    {P1Oid::Establishment, "CzescV", "2.16.840.1.113883.3.4424.2.3.2"},
    {P1Oid::Cell, "CzescVII", "2.16.840.1.113883.3.4424.2.3.3"},
    {P1Oid::PracticeRegisterPrefix, "RejestrPraktyk", "2.16.840.1.113883.3.4424.2.4."},
    {P1Oid::Regon9, "Regon9", "2.16.840.1.113883.3.4424.2.2.1"},
    {P1Oid::Regon14, "Regon14", "2.16.840.1.113883.3.4424.2.2.2"},
    {P1Oid::ContractsEntityPrefix, "UmowyPodmiotu", "2.16.840.1.113883.3.4424.8.6.1."},
    {P1Oid::ContractsOtherPrefix, "UmowyPraktyki", "2.16.840.1.113883.3.4424.8.6.2."},
    {P1Oid::SpecialtyCodeSystem, "KodCzesciVIII", "2.16.840.1.113883.3.4424.11.2.4"},
    {P1Oid::PracticeKindCodeSystem, "RodzajPraktyki", "2.16.840.1.113883.3.4424.11.3.19"},
    {P1Oid::Pesel, "Pesel", "2.16.840.1.113883.3.4424.1.1.616"},
    {P1Oid::IdentityCardPrefix, "DowodOsobisty", "2.16.840.1.113883.3.4424.1.2."},
    {P1Oid::PassportPrefix, "Paszport", "2.16.840.1.113883.4.330."},
    {P1Oid::CoordinationPrefix, "Koordynacja", "2.16.840.1.113883.3.4424.1.1."},
    {P1Oid::Coordination528, "Koordynacja528", "2.16.840.1.113883.2.4.6.3"},
    {P1Oid::Coordination578, "Koordynacja578", "2.16.578.1.12.4.1.4.1"},
    {P1Oid::DrivingLicencePrefix, "PrawoJazdy", "2.16.840.1.113883.3.4424.1.3."},
    {P1Oid::ForeignerDocument, "DokumentCudzoziemca", "2.16.840.1.113883.3.4424.1.8.616"},
    {P1Oid::Doctor, "Lekarz", "2.16.840.1.113883.3.4424.1.6.2"},
    {P1Oid::Nurse, "Pielegniarka", "2.16.840.1.113883.3.4424.1.6.3"},
    {P1Oid::FunctionCodeSystem, "FunkcjaAutora", "2.16.840.1.113883.3.4424.11.3.18"},
    {P1Oid::SpecialityCodeSystem, "Specjalnosc", "2.16.840.1.113883.3.4424.11.3.3.1"},
    {P1Oid::AdministrativeGender, "Plec", "2.16.840.1.113883.5.1"},
    {P1Oid::PatientKeySuffix, "KluczPacjenta", ".17.1"},
    {P1Oid::TemplatePerson, "SzablonOsoby", "2.16.840.1.113883.3.4424.13.10.2.1"},
    {P1Oid::TemplateProviderOrganization, "SzablonPodmiotuPacjenta", "2.16.840.1.113883.3.4424.13.10.2.2"},
    {P1Oid::TemplateLegalAuthenticator, "SzablonPodpisujacego", "2.16.840.1.113883.3.4424.13.10.2.6"},
    {P1Oid::TemplateTopOrganization, "SzablonPodmiotu", "2.16.840.1.113883.3.4424.13.10.2.14"},
    {P1Oid::TemplatePracticeOrganization, "SzablonPraktyki", "2.16.840.1.113883.3.4424.13.10.2.15"},
    {P1Oid::TemplateParentEstablishment, "SzablonPrzedsiebiorstwa", "2.16.840.1.113883.3.4424.13.10.2.17"},
    {P1Oid::TemplateCell, "SzablonKomorki", "2.16.840.1.113883.3.4424.13.10.2.18"},
    {P1Oid::TemplateReimbursement, "SzablonRefundacji", "2.16.840.1.113883.3.4424.13.10.2.44"},
    {P1Oid::PlatformRoot, "KorzenP1", "2.16.840.1.113883.3.4424"},
    {P1Oid::PharmNamespace, "PrzestrzenPharm", "urn:ihe:pharm"},
};
// P1WireKey and P1PublishedOid index the table without a range check, so a new P1Oid value without
// a row has to stop the build here.
static_assert(std::size(kOids) == kP1OidCount, "one published value per root");

// Checks that each row stands at the index equal to its enum value. Two swapped rows would keep
// the count right but make every lookup of those two return the other's key and value.
constexpr bool OidsInOrder()
{
    for (std::size_t i = 0; i < std::size(kOids); ++i)
        if (static_cast<std::size_t>(kOids[i].oid) != i)
            return false;
    return true;
}
static_assert(OidsInOrder(), "the table follows P1Oid");

// The function-local static is built with the published values on first use, so reading a root
// works even if SetP1Wire was never called.
P1WireValues& CurrentWire()
{
    static P1WireValues values;
    return values;
}

// The pointer lives only as long as the string. Passing a temporary is fine within one call, since
// libxml2 copies names and values, but the result must not be stored.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
// Prefix and local part of a qualified name ("" and the name without a colon).
void SplitName(const std::string& name, std::string& prefix, std::string& local)
{
    // The first colon divides the name: "xsi:type" gives "xsi" and "type", while "code" gives an
    // empty prefix and "code".
    const auto colon = name.find(':');
    if (colon == std::string::npos) {
        prefix.clear();
        local = name;
    } else {
        prefix = name.substr(0, colon);
        local = name.substr(colon + 1);
    }
}

std::string QualifiedName(const xmlNode* node)
{
    // A node in a default namespace has no prefix and yields its bare name. A node that AddChild
    // made with an undeclared prefix carries the colon inside its own name, so it also comes back
    // as it was given.
    std::string name = qel::Text(node->name);
    if (node->ns && node->ns->prefix)
        return qel::Text(node->ns->prefix) + ":" + name;
    return name;
}

// The step matches by qualified name, or by local name against the step's
// local part.
bool NameMatches(const xmlNode* node, const std::string& step, const std::string& stepLocal)
{
    if (node->type != XML_ELEMENT_NODE)
        return false;
    const std::string local = qel::Text(node->name);
    // The prefix is ignored here, so the step "extPL:code" also finds "code" or the same name
    // under another prefix. Received documents may choose their own prefixes.
    if (local == stepLocal)
        return true;
    // Still needed for elements whose stored name contains the colon: "extPL:x" differs from the
    // local part "x" but equals the full step.
    return QualifiedName(node) == step;
}

std::string LocalPart(const std::string& step)
{
    const auto colon = step.find(':');
    return colon == std::string::npos ? step : step.substr(colon + 1);
}

// Stricter than element matching: the prefix must agree too, so asking for "type" does not return
// "xsi:type". Namespace declarations are kept by libxml2 outside the attribute list and are not
// found here.
xmlAttr* FindAttribute(const xmlNode* node, const std::string& name)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return nullptr;
    std::string prefix, local;
    SplitName(name, prefix, local);
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (qel::Text(a->name) != local)
            continue;
        const std::string attrPrefix = a->ns && a->ns->prefix ? qel::Text(a->ns->prefix) : std::string();
        if (attrPrefix == prefix)
            return a;
    }
    return nullptr;
}

// Depth-first search that follows every matching branch and adds hits in document order. With
// "a.b", two "a" elements holding two "b" each give four nodes. The index must be inside steps,
// which is why the caller deals with an empty path itself.
void WalkPath(xmlNode* node, const std::vector<std::string>& steps, std::size_t index, TP1_NodeList& list)
{
    const std::string& step = steps[index];
    const std::string local = LocalPart(step);
    for (xmlNode* c = node->children; c; c = c->next) {
        if (!NameMatches(c, step, local))
            continue;
        if (index + 1 == steps.size())
            list.emplace_back(c);
        else
            WalkPath(c, steps, index + 1, list);
    }
}

// Looks at direct children and returns the first whose attribute passes the test. A child without
// the attribute is skipped before the test, so searching for an empty value finds an attribute
// that is present but empty, not a missing one.
P1Node ChildWithAttribute(P1Node parent, const std::string& name, const std::string& attribute,
                          const std::function<bool(const std::string&)>& accept)
{
    if (!parent)
        return {};
    const std::string local = LocalPart(name);
    for (xmlNode* c = parent.Handle()->children; c; c = c->next) {
        if (!NameMatches(c, name, local))
            continue;
        xmlAttr* a = FindAttribute(c, attribute);
        if (!a)
            continue;
        P1Node child(c);
        if (accept(child.Attribute(attribute)))
            return child;
    }
    return {};
}

// Genitive forms, as Polish dates need them after the day number; indexed by month minus one.
const char* const kMiesiace[12] = {"stycznia", "lutego",  "marca",    "kwietnia",    "maja",      "czerwca",
                                   "lipca",    "sierpnia", "września", "października", "listopada", "grudnia"};

} // namespace

// ---------------------------------------------------------------------------
// Wire values

P1WireValues::P1WireValues() : extPLBase_(kP1PublishedExtPLBase)
{
    // Fills every slot, so a later override can replace single values and leave the rest usable.
    for (const OidEntry& e : kOids)
        oids_[static_cast<std::size_t>(e.oid)] = e.value;
}

// Delegating first puts the published values in place; a parameter that is missing or blank after
// trimming then simply leaves its default.
P1WireValues::P1WireValues(const TQelParamList& variables) : P1WireValues()
{
    const std::string base = Trim(variables.ReadAsString(kP1WireSection, kP1ExtPLBaseKey));
    if (!base.empty())
        extPLBase_ = base;
    for (const OidEntry& e : kOids) {
        const std::string value = Trim(variables.ReadAsString(kP1WireSection, e.key));
        if (!value.empty())
            oids_[static_cast<std::size_t>(e.oid)] = value;
    }
}

// Maps a document level to its extension namespace; 1.2.2 and 1.2.3 share r1. An unknown level
// gives an empty string, which the TP1_ClinicalDocument constructor takes as a sign not to declare
// extPL.
std::string P1WireValues::ExtPLNamespace(const std::string& level) const
{
    std::string base = extPLBase_;
    // Removes any number of closing slashes, so a configured base with or without them leads to
    // the same namespace with a single slash before "xsd". Namespaces are compared as text, so a
    // doubled slash would make a different one.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (level == "1.2.2" || level == "1.2.3")
        return base + "/xsd/extPL/r1";
    if (level == "1.3.1")
        return base + "/xsd/extPL/r2";
    if (level == "1.3.2")
        return base + "/xsd/extPL/r3";
    return {};
}

// The cast is a direct table index, valid because of the compile-time checks on size and order.
const char* P1WireKey(P1Oid oid) { return kOids[static_cast<std::size_t>(oid)].key; }
const char* P1PublishedOid(P1Oid oid) { return kOids[static_cast<std::size_t>(oid)].value; }

const P1WireValues& P1Wire() { return CurrentWire(); }
// Replaces the whole set for the process. Documents built earlier keep what was written to them,
// since attributes hold copies.
void SetP1Wire(const P1WireValues& values) { CurrentWire() = values; }
const std::string& P1Root(P1Oid oid) { return CurrentWire().Oid(oid); }

const TQelParamList& P1Context::ParamsOrEmpty() const
{
    // One shared empty list stands in for a null pointer, so callers can read parameters without
    // testing, and the returned reference stays valid.
    static const TQelParamList empty;
    return Params ? *Params : empty;
}

const TQelParamList& P1Context::VariablesOrEmpty() const
{
    static const TQelParamList empty;
    return Variables ? *Variables : empty;
}

// The context's own session wins over the program's current one. With neither, it throws, so
// callers always get a usable reference.
TdmDataBase& P1Context::SessionOrCurrent() const
{
    if (Session)
        return *Session;
    TdmDataBase* current = dmDataBase();
    if (!current)
        throw Error("Brak połączenia z bazą danych");
    return *current;
}

// ---------------------------------------------------------------------------
// Tree

std::string P1Node::NodeName() const { return node_ ? QualifiedName(node_) : std::string(); }
std::string P1Node::LocalName() const { return node_ ? qel::Text(node_->name) : std::string(); }

// Joins the direct text and CDATA pieces, skipping comments between them. A single child element
// makes the result empty, even when text came before it, so mixed content is never returned in
// part.
std::string P1Node::Text() const
{
    if (!node_)
        return {};
    std::string text;
    for (xmlNode* c = node_->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            text += qel::Text(c->content);
        else if (c->type == XML_ELEMENT_NODE)
            return {};
    }
    return text;
}

// Adds the text after the existing children and does not remove earlier text; meant for a freshly
// added element.
void P1Node::SetText(const std::string& value)
{
    if (!node_)
        return;
    // A text node is written out escaped; nothing in the value becomes markup.
    const std::string clean = XmlCharacterData(value);
    xmlNode* text = xmlNewDocTextLen(node_->doc, X(clean), static_cast<int>(clean.size()));
    // libxml2 may merge the new node into a neighbouring text node and free it, so the pointer
    // must not be used after this call.
    xmlAddChild(node_, text);
}

bool P1Node::HasAttribute(const std::string& name) const { return FindAttribute(node_, name) != nullptr; }

// A missing attribute and an empty one both read as an empty string; HasAttribute tells them
// apart.
std::string P1Node::Attribute(const std::string& name) const
{
    xmlAttr* a = FindAttribute(node_, name);
    if (!a)
        return {};
    // Returns a newly allocated string with entities resolved, which has to be released with
    // xmlFree after copying.
    xmlChar* value = xmlNodeListGetString(node_->doc, a->children, 1);
    std::string text = qel::Text(value);
    xmlFree(value);
    return text;
}

void P1Node::SetAttribute(const std::string& name, const std::string& value)
{
    if (!node_)
        return;
    const std::string clean = XmlCharacterData(value);
    // Declarations must become real namespace records. Set as ordinary attributes they would print
    // alike, but xmlSearchNs would not find them and later prefixed names would stay unresolved.
    if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) {
        const std::string prefix = name == "xmlns" ? std::string() : name.substr(6);
        xmlNs* ns = xmlNewNs(node_, X(clean), prefix.empty() ? nullptr : X(prefix));
        // The element was created before its default namespace existed, so it has to be put into
        // it now. Children added later pick the namespace up through AddChild.
        if (ns && prefix.empty() && !node_->ns)
            xmlSetNs(node_, ns);
        return;
    }
    std::string prefix, local;
    SplitName(name, prefix, local);
    if (!prefix.empty()) {
        // Binds the attribute to the declared namespace, so "xsi:type" is stored as "type" in the
        // xsi namespace and FindAttribute can match it by prefix. The declaration must therefore
        // come first.
        if (xmlNs* ns = xmlSearchNs(node_->doc, node_, X(prefix))) {
            xmlSetNsProp(node_, ns, X(local), X(clean));
            return;
        }
    }
    // xmlSetProp keeps the value as text: "&" and "<" are escaped when written.
    xmlSetProp(node_, X(name), X(clean));
}

// Appends the element as the last child, so the order of calls is the order of elements in the
// document. On an empty node it does nothing and returns an empty node, which lets chained calls
// pass through.
P1Node P1Node::AddChild(const std::string& name)
{
    if (!node_)
        return {};
    std::string prefix, local;
    SplitName(name, prefix, local);
    xmlNs* ns = nullptr;
    xmlNode* child = nullptr;
    if (prefix.empty()) {
        // An unprefixed child takes the default namespace in scope. If "xmlns" is set on an
        // ancestor only afterwards, the child remains outside it.
        ns = xmlSearchNs(node_->doc, node_, nullptr);
        child = xmlNewDocNode(node_->doc, ns, X(name), nullptr);
    } else if ((ns = xmlSearchNs(node_->doc, node_, X(prefix)))) {
        child = xmlNewDocNode(node_->doc, ns, X(local), nullptr);
    } else {
        // A prefix nobody declared (a level without an extension
        // namespace): the name is written as it stands.
        child = xmlNewDocNode(node_->doc, nullptr, X(name), nullptr);
    }
    if (!child)
        throw Error("Brak pamięci na element " + name);
    xmlAddChild(node_, child);
    return P1Node(child);
}

std::vector<P1Node> P1Node::ChildElements() const
{
    std::vector<P1Node> list;
    if (!node_)
        return list;
    for (xmlNode* c = node_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            list.emplace_back(c);
    return list;
}

P1Node P1Node::ParentNode() const
{
    // The root's parent is the document itself, not an element, so climbing ends with an empty
    // node there.
    if (!node_ || !node_->parent || node_->parent->type != XML_ELEMENT_NODE)
        return {};
    return P1Node(node_->parent);
}

P1Document::P1Document() { Clear(); }

P1Document::~P1Document()
{
    if (doc_)
        xmlFreeDoc(doc_);
}

// Frees the whole tree and starts an empty one; every P1Node taken from the old tree is dangling
// afterwards.
void P1Document::Clear()
{
    if (doc_)
        xmlFreeDoc(doc_);
    doc_ = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!doc_)
        throw Error("Brak pamięci na dokument XML");
    // Must be a libxml2 allocation, because xmlFreeDoc releases the encoding along with the
    // document.
    doc_->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
}

void P1Document::LoadFromXML(const std::string& xml)
{
    XmlLoadLimits limits;
    // Parsing comes before the old tree is freed, so an exception from the parser leaves the
    // current document as it was.
    xmlDoc* parsed = ParseOutsideXml(xml, limits);
    if (doc_)
        xmlFreeDoc(doc_);
    doc_ = parsed;
}

std::string P1Document::SaveToXML(bool indent) const
{
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc_, &buffer, &size, "UTF-8", indent ? 1 : 0);
    // The copy uses the reported size, and the buffer belongs to the caller, hence xmlFree.
    std::string text(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    xmlFree(buffer);
    return text;
}

P1Node P1Document::DocumentElement() const { return P1Node(xmlDocGetRootElement(doc_)); }

P1Node P1Document::CreateDocumentElement(const std::string& name)
{
    xmlNode* root = xmlNewDocNode(doc_, nullptr, X(name), nullptr);
    if (!root)
        throw Error("Brak pamięci na element " + name);
    // libxml2 unlinks the previous root and hands it back without freeing it, so it is released
    // here. The new root has no namespace until "xmlns" is set on it.
    if (xmlNode* old = xmlDocSetRootElement(doc_, root))
        xmlFreeNode(old);
    return P1Node(root);
}

std::vector<P1Node> P1Document::ChildElements() const
{
    std::vector<P1Node> list;
    for (xmlNode* c = doc_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            list.emplace_back(c);
    return list;
}

// ---------------------------------------------------------------------------
// Navigation

P1Node KorzenDokumentu(const P1Document& document)
{
    // Compares the local name, so the root is accepted under any prefix. Another root element
    // gives an empty node, not an error.
    for (const P1Node& n : document.ChildElements())
        if (n.LocalName() == "ClinicalDocument")
            return n;
    return {};
}

// Takes the first match at each step and never goes back. For "a.b", if the first "a" has no "b"
// but the second has, the result is empty, whereas WezlyWgSciezki would find it. An empty path
// returns the start node.
P1Node WezelWgSciezki(P1Node start, const std::string& path)
{
    if (!start)
        return {};
    if (path.empty())
        return start;
    xmlNode* current = start.Handle();
    for (const std::string& step : SplitString(path, ".")) {
        const std::string local = LocalPart(step);
        xmlNode* found = nullptr;
        for (xmlNode* c = current->children; c && !found; c = c->next)
            if (NameMatches(c, step, local))
                found = c;
        if (!found)
            return {};
        current = found;
    }
    return P1Node(current);
}

void WezlyWgSciezki(P1Node start, const std::string& path, TP1_NodeList& list)
{
    // Cleared before any early return, so an empty start node leaves no results from an earlier
    // search in a reused list.
    list.clear();
    if (!start)
        return;
    if (path.empty()) {
        list.push_back(start);
        return;
    }
    WalkPath(start.Handle(), SplitString(path, "."), 0, list);
}

TP1_NodeList WezlyWgSciezki(P1Node start, const std::string& path)
{
    TP1_NodeList list;
    WezlyWgSciezki(start, path, list);
    return list;
}

P1Node WezelZAtrybutem(P1Node parent, const std::string& name, const std::string& attribute,
                       const std::string& value)
{
    return ChildWithAttribute(parent, name, attribute, [&](const std::string& v) { return v == value; });
}

P1Node WezelZAtrybutemOd(P1Node parent, const std::string& name, const std::string& attribute,
                         const std::string& prefix)
{
    // Every string begins with an empty prefix, so without this test the first child having the
    // attribute would be returned. Prefixes ending in a dot keep branches apart: "1.2." accepts
    // "1.2.616" but not "1.20.5".
    if (prefix.empty())
        return {};
    return ChildWithAttribute(parent, name, attribute,
                              [&](const std::string& v) { return v.rfind(prefix, 0) == 0; });
}

std::string WartoscWgSciezki(P1Node start, const std::string& path)
{
    // A path that leads nowhere yields an empty node whose text is empty, so callers need no check
    // of their own.
    return WezelWgSciezki(start, path).Text();
}

std::string AtrybutWgSciezki(P1Node start, const std::string& path, const std::string& attribute)
{
    return WezelWgSciezki(start, path).Attribute(attribute);
}

// ---------------------------------------------------------------------------
// Writers

void UstawAtrybutNiepusty(P1Node node, const std::string& name, const std::string& value)
{
    // Trimming serves the test alone: a value of spaces is dropped, but " A" is written with its
    // space.
    if (!Trim(value).empty())
        node.SetAttribute(name, value);
}

P1Node DodajWezelTekstowy(P1Node parent, const std::string& name, const std::string& value)
{
    // Tests for an empty string without trimming, so a value of spaces still creates the element.
    // When nothing is created the returned node is empty.
    if (value.empty())
        return {};
    P1Node child = parent.AddChild(name);
    child.SetText(value);
    return child;
}

void UstawIdentyfikatorII(P1Node node, const std::string& root, const std::string& extension,
                          const std::string& displayable)
{
    UstawAtrybutNiepusty(node, "root", root);
    UstawAtrybutNiepusty(node, "extension", extension);
    UstawAtrybutNiepusty(node, "displayable", displayable);
}

P1Node DodajTemplateId(P1Node parent, const std::string& root, const std::string& extension)
{
    P1Node node = parent.AddChild("templateId");
    UstawIdentyfikatorII(node, root, extension, "");
    return node;
}

// Blank parts are left out, so one function serves both a full code and an element carrying
// nullFlavor alone.
void UstawKodCD(P1Node node, const std::string& code, const std::string& codeSystem,
                const std::string& codeSystemName, const std::string& displayName, const std::string& nullFlavor)
{
    UstawAtrybutNiepusty(node, "code", code);
    UstawAtrybutNiepusty(node, "codeSystem", codeSystem);
    UstawAtrybutNiepusty(node, "codeSystemName", codeSystemName);
    UstawAtrybutNiepusty(node, "displayName", displayName);
    UstawAtrybutNiepusty(node, "nullFlavor", nullFlavor);
}

P1Node DodajKwalifikator(P1Node parent, const std::string& nameCode, const std::string& nameCodeSystem,
                         const std::string& nameCodeSystemName, const std::string& nameDisplayName,
                         const std::string& valueCode, const std::string& valueCodeSystem,
                         const std::string& valueCodeSystemName, const std::string& valueDisplayName,
                         const std::string& valueNullFlavor)
{
    P1Node qualifier = parent.AddChild("qualifier");
    UstawKodCD(qualifier.AddChild("name"), nameCode, nameCodeSystem, nameCodeSystemName, nameDisplayName);
    UstawKodCD(qualifier.AddChild("value"), valueCode, valueCodeSystem, valueCodeSystemName, valueDisplayName,
               valueNullFlavor);
    return qualifier;
}

void UstawClassMoodCode(P1Node node, const std::string& classCode, const std::string& moodCode)
{
    UstawAtrybutNiepusty(node, "classCode", classCode);
    UstawAtrybutNiepusty(node, "moodCode", moodCode);
}

// Builds entry, organizer, component and observation: kod and nazwa describe the kind of diagnosis
// on the organizer, icd and opis the diagnosis itself. The const char* arguments become strings
// and must not be null.
P1Node WpisRozpoznania(P1Node section, const char* szablon, const char* kod, const char* nazwa,
                       const std::string& icd, const std::string& opis, const char* odwolanie)
{
    P1Node entry = section.AddChild("entry");
    DodajTemplateId(entry, szablon);
    P1Node organizer = entry.AddChild("organizer");
    UstawClassMoodCode(organizer, "BATTERY", "EVN");
    UstawKodCD(organizer.AddChild("code"), kod, "2.16.840.1.113883.6.96", "SNOMED CT", nazwa);
    organizer.AddChild("statusCode").SetAttribute("code", "completed");
    P1Node observation = organizer.AddChild("component").AddChild("observation");
    UstawClassMoodCode(observation, "OBS", "EVN");
    UstawKodCD(observation.AddChild("code"), icd, "2.16.840.1.113883.6.3", "icd10", opis);
    // Written without the blank test, so the value attribute appears even for an empty odwolanie.
    observation.AddChild("text").AddChild("reference").SetAttribute("value", odwolanie);
    return entry;
}

P1Node DodajCustodian(P1Node parent, const std::string& templateRoot, const TP1_Firma* firma)
{
    P1Node custodian = parent.AddChild("custodian");
    DodajTemplateId(custodian, templateRoot);
    P1Node id = custodian.AddChild("assignedCustodian").AddChild("representedCustodianOrganization").AddChild("id");
    if (firma) {
        UstawIdentyfikatorII(id, firma->Id_podmiotu_root(), firma->Id_podmiotu_ext(), "false");
    } else {
        // Without a firma the custodian is identified by the root alone; the empty extension is
        // omitted, and the name is given as assigningAuthorityName.
        UstawIdentyfikatorII(id, P1Root(P1Oid::Csioz), "", "false");
        id.SetAttribute("assigningAuthorityName", "CSIOZ");
    }
    return custodian;
}

// The code "X" means there is no payer to name: it gives nullFlavor "NA" if allowed, otherwise no
// element at all and an empty node.
P1Node DodajPerformer(P1Node parent, const std::string& code, bool allowNullFlavor)
{
    if (code == "X" && !allowNullFlavor)
        return {};
    P1Node performer = parent.AddChild("performer");
    performer.SetAttribute("typeCode", "PRF");
    P1Node id = performer.AddChild("assignedEntity").AddChild("id");
    if (code == "X") {
        // Set first, before the numeric test, because "X" is not a number and would otherwise be
        // written as an extension.
        id.SetAttribute("nullFlavor", "NA");
    } else if (StrToIntDef(code, 0) < 1) {
        // Text that is not a number, zero and negative numbers go under the other-payer root;
        // positive numbers go under the branch root. So "07" counts as 7, yet the extension keeps
        // its leading zero.
        UstawIdentyfikatorII(id, P1Root(P1Oid::PerformerOther), code, "true");
    } else {
        UstawIdentyfikatorII(id, P1Root(P1Oid::NfzBranch), code, "true");
    }
    return performer;
}

// ---------------------------------------------------------------------------
// Formats

std::string DataHL7(TDateTime value) { return FormatDateTime("yyyymmdd", value); }

std::string DataZNazwaMiesiaca(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    // The day has no leading zero, giving for example "3 maja 2017 r.".
    return std::to_string(day) + " " + kMiesiace[month - 1] + " " + std::to_string(year) + " r.";
}

std::string NazwaTransformatyCDA(const std::string& version) { return "CDA_PL_IG_" + version + ".xsl"; }

// Splits leading text from a number by dropping characters until the rest parses as non-zero:
// "x12" becomes prefix "x" and text "12". Zero counts as no number, so "x0" is left whole with an
// empty prefix.
void OddzielLiczbe(std::string& text, std::string& prefix)
{
    prefix.clear();
    std::string rest = text;
    double value = 0;
    while (!rest.empty()) {
        value = ParseFloatDef(rest, 0);
        if (value != 0)
            break;
        // One whole character (a UTF-8 sequence) moves to the prefix.
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. Moving them together with the
        // first byte keeps a Polish letter from being cut in two.
        while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80)
            ++length;
        prefix += rest.substr(0, length);
        rest.erase(0, length);
    }
    if (value != 0) {
        // The number is printed anew, so its spelling may differ from the input.
        text = FloatToText(value);
    } else {
        // By now the prefix holds the entire input; clearing it and leaving text alone marks that
        // nothing was split off.
        prefix.clear();
    }
}

std::string LiczbaHL7(double value) { return ReplaceAllText(FloatToText(value), ",", "."); }

std::string LiczbaHL7(double value, int maxDecimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, RoundValue(maxDecimals, value), std::chars_format::fixed,
                      maxDecimals);
    std::string text(buffer, result.ptr);
    // Without this test the zeros of a whole number would be stripped too, turning "10" into "1".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative value can round to negative zero, and "-0.00" is stripped down to "-0".
    if (text == "-0")
        text = "0";
    return text;
}

// ---------------------------------------------------------------------------
// Finished text

namespace {

// Turns "A&B" into "A-B" and drops carriage returns while keeping line feeds, so a CR LF pair
// becomes a single LF.
std::string ValueForP1(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        if (ch == '&')
            out += '-';
        else if (ch != '\r')
            out += ch;
    }
    return out;
}

// Handles the node, its following siblings and, by recursion, everything below them. Text and
// attribute values are changed; CDATA sections are left as they are.
void CleanValues(xmlNode* node)
{
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_TEXT_NODE && n->content) {
            // In the tree the text is unescaped, so "&" here is the character itself, not the
            // start of an entity.
            const std::string text(reinterpret_cast<const char*>(n->content));
            if (text.find_first_of("&\r") != std::string::npos)
                xmlNodeSetContent(n, X(ValueForP1(text)));
        } else if (n->type == XML_ELEMENT_NODE) {
            for (xmlAttr* a = n->properties; a; a = a->next) {
                xmlChar* raw = xmlNodeListGetString(n->doc, a->children, 1);
                const std::string value = raw ? reinterpret_cast<const char*>(raw) : "";
                xmlFree(raw);
                if (value.find_first_of("&\r") != std::string::npos)
                    xmlSetNsProp(n, a->ns, a->name, X(ValueForP1(value)));
            }
            CleanValues(n->children);
        }
    }
}

} // namespace

// Changes the passed document: values are cleaned and the stylesheet instruction is replaced, so a
// later SaveToXML shows this too. A document without a root raises an error.
std::string TekstDokumentuCDA(P1Document& document, const std::string& AWersja)
{
    xmlDoc* doc = document.Handle();
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root)
        throw Error("Dokument P1 jest pusty");
    CleanValues(root);
    for (xmlNode* n = doc->children; n;) {
        // Read before the node may be freed. Removing old instructions first means that repeated
        // calls leave one stylesheet line, not several.
        xmlNode* next = n->next;
        if (n->type == XML_PI_NODE && n->name && std::strcmp(reinterpret_cast<const char*>(n->name), "xml-stylesheet") == 0) {
            xmlUnlinkNode(n);
            xmlFreeNode(n);
        }
        n = next;
    }
    const std::string instruction = "href=\"" + NazwaTransformatyCDA(AWersja) + "\" type=\"text/xsl\"";
    xmlNode* pi = xmlNewDocPI(doc, X("xml-stylesheet"), X(instruction));
    // Placed directly before the root, as a stylesheet instruction belongs in the prolog.
    xmlAddPrevSibling(root, pi);

    xmlBuffer* buffer = xmlBufferCreate();
    xmlOutputBuffer* out = xmlOutputBufferCreateBuffer(buffer, nullptr);
    // Written by hand because dumping single nodes produces no XML declaration. Formatting is off
    // in the dump, so no whitespace is added to the content.
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    xmlOutputBufferWrite(out, static_cast<int>(declaration.size()), declaration.c_str());
    for (xmlNode* n = doc->children; n; n = n->next)
        xmlNodeDumpOutput(out, doc, n, 0, 0, "UTF-8");
    // Closing flushes the pending output into the buffer, so it must come before the content is
    // read. It does not free the buffer, which is released separately.
    xmlOutputBufferClose(out);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                     static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return XmlBreakLines(text);
}

// ---------------------------------------------------------------------------
// Data classes

void TP1_DataObject::DoBledu(const std::string& ABlad)
{
    // Collects the message instead of throwing, so one pass can report several errors. The flag
    // set with it is what WyswietlBledy and WywalBledy test.
    bledy_.push_back(ABlad);
    saBledy_ = true;
}

std::string TP1_DataObject::TekstBledow() const
{
    std::string text;
    for (const std::string& b : bledy_)
        AppendWithSeparator(text, kMessageLineBreak, b);
    return text;
}

// Shows the messages and keeps them, so WywalBledy can still throw afterwards.
void TP1_DataObject::WyswietlBledy() const
{
    if (saBledy_)
        InfoMessageLines(bledy_);
}

void TP1_DataObject::WywalBledy() const
{
    // All collected messages travel in one exception, in the order they were added.
    if (saBledy_)
        throw Error(TekstBledow());
}

TP1_ClinicalDocument::TP1_ClinicalDocument(P1Document& ADocument, const std::string& AWersja) : document_(ADocument)
{
    // Discards whatever the document held, so nodes taken from it earlier become invalid.
    document_.Clear();
    clinicalDocument_ = document_.CreateDocumentElement("ClinicalDocument");
    // Comes before any child is added, so that typeId and all later unprefixed elements fall into
    // this namespace.
    clinicalDocument_.SetAttribute("xmlns", kHL7Namespace);
    const std::string extPL = P1Wire().ExtPLNamespace(AWersja);
    // If no namespace is known for the level, extPL stays undeclared and AddChild writes such
    // names literally.
    if (!extPL.empty())
        clinicalDocument_.SetAttribute("xmlns:extPL", extPL);
    // Has to precede "xsi:type", which SetAttribute resolves by looking for this declaration.
    clinicalDocument_.SetAttribute("xmlns:xsi", kXsiNamespace);
    clinicalDocument_.SetAttribute("xsi:type", "extPL:ClinicalDocument");
    UstawIdentyfikatorII(clinicalDocument_.AddChild("typeId"), P1Root(P1Oid::TypeId),
                         P1Root(P1Oid::TypeIdExtension), "");
}

} // namespace qel
