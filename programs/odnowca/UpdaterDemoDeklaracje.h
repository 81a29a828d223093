#pragma once
// The demonstration's primary-care declarations: the doctor's patients on
// her list (for the group change of the carer to another doctor) and
// school-medicine pupils of a primary school in its last two classes (for
// the school-year change), the lists' names, and the receptionist's right
// to print them.
#include "QelFirebird.h"

namespace qel {

void AddDemoDeclarations(Transaction& tr, int doctor);
// What the desk's declarations form shows: the first demo patient's doctor's
// declaration in two versions at the primary-care unit of the family doctor
// (who works there) and her school-medicine declaration there too, the
// places of lodging, primary care on at the desk and the receptionist's
// right to keep declarations.
void AddDemoPatientDeclarations(Transaction& tr);

} // namespace qel
