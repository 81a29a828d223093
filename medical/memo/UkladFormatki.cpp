/*
 * Turns the controls of a form into parameter text and back, and works out grid positions for
 * placed and dragged controls. TekstUkladu writes one section per control; OdczytajUklad rebuilds
 * the controls through RodzajTypuPola, which inverts TypPolaRodzaju except that edit and date
 * fields share one stored type. The same small predicates decide in both directions which optional
 * keys a kind has. Reading is lenient, so SprawdzSekcjeUkladu is the strict test for a text from
 * outside and belongs before it. Nothing is kept between calls.
 */
#include "UkladFormatki.h"

#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qel {

namespace {

using R = TRodzajKontrolki;

// Changing one of these predicates changes both the written and the read keys: a kind taken out of
// it loses that value at the next save, because the reader no longer fills the field.
bool MaCaption(R r) { return r == R::Etykieta || r == R::Przelacznik || r == R::Wskaznik; }
bool MaAutoSize(R r) { return r == R::Etykieta || r == R::PoleEdycyjne; }
// Notes keep their alignment too: the inspector lets the user set it.
bool MaAlignment(R r) { return r == R::Etykieta || r == R::Wskaznik || r == R::Uwagi; }
bool MaText(R r) { return r == R::PoleEdycyjne || r == R::Uwagi; }

// Checked in a section of any kind, so a malformed Columns is refused even in a TTEXT section,
// where OdczytajUklad would not read it.
const char* const kKluczeLiczbowe[] = {"Top", "Left", "Height", "Width", "KluczPojecia", "Alignment", "Columns"};

} // namespace

const char* NazwaRodzaju(TRodzajKontrolki rodzaj)
{
    switch (rodzaj) {
    case R::Etykieta: return "Etykieta";
    case R::PoleEdycyjne: return "Pole edycyjne";
    case R::PoleDaty: return "Pole daty";
    case R::ListaWyboru: return "Lista wyboru";
    case R::Przelacznik: return "Przełącznik";
    case R::Uwagi: return "Uwagi";
    case R::Wskaznik: return "Wskaźnik";
    }
    return "";
}

const char* TypPolaRodzaju(TRodzajKontrolki rodzaj)
{
    switch (rodzaj) {
    case R::Etykieta: return "TTEXT";
    case R::PoleEdycyjne:
    case R::PoleDaty: return "TDBMPOLE";
    case R::ListaWyboru: return "TDBMWYBOR";
    case R::Przelacznik: return "TDBMPRZELACZNIK";
    case R::Uwagi: return "TDBMNOTES";
    case R::Wskaznik: return "TDBMWSKAZNIK";
    }
    return "";
}

std::optional<TRodzajKontrolki> RodzajTypuPola(const std::string& typPola, char typWartosci)
{
    const std::string t = UpperCase(Trim(typPola));
    if (t == "TTEXT")
        return R::Etykieta;
    // The stored type cannot tell a date from other edit fields; only the concept's value type
    // can. With the default 'C' the result is an edit field.
    if (t == "TDBMPOLE")
        return typWartosci == 'D' ? R::PoleDaty : R::PoleEdycyjne;
    if (t == "TDBMWYBOR")
        return R::ListaWyboru;
    if (t == "TDBMPRZELACZNIK")
        return R::Przelacznik;
    if (t == "TDBMNOTES")
        return R::Uwagi;
    if (t == "TDBMWSKAZNIK")
        return R::Wskaznik;
    return std::nullopt;
}

bool PasujeDoRodzaju(TRodzajKontrolki rodzaj, char typWartosci)
{
    switch (rodzaj) {
    case R::Etykieta: return false;
    case R::PoleDaty: return typWartosci == 'D';
    // D fits here as well, since a date control is read back as an edit field until
    // RodzajDlaPojecia converts it.
    case R::PoleEdycyjne:
        return typWartosci == 'I' || typWartosci == 'N' || typWartosci == 'C' || typWartosci == 'D' ||
               typWartosci == 'T';
    case R::ListaWyboru:
    case R::Przelacznik: return typWartosci == 'W';
    // Notes show the memo's multi-line texts: kept as a memo (U) or as the
    // section's raw lines (V).
    case R::Uwagi: return typWartosci == 'U' || typWartosci == 'V';
    case R::Wskaznik: return typWartosci == 'B';
    }
    return false;
}

