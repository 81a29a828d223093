// The entitlement and claim resources of a medical event, the send of the
// three kinds and the signature of a send, against the loopback P1 (which
// checks every resource against its profile's rules and verifies a
// Provenance's signature with xmlsec1) on a database made by the updater's
// scripts. The JSON is compared whole, key by key in wire order.
#include "support/ZasobyZdarzenTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using namespace qel::p1;
using namespace qel::test::zasoby;
using qel::test::FakeP1Edm;
using qel::test::P1PartiesDatabase;
using qel::test::TestCa;

// ------------------------------------------------------- entitlement, claim

TEST(RodzajUprawnien, TheDocumentKindsAndTheStatementCodes)
{
    // Default settings are enough here, because the function under test gets its names and codes
    // from its arguments and from u. Neither a database nor a send is involved.
    const UstawieniaZasobowFhir u;
    // The first four fields are the inputs: institution type, document type, who made the
    // statement and its basis. The last field joins five outputs with single spaces, so the
    // trailing spaces count. With no statement code the text ends in one space, as in "DE EWUŚ
    // eWUŚ ". When the name is empty as well it ends in two, as for basis 7 declared by 'P'. The
    // same basis declared by 'O' gives OMP, so basis and declarant have to be looked up together.
    struct Case {
        const char *inst, *dok, *kto, *podstawa;
        std::string wynik;   // profile class-code class-value name statement-code
    } cases[] = {
        {"N", "W", "", "", "PLEntitlementEWUS DE EWUŚ eWUŚ "},
        {"N", "O", "P", "1", "PLEntitlementOS OS Oświadczenie Oświadczenie pacjenta OUW"},
        {"N", "O", "O", "1", "PLEntitlementOS OS Oświadczenie Oświadczenie opiekuna OUP"},
        {"N", "O", "P", "2", "PLEntitlementOS OS Oświadczenie Oświadczenie pacjenta ODW"},
        {"N", "O", "O", "7", "PLEntitlementOS OS Oświadczenie Oświadczenie opiekuna OMP"},
        {"N", "O", "P", "7", "PLEntitlementOS OS Oświadczenie  "},
        {"N", "O", "O", "9", "PLEntitlementOS OS Oświadczenie Oświadczenie opiekuna OCP"},
        {"N", "O", "P", "5", "PLEntitlementOS OS Oświadczenie Oświadczenie pacjenta OZW"},
        {"N", "O", "O", "", "PLEntitlementOS OS Oświadczenie  "},
        {"I", "Z", "", "", "PLEntitlementEKUZ E Europejska Karta Ubezpieczenia Zdrowotnego Europejska Karta "
                           "Ubezpieczenia Zdrowotnego "},
        {"I", "P", "", "", "PLEntitlementEKUZ O Poświadczenie Poświadczenie "},
        {"I", "E", "", "", "PLEntitlementEKUZ F Formularz serii E Formularz serii E "},
        {"I", "C", "", "", "PLEntitlementEKUZ C Certyfikat Certyfikat "},
        {"I", "ZP", "", "", "-"},
        {"I", "W", "", "", "-"},
        {"N", "Z", "", "", "-"},
        {"", "", "", "", "-"},
    };
    // Combinations that give no kind are part of the contract. 'Z' and 'P' are documents under
    // institution 'I', 'W' and 'O' under 'N', and a mismatch such as I+W or N+Z has to give Brak
    // instead of falling back to a neighbouring kind. The Coverage test below relies on N+Z giving
    // none.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inst) + c.dok + c.kto + c.podstawa);
        const RodzajUprawnien r = UstalRodzajUprawnien(c.inst, c.dok, c.kto, c.podstawa, u);
        // Brak is folded to "-" before any other field is read, so the test makes no demand on
        // what the text fields hold when there is no kind.
        EXPECT_EQ(r.Kind == RodzajUprawnien::Brak ? std::string("-")
                                                  : r.Profil + " " + r.KodKlasy + " " + r.WartoscKlasy + " " + r.Nazwa +
                                                        " " + r.KodOswiadczenia,
                  c.wynik);
    }
}

