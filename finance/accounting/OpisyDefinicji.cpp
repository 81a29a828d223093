/*
 * Reads the definitions of accounting documents into memory and collects the amounts to be booked
 * under them. An automat loads its definitions, each definition loads its lines, and both text
 * parameters and plain columns are turned into fields on the way. Booking data are then made per
 * definition or per line, copy the account settings from there and add amounts up in positions.
 * They also keep raw pointers to the definition and line they came from, and lines point back to
 * their definition, so the descriptions must stay at their address as long as these are in use.
 */
#include "OpisyDefinicji.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelFieldValues.h"
#include "QelSalda.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace qel {

namespace {

std::string Wielkie(std::string s)
{
    // The unsigned char parameter matters: toupper is undefined for negative values, which letters
    // outside ASCII would give where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Only a capital "T" counts, with blanks around it ignored; "t" is false.
bool JestT(const std::string& s) { return Trim(s) == "T"; }

// A percentage with "." or "," as its mark; anything else is 0.
double Procent(const std::string& tekst)
{
    std::string s = Trim(tekst);
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.empty())
        return 0;
    char* koniec = nullptr;
    const double v = std::strtod(s.c_str(), &koniec);
    // The whole text must be used up by the number: "12,5" gives 12.5, while "12%" stops at the
    // percent sign and gives 0.
    return koniec && *koniec == 0 ? v : 0;
}

int Liczba(const TQelParamList& p, const char* sekcja, const char* klucz)
{
    return p.ReadAsInteger(sekcja, klucz, 0);
}

// A query on the system's provider that closes itself at the end of the scope, also when reading
// throws.
struct Kwerenda {
    TQelClientDataSet q;
    explicit Kwerenda(TdmSystem& system) { q.SetProvider(&system.GeneralProvider()); }
    ~Kwerenda() { q.Close(); }
};

Variant Int(std::int64_t v) { return Variant(v); }

using TListaDanych = std::vector<std::unique_ptr<TDaneDoKsiegowania>>;

// The returned reference is to the object on the heap, so it stays valid when the vector grows; it
// ends only when the entry is removed.
TDaneDoKsiegowania& Dopisz(TListaDanych& lista, std::unique_ptr<TDaneDoKsiegowania> dane)
{
    lista.push_back(std::move(dane));
    return *lista.back();
}

// The booking data of that source line, made when absent.
TDaneDoKsiegowania& DaneLinii(TListaDanych& lista, const TOpisPozDefDokksiegowego& p)
{
    // Lines are matched by address, not by content: two lines with equal fields have separate
    // booking data.
    for (const auto& d : lista)
        if (d->OpisPozDefDokksiegowego == &p)
            return *d;
    return Dopisz(lista, std::make_unique<TDaneDoKsiegowania>(p));
}

// With Usuwanie the entries are destroyed and references to them end. Without it they stay with
// their account settings, and only the collected positions, amounts and classifications are reset.
void Wyczysc(TListaDanych& lista, bool Usuwanie)
{
    if (Usuwanie)
        lista.clear();
    else
        for (const auto& d : lista)
            d->Wyczysc();
}

} // namespace

// ---- TDaneDoKsiegowania --------------------------------------------------------

TDaneDoKsiegowania::TDaneDoKsiegowania(const TOpisDefDokksiegowego& d)
    : Definicja(d.Klucz), Automat(d.Automat), LpAutomatu(d.Lp), Lp(d.Lp), Operacja(d.Rodzaj), Klucze(d.Klucze),
      TypDotyczy(d.TypDotyczy), Dotyczy(d.Dotyczy), Szablon(d.Szablon), BezWyksiegowania(d.BezWyksiegowania),
      Strona(d.Strona), Symbol(d.Nazwa), OpisDefDokksiegowego(&d)
{
    Wyczysc();
}

