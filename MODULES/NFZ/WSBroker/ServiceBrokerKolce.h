#pragma once
// The service port of the NFZ waiting-list broker: executeService of the
// broker's ServiceBroker at the waiting-list host. The types, the headers
// and the faults are the broker client's (BrokerNFZ.h); only the endpoint
// differs from the insurance checks' port. The service description is not
// read at run time: the binding always works from its address.
#include "BrokerNFZ.h"

#include <memory>
#include <string>

namespace qel::nfzbroker {

inline constexpr const char* kKolceServiceBrokerPath = "/ws-broker-server-kolce/services/ServiceBroker";

// Binds ServiceBroker to the client (a new one on the settings' CA when none
// is given, owned by the returned service). An empty address takes the
// waiting-list broker host with kKolceServiceBrokerPath; with that host not
// set the address stays empty and a call fails before anything is sent.
std::shared_ptr<ServiceBroker> GetServiceBrokerKolce(const BrokerNFZSettings& settings,
                                                     const std::string& Addr = std::string(),
                                                     std::shared_ptr<SoapClient> Client = nullptr);

} // namespace qel::nfzbroker
