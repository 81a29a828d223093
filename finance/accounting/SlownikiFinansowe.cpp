/*
 * Builds dictionaries, texts of "key=description" lines, from database rows and a few fixed
 * entries. WczytajSlownikiFinansowe fills the sections of a parameter list for payroll, housing
 * and settlements, and the other builders return their text. InstalujSlownikiGenerowane hooks the
 * generation into the program, and a change of financial entity then runs OdswiezSlownikiPodmiotu,
 * which rebuilds the sections and hands the housing, register and bank ones on. The builders work
 * through a dataset given by the caller, one statement after another, whereas the hooks open a
 * dataset of their own for each run.
 */
#include "SlownikiFinansowe.h"

#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "SymboleDokumentow.h"
#include "ZapytanieSlownika.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

namespace {

// Ends each generated line, the last one included, so pieces of text can be joined without
// checking for a missing break.
constexpr const char* kKoniec = "\r\n";

// The routines' query.
class Zapytanie : public ZapytanieSlownika {
public:
    explicit Zapytanie(TQelClientDataSet* q) : ZapytanieSlownika(q, "SlownikiFinansowe") {}
};

// A code belongs to a list when it is not empty and occurs in its text.
bool NaLiscie(const std::string& kod, const char* lista)
{
    // The empty test matters because find reports an empty string at position 0, which would put a
    // row without a code on every list. Codes are expected in full form, as the search is a plain
    // substring one.
    return !kod.empty() && std::string(lista).find(kod) != std::string::npos;
}

// Cuts the time off before the value is bound. A moment such as 15:30 on the last day of a
// contract would otherwise compare as later than an end date stored as midnight, and that day
// would be lost.
Variant Dzien(TDateTime d) { return Variant::FromDateTime(DateOf(d)); }

} // namespace

std::string ListaSlownikowPlacowych()
{
    // The names are those of sections filled by WczytajSlownikiFinansowe and must be spelled the
    // same way there. Two sections it can fill, Inne_oplaty_czynszu1 and Banki, are not in this
    // list.
    return "TypyDyzurow;EwidencjaPomocnicza;TabliceWyrazen;RodzajeNieobecnosci;RodzajeUmow;ListyPlac;"
           "ListyPlacOstWersje;UrlopyChorobyDoLiczenia;PracaNieobecnosc;KodyNieobecnosci;KodyDlaRodzajuNieobecnosci;"
           "PraceEtatowe;RodzajeBadanLekarskich;RodzajeKursow;GrafikiPracy;RodzajePotracen;KodyPotracen;"
           "RodzajeDodatkow;RodzajeDodatkow1;KodyDodatkow;RodzajeStazowego;DefiniowaneDaneAngazy;"
           "DefiniowaneDaneWyplat;WykazParametrowPlacowych;DefiniowaneDaneKartyPracy;GrupyStanowisk;"
           "StanowiskaPracownicze;FunkcjePracownicze;TypyDokumentowKadrowych;Osiedla;Nieruchomosci;Budowle;"
           "Inne_oplaty_czynszu;PodstawoweRejestryRozliczeniowe;PelneRejestryRozliczeniowe;Czynsze_rozliczenia;"
           "Czynsze_rozliczenia_rodzaj;RodzajeDokumentowRozliczeniowych;RodzajePojemnikowNaSmieci";
}

namespace {

// The absence codes counted as leave and sickness, and those given working
// time lines.
constexpr const char* kKodyUrlopow = "U.UWP;U.USK;U.URH;U.UDD;U.UOK;C.311;C.319;C.325;C.327;C.312;C.313;C.314;C.321;"
                                     "C.322";
// Contains every code of kKodyUrlopow and six more, so an absence counted in
// UrlopyChorobyDoLiczenia also gets its working time lines in PracaNieobecnosc. A code added to
// the first list has to be added here too for that to stay true.
constexpr const char* kKodyCzasuPracy = "U.UWP;U.USK;U.URH;U.UDD;U.UOK;Z.111;Z.112;C.311;C.319;C.325;C.327;C.312;"
                                        "C.313;C.314;C.321;C.322;Z.151;Z.152;I.DLG;I.NUS";

// "place, street number" with the separators only between parts present.
std::string Adres(TQelClientDataSet& d)
{
    // With place "Opole", street "Polna" and number "5" the result is "Opole, Polna 5"; with no
    // street it is "Opole 5".
    std::string adres = TrimmedText(d, "ADRMIEJSCOWOSC");
    AppendWithSeparator(adres, ", ", TrimmedText(d, "ADRULICA"));
    AppendWithSeparator(adres, " ", TrimmedText(d, "ADRDOM"));
    return adres;
}

std::string Linie(const std::vector<std::string>& linie)
{
    // No lines give an empty text, which leaves the section filled from it empty.
    std::string out;
    for (const std::string& l : linie)
        out += l + kKoniec;
    return out;
}

} // namespace

