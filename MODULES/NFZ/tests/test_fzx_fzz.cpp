// The purchase-invoices message FZX 1.06 and its confirmation FZZ 1.06: a
// message built through every accessor, saved, loaded back and read, equal
// to its golden file and valid against its test schema; a hand-written
// confirmation loaded and read; the edge cases of both in tables; received
// texts the safe load refuses.
#include "fzx_1_06.h"
#include "fzz_1_06.h"

#include "QelErrors.h"
#include "message_schemas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
using namespace qel;

// Reads a test file in binary mode, so the comparison with a saved text is byte for byte, line
// ends included. A file that can't be opened gives an empty string and no error of its own; the
// comparison or search that uses the text then fails.
std::string Plik(const std::string& nazwa) {
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/" + nazwa, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Turns the outcome of a call into text, so that a failure can be compared like a value. An
// exception derived from std::exception gives its message; another kind of exception passes
// through to the test framework.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    // The marker for a call that returned normally. Tests that need just the fact of a failure
    // compare against this exact text, so changing it means changing them too.
    return "(no error)";
}

// The values of one invoice, written and read in the same order.
struct Faktura {
    // Amounts, dates and codes are held as text because they are written and read as text:
    // "1234.50" keeps its last zero and nothing is rounded.
    std::string nr, dataWyst, nip, usuniecie, dataSprz, kwota, dostawca;
    int wersja;
    // Seven entries addressed by index, 0 for panstwo up to 6 for teryt. Zbuduj reads them
    // unchecked, so a shorter list would be read past its end.
    std::vector<std::string> adres;   // panstwo .. teryt
    struct Poz {
        int nr, kod;
        // Seven entries in the order ilosc-opak, cena-opak, lb-sztuk, ilosc-subst, wartosc,
        // typ-leku, ean. The writer indexes them 0 to 6 and the reader compares the whole list, so
        // both depend on this order.
        std::vector<std::string> wartosci;   // ilosc-opak .. ean
    };
    std::vector<Poz> pozycje;
    // The number of the correction first, then its date of issue.
    std::vector<std::pair<std::string, std::string>> korekty;
};

// Both invoices have two positions and two corrections, counts the reading test has written in as
// 2. The second one carries the harder values: an empty flat number, Polish letters and ean codes
// with leading zeros. The amounts agree with each other: 2 packages at 310.25 make 620.50, and
// with the 614.00 of the next position the invoice comes to 1234.50. A change here also needs a
// change of the golden file.
const std::vector<Faktura> kFaktury = {
    {"FV/2026/0012", "2026-03-02", "5260250274", "N", "2026-03-01", "1234.50", "Hurtownia Farmaceutyczna Apteka-Plus",
     1, {"PL", "00-950", "Warszawa", "Lekarska", "12", "3", "1465011"},
     {{1, 100234, {"2", "310.25", "20", "4000", "620.50", "C", "5909990733828"}},
      {2, 100235, {"1", "614.00", "10", "1000", "614.00", "K", "5909990011223"}}},
     {{"KOR/1/2026", "2026-03-10"}, {"KOR/2/2026", "2026-03-12"}}},
    {"FV/2026/0013", "2026-03-05", "7792001122", "T", "2026-03-04", "88.00", "Onko-Farm",
     3, {"PL", "61-001", "Poznań", "Długa", "1A", "", "3064011"},
     {{1, 200001, {"4", "11.00", "40", "80", "44.00", "C", "0000000000017"}},
      {2, 200002, {"4", "11.00", "40", "80", "44.00", "C", "0000000000024"}}},
     {{"K/7", "2026-03-20"}, {"K/8", "2026-03-21"}}},
};