// One event is taken through four documents in a row against the same Coverage, so the steps
// depend on one another. The server numbers resources in one sequence across the types: Patient/1,
// Encounter/2, Coverage/3, Claim/4. An extra resource sent earlier in the test would shift the ids
// written into the expected texts.
TEST_F(ZasobyZdarzen, CoverageOfEachDocumentKindAndAKindGoneDeletesItAndTheClaim)
{
    // The country name comes from this parameter section and the country code from the dictionary
    // set on z below. For the German card, DE becomes the display "Niemcy" here and the code "DEU"
    // there. The section is appended to the existing parameter text, so the settings already in it
    // stay in force.
    db.params.SetParamText(db.params.ParamText() + "[DokUbezp_Panstwa]\nDE=Niemcy\n");
    // This call comes before w and z are touched, here and in the other tests of the fixture. The
    // key given here is the one that shows up in the recorded rows, "UPR 12345 ...".
    Wysylka('G', "12345");
    z->Slowniki = "[UE_KODY]\nAT=AUT\nDE=DEU\n";
    z->WyslijPacjenta();
    const TDateTime wizyta = DT(2026, 3, 2, 9, 0);
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = wizyta;
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    // The patient took id 1, so the encounter must have id 2. This is an ASSERT because the
    // expected texts below name Encounter/2 literally, and going on with another id would only
    // produce misleading differences.
    ASSERT_EQ(w->Rpr.IdZasobu, 2);
    // The prefix stops inside an open JSON string. Whatever is appended must begin with the
    // profile name and its closing quote, as in PLEntitlementEWUS"].
    const std::string poczatek = R"({"resourceType":"Coverage","meta":{"profile":[
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/)";
    // Unlike the prefix, this fragment ends with a comma and so must be followed by another key.
    // The encounter fragment below closes the root object and therefore has to come last.
    const std::string pacjent = R"("beneficiary":{"reference":"Patient/1","type":"Patient","identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},)";
    const std::string spotkanie = R"("extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementEncounterReference","valueReference":{
        "reference":"Encounter/2","type":"Encounter"}}]})";
    // The visit is at 09:00 local winter time, one hour ahead of UTC, so the wire carries 08:00.
    // The fragment is reused for the card because the visit time stands in there as the document
    // date too.
    const std::string data = R"({"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementDocumentDate",
        "valueDateTime":"2026-03-02T08:00:00+00:00"})";
    // eWUŚ: the visit time as the document date, the NFZ branch as payer.
    z->WyslijUprawnienia("12345",
                         Uprawnienie("'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'W' AS DOK_UBEZP_TYP_DOKUM, "
                                     "'E123' AS DOK_UBEZP_NUMER, CAST(NULL AS TIMESTAMP) AS DOK_UBEZP_POCZATEK"),
                         wizyta, "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", "2");
    // The id is stored in w after the first send. The sends that follow expect Coverage/3 again,
    // so a change of document replaces the content and does not create a second Coverage.
    EXPECT_EQ(w->Id_Coverage, 3);
    // The two class extensions come in a fixed order: the document date first, then the number
    // E123. The row gives a null start and no end for the document, so there is no "period" key at
    // all between class and extension.
    JakWzor(JsonFhir::parse(fake.Resources().at("Coverage/3").json),
            poczatek + R"(PLEntitlementEWUS"],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83",
            "code":"N"}]},"status":"active","type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.93",
            "code":"EL","display":"świadczeniobiorca, którego prawo do świadczeń opieki zdrowotnej zostało potwierdzone dokumentem elektronicznym, o którym mowa w art. 50 ust. 3 ustawy"}]},)" +
                pacjent + R"("payor":[{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.3.1","value":"07"}}],
            "class":[{"type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.92","code":"DE"}]},
            "value":"EWUŚ","extension":[)" + data + R"(,{"url":
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementDocumentIdentifier","valueString":"E123"}]}],)" +
                spotkanie);
    // After the resource type come its id, a number that goes up with each send of it (1 here, 2
    // for the card, 3 for the statement), the encounter's id and a deletion mark, "-" or "U". The
    // last part is the name of the entitlement kind.
    EXPECT_EQ(Wiersze().back(), "UPR 12345 0 Coverage 3 1 2 - eWUŚ");

    // An EHIC of AOK in Germany, no payer: the patient's own identifier,
    // the period, the issuing department with the country. The same Lp.
    const TDateTime od = DT(2026, 1, 1), doKiedy = DT(2026, 12, 31);
    // The empty document number must leave out the identifier extension altogether, where eWUŚ had
    // one with E123. Start and end are given this time, so "period" appears, written as plain
    // dates without a time or an offset.
    TQelClientDataSet& ekuz = Uprawnienie(
        "'I' AS DOK_UBEZP_TYP_INSTYTUCJI, 'Z' AS DOK_UBEZP_TYP_DOKUM, '' AS DOK_UBEZP_NUMER, "
        "CAST('2026-01-01' AS TIMESTAMP) AS DOK_UBEZP_POCZATEK, CAST('2026-12-31' AS TIMESTAMP) AS DOK_UBEZP_KONIEC, "
        "'DE' AS DOK_UBEZP_PANSTWO, 'AOK' AS DOK_UBEZP_FIRMA_AKRONIM, '108310400' AS DOK_UBEZP_FIRMA_KOD");
    (void)od;
    (void)doKiedy;
    // Empty payer value and system are the case under test. The payor then carries the patient's
    // own identifier, the same system and value as in "beneficiary".
    z->WyslijUprawnienia("12345", ekuz, wizyta, "", "", "2");
    // The content has been replaced under the same id, so the text goes through BezWersji before
    // the whole comparison. The first Coverage, sent once, was compared as stored.
    JakWzor(BezWersji(JsonFhir::parse(fake.Resources().at("Coverage/3").json)),
            poczatek + R"(PLEntitlementEKUZ"],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83",
            "code":"N"}]},"status":"active","type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.93",
            "code":"UE","display":"Europejska Karta Ubezpieczenia Zdrowotnego"}]},)" +
                pacjent + R"("payor":[{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616",
            "value":"85030512346"}}],"class":[{"type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.92",
            "code":"E"}]},"value":"Europejska Karta Ubezpieczenia Zdrowotnego","extension":[)" + data + R"(,{"url":
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementDocumentIssuingDepartment","extension":[
            {"url":"name","valueString":"AOK"},{"url":"identifier","valueIdentifier":{"value":"108310400"}},
            {"url":"countryCode","valueCoding":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.95","code":"DEU",
            "display":"Niemcy"}}]}]}],"period":{"start":"2026-01-01","end":"2026-12-31"},)" + spotkanie);
    EXPECT_EQ(Wiersze().back(), "UPR 12345 0 Coverage 3 2 2 - Europejska Karta Ubezpieczenia Zdrowotnego");

    // A guardian's statement on basis 7.
    z->WyslijUprawnienia("12345",
                         Uprawnienie("'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'O' AS DOK_UBEZP_TYP_DOKUM, "
                                     "'O' AS DOK_UBEZP_OSW_TYP, '7' AS DOK_UBEZP_OSW_PDST"),
                         wizyta, "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", "2");
    const JsonFhir os = JsonFhir::parse(fake.Resources().at("Coverage/3").json);
    // Index 0 of the extensions is the document date, so the statement code is at index 1.
    // Declarant 'O' with basis '7' gives OMP and the guardian's name, as in the table of the first
    // test.
    EXPECT_EQ(os["class"][0]["extension"][1].dump(),
              R"({"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementDocumentStatementCode",)"
              R"("valueCoding":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.94","code":"OMP",)"
              R"("display":"Oświadczenie opiekuna"}})");

    // A claim sent, then a paper document of another kind: the Coverage
    // and the Claim naming it are deleted.
    db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (9, '5.30.00.0000011')");
    // The service belongs to patient 1000, stay 0, visit 5 and unit 10. These four values must
    // match the arguments used to open the services below, otherwise the claim has nothing to
    // settle and is not created.
    db.Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, PRODUKT, "
            "WYROZNIK, DATA_OD, DATA_DO, ILOSC, ILOSC_ROZL, PUNKTY) VALUES (1, 1000, 0, 5, 10, 9, 'T', 81, 1, "
            "'2026-03-02 09:00', '2026-03-02 09:20', 1, 1, 12)");
    TQelClientDataSet& uslugi = Zapytanie("SELECT 1 FROM RDB$DATABASE");
    OtworzSwiadczeniaZdarzenia(uslugi, 1000, 0, 10, 5);
    z->WyslijSwiadczenia("12345", uslugi, "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", wizyta, wizyta, "2");
    // The deletion checked further down is meaningful only if the claim really exists first, so
    // the test stops here when it does not.
    ASSERT_EQ(fake.Resources().count("Claim/4"), 1u);
    // The earlier sends may have left the flag set. Clearing it shows that a step which only
    // deletes still counts as something sent, and the flag is what decides between "sent" and "no
    // data to send" in the bulk log.
    w->ZDMWyslano = false;
    // 'Z' under institution 'N' is no kind in the table of the first test. The event therefore has
    // no entitlement any more, and the Coverage goes away together with the claim whose insurance
    // refers to it.
    z->WyslijUprawnienia("12345", Uprawnienie("'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'Z' AS DOK_UBEZP_TYP_DOKUM"), wizyta,
                         "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", "2");
    EXPECT_TRUE(w->ZDMWyslano);
    // The order is part of the check: the Coverage is deleted before the Claim.
    EXPECT_EQ(fake.Deleted(), (std::vector<std::string>{"Coverage/3", "Claim/4"}));
    const auto wiersze = Wiersze();
    // The deletion puts U on the recorded row and keeps the number of the last send, 3, and the
    // name of the last document. The claim was sent once, so its row keeps 1.
    EXPECT_EQ(wiersze[wiersze.size() - 2], "UPR 12345 0 Coverage 3 3 2 U Oświadczenie opiekuna");
    EXPECT_EQ(wiersze.back(), "NFZ 12345 0 Claim 4 1 2 U -");
}