TDaneDoKsiegowania::TDaneDoKsiegowania(const TOpisPozDefDokksiegowego& p)
    : Definicja(p.Definicja), Lp(p.Lp), Operacja(p.Operacja), Klucze(p.Klucze), TypDotyczy(p.TypDotyczy),
      Dotyczy(p.Dotyczy), Szablon(p.Szablon), SzablonAnalityk(p.Szablon), Strona(p.Strona),
      TypPozycji(p.TypPozycji), OpisDefDokksiegowego(p.OpisDefDokksiegowego), OpisPozDefDokksiegowego(&p)
{
    // A line built on its own has no definition yet; the automat, symbol and BezWyksiegowania then
    // keep their defaults. WczytajPozycje sets the pointer right after building each line, before
    // booking data can be made from it.
    if (const TOpisDefDokksiegowego* d = p.OpisDefDokksiegowego) {
        Automat = d->Automat;
        LpAutomatu = d->Lp;
        Symbol = d->Nazwa;
        BezWyksiegowania = d->BezWyksiegowania;
    }
    Wyczysc();
}

// Finds the position of that party, side and account, or adds an empty one. Amounts are not
// touched here; the overload that takes them adds them to the position returned.
TPozycjaKsiegowania& TDaneDoKsiegowania::PozycjaKsiegowania(const std::string& ATypDotyczy, std::int64_t ADotyczy,
                                                            const std::string& AKlucze, std::int64_t AKlas1,
                                                            std::int64_t AKlas2, std::int64_t AKlas3,
                                                            const std::string& AStrona)
{
    for (const auto& p : Pozycje) {
        if (p->TypDotyczy != ATypDotyczy || p->Dotyczy != ADotyczy || p->Strona != AStrona)
            continue;
        // Given account keys decide alone and the classifications are ignored, so a match keeps
        // those it was created with. Without keys all three classifications must agree, and only
        // positions that have no keys themselves are considered.
        if (!AKlucze.empty() ? p->Klucze == AKlucze
                             : p->Klucze.empty() && p->Klasyfikacja1 == AKlas1 && p->Klasyfikacja2 == AKlas2 &&
                                   p->Klasyfikacja3 == AKlas3)
            return *p;
    }
    auto p = std::make_unique<TPozycjaKsiegowania>();
    p->TypDotyczy = ATypDotyczy;
    p->Dotyczy = ADotyczy;
    p->Klucze = AKlucze;
    p->Klasyfikacja1 = AKlas1;
    p->Klasyfikacja2 = AKlas2;
    p->Klasyfikacja3 = AKlas3;
    p->Strona = AStrona;
    Pozycje.push_back(std::move(p));
    return *Pozycje.back();
}

TPozycjaKsiegowania& TDaneDoKsiegowania::PozycjaKsiegowania(
    const std::string& ATypDotyczy, std::int64_t ADotyczy, const std::string& AKlucze, std::int64_t AKlas1,
    std::int64_t AKlas2, std::int64_t AKlas3, const Decimal& AWsp, const Decimal& AKwota, const std::string& ASymbol,
    const std::string& AOpis, TDateTime AData, const Decimal& AWltKwota, const std::string& AWltKraj,
    const std::string& AStrona)
{
    TPozycjaKsiegowania& p = PozycjaKsiegowania(ATypDotyczy, ADotyczy, AKlucze, AKlas1, AKlas2, AKlas3, AStrona);
    // Amounts add up, while symbol, description, date and country are replaced only by non-empty
    // values, so the last one given stays and an empty argument erases nothing.
    p.Wspolczynnik = Decimal::Sum(p.Wspolczynnik, AWsp, kSkalaPozycji);
    p.Kwota = Decimal::Sum(p.Kwota, AKwota, kSkalaPozycji);
    p.WltKwota = Decimal::Sum(p.WltKwota, AWltKwota, kSkalaPozycji);
    if (!AWltKraj.empty())
        p.WltKraj = AWltKraj;
    if (!ASymbol.empty())
        p.Symbol = ASymbol;
    if (!AOpis.empty())
        p.Opis = AOpis;
    if (AData > 0)
        p.Data = AData;
    // The same amounts also go into the totals of the whole entry, kept to two places whatever the
    // scale of the positions.
    Kwota = Decimal::Sum(Kwota, AKwota, 2);
    WltKwota = Decimal::Sum(WltKwota, AWltKwota, 2);
    if (!AWltKraj.empty())
        WltKraj = AWltKraj;
    return p;
}

