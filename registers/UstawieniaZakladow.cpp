/*
 * Decides what the settings of a unit offer for its group letter, supplies template texts for its
 * parameters, and checks and converts some of its stored settings. States and pages are chosen
 * from constant tables through one test, GrupaJestJedna, so a new group letter has to be added to
 * each table it concerns. Multi-line settings are split by Linie and put together again by Polacz,
 * and both the templates and the laboratory sets rely on how these two treat blank lines.
 */
#include "UstawieniaZakladow.h"

#include "QelParamList.h"
#include "QelText.h"

#include <cstring>

namespace qel {

namespace {

// Splits at "\n" and drops a "\r" before it, so both kinds of line ends are read. Blank lines at
// the end are removed while those in the middle stay: "a\r\n\r\nb\r\n" gives "a", "" and "b". An
// empty text gives no lines at all.
std::vector<std::string> Linie(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    while (!out.empty() && Trim(out.back()).empty())
        out.pop_back();
    return out;
}

// Puts line breaks only between lines, none after the last. An empty list and a list of one empty
// line both give an empty text.
std::string Polacz(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\r\n" : "") + lines[i];
    return out;
}

// The key of a list line: without a leading dot, up to "=" or ";".
std::string KluczLinii(std::string line)
{
    // " .A1;opis" and "A1=opis" both give "A1"; a line with neither separator is its own key.
    line = Trim(line);
    if (!line.empty() && line.front() == '.')
        line.erase(0, 1);
    const std::size_t end = line.find_first_of("=;");
    return Trim(end == std::string::npos ? line : line.substr(0, end));
}

// These lines are shared by the templates below, which copy them on their first call. They are
// ordinary static objects, so no template may be asked for from another static object's
// initialisation, when they might not exist yet.
const std::string kDefinicje = "Definicje=Ścieżka do katalogu z opisem standardów HL7";
const std::string kKatalogWej = "Katalog_wej=Ścieżka do katalogu z danymi do importu HL7";
const std::string kKatalogArch = "Katalog_arch=Ścieżka do katalogu z odczytanymi plikami HL7";
const std::string kKatalogWyj = "Katalog_wyj=Ścieżka do katalogu z danymi do eksportu HL7";
const std::string kPlikWyj = "Plik_wyj=Początek nazwy pliku eksportu (program uzupełni czasem)";

} // namespace

// True only when the trimmed group is exactly one character and that character stands in litery. "
// I " matches "IOBP", while "" and "IO" do not. litery must not be null, as strchr would read
// through it.
bool GrupaJestJedna(const std::string& grupa, const char* litery)
{
    const std::string g = Trim(grupa);
    return g.size() == 1 && std::strchr(litery, g[0]) != nullptr;
}

// Returns every state, switched on or off, in the table's order, so a caller can also clear what
// the previous group had set. Group "I" switches on six: MODULOBSLUGI, the three
// DOZODORODDZIALIZBA states, IZBAPRZYJEC and KOLEJKI.
std::vector<std::pair<std::string, bool>> StanyGrupyZakladu(const std::string& grupa)
{
    static const std::pair<const char*, const char*> kStany[] = {
        {"MODULOBSLUGI", "GIOBPDZRLT"},
        {"MAGAZYN", "G"},
        {"ODDZIAL", "O"},
        {"DIAGNOSTYKA", "D"},
        {"LABORATORIUM", "L"},
        {"DOZODORODDZIALIZBA", "IOBP"},
        {"DOZODORODDZIALIZBADIAGZAB", "IOBPDZ"},
        {"DOZODORODDZIALIZBADIAGZABREJ", "IOBPDZR"},
        {"IZBAPRZYJEC", "I"},
        {"INTERNET", "PDZ"},
        {"KOLEJKI", "IOPDZ"},
        {"DOZODOR", "P"},
        {"ZUZUZED", "Z"},
    };
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& [stan, litery] : kStany)
        out.emplace_back(stan, GrupaJestJedna(grupa, litery));
    return out;
}