// Five services of one visit are set up so that exactly two can be settled, and the pair between
// them covers the branches of points, price, effect and special settlement. Later steps alter the
// same rows and send again, so the state carries over from step to step.
TEST_F(ZasobyZdarzen, TheClaimItsItemsPointsPricesAndTheDeletionWhenNothingIsSettled)
{
    // Both services will list effects E1 and E2, but only E1 has a name here. The expected claim
    // shows E1 alone, and on the 5.01 service alone; the 5.30 service has none although its column
    // holds the same text.
    db.params.SetParamText(db.params.ParamText() + "[POZ_EfektyProgramu]\nE1=Efekt pierwszy\n");
    // No contract of the unit nor of the firm.
    db.Exec("UPDATE ZAKLADY SET UMOWA = '' WHERE KLUCZ = 10");
    // With both contract codes empty, businessArrangement in the claim is "Brak_danych". The
    // services themselves do name contract 7, which is used for the prices and does not fill this
    // field.
    db.Exec("UPDATE FIRMY SET KOD_SWIADCZ = ''");
    // The contract 7, annexes 0 and 1; annex 1 prices March and April.
    db.Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS) VALUES (7, 0)");
    db.Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS) VALUES (7, 1)");
    int k = 0;
    db.Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, KOD_PROD, NAZWA_PROD) VALUES (81, '02.1010.001.02', 'Porada')");
    // March is priced in both annexes, 1.0 in annex 0 and 12.34567 in annex 1. The claim must show
    // 12.3457, so the later annex wins and the price is rounded to four places. April exists only
    // in annex 1, and no other month has a price.
    for (const auto& [aneks, miesiac, cena] : {std::tuple{0, 3, 1.0}, std::tuple{1, 3, 12.34567}, std::tuple{1, 4, 20.5}})
        db.Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, CENA) VALUES "
                "(?, 7, ?, 81, 1, ?, ?)",
                {Variant(++k), Variant(aneks), Variant(miesiac), Variant(cena)});
    db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (1, '5.01.00.0000054')");
    db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (2, '5.30.00.0000011')");
    // The values are bound in the order of the question marks, where the dates come before the
    // points, although the lambda takes the dates last. Quantities are fixed for all rows: 1.5
    // performed goes out as the real quantity, and 1.33335 settled goes out as 1.3334. Key 1 alone
    // gets the life-saving flag, which becomes PLEmergencyTreatment true.
    auto swiadczenie = [&](int klucz, int sw, const char* anul, const char* blok, const char* kasa, double punkty,
                           double bazowe, const char* grupera, const char* od, const char* doKiedy) {
        db.Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, ANULOWANO, "
                "BLOKADANFZ, DOKASY, UMOWA_NFZ, PRODUKT, WYROZNIK, DATA_OD, DATA_DO, ILOSC, ILOSC_ROZL, PUNKTY, "
                "PUNKTY_BAZOWE, WERSJA_GRUPERA, POZ_EFEKTY_PROG, FL_RATUJACE_ZYCIE) VALUES (?, 1000, 0, 5, 10, ?, ?, "
                "?, ?, 7, 81, 1, ?, ?, 1.5, 1.33335, ?, ?, ?, ';E1;E2', ?)",
                {Variant(klucz), Variant(sw), Variant(std::string(anul)), Variant(std::string(blok)),
                 Variant(std::string(kasa)), Variant(std::string(od)), Variant(std::string(doKiedy)), Variant(punkty),
                 Variant(bazowe), Variant(std::string(grupera)), Variant(std::string(klucz == 1 ? "T" : "N"))});
    };
    // A grouper version is given, so the 120 points travel as "factor" and the points extension
    // holds 1. The price is that of the month of the end date: April gives 20.5, while the start
    // month, May, has no price at all.
    swiadczenie(1, 1, "N", "N", "T", 120, 0, "G1", "2021-05-04 10:20", "2021-04-05 11:00");
    // With zero points and no grouper version, the base points, 15, go into the points extension
    // and "factor" is left out. This row is first in the claim and the row with key 1 second, in
    // line with their dates.
    swiadczenie(2, 2, "N", "N", "T", 0, 15, "", "2021-03-04 10:20", "2021-03-04 10:40");
    swiadczenie(3, 2, "T", "N", "T", 5, 0, "", "2021-03-04 10:20", "2021-03-04 10:40");   // cancelled
    swiadczenie(4, 2, "N", "T", "T", 5, 0, "", "2021-03-04 10:20", "2021-03-04 10:40");   // blocked
    swiadczenie(5, 2, "N", "N", "N", 5, 0, "", "2021-03-04 10:20", "2021-03-04 10:40");   // not to the fund
    // The special settlement is tied to the patient's service with key 2, so the extension with S1
    // is expected in item 1 of the claim and is absent from item 2.
    db.Exec("INSERT INTO SPECJALNE_ROZLICZENIA (SWIADCZENIE_PACJENTA, SPECJ_ROZLICZENIE) VALUES (2, 'S1')");
    // The patient, the encounter and the entitlement go first because the claim refers to all
    // three by id. The ids are read back from w instead of being written out as numbers.
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    const std::string sp = std::to_string(w->Rpr.IdZasobu);
    z->WyslijUprawnienia("12345", Uprawnienie("'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'W' AS DOK_UBEZP_TYP_DOKUM"),
                         d.Poczatek, "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", sp);
    const std::string cov = std::to_string(w->Id_Coverage);
    // The data set is opened anew on every call, so each send below sees the UPDATEs made just
    // before it. Holding on to one opened set would go on showing the old rows.
    auto uslugi = [&]() -> TQelClientDataSet& {
        TQelClientDataSet& ds = Zapytanie("SELECT 1 FROM RDB$DATABASE");
        OtworzSwiadczeniaZdarzenia(ds, 1000, 0, 10, 5);
        return ds;
    };
    // Both dates are the visit's start. They give a billable period from 2026-03 to 2026-03, at
    // month precision, and a creation time of 08:00 UTC.
    z->WyslijSwiadczenia("12345", uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                         DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp);
    const std::string def = "https://ezdrowie.gov.pl/fhir/StructureDefinition/";
    // Builds one expected item. The optional parts carry their own commas: the effect begins with
    // one, while the factor and the special settlement end with one. An empty string thus drops
    // the part and the JSON stays valid.
    auto pozycja = [&](int nr, const std::string& symbol, const std::string& efekt, const std::string& okres,
                       const std::string& cena, const std::string& czynnik, const std::string& punkty,
                       const std::string& specjalne, bool ratowanie) {
        return R"({"sequence":)" + std::to_string(nr) + R"(,"category":{"coding":[{"code":"02.1010.001.02"}]},
            "productOrService":{"coding":[{"code":")" + symbol + R"("}])" + efekt + R"(},"modifier":[{"coding":[{
            "code":"1"}]}],"servicedPeriod":)" + okres + R"(,"quantity":{"value":1.3334},"unitPrice":{"value":)" +
               cena + "}," + czynnik + R"("encounter":[{"reference":"Encounter/)" + sp + R"(","type":"Encounter"}],
            "extension":[{"url":")" + def + R"(PLNationalHealthFundPoints","valueDecimal":)" + punkty + "}," +
               specjalne + R"({"url":")" + def + R"(PLNationalHealthFundBillingItemRealQuantity","valueDecimal":1.5},
            {"url":")" + def + R"(PLEmergencyTreatment","valueBoolean":)" + (ratowanie ? "true" : "false") + "}]}";
    };
    // The claim is the next resource created after the Coverage, hence its id plus one. The
    // serviced periods show that the time of day is dropped: 4 March 10:20 becomes local midnight,
    // 23:00 UTC of the day before, and 4 May, in summer time, becomes 22:00 UTC.
    JakWzor(JsonFhir::parse(fake.Resources().at("Claim/" + std::to_string(std::stoi(cov) + 1)).json),
            R"({"resourceType":"Claim","meta":{"profile":[")" + def + R"(PLMedicalEventNationalHealthFundClaim"],
            "security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},"status":"active",
            "type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.64","code":"1"}]},"use":"claim",
            "patient":{"reference":"Patient/1","type":"Patient","identifier":{"system":
            "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},"billablePeriod":{"start":"2026-03",
            "end":"2026-03"},"created":"2026-03-02T08:00:00+00:00","provider":{"identifier":{"system":
            "urn:oid:2.16.840.1.113883.3.4424.2.3.1","value":"000000012345"}},"priority":{"coding":[{"system":
            "urn:oid:2.16.840.1.113883.3.4424.11.1.65","code":"normalny"}]},"insurance":[{"sequence":1,"focal":true,
            "identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.3.1","value":"07"},"coverage":{"reference":
            "Coverage/)" + cov + R"(","type":"Coverage"},"businessArrangement":"Brak_danych"}],"item":[)" +
                pozycja(1, "5.30.00.0000011", "",
                        R"({"start":"2021-03-03T23:00:00+00:00","end":"2021-03-03T23:00:00+00:00"})", "12.3457", "",
                        "15", R"({"url":")" + def + R"(PLNationalHealthFundSpecialSettlement","valueCode":"S1"},)",
                        false) +
                "," +
                pozycja(2, "5.01.00.0000054",
                        R"(,"extension":[{"url":")" + def + R"(PLServiceProvidedEffect","valueCoding":{"system":
                        "urn:oid:2.16.840.1.113883.3.4424.11.1.100","code":"E1","display":"Efekt pierwszy"}}])",
                        R"({"start":"2021-05-03T22:00:00+00:00","end":"2021-04-04T22:00:00+00:00"})", "20.5",
                        R"("factor":120,)", "1", "", true) +
                "]}");
    // The claim has no description, so the row ends in a second "-" where the Coverage rows had
    // the name of the document kind.
    EXPECT_EQ(Wiersze().back(), "NFZ 12345 0 Claim " + std::to_string(std::stoi(cov) + 1) + " 1 " + sp + " - -");

    // Every service cancelled: the Claim deleted; sent again later: a new
    // Claim, never the deleted id updated.
    db.Exec("UPDATE SWIADCZENIA_PACJENTA SET ANULOWANO = 'T'");
    // Nothing remains to settle, so this call must delete the recorded claim. A claim with an
    // empty item list is not an acceptable outcome.
    z->WyslijSwiadczenia("12345", uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                         DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp);
    EXPECT_EQ(fake.Deleted(), (std::vector<std::string>{"Claim/" + std::to_string(std::stoi(cov) + 1)}));
    // Only key 2 comes back, so from here on the claim has a single item. That is why the refusal
    // below speaks of position 1.
    db.Exec("UPDATE SWIADCZENIA_PACJENTA SET ANULOWANO = 'N' WHERE KLUCZ = 2");
    z->WyslijSwiadczenia("12345", uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                         DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp);
    // POST, not PUT, shows that the recorded row marked as deleted is no longer taken as the claim
    // to update.
    EXPECT_EQ(Zadania().back(), "POST /fhir/Claim");
    // June 2021 has no price row in either annex of contract 7. The result is zero, neither an
    // error nor the price of the nearest month.
    EXPECT_EQ(CenaUmowy(*db.session, 7, 81, DT(2021, 6, 1)), 0.0);   // no price that month

    // A settled service without its code: an item cannot go without what
    // was given, so the claim is not sent; one without a product code goes
    // without its category (FHIR has no empty text).
    db.Exec("UPDATE SWIADCZENIA SET SYMBOL = NULL WHERE KLUCZ = 2");
    // The count is taken before the failing call so that the test can show the refusal comes while
    // the claim is being built, before any request leaves.
    const std::size_t przed = fake.Requests().size();
    EXPECT_EQ(Blad([&] {
                  z->WyslijSwiadczenia("12345", uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                                       DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp);
              }),
              "Brak kodu świadczenia (Symbol) w pozycji 1 rozliczenia NFZ zdarzenia medycznego");
    EXPECT_EQ(fake.Requests().size(), przed);
    db.Exec("UPDATE SWIADCZENIA SET SYMBOL = '5.30.00.0000011' WHERE KLUCZ = 2");
    db.Exec("UPDATE PRODUKTY_KONTRAKTU SET KOD_PROD = NULL WHERE KLUCZ = 81");
    // The resource is built without being sent, which is enough to look at its keys. The symbol
    // has to be restored first, as otherwise the missing code would be refused again before the
    // category is reached.
    const JsonFhir bezKategorii = z->ZasobClaim(uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                                                DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp, {});
    // Checked by the key's absence, because an empty "category" or an empty code inside it would
    // also be wrong. The next check shows that the service code is unaffected by the missing
    // product code.
    EXPECT_FALSE(bezKategorii["item"][0].contains("category"));
    EXPECT_EQ(bezKategorii["item"][0]["productOrService"].dump(), R"({"coding":[{"code":"5.30.00.0000011"}]})");
}