// Podmiot chooses the scope of the housing and register sections: above zero one entity's own,
// below zero the cooperative's own, zero everything. Most other sections are the same for each
// value. The statements share one dataset, so the rows of each are read to the end before the next
// one starts; a statement run from inside a row callback would break that.
void WczytajSlownikiFinansowe(TQelParamList& Parametry, std::int64_t Podmiot, TQelClientDataSet* Query,
                              const TQelParamList* ProgramParams)
{
    // Container kinds and the rent settlement patterns are looked up here. Without ProgramParams
    // they come from Parametry itself, which must then hold those sections before the call. The
    // sections written below have other names, so filling them does not disturb the patterns.
    const TQelParamList& wzorce = ProgramParams ? *ProgramParams : Parametry;
    Zapytanie q(Query);
    auto wypelnij = [&](const char* sekcja, const std::string& tekst) { Parametry.GetSection(sekcja).SetText(tekst); };
    // The lines of a statement, one a row.
    auto linie = [&](const std::string& sql, const std::vector<Variant>& p,
                     const std::function<std::string(TQelClientDataSet&)>& linia) {
        // The text is collected in row order, so the ORDER BY of the statement decides the order
        // of the dictionary.
        std::string out;
        q.Wiersze(sql, p, [&](TQelClientDataSet& d) { out += linia(d) + kKoniec; });
        return out;
    };
    auto identNazwa = [](TQelClientDataSet& d) { return TrimmedText(d, "IDENT") + "=" + TrimmedText(d, "NAZWA"); };
    auto kluczNazwa = [](TQelClientDataSet& d) { return TrimmedText(d, "KLUCZ") + "=" + TrimmedText(d, "NAZWA"); };

    // Four dictionaries live in one table, told apart by typ, and one statement serves them with
    // the type bound. A row of type GST with ident "01" and name "Lekarze" becomes "01=Lekarze" in
    // GrupyStanowisk.
    for (const auto& [sekcja, typ] : {std::pair{"GrupyStanowisk", "GST"}, std::pair{"StanowiskaPracownicze", "STN"},
                                      std::pair{"FunkcjePracownicze", "FNK"},
                                      std::pair{"TypyDokumentowKadrowych", "DKD"}})
        wypelnij(sekcja, linie("SELECT ident, nazwa FROM Slowniki_placowe WHERE typ = ? ORDER BY ident",
                               {Variant(std::string(typ))}, identNazwa));
    wypelnij("RodzajeUmow", linie("SELECT klucz, nazwa FROM Def_angazy ORDER BY nazwa", {}, kluczNazwa));
    wypelnij("ListyPlac", linie("SELECT klucz, nazwa FROM Def_list_plac ORDER BY nazwa", {}, kluczNazwa));
    // The subselect compares versions within the same key: of versions 1, 2 and 3 of a payroll
    // only 3 is listed. ListyPlac above takes every row of the table, whatever its version.
    wypelnij("ListyPlacOstWersje",
             linie("SELECT D.klucz, D.nazwa FROM Def_list_plac D WHERE D.Wersja = (SELECT MAX(D1.Wersja) FROM "
                   "DEF_LIST_PLAC D1 WHERE D1.Klucz = D.Klucz) ORDER BY D.nazwa",
                   {}, kluczNazwa));
    wypelnij("DefiniowaneDaneWyplat", linie("SELECT ident, nazwa FROM Elem_def_listy_plac ORDER BY ident", {}, identNazwa));
    wypelnij("DefiniowaneDaneAngazy", linie("SELECT ident, nazwa FROM Elem_angazy ORDER BY ident", {}, identNazwa));
    wypelnij("DefiniowaneDaneKartyPracy", linie("SELECT ident, nazwa FROM Elem_kart_pracy ORDER BY ident", {}, identNazwa));
    wypelnij("WykazParametrowPlacowych", linie("SELECT ident, nazwa FROM Parametry_Placowe ORDER BY ident", {}, identNazwa));

    // Kinds with their type: every row, those not of a given type, "typ;ident=nazwa", those of the type.
    struct Rodzaj {
        std::string ident, nazwa, typ;
    };
    // Reads a kind table once into memory so that several sections can be cut from it without
    // asking the database again. kolumnaTypu names the field that lands in typ, which is TYP, INNY
    // or RODZAJ depending on the table, so what typ means differs between the lists below.
    auto rodzaje = [&](const std::string& sql, const char* kolumnaTypu) {
        std::vector<Rodzaj> out;
        q.Wiersze(sql, {}, [&](TQelClientDataSet& d) {
            out.push_back({TrimmedText(d, "IDENT"), TrimmedText(d, "NAZWA"), TrimmedText(d, kolumnaTypu)});
        });
        return out;
    };
    // Keeps the rows for which jest holds, in the order they were read; a null jest takes them
    // all. linia decides the form of the line, so the same rows can serve as ident to name, or
    // with the type placed in the key.
    auto sekcjaRodzajow = [&](const char* sekcja, const std::vector<Rodzaj>& wiersze,
                              const std::function<bool(const Rodzaj&)>& jest,
                              const std::function<std::string(const Rodzaj&)>& linia) {
        std::vector<std::string> out;
        for (const Rodzaj& r : wiersze)
            if (!jest || jest(r))
                out.push_back(linia(r));
        wypelnij(sekcja, Linie(out));
    };
    auto rIdentNazwa = [](const Rodzaj& r) { return r.ident + "=" + r.nazwa; };
    auto rTypIdentNazwa = [](const Rodzaj& r) { return r.typ + ";" + r.ident + "=" + r.nazwa; };
    const std::vector<Rodzaj> dodatki = rodzaje("SELECT ident, nazwa, typ FROM Rodzaje_dodatkow ORDER BY ident", "TYP");
    sekcjaRodzajow("RodzajeDodatkow", dodatki, nullptr, rIdentNazwa);
    // This section and RodzajeStazowego split the rows between them by the type WP.ST: each row of
    // RodzajeDodatkow falls into exactly one of the two.
    sekcjaRodzajow("RodzajeDodatkow1", dodatki, [](const Rodzaj& r) { return r.typ != "WP.ST"; }, rIdentNazwa);
    sekcjaRodzajow("KodyDodatkow", dodatki, nullptr, rTypIdentNazwa);
    sekcjaRodzajow("RodzajeStazowego", dodatki, [](const Rodzaj& r) { return r.typ == "WP.ST"; }, rIdentNazwa);
    const std::vector<Rodzaj> potracenia =
        rodzaje("SELECT ident, nazwa, typ FROM Rodzaje_potracen WHERE Wersja = 1 ORDER BY ident", "TYP");
    sekcjaRodzajow("RodzajePotracen", potracenia, nullptr, rIdentNazwa);
    sekcjaRodzajow("KodyPotracen", potracenia, nullptr, rTypIdentNazwa);
    wypelnij("GrafikiPracy", linie("SELECT klucz, nazwa FROM Grafik WHERE indywidualny = 0 ORDER BY nazwa", {}, kluczNazwa));
    wypelnij("RodzajeKursow", linie("SELECT ident, nazwa FROM Rodzaje_Kursow ORDER BY nazwa", {}, identNazwa));
    wypelnij("RodzajeBadanLekarskich", linie("SELECT ident, nazwa FROM Rodzaje_Badan ORDER BY nazwa", {}, identNazwa));
    // Here typ carries the INNY column, and the value "E" marks the rows of PraceEtatowe. The list
    // is used once more below, for the working time lines.
    const std::vector<Rodzaj> dyzury = rodzaje(
        "SELECT ident, nazwa, inny FROM Slowniki_placowe WHERE typ = 'TDZ' ORDER BY ident", "INNY");
    sekcjaRodzajow("TypyDyzurow", dyzury, nullptr, rIdentNazwa);
    sekcjaRodzajow("PraceEtatowe", dyzury, [](const Rodzaj& r) { return r.typ == "E"; }, rIdentNazwa);
    // A row whose Aktywna is NULL counts as active. The IS NULL test is needed for it, since NULL
    // = 'T' is not true in SQL and such rows would drop out.
    wypelnij("EwidencjaPomocnicza", linie("SELECT ident, nazwa FROM DefEwidencjiPomocniczej WHERE Aktywna IS NULL OR "
                                          "Aktywna = 'T' ORDER BY nazwa",
                                          {}, identNazwa));
    // The entity condition is complete as text before the statement runs, so lending the shared
    // dataset to the function that builds it does not collide with the reading of rows.
    wypelnij("TabliceWyrazen", linie("SELECT Klucz, nazwa FROM TabliceWyrazen WHERE " +
                                         WarunekPodmiotuFinansowegoFirmy(Podmiot, "", &*q) + " ORDER BY nazwa",
                                     {}, kluczNazwa));
    // Here typ carries the RODZAJ column, the code that the two lists of absence codes above are
    // compared with.
    const std::vector<Rodzaj> nieobecnosci =
        rodzaje("SELECT Ident, nazwa, rodzaj FROM Rodzaje_nieobecnosci ORDER BY nazwa", "RODZAJ");
    sekcjaRodzajow("RodzajeNieobecnosci", nieobecnosci, nullptr, rIdentNazwa);
    sekcjaRodzajow("UrlopyChorobyDoLiczenia", nieobecnosci,
                   [](const Rodzaj& r) { return NaLiscie(r.typ, kKodyUrlopow); }, rIdentNazwa);
    {
        // Work lines come first, then absence lines. A duty kind of type "E" gives four lines,
        // days and hours both due and worked, another kind gives one for hours worked, and a
        // listed absence gives two, for days and hours.
        std::vector<std::string> praca;
        for (const Rodzaj& r : dyzury) {
            // l is already "ident=nazwa", so a prefix put before it extends the key and a suffix
            // put after it extends the name. For "D1=Etat" the first line reads "P.DN.D1=Etat -
            // dni pracy należne".
            const std::string l = rIdentNazwa(r);
            if (r.typ == "E") {
                praca.insert(praca.end(), {"P.DN." + l + " - dni pracy należne", "P.DR." + l + " - dni pracy przepracowane",
                                           "P.GN." + l + " - godz pracy należne",
                                           "P.GR." + l + " - godz pracy przepracowane"});
            } else {
                praca.push_back("P.GR." + l);
            }
        }
        for (const Rodzaj& r : nieobecnosci)
            if (NaLiscie(r.typ, kKodyCzasuPracy))
                praca.insert(praca.end(), {"N.DR." + rIdentNazwa(r) + " - dni robocze", "N.GR." + rIdentNazwa(r) + " - godz robocze"});
        wypelnij("PracaNieobecnosc", Linie(praca));
    }
    sekcjaRodzajow("KodyNieobecnosci", nieobecnosci, nullptr, rTypIdentNazwa);
    // Maps an absence to its kind code, the reverse direction of KodyNieobecnosci, where the code
    // is part of the key.
    sekcjaRodzajow("KodyDlaRodzajuNieobecnosci", nieobecnosci, nullptr,
                   [](const Rodzaj& r) { return r.ident + "=" + r.typ; });

    // Housing by entity: the community's own, the cooperative's own, or all.
    std::vector<Variant> wspolnota;
    // These four statements take no parameter, and wspolnota stays empty for them. The branches
    // below replace the texts, and each text must keep exactly as many question marks as wspolnota
    // has values, because the same vector is bound to all four: one for a positive Podmiot, none
    // otherwise.
    std::string osiedla = "SELECT O.* FROM Osiedla O ORDER BY O.Ident";
    std::string nieruchomosci = "SELECT N.* FROM Nieruchomosci N ORDER BY N.Ident";
    std::string budowle = "SELECT B.* FROM Budowle B ORDER BY B.Ident";
    std::string rejestry = "SELECT klucz, id, nazwa, typ FROM DefinicjeKasyBanku ORDER BY id, nazwa";
    if (Podmiot > 0) {
        wspolnota = {Variant(Podmiot)};
        // An estate has no entity column in this test; it is listed when at least one of its
        // properties belongs to the community. One with properties of several communities
        // therefore shows up for each of them.
        osiedla = "SELECT O.* FROM Osiedla O WHERE (SELECT COUNT(N.Klucz) FROM Nieruchomosci N WHERE N.Osiedle = "
                  "O.Klucz AND N.Wspolnota = ?) > 0 ORDER BY O.Ident";
        nieruchomosci = "SELECT N.* FROM Nieruchomosci N WHERE N.wspolnota = ? ORDER BY N.Ident";
        budowle = "SELECT B.* FROM Budowle B, Nieruchomosci N WHERE N.Klucz = B.Nieruchomosc AND N.Wspolnota = ? "
                  "ORDER BY B.Ident";
        rejestry = "SELECT klucz, id, nazwa, typ FROM DefinicjeKasyBanku WHERE Podmiot_finansowy = ? ORDER BY id, nazwa";
    } else if (Podmiot < 0) {
        // The cooperative's own property: of no community, or of one with a
        // room the cooperative owns outright.
        const std::string wlasna = "(N.Wspolnota IS NULL OR N.Wspolnota = 0 OR EXISTS (SELECT 1 FROM Budowle B1 JOIN "
                                   "Pomieszczenia P ON P.Budowla = B1.Klucz WHERE B1.Nieruchomosc = N.Klucz AND "
                                   "P.Rodzaj_wlasnosci = 'SPD'))";
        // wlasna speaks of the alias N, so each statement it is put into has to name Nieruchomosci
        // as N. It carries its own parentheses, which keep its OR parts together when it is joined
        // with AND.
        osiedla = "SELECT O.* FROM Osiedla O WHERE EXISTS (SELECT 1 FROM Nieruchomosci N WHERE N.Osiedle = O.Klucz AND " +
                  wlasna + ") ORDER BY O.Ident";
        nieruchomosci = "SELECT N.* FROM Nieruchomosci N WHERE " + wlasna + " ORDER BY N.Ident";
        budowle = "SELECT B.* FROM Budowle B, Nieruchomosci N WHERE N.Klucz = B.Nieruchomosc AND " + wlasna +
                  " ORDER BY B.Ident";
        // A register without an entity may hold NULL or 0, and both are accepted, as they are for
        // properties in wlasna.
        rejestry = "SELECT klucz, id, nazwa, typ FROM DefinicjeKasyBanku WHERE Podmiot_finansowy IS NULL OR "
                   "Podmiot_finansowy = 0 ORDER BY id, nazwa";
    }
    // A line looks like "17=OS1 : Osiedle Polna": the database key is on the left, and the code
    // and name are what is shown.
    wypelnij("Osiedla", linie(osiedla, wspolnota, [](TQelClientDataSet& d) {
                 return TrimmedText(d, "KLUCZ") + "=" + TrimmedText(d, "IDENT") + " : " + TrimmedText(d, "NAZWA");
             }));
    // Properties and buildings are described by address instead of name, so their rows must carry
    // the ADRMIEJSCOWOSC, ADRULICA and ADRDOM fields; the SELECT N.* and B.* forms bring them
    // along.
    auto kluczIdentAdres = [](TQelClientDataSet& d) {
        return TrimmedText(d, "KLUCZ") + "=" + TrimmedText(d, "IDENT") + " : " + Adres(d);
    };
    wypelnij("Nieruchomosci", linie(nieruchomosci, wspolnota, kluczIdentAdres));
    wypelnij("Budowle", linie(budowle, wspolnota, kluczIdentAdres));
    {
        // One pass over the charges builds two texts: the first shows code and name, the second
        // the name alone under the same key.
        std::string oplaty, oplaty1;
        q.Wiersze("SELECT klucz, ident, nazwa FROM Inne_oplaty_czynszu ORDER BY ident", {}, [&](TQelClientDataSet& d) {
            oplaty += TrimmedText(d, "KLUCZ") + "=" + TrimmedText(d, "IDENT") + " : " + TrimmedText(d, "NAZWA") + kKoniec;
            oplaty1 += kluczNazwa(d) + kKoniec;
        });
        wypelnij("Inne_oplaty_czynszu", oplaty);
        wypelnij("Inne_oplaty_czynszu1", oplaty1);
    }
    wypelnij("RodzajePojemnikowNaSmieci",
             linie("SELECT klucz, nazwa, rodzaj FROM Pojemniki_na_smieci ORDER BY rodzaj, nazwa", {},
                   [&](TQelClientDataSet& d) {
                       // The kind is shown in words taken from the patterns. When it has no entry
                       // there, a blank stands in its place, so the name follows two blanks.
                       const std::string rodzaj = wzorce.ReadAsString("RodzajePojemnikow", TrimmedText(d, "RODZAJ"), "");
                       return TrimmedText(d, "KLUCZ") + "=" + (rodzaj.empty() ? std::string(" ") : rodzaj) + " " +
                              TrimmedText(d, "NAZWA");
                   }));
    // Fixed entries that depend neither on the database nor on Podmiot.
    wypelnij("PodstawoweRejestryRozliczeniowe",
             Linie({"C=Naliczenia okresowe", "K=Dokumenty kasowe", "B=Dokumenty bankowe", "I=Dokumenty inne (PK)",
                    "F=Przeksięgowania faktur", "DDM=Dodatki mieszkaniowe", "BO=Bilans otwarcia (import)",
                    "KR=Korekty", "-=Dokumenty windykacyjne"}));
    wypelnij("PelneRejestryRozliczeniowe", linie(rejestry, wspolnota, kluczNazwa));
    {
        // The six fixed kinds come first, and the documents found in the table follow them sorted
        // by name.
        std::vector<std::string> dokumenty{"C_CZM=Opłata miesięczna", "C_FKT=Faktury czynszowe",
                                           "C_WCZ=Udział członkowski", "C_WBD=Wkład budowlany",
                                           "C_WMS=Wkład mieszkaniowy", "C_DWJ=Do wyjaśnienia"};
        // A pattern section that does not exist gives an empty list. The lines are returned by
        // value, so the rows appended below do not reach the patterns.
        auto wzorzec = [&](const char* sekcja) {
            const ParamSection* s = wzorce.FindSection(sekcja);
            return s ? s->Lines() : std::vector<std::string>{};
        };
        // Both lists start from their patterns and then grow in step: each row adds its name to
        // the first and its rodzaj to the second under the same key, so a key found in one of the
        // added lines is found in the other.
        std::vector<std::string> rozliczenia = wzorzec("Czynsze_rozliczenia_wzorcowe");
        std::vector<std::string> rozliczeniaRodzaj = wzorzec("Czynsze_rozliczenia_rodzaj_wzorcowe");
        q.Wiersze("SELECT id, typ, rodzaj, nazwa FROM DokumentyPozaCzynszowe ORDER BY nazwa", {},
                  [&](TQelClientDataSet& d) {
                      const std::string id = TrimmedText(d, "ID");
                      const std::string typ = TrimmedText(d, "TYP");
                      const std::string nazwa = TrimmedText(d, "NAZWA");
                      const std::string rodzaj = TrimmedText(d, "RODZAJ");
                      // The prefix separates the document types inside one key space: id 12 gives
                      // "W_12" for WPL, "Y_12" for WYP and "I_12" for the rest.
                      const std::string przedrostek = typ == "WPL" ? "W_" : typ == "WYP" ? "Y_" : "I_";
                      // The list of document kinds takes these three types alone, while the two
                      // settlement lists below receive each row, other types under the I_ prefix.
                      if (typ == "WPL")
                          dokumenty.push_back(przedrostek + id + "=" + nazwa + " (wpłaty)");
                      else if (typ == "WYP")
                          dokumenty.push_back(przedrostek + id + "=" + nazwa + " (wypłaty)");
                      else if (typ == "INN")
                          dokumenty.push_back(przedrostek + id + "=" + nazwa);
                      rozliczenia.push_back(przedrostek + id + "=" + nazwa);
                      rozliczeniaRodzaj.push_back(przedrostek + id + "=" + rodzaj);
                  });
        wypelnij("RodzajeDokumentowRozliczeniowych", Linie(dokumenty));
        wypelnij("Czynsze_rozliczenia", Linie(rozliczenia));
        wypelnij("Czynsze_rozliczenia_rodzaj", Linie(rozliczeniaRodzaj));
    }
    // For zero or a negative Podmiot there is no company row to read, and the Banki section is not
    // touched. For a positive one it is set every time, to a single line with the account number
    // as key, or to nothing when the bank or the account is missing.
    if (Podmiot > 0) {
        std::string banki;
        q.Wiersze("SELECT Bank, Konto FROM Firmy WHERE Klucz = ?", {Variant(Podmiot)}, [&](TQelClientDataSet& d) {
            const std::string bank = TrimmedText(d, "BANK");
            const std::string konto = TrimmedText(d, "KONTO");
            if (!bank.empty() && !konto.empty())
                banki = konto + "=" + bank + kKoniec;
        });
        wypelnij("Banki", banki);
    }
}

