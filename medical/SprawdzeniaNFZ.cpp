/*
 * Every method ignores its arguments and returns an empty string, so callers record no failed
 * check and show no message until a derived class overrides it.
 */
#include "SprawdzeniaNFZ.h"

namespace qel {

std::string SprawdzeniaNFZ::TestNFZWizyty(TQelFields&, TQelFields&) { return {}; }

std::string SprawdzeniaNFZ::TestNFZSwiadczenia(TQelFields&, const std::string&, TDateTime, TDateTime) { return {}; }

std::string SprawdzeniaNFZ::TestNFZPobytu(TQelFields&, TQelFields&, TQelFields&, TQelFields&) { return {}; }

std::string SprawdzeniaNFZ::TestNFZSkierowania(TQelFields&, bool) { return {}; }

std::string SprawdzeniaNFZ::OpisyBledowNFZ(const std::string&, const std::string&, const std::string&) { return {}; }

} // namespace qel
