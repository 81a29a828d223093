/*
 * Builds the device-order ServiceBroker by the same steps as GetAuthWyrMed, with its own default
 * path.
 */
#include "ServiceBrokerWyrMed.h"

namespace qel::nfzbroker {

std::shared_ptr<ServiceBroker> GetServiceBrokerWyrMed(const BrokerNFZSettings& settings, const std::string& Addr,
                                                      std::shared_ptr<SoapClient> Client)
{
    BrokerNFZSettings own = settings;
    // Set before the return line, because both the client and the service receive this copy.
    own.PlainFaults = true;
    const std::string url = Addr.empty() ? BrokerEndpoint(own.EzwmHost, kEzwmServiceBrokerPath) : Addr;
    return std::make_shared<ServiceBroker>(BrokerClient(own, std::move(Client), url), own);
}

} // namespace qel::nfzbroker
