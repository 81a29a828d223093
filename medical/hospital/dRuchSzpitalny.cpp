#include "dRuchSzpitalny.h"

#include "OpisyMedyczne.h"
#include "QelCalcFields.h"
#include "PodmiotyNazwy.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "SprawdzeniaNFZ.h"
#include "TestyNFZ.h"
#include "oDaneWizyty.h"
#include "dPobyty.h"

#include <cmath>
#include <utility>

namespace qel {

namespace {

constexpr double kSekunda = 1.0 / 86400.0;

// Provider slots, one per client dataset.
enum Dostawca {
    dWykazRuchuSzpitalnego,
    dWykazRuchuOddzialowego,
    dDaneRuchuSzpitalnego,
    dNumeryRuchuSzpitalnego,
    dRuchOddzialowy,
    dProceduryIzby,
    dProceduryOddzialu,
    dSwiadczeniaOddzialu,
    dLekiOddzialu,
    dPrzepustkiOddzialu,
    dZapytanie,
    dOpisy,
};

void Dodaj(TQelClientDataSet& ds, const char* nazwa, TFieldType typ, int rozmiar = 0)
{
    ds.AddField(nazwa, typ, rozmiar, TFieldKind::fkCalculated);
}

void DodajTekst(TQelClientDataSet& ds, std::initializer_list<std::pair<const char*, int>> pola)
{
    for (const auto& [nazwa, rozmiar] : pola)
        Dodaj(ds, nazwa, TFieldType::ftString, rozmiar);
}

// The descriptions of the diagnosis and procedure codes of a record.
void DodajOpisyKodow(TQelClientDataSet& ds)
{
    for (const char* nazwa : {"OpisChZas1", "OpisChZas2", "OpisChZas3", "OpisChWsp1", "OpisChWsp2", "OpisChWsp3",
                              "OpisPRZZGONU1", "OpisPRZZGONU2", "OpisPRZZGONU3", "OpisPRZZGONUSEK", "OpisProc1",
                              "OpisProc2", "OpisProc3", "OpisProc4", "OpisProc5"})
        Dodaj(ds, nazwa, TFieldType::ftString, 200);
}

std::vector<std::string> ZaleznosciOpisowKodow()
{
    return {"OpisChZas1=CHOROBAZAS1",     "OpisChZas2=CHOROBAZAS2",     "OpisChZas3=CHOROBAZAS3",
            "OpisChWsp1=CHOROBAWSP1",     "OpisChWsp2=CHOROBAWSP2",     "OpisChWsp3=CHOROBAWSP3",
            "OpisPRZZGONU1=PRZZGONU1",    "OpisPRZZGONU2=PRZZGONU2",    "OpisPRZZGONU3=PRZZGONU3",
            "OpisPRZZGONUSEK=PRZZGONUSEK", "OpisProc1=PROCEDURY1",       "OpisProc2=PROCEDURY2",
            "OpisProc3=PROCEDURY3",       "OpisProc4=PROCEDURY4",       "OpisProc5=PROCEDURY5"};
}

bool Przetwarzanie(TQelFields& f)
{
    const TQelParamList* stan = f.QelDataSetCustomState();
    return stan && stan->ReadAsBoolean("STAN", "PRZETWARZANIE", false);
}

// The person fields of a record: surname, first name, both, PESEL, symbol,
// the specialities text and the speciality group, each under the prefix's
// names (a name the set lacks is skipped).
struct PolaOsoby {
    const char* nazwisko;
    const char* imie;
    const char* nazwImie;
    const char* pesel;
    const char* symbol;
    const char* specjalnosc;
    const char* grupa;
};

void WyliczOsobe(TQelClientDataSet& q, TQelFields& f, std::int64_t osoba, const PolaOsoby& p,
                 const TQelParamList* parametry)
{
    if (!calc::OpenRow(q, "SELECT NAZWISKO, IMIE, PESEL, SYMBOL, SPEC1, SPEC2, GRUPASPEC, SPECJALNOSC FROM OSOBY WHERE "
                   "KLUCZ = ?",
                {Variant(osoba)}))
        return;
    const std::string nazwisko = TrimmedText(q, "NAZWISKO"), imie = TrimmedText(q, "IMIE");
    if (p.nazwisko)
        calc::Set(f, p.nazwisko, nazwisko);
    if (p.imie)
        calc::Set(f, p.imie, imie);
    if (p.nazwImie)
        calc::Set(f, p.nazwImie, nazwisko + " " + imie);
    if (p.pesel)
        calc::Set(f, p.pesel, TrimmedText(q, "PESEL"));
    if (p.symbol)
        calc::Set(f, p.symbol, TrimmedText(q, "SYMBOL"));
    if (p.specjalnosc)
        calc::Set(f, p.specjalnosc, OpisSpecjalnosciLekarza(q, parametry));
    if (p.grupa)
        calc::Set(f, p.grupa, TrimmedText(q, "GRUPASPEC"));
    q.Close();
}

std::string FormatDaty(const TQelParamList* formaty)
{
    return formaty ? formaty->ReadAsString("Display", "DateFormat", LocaleDateFormat()) : LocaleDateFormat();
}

// The fields of the current row, or the dataset's fields without values
// when it has no row (a closed dataset that was open before).
void PolaRekordu(TQelClientDataSet* ds, TQelFields& pola)
{
    if (ds && ds->Active() && (!ds->IsEmpty() || Editing(*ds))) {
        ds->CopyCurrentRecord(pola);
        return;
    }
    if (!ds)
        return;
    for (int i = 0; i < ds->FieldCount(); ++i)
        pola.AddField(ds->Fields(i).Def().Name, ds->Fields(i).Def().Kind);
}

} // namespace

const std::vector<std::string>& StrukturaDaneRuchuSzpitalnegoMemo()
{
    static const std::vector<std::string> linie = {"EfektyLeczenia;C;3;Medyczne;EfektyLeczenia"};
    return linie;
}

const std::vector<std::string>& StrukturaRuchOddzialowyMemo()
{
    static const std::vector<std::string> linie = {
        "Rozpoznanie;U;0;Inne;Rozpoznanie",
        "WynikiBadan;U;0;Inne;WynikiBadan",
        "Leczenie;U;0;Inne;Leczenie",
        "Zalecenia;U;0;Inne;Zalecenia",
        "RozpoznanieWypisowe;U;0;Rozpoznanie;Wypisowe",
        "TerminZgonu;C;3;Zgon;TerminZgonu",
        "Autopsja;C;1;Zgon;Autopsja",
        "PielegnacjaPrzyjecie;U;0;Pielegniarka;PielegnacjaPrzyjecie",
        "PielegnacjaCzynnosci;U;0;Pielegniarka;PielegnacjaCzynnosci",
        "PielegnacjaWypis;U;0;Pielegniarka;PielegnacjaWypis",
        "AlergieLeki;U;0;Pielegniarka;AlergieLeki",
    };
    return linie;
}

int RokDobySzpitalnej(TDateTime przyjecie, double dobaSzpitalna)
{
    TDateTime dzien = przyjecie;
    if (przyjecie - DateOf(przyjecie) < dobaSzpitalna)
        dzien -= 1;
    int rok = 0, miesiac = 0, d = 0;
    DecodeDate(dzien, rok, miesiac, d);
    return rok;
}

// --- calculated fields ------------------------------------------------------

void WyliczPolaDanychRuchuSzpitalnego(TQelFields& f, const RuchSzpitalnyCalcContext& c)
{
    if (!c.Query)
        return;
    TQelClientDataSet& q = *c.Query;
    const TQelTranslateMode tryb = q.QelTranslateMode;
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    const bool przetwarzanie = Przetwarzanie(f);

    // 1. The waiting-list entry's unit and procedure.
    auto nazwa = [&](const char* pole, const char* tabela, const char* cel) {
        std::string opis;
        if (const std::int64_t klucz = f.IntOf(pole); klucz > 0 && f.CanCalculate(cel) &&
                                                      calc::OpenRow(q, std::string("SELECT NAZWA FROM ") + tabela +
                                                                    " WHERE KLUCZ = ?",
                                                             {Variant(klucz)})) {
            opis = TrimmedText(q, "NAZWA");
            q.Close();
        }
        calc::Set(f, cel, opis);
    };
    nazwa("KOLEJKA_ZAKLAD", "ZAKLADY", "KOLEJKA_ZAKLAD_OPIS");
    nazwa("KOLEJKA_PROCEDURA", "PROCEDURY", "KOLEJKA_PROCEDURA_OPIS");

    // 2. The admitting and the discharging person.
    if (const std::int64_t osoba = f.IntOf("PRZ_OSOBA"); osoba >= 1 && f.CanCalculate("Prz_OpisOsoby"))
        WyliczOsobe(q, f, osoba,
                    {"Prz_osobyNazwisko", "Prz_osobyImie", "Prz_osobyNazwImie", "Prz_osobypesel", "Prz_osobysymbol",
                     "Prz_osobySpecjalnosc", nullptr},
                    c.Params);
    if (const std::int64_t osoba = f.IntOf("WYP_OSOBA"); osoba >= 1 && f.CanCalculate("Wyp_OpisOsoby"))
        WyliczOsobe(q, f, osoba,
                    {"Wyp_osobyNazwisko", "Wyp_osobyImie", "Wyp_osobyNazwImie", "Wyp_osobypesel", "Wyp_osobysymbol",
                     "Wyp_osobySpecjalnosc", nullptr},
                    c.Params);

    // 3. Where the stay stands with NFZ.
    const std::int64_t pacjent = f.IntOf("PACJENT"), pobyt = f.IntOf("POBYT");
    if (!przetwarzanie && f.CanCalculate("StatusNFZ") && pacjent >= 1 && pobyt >= 1) {
        std::string status;
        TDateTime data = 0;
        std::int64_t historia = 0, lp = 0;
        const bool jest = calc::OpenRow(q, "SELECT FIRST 1 STATUS_NFZ, OSTATNIO_WYSLANE, KLUCZ, OSTATNI_LP_NFZ FROM "
                                    "HISTORIAXML WHERE PACJENT = ? AND POBYT = ? AND COALESCE(WIZYTA, 0) = 0",
                                 {Variant(pacjent), Variant(pobyt)});
        if (jest) {
            status = TrimmedText(q, "STATUS_NFZ");
            data = FieldDate(q, "OSTATNIO_WYSLANE");
            historia = q.FieldByName("KLUCZ").AsInteger();
            lp = q.FieldByName("OSTATNI_LP_NFZ").IsNull() ? 0 : q.FieldByName("OSTATNI_LP_NFZ").AsInteger();
            q.Close();
        }
        const std::string dzien = data == 0 ? std::string() : FormatDateTime(FormatDaty(c.Formats), data);
        std::string opis;
        if (!jest)
            opis = "Pobyt nie był wysyłany do NFZ";
        else if (status == "WS")
            opis = "Pobyt wysłany do NFZ dnia " + dzien;
        else if (status == "PS")
            opis = "Pobyt wysłany do NFZ i potwierdzony dnia " + dzien;
        else if (status == "WR")
            opis = "Rozliczenie wysłane do NFZ dnia " + dzien;
        else if (status == "PR")
            opis = "Rozliczenie potwierdzone z dniem " + dzien;
        calc::Set(f, "StatusNFZ", status);
        calc::Set(f, "OpisStatusuNFZ", opis);
        if (TQelField* pole = f.FindField("DataStatusu"))
            pole->SetAsDateTime(data);
        std::string problem;
        if (status == "PS" && f.CanCalculate("Problem_NFZ") &&
            calc::OpenRow(q, "SELECT XML FROM POZYCJEHISTORIXML WHERE HISTORIAXML = ? AND LP = ?",
                   {Variant(historia), Variant(lp)})) {
            problem = OpisProblemowNFZ(q.FieldByName("XML").AsString());
            q.Close();
        }
        calc::Set(f, "Problem_NFZ", problem);
    }

    // 4. and 5.
    calc::Set(f, "OpisAnulowania", Trim(f.TextOf("ANULOWANO")) == "T" ? "Anulowano" : "");
    calc::Set(f, "Wyp_tryb_kod", Trim(f.TextOf("WYP_TRYB")));

    // 6. The codes.
    if (!przetwarzanie) {
        WyliczOpisyRozpoznan(q, f);
        WyliczOpisyProcedur(q, f);
    }
    q.QelTranslateMode = tryb;
}

void WyliczPolaNumerowRuchuSzpitalnego(TQelFields& f, const RuchSzpitalnyCalcContext& c)
{
    std::string ksiega = IntToStr(f.IntOf("NUMER")) + "/" + IntToStr(f.IntOf("ROK"));
    if (const std::int64_t noworodek = f.IntOf("NOWORODEK"); noworodek > 0)
        ksiega += "/N" + IntToStr(noworodek);
    std::int64_t glowna = 0;
    if (const std::int64_t zaklad = f.IntOf("ZAKLAD"); zaklad > 0 && c.Query &&
                                                       calc::OpenRow(*c.Query, "SELECT NUMERKSIEGI FROM ZAKLADY WHERE KLUCZ = ?",
                                                              {Variant(zaklad)})) {
        DataSetField& numer = c.Query->FieldByName("NUMERKSIEGI");
        glowna = numer.IsNull() ? 0 : numer.AsInteger();
        c.Query->Close();
    }
    if (glowna != 0) {
        ksiega += "/" + IntToStr(glowna);
    } else {
        glowna = c.Variables ? c.Variables->ReadAsInteger("Firma", "KsiegaGlowna", 0) : 0;
        if (glowna == 0)
            glowna = 1;
    }
    calc::Set(f, "Ksiega", ksiega);
    calc::SetVariant(f, "NrKsiegiGlownej", Variant(glowna));
}

void WyliczPolaRuchuOddzialowego(TQelFields& f, const RuchSzpitalnyCalcContext& c)
{
    // 1.
    calc::Set(f, "Ksiega", IntToStr(f.IntOf("NUMER")) + "/" + IntToStr(f.IntOf("ROK")));
    if (!c.Query)
        return;
    TQelClientDataSet& q = *c.Query;
    const TQelTranslateMode tryb = q.QelTranslateMode;
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    const bool przetwarzanie = Przetwarzanie(f);

    // 2.
    if (!przetwarzanie) {
        WyliczOpisyRozpoznan(q, f);
        WyliczOpisyProcedur(q, f);
    }
    // 3. Death within or after 24 hours of the ward admission.
    std::string przed, po;
    if (Trim(f.TextOf("WYP_TRYB")) == "9") {
        if (f.DateOf("WYP_DATA") - f.DateOf("PRZ_DATA") >= 1.0)
            po = "X";
        else
            przed = "X";
    }
    calc::Set(f, "ZgonPrzed24g", przed);
    calc::Set(f, "ZgonPo24g", po);
    // 4. The attending doctor.
    if (const std::int64_t lekarz = f.IntOf("LEKARZ"); lekarz > 0 && f.CanCalculate("OpisOsoby"))
        WyliczOsobe(q, f, lekarz,
                    {"OSOBYNAZWISKO", "OSOBYIMIE", "OsobyNazwImie", "OSOBYPESEL", "OSOBYSYMBOL", "OsobySpecjalnosc",
                     "OsobyGrupaSpec"},
                    c.Params);
    // 5. The bed and the pass.
    if (!przetwarzanie && f.CanCalculate("OpisLozka")) {
        std::string opis;
        if (const std::int64_t lozko = f.IntOf("LOZKO"); lozko > 0)
            opis = OpiszLozko(q, lozko);
        if (const std::int64_t przepustka = f.IntOf("PRZEPUSTKA"); przepustka > 0)
            opis += ", " + OpiszPrzepustke(q, przepustka, c.Formats);
        calc::Set(f, "OpisLozka", opis);
    }
    // 6. The ward.
    if (const std::int64_t zaklad = f.IntOf("ZAKLAD"); zaklad > 0 && f.CanCalculate("NrJednostki") &&
                                                       calc::OpenRow(q, "SELECT NRJEDNOSTKI, KOD_ODDZ_NFZ, NAZWA FROM "
                                                                 "ZAKLADY WHERE KLUCZ = ?",
                                                              {Variant(zaklad)})) {
        calc::Set(f, "NrJednostki", TrimmedText(q, "NRJEDNOSTKI"));
        calc::Set(f, "KodOddzNFZ", TrimmedText(q, "KOD_ODDZ_NFZ"));
        calc::Set(f, "NazwaOddzialu", TrimmedText(q, "NAZWA"));
        q.Close();
    }
    // 7. The discharging doctor: who ordered the discharge or the transfer.
    if (Trim(f.TextOf("STAN")) == "Z" && f.CanCalculate("Lekarz_wyp")) {
        const TDateTime wypis = f.DateOf("WYP_DATA");
        if (calc::OpenRow(q, "SELECT FIRST 1 ZLC_OSOBA FROM ZLECENIA WHERE POBYT = ? AND ZLC_ZAKLAD = ? AND TYP IN ('O', "
                      "'Z') AND DATA BETWEEN ? AND ?",
                   {Variant(f.IntOf("POBYT")), Variant(f.IntOf("ZAKLAD")), Variant::FromDateTime(wypis - kSekunda),
                    Variant::FromDateTime(wypis + 1 + kSekunda)})) {
            const std::int64_t osoba = q.FieldByName("ZLC_OSOBA").IsNull() ? 0 : q.FieldByName("ZLC_OSOBA").AsInteger();
            q.Close();
            if (osoba > 0) {
                calc::SetVariant(f, "Lekarz_wyp", Variant(osoba));
                calc::Set(f, "Lekarz_wyp_NazwImie", NazwaPodmiotuWZapytaniu(q, "P", osoba));
                WyliczOsobe(q, f, osoba,
                            {nullptr, nullptr, nullptr, nullptr, "Lekarz_wyp_symbol", "Lekarz_wyp_Specjalnosc",
                             "Lekarz_wyp_GrupaSpec"},
                            c.Params);
            }
        }
    }
    q.QelTranslateMode = tryb;
}

namespace {

// The payer of a ward row: the institution type ("P" when empty), with the
// firm's key after a paying firm.
std::string PlatnikFirma(TQelFields& f)
{
    std::string typ = Trim(f.TextOf("DOK_UBEZP_TYP_INSTYTUCJI"));
    if (typ.empty())
        typ = "P";
    if (typ == "P")
        typ += IntToStr(f.IntOf("SKR_FIRMA"));
    return typ;
}

// The hospital grouper's group of a ward row and its name: the group of
// the first service of the row's patient, stay, ward and visit, not
// cancelled, whose product code is a group's code, in the latest grouper
// version of that code.
void WyliczJGP(TQelClientDataSet& q, TQelFields& f)
{
    std::string grupa, opis;
    const TQelTranslateMode tryb = q.QelTranslateMode;
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    if (calc::OpenRow(q, "SELECT FIRST 1 G.GRUPA, G.NAZWA FROM SWIADCZENIA_PACJENTA SP JOIN SWIADCZENIA S ON S.KLUCZ = "
                         "SP.SWIADCZENIE JOIN JGP_GRUPY G ON G.KOD_PROD = S.SYMBOL WHERE SP.PACJENT = ? AND SP.POBYT = "
                         "? AND SP.ZAKLAD = ? AND SP.WIZYTA = ? AND COALESCE(SP.ANULOWANO, '') <> 'T' AND G.WERSJA = "
                         "(SELECT MAX(G2.WERSJA) FROM JGP_GRUPY G2 WHERE G2.KOD_PROD = G.KOD_PROD) ORDER BY SP.KLUCZ",
                      {Variant(f.IntOf("PACJENT")), Variant(f.IntOf("POBYT")), Variant(f.IntOf("ZAKLAD")),
                       Variant(f.IntOf("WIZYTA"))})) {
        grupa = TrimmedText(q, "GRUPA");
        opis = TrimmedText(q, "NAZWA");
        q.Close();
    }
    q.QelTranslateMode = tryb;
    calc::Set(f, "JGP", grupa);
    calc::Set(f, "JGP_opis", opis);
}

} // namespace

void WyliczPolaWykazuRuchuOddzialowego(TQelFields& f, const RuchSzpitalnyCalcContext& c)
{
    auto stan = [&](const char* sekcja, const char* klucz) { return calc::StateKey(f, sekcja, klucz); };
    calc::Set(f, "OpisAnulowania", Trim(f.TextOf("ANULOWANO")) == "T" ? "A" : "");
    // 1. The grouper's group alone.
    if (stan("CALCULATE", "JGP")) {
        if (c.Query)
            WyliczJGP(*c.Query, f);
        return;
    }
    // 2. What every row shows.
    calc::Set(f, "PlatnikFirma", PlatnikFirma(f));
    calc::Set(f, "NazwImie", NazwiskoImieZPol(f));
    calc::Set(f, "Adres", AdresZPol(f));
    calc::Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
    std::string opisStanu;
    if (f.IntOf("PRZEPUSTKA") >= 1) {
        opisStanu = "Przepustka";
    } else if (const std::string kod = Trim(f.TextOf("STAN")); !kod.empty()) {
        opisStanu = c.Params ? Trim(c.Params->ReadAsString("StanyPobytuNaOddziale", kod, "")) : std::string();
        if (opisStanu.empty())
            opisStanu = DictionaryTextOr("StanyPobytuNaOddziale", kod, {});
    }
    calc::Set(f, "OpisStanu", opisStanu);
    calc::Set(f, "KsiegaOddzialu", IntToStr(f.IntOf("NUMER")) + "/" + IntToStr(f.IntOf("ROK")));
    if (!c.Query)
        return;
    TQelClientDataSet& q = *c.Query;
    const TQelTranslateMode tryb = q.QelTranslateMode;
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    const bool historia = stan("STATE", "HISTORIAPACJENTA") || stan("STATE", "PACJENCIODDZIALU");
    const bool mobile = stan("CALCULATE", "MOBILE");
    const std::int64_t pobyt = f.IntOf("POBYT"), zaklad = f.IntOf("ZAKLAD");
    // 3. The main-book entry and the doctor.
    if (historia || stan("CALCULATE", "SZUKANIEODDZIALOWE")) {
        std::string ksiega;
        if (calc::OpenRow(q, "SELECT FIRST 1 N.NUMER, N.ROK, N.ZAKLAD, N.NOWORODEK, D.PRZ_DATA, D.WYP_DATA FROM "
                             "NUMERYRUCHUSZPITALNEGO N JOIN DANERUCHUSZPITALNEGO D ON D.KLUCZ = N.KLUCZDANYCH WHERE "
                             "D.POBYT = ? ORDER BY N.ROK DESC",
                          {Variant(pobyt)})) {
            auto liczba = [&](const char* pole) {
                DataSetField& p = q.FieldByName(pole);
                return p.IsNull() ? std::int64_t{0} : p.AsInteger();
            };
            const std::int64_t numer = liczba("NUMER"), rok = liczba("ROK"), noworodek = liczba("NOWORODEK");
            ksiega = IntToStr(numer) + "/" + IntToStr(rok);
            if (noworodek > 0)
                ksiega += "/N" + IntToStr(noworodek);
            calc::SetVariant(f, "NumerSzpitala", Variant(numer));
            calc::SetVariant(f, "RokSzpitala", Variant(rok));
            calc::SetVariant(f, "ZakladSzpitala", Variant(liczba("ZAKLAD")));
            calc::SetVariant(f, "Noworodek", Variant(noworodek));
            calc::SetDate(f, "SPrz_data", FieldDate(q, "PRZ_DATA"));
            calc::SetDate(f, "SWyp_data", FieldDate(q, "WYP_DATA"));
            q.Close();
        }
        calc::Set(f, "KsiegaSzpitala", ksiega);
        if (const std::int64_t lekarz = f.IntOf("LEKARZ"); lekarz > 0)
            WyliczOsobe(q, f, lekarz,
                        {"OSOBYNAZWISKO", "OSOBYIMIE", "OsobyNazwImie", "OSOBYPESEL", "OSOBYSYMBOL",
                         "OsobySpecjalnosc", nullptr},
                        c.Params);
    }
    // 4. The codes, the discharging doctor and the NFZ errors.
    if (historia) {
        WyliczOpisyRozpoznan(q, f);
        WyliczOpisyProcedur(q, f);
        if (!mobile) {
            if (calc::OpenRow(q, "SELECT FIRST 1 ZLC_OSOBA FROM ZLECENIA WHERE POBYT = ? AND ZLC_ZAKLAD = ? AND TYP "
                                 "IN ('O', 'Z') AND ZLC_OSOBA IS NOT NULL",
                              {Variant(pobyt), Variant(zaklad)})) {
                const std::int64_t osoba = q.FieldByName("ZLC_OSOBA").AsInteger();
                q.Close();
                WyliczOsobe(q, f, osoba,
                            {"Wyp_osobyNazwisko", "Wyp_osobyImie", "Wyp_osobyNazwImie", "Wyp_osobyPesel",
                             "Wyp_osobySymbol", "Wyp_osobySpecjalnosc", nullptr},
                            c.Params);
            }
            std::string kody = Trim(f.TextOf("BLEDY_NFZ"));
            if (const std::string pac = Trim(f.TextOf("PAC_BLEDY_NFZ")); !pac.empty())
                kody += (kody.empty() ? "" : ";") + pac;
            calc::Set(f, "OpisBledowNFZ", kody.empty() ? std::string() : OpisyBledowNFZ(kody, "SZ", "\n"));
            if (stan("CALCULATE", "BLEDYZNFZ")) {
                std::string komunikat;
                if (calc::OpenRow(q, "SELECT FIRST 1 X.XML FROM HISTORIAXML H JOIN POZYCJEHISTORIXML X ON "
                                     "X.HISTORIAXML = H.KLUCZ AND X.LP = H.OSTATNI_LP_NFZ WHERE H.PACJENT = ? AND "
                                     "H.POBYT = ? AND COALESCE(H.WIZYTA, 0) = 0 AND X.POPRAWNOSC = 'N' AND X.RODZAJ "
                                     "IN ('PS', 'PR')",
                                  {Variant(f.IntOf("PACJENT")), Variant(pobyt)})) {
                    komunikat = OpisProblemowNFZ(q.FieldByName("XML").AsString());
                    q.Close();
                }
                calc::Set(f, "BledyZKomunikatuNFZ", komunikat);
                std::string portal;
                q.Close();
                q.QuickExecSQL("SELECT OPIS FROM BLEDY_PORTALU WHERE POBYT = ? ORDER BY KLUCZ", {}, {Variant(pobyt)});
                for (q.First(); !q.Eof(); q.Next())
                    portal += (portal.empty() ? "" : ", ") + TrimmedText(q, "OPIS");
                q.Close();
                calc::Set(f, "BledyZPortaluNFZ", portal);
            }
        }
    }
    q.QelTranslateMode = tryb;
}

void WyliczPolaWykazuRuchuSzpitalnego(TQelFields& f, const RuchSzpitalnyCalcContext& c)
{
    if (f.CanCalculate("NazwImie"))
        calc::Set(f, "NazwImie", NazwiskoImieZPol(f));
    if (f.CanCalculate("Adres"))
        calc::Set(f, "Adres", AdresZPol(f));
    if (f.CanCalculate("NazwImieAdres"))
        calc::Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
    if (f.CanCalculate("OpisBledowNFZ")) {
        const std::string kody = Trim(f.TextOf("BLEDY_NFZ"));
        calc::Set(f, "OpisBledowNFZ", kody.empty() ? std::string() : OpisyBledowNFZ(kody, "RS", "\n"));
    }
}

void WyliczPolaProcedurIzby(TQelFields& f, const RuchSzpitalnyCalcContext& c)
{
    calc::Set(f, "NazwImie", NazwiskoImieZPol(f));
    calc::Set(f, "Adres", AdresZPol(f));
    calc::Set(f, "NazwImieAdres", NazwiskoImieAdresZPol(f));
    calc::Set(f, "OsobyNazwImie", Trim(Trim(f.TextOf("OSOBYNAZWISKO")) + " " + Trim(f.TextOf("OSOBYIMIE"))));
    calc::Set(f, "OsobySpecjalnosc", OpisSpecjalnosciZPol(f, c.Params));
}

void WyliczPolaProcedurOddzialu(TQelFields& f, const RuchSzpitalnyCalcContext& c)
{
    if (c.Query && calc::StateKey(f, "CALCULATE", "JGP"))
        WyliczJGP(*c.Query, f);
    calc::Set(f, "PlatnikFirma", PlatnikFirma(f));
    calc::Set(f, "OsobySpecjalnosc", OpisSpecjalnosciZPol(f, c.Params));
    if (Trim(f.TextOf("TYP")) != "O")
        return;
    auto godziny = [&](const char* od, const char* doKiedy) {
        const TDateTime a = f.DateOf(od), b = f.DateOf(doKiedy);
        return a == 0 || b == 0 ? 0.0 : std::fabs(b - a) * 24.0;
    };
    if (TQelField* pole = f.FindField("Godz_oper"))
        pole->SetAsFloat(godziny("DATA", "DATA_DO"));
    if (TQelField* pole = f.FindField("Godz_zniecz"))
        pole->SetAsFloat(godziny("ZO_ZNIECZ_OD", "ZO_ZNIECZ_DO"));
    if (!c.Query)
        return;
    for (const char* n : {"1", "2", "3"})
        WyliczOpisICD10(*c.Query, f, std::string("ZO_CHOROBAZAS") + n, std::string("ZO_OpisChZas") + n);
}

void WyliczPolaSwiadczenOddzialu(TQelFields& f, const RuchSzpitalnyCalcContext& c)
{
    calc::Set(f, "PlatnikFirma", PlatnikFirma(f));
    if (!c.Query)
        return;
    std::int64_t osoba = 0;
    if (calc::OpenRow(*c.Query, "SELECT FIRST 1 OSOBA FROM HISTORIA WHERE PACJENT = ? AND POBYT = ? AND ZAKLAD = ? AND "
                                "WIZYTA = ? AND GLOWNA = 'G' AND OSOBA IS NOT NULL",
                      {Variant(f.IntOf("PACJENT")), Variant(f.IntOf("POBYT")), Variant(f.IntOf("ZAKLAD")),
                       Variant(f.IntOf("WIZYTA"))})) {
        osoba = c.Query->FieldByName("OSOBA").AsInteger();
        c.Query->Close();
    }
    calc::SetVariant(f, "OsobaGHistorii", osoba > 0 ? Variant(osoba) : Variant());
}

// --- the module ---------------------------------------------------------------

TdmRuchSzpitalny::TdmRuchSzpitalny(TdmSystem& system, RuchSzpitalnyContext context)
    : system_(system), context_(std::move(context))
{
    // 1. A provider for each dataset, and the module's own queries.
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    query_.Name = "RuchSzpitalnyZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(providers_[dZapytanie]);
    calcQuery_.Name = "RuchSzpitalnyOpisy";
    calcQuery_.SetProvider(providers_[dOpisy]);

    const RuchSzpitalnyCalcContext calc{&calcQuery_, context_.Params, context_.Formats, context_.Variables};
    auto wspolne = [this](TQelClientDataSet& ds, const char* nazwa, Dostawca d, const char* tabela) {
        ds.Name = nazwa;
        if (tabela)
            ds.TableName = tabela;
        ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        ds.QelCalcMode = TQelCalcMode::qelcmOnBoth;
        ds.SaveUserDataOnChanges = true;
        TQelSqlProvider* provider = providers_[d];
        ds.BeforeOpen = [provider](TQelClientDataSet& self) { self.SetProvider(provider); };
        ds.SetProvider(provider);
    };

    // The stay record.
    wspolne(DaneRuchuSzpitalnego, "DaneRuchuSzpitalnego", dDaneRuchuSzpitalnego, "DaneRuchuSzpitalnego");
    DaneRuchuSzpitalnego.SavePostDataToLog = true;
    DaneRuchuSzpitalnego.PostDataLogKey = "Klucz";
    for (const char* prefiks : {"Prz_osoby", "Wyp_osoby"}) {
        const std::string p = prefiks;
        for (const auto& [nazwa, rozmiar] : std::initializer_list<std::pair<const char*, int>>{
                 {"Nazwisko", 50}, {"Imie", 20}, {"pesel", 11}, {"symbol", 15}, {"NazwImie", 50}, {"Specjalnosc", 100}})
            DaneRuchuSzpitalnego.AddField(p + nazwa, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
    }
    DodajTekst(DaneRuchuSzpitalnego, {{"StatusNFZ", 3}, {"OpisStatusuNFZ", 100}, {"Problem_NFZ", 300}});
    Dodaj(DaneRuchuSzpitalnego, "DataStatusu", TFieldType::ftDateTime);
    DodajOpisyKodow(DaneRuchuSzpitalnego);
    DodajTekst(DaneRuchuSzpitalnego, {{"OpisAnulowania", 10},
                                      {"KOLEJKA_ZAKLAD_OPIS", 80},
                                      {"KOLEJKA_PROCEDURA_OPIS", 80},
                                      {"Wyp_tryb_kod", 1}});
    {
        std::vector<std::string> zaleznosci = {"Prz_OpisOsoby=PRZ_OSOBA", "Wyp_OpisOsoby=WYP_OSOBA",
                                               "StatusNFZ=POBYT", "Problem_NFZ=POBYT",
                                               "KOLEJKA_ZAKLAD_OPIS=KOLEJKA_ZAKLAD",
                                               "KOLEJKA_PROCEDURA_OPIS=KOLEJKA_PROCEDURA"};
        for (std::string& z : ZaleznosciOpisowKodow())
            zaleznosci.push_back(std::move(z));
        DaneRuchuSzpitalnego.SetQelCalcDependency(zaleznosci);
    }
    DaneRuchuSzpitalnego.QelDictionaryList = {"WYP_TRYB=TrybWypisuMz2002"};
    DaneRuchuSzpitalnego.OnCalcFields = [calc](TQelFields& f) { WyliczPolaDanychRuchuSzpitalnego(f, calc); };
    providers_[dDaneRuchuSzpitalnego]->OnCalcFields = DaneRuchuSzpitalnego.OnCalcFields;
    DaneRuchuSzpitalnego.AfterInsert = [this](TQelClientDataSet&) { DaneAfterInsert(); };
    DaneRuchuSzpitalnego.BeforeEdit = [this](TQelClientDataSet&) { DaneBeforeEdit(); };
    DaneRuchuSzpitalnego.BeforePost = [this](TQelClientDataSet&) { DaneBeforePost(); };
    DaneRuchuSzpitalnego.AfterPost = [this](TQelClientDataSet&) { DaneAfterPost(); };
    DaneRuchuSzpitalnego.AfterCancel = [this](TQelClientDataSet&) {
        if (objDaneWizyty)
            objDaneWizyty->TestyWToku = false;
        zgonDoZapisu_ = false;
    };
    DaneRuchuSzpitalnego.BeforeDelete = [this](TQelClientDataSet&) { DaneBeforeDelete(); };
    DaneRuchuSzpitalnego.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& f, TQelDataTestMode m,
                                                       std::string& msg) {
        return TestDanychRuchuSzpitalnego(f, m, msg);
    };
    DaneRuchuSzpitalnego.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormaty(ds);
        if (context_.Formats) {
            ds.FieldDefByName("PRZ_DATA").DisplayFormat = context_.Formats->ReadAsString("DISPLAY", "CzasDlaIzbyPrzyjec");
            ds.FieldDefByName("WYP_DATA").DisplayFormat = context_.Formats->ReadAsString("Display", "CzasRejestracji");
        }
        ds.FieldByName("WYP_DATA").SetOnChange([this](DataSetField& pole) { ZmianaWypisuPobytu(pole); });
    };

