#pragma once
// The patient consents module: asks P1 whether a patient consents to share
// information on his health, his medical documentation or his documentation
// in P1; keeps the consent documents for medical procedures (saved locally,
// sent for the patient's signature, followed, fetched signed) and their
// templates. Every answer and document is a row of ZGODY_PACJENTA.
#include "P1KlientZgod.h"
#include "QelClientDataSet.h"
#include "ZgodaNaSwiadczenie.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {
class TdmSystem;
class TQelSqlProvider;
}

namespace qel::p1 {

inline constexpr const char* kBrakIdPacjenta = "Brak danych identyfikacyjnych pacjenta";
inline constexpr const char* kBrakIdAdresata = "Brak danych identyfikacyjnych adresata zgody";
inline constexpr const char* kBrakUprawnienSlownika = "Brak uprawnień";

// The current record of a patient data module (the row and its memo).
using PacjentP1 = qel::PacjentP1;

// Whether the user may change the templates (right "MEMOPOPUP" of tab
// "ADMINISTRACYJNE"); the program installs the check of the logged-in user.
using PrawoSlownikaZgod = std::function<bool()>;

class TdmE_zgody {
public:
    TdmE_zgody(TdmSystem& system, P1Context context, UstawieniaKlientaZgodP1 ustawienia,
               PrawoSlownikaZgod prawo = {});
    ~TdmE_zgody();
    TdmE_zgody(const TdmE_zgody&) = delete;
    TdmE_zgody& operator=(const TdmE_zgody&) = delete;

    PacjentP1 dmPacjenci;
    PacjentP1 dmOpiekun;

    TQelClientDataSet Zgody;
    TQelClientDataSet SlownikZgod;
    DokZgody DokZgody_;
    WyslanyDokZgody WyslanyDokZgody_;

    const std::string& OstatniBlad() const { return ostatniBlad_; }
    const std::string& Response() const { return klient_.Response(); }
    const std::string& WynikXML() const { return wynikXML_; }
    const std::string& Wynik() const { return wynik_; }
    TDateTime NaCzas() const { return naCzas_; }

    // The three checks: true on success; a failed call gives false with the
    // error text in OstatniBlad (no row); settings and identifiers raise.
    bool ZgodaNaInformacje();
    bool ZgodaNaDokumentacje();
    bool ZgodaNaP1(std::int64_t AKluczPrac, const std::string& AGrupaPrac);

    // Documents for medical procedures (raise their errors).
    void UtworzDokZgody();
    std::string UtworzXMLZgody();
    bool ZapamietajDokZgodyNaSwiadczenie();
    bool WyslijDokZgodyNaSwiadczenie();
    bool WyszukajDokZgodyNaSwiadczenie();
    bool PobierzDokZgodyNaSwiadczenie();

    void ZgodyOtworz(const std::string& ATryb);
    void ZgodyAppend();
    void ZgodyZapisz();
    void ZgodyAnuluj();
    void ZgodyUsun();
    void ZgodyWyczysc();

    void SlownikZgodOtwarcie();
    std::int64_t SlownikZgodDopisz();
    void SlownikZgodPobierz(std::int64_t AKlucz);
    void SlownikZgodAktualizuj(std::int64_t AKlucz);
    void SlownikZgodUsun(std::int64_t AKlucz);
    void SlownikZgodWyczysc();

private:
    void PrzygotujPodmiotyP1(bool adresat, bool pracownik);
    bool Sprawdz(const char* operacja, int rodzaj, std::int64_t dlaKogo);
    void WierszDokumentu(const std::string& status, const std::string& numer);
    void PrawoSlownika() const;
    std::int64_t NowyKlucz();

    TdmSystem& system_;
    KlientZgodP1 klient_;
    PrawoSlownikaZgod prawo_;
    TQelSqlProvider* providers_[3] = {nullptr, nullptr, nullptr};
    TQelClientDataSet query_;
    std::int64_t kluczPracownika_ = 0;
    std::string grupaPracownika_;
    std::string ostatniBlad_;
    std::string wynikXML_, wynik_;
    TDateTime naCzas_ = 0;
    std::string FDokZgody;
    std::string FnumerZgody;
    bool FZgodyNaSwiadMed = false;
};

} // namespace qel::p1
