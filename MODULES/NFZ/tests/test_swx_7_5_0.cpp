// Service report SWX 7.5 written and read through its binding.
#include "swx_7_5_0.h"
#include "binding_walk_ops.h"
#include "message_schemas.h"
#include "swx_7_5_0_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {
using namespace qel;
using namespace qel::swx_7_5_0;
using namespace bindingtest;

// Service reports are built through the typed classes, saved, loaded again and compared as values,
// as text, against a schema and by bound class. One shared walk drives the full-report tests: a
// Writer fills the report and a Checker later follows the same path over the loaded copy. The
// remaining tests build small reports by chaining getters from the root and compare the exact
// body. Getters create what they don't find, so an unchanged text after reading proves that
// nothing was missed, and the order of calls decides the order of elements in the expected text.
// The constant leaves the root's start tag open for expectations to complete.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";
// The accepting and the refusing test share this schema, so a refusal comes from the same rules
// that let the full report through.
const std::string kSchema = "swx_7_5_0_test.xsd";

// Starts a new report in the given document, lets the Writer visit it and returns the saved text.
// The count of visited elements is handed out when the caller passes a pointer; null means it is
// not wanted.
std::string BuildFullReport(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatSwiad(doc);
    Writer w;
    swx75walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

// The first service of a new report's first service set.
TXMLDaneswiadczenia* NewServiceData(TXMLDocument& doc) {
    auto* root = NewKomunikatSwiad(doc);
    // Each getter or Add in this chain creates its element, so the document already holds
    // zestaw-swiadczen, dane-zestawu, swiadczenie and dane-swiadczenia when the caller gets the
    // result. Expected bodies must include these wrappers.
    return root->GetZestawswiadczen()->Add()->GetDanezestawu()->GetSwiadczenie()->Add()->GetDaneswiadczenia();
}

// A round trip: write, save, load into a second document, then read with the same walk that wrote
// it.
TEST(Swx750Report, FullReportSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullReport(doc, &written);

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    auto* root = GetKomunikatSwiad(loaded);
    Checker c;
    swx75walk::Walk(root, c);
    EXPECT_EQ(c.mismatches, 0);
    // Zero mismatches alone would also hold for a walk that visited too little. Equal counts show
    // that the reading covered as many elements as the writing.
    EXPECT_EQ(c.elements, written);
    // Reading everything back created nothing new.
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Swx750Report, SavedTextMatchesTheGoldenFileAndValidates) {
    TXMLDocument first, second;
    const std::string a = BuildFullReport(first);
    const std::string b = BuildFullReport(second);
    // Two separate documents must give identical text, so the output cannot depend on anything
    // that differs between builds. The comparison with a stored file relies on that.
    EXPECT_EQ(a, b);
    const std::string golden = DataFile("swx_7_5_0_full.xml");
    // The test stops here if the file could not be read, which keeps a missing file from showing
    // up as a huge text difference.
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    EXPECT_EQ(messageschemas::SchemaErrors(kSchema, a), "");
}

TEST(Swx750Report, TheSchemaRefusesWhatTheTablesDoNotAllow) {
    const std::string golden = DataFile("swx_7_5_0_full.xml");
    ASSERT_FALSE(golden.empty());
    // Changes the first occurrence in a copy of the golden text, leaving the golden text itself
    // intact for the next row. If the searched text is absent, the check names it and the copy
    // comes back unaltered.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = golden;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // Each row spoils one thing in an otherwise valid report. Placing a minus after the opening
    // quote turns a value such as 7 into -7. The space ending the element searches closes the tag
    // name, so a longer name with the same beginning doesn't match.
    const struct {
        const char* name;
        std::string text;
    } broken[] = {
        {"a signed number in an unsigned attribute", replaced(" nr-gen=\"", " nr-gen=\"-")},
        {"an unknown element", replaced("<swiadczeniodawca ", "<swiadczeniodawca-x ")},
        {"a position outside the payer's namespace", replaced("<nfz:pozycja-rozl ", "<pozycja-rozl ")},
        {"the drug outside the payer's namespace", replaced("<nfz:lek ", "<lek ")},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(messageschemas::SchemaErrors(kSchema, c.text), "");
    }
}

// Flattens the loaded tree into lines of the form "path = class" and checks them by tag name.
// Loading matters here: the classes come from registration by tag and not from the typed calls
// that built the report.
TEST(Swx750Report, EveryLoadedChildIsBoundToItsRegisteredClass) {
    TXMLDocument doc;
    TXMLDocument loaded;
    loaded.LoadFromXML(BuildFullReport(doc));
    std::vector<std::string> bound;
    BoundClasses(GetKomunikatSwiad(loaded), bound);
    // Guards the loop below, which would pass without checking anything if the list were empty or
    // nearly so.
    ASSERT_GT(bound.size(), 100u);
    std::map<std::string, std::string> classOf;
    for (const auto& line : bound) {
        const auto eq = line.find(" = ");
        // The separator " = " is three characters long, hence eq + 3. A line ending in "/nfz:lek =
        // qel::swx_7_5_0::TXMLLek" splits into the path and the full class name.
        const std::string path = line.substr(0, eq), cls = line.substr(eq + 3);
        // No element of the report stays a plain node.
        EXPECT_NE(cls, "qel::TXMLNode") << path;
        // Keeps the last step of the path, prefix included. A path without a slash gives npos, and
        // adding 1 wraps it to 0, so the whole path is kept.
        const std::string name = path.substr(path.rfind('/') + 1);
        // emplace doesn't overwrite, so the map keeps the class first seen for a tag. When the tag
        // returns, fresh is false and the later class is compared with the stored one.
        auto [it, fresh] = classOf.emplace(name, cls);
        // One tag, one class (the two "dokument" of the entitlement and of
        // the additional documents are told apart by their parents).
        if (!fresh && name != "dokument") {
            EXPECT_EQ(it->second, cls) << path;
        }
    }
    // Keys carry the nfz: prefix where the element has one, because the path steps hold qualified
    // names.
    const std::map<std::string, std::string> expected = {
        {"komunikat", "qel::swx_7_5_0::TXMLKomunikatSwiad7"},
        {"zestaw-swiadczen", "qel::swx_7_5_0::TXMLZestawswiadczen"},
        {"pacjent", "qel::swx_7_5_0::TXMLPacjent7"},
        {"zlecenie", "qel::swx_7_5_0::TXMLZlecenie"},
        {"hospitalizacja", "qel::swx_7_5_0::TXMLHospitalizacja"},
        {"upraw-dodatkowe", "qel::swx_7_5_0::TXMLUprawdodatkowe"},
        {"swiadczenie", "qel::swx_7_5_0::TXMLSwiadczenie7"},
        {"uprawnienie", "qel::swx_7_5_0::TXMLUprawnienie7"},
        {"okres-fin-zest-swiadcz", "qel::swx_7_5_0::TXMLOkresfinzestswiadcz"},
        {"procedura", "qel::swx_7_5_0::TXMLProcedura7"},
        {"nfz:pozycja-rozl", "qel::swx_7_5_0::TXMLPozycjarozl7"},
        {"nfz:pozycja-kor", "qel::swx_7_5_0::TXMLPozycjakor"},
        {"nfz:zgoda-plat", "qel::swx_7_5_0::TXMLZgodaplat7"},
        {"nfz:sesja", "qel::swx_7_5_0::TXMLSesja"},
        {"nfz:lek", "qel::swx_7_5_0::TXMLLek"},
        {"nfz:efekty-programu", "qel::swx_7_5_0::TXMLEfektyprogramu"},
        {"ocena-pb", "qel::swx_7_5_0::TXMLOcenapb"},
        {"ocena-dzieci", "qel::swx_7_5_0::TXMLOcenadzieci"},
        {"przyczyny-wsp", "qel::swx_7_5_0::TXMLPrzyczynywsp"},
        {"personel-real", "qel::swx_7_5_0::TXMLPersonelreal"},
    };
    // Indexing the map with a tag that never occurred yields an empty string, so an element
    // missing from the report fails here just as a wrong class does.
    for (const auto& [name, cls] : expected) EXPECT_EQ(classOf[name], cls) << name;
    // The additional documents' items are of their own class.
    const auto docItem = std::find_if(bound.begin(), bound.end(), [](const std::string& l) {
        // The parent has to be part of the search, since "dokument" alone would also match the
        // entitlement's document.
        return l.find("nfz:dod-dok/dokument = ") != std::string::npos;
    });
    // The iterator is dereferenced next, so a failed search must end the test here.
    ASSERT_NE(docItem, bound.end());
    EXPECT_EQ(docItem->substr(docItem->find(" = ") + 3), "qel::swx_7_5_0::TXMLDokumentDod");
}

TEST(Swx750Report, ReadingTheProviderOfAFreshRootCreatesItOnce) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    // Checked before the first getter runs: a new root has no children, so the element seen later
    // comes from the read.
    EXPECT_EQ(Body(doc), kRootOpen + "/>");
    auto* provider = root->GetSwiadczeniodawca();
    EXPECT_EQ(root->GetSwiadczeniodawca(), provider);
    EXPECT_EQ(Body(doc), kRootOpen + "><swiadczeniodawca/></komunikat>");
}

