/*
 * Turns the choices made for a statistics printout into plain values: a rights record, visibility
 * flags, printed texts, key lists and sums, without touching a window or a database. Most
 * functions take a filled struct or plain strings and return a new result, so they share no
 * changing state and can be called in any order; DodajProcedureDoSumy instead adds into a sum its
 * caller keeps. Texts are joined through Dolacz, and sets of report kinds are tested through
 * Jeden. Input that breaks a rule is refused by throwing Error with a message in Polish, while a
 * bad visit tag merely yields zeros.
 */
#include "ZestawieniaDozodoru.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelText.h"

#include <cstdlib>

namespace qel {

namespace {

// An empty part is dropped, so callers may pass an unchosen text as it is and get no stray comma.
// A part with a caption in front is never empty, so the caller has to test the value before adding
// the caption.
void Dolacz(std::string& tekst, const std::string& czesc)
{
    if (czesc.empty()) return;
    if (!tekst.empty()) tekst += ", ";
    tekst += czesc;
}

bool Jeden(const std::string& k, std::initializer_list<const char*> lista)
{
    for (const char* r : lista)
        if (k == r) return true;
    return false;
}

}  // namespace

std::string ZakladkaGrupy(const std::string& grupa, const std::string& inna)
{
    if (grupa == "P") return "DOZODORY";
    if (grupa == "D") return "DIAGNOSTYKA";
    if (grupa == "Z") return "ZUZUZED";
    if (grupa == "O") return "ODDZIALY";
    return inna;
}

// Fixed unit 5 on the session with group "O" gives tab ODDZIALY, right ZESTODDZIAL and Domyslnie
// "NOT". An unlisted group such as "X" keeps tab MEDYCYNA but still counts as a group, so
// Domyslnie stays "NOT" there too.
PrawaZestawien PrawaZestawienDozodoru(int zakladArgs, bool parametremSesja, const std::string& grupaZakladu)
{
    PrawaZestawien p;
    std::string grupa;
    std::string zakladka = "MEDYCYNA";
    if (zakladArgs > 0 && parametremSesja) {
        grupa = grupaZakladu;
        zakladka = ZakladkaGrupy(grupa, zakladka);
        if (grupa == "O") p.Prawo = "ZESTODDZIAL";
    }
    p.Zakladka = zakladka;
    p.TypDotyczy = grupa;
    // Tests the group and not the arguments, so a fixed unit whose group is empty gets "SEEK" as
    // well.
    if (grupa.empty()) p.Domyslnie = "SEEK";
    return p;
}

WidocznoscWarunkow WidocznoscWarunkowZestawien(const StanWarunkowZestawien& s)
{
    const std::string& k = s.Rodzaj;
    WidocznoscWarunkow w;
    // A unit fixed by the arguments can't be cleared, even though it counts as chosen.
    w.CzyscZaklad = s.WybranyZaklad && s.ZakladArgs == 0;
    w.CzyscWykonawca = s.Wykonawca;
    w.CzyscFirmaKier = s.FirmaKier;
    w.CzyscZakladKier = s.ZakladKier;
    w.CzyscOsobaKier = s.OsobaKier;
    w.CzyscProcedura = s.Procedura;
    w.Umowa = w.StatusyNfz = w.IdentNfz = s.Nfz;
    w.Pobyty = s.Nfz && Jeden(k, {"RPR", "SRP", "PDS", "PD1"});
    w.KtoraWizyta = w.Wiek = Jeden(k, {"RPR", "SRP", "HST", "SHS", "SWD", "SSW"});
    // Reads w.Wiek, so it has to come after the line that sets it.
    w.PanelWieku = w.Wiek && s.WiekZaznaczony;
    w.TypWizyty = w.ProgramMed = Jeden(k, {"RPR", "SRP", "HST", "SHS", "SWD", "SSW", "PDS", "PD1"});
    w.Zdarzenia = Jeden(k, {"RPR", "SRP"});
    w.Procedura = w.Zlecone = Jeden(k, {"HST", "SHS", "PDS", "PD1"});
    // Joined with w.Zlecone so that a tick left over from another report kind has no effect where
    // the box itself is hidden.
    const bool zlecone = w.Zlecone && s.ZleconeZaznaczone;
    w.OkresWgWizyty = zlecone;
    // For HST the order choice goes away once ordered procedures are included; for SWD it is there
    // regardless of that tick.
    w.Porzadek = k == "SWD" || (k == "HST" && !zlecone);
    w.Prowizje = Jeden(k, {"RPR", "SRP", "HST", "SHS", "PDS", "PD1"});
    // Including ordered procedures disables the choice of unit kind, unless the unit is fixed by
    // the arguments.
    w.RodzajZakladuWlaczony = s.ZakladArgs != 0 || !zlecone;
    return w;
}

OpisWarunkowWynik OpisWarunkow(const WarunkiZestawien& w)
{
    OpisWarunkowWynik r;
    r.WarunekOkresu = FormatDateTime(w.FormatDaty, w.DataOd) + "  -  " + FormatDateTime(w.FormatDaty, w.DataDo);
    // The call list has its own conditions and returns early, so nothing below reaches its
    // description. Kierunek needs no test because it carries no caption.
    if (w.Rodzaj == "WKN") {
        std::string& z = r.WarunekZakresu;
        if (!w.Pacjent.empty()) Dolacz(z, "pacjent : " + w.Pacjent);
        if (!w.Rozmowca.empty()) Dolacz(z, "rozmówca : " + w.Rozmowca);
        if (!w.Grupa.empty()) Dolacz(z, "grupa : " + w.Grupa);
        Dolacz(z, w.Kierunek);
        if (!w.NumerWewnetrzny.empty()) Dolacz(z, "nr wewn.: " + w.NumerWewnetrzny);
        return r;
    }
    std::string& z = r.WarunekZakresu;
    // Here and in the other radio choices below, item 0 means no restriction and is not printed.
    if (w.RodzajZakladuWidoczny && w.RodzajZakladu != 0) Dolacz(z, w.RodzajZakladuOpis);
    Dolacz(z, w.Wykonawca);
    Dolacz(z, w.Platnik);
    Dolacz(z, w.TypWizyty);
    Dolacz(z, w.ProgramMed);
    // The "no referring firms" choice wins over a firm name that is still filled in.
    if (w.BezFirm)
        Dolacz(z, "Bez firm kierujących");
    else if (!w.FirmaKier.empty())
        Dolacz(z, "Firma kierująca : " + w.FirmaKier);
    if (!w.ZakladKier.empty()) Dolacz(z, "jednostka kierująca : " + w.ZakladKier);
    if (!w.OsobaKier.empty()) Dolacz(z, "Lekarz kierujący : " + w.OsobaKier);
    // Both the tick and the visibility count, so NFZ values kept in hidden controls stay out of
    // the printout.
    if (w.Nfz && w.NfzWidoczne) {
        if (!w.Umowa.empty()) Dolacz(z, "Umowa : " + w.Umowa);
        Dolacz(z, "Status NFZ : " + w.StatusNfzOpis);
        if (!w.IdentyfikatoryNfz.empty()) Dolacz(z, "Identyfikatory NFZ : (" + w.IdentyfikatoryNfz + ")");
        if (w.PobytyWidoczne && w.Pobyty != 0) Dolacz(z, w.PobytyOpis);
    }
    if (w.ZdarzeniaWidoczne && w.Zdarzenia != 0) Dolacz(z, "ZDM : " + w.ZdarzeniaOpis);
    if (w.ProceduraWidoczna) Dolacz(z, w.Procedura);
    if (w.KtoraWizytaWidoczna && w.KtoraWizyta != 0) Dolacz(z, w.KtoraWizytaOpis);
    if (w.WiekWidoczny && w.WiekZaznaczony) {
        // The unit flags are set as soon as age is ticked, even with both bounds at 0; the text
        // below needs at least one bound above 0. From 18 with no upper bound in years prints
        // "Wiek w czasie wizyty : lata od 18".
        r.WiekDni = w.WiekJednostka == 0;
        r.WiekMiesiace = w.WiekJednostka == 1;
        r.WiekLata = w.WiekJednostka == 2;
        if (w.WiekOd > 0 || w.WiekDo > 0) {
            std::string c = "Wiek w czasie wizyty : ";
            c += w.WiekJednostka == 0 ? "dni" : w.WiekJednostka == 1 ? "miesiące" : "lata";
            if (w.WiekOd > 0) c += " od " + std::to_string(w.WiekOd);
            if (w.WiekDo > 0) c += " do " + std::to_string(w.WiekDo);
            Dolacz(z, c);
        }
    }
    // Goes to WarunekInny, apart from the comma-joined scope text, because the error codes are
    // themselves a comma-joined list.
    if (Jeden(w.Rodzaj, {"RPR", "SWD", "PDS", "PD1"}) && !w.BledyNfz.empty())
        r.WarunekInny = "Dla błędów : " + w.BledyNfz;
    if (Jeden(w.Rodzaj, {"HST", "SHS", "PDS", "PD1"}) && w.Zlecone) Dolacz(z, "razem ze zleconymi procedurami");
    if (w.Anulowanie != 0) Dolacz(z, w.AnulowanieOpis);
    return r;
}

// The numbers come back in typed order with duplicates kept. Spaces are trimmed at the ends only:
// "12,13" gives 12 and 13, but "12, 13" is refused because of the inner space.
std::vector<long long> IdentyfikatoryZestawowNfz(const std::string& tekst)
{
    std::vector<long long> wynik;
    const std::string t = Trim(tekst);
    if (t.empty()) return wynik;
    const char* komunikat = "Identyfikatory zestawów NFZ należy podać jako liczby oddzielone przecinkami";
    for (char c : t)
        if (!(c >= '0' && c <= '9') && c != ',') throw Error(komunikat);
    for (const std::string& czesc : SplitString(t, ",")) {
        // Eighteen digits always fit in a long long, whose maximum has nineteen, so strtoll can't
        // overflow here.
        if (czesc.empty() || czesc.size() > 18) throw Error(komunikat);
        wynik.push_back(std::strtoll(czesc.c_str(), nullptr, 10));
    }
    return wynik;
}

// Compares nothing but the years: 31 December and the following 1 January fail, while a reversed
// pair within one year passes. The caller supplies the message.
void SprawdzRokZestawienia(TDateTime od, TDateTime do_, const char* komunikat)
{
    int r1, m1, d1, r2, m2, d2;
    DecodeDate(od, r1, m1, d1);
    DecodeDate(do_, r2, m2, d2);
    if (r1 != r2) throw Error(komunikat);
}

// ---------------------------------------------------------------------------
namespace {

// Built once, on the first call, and handed out by reference. The order here is the order
// PoziomySumowania returns, and the keys are the values that KluczeSumowania joins.
const std::vector<PoziomSumowania>& WspolnePoziomy()
{
    static const std::vector<PoziomSumowania> p = {
        {"Pacjent", "Pacjent"},
        {"Plec", "Płeć"},
        {"RokUrodzenia", "Rok urodzenia"},
        {"NazwaZakladu", "Jednostka wykonująca"},
        {"ZKod_V", "Kod resortowy V jednostki wykonującej"},
        {"ZKod_VII", "Kod resortowy VII jednostki wykonującej"},
        {"ZKod_VIII", "Kod resortowy VIII jednostki wykonującej"},
        {"ZKod_NFZ", "Kod NFZ jednostki wykonującej"},
        {"Prz_osoba", "Osoba wykonująca"},
        {"KtoUtworzyl", "Operator systemu - tworzący"},
        {"KtoZmienial", "Operator systemu - zmieniający"},
        {"ChorobaZas1", "Choroba zasadnicza"},
        {"ChorobaZas2", "Kod V-y"},
        {"ChorobaZas3", "Kod dodatkowy"},
        {"ChorobaWsp1", "Choroba współistniejąca 1"},
        {"ChorobaWsp2", "Choroba współistniejąca 2"},
        {"ChorobaWsp3", "Choroba współistniejąca 3"},
        {"ChorobaWsp4", "Choroba współistniejąca 4"},
        {"ChorobaWsp5", "Choroba współistniejąca 5"},
        {"Dok_ubezp_typ_instytucji", "Rodzaj płatnika"},
        {"PlatnikFirma", "Płatnik"},
        {"Podstawa", "Skierowanie"},
        {"TypWizyty", "Typ wizyty"},
        {"ProgramMed", "Program medyczny"},
        {"KodSwiadczMZ", "Kod świadczenia MZ"},
        {"Skr_firma", "Firma kierująca"},
        {"Skr_osoba", "Lekarz kierujący"},
        {"Skr_zaklad", "Jednostka kierująca"},
    };
    return p;
}

}  // namespace

std::vector<PoziomSumowania> PoziomySumowania(const std::string& rodzaj)
{
    std::vector<PoziomSumowania> p;
    if (rodzaj == "H") {
        p.push_back({"ProceduraHistorii", "Wykonana procedura"});
        p.push_back({"KodBadaniaNFZ", "Dodatkowy kod procedury NFZ"});
    } else if (rodzaj == "S") {
        p.push_back({"Kod_prod", "Produkt kontraktu"});
        p.push_back({"Swiadczenie", "Rozliczane świadczenie NFZ"});
    }
    for (const auto& w : WspolnePoziomy()) p.push_back(w);
    return p;
}

// The H and S lists together hold every known key, and a common one is already found in the first
// pass. The caption is returned as a copy, since each list lives no longer than its loop.
std::string OpisPoziomuSumowania(const std::string& klucz)
{
    for (const char* r : {"H", "S"})
        for (const auto& [k, opis] : PoziomySumowania(r))
            if (k == klucz) return opis;
    return {};
}

void SprawdzPoziomySumowania(const std::string& rodzaj, const std::string& p1, const std::string& p2,
                             const std::string& p3)
{
    if (p3.empty()) throw Error("Brak opisu danych podstawowych");
    // Runs after the check for an empty p3, so two empty texts can't be taken for a repeat of it.
    // The first two levels are optional and may both be empty, hence the extra test on p1.
    if (p3 == p1 || p3 == p2 || (!p1.empty() && p1 == p2))
        throw Error("Opisy poziomów sumowania nie mogą się powtarzać");
    auto jest = [&](const char* k) { return p1 == k || p2 == k || p3 == k; };
    if (rodzaj == "H" && !jest("ProceduraHistorii"))
        throw Error("Jeden z poziomów sumowania musi dotyczyć wykonanej procedury");
    if (rodzaj == "S" && !jest("Swiadczenie"))
        throw Error("Jeden z poziomów sumowania musi dotyczyć świadczenia NFZ");
}

// "Pacjent", "" and "Swiadczenie" give "Pacjent;Swiadczenie"; a skipped level leaves no empty
// field between separators.
std::string KluczeSumowania(const std::string& p1, const std::string& p2, const std::string& p3)
{
    std::string k;
    for (const std::string* p : {&p1, &p2, &p3})
        if (!p->empty()) k += (k.empty() ? "" : ";") + *p;
    return k;
}

void DodajProcedureDoSumy(SumaProcedur& s, const ProceduraDoSumy& p)
{
    s.IloscWykonan += p.Ilosc;
    s.IloscEkspozycji += p.IlEkspozycji;
    // Points are rounded to a whole number per record, before adding: three records of 2.4 points
    // each add 2 + 2 + 2 = 6, not 7.
    s.SumaPunktow += static_cast<long long>(RoundValue(0, p.Punkty * p.Ilosc));
    // Money is rounded to two places after every addition, so binary fractions don't build up over
    // a long list.
    s.SumaWartosci = RoundValue(2, s.SumaWartosci + p.Ilosc * p.Cena);
    s.SumaWartosciLekarza = RoundValue(2, s.SumaWartosciLekarza + p.Ilosc * p.CenaLekarza);
    // Unlike the two price sums above, these amounts are added as given, without multiplying by
    // Ilosc.
    s.SumaWartosciProcedur = RoundValue(2, s.SumaWartosciProcedur + p.WartoscProcedury);
    s.SumaWartosciFirmy = RoundValue(2, s.SumaWartosciFirmy + p.WartoscFirmy);
}

std::string OpisPacjentaPoziomu(const std::string& nazwisko, const std::string& imie, const std::string& pesel)
{
    return nazwisko + " " + imie + " (Pesel " + pesel + ")";
}

// Empty parts vanish together with their separators. Name "Zaklad", city "Lodz", street "Polna",
// house "5" and flat "2" give "Zaklad, Lodz Polna 5 m. 2"; without the city it is "Zaklad Polna 5
// m. 2".
std::string OpisFirmyPoziomu(const std::string& nazwa, const std::string& miasto, const std::string& ulica,
                             const std::string& dom, const std::string& lokal)
{
    std::string t = Trim(nazwa);
    const std::string m = Trim(miasto), u = Trim(ulica), d = Trim(dom), l = Trim(lokal);
    if (!m.empty()) t += ", " + m;
    if (!u.empty()) t += " " + u;
    if (!d.empty()) t += " " + d;
    if (!l.empty()) t += " m. " + l;
    return t;
}

// "12;x;7" gives 12, 0 and 7, so Pelny() is false. Missing parts also give 0, and parts after the
// third are ignored.
ZnacznikWizyty RozbierzZnacznikWizyty(const std::string& tag)
{
    auto czesci = SplitString(tag, ";");
    auto liczba = [&](std::size_t i) {
        if (i >= czesci.size()) return 0;
        const std::string t = Trim(czesci[i]);
        // Nine digits always fit in an int, so atoi can't overflow; a longer number becomes 0 like
        // any other bad part.
        if (t.empty() || t.size() > 9) return 0;
        for (char c : t)
            if (c < '0' || c > '9') return 0;
        return std::atoi(t.c_str());
    };
    return {liczba(0), liczba(1), liczba(2)};
}

std::string LiniaStatusuRamki(const StanWizytyRamki& s)
{
    std::string linia;
    if (s.Podpisana) {
        std::string c = "Podpisano " + s.CzasPodpisu;
        if (s.ZmienianaPoPodpisie) c += ", zmieniano po podpisie " + s.CzasZmiany;
        Dolacz(linia, c);
    }
    // Collected apart from the line so that the status and the error note are joined first and
    // then added as one piece, or skipped when both are missing.
    std::string nfz;
    if (!s.StatusNfz.empty()) {
        nfz = "Status NFZ : " + s.StatusNfz;
        if (!s.DaneNfzPoprawne) nfz += ", błędne";
    }
    // Code 4001 is looked for among the visit's errors alone and replaces the general error note,
    // even when other errors are present.
    bool brakNfz = false;
    for (const auto& k : s.BledyWizyty)
        if (k == "4001") brakNfz = true;
    if (brakNfz)
        Dolacz(nfz, "Wizyta nie dotyczy NFZ - pacjent pełnopłatny");
    else if (!s.BledyWizyty.empty() || !s.BledyPacjenta.empty())
        Dolacz(nfz, "Błędy NFZ w danych wizyty");
    Dolacz(linia, nfz);
    if (s.Zablokowana) Dolacz(linia, "Zablokowane przez : " + s.Blokujacy);
    return linia;
}

}  // namespace qel
