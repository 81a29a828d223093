#pragma once
// A returning patient's earlier referrals and diagnoses, gathered into the
// referral list of the visit register that the visit context holds as its
// named object "dmRuchPrzychodni". The visit context offers them as its own
// operations; a new visit takes the newest row.
#include "QelDates.h"

#include <cstdint>

namespace qel {

class TQelClientDataSet;
class TQelOpenDataObject;
class TdmRuchPrzychodni;

// The visit register of the context; fails when it is missing or of
// another kind.
TdmRuchPrzychodni& RuchPrzychodniKontekstu(const TQelOpenDataObject& kontekst);

// The patient's distinct referrals since odDaty into the register's list
// `Skierowania`. ATryb 0: earlier visits; 1: appointments (orders "B", "G",
// "A"); other: queue entries (orders "T" in state "O" or "W"). AZaklad > 0
// limits visits to that unit and appointments to that executing unit;
// AOstatnie (only with a unit) takes the newest alone. Rows from the newest
// visit that issued information for the referring doctor on are left out
// unless AIgnorujInformacjeDlaKierujacego. The list carries no insurance
// document. True when the list is not empty; it then stands on its last
// row. `query` is a dataset with a provider, used for the reading.
bool UtworzSkierowania(const TQelOpenDataObject& kontekst, TQelClientDataSet& query, std::int64_t Apacjent,
                       TDateTime odDaty, std::int64_t AZaklad, bool AOstatnie, int ATryb,
                       bool AIgnorujInformacjeDlaKierujacego);

// One row in the list with the diagnoses of the patient's newest visit in
// unit AZaklad since odDaty (empty when there is none). Always true.
bool UtworzChoroby(const TQelOpenDataObject& kontekst, TQelClientDataSet& query, std::int64_t Apacjent,
                   TDateTime odDaty, std::int64_t AZaklad);

// Clears the 24 insurance-document fields of the current record (being
// edited or inserted); fields the dataset lacks are skipped. The payer
// type, country and NFZ branch stay.
void WyczyscUbezpieczenie(TQelClientDataSet& ds);

} // namespace qel
