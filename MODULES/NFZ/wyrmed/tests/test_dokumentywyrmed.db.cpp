// The order and cancellation documents of a device order: whole unsigned
// texts built from database rows (the order, the firm, the patient, the
// visit's insurance record, the additional entitlement, the ordering
// person), each valid against the test schema written from the documents'
// element tables; the refusals in their order; the value forms; the
// ordering person by the kind of the visit; the signature and the dumps;
// the sends to the fake broker and what each failure of a send leaves.
#include "dBrokerWyrMed.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelXmlBinding.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dRuchSzpitalny.h"
#include "dXMLSecure.h"
#include "dokument_anulowania_zlecenia_v21.h"
#include "dokument_zlecenia_v21.h"
#include "message_schemas.h"
#include "oDaneWizyty.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SigningFixture.h"
#include "support/FakeBroker.h"
#include "QelEncoding.h"
#include "QelZip.h"
#include "QelProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// QEL_SOURCE_DIR is fixed when the tests are compiled, so the schemas are found whatever the
// working directory is.
const std::string kSchematZlecenia = std::string(QEL_SOURCE_DIR) + "/MODULES/NFZ/wyrmed/tests/data/dokument_zlecenia_v21_test.xsd";
const std::string kSchematAnulowania =
    std::string(QEL_SOURCE_DIR) + "/MODULES/NFZ/wyrmed/tests/data/dokument_anulowania_zlecenia_v21_test.xsd";

// Replaces the first occurrence only. A fragment that is not found turns the whole result into a
// marker naming it, so a mistyped fragment fails the comparison visibly instead of leaving the
// expected text unchanged.
std::string Zastap(std::string tekst, const std::string& co, const std::string& czym)
{
    const auto at = tekst.find(co);
    if (at == std::string::npos)
        return "<brak fragmentu: " + co + ">";
    return tekst.replace(at, co.size(), czym);
}

// A monthly device with stoma, both sides and four criteria, for a patient
// with a PESEL whose visit has an insurance card; version 1 of order 500.
const char* const kZlecenie =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<dokument-zpo xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-zlecenia/v2.1\" typ-nad=\"S\" ow-nad=\"06\" "
    "id-nad=\"060/123456\" id-inst-nad=\"1234567890\" id-tech-dokumentu=\"500\" nr-wersji=\"1\" "
    "data-gen=\"2022-03-21T14:05:09\">"
    "<zlecenie>"
    "<miejsce-wystawienia-zlecenia nazwa=\"Przychodnia &quot;Zdrowie&quot; &amp; Syn\" regon=\"12345678512347\">"
    "<swd ow-nfz=\"06\" kod-swd=\"060/123456\"/>"
    "<adres kod-poczt=\"31-100\" miejscowosc=\"Kraków\" ulica=\"Długa\" nr-domu=\"5\" nr-lokalu=\"2a\"/>"
    "</miejsce-wystawienia-zlecenia>"
    "<pacjent typ-id-osoby=\"P\" id-osoby=\"80010112345\" nazwisko=\"Kowalska\" imie=\"Anna\" plec=\"2\">"
    "<potw-uprawnien tytul-uprawn=\"U\"><dokument rodzaj=\"1\" numer=\"K/123\" data-wyst=\"2021-01-02\" "
    "data-wazn-od=\"2021-01-03\" data-wazn-do=\"2023-01-04\"/></potw-uprawnien>"
    "</pacjent>"
    "<okreslenie-wyrob-med><wyrob-med kod-mz=\"P.093\" kod-przedm=\"P.093.01\" nazwa-przedm=\"Worek stomijny\">"
    "<umiejscowienie lewostronne=\"T\" prawostronne=\"T\"/>"
    "<stomia rodzaj=\"K\" stomia-liczba-przetok=\"2\"/>"
    "<rodzaj-zaopatrzenia><zaopatrzenie-comiesieczne sposob-ordynacji=\"K\" lb-szt-na-mies=\"30\" "
    "okres-zaop-od=\"2022-03\" okres-zaop-dlug=\"12\"/></rodzaj-zaopatrzenia>"
    "<uzasad-zaopatrz kod-icd10=\"K63.2\">"
    "<kryterium-przyznania kod-kryterium=\"10\" nazwa-kryterium=\"Stomia trwała\"/>"
    "<kryterium-przyznania kod-kryterium=\"11\" nazwa-kryterium=\"Przetoka\"/>"
    "<kryterium-przyznania kod-kryterium=\"12\" nazwa-kryterium=\"Powikłania &lt;skóry&gt;\"/>"
    "<kryterium-przyznania kod-kryterium=\"9\" nazwa-kryterium=\"Wyłonienie jelita\"/>"
    "</uzasad-zaopatrz></wyrob-med></okreslenie-wyrob-med>"
    "<dane-dt-wystawienia data-wystawienia=\"2022-03-21\">"
    "<osoba-uprawniona typ-pers-zlec=\"LEK\" id-zlec=\"1234567\" nazwisko=\"Lekarski\" imie=\"Jan\"/>"
    "</dane-dt-wystawienia>"
    "</zlecenie></dokument-zpo>\n";

// The complete cancellation of version 2 of the order NFZ registered.
const char* const kAnulowanie =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<dokument-zpo xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-anulowania-zlec/v2.1\" typ-nad=\"S\" ow-nad=\"06\" "
    "id-nad=\"060/123456\" id-inst-nad=\"1234567890\" id-tech-dokumentu=\"500\" nr-wersji=\"1\" "
    "data-gen=\"2022-03-21T14:05:09\">"
    "<zlecenie nr-zlecenia-nfz=\"ZL/2022/77\">"
    "<dane-anulowania data-anulowania=\"2022-03-25\" tryb-anulowania=\"K\" przyczyna=\"Zmiana zaopatrzenia\">"
    "<podmiot-anulujacy-zlecenia nazwa=\"Przychodnia &quot;Zdrowie&quot; &amp; Syn\" regon=\"12345678512347\">"
    "<swd ow-nfz=\"06\" kod-swd=\"060/123456\"/>"
    "<osoba-uprawniona typ-pers-zlec=\"LEK\" id-zlec=\"1234567\" nazwisko=\"Lekarski\" imie=\"Jan\"/>"
    "</podmiot-anulujacy-zlecenia>"
    "</dane-anulowania></zlecenie></dokument-zpo>\n";

// Fixture with one complete, valid order in the database. Tests break or vary it by SQL, reopen
// the rows with Otworz and build again, so each expectation is a difference from the same starting
// state. The helpers Zlecenie and Anulowanie do these steps in that order, and Odmowa turns a
// refusal into its text.
class DokumentyWyrMed : public test::RegisterDatabaseTest {
protected:
    // Tests that loop over cases call TearDown and SetUp themselves, so everything a case can
    // change in the database has to be set here. Members such as uzytkownik_ and tytulyDialogu_
    // are not reset by it.
    void SetUp() override
    {
        // The base comes first: Exec and system_, used in the rest of this method, belong to it.
        RegisterDatabaseTest::SetUp();
        // Firma/Klucz selects the FIRMY row with KLUCZ 1 inserted next. The value 1234567890
        // appears in the documents as id-inst-nad.
        zmienne_.WriteAsString("Firma", "Klucz", "1");
        zmienne_.WriteAsString("Firma", "InstalacjaRUMDlugi", "1234567890");
        zmienne_.WriteAsString("Domyslne", "KCh", "06");
        // The quotes and the ampersand in the name force escaping in an attribute. Both REGON
        // forms are filled: the 14-digit one is written, and the variants that empty REGON14 show
        // the 9-digit one taking its place.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, REGON14, KOD_SWIADCZ, ADRMIEJSCOWOSC, ADRKODPOCZTOWY, "
             "ADRULICA, ADRDOM, ADRLOKAL) VALUES (1, 'Przychodnia \"Zdrowie\" & Syn', '123456785', "
             "'12345678512347', '060/123456', 'Kraków', '31-100', 'Długa', '5', '2a')");
        // The patient has a PESEL and also the number ABC123 with a country. The PESEL wins, so
        // the other fields stay out of the document until a variant clears it. PLEC 'K' is written
        // as plec="2".
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, TYPDOWODU, DOWOD, ADRPANSTWO, "
             "INNE_DOKUMENTY, DATAURODZENIA) VALUES (11, 'Kowalska', 'Anna', '80010112345', 'K', '', 'ABC123', "
             "'DE', '', '1980-01-01')");
        // SYMBOL is written as id-zlec and TYP_PERSONELU as typ-pers-zlec. Person 5 has both,
        // person 6 has other values to tell the two apart, and person 7 has neither, which is a
        // refusal.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, NUMER, SYMBOL, TYP_PERSONELU) "
             "VALUES (5, 'Lekarski', 'Jan', 'M', '5', '1234567', 'LEK')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, NUMER, SYMBOL, TYP_PERSONELU) "
             "VALUES (6, 'Pielęgniarska', 'Ewa', 'K', '6', '7654321P', 'PIE')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, NUMER) VALUES (7, 'Bezprawa', 'Piotr', 'M', '7')");
        // The visit names person 5 as its doctor and carries the insurance record. Title 'U' with
        // document type 'K' gives rodzaj="1", and the three dates become data-wyst, data-wazn-od
        // and data-wazn-do.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_OSOBA, "
             "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER, DOK_UBEZP_DATA_WYST, DOK_UBEZP_DATA_OD, "
             "DOK_UBEZP_DATA_DO) VALUES (1, 22, 33, 11, 1, 2022, 1, 5, 'U', 'K', 'K/123', '2021-01-02', "
             "'2021-01-03', '2023-01-04')");
        // The criteria are stored in the order 10, 9, 12, 11 and expected as 10, 11, 12, 9, which
        // is text order and not numeric order. The two blanks in UZASAD_SKROC count as empty, so
        // no element for a shortened period is written. NR_ZLEC_NFZ starts empty, so a
        // cancellation test has to set it first.
        Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA_WYST, STATUS, RODZAJ, "
             "W_KOD_MZ, W_KOD_PRZEDM, W_NAZWA_PRZEDM, W_LEWOSTRONNE, W_PRAWOSTRONNE, W_STOMIA_RODZAJ, "
             "W_STOMIA_LICZBA, W_RODZAJ, W_ORDYNACJA, W_LB_NA_MIES, W_OKRES_DLUG, W_OKRES_ROK, W_OKRES_MIES, "
             "W_LB_SZTUK, W_ICD10, W_KRYTERIUM, UZASAD_SKROC, TRYB_ANUL, PRZYCZ_ANUL, DATA_ANUL, NR_ZLEC_NFZ) "
             "VALUES (500, 1, 11, 22, 1, 33, '2022-03-21 10:00:00', '-', 'W', 'P.093', 'P.093.01', 'Worek stomijny', "
             "'T', 'T', 'K', 2, 'M', 'K', 30, 12, 2022, 3, 0, 'K63.2', ?, '  ', 'K', 'Zmiana zaopatrzenia', "
             "'2022-03-25', '')",
             {Variant(std::string("10=Stomia trwała\r\n9=Wyłonienie jelita\r\n12=Powikłania <skóry>\r\n"
                                  "11=Przetoka\r\n"))});

        wizyta_ = std::make_unique<TobjDaneWizyty>(*system_, KontekstWizyty{});
        wizyta_->FRodzajObiektu = "P";
        // The same three keys as in the inserted rows: patient 11, stay 22, visit 33.
        wizyta_->UstawPacjentaPobytWizyte(11, 22, 33);
        ruch_ = std::make_unique<TdmRuchPrzychodni>(*system_);
        // The visit gets a plain pointer. The fixture keeps ownership and has to keep the module
        // alive as long as the visit is used.
        wizyta_->SetQelObject("dmRuchPrzychodni", ruch_.get());

        // The context points at members of the fixture, so a later write to zmienne_ or ini_ is
        // made to the very lists the module was given.
        BrokerWyrMedContext c;
        c.Params = &params_;
        c.Variables = &zmienne_;
        c.Ini = &ini_;
        // Fixes data-gen at 2022-03-21T14:05:09, the value in both expected documents.
        c.Zegar = [] { return EncodeDate(2022, 3, 21) + EncodeTime(14, 5, 9, 0); };
        // The user and the group are read from the members at each call, so a test can switch the
        // user without making a new module.
        c.Uzytkownik = [this] { return uzytkownik_; };
        c.GrupaUzytkownika = [this] { return grupa_; };
        // Stands for a signing dialog that the user cancels: it notes the title it was asked with
        // and returns false. The list of titles then tells how often the dialog was reached.
        c.Podpis = [this](const std::string& tytul, const std::string& dokument) {
            tytulyDialogu_.push_back(tytul);
            (void)dokument;
            return false;
        };
        // The context is kept so that a test can change single fields, such as the key or the
        // account, and make a new module from it.
        kontekst_ = c;
        dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, kontekst_);
    }
    // The broker module goes first, because it holds pointers to the visit and to the rows of
    // ruch_, which are released after it.
    void TearDown() override
    {
        ZapomnijCert();
        dm_.reset();
        ruch_.reset();
        wizyta_.reset();
    }

    // The rows as stored now: the visit, the patient, the person and the order.
    void Otworz()
    {
        // These four opens come before SetobjDaneWizyty, which reads the ordering person and the
        // insurance record from the rows as they are now. Reopening is needed after each SQL
        // change to them, since an open data set keeps the old values.
        ruch_->RuchPrzychodni.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = 1");
        wizyta_->dmPacjenci().Pacjenci.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 11");
        wizyta_->dmOsoby().Osoby.QuickExecSQL("SELECT * FROM OSOBY WHERE KLUCZ = 5");
        dm_->SetobjDaneWizyty(wizyta_.get());
        dm_->WyrobyMedyczneOtwarcie();
    }
    // The SQL changes run before the rows are opened, otherwise the text would be built from the
    // state before them. A refusal can come from opening the visit as well as from building.
    std::string Zlecenie(const std::vector<std::string>& zmiany = {})
    {
        for (const std::string& sql : zmiany)
            Exec(sql);
        Otworz();
        return dm_->TekstDokumentuZlecenia();
    }
    // The counterpart of Zlecenie for the cancellation. With the row as SetUp leaves it this
    // refuses, because the order has no NFZ number yet.
    std::string Anulowanie(const std::vector<std::string>& zmiany = {})
    {
        for (const std::string& sql : zmiany)
            Exec(sql);
        Otworz();
        return dm_->TekstDokumentuAnulowania();
    }
    // What the build refuses with, "" when it builds.
    template <class F> std::string Odmowa(F&& buduj)
    {
        // Only Error is turned into text. Another kind of exception passes through and fails the
        // test, so an unexpected failure is not mistaken for a refusal.
        try {
            buduj();
        } catch (const Error& e) {
            return e.what();
        }
        return std::string();
    }

    TQelParamList params_, zmienne_, ini_;
    // Person 5 and group "L" are the defaults of the logged-in user. The tests of signing and of
    // hospital visits change them.
    std::int64_t uzytkownik_ = 5;
    std::string grupa_ = "L";
    std::vector<std::string> tytulyDialogu_;
    BrokerWyrMedContext kontekst_;
    // Members are destroyed in reverse order, so even without TearDown the broker module ends
    // before the visit and the rows it points to.
    std::unique_ptr<TobjDaneWizyty> wizyta_;
    std::unique_ptr<TdmRuchPrzychodni> ruch_;
    std::unique_ptr<TdmBrokerWyrMed> dm_;
};