// --------------------------------------------------------------- the send

TEST(OknaZdarzen, TheChecksAndPeriodsOfTheThreeKinds)
{
    // All times in the table are relative to 2 March 2026. The optional third argument of godz
    // moves the day, so godz(12, 0, 3) is noon on 5 March and godz(23, 0, -1) is 23:00 on 1 March.
    const TDateTime dzien = EncodeDate(2026, 3, 2);
    auto godz = [&](int h, int n, int d = 0) { return dzien + d + EncodeTime(h, n, 0, 0); };
    // Only the end is printed with its day, because it may fall days after the start. A document
    // date of zero means that there is none and is printed as "-".
    auto tekst = [](const OknoZdarzenia& o) {
        return FormatDateTime("hh:nn", o.Poczatek) + "-" + FormatDateTime("dd hh:nn", o.Koniec) + " " +
               (o.DataDokumentu > 0 ? FormatDateTime("hh:nn", o.DataDokumentu) : std::string("-"));
    };
    // Ten minutes are added to a visit's last procedure: an end at 12:00 gives 12:10, accepted for
    // a 09:00 admission, while 12:20 gives 12:30 and is refused. In the widening case the row with
    // an empty code at 01:00 is ignored, so the period starts at 07:30 and not at 01:00, and the
    // document date stays at the admission.
    struct Case {
        const char* nazwa;
        // The call is wrapped in a function so that it runs inside the loop's try block. Evaluated
        // directly in the table, a refusal would escape while the table was still being built.
        std::function<OknoZdarzenia()> okno;
        std::string wynik;   // the period and document date, or the refusal
    } cases[] = {
        {"a visit without procedures: 15 minutes",
         [&] { return OknoWizyty(godz(9, 0), {}); }, "09:00-02 09:15 09:00"},
        {"a procedure ending 3 h 10 after admission: accepted with its 10 minutes",
         [&] { return OknoWizyty(godz(9, 0), {{"89.00", godz(9, 0), godz(12, 0)}}); }, "09:00-02 12:10 09:00"},
        {"ending 3 h 30 after admission: refused",
         [&] { return OknoWizyty(godz(9, 0), {{"89.00", godz(9, 0), godz(12, 20)}}); },
         "Data wykonania/zakończenia procedury późniejsza od końca wizyty"},
        {"a procedure earlier the same day widens the period",
         [&] { return OknoWizyty(godz(9, 0), {{"89.00", godz(7, 30), godz(7, 40)}, {"", godz(1, 0), godz(1, 0)}}); },
         "07:30-02 09:15 09:00"},
        {"a procedure the day before: refused",
         [&] { return OknoWizyty(godz(9, 0), {{"89.00", godz(23, 0, -1), godz(23, 10, -1)}}); },
         "Data wykonania procedury wcześniejsza od daty wizyty"},
        {"admission room: advice 5 minutes after registration gives 15 minutes",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(10, 5), 0, {}); }, "10:00-02 10:15 -"},
        {"admission room: no advice",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), 0, 0, {}); },
         "Brak daty odmowy/porady lub wcześniejsza od daty zgłoszenia"},
        {"admission room: a document earlier that day moves to a minute after registration",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), godz(8, 0), {}); }, "10:00-02 11:00 10:01"},
        {"admission room: a document later that day moves to 5 minutes before the advice",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), godz(18, 0), {}); }, "10:00-02 11:00 10:55"},
        {"admission room: a document of a later day",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), godz(9, 0, 1), {}); },
         "Data dokumentu uprawnień późniejsza od daty odmowy/porady"},
        {"admission room: a procedure before registration",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), 0, {{"89.00", godz(9, 50), godz(10, 10)}}); },
         "Data wykonania procedury wcześniejsza od daty zgłoszenia"},
        {"admission room: a procedure after the advice (no margin)",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), 0, {{"89.00", godz(10, 50), godz(11, 1)}}); },
         "Data zakończenia procedury późniejsza od daty odmowy/porady"},
        {"hospital: a document at 10:00 for a 14:00 admission gives 14:01",
         [&] {
             // The document is from the day of admission but four hours before it, so its time
             // moves to one minute after admission, 14:01. The discharge, three days later at
             // 12:00, is printed as "05 12:00".
             return OknoPobytuSzpitalnego(godz(14, 0), godz(12, 0, 3), true, godz(10, 0),
                                          {{"89.00", godz(15, 0), godz(15, 30)}});
         },
         "14:00-05 12:00 14:01"},
        {"hospital: a document later on the discharge day gives 5 minutes before it",
         [&] {
             // Mirror case at the other end: the document at 13:00 is later than the discharge at
             // 12:00 on the same day, so it moves back to 11:55.
             return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, godz(13, 0),
                                          {{"89.00", godz(15, 0, -3), godz(15, 30, -3)}});
         },
         "14:00-02 12:00 11:55"},
        {"hospital: a document after the discharge day",
         [&] {
             // Here the document falls on the day after the discharge. Moving the time is allowed
             // only within the day, so this is refused.
             return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, godz(9, 0, 1),
                                          {{"89.00", godz(15, 0, -3), godz(15, 30, -3)}});
         },
         "Data dokumentu uprawnień późniejsza od daty wypisu"},
        {"hospital: a procedure ending 5 minutes before discharge",
         [&] {
             // The procedure ends at 11:55 and the discharge is at 12:00. Five minutes is less
             // than the required ten, so a stay needs a margin that the admission room does not.
             return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, 0,
                                          {{"89.00", godz(11, 0), godz(11, 55)}});
         },
         "Data zakończenia procedury późniejsza od daty wypisu (minimum 10 minut przed wypisem"},
        {"hospital: a procedure before admission",
         [&] {
             return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, 0,
                                          {{"89.00", godz(13, 0, -3), godz(13, 30, -3)}});
         },
         "Data wykonania procedury wcześniejsza od daty przyjęcia"},
        {"hospital: not discharged, the window not checked",
         [&] {
             // The procedure is the same one, an hour before admission, that the previous case
             // refuses, yet it passes while the patient is still on the ward. The end stays zero,
             // and day zero of TDateTime is 30 December 1899, hence "30 00:00".
             return OknoPobytuSzpitalnego(godz(14, 0, -3), 0, false, 0, {{"89.00", godz(13, 0, -3), godz(13, 30, -3)}});
         },
         "14:00-30 00:00 -"},
        {"hospital: a stay without procedures",
         [&] { return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, 0, {{"", godz(15, 0), godz(15, 0)}}); },
         "Brak danych o procedurach"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        std::string wynik;
        // A refusal is an exception whose text is the result, so one expected column serves both
        // outcomes. The text must match in full, since these messages are what the user reads.
        try {
            wynik = tekst(c.okno());
        } catch (const std::exception& e) {
            wynik = e.what();
        }
        EXPECT_EQ(wynik, c.wynik);
    }
}

