// Contract settlement statement RUMX 2.8 written and read through its binding.
#include "rumx_2_8.h"
#include "binding_walk_ops.h"
#include "message_schemas.h"
#include "rumx_2_8_walk.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::rumx_2_8;
using namespace bindingtest;

const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";
// Closes the root's start tag and opens the path down to the quantity part; the matching constant
// below closes it again. A case puts its "poz-swiad" between them.
const std::string kToService =
    "><umowa><szablon-rach><poz-umowy><wartosc-poz-dok><poz-umowy-ilosc>";
const std::string kFromService = "</poz-umowy-ilosc></wartosc-poz-dok></poz-umowy></szablon-rach></umowa></komunikat>";

// Writes the full statement with the walk and returns its text. The optional count lets the
// round-trip test check how much was written.
std::string BuildFullStatement(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatRozliczen_2_8(doc);
    Writer w;
    rumx28walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Rumx28Statement, FullStatementSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullStatement(doc, &written);
    // Per position: itself, its value and the quantity part with two items.
    const int position = 1 + 1 + (1 + 2);
    // A position has 5 elements here, so the total is 3 + 2 * (1 + 2 * 5) = 25.
    EXPECT_EQ(written, 3 + 2 * (1 + 2 * position));

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    // The Checker walks the loaded document in the Writer's order and counts mismatches; the
    // element count below guards against a walk that ended early.
    rumx28walk::Walk(GetKomunikatRozliczen_2_8(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    EXPECT_EQ(c.elements, written);
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Rumx28Statement, SavedTextIsStableMatchesTheGoldenFileAndValidates) {
    TXMLDocument first, second;
    const std::string a = BuildFullStatement(first);
    EXPECT_EQ(a, BuildFullStatement(second));
    const std::string golden = DataFile("rumx_2_8_full.xml");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    EXPECT_EQ(messageschemas::SchemaErrors("rumx_2_8_test.xsd", golden), "");
    // The attribute name is spelled "finasowania", with one n in the middle. The last refused text
    // uses the spelling with two and must fail, so correcting the name in the binding would break
    // the messages.
    EXPECT_NE(golden.find(" okres-finasowania-od=\""), std::string::npos);
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"the 2.5 value part", kRootOpen + "><umowa><szablon-rach><poz-umowy><wartosc-poz-dok><poz-umowy-wart/>"
                                           "</wartosc-poz-dok></poz-umowy></szablon-rach></umowa></komunikat>"},
        {"a text day count", kRootOpen + kToService + "<poz-swiad calkowita-lb-dni=\"3 dni\"/>" + kFromService},
        {"the period spelled with two n", kRootOpen + "><umowa><szablon-rach okres-finansowania-od=\"2026-01-01\"/>"
                                                      "</umowa></komunikat>"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // The content of the error is not compared, just that there is one.
        EXPECT_NE(messageschemas::SchemaErrors("rumx_2_8_test.xsd", r.text), "");
    }
}

TEST(Rumx28Statement, EdgeCasesOfTheStatement) {
    // A case works on a new root and is judged twice: by the text it returns and by the XML it
    // leaves behind.
    struct Case {
        const char* name;
        std::function<std::string(TXMLKomunikatRozliczen_2_8*)> run;
        std::string result;
        std::string body;
    };
    // Builds the path to one service position. Each call adds another template and position, so a
    // case calls it once and keeps the pointer.
    auto service = [](TXMLKomunikatRozliczen_2_8* r) {
        return r->GetUmowa()->Add()->Add()->GetWartoscpozdok()->GetPozumowyilosc()->Add();
    };
    const std::vector<Case> cases = {
        {"the three counts of poz-swiad are signed numbers",
         [&](auto* r) {
             auto* s = service(r);
             s->SetCalkowitalbdni(-1);
             // The largest signed 32-bit value; together with -1 and 0 it shows that sign, upper
             // limit and zero all survive.
             s->SetLbdnifinansowanych(2147483647);
             s->SetNrwerstatzestawu(0);
             return std::to_string(s->GetCalkowitalbdni()) + " " + std::to_string(s->GetLbdnifinansowanych()) +
                    " " + std::to_string(s->GetNrwerstatzestawu());
         },
         "-1 2147483647 0",
         kRootOpen + kToService +
             "<poz-swiad calkowita-lb-dni=\"-1\" lb-dni-finansowanych=\"2147483647\" nr-wer-stat-zestawu=\"0\"/>" +
             kFromService},
        {"an unwritten count fails naming Integer and is left empty",
         [&](auto* r) {
             auto* s = service(r);
             // Reading has a side effect: the call fails on the missing value, yet the attribute
             // is left behind with empty text, as the expected body shows. A getter is therefore
             // no way to test whether an attribute exists.
             return ErrorOf([&] { s->GetLbdnifinansowanych(); });
         },
         xmlerr::ConversionError("Null", "Integer"),
         kRootOpen + kToService + "<poz-swiad lb-dni-finansowanych=\"\"/>" + kFromService},
        {"an unwritten service number fails naming Int64",
         [&](auto* r) {
             auto* s = service(r);
             // The same failed read on a number of the wider kind; the error names Int64 and the
             // empty attribute stays here too.
             return ErrorOf([&] { s->GetNrwersjipr(); });
         },
         xmlerr::ConversionError("Null", "Int64"),
         kRootOpen + kToService + "<poz-swiad nr-wersji-pr=\"\"/>" + kFromService},
        {"a count beyond 32 bits with sign fails",
         [&](auto* r) {
             auto* s = service(r);
             // One more than the largest signed 32-bit value, set as text because the typed setter
             // could not carry it. The getter must refuse it and not wrap it to a negative number.
             s->SetAttribute("calkowita-lb-dni", "2147483648");
             // The result is reduced to one word, so the case fixes that the read fails but not
             // the wording of the error.
             return std::string(ErrorOf([&] { s->GetCalkowitalbdni(); }) == "(no error)" ? "read" : "refused");
         },
         "refused", kRootOpen + kToService + "<poz-swiad calkowita-lb-dni=\"2147483648\"/>" + kFromService},
        {"id-nalicz 4294967295",
         [](auto* r) {
             // This identifier must hold the full unsigned 32-bit range, unlike the signed counts
             // above.
             r->SetIdnalicz(4294967295u);
             return std::to_string(r->GetIdnalicz());
         },
         "4294967295", kRootOpen + " id-nalicz=\"4294967295\"/>"},
        {"the plan and the financing period are text",
         [](auto* r) {
             auto* u = r->GetUmowa();
             u->SetTypplanu("P");
             // Setting an empty text writes the attribute with an empty value and does not leave
             // it out. The brackets in the result make the empty value visible.
             u->SetNrplanu("");
             auto* t = u->Add();
             t->SetOkresfinasowaniaod("2026-01-01");
             t->SetOkresfinasowaniado("2026-12-31");
             return u->GetTypplanu() + "[" + u->GetNrplanu() + "]" + t->GetOkresfinasowaniaod() + ".." +
                    t->GetOkresfinasowaniado();
         },
         "P[]2026-01-01..2026-12-31",
         kRootOpen + "><umowa typ-planu=\"P\" nr-planu=\"\"><szablon-rach okres-finasowania-od=\"2026-01-01\" "
                     "okres-finasowania-do=\"2026-12-31\"/></umowa></komunikat>"},
        {"reading umowa before swiadczeniodawca puts it first",
         [](auto* r) {
             // Reading creates the missing element at the end of the root, so the first read
             // settles the order in the file.
             r->GetUmowa();
             r->GetSwiadczeniodawca();
             return std::string("-");
         },
         "-", kRootOpen + "><umowa/><swiadczeniodawca/></komunikat>"},
        {"on an umowa with two templates Items at 2 fails, Insert at 2 appends and at 0 puts first",
         [](auto* r) {
             auto* u = r->GetUmowa();
             u->Add()->SetTypdok("b");
             u->Add()->SetTypdok("c");
             // The error must be taken before the inserts. After the next line a third template
             // exists and Items(2) would succeed.
             const std::string before = ErrorOf([&] { u->Items(2); });
             // Unlike Items, Insert accepts the count itself as a position and appends there: b, c
             // becomes b, c, x. Inserting at 0 then gives a, b, c, x.
             u->Insert(2)->SetTypdok("x");
             u->Insert(0)->SetTypdok("a");
             std::string out;
             for (int i = 0; i < u->Count(); ++i) out += u->Items(i)->GetTypdok();
             return before + "|" + out;
         },
         xmlerr::ListIndexError(2) + "|abcx",
         kRootOpen + "><umowa><szablon-rach typ-dok=\"a\"/><szablon-rach typ-dok=\"b\"/><szablon-rach typ-dok=\"c\"/>"
                     "<szablon-rach typ-dok=\"x\"/></umowa></komunikat>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocument doc;
        auto* root = NewKomunikatRozliczen_2_8(doc);
        // The body is read after the run, so it shows the state once failed calls have finished
        // too.
        EXPECT_EQ(c.run(root), c.result);
        EXPECT_EQ(Body(doc), c.body);
    }
}

TEST(Rumx28Statement, EveryElementIsBoundToItsOwnClassAndThe25PartsAreNotBound) {
    TXMLDocument doc;
    // One element of each kind is enough, as the class is checked by path.
    doc.LoadFromXML(kRootOpen + "><swiadczeniodawca/><umowa><szablon-rach><poz-umowy><wartosc-poz-dok>"
                                "<poz-umowy-ilosc><poz-swiad/></poz-umowy-ilosc></wartosc-poz-dok></poz-umowy>"
                                "</szablon-rach></umowa></komunikat>");
    std::vector<std::string> got;
    BoundClasses(GetKomunikatRozliczen_2_8(doc), got);
    // This prefix has no slash at its end, so it names the element itself and the entries below it
    // add their own.
    const std::string k = "komunikat/umowa/szablon-rach/poz-umowy/wartosc-poz-dok";
    const std::vector<std::string> expected = {
        "komunikat = qel::rumx_2_8::TXMLKomunikatRozliczen_2_8",
        "komunikat/swiadczeniodawca = qel::rumx_2_8::TXMLSwiadczeniodawca_2_8",
        "komunikat/umowa = qel::rumx_2_8::TXMLUmowa_2_8",
        "komunikat/umowa/szablon-rach = qel::rumx_2_8::TXMLSzablonrach_2_8",
        "komunikat/umowa/szablon-rach/poz-umowy = qel::rumx_2_8::TXMLPozumowy_2_8",
        k + " = qel::rumx_2_8::TXMLWartoscpozdok_2_8",
        k + "/poz-umowy-ilosc = qel::rumx_2_8::TXMLPozumowyilosc_2_8",
        k + "/poz-umowy-ilosc/poz-swiad = qel::rumx_2_8::TXMLPozswiad_2_8",
    };
    // The comparison covers the number and order of entries, so a binding for any further element
    // would fail it.
    EXPECT_EQ(got, expected);
}

} // namespace
