#pragma once
// The demonstration's fixed assets: an ECG device, a program licence and five
// chairs of a surgery, each with its material index item and asset record.
#include "QelFirebird.h"

namespace qel {

void AddDemoFixedAssets(Transaction& tr, int unit, int year);

} // namespace qel