TEST(Swx750Report, TwoAddsOnTheServiceSetsGiveTwoItemsInOrder) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    // Asking the list for its count creates no item, unlike reading a single child, which would
    // add the element.
    EXPECT_EQ(root->GetZestawswiadczen()->Count(), 0);
    auto* first = root->GetZestawswiadczen()->Add();
    auto* second = root->GetZestawswiadczen()->Add();
    // The attributes are set after both items exist. This shows that the first pointer still
    // refers to the first item once the second has been added.
    first->SetTyp("1");
    second->SetTyp("2");
    EXPECT_EQ(root->GetZestawswiadczen()->Count(), 2);
    EXPECT_EQ(root->GetZestawswiadczen()->Items(0), first);
    EXPECT_EQ(root->GetZestawswiadczen()->Items(1), second);
    EXPECT_EQ(Body(doc), kRootOpen + "><zestaw-swiadczen typ=\"1\"/><zestaw-swiadczen typ=\"2\"/></komunikat>");
    // With two items the valid indexes are 0 and 1, so 2 is the first that fails.
    EXPECT_EQ(ErrorOf([&] { root->GetZestawswiadczen()->Items(2); }), "List index out of bounds (2)");
}

TEST(Swx750Report, NumbersAreWrittenAsTheirKindAndReadBack) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* set = root->GetZestawswiadczen()->Add();
    auto* data = set->GetDanezestawu();
    auto* stat = data->GetPacjent()->GetPacjentstat();
    auto* book = data->GetHospitalizacja()->GetKsiega();
    // The targets are created before the table, because its rows store their node pointers.
    auto* period = data->GetPacjent()->GetOkresfinzestswiadcz()->Add();
    // A row pairs a typed write with the attribute's expected text and a typed read. Checking the
    // text in between catches an error that a matching fault in both setter and getter would hide.
    struct Case {
        const char* name;
        std::function<void()> write;
        TXMLNode* node;
        const char* attr;
        const char* stored;
        std::function<bool()> readsBack;
    } cases[] = {
        {"nr-gen 7", [&] { root->SetNrgen(7); }, root, "nr-gen", "7", [&] { return root->GetNrgen() == 7u; }},
        {"id-zest-swiad at the top", [&] { set->SetIdzestswiad(4294967295u); }, set, "id-zest-swiad", "4294967295",
         [&] { return set->GetIdzestswiad() == 4294967295u; }},
        {"id-okresu 3", [&] { period->SetIdokresu(3); }, period, "id-okresu", "3",
         [&] { return period->GetIdokresu() == 3u; }},
        {"negative plec", [&] { stat->SetPlec(-2); }, stat, "plec", "-2", [&] { return stat->GetPlec() == -2; }},
        {"negative nr", [&] { book->SetNr(-15); }, book, "nr", "-15", [&] { return book->GetNr() == -15; }},
        {"negative nr-dziecka", [&] { book->SetNrdziecka(-1); }, book, "nr-dziecka", "-1",
         [&] { return book->GetNrdziecka() == -1; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The write must come first: reading the text or the number beforehand would test an
        // absent attribute. For plec the steps are SetPlec(-2), stored text "-2", then GetPlec()
        // returning -2.
        c.write();
        EXPECT_EQ(c.node->GetAttribute(c.attr), c.stored);
        EXPECT_TRUE(c.readsBack());
    }
    // Read back from text, the signed values keep their sign.
    TXMLDocument loaded;
    // The new document knows the values just as text, so nothing kept by the first document's
    // objects can help the reads.
    loaded.LoadFromXML(doc.SaveToXML());
    auto* again = GetKomunikatSwiad(loaded)->GetZestawswiadczen()->Items(0)->GetDanezestawu();
    EXPECT_EQ(again->GetPacjent()->GetPacjentstat()->GetPlec(), -2);
    EXPECT_EQ(again->GetHospitalizacja()->GetKsiega()->GetNr(), -15);
}

TEST(Swx750Report, UnsignedAttributesAbsentFailTheConversionAndStayEmpty) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* set = root->GetZestawswiadczen()->Add();
    auto* data = set->GetDanezestawu();
    auto* service = data->GetSwiadczenie()->Add();
    auto* position = service->GetDaneswiadczenia()->GetNfzpozycjarozl()->Add();
    auto* rehab = data->GetHospitalizacja()->GetPrzyjecie()->GetRehstac();
    // The message is spelled out in full, so the test also fixes its wording. Unsigned attributes
    // report Int64 as the target type, a signed one reports Integer.
    const std::string nullToNumber = "Could not convert variant of type (Null) into type (Int64)";
    // Rows hold the node and a read whose result is dropped; the error and the attribute left
    // behind are what count. Nodes such as the one from GetOcena are created while the table is
    // being built, before any read is tried.
    struct Case {
        const char* attr;
        TXMLNode* node;
        std::function<void()> read;
    } cases[] = {
        {"nr-gen", root, [&] { root->GetNrgen(); }},
        {"id-zest-swiad", set, [&] { set->GetIdzestswiad(); }},
        {"nr-wersji", set, [&] { set->GetNrwersji(); }},
        {"id-okresu", nullptr, nullptr},
        {"uplyw-czas", rehab, [&] { rehab->GetUplywczas(); }},
        {"barthel-adl", rehab->GetOcena(), [&] { rehab->GetOcena()->GetBartheladl(); }},
        {"id-swiad", service, [&] { service->GetIdswiad(); }},
        {"id-poz-rozlicz", position, [&] { position->GetIdpozrozlicz(); }},
        {"wyroznik", position->GetNfzdanepozrozl(), [&] { position->GetNfzdanepozrozl()->GetWyroznik(); }},
    };
    auto* period = data->GetPacjent()->GetOkresfinzestswiadcz()->Add();
    // Index 3 is the id-okresu row, left with null entries above because its period is added after
    // the table. The number must follow the row if rows are inserted or moved before it, and both
    // entries must be filled before the loop calls them.
    cases[3].node = period;
    cases[3].read = [&] { period->GetIdokresu(); };
    for (auto& c : cases) {
        SCOPED_TRACE(c.attr);
        // HasAttribute merely looks, so it can prove absence without creating the attribute. A
        // typed getter could not be used for this.
        EXPECT_FALSE(c.node->HasAttribute(c.attr));
        EXPECT_EQ(ErrorOf(c.read), nullToNumber);
        // The attribute now exists although the read failed. A caller that catches the error will
        // therefore still save an empty attribute.
        EXPECT_TRUE(c.node->HasAttribute(c.attr));
        EXPECT_EQ(c.node->GetAttribute(c.attr), "");
    }
    // A signed attribute absent fails the same way, converted as a signed number.
    auto* stat = data->GetPacjent()->GetPacjentstat();
    EXPECT_EQ(ErrorOf([&] { stat->GetPlec(); }), "Could not convert variant of type (Null) into type (Integer)");
    EXPECT_TRUE(stat->HasAttribute("plec"));
}

