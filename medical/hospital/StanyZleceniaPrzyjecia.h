#pragma once
// The admission and laboratory order forms' rules kept apart from the
// windows: the rights it
// asks for by the session's place of work, its own states over the order
// form's, the way it shows the order's date and the state lists of its
// actions.
#include "QelActionStates.h"

#include <cstdint>
#include <string>

namespace qel {

// The rights tab and the object kind of the form's right check.
struct PrawaZleceniaPrzyjecia {
    std::string Zakladka;
    std::string TypDotyczy;
    bool operator==(const PrawaZleceniaPrzyjecia&) const = default;
};
// By the session unit's group and the session's state; the registration
// desk's ("REJESTRACJA", "R") otherwise.
PrawaZleceniaPrzyjecia PrawaFormyZleceniaPrzyjecia(const std::string& AStan, const std::string& AGrupa);

// What the form's own states are computed from.
struct DaneZleceniaPrzyjecia {
    bool AnulowanaWizyta = false;   // the session's visit is cancelled
    bool AnulowaneZlecenie = false; // ANULOWANO
    std::int64_t WPortalu = 0;
    std::int64_t ZnanyLekarz = 0;
    std::int64_t Dyzur = 0;
    bool PozaGrafikiem = false;     // POZAGRAFIKIEM set
    bool Blokada = false;           // the form's argument 0
};
// Sets WIZYTADOSTEPNA, ANULOWANAWIZYTA, ANULOWANEZLECENIE, WPORTALU,
// ZNANYLEKARZ, ZGRAFIKU, BLOKADA and CANEDIT; CANEDIT also reads the order
// form's states (ISDATA, ZLECENIEDOREALIZACJI, ZLECENIEZDOZODORU) and the
// user's EDIT already in the flags.
void UstawStanyZleceniaPrzyjecia(const DaneZleceniaPrzyjecia& ADane, FormStateFlags& AFlags);

// How "Na kiedy" shows: without POZAGRAFIKIEM the date alone, read-only for
// a scheduled order; with it the read-only date and the time picker.
struct WidokDatyZlecenia {
    bool DataEdytowalna = false;   // the editable date
    bool DataDoOdczytu = false;    // the read-only text
    bool Godzina = false;          // the time picker
    bool operator==(const WidokDatyZlecenia&) const = default;
};
WidokDatyZlecenia WidokDaty(bool APozaGrafikiem, bool AZGrafiku);

// The laboratory order form's rights: the admission room's, a ward's (state
// "ODDZIAL" or a unit of group "O"), then the registration desk's when the
// opener asks for them or the installation is a registration desk ("R");
// the offices' otherwise.
PrawaZleceniaPrzyjecia PrawaFormyZleceniaLab(const std::string& AStan, const std::string& AGrupa,
                                             bool ARejestracja, const std::string& ATypInstalacji);

// The state lists of the laboratory order form's actions. Closing a standing
// order asks for derived orders, so its CANEDIT leaves them out (CANEDITSTALE).
namespace akcje_zlecenia_lab {
inline constexpr const char* kUsun = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nZLECENIEDOREALIZACJI\n"
                                     "ZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n!SAPOCHODNE\n"
                                     "CANEDIT\n[USER]\nEDIT";
inline constexpr const char* kDomyslne = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nZLECENIEDOREALIZACJI\n"
                                         "ZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\nCANEDIT\n"
                                         "[USER]\nEDIT";
inline constexpr const char* kWykonane = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\n!ZLECENIEWYKONANE\n"
                                         "ZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n!SAPOCHODNE\n"
                                         "CANEDIT\n[USER]\nEDIT";
inline constexpr const char* kZamknij = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\n!ZLECENIEWYKONANE\n"
                                        "ZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\nSAPOCHODNE\n"
                                        "CANEDITSTALE\n[USER]\nEDIT";
} // namespace akcje_zlecenia_lab

// The laboratory order form's own states: WIZYTADOSTEPNA, SAPOCHODNE,
// ANULOWANAWIZYTA, ANULOWANEZLECENIE, CANEDIT (no derived orders) and
// CANEDITSTALE (the same without that term).
void UstawStanyZleceniaLab(bool ABlokada, bool ASaPochodne, bool AAnulowanaWizyta, bool AAnulowaneZlecenie,
                           FormStateFlags& AFlags);

// The state lists of the form's actions.
namespace akcje_zlecenia_przyjecia {
inline constexpr const char* kUsun = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nZLECENIEDOREALIZACJI\n"
                                     "ZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n!BLOKADA\n[USER]\nEDIT";
inline constexpr const char* kCanEdit = "[FORM]\nCANEDIT";
inline constexpr const char* kKoniec = "[FORM]\n!EDIT";
inline constexpr const char* kZleceniaJednostki = "[FORM]\nISDATA";
inline constexpr const char* kNowaProcedura = "[FORM]\nCANEDIT\n!EDIT\n!EDYCJAPROCEDURY";
inline constexpr const char* kZapiszProcedure = "[FORM]\nCANEDIT\n!EDIT\nEDYCJAPROCEDURY";
inline constexpr const char* kAnulujProcedure = "[FORM]\nEDYCJAPROCEDURY";
inline constexpr const char* kUsunProcedure = "[FORM]\nCANEDIT\n!EDIT\nJESTPROCEDURA\n!EDYCJAPROCEDURY";
inline constexpr const char* kSkrDostarczone = kUsun;
inline constexpr const char* kGotowy = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nZLECENIEDOREALIZACJI\n"
                                       "!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n!BLOKADA\n[USER]\nEDIT";
inline constexpr const char* kUsunZPortalu = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nZLECENIEDOREALIZACJI\n"
                                             "ZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n!BLOKADA\n"
                                             "WPORTALU\n[USER]\nEDIT";
inline constexpr const char* kUsunZeZL = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nZLECENIEDOREALIZACJI\n"
                                         "ZLECENIEZDOZODORU\n!ANULOWANAWIZYTA\n!ANULOWANEZLECENIE\n!BLOKADA\n"
                                         "ZNANYLEKARZ\n[USER]\nEDIT";
} // namespace akcje_zlecenia_przyjecia

} // namespace qel
