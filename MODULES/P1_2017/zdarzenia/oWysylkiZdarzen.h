#pragma once
// The sends of a medical event to P1: the checks and the time window of the
// event's kind, then its resources in a fixed order (token, patient,
// encounter, procedures, diagnoses, measurements, entitlement, claim) and
// the signature of what the send left current; and the bulk run over a
// day's visits with its log and a stop between rows. Headless: the dialog
// gives its rows and shows the status texts.
#include "oZasobyZdarzen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {
class TdmPacjenci;
}

namespace qel::p1 {

inline constexpr const char* kZdmWizytaWyslana = "Informację o wizycie w gabinecie wysłano";
inline constexpr const char* kZdmPobytWyslany = "Informację o pobycie w szpitalu wysłano";
inline constexpr const char* kZdmBrakZmian = "Brak danych do wysłania (nie uległy zmianie od ostatniej wysyłki)";

// A procedure record as the windows see it: its code (MKPM), start and end.
struct ProceduraOkna {
    std::string Kod;
    TDateTime Od = 0, Do = 0;
};
std::vector<ProceduraOkna> ProceduryOkna(TQelClientDataSet& procedury);

// The period reported for an event and the entitlement document's date as
// adjusted to it. A failed check raises its message.
struct OknoZdarzenia {
    TDateTime Poczatek = 0, Koniec = 0;
    TDateTime DataDokumentu = 0;
};
// Clinic visit: admission to admission + 15 minutes, widened by every coded
// procedure (its end + 10 minutes); a procedure of an earlier day or an end
// past admission + 200 minutes refused.
OknoZdarzenia OknoWizyty(TDateTime przyjecie, const std::vector<ProceduraOkna>& procedury);
// Hospital stay (`wypisany`: the movement's STAN "Z").
OknoZdarzenia OknoPobytuSzpitalnego(TDateTime przyjecie, TDateTime wypis, bool wypisany, TDateTime dataDokumentu,
                                    const std::vector<ProceduraOkna>& procedury);
// Admission room: registration to advice or refusal, at least 15 minutes.
OknoZdarzenia OknoIzbyPrzyjec(TDateTime zgloszenie, TDateTime odmowa, TDateTime dataDokumentu,
                              const std::vector<ProceduraOkna>& procedury);

// The procedure records of a visit (history entries with their procedure's
// code and name) in the columns the procedure resources read.
void OtworzProceduryZdarzenia(TQelClientDataSet& cel, std::int64_t pacjent, std::int64_t pobyt, std::int64_t zaklad,
                              std::int64_t wizyta);

// True when no Provenance row of the event newer than every resource row of
// it (and of the patient) is live: the last signing failed or was withdrawn.
bool PodpisNieaktualny(TdmDataBase& sesja, std::int64_t pacjent, const std::string& idSpotkania);

class TobjWysylkiZdarzen {
public:
    TobjWysylkiZdarzen(TobjWysylkaZdarzen& wysylka, const P1Context& kontekst);

    std::function<void(const std::string&)> UstawStatus;
    // The dictionaries of the dialog (section "[UE_KODY]").
    std::string Slowniki;
    // The patient's register module for the contacts (may be null).
    TdmPacjenci* Pacjenci = nullptr;

    // A clinic visit: the visit row (RuchPrzychodni with its OpisChZas1),
    // its procedure records; the patient's events were read for it
    // (TobjWysylkaZdarzen::WczytajStanZdarzenia). `teraz` gives the time
    // of the signature.
    void WyslijWizyte(TQelClientDataSet& wizyta, TQelClientDataSet& procedury, std::int64_t pacjent,
                      const std::function<TDateTime()>& teraz);
    // A hospital stay: the hospital movement (DaneRuchuSzpitalnego: POBYT,
    // PRZ_DATA, WYP_DATA, STAN, WYP_TRYB), the ward movement (RuchOddzialowy
    // with KODSWIADCZMZ3, OpisChZas1, LEKARZ and its diagnosis slots), the
    // stay (Pobyty: KLUCZ, ZGL_TRYB, the entitlement) and the procedure
    // records; signed only once discharged.
    void WyslijPobytSzpitalny(TQelClientDataSet& ruch, TQelClientDataSet& oddzial, TQelClientDataSet& pobyt,
                              TQelClientDataSet& procedury, std::int64_t pacjent,
                              const std::function<TDateTime()>& teraz);
    // An admission-room stay (Pobyty: KLUCZ, ZGL_DATA, ODM_DATA, ZGL_OSOBA,
    // CHOROBAZAS1 and its slots, the entitlement) and its procedure records.
    void WyslijIzbePrzyjec(TQelClientDataSet& pobyt, TQelClientDataSet& procedury, std::int64_t pacjent,
                           const std::function<TDateTime()>& teraz);
    // The patient's resource alone.
    void WyslijPacjenta();

    // A bulk run over the rows of `lista` from its first: the header line
    // and an empty line, then per row "NazwImie -> " followed by `wyslano`,
    // "Brak danych do wysłania ..." or the failure's message; `wyslijWiersz`
    // makes the row's event current and sends it. A row's failure stays on
    // its line and the run goes on; it ends after the row during which
    // `Przerwanie` was set, or with a lost database connection (rethrown).
    void WyslijZbiorczo(TQelClientDataSet& lista, const std::string& naglowek, const std::string& wyslano,
                        const std::function<void()>& wyslijWiersz,
                        const std::function<void(const std::string&, bool)>& dopisz);

private:
    // What differs between the kinds; the steps are one flow.
    struct ParametryWysylki {
        DaneSpotkania Dane;
        TQelClientDataSet* Procedury = nullptr;
        TQelClientDataSet* Rozpoznania = nullptr;
        std::int64_t Stwierdzajacy = 0;
        TDateTime DataRozpoznan = 0;
        const PomiaryWizyty* Pomiary = nullptr;   // clinic visit only
        TDateTime DataPomiarow = 0;
        TQelClientDataSet* Uprawnienia = nullptr;
        TDateTime DataDokumentu = 0;
        std::int64_t Pacjent = 0, Pobyt = 0, Zaklad = 0, Wizyta = 0;   // the services' event
        TDateTime DataRozliczenia = 0;
        std::string IdDokumentu;
        bool Podpis = true;
        std::function<TDateTime()> Teraz;
    };
    void Wyslij(const ParametryWysylki& p);
    void Platnik(TQelClientDataSet& zrodlo, DaneSpotkania& d) const;
    void Status(const std::string& t) const;
    TobjWysylkaZdarzen& w_;
    P1Context kontekst_;
};

} // namespace qel::p1
