/*
 * Declares the records of the P1 e-prescription messages and the class that exchanges them. Each
 * record lists its fields once, in a Pola template that hands name and member to a visitor, so the
 * same list serves whatever visitor it is given. A request goes into an operation of
 * ObslugaReceptyWS, which combines it with the namespaces and the call context, sends it and
 * returns the matching response record. The kNs constant of a record gives the namespace setting
 * for its fields: Mt or Wspolne for message types, Brak for requests and responses. Optional
 * members mark what a message may leave out.
 */
#pragma once
// The P1 e-prescription service, version v20170510: its operation names and,
// for the six operations the e-prescription exchange calls, their request and
// response records with every type they reach. The exchange replaces each
// request text whole with its own signed envelope (the client's before-send
// hook); the responses are read into the records below.
#include "P1Soap.h"

#include <array>
#include <memory>

namespace qel::p1 {

// --- enumerations (mt) -----------------------------------------------------------------

enum class StatusReceptyEnumMT { WYSTAWIONA, ZABLOKOWANA, ZREALIZOWANA, CZESCIOWO_ZREALIZOWANA, ANULOWANA };
// The enumerators carry no explicit values, so they count from 0 in this order; the list in EnumP1
// Teksty follows the same order and has to be changed together with it.
enum class PrzyczynaZablokowaniaReceptyEnumMT {
    W_REALIZACJI,
    WYDANIE_ZAGRAZA_ZYCIU_LUB_ZDROWIU,
    PRODUKT_MOZE_ZOSTAC_UZYTY_W_CELU_POZAMEDYCZNYNM,
    ZMIANA_SKLADU_LEKU_RECEPTUROWEGO,
    PRZETERMINOWANIE_LEKU,
    WIEK_OSOBY_DLA_KTOREJ_JEST_WYSTAWIONA_RECEPTA,
};
// GOTOWY is value 0 and WYROB_MEDYCZNY value 3, matching the four texts returned by the EnumP1
// specialization.
enum class RodzajLekuEnumMT { GOTOWY, RECEPTUROWY, SSSPZ, WYROB_MEDYCZNY };
// In wspolne.
enum class KierunekSortowaniaEnumMT { ROSNACO, MALEJACO };

// Connects the enumeration to its message texts. Being a full specialization, its Teksty is an
// ordinary function, defined once in the source file and not in this header.
template <>
struct EnumP1<StatusReceptyEnumMT> {
    static std::vector<std::string> Teksty(Usluga);
};
template <>
struct EnumP1<PrzyczynaZablokowaniaReceptyEnumMT> {
    // The Usluga argument is unnamed because these texts are the same for whichever service is
    // given.
    static std::vector<std::string> Teksty(Usluga);
};
template <>
struct EnumP1<RodzajLekuEnumMT> {
    static std::vector<std::string> Teksty(Usluga);
};
template <>
struct EnumP1<KierunekSortowaniaEnumMT> {
    static std::vector<std::string> Teksty(Usluga);
};

// --- message types (mt) ------------------------------------------------------------------

struct NumerReceptyOIDMT : IdentyfikatorOIDMT {};

// Wraps the package key in an element of its own, so a request holding this record has two nested
// levels named kluczPakietuRecept: the outer one from the request, the inner one from here.
struct KluczPakietuReceptMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string kluczPakietuRecept;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczPakietuRecept", kluczPakietuRecept);
    }
};

// Used by both the cancellation request and the access data request; a change of its fields alters
// both messages.
struct KluczReceptyMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string kluczRecepty;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczRecepty", kluczRecepty);
    }
};

// Has the same shape as DokumentRealizacjiReceptyMT but is a separate type, so the compiler
// refuses a cancellation document where a dispensing document belongs.
struct DokumentAnulowaniaReceptyMT {
    static constexpr Ns kNs = Ns::Mt;
    DaneBinarne tresc;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("tresc", tresc);
    }
};

