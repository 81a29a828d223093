/*
 * Defines plain data records for the register look-ups and gives each one a member template, Pola,
 * that walks its fields. A caller hands Pola a visitor, and Pola calls the visitor's Pole once per
 * field with the field's name and the field itself, so one walk can serve both writing a record
 * out and filling it in. Every request carries IdSesji, and every response carries Rezultat beside
 * its data. Records nest through unique_ptr for a single part and through vector for repeated
 * parts, and descending into them is left to the visitor. Pola itself checks nothing: null
 * pointers, empty strings and unset fields are passed on as they stand.
 */
#pragma once
// The records and operations of the ZUS channel's register look-ups: insured
// persons and their families, payers and their branches, doctors and their
// places of practice, disease codes, kinship codes and assistants, with the
// sorting and filtering records of the lists. Included through zus_2021.h.
#include "zus_2021_typy.h"

#include <memory>
#include <string>
#include <vector>

namespace qel::zus {

// ---- Records of the register look-ups ------------------------------------------

struct docTypeRef_kmdk_Adres {
    // Each record passes its own struct name here. The registration tables are keyed by type name,
    // so a record started as a copy of another must have this argument changed along with the
    // struct name.
    QEL_ZUS_TYP(docTypeRef_kmdk_Adres);
    Opcjonalne<std::string> KodPocztowy, Miejscowosc, Ulica, NrDomu, NrLokalu, ZagranicznyKodPocztowy, NazwaPanstwa,
        KodPanstwa;
    // Pola is not const and passes the members themselves, so a visitor may assign to them; it
    // cannot be called on a const record. The quoted names are ordinary literals that the compiler
    // does not compare with the members: a misspelt one still builds, but a look-up by type and
    // field name would no longer find its rename. A new field needs both a declaration and a Pole
    // call, otherwise visitors never see it.
    template <class V> void Pola(V& v)
    {
        v.Pole("KodPocztowy", KodPocztowy); v.Pole("Miejscowosc", Miejscowosc); v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu);
        v.Pole("NrLokalu", NrLokalu); v.Pole("ZagranicznyKodPocztowy", ZagranicznyKodPocztowy); v.Pole("NazwaPanstwa", NazwaPanstwa);
        v.Pole("KodPanstwa", KodPanstwa);
    }
};
// Adres holds its elements by value in a vector, which is why the address record is defined above
// this one. An insured person can therefore have several addresses, or none.
struct docTypeRef_kmdk_Ubezpieczony {
    QEL_ZUS_TYP(docTypeRef_kmdk_Ubezpieczony);
    std::string Imie;
    std::string Nazwisko;
    // Both dates are text in this record, whereas docTypeRef_CzlonekRodzinyUbezpieczonego keeps
    // its birth date as XsdDate. Comparing a person with a family member needs a conversion first.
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
    // Starts at 0 and has no optional wrapper, so a record that was never filled in shows 0 and
    // carries no separate mark that the date is absent.
    XsdDate DataUrodzenia = 0;
    template <class V> void Pola(V& v) { v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko); v.Pole("DataUrodzenia", DataUrodzenia); }
};
// The three identifiers are independent and each is optional. Nothing here demands that one be set
// or that only one be set, so the caller has to settle that before sending the request.
struct docTypeRef_IdentyfikacjaPlatnika {
    QEL_ZUS_TYP(docTypeRef_IdentyfikacjaPlatnika);
    Opcjonalne<zus::Pesel2> Pesel;
    Opcjonalne<zus::ID> SeriaNumerPaszportu;
    Opcjonalne<zus::NIP> Nip;
    template <class V> void Pola(V& v) { v.Pole("Pesel", Pesel); v.Pole("SeriaNumerPaszportu", SeriaNumerPaszportu); v.Pole("Nip", Nip); }
};
struct docTypeRef_Platnik {
    QEL_ZUS_TYP(docTypeRef_Platnik);
    // The wrapper keeps an absent answer apart from false, giving three states: absent, false and
    // true. MaProfilPue below has only two, so an unfilled record reads the same as one without a
    // profile.
    Opcjonalne<bool> PlatnikIstnieje;
    Opcjonalne<std::string> Nazwa, Imie, Nazwisko;
    bool MaProfilPue = false;   // may come nil: false then
    template <class V> void Pola(V& v)
    {
        v.Pole("PlatnikIstnieje", PlatnikIstnieje); v.Pole("Nazwa", Nazwa); v.Pole("Imie", Imie); v.Pole("Nazwisko", Nazwisko);
        v.Pole("MaProfilPue", MaProfilPue);
    }
};
// The house and flat numbers are called NumerDomu and NumerLokalu here, but NrDomu and NrLokalu in
// the other address-bearing records. Code that copies an address between them must map these two
// fields by hand.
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
// Holds a subset of the fields of docTypeRef_kmdk_Adres, walked in a different order: street first
// here, postal code first there. Keep each record's own order when editing, as the visitor meets
// the fields exactly as the calls are listed.
struct docTypeRef_kmdk_AdresLekarza {
    QEL_ZUS_TYP(docTypeRef_kmdk_AdresLekarza);
    Opcjonalne<std::string> Ulica, NrDomu, NrLokalu, KodPocztowy, Miejscowosc;
    template <class V> void Pola(V& v)
    {
        v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu); v.Pole("NrLokalu", NrLokalu); v.Pole("KodPocztowy", KodPocztowy);
        v.Pole("Miejscowosc", Miejscowosc);
    }
};
// The address parts lie directly in this record instead of in a nested address, so they appear to
// the visitor as siblings of Nazwa and NIP. The type is shared by the doctor's full data and by
// the separate look-up of places of practice; a change here affects both responses.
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
    // A single nested record is held by unique_ptr, while the repeated ones below are vectors. The
    // pointer makes the whole record movable but not copyable, and it can be null even where the
    // wrapper holds one, so test both before reading the status.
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
// Each use generates four types from one prefix. KodChoroby, for example, gives
// docTypeRef_KodChorobySortowanieWarunek, the alias docTypeRef_KodChorobySortowanie (a vector of
// it), docTypeRef_KodChorobyFiltrowanieWarunek and docTypeRef_KodChorobyFiltrowanie. A filter with
// two conditions thus holds a vector of two and a single LogiczneZlaczenieWarunkow joining them.
// The column, direction and operator members are value-initialised, so one left unset still
// carries the zero value and looks like a choice. The third argument sets the type of the compared
// value; for DrukZla it is optional, so a condition there can go without one.
QEL_ZUS_SORT_FILTR(KodChoroby, KodChorobyEnumeracja, std::string)
QEL_ZUS_SORT_FILTR(ZaswiadczenieLekarskieKsi, ZaswiadczenieLekarskieKsiKolumnyEnumeracja, std::string)
QEL_ZUS_SORT_FILTR(ZaswiadczenieLekarskiePue, ZaswiadczenieLekarskiePueKolumnyEnumeracja, std::string)
QEL_ZUS_SORT_FILTR(DrukZla, DrukZlaKolumnyEnumeracja, Opcjonalne<std::string>)
#undef QEL_ZUS_SORT_FILTR

