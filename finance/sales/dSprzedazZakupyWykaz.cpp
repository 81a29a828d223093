// The document list of the sales module: its statement built from the
// options of an open-data object (every value bound), the join of the
// headers with their lines and the calculated fields of a list row; and the
// calculated fields of the invoice lines.
#include "dSprzedazZakupy.h"

#include "PodmiotyNazwy.h"
#include "QelCalcFields.h"
#include "QelCodePages.h"
#include "QelSqlProvider.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "SymboleDokumentow.h"
#include "oSpecyfikacjaFaktury.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace qel {

namespace K = KomunikatySprzedazy;

namespace {

constexpr const char* kStanZestawien = "ZESTAWIENIASPRZEDAZYZAKUPU";
constexpr const char* kDomyslnaKolejnosc = "DK.Rok, DK.Miesiac, DK.Nr_dokum, DK.Klucz, SF.Lp";

// The tables of the list by their aliases.
const std::pair<const char*, const char*> kAliasy[] = {{"DK", "DOKUMENTYKSIEGOWE"}, {"DF", "DEFINICJEDOKKSIEGOWYCH"},
                                                       {"SF", "SPECYFIKACJAFAKTURY"}, {"ZK", "ZAKLADY"},
                                                       {"FR", "FIRMY"},           {"PC", "PACJENCI"}};

int Rok(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return r;
}

bool Identyfikator(const std::string& s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) != 0))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
    });
}

int Liczba(const std::string& tekst)
{
    long long v = 0;
    return TryParseInteger(tekst, v) ? static_cast<int>(v) : 0;
}

