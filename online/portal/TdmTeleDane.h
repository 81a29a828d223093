#pragma once
// The telemedicine data of a staff member: the series of messages exchanged
// with patients through the portal (one series per day, patient, staff
// member and kind) and their messages, the patients' prescription orders,
// the patients' opinions of the staff member, and a patient's plan of dates
// as the service keeps it (in memory only: every change goes to the service
// at once). Headless; each form owns its own module.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "TdmTeleClient.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;

namespace portal {

inline constexpr const char* kPlanDoTylu = "Data realizacji do tyłu";
inline constexpr const char* kPowiadomienieDoTylu = "Data powiadomienia do tyłu";
inline constexpr const char* kPowiadomieniePoRealizacji = "Powiadomienie po realizacji";
inline constexpr const char* kBrakTytulu = "Brak tytułu/nagłówka pozycji terminarza";

// The serial day number of a moment's date (whole days from 30-12-1899).
std::int64_t DzienKomunikatu(TDateTime t);

class TdmTeleDane {
public:
    // osoba and nazwImie: the logged-in user's person key and name; zegar
    // the workstation's time (empty: Now()).
    TdmTeleDane(TdmSystem& system, std::int64_t osoba, std::string nazwImie, std::function<TDateTime()> zegar = {});
    ~TdmTeleDane();
    TdmTeleDane(const TdmTeleDane&) = delete;
    TdmTeleDane& operator=(const TdmTeleDane&) = delete;

    // The client the plan's changes go through; set by the owner, logged in.
    TdmTeleClient* dmTeleClient = nullptr;

    TQelClientDataSet SerieKomPortalu;   // OpisUtworzony "dd-mm-yyyy"
    TQelClientDataSet KomPortalu;        // OpisUtworzony "HH:nn"
    TQelClientDataSet Zamowienia;        // OpisUtworzony "dd-mm-yyyy HH:nn", UtworzonoRecepte
    TQelClientDataSet Opinie;            // OpisPunktow
    TQelClientDataSet HarmonogramPac;    // OpisStanu

    // The user's series of a kind created from APoczatek 00:00 up to the
    // end of AKoniec, of one patient when APacjent > 0; by day, then patient.
    void SerieKomPortaluOtwarcie(const std::string& ARodzaj, TDateTime APoczatek, TDateTime AKoniec,
                                 std::int64_t APacjent);
    // The messages of the current series, by creation time.
    void PodlaczKomunikatySerii();
    // The user's prescription orders of the period, optionally of one patient.
    void ZamowieniaReceptOtwarcie(TDateTime APoczatek, TDateTime AKoniec, std::int64_t APacjent);
    // The items of the current prescription order (in memory) and the
    // patient's remarks to it, loaded from the order's JSON text: each
    // member of "pozycje_zamowienia" an item, its members copied into the
    // fields of the same names ("produkt" skipped), its name read as the
    // product key, the code kind and the code separated by ";", marked for
    // the prescription. A malformed order leaves no items.
    TQelClientDataSet PozycjeZamowienia;
    std::string UwagiZamowienia;
    void PokazZamowienie();
    // The JSON array text of the items marked for the prescription, each
    // item's fields under lower-case names; "" when none is marked.
    std::string PozycjeDoRecepty();
    // The current order marked read (ODCZYTANY "T"), saved at once.
    void ZamowienieOdczytane();

    // Empties and closes the plan, the rules and checks quiet meanwhile.
    void InicjujHarmonogramPac();
    // Fills the plan with the service's entries of the patient, as sent.
    void UtworzHarmonogramPac(const std::string& ident, const TeleJson& ADane);

    // The patients of the window's choice: the patient himself, then every
    // patient insured through him by surname and first name; each key with
    // "surname first name".
    struct PacjentTele {
        std::int64_t Klucz = 0;
        std::string NazwImie;
        bool operator==(const PacjentTele&) const = default;
    };
    std::vector<PacjentTele> PacjentIUbezpieczeni(std::int64_t APacjent);
    // The patient through whom APacjent is insured (Klucz 0: none).
    PacjentTele Ubezpieczyciel(std::int64_t APacjent);
    // Whether the user has a chat series with the patient.
    bool SaSeriePacjenta(std::int64_t APacjent);

    // The user's stored opinions given from APoczatek 00:00 to the end of
    // AKoniec into Opinie (by person and time, the newest current), with
    // their count and average of points (0 without any).
    void OpinieOtworz(TDateTime APoczatek, TDateTime AKoniec, int& AIlosc, double& ASrednia);
    // The highest key of the user's stored opinions (0: none).
    std::int64_t NajwyzszyKluczOpinii();
    // Stores the opinions the service handed (each member copied into the
    // column of its name, "osoba" skipped, OSOBA the user) in one
    // transaction; the number stored.
    int ZapiszOpinie(const TeleJson& AWykaz);

    // The patient's care cards of type "D" (caption: the definition's name
    // and, in brackets, the start date) and the actions of one card by date
    // and number, each with its date, its title (the action's name, the
    // unit's and the procedure's descriptions, joined by ", ", each only
    // when not empty) and its remarks.
    struct KartaTele {
        std::int64_t Klucz = 0;
        std::string Opis;
    };
    struct DzialanieKarty {
        TDateTime Data = 0;
        std::string Tytul;
        std::string Uwagi;
    };
    std::vector<KartaTele> KartyPacjenta(std::int64_t APacjent);
    std::vector<DzialanieKarty> DzialaniaKarty(std::int64_t AKarta);

    // Set while the plan is filled from the service.
    bool Ladowanie() const { return ladowanie_; }
    std::int64_t Osoba() const { return osoba_; }
    const std::string& NazwImie() const { return nazwImie_; }
    TDateTime Teraz() const;
    TdmSystem& System() { return system_; }

private:
    void OtworzHarmonogram();
    void RegulyHarmonogramu(TQelClientDataSet& ds);
    void SprawdzPozycje(TQelClientDataSet& ds);
    void UsunPozycje(TQelClientDataSet& ds);
    TdmTeleClient& Klient();
    void Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);

    TdmSystem& system_;
    std::int64_t osoba_;
    std::string nazwImie_;
    std::function<TDateTime()> zegar_;
    bool ladowanie_ = false;
    TQelSqlProvider* providers_[4] = {nullptr, nullptr, nullptr, nullptr};
    TQelClientDataSet zapytanie_;
};

} // namespace portal
} // namespace qel
