/*
 * Reads the dump folder from the settings and passes the folder check and the writing to the
 * shared dump functions, adding no rules.
 */
#include "P1Zrzuty.h"

#include "QelParamList.h"
#include "QelText.h"
#include "QelZrzuty.h"

namespace qel::p1 {

std::string KatalogZrzutowP1(const TQelParamList& ini) { return Trim(ini.ReadAsString("PROGRAM", "KATALOGP1")); }

bool KatalogZrzutowUzywalny(const std::string& katalog) { return qel::KatalogZrzutowUzywalny(katalog); }

bool ZapiszZrzutP1(const std::string& katalog, const std::string& nazwa, const std::string& tresc)
{
    return ZapiszZrzut(katalog, nazwa, tresc);
}

} // namespace qel::p1
