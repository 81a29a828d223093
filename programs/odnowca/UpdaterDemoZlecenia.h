#pragma once
// What the demonstration's office patient's visit holds: the drugs given
// from the office's drug kit, the orders and the referrals.
#include "QelFirebird.h"

#include <filesystem>

namespace qel {

// The office's drug kit: the warehouse dictionaries, three drugs of two
// groups and a dressing material, a "PZ" receipt from the demo firm with two
// batches per drug, and the first patient's administration at the first
// visit given from two of them ("RW"/"PLP"). The receipt and the issue are
// written by the warehouse's documents module inside the demo's transaction,
// so the batches, their receipt links, the monthly rows and the headers' sums
// are the warehouse's own; the administration's cost is its items' value.
void AddDemoDrugAdministration(Connection& connection, Transaction& tr, int office, int doctor, int firm);

// The office's default test sets (two named sets by procedure keys and one
// plain set by test identifiers) and the demo patient's orders of the kinds
// the referrals and bookings leave out: a laboratory order with both tests
// of the demo laboratory chosen, an examination, a procedure and a hospital
// admission, all still to be done.
void AddDemoOfficeOrders(Transaction& tr, int office, int doctor);

// The referrals of the second patient's visit: one written in the office
// and not sent yet (type "S"), one received from P1 and taken for
// fulfilment (type "T", its document in the first P1 history row).
void AddDemoReferrals(Transaction& tr, int office, int doctor, const std::filesystem::path& data);

} // namespace qel
