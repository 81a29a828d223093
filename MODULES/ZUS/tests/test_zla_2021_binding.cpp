// The node mechanics of the e-ZLA binding: what each read, write and list
// operation does to the document.
#include "ZUS_ZLA_2021.h"
#include "zla_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
using namespace qel;
using namespace qel::ZUS_ZLA_2021;
using namespace zlatest;

// Each row runs its steps on a new document holding only the root KEDU, then compares the whole
// body as text. Getters add what they do not find, so an extra read in the steps changes the
// expected text as well.
struct DomRow {
    const char* name;
    std::function<void(TXMLDokumentTyp*)> steps;
    const char* expected;
};

// A holder whose list was made without an item tag.
class TXMLBezZnacznika : public TXMLNode {
public:
    TXMLString_List* Lista() { return FLista; }
    // The list is made in AfterConstruction, so FLista is null until that has run. The holder
    // reaches it later through a typed document binding.
    void AfterConstruction() override { FLista = CreateCollection<TXMLString_List>(""); }

private:
    TXMLString_List* FLista = nullptr;
};

// A holder whose list takes two tags.
class TXMLDwaZnaczniki : public TXMLNode {
public:
    TXMLString_List* Lista() { return FLista; }
    // The tags are separated by a semicolon and their order matters: elements of either name count
    // as items, but a new item is named after the first.
    void AfterConstruction() override { FLista = CreateCollection<TXMLString_List>("Telefon;Faks"); }

private:
    TXMLString_List* FLista = nullptr;
};

