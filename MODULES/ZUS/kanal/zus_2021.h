#pragma once
// Client of the ZUS channel for doctors' office programs (e-ZLA sick-leave
// certificates): the message records of the login, numbering, validation and
// sending operations, the port zla_PortType and its factory.
//
// Records follow the channel's schema: one record type per XML type, fields
// in schema order. A required field is a plain member; an optional one is an
// Opcjonalne<> whose Specified() flag (the "_Specified" companion) is set by
// assigning it; only flagged optional fields are written. A nested record is
// held through std::unique_ptr (empty: no record; a required one left empty
// is written nil), a list as std::vector. A record owns what it holds, and a
// request adopts what the caller moves into it.
//
// Each record lists its fields once, in Pola(), under their program names;
// the shared record runtime (QelSoapRecords.h) writes and reads them in the
// channel's dialect, which takes the XML names, list item names and
// enumeration literals from the registration (zus_2021_rejestracja), the
// only place that knows wire names.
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

// ---- Records of the messages -------------------------------------------------

struct docTypeRef_KEDU {
    QEL_ZUS_TYP(docTypeRef_KEDU);
    zus::KEDU KEDU;   // the whole KEDU document as text
    template <class V> void Pola(V& v) { v.Pole("KEDU", KEDU); }
};
struct docTypeRef_KEDU2 {
    QEL_ZUS_TYP(docTypeRef_KEDU2);
    zus::KEDU2 KEDU;
    template <class V> void Pola(V& v) { v.Pole("KEDU", KEDU); }
};
struct docTypeRef_Dokument {
    QEL_ZUS_TYP(docTypeRef_Dokument);
    Opcjonalne<zus::Inne> NrRef;   // attribute
    std::unique_ptr<docTypeRef_KEDU> KEDU;
    template <class V> void Pola(V& v) { v.Atrybut("NrRef", NrRef); v.Pole("KEDU", KEDU); }
};
struct docTypeRef_Dokument2 {
    QEL_ZUS_TYP(docTypeRef_Dokument2);
    Opcjonalne<zus::Inne> NrRef;   // attribute
    std::unique_ptr<docTypeRef_KEDU2> KEDU;
    template <class V> void Pola(V& v) { v.Atrybut("NrRef", NrRef); v.Pole("KEDU", KEDU); }
};
using docTypeRef_ListaDokumentow = std::vector<docTypeRef_Dokument2>;
struct docTypeRef_ParaDokumentowZla {
    QEL_ZUS_TYP(docTypeRef_ParaDokumentowZla);
    Opcjonalne<zus::Inne> NrRef;   // attribute
    std::unique_ptr<docTypeRef_Dokument> Oryginal;
    std::unique_ptr<docTypeRef_Dokument> Kopia;
    template <class V> void Pola(V& v) { v.Atrybut("NrRef", NrRef); v.Pole("Oryginal", Oryginal); v.Pole("Kopia", Kopia); }
};
struct docTypeRef_kmdk_RezultatWysylkiPakietu {
    QEL_ZUS_TYP(docTypeRef_kmdk_RezultatWysylkiPakietu);
    std::vector<std::string> NrRef;
    RezultatWalidacjiEnumeracja Wynik{};
    Opcjonalne<std::vector<docTypeRef_UPP2>> UtworzoneUPP;
    Opcjonalne<std::unique_ptr<docTypeRef_Rezultat2>> Blad;
    template <class V> void Pola(V& v) { v.Pole("NrRef", NrRef); v.Pole("Wynik", Wynik); v.Pole("UtworzoneUPP", UtworzoneUPP); v.Pole("Blad", Blad); }
};
struct Dokument {
    QEL_ZUS_TYP(Dokument);
    std::string idDokumentu;
    template <class V> void Pola(V& v) { v.Pole("idDokumentu", idDokumentu); }
};
struct KolekcjaPaczekDokumentowZla {
    QEL_ZUS_TYP(KolekcjaPaczekDokumentowZla);
    std::unique_ptr<zus::Dokument> Oryginal;
    std::unique_ptr<zus::Dokument> Kopia;
    std::string SeriaNumer;
    template <class V> void Pola(V& v) { v.Pole("Oryginal", Oryginal); v.Pole("Kopia", Kopia); v.Pole("SeriaNumer", SeriaNumer); }
};
struct Kom_PobierzSeriaNumerZla_We {
    QEL_ZUS_TYP(Kom_PobierzSeriaNumerZla_We);
    std::vector<zus::KolekcjaPaczekDokumentowZla> KolekcjaPaczekDokumentowZla;
    std::string idSesji;
    template <class V> void Pola(V& v) { v.Pole("KolekcjaPaczekDokumentowZla", KolekcjaPaczekDokumentowZla); v.Pole("idSesji", idSesji); }
};
struct Kom_PobierzSeriaNumerZla_Wy {
    QEL_ZUS_TYP(Kom_PobierzSeriaNumerZla_Wy);
    std::vector<zus::KolekcjaPaczekDokumentowZla> KolekcjaPaczekDokumentowZla;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::string idSesji;
    template <class V> void Pola(V& v)
    {
        v.Pole("KolekcjaPaczekDokumentowZla", KolekcjaPaczekDokumentowZla); v.Pole("Rezultat", Rezultat); v.Pole("idSesji", idSesji);
    }
};
struct docTypeRef_WeryfikacjaAkcjiZla {
    QEL_ZUS_TYP(docTypeRef_WeryfikacjaAkcjiZla);
    std::unique_ptr<docTypeRef_SeriaNumerZla2> SeriaNumerZla;
    bool DopuszczalnaAkcja = false;
    template <class V> void Pola(V& v) { v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("DopuszczalnaAkcja", DopuszczalnaAkcja); }
};
struct docTypeRef_Przyczyny {
    QEL_ZUS_TYP(docTypeRef_Przyczyny);
    std::string Kod;
    std::string Nazwa;
    std::string Opis;
    template <class V> void Pola(V& v) { v.Pole("Kod", Kod); v.Pole("Nazwa", Nazwa); v.Pole("Opis", Opis); }
};
struct docTypeRef_NotyfikujAnulowanieZlaIn {
    QEL_ZUS_TYP(docTypeRef_NotyfikujAnulowanieZlaIn);
    std::vector<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    std::string MiejsceWykonywaniaZawodu;
    std::string DodatkoweInformacje;
    template <class V> void Pola(V& v)
    {
        v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("MiejsceWykonywaniaZawodu", MiejsceWykonywaniaZawodu);
        v.Pole("DodatkoweInformacje", DodatkoweInformacje);
    }
};
struct docTypeRef_WynikNotyfikacjiPlatnik {
    QEL_ZUS_TYP(docTypeRef_WynikNotyfikacjiPlatnik);
    std::string PlatnikStatusWysylki;
    Opcjonalne<std::string> Nip;
    Opcjonalne<std::string> Pesel;
    Opcjonalne<std::string> Paszport;
    template <class V> void Pola(V& v)
    {
        v.Pole("PlatnikStatusWysylki", PlatnikStatusWysylki); v.Pole("Nip", Nip); v.Pole("Pesel", Pesel); v.Pole("Paszport", Paszport);
    }
};
struct docTypeRef_Platnik_Ubezpieczonego {
    QEL_ZUS_TYP(docTypeRef_Platnik_Ubezpieczonego);
    Opcjonalne<bool> PlatnikIstnieje;
    Opcjonalne<std::string> Nazwa;
    Opcjonalne<std::string> Imie;
    Opcjonalne<std::string> Nazwisko;
    Opcjonalne<std::string> NIP;
    Opcjonalne<zus::Pesel22> Pesel;
    Opcjonalne<std::string> SeriaNumerPaszportu;
    bool ProfilPUE = false;
    template <class V> void Pola(V& v)
    {
        v.Pole("PlatnikIstnieje", PlatnikIstnieje); v.Pole("Nazwa", Nazwa); v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko);
        v.Pole("NIP", NIP); v.Pole("Pesel", Pesel); v.Pole("SeriaNumerPaszportu", SeriaNumerPaszportu); v.Pole("ProfilPUE", ProfilPUE);
    }
};

// ---- Records of the register look-ups ------------------------------------------

struct docTypeRef_kmdk_Adres {
    QEL_ZUS_TYP(docTypeRef_kmdk_Adres);
    Opcjonalne<std::string> KodPocztowy, Miejscowosc, Ulica, NrDomu, NrLokalu, ZagranicznyKodPocztowy, NazwaPanstwa,
        KodPanstwa;
    template <class V> void Pola(V& v)
    {
        v.Pole("KodPocztowy", KodPocztowy); v.Pole("Miejscowosc", Miejscowosc); v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu);
        v.Pole("NrLokalu", NrLokalu); v.Pole("ZagranicznyKodPocztowy", ZagranicznyKodPocztowy); v.Pole("NazwaPanstwa", NazwaPanstwa);
        v.Pole("KodPanstwa", KodPanstwa);
    }
};
struct docTypeRef_kmdk_Ubezpieczony {
    QEL_ZUS_TYP(docTypeRef_kmdk_Ubezpieczony);
    std::string Imie;
    std::string Nazwisko;
    Opcjonalne<std::string> DataUrodzenia;
    Opcjonalne<std::string> DataZgonu;
    Opcjonalne<std::vector<docTypeRef_kmdk_Adres>> Adres;
    template <class V> void Pola(V& v)
    {
        v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko); v.Pole("DataUrodzenia", DataUrodzenia); v.Pole("DataZgonu", DataZgonu);
        v.Pole("Adres", Adres);
    }
};
struct docTypeRef_CzlonekRodzinyUbezpieczonego {
    QEL_ZUS_TYP(docTypeRef_CzlonekRodzinyUbezpieczonego);
    std::string Imie;
    std::string Nazwisko;
    XsdDate DataUrodzenia = 0;
    template <class V> void Pola(V& v) { v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko); v.Pole("DataUrodzenia", DataUrodzenia); }
};
struct docTypeRef_IdentyfikacjaPlatnika {
    QEL_ZUS_TYP(docTypeRef_IdentyfikacjaPlatnika);
    Opcjonalne<zus::Pesel2> Pesel;
    Opcjonalne<zus::ID> SeriaNumerPaszportu;
    Opcjonalne<zus::NIP> Nip;
    template <class V> void Pola(V& v) { v.Pole("Pesel", Pesel); v.Pole("SeriaNumerPaszportu", SeriaNumerPaszportu); v.Pole("Nip", Nip); }
};
struct docTypeRef_Platnik {
    QEL_ZUS_TYP(docTypeRef_Platnik);
    Opcjonalne<bool> PlatnikIstnieje;
    Opcjonalne<std::string> Nazwa, Imie, Nazwisko;
    bool MaProfilPue = false;   // may come nil: false then
    template <class V> void Pola(V& v)
    {
        v.Pole("PlatnikIstnieje", PlatnikIstnieje); v.Pole("Nazwa", Nazwa); v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko);
        v.Pole("MaProfilPue", MaProfilPue);
    }
};
struct docTypeRef_AdresyPlacowek {
    QEL_ZUS_TYP(docTypeRef_AdresyPlacowek);
    Opcjonalne<std::string> KodPocztowy, Miejscowosc, Ulica, NumerDomu, NumerLokalu;
    template <class V> void Pola(V& v)
    {
        v.Pole("KodPocztowy", KodPocztowy); v.Pole("Miejscowosc", Miejscowosc); v.Pole("Ulica", Ulica); v.Pole("NumerDomu", NumerDomu);
        v.Pole("NumerLokalu", NumerLokalu);
    }
};
struct docTypeRef_kmdk_StatusLekarza {
    QEL_ZUS_TYP(docTypeRef_kmdk_StatusLekarza);
    Opcjonalne<std::string> DataWydaniaDecyzji, Status;
    template <class V> void Pola(V& v) { v.Pole("DataWydaniaDecyzji", DataWydaniaDecyzji); v.Pole("Status", Status); }
};
struct docTypeRef_kmdk_PosiadanaSpecjalizacja {
    QEL_ZUS_TYP(docTypeRef_kmdk_PosiadanaSpecjalizacja);
    Opcjonalne<std::string> KodSpecjalizacji, NazwaSpecjalizacji, StopienSpecjalizacji;
    template <class V> void Pola(V& v)
    {
        v.Pole("KodSpecjalizacji", KodSpecjalizacji); v.Pole("NazwaSpecjalizacji", NazwaSpecjalizacji);
        v.Pole("StopienSpecjalizacji", StopienSpecjalizacji);
    }
};
struct docTypeRef_kmdk_AdresLekarza {
    QEL_ZUS_TYP(docTypeRef_kmdk_AdresLekarza);
    Opcjonalne<std::string> Ulica, NrDomu, NrLokalu, KodPocztowy, Miejscowosc;
    template <class V> void Pola(V& v)
    {
        v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu); v.Pole("NrLokalu", NrLokalu); v.Pole("KodPocztowy", KodPocztowy);
        v.Pole("Miejscowosc", Miejscowosc);
    }
};
struct docTypeRef_kmdk_MiejsceWykonywaniaZawodu {
    QEL_ZUS_TYP(docTypeRef_kmdk_MiejsceWykonywaniaZawodu);
    Opcjonalne<std::string> Nazwa, NIP, AdresEMail, NumerFaksu, NumerTelefonu, Ulica, NrDomu, NrLokalu, KodPocztowy,
        Miejscowosc;
    Opcjonalne<std::string> IdMiejsca;   // may come nil: empty then
    template <class V> void Pola(V& v)
    {
        v.Pole("Nazwa", Nazwa); v.Pole("NIP", NIP); v.Pole("AdresEMail", AdresEMail); v.Pole("NumerFaksu", NumerFaksu);
        v.Pole("NumerTelefonu", NumerTelefonu); v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu); v.Pole("NrLokalu", NrLokalu);
        v.Pole("KodPocztowy", KodPocztowy); v.Pole("Miejscowosc", Miejscowosc); v.Pole("IdMiejsca", IdMiejsca);
    }
};
struct docTypeRef_kmdk_Lekarz_DanePelne {
    QEL_ZUS_TYP(docTypeRef_kmdk_Lekarz_DanePelne);
    Opcjonalne<std::string> Imie, Nazwisko, Pesel, NumerPrawaWykonywaniaZawodu, NazwaOkregowejIzbyLekarskiej;
    Opcjonalne<std::unique_ptr<docTypeRef_kmdk_StatusLekarza>> StatusLekarza;
    Opcjonalne<std::vector<docTypeRef_kmdk_PosiadanaSpecjalizacja>> PosiadanaSpecjalizacja;
    Opcjonalne<std::vector<docTypeRef_kmdk_AdresLekarza>> Adres;
    Opcjonalne<std::vector<docTypeRef_kmdk_MiejsceWykonywaniaZawodu>> MiejsceWykonywaniaZawodu;
    template <class V> void Pola(V& v)
    {
        v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko); v.Pole("Pesel", Pesel);
        v.Pole("NumerPrawaWykonywaniaZawodu", NumerPrawaWykonywaniaZawodu);
        v.Pole("NazwaOkregowejIzbyLekarskiej", NazwaOkregowejIzbyLekarskiej); v.Pole("StatusLekarza", StatusLekarza);
        v.Pole("PosiadanaSpecjalizacja", PosiadanaSpecjalizacja); v.Pole("Adres", Adres);
        v.Pole("MiejsceWykonywaniaZawodu", MiejsceWykonywaniaZawodu);
    }
};

