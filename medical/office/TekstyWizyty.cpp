/*
 * Builds memo text from line lists and fetches the rows that go into it. Each builder cuts the
 * target memo into lines, appends its own lines and joins everything again with CR LF, so mixed
 * line breaks come out uniform and a final break of the memo is dropped. The look-ups for
 * prescriptions and procedures return an empty list when nothing is found, and the matching
 * builder then raises the user's message. The look-ups for the previous examination and ICF codes
 * raise it themselves. Nothing here writes to the database.
 */
#include "TekstyWizyty.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "ZapytanieSystemu.h"
#include "dRecepty.h"

namespace qel {

namespace {

// The lines of a memo text: CR LF or LF between them, a final line break
// ends the last line rather than starting an empty one.
std::vector<std::string> Linie(const std::string& tekst)
{
    // "a", CR LF, CR LF, "b" gives three lines: "a", an empty one and "b". A CR with no LF after
    // it ends a line as well.
    std::vector<std::string> out;
    if (tekst.empty())
        return out;
    std::string linia;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        if (c == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n')
            continue;
        if (c == '\n' || c == '\r') {
            out.push_back(linia);
            linia.clear();
        } else {
            linia += c;
        }
    }
    // Text left after the last break is a line of its own; when the text ends in a break, that
    // line was already stored in the loop.
    const char last = tekst.back();
    if (last != '\n' && last != '\r')
        out.push_back(linia);
    return out;
}

// Puts breaks between lines only, so the result has none at its end and the next text added starts
// exactly one line further down.
std::string Tekst(const std::vector<std::string>& linie)
{
    std::string out;
    for (std::size_t i = 0; i < linie.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += linie[i];
    }
    return out;
}

// Splits the text first, so a text of several lines adds several entries and its own breaks are
// normalised with the rest.
void Dopisz(std::vector<std::string>& linie, const std::string& tekst)
{
    for (auto& l : Linie(tekst))
        linie.push_back(std::move(l));
}

} // namespace

std::string DopiszDoOpisu(const std::string& cel, const std::string& tekst)
{
    // Only a text of no characters is refused; a lone line break passes and adds one empty line.
    if (tekst.empty())
        throw Error("Brak danych");
    auto linie = Linie(cel);
    Dopisz(linie, tekst);
    return Tekst(linie);
}

// With the memo "A" and one item "X" dosed "1x1", LF, "rano", the lines are "A", an empty one and
// "X (1x1 rano)". The dosage is folded into one line so that the brackets stay with the name.
std::string ReceptyDoOpisu(const std::string& cel, const std::vector<PozycjaReceptyOpisu>& pozycje)
{
    if (pozycje.empty())
        throw Error("Brak wystawionej recepty");
    auto linie = Linie(cel);
    for (const auto& p : pozycje) {
        // Tested for each item, so the separator also stands between items, while an empty memo
        // does not begin with a blank line.
        if (!linie.empty())
            linie.emplace_back();
        std::string linia = p.NazwaIOpis;
        if (!p.Dawkowanie.empty())
            linia += " (" + JoinStrings(Linie(p.Dawkowanie), " ") + ")";
        linie.push_back(std::move(linia));
        if (!p.OpisReceptury.empty())
            Dopisz(linie, p.OpisReceptury);
    }
    return Tekst(linie);
}

// The strings are copied out of the dataset because the prescriptions module lives only as long as
// this call.
std::vector<PozycjaReceptyOpisu> PozycjeReceptWizyty(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt,
                                                     std::int64_t zaklad, std::int64_t wizyta)
{
    TdmRecepty recepty(system);
    recepty.ReceptyPacjentaOtworz(pacjent, pobyt, zaklad, wizyta, false);
    std::vector<PozycjaReceptyOpisu> out;
    auto& r = recepty.Recepty;
    // A dataset that was not opened counts as no prescriptions and gives the empty list that
    // ReceptyDoOpisu refuses.
    if (r.Active())
        for (r.First(); !r.Eof(); r.Next())
            out.push_back({r.FieldByName("NAZWAIOPIS").AsString(), r.FieldByName("DAWKOWANIE").AsString(),
                           r.FieldByName("OpisReceptury").AsString()});
    return out;
}

std::string ProceduryDoOpisu(const std::string& cel, const std::vector<ProceduraOpisu>& procedury)
{
    if (procedury.empty())
        throw Error("Brak danych o wykonanych procedurach");
    auto linie = Linie(cel);
    // One separator serves the whole block, unlike the prescriptions, which get one per item.
    if (!linie.empty())
        linie.emplace_back();
    for (const auto& p : procedury)
        linie.push_back(p.Mkpm + " " + p.Nazwa);
    return Tekst(linie);
}

std::vector<ProceduraOpisu> ProceduryWizytyDoOpisu(TdmSystem& system, std::int64_t pobyt, std::int64_t zaklad,
                                                   std::int64_t wizyta)
{
    ZapytanieSystemu z(system);
    std::vector<ProceduraOpisu> out;
    // The join on the procedure key leaves out history rows without a procedure. Columns are read
    // by position, so the SELECT order and the w[...] indexes must change together.
    for (const auto& w : z.Wiersze("SELECT P.MKPM, P.NAZWA FROM HISTORIA H, PROCEDURY P WHERE P.KLUCZ = H.PROCEDURA "
                                   "AND H.POBYT = ? AND H.ZAKLAD = ? AND H.WIZYTA = ? ORDER BY H.DATA",
                                   {Variant(pobyt), Variant(zaklad), Variant(wizyta)}))
        out.push_back({Trim(w[0].AsString()), Trim(w[1].AsString())});
    return out;
}

PoprzednieBadanie PoprzednieBadaniePacjenta(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt,
                                            std::int64_t zaklad, TDateTime data)
{
    ZapytanieSystemu z(system);
    // The current stay is excluded and the date is cut to midnight, so a record made earlier on
    // the same day does not count. Among records of equal date the higher stay key wins, then the
    // higher visit key. The five columns feed the result by position.
    const auto w = z.Wiersze("SELECT FIRST 1 H.KLUCZ, H.DATA, H.POBYT, H.WIZYTA, H.DANE FROM HISTORIA H WHERE "
                             "H.PACJENT = ? AND H.POBYT <> ? AND H.ZAKLAD = ? AND H.PROCEDURA IS NULL AND H.TYP = 'B' "
                             "AND H.RODZAJ = 'B' AND H.DATA < ? ORDER BY H.DATA DESC, H.POBYT DESC, H.WIZYTA DESC",
                             {Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant::FromDateTime(DateOf(data))});
    if (w.empty())
        throw Error("Brak danych o poprzednim pobycie pacjenta");
    const auto& r = w.front();
    return {r[0].AsInteger(), r[1].AsDateTime(), r[2].AsInteger(), r[3].AsInteger(), r[4].AsString()};
}

// Takes no stay key, so an earlier visit of the current stay may supply the codes too, unlike the
// examination look-up.
PoprzedniICF PoprzedniICFPacjenta(TdmSystem& system, std::int64_t pacjent, std::int64_t zaklad, TDateTime data)
{
    ZapytanieSystemu z(system);
    const auto w = z.Wiersze("SELECT FIRST 1 PRZ_DATA, ICF FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND ZAKLAD = ? AND "
                             "PRZ_DATA < ? AND ICF IS NOT NULL AND ICF <> '' ORDER BY PRZ_DATA DESC",
                             {Variant(pacjent), Variant(zaklad), Variant::FromDateTime(DateOf(data))});
    if (w.empty())
        throw Error("Brak danych");
    PoprzedniICF out;
    out.Data = w.front()[0].AsDateTime();
    out.ICF = w.front()[1].AsString();
    // Whole days are compared, so the hours of the visits do not matter: codes exactly 30 days old
    // give no warning, codes 31 days old do.
    out.Ostrzezenie = DateOf(data) - DateOf(out.Data) > 30;
    return out;
}

// Does not look at the age of the codes; whether to show the warning is decided by the Ostrzezenie
// flag. The date expected is that of the visit the codes come from.
std::vector<std::string> OstrzezenieICF(TDateTime data, const std::string& formatDaty)
{
    return {"UWAGA", "Dane pochodzą z wizyty w dniu " + FormatDateTime(formatDaty, data)};
}

} // namespace qel
