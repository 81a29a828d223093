/*
 * Sells a patient's services through the portal: loads the price list, collects rows in a basket,
 * has the server compute the discount, registers the payment and can cancel it. WczytajCenniki
 * fills Cenniki from JSON; DoKoszyka and ZKoszyka move one row between Cenniki and Koszyk and keep
 * FSuma and FRabat in step. Rejestruj sends the basket built by OpisZaplaty and writes the
 * payments returned into the patient module's ERozliczenia. The keys it received stay in
 * utworzone_, so AnulujUtworzone can withdraw them when the registration fails later on.
 */
#include "ERozliczenia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <cctype>

namespace qel {

namespace {

constexpr const char* kFormatKwoty = "### ##0.00";
constexpr const char* kZlaOdpowiedz = "Niepoprawna odpowiedź portalu";

// Sums are rounded again after each addition or subtraction, so binary fractions do not pile up in
// FSuma.
double Zaokraglij(double v) { return RoundValue(2, v); }

// Decides between the two ways of charging: a subscription is sold for a range of months and sent
// as one item per month, while anything else is one item.
bool JestAbonamentem(const std::string& dzialanie) { return dzialanie == "CF_FRM" || dzialanie == "CF_FRR"; }

// Missing and null both give an empty string, and an integer gives its digits, so 12 and "12" read
// alike. A fraction, a boolean or a nested value is refused.
std::string Tekst(const nlohmann::json& o, const char* nazwa)
{
    auto it = o.find(nazwa);
    if (it == o.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<std::int64_t>());
    throw Error(kZlaOdpowiedz);
}

// Stricter than Tekst: an amount sent as text, such as "12.50", is refused, while a missing or
// null one counts as 0.
double Liczba(const nlohmann::json& o, const char* nazwa)
{
    auto it = o.find(nazwa);
    if (it == o.end() || it->is_null())
        return 0;
    if (!it->is_number())
        throw Error(kZlaOdpowiedz);
    return it->get<double>();
}

std::int64_t Calkowita(const std::string& t)
{
    const std::string s = Trim(t);
    if (s.empty())
        return 0;
    try {
        std::size_t end = 0;
        const long long v = std::stoll(s, &end);
        // stoll stops at the first character that is not a digit: for "12a" it returns 12 with end
        // 2 against a size of 3, so the text is refused instead of being cut.
        if (end != s.size())
            throw Error(kZlaOdpowiedz);
        // The handler below turns stoll's own exceptions, for text without digits or a number out
        // of range, into the same portal error.
        return v;
    } catch (const std::logic_error&) {
        throw Error(kZlaOdpowiedz);
    }
}

// A month is one number, year * 100 + month: 202403 gives "03.2024".
std::string Miesiac(int okres)
{
    const int m = okres % 100;
    return (m < 10 ? "0" : "") + std::to_string(m) + "." + std::to_string(okres / 100);
}

// Steps over the year end: 202412 gives (2024 + 1) * 100 + 1 = 202501, while 202403 gives 202404.
// Loops over months must use this and not a plain increment.
int NastepnyMiesiac(int okres) { return okres % 100 == 12 ? (okres / 100 + 1) * 100 + 1 : okres + 1; }

// The fields of the price list (the basket adds its period and value).
const std::vector<std::pair<const char*, TFieldType>>& PolaCennikow()
{
    using T = TFieldType;
    // Both datasets are built from this list and Przenies copies exactly these fields, so a field
    // added here travels between the price list and the basket; one added in PolaCennika does not.
    static const std::vector<std::pair<const char*, TFieldType>> pola = {
        {"Lp", T::ftInteger},           {"KLUCZPACJENTA", T::ftInteger}, {"KLUCZFIRMY", T::ftInteger},
        {"IdentPacjenta", T::ftString}, {"Umowa", T::ftInteger},         {"Wersja", T::ftInteger},
        {"LpUmowy", T::ftInteger},      {"NAZWA", T::ftString},          {"KLUCZZAKLADU", T::ftInteger},
        {"Z_NAZWA", T::ftString},       {"KLUCZOSOBY", T::ftInteger},    {"NAZWISKO", T::ftString},
        {"IMIE", T::ftString},          {"SYMBOL", T::ftString},         {"KluczRezerwacji", T::ftInteger},
        {"POCZATEK", T::ftDateTime},    {"STATUS", T::ftString},         {"ROZLICZENIE", T::ftString},
        {"DZIALANIE", T::ftString},     {"CENA", T::ftFloat},            {"OPIS", T::ftString},
        {"Id_cennik", T::ftString},     {"Id_cena", T::ftString},        {"Nazwa_ceny", T::ftString},
        {"KluczNaliczenia", T::ftInteger}};
    return pola;
}

// Sizes matter for text fields alone; PolaCennika passes 0 for the other types.
int Rozmiar(const std::string& nazwa)
{
    if (nazwa == "Z_NAZWA")
        return 100;
    if (nazwa == "Id_cennik" || nazwa == "Id_cena")
        return 15;
    if (nazwa == "SYMBOL" || nazwa == "STATUS" || nazwa == "ROZLICZENIE" || nazwa == "DZIALANIE")
        return 20;
    return 60;
}

} // namespace

std::function<std::unique_ptr<TdmTeleSerwer>()>& UtworzTeleSerwer()
{
    // The factory is returned by reference, so the program can put its own in place. Until then
    // the server made is TdmTeleSerwerNiedostepny.
    static std::function<std::unique_ptr<TdmTeleSerwer>()> f = [] {
        return std::unique_ptr<TdmTeleSerwer>(std::make_unique<TdmTeleSerwerNiedostepny>());
    };
    return f;
}

TobjERozliczenia::TobjERozliczenia(TdmSystem& system, TdmPacjenci& pacjenci, TdmTeleSerwer& serwer)
    : system_(system), pacjenci_(pacjenci), serwer_(serwer)
{
    Cenniki.Name = "Cenniki";
    Koszyk.Name = "Koszyk";
    PolaCennika(Cenniki, false);
    PolaCennika(Koszyk, true);
    zapytanie_.SetProvider(&system_.GeneralProvider());
}

TobjERozliczenia::~TobjERozliczenia()
{
    // The provider belongs to the system module, so the query is closed and detached from it, and
    // the provider itself is not freed.
    zapytanie_.Close();
    zapytanie_.SetProvider(nullptr);
}

void TobjERozliczenia::PolaCennika(TQelClientDataSet& ds, bool koszyk)
{
    for (const auto& [nazwa, typ] : PolaCennikow())
        ds.AddField(nazwa, typ, typ == TFieldType::ftString ? Rozmiar(nazwa) : 0);
    // The basket alone knows the period, the number of months and the value. Code that moves a row
    // back and may need to restore it has to save these first, as ZKoszyka does.
    if (koszyk) {
        for (const char* n : {"RokP", "MiesP", "RokK", "MiesK", "Ilosc"})
            ds.AddField(n, TFieldType::ftInteger);
        ds.AddField("Wartosc", TFieldType::ftFloat);
    } else {
        ds.AddField("WAbonamencie", TFieldType::ftString, 1);
    }
    ds.AddField("OpisRozliczenia", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    ds.AddField("OpisCeny", TFieldType::ftString, 25, TFieldKind::fkCalculated);
    ds.OnCalcFields = [this, koszyk](TQelFields& f) { OpisRozliczenia(f, koszyk); };
    ds.CreateDataSet();
    // The rows are working data that this class never applies to the database, so no change log is
    // needed.
    ds.SetLogChanges(false);
    // Lp is given once, at loading, and travels with the row, so a row taken out of the basket
    // returns to its old place in the list.
    ds.SetIndexFieldNames("Lp");
}

void TobjERozliczenia::OpisRozliczenia(TQelFields& f, bool koszyk)
{
    const std::string dzialanie = Trim(f.TextOf("DZIALANIE"));
    std::string opis = Trim(f.TextOf("Z_NAZWA"));
    const std::string osoba = Trim(Trim(f.TextOf("NAZWISKO")) + " " + Trim(f.TextOf("IMIE")));
    if (!osoba.empty())
        opis += ", " + osoba;
    opis += " -> " + Trim(f.TextOf("OPIS"));
    // A zero date means that no time is set, and then none is shown.
    if (dzialanie == "CF_PWT" && f.DateOf("POCZATEK") != 0)
        opis += " " + FormatDateTime("dd-mm-yyyy hh:nn", f.DateOf("POCZATEK"));
    if (!koszyk && dzialanie == "CF_CZT") {
        const std::string w = Trim(f.TextOf("WAbonamencie"));
        if (w == "T")
            opis += " (w abonamencie)";
        else if (w == "N")
            opis += " (bez abonamentu)";
    }
    // The period 202411 to 202501 reads " za 11.2024 - 01.2025"; a single month is written once.
    if (koszyk && JestAbonamentem(dzialanie)) {
        const int od = OkresMiesiaca(static_cast<int>(f.IntOf("RokP")), static_cast<int>(f.IntOf("MiesP")));
        const int doM = OkresMiesiaca(static_cast<int>(f.IntOf("RokK")), static_cast<int>(f.IntOf("MiesK")));
        opis += " za " + Miesiac(od);
        if (doM != od)
            opis += " - " + Miesiac(doM);
    }
    std::int64_t pacjent = 0;
    try {
        pacjent = Calkowita(f.TextOf("IdentPacjenta"));
    } catch (const Error&) {
        // Not a patient's key: no name.
    }
    // Runs whenever a row is recalculated and uses the shared zapytanie_. Other methods must take
    // their results from that query before they touch a row of Cenniki or Koszyk.
    if (pacjent > 0) {
        zapytanie_.QuickExecSQL("SELECT NAZWISKO, IMIE FROM PACJENCI WHERE KLUCZ = ?", {}, {Variant(pacjent)});
        if (!zapytanie_.IsEmpty())
            opis += " (" + Trim(zapytanie_.FieldByName("NAZWISKO").AsString()) + " " +
                    Trim(zapytanie_.FieldByName("IMIE").AsString()) + ")";
        zapytanie_.Close();
    }
    // Cut to the size declared for the field in PolaCennika; the two must change together.
    if (TQelField* p = f.FindField("OpisRozliczenia"))
        p->SetAsString(opis.substr(0, 200));
    // The basket shows the value for all its months, the price list the price of one.
    TQelField* k = f.FindField(koszyk ? "Wartosc" : "CENA");
    const double kwota = k ? k->AsFloat() : 0;
    if (TQelField* p = f.FindField("OpisCeny"))
        p->SetAsString(FormatNumber(kwota, kFormatKwoty));
}

// A clock set in Zegar replaces the system time, both for the dates written and for the same-day
// test of MoznaAnulowac.
TDateTime TobjERozliczenia::Teraz() const { return Zegar ? Zegar() : Now(); }

double TobjERozliczenia::DoZaplaty() const { return Zaokraglij(FSuma - FRabat); }

std::string TobjERozliczenia::TytulRejestracji() const
{
    const double kwota = DoZaplaty();
    return kwota > 0 ? "Rejestruj zapłatę : " + FormatNumber(kwota, kFormatKwoty) : std::string("Rejestruj zapłatę");
}

std::string TobjERozliczenia::Dzialanie() const
{
    // The cast is needed because this method is const and FieldByName is not; the row is just
    // read. No current row gives an empty action, which is not a subscription.
    return Cenniki.Active() && !Cenniki.IsEmpty() ? Trim(const_cast<TQelClientDataSet&>(Cenniki).FieldByName("DZIALANIE").AsString())
                                                  : std::string();
}

bool TobjERozliczenia::Abonament() const { return JestAbonamentem(Dzialanie()); }

std::vector<std::pair<std::int64_t, std::string>> TobjERozliczenia::Filie(std::int64_t firma)
{
    std::vector<std::pair<std::int64_t, std::string>> filie;
    zapytanie_.QuickExecSQL("SELECT NAZWA FROM FIRMY WHERE KLUCZ = ?", {}, {Variant(firma)});
    // Key 0 stands for the firm itself and is listed first even when the firm is not found, with
    // an empty name then. The active branches follow by name.
    filie.emplace_back(0, zapytanie_.IsEmpty() ? std::string() : Trim(zapytanie_.FieldByName("NAZWA").AsString()));
    zapytanie_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM FILIE_DLA_PORTALU WHERE AKTYWNA = 'T' ORDER BY NAZWA");
    for (zapytanie_.First(); !zapytanie_.Eof(); zapytanie_.Next())
        filie.emplace_back(zapytanie_.FieldByName("KLUCZ").AsInteger(), Trim(zapytanie_.FieldByName("NAZWA").AsString()));
    zapytanie_.Close();
    return filie;
}

void TobjERozliczenia::WczytajCenniki(std::int64_t filia)
{
    filia_ = filia;
    const std::int64_t pacjent = pacjenci_.KluczPacjenta();
    nlohmann::json odpowiedz;
    try {
        // Parsing and the array test come before anything is cleared, so an unreadable answer
        // leaves both lists and the sums as they were.
        odpowiedz = nlohmann::json::parse(serwer_.CennikiPacjentaDlaFirmy(pacjent, filia));
    } catch (const nlohmann::json::exception&) {
        throw Error(kZlaOdpowiedz);
    }
    if (!odpowiedz.is_array())
        throw Error(kZlaOdpowiedz);
    // The basket rows came from the old list and their Lp would clash with the new numbering, so
    // the basket and its sums go together with it.
    FSuma = 0;
    FRabat = 0;
    Koszyk.EmptyDataSet();
    Cenniki.EmptyDataSet();
    int lp = 0;
    for (const nlohmann::json& pozycja : odpowiedz) {
        if (!pozycja.is_object())
            throw Error(kZlaOdpowiedz);
        Cenniki.Append();
        Cenniki.FieldByName("Lp").SetAsInteger(++lp);
        for (auto it = pozycja.begin(); it != pozycja.end(); ++it) {
            DataSetField* pole = Cenniki.FindField(it.key());
            // The server's keys are matched to field names. Unknown keys are ignored, null leaves
            // the field unset, and neither Lp nor a calculated field can be overwritten by the
            // answer.
            if (!pole || pole->FieldName() == "Lp" || it->is_null() || IsCalculatedKind(pole->FieldKind()))
                continue;
            switch (pole->DataType()) {
            case TFieldType::ftInteger:
                // Whole numbers are accepted as JSON numbers or as text with digits; a fraction
                // ends as a portal error in Tekst.
                pole->SetAsInteger(it->is_number_integer() ? it->get<std::int64_t>()
                                                           : Calkowita(Tekst(pozycja, it.key().c_str())));
                break;
            case TFieldType::ftFloat:
                pole->SetAsFloat(Liczba(pozycja, it.key().c_str()));
                break;
            case TFieldType::ftDateTime: {
                // The -1 is the default for text that is not a date, so a negative result refuses
                // the answer.
                const TDateTime t = IsoToDateTime(Tekst(pozycja, it.key().c_str()), -1);
                if (t < 0)
                    throw Error(kZlaOdpowiedz);
                pole->SetAsDateTime(t);
                break;
            }
            default:
                pole->SetAsString(Tekst(pozycja, it.key().c_str()));
            }
        }
        Cenniki.Post();
    }
    Cenniki.First();
}

// Copies the current row of `z` into a new row of `dO` and leaves that row open, so the caller can
// add its own fields. The caller must also post it and delete the source row.
void TobjERozliczenia::Przenies(TQelClientDataSet& z, TQelClientDataSet& dO)
{
    dO.Append();
    for (const auto& [nazwa, typ] : PolaCennikow())
        dO.FieldByName(nazwa).SetValue(z.FieldByName(nazwa).Value());
}

// For a subscription both limits are months as year * 100 + month, and both are included; for
// other actions they are ignored. All checks come before the first change, so a refusal here
// leaves the lists untouched.
void TobjERozliczenia::DoKoszyka(int od, int doMiesiaca)
{
    if (!Cenniki.Active() || Cenniki.IsEmpty())
        return;
    const std::string dzialanie = Dzialanie();
    const bool abonament = JestAbonamentem(dzialanie);
    int miesiecy = 1;
    if (abonament) {
        if (od > doMiesiaca)
            throw Error("Początek okresu późniejszy od końca");
        TQelClientDataSet& e = pacjenci_.ERozliczenia;
        miesiecy = 0;
        // From 202411 to 202501 the loop visits 202411, 202412 and 202501, so miesiecy is 3; at a
        // price of 50 the value becomes 150.
        for (int m = od; m <= doMiesiaca; m = NastepnyMiesiac(m)) {
            ++miesiecy;
            if (!e.Active())
                continue;
            for (e.First(); !e.Eof(); e.Next()) {
                const std::string sposob = Trim(e.FieldByName("SPOSOB").AsString());
                if (Trim(e.FieldByName("DZIALANIE").AsString()) == dzialanie &&
                    OkresMiesiaca(static_cast<int>(FieldWhole(e, "ROK")), static_cast<int>(FieldWhole(e, "MIESIAC"))) == m &&
                    (sposob == "I" || sposob == "F"))
                    throw Error("Okres obejmuje miesiące opłacone");
            }
        }
    }
    // The source row is deleted after the basket row is posted, because Przenies reads the current
    // row of Cenniki.
    Przenies(Cenniki, Koszyk);
    if (abonament) {
        Koszyk.FieldByName("RokP").SetAsInteger(od / 100);
        Koszyk.FieldByName("MiesP").SetAsInteger(od % 100);
        Koszyk.FieldByName("RokK").SetAsInteger(doMiesiaca / 100);
        Koszyk.FieldByName("MiesK").SetAsInteger(doMiesiaca % 100);
    }
    Koszyk.FieldByName("Ilosc").SetAsInteger(miesiecy);
    const double wartosc = Zaokraglij(miesiecy * Koszyk.FieldByName("CENA").AsFloat());
    Koszyk.FieldByName("Wartosc").SetAsFloat(wartosc);
    Koszyk.Post();
    Cenniki.Delete();
    FSuma = Zaokraglij(FSuma + wartosc);
    try {
        // The server is asked with the new row already in the basket, since the discount depends
        // on the whole content.
        PrzeliczRabat();
    } catch (...) {
        // A refused discount leaves the basket as it was.
        ZKoszykaBezRabatu();
        throw;
    }
}

void TobjERozliczenia::ZKoszykaBezRabatu()
{
    // Works on the current basket row and must read its value before the row is deleted. FRabat is
    // left alone, which lets DoKoszyka use this as its undo.
    FSuma = Zaokraglij(FSuma - Koszyk.FieldByName("Wartosc").AsFloat());
    Przenies(Koszyk, Cenniki);
    Cenniki.Post();
    Koszyk.Delete();
}

void TobjERozliczenia::ZKoszyka()
{
    if (!Koszyk.Active() || Koszyk.IsEmpty())
        return;
    const char* const okres[] = {"RokP", "MiesP", "RokK", "MiesK", "Ilosc", "Wartosc"};
    std::vector<Variant> zapamietane;
    for (const char* n : okres)
        zapamietane.push_back(Koszyk.FieldByName(n).Value());
    // Lp identifies the row again in Cenniki after the move, when the cursor may stand elsewhere.
    const Variant lp = Koszyk.FieldByName("Lp").Value();
    const double suma = FSuma;
    ZKoszykaBezRabatu();
    try {
        PrzeliczRabat();
    } catch (...) {
        // A refused discount leaves the basket as it was.
        if (Cenniki.Locate("Lp", {lp})) {
            Przenies(Cenniki, Koszyk);
            for (std::size_t i = 0; i < std::size(okres); ++i)
                Koszyk.FieldByName(okres[i]).SetValue(zapamietane[i]);
            // The period and value have to be put back before the post, as Przenies does not carry
            // them.
            Koszyk.Post();
            Cenniki.Delete();
        }
        FSuma = suma;
        throw;
    }
}

void TobjERozliczenia::PrzeliczRabat()
{
    double rabat = 0;
    // An empty basket has no discount and the server is not called. FRabat is set after the
    // answer, so when the call throws the previous discount still stands.
    if (FSuma > 0)
        rabat = Zaokraglij(serwer_.RabatPacjentaDlaFirmy(pacjenci_.KluczPacjenta(), OpisZaplaty(false).dump()));
    FRabat = rabat;
}

// Builds the text for both the discount query and the order. Keys, months and quantities go as
// strings and amounts as numbers; `suma` is the value before the discount.
nlohmann::json TobjERozliczenia::OpisZaplaty(bool zRabatem) const
{
    auto& k = const_cast<TQelClientDataSet&>(Koszyk);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Teraz(), rok, miesiac, dzien);
    nlohmann::json pozycje = nlohmann::json::array();
    // The loop moves the basket's cursor, and DoKoszyka relies on it still standing on the row
    // just added when it has to undo.
    const TBookmark miejsce = k.GetBookmark();
    for (k.First(); !k.Eof(); k.Next()) {
        const std::string dzialanie = Trim(k.FieldByName("DZIALANIE").AsString());
        auto liczba = [&](const char* n) { return std::to_string(FieldWhole(k, n)); };
        nlohmann::json wspolne = {{"kluczpacjenta", liczba("KLUCZPACJENTA")},
                                  {"kluczfirmy", liczba("KLUCZFIRMY")},
                                  {"kluczzakladu", liczba("KLUCZZAKLADU")},
                                  {"kluczosoby", liczba("KLUCZOSOBY")},
                                  {"umowa", liczba("Umowa")},
                                  {"wersja", liczba("Wersja")},
                                  {"lpumowy", liczba("LpUmowy")},
                                  {"dzialanie", dzialanie},
                                  {"ilosc", "1"},
                                  {"cena", k.FieldByName("CENA").AsFloat()}};
        if (dzialanie == "CF_PWT") {
            nlohmann::json p = wspolne;
            p["kluczrezerwacji"] = liczba("KluczRezerwacji");
            p["rok"] = std::to_string(rok);
            p["miesiac"] = std::to_string(miesiac);
            pozycje.push_back(p);
        } else if (JestAbonamentem(dzialanie)) {
            const int od = OkresMiesiaca(static_cast<int>(FieldWhole(k, "RokP")), static_cast<int>(FieldWhole(k, "MiesP")));
            const int doM = OkresMiesiaca(static_cast<int>(FieldWhole(k, "RokK")), static_cast<int>(FieldWhole(k, "MiesK")));
            // Each month becomes an item of its own with quantity "1" and the monthly price: three
            // months at 50 give three items, matching a `suma` of 150.
            for (int m = od; m <= doM; m = NastepnyMiesiac(m)) {
                nlohmann::json p = wspolne;
                p["rok"] = std::to_string(m / 100);
                p["miesiac"] = std::to_string(m % 100);
                pozycje.push_back(p);
            }
        } else {
            nlohmann::json p = wspolne;
            p["rok"] = std::to_string(rok);
            p["miesiac"] = std::to_string(miesiac);
            p["id_cennik"] = Trim(k.FieldByName("Id_cennik").AsString());
            p["id_cena"] = Trim(k.FieldByName("Id_cena").AsString());
            p["nazwa_ceny"] = Trim(k.FieldByName("Nazwa_ceny").AsString());
            if (dzialanie == "CF_IND")
                p["klucznaliczenia"] = liczba("KluczNaliczenia");
            pozycje.push_back(p);
        }
    }
    k.GotoBookmark(miejsce);
    nlohmann::json opis = {{"sposob", "FIRMA"}, {"suma", FSuma}, {"pozycje_zaplaty", pozycje}};
    if (zRabatem)
        opis["rabat"] = FRabat;
    return opis;
}

void TobjERozliczenia::Rejestruj()
{
    // Cleared before any check, so after a refused registration AnulujUtworzone cannot withdraw
    // payments of an earlier one.
    utworzone_.clear();
    if (!Koszyk.Active() || Koszyk.IsEmpty() || DoZaplaty() <= 0)
        throw Error("Brak danych");
    const std::int64_t pacjent = pacjenci_.KluczPacjenta();
    const std::string tekst = serwer_.ZlecenieZaplatyPacjentaDlaFirmy(pacjent, OpisZaplaty(true).dump());
    nlohmann::json odpowiedz;
    try {
        odpowiedz = nlohmann::json::parse(tekst);
    } catch (const nlohmann::json::exception&) {
        throw Error(kZlaOdpowiedz);
    }
    if (!odpowiedz.is_object())
        throw Error(kZlaOdpowiedz);
    // The whole answer is read before anything is written.
    struct Zaplata {
        std::int64_t klucz;
        std::string dzialanie, symbol, idCennik, idCena, nazwaCeny;
        std::int64_t zaklad, rok, miesiac;
        double cena, rabat;
    };
    std::vector<Zaplata> zaplaty;
    for (auto it = odpowiedz.begin(); it != odpowiedz.end(); ++it) {
        const nlohmann::json& z = it.value();
        if (!z.is_object())
            throw Error(kZlaOdpowiedz);
        // The answer is an object whose member names are the payment keys, so a name that is not a
        // positive whole number makes the answer unusable.
        const std::int64_t klucz = Calkowita(it.key());
        if (klucz <= 0)
            throw Error(kZlaOdpowiedz);
        zaplaty.push_back({klucz, Tekst(z, "dzialanie"), Tekst(z, "symbol"), Tekst(z, "id_cennik"),
                           Tekst(z, "id_cena"), Tekst(z, "nazwa_ceny"), Calkowita(Tekst(z, "z_ident")),
                           Calkowita(Tekst(z, "rok")), Calkowita(Tekst(z, "miesiac")), Zaokraglij(Liczba(z, "cena")),
                           Zaokraglij(Liczba(z, "rabat"))});
    }
    // The payments already exist on the server, so all keys are noted before the first local
    // write. If a later row fails, AnulujUtworzone can withdraw those not yet written as well.
    for (const Zaplata& z : zaplaty)
        utworzone_.push_back(z.klucz);
    TQelClientDataSet& e = pacjenci_.ERozliczenia;
    if (!e.Active())
        pacjenci_.ERozliczeniaOtworz();
    const TDateTime teraz = Teraz();
    for (const Zaplata& z : zaplaty) {
        std::int64_t osoba = 0;
        if (!Trim(z.symbol).empty()) {
            zapytanie_.QuickExecSQL("SELECT KLUCZ FROM OSOBY WHERE SYMBOL = ?", {}, {Variant(Trim(z.symbol))});
            // A symbol that matches nobody does not stop the registration; the payment is saved
            // with person 0.
            osoba = zapytanie_.IsEmpty() ? 0 : zapytanie_.FieldByName("KLUCZ").AsInteger();
            zapytanie_.Close();
        }
        e.Append();
        e.FieldByName("KLUCZ").SetAsInteger(z.klucz);
        e.FieldByName("PACJENT").SetAsInteger(pacjent);
        e.FieldByName("CZAS").SetAsDateTime(teraz);
        e.FieldByName("DZIALANIE").SetAsString(z.dzialanie);
        e.FieldByName("OSOBA").SetAsInteger(osoba);
        e.FieldByName("ZAKLAD").SetAsInteger(z.zaklad);
        e.FieldByName("ILOSC").SetAsFloat(1);
        e.FieldByName("WINIEN").SetAsFloat(z.cena);
        e.FieldByName("RABAT").SetAsFloat(z.rabat);
        // WINIEN keeps the full price and MA what is paid: a price of 100 with a discount of 10
        // gives 90.
        e.FieldByName("MA").SetAsFloat(Zaokraglij(z.cena - z.rabat));
        e.FieldByName("ROK").SetAsInteger(z.rok);
        e.FieldByName("MIESIAC").SetAsInteger(z.miesiac);
        if (JestAbonamentem(Trim(z.dzialanie))) {
            e.FieldByName("TYP").SetAsString("M");
        } else {
            e.FieldByName("TYP").SetAsString("J");
            // A blank or zero key leaves the field unset instead of storing 0.
            if (const std::int64_t c = Calkowita(z.idCennik); c != 0)
                e.FieldByName("ID_CENNIK").SetAsInteger(c);
            if (const std::int64_t c = Calkowita(z.idCena); c != 0)
                e.FieldByName("ID_CENA").SetAsInteger(c);
            e.FieldByName("NAZWA_CENY").SetAsString(z.nazwaCeny);
        }
        e.FieldByName("SPOSOB").SetAsString("F");
        e.Post();
        // ApplyUpdates returns the number of rows refused, so anything above 0 means that this
        // payment was not saved.
        if (e.ApplyUpdates(0) > 0)
            throw Error("Nie zapisano zapłaty : " + std::to_string(z.klucz));
    }
    // Reached after all rows are saved; on an error above, the basket and its sums stay as they
    // were.
    Koszyk.EmptyDataSet();
    FSuma = 0;
    FRabat = 0;
}

std::vector<std::string> TobjERozliczenia::AnulujUtworzone()
{
    std::vector<std::string> bledy;
    TQelClientDataSet& e = pacjenci_.ERozliczenia;
    // Drops the row that could not be saved, so that a later ApplyUpdates does not send it again.
    if (e.Active() && e.ChangeCount() > 0)
        e.CancelUpdates();
    for (const std::int64_t klucz : utworzone_) {
        try {
            serwer_.AnulowanieZaplatyPacjentaDlaFirmy(pacjenci_.KluczPacjenta(), klucz);
        } catch (const std::exception& ex) {
            // One failed cancellation does not stop the others; its message goes to the caller,
            // who has to show it, as the keys are forgotten below.
            bledy.push_back("Nie anulowano zapłaty " + std::to_string(klucz) + " : " + ex.what());
        }
    }
    utworzone_.clear();
    return bledy;
}

// Allows a payment made here (SPOSOB "F") to be cancelled on the calendar day of its CZAS: one
// from 23:50 can no longer be cancelled at 00:10.
bool TobjERozliczenia::MoznaAnulowac()
{
    TQelClientDataSet& e = pacjenci_.ERozliczenia;
    return e.Active() && !e.IsEmpty() && Trim(e.FieldByName("SPOSOB").AsString()) == "F" &&
           DateOf(FieldDateIfPresent(e, "CZAS")) == DateOf(Teraz());
}

bool TobjERozliczenia::MoznaWybrac()
{
    TQelClientDataSet& e = pacjenci_.ERozliczenia;
    // The payment must have an amount above 0 and no invoice yet.
    return e.Active() && !e.IsEmpty() && e.FieldByName("MA").AsFloat() > 0 &&
           Trim(FieldTextIfPresent(e, "Faktura")).empty();
}

void TobjERozliczenia::Anuluj()
{
    if (!MoznaAnulowac())
        throw Error("Brak danych");
    TQelClientDataSet& e = pacjenci_.ERozliczenia;
    // The server goes first: if it refuses, the exception leaves the local row unchanged. The new
    // SPOSOB "A" then makes MoznaAnulowac refuse a second cancellation.
    serwer_.AnulowanieZaplatyPacjentaDlaFirmy(pacjenci_.KluczPacjenta(), FieldWhole(e, "KLUCZ"));
    e.Edit();
    e.FieldByName("SPOSOB").SetAsString("A");
    e.Post();
    if (e.ApplyUpdates(0) > 0)
        throw Error("Nie zapisano anulowania zapłaty");
}

} // namespace qel