struct DokumentRealizacjiReceptyMT {
    static constexpr Ns kNs = Ns::Mt;
    // Binary content held as DaneBinarne; the visitor overload for that type decides how it is
    // written as text.
    DaneBinarne tresc;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("tresc", tresc);
    }
};

// Wraps a single rule-set result, which is a plain member: when this record is present, the result
// inside it can be read without a further check.
struct WynikiWeryfikacjiDokumentuAnulowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    WynikWeryfikacjiZbioruRegulMT wynikWeryfikacjiZbioruRegul;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynikWeryfikacjiZbioruRegul", wynikWeryfikacjiZbioruRegul);
    }
};

// Key and code are both plain strings here, while WynikZapisuPakietuReceptMT holds the same pair
// as optionals. Code that copies from there has to check each of them first.
struct KluczIKodPakietuReceptMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string kluczPakietuRecept;
    std::string kodPakietuRecept;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczPakietuRecept", kluczPakietuRecept);
        v.Pole("kodPakietuRecept", kodPakietuRecept);
    }
};

// Pairs the key of one prescription with its number; KodIKluczePakietuIReceptMT holds a list of
// such pairs, so the two stay together for each prescription.
struct KluczINumerReceptyMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string kluczRecepty;
    NumerReceptyOIDMT numerRecepty;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczRecepty", kluczRecepty);
        v.Pole("numerRecepty", numerRecepty);
    }
};

struct UprawnieniaDodatkoweMT {
    static constexpr Ns kNs = Ns::Mt;
    // Optional inside a record that is itself repeated: a list of three entries may hold fewer
    // than three texts, so test each entry and not just the length of the list.
    std::optional<std::string> uprawnienieDodatkowe;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("uprawnienieDodatkowe", uprawnienieDodatkowe);
    }
};

// One prescription document of a package. The published type has no
// further field.
struct ReceptaMT {
    static constexpr Ns kNs = Ns::Mt;
    // Starts at 0 and is not numbered by this type; whoever fills a package assigns the
    // identifiers.
    int32_t identyfikatorDokumentuWPakiecie = 0;
    DaneBinarne tresc;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("identyfikatorDokumentuWPakiecie", identyfikatorDokumentuWPakiecie);
        v.Pole("tresc", tresc);
    }
};

// Either the task to ask about again, or the prescriptions (never both).
struct PakietReceptMT {
    static constexpr Ns kNs = Ns::Mt;
    // The type itself does not keep the two members apart; the code that fills the record sets
    // just one of them.
    std::optional<IdentyfikatorZadaniaMT> identyfikatorZadania;
    std::vector<ReceptaMT> recepty;   // list, items recepta
    template <class V>
    void Pola(V& v)
    {
        v.Pole("identyfikatorZadania", identyfikatorZadania);
        // Lista takes two names, the one of the list and the one of its items: recepty encloses
        // the recepta elements. Pole on a vector takes a single name and stands for an element
        // repeated without such an enclosure.
        v.Lista("recepty", "recepta", recepty, false);
    }
};

struct WeryfikowanaReceptaMT {
    static constexpr Ns kNs = Ns::Mt;
    int32_t numerReceptyWPakiecie = 0;
    // May be missing while the verification result is present, so an entry can report on a
    // prescription that has no key. Check it before use.
    std::optional<std::string> kluczRecepty;
    WynikWeryfikacjiZbioruRegulMT wynikWeryfikacjiZbioruRegul;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerReceptyWPakiecie", numerReceptyWPakiecie);
        v.Pole("kluczRecepty", kluczRecepty);
        v.Pole("wynikWeryfikacjiZbioruRegul", wynikWeryfikacjiZbioruRegul);
    }
};

// The outcome of saving a package: its key and code, each of which may be missing, and one
// verification entry per listed prescription. An entry's own kluczRecepty is independent of the
// package key above it.
struct WynikZapisuPakietuReceptMT {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<std::string> kluczPakietuRecept;
    std::optional<std::string> kodPakietuRecept;
    std::vector<WeryfikowanaReceptaMT> wynikWeryfikacji;   // list, items weryfikowanaRecepta
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczPakietuRecept", kluczPakietuRecept);
        v.Pole("kodPakietuRecept", kodPakietuRecept);
        v.Lista("wynikWeryfikacji", "weryfikowanaRecepta", wynikWeryfikacji, false);
    }
};

