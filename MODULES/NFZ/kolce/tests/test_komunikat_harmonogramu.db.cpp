// The AP-KOLCE schedule message built from the current order: the four
// actions on the general list (one resting on a P1 e-referral) and a
// performed service on the DiLO list (goldens, validated against the
// message's schema), the rules of the category, the diagnosis, the moved
// reservation, the reasons of a change and of a removal, and the messages
// of the checks.
#include "support/KolceFixture.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "kolce_kol_pac_v41.h"
#include "support/BrokerSchemas.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// Builds the AP-KOLCE schedule message for one order after another and compares the whole text
// with an expected one, so a changed attribute, attribute order or line end fails the case. In the
// two table tests CurrentOrder puts the case's order in place, the module gets its settings, and
// ZbudujKomunikatHarmonogramu leaves its result in KOLCE_wysylka or raises an Error. Order and
// settings have to be in place before the build. The other two tests look at one side each: what
// the build writes back to ZLECENIA, and how the XML binding creates nodes.
class KomunikatHarmonogramu : public KolceTest {
protected:
    void SetUp() override
    {
        // The default patient, with the identifier 80010112340, is the one kHead expects, so a
        // test only has to choose its order.
        KolceTest::SetUp();
        CurrentPatient({});
    }
};

// The expected text starts at komunikat, without an XML declaration, and its lines end with CR LF;
// both are part of the comparison.
const std::string kHead = "<komunikat xmlns=\"https://www.nfz.gov.pl/ws/broker/kolce/harm-pac/v4.1\">\r\n"
                          "<harmonogram kod-ow-nfz=\"07\" id-swd=\"123456789\" kod-tech-miejsca=\"1100\" "
                          "kod-proc=\"89.00\">\r\n"
                          "<pac typ-id=\"P\" id-osoby=\"80010112340\" osoba=\"P\"/>\r\n";
// Closes what a case leaves open: its expected text begins with the opening poz tag and stops
// before the closing one. Nothing follows the last tag, not even a line end.
const std::string kTail = "</poz>\r\n</harmonogram>\r\n</komunikat>";

