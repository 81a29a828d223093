/*
 * Registers the NFZ branch as a firm, creates an installation that points at it, and then links
 * the given units to that installation. The order follows the keys: the branch key goes into the
 * installation row, and the installation key into the units.
 */
#include "UpdaterDemoInstalacjeNFZ.h"

#include "QelParamList.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

using demo::kDemoNfzBranch;
using demo::NewKey;

void AddDemoNfzInstallation(Transaction& tr, std::initializer_list<int> units)
{
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    // Falls back to 0 when the variable is absent, in which case the provider code subquery below
    // finds no firm and yields null.
    const int owner = static_cast<int>(variables.ReadAsInteger("Firma", "Klucz", 0));
    const int branch = NewKey(tr, "DAJ_FIRME");
    ExecuteSql(tr,
               "INSERT INTO FIRMY (KLUCZ, NAZWA, SKROT, IDENT, ADRKRAJ, ADRKODKRAJU, ADRWOJEWODZTWO, ADRMIEJSCOWOSC, "
               "ADRKODPOCZTOWY, ADRULICA, ADRDOM, ADRPOCZTA, AKTYWNA, UTWORZYL, UTWORZONO) "
               "VALUES (?, 'Małopolski Oddział Wojewódzki NFZ', 'MOW NFZ', 'NFZ06', 'Polska', 'PL', 'małopolskie', "
               "'Kraków', '31-075', 'Ciemna', '6', 'Kraków', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(branch)});
    const int installation = NewKey(tr, "DAJ_KOMUNIKACJENFZ");
    // The owner is bound twice, first for the provider code subquery and then as WLASCICIEL.
    // ODDZIAL takes the branch code constant, while FIRMA takes the key of the firm row just
    // inserted.
    ExecuteSql(tr,
               "INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, DLUGI_NUMER, KOD_SWIADCZ, WLASCICIEL, FIRMA, "
               "ADR_MAIL_FIRMY, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, "
               "(SELECT KOD_SWIADCZ FROM FIRMY WHERE KLUCZ = ?), ?, ?, 'nfz@przychodnia-demo.pl', 1, CURRENT_TIMESTAMP)",
               {Variant(installation), Variant(kDemoNfzBranch),
                Variant(variables.ReadAsString("Firma", "InstalacjaRUMDlugi", "")), Variant(owner), Variant(owner),
                Variant(branch)});
    // An empty list leaves every unit unlinked.
    for (int unit : units)
        ExecuteSql(tr, "UPDATE ZAKLADY SET INSTALACJA_NFZ = ? WHERE KLUCZ = ?", {Variant(installation), Variant(unit)});
}

} // namespace qel
