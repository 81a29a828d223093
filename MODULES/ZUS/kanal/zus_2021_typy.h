#pragma once
// The ZUS channel's simple types, enumerations and the records every group of
// operations shares (results, certificate numbers, validation results, the
// insured person's identification, paging), with the two macros the record
// headers of the groups use. Included through zus_2021.h; the records are
// described there.
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelParamList.h"
#include "QelSoap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel::zus {

// ---- Optional fields -------------------------------------------------------

// The one optional type of the record runtime (std::optional) with the
// channel's names: Specified() is the "_Specified" flag, set by assigning;
// an unset field reads as the empty value of its type.
template <class T>
class Opcjonalne : public std::optional<T> {
public:
    Opcjonalne() = default;
    Opcjonalne(T value) : std::optional<T>(std::move(value)) {}
    Opcjonalne& operator=(T value)
    {
        std::optional<T>::operator=(std::move(value));
        return *this;
    }
    bool Specified() const { return this->has_value(); }
    const T& operator*() const { return this->has_value() ? this->std::optional<T>::operator*() : Pusta(); }
    const T* operator->() const { return &**this; }
    // The value for filling in place; marks the field assigned.
    T& Ustaw()
    {
        if (!this->has_value())
            this->emplace();
        return this->std::optional<T>::operator*();
    }
    void Wyczysc() { this->reset(); }

private:
    static const T& Pusta()
    {
        static const T pusta{};
        return pusta;
    }
};

// ---- Simple types (plain text on the wire) ---------------------------------

using ID = std::string;
using Data = std::string;          // a date as text, yyyy-mm-dd
using NIP = std::string;
using Pesel2 = std::string;        // registered as "Pesel"
using Pesel22 = std::string;       // registered as "Pesel2"
using SeriaZla = std::string;
using NumerZla = std::string;
using Inne = std::string;          // the sender's NrRef of a document
using KEDU = std::string;
using KEDU2 = std::string;
using UPP = std::string;
using UPP2 = std::string;
using StatystycznyKodChoroby = std::string;
using UzasadnienieZaswiadczeniaWstecznego = std::string;
using Array_Of_string = std::vector<std::string>;
// An XML Schema date: the day of a TDateTime (the time of day is not sent).
using XsdDate = TDateTime;

// ---- Enumerations: the ordinal is the position; literals in the registration

enum class KodChorobyEnumeracja { StatystycznyKodChoroby, NazwaChoroby };
enum class KodyPokrewienstwaEnumeracja { _1, _2, _3 };
enum class OperatorEnum {
    equalTo, isNotEmpty, lessThan, lessThanOrEqualTo, largerThan, largerThanOrEqualTo, contains_, startsWith, isEmpty
};
enum class OperatorAndOrEnum { AND_, OR_ };
enum class SortowanieEnumeracja { ASC, DESC };
enum class ZaswiadczenieLekarskiePueKolumnyEnumeracja {
    IdentyfikatorUbezpieczonego, TypIdentyfikatoraUbezpieczonego, ImieUbezpieczonego, NazwiskoUbezpieczonego,
    NiezdolnoscDoPracyOd, NiezdolnoscDoPracyDo, LiczbaDniPobytuWSzpitalu, KodPokrewienstwa,
    DataUrodzeniaOsobySpokrewnionej, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika, StatystycznyNumerChoroby,
    NpwzLekarza, ImieLekarza, NazwiskoLekarza, Status, DataWystawieniaZla, SeriaNumerZla, PobytWSzpitaluOd,
    PobytWSzpitaluDo
};
enum class ZaswiadczenieLekarskieKsiKolumnyEnumeracja {
    SeriaZla, NumerZla, PeselUbezpieczonego, NumerDokumentuUbezpieczonego, ImieUbezpieczonego,
    NazwiskoUbezpieczonego, NiezdolnoscDoPracyOd, NiezdolnoscDoPracyDo, LiczbaDniPobytuWSzpitalu, KodPokrewienstwa,
    DataUrodzeniaOsobySpokrewnionej, StatystycznyNumerChoroby, ImieLekarza, NazwiskoLekarza, IdentyfikatorLekarza,
    DataWystawieniaZla, Status, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika, PobytWSzpitaluOd, PobytWSzpitaluDo
};
enum class RodzajBleduWalidacjiEnumeracja { OSTRZEZENIE, BLAD };
enum class RezultatWalidacjiEnumeracja { POZYTYWNY, NEGATYWNY, OSTRZEZENIE };
enum class RodzajDokumentuEnumeracja { ZLA, KOPIA_ZLA, AZLA, UZLA };
enum class KontekstDostepu { WystawienieZla, WyszukanieZla, SzczegolyAnulowanie, SzczegolyNowe, SzczegolyPlatnik };
enum class RodzajWnioskuEnumeracja { FZLA, PR_4 };
enum class TrybWystawianiaEnumeracja { Biezacy, Alternatywny };
enum class MetodaUwierzytelnienia { certyfikat, ePuap };
enum class DrukZlaKolumnyEnumeracja { Status, SeriaNumer };
// ELEKTRONIZOWANY comes last, so that the other values keep their positions:
// the channel's published description has it among the print statuses.
enum class StatusDrukuEnumeracja {
    UNIEWAZNIONY, WYDRUKOWANY, ZWERYFIKOWANY, WYKORZYSTANY, ROBOCZY, ANULOWANY, WYSLANY, ELEKTRONIZOWANY
};
enum class TypIdUbezpieczonegoEnumeracja { PESEL, SeriaNumerPaszportu };