// Whole sends of one visit are repeated with small changes between them. Each step relies on what
// the step before left both in the database and on the server.
TEST_F(ZasobyZdarzen, AVisitIsSentInOrderAnUnchangedOneSignsNothingAndAFailedSigningIsMadeUpFor)
{
    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, WIZYTA, ROK, NUMER, PACJENT, PRZ_DATA, PRZ_OSOBA, "
            "CHOROBAZAS1, CHOROBAWSP2, KODSWIADCZMZ3, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_TYP_DOKUM, "
            "DOK_UBEZP_ODDZIAL_NFZ) VALUES (1, 0, 10, 5, 2026, 1, 1000, '2026-03-02 09:00', 100, 'J11', 'I10', '1', "
            "'N', 'W', '07')");
    // The procedure ends at 09:20, and the ten minutes added to it put the end of the encounter at
    // 09:30 local time, 08:30 UTC in the check below.
    Procedura(1, "89.00", DT(2026, 3, 2, 9, 5), DT(2026, 3, 2, 9, 20), 100, 100);
    db.Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, WIZYTA) "
            "VALUES (1, 1, 1000, '2026-03-02 09:02', 'TYT', '{\"tyton\":\"1\"}', 0, 10, 5)");
    db.Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, KOD_PROD, NAZWA_PROD) VALUES (81, '02.1010.001.02', 'Porada')");
    db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (2, '5.30.00.0000011')");
    db.Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, PRODUKT, "
            "WYROZNIK, DATA_OD, DATA_DO, ILOSC, ILOSC_ROZL, PUNKTY) VALUES (1, 1000, 0, 5, 10, 2, 'T', 81, 1, "
            "'2026-03-02 09:00', '2026-03-02 09:20', 1, 1, 12)");
    // The clock is handed to the sender as a function returning this fixed time, so the result
    // does not depend on when the test runs.
    const TDateTime teraz = DT(2026, 3, 2, 12, 0);
    // A fresh Wysylka and a new sender are made for every run, so what counts as unchanged can
    // come only from what earlier runs recorded, not from objects left in memory. The result lists
    // the requests that change data: GETs and paths outside /fhir/, such as fetching the token,
    // are left out.
    auto wyslij = [&] {
        Wysylka('G', "1");
        TobjWysylkiZdarzen s(*w, db.Context());
        s.UstawStatus = [this](const std::string& t) { statusy.push_back(t); };
        statusy.clear();
        const std::size_t przed = fake.Requests().size();
        s.WyslijWizyte(Rozpoznania(), Procedury(), 1000, [&] { return teraz; });
        std::vector<std::string> zmiany;
        const auto r = fake.Requests();
        for (std::size_t i = przed; i < r.size(); ++i)
            if (r[i].method != "GET" && r[i].path.rfind("/fhir/", 0) == 0)
                zmiany.push_back(r[i].method + " " + r[i].path);
        return zmiany;
    };
    // The order follows the references: the patient before the encounter, the conditions and
    // procedure before the claim that names them, and the signature last, because it covers what
    // was just sent.
    EXPECT_EQ(wyslij(), (std::vector<std::string>{"POST /fhir/Patient", "POST /fhir/Encounter", "POST /fhir/Procedure",
                                                  "POST /fhir/Condition", "POST /fhir/Condition",
                                                  "POST /fhir/Observation", "POST /fhir/Coverage", "POST /fhir/Claim",
                                                  "POST /fhir/Provenance"}));
    // The two steps about removed procedures and diagnoses are announced even when there is
    // nothing to remove, as in this first send. Both come before the diagnoses are sent.
    EXPECT_EQ(statusy, (std::vector<std::string>{
                           "Pobieranie tokenu autoryzacyjnego ...", "Pobranie/zapis danych pacjenta ...",
                           "Zapis podstawowych danych wizyty ...", "Zapis procedury 89.00 ...",
                           "Wysyłanie informacji o usuniętych procedurach ...",
                           "Wysyłanie informacji o usuniętych rozpoznaniach ...", "Zapis rozpoznania J11 ...",
                           "Zapis rozpoznania I10 ...", "Zapis danych pomiarowych ...", "Zapis uprawnień ...",
                           "Zapis świadczeń NFZ ...", "Podpisywanie wysłanych danych ..."}));
    EXPECT_TRUE(fake.ProvenanceProblems().empty());
    // The encounter's period: admission to the procedure's end + 10 minutes.
    const JsonFhir spotkanie = Wyslany("POST", "/fhir/Encounter");
    EXPECT_EQ(spotkanie["period"].dump(),
              R"({"start":"2026-03-02T08:00:00+00:00","end":"2026-03-02T08:30:00+00:00"})");
    // The claim names the event's resources.
    const JsonFhir claim = Wyslany("POST", "/fhir/Claim");
    // Two diagnoses come from the main disease J11 and the concurrent I10. Counting in the order
    // of the POSTs gives the patient 1, the encounter 2, the procedure 3, the conditions 4 and 5,
    // the observation 6 and the Coverage 7, which is where the ids below come from.
    EXPECT_EQ(claim["diagnosis"].size(), 2u);
    EXPECT_EQ(claim["procedure"][0]["procedureReference"]["reference"], "Procedure/3");
    EXPECT_EQ(claim["insurance"][0]["coverage"]["reference"], "Coverage/7");

    // Unchanged: nothing sent, nothing signed.
    EXPECT_EQ(wyslij(), std::vector<std::string>{});
    EXPECT_FALSE(w->ZDMWyslano);
    // The last status is the claim step, so the signing step was not even started. With ZDMWyslano
    // false there is nothing new to put under a signature.
    EXPECT_EQ(statusy.back(), "Zapis świadczeń NFZ ...");

    // A concurrent disease removed, the new signature refused: the deletion
    // stays; the next unchanged send signs.
    db.Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAWSP2 = NULL");
    // The prepared failure applies to a POST. Removing a diagnosis creates no resource, so the
    // deletion gets through and the first POST of the run is the signature.
    fake.NextFhirAnswer(500, "text/plain", "awaria", "POST");
    EXPECT_NE(Blad([&] { wyslij(); }), "(no error)");
    EXPECT_EQ(fake.Resources().count("Provenance/10"), 0u);
    // Nothing has changed since the failed run, and yet a Provenance goes out. That a signature is
    // still owed must therefore be remembered between runs; relying on ZDMWyslano alone would
    // leave the deletion unsigned for good.
    EXPECT_EQ(wyslij(), (std::vector<std::string>{"POST /fhir/Provenance"}));
    EXPECT_EQ(statusy.back(), "Podpisywanie wysłanych danych ...");
    EXPECT_TRUE(fake.ProvenanceProblems().empty());
    // Once the overdue signature has succeeded the debt is cleared, and a further unchanged send
    // is silent again.
    EXPECT_EQ(wyslij(), std::vector<std::string>{});

    // A visit failing a check is refused before anything goes out.
    db.Exec("UPDATE RUCHPRZYCHODNI SET KODSWIADCZMZ3 = NULL");
    // Taken once for both refusals below. The final comparison shows that neither made any
    // request, not even for a token.
    const std::size_t przed = fake.Requests().size();
    Wysylka('G', "1");
    TobjWysylkiZdarzen s(*w, db.Context());
    EXPECT_EQ(Blad([&] { s.WyslijWizyte(Rozpoznania(), Procedury(), 1000, [&] { return teraz; }); }),
              "Brak kodu świadczenia MZ");
    // The service code is put back in the same statement that clears the main disease. Otherwise
    // the first check would fail again and hide the second.
    db.Exec("UPDATE RUCHPRZYCHODNI SET KODSWIADCZMZ3 = '1', CHOROBAZAS1 = NULL");
    EXPECT_EQ(Blad([&] { s.WyslijWizyte(Rozpoznania(), Procedury(), 1000, [&] { return teraz; }); }),
              "Brak choroby zasadniczej");
    EXPECT_EQ(fake.Requests().size(), przed);
}

