#pragma once
// The service port of the NFZ medical-device order broker (e-ZWM):
// executeService of the broker client's ServiceBroker (BrokerNFZ.h) at the
// device-order host, with the faults of AuthorizationWyrMed.h.
#include "BrokerNFZ.h"

#include <memory>
#include <string>

namespace qel::nfzbroker {

inline constexpr const char* kEzwmServiceBrokerPath = "/ws-broker-server-ezlec/services/ServiceBroker";

// As GetAuthWyrMed, with kEzwmServiceBrokerPath.
std::shared_ptr<ServiceBroker> GetServiceBrokerWyrMed(const BrokerNFZSettings& settings,
                                                      const std::string& Addr = std::string(),
                                                      std::shared_ptr<SoapClient> Client = nullptr);

} // namespace qel::nfzbroker
