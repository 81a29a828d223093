// Binding runtime over a small made-up message.
#include "QelErrors.h"
#include "QelXmlBinding.h"

#include <gtest/gtest.h>

#include <functional>

namespace toy {
using namespace qel;

class TXMLLeaf : public TXMLNode {
public:
    std::string GetName() { return ReadText("name"); }
    void SetName(const std::string& v) { WriteText("name", v); }
};
using IXMLLeaf = TXMLLeaf;

class TXMLOther : public TXMLNode {};

class TXMLLeafList : public TXMLBindingList<TXMLLeaf> {};

// Collection-based element: its children "leaf" are its items.
class TXMLBag : public TXMLNodeCollection {
public:
    std::string GetKind() { return ReadText("kind"); }
    void SetKind(const std::string& v) { WriteText("kind", v); }
    TXMLLeaf* Items(int i) { return ItemAs<TXMLLeaf>(i); }
    TXMLLeaf* Add() { return AddAs<TXMLLeaf>(); }
    TXMLLeaf* Insert(int i) { return InsertAs<TXMLLeaf>(i); }
    void AfterConstruction() override {
        SetItem<TXMLLeaf>("leaf");
        TXMLNodeCollection::AfterConstruction();
    }
};

class TXMLSub : public TXMLNode {
public:
    TXMLLeaf* GetPacjent() { return ChildAs<TXMLLeaf>("pacjent"); }
    TXMLLeafList* GetLeaf() { return FLeaf; }
    void AfterConstruction() override {
        RegisterChildNode<TXMLLeaf>("pacjent");
        RegisterChildNode<TXMLLeaf>("leaf");
        FLeaf = CreateCollection<TXMLLeafList>("leaf");
    }
    TXMLLeafList* FLeaf = nullptr;
};
class TXMLSubList : public TXMLBindingList<TXMLSub> {};

class TXMLRoot : public TXMLNode {
public:
    std::string GetTyp() { return ReadText("typ"); }
    void SetTyp(const std::string& v) { WriteText("typ", v); }
    std::string GetWersja() { return ReadText("wersja"); }
    void SetWersja(const std::string& v) { WriteText("wersja", v); }
    std::string GetNfzwersja() { return ReadText("nfz:wersja"); }
    void SetNfzwersja(const std::string& v) { WriteText("nfz:wersja", v); }
    uint32_t GetNrgen() { return ReadUInt32("nr-gen"); }
    void SetNrgen(uint32_t v) { WriteUInt32("nr-gen", v); }
    int32_t GetPlec() { return ReadInt32("plec"); }
    void SetPlec(int32_t v) { WriteInt32("plec", v); }
    int64_t GetSuma() { return ReadInt64("suma"); }
    void SetSuma(int64_t v) { WriteInt64("suma", v); }
    bool GetFlaga() { return ReadBoolean("flaga"); }
    void SetFlaga(bool v) { WriteBoolean("flaga", v); }
    std::string GetOpis() { return ReadChildText("opis"); }
    void SetOpis(const std::string& v) { WriteChildText("opis", v); }
    TXMLLeaf* GetHead() { return ChildAs<TXMLLeaf>("head"); }
    TXMLBag* GetBag() { return ChildAs<TXMLBag>("bag"); }
    TXMLLeafList* GetLeaf() { return FLeaf; }
    TXMLSubList* GetSub() { return FSub; }
    TXMLOther* GetOther() { return ChildAs<TXMLOther>("head"); }
    void AfterConstruction() override {
        RegisterChildNode<TXMLLeaf>("head");
        RegisterChildNode<TXMLBag>("bag");
        RegisterChildNode<TXMLLeaf>("leaf");
        RegisterChildNode<TXMLSub>("nfz:sub");
        FLeaf = CreateCollection<TXMLLeafList>("leaf");
        FSub = CreateCollection<TXMLSubList>("nfz:sub");
    }
    TXMLLeafList* FLeaf = nullptr;
    TXMLSubList* FSub = nullptr;
};
} // namespace toy

namespace {
using namespace qel;
using toy::TXMLRoot;

constexpr const char* kDefaultNs = "http://example.test/msg";
constexpr const char* kNfzNs = "http://example.test/nfz";

struct Fixture {
    explicit Fixture(XmlBindingConvention c = XmlBindingConvention::NfzServiceReports()) : doc(c) {
        root = doc.GetDocBinding<TXMLRoot>("komunikat");
        root->DeclareNamespace("", kDefaultNs);
        root->DeclareNamespace("nfz", kNfzNs);
    }
    std::string Body() {
        std::string xml = doc.SaveToXML();
        auto start = xml.find("<komunikat");
        return xml.substr(start, xml.find_last_not_of('\n') + 1 - start);
    }
    TXMLDocument doc;
    TXMLRoot* root = nullptr;
};

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const qel::Error& e) {
        return e.what();
    }
    return "(no error)";
}