// Covers the side effects of the binding in one table: reading creates, writing appends, and list
// indexes mean one thing for Items and another for Insert.
TEST(Zla2021Binding, DomOperationsGiveTheExpectedText) {
    const DomRow rows[] = {
        {"root and ZUSZLA only", [](TXMLDokumentTyp* root) { root->GetZUSZLA(); }, "<KEDU><ZUSZLA/></KEDU>"},
        {"absent child appended empty after the existing ones",
         [](TXMLDokumentTyp* root) {
             // GetII creates the section on the way. The read of p3 returns an empty text and
             // still leaves an empty p3 behind p2, so a getter cannot be used to ask whether a
             // member is there.
             auto* ii = root->GetZUSZLA()->GetII();
             ii->SetP2("JAN");
             EXPECT_EQ(ii->GetP3(), "");
         },
         "<KEDU><ZUSZLA><II><p2>JAN</p2><p3/></II></ZUSZLA></KEDU>"},
        {"writing B then A gives B, A",
         [](TXMLDokumentTyp* root) {
             // Members are appended in the order they are first reached and are not sorted by
             // number. Code that builds a document has to touch them in the order its schema
             // wants.
             auto* vii = root->GetZUSZLA()->GetVII();
             vii->SetP3("B");
             vii->SetP1("A");
         },
         "<KEDU><ZUSZLA><VII><p3>B</p3><p1>A</p1></VII></ZUSZLA></KEDU>"},
        {"reading an absent attribute adds it empty, writing empty keeps it",
         [](TXMLDokumentTyp* root) {
             // Attributes behave like child elements here: the read alone adds status_kontroli.
             // Writing an empty value adds status_weryfikacji and does not count as removing it.
             auto* z = root->GetZUSZLA();
             EXPECT_EQ(z->GetStatus_kontroli(), "");
             z->SetStatus_weryfikacji("");
         },
         "<KEDU><ZUSZLA status_kontroli=\"\" status_weryfikacji=\"\"/></KEDU>"},
        {"Insert(0) on Identyfikator of Naglowek lands before NazwaDokumentu",
         [](TXMLDokumentTyp* root) {
             // After the name and Add the children are NazwaDokumentu, Identyfikator 2. Insert(0)
             // counts every child of Naglowek, so the new item goes before the name, while Items
             // numbers only the Identyfikator elements and sees 1, 2.
             auto* n = root->GetDaneDokumentu()->GetNaglowek();
             n->SetNazwaDokumentu("e-ZLA");
             n->GetIdentyfikator()->Add()->SetWartosc("2");
             n->GetIdentyfikator()->Insert(0)->SetWartosc("1");
             EXPECT_EQ(n->GetIdentyfikator()->Count(), 2);
             EXPECT_EQ(n->GetIdentyfikator()->Items(0)->GetWartosc(), "1");
             EXPECT_EQ(n->GetIdentyfikator()->Items(1)->GetWartosc(), "2");
         },
         "<KEDU><DaneDokumentu><Naglowek><Identyfikator><Wartosc>1</Wartosc></Identyfikator>"
         "<NazwaDokumentu>e-ZLA</NazwaDokumentu><Identyfikator><Wartosc>2</Wartosc></Identyfikator>"
         "</Naglowek></DaneDokumentu></KEDU>"},
        {"a list counts only its item tag; clearing OpisDokumentu leaves Uprawnienia",
         [](TXMLDokumentTyp* root) {
             // The parent and the items of its list share a name, so a count by name over the
             // whole document would give three. The list looks only at the direct children of its
             // holder.
             auto* opis = root->GetOpisDokumentu();
             opis->GetOpisDokumentu()->Add("a");
             opis->GetUprawnienia()->Add("u");
             opis->GetOpisDokumentu()->Add("b");
             // Three elements named "OpisDokumentu", two of them items.
             EXPECT_EQ(opis->GetOpisDokumentu()->Count(), 2);
             EXPECT_EQ(opis->GetOpisDokumentu()->Items(1), "b");
             EXPECT_EQ(opis->GetUprawnienia()->Count(), 1);
             // Clear removes the items a and b only. The holder of the same name and the
             // Uprawnienia element that stood between them survive.
             opis->GetOpisDokumentu()->Clear();
             EXPECT_EQ(opis->GetOpisDokumentu()->Count(), 0);
         },
         "<KEDU><OpisDokumentu><Uprawnienia>u</Uprawnienia></OpisDokumentu></KEDU>"},
        {"Add on an empty Adresaci makes its first Podmiot; Tworcy holds Tworca",
         [](TXMLDokumentTyp* root) {
             // Adresaci is itself the collection, so its getter already creates the element while
             // Count is still 0.
             auto* dane = root->GetDaneDokumentu();
             auto* adresaci = dane->GetAdresaci();
             EXPECT_EQ(adresaci->Count(), 0);
             adresaci->Add()->SetTypPodmiotu("instytucja");
             EXPECT_EQ(adresaci->Count(), 1);
             dane->GetTworcy()->Add()->SetFunkcja("wystawca");
             // Position 0 is accepted on an empty collection and does the same as Add.
             dane->GetNadawcy()->Insert(0);
             EXPECT_EQ(dane->GetNadawcy()->Count(), 1);
         },
         "<KEDU><DaneDokumentu><Adresaci><Podmiot typPodmiotu=\"instytucja\"/></Adresaci>"
         "<Tworcy><Tworca><Funkcja>wystawca</Funkcja></Tworca></Tworcy><Nadawcy><Podmiot/></Nadawcy>"
         "</DaneDokumentu></KEDU>"},
        {"three Telefon items in order, Faks still 0",
         [](TXMLDokumentTyp* root) {
             // Every getter in the chain creates its level, and Add makes the Podmiot. Reading the
             // count of Faks later adds nothing, unlike reading a single member.
             auto* k = root->GetDaneDokumentu()->GetNadawcy()->Add()->GetInstytucja()->GetKontakt();
             k->GetTelefon()->Add("111");
             k->GetTelefon()->Add("222");
             k->GetTelefon()->Add("333");
             EXPECT_EQ(k->GetTelefon()->Count(), 3);
             EXPECT_EQ(k->GetFaks()->Count(), 0);
             EXPECT_EQ(k->GetTelefon()->Items(2), "333");
         },
         "<KEDU><DaneDokumentu><Nadawcy><Podmiot><Instytucja><Kontakt><Telefon>111</Telefon>"
         "<Telefon>222</Telefon><Telefon>333</Telefon></Kontakt></Instytucja></Podmiot></Nadawcy>"
         "</DaneDokumentu></KEDU>"},
        {"Insert(0) on a list of values puts the item first among all children",
         [](TXMLDokumentTyp* root) {
             // The children go from b, 1 to a, b, 1 with the insertion and to a, b, 1, c with the
             // last Add. Items(2) is c because the Telefon between the addresses is skipped in the
             // count.
             auto* k = root->GetDaneDokumentu()->GetAdresaci()->Add()->GetOsoba()->GetKontakt();
             k->GetEmail()->Add("b@x.pl");
             k->GetTelefon()->Add("1");
             k->GetEmail()->Insert(0, "a@x.pl");
             k->GetEmail()->Add("c@x.pl");
             EXPECT_EQ(k->GetEmail()->Items(0), "a@x.pl");
             EXPECT_EQ(k->GetEmail()->Items(2), "c@x.pl");
         },
         "<KEDU><DaneDokumentu><Adresaci><Podmiot><Osoba><Kontakt><Email>a@x.pl</Email><Email>b@x.pl</Email>"
         "<Telefon>1</Telefon><Email>c@x.pl</Email></Kontakt></Osoba></Podmiot></Adresaci></DaneDokumentu></KEDU>"},
        {"reading Instytucja of a party holding Osoba adds it beside",
         [](TXMLDokumentTyp* root) {
             // The binding does not enforce a choice between a person and an institution. Asking
             // for the wrong one adds an empty element next to the right one, so callers must know
             // which kind of party they hold.
             auto* p = root->GetDaneDokumentu()->GetAdresaci()->Add();
             p->GetOsoba()->SetImie("Anna");
             p->GetInstytucja();
         },
         "<KEDU><DaneDokumentu><Adresaci><Podmiot><Osoba><Imie>Anna</Imie></Osoba><Instytucja/></Podmiot>"
         "</Adresaci></DaneDokumentu></KEDU>"},
        {"Relacja/Identyfikator is a single child",
         [](TXMLDokumentTyp* root) {
             auto* r = root->GetOpisDokumentu()->GetRelacja()->Add();
             // Naglowek keeps a list under this name, but here the member is one element: the
             // second call returns the same node and adds no other.
             auto* id = r->GetIdentyfikator();
             id->SetWartosc("x");
             EXPECT_EQ(r->GetIdentyfikator(), id);
             r->SetRodzajRelacji("koryguje");
         },
         "<KEDU><OpisDokumentu><Relacja><Identyfikator><Wartosc>x</Wartosc></Identyfikator>"
         "<RodzajRelacji>koryguje</RodzajRelacji></Relacja></OpisDokumentu></KEDU>"},
        {"three Nazwisko parts keep their order and attributes",
         [](TXMLDokumentTyp* root) {
             // Nazwisko items are nodes and not plain values, because each carries an attribute
             // beside its text; the text therefore goes in through SetText.
             auto* o = root->GetDaneDokumentu()->GetTworcy()->Add()->GetPodmiot()->GetOsoba();
             for (const char* part : {"1", "2", "3"}) {
                 auto* n = o->GetNazwisko()->Add();
                 n->SetRodzajCzlonu(part);
                 n->SetText(std::string("N") + part);
             }
             EXPECT_EQ(o->GetNazwisko()->Items(1)->GetRodzajCzlonu(), "2");
         },
         "<KEDU><DaneDokumentu><Tworcy><Tworca><Podmiot><Osoba><Nazwisko rodzajCzlonu=\"1\">N1</Nazwisko>"
         "<Nazwisko rodzajCzlonu=\"2\">N2</Nazwisko><Nazwisko rodzajCzlonu=\"3\">N3</Nazwisko></Osoba>"
         "</Podmiot></Tworca></Tworcy></DaneDokumentu></KEDU>"},
    };
    for (const DomRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new document for each row keeps nodes and bindings of one row out of the next.
        TXMLDocument doc;
        TXMLDokumentTyp* root = NowyDokument(doc);
        row.steps(root);
        EXPECT_EQ(Body(doc), row.expected);
    }
}

