// The factories of the payer messages, one row each: on a document that
// holds another message, the old content and its declarations are gone, the
// root is of the message's class and carries the default then the "nfz"
// declaration (none for the DiLO queue and the purchase-invoices message)
// and no other attribute; two factories on one document leave the second's
// root only; the header of the purchase-invoices message.
#include "dKomunikacjaNFZ.h"

#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"
#include "dkx_5_1_6.h"
#include "dkz_5_1_5.h"
#include "fzx_1_06.h"
#include "fzz_1_06.h"
#include "kwx_1_08.h"
#include "lox_6_1_7.h"
#include "lox_7_2_0.h"
#include "lox_7_3_0.h"
#include "lxz_6_1_7.h"
#include "lxz_7_1_7.h"
#include "pzx.h"
#include "rdz_5_1_5.h"
#include "rumx_2_1.h"
#include "rumx_2_4.h"
#include "rumx_2_5.h"
#include "rumx_2_8.h"
#include "swx_7_5_0.h"
#include "swx_8_7_0.h"
#include "swz_6_4_0.h"
#include "swz_8_7_0.h"
#include "wdx_5_1_5.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace qel;

namespace {

// Built before the two constants below, which append to it; within one source file such objects
// are initialised from top to bottom, so this one has to stay first.
const std::string kDeklaracja = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The whole saved document is compared as text, so the order of the two declarations, the
// self-closed root and the final newline all count.
const std::string kZPrzestrzeniami = kDeklaracja +
                                     "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" "
                                     "xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"/>\n";
const std::string kBezPrzestrzeni = kDeklaracja + "<komunikat/>\n";

// Another message, with a namespace of its own and content.
const std::string kInnyKomunikat =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>"
    "<komunikat xmlns=\"urn:stary\" xmlns:x=\"urn:x\" typ=\"SWX\" wersja=\"7\"><x:dane a=\"1\">tekst</x:dane></komunikat>";

// One factory under test. The node comes back as the base class, so the row also carries a check
// that knows the concrete class.
struct Wiersz {
    const char* metoda;
    std::function<TXMLNode*(TdmKomunikacjaNFZ&, TXMLDocument&)> fabryka;
    std::function<bool(TXMLNode&)> klasaKorzenia;
    bool przestrzenie;
};

// The lambda first stores the result in a unit::klasa pointer, so a factory whose return type does
// not convert to the row's class fails to compile. The typeid comparison then checks the object
// itself at run time and wants the exact class: a class derived from it would not pass. #metoda
// turns the method name into the text shown when a row fails.
#define WIERSZ(metoda, unit, klasa, przestrzenie)                                                         \
    Wiersz {                                                                                              \
        #metoda, [](TdmKomunikacjaNFZ& k, TXMLDocument& d) -> TXMLNode* { unit::klasa* r = k.metoda(d); return r; }, \
            [](TXMLNode& n) { return typeid(n) == typeid(unit::klasa); }, przestrzenie                 \
    }

const std::vector<Wiersz>& Wiersze()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for both uses in the test.
    static const std::vector<Wiersz> wiersze = {
        WIERSZ(NewXMLSwiad, swx_7_5_0, TXMLKomunikatSwiad7, true),
        WIERSZ(NewXMLSwiad_8_7_0, swx_8_7_0, TXMLKomunikatSwiad_8_7_0, true),
        WIERSZ(NewXMLZbiorcze, pzx, TXMLKomunikatPoradyZb, true),
        WIERSZ(NewXMLKolejki6, lox_6_1_7, TXMLKomunikatKolejki_6_1_7, true),
        WIERSZ(NewXMLKolejki7, lox_7_2_0, TXMLKomunikatKolejki_7_2_0, true),
        WIERSZ(NewXMLKolejki7_3, lox_7_3_0, TXMLKomunikatKolejki_7_3, true),
        WIERSZ(NewXMLKolejkiDILO, kwx_1_08, TXMLKomunikatKolejkiDILO, false),
        WIERSZ(NewXMLDeklaracji, dkx_5_1_6, TXMLKomunikatDeklaracji, true),
        WIERSZ(NewXMLRozliczenie, rumx_2_1, TXMLKomunikatRozliczenia, true),
        WIERSZ(NewXMLRozliczenie_2_4, rumx_2_4, TXMLKomunikatRozliczen_2_4, true),
        WIERSZ(NewXMLRozliczenie_2_5, rumx_2_5, TXMLKomunikatRozliczen_2_5, true),
        WIERSZ(NewXMLRozliczenie_2_8, rumx_2_8, TXMLKomunikatRozliczen_2_8, true),
        WIERSZ(NewXMLPotwDeklaracji, dkz_5_1_5, TXMLKomunikatPotwDeklaracji, true),
        WIERSZ(NewXMLRozlDeklaracji, rdz_5_1_5, TXMLKomunikatRozliczDekl, true),
        WIERSZ(NewXMLWeryfDeklaracji, wdx_5_1_5, TXMLKomunikatWeryfikacjiDekl, true),
        WIERSZ(NewXMLPotwKolejek, lxz_6_1_7, TXMLKomunikatPotwKolejki_6_1_7, true),
        WIERSZ(NewXMLPotwKolejek_7_1_7, lxz_7_1_7, TXMLPotwKolejek_7_1_7, true),
        WIERSZ(NewXMLPotwSwiad, swz_6_4_0, TXMLKomunikatPotwSwiadcz, true),
        WIERSZ(NewXMLPotwSwiad_8_7_0, swz_8_7_0, TXMLKomunikatPotwSwiadcz_8_7_0, true),
        WIERSZ(NewXMLFaktury, fzx_1_06, TXMLKomunikatFaktury, false),
        WIERSZ(NewXMLPotwFaktury, fzz_1_06, TXMLKomPotwFaktur, true),
    };
    return wiersze;
}