struct docTypeRef_NumerStatystycznyChoroby {
    QEL_ZUS_TYP(docTypeRef_NumerStatystycznyChoroby);
    std::string StatystycznyKodChoroby;
    std::string Nazwa;
    // Only the description can be marked absent. The code and the name are plain strings, so a
    // missing value there looks the same as an empty one.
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
    // Defaults to false, so an entry that was not filled in reads as no permission rather than as
    // a granted one.
    bool UprawnienieDoZla = false;
    template <class V> void Pola(V& v)
    {
        v.Pole("IdMiejsca", IdMiejsca); v.Pole("Nazwa", Nazwa); v.Pole("Ulica", Ulica); v.Pole("NrDomu", NrDomu); v.Pole("NrLokalu", NrLokalu);
        v.Pole("KodPocztowy", KodPocztowy); v.Pole("Miejscowosc", Miejscowosc); v.Pole("UprawnienieDoZla", UprawnienieDoZla);
    }
};

// ---- Requests and responses of the look-ups ----------------------------------
struct pobierzDaneUbezpieczonego2 {
    QEL_ZUS_TYP(pobierzDaneUbezpieczonego2);
    zus::ID IdSesji;
    // Owned by the request and null until the caller creates the record. Being a unique_ptr, it
    // also makes the request move-only.
    std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony;
    // The zus:: qualifier is needed because the member has the same name as its type. Without it
    // the name would mean the type first and the member afterwards within one class, which C++
    // does not allow. The other fields named after their types, such as NIP and
    // StatystycznyKodChoroby, are qualified for the same reason.
    zus::KontekstDostepu KontekstDostepu{};
    template <class V> void Pola(V& v)
    {
        v.Pole("IdSesji", IdSesji); v.Pole("Ubezpieczony", Ubezpieczony); v.Pole("KontekstDostepu", KontekstDostepu);
    }
};
// Placed after the struct it belongs to and given that struct's name without the final 2. The same
// pairing is repeated for every request and response below; keep it when adding an operation.
QEL_ZUS_ELEMENT(pobierzDaneUbezpieczonego)
struct pobierzDaneUbezpieczonegoResponse2 {
    QEL_ZUS_TYP(pobierzDaneUbezpieczonegoResponse2);
    // Two layers guard the data: the optional wrapper and the pointer inside it. Check both before
    // use, since a response can carry a Rezultat and no person.
    Opcjonalne<std::unique_ptr<docTypeRef_kmdk_Ubezpieczony>> DaneUbezpieczonego;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    // False is also the starting value, so on its own it does not prove that the service reported
    // the limit as not reached.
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
        // Rezultat comes first here but after the data in pobierzDaneUbezpieczonegoResponse2. The
        // position differs from response to response, so do not bring them into one common order.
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
    // A missing record and a record whose PlatnikIstnieje is false are different states; callers
    // asking whether a payer exists have to handle both.
    Opcjonalne<std::unique_ptr<docTypeRef_Platnik>> DanePlatnika;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("DanePlatnika", DanePlatnika); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzDanePlatnikaResponse)