// Sorting and filtering of the lists: a sorting list is written as one
// "Sortowanie" element of "WarunekSortowania" items (the registration names
// them); a filter's conditions are repeated directly in "Filtrowanie".
#define QEL_ZUS_SORT_FILTR(Nazwa, Kolumny, WartoscFiltra)                                                       \
    struct docTypeRef_##Nazwa##SortowanieWarunek {                                                             \
        QEL_ZUS_TYP(docTypeRef_##Nazwa##SortowanieWarunek);                                                    \
        Kolumny Kolumna{};                                                                                     \
        SortowanieEnumeracja Kierunek{};                                                                       \
        template <class V> void Pola(V& v) { v.Pole("Kolumna", Kolumna); v.Pole("Kierunek", Kierunek); }                 \
    };                                                                                                         \
    using docTypeRef_##Nazwa##Sortowanie = std::vector<docTypeRef_##Nazwa##SortowanieWarunek>;                 \
    struct docTypeRef_##Nazwa##FiltrowanieWarunek {                                                            \
        QEL_ZUS_TYP(docTypeRef_##Nazwa##FiltrowanieWarunek);                                                   \
        Kolumny Kolumna{};                                                                                     \
        OperatorEnum Operator{};                                                                               \
        WartoscFiltra Wartosc;                                                                                 \
        template <class V> void Pola(V& v) { v.Pole("Kolumna", Kolumna); v.Pole("Operator", Operator); v.Pole("Wartosc", Wartosc); } \
    };                                                                                                         \
    struct docTypeRef_##Nazwa##Filtrowanie {                                                                   \
        QEL_ZUS_TYP(docTypeRef_##Nazwa##Filtrowanie);                                                          \
        std::vector<docTypeRef_##Nazwa##FiltrowanieWarunek> WarunekFiltrowania;                                \
        OperatorAndOrEnum LogiczneZlaczenieWarunkow{};                                                         \
        template <class V> void Pola(V& v)                                                                     \
        {                                                                                                      \
            v.Pole("WarunekFiltrowania", WarunekFiltrowania); v.Pole("LogiczneZlaczenieWarunkow", LogiczneZlaczenieWarunkow); \
        }                                                                                                      \
    };
QEL_ZUS_SORT_FILTR(KodChoroby, KodChorobyEnumeracja, std::string)
QEL_ZUS_SORT_FILTR(ZaswiadczenieLekarskieKsi, ZaswiadczenieLekarskieKsiKolumnyEnumeracja, std::string)
QEL_ZUS_SORT_FILTR(ZaswiadczenieLekarskiePue, ZaswiadczenieLekarskiePueKolumnyEnumeracja, std::string)
QEL_ZUS_SORT_FILTR(DrukZla, DrukZlaKolumnyEnumeracja, Opcjonalne<std::string>)
#undef QEL_ZUS_SORT_FILTR

struct docTypeRef_NumerStatystycznyChoroby {
    QEL_ZUS_TYP(docTypeRef_NumerStatystycznyChoroby);
    std::string StatystycznyKodChoroby;
    std::string Nazwa;
    Opcjonalne<std::string> Opis;
    template <class V> void Pola(V& v)
    {
        v.Pole("StatystycznyKodChoroby", StatystycznyKodChoroby); v.Pole("Nazwa", Nazwa); v.Pole("Opis", Opis);
    }
};
struct docTypeRef_KodPokrewienstwa {
    QEL_ZUS_TYP(docTypeRef_KodPokrewienstwa);
    std::string Kod;
    std::string Opis;
    template <class V> void Pola(V& v) { v.Pole("Kod", Kod); v.Pole("Opis", Opis); }
};
struct docTypeRef_DaneAsystenta {
    QEL_ZUS_TYP(docTypeRef_DaneAsystenta);
    std::string Id;
    std::string Imie;
    std::string Nazwisko;
    template <class V> void Pola(V& v) { v.Pole("Id", Id); v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko); }
};
struct docTypeRef_LekarzAsystenta {
    QEL_ZUS_TYP(docTypeRef_LekarzAsystenta);
    std::string ImiePierwsze;
    std::string Nazwisko;
    std::string NPWZ;
    template <class V> void Pola(V& v) { v.Pole("ImiePierwsze", ImiePierwsze); v.Pole("Nazwisko", Nazwisko); v.Pole("NPWZ", NPWZ); }
};
struct docTypeRef_UprawnienieAsystentaDoMiejsca {
    QEL_ZUS_TYP(docTypeRef_UprawnienieAsystentaDoMiejsca);
    std::string IdMiejsca;
    std::string Nazwa;
    Opcjonalne<std::string> Ulica, NrDomu, NrLokalu, KodPocztowy, Miejscowosc;
    bool UprawnienieDoZla = false;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdMiejsca", IdMiejsca); v.Pole("Nazwa", Nazwa); v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu); v.Pole("NrLokalu", NrLokalu);
        v.Pole("KodPocztowy", KodPocztowy); v.Pole("Miejscowosc", Miejscowosc); v.Pole("UprawnienieDoZla", UprawnienieDoZla);
    }
};

// ---- Records of the certificate lists, details and requests ----------------------

