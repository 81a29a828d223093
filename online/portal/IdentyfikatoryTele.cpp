#include "IdentyfikatoryTele.h"

#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelText.h"

#include <limits>
#include <set>

namespace qel {

namespace {

constexpr const char* kSekcja = "Telemedycyna";
constexpr const char* kKolumna = "SYSTEMU_DANE.ZMIENNE";
// A key moved by the offset stays within 18 digits.
constexpr std::int64_t kNajwiekszy = 999999999999999999LL;

bool SameCyfry(const std::string& s)
{
    return !s.empty() && IsDigitsOnly(s);
}

int CyfraKontrolna(const std::string& cyfry, const std::string& wagi)
{
    int suma = 0;
    std::size_t i = 0;
    for (auto it = cyfry.rbegin(); it != cyfry.rend(); ++it, ++i)
        suma += (*it - '0') * (wagi[i % wagi.size()] - '0');
    return suma % 10;
}

std::string Sekret(const TQelParamList& zmienne, const char* nazwa, const std::function<SecretKey()>& klucz)
{
    const std::string stored = zmienne.ReadAsString(kSekcja, nazwa);
    if (!IsProtectedSecret(stored) || !klucz)
        return {};
    return RevealSecret(stored, kKolumna, klucz());
}

} // namespace

UstawieniaIdentyfikatorow::~UstawieniaIdentyfikatorow()
{
    WipeString(Alfabet);
    WipeString(Klucz);
}

bool UstawieniaIdentyfikatorow::IdentyfikatoryKompletne() const
{
    return Przesuniecie >= 0 && Przesuniecie < kNajwiekszy && SameCyfry(Wagi);
}

bool UstawieniaIdentyfikatorow::HaslaKompletne() const
{
    if (Litera.size() != 1 || !IsLatinLetter(Litera[0]) || !SameCyfry(Klucz) || Alfabet.size() < 10)
        return false;
    std::set<char> znaki;
    for (char c : Alfabet)
        if (!(IsLatinLetter(c) || IsDigitChar(c)) || !znaki.insert(c).second)
            return false;
    // The letter itself must be scrambled.
    return znaki.count(Litera[0]) == 1;
}

UstawieniaIdentyfikatorow CzytajUstawieniaIdentyfikatorow(const TQelParamList& zmienne,
                                                          const std::function<SecretKey()>& klucz)
{
    UstawieniaIdentyfikatorow u;
    const std::string przesuniecie = Trim(zmienne.ReadAsString(kSekcja, "PrzesuniecieIdentyfikatora"));
    u.Przesuniecie = SameCyfry(przesuniecie) && przesuniecie.size() <= 18 ? std::stoll(przesuniecie) : -1;
    u.Wagi = Trim(zmienne.ReadAsString(kSekcja, "WagiIdentyfikatora"));
    u.Litera = Trim(zmienne.ReadAsString(kSekcja, "LiteraHasla"));
    u.Alfabet = Sekret(zmienne, "AlfabetHasla", klucz);
    u.Klucz = Sekret(zmienne, "KluczHasla", klucz);
    return u;
}

IdentyfikatoryTele::IdentyfikatoryTele(UstawieniaIdentyfikatorow ustawienia) : u_(std::move(ustawienia)) {}

std::string IdentyfikatoryTele::IdentWithCheckDigit(std::int64_t recordKey) const
{
    if (!u_.IdentyfikatoryKompletne() || recordKey < 1 || recordKey > kNajwiekszy - u_.Przesuniecie)
        return {};
    const std::string cyfry = std::to_string(recordKey + u_.Przesuniecie);
    return cyfry + static_cast<char>('0' + CyfraKontrolna(cyfry, u_.Wagi));
}

std::int64_t IdentyfikatoryTele::IdentFromCheckDigit(const std::string& text) const
{
    if (!u_.IdentyfikatoryKompletne() || text.size() < 2 || text.size() > 19 || !SameCyfry(text))
        return 0;
    const std::string cyfry = text.substr(0, text.size() - 1);
    if (text.back() - '0' != CyfraKontrolna(cyfry, u_.Wagi))
        return 0;
    const std::int64_t klucz = std::stoll(cyfry) - u_.Przesuniecie;
    return klucz >= 1 ? klucz : 0;
}

std::string IdentyfikatoryTele::ScrambleText(const std::string& text, const std::string& digitKey) const
{
    if (!u_.HaslaKompletne() || !SameCyfry(digitKey))
        return {};
    const std::string& a = u_.Alfabet;
    std::string wynik;
    std::size_t i = 0;
    for (char c : SafeIdentifier(text)) {
        const std::size_t p = a.find(c);
        if (p == std::string::npos)
            continue;
        const std::size_t krok = static_cast<std::size_t>(digitKey[i % digitKey.size()] - '0') + i;
        wynik += a[(p + krok) % a.size()];
        ++i;
    }
    return wynik;
}

std::string IdentyfikatoryTele::ScrambleKey(int count) const
{
    if (!u_.HaslaKompletne())
        return {};
    const std::string& k = u_.Klucz;
    const long long n = static_cast<long long>(k.size());
    const std::size_t od = static_cast<std::size_t>(((count % n) + n) % n);
    return k.substr(od) + k.substr(0, od);
}

std::string IdentyfikatoryTele::HasloPoczatkowePacjenta(const std::string& kodLogowania,
                                                        std::int64_t kluczPacjenta) const
{
    if (kodLogowania.empty() || !u_.HaslaKompletne())
        return {};
    const auto n = static_cast<std::int64_t>(u_.Klucz.size());
    return ScrambleText(kodLogowania + u_.Litera, ScrambleKey(static_cast<int>(((kluczPacjenta % n) + n) % n)));
}

} // namespace qel