TPozycjaKsiegowania& TDaneDoKsiegowania::PozycjaKsiegowania(const std::string& ATypDotyczy, std::int64_t ADotyczy,
                                                            const Decimal& AWsp, const Decimal& AKwota,
                                                            const std::string& ASymbol, const std::string& AOpis,
                                                            TDateTime AData, const Decimal& AWltKwota,
                                                            const std::string& AWltKraj, const std::string& AStrona)
{
    // Without keys and classifications, only party and side tell positions apart: 10.00 and then
    // 5.50 for the same party and side make one position of 15.50, and the other side gets its
    // own.
    return PozycjaKsiegowania(ATypDotyczy, ADotyczy, std::string(), 0, 0, 0, AWsp, AKwota, ASymbol, AOpis, AData,
                              AWltKwota, AWltKraj, AStrona);
}

// Drops what was collected for one booking but keeps what was copied from the definition, such as
// account, side and symbol, so the entry can be filled again. References to its positions end
// here.
void TDaneDoKsiegowania::Wyczysc()
{
    Pozycje.clear();
    Klasyfikacja1 = Klasyfikacja2 = Klasyfikacja3 = 0;
    SrodekTrwaly = 0;
    Kwota = Decimal(0, 2);
    WltKwota = Decimal(0, 2);
    Data = 0;
    WltKraj.clear();
}

// ---- TOpisPozDefDokksiegowego --------------------------------------------------

TOpisPozDefDokksiegowego::TOpisPozDefDokksiegowego(TQelClientDataSet& q)
{
    Definicja = FieldInt(q, "DEFINICJA");
    Rok = static_cast<int>(FieldInt(q, "ROK"));
    Zaklad = FieldInt(q, "ZAKLAD");
    Lp = static_cast<int>(FieldInt(q, "LP"));
    Podmiot = FieldInt(q, "PODMIOT_FINANSOWY");
    Ident = TrimmedText(q, "IDENT");
    TypPozycji = TrimmedText(q, "TYPPOZYCJI");
    Operacja = TrimmedText(q, "OPERACJA");
    Klucze = TrimmedText(q, "KLUCZE");
    TypDotyczy = TrimmedText(q, "TYPDOTYCZY");
    Dotyczy = FieldInt(q, "DOTYCZY");
    Szablon = TrimmedText(q, "SZABLON");
    Strona = TrimmedText(q, "STRONA");
    UstawDane(FieldText(q, "DANE"));
}

// Takes the parameter text apart into fields. Each of them is assigned anew, so a second call
// leaves nothing of the earlier text, and DoKsiegowania is switched on again.
void TOpisPozDefDokksiegowego::UstawDane(const std::string& ADane)
{
    Dane.SetParamText(ADane);
    const char* s = Dekretacja::Sekcja;
    auto tekst = [&](const char* klucz) { return Dane.ReadAsString(s, klucz); };
    Ewidencja = tekst(Dekretacja::EwidencjaPomocnicza);
    SzablonKonta = tekst(Dekretacja::SzablonKonta);
    StronaKonta = tekst(Dekretacja::StronaSzablonu);
    Znak = tekst(Dekretacja::Znak);
    TypKwoty = tekst(Dekretacja::Kwota);
    TypVatu = tekst(Dekretacja::MiesiacVat);
    DlaUrzedu = tekst(Dekretacja::DlaUrzedu);
    WierszVat7 = tekst(Dekretacja::WierszVat7);
    DotyczyVat = tekst(Dekretacja::DotyczyVat);
    TypRejestruVat = tekst(Dekretacja::TypRejestruVat);
    RejestrVat = Liczba(Dane, s, Dekretacja::RejestrVat);
    DzialanieRejestruVat = tekst(Dekretacja::DzialanieRejestruVAT);
    PozCennika = Liczba(Dane, s, Dekretacja::PozycjaCennika);
    Korekta = tekst(Dekretacja::Korekta);
    // KorektaVat is read only as a substitute when Korekta itself is empty.
    if (Korekta.empty())
        Korekta = tekst(Dekretacja::KorektaVat);
    GrupyFirm = tekst(Dekretacja::GrupyFirm);
    TypPlatnosci = tekst(Dekretacja::TypPlatnosci);
    RodzajFaktury = tekst(Dekretacja::RodzajeFaktur);
    // The qualifier is needed because the member Procent hides the helper of the same name.
    Procent = qel::Procent(tekst(Dekretacja::Procent));
    VatKoszty = tekst(Dekretacja::VatKoszty);
    GrupaMaterialow = tekst(Dekretacja::GrupaMaterialow);
    PodtypyRwZw = tekst(Dekretacja::PodtypyRwZw);
    TypWizyty = tekst(Dekretacja::TypWizyty);
    Platnik = tekst(Dekretacja::Platnik);
    ProcZWyr = tekst(Dekretacja::ProcZWyr);
    DoKsiegowania = true;
}