class Fabryki : public qel::test::RegisterDatabaseTest {};

} // namespace

TEST_F(Fabryki, EveryFactoryStartsAFreshMessageOfItsClass)
{
    TdmKomunikacjaNFZ dm(*system_);
    // A guard on the table itself: a row dropped or added by mistake stops the test here instead
    // of silently changing what is covered. A new factory needs its row and this number raised
    // together.
    ASSERT_EQ(Wiersze().size(), 21u);
    for (const Wiersz& w : Wiersze()) {
        SCOPED_TRACE(w.metoda);
        TXMLDocument doc;
        // Each factory starts from a filled document. Anything it failed to clear, such as typ,
        // wersja, the x:dane child or the old encoding, would show up in the checks below.
        doc.LoadFromXML(kInnyKomunikat);
        TXMLNode* root = w.fabryka(dm, doc);
        // ASSERT rather than EXPECT, since the root is dereferenced from here on.
        ASSERT_NE(root, nullptr);
        // The returned node has to be the document's own root, not a node created beside it.
        EXPECT_EQ(root, doc.DocumentElement());
        EXPECT_TRUE(w.klasaKorzenia(*root)) << typeid(*root).name();
        EXPECT_EQ(root->NamespaceURI(), "");
        // Namespace declarations are not among the attribute names: the list is empty even for the
        // rows whose saved text carries both xmlns entries.
        EXPECT_EQ(root->AttributeNames(), std::vector<std::string>{});
        EXPECT_EQ(doc.SaveToXML(), w.przestrzenie ? kZPrzestrzeniami : kBezPrzestrzeni);
    }
    // The module's own document serves as well.
    dm.NewXMLDeklaracji(dm.XMLDoc);
    EXPECT_EQ(dm.XMLDoc.SaveToXML(), kZPrzestrzeniami);
}

TEST_F(Fabryki, TwoFactoriesOnOneDocumentLeaveTheSecondsRootOnly)
{
    TdmKomunikacjaNFZ dm(*system_);
    TXMLDocument doc;
    // The attribute marks the first root, so any remainder of it would be visible in the text
    // saved after the second factory.
    dm.NewXMLSwiad(doc)->SetAttribute("typ", "SWX");
    auto* faktury = dm.NewXMLFaktury(doc);
    // The first factory declares two namespaces and the second none, so the bare root shows that
    // the declarations went with the old root.
    EXPECT_EQ(doc.SaveToXML(), kBezPrzestrzeni);
    // The pointer from the second factory leads to the live root: a child added through it appears
    // in the saved document.
    faktury->Add()->SetNrfaktury("FV/1");
    EXPECT_EQ(doc.SaveToXML(), kDeklaracja + "<komunikat><naglowek-faktury nr-faktury=\"FV/1\"/></komunikat>\n");
    // The opposite order: a message without declarations, now with a child, is replaced by one
    // that has them.
    dm.NewXMLPotwFaktury(doc);
    EXPECT_EQ(doc.SaveToXML(), kZPrzestrzeniami);
}

// The header writer for "FZX" (invoice flag set, bill flag clear, no area,
// no NFZ version) on the purchase-invoices root writes its seven attributes in their order.
TEST_F(Fabryki, ThePurchaseInvoicesHeaderHasItsSevenAttributes)
{
    // Key 1 is what the variable Firma/Klucz names below, and the code 120000123 comes back as
    // kod-swd.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (1, 'Przychodnia', '120000123')");
    TQelParamList zmienne, parametry;
    zmienne.WriteAsString("Firma", "Klucz", "1");
    zmienne.WriteAsString("Domyslne", "KCh", "07");
    zmienne.WriteAsString("Firma", "InstalacjaRUMDlugi", "070000001");
    // The author and the telephone are filled on purpose. Their attributes are missing from the
    // expected list because of the form of the header, not for want of data.
    parametry.WriteAsString(kSekcjaKomunikatowNFZ, kAutorAplikacji, "Pracownia");
    parametry.WriteAsString(kSekcjaKomunikatowNFZ, kTelefonKontaktowy, "22 123 45 67");
    // The context takes the addresses of both lists, which are declared earlier and therefore
    // outlive the module.
    TdmKomunikacjaNFZ dm(*system_, KomunikacjaNFZContext{&parametry, &zmienne});
    TXMLDocument doc;
    auto* root = dm.NewXMLFaktury(doc);
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    // The empty texts for the NFZ version and the area leave out nfz:wersja and obszar; "14"
    // becomes nr-gen and "106" becomes wersja.
    dm.XMLDaneOgolneKomunikatu(*root, q, "FZX", "14", "106", "", false, false, "", "", "", false, "", true);
    q.Close();
    EXPECT_EQ(root->AttributeNames(),
              (std::vector<std::string>{"typ", "wersja", "oddz-nfz", "kod-swd", "id-inst", "nr-gen", "czas-gen"}));
    // The time of generation changes with each run, so czas-gen is checked by its name above and
    // left out of this comparison of values.
    EXPECT_EQ(root->GetTyp() + "|" + std::to_string(root->GetWersja()) + "|" + root->GetOddznfz() + "|" +
                  root->GetKodswd() + "|" + root->GetIdinst() + "|" + root->GetNrgen(),
              "FZX|106|07|120000123|070000001|14");
}