namespace {
// The pages and the groups they are shown for (null: always).
const std::pair<const char*, const char*> kStrony[] = {
    {"Dane ogólne", nullptr},
    {"Adres", nullptr},
    {"Ustawienia dozodoru", "PDZ"},
    {"Ustawienia izby przyjęć", "I"},
    {"Ustawienia oddziału szpitalnego", "O"},
    {"PACS", "PDOI"},
    {"DICOM", "PDOI"},
    {"Schematy importu", "L"},
    {"Wykonywane procedury", "IOBPDZL"},
    {"Badania laboratorium", "RIPO"},
    {"Pracownicy", "IOBPDZ"},
    {"Parametry tekstowo", nullptr},
};
} // namespace

// The names are taken from kStrony once, on the first call, so the full list and the visible pages
// keep the same names and order.
const std::vector<std::string>& StronyZakladu()
{
    static const std::vector<std::string> strony = [] {
        std::vector<std::string> out;
        for (const auto& [strona, litery] : kStrony)
            out.push_back(strona);
        return out;
    }();
    return strony;
}

// For group "L" this gives "Dane ogólne", "Adres", "Schematy importu", "Wykonywane procedury" and
// "Parametry tekstowo". An empty or unknown group still gets the three pages that have no letters.
std::vector<std::string> WidoczneStronyZakladu(const std::string& grupa)
{
    std::vector<std::string> out;
    for (const auto& [strona, litery] : kStrony)
        if (!litery || GrupaJestJedna(grupa, litery))
            out.push_back(strona);
    return out;
}

// The name must match exactly, letter case included: "RejestrFaktur" is found, "REJESTRFAKTUR" is
// not. Null means the field is not in the table, and must be tested for before the result is
// passed to GrupaJestJedna.
const char* GrupyPolaZakladu(const std::string& pole)
{
    static const std::pair<const char*, const char*> kPola[] = {
        {"NRJEDNOSTKI", "IOBPDZ"},   {"SYMBOL", "IOBPDZ"},       {"SYMBOL1", "IOBPDZ"},
        {"UMOWA", "IOBPDZ"},         {"KOD_ODDZ_NFZ", "IOBPDZ"}, {"BLOKADANFZ", "IOBPDZ"},
        {"MODULOBSLUGI", "GIOBPDZRLT"}, {"KOLEJKI_OCZ", "IOPDZ"}, {"DNIBEZKOLEJKI", "IOPDZ"},
        {"MINODSTEPKOLEJKI", "IOPDZ"}, {"ZESTAWPAC", "IOBP"},     {"ZESTAW", "IOBP"},
        {"REJ_INTERNET", "PDZ"},     {"NUMERKSIEGI", "I"},       {"ZESTAW1", "O"},
        {"INSTALACJA_NFZ", "RIOBPDZ"}, {"SWIAD_DLA_DZIECI", "DZPO"}, {"RejestrFaktur", "RPDZI"},
        {"Strategie_magazynu", "RIOBPDZTG"}, {"PytanieOSkierowanie", "R"}, {"LabRejestracjiPelnoplatne", "R"},
        {"KKWymagalny", "L"},        {"NadrzednaNazwa", "IOBPDZR"}, {"WskeSkierowan1", "P"},
        {"WskeSkierowan2", "P"},     {"ApteczkaWgTypuWizyty", "B"}, {"DziedzinaMed", "DZPOI"},
    };
    for (const auto& [nazwa, litery] : kPola)
        if (pole == nazwa)
            return litery;
    return nullptr;
}