struct docTypeRef_ZaswiadczenieLekarskie {
    QEL_ZUS_TYP(docTypeRef_ZaswiadczenieLekarskie);
    Opcjonalne<std::string> PeselUbezpieczonego, PaszportUbezpieczonego, ImieUbezpieczonego, NazwiskoUbezpieczonego,
        NiezdolnoscDoPracyOd, NiezdolnoscDoPracyDo;
    Opcjonalne<std::int64_t> LiczbaDniPobytuWSzpitalu;
    Opcjonalne<std::string> PobytWSzpitaluOd, PobytWSzpitaluDo;
    Opcjonalne<KodyPokrewienstwaEnumeracja> KodPokrewienstwa;
    Opcjonalne<std::string> DataUrodzeniaOsobySpokrewnionej, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika,
        StatystycznyNumerChoroby, NpwzLekarza, ImieLekarza, NazwiskoLekarza, StatusZla, DataWystawieniaZla, SeriaZla,
        NumerZla, ImieAsystenta, NazwiskoAsystenta;
    template <class V> void Pola(V& v)
    {
        v.Pole("PeselUbezpieczonego", PeselUbezpieczonego); v.Pole("PaszportUbezpieczonego", PaszportUbezpieczonego);
        v.Pole("ImieUbezpieczonego", ImieUbezpieczonego); v.Pole("NazwiskoUbezpieczonego", NazwiskoUbezpieczonego);
        v.Pole("NiezdolnoscDoPracyOd", NiezdolnoscDoPracyOd); v.Pole("NiezdolnoscDoPracyDo", NiezdolnoscDoPracyDo);
        v.Pole("LiczbaDniPobytuWSzpitalu", LiczbaDniPobytuWSzpitalu); v.Pole("PobytWSzpitaluOd", PobytWSzpitaluOd);
        v.Pole("PobytWSzpitaluDo", PobytWSzpitaluDo); v.Pole("KodPokrewienstwa", KodPokrewienstwa);
        v.Pole("DataUrodzeniaOsobySpokrewnionej", DataUrodzeniaOsobySpokrewnionej);
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
        v.Pole("StatystycznyNumerChoroby", StatystycznyNumerChoroby); v.Pole("NpwzLekarza", NpwzLekarza);
        v.Pole("ImieLekarza", ImieLekarza); v.Pole("NazwiskoLekarza", NazwiskoLekarza); v.Pole("StatusZla", StatusZla);
        v.Pole("DataWystawieniaZla", DataWystawieniaZla); v.Pole("SeriaZla", SeriaZla); v.Pole("NumerZla", NumerZla);
        v.Pole("ImieAsystenta", ImieAsystenta); v.Pole("NazwiskoAsystenta", NazwiskoAsystenta);
    }
};
struct docTypeRef_ZaswiadczenieLekarskieDanePelne {
    QEL_ZUS_TYP(docTypeRef_ZaswiadczenieLekarskieDanePelne);
    Opcjonalne<std::string> PeselUbezpieczonego, PaszportUbezpieczonego;
    std::string MiejsceUbezpieczenia;
    std::string ImieUbezpieczonego;
    std::string NazwiskoUbezpieczonego;
    Opcjonalne<std::string> Ulica, NrDomu, NrLokalu, KodPocztowy, Miejscowosc;
    Opcjonalne<XsdDate> DataUrodzeniaUbezpieczonego;
    XsdDate NiezdolnoscDoPracyOd = 0;
    XsdDate NiezdolnoscDoPracyDo = 0;
    Opcjonalne<XsdDate> PobytWSzpitaluOd, PobytWSzpitaluDo;
    Opcjonalne<KodyPokrewienstwaEnumeracja> KodPokrewienstwa;
    Opcjonalne<XsdDate> DataUrodzeniaOsobySpokrewnionej;
    Opcjonalne<std::string> IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika, StatystycznyNumerChoroby,
        KodChorobyPierwszy, KodChorobyDrugi, KodChorobyTrzeci, KodChorobyCzwarty, KodChorobyPiaty, WskazanieLekarskie;
    Opcjonalne<bool> PobytStacjonarnyZoz;
    std::string NpwzLekarza;
    std::string NazwiskoLekarza;
    std::string ImieLekarza;
    Opcjonalne<std::string> PwdlNip, PwdlNazwaSkrocona, PwdlKodPocztowy, PwdlMiejscowosc, PwdlUlica, PwdlNrDomu,
        PwdlNrLokalu;
    std::string StatusZla;
    XsdDate DataWystawieniaZla = 0;
    std::string SeriaZla;
    std::string NumerZla;
    Opcjonalne<zus::UzasadnienieZaswiadczeniaWstecznego> UzasadnienieZaswiadczeniaWstecznego;
    Opcjonalne<bool> UkryteDlaPlatnika;
    Opcjonalne<std::string> KodPrzyczynyAnulowania, ImieAsystenta, NazwiskoAsystenta, ZagranicznyKodPocztowy,
        NazwaPanstwa, KodPanstwa;
    template <class V> void Pola(V& v)
    {
        v.Pole("PeselUbezpieczonego", PeselUbezpieczonego); v.Pole("PaszportUbezpieczonego", PaszportUbezpieczonego);
        v.Pole("MiejsceUbezpieczenia", MiejsceUbezpieczenia); v.Pole("ImieUbezpieczonego", ImieUbezpieczonego);
        v.Pole("NazwiskoUbezpieczonego", NazwiskoUbezpieczonego); v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu);
        v.Pole("NrLokalu", NrLokalu); v.Pole("KodPocztowy", KodPocztowy); v.Pole("Miejscowosc", Miejscowosc);
        v.Pole("DataUrodzeniaUbezpieczonego", DataUrodzeniaUbezpieczonego); v.Pole("NiezdolnoscDoPracyOd", NiezdolnoscDoPracyOd);
        v.Pole("NiezdolnoscDoPracyDo", NiezdolnoscDoPracyDo); v.Pole("PobytWSzpitaluOd", PobytWSzpitaluOd);
        v.Pole("PobytWSzpitaluDo", PobytWSzpitaluDo); v.Pole("KodPokrewienstwa", KodPokrewienstwa);
        v.Pole("DataUrodzeniaOsobySpokrewnionej", DataUrodzeniaOsobySpokrewnionej);
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
        v.Pole("StatystycznyNumerChoroby", StatystycznyNumerChoroby); v.Pole("KodChorobyPierwszy", KodChorobyPierwszy);
        v.Pole("KodChorobyDrugi", KodChorobyDrugi); v.Pole("KodChorobyTrzeci", KodChorobyTrzeci);
        v.Pole("KodChorobyCzwarty", KodChorobyCzwarty); v.Pole("KodChorobyPiaty", KodChorobyPiaty);
        v.Pole("WskazanieLekarskie", WskazanieLekarskie); v.Pole("PobytStacjonarnyZoz", PobytStacjonarnyZoz);
        v.Pole("NpwzLekarza", NpwzLekarza); v.Pole("NazwiskoLekarza", NazwiskoLekarza); v.Pole("ImieLekarza", ImieLekarza);
        v.Pole("PwdlNip", PwdlNip); v.Pole("PwdlNazwaSkrocona", PwdlNazwaSkrocona); v.Pole("PwdlKodPocztowy", PwdlKodPocztowy);
        v.Pole("PwdlMiejscowosc", PwdlMiejscowosc); v.Pole("PwdlUlica", PwdlUlica); v.Pole("PwdlNrDomu", PwdlNrDomu);
        v.Pole("PwdlNrLokalu", PwdlNrLokalu); v.Pole("StatusZla", StatusZla); v.Pole("DataWystawieniaZla", DataWystawieniaZla);
        v.Pole("SeriaZla", SeriaZla); v.Pole("NumerZla", NumerZla);
        v.Pole("UzasadnienieZaswiadczeniaWstecznego", UzasadnienieZaswiadczeniaWstecznego);
        v.Pole("UkryteDlaPlatnika", UkryteDlaPlatnika); v.Pole("KodPrzyczynyAnulowania", KodPrzyczynyAnulowania);
        v.Pole("ImieAsystenta", ImieAsystenta); v.Pole("NazwiskoAsystenta", NazwiskoAsystenta);
        v.Pole("ZagranicznyKodPocztowy", ZagranicznyKodPocztowy); v.Pole("NazwaPanstwa", NazwaPanstwa);
        v.Pole("KodPanstwa", KodPanstwa);
    }
};
struct docTypeRef_ZaswiadczenieLekarskieKsiKorygujace {
    QEL_ZUS_TYP(docTypeRef_ZaswiadczenieLekarskieKsiKorygujace);
    Opcjonalne<std::string> IdentyfikatorUbezpieczonego;
    Opcjonalne<TypIdUbezpieczonegoEnumeracja> TypIdentyfikatoraUbezpieczonego;
    Opcjonalne<std::string> ImieUbezpieczonego, NazwiskoUbezpieczonego, Ulica, NrDomu, NrLokalu, KodPocztowy,
        Miejscowosc;
    Opcjonalne<XsdDate> DataUrodzeniaUbezpieczonego, DataUstaniaNiezdolnosciDoPracy;
    Opcjonalne<std::string> NazwaTjo, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika, SeriaNumerZla;
    Opcjonalne<XsdDate> DataWystawieniaZlaKorygujacego;
    Opcjonalne<std::string> ImieAsystenta, NazwiskoAsystenta;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdentyfikatorUbezpieczonego", IdentyfikatorUbezpieczonego);
        v.Pole("TypIdentyfikatoraUbezpieczonego", TypIdentyfikatoraUbezpieczonego);
        v.Pole("ImieUbezpieczonego", ImieUbezpieczonego); v.Pole("NazwiskoUbezpieczonego", NazwiskoUbezpieczonego);
        v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu); v.Pole("NrLokalu", NrLokalu); v.Pole("KodPocztowy", KodPocztowy);
        v.Pole("Miejscowosc", Miejscowosc); v.Pole("DataUrodzeniaUbezpieczonego", DataUrodzeniaUbezpieczonego);
        v.Pole("DataUstaniaNiezdolnosciDoPracy", DataUstaniaNiezdolnosciDoPracy); v.Pole("NazwaTjo", NazwaTjo);
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
        v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("DataWystawieniaZlaKorygujacego", DataWystawieniaZlaKorygujacego);
        v.Pole("ImieAsystenta", ImieAsystenta); v.Pole("NazwiskoAsystenta", NazwiskoAsystenta);
    }
};
struct docTypeRef_StatusDruku {
    QEL_ZUS_TYP(docTypeRef_StatusDruku);
    std::string SeriaNumer;
    StatusDrukuEnumeracja Status{};
    template <class V> void Pola(V& v) { v.Pole("SeriaNumer", SeriaNumer); v.Pole("Status", Status); }
};
struct docTypeRef_PowiazaneZla {
    QEL_ZUS_TYP(docTypeRef_PowiazaneZla);
    std::string Seria, Numer, StatusPrzetwarzania, DataWystawienia, IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika;
    Opcjonalne<std::string> ImieAsystenta, NazwiskoAsystenta;
    template <class V> void Pola(V& v)
    {
        v.Pole("Seria", Seria); v.Pole("Numer", Numer); v.Pole("StatusPrzetwarzania", StatusPrzetwarzania);
        v.Pole("DataWystawienia", DataWystawienia); v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika);
        v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika); v.Pole("ImieAsystenta", ImieAsystenta);
        v.Pole("NazwiskoAsystenta", NazwiskoAsystenta);
    }
};
struct docTypeRef_DanePlatnika {
    QEL_ZUS_TYP(docTypeRef_DanePlatnika);
    std::string IdentyfikatorPlatnika;
    std::string TypIdentyfikatoraPlatnika;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
    }
};
struct docTypeRef_DaneZla {
    QEL_ZUS_TYP(docTypeRef_DaneZla);
    zus::Data DataWystawieniaZla;
    Opcjonalne<zus::Pesel2> PeselUbezpieczonego;
    Opcjonalne<zus::ID> PaszportUbezpieczonego;
    zus::Data NiezdolnoscDoPracyOd;
    zus::Data NiezdolnoscDoPracyDo;
    Opcjonalne<zus::Data> PobytWSzpitaluOd, PobytWSzpitaluDo;
    Opcjonalne<std::string> PobytWStacjonarnymZoz, WskazanieLekarskie, StatystycznyNumerChoroby, KodPokrewienstwa;
    Opcjonalne<zus::Data> DataUrodzeniaOsobySpokrewnionej;
    Opcjonalne<std::string> KodChorobyPierwszy, KodChorobyDrugi, KodChorobyTrzeci, KodChorobyCzwarty, KodChorobyPiaty;
    std::vector<docTypeRef_DanePlatnika> DanePlatnika;
    template <class V> void Pola(V& v)
    {
        v.Pole("DataWystawieniaZla", DataWystawieniaZla); v.Pole("PeselUbezpieczonego", PeselUbezpieczonego);
        v.Pole("PaszportUbezpieczonego", PaszportUbezpieczonego); v.Pole("NiezdolnoscDoPracyOd", NiezdolnoscDoPracyOd);
        v.Pole("NiezdolnoscDoPracyDo", NiezdolnoscDoPracyDo); v.Pole("PobytWSzpitaluOd", PobytWSzpitaluOd);
        v.Pole("PobytWSzpitaluDo", PobytWSzpitaluDo); v.Pole("PobytWStacjonarnymZoz", PobytWStacjonarnymZoz);
        v.Pole("WskazanieLekarskie", WskazanieLekarskie); v.Pole("StatystycznyNumerChoroby", StatystycznyNumerChoroby);
        v.Pole("KodPokrewienstwa", KodPokrewienstwa); v.Pole("DataUrodzeniaOsobySpokrewnionej", DataUrodzeniaOsobySpokrewnionej);
        v.Pole("KodChorobyPierwszy", KodChorobyPierwszy); v.Pole("KodChorobyDrugi", KodChorobyDrugi);
        v.Pole("KodChorobyTrzeci", KodChorobyTrzeci); v.Pole("KodChorobyCzwarty", KodChorobyCzwarty);
        v.Pole("KodChorobyPiaty", KodChorobyPiaty); v.Pole("DanePlatnika", DanePlatnika);
    }
};
// Most fields may come nil: they read empty then.
struct docTypeRef_ZlaPodobne {
    QEL_ZUS_TYP(docTypeRef_ZlaPodobne);
    std::string Wynik;
    Opcjonalne<std::string> PeselUbezpieczonego, PaszportUbezpieczonego, ImieUbezpieczonego, NazwiskoUbezpieczonego;
    Opcjonalne<XsdDate> NiezdolnoscDoPracyOd, NiezdolnoscDoPracyDo, PobytWSzpitaluOd, PobytWSzpitaluDo;
    Opcjonalne<std::string> LiczbaDniPobytuWSzpitalu, KodPokrewienstwa;
    Opcjonalne<XsdDate> DataUrodzeniaOsobySpokrewnionej;
    Opcjonalne<std::string> IdentyfikatorPlatnika, TypIdentyfikatoraPlatnika, StatystycznyNumerChoroby, NpwzLekarza,
        NazwiskoLekarza, ImieLekarza, StatusZla;
    Opcjonalne<XsdDate> DataWystawieniaZla;
    Opcjonalne<std::string> SeriaZla, NumerZla, KodChorobyPierwszy, KodChorobyDrugi, KodChorobyTrzeci,
        KodChorobyCzwarty, KodChorobyPiaty, WskazanieLekarskie;
    std::string StatusPrzetwarzania;
    Opcjonalne<std::string> KodPrzyczynyAnulowania;
    template <class V> void Pola(V& v)
    {
        v.Pole("Wynik", Wynik); v.Pole("PeselUbezpieczonego", PeselUbezpieczonego);
        v.Pole("PaszportUbezpieczonego", PaszportUbezpieczonego); v.Pole("ImieUbezpieczonego", ImieUbezpieczonego);
        v.Pole("NazwiskoUbezpieczonego", NazwiskoUbezpieczonego); v.Pole("NiezdolnoscDoPracyOd", NiezdolnoscDoPracyOd);
        v.Pole("NiezdolnoscDoPracyDo", NiezdolnoscDoPracyDo); v.Pole("PobytWSzpitaluOd", PobytWSzpitaluOd);
        v.Pole("PobytWSzpitaluDo", PobytWSzpitaluDo); v.Pole("LiczbaDniPobytuWSzpitalu", LiczbaDniPobytuWSzpitalu);
        v.Pole("KodPokrewienstwa", KodPokrewienstwa); v.Pole("DataUrodzeniaOsobySpokrewnionej", DataUrodzeniaOsobySpokrewnionej);
        v.Pole("IdentyfikatorPlatnika", IdentyfikatorPlatnika); v.Pole("TypIdentyfikatoraPlatnika", TypIdentyfikatoraPlatnika);
        v.Pole("StatystycznyNumerChoroby", StatystycznyNumerChoroby); v.Pole("NpwzLekarza", NpwzLekarza);
        v.Pole("NazwiskoLekarza", NazwiskoLekarza); v.Pole("ImieLekarza", ImieLekarza); v.Pole("StatusZla", StatusZla);
        v.Pole("DataWystawieniaZla", DataWystawieniaZla); v.Pole("SeriaZla", SeriaZla); v.Pole("NumerZla", NumerZla);
        v.Pole("KodChorobyPierwszy", KodChorobyPierwszy); v.Pole("KodChorobyDrugi", KodChorobyDrugi);
        v.Pole("KodChorobyTrzeci", KodChorobyTrzeci); v.Pole("KodChorobyCzwarty", KodChorobyCzwarty);
        v.Pole("KodChorobyPiaty", KodChorobyPiaty); v.Pole("WskazanieLekarskie", WskazanieLekarskie);
        v.Pole("StatusPrzetwarzania", StatusPrzetwarzania); v.Pole("KodPrzyczynyAnulowania", KodPrzyczynyAnulowania);
    }
};
struct docTypeRef_WniosekPr4 {
    QEL_ZUS_TYP(docTypeRef_WniosekPr4);
    std::string DataWystawienia, NumerStatystycznyChoroby, NpwzLekarza, ImieLekarza, NazwiskoLekarza;
    template <class V> void Pola(V& v)
    {
        v.Pole("DataWystawienia", DataWystawienia); v.Pole("NumerStatystycznyChoroby", NumerStatystycznyChoroby);
        v.Pole("NpwzLekarza", NpwzLekarza); v.Pole("ImieLekarza", ImieLekarza); v.Pole("NazwiskoLekarza", NazwiskoLekarza);
    }
};

