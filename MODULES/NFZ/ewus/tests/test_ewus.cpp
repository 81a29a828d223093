// The eWUŚ check against the fake broker over HTTPS on 127.0.0.1: what the
// three calls carry (each validated against the broker's published schemas
// and the status query against its schema), the dates, every reply kind of
// the service read into the last answer and into a group list, the
// password-expiry warnings, the failures and the refused replies.
#include "dSAOAP_NFZ.h"

#include "BrokerNFZ.h"
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "support/BrokerSchemas.h"
#include "support/FakeBroker.h"
#include "support/ScopedTimeZone.h"
#include "support/XmlSchemaCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace qel;
using qel::test::FakeBroker;
using qel::test::ValidateBrokerElement;
using qel::test::ValidateBrokerEnvelope;

namespace {

using Zone = qel::test::ScopedTimeZone;

// Each test gets its own fixture object, and with it a fresh fake broker, request list, log and
// hourglass record. Only OstatniaOdpowiedzEWUS and the user interaction are shared by the whole
// process, so SetUp resets the one and replaces the other.
class Ewus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last answer is a global that outlives the modules; without this reset a test could
        // pass on values left by the one before it.
        OstatniaOdpowiedzEWUS = WynikSprawdzeniaEWUS{};
        scripted_ = std::make_shared<ScriptedInteraction>();
        // SetUserInteraction hands back the interaction it replaces; TearDown puts that one back,
        // so the scripted one does not leak into other tests.
        previous_ = SetUserInteraction(scripted_);
        fake_.AddUser("jan", "Sekret1");
        for (const auto& [name, answer] : FakeBroker::EwusKinds())
            fake_.AnswerEwus(Pesel(name), answer);
    }
    void TearDown() override { SetUserInteraction(previous_); }

    // One PESEL per reply kind.
    static std::string Pesel(const std::string& kind)
    {
        // The position of the kind, padded to two digits, completes the nine fixed digits to
        // eleven: position 3 gives 44051401403, position 12 gives 44051401412. SetUp and the tests
        // agree on a PESEL only while EwusKinds() keeps its order and has at most 100 entries.
        int i = 0;
        for (const auto& [name, answer] : FakeBroker::EwusKinds()) {
            if (name == kind)
                return "440514014" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            ++i;
        }
        // An unknown kind falls outside the 440514014 range, so a misspelt name cannot pick up the
        // answer of another kind.
        return "00000000000";
    }

    // The hooks capture this fixture, so neither the context nor a module built from it may be
    // used after the test ends.
    KontekstEWUS Kontekst()
    {
        KontekstEWUS k;
        k.Ustawienia = fake_.Settings();
        // Written into the status query with two decimals and a comma, as "7,25".
        k.WersjaBazy = 7.25;
        k.Klepsydra = [this](bool on) { busy_.push_back(on); };
        k.Log = [this](const std::string& line) { log_.push_back(line); };
        return k;
    }

    // Runs the whole exchange: login, check, logout. An exception passes through and the status is
    // lost with it, so a test that needs the status after a failure calls SprawdzUprawnieniaEWUS
    // itself.
    std::string Check(const std::string& pesel, const std::string& password = "Sekret1")
    {
        std::string status;
        SprawdzUprawnieniaEWUS(Kontekst(), "jan", password, "15", "", "", "", pesel, status);
        return status;
    }

    // Counts from the start of the test, not from the last check, so callers compare either the
    // whole history or just its end.
    std::vector<std::string> Operations() const
    {
        std::vector<std::string> out;
        for (const auto& r : fake_.Requests())
            out.push_back(r.element);
        return out;
    }

    // Builds the list with the columns the group check fills in. An empty string in pesels makes a
    // row without a PESEL. The cursor is left on the last appended row, so readers go back with
    // First().
    static std::unique_ptr<TQelClientDataSet> List(const std::vector<std::string>& pesels)
    {
        auto ds = std::make_unique<TQelClientDataSet>();
        for (const char* f : {"Pesel", "Status", "OpisStatusu", "Blad", "Uwagi", "NazwImieEWUS", "ozn_rec"})
            ds->AddField(f, TFieldType::ftString, 400);
        // Holds the whole reply text, hence a memo and not one of the 400-character fields.
        ds->AddField("Dane", TFieldType::ftMemo);
        ds->CreateDataSet();
        for (const std::string& p : pesels) {
            ds->Append();
            ds->FieldByName("Pesel").SetAsString(p);
            ds->Post();
        }
        return ds;
    }

    FakeBroker fake_;
    std::shared_ptr<ScriptedInteraction> scripted_;
    std::shared_ptr<UserInteraction> previous_;
    // One entry per call of the hourglass hook; {true, false} is a single exchange, shown once and
    // taken away once.
    std::vector<bool> busy_;
    std::vector<std::string> log_;
};

} // namespace