TEST(Swx750Report, VersionAndPayerVersionAreTwoAttributes) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    root->SetNfzwersja("7.5");
    EXPECT_EQ(root->AttributeNames(), std::vector<std::string>{"nfz:wersja"});
    // Writing wersja adds a second attribute although nfz:wersja is already there and has the same
    // local name. If the write accepted a local match as reads do, it would overwrite 7.5.
    root->SetWersja("1");
    EXPECT_EQ(root->GetNfzwersja(), "7.5");
    EXPECT_EQ(Body(doc), kRootOpen + " nfz:wersja=\"7.5\" wersja=\"1\"/>");
    // The second write replaces the value where it stands, so nfz:wersja stays ahead of wersja.
    root->SetNfzwersja("7.6");
    EXPECT_EQ(Body(doc), kRootOpen + " nfz:wersja=\"7.6\" wersja=\"1\"/>");

    // Looked up by local name too: the payer's version standing first is
    // read as the version; the version standing first is read as itself.
    const struct {
        const char* order;
        std::string text;
        const char* wersja;
    } loadedCases[] = {
        {"nfz:wersja first", kRootOpen + " nfz:wersja=\"P\" wersja=\"W\"/>", "P"},
        {"wersja first", kRootOpen + " wersja=\"W\" nfz:wersja=\"P\"/>", "W"},
    };
    for (const auto& c : loadedCases) {
        SCOPED_TRACE(c.order);
        TXMLDocument loaded;
        loaded.LoadFromXML(c.text);
        auto* r = GetKomunikatSwiad(loaded);
        EXPECT_EQ(r->GetWersja(), c.wersja);
        // The payer's version reads P in both orders, because the plain name wersja never matches
        // the prefixed one. The order affects just the plain lookup.
        EXPECT_EQ(r->GetNfzwersja(), "P");
    }
}