// ---- Requests and responses --------------------------------------------------
// For each operation: the carrier (operation and "2", operation "Response2")
// that holds the fields, and the element class of the plain name, which the
// port takes and returns.

#define QEL_ZUS_ELEMENT(Name)                                                                                  \
    struct Name : Name##2 {};

struct pobierzOswiadczenie2 {
    QEL_ZUS_TYP(pobierzOswiadczenie2);
    template <class V> void Pola(V&) {}
};
QEL_ZUS_ELEMENT(pobierzOswiadczenie)
struct pobierzOswiadczenieResponse2 {
    QEL_ZUS_TYP(pobierzOswiadczenieResponse2);
    std::string Oswiadczenie;
    template <class V> void Pola(V& v) { v.Pole("Oswiadczenie", Oswiadczenie); }
};
QEL_ZUS_ELEMENT(pobierzOswiadczenieResponse)

struct zalogujPodpisem2 {
    QEL_ZUS_TYP(zalogujPodpisem2);
    std::string PodpisaneOswiadczenie;
    zus::MetodaUwierzytelnienia MetodaWeryfikacji{};
    Opcjonalne<std::string> NumerPrawaWykonywaniaZawodu;
    template <class V> void Pola(V& v)
    {
        v.Pole("PodpisaneOswiadczenie", PodpisaneOswiadczenie); v.Pole("MetodaWeryfikacji", MetodaWeryfikacji);
        v.Pole("NumerPrawaWykonywaniaZawodu", NumerPrawaWykonywaniaZawodu);
    }
};
QEL_ZUS_ELEMENT(zalogujPodpisem)
struct zalogujPodpisemResponse2 {
    QEL_ZUS_TYP(zalogujPodpisemResponse2);
    std::string IdSesji;
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(zalogujPodpisemResponse)

struct pobierzUprawnieniaNaDzien2 {
    QEL_ZUS_TYP(pobierzUprawnieniaNaDzien2);
    zus::ID IdSesji;
    Opcjonalne<XsdDate> Data;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Data", Data); }
};
QEL_ZUS_ELEMENT(pobierzUprawnieniaNaDzien)
struct pobierzUprawnieniaNaDzienResponse2 {
    QEL_ZUS_TYP(pobierzUprawnieniaNaDzienResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<bool> MozliwoscWystawianiaZaswiadczenia;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("MozliwoscWystawianiaZaswiadczenia", MozliwoscWystawianiaZaswiadczenia);
    }
};
QEL_ZUS_ELEMENT(pobierzUprawnieniaNaDzienResponse)

struct usunSesje2 {
    QEL_ZUS_TYP(usunSesje2);
    zus::ID IdSesji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); }
};
QEL_ZUS_ELEMENT(usunSesje)
struct usunSesjeResponse2 {
    QEL_ZUS_TYP(usunSesjeResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(usunSesjeResponse)

struct pobierzIdentyfikatorDokumentu2 {
    QEL_ZUS_TYP(pobierzIdentyfikatorDokumentu2);
    zus::ID IdSesji;
    Decimal IloscIdentyfikatorow;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("IloscIdentyfikatorow", IloscIdentyfikatorow); }
};
QEL_ZUS_ELEMENT(pobierzIdentyfikatorDokumentu)
struct pobierzIdentyfikatorDokumentuResponse2 {
    QEL_ZUS_TYP(pobierzIdentyfikatorDokumentuResponse2);
    Opcjonalne<std::vector<std::string>> IdDokumentu;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("IdDokumentu", IdDokumentu); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzIdentyfikatorDokumentuResponse)

struct pobierzSeriaNumerZla2 {
    QEL_ZUS_TYP(pobierzSeriaNumerZla2);
    std::unique_ptr<Kom_PobierzSeriaNumerZla_We> in_;   // written "in"
    template <class V> void Pola(V& v) { v.Pole("in_", in_); }
};
QEL_ZUS_ELEMENT(pobierzSeriaNumerZla)
struct pobierzSeriaNumerZlaResponse2 {
    QEL_ZUS_TYP(pobierzSeriaNumerZlaResponse2);
    std::unique_ptr<Kom_PobierzSeriaNumerZla_Wy> out_;  // read from "out"
    template <class V> void Pola(V& v) { v.Pole("out_", out_); }
};
QEL_ZUS_ELEMENT(pobierzSeriaNumerZlaResponse)

struct rezerwujSeriaNumerZla2 {
    QEL_ZUS_TYP(rezerwujSeriaNumerZla2);
    zus::ID IdSesji;
    Decimal Liczba;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Liczba", Liczba); }
};
QEL_ZUS_ELEMENT(rezerwujSeriaNumerZla)
struct rezerwujSeriaNumerZlaResponse2 {
    QEL_ZUS_TYP(rezerwujSeriaNumerZlaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_SeriaNumerZla>> SeriaNumerZla;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("SeriaNumerZla", SeriaNumerZla); }
};
QEL_ZUS_ELEMENT(rezerwujSeriaNumerZlaResponse)

struct nadajSeriaNumerZla2 {
    QEL_ZUS_TYP(nadajSeriaNumerZla2);
    zus::ID IdSesji;
    std::vector<docTypeRef_ParaDokumentowZla> ParaDokumentow;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("ParaDokumentow", ParaDokumentow); }
};
QEL_ZUS_ELEMENT(nadajSeriaNumerZla)
struct nadajSeriaNumerZlaResponse2 {
    QEL_ZUS_TYP(nadajSeriaNumerZlaResponse2);
    std::vector<docTypeRef_ParaDokumentowZla> ParaDokumentow;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji>> RezultatWalidacji;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v)
    {
        v.Pole("ParaDokumentow", ParaDokumentow); v.Pole("RezultatWalidacji", RezultatWalidacji); v.Pole("Rezultat", Rezultat);
    }
};
QEL_ZUS_ELEMENT(nadajSeriaNumerZlaResponse)

struct walidujDokumenty2 {
    QEL_ZUS_TYP(walidujDokumenty2);
    zus::ID IdSesji;
    TrybWystawianiaEnumeracja Tryb{};
    Opcjonalne<docTypeRef_ListaDokumentow> ListaDokumentow;   // items "Dokument"
    Opcjonalne<std::unique_ptr<docTypeRef_Dokument2>> Dokument;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Tryb", Tryb); v.Pole("ListaDokumentow", ListaDokumentow); v.Pole("Dokument", Dokument);
    }
};
QEL_ZUS_ELEMENT(walidujDokumenty)
struct walidujDokumentyResponse2 {
    QEL_ZUS_TYP(walidujDokumentyResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji2>> RezultatWalidacji;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("RezultatWalidacji", RezultatWalidacji); }
};
QEL_ZUS_ELEMENT(walidujDokumentyResponse)

struct wyslijDokumenty2 {
    QEL_ZUS_TYP(wyslijDokumenty2);
    zus::ID IdSesji;
    TrybWystawianiaEnumeracja Tryb{};
    docTypeRef_ListaDokumentow Dokument;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Tryb", Tryb); v.Pole("Dokument", Dokument); }
};
QEL_ZUS_ELEMENT(wyslijDokumenty)
struct wyslijDokumentyResponse2 {
    QEL_ZUS_TYP(wyslijDokumentyResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji2>> RezultatWalidacji;
    Opcjonalne<std::vector<docTypeRef_kmdk_RezultatWysylkiPakietu>> RezultatWysylki;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("RezultatWalidacji", RezultatWalidacji); v.Pole("RezultatWysylki", RezultatWysylki);
    }
};
QEL_ZUS_ELEMENT(wyslijDokumentyResponse)

struct pobierzUppDlaDokumentu2 {
    QEL_ZUS_TYP(pobierzUppDlaDokumentu2);
    zus::ID IdSesji;
    RodzajDokumentuEnumeracja RodzajDokumentu{};
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("RodzajDokumentu", RodzajDokumentu); v.Pole("SeriaNumerZla", SeriaNumerZla); }
};
QEL_ZUS_ELEMENT(pobierzUppDlaDokumentu)
struct pobierzUppDlaDokumentuResponse2 {
    QEL_ZUS_TYP(pobierzUppDlaDokumentuResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_UPP>> UPP;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("UPP", UPP); }
};
QEL_ZUS_ELEMENT(pobierzUppDlaDokumentuResponse)

struct pobierzDokument2 {
    QEL_ZUS_TYP(pobierzDokument2);
    zus::ID IdSesji;
    RodzajDokumentuEnumeracja RodzajDokumentu{};
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("RodzajDokumentu", RodzajDokumentu); v.Pole("SeriaNumerZla", SeriaNumerZla);
        v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzDokument)
struct pobierzDokumentResponse2 {
    QEL_ZUS_TYP(pobierzDokumentResponse2);
    Opcjonalne<std::string> WersjaKedu;
    Opcjonalne<std::unique_ptr<docTypeRef_KEDU>> Dokument;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("WersjaKedu", WersjaKedu); v.Pole("Dokument", Dokument); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzDokumentResponse)

