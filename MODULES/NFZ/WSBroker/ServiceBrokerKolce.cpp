#include "ServiceBrokerKolce.h"

namespace qel::nfzbroker {

std::shared_ptr<ServiceBroker> GetServiceBrokerKolce(const BrokerNFZSettings& settings, const std::string& Addr,
                                                     std::shared_ptr<SoapClient> Client)
{
    const std::string url = Addr.empty() ? BrokerEndpoint(settings.KolceHost, kKolceServiceBrokerPath) : Addr;
    return std::make_shared<ServiceBroker>(BrokerClient(settings, std::move(Client), url), settings);
}

} // namespace qel::nfzbroker