std::string BezWieloznacznikow(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

// The sort text: comma-separated columns of the list's tables, each with
// its alias, or a column of the list itself, with an optional direction.
std::string KolejnoscWykazuSprzedazy(const std::string& order,
                                     const std::function<bool(const std::string&, const std::string&)>& znana)
{
    if (Trim(order).empty())
        return kDomyslnaKolejnosc;
    std::string out;
    std::stringstream czesci(order);
    std::string czesc;
    auto odmowa = [&order]() { return Error(K::NiedozwolonaKolejnosc + order); };
    while (std::getline(czesci, czesc, ',')) {
        std::stringstream slowa(UpperCase(Trim(czesc)));
        std::string kolumna, kierunek, reszta;
        slowa >> kolumna >> kierunek >> reszta;
        if (!reszta.empty() || (!kierunek.empty() && kierunek != "ASC" && kierunek != "DESC"))
            throw odmowa();
        std::string alias;
        if (const auto kropka = kolumna.find('.'); kropka != std::string::npos) {
            alias = kolumna.substr(0, kropka);
            kolumna = kolumna.substr(kropka + 1);
        }
        if (!Identyfikator(kolumna) || (!alias.empty() && !Identyfikator(alias)) || !znana(alias, kolumna))
            throw odmowa();
        out += (out.empty() ? "" : ", ") + (alias.empty() ? kolumna : alias + "." + kolumna) +
               (kierunek.empty() ? std::string() : " " + kierunek);
    }
    if (out.empty())
        throw odmowa();
    return out;
}

WarunkiWykazuSprzedazy WarunkiWykazuDokumentow(const TQelOpenDataObject& o, std::int64_t podmiot)
{
    WarunkiWykazuSprzedazy w;
    std::vector<std::string> warunki;
    auto dodaj = [&](const std::string& tekst, std::initializer_list<Variant> wartosci) {
        warunki.push_back(tekst);
        w.params.insert(w.params.end(), wartosci.begin(), wartosci.end());
    };
    // 2. basic conditions
    if (const std::int64_t klucz = o.IntOf("WykazDokumentowKsiegowychKlucz"); klucz > 0) {
        dodaj("DK.Klucz = ?", {Variant(klucz)});
    } else {
        if (const int rok = Liczba(o.TextOf("WykazDokumentowKsiegowychRok")); rok > 0)
            dodaj("DK.Rok = ?", {Variant(rok)});
        if (const std::int64_t m = o.IntOf("WykazDokumentowKsiegowychMiesiac"); m > 0)
            dodaj("DK.Miesiac = ?", {Variant(m)});
        if (const std::int64_t d = o.IntOf("WykazDokumentowKsiegowychDefinicja"); d > 0)
            dodaj("DK.Definicja = ?", {Variant(d)});
        if (const std::string typ = o.TextOf("WykazDokumentowKsiegowychTypDotyczy"); !typ.empty()) {
            dodaj("DK.TypDotyczy = ?", {Variant(typ)});
            if (const std::int64_t dotyczy = o.IntOf("WykazDokumentowKsiegowychDotyczy"); dotyczy > 0) {
                if (typ == "K")
                    dodaj("DK.Firma = ?", {Variant(dotyczy)});
                else if (typ == "C")
                    dodaj("DK.Pacjent = ?", {Variant(dotyczy)});
            }
        }
        if (const TDateTime od = DateOf(o.DateTimeOf("WykazDokumentowKsiegowychDataPocz")); od > 0)
            dodaj("DK.Data_rej >= ? AND DK.Rok >= ?", {Variant::FromDateTime(od), Variant(Rok(od))});
        if (const TDateTime d = DateOf(o.DateTimeOf("WykazDokumentowKsiegowychDataKon")); d > 0)
            dodaj("DK.Data_rej < ? AND DK.Rok <= ?", {Variant::FromDateTime(d + 1), Variant(Rok(d))});
    }
    // 3. statement conditions
    if (Trim(o.State()) == kStanZestawien) {
        const std::int64_t rodzaj = o.IntOf("RodzajSprzedazyZakupu");
        if (rodzaj >= 0 && rodzaj <= 2)
            dodaj("DF.Typ = ?", {Variant(rodzaj == 0 ? "F" : rodzaj == 1 ? "Z" : "R")});
        if (rodzaj == 0) {
            const std::int64_t paragony = o.IntOf("RodzajSprzedazyParagony");
            if (paragony == 1)
                dodaj("(DK.Paragon IS NOT NULL AND DK.Paragon <> 0)", {});
            else if (paragony == 2)
                dodaj("(DK.Paragon IS NULL OR DK.Paragon = 0)", {});
        }
        if (const std::string rejestry = o.TextOf("RejestrySprzedazyZakupu"); !rejestry.empty()) {
            std::vector<Variant> klucze;
            std::stringstream lista(rejestry);
            std::string k;
            while (std::getline(lista, k, ';'))
                if (const int v = Liczba(Trim(k)); v != 0 || Trim(k) == "0")
                    if (!Trim(k).empty())
                        klucze.emplace_back(v);
            std::string znaki;
            for (std::size_t i = 0; i < klucze.size(); ++i)
                znaki += (i ? ", ?" : "?");
            warunki.push_back(klucze.empty() ? "1 = 0" : "DK.Definicja IN (" + znaki + ")");
            w.params.insert(w.params.end(), klucze.begin(), klucze.end());
        }
        if (const std::int64_t firma = o.IntOf("FirmaSprzedazyZakupu"); firma > 0)
            dodaj("DK.Firma = ?", {Variant(firma)});
        if (const std::int64_t pacjent = o.IntOf("PacjentSprzedazyZakupu"); pacjent > 0)
            dodaj("DK.Pacjent = ?", {Variant(pacjent)});
        if (const std::int64_t zaklad = o.IntOf("ZakladSprzedazyZakupu"); zaklad > 0)
            dodaj("(SF.Zaklad = ? OR ((SF.Zaklad IS NULL OR SF.Zaklad = 0) AND DK.Zaklad = ?))",
                  {Variant(zaklad), Variant(zaklad)});
        if (rodzaj == 0 || rodzaj == 1) {
            if (const std::int64_t cennik = o.IntOf("CennikSprzedazyZakupu"); cennik > 0)
                dodaj("SF.Cennik = ?", {Variant(cennik)});
            if (const std::int64_t cena = o.IntOf("CenaSprzedazyZakupu"); cena > 0)
                dodaj("SF.PozycjaCennika = ?", {Variant(cena)});
        }
        if (const std::string typ = o.TextOf("TypPlatnosciSprzedazyZakupu"); !typ.empty())
            // The whole value of the key, on a line of its own.
            dodaj("ASCII_CHAR(10) || REPLACE(UPPER(DK.Dane), ASCII_CHAR(13), ASCII_CHAR(10)) || ASCII_CHAR(10) "
                  "LIKE ? ESCAPE '\\'",
                  {Variant("%\nTYPPLATNOSCI=" + BezWieloznacznikow(UpperCase(typ)) + "\n%")});
        if (o.BoolOf("BezProForma"))
            dodaj("(DF.PodRodzaj IS NULL OR DF.PodRodzaj <> ?)", {Variant("PRF")});
    }
    w.warunek = o.TextOf("Sql");
    w.parametry = o.TextOf("SqlParams");
    if (warunki.empty() && w.warunek.empty()) {
        w.params.clear();
        return w;
    }
    std::vector<Variant> params;
    std::string tekst;
    if (podmiot == 0) {
        tekst = "(DK.Podmiot_finansowy IS NULL OR DK.Podmiot_finansowy = 0)";
    } else {
        tekst = "DK.Podmiot_finansowy = ?";
        params.emplace_back(podmiot);
    }
    for (const std::string& x : warunki)
        tekst += "\n  AND " + x;
    params.insert(params.end(), w.params.begin(), w.params.end());
    w.sql = tekst;
    w.params = std::move(params);
    return w;
}

// ---- the list in the module

void TdmSprzedazZakupy::PrzygotujWykaz()
{
    TQelClientDataSet& w = WykazDokumentow;
    w.Name = "WykazDokumentow";
    w.TableName = "DokumentyKsiegowe";
    w.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    w.SaveUserDataOnChanges = true;
    w.SetProvider(prvWykazDokumentow);
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"OpisDokumentu", TFieldType::ftString, 40},    {"OpisKontrahenta", TFieldType::ftString, 200},
             {"NiezgodnoscStron", TFieldType::ftString, 1},  {"FR_NIP_wydruku", TFieldType::ftString, 13},
             {"FR_Adres", TFieldType::ftString, 200},        {"TypPlatnosci", TFieldType::ftString, 5},
             {"OpisTypuPlatnosci", TFieldType::ftString, 60}, {"SP_ilosc", TFieldType::ftFloat, 0},
             {"SP_netto", TFieldType::ftFloat, 0},           {"SP_vat", TFieldType::ftFloat, 0},
             {"SP_vat_koszty", TFieldType::ftFloat, 0},      {"SP_brutto", TFieldType::ftFloat, 0}})
        w.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    DodajPolaObliczaneLinii(w);
    w.OnCalcFields = [this](TQelFields& f) { PolaObliczaneWykazu(f); };
    w.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormatDaty(ds, kontekst_.DateFormat); };
}