#define QEL_ZUS_SPRAWDZ(Op, Lista)                                                                             \
    struct Op##2 {                                                                                             \
        QEL_ZUS_TYP(Op##2);                                                                                    \
        zus::ID IdSesji;                                                                                       \
        Opcjonalne<std::vector<docTypeRef_SeriaNumerZla2>> SeriaNumerZla;                                      \
        template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("SeriaNumerZla", SeriaNumerZla); }      \
    };                                                                                                         \
    QEL_ZUS_ELEMENT(Op)                                                                                        \
    struct Op##Response2 {                                                                                     \
        QEL_ZUS_TYP(Op##Response2);                                                                            \
        std::unique_ptr<docTypeRef_Rezultat2> Rezultat;                                                        \
        Opcjonalne<std::vector<docTypeRef_WeryfikacjaAkcjiZla>> Lista;                                         \
        template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole(#Lista, Lista); }                      \
    };                                                                                                         \
    QEL_ZUS_ELEMENT(Op##Response)
QEL_ZUS_SPRAWDZ(sprawdzMozliwoscElektronizacji, MozliwoscElektronizacji)
QEL_ZUS_SPRAWDZ(sprawdzMozliwoscAnulowania, MozliwoscAnulowania)
QEL_ZUS_SPRAWDZ(sprawdzMozliwoscUniewaznienia, MozliwoscUniewaznienia)
#undef QEL_ZUS_SPRAWDZ

struct pobierzSlownikPrzyczynAnulowania2 {
    QEL_ZUS_TYP(pobierzSlownikPrzyczynAnulowania2);
    zus::ID IdSesji;
    Opcjonalne<zus::Data> DataObowiazywania;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("DataObowiazywania", DataObowiazywania); }
};
QEL_ZUS_ELEMENT(pobierzSlownikPrzyczynAnulowania)
struct pobierzSlownikPrzyczynAnulowaniaResponse2 {
    QEL_ZUS_TYP(pobierzSlownikPrzyczynAnulowaniaResponse2);
    Opcjonalne<std::vector<docTypeRef_Przyczyny>> Przyczyna;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Przyczyna", Przyczyna); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzSlownikPrzyczynAnulowaniaResponse)

struct pobierzSlownikPrzyczynUniewaznienia2 {
    QEL_ZUS_TYP(pobierzSlownikPrzyczynUniewaznienia2);
    zus::ID IdSesji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); }
};
QEL_ZUS_ELEMENT(pobierzSlownikPrzyczynUniewaznienia)
struct pobierzSlownikPrzyczynUniewaznieniaResponse2 {
    QEL_ZUS_TYP(pobierzSlownikPrzyczynUniewaznieniaResponse2);
    Opcjonalne<std::vector<docTypeRef_Przyczyny>> Przyczyna;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Przyczyna", Przyczyna); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzSlownikPrzyczynUniewaznieniaResponse)

struct notyfikujAnulowanieZla2 {
    QEL_ZUS_TYP(notyfikujAnulowanieZla2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_NotyfikujAnulowanieZlaIn> DaneNotyfikacji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("DaneNotyfikacji", DaneNotyfikacji); }
};
QEL_ZUS_ELEMENT(notyfikujAnulowanieZla)
struct notyfikujAnulowanieZlaResponse2 {
    QEL_ZUS_TYP(notyfikujAnulowanieZlaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::string UbezpieczonyStatusWysylki;
    std::vector<docTypeRef_WynikNotyfikacjiPlatnik> PlatnikStatusWysylki;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("UbezpieczonyStatusWysylki", UbezpieczonyStatusWysylki);
        v.Pole("PlatnikStatusWysylki", PlatnikStatusWysylki);
    }
};
QEL_ZUS_ELEMENT(notyfikujAnulowanieZlaResponse)

struct pobierzPlatnikowUbezpieczonego2 {
    QEL_ZUS_TYP(pobierzPlatnikowUbezpieczonego2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    Opcjonalne<std::string> MiejsceUbezpieczenia;
    Opcjonalne<zus::Data> DataWystawieniaZla;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Ubezpieczony", Ubezpieczony); v.Pole("MiejsceUbezpieczenia", MiejsceUbezpieczenia);
        v.Pole("DataWystawieniaZla", DataWystawieniaZla);
    }
};
QEL_ZUS_ELEMENT(pobierzPlatnikowUbezpieczonego)
struct pobierzPlatnikowUbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzPlatnikowUbezpieczonegoResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_Platnik_Ubezpieczonego>> Platnik;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("Platnik", Platnik); }
};
QEL_ZUS_ELEMENT(pobierzPlatnikowUbezpieczonegoResponse)

// ---- Requests and responses of the look-ups ----------------------------------
struct pobierzDaneUbezpieczonego2 {
    QEL_ZUS_TYP(pobierzDaneUbezpieczonego2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Ubezpieczony", Ubezpieczony); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzDaneUbezpieczonego)
struct pobierzDaneUbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzDaneUbezpieczonegoResponse2);
    Opcjonalne<std::unique_ptr<docTypeRef_kmdk_Ubezpieczony>> DaneUbezpieczonego;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    bool PrzekroczonyDziennyLimitDostepow = false;
    template <class V> void Pola(V& v)
    {
        v.Pole("DaneUbezpieczonego", DaneUbezpieczonego); v.Pole("Rezultat", Rezultat);
        v.Pole("PrzekroczonyDziennyLimitDostepow", PrzekroczonyDziennyLimitDostepow);
    }
};
QEL_ZUS_ELEMENT(pobierzDaneUbezpieczonegoResponse)

struct pobierzCzlonkowRodzinyUbezpieczonego2 {
    QEL_ZUS_TYP(pobierzCzlonkowRodzinyUbezpieczonego2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Ubezpieczony", Ubezpieczony); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzCzlonkowRodzinyUbezpieczonego)
struct pobierzCzlonkowRodzinyUbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzCzlonkowRodzinyUbezpieczonegoResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_CzlonekRodzinyUbezpieczonego>> CzlonekRodzinyUbezpieczonego;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("CzlonekRodzinyUbezpieczonego", CzlonekRodzinyUbezpieczonego);
    }
};
QEL_ZUS_ELEMENT(pobierzCzlonkowRodzinyUbezpieczonegoResponse)

struct pobierzDanePlatnika2 {
    QEL_ZUS_TYP(pobierzDanePlatnika2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaPlatnika> Platnik;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Platnik", Platnik); }
};
QEL_ZUS_ELEMENT(pobierzDanePlatnika)
struct pobierzDanePlatnikaResponse2 {
    QEL_ZUS_TYP(pobierzDanePlatnikaResponse2);
    Opcjonalne<std::unique_ptr<docTypeRef_Platnik>> DanePlatnika;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("DanePlatnika", DanePlatnika); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzDanePlatnikaResponse)

struct pobierzAdresyPlacowek2 {
    QEL_ZUS_TYP(pobierzAdresyPlacowek2);
    zus::ID IdSesji;
    zus::NIP NIP;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("NIP", NIP); }
};
QEL_ZUS_ELEMENT(pobierzAdresyPlacowek)
struct pobierzAdresyPlacowekResponse2 {
    QEL_ZUS_TYP(pobierzAdresyPlacowekResponse2);
    Opcjonalne<std::string> NazwaPlatnika;
    Opcjonalne<std::vector<docTypeRef_AdresyPlacowek>> AdresyPlacowek;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v)
    {
        v.Pole("NazwaPlatnika", NazwaPlatnika); v.Pole("AdresyPlacowek", AdresyPlacowek); v.Pole("Rezultat", Rezultat);
    }
};
QEL_ZUS_ELEMENT(pobierzAdresyPlacowekResponse)

struct pobierzDaneLekarza2 {
    QEL_ZUS_TYP(pobierzDaneLekarza2);
    zus::ID IdSesji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); }
};
QEL_ZUS_ELEMENT(pobierzDaneLekarza)
struct pobierzDaneLekarzaResponse2 {
    QEL_ZUS_TYP(pobierzDaneLekarzaResponse2);
    Opcjonalne<std::unique_ptr<docTypeRef_kmdk_Lekarz_DanePelne>> DaneLekarza;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("DaneLekarza", DaneLekarza); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzDaneLekarzaResponse)

struct pobierzMiejsceWykonywaniaZawodu2 {
    QEL_ZUS_TYP(pobierzMiejsceWykonywaniaZawodu2);
    zus::ID IdSesji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); }
};
QEL_ZUS_ELEMENT(pobierzMiejsceWykonywaniaZawodu)
struct pobierzMiejsceWykonywaniaZawoduResponse2 {
    QEL_ZUS_TYP(pobierzMiejsceWykonywaniaZawoduResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_kmdk_MiejsceWykonywaniaZawodu>> MiejsceWykonywaniaZawodu;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("MiejsceWykonywaniaZawodu", MiejsceWykonywaniaZawodu);
    }
};
QEL_ZUS_ELEMENT(pobierzMiejsceWykonywaniaZawoduResponse)

struct pobierzKodChoroby2 {
    QEL_ZUS_TYP(pobierzKodChoroby2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_KodChorobySortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_KodChorobyFiltrowanie>> Filtrowanie;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Sortowanie", Sortowanie);
        v.Pole("Filtrowanie", Filtrowanie);
    }
};
QEL_ZUS_ELEMENT(pobierzKodChoroby)
struct pobierzKodChorobyResponse2 {
    QEL_ZUS_TYP(pobierzKodChorobyResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    Opcjonalne<std::vector<docTypeRef_NumerStatystycznyChoroby>> NumerStatystycznyChoroby;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
        v.Pole("NumerStatystycznyChoroby", NumerStatystycznyChoroby);
    }
};
QEL_ZUS_ELEMENT(pobierzKodChorobyResponse)

struct pobierzOpisChoroby2 {
    QEL_ZUS_TYP(pobierzOpisChoroby2);
    zus::ID IdSesji;
    zus::StatystycznyKodChoroby StatystycznyKodChoroby;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("StatystycznyKodChoroby", StatystycznyKodChoroby); }
};
QEL_ZUS_ELEMENT(pobierzOpisChoroby)
struct pobierzOpisChorobyResponse2 {
    QEL_ZUS_TYP(pobierzOpisChorobyResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::string> NazwaChoroby;
    Opcjonalne<std::string> OpisChoroby;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("NazwaChoroby", NazwaChoroby); v.Pole("OpisChoroby", OpisChoroby);
    }
};
QEL_ZUS_ELEMENT(pobierzOpisChorobyResponse)

struct pobierzLiterowyKodChoroby2 {
    QEL_ZUS_TYP(pobierzLiterowyKodChoroby2);
    zus::ID IdSesji;
    zus::Data DataPoczatkuNiezdolnosci;
    zus::StatystycznyKodChoroby StatystycznyKodChoroby;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("DataPoczatkuNiezdolnosci", DataPoczatkuNiezdolnosci);
        v.Pole("StatystycznyKodChoroby", StatystycznyKodChoroby); v.Pole("Ubezpieczony", Ubezpieczony);
    }
};
QEL_ZUS_ELEMENT(pobierzLiterowyKodChoroby)
struct pobierzLiterowyKodChorobyResponse2 {
    QEL_ZUS_TYP(pobierzLiterowyKodChorobyResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<bool> KodA;
    Opcjonalne<bool> KodD;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("KodA", KodA); v.Pole("KodD", KodD); }
};
QEL_ZUS_ELEMENT(pobierzLiterowyKodChorobyResponse)

struct sprawdzProfilRehabilitacji2 {
    QEL_ZUS_TYP(sprawdzProfilRehabilitacji2);
    zus::ID IdSesji;
    zus::StatystycznyKodChoroby KodChoroby;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("KodChoroby", KodChoroby); }
};
QEL_ZUS_ELEMENT(sprawdzProfilRehabilitacji)
struct sprawdzProfilRehabilitacjiResponse2 {
    QEL_ZUS_TYP(sprawdzProfilRehabilitacjiResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::string> ProfilRehabilitacji;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("ProfilRehabilitacji", ProfilRehabilitacji); }
};
QEL_ZUS_ELEMENT(sprawdzProfilRehabilitacjiResponse)