// The registration entry of each enumeration (its program name).
template <class E>
struct Enumeracja;
#define QEL_ZUS_ENUM(E)                                                                                        \
    template <>                                                                                                \
    struct Enumeracja<E> {                                                                                     \
        static constexpr const char* kNazwa = #E;                                                              \
    };
QEL_ZUS_ENUM(KodChorobyEnumeracja)
QEL_ZUS_ENUM(KodyPokrewienstwaEnumeracja)
QEL_ZUS_ENUM(OperatorEnum)
QEL_ZUS_ENUM(OperatorAndOrEnum)
QEL_ZUS_ENUM(SortowanieEnumeracja)
QEL_ZUS_ENUM(ZaswiadczenieLekarskiePueKolumnyEnumeracja)
QEL_ZUS_ENUM(ZaswiadczenieLekarskieKsiKolumnyEnumeracja)
QEL_ZUS_ENUM(RodzajBleduWalidacjiEnumeracja)
QEL_ZUS_ENUM(RezultatWalidacjiEnumeracja)
QEL_ZUS_ENUM(RodzajDokumentuEnumeracja)
QEL_ZUS_ENUM(KontekstDostepu)
QEL_ZUS_ENUM(RodzajWnioskuEnumeracja)
QEL_ZUS_ENUM(TrybWystawianiaEnumeracja)
QEL_ZUS_ENUM(MetodaUwierzytelnienia)
QEL_ZUS_ENUM(DrukZlaKolumnyEnumeracja)
QEL_ZUS_ENUM(StatusDrukuEnumeracja)
QEL_ZUS_ENUM(TypIdUbezpieczonegoEnumeracja)
#undef QEL_ZUS_ENUM

// ---- Shared records ----------------------------------------------------------
// Pola(v) hands each field to v: v.Pole(name, field) for elements,
// v.Atrybut(name, field) for attributes, in schema order (the record runtime
// of QelSoapRecords.h).

#define QEL_ZUS_TYP(Name) static constexpr const char* kTyp = #Name
// The element class of an operation's carrier: the plain name, which the port
// takes and returns.
#define QEL_ZUS_ELEMENT(Name)                                                                                  \
    struct Name : Name##2 {};