// The checks that hold for each unsigned document, whatever its content. They do not replace the
// comparison with the exact text; they show that the expected text itself is acceptable.
void PoprawnyTekst(const std::string& tekst, const std::string& schemat)
{
    // rfind with position 0 can match at the start only, so this tests how the text begins without
    // searching the rest.
    EXPECT_EQ(tekst.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dokument-zpo xmlns=\"https://", 0), 0u)
        << tekst;
    // An xmlns="" would appear if a child were created outside the document's namespace. The text
    // might still look right, but the element would no longer belong to the schema.
    EXPECT_EQ(tekst.find("xmlns=\"\""), std::string::npos);
    // The criteria are stored with carriage returns and line feeds. None of the carriage returns
    // may reach the document.
    EXPECT_EQ(tekst.find('\r'), std::string::npos);
    EXPECT_EQ(messageschemas::SchemaErrorsAt(schemat, tekst), "");
}

// The starting point of the variants below: they derive their expected texts from kZlecenie, so
// when this test fails, theirs fail as well.
TEST_F(DokumentyWyrMed, TheMonthlyDeviceOrderIsTheExactTextAndValid)
{
    const std::string tekst = Zlecenie();
    EXPECT_EQ(tekst, kZlecenie);
    PoprawnyTekst(tekst, kSchematZlecenia);
    // The tree as built has no signature.
    EXPECT_FALSE(dm_->XMLDokument().DocumentElement()->HasChildElement("Signature"));
}

// One deviation from a base document: the SQL that causes it and the pieces of text that change
// because of it. Both the order and the cancellation tests use it, each with its own base text.
struct WariantZlecenia {
    const char* nazwa;
    std::vector<std::string> zmiany;
    std::vector<std::pair<std::string, std::string>> zamiany;   // fragment of the monthly order, its text here
};

// Writing down only the differences also proves that the rest of the document stays the same when
// one field changes.
TEST_F(DokumentyWyrMed, EveryVariantOfTheOrderIsTheExactTextAndValid)
{
    // The outermost values that are still accepted are in here: sphere -40 and 40, cylinder -30
    // and 30, axis 0 and 180, prism 0 and 20. The refusal test goes just past them with 40.25,
    // -30.5 and 181. Numbers are written with two decimals, the axis as a whole number.
    const std::string okulary4 =
        "<okreslenie-wyrob-med><okulary odleglosc-zrenic=\"64\">"
        "<soczewka rodzaj=\"D\" oko=\"L\" sfera=\"2.50\" cylinder=\"-0.25\" os=\"0\" pryzma=\"0.00\"/>"
        "<soczewka rodzaj=\"D\" oko=\"P\" sfera=\"-40.00\" cylinder=\"30.00\" os=\"180\" pryzma=\"20.00\"/>"
        "<soczewka rodzaj=\"B\" oko=\"L\" sfera=\"1.50\" cylinder=\"0.00\" os=\"90\" pryzma=\"0.50\"/>"
        "<soczewka rodzaj=\"B\" oko=\"P\" sfera=\"40.00\" cylinder=\"-30.00\" os=\"45\" pryzma=\"1.25\"/>"
        "</okulary></okreslenie-wyrob-med>";
    // Cuts the whole device element out of the base text, so spectacles can replace it. The 23 is
    // the length of the closing tag, which has to be part of the cut.
    const std::string wyrob = std::string(kZlecenie).substr(
        std::string(kZlecenie).find("<okreslenie-wyrob-med>"),
        std::string(kZlecenie).find("</okreslenie-wyrob-med>") + 23 - std::string(kZlecenie).find("<okreslenie-wyrob-med>"));
    // This has to match kZlecenie character for character, since the variants search for it there.
    const std::string potw = "<potw-uprawnien tytul-uprawn=\"U\"><dokument rodzaj=\"1\" numer=\"K/123\" "
                             "data-wyst=\"2021-01-02\" data-wazn-od=\"2021-01-03\" data-wazn-do=\"2023-01-04\"/>"
                             "</potw-uprawnien>";
    // RODZAJ 'O' makes the order one for spectacles, and the device columns left over in the row
    // are then ignored. OL and OP stand for the left and the right lens of a pair, 1 and 2 for the
    // pair.
    const std::string okularySQL =
        "UPDATE WYROBY_MEDYCZNE SET RODZAJ = 'O', O_ODL_ZRENIC = 64, "
        "OL1_RODZAJ = 'D', OL1_SFERA = 2.5, OL1_CYLINDER = -0.25, OL1_OS = 0, OL1_PRYZMA = 0, "
        "OP1_RODZAJ = 'D', OP1_SFERA = -40, OP1_CYLINDER = 30, OP1_OS = 180, OP1_PRYZMA = 20, "
        "OL2_RODZAJ = 'B', OL2_SFERA = 1.5, OL2_CYLINDER = 0, OL2_OS = 90, OL2_PRYZMA = 0.5, "
        "OP2_RODZAJ = 'B', OP2_SFERA = 40, OP2_CYLINDER = -30, OP2_OS = 45, OP2_PRYZMA = 1.25";
    const std::vector<WariantZlecenia> warianty = {
        {"spectacles with four lenses, left, right, left, right", {okularySQL}, {{wyrob, okulary4}}},
        {"spectacles with only the second right lens (a lens without kind is ignored)",
         {okularySQL, "UPDATE WYROBY_MEDYCZNE SET OL1_RODZAJ = '', OP1_RODZAJ = NULL, OL2_RODZAJ = ''"},
         {{wyrob, "<okreslenie-wyrob-med><okulary odleglosc-zrenic=\"64\">"
                  "<soczewka rodzaj=\"B\" oko=\"P\" sfera=\"40.00\" cylinder=\"-30.00\" os=\"45\" pryzma=\"1.25\"/>"
                  "</okulary></okreslenie-wyrob-med>"}}},
        {"another supply, one side, no stoma, continuation not asked, additional information",
         {"UPDATE WYROBY_MEDYCZNE SET W_RODZAJ = 'P', W_LB_SZTUK = 3, W_PRAWOSTRONNE = 'N', W_STOMIA_RODZAJ = '', "
          "DOD_INFORMACJE = 'Pilne & ważne'"},
         {{"<umiejscowienie lewostronne=\"T\" prawostronne=\"T\"/><stomia rodzaj=\"K\" stomia-liczba-przetok=\"2\"/>",
           "<umiejscowienie lewostronne=\"T\" prawostronne=\"N\"/>"},
          {"<zaopatrzenie-comiesieczne sposob-ordynacji=\"K\" lb-szt-na-mies=\"30\" okres-zaop-od=\"2022-03\" "
           "okres-zaop-dlug=\"12\"/>",
           "<zaopatrzenie-pozostale lb-szt=\"3\"/>"},
          {"<uzasad-zaopatrz kod-icd10=\"K63.2\">",
           "<uzasad-zaopatrz kod-icd10=\"K63.2\" dod-informacje=\"Pilne &amp; ważne\">"}}},
        {"a device on neither side, a first order, no diagnosis",
         {"UPDATE WYROBY_MEDYCZNE SET W_LEWOSTRONNE = 'N', W_PRAWOSTRONNE = NULL, W_ORDYNACJA = '', W_ICD10 = ''"},
         {{"<umiejscowienie lewostronne=\"T\" prawostronne=\"T\"/>", ""},
          {"sposob-ordynacji=\"K\"", "sposob-ordynacji=\"P\""},
          {"<uzasad-zaopatrz kod-icd10=\"K63.2\">", "<uzasad-zaopatrz>"}}},
        {"a pregnant patient with an additional entitlement without end date",
         {"INSERT INTO UPRAWNIENIA_DODATKOWE (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_NAZWA, DOK_PO_NUMER, "
          "DOK_PO_DATA_WYST) VALUES (70, 11, '47CN', 'Karta', '', '2021-05-06')",
          "UPDATE WYROBY_MEDYCZNE SET KOBIETA_W_CIAZY = 'T', ID_UPRAW = 70"},
         {{potw + "</pacjent>",
           potw + "<upraw-dod upraw-dod-kod=\"47CN\"><upraw-dod-dok rodzaj-dokumentu=\"Karta\" "
                  "data-wystawienia=\"2021-05-06\" bezterminowy=\"T\"/></upraw-dod><kobieta-w-ciazy/></pacjent>"}}},
        {"an additional entitlement with an end date, number and licence number",
         {"INSERT INTO UPRAWNIENIA_DODATKOWE (KLUCZ, PACJENT, UPRAWNIENIE_PO, DOK_PO_NAZWA, DOK_PO_NUMER, "
          "DOK_PO_DATA_WYST, DOK_PO_DATA_DO, DOK_PO_NPWZ) VALUES (71, 11, '47ZN', 'Orzeczenie', 'OR/5', "
          "'2021-05-06', '2024-05-06', '7654321')",
          "UPDATE WYROBY_MEDYCZNE SET KOBIETA_W_CIAZY = 'N', ID_UPRAW = 71"},
         {{potw + "</pacjent>",
           potw + "<upraw-dod upraw-dod-kod=\"47ZN\"><upraw-dod-dok rodzaj-dokumentu=\"Orzeczenie\" "
                  "nr-dokumentu=\"OR/5\" data-wystawienia=\"2021-05-06\" data-waznosci=\"2024-05-06\" "
                  "bezterminowy=\"N\" npwz=\"7654321\"/></upraw-dod></pacjent>"}}},
        {"a statement of type P",
         {"UPDATE RUCHPRZYCHODNI SET DOK_UBEZP_TYP_DOKUM = 'O', DOK_UBEZP_OSW_TYP = 'P'"},
         {{potw, "<potw-uprawnien tytul-uprawn=\"U\"><oswiadczenie data-oswiadczenia=\"2021-01-02\" "
                 "osoba-sklad=\"1\"/></potw-uprawnien>"}}},
        {"a statement of another type, without date",
         {"UPDATE RUCHPRZYCHODNI SET DOK_UBEZP_TYP_DOKUM = 'O', DOK_UBEZP_OSW_TYP = 'R', DOK_UBEZP_DATA_WYST = NULL"},
         {{potw, "<potw-uprawnien tytul-uprawn=\"U\"><oswiadczenie osoba-sklad=\"4\"/></potw-uprawnien>"}}},
        {"an entitlement confirmed online writes no confirmation",
         {"UPDATE RUCHPRZYCHODNI SET DOK_UBEZP_TYP_DOKUM = 'W'"}, {{"plec=\"2\">" + potw + "</pacjent>", "plec=\"2\"/>"}}},
        {"an EU document without acronym and CWU identifier, for a foreigner with an identity card",
         {"UPDATE RUCHPRZYCHODNI SET DOK_UBEZP_TYTUL_UBEZP = 'UE', DOK_UBEZP_TYP_DOKUM = 'Z', DOK_UBEZP_NUMER = '', "
          "DOK_UBEZP_DATA_WYST = NULL, DOK_UBEZP_DATA_OD = NULL, DOK_UBEZP_PANSTWO = 'DE', "
          "DOK_UBEZP_FIRMA_KOD = 'DE-AOK'",
          "UPDATE PACJENCI SET PESEL = '', TYPDOWODU = '2'"},
         {{"typ-id-osoby=\"P\" id-osoby=\"80010112345\" nazwisko=\"Kowalska\" imie=\"Anna\" plec=\"2\">",
           "typ-id-osoby=\"T\" typ-id-kod-kraju=\"DE\" id-osoby=\"ABC123\" nazwisko=\"Kowalska\" imie=\"Anna\" "
           "data-ur=\"1980-01-01\" plec=\"2\">"},
          {potw, "<potw-uprawnien tytul-uprawn=\"U\"><dokument rodzaj=\"4\" data-wazn-do=\"2023-01-04\">"
                 "<dokument-ue panstwo=\"DE\" kod-inst=\"DE-AOK\"/></dokument></potw-uprawnien>"}}},
        {"an EU document with acronym and CWU identifier, for a patient with another document",
         {"UPDATE RUCHPRZYCHODNI SET DOK_UBEZP_TYTUL_UBEZP = 'UE', DOK_UBEZP_TYP_DOKUM = 'Z', "
          "DOK_UBEZP_PANSTWO = 'CZ', DOK_UBEZP_FIRMA_KOD = 'CZ-1', DOK_UBEZP_FIRMA_AKRONIM = 'VZP', "
          "DOK_UBEZP_FIRMA_CWU = 'CWU9'",
          "UPDATE PACJENCI SET PESEL = NULL, TYPDOWODU = '4', INNE_DOKUMENTY = 'Paszport', ADRPANSTWO = 'CZ', "
          "PLEC = ''"},
         {{"typ-id-osoby=\"P\" id-osoby=\"80010112345\" nazwisko=\"Kowalska\" imie=\"Anna\" plec=\"2\">",
           "typ-id-osoby=\"I\" typ-id-nazwa=\"Paszport\" typ-id-kod-kraju=\"CZ\" id-osoby=\"ABC123\" "
           "nazwisko=\"Kowalska\" imie=\"Anna\" data-ur=\"1980-01-01\" plec=\"0\">"},
          {"<dokument rodzaj=\"1\" numer=\"K/123\" data-wyst=\"2021-01-02\" data-wazn-od=\"2021-01-03\" "
           "data-wazn-do=\"2023-01-04\"/>",
           "<dokument rodzaj=\"4\" numer=\"K/123\" data-wyst=\"2021-01-02\" data-wazn-od=\"2021-01-03\" "
           "data-wazn-do=\"2023-01-04\"><dokument-ue panstwo=\"CZ\" kod-inst=\"CZ-1\" akronim-nazwy=\"VZP\" "
           "id-inst-cwu=\"CWU9\"/></dokument>"}}},
        {"an identity card needs no country; a firm without street and flat",
         {"UPDATE PACJENCI SET PESEL = '', TYPDOWODU = '1', PLEC = 'M'",
          "UPDATE FIRMY SET ADRULICA = '', ADRLOKAL = NULL, REGON14 = ''"},
         {{"typ-id-osoby=\"P\" id-osoby=\"80010112345\" nazwisko=\"Kowalska\" imie=\"Anna\" plec=\"2\">",
           "typ-id-osoby=\"D\" id-osoby=\"ABC123\" nazwisko=\"Kowalska\" imie=\"Anna\" data-ur=\"1980-01-01\" "
           "plec=\"1\">"},
          {" ulica=\"Długa\"", ""},
          {" nr-lokalu=\"2a\"", ""},
          {"regon=\"12345678512347\"", "regon=\"123456785\""}}},
        {"an order NFZ registered, its second version, with a shortened period of use",
         {"UPDATE WYROBY_MEDYCZNE SET WERSJA = 2, NR_ZLEC_NFZ = 'ZL/2022/77', UZASAD_SKROC = '  Zniszczenie  '"},
         {{"nr-wersji=\"1\"", "nr-wersji=\"2\""},
          {"<zlecenie>", "<zlecenie nr-zlecenia-nfz=\"ZL/2022/77\">"},
          {"</okreslenie-wyrob-med>",
           "</okreslenie-wyrob-med><uzasad-skrocenia-okr-uzywalnosci uzasadnienie-medyczne=\"Zniszczenie\"/>"}}},
    };
    for (const WariantZlecenia& w : warianty) {
        // The name of the variant appears in each failure message of this pass, as the line
        // numbers are the same for all of them.
        SCOPED_TRACE(w.nazwa);
        // A fresh set-up per variant keeps the SQL of one from showing in the next; several of
        // them overwrite the same columns.
        TearDown();
        SetUp();
        std::string oczekiwany = kZlecenie;
        // The replacements build on each other in the listed order, so a later one has to search
        // for text as the earlier ones left it.
        for (const auto& [co, czym] : w.zamiany)
            oczekiwany = Zastap(oczekiwany, co, czym);
        const std::string tekst = Zlecenie(w.zmiany);
        EXPECT_EQ(tekst, oczekiwany);
        PoprawnyTekst(tekst, kSchematZlecenia);
    }
}