const std::vector<std::string>& TdmSprzedazZakupy::KolumnyTabeli(const std::string& tabela)
{
    auto it = kolumny_.find(tabela);
    if (it != kolumny_.end())
        return it->second;
    std::vector<std::string> kolumny;
    zapytanie_.QuickExecSQL("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                            "ORDER BY RDB$FIELD_POSITION",
                            {}, {Variant(tabela)});
    for (zapytanie_.First(); !zapytanie_.Eof(); zapytanie_.Next())
        kolumny.push_back(UpperCase(Trim(zapytanie_.Fields(0).AsString())));
    zapytanie_.Close();
    return kolumny_.emplace(tabela, std::move(kolumny)).first->second;
}

void TdmSprzedazZakupy::WykazDokumentowOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    TQelClientDataSet& w = WykazDokumentow;
    w.Close();
    opisyWykazu_->Wyczysc();
    const WarunkiWykazuSprzedazy warunki = WarunkiWykazuDokumentow(AOpenDataObject, FPodmiot);
    const std::vector<std::string>& dk = KolumnyTabeli("DOKUMENTYKSIEGOWE");
    const std::vector<std::string>& sf = KolumnyTabeli("SPECYFIKACJAFAKTURY");
    const std::set<std::string> naglowek(dk.begin(), dk.end());
    // The list's columns: the definition's, the unit's, the firm's and the
    // patient's, the header, then the line (a name the header has too with
    // "_1").
    std::string kolumny =
        "DF.Typ AS DF_TYP, DF.Rodzaj AS DF_RODZAJ, DF.PodRodzaj AS DF_PODRODZAJ, DF.Nazwa AS DF_NAZWA, "
        "ZK.Ident AS ZK_IDENT, ZK.Nazwa AS ZK_NAZWA, FR.Nazwa AS FR_NAZWA, FR.Grupa AS FR_GRUPA, "
        "FR.Centrala AS FR_CENTRALA, FR.Nip AS FR_NIP, FR.Ue_kraj AS FR_UE_KRAJ, FR.Ue_nip AS FR_UE_NIP, "
        "PC.Nazwisko, PC.Imie, PC.Pesel, PC.AdrMiejscowosc, PC.AdrUlica, PC.AdrDom, PC.AdrLokal, DK.*, "
        "TRIM(DK.Nr_dokum) AS NR_DOKUM_TRIM, DK.FrasplitPayment AS DK_FRASPLITPAYMENT";
    std::set<std::string> wlasne = {"DF_TYP", "DF_RODZAJ", "DF_PODRODZAJ", "DF_NAZWA", "ZK_IDENT", "ZK_NAZWA",
                                    "FR_NAZWA", "FR_GRUPA", "FR_CENTRALA", "FR_NIP", "FR_UE_KRAJ", "FR_UE_NIP",
                                    "NAZWISKO", "IMIE", "PESEL", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM", "ADRLOKAL",
                                    "NR_DOKUM_TRIM", "DK_FRASPLITPAYMENT"};
    wlasne.insert(dk.begin(), dk.end());
    for (const std::string& k : sf) {
        const std::string nazwa = naglowek.count(k) ? k + "_1" : k;
        kolumny += ", SF." + k + (nazwa == k ? "" : " AS " + nazwa);
        wlasne.insert(nazwa);
    }
    // The sort text is checked first: a refused one stops even a list
    // that would stay closed.
    const std::string kolejnosc =
        KolejnoscWykazuSprzedazy(AOpenDataObject.TextOf("order"), [&](const std::string& alias, const std::string& k) {
            if (alias.empty())
                return wlasne.count(k) > 0;
            for (const auto& [a, tabela] : kAliasy)
                if (alias == a) {
                    const auto& lista = KolumnyTabeli(tabela);
                    return std::find(lista.begin(), lista.end(), k) != lista.end();
                }
            return false;
        });
    if (warunki.sql.empty())
        return;
    const std::string sql = "SELECT " + kolumny +
                            "\nFROM DokumentyKsiegowe DK"
                            "\n  JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok"
                            "\n  LEFT JOIN SpecyfikacjaFaktury SF ON SF.Dokument = DK.Klucz"
                            "\n  LEFT JOIN Zaklady ZK ON ZK.Klucz = DK.Zaklad"
                            "\n  LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma"
                            "\n  LEFT JOIN Pacjenci PC ON PC.Klucz = DK.Pacjent"
                            "\nWHERE " +
                            warunki.sql + "\nORDER BY " + kolejnosc;
    if (!warunki.warunek.empty()) {
        if (!kontekst_.OpenWithCondition)
            FunkcjaNiedostepna("lista z zapisanym warunkiem");
        kontekst_.OpenWithCondition(w, sql, warunki.params, warunki.warunek, warunki.parametry);
        return;
    }
    w.CommandText = sql;
    w.Params = warunki.params;
    w.Open();
}

