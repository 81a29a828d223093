/*
 * Replaces the stored settlement codes and coefficients with those of an XML dictionary, and
 * serves the window that lists them. Importuj checks the root, copies the ranges held in the table
 * to a map, empties both tables, then walks the elements by depth: 1 a code, 2 its period, 3 a
 * coefficient, 4 its indicator range. State set at one depth is used by the deeper ones, so the
 * order of nodes matters. A coefficient row opened at its start element is completed and stored by
 * zamknijWspolczynnik. The caller supplies the transaction.
 */
#include "dImportKodSpecRozl.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "QelXmlStream.h"
#include "dSwiadczeniaPacjenta.h"

#include <map>
#include <optional>
#include <utility>

namespace qel {

namespace {

// The columns a user types in the list of codes, as stored before the run.
struct Zakresy {
    // Kept as Variants, not numbers, so that a bound that was null goes back as null and not as 0.
    Variant wiekOd, wiekDo, w1Od, w1Do, w2Od, w2Do;
};
using KluczWsp = std::pair<std::string, std::int64_t>;

// A bound of a range: none when the attribute is empty; an exclusive bound
// ("N") moved by 0.0001 into the range.
std::optional<double> Granica(const XmlStream& xml, const char* wartosc, const char* wlacznie, double krok)
{
    const std::string t = Trim(xml.Attribute(wartosc));
    // An absent bound is a valid open end, while text that is not a number stops the import.
    if (t.empty())
        return std::nullopt;
    double v = 0;
    if (!TryParseFloat(t, v))
        throw Error("Wiersz " + std::to_string(xml.Line()) + ": " + xml.Name() + " - wartość " + wartosc +
                    " \"" + t + "\" nie jest liczbą");
    // The sign of krok gives the direction: a minimum of 5 with "N" becomes 5.0001, a maximum of
    // 10 with "N" becomes 9.9999. Any other value of the flag, an empty one included, leaves the
    // bound as written.
    if (xml.Attribute(wlacznie) == "N")
        v += krok;
    return v;
}

// An open bound is written as null, so it also differs from a bound of 0.
void Ustaw(DataSetField& f, const std::optional<double>& v)
{
    if (v)
        f.SetAsFloat(*v);
    else
        f.Clear();
}

} // namespace

void OtworzWykazKodow(TdmSwiadczeniaPacjenta& sw)
{
    sw.SpecRozliczenie.QuickExecSQL("SELECT * FROM SpecRozliczenie ORDER BY KOD");
}

void OtworzWspolczynnikiKodu(TdmSwiadczeniaPacjenta& sw, const std::string& kod)
{
    TQelClientDataSet& wsp = sw.SpecRozliczenieWsp;
    wsp.QuickExecSQL({"SELECT * FROM SpecRozliczenieWsp", "WHERE kod = ? ", "ORDER BY Lp"}, {}, {Variant(kod)});
    // Set after the query, on the fields of the set just opened. The columns left out of this
    // list, the age and indicator ranges, stay editable.
    for (const char* c : {"KOD", "LP", "DATA_OD", "DATA_DO", "WSPOLCZYNNIK"})
        wsp.FieldDefByName(c).ReadOnly = true;
}

void ZapiszWspolczynniki(TdmSwiadczeniaPacjenta& sw)
{
    TQelClientDataSet& wsp = sw.SpecRozliczenieWsp;
    if (!wsp.Active())
        return;
    // Ends an edit still open in the grid, so that the row typed last goes out with the others.
    wsp.CheckBrowseMode();
    // A row that could not be stored becomes an exception, which lets the caller roll its
    // transaction back.
    if (wsp.ApplyUpdates(0) > 0)
        throw Error("Nie zapisano zakresów współczynników");
}

void TImportKodSpecRozl::Importuj(const std::string& path)
{
    licznik_ = 0;
    XmlStream xml(path, 4ull << 30);
    // Checked before the first DELETE: a file of another kind is refused with both tables
    // untouched.
    if (!xml.Next() || !xml.IsStart() || xml.Name() != "komunikat")
        throw Error("Plik nie zawiera słownika kodów specjalnego rozliczenia");

    TQelClientDataSet& kody = sw_.SpecRozliczenie;
    TQelClientDataSet& wsp = sw_.SpecRozliczenieWsp;
    std::map<KluczWsp, Zakresy> typed;
    // Must come before the DELETE below, after which the typed ranges exist only in this map. The
    // code is trimmed because the lookup later uses the trimmed "kod" of the file.
    wsp.QuickExecSQL("SELECT * FROM SpecRozliczenieWsp");
    for (wsp.First(); !wsp.Eof(); wsp.Next())
        typed[{Trim(wsp.FieldByName("KOD").AsString()), wsp.FieldByName("LP").AsInteger()}] =
            Zakresy{wsp.FieldByName("WIEK_OD").Value(),      wsp.FieldByName("WIEK_DO").Value(),
                    wsp.FieldByName("WSKAZNIK1_OD").Value(), wsp.FieldByName("WSKAZNIK1_DO").Value(),
                    wsp.FieldByName("WSKAZNIK2_OD").Value(), wsp.FieldByName("WSKAZNIK2_DO").Value()};
    wsp.Close();
    kody.QuickExecSQL("DELETE FROM SpecRozliczenie");
    wsp.QuickExecSQL("DELETE FROM SpecRozliczenieWsp");
    // A condition that is never true gives an empty set with the table's columns, ready for Append
    // without loading rows.
    kody.QuickExecSQL("SELECT * FROM SpecRozliczenie WHERE 1 = 0");
    wsp.QuickExecSQL("SELECT * FROM SpecRozliczenieWsp WHERE 1 = 0");

    // Sends one row to the database and drops the client copy, so the set holds at most the row
    // being built. It is emptied only after the errors have been checked.
    auto zapisz = [](TQelClientDataSet& ds, const std::string& co) {
        ds.Post();
        if (ds.ApplyUpdates(0) > 0)
            throw Error("Nie zapisano " + co);
        ds.EmptyDataSet();
    };

    // Where the walk stands: the code (empty when passed over), its
    // coefficient counter, the period's dates, the open coefficient.
    bool aktywny = false;
    std::string kod;
    std::int64_t lp = 0;
    Variant dataOd, dataDo;
    bool wspOtwarty = false;
    std::optional<double> w1Od, w1Do, w2Od, w2Do;
    bool jest1 = false, jest2 = false;

    // Completes and stores the open coefficient. It runs once for each, at the end tag or at once
    // for an empty element, because the ranges come as child nodes after the row was appended.
    auto zamknijWspolczynnik = [&] {
        wspOtwarty = false;
        // The match is by code and running number alone; the dates and the value of the
        // coefficient play no part.
        const auto it = typed.find({kod, lp});
        const Zakresy* z = it == typed.end() ? nullptr : &it->second;
        // A range in the file replaces both typed bounds, even when it gives only one: a minimum
        // of 2 without a maximum stores 2 and null. Without a range the typed pair returns, and
        // for a new coefficient the fields stay as Append left them.
        if (jest1) {
            Ustaw(wsp.FieldByName("WSKAZNIK1_OD"), w1Od);
            Ustaw(wsp.FieldByName("WSKAZNIK1_DO"), w1Do);
        } else if (z) {
            wsp.FieldByName("WSKAZNIK1_OD").SetValue(z->w1Od);
            wsp.FieldByName("WSKAZNIK1_DO").SetValue(z->w1Do);
        }
        if (jest2) {
            Ustaw(wsp.FieldByName("WSKAZNIK2_OD"), w2Od);
            Ustaw(wsp.FieldByName("WSKAZNIK2_DO"), w2Do);
        } else if (z) {
            wsp.FieldByName("WSKAZNIK2_OD").SetValue(z->w2Od);
            wsp.FieldByName("WSKAZNIK2_DO").SetValue(z->w2Do);
        }
        if (z) {
            wsp.FieldByName("WIEK_OD").SetValue(z->wiekOd);
            wsp.FieldByName("WIEK_DO").SetValue(z->wiekDo);
        }
        zapisz(wsp, "współczynnika " + kod + " " + std::to_string(lp));
        ++licznik_;
        if (OnLicznik)
            OnLicznik(licznik_);
    };

    while (xml.Next()) {
        const int poziom = xml.Depth();
        if (!xml.IsStart()) {
            // wspOtwarty is false under a passed-over code and after an empty coefficient was
            // stored, so neither is closed here.
            if (poziom == 3 && wspOtwarty)
                zamknijWspolczynnik();
            continue;
        }
        const bool pusty = xml.IsEmptyElement();
        const std::string wiersz = "Wiersz " + std::to_string(xml.Line()) + ": ";
        if (poziom == 1) {
            if (Przerwano && Przerwano())
                throw SilentAbort();
            // Stays set for the whole subtree: the deeper nodes of a code with another status are
            // skipped by the !aktywny branch below.
            aktywny = xml.Attribute("status") == "A";
            kod = Trim(xml.Attribute("kod"));
            // Numbering restarts with the code, not with the period: two periods of two
            // coefficients each get 1, 2 and 3, 4.
            lp = 0;
            if (!aktywny)
                continue;
            if (kod.empty())
                throw Error(wiersz + xml.Name() + " - brak kodu");
            kody.Append();
            kody.FieldByName("KOD").SetAsString(kod);
            kody.FieldByName("NAZWA").SetAsString(xml.Attribute("opis"));
            kody.FieldByName("SPOSOB").SetAsString(xml.Attribute("sposob-uwzgled"));
            zapisz(kody, "kodu " + kod);
        } else if (!aktywny) {
            continue;
        } else if (poziom == 2) {
            const auto data = [&](const char* nazwa) {
                return xml.HasAttribute(nazwa) ? Variant::FromDateTime(TextToDateYMD(Trim(xml.Attribute(nazwa)), true))
                                               : Variant();
            };
            // Both dates are set anew for each period, so one without "data_do" does not inherit
            // the date of the period before it.
            dataOd = data("data_od");
            dataDo = data("data_do");
        } else if (poziom == 3) {
            double w = 0;
            const std::string a = Trim(xml.Attribute("wart-wsp")), b = Trim(xml.Attribute("wart_wsp"));
            const bool okA = TryParseFloat(a, w);
            // The value may stand under either spelling. "wart-wsp" counts unless it is 0 or not a
            // number; then a numeric "wart_wsp" replaces it. So 1 and 2 give 1, 0 and 2 give 2,
            // and 0 with an empty second stays 0. Only when neither is a number is the row
            // refused.
            if (!okA || w == 0) {
                double wb = 0;
                if (TryParseFloat(b, wb))
                    w = wb;
                else if (!okA)
                    throw Error(wiersz + xml.Name() + " - współczynnik \"" + (a.empty() ? b : a) +
                                "\" nie jest liczbą");
            }
            ++lp;
            wsp.Append();
            wsp.FieldByName("KOD").SetAsString(kod);
            wsp.FieldByName("LP").SetAsInteger(lp);
            wsp.FieldByName("DATA_OD").SetValue(dataOd);
            wsp.FieldByName("DATA_DO").SetValue(dataDo);
            wsp.FieldByName("WSPOLCZYNNIK").SetAsFloat(w);
            // Forgets the ranges of the previous coefficient; the bounds themselves may keep old
            // values, as they are read only when their flag is set.
            jest1 = jest2 = false;
            wspOtwarty = true;
            if (pusty)
                zamknijWspolczynnik();
        } else if (poziom == 4 && wspOtwarty) {
            const std::string typ = Trim(xml.Attribute("typ_wsk"));
            // Ranges of other types are passed over without an error. When one type occurs twice,
            // the later range replaces the earlier.
            if (typ != "1" && typ != "2")
                continue;
            const auto od = Granica(xml, "min_wart", "min_wart_wlacznie", 0.0001);
            const auto doo = Granica(xml, "maks_wart", "maks_wart_wlacznie", -0.0001);
            if (typ == "1") {
                jest1 = true;
                w1Od = od;
                w1Do = doo;
            } else {
                jest2 = true;
                w2Od = od;
                w2Do = doo;
            }
        }
    }
}

} // namespace qel