// The task identifier is a plain element here, unlike the request's attribute.
struct PotwierdzenieOperacjiZapisuMT {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<std::string> idZadania;
    // Reaching the package key of a save takes three checks in turn: potwierdzenieOperacjiZapisu
    // in the response, this member, then kluczPakietuRecept within it. The identifier idZadania
    // beside it may be set or missing on its own.
    std::optional<WynikZapisuPakietuReceptMT> wynikZapisuPakietuRecept;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("idZadania", idZadania);
        v.Pole("wynikZapisuPakietuRecept", wynikZapisuPakietuRecept);
    }
};

// One prescription as read back with its package: status, document, verification result and any
// dispensing or cancellation documents. The prescription and its verification result are plain
// members, the cancellation document is optional.
struct ReceptaIWynikWeryfikacjiMT {
    static constexpr Ns kNs = Ns::Mt;
    // A default-built record already says WYSTAWIONA, so this value alone does not show that a
    // status was read.
    StatusReceptyEnumMT statusRecepty = StatusReceptyEnumMT::WYSTAWIONA;
    std::optional<PrzyczynaZablokowaniaReceptyEnumMT> przyczynaZablokowaniaRecepty;
    // An empty vector stands for no dispensing document; several documents keep the order in which
    // they were added.
    std::vector<DokumentRealizacjiReceptyMT> dokumentRealizacjiRecepty;   // repeated
    std::optional<DokumentAnulowaniaReceptyMT> dokumentAnulowaniaRecepty;
    WeryfikowanaReceptaMT weryfikowanyDokument;
    ReceptaMT recepta;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("statusRecepty", statusRecepty);
        v.Pole("przyczynaZablokowaniaRecepty", przyczynaZablokowaniaRecepty);
        // Pole and not Lista, since each document is an element of this name directly under the
        // parent.
        v.Pole("dokumentRealizacjiRecepty", dokumentRealizacjiRecepty);
        v.Pole("dokumentAnulowaniaRecepty", dokumentAnulowaniaRecepty);
        v.Pole("weryfikowanyDokument", weryfikowanyDokument);
        v.Pole("recepta", recepta);
    }
};

// The end of a date range (…Do) stands before its start (…Od).
struct KryteriaWyszukiwaniaReceptMT {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<TDateTime> dataWystawieniaReceptyDo;
    std::optional<TDateTime> dataWystawieniaReceptyOd;
    // Every criterion here is optional, the patient too; an empty optional differs from a set one
    // that holds an empty value.
    std::optional<IdentyfikatorPracownikaMedycznegoOIDMT> idPracownikaMedycznego;
    std::optional<IdentyfikatorUslugobiorcyOIDMT> idUslugobiorcy;
    std::optional<NumerReceptyOIDMT> numerRecepty;
    std::optional<StatusReceptyEnumMT> statusRecepty;
    template <class V>
    void Pola(V& v)
    {
        // The order of these calls is the order in which the fields reach the visitor. Sorting
        // them by meaning, with the start date first, would change the message.
        v.Pole("dataWystawieniaReceptyDo", dataWystawieniaReceptyDo);
        v.Pole("dataWystawieniaReceptyOd", dataWystawieniaReceptyOd);
        v.Pole("idPracownikaMedycznego", idPracownikaMedycznego);
        v.Pole("idUslugobiorcy", idUslugobiorcy);
        v.Pole("numerRecepty", numerRecepty);
        v.Pole("statusRecepty", statusRecepty);
    }
};