struct pobierzSlownikKodowPokrewienstwa2 {
    QEL_ZUS_TYP(pobierzSlownikKodowPokrewienstwa2);
    zus::ID IdSesji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); }
};
QEL_ZUS_ELEMENT(pobierzSlownikKodowPokrewienstwa)
struct pobierzSlownikKodowPokrewienstwaResponse2 {
    QEL_ZUS_TYP(pobierzSlownikKodowPokrewienstwaResponse2);
    Opcjonalne<std::vector<docTypeRef_KodPokrewienstwa>> KodPokrewienstwa;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("KodPokrewienstwa", KodPokrewienstwa); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzSlownikKodowPokrewienstwaResponse)

struct pobierzDaneAsystentow2 {
    QEL_ZUS_TYP(pobierzDaneAsystentow2);
    zus::ID IdSesji;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); }
};
QEL_ZUS_ELEMENT(pobierzDaneAsystentow)
struct pobierzDaneAsystentowResponse2 {
    QEL_ZUS_TYP(pobierzDaneAsystentowResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_DaneAsystenta>> DaneAsystenta;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("DaneAsystenta", DaneAsystenta); }
};
QEL_ZUS_ELEMENT(pobierzDaneAsystentowResponse)

struct pobierzListeLekarzyAsystenta2 {
    QEL_ZUS_TYP(pobierzListeLekarzyAsystenta2);
    zus::ID IdSesji;
    Opcjonalne<std::string> IdMiejsca;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("IdMiejsca", IdMiejsca); }
};
QEL_ZUS_ELEMENT(pobierzListeLekarzyAsystenta)
struct pobierzListeLekarzyAsystentaResponse2 {
    QEL_ZUS_TYP(pobierzListeLekarzyAsystentaResponse2);
    Opcjonalne<std::vector<docTypeRef_LekarzAsystenta>> LekarzeAsystenta;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("LekarzeAsystenta", LekarzeAsystenta); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzListeLekarzyAsystentaResponse)

struct pobierzUprawnieniaAsystentaDoMiejsc2 {
    QEL_ZUS_TYP(pobierzUprawnieniaAsystentaDoMiejsc2);
    zus::ID IdSesji;
    std::string IdAsystenta;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("IdAsystenta", IdAsystenta); }
};
QEL_ZUS_ELEMENT(pobierzUprawnieniaAsystentaDoMiejsc)
struct pobierzUprawnieniaAsystentaDoMiejscResponse2 {
    QEL_ZUS_TYP(pobierzUprawnieniaAsystentaDoMiejscResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_UprawnienieAsystentaDoMiejsca>> UprawnienieAsystentaDoMiejsca;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("UprawnienieAsystentaDoMiejsca", UprawnienieAsystentaDoMiejsca);
    }
};
QEL_ZUS_ELEMENT(pobierzUprawnieniaAsystentaDoMiejscResponse)

struct usunUprawnienieAsystentaDoMiejsca2 {
    QEL_ZUS_TYP(usunUprawnienieAsystentaDoMiejsca2);
    zus::ID IdSesji;
    std::string IdAsystenta;
    std::string IdMiejsca;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("IdAsystenta", IdAsystenta); v.Pole("IdMiejsca", IdMiejsca);
    }
};
QEL_ZUS_ELEMENT(usunUprawnienieAsystentaDoMiejsca)
struct usunUprawnienieAsystentaDoMiejscaResponse2 {
    QEL_ZUS_TYP(usunUprawnienieAsystentaDoMiejscaResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(usunUprawnienieAsystentaDoMiejscaResponse)

struct przywrocUprawnienieAsystentaDoMiejsca2 {
    QEL_ZUS_TYP(przywrocUprawnienieAsystentaDoMiejsca2);
    zus::ID IdSesji;
    std::string IdAsystenta;
    std::string IdMiejsca;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("IdAsystenta", IdAsystenta); v.Pole("IdMiejsca", IdMiejsca);
    }
};
QEL_ZUS_ELEMENT(przywrocUprawnienieAsystentaDoMiejsca)
struct przywrocUprawnienieAsystentaDoMiejscaResponse2 {
    QEL_ZUS_TYP(przywrocUprawnienieAsystentaDoMiejscaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(przywrocUprawnienieAsystentaDoMiejscaResponse)

struct pobierzListeZlaUbezpieczonego2 {
    QEL_ZUS_TYP(pobierzListeZlaUbezpieczonego2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_ZaswiadczenieLekarskieKsiSortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie>> Filtrowanie;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Ubezpieczony", Ubezpieczony); v.Pole("Stronicowanie", Stronicowanie);
        v.Pole("Sortowanie", Sortowanie); v.Pole("Filtrowanie", Filtrowanie); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzListeZlaUbezpieczonego)
struct pobierzListeZlaUbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzListeZlaUbezpieczonegoResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    Opcjonalne<std::vector<docTypeRef_ZaswiadczenieLekarskie>> ZaswiadczenieLekarskie;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
        v.Pole("ZaswiadczenieLekarskie", ZaswiadczenieLekarskie);
    }
};
QEL_ZUS_ELEMENT(pobierzListeZlaUbezpieczonegoResponse)

struct pobierzListePrzetworzonychZlaLekarza2 {
    QEL_ZUS_TYP(pobierzListePrzetworzonychZlaLekarza2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_ZaswiadczenieLekarskieKsiSortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie>> Filtrowanie;
    zus::KontekstDostepu KontekstDostepu{};
    Opcjonalne<zus::NIP> NipPlacowki;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Sortowanie", Sortowanie);
        v.Pole("Filtrowanie", Filtrowanie); v.Pole("KontekstDostepu", KontekstDostepu); v.Pole("NipPlacowki", NipPlacowki);
    }
};
QEL_ZUS_ELEMENT(pobierzListePrzetworzonychZlaLekarza)
struct pobierzListePrzetworzonychZlaLekarzaResponse2 {
    QEL_ZUS_TYP(pobierzListePrzetworzonychZlaLekarzaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    Opcjonalne<std::vector<docTypeRef_ZaswiadczenieLekarskie>> ZaswiadczenieLekarskie;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
        v.Pole("ZaswiadczenieLekarskie", ZaswiadczenieLekarskie);
    }
};
QEL_ZUS_ELEMENT(pobierzListePrzetworzonychZlaLekarzaResponse)

struct pobierzListeBiezacychZlaLekarza2 {
    QEL_ZUS_TYP(pobierzListeBiezacychZlaLekarza2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_ZaswiadczenieLekarskiePueSortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskiePueFiltrowanie>> Filtrowanie;
    zus::KontekstDostepu KontekstDostepu{};
    Opcjonalne<zus::NIP> NipPlacowki;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Sortowanie", Sortowanie);
        v.Pole("Filtrowanie", Filtrowanie); v.Pole("KontekstDostepu", KontekstDostepu); v.Pole("NipPlacowki", NipPlacowki);
    }
};
QEL_ZUS_ELEMENT(pobierzListeBiezacychZlaLekarza)
struct pobierzListeBiezacychZlaLekarzaResponse2 {
    QEL_ZUS_TYP(pobierzListeBiezacychZlaLekarzaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    Opcjonalne<std::vector<docTypeRef_ZaswiadczenieLekarskie>> ZaswiadczenieLekarskie;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
        v.Pole("ZaswiadczenieLekarskie", ZaswiadczenieLekarskie);
    }
};
QEL_ZUS_ELEMENT(pobierzListeBiezacychZlaLekarzaResponse)

struct pobierzSzczegolyZlaBiezace2 {
    QEL_ZUS_TYP(pobierzSzczegolyZlaBiezace2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzSzczegolyZlaBiezace)
struct pobierzSzczegolyZlaBiezaceResponse2 {
    QEL_ZUS_TYP(pobierzSzczegolyZlaBiezaceResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieDanePelne>> ZaswiadczenieBiezaceSzczegoly;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("ZaswiadczenieBiezaceSzczegoly", ZaswiadczenieBiezaceSzczegoly);
    }
};
QEL_ZUS_ELEMENT(pobierzSzczegolyZlaBiezaceResponse)

struct pobierzSzczegolyZlaPrzetworzone2 {
    QEL_ZUS_TYP(pobierzSzczegolyZlaPrzetworzone2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_SeriaNumerZla> SeriaNumerZla;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("SeriaNumerZla", SeriaNumerZla); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzSzczegolyZlaPrzetworzone)
struct pobierzSzczegolyZlaPrzetworzoneResponse2 {
    QEL_ZUS_TYP(pobierzSzczegolyZlaPrzetworzoneResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieDanePelne>> ZaswiadczeniePrzetworzoneSzczegoly;
    Opcjonalne<std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieKsiKorygujace>> ZaswiadczenieLekarskieKorygujace;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("ZaswiadczeniePrzetworzoneSzczegoly", ZaswiadczeniePrzetworzoneSzczegoly);
        v.Pole("ZaswiadczenieLekarskieKorygujace", ZaswiadczenieLekarskieKorygujace);
    }
};
QEL_ZUS_ELEMENT(pobierzSzczegolyZlaPrzetworzoneResponse)

struct pobierzStatusyDrukowZla2 {
    QEL_ZUS_TYP(pobierzStatusyDrukowZla2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    Opcjonalne<docTypeRef_DrukZlaSortowanie> Sortowanie;
    Opcjonalne<std::unique_ptr<docTypeRef_DrukZlaFiltrowanie>> Filtrowanie;
    Opcjonalne<zus::NIP> NipPlacowki;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Sortowanie", Sortowanie);
        v.Pole("Filtrowanie", Filtrowanie); v.Pole("NipPlacowki", NipPlacowki);
    }
};
QEL_ZUS_ELEMENT(pobierzStatusyDrukowZla)
struct pobierzStatusyDrukowZlaResponse2 {
    QEL_ZUS_TYP(pobierzStatusyDrukowZlaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_StatusDruku>> StatusDruku;
    Opcjonalne<std::string> LiczbaWszystkichRekordow;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("StatusDruku", StatusDruku);
        v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
    }
};
QEL_ZUS_ELEMENT(pobierzStatusyDrukowZlaResponse)

struct pobierzListePowiazanychZla2 {
    QEL_ZUS_TYP(pobierzListePowiazanychZla2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_SeriaNumerZla> Zla;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("Zla", Zla); }
};
QEL_ZUS_ELEMENT(pobierzListePowiazanychZla)
struct pobierzListePowiazanychZlaResponse2 {
    QEL_ZUS_TYP(pobierzListePowiazanychZlaResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_PowiazaneZla>> PowiazaneZla;
    Opcjonalne<std::int64_t> LiczbaPowiazanychZla;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("PowiazaneZla", PowiazaneZla); v.Pole("LiczbaPowiazanychZla", LiczbaPowiazanychZla);
    }
};
QEL_ZUS_ELEMENT(pobierzListePowiazanychZlaResponse)

struct pobierzListeZlaPodobnych2 {
    QEL_ZUS_TYP(pobierzListeZlaPodobnych2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_DaneZla> DaneZla;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("DaneZla", DaneZla); }
};
QEL_ZUS_ELEMENT(pobierzListeZlaPodobnych)
struct pobierzListeZlaPodobnychResponse2 {
    QEL_ZUS_TYP(pobierzListeZlaPodobnychResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    std::vector<docTypeRef_ZlaPodobne> ZaswiadczenieLekarskie;
    std::string LiczbaZlaPodobnych;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("ZaswiadczenieLekarskie", ZaswiadczenieLekarskie);
        v.Pole("LiczbaZlaPodobnych", LiczbaZlaPodobnych);
    }
};
QEL_ZUS_ELEMENT(pobierzListeZlaPodobnychResponse)

struct pobierzListePr4Ubezpieczonego2 {
    QEL_ZUS_TYP(pobierzListePr4Ubezpieczonego2);
    zus::ID IdSesji;
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    Opcjonalne<zus::Data> DataOd;
    Opcjonalne<zus::Data> DataDo;
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Stronicowanie", Stronicowanie); v.Pole("Ubezpieczony", Ubezpieczony);
        v.Pole("DataOd", DataOd); v.Pole("DataDo", DataDo); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
QEL_ZUS_ELEMENT(pobierzListePr4Ubezpieczonego)
struct pobierzListePr4UbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzListePr4UbezpieczonegoResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    Opcjonalne<std::vector<docTypeRef_WniosekPr4>> WniosekPr4;
    Opcjonalne<std::int64_t> LiczbaWszystkichRekordow;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("WniosekPr4", WniosekPr4);
        v.Pole("LiczbaWszystkichRekordow", LiczbaWszystkichRekordow);
    }
};
QEL_ZUS_ELEMENT(pobierzListePr4UbezpieczonegoResponse)

struct walidujWniosek2 {
    QEL_ZUS_TYP(walidujWniosek2);
    zus::ID IdSesji;
    std::string DokumentXml;
    RodzajWnioskuEnumeracja TypDokumentu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("DokumentXml", DokumentXml); v.Pole("TypDokumentu", TypDokumentu);
    }
};
QEL_ZUS_ELEMENT(walidujWniosek)
struct walidujWniosekResponse2 {
    QEL_ZUS_TYP(walidujWniosekResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji2>> RezultatWalidacji;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("RezultatWalidacji", RezultatWalidacji); }
};
QEL_ZUS_ELEMENT(walidujWniosekResponse)

struct wyslijWniosek2 {
    QEL_ZUS_TYP(wyslijWniosek2);
    zus::ID IdSesji;
    std::string DokumentXml;
    RodzajWnioskuEnumeracja TypDokumentu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("DokumentXml", DokumentXml); v.Pole("TypDokumentu", TypDokumentu);
    }
};
QEL_ZUS_ELEMENT(wyslijWniosek)
struct wyslijWniosekResponse2 {
    QEL_ZUS_TYP(wyslijWniosekResponse2);
    std::unique_ptr<docTypeRef_Rezultat2> Rezultat;
    Opcjonalne<std::unique_ptr<docTypeRef_RezultatWalidacji2>> RezultatWalidacji;
    Opcjonalne<std::string> WynikWyslania;
    Opcjonalne<std::unique_ptr<docTypeRef_UPP2>> UtworzoneUPP;
    template <class V> void Pola(V& v)
    {
        v.Pole("Rezultat", Rezultat); v.Pole("RezultatWalidacji", RezultatWalidacji); v.Pole("WynikWyslania", WynikWyslania);
        v.Pole("UtworzoneUPP", UtworzoneUPP);
    }
};
QEL_ZUS_ELEMENT(wyslijWniosekResponse)

#undef QEL_ZUS_ELEMENT
#undef QEL_ZUS_TYP

// ---- Settings ------------------------------------------------------------------

// The wire identifiers of the channel, from the program variables of
// section [ZUS]: what an installation sets from the interface ZUS publishes.
// The channel's name ("Kanal") is part of both the namespace and the
// endpoint path.
struct ZusKanalUstawienia {
    std::string Host = "pue.zus.pl";     // Host
    int Port = 8001;                     // Port
    std::string Kanal = "dozodorowe";    // Kanal
    std::string Domena = "zus.pl";       // Domena: the domain of the channel namespace
    std::string AkcjaSoap = "zus_channel_zla_Binder_%operationName%";   // AkcjaSOAP
    // Sciezka: the endpoint's path as ZUS publishes it for the installation's
    // channel (as "/ws/zus.channel.%Kanal%.zla/zus_channel_zla_Port"), where
    // "%Kanal%" stands for the channel's name; empty: the office program's
    // path "/ws/zus.channel." + Kanal + "V3:zla". A value that is not a path
    // ("/" first, no blank, control character, "?" or "#") is not taken.
    std::string Sciezka;
    long ConnectTimeoutMs = 60000;       // LimitPolaczeniaMs
    long TimeoutMs = 60000;              // LimitWymianyMs: sending and receiving one call
    std::size_t MaxReplyBytes = 8u << 20;   // MaksOdpowiedzi (bytes)
    std::string CaFile;                  // CaFile: in place of the system's trusted roots