// ---- TOpisDefDokksiegowego -----------------------------------------------------

TOpisDefDokksiegowego::TOpisDefDokksiegowego(const TZrodloDefinicji& z, std::int64_t AKlucz, int ARok,
                                             const std::string& APodTypZewnetrzny)
{
    Kwerenda k(z.System);
    k.q.QuickExecSQL("SELECT * FROM DefinicjeDokKsiegowych WHERE klucz = ? AND rok = ?", {},
                     {Int(AKlucz), Int(ARok)});
    // When the year has no such definition the object keeps its defaults and has no lines; no
    // error is raised, so the caller has to notice it.
    if (k.q.IsEmpty())
        return;
    Zbuduj(z, k.q, APodTypZewnetrzny);
}

TOpisDefDokksiegowego::TOpisDefDokksiegowego(const TZrodloDefinicji& z, TQelClientDataSet& q,
                                             const std::string& APodTypZewnetrzny)
{
    Zbuduj(z, q, APodTypZewnetrzny);
}

void TOpisDefDokksiegowego::UstawBezWyksiegowania(const std::string& Litera)
{
    // All four flags start from false, so the letter alone decides: "T" sets only
    // BezWyksiegowania, "U" adds ZmianaZnaku, "B" adds WgAnalityk and "R" adds WgSzablonu. "A" and
    // "S" set WgAnalityk or WgSzablonu without BezWyksiegowania, and other letters set nothing.
    // Small letters count as capitals.
    BezWyksiegowania = ZmianaZnaku = WgAnalityk = WgSzablonu = false;
    const std::string l = Wielkie(Trim(Litera));
    if (l == "T" || l == "U" || l == "B" || l == "R")
        BezWyksiegowania = true;
    ZmianaZnaku = l == "U";
    WgAnalityk = l == "B" || l == "A";
    WgSzablonu = l == "R" || l == "S";
}

void TOpisDefDokksiegowego::Zbuduj(const TZrodloDefinicji& z, TQelClientDataSet& q,
                                   const std::string& APodTypZewnetrzny)
{
    Klucz = FieldInt(q, "KLUCZ");
    Rok = static_cast<int>(FieldInt(q, "ROK"));
    Zaklad = FieldInt(q, "ZAKLAD");
    Podmiot = FieldInt(q, "PODMIOT_FINANSOWY");
    Automat = FieldInt(q, "AUTOMATPK");
    Lp = static_cast<int>(FieldInt(q, "LP"));
    Typ = TrimmedText(q, "TYP");
    Rodzaj = TrimmedText(q, "RODZAJ");
    PodRodzaj = TrimmedText(q, "PODRODZAJ");
    Nazwa = Trim(TranslateDOS852(FieldText(q, "NAZWA"), false));
    UstawBezWyksiegowania(FieldText(q, "BEZWYKSIEGOWANIA"));
    Klucze = TrimmedText(q, "KLUCZE");
    TypDotyczy = TrimmedText(q, "TYPDOTYCZY");
    Dotyczy = FieldInt(q, "DOTYCZY");
    Szablon = TrimmedText(q, "SZABLON");
    Strona = TrimmedText(q, "STRONA");
    Klucze_VAT = TrimmedText(q, "KLUCZE_VAT");
    TypDotyczy_VAT = TrimmedText(q, "TYPDOTYCZY_VAT");
    Dotyczy_VAT = FieldInt(q, "DOTYCZY_VAT");
    Odejmowac_VAT = FieldText(q, "ODEJMOWAC_VAT") == "T";
    Czerwony_VAT = FieldText(q, "CZERWONY_VAT") == "T";
    Klucze_DRK = TrimmedText(q, "KLUCZE_DRK");
    TypDotyczy_DRK = TrimmedText(q, "TYPDOTYCZY_DRK");
    Dotyczy_DRK = FieldInt(q, "DOTYCZY_DRK");
    Klucze_URK = TrimmedText(q, "KLUCZE_URK");
    TypDotyczy_URK = TrimmedText(q, "TYPDOTYCZY_URK");
    Dotyczy_URK = FieldInt(q, "DOTYCZY_URK");
    Klasyfikacja1 = FieldInt(q, "KLASYFIKACJA1");
    Klasyfikacja2 = FieldInt(q, "KLASYFIKACJA2");
    Klasyfikacja3 = FieldInt(q, "KLASYFIKACJA3");
    Wymagane1 = Wielkie(TrimmedText(q, "WYMAGANE1")) == "T";
    Wymagane2 = Wielkie(TrimmedText(q, "WYMAGANE2")) == "T";
    Wymagane3 = Wielkie(TrimmedText(q, "WYMAGANE3")) == "T";
    Zaliczki = TrimmedText(q, "ZALICZKI");
    Dane.SetParamText(TranslateDOS852(FieldText(q, "DANE"), false));
    // Both calls depend on the fields above: the parameters need the type, subtype, accounts and
    // Dane, and the lines need the key, year, type and Podmiot.
    CzytajParametry(z);
    WczytajPozycje(z, APodTypZewnetrzny);
}

