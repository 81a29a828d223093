/*
 * Turns the portal's monthly statistics array into checked rows and loads them into a memory
 * dataset for display. One field table, PolaStatystykiPortalu, drives the work: reading looks up
 * each JSON name in it without regard to case, ZdefiniujStatystykePortalu makes the dataset's
 * fields from it, and WypelnijStatystykePortalu copies values by its names and kinds. Values stay
 * text until that last step. The dataset has to be defined before it is filled, because filling
 * looks the fields up by name.
 */
#include "dTeleStatystyka.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace qel {

namespace {

constexpr const char* kFormatKwoty = "### ### ##0.00";

std::string Duze(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Expects a name already in upper case, since only the table's side is raised here: "DOWYPLATY"
// finds DoWyplaty, while "DoWyplaty" finds nothing. The pointer stays valid because the table is
// static.
const PoleStatystykiPortalu* Pole(const std::string& nazwaDuza)
{
    for (const PoleStatystykiPortalu& p : PolaStatystykiPortalu())
        if (Duze(p.nazwa) == nazwaDuza)
            return &p;
    return nullptr;
}

// Tells whether the whole text is a number. Empty text counts as one but leaves wartosc untouched,
// so a caller needing the value tests for empty first. "12x" is refused because strtod stops
// before its end.
bool Liczba(const std::string& s, double* wartosc = nullptr)
{
    if (s.empty())
        return true;
    char* koniec = nullptr;
    const double v = std::strtod(s.c_str(), &koniec);
    if (koniec != s.c_str() + s.size())
        return false;
    if (wartosc)
        *wartosc = v;
    return true;
}

} // namespace

const std::vector<PoleStatystykiPortalu>& PolaStatystykiPortalu()
{
    static const std::vector<PoleStatystykiPortalu> p{
        {"OSOBA", 'I', 0, false},        {"ZAKLAD", 'I', 0, false},       {"DZIALANIE", 'S', 10, false},
        {"CENA", 'F', 0, false},         {"ILOSC", 'F', 0, false},        {"NETTO", 'F', 0, true},
        {"VAT", 'F', 0, true},           {"BRUTTO", 'F', 0, true},        {"DLAFIRMY", 'F', 0, true},
        {"STAWKA_VAT", 'S', 1, false},   {"OpisZakladu", 'S', 60, false}, {"OpisOsoby", 'S', 60, false},
        {"OpisDzialania", 'S', 60, false}, {"RAZEM", 'F', 0, true},       {"WYPLACONO", 'F', 0, true},
        {"DoWyplaty", 'F', 0, true},     {"DLAPORTALU", 'F', 0, true},    {"Rabaty", 'F', 0, true},
        {"WFIRMIE", 'F', 0, true},       {"RazemDlaPortalu", 'F', 0, true}, {"OPIS", 'S', 150, false},
    };
    return p;
}

const std::vector<KolumnaStatystykiPortalu>& KolumnyStatystykiPortalu()
{
    // Two columns are titled "Dla portalu" but show different fields, so a column has to be told
    // apart by its field and not its title.
    static const std::vector<KolumnaStatystykiPortalu> k{
        {"Rodzaj działania", "OpisDzialania"}, {"Ilość", "ILOSC"},        {"NETTO", "NETTO"},
        {"VAT", "VAT"},                       {"BRUTTO", "BRUTTO"},      {"DLA FIRMY", "DLAFIRMY"},
        {"RAZEM", "RAZEM"},                   {"Wypłacono", "WYPLACONO"}, {"Wpł. w firmie", "WFIRMIE"},
        {"Dla portalu", "DLAPORTALU"},        {"Do wypłaty", "DoWyplaty"}, {"Dla portalu", "RazemDlaPortalu"},
        {"Rabaty", "Rabaty"},
    };
    return k;
}

std::string WierszStatystykiPortalu::Pole(const std::string& nazwa) const
{
    const auto it = Pola.find(Duze(nazwa));
    return it == Pola.end() ? std::string() : it->second;
}

std::vector<WierszStatystykiPortalu> CzytajStatystykePortalu(const TeleJson& tablica)
{
    std::vector<WierszStatystykiPortalu> wiersze;
    // Null means no data and gives an empty list; any other non-array throws.
    if (tablica.is_null())
        return wiersze;
    if (!tablica.is_array())
        throw Error("Błędne dane statystyczne portalu");
    for (const TeleJson& element : tablica) {
        if (!element.is_object())
            throw Error("Błędne dane statystyczne portalu");
        WierszStatystykiPortalu w;
        for (auto it = element.begin(); it != element.end(); ++it) {
            const std::string nazwa = Duze(it.key());
            const PoleStatystykiPortalu* p = qel::Pole(nazwa);
            // Unknown names and nulls are skipped, so the row simply lacks them and its Pole
            // returns "".
            if (!p || it->is_null())
                continue;
            // A boolean, array or object in a known field throws rather than being turned into
            // text.
            std::string v;
            if (it->is_string())
                v = Trim(it->get<std::string>());
            else if (it->is_number_integer())
                v = std::to_string(it->get<long long>());
            else if (it->is_number())
                v = it->dump();
            else
                throw Error("Błędne pole " + std::string(p->nazwa) + " danych statystycznych portalu");
            if (p->rodzaj != 'S' && !Liczba(v))
                throw Error("Błędne pole " + std::string(p->nazwa) + " danych statystycznych portalu");
            w.Pola[nazwa] = v;
        }
        // Checked after the whole element is read, because the names may come in any order; a
        // value of blanks was trimmed to "" and is refused too.
        if (w.Pole("DZIALANIE").empty())
            throw Error("Brak pola DZIALANIE w danych statystycznych portalu");
        wiersze.push_back(std::move(w));
    }
    return wiersze;
}

std::vector<WierszStatystykiPortalu> PobierzStatystykePortalu(TdmTeleClient& klient, int rok, int miesiac, int filia)
{
    TeleJson dane;
    if (!klient.PobierzDaneStatystyczne(rok, miesiac, dane, filia))
        throw Error(klient.OstatniBlad().empty() ? std::string(kTeleNieZalogowany) : klient.OstatniBlad());
    return CzytajStatystykePortalu(dane);
}

void ZdefiniujStatystykePortalu(TQelClientDataSet& ds)
{
    // Old definitions are cleared first, so a second call does not add the fields twice.
    ds.Close();
    ds.ClearFieldDefs();
    for (const PoleStatystykiPortalu& p : PolaStatystykiPortalu()) {
        TQelFieldDef d;
        d.Name = p.nazwa;
        d.DataType = p.rodzaj == 'I' ? TFieldType::ftInteger
                     : p.rodzaj == 'F' ? TFieldType::ftFloat
                                       : TFieldType::ftString;
        d.Size = p.rozmiar;
        d.Required = std::string(p.nazwa) == "OSOBA" || std::string(p.nazwa) == "ZAKLAD" ||
                     std::string(p.nazwa) == "DZIALANIE";
        if (p.kwota)
            d.DisplayFormat = kFormatKwoty;
        ds.AddFieldDef(d);
    }
    ds.CreateDataSet();
    // The grid shows the amounts as the dataset does.
    for (const PoleStatystykiPortalu& p : PolaStatystykiPortalu())
        if (p.kwota)
            ds.SetOnGetText(p.nazwa, [](const DataSetField& f) {
                // A null amount shows as blank, not as zero; Trim drops blanks the wide format may
                // leave.
                return f.Value().IsNull() ? std::string() : Trim(FormatNumber(f.AsFloat(), kFormatKwoty));
            });
}

void WypelnijStatystykePortalu(TQelClientDataSet& ds, const std::vector<WierszStatystykiPortalu>& wiersze)
{
    ds.EmptyDataSet();
    for (const WierszStatystykiPortalu& w : wiersze) {
        ds.Append();
        for (const PoleStatystykiPortalu& p : PolaStatystykiPortalu()) {
            const std::string v = w.Pole(p.nazwa);
            DataSetField& f = ds.FieldByName(p.nazwa);
            // An empty field of kind 'F' is left unset and shows blank, while an empty 'I' becomes
            // 0, as OSOBA and ZAKLAD are required fields. An 'I' value with a fraction is cut:
            // "12.7" is stored as 12.
            double liczba = 0;
            if (p.rodzaj == 'S')
                f.SetAsString(v);
            else if (v.empty() && p.rodzaj == 'I')
                f.SetAsInteger(0);
            else if (!v.empty() && Liczba(v, &liczba))
                p.rodzaj == 'I' ? f.SetAsInteger(static_cast<std::int64_t>(liczba)) : f.SetAsFloat(liczba);
        }
        ds.Post();
    }
    ds.First();
}

std::vector<FiliaPortalu> AktywneFilie(const std::vector<FiliaPortalu>& filie)
{
    std::vector<FiliaPortalu> out;
    for (const FiliaPortalu& f : filie)
        if (f.Aktywna == "T")
            out.push_back(f);
    // Names compare byte by byte, and the stable sort keeps branches of the same name in their
    // incoming order.
    std::stable_sort(out.begin(), out.end(), [](const FiliaPortalu& a, const FiliaPortalu& b) { return a.Nazwa < b.Nazwa; });
    return out;
}

} // namespace qel