// Group G brings its choices along as "code=name" lines and leaves the middle text empty; the
// other listed groups name a dictionary there and leave the choices empty. Any other group gives
// an empty result, without even a caption.
TypJednostki TypJednostkiGrupy(const std::string& grupa)
{
    const std::string g = Trim(grupa);
    if (g == "G")
        return {"Typ magazynu", "", {"M=Materiały (domyślnie)", "L=Farmaceutyczny"}};
    if (g == "O")
        return {"Rodzaj oddzialu", "TypyOddzialow", {}};
    if (g == "I")
        return {"Rodzaj izby przyjęć", "TypyIzbyPrzyjec", {}};
    if (g == "D")
        return {"Rodzaj dozodoru", "TypyDiagnostyki", {}};
    if (g == "P")
        return {"Rodzaj dozodoru", "TypyDozodorow", {}};
    if (g == "Z")
        return {"Rodzaj dozodoru", "TypyZuzuzed", {}};
    return {};
}

// Three ready sections, each closed by an empty line. The last of these makes the joined text end
// with a line break, which DopiszSzablon drops again when something more is appended.
const std::vector<std::string>& SzablonPACS()
{
    static const std::vector<std::string> lines{
        "[Agfa]", "Nazwa=Serwer kontekstowy Agfa", "Typ=AGFA", kDefinicje, "Standard=Default", "Wersja=2.3",
        "KodZewnetrzny=", "KodSystemu=", "KodUrzadzenia=", kKatalogWej, kKatalogArch, kKatalogWyj, kPlikWyj, "",
        "[Pixel]", "Nazwa=Serwer Pixel", "Typ=PIXEL", kDefinicje, "Standard=Default", "Wersja=2.3",
        "KodUrzadzenia=Kod urządzenie/pracowni", kKatalogWej, kKatalogArch, kKatalogWyj, kPlikWyj,
        "Expacs=Adres IP serwera z przeglądarką DICOM", "",
        "[Altrs]", "Nazwa=Serwer Vuvidir", "Typ=ALTRS", kDefinicje, "Standard=Default", "Wersja=2.3",
        "KodUrzadzenia=Kod urządzenie/pracowni", kKatalogWej, kKatalogArch, kKatalogWyj, kPlikWyj, ""};
    return lines;
}

// One section to be filled in: several values are descriptions of what to enter, not working
// settings.
const std::vector<std::string>& SzablonDICOM()
{
    static const std::vector<std::string> lines{"[Symbol_urządzenia]",
                                                "NAME=Nazwa urządzenia",
                                                "REMOTEHOST=LocalHost",
                                                "REMOTEPORT=104",
                                                "LOCALPORT=104",
                                                "REMOTEAE=Nazwa aplikacji serwera - SCP (urządzenie)",
                                                "LOCALAE=Nazwa aplikacji klienta - SCU (TARVEL)",
                                                "RETRIEVEMETHOD=1:C-GET, 2:C-MOVE (domyślnie 1)",
                                                "DESTINATION=Dla C-MOVE identyfikacja programu opisana w urządzeniu"};
    return lines;
}

// The lines starting with a dot are explanations for the person editing the text. Unlike the PACS
// sections, this one has no Katalog_arch line.
const std::vector<std::string>& SzablonSchematowImportu()
{
    static const std::vector<std::string> lines{
        "[SYMBOL]",
        ". Symbol powyżej nie może być dłuższy niż 15 znaków",
        "Nazwa=Laboratorium diagnostyczne",
        "Typ=HL7",
        kDefinicje,
        "Standard=Default",
        "Wersja=2.3",
        "AplikacjaZewnetrzna=kod aplikacji oczekiwany przez system laboratoryjny",
        "KodZewnetrzny=kod instancji w systemie laboratoryjnym",
        "KodSystemu=kod instancji systemu HIS",
        kKatalogWej,
        kKatalogWyj,
        kPlikWyj,
        "StronaKodowa=CP1250",
        "OpoznienieEksportu=5",
        "AutomatycznaNumeracjaZlecen=Tak",
        "AutomatyczneUzupelnianiePobytowZlecen=Tak",
        "AutomatyczneTworzeniePacjentow=Nie",
        "ObslugiwacNiezdefiniowanePomiary=Nie",
        "",
        "........................................................",
        ".",
        ". Dodatkowo można podać wykaz identyfikatorów",
        ". jednostek organizacyjnych w postaci",
        ".",
        ". ODDZIAL.jlab=jsys",
        ".",
        ".  gdzie",
        ".",
        ".  jlab - kod używany w laboratorium",
        ".  jsys - kod używany w systemie (IDENT)"};
    return lines;
}