// Many cases break two things at once and expect the message of the check that comes first. With
// both the provider code and REGON empty, for example, the missing NFZ identifiers are reported.
// Moving a check in the build changes which message wins and fails the case.
TEST_F(DokumentyWyrMed, TheOrderIsRefusedInTheOrderOfItsChecks)
{
    // One character more than the 1000 allowed for the additional information.
    const std::string dlugie(1001, 'x');
    struct Przypadek {
        std::vector<std::string> zmiany;
        std::string komunikat;
    };
    // Gives each of the four lenses a kind, so that each is checked. A case then spoils a single
    // lens, and the message has to name that one.
    const std::string okulary = "UPDATE WYROBY_MEDYCZNE SET RODZAJ = 'O', O_ODL_ZRENIC = 64, OL1_RODZAJ = 'D', "
                                "OP1_RODZAJ = 'D', OL2_RODZAJ = 'B', OP2_RODZAJ = 'B'";
    // The cases run through the checks in sequence: firm, patient, insurance document, device,
    // supply, criteria, additional information. A postal code without its hyphen, '31100', counts
    // as a missing address. For the period both 0 and 13 months are refused, being outside 1 to
    // 12. Within a lens the sphere is checked before the cylinder, the cylinder before the axis
    // and the axis before the prism, as the cases with two bad values show.
    const std::vector<Przypadek> przypadki = {
        {{"UPDATE FIRMY SET KOD_SWIADCZ = ''", "UPDATE FIRMY SET REGON = '', REGON14 = ''"},
         "Brak identyfikatorów firmy w systemie NFZ"},
        {{"UPDATE FIRMY SET REGON = '', REGON14 = NULL", "UPDATE FIRMY SET ADRDOM = ''"}, "Brak REGON"},
        {{"UPDATE FIRMY SET ADRKODPOCZTOWY = '31100'", "UPDATE PACJENCI SET PESEL = ''"},
         "Brak adresu firmy (miejscowość, kod pocztowy, nr domu)"},
        {{"UPDATE FIRMY SET ADRMIEJSCOWOSC = ''"}, "Brak adresu firmy (miejscowość, kod pocztowy, nr domu)"},
        {{"UPDATE FIRMY SET ADRDOM = NULL"}, "Brak adresu firmy (miejscowość, kod pocztowy, nr domu)"},
        {{"UPDATE PACJENCI SET PESEL = '', TYPDOWODU = '4', DOWOD = '', ADRPANSTWO = ''"},
         "Brak nazwy innego dokumentu"},
        {{"UPDATE PACJENCI SET PESEL = '', TYPDOWODU = '5'"}, "Brak Pesel lub innego dokumentu"},
        {{"UPDATE PACJENCI SET PESEL = '', TYPDOWODU = '3', DOWOD = ''"}, "Brak Pesel lub innego dokumentu"},
        {{"UPDATE PACJENCI SET PESEL = '', TYPDOWODU = '2', ADRPANSTWO = '', DATAURODZENIA = NULL"},
         "Brak danych o kraju dokumentu"},
        {{"UPDATE PACJENCI SET PESEL = '', TYPDOWODU = '1', DATAURODZENIA = NULL"}, "Brak daty urodzenia"},
        {{"UPDATE RUCHPRZYCHODNI SET DOK_UBEZP_TYP_DOKUM = 'Z', DOK_UBEZP_FIRMA_KOD = ''",
          "UPDATE WYROBY_MEDYCZNE SET W_KOD_MZ = ''"},
         "Brak danych o państwie cudzoziemca"},
        {{"UPDATE RUCHPRZYCHODNI SET DOK_UBEZP_TYP_DOKUM = 'Z', DOK_UBEZP_PANSTWO = 'DE'"},
         "Brak kodu instytucji właściwej na podstawie przepisów o koordynacji"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_NAZWA_PRZEDM = '', W_KOD_MZ = ''"}, "Brak wyrobu"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_KOD_MZ = NULL, W_STOMIA_LICZBA = 0"}, "Brak kodu MZ wyrobu"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_STOMIA_LICZBA = 0, W_RODZAJ = ''"}, "Nie podano liczby przetok stomii"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_RODZAJ = '', W_KRYTERIUM = ''"},
         "Nie podano rodzaju zaopatrzenia - miesięczne, pozostałe"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_LB_NA_MIES = 0, W_OKRES_ROK = 0"}, "Nie podano liczby sztuk na miesiąc"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_OKRES_MIES = 0, W_OKRES_DLUG = 13"}, "Brak początkowego miesiąca zaopatrzenia"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_OKRES_DLUG = 13"}, "Brak/błędna długość okresu zaopatrzenia (1-12)"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_OKRES_DLUG = 0"}, "Brak/błędna długość okresu zaopatrzenia (1-12)"},
        {{"UPDATE WYROBY_MEDYCZNE SET W_KRYTERIUM = ''", "UPDATE WYROBY_MEDYCZNE SET DOD_INFORMACJE = '" + dlugie + "'"},
         "Brak danych o kryteriach przyznania zaopatrzenia"},
        {{"UPDATE WYROBY_MEDYCZNE SET DOD_INFORMACJE = '" + dlugie + "'"},
         "Za długie dodatkowe informacje - do 1000 znaków"},
        {{okulary, "UPDATE WYROBY_MEDYCZNE SET O_ODL_ZRENIC = 0"}, "Brak danych o odległości źrenic"},
        {{okulary, "UPDATE WYROBY_MEDYCZNE SET OL1_SFERA = 40.25, OL1_CYLINDER = 31"},
         "Błędna sfera dla pierwszego lewego oka"},
        {{okulary, "UPDATE WYROBY_MEDYCZNE SET OP1_CYLINDER = -30.5, OP1_OS = 181"},
         "Błędny cylinder dla pierwszego prawego oka"},
        {{okulary, "UPDATE WYROBY_MEDYCZNE SET OL2_PRYZMA = -0.25"}, "Błędna pryzma dla drugiego lewego oka"},
        {{okulary, "UPDATE WYROBY_MEDYCZNE SET OP2_OS = 181, OP2_PRYZMA = 21"}, "Błędna oś dla drugiego prawego oka"},
        {{okulary, "UPDATE WYROBY_MEDYCZNE SET OL1_RODZAJ = '', OP1_RODZAJ = '', OL2_RODZAJ = NULL, OP2_RODZAJ = ''"},
         "Nie opisano żadnej soczewki okularów"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        TearDown();
        SetUp();
        // Opening the rows happens inside the lambda too, so a refusal is caught wherever on the
        // way it is raised.
        EXPECT_EQ(Odmowa([&] { Zlecenie(p.zmiany); }), p.komunikat);
    }
    // Exactly 1000 characters of additional information, 12 months: written.
    TearDown();
    SetUp();
    // An empty result means the document was built: 1000 characters are still allowed, while the
    // case above with 1001 was refused.
    EXPECT_EQ(Odmowa([&] { Zlecenie({"UPDATE WYROBY_MEDYCZNE SET DOD_INFORMACJE = '" + std::string(1000, 'y') + "'"}); }),
              "");
    // The context person without licence number refuses last.
    Exec("UPDATE OSOBY SET SYMBOL = '' WHERE KLUCZ = 5");
    // The rows are reopened without SetobjDaneWizyty, which would refuse this person itself and
    // with another text. In this way the check inside the build is the one reached.
    ruch_->RuchPrzychodni.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = 1");
    wizyta_->dmOsoby().Osoby.QuickExecSQL("SELECT * FROM OSOBY WHERE KLUCZ = 5");
    EXPECT_EQ(Odmowa([&] { dm_->TekstDokumentuZlecenia(); }), "Brak numeru prawa wykonywania zawodu lub typu personelu");
}