namespace {

// A routine's query on a provider of its own over the program's database.
template <typename F>
auto NaWlasnymZapytaniu(Connection& database, F&& f)
{
    // The provider is declared before the dataset that uses it, so it is destroyed after it. The
    // guard declared last runs first of all: it closes the dataset and detaches the provider, also
    // when f throws. What f returns must not refer to the dataset, which is gone by the time the
    // caller gets the result.
    TQelSqlProvider provider(database);
    TQelClientDataSet q;
    q.Name = "SlownikiGenerowane";
    // Set before f gets the dataset, so each statement f runs is read with this translation.
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    q.SetProvider(&provider);
    struct Odlacz {
        TQelClientDataSet& q;
        ~Odlacz()
        {
            q.Close();
            q.SetProvider(nullptr);
        }
    } odlacz{q};
    return f(q);
}

} // namespace

void OdswiezSlownikiPodmiotu(TQelProgram& Program)
{
    // With no database the program's dictionaries stay as they are.
    Connection* database = Program.Database();
    if (!database)
        return;
    const int podmiot = Program.PodmiotFinansowy();
    // The sections are built in a list of their own and only the chosen ones are copied to the
    // program. This list starts empty, which is why the program's parameters are passed for the
    // pattern lookups.
    TQelParamList slowniki;
    NaWlasnymZapytaniu(*database, [&](TQelClientDataSet& q) {
        WczytajSlownikiFinansowe(slowniki, podmiot, &q, &Program.ProgramParams());
        return 0;
    });
    std::vector<const char*> sekcje{"Osiedla", "Nieruchomosci", "Budowle", "PelneRejestryRozliczeniowe"};
    // Banki is filled for a positive entity alone, so it is handed over only then.
    if (podmiot > 0)
        sekcje.push_back("Banki");
    for (const char* sekcja : sekcje)
        Program.SetDictionary("", sekcja, DictionaryLoadMode::Clear, slowniki.GetSection(sekcja).Text());
}