TEST_F(Ewus, TheThreeRequestsCarryWhatTheServiceAsksAndValidate)
{
    // The check carries a date written with the local offset, so the zone is fixed to keep the
    // request independent of the machine.
    Zone zone("Europe/Warsaw");
    struct Case {
        const char* name;
        std::string type, swd, lek;
        std::vector<std::string> credentials;
    };
    // Empty type, swd and lek are left out of the credentials altogether, not sent as empty
    // values. The order is part of the expectation: domain comes first and login last. The
    // password travels beside the list, not in it.
    const std::vector<Case> cases = {
        {"domain and login only", "", "", "", {"domain=15", "login=jan"}},
        {"all five", "SWD", "123456789", "LEK1",
         {"domain=15", "type=SWD", "idntSwd=123456789", "idntLek=LEK1", "login=jan"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdmSAOAP_NFZ dm(Kontekst());
        // ZadanieLogowania takes no arguments and builds its request from what LoginNFZ was given,
        // so the login has to come first.
        dm.LoginNFZ("jan", "Sekret1", "15", c.type, c.swd, c.lek);
        std::vector<std::string> names;
        // Binding to the member of the returned object keeps that whole temporary alive for the
        // loop; a getter returning a reference would not do so before C++23. A credential without
        // a string value shows up as "?" and fails the comparison.
        for (const auto& p : dm.ZadanieLogowania().credentials)
            names.push_back(p.name_ + "=" + p.value.stringValue.value_or("?"));
        EXPECT_EQ(names, c.credentials);
        EXPECT_EQ(dm.ZadanieLogowania().password, "Sekret1");
        EXPECT_EQ(ValidateBrokerEnvelope(dm.Auth().LoginEnvelope(dm.ZadanieLogowania())), std::vector<std::string>{});
        dm.LogoutNFZ();
    }
    const std::string query = "<ewus:status_cwu_pyt xmlns:ewus=\"https://ewus.nfz.gov.pl/ws/broker/ewus/status_cwu/v5\">"
                              "<ewus:numer_pesel>44051401458</ewus:numer_pesel><ewus:system_swiad nazwa=\"S.TARVEL\" "
                              "wersja=\"7,25\"></ewus:system_swiad></ewus:status_cwu_pyt>";
    // This module is not logged in: building the query and the check request needs only the
    // context.
    TdmSAOAP_NFZ dm(Kontekst());
    EXPECT_EQ(dm.ZapytanieStatusu("44051401458"), query);
    EXPECT_EQ(ValidateBrokerElement(query), std::vector<std::string>{});
    const nfzbroker::executeService check = dm.ZadanieSprawdzenia("44051401458");
    // The location namespace is the bare domain followed by kEwusLocationPath, without the scheme
    // that the status namespace has. The two also write the version differently: "5.0" here, "v5"
    // at the end of the status namespace.
    EXPECT_EQ(check.location.namespace_, "nfz.gov.pl/ws/broker/cwu");
    EXPECT_EQ(check.location.localname, "checkCWU");
    EXPECT_EQ(check.location.version, "5.0");

    // Through the fake, which validates every part of every request.
    const std::size_t before = fake_.Requests().size();
    EXPECT_EQ(Check("44051401458"), "0");
    auto seen = fake_.Requests();
    // Drops the requests of the modules above, which logged in and out through the same fake, so
    // that indexes 0 to 2 are the three calls of this one check.
    seen.erase(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(before));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].element + " " + seen[1].element + " " + seen[2].element, "login executeService logout");
    for (const auto& r : seen) {
        EXPECT_EQ(r.schemaErrors, std::vector<std::string>{}) << r.element;
        // rfind with position 0 can match only at the very start, so this is a "starts with" test:
        // the XML declaration must open the body.
        EXPECT_EQ(r.body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << r.element;
    }
    // The check and the logout must both carry the session and token of the login. Two empty
    // strings would compare equal too, which is why the session is also required to be non-empty.
    EXPECT_EQ(seen[1].session, seen[2].session);
    EXPECT_EQ(seen[1].token, seen[2].token);
    EXPECT_FALSE(seen[1].session.empty());
    // The name of the sending system is the installation's.
    KontekstEWUS k = Kontekst();
    k.Ustawienia.NazwaSystemuWyrMed = "Przychodnia 2";
    EXPECT_NE(TdmSAOAP_NFZ(k).ZapytanieStatusu("1").find("nazwa=\"Przychodnia 2\""), std::string::npos);
}

TEST_F(Ewus, ThePublishedStatusQuerySchemaAcceptsTheQuery)
{
    const std::string path = qel::test::PublishedEwusSchemaPath();
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "the payer's eWUŚ status schema is not in the repository yet: " << path;
    // A missing schema skips the test, while one that is present but does not compile fails it at
    // the assertion below.
    qel::test::XmlSchemaCheck schema;
    schema.CompileFile(path);
    ASSERT_TRUE(schema.Compiled());
    EXPECT_EQ(schema.Problems(TdmSAOAP_NFZ(Kontekst()).ZapytanieStatusu("44051401458")),
              std::vector<std::string>{});
}

TEST_F(Ewus, TheDateEndsInZWithoutAnOffsetAndInTheLocalOffsetElsewhere)
{
    // A TDateTime is a day count with the time as a fraction, so date and time are simply added.
    // The last argument of EncodeTime is milliseconds: 45 must come out as ".045", not ".45".
    const TDateTime january = EncodeDate(2027, 1, 15) + EncodeTime(10, 20, 30, 45);
    const TDateTime july = EncodeDate(2027, 7, 15) + EncodeTime(10, 20, 30, 45);
    {
        // The inner block ends this zone before the next one is set.
        Zone zone("UTC");
        EXPECT_EQ(nfzbroker::XsdDateTime(january), "2027-01-15T10:20:30.045Z");
    }
    Zone zone("Europe/Warsaw");
    EXPECT_EQ(nfzbroker::XsdDateTime(january), "2027-01-15T10:20:30.045+01:00");
    // The offset follows the date being written, not the day the test runs: the same clock time
    // gets +01:00 in January and +02:00 in July.
    EXPECT_EQ(nfzbroker::XsdDateTime(july), "2027-07-15T10:20:30.045+02:00");
}

TEST_F(Ewus, EveryReplyKindIsReadIntoTheLastAnswerAndIntoTheGroupList)
{
    struct Case {
        const char* kind;
        std::string status, nazwisko, imie, ozn, informacje, uwagi, nazwImie;
    };
    // The status is two codes joined, so "11" is "1" followed by "1", while "-1" has no second
    // part. The quarantine marker is treated differently in the two places: the last answer keeps
    // "[KW 1501]MAŁY" as the surname, but the group row moves "KW 1501" without its brackets to
    // Uwagi and shows "MAŁY ADAM" as the name.
    const std::vector<Case> cases = {
        {"ubezpieczony", "11", "KOWALSKI", "JAN", "DN", "", "", "KOWALSKI JAN"},
        {"nieubezpieczony", "10", "NOWAK", "ANNA", "", "", "", "NOWAK ANNA"},
        {"brak w rejestrze", "0", "", "", "", "", "", ""},
        {"nieaktualny PESEL", "-1", "", "", "", "", "", ""},
        {"zmarły", "10", "ZIMNY", "ŁUKASZ", "", "W - Osoba zmarła", "W - Osoba zmarła", "ZIMNY ŁUKASZ"},
        {"cudzoziemiec UE", "11", "DUPONT", "JEAN", "", "I - Pacjent uprawniony na podstawie przepisów o koordynacji",
         "I - Pacjent uprawniony na podstawie przepisów o koordynacji", "DUPONT JEAN"},
        {"cudzoziemiec specustawa", "11", "SZEWCZENKO", "OLENA", "", "I - Pacjent uprawniony na podstawie specustawy",
         "I - Pacjent uprawniony na podstawie specustawy", "SZEWCZENKO OLENA"},
        {"cudzoziemiec nieznany", "0", "", "", "", "", "", ""},
        {"kwarantanna", "11", "[KW 1501]MAŁY", "ADAM", "", "", "KW 1501", "MAŁY ADAM"},
        {"dwie informacje", "11", "WRÓBEL", "EWA", "", "I - Pacjent dializowany; O - Uprawnienia dodatkowe",
         "I - Pacjent dializowany; O - Uprawnienia dodatkowe", "WRÓBEL EWA"},
    };
    std::vector<std::string> pesels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        pesels.push_back(Pesel(c.kind));
        // Taken before the exchange as a lower bound for the stored time of the check.
        const TDateTime before = Now();
        EXPECT_EQ(Check(Pesel(c.kind)), c.status);
        const WynikSprawdzeniaEWUS& o = OstatniaOdpowiedzEWUS;
        EXPECT_EQ(o.Status, c.status);
        EXPECT_EQ(o.Nazwisko, c.nazwisko);
        EXPECT_EQ(o.Imie, c.imie);
        EXPECT_EQ(o.Ozn_rec, c.ozn);
        EXPECT_EQ(o.Informacje, c.informacje);
        EXPECT_GE(o.CzasSprawdzenia, before);
        const auto seen = fake_.Requests();
        ASSERT_GE(seen.size(), 2u);
        // After a successful check the last request is the logout, so the answer to the check is
        // the one before it: with three requests that is index 1.
        EXPECT_EQ(o.Dane, DecodePolishCharRefs(seen[seen.size() - 2].reply));
    }
    // The PESELs were collected in the order of the cases, so the rows and the cases can be walked
    // in step.
    auto list = List(pesels);
    SprawdzUprawnieniaGrupowoEWUS(Kontekst(), "jan", "Sekret1", "15", "", "", "", *list, false, false);
    list->First();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_FALSE(list->Eof());
        EXPECT_EQ(TrimmedText(*list, "Status"), c.status);
        EXPECT_EQ(TrimmedText(*list, "OpisStatusu"), OpisStatusuEWUS(c.status, ""));
        // Only "11" leaves Blad empty; other statuses, "10" included, mark the row with "?".
        EXPECT_EQ(TrimmedText(*list, "Blad"), c.status == "11" ? "" : "?");
        EXPECT_EQ(TrimmedText(*list, "Uwagi"), c.uwagi);
        // The list's text fields keep no trailing blanks.
        EXPECT_EQ(TrimmedText(*list, "NazwImieEWUS"), c.nazwImie);
        EXPECT_EQ(TrimmedText(*list, "ozn_rec"), c.ozn);
        EXPECT_NE(FieldText(*list, "Dane").find("status_cwu_odp"), std::string::npos);
        list->Next();
    }
    // Covers the single checks as well as the group run: each session opened in this test must
    // have been closed by its logout.
    EXPECT_EQ(fake_.OpenSessions(), 0u);
}