// Both lists hang off the same rehabilitation element, so an item added to one must not be counted
// by the other.
TEST(Swx750Report, TheTwoAssessmentListsAreApart) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* rehab = root->GetZestawswiadczen()->Add()->GetDanezestawu()->GetHospitalizacja()->GetPrzyjecie()->GetRehstac();
    auto* pb = rehab->GetOcenapb();
    auto* children = rehab->GetOcenadzieci();
    pb->Add()->SetRodzaj("R");
    EXPECT_EQ(pb->Count(), 1);
    EXPECT_EQ(children->Count(), 0);
    EXPECT_EQ(pb->Items(0)->GetRodzaj(), "R");
}

// The wypis element is both a record with attributes and the list of its przyczyny-wsp children.
// Adding items must not disturb the attributes, and the attributes must not enter the count.
TEST(Swx750Report, DischargeKeepsItsAttributesBesideItsCauses) {
    TXMLDocument doc;
    auto* root = NewKomunikatSwiad(doc);
    auto* discharge = root->GetZestawswiadczen()->Add()->GetDanezestawu()->GetHospitalizacja()->GetWypis();
    discharge->SetTryb(-3);
    discharge->SetData("2017-03-01");
    // An empty text is still a written value: it is saved as przycz-zgonu="" and is not dropped.
    discharge->SetPrzyczzgonu("");
    discharge->SetPrzyczynaglowna("J18");
    auto* first = discharge->Add();
    auto* second = discharge->Add();
    first->SetPrzyczynawsp("I10");
    second->SetPrzyczynawsp("E11");
    EXPECT_EQ(discharge->Count(), 2);
    EXPECT_EQ(discharge->Items(0), first);
    EXPECT_EQ(discharge->GetTryb(), -3);
    EXPECT_EQ(discharge->GetData(), "2017-03-01");
    EXPECT_EQ(discharge->GetPrzyczzgonu(), "");
    EXPECT_EQ(discharge->GetPrzyczynaglowna(), "J18");
    // Attributes appear in the order they were set and the causes in the order they were added, so
    // reordering the calls above changes this text.
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><zestaw-swiadczen><dane-zestawu><hospitalizacja><wypis tryb=\"-3\" data=\"2017-03-01\" "
                             "przycz-zgonu=\"\" przyczyna-glowna=\"J18\"><przyczyny-wsp przyczyna-wsp=\"I10\"/>"
                             "<przyczyny-wsp przyczyna-wsp=\"E11\"/></wypis></hospitalizacja></dane-zestawu>"
                             "</zestaw-swiadczen></komunikat>");
}

