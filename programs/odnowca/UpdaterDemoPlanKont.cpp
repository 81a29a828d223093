/*
 * Builds one year's chart of accounts as a tree of SKLADNIKIKONT rows, after completing the
 * dictionaries text kept in SYSTEMU_DANE. Skladnik inserts the rows: Dodaj writes one and returns
 * its key, while Syntetyka and Analityki call it for accounts under the plan and for numbered
 * accounts below those. The returned keys tie the tree together, so a parent has to be inserted
 * before its children.
 */
#include "UpdaterDemoPlanKont.h"

#include "PlanKont.h"
#include "QelParamList.h"

#include <string>
#include <vector>

namespace qel {

namespace {

// Carries the transaction and the year shared by the rows it inserts. The transaction is held by
// reference, so it must outlive this object.
struct Skladnik {
    Transaction& tr;
    int rok;

    // The new component's key.
    int Dodaj(const char* typ, const char* rodzaj, const std::string& symbol, const std::string& nazwa,
              int nadrzedny = 0, const char* bilans = nullptr, int dotyczy = 0, const char* typPozycji = nullptr)
    {
        // The key is drawn before the insert so that it can be returned and serve as NADRZEDNY or
        // DOTYCZY of later rows.
        const int klucz = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM DAJ_SKLADNIKIKONT").AsInteger());
        // A null pointer becomes SQL NULL, not an empty text; for the keys nadrzedny and dotyczy
        // the value 0 means the same.
        auto tekst = [](const char* t) { return t ? Variant(std::string(t)) : Variant(); };
        ExecuteSql(tr,
                   "INSERT INTO SKLADNIKIKONT (ROK, KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, DOTYCZY, "
                   "TYPPOZYCJI, UTWORZYL, UTWORZONO, ZMIENIANO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, "
                   "CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)",
                   {Variant(rok), Variant(klucz), Variant(std::string(typ)), Variant(std::string(rodzaj)),
                    Variant(symbol), Variant(nazwa), nadrzedny ? Variant(nadrzedny) : Variant(), tekst(bilans),
                    dotyczy ? Variant(dotyczy) : Variant(), tekst(typPozycji)});
        return klucz;
    }
    int Syntetyka(int plan, const std::string& symbol, const std::string& nazwa, const char* bilans)
    {
        return Dodaj("K", "S", symbol, nazwa, plan, bilans);
    }
    void Analityki(int konto, const std::vector<std::string>& nazwy)
    {
        // Symbols count from 1 in the order of the names and start again under each account: below
        // 401 they are 1 Leki, 2 Materiały medyczne, 3 Energia.
        for (std::size_t i = 0; i < nazwy.size(); ++i)
            Dodaj("K", "A", std::to_string(i + 1), nazwy[i], konto);
    }
};

} // namespace

void AddDemoChartOfAccounts(Transaction& tr, int year)
{
    // The dictionaries of the chart, where the installation has none.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    const TQelParamList wbudowane(SlownikiPlanuKontTekst());
    for (int i = 0; i < wbudowane.Count(); ++i) {
        const std::string section = wbudowane.SectionName(i);
        // A section already there is kept whole, with no merging line by line, so the
        // installation's own entries stay as they are.
        if (lists.FindSection(section))
            continue;
        ParamSection& nowa = lists.GetSection(section);
        for (std::string& line : wbudowane.Get(i).Lines())
            nowa.Add(std::move(line));
    }
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});

    Skladnik s{tr, year};
    // The root row has no parent; its key is the parent of the synthetic accounts below.
    const int plan = s.Dodaj("P", "S", "", "Plan kont " + std::to_string(year));
    const int koszty = s.Dodaj("D", "W", "RK", "Rodzaje usług obcych");
    int lp = 0;
    // The symbols come out as 01 to 05; the fixed leading zero gives two digits only up to a ninth
    // entry.
    for (const char* nazwa : {"Usługi laboratoryjne", "Usługi transportowe", "Usługi remontowe",
                              "Usługi informatyczne", "Usługi pralnicze"})
        s.Dodaj("S", "A", "0" + std::to_string(++lp), nazwa, koszty);

    s.Analityki(s.Syntetyka(plan, "100", "Kasa", "A"), {"Kasa główna", "Kasa rejestracji"});
    s.Analityki(s.Syntetyka(plan, "130", "Rachunek bankowy", "A"), {"Rachunek bieżący", "Rachunek pomocniczy"});
    // The inner call is an argument and so runs first: account 201 exists before the row placed
    // under it.
    s.Dodaj("K", "K", "K", "Kontrahenci", s.Syntetyka(plan, "201", "Rozrachunki z odbiorcami", "D"), nullptr, 0, "N");
    s.Dodaj("K", "K", "K", "Kontrahenci", s.Syntetyka(plan, "202", "Rozrachunki z dostawcami", "D"), nullptr, 0, "Z");
    s.Dodaj("K", "C", "C", "Pacjenci", s.Syntetyka(plan, "204", "Rozrachunki z pacjentami", "D"), nullptr, 0, "N");
    s.Analityki(s.Syntetyka(plan, "229", "Rozrachunki publicznoprawne", "D"),
                {"Zakład Ubezpieczeń Społecznych", "Urząd skarbowy"});
    s.Dodaj("K", "P", "P", "Pracownicy", s.Syntetyka(plan, "234", "Pozostałe rozrachunki z pracownikami", "D"),
            nullptr, 0, "N");
    s.Analityki(s.Syntetyka(plan, "401", "Zużycie materiałów i energii", "W"),
                {"Leki", "Materiały medyczne", "Energia"});
    // Besides its parent 402, this row names the dictionary RK in DOTYCZY, so that dictionary must
    // be inserted earlier.
    s.Dodaj("K", "W", "", "Rodzaj usługi", s.Syntetyka(plan, "402", "Usługi obce", "W"), nullptr, koszty);
    for (const auto& [symbol, nazwa] : std::vector<std::pair<const char*, const char*>>{
             {"403", "Podatki i opłaty"},
             {"404", "Wynagrodzenia"},
             {"405", "Ubezpieczenia społeczne i inne świadczenia"},
             {"406", "Podróże służbowe"},
             {"407", "Amortyzacja"},
             {"408", "Ubezpieczenia majątkowe"},
             {"409", "Pozostałe koszty rodzajowe"},
             {"490", "Rozliczenie kosztów"}})
        s.Syntetyka(plan, symbol, nazwa, "W");
    s.Dodaj("K", "M", "M", "Ośrodki powstawania kosztów",
            s.Syntetyka(plan, "501", "Koszty działalności podstawowej", "W"));
    s.Syntetyka(plan, "701", "Przychody ze sprzedaży usług", "W");
    s.Syntetyka(plan, "720", "Przychody finansowe", "W");
    s.Syntetyka(plan, "760", "Pozostałe przychody operacyjne", "W");
}

} // namespace qel