    DaneRuchuSzpitalnegoMemo.Name = "DaneRuchuSzpitalnegoMemo";
    DaneRuchuSzpitalnegoMemo.QelMemoStructure = StrukturaDaneRuchuSzpitalnegoMemo();
    DaneRuchuSzpitalnegoMemo.QelDictionaryList = {"EfektyLeczenia=EfektyLeczenia"};

    // The book entries.
    wspolne(NumeryRuchuSzpitalnego, "NumeryRuchuSzpitalnego", dNumeryRuchuSzpitalnego, "NumeryRuchuSzpitalnego");
    DodajTekst(NumeryRuchuSzpitalnego, {{"Ksiega", 25}});
    Dodaj(NumeryRuchuSzpitalnego, "NrKsiegiGlownej", TFieldType::ftInteger);
    NumeryRuchuSzpitalnego.OnCalcFields = [calc](TQelFields& f) { WyliczPolaNumerowRuchuSzpitalnego(f, calc); };
    providers_[dNumeryRuchuSzpitalnego]->OnCalcFields = NumeryRuchuSzpitalnego.OnCalcFields;
    NumeryRuchuSzpitalnego.AfterInsert = [this](TQelClientDataSet&) { NrSzpitalny = 0; };
    NumeryRuchuSzpitalnego.BeforeEdit = [this](TQelClientDataSet& ds) {
        NrSzpitalny = ds.FieldByName("NUMER").AsInteger();
    };

