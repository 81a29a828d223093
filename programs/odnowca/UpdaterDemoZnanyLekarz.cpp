/*
 * Stores the booking portal's settings in two parameter texts, the system variables and the
 * doctor's rights, each read, changed and written back whole. The client secret is generated here
 * and saved only in protected form, so the key file has to be kept with the database.
 */
#include "UpdaterDemoZnanyLekarz.h"

#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoWspolne.h"

#include <string>

namespace qel {

void AddDemoBookingPortal(Transaction& tr, const std::filesystem::path& folder, int doctor, int family, int internal)
{
    const std::filesystem::path keyFile = folder / demo::kDemoSecretKeyFile;
    // An existing key is kept, since a new one would leave values already protected with it
    // unreadable.
    if (!std::filesystem::exists(keyFile))
        CreateSecretKeyFile(keyFile.string());
    const SecretKey key = LoadSecretKey(keyFile.string());
    std::string secret = GenerateDemoPassword(24);
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    variables.WriteAsString("ZnanyLekarz", "ZN_Facility", kDemoZnlFacility);
    variables.WriteAsString("ZnanyLekarz", "ZN_ClientId", "przychodnia-demo");
    variables.WriteAsString("ZnanyLekarz", "ZN_Secret", ProtectSecret(secret, "SYSTEMU_DANE.ZMIENNE", key));
    variables.WriteAsString("ZnanyLekarz", "ZN_Url", kDemoZnlUrl);
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
    // The plain text is cleared once its protected form is stored.
    WipeString(secret);

    TQelParamList rights(QueryValue(tr, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(doctor)}).AsString());
    rights.WriteAsString("ZnanyLekarz", "ZNL_Ident", kDemoZnlDoctor);
    // One "address=unit" line each: units 5 and 6 give "303=5" and "304=6".
    rights.WriteAsMemo("ZnanyLekarz", "ZNL_Dozodory",
                       "303=" + std::to_string(family) + "\n304=" + std::to_string(internal));
    ExecuteSql(tr, "UPDATE OSOBY SET PRAWA = ?, ZNL_IDENT = ? WHERE KLUCZ = ?",
               {Variant(rights.GetParamText()), Variant(std::string(kDemoZnlDoctor)), Variant(doctor)});
}

} // namespace qel