TEST_F(Ewus, AGroupGoesOnPastFailedRowsAndLeavesRowsWithoutPeselAlone)
{
    // Rows: insured, no PESEL, a service error, an expired session, not insured.
    auto list = List({Pesel("ubezpieczony"), "", Pesel("błąd usługi"), Pesel("dwie informacje"),
                      Pesel("nieubezpieczony")});
    // login, check 1, check 3 answer as usual; the fourth call meets an
    // expired session.
    fake_.FailNextWith("sessionError", 3);
    SprawdzUprawnieniaGrupowoEWUS(Kontekst(), "jan", "Sekret1", "15", "", "", "", *list, false, false);
    std::vector<std::string> rows;
    for (list->First(); !list->Eof(); list->Next())
        rows.push_back(TrimmedText(*list, "Status") + "|" +
                       TrimmedText(*list, "OpisStatusu"));
    // A failed check leaves Status empty and puts the error text in OpisStatusu. In the row
    // without a PESEL both stay empty.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "11|ubezpieczenie potwierdzone",
                        "|",
                        "|Błąd usługi eWUŚ dla " + Pesel("błąd usługi"),
                        "|Wymuszony błąd sessionError",
                        "10|brak ubezpieczenia",
                    }));
    // Five rows give four checks, as the row without a PESEL sends nothing. Unlike a single check,
    // the group run still logs out after rows have failed.
    EXPECT_EQ(Operations(), (std::vector<std::string>{"login", "executeService", "executeService", "executeService",
                                                      "executeService", "logout"}));
    // The hourglass goes up once around the whole run, not once for each row.
    EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
}

