// The e-ZLA certificate content, the loading of outside documents and the
// document as a peer receives it.
#include "ZUS_ZLA_2021.h"
#include "zla_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
using namespace qel;
using namespace qel::ZUS_ZLA_2021;
using namespace zlatest;

// Gives the opening tag that NewCertificate produces. Tests compare whole texts, so the namespaces
// and the version attribute must stand here in the same order as the calls there.
std::string KeduOpen() {
    return std::string("<KEDU xmlns=\"") + kKedNs + "\" xmlns:wnio=\"" + kWnioNs + "\" xmlns:ds=\"" + kDsNs +
           "\" xmlns:xsi=\"" + kXsiNs + "\" wersja_schematu=\"1.1\">";
}

// The root as the certificate's builder starts it.
TXMLDokumentTyp* NewCertificate(TXMLDocument& doc) {
    auto* root = NowyDokument(doc);
    // The declarations come after the root was created without a namespace. They are written to
    // the text, but nodes of this tree go on reporting none, as the test of the unnumbered
    // certificate checks. A reader of the text sees the elements in kKedNs.
    root->DeclareNamespace("", kKedNs);
    root->DeclareNamespace("wnio", kWnioNs);
    root->DeclareNamespace("ds", kDsNs);
    // The prefix xsi has to be declared for the nil marks of an unnumbered certificate, which are
    // written as xsi:nil.
    root->DeclareNamespace("xsi", kXsiNs);
    root->SetAttribute("wersja_schematu", "1.1");
    return root;
}

// ---------------------------------------------------------------- content

TEST(Zla2021Content, SectionsAndMembersAppearWhereFirstReached) {
    TXMLDocument doc;
    auto* z = NowyDokument(doc)->GetZUSZLA();
    // VIII is reached before IV and so stays in front of it. The binding follows the calls and not
    // the section numbers.
    z->GetVIII();
    auto* iv = z->GetIV();
    auto* opieka = iv->GetP9();
    // The body is compared before the casts below, since their getters add further elements.
    EXPECT_EQ(Body(doc), "<KEDU><ZUSZLA><VIII/><IV><p9/></IV></ZUSZLA></KEDU>");
    // "p1" binds to another class under each parent.
    EXPECT_NE(dynamic_cast<TXMLT_OpiekaZLA_kedu*>(opieka), nullptr);
    EXPECT_NE(dynamic_cast<TXMLT_OkresZLA_kedu*>(iv->GetP1()), nullptr);
    EXPECT_NE(dynamic_cast<TXMLT_NZla_kedu*>(z->GetI()->GetP1()), nullptr);
    EXPECT_NE(dynamic_cast<TXMLT_NZla_kedu*>(z->GetVIII()->GetP4()), nullptr);
    // ChildElement creates p1 if it is absent, so the null result comes from the class of the node
    // and not from a missing node.
    EXPECT_EQ(dynamic_cast<TXMLT_NZla_kedu*>(z->GetVIII()->ChildElement("p1")), nullptr);
}

TEST(Zla2021Content, UnnumberedCertificateCarriesTwoNilChildrenUntilNumbered) {
    TXMLDocument doc;
    auto* z = NewCertificate(doc)->GetZUSZLA();
    // The number is an element p1 that again holds a p1 and a p2. AddChild creates the inner ones
    // by tag, because the marks need the elements themselves and not a value.
    auto* numer = z->GetI()->GetP1();
    numer->AddChild("p1")->SetAttribute("xsi:nil", "true");
    numer->AddChild("p2")->SetAttribute("xsi:nil", "true");
    z->GetI()->SetP2("ORYGINAŁ");
    EXPECT_EQ(Body(doc), KeduOpen() +
                             "<ZUSZLA><I><p1><p1 xsi:nil=\"true\"/><p2 xsi:nil=\"true\"/></p1><p2>ORYGINAŁ</p2></I>"
                             "</ZUSZLA></KEDU>");
    EXPECT_EQ(numer->ChildElement("p1")->NamespaceURI(), "");
    // Reading a child marked nil gives an empty text. The child exists already, so nothing is
    // added by the read.
    EXPECT_EQ(numer->GetP1(), "");

    // Numbering fills both and drops the nil marks.
    numer->SetP1("ZA");
    numer->SetP2("1234567");
    // Setting a text does not touch attributes, so the marks are removed separately. Left in
    // place, xsi:nil="true" on an element with content would be invalid under XML Schema.
    numer->ChildElement("p1")->RemoveAttribute("xsi:nil");
    numer->ChildElement("p2")->RemoveAttribute("xsi:nil");
    EXPECT_EQ(Body(doc), KeduOpen() + "<ZUSZLA><I><p1><p1>ZA</p1><p2>1234567</p2></p1><p2>ORYGINAŁ</p2></I></ZUSZLA></KEDU>");
}

