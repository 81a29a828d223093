#pragma once
// What the broker clients that write their own envelopes share: the XML
// writer of the envelopes, the login and logout envelopes, the reading of
// the raw replies, the password-expiry warning of a login reply and the
// masking of the session identifiers in the dumps.
#include "BrokerNFZ.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelSoap.h"
#include "QelXmlText.h"

#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <string>
#include <vector>

namespace qel::nfzbroker {

inline constexpr const char* kSoapEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
// What a dump shows in place of a session or token identifier.
inline constexpr const char* kMaska = "********";

// The branches whose providers log in with a provider type (and, for "SWD",
// the provider's identifier), all the branches there are, and the provider
// types. A code is looked for in the text, as the payer's login rules have
// it: one that occurs anywhere in it is accepted.
inline constexpr const char* kOddzialyZTypem = "01;04;05;06;08;09;11;12";
inline constexpr const char* kOddzialy = "01;02;03;04;05;06;07;08;09;10;11;12;13;14;15;16";
inline constexpr const char* kTypy = "SWD;LEK";


// A broker reply that is not XML, or declares a DTD or entities: nothing
// is taken from it.
inline constexpr const char* kNiepoprawnaOdpowiedzBrokera = "Niepoprawna odpowiedź brokera NFZ";

// An XML text written element by element, values escaped; one element a
// line, indented.
class Pisarz {
public:
    Pisarz() : buffer_(xmlBufferCreate()), writer_(xmlNewTextWriterMemory(buffer_, 0))
    {
        if (!buffer_ || !writer_)
            throw Error("Brak pamięci na kopertę brokera NFZ");
        xmlTextWriterSetIndent(writer_, 1);
        xmlTextWriterSetIndentString(writer_, BAD_CAST "  ");
    }
    ~Pisarz()
    {
        if (writer_)
            xmlFreeTextWriter(writer_);
        if (buffer_) {
            // The text may hold a password.
            if (buffer_->content)
                WipeBytes(buffer_->content, static_cast<std::size_t>(buffer_->use));
            xmlBufferFree(buffer_);
        }
    }
    Pisarz(const Pisarz&) = delete;
    Pisarz& operator=(const Pisarz&) = delete;

    void Deklaracja(const char* kodowanie) { Check(xmlTextWriterStartDocument(writer_, "1.0", kodowanie, nullptr)); }
    void Otworz(const char* nazwa) { Check(xmlTextWriterStartElement(writer_, BAD_CAST nazwa)); }
    void Zamknij() { Check(xmlTextWriterEndElement(writer_)); }
    void Atrybut(const char* nazwa, const std::string& wartosc)
    {
        const std::string w = XmlCharacterData(wartosc);
        Check(xmlTextWriterWriteAttribute(writer_, BAD_CAST nazwa, BAD_CAST w.c_str()));
    }
    void Element(const char* nazwa, const std::string& wartosc)
    {
        const std::string w = XmlCharacterData(wartosc);
        Check(xmlTextWriterWriteElement(writer_, BAD_CAST nazwa, BAD_CAST w.c_str()));
    }
    // Markup of the caller's, as it is.
    void Tresc(const std::string& xml)
    {
        if (!xml.empty())
            Check(xmlTextWriterWriteRaw(writer_, BAD_CAST xml.c_str()));
    }
    std::string Tekst()
    {
        Check(xmlTextWriterEndDocument(writer_));
        Check(xmlTextWriterFlush(writer_));
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                           static_cast<std::size_t>(xmlBufferLength(buffer_)));
    }

private:
    static void WipeBytes(xmlChar* bytes, std::size_t size)
    {
        volatile xmlChar* p = bytes;
        for (std::size_t i = 0; i < size; ++i)
            p[i] = 0;
    }
    static void Check(int rc)
    {
        if (rc < 0)
            throw Error("Nie można zapisać koperty brokera NFZ");
    }
    xmlBufferPtr buffer_;
    xmlTextWriterPtr writer_;
};

// Who logs in: the NFZ branch, the provider type and identifier (empty when
// the branch needs none), the doctor identifier (may be empty), the login
// and the password.
struct DaneLogowaniaBrokera {
    std::string FId_ow, FType, FidntSwd, FIdntLek, FLogin, FPass;
};
// The login envelope: one credential item each, "type", "idntSwd" and
// "idntLek" only when set; for a dump the password is left out (doZrzutu)
// or replaced by the mask.
std::string KopertaLogowaniaBrokera(const BrokerNFZSettings& settings, const DaneLogowaniaBrokera& dane,
                                    const std::string& hasloWKopercie);
// The logout envelope with both headers.
std::string KopertaWylogowaniaBrokera(const BrokerNFZSettings& settings, const std::string& session,
                                      const std::string& token);
// The warning of a login return text ("[001]" with its days, "[002]",
// "[003]"); empty for any other. What stands between the days and "dni"
// is the caller's: the waiting lists write nothing, the insurance checks a blank.
std::string OstrzezenieWygasnieciaHasla(const std::string& loginReturn, const char* poLiczbie = "");

xmlNode* PierwszyElement(xmlNode* node, const char* nazwa);
// The first element of that local name written with that prefix (the
// broker's "ns1" / "ns3", our "brok"), else the first of that local name.
xmlNode* ElementZPrefiksem(xmlNode* root, const char* prefiks, const char* nazwa);
// A work file created new (exclusively, mode 0600) with the bytes; an old one
// of the same name is removed first, a failed write removes it again.
void NowyPlikRoboczy(const std::string& sciezka, const std::string& bajty);
xmlNode* PierwszyWOdpowiedzi(const SoapReply& reply, const char* nazwa);
std::string AtrybutElementu(xmlNode* element, const char* nazwa);
std::string DataWywolania();
std::vector<std::string> IdentyfikatoryOdpowiedzi(const std::string& reply, std::vector<std::string> known);
std::string Zamaskowany(std::string text, const std::vector<std::string>& identyfikatory);
SoapReply Wywolanie(SoapClient& client, const SoapRequest& request);

} // namespace qel::nfzbroker