// A service has one performing person of its own, while its rescue element keeps a list of items.
// The test checks that neither getter hands out a node belonging to the other.
TEST(Swx750Report, PerformingPersonOfTheServiceAndOfTheRescueAreApart) {
    TXMLDocument doc;
    auto* detail = NewServiceData(doc);
    auto* single = detail->GetPersonelreal();
    single->SetTyppers(11);
    auto* rescue = detail->GetRatownictwo();
    rescue->SetKodzespolu("Z1");
    auto* item = rescue->Add();
    item->SetWartosc("123");
    rescue->Add()->SetWartosc("456");
    EXPECT_EQ(rescue->Count(), 2);
    EXPECT_EQ(rescue->Items(0), item);
    // The two pointers have different classes, so both are cast to the common node type to compare
    // identity.
    EXPECT_NE(static_cast<TXMLNode*>(single), static_cast<TXMLNode*>(item));
    // Each node was given an attribute the other lacks. HasAttribute is used because a typed read
    // would create the missing one.
    EXPECT_FALSE(item->HasAttribute("typ-pers"));
    EXPECT_FALSE(single->HasAttribute("wartosc"));
    EXPECT_EQ(rescue->GetKodzespolu(), "Z1");
    // Asked again after the rescue items exist, the getter must still return the service's own
    // person and not one of those items.
    EXPECT_EQ(detail->GetPersonelreal(), single);
}