void InstalujSlownikiGenerowane(TQelProgram& Program)
{
    // Two of the three hooks keep a reference to Program and are stored in it, so the program has
    // to stay at its address while they may be called. The connection, by contrast, arrives with
    // each call of the generating hooks.
    Program.GeneratedYearDictionaries = [&Program](Connection& database, int rok) {
        return NaWlasnymZapytaniu(database,
                                  [&](TQelClientDataSet& q) { return SlownikUmowNFZ(rok, Program.ProgramParams(), &q); });
    };
    Program.GeneratedSystemDictionaries = [](Connection& database, TQelParamList& params) {
        NaWlasnymZapytaniu(database, [&](TQelClientDataSet& q) {
            // Entity 0 asks for the unrestricted housing and register lists. No separate
            // parameters are given, so params must already contain the pattern sections when this
            // hook runs.
            WczytajSlownikiFinansowe(params, 0, &q);
            return 0;
        });
    };
    // Runs on a change of entity and replaces the sections built for entity 0, or for the previous
    // entity, with those of the current one.
    Program.FinancialEntityChanged = [&Program] { OdswiezSlownikiPodmiotu(Program); };
}

// The text holds several sections, each opened by its "[name]" line, so one call returns the whole
// group of contract dictionaries for the year. Two statements supply them: all contracts, and
// those with the latest annex.
std::string SlownikUmowNFZ(int Rok, const TQelParamList& ProgramParams, TQelClientDataSet* Query)
{
    struct Umowa {
        std::string klucz, aneks, numer, rodzaj, opis;
    };
    Zapytanie q(Query);
    // Binds the year and nothing else, so each statement passed in has to contain exactly one
    // question mark.
    auto czytaj = [&](const std::string& sql) {
        std::vector<Umowa> out;
        q.Wiersze(sql, {Variant(Rok)}, [&](TQelClientDataSet& d) {
            // The values are given in the order of the fields of Umowa. opis is left empty here
            // and set on the next line, because its lookup needs the rodzaj just read; a kind
            // without an entry keeps an empty description.
            Umowa u{TrimmedText(d, "KLUCZ"), TrimmedText(d, "ANEKS"), TrimmedText(d, "NUMER"), TrimmedText(d, "RODZAJ_SWIADCZENIA"), {}};
            u.opis = ProgramParams.ReadAsString("RodzajeUmowNFZ", u.rodzaj, "");
            out.push_back(std::move(u));
        });
        return out;
    };
    const std::vector<Umowa> wszystkie = czytaj("SELECT U.* FROM Umowy_NFZ U WHERE U.Rok = ? ORDER BY U.numer, U.aneks");
    // The highest annex is sought among contracts of the same number and year: with annexes 0, 1
    // and 2 only the row of annex 2 remains. An annex of another year does not count.
    const std::vector<Umowa> ostatnie =
        czytaj("SELECT U.* FROM Umowy_NFZ U WHERE U.Rok = ? AND U.aneks = (SELECT MAX(X.aneks) FROM Umowy_NFZ X "
               "WHERE X.numer = U.numer AND X.Rok = U.Rok) ORDER BY U.numer, U.aneks");
    std::string out;
    // Writes one section. A null rodzaje lets every contract through, otherwise its kind must be
    // on the list. Key 5, annex 2 and number "123" give "5;2=123.2 : " followed by the description
    // of the kind.
    auto sekcja = [&](const char* nazwa, const std::vector<Umowa>& umowy, const char* rodzaje) {
        out += std::string("[") + nazwa + "]" + kKoniec;
        for (const Umowa& u : umowy)
            if (!rodzaje || NaLiscie(u.rodzaj, rodzaje))
                out += u.klucz + ";" + u.aneks + "=" + u.numer + "." + u.aneks + " : " + u.opis + kKoniec;
    };
    sekcja("UmowyNFZ", wszystkie, nullptr);
    sekcja("OstatnieUmowyNFZ", ostatnie, nullptr);
    // Here the key is the contract's alone, without the annex, so the section is built from the
    // latest annexes; earlier ones would repeat the contract.
    out += std::string("[UmowyNFZ_bez_aneksu]") + kKoniec;
    for (const Umowa& u : ostatnie)
        out += u.klucz + "=" + u.numer + " : " + u.opis + kKoniec;
    // The two groups share no kind, and a kind in neither appears only in the unfiltered sections.
    // Kind 01 is in the first group and also has a pair of sections of its own below.
    constexpr const char* kPoz = "01;02;05;07;10;13";
    constexpr const char* kSzp = "03;04;06;09;14;15";
    sekcja("UmowyNFZ_POZ", wszystkie, kPoz);
    sekcja("OstatnieUmowyNFZ_POZ", ostatnie, kPoz);
    sekcja("UmowyNFZ_POZ_01", wszystkie, "01");
    sekcja("OstatnieUmowyNFZ_POZ_01", ostatnie, "01");
    sekcja("UmowyNFZ_SZP", wszystkie, kSzp);
    sekcja("OstatnieUmowyNFZ_SZP", ostatnie, kSzp);
    return out;
}

