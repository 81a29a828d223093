/*
 * Reads one register row by its key and copies it, field by field, into an object the caller owns.
 * The kind of register picks a fixed SELECT and a list of column names to leave out. The read runs
 * through a provider borrowed from the system module, which is handed back on success and on
 * failure alike.
 */
#include "WybranyWiersz.h"

#include "QelClientDataSet.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <string>
#include <vector>

namespace qel {

namespace {

struct Rejestr {
    const char* sql;
    std::vector<std::string> pominiete;   // upper case
};

const Rejestr& Opis(RejestrWiersza rejestr)
{
    static const Rejestr osoby{"SELECT * FROM Osoby O WHERE O.Klucz = :klucz", {"HASLO", "HCERT"}};
    static const Rejestr zaklady{"SELECT * FROM Zaklady Z WHERE Z.Klucz = :klucz", {}};
    static const Rejestr firmy{"SELECT * FROM Firmy F WHERE F.Klucz = :klucz",
                               {"P1_HASLO", "P1_HASLO_TLS", "P1_CERT_P1", "P1_CERT_TLS", "IHASLO"}};
    static const Rejestr pacjenci{"SELECT * FROM Pacjenci P WHERE P.Klucz = :klucz", {"IHASLO"}};
    switch (rejestr) {
    case RejestrWiersza::Pacjenci: return pacjenci;
    case RejestrWiersza::Osoby: return osoby;
    case RejestrWiersza::Zaklady: return zaklady;
    // Firmy leaves by break and is returned after the switch, so an enum value added without its
    // own case would also be read from Firmy.
    case RejestrWiersza::Firmy: break;
    }
    return firmy;
}

} // namespace

bool ZaladujWybranyWiersz(TdmSystem& system, RejestrWiersza rejestr, std::int64_t klucz, TQelOpenDataObject& cel)
{
    if (klucz <= 0)
        return false;
    const Rejestr& opis = Opis(rejestr);
    TQelSqlProvider* provider = system.NewProvider();
    bool found = false;
    try {
        TQelClientDataSet row;
        row.Name = "WybranyWiersz";
        row.SetProvider(provider);
        row.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        row.CommandText = opis.sql;
        row.Params = {Variant(klucz)};
        row.Open();
        found = !row.IsEmpty();
        if (found)
            for (int i = 0; i < row.FieldCount(); ++i) {
                DataSetField& f = row.Fields(i);
                const std::string name = f.Def().Name;
                bool skipped = false;
                // The column name is upper-cased but the list entry is not, so an entry written in
                // mixed case would never match and its column would be copied.
                for (const std::string& p : opis.pominiete)
                    skipped = skipped || UpperCase(name) == p;
                if (!skipped)
                    cel.FieldByName(name).SetValue(f.Value());
            }
        row.Close();
        // The dataset lets go of the provider before the provider is freed below.
        row.SetProvider(nullptr);
    } catch (...) {
        // Unwinding has destroyed the dataset by now, so the provider still outlives it; fields
        // copied before the exception stay in cel.
        system.FreeProvider(provider);
        throw;
    }
    system.FreeProvider(provider);
    return found;
}

} // namespace qel
