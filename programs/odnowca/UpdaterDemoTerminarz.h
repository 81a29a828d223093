#pragma once
// The demonstration's calendar and duty rosters with their bookings, and the
// office's planned visits of today.
#include "QelFirebird.h"

namespace qel {

// The duty rosters of the next three weeks from tomorrow: the demo doctor's
// office hours 08:00-12:00 (16 places of 15 minutes) and her hours in a
// diagnostic room 12:00-14:00 with an ultrasound device of two units, on
// working days but the public holidays of the calendar. The first office
// duty holds two bookings and one device reservation is made on the first
// room duty; the second office duty is full with one more order at the end
// of its queue; the third holds a series of three; one patient waits on the
// office's reserve list.
void AddDemoRosters(Transaction& tr, int office, int doctor);

// Today's planned visits of the office, as the registration desk leaves them
// for "Zlecenia z rejestracji": two patients of their own (the first with a
// remark for the doctor) and a booking of the booking portal whose patient is
// not in the register yet, at 8:00, 8:15 and 8:30.
void AddDemoPlannedVisits(Transaction& tr, int office, int doctor);

} // namespace qel
