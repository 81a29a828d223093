/*
 * Builds the list of laboratory tests a unit can choose from and converts that choice between its
 * stored forms. The laboratory's component rows are folded into one "key=name" item per test,
 * together with maps between test codes and procedure keys. The other functions work on text
 * alone: they cut lists into keys and match items by the part before "=", so a changed name does
 * not break a match.
 */
#include "BadaniaJednostki.h"

#include "QelClientDataSet.h"
#include "QelText.h"
#include "dLaboratorium.h"

#include <algorithm>

namespace qel {

namespace {

// Cuts the text at the separator and keeps the trimmed part before "=" of each piece; pieces
// without a key are skipped. "12=Mocz;;15" cut at ";" gives 12 and 15.
std::vector<std::string> Klucze(const std::string& tekst, char separator)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= tekst.size()) {
        // Past the last separator find gives npos, which min turns into the text's end; start then
        // moves beyond the size and the loop stops.
        const std::size_t end = std::min(tekst.find(separator, start), tekst.size());
        std::string linia = tekst.substr(start, end - start);
        const std::string klucz = Trim(linia.substr(0, linia.find('=')));
        if (!klucz.empty())
            out.push_back(klucz);
        start = end + 1;
    }
    return out;
}

std::string KluczPozycji(const std::string& pozycja) { return Trim(pozycja.substr(0, pozycja.find('='))); }

} // namespace

BadaniaLaboratoriumInstalacji BadaniaZeSkladnikow(TQelClientDataSet& skladniki)
{
    BadaniaLaboratoriumInstalacji b;
    if (!skladniki.Active())
        return b;
    std::string ident;
    skladniki.DisableControls();
    const bool filtered = skladniki.Filtered();
    // The filter is lifted so that tests hidden by it are included, and put back after the loop;
    // the cursor is left at the end.
    skladniki.SetFiltered(false);
    for (skladniki.First(); !skladniki.Eof(); skladniki.Next()) {
        const std::string i = Trim(skladniki.FieldByName("IdentProc").AsString());
        // An item is made only where the code differs from the row before: A, A, B gives two
        // items, while A, B, A would give A twice.
        if (i != ident) {
            const std::string procedura = std::to_string(skladniki.FieldByName("Procedura").AsInteger());
            b.Pozycje.push_back(procedura + "=" + Trim(skladniki.FieldByName("NazwaProc").AsString()));
            b.KodNaProcedure[i + "@" + i] = procedura;
            b.ProceduraNaKod[procedura] = i + "@" + i;
        }
        ident = i;
    }
    skladniki.SetFiltered(filtered);
    skladniki.EnableControls();
    return b;
}

BadaniaLaboratoriumInstalacji BadaniaLaboratoriumInstalacjiCzytaj(TdmSystem& system)
{
    TdmLaboratorium lab(system);
    const std::int64_t klucz = lab.LaboratoriumInstalacji();
    if (klucz <= 0)
        return {};
    lab.SetLaboratorium(klucz);
    return BadaniaZeSkladnikow(lab.SkladnikiZlecenia);
}

std::string KluczeBadan(const std::string& lista)
{
    std::string out;
    for (const std::string& k : Klucze(lista, '\n'))
        out += (out.empty() ? "" : ";") + k;
    return out;
}

// Keys without an item drop out: items "5=A" and "7=B" with keys "9;7" give "7=B".
std::string ListaBadan(const std::vector<std::string>& pozycje, const std::string& klucze)
{
    const std::vector<std::string> wybrane = Klucze(klucze, ';');
    std::string out;
    for (const std::string& p : pozycje)
        if (std::find(wybrane.begin(), wybrane.end(), KluczPozycji(p)) != wybrane.end())
            out += (out.empty() ? "" : "\n") + p;
    return out;
}

// The result follows the order of the unit's list, not the laboratory's. A key the laboratory
// lacks is kept with itself as the name, so 9 becomes "9=9".
std::vector<std::string> PozycjeZestawow(const std::string& lista, const std::vector<std::string>& wszystkie)
{
    const std::vector<std::string> klucze = Klucze(lista, '\n');
    if (klucze.empty())
        return wszystkie;
    std::vector<std::string> out;
    for (const std::string& k : klucze) {
        const auto it = std::find_if(wszystkie.begin(), wszystkie.end(),
                                     [&](const std::string& p) { return KluczPozycji(p) == k; });
        out.push_back(it != wszystkie.end() ? *it : k + "=" + k);
    }
    return out;
}

} // namespace qel
