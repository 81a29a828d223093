// Calculated fields and status texts of orders, of the order list and of
// the procedures of an order.
#include "ZleceniaPola.h"

#include "JednostkiTerytorialne.h"
#include "OpisyMedyczne.h"
#include "PodmiotyNazwy.h"
#include "QelCalcFields.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"
#include "Skierowania.h"
#include "dPobyty.h"
#include "dZlecenia.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace qel {

namespace {

using calc::Set;
using calc::SetVariant;
using calc::SetDate;
using calc::OpenRow;
using calc::StateKey;

const TQelParamList& BuiltInPayers()
{
    static const TQelParamList list(StayDictionariesText());
    return list;
}

// The program's dictionary section when it has one; else the built-in
// texts of the order dictionaries and the payer types.
std::string Slownik(const ZleceniaCalcContext& c, const char* section, const std::string& code)
{
    if (code.empty())
        return {};
    if (c.Params && c.Params->FindSection(section))
        return c.Params->ReadAsString(section, code, "");
    if (BuiltInPayers().FindSection(section))
        return BuiltInPayers().ReadAsString(section, code, "");
    return OpisKoduZlecenia(section, code);
}

std::string DateFormat(const ZleceniaCalcContext& c)
{
    return c.Formats ? c.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat()) : LocaleDateFormat();
}

std::string FormatDate(const std::string& format, TDateTime d)
{
    return d == 0 ? std::string() : FormatDateTime(format, d);
}

TDateTime Dzis(const ZleceniaCalcContext& c) { return DateOf(c.Today != 0 ? c.Today : Today()); }

std::string Join(const std::vector<std::string>& parts, const std::string& sep)
{
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty())
            continue;
        if (!out.empty())
            out += sep;
        out += p;
    }
    return out;
}