const char* kRootOpen = "<komunikat xmlns=\"http://example.test/msg\" xmlns:nfz=\"http://example.test/nfz\"";

TEST(XmlBindingRoot, FreshRootHasNoAttributesOrChildrenAndChildReadCreatesOnce) {
    Fixture f;
    EXPECT_EQ(f.Body(), std::string(kRootOpen) + "/>");
    auto* head = f.root->GetHead();
    EXPECT_EQ(f.root->GetHead(), head);
    EXPECT_EQ(f.root->ChildNodeCount(), 1);
    EXPECT_EQ(f.Body(), std::string(kRootOpen) + "><head/></komunikat>");
}

TEST(XmlBindingRoot, LoadedRootOfOtherNameIsRefused) {
    TXMLDocument doc;
    doc.LoadFromXML("<inny/>");
    EXPECT_EQ(ErrorOf([&] { doc.GetDocBinding<TXMLRoot>("komunikat"); }), "Interface not supported");
}

TEST(XmlBindingRoot, WrongClassForChildFailsInterfaceCast) {
    Fixture f;
    EXPECT_EQ(ErrorOf([&] { f.root->GetOther(); }), "Interface not supported");
}

TEST(XmlBindingAttributes, TextReadCreatesEmptyAttributeAndWriteReplacesInPlace) {
    Fixture f;
    EXPECT_EQ(f.root->GetTyp(), "");
    f.root->SetWersja("1");
    f.root->SetTyp("SWX");
    f.root->SetTyp("");
    EXPECT_EQ(f.Body(), std::string(kRootOpen) + " typ=\"\" wersja=\"1\"/>");
    f.root->SetTyp("A&B<\"");
    EXPECT_EQ(f.root->GetTyp(), "A&B<\"");
}

struct ConversionCase {
    const char* name;
    const char* stored; // nullptr: attribute absent
    std::function<void(TXMLRoot*)> read;
    const char* error;
};

