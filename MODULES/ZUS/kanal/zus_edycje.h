#pragma once
// The editions of the ZUS channel interface a program registers at start.
// The newer edition (zus_2021_rejestracja) is the one the office talks
// through; the 40-operation edition is the older interface the desk and the
// Administrator carry: the newer edition's tables minus what the newer one
// adds (six assistant and similar-certificate operations with their records,
// the duplicate "2" records, the ELEKTRONIZOWANY print status), so each common
// name stands in one place. Registration builds an edition's tables, checks
// them and records the edition in the process's registry; nothing sends with
// an older edition.
#include "zus_2021.h"
#include "zus_2021_rejestracja.h"

#include <span>
#include <string>
#include <vector>

namespace qel::zus {

inline constexpr const char* kEdycja2021 = "zus_2021";
inline constexpr const char* kEdycjaZla = "zla";   // the 40-operation edition
inline constexpr const char* kEdycja2020 = "zus_2020";   // the 45-operation edition
inline constexpr const char* kKodowanieZla = "UTF-8";

struct WpisDodanegoPola {
    const char* Typ;
    const char* Pole;
};

// One edition's wire vocabulary, whole.
struct EdycjaKanalu {
    std::string Nazwa;
    std::string PortType;
    std::string AkcjaSoap;                // the default action template
    std::string Kodowanie;                // the encoding registered for the port; empty: none
    std::vector<const char*> Operacje;    // in slot order
    std::vector<WpisTypu> Typy;
    std::vector<WpisNazwyPola> NazwyPol;
    std::vector<WpisElementuListy> ElementyList;
    std::vector<WpisEnumeracji> Enumeracje;
    std::vector<WpisLiteralu> Literaly;
    // Fields of the shared records this edition does not have (never written).
    std::vector<WpisDodanegoPola> BezPol;
    // Every member optional, written only when assigned: a record left empty
    // is not written (where the other editions write a required one nil).
    bool WszystkieOpcjonalne = false;

    const WpisTypu* Typ(std::string_view typ) const;
    // The wire literal of an enumeration value; empty when out of range.
    std::string LiteralXml(std::string_view enumeracja, std::size_t ordinal) const;
    // The value of a wire literal; -1 when the enumeration has no such literal.
    int OrdinalLiteralu(std::string_view enumeracja, std::string_view literal) const;
    // The wire name of a record's field; null when the edition lacks the field.
    const char* NazwaPola(const char* typ, const char* pole) const;
    // The item element of a record's list; null for an inline list.
    const char* ElementListy(const char* typ, const char* pole) const;
};

// What the newer edition adds to the 40-operation one.
std::span<const char* const> OperacjeDodaneW2021();
std::span<const char* const> TypyDodaneW2021();
// Fields the newer edition appends to common records (they stay empty and
// unwritten in the older edition's messages).
std::span<const WpisDodanegoPola> PolaDodaneW2021();

EdycjaKanalu Edycja2021();
EdycjaKanalu EdycjaZla();
// The 45-operation edition: the newer one without the similar-certificate
// operation and its records and the duplicate "2" records, and without
// eight fields (addresses abroad in two records, the certificate's date of
// the payers' look-up, the day of the cancellation reasons).
EdycjaKanalu EdycjaZus2020();

// The reply of pobierzListeLekarzyAsystenta in the 45-operation edition: one
// doctor of the assistant, where the newer edition gives a list; every member
// optional, as all of that edition's. Read with that edition's names (any
// other edition lacking the type raises Error).
struct pobierzListeLekarzyAsystentaResponse2020 {
    QEL_ZUS_TYP(pobierzListeLekarzyAsystentaResponse2);
    Opcjonalne<docTypeRef_LekarzAsystenta> LekarzeAsystenta;
    Opcjonalne<docTypeRef_Rezultat> Rezultat;
    template <class V> void Pola(V& v) { v.Pole("LekarzeAsystenta", LekarzeAsystenta); v.Pole("Rezultat", Rezultat); }
};
void CzytajOdpowiedz(const EdycjaKanalu& edycja, _xmlNode* element, pobierzListeLekarzyAsystentaResponse2020& out);

// The registered type names the members of an operation's request and reply
// use (the two records themselves, nested records, list items, enumerations),
// for the fields the edition has; empty for an unknown operation.
std::vector<std::string> TypyCzlonkow(const EdycjaKanalu& edycja, const std::string& operation);

// The faults of an edition's tables (empty: sound): a type named twice, an
// operation without its request or reply classes or a type its members use,
// a rename, list item or
// literal naming an unregistered type or value, a literal twice in an
// enumeration.
std::vector<std::string> SprawdzEdycje(const EdycjaKanalu& edycja);

// The process's registry of editions. Zarejestruj checks the edition and
// throws Error "Interfejs kanału ZUS <name>: <fault>" when a check fails;
// registering an edition twice keeps one entry.
void ZarejestrujEdycje(const EdycjaKanalu& edycja);
std::vector<std::string> ZarejestrowaneEdycje();
// At a program's start: a failing check is shown as the program's start-up
// error naming the edition (the program goes on without it, nothing calls
// it); true when the edition is registered.
bool ZarejestrujPrzyStarcie(const EdycjaKanalu& edycja);
void ZarejestrujEdycjeZla();   // the desk and the Administrator register it at start
void ZarejestrujEdycjeZus2020();   // the Administrator registers it at start

} // namespace qel::zus