TEST_F(ZasobyZdarzen, AnAdmissionRoomStayAndAHospitalStaySignedOnlyOnceDischarged)
{
    const TDateTime teraz = DT(2026, 3, 4, 12, 0);
    // Takes the number of requests made so far and returns the changing ones made since, so that
    // several sends in this test can be looked at separately.
    auto zmiany = [&](std::size_t przed) {
        std::vector<std::string> out;
        const auto r = fake.Requests();
        for (std::size_t i = przed; i < r.size(); ++i)
            if (r[i].method != "GET" && r[i].path.rfind("/fhir/", 0) == 0)
                out.push_back(r[i].method + " " + r[i].path);
        return out;
    };
    // The admission room: advice 5 minutes after registration, a statement
    // document dated before registration that day.
    TQelClientDataSet& izba = Uprawnienie(
        "77 AS KLUCZ, 10 AS ZAKLAD, CAST('2026-03-02 10:00' AS TIMESTAMP) AS ZGL_DATA, "
        "CAST('2026-03-02 10:05' AS TIMESTAMP) AS ODM_DATA, 100 AS ZGL_OSOBA, 'J11' AS CHOROBAZAS1, "
        "'Grypa' AS OPISCHZAS1, 'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'W' AS DOK_UBEZP_TYP_DOKUM, "
        "'07' AS DOK_UBEZP_ODDZIAL_NFZ, CAST('2026-03-02 08:00' AS TIMESTAMP) AS DOK_UBEZP_DATA_WYST");
    // The kind letter differs by source of the event: 'I' for the admission room here, 'O' for the
    // hospital stay below, 'G' for a visit.
    Wysylka('I', "77");
    TobjWysylkiZdarzen s(*w, db.Context());
    s.UstawStatus = [this](const std::string& t) { statusy.push_back(t); };
    std::size_t przed = fake.Requests().size();
    s.WyslijIzbePrzyjec(izba, Procedury(), 1000, [&] { return teraz; });
    // No procedure has been recorded yet, so there is no Procedure among the requests. An
    // admission room event may go without one, unlike a hospital stay. The rows hold no services
    // either, hence no Claim.
    EXPECT_EQ(zmiany(przed), (std::vector<std::string>{"POST /fhir/Patient", "POST /fhir/Encounter",
                                                       "POST /fhir/Condition", "POST /fhir/Coverage",
                                                       "POST /fhir/Provenance"}));
    EXPECT_EQ(statusy[2], "Zapis podstawowych danych pobytu ...");
    // Registration at 10:00 and advice at 10:05 would make five minutes, so the end is moved to
    // 10:15, which is 09:15 UTC.
    EXPECT_EQ(Wyslany("POST", "/fhir/Encounter")["period"].dump(),
              R"({"start":"2026-03-02T09:00:00+00:00","end":"2026-03-02T09:15:00+00:00"})");
    // The document is dated 08:00, two hours before registration, so it goes out as 10:01 local
    // time, one minute after registration. It is the whole-send counterpart of the case in the
    // table of periods.
    EXPECT_EQ(Wyslany("POST", "/fhir/Coverage")["class"][0]["extension"][0]["valueDateTime"],
              "2026-03-02T09:01:00+00:00");
    // A person key of 0 stands for no doctor. The other fields needed by the checks are filled, so
    // the missing doctor is what causes the refusal.
    TQelClientDataSet& bezLekarza = Uprawnienie(
        "78 AS KLUCZ, CAST('2026-03-02 10:00' AS TIMESTAMP) AS ZGL_DATA, CAST('2026-03-02 10:05' AS TIMESTAMP) AS "
        "ODM_DATA, 0 AS ZGL_OSOBA, 'J11' AS CHOROBAZAS1");
    przed = fake.Requests().size();
    EXPECT_EQ(Blad([&] { s.WyslijIzbePrzyjec(bezLekarza, Procedury(), 1000, [&] { return teraz; }); }),
              "Brak lekarza przyjmującego");
    EXPECT_EQ(fake.Requests().size(), przed);

    // A hospital stay still on the ward: sent, not signed; discharged: signed.
    Procedura(1, "89.00", DT(2026, 3, 1, 10, 0), DT(2026, 3, 1, 10, 30), 100, 100);
    db.Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, PRZ_DATA) VALUES (31, 1, 10, "
            "'2026-03-01 09:00')");
    // The discharge is pasted into the SQL as it stands, so the caller passes either NULL or a
    // literal with its own quotes. State "W" goes with no discharge date and "Z" with a date.
    auto ruch = [&](const char* stan, const char* wypis) -> TQelClientDataSet& {
        return Uprawnienie(std::string("31 AS POBYT, CAST('2026-03-01 09:00' AS TIMESTAMP) AS PRZ_DATA, ") +
                           "CAST(" + wypis + " AS TIMESTAMP) AS WYP_DATA, '" + stan + "' AS STAN, '1' AS WYP_TRYB");
    };
    TQelClientDataSet& oddzial = Uprawnienie(
        "31 AS POBYT, 1 AS WIZYTA, 10 AS ZAKLAD, '3' AS KODSWIADCZMZ3, 'J11' AS CHOROBAZAS1, 'Grypa' AS OPISCHZAS1, "
        "100 AS LEKARZ, CAST('2026-03-01 09:00' AS TIMESTAMP) AS PRZ_DATA, "
        "CAST('2026-03-03 10:00' AS TIMESTAMP) AS WYP_DATA");
    TQelClientDataSet& pobyt = Uprawnienie("31 AS KLUCZ, '1' AS ZGL_TRYB, 'N' AS DOK_UBEZP_TYP_INSTYTUCJI, "
                                           "'W' AS DOK_UBEZP_TYP_DOKUM, '07' AS DOK_UBEZP_ODDZIAL_NFZ");
    Wysylka('O', "31");
    TobjWysylkiZdarzen h(*w, db.Context());
    przed = fake.Requests().size();
    // There is no POST of the patient, because the admission room send above already created that
    // resource and the data are the same. The missing Provenance is the point of this step: the
    // ward's row does hold a discharge date, but the stay itself is still in state "W".
    h.WyslijPobytSzpitalny(ruch("W", "NULL"), oddzial, pobyt, Procedury(), 1000, [&] { return teraz; });
    EXPECT_EQ(zmiany(przed), (std::vector<std::string>{"POST /fhir/Encounter", "POST /fhir/Procedure",
                                                       "POST /fhir/Condition", "POST /fhir/Coverage"}));
    // A new Wysylka calls for a new sender, because the sender is built on *w. The earlier senders
    // are not used after this.
    Wysylka('O', "31");
    TobjWysylkiZdarzen h2(*w, db.Context());
    przed = fake.Requests().size();
    h2.WyslijPobytSzpitalny(ruch("Z", "'2026-03-03 10:00'"), oddzial, pobyt, Procedury(), 1000,
                            [&] { return teraz; });
    const auto potem = zmiany(przed);
    // An ASSERT, because calling back() on an empty list is undefined behaviour. Only the last
    // request is fixed: whatever the discharge changes in the other resources, the signature has
    // to come after it.
    ASSERT_FALSE(potem.empty());
    EXPECT_EQ(potem.back(), "POST /fhir/Provenance");
    EXPECT_TRUE(fake.ProvenanceProblems().empty());
    // Without any procedure record: refused before anything goes out.
    db.Exec("DELETE FROM HISTORIA");
    przed = fake.Requests().size();
    // The stay was sent successfully a moment ago, so the refusal comes from the emptied procedure
    // history and not from the other data. A record that existed at an earlier send does not help.
    EXPECT_EQ(Blad([&] {
                  h2.WyslijPobytSzpitalny(ruch("Z", "'2026-03-03 10:00'"), oddzial, pobyt, Procedury(), 1000,
                                          [&] { return teraz; });
              }),
              "Brak danych o procedurach");
    EXPECT_EQ(fake.Requests().size(), przed);
}

