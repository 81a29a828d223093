#pragma once
// The states of the referral form and of the received e-referral form and
// the state lists of their actions, as pure functions of the order row: the
// windows and the tests read the same table.
#include "QelActionStates.h"

#include <string>

namespace qel {

class TQelClientDataSet;

// What the referral form's states are computed from besides the order
// form's own states (which must be set in the flags before).
struct DaneStanuSkierowania {
    bool WizytaDostepna = false;   // the parameter object is a visit object
    bool WizytaAnulowana = false;
    bool Blokada = false;          // the form was opened locked (argument 0)
    bool JestDokument = false;     // the form holds a document
    std::string Anulowano;         // ANULOWANO
    std::string P1Klucz;           // P1_KLUCZ
    std::string P1IdZadania;       // P1_ID_ZADANIA
    std::string P1Status;          // P1_STATUS
    std::string P1Rodzaj;          // P1_RODZAJ
    // The order columns of the current row (closed or empty: none).
    void ZZlecenia(TQelClientDataSet* zlecenia);
};

// Sets the system state WIZYTADOSTEPNA and the form states P1,
// ANULOWANAWIZYTA, ANULOWANEZLECENIE, WYSLANEDOP1, OCZEKUJACEWP1,
// ZREALIZOWANEWP1, U_REALIZATORA, P1_ERROR, P1_ANULOWANE, P1_SPC, P1_DGN,
// P1_SZP, P1_JEST, CANEDIT and CANEDIT_SWIAD.
void UstawStanySkierowania(const DaneStanuSkierowania& d, FormStateFlags& flags);

inline constexpr const char* kBladWysylkiSkierowania = "BŁĄD_WYSYŁKI";

namespace akcje_skierowania {
inline constexpr const char* kCanEdit = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n"
                                        "!ANULOWANEZLECENIE\nCANEDIT\n!WYSLANEDOP1\n[USER]\nEDIT";
inline constexpr const char* kUsun = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nZLECENIEZDOZODORU\n"
                                     "!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\nCANEDIT\n!WYSLANEDOP1\n[USER]\nEDIT";
inline constexpr const char* kWyslij = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n"
                                       "!ANULOWANEZLECENIE\nCANEDIT\n!WYSLANEDOP1\n!P1_ERROR\n!EDIT\nP1\n[USER]\nEDIT";
inline constexpr const char* kPonowneWyslanie = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nZLECENIEZDOZODORU\n"
                                                "!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\nOCZEKUJACEWP1\n!P1_ERROR\n!EDIT\n"
                                                "P1\n!BLOKADA\n[USER]\nEDIT";
inline constexpr const char* kPoBledzie = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nZLECENIEZDOZODORU\n"
                                          "!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n!OCZEKUJACEWP1\nP1_ERROR\n!EDIT\nP1\n"
                                          "[USER]\nEDIT";
inline constexpr const char* kOdczytStatusu = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!ANULOWANAWIZYTA\n"
                                              "!ANULOWANEZLECENIE\nWYSLANEDOP1\n!ZREALIZOWANEWP1\n!P1_ANULOWANE\n!EDIT\n"
                                              "P1\n[USER]\nEDIT";
inline constexpr const char* kAnulowanie = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nZLECENIELEKARZA\n"
                                           "!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\nWYSLANEDOP1\n!P1_ERROR\n"
                                           "!ZREALIZOWANEWP1\n!U_REALIZATORA\n!P1_ANULOWANE\n!EDIT\nP1\n[USER]\nEDIT";
inline constexpr const char* kDokument = "[FORM]\n!EDIT\nP1_JEST\nP1";
} // namespace akcje_skierowania

// The received e-referral form: P1_JEST, REALIZACJA (P1_RODZAJ "P1_RL")
// and OBSLUGIWANE (STAN "O").
void UstawStanySkierowaniaZP1(bool jestDokument, const std::string& p1Rodzaj, const std::string& stan,
                              FormStateFlags& flags);

namespace akcje_skierowania_zp1 {
inline constexpr const char* kCanEdit = "[FORM]\nOBSLUGIWANE\n[USER]\nEDIT";
inline constexpr const char* kPowiadomienie = "[FORM]\nREALIZACJA\nOBSLUGIWANE\n!EDIT";
inline constexpr const char* kDokument = "[FORM]\n!EDIT\nP1_JEST";
} // namespace akcje_skierowania_zp1

// The rights the referral forms and their printout read, by the visit
// object's state text and the unit group of its unit.
struct PrawaFormy {
    std::string Zakladka, Prawo, TypDotyczy, Domyslne;
};
// The referral form (received: true for the received e-referral form, which
// also knows the registration desk and the procedure rooms).
PrawaFormy PrawaFormySkierowania(const std::string& stan, const std::string& grupa, bool odebrane);
// "Dane P1": without a visit object nothing unless granted ("NOT").
PrawaFormy PrawaWydrukuP1(bool zObiektem, const std::string& stan, const std::string& grupa);

} // namespace qel