std::string Col(TQelClientDataSet& q, const char* name)
{
    DataSetField* f = q.FindField(name);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

// The ZnanyLekarz booking texts (patient -1): the booker is kept on the order.
void ZnanyLekarzTexts(TQelFields& f)
{
    const std::string nazwImie = TrimmedTextIfPresent(f, "ZNL_NAZWISKO") + " " + TrimmedTextIfPresent(f, "ZNL_IMIE");
    Set(f, "NazwImie", "Znany Lekarz : " + nazwImie);
    Set(f, "NazwImieAdres", "Znany Lekarz : " + nazwImie);
    Set(f, "ZNL_NazwImie", nazwImie);
    Set(f, "ZNL_NazwImieTel", nazwImie + ", tel. " + TrimmedTextIfPresent(f, "ZNL_TELEFON"));
}

std::string OpisRodzajuP1(const std::string& kod)
{
    static const std::pair<const char*, const char*> kinds[] = {
        {"SPC", "P1 - skier. do specjalisty"}, {"DGN", "P1 - skier. na bad. diagn."},
        {"ZBG", "P1 - skier. na zabieg"},      {"REH", "P1 - skier. na rehabilitację"},
        {"SZP", "P1 - skier. do szpitala"},    {"P1_RL", "P1 - pobrane do realizacji"},
        {"P1_OD", "P1 - odmowa realizacji"}};
    for (const auto& [code, text] : kinds)
        if (kod == code)
            return text;
    return {};
}

// The P1 texts shared by the order and the list.
void P1Texts(TQelFields& f)
{
    Set(f, "OpisRodzajuP1", OpisRodzajuP1(TrimmedTextIfPresent(f, "P1_RODZAJ")));
    const std::string kod = TrimmedTextIfPresent(f, "P1_KOD_DOSTEPU");
    const std::string pin = kod.substr(0, std::min<std::size_t>(4, kod.size()));
    Set(f, "P1_PIN", pin);
    Set(f, "P1_PIN_opis", pin.empty() ? std::string() : "PIN : " + pin);
    char numer[32];
    std::snprintf(numer, sizeof numer, "S%021lld", static_cast<long long>(FieldIntIfPresent(f, "KLUCZ")));
    Set(f, "P1_numer", numer);
}

// The state in words; the order form alone has a text of its own for "O".
std::string OpisStanu(TQelFields& f, const ZleceniaCalcContext& c, bool formularz)
{
    const std::string stan = TrimmedTextIfPresent(f, "STAN");
    const TDateTime naKiedy = FieldDateIfPresent(f, "NA_KIEDY");
    if (stan == "D" && TrimmedTextIfPresent(f, "ANULOWANO") == "T")
        return "Anulowano";
    if (formularz && stan == "O")
        return "Obsługiwane";
    if (stan == "D" && naKiedy != 0 && naKiedy < Dzis(c))
        return "Nie zrealizowane";
    if (stan == "D" && TrimmedTextIfPresent(f, "GOTOWOSC") == "T")
        return "Gotowy do wizyty";
    return Slownik(c, "StanZlecenia", stan);
}

std::string OpisTypuWizyty(TQelFields& f, const ZleceniaCalcContext& c)
{
    if (FieldIntIfPresent(f, "UTWORZYL") < 0)
        return FieldIntIfPresent(f, "PODTYP") == 1 ? "wideo konsultacja" : "e-rezerwacja";
    return Slownik(c, "TypWizytyWGabinecie", TrimmedTextIfPresent(f, "TYPWIZYTY"));
}

std::int64_t DniMiedzy(TDateTime od, TDateTime doDnia)
{
    if (od == 0 || doDnia == 0 || DateOf(od) >= DateOf(doDnia))
        return 0;
    return static_cast<std::int64_t>(std::llround(DateOf(doDnia) - DateOf(od)));
}

using Person = OdczytyListyZlecen::Osoba;

// The columns the person texts and the doctor's specialities are made of.
bool ReadPerson(TQelClientDataSet& q, std::int64_t klucz, const ZleceniaCalcContext& c, Person& p)
{
    if (!OpenRow(q, "SELECT NAZWISKO, IMIE, PESEL, SYMBOL, SPEC1, SPEC2, GRUPASPEC, SPECJALNOSC FROM OSOBY WHERE KLUCZ = ?",
                 {Variant(klucz)}))
        return false;
    p.nazwisko = Col(q, "NAZWISKO");
    p.imie = Col(q, "IMIE");
    p.pesel = Col(q, "PESEL");
    p.symbol = Col(q, "SYMBOL");
    p.specjalnosci = OpisSpecjalnosciLekarza(q, c.Params);
    q.Close();
    return true;
}

using Unit = OdczytyListyZlecen::Jednostka;

// The patient's columns an order shows.
constexpr const char* kPolaPacjenta[] = {"NAZWISKO", "IMIE", "PESEL", "ADRKODPOCZTOWY",
                                         "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM", "ADRLOKAL"};

// The units and persons a calculation reads: those the open list has read
// already, else each once for the record (one named in several roles of the
// order, as the order's and the issuing unit, is read once).
class RowReads {
public:
    explicit RowReads(const ZleceniaCalcContext& c) : c_(c), o_(c.Odczyty ? *c.Odczyty : wlasne_) {}
    // Null when there is no such unit or nothing to read with.
    const Unit* UnitOf(std::int64_t klucz)
    {
        if (klucz <= 0 || !c_.Query)
            return nullptr;
        auto [it, nowy] = o_.jednostki.try_emplace(klucz);
        if (nowy && OpenRow(*c_.Query, "SELECT NAZWA, IDENT, GRUPA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)})) {
            it->second = Unit{Col(*c_.Query, "NAZWA"), Col(*c_.Query, "IDENT"), Col(*c_.Query, "GRUPA")};
            c_.Query->Close();
        }
        return it->second ? &*it->second : nullptr;
    }
    const Person* PersonOf(std::int64_t klucz)
    {
        if (klucz <= 0 || !c_.Query)
            return nullptr;
        auto [it, nowy] = o_.osoby.try_emplace(klucz);
        if (Person p; nowy && ReadPerson(*c_.Query, klucz, c_, p))
            it->second = std::move(p);
        return it->second ? &*it->second : nullptr;
    }
    // The patient's columns of kPolaPacjenta, in that order.
    const std::vector<std::string>* PatientOf(std::int64_t klucz)
    {
        if (klucz <= 0 || !c_.Query)
            return nullptr;
        auto [it, nowy] = o_.pacjenci.try_emplace(klucz);
        if (nowy && OpenRow(*c_.Query,
                            "SELECT NAZWISKO, IMIE, PESEL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL "
                            "FROM PACJENCI WHERE KLUCZ = ?",
                            {Variant(klucz)})) {
            std::vector<std::string> dane;
            for (const char* name : kPolaPacjenta)
                dane.push_back(Col(*c_.Query, name));
            it->second = std::move(dane);
            c_.Query->Close();
        }
        return it->second ? &*it->second : nullptr;
    }
    std::string DiagnosisOf(const std::string& kod)
    {
        if (!c_.Query)
            return {};
        auto [it, nowy] = o_.rozpoznania.try_emplace(kod);
        if (nowy)
            it->second = OpisICD10(*c_.Query, kod);
        return it->second;
    }

private:
    const ZleceniaCalcContext& c_;
    OdczytyListyZlecen wlasne_;
    OdczytyListyZlecen& o_;
};

// The person fields of one role (prefix Zlc_, wyk_, blk_, Do_).
void PersonFields(TQelFields& f, RowReads& r, const std::string& prefix, std::int64_t klucz)
{
    const Person* p = r.PersonOf(klucz);
    if (!p)
        return;
    auto set = [&](const char* suffix, const std::string& v) { Set(f, (prefix + suffix).c_str(), v); };
    set("OsobyNazwisko", p->nazwisko);
    set("OsobyImie", p->imie);
    set("OsobyNazwImie", p->nazwisko + " " + p->imie);
    set("OsobyPesel", p->pesel);
    set("OsobySymbol", p->symbol);
    if (!p->specjalnosci.empty())
        set("OsobySpecjalnosci", p->specjalnosci);
}

void UnitFields(TQelFields& f, RowReads& r, const char* nazwa, const char* grupa, std::int64_t klucz)
{
    if (const Unit* u = r.UnitOf(klucz)) {
        Set(f, nazwa, u->nazwa);
        if (grupa)
            Set(f, grupa, u->grupa);
    }
}

void ProcedureFields(TQelFields& f, const ZleceniaCalcContext& c, bool kodNFZ)
{
    const std::int64_t procedura = FieldIntIfPresent(f, "PROCEDURA");
    if (procedura <= 0 || !c.Query)
        return;
    if (OpenRow(*c.Query, "SELECT NAZWA, MKPM, SYMBOL, KODBADANIANFZ FROM PROCEDURY WHERE KLUCZ = ?",
                {Variant(procedura)})) {
        Set(f, "OpisProcedury", Col(*c.Query, "NAZWA"));
        Set(f, "MKPM", Col(*c.Query, "MKPM"));
        Set(f, "Symbol", Col(*c.Query, "SYMBOL"));
        if (kodNFZ)
            Set(f, "KodBadaniaNFZ", Col(*c.Query, "KODBADANIANFZ"));
        c.Query->Close();
    }
}

std::string StaffKind(std::int64_t podTypDod)
{
    switch (podTypDod) {
    case 0: return "Pielęgniarka";
    case 1: return "Opiek.medyczna";
    case 2: return "Fizjoterapeuta";
    case 3: return "Rehabilitant";
    default: return {};
    }
}

std::string OneLine(const std::string& text)
{
    std::string out;
    for (char ch : text)
        out += (ch == '\r' || ch == '\n') ? ' ' : ch;
    return Trim(out);
}

// The signature record of a doctor's order and its last change.
void SignatureOfOrder(TQelFields& f, const ZleceniaCalcContext& c)
{
    const std::int64_t klucz = FieldIntIfPresent(f, "KLUCZ");
    TDateTime podpisano = 0, zmiana = 0;
    if (c.Query && klucz > 0 &&
        OpenRow(*c.Query,
                "SELECT FIRST 1 P.UTWORZONO, P.OSTATNIA_ZMIANA FROM POZYCJEHISTORIXML P JOIN HISTORIAXML H ON H.KLUCZ "
                "= P.HISTORIAXML WHERE H.PACJENT = ? AND H.POBYT = ? AND COALESCE(H.WIZYTA, 0) = 0 AND "
                "(H.OSTATNIO_PODPISANE IS NOT NULL OR H.OSTATNI_LP_PE > 0) AND P.RODZAJ = 'PE' AND P.TYP_DANYCH = "
                "'SZL' AND P.KLUCZ_DANYCH = ? ORDER BY P.LP DESC",
                {Variant(FieldIntIfPresent(f, "PACJENT")), Variant(FieldIntIfPresent(f, "POBYT")), Variant(klucz)})) {
        auto d = [&](const char* n) {
            DataSetField* x = c.Query->FindField(n);
            return x && !x->IsNull() ? x->AsDateTime() : 0;
        };
        podpisano = d("UTWORZONO");
        zmiana = d("OSTATNIA_ZMIANA");
        c.Query->Close();
    } else {
        zmiana = std::max(FieldDateIfPresent(f, "UTWORZONO"), FieldDateIfPresent(f, "ZMIENIANO"));
        if (c.Query && klucz > 0 &&
            OpenRow(*c.Query, "SELECT MAX(UTWORZONO) AS U, MAX(ZMIENIANO) AS Z FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ?",
                    {Variant(klucz)})) {
            for (const char* n : {"U", "Z"})
                if (DataSetField* x = c.Query->FindField(n); x && !x->IsNull())
                    zmiana = std::max(zmiana, x->AsDateTime());
            c.Query->Close();
        }
    }
    OpisPodpisuZlecenia(f, podpisano, zmiana, DateFormat(c));
}

} // namespace

const std::vector<std::string>& ZaleznosciZlecen()
{
    static const std::vector<std::string> lines = {
        "OpisPacjenta=PACJENT",      "NazwaZakladu=ZAKLAD",          "zlc_NazwaZakladu=ZLC_ZAKLAD",
        "wyk_NazwaZakladu=WYK_ZAKLAD", "zlc_OpisOsoby=ZLC_OSOBA",    "Do_OpisOsoby=DO_KOGO",
        "Do_OsobyNazwImie=DO_KOGO",  "wyk_OpisOsoby=WYK_OSOBA",      "OpisSerii=KONTYNUACJA",
        "OpisStanu=stan;na_kiedy",   "OpisTypu=Typ",                 "Mat_lab_pobral_opis=Mat_lab_pobral",
        "OpisTypuWizyty=TypWizyty",  "OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI", "OpisRodzaju=RODZAJ;WYK_DATA",
        "SaPochodne=Klucz",          "OpisZlecenia=STAN;RODZAJ;NA_KIEDY;P1_rodzaj;P1_status",
        "OpisProcedury=Procedura",   "blk_OpisOsoby=BLOK_DO_KOGO",   "blk_NazwaZakladu=BLOK"};
    return lines;
}

const std::vector<std::string>& ZaleznosciWykazuZlecen()
{
    static const std::vector<std::string> lines = {
        "NazwImie=Nazwisko;Imie", "NazwImieAdres=Nazwisko;Imie;AdrMiejscowosc;AdrUlica", "OpisStanu=Stan",
        "Do_osobyNazwImie=Do_osobyNazwisko;Do_osobyImie", "TelefonyZWykazu=Pacjent", "OpisTypuWizyty=TypWizyty",
        "OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI"};
    return lines;
}

const std::vector<std::string>& ZaleznosciProcedurZlecenia()
{
    static const std::vector<std::string> lines = {"OpisProcedury=Procedura", "wyk_OsobyNazwImie=wyk_osoba",
                                                   "MKPM=Procedura", "Symbol=Procedura"};
    return lines;
}

const std::vector<std::pair<std::string, int>>& PolaWyliczaneZlecen()
{
    static const std::vector<std::pair<std::string, int>> fields = [] {
        std::vector<std::pair<std::string, int>> v = {
            {"NazwImie", 50}, {"NAZWISKO", 50}, {"IMIE", 20}, {"PESEL", 11}, {"ADRKODPOCZTOWY", 6},
            {"ADRMIEJSCOWOSC", 40}, {"ADRULICA", 50}, {"ADRDOM", 10}, {"ADRLOKAL", 5}, {"Adres", 100},
            {"NazwImieAdres", 150}, {"NazwaZakladu", 100}, {"zlc_NazwaZakladu", 100}, {"zlc_IdentZakladu", 15},
            {"wyk_NazwaZakladu", 100}, {"wyk_GrupaZakladu", 1}, {"blk_NazwaZakladu", 100}, {"blk_GrupaZakladu", 1},
            {"zlc_Zaklad_osoba", 150}, {"Do_OsobyIProcedura", 150}, {"OpisStanu", 60}, {"OpisTypu", 25},
            {"OpisRodzaju", 25}, {"OpisZlecenia", 80}, {"OpisNa_kiedy", 40}, {"OpisSerii", 1},
            {"OpisPrzypadku", 10}, {"OpisTypuWizyty", 30}, {"OpisPlatnika", 30}, {"OpisProcedury", 250},
            {"MKPM", 15}, {"Symbol", 15}, {"KodBadaniaNFZ", 15}, {"OpisDlaPielegniarki", 150},
            {"Mat_lab_pobral_opis", 50}, {"SaPochodne", -1}, {"SaProcedury", -1}, {"DataZlecenia", 0},
            {"OpisZleceniaLekarskiego", 100}, {"JestPodpis", -1}, {"OpisPodpisu", 10}, {"ZmianyPoPodpisie", -1},
            {"ZNL_NazwImie", 80}, {"ZNL_NazwImieTel", 100}, {"ID_KOLCE_DILO", 15}, {"OpisRodzajuP1", 60},
            {"P1_PIN", 4}, {"P1_PIN_opis", 12}, {"P1_numer", 22}, {"OpisP1", 80}, {"OpisStatusuP1", 50},
            {"DaneDostepuP1", 150}, {"P1", 1}, {"Skr_firma_opis", 150}, {"Skr_firma_regon", 15},
            {"Skr_osoba_opis", 60}, {"Skr_osoba_pesel", 11}, {"Skr_osoba_prawo", 15},
            {"skr_osoba_typ_personelu", 3}, {"Skr_zaklad_opis", 80}, {"OpisChoroby", 200},
            {"OpisSkierowania", 150}, {"OPIS_DOK_UBEZP_GMINA", 80}};
        for (const char* prefix : {"Zlc_", "wyk_", "blk_", "Do_"})
            for (const auto& [suffix, size] : std::initializer_list<std::pair<const char*, int>>{
                     {"OsobyNazwisko", 50}, {"OsobyImie", 20}, {"OsobyNazwImie", 50}, {"OsobyPesel", 11},
                     {"OsobySymbol", 15}, {"OsobySpecjalnosci", 100}})
                v.emplace_back(std::string(prefix) + suffix, size);
        return v;
    }();
    return fields;
}

const std::vector<std::pair<std::string, int>>& PolaWyliczaneWykazuZlecen()
{
    static const std::vector<std::pair<std::string, int>> fields = {
        {"NazwImie", 50}, {"Adres", 100}, {"NazwImieAdres", 150}, {"Do_OsobyNazwImie", 50}, {"OpisStanu", 25},
        {"OpisStanuSlownik", 25}, {"TelefonyZWykazu", 50}, {"OpisTypuWizyty", 30}, {"OpisPlatnika", 30},
        {"Na_kiedy_zaok", 0}, {"Zlc_osobyNazwiskoImie", 70}, {"DOK_UBEZP_TYP_INSTYTUCJIUMOWY", 1},
        {"OpisChoroby", 200}, {"OpisProcedury", 250}, {"MKPM", 15}, {"Symbol", 15}, {"OpisProceduryIUwagi", 300},
        {"blk_NazwaZakladu", 100}, {"blk_GrupaZakladu", 1}, {"blk_OsobyNazwisko", 50}, {"blk_OsobyImie", 20},
        {"blk_OsobyNazwImie", 50}, {"blk_OsobyPesel", 11}, {"blk_OsobySymbol", 15}, {"Dni_oczek_plan", -2},
        {"Dni_oczek_realizacja", -2}, {"Na_kiedy_data", 0}, {"OpisPilnosci", 25}, {"OpisRodzajuIStanu", 50},
        {"Zlc_OsobaZaklad", 100}, {"ZNL_NazwImie", 80}, {"SaUwagi", 1}, {"OpisRodzajuP1", 60}, {"P1_PIN", 4},
        {"P1_numer", 22}, {"OpisP1", 80}, {"OpisStatusuP1", 30}, {"OpisProgramMed", 30}};
    return fields;
}

void OpisPodpisuZlecenia(TQelFields& f, TDateTime podpisano, TDateTime ostatniaZmiana, const std::string& dateFormat)
{
    const std::string format = dateFormat + " HH:nn";
    if (podpisano != 0) {
        SetVariant(f, "JestPodpis", Variant(true));
        Set(f, "OpisPodpisu", "PODPISANE");
        std::string opis = "Podpisano " + FormatDateTime(format, podpisano);
        const bool zmiany = ostatniaZmiana > podpisano;
        SetVariant(f, "ZmianyPoPodpisie", Variant(zmiany));
        if (zmiany)
            opis += ", zmieniano : " + FormatDateTime(format, ostatniaZmiana);
        Set(f, "OpisZleceniaLekarskiego", opis);
    } else {
        SetVariant(f, "JestPodpis", Variant(false));
        Set(f, "OpisPodpisu", "");
        SetVariant(f, "ZmianyPoPodpisie", Variant(false));
        Set(f, "OpisZleceniaLekarskiego", "Ostatnie zmiany " + FormatDate(format, ostatniaZmiana));
    }
}

TDateTime ZaokraglijNaKiedy(TDateTime naKiedy, const std::string& zaokraglenie, TDateTime dyzurOd, TDateTime dyzurDo,
                            std::int64_t limitW, std::int64_t jednorazowo)
{
    if (naKiedy == 0)
        return 0;
    if (dyzurDo != 0 && naKiedy >= dyzurDo && jednorazowo > 1)
        return dyzurDo - static_cast<double>(limitW) / 1440.0;
    const std::string krok = Trim(zaokraglenie).empty() ? "15" : Trim(zaokraglenie);
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    DecodeDateTime(naKiedy, y, m, d, h, n, s, ms);
    if (krok == "10" || krok == "15" || krok == "20" || krok == "30") {
        const int step = std::stoi(krok);
        n -= n % step;
    } else if (krok == "60") {
        n = 0;
    }
    TDateTime out = EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0);
    if (dyzurOd != 0 && out < dyzurOd)
        out = dyzurOd;
    return out;
}

