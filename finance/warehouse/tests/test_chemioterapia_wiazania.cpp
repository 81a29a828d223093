// The two bindings of the NFZ chemotherapy catalogue over the sample files:
// which roots are recognised, what the accessors read (text empty when
// absent, integers raising the conversion error), the walks by element
// name, and documents written through the bindings checked against the
// schemas of the two formats.
#include "Chemioterapia.h"
#include "SlownikChemii.h"

#include "../../../MODULES/NFZ/tests/message_schemas.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelXmlBinding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Binary reading keeps the line ends and the UTF-8 bytes of the sample as they are. A missing file
// gives an empty text.
std::string Plik(const std::string& nazwa)
{
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/chemioterapia/" + nazwa, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the errors found against the named schema, and an empty text for a document that
// matches.
std::string Schemat(const std::string& xsd, const std::string& xml)
{
    return messageschemas::SchemaErrors("chemioterapia/" + xsd, xml);
}

// Returns the message of the error raised by f. When f ends normally it returns "(nic)", so a call
// that should have failed shows up as a clear mismatch.
template <typename F>
std::string Blad(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nic)";
}

// Changes the first occurrence of z, which in the samples is the attribute of the root element. If
// z is not found the text comes back unchanged. The callers here expect a refusal, so an unchanged
// sample, which is recognised, would fail the test.
std::string PodmienKorzen(std::string xml, const std::string& z, const std::string& na)
{
    const auto p = xml.find(z);
    return p == std::string::npos ? xml : xml.replace(p, z.size(), na);
}

} // namespace

// The samples are checked first of all because the other tests take them as correct models of the
// two formats.
TEST(ChemioterapiaWiazania, SampleFilesMatchTheirSchemas)
{
    EXPECT_EQ(Schemat("slownik.xsd", Plik("slownik.xml")), "");
    EXPECT_EQ(Schemat("slownik.xsd", Plik("slownik_pub.xml")), "");
    EXPECT_EQ(Schemat("leki.xsd", Plik("leki.xml")), "");
}

TEST(ChemioterapiaWiazania, DictionaryRootsRecognisedByExactTypeAndCode)
{
    const std::string wzor = Plik("slownik.xml");
    struct Przypadek {
        const char* nazwa;
        std::string xml;
        bool uznany;
    };
    // Each wrong variant differs from the good sample in one attribute, so a refusal can have one
    // cause only. The type and the code are compared with regard to case: "czs" and "grs" are
    // refused. The drug list has the right root name and so gets through GetKomunikat, to be
    // turned down by its type.
    const std::vector<Przypadek> przypadki = {
        {"CZS", wzor, true},
        {"CZS-PUB", Plik("slownik_pub.xml"), true},
        {"czs in lower case", PodmienKorzen(wzor, "typ=\"CZS\"", "typ=\"czs\""), false},
        {"czs-pub in lower case", PodmienKorzen(wzor, "typ=\"CZS\"", "typ=\"czs-pub\""), false},
        {"no typ", PodmienKorzen(wzor, "typ=\"CZS\" ", ""), false},
        {"kod_slow other than GRS", PodmienKorzen(wzor, "kod_slow=\"GRS\"", "kod_slow=\"GRX\""), false},
        {"kod_slow in lower case", PodmienKorzen(wzor, "kod_slow=\"GRS\"", "kod_slow=\"grs\""), false},
        {"drug list", Plik("leki.xml"), false},
    };
    for (const auto& p : przypadki) {
        // A new document for each case, as the binding is tied to the document it was taken from.
        TXMLDocument doc;
        doc.LoadFromXML(p.xml);
        EXPECT_EQ(SlownikChemii::SlownikGrupSubstancji(*SlownikChemii::GetKomunikat(doc)), p.uznany) << p.nazwa;
    }
    for (const auto& [nazwa, xml, uznana] : std::vector<std::tuple<const char*, std::string, bool>>{
             {"PRH", Plik("leki.xml"), true},
             {"prh in lower case", PodmienKorzen(Plik("leki.xml"), "typ=\"PRH\"", "typ=\"prh\""), false},
             {"dictionary", wzor, false}}) {
        TXMLDocument doc;
        doc.LoadFromXML(xml);
        EXPECT_EQ(Chemioterapia::ListaLekow(*Chemioterapia::GetKomunikat(doc)), uznana) << nazwa;
    }
}

