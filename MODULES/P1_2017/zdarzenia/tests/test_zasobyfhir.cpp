// The common rules of the medical-event resources without a database: the
// builders keep the wire order, meta, the date forms, the reading of an
// answer, the comparison that decides a resend, the settings, and the
// checker of the profiles' rules the loopback P1 runs.
#include "QelDates.h"
#include "QelParamList.h"
#include "ZasobyFhir.h"
#include "support/SprawdzarkaProfiliFhir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace qel;
using namespace qel::p1;

namespace {

// Pins the process to the Europe/Warsaw zone for one test and puts the old zone back afterwards.
// The date builders turn local times into UTC, so the expected texts hold in one zone: 10:15 on 4
// May becomes 08:15. TZ belongs to the whole process, and a zone left behind would shift tests
// that run later.
class StrefaWarszawy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string before setenv runs, because the pointer getenv returns
        // may not survive a change of the environment. miala_ keeps "not set" apart from "set to
        // empty", which stara_ alone could not tell.
        const char* tz = std::getenv("TZ");
        stara_ = tz ? tz : "";
        miala_ = tz != nullptr;
        setenv("TZ", "Europe/Warsaw", 1);
        // Changing the variable is not enough: tzset makes the C library read it again.
        tzset();
    }
    void TearDown() override
    {
        // A variable that was absent is removed, not set to empty text, since an empty TZ selects
        // UTC and not the machine's own zone.
        if (miala_)
            setenv("TZ", stara_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string stara_;
    bool miala_ = false;
};

// A TDateTime is a count of days with the time as a fraction, so a date and a time are simply
// added. The time parts default to 0, so three arguments give midnight.
TDateTime DT(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

// One answer shared by the meta test and the reading test: id 77, version 3 and a lastUpdated in
// UTC. The expected values in both tests are taken from it, so a change here has to be followed
// there.
const char* const kOdpowiedz =
    R"(<?xml version="1.0" encoding="UTF-8"?><Encounter xmlns="http://hl7.org/fhir"><id value="77"/>)"
    R"(<meta><versionId value="3"/><lastUpdated value="2021-05-04T08:15:00.000+00:00"/>)"
    R"(<source value="#abc"/><profile value="https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEvent"/>)"
    R"(</meta><status value="finished"/></Encounter>)";

} // namespace

TEST_F(StrefaWarszawy, TheBuildersKeepTheOrderInWhichKeysAreAdded)
{
    // Every returned reference is filled before the next key goes into z, so the test does not
    // lean on references staying valid while the object grows. The final dump is compared as text,
    // which makes a key in the wrong place fail even when its value is right.
    JsonFhir z = NowyZasob("Encounter");
    DodajTablice(z, "identifier");
    DodajTablice(z, "type", "x");
    JsonFhir& e1 = DodajRozszerzenie(z);
    e1["url"] = "u1";
    JsonFhir& klasa = DodajObiekt(z, "class");
    klasa["code"] = "AMB";
    DodajRozszerzenie(z)["url"] = "u2";   // appended to the array made before "class"
    JsonFhir& uczestnik = DodajElementTablicy(z, "participant");
    DodajRozszerzenie(uczestnik)["url"] = "u3";
    DodajOkres(z, DT(2021, 5, 4, 10, 15), 0);
    JsonFhir& h = DodajObiekt(z, "hospitalization");
    // The two ends of one period take different offsets: 8:00:30 in January is 07:00:30 UTC (one
    // hour), noon in July is 10:00 UTC (two hours). An end of 0, as in the period above, leaves
    // the "end" key out.
    DodajOkres(h, DT(2021, 1, 10, 8, 0, 30), DT(2021, 7, 1, 12, 0));
    EXPECT_EQ(z.dump(),
              R"({"resourceType":"Encounter","identifier":[],"type":["x"],"extension":[{"url":"u1"},{"url":"u2"}],)"
              R"("class":{"code":"AMB"},"participant":[{"extension":[{"url":"u3"}]}],)"
              R"("period":{"start":"2021-05-04T08:15:00+00:00"},)"
              R"("hospitalization":{"period":{"start":"2021-01-10T07:00:30+00:00","end":"2021-07-01T10:00:00+00:00"}}})");
    // The time of day is dropped, not rounded: 23:30 on 2 January stays 2021-01-02.
    EXPECT_EQ(DataFhir(DT(2021, 1, 2, 23, 30)), "2021-01-02");
    EXPECT_EQ(MiesiacFhir(DT(2021, 1, 2, 23, 30)), "2021-01");
}

TEST(ZasobyFhir, MetaOfANewAndOfARecordedResource)
{
    UstawieniaZasobowFhir u;
    const std::string profil = u.Definicja("PLMedicalEvent");
    EXPECT_EQ(profil, "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEvent");
    // The id decides between the two forms, not the answer: the first case passes a good answer
    // with id 0 and still gets no id and no version. With id 77 and an answer that cannot be read,
    // the version keys stay in place with empty texts and nothing is thrown.
    struct Case {
        const char* name;
        std::string odpowiedz;
        std::int64_t id;
        std::string json;
    } cases[] = {
        {"new: no id, no version", kOdpowiedz, 0,
         R"({"resourceType":"Encounter","meta":{"profile":[")" + profil +
             R"("],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]}})"},
        {"recorded: id and the answer's meta", kOdpowiedz, 77,
         R"({"resourceType":"Encounter","id":"77","meta":{"versionId":"3","lastUpdated":"2021-05-04T08:15:00.000+00:00","source":"#abc","profile":[")" +
             profil + R"("],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]}})"},
        {"recorded with a garbled answer", "<<nie xml", 77,
         R"({"resourceType":"Encounter","id":"77","meta":{"versionId":"","lastUpdated":"","source":"","profile":[")" +
             profil + R"("],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JsonFhir z = NowyZasob("Encounter");
        DodajMeta(z, c.odpowiedz, "N", profil, c.id, u);
        EXPECT_EQ(z.dump(), c.json);
    }
}