void TOpisDefDokksiegowego::CzytajParametry(const TZrodloDefinicji& z)
{
    const std::string typ = Wielkie(Typ);
    const std::string podRodzaj = Wielkie(PodRodzaj);
    const bool walutaWParametrach = JestT(Dane.ReadAsString("Waluta", "Waluta"));
    // Subtypes such as WDT or IMP make an invoice a currency one whatever the parameter says; for
    // others the parameter decides. Types K and B ignore it and need both the DRK and the URK
    // account keys. Remaining types are never in currency.
    if (typ == "P")
        Waluta = walutaWParametrach;
    else if (typ == "F")
        Waluta = podRodzaj == "WDT" || podRodzaj == "EXP" || podRodzaj == "PRF" || walutaWParametrach;
    else if (typ == "Z")
        Waluta = podRodzaj == "WNT" || podRodzaj == "IMP" || walutaWParametrach;
    else if (typ == "K" || typ == "B")
        Waluta = !Klucze_DRK.empty() && !Klucze_URK.empty();
    else
        Waluta = false;

    DomyslneTypDotyczy = Trim(Dane.ReadAsString("Domyslne", "TypDotyczy"));
    if (DomyslneTypDotyczy.empty())
        DomyslneTypDotyczy = "K";
    TypParagonu = Dane.ReadAsString("Fiskal", "Typ");
    PortParagonu = Dane.ReadAsString("Fiskal", "Port");
    ParamParagonu = Dane.ReadAsString("Fiskal", "Param");
    RodzajFaktury = Dane.ReadAsString("Domyslne", "RodzajFaktury");
    TerminPlatnosci = Dane.ReadAsInteger("Ogolne", "TerminPlatnosci", 0);
    TypPlatnosci = Dane.ReadAsString("Ogolne", "TypPlatnosci");
    RodzajeCen = Dane.ReadAsString("Ogolne", "RodzajeCen");
    WartoscPZ = Dane.ReadAsString("Domyslne", "WartoscPZ");
    SymbolDowodu = Dane.ReadAsString("Domyslne", "SymbolDowodu");
    KorektyNumeracja = Dane.ReadAsString("Korekty", "Numeracja");
    KorektySymbol = Dane.ReadAsString("Korekty", "Symbol");
    BlokadaPoDrukowaniu = Trim(Dane.ReadAsString("Blokada", "Blokada")) == "PDr";
    BlokadaPoprzedniegoKB = JestT(Dane.ReadAsString("Blokada", "Kwota"));
    NumeracjaRoczna = Dane.ReadAsBoolean("Domyslne", "NumeracjaRoczna", false);
    NumeracjaKpKw = Dane.ReadAsBoolean("Domyslne", "NumeracjaKpKw", false);
    Wielodostep = Dane.ReadAsBoolean("Domyslne", "Wielodostep", false);
    BlokadaBledowDekretacji = Dane.ReadAsBoolean("Domyslne", "BlokadaBledowDekretacji", false);

    RozliczenieVAT = Trim(Dane.ReadAsString("Domyslne", "RozliczenieVat"));
    // Without the parameter the setting follows the company's vat field: "J" gives "O", anything
    // else "B". The company is Podmiot, or the one in the program variables when Podmiot is not
    // positive; if neither is known vat stays empty and the result is "B".
    if (RozliczenieVAT.empty()) {
        std::int64_t firma = Podmiot > 0 ? Podmiot : 0;
        if (firma == 0 && z.ProgramVariables)
            firma = z.ProgramVariables->ReadAsInteger("Firma", "Klucz", 0);
        std::string vat;
        if (firma > 0) {
            Kwerenda k(z.System);
            if (DataSetField* f = k.q.QuickExecSQL("SELECT vat FROM firmy WHERE klucz = ?", "VAT", {Int(firma)}))
                vat = Trim(f->AsString());
        }
        RozliczenieVAT = vat == "J" ? "O" : "B";
    }
    // Follows from the value just settled, so it must come last: a company with "J" ends with "O"
    // and "A", one without a known setting with "B" and "E".
    DomyslnaStawkaVAT = RozliczenieVAT == "B" ? "E" : "A";
}