TEST(ChemioterapiaWiazania, RootOtherThanKomunikatIsRefused)
{
    TXMLDocument doc;
    doc.LoadFromXML("<wiadomosc typ=\"CZS\" kod_slow=\"GRS\"/>");
    EXPECT_EQ(Blad([&] { SlownikChemii::GetKomunikat(doc); }),
              "Plik leków chemioterapii nie jest komunikatem NFZ (element główny: \"wiadomosc\")");
    EXPECT_EQ(Blad([&] { Chemioterapia::GetKomunikat(doc); }),
              "Plik leków chemioterapii nie jest komunikatem NFZ (element główny: \"wiadomosc\")");
    // The root name is checked before a binding is made, so a refusal by either of the two
    // functions leaves the document without one.
    EXPECT_EQ(doc.BindingCount(), 0u);
}

TEST(ChemioterapiaWiazania, DictionaryReadsEveryAttribute)
{
    TXMLDocument doc;
    doc.LoadFromXML(Plik("slownik.xml"));
    auto* k = SlownikChemii::GetKomunikat(doc);
    // Both sides are lists of texts, so a single comparison shows every attribute read wrongly at
    // once. Integer accessors go through IntToStr for that reason.
    EXPECT_EQ(std::vector<std::string>({k->GetTyp(), k->GetWersja(), k->GetKod_slow(), k->GetRodz_dystr(),
                                        IntToStr(k->GetRok()), IntToStr(k->GetWer_tech()),
                                        IntToStr(k->GetWer_rob()), k->GetSymbol(), k->GetNazwisko(), k->GetImie(),
                                        k->GetData_pub(), k->GetData_obow(), k->GetData_gen()}),
              std::vector<std::string>({"CZS", "1.0", "GRS", "P", "2026", "3", "41", "CHEM", "Kowalska", "Anna",
                                        "2026-11-30", "2026-12-01", "2026-11-28T10:15:00"}));

    std::vector<std::string> jednostki;
    // The walk gives the units in the order of the file and with the status as written, "a" or "N"
    // included. Deciding what counts as active is left to the code that uses the binding.
    auto* slow = k->GetSlow_jedn_miar();
    for (int i = 0; i < slow->Count(); ++i)
        jednostki.push_back(IntToStr(slow->Items(i)->GetKod()) + "|" + slow->Items(i)->GetNazwa() + "|" +
                            slow->Items(i)->GetStatus());
    EXPECT_EQ(jednostki, std::vector<std::string>({"1|mg|A", "2|ml|a", "3|µg|N", "4|mg/kg|A", "5|mg/m2|A"}));

    // The group's tariffs are neither a list of the binding nor a group.
    std::vector<std::string> grupy;
    // Group 13 names unit 99, which is absent from the units above. The binding reads the number
    // and does not look it up.
    auto* poz = k->GetPoz_slow();
    for (int i = 0; i < poz->Count(); ++i)
        grupy.push_back(IntToStr(poz->Items(i)->GetKod()) + "|" + poz->Items(i)->GetNazwa() + "|" +
                        IntToStr(poz->Items(i)->GetJednostka()) + "|" + poz->Items(i)->GetStatus());
    EXPECT_EQ(grupy, std::vector<std::string>({"10|Cisplatinum|1|A", "11|Doxorubicinum|4|A", "12|Etoposidum|1|a",
                                               "13|Paclitaxelum|99|A"}));
}

