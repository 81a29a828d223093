#pragma once
// Typed XML data binding: documents, element bindings, lists and collections.
// A binding object is a typed view of one element; it holds no copy of the
// data, every read and write goes to the tree. The document owns the tree and
// every binding object made for it; callers only hold plain pointers, valid
// until the document is cleared, reloaded or destroyed (a removed element and
// its bindings stay alive, detached, until then).
//
// The message families written against this runtime disagree in a few
// details (which names match, namespace filtering, what an insert past the
// end does); each binding unit states its choice in an XmlBindingConvention.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace qel {

class TXMLNode;
class TXMLNodeCollection;
class TXMLDocument;

using IXMLNode = TXMLNode;
using IXMLNodeCollection = TXMLNodeCollection;
using IXMLDocument = TXMLDocument;

// How a name given by a binding matches a node of the tree.
enum class XmlNameMatch {
    Qualified,          // the qualified name (prefix included) only
    QualifiedOrLocal,   // first node in order whose qualified or local name equals it
    QualifiedThenLocal, // a qualified match wins over an earlier local match
    Local,              // the local name only
};

struct XmlBindingConvention {
    XmlNameMatch childLookup = XmlNameMatch::QualifiedOrLocal;
    XmlNameMatch attributeLookup = XmlNameMatch::Qualified;
    XmlNameMatch registrationLookup = XmlNameMatch::QualifiedOrLocal;
    XmlNameMatch itemMembership = XmlNameMatch::QualifiedOrLocal;
    // Child lookup and class registration see only children in the element's
    // own namespace (any child when the element has none).
    bool childrenInOwnNamespaceOnly = false;
    // Insert at a position past the last child appends instead of failing.
    bool insertPastEndAppends = false;

    // NFZ service reports and their confirmations (SWX, SWZ, PZX).
    static XmlBindingConvention NfzServiceReports();
    // NFZ settlement messages (RUMX 2.5/2.8, DKZ, WDX, RDZ, SWX 7.5).
    static XmlBindingConvention NfzSettlementMessages();
    // NFZ declaration and statement messages and the ZUS annulment (DKX, RUMX 2.1/2.4, AZLA).
    static XmlBindingConvention NfzDeclarationMessages();
    // Waiting-list messages (AP-KOLCE, DiLO, waiting-lists report and confirmation).
    static XmlBindingConvention WaitingListMessages();
    // Payer documents of invoicing and medical-device orders.
    static XmlBindingConvention PayerDocuments();
    // The e-ZLA sick-leave document.
    static XmlBindingConvention SickLeaveDocument();
};

// Error texts raised by the runtime, as the callers expect them.
namespace xmlerr {
std::string ConversionError(const std::string& fromType, const std::string& toType);
std::string ListIndexError(long long index);
std::string NodeNotFound(const std::string& name);
std::string NotSingleTextNode(const std::string& name);
inline constexpr const char* kItemTagNotInitialized = "ItemTag property is not initialized";
inline constexpr const char* kInterfaceNotSupported = "Interface not supported";
inline constexpr const char* kNotAChild = "Node is not a child of this element";
} // namespace xmlerr

// Text conversions of the typed accessors (exposed for tests and lists of values).
namespace xmlvalue {
int32_t ToInt32(const std::string& text);
uint32_t ToUInt32(const std::string& text); // low 32 bits of a signed 64-bit value
int64_t ToInt64(const std::string& text);
bool ToBoolean(const std::string& text);
std::string FromInt32(int32_t value);
std::string FromUInt32(uint32_t value);
std::string FromInt64(int64_t value);
std::string FromBoolean(bool value);
std::string ToText(const std::string& nodeValue); // fails on the empty (null) value
} // namespace xmlvalue

using XmlNodeFactory = std::unique_ptr<TXMLNode> (*)();
using XmlItemCheck = bool (*)(const TXMLNode*);

template <class T>
std::unique_ptr<TXMLNode> MakeXmlNode() { return std::make_unique<T>(); }
template <class T>
bool IsXmlNodeOf(const TXMLNode* node) { return dynamic_cast<const T*>(node) != nullptr; }

// A binding of one element (also a plain, unregistered element).
class TXMLNode {
public:
    TXMLNode() = default;
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;
    virtual ~TXMLNode();

    // Construction step: registers child classes and makes collections.
    virtual void AfterConstruction() {}

    TXMLDocument& OwnerDocument() const { return *doc_; }
    std::string NodeName() const;     // qualified name
    std::string LocalName() const;
    std::string Prefix() const;
    std::string NamespaceURI() const;

