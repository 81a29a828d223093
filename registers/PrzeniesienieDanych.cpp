/*
 * Moves the rows that point to one company or person over to another by walking a fixed list of
 * steps in order. Lista holds the steps, KolumnyKroku tells which columns a step needs and
 * CzytajKatalog which ones the database has; a step the schema cannot run is reported instead of
 * attempted. PrzeniesDane checks the request, asks for consent, builds the plan, asks the
 * questions that depend on the data, and only then writes, inside one RunTransaction call.
 * InstrukcjePrzeniesienia and PominieteInstrukcje describe the same list without changing data,
 * and KomunikatPrzeniesienia turns a result into a message.
 */
#include "PrzeniesienieDanych.h"

#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelSqlProvider.h"
#include "dFirmy.h"
#include "dPacjenci.h"
#include "dSystem.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace qel {

namespace {

const char* const NL = "\n\r";

// The group decides in which scope a step runs; Zawsze steps run in every scope.
enum class Grupa { Zawsze, Finansowe, Medyczne, Czynszowe };
// Firmy steps run for subject type "K" and Osoby steps for "C", while Obie steps run for both.
enum class Kto { Firmy, Osoby, Obie };
// A new value needs a case in NazwaKroku, in KolumnyKroku and in the switch of PrzeniesDane, since
// none of them has a default branch that would handle it.
enum class Krok {
    Przenies,            // UPDATE of one column (by type when a type column is named)
    HistoriaXML,         // the NFZ declarations' history
    Odsetki,             // interest rows: deleted when the target has some
    Czlonkowie,          // cooperative membership: deleted when the target is a member
    HistoriaCzlonkow,    // membership history renumbered after the target's
    SaldaRozliczen,      // the target's balances get their collection document
    Uwagi                // the patient's remarks merged
};

// Describes one step. Table and column are set only for Przenies steps; the others keep them empty
// because their SQL is written out in PrzeniesDane. The pointers are not owned and must refer to
// string literals or other text that lives as long as the list.
struct Pozycja {
    Krok krok;
    Kto kto;
    Grupa grupa;
    const char* tabela = "";
    const char* kolumna = "";
    const char* kolumnaTypu = nullptr;   // by type
    const char* wartoscTypu = nullptr;   // fixed value of the type column; null: the subject type
};

// For a column that holds keys of one subject kind only, so no type column is needed to tell the
// rows apart.
constexpr Pozycja P(Kto kto, Grupa g, const char* t, const char* c)
{
    return {Krok::Przenies, kto, g, t, c};
}
// For a column that can hold the key of a company or of a person. Matching the type column as well
// matters because the two may share a number: moving person 12 must leave the rows of company 12
// alone.
constexpr Pozycja T(Kto kto, Grupa g, const char* t, const char* c, const char* typ = "TYPDOTYCZY",
                    const char* wartosc = nullptr)
{
    return {Krok::Przenies, kto, g, t, c, typ, wartosc};
}
// For a step with its own SQL; it names no table here.
constexpr Pozycja S(Krok k, Kto kto, Grupa g) { return {k, kto, g}; }

using enum Kto;
using G = Grupa;

// The statements in the order they run.
const std::vector<Pozycja>& Lista()
{
    // The order matters in places. Czlonkowie comes before HistoriaCzlonkow, which reuses its
    // finding about the target. SaldaRozliczen comes after the move of ROZLICZENIA, because it
    // looks up the target's rows there, including those just moved. The list is built on the first
    // call and never changed, so pointers to its elements stay valid.
    static const std::vector<Pozycja> lista = {
        P(Firmy, G::Medyczne, "PROCEDURYZAKLADU", "WYK_FIRMA"),
        P(Firmy, G::Medyczne, "PACJENCI", "ZOZ"),
        P(Firmy, G::Medyczne, "PACJENCI", "STARYZOZ"),
        P(Firmy, G::Medyczne, "POBYTY", "SKR_FIRMA"),
        P(Firmy, G::Medyczne, "POBYTY", "WYP_PLT_FIRMA"),
        P(Firmy, G::Medyczne, "POBYTY", "WYP_FIRMA"),
        P(Firmy, G::Medyczne, "ZLECENIA", "ZLC_FIRMA"),
        P(Firmy, G::Medyczne, "ZLECENIA", "WYK_FIRMA"),
        P(Firmy, G::Medyczne, "HISTORIA", "FIRMA"),
        P(Firmy, G::Medyczne, "DANERUCHUSZPITALNEGO", "WYP_PLATNIK"),
        P(Firmy, G::Medyczne, "RUCHPRZYCHODNI", "SKR_FIRMA"),
        P(Firmy, G::Medyczne, "RUCHLABORATORIUM", "SKR_FIRMA"),
        P(Firmy, G::Medyczne, "ZLECENIAPRACLAB", "DO_FIRMY"),
        P(Firmy, G::Medyczne, "PROWIZJE", "FIRMA"),
        P(Firmy, G::Finansowe, "OBROTYMAGAZYNU", "FIRMA"),
        T(Obie, G::Finansowe, "SKLADNIKIKONT", "DOTYCZY", "RODZAJ"),
        T(Obie, G::Finansowe, "DEFINICJEDOKKSIEGOWYCH", "DOTYCZY"),
        T(Obie, G::Finansowe, "DEFINICJEDOKKSIEGOWYCH", "DOTYCZY_DRK", "TYPDOTYCZY_DRK"),
        T(Obie, G::Finansowe, "DEFINICJEDOKKSIEGOWYCH", "DOTYCZY_URK", "TYPDOTYCZY_URK"),
        T(Obie, G::Finansowe, "POZDEFINICJIDOKKSIEGOWYCH", "DOTYCZY"),
        P(Firmy, G::Finansowe, "DOKUMENTYKSIEGOWE", "FIRMA"),
        P(Osoby, G::Finansowe, "DOKUMENTYKSIEGOWE", "PACJENT"),
        P(Osoby, G::Medyczne, "LOZKA", "PACJENT"),
        P(Osoby, G::Medyczne, "POBYTY", "MATKA"),
        P(Osoby, G::Medyczne, "POBYTY", "PACJENT"),
        P(Osoby, G::Medyczne, "ZLECENIA", "PACJENT"),
        P(Osoby, G::Medyczne, "HISTORIA", "PACJENT"),
        P(Osoby, G::Medyczne, "SWIADCZENIA_PACJENTA", "PACJENT"),
        P(Osoby, G::Medyczne, "DANERUCHUSZPITALNEGO", "PACJENT"),
        P(Osoby, G::Medyczne, "RUCHODDZIALOWY", "PACJENT"),
        P(Osoby, G::Medyczne, "RUCHPRZYCHODNI", "PACJENT"),
        P(Osoby, G::Medyczne, "KOMUNIKATY_PORTALU", "PACJENT"),
        P(Osoby, G::Medyczne, "SERIE_KOM_PORTALU", "PACJENT"),
        P(Osoby, G::Medyczne, "POMIARY_PACJENTOW", "PACJENT"),
        P(Osoby, G::Medyczne, "EROZLICZENIA", "PACJENT"),
        P(Osoby, G::Medyczne, "RUCHLABORATORIUM", "PACJENT"),
        P(Osoby, G::Medyczne, "ZLECENIAPRACLAB", "PACJENT"),
        P(Osoby, G::Medyczne, "PROBKILABOR", "PACJENT"),
        P(Osoby, G::Medyczne, "POMIARYLABOR", "PACJENT"),
        S(Krok::HistoriaXML, Osoby, G::Medyczne),
        P(Osoby, G::Medyczne, "DEKLARACJENFZ", "PACJENT"),
        P(Osoby, G::Medyczne, "WMAGAZYNIE", "PACJENT"),
        P(Osoby, G::Medyczne, "OBROTYMAGAZYNU", "PACJENT"),
        P(Osoby, G::Medyczne, "POZYCJAOBROTU", "PACJENT"),
        P(Osoby, G::Medyczne, "POZYCJAINWENT", "PACJENT"),
        P(Osoby, G::Medyczne, "ZWOLNIENIA", "PACJENT"),
        P(Osoby, G::Medyczne, "ZWOLNIENIA", "DLAKOGO"),
        P(Osoby, G::Medyczne, "NAGLOWEKRECEPTY", "PACJENT"),
        P(Osoby, G::Medyczne, "WYKONANIA_PROD_MED", "PACJENT"),
        P(Osoby, G::Medyczne, "PAKIETYPACJENTOW", "PACJENT"),
        P(Osoby, G::Medyczne, "ODPOWIEDZI_EWUS", "PACJENT"),
        P(Osoby, G::Medyczne, "KARTA_PACJENTA", "PACJENT"),
        P(Osoby, G::Medyczne, "AP_KOLCE", "PACJENT"),
        P(Osoby, G::Medyczne, "BADANIA_POZ", "PACJENT"),
        P(Osoby, G::Medyczne, "AUTORYZACJE_PACJENTA", "PACJENT"),
        P(Osoby, G::Medyczne, "ZGODY_PACJENTA", "PACJENT"),
        P(Osoby, G::Medyczne, "WYDANIE_DOKUMENTACJI", "PACJENT"),
        P(Osoby, G::Medyczne, "WYROBY_MEDYCZNE", "PACJENT"),
        P(Osoby, G::Medyczne, "ZDARZENIA_MEDYCZNE", "PACJENT"),
        P(Osoby, G::Medyczne, "JGP_AOS_OBCE_PROCEDURY", "PACJENT"),
        T(Osoby, G::Zawsze, "KONTAKTY", "DOTYCZY"),
        P(Osoby, G::Zawsze, "WYSYLKI_PACJENTA", "PACJENT"),
        P(Osoby, G::Zawsze, "POBRANE_SMS", "PACJENT"),
        T(Obie, G::Finansowe, "POZDOKUMENTOWKSIEGOWYCH", "DOTYCZY"),
        T(Obie, G::Finansowe, "DOKUMENTYKASYBANKU", "DOTYCZY"),
        T(Obie, G::Finansowe, "NOTYODSETKOWE", "DOTYCZY"),
        S(Krok::Odsetki, Obie, G::Finansowe),
        T(Obie, G::Finansowe, "WYRAZENIA", "DOTYCZY"),
        T(Obie, G::Finansowe, "PRZELEWY", "DOTYCZY"),
        T(Obie, G::Finansowe, "KONTASRODKOW", "DOTYCZY"),
        T(Obie, G::Finansowe, "POZYCJEPRZELEWOW", "DOTYCZY"),
        T(Obie, G::Finansowe, "PRZEKSZTALCENIEBILANSU", "DOTYCZY"),
        T(Obie, G::Finansowe, "PRZEKSZTALCENIEBILANSU", "SDOTYCZY", "STYPDOTYCZY"),
        P(Firmy, G::Finansowe, "SRODKITRWALE", "DOSTAWCA"),
        P(Firmy, G::Finansowe, "DOKUMENTYSRODKOW", "FIRMA"),
        P(Firmy, G::Finansowe, "KODY_PRODUKTOW", "DOSTAWCA"),
        P(Firmy, G::Finansowe, "ZAMOWIENIA", "FIRMA"),
        P(Firmy, G::Finansowe, "UMOWYSTALE", "FIRMA"),
        P(Firmy, G::Finansowe, "PAKIETYPACJENTOW", "FIRMA"),
        P(Firmy, G::Finansowe, "WYKONANIA_PROD_MED", "FIRMA"),
        P(Firmy, G::Czynszowe, "NIERUCHOMOSCI", "WSPOLNOTA"),
        T(Firmy, G::Zawsze, "PRACOWNICY", "GDZIE", "TYP", "F"),
        T(Obie, G::Czynszowe, "LOKATORZY", "NAJEMCA", "TYP_NAJEMCY"),
        T(Obie, G::Czynszowe, "MIESIECZNE_CZYNSZE", "NAJEMCA", "TYP_NAJEMCY"),
        T(Obie, G::Czynszowe, "FAKTURY_CZYNSZOWE", "NAJEMCA", "TYP_NAJEMCY"),
        T(Obie, G::Czynszowe, "ROZLICZENIA", "DOTYCZY"),
        S(Krok::Czlonkowie, Obie, G::Czynszowe),
        S(Krok::HistoriaCzlonkow, Obie, G::Czynszowe),
        T(Obie, G::Czynszowe, "LOKALE_CZLONKOW", "DOTYCZY"),
        T(Obie, G::Czynszowe, "LOKALE_WSPOLCZLONKOW", "DOTYCZY"),
        P(Osoby, G::Czynszowe, "WKLADY_SPOLDZIELCZE", "OSOBA"),
        T(Obie, G::Czynszowe, "WINDYKACJA", "DOTYCZY"),
        T(Obie, G::Czynszowe, "TECZKI_DOKUMENTOW", "DOTYCZY"),
        S(Krok::SaldaRozliczen, Obie, G::Czynszowe),
        S(Krok::Uwagi, Osoby, G::Finansowe),
    };
    return lista;
}

// This name identifies the step in the counts, the list of skipped steps and the trail, so it
// should stay unique within the list.
std::string NazwaKroku(const Pozycja& p)
{
    switch (p.krok) {
    case Krok::Przenies:
        return std::string(p.tabela) + "." + p.kolumna;
    case Krok::HistoriaXML:
        return "HISTORIAXML.PACJENT";
    case Krok::Odsetki:
        return "ODSETKI.DOTYCZY";
    case Krok::Czlonkowie:
        return "CZLONKOWIE_SPOLDZIELNI.DOTYCZY";
    case Krok::HistoriaCzlonkow:
        return "HISTORIA_CZLONKOW.DOTYCZY";
    case Krok::SaldaRozliczen:
        return "SALDA_ROZLICZEN.WINDYKACJA";
    case Krok::Uwagi:
        return "PACJENCI.UWAGI";
    }
    return {};
}

// Lists what must exist before the step may run. For steps with their own SQL it has to follow
// that SQL by hand: a column used there but not listed here would let the step into the plan on a
// schema without it, and the statement would fail in the middle of the transaction.
std::vector<std::pair<std::string, std::string>> KolumnyKroku(const Pozycja& p)
{
    switch (p.krok) {
    case Krok::Przenies: {
        // The type column is needed only when the step names one, as the UPDATE then filters by
        // it.
        std::vector<std::pair<std::string, std::string>> k{{p.tabela, p.kolumna}};
        if (p.kolumnaTypu)
            k.emplace_back(p.tabela, p.kolumnaTypu);
        return k;
    }
    case Krok::HistoriaXML:
        return {{"HISTORIAXML", "PACJENT"},
                {"HISTORIAXML", "POBYT"},
                {"HISTORIAXML", "OSTATNIA_ZMIANA"},
                {"HISTORIAXML", "OSTATNIA_ZMIANA_ROZL"}};
    case Krok::Odsetki:
        return {{"ODSETKI", "TYPDOTYCZY"}, {"ODSETKI", "DOTYCZY"}};
    case Krok::Czlonkowie:
        return {{"CZLONKOWIE_SPOLDZIELNI", "TYPDOTYCZY"}, {"CZLONKOWIE_SPOLDZIELNI", "DOTYCZY"}};
    case Krok::HistoriaCzlonkow:
        return {{"HISTORIA_CZLONKOW", "TYPDOTYCZY"},
                {"HISTORIA_CZLONKOW", "DOTYCZY"},
                {"HISTORIA_CZLONKOW", "LP"},
                {"HISTORIA_CZLONKOW", "POMIESZCZENIE"},
                {"CZLONKOWIE_SPOLDZIELNI", "TYPDOTYCZY"},
                {"CZLONKOWIE_SPOLDZIELNI", "DOTYCZY"}};
    case Krok::SaldaRozliczen:
        return {{"SALDA_ROZLICZEN", "TYPDOTYCZY"}, {"SALDA_ROZLICZEN", "DOTYCZY"},
                {"SALDA_ROZLICZEN", "WINDYKACJA"}, {"ROZLICZENIA", "TYPDOTYCZY"},
                {"ROZLICZENIA", "DOTYCZY"},        {"ROZLICZENIA", "TYP"},
                {"ROZLICZENIA", "LP_WINDYKACJI"},  {"ROZLICZENIA", "DOKUMENT"}};
    case Krok::Uwagi:
        return {{"PACJENCI", "UWAGI"}, {"PACJENCI", "KLUCZ"}};
    }
    return {};
}

bool DlaTypu(const Pozycja& p, const std::string& typ)
{
    // For a step that is not Obie, both sides must agree: an Osoby step with type "C" compares
    // false with false and is taken. Any type other than "K" counts as a person here, so the
    // caller has to check the type first.
    return p.kto == Obie || (p.kto == Firmy) == (typ == "K");
}

bool WZakresie(const Pozycja& p, ZakresPrzeniesienia z)
{
    // A step marked Zawsze passes whatever the scope, and the scope Wszystko lets every group
    // through. Otherwise the group must be the one named by the scope.
    if (p.grupa == G::Zawsze || z == ZakresPrzeniesienia::Wszystko)
        return true;
    return (p.grupa == G::Finansowe && z == ZakresPrzeniesienia::Finansowe) ||
           (p.grupa == G::Medyczne && z == ZakresPrzeniesienia::Medyczne) ||
           (p.grupa == G::Czynszowe && z == ZakresPrzeniesienia::Czynszowe);
}

// The user tables' columns, upper case, read once.
using Katalog = std::set<std::pair<std::string, std::string>>;

// Reads Firebird's own catalog. TRIM is needed because the names there are padded with spaces and
// would not equal the names in the list. The names are compared exactly as stored, so the list has
// to spell them in upper case.
Katalog CzytajKatalog(TQelSqlProvider& sql)
{
    Katalog k;
    const auto r = sql.Open("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
                            {});
    for (const auto& row : r.Rows)
        k.emplace(row[0].AsString(), row[1].AsString());
    return k;
}

bool Wykonalny(const Pozycja& p, const Katalog& k)
{
    // One missing column rules out the whole step; no part of it is run.
    for (const auto& c : KolumnyKroku(p))
        if (!k.count(c))
            return false;
    return true;
}

// Gives the first column of the first row, or 0 when there is no row or the value is null. The
// null case is a real one: MAX over no rows returns one row holding null, which must read as 0
// when history rows are renumbered.
std::int64_t Liczba(TQelSqlProvider& sql, const std::string& tekst, const std::vector<Variant>& params)
{
    const auto r = sql.Open(tekst, params);
    return r.Rows.empty() || r.Rows.front().empty() || r.Rows.front()[0].IsNull() ? 0
                                                                                   : r.Rows.front()[0].AsInteger();
}

// An empty entry makes a blank line, as in the warnings that put "" after the title.
std::string Wiersze(std::initializer_list<const char*> linie)
{
    std::string s;
    for (const char* l : linie) {
        if (!s.empty())
            s += NL;
        s += l;
    }
    return s;
}

// Only null and empty text count as empty. A number 0 does not, so it is copied over the target's
// value when the description is taken over.
bool Pusta(const Variant& v) { return v.IsNull() || ((v.Kind() == VariantKind::Text || v.Kind() == VariantKind::Blob) && v.AsString().empty()); }

} // namespace

