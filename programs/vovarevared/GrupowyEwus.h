#pragma once
// What the group eWUŚ checks take from the user's rights text: the NFZ
// installations the user has an eWUŚ login for, and the login a run sends
// for the installation chosen. Headless.
#include "QelParamList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class SecretKey;

struct InstalacjaNFZ {
    std::int64_t Klucz = 0;
    std::string Oddzial;
    std::string KodSwiadcz;
};

struct PozycjaInstalacji {
    std::int64_t Klucz = 0;
    std::string Tekst;   // "07 : 123 (Mazowiecki)"
};

// The installations (in the order given) whose rights section "EWUS.<key>"
// has a user name; the branch's name is its code's key in the section
// "OddzialyNFZ" of the program parameters.
std::vector<PozycjaInstalacji> InstalacjeZLoginemEwus(const std::vector<InstalacjaNFZ>& instalacje,
                                                      const TQelParamList& prawa, const TQelParamList& parametry);

struct LoginEwus {
    std::string usr;
    std::string psw;   // clear text, in memory only
};

// The login of a run: the one the wizard was opened with; for a chosen
// installation the keys "USR" and "PSW" of its rights section when its
// "USR" is set. The password is read in every stored form (protected, the
// older Base64 and plain); the key is loaded only for a protected one.
LoginEwus LoginGrupowyEwus(const TQelParamList& prawa, std::int64_t instalacja, const LoginEwus& otwarcia,
                           const std::function<SecretKey()>& klucz);

} // namespace qel

#include "QelClientDataSet.h"
#include "QelDateTime.h"

namespace qel {

class TdmPacjenci;
class TdmSwiadczeniaPacjenta;
class TdmSystem;
class TobjDaneWizyty;

// The actions of a group run: the checks 0 booked for today, 1 today's
// visitors, 2 the current hospital patients, 6 the permanent patients of a
// clinic; the fill-ins of the period 3 visits, 4 finished stays, 5 refusals
// of the admission room.
struct WarunkiGrupowegoEwus {
    int Dzialanie = 0;
    bool TylkoNFZ = false;
    std::int64_t Rejestracja = 0;   // 0 any, -1 "Z internetu", else the ordering unit
    std::int64_t Instalacja = 0;    // the executing unit's NFZ installation (0 any)
    std::int64_t Dozodor = 0;       // the clinic of action 6
    TDateTime Dzis = 0;             // today at midnight
    TDateTime OkresOd = 0, OkresDo = 0;   // the fill-ins' days, both included
};

// The fill-ins' default period: from the first day of this month (of the
// previous one on the 1st) to yesterday.
std::pair<TDateTime, TDateTime> OkresGrupowegoEwus(TDateTime dzis);
inline bool DzialanieSprawdzenia(int dzialanie) { return dzialanie <= 2 || dzialanie == 6; }

// The work list of a group run and the steps of a check run around the
// eWUŚ exchange (SprawdzUprawnieniaGrupowoEWUS fills Status, NazwImieEWUS,
// OpisStatusu, Blad, Uwagi, ozn_rec and Dane of each row).
class TdmGrupowyEwus {
public:
    explicit TdmGrupowyEwus(TdmSystem& system);

    TQelClientDataSet Wykaz;

    // The selection (one query, every date a parameter; patients answered
    // today left out) into the list, one row per patient with the names of
    // the units joined; a row without a PESEL is marked "Brak Pesel" and
    // its remark returned. An empty list: "Brak danych".
    std::vector<std::string> Wybierz(const WarunkiGrupowegoEwus& w);
    // Every answer stored with its patient (last-check columns and an
    // ODPOWIEDZI_EWUS row); the remarks of the rows not insured.
    std::vector<std::string> ZapiszOdpowiedzi(TdmPacjenci& pacjenci, TDateTime teraz);

    // Fill-ins of visits (3) and refusals (5), first pass: the answer or
    // statement of the row's day copied into each row not marked yet;
    // the remarks of the rows with none or with one that gives no right.
    std::vector<std::string> PobierzDokumenty(TobjDaneWizyty& obj);
    // Second pass: the insurance document of each visit or refusal whose
    // row holds "11", "OSW" or "OSO" written, the visit's NFZ check codes
    // with it, and the change stamped for NFZ.
    void UzupelnijDokumenty(TobjDaneWizyty& obj, int dzialanie, TDateTime teraz);
    // Finished stays (4): eligibility periods generated for the stays that
    // have none, then the one-day periods of the services before admission.
    std::vector<std::string> UzupelnijPobyty(TobjDaneWizyty& obj, TdmSwiadczeniaPacjenta& swiadczenia);

    // The NFZ installations by branch and provider code.
    std::vector<InstalacjaNFZ> InstalacjeNFZ();
    // The rights text (OSOBY.PRAWA) of a person.
    std::string PrawaOsoby(std::int64_t osoba);

    // The units of a group ("R" registrations, "P" clinics) by name; the
    // inactive ones left out.
    std::vector<std::pair<std::int64_t, std::string>> ZakladyGrupy(const std::string& grupa);
    // "TylkoNFZ" of the section "GrupowyEwus" in the unit's DANE; written
    // back with the unit's other settings kept.
    bool TylkoNFZ(std::int64_t zaklad);
    void ZapiszTylkoNFZ(std::int64_t zaklad, bool tylkoNFZ);

private:
    TdmSystem& system_;
};

} // namespace qel