    // Attributes.
    bool HasAttribute(const std::string& name) const;
    std::string GetAttribute(const std::string& name);   // lookup with auto-create
    void SetAttribute(const std::string& name, const std::string& value);
    void RemoveAttribute(const std::string& name);       // "no value"
    std::vector<std::string> AttributeNames() const;     // qualified, in order

    // The line of the element's start tag in the text it was read from (0
    // for an element made in memory).
    int Line() const;

    // Text of the element (its single text child).
    std::string Text() const;
    void SetText(const std::string& value);

    // Children.
    int ChildNodeCount() const;                 // all child nodes
    TXMLNode* ChildElement(const std::string& tag); // lookup with auto-create
    bool HasChildElement(const std::string& tag) const;
    std::vector<TXMLNode*> ChildElements();     // bound, in document order
    TXMLNode* ParentNode() const;
    TXMLNode* AddChild(const std::string& tag, int index = -1);
    // A child of a namespace of its own (a signature inside a document of
    // another namespace): found by local name and namespace whatever the
    // convention says; created when absent, with the prefix, which is
    // declared on the new element unless it is bound to that namespace here.
    TXMLNode* ChildElementNS(const std::string& localName, const std::string& namespaceURI,
                             const std::string& prefix);

    void DeclareNamespace(const std::string& prefix, const std::string& uri);

    // Interface cast.
    template <class T>
    T* As() {
        T* typed = dynamic_cast<T*>(this);
        if (!typed) ThrowInterfaceNotSupported();
        return typed;
    }

protected:
    // Accessor building blocks for the generated or hand-written bindings.
    std::string ReadText(const char* name) { return GetAttribute(name); }
    void WriteText(const char* name, const std::string& v) { SetAttribute(name, v); }
    int32_t ReadInt32(const char* name) { return xmlvalue::ToInt32(GetAttribute(name)); }
    void WriteInt32(const char* name, int32_t v) { SetAttribute(name, xmlvalue::FromInt32(v)); }
    uint32_t ReadUInt32(const char* name) { return xmlvalue::ToUInt32(GetAttribute(name)); }
    void WriteUInt32(const char* name, uint32_t v) { SetAttribute(name, xmlvalue::FromUInt32(v)); }
    int64_t ReadInt64(const char* name) { return xmlvalue::ToInt64(GetAttribute(name)); }
    void WriteInt64(const char* name, int64_t v) { SetAttribute(name, xmlvalue::FromInt64(v)); }
    bool ReadBoolean(const char* name) { return xmlvalue::ToBoolean(GetAttribute(name)); }
    void WriteBoolean(const char* name, bool v) { SetAttribute(name, xmlvalue::FromBoolean(v)); }
    std::string ReadChildText(const char* tag) { return ChildElement(tag)->Text(); }
    void WriteChildText(const char* tag, const std::string& v) { ChildElement(tag)->SetText(v); }
    int32_t ReadChildInt32(const char* tag) { return xmlvalue::ToInt32(ReadChildText(tag)); }
    void WriteChildInt32(const char* tag, int32_t v) { WriteChildText(tag, xmlvalue::FromInt32(v)); }
    uint32_t ReadChildUInt32(const char* tag) { return xmlvalue::ToUInt32(ReadChildText(tag)); }
    void WriteChildUInt32(const char* tag, uint32_t v) { WriteChildText(tag, xmlvalue::FromUInt32(v)); }
    int64_t ReadChildInt64(const char* tag) { return xmlvalue::ToInt64(ReadChildText(tag)); }
    void WriteChildInt64(const char* tag, int64_t v) { WriteChildText(tag, xmlvalue::FromInt64(v)); }
    bool ReadChildBoolean(const char* tag) { return xmlvalue::ToBoolean(ReadChildText(tag)); }
    void WriteChildBoolean(const char* tag, bool v) { WriteChildText(tag, xmlvalue::FromBoolean(v)); }

    template <class T>
    T* ChildAs(const char* tag) { return ChildElement(tag)->template As<T>(); }

    template <class T>
    void RegisterChildNode(const std::string& tag) { RegisterChildNode(tag, &MakeXmlNode<T>); }
    void RegisterChildNode(const std::string& tag, XmlNodeFactory factory);
    // A child class bound only to the element of that local name in that
    // namespace (the counterpart of ChildElementNS).
    template <class T>
    void RegisterChildNodeNS(const std::string& localName, const std::string& namespaceURI) {
        RegisterChildNodeNS(localName, namespaceURI, &MakeXmlNode<T>);
    }
    void RegisterChildNodeNS(const std::string& localName, const std::string& namespaceURI, XmlNodeFactory factory);

