// The patient, encounter, procedure, diagnosis and measurement resources of
// a medical event against the loopback P1 (which checks every resource
// against its profile's rules, searches patients, keeps versions and
// deletions) on a database made by the updater's scripts. The JSON is
// compared whole, key by key in wire order.
#include "support/ZasobyZdarzenTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using namespace qel::p1;
using namespace qel::test::zasoby;
using qel::test::FakeP1Edm;
using qel::test::P1PartiesDatabase;
using qel::test::TestCa;

// ------------------------------------------------------------------ patient

TEST_F(ZasobyZdarzen, PatientWithAndWithoutAFlatPhonesAndTheInsuringPersonsContact)
{
    // Patient 1001 is there to be the insuring person of patient 1000, whose resource is the one
    // under test.
    db.Pacjent({{"NAZWISKO", Variant("Nowak")}, {"IMIE", Variant("Piotr")}, {"PESEL", Variant("60010112345")},
                {"PLEC", Variant("M")}, {"MSZLOKAL", Variant("")}},
               1001);
    // The SMSY flag decides how a number is shown. This one has 'N' and gives a single "phone"
    // entry in the contact; the patient's own number below has 'T' and gives both a "phone" and an
    // "sms" entry with the same value.
    db.Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY) VALUES "
            "(1, '601202303', 1001, 'C', 'N', 'T')");
    db.Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY) VALUES "
            "(2, '500100200', 1000, 'C', 'T', 'T')");
    db.Exec("UPDATE PACJENCI SET ADRMAIL = 'anna.nowak@example.pl', UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = 1001 "
            "WHERE KLUCZ = 1000");
    // The phones and the e-mail are in the database for both cases, yet the first expects no
    // telecom. ZasobPatient takes contacts from the two contact fields of z, and the first case
    // leaves them unset.
    struct Case {
        const char* nazwa;
        const char* lokal;
        bool kontakty;
        std::string wzor;
    } cases[] = {
        {"flat 4, no contacts", "4", false, R"({"resourceType":"Patient","meta":{"profile":[
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLPatient"],"security":[{
            "system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},
            "identifier":[{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}],
            "name":[{"family":"Nowak","given":["Anna"]}],"gender":"female","birthDate":"1985-03-05",
            "address":[{"line":["ul. Polna 12/4"],"city":"Warszawa","postalCode":"02-001","country":"PL"}]})"},
        {"no flat, phones, e-mail and the insuring person's phone", "", true,
         R"({"resourceType":"Patient","meta":{"profile":[
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLPatient"],"security":[{
            "system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},
            "identifier":[{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}],
            "name":[{"family":"Nowak","given":["Anna"]}],
            "telecom":[{"system":"phone","value":"500100200"},{"system":"sms","value":"500100200"},
                       {"system":"email","value":"anna.nowak@example.pl"}],
            "gender":"female","birthDate":"1985-03-05",
            "address":[{"line":["ul. Polna 12"],"city":"Warszawa","postalCode":"02-001","country":"PL"}],
            "contact":[{"telecom":[{"system":"phone","value":"601202303"}]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // The flat is joined to the house number with a slash, "ul. Polna 12/4"; an empty flat
        // must leave no slash behind, "ul. Polna 12". The row is changed before Wysylka sets up
        // the send, so the resource is built from this case's address.
        db.Exec("UPDATE PACJENCI SET MSZLOKAL = ? WHERE KLUCZ = 1000", {Variant(std::string(c.lokal))});
        Wysylka('G', "12345");
        // The contacts are read apart from the send and handed to z before the resource is built.
        // The insuring person is looked up from the opened patient's row, so PacjenciOtworz has to
        // come before both calls.
        if (c.kontakty) {
            TdmPacjenci pacjenci(*system);
            pacjenci.SynchronizacjaTelefonow = true;
            pacjenci.PacjenciOtworz(1000);
            z->Kontakt = KontaktPacjenta(pacjenci);
            z->KontaktUbezpieczajacy = KontaktUbezpieczajacego(*system, {}, pacjenci.Pacjenci);
        }
        JakWzor(z->ZasobPatient(), c.wzor);
    }
    // Insured on one's own, or through a person with no phone nor e-mail: no
    // contact.
    db.Exec("DELETE FROM TELEFONY WHERE DOTYCZY = 1001");
    TdmPacjenci pacjenci(*system);
    pacjenci.PacjenciOtworz(1000);
    // The insuring person is still named in the patient's row, but with no phone and no e-mail
    // left the result is an empty optional, not a contact with an empty list.
    EXPECT_FALSE(KontaktUbezpieczajacego(*system, {}, pacjenci.Pacjenci).has_value());
    // The phone is put back first, so the missing contact below can come from the changed
    // UBEZPIECZENIE alone and not from a person who has no number.
    db.Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY) VALUES "
            "(3, '601202303', 1001, 'C', 'N', 'T')");
    db.Exec("UPDATE PACJENCI SET UBEZPIECZENIE = 'W' WHERE KLUCZ = 1000");
    // A new data module is opened after the update, so the check does not read the row loaded
    // while UBEZPIECZENIE was still 'B'.
    TdmPacjenci wlasne(*system);
    wlasne.PacjenciOtworz(1000);
    EXPECT_FALSE(KontaktUbezpieczajacego(*system, {}, wlasne.Pacjenci).has_value());
}

TEST_F(ZasobyZdarzen, APatientNotKnownIsSearchedCreatedAndReadThenReadOnlyAndUnchanged)
{
    // The first send of a patient P1 does not hold: a search that finds nobody, a create, then a
    // read of what was created. The read supplies the version and the answer that are recorded and
    // later signed.
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    // Searched by the national number and the names, 404, created, read.
    EXPECT_EQ(Zadania(), (std::vector<std::string>{
                             "GET /fhir/Patient?plpatient=urn%3Aoid%3A2.16.840.1.113883.3.4424.1.1.616%7C85030512346&"
                             "plfamily=Nowak&plgiven=Anna",
                             "POST /fhir/Patient", "GET /fhir/Patient/1"}));
    EXPECT_TRUE(w->ZDMWyslano);
    EXPECT_EQ(w->Pac.IdZasobu, 1);
    EXPECT_EQ(w->Pac.Wersja, 1);
    // Read a row as the source kind and key, a number, then the resource's type, id and version,
    // and the encounter's id, which is 0 for a patient because the patient does not hang on an
    // encounter.
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -"}));
    Transaction t(db.db->Db(), {TransactionMode::ReadOnly});
    // WYSLANO has to hold the JSON exactly as it was posted, since the next send compares a
    // freshly built resource with it to decide on a resend.
    EXPECT_EQ(QueryValue(t, "SELECT WYSLANO FROM ZDARZENIA_MEDYCZNE").AsString(),
              Wyslany("POST", "/fhir/Patient").dump());
    const std::string dane = QueryValue(t, "SELECT DANE FROM ZDARZENIA_MEDYCZNE").AsString();
    t.Commit();
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Patient;1;1"}));
    // A signature entry is the address of one version, an "@", and the recorded answer from DANE.
    // The target list runs beside it as type;id;version.
    EXPECT_EQ(w->ReferencjePodpisu, (std::vector<std::string>{fake.Host() + "/fhir/Patient/1/_history/1@" + dane}));

    // The next send reads the recorded patient: unchanged, no row, not sent.
    Wysylka('G', "12345");
    // The id is known before WyslijPacjenta is called, so it comes from the recorded row and not
    // from a new search.
    EXPECT_EQ(w->Pac.IdZasobu, 1);
    z->WyslijPacjenta();
    EXPECT_EQ(Zadania().back(), "GET /fhir/Patient/1");
    // Three requests from the first send and one read now make four: no search and no create.
    EXPECT_EQ(Zadania().size(), 4u);
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_EQ(Wiersze().size(), 1u);
    // The recorded row is left as it was.
    Transaction t2(db.db->Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t2, "SELECT WYSLANO FROM ZDARZENIA_MEDYCZNE").AsString(),
              Wyslany("POST", "/fhir/Patient").dump());
    t2.Commit();
    // An unchanged patient is still listed for the signature, because the signature covers the
    // event's resources and not just those sent this time.
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Patient;1;1"}));
}