// One row of the issuer's search. Keys, date, number and status are plain members; the blocking
// reason is the only one that may be missing.
struct WynikWyszukiwaniaReceptMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string kluczRecepty;
    std::string kluczPakietu;
    // Not optional: 0 is just the starting value, so there is no separate mark for a date that was
    // not set.
    TDateTime dataWystawieniaRecepty = 0;
    NumerReceptyOIDMT numerRecepty;
    StatusReceptyEnumMT statusRecepty = StatusReceptyEnumMT::WYSTAWIONA;
    std::optional<PrzyczynaZablokowaniaReceptyEnumMT> przyczynaZablokowaniaRecepty;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczRecepty", kluczRecepty);
        v.Pole("kluczPakietu", kluczPakietu);
        v.Pole("dataWystawieniaRecepty", dataWystawieniaRecepty);
        v.Pole("numerRecepty", numerRecepty);
        v.Pole("statusRecepty", statusRecepty);
        v.Pole("przyczynaZablokowaniaRecepty", przyczynaZablokowaniaRecepty);
    }
};

// The answer with the access data: the key and code of the package together with the key and
// number of its prescriptions. It is optional in its response, so test it before reading either
// part.
struct KodIKluczePakietuIReceptMT {
    static constexpr Ns kNs = Ns::Mt;
    std::vector<KluczINumerReceptyMT> kluczeINumeryRecept;   // list, items kluczINumerRecepty
    KluczIKodPakietuReceptMT kluczIKodPakietuRecept;
    template <class V>
    void Pola(V& v)
    {
        // Each kluczINumerRecepty item is a KluczINumerReceptyMT, so the list encloses records
        // with two fields each and not plain texts.
        v.Lista("kluczeINumeryRecept", "kluczINumerRecepty", kluczeINumeryRecept, false);
        v.Pole("kluczIKodPakietuRecept", kluczIKodPakietuRecept);
    }
};

// In wspolne, fields in wspolne.
struct ParametryStronicowaniaMT {
    // The one message type here whose fields use Wspolne; with Mt they would be written under a
    // different namespace than the rest of the paging record expects.
    static constexpr Ns kNs = Ns::Wspolne;
    // Page size and page number both start at 0 and nothing here replaces that, so a caller who
    // creates the record sets both.
    uint32_t rozmiarStrony = 0;
    uint32_t numerStrony = 0;
    KierunekSortowaniaEnumMT kierunekSortowania = KierunekSortowaniaEnumMT::ROSNACO;
    bool czyPodacLiczbeRek = false;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("rozmiarStrony", rozmiarStrony);
        v.Pole("numerStrony", numerStrony);
        v.Pole("kierunekSortowania", kierunekSortowania);
        v.Pole("czyPodacLiczbeRek", czyPodacLiczbeRek);
    }
};

// Criteria of the extended search by patient. They resemble KryteriaWyszukiwaniaReceptMT, but the
// patient identifier is required here, and a medicine name and paging can be added.
struct RozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcyMT {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<TDateTime> dataWystawieniaReceptyDo;
    std::optional<TDateTime> dataWystawieniaReceptyOd;
    // A plain member, so it goes to the visitor even when the caller has not filled it; set it
    // before the call.
    IdentyfikatorUslugobiorcyOIDMT idUslugobiorcy;
    std::optional<std::string> nazwaLeku;
    std::optional<NumerReceptyOIDMT> numerRecepty;
    std::optional<StatusReceptyEnumMT> statusRecepty;
    // Left empty, the request carries no paging at all; once set, all four of its fields are
    // handed over, including those still at their defaults.
    std::optional<ParametryStronicowaniaMT> parametryStronicowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dataWystawieniaReceptyDo", dataWystawieniaReceptyDo);
        v.Pole("dataWystawieniaReceptyOd", dataWystawieniaReceptyOd);
        v.Pole("idUslugobiorcy", idUslugobiorcy);
        v.Pole("nazwaLeku", nazwaLeku);
        v.Pole("numerRecepty", numerRecepty);
        v.Pole("statusRecepty", statusRecepty);
        v.Pole("parametryStronicowania", parametryStronicowania);
    }
};