// Works like the variants of the order, but starts from kAnulowanie. An empty list of replacements
// stands for the base text itself.
TEST_F(DokumentyWyrMed, TheCancellationsAreTheExactTextsAndValid)
{
    // Each case needs this first, since an order without an NFZ number cannot be cancelled.
    const std::string zarejestrowane = "UPDATE WYROBY_MEDYCZNE SET NR_ZLEC_NFZ = 'ZL/2022/77'";
    // 250 letters, one blank and 249 letters make exactly 500 characters, and 5 blanks around them
    // make 505 stored. The limit is applied without the outer blanks, yet the document carries the
    // reason with them.
    const std::string przyczyna500 = "  " + std::string(250, 'a') + " " + std::string(249, 'b') + "   ";
    // Mode 'C' is the partial cancellation and adds mies-anulowania with the first month and the
    // number of months: 2022 and 3 become "2022-03". An empty cancellation date leaves out its
    // attribute instead of refusing.
    const std::vector<WariantZlecenia> warianty = {
        {"complete", {zarejestrowane}, {}},
        {"partial, from 2022-03 for 4 months, version 2",
         {zarejestrowane, "UPDATE WYROBY_MEDYCZNE SET WERSJA = 2, TRYB_ANUL = 'C', ROK_ANUL = 2022, MIES_ANUL = 3, "
                          "LB_MIES_ANUL = 4"},
         {{"nr-wersji=\"1\"", "nr-wersji=\"2\""},
          {"tryb-anulowania=\"K\" przyczyna=\"Zmiana zaopatrzenia\">",
           "tryb-anulowania=\"C\" przyczyna=\"Zmiana zaopatrzenia\"><mies-anulowania mies-od=\"2022-03\" "
           "lb-mies=\"4\"/>"}}},
        {"a reason of 500 characters with blanks around it, no cancellation date, only regon",
         {zarejestrowane, "UPDATE WYROBY_MEDYCZNE SET PRZYCZ_ANUL = '" + przyczyna500 + "', DATA_ANUL = NULL",
          "UPDATE FIRMY SET REGON14 = NULL"},
         {{"przyczyna=\"Zmiana zaopatrzenia\"", "przyczyna=\"" + przyczyna500 + "\""},
          {" data-anulowania=\"2022-03-25\"", ""},
          {"regon=\"12345678512347\"", "regon=\"123456785\""}}},
    };
    for (const WariantZlecenia& w : warianty) {
        SCOPED_TRACE(w.nazwa);
        TearDown();
        SetUp();
        std::string oczekiwany = kAnulowanie;
        for (const auto& [co, czym] : w.zamiany)
            oczekiwany = Zastap(oczekiwany, co, czym);
        const std::string tekst = Anulowanie(w.zmiany);
        EXPECT_EQ(tekst, oczekiwany);
        PoprawnyTekst(tekst, kSchematAnulowania);
        EXPECT_FALSE(dm_->XMLDokument().DocumentElement()->HasChildElement("Signature"));
    }
}