TEST_F(ZasobyZdarzen, TheSearchLinesByIdentifierRootAndAFoundPatient)
{
    // Without a national number: birth date and gender, the names as single
    // values whatever they hold.
    db.Exec("UPDATE PACJENCI SET PESEL = NULL, TYPDOWODU = '2', DOWOD = 'AB123', NAZWISKO = 'Nowak & Syn|Ska', "
            "IMIE = 'Anna=Maria' WHERE KLUCZ = 1000");
    Wysylka('G', "12345");
    // Guards the test itself. If the patient still had the national number as identifier, the
    // other form of search would run and the checks below would be about the wrong query.
    ASSERT_NE(w->PacjentP1->Root(), "2.16.840.1.113883.3.4424.1.1.616");
    // False means that nobody was found; it is not an error, and the caller goes on to create the
    // patient.
    EXPECT_FALSE(z->SzukajPacjentaP1());
    const auto r = fake.Requests().back();
    // The raw query is checked as well as the decoded values. Without the encoding, the "&" in
    // "Nowak & Syn|Ska" would end the value and start another parameter, and the search would run
    // on "Nowak " alone.
    EXPECT_EQ(r.query, "birthdate=1985-03-05&gender=female&plfamily=Nowak%20%26%20Syn%7CSka&plgiven=Anna%3DMaria");
    EXPECT_EQ(r.params, (std::multimap<std::string, std::string>{
                            {"birthdate", "1985-03-05"}, {"gender", "female"}, {"plfamily", "Nowak & Syn|Ska"},
                            {"plgiven", "Anna=Maria"}}));

    // Found: the first resource's id read, no create, recorded with 0 before.
    db.Exec("UPDATE PACJENCI SET PESEL = '85030512346', NAZWISKO = 'Nowak', IMIE = 'Anna' WHERE KLUCZ = 1000");
    // Puts a patient into the loopback P1 beforehand and gives back the id the search has to find.
    const std::string id = ZnanyPacjent();
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    const auto z2 = Zadania();
    EXPECT_EQ(z2.back(), "GET /fhir/Patient/" + id);
    EXPECT_EQ(std::count_if(z2.begin(), z2.end(), [](const std::string& s) { return s.rfind("POST", 0) == 0; }), 0);
    // Finding a patient is not sending one, so the flag stays false, although a row is recorded to
    // spare the next send the search.
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient " + id + " 1 0 - -"}));
}

TEST_F(ZasobyZdarzen, AnAnswerWithoutAnIdOrAPatientWithoutAnIdentifierStopsBeforeAnythingIsRecorded)
{
    Wysylka('G', "12345");
    // The create answered with success but no id.
    fake.NextFhirAnswer(201, "application/fhir+xml", "<Patient xmlns=\"http://hl7.org/fhir\"><meta/></Patient>",
                        "POST");
    // The prepared answer is meant for the POST, so the search before it still gets its ordinary
    // answer. Success without an id must not be recorded: a row with id 0 would look like a
    // patient still to be created, and later resources would refer to Patient/0.
    EXPECT_EQ(Blad([&] { z->WyslijPacjenta(); }), "Brak id pacjenta w odpowiedzi z P1");
    EXPECT_TRUE(Wiersze().empty());
    EXPECT_EQ(w->Pac.IdZasobu, 0);
    EXPECT_TRUE(w->ReferencjePodpisu.empty());
    // A search whose first resource has no id.
    fake.NextFhirAnswer(200, "application/fhir+xml",
                        "<Bundle xmlns=\"http://hl7.org/fhir\"><entry><resource><Patient><id value=\"x\"/></Patient>"
                        "</resource></entry></Bundle>");
    // The first resource's id is "x", which reads as 0, and the send stops with the same text as
    // for the create. It also shows that the earlier failure left nothing behind: the second call
    // starts again with the search.
    EXPECT_EQ(Blad([&] { z->WyslijPacjenta(); }), "Brak id pacjenta w odpowiedzi z P1");
    // No identifier at all: nothing goes out.
    db.Exec("UPDATE PACJENCI SET PESEL = NULL, TYPDOWODU = NULL, DOWOD = NULL WHERE KLUCZ = 1000");
    Wysylka('G', "12345");
    // The count is taken after Wysylka and before the attempt, so an equal count proves that the
    // identifier is checked ahead of the first request.
    const std::size_t przed = fake.Requests().size();
    EXPECT_EQ(Blad([&] { z->WyslijPacjenta(); }), "Brak identyfikatora pacjenta (Pesel, dowód, paszport) dla P1");
    EXPECT_EQ(fake.Requests().size(), przed);
    EXPECT_TRUE(Wiersze().empty());
}

// ---------------------------------------------------------------- encounter

TEST_F(ZasobyZdarzen, TheEncounterIdentifierNewAndRecorded)
{
    // The identifier is the three-letter kind and the key filled with zeros on the left to 33
    // characters: 3 + 28 + 5 = 36 for 12345. With the zeros on the right, the keys 1, 10 and 100
    // of one kind would all give the same text. An identifier found in the recorded JSON is kept
    // as it is, even with its zeros on the right; a recorded text that does not parse is passed
    // over and the identifier is built anew.
    struct Case {
        std::string rodzaj, klucz, wyslano, wynik;
    } cases[] = {
        {"RPR", "12345", "", "RPR" + std::string(28, '0') + "12345"},
        {"RPR", "1", "", "RPR" + std::string(32, '0') + "1"},
        {"RPR", "10", "", "RPR" + std::string(31, '0') + "10"},
        {"IZP", "100", "", "IZP" + std::string(30, '0') + "100"},
        {"RPR", "12345", R"({"resourceType":"Encounter","identifier":[{"system":"s","value":"RPR12345)" +
                             std::string(28, '0') + R"("}]})",
         "RPR12345" + std::string(28, '0')},
        {"RPR", "12345", "nie json", "RPR" + std::string(28, '0') + "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klucz + " " + c.wyslano);
        EXPECT_EQ(IdentyfikatorSpotkania(c.rodzaj, c.klucz, c.wyslano), c.wynik);
        EXPECT_EQ(c.wynik.size(), 36u);
    }
}