TEST_F(StrefaWarszawy, ReadingAnAnswerTakesTheResourcesOwnIdAndMeta)
{
    // The answer's time is UTC and is kept as local time, so 08:15+00:00 is read as 10:15 in the
    // Warsaw zone set by the fixture.
    const OdpowiedzZasobu o = CzytajOdpowiedzZasobu(kOdpowiedz);
    EXPECT_EQ(o.Id, 77);
    EXPECT_EQ(o.Wersja, 3);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", o.Aktualizacja), "2021-05-04 10:15:00");
    EXPECT_EQ(o.Profil, "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEvent");
    EXPECT_EQ(o.Zrodlo, "#abc");
    // An "id" deeper in the resource is not its id; words are not numbers.
    const OdpowiedzZasobu n = CzytajOdpowiedzZasobu(
        R"(<Patient xmlns="http://hl7.org/fhir"><id value="abc"/><meta><versionId value="v"/>)"
        R"(<lastUpdated value="wczoraj"/></meta><contact><id value="5"/></contact></Patient>)");
    // Id 0 stands for "no usable id": "abc" gives 0, and the contact's id 5 is not taken in its
    // place. The version "v" and the date "wczoraj" fall to 0 in the same way, without an
    // exception.
    EXPECT_EQ(n.Id, 0);
    EXPECT_EQ(n.Wersja, 0);
    EXPECT_EQ(n.Aktualizacja, 0);
    const OdpowiedzZasobu pusta = CzytajOdpowiedzZasobu("");
    EXPECT_EQ(pusta.Id, 0);
    EXPECT_EQ(pusta.WersjaTekst, "");
}