TEST(Zla2021Binding, NewDocumentStartsFromNothing) {
    TXMLDocument doc;
    // A filled document is loaded first, so that the checks below prove that its content, its
    // namespace and its bindings are all dropped when a new one is started.
    WczytajDokument(doc, DataFile("zla_sample.xml"));
    TXMLDokumentTyp* root = NowyDokument(doc);
    EXPECT_EQ(TekstDokumentu(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KEDU/>\n");
    EXPECT_EQ(root->NamespaceURI(), "");
    // Counted before any child is reached, so the single binding is the root.
    EXPECT_EQ(doc.BindingCount(), 1u);
    // The first call creates the element and the second finds it again; both must give the same
    // node object.
    EXPECT_EQ(root->GetZUSZLA(), root->GetZUSZLA());
}

TEST(Zla2021Binding, AThreeLevelUnitBindsAtEveryLevel) {
    TXMLDocument built;
    // The same element name is nested in itself three times, and each level needs the typed class,
    // not just the outermost one.
    auto* inst = NowyDokument(built)->GetDaneDokumentu()->GetAdresaci()->Add()->GetInstytucja();
    inst->GetJednostka()->GetJednostka()->GetJednostka()->SetPoziom("3");

    TXMLDocument doc;
    // Going through text gives a tree that the loader has bound, not one put together by the typed
    // getters.
    auto* loaded = WczytajDokument(doc, TekstDokumentu(built));
    // From here the walk uses ChildElements, because a typed getter would create a missing level
    // and hide the fault being looked for.
    TXMLNode* level = loaded->GetDaneDokumentu()->GetAdresaci()->Items(0)->GetInstytucja();
    for (int depth = 1; depth <= 3; ++depth) {
        SCOPED_TRACE(depth);
        auto children = level->ChildElements();
        // A fatal check, since the next line takes the first element of the list and would read
        // past the end of an empty one.
        ASSERT_EQ(children.size(), 1u);
        ASSERT_NE(dynamic_cast<TXMLJednostkaTyp_*>(children[0]), nullptr);
        level = children[0];
    }
    EXPECT_EQ(level->As<TXMLJednostkaTyp_>()->GetPoziom(), "3");
}

TEST(Zla2021Binding, ChildrenTakeTheParentsPrefixAndNamespace) {
    TXMLDocument doc;
    auto* root = WczytajDokument(doc, std::string("<k:KEDU xmlns:k=\"") + kKedNs + "\"><k:ZUSZLA/></k:KEDU>");
    auto* z = root->GetZUSZLA();
    z->GetI()->SetP2("KOPIA");
    EXPECT_EQ(z->GetI()->NamespaceURI(), kKedNs);
    EXPECT_EQ(Body(doc), std::string("<k:KEDU xmlns:k=\"") + kKedNs +
                             "\"><k:ZUSZLA><k:I><k:p2>KOPIA</k:p2></k:I></k:ZUSZLA></k:KEDU>");

    TXMLDocument plain;
    // The same rule with a default namespace: there is no prefix to copy, and the new elements are
    // written without a repeated xmlns.
    auto* r2 = WczytajDokument(plain, std::string("<KEDU xmlns=\"") + kKedNs + "\"/>");
    r2->GetZUSZLA()->GetVIII()->SetP1("2026-12-18");
    EXPECT_EQ(r2->GetZUSZLA()->GetVIII()->NamespaceURI(), kKedNs);
    EXPECT_EQ(Body(plain), std::string("<KEDU xmlns=\"") + kKedNs +
                               "\"><ZUSZLA><VIII><p1>2026-12-18</p1></VIII></ZUSZLA></KEDU>");
}

TEST(Zla2021Binding, ChildrenOfAnotherNamespaceAreNeitherFoundNorBound) {
    TXMLDocument doc;
    auto* root = WczytajDokument(doc, std::string("<KEDU xmlns=\"") + kKedNs +
                                          "\"><x:ZUSZLA xmlns:x=\"urn:inny\" id_dokumentu=\"7\"/></KEDU>");
    // The local name matches but the namespace does not, so a second ZUSZLA is appended after the
    // foreign one and returned.
    auto* z = root->GetZUSZLA();
    EXPECT_EQ(z->NamespaceURI(), kKedNs);
    // The foreign element has id_dokumentu; the attribute this read adds lands on the new element,
    // which shows in the text below which of the two was returned.
    EXPECT_EQ(z->GetStatus_kontroli(), "");
    EXPECT_EQ(Body(doc), std::string("<KEDU xmlns=\"") + kKedNs +
                             "\"><x:ZUSZLA xmlns:x=\"urn:inny\" id_dokumentu=\"7\"/><ZUSZLA status_kontroli=\"\"/></KEDU>");
    // The foreign element stays a plain node.
    auto children = root->ChildElements();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(dynamic_cast<TXMLTrescDokumentuTyp*>(children[0]), nullptr);
    EXPECT_NE(dynamic_cast<TXMLTrescDokumentuTyp*>(children[1]), nullptr);
}

TEST(Zla2021Binding, AParentWithoutNamespaceFindsAndBindsChildrenOfAny) {
    TXMLDocument doc;
    auto* root = WczytajDokument(doc, "<KEDU><ZUSZLA xmlns=\"urn:inny\" kolejnosc=\"3\"/></KEDU>");
    // With no namespace on the parent the local name alone decides. The element of "urn:inny" is
    // taken as it is, its kolejnosc is read as 3, and no second ZUSZLA is added.
    auto* z = root->GetZUSZLA();
    EXPECT_EQ(z->GetKolejnosc(), 3u);
    EXPECT_EQ(z->NamespaceURI(), "urn:inny");
    EXPECT_EQ(root->ChildElements().size(), 1u);
}

TEST(Zla2021Binding, InsertOnACollectionCountsAllItsChildren) {
    TXMLDocument doc;
    auto* adresaci = WczytajDokument(doc, "<KEDU><DaneDokumentu><Adresaci><Uwaga/><Podmiot typPodmiotu=\"b\"/>"
                                          "</Adresaci></DaneDokumentu></KEDU>")
                         ->GetDaneDokumentu()
                         ->GetAdresaci();
    EXPECT_EQ(adresaci->Count(), 1);
    // Insert counts Uwaga as well: the children Uwaga, b become Uwaga, a, b. The next call puts 0
    // in front of them all, while Items still skips Uwaga and finds a at index 1.
    adresaci->Insert(1)->SetTypPodmiotu("a");
    adresaci->Insert(0)->SetTypPodmiotu("0");
    EXPECT_EQ(adresaci->Count(), 3);
    EXPECT_EQ(adresaci->Items(0)->GetTypPodmiotu(), "0");
    EXPECT_EQ(adresaci->Items(1)->GetTypPodmiotu(), "a");
    EXPECT_EQ(Body(doc), "<KEDU><DaneDokumentu><Adresaci><Podmiot typPodmiotu=\"0\"/><Uwaga/>"
                         "<Podmiot typPodmiotu=\"a\"/><Podmiot typPodmiotu=\"b\"/></Adresaci></DaneDokumentu></KEDU>");
    // There are four children by now, so 9 lies beyond the end. The call is refused with the index
    // in the message and does not fall back to appending.
    EXPECT_EQ(ErrorOf([&] { adresaci->Insert(9); }), "List index out of bounds (9)");
}

TEST(Zla2021Binding, ListMembershipGoesByLocalNameAndSeparatedTags) {
    TXMLDocument two(BindingConvention());
    two.LoadFromXML("<KEDU><Telefon>1</Telefon><Email>e</Email><Faks>2</Faks><x:Faks xmlns:x=\"urn:x\">3</x:Faks></KEDU>");
    // Asking for the root through the test's own holder class is what makes its two-tag list work
    // on this document.
    auto* lista = two.GetDocBinding<TXMLDwaZnaczniki>("KEDU")->Lista();
    EXPECT_EQ(lista->Count(), 3);
    EXPECT_EQ(lista->Items(0), "1");
    EXPECT_EQ(lista->Items(1), "2");
    // The third item comes from another namespace, so list membership looks at the local name
    // only. Email has neither tag and takes no index.
    EXPECT_EQ(lista->Items(2), "3");
    // New items take the first tag.
    lista->Add("4");
    // The new item goes to the end of all children, after both Faks elements, and not next to the
    // first Telefon.
    EXPECT_EQ(Body(two), "<KEDU><Telefon>1</Telefon><Email>e</Email><Faks>2</Faks><x:Faks xmlns:x=\"urn:x\">3</x:Faks>"
                         "<Telefon>4</Telefon></KEDU>");
}

TEST(Zla2021Binding, RuntimeErrorsReachTheCaller) {
    TXMLDocument doc(BindingConvention());
    // The document is still empty here; asking for the typed root creates it, which is why the
    // body below is not empty.
    auto* bez = doc.GetDocBinding<TXMLBezZnacznika>("KEDU");
    EXPECT_EQ(ErrorOf([&] { bez->Lista()->Add("x"); }), "ItemTag property is not initialized");
    EXPECT_EQ(ErrorOf([&] { bez->Lista()->Insert(0, "x"); }), "ItemTag property is not initialized");
    // The missing tag is noticed before the document is touched, so neither refused call leaves an
    // element behind.
    EXPECT_EQ(Body(doc), "<KEDU/>");

    TXMLDocument loaded;
    // The element p1 holds only another element, and p2 holds text beside one. One is read and the
    // other written, because both directions refuse an element whose content is more than a single
    // text.
    auto* root = WczytajDokument(loaded, "<KEDU><ZUSZLA><VII><p1><b/></p1><p2>a<c/></p2></VII></ZUSZLA></KEDU>");
    auto* vii = root->GetZUSZLA()->GetVII();
    EXPECT_EQ(ErrorOf([&] { vii->GetP1(); }), "Element \"p1\" does not contain a single text node");
    EXPECT_EQ(ErrorOf([&] { vii->SetP2("x"); }), "Element \"p2\" does not contain a single text node");
    // The getters create DaneDokumentu and Adresaci, but Items never creates: index 0 of an empty
    // collection is an error.
    EXPECT_EQ(ErrorOf([&] { root->GetDaneDokumentu()->GetAdresaci()->Items(0); }), "List index out of bounds (0)");
    // A node cast to an interface it lacks.
    EXPECT_EQ(ErrorOf([&] { root->GetSignature()->As<TXMLTrescDokumentuTyp>(); }), "Interface not supported");
}

} // namespace
