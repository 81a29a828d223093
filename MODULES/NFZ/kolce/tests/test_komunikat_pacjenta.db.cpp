// The data checks before a waiting-list sending and the AP-KOLCE patient
// message built from the register: the identifier, the address by the
// residence rule, the territorial codes fixed by locality (saved with the
// patient), the telephone rule, and the payload text (golden, validated
// against the message's schema).
#include "support/KolceFixture.h"

#include "QelErrors.h"
#include "kolce_pac_v41.h"
#include "support/BrokerSchemas.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// Checks the two steps that come before a patient is sent: SprawdzDaneWysylki, which refuses
// incomplete data, and ZbudujKomunikatPacjenta, which turns the register entry into the message
// text in KOLCE_wysylka. Both read the current patient and order, so a case sets these first and
// then expects either a result or the exact text of an Error. The build can also correct a
// territorial code and save it, which is why some cases read the patient's columns back. A further
// test pins down how the XML binding orders and creates its nodes.
class KomunikatPacjenta : public KolceTest {};

// Ends before the pac tag, since the attributes of that tag change with the kind of identifier.
const std::string kOpen = "<komunikat xmlns=\"https://www.nfz.gov.pl/ws/broker/kolce/pac/v4.1\">\r\n";
const std::string kClose = "</pac>\r\n</komunikat>";