TEST(ZasobyFhir, WhatCountsAsAChange)
{
    // The comparison has to run both ways. A walk over the new keys alone would find {"a":1}
    // unchanged against a stored {"a":1,"b":2}; the second pass, over the stored side, finds b. An
    // id is skipped just at the top level and after resourceType. A stored text that is empty or
    // does not parse counts as a change, so the resource is sent again.
    struct Case {
        const char* name;
        std::string stary, nowy;
        bool zmieniony;
    } cases[] = {
        {"the same in another key order and spacing", R"({"a":1, "b":{"c":"x","d":[1,2]}})",
         R"({"b":{"d":[1,2],"c":"x"},"a":1})", false},
        {"meta skipped", R"({"resourceType":"P","meta":{"versionId":"1"}})",
         R"({"resourceType":"P","meta":{"versionId":"2","profile":["p"]}})", false},
        {"the resource's id skipped", R"({"resourceType":"P","id":"1"})", R"({"resourceType":"P","id":"2"})", false},
        {"the resource's id missing on one side", R"({"resourceType":"P"})", R"({"resourceType":"P","id":"2"})", false},
        {"another id compared", R"({"resourceType":"P","contained":[{"id":"a"}]})",
         R"({"resourceType":"P","contained":[{"id":"b"}]})", true},
        {"an id before resourceType compared", R"({"id":"1","resourceType":"P"})", R"({"id":"2","resourceType":"P"})",
         true},
        {"a key added", R"({"a":1})", R"({"a":1,"b":2})", true},
        {"a key removed (second pass)", R"({"a":1,"b":2})", R"({"a":1})", true},
        {"an extra stored array element (second pass)", R"({"coding":[{"code":"1"},{"code":"2"},{"code":"3"}]})",
         R"({"coding":[{"code":"1"},{"code":"2"}]})", true},
        {"array order matters", R"({"c":["1","2"]})", R"({"c":["2","1"]})", true},
        {"1.0 against 1", R"({"v":1.0})", R"({"v":1})", true},
        {"1 against 1", R"({"v":1})", R"({"v":1})", false},
        {"text against number", R"({"v":"1"})", R"({"v":1})", true},
        {"true against false", R"({"focal":true})", R"({"focal":false})", true},
        {"false against false", R"({"focal":false})", R"({"focal":false})", false},
        {"null against null", R"({"v":null})", R"({"v":null})", false},
        {"null against false", R"({"v":null})", R"({"v":false})", true},
        {"a text changed deep inside", R"({"code":{"coding":[{"display":"Grypa"}]}})",
         R"({"code":{"coding":[{"display":"Grypa A"}]}})", true},
        {"a stored text that does not parse", "{nie json", R"({"a":1})", true},
        {"nothing stored", "", R"({"a":1})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored text goes first and the new one second; the empty and the unparsable text are
        // tried on the stored side.
        EXPECT_EQ(ZasobZmieniony(c.stary, c.nowy), c.zmieniony);
    }
}

TEST(ZasobyFhir, SettingsOfTheP1SectionWithThePublishedDefaults)
{
    TQelParamList zmienne;
    UstawieniaZasobowFhir d = UstawieniaZasobowFhirZ(zmienne);
    EXPECT_EQ(d.Definicja("PLPatient"), "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLPatient");
    EXPECT_EQ(d.SystemPoufnosci, "urn:oid:2.16.840.1.113883.3.4424.11.1.83");
    EXPECT_EQ(d.KodPoufnosci, "N");
    // A setting of blanks counts as not given, so the confidentiality system keeps its default
    // while the base and the code are replaced. The base is the host part alone: Definicja adds
    // /fhir/StructureDefinition/ and the profile's name.
    zmienne.SetParamText("[P1]\nFhirBazaProfili=https://test.example\nFhirSystemPoufnosci=  \nFhirKodPoufnosci=R\n");
    d = UstawieniaZasobowFhirZ(zmienne);
    EXPECT_EQ(d.Definicja("PLPatient"), "https://test.example/fhir/StructureDefinition/PLPatient");
    EXPECT_EQ(d.SystemPoufnosci, "urn:oid:2.16.840.1.113883.3.4424.11.1.83");
    EXPECT_EQ(d.KodPoufnosci, "R");
}

TEST(ZasobyFhir, TheCheckerNamesTheRuleBroken)
{
    qel::test::SprawdzarkaProfiliFhir s;
    // The rules of one made-up profile: its name, the resource type, the allowed keys in their
    // order, the required keys, a fixed value by path, a reference prefix by path, and the path of
    // a date. "id" and "created" are allowed but not required, so the first case passes without an
    // id.
    s.Dodaj({"PLTest", "Basic", {"resourceType", "id", "meta", "code", "subject", "created"},
             {"meta", "code", "subject"}, {{"/code/coding/0/system", "urn:oid:1.2.3"}},
             {{"/subject/reference", "Patient/"}}, {}, {"/created"}});
    const std::string meta = R"("meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/PLTest"],)"
                             R"("security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]})";
    const std::string kod = R"("code":{"coding":[{"system":"urn:oid:1.2.3","code":"a"}]})";
    const std::string podmiot = R"("subject":{"reference":"Patient/12"})";
    auto z = [](const std::string& s) { return "{" + s + "}"; };
    // The cases depart from the kept JSON one rule at a time, so the text expected names that
    // rule. An empty result means either "kept" or "not judged": a resource whose profile has no
    // rules passes too.
    struct Case {
        const char* name;
        std::string json, wynik;
    } cases[] = {
        {"kept", z(R"("resourceType":"Basic",)" + meta + "," + kod + "," + podmiot + R"(,"created":"2021-05-04")"), ""},
        {"no profile under the base: not judged", R"({"resourceType":"Basic"})", ""},
        {"a profile without rules: not judged",
         R"({"resourceType":"Basic","meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/PLInny"]}})",
         ""},
        {"keys out of order", z(R"("resourceType":"Basic",)" + kod + "," + meta + "," + podmiot),
         "PLTest: klucz poza kolejnością: meta"},
        {"a key outside the profile", z(R"("resourceType":"Basic",)" + meta + "," + kod + "," + podmiot + R"(,"x":1)"),
         "PLTest: klucz spoza profilu: x"},
        {"a required key missing", z(R"("resourceType":"Basic",)" + meta + "," + kod),
         "PLTest: brak wymaganego klucza: subject"},
        {"another system", z(R"("resourceType":"Basic",)" + meta + R"(,"code":{"coding":[{"system":"urn:oid:9"}]},)" + podmiot),
         "PLTest: /code/coding/0/system musi być urn:oid:1.2.3"},
        {"a reference of another form", z(R"("resourceType":"Basic",)" + meta + "," + kod + R"(,"subject":{"reference":"12"})"),
         "PLTest: /subject/reference musi mieć postać Patient/id"},
        {"a date of another form",
         z(R"("resourceType":"Basic",)" + meta + "," + kod + "," + podmiot + R"(,"created":"04.05.2021")"),
         "PLTest: /created musi być datą rrrr-mm-dd"},
        {"another security code",
         R"({"resourceType":"Basic","meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/PLTest"],)"
         R"("security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"R"}]},)" + kod + "," + podmiot + "}",
         "PLTest: meta.security musi być [{system: urn:oid:2.16.840.1.113883.3.4424.11.1.83, code: N}]"},
        {"an id that is not a number", z(R"("resourceType":"Basic","id":"x",)" + meta + "," + kod + "," + podmiot),
         "PLTest: id musi być liczbą"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.Sprawdz("Basic", c.json), c.wynik);
    }
    // The same JSON that passed as Basic fails when it is handed in as Patient, so the type given
    // by the caller takes part in the check.
    EXPECT_EQ(s.Sprawdz("Patient", cases[0].json), "PLTest: resourceType musi być Basic");
}
