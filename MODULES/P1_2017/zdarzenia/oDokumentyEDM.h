#pragma once
// The send of an EDM document of the medical documentation dialog: the
// information for the referring doctor ("ILK"), the hospital discharge
// summary ("ILS") and the refusal or advice note ("ODP"). A version is sent
// only when its content changed; each sent version is one row of the
// medical-events record. The send reserves its main event from the draw of
// the version to its record, so two workstations never send one version
// twice. Headless: the dialog gives the rows and shows the messages.
#include "P1_DokumentEDM.h"
#include "dEDM.h"

#include <functional>
#include <string>

namespace qel::p1 {

class TobjWysylkaZdarzen;

inline constexpr const char* kBrakPowoduZmian = "Nie podano powodu zmian informacji";
inline constexpr const char* kDokumentBezZmian = "Aktualna wersja dokumentu nie różni się od poprzedniej";
inline constexpr const char* kDokumentWyslano = "Dokument wysłano";

// What a kind is registered with.
struct RodzajDokumentuEDM {
    const char* Rodzaj;          // "ILK", "ILS", "ODP"
    const char* NazwaKlasy;
    const char* KodKlasy;
    const char* NazwaLoinc;
    const char* KodLoinc;
    const char* Tytul;
    const char* Zasob;           // "EDM_ILK" ...
    const char* PlikZrzutu;      // the diagnostic copy
    const char* Pytanie;         // the action's question
};
// The kind of "ILK", "ILS" or "ODP"; null for any other.
const RodzajDokumentuEDM* RodzajDokumentu(const std::string& rodzaj);

// One send: the kind, the main event, the builder with its rows and what
// the dialog chose.
struct DokumentEDMDoWyslania {
    std::string Rodzaj;
    std::string KluczGlowny;      // the main key (visit, hospital stay, admission-room stay)
    std::string IdSpotkania;      // the encounter's id in P1
    std::function<std::string(const StronyDokumentuEDM&)> Buduj;
    TDateTime Poczatek = 0, Koniec = 0;
    std::string KodDziedziny, NazwaDziedziny;
    std::string Powod;            // the reason of a change, from version 2
};

class TobjDokumentyEDM {
public:
    explicit TobjDokumentyEDM(TobjWysylkaZdarzen& wysylka);

    // The last version sent of the kind for the key (0: none).
    int OstatniaWersja(const std::string& rodzaj, const std::string& klucz);
    // False when the content did not change (nothing sent). Token and
    // repository failures are shown through `komunikat` and nothing is
    // recorded; an empty reason from version 2 and missing parties raise
    // before any request is built.
    bool WyslijDokumentEDM(const DokumentEDMDoWyslania& d, const std::function<void(const std::string&)>& komunikat);

    std::string Repozytorium = "1.4.6.4.7.2.8";
    bool OnLine = true;
    // Replaceable in tests.
    std::function<std::string()> NowyGuid;
    std::function<TDateTime()> Teraz;
    // The form's state refresh around a send.
    std::function<void()> ZmianaStanu;

private:
    TobjWysylkaZdarzen& w_;
};

} // namespace qel::p1
