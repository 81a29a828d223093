#pragma once
// The demonstration's queued orders for the central waiting lists: two
// patients of the practice's NFZ queue whose visits of yesterday were
// performed after the lists were told of their bookings, with the queue's
// procedure and its NFZ code; the desk's group exchange sends them and the
// receptionist may print the queues.
#include "QelFirebird.h"

namespace qel {

void AddDemoCentralQueues(Transaction& tr, int clinic);

} // namespace qel
