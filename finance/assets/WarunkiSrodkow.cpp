/*
 * Turns the filled fields of a conditions object into one SQL fragment with its parameters.
 * WarunkiSrodkow reads field after field and passes each condition to the collector Warunki, which
 * appends texts and values in the same order, so the n-th question mark meets the n-th parameter.
 * NazwaKolumny stands apart, as a test of a text meant to be a column name.
 */
#include "WarunkiSrodkow.h"

#include "QelText.h"

#include <cctype>
#include <string>

namespace qel::srodki {

namespace {

class Warunki {
public:
    // Adds no parentheses of its own, so a condition containing OR must bring them, or AND would
    // bind to its parts.
    void Dodaj(const std::string& sql, std::vector<Variant> params = {})
    {
        if (!wynik_.sql.empty())
            wynik_.sql += " AND ";
        wynik_.sql += sql;
        for (Variant& v : params)
            wynik_.params.push_back(std::move(v));
    }
    void Dodaj(const SqlFragment& f) { Dodaj(f.sql, f.params); }
    // Moves the fragment out, so it is to be called once, at the end.
    SqlFragment Wynik() { return std::move(wynik_); }

private:
    SqlFragment wynik_;
};

Variant Tekst(const std::string& s) { return Variant(s); }

} // namespace

SqlFragment WarunkiSrodkow(const TQelOpenDataObject& o)
{
    Warunki w;
    const std::string ksiegowosc = Trim(o.TextOf("Ksiegowosc"));
    if (!ksiegowosc.empty()) {
        SqlFragment lista = SqlInList(ksiegowosc, false, ";");
        if (!lista.sql.empty())
            w.Dodaj("S.Ksiegowosc IN " + lista.sql, lista.params);
    }
    const bool wyposazenie = o.BoolOf("Wyposazenie");
    // Added in either case and joined to the list above: the list "0;2" without Wyposazenie leaves
    // kind 0 alone.
    w.Dodaj(wyposazenie ? "S.Ksiegowosc = ?" : "S.Ksiegowosc <> ?", {Tekst("2")});

    const std::string nazwa = o.TextOf("NazwaSrodka");
    if (!nazwa.empty()) {
        const std::string duze = UpperCase(nazwa);
        w.Dodaj("(I.Nazwa LIKE ? OR I.Nazwa LIKE ? OR UPPER(I.Nazwa) LIKE ? OR I.Nazwa LIKE ?)",
                {Tekst(CapitalizeFirst(nazwa) + "%"), Tekst("%" + nazwa + "%"), Tekst("%" + duze + "%"),
                 Tekst("%" + duze + "%")});
    }
    const std::string numer = o.TextOf("NrInwentSrodka");
    if (!numer.empty()) {
        const std::string duze = UpperCase(numer);
        // A number is matched from its start, a name anywhere: "12" finds 125 but not 312.
        w.Dodaj("(S.Nr_inwent LIKE ? OR S.Nr_inwent LIKE ? OR UPPER(S.Nr_inwent) LIKE ? OR S.Nr_inwent LIKE ?)",
                {Tekst(CapitalizeFirst(numer) + "%"), Tekst(numer + "%"), Tekst(duze + "%"), Tekst(duze + "%")});
    }
    const std::string stan = o.TextOf("StanSrodka");
    if (!stan.empty())
        w.Dodaj("S.Stan = ?", {Tekst(stan)});
    const std::string podzial = o.TextOf("Podzial");
    if (!podzial.empty())
        w.Dodaj("S.Podzial = ?", {Tekst(podzial)});

    if (!wyposazenie) {
        const std::string rodzaj = o.TextOf("RodzajSrodka");
        if (rodzaj == "0;1")
            w.Dodaj("S.Ksiegowosc IN (?, ?)", {Tekst("0"), Tekst("1")});
        else if (!rodzaj.empty())
            w.Dodaj("S.Ksiegowosc = ?", {Tekst(rodzaj)});
        const std::string grupa = o.TextOf("GrupaSrodka");
        // With "0;1" chosen, a given group has no effect.
        if (rodzaj == "0" && !grupa.empty())
            w.Dodaj("I.Grupa = ?", {Tekst(grupa)});
        const struct {
            const char* pole;
            const char* kolumna;
        } rowne[] = {{"Bilansowy", "S.Bilansowy"}, {"Cennosc", "S.Cennosc"}, {"TypAmo", "S.Typ_Amo"}};
        // Column names come from the fixed table above, so only the values are typed text.
        for (const auto& r : rowne) {
            const std::string v = o.TextOf(r.pole);
            if (!v.empty())
                w.Dodaj(std::string(r.kolumna) + " = ?", {Tekst(v)});
        }
    }
    const std::int64_t odpowiedzialny = o.IntOf("Odpowiedzialny");
    if (odpowiedzialny > 0)
        w.Dodaj("S.Odpowiedzialny = ?", {Variant(odpowiedzialny)});
    return w.Wynik();
}

bool NazwaKolumny(const std::string& s)
{
    // The casts matter: isalpha and isalnum are undefined for a negative char other than EOF.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

} // namespace qel::srodki