    // The ward rows.
    wspolne(RuchOddzialowy, "RuchOddzialowy", dRuchOddzialowy, "RuchOddzialowy");
    RuchOddzialowy.SavePostDataToLog = true;
    RuchOddzialowy.PostDataLogKey = "Rok;Zaklad;Numer;Powrot";
    DodajTekst(RuchOddzialowy, {{"OSOBYNAZWISKO", 50},
                                {"OSOBYIMIE", 20},
                                {"OSOBYPESEL", 11},
                                {"OSOBYSYMBOL", 15},
                                {"OsobyNazwImie", 50},
                                {"OsobySpecjalnosc", 100},
                                {"OsobyGrupaSpec", 15},
                                {"OpisLozka", 120}});
    DodajOpisyKodow(RuchOddzialowy);
    DodajTekst(RuchOddzialowy, {{"Ksiega", 25},
                                {"ZgonPrzed24g", 1},
                                {"ZgonPo24g", 1},
                                {"NrJednostki", 15},
                                {"KodOddzNFZ", 16},
                                {"NazwaOddzialu", 80}});
    Dodaj(RuchOddzialowy, "Lekarz_wyp", TFieldType::ftInteger);
    DodajTekst(RuchOddzialowy, {{"Lekarz_wyp_NazwImie", 50},
                                {"Lekarz_wyp_Specjalnosc", 100},
                                {"Lekarz_wyp_GrupaSpec", 15},
                                {"Lekarz_wyp_symbol", 15}});
    {
        std::vector<std::string> zaleznosci = {"OpisOsoby=LEKARZ", "OpisLozka=LOZKO;PRZEPUSTKA",
                                               "NrJednostki=ZAKLAD", "Lekarz_wyp=POBYT;STAN"};
        for (std::string& z : ZaleznosciOpisowKodow())
            zaleznosci.push_back(std::move(z));
        RuchOddzialowy.SetQelCalcDependency(zaleznosci);
    }
    RuchOddzialowy.QelDictionaryList = {"STAN=StanyPobytuNaOddziale"};
    RuchOddzialowy.OnCalcFields = [calc](TQelFields& f) { WyliczPolaRuchuOddzialowego(f, calc); };
    providers_[dRuchOddzialowy]->OnCalcFields = RuchOddzialowy.OnCalcFields;
    RuchOddzialowy.AfterInsert = [this](TQelClientDataSet&) {
        NrOddzialowy = 0;
        lozko_ = 0;
    };
    RuchOddzialowy.BeforeEdit = [this](TQelClientDataSet&) { RuchBeforeEdit(); };
    RuchOddzialowy.BeforePost = [this](TQelClientDataSet&) { RuchBeforePost(); };
    RuchOddzialowy.AfterPost = [this](TQelClientDataSet&) { RuchAfterPost(); };
    RuchOddzialowy.AfterCancel = [this](TQelClientDataSet&) {
        if (objDaneWizyty)
            objDaneWizyty->TestyWToku = false;
    };
    RuchOddzialowy.BeforeDelete = [this](TQelClientDataSet&) { RuchBeforeDelete(); };
    RuchOddzialowy.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& f, TQelDataTestMode m,
                                                 std::string& msg) { return TestRuchuOddzialowego(f, m, msg); };
    RuchOddzialowy.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormaty(ds);
        if (context_.Formats)
            for (const char* pole : {"PRZ_DATA", "WYP_DATA"})
                ds.FieldDefByName(pole).DisplayFormat = context_.Formats->ReadAsString("Display", "CzasRejestracji");
        ds.FieldByName("PRZ_DATA").SetOnChange([this](DataSetField& pole) {
            if (RuchOddzialowy.State() != TDataSetState::dsInsert || pole.IsNull())
                return;
            const double doba =
                context_.Variables ? context_.Variables->ReadAsFloat("Domyslne", "DobaSzpitalna", 0) : 0;
            RuchOddzialowy.FieldByName("ROK").SetAsInteger(RokDobySzpitalnej(pole.AsDateTime(), doba));
        });
        ds.FieldByName("WYP_DATA").SetOnChange([this](DataSetField& pole) {
            // A cleared discharge keeps the days counted before.
            if (pole.IsNull() || pole.AsDateTime() <= 0)
                return;
            const TDateTime przyjecie = FieldDate(RuchOddzialowy, "PRZ_DATA");
            RuchOddzialowy.FieldByName("DNI").SetAsInteger(
                static_cast<std::int64_t>(DateOf(pole.AsDateTime()) - DateOf(przyjecie)));
        });
    };

    RuchOddzialowyMemo.Name = "RuchOddzialowyMemo";
    RuchOddzialowyMemo.QelMemoStructure = StrukturaRuchOddzialowyMemo();
    RuchOddzialowyMemo.QelDictionaryList = {"TerminZgonu=TerminZgonu", "Autopsja=TakNie"};

    // 4. The memo records, bound to their masters' DANE.
    for (TQelMemoRecordDataSet* memo : {&DaneRuchuSzpitalnegoMemo, &RuchOddzialowyMemo}) {
        memo->QelCreateRecordFields();
        memo->Close();
    }
    DaneRuchuSzpitalnegoMemo.SetDataSource(&DaneRuchuSzpitalnego);
    DaneRuchuSzpitalnegoMemo.SetDataField("DANE");
    RuchOddzialowyMemo.SetDataSource(&RuchOddzialowy);
    RuchOddzialowyMemo.SetDataField("DANE");

    // The passes: computed by their own event, on the client only.
    PrzepustkiOddzialu.Name = "PrzepustkiOddzialu";
    PrzepustkiOddzialu.TableName = "PrzepustkiOddzialu";
    PrzepustkiOddzialu.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    PrzepustkiOddzialu.SaveUserDataOnChanges = true;
    {
        TQelSqlProvider* provider = providers_[dPrzepustkiOddzialu];
        PrzepustkiOddzialu.SetProvider(provider);
        PrzepustkiOddzialu.BeforeOpen = [provider](TQelClientDataSet& self) { self.SetProvider(provider); };
    }
    Dodaj(PrzepustkiOddzialu, "Ostatnia", TFieldType::ftBoolean);
    Dodaj(PrzepustkiOddzialu, "Lp", TFieldType::ftInteger);
    Dodaj(PrzepustkiOddzialu, "OpisTypu", TFieldType::ftString, 30);
    PrzepustkiOddzialu.OnCalcFields = [this](TQelFields& f) { WyliczPolaPrzepustki(f); };
    PrzepustkiOddzialu.BeforeEdit = [this](TQelClientDataSet&) { PrzepustkaBeforeEdit(); };
    PrzepustkiOddzialu.BeforePost = [this](TQelClientDataSet&) { PrzepustkaBeforePost(); };
    PrzepustkiOddzialu.AfterOpen = [this](TQelClientDataSet& ds) {
        const std::string format = FormatDaty(context_.Formats) + " HH:nn";
        for (const char* pole : {"DATA_OD", "DO_KIEDY", "DATA_DO"})
            ds.FieldDefByName(pole).DisplayFormat = format;
    };

    // The lists (filled by their own opening routines).
    wspolne(WykazRuchuSzpitalnego, "WykazRuchuSzpitalnego", dWykazRuchuSzpitalnego, nullptr);
    wspolne(WykazRuchuOddzialowego, "WykazRuchuOddzialowego", dWykazRuchuOddzialowego, nullptr);
    wspolne(ProceduryIzby, "ProceduryIzby", dProceduryIzby, nullptr);
    wspolne(ProceduryOddzialu, "ProceduryOddzialu", dProceduryOddzialu, nullptr);
    wspolne(SwiadczeniaOddzialu, "SwiadczeniaOddzialu", dSwiadczeniaOddzialu, nullptr);
    wspolne(LekiOddzialu, "LekiOddzialu", dLekiOddzialu, nullptr);
    for (TQelClientDataSet* ds : {&WykazRuchuSzpitalnego, &WykazRuchuOddzialowego, &ProceduryIzby,
                                  &ProceduryOddzialu, &SwiadczeniaOddzialu, &LekiOddzialu})
        ds->AfterOpen = [this](TQelClientDataSet& self) { UstawFormaty(self); };

    const RuchSzpitalnyCalcContext wykazy = calc;
    DodajTekst(WykazRuchuSzpitalnego, {{"NazwImie", 50}, {"Adres", 150}, {"NazwImieAdres", 230}, {"OpisBledowNFZ", 2000}});
    WykazRuchuSzpitalnego.SetQelCalcDependency({"NazwImie=NAZWISKO;IMIE",
                                                "Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
                                                "NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
                                                "OpisBledowNFZ=BLEDY_NFZ;SPRAWDZONO_NFZ"});
    WykazRuchuSzpitalnego.OnCalcFields = [wykazy](TQelFields& f) { WyliczPolaWykazuRuchuSzpitalnego(f, wykazy); };
    providers_[dWykazRuchuSzpitalnego]->OnCalcFields = WykazRuchuSzpitalnego.OnCalcFields;

    DodajTekst(WykazRuchuOddzialowego, {{"PlatnikFirma", 10},
                                        {"NazwImie", 50},
                                        {"Adres", 150},
                                        {"NazwImieAdres", 230},
                                        {"OpisStanu", 40},
                                        {"KsiegaOddzialu", 25},
                                        {"KsiegaSzpitala", 30}});
    for (const char* pole : {"NumerSzpitala", "RokSzpitala", "ZakladSzpitala", "Noworodek"})
        Dodaj(WykazRuchuOddzialowego, pole, TFieldType::ftInteger);
    Dodaj(WykazRuchuOddzialowego, "SPrz_data", TFieldType::ftDateTime);
    Dodaj(WykazRuchuOddzialowego, "SWyp_data", TFieldType::ftDateTime);
    DodajTekst(WykazRuchuOddzialowego, {{"OSOBYNAZWISKO", 50},
                                        {"OSOBYIMIE", 20},
                                        {"OsobyNazwImie", 71},
                                        {"OSOBYPESEL", 11},
                                        {"OSOBYSYMBOL", 15},
                                        {"OsobySpecjalnosc", 100}});
    DodajOpisyKodow(WykazRuchuOddzialowego);
    DodajTekst(WykazRuchuOddzialowego, {{"Wyp_osobyNazwisko", 50},
                                        {"Wyp_osobyImie", 20},
                                        {"Wyp_osobyNazwImie", 71},
                                        {"Wyp_osobyPesel", 11},
                                        {"Wyp_osobySymbol", 15},
                                        {"Wyp_osobySpecjalnosc", 100},
                                        {"OpisBledowNFZ", 2000},
                                        {"BledyZKomunikatuNFZ", 2000},
                                        {"BledyZPortaluNFZ", 2000},
                                        {"OpisAnulowania", 10},
                                        {"JGP", 5},
                                        {"JGP_opis", 250}});
    WykazRuchuOddzialowego.OnCalcFields = [wykazy](TQelFields& f) { WyliczPolaWykazuRuchuOddzialowego(f, wykazy); };
    providers_[dWykazRuchuOddzialowego]->OnCalcFields = WykazRuchuOddzialowego.OnCalcFields;

    DodajTekst(ProceduryIzby, {{"NazwImie", 50}, {"Adres", 150}, {"NazwImieAdres", 230}, {"OsobyNazwImie", 71},
                               {"OsobySpecjalnosc", 100}});
    ProceduryIzby.OnCalcFields = [wykazy](TQelFields& f) { WyliczPolaProcedurIzby(f, wykazy); };
    providers_[dProceduryIzby]->OnCalcFields = ProceduryIzby.OnCalcFields;
    DodajTekst(ProceduryOddzialu, {{"PlatnikFirma", 10}, {"OsobySpecjalnosc", 100}});
    Dodaj(ProceduryOddzialu, "Godz_oper", TFieldType::ftFloat);
    Dodaj(ProceduryOddzialu, "Godz_zniecz", TFieldType::ftFloat);
    DodajTekst(ProceduryOddzialu, {{"ZO_OpisChZas1", 200}, {"ZO_OpisChZas2", 200}, {"ZO_OpisChZas3", 200},
                                   {"JGP", 5}, {"JGP_opis", 250}});
    ProceduryOddzialu.OnCalcFields = [wykazy](TQelFields& f) { WyliczPolaProcedurOddzialu(f, wykazy); };
    providers_[dProceduryOddzialu]->OnCalcFields = ProceduryOddzialu.OnCalcFields;
    DodajTekst(SwiadczeniaOddzialu, {{"PlatnikFirma", 10}});
    Dodaj(SwiadczeniaOddzialu, "OsobaGHistorii", TFieldType::ftInteger);
    SwiadczeniaOddzialu.OnCalcFields = [wykazy](TQelFields& f) { WyliczPolaSwiadczenOddzialu(f, wykazy); };
    providers_[dSwiadczeniaOddzialu]->OnCalcFields = SwiadczeniaOddzialu.OnCalcFields;
    DodajTekst(LekiOddzialu, {{"PlatnikFirma", 10}});
    LekiOddzialu.OnCalcFields = [](TQelFields& f) { calc::Set(f, "PlatnikFirma", PlatnikFirma(f)); };
    providers_[dLekiOddzialu]->OnCalcFields = LekiOddzialu.OnCalcFields;
}