TEST_F(ZasobyZdarzen, TheThreeEncounterVariants)
{
    // A failed assertion inside a helper ends just the helper. The wrapper ends the test too, so
    // that the code below does not run on a send that was not set up.
    ASSERT_NO_FATAL_FAILURE(Wysylka('G', "12345"));
    z->WyslijPacjenta();
    const std::string pacjent = std::to_string(w->Pac.IdZasobu);

    // A visit paid by the fund: the payer, the contract number and the referral's own root all
    // show in its JSON. The other two variants leave the payer out, and the patient's own
    // identifier takes its place under serviceProvider.
    DaneSpotkania wizyta;
    wizyta.Rodzaj = "RPR";
    wizyta.Klucz = "12345";
    wizyta.Poczatek = DT(2026, 3, 2, 9, 0);
    wizyta.Koniec = DT(2026, 3, 2, 9, 15);
    wizyta.SystemPlatnika = "urn:oid:2.16.840.1.113883.3.4424.3.1";
    wizyta.WartoscPlatnika = "07";
    wizyta.KodSwiadczenia = "1";
    wizyta.SkrData = DT(2026, 3, 1);
    wizyta.SkrRoot = "2.16.840.1.113883.3.4424.2.7.999.2.1";
    wizyta.SkrExtension = "0001";
    wizyta.TypInstytucji = "N";
    wizyta.OddzialNfz = "07";

    // A stay still going on: no end is set and the state is "W", which gives "in-progress" and a
    // period without "end". The referral has a number but no root, so basedOn falls back to a
    // system of the provider's own.
    DaneSpotkania pobyt;
    pobyt.Rodzaj = "RSP";
    pobyt.Klucz = "31";
    pobyt.Poczatek = DT(2026, 3, 1, 9, 0);
    pobyt.Stan = "W";
    pobyt.KodSwiadczenia = "3";
    pobyt.TrybPrzyjecia = "1";
    pobyt.SkrData = DT(2026, 3, 1);
    pobyt.SkrNumerZgl = "Z/7";
    pobyt.TypInstytucji = "P";
    db.Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_DATA, RODZAJ) VALUES (31, 1000, TIMESTAMP '2026-03-01 08:00:00', "
            "'S')");
    // The later ward is inserted before the earlier one, and the passes below go in the same way,
    // last first. The expected JSON lists them by date, so an order taken from the inserts would
    // fail.
    db.Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, PRZ_DATA, WYP_DATA) VALUES (31, 2, 10, "
            "TIMESTAMP '2026-03-03 10:00:00', NULL)");
    db.Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, PRZ_DATA, WYP_DATA) VALUES (31, 1, 11, "
            "TIMESTAMP '2026-03-01 09:00:00', TIMESTAMP '2026-03-03 10:00:00')");
    db.Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DATA_DO) VALUES (2, 31, 10, 2, "
            "TIMESTAMP '2026-03-05 08:00:00', NULL)");
    db.Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DATA_DO) VALUES (1, 31, 10, 2, "
            "TIMESTAMP '2026-03-04 08:00:00', TIMESTAMP '2026-03-04 18:00:00')");
    // Has to follow the inserts: it loads the wards and the passes of stay 31 into pobyt, which
    // until then has no place and could not be built.
    WczytajPobytSzpitalny(*db.session, 31, 10, 2, pobyt);

    // An admission-room visit has no service code of its own and gets class "4". Its period runs
    // to the end at 10:15, but the place ends with OdmData at 10:05, so the two ends in the JSON
    // differ.
    DaneSpotkania izba;
    izba.Rodzaj = "IZP";
    izba.Klucz = "41";
    izba.Poczatek = DT(2026, 3, 2, 10, 0);
    izba.Koniec = DT(2026, 3, 2, 10, 15);
    izba.ZglData = DT(2026, 3, 2, 10, 0);
    izba.OdmData = DT(2026, 3, 2, 10, 5);

    const std::string meta = R"("meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEvent"],
        "security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]})";
    // The closing brace of the subject is left off on purpose: the visit adds the insurance
    // extension inside it, and the other two cases close it at once.
    const std::string podmiot = R"("subject":{"reference":"Patient/)" + pacjent +
                                R"(","type":"Patient","identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616",
        "value":"85030512346"},"display":"Anna Nowak")";
    const std::string uczestnik = R"("participant":[{"extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLFunction","valueCoding":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.80","code":"11"}}],"individual":{"identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.6.2","value":"1234567"},"display":"Jan Kowalski"}}])";
    const std::string jednostka10 = R"({"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.3","value":"000000012345-003"})";
    const std::string jednostka11 = R"({"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.3","value":"000000012345-004"})";
    // This piece stops inside the first extension, because the payer that follows differs: the
    // fund for the visit, the patient for the stay and the admission room.
    const std::string dostawca = R"({"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.1",
        "value":"000000012345"},"extension":[{"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/PLPayorReference",)";
    const std::string regon = R"({"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/REGONNumber",
        "valueIdentifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.2.2","value":"01234567800012"}})";
    const std::string identyfikator = R"("identifier":[{"system":"urn:oid:2.16.840.1.113883.3.4424.2.7.123.15.1",
        "value":")";
    // The cases point at the three structures instead of copying them, so the loop builds from
    // what they hold when it runs, the loaded wards included.
    struct Case {
        const DaneSpotkania* d;
        std::string wzor;
    } cases[] = {
        {&wizyta, R"({"resourceType":"Encounter",)" + meta + "," + identyfikator + "RPR" + std::string(28, '0') +
                      R"(12345"}],"status":"finished","class":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.34",
            "code":"1","display":"Porada specjalistyczna"},)" + podmiot + R"(,"extension":[{"url":
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLInsuranceReference","valueReference":{"identifier":
            {"system":"urn:oid:2.16.840.1.113883.3.4424.3.1","value":"07"}}}]},
            "basedOn":[{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.7.999.2.1","value":"0001"}}],)" +
                      uczestnik + R"(,"period":{"start":"2026-03-02T08:00:00+00:00","end":"2026-03-02T08:15:00+00:00"},
            "location":[{"location":{"identifier":)" + jednostka10 + R"(}}],"serviceProvider":)" + dostawca +
                      R"("valueReference":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.3.1","value":"07"}}},
            {"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/PLContractNumber","valueIdentifier":{"system":
            "urn:oid:2.16.840.1.113883.3.4424.8.6.1.7","value":"0710/2021"}},)" + regon + "]}}"},
        {&pobyt, R"({"resourceType":"Encounter",)" + meta + "," + identyfikator + "RSP" + std::string(31, '0') +
                     R"(31"}],"status":"in-progress","statusHistory":[
            {"status":"onleave","period":{"start":"2026-03-04T07:00:00+00:00","end":"2026-03-04T17:00:00+00:00"}},
            {"status":"onleave","period":{"start":"2026-03-05T07:00:00+00:00"}}],
            "class":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.34","code":"3","display":"Hospitalizacja"},)" +
                     podmiot + R"(},"basedOn":[{"identifier":{"system":
            "urn:oid:2.16.840.1.113883.3.4424.2.7.123.12.1","value":"Z/7"}}],)" + uczestnik +
                     R"(,"period":{"start":"2026-03-01T08:00:00+00:00"},
            "hospitalization":{"admitSource":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.3.24","code":"1"}]}},
            "location":[{"location":{"identifier":)" + jednostka11 + R"(},"period":{"start":"2026-03-01T08:00:00+00:00",
            "end":"2026-03-03T09:00:00+00:00"}},{"location":{"identifier":)" + jednostka10 +
                     R"(},"period":{"start":"2026-03-03T09:00:00+00:00"}}],"serviceProvider":)" + dostawca +
                     R"("valueReference":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616",
            "value":"85030512346"}}},)" + regon + "]}}"},
        {&izba, R"({"resourceType":"Encounter",)" + meta + "," + identyfikator + "IZP" + std::string(31, '0') +
                    R"(41"}],"status":"finished","class":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.34",
            "code":"4","display":"Porada"},)" + podmiot + "}," + uczestnik +
                    R"(,"period":{"start":"2026-03-02T09:00:00+00:00","end":"2026-03-02T09:15:00+00:00"},
            "location":[{"location":{"identifier":)" + jednostka10 + R"(},"period":{"start":"2026-03-02T09:00:00+00:00",
            "end":"2026-03-02T09:05:00+00:00"}}],"serviceProvider":)" + dostawca +
                    R"("valueReference":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616",
            "value":"85030512346"}}},)" + regon + "]}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d->Rodzaj);
        JakWzor(z->ZasobEncounter(*c.d, {}), c.wzor);
        // And P1 takes it.
        z->WyslijEncounter(*c.d);
    }
    // The loopback P1 numbers resources in one sequence whatever their type. The patient took 1,
    // so the encounters get 2, 3 and 4 in the order of the cases; moving a case changes these ids
    // and the rows below.
    EXPECT_EQ(w->Rpr.IdZasobu, 2);
    EXPECT_EQ(w->Rsp.IdZasobu, 3);
    EXPECT_EQ(w->Izp.IdZasobu, 4);
    // An encounter's row names the encounter itself in the column where other resources name the
    // encounter they belong to.
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -", "RPR 12345 0 Encounter 2 1 2 - -",
                                                   "RSP 31 0 Encounter 3 1 3 - -", "IZP 41 0 Encounter 4 1 4 - -"}));
    // A discharged stay with a discharge mode is finished.
    pobyt.Stan = "Z";
    // The discharge mode is added after the admission source and does not replace it, and the
    // status follows the state "Z" even though no end date has been set.
    pobyt.TrybWypisu = "2";
    const JsonFhir wypis = z->ZasobEncounter(pobyt, {});
    EXPECT_EQ(wypis["status"], "finished");
    EXPECT_EQ(wypis["hospitalization"].dump(),
              R"({"admitSource":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.3.24","code":"1"}]},)"
              R"("dischargeDisposition":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.3.21","code":"2"}]}})");
    // What an encounter cannot go without: the class of a visit or stay and
    // the place of a stay; a class missing from the dictionary goes without
    // its display (FHIR has no empty text).
    wizyta.KodSwiadczenia = "";
    // An empty code stops the build, while a code the dictionary lacks, "9" below, goes out as it
    // is. The admission-room visit above was built with an empty code, so the rule is for the
    // other two kinds.
    EXPECT_EQ(Blad([&] { (void)z->ZasobEncounter(wizyta, {}); }), "Brak kodu świadczenia MZ");
    wizyta.KodSwiadczenia = "9";
    EXPECT_EQ(z->ZasobEncounter(wizyta, {})["class"].dump(),
              R"({"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.34","code":"9"})");
    pobyt.Miejsca.clear();
    EXPECT_EQ(Blad([&] { (void)z->ZasobEncounter(pobyt, {}); }),
              "Brak pobytu na oddziale (ruchu oddziałowego) dla zdarzenia medycznego");
}