TEST_F(Ewus, AFailedLoginSendsNothingElseAndEverySuccessfulCheckLogsOut)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string password;
        std::string message;
    };
    // The third argument makes this user's password an expired one, which is used after the table
    // of cases.
    fake_.AddUser("stary", "Sekret1", true);
    const std::vector<Case> cases = {
        {"wrong password", [] {}, "zle", "Błędny login lub hasło"},
        {"server error", [this] { fake_.FailNextWith("serverError"); }, "Sekret1", "Wymuszony błąd serverError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = fake_.Requests().size();
        // Runs after the requests are counted and right before the check, so a failure set up here
        // meets the login, the first call.
        c.arrange();
        busy_.clear();
        try {
            Check(Pesel("ubezpieczony"), c.password);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Exactly one more request: the refused login, with neither a check nor a logout after it.
        EXPECT_EQ(fake_.Requests().size(), before + 1);
        // The hourglass is taken away on the way out through an exception too.
        EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
    }
    // An expired password.
    std::string status;
    EXPECT_THROW(SprawdzUprawnieniaEWUS(Kontekst(), "stary", "Sekret1", "15", "", "", "", "1", status),
                 nfzbroker::passExpiredError);
    // The status is set to "?" before the login, so a caller who catches the exception finds that
    // and not an older answer.
    EXPECT_EQ(status, "?");
    // An empty login or password is not sent at all.
    const std::size_t before = fake_.Requests().size();
    EXPECT_THROW(SprawdzUprawnieniaEWUS(Kontekst(), "", "Sekret1", "15", "", "", "", "1", status), Error);
    EXPECT_THROW(SprawdzUprawnieniaEWUS(Kontekst(), "jan", "", "15", "", "", "", "1", status), Error);
    EXPECT_EQ(fake_.Requests().size(), before);
    // A check that fails is not followed by a logout; one that answers is.
    EXPECT_THROW(Check(Pesel("błąd usługi")), nfzbroker::serviceError);
    EXPECT_EQ(Operations().back(), "executeService");
    // The failed check above sent no logout and so left its session open; it is dropped here, or
    // the count of open sessions at the end would not be zero.
    fake_.ExpireSessions();
    for (const char* kind : {"ubezpieczony", "kwarantanna"}) {
        Check(Pesel(kind));
        const auto seen = fake_.Requests();
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.back().element, "logout");
        EXPECT_EQ(seen.back().reply.find("Fault"), std::string::npos);
    }
    EXPECT_EQ(fake_.OpenSessions(), 0u);
}

