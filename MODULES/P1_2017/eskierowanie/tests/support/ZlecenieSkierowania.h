#pragma once
// The rows an e-referral is built from, as the order module and the visit
// hold them: the order (data and calculated columns) and the visit's
// diagnoses, each with the changes given.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qel::test {

using Pola = std::map<std::string, std::string>;

// The order row as the order dataset holds it (data and calculated columns).
std::unique_ptr<TQelClientDataSet> Zlecenie(const Pola& changes = {}, std::int64_t klucz = 1234,
                                            TDateTime data = EncodeDate(2021, 3, 5));
// The visit row with its diagnoses.
std::unique_ptr<TQelClientDataSet> Wizyta(const Pola& changes = {});

} // namespace qel::test