TEST_F(ZasobyZdarzen, ARecordedEncounterKeepsItsIdentifierAndAnUnchangedOneIsNotSent)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    // The end is left out at first, so that setting it later is the one difference between the two
    // JSONs.
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    const std::string nowy = "RPR" + std::string(28, '0') + "12345";
    EXPECT_EQ(Wyslany("POST", "/fhir/Encounter")["identifier"][0]["value"], nowy);
    // The identifier an older send used stays.
    const std::string stary = "RPR12345" + std::string(28, '0');
    // Makes a record as an older send would have left it: the JSON just posted, with nothing
    // changed but the identifier. Any other difference would make the encounter count as changed
    // and spoil the check that nothing is sent.
    JsonFhir wyslano = Wyslany("POST", "/fhir/Encounter");
    wyslano["identifier"][0]["value"] = stary;
    db.Exec("UPDATE ZDARZENIA_MEDYCZNE SET WYSLANO = ? WHERE ORYG_TYP = 'RPR'", {Variant(wyslano.dump())});
    // The row was changed by direct SQL, so the records are opened again before the next send is
    // set up from them.
    dm->ZDMOtworz();
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    // Counted after the patient's own read, so the equal count below speaks for the encounter
    // alone. Had the builder made the new form of the identifier, the JSON would differ from the
    // record and a PUT would go out.
    const std::size_t przed = Zadania().size();
    z->WyslijEncounter(d);
    EXPECT_EQ(Zadania().size(), przed);   // the same JSON: nothing sent
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Patient;1;1", "Encounter;2;1"}));
    // The lists still hold the entry for version 1. Without clearing them, the check below would
    // find both Encounter;2;1 and Encounter;2;2.
    w->WyczyscListy();
    d.Koniec = DT(2026, 3, 2, 9, 15);
    z->WyslijEncounter(d);
    EXPECT_TRUE(w->ZDMWyslano);
    EXPECT_EQ(Zadania().back(), "PUT /fhir/Encounter/2");
    const JsonFhir put = Wyslany("PUT", "/fhir/Encounter/2");
    EXPECT_EQ(put["identifier"][0]["value"], stary);
    // An update carries the resource's id and the version it replaces, 1; the version that becomes
    // current, 2, is known from P1's answer.
    EXPECT_EQ(put["id"], "2");
    EXPECT_EQ(put["meta"]["versionId"], "1");
    EXPECT_EQ(w->Rpr.Wersja, 2);
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Encounter;2;2"}));
    // The signature entry names the version now current, with its answer;
    // P1 still reads the first version by its address.
    const std::string wpis = w->ReferencjePodpisu.at(0);
    EXPECT_EQ(wpis.substr(0, wpis.find('@')), fake.Host() + "/fhir/Encounter/2/_history/2");
    // The part after "@" is compared with a fresh read of the same version, so the text to be
    // signed is what P1 returns for that address.
    ASSERT_TRUE(dm->ZDMGet("Encounter", "2/_history/2")) << dm->Blad;
    EXPECT_EQ(dm->OdpowiedzBase64, wpis.substr(wpis.find('@') + 1));
    ASSERT_TRUE(dm->ZDMGet("Encounter", "2/_history/1")) << dm->Blad;
    EXPECT_EQ(dm->Zasob.WersjaId, "1");
}

TEST_F(ZasobyZdarzen, TheContractSystemByBranchAndProviderKind)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.KodSwiadczenia = "1";
    // The system is put together from the provider kind (1 for "PL", 2 for "LEK") and the branch
    // without its leading zero: "07" ends in .1.7 and "12" in .1.12. Branch "00" and an
    // institution of kind "P" give no contract extension, even with a contract number in the unit.
    struct Case {
        const char* typSwd;
        const char* instytucja;
        const char* oddzial;
        const char* umowa;     // the unit's; empty: the firm's NFZ number
        std::string system;    // empty: no contract extension
    } cases[] = {
        {"PL", "N", "07", "0710/2021", "urn:oid:2.16.840.1.113883.3.4424.8.6.1.7"},
        {"PL", "N", "12", "0710/2021", "urn:oid:2.16.840.1.113883.3.4424.8.6.1.12"},
        {"LEK", "N", "07", "0710/2021", "urn:oid:2.16.840.1.113883.3.4424.8.6.2.7"},
        {"PL", "N", "00", "0710/2021", ""},
        {"PL", "P", "07", "0710/2021", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typSwd) + " " + c.instytucja + " " + c.oddzial + " " + c.umowa);
        db.Exec("UPDATE FIRMY SET TYP_SWD = ? WHERE KLUCZ = 1", {Variant(std::string(c.typSwd))});
        db.Exec("UPDATE ZAKLADY SET UMOWA = ? WHERE KLUCZ = 10", {Variant(std::string(c.umowa))});
        // The firm and the unit were changed by SQL, so the workplace is loaded again for each
        // case; otherwise the first case's data would serve them all.
        w->UstawMiejscePracy(db.Context());
        d.TypInstytucji = c.instytucja;
        d.OddzialNfz = c.oddzial;
        const JsonFhir e = z->ZasobEncounter(d, {})["serviceProvider"]["extension"];
        // Stays empty when the loop finds no contract extension, which is what the last two cases
        // expect. The check after it leans on the REGON being the last extension, so a new one
        // added behind it would break that check.
        std::string system;
        for (const auto& x : e)
            if (x["url"] == "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLContractNumber")
                system = x["valueIdentifier"]["system"];
        EXPECT_EQ(system, c.system);
        // The REGON only for a healthcare entity.
        EXPECT_EQ(e.back()["url"] == "https://ezdrowie.gov.pl/fhir/StructureDefinition/REGONNumber",
                  std::string(c.typSwd) == "PL");
    }
}

