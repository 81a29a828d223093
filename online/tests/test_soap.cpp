// The SOAP client's reading of replies: what counts as a SOAP 1.1 message,
// what is refused before anything is read from it, and how an element's
// content is taken out with the namespaces it uses.
#include "QelSoap.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

using namespace qel;

namespace {

std::string Env(const std::string& attributes, const std::string& inner)
{
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"" + attributes + ">" + inner +
           "</s:Envelope>";
}

} // namespace

TEST(Soap, RepliesThatAreNotSoapOneOneOrCarryADtdAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"plain text", "Service Unavailable"},
        {"other root", "<html><body/></html>"},
        {"envelope without body", Env("", "<s:Header/>")},
        {"body outside the envelope namespace", Env(" xmlns:x=\"urn:x\"", "<x:Body/>")},
        {"SOAP 1.2", "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>"},
        {"external entity", "<?xml version=\"1.0\"?><!DOCTYPE s:Envelope [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" +
                                Env("", "<s:Body><a>&x;</a></s:Body>")},
        {"internal entity", "<!DOCTYPE s:Envelope [<!ENTITY x \"y\">]>" + Env("", "<s:Body><a>&x;</a></s:Body>")},
        {"external DTD", "<!DOCTYPE s:Envelope SYSTEM \"http://127.0.0.1:1/x.dtd\">" + Env("", "<s:Body/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ParseSoapReply(c.text, 200), SoapProtocolError);
    }
    const SoapReply ok = ParseSoapReply(Env("", "<s:Header><h/></s:Header><s:Body>\n<r>1</r></s:Body>"), 200);
    EXPECT_EQ(SoapLocalName(ok.BodyElement()), "r");
    EXPECT_EQ(SoapLocalName(SoapChild(ok.Header(), "h")), "h");
    EXPECT_FALSE(ok.IsFault());
}

TEST(Soap, AFaultGivesItsPartsAndItsDetailElement)
{
    const SoapReply reply = ParseSoapReply(
        Env(" xmlns:d=\"urn:d\"", "<s:Body><s:Fault><faultcode>s:Server</faultcode><faultstring> Awaria </faultstring>"
                                  "<faultactor>urn:a</faultactor><detail>\n<d:blad><kod>7</kod></d:blad></detail>"
                                  "</s:Fault></s:Body>"),
        500);
    ASSERT_TRUE(reply.IsFault());
    const SoapFaultParts parts = ReadSoapFault(reply);
    EXPECT_EQ(parts.faultcode, "s:Server");
    EXPECT_EQ(parts.faultstring, "Awaria");
    EXPECT_EQ(parts.faultactor, "urn:a");
    EXPECT_EQ(SoapLocalName(parts.detail), "blad");
    EXPECT_EQ(SoapNamespace(parts.detail), "urn:d");
    // A "Fault" outside the envelope namespace is an ordinary answer.
    EXPECT_FALSE(ParseSoapReply(Env("", "<s:Body><Fault/></s:Body>"), 200).IsFault());
}

TEST(Soap, InnerXmlCarriesTheNamespacesDeclaredAboveIt)
{
    const SoapReply reply = ParseSoapReply(
        Env(" xmlns:m=\"urn:m\" xmlns:q=\"urn:q\"",
            "<s:Body><wrap>tekst &amp; <m:a q:at=\"1\"><m:b>2</m:b></m:a><c xmlns=\"urn:c\"/></wrap></s:Body>"),
        200);
    const std::string inner = SoapInnerXml(reply.BodyElement());
    EXPECT_EQ(inner, "tekst &amp; <m:a xmlns:m=\"urn:m\" xmlns:q=\"urn:q\" q:at=\"1\"><m:b>2</m:b></m:a>"
                     "<c xmlns=\"urn:c\"/>");
    // What comes out can be put into another message as it is.
    EXPECT_TRUE(SoapXmlFragmentIsWellFormed(inner));
}

TEST(Soap, TheEnvelopeDeclaresTheNamespacesAndLeavesOutAnEmptyHeader)
{
    SoapRequest r;
    r.Namespaces = {{"a", "urn:a&b"}};
    r.BodyXml = "<a:x/>";
    EXPECT_EQ(SoapClient::Envelope(r),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
              "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:a=\"urn:a&amp;b\">"
              "<soapenv:Body><a:x/></soapenv:Body></soapenv:Envelope>");
    r.HeaderXml = "<h/>";
    EXPECT_NE(SoapClient::Envelope(r).find("<soapenv:Header><h/></soapenv:Header><soapenv:Body>"), std::string::npos);
}