// Lists one annex per contract number of the year: the latest one, or, when Produkt is positive,
// the latest that has the product in the given month. Without a product Miesiac plays no part.
std::string UmowyNFZZProduktem(TQelClientDataSet& Query, int Rok, int Miesiac, std::int64_t Produkt)
{
    std::string sql = "SELECT U.Klucz, U.Numer, U.Aneks, U.Rodzaj_swiadczenia FROM Umowy_nfz U WHERE U.rok = ? AND ";
    std::vector<Variant> params{Variant(Rok)};
    if (Produkt <= 0) {
        // COALESCE lets a contract whose annex is NULL take part as annex 0; a plain comparison
        // with NULL would leave it out.
        sql += "COALESCE(U.aneks, 0) = (SELECT MAX(COALESCE(U2.aneks, 0)) FROM Umowy_nfz U2 WHERE U2.rok = U.rok AND "
               "U2.numer = U.numer) ";
    } else {
        // The contract-month rows name the product by its catalogue key.
        const Variant produkt(Produkt);
        // %U% stands for the alias of the contract table, because the same test is needed for the
        // outer row and inside the subselect.
        const char* zProduktem = "EXISTS (SELECT 1 FROM Produkty_umowy PU WHERE PU.umowa = %U%.klucz AND "
                                 "PU.aneks = %U%.aneks AND PU.produkt = ? AND PU.miesiac = ?)";
        auto warunek = [&](const std::string& alias) {
            std::string w = zProduktem;
            // Each round replaces one mark and the loop ends when none is left, which needs an
            // alias that does not itself contain "%U%".
            for (std::size_t p; (p = w.find("%U%")) != std::string::npos;)
                w.replace(p, 3, alias);
            return w;
        };
        // The test is repeated for U2 so that the maximum is taken among annexes having the
        // product. If annexes 1 and 2 exist and only 1 has it, the result is annex 1; a maximum
        // over both would be 2, and the contract would vanish from the list.
        sql += warunek("U") + " AND U.aneks = (SELECT MAX(U2.aneks) FROM Umowy_nfz U2 WHERE U2.rok = U.rok AND "
                              "U2.numer = U.numer AND " + warunek("U2") + ") ";
        // The values follow the question marks from left to right: the year, then product and
        // month for U, then product and month for U2.
        params.insert(params.end(), {produkt, Variant(Miesiac), produkt, Variant(Miesiac)});
    }
    sql += "ORDER BY U.numer, U.aneks";
    Query.QuickExecSQL(sql, {}, params);
    std::string out;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        // Fields are taken by position, so the order of the selected columns must not change. Key
        // 5, number "123", annex 2 and kind "01" give "5=123.2 : 01"; the kind stays a code and is
        // not described.
        out += IntToStr(Query.Fields(0).AsInteger()) + "=" + Trim(Query.Fields(1).AsString()) + "." +
               IntToStr(Query.Fields(2).AsInteger()) + " : " + Trim(Query.Fields(3).AsString()) + kKoniec;
    }
    Query.Close();
    return out;
}