// Fills an empty document from kFaktury. Repeated elements stand in the order of the Add calls,
// which is why the reading test can match Items(i) with entry i of the table.
void Zbuduj(TXMLDocument& doc) {
    auto* root = fzx_1_06::NewKomunikatFaktury(doc);
    root->SetTyp("FZX");
    root->SetWersja(106);
    root->SetOddznfz("07");
    root->SetKodswd("123456789");
    root->SetIdinst("000000001");
    root->SetNrgen("14");
    root->SetCzasgen("2026-04-02T12:00:00");
    for (const Faktura& f : kFaktury) {
        // The root is itself the list of invoices: Add on it creates a naglowek-faktury element
        // directly under komunikat.
        auto* n = root->Add();
        n->SetNrfaktury(f.nr);
        n->SetDatawyst(f.dataWyst);
        n->SetNip(f.nip);
        n->SetWersja(f.wersja);
        n->SetUsuniecie(f.usuniecie);
        auto* d = n->GetDanefaktury();
        d->SetDatasprzedazy(f.dataSprz);
        d->SetKwota(f.kwota);
        d->GetDostawca()->SetNazwadostawcy(f.dostawca);
        auto* a = d->GetDostawca()->GetAdresdostawcy();
        a->SetPanstwo(f.adres[0]);
        a->SetKodpocztowy(f.adres[1]);
        a->SetMiejscowosc(f.adres[2]);
        a->SetUlica(f.adres[3]);
        a->SetNrdomu(f.adres[4]);
        // Empty for the second invoice. A text attribute set to "" has to read back as "" and must
        // not fail, which the comparison of the whole address checks later.
        a->SetNrlok(f.adres[5]);
        a->SetTeryt(f.adres[6]);
        for (const auto& p : f.pozycje) {
            // The list has no element of its own in the XML; an added position becomes a
            // poz-faktury directly under dane-faktury.
            auto* e = d->GetPozfaktury()->Add();
            e->SetNrpoz(p.nr);
            e->SetKodprodhandl(p.kod);
            e->SetIloscopak(p.wartosci[0]);
            e->SetCenaopak(p.wartosci[1]);
            e->SetLbsztuk(p.wartosci[2]);
            e->SetIloscsubst(p.wartosci[3]);
            e->SetWartosc(p.wartosci[4]);
            e->SetTypleku(p.wartosci[5]);
            e->SetEan(p.wartosci[6]);
        }
        for (const auto& [nr, data] : f.korekty) {
            auto* k = d->GetListakorekt()->Add();
            k->SetNrkorekty(nr);
            k->SetDatawystawienia(data);
        }
    }
}

} // namespace