// The rows are produced by a query without tables of patients, and the callback stands for the
// send of one row. That leaves just the loop under test: its log, its handling of errors and its
// stop.
TEST_F(ZasobyZdarzen, ABulkRunLogsEachRowGoesOnAfterAFailureAndStopsAfterTheRowOfTheStop)
{
    Wysylka('G', "1");
    TobjWysylkiZdarzen s(*w, db.Context());
    std::string sql;
    // Ten rows are more than the run will reach, so going past the stop in row 3 would show up as
    // further lines in the log. The ORDER BY added below fixes the order that the callback's
    // numbers rely on.
    for (int i = 1; i <= 10; ++i)
        sql += std::string(i > 1 ? " UNION ALL " : "") + "SELECT " + std::to_string(i) +
               " AS NR, CAST('Pacjent " + std::to_string(i) + "' AS VARCHAR(40)) AS NAZWIMIE FROM RDB$DATABASE";
    TQelClientDataSet& lista = Zapytanie(sql + " ORDER BY 1");
    std::vector<std::string> log;
    // The flag says whether the text continues the last line. The patient's name is written first
    // and the result is added after the send, so a line can be left half finished if the run
    // breaks off in between.
    auto dopisz = [&](const std::string& t, bool doOstatniej) {
        if (doOstatniej && !log.empty())
            log.back() += t;
        else
            log.push_back(t);
    };
    w->Przerwanie = true;   // left from an earlier run: cleared at the start
    // Three outcomes are provoked by row number. Row 1 throws, and its message becomes the result.
    // Row 2 sends nothing, so ZDMWyslano is false. Row 3 asks for the stop but is still finished
    // and logged as sent; rows 4 to 10 are not started.
    s.WyslijZbiorczo(lista, "Dane do ZDM z dnia 02-03-2026", kZdmWizytaWyslana, [&] {
        const int nr = lista.FieldByName("NR").AsInteger();
        w->ZDMWyslano = nr != 2;
        if (nr == 1)
            throw Error("Brak choroby zasadniczej");
        if (nr == 3)
            w->Przerwanie = true;   // "Przerwij" pressed during the third row
    }, dopisz);
    EXPECT_EQ(log, (std::vector<std::string>{"Dane do ZDM z dnia 02-03-2026", "",
                                             "Pacjent 1 -> Brak choroby zasadniczej",
                                             "Pacjent 2 -> Brak danych do wysłania (nie uległy zmianie od ostatniej "
                                             "wysyłki)",
                                             "Pacjent 3 -> Informację o wizycie w gabinecie wysłano"}));
    // A lost connection ends the run.
    log.clear();
    // This error is passed on to the caller, unlike the ordinary one in row 1 above, since without
    // a connection the other rows could not be read either. The name had been written before the
    // send, so the log ends at "Pacjent 1 -> " with no result.
    EXPECT_THROW(s.WyslijZbiorczo(lista, "Dane do ZDM z dnia 02-03-2026", kZdmWizytaWyslana,
                                  [&] { throw ConnectionLostError("Utracono połączenie z bazą danych", -902, {}); }, dopisz),
                 ConnectionLostError);
    EXPECT_EQ(log, (std::vector<std::string>{"Dane do ZDM z dnia 02-03-2026", "", "Pacjent 1 -> "}));
}

// ---------------------------------------------------------------- signature