TEST(ChemioterapiaWiazania, DrugListReadsEveryAttributeAndKeepsTextsAsWritten)
{
    TXMLDocument doc;
    doc.LoadFromXML(Plik("leki.xml"));
    auto* k = Chemioterapia::GetKomunikat(doc);
    // The version numbers of the message and of its parent dictionary are separate attributes:
    // wer-tech is 3 in both here, and only the dictionary part gives 41.
    EXPECT_EQ(std::vector<std::string>({k->GetTyp(), k->GetWersja(), IntToStr(k->GetOddz_nfz()), k->GetCzas_gen(),
                                        IntToStr(k->GetWer_tech()), k->GetSlow_nadrz()->GetKod_slownika(),
                                        IntToStr(k->GetSlow_nadrz()->GetWer_tech()),
                                        IntToStr(k->GetSlow_nadrz()->GetWer_rob())}),
              std::vector<std::string>({"PRH", "1.0", "7", "2026-11-28T10:20:00", "3", "GRS", "3", "41"}));
    std::vector<std::string> leki;
    // The list finds its items by element name, so the parent dictionary element standing beside
    // the drugs is not counted among them.
    auto* lista = k->GetPozycja();
    for (int i = 0; i < lista->Count(); ++i) {
        auto* p = lista->Items(i);
        // The amount of substance is read as text: "50,5" keeps its comma, and the conversion to a
        // number is up to the caller.
        leki.push_back(IntToStr(p->GetKod()) + "|" + p->GetEan() + "|" + IntToStr(p->GetSymbol()) + "|" +
                       IntToStr(p->GetGrupa_substancji_kod()) + "|" + p->GetNazwa() + "|" + p->GetPostac() + "|" +
                       p->GetDawka() + "|" + p->GetOpak() + "|" + p->GetPodm_odp() + "|" + p->GetIlosc_subst() +
                       "|" + p->GetLb_sztuk() + "|" + p->GetStatus());
    }
    EXPECT_EQ(leki, std::vector<std::string>(
                        {"1001|5909990000011|1|10|Cisplatin Accord|koncentrat do sporządzania roztworu do "
                         "infuzji|1 mg/ml|1 fiol. 50 ml|Accord Healthcare|50|1|A",
                         "1002|5909990000028|2|11|Doxorubicin Ebewe|koncentrat|2 mg/ml|1 fiol. 25 ml|Sandoz|50,5|2|a",
                         // no ean: empty text
                         "1003||3|10|Cisplatin Teva|koncentrat|0,5 mg/ml|1 fiol. 100 ml|Teva|50|1|N"}));
}

TEST(ChemioterapiaWiazania, IndentationChangesNothing)
{
    // Reads the codes and the rates through the child elements, so blank text between elements
    // would spoil the result if it were taken for a child.
    auto Odczyt = [](const std::string& xml) {
        TXMLDocument doc;
        doc.LoadFromXML(xml);
        auto* lista = Chemioterapia::GetKomunikat(doc)->GetPozycja();
        std::vector<std::string> out;
        for (int i = 0; i < lista->Count(); ++i) {
            auto* p = lista->Items(i);
            std::string linia = IntToStr(p->GetKod());
            for (TXMLNode* katalog : p->ChildElements()) {
                linia += "|" + katalog->GetAttribute("kod-katalogu");
                for (TXMLNode* taryfa : katalog->ChildElements()) linia += ":" + taryfa->GetAttribute("taryfa-bazowa");
            }
            out.push_back(linia);
        }
        return out;
    };
    std::string plaski = Plik("leki.xml");
    std::string bez;
    // Blanks between attributes must stay, so the loop tracks whether it is inside a tag. The line
    // break and indent between "</katalog>" and the next tag go, while "<pozycja kod=" keeps its
    // blank.
    bool wZnaczniku = false;
    for (std::size_t i = 0; i < plaski.size(); ++i) {
        const char c = plaski[i];
        if (c == '<') wZnaczniku = true;
        if (c == '>') wZnaczniku = false;
        if (!wZnaczniku && (c == '\n' || c == ' ')) continue;
        bez += c;
    }
    // A line break inside a tag would survive the loop, so this makes sure that the second text
    // really is on one line.
    ASSERT_EQ(bez.find("\n"), std::string::npos);
    // The rates appear as written, one with a comma and one with a point. Drugs 1002 and 1003 have
    // no tariffs and give the bare code.
    const std::vector<std::string> oczekiwane = {"1001|5.08.09.0000001:0,52:0.55", "1002", "1003"};
    EXPECT_EQ(Odczyt(plaski), oczekiwane);
    EXPECT_EQ(Odczyt(bez), oczekiwane);
}

