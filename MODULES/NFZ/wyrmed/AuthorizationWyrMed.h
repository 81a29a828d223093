#pragma once
// The authentication service of the NFZ medical-device order broker
// (e-ZWM): the broker client's Auth (BrokerNFZ.h) at the device-order
// host. Only passExpiredError is raised as its own fault; every other fault
// is a plain SoapFault whose message is the fault string. The service
// description is not read at run time: the binding works from its address.
#include "BrokerNFZ.h"

#include <memory>
#include <string>

namespace qel::nfzbroker {

inline constexpr const char* kEzwmAuthPath = "/ws-broker-server-ezlec/services/Auth";

// Binds Auth to the client (a new one on the settings' CA when none is
// given, owned by the returned service; a client given stays the caller's).
// An empty address takes the device-order broker host with kEzwmAuthPath; a
// given one is used unchanged.
std::shared_ptr<Auth> GetAuthWyrMed(const BrokerNFZSettings& settings, const std::string& Addr = std::string(),
                                    std::shared_ptr<SoapClient> Client = nullptr);

} // namespace qel::nfzbroker