// Goes from table to text to table. The saved text is first held against the golden file and the
// schema, then loaded into a second document and read field by field, so a writer and a reader
// that were wrong in the same way would still be caught by the golden file.
TEST(PurchaseInvoices, AMessageBuiltThroughEveryAccessorIsTheGoldenFileAndReadsBack) {
    TXMLDocument doc;
    Zbuduj(doc);
    const std::string tekst = doc.SaveToXML();
    EXPECT_EQ(tekst, Plik("fzx_1_06_full.xml"));
    EXPECT_EQ(messageschemas::SchemaErrors("fzx_1_06_test.xsd", tekst), "");

    // A separate document, so the values below can come from the parsed text alone and not from
    // nodes left by the writing.
    TXMLDocument wczytany(fzx_1_06::BindingConvention());
    wczytany.LoadFromXML(tekst);
    auto* root = wczytany.GetDocBinding<fzx_1_06::TXMLKomunikatFaktury>("komunikat");
    // Joining the fields with bars makes one comparison that shows the whole header when it fails.
    // The version is read as an integer, while "07" and "000000001" must keep their zeros as text.
    EXPECT_EQ(root->GetTyp() + "|" + std::to_string(root->GetWersja()) + "|" + root->GetOddznfz() + "|" +
                  root->GetKodswd() + "|" + root->GetIdinst() + "|" + root->GetNrgen() + "|" + root->GetCzasgen(),
              "FZX|106|07|123456789|000000001|14|2026-04-02T12:00:00");
    // An assertion that ends the test, because the loop below would otherwise ask for items that
    // don't exist. The counts of positions and corrections are guarded the same way.
    ASSERT_EQ(root->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Faktura& f = kFaktury[static_cast<std::size_t>(i)];
        auto* n = root->Items(i);
        EXPECT_EQ(n->GetNrfaktury() + "|" + n->GetDatawyst() + "|" + n->GetNip() + "|" + std::to_string(n->GetWersja()) +
                      "|" + n->GetUsuniecie(),
                  f.nr + "|" + f.dataWyst + "|" + f.nip + "|" + std::to_string(f.wersja) + "|" + f.usuniecie);
        auto* d = n->GetDanefaktury();
        EXPECT_EQ(d->GetDatasprzedazy() + "|" + d->GetKwota() + "|" + d->GetDostawca()->GetNazwadostawcy(),
                  f.dataSprz + "|" + f.kwota + "|" + f.dostawca);
        auto* a = d->GetDostawca()->GetAdresdostawcy();
        // The outer parentheses are needed: without them the preprocessor would split the braced
        // list at its commas into several macro arguments.
        EXPECT_EQ((std::vector<std::string>{a->GetPanstwo(), a->GetKodpocztowy(), a->GetMiejscowosc(), a->GetUlica(),
                                            a->GetNrdomu(), a->GetNrlok(), a->GetTeryt()}),
                  f.adres);
        ASSERT_EQ(d->GetPozfaktury()->Count(), 2);
        for (int p = 0; p < 2; ++p) {
            auto* e = d->GetPozfaktury()->Items(p);
            const auto& oczekiwana = f.pozycje[static_cast<std::size_t>(p)];
            // The position number and the product code are compared as integers; the seven
            // remaining values, amounts included, are compared as text.
            EXPECT_EQ(e->GetNrpoz(), oczekiwana.nr);
            EXPECT_EQ(e->GetKodprodhandl(), oczekiwana.kod);
            EXPECT_EQ((std::vector<std::string>{e->GetIloscopak(), e->GetCenaopak(), e->GetLbsztuk(), e->GetIloscsubst(),
                                                e->GetWartosc(), e->GetTypleku(), e->GetEan()}),
                      oczekiwana.wartosci);
        }
        ASSERT_EQ(d->GetListakorekt()->Count(), 2);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(d->GetListakorekt()->Items(k)->GetNrkorekty() + "|" +
                          d->GetListakorekt()->Items(k)->GetDatawystawienia(),
                      f.korekty[static_cast<std::size_t>(k)].first + "|" + f.korekty[static_cast<std::size_t>(k)].second);
    }
    // Reading changed nothing: the loaded text is the golden file.
    EXPECT_EQ(wczytany.SaveToXML(), Plik("fzx_1_06_full.xml"));
}

// The schema is not a formality: a text where an integer stands and an
// unknown element are refused.
TEST(PurchaseInvoices, TheSchemaRefusesWhatTheTablesForbid) {
    // Starts from the text that the previous test finds valid, so a refusal here comes from the
    // one replacement made in it.
    const std::string dobry = Plik("fzx_1_06_full.xml");
    // The replacements keep the text well-formed, so the schema has to refuse them and not the
    // parser. A lista-korekt holds just attributes and closes itself, so renaming its start leaves
    // no end tag behind. The third pair puts a known attribute under an unknown name.
    for (auto [z, na] : std::vector<std::pair<std::string, std::string>>{
             {"nr-poz=\"1\"", "nr-poz=\"pierwsza\""},
             {"<lista-korekt ", "<korekta "},
             {" kod-swd=\"123456789\"", " kod=\"123456789\""}}) {
        SCOPED_TRACE(na);
        std::string zly = dobry;
        // Stops the test if the golden file no longer contains the fragment; without a match there
        // would be nothing to replace.
        ASSERT_NE(zly.find(z), std::string::npos);
        // Changes the first occurrence alone. Both invoices have a position with nr-poz="1", and
        // one bad value must be enough for the refusal.
        zly.replace(zly.find(z), z.size(), na);
        EXPECT_NE(messageschemas::SchemaErrors("fzx_1_06_test.xsd", zly), "");
    }
}