// As with the order, the first failing check gives the message. The two firm cases leave out the
// NFZ number on purpose: their message shows that the firm is checked before it.
TEST_F(DokumentyWyrMed, TheCancellationIsRefusedInTheOrderOfItsChecks)
{
    const std::string z = "UPDATE WYROBY_MEDYCZNE SET NR_ZLEC_NFZ = 'ZL/2022/77'";
    struct Przypadek {
        std::vector<std::string> zmiany;
        std::string komunikat;
    };
    // A reason made of blanks counts as missing, and 501 characters between two blanks are one too
    // many. A partial cancellation is refused for spectacles and for supply of kind 'P', and this
    // comes before the check of the period: the second of these cases has a valid period and is
    // refused all the same. The missing staff type comes last.
    const std::vector<Przypadek> przypadki = {
        {{"UPDATE FIRMY SET KOD_SWIADCZ = NULL, REGON = '', REGON14 = ''"}, "Brak identyfikatorów firmy w systemie NFZ"},
        {{"UPDATE FIRMY SET REGON = '', REGON14 = ''"}, "Brak REGON"},
        {{"UPDATE WYROBY_MEDYCZNE SET TRYB_ANUL = ''"}, "Brak numeru zlecenia NFZ"},
        {{z, "UPDATE WYROBY_MEDYCZNE SET TRYB_ANUL = NULL, PRZYCZ_ANUL = ''"}, "Brak trybu anulowania"},
        {{z, "UPDATE WYROBY_MEDYCZNE SET PRZYCZ_ANUL = '   '"}, "Brak opisu przyczyny anulowania"},
        {{z, "UPDATE WYROBY_MEDYCZNE SET PRZYCZ_ANUL = ' " + std::string(501, 'c') + " '"},
         "Za długi opis przyczyny anulowania (do 500 znaków)"},
        {{z, "UPDATE WYROBY_MEDYCZNE SET TRYB_ANUL = 'C', RODZAJ = 'O', ROK_ANUL = 0"},
         "Częściowe anulowanie nie jest możliwe dla tego wyrobu"},
        {{z, "UPDATE WYROBY_MEDYCZNE SET TRYB_ANUL = 'C', W_RODZAJ = 'P', ROK_ANUL = 2022, MIES_ANUL = 3, "
             "LB_MIES_ANUL = 1"},
         "Częściowe anulowanie nie jest możliwe dla tego wyrobu"},
        {{z, "UPDATE WYROBY_MEDYCZNE SET TRYB_ANUL = 'C', ROK_ANUL = 2022, MIES_ANUL = 0, LB_MIES_ANUL = 1"},
         "Brak opisu okresu anulowania"},
        {{z, "UPDATE WYROBY_MEDYCZNE SET TRYB_ANUL = 'C', ROK_ANUL = 2022, MIES_ANUL = 3, LB_MIES_ANUL = 0"},
         "Brak opisu okresu anulowania"},
        {{z, "UPDATE OSOBY SET TYP_PERSONELU = '' WHERE KLUCZ = 5"},
         "Brak numeru prawa wykonywania zawodu lub typu personelu"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        TearDown();
        SetUp();
        // The steps of Otworz are written out here because SetobjDaneWizyty would refuse the last
        // case on its own, before the build could be reached.
        for (const std::string& sql : p.zmiany)
            Exec(sql);
        ruch_->RuchPrzychodni.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = 1");
        wizyta_->dmPacjenci().Pacjenci.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 11");
        wizyta_->dmOsoby().Osoby.QuickExecSQL("SELECT * FROM OSOBY WHERE KLUCZ = 5");
        // The ordering person was fixed before the change of the context person.
        dm_->FLekarz = 5;
        // These assignments do by hand what SetobjDaneWizyty normally does. The doctor's fields
        // are complete, so the refusal in the last case can come only from the OSOBY row opened
        // above.
        dm_->FUbezpieczenie = &ruch_->RuchPrzychodni;
        dm_->objDaneWizyty = wizyta_.get();
        dm_->FLekImie = "Jan";
        dm_->FLekNazwisko = "Lekarski";
        dm_->FLekPrawo = "1234567";
        dm_->FLekTypPersonelu = "LEK";
        dm_->WyrobyMedyczneOtwarcie();
        EXPECT_EQ(Odmowa([&] { dm_->TekstDokumentuAnulowania(); }), p.komunikat);
    }
}

// Tests the static helpers that turn stored values into the forms the documents use. None of them
// needs an order row.
TEST_F(DokumentyWyrMed, TheValueFormsFollowTheirTables)
{
    // An insurance title, a document type and an E form, with the document code expected for the
    // three together.
    struct Kod {
        const char* tytul;
        const char* typ;
        const char* rodzajE;
        int kod;
    };
    // A combination that is not in the table gives 0. Upper and lower case matter: "Ia" gives 46,
    // while "IA" and "u" give 0. For some titles the type is not needed, as "AL" gives 29 with
    // type "Z"; for others it decides, as "CU" gives 76 with "B" and 66 with "K". The E form is
    // compared as a whole: "E111" gives 13 and "E1118" gives 14.
    const std::vector<Kod> kody = {
        {"U", "K", "", 1},        {"U", "N", "", 2},         {"U", "R", "", 58},       {"U", "U", "", 59},
        {"U", "M", "", 60},       {"U", "G", "", 61},        {"U", "S", "", 62},       {"U", "X", "", 0},
        {"UE", "Z", "", 4},       {"UE", "E", "E106", 10},   {"UE", "E", "E109", 11},  {"UE", "E", "E110", 12},
        {"UE", "E", "E111", 13},  {"UE", "E", "E1118", 14},  {"UE", "E", "E112", 15},  {"UE", "E", "E119", 16},
        {"UE", "E", "E120", 17},  {"UE", "E", "E121", 18},   {"UE", "E", "E123", 19},  {"UE", "E", "E128", 20},
        {"UE", "E", "E999", 0},   {"UE", "C", "", 21},       {"UE", "K", "", 0},       {"N", "K", "", 3},
        {"I", "", "", 28},        {"AL", "Z", "", 29},       {"NA", "", "", 30},       {"PS", "", "", 31},
        {"ZA", "", "", 32},       {"RP", "", "", 33},        {"UC", "", "", 43},       {"CH", "", "", 44},
        {"EM", "", "", 45},       {"CU", "B", "", 76},       {"CU", "K", "", 66},      {"BU", "", "", 74},
        {"Ia", "", "", 46},       {"Ib", "", "", 47},        {"IA", "", "", 0},        {"IAU", "B", "", 77},
        {"IAU", "", "", 70},      {"IBU", "B", "", 78},      {"IBU", "C", "", 71},     {"XX", "K", "", 0},
        {"u", "K", "", 0},
    };
    // One loop checks the whole table, so the message names the three inputs; otherwise a failure
    // would not tell which row it was.
    for (const Kod& k : kody)
        EXPECT_EQ(TdmBrokerWyrMed::KodRodzajuDokumentu(k.tytul, k.typ, k.rodzajE), k.kod)
            << k.tytul << "/" << k.typ << "/" << k.rodzajE;

    // A call with a null pointer only asks for the current locale. The text it returns may be
    // overwritten by the next setlocale, so it is copied before the loop.
    const char* const poprzedni = std::setlocale(LC_NUMERIC, nullptr);
    const std::string zachowany = poprzedni ? poprzedni : "C";
    // The Polish locale writes a decimal comma, and the documents need a point in either case.
    // Where that locale is not installed, setlocale changes nothing and the pass runs with the
    // locale already set.
    for (const char* locale : {"pl_PL.UTF-8", "C"}) {
        std::setlocale(LC_NUMERIC, locale);
        SCOPED_TRACE(locale);
        EXPECT_EQ(TdmBrokerWyrMed::LiczbaZpo(2.5), "2.50");
        EXPECT_EQ(TdmBrokerWyrMed::LiczbaZpo(-0.25), "-0.25");
        EXPECT_EQ(TdmBrokerWyrMed::LiczbaZpo(0), "0.00");
        EXPECT_EQ(TdmBrokerWyrMed::LiczbaZpo(20), "20.00");
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_NUMERIC, zachowany.c_str());
    EXPECT_EQ(TdmBrokerWyrMed::DataCzasZpo(EncodeDate(2022, 3, 21) + EncodeTime(14, 5, 9, 0)), "2022-03-21T14:05:09");
    // One minute before midnight still gives the same day: the time is cut off, not rounded.
    EXPECT_EQ(TdmBrokerWyrMed::DataZpo(EncodeDate(2022, 3, 21) + EncodeTime(23, 59, 0, 0)), "2022-03-21");
    // The month is padded to two digits, 4 becoming "04"; a month of two digits stays as it is.
    EXPECT_EQ(TdmBrokerWyrMed::MiesiacZpo(2023, 4), "2023-04");
    EXPECT_EQ(TdmBrokerWyrMed::MiesiacZpo(2022, 12), "2022-12");
}

// One module is pointed at different visits in turn. Each call of SetobjDaneWizyty has to replace
// what the one before it set, the person as well as the insurance record.
TEST_F(DokumentyWyrMed, TheOrderingPersonFollowsTheKindOfTheVisit)
{
    // A clinic visit: its person and its insurance record.
    Otworz();
    EXPECT_EQ(dm_->FLekarz, 5);
    EXPECT_EQ(dm_->FLekImie + "|" + dm_->FLekNazwisko + "|" + dm_->FLekPrawo + "|" + dm_->FLekTypPersonelu,
              "Jan|Lekarski|1234567|LEK");
    // Compares addresses, not values: for a clinic visit the insurance data has to be read from
    // the visit's own data set.
    EXPECT_EQ(dm_->FUbezpieczenie, &ruch_->RuchPrzychodni);
    // A person without licence number.
    Exec("UPDATE RUCHPRZYCHODNI SET PRZ_OSOBA = 7");
    // Without reopening, the module would still see person 5 in the row that was read earlier.
    ruch_->RuchPrzychodni.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = 1");
    EXPECT_EQ(Odmowa([&] { dm_->SetobjDaneWizyty(wizyta_.get()); }),
              "Brak NPWZ lub typu personelu dla osoby wystawiającej zlecenie");

    // A hospital object: a doctor user signs as himself, a nurse's orders
    // carry the doctor of the ward row.
    Exec("INSERT INTO RUCHODDZIALOWY (WIZYTA, POBYT, PACJENT, ZAKLAD, LEKARZ) VALUES (90, 22, 11, 1, 5)");
    // A second visit object of kind "S" beside the clinic one. It is local, so the module points
    // at it only until the end of this test.
    TobjDaneWizyty szpital(*system_, KontekstWizyty{});
    szpital.FRodzajObiektu = "S";
    TdmRuchSzpitalny ruchSzpitalny(*system_);
    // The wrapper is what gets registered under the name, and it refers to the local module, so
    // both have to live as long as szpital is used.
    ModulNazwany<TdmRuchSzpitalny> nazwany(&ruchSzpitalny);
    szpital.SetQelObject("dmRuchSzpitalny", &nazwany);
    ruchSzpitalny.RuchOddzialowy.QuickExecSQL("SELECT * FROM RUCHODDZIALOWY WHERE WIZYTA = 90");
    // User 6 is in group "L", so he is the ordering person himself, although the ward row names
    // doctor 5.
    uzytkownik_ = 6;
    grupa_ = "L";
    dm_->SetobjDaneWizyty(&szpital);
    EXPECT_EQ(dm_->FLekarz, 6);
    EXPECT_EQ(dm_->FLekNazwisko + "|" + dm_->FLekPrawo + "|" + dm_->FLekTypPersonelu, "Pielęgniarska|7654321P|PIE");
    // For a hospital object the insurance comes from the stay and not from the ward row.
    EXPECT_EQ(dm_->FUbezpieczenie, &szpital.dmPobyty().Pobyty);
    // The same user in group "P" no longer orders in his own name, and the doctor is taken from
    // LEKARZ of the open ward row.
    grupa_ = "P";
    dm_->SetobjDaneWizyty(&szpital);
    EXPECT_EQ(dm_->FLekarz, 5);
    EXPECT_EQ(dm_->FLekNazwisko + "|" + dm_->FLekPrawo, "Lekarski|1234567");

    // Another kind names no one.
    szpital.FRodzajObiektu = "X";
    // Kind "X" refuses and also empties the fields. Otherwise doctor 5 of the call before would
    // stay in the module and could end up in a later document.
    EXPECT_EQ(Odmowa([&] { dm_->SetobjDaneWizyty(&szpital); }), "Brak danych osoby wystawiającej zlecenie");
    EXPECT_EQ(dm_->FLekarz, 0);
    EXPECT_EQ(dm_->FLekPrawo, "");
    EXPECT_EQ(dm_->FUbezpieczenie, &szpital.dmPobyty().Pobyty);
}

// Adds what signing needs to the order fixture: certificates issued on the spot and a way to store
// one with a person. The default module from SetUp has no key in its context, so a test that signs
// sets kontekst_.Klucz and makes a new module.
class PodpisDokumentowWyrMed : public DokumentyWyrMed {
protected:
    static qel::testing::CertOptions Opcje(const std::string& cn, bool ca)
    {
        qel::testing::CertOptions o;
        o.cn = cn;
        o.ca = ca;
        return o;
    }
    // Goes through TdmOsoby, so the certificate and its password are stored the way the program
    // stores them and not by plain SQL.
    void ZapiszCertyfikat(std::int64_t osoba, const std::string& p12, const std::string& haslo)
    {
        TdmOsoby dm(*system_, klucz_);
        dm.OsobyOtworz(osoba);
        dm.ZapiszCert(p12);
        dm.ZapiszHCert(haslo);
        dm.OsobyZapisz();
    }
    // The same key has to be given to the module as kontekst_.Klucz, because it reads what
    // ZapiszCertyfikat stored with this one.
    SecretKey klucz_{std::array<unsigned char, 32>{7, 1, 2, 3}};
};

TEST_F(PodpisDokumentowWyrMed, TheStoredCertificateOfTheLoggedUserSignsAndTheSignatureReadsBack)
{
    // A test authority and a certificate issued by it. The container stored with person 5 holds
    // the authority's certificate as well.
    qel::testing::Issued ca = qel::testing::Issue(Opcje("CA testowe", true), nullptr);
    qel::testing::Issued cert = qel::testing::Issue(Opcje("Jan Lekarski", false), &ca);
    ZapiszCertyfikat(5, cert.pkcs12("tajne", {ca.cert}), "tajne");
    kontekst_.Klucz = klucz_;
    // The key was set after SetUp had made its module, so a new one is made from the changed
    // context, and Otworz gives it the rows.
    dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, kontekst_);
    Otworz();
    std::string podpisany;
    dm_->UtworzDokumentZlecenia(podpisany);
    EXPECT_TRUE(tytulyDialogu_.empty()) << "the stored certificate signs without the dialog";
    const std::vector<std::string> raport = WeryfikujPodpisXML(podpisany, false);
    ASSERT_FALSE(raport.empty());
    EXPECT_EQ(BladPodpisu(), "");
    // The value and every reference verify (the test CA is not a trusted one).
    int poprawne = 0;
    // Each comparison adds 1 when a line of the report matches. The sum has to be exactly 2: one
    // line for the signature value and one for the references.
    for (const std::string& l : raport)
        poprawne += l == "Sygnatura jest poprawna" || l == "Referencje są poprawne";
    EXPECT_EQ(poprawne, 2) << [&] { std::string t; for (const auto& l : raport) t += l + "\n"; return t; }();
    // The signature becomes part of the document, so the schema has to accept the signed text too,
    // not just the unsigned one.
    EXPECT_EQ(messageschemas::SchemaErrorsAt(kSchematZlecenia, podpisany), "");

    // Read back through the signature classes.
    TXMLDocument doc(dokument_zlecenia_v21::BindingConvention());
    // Reads the signed text into a new document. What is checked below thus comes from the written
    // text and not from objects left over from signing.
    doc.LoadFromXML(podpisany);
    auto* root = doc.GetDocBinding<dokument_zlecenia_v21::TXMLDokumentzpo>("dokument-zpo");
    auto* podpis = root->GetSignature();
    auto* referencje = podpis->GetSignedInfo()->GetReference();
    ASSERT_GE(referencje->Count(), 1);
    // The signature sits inside the element it signs. This transform takes it out before the
    // digest is computed; without it the digest could not match.
    EXPECT_EQ(referencje->Items(0)->GetTransforms()->Items(0)->GetAlgorithm(),
              "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
    EXPECT_EQ(podpis->GetSignedInfo()->GetSignatureMethod()->GetAlgorithm(), "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    // XAdES: the qualifying properties travel in an Object of the signature.
    ASSERT_EQ(podpis->GetObject()->Count(), 1);
    EXPECT_NE(podpisany.find("http://uri.etsi.org/01903/v1.3.2#"), std::string::npos);
    // Only the signer's certificate travels in the document, even though the stored container also
    // held the authority's.
    ASSERT_EQ(podpis->GetKeyInfo()->GetX509Data()->Count(), 1);
    EXPECT_EQ(podpis->GetKeyInfo()->GetX509Data()->Items(0)->GetX509Certificate()->Count(), 1);

    // The cancellation signs the same way, and another user's certificate
    // never signs: without one of his own the dialog is asked.
    Exec("UPDATE WYROBY_MEDYCZNE SET NR_ZLEC_NFZ = 'ZL/2022/77'");
    // Reopened so that the module sees the NFZ number just written; without it the cancellation
    // would be refused.
    Otworz();
    std::string anulowanie;
    dm_->UtworzDokumentAnulowania(anulowanie);
    EXPECT_EQ(messageschemas::SchemaErrorsAt(kSchematAnulowania, anulowanie), "");
    // User 6 has no certificate stored. The visit still names doctor 5, whose certificate is
    // there, but the signing follows the logged-in user and falls back to the dialog.
    uzytkownik_ = 6;
    EXPECT_EQ(Odmowa([&] { dm_->UtworzDokumentAnulowania(anulowanie); }), "Brak/błąd podpisu");
    // The single entry shows that the two signatures before it never asked. The title speaks of an
    // order even when a cancellation is being signed.
    EXPECT_EQ(tytulyDialogu_, std::vector<std::string>{"Zlecenie na wyrób medyczny do podpisu"});
}

// Reads a signature written by hand, to reach cases the test signatures do not contain: two XPaths
// in a transform, two blocks of X509Data, and two certificates in one of them. Nothing is verified
// cryptographically here.
TEST_F(PodpisDokumentowWyrMed, TheSignatureClassesReadSeveralCertificatesAndXPaths)
{
    const std::string tekst =
        "<dokument-zpo xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-zlecenia/v2.1\">"
        "<zlecenie/>"
        "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"S1\"><ds:SignedInfo>"
        "<ds:Reference URI=\"\"><ds:Transforms><ds:Transform Algorithm=\"urn:xpath\">"
        "<ds:XPath>not(ancestor-or-self::ds:Signature)</ds:XPath><ds:XPath>self::zlecenie</ds:XPath>"
        "</ds:Transform></ds:Transforms><ds:DigestValue>ZGln</ds:DigestValue></ds:Reference></ds:SignedInfo>"
        "<ds:SignatureValue>c2ln</ds:SignatureValue><ds:KeyInfo>"
        "<ds:X509Data><ds:X509Certificate>QUFB\nQUFB</ds:X509Certificate><ds:X509Certificate>QkJC</ds:X509Certificate>"
        "<ds:X509IssuerSerial><ds:X509IssuerName>CN=CA</ds:X509IssuerName>"
        "<ds:X509SerialNumber>1234567890123456789012345</ds:X509SerialNumber></ds:X509IssuerSerial></ds:X509Data>"
        "<ds:X509Data><ds:X509Certificate>Q0ND</ds:X509Certificate></ds:X509Data>"
        "</ds:KeyInfo></ds:Signature></dokument-zpo>";
    TXMLDocument doc(dokument_zlecenia_v21::BindingConvention());
    doc.LoadFromXML(tekst);
    auto* podpis = doc.GetDocBinding<dokument_zlecenia_v21::TXMLDokumentzpo>("dokument-zpo")->GetSignature();
    EXPECT_EQ(podpis->GetId(), "S1");
    EXPECT_EQ(podpis->GetSignatureValue()->Text(), "c2ln");
    auto* transform = podpis->GetSignedInfo()->GetReference()->Items(0)->GetTransforms()->Items(0);
    // The transform itself is the list of its XPath texts, and they keep the order of the
    // document.
    ASSERT_EQ(transform->Count(), 2);
    EXPECT_EQ(transform->Items(0), "not(ancestor-or-self::ds:Signature)");
    EXPECT_EQ(transform->Items(1), "self::zlecenie");
    EXPECT_EQ(podpis->GetSignedInfo()->GetReference()->Items(0)->GetDigestValue(), "ZGln");
    auto* dane = podpis->GetKeyInfo()->GetX509Data();
    ASSERT_EQ(dane->Count(), 2);
    ASSERT_EQ(dane->Items(0)->GetX509Certificate()->Count(), 2);
    // The line break inside the certificate is kept, so a caller gets the text as it was written.
    EXPECT_EQ(dane->Items(0)->GetX509Certificate()->Items(0), "QUFB\nQUFB");
    EXPECT_EQ(dane->Items(0)->GetX509Certificate()->Items(1), "QkJC");
    EXPECT_EQ(dane->Items(1)->GetX509Certificate()->Items(0), "Q0ND");
    // The serial number has 25 digits, more than a 64-bit integer can hold, so it has to stay
    // text.
    EXPECT_EQ(dane->Items(0)->GetX509IssuerSerial()->Items(0)->GetX509SerialNumber(), "1234567890123456789012345");
    // A block without an issuer gives an empty list and not a null pointer, so callers can ask for
    // its count directly.
    EXPECT_EQ(dane->Items(1)->GetX509IssuerSerial()->Count(), 0);
}

TEST_F(PodpisDokumentowWyrMed, WithoutStoredCertificateTheDialogSignsAndACancelledOneRefuses)
{
    // No certificate is stored and no key is set, so the dialog of the fixture is asked, and it
    // cancels.
    Otworz();
    std::string podpisany;
    EXPECT_EQ(Odmowa([&] { dm_->UtworzDokumentZlecenia(podpisany); }), "Brak/błąd podpisu");
    EXPECT_EQ(tytulyDialogu_, std::vector<std::string>{"Zlecenie na wyrób medyczny do podpisu"});
    // A refused signature must not leave the unsigned text in the result, where a caller could
    // take it for a signed one.
    EXPECT_EQ(podpisany, "");
}

// The switch is the folder named in the ini file together with its access rights. The test goes
// through the states in turn: no folder set, a folder open to others, a private folder with a
// refused document, and a private folder with a good one.
TEST_F(PodpisDokumentowWyrMed, TheUnsignedDumpsAreWrittenOnlyIntoAPrivateFolder)
{
    qel::testing::TempDir tmp;
    const std::filesystem::path katalog = tmp.path() / "nfz";
    std::filesystem::create_directory(katalog);
    // A certificate without an issuer is enough here, since the test looks at the dumps and not at
    // the signature.
    qel::testing::Issued cert = qel::testing::Issue(Opcje("Jan Lekarski", false), nullptr);
    ZapiszCertyfikat(5, cert.pkcs12("tajne"), "tajne");
    kontekst_.Klucz = klucz_;
    dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, kontekst_);
    // Needed for the cancellation further down, which is built from the same row.
    Exec("UPDATE WYROBY_MEDYCZNE SET NR_ZLEC_NFZ = 'ZL/2022/77'");
    Otworz();
    std::string podpisany;

    // Not set: nothing written.
    dm_->UtworzDokumentZlecenia(podpisany);
    EXPECT_TRUE(std::filesystem::is_empty(katalog));
    // A folder others may read: nothing written.
    ini_.WriteAsString("PROGRAM", "KATALOGNFZ", katalog.string());
    chmod(katalog.c_str(), 0755);
    dm_->UtworzDokumentZlecenia(podpisany);
    EXPECT_TRUE(std::filesystem::is_empty(katalog));
    // Private, but refused: nothing dumped, nothing signed, the row as it was.
    chmod(katalog.c_str(), 0700);
    // Joins the state of all orders into one text, to be compared with the state after the
    // refusals. COALESCE is needed because in SQL joining a NULL makes the whole text NULL.
    const std::string wiersz = Value("SELECT LIST(STATUS || '|' || COALESCE(WYSLANY, '-') || '|' || "
                                     "COALESCE(ID_DOK_NFZ, '-')) FROM WYROBY_MEDYCZNE").AsString();
    // The firm row is read at each build, so this takes effect without opening the rows again.
    Exec("UPDATE FIRMY SET REGON = '', REGON14 = ''");
    // The result still holds the order signed above and has to be emptied, otherwise the check
    // that nothing was signed would mean nothing.
    podpisany.clear();
    EXPECT_EQ(Odmowa([&] { dm_->UtworzDokumentZlecenia(podpisany); }), "Brak REGON");
    EXPECT_EQ(Odmowa([&] { dm_->UtworzDokumentAnulowania(podpisany); }), "Brak REGON");
    EXPECT_TRUE(std::filesystem::is_empty(katalog));
    EXPECT_EQ(podpisany, "");
    EXPECT_EQ(Value("SELECT LIST(STATUS || '|' || COALESCE(WYSLANY, '-') || '|' || COALESCE(ID_DOK_NFZ, '-')) "
                    "FROM WYROBY_MEDYCZNE").AsString(),
              wiersz);
    // REGON14 stays empty, and the 9-digit number alone is enough to build again.
    Exec("UPDATE FIRMY SET REGON = '123456785'");
    // Private: the unsigned texts, 0600.
    dm_->UtworzDokumentZlecenia(podpisany);
    // Building the text a second time gives exactly what was dumped, because the clock of the
    // fixture stands still.
    const std::string zlecenie = dm_->TekstDokumentuZlecenia();
    dm_->UtworzDokumentAnulowania(podpisany);
    for (const auto& [plik, tekst] : std::vector<std::pair<std::string, std::string>>{
             {"_Dokument.xml", zlecenie}, {"_Anulowanie.xml", dm_->TekstDokumentuAnulowania()}}) {
        const std::filesystem::path sciezka = katalog / plik;
        std::ifstream f(sciezka, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), tekst) << plik;
        struct stat s {};
        ASSERT_EQ(stat(sciezka.c_str(), &s), 0);
        // The mask leaves the nine permission bits. The dump holds patient data in plain text, so
        // the owner alone may read it.
        EXPECT_EQ(s.st_mode & 0777, 0600u) << plik;
    }
}

} // namespace