void TdmSprzedazZakupy::PolaObliczanePozycji(TQelFields& f) { qel::PolaObliczanePozycji(*opisy_, f); }

void TdmSprzedazZakupy::PolaObliczaneWykazu(TQelFields& f)
{
    TZrodlaOpisow& z = *opisyWykazu_;
    const bool sprzedazZakupy = calc::StateKey(f, "CALCULATE", "SPRZEDAZZAKUPY");
    std::string symbol = SymbolDokumentuKsiegowegoWZapytaniu(
        z.Zapytanie, f.IntOf("ZAKLAD"), f.IntOf("DEFINICJA"), static_cast<int>(f.IntOf("ROK")),
        static_cast<int>(f.IntOf("MIESIAC")), f.IntOf("ORYGINAL"), f.TextOf("TYP"), f.TextOf("TYP_DOKUM"),
        f.TextOf("NR_DOKUM"));
    if (Trim(f.TextOf("VATKOREKTA")) == "T")
        symbol += "/K";
    calc::Set(f, "OpisDokumentu", symbol);
    if (!sprzedazZakupy) {
        std::string nip = Trim(f.TextOf("FR_NIP"));
        if (nip.empty() && f.IntOf("FR_CENTRALA") > 0) {
            const auto& w = Odczyt(z, "SELECT nip FROM Firmy WHERE klucz = ?", {f.IntOf("FR_CENTRALA")}, 1);
            if (!w.empty())
                nip = w[0];
        }
        calc::Set(f, "FR_NIP_wydruku", nip);
    }
    TQelParamList dane(f.TextOf("DANE"));
    const std::string typ = Trim(dane.ReadAsString("Ogolne", "TypPlatnosci"));
    calc::Set(f, "TypPlatnosci", typ);
    if (kontekst_.Parametry && !typ.empty())
        calc::Set(f, "OpisTypuPlatnosci", kontekst_.Parametry->ReadAsString("TypyPlatnosci", typ));
    if (const std::int64_t firma = f.IntOf("FIRMA"); firma > 0) {
        const auto& w = Odczyt(z,
                               "SELECT adrkodpocztowy, adrmiejscowosc, adrulica, adrdom, adrlokal FROM Firmy WHERE klucz = ?",
                               {firma}, 5);
        if (!w.empty()) {
            TQelFields a;
            a.Define({{"ADRKODPOCZTOWY", TFieldKind::fkData}, {"ADRMIEJSCOWOSC", TFieldKind::fkData},
                      {"ADRULICA", TFieldKind::fkData}, {"ADRDOM", TFieldKind::fkData},
                      {"ADRLOKAL", TFieldKind::fkData}});
            for (int i = 0; i < 5; ++i)
                a.SetValue(i, Variant(TranslateDOS852(w[static_cast<std::size_t>(i)], false)), true);
            calc::Set(f, "FR_Adres", AdresZPol(a));
        }
    }
    int rokNfz = static_cast<int>(f.IntOf("ROK_ROZL_NFZ")), miesiacNfz = static_cast<int>(f.IntOf("MIESIAC_ROZL_NFZ"));
    if (rokNfz == 0) {
        rokNfz = static_cast<int>(f.IntOf("ROK"));
        miesiacNfz = static_cast<int>(f.IntOf("MIESIAC"));
    }
    OpisPozycjiSpecyfikacji(z, f.IntOf("ZAKLAD_1"), sprzedazZakupy ? 0 : rokNfz, sprzedazZakupy ? 0 : miesiacNfz, f,
                            sprzedazZakupy ? std::string() : Trim(f.TextOf("DF_PODRODZAJ")), sprzedazZakupy);
    // 2. the signed line amounts
    const bool powtorzona = f.IntOf("LPORYGINALU") > 0;
    for (const auto& [pole, kolumna] : {std::pair{"SP_ilosc", "ILOSC"}, {"SP_netto", "NETTO_1"}, {"SP_vat", "VAT_1"},
                                        {"SP_vat_koszty", "VAT_KOSZTY"}, {"SP_brutto", "BRUTTO"}}) {
        TQelField* x = f.FindField(kolumna);
        if (!x || x->IsNull())
            continue;
        const double v = x->AsFloat();
        calc::SetVariant(f, pole, Variant(powtorzona ? -v : v));
    }
    // 3. the sides
    const double roznica = RoundValue(2, [&] {
        TQelField* wn = f.FindField("WINIEN");
        TQelField* ma = f.FindField("MA");
        return (wn && !wn->IsNull() ? wn->AsFloat() : 0.0) - (ma && !ma->IsNull() ? ma->AsFloat() : 0.0);
    }());
    calc::Set(f, "NiezgodnoscStron", roznica != 0 ? "?" : "");
    // 4. the contractor
    const std::string osoba = Trim(Trim(f.TextOf("NAZWISKO")) + " " + Trim(f.TextOf("IMIE")));
    calc::Set(f, "OpisKontrahenta", osoba + Trim(f.TextOf("FR_NAZWA")));
    // 5.-7. the VAT year, the rate and the unit prices
    int rokVat = static_cast<int>(f.IntOf("ROKVAT_1"));
    if (rokVat <= 0)
        rokVat = static_cast<int>(f.IntOf("ROKVAT"));
    if (rokVat <= 0)
        rokVat = static_cast<int>(f.IntOf("ROK"));
    if (f.FindField("LP") && !f.FieldByName("LP").IsNull())
        VatICenyPozycji(z, f, rokVat);
}

} // namespace qel