// The action number shapes the position. Action 1 writes zglosz-od-innego-swd and przywrocenie but
// no id-poz; actions 2, 3 and 4 name the position by its id-poz. Actions 1 and 2 describe the date
// in poz-termin, while 3 and 4 write poz-skreslenie.
TEST_F(KomunikatHarmonogramu, TheFourActionsAndTheDiloListGiveTheGoldens)
{
    struct Case {
        const char* name;
        int dzialanie;
        // Chooses the list, and with it the identifier: action 3 on the default order gives id-poz
        // K-100 for false and D-200 for true.
        bool dilo;
        Order order;
        std::string poz;
    };
    // The pairs given to Zlecenie replace values of a default order, and an empty Variant stands
    // for NULL. In the first case PRZYWROCENIE 2 turns zglosz-od-innego-swd to T and leaves
    // przywrocenie at N. In the removal, reason 9 needs the nested skreslenie-inne with code 13
    // and its description, and the NULL operated side is written as N.
    const Case cases[] = {
        {"enter, next day, urgent", 1, false,
         Zlecenie({{"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 5, 11))}, {"PRZYWROCENIE", Variant("2")}}),
         "<poz id-poz-swd=\"10\" data-zapisu=\"2022-05-10\" czas-zapisu=\"14:30:05\" rozpoznanie=\"I10\" "
         "operowana-strona=\"L\" zglosz-od-innego-swd=\"T\" przywrocenie=\"N\">\r\n"
         "<poz-termin kategoria-swb=\"2\" kategoria-med=\"S\" nr-na-liscie=\"7\" dokladnosc-terminu=\"D\" "
         "planowany-termin=\"2022-05-11\"/>\r\n"},
        {"change with an e-referral", 2, false,
         Zlecenie({{"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 5, 20))},
                   {"PRZYCZYNA_REZYGNACJI", Variant("10")},
                   {"PRZYCZYNA_REZYGNACJI_OPIS", Variant("Urlop lekarza")},
                   {"POWOD_ZM_KM", Variant("Pogorszenie")},
                   {"P1_KLUCZ", Variant("P1-1")},
                   {"SKR_ROOT", Variant("2.16.840.1.113883.3.4424.2.7.1")},
                   {"SKR_EXTENSION", Variant("0000123")}}),
         "<poz id-poz-swd=\"10\" data-zapisu=\"2022-05-10\" czas-zapisu=\"14:30:05\" rozpoznanie=\"I10\" "
         "operowana-strona=\"L\" id-poz=\"K-100\">\r\n"
         "<poz-termin kategoria-swb=\"2\" kategoria-med=\"S\" nr-na-liscie=\"7\" dokladnosc-terminu=\"D\" "
         "planowany-termin=\"2022-05-20\">\r\n"
         "<zmiana-terminu-kategorii powod-zmiany-terminu=\"10\" powod-zmiany-terminu-opis=\"Urlop lekarza\" "
         "data-zmiany=\"2022-05-10\" czas-zmiany=\"14:30:05\" powod-zmiany-kat-med-opis=\"Pogorszenie\"/>\r\n"
         "<dokument>\r\n<e-skier root=\"2.16.840.1.113883.3.4424.2.7.1\" extension=\"0000123\"/>\r\n</dokument>\r\n"
         "</poz-termin>\r\n"},
        {"performed", 3, false, Zlecenie(),
         "<poz id-poz-swd=\"10\" data-zapisu=\"2022-05-10\" czas-zapisu=\"14:30:05\" rozpoznanie=\"I10\" "
         "operowana-strona=\"L\" id-poz=\"K-100\">\r\n"
         "<poz-skreslenie skreslenie-data=\"2022-06-01\" skreslenie-powod=\"1\" data-wyk=\"2022-06-01\"/>\r\n"},
        {"removal for another reason", 4, false,
         Zlecenie({{"PRZYCZYNA_REZYGNACJI", Variant("9")},
                   {"PRZYCZYNA_REZYGNACJI_INNA", Variant("13")},
                   {"PRZYCZYNA_REZYGNACJI_OPIS", Variant("Zgon pacjenta")},
                   {"OPEROWANA_STRONA", Variant()}}),
         "<poz id-poz-swd=\"10\" data-zapisu=\"2022-05-10\" czas-zapisu=\"14:30:05\" rozpoznanie=\"I10\" "
         "operowana-strona=\"N\" id-poz=\"K-100\">\r\n"
         "<poz-skreslenie skreslenie-data=\"2022-06-01\" skreslenie-powod=\"9\">\r\n"
         "<skreslenie-inne skreslenie-inne-kod=\"13\" skreslenie-inne-opis=\"Zgon pacjenta\"/>\r\n"
         "</poz-skreslenie>\r\n"},
        {"performed on the DiLO list", 3, true,
         [] {
             // The card and the stage are members of Order, not column pairs, so a lambda called
             // on the spot fills them in. On this list a strike-off still carries a poz-termin,
             // which holds only the document with both values.
             Order o = Zlecenie();
             o.karta = "DILO/2022/1";
             o.etap = "D";
             return o;
         }(),
         "<poz id-poz-swd=\"10\" data-zapisu=\"2022-05-10\" czas-zapisu=\"14:30:05\" rozpoznanie=\"I10\" "
         "operowana-strona=\"L\" id-poz=\"D-200\">\r\n"
         "<poz-skreslenie skreslenie-data=\"2022-06-01\" skreslenie-powod=\"1\" data-wyk=\"2022-06-01\"/>\r\n"
         "<poz-termin>\r\n<dokument>\r\n<dilo numer-karty-dilo=\"DILO/2022/1\" kod-etapu-sso=\"D\"/>\r\n"
         "</dokument>\r\n</poz-termin>\r\n"},
        {"enter on the DiLO list", 1, true,
         [] {
             // On this list an entry gets kategoria-swb 3 and keeps nr-na-liscie, although it is
             // planned for the entry day, 10 May. On the general list that day gives category 1
             // and no number.
             Order o = Zlecenie();
             o.karta = "DILO/2022/1";
             o.etap = "D";
             return o;
         }(),
         "<poz id-poz-swd=\"10\" data-zapisu=\"2022-05-10\" czas-zapisu=\"14:30:05\" rozpoznanie=\"I10\" "
         "operowana-strona=\"L\" zglosz-od-innego-swd=\"N\" przywrocenie=\"N\">\r\n"
         "<poz-termin kategoria-swb=\"3\" kategoria-med=\"N\" nr-na-liscie=\"7\" dokladnosc-terminu=\"D\" "
         "planowany-termin=\"2022-05-10\">\r\n"
         "<dokument>\r\n<dilo numer-karty-dilo=\"DILO/2022/1\" kod-etapu-sso=\"D\"/>\r\n</dokument>\r\n"
         "</poz-termin>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentOrder(c.order);
        auto m = Module();
        // Called before the build and in each case, with false too, so the list never depends on
        // what a case leaves out.
        m->SetDilo(c.dilo);
        m->ZbudujKomunikatHarmonogramu(c.dzialanie);
        EXPECT_EQ(m->KOLCE_wysylka, kHead + c.poz + kTail);
        // Comparing the list of schema errors with an empty one makes a failure print the errors
        // themselves. It also catches an expected text that agrees with the build but breaks the
        // schema.
        EXPECT_EQ(ValidateKolcePac(m->KOLCE_wysylka), std::vector<std::string>{});
    }
}

// The rows inserted first are shared by the whole table. Each case then changes one or a few
// values of the default order and expects either a full message or the exact text of an error.
TEST_F(KomunikatHarmonogramu, CategoryDiagnosisAndReasonsFollowTheOrder)
{
    // Ends on 9 May, one day before the entry day of 10 May, so an order with PODSTAWA R can't
    // rely on it.
    Exec("INSERT INTO UPRAWNIENIA_DODATKOWE (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_DATA_WYST, DOK_PO_DATA_DO) "
         "VALUES (1, 1, '47CZ', '2020-01-01', '2022-05-09')");
    // Has no end date, yet the case with PODSTAWA R is still refused: an open-ended entitlement
    // with this code does not take the place of the ended one.
    Exec("INSERT INTO UPRAWNIENIA_DODATKOWE (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_DATA_WYST, DOK_PO_DATA_DO) "
         "VALUES (2, 1, '99X', '2020-01-01', NULL)");
    // Without an ID_KOLCE there is no registered position to move, so the case that points at
    // order 5 has to fail.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, DATA) VALUES (5, 'B', 1, '2022-04-01 09:15:00')");
    // Moving this order gives the position its entry time, 2022-04-02 08:00:00, and its identifier
    // K-6, in place of 2022-05-10 14:30:05 and K-100.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, DATA, ID_KOLCE) VALUES (6, 'B', 1, '2022-04-02 08:00:00', "
         "'K-6')");
    // Stops just before the diagnosis, which a case adds as rozpoznanie or powod; the string
    // entered then closes the opening tag of an action 1 position.
    const std::string poz = "<poz id-poz-swd=\"10\" data-zapisu=\"2022-05-10\" czas-zapisu=\"14:30:05\" ";
    const std::string entered = "operowana-strona=\"L\" zglosz-od-innego-swd=\"N\" przywrocenie=\"N\">\r\n";
    struct Case {
        const char* name;
        Order order;
        int dzialanie = 1;
        const char* uzasadnienie = "";
        std::string poz;         // expected, or empty
        // Null means that the build must succeed and the text is compared. Otherwise this is the
        // whole error message, and the expected text is not looked at.
        const char* error = nullptr;
    };
    auto ze = [](std::vector<std::pair<std::string, Variant>> inne) { return Zlecenie(std::move(inne)); };
    // A diagnosis without a dot is cut to three characters, J450 to J45, while J45.0 keeps all
    // five. The single character X counts as none. Without a diagnosis the group justification is
    // sent as powod, and with neither the build is refused. PRZYPADEK 2 shows only when the date
    // is later than the entry day: 11 May gives kategoria-med P, while 10 May gives N.
    const Case cases[] = {
        {"same-day planned date", ze({{"PRZYPADEK", Variant("2")}}), 1, "",
         poz + "rozpoznanie=\"I10\" " + entered +
             "<poz-termin kategoria-swb=\"1\" kategoria-med=\"N\" dokladnosc-terminu=\"D\" "
             "planowany-termin=\"2022-05-10\"/>\r\n"},
        {"next day, urgent",
         ze({{"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 5, 11))}, {"PRZYPADEK", Variant("2")}}), 1, "",
         poz + "rozpoznanie=\"I10\" " + entered +
             "<poz-termin kategoria-swb=\"2\" kategoria-med=\"P\" nr-na-liscie=\"7\" dokladnosc-terminu=\"D\" "
             "planowany-termin=\"2022-05-11\"/>\r\n"},
        {"entitlement ended before the entry day", ze({{"PODSTAWA", Variant("R")}}), 1, "", "",
         "Brak opisu uprawnienia dla przyjęcia poza kolejnością"},
        {"four-character diagnosis", ze({{"CHOROBA", Variant("J450")}}), 1, "",
         poz + "rozpoznanie=\"J45\" " + entered +
             "<poz-termin kategoria-swb=\"1\" kategoria-med=\"N\" dokladnosc-terminu=\"D\" "
             "planowany-termin=\"2022-05-10\"/>\r\n"},
        {"five-character diagnosis with a dot", ze({{"CHOROBA", Variant("J45.0")}}), 1, "",
         poz + "rozpoznanie=\"J45.0\" " + entered +
             "<poz-termin kategoria-swb=\"1\" kategoria-med=\"N\" dokladnosc-terminu=\"D\" "
             "planowany-termin=\"2022-05-10\"/>\r\n"},
        {"no diagnosis, group justification", ze({{"CHOROBA", Variant()}}), 1, "Badanie przesiewowe",
         poz + "powod=\"Badanie przesiewowe\" " + entered +
             "<poz-termin kategoria-swb=\"1\" kategoria-med=\"N\" dokladnosc-terminu=\"D\" "
             "planowany-termin=\"2022-05-10\"/>\r\n"},
        {"no diagnosis at all", ze({{"CHOROBA", Variant("X")}}), 1, "", "", "Brak rozpoznania"},
        {"moved reservation never registered", ze({{"PRZENIESIENIE", Variant(5)}}), 2, "", "",
         "Przenoszona rezerwacja nie jest zarejestrowana w NFZ"},
        {"moved reservation", ze({{"PRZENIESIENIE", Variant(6)}}), 2, "",
         "<poz id-poz-swd=\"10\" data-zapisu=\"2022-04-02\" czas-zapisu=\"08:00:00\" rozpoznanie=\"I10\" "
         "operowana-strona=\"L\" id-poz=\"K-6\">\r\n"
         "<poz-termin kategoria-swb=\"1\" kategoria-med=\"N\" dokladnosc-terminu=\"D\" "
         "planowany-termin=\"2022-05-10\">\r\n"
         "<zmiana-terminu-kategorii powod-zmiany-terminu=\"5\" data-zmiany=\"2022-05-10\" czas-zmiany=\"14:30:05\"/>"
         "\r\n</poz-termin>\r\n"},
        {"change without a description of another reason", ze({{"PRZYCZYNA_REZYGNACJI", Variant("10")}}), 2, "", "",
         "Brak opisu innej przyczyny zmiany terminu"},
        {"empty operated side", ze({{"OPEROWANA_STRONA", Variant()}}), 1, "",
         poz + "rozpoznanie=\"I10\" operowana-strona=\"N\" zglosz-od-innego-swd=\"N\" przywrocenie=\"N\">\r\n"
               "<poz-termin kategoria-swb=\"1\" kategoria-med=\"N\" dokladnosc-terminu=\"D\" "
               "planowany-termin=\"2022-05-10\"/>\r\n"},
        {"no urgency where needed",
         ze({{"PODSTAWA", Variant("A")},
             {"NA_KIEDY", Variant::FromDateTime(EncodeDate(2022, 6, 1))},
             {"PRZYPADEK", Variant()}}),
         1, "", "", "Brak opisu pilny/stabilny"},
        {"procedure without NFZ code", [] {
             // Procedure 2 has no NFZ code, so there is nothing to write as kod-proc and the build
             // must stop.
             Order o = Zlecenie();
             o.procedura = 2;
             return o;
         }(),
         1, "", "", "Brak kodu badania NFZ dla procedury"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentOrder(c.order);
        auto m = Module();
        m->FGrupoweUzasadnienie = c.uzasadnienie;
        if (c.error) {
            // The wording of the error is what is checked, so it is caught by hand; EXPECT_THROW
            // would only check the type. A build that returns normally reaches ADD_FAILURE.
            try {
                m->ZbudujKomunikatHarmonogramu(c.dzialanie);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
            continue;
        }
        m->ZbudujKomunikatHarmonogramu(c.dzialanie);
        EXPECT_EQ(m->KOLCE_wysylka, kHead + c.poz + kTail);
        EXPECT_EQ(ValidateKolcePac(m->KOLCE_wysylka), std::vector<std::string>{});
    }
    EXPECT_EQ(fake_->Requests().size(), 0u) << "building sends nothing";
}

// When the order has no diagnosis, the build looks for one among the patient's stays and also
// writes it to ZLECENIA. The second half shows that this write survives a build that fails
// afterwards.
TEST_F(KomunikatHarmonogramu, ADiagnosisFromTheLastStayIsStoredInTheOrder)
{
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, CHOROBAZAS1) "
         "VALUES (1, 100, 1, 1, 2022, 1, 'K21.0')");
    // This is the stay that counts: it is later than stay 100, and its E110 is both sent and
    // stored in the cut form E11.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, CHOROBAZAS1) "
         "VALUES (2, 101, 1, 1, 2022, 2, 'E110')");
    // The newest stay of the three, but of ZAKLAD 3, so its Z00 must not be picked up.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, CHOROBAZAS1) "
         "VALUES (3, 102, 1, 3, 2022, 3, 'Z00')");
    CurrentOrder(Zlecenie({{"CHOROBA", Variant()}}));
    auto m = Module();
    m->ZbudujKomunikatHarmonogramu(1);
    EXPECT_NE(m->KOLCE_wysylka.find(" rozpoznanie=\"E11\" "), std::string::npos) << m->KOLCE_wysylka;
    EXPECT_EQ(Value("SELECT CHOROBA FROM ZLECENIA WHERE KLUCZ = 10").AsString(), "E11");
    EXPECT_FALSE(zlecenia_->DoKolceDilo) << "switched off again";
    // It stays stored when a later step fails.
    Exec("UPDATE ZLECENIA SET CHOROBA = NULL, PODSTAWA = 'R' WHERE KLUCZ = 10");
    // The UPDATE went past the loaded order, so the order is cleared and opened again; otherwise
    // the build would still work on the old values.
    zlecenia_->ZleceniaWyczysc();
    zlecenia_->ZleceniaOtworz(10);
    // PODSTAWA R has no entitlement to rely on here, which makes the build throw after the
    // diagnosis has been found.
    EXPECT_THROW(m->ZbudujKomunikatHarmonogramu(1), Error);
    EXPECT_EQ(Value("SELECT CHOROBA FROM ZLECENIA WHERE KLUCZ = 10").AsString(), "E11");
    // The switch has to be back at false after an exception too, not only after a build that
    // succeeds.
    EXPECT_FALSE(zlecenia_->DoKolceDilo);
}

// Reading a single child creates its element, while reading a list of children does not. Code that
// only asks for the count therefore leaves no empty okolice-ciala in the message.
TEST_F(KomunikatHarmonogramu, ANewPositionsListOfBodyRegionsIsEmptyAndWritesNothing)
{
    TXMLDocument doc;
    auto* root = kolce_kol_pac_v41::NewKomunikat(doc, "urn:test");
    auto* termin = root->GetHarmonogram()->GetPoz()->GetPoztermin();
    EXPECT_EQ(termin->GetOkoliceciala()->Count(), 0);
    // The harmonogram, poz and poz-termin elements are here only because their getters were
    // called; nothing was set in them.
    EXPECT_EQ(doc.SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat xmlns=\"urn:test\"><harmonogram>"
                               "<poz><poz-termin/></poz></harmonogram></komunikat>\n");
    // An item goes after the node's other children.
    termin->GetDokument();
    // Add creates the element at once, and the dokument read just before stays in front of it.
    termin->GetOkoliceciala()->Add()->SetKodokolicyciala("G");
    EXPECT_EQ(termin->GetOkoliceciala()->Count(), 1);
    EXPECT_EQ(termin->GetOkoliceciala()->Items(0)->GetKodokolicyciala(), "G");
    EXPECT_NE(doc.SaveToXML().find("<poz-termin><dokument/><okolice-ciala kod-okolicy-ciala=\"G\"/></poz-termin>"),
              std::string::npos);
}

} // namespace
