#pragma once
// What the desk's schedule board decides without a window: the week's
// duties loaded into the work-day diagram (colour and whether a duty may be
// booked, the overlaps left out, the day window), the line of a clicked
// duty, the week caption, the board's form states of the current order,
// the duty a moved order goes to and the order booked outside the time
// table. The board's window gathers the inputs and applies them.
#include "ObslugaRejestracji.h"
#include "QelDateTime.h"
#include "QelWorkDayDiagramData.h"
#include "RegulaTygodnia.h"
#include "ZapisRezerwacji.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TDyzurLekPiel;
class TobjPrzychodni;

inline constexpr TQelColor kKolorGrafiku = QelRgb(166, 202, 240);
inline constexpr TQelColor kKolorNiedostepnegoDyzuru = QelRgb(192, 192, 192);
inline constexpr TQelColor kKolorChoroby = QelRgb(255, 244, 244);
inline constexpr TQelColor kKolorUrlopu = QelRgb(234, 255, 234);

inline constexpr const char* kZachodziDla = "Dyżur zachodzi na istniejący dla";
inline constexpr const char* kNieUwzgledniony = " i nie będzie uwzględniony w grafiku";
inline constexpr const char* kBrakDyzuru = "W bieżącym grafiku brak odpowiedniego dyżuru";
inline constexpr const char* kInnaOsoba = "Pobrano dane dla innej osoby";

// The colour of a duty on a day and whether it may be booked, first match
// winning: a past day, a blocked duty, sick leave ("C."), another absence,
// else the kind of work's colour (0: the board's default).
struct StanDyzuru {
    TQelColor Kolor = kKolorGrafiku;
    bool Dostepny = true;
    bool operator==(const StanDyzuru&) const = default;
};
StanDyzuru StanDyzuruTablicy(TDateTime ADzienDyzuru, TDateTime ADzis, const std::string& ABlokujRezerwacje,
                             const std::string& AKodNieobecnosci, TQelColor AKolorRodzaju);

struct OknoDnia {
    int StartMinuteOfDay = 0;
    int MinutesPerDay = 1440;
    bool operator==(const OknoDnia&) const = default;
};

// What a load of the week gave.
struct TydzienTablicy {
    OknoDnia Okno;
    std::vector<std::string> Pominiete;   // the messages of the duties left out
};

// The duties of the duty list (ordered by person and start) into the
// diagram, as TDyzurLekPiel objects. A duty overlapping the person's previous
// one, or one the diagram's week test refuses, is left out with its message
// and the rest of the week is loaded. AFormatDaty formats the start in the
// message.
TydzienTablicy ZaladujTydzien(TQelClientDataSet& AWykaz, TWorkDayDiagramData& ADiagram, TDateTime APoniedzialek,
                              TDateTime ADzis, const std::string& AFormatDaty);

// "Dyżur zachodzi na istniejący dla", the person, the start and " i nie
// będzie uwzględniony w grafiku", in three lines.
std::string KomunikatPominietegoDyzuru(const std::string& AOsoba, TDateTime AStart, const std::string& AFormatDaty);

// The line of a click: "  dd-mm-yyyy, <day>" (with the time when no duty
// was hit), the duty's description in brackets and its absence or
// unavailability.
std::string OpisKliknieciaTablicy(TDateTime AZaokraglona, const TDyzurLekPiel* ADyzur);

// "d mmmm yyyy  -  d mmmm yyyy" of the week from its Monday.
std::string OpisTygodniaTablicy(TDateTime APoniedzialek);
// "< tydzień": seven days back, never before today.
TDateTime TydzienWstecz(TDateTime AWybrana, TDateTime ADzis);

// The unit group of the frame's radio item (P, D, Z) and back.
std::string GrupaZakladowPozycji(int APozycja);
int PozycjaGrupyZakladow(const std::string& AGrupa);

// The board's form states of the current order (an empty state list when
// there is none) and of the selected duty.
struct ZlecenieTablicy {
    bool Jest = false;
    std::string Stan, Typ;
    TDateTime NaKiedy = 0;
    std::int64_t Zaklad = 0, WykZaklad = 0, Pacjent = 0;
    int Kontynuacja = 0;
};
ZlecenieTablicy BiezaceZlecenieTablicy(TQelClientDataSet& AZlecenia);
StanyNazwane StanyZleceniaTablicy(const ZlecenieTablicy& AZlecenie, TDateTime ADzis, std::int64_t AZakladTablicy,
                                  const TDyzurLekPiel* ADyzur);

// The duty a moved order goes to: the first enabled duty of its unit and
// person in the diagram's order, else the first enabled one of its unit
// (AInnaOsoba set); raises kBrakDyzuru when there is none.
TDyzurLekPiel* DyzurPrzeniesienia(const std::vector<TDutyData*>& ADyzury, std::int64_t AZaklad, std::int64_t AOsoba,
                                  bool& AInnaOsoba);
// The booking dialog's mode of a moved order: "P" booked, "Y" reserve,
// "" any other state (the move ends silently).
std::string TrybPrzeniesienia(const std::string& AStan);

// The form "Dane zlecenia" opens by the order's type.
enum class FormaZlecenia { Laboratorium, SkierowanieP1, Przyjecie };
FormaZlecenia FormaDanychZlecenia(const std::string& ATyp);

// A booking outside the time table on the duty, left in insert in the
// controller's orders: the patient, stay and unit, the stay's fields (not
// its insurance document dates) or the defaults of a new stay, the type by
// the duty's unit group, the payer of the duty's kind of work (APlatnicy:
// ident -> payer letter) and the term at the duty's start.
void NoweZleceniePozaHarmonogramem(TobjPrzychodni& AObj, const TDyzurLekPiel& ADyzur, TDateTime ATeraz,
                                   std::int64_t AUzytkownik, const std::map<std::string, std::string>& APlatnicy);

} // namespace qel
