/*
 * Builds "key=description" lines for the contracts of a year and for the NFZ installations. Both
 * functions read rows through one helper and turn codes into names with the parameter lists. Each
 * read uses its own provider and dataset, so nothing is shared between calls.
 */
#include "SlownikiUmowNFZ.h"
#include "QelFieldValues.h"

#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"

namespace qel {

namespace {

// The rows of a statement through a provider of its own, each handed on.
template <class Wiersz>
void Czytaj(TdmSystem& system, const std::vector<std::string>& sql, const std::vector<Variant>& parametry,
            const Wiersz& wiersz)
{
    ScopedProvider provider(system);
    TQelClientDataSet ds;
    ds.Name = "SlownikiUmowNFZ";
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.SetProvider(&*provider);
    ds.QuickExecSQL(sql, std::string(), parametry);
    // The callback sees the dataset on its current row and must not move it, since this loop does
    // the advancing.
    for (ds.First(); !ds.Eof(); ds.Next())
        wiersz(ds);
    ds.Close();
    ds.SetProvider(nullptr);
}

} // namespace

std::vector<std::string> SlownikUmowNFZBezAneksu(TdmSystem& system, int rok, const TQelParamList& parametry)
{
    std::vector<std::string> linie;
    // The subquery keeps the highest annex of each number within the year: of annexes 0, 1 and 2,
    // only 2 is listed.
    Czytaj(system,
           {"SELECT U.* FROM Umowy_NFZ U", "WHERE", "  U.Rok = :rok", "  AND U.aneks =",
            "  (SELECT MAX(X.aneks) FROM Umowy_NFZ X WHERE X.numer = U.numer AND X.Rok = U.Rok)",
            "ORDER BY U.numer, U.aneks"},
           {Variant(rok)}, [&](TQelClientDataSet& ds) {
               // A code with no entry gives an empty name, so the line then ends after " : ".
               const std::string rodzaj =
                   parametry.ReadAsString("RodzajeUmowNFZ", TrimmedText(ds, "RODZAJ_SWIADCZENIA"), "");
               linie.push_back(TrimmedText(ds, "KLUCZ") + "=" + TrimmedText(ds, "NUMER") + " : " + rodzaj);
           });
    return linie;
}

std::vector<std::string> SlownikInstalacjiNFZ(TdmSystem& system, const TQelParamList& parametry,
                                              const TQelParamList& zmienne)
{
    // A key that is no number becomes 0; when no company row matches, kodFirmy stays empty.
    const std::int64_t firma = StrToIntDef(Trim(zmienne.ReadAsString("Firma", "Klucz", "0")), 0);
    std::string kodFirmy;
    Czytaj(system, {"SELECT KOD_SWIADCZ FROM Firmy", "WHERE klucz = :klucz"}, {Variant(firma)},
           [&](TQelClientDataSet& ds) { kodFirmy = TrimmedText(ds, "KOD_SWIADCZ"); });
    std::vector<std::string> linie;
    bool sa = false;
    Czytaj(system, {"SELECT klucz, numer, oddzial, kod_swiadcz FROM Instalacje_NFZ", "ORDER BY oddzial, numer"}, {},
           [&](TQelClientDataSet& ds) {
               sa = true;
               const std::string oddzial = TrimmedText(ds, "ODDZIAL");
               const std::string kod = TrimmedText(ds, "KOD_SWIADCZ");
               // The installation's own code goes first; the company's code, read above, fills in
               // only when it is blank.
               linie.push_back(TrimmedText(ds, "KLUCZ") + "=" + oddzial + " " +
                               parametry.ReadAsString("OddzialyNFZ", oddzial, "") + ": " +
                               (kod.empty() ? kodFirmy : kod) + "; instalacja: " + TrimmedText(ds, "NUMER"));
           });
    // Without installation rows, one line under key 0 is composed from the variables, so the list
    // is never empty.
    if (!sa) {
        const std::string oddzial = zmienne.ReadAsString("Domyslne", "KCh", "");
        linie.push_back("0=" + oddzial + " " + parametry.ReadAsString("OddzialyNFZ", oddzial, "") + ": " + kodFirmy +
                        "; instalacja: " + zmienne.ReadAsString("Firma", "InstalacjaRUM", ""));
    }
    return linie;
}

} // namespace qel
