/*
 * Builds the inner XML of service replies by joining strings. Each Zweryfikowana given to Przyjety
 * passes through Weryfikacja, which Anulowano uses too, and the complete replies end with the
 * success result, even when a document in them is marked as faulty. The prefixes ns2 and ns3 are
 * used but not declared here, so the envelope around the text has to declare them. Arguments are
 * inserted unescaped and must already be valid XML text.
 */
#pragma once
// The replies of the P1 e-prescription service the tests hand to its
// loopback fake: the result element, an accepted package with its verified
// documents, a queued package, a cancelled item.
#include <string>
#include <utility>
#include <vector>

namespace qel::test::odpowiedzi {

inline constexpr const char* kPoz = "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny";
inline constexpr const char* kBlad = "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:blad";
inline constexpr const char* kOstrz = "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:ostrzezenie";
inline constexpr const char* kSukces = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";

// Stands in for kSukces when a test needs another outcome. An empty minor or komunikat leaves its
// element out altogether, so the reader meets a missing value and not an empty one.
inline std::string Wynik(const std::string& major, const std::string& minor = {}, const std::string& komunikat = {})
{
    std::string w = "<wynik><ns3:major>" + major + "</ns3:major>";
    if (!minor.empty())
        w += "<ns3:minor>" + minor + "</ns3:minor>";
    if (!komunikat.empty())
        w += "<ns3:komunikat>" + komunikat + "</ns3:komunikat>";
    return w + "</wynik>";
}

// One verified document of a package reply.
struct Zweryfikowana {
    // With only a number and a key the document counts as verified with a positive result and no
    // rule.
    Zweryfikowana(int n, std::string k, std::string w = kPoz, std::string o = {})
        : numer(n), klucz(std::move(k)), wynik(std::move(w)), opis(std::move(o))
    {
    }
    int numer;
    std::string klucz;
    std::string wynik;
    std::string opis;   // one rule with this problem when not empty
};

// A non-empty opis adds one rule, R1, which repeats the code of the whole set: kBlad with "X"
// gives a faulty set holding one faulty rule with the problem X.
inline std::string Weryfikacja(const std::string& wynik, const std::string& opis)
{
    std::string r = "<ns2:wynikWeryfikacji>" + wynik + "</ns2:wynikWeryfikacji><ns2:identyfikatorZbioruRegul>ZR1</ns2:identyfikatorZbioruRegul>";
    if (!opis.empty())
        r += "<ns2:wynikWeryfikacjiReguly><ns2:kodRegulyWeryfikacji>R1</ns2:kodRegulyWeryfikacji><ns2:wynikWeryfikacji>" +
             wynik + "</ns2:wynikWeryfikacji><ns2:opisProblemu>" + opis + "</ns2:opisProblemu></ns2:wynikWeryfikacjiReguly>";
    return r;
}

inline std::string Przyjety(const std::string& klucz, const std::string& kod, const std::vector<Zweryfikowana>& lista)
{
    std::string r = "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuPakietuRecept><ns2:kluczPakietuRecept>" + klucz +
                    "</ns2:kluczPakietuRecept><ns2:kodPakietuRecept>" + kod + "</ns2:kodPakietuRecept><ns2:wynikWeryfikacji>";
    for (const Zweryfikowana& z : lista) {
        r += "<ns2:weryfikowanaRecepta><ns2:numerReceptyWPakiecie>" + std::to_string(z.numer) +
             "</ns2:numerReceptyWPakiecie>";
        // An empty key omits the element, as for a document that was given no key. The key and
        // code of the package are written even when empty.
        if (!z.klucz.empty())
            r += "<ns2:kluczRecepty>" + z.klucz + "</ns2:kluczRecepty>";
        r += "<ns2:wynikWeryfikacjiZbioruRegul>" + Weryfikacja(z.wynik, z.opis) +
             "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanaRecepta>";
    }
    return r + "</ns2:wynikWeryfikacji></ns2:wynikZapisuPakietuRecept></potwierdzenieOperacjiZapisu>" + kSukces;
}

inline std::string Zadanie(const std::string& id)
{
    // Carries only the task's identifier, with no package key and no verification, though the
    // result is a success.
    return "<potwierdzenieOperacjiZapisu><ns2:idZadania>" + id + "</ns2:idZadania></potwierdzenieOperacjiZapisu>" +
           kSukces;
}

inline std::string Anulowano(const std::string& wynik, const std::string& opis)
{
    // Without a code the reply is the bare success result, and opis is ignored.
    if (wynik.empty())
        return kSukces;
    return "<wynikiWeryfikacjiDokumentuAnulowania><ns2:wynikWeryfikacjiZbioruRegul>" + Weryfikacja(wynik, opis) +
           "</ns2:wynikWeryfikacjiZbioruRegul></wynikiWeryfikacjiDokumentuAnulowania>" + kSukces;
}

} // namespace qel::test::odpowiedzi
