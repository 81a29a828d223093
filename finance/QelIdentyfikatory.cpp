#include "QelIdentyfikatory.h"

#include "QelClientDataSet.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUtf8.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace qel {

namespace {

// Code points of a UTF-8 text, so that positions count characters. A byte
// that starts no valid sequence stands for itself.
std::u32string Chars(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        i += utf8::DecodeOrByte(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

std::string Utf8(std::u32string_view chars)
{
    std::string out;
    out.reserve(chars.size());
    for (char32_t cp : chars)
        utf8::Append(out, cp);
    return out;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
int DigitValue(char32_t c) { return IsDigit(c) ? static_cast<int>(c - U'0') : 0; }

// Character at a 1-based position, 0 past the end.
char32_t At(const std::u32string& s, std::size_t pos)
{
    return pos >= 1 && pos <= s.size() ? s[pos - 1] : 0;
}

// Number written by characters [from, from + count), 0 when it is no number.
int PartNumber(const std::u32string& s, std::size_t from, std::size_t count)
{
    if (from > s.size())
        return 0;
    const std::u32string part = s.substr(from - 1, count);
    if (part.empty())
        return 0;
    int value = 0;
    for (char32_t c : part) {
        if (!IsDigit(c))
            return 0;
        value = value * 10 + DigitValue(c);
    }
    return value;
}

bool AllDigits(const std::u32string& s)
{
    for (char32_t c : s)
        if (!IsDigit(c))
            return false;
    return true;
}

// Characters [from, from + count) by 1-based position, Copy-style: empty
// or shorter past the end.
std::u32string Copy(const std::u32string& s, std::size_t from, std::size_t count = std::u32string::npos)
{
    if (from < 1 || from > s.size())
        return {};
    return s.substr(from - 1, count);
}

// 1-based position of the first c, 0 when absent.
std::size_t Pos(const std::u32string& s, char32_t c)
{
    const auto p = s.find(c);
    return p == std::u32string::npos ? 0 : p + 1;
}

std::string RemoveChars(std::string_view text, std::string_view chars)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (chars.find(c) == std::string_view::npos)
            out.push_back(c);
    return out;
}

std::string SexFromName(std::string_view imie)
{
    const std::u32string name = Chars(Trim(imie));
    if (name.empty())
        return {};
    const char32_t last = name.back();
    return last == U'a' || last == U'A' ? "K" : "M";
}

bool ValidPeselDate(std::string_view pesel, TDateTime& date)
{
    int rok = 0, miesiac = 0, dzien = 0;
    RozbierzPesel(pesel, rok, miesiac, dzien);
    return TryEncodeDate(rok, miesiac, dzien, date);
}

} // namespace

// --- PESEL -----------------------------------------------------------------

std::string PlecZPeselu(std::string_view Pesel)
{
    const std::u32string s = Chars(Pesel);
    switch (At(s, 10)) {
    case U'0': case U'2': case U'4': case U'6': case U'8':
        return "K";
    case U'1': case U'3': case U'5': case U'7': case U'9':
        return "M";
    default:
        return {};
    }
}

void RozbierzPesel(std::string_view Pesel, int& Rok, int& Miesiac, int& Dzien)
{
    const std::u32string s = Chars(Pesel);
    Rok = PartNumber(s, 1, 2);
    Miesiac = PartNumber(s, 3, 2);
    Dzien = PartNumber(s, 5, 2);
    const char32_t c = At(s, 3);
    if (c >= U'8') {
        Rok += 1800;
        Miesiac -= 80;
    } else if (c < U'2') {
        Rok += 1900;
    } else {
        Rok += 2000;
        Miesiac -= 20;
    }
}

TDateTime DataUrodzeniaZPeselu(std::string_view Pesel)
{
    if (Pesel.empty())
        return 0;
    TDateTime date = 0;
    return ValidPeselDate(Pesel, date) ? date : 0;
}

bool PoprawnyPesel(std::string_view Pesel, bool Wymagany)
{
    const std::u32string s = Chars(Trim(Pesel));
    if (s.empty() || s == U"00000000000")
        return !Wymagany;
    if (s.size() != 11)
        return false;
    static constexpr int kWeights[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (std::size_t i = 0; i < 10; ++i)
        sum += DigitValue(s[i]) * kWeights[i];
    return IsDigit(s[10]) && DigitValue(s[10]) == (10 - sum % 10) % 10;
}

std::string PowodNieistniejacegoPeselu(std::string_view Pesel)
{
    const std::string p = Trim(Pesel);
    if (p.empty())
        return {};
    const std::u32string s = Chars(p);
    if (s.size() != 11)
        return "Niewłaściwa długość numeru Pesel";
    for (char32_t c : s)
        if (!IsDigit(c))
            return "Numer Pesel może zawierać tylko cyfry";
    if (DataUrodzeniaZPeselu(p) == 0)
        return "Numer Pesel nie zawiera poprawnej daty urodzenia";
    if (!PoprawnyPesel(p, false))
        return "Błędna suma kontrolna w PESEL";
    return {};
}

std::string SexFromNameAndPesel(std::string_view Imie, std::string_view Pesel)
{
    const std::string n = SexFromName(Imie);
    const std::string p = PlecZPeselu(Pesel);
    if (n == p || p.empty())
        return n;
    if (n.empty())
        return p;
    return {};
}

bool PoprawnyKodICD10(TQelClientDataSet& Query, std::string_view Kod, bool WymagajRozszerzenia)
{
    const std::u32string kod = Chars(Kod);
    const auto czesc = [&](std::size_t od, std::size_t ile) {
        std::string out;
        for (std::size_t i = od; i < kod.size() && i < od + ile; ++i)
            utf8::Append(out, kod[i]);
        return Trim(out);
    };
    const std::string kategoria = czesc(0, 3);
    if (kategoria.empty())
        return true;
    if (Chars(kategoria).size() < 3)
        return false;
    if (kod.empty() || kod[0] > 0x7F || !IsLatinLetter(static_cast<char>(kod[0])))
        return false;
    if (czesc(4, 2).empty() && WymagajRozszerzenia) {
        DataSetField* f = Query.QuickExecSQL(
            "SELECT COUNT(*) AS ILE FROM ICD_10 WHERE kod = ? AND COALESCE(kod4, '') <> ''", "ILE",
            {Variant(kategoria)});
        const std::int64_t ile = f ? f->AsInteger() : 0;
        Query.Close();
        if (ile > 0)
            return false;
    }
    return true;
}

namespace {

// The same filling for the fields of a client dataset and of a field list.
template <class Field>
void FillSex(Field& ImieField, Field& PeselField, Field& PlecField)
{
    if (!PlecField.AsString().empty())
        return;
    PlecField.SetAsString(SexFromNameAndPesel(ImieField.AsString(), PeselField.AsString()));
}

template <class Field>
void FillBirthDate(Field& PeselField, Field& DataUrodzeniaField)
{
    if (!DataUrodzeniaField.IsNull() && DataUrodzeniaField.AsDateTime() != 0)
        return;
    const std::string pesel = Trim(PeselField.AsString());
    if (pesel.empty())
        return;
    TDateTime date = 0;
    if (ValidPeselDate(pesel, date))
        DataUrodzeniaField.SetAsDateTime(date);
    else
        DataUrodzeniaField.Clear();
}

} // namespace

void UzupelnijPlec(DataSetField& ImieField, DataSetField& PeselField, DataSetField& PlecField)
{
    FillSex(ImieField, PeselField, PlecField);
}

void UzupelnijPlec(TQelField& ImieField, TQelField& PeselField, TQelField& PlecField)
{
    FillSex(ImieField, PeselField, PlecField);
}

void UzupelnijDateUrodzenia(DataSetField& PeselField, DataSetField& DataUrodzeniaField)
{
    FillBirthDate(PeselField, DataUrodzeniaField);
}

void UzupelnijDateUrodzenia(TQelField& PeselField, TQelField& DataUrodzeniaField)
{
    FillBirthDate(PeselField, DataUrodzeniaField);
}

bool TestPeselu(std::string_view pesel, std::string_view plec, TDateTime DataUrodzenia,
                bool BlokadaBleduPesel, std::string& Komunikat)
{
    Komunikat.clear();
    const std::string p = Trim(pesel);
    const std::string s = Trim(plec);
    if (!p.empty() && Chars(p).size() != 11) {
        Komunikat = "Niewłaściwa długość numeru Pesel";
        return false;
    }
    if (DataUrodzenia != 0 && !p.empty()) {
        int rok = 0, miesiac = 0, dzien = 0;
        RozbierzPesel(p, rok, miesiac, dzien);
        int y = 0, m = 0, d = 0;
        DecodeDate(DataUrodzenia, y, m, d);
        if (y != rok || m != miesiac || d != dzien) {
            Komunikat = "Niezgodność daty urodzenia z numerem Pesel";
            return false;
        }
    }
    if (!s.empty() && !p.empty() && PlecZPeselu(p) != s) {
        Komunikat = "Niezgodność płci z symbolem Pesel";
        return false;
    }
    if (!p.empty() && BlokadaBleduPesel && !PoprawnyPesel(p, false)) {
        Komunikat = "Błędna suma kontrolna w PESEL";
        return false;
    }
    return true;
}

bool TestPeselu(TQelClientDataSet& DataSet, std::string& Komunikat, const TQelParamList& ProgramVariables)
{
    return TestPeselu(DataSet.FieldByName("pesel").AsString(), DataSet.FieldByName("plec").AsString(),
                      DataSet.FieldByName("DataUrodzenia").AsDateTime(),
                      ProgramVariables.ReadAsBoolean("Wskazniki", "BlokadaBleduPesel", false), Komunikat);
}

bool TestPeselu(TQelFields& DataSet, std::string& Komunikat, const TQelParamList& ProgramVariables)
{
    return TestPeselu(DataSet.FieldByName("pesel").AsString(), DataSet.FieldByName("plec").AsString(),
                      DataSet.FieldByName("DataUrodzenia").AsDateTime(),
                      ProgramVariables.ReadAsBoolean("Wskazniki", "BlokadaBleduPesel", false), Komunikat);
}

// --- Other numbers ---------------------------------------------------------

bool PoprawnyKodTerytorialny(std::string_view Kod)
{
    const std::u32string s = Chars(Kod);
    return s.empty() || (s.size() == 7 && AllDigits(s));
}

int LiczbaLat(TDateTime DataOd, TDateTime DataDo)
{
    return static_cast<int>(std::trunc((DataDo - DataOd) / 365.25));
}

void WiekLataIMiesiace(int& Miesiace, int& Lata, TDateTime DataOd, TDateTime DataDo)
{
    Lata = LiczbaLat(DataOd, DataDo);
    // Whole milliseconds, so that the month count does not depend on the
    // binary fraction of the day serials.
    constexpr std::int64_t kMsPerDay = 86400000;
    constexpr std::int64_t kMsPerMonth = kMsPerDay * 304375 / 10000;   // 30.4375 days
    const auto ms = static_cast<std::int64_t>(std::llround(std::fabs(DataDo - DataOd) * kMsPerDay));
    Miesiace = static_cast<int>(ms / kMsPerMonth) + 1;
}

bool JestCyfra(char Znak) { return Znak >= '0' && Znak <= '9'; }
bool JestSpacja(char Znak) { return Znak == ' '; }

std::string TylkoCyfry(std::string_view Tekst)
{
    std::string out;
    for (char c : Tekst)
        if (JestCyfra(c))
            out.push_back(c);
    return out;
}

std::string UsunKreskiISpacje(std::string_view Tekst) { return RemoveChars(Tekst, "- "); }
std::string UsunCudzyslowy(std::string_view Tekst) { return RemoveChars(Tekst, "\"'="); }

bool PoprawnyNumerKonta(std::string_view Konto)
{
    const std::u32string s = Chars(Trim(Konto));
    if (s.empty())
        return true;
    std::string digits;
    if (s.size() == 26) {
        if (!AllDigits(s))
            return false;
        digits = Utf8(s);
    } else if (s.size() == 32) {
        for (std::size_t pos = 1; pos <= 32; ++pos) {
            const bool spacePos = pos >= 3 && (pos - 3) % 5 == 0;
            const char32_t c = s[pos - 1];
            if (spacePos ? c != U' ' : !IsDigit(c))
                return false;
            if (!spacePos)
                digits.push_back(static_cast<char>(c));
        }
    } else {
        return false;
    }
    // IBAN check for PL: the account part, "2521" for the letters P and L,
    // then the check digits must leave 1 mod 97.
    const std::string number = digits.substr(2) + "2521" + digits.substr(0, 2);
    int weight = 1;
    int sum = 0;
    for (auto it = number.rbegin(); it != number.rend(); ++it) {
        sum = (sum + (*it - '0') * weight) % 97;
        weight = weight * 10 % 97;
    }
    return sum == 1;
}

std::string FormatujNumerKonta(std::string_view Konto)
{
    const std::string d = TylkoCyfry(Konto);
    auto part = [&d](std::size_t from, std::size_t count) {
        return from - 1 < d.size() ? d.substr(from - 1, count) : std::string();
    };
    return part(1, 2) + " " + part(3, 4) + " " + part(7, 4) + " " + part(11, 4) + " " + part(15, 4) + " " +
           part(19, 4) + " " + part(23, 4);
}

void RozbijNumerKonta(std::string_view Konto, std::string& Kontrolne, std::string& Bank, std::string& Rachunek)
{
    Kontrolne.clear();
    Bank.clear();
    Rachunek.clear();
    std::u32string r = Chars(Trim(Konto));
    const bool w = r.size() == 26 && AllDigits(r);
    if (Pos(r, U' ') == 3) {
        Kontrolne = Utf8(Copy(r, 1, 2));
        r = Copy(r, 4);
    }
    if (Pos(r, U' ') == 5)
        r.erase(4, 1);
    if (w) {
        Kontrolne = Utf8(Copy(r, 1, 2));
        Bank = Utf8(Copy(r, 3, 8));
        Rachunek = Utf8(Copy(r, 11));
    } else if (Pos(r, U' ') == 9 || Pos(r, U'-') == 9) {
        Bank = Utf8(Copy(r, 1, 8));
        Rachunek = Utf8(Copy(r, 10));
    } else {
        Bank = Utf8(Copy(r, 1, 8));
        Rachunek = Utf8(Copy(r, 9));
    }
}

// --- NIP -------------------------------------------------------------------

bool PasujeDoWzorcaNIP(std::string_view Wzorce, std::string_view Litery, std::string_view Numer)
{
    const std::u32string n = Chars(Numer);
    if (n.empty())
        return true;
    const std::u32string letters = Chars(Litery);
    for (const std::string& pattern : SplitString(Wzorce, ";")) {
        const std::u32string p = Chars(pattern);
        if (p.size() != n.size())
            continue;
        bool fits = true;
        for (std::size_t i = 0; i < p.size() && fits; ++i) {
            if (p[i] == U'9')
                fits = IsDigit(n[i]);
            else if (p[i] == U'X')
                fits = letters.find(n[i]) != std::u32string::npos;
            else
                fits = p[i] == n[i];
        }
        if (fits)
            return true;
    }
    return false;
}

namespace {

struct NipRule {
    const char* country;
    const char* patterns;
    const char* letters;
};

constexpr const char* kLettersOnly = "ABCDEFGHIJKLMNOPRQSTUVWXYZ";

constexpr NipRule kNipRules[] = {
    {"AT", "U99999999", kLiteryNIP},
    {"BE", "999999999", kLiteryNIP},
    {"DK", "99999999", kLiteryNIP},
    {"FI", "99999999", kLiteryNIP},
    {"FR", "XX999999999", "ABCDEFGHJKLMNPRQSTUVWXYZ0123456789"},
    {"EL", "999999999", kLiteryNIP},
    {"ES", "X9999999X", kLiteryNIP},
    {"NL", "999999999B99", kLiteryNIP},
    {"IE", "9999999X;9X99999X;9+99999X;9*99999X", kLettersOnly},
    {"LU", "99999999", kLiteryNIP},
    {"DE", "999999999", kLiteryNIP},
    {"PT", "999999999", kLiteryNIP},
    {"SE", "999999999999", kLiteryNIP},
    {"GB", "999999999;999999999999;GD999;HA999", kLiteryNIP},
    {"IT", "99999999999", kLiteryNIP},
    {"CY", "99999999X", kLettersOnly},
    {"CZ", "99999999;999999999;9999999999", kLiteryNIP},
    {"EE", "999999999", kLiteryNIP},
    {"LT", "999999999;999999999999", kLiteryNIP},
    {"LV", "99999999999", kLiteryNIP},
    {"MT", "99999999", kLiteryNIP},
    {"SK", "999999999;9999999999", kLiteryNIP},
    {"SI", "99999999", kLiteryNIP},
    {"HU", "99999999", kLiteryNIP},
};

} // namespace

void TestBudowyNIP(std::string_view KodKraju, std::string_view Nip, std::string& Komunikat)
{
    const std::string n = UpperCase(Trim(Nip));
    bool fits = true;
    if (KodKraju == "PL") {
        const std::size_t length = Chars(n).size();
        fits = (length == 10 || length == 13) && PasujeDoWzorcaNIP("9999999999", kLiteryNIP, UsunKreskiISpacje(n));
    } else {
        for (const NipRule& rule : kNipRules) {
            if (KodKraju == rule.country) {
                fits = PasujeDoWzorcaNIP(rule.patterns, rule.letters, n);
                break;
            }
        }
    }
    if (!fits)
        Komunikat = "Błędna budowa NIP";
}

// --- Licence and prescription numbers --------------------------------------

void TestPrawaWykonywaniaZawodu(std::string_view Numer, std::string& Komunikat)
{
    Komunikat.clear();
    const std::u32string n = Chars(Trim(Numer));
    bool valid = n.size() == 7 && AllDigits(n) && n[0] != U'0';
    if (valid) {
        int sum = 0;
        for (std::size_t k = 2; k <= 7; ++k)
            sum += DigitValue(n[k - 1]) * static_cast<int>(k - 1);
        valid = DigitValue(n[0]) == sum % 11;
    }
    if (!valid)
        Komunikat = "Błedna postać prawa wykonywania zawodu lekarza";
}

std::string CyfraKontrolnaRecepty(std::string_view Numer)
{
    static constexpr int kWeights[4] = {3, 7, 9, 1};   // by position mod 4
    const std::u32string n = Chars(Trim(Numer));
    int sum = 0;
    for (std::size_t i = 1; i <= n.size(); ++i)
        sum += DigitValue(n[i - 1]) * kWeights[i % 4];
    return IntToStr(sum % 10);
}

// --- Text masks of account symbols -----------------------------------------

std::string UsunKoncoweMyslnikiISpacje(std::string_view Tekst)
{
    std::string t = Trim(Tekst);
    while (!t.empty() && (t.back() == '-' || t.back() == ' '))
        t.pop_back();
    return t;
}

bool ZgodnyZMaska(std::string_view Tekst, std::string_view Maska, char Dowolny)
{
    const std::u32string t = Chars(Trim(Tekst));
    const std::u32string m = Chars(Trim(Maska));
    if (t.size() != m.size())
        return false;
    const auto any = static_cast<char32_t>(static_cast<unsigned char>(Dowolny));
    for (std::size_t i = 0; i < m.size(); ++i)
        if (m[i] != t[i] && m[i] != any)
            return false;
    return true;
}

bool PasujeDoMaski(std::string_view Tekst, std::string_view Maska, char Dowolny, char Koniec)
{
    const std::u32string t = Chars(Trim(Tekst));
    const std::u32string m = Chars(Trim(Maska));
    const auto any = static_cast<char32_t>(static_cast<unsigned char>(Dowolny));
    const auto end = static_cast<char32_t>(static_cast<unsigned char>(Koniec));
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (m[i] == end)
            return i >= t.size() || t[i] == U' ';
        // A text shorter than the mask has no character to fit here.
        if (i >= t.size())
            return false;
        if (m[i] != t[i] && m[i] != any)
            return false;
    }
    return true;
}

bool PasujeDoMasek(std::string_view Tekst, std::string_view Maski, char Dowolny, char Koniec)
{
    std::string rest = Trim(Maski);
    if (rest.empty())
        return true;
    while (!rest.empty()) {
        const std::string mask = CutToken(rest, ";");
        if (PasujeDoMaski(Tekst, mask, Dowolny, Koniec))
            return true;
    }
    return false;
}

std::string NalozMaske(std::string_view Zrodlo, std::string_view Maska, char Znak)
{
    const std::u32string z = Chars(Trim(Zrodlo));
    const std::u32string m = Chars(Trim(Maska));
    const auto mark = static_cast<char32_t>(static_cast<unsigned char>(Znak));
    std::u32string out;
    for (std::size_t i = 0; i < z.size() && i < m.size(); ++i)
        out.push_back(m[i] == mark ? z[i] : m[i]);
    return Utf8(out);
}

std::string PoczatekSzablonu(std::string_view Szablon)
{
    const std::string s = Trim(Szablon);
    const auto p = s.find_first_of(" ?|");
    return p == std::string::npos ? s : s.substr(0, p);
}

} // namespace qel