TEST_F(Ewus, ThePasswordExpiryWarnings)
{
    const std::string second = "\n\rProszę zmienić hasło po stronie właściwego systemu portalowego w OW NFZ";
    struct Case {
        std::string loginReturn;
        bool blokada, bezWyswietlania;
        std::string stored;
        bool shown;
    };
    // For [001] the number of days is read from the braces, so a text without them gives no
    // warning. [003] needs some text after the code: "x" is enough, nothing is not. The first flag
    // suppresses both storing and showing the warning; the second still stores it and only keeps
    // it from being shown.
    const std::vector<Case> cases = {
        {"[000] Użytkownik został prawidłowo zalogowany.", false, false, "", false},
        {"[001] Hasło wygaśnie za {5} dni", false, false, "Uwaga! Za 5 dni hasło wygaśnie!" + second, true},
        {"[001] Hasło wygaśnie wkrótce", false, false, "", false},
        {"[002] Hasło wygaśnie jutro", false, false, "Uwaga! Za 1 dzień hasło wygaśnie!" + second, true},
        {"[003] Hasło wygaśnie dziś", false, false, "Uwaga! Z końcem dnia dzisiejszego hasło wygaśnie!" + second, true},
        {"[003] x", false, false, "Uwaga! Z końcem dnia dzisiejszego hasło wygaśnie!" + second, true},
        {"[003] ", false, false, "", false},
        {"[002] Hasło wygaśnie jutro", true, false, "", false},
        {"[002] Hasło wygaśnie jutro", true, true, "", false},
        {"[002] Hasło wygaśnie jutro", false, true, "Uwaga! Za 1 dzień hasło wygaśnie!" + second, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loginReturn + (c.blokada ? " blokada" : "") + (c.bezWyswietlania ? " bez wyświetlania" : ""));
        // An old warning is planted so that an empty expected value proves the login cleared it,
        // rather than that nothing was ever written.
        OstatniaOdpowiedzEWUS.KomunikatHasla = "poprzedni";
        scripted_->infos.clear();
        fake_.SetLoginReturn(c.loginReturn);
        auto list = List({Pesel("ubezpieczony")});
        // The group routine is used because the two flags are parameters of that one only.
        SprawdzUprawnieniaGrupowoEWUS(Kontekst(), "jan", "Sekret1", "15", "", "", "", *list, c.blokada,
                                      c.bezWyswietlania);
        EXPECT_EQ(OstatniaOdpowiedzEWUS.KomunikatHasla, c.stored);
        EXPECT_EQ(scripted_->infos, c.shown ? std::vector<std::string>{c.stored} : std::vector<std::string>{});
    }
}

