#pragma once
// The demonstration's primary-care declarations: the doctor's patients on
// her list (for the group change of the carer to another doctor) and
// school-medicine pupils of a primary school in its last two classes (for
// the school-year change), the lists' names, and the receptionist's right
// to print them.
#include "QelFirebird.h"

namespace qel {

void AddDemoDeclarations(Transaction& tr, int doctor);

} // namespace qel
