/*
 * Supplies the service description and the request checks that make the general FakeUslugaP1 act
 * as the e-declaration service. The constructor hands Definicja() to the base class, and with it
 * pointers to Validate and Action. Validate joins the schema problems to those of
 * ProblemyKontekstuDeklaracji, so an empty list means that both checks passed. kOperations feeds
 * both Action and Operacje, while kAttributes fixes the number and the order of the context
 * attributes.
 */
#include "support/FakeDeklaracjaPoz.h"
#include "QelXmlText.h"

#include "support/DeklaracjePozSchemas.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <iterator>

namespace qel::test {

namespace {

const char* const kOperations[] = {"realizacjaDeklaracjiPoz", "odmowaRealizacjiDeklaracjiPoz",
                                   "odczytSzczegolowDeklaracjiPoz", "odczytDeklaracjiPoz"};

const char* const kAttributes[] = {
    "urn:csioz:p1:kontekst:idPodmiotuOidRoot",    "urn:csioz:p1:kontekst:idPodmiotuOidExt",
    "urn:csioz:p1:kontekst:idUzytkownikaOidRoot", "urn:csioz:p1:kontekst:idUzytkownikaOidExt",
    "urn:csioz:p1:kontekst:idMiejscaPracyOidRoot", "urn:csioz:p1:kontekst:idMiejscaPracyOidExt",
    "urn:csioz:p1:kontekst:rolaBiznesowa",
};
constexpr const char* kKontekst = "http://csioz.gov.pl/p1/kontekst/mt/v20180509";

// An operation that is not in kOperations gives an empty action; "odczytDeklaracjiPoz" gives
// "urn:odczytDeklaracjiPoz".
std::string Action(const std::string& operation)
{
    if (std::find(std::begin(kOperations), std::end(kOperations), operation) == std::end(kOperations))
        return {};
    return "urn:" + operation;
}

bool Is(xmlNode* n, const char* name)
{
    // The namespace is compared by its address, so the prefix chosen by the sender does not
    // matter.
    return n->type == XML_ELEMENT_NODE && qel::Text(n->name) == name && n->ns && qel::Text(n->ns->href) == kKontekst;
}

// Searches depth first in document order: the node, then its children, then its next siblings. A
// null start gives null.
xmlNode* Find(xmlNode* n, const char* name)
{
    for (; n; n = n->next) {
        if (Is(n, name))
            return n;
        if (xmlNode* d = Find(n->children, name))
            return d;
    }
    return nullptr;
}

std::vector<std::string> Validate(const std::string& envelope)
{
    std::vector<std::string> out = ValidateDeklaracjaPozEnvelope(envelope);
    for (auto& p : ProblemyKontekstuDeklaracji(envelope))
        out.push_back(p);
    return out;
}

} // namespace

std::vector<std::string> ProblemyKontekstuDeklaracji(const std::string& envelope)
{
    xmlDoc* doc = xmlReadMemory(envelope.data(), static_cast<int>(envelope.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return {"not XML"};
    std::vector<std::string> out;
    xmlNode* k = Find(xmlDocGetRootElement(doc), "kontekstWywolania");
    std::vector<std::pair<std::string, std::vector<std::string>>> seen;
    for (xmlNode* a = k ? k->children : nullptr; a; a = a->next) {
        if (!Is(a, "atrybut"))
            continue;
        xmlChar* nazwa = xmlGetNoNsProp(a, reinterpret_cast<const xmlChar*>("nazwa"));
        std::vector<std::string> values;
        for (xmlNode* w = a->children; w; w = w->next)
            if (Is(w, "wartosc")) {
                xmlChar* t = xmlNodeGetContent(w);
                values.push_back(qel::Text(t));
                xmlFree(t);
            }
        seen.emplace_back(qel::Text(nazwa), values);
        xmlFree(nazwa);
    }
    // The names and values are copied into seen by now. After this k is only compared with null,
    // never followed.
    xmlFreeDoc(doc);
    if (!k)
        return {"no kontekstWywolania"};
    if (seen.size() != std::size(kAttributes))
        out.push_back("context attributes: " + std::to_string(seen.size()));
    // Stops at the shorter of the two lists, so a missing or surplus attribute adds its count
    // problem above and the others are still compared by position.
    for (std::size_t i = 0; i < seen.size() && i < std::size(kAttributes); ++i) {
        if (seen[i].first != kAttributes[i])
            out.push_back("context attribute " + std::to_string(i) + ": " + seen[i].first);
        if (seen[i].second.size() != 1 || seen[i].second[0].empty())
            out.push_back("context value of " + seen[i].first);
    }
    // The size test comes first because seen[6] exists only when all seven attributes were read.
    if (seen.size() == std::size(kAttributes) && seen[6].second != std::vector<std::string>{"PRACOWNIK_ADMINISTRACYJNY"})
        out.push_back("business role");
    return out;
}

const DefinicjaUslugiP1& FakeDeklaracjaPoz::Definicja()
{
    // The fields are filled by position, so their order has to follow DefinicjaUslugiP1. Being
    // static, the object outlives every fake that was given a reference to it.
    static const DefinicjaUslugiP1 d = {"/services/ObslugaDeklaracjiPozWS",
                                        "http://csioz.gov.pl/p1/eDeklaracjaPoz/ws/v20190820",
                                        "http://csioz.gov.pl/p1/eDeklaracjaPoz/mt/v20190820",
                                        "http://csioz.gov.pl/p1/wspolne/mt/v20180509",
                                        "http://csioz.gov.pl/p1/wyjatki/mt/v20180509",
                                        "urn:csioz:p1:kodBleduMajor:niepoprawnyKomunikat",
                                        &Validate,
                                        &Action};
    return d;
}

std::vector<std::string> FakeDeklaracjaPoz::Operacje() { return {std::begin(kOperations), std::end(kOperations)}; }

FakeDeklaracjaPoz::FakeDeklaracjaPoz(bool requireClientCertificate) : FakeUslugaP1(Definicja(), requireClientCertificate)
{
}

} // namespace qel::test