TEST_F(ZasobyZdarzen, TheSignedDocumentItsIdsTheTargetsAndTheProvenance)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    const std::string sp = std::to_string(w->Rpr.IdZasobu);
    // A copy, because DokumentPodpisu rewrites the list in w, putting the element's id in front of
    // each entry. The original entries are needed for the expectations and for the real signing
    // further down.
    const auto referencje = w->ReferencjePodpisu;
    const std::string dokument = z->DokumentPodpisu("Dokument_12345");
    // An entry is an address and Base64 content joined by "@". The split is at the first "@", so
    // an address containing that sign would be cut short.
    auto czesc = [&](std::size_t i) {
        const std::string& e = referencje[i];
        return std::pair{e.substr(0, e.find('@')), e.substr(e.find('@') + 1)};
    };
    EXPECT_EQ(dokument, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dokument Id=\"Dokument_12345\">"
                        "<element Id=\"Dokument_12345_ref_1\" URI=\"" + czesc(0).first + "\"><dane>" +
                            czesc(0).second + "</dane></element><element Id=\"Dokument_12345_ref_2\" URI=\"" +
                            czesc(1).first + "\"><dane>" + czesc(1).second + "</dane></element></dokument>");
    // The id and a "|" are now in front of each entry, which ties the entry to its element in the
    // document. Ids are numbered from 1 while the list is indexed from 0.
    EXPECT_EQ(w->ReferencjePodpisu, (std::vector<std::string>{"Dokument_12345_ref_1|" + referencje[0],
                                                               "Dokument_12345_ref_2|" + referencje[1]}));
    // An attribute value with markup is escaped.
    w->ReferencjePodpisu = {"https://p1/fhir/X/1/_history/1?a=1&b=\"2\"@QUJD"};
    // Both the document id and the address are escaped, and the id also where it is repeated in
    // the element's id. The content goes in unchanged, as Base64 has no characters that need
    // escaping.
    EXPECT_EQ(z->DokumentPodpisu("D<1>"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dokument Id=\"D&lt;1&gt;\">"
                                          "<element Id=\"D&lt;1&gt;_ref_1\" URI=\"https://p1/fhir/X/1/_history/1?a=1&amp;"
                                          "b=&quot;2&quot;\"><dane>QUJD</dane></element></dokument>");

    // Puts back the plain entries. They were replaced by the escaping example, and entries already
    // carrying an id must not go through the building of the document a second time.
    w->ReferencjePodpisu = referencje;
    const TDateTime kiedy = DT(2026, 3, 2, 9, 30);
    z->PodpiszWyslaneDane("Dokument_12345", kiedy, "12345", sp);
    EXPECT_TRUE(fake.ProvenanceProblems().empty()) << fake.ProvenanceProblems().front();
    const JsonFhir p = Wyslany("POST", "/fhir/Provenance");
    const std::string podpisany = DecodeBase64(p["signature"][0]["data"].get<std::string>());
    // The signature data is taken out for the whole comparison and emptied in a copy. It is
    // checked separately through its decoded text. The original p is left untouched.
    JsonFhir bez = p;
    bez["signature"][0]["data"] = "";
    // The targets are the two resources sent in this test, in the order of sending. "recorded" and
    // "when" both hold the signing time, 09:30 local, so 08:30 UTC.
    JakWzor(bez, R"({"resourceType":"Provenance","meta":{"profile":[
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEventProvenance"],"security":[{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},"target":[{"reference":"Patient/1","type":"Patient"},
        {"reference":"Encounter/)" + sp + R"(","type":"Encounter"}],"recorded":"2026-03-02T08:30:00+00:00",
        "agent":[{"who":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.1","value":"000000012345"}}}],
        "signature":[{"type":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.86","code":"1.2.840.10065.1.12.1.14"}],
        "when":"2026-03-02T08:30:00+00:00","who":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.1",
        "value":"000000012345"}},"targetFormat":"application/fhir+json","sigFormat":"application/signature+xml",
        "data":""}]})");
    // The signed text is the document with the signature, and it verifies.
    const std::size_t tresc = dokument.find("<element");
    // The text from the first element up to the closing tag must appear unchanged in the signed
    // document. The XML declaration, the root's opening tag and its closing tag are left out,
    // since signing may write them differently or put the signature before the closing tag.
    EXPECT_NE(podpisany.find(dokument.substr(tresc, dokument.size() - tresc - std::string("</dokument>").size())),
              std::string::npos);
    // Each element must have its own Reference in the signature. An element without one would be
    // inside the signed document and yet not covered by the signature.
    EXPECT_NE(podpisany.find("Reference URI=\"#Dokument_12345_ref_1\""), std::string::npos);
    EXPECT_NE(podpisany.find("Reference URI=\"#Dokument_12345_ref_2\""), std::string::npos);
    EXPECT_EQ(Wiersze().back(), "PDP 12345 0 Provenance " + std::to_string(w->Id_Provenance) + " 1 " + sp + " - -");
    // A second signature of the event replaces the recorded Provenance.
    z->WyslijPodpis("12345", podpisany, kiedy, sp);
    EXPECT_EQ(Zadania().back(), "PUT /fhir/Provenance/" + std::to_string(w->Id_Provenance));
    // A changed signed text is refused by P1 with the reason.
    std::string zmieniony = podpisany;
    // The searched text is 13 characters long, so the replacement begins at the first character of
    // the element's address and overwrites five characters. The XML stays well formed, so what
    // fails is the signature and not the parsing.
    zmieniony.replace(zmieniony.find("_ref_1\" URI=\"") + 13, 5, "xxxxx");
    // Only the beginning of the message is compared: rfind with position 0 gives 0 when the text
    // starts with it. What follows is the reason from the verification and is not fixed here.
    EXPECT_EQ(Blad([&] { z->WyslijPodpis("12345", zmieniony, kiedy, sp); }).rfind(
                  "Provenance: podpis nie jest poprawny", 0),
              0u);
    // For kind "RPR" the signature time is one minute before the given time, 09:29 for 09:30. For
    // "RSP" it is the time as given.
    EXPECT_EQ(CzasPodpisu("RPR", kiedy), DT(2026, 3, 2, 9, 29));
    EXPECT_EQ(CzasPodpisu("RSP", kiedy), kiedy);
}

// A wrong setting is used to break a resource, because the resources built from the default
// settings keep the rules. The second half covers how such settings are read from the program
// variables.
TEST_F(ZasobyZdarzen, AResourceBreakingItsProfileIsRefusedWithTheRule)
{
    UstawieniaZasobowFhir u;
    // Both identifiers of the diagnosis are replaced, but the refusal expected below names the
    // category, the one set from OidKategoriiRozpoznania.
    u.OidIcd10 = "1.2.3";
    u.OidKategoriiRozpoznania = "1.2.4";
    Wysylka('G', "12345", u);
    z->WyslijPacjenta();
    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, ROK, NUMER, PACJENT, CHOROBAZAS1) "
            "VALUES (1, 0, 10, 2026, 1, 1000, 'J11')");
    // The message names the profile, the path inside the resource and the required value, so the
    // user learns which setting to correct. The encounter "55" was never sent, and it is not what
    // the refusal is about.
    EXPECT_EQ(Blad([&] { z->WyslijRozpoznania("12345", Rozpoznania(), true, 100, DT(2026, 3, 2), "55"); }),
              "PLMedicalEventDiagnosis: /category/0/coding/0/system musi być "
              "urn:oid:2.16.840.1.113883.3.4424.11.1.78");
    // The single row is the patient's. A refused resource leaves no record, so a later send does
    // not take the diagnosis for one that has already gone out.
    EXPECT_EQ(Wiersze().size(), 1u);
    // The settings of the program variables, each with its published default.
    TQelParamList zmienne;
    // One variable has a value and the other only a space. The space counts as not set, so the
    // patient's profile stays at the default PLPatient instead of becoming blank.
    zmienne.SetParamText("[P1]\nFhirOidIcd10=2.16.840.1.113883.6.3.1\nFhirProfilPacjenta= \n");
    const UstawieniaZasobowFhir z2 = UstawieniaZasobowFhirZ(zmienne);
    EXPECT_EQ(z2.OidIcd10, "2.16.840.1.113883.6.3.1");
    EXPECT_EQ(z2.ProfilPacjenta, "PLPatient");
    // Neither of the last two settings is mentioned in the text above, so they show that an absent
    // variable leaves the default in place, just as a blank one does.
    EXPECT_EQ(z2.KodTypuPodpisu, "1.2.840.10065.1.12.1.14");
    EXPECT_EQ(z2.OidPesel, "2.16.840.1.113883.3.4424.1.1.616");
}
