// The contract of the HTTP helper libraries over the project's HTTPS client,
// against a loopback server: the token shared by the process, the client
// credentials' token request, error statuses, bodies to files, the
// Location header, binding once and the texts of a library that cannot be had.
#include "BibliotekiHttp.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelProgramLog.h"
#include "support/TlsFake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using qel::test::TestCa;
using qel::test::TlsFake;

namespace {

// Runs the helper libraries against a loopback server whose handlers mostly echo what they
// received, so a test can check the request that was sent by looking at the answer.
class BibliotekiHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives the Authorization header back as the body; without one the body is empty, which is
        // how the tests see that no token was sent.
        fake_.Server().Get("/kto", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Authorization"), "text/plain");
        });
        // Joins the authorization, the content type and the body with "|", so one comparison
        // covers the whole token request.
        fake_.Server().Post("/token", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Authorization") + "|" + req.get_header_value("Content-Type") + "|" +
                                req.body,
                            "application/json");
        });
        fake_.Server().Post("/zle", [](const httplib::Request&, httplib::Response& res) {
            res.status = 400;
            res.set_content("{\"error\":\"bad\"}", "application/json");
        });
        fake_.Server().Post("/nowy", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_header("Location", "/zasob/7");
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        fake_.Server().Put("/zmien", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("PUT|" + req.body, "text/plain");
        });
        fake_.Server().Delete("/usun", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("DELETE", "text/plain");
        });
        fake_.Start();
        // Takes the place of the real way to get a library: it counts its calls in made_, plays a
        // library that can't be had when the name equals missing_, and otherwise builds one that
        // trusts the test CA and writes to log_.
        SetHttpBibliotekaMaker([this](const std::string& name) -> std::shared_ptr<HttpBiblioteka> {
            ++made_;
            if (name == missing_)
                return nullptr;
            HttpOptions options;
            options.CaFile = ca_.CaFile();
            return NowaBibliotekaHttp(options, &log_);
        });
    }
    void TearDown() override
    {
        // The libraries are let go while log_ still exists, because they were given its address;
        // the maker is then reset because it captured this fixture.
        ZwolnijBibliotekiHttp();
        SetHttpBibliotekaMaker({});
    }
    std::string Url(const std::string& path) const { return fake_.Base() + path; }

    TestCa ca_;
    // Declared after ca_, which signs its certificate; members are built in this order, and log_
    // needs logFile_ in the same way.
    TlsFake fake_{ca_};
    std::string logFile_ = (std::filesystem::temp_directory_path() / "notices_http.log").string();
    ProgramLog log_{logFile_};
    int made_ = 0;
    std::string missing_;
};

// Two owners work on one shared library: a sets the token and b's request carries it, then b
// clears it and a's request goes without. One call of the maker for both shows that the second
// owner didn't get a library of its own.
TEST_F(BibliotekiHttp, TheTokenSetByOneOwnerAuthorisesTheRequestsOfEveryOtherUntilCleared)
{
    TobjKelmora a, b;
    a.QelHttp_Init();
    a.QelHttp_SetToken("tok-123");
    std::string text;
    int code = 0;
    b.QelHttp_Get(Url("kto"), text, code);
    EXPECT_EQ(text, "Bearer tok-123");
    EXPECT_EQ(code, 200);
    b.QelHttp_ClearToken();
    a.QelHttp_Get(Url("kto"), text, code);
    EXPECT_EQ(text, "");
    EXPECT_EQ(made_, 1);
}

// The password holds a colon, so "klient:tajne:1" shows that name and password are joined as they
// are. The space in the scope must arrive as %20 in the form body, and the token set before must
// give way to the Basic header.
TEST_F(BibliotekiHttp, BasicAuthenticationAsksForTheTokenWithTheClientCredentials)
{
    TobjKelmora k;
    std::string answer;
    k.QelHttp_SetToken("stary");
    k.QelHttp_BasicAuthentication(R"({"username":"klient","password":"tajne:1","grant_type":"client_credentials",)"
                                  R"("scope":"doctors slots","url":")" +
                                      Url("token") + "\"}",
                                  answer);
    EXPECT_EQ(answer, "Basic " + EncodeBase64("klient:tajne:1") +
                          "|application/x-www-form-urlencoded|grant_type=client_credentials&scope=doctors%20slots");
}