TdmRuchSzpitalny::~TdmRuchSzpitalny()
{
    DaneRuchuSzpitalnegoMemo.SetDataSource(nullptr);
    RuchOddzialowyMemo.SetDataSource(nullptr);
    ReleaseModule(system_,
                  {&DaneRuchuSzpitalnego, &NumeryRuchuSzpitalnego, &RuchOddzialowy, &PrzepustkiOddzialu,
                   &WykazRuchuSzpitalnego, &WykazRuchuOddzialowego, &ProceduryIzby, &ProceduryOddzialu,
                   &SwiadczeniaOddzialu, &LekiOddzialu, &query_, &calcQuery_},
                  std::span<TQelSqlProvider*>(providers_));
}

// --- helpers ----------------------------------------------------------------

TobjDaneWizyty& TdmRuchSzpitalny::Obiekt(const char* co) const
{
    if (!objDaneWizyty)
        throw Error(std::string("Brak obiektu wizyty szpitalnej: nie można zmienić danych ") + co);
    return *objDaneWizyty;
}

SprawdzeniaNFZ& TdmRuchSzpitalny::Nfz()
{
    if (context_.Nfz)
        return *context_.Nfz;
    if (!baseNfz_)
        baseNfz_ = std::make_unique<SprawdzeniaNFZ>();
    return *baseNfz_;
}