// Since Linie has removed the blank lines at the end of the memo, exactly one empty line separates
// the old text from the template, however many there were. An empty memo gets the template without
// a line in front.
std::string DopiszSzablon(const std::string& memo, const std::vector<std::string>& lines)
{
    std::vector<std::string> out = Linie(memo);
    if (!out.empty())
        out.push_back("");
    out.insert(out.end(), lines.begin(), lines.end());
    return Polacz(out);
}

// An empty result means the default passes. A missing default or a list without any codes is not
// an error; otherwise the code must equal one of the keys, letter case included. Default "A1"
// passes against ".A1=opis" but not against "A10=opis".
std::string SprawdzSwiadczenieMZ(const std::string& domyslne, const std::string& lista)
{
    const std::string kod = Trim(domyslne);
    std::vector<std::string> kody;
    for (const std::string& line : Linie(lista))
        if (const std::string k = KluczLinii(line); !k.empty())
            kody.push_back(k);
    if (kod.empty() || kody.empty())
        return {};
    for (const std::string& k : kody)
        if (k == kod)
            return {};
    return "Domyślne świadczenie nie występuje w wykazie świadczeń";
}

// Works on the raw settings text, so it can check what is being edited before it is stored; the
// result is the message of SprawdzSwiadczenieMZ or empty.
std::string SprawdzUstawieniaZakladu(const std::string& dane)
{
    const TQelParamList ustawienia(dane);
    return SprawdzSwiadczenieMZ(ustawienia.ReadAsString("Domyslne", "Swiadczenie_MZ", ""),
                                ustawienia.ReadAsMemo("ListaSwiadczenMZ"));
}

// Prefers the named sets, whose names and contents are two memos matched line by line. If either
// is empty, one set is built from the plain list of codes in BadaniaLabDoZlecenia; dane itself is
// not changed.
ZestawyLaboratoryjne ZestawyBadanLaboratoryjnych(const TQelParamList& dane,
                                                const std::map<std::string, std::string>& kodNaProcedure)
{
    ZestawyLaboratoryjne z;
    auto niepuste = [](const std::string& text) {
        std::vector<std::string> out = Linie(text);
        return out;
    };
    z.Nazwy = niepuste(dane.ReadAsMemo("BadaniaLabDoZleceniaNames"));
    z.Zawartosci = niepuste(dane.ReadAsMemo("BadaniaLabDoZleceniaValues"));
    if (!z.Nazwy.empty() && !z.Zawartosci.empty())
        return z;
    std::string klucze;
    for (const std::string& line : Linie(dane.ReadAsMemo("BadaniaLabDoZlecenia"))) {
        const std::string nazwa = KluczLinii(line);
        const auto it = kodNaProcedure.find(nazwa);
        // A code without a procedure is skipped. If "GLU" maps to "12" and "MOR" to "15", the list
        // becomes ";12;15".
        if (it != kodNaProcedure.end())
            klucze += ";" + it->second;
    }
    // The lone ";" stands for a set without tests. An empty text would be dropped by Linie when
    // read back after saving, and the set would count as missing.
    z.Nazwy = {"Zestaw podstawowy"};
    z.Zawartosci = {klucze.empty() ? std::string(";") : klucze};
    return z;
}

// Each element takes one line, so a name or content must not hold a line break: it would be read
// back as two and shift the pairs after it.
void ZapiszZestawyBadanLaboratoryjnych(TQelParamList& dane, const ZestawyLaboratoryjne& zestawy)
{
    dane.WriteAsMemo("BadaniaLabDoZleceniaNames", Polacz(zestawy.Nazwy));
    dane.WriteAsMemo("BadaniaLabDoZleceniaValues", Polacz(zestawy.Zawartosci));
}

} // namespace qel