TEST(PurchaseInvoices, TheEdgeCasesOfTheMessageInOneTable) {
    struct Case {
        const char* rule;
        // Builds its own document when called, so the cases share no state and can be reordered or
        // extended freely.
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"a message without invoices is komunikat with its attributes only",
         [] {
             TXMLDocument doc;
             auto* root = fzx_1_06::NewKomunikatFaktury(doc);
             root->SetTyp("FZX");
             root->SetWersja(106);
             return doc.SaveToXML();
         },
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"FZX\" wersja=\"106\"/>\n"},
        {"an ean of digits reads as text, leading zeros kept",
         [] {
             TXMLDocument doc(fzx_1_06::BindingConvention());
             doc.LoadFromXML("<komunikat><naglowek-faktury><dane-faktury><poz-faktury ean=\"0059099\"/></dane-faktury>"
                             "</naglowek-faktury></komunikat>");
             auto* root = doc.GetDocBinding<fzx_1_06::TXMLKomunikatFaktury>("komunikat");
             // Read by way of a number this value would come back as 59099, so the two leading
             // zeros show that the text is kept.
             return root->Items(0)->GetDanefaktury()->GetPozfaktury()->Items(0)->GetEan();
         },
         "0059099"},
        {"an empty ean fails as an empty integer does, an empty text attribute reads empty",
         [] {
             TXMLDocument doc(fzx_1_06::BindingConvention());
             doc.LoadFromXML("<komunikat><naglowek-faktury><dane-faktury><poz-faktury ean=\"\" nr-poz=\"\" "
                             "typ-leku=\"\"/></dane-faktury></naglowek-faktury></komunikat>");
             auto* p = doc.GetDocBinding<fzx_1_06::TXMLKomunikatFaktury>("komunikat")
                           ->Items(0)->GetDanefaktury()->GetPozfaktury()->Items(0);
             // The three attributes are equally empty, yet the accessors differ. The ean and
             // nr-poz report a failed conversion from Null, into a string and into an integer;
             // typ-leku gives "". That is why the expected text ends in two bars with nothing
             // between them.
             return ErrorOf([&] { p->GetEan(); }) + "|" + ErrorOf([&] { p->GetNrpoz(); }) + "|" + p->GetTypleku() + "|";
         },
         "Could not convert variant of type (Null) into type (UnicodeString)|"
         "Could not convert variant of type (Null) into type (Integer)||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.run(), c.expected);
    }
}

namespace {

// A confirmation as the branch sends it: indented, in the payer's namespaces.
const std::string kPotwierdzenie =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"\r\n"
    "  typ=\"FZZ\" wersja=\"106\" oddz-nfz=\"07\" kod-swd=\"123456789\" id-inst=\"000000001\" nr-gen=\"14\"\r\n"
    "  czas-gen=\"2026-04-03T08:00:00\" status=\"1\">\r\n"
    "  <faktura wersja=\"1\" nip=\"5260250274\" nr-faktury=\"FV/2026/0012\" data-wyst=\"2026-03-02\" status=\"2\"\r\n"
    "    opis=\"Błędy pozycji\">\r\n"
    "    <poz-faktury nr-poz=\"1\" opis=\"Nieznany kod produktu\"/>\r\n"
    "    <poz-faktury nr-poz=\"2\" opis=\"Cena różna od urzędowej\"/>\r\n"
    "  </faktura>\r\n"
    "  <faktura wersja=\"3\" nip=\"7792001122\" nr-faktury=\"FV/2026/0013\" data-wyst=\"2026-03-05\" status=\"1\" opis=\"\"/>\r\n"
    "</komunikat>\r\n";

} // namespace

