/*
 * Replaces the packages of one Typ in Produkty_lecznicze with those from an XML register of
 * medicinal products. Importuj gathers each product with its substances and packages in memory,
 * and then its zapisz step filters them and writes one row per package, repeating the product's
 * data. The rows are sent one at a time, so memory use depends on the largest product and not on
 * the file. The old rows are deleted first, so the caller's transaction has to cover the whole
 * run.
 */
#include "dImportProdLecz.h"

#include "QelErrors.h"
#include "QelText.h"
#include "QelXmlStream.h"
#include "dBazyLekow.h"

#include <limits>
#include <vector>

namespace qel {

namespace {

// The register's own letter-case rule: Latin letters a-z only.
std::string WielkieLacinskie(const std::string& text)
{
    // Works byte by byte: the bytes of Polish letters in UTF-8 lie outside a-z and pass unchanged,
    // so the text stays valid.
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool SameCyfry(const std::string& text)
{
    // Empty text is refused, as are signs and spaces. The number conversions below rely on this,
    // since std::stoi and std::stoll throw on text without digits.
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A whole number of packed units; 0 when empty or not a whole number.
std::int64_t Wielkosc(const std::string& text)
{
    const std::string t = Trim(text);
    // Nine digits at most, which keeps the value within 32 bits: "30" gives 30, while "1,5", "-3"
    // and a text of ten digits give 0.
    if (!SameCyfry(t) || t.size() > 9)
        return 0;
    return std::stoll(t);
}

// One package as the file has it. Its own line number is kept because errors are raised later,
// when the reader has already moved on.
struct Opakowanie {
    int wiersz = 0;
    std::string wielkosc, jm, ean, kategoria, skasowane, numerEu, dystrybutor, id;
};

// A product gathered whole before anything is written, since each package row repeats its fields,
// the joined substances included.
struct Produkt {
    int wiersz = 0;
    std::string nazwa, rodzaj, nazwaStosowana, moc, postac, podmiot, procedura, pozwolenie, waznosc, atc, id;
    std::string substancje;
    std::vector<Opakowanie> opakowania;
};

// A column of the table with its width in characters, not bytes.
struct Kolumna {
    const char* nazwa;
    std::size_t szerokosc;
};

} // namespace

// Accepts only the form yyyy-mm-dd and returns 0 for anything else, including a day that does not
// exist such as 2030-02-31. The import reads 0 as no expiry, so such a product is kept.
TDateTime DataWaznosciPozwolenia(const std::string& text)
{
    const std::string t = Trim(text);
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return 0;
    const std::string y = t.substr(0, 4), m = t.substr(5, 2), d = t.substr(8, 2);
    if (!SameCyfry(y) || !SameCyfry(m) || !SameCyfry(d))
        return 0;
    TDateTime out = 0;
    return TryEncodeDate(std::stoi(y), std::stoi(m), std::stoi(d), out) ? out : 0;
}

void TImportProdLecz::Importuj(const std::string& path)
{
    licznik_ = 0;
    XmlStream xml(path, 4ull << 30);
    // Checked before the DELETE, so a file of another kind leaves the stored register alone.
    if (!xml.Next() || !xml.IsStart() || xml.Name() != "produktyLecznicze")
        throw Error("Plik nie jest rejestrem produktów leczniczych");

    TQelClientDataSet& ds = bazy_.ProdLecz;
    ds.QuickExecSQL("DELETE FROM Produkty_lecznicze WHERE Typ = ?", {}, {Variant(Typ)});
    // The rows of this Typ have just been deleted, so this opens an empty set with the table's
    // columns for Append.
    ds.QuickExecSQL("SELECT * FROM Produkty_lecznicze WHERE Typ = ?", {}, {Variant(Typ)});

    // Writes one text field within its column's width. With klucz an overlong value stops the
    // import, because a shortened identifier would be a different one; a descriptive text is cut
    // and reported: 25 characters for JM become 20. The message starts with the product's id,
    // which the catch in zapisz relies on.
    auto ustaw = [&](const Produkt& p, int wiersz, const Kolumna& k, const std::string& value, bool klucz) {
        std::string v = value;
        if (CharCount(v) > k.szerokosc) {
            const std::string opis = p.id + " Wiersz " + std::to_string(wiersz) + ": ";
            if (klucz)
                throw Error(opis + "za długa wartość pola " + k.nazwa + " \"" + v + "\"");
            v = Utf8Left(v, k.szerokosc);
            if (OnUwaga)
                OnUwaga(opis + "tekst pola " + k.nazwa + " skrócono do " + std::to_string(k.szerokosc) + " znaków");
        }
        ds.FieldByName(k.nazwa).SetAsString(v);
    };

    auto zapisz = [&](const Produkt& p) {
        // Comes before the filters, so a wrong identifier ends the import even for a product that
        // would be passed over.
        if (!SameCyfry(p.id))
            throw Error("Wiersz " + std::to_string(p.wiersz) + ": błędny identyfikator produktu \"" + p.id + "\"");
        if (WielkieLacinskie(p.rodzaj) != "LUDZKI")
            return;
        const TDateTime waznosc = DataWaznosciPozwolenia(p.waznosc);
        // The expiry day itself counts as expired: with 2030-05-10 the product is taken up to 9
        // May and skipped from 10 May.
        if (waznosc != 0 && DateOf(Dzis) >= waznosc)
            return;
        for (const Opakowanie& o : p.opakowania) {
            // Only an explicit "NIE", in any letter case, lets a package in; an empty attribute
            // skips it. The package's identifier is checked after this, so one that is skipped
            // cannot stop the import.
            if (WielkieLacinskie(o.skasowane) != "NIE")
                continue;
            if (!SameCyfry(o.id))
                throw Error(p.id + " Wiersz " + std::to_string(o.wiersz) + ": błędny identyfikator opakowania \"" +
                            o.id + "\"");
            try {
                ds.Append();
                ds.FieldByName("TYP").SetAsString(Typ);
                // Values of the package are reported with the package's line, those of the product
                // with the product's line, so that a message leads to the right place in the file.
                ustaw(p, o.wiersz, {"IDPROD", 15}, p.id, true);
                ustaw(p, o.wiersz, {"IDOPAK", 15}, o.id, true);
                ustaw(p, o.wiersz, {"EAN", 15}, o.ean, true);
                ustaw(p, o.wiersz, {"NUMEREU", 15}, o.numerEu, true);
                ustaw(p, p.wiersz, {"ATC", 30}, p.atc, false);
                ustaw(p, p.wiersz, {"NUMERPOZWOLENIA", 30}, p.pozwolenie, false);
                ustaw(p, p.wiersz, {"WAZNOSCPOZWOLENIA", 30}, p.waznosc, false);
                ustaw(p, p.wiersz, {"TYPPROCEDURY", 5}, p.procedura, false);
                ustaw(p, p.wiersz, {"PODMIOTODPOWIEDZIALNY", 100}, p.podmiot, false);
                ustaw(p, o.wiersz, {"DYSTRYBUTORROWNOLEGLY", 100}, o.dystrybutor, false);
                ustaw(p, p.wiersz, {"POSTAC", 50}, p.postac, false);
                ustaw(p, p.wiersz, {"MOC", 30}, p.moc, false);
                ustaw(p, p.wiersz, {"NAZWAPRODUKTU", 100}, p.nazwa, false);
                ustaw(p, p.wiersz, {"NAZWASTOSOWANA", 100}, p.nazwaStosowana, false);
                ustaw(p, p.wiersz, {"SUBSTANCJECZYNNE", 500}, p.substancje, false);
                ds.FieldByName("WIELKOSC").SetAsInteger(Wielkosc(o.wielkosc));
                ustaw(p, o.wiersz, {"JM", 20}, o.jm, false);
                ustaw(p, o.wiersz, {"KATEGORIADOSTEPNOSCI", 3}, o.kategoria, false);
                ds.Post();
                if (ds.ApplyUpdates(0) > 0)
                    throw Error("Nie zapisano opakowania " + o.id);
                // Written: the client copy of the row is not needed any more.
                ds.EmptyDataSet();
            } catch (const Error& e) {
                // A row still being filled is cancelled first; after a successful Post there is
                // nothing to cancel.
                if (ds.State() != TDataSetState::dsBrowse)
                    ds.Cancel();
                const std::string m = e.what();
                if (m.rfind(p.id + " ", 0) == 0)
                    throw;
                throw Error(p.id + " Wiersz " + std::to_string(o.wiersz) + ": " + m);
            }
            // Counts stored packages, not products: a product with three accepted packages adds 3,
            // one that was filtered out adds none.
            ++licznik_;
            if (OnLicznik)
                OnLicznik(licznik_);
        }
    };

    while (xml.Next()) {
        if (!xml.IsStart() || xml.Depth() != 1 || xml.Name() != "produktLeczniczy")
            continue;
        // Asked between products, so a product is never left half written by a cancel; ending by
        // exception leaves the undoing to the caller's transaction.
        if (Przerwano && Przerwano())
            throw SilentAbort();
        Produkt p;
        p.wiersz = xml.Line();
        p.nazwa = xml.Attribute("nazwaProduktu");
        p.rodzaj = xml.Attribute("rodzajPreparatu");
        p.nazwaStosowana = xml.Attribute("nazwaPowszechnieStosowana");
        p.moc = xml.Attribute("moc");
        p.postac = xml.Attribute("postac");
        p.podmiot = xml.Attribute("podmiotOdpowiedzialny");
        p.procedura = xml.Attribute("typProcedury");
        p.pozwolenie = xml.Attribute("numerPozwolenia");
        p.waznosc = xml.Attribute("waznoscPozwolenia");
        p.atc = xml.Attribute("kodATC");
        // Trimmed, because the digits-only check in zapisz would refuse surrounding spaces.
        p.id = Trim(xml.Attribute("id"));
        // An empty element has no content to read; looking for its end tag would run on into the
        // next product.
        if (!xml.IsEmptyElement()) {
            // Reads up to the product's own end tag at depth 1, so the outer loop goes on with the
            // next product. Substances and packages are taken only at depth 3, one level below
            // their list.
            while (xml.Next() && !(xml.Depth() == 1 && !xml.IsStart())) {
                if (!xml.IsStart())
                    continue;
                if (xml.Name() == "substancjaCzynna" && xml.Depth() == 3) {
                    const std::string s = Trim(xml.Text());
                    if (!s.empty())
                        AppendWithSeparator(p.substancje, "; ", s);
                } else if (xml.Name() == "opakowanie" && xml.Depth() == 3) {
                    Opakowanie o;
                    o.wiersz = xml.Line();
                    o.wielkosc = xml.Attribute("wielkosc");
                    o.jm = xml.Attribute("jednostkaWielkosci");
                    o.ean = Trim(xml.Attribute("kodEAN"));
                    o.kategoria = xml.Attribute("kategoriaDostepnosci");
                    o.skasowane = xml.Attribute("skasowane");
                    o.numerEu = xml.Attribute("numerEu");
                    o.dystrybutor = xml.Attribute("dystrybutorRownolegly");
                    o.id = Trim(xml.Attribute("id"));
                    p.opakowania.push_back(std::move(o));
                }
            }
        }
        // Called after the end tag, so the packages get the full list of substances in whichever
        // order the two lists come.
        zapisz(p);
    }
}

} // namespace qel