void TOpisDefDokksiegowego::WczytajPozycje(const TZrodloDefinicji& z, const std::string& APodTypZewnetrzny)
{
    // A query of its own, because the row of this definition may come from a query the automat is
    // still walking through.
    Kwerenda k(z.System);
    auto dodaj = [&] {
        for (k.q.First(); !k.q.Eof(); k.q.Next()) {
            auto p = std::make_unique<TOpisPozDefDokksiegowego>(k.q);
            // Every line gets this definition as its owner, even one read from another definition
            // by the queries below. Its Definicja field still holds the original key, so the two
            // may differ.
            p->OpisDefDokksiegowego = this;
            Skladniki.push_back(std::move(p));
        }
    };
    const std::string typ = Wielkie(Typ);
    const std::string podTyp = Wielkie(Trim(APodTypZewnetrzny));
    // Type C with an outside subtype first takes the shared lines of the year's type C
    // definitions: for "K" those of kinds _KB and _KK, for "B" those of _KB and _BB. Its own lines
    // are added after them by the query below.
    if (typ == "C" && (podTyp == "K" || podTyp == "B")) {
        k.q.QuickExecSQL("SELECT PD.* FROM DefinicjeDokKsiegowych DD, PozDefinicjiDokKsiegowych PD "
                         "WHERE UPPER(DD.Typ) = 'C' AND DD.Rok = ? AND DD.Rodzaj IN (?, ?) AND "
                         "PD.Definicja = DD.Klucz AND PD.Rok = DD.Rok AND " +
                             WarunekPodmiotuFinansowego(Podmiot, "DD") + " ORDER BY PD.Ident, PD.Lp",
                         {},
                         {Int(Rok), Variant(std::string("_KB")),
                          Variant(std::string(podTyp == "K" ? "_KK" : "_BB"))});
        dodaj();
    }
    if (typ != "K" && typ != "B") {
        k.q.QuickExecSQL("SELECT * FROM PozDefinicjiDokKsiegowych WHERE definicja = ? AND rok = ? "
                         "ORDER BY Ident, Lp",
                         {}, {Int(Klucz), Int(Rok)});
    } else {
        // The lines of every cash (bank) definition of the year, the type
        // compared in upper case whatever the letters stored.
        k.q.QuickExecSQL("SELECT P.* FROM PozDefinicjiDokKsiegowych P WHERE P.Rok = ? AND "
                         "UPPER((SELECT D.Typ FROM DefinicjeDokKsiegowych D WHERE D.Rok = P.Rok AND "
                         "D.Klucz = P.Definicja)) = ? AND " +
                             WarunekPodmiotuFinansowego(Podmiot, "P") + " ORDER BY P.Definicja, P.Ident, P.Lp",
                         {}, {Int(Rok), Variant(typ)});
    }
    dodaj();
}