    // "http://" + Domena + "/b2b/zus/channel/" + Kanal
    std::string Namespace() const;
    // "https://" + Host + ":" + Port + the path (Sciezka, by default
    // "/ws/zus.channel." + Kanal + "V3:zla")
    std::string Adres() const;
    // The SOAP action of an operation: the template with "%operationName%" replaced.
    std::string Akcja(const std::string& operation) const;
};
// Missing or empty keys keep the defaults.
ZusKanalUstawienia ReadZusKanalUstawienia(const TQelParamList& programVariables);
// [PROGRAM] KATALOGZUS of system.ini, trimmed; empty when not set.
std::string KatalogZus(const TQelParamList& systemIni);

// ---- Errors ----------------------------------------------------------------------

// A reply that cannot be read as the operation's response (a foreign element,
// a literal that is not in the registration, a value that is not what its
// type holds). No response record results.
class ZusBladOdpowiedzi : public SoapProtocolError {
public:
    using SoapProtocolError::SoapProtocolError;
};
// A diagnostic copy could not be written; the exchange is abandoned (before
// anything is sent, for the request's copy).
class ZusBladKopii : public Error {
public:
    using Error::Error;
};

// ---- The port ----------------------------------------------------------------------

class zla_PortType {
public:
    // Binds to the address with the transport (see GetZlaPortType).
    zla_PortType(std::string address, std::shared_ptr<HttpTransport> transport, ZusKanalUstawienia settings);
    ~zla_PortType();
    zla_PortType(const zla_PortType&) = delete;
    zla_PortType& operator=(const zla_PortType&) = delete;

    // HTTP basic authentication of every call; kept in memory only.
    void UstawUwierzytelnienie(const std::string& user, const std::string& password);
    // The diagnostic copy folder ([PROGRAM] KATALOGZUS); empty: no copies.
    void UstawKatalogKopii(const std::string& folder);
    const ZusKanalUstawienia& Ustawienia() const { return settings_; }
    SoapClient& Klient() { return *client_; }

    // The operations, in the order of the port's slots. Each returns a new
    // response record that the caller owns; a transport failure, an HTTP
    // error, a SOAP fault (its fault string) or a reply that is not the
    // operation's response raises qel::Error and makes no record.
    std::unique_ptr<zus::notyfikujAnulowanieZlaResponse>
    notyfikujAnulowanieZla(const zus::notyfikujAnulowanieZla& request);
    std::unique_ptr<zus::zalogujPodpisemResponse> zalogujPodpisem(const zus::zalogujPodpisem& request);
    std::unique_ptr<zus::sprawdzMozliwoscElektronizacjiResponse>
    sprawdzMozliwoscElektronizacji(const zus::sprawdzMozliwoscElektronizacji& request);
    std::unique_ptr<zus::pobierzDanePlatnikaResponse> pobierzDanePlatnika(const zus::pobierzDanePlatnika& request);
    std::unique_ptr<zus::sprawdzMozliwoscAnulowaniaResponse>
    sprawdzMozliwoscAnulowania(const zus::sprawdzMozliwoscAnulowania& request);
    std::unique_ptr<zus::pobierzListePrzetworzonychZlaLekarzaResponse>
    pobierzListePrzetworzonychZlaLekarza(const zus::pobierzListePrzetworzonychZlaLekarza& request);
    std::unique_ptr<zus::pobierzAdresyPlacowekResponse>
    pobierzAdresyPlacowek(const zus::pobierzAdresyPlacowek& request);
    std::unique_ptr<zus::pobierzSlownikPrzyczynUniewaznieniaResponse>
    pobierzSlownikPrzyczynUniewaznienia(const zus::pobierzSlownikPrzyczynUniewaznienia& request);
    std::unique_ptr<zus::pobierzUprawnieniaNaDzienResponse>
    pobierzUprawnieniaNaDzien(const zus::pobierzUprawnieniaNaDzien& request);
    std::unique_ptr<zus::pobierzStatusyDrukowZlaResponse>
    pobierzStatusyDrukowZla(const zus::pobierzStatusyDrukowZla& request);
    std::unique_ptr<zus::pobierzDaneAsystentowResponse>
    pobierzDaneAsystentow(const zus::pobierzDaneAsystentow& request);
    std::unique_ptr<zus::pobierzIdentyfikatorDokumentuResponse>
    pobierzIdentyfikatorDokumentu(const zus::pobierzIdentyfikatorDokumentu& request);
    std::unique_ptr<zus::pobierzKodChorobyResponse> pobierzKodChoroby(const zus::pobierzKodChoroby& request);
    std::unique_ptr<zus::pobierzListeZlaUbezpieczonegoResponse>
    pobierzListeZlaUbezpieczonego(const zus::pobierzListeZlaUbezpieczonego& request);
    std::unique_ptr<zus::walidujDokumentyResponse> walidujDokumenty(const zus::walidujDokumenty& request);
    std::unique_ptr<zus::usunUprawnienieAsystentaDoMiejscaResponse>
    usunUprawnienieAsystentaDoMiejsca(const zus::usunUprawnienieAsystentaDoMiejsca& request);
    std::unique_ptr<zus::rezerwujSeriaNumerZlaResponse>
    rezerwujSeriaNumerZla(const zus::rezerwujSeriaNumerZla& request);
    std::unique_ptr<zus::nadajSeriaNumerZlaResponse> nadajSeriaNumerZla(const zus::nadajSeriaNumerZla& request);
    std::unique_ptr<zus::pobierzOswiadczenieResponse> pobierzOswiadczenie(const zus::pobierzOswiadczenie& request);
    std::unique_ptr<zus::pobierzSeriaNumerZlaResponse> pobierzSeriaNumerZla(const zus::pobierzSeriaNumerZla& request);
    std::unique_ptr<zus::pobierzListeZlaPodobnychResponse>
    pobierzListeZlaPodobnych(const zus::pobierzListeZlaPodobnych& request);
    std::unique_ptr<zus::sprawdzMozliwoscUniewaznieniaResponse>
    sprawdzMozliwoscUniewaznienia(const zus::sprawdzMozliwoscUniewaznienia& request);
    std::unique_ptr<zus::pobierzListePowiazanychZlaResponse>
    pobierzListePowiazanychZla(const zus::pobierzListePowiazanychZla& request);
    std::unique_ptr<zus::przywrocUprawnienieAsystentaDoMiejscaResponse>
    przywrocUprawnienieAsystentaDoMiejsca(const zus::przywrocUprawnienieAsystentaDoMiejsca& request);
    std::unique_ptr<zus::pobierzSlownikPrzyczynAnulowaniaResponse>
    pobierzSlownikPrzyczynAnulowania(const zus::pobierzSlownikPrzyczynAnulowania& request);
    std::unique_ptr<zus::pobierzListeBiezacychZlaLekarzaResponse>
    pobierzListeBiezacychZlaLekarza(const zus::pobierzListeBiezacychZlaLekarza& request);
    std::unique_ptr<zus::pobierzListePr4UbezpieczonegoResponse>
    pobierzListePr4Ubezpieczonego(const zus::pobierzListePr4Ubezpieczonego& request);
    std::unique_ptr<zus::pobierzOpisChorobyResponse> pobierzOpisChoroby(const zus::pobierzOpisChoroby& request);
    std::unique_ptr<zus::pobierzSzczegolyZlaPrzetworzoneResponse>
    pobierzSzczegolyZlaPrzetworzone(const zus::pobierzSzczegolyZlaPrzetworzone& request);
    std::unique_ptr<zus::pobierzDokumentResponse> pobierzDokument(const zus::pobierzDokument& request);
    std::unique_ptr<zus::pobierzUprawnieniaAsystentaDoMiejscResponse>
    pobierzUprawnieniaAsystentaDoMiejsc(const zus::pobierzUprawnieniaAsystentaDoMiejsc& request);
    std::unique_ptr<zus::pobierzUppDlaDokumentuResponse>
    pobierzUppDlaDokumentu(const zus::pobierzUppDlaDokumentu& request);
    std::unique_ptr<zus::pobierzDaneLekarzaResponse> pobierzDaneLekarza(const zus::pobierzDaneLekarza& request);
    std::unique_ptr<zus::wyslijWniosekResponse> wyslijWniosek(const zus::wyslijWniosek& request);
    std::unique_ptr<zus::pobierzDaneUbezpieczonegoResponse>
    pobierzDaneUbezpieczonego(const zus::pobierzDaneUbezpieczonego& request);
    std::unique_ptr<zus::pobierzSzczegolyZlaBiezaceResponse>
    pobierzSzczegolyZlaBiezace(const zus::pobierzSzczegolyZlaBiezace& request);
    std::unique_ptr<zus::pobierzLiterowyKodChorobyResponse>
    pobierzLiterowyKodChoroby(const zus::pobierzLiterowyKodChoroby& request);
    std::unique_ptr<zus::pobierzMiejsceWykonywaniaZawoduResponse>
    pobierzMiejsceWykonywaniaZawodu(const zus::pobierzMiejsceWykonywaniaZawodu& request);
    std::unique_ptr<zus::walidujWniosekResponse> walidujWniosek(const zus::walidujWniosek& request);
    std::unique_ptr<zus::pobierzCzlonkowRodzinyUbezpieczonegoResponse>
    pobierzCzlonkowRodzinyUbezpieczonego(const zus::pobierzCzlonkowRodzinyUbezpieczonego& request);
    std::unique_ptr<zus::usunSesjeResponse> usunSesje(const zus::usunSesje& request);
    std::unique_ptr<zus::pobierzListeLekarzyAsystentaResponse>
    pobierzListeLekarzyAsystenta(const zus::pobierzListeLekarzyAsystenta& request);
    std::unique_ptr<zus::wyslijDokumentyResponse> wyslijDokumenty(const zus::wyslijDokumenty& request);
    std::unique_ptr<zus::pobierzSlownikKodowPokrewienstwaResponse>
    pobierzSlownikKodowPokrewienstwa(const zus::pobierzSlownikKodowPokrewienstwa& request);
    std::unique_ptr<zus::pobierzPlatnikowUbezpieczonegoResponse>
    pobierzPlatnikowUbezpieczonego(const zus::pobierzPlatnikowUbezpieczonego& request);
    std::unique_ptr<zus::sprawdzProfilRehabilitacjiResponse>
    sprawdzProfilRehabilitacji(const zus::sprawdzProfilRehabilitacji& request);

private:
    template <class Rq, class Rs>
    std::unique_ptr<Rs> Wywolaj(const char* operation, const Rq& request);
    void ZapiszKopie(const std::string& operation, const char* suffix, const std::string& text) const;

