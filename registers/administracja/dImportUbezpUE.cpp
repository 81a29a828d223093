#include "dImportUbezpUE.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "QelXmlStream.h"
#include "dKodyTerytorialne.h"

#include <cctype>

namespace qel {

namespace {

std::int64_t Calkowita(const std::string& text, bool& ok)
{
    long long v = 0;
    ok = TryParseInteger(Trim(text), v);
    return ok ? v : 0;
}

} // namespace

TDateTime DataSlownikaNFZ(const std::string& text)
{
    const std::string t = Trim(text);
    const TDateTime d = TextToDateYMD(t, true);
    // A two-digit year of the dictionary is of this century: the PESEL rule
    // of the general reading would give 190501 as 1919.
    const bool krotki = t.size() == 6 || (t.size() == 8 && !std::isdigit(static_cast<unsigned char>(t[2])));
    int y = 0, m = 0, dd = 0;
    if (d > 0 && krotki)
        DecodeDate(d, y, m, dd);
    TDateTime out = d;
    if (y >= 1900 && y <= 1999 && std::stoi(t.substr(0, 2)) == y - 1900 && TryEncodeDate(y + 100, m, dd, out))
        return out;
    return d;
}

void TImportUbezpUE::Importuj(const std::string& path)
{
    licznik_ = 0;
    XmlStream xml(path, 4ull << 30);
    if (!xml.Next() || !xml.IsStart() || xml.Name() != "komunikat")
        throw Error("Plik nie zawiera wykazu instytucji");
    const std::string typ = xml.Attribute("typ");
    const bool slownik = typ == "CZS" && xml.Attribute("kod_slow") == "INS_UE";
    if (!slownik && typ != "INS_UE")
        throw Error("Plik nie zawiera wykazu instytucji");
    // The entries: dane_poz under each poz_slow, or the root's children.
    const int poziomWpisu = slownik ? 2 : 1;

    TQelClientDataSet& ds = kody_.Ubezp_UE;
    ds.QuickExecSQL("DELETE FROM UBEZPIECZYCIELE_UE");
    ds.QuickExecSQL("SELECT * FROM UBEZPIECZYCIELE_UE WHERE 1 = 0");
    while (xml.Next()) {
        if (!xml.IsStart() || xml.Depth() != poziomWpisu)
            continue;
        if (slownik && xml.Name() != "dane_poz")
            continue;
        if (Przerwano && Przerwano())
            throw SilentAbort();
        if (xml.Attribute("status") != "A")
            continue;
        const std::string wiersz = "Wiersz " + std::to_string(xml.Line()) + ": " + xml.Name() + " - ";
        const std::string kod = Trim(xml.Attribute("kod_inst"));
        if (kod.empty())
            throw Error(wiersz + "brak kodu instytucji");
        bool ok = false;
        std::int64_t id = Calkowita(xml.Attribute("id"), ok);
        if (!ok && slownik)
            throw Error(wiersz + "identyfikator \"" + xml.Attribute("id") + "\" nie jest liczbą całkowitą");
        std::int64_t nowa = Calkowita(xml.Attribute("kod_nowej"), ok);
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(id);
        for (const char* k : {"kod_inst", "kraj", "nazwa", "miasto", "ulica", "kod_poczt", "fax", "telefon", "email",
                              "www", "status", "funkcja_1", "funkcja_2"})
            ds.FieldByName(UpperCase(k)).SetAsString(xml.Attribute(k));
        // The zero date of an empty or unreadable text is kept as the date
        // value 0, as the look-up reads it ("no date").
        ds.FieldByName("WAZNE_OD").SetValue(Variant::FromDateTime(DataSlownikaNFZ(xml.Attribute("wazne_od"))));
        ds.FieldByName("DATA_MOD").SetValue(Variant::FromDateTime(DataSlownikaNFZ(xml.Attribute("data_mod"))));
        if (const TDateTime d = DataSlownikaNFZ(xml.Attribute("wazne_do")); d > 0)
            ds.FieldByName("WAZNE_DO").SetAsDateTime(d);
        ds.FieldByName("KOD_NOWEJ").SetAsInteger(nowa);
        ds.Post();
        try {
            if (ds.ApplyUpdates(0) > 0)
                throw Error("nie zapisano instytucji " + std::to_string(id));
        } catch (const SilentAbort&) {
            throw;
        } catch (const std::exception& e) {
            throw Error(wiersz + e.what());
        }
        ds.EmptyDataSet();
        ++licznik_;
        if (OnLicznik)
            OnLicznik(licznik_);
    }
}

} // namespace qel