TRodzajKontrolki RodzajDlaPojecia(TRodzajKontrolki rodzaj, char typWartosci)
{
    if (rodzaj == R::PoleEdycyjne && typWartosci == 'D')
        return R::PoleDaty;
    return rodzaj;
}

std::string NazwaSekcjiUkladu(int top, int left)
{
    // Two numbers of at most 11 characters, the slash and the terminator need 24 bytes.
    char bufor[32];
    // The padding makes text order equal number order: "    8" sorts before "   16" because a
    // space is below any digit, while a bare "16" would come before "8". This holds for 0 to
    // 99999; a wider number outgrows its column.
    std::snprintf(bufor, sizeof bufor, "%5d/%5d", top, left);
    return bufor;
}

std::string TekstUkladu(const std::vector<TKontrolkaUkladu>& kontrolki)
{
    std::vector<std::pair<std::string, const TKontrolkaUkladu*>> wgNazwy;
    for (const TKontrolkaUkladu& k : kontrolki)
        wgNazwy.emplace_back(NazwaSekcjiUkladu(k.top, k.left), &k);
    // Comparing names orders by top, then left. Controls at the same position have equal names and
    // keep the caller's order.
    std::stable_sort(wgNazwy.begin(), wgNazwy.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    auto linia = [&out](const std::string& klucz, const std::string& wartosc) {
        out += klucz + "=" + wartosc + "\r\n";
    };
    for (const auto& [nazwa, k] : wgNazwy) {
        const R r = k->rodzaj;
        out += "[" + nazwa + "]\r\n";
        linia("Top", std::to_string(k->top));
        linia("Left", std::to_string(k->left));
        linia("Height", std::to_string(k->height));
        linia("Width", std::to_string(k->width));
        linia("TypPola", TypPolaRodzaju(r));
        // A label's key is dropped even if set. For an unbound control both lines are left out,
        // and the reader then gets key 0 and an empty identifier.
        if (r != R::Etykieta && k->kluczPojecia > 0) {
            linia("KluczPojecia", std::to_string(k->kluczPojecia));
            linia("PolaZmienna", k->polaZmienna);
        }
        // Line breaks in a caption would start new lines of the text.
        auto jednaLinia = [](std::string s) {
            // CR LF becomes two spaces, so the text keeps its length but not its line breaks.
            for (char& c : s)
                if (c == '\r' || c == '\n')
                    c = ' ';
            return s;
        };
        if (MaCaption(r))
            linia("Caption", jednaLinia(k->caption));
        if (MaAutoSize(r))
            linia("AutoSize", k->autoSize ? "T" : "F");
        if (MaAlignment(r))
            linia("Alignment", std::to_string(k->alignment));
        if (r == R::Przelacznik)
            linia("Columns", std::to_string(k->columns));
        if (MaText(r))
            linia("Text", jednaLinia(k->text));
    }
    return out;
}

std::vector<TKontrolkaUkladu> OdczytajUklad(const std::string& tekst)
{
    const TQelParamList opis(tekst);
    std::vector<TKontrolkaUkladu> out;
    for (int i = 0; i < opis.Count(); ++i) {
        const std::string sekcja = opis.SectionName(i);
        const std::optional<R> rodzaj = RodzajTypuPola(opis.ReadAsString(sekcja, "TypPola"));
        if (!rodzaj)
            continue;
        TKontrolkaUkladu k;
        k.rodzaj = *rodzaj;
        // Only a record of where the control came from: TekstUkladu ignores it and names the
        // section anew from top and left, so a moved control changes section. It does take part in
        // operator==.
        k.sekcja = sekcja;
        k.top = opis.ReadAsInteger(sekcja, "Top", 0);
        k.left = opis.ReadAsInteger(sekcja, "Left", 0);
        k.height = opis.ReadAsInteger(sekcja, "Height", 0);
        k.width = opis.ReadAsInteger(sekcja, "Width", 0);
        if (k.rodzaj != R::Etykieta) {
            // A negative key becomes 0, which means unbound, matching the test above 0 in
            // TekstUkladu.
            k.kluczPojecia = std::max(0, opis.ReadAsInteger(sekcja, "KluczPojecia", 0));
            k.polaZmienna = Trim(opis.ReadAsString(sekcja, "PolaZmienna"));
        }
        // The stored caption of radio groups and check boxes is read back
        // as well as a label's.
        if (MaCaption(k.rodzaj))
            k.caption = opis.ReadAsString(sekcja, "Caption");
        if (MaAutoSize(k.rodzaj))
            k.autoSize = opis.ReadAsBoolean(sekcja, "AutoSize", false);
        if (MaAlignment(k.rodzaj))
            k.alignment = opis.ReadAsInteger(sekcja, "Alignment", 0);
        if (k.rodzaj == R::Przelacznik)
            k.columns = opis.ReadAsInteger(sekcja, "Columns", 0);
        if (MaText(k.rodzaj))
            k.text = opis.ReadAsString(sekcja, "Text");
        out.push_back(std::move(k));
    }
    return out;
}

void SprawdzSekcjeUkladu(const TQelParamList& lista, int indeks)
{
    const std::string sekcja = lista.SectionName(indeks);
    if (!RodzajTypuPola(lista.ReadAsString(sekcja, "TypPola")))
        throw Error("Nieznany rodzaj kontrolki w sekcji [" + sekcja + "]");
    // An absent key passes, as the reader has a default of 0 for it. The first bad key ends the
    // check.
    for (const char* klucz : kKluczeLiczbowe) {
        if (!lista.IsKey(sekcja, klucz))
            continue;
        long long n = 0;
        if (!TryParseInteger(Trim(lista.ReadAsString(sekcja, klucz)), n) || n < -1000000 || n > 1000000)
            throw Error(std::string("Niepoprawna wartość klucza ") + klucz + " w sekcji [" + sekcja + "]");
    }
}

// ---------------------------------------------------------------- the grid

namespace {
// Plain division truncates towards zero, so negatives are rounded up in size first: 9 gives 8, but
// -1 gives -8 and -9 gives -16.
int WDol(int v) { return v >= 0 ? v / kSiatka * kSiatka : -((-v + kSiatka - 1) / kSiatka * kSiatka); }
// Unlike WDol, -15 gives -8, so a drag behaves the same in both directions.
int DoZera(int v) { return v / kSiatka * kSiatka; }
} // namespace

TPunktSiatki PunktNaSiatce(int x, int y) { return {WDol(x), WDol(y)}; }

std::optional<TPunktSiatki> PrzesuniecieNaSiatce(int dx, int dy)
{
    // One direction reaching a step is enough: (-15, 3) gives (-8, 0), while (7, 7) gives none.
    if (std::abs(dx) < kSiatka && std::abs(dy) < kSiatka)
        return std::nullopt;
    return TPunktSiatki{DoZera(dx), DoZera(dy)};
}

std::optional<TPunktSiatki> PolozeniePoPrzesunieciu(int left, int top, int dx, int dy)
{
    const std::optional<TPunktSiatki> d = PrzesuniecieNaSiatce(dx, dy);
    if (!d)
        return std::nullopt;
    // The step is added to the old position without snapping the result, so left 5 dragged by 17
    // lands at 21. The clamp can shorten the move: left 4 dragged by -9 stops at 0.
    const TPunktSiatki p{std::max(0, left + d->x), std::max(0, top + d->y)};
    // Reached when the clamp cancels the whole move, as for a control at (0, 0) dragged up and
    // left.
    if (p.x == left && p.y == top)
        return std::nullopt;
    return p;
}

} // namespace qel
