#pragma once
// The registration of the ZUS channel: the port type's entry, the XML name
// and namespace of every type of the channel proxy, the member renames, the
// list item names and the enumeration literals. Static tables, read only;
// the writer and the reader take every wire name from here.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace qel::zus {

inline constexpr const char* kPortType = "zla_PortType";
inline constexpr const char* kDomyslnaAkcjaSoap = "zus_channel_zla_Binder_%operationName%";
inline constexpr const char* kPolozenieAkcji = "%operationName%";
inline constexpr bool kStylDokumentowy = true;   // document style (ioDocument)
inline constexpr bool kUzycieLiteralne = true;   // literal use (ioLiteral)
inline constexpr bool kSoap12 = false;           // SOAP 1.1
inline constexpr const char* kXmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

enum class RodzajTypu { Klasa, Lista, Enumeracja, Tekst };
enum class PrzestrzenTypu { Kanal, XmlSchema };

struct WpisTypu {
    const char* Typ;        // the program type
    RodzajTypu Rodzaj;
    PrzestrzenTypu Przestrzen;
    const char* NazwaXml;   // the schema name it is written and read under
    bool ParametrLiteralny; // the body element is the object itself
};
struct WpisNazwyPola {
    const char* Typ;
    const char* Pole;
    const char* NazwaXml;
};
struct WpisElementuListy {
    const char* Typ;
    const char* Pole;
    const char* TypListy;
    const char* Element;
};
struct WpisEnumeracji {
    const char* Typ;
    std::span<const char* const> Wartosci;   // enumerator names in order of their ordinals
};
struct WpisLiteralu {
    const char* Typ;
    const char* Wartosc;
    const char* Literal;
};

// The operations of the port type, in the order of its slots (all 46).
std::span<const char* const> OperacjePortu();
// The types built here (their entries).
std::span<const WpisTypu> Typy();
std::span<const WpisNazwyPola> NazwyPol();
std::span<const WpisElementuListy> ElementyList();
std::span<const WpisEnumeracji> Enumeracje();
std::span<const WpisLiteralu> Literaly();

// Look-ups. Null when there is no entry.
const WpisTypu* Typ(std::string_view typ);
// The XML name of a member: its rename or its own name.
const char* NazwaXmlPola(const char* typ, const char* pole);
// The item element of a wrapper list member; null: the list is written inline.
const char* ElementListy(const char* typ, const char* pole);
// The wire literal of an enumeration value by its ordinal; null when out of range.
const char* LiteralXml(const char* enumeracja, std::size_t ordinal);
// The ordinal of a wire literal; -1 when it is not one of the enumeration's.
int OrdinalLiteralu(const char* enumeracja, std::string_view literal);

} // namespace qel::zus