// Lists the installations, each with its branch, provider code and number. When the table is
// empty, one line is made from the program's variables instead, so there is still an installation
// to choose.
std::string SlownikInstalacjiNFZ(bool ZWszystkimi, const TQelParamList& ProgramParams,
                                 const TQelParamList& ProgramVariables, TQelClientDataSet* Query)
{
    Zapytanie q(Query);
    // A firm key that is missing or not a number becomes 0. When no firm has the key, kodFirmy
    // stays empty.
    const std::int64_t firma = StrToIntDef(Trim(ProgramVariables.ReadAsString("Firma", "Klucz", "0")), 0);
    std::string kodFirmy;
    q.Wiersze("SELECT KOD_SWIADCZ FROM Firmy WHERE klucz = ?", {Variant(firma)},
              [&](TQelClientDataSet& d) { kodFirmy = TrimmedText(d, "KOD_SWIADCZ"); });
    // The entry for all installations has a single blank as its key, which tells it from the
    // numeric keys of the rows.
    std::string out = ZWszystkimi ? std::string(" =Wszystkie instalacje") + kKoniec : std::string();
    // Remembers whether any row came. out cannot show this, as it may already hold the line for
    // all installations.
    bool sa = false;
    q.Wiersze("SELECT klucz, numer, oddzial, kod_swiadcz FROM Instalacje_NFZ ORDER BY oddzial, numer", {},
              [&](TQelClientDataSet& d) {
                  sa = true;
                  const std::string oddzial = TrimmedText(d, "ODDZIAL");
                  const std::string kod = TrimmedText(d, "KOD_SWIADCZ");
                  // An installation without a provider code of its own is shown with the firm's
                  // code.
                  out += TrimmedText(d, "KLUCZ") + "=" + oddzial + " " + ProgramParams.ReadAsString("OddzialyNFZ", oddzial, "") +
                         ": " + (kod.empty() ? kodFirmy : kod) + "; instalacja: " + TrimmedText(d, "NUMER") + kKoniec;
              });
    if (!sa) {
        const std::string oddzial = ProgramVariables.ReadAsString("Domyslne", "KCh", "");
        // The substitute line has key 0, which OpisInstalacjiNFZ answers with an empty text.
        out += "0=" + oddzial + " " + ProgramParams.ReadAsString("OddzialyNFZ", oddzial, "") + ": " + kodFirmy +
               "; instalacja: " + ProgramVariables.ReadAsString("Firma", "InstalacjaRUM", "") + kKoniec;
    }
    return out;
}