// Each case changes a few fields of a default patient. Fields that are left empty, such as the
// street, the flat or the second name, must vanish from the message and not appear as empty
// attributes.
TEST_F(KomunikatPacjenta, TheMessageFollowsTheRegisterEntry)
{
    CurrentOrder({});
    struct Case {
        const char* name;
        Patient patient;
        std::string payload;      // the golden, or empty when it is refused
        const char* error;        // the message when refused
        // Null in this field and the next means that the column is not checked, while the text
        // "<null>" expects the column to be NULL.
        const char* savedMszTeryt = nullptr;   // the residence code stored after the build
        const char* savedAdrTeryt = nullptr;   // the main address's code stored after the build
    };
    Patient full;
    full.drugieImie = "Maria";
    full.telefon = "600100200";
    // Without a PESEL the document is used: typDowodu 2 gives typ-id T with the document's number.
    Patient documentT;
    documentT.pesel = "";
    documentT.typDowodu = "2";
    documentT.dowod = "ABC123456";
    documentT.adrLokal = "";
    documentT.adrUlica = "";
    // Has no identifier of its own, so the one of patient 2 is sent, and osoba changes from P to
    // O.
    Patient child;
    child.pesel = "";
    child.ubezpieczyciel = 2;
    // A document number is present, but type 5 is not accepted as an identifier, so the build is
    // refused.
    Patient type5;
    type5.pesel = "";
    type5.typDowodu = "5";
    type5.dowod = "X1";
    Patient lodzEmpty;   // Łódź without a code: fixed, saved and sent
    // The blanks around the name are removed and its case is ignored in the lookup, but the
    // message keeps the small letters: łódź with the code 1061011.
    lodzEmpty.adrMiejscowosc = " łódź ";
    lodzEmpty.adrTeryt = "";
    Patient krakowPolish;   // written with ó it is not in the table
    krakowPolish.adrMiejscowosc = "Kraków";
    krakowPolish.adrTeryt = "";
    // A code that is already filled in is replaced as well: 1261000 becomes 1261011, in the
    // message and in the patient's row.
    Patient krakowPlain;
    krakowPlain.adrMiejscowosc = "Krakow";
    krakowPlain.adrTeryt = "1261000";
    // A given residence address is used instead of the main one, and the code 1008021 is saved to
    // its own column, so ADRKODTERYT keeps 1061011.
    Patient pabianice;   // the residence address, any case
    pabianice.mszKod = "95-200";
    pabianice.mszMiejscowosc = "pAbIaNiCe";
    pabianice.mszDom = "3";
    pabianice.mszTeryt = "";
    // Outside Poland a missing territorial code is no error, and the teryt attribute is left out.
    Patient abroad;
    abroad.panstwo = "DE";
    abroad.adrKod = "10115";
    abroad.adrMiejscowosc = "Berlin";
    abroad.adrTeryt = "";
    Patient noLocality;
    noLocality.adrMiejscowosc = "";
    // A telephone that does not fit the rule does not stop the build; the whole pac-kontakt
    // element is dropped. That happens to "600 100 200" with its blanks and to the eight digits of
    // shortPhone, while +48600100200 is sent as written.
    Patient blanks;
    blanks.telefon = "600 100 200";
    Patient plus48;
    plus48.telefon = "+48600100200";
    Patient shortPhone;
    shortPhone.telefon = "60010020";

    // The address of the default patient, for the cases that leave it alone.
    const std::string standardAddress = "<pac-adres panstwo=\"PL\" kod-pocztowy=\"90-001\" miejscowosc=\"Łódź\" "
                                        "ulica=\"Piotrkowska\" nr-domu=\"10\" nr-lok=\"2\" teryt=\"1061011\"/>\r\n";
    const std::string anna = "<pac-dane imie=\"Anna\" nazwisko=\"Nowak\"/>\r\n";
    const std::string ownPesel = "<pac typ-id=\"P\" id-osoby=\"80010112340\" osoba=\"P\">\r\n";
    const Case cases[] = {
        {"full entry", full,
         kOpen + ownPesel + "<pac-dane imie=\"Anna\" imie2=\"Maria\" nazwisko=\"Nowak\"/>\r\n" + standardAddress +
             "<pac-kontakt telefon=\"600100200\"/>\r\n" + kClose,
         nullptr},
        {"document type 2", documentT,
         kOpen + "<pac typ-id=\"T\" id-osoby=\"ABC123456\" osoba=\"P\">\r\n" + anna +
             "<pac-adres panstwo=\"PL\" kod-pocztowy=\"90-001\" miejscowosc=\"Łódź\" nr-domu=\"10\" "
             "teryt=\"1061011\"/>\r\n" +
             kClose,
         nullptr},
        {"child through the insuring person", child,
         kOpen + "<pac typ-id=\"P\" id-osoby=\"75020254321\" osoba=\"O\">\r\n" + anna + standardAddress + kClose,
         nullptr},
        {"document type 5", type5, "", "Brak identyfikatora pacjenta - pesel, ..."},
        {"Łódź without a code", lodzEmpty,
         kOpen + ownPesel + anna +
             "<pac-adres panstwo=\"PL\" kod-pocztowy=\"90-001\" miejscowosc=\"łódź\" ulica=\"Piotrkowska\" "
             "nr-domu=\"10\" nr-lok=\"2\" teryt=\"1061011\"/>\r\n" +
             kClose,
         nullptr, "<null>", "1061011"},
        {"Kraków with ó", krakowPolish, "", "Brak kodu terytorialnego", "<null>", "<null>"},
        {"Krakow", krakowPlain,
         kOpen + ownPesel + anna +
             "<pac-adres panstwo=\"PL\" kod-pocztowy=\"90-001\" miejscowosc=\"Krakow\" ulica=\"Piotrkowska\" "
             "nr-domu=\"10\" nr-lok=\"2\" teryt=\"1261011\"/>\r\n" +
             kClose,
         nullptr, "<null>", "1261011"},
        {"Pabianice as residence", pabianice,
         kOpen + ownPesel + anna +
             "<pac-adres panstwo=\"PL\" kod-pocztowy=\"95-200\" miejscowosc=\"pAbIaNiCe\" nr-domu=\"3\" "
             "teryt=\"1008021\"/>\r\n" +
             kClose,
         nullptr, "1008021", "1061011"},
        {"another country without code", abroad,
         kOpen + ownPesel + anna +
             "<pac-adres panstwo=\"DE\" kod-pocztowy=\"10115\" miejscowosc=\"Berlin\" ulica=\"Piotrkowska\" "
             "nr-domu=\"10\" nr-lok=\"2\"/>\r\n" +
             kClose,
         nullptr},
        {"no locality", noLocality, "", "Brak miejscowości zamieszkania"},
        {"telephone with blanks", blanks, kOpen + ownPesel + anna + standardAddress + kClose, nullptr},
        {"telephone +48", plus48,
         kOpen + ownPesel + anna + standardAddress + "<pac-kontakt telefon=\"+48600100200\"/>\r\n" + kClose, nullptr},
        {"telephone of eight digits", shortPhone, kOpen + ownPesel + anna + standardAddress + kClose, nullptr},
    };
    // The child case refers to patient 2 by key, so that person has to be stored before the loop
    // starts.
    Patient insuring;
    insuring.klucz = 2;
    insuring.pesel = "75020254321";
    StorePatient(insuring);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentPatient(c.patient);
        auto m = Module();
        if (c.error) {
            try {
                m->ZbudujKomunikatPacjenta();
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
        } else {
            m->ZbudujKomunikatPacjenta();
            EXPECT_EQ(m->KOLCE_wysylka, c.payload);
            EXPECT_EQ(ValidateKolcePac(m->KOLCE_wysylka), std::vector<std::string>{});
        }
        // These checks stand outside the branches above, so they run after a refused build too:
        // Kraków with ó must leave both columns NULL.
        if (c.savedMszTeryt) {
            EXPECT_EQ(Stored("MSZKODTERYT"), c.savedMszTeryt);
        }
        if (c.savedAdrTeryt) {
            EXPECT_EQ(Stored("ADRKODTERYT"), c.savedAdrTeryt);
        }
    }
}