// Repeated calls must return the same list object, since callers may keep the pointer or ask for
// it again. Items added through one must be visible through the other.
TEST(Swx750Report, ListsOfServiceDataAreMadeOnce) {
    TXMLDocument doc;
    auto* detail = NewServiceData(doc);
    auto* passes = detail->GetPrzepustka();
    EXPECT_EQ(detail->GetPrzepustka(), passes);
    passes->Add()->SetNrprzepust(1);
    // The count goes through a new getter call, while the item was added through the pointer kept
    // earlier.
    EXPECT_EQ(detail->GetPrzepustka()->Count(), 1);
    EXPECT_EQ(detail->GetProcedura(), detail->GetProcedura());
    EXPECT_EQ(detail->GetWystawionezlecenia(), detail->GetWystawionezlecenia());
    auto* positions = detail->GetNfzpozycjarozl();
    EXPECT_EQ(detail->GetNfzpozycjarozl(), positions);
    auto* p1 = positions->Add();
    auto* p2 = positions->Add();
    EXPECT_EQ(positions->Count(), 2);
    EXPECT_EQ(positions->Items(0), p1);
    EXPECT_EQ(positions->Items(1), p2);
    auto* data = p1->GetNfzdanepozrozl();
    auto* consents = data->GetNfzzgodaplat();
    EXPECT_EQ(data->GetNfzzgodaplat(), consents);
    // The returned consents are ignored: an item counts as soon as it is added, even with nothing
    // set on it.
    consents->Add();
    consents->Add();
    EXPECT_EQ(data->GetNfzzgodaplat()->Count(), 2);
    auto* effects = data->GetNfzpoz()->GetNfzefektyprogramu();
    // The same rule is checked one level deeper, where the intermediate GetNfzpoz is also called
    // again and must lead back to the same list.
    EXPECT_EQ(data->GetNfzpoz()->GetNfzefektyprogramu(), effects);
    effects->Add()->SetKodefektu(5);
    EXPECT_EQ(data->GetNfzpoz()->GetNfzefektyprogramu()->Count(), 1);
    EXPECT_EQ(effects->Items(0)->GetKodefektu(), 5u);
}