    // A list over this element's children with the item tag; owned by this node.
    template <class L>
    L* CreateCollection(const std::string& itemTag) {
        auto list = std::make_unique<L>();
        L* raw = list.get();
        AttachCollection(std::move(list), itemTag, &IsXmlNodeOf<typename L::ItemType>);
        return raw;
    }

    static void ThrowInterfaceNotSupported();

private:
    friend class TXMLDocument;
    friend class TXMLNodeCollection;
    // Names are kept once per document: every binding of a large list
    // registers the same few tags in the same namespace.
    struct Registration {
        const std::string* tag;
        const std::string* namespaceURI;
        XmlNodeFactory factory;
        bool exactNamespace;   // local name in exactly that namespace
    };
    const std::string* InternName(const std::string& name) const;
    void AttachCollection(std::unique_ptr<TXMLNodeCollection> list, const std::string& itemTag, XmlItemCheck check);
    _xmlNode* FindChild(const std::string& tag) const;
    _xmlNode* NewChildElement(const std::string& tag, bool takeParentPrefix, const std::string& itemNamespace);
    void InsertChild(_xmlNode* child, int index);
    XmlNodeFactory FactoryFor(_xmlNode* child) const;

    TXMLDocument* doc_ = nullptr;
    _xmlNode* node_ = nullptr;
    std::vector<Registration> registrations_;
    std::vector<std::unique_ptr<TXMLNodeCollection>> collections_;
};

// The children with one item tag of a holding element: the element itself
// (collection-based element binding) or its parent (list binding).
class TXMLNodeCollection : public TXMLNode {
public:
    int Count();
    TXMLNode* Nodes(int index);
    void Clear();
    void Delete(int index);
    int Remove(TXMLNode* node);
    TXMLNode* AddItem(int index);

    const std::string& ItemTag() const { return *itemTag_; }
    const std::string& ItemNamespace() const { return *itemNamespace_; }

    // Lists of values: items holding text, read as a node value (an empty
    // item is no value and fails the conversion).
    std::string ValueAt(int index);
    TXMLNode* AddValue(const std::string& text) { return InsertValue(-1, text); }
    TXMLNode* InsertValue(int index, const std::string& text);

protected:
    // Collection-based element binding: its own children are the items.
    template <class Item>
    void SetItem(const std::string& tag) {
        RegisterChildNode<Item>(tag);
        itemTag_ = InternName(tag);
        itemCheck_ = &IsXmlNodeOf<Item>;
    }
    template <class Item>
    Item* ItemAs(int index) { return Nodes(index)->template As<Item>(); }
    template <class Item>
    Item* AddAs() { return AddItem(-1)->template As<Item>(); }
    template <class Item>
    Item* InsertAs(int index) { return AddItem(index)->template As<Item>(); }

    void AfterConstruction() override;

private:
    friend class TXMLNode;
    // The items in document order, kept until the tree's children change
    // (walking a list item by item must not rebuild it for each item).
    const std::vector<_xmlNode*>& ItemNodes();
    TXMLNode* Holder() { return holder_ ? holder_ : this; }

    std::vector<_xmlNode*> items_;
    std::uint64_t itemsGeneration_ = ~std::uint64_t{0};
    // Whether the class a factory makes is one of the items: known without
    // binding the children, so counting a list binds nothing.
    bool MakesItem(XmlNodeFactory factory);
    std::vector<std::pair<XmlNodeFactory, bool>> itemFactories_;

    TXMLNode* holder_ = nullptr;
    static const std::string kNoName;
    const std::string* itemTag_ = &kNoName;
    const std::string* itemNamespace_ = &kNoName;
    XmlItemCheck itemCheck_ = nullptr;
};

// A list binding over the children of its parent; Item is the item class.
template <class Item>
class TXMLBindingList : public TXMLNodeCollection {
public:
    using ItemType = Item;
    Item* Add() { return this->template AddAs<Item>(); }
    Item* Insert(int index) { return this->template InsertAs<Item>(index); }
    Item* Items(int index) { return this->template ItemAs<Item>(index); }
    Item* operator[](int index) { return Items(index); }
};

// A list of plain text items.
class TXMLValueList : public TXMLNodeCollection {
public:
    using ItemType = TXMLNode;
    std::string Items(int index) { return ValueAt(index); }
    TXMLNode* Add(const std::string& text) { return AddValue(text); }
    TXMLNode* Insert(int index, const std::string& text) { return InsertValue(index, text); }
};

