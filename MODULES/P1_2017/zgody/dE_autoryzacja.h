#pragma once
// Access authorisation requests: the provider files a request for rights to
// a patient's data in P1, P1 sends the patient (or the guardian) a PIN, and
// the request is confirmed with it. Requests are rows of
// AUTORYZACJE_PACJENTA; the PIN is never one of their values: it lives in
// a wiped buffer for the one call, never in a table, a dump (asterisks
// there), the log or the transport's trace.
#include "P1KlientZgod.h"
#include "QelClientDataSet.h"
#include "dE_zgody.h"

#include <cstdint>
#include <string>

namespace qel {
class TdmSystem;
class TQelSqlProvider;
}

namespace qel::p1 {

inline constexpr const char* kBrakIdOpiekuna = "Brak danych identyfikacyjnych opiekuna";
inline constexpr const char* kBrakWnioskuLubPinu = "Brak identyfikatora wniosku lub PIN-u";
inline constexpr const char* kBrakAutoryzacji = "Brak autoryzacji";

class TdmE_autoryzacja {
public:
    TdmE_autoryzacja(TdmSystem& system, P1Context context, UstawieniaKlientaZgodP1 ustawienia);
    ~TdmE_autoryzacja();
    TdmE_autoryzacja(const TdmE_autoryzacja&) = delete;
    TdmE_autoryzacja& operator=(const TdmE_autoryzacja&) = delete;

    PacjentP1 dmPacjenci;
    PacjentP1 dmOpiekun;
    TQelClientDataSet Autoryzacje;

    const std::string& OstatniBlad() const { return ostatniBlad_; }
    const std::string& Response() const { return klient_.Response(); }

    // The PIN the user typed for the next confirmation; wiped after the call.
    void UstawPin(const std::string& pin) { pin_.Ustaw(pin); }

    bool KanalyKomPacjenta(bool& AIKP, bool& AMail, bool& ASMS, int AKtoAutoryzuje);
    bool ZlozWniosek(int AKtoAutoryzuje);
    bool AutoryzujWniosek(int AKtoAutoryzuje);

    void AutoryzacjeOtworz();
    void AutoryzacjeAppend();
    void AutoryzacjeZapisz();
    void AutoryzacjeAnuluj();
    void AutoryzacjeWyczysc();

private:
    void Przygotuj(int kto);

    TdmSystem& system_;
    KlientZgodP1 klient_;
    TQelSqlProvider* providers_[2] = {nullptr, nullptr};
    TQelClientDataSet query_;
    int FKtoAutoryzuje = 0;
    std::int64_t kluczAutoryzujacego_ = 0;
    std::string ostatniBlad_;
    PinP1 pin_;
};

// 1 the patient has an IKP account, 0 not (or no answer), -1 the check failed.
int SprawdzKontoIKP(TdmSystem& system, const P1Context& context, const UstawieniaKlientaZgodP1& ustawienia,
                    const PacjentP1& pacjent);

} // namespace qel::p1
