/*
 * Carries out the e-referral operations in two steps: a method that only asks P1 and returns its
 * answer, then a Zapisz... method that puts the answer into the current order and its P1 history.
 * The answer travels between them as a value (Wysylka, PoBledzie or WynikP1), which the static
 * Komunikat... methods also turn into the user's text. Both steps work on the current row of
 * Zlecenia, so the caller must not move to another order in between. The write steps save the
 * order first and then add the history row through Historia. The free functions read settings and
 * map a P1 status to the order state.
 */
#include "oSkierowanie.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "StanySkierowania.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "QelModuleWork.h"
#include "QelParamList.h"

namespace qel {

namespace {

// An empty text is stored as NULL, not as an empty string. The row must already be in edit or
// insert state.
void Pole(TQelClientDataSet& ds, const char* nazwa, const std::string& wartosc)
{
    if (wartosc.empty())
        ds.FieldByName(nazwa).Clear();
    else
        ds.FieldByName(nazwa).SetAsString(wartosc);
}

// Without warnings two blank lines are added, so a one-line message always has three lines; with
// two warnings it grows to four.
std::vector<std::string> ZOstrzezeniami(std::vector<std::string> linie, const WynikP1& w)
{
    if (w.Ostrzezenie) {
        linie.emplace_back("Wystąpiły ostrzeżenia");
        linie.insert(linie.end(), w.Bledy.begin(), w.Bledy.end());
    } else {
        linie.emplace_back();
        linie.emplace_back();
    }
    return linie;
}

std::vector<std::string> ZBledami(const char* naglowek, const WynikP1& w)
{
    std::vector<std::string> linie{naglowek};
    linie.insert(linie.end(), w.Bledy.begin(), w.Bledy.end());
    return linie;
}

// Joins with line breaks and leaves none at the end: "a" and "b" give "a\nb", an empty list an
// empty text.
std::string Linie(const std::vector<std::string>& linie)
{
    std::string t;
    for (std::size_t i = 0; i < linie.size(); ++i)
        t += (i > 0 ? "\n" : "") + linie[i];
    return t;
}

} // namespace

std::string TransformataP1(TdmSystem& system)
{
    ScopedProvider q(system);
    const auto r = q->Open("SELECT P1_TRANSFORMATA FROM SYSTEMU_DANE", {});
    // A missing row, NULL and a text of blanks alone all count as no stylesheet; a real one is
    // returned untrimmed.
    const std::string tekst = r.Rows.empty() || r.Rows[0][0].IsNull() ? std::string() : r.Rows[0][0].AsString();
    if (Trim(tekst).empty())
        throw Error("Brak w systemie transformaty dokumentów P1 (*.xsl)");
    return tekst;
}

std::vector<std::string> RodzajeRehabilitacjiZakladu(TdmSystem& system, std::int64_t zaklad)
{
    ScopedProvider q(system);
    const auto r = q->Open("SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)});
    // No such unit, NULL settings or no such section all give an empty list, not an error. Blank
    // lines are skipped and the order of the rest is kept.
    std::vector<std::string> rodzaje;
    if (r.Rows.empty() || r.Rows[0][0].IsNull())
        return rodzaje;
    const TQelParamList dane(r.Rows[0][0].AsString());
    if (const ParamSection* s = dane.FindSection("Rehabilitacja"))
        for (const auto& l : s->Lines())
            if (!Trim(l).empty())
                rodzaje.push_back(Trim(l));
    return rodzaje;
}

std::string SymbolOsoby(TdmSystem& system, std::int64_t osoba)
{
    ScopedProvider q(system);
    const auto r = q->Open("SELECT SYMBOL FROM OSOBY WHERE KLUCZ = ?", {Variant(osoba)});
    return r.Rows.empty() || r.Rows[0][0].IsNull() ? std::string() : Trim(r.Rows[0][0].AsString());
}

// An empty result tells the caller to leave the order state alone; it also covers a status not
// listed here.
std::string StanZleceniaWgStatusuP1(const std::string& status, bool wystawione)
{
    if (status == "WYSTAWIONE")
        return wystawione ? "D" : "";
    if (status == "U_REALIZATORA")
        return "O";
    if (status == "ZREALIZOWANE")
        return "W";
    if (status == "ANULOWANE")
        return "R";
    return {};
}

// The order must be in edit state and is not saved here. For an order in state "D",
// "U_REALIZATORA" gives "O" and clears WYK_DATA, and a later "ZREALIZOWANE" gives "W" with
// WYK_DATA set to teraz.
void UstawStatusP1Zlecenia(TdmZlecenia& zlecenia, const std::string& status, bool wystawione, TDateTime teraz)
{
    TQelClientDataSet& z = zlecenia.Zlecenia;
    Pole(z, "P1_STATUS", status);
    const std::string stan = StanZleceniaWgStatusuP1(status, wystawione);
    // With the state unchanged WYK_DATA is left alone, so reading "ZREALIZOWANE" again does not
    // move the date of completion.
    if (stan.empty() || TrimmedText(z, "STAN") == stan)
        return;
    z.FieldByName("STAN").SetAsString(stan);
    if (stan == "W" || stan == "R")
        z.FieldByName("WYK_DATA").SetAsDateTime(teraz);
    else
        z.FieldByName("WYK_DATA").Clear();
}

// The order module and the exchange are kept by reference, so both must outlive this object.
TobjSkierowanie::TobjSkierowanie(TdmZlecenia& zlecenia, WymianaSkierowania& wymiana, std::string nazwaUzytkownika,
                                 std::function<TDateTime()> zegar)
    : zlecenia_(zlecenia), wymiana_(wymiana), nazwaUzytkownika_(std::move(nazwaUzytkownika)), zegar_(std::move(zegar))
{
}

TDateTime TobjSkierowanie::Teraz() const { return zegar_ ? zegar_() : Now(); }

void TobjSkierowanie::Zapisz()
{
    if (ZapiszZlecenie)
        ZapiszZlecenie();
    else
        zlecenia_.ZleceniaZapisz(true);
}

// Adds one row and saves it at once. Empty values become NULL, and KOMENTARZE is filled only when
// zKomentarzami is set, as the status read does.
void TobjSkierowanie::Historia(const char* operacja, const std::string& status, const std::string& dokument,
                               const WynikP1& w, bool zKomentarzami)
{
    zlecenia_.Skierowania_P1Append();
    TQelClientDataSet& h = zlecenia_.Skierowania_P1;
    h.FieldByName("OPERACJA").SetAsString(operacja);
    h.FieldByName("DATA").SetAsDateTime(Teraz());
    Pole(h, "STATUS", status);
    Pole(h, "NAZWIMIE_WYSTAWCY", nazwaUzytkownika_);
    Pole(h, "DOKUMENT", dokument);
    Pole(h, "WERYFIKACJA", w.BledyTekst());
    if (zKomentarzami)
        Pole(h, "KOMENTARZE", Linie(w.Komentarze));
    zlecenia_.Skierowania_P1Zapisz();
}

// --- sending -----------------------------------------------------------------------------

TobjSkierowanie::Wysylka TobjSkierowanie::WyslijDoP1(const std::string& rodzaj)
{
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    if (!Biezacy(z))
        throw Error("Brak danych zlecenia");
    Wysylka w;
    // An empty kind means a resend: the kind comes from P1_RODZAJ, which ZapiszWysylke stored at
    // the earlier send.
    w.Rodzaj = rodzaj.empty() ? TrimmedText(z, "P1_RODZAJ") : rodzaj;
    w.IdZadania = TrimmedText(z, "P1_ID_ZADANIA");
    w.Dokument = wymiana_.UtworzSkierowanie(w.Rodzaj);
    w.Numer = wymiana_.NumerSkierowania();
    // Koniec starts as false, and this call alone can report here that P1 has finished with the
    // referral.
    wymiana_.ZapisSkierowania(w.Dokument, w.IdZadania, w.Koniec);
    w.Wynik = wymiana_.Wynik();
    return w;
}

void TobjSkierowanie::ZapiszWysylke(const Wysylka& w)
{
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    z.Edit();
    // Three outcomes: an error marks the status and leaves the task and access data as they were;
    // a finished send drops the task and stores code, key and issue date; a pending one stores
    // just the task, which a resend needs.
    if (w.Wynik.Blad) {
        z.FieldByName("P1_STATUS").SetAsString(kBladWysylkiSkierowania);
    } else if (w.Koniec) {
        z.FieldByName("P1_ID_ZADANIA").Clear();
        Pole(z, "P1_KOD_DOSTEPU", w.Wynik.Kod);
        Pole(z, "P1_KLUCZ", w.Wynik.Klucz);
        z.FieldByName("P1_STATUS").SetAsString("WYSTAWIONE");
        z.FieldByName("NA_KIEDY").SetAsDateTime(DateOf(Teraz()));
    } else {
        Pole(z, "P1_ID_ZADANIA", w.IdZadania);
    }
    // Number and kind are written for all three outcomes, so a failed or pending send can still be
    // identified and repeated.
    Pole(z, "SKR_ROOT", w.Numer.Root);
    Pole(z, "SKR_EXTENSION", w.Numer.Extension);
    z.FieldByName("P1_RODZAJ").SetAsString(w.Rodzaj);
    Zapisz();
    // The status is read back from the order, so the history row shows what the order now holds.
    Historia("WYS", TrimmedText(z, "P1_STATUS"), w.Dokument, w.Wynik, false);
    // Set last: if a save above raises, the form keeps the document it had.
    Dokument = w.Dokument;
}

std::vector<std::string> TobjSkierowanie::KomunikatWysylki(const Wysylka& w)
{
    if (w.Wynik.Blad)
        return ZBledami("Wystąpiły błędy przy przetwarzaniu skierowania", w.Wynik);
    return ZOstrzezeniami({w.Koniec ? "Skierowanie zostało wysłane i zaakceptowane w P1"
                                    : "Skierowanie zostało wysłane i oczekuje na akceptację w P1"},
                          w.Wynik);
}

std::vector<std::string> TobjSkierowanie::KomunikatNiezapisanejWysylki(const Wysylka& w, const std::string& blad)
{
    std::vector<std::string> linie{"Nie zapisano w zleceniu danych skierowania wysłanego do P1 : " + blad};
    // Either value is enough to show both lines, so one of them may be blank.
    if (!w.Wynik.Klucz.empty() || !w.Wynik.Kod.empty()) {
        linie.push_back("Klucz dostępu : " + w.Wynik.Klucz);
        linie.push_back("Kod dostępu : " + w.Wynik.Kod);
    }
    if (!w.IdZadania.empty())
        linie.push_back("Identyfikator zadania : " + w.IdZadania);
    return linie;
}

// --- after a failed send -----------------------------------------------------------------

TobjSkierowanie::PoBledzie TobjSkierowanie::OdczytPoBledzie()
{
    PoBledzie p;
    const bool znaleziono = wymiana_.OdczytDanychSkierowania();
    p.Wynik = wymiana_.Wynik();
    // The order of the tests matters. A reported error always ends as Blad, and so does an answer
    // that was not found yet carries a key; Brak needs both no error and no key, because it leads
    // to the clearing of the order's data.
    if (znaleziono && !p.Wynik.Blad)
        p.Rodzaj = WynikPoBledzie::Znaleziono;
    else if (!p.Wynik.Blad && p.Wynik.Klucz.empty())
        p.Rodzaj = WynikPoBledzie::Brak;
    else
        p.Rodzaj = WynikPoBledzie::Blad;
    return p;
}

void TobjSkierowanie::ZapiszPoBledzie(const PoBledzie& p)
{
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    // Leaves before Edit, so an unclear answer does not even open the order for editing.
    if (p.Rodzaj == WynikPoBledzie::Blad)
        return;
    z.Edit();
    if (p.Rodzaj == WynikPoBledzie::Znaleziono) {
        z.FieldByName("P1_ID_ZADANIA").Clear();
        Pole(z, "P1_KOD_DOSTEPU", p.Wynik.Kod);
        Pole(z, "P1_KLUCZ", p.Wynik.Klucz);
        z.FieldByName("P1_STATUS").SetAsString("WYSTAWIONE");
        z.FieldByName("NA_KIEDY").SetAsDateTime(DateOf(Teraz()));
        Zapisz();
        Historia("PBL", "WYSTAWIONE", Dokument, p.Wynik, false);
        return;
    }
    for (const char* pole : {"P1_ID_ZADANIA", "P1_KOD_DOSTEPU", "P1_KLUCZ", "P1_STATUS", "NA_KIEDY", "SKR_ROOT",
                             "SKR_EXTENSION", "P1_RODZAJ"})
        z.FieldByName(pole).Clear();
    Zapisz();
    // The row of the failed send goes with it: the last send of the order.
    zlecenia_.Skierowania_P1Otwarcie();
    TQelClientDataSet& h = zlecenia_.Skierowania_P1;
    if (h.Active()) {
        bool jest = false;
        // Goes back from the end to the latest send: with WYS, ODC, WYS, PBL it stops at the third
        // row. The flag is needed because a search without a hit ends on the first row, which is
        // not a send and must not be removed.
        for (h.Last(); !h.Bof(); h.Prior()) {
            if (TrimmedText(h, "OPERACJA") == "WYS") {
                jest = true;
                break;
            }
        }
        if (jest)
            zlecenia_.Skierowania_P1Usun();
    }
    Dokument.clear();
}

std::vector<std::string> TobjSkierowanie::KomunikatPoBledzie(const PoBledzie& p)
{
    switch (p.Rodzaj) {
    case WynikPoBledzie::Znaleziono:
        return {"Pobrano dane identyfikacyjne skierowania w P1", "można teraz odczytać jego status"};
    case WynikPoBledzie::Brak:
        return {"Brak danych skierowania w P1 lub błąd", "Usunieto dane o jego wysłaniu"};
    case WynikPoBledzie::Blad:
        break;
    }
    return ZBledami("Brak danych skierowania w P1 lub błąd", p.Wynik);
}

// --- status read -------------------------------------------------------------------------

WynikP1 TobjSkierowanie::OdczytStatusu()
{
    wymiana_.OdczytDokumentuSkierowania({}, {});
    return wymiana_.Wynik();
}

// An answer without a status leaves the order untouched but still adds the "ODC" row with its
// comments. The status is applied as for an issued referral, so "WYSTAWIONE" brings state "D".
void TobjSkierowanie::ZapiszStatus(const WynikP1& w)
{
    if (w.Blad)
        return;
    if (!w.Status.empty()) {
        zlecenia_.Zlecenia.Edit();
        UstawStatusP1Zlecenia(zlecenia_, w.Status, true, Teraz());
        Zapisz();
    }
    Historia("ODC", w.Status, {}, w, true);
}

std::vector<std::string> TobjSkierowanie::KomunikatStatusu(const WynikP1& w)
{
    if (w.Blad)
        return ZBledami("Wystąpiły błędy przy odczycie danych o statusie", w);
    return ZOstrzezeniami({"Odczytano aktualne dane o skierowaniu w P1"}, w);
}

// --- cancelling --------------------------------------------------------------------------

WynikP1 TobjSkierowanie::AnulowanieWP1()
{
    wymiana_.AnulowanieSkierowania();
    return wymiana_.Wynik();
}

// With an error the order stays valid and no history row is added. Otherwise "ANULOWANE" and "R"
// are set together, the same pair StanZleceniaWgStatusuP1 gives, so a later status read that
// confirms the cancellation leaves WYK_DATA as stamped here.
void TobjSkierowanie::ZapiszAnulowanie(const WynikP1& w)
{
    if (w.Blad)
        return;
    TQelClientDataSet& z = zlecenia_.Zlecenia;
    z.Edit();
    z.FieldByName("P1_STATUS").SetAsString("ANULOWANE");
    z.FieldByName("ANULOWANO").SetAsString("T");
    z.FieldByName("STAN").SetAsString("R");
    z.FieldByName("WYK_DATA").SetAsDateTime(Teraz());
    Zapisz();
    Historia("ANL", "ANULOWANE", {}, w, false);
}

std::vector<std::string> TobjSkierowanie::KomunikatAnulowania(const WynikP1& w)
{
    if (w.Blad)
        return ZBledami("Wystąpiły błędy przy anulowaniu skierowania", w);
    return ZOstrzezeniami({"Skierowanie zostało anulowane w P1"}, w);
}

} // namespace qel