    ZusKanalUstawienia settings_;
    std::string namespace_;
    std::shared_ptr<SoapClient> client_;
    std::shared_ptr<class ZusBasicTransport> auth_;
    std::string folder_;
};

// Binds a port: an empty address is the default endpoint of the settings;
// no transport: one is made with the settings' limits and owned by the port;
// a given transport stays the caller's (it must outlive the port).
std::unique_ptr<zla_PortType> GetZlaPortType(const std::string& address = {}, HttpTransport* transport = nullptr,
                                             const ZusKanalUstawienia& settings = {});
// The same factory under its other name.
inline std::unique_ptr<zla_PortType> UtworzZlaPortType(const std::string& address = {},
                                                       HttpTransport* transport = nullptr,
                                                       const ZusKanalUstawienia& settings = {})
{
    return GetZlaPortType(address, transport, settings);
}

// ---- Writing and reading (also what the port posts and reads) ----------------

// The request body element, "<zus:" + operation ...>, with the prefix "zus"
// for the channel namespace and "xsi" for the nil marks (both declared on
// the envelope).
std::string ZapiszZadanie(const std::string& operation, const pobierzOswiadczenie2& r);
#define QEL_ZUS_ZAPIS(T) std::string ZapiszZadanie(const std::string& operation, const T& r);
QEL_ZUS_ZAPIS(zalogujPodpisem2)
QEL_ZUS_ZAPIS(pobierzUprawnieniaNaDzien2)
QEL_ZUS_ZAPIS(usunSesje2)
QEL_ZUS_ZAPIS(pobierzIdentyfikatorDokumentu2)
QEL_ZUS_ZAPIS(pobierzSeriaNumerZla2)
QEL_ZUS_ZAPIS(rezerwujSeriaNumerZla2)
QEL_ZUS_ZAPIS(nadajSeriaNumerZla2)
QEL_ZUS_ZAPIS(walidujDokumenty2)
QEL_ZUS_ZAPIS(wyslijDokumenty2)
QEL_ZUS_ZAPIS(pobierzUppDlaDokumentu2)
QEL_ZUS_ZAPIS(pobierzDokument2)
QEL_ZUS_ZAPIS(sprawdzMozliwoscElektronizacji2)
QEL_ZUS_ZAPIS(sprawdzMozliwoscAnulowania2)
QEL_ZUS_ZAPIS(sprawdzMozliwoscUniewaznienia2)
QEL_ZUS_ZAPIS(pobierzSlownikPrzyczynAnulowania2)
QEL_ZUS_ZAPIS(pobierzSlownikPrzyczynUniewaznienia2)
QEL_ZUS_ZAPIS(notyfikujAnulowanieZla2)
QEL_ZUS_ZAPIS(pobierzPlatnikowUbezpieczonego2)
QEL_ZUS_ZAPIS(pobierzDaneUbezpieczonego2)
QEL_ZUS_ZAPIS(pobierzCzlonkowRodzinyUbezpieczonego2)
QEL_ZUS_ZAPIS(pobierzDanePlatnika2)
QEL_ZUS_ZAPIS(pobierzAdresyPlacowek2)
QEL_ZUS_ZAPIS(pobierzDaneLekarza2)
QEL_ZUS_ZAPIS(pobierzMiejsceWykonywaniaZawodu2)
QEL_ZUS_ZAPIS(pobierzKodChoroby2)
QEL_ZUS_ZAPIS(pobierzOpisChoroby2)
QEL_ZUS_ZAPIS(pobierzLiterowyKodChoroby2)
QEL_ZUS_ZAPIS(sprawdzProfilRehabilitacji2)
QEL_ZUS_ZAPIS(pobierzSlownikKodowPokrewienstwa2)
QEL_ZUS_ZAPIS(pobierzDaneAsystentow2)
QEL_ZUS_ZAPIS(pobierzListeLekarzyAsystenta2)
QEL_ZUS_ZAPIS(pobierzUprawnieniaAsystentaDoMiejsc2)
QEL_ZUS_ZAPIS(usunUprawnienieAsystentaDoMiejsca2)
QEL_ZUS_ZAPIS(przywrocUprawnienieAsystentaDoMiejsca2)
QEL_ZUS_ZAPIS(pobierzListeZlaUbezpieczonego2)
QEL_ZUS_ZAPIS(pobierzListePrzetworzonychZlaLekarza2)
QEL_ZUS_ZAPIS(pobierzListeBiezacychZlaLekarza2)
QEL_ZUS_ZAPIS(pobierzSzczegolyZlaBiezace2)
QEL_ZUS_ZAPIS(pobierzSzczegolyZlaPrzetworzone2)
QEL_ZUS_ZAPIS(pobierzStatusyDrukowZla2)
QEL_ZUS_ZAPIS(pobierzListePowiazanychZla2)
QEL_ZUS_ZAPIS(pobierzListeZlaPodobnych2)
QEL_ZUS_ZAPIS(pobierzListePr4Ubezpieczonego2)
QEL_ZUS_ZAPIS(walidujWniosek2)
QEL_ZUS_ZAPIS(wyslijWniosek2)
#undef QEL_ZUS_ZAPIS
inline constexpr const char* kZusPrefix = "zus";
inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// The envelope namespaces of a request.
std::vector<std::pair<std::string, std::string>> ZusNamespaces(const ZusKanalUstawienia& settings);

// Reads a response record from its body element (any checks of the element's
// own name are the caller's); raises ZusBladOdpowiedzi.
#define QEL_ZUS_ODCZYT(T) void CzytajOdpowiedz(_xmlNode* element, T& out);
QEL_ZUS_ODCZYT(pobierzOswiadczenieResponse2)
QEL_ZUS_ODCZYT(zalogujPodpisemResponse2)
QEL_ZUS_ODCZYT(pobierzUprawnieniaNaDzienResponse2)
QEL_ZUS_ODCZYT(usunSesjeResponse2)
QEL_ZUS_ODCZYT(pobierzIdentyfikatorDokumentuResponse2)
QEL_ZUS_ODCZYT(pobierzSeriaNumerZlaResponse2)
QEL_ZUS_ODCZYT(rezerwujSeriaNumerZlaResponse2)
QEL_ZUS_ODCZYT(nadajSeriaNumerZlaResponse2)
QEL_ZUS_ODCZYT(walidujDokumentyResponse2)
QEL_ZUS_ODCZYT(wyslijDokumentyResponse2)
QEL_ZUS_ODCZYT(pobierzUppDlaDokumentuResponse2)
QEL_ZUS_ODCZYT(pobierzDokumentResponse2)
QEL_ZUS_ODCZYT(sprawdzMozliwoscElektronizacjiResponse2)
QEL_ZUS_ODCZYT(sprawdzMozliwoscAnulowaniaResponse2)
QEL_ZUS_ODCZYT(sprawdzMozliwoscUniewaznieniaResponse2)
QEL_ZUS_ODCZYT(pobierzSlownikPrzyczynAnulowaniaResponse2)
QEL_ZUS_ODCZYT(pobierzSlownikPrzyczynUniewaznieniaResponse2)
QEL_ZUS_ODCZYT(notyfikujAnulowanieZlaResponse2)
QEL_ZUS_ODCZYT(pobierzPlatnikowUbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(pobierzDaneUbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(pobierzCzlonkowRodzinyUbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(pobierzDanePlatnikaResponse2)
QEL_ZUS_ODCZYT(pobierzAdresyPlacowekResponse2)
QEL_ZUS_ODCZYT(pobierzDaneLekarzaResponse2)
QEL_ZUS_ODCZYT(pobierzMiejsceWykonywaniaZawoduResponse2)
QEL_ZUS_ODCZYT(pobierzKodChorobyResponse2)
QEL_ZUS_ODCZYT(pobierzOpisChorobyResponse2)
QEL_ZUS_ODCZYT(pobierzLiterowyKodChorobyResponse2)
QEL_ZUS_ODCZYT(sprawdzProfilRehabilitacjiResponse2)
QEL_ZUS_ODCZYT(pobierzSlownikKodowPokrewienstwaResponse2)
QEL_ZUS_ODCZYT(pobierzDaneAsystentowResponse2)
QEL_ZUS_ODCZYT(pobierzListeLekarzyAsystentaResponse2)
QEL_ZUS_ODCZYT(pobierzUprawnieniaAsystentaDoMiejscResponse2)
QEL_ZUS_ODCZYT(usunUprawnienieAsystentaDoMiejscaResponse2)
QEL_ZUS_ODCZYT(przywrocUprawnienieAsystentaDoMiejscaResponse2)
QEL_ZUS_ODCZYT(pobierzListeZlaUbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(pobierzListePrzetworzonychZlaLekarzaResponse2)
QEL_ZUS_ODCZYT(pobierzListeBiezacychZlaLekarzaResponse2)
QEL_ZUS_ODCZYT(pobierzSzczegolyZlaBiezaceResponse2)
QEL_ZUS_ODCZYT(pobierzSzczegolyZlaPrzetworzoneResponse2)
QEL_ZUS_ODCZYT(pobierzStatusyDrukowZlaResponse2)
QEL_ZUS_ODCZYT(pobierzListePowiazanychZlaResponse2)
QEL_ZUS_ODCZYT(pobierzListeZlaPodobnychResponse2)
QEL_ZUS_ODCZYT(pobierzListePr4UbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(walidujWniosekResponse2)
QEL_ZUS_ODCZYT(wyslijWniosekResponse2)
#undef QEL_ZUS_ODCZYT

// The text of a diagnostic copy: session identifiers and the signed login
// statement masked, CR LF line breaks with a final one.
std::string TekstKopii(const std::string& message);

} // namespace qel::zus