TEST(Swx750Report, PayerElementsAreCreatedInThePayersNamespaceWithPlainAttributes) {
    TXMLDocument doc;
    auto* detail = NewServiceData(doc);
    // The session is requested before the positions, which puts nfz:sesja ahead of
    // nfz:pozycja-rozl in the body below.
    auto* session = detail->GetNfzsesja();
    EXPECT_EQ(detail->GetNfzsesja(), session);
    session->SetIdsesji(9);
    auto* position = detail->GetNfzpozycjarozl()->Add();
    // The correction is requested and never filled. That is enough to leave an empty
    // nfz:pozycja-kor in the saved report, so a getter should not be called merely to see whether
    // an element exists.
    auto* correction = position->GetNfzpozycjakor();
    EXPECT_EQ(position->GetNfzpozycjakor(), correction);
    auto* dialysis = position->GetNfzdanepozrozl()->GetNfzdializa();
    // The getter's name has no payer mark, yet the element it creates is nfz:lek, as the checks
    // below confirm.
    auto* drug = dialysis->GetLek();
    EXPECT_EQ(dialysis->GetLek(), drug);
    drug->SetIdleku(12);
    position->GetNfzdanepozrozl()->GetNfzdoddok()->Add()->SetKodsystemu("P1");
    // The payer's elements carry the nfz: prefix, but their attributes are plain. The dokument
    // item has no prefix and instead redeclares the default namespace on itself, so it still
    // belongs to the payer's namespace.
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><zestaw-swiadczen><dane-zestawu><swiadczenie><dane-swiadczenia>"
                             "<nfz:sesja id-sesji=\"9\"/><nfz:pozycja-rozl><nfz:pozycja-kor/><nfz:dane-poz-rozl>"
                             "<nfz:dializa><nfz:lek id-leku=\"12\"/></nfz:dializa><nfz:dod-dok>"
                             "<dokument xmlns=\"www.nfz.gov.pl/xml/swd-platnik/1\" kod-systemu=\"P1\"/></nfz:dod-dok>"
                             "</nfz:dane-poz-rozl></nfz:pozycja-rozl></dane-swiadczenia></swiadczenie></dane-zestawu>"
                             "</zestaw-swiadczen></komunikat>");
    const std::string nfz = "www.nfz.gov.pl/xml/swd-platnik/1";
    EXPECT_EQ(session->NamespaceURI(), nfz);
    EXPECT_EQ(drug->NamespaceURI(), nfz);
    EXPECT_EQ(drug->NodeName(), "nfz:lek");
    // Reading child counts and attribute names goes through untyped calls, which leave the empty
    // correction empty.
    EXPECT_EQ(correction->ChildNodeCount(), 0);
    EXPECT_TRUE(correction->AttributeNames().empty());
    EXPECT_EQ(session->AttributeNames(), std::vector<std::string>{"id-sesji"});

    // Loaded back, the prefixed elements and the items are found again.
    TXMLDocument loaded;
    loaded.LoadFromXML(doc.SaveToXML());
    // Every step must find an existing element here. Items(0) fails on an empty list, and a missed
    // single child would be created empty, which the number checks or the final text comparison
    // would reveal.
    auto* again = GetKomunikatSwiad(loaded)->GetZestawswiadczen()->Items(0)->GetDanezestawu()->GetSwiadczenie()->Items(0)->GetDaneswiadczenia();
    EXPECT_EQ(again->GetNfzsesja()->GetIdsesji(), 9u);
    auto* pos = again->GetNfzpozycjarozl()->Items(0);
    EXPECT_EQ(pos->GetNfzdanepozrozl()->GetNfzdializa()->GetLek()->GetIdleku(), 12u);
    // The dokument item was saved with its own default namespace declaration, and the list still
    // has to recognise it as a member after loading.
    EXPECT_EQ(pos->GetNfzdanepozrozl()->GetNfzdoddok()->Count(), 1);
    EXPECT_EQ(pos->GetNfzdanepozrozl()->GetNfzdoddok()->Items(0)->GetKodsystemu(), "P1");
    EXPECT_EQ(loaded.SaveToXML(), doc.SaveToXML());
}