// Elements are created by the first getter that reaches them. Code that builds a message therefore
// has to touch the children in the order the schema wants, pac-dane before pac-adres.
TEST_F(KomunikatPacjenta, TheBindingWritesInTheOrderOfFirstAccess)
{
    TXMLDocument doc;
    auto* root = kolce_pac_v41::NewKomunikat(doc, "urn:test");
    auto* pac = root->GetPac();
    // A child read first is written first.
    pac->GetPacadres()->SetPanstwo("PL");
    pac->GetPacdane()->SetImie("Jan");
    // A negative number must come back unchanged and be written as plain text.
    pac->SetNrkolurodzdziecka(-5);
    EXPECT_EQ(pac->GetNrkolurodzdziecka(), -5);
    // Reading an attribute that was never set returns an empty text but also creates it: teryt=""
    // appears in the XML below.
    EXPECT_EQ(pac->GetPacadres()->GetTeryt(), "");
    EXPECT_EQ(doc.SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<komunikat xmlns=\"urn:test\"><pac nr-kol-urodz-dziecka=\"-5\"><pac-adres "
                               "panstwo=\"PL\" teryt=\"\"/><pac-dane imie=\"Jan\"/></pac></komunikat>\n");
    // The pac node can also be used through the type TXMLPac_common, so code written for that type
    // works on it.
    EXPECT_NE(dynamic_cast<kolce_pac_v41::TXMLPac_common*>(pac), nullptr);
}