struct docTypeRef_Rezultat {
    QEL_ZUS_TYP(docTypeRef_Rezultat);
    std::string KodBledu;
    std::string OpisBledu;
    template <class V> void Pola(V& v) { v.Pole("KodBledu", KodBledu); v.Pole("OpisBledu", OpisBledu); }
};
struct docTypeRef_Rezultat2 {
    QEL_ZUS_TYP(docTypeRef_Rezultat2);
    std::string KodBledu;
    std::string OpisBledu;
    template <class V> void Pola(V& v) { v.Pole("KodBledu", KodBledu); v.Pole("OpisBledu", OpisBledu); }
};
struct docTypeRef_SeriaNumerZla {
    QEL_ZUS_TYP(docTypeRef_SeriaNumerZla);
    zus::SeriaZla Seria;
    zus::NumerZla Numer;
    template <class V> void Pola(V& v) { v.Pole("Seria", Seria); v.Pole("Numer", Numer); }
};
struct docTypeRef_SeriaNumerZla2 {
    QEL_ZUS_TYP(docTypeRef_SeriaNumerZla2);
    zus::SeriaZla Seria;
    zus::NumerZla Numer;
    template <class V> void Pola(V& v) { v.Pole("Seria", Seria); v.Pole("Numer", Numer); }
};
struct docTypeRef_IdentyfikacjaUbezpieczonego {
    QEL_ZUS_TYP(docTypeRef_IdentyfikacjaUbezpieczonego);
    Opcjonalne<zus::Pesel2> Pesel;
    Opcjonalne<zus::ID> SeriaNumerPaszportu;
    template <class V> void Pola(V& v) { v.Pole("Pesel", Pesel); v.Pole("SeriaNumerPaszportu", SeriaNumerPaszportu); }
};
struct docTypeRef_Stronicowanie {
    QEL_ZUS_TYP(docTypeRef_Stronicowanie);
    std::int64_t RekordyOd = 0;
    std::int64_t LiczbaRekordow = 0;
    template <class V> void Pola(V& v) { v.Pole("RekordyOd", RekordyOd); v.Pole("LiczbaRekordow", LiczbaRekordow); }
};
struct docTypeRef_BladWalidacji {
    QEL_ZUS_TYP(docTypeRef_BladWalidacji);
    Opcjonalne<std::vector<std::string>> NrRef;
    RodzajBleduWalidacjiEnumeracja Rodzaj{};
    std::string KodBledu;
    std::string OpisBledu;
    Opcjonalne<std::string> Lokalizacja;
    template <class V> void Pola(V& v)
    {
        v.Pole("NrRef", NrRef); v.Pole("Rodzaj", Rodzaj); v.Pole("KodBledu", KodBledu); v.Pole("OpisBledu", OpisBledu);
        v.Pole("Lokalizacja", Lokalizacja);
    }
};
struct docTypeRef_BladWalidacji2 {
    QEL_ZUS_TYP(docTypeRef_BladWalidacji2);
    Opcjonalne<std::vector<std::string>> NrRef;
    RodzajBleduWalidacjiEnumeracja Rodzaj{};
    std::string KodBledu;
    std::string OpisBledu;
    Opcjonalne<std::string> Lokalizacja;
    template <class V> void Pola(V& v)
    {
        v.Pole("NrRef", NrRef); v.Pole("Rodzaj", Rodzaj); v.Pole("KodBledu", KodBledu); v.Pole("OpisBledu", OpisBledu);
        v.Pole("Lokalizacja", Lokalizacja);
    }
};
struct docTypeRef_RezultatWalidacji {
    QEL_ZUS_TYP(docTypeRef_RezultatWalidacji);
    RezultatWalidacjiEnumeracja Rezultat{};
    Opcjonalne<std::vector<docTypeRef_BladWalidacji>> BladWalidacji;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("BladWalidacji", BladWalidacji); }
};
struct docTypeRef_RezultatWalidacji2 {
    QEL_ZUS_TYP(docTypeRef_RezultatWalidacji2);
    RezultatWalidacjiEnumeracja Rezultat{};
    Opcjonalne<std::vector<docTypeRef_BladWalidacji2>> BladWalidacji;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("BladWalidacji", BladWalidacji); }
};
struct docTypeRef_UPP {
    QEL_ZUS_TYP(docTypeRef_UPP);
    zus::UPP UPP;
    template <class V> void Pola(V& v) { v.Pole("UPP", UPP); }
};
struct docTypeRef_UPP2 {
    QEL_ZUS_TYP(docTypeRef_UPP2);
    zus::UPP2 UPP;
    template <class V> void Pola(V& v) { v.Pole("UPP", UPP); }
};

} // namespace qel::zus