namespace {

// The text of the first element of that name in a request the fake saw.
std::string Tresc(const std::string& body, const std::string& tag)
{
    // Looks for the tag without attributes. In "<t>ab</t>" the tag starts at 0, its bracket is at
    // 2 and the closing tag at 5, so 2 characters from position 3 are returned. A part that is
    // missing carries npos through the next steps, and the result is empty.
    const std::size_t a = body.find("<" + tag + ">");
    const std::size_t b = a == std::string::npos ? a : body.find('>', a);
    const std::size_t c = b == std::string::npos ? b : body.find("</" + tag + ">", b);
    return c == std::string::npos ? std::string() : body.substr(b + 1, c - b - 1);
}

} // namespace

// Sends one order three times through the whole path: build, sign, zip, log in, call the broker,
// read the answer and record it. The cases share one database, so their log rows add up. At the
// end three sends fail before the broker call and must not add another.
TEST_F(PodpisDokumentowWyrMed, TheSignedOrderAndItsCancellationAreSentZippedAndRecorded)
{
    qel::testing::Issued ca = qel::testing::Issue(Opcje("CA testowe", true), nullptr);
    qel::testing::Issued cert = qel::testing::Issue(Opcje("Jan Lekarski", false), &ca);
    ZapiszCertyfikat(5, cert.pkcs12("tajne", {ca.cert}), "tajne");
    qel::test::FakeBroker fake;
    fake.AddUser("lekarz1", "haslo");
    // The module reaches the fake through the same ini entries as a real broker, including the
    // file with the authority that its server certificate is checked against.
    ini_.WriteAsString("BROKER_NFZ", "EzwmHost", fake.Settings().EzwmHost);
    ini_.WriteAsString("BROKER_NFZ", "CaFile", fake.Settings().CaFile);
    zmienne_.WriteAsString("Domyslne", "KCh", "07");
    // The process number in the name keeps test programs that run at the same time out of each
    // other's folder.
    const std::string katalog = std::filesystem::path(::testing::TempDir()) / ("wyslij_" + std::to_string(::getpid()));
    std::filesystem::create_directories(katalog);
    ::chmod(katalog.c_str(), 0700);
    kontekst_.Klucz = klucz_;
    kontekst_.KontoNFZ = [] {
        TQelServiceLogin k;
        k.usr = "lekarz1";
        k.psw = "haslo";
        return k;
    };
    kontekst_.KatalogRoboczy = katalog;
    // Shows up in the message sent to the broker as wersja-sys="17".
    kontekst_.WersjaProgramu = 17;
    dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, kontekst_);
    Otworz();
    // Reads each column as text and writes NULL as "<null>", so that a column never filled can be
    // told from an empty one.
    auto wiersz = [&](const std::vector<std::string>& kolumny, const std::string& skad) {
        std::map<std::string, std::string> w;
        for (const std::string& k : kolumny) {
            const Variant v = Value("SELECT " + k + " FROM " + skad);
            w[k] = v.IsNull() ? std::string("<null>") : v.AsString();
        }
        return w;
    };

    // An answer of the broker with the state it has to leave in the order row and in the log row.
    struct Case {
        const char* nazwa;
        std::string odpowiedz;
        bool anulowanie;
        std::map<std::string, std::string> zlecenie, log;
    };
    // The second case keeps two results apart: the call worked, so POPRAWNOSC_KOM is 'T' and the
    // status is '+', but the problems in the answer make POPRAWNOSC_DOK and PRZYJETY 'N'. Its
    // problems are joined as one "code : description" line each. In the third case the
    // cancellation turns the status into 'A'.
    const std::vector<Case> cases = {
        {"accepted", "<s:odp xmlns:s=\"urn:nfz:test\" id-tech-dokumentu-nfz=\"ID-9\" nr-zlecenia-nfz=\"ZL/1\"/>", false,
         {{"WYSLANY", "T"}, {"PRZYJETY", "T"}, {"STATUS", "+"}, {"NR_ZLEC_NFZ", "ZL/1"}, {"ID_DOK_NFZ", "ID-9"}},
         {{"LP", "1"}, {"OPERACJA", "putDocument"}, {"ANULOWANIE", "N"}, {"POPRAWNOSC_KOM", "T"},
          {"POPRAWNOSC_DOK", "T"}, {"BLEDY", ""}, {"STATUS", "+"}}},
        {"with problems and no number",
         "<s:odp xmlns:s=\"urn:nfz:test\" id-tech-dokumentu-nfz=\"ID-10\"><s:problem kod-problemu=\"W1\" opis=\"Zły "
         "kod\"/><s:problem kod-problemu=\"W2\" opis=\"Brak daty\"/></s:odp>",
         false,
         {{"WYSLANY", "T"}, {"PRZYJETY", "N"}, {"STATUS", "+"}, {"NR_ZLEC_NFZ", ""}, {"ID_DOK_NFZ", "ID-10"}},
         {{"LP", "2"}, {"OPERACJA", "putDocument"}, {"ANULOWANIE", "N"}, {"POPRAWNOSC_KOM", "T"},
          {"POPRAWNOSC_DOK", "N"}, {"BLEDY", "W1 : Zły kod\nW2 : Brak daty\n"}, {"STATUS", "+"}}},
        {"cancellation", "<s:odp xmlns:s=\"urn:nfz:test\" id-tech-dokumentu-nfz=\"ID-11\" nr-zlecenia-nfz=\"ZL/1\"/>",
         true,
         {{"WYSLANY", "T"}, {"PRZYJETY", "T"}, {"STATUS", "A"}, {"NR_ZLEC_NFZ", "ZL/1"}, {"ID_DOK_NFZ", "ID-11"}},
         {{"LP", "3"}, {"OPERACJA", "putDocument"}, {"ANULOWANIE", "T"}, {"POPRAWNOSC_KOM", "T"},
          {"POPRAWNOSC_DOK", "T"}, {"BLEDY", ""}, {"STATUS", "A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // Puts the row back to not accepted, so that the expected 'T' can come only from this
        // send. A cancellation needs the NFZ number; for an order it is emptied, to show that the
        // answer fills it.
        if (c.anulowanie)
            Exec("UPDATE WYROBY_MEDYCZNE SET NR_ZLEC_NFZ = 'ZL/1', PRZYJETY = 'N'");
        else
            Exec("UPDATE WYROBY_MEDYCZNE SET PRZYJETY = 'N', NR_ZLEC_NFZ = ''");
        Otworz();
        fake.AnswerService("putDocument", c.odpowiedz);
        // Returns 1 when the send was made and recorded, even if NFZ reported problems with the
        // document. On a failure the message shows the error the module kept.
        EXPECT_EQ(c.anulowanie ? dm_->AnulujDokument() : dm_->WyslijDokument(), 1) << dm_->FOstatniBlad;
        EXPECT_EQ(wiersz({"WYSLANY", "PRZYJETY", "STATUS", "NR_ZLEC_NFZ", "ID_DOK_NFZ"}, "WYROBY_MEDYCZNE"), c.zlecenie);
        EXPECT_EQ(wiersz({"LP", "OPERACJA", "ANULOWANIE", "POPRAWNOSC_KOM", "POPRAWNOSC_DOK", "BLEDY", "STATUS"},
                         "WYROBY_MEDYCZNE_KOM WHERE LP = " + c.log.at("LP")),
                  c.log);
        // What NFZ received: the zip named after the order with one entry,
        // the signed document valid against its schema.
        const auto seen = fake.Requests();
        // The broker call is the last request but one, as another request follows it in each send.
        const auto& b = seen[seen.size() - 2];
        EXPECT_TRUE(b.schemaErrors.empty()) << b.schemaErrors.front();
        // The number in the file name tells an order, 1, from a cancellation, 2.
        const std::string rodzaj = c.anulowanie ? "2" : "1";
        EXPECT_NE(b.body.find("<brok:streamload name=\"Zlecenie_500_ver_1_rodzaj_" + rodzaj + ".zip\">"),
                  std::string::npos);
        // Undoes the packing step by step: the stream element, base64, then the zip. An archive
        // without its single entry would give no value and end the test here.
        const auto wpis = UnpackSingleEntry(DecodeBase64(Tresc(b.body, "brok:stream")));
        ASSERT_TRUE(wpis.has_value());
        EXPECT_EQ(messageschemas::SchemaErrorsAt(c.anulowanie ? kSchematAnulowania : kSchematZlecenia, *wpis), "");
        EXPECT_TRUE(std::filesystem::is_empty(katalog)) << "the work files are removed";
        // The whole envelope, the date, the identifiers and the stream aside.
        std::string koperta = b.body;
        // Replaces whatever stands between each pair of markers by "*", since these parts differ
        // from run to run. The markers themselves stay, so their place in the envelope is still
        // compared.
        for (const auto& [od, do_] : std::vector<std::pair<std::string, std::string>>{
                 {"<brok:date>", "</brok:date>"}, {"session id=\"", "\""}, {"authToken id=\"", "\""},
                 {"<brok:stream>", "</brok:stream>"}}) {
            const std::size_t a = koperta.find(od);
            const std::size_t e = a == std::string::npos ? a : koperta.find(do_, a + od.size());
            // Stops when a marker is missing; substr with npos would otherwise throw and hide the
            // reason.
            ASSERT_NE(e, std::string::npos) << od;
            koperta = koperta.substr(0, a + od.size()) + "*" + koperta.substr(e);
        }
        const std::string com = "http://xml.kamsoft.pl/ws/common";
        // The order and the cancellation use the same service call. They differ in the document
        // type named in the textload and in the name of the zip.
        EXPECT_EQ(koperta,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
                  "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:com=\"" + com +
                  "\" xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\">\n  <soapenv:Header>\n"
                  "    <com:session id=\"*\" xmlns:ns1=\"" + com + "\"/>\n"
                  "    <com:authToken id=\"*\" xmlns:ns1=\"" + com + "\"/>\n  </soapenv:Header>\n  <soapenv:Body>\n"
                  "    <brok:executeService>\n      <com:location>\n"
                  "        <com:namespace>nfz.gov.pl/ws/broker/nfz/e-zpo/zlecenie</com:namespace>\n"
                  "        <com:localname>putDocument</com:localname>\n        <com:version>2.1</com:version>\n"
                  "      </com:location>\n      <brok:date>*</brok:date>\n      <brok:payload>\n"
                  "        <brok:textload>\n          <v1:komunikat "
                  "xmlns:v1=\"https://ezwm.nfz.gov.pl/ws/broker/nfz/xml/e-zpo/document/v2.1\" "
                  "typ=\"https://ezwm.nfz.gov.pl/xml/e-zpo/" +
                      std::string(c.anulowanie ? "dok-anulowania-zlec" : "dok-zlecenia") +
                      "/v2.1\" nazwa-sys=\"S.TARVEL\" wersja-sys=\"17\"/>\n        </brok:textload>\n"
                      "        <brok:streamload name=\"Zlecenie_500_ver_1_rodzaj_" + rodzaj + ".zip\">\n"
                      "          <brok:stream>*</brok:stream>\n        </brok:streamload>\n"
                      "      </brok:payload>\n    </brok:executeService>\n  </soapenv:Body>\n</soapenv:Envelope>\n");
    }
    // A failed login stops the send with its text: nothing logged, the row kept.
    kontekst_.KontoNFZ = [] {
        TQelServiceLogin k;
        k.usr = "lekarz1";
        k.psw = "zle";
        return k;
    };
    dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, kontekst_);
    Otworz();
    // A refused login is raised as an error, unlike a failed broker call, which returns 0.
    EXPECT_EQ(Odmowa([&] { dm_->WyslijDokument(); }), "Błędny login lub hasło");
    // The fault text as the broker escapes it, decoded.
    fake.ReplyNextWith("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                       "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Nieprawid&amp;#322;owe "
                       "has&amp;#322;o &amp;lt;x&amp;gt;</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>",
                       500);
    // The text is escaped twice: the XML reader turns &amp;#322; into &#322;, and a second
    // decoding gives the letter. The same happens to the angle brackets around the x.
    EXPECT_EQ(Odmowa([&] { dm_->WyslijDokument(); }), "Nieprawidłowe hasło <x>");
    // No broker at all: the connection's own text.
    ini_.WriteAsString("BROKER_NFZ", "EzwmHost", "https://127.0.0.1:1");
    dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, kontekst_);
    Otworz();
    // Only the beginning is compared, since the rest is the text of the network library. The
    // address shows that the send got no further than the login service.
    EXPECT_EQ(Odmowa([&] { dm_->WyslijDokument(); })
                  .rfind("Brak połączenia z usługą https://127.0.0.1:1/ws-broker-server-ezlec/services/Auth : ", 0),
              0u);
    // Still the three rows of the cases above: none of the three failed sends was logged.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYROBY_MEDYCZNE_KOM").AsInteger(), 3);
    EXPECT_TRUE(std::filesystem::is_empty(katalog));
    std::filesystem::remove_all(katalog);
}

