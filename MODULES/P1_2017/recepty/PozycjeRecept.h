#pragma once
// What the prescriptions form does with the data of the visit's
// prescriptions module, apart from the window: the form's named states as
// one function of the datasets and the visit, the copy buffer of items with
// its paste onto headers of at most five items and the re-check of the
// ministry's reimbursement, the fill of an item from each product source
// and from a compounded-drug recipe, and the patient's online order taken
// into the buffer. Headless: the window only calls it.
#include "QelClientDataSet.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmRecepty;
class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

inline constexpr const char* kBrakKoduKreskowegoProduktu = "Brak kodu kreskowego produktu";
inline constexpr const char* kNiekompletnaPozycjaRecepty =
    " -> oryginał recepty nie zawiera kompletu danych potrzebnych do wysyłki do P1";
inline constexpr const char* kBrakWWykazieMZ = " --> Brak w aktualnym wykazie MZ, przyjęto 100%";
inline constexpr const char* kRozneZakresyWskazan = " --> występują rózne zakresy wskazań";
inline constexpr const char* kInneOdplatnosci = " z innymi odpłatnościami, przyjęto 100%";
inline constexpr const char* kNiepoprawneZamowienie = "Niepoprawne zamówienie pacjenta";
// Separator of the notes of a paste and of multi-line messages.
inline constexpr const char* kNowaLiniaRecept = "\n\r";

// What the named states are worked out from.
struct DaneStanowRecept {
    TQelClientDataSet* Naglowek = nullptr;   // the headers, on the current one
    TQelClientDataSet* Pozycje = nullptr;    // the items, on the current one
    bool Wizyta = false;                     // the context is a visit object
    bool WizytaDostepna = false;             // its stays dataset has a current record
    bool WizytaAnulowana = false;
    std::int64_t LekarzModulu = 0;           // the prescriptions module's issuing doctor
    std::string GrupaUzytkownika;
    std::int64_t OsobaUzytkownika = 0;
    std::int64_t Pacjent = 0, Pobyt = 0, Zaklad = 0;   // the context's
    std::string ZamowienieRecepty;           // "Recepta_pozycje"
    std::int64_t PacjentZamowienia = 0;      // "Recepta_pacjent"
    std::int64_t BiezacyPacjent = 0;         // "Klucz" of the current patient
    int Zaznaczone = 0;                      // marked items
    bool P1 = false;
    bool DostepnySMS = false;
};

// The 23 states in the order of the form's table; WIZYTADOSTEPNA is a
// system state, the rest are form states.
using StanyRecept = std::vector<std::pair<std::string, bool>>;
StanyRecept WyliczStanyRecept(const DaneStanowRecept& d);
bool Stan(const StanyRecept& stany, const std::string& nazwa);

// The visit's day in view: with the filter "Za okres" (2) not holding the
// context's "DataPrzyjecia" (or "Od" after "Do"), "WarunkiReceptPacjenta"
// becomes 0 ("Bieżące"); true when it was switched.
bool UwzglednijDateWizyty(TQelOpenDataObject& kontekst);

// The label of the signing certificate's end of validity, and whether it is
// red: not later than 15 days (360 hours) from the start of today.
std::string OpisWaznosciCertyfikatu(TDateTime waznosc);
bool CertyfikatBliskiKonca(TDateTime waznosc, TDateTime dzis);

class TdmPozycjeRecept {
public:
    TdmPozycjeRecept(TdmSystem& system, TdmRecepty& recepty);
    ~TdmPozycjeRecept();
    TdmPozycjeRecept(const TdmPozycjeRecept&) = delete;
    TdmPozycjeRecept& operator=(const TdmPozycjeRecept&) = delete;

    // One row per item being copied, without a change log.
    TQelClientDataSet KopiaRecepty;
    void KopiaWyczysc();
    // The current item into the buffer, refused when it lacks what P1
    // needs (the package data of a product, the recipe of a compounded drug).
    void DodajDoKopii();
    // Every item of the current header into the buffer (the items list holds
    // the items of every listed header), in position order.
    void DodajRecepteDoKopii();
    // The buffer onto the current header, a new header of its type after
    // every five; the notes of the reimbursement re-check joined by "\n\r".
    std::string WklejKopie(const TQelOpenDataObject& kontekst);
    // A new header of the type for the context, saved.
    void NowyNaglowek(const TQelOpenDataObject& kontekst, const std::string& typ);

    // The item being edited (or, for Pharmindex, the given target) filled
    // from a chosen row of a source.
    void PozycjaZProduktu(TQelClientDataSet& P);
    void PozycjaZBazyLekow(TQelClientDataSet& R);
    void PozycjaZPharmindex(TQelClientDataSet& D, TQelClientDataSet& T, const std::string& odplatnosc);
    void PozycjaZProduktuLeczniczego(TQelClientDataSet& M);
    // The compounded drug's recipe name and text into the current item, its
    // active substance from the recipe's ingredients.
    void PozycjaZReceptury(const std::string& nazwa, const std::string& tekst);

    // The patient's order (a JSON array of objects) into the buffer: only
    // PRODUKT (a whole number), TYPKODU, KOD, NAZWAIOPIS, ILOSC, JM and
    // DAWKOWANIE (texts) are taken; a Pharmindex package is filled from the
    // drug base. Anything else raises kNiepoprawneZamowienie with the buffer
    // left empty.
    void ZamowienieDoKopii(const std::string& zamowienie);

    // The patient's age by the module's patient dataset (-1: unknown).
    int WiekPacjenta() const;

private:
    void UzupelnijIloscIJm(TQelClientDataSet& ds);
    bool Pelnoplatne() const;
    std::string OdplatnoscRejestru(TQelClientDataSet& zrodlo);
    bool PozycjaZPakietuPharmindex(const std::string& pakiet, TQelClientDataSet& T, const std::string& odplatnosc);
    std::string SprawdzRefundacjeMZ(TQelClientDataSet& pozycja);

    TdmSystem& system_;
    TdmRecepty& recepty_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

} // namespace qel