// On status 400 the call throws, yet the caller's code is already 400 while the text and the
// location keep their earlier values. Callers may rely on both halves of this.
TEST_F(BibliotekiHttp, AnErrorStatusRaisesTheLastErrorLeavesTheAnswerAndWritesTheStatus)
{
    TobjKelmora k;
    std::string text = "przed";
    int code = 0;
    try {
        k.QelHttp_Post(Url("zle"), "{\"haslo\":\"sekret\"}", text, code);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Serwer odpowiedział błędem HTTP 400");
    }
    EXPECT_EQ(text, "przed");
    EXPECT_EQ(code, 400);
    std::string location = "bez zmian";
    EXPECT_THROW(k.QelHttp_PostLocation(Url("zle"), "{}", text, code, location), Error);
    EXPECT_EQ(location, "bez zmian");
    log_.LogWrite();
    std::ifstream in(logFile_);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(logFile_);
    // The request body held "sekret"; the log may name the method, the address and the status but
    // not the body.
    EXPECT_EQ(logged.find("sekret"), std::string::npos) << logged;
    EXPECT_NE(logged.find("   HTTP POST " + Url("zle") + " : status 400\n"), std::string::npos) << logged;
}

// The handler for "/nowy" echoes the content type, which shows the one each kind of POST sends:
// JSON, XML or plain text, all with charset UTF-8.
TEST_F(BibliotekiHttp, EveryKindOfRequestGivesItsBodyStatusAndLocation)
{
    TobjKelmora k;
    std::string text, location;
    int code = 0;
    k.QelHttp_PostLocation(Url("nowy"), "{\"a\":1}", text, code, location);
    EXPECT_EQ(text, "application/json; charset=UTF-8|{\"a\":1}");
    EXPECT_EQ(code, 201);
    EXPECT_EQ(location, "/zasob/7");
    k.QelHttp_PostXML(Url("nowy"), "<a/>", text, code);
    EXPECT_EQ(text, "application/xml; charset=UTF-8|<a/>");
    k.QelHttp_PostText(Url("nowy"), "linia1\nlinia2", text, code);
    EXPECT_EQ(text, "text/plain; charset=UTF-8|linia1\nlinia2");
    k.QelHttp_Put(Url("zmien"), "{}", text, code);
    EXPECT_EQ(text, "PUT|{}");
    k.QelHttp_Delete(Url("usun"), text, code);
    EXPECT_EQ(text, "DELETE");
    const std::string file = (std::filesystem::temp_directory_path() / "notices_get.txt").string();
    k.QelHttp_SetToken("t");
    // The answer goes to the file instead of a string, and the token is still sent: the file must
    // hold "Bearer t".
    k.QelHttp_GetToFile(Url("kto"), file, code);
    EXPECT_EQ(ReadFileBytes(file), "Bearer t");
    std::filesystem::remove(file);
}

// A failure isn't remembered: both tries raise the error that names the library, and once the
// maker can deliver, the same object loads without being made anew.
TEST_F(BibliotekiHttp, ALibraryThatCannotBeHadIsNamedAndTriedAgainAtTheNextUse)
{
    missing_ = "Kelmora";
    TobjKelmora k;
    for (int i = 0; i < 2; ++i) {
        try {
            k.QelHttp_Init();
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak biblioteki Kelmora");
        }
    }
    EXPECT_FALSE(k.Zaladowana());
    missing_ = "TarvelHttp";
    std::string text;
    int code = 0;
    try {
        TarvelHttp_PostText(Url("nowy"), "x", text, code);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak biblioteki TarvelHttp");
    }
    EXPECT_FALSE(TarvelHttp_Zaladowana());
    missing_.clear();
    // Counting starts again here. Two Init calls for each of the two libraries, and a request
    // after them, may add up to no more than 2 calls of the maker.
    made_ = 0;
    k.QelHttp_Init();
    k.QelHttp_Init();
    TarvelHttp_Init();
    TarvelHttp_Init();
    TarvelHttp_PostText(Url("nowy"), "x", text, code);
    EXPECT_EQ(text, "text/plain; charset=UTF-8|x");
    EXPECT_EQ(made_, 2);
}

} // namespace
