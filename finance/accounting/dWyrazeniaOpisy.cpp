// The texts of accounting expressions: the calculated fields of the
// expression datasets, the one-line description of a definition, the
// formula and tree of an expression with its arguments, the identifier list
// and the report fields made of a list of expressions.
#include "dWyrazenia.h"

#include "PlanKont.h"
#include "PodmiotyNazwy.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelSalda.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <algorithm>
#include <set>

namespace qel {

namespace {

constexpr const char* kRekursja = " >>>>> wywołanie rekursywne";

// Does nothing where the dataset lacks the field, so datasets that carry only some of the
// calculated fields can share the same code.
void Ustaw(TQelFields& f, const char* pole, const std::string& v)
{
    if (TQelField* p = f.FindField(pole))
        p->SetAsString(v);
}

std::string Tekst(TQelFields& f, const char* pole) { return Trim(f.TextOf(pole)); }

bool JedenZ(const std::string& opr, std::initializer_list<const char*> kody)
{
    return std::any_of(kody.begin(), kody.end(), [&](const char* k) { return opr == k; });
}

// "#0.##": at most two decimals, none when whole.
std::string Liczba2(double v) { return FloatToText(RoundValue(2, v)); }

// The additive operations of the tax-return components.
bool Addytywna(const std::string& opr) { return opr == "SUM" || (opr.rfind('$', 0) == 0 && WyrazenieMaSkladniki(opr)); }

bool ZJednostka(const std::string& opr) { return JedenZ(opr, {"SUM", "MN", "DZ", "PR", "MAX", "MIN", "MAXZ", "MINZ"}); }

} // namespace

// Returns sections of key=text lines in the form TQelParamList reads. The period entries are
// appended after the literal, so OkresyFunkcjiKsiegowych has to remain its last section.
std::string SlownikiWyrazenTekst()
{
    std::string t = "[FunkcjeKsiegowe]\n"
                    "OBR=Obroty kont\nPOBR=Średnie saldo kont\nSLD=Saldo kont\nSLK=Saldo kont grupy kontrahentów\n"
                    "SLA=Saldo analityk kont\nEWP=Ewidencja pomocnicza\nSEWP=Suma ewidencji pomocniczej\n"
                    "PEWP=Ewidencja pomocnicza za okres\nCNST=Stała\nSUM=Suma\nMN=Iloczyn\nDZ=Iloraz\n"
                    "PR=Procent\nMAX=Największa wartość\nMIN=Najmniejsza wartość\n"
                    "MAXZ=Największa wartość, co najmniej 0\nMINZ=Najmniejsza wartość, co najwyżej 0\n"
                    "INT=Część całkowita\nFRAC=Część ułamkowa\nIF=Warunek\nSRDO=Średnia wartość\n"
                    "DOKR=Liczba dni okresu\nVAT7=Pozycja deklaracji VAT-7\nRJPRK=Procent VAT w kosztach\n"
                    "RJPRO=Procent VAT odliczanego\n"
                    "[StronyFunkcjiKsiegowych]\n"
                    "W=Winien\nM=Ma\nSW=Saldo Winien\nSM=Saldo Ma\nPSW=Pełne saldo Winien\nPSM=Pełne saldo Ma\n"
                    "[OkresyFunkcjiKsiegowych]\n"
                    "?" "?" "?=okres podany\nSST=miesiąc przetwarzany\n";
    // The index is the period number: 0 opens the year, 13 closes it. With the letters below, P3
    // reads "od: marzec", K3 "do: marzec" and M3 just "marzec".
    static const char* const miesiace[] = {"bilans otwarcia", "styczeń", "luty", "marzec", "kwiecień", "maj",
                                           "czerwiec", "lipiec", "sierpień", "wrzesień", "październik",
                                           "listopad", "grudzień", "bilans zamknięcia"};
    // A letter with the month: the start of the month (P), its end (K) or the
    // month itself (M).
    for (const char* litera : {"P", "K", "M"})
        for (int m = 0; m <= 13; ++m)
            t += std::string(litera) + std::to_string(m) + "=" +
                 (std::string(litera) == "P" ? "od: " : std::string(litera) == "K" ? "do: " : "") + miesiace[m] +
                 "\n";
    return t;
}

// The program's parameters come before the built-in texts. An empty text there counts as missing,
// so an entry cannot be blanked that way: the built-in one appears instead.
std::string TdmWyrazenia::TekstSlownika(const std::string& sekcja, const std::string& klucz) const
{
    if (klucz.empty())
        return {};
    if (params_) {
        const std::string t = params_->ReadAsString(sekcja, klucz);
        if (!t.empty())
            return t;
    }
    static const TQelParamList wbudowane(SlownikiWyrazenTekst() + SlownikiPlanuKontTekst());
    return wbudowane.ReadAsString(sekcja, klucz);
}

// The order matters: OpisWyrazenia reads SymbolKonta and OpisDotyczy back from the same row, so
// both are set before it runs. Without a chart of accounts they keep what they held.
void TdmWyrazenia::ObliczPolaWyrazenia(TQelFields& f)
{
    const std::string typ = Tekst(f, "TYPDOTYCZY");
    const std::int64_t dotyczy = f.IntOf("DOTYCZY");
    if (plan_) {
        TOpisKonta o;
        plan_->SymbolNazwaKonta(Tekst(f, "KLUCZE"), typ, dotyczy, o, false, true);
        Ustaw(f, "SymbolKonta", o.symbol);
        Ustaw(f, "NazwaKonta", o.nazwa);
        Ustaw(f, "NazwaAnalityki", o.anazwa);
        std::string opis = o.symbol;
        AppendWithSeparator(opis, " : ", Trim(o.nazwa));
        Ustaw(f, "OpisKonta", opis);
        Ustaw(f, "OpisDotyczy", typ.empty() ? std::string() : plan_->OpisDotyczyKonta(typ, dotyczy));
    }
    const std::string opis = OpisWyrazenia(f);
    Ustaw(f, "OpisWyrazenia", opis);
    Ustaw(f, "NazwaOperacji", TekstSlownika("FunkcjeKsiegowe", Tekst(f, "OPERACJA")));
    std::string pelny = Tekst(f, "IDENT");
    AppendWithSeparator(pelny, " : ", Tekst(f, "NAZWA"));
    AppendWithSeparator(pelny, " --> ", opis);
    Ustaw(f, "PelnyOpis", pelny);
}

// Works from one row alone and only hints at the arguments with dots. With OBR as an account
// operation, symbol 401, side W, periods P1 and K3 and the built-in texts, it gives "OBR('401',
// Winien, od: styczeń, do: marzec)".
std::string TdmWyrazenia::OpisWyrazenia(TQelFields& f)
{
    const std::string opr = Tekst(f, "OPERACJA");
    const std::string ewidencja = Tekst(f, "EWIDENCJA");
    std::string t = opr + "(";
    if (WyrazenieDotyczyKonta(opr)) {
        t += "'" + Tekst(f, "SymbolKonta") + Tekst(f, "SZABLON") + "'";
        if (const std::string typ = Tekst(f, "TYPDOTYCZY"); !typ.empty())
            t += " (" + TekstSlownika("RodzajeSkladnikowKont", typ) + ")";
        t += ", " + TekstSlownika("StronyFunkcjiKsiegowych", Tekst(f, "STRONA"));
    }
    const bool ewp = JedenZ(opr, {"EWP", "SEWP", "PEWP"});
    if (ewp && !ewidencja.empty())
        t += Trim(FirstValue(query_, "SELECT nazwa FROM DefEwidencjiPomocniczej WHERE ident = ?", {Variant(ewidencja)})
                      .AsString());
    if (opr == "OBR" || ewp)
        t += ", " + TekstSlownika("OkresyFunkcjiKsiegowych", Tekst(f, "POCZ_OKRESU"));
    if (JedenZ(opr, {"OBR", "EWP", "SEWP", "SLD", "SLK", "SLA", "PEWP"}))
        t += ", " + TekstSlownika("OkresyFunkcjiKsiegowych", Tekst(f, "KON_OKRESU"));
    if (opr == "SEWP")
        if (const std::string kto = Tekst(f, "OpisDotyczy"); !kto.empty())
            t += ", dla : " + kto;
    const TQelField* w = f.FindField("WSPOLCZYNNIK");
    const double wsp = w ? w->AsFloat() : 0;
    const bool stala = opr == "CNST" || opr == "$STPD";
    if (opr == "MN")
        t += ". * .";
    else if (opr == "DZ")
        t += ". / .";
    else if (opr == "PR")
        t += "100 * . / .";
    else if (opr == "SUM" || opr == "MAX" || opr == "MIN" || (opr.rfind('$', 0) == 0 && WyrazenieMaSkladniki(opr)))
        t += "...";
    else if (opr == "MAXZ" || opr == "MINZ")
        t += "0, ...";
    else if (stala)
        t += FloatToText(wsp);
    else if (opr == "INT" || opr == "FRAC")
        t += ".";
    else if (opr == "IF")
        t += "., THEN, ELSE";
    t += ")";
    // A constant already shows the coefficient inside the brackets as its value; elsewhere 0
    // stands for no coefficient and is left out.
    if (!stala && wsp != 0)
        t += " * " + FloatToText(wsp);
    return t;
}

// A key that is not positive, or is not found, gives an empty text. The long form ends each line
// with a line break, so the last one is removed here.
std::string TdmWyrazenia::OpisWyrazeniaFinansowego(std::int64_t klucz, bool skrocone, bool ZNazwami)
{
    if (klucz <= 0)
        return {};
    std::vector<std::int64_t> sciezka;
    std::string wynik;
    OpisDrzewa(klucz, skrocone, ZNazwami, sciezka, "", true, true, "", wynik);
    if (!skrocone && !wynik.empty() && wynik.back() == '\n')
        wynik.pop_back();
    return wynik;
}

// Appends an expression to wynik, then calls itself for the arguments. The path holds only the
// ancestors' keys, so an expression used in two branches is described in full twice, while a cycle
// stops: if A uses B and B uses A, the second A is marked and not entered. The sign comes from the
// parent's link, so the same expression can be added in one place and subtracted in another.
void TdmWyrazenia::OpisDrzewa(std::int64_t klucz, bool skrocone, bool ZNazwami, std::vector<std::int64_t>& sciezka,
                              const std::string& wciecie, bool korzen, bool ostatni, const std::string& znak,
                              std::string& wynik)
{
    TPOpisWyrazenia ow = WyszukajWyrazenie(klucz);
    if (!ow)
        return;
    const std::string opr = ow->operacja;
    const bool rekursja = std::find(sciezka.begin(), sciezka.end(), klucz) != sciezka.end();
    std::string jednostka;
    if (ZJednostka(opr) && ow->dotyczy > 0) {
        jednostka = " [dla: " + NazwaPodmiotuWZapytaniu(query_, "M", ow->dotyczy) + "]";
        // Closed before the recursion, which uses the same query object for the units of the
        // arguments.
        query_.Close();
    }
    // The arguments, copied: describing them may add to the cache.
    std::vector<std::pair<std::int64_t, std::string>> argumenty;
    for (const auto& a : ow->argumenty)
        argumenty.emplace_back(a->argument, a->znak);

    // In the one-line form the separator tells the operation. A DZ of two OBR without
    // coefficients, 401 on side W and 700 on side M, starts "(('401' W)" and goes on with " / "
    // and "('700' M)".
    if (skrocone) {
        std::string w = znak == "-" ? "-" : "";
        const bool stala = opr == "CNST" || opr == "$STPD";
        if (!stala && ow->wspolczynnik != 0)
            w += Liczba2(ow->wspolczynnik) + " * ";
        // These need their name in front, because a comma between arguments does not tell them
        // apart; sums, products and quotients show by their separator.
        if (JedenZ(opr, {"PR", "MAX", "MIN", "MAXZ", "MINZ", "INT", "FRAC", "IF"}))
            w += opr;
        w += "(";
        if (WyrazenieDotyczyKonta(opr))
            w += "'" + ow->symbolKonta + ow->szablon + "' " + (opr == "OBR" ? "" : opr + " ") + ow->strona;
        else if (JedenZ(opr, {"EWP", "SEWP", "PEWP"}))
            w += ow->ewidencja;
        if (stala)
            w += Liczba2(ow->wspolczynnik);
        wynik += w;
        if (rekursja) {
            wynik += kRekursja;
            return;
        }
        const std::string sep = opr == "MN" ? " * " : opr == "DZ" ? " / " : Addytywna(opr) ? " + " : ", ";
        sciezka.push_back(klucz);
        for (std::size_t i = 0; i < argumenty.size(); ++i) {
            if (i > 0)
                wynik += sep;
            OpisDrzewa(argumenty[i].first, true, ZNazwami, sciezka, "", false, false, argumenty[i].second, wynik);
        }
        sciezka.pop_back();
        wynik += ") " + jednostka;
        return;
    }

    std::string l = wciecie + (korzen ? "" : ":...") + (znak == "-" ? "-" : "") + ow->opis;
    if (ZNazwami)
        l += " {" + ow->ident + " : " + ow->nazwa + "}";
    l += jednostka;
    if (rekursja) {
        wynik += l + kRekursja + "\n";
        return;
    }
    wynik += l + "\n";
    sciezka.push_back(klucz);
    // The children of an argument other than the last keep its line going.
    const std::string dalej = korzen ? wciecie : wciecie + (ostatni ? "    " : ":   ");
    // Under a root with two arguments, lines below the first begin ":   :..." and lines below the
    // second "    :...", so the vertical line ends at the last branch.
    for (std::size_t i = 0; i < argumenty.size(); ++i)
        OpisDrzewa(argumenty[i].first, false, ZNazwami, sciezka, dalej, false, i + 1 == argumenty.size(),
                   argumenty[i].second, wynik);
    sciezka.pop_back();
}

// Gives one "IDENT=NAZWA" line for each expression of the year in rok_ that has both parts.
// Nothing is put between the last AND and the unit condition, so the text of WarunekPodmiotu must
// itself begin with a blank or a bracket.
std::string TdmWyrazenia::PobierzWykazWyrazen()
{
    query_.QuickExecSQL("SELECT ident, nazwa FROM Wyrazenia WHERE rok = ? AND ident IS NOT NULL AND ident <> '' AND "
                        "nazwa IS NOT NULL AND nazwa <> '' AND" +
                            WarunekPodmiotu() + " ORDER BY ident",
                        {}, {Variant(static_cast<std::int64_t>(rok_))});
    std::string t;
    for (query_.First(); !query_.Eof(); query_.Next())
        t += TrimmedText(query_, "IDENT") + "=" + TrimmedText(query_, "NAZWA") + "\n";
    query_.Close();
    return t;
}

// Descriptions are kept under the dataset's address. Clearing them together with the field
// definitions keeps a new list from adding to old columns.
void TdmWyrazenia::WyczyscWyrazeniaRaportu(TQelClientDataSet& ds)
{
    polaRaportow_.erase(&ds);
    ds.Close();
    ds.ClearFieldDefs();
}

// The pointer leads into the stored list and ends when the dataset is cleared or built again. The
// result is null for a dataset without a list and for "puste_pole", which has no description.
const TOpisWyrazeniaRaportu* TdmWyrazenia::OpisPolaRaportu(const TQelClientDataSet& ds, const std::string& pole) const
{
    const auto i = polaRaportow_.find(&ds);
    if (i == polaRaportow_.end())
        return nullptr;
    for (const TOpisWyrazeniaRaportu& o : i->second)
        if (SameText(o.pole, pole))
            return &o;
    return nullptr;
}

// Makes one numeric column for each list line "ident;start;end;U". If A1 is a known expression,
// "a1;P1;K3;u" without names becomes A1_P1_K3_U. Empty, unknown and repeated lines make no column.
void TdmWyrazenia::UtworzWyrazeniaRaportu(TQelClientDataSet& ds, const std::string& wykaz, bool ABezNazw)
{
    WyczyscWyrazeniaRaportu(ds);
    constexpr std::size_t kDlugosc = 32;
    std::vector<TOpisWyrazeniaRaportu> pola;
    std::set<std::string> nazwy;            // upper-case names made
    std::set<std::string> linie;            // the lines made, as read
    for (const std::string& surowa : SplitString(wykaz, "\n")) {
        const std::string linia = Trim(surowa);
        if (linia.empty())
            continue;
        std::vector<std::string> czesci = SplitString(linia, ";");
        // Pads missing parts with empty ones and drops extra ones, so indexes 0 to 3 exist for any
        // line.
        czesci.resize(4);
        for (std::string& c : czesci)
            c = Trim(c);
        const std::string ident = UpperCase(czesci[0]);
        const std::string mp = czesci[1], mk = czesci[2];
        const std::string ub = UpperCase(czesci[3]) == "U" ? "U" : "";
        const std::int64_t klucz = WyszukajKluczWyrazenia(ident, "");
        if (klucz <= 0)
            continue;
        // Compared after trimming, with the ident and flag in upper case: "a1;P1" and "A1; P1;;"
        // are the same line. The periods keep their case, so p1 and P1 differ.
        const std::string wiersz = ident + ";" + mp + ";" + mk + ";" + ub;
        if (!linie.insert(wiersz).second)
            continue;   // the same line once more
        TPOpisWyrazenia ow = WyszukajWyrazenie(klucz);
        std::string nazwa;
        if (ABezNazw) {
            nazwa = XmlElementName(ident);
            // An empty part is still written when a later one is filled, which keeps the places
            // apart: K3 as the start gives A1_K3, as the end A1__K3.
            if (!mp.empty() || !mk.empty() || !ub.empty())
                nazwa += "_" + mp;
            if (!mk.empty() || !ub.empty())
                nazwa += "_" + mk;
            if (!ub.empty())
                nazwa += "_U";
        } else {
            nazwa = XmlElementName(ident + "_" + mp + "_" + mk + "_" + ub + "_" + (ow ? ow->nazwa : ""));
        }
        if (nazwa.size() > kDlugosc)
            nazwa.resize(kDlugosc);
        // Another line whose name agrees after the cut gets a numbered one
        // of the same length, so that no listed expression drops out.
        for (int n = 2; nazwy.count(UpperCase(nazwa)); ++n) {
            // Later rounds replace the number instead of adding another: a taken A1 tries A1_2,
            // then A1_3. A name of 32 characters gives up its last two for "_2". The test n > 2
            // keeps the first round from cutting a real part of the name.
            const std::string przyrostek = "_" + std::to_string(n);
            std::string baza = nazwa.substr(0, std::min(nazwa.size(), kDlugosc - przyrostek.size()));
            if (const auto p = baza.rfind('_'); nazwa.size() < kDlugosc && p != std::string::npos && n > 2)
                baza = baza.substr(0, p);
            nazwa = baza + przyrostek;
        }
        // Kept in upper case because OpisPolaRaportu finds a column without regard to case.
        nazwy.insert(UpperCase(nazwa));
        TOpisWyrazeniaRaportu o;
        o.klucz = klucz;
        o.ident = ident;
        o.nazwa = ow ? ow->nazwa : "";
        o.Mies_Pocz = mp;
        o.Mies_Kon = mk;
        o.UbRok = ub;
        o.pole = nazwa;
        ds.AddField(nazwa, TFieldType::ftBCD);
        pola.push_back(std::move(o));
    }
    // An empty list still gets one column, so that the dataset has a structure to be created from.
    if (pola.empty())
        ds.AddField("puste_pole", TFieldType::ftBCD);
    polaRaportow_[&ds] = std::move(pola);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    ds.Append();
    ds.Post();
}

} // namespace qel