TEST(ChemioterapiaWiazania, MissingTextReadsEmptyAndBadIntegerRaisesConversionError)
{
    TXMLDocument doc;
    // Three kinds of bad integer in one document: a text that is no number, an attribute present
    // but empty, and an attribute left out.
    doc.LoadFromXML("<komunikat typ=\"PRH\"><pozycja kod=\"x\" grupa-substancji-kod=\"\"/><pozycja/></komunikat>");
    auto* lista = Chemioterapia::GetKomunikat(doc)->GetPozycja();
    ASSERT_EQ(lista->Count(), 2);
    auto* zly = lista->Items(0);
    auto* pusty = lista->Items(1);
    EXPECT_EQ(std::vector<std::string>({pusty->GetEan(), pusty->GetNazwa(), pusty->GetPostac(), pusty->GetDawka(),
                                        pusty->GetOpak(), pusty->GetPodm_odp(), pusty->GetIlosc_subst(),
                                        pusty->GetLb_sztuk(), pusty->GetStatus()}),
              std::vector<std::string>(9, ""));
    // An empty attribute gives the same error as a missing one, with Null as the type, whereas "x"
    // is reported as a text. A caller that wants to skip such a drug has to catch the error.
    EXPECT_EQ(Blad([&] { zly->GetKod(); }), "Could not convert variant of type (UnicodeString) into type (Integer)");
    EXPECT_EQ(Blad([&] { zly->GetGrupa_substancji_kod(); }),
              "Could not convert variant of type (Null) into type (Integer)");
    EXPECT_EQ(Blad([&] { pusty->GetKod(); }), "Could not convert variant of type (Null) into type (Integer)");

    TXMLDocument slownik;
    // The unit "1.5" must be refused, not rounded to 1 or 2. The root has no typ here, which
    // GetKomunikat accepts, since it checks the element name alone.
    slownik.LoadFromXML("<komunikat><poz_slow kod=\"x\" jednostka=\"1.5\"/></komunikat>");
    auto* grupa = SlownikChemii::GetKomunikat(slownik)->GetPoz_slow()->Items(0);
    EXPECT_EQ(grupa->GetNazwa(), "");
    EXPECT_EQ(Blad([&] { grupa->GetKod(); }), "Could not convert variant of type (UnicodeString) into type (Integer)");
    EXPECT_EQ(Blad([&] { grupa->GetJednostka(); }),
              "Could not convert variant of type (UnicodeString) into type (Integer)");
}

TEST(ChemioterapiaWiazania, DocumentsWrittenThroughTheBindingsMatchTheSchemas)
{
    TXMLDocument slownik;
    // The document is empty at this point, and asking for the binding creates the root element
    // with the given name.
    auto* s = slownik.GetDocBinding<SlownikChemii::TXMLKomunikatType>("komunikat");
    s->SetTyp("CZS");
    s->SetKod_slow("GRS");
    s->SetRok(2026);
    auto* j = s->GetSlow_jedn_miar()->Add();
    j->SetKod(7);
    j->SetNazwa("mg");
    j->SetStatus("A");
    auto* g = s->GetPoz_slow()->Add();
    g->SetKod(10);
    g->SetJednostka(7);
    g->SetNazwa("Cisplatinum");
    // Add puts an item at the end and Insert(0) at the front, so group 9, made later, must come
    // before group 10.
    s->GetPoz_slow()->Insert(0)->SetKod(9);
    const std::string xmlSlownika = slownik.SaveToXML();
    EXPECT_EQ(Schemat("slownik.xsd", xmlSlownika), "");
    // Loading the saved text into another document shows that the order and the values are in the
    // XML and not just in the binding objects.
    TXMLDocument ponownie;
    ponownie.LoadFromXML(xmlSlownika);
    auto* lista = SlownikChemii::GetKomunikat(ponownie)->GetPoz_slow();
    EXPECT_EQ(IntToStr(lista->Items(0)->GetKod()) + "," + IntToStr(lista->Items(1)->GetKod()) + "," +
                  IntToStr(lista->Items(1)->GetJednostka()),
              "9,10,7");

    TXMLDocument leki;
    auto* l = leki.GetDocBinding<Chemioterapia::TXMLKomunikatType>("komunikat");
    l->SetTyp("PRH");
    l->SetOddz_nfz(7);
    l->GetSlow_nadrz()->SetKod_slownika("GRS");
    auto* p = l->GetPozycja()->Add();
    p->SetKod(1001);
    p->SetEan("5909990000011");
    // A negative code is written and read back like any other integer, and the schema allows it.
    // Rejecting it as a drug or group code is not the binding's task.
    p->SetGrupa_substancji_kod(-3);
    p->SetIlosc_subst("12,5");
    EXPECT_EQ(Schemat("leki.xsd", leki.SaveToXML()), "");
    // Read after saving, to show that writing the document out leaves its values as they were.
    EXPECT_EQ(p->GetEan(), "5909990000011");
    EXPECT_EQ(p->GetGrupa_substancji_kod(), -3);
}