// One dispensing of a position found.
struct DaneDokumentuRealizacjiReceptyMT {
    static constexpr Ns kNs = Ns::Mt;
    TDateTime dataWystawieniaDokumentuRealizacji = 0;
    std::optional<std::string> identyfikatorOpakowaniaLeku;
    // An optional Decimal keeps a missing quantity apart from a quantity of 0.
    std::optional<Decimal> iloscLeku;
    std::optional<std::string> nazwaWydanegoLeku;
    std::optional<std::string> wielkoscOpakowania;
    std::optional<std::string> poziomOdplatnosciRealizacjiRecepty;
    std::vector<UprawnieniaDodatkoweMT> uprawnieniaDodatkowe;   // repeated
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dataWystawieniaDokumentuRealizacji", dataWystawieniaDokumentuRealizacji);
        v.Pole("identyfikatorOpakowaniaLeku", identyfikatorOpakowaniaLeku);
        v.Pole("iloscLeku", iloscLeku);
        v.Pole("nazwaWydanegoLeku", nazwaWydanegoLeku);
        v.Pole("wielkoscOpakowania", wielkoscOpakowania);
        v.Pole("poziomOdplatnosciRealizacjiRecepty", poziomOdplatnosciRealizacjiRecepty);
        v.Pole("uprawnieniaDodatkowe", uprawnieniaDodatkowe);
    }
};

// One prescription position found by the extended search.
struct WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT {
    static constexpr Ns kNs = Ns::Mt;
    TDateTime dataWystawieniaRecepty = 0;
    std::optional<TDateTime> dataPierwszegoWydaniaLeku;
    std::optional<TDateTime> dataRealizacjiOd;
    std::optional<TDateTime> dataRealizacjiDo;
    std::optional<std::string> identyfikatorOpakowaniaLeku;
    std::optional<Decimal> iloscLeku;
    // The key is a plain string, while the package key is not part of this row; the issuer's
    // search returns both in WynikWyszukiwaniaReceptMT.
    std::string kluczRecepty;
    std::optional<std::string> nazwaPrzepisanegoLeku;
    NumerReceptyOIDMT numerRecepty;
    std::optional<PrzyczynaZablokowaniaReceptyEnumMT> przyczynaZablokowaniaRecepty;
    RodzajLekuEnumMT rodzajLeku = RodzajLekuEnumMT::GOTOWY;
    // Has three states: missing, false and true. Testing the optional itself only tells whether a
    // value came, so read the value inside as well.
    std::optional<bool> statusMozliwosciRealizacjiRecepty;
    StatusReceptyEnumMT statusRecepty = StatusReceptyEnumMT::WYSTAWIONA;
    std::optional<std::string> wielkoscOpakowania;
    std::optional<std::string> poziomOdplatnosciRecepty;
    // One position can carry several dispensings, each with its own date, quantity and
    // entitlements; the entitlements in the next member belong to the prescription row instead.
    std::vector<DaneDokumentuRealizacjiReceptyMT> daneDokumentuRealizacjiRecepty;   // repeated
    std::vector<UprawnieniaDodatkoweMT> uprawnieniaDodatkowe;                       // repeated
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dataWystawieniaRecepty", dataWystawieniaRecepty);
        v.Pole("dataPierwszegoWydaniaLeku", dataPierwszegoWydaniaLeku);
        v.Pole("dataRealizacjiOd", dataRealizacjiOd);
        v.Pole("dataRealizacjiDo", dataRealizacjiDo);
        v.Pole("identyfikatorOpakowaniaLeku", identyfikatorOpakowaniaLeku);
        v.Pole("iloscLeku", iloscLeku);
        v.Pole("kluczRecepty", kluczRecepty);
        v.Pole("nazwaPrzepisanegoLeku", nazwaPrzepisanegoLeku);
        v.Pole("numerRecepty", numerRecepty);
        v.Pole("przyczynaZablokowaniaRecepty", przyczynaZablokowaniaRecepty);
        v.Pole("rodzajLeku", rodzajLeku);
        v.Pole("statusMozliwosciRealizacjiRecepty", statusMozliwosciRealizacjiRecepty);
        v.Pole("statusRecepty", statusRecepty);
        v.Pole("wielkoscOpakowania", wielkoscOpakowania);
        v.Pole("poziomOdplatnosciRecepty", poziomOdplatnosciRecepty);
        v.Pole("daneDokumentuRealizacjiRecepty", daneDokumentuRealizacjiRecepty);
        v.Pole("uprawnieniaDodatkowe", uprawnieniaDodatkowe);
    }
};