// --------------------------------------------------------------- procedures

TEST_F(ZasobyZdarzen, ProceduresWithAndWithoutAPerformerAndTheTenMinuteEnd)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    // The start and the end are equal, and the JSON gets an end ten minutes later, 08:10 for
    // 08:00. The same person created and performed it, so no "performer" is written.
    Procedura(501, "89.00", DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), 100, 100);
    // Here the performer, 101, is not the creator, 100, so both are named. The end given, 35 past,
    // is kept as it is, and "N" marks the procedure as not to be settled.
    Procedura(502, "93.01", DT(2026, 3, 2, 9, 5), DT(2026, 3, 2, 9, 35), 100, 101, "N", 11);
    Procedura(503, "", DT(2026, 3, 2, 9, 5), DT(2026, 3, 2, 9, 35), 100, 101);
    TQelClientDataSet& pr = Procedury();
    // The coding is left open here, since the code and the display differ from one procedure to
    // the next.
    const std::string poczatek = R"({"resourceType":"Procedure","meta":{"profile":[
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEventProcedure"],"security":[{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},"status":"completed","code":{"coding":[{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.2.6",)";
    const std::string pacjent = R"("subject":{"reference":"Patient/1","type":"Patient","identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},"encounter":{"reference":"Encounter/55",
        "type":"Encounter"},)";
    const std::string lekarz = R"("asserter":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.6.2",
        "value":"1234567"},"display":"Jan Kowalski","extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLFunction","valueCoding":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.80","code":"11"}}]})";
    pr.First();
    JakWzor(z->ZasobProcedure(pr, "55", {}),
            poczatek + R"("code":"89.00","display":"Procedura 89.00"}]},)" + pacjent +
                R"("performedPeriod":{"start":"2026-03-02T08:00:00+00:00","end":"2026-03-02T08:10:00+00:00"},)" +
                lekarz + R"(,"location":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.3",
                "value":"000000012345-003"}}})");
    pr.Next();
    JakWzor(z->ZasobProcedure(pr, "55", {}),
            poczatek + R"("code":"93.01","display":"Procedura 93.01"}]},)" + pacjent +
                R"("performedPeriod":{"start":"2026-03-02T08:05:00+00:00","end":"2026-03-02T08:35:00+00:00"},)" +
                lekarz + R"(,"performer":[{"function":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.80",
                "code":"13"}]},"actor":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.6.3",
                "value":"0123456P"},"display":"Ewa Zielińska"}}],"location":{"identifier":{"system":
                "urn:oid:2.16.840.1.113883.3.4424.2.3.3","value":"000000012345-004"}}})");
    // FHIR R4 as HL7 publishes it takes the procedure; an object in place of
    // the performer array, or an empty display, it refuses.
    const JsonFhir procedura = z->ZasobProcedure(pr, "55", {});
    // An empty text means that the schema found nothing wrong.
    EXPECT_EQ(qel::test::BledySchematuFhirR4({procedura.dump()}), "");
    // Each copy has one thing spoiled, so each line of the report below has one cause.
    JsonFhir obiekt = procedura;
    obiekt["performer"] = procedura["performer"][0];
    JsonFhir pusty = procedura;
    pusty["code"]["coding"][0]["display"] = "";
    // The number in front is the resource's place in the list, counted from 1. The first one, left
    // whole, gives no line. The pattern asks for at least one character, which is why an empty
    // display is refused.
    EXPECT_EQ(qel::test::BledySchematuFhirR4({procedura.dump(), obiekt.dump(), pusty.dump()}),
              "2 Procedure: performer: type \"array\"\n"
              "3 Procedure: code/coding/0/display: pattern \"^[ \\\\r\\\\n\\\\t\\\\S]+$\"\n");

    // Sent in order; the one not to be settled is not in the claim's list;
    // a record without a procedure code is not a procedure.
    w->WyczyscListy();
    z->WyslijProcedury(pr, "55", true);
    // The deletion step reports itself even when there is nothing to delete, and for procedures it
    // comes after the saves.
    EXPECT_EQ(statusy, (std::vector<std::string>{"Zapis procedury 89.00 ...", "Zapis procedury 93.01 ...",
                                                 "Wysyłanie informacji o usuniętych procedurach ..."}));
    // Procedure 3 is missing from the claim's list but present in the signature's targets: being
    // left out of the settlement does not take it out of the medical event.
    EXPECT_EQ(w->Procedury, (std::vector<std::string>{"2"}));
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Procedure;2;1", "Procedure;3;1"}));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -", "PRC 501 0 Procedure 2 1 55 - -",
                                                   "PRC 502 0 Procedure 3 1 55 - -"}));
}

TEST_F(ZasobyZdarzen, TheAsserterFallsBackToThePerformerAndWithoutAStaffKindStops)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    // Created by an administrative employee without a staff kind: stopped.
    Procedura(501, "89.00", DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 20), 102, 100);
    const std::size_t przed = Zadania().size();
    // The performer, 100, does have a staff kind, but a recorded creator is not quietly replaced
    // by him. The fallback further down works just when there is no creator at all.
    EXPECT_EQ(Blad([&] { z->WyslijProcedury(Procedury(), "55", true); }), "Brak typu personelu dla : Ola Biurowa");
    EXPECT_EQ(Zadania().size(), przed);
    // No creator recorded: the performer asserts, and performs as himself.
    db.Exec("UPDATE HISTORIA SET UTWORZYL = NULL, OSOBA = 101");
    // The records are read again after the update; the set read for the failed send still had the
    // old creator.
    TQelClientDataSet& pr = Procedury();
    pr.First();
    const JsonFhir p = z->ZasobProcedure(pr, "55", {});
    EXPECT_EQ(p["asserter"]["display"], "Ewa Zielińska");
    // The asserter and the performer are now one person, and he is not named twice.
    EXPECT_FALSE(p.contains("performer"));
}