// Each failing case spoils one thing in otherwise complete data, so the expected message shows
// which check raised it.
TEST_F(KomunikatPacjenta, TheChecksComeInTheirOrderAndTheFirstFailureIsRaised)
{
    struct Case {
        const char* name;
        // Gets the patient, the order and the module, because some checks depend on a setting of
        // the module and not on stored data.
        std::function<void(Patient&, Order&, TdmAP_KOLCE&)> change;
        const char* error;   // null: the checks pass
    };
    // A residence locality of a single blank already counts as given, so the rest of that address
    // is demanded too. A postcode of "-" or a house of one blank counts as missing. The street may
    // be empty, although the error text mentions it.
    const Case cases[] = {
        {"everything present", [](Patient&, Order&, TdmAP_KOLCE&) {}, nullptr},
        {"no identifier", [](Patient& p, Order&, TdmAP_KOLCE&) { p.pesel = ""; },
         "Brak identyfikatora pacjenta - pesel, ..."},
        {"residence locality of one blank",
         [](Patient& p, Order&, TdmAP_KOLCE&) { p.mszMiejscowosc = " "; },
         "Brak komletu danych adresu zamieszkania - kod pocztowy, miejscowość, ulica, dom"},
        {"residence without a house",
         [](Patient& p, Order&, TdmAP_KOLCE&) {
             // A locality and a postcode are not enough; the missing house number alone makes the
             // residence address incomplete.
             p.mszMiejscowosc = "Zgierz";
             p.mszKod = "95-100";
         },
         "Brak komletu danych adresu zamieszkania - kod pocztowy, miejscowość, ulica, dom"},
        {"postcode -", [](Patient& p, Order&, TdmAP_KOLCE&) { p.adrKod = "-"; },
         "Brak komletu danych adresu zameldowania - kod pocztowy, miejscowość, ulica, dom"},
        {"no house", [](Patient& p, Order&, TdmAP_KOLCE&) { p.adrDom = " "; },
         "Brak komletu danych adresu zameldowania - kod pocztowy, miejscowość, ulica, dom"},
        {"the street is not required", [](Patient& p, Order&, TdmAP_KOLCE&) { p.adrUlica = ""; }, nullptr},
        {"payer not NFZ", [](Patient&, Order& o, TdmAP_KOLCE&) { o.platnik = "P"; },
         "Brak/błędne dane płatnika - oddział NFZ"},
        {"no payer's branch", [](Patient&, Order& o, TdmAP_KOLCE&) { o.oddzial = ""; },
         "Brak/błędne dane płatnika - oddział NFZ"},
        {"firm without NFZ identifier", [](Patient&, Order&, TdmAP_KOLCE&) {}, "Brak identyfikatora NFZ dla firmy"},
        {"unit without NFZ code", [](Patient&, Order& o, TdmAP_KOLCE&) { o.wykZaklad = 4; },
         "Brak kodu NFZ dla dozodoru/oddziału"},
        {"no procedure", [](Patient&, Order& o, TdmAP_KOLCE&) { o.procedura = 0; }, "Brak danych procedury"},
        {"no procedure in a group run",
         [](Patient&, Order& o, TdmAP_KOLCE& m) {
             // A group run is allowed to have no procedure in the order, so the case before this
             // one fails and this one passes.
             o.procedura = 0;
             m.FGrupowaRezerwacja = true;
         },
         nullptr},
        {"procedure without NFZ code", [](Patient&, Order& o, TdmAP_KOLCE&) { o.procedura = 2; },
         "Brak kodu NFZ w opisie procedury"},
        {"no urgency", [](Patient&, Order& o, TdmAP_KOLCE&) { o.przypadek = ""; }, "Brak opisu pilny/stabilny"},
        {"DiLO without card",
         [](Patient&, Order& o, TdmAP_KOLCE& m) {
             // The stage is filled in so that only the card's number is missing; the next case
             // does it the other way round.
             m.SetDilo(true);
             o.etap = "D";
         },
         "Brak numeru karty DILO"},
        {"DiLO without stage",
         [](Patient&, Order& o, TdmAP_KOLCE& m) {
             m.SetDilo(true);
             o.karta = "K/1";
         },
         "Brak etapu DILO"},
        {"DiLO complete, no urgency needed",
         [](Patient&, Order& o, TdmAP_KOLCE& m) {
             // On the DiLO list the empty urgency is accepted, while on the general list it is an
             // error.
             m.SetDilo(true);
             o.karta = "K/1";
             o.etap = "D";
             o.przypadek = "";
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The firm is neither part of the patient nor of the order, so this case is recognised by
        // its name. Changing the name here or in the table alone would leave the code in place,
        // and the expected error would not come.
        const bool bezKodu = std::string(c.name) == "firm without NFZ identifier";
        // Runs for each case, so the code removed for one of them is back for the next.
        Exec("UPDATE FIRMY SET KOD_SWIADCZ = ?", {bezKodu ? Variant() : Variant("123456789")});
        Patient p;
        Order o;
        auto m = Module();
        // The change comes before the patient and the order are stored, because it works on the
        // local copies.
        c.change(p, o, *m);
        CurrentPatient(p);
        CurrentOrder(o);
        if (!c.error) {
            EXPECT_NO_THROW(m->SprawdzDaneWysylki());
            continue;
        }
        try {
            m->SprawdzDaneWysylki();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    EXPECT_EQ(fake_->Requests().size(), 0u) << "checks send nothing";
}

} // namespace