void WyliczPolaZlecenia(TQelFields& f, const ZleceniaCalcContext& c)
{
    const bool lekarskie = StateKey(f, "CALCULATE", "ZLECENIALEKARSKIE");
    const std::string format = DateFormat(c);
    const std::string typ = TrimmedTextIfPresent(f, "TYP");
    const std::string rodzaj = TrimmedTextIfPresent(f, "RODZAJ");
    const TDateTime naKiedy = FieldDateIfPresent(f, "NA_KIEDY");

    SetDate(f, "DataZlecenia", DateOf(FieldDateIfPresent(f, "DATA")));
    const std::string przypadek = TrimmedTextIfPresent(f, "PRZYPADEK");
    Set(f, "OpisPrzypadku", przypadek == "1" ? "Stabilny" : przypadek == "2" ? "Pilny" : " ");

    const std::int64_t pacjent = FieldIntIfPresent(f, "PACJENT");
    RowReads odczyty(c);
    if (!lekarskie && pacjent != 0 && f.CanCalculate("OpisPacjenta")) {
        if (pacjent == -1) {
            ZnanyLekarzTexts(f);
        } else if (const std::vector<std::string>* dane = odczyty.PatientOf(pacjent)) {
            for (std::size_t i = 0; i < std::size(kPolaPacjenta); ++i)
                if (TQelField* field = f.FindField(kPolaPacjenta[i]); field && IsCalculatedKind(field->FieldKind()))
                    field->SetAsString((*dane)[i]);
            Set(f, "NazwImie", NazwiskoImieZPol(f));
            Set(f, "Adres", AdresZPol(f));
            Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
        }
    }
    if (f.CanCalculate("NazwaZakladu"))
        if (const Unit* u = odczyty.UnitOf(FieldIntIfPresent(f, "ZAKLAD"))) {
            Set(f, "NazwaZakladu", u->nazwa);
            Set(f, "zlc_IdentZakladu", u->ident);
        }
    if (!lekarskie) {
        const std::int64_t zlcZaklad = FieldIntIfPresent(f, "ZLC_ZAKLAD");
        if (zlcZaklad > 0) {
            if (f.CanCalculate("zlc_NazwaZakladu"))
                UnitFields(f, odczyty, "zlc_NazwaZakladu", nullptr, zlcZaklad);
        } else if (zlcZaklad == 0 && FieldIntIfPresent(f, "POBYT") > 0 && c.Query &&
                   OpenRow(*c.Query, "SELECT RODZAJ FROM POBYTY WHERE KLUCZ = ?", {Variant(FieldIntIfPresent(f, "POBYT"))})) {
            const std::string kind = Col(*c.Query, "RODZAJ");
            c.Query->Close();
            if (kind == "T")
                Set(f, "zlc_NazwaZakladu", "Internet");
            else if (kind == "Z")
                Set(f, "zlc_NazwaZakladu", "Znany Lekarz");
        }
        if (f.CanCalculate("wyk_NazwaZakladu"))
            UnitFields(f, odczyty, "wyk_NazwaZakladu", "wyk_GrupaZakladu", FieldIntIfPresent(f, "WYK_ZAKLAD"));
        if (f.CanCalculate("blk_NazwaZakladu"))
            UnitFields(f, odczyty, "blk_NazwaZakladu", "blk_GrupaZakladu", FieldIntIfPresent(f, "BLOK"));
    }
    if (f.CanCalculate("zlc_OpisOsoby"))
        PersonFields(f, odczyty, "Zlc_", FieldIntIfPresent(f, "ZLC_OSOBA"));
    Set(f, "zlc_Zaklad_osoba", Join({TrimmedTextIfPresent(f, "Zlc_OsobyNazwImie"), TrimmedTextIfPresent(f, "zlc_NazwaZakladu")}, ", "));

    if (lekarskie) {
        SignatureOfOrder(f, c);
    } else {
        if (f.CanCalculate("OpisProcedury"))
            ProcedureFields(f, c, true);
        if (f.CanCalculate("Do_OpisOsoby"))
            PersonFields(f, odczyty, "Do_", FieldIntIfPresent(f, "DO_KOGO"));
        if (typ != "P") {
            Set(f, "Do_OsobyIProcedura", TrimmedTextIfPresent(f, "Do_OsobyNazwImie"));
            Set(f, "OpisDlaPielegniarki", Join({TrimmedTextIfPresent(f, "wyk_NazwaZakladu"), TrimmedTextIfPresent(f, "Do_OsobyNazwImie")}, ", "));
        } else {
            const std::string opis =
                Join({StaffKind(FieldIntIfPresent(f, "PODTYPDOD")), FieldIntIfPresent(f, "PODTYP") == 2 ? "zestaw procedur" : TrimmedTextIfPresent(f, "OpisProcedury")},
                     " - ");
            Set(f, "Do_OsobyIProcedura", opis);
            Set(f, "OpisDlaPielegniarki", opis);
        }
        if (f.CanCalculate("wyk_OpisOsoby"))
            PersonFields(f, odczyty, "wyk_", FieldIntIfPresent(f, "WYK_OSOBA"));
        if (f.CanCalculate("blk_OpisOsoby"))
            PersonFields(f, odczyty, "blk_", FieldIntIfPresent(f, "BLOK_DO_KOGO"));
        const std::int64_t klucz = FieldIntIfPresent(f, "KLUCZ");
        if (typ == "P" && rodzaj == "S" && pacjent > 0 && klucz > 0 && c.Query) {
            const bool jest = OpenRow(*c.Query, "SELECT FIRST 1 1 AS X FROM HISTORIA WHERE PACJENT = ? AND ZLECENIE = ?",
                                      {Variant(pacjent), Variant(klucz)});
            c.Query->Close();
            SetVariant(f, "SaProcedury", Variant(jest));
        }
        if (typ == "L" && rodzaj == "S" && pacjent > 0 && klucz > 0 && c.Query && f.CanCalculate("SaPochodne")) {
            const bool jest = OpenRow(*c.Query,
                                      "SELECT FIRST 1 1 AS X FROM ZLECENIA WHERE PACJENT = ? AND TYP = 'L' AND RODZAJ = "
                                      "'J' AND KONTYNUACJA = ?",
                                      {Variant(pacjent), Variant(klucz)});
            c.Query->Close();
            SetVariant(f, "SaPochodne", Variant(jest));
        }
        if (const std::int64_t pobral = FieldIntIfPresent(f, "MAT_LAB_POBRAL");
            pobral > 0 && c.Query && f.CanCalculate("Mat_lab_pobral_opis")) {
            if (const Person* p = odczyty.PersonOf(pobral))
                Set(f, "Mat_lab_pobral_opis", p->nazwisko + " " + p->imie);
        }
        if (c.Query) {
            ReferralContext referral;
            TQelClientDataSet& q = *c.Query;
            referral.OpisICD10 = [&odczyty](const std::string& kod) { return odczyty.DiagnosisOf(kod); };
            referral.OpisKoduTerytorialnego = [params = c.Params](const std::string& kod) {
                return OpisKoduTerytorialnego(kod, params);
            };
            referral.DateFormat = format;
            referral.WlasnaFirma = c.Variables ? c.Variables->ReadAsInteger("Firma", "Klucz", 0) : 0;
            WyliczPolaSkierowania(f, q, referral);
        }
    }

    const std::string stan = TrimmedTextIfPresent(f, "STAN");
    if (lekarskie) {
        std::string opis;
        if (stan == "D")
            opis = "BIEŻĄCE";
        else {
            const TDateTime dzis = Dzis(c);
            const TDateTime wyk = FieldDateIfPresent(f, "WYK_DATA");
            opis = FieldDateIfPresent(f, "DATA") < dzis && (wyk == 0 || wyk < dzis) ? "ZAMKNIĘTE" : "DOSTĘPNE";
        }
        Set(f, "OpisStanu", opis);
    } else {
        if (f.CanCalculate("OpisTypuWizyty"))
            Set(f, "OpisTypuWizyty", OpisTypuWizyty(f, c));
        if (f.CanCalculate("OpisPlatnika"))
            Set(f, "OpisPlatnika", Slownik(c, "DokUbezp_TypPlatnika", TrimmedTextIfPresent(f, "DOK_UBEZP_TYP_INSTYTUCJI")));
        P1Texts(f);
        const std::string opisStanu = OpisStanu(f, c, true);
        Set(f, "OpisStanu", opisStanu);
        Set(f, "OpisTypu", Slownik(c, "TypZlecenia", typ));
        Set(f, "OpisSerii", FieldIntIfPresent(f, "KONTYNUACJA") > 0 ? "S" : "");
        if (f.CanCalculate("OpisRodzaju"))
            Set(f, "OpisRodzaju", rodzaj == "S" ? "Stałe do " + FormatDate(format, naKiedy)
                                                : Slownik(c, "PilnoscZlecenia", TrimmedTextIfPresent(f, "PILNOSC")));
        std::string opisZlecenia;
        if (stan == "W" || rodzaj != "S") {
            opisZlecenia =
                TrimmedTextIfPresent(f, "P1_RODZAJ").empty() ? opisStanu : Join({OpisRodzajuP1(TrimmedTextIfPresent(f, "P1_RODZAJ")), opisStanu}, ", ");
        } else {
            const std::string podRodzaj = TrimmedTextIfPresent(f, "PODRODZAJ");
            const std::int64_t coDni = FieldIntIfPresent(f, "CO_DNI");
            if (podRodzaj == "D")
                opisZlecenia = "Doraźne";
            else if (podRodzaj == "B" && coDni > 0)
                opisZlecenia = "Bezterminowe co dni " + std::to_string(coDni);
            else if (podRodzaj == "B")
                opisZlecenia = "Bezterminowe";
            else if (coDni <= 0)
                opisZlecenia = "Stałe do " + FormatDate(format, naKiedy);
            else
                opisZlecenia = "Do " + FormatDate(format, naKiedy) + " co dni " + std::to_string(coDni);
        }
        Set(f, "OpisZlecenia", opisZlecenia);
    }
    Set(f, "OpisNa_kiedy", (rodzaj == "S" ? "Stałe do " : "Na ") + FormatDate(format, naKiedy));

    // P1 state and access data.
    if (!TrimmedTextIfPresent(f, "P1_ID_ZADANIA").empty())
        Set(f, "OpisP1", "Skierowanie zostało wysłane i oczekuje na akceptację w P1");
    else if (!TrimmedTextIfPresent(f, "P1_KLUCZ").empty())
        Set(f, "OpisP1", "Skierowanie zostało wysłane i zaakceptowane w P1");
    else
        Set(f, "OpisP1", "");
    const std::string status = TrimmedTextIfPresent(f, "P1_STATUS");
    Set(f, "OpisStatusuP1", status.empty() ? std::string() : "Status w P1 : " + status);
    const std::string kod = TrimmedTextIfPresent(f, "P1_KOD_DOSTEPU"), kluczP1 = TrimmedTextIfPresent(f, "P1_KLUCZ");
    Set(f, "DaneDostepuP1", Join({kod.empty() ? std::string() : "kod P1 : " + kod,
                                  kluczP1.empty() ? std::string() : "klucz P1 : " + kluczP1},
                                 ", "));
    Set(f, "P1", !TrimmedTextIfPresent(f, "SKR_ROOT").empty() && !TrimmedTextIfPresent(f, "SKR_EXTENSION").empty() ? "E" : "");
    const std::string kolce = TrimmedTextIfPresent(f, "ID_KOLCE");
    Set(f, "ID_KOLCE_DILO", kolce.empty() ? TrimmedTextIfPresent(f, "ID_DILO") : kolce);
}