TEST_F(ZasobyZdarzen, ADeletedProcedureRecordDeletesItsProcedureAfterTheProvenance)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    // The ids run on from the patient's 1: the encounter gets 2, the procedures 3 and 4. That is
    // where the Procedure/4 in the checks below comes from.
    const std::string sp = std::to_string(w->Rpr.IdZasobu);
    Procedura(501, "89.00", DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 20), 100, 100);
    Procedura(502, "93.01", DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 20), 100, 100);
    z->WyslijProcedury(Procedury(), sp, true);
    z->PodpiszWyslaneDane("Dokument_12345", DT(2026, 3, 2, 9, 30), "12345", sp);
    // Stops the test here if nothing was signed, since a deletion order without a Provenance would
    // prove nothing.
    ASSERT_GT(w->Id_Provenance, 0);
    const std::string prov = std::to_string(w->Id_Provenance);

    db.Exec("DELETE FROM HISTORIA WHERE KLUCZ = 502");
    Wysylka('G', "12345");
    // A new send finds the Provenance recorded by the one before; without its id it could not be
    // withdrawn ahead of the procedure.
    EXPECT_EQ(std::to_string(w->Id_Provenance), prov);
    const std::size_t przed = fake.Requests().size();
    // The false says that the event is not new, so recorded procedures that are no longer in the
    // data are looked for and deleted.
    z->WyslijProcedury(Procedury(), sp, false);
    std::vector<std::string> potem;
    const auto r = fake.Requests();
    for (std::size_t i = przed; i < r.size(); ++i)
        potem.push_back(r[i].method + " " + r[i].path);
    // The Provenance names the versions it signs, so it goes before the procedure it refers to.
    // The unchanged procedure 501 causes no request at all.
    EXPECT_EQ(potem, (std::vector<std::string>{"DELETE /fhir/Provenance/" + prov, "DELETE /fhir/Procedure/4"}));
    EXPECT_EQ(fake.Deleted(), (std::vector<std::string>{"Provenance/" + prov, "Procedure/4"}));
    // Back to 0, so the next signature is made as a new Provenance and not as an update of the
    // deleted one.
    EXPECT_EQ(w->Id_Provenance, 0);
    const auto wiersze = Wiersze();
    // The rows of deleted resources stay in the table and are marked "U". The indexes 3 and 4
    // follow the order of recording: patient, encounter, 501, 502, Provenance.
    EXPECT_EQ(wiersze[3], "PRC 502 0 Procedure 4 1 " + sp + " U -");
    EXPECT_EQ(wiersze[4], "PDP 12345 0 Provenance " + prov + " 1 " + sp + " U -");
}

// ---------------------------------------------------------------- diagnoses

TEST_F(ZasobyZdarzen, ConditionsOfAMainAndAConcurrentSlotAndARareDisease)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    const std::string wspolne = R"("subject":{"reference":"Patient/1","type":"Patient","identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},"encounter":{"reference":"Encounter/55",
        "type":"Encounter"},"recordedDate":"2026-03-02T08:00:00+00:00","asserter":{"identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.6.2","value":"1234567"},"display":"Jan Kowalski","extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLFunction","valueCoding":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.80","code":"11"}}]},"extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLLocation","valueIdentifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.2.3.3","value":"000000012345-003"}}]})";
    // Builds the expected JSON from the five values in which the conditions differ; the patient,
    // the encounter, the asserter and the place come from the shared end.
    auto wzor = [&](const std::string& kat, const std::string& katOpis, const std::string& system,
                    const std::string& kod, const std::string& opis) {
        return R"({"resourceType":"Condition","meta":{"profile":[
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEventDiagnosis"],"security":[{"system":
            "urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},"category":[{"coding":[{"system":
            "urn:oid:2.16.840.1.113883.3.4424.11.1.78","code":")" +
               kat + R"(","display":")" + katOpis + R"("}]}],"code":{"coding":[{"system":")" + system +
               R"(","code":")" + kod + R"(","display":")" + opis + R"("}]},)" + wspolne;
    };
    const TDateTime data = DT(2026, 3, 2, 9, 0);
    JakWzor(z->ZasobCondition(100, data, "Grypa", "J11", "urn:oid:2.16.840.1.113883.6.3", "główne", "main", "55", {}),
            wzor("main", "główne", "urn:oid:2.16.840.1.113883.6.3", "J11", "Grypa"));

    // One main disease, one concurrent disease in the second place and one rare disease. The
    // places between them are left empty, to show that gaps neither give a Condition nor shift the
    // slot names.
    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, ROK, NUMER, PACJENT, CHOROBAZAS1, CHOROBAWSP2, "
            "ORPHANET) VALUES (1, 0, 10, 2026, 1, 1000, 'J11', 'I10', '558')");
    w->WyczyscListy();
    z->WyslijRozpoznania("12345", Rozpoznania(), true, 100, data, "55");
    // For diagnoses the deletion step comes first, unlike the procedures, where it comes last.
    EXPECT_EQ(statusy, (std::vector<std::string>{"Wysyłanie informacji o usuniętych rozpoznaniach ...",
                                                 "Zapis rozpoznania J11 ...", "Zapis rozpoznania I10 ...",
                                                 "Zapis rozpoznania 558 ..."}));
    // The claim gets the slot together with the id. The second concurrent disease is CHR5 even
    // though the first is empty, so a slot's name depends on its column and not on how many
    // diseases are filled in.
    EXPECT_EQ(w->Rozpoznania, (std::vector<std::string>{"CHR1=2", "CHR5=3", "CHR9=4"}));
    const auto zasoby = fake.Resources();
    JakWzor(JsonFhir::parse(zasoby.at("Condition/2").json),
            wzor("main", "główne", "urn:oid:2.16.840.1.113883.6.3", "J11", "Grypa"));
    JakWzor(JsonFhir::parse(zasoby.at("Condition/3").json),
            wzor("concurrent", "współistniejące", "urn:oid:2.16.840.1.113883.6.3", "I10", "Nadciśnienie"));
    // A rare disease is sent as concurrent, but with a code system of its own and the fixed
    // display "ORPHANET".
    JakWzor(JsonFhir::parse(zasoby.at("Condition/4").json),
            wzor("concurrent", "współistniejące", "urn:oid:2.16.840.1.113883.3.4424.11.3.22", "558", "ORPHANET"));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -",
                                                   "CHR1 12345 1 Condition 2 1 55 - CHR1, J11 : Grypa",
                                                   "CHR5 12345 1 Condition 3 1 55 - CHR5, I10 : Nadciśnienie",
                                                   "CHR9 12345 1 Condition 4 1 55 - CHR9, 558 : ORPHANET"}));
}

TEST_F(ZasobyZdarzen, ARemovedConcurrentDiseaseIsDeletedAfterTheProvenanceAndFilledAgainGetsANewId)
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
    const TDateTime data = DT(2026, 3, 2, 9, 0);
    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, ROK, NUMER, PACJENT, CHOROBAZAS1, CHOROBAWSP2) "
            "VALUES (1, 0, 10, 2026, 1, 1000, 'J11', 'I10')");
    z->WyslijRozpoznania("12345", Rozpoznania(), true, 100, data, sp);
    EXPECT_TRUE(fake.Deleted().empty());   // a new event deletes nothing
    z->PodpiszWyslaneDane("Dokument_12345", data, "12345", sp);
    const std::string prov1 = std::to_string(w->Id_Provenance);
    // The front() after the check is evaluated just when the check fails, and then the list is not
    // empty.
    EXPECT_TRUE(fake.ProvenanceProblems().empty()) << fake.ProvenanceProblems().front();

    // The second concurrent disease removed: a send whose only change is the
    // deletion withdraws the Provenance, deletes, then signs anew.
    db.Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAWSP2 = NULL");
    Wysylka('G', "12345");
    const std::size_t przed = fake.Requests().size();
    // The patient and the encounter have not changed, but they are still called: that is how they
    // get into the signature's targets. Without these calls the new Provenance would name the
    // Condition alone.
    z->WyslijPacjenta();
    z->WyslijEncounter(d);
    z->WyslijRozpoznania("12345", Rozpoznania(), false, 100, data, sp);
    // A deletion by itself counts as something sent. If it did not, the event would be left with
    // its Provenance withdrawn and no new signature.
    ASSERT_TRUE(w->ZDMWyslano);
    z->PodpiszWyslaneDane("Dokument_12345", data, "12345", sp);
    std::vector<std::string> potem;
    const auto r = fake.Requests();
    // Reads are left out, because the order of the calls that change something is what matters
    // here.
    for (std::size_t i = przed; i < r.size(); ++i)
        if (r[i].method != "GET")
            potem.push_back(r[i].method + " " + r[i].path);
    EXPECT_EQ(potem, (std::vector<std::string>{"DELETE /fhir/Provenance/" + prov1, "DELETE /fhir/Condition/4",
                                               "POST /fhir/Provenance"}));
    EXPECT_TRUE(fake.ProvenanceProblems().empty());
    const JsonFhir nowy = Wyslany("POST", "/fhir/Provenance");
    // The new Provenance is created, not updated, so it must carry no id of the withdrawn one. Its
    // targets no longer name Condition/4.
    EXPECT_FALSE(nowy.contains("id"));
    EXPECT_EQ(nowy["target"].dump(), R"([{"reference":"Patient/1","type":"Patient"},)"
                                     R"({"reference":"Encounter/)" + sp + R"(","type":"Encounter"},)"
                                     R"({"reference":"Condition/3","type":"Condition"}])");

    // Filled again: a new Condition with a new id.
    db.Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAWSP2 = 'I11'");
    Wysylka('G', "12345");
    z->WyslijRozpoznania("12345", Rozpoznania(), false, 100, data, sp);
    EXPECT_EQ(Zadania().back(), "POST /fhir/Condition");
    // The first Provenance got 5 and the second 6, so the new Condition is 7, that is prov1 + 2.
    // The deleted Condition's id 4 is not taken up again.
    EXPECT_EQ(w->Rozpoznania.back(), "CHR5=" + std::to_string(std::stoi(prov1) + 2));
    // The 2 after the key tells the slot's second record from the deleted first one; the resource
    // itself starts again at version 1.
    EXPECT_EQ(Wiersze().back(), "CHR5 12345 2 Condition " + std::to_string(std::stoi(prov1) + 2) + " 1 " + sp +
                                    " - CHR5, I11 : Choroba nadciśnieniowa");
}