struct pobierzAdresyPlacowek2 {
    QEL_ZUS_TYP(pobierzAdresyPlacowek2);
    zus::ID IdSesji;
    // Here the payer is given by this one number, while pobierzDanePlatnika2 takes a record with a
    // choice of three identifiers.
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
    // The session is the only input, so a caller cannot name the doctor whose data is wanted
    // through this request.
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
    // Paging is a bare pointer without the optional wrapper, unlike sorting and filtering, and it
    // starts null. The caller has to create it, for nothing here supplies a default page.
    std::unique_ptr<docTypeRef_Stronicowanie> Stronicowanie;
    // Sorting is a vector of conditions, so the sequence of its elements is kept and several
    // columns can be given. Filtering is a single owned record that holds its own vector plus the
    // connective.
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
    // Kept apart from the vector's size, and nothing here ties the two together. With paging, a
    // count of 120 beside a vector of 50 entries is a normal state, so do not work out one from
    // the other.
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
    // The request uses the dedicated code type, while the code in
    // docTypeRef_NumerStatystycznyChoroby is a plain string. Passing a listed code on to this
    // request crosses from one type to the other.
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
    // The two flags are independent: both, one or neither may be set, and each can also be absent.
    // Treat absent as a state of its own instead of folding it into false.
    Opcjonalne<bool> KodA;
    Opcjonalne<bool> KodD;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); v.Pole("KodA", KodA); v.Pole("KodD", KodD); }
};
QEL_ZUS_ELEMENT(pobierzLiterowyKodChorobyResponse)

struct sprawdzProfilRehabilitacji2 {
    QEL_ZUS_TYP(sprawdzProfilRehabilitacji2);
    zus::ID IdSesji;
    // The type is the same as in the disease look-ups above, but the field is called KodChoroby,
    // and that is the name the visitor receives. Renaming it to match the others would change the
    // key used for name look-ups.
    zus::StatystycznyKodChoroby KodChoroby;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("KodChoroby", KodChoroby); }
};
QEL_ZUS_ELEMENT(sprawdzProfilRehabilitacji)
struct sprawdzProfilRehabilitacjiResponse2 {
    QEL_ZUS_TYP(sprawdzProfilRehabilitacjiResponse2);
    // This response uses docTypeRef_Rezultat2, as does usunUprawnienieAsystentaDoMiejscaResponse2;
    // the remaining responses in this header use docTypeRef_Rezultat. Shared result handling
    // therefore has to accept both types.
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
    // The dictionary may be absent altogether, which the wrapper keeps apart from a list that is
    // present but empty.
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
    // Pola passes this field to the visitor even when it is unset. Whether an absent value is
    // skipped or marked is decided by the visitor, not by the record.
    Opcjonalne<std::string> IdMiejsca;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("IdMiejsca", IdMiejsca); }
};
QEL_ZUS_ELEMENT(pobierzListeLekarzyAsystenta)
struct pobierzListeLekarzyAsystentaResponse2 {
    QEL_ZUS_TYP(pobierzListeLekarzyAsystentaResponse2);
    // The field name is plural while the element type is docTypeRef_LekarzAsystenta, so look-ups
    // by field must use LekarzeAsystenta.
    Opcjonalne<std::vector<docTypeRef_LekarzAsystenta>> LekarzeAsystenta;
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("LekarzeAsystenta", LekarzeAsystenta); v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(pobierzListeLekarzyAsystentaResponse)

struct pobierzUprawnieniaAsystentaDoMiejsc2 {
    QEL_ZUS_TYP(pobierzUprawnieniaAsystentaDoMiejsc2);
    zus::ID IdSesji;
    // A plain string that starts empty and is passed on unchecked, so the caller must set it
    // before sending.
    std::string IdAsystenta;
    template <class V> void Pola(V& v) { v.Pole("IdSesji", IdSesji); v.Pole("IdAsystenta", IdAsystenta); }
};
QEL_ZUS_ELEMENT(pobierzUprawnieniaAsystentaDoMiejsc)
struct pobierzUprawnieniaAsystentaDoMiejscResponse2 {
    QEL_ZUS_TYP(pobierzUprawnieniaAsystentaDoMiejscResponse2);
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    // Each element pairs one place with its own UprawnienieDoZla flag, so an entry being present
    // in the list does not by itself mean the permission is granted.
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
    // Both this and IdMiejsca are needed to single out one permission. They have the same type, so
    // swapping them by mistake compiles without complaint.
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
    // Carries the same three fields as usunUprawnienieAsystentaDoMiejsca2, yet it is a separate
    // type. The type alone tells a removal from a restoration, so the two should not be merged
    // into one struct.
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
    // The result type differs from that of the matching removal response, which holds
    // docTypeRef_Rezultat2. A helper serving both operations needs a template or an overload for
    // each.
    std::unique_ptr<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("Rezultat", Rezultat); }
};
QEL_ZUS_ELEMENT(przywrocUprawnienieAsystentaDoMiejscaResponse)

} // namespace qel::zus