TDateTime TdmRuchSzpitalny::Teraz() const
{
    return context_.Zegar ? context_.Zegar() : Now();
}

void TdmRuchSzpitalny::UstawFormaty(TQelClientDataSet& ds)
{
    UstawFormatDaty(ds, context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat") : std::string());
}

// The NFZ test of the whole stay: the patient, the stay, the ward row and
// the stay record as they stand now.
std::string TdmRuchSzpitalny::TestNFZPobytu()
{
    TQelFields pacjent, pobyt, ruch, szpital;
    PolaRekordu(Pacjenci, pacjent);
    PolaRekordu(objDaneWizyty ? &objDaneWizyty->dmPobyty().Pobyty : nullptr, pobyt);
    PolaRekordu(&RuchOddzialowy, ruch);
    PolaRekordu(&DaneRuchuSzpitalnego, szpital);
    return Nfz().TestNFZPobytu(pacjent, pobyt, ruch, szpital);
}

void TdmRuchSzpitalny::Zapisz(TQelClientDataSet& ds, const std::function<void()>& poZapisie)
{
    if (!Editing(ds))
        return;
    try {
        ds.SaveOrKeepEditing([&] {
            work_.Run([&] {
                ds.Post();
                if (ds.ChangeCount() > 0)
                    ds.ApplyUpdates(0);
                if (poZapisie)
                    poZapisie();
            });
        });
    } catch (const std::exception& e) {
        // A number another workstation took meanwhile: the books' keys refuse it.
        const std::string klucz = UpperCase(ViolatedConstraint(e));
        if (klucz == "UQ_NUMERYRUCHUSZPITALNEGO" || klucz == "UQ_RUCHODDZIALOWY_KSIEGA")
            throw Error("Istnieje pozycja księgi o podanym numerze");
        if (klucz == "PK_RUCHODDZIALOWY")
            throw Error("Pobyt na oddziale o tym numerze zapisał w tym czasie inny użytkownik");
        throw;
    }
    ds.MergeChangeLog();
}

void TdmRuchSzpitalny::Anuluj(TQelClientDataSet& ds, bool AZamkniecie)
{
    if (!Editing(ds))
        return;
    const bool nowy = ds.State() == TDataSetState::dsInsert;
    ds.Cancel();
    if (nowy && AZamkniecie)
        ds.Close();
}

void TdmRuchSzpitalny::Usun(TQelClientDataSet& ds)
{
    try {
        work_.Run([&] {
            ds.Delete();
            if (ds.ChangeCount() > 0)
                ds.ApplyUpdates(0);
        });
    } catch (...) {
        if (ds.Active() && ds.ChangeCount() > 0)
            ds.CancelUpdates();
        throw;
    }
    ds.MergeChangeLog();
}

// --- verbs ------------------------------------------------------------------

void TdmRuchSzpitalny::DaneRuchuSzpitalnegoZapisz()
{
    // The date of death of a discharge by death is written to the browsing
    // patient row with the record, in its transaction: a refused save leaves
    // the patient as the database has it.
    if (Editing(DaneRuchuSzpitalnegoMemo))
        DaneRuchuSzpitalnegoMemo.Post();
    bool zgonZapisany = false;
    Variant poprzedniZgon;
    try {
        Zapisz(DaneRuchuSzpitalnego, [this, &zgonZapisany, &poprzedniZgon] {
            if (!zgonDoZapisu_ || !Pacjenci || !Pacjenci->Active() || Pacjenci->IsEmpty() || Editing(*Pacjenci))
                return;
            const TDateTime wypis = FieldDate(DaneRuchuSzpitalnego, "WYP_DATA");
            if (Trim(DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").AsString()) != "9" || wypis <= 0)
                return;
            poprzedniZgon = Pacjenci->FieldByName("DATAZGONU").Value();
            Pacjenci->Edit();
            Pacjenci->FieldByName("DATAZGONU").SetAsDateTime(wypis);
            Pacjenci->Post();
            zgonZapisany = true;
            Pacjenci->ApplyUpdates(0);
        });
    } catch (...) {
        // The transaction rolled back: the patient row shows what the
        // database keeps.
        if (zgonZapisany && Pacjenci->Active()) {
            if (Pacjenci->ChangeCount() > 0)
                Pacjenci->CancelUpdates();
            if (Pacjenci->FieldByName("DATAZGONU").Value() != poprzedniZgon) {
                Pacjenci->Edit();
                Pacjenci->FieldByName("DATAZGONU").SetValue(poprzedniZgon);
                Pacjenci->Post();
                Pacjenci->MergeChangeLog();
            }
        }
        throw;
    }
    if (zgonZapisany)
        Pacjenci->MergeChangeLog();
    zgonDoZapisu_ = false;
}

void TdmRuchSzpitalny::DaneRuchuSzpitalnegoAnuluj(bool AZamkniecie) { Anuluj(DaneRuchuSzpitalnego, AZamkniecie); }
void TdmRuchSzpitalny::DaneRuchuSzpitalnegoUsun() { Usun(DaneRuchuSzpitalnego); }
void TdmRuchSzpitalny::DaneRuchuSzpitalnegoWyczysc() { DaneRuchuSzpitalnego.Close(); }
void TdmRuchSzpitalny::NumeryRuchuSzpitalnegoZapisz() { Zapisz(NumeryRuchuSzpitalnego); }
void TdmRuchSzpitalny::NumeryRuchuSzpitalnegoAnuluj(bool AZamkniecie) { Anuluj(NumeryRuchuSzpitalnego, AZamkniecie); }
void TdmRuchSzpitalny::NumeryRuchuSzpitalnegoUsun() { Usun(NumeryRuchuSzpitalnego); }
void TdmRuchSzpitalny::NumeryRuchuSzpitalnegoWyczysc() { NumeryRuchuSzpitalnego.Close(); }
void TdmRuchSzpitalny::RuchOddzialowyZapisz()
{
    // What the memo record holds reaches DANE before the row is written.
    if (Editing(RuchOddzialowyMemo))
        RuchOddzialowyMemo.Post();
    Zapisz(RuchOddzialowy);
}
void TdmRuchSzpitalny::RuchOddzialowyAnuluj(bool AZamkniecie) { Anuluj(RuchOddzialowy, AZamkniecie); }
void TdmRuchSzpitalny::RuchOddzialowyUsun() { Usun(RuchOddzialowy); }
void TdmRuchSzpitalny::RuchOddzialowyWyczysc() { RuchOddzialowy.Close(); }

// --- the stay record --------------------------------------------------------

void TdmRuchSzpitalny::DaneAfterInsert()
{
    const TQelParamList* zmienne = context_.Variables;
    const bool charakter = zmienne && zmienne->IsKey("Domyslne", "CharakterHospitalizacji");
    DaneRuchuSzpitalnego.FieldByName("CHARAKTER")
        .SetAsInteger(charakter ? zmienne->ReadAsInteger("Domyslne", "CharakterHospitalizacji", 0) : 0);
    if (zmienne && zmienne->IsKey("Domyslne", "TrybHospitalizacji"))
        DaneRuchuSzpitalnego.FieldByName("TRYB").SetAsInteger(
            StrToIntDef(Trim(zmienne->ReadAsString("Domyslne", "TrybHospitalizacji")), 0));
}

void TdmRuchSzpitalny::DaneBeforeEdit()
{
    TobjDaneWizyty& obiekt = Obiekt("pobytu szpitalnego");
    if (!KontroleStanu())
        return;
    obiekt.AkcjaBeforeEdit(DaneRuchuSzpitalnego.FieldByName("PACJENT").AsInteger(),
                           DaneRuchuSzpitalnego.FieldByName("POBYT").AsInteger(), obiekt.Wizyta(), true, true, 0, false,
                           false, false, "", false);
    obiekt.TestyWToku = true;
    if (!obiekt.PobytDostepny())
        throw Error("Dane zablokowane przez : " + obiekt.BlokujacyPobyt());
    // The data test of edit mode follows (the dataset runs it).
}

void TdmRuchSzpitalny::DaneBeforePost()
{
    TobjDaneWizyty& obiekt = Obiekt("pobytu szpitalnego");
    DaneRuchuSzpitalnego.QelCalculateDisable();
    try {
        PoprawKodyRozpoznan(DaneRuchuSzpitalnego);
        if (KontroleStanu()) {
            // The data test of post mode tests nothing.
            DaneRuchuSzpitalnego.FieldByName("BLEDY_NFZ").SetAsString(TestNFZPobytu());
            DaneRuchuSzpitalnego.FieldByName("SPRAWDZONO_NFZ").SetAsDateTime(Teraz() + 5 * kSekunda);
            obiekt.RozpoznanieWizyty(&DaneRuchuSzpitalnego);
        }
    } catch (...) {
        DaneRuchuSzpitalnego.QelCalculateEnable();
        throw;
    }
    DaneRuchuSzpitalnego.QelCalculateEnable();
}

void TdmRuchSzpitalny::DaneAfterPost()
{
    if (KontroleStanu() && objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(true, 0, false, true, "");
}

void TdmRuchSzpitalny::DaneBeforeDelete()
{
    TobjDaneWizyty& obiekt = Obiekt("pobytu szpitalnego");
    obiekt.AkcjaBeforeDelete(DaneRuchuSzpitalnego.FieldByName("PACJENT").AsInteger(),
                             DaneRuchuSzpitalnego.FieldByName("POBYT").AsInteger(), obiekt.Wizyta(), true, false, 0,
                             false, "");
}

void TdmRuchSzpitalny::ZmianaWypisuPobytu(DataSetField& pole)
{
    if (pole.IsNull() || pole.AsDateTime() <= 0)
        return;
    const TDateTime wypis = pole.AsDateTime();
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(wypis, rok, miesiac, dzien);
    DaneRuchuSzpitalnego.FieldByName("ROZL_ROK").SetAsInteger(rok);
    DaneRuchuSzpitalnego.FieldByName("ROZL_MIESIAC").SetAsInteger(miesiac);
    DaneRuchuSzpitalnego.FieldByName("DNI").SetAsInteger(
        static_cast<std::int64_t>(DateOf(wypis) - DateOf(FieldDate(DaneRuchuSzpitalnego, "PRZ_DATA"))));
    if (Trim(DaneRuchuSzpitalnego.FieldByName("WYP_TRYB").AsString()) != "9" || !Pacjenci || !Pacjenci->Active() ||
        Pacjenci->IsEmpty())
        return;
    if (Editing(*Pacjenci)) {
        Pacjenci->FieldByName("DATAZGONU").SetAsDateTime(wypis);
        return;
    }
    // A browsing patient row takes the date with the stay record's save.
    zgonDoZapisu_ = true;
}

TQelDataTestResult TdmRuchSzpitalny::TestDanychRuchuSzpitalnego(TQelFields& f, TQelDataTestMode mode,
                                                                std::string& message)
{
    const Variant pobyt(f.IntOf("POBYT"));
    switch (mode) {
    case TQelDataTestMode::qeltmBeforeEdit:
        if (KontroleStanu() && work_.Exists("SELECT FIRST 1 1 FROM SKL_WYK_PROD_MED WHERE POBYT = ?", {pobyt})) {
            message = "Pacjent został rozliczony finansowo";
            return TQelDataTestResult::qeldtConfirm;
        }
        break;
    case TQelDataTestMode::qeltmBeforeDelete:
        if (work_.Exists("SELECT FIRST 1 1 FROM ZDARZENIA_MEDYCZNE WHERE GLOWNY_TYP = 'RSP' AND GLOWNY_KLUCZ = ?",
                         {Variant(IntToStr(f.IntOf("POBYT")))})) {
            message = "Informacja o pobycie została wysłana do ewidencji zdarzeń medycznych";
            return TQelDataTestResult::qeldtAbort;
        }
        if (work_.Exists("SELECT FIRST 1 1 FROM SKL_WYK_PROD_MED WHERE POBYT = ?", {pobyt})) {
            message = "Pacjent został rozliczony finansowo";
            return TQelDataTestResult::qeldtAbort;
        }
        break;
    case TQelDataTestMode::qeltmBeforePost:
        break;
    }
    return TQelDataTestResult::qeldtOK;
}

// --- the ward rows ----------------------------------------------------------

void TdmRuchSzpitalny::RuchBeforeEdit()
{
    TobjDaneWizyty& obiekt = Obiekt("pobytu na oddziale");
    if (!ObslugaBledowDlaNFZ) {
        obiekt.AkcjaBeforeEdit(RuchOddzialowy.FieldByName("PACJENT").AsInteger(),
                               RuchOddzialowy.FieldByName("POBYT").AsInteger(),
                               RuchOddzialowy.FieldByName("WIZYTA").AsInteger(), true, true, 0, false, false, false, "",
                               false);
        obiekt.TestyWToku = true;
        if (!obiekt.PobytDostepny())
            throw Error("Dane zablokowane przez : " + obiekt.BlokujacyPobyt());
    }
    lozko_ = RuchOddzialowy.FieldByName("LOZKO").IsNull() ? 0 : RuchOddzialowy.FieldByName("LOZKO").AsInteger();
    NrOddzialowy = RuchOddzialowy.FieldByName("NUMER").IsNull() ? 0 : RuchOddzialowy.FieldByName("NUMER").AsInteger();
}

void TdmRuchSzpitalny::RuchBeforePost()
{
    TobjDaneWizyty& obiekt = Obiekt("pobytu na oddziale");
    if (ObslugaBledowDlaNFZ)
        return;
    RuchOddzialowy.QelCalculateDisable();
    try {
        // 1.
        PoprawKodyRozpoznan(RuchOddzialowy);
        for (const char* nazwa : {"PRZ_OSOBA", "WYP_OSOBA"})
            if (DataSetField& pole = RuchOddzialowy.FieldByName(nazwa); !pole.IsNull() && pole.AsInteger() == 0)
                pole.Clear();
        // 2. The data test of post mode tests nothing.
        // 3.
        if (!ImportZZewnatrz) {
            RuchOddzialowy.FieldByName("BLEDY_NFZ").SetAsString(TestNFZPobytu());
            RuchOddzialowy.FieldByName("SPRAWDZONO_NFZ").SetAsDateTime(Teraz() + 5 * kSekunda);
            if (RuchOddzialowy.State() == TDataSetState::dsInsert)
                PrzejeciePolNowotworu();
        }
        // 4.
        obiekt.RozpoznanieWizyty(&RuchOddzialowy);
    } catch (...) {
        RuchOddzialowy.QelCalculateEnable();
        throw;
    }
    RuchOddzialowy.QelCalculateEnable();
}

std::string TdmRuchSzpitalny::SymboleSwiadczenPobytu(std::int64_t pobyt)
{
    std::string wykaz;
    query_.QuickExecSQL("SELECT S.SYMBOL FROM SWIADCZENIA_PACJENTA SP JOIN SWIADCZENIA S ON S.KLUCZ = SP.SWIADCZENIE "
                        "WHERE SP.POBYT = ? ORDER BY SP.KLUCZ",
                        {}, {Variant(pobyt)});
    for (query_.First(); !query_.Eof(); query_.Next())
        if (const std::string s = TrimmedText(query_, "SYMBOL"); !s.empty())
            wykaz += (wykaz.empty() ? "" : ", ") + s;
    query_.Close();
    return wykaz;
}

// The cancer staging of the patient's previous stay on the same ward that
// ended within 60 days before this admission: its non-empty values.
void TdmRuchSzpitalny::PrzejeciePolNowotworu()
{
    const TDateTime przyjecie = FieldDate(RuchOddzialowy, "PRZ_DATA");
    query_.QuickExecSQL("SELECT FIRST 1 NWT_TIS, NWT_TUMOR, NWT_NODULES, NWT_METASTASES, NWT_STOPIEN, NWT_I_NAZWA, "
                        "NWT_I_WYNIK, NWT_I_STADIUM FROM RUCHODDZIALOWY WHERE PACJENT = ? AND ZAKLAD = ? AND POBYT < ? "
                        "AND WYP_DATA >= ? ORDER BY PRZ_DATA DESC",
                        {},
                        {Variant(RuchOddzialowy.FieldByName("PACJENT").AsInteger()),
                         Variant(RuchOddzialowy.FieldByName("ZAKLAD").AsInteger()),
                         Variant(RuchOddzialowy.FieldByName("POBYT").AsInteger()),
                         Variant::FromDateTime(DateOf(przyjecie - 60))});
    try {
        if (!query_.IsEmpty())
            for (int i = 0; i < query_.FieldCount(); ++i) {
                DataSetField& zrodlo = query_.Fields(i);
                if (zrodlo.IsNull() || Trim(zrodlo.AsString()).empty())
                    continue;
                RuchOddzialowy.FieldByName(zrodlo.Def().Name).SetValue(zrodlo.Value());
            }
    } catch (...) {
        query_.Close();
        throw;
    }
    query_.Close();
}

void TdmRuchSzpitalny::ZwolnijLozko(std::int64_t lozko, std::int64_t pacjent)
{
    // Only while the bed is still this patient's: a bed another patient took
    // meanwhile stays as it is.
    query_.QuickExecSQL("UPDATE LOZKA SET STAN = 'W', PACJENT = NULL WHERE KLUCZ = ? AND PACJENT = ?", {},
                        {Variant(lozko), Variant(pacjent)});
    query_.Close();
}

void TdmRuchSzpitalny::ZajmijLozko(std::int64_t lozko, std::int64_t pacjent)
{
    query_.QuickExecSQL("UPDATE LOZKA SET STAN = 'Z', PACJENT = ? WHERE KLUCZ = ?", {},
                        {Variant(pacjent), Variant(lozko)});
    query_.Close();
}

void TdmRuchSzpitalny::RuchAfterPost()
{
    if (ObslugaBledowDlaNFZ)
        return;
    if (objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(true, 0, false, true, "");
    const DataSetField& pole = RuchOddzialowy.FieldByName("LOZKO");
    const std::int64_t lozko = pole.IsNull() ? 0 : pole.AsInteger();
    if (lozko == lozko_)
        return;
    const std::int64_t pacjent = RuchOddzialowy.FieldByName("PACJENT").AsInteger();
    if (lozko_ > 0)
        ZwolnijLozko(lozko_, pacjent);
    if (lozko > 0)
        ZajmijLozko(lozko, pacjent);
    lozko_ = lozko;
}

void TdmRuchSzpitalny::RuchBeforeDelete()
{
    TobjDaneWizyty& obiekt = Obiekt("pobytu na oddziale");
    obiekt.AkcjaBeforeDelete(RuchOddzialowy.FieldByName("PACJENT").AsInteger(),
                             RuchOddzialowy.FieldByName("POBYT").AsInteger(),
                             RuchOddzialowy.FieldByName("WIZYTA").AsInteger(), true, false, 0, false, "");
    // The data test has passed (the dataset runs it first).
    const DataSetField& pole = RuchOddzialowy.FieldByName("LOZKO");
    if (const std::int64_t lozko = pole.IsNull() ? 0 : pole.AsInteger(); lozko > 0)
        ZwolnijLozko(lozko, RuchOddzialowy.FieldByName("PACJENT").AsInteger());
}

TQelDataTestResult TdmRuchSzpitalny::TestRuchuOddzialowego(TQelFields& f, TQelDataTestMode mode, std::string& message)
{
    const Variant pobyt(f.IntOf("POBYT")), zaklad(f.IntOf("ZAKLAD")), wizyta(f.IntOf("WIZYTA"));
    const std::vector<Variant> wizytaOddzialu = {pobyt, zaklad, wizyta};
    auto odmowa = [&](const char* tekst) {
        message = tekst;
        return TQelDataTestResult::qeldtAbort;
    };
    switch (mode) {
    case TQelDataTestMode::qeltmBeforeEdit:
        if (!ObslugaBledowDlaNFZ &&
            work_.Exists("SELECT FIRST 1 1 FROM SKL_WYK_PROD_MED WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                         wizytaOddzialu)) {
            message = "Pacjent został rozliczony finansowo";
            return TQelDataTestResult::qeldtConfirm;
        }
        break;
    case TQelDataTestMode::qeltmBeforeDelete:
        if (work_.Exists("SELECT FIRST 1 1 FROM ZDARZENIA_MEDYCZNE WHERE GLOWNY_TYP = 'RSP' AND GLOWNY_KLUCZ = ?",
                         {Variant(IntToStr(f.IntOf("POBYT")))}))
            return odmowa("Informacja o pobycie została wysłana do ewidencji zdarzeń medycznych");
        if (work_.Exists("SELECT FIRST 1 1 FROM SKL_WYK_PROD_MED WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                         wizytaOddzialu))
            return odmowa("Pacjent został rozliczony finansowo");
        if (work_.Exists("SELECT FIRST 1 1 FROM SWIADCZENIA_PACJENTA WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                         wizytaOddzialu))
            return odmowa("Są świadczenia NFZ zarejestrowane w trakcie wizyty");
        if (work_.Exists("SELECT FIRST 1 1 FROM ZLECENIA WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                         wizytaOddzialu))
            return odmowa("Są zlecenia / skierowania wystawione podczas wizyty");
        if (work_.Exists("SELECT FIRST 1 1 FROM HISTORIA WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ? AND "
                         "(COALESCE(PROCEDURA, 0) <> 0 OR COALESCE(TYP, '') <> 'B' OR COALESCE(RODZAJ, '') <> 'B')",
                         wizytaOddzialu))
            return odmowa("Są procedury wykonane podczas wizyty");
        if (work_.Exists("SELECT FIRST 1 1 FROM NAGLOWEKRECEPTY WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                         wizytaOddzialu))
            return odmowa("Pacjentowi wystawiono receptę");
        if (work_.Exists("SELECT FIRST 1 1 FROM ZWOLNIENIA WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                         wizytaOddzialu))
            return odmowa("Pacjentowi wystawiono zwolnienie");
        break;
    case TQelDataTestMode::qeltmBeforePost:
        break;
    }
    return TQelDataTestResult::qeldtOK;
}

// --- the passes -------------------------------------------------------------

void TdmRuchSzpitalny::PrzepustkiOddzialuOtwarcie(std::int64_t APobyt, std::int64_t AZaklad, std::int64_t AWizyta,
                                                  bool ALast)
{
    PrzepustkiOddzialu.Close();
    PrzepustkiOddzialu.CommandText =
        "SELECT * FROM PrzepustkiOddzialu WHERE Pobyt = ? AND Zaklad = ? AND Wizyta = ? ORDER BY Data_od";
    PrzepustkiOddzialu.Params = {Variant(APobyt), Variant(AZaklad), Variant(AWizyta)};
    PrzepustkiOddzialu.Open();
    if (ALast)
        PrzepustkiOddzialu.Last();
}

void TdmRuchSzpitalny::PrzepustkiOddzialuAppend()
{
    if (!RuchOddzialowy.Active() || RuchOddzialowy.IsEmpty())
        throw Error("Brak pobytu na oddziale dla przepustki");
    const std::int64_t pobyt = RuchOddzialowy.FieldByName("POBYT").AsInteger();
    const std::int64_t zaklad = RuchOddzialowy.FieldByName("ZAKLAD").AsInteger();
    const std::int64_t wizyta = RuchOddzialowy.FieldByName("WIZYTA").AsInteger();
    if (!PrzepustkiOddzialu.Active())
        PrzepustkiOddzialuOtwarcie(pobyt, zaklad, wizyta, true);
    const std::int64_t klucz = work_.Value("SELECT KLUCZ FROM DAJ_RUCHSZPITALNY").AsInteger();
    const TDateTime teraz = Teraz();
    PrzepustkiOddzialu.Append();
    PrzepustkiOddzialu.FieldByName("POBYT").SetAsInteger(pobyt);
    PrzepustkiOddzialu.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    PrzepustkiOddzialu.FieldByName("WIZYTA").SetAsInteger(wizyta);
    PrzepustkiOddzialu.FieldByName("DATA_OD").SetAsDateTime(teraz);
    PrzepustkiOddzialu.FieldByName("DO_KIEDY").SetAsDateTime(teraz + 1);
    PrzepustkiOddzialu.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmRuchSzpitalny::PrzepustkiOddzialuZapisz() { Zapisz(PrzepustkiOddzialu); }

void TdmRuchSzpitalny::PrzepustkiOddzialuAnuluj()
{
    if (Editing(PrzepustkiOddzialu))
        PrzepustkiOddzialu.Cancel();
}

void TdmRuchSzpitalny::PrzepustkiOddzialuUsun() { Usun(PrzepustkiOddzialu); }
void TdmRuchSzpitalny::PrzepustkiOddzialuWyczysc() { PrzepustkiOddzialu.Close(); }

void TdmRuchSzpitalny::PrzepustkaBeforeEdit()
{
    if (work_.Exists("SELECT FIRST 1 1 FROM PRZEPUSTKIODDZIALU WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ? AND "
                     "DATA_OD > ?",
                     {Variant(PrzepustkiOddzialu.FieldByName("POBYT").AsInteger()),
                      Variant(PrzepustkiOddzialu.FieldByName("ZAKLAD").AsInteger()),
                      Variant(PrzepustkiOddzialu.FieldByName("WIZYTA").AsInteger()),
                      Variant::FromDateTime(FieldDate(PrzepustkiOddzialu, "DATA_OD") + kSekunda)}))
        throw Error("Istnieją późniejsze przepustki");
}

void TdmRuchSzpitalny::PrzepustkaBeforePost()
{
    TQelClientDataSet& p = PrzepustkiOddzialu;
    const TDateTime od = FieldDate(p, "DATA_OD");
    // 1.
    if (p.FieldByName("DATA_OD").IsNull() || od <= 0)
        throw Error("Brak daty wyjścia na przepustkę");
    // 2. No planned return counts as the earliest date.
    if (od > FieldDate(p, "DO_KIEDY"))
        throw Error("Przewidywany powrót wcześniejszy od wyjścia");
    // 3.
    if (const TDateTime powrot = FieldDate(p, "DATA_DO"); powrot > 0 && od > powrot)
        throw Error("Powrót wcześniejszy od wyjścia");
    // 4.
    if (RuchOddzialowy.Active() && !RuchOddzialowy.IsEmpty() && FieldDate(RuchOddzialowy, "PRZ_DATA") > od)
        throw Error("Wyjście na przepustkę przed przyjęciem na oddział");
    // 5.
    if (work_.Exists("SELECT FIRST 1 1 FROM PRZEPUSTKIODDZIALU WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ? AND "
                     "KLUCZ <> ? AND (DATA_DO IS NULL OR DATA_DO >= ?)",
                     {Variant(p.FieldByName("POBYT").AsInteger()), Variant(p.FieldByName("ZAKLAD").AsInteger()),
                      Variant(p.FieldByName("WIZYTA").AsInteger()), Variant(p.FieldByName("KLUCZ").AsInteger()),
                      Variant::FromDateTime(od)}))
        throw Error("Wyjście przed końcem wcześniejszej przepustki");
}

void TdmRuchSzpitalny::WyliczPolaPrzepustki(TQelFields& f)
{
    const std::vector<Variant> przepustka = {Variant(f.IntOf("POBYT")), Variant(f.IntOf("ZAKLAD")),
                                             Variant(f.IntOf("WIZYTA")), Variant(f.IntOf("KLUCZ")),
                                             Variant::FromDateTime(f.DateOf("DATA_OD"))};
    const bool pozniejsza = RowExists(calcQuery_,
                                      "SELECT FIRST 1 1 FROM PRZEPUSTKIODDZIALU WHERE POBYT = ? AND ZAKLAD = ? AND "
                                      "WIZYTA = ? AND KLUCZ <> ? AND DATA_OD > ?",
                                      przepustka);
    const std::int64_t wczesniejsze = FirstValue(calcQuery_,
                                                 "SELECT COUNT(*) FROM PRZEPUSTKIODDZIALU WHERE POBYT = ? AND "
                                                 "ZAKLAD = ? AND WIZYTA = ? AND KLUCZ <> ? AND DATA_OD < ?",
                                                 przepustka)
                                          .AsInteger();
    calc::SetVariant(f, "Ostatnia", Variant(!pozniejsza));
    calc::SetVariant(f, "Lp", Variant(1 + wczesniejsze));
    calc::Set(f, "OpisTypu", f.IntOf("TYP") == 1 ? "Do innej placówki (szpital)" : "Do domu, ambulatorium, ...");
}

} // namespace qel
