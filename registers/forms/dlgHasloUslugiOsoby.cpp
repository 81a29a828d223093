/*
 * Gives the common password dialog a person's side: an adapter tells it the stored user name and
 * takes the new password, both through a persons module made for one call. The three public
 * functions differ only in the mode number they pass on. A key that fails to load does not stop
 * the dialog from opening; the error waits in the adapter until a password is to be saved.
 */
#include "dlgHasloUslugiOsoby.h"

#include "QelErrors.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelUserData.h"
#include "dOsoby.h"
#include "dSystem.h"

#include <memory>
#include <optional>

namespace qel {

namespace {

// The dialog's side of the persons module for one person.
class LogowanieOsoby : public UserServiceLogin {
public:
    LogowanieOsoby(TdmSystem& system, std::int64_t osoba) : osoba_(osoba)
    {
        SecretKey klucz;
        if (TQelProgram* program = TQelProgram::Current()) {
            try {
                klucz = LoadSecretKey(program->IniFile());
            } catch (const Error& e) {
                bladKlucza_ = e.what();   // the save is refused with it
            }
        }
        osoby_ = std::make_unique<TdmOsoby>(system, klucz);
    }
    std::string ServiceUser(const std::string& usluga, int instalacja) override
    {
        return osoby_->PobierzLogowanieUslugi(osoba_, usluga, instalacja).uzytkownik;
    }
    void SaveServicePassword(const std::string& usluga, int instalacja, const std::string& haslo) override
    {
        // Tested before the module is called, so nothing is written under a key that failed to
        // load.
        if (bladKlucza_)
            throw Error(*bladKlucza_);
        osoby_->ZapiszHasloUslugi(osoba_, usluga, instalacja, haslo);
    }

private:
    std::int64_t osoba_;
    std::optional<std::string> bladKlucza_;
    std::unique_ptr<TdmOsoby> osoby_;
};

// The mode picks the service: 1 for eWUŚ, 2 for KOLCE, 3 for DiLO. With no database connection it
// throws before the dialog opens.
bool ZmianaHasla(std::int64_t osoba, int tryb, int instalacja)
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    LogowanieOsoby logowanie(*system, osoba);
    return ZmianaHaslaUslugi(logowanie, tryb, instalacja);
}

} // namespace

bool ZmianaHaslaEwus(std::int64_t osoba, int instalacja) { return ZmianaHasla(osoba, 1, instalacja); }
bool ZmianaHaslaKolce(std::int64_t osoba, int instalacja) { return ZmianaHasla(osoba, 2, instalacja); }
bool ZmianaHaslaDilo(std::int64_t osoba, int instalacja) { return ZmianaHasla(osoba, 3, instalacja); }

} // namespace qel
