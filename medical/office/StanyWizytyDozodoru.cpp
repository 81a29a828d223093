/*
 * Turns values already read from the visit form's datasets into flags, label texts and codes,
 * using its arguments alone. WyliczStanyWizyty works on one snapshot, so its result goes stale as
 * soon as a dataset changes state and has to be computed again. The settings helpers form a chain:
 * LinieSekcji cuts a section into lines, PozycjeICF keeps the usable ones as menu items, and
 * KodICFZPozycji reduces a caption to its code. Nothing is remembered between calls.
 */
#include "StanyWizytyDozodoru.h"

#include "OpisyMedyczne.h"
#include "QelParamList.h"
#include "QelText.h"

#include <algorithm>
#include <array>

namespace qel {

namespace {

// The comparison is exact, so the caller trims the code first.
bool Jeden(const std::string& kod, std::initializer_list<const char*> kody)
{
    return std::any_of(kody.begin(), kody.end(), [&](const char* k) { return kod == k; });
}

} // namespace

StanyWizyty WyliczStanyWizyty(const DaneStanowWizyty& d)
{
    StanyWizyty s;
    s.JESTPACJENT = d.jestPacjent;
    s.JESTWIZYTA = d.jestWizyta;
    s.JESTZAKRES = d.jestZakres;
    s.EDITZAKRES = Edytowany(d.zakres);
    // Editing the patient counts only with a current visit, both patient datasets in edit and memo
    // fields present; any of the other three datasets is enough alone.
    s.EDIT = Edytowany(d.wizyta) || Edytowany(d.badanie) || Edytowany(d.pobyt) ||
             (d.jestWizyta && Edytowany(d.pacjent) && Edytowany(d.pacjentMemo) && d.pacjentMemoMaPola);
    s.EDYCJAZEWNETRZNA = d.edycjaZewnetrzna;
    s.JESTLEKARZPIEL = d.osobaPrzyjmujaca > 0;
    s.ANULOWANA = d.jestWizyta && d.anulowano;
    s.TYLKOZREJESTRACJI = d.tylkoZRejestracji || d.tylkoWlasniPacjenci;
    s.WIZYTADOSTEPNA = d.wizytaDostepna;
    s.ZALACZNIKI = (d.userEdit && d.jestBadanie) || d.grafika > 0;
    s.JESTCYKL = d.jestWizyta && d.sesjaLeczenia > 0;
    s.BRAKUBEZPIECZENIA = d.jestWizyta && d.dokUbezpTypDokumPusty && d.dokUbezpTypInstytucji != "P";
    s.SAPROCREH = d.saProceduryReh;
    // Reads s.ANULOWANA, so it must stay below the line that sets it.
    s.CANEDIT = d.jestWizyta && d.userEdit && d.wizytaDostepna && !s.ANULOWANA;

    const std::string mz = Trim(d.kodSwiadczMZ), mz3 = Trim(d.kodSwiadczMZ3);
    // Either code is enough: "31.14" in the first or just "14" in the second.
    s.transportWidoczny = Jeden(mz, {"31.14", "31.15", "32.14", "32.15", "27.12", "28.12", "29.12"}) ||
                          Jeden(mz3, {"14", "15", "12"});
    s.kodSwiadczMZWidoczny = d.rok < 2022;
    s.stronaDlaKierujacego = d.informacjaDlaKierujacego && !d.rehabilitacja;
    s.stronaRehDlaKierujacego = d.informacjaDlaKierujacego && d.rehabilitacja;
    s.stronaRehabilitacji = d.zakladkaRehabilitacji;
    s.przyciskUwag = d.jestWizyta && d.saUwagiZlecenia;
    return s;
}

std::string ListaKodow(const std::vector<std::string>& kody)
{
    std::string wynik;
    for (const auto& k : kody) {
        // The separator depends on the text built so far, not on the position, so a skipped first
        // code leaves no stray comma: ".", "J06", "I10" give "J06, I10".
        if (PustyKodChoroby(k))
            continue;
        wynik += (wynik.empty() ? "" : ", ") + Trim(k);
    }
    return wynik;
}

std::string LiniaRozpoznan(const std::string& lista) { return "Rozpoznania :" + (lista.empty() ? "" : " " + lista); }
std::string LiniaProcedur(const std::string& lista) { return "Procedury :" + (lista.empty() ? "" : " " + lista); }

std::string SkierowanieSpecZKontynuacji(const std::string& kod)
{
    const std::string k = Trim(kod);
    if (k == "4")
        return "2";
    if (k == "2" || k == "3")
        return "1";
    return "0";
}

std::vector<std::string> LinieSekcji(const std::string& ustawienia, const std::string& sekcja)
{
    // Multi-line settings are kept with a leading "." on every line.
    const TQelParamList p(ustawienia);
    if (!p.IsSection(sekcja))
        return {};
    const std::string t = p.ReadAsMemo(sekcja);
    // An empty section gives no lines at all, not one empty line.
    return t.empty() ? std::vector<std::string>{} : SplitString(t, "\n");
}

std::vector<std::string> PozycjeICF(const std::string& ustawienia)
{
    std::vector<std::string> wynik;
    for (const auto& l : LinieSekcji(ustawienia, "ICF"))
        if (std::string t = Trim(l); !t.empty())
            wynik.push_back(std::move(t));
    return wynik;
}

std::string KodICFZPozycji(const std::string& opis)
{
    std::string t;
    for (std::size_t i = 0; i < opis.size(); ++i) {
        // "&&" is a literal ampersand, a single one the accelerator mark.
        if (opis[i] == '&') {
            // Skipping the second character keeps it from being taken as a mark of its own: "A&&B"
            // becomes "A&B", while "&A" becomes "A".
            if (i + 1 < opis.size() && opis[i + 1] == '&') {
                t += '&';
                ++i;
            }
            continue;
        }
        t += opis[i];
    }
    // The code ends at the first hyphen, so "b280 - opis" gives "b280"; a caption without one is
    // taken whole.
    if (const auto p = t.find('-'); p != std::string::npos)
        t.resize(p);
    return Trim(t);
}

std::string ZakladkaGrupy(const std::string& grupa)
{
    if (grupa == "P")
        return "DOZODORY";
    if (grupa == "D")
        return "DIAGNOSTYKA";
    if (grupa == "Z")
        return "ZUZUZED";
    if (grupa == "O")
        return "ODDZIALY";
    return {};
}

} // namespace qel