std::string OpisInstalacjiNFZ(std::int64_t Instalacja, const TQelParamList& ProgramParams, TQelClientDataSet* Query)
{
    if (Instalacja <= 0)
        return {};
    Zapytanie q(Query);
    std::string kod, oddzial;
    q.Wiersze("SELECT oddzial, kod_swiadcz FROM Instalacje_NFZ WHERE klucz = ?", {Variant(Instalacja)},
              [&](TQelClientDataSet& d) {
                  oddzial = TrimmedText(d, "ODDZIAL");
                  kod = TrimmedText(d, "KOD_SWIADCZ");
              });
    // The part after the colon is the branch's name from the parameters, and it is left out
    // without a lookup when the branch is empty. The code is the one stored with the installation;
    // the firm's code is not put in its place.
    return kod + " : " + (oddzial.empty() ? std::string() : ProgramParams.ReadAsString("OddzialyNFZ", oddzial, ""));
}

std::string SlownikCennikowPodmiotu(const std::string& Typy, std::int64_t Podmiot, TQelClientDataSet* Query)
{
    std::string sql = "SELECT klucz, nazwa FROM CennikiSprzedazy WHERE ";
    std::vector<Variant> p;
    // A value below 1 means price lists belonging to no entity, stored as NULL or 0. Otherwise the
    // entity is the first value bound, ahead of the types, matching its place in the statement.
    if (Podmiot < 1) {
        sql += "(Podmiot_finansowy IS NULL OR Podmiot_finansowy = 0)";
    } else {
        sql += "Podmiot_finansowy = ?";
        p.emplace_back(Podmiot);
    }
    // Collects one question mark per type while the types themselves are bound: "A; B;" gives "?,
    // ?" with the values A and B. Blank entries are skipped, and when none remains the condition
    // on Typ is left out and all types are listed.
    std::string typy;
    for (const std::string& t : SplitString(Typy, ";"))
        if (!Trim(t).empty()) {
            typy += typy.empty() ? "?" : ", ?";
            p.emplace_back(Trim(t));
        }
    if (!typy.empty())
        sql += " AND Typ IN (" + typy + ")";
    sql += " ORDER BY nazwa";
    Zapytanie q(Query);
    std::string out;
    q.Wiersze(sql, p, [&](TQelClientDataSet& d) { out += TrimmedText(d, "KLUCZ") + "=" + TrimmedText(d, "NAZWA") + kKoniec; });
    return out;
}

