#pragma once
// The NFZ broker's published schemas, compiled once per test program: the
// login types, the common types, xmlmime and the broker's own schema taken
// from the types of its service description. Messages are checked part by
// part as the broker's SOAP stack reads them: each header element and the
// body element against its global element declaration.
//
// The payloads (textload, anyValue) are strict wildcards: the broker checks
// them against the target service's schema. The tests' messages use the
// namespace kTestMessageNamespace, whose small schema is declared here.
#include <string>
#include <vector>

namespace qel::test {

inline constexpr const char* kTestMessageNamespace = "urn:qel:test:komunikat";
// The AP-KOLCE patient message 4.1 under the payer's default web address;
// its schema is written from the message's description (the payer's is not
// public).
inline constexpr const char* kKolcePacNamespace = "https://www.nfz.gov.pl/ws/broker/kolce/pac/v4.1";
std::string KolcePacSchemaPath();
// The AP-KOLCE patient-schedule message 4.1, likewise.
inline constexpr const char* kKolceHarmPacNamespace = "https://www.nfz.gov.pl/ws/broker/kolce/harm-pac/v4.1";
std::string KolceHarmPacSchemaPath();
// The eWUŚ status query and answer, version 5: the tests' schema written
// from the check's description, and where the payer's published one will
// stand in the repository's schemas.
inline constexpr const char* kEwusStatusNamespace = "https://ewus.nfz.gov.pl/ws/broker/ewus/status_cwu/v5";
std::string EwusStatusSchemaPath();
std::string PublishedEwusSchemaPath();
// The problems of a patient or schedule message text (its root "komunikat").
std::vector<std::string> ValidateKolcePac(const std::string& messageXml);

// The folder of the published broker definitions.
std::string BrokerSchemaDir();

// The problems of one message part (a header element or the body element
// given as its own XML text); empty when it is valid.
std::vector<std::string> ValidateBrokerElement(const std::string& elementXml);

// The problems of a whole SOAP 1.1 envelope: its shape, then every header
// element and the body's element. Empty when all are valid.
std::vector<std::string> ValidateBrokerEnvelope(const std::string& envelope);

} // namespace qel::test