TEST(Zla2021Content, RelatedCertificateGoesInAtItsSchemaPlace) {
    // Each row lists the members of section VIII present beforehand and the section expected once
    // p5 has been put in.
    struct Row {
        const char* name;
        std::vector<const char*> present;
        const char* expected;
    };
    const Row rows[] = {
        {"between p2 and p6", {"p1", "p2", "p6", "p7", "p8"},
         "<VIII><p1/><p2/><p5><p1>ZC</p1><p2>1111111</p2></p5><p6/><p7/><p8/></VIII>"},
        {"after p4 when all are there", {"p1", "p2", "p3", "p4", "p6", "p7", "p8"},
         "<VIII><p1/><p2/><p3/><p4/><p5><p1>ZC</p1><p2>1111111</p2></p5><p6/><p7/><p8/></VIII>"},
        {"first in an empty section", {}, "<VIII><p5><p1>ZC</p1><p2>1111111</p2></p5></VIII>"},
        {"last when only p1 to p4 are there", {"p1", "p2", "p3", "p4"},
         "<VIII><p1/><p2/><p3/><p4/><p5><p1>ZC</p1><p2>1111111</p2></p5></VIII>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TXMLDocument doc;
        auto* viii = NowyDokument(doc)->GetZUSZLA()->GetVIII();
        // ChildElement adds an empty element for each tag, so the section gets exactly these
        // members in this order and no values.
        for (const char* tag : row.present) viii->ChildElement(tag);
        // Plain GetP5 would append p5 after p8. WstawP5 finds the place between the members up to
        // p4 and those from p6 on, whichever of them exist: with p1, p2, p6 it goes before p6,
        // with p1 to p4 alone it goes last.
        TXMLT_NZla_kedu* p5 = WstawP5(*viii);
        p5->SetP1("ZC");
        p5->SetP2("1111111");
        EXPECT_EQ(Body(doc), std::string("<KEDU><ZUSZLA>") + row.expected + "</ZUSZLA></KEDU>");
        // Once inserted, p5 is an ordinary member, and the typed getter returns the same node.
        EXPECT_EQ(viii->GetP5(), p5);
        // A second call keeps the one related certificate.
        EXPECT_EQ(WstawP5(*viii), p5);
        EXPECT_EQ(Body(doc), std::string("<KEDU><ZUSZLA>") + row.expected + "</ZUSZLA></KEDU>");
    }
}

TEST(Zla2021Content, WideNumbersTravelAsTextWithLeadingZeros) {
    TXMLDocument doc;
    auto* z = NowyDokument(doc)->GetZUSZLA();
    // Set as text because a number would lose the leading zeros: 0004000000123 would become
    // 4000000123.
    z->SetAttribute("id_dokumentu", "0004000000123");
    z->GetII()->AddChild("p1")->SetText("02270803628");
    z->GetVIII()->AddChild("p8")->SetText("0123456789");
    EXPECT_EQ(Body(doc), "<KEDU><ZUSZLA id_dokumentu=\"0004000000123\"><II><p1>02270803628</p1></II>"
                         "<VIII><p8>0123456789</p8></VIII></ZUSZLA></KEDU>");
    // The text keeps its zero, while the numeric getter below returns ten digits. Whoever needs
    // all eleven has to read the text.
    EXPECT_EQ(z->GetII()->ChildElement("p1")->Text(), "02270803628");
    // The 64-bit readers hold the whole value, beyond 32 bits.
    EXPECT_EQ(z->GetII()->GetP1(), 2270803628LL);
    EXPECT_EQ(z->GetVIII()->GetP8(), 123456789LL);
    // The typed setter overwrites the text of the existing p1 with the plain digits of the number,
    // without padding. It suits this value because it has no leading zero; one that starts with 0
    // must go in through SetText.
    z->GetII()->SetP1(99123112345LL);
    EXPECT_EQ(z->GetII()->ChildElement("p1")->Text(), "99123112345");
}

TEST(Zla2021Content, TypedMembersWriteTheirTextAndRefuseAnEmptyValue) {
    TXMLDocument doc;
    auto* z = NowyDokument(doc)->GetZUSZLA();
    // 4294967295 is the largest unsigned 32-bit value, so a signed conversion on the way out or
    // back would show up here.
    z->SetId_dokumentu(4294967295u);
    // Zero is a value like any other and gets written; it does not mean that the attribute is
    // absent.
    z->SetKolejnosc(0);
    z->GetIdentyfikacjaLK()->SetId_LK_ZUS(17);
    z->GetVIII()->SetP6(true);
    z->GetVIII()->SetP7(false);
    EXPECT_EQ(Body(doc), "<KEDU><ZUSZLA id_dokumentu=\"4294967295\" kolejnosc=\"0\"><identyfikacja.LK><id_LK_ZUS>17"
                         "</id_LK_ZUS></identyfikacja.LK><VIII><p6>true</p6><p7>false</p7></VIII></ZUSZLA></KEDU>");
    EXPECT_EQ(z->GetId_dokumentu(), 4294967295u);
    EXPECT_TRUE(z->GetVIII()->GetP6());
    EXPECT_FALSE(z->GetVIII()->GetP7());

    TXMLDocument empty;
    auto* e = NowyDokument(empty)->GetZUSZLA();
    // A numeric or Boolean getter first creates the missing member and then fails to convert its
    // empty content. Callers must know that the value is there before they read it, since catching
    // the error does not undo the change to the document.
    EXPECT_EQ(ErrorOf([&] { e->GetKolejnosc(); }), "Could not convert variant of type (Null) into type (Int64)");
    EXPECT_EQ(ErrorOf([&] { e->GetIdentyfikacjaPL()->GetId_PL_ZUS(); }),
              "Could not convert variant of type (Null) into type (Int64)");
    EXPECT_EQ(ErrorOf([&] { e->GetVIII()->GetP7(); }), "Could not convert variant of type (Null) into type (Boolean)");
    EXPECT_EQ(ErrorOf([&] { e->GetVIII()->GetP8(); }), "Could not convert variant of type (Null) into type (Int64)");
    // Each failed read left its member behind, empty.
    EXPECT_EQ(Body(empty), "<KEDU><ZUSZLA kolejnosc=\"\"><identyfikacja.PL><id_PL_ZUS/></identyfikacja.PL>"
                           "<VIII><p7/><p8/></VIII></ZUSZLA></KEDU>");
}

TEST(Zla2021Content, EmptyItemOfAListOfValuesReadsOnlyThroughItsNode) {
    TXMLDocument doc;
    auto* k = NowyDokument(doc)->GetDaneDokumentu()->GetAdresaci()->Add()->GetInstytucja()->GetKontakt();
    // An empty value still makes an item and takes index 0.
    k->GetTelefon()->Add("");
    k->GetTelefon()->Add("22 111");
    // Items refuses the empty value, whereas a single text member that is empty reads as an empty
    // string. Code walking such a list should go through Nodes if an empty item is possible.
    EXPECT_EQ(ErrorOf([&] { k->GetTelefon()->Items(0); }),
              "Could not convert variant of type (Null) into type (UnicodeString)");
    EXPECT_EQ(k->GetTelefon()->Nodes(0)->Text(), "");
    EXPECT_EQ(k->GetTelefon()->Items(1), "22 111");
    // The list holds two items, so 2 is the first index outside it; the error differs from that of
    // an empty item inside the list.
    EXPECT_EQ(ErrorOf([&] { k->GetTelefon()->Items(2); }), "List index out of bounds (2)");
}

// ---------------------------------------------------------------- a loaded certificate

TEST(Zla2021Document, LoadedSampleReadsEveryMember) {
    const std::string sample = DataFile("zla_sample.xml");
    // Fatal checks: an unreadable or invalid sample would make all the comparisons below
    // meaningless.
    ASSERT_FALSE(sample.empty());
    ASSERT_EQ(SchemaErrors(sample), "");
    TXMLDocument doc;
    TXMLDokumentTyp* root = WczytajDokument(doc, sample);
    // Taken before the first member is read. Getters add what they miss, so a member absent from
    // the sample would make the text at the end differ from this one.
    const std::string before = TekstDokumentu(doc);
    EXPECT_EQ(root->NamespaceURI(), kKedNs);
    TXMLTrescDokumentuTyp* z = root->GetZUSZLA();

    // Every value is turned into text, so that numbers, Booleans and strings fit one table; path
    // serves only to name the member in a failure.
    struct Member {
        const char* path;
        std::string value;
        std::string expected;
    };
    auto* pl = z->GetIdentyfikacjaPL();
    auto* ub = z->GetIdentyfikacjaUB();
    auto* lk = z->GetIdentyfikacjaLK();
    auto* i = z->GetI();
    auto* ii = z->GetII();
    auto* iii = z->GetIII();
    auto* iv = z->GetIV();
    auto* v = z->GetV();
    auto* vi = z->GetVI();
    auto* vii = z->GetVII();
    auto* viii = z->GetVIII();
    // All getters run while this table is being built. The certificate's id 4000000123 is above
    // 2147483647 and so needs the unsigned reader. The members with a leading zero appear twice,
    // once as a number without it and once as the text that keeps it.
    const Member members[] = {
        {"@id_dokumentu", std::to_string(z->GetId_dokumentu()), "4000000123"},
        {"@kolejnosc", std::to_string(z->GetKolejnosc()), "2"},
        {"@status_weryfikacji", z->GetStatus_weryfikacji(), "W"},
        {"@status_kontroli", z->GetStatus_kontroli(), "K"},
        {"PL/id_PL_systemowy", std::to_string(pl->GetId_PL_systemowy()), "11"},
        {"PL/id_PL_systemowy_status", pl->GetId_PL_systemowy_status(), "A"},
        {"PL/id_PL_ZUS", std::to_string(pl->GetId_PL_ZUS()), "12"},
        {"PL/id_PL_ZUS_status", pl->GetId_PL_ZUS_status(), "B"},
        {"UB/id_UB_systemowy", std::to_string(ub->GetId_UB_systemowy()), "21"},
        {"UB/id_UB_systemowy_status", ub->GetId_UB_systemowy_status(), "C"},
        {"UB/id_UB_ZUS", std::to_string(ub->GetId_UB_ZUS()), "22"},
        {"UB/id_UB_ZUS_status", ub->GetId_UB_ZUS_status(), "D"},
        {"LK/id_LK_systemowy", std::to_string(lk->GetId_LK_systemowy()), "31"},
        {"LK/id_LK_ZUS", std::to_string(lk->GetId_LK_ZUS()), "32"},
        {"I/p1/p1", i->GetP1()->GetP1(), "ZA"},
        {"I/p1/p2", i->GetP1()->GetP2(), "1234567"},
        {"I/p2", i->GetP2(), "ORYGINAŁ"},
        {"II/p1", std::to_string(ii->GetP1()), "2270803628"},
        {"II/p1 text", ii->ChildElement("p1")->Text(), "02270803628"},
        {"II/p2", ii->GetP2(), "JAN"},
        {"II/p3", ii->GetP3(), "KOWALSKI"},
        {"II/p4", ii->GetP4(), "1"},
        {"II/p5", ii->GetP5(), "AB123456"},
        {"II/p6", ii->GetP6(), "2002-07-08"},
        {"III/p1", iii->GetP1(), "00950"},
        {"III/p2", iii->GetP2(), "Warszawa"},
        {"III/p3", iii->GetP3(), "Marszałkowska"},
        {"III/p4", iii->GetP4(), "10"},
        {"III/p5", iii->GetP5(), "5"},
        {"III/p6", iii->GetP6(), "DE"},
        {"III/p7", iii->GetP7(), "Niemcy"},
        {"III/p8", iii->GetP8(), "Brak"},
        {"IV/p1/p1", iv->GetP1()->GetP1(), "2026-12-14"},
        {"IV/p1/p2", iv->GetP1()->GetP2(), "2026-12-20"},
        {"IV/p2/p1", iv->GetP2()->GetP1(), "2026-12-15"},
        {"IV/p2/p2", iv->GetP2()->GetP2(), "2026-12-17"},
        {"IV/p3", iv->GetP3(), "1"},
        {"IV/p4", iv->GetP4(), "A"},
        {"IV/p5", iv->GetP5(), "B"},
        {"IV/p6", iv->GetP6(), "C"},
        {"IV/p7", iv->GetP7(), "D"},
        {"IV/p8", iv->GetP8(), "J10"},
        {"IV/p9/p1", iv->GetP9()->GetP1(), "1"},
        {"IV/p9/p2", iv->GetP9()->GetP2(), "2019-03-01"},
        {"V/p1", v->GetP1(), "1"},
        {"V/p2", v->GetP2(), "5260001246"},
        {"VI/p1", vi->GetP1(), "Przychodnia Testowa"},
        {"VI/p2", vi->GetP2(), "00001"},
        {"VI/p3", vi->GetP3(), "Kraków"},
        {"VI/p4", vi->GetP4(), "Długa"},
        {"VI/p5", vi->GetP5(), "7a"},
        {"VI/p6", vi->GetP6(), "2"},
        {"VII/p1", vii->GetP1(), "1234567"},
        {"VII/p2", vii->GetP2(), "ANNA"},
        {"VII/p3", vii->GetP3(), "LEKARSKA"},
        {"VIII/p1", viii->GetP1(), "2026-12-18"},
        {"VIII/p2", viii->GetP2(), "2026-12-18"},
        {"VIII/p3", viii->GetP3(), "Pacjent zgłosił się później."},
        {"VIII/p4/p1", viii->GetP4()->GetP1(), "ZB"},
        {"VIII/p4/p2", viii->GetP4()->GetP2(), "7654321"},
        {"VIII/p5/p1", viii->GetP5()->GetP1(), "ZC"},
        {"VIII/p5/p2", viii->GetP5()->GetP2(), "1111111"},
        {"VIII/p6", viii->GetP6() ? "true" : "false", "false"},
        {"VIII/p7", viii->GetP7() ? "true" : "false", "true"},
        {"VIII/p8", std::to_string(viii->GetP8()), "123456789"},
        {"VIII/p8 text", viii->ChildElement("p8")->Text(), "0123456789"},
        {"informacja", z->GetInformacja(), "brak"},
        // The envelope's branches bind as well.
        {"OpisDokumentu/CID", root->GetOpisDokumentu()->GetCID()->Items(0), "cid-1"},
        {"OpisDokumentu/Data/@typDaty", root->GetOpisDokumentu()->GetData()->Items(0)->GetTypDaty(), "utworzony"},
        {"OpisDokumentu/Data/Czas", root->GetOpisDokumentu()->GetData()->Items(0)->GetCzas(), "2026-12-18T10:15:00"},
        {"OpisDokumentu/Identyfikator/Wartosc", root->GetOpisDokumentu()->GetIdentyfikator()->Items(0)->GetWartosc(),
         "ZLA/1"},
        {"OpisDokumentu/Jezyk/@kodJezyka", root->GetOpisDokumentu()->GetJezyk()->Items(0)->GetKodJezyka(), "pol"},
        {"OpisDokumentu/OpisDokumentu", root->GetOpisDokumentu()->GetOpisDokumentu()->Items(0),
         "zaświadczenie lekarskie"},
        {"OpisDokumentu/Uprawnienia", root->GetOpisDokumentu()->GetUprawnienia()->Items(0), "lekarz"},
        {"Naglowek/NazwaDokumentu", root->GetDaneDokumentu()->GetNaglowek()->GetNazwaDokumentu(), "e-ZLA"},
        {"Adresaci/Podmiot/Instytucja/NazwaInstytucji",
         root->GetDaneDokumentu()->GetAdresaci()->Items(0)->GetInstytucja()->GetNazwaInstytucji(),
         "Zakład Ubezpieczeń Społecznych"},
        {"Tworcy/Tworca/Funkcja", root->GetDaneDokumentu()->GetTworcy()->Items(0)->GetFunkcja(), "wystawca"},
        {"Tworcy/Tworca/Podmiot/Osoba/Nazwisko",
         root->GetDaneDokumentu()->GetTworcy()->Items(0)->GetPodmiot()->GetOsoba()->GetNazwisko()->Items(0)->Text(),
         "Lekarska"},
    };
    // A non-fatal check with the path attached, so one run lists every member that differs.
    for (const Member& m : members) EXPECT_EQ(m.value, m.expected) << m.path;
    // Reading what the document holds added nothing.
    EXPECT_EQ(TekstDokumentu(doc), before);
}

TEST(Zla2021Document, ReadingAStoredDocumentChangesOnlyTheLoadedCopy) {
    const std::string stored = KeduOpen() + "<ZUSZLA id_dokumentu=\"5\"><I><p2>KOPIA</p2></I></ZUSZLA></KEDU>";
    // Kept as a separate string, to compare with after the read below has changed the tree.
    const std::string kept = stored;
    TXMLDocument doc;
    auto* z = WczytajDokument(doc, stored)->GetZUSZLA();
    // Neither IV nor p8 is in the loaded text. One read creates both, IV after the existing I, so
    // a loaded copy that has been read should not be taken for the stored text.
    EXPECT_EQ(z->GetIV()->GetP8(), "");
    EXPECT_EQ(stored, kept);
    EXPECT_EQ(Body(doc), KeduOpen() + "<ZUSZLA id_dokumentu=\"5\"><I><p2>KOPIA</p2></I><IV><p8/></IV></ZUSZLA></KEDU>");
}

TEST(Zla2021Document, LoadedLineBreaksAreSingleLineFeeds) {
    TXMLDocument doc;
    // The text mixes both kinds of break: the pair before "druga" and the lone carriage return
    // before "trzecia" each become one line feed, as XML prescribes for parsed text.
    auto* viii = WczytajDokument(doc, "<KEDU>\r\n<ZUSZLA>\r\n<VIII><p3>pierwsza\r\ndruga\rtrzecia</p3></VIII></ZUSZLA></KEDU>\r\n")
                     ->GetZUSZLA()
                     ->GetVIII();
    EXPECT_EQ(viii->GetP3(), "pierwsza\ndruga\ntrzecia");
    // Blank text between elements is not kept, and nothing is indented.
    EXPECT_EQ(TekstDokumentu(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<KEDU><ZUSZLA><VIII><p3>pierwsza\ndruga\ntrzecia</p3></VIII></ZUSZLA></KEDU>\n");
}

TEST(Zla2021Document, ABuiltCertificateIsValidForThePeer) {
    TXMLDocument doc;
    auto* root = NewCertificate(doc);
    auto* program = root->AddChild("naglowek.KEDU")->AddChild("program");
    program->AddChild("producent")->SetText("Przychodnia");
    program->AddChild("symbol")->SetText("eZLA");
    program->AddChild("wersja")->SetText("1.16");
    auto* z = root->GetZUSZLA();
    // Written as an attribute text, like the other identifiers that may carry leading zeros.
    z->SetAttribute("id_dokumentu", "0");
    auto* numer = z->GetI()->GetP1();
    // The certificate is not numbered yet; the marked empty pair is accepted by the schema in
    // place of a series and number.
    numer->AddChild("p1")->SetAttribute("xsi:nil", "true");
    numer->AddChild("p2")->SetAttribute("xsi:nil", "true");
    z->GetI()->SetP2("KOPIA");
    // The typed setter takes a number and would write ten digits; the text keeps all eleven.
    z->GetII()->AddChild("p1")->SetText("02270803628");
    z->GetII()->SetP2("JAN");
    z->GetII()->SetP3("KOWALSKI");
    z->GetII()->SetP4("1");
    auto* iii = z->GetIII();
    iii->SetP1("00950");
    iii->SetP2("Warszawa");
    iii->SetP3("Polna");
    iii->SetP4("1");
    // An empty text leaves an empty element in place, and the schema check below accepts it. The
    // same goes for p6 of section VI.
    iii->SetP5("");
    z->GetIV()->GetP1()->SetP1("2026-12-14");
    z->GetIV()->GetP1()->SetP2("2026-12-20");
    z->GetIV()->SetP3("2");
    z->GetIV()->GetP9()->SetP1("1");
    z->GetIV()->GetP9()->SetP2("2019-03-01");
    z->GetV()->SetP1("2");
    z->GetV()->SetP2("80010112345");
    auto* vi = z->GetVI();
    vi->SetP1("Przychodnia");
    vi->SetP2("00001");
    vi->SetP3("Kraków");
    vi->SetP4("Długa");
    vi->SetP5("7");
    vi->SetP6("");
    z->GetVII()->SetP1("1234567");
    z->GetVII()->SetP2("ANNA");
    z->GetVII()->SetP3("LEKARSKA");
    auto* viii = z->GetVIII();
    viii->SetP1("2026-12-18");
    viii->SetP2("2026-12-18");
    viii->SetP6(false);
    viii->SetP7(true);
    viii->AddChild("p8")->SetText("0123456789");
    // The members p6 to p8 exist already, so the related certificate needs WstawP5 to get in front
    // of them. The following line can use GetP5, which finds the inserted node.
    WstawP5(*viii)->SetP1("ZC");
    viii->GetP5()->SetP2("1111111");

    // The check works on the text, as a peer would get it, so the declared namespaces count there
    // even though the nodes in memory report none.
    const std::string text = TekstDokumentu(doc);
    EXPECT_EQ(SchemaErrors(text), "");
    // Written out of schema order, the peer refuses it.
    TXMLDocument wrong;
    auto* w = NewCertificate(wrong)->GetZUSZLA();
    // Section II is reached first and therefore written before I.
    w->GetII();
    w->GetI();
    EXPECT_NE(SchemaErrors(TekstDokumentu(wrong)), "");
}

// ---------------------------------------------------------------- refused texts

TEST(Zla2021Document, ARootOtherThanKeduFailsTheCastAndBindsNothing) {
    TXMLDocument doc;
    // A valid document is loaded first, so the checks at the end show that a failed load also
    // drops what was there before.
    WczytajDokument(doc, DataFile("zla_sample.xml"));
    const std::string other = std::string("<ZUSAZLA xmlns=\"") + kKedNs + "\"><ZUSZLA/></ZUSAZLA>";
    // The namespace is right and only the root's name differs, so the text parses and the failure
    // comes from the cast to the typed root.
    EXPECT_EQ(ErrorOf([&] { WczytajDokument(doc, other); }), "Interface not supported");
    // After a failure the document is empty, not the previous one. A caller that still needs the
    // old content has to keep its own copy.
    EXPECT_FALSE(doc.HasDocumentElement());
    EXPECT_EQ(doc.BindingCount(), 0u);
    EXPECT_EQ(Body(doc), "");
}

TEST(Zla2021Document, HostileOrBrokenTextsAreRefusedBeforeBinding) {
    std::string manyAttributes = "<KEDU";
    // The names a0 to a9999 are all different, since a repeated attribute would make the text
    // ill-formed and bring another error than the limit of 256.
    for (int a = 0; a < 10000; ++a) manyAttributes += " a" + std::to_string(a) + "=\"1\"";
    manyAttributes += "/>";
    std::string huge = "<KEDU><ZUSZLA><informacja>";
    // 40 times 1024 times 1024 is 41943040 characters; with the 55 of the tags around them the
    // text has 41943095 bytes, the figure expected in the message.
    huge += std::string(40u * 1024u * 1024u, 'x');
    huge += "</informacja></ZUSZLA></KEDU>";
    struct Row {
        const char* name;
        std::string text;
        std::string error;
    };
    // Each refusal has its own message. Both DOCTYPE texts get the same one, whether the entity is
    // internal or external, while the undeclared entity and the unclosed tag carry the parser's
    // reason behind a fixed prefix.
    const Row rows[] = {
        {"internal DTD with an entity",
         "<?xml version=\"1.0\"?><!DOCTYPE KEDU [<!ENTITY x \"yyyy\">]><KEDU><ZUSZLA>&x;</ZUSZLA></KEDU>",
         "Dokument XML zawiera deklarację DTD lub encji, której nie przyjmujemy"},
        {"external entity", "<!DOCTYPE KEDU SYSTEM \"file:///etc/passwd\"><KEDU/>",
         "Dokument XML zawiera deklarację DTD lub encji, której nie przyjmujemy"},
        {"undeclared entity reference", "<KEDU><ZUSZLA>&x;</ZUSZLA></KEDU>",
         "Niepoprawny dokument XML: Entity 'x' not defined"},
        {"40 MB text", huge, "Dokument XML jest zbyt duży (" + std::to_string(huge.size()) + " bajtów)"},
        {"10 000 attributes on one element", manyAttributes,
         "Element dokumentu XML ma zbyt wiele atrybutów (10000, dopuszczalne 256)"},
        {"not well-formed", "<KEDU><ZUSZLA></KEDU>",
         "Niepoprawny dokument XML: Premature end of data in tag KEDU line 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TXMLDocument doc;
        // The document starts out with a root and a section, so the empty state checked below is
        // the result of the refused load and not of a document that was never filled.
        NowyDokument(doc)->GetZUSZLA();
        EXPECT_EQ(ErrorOf([&] { WczytajDokument(doc, row.text); }), row.error);
        EXPECT_FALSE(doc.HasDocumentElement());
        EXPECT_EQ(doc.BindingCount(), 0u);
    }
}

} // namespace