std::string SlownikCenCennika(std::int64_t Cennik, TQelClientDataSet* Query)
{
    Zapytanie q(Query);
    std::string out;
    // A price list without prices gives an empty text.
    q.Wiersze("SELECT klucz, nazwa FROM CenySprzedazy WHERE cennik = ? ORDER BY nazwa", {Variant(Cennik)},
              [&](TQelClientDataSet& d) { out += TrimmedText(d, "KLUCZ") + "=" + TrimmedText(d, "NAZWA") + kKoniec; });
    return out;
}

std::string SlownikPakietowFirmy(std::int64_t Firma, bool ZFirmaWKluczu, TDateTime Data, TQelClientDataSet* Query)
{
    // A firm key of zero or less has no packages, so the database is not asked.
    if (Firma <= 0)
        return {};
    Zapytanie q(Query);
    std::string out;
    // The version is joined as well as the key, so a package counts only for the contract version
    // it was defined in. Both ends of the contract period are inclusive, and a NULL end means it
    // is still running. The day is bound twice, once for each end.
    q.Wiersze("SELECT PU.Ident, PU.Nazwa FROM PakietyUmowy PU, UmowyStale US WHERE PU.umowa = US.Klucz AND "
              "PU.wersja = US.Wersja AND US.Firma = ? AND US.Data_pocz <= ? AND (US.Data_kon IS NULL OR "
              "US.Data_kon >= ?) ORDER BY PU.Ident",
              {Variant(Firma), Dzien(Data), Dzien(Data)}, [&](TQelClientDataSet& d) {
                  const std::string ident = TrimmedText(d, "IDENT");
                  // With ZFirmaWKluczu package P1 of firm 25 gets the key "P1|25", the form
                  // SlownikPakietowPacjenta uses; without it the key is "P1".
                  out += ident + (ZFirmaWKluczu ? "|" + IntToStr(Firma) : std::string()) + "=" + ident + " : " +
                         TrimmedText(d, "NAZWA") + kKoniec;
              });
    return out;
}

std::string SlownikPakietowPacjenta(std::int64_t Pacjent, TDateTime Data, TQelClientDataSet* Query)
{
    if (Pacjent <= 0)
        return {};
    Zapytanie q(Query);
    std::string out;
    // The day is bound four times because two periods must cover it: the patient's assignment to
    // the package and the firm's contract. An assignment still running does not help when the
    // contract ended the day before. The firm is matched between the two, so a package with the
    // same Ident under another firm's contract is not taken.
    q.Wiersze("SELECT PU.Ident, PU.Nazwa, PP.Firma FROM PakietyPacjentow PP, PakietyUmowy PU, UmowyStale US "
              "WHERE PP.Pacjent = ? AND PP.Data_od <= ? AND (PP.Data_do IS NULL OR PP.Data_do >= ?) AND "
              "PU.umowa = US.Klucz AND PU.wersja = US.Wersja AND US.Firma = PP.firma AND PU.Ident = PP.Pakiet AND "
              "US.Data_pocz <= ? AND (US.Data_kon IS NULL OR US.Data_kon >= ?) ORDER BY PU.Ident",
              {Variant(Pacjent), Dzien(Data), Dzien(Data), Dzien(Data), Dzien(Data)}, [&](TQelClientDataSet& d) {
                  const std::string ident = TrimmedText(d, "IDENT");
                  // The firm is part of the key here in each line, as a patient may hold packages
                  // through several firms and their Idents may coincide.
                  out += ident + "|" + TrimmedText(d, "FIRMA") + "=" + ident + " : " + TrimmedText(d, "NAZWA") + kKoniec;
              });
    return out;
}

} // namespace qel