// Needs no database: it lists the steps for the type in every scope, whether or not the schema can
// run them.
std::vector<InstrukcjaPrzeniesienia> InstrukcjePrzeniesienia(const std::string& typDotyczy)
{
    std::vector<InstrukcjaPrzeniesienia> wynik;
    for (const Pozycja& p : Lista())
        if (DlaTypu(p, typDotyczy))
            wynik.push_back({NazwaKroku(p), KolumnyKroku(p)});
    return wynik;
}

// Goes through the whole list for both subject types and all scopes, so it can name more steps
// than the Pominiete list of a single transfer.
std::vector<std::string> PominieteInstrukcje(TdmSystem& system)
{
    ScopedProvider sql(system);
    const Katalog k = CzytajKatalog(*sql);
    std::vector<std::string> wynik;
    for (const Pozycja& p : Lista())
        if (!Wykonalny(p, k))
            wynik.push_back(NazwaKroku(p));
    return wynik;
}

// Moves the data from z.Skad to z.Dokad and returns the row counts, the skipped steps and whether
// the source was deleted. A wrong request throws Error, while a "no" to any question throws
// SilentAbort. All of this happens before the first write, so a refusal leaves the data as they
// were. The pytaj callback must return true to go on.
WynikPrzeniesienia PrzeniesDane(TdmSystem& system, const ZlecaniePrzeniesienia& z, ModulyPrzeniesienia moduly,
                                const std::function<bool(const std::string&)>& pytaj)
{
    const bool firmy = z.TypDotyczy == "K";
    // Needed because the code below treats any type other than "K" as a person.
    if (z.TypDotyczy != "K" && z.TypDotyczy != "C")
        throw Error("Nieznany rodzaj danych: " + z.TypDotyczy);
    if (z.Skad <= 0 || z.Dokad <= 0)
        throw Error("Nie wskazano firmy (osoby)");
    // With equal keys the updates would change nothing, but the deletion would then remove the
    // only record.
    if (z.Skad == z.Dokad)
        throw Error("DOKĄD jest takie same jak SKĄD");
    // Checked this early because the pointer is used only near the end of the transaction, after
    // all the moves. Only the module of the chosen type has to be given.
    if (z.Usun && (firmy ? moduly.Firmy == nullptr : moduly.Pacjenci == nullptr))
        throw Error("Brak modułu danych do usunięcia firmy (osoby)");

    // Both questions must be answered yes. The second is not asked after a "no" to the first.
    if (!pytaj(Wiersze({"UWAGA", "", "Niniejsza opcja programu służy WYŁĄCZNIE", "do poprawy błędnie wprowadzonych danych",
                        "kiedy powtórnie wprowadzono już istniejącą firmę (osobę)", "",
                        "W przypadku pacjentów rozliczonych przez NFZ (deklaracje, wizyty)",
                        "przeniesienie może spowodowac niezgodności w danych rozliczeniowych", "",
                        "Czy przenieść dane do drugiej firmy (osoby) ?"})) ||
        !pytaj(Wiersze({"UWAGA", "", "Przeniesione dane (ZA WSZYSTKIE LATA) zostaną dołączone",
                        "do dotychczasowyh danych firmy (osoby) docelowej",
                        "i ich późniejsze rozdzielenie będzie NIEMOŻLIWE", "",
                        "Czy NA PEWNO przenieść dane do drugiej firmy (osoby) ?"})))
        throw SilentAbort();

    ScopedProvider sql(system);
    const Katalog katalog = CzytajKatalog(*sql);
    const Variant typ(z.TypDotyczy), skad(z.Skad), dokad(z.Dokad);

    // Only companies are checked. The count query is not run when the source is the program's own
    // company, as that alone is enough to refuse.
    if (firmy && (z.Skad == z.FirmaWlasna ||
                  Liczba(*sql, "SELECT COUNT(*) FROM PODMIOTY_FINANSOWE WHERE firma = ?", {skad}) > 0))
        throw Error(std::string("Firma jest podmiotem finansowym systemu") + NL + "Przeniesienie nie jest możliwe");

    // What runs, what the schema cannot run.
    WynikPrzeniesienia wynik;
    std::vector<const Pozycja*> plan;
    // A step outside the type or scope is dropped silently, since nobody asked for it. A step that
    // was asked for but lacks a column goes to Pominiete, so the user learns that those rows
    // stayed behind.
    for (const Pozycja& p : Lista()) {
        if (!DlaTypu(p, z.TypDotyczy) || !WZakresie(p, z.Zakres))
            continue;
        if (Wykonalny(p, katalog))
            plan.push_back(&p);
        else
            wynik.Pominiete.push_back(NazwaKroku(p));
    }
    // Looks in the plan, not in the full list, so a question is asked only about a step that will
    // run.
    auto jest = [&](Krok k) {
        return std::any_of(plan.begin(), plan.end(), [k](const Pozycja* p) { return p->krok == k; });
    };
    // Steps with their own SQL have an empty table name and therefore never match here.
    auto jestTabela = [&](const char* tabela) {
        return std::any_of(plan.begin(), plan.end(),
                           [tabela](const Pozycja* p) { return std::string(p->tabela) == tabela; });
    };

    // The questions, before anything is written.
    if (jest(Krok::HistoriaXML)) {
        // Only declarations without a stay are counted for the question, although the step itself
        // moves all rows of the source.
        const char* ile = "SELECT COUNT(*) FROM HistoriaXML WHERE pobyt = 0 AND pacjent = ?";
        const bool obie = Liczba(*sql, ile, {skad}) > 0 && Liczba(*sql, ile, {dokad}) > 0;
        if (obie && !pytaj(Wiersze({"UWAGA", "", "Obydwie osoby mają deklaracje wysłane do NFZ",
                                    "Kontynuacja pracy spowoduje przypisanie wszystkich tych deklaracji jednej osobie.",
                                    "Jeśli deklaracje są aktualne to przenoszenie danych należy przerwać", "",
                                    "Czy kontynuować przenoszenie danych ?"})))
            throw SilentAbort();
    }
    if (jestTabela("KARTA_PACJENTA")) {
        const char* ile = "SELECT COUNT(Klucz) FROM Karta_pacjenta WHERE pacjent = ?";
        // KLUCZ is not among the columns required by the card step, so it is checked here. Without
        // it the question is skipped, yet the cards still move.
        if (katalog.count({"KARTA_PACJENTA", "KLUCZ"}) && Liczba(*sql, ile, {skad}) > 0 &&
            Liczba(*sql, ile, {dokad}) > 0 &&
            !pytaj(Wiersze({"UWAGA", "Obydwie osoby posiadają karty pacjenta (szczepienia, ...)",
                            "Przed przeniesieniem danych należy to zweryfikować", "", "Czy kontynuować przeniesienie ?"})))
            throw SilentAbort();
    }
    // Asked only when both sides have interest rows, because only then are the source's rows
    // deleted. If the target has none, they are moved and nothing is lost. The message names the
    // number of rows to be deleted.
    if (jest(Krok::Odsetki)) {
        const char* ile = "SELECT COUNT(*) FROM Odsetki WHERE TypDotyczy = ? AND dotyczy = ?";
        const std::int64_t zrodla = Liczba(*sql, ile, {typ, skad});
        if (zrodla > 0 && Liczba(*sql, ile, {typ, dokad}) > 0) {
            const std::string tekst = std::string("UWAGA") + NL + NL +
                                      "Obydwie firmy (osoby) mają wprowadzone odsetki" + NL +
                                      "Odsetki firmy (osoby) przenoszonej zostaną usunięte (" +
                                      std::to_string(zrodla) + " wierszy)" + NL + NL +
                                      "Czy kontynuować przenoszenie danych ?";
            if (!pytaj(tekst))
                throw SilentAbort();
        }
    }

    // Statements that changed no rows are left out of the result. Counts under the same name are
    // added together, in the order the names first appeared.
    auto zapisz = [&](const std::string& nazwa, std::int64_t ile) {
        if (ile <= 0)
            return;
        auto it = std::find_if(wynik.Przeniesione.begin(), wynik.Przeniesione.end(),
                               [&](const auto& w) { return w.first == nazwa; });
        if (it == wynik.Przeniesione.end())
            wynik.Przeniesione.emplace_back(nazwa, ile);
        else
            it->second += ile;
    };
    // Sends a statement and books its row count under the given name. The writes that should
    // appear in the trail go through here.
    auto wykonaj = [&](const std::string& nazwa, const std::string& tekst, const std::vector<Variant>& params) {
        zapisz(nazwa, sql->Execute(tekst, params));
    };

    system.RunTransaction([&] {
        // Starts the counts afresh, so that running this body again would not add to the results
        // of an earlier run.
        wynik.Przeniesione.clear();
        bool czlonek = false;   // the target already is a cooperative member
        for (const Pozycja* p : plan) {
            const std::string nazwa = NazwaKroku(*p);
            switch (p->krok) {
            case Krok::Przenies: {
                const std::string t = p->tabela, c = p->kolumna;
                // Table and column names come from the constant list; the keys are passed as
                // parameters. The new key comes first because SET stands before WHERE: moving 12
                // to 7 binds 7 and then 12.
                std::string tekst = "UPDATE " + t + " SET " + c + " = ? WHERE " + c + " = ?";
                std::vector<Variant> params{dokad, skad};
                if (p->kolumnaTypu) {
                    tekst += std::string(" AND ") + p->kolumnaTypu + " = ?";
                    // A fixed value replaces the subject type where the table has its own code, as
                    // PRACOWNICY does with 'F' for companies. The condition was added last, so its
                    // parameter goes last too.
                    params.push_back(p->wartoscTypu ? Variant(p->wartoscTypu) : typ);
                }
                wykonaj(nazwa, tekst, params);
                break;
            }
            case Krok::HistoriaXML:
                // The declarations without a stay (pobyt 0) go too: left
                // with the source they would stop its deletion.
                wykonaj(nazwa,
                        "UPDATE HistoriaXML SET pacjent = ?, ostatnia_zmiana = CURRENT_DATE, "
                        "ostatnia_zmiana_rozl = CURRENT_DATE WHERE pacjent = ?",
                        {dokad, skad});
                break;
            case Krok::Odsetki:
                // Counted again inside the transaction instead of relying on the count taken for
                // the question. Rows are deleted only if the target has some now; otherwise they
                // are moved.
                if (Liczba(*sql, "SELECT COUNT(*) FROM Odsetki WHERE TypDotyczy = ? AND dotyczy = ?", {typ, dokad}) > 0)
                    wykonaj("ODSETKI (usunięte)", "DELETE FROM Odsetki WHERE TypDotyczy = ? AND dotyczy = ?",
                            {typ, skad});
                else
                    wykonaj(nazwa, "UPDATE Odsetki SET dotyczy = ? WHERE dotyczy = ? AND TypDotyczy = ?",
                            {dokad, skad, typ});
                break;
            case Krok::Czlonkowie:
                // Must be read before the update below: once the source's row has moved, the
                // target would look like a member in every case. The answer is kept for the
                // HistoriaCzlonkow step.
                czlonek = Liczba(*sql, "SELECT COUNT(*) FROM CZLONKOWIE_SPOLDZIELNI WHERE TypDotyczy = ? AND dotyczy = ?",
                                 {typ, dokad}) > 0;
                // When the target already is a member, the source's membership is deleted, so the
                // target's own entry is the one that stays.
                if (czlonek)
                    wykonaj("CZLONKOWIE_SPOLDZIELNI (usunięte)",
                            "DELETE FROM CZLONKOWIE_SPOLDZIELNI WHERE TypDotyczy = ? AND dotyczy = ?", {typ, skad});
                else
                    wykonaj(nazwa, "UPDATE CZLONKOWIE_SPOLDZIELNI SET dotyczy = ? WHERE dotyczy = ? AND TypDotyczy = ?",
                            {dokad, skad, typ});
                break;
            case Krok::HistoriaCzlonkow:
                // The membership step sets the flag when it is in the plan. Here it is worked out
                // only when that step was skipped; counting again after it ran would find the row
                // it had just moved.
                if (!jest(Krok::Czlonkowie))
                    czlonek = Liczba(*sql,
                                     "SELECT COUNT(*) FROM CZLONKOWIE_SPOLDZIELNI WHERE TypDotyczy = ? AND dotyczy = ?",
                                     {typ, dokad}) > 0;
                // If the target was not a member, the source's history moves with its numbering
                // unchanged.
                if (!czlonek) {
                    wykonaj(nazwa, "UPDATE HISTORIA_CZLONKOW SET dotyczy = ? WHERE dotyczy = ? AND TypDotyczy = ?",
                            {dokad, skad, typ});
                } else {
                    // The target's highest number is added to the source's, so the moved entries
                    // follow its own. With a highest number of 3, entries 1 and 2 become 4 and 5;
                    // with no history the offset is 0.
                    const std::int64_t m =
                        Liczba(*sql, "SELECT MAX(lp) FROM HISTORIA_CZLONKOW WHERE TypDotyczy = ? AND dotyczy = ?",
                               {typ, dokad});
                    wykonaj(nazwa,
                            "UPDATE HISTORIA_CZLONKOW SET dotyczy = ?, lp = lp + ? "
                            "WHERE dotyczy = ? AND TypDotyczy = ? AND pomieszczenie > 0",
                            {dokad, Variant(m), skad, typ});
                    // Entries without a room are not carried over into an existing member's
                    // history. This runs after the update and still finds them, because the update
                    // took only rows with pomieszczenie above 0.
                    wykonaj("HISTORIA_CZLONKOW (usunięte)",
                            "DELETE FROM HISTORIA_CZLONKOW WHERE dotyczy = ? AND TypDotyczy = ? "
                            "AND COALESCE(pomieszczenie, 0) = 0",
                            {skad, typ});
                }
                break;
            case Krok::SaldaRozliczen:
                // Fills only balances of the target that have no document yet, using the highest
                // document among its matching settlements. The EXISTS condition repeats the
                // subquery's filter, so a balance without any match is left alone instead of being
                // set to null.
                wykonaj(nazwa,
                        "UPDATE salda_rozliczen s SET Windykacja = (SELECT MAX(r.Dokument) FROM Rozliczenia r "
                        "WHERE r.TypDotyczy = s.TypDotyczy AND r.dotyczy = s.dotyczy AND r.Typ = 'W' "
                        "AND r.Lp_windykacji > 0) "
                        "WHERE s.TypDotyczy = ? AND s.dotyczy = ? AND COALESCE(s.Windykacja, 0) = 0 "
                        "AND EXISTS (SELECT 1 FROM Rozliczenia r WHERE r.TypDotyczy = s.TypDotyczy "
                        "AND r.dotyczy = s.dotyczy AND r.Typ = 'W' AND r.Lp_windykacji > 0)",
                        {typ, dokad});
                break;
            case Krok::Uwagi:
                // An empty remark on the target is replaced by the source's; otherwise the
                // source's text is added after a space: "A" and "B" give "A B". Nothing is written
                // when the source has no remark, as joining with null would wipe the target's
                // text. The source key is bound three times, with the target key third in the
                // order.
                wykonaj(nazwa,
                        "UPDATE pacjenci SET Uwagi = CASE WHEN COALESCE(Uwagi, '') = '' THEN "
                        "(SELECT s.Uwagi FROM pacjenci s WHERE s.klucz = ?) ELSE Uwagi || ' ' || "
                        "(SELECT s.Uwagi FROM pacjenci s WHERE s.klucz = ?) END "
                        "WHERE klucz = ? AND EXISTS (SELECT 1 FROM pacjenci s WHERE s.klucz = ? "
                        "AND COALESCE(s.Uwagi, '') <> '')",
                        {skad, skad, dokad, skad});
                break;
            }
        }

        // Deletion comes after all the steps, since rows still pointing to the source could stop
        // it.
        if (z.Usun) {
            TQelProviderResult opis;
            // Taking over the description happens only together with deletion. For a person, the
            // source's rows in the tables below are removed first.
            if (z.PrzepiszOpis) {
                if (!firmy) {
                    for (const auto& [tabela, tekst] : std::vector<std::pair<const char*, const char*>>{
                             {"TELEFONY", "DELETE FROM Telefony WHERE TypDotyczy = 'C' AND Dotyczy = ?"},
                             {"PACJENCIPORADNI", "DELETE FROM PacjenciPoradni WHERE Pacjent = ?"},
                             {"UPRAWNIENIA_DODATKOWE", "DELETE FROM UPRAWNIENIA_DODATKOWE WHERE Pacjent = ?"},
                             {"WYSYLKI_PACJENTA", "DELETE FROM WYSYLKI_PACJENTA WHERE Pacjent = ?"},
                             {"POBRANE_SMS", "DELETE FROM POBRANE_SMS WHERE Pacjent = ?"}})
                        if (std::any_of(katalog.begin(), katalog.end(),
                                        [t = std::string(tabela)](const auto& c) { return c.first == t; }))
                            wykonaj(std::string(tabela) + " (usunięte)", tekst, {skad});
                }
                // The source's fields have to be read now, because the record is gone after the
                // deletion below. They are held in memory until they are written to the target.
                opis = sql->Open(firmy ? "SELECT * FROM Firmy WHERE klucz = ?" : "SELECT * FROM Pacjenci WHERE klucz = ?",
                                 {skad});
            }
            if (firmy) {
                // The module is first opened at the source key and then told to delete, so these
                // two calls must keep their order.
                moduly.Firmy->FirmyOtworz(z.Skad);
                moduly.Firmy->FirmyUsun();
            } else {
                moduly.Pacjenci->PacjenciOtworz(z.Skad);
                moduly.Pacjenci->PacjenciUsun();
            }
            wynik.Usunieto = true;
            // Written after the deletion, so a value that may occur only once in a column is not
            // held by both records at the same time. The list of rows is empty when the
            // description was not asked for or the source was not found.
            if (!opis.Rows.empty()) {
                std::string ustaw;
                std::vector<Variant> params;
                for (std::size_t i = 0; i < opis.Fields.size() && i < opis.Rows.front().size(); ++i) {
                    std::string pole = opis.Fields[i].Name;
                    // Upper case makes the comparison with the names below independent of how the
                    // provider spells the field.
                    std::transform(pole.begin(), pole.end(), pole.begin(),
                                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
                    // The key and the fields telling who created or changed the record stay the
                    // target's own. Empty source values are skipped as well, so they do not erase
                    // what the target has; other values replace the target's.
                    if (pole == "KLUCZ" || pole == "UTWORZYL" || pole == "UTWORZONO" || pole == "ZMIENIAL" ||
                        pole == "ZMIENIANO" || Pusta(opis.Rows.front()[i]))
                        continue;
                    // Names and parameters are added in the same pass, so their order matches. Two
                    // fields give "A = ?, B = ?", and the target key is bound last for the WHERE
                    // clause.
                    ustaw += (ustaw.empty() ? "" : ", ") + pole + " = ?";
                    params.push_back(opis.Rows.front()[i]);
                }
                // If every field was skipped, the statement would have no SET list, so it is not
                // sent.
                if (!ustaw.empty()) {
                    params.push_back(dokad);
                    sql->Execute(std::string("UPDATE ") + (firmy ? "Firmy" : "Pacjenci") + " SET " + ustaw +
                                     " WHERE klucz = ?",
                                 params);
                }
            }
        }

        // A merge cannot be undone: the trail names it.
        static const char* const zakresy[] = {"Wszystko", "Finansowe", "Medyczne", "Czynszowe"};
        // The first line reads, for example, "Przeniesienie danych osoby 12 -> 7, zakres Medyczne,
        // usunięto". One line per changed table follows, such as "POBYTY.PACJENT: 3".
        std::string slad = std::string("Przeniesienie danych ") + (firmy ? "firmy" : "osoby") + " " +
                           std::to_string(z.Skad) + " -> " + std::to_string(z.Dokad) + ", zakres " +
                           zakresy[static_cast<int>(z.Zakres)] + (wynik.Usunieto ? ", usunięto" : "");
        for (const auto& [nazwa, ile] : wynik.Przeniesione)
            slad += "\n" + nazwa + ": " + std::to_string(ile);
        // Comes last in the transaction body, when all counts are known.
        system.WriteTrail("U", "P", slad);
    });
    return wynik;
}

// Names the skipped steps only; the row counts are left to the trail. Without skipped steps the
// message is just the first sentence.
std::string KomunikatPrzeniesienia(const WynikPrzeniesienia& wynik)
{
    std::string s = "Dane zostały przeniesione";
    if (!wynik.Pominiete.empty()) {
        s += std::string(NL) + NL + "Pominięto (brak w bazie danych):";
        for (const auto& p : wynik.Pominiete)
            s += NL + p;
    }
    return s;
}

} // namespace qel