TEST_F(Ewus, APolishPasswordArrivesAsUtf8AndNeverReachesTheLogOrAMessage)
{
    const std::string password = "Zażółć gęślą jaźń";
    fake_.AddUser("jan", password);
    EXPECT_EQ(Check(Pesel("ubezpieczony"), password), "11");
    const auto seen = fake_.Requests();
    ASSERT_FALSE(seen.empty());
    // The Polish letters must stand in the body as they are, in UTF-8, not as character
    // references.
    EXPECT_NE(seen.front().body.find("<auth:password>" + password + "</auth:password>"), std::string::npos);
    for (const std::string& line : log_)
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    // A fault that echoes the password shows it masked in a group row.
    fake_.AnswerEwus("12345678901", {"", "", "", "", "", {}, "serviceError"});
    auto list = List({"12345678901"});
    SprawdzUprawnieniaGrupowoEWUS(Kontekst(), "jan", password, "15", "", "", "", *list, false, false);
    list->First();
    EXPECT_EQ(TrimmedText(*list, "OpisStatusu"), "Błąd usługi eWUŚ dla 12345678901");
    for (const std::string& line : log_)
        EXPECT_EQ(line.find(password), std::string::npos) << line;
}

TEST_F(Ewus, TlsVerifiesTheServerAndHostileRepliesAreRefusedLeavingNothingStored)
{
    // An authority other than the one the fake's certificate comes from; trusting only this one
    // must make the connection fail.
    qel::test::TestCa other;
    KontekstEWUS untrusted = Kontekst();
    untrusted.Ustawienia.CaFile = other.CaFile();
    std::string status;
    // Returns the text of the transport error. Other kinds of exception are not caught and fail
    // the test, and "accepted" cannot match the prefixes expected below.
    auto transportMessage = [&](const KontekstEWUS& k) {
        try {
            SprawdzUprawnieniaEWUS(k, "jan", "Sekret1", "15", "", "", "", "1", status);
        } catch (const SoapTransportError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    const std::string base = fake_.Base();
    // The client's message names the service and the refused certificate;
    // the rest is the TLS library's own reason.
    const std::string untrustedText = transportMessage(untrusted);
    EXPECT_EQ(untrustedText.rfind("Brak połączenia z usługą " + base + nfzbroker::kEwusAuthPath +
                                      " : certyfikat serwera nie jest zaufany : ",
                                  0),
              0u)
        << untrustedText;
    KontekstEWUS wrongHost = Kontekst();
    // The last colon is the one before the port, as the scheme has a colon of its own: a base
    // ending in ":40001" yields ":40001". The server and authority stay the same and only the name
    // differs, so the refusal is about the host name.
    const std::string localhost = "https://localhost" + base.substr(base.rfind(':'));
    wrongHost.Ustawienia.EwusHost = localhost;
    const std::string wrongHostText = transportMessage(wrongHost);
    EXPECT_EQ(wrongHostText.rfind("Brak połączenia z usługą " + localhost + nfzbroker::kEwusAuthPath +
                                      " : certyfikat serwera nie jest zaufany : ",
                                  0),
              0u)
        << wrongHostText;
    EXPECT_NE(wrongHostText.find("host name"), std::string::npos) << wrongHostText;
    // Both connections broke off before any request was read, so the login with its password was
    // not delivered.
    EXPECT_TRUE(fake_.Requests().empty());

    // This kind fills Informacje as well, so none of the four fields compared below is trivially
    // empty.
    Check(Pesel("dwie informacje"));
    // A copy, not a reference: a reference to the global would compare it with itself.
    const WynikSprawdzeniaEWUS stored = OstatniaOdpowiedzEWUS;
    ASSERT_FALSE(stored.Informacje.empty());
    std::string deep;
    // 5000 tags of three characters are only 15,000 characters, tiny beside the 52,428,800 blanks
    // of the "50 MB" case.
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    const std::string env = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>";
    const std::vector<std::pair<const char*, std::string>> hostile = {
        {"DTD", "<?xml version=\"1.0\"?><!DOCTYPE e [<!ELEMENT e ANY>]>" + env + "</soapenv:Body></soapenv:Envelope>"},
        {"entity", "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaa\">]>" + env + "&a;</soapenv:Body></soapenv:Envelope>"},
        {"50 MB", env + std::string(50u << 20, ' ') + "</soapenv:Body></soapenv:Envelope>"},
        {"deep nesting", env + deep + "</soapenv:Body></soapenv:Envelope>"},
    };
    for (const auto& [name, body] : hostile) {
        SCOPED_TRACE(name);
        fake_.ReplyNextWith(body, 200, "text/xml", 1);   // the login answers, the check gets this
        const auto start = std::chrono::steady_clock::now();
        try {
            Check(Pesel("nieubezpieczony"));
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        // Refusing must also be quick: a reply that is turned down only after long parsing fails
        // here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(OstatniaOdpowiedzEWUS.Status, stored.Status);
        EXPECT_EQ(OstatniaOdpowiedzEWUS.Nazwisko, stored.Nazwisko);
        EXPECT_EQ(OstatniaOdpowiedzEWUS.Dane, stored.Dane);
        EXPECT_EQ(OstatniaOdpowiedzEWUS.Informacje, stored.Informacje);
        // A refused reply counts as a failed check, so no logout follows it.
        EXPECT_EQ(Operations().back(), "executeService");
    }
}

TEST_F(Ewus, ThePatientRegistersCheckMapsTheLastAnswer)
{
    // The check takes a function instead of a context, so the settings can be fetched when a check
    // is made and not when this object is built.
    SprawdzanieUprawnienEWUS_NFZ check([this] { return Kontekst(); });
    OdpowiedzEWUS_Sprawdzenia o;
    check.SprawdzUprawnieniaEWUS("jan", "Sekret1", "15", "", "", "", Pesel("ubezpieczony"), o);
    EXPECT_EQ(o.Status, "11");
    EXPECT_EQ(o.Nazwisko, "KOWALSKI");
    EXPECT_EQ(o.Imie, "JAN");
    EXPECT_EQ(o.UprRec, "DN");
    EXPECT_EQ(o.Informacje, "");
    EXPECT_EQ(o.Odpowiedz, OstatniaOdpowiedzEWUS.Dane);
    // Exact equality holds because the time is taken over from the last answer, not read from the
    // clock a second time.
    EXPECT_EQ(o.Czas, OstatniaOdpowiedzEWUS.CzasSprawdzenia);
    EXPECT_NE(o.Odpowiedz.find("status_cwu_odp"), std::string::npos);
}

namespace {

// Reads the file in binary, so its bytes are compared unchanged apart from line ends at the very
// end, which editors add and the envelopes lack. A file that cannot be opened yields an empty
// string and so fails the comparison.
std::string GoldenFile(const std::string& name)
{
    const std::string path = std::string(QEL_SOURCE_DIR) + "/MODULES/NFZ/ewus/tests/data/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

TEST_F(Ewus, TheRequestsEqualTheirGoldenFiles)
{
    Zone zone("Europe/Warsaw");
    KontekstEWUS k = Kontekst();
    TdmSAOAP_NFZ dm(k);
    struct Case {
        const char* file;
        std::function<std::string()> envelope;
    };
    // Uses a module of its own for each call. The logout does not clear the stored login data, so
    // the request can still be built afterwards.
    auto login = [&](const std::string& type, const std::string& swd, const std::string& lek) {
        TdmSAOAP_NFZ d(k);
        d.LoginNFZ("jan", "Sekret1", "15", type, swd, lek);
        d.LogoutNFZ();
        return d.Auth().LoginEnvelope(d.ZadanieLogowania());
    };
    // This module does not log in; a fixed session and token stand in for those a broker would
    // assign, so that the envelopes are the same on each run.
    dm.Auth().Send().session = nfzbroker::session{"SES1"};
    dm.Auth().Send().token = nfzbroker::authToken{"TOK1"};
    // The service client keeps its own headers, so the session and token have to be copied to it
    // for the check.
    dm.ServiceBroker().Send() = dm.Auth().Send();
    const std::vector<Case> cases = {
        {"login_domena_login.xml", [&] { return login("", "", ""); }},
        {"login_pelny.xml", [&] { return login("SWD", "123456789", "LEK1"); }},
        {"checkCWU.xml",
         [&] {
             nfzbroker::executeService r = dm.ZadanieSprawdzenia("44051401458");
             // Together with the zone set above this is written as 2027-01-15T10:20:30.045+01:00
             // on each run.
             r.date = EncodeDate(2027, 1, 15) + EncodeTime(10, 20, 30, 45);
             return dm.ServiceBroker().ExecuteServiceEnvelope(r);
         }},
        {"logout.xml", [&] { return dm.Auth().LogoutEnvelope(std::string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Called once per case and kept, because the login builders run a real login and logout
        // against the fake each time.
        const std::string envelope = c.envelope();
        EXPECT_EQ(envelope, GoldenFile(c.file));
        EXPECT_EQ(ValidateBrokerEnvelope(envelope), std::vector<std::string>{});
    }
}

TEST_F(Ewus, TheStatusNamespaceRootAndTheSystemNameAreSettings)
{
    TQelParamList ini;
    EXPECT_EQ(nfzbroker::ReadBrokerNFZSettings(ini).EwusStatusRoot, "https://ewus.nfz.gov.pl");
    // The root ends in a slash and the status path begins with one; the namespace expected below
    // has a single slash at the joint.
    ini.WriteAsString("BROKER_NFZ", "EwusStatusRoot", "https://ewus.example/");
    ini.WriteAsString("BROKER_NFZ", "NazwaSystemuWyrMed", "Gabinet");
    // WersjaBazy stays 0 and is still written with two decimals, as "0,00"; the hooks stay unset.
    KontekstEWUS k;
    k.Ustawienia = nfzbroker::ReadBrokerNFZSettings(ini);
    TdmSAOAP_NFZ dm(k);
    EXPECT_EQ(dm.PrzestrzenStatusu(), "https://ewus.example/ws/broker/ewus/status_cwu/v5");
    EXPECT_EQ(dm.ZapytanieStatusu("1"),
              "<ewus:status_cwu_pyt xmlns:ewus=\"https://ewus.example/ws/broker/ewus/status_cwu/v5\">"
              "<ewus:numer_pesel>1</ewus:numer_pesel><ewus:system_swiad nazwa=\"Gabinet\" wersja=\"0,00\">"
              "</ewus:system_swiad></ewus:status_cwu_pyt>");
}

TEST_F(Ewus, AFailedCheckReachesTheCallerWithItsTextAndStoresNothing)
{
    Check(Pesel("dwie informacje"));
    const WynikSprawdzeniaEWUS stored = OstatniaOdpowiedzEWUS;
    struct Case {
        const char* name;
        std::function<void(TdmSAOAP_NFZ&)> arrange;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"expired session", [this](TdmSAOAP_NFZ&) { fake_.ExpireSessions(); }, "Sesja nieaktywna"},
        {"server error", [this](TdmSAOAP_NFZ&) { fake_.FailNextWith("serverError"); }, "Wymuszony błąd serverError"},
        {"service error", [](TdmSAOAP_NFZ&) {}, "Błąd usługi eWUŚ dla " + Pesel("błąd usługi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdmSAOAP_NFZ dm(Kontekst());
        dm.LoginNFZ("jan", "Sekret1", "15", "", "", "");
        // Arranged after the login, so that the failure meets the check and not the login.
        c.arrange(dm);
        // The service error is triggered by the PESEL, which is why its arrange step is empty. The
        // other cases ask for a kind whose answer differs from the stored one, so an overwritten
        // answer would show.
        const std::string pesel = std::string(c.name) == "service error" ? Pesel("błąd usługi") : Pesel("nieubezpieczony");
        try {
            dm.WeryfikacjaUprawnien(pesel);
            ADD_FAILURE() << "accepted";
        } catch (const nfzbroker::BaseException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(OstatniaOdpowiedzEWUS.Status, stored.Status);
        EXPECT_EQ(OstatniaOdpowiedzEWUS.Nazwisko, stored.Nazwisko);
        EXPECT_EQ(OstatniaOdpowiedzEWUS.Dane, stored.Dane);
        EXPECT_EQ(OstatniaOdpowiedzEWUS.Informacje, stored.Informacje);
        // The time is compared as well: a failed check must not even make the old answer look
        // newer.
        EXPECT_EQ(OstatniaOdpowiedzEWUS.CzasSprawdzenia, stored.CzasSprawdzenia);
    }
}