// Reads a text this program did not write, with Windows line ends and indentation between the
// elements. The white space must not be counted as items or appear in the values.
TEST(PurchaseInvoicesConfirmation, AHandWrittenConfirmationLoadsAndIsRead) {
    TXMLDocument doc;
    // Loading, the namespace check and finding the root happen in this one call, which then hands
    // out the bound root.
    auto* root = fzz_1_06::WczytajKomPotwFaktur(doc, kPotwierdzenie);
    EXPECT_EQ(root->NamespaceURI(), "www.csioz.gov.pl/xml/swd-platnik/1");
    EXPECT_EQ(root->GetTyp() + "|" + std::to_string(root->GetWersja()) + "|" + root->GetOddznfz() + "|" +
                  root->GetKodswd() + "|" + root->GetIdinst() + "|" + root->GetNrgen() + "|" + root->GetCzasgen() + "|" +
                  std::to_string(root->GetStatus()),
              "FZZ|106|07|123456789|000000001|14|2026-04-03T08:00:00|1");
    ASSERT_EQ(root->Count(), 2);
    std::vector<std::string> czytane;
    for (int i = 0; i < root->Count(); ++i) {
        auto* f = root->Items(i);
        // An invoice is also the list of its positions, so Count and Items are called on it
        // directly. With no positions and an empty opis, the line for the second invoice ends
        // right after the bar that follows its status.
        std::string s = std::to_string(f->GetWersja()) + "|" + f->GetNip() + "|" + f->GetNrfaktury() + "|" +
                        f->GetDatawyst() + "|" + std::to_string(f->GetStatus()) + "|" + f->GetOpis();
        for (int p = 0; p < f->Count(); ++p)
            s += "|" + std::to_string(f->Items(p)->GetNrpoz()) + ":" + f->Items(p)->GetOpis();
        // The lines are collected and compared at once, so a failure shows both invoices together.
        czytane.push_back(s);
    }
    EXPECT_EQ(czytane, (std::vector<std::string>{
                           "1|5260250274|FV/2026/0012|2026-03-02|2|Błędy pozycji|1:Nieznany kod produktu|"
                           "2:Cena różna od urzędowej",
                           "3|7792001122|FV/2026/0013|2026-03-05|1|"}));
}