// ------------------------------------------------------------- measurements

TEST(PomiaryWizyty, TheNewestCompleteRowOfEachKindAndUnreadableData)
{
    TQelParamList par;
    par.SetParamText("[POZ_tyton]\n1=Pali codziennie\n2=Nie pali\n");
    // A row counts when it is complete for its kind, and the values of two rows are not mixed: the
    // pressure 150 without its lower value is dropped whole, and 120/80 comes from the next row.
    // The mass must be a JSON number, while the height and the pressures must be texts. The BMI is
    // the mass over the squared height in metres to one decimal place: 80 / (1.8 * 1.8) = 24.69,
    // so 24.7. Without a height it is 0.
    struct Case {
        const char* nazwa;
        std::vector<WierszPomiaru> wiersze;   // newest first
        std::string wynik;   // sys/dia/arytmia masa wzrost pas bmi tyton:opis
    } cases[] = {
        {"the newer pressure lacks its diastolic value: the older complete row",
         {{"PCK", R"({"skurczowe":"150","rozkurczowe":""})"},
          {"PCK", R"({"skurczowe":"120","rozkurczowe":"80","arytmia":"T"})"},
          {"PCK", R"({"skurczowe":"130","rozkurczowe":"85"})"}},
         "120/80/T 0 0 0 0 :"},
        {"mass 80 kg and height 180 cm", {{"MSA", R"({"masa":80,"wzrost":"180","ObwodPasa":"92"})"}},
         "0/0/N 80 180 92 24.7 :"},
        {"a half rounds away from zero (72.25 kg, 170 cm: 25.0 exactly)",
         {{"MSA", R"({"masa":72.25,"wzrost":"170"})"}}, "0/0/N 72.25 170 0 25 :"},
        {"mass without a height", {{"MSA", R"({"masa":80.5,"wzrost":"","ObwodPasa":"x"})"}},
         "0/0/N 80.5 0 0 0 :"},
        {"a row without a mass leaves its height and waist out; the older row gives them",
         {{"MSA", R"({"wzrost":"175","ObwodPasa":"90"})"}, {"MSA", R"({"masa":70,"wzrost":"175"})"}},
         "0/0/N 70 175 0 22.9 :"},
        {"values of another kind count as 0: a text mass, a number height",
         {{"MSA", R"({"masa":"80","wzrost":180})"}, {"PCK", R"({"skurczowe":120,"rozkurczowe":"80"})"}},
         "0/0/N 0 0 0 0 :"},
        {"unreadable, empty and unknown rows are passed over",
         {{"PCK", "{nie json"}, {"PCK", ""}, {"XYZ", R"({"skurczowe":"1"})"}, {"TYT", R"({"tyton":""})"},
          {"TYT", R"({"tyton":"2"})"}, {"TYT", R"({"tyton":"1"})"}},
         "0/0/N 0 0 0 0 2:Nie pali"},
        {"a smoking code the section lacks has an empty display", {{"TYT", R"({"tyton":"7"})"}},
         "0/0/N 0 0 0 0 7:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        const PomiaryWizyty p = WybierzPomiary(c.wiersze, par);
        // The stream drops a zero fraction, so a BMI of 25.0 shows as 25.
        std::ostringstream o;
        o << p.Skurczowe << "/" << p.Rozkurczowe << "/" << (p.Arytmia ? "T" : "N") << " " << p.Masa << " "
          << p.Wzrost << " " << p.ObwodPasa << " " << p.Bmi << " " << p.Tyton << ":" << p.TytonOpis;
        EXPECT_EQ(o.str(), c.wynik);
    }
}

TEST_F(ZasobyZdarzen, TheVisitsMeasurementsAsObservationsAndTheKindsGoneDeleted)
{
    // The section is added to the parameters already there; setting it alone would lose the other
    // settings the send reads.
    db.params.SetParamText(db.params.ParamText() + "[POZ_tyton]\n1=Pali codziennie\n");
    // Puts a row into visit 5 of unit 10, the visit read back below; the kind, the time and the
    // data are left to the caller.
    auto pomiar = [&](int k, TDateTime czas, const char* rodzaj, const char* dane) {
        db.Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, "
                "WIZYTA) VALUES (?, 1, 1000, ?, ?, ?, 0, 10, 5)",
                {Variant(k), Variant::FromDateTime(czas), Variant(std::string(rodzaj)), Variant(std::string(dane))});
    };
    pomiar(1, DT(2026, 3, 2, 9, 1), "PCK", R"({"skurczowe":"130","rozkurczowe":"85","arytmia":"N"})");
    // The newest pressure of the visit, but without its lower value, so 130/85 from four minutes
    // earlier is the one sent.
    pomiar(2, DT(2026, 3, 2, 9, 5), "PCK", R"({"skurczowe":"140","rozkurczowe":""})");
    pomiar(3, DT(2026, 3, 2, 9, 2), "MSA", R"({"masa":80,"wzrost":"180","ObwodPasa":"92"})");
    pomiar(4, DT(2026, 3, 2, 9, 3), "TYT", R"({"tyton":"9"})");
    // Another visit's row is not this visit's.
    db.Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, WIZYTA) "
            "VALUES (9, 1, 1000, ?, 'PCK', '{\"skurczowe\":\"190\",\"rozkurczowe\":\"100\"}', 0, 10, 6)",
            {Variant::FromDateTime(DT(2026, 3, 2, 10, 0))});
    // Visit 6 has the newest complete pressure, 190/100, so a reading that did not keep to the
    // visit would show at once in the first observation.
    const PomiaryWizyty p = WybierzPomiary(CzytajPomiaryWizyty(*db.session, 0, 10, 5), db.params);
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    // The time of the visit, not that of the rows, goes into the observations: they all say 08:00
    // UTC, although the rows were taken between 9:01 and 9:05 local time.
    const TDateTime data = DT(2026, 3, 2, 9, 0);
    z->WyslijPomiary("12345", p, true, data, "55");
    EXPECT_TRUE(fake.Deleted().empty());   // a new visit deletes nothing
    const std::string wspolne = R"("subject":{"reference":"Patient/1","type":"Patient","identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},"encounter":{"reference":"Encounter/55",
        "type":"Encounter"})";
    // Kept apart from the shared part because the smoking status goes without a time and a
    // performer.
    const std::string wykonanie = R"(,"effectiveDateTime":"2026-03-02T08:00:00+00:00","performer":[{"identifier":
        {"system":"urn:oid:2.16.840.1.113883.3.4424.1.6.2","value":"1234567"},"display":"Jan Kowalski"}],)";
    auto poczatek = [&](const std::string& profil, const std::string& system, const std::string& kod,
                        const std::string& opis) {
        return R"({"resourceType":"Observation","meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/)" +
               profil + R"("],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},
               "status":"final","code":{"coding":[{"system":")" + system + R"(","code":")" + kod +
               R"(","display":")" + opis + R"("}]},)" + wspolne;
    };
    const std::string loinc = "urn:oid:2.16.840.1.113883.6.1";
    // The value is put in without quotes: a quantity in FHIR is a JSON number, and "80" as a text
    // would not match.
    auto ilosc = [](const std::string& wartosc, const std::string& jednostka) {
        return R"("valueQuantity":{"value":)" + wartosc +
               R"(,"system":"urn:oid:2.16.840.1.113883.6.8","code":")" + jednostka + R"("}})";
    };
    const auto zasoby = fake.Resources();
    // An assertion that ends the test, since the lookups by id below need these resources. Three
    // rows give seven observations: the pressure, the rhythm, the mass, the waist, the height, the
    // BMI and the smoking status.
    ASSERT_EQ(zasoby.size(), 8u);   // the patient and seven observations
    JakWzor(JsonFhir::parse(zasoby.at("Observation/2").json),
            poczatek("PLBloodPressure", loinc, "85354-9", "Pomiar ciśnienia krwi") + wykonanie +
                R"("component":[{"code":{"coding":[{"system":"urn:oid:2.16.840.1.113883.6.1","code":"8480-6",
                "display":"Ciśnienie skurczowe"}]},"valueQuantity":{"value":130,"system":"urn:oid:2.16.840.1.113883.6.8",
                "code":"mm[Hg]"}},{"code":{"coding":[{"system":"urn:oid:2.16.840.1.113883.6.1","code":"8462-4",
                "display":"Ciśnienie rozkurczowe"}]},"valueQuantity":{"value":85,"system":"urn:oid:2.16.840.1.113883.6.8",
                "code":"mm[Hg]"}}]})");
    // The rhythm is sent even when no arrhythmia was found: "N" becomes code "1", a regular
    // rhythm, and not a missing observation.
    JakWzor(JsonFhir::parse(zasoby.at("Observation/3").json),
            poczatek("PLAnthropometricMeasurements", "urn:oid:2.16.840.1.113883.3.4424.11.2.6", "89.59",
                     "Inne nieinwazyjne badania serca i układu naczyniowego") +
                wykonanie + R"("valueCodeableConcept":{"coding":[{"system":
                "urn:oid:2.16.840.1.113883.3.4424.11.1.122","code":"1","display":"Rytm serca miarowy"}]}})");
    JakWzor(JsonFhir::parse(zasoby.at("Observation/4").json),
            poczatek("PLAnthropometricMeasurements", loinc, "29463-7", "Masa ciała") + wykonanie + ilosc("80", "kg"));
    JakWzor(JsonFhir::parse(zasoby.at("Observation/5").json),
            poczatek("PLAnthropometricMeasurements", loinc, "56114-2", "Obwód pasa") + wykonanie + ilosc("92", "cm"));
    JakWzor(JsonFhir::parse(zasoby.at("Observation/6").json),
            poczatek("PLAnthropometricMeasurements", loinc, "8302-2", "Wzrost") + wykonanie + ilosc("180", "cm"));
    // The BMI is not stored with the measurements; it is worked out from the mass and the height,
    // so it comes and goes with them.
    JakWzor(JsonFhir::parse(zasoby.at("Observation/7").json),
            poczatek("PLAnthropometricMeasurements", loinc, "LP35925-4", "Współczynnik masy ciała (BMI)") + wykonanie +
                ilosc("24.7", "kg/m2"));
    // A code the dictionary lacks goes without a display: FHIR has no empty text.
    JakWzor(JsonFhir::parse(zasoby.at("Observation/8").json),
            poczatek("PLSmokingStatus", loinc, "72166-2", "Palenie papierosów") +
                R"(,"valueCodeableConcept":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.73",
                "code":"9"}]}})");
    // The description in the row is for people and has a decimal comma, 24,7, while the JSON has
    // 24.7. The smoking code without a dictionary entry leaves nothing after the arrow.
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -",
                                                   "PCK 12345 1 Observation 2 1 55 - Ciśnienie krwi 130/85",
                                                   "ART 12345 1 Observation 3 1 55 - Rytm serca miarowy",
                                                   "MSA 12345 1 Observation 4 1 55 - Masa ciała 80 kg",
                                                   "OBP 12345 1 Observation 5 1 55 - Obwód pasa 92 cm",
                                                   "WZR 12345 1 Observation 6 1 55 - Wzrost 180 cm",
                                                   "BMI 12345 1 Observation 7 1 55 - Współczynnik masy ciała (BMI) 24,7",
                                                   "TYT 12345 1 Observation 8 1 55 - Palenie tytoniu 9 ->"}));

    // Unchanged: nothing sent. The height gone: "WZR" and "BMI" deleted,
    // the mass updated; the waist goes only with the mass.
    Wysylka('G', "12345");
    // With the same measurements the send makes no request at all, not even a read, so the whole
    // list of requests is compared and not just the changes.
    const std::size_t przed = fake.Requests().size();
    z->WyslijPomiary("12345", p, false, data, "55");
    EXPECT_EQ(fake.Requests().size(), przed);
    EXPECT_FALSE(w->ZDMWyslano);
    // The new data hold the mass alone. The height and the waist are both gone from the row, but
    // the two are treated differently below.
    db.Exec("UPDATE POMIARY_PACJENTOW SET DANE = '{\"masa\":81.5}' WHERE KLUCZ = 3");
    Wysylka('G', "12345");
    z->WyslijPomiary("12345", WybierzPomiary(CzytajPomiaryWizyty(*db.session, 0, 10, 5), db.params), false, data,
                     "55");
    std::vector<std::string> potem;
    const auto r = fake.Requests();
    for (std::size_t i = przed; i < r.size(); ++i)
        if (r[i].method != "GET")
            potem.push_back(r[i].method + " " + r[i].path);
    // Observation/6 is the height and 7 the BMI that cannot be worked out without it; both go
    // before the mass is updated. Observation/5, the waist, is not deleted, because its kind is
    // dropped together with the mass and the mass is still there.
    EXPECT_EQ(potem, (std::vector<std::string>{"DELETE /fhir/Observation/6", "DELETE /fhir/Observation/7",
                                               "PUT /fhir/Observation/4"}));
    // Both numbers have moved to 2: the record's own count and the resource's version, while the
    // id stays 4 because this is an update and not a new observation.
    EXPECT_EQ(Wiersze().back(), "MSA 12345 2 Observation 4 2 55 - Masa ciała 81,5 kg");
    EXPECT_EQ(JsonFhir::parse(fake.Resources().at("Observation/4").json)["valueQuantity"]["value"].dump(), "81.5");
}
