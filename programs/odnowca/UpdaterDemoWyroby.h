#pragma once
// The demonstration's NFZ medical-device orders: the dictionaries and the
// demo patient's orders with their exchange log.
#include "QelFirebird.h"

#include <filesystem>

namespace qel {

// The NFZ dictionaries of the medical-device orders, imported from the
// demonstration's sample file as the administration program imports NFZ's,
// and the descriptions of the orders' states.
void AddDemoDeviceOrders(Connection& connection, Transaction& tr, const std::filesystem::path& data);

} // namespace qel