// Holds the rows found and, when present, a count. The count is a separate field and is not
// derived from the length of the vector.
struct WynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT {
    static constexpr Ns kNs = Ns::Mt;
    std::vector<WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT> wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy;
    std::optional<int32_t> liczbaDokumentow;
    template <class V>
    void Pola(V& v)
    {
        // The rows are repeated directly under this record, without an enclosing list element,
        // unlike wynikiWyszukiwaniaRecept of the issuer's search.
        v.Pole("wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy", wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy);
        v.Pole("liczbaDokumentow", liczbaDokumentow);
    }
};

// --- requests and responses (ws; their children unqualified) ------------------------------

struct ZapisPakietuReceptRequest {
    // Brak leaves the direct children unqualified; pakietRecept itself is a type with Mt, so the
    // fields below it are qualified again.
    static constexpr Ns kNs = Ns::Brak;
    // The name of the message's root element. It starts with a capital letter, unlike the
    // operation name zapisPakietuRecept, so one cannot stand in for the other.
    static constexpr const char* kElement = "ZapisPakietuReceptRequest";
    PakietReceptMT pakietRecept;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("pakietRecept", pakietRecept);
    }
};
struct ZapisPakietuReceptResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "ZapisPakietuReceptResponse";
    // May be missing while wynik is there; read wynik for the outcome and test this member before
    // going into it.
    std::optional<PotwierdzenieOperacjiZapisuMT> potwierdzenieOperacjiZapisu;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("potwierdzenieOperacjiZapisu", potwierdzenieOperacjiZapisu);
        v.Pole("wynik", wynik);
    }
};

// Asks for a whole package by its key; the reply lists the prescriptions one by one with their
// verification results.
struct OdczytPakietuReceptRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytPakietuReceptRequest";
    KluczPakietuReceptMT kluczPakietuRecept;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczPakietuRecept", kluczPakietuRecept);
    }
};
struct OdczytPakietuReceptResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytPakietuReceptResponse";
    // An empty vector covers both an empty list and one left out, so wynik is the member to
    // consult for the reason.
    std::vector<ReceptaIWynikWeryfikacjiMT> pakietReceptIWynikowWeryfikacji;   // list, items receptaIWynikWeryfikacji
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Lista("pakietReceptIWynikowWeryfikacji", "receptaIWynikWeryfikacji", pakietReceptIWynikowWeryfikacji, false);
        v.Pole("wynik", wynik);
    }
};

// Cancels one prescription: the key says which, and the document holds the cancellation itself as
// binary content. Both are plain members, so the caller fills both.
struct ZapisDokumentuAnulowaniaReceptyRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "ZapisDokumentuAnulowaniaReceptyRequest";
    KluczReceptyMT kluczRecepty;
    DokumentAnulowaniaReceptyMT dokumentAnulowaniaRecepty;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczRecepty", kluczRecepty);
        v.Pole("dokumentAnulowaniaRecepty", dokumentAnulowaniaRecepty);
    }
};
struct ZapisDokumentuAnulowaniaReceptyResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "ZapisDokumentuAnulowaniaReceptyResponse";
    // Optional, so a reply can carry wynik without any verification details.
    std::optional<WynikiWeryfikacjiDokumentuAnulowaniaMT> wynikiWeryfikacjiDokumentuAnulowania;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynikiWeryfikacjiDokumentuAnulowania", wynikiWeryfikacjiDokumentuAnulowania);
        v.Pole("wynik", wynik);
    }
};

struct WyszukanieReceptWystawiajacegoRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "WyszukanieReceptWystawiajacegoRequest";
    // The criteria record is always handed over, even with all of its fields empty; what is left
    // out is decided field by field inside it.
    KryteriaWyszukiwaniaReceptMT kryteriaWyszukiwaniaRecept;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kryteriaWyszukiwaniaRecept", kryteriaWyszukiwaniaRecept);
    }
};
struct WyszukanieReceptWystawiajacegoResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "WyszukanieReceptWystawiajacegoResponse";
    std::vector<WynikWyszukiwaniaReceptMT> wynikiWyszukiwaniaRecept;   // list, items wynikWyszukiwaniaRecept
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        // Here the rows are enclosed: wynikiWyszukiwaniaRecept is the list and
        // wynikWyszukiwaniaRecept, one letter shorter, is the item. Mixing the two names up breaks
        // the nesting.
        v.Lista("wynikiWyszukiwaniaRecept", "wynikWyszukiwaniaRecept", wynikiWyszukiwaniaRecept, false);
        v.Pole("wynik", wynik);
    }
};

struct OdczytDanychDostepowychPakietuReceptRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDanychDostepowychPakietuReceptRequest";
    // Takes the key of a single prescription, although the reply describes the package and its
    // prescriptions.
    KluczReceptyMT kluczRecepty;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczRecepty", kluczRecepty);
    }
};
struct OdczytDanychDostepowychPakietuReceptResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDanychDostepowychPakietuReceptResponse";
    // Set when the reply brings access data; kluczIKodPakietuRecept inside it is then a plain
    // member with the package key and code.
    std::optional<KodIKluczePakietuIReceptMT> kodIKluczePakietuIRecept;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kodIKluczePakietuIRecept", kodIKluczePakietuIRecept);
        v.Pole("wynik", wynik);
    }
};

struct RozszerzoneWyszukiwanieReceptUslugobiorcyRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "RozszerzoneWyszukiwanieReceptUslugobiorcyRequest";
    // The criteria are nested one level down, under an element named like this member.
    RozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcyMT rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy", rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy);
    }
};
struct RozszerzoneWyszukiwanieReceptUslugobiorcyResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "RozszerzoneWyszukiwanieReceptUslugobiorcyResponse";
    // Optional around a record that holds a vector, so no result can appear in two ways: the
    // optional is empty, or the vector inside it is. Handle both before taking the first row.
    std::optional<WynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT> wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy", wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy);
        v.Pole("wynik", wynik);
    }
};

// --- the interface ----------------------------------------------------------------------

// The operation names in the interface's order; each is also the tail of its
// SOAP action ("urn:" + name).
inline constexpr std::array<const char*, 28> kOperacjeObslugiRecepty = {
    "zapisRealizacjiReceptyFarmaceutycznej",
    "zapisRealizacjiRecepty",
    "zapisPakietuRecept",
    "zapisPakietuRealizacjiRecept",
    "zapisDokumentuAnulowaniaReceptyFarmaceutycznej",
    "zapisDokumentuAnulowaniaRecepty",
    "zablokowanieRecepty",
    "wyszukanieDokumentowRealizacjiRecept",
    "wyszukanieReceptWystawiajacego",
    "wyszukanieReceptUslugobiorcy",
    "wyszukanieReceptUslugobiorcyDoKonsultacji",
    "odczytReceptyDoKonsultacji",
    "wyszukanieRealizacjiReceptDoKonsultacji",
    "wyszukanieDokumentowAnulowaniaRecept",
    "weryfikacjaPakietuRecept",
    "rezygnacjaZRealizacjiReceptyNaLekRecepturowy",
    "przyjecieDoRealizacjiReceptyNaLekRecepturowy",
    "odczytReceptyDoRealizacji",
    "odczytPakietuReceptDoRealizacji",
    "odczytRecepty",
    "odczytPakietuRecept",
    "odczytDokumentuRealizacjiRecepty",
    "odczytDokumentuAnulowaniaRecepty",
    "odczytDanychDostepowychPakietuRecept",
    "odblokowanieRecepty",
    "zapisKorektyDokumentuRealizacjiRecepty",
    "odczytKluczyReceptUslugobiorcy",
    "rozszerzoneWyszukiwanieReceptUslugobiorcy",
};

