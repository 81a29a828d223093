/*
 * Replaces the table of city codes with the rows of a file. ExecuteDBWork deletes the old codes,
 * then appends, fills and saves one row per record, refusing empty and repeated codes. If no row
 * was saved it throws, so the deletion must share a transaction with the writes for the old codes
 * to survive.
 */
#include "iKodyMiast.h"

#include "QelErrors.h"
#include "QelText.h"
#include "RegisterForms.h"
#include "dKodyTerytorialne.h"
#include "dSystem.h"

namespace qel {

namespace {
constexpr const char* kTyp = "MIASTA";
const std::vector<GrupaPolImportu> kGrupy{
    {{"KOD_GMINY", "KOD_MIASTA", "MIASTO"}, true, "brak kompletu danych"}};
} // namespace

TimpKodyMiast::TimpKodyMiast(QWidget* parent) : TqelImportForm(parent)
{
    setObjectName("impKodyMiast");
    setWindowTitle(QStringLiteral("Import kodów miast"));
    FiltrPlikow = "Pliki DBF (*.dbf);;Pliki CSV (*.csv);;Wszystkie pliki (*)";
}

TimpKodyMiast::~TimpKodyMiast() = default;

void TimpKodyMiast::Install()
{
    dm_ = std::make_unique<TdmKodyTerytorialne>(SystemImportu());
    dm_->SearchCities("");
    ZainstalujImport(&dm_->KodyMiast, kTyp, "", "", false);
}

bool TimpKodyMiast::CheckStructure() { return SprawdzGrupy(kGrupy, false); }
bool TimpKodyMiast::CheckSchema() { return SprawdzGrupy(kGrupy, true); }

void TimpKodyMiast::ExecuteDBWork()
{
    // The deletion comes first so that Locate below meets only codes written in this run: when 123
    // occurs twice in the file, the first row is saved and the second is refused as repeated.
    dm_->KodyMiastUsunWszystkie();
    TQelClientDataSet& kody = dm_->KodyMiast;
    Przebieg([&](TQelClientDataSet&) {
        const std::string kod = InputValue("KOD_MIASTA");
        if (kod.empty())
            throw Error("Brak kodu miasta");
        if (kody.Locate("KOD_MIASTA", {Variant(kod)}))
            throw Error("Powtórzony kod miasta " + kod);
        kody.Append();
        // A failed copy would leave the appended row pending in the dataset, so it is cancelled
        // before the error is passed on.
        try {
            PrzepiszWgSchematu(kody);
        } catch (...) {
            kody.Cancel();
            throw;
        }
        dm_->KodyMiastZapiszBiezacy();
        return true;
    });
    // Nothing written: the old codes stay.
    if (Zapisano() == 0)
        throw Error("Nie zapisano żadnego kodu miasta - kody pozostawiono bez zmian");
}

void ZarejestrujImportKodowMiast()
{
    if (!FormFactoryRegistered("TimpKodyMiast"))
        RegisterFormFactory("TimpKodyMiast", [] { return new TimpKodyMiast(); });
}

} // namespace qel