TEST(XmlBindingAttributes, TypedReadFailuresGiveExactTextAndLeaveEmptyAttribute) {
    const ConversionCase cases[] = {
        {"nr-gen", nullptr, [](TXMLRoot* r) { r->GetNrgen(); }, "Could not convert variant of type (Null) into type (Int64)"},
        {"nr-gen", "", [](TXMLRoot* r) { r->GetNrgen(); }, "Could not convert variant of type (Null) into type (Int64)"},
        {"nr-gen", "x1", [](TXMLRoot* r) { r->GetNrgen(); }, "Could not convert variant of type (UnicodeString) into type (Int64)"},
        {"nr-gen", "99999999999999999999", [](TXMLRoot* r) { r->GetNrgen(); }, "Could not convert variant of type (UnicodeString) into type (Int64)"},
        // Out of the unsigned range: refused, not wrapped into it.
        {"nr-gen", "-1", [](TXMLRoot* r) { r->GetNrgen(); }, "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
        {"nr-gen", "4294967296", [](TXMLRoot* r) { r->GetNrgen(); }, "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
        {"nr-gen", "4294967297", [](TXMLRoot* r) { r->GetNrgen(); }, "Could not convert variant of type (UnicodeString) into type (Cardinal)"},
        {"plec", nullptr, [](TXMLRoot* r) { r->GetPlec(); }, "Could not convert variant of type (Null) into type (Integer)"},
        {"plec", "K", [](TXMLRoot* r) { r->GetPlec(); }, "Could not convert variant of type (UnicodeString) into type (Integer)"},
        {"plec", "2147483648", [](TXMLRoot* r) { r->GetPlec(); }, "Could not convert variant of type (UnicodeString) into type (Integer)"},
        {"plec", " 1", [](TXMLRoot* r) { r->GetPlec(); }, "Could not convert variant of type (UnicodeString) into type (Integer)"},
        {"plec", "+-1", [](TXMLRoot* r) { r->GetPlec(); }, "Could not convert variant of type (UnicodeString) into type (Integer)"},
        {"suma", "", [](TXMLRoot* r) { r->GetSuma(); }, "Could not convert variant of type (Null) into type (Int64)"},
        {"flaga", "", [](TXMLRoot* r) { r->GetFlaga(); }, "Could not convert variant of type (Null) into type (Boolean)"},
        {"flaga", "tak", [](TXMLRoot* r) { r->GetFlaga(); }, "Could not convert variant of type (UnicodeString) into type (Boolean)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + (c.stored ? c.stored : "(absent)"));
        Fixture f;
        if (c.stored) f.root->SetAttribute(c.name, c.stored);
        EXPECT_EQ(ErrorOf([&] { c.read(f.root); }), c.error);
        EXPECT_TRUE(f.root->HasAttribute(c.name));
        EXPECT_EQ(f.root->GetAttribute(c.name), c.stored ? c.stored : "");
    }
}

TEST(XmlBindingAttributes, IntegerTextsAndRoundTrips) {
    struct Case {
        const char* text;
        uint32_t asUnsigned;
    } unsignedReads[] = {{"4294967295", 4294967295u}, {"0", 0u}, {"+7", 7u}, {"007", 7u}};
    for (const auto& c : unsignedReads) {
        SCOPED_TRACE(c.text);
        Fixture f;
        f.root->SetAttribute("nr-gen", c.text);
        EXPECT_EQ(f.root->GetNrgen(), c.asUnsigned);
    }
    Fixture f;
    struct Write {
        std::function<void()> write;
        const char* attr;
        const char* text;
    } writes[] = {
        {[&] { f.root->SetNrgen(4294967295u); }, "nr-gen", "4294967295"},
        {[&] { f.root->SetNrgen(0); }, "nr-gen", "0"},
        {[&] { f.root->SetPlec(-5); }, "plec", "-5"},
        {[&] { f.root->SetPlec(-2147483647 - 1); }, "plec", "-2147483648"},
        {[&] { f.root->SetSuma(-9000000000LL); }, "suma", "-9000000000"},
        {[&] { f.root->SetFlaga(true); }, "flaga", "true"},
        {[&] { f.root->SetFlaga(false); }, "flaga", "false"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.text);
        w.write();
        EXPECT_EQ(f.root->GetAttribute(w.attr), w.text);
    }
    f.root->SetNrgen(4294967295u);
    TXMLDocument again;
    again.LoadFromXML(f.doc.SaveToXML());
    auto* r = again.GetDocBinding<TXMLRoot>("komunikat");
    EXPECT_EQ(r->GetNrgen(), 4294967295u);
    EXPECT_EQ(r->GetSuma(), -9000000000LL);
    EXPECT_FALSE(r->GetFlaga());
}

TEST(XmlBindingAttributes, QualifiedAndLocalAttributeLookupFollowsConvention) {
    // Only the qualified name counts: "wersja" never reads "nfz:wersja".
    {
        Fixture f;
        f.root->SetNfzwersja("N");
        EXPECT_EQ(f.root->GetWersja(), "");
        EXPECT_EQ(f.Body(), std::string(kRootOpen) + " nfz:wersja=\"N\" wersja=\"\"/>");
        f.root->SetWersja("W");
        EXPECT_EQ(f.root->GetNfzwersja(), "N");
        EXPECT_EQ(f.root->GetWersja(), "W");
    }
    // Qualified or local in document order: the earlier "nfz:wersja" is found.
    {
        Fixture f(XmlBindingConvention::NfzSettlementMessages());
        f.root->SetNfzwersja("N");
        f.root->SetWersja("W");
        EXPECT_EQ(f.root->GetWersja(), "N");
    }
    {
        Fixture f(XmlBindingConvention::NfzSettlementMessages());
        f.root->SetWersja("W");
        f.root->SetNfzwersja("N");
        EXPECT_EQ(f.root->GetWersja(), "W");
        EXPECT_EQ(f.root->GetNfzwersja(), "N");
    }
    // A qualified match wins over an earlier local one.
    {
        Fixture f(XmlBindingConvention::SickLeaveDocument());
        f.root->SetNfzwersja("N");
        f.root->SetWersja("W");
        EXPECT_EQ(f.root->GetWersja(), "W");
    }
}

TEST(XmlBindingAttributes, RemoveAndNodeNotFoundWithoutAutoCreate) {
    Fixture f;
    f.root->SetTyp("X");
    f.root->RemoveAttribute("typ");
    EXPECT_FALSE(f.root->HasAttribute("typ"));
    f.doc.SetNodeAutoCreate(false);
    EXPECT_EQ(ErrorOf([&] { f.root->GetTyp(); }), "Node \"typ\" not found");
    EXPECT_EQ(ErrorOf([&] { f.root->GetHead(); }), "Node \"head\" not found");
    EXPECT_EQ(f.Body(), std::string(kRootOpen) + "/>");
}

TEST(XmlBindingText, ElementTextReadWriteAndMixedContent) {
    Fixture f;
    EXPECT_EQ(f.root->GetOpis(), "");
    f.root->SetOpis("a < b");
    EXPECT_EQ(f.root->GetOpis(), "a < b");
    f.root->SetOpis("c");
    EXPECT_EQ(f.Body(), std::string(kRootOpen) + "><opis>c</opis></komunikat>");
    TXMLDocument doc;
    doc.LoadFromXML("<komunikat><opis>x<b/></opis></komunikat>");
    auto* r = doc.GetDocBinding<TXMLRoot>("komunikat");
    EXPECT_EQ(ErrorOf([&] { r->GetOpis(); }), "Element \"opis\" does not contain a single text node");
    EXPECT_EQ(ErrorOf([&] { r->SetOpis("y"); }), "Element \"opis\" does not contain a single text node");
}

TEST(XmlBindingChildren, ChildrenStandInOrderFirstReachedAndUnderPrefixTakeIt) {
    Fixture f;
    f.root->GetLeaf()->Add();
    f.root->GetHead()->SetName("h");
    auto* sub = f.root->GetSub()->Add();
    auto* pac = sub->GetPacjent();
    pac->SetName("p");
    EXPECT_EQ(sub->GetPacjent(), pac);
    sub->GetLeaf()->Add()->SetName("w");
    EXPECT_EQ(f.Body(), std::string(kRootOpen) +
                            "><leaf/><head name=\"h\"/><nfz:sub><nfz:pacjent name=\"p\"/>"
                            "<leaf xmlns=\"http://example.test/nfz\" name=\"w\"/></nfz:sub></komunikat>");
    // Read back from text: the prefixed child is found by its local name.
    TXMLDocument doc;
    doc.LoadFromXML(f.doc.SaveToXML());
    auto* r = doc.GetDocBinding<TXMLRoot>("komunikat");
    ASSERT_EQ(r->GetSub()->Count(), 1);
    EXPECT_EQ(r->GetSub()->Items(0)->GetPacjent()->GetName(), "p");
    EXPECT_EQ(r->GetSub()->Items(0)->GetLeaf()->Items(0)->GetName(), "w");
    EXPECT_EQ(r->GetHead()->GetName(), "h");
}

TEST(XmlBindingChildren, LookupOrderOfQualifiedAndLocalNames) {
    const char* xml = "<komunikat xmlns:nfz=\"urn:n\"><nfz:head name=\"q\"/><head name=\"l\"/></komunikat>";
    struct Case {
        XmlBindingConvention conv;
        const char* expected;
    } cases[] = {
        {XmlBindingConvention::NfzServiceReports(), "q"},
        {XmlBindingConvention::NfzSettlementMessages(), "q"},
        {XmlBindingConvention::NfzDeclarationMessages(), "l"},
        {XmlBindingConvention::SickLeaveDocument(), "l"},
    };
    for (const auto& c : cases) {
        TXMLDocument doc(c.conv);
        doc.LoadFromXML(xml);
        EXPECT_EQ(doc.GetDocBinding<TXMLRoot>("komunikat")->GetHead()->GetName(), c.expected);
    }
}

TEST(XmlBindingChildren, NamespaceFilterOfChildLookupIsAnOption) {
    const char* xml = "<komunikat xmlns=\"urn:a\"><head xmlns=\"urn:b\" name=\"other\"/></komunikat>";
    {
        TXMLDocument doc(XmlBindingConvention::NfzServiceReports());
        doc.LoadFromXML(xml);
        EXPECT_EQ(doc.GetDocBinding<TXMLRoot>("komunikat")->GetHead()->GetName(), "other");
    }
    {
        TXMLDocument doc(XmlBindingConvention::PayerDocuments());
        doc.LoadFromXML(xml);
        auto* r = doc.GetDocBinding<TXMLRoot>("komunikat");
        EXPECT_EQ(r->GetHead()->GetName(), "");
        EXPECT_EQ(r->ChildNodeCount(), 2);
    }
}

// A prefixed member sits in its prefix's namespace: with the own-namespace
// filter on, a loaded one is still found and bound to its registered class
// rather than appended a second time.
class TXMLPrefixedHolder : public TXMLNode {
public:
    toy::TXMLLeaf* GetNfzhead() { return ChildAs<toy::TXMLLeaf>("nfz:head"); }
    void AfterConstruction() override { RegisterChildNode<toy::TXMLLeaf>("nfz:head"); }
};

TEST(XmlBindingChildren, APrefixedMemberIsFoundInItsPrefixsNamespace) {
    struct Case {
        const char* name;
        const char* xml;
        std::string expectedName;
        int children;
    } cases[] = {
        {"the payer's member under the default namespace",
         "<komunikat xmlns=\"urn:a\" xmlns:nfz=\"urn:n\"><nfz:head name=\"q\"/></komunikat>", "q", 1},
        {"the same prefix bound to the element's own namespace",
         "<komunikat xmlns=\"urn:a\" xmlns:nfz=\"urn:a\"><nfz:head name=\"q\"/></komunikat>", "q", 1},
        {"a member of a third namespace is not it",
         "<komunikat xmlns=\"urn:a\" xmlns:nfz=\"urn:n\"><x:head xmlns:x=\"urn:x\" name=\"x\"/></komunikat>", "", 2},
    };
    for (const XmlBindingConvention& conv : {XmlBindingConvention::NfzDeclarationMessages(),
                                             XmlBindingConvention::NfzSettlementMessages()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            TXMLDocument doc(conv);
            doc.LoadFromXML(c.xml);
            auto* holder = doc.GetDocBinding<TXMLPrefixedHolder>("komunikat");
            EXPECT_EQ(holder->GetNfzhead()->GetName(), c.expectedName);
            EXPECT_EQ(holder->ChildNodeCount(), c.children);
        }
    }
}

TEST(XmlBindingLists, CountAddInsertAndBoundsOverAllChildren) {
    Fixture f;
    auto* list = f.root->GetLeaf();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(ErrorOf([&] { list->Items(0); }), "List index out of bounds (0)");
    EXPECT_EQ(f.root->ChildNodeCount(), 0);
    list->Add()->SetName("a");
    f.root->GetHead();
    list->Add()->SetName("b");
    f.root->GetSub()->Add();
    list->Add()->SetName("c");
    // children: leaf a, head, leaf b, nfz:sub, leaf c
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(f.root->GetSub()->Count(), 1);
    list->Insert(1)->SetName("i1"); // before head
    list->Insert(0)->SetName("i0");
    list->Insert(7)->SetName("end"); // equal to number of children: appended
    list->Insert(-1)->SetName("last");
    std::vector<std::string> names;
    for (int i = 0; i < list->Count(); ++i) names.push_back(list->Items(i)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"i0", "a", "i1", "b", "c", "end", "last"}));
    const int children = f.root->ChildNodeCount();
    EXPECT_EQ(ErrorOf([&] { list->Insert(children + 1); }), "List index out of bounds (" + std::to_string(children + 1) + ")");
    EXPECT_EQ(ErrorOf([&] { list->Insert(-2); }), "List index out of bounds (-2)");
    EXPECT_EQ(ErrorOf([&] { list->Items(7); }), "List index out of bounds (7)");
    EXPECT_EQ(ErrorOf([&] { list->Items(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(ErrorOf([&] { list->Delete(7); }), "List index out of bounds (7)");
    EXPECT_EQ(f.root->ChildNodeCount(), children);
}

TEST(XmlBindingLists, InsertPastEndAppendsWhereTheConventionSaysSo) {
    Fixture f(XmlBindingConvention::WaitingListMessages());
    f.root->GetHead();
    f.root->GetLeaf()->Insert(5)->SetName("x");
    EXPECT_EQ(f.Body(), std::string(kRootOpen) + "><head/><leaf name=\"x\"/></komunikat>");
    EXPECT_EQ(ErrorOf([&] { f.root->GetLeaf()->Insert(-2); }), "List index out of bounds (-2)");
}

TEST(XmlBindingLists, DeleteRemoveClearLeaveOtherChildren) {
    Fixture f;
    auto* list = f.root->GetLeaf();
    auto* a = list->Add();
    a->SetName("a");
    auto* head = f.root->GetHead();
    list->Add()->SetName("b");
    list->Add()->SetName("c");
    EXPECT_EQ(list->Remove(list->Items(1)), 1);
    EXPECT_EQ(list->Remove(head), -1);
    EXPECT_EQ(a->GetName(), "a"); // handles stay valid
    EXPECT_EQ(ErrorOf([&] { list->Remove(head); }), "Node is not a child of this element");
    list->Delete(0);
    EXPECT_EQ(list->Count(), 1);
    f.root->GetHead();
    list->Add();
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(f.Body(), std::string(kRootOpen) + "><head/></komunikat>");
}

TEST(XmlBindingLists, PrefixedItemTagCountsOnlyPrefixedChildren) {
    TXMLDocument doc;
    doc.LoadFromXML("<komunikat xmlns:nfz=\"urn:n\"><nfz:sub/><leaf/><nfz:sub/><nfz:other/></komunikat>");
    auto* r = doc.GetDocBinding<TXMLRoot>("komunikat");
    EXPECT_EQ(r->GetSub()->Count(), 2);
    EXPECT_EQ(r->GetLeaf()->Count(), 1);
    r->GetSub()->Add();
    EXPECT_EQ(r->ChildNodeCount(), 5);
    EXPECT_EQ(r->ChildElements().back()->NodeName(), "nfz:sub");
}

TEST(XmlBindingLists, ItemMembershipByLocalNameOnlyWhereTheConventionSaysSo) {
    const char* xml = "<komunikat xmlns:nfz=\"urn:n\"><nfz:leaf/><leaf/></komunikat>";
    TXMLDocument byEither(XmlBindingConvention::NfzServiceReports());
    byEither.LoadFromXML(xml);
    EXPECT_EQ(byEither.GetDocBinding<TXMLRoot>("komunikat")->GetLeaf()->Count(), 2);
    TXMLDocument local(XmlBindingConvention::PayerDocuments());
    local.LoadFromXML(xml);
    EXPECT_EQ(local.GetDocBinding<TXMLRoot>("komunikat")->GetLeaf()->Count(), 2);
    const char* prefixedItems = "<komunikat xmlns:nfz=\"urn:n\"><nfz:sub/></komunikat>";
    TXMLDocument localOnly(XmlBindingConvention::PayerDocuments());
    localOnly.LoadFromXML(prefixedItems);
    EXPECT_EQ(localOnly.GetDocBinding<TXMLRoot>("komunikat")->GetSub()->Count(), 0);
}

TEST(XmlBindingCollections, CollectionElementHasAttributesAndItems) {
    Fixture f;
    auto* bag = f.root->GetBag();
    bag->SetKind("k");
    bag->Add()->SetName("1");
    bag->AddChild("note");
    bag->Add()->SetName("3");
    bag->Insert(1)->SetName("2");
    EXPECT_EQ(bag->Count(), 3);
    EXPECT_EQ(bag->Items(1)->GetName(), "2");
    EXPECT_EQ(ErrorOf([&] { bag->Items(3); }), "List index out of bounds (3)");
    EXPECT_EQ(f.Body(), std::string(kRootOpen) +
                            "><bag kind=\"k\"><leaf name=\"1\"/><leaf name=\"2\"/><note/><leaf name=\"3\"/></bag></komunikat>");
}

TEST(XmlBindingCollections, ValueListItemsHoldText) {
    TXMLDocument doc;
    doc.LoadFromXML("<komunikat><tel/><tel>123</tel></komunikat>");
    struct Holder : TXMLNode {
        TXMLValueList* Tel() {
            if (!list) list = CreateCollection<TXMLValueList>("tel");
            return list;
        }
        TXMLValueList* list = nullptr;
    };
    auto* h = doc.GetDocBinding<Holder>("komunikat");
    EXPECT_EQ(h->Tel()->Count(), 2);
    EXPECT_EQ(ErrorOf([&] { h->Tel()->Items(0); }), "Could not convert variant of type (Null) into type (UnicodeString)");
    EXPECT_EQ(h->Tel()->Items(1), "123");
    h->Tel()->Insert(0, "9");
    EXPECT_EQ(h->Tel()->Items(0), "9");
    EXPECT_EQ(xmlvalue::ToInt32(h->Tel()->Items(2)), 123);
}

// A collection whose item tag was never set, and one naming two item tags.
class TXMLNoTag : public TXMLNodeCollection {
public:
    TXMLNode* Add() { return AddItem(-1); }
};
class TXMLEither : public TXMLNodeCollection {
public:
    void AfterConstruction() override {
        SetItem<TXMLNode>("a;b");
        TXMLNodeCollection::AfterConstruction();
    }
};
class TXMLHolder : public TXMLNode {
public:
    TXMLNoTag* GetNoTag() { return ChildAs<TXMLNoTag>("notag"); }
    TXMLEither* GetEither() { return ChildAs<TXMLEither>("either"); }
    TXMLNode* GetPrefixed() { return ChildElement("ds:Signature"); }
    void AfterConstruction() override {
        RegisterChildNode<TXMLNoTag>("notag");
        RegisterChildNode<TXMLEither>("either");
    }
};

TEST(XmlBindingCollections, ItemTagMustBeSetAndMayNameSeveralTags) {
    TXMLDocument doc(XmlBindingConvention::SickLeaveDocument());
    auto* h = doc.GetDocBinding<TXMLHolder>("KEDU");
    EXPECT_EQ(ErrorOf([&] { h->GetNoTag()->Add(); }), "ItemTag property is not initialized");
    auto* either = h->GetEither();
    either->AddChild("b");
    either->AddChild("c");
    either->AddItem(-1);
    EXPECT_EQ(either->Count(), 2);
    EXPECT_EQ(either->Nodes(1)->NodeName(), "a");
}

TEST(XmlBindingChildren, UndeclaredPrefixGivesPrefixedNameWithoutNamespace) {
    TXMLDocument doc(XmlBindingConvention::PayerDocuments());
    auto* h = doc.GetDocBinding<TXMLHolder>("KEDU");
    auto* sig = h->GetPrefixed();
    EXPECT_EQ(sig->NodeName(), "ds:Signature");
    EXPECT_EQ(sig->NamespaceURI(), "");
    EXPECT_EQ(h->GetPrefixed(), sig);
    h->DeclareNamespace("ds", "http://www.w3.org/2000/09/xmldsig#");
    TXMLDocument other(XmlBindingConvention::PayerDocuments());
    auto* h2 = other.GetDocBinding<TXMLHolder>("KEDU");
    h2->DeclareNamespace("ds", "http://www.w3.org/2000/09/xmldsig#");
    EXPECT_EQ(h2->GetPrefixed()->NamespaceURI(), "http://www.w3.org/2000/09/xmldsig#");
}

TEST(XmlBindingRoot, RootBoundWithNamespaceDeclaresItAsDefault) {
    TXMLDocument doc(XmlBindingConvention::PayerDocuments());
    auto* root = doc.GetDocBinding<TXMLRoot>("komunikat", "urn:bill");
    root->GetHead()->SetName("x");
    EXPECT_EQ(root->GetHead()->NamespaceURI(), "urn:bill");
    std::string xml = doc.SaveToXML();
    EXPECT_NE(xml.find("<komunikat xmlns=\"urn:bill\"><head name=\"x\"/></komunikat>"), std::string::npos);
    // Binding again returns the same root object.
    EXPECT_EQ(doc.GetDocBinding<TXMLRoot>("komunikat"), root);
}

// A holder with a child of a namespace of its own, found there whatever
// the holder's namespace and the convention's filter.
class TXMLWithForeign : public TXMLNode {
public:
    toy::TXMLLeaf* GetSig() { return ChildElementNS("sig", "urn:sig", "s")->As<toy::TXMLLeaf>(); }
    void AfterConstruction() override { RegisterChildNodeNS<toy::TXMLLeaf>("sig", "urn:sig"); }
};

TEST(XmlBindingChildren, AChildOfItsOwnNamespaceIsFoundBoundAndCreatedThere) {
    struct Row {
        const char* name;
        const char* xml;      // loaded
        const char* expected; // after reading the child's name
        const char* value;
    };
    const Row rows[] = {
        {"found under a root of another namespace", "<r xmlns=\"urn:a\"><sig xmlns=\"urn:sig\" name=\"v\"/></r>",
         "<r xmlns=\"urn:a\"><sig xmlns=\"urn:sig\" name=\"v\"/></r>", "v"},
        {"same name in the root's namespace is not it", "<r xmlns=\"urn:a\"><sig name=\"x\"/></r>",
         "<r xmlns=\"urn:a\"><sig name=\"x\"/><s:sig xmlns:s=\"urn:sig\" name=\"\"/></r>", ""},
        {"created with the prefix declared on the root", "<r xmlns:s=\"urn:sig\"/>",
         "<r xmlns:s=\"urn:sig\"><s:sig name=\"\"/></r>", ""},
        {"a prefix bound elsewhere is declared anew", "<r xmlns:s=\"urn:other\"/>",
         "<r xmlns:s=\"urn:other\"><s:sig xmlns:s=\"urn:sig\" name=\"\"/></r>", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const XmlBindingConvention& c :
             {XmlBindingConvention::NfzDeclarationMessages(), XmlBindingConvention::NfzServiceReports()}) {
            TXMLDocument doc(c);
            doc.LoadFromXML(row.xml);
            auto* r = doc.GetDocBinding<TXMLWithForeign>("r");
            EXPECT_EQ(r->GetSig()->GetName(), row.value);
            std::string xml = doc.SaveToXML();
            xml = xml.substr(xml.find("<r"));
            EXPECT_EQ(xml.substr(0, xml.find_last_not_of('\n') + 1), row.expected);
            // Reached as a generic child it has the registered class too.
            int typed = 0;
            for (TXMLNode* child : r->ChildElements())
                if (dynamic_cast<toy::TXMLLeaf*>(child)) ++typed;
            EXPECT_EQ(typed, 1);
        }
    }
}

// The payer documents' rules in one table: each case acts on a fresh bill-like
// document (root without a namespace, its default namespace declared after
// binding, as the bill and invoice writers do) and gives the whole body of
// the document, or the error text, that the rule asks for.
TEST(XmlBindingPayerDocuments, EdgeCasesOfThePreset) {
    struct Case {
        const char* rule;
        std::function<std::string(TXMLDocument&, TXMLRoot*)> act;
        std::string expected;
    } cases[] = {
        {"a text child is created on write and replaced in place",
         [](TXMLDocument& d, TXMLRoot* r) {
             r->SetTyp("REF");
             r->SetOpis("a & b");
             r->GetHead();
             r->SetOpis("c");
             return d.SaveToXML();
         },
         "<komunikat xmlns=\"urn:p\" typ=\"REF\"><opis>c</opis><head/></komunikat>"},
        {"64-bit integers keep every digit and the sign",
         [](TXMLDocument& d, TXMLRoot* r) {
             r->SetSuma(-9223372036854775807LL - 1);
             std::string read = std::to_string(r->GetSuma());
             r->SetSuma(9223372036854775807LL);
             return read + " " + std::to_string(r->GetSuma()) + " " + d.SaveToXML();
         },
         "-9223372036854775808 9223372036854775807 <komunikat xmlns=\"urn:p\" suma=\"9223372036854775807\"/>"},
        {"an empty text stays, no value removes the attribute",
         [](TXMLDocument& d, TXMLRoot* r) {
             r->SetTyp("");
             r->SetWersja("2.2");
             r->RemoveAttribute("wersja");
             return d.SaveToXML();
         },
         "<komunikat xmlns=\"urn:p\" typ=\"\"/>"},
        {"an insert past the last child appends",
         [](TXMLDocument& d, TXMLRoot* r) {
             r->GetHead();
             r->GetLeaf()->Insert(0)->SetName("first");
             r->GetLeaf()->Insert(9)->SetName("last");
             return d.SaveToXML();
         },
         "<komunikat xmlns=\"urn:p\"><leaf name=\"first\"/><head/><leaf name=\"last\"/></komunikat>"},
        {"a prefixed child whose prefix no ancestor declares has that name and no namespace",
         [](TXMLDocument& d, TXMLRoot* r) {
             TXMLNode* sig = r->ChildElement("ds:Signature");
             return sig->NodeName() + "|" + sig->NamespaceURI() + "| " + d.SaveToXML();
         },
         "ds:Signature|| <komunikat xmlns=\"urn:p\"><ds:Signature/></komunikat>"},
        {"without node creation a missing attribute fails",
         [](TXMLDocument& d, TXMLRoot* r) {
             d.SetNodeAutoCreate(false);
             return ErrorOf([&] { r->GetTyp(); });
         },
         "Node \"typ\" not found"},
        {"without node creation a missing child fails",
         [](TXMLDocument& d, TXMLRoot* r) {
             d.SetNodeAutoCreate(false);
             return ErrorOf([&] { r->GetHead(); }) + " " + d.SaveToXML();
         },
         "Node \"head\" not found <komunikat xmlns=\"urn:p\"/>"},
        {"an element of mixed content has no single text",
         [](TXMLDocument& d, TXMLRoot* r) {
             r->SetOpis("x");
             r->ChildElement("opis")->AddChild("b");
             return ErrorOf([&] { r->GetOpis(); }) + " " + d.SaveToXML();
         },
         "Element \"opis\" does not contain a single text node <komunikat xmlns=\"urn:p\"><opis>x<b/></opis></komunikat>"},
        {"a list without item tag refuses add",
         [](TXMLDocument& d, TXMLRoot*) {
             auto* h = d.GetDocBinding<TXMLHolder>("komunikat");
             return ErrorOf([&] { h->GetNoTag()->Add(); });
         },
         "ItemTag property is not initialized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        TXMLDocument doc(XmlBindingConvention::PayerDocuments());
        // The holder class stands for the root in the item-tag case only.
        TXMLRoot* root = std::string(c.rule).find("item tag") == std::string::npos
                             ? doc.GetDocBinding<TXMLRoot>("komunikat")
                             : nullptr;
        if (!root) doc.GetDocBinding<TXMLHolder>("komunikat");
        doc.DocumentElement()->DeclareNamespace("", "urn:p");
        std::string got = c.act(doc, root);
        // Only the body counts: the declaration line and the final line break go.
        for (std::string::size_type at; (at = got.find("<?xml")) != std::string::npos;)
            got.erase(at, got.find("?>", at) + 3 - at);
        while (!got.empty() && got.back() == '\n') got.pop_back();
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