namespace {

// A signed order sent to the fake broker from a private work folder; the
// failures of a send and what each leaves behind.
class WysylkaWyrMed : public PodpisDokumentowWyrMed {
protected:
    // Builds on the signing fixture, so the database and the order are there before the
    // certificate, the fake broker and the folder are added. The module is made last, as it needs
    // all of them.
    void SetUp() override
    {
        PodpisDokumentowWyrMed::SetUp();
        ca_ = qel::testing::Issue(Opcje("CA testowe", true), nullptr);
        cert_ = qel::testing::Issue(Opcje("Jan Lekarski", false), &ca_);
        ZapiszCertyfikat(5, cert_.pkcs12("tajne", {ca_.cert}), "tajne");
        fake_ = std::make_unique<qel::test::FakeBroker>();
        fake_->AddUser("lekarz1", "haslo");
        // The third argument gives this user an expired password, for which the fake answers a
        // login with a fault.
        fake_->AddUser("wygasly", "haslo", true);
        ini_.WriteAsString("BROKER_NFZ", "EzwmHost", fake_->Settings().EzwmHost);
        ini_.WriteAsString("BROKER_NFZ", "CaFile", fake_->Settings().CaFile);
        zmienne_.WriteAsString("Domyslne", "KCh", "07");
        katalog_ = std::filesystem::path(::testing::TempDir()) / ("wysylka_" + std::to_string(::getpid()));
        // Cleared first, because a file left in the folder would be counted as one left by the
        // send under test.
        std::filesystem::remove_all(katalog_);
        std::filesystem::create_directories(katalog_);
        ::chmod(katalog_.c_str(), 0700);
        // Gives the row recognisable values, so that a test can show that a failed send changed
        // none of them. The NFZ number also lets the same order be cancelled.
        Exec("UPDATE WYROBY_MEDYCZNE SET NR_ZLEC_NFZ = 'ZL/1', ID_DOK_NFZ = 'ID-1', WYSLANY = 'N', PRZYJETY = 'N'");
        Nowy("lekarz1");
    }
    void TearDown() override
    {
        // The base releases the module before the fake broker ends and the work folder is deleted,
        // since the module uses both.
        PodpisDokumentowWyrMed::TearDown();
        fake_.reset();
        std::filesystem::remove_all(katalog_);
    }
    // Makes a new module for the given account and opens the rows for it. The lambda copies the
    // login and the password, because the module asks for them after this method has returned.
    void Nowy(const std::string& login, const std::string& haslo = "haslo")
    {
        kontekst_.Klucz = klucz_;
        kontekst_.KontoNFZ = [login, haslo] {
            TQelServiceLogin k;
            k.usr = login;
            k.psw = haslo;
            return k;
        };
        kontekst_.KatalogRoboczy = katalog_;
        kontekst_.WersjaProgramu = 17;
        dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, kontekst_);
        Otworz();
    }
    std::map<std::string, std::string> Wiersz(const std::vector<std::string>& kolumny, const std::string& skad)
    {
        std::map<std::string, std::string> w;
        for (const std::string& k : kolumny) {
            const Variant v = Value("SELECT " + k + " FROM " + skad);
            w[k] = v.IsNull() ? std::string("<null>") : v.AsString();
        }
        return w;
    }
    // Hides the method of the same name in the base: here it returns the state of the order row
    // and not the text of the document. Taken before and after a send, two results can be compared
    // directly.
    std::map<std::string, std::string> Zlecenie()
    {
        return Wiersz({"WYSLANY", "PRZYJETY", "STATUS", "NR_ZLEC_NFZ", "ID_DOK_NFZ"}, "WYROBY_MEDYCZNE");
    }
    std::map<std::string, std::string> Log(int lp)
    {
        return Wiersz({"OPERACJA", "ANULOWANIE", "POPRAWNOSC_KOM", "POPRAWNOSC_DOK", "BLEDY", "STATUS"},
                      "WYROBY_MEDYCZNE_KOM WHERE LP = " + std::to_string(lp));
    }
    std::int64_t Logi() { return Value("SELECT COUNT(*) FROM WYROBY_MEDYCZNE_KOM").AsInteger(); }
    // The order in which a directory is listed is not fixed, so the result is good for comparing
    // with an empty list, not with several names.
    std::vector<std::string> Pliki()
    {
        std::vector<std::string> nazwy;
        for (const auto& e : std::filesystem::directory_iterator(katalog_))
            nazwy.push_back(e.path().filename().string());
        return nazwy;
    }
    // The send's broker call as the fake received it: the zip of the work
    // folder, one entry, the signed document valid.
    void ZipDotarl(const std::string& rodzaj, const std::string& schemat)
    {
        const auto seen = fake_->Requests();
        // Guards the index below, which would wrap around with fewer than two requests. A failing
        // ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_GE(seen.size(), 2u);
        const auto& b = seen[seen.size() - 2];
        ASSERT_EQ(b.element, "executeService");
        EXPECT_TRUE(b.schemaErrors.empty()) << b.schemaErrors.front();
        EXPECT_NE(b.body.find("<brok:streamload name=\"Zlecenie_500_ver_1_rodzaj_" + rodzaj + ".zip\">"),
                  std::string::npos);
        // Opening the archive shows that the file sent was complete and made for this order, even
        // though the call was then answered with a failure.
        const auto wpis = UnpackSingleEntry(DecodeBase64(Tresc(b.body, "brok:stream")));
        ASSERT_TRUE(wpis.has_value());
        EXPECT_EQ(messageschemas::SchemaErrorsAt(schemat, *wpis), "");
    }