// The path AdresUslugiP1 receives together with the caller's address and the settings when
// GetObslugaReceptyWS sets up the client.
inline constexpr const char* kSciezkaObslugiRecepty = "/services/ObslugaReceptyWS";

// The e-prescription service bound to one SOAP client (the caller's
// transport, with its TLS client certificate, hooks and log). Valid while
// that client lives; serves one call at a time. Each operation writes the
// call-context header Kontekst() and its request, and returns a new
// response record; faults and unusable replies raise (P1Soap.h).
class ObslugaReceptyWS {
public:
    // Stores the client by reference and does not set its address or content type;
    // GetObslugaReceptyWS does that first and then calls this constructor.
    ObslugaReceptyWS(SoapClient& klient, PrzestrzenieP1 ns);

    // Returns the context itself and not a copy. Values set here stay for later calls, so what
    // differs between calls must be set again before each one.
    KontekstMT& Kontekst() { return kontekst_; }
    const PrzestrzenieP1& Przestrzenie() const { return ns_; }
    // The same client the caller passed in, so a change made through this reference is seen by the
    // caller as well.
    SoapClient& Klient() { return klient_; }

    // The six operations differ just in their name and their pair of records; the sending is
    // shared in Wywolaj.
    std::unique_ptr<ZapisPakietuReceptResponse> zapisPakietuRecept(const ZapisPakietuReceptRequest& r);
    std::unique_ptr<OdczytPakietuReceptResponse> odczytPakietuRecept(const OdczytPakietuReceptRequest& r);
    std::unique_ptr<ZapisDokumentuAnulowaniaReceptyResponse>
    zapisDokumentuAnulowaniaRecepty(const ZapisDokumentuAnulowaniaReceptyRequest& r);
    std::unique_ptr<WyszukanieReceptWystawiajacegoResponse>
    wyszukanieReceptWystawiajacego(const WyszukanieReceptWystawiajacegoRequest& r);
    std::unique_ptr<OdczytDanychDostepowychPakietuReceptResponse>
    odczytDanychDostepowychPakietuRecept(const OdczytDanychDostepowychPakietuReceptRequest& r);
    std::unique_ptr<RozszerzoneWyszukiwanieReceptUslugobiorcyResponse>
    rozszerzoneWyszukiwanieReceptUslugobiorcy(const RozszerzoneWyszukiwanieReceptUslugobiorcyRequest& r);

    // What a call of the operation hands the transport (its request and
    // header as text); for tests and the golden texts.
    template <class Req>
    WywolanieP1 Wywolanie(const char* operacja, const Req& r) const
    {
        // Builds the call without sending it and leaves the service unchanged. Wywolaj uses this
        // same function, so a text checked through it is built in the same way as that of a real
        // call.
        return WywolanieUslugiP1(Usluga::ERecepta, ns_, kontekst_, operacja, r);
    }

private:
    // Defined in the source file, where the six operations instantiate it; a call from another
    // source file would not find the definition.
    template <class Resp, class Req>
    std::unique_ptr<Resp> Wywolaj(const char* operacja, const Req& r);

    // Not owned. As a reference member it cannot be pointed at another client later, so a
    // different transport needs a new service object.
    SoapClient& klient_;
    PrzestrzenieP1 ns_;
    // Read anew by Wywolanie at each call, which is why a change through Kontekst() takes effect
    // with the next operation.
    KontekstMT kontekst_;
};

// Binds the service to the caller's client: an empty address is the default
// endpoint (the settings' host and kSciezkaObslugiRecepty); sets the client's
// address, SOAP action pattern and content type.
std::unique_ptr<ObslugaReceptyWS> GetObslugaReceptyWS(const std::string& adres, SoapClient& transport,
                                                      const UstawieniaUslugP1& ustawienia = {});

} // namespace qel::p1
