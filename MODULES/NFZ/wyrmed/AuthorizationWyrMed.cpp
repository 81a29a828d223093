/*
 * Binds the broker's Auth service to the device-order host, working on an adjusted copy of the
 * settings.
 */
#include "AuthorizationWyrMed.h"

namespace qel::nfzbroker {

std::shared_ptr<Auth> GetAuthWyrMed(const BrokerNFZSettings& settings, const std::string& Addr,
                                    std::shared_ptr<SoapClient> Client)
{
    // Copied so that the caller's settings keep their own PlainFaults.
    BrokerNFZSettings own = settings;
    own.PlainFaults = true;
    const std::string url = Addr.empty() ? BrokerEndpoint(own.EzwmHost, kEzwmAuthPath) : Addr;
    return std::make_shared<Auth>(BrokerClient(own, std::move(Client), url), own);
}

} // namespace qel::nfzbroker
