#include "NumerInwentarzowy.h"

#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"

namespace qel::srodki {

void TestujNumerInwentarzowy(TQelClientDataSet& query, int klucz, const std::string& nrInwent,
                             const std::string& ksiegowosc, int zaklad, const std::string& polozenie)
{
    const std::string numer = Trim(nrInwent);
    // One lock row per number, whatever the kind: an equipment record and a
    // fixed asset saving the same number at once wait for each other too.
    // The row of a number not seen before is made and committed at once on
    // its own (a second workstation making it too finds it made), then held.
    query.QuickExecSQL("EXECUTE PROCEDURE BLOKADA_NUMERU_SRODKA(?)", {}, {Variant(numer)});
    ZBlokadaWiersza(query, [&] {
        query.QuickExecSQL("UPDATE BLOKADY_SRODKOW SET NUMER = NUMER WHERE NUMER = ?", {}, {Variant(numer)});
    });
    if (ksiegowosc == "2") {
        if (RowExists(query,
                      "SELECT FIRST 1 1 FROM SRODKITRWALE WHERE NR_INWENT = ? AND KLUCZ <> ? "
                      "AND COALESCE(ZAKLAD, 0) = ? AND COALESCE(POLOZENIE, '') = ?",
                      {Variant(numer), Variant(klucz), Variant(zaklad), Variant(Trim(polozenie))}))
            throw Error("Istnieje już środek o podanym numerze inwentarzowym/położeniu");
        return;
    }
    if (RowExists(query, "SELECT FIRST 1 1 FROM SRODKITRWALE WHERE NR_INWENT = ? AND KLUCZ <> ?",
                  {Variant(numer), Variant(klucz)}))
        throw Error("Istnieje już środek o podanym numerze inwentarzowym");
}

} // namespace qel::srodki