// Limits on outside documents. The largest service reports stay well below
// the default; a bigger text is refused before it is parsed.
struct XmlLoadLimits {
    std::size_t maxBytes = 32u * 1024u * 1024u;
    // No message has an element with more attributes; libxml2 compares each
    // attribute with every other one of its element, so thousands hang it.
    std::size_t maxAttributesPerElement = 256;
    // The parsed tree costs some hundred bytes per element, attribute and text
    // node; a text is refused before parsing when its tree would take more
    // than this many times the text (plus treeSlackBytes for small texts).
    std::size_t maxTreeToTextRatio = 24;
    std::size_t treeSlackBytes = 8u * 1024u * 1024u;
    // Every prefix is looked up among the declarations in scope, one by one:
    // declarations piled up on many levels make each element cost as much as
    // all of them. Messages declare a handful on their root; a signed or
    // enveloped one a few more on the way down.
    std::size_t maxNamespaceDeclarationsPerElement = 64;
    std::size_t maxNamespacesInScope = 128;   // declared on an element and its ancestors
};

// What a text's tree would cost, counted without parsing it.
struct XmlTextShape {
    std::size_t elements = 0;
    std::size_t attributes = 0;
    std::size_t textNodes = 0;
    std::size_t mostAttributes = 0;   // on one element
    std::size_t mostNamespaceDeclarations = 0;   // on one element
    std::size_t mostNamespacesInScope = 0;       // on one element and its ancestors
    std::size_t TreeBytes() const;
};
XmlTextShape MeasureXmlText(const std::string& xml);
// Refuses (qel::Error) a text over the limits: its size, and a shape whose
// parsing or tree would cost far more than its size.
void CheckXmlTextShape(const std::string& xml, const XmlLoadLimits& limits);
// An outside text parsed under those limits, with network access off and any
// DTD or entity declaration refused before anything is expanded (qel::Error
// for a refused or malformed text). Blank text between elements is dropped.
// The caller owns the tree (xmlFreeDoc).
_xmlDoc* ParseOutsideXml(const std::string& xml, const XmlLoadLimits& limits);

class TXMLDocument {
public:
    explicit TXMLDocument(XmlBindingConvention convention = {});
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    const XmlBindingConvention& Convention() const { return convention_; }
    void SetConvention(const XmlBindingConvention& c) { convention_ = c; }
    // doNodeAutoCreate: absent nodes are created on lookup.
    bool NodeAutoCreate() const { return nodeAutoCreate_; }
    void SetNodeAutoCreate(bool on) { nodeAutoCreate_ = on; }
    XmlLoadLimits& LoadLimits() { return limits_; }

    // Drops the tree and every binding; a fresh empty document (version 1.0, UTF-8).
    void Clear();
    // Outside text: entities, DTDs and network access are refused.
    void LoadFromXML(const std::string& xml);
    void LoadFromFile(const std::string& path);
    std::string SaveToXML() const;
    void SaveToFile(const std::string& path) const;

    bool HasDocumentElement() const;
    // The local name and the namespace of the document element, read
    // without binding it; empty when there is none (or it has no namespace).
    std::string DocumentElementLocalName() const;
    std::string DocumentElementNamespaceURI() const;
    TXMLNode* DocumentElement();

    // The root element bound to T; created (in namespaceURI, or none) when absent.
    template <class T>
    T* GetDocBinding(const std::string& tag, const std::string& namespaceURI = "") {
        return DocBinding(tag, &MakeXmlNode<T>, namespaceURI)->template As<T>();
    }
    TXMLNode* DocBinding(const std::string& tag, XmlNodeFactory factory, const std::string& namespaceURI);

    std::size_t BindingCount() const { return bindings_.size(); }

private:
    friend class TXMLNode;
    friend class TXMLNodeCollection;
    TXMLNode* Bind(_xmlNode* node, XmlNodeFactory factory);
    TXMLNode* BindChild(_xmlNode* node, const TXMLNode& holder);
    void Detach(_xmlNode* node);
    void FreeAll();

    // Every change of an element's children moves the generation on.
    void Changed() { ++generation_; }

    const std::string* Intern(const std::string& name);
    std::unordered_set<std::string> names_;   // kept for the document's life

    XmlBindingConvention convention_;
    bool nodeAutoCreate_ = true;
    std::uint64_t generation_ = 0;
    XmlLoadLimits limits_;
    _xmlDoc* doc_ = nullptr;
    std::unordered_map<_xmlNode*, std::unique_ptr<TXMLNode>> bindings_;
    std::vector<_xmlNode*> detached_;
};

} // namespace qel