    qel::testing::Issued ca_, cert_;
    std::unique_ptr<qel::test::FakeBroker> fake_;
    // Also used by tests to place files of their own before a send, so it is set before any of
    // them runs.
    std::string katalog_;
};

// All cases fail after the signed document has reached the broker. They differ in what comes back,
// and the module has to end each in the same state: error kept, call logged, files gone, session
// closed, order untouched.
TEST_F(WysylkaWyrMed, EveryFailedSendRemovesItsWorkFilesAndLeavesTheOrder)
{
    // The gateway case expects this address in its message, as an answer without SOAP gives no
    // text of its own.
    const std::string url = fake_->Base() + "/ws-broker-server-ezlec/services/ServiceBroker";
    const std::string envelope = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">";
    struct Case {
        const char* nazwa;
        // Runs just before the send and prepares the answer of the fake. The final 1 in these
        // calls lets the login through, so the failure meets the broker call behind it.
        std::function<void()> przygotuj;
        bool anulowanie;
        std::string bledy;
    };
    // A reply that declares a DTD is refused with the same text as one that is not SOAP, so its
    // entity is not expanded into a message. A proper envelope without the expected part has its
    // own text. The last case puts old files under the names the send will use.
    const std::vector<Case> cases = {
        {"service fault", [&] { fake_->FailNextWith("serviceError", 1); }, false, "Wymuszony błąd serviceError"},
        {"cancellation, service fault", [&] { fake_->FailNextWith("serviceError", 1); }, true,
         "Wymuszony błąd serviceError"},
        {"not SOAP", [&] { fake_->ReplyNextWith("<html>Serwis</html>", 200, "text/xml", 1); }, false,
         "Niepoprawna odpowiedź brokera NFZ"},
        {"a DTD with an entity",
         [&] {
             fake_->ReplyNextWith("<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"x\">]>" + envelope +
                                      "<soapenv:Body>&a;</soapenv:Body></soapenv:Envelope>",
                                  200, "text/xml", 1);
         },
         false, "Niepoprawna odpowiedź brokera NFZ"},
        {"gateway error", [&] { fake_->ReplyNextWith("Bad gateway", 502, "text/plain", 1); }, true,
         "Usługa " + url + " odpowiedziała kodem HTTP 502 bez komunikatu SOAP"},
        {"no textload",
         [&] {
             fake_->ReplyNextWith(envelope + "<soapenv:Body><x/></soapenv:Body></soapenv:Envelope>", 200, "text/xml",
                                  1);
         },
         false, "Odpowiedź brokera NFZ nie zawiera komunikatu"},
        {"work files left by an earlier run",
         [&] {
             // If the old zip were sent instead of a new one, unpacking it in ZipDotarl would
             // fail.
             for (const char* plik : {"/Zlecenie_500_ver_1_rodzaj_1.xml", "/Zlecenie_500_ver_1_rodzaj_1.zip"})
                 std::ofstream(katalog_ + plik) << "stare";
             fake_->FailNextWith("serviceError", 1);
         },
         false, "Wymuszony błąd serviceError"},
    };
    const auto przed = Zlecenie();
    // Counts the log rows. Each case adds exactly one, so after the seven cases it stands at 7.
    int lp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        c.przygotuj();
        // A failure of the call does not raise an error: the result is 0 and the text is found in
        // FOstatniBlad.
        EXPECT_EQ(c.anulowanie ? dm_->AnulujDokument() : dm_->WyslijDokument(), 0);
        EXPECT_EQ(dm_->FOstatniBlad, c.bledy);
        ZipDotarl(c.anulowanie ? "2" : "1", c.anulowanie ? kSchematAnulowania : kSchematZlecenia);
        EXPECT_EQ(Pliki(), std::vector<std::string>{});
        EXPECT_EQ(Zlecenie(), przed);
        // The failure concerns the communication, so POPRAWNOSC_KOM is 'N', while POPRAWNOSC_DOK
        // stays 'T' because nothing was said about the document. The status is NULL, as the order
        // was given none.
        EXPECT_EQ(Log(++lp), (std::map<std::string, std::string>{{"OPERACJA", "putDocument"},
                                                                  {"ANULOWANIE", c.anulowanie ? "T" : "N"},
                                                                  {"POPRAWNOSC_KOM", "N"},
                                                                  {"POPRAWNOSC_DOK", "T"},
                                                                  {"BLEDY", c.bledy},
                                                                  {"STATUS", "<null>"}}));
        // The session opened by the login has to be closed on the failing path too.
        EXPECT_EQ(fake_->OpenSessions(), 0u);
    }
    // A login refused stops the send before the broker call: nothing
    // logged, the files gone as well.
    Nowy("lekarz1", "zle");
    // One more request than before is the login itself, which shows that the signed document never
    // left the program.
    const std::size_t widziane = fake_->Requests().size();
    EXPECT_EQ(Odmowa([&] { dm_->WyslijDokument(); }), "Błędny login lub hasło");
    EXPECT_EQ(fake_->Requests().size(), widziane + 1);
    EXPECT_EQ(Pliki(), std::vector<std::string>{});
    EXPECT_EQ(Logi(), lp);
    EXPECT_EQ(Zlecenie(), przed);
}

// NFZ has accepted the order, but the database refuses to store its answer. The number and
// identifier NFZ gave would then be lost, so they have to appear in the error, in the log row and
// in the program's log.
TEST_F(WysylkaWyrMed, AnAcceptedSendWhoseRowIsNotSavedKeepsWhatNfzGaveInTheLogAndTheError)
{
    // The order row refuses NFZ's identifiers, as a failing save would.
    Exec("CREATE EXCEPTION E_ZAPIS_WSTRZYMANY 'Zapis zlecenia wstrzymany'");
    // Refuses only an update that brings ID-77, so the row can be written in any other way and the
    // log row is not affected.
    Exec("CREATE TRIGGER T_ZAPIS_WSTRZYMANY FOR WYROBY_MEDYCZNE BEFORE UPDATE AS BEGIN "
         "IF (NEW.ID_DOK_NFZ = 'ID-77') THEN EXCEPTION E_ZAPIS_WSTRZYMANY; END");
    Nowy("lekarz1");
    const std::string logi = std::filesystem::path(::testing::TempDir()) / ("log_" + std::to_string(::getpid()));
    std::filesystem::remove_all(logi);
    std::filesystem::create_directories(logi);
    // Gives the test a program whose log goes to a file of its own, where the entry can be read
    // back.
    TQelProgram program("DOZODOR", "Dozodor", 17, 17);
    program.Log().SetFileName(logi + "/program.log");
    fake_->AnswerService("putDocument",
                         "<s:odp xmlns:s=\"urn:nfz:test\" id-tech-dokumentu-nfz=\"ID-77\" nr-zlecenia-nfz=\"ZL/77\"/>");
    const auto przed = Zlecenie();

    // Returns 0 although NFZ accepted the document, because the result also covers saving it.
    EXPECT_EQ(dm_->WyslijDokument(), 0);
    // The database's refusal, then what NFZ gave.
    const std::string numer = Value("SELECT RDB$EXCEPTION_NUMBER FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = "
                                    "'E_ZAPIS_WSTRZYMANY'").AsString();
    // The exception number is given by Firebird and therefore looked up. The column depends on the
    // trigger text above: the word EXCEPTION begins at character 113 of that single line, so a
    // change of its wording or spacing changes this number.
    const std::string blad = "exception " + numer + "\n-E_ZAPIS_WSTRZYMANY\n-Zapis zlecenia wstrzymany\n"
                             "-At trigger 'T_ZAPIS_WSTRZYMANY' line: 1, col: 113\n"
                             "NFZ: nr zlecenia ZL/77, identyfikator dokumentu ID-77";
    EXPECT_EQ(dm_->FOstatniBlad, blad);
    ZipDotarl("1", kSchematZlecenia);
    EXPECT_EQ(Pliki(), std::vector<std::string>{});
    // The failed save leaves nothing half done: the row still has ID-1 and its other old values.
    EXPECT_EQ(Zlecenie(), przed);
    EXPECT_EQ(Log(1), (std::map<std::string, std::string>{{"OPERACJA", "putDocument"},
                                                           {"ANULOWANIE", "N"},
                                                           {"POPRAWNOSC_KOM", "N"},
                                                           {"POPRAWNOSC_DOK", "T"},
                                                           {"BLEDY", blad},
                                                           {"STATUS", "<null>"}}));
    // Has the program write its entries to the file before it is read below.
    program.LogWrite();
    std::ifstream in(logi + "/program.log", std::ios::binary);
    const std::string wpis((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "yyyy-mm-dd HH:nn:ss:zzz", three blanks, the text.
    ASSERT_GT(wpis.size(), 26u);
    // The time takes 23 characters and the blanks 3, so the text starts at 26. The time itself is
    // left out, as it differs with each run.
    EXPECT_EQ(wpis.substr(26), "Wyroby medyczne: " + blad + "\n");
    std::filesystem::remove_all(logi);
}

// The same login failure has two outcomes. A send gives up with the fault and records nothing,
// while a status request carries on, fails at the broker and is logged.
TEST_F(WysylkaWyrMed, AnExpiredPasswordStopsTheSendWithItsFaultAndTheStatusIsRecorded)
{
    Nowy("wygasly");
    const auto przed = Zlecenie();
    EXPECT_EQ(Odmowa([&] { dm_->WyslijDokument(); }), "Hasło wygasło");
    auto seen = fake_->Requests();
    // The login is the single request: no broker call, and no request to end a session that was
    // never opened.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].element, "login");
    EXPECT_EQ(seen[0].reply, qel::test::FakeBroker::FaultReply("passExpiredError", "Hasło wygasło"));
    EXPECT_EQ(Pliki(), std::vector<std::string>{});
    EXPECT_EQ(Logi(), 0);
    EXPECT_EQ(Zlecenie(), przed);

    // A status request goes on to the broker without a session and is
    // recorded like any failed call.
    EXPECT_EQ(dm_->PobierzStatus(), 0);
    seen = fake_->Requests();
    // Four in all: the login of the send, then three more from the status request, beginning with
    // a login of its own.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].element, "login");
    EXPECT_EQ(seen[2].element, "executeService");
    // The refused login gave no session, so the call carries an empty one, and the broker answers
    // that the session is not active.
    EXPECT_EQ(seen[2].session, "");
    EXPECT_EQ(Log(1), (std::map<std::string, std::string>{{"OPERACJA", "getDocumentStat"},
                                                           {"ANULOWANIE", "N"},
                                                           {"POPRAWNOSC_KOM", "N"},
                                                           {"POPRAWNOSC_DOK", "T"},
                                                           {"BLEDY", "Sesja nieaktywna"},
                                                           {"STATUS", "<null>"}}));
    // Asking for the status without success leaves the order row as it was.
    EXPECT_EQ(Zlecenie(), przed);
}

} // namespace