TDaneDoKsiegowania& TOpisDefDokksiegowego::DaneDoKsiegowania(const TOpisPozDefDokksiegowego& p)
{
    return DaneLinii(DoKsiegowania, p);
}

// Appends a new entry at each call without looking for an earlier one, unlike the automat's method
// of the same name.
TDaneDoKsiegowania& TOpisDefDokksiegowego::DaneDoKsiegowania(const TOpisDefDokksiegowego& d)
{
    return Dopisz(DoKsiegowania, std::make_unique<TDaneDoKsiegowania>(d));
}

void TOpisDefDokksiegowego::WyczyscKsiegowania(bool Usuwanie) { Wyczysc(DoKsiegowania, Usuwanie); }

// Types R, F and Z always qualify. Type T does so only for kind P with the Vat parameter set, and
// DotyczyZakupu applies the same condition.
bool TOpisDefDokksiegowego::DotyczyRejestruVat() const
{
    const std::string typ = Wielkie(Typ);
    if (typ == "R" || typ == "F" || typ == "Z")
        return true;
    return typ == "T" && Wielkie(Rodzaj) == "P" && JestT(Dane.ReadAsString("Vat", "Dotyczy"));
}

bool TOpisDefDokksiegowego::DotyczySprzedazy() const
{
    const std::string typ = Wielkie(Typ);
    return typ == "F" || (typ == "R" && Wielkie(PodRodzaj) == "SSS");
}

// Takes what DotyczySprzedazy leaves of the register documents: type R with subtype SSS is a sale,
// and with any other subtype, even an empty one, a purchase.
bool TOpisDefDokksiegowego::DotyczyZakupu() const
{
    const std::string typ = Wielkie(Typ);
    if (typ == "Z" || (typ == "R" && Wielkie(PodRodzaj) != "SSS"))
        return true;
    return typ == "T" && Wielkie(Rodzaj) == "P" && JestT(Dane.ReadAsString("Vat", "Dotyczy"));
}

// ---- TOpisAutomatu -------------------------------------------------------------

TOpisAutomatu::TOpisAutomatu(const TZrodloDefinicji& z, std::int64_t AKlucz, int ARok)
{
    Kwerenda k(z.System);
    k.q.QuickExecSQL("SELECT * FROM AutomatyPK WHERE klucz = ? AND rok = ?", {}, {Int(AKlucz), Int(ARok)});
    if (k.q.IsEmpty())
        return;
    // Key and year are copied out before the same query object is used for the definitions, which
    // replaces this row.
    Klucz = FieldInt(k.q, "KLUCZ");
    Rok = static_cast<int>(FieldInt(k.q, "ROK"));
    Podmiot = FieldInt(k.q, "PODMIOT_FINANSOWY");
    Nazwa = Trim(TranslateDOS852(FieldText(k.q, "NAZWA"), false));
    k.q.QuickExecSQL("SELECT * FROM DefinicjeDokKsiegowych WHERE AutomatPk = ? AND rok = ? ORDER BY Lp", {},
                     {Int(Klucz), Int(Rok)});
    for (k.q.First(); !k.q.Eof(); k.q.Next())
        Skladniki.push_back(std::make_unique<TOpisDefDokksiegowego>(z, k.q, std::string()));
}

TDaneDoKsiegowania& TOpisAutomatu::DaneDoKsiegowania(const TOpisDefDokksiegowego& d)
{
    for (const auto& x : DoKsiegowania)
        if (x->OpisDefDokksiegowego == &d && !x->OpisPozDefDokksiegowego)
            return *x;
    return Dopisz(DoKsiegowania, std::make_unique<TDaneDoKsiegowania>(d));
}

TDaneDoKsiegowania& TOpisAutomatu::DaneDoKsiegowania(const TOpisPozDefDokksiegowego& p)
{
    return DaneLinii(DoKsiegowania, p);
}

void TOpisAutomatu::WyczyscKsiegowania(bool Usuwanie) { Wyczysc(DoKsiegowania, Usuwanie); }

} // namespace qel