void WyliczPolaWykazuZlecen(TQelFields& f, const ZleceniaCalcContext& c)
{
    const std::int64_t pacjent = FieldIntIfPresent(f, "PACJENT");
    if (f.CanCalculate("NazwImie") || f.CanCalculate("NazwImieAdres")) {
        if (pacjent > 0) {
            Set(f, "NazwImie", NazwiskoImieZPol(f));
            Set(f, "Adres", AdresZPol(f));
            Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
        } else if (pacjent == -1) {
            ZnanyLekarzTexts(f);
        }
    }
    if (f.CanCalculate("Do_osobyNazwImie"))
        Set(f, "Do_OsobyNazwImie", TrimmedTextIfPresent(f, "DO_OSOBYNAZWISKO") + " " + TrimmedTextIfPresent(f, "DO_OSOBYIMIE"));
    const std::string stan = TrimmedTextIfPresent(f, "STAN");
    Set(f, "OpisStanuSlownik", Slownik(c, "StanZlecenia", stan));
    if (StateKey(f, "CALCULATE", "MOBILE"))
        return;

    const std::string opisStanu = OpisStanu(f, c, false);
    Set(f, "OpisStanu", opisStanu);
    Set(f, "OpisPilnosci", Slownik(c, "PilnoscZlecenia", TrimmedTextIfPresent(f, "PILNOSC")));
    const TDateTime naKiedy = FieldDateIfPresent(f, "NA_KIEDY");
    if (TrimmedTextIfPresent(f, "RODZAJ") == "S")
        Set(f, "OpisRodzajuIStanu", "Stałe do " + FormatDate("dd-mm-yyyy", naKiedy));
    else if (stan == "D")
        Set(f, "OpisRodzajuIStanu", opisStanu + " na " + FormatDate("dd-mm-yyyy", naKiedy));
    else if (stan == "W")
        Set(f, "OpisRodzajuIStanu", opisStanu + " " + FormatDate("dd-mm-yyyy", FieldDateIfPresent(f, "WYK_DATA")));
    else
        Set(f, "OpisRodzajuIStanu", opisStanu);
    const std::string zlcOsoba = TrimmedTextIfPresent(f, "ZLC_OSOBYNAZWISKO") + " " + TrimmedTextIfPresent(f, "ZLC_OSOBYIMIE");
    Set(f, "Zlc_OsobaZaklad", Join({Trim(zlcOsoba), TrimmedTextIfPresent(f, "ZLC_NAZWAZAKLADU")}, ", "));
    if (f.CanCalculate("OpisTypuWizyty"))
        Set(f, "OpisTypuWizyty", OpisTypuWizyty(f, c));
    if (f.CanCalculate("OpisPlatnika"))
        Set(f, "OpisPlatnika", Slownik(c, "DokUbezp_TypPlatnika", TrimmedTextIfPresent(f, "DOK_UBEZP_TYP_INSTYTUCJI")));
    Set(f, "Zlc_osobyNazwiskoImie", zlcOsoba);
    SetDate(f, "Na_kiedy_data", DateOf(naKiedy));
    const TDateTime data = FieldDateIfPresent(f, "DATA");
    SetVariant(f, "Dni_oczek_plan", Variant(DniMiedzy(data, naKiedy)));
    SetVariant(f, "Dni_oczek_realizacja", Variant(DniMiedzy(data, FieldDateIfPresent(f, "WYK_DATA"))));

    if (pacjent > 0 && c.Query && StateKey(f, "PACJENT", "PELNEDANE") && f.CanCalculate("TelefonyZWykazu")) {
        TQelClientDataSet& q = *c.Query;
        q.QuickExecSQL("SELECT TELEFON FROM TELEFONY WHERE TYPDOTYCZY = 'C' AND DOTYCZY = ? AND COALESCE(AKTUALNY, '') "
                       "<> 'N' ORDER BY KLUCZ",
                       {}, {Variant(pacjent)});
        std::vector<std::string> numbers;
        for (q.First(); !q.Eof(); q.Next())
            numbers.push_back(Col(q, "TELEFON"));
        q.Close();
        Set(f, "TelefonyZWykazu", Join(numbers, ", "));
    }
    if (const std::int64_t dyzur = FieldIntIfPresent(f, "DYZUR");
        dyzur > 0 && c.Query && StateKey(f, "CALCULATE", "NA_KIEDY_ZAOK") && f.CanCalculate("Na_kiedy_zaok") &&
        OpenRow(*c.Query, "SELECT ZAOKRAGLENIEMINUT, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO FROM DYZUR WHERE KLUCZ = ?",
                {Variant(dyzur)})) {
        TQelClientDataSet& q = *c.Query;
        auto d = [&](const char* n) { return q.FieldByName(n).IsNull() ? 0 : q.FieldByName(n).AsDateTime(); };
        const TDateTime zaok = ZaokraglijNaKiedy(naKiedy, Col(q, "ZAOKRAGLENIEMINUT"), d("DATA_OD"), d("DATA_DO"),
                                                 q.FieldByName("LIMIT_W").AsInteger(),
                                                 q.FieldByName("JEDNORAZOWO").AsInteger());
        q.Close();
        SetDate(f, "Na_kiedy_zaok", zaok);
    }
    if (f.CanCalculate("DOK_UBEZP_TYP_INSTYTUCJIUMOWY")) {
        const std::string typ = TrimmedTextIfPresent(f, "DOK_UBEZP_TYP_INSTYTUCJI");
        Set(f, "DOK_UBEZP_TYP_INSTYTUCJIUMOWY", FieldIntIfPresent(f, "SKR_FIRMA") != 0 && typ == "P" ? "U" : typ);
    }
    if (c.Query)
        Set(f, "OpisChoroby", OpisICD10(*c.Query, TrimmedTextIfPresent(f, "CHOROBA")));
    const std::string uwagi = OneLine(TrimmedTextIfPresent(f, "UWAGI"));
    if (FieldIntIfPresent(f, "PROCEDURA") > 0) {
        ProcedureFields(f, c, false);
        const std::string opis = TrimmedTextIfPresent(f, "OpisProcedury");
        Set(f, "OpisProceduryIUwagi", uwagi.empty() ? opis : opis + " (" + uwagi + ")");
    } else {
        Set(f, "OpisProceduryIUwagi", uwagi);
    }
    RowReads odczyty(c);
    UnitFields(f, odczyty, "blk_NazwaZakladu", "blk_GrupaZakladu", FieldIntIfPresent(f, "BLOK"));
    PersonFields(f, odczyty, "blk_", FieldIntIfPresent(f, "BLOK_DO_KOGO"));
    if (stan == "W" && TrimmedTextIfPresent(f, "TYP") == "B" && c.Query &&
        OpenRow(*c.Query, "SELECT FIRST 1 PROGRAMMED FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND ZLECENIE = ?",
                {Variant(pacjent), Variant(FieldIntIfPresent(f, "KLUCZ"))})) {
        const std::string program = Col(*c.Query, "PROGRAMMED");
        c.Query->Close();
        Set(f, "OpisProgramMed", Slownik(c, "ProgramyMed", program));
    }
    Set(f, "SaUwagi", uwagi.empty() ? "" : "U");
    // The list describes every P1 kind as the order does, rehabilitation too.
    P1Texts(f);
}

void WyliczOpisProceduryKlucza(TQelFields& f, const ZleceniaCalcContext& c)
{
    if (f.CanCalculate("OpisProcedury"))
        ProcedureFields(f, c, true);
}

void WyliczPolaProceduryZlecenia(TQelFields& f, const ZleceniaCalcContext& c)
{
    if (FieldIntIfPresent(f, "PROCEDURA") > 0 && f.CanCalculate("OpisProcedury")) {
        ProcedureFields(f, c, false);
        const std::string mkpm = TrimmedTextIfPresent(f, "MKPM");
        Set(f, "MKPMLubSymbol", mkpm.empty() ? TrimmedTextIfPresent(f, "Symbol") : mkpm);
    }
    if (const std::int64_t osoba = FieldIntIfPresent(f, "WYK_OSOBA"); osoba > 0 && c.Query && f.CanCalculate("wyk_OsobyNazwImie")) {
        Person p;
        if (ReadPerson(*c.Query, osoba, c, p))
            Set(f, "wyk_OsobyNazwImie", p.nazwisko + " " + p.imie);
    }
}

} // namespace qel