// The entitlement and the financing period have parallel structures with different names. The
// entitlement uses instytucja with nfz:id-inst-cwu, the period uses of-instytucja with a plain
// id-inst-cwu. Distinct values C1, C2, N1 and N2 show where each write landed.
TEST(Swx750Report, EntitlementAndPeriodNamesStayApart) {
    TXMLDocument doc;
    auto* patient = NewKomunikatSwiad(doc)->GetZestawswiadczen()->Add()->GetDanezestawu()->GetPacjent();
    auto* entitlement = patient->GetUprawnienie()->Add();
    entitlement->GetPodmiotfin()->GetInstytucja()->SetNfzidinstcwu("C1");
    auto* document = entitlement->GetDokument();
    document->GetDokumue()->Add()->GetCertyfikat()->SetNfznumercert("N1");
    // A second item with nothing set still counts and is saved as an empty dokum-ue element.
    document->GetDokumue()->Add();
    EXPECT_EQ(document->GetDokumue()->Count(), 2);
    auto* period = patient->GetOkresfinzestswiadcz()->Add();
    period->GetOfpodmiotfin()->GetOfinstytucja()->SetIdinstcwu("C2");
    period->GetOfdokument()->GetOfdokumue()->Add()->GetOfcertyfikat()->SetNumercert("N2");
    // Here instytucja is an attribute of of-leg-em, whereas under podmiot-fin the same name is an
    // element.
    period->GetOfdokument()->GetOflegem()->SetInstytucja("ZUS");
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><zestaw-swiadczen><dane-zestawu><pacjent><uprawnienie><podmiot-fin>"
                             "<instytucja nfz:id-inst-cwu=\"C1\"/></podmiot-fin><dokument><dokum-ue><certyfikat "
                             "nfz:numer-cert=\"N1\"/></dokum-ue><dokum-ue/></dokument></uprawnienie>"
                             "<okres-fin-zest-swiadcz><of-podmiot-fin><of-instytucja id-inst-cwu=\"C2\"/>"
                             "</of-podmiot-fin><of-dokument><of-dokum-ue><of-certyfikat numer-cert=\"N2\"/>"
                             "</of-dokum-ue><of-leg-em instytucja=\"ZUS\"/></of-dokument></okres-fin-zest-swiadcz>"
                             "</pacjent></dane-zestawu></zestaw-swiadczen></komunikat>");
}

TEST(Swx750Report, NamespacesAreSettings) {
    TXMLDocument doc;
    MessageNamespaces ns;
    ns.defaultNamespace = "urn:test:default";
    ns.nfzNamespace = "urn:test:nfz";
    // Both addresses come from the settings passed in, while the nfz prefix itself stays fixed.
    NewKomunikatSwiad(doc, ns);
    EXPECT_EQ(Body(doc), "<komunikat xmlns=\"urn:test:default\" xmlns:nfz=\"urn:test:nfz\"/>");
    // A new report empties the document first.
    auto* root = NewKomunikatSwiad(doc);
    EXPECT_EQ(root->ChildNodeCount(), 0);
    EXPECT_EQ(Body(doc), kRootOpen + "/>");
}

} // namespace