TEST(PurchaseInvoicesConfirmation, TheEdgeCasesOfTheConfirmationInOneTable) {
    // The argument continues an open start tag: it supplies further attributes and must itself
    // contain the closing ">". The namespace is put in front because the loading function refuses
    // a root outside it.
    auto Wczytany = [](const std::string& tresc) {
        // Held by a shared pointer so that the document outlives this lambda; the nodes read by
        // the cases belong to it.
        auto doc = std::make_shared<TXMLDocument>();
        fzz_1_06::WczytajKomPotwFaktur(
            *doc, "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" " + tresc + "</komunikat>");
        return doc;
    };
    auto Root = [](TXMLDocument& d) { return d.GetDocBinding<fzz_1_06::TXMLKomPotwFaktur>("komunikat"); };
    struct Case {
        const char* rule;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"an empty wersja of the root fails, an empty status too",
         [&] {
             auto d = Wczytany("wersja=\"\" status=\"\">");
             // Compares with the marker and not with a message, so the case fixes that the read
             // fails but leaves the wording open. The std::string around the first choice makes
             // the plus signs join strings and not pointers to literals.
             return std::string(ErrorOf([&] { Root(*d)->GetWersja(); }) != "(no error)" ? "fails" : "reads") + "|" +
                    (ErrorOf([&] { Root(*d)->GetStatus(); }) != "(no error)" ? "fails" : "reads");
         },
         "fails|fails"},
        {"a missing wersja and status of an invoice fail",
         [&] {
             // Begins with ">" because the root gets no further attributes here.
             auto d = Wczytany("><faktura nip=\"1\"/>");
             auto* f = Root(*d)->Items(0);
             // The nip is read after two failed reads, which shows that they leave the node
             // usable.
             return std::string(ErrorOf([&] { f->GetWersja(); }) != "(no error)" ? "fails" : "reads") + "|" +
                    (ErrorOf([&] { f->GetStatus(); }) != "(no error)" ? "fails" : "reads") + "|" + f->GetNip();
         },
         "fails|fails|1"},
        {"an invoice without positions is complete",
         [&] {
             auto d = Wczytany("><faktura wersja=\"2\" status=\"0\"/>");
             auto* f = Root(*d)->Items(0);
             // A status of 0 is a value and reads as 0, unlike the missing status of the case
             // above, which fails. The missing opis reads as empty text.
             return std::to_string(f->Count()) + "|" + std::to_string(f->GetWersja()) + "|" +
                    std::to_string(f->GetStatus()) + "|" + f->GetOpis() + "|";
         },
         "0|2|0||"},
        {"a new confirmation declares the default then the nfz namespace and nothing else",
         [] {
             TXMLDocument doc;
             auto* root = fzz_1_06::NewKomPotwFaktur(doc);
             // The first Add creates a faktura, the second a poz-faktury in it. Just the number is
             // set, so the expected text also shows that Add writes no attributes by itself.
             root->Add()->Add()->SetNrpoz(1);
             return doc.SaveToXML();
         },
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" "
         "xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"><faktura><poz-faktury nr-poz=\"1\"/></faktura></komunikat>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(c.run(), c.expected);
    }
}

// A received text the safe load refuses binds nothing; each is refused by
// the load itself, the root of another namespace by the namespace check.
TEST(PurchaseInvoicesConfirmation, ARefusedTextBindsNothing) {
    // Put into the cases meant to fail before the namespace check, so that a wrong namespace can't
    // be the cause of their refusal.
    const std::string ns = "xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\"";
    const std::string kNamespace = "Komunikat nie jest w przestrzeni nazw www.csioz.gov.pl/xml/swd-platnik/1";
    struct Case {
        const char* rule;
        std::string text;
        // Zero leaves the document's own limit as it is.
        std::size_t limit;
        bool byNamespace;
    } cases[] = {
        {"a text that does not parse", "<komunikat " + ns + "><faktura></komunikat>", 0, false},
        {"a DTD", "<!DOCTYPE komunikat [<!ELEMENT komunikat ANY>]><komunikat " + ns + "/>", 0, false},
        {"an entity", "<!DOCTYPE k [<!ENTITY e \"x\">]><komunikat " + ns + " typ=\"&e;\"/>", 0, false},
        {"a text past the size limit", kPotwierdzenie, 100, false},
        {"a root of another namespace", "<komunikat xmlns=\"urn:inny\" status=\"1\"/>", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        TXMLDocument doc;
        // Has to be set before loading. The confirmation loads without trouble in the earlier test
        // and is far longer than 100 bytes, so the lowered limit is what makes it fail.
        if (c.limit)
            doc.LoadLimits().maxBytes = c.limit;
        const std::string blad = ErrorOf([&] { fzz_1_06::WczytajKomPotwFaktur(doc, c.text); });
        EXPECT_NE(blad, "(no error)");
        // The namespace case must give the exact message, with the namespace found added in
        // brackets. For the others the message must not contain the namespace text, which shows
        // that they were stopped earlier.
        if (c.byNamespace)
            EXPECT_EQ(blad, kNamespace + " (jest w urn:inny)");
        else
            EXPECT_EQ(blad.find(kNamespace), std::string::npos) << blad;
        // Holds for the wrong namespace too, where the text itself parses: a refused root must not
        // stay bound in the document.
        EXPECT_EQ(doc.BindingCount(), 0u);
    }
}
