/*
 * Derives the on/off states of the prescriptions form, checks items against the rules for P1 and
 * fills item rows from the sources a drug can be picked from. The PozycjaZ... methods put a row
 * into edit and leave it unposted, so the caller decides whether to save it. KopiaRecepty is the
 * in-memory clipboard between them: DodajDoKopii takes rows from the current prescription,
 * ZamowienieDoKopii from a JSON order, and WklejKopie turns them into new items, opening further
 * headers as needed. Lookups share one query_, which is closed after each use before the next one
 * runs.
 */
#include "PozycjeRecept.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelPolaRekordu.h"
#include "QelText.h"
#include "dPharmindex.h"
#include "dReceptury.h"
#include "dRecepty.h"
#include "dSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace qel {

namespace {

// The helpers of rows a dataset may lack, over a dataset that may be absent.
bool Wiersz(TQelClientDataSet* ds) { return ds && Biezacy(*ds); }

// No dataset, no current row, no such column and null all count as empty, so callers need no tests
// of their own.
bool Pusty(TQelClientDataSet* ds, const char* pole)
{
    if (!Wiersz(ds))
        return true;
    DataSetField* f = ds->FindField(pole);
    return !f || f->IsNull();
}

// A whole number read from text; 0 when it is not one.
std::int64_t CalaLiczba(const std::string& tekst)
{
    // Accepts an optional sign followed by digits alone: " +12 " gives 12, while "12a", "X" and a
    // lone "-" give 0. A caller therefore cannot tell a written 0 from unreadable text.
    const std::string t = Trim(tekst);
    if (t.empty())
        return 0;
    std::size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (i == t.size())
        return 0;
    for (std::size_t j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9')
            return 0;
    // The digits are already checked, so what can still throw here is a number too long for 64
    // bits; it is read as 0 as well.
    try {
        return std::stoll(t);
    } catch (...) {
        return 0;
    }
}

// An empty text is stored as null, not as an empty string, and a column the dataset lacks is
// passed over. That lets one filler write both to the item set and to the copy, whose columns may
// differ.
void Ustaw(TQelClientDataSet& ds, const char* pole, const std::string& wartosc)
{
    if (DataSetField* f = ds.FindField(pole)) {
        if (wartosc.empty())
            f->Clear();
        else
            f->SetAsString(wartosc);
    }
}

void Wyczysc(TQelClientDataSet& ds, const char* pole)
{
    if (DataSetField* f = ds.FindField(pole))
        f->Clear();
}

// The text comes back untrimmed; callers that compare or cut it trim it themselves.
std::string Pole(TQelClientDataSet& ds, const char* pole)
{
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

std::string BezSup(std::string t)
{
    // The search starts again from the beginning after each removal, until no tag is left:
    // "m<sup>2</sup>" becomes "m2". The match is case-sensitive.
    for (const char* znacznik : {"<sup>", "</sup>"})
        for (auto at = t.find(znacznik); at != std::string::npos; at = t.find(znacznik))
            t.erase(at, std::char_traits<char>::length(znacznik));
    return t;
}

// Tested first because fillers call one another on the same row: PozycjaZProduktu opens it and
// PozycjaZPharmindex goes on with it.
void DoEdycji(TQelClientDataSet& ds)
{
    if (!Editing(ds))
        ds.Edit();
}

// Serves rows that are not in recepty_.Recepty, such as those of the copy, so that no substance
// data of an earlier filling stays behind.
void PsychotropyPuste(TQelClientDataSet& ds)
{
    for (const char* pole : {"OPIS_PSYCHO", "SUBST_CZ_ILOSC", "SUBST_CZ_JEDN", "NAZWA_PSYCHO"})
        Wyczysc(ds, pole);
}

} // namespace

// Changes nothing and may be called at any time; both datasets may be null. Every state is added
// on each call, whether on or off, so a name missing from the list means a wrong name and not a
// state that is off.
StanyRecept WyliczStanyRecept(const DaneStanowRecept& d)
{
    TQelClientDataSet* n = d.Naglowek;
    TQelClientDataSet* p = d.Pozycje;
    const bool naglowek = Wiersz(n);
    const bool pozycja = Wiersz(p);
    const std::string wydrukowana = TrimmedTextIfPresent(n, "WYDRUKOWANA");
    // Editing is asked of the open dataset and not of a current row, hence the test of Active in
    // place of naglowek and pozycja.
    const bool naglowekEdit = n && n->Active() && Editing(*n);
    const bool pozycjaEdit = p && p->Active() && Editing(*p);
    const bool kluczP1 = !TrimmedTextIfPresent(n, "P1_KLUCZ").empty();
    const bool zadanieP1 = !TrimmedTextIfPresent(n, "P1_ID_ZADANIA").empty();
    bool wyslano = false;
    // A null or zero send date counts as not sent. The date matters for BLEDYP1 alone: a date with
    // neither key nor task identifier means the send left nothing behind in P1. With "P1_WYSLANO"
    // filled and both texts blank, BLEDYP1 is on and WYSLANADOP1 off; the two cannot be on
    // together.
    if (naglowek)
        if (DataSetField* f = n->FindField("P1_WYSLANO"))
            wyslano = !f->IsNull() && f->AsDateTime() > 0;
    const std::int64_t klucz = FieldIntIfPresent(n, "KLUCZ");
    StanyRecept s;
    s.emplace_back("WIZYTADOSTEPNA", d.Wizyta && d.WizytaDostepna);
    s.emplace_back("ANULOWANAWIZYTA", d.Wizyta && d.WizytaAnulowana);
    s.emplace_back("JESTLEKARZ", d.LekarzModulu > 0 || Trim(d.GrupaUzytkownika) == "L");
    s.emplace_back("LEKARZRECEPTY", naglowek && FieldIntIfPresent(n, "LEKARZ") == d.OsobaUzytkownika);
    // Patient, stay and unit must all agree; a header of the same patient from another stay is not
    // the current one.
    s.emplace_back("BIEZACARECEPTA", naglowek && FieldIntIfPresent(n, "PACJENT") == d.Pacjent && FieldIntIfPresent(n, "POBYT") == d.Pobyt &&
                                         FieldIntIfPresent(n, "ZAKLAD") == d.Zaklad);
    // The key must be above 0, otherwise a header without a key would match an item without one.
    // Just the item under the cursor is looked at, so the item set has to stand on the header's
    // rows.
    s.emplace_back("SADANERECEPTY", klucz > 0 && pozycja && FieldIntIfPresent(p, "RECEPTA") == klucz);
    s.emplace_back("RPW", TrimmedTextIfPresent(n, "TYPRECEPTY") == "9");
    s.emplace_back("WYDRUKOWANA", wydrukowana == "T");
    s.emplace_back("ANULOWANA", wydrukowana == "A");
    s.emplace_back("WYSLANADOP1", kluczP1 || zadanieP1);
    s.emplace_back("OCZEKUJACAWP1", zadanieP1);
    s.emplace_back("BLEDYP1", wyslano && !kluczP1 && !zadanieP1);
    s.emplace_back("XML", pozycja && !Pusty(p, "XML"));
    s.emplace_back("RESPONSE", naglowek && !Pusty(n, "P1_RESPONSE"));
    s.emplace_back("NAGLOWEKEDIT", naglowekEdit);
    s.emplace_back("POZYCJAEDIT", pozycjaEdit);
    s.emplace_back("EDIT", naglowekEdit || pozycjaEdit);
    s.emplace_back("RECEPTURA", pozycja);
    s.emplace_back("ZAZNACZONOPOZYCJE", d.Zaznaczone > 0);
    s.emplace_back("PHARMINDEX", TrimmedTextIfPresent(p, "TYPKODU") == "PHI");
    // The patient of the order must be above 0 for the same reason: two unset patients would
    // otherwise be equal.
    s.emplace_back("ZAMOWIENIERECEPTY", !Trim(d.ZamowienieRecepty).empty() && d.PacjentZamowienia > 0 &&
                                            d.PacjentZamowienia == d.BiezacyPacjent);
    s.emplace_back("P1", d.P1);
    s.emplace_back("DOSTEPNYSMS", d.DostepnySMS);
    return s;
}

PozycjaDoP1 PozycjaDoP1Z(TQelClientDataSet& r)
{
    PozycjaDoP1 p;
    p.NazwaIOpis = TrimmedTextIfPresent(&r, "NAZWAIOPIS");
    p.Produkt = FieldIntIfPresent(&r, "PRODUKT");
    p.Kod = TrimmedTextIfPresent(&r, "KOD");
    p.KodKreskowy = TrimmedTextIfPresent(&r, "KOD_KRESKOWY");
    p.Jm = TrimmedTextIfPresent(&r, "JM");
    // Taken untrimmed, with its line breaks, because RegulaPozycji joins the lines before it trims
    // and counts.
    p.Dawkowanie = Pole(r, "DAWKOWANIE");
    p.IdProd = TrimmedTextIfPresent(&r, "IDPROD");
    p.Odplatnosc = TrimmedTextIfPresent(&r, "ODPLATNOSC");
    p.Senior = TrimmedTextIfPresent(&r, "SENIOR");
    // A null quantity leaves the structure's initial value in place.
    if (DataSetField* f = r.FindField("SUBST_CZ_ILOSC"); f && !f->IsNull())
        p.SubstCzIlosc = f->AsFloat();
    p.SubstCzJedn = TrimmedTextIfPresent(&r, "SUBST_CZ_JEDN");
    return p;
}

namespace {

bool Cyfra(char c) { return c >= '0' && c <= '9'; }

// The first rule the item fails, or null.
const char* RegulaPozycji(const PozycjaDoP1& p, const std::string& typRecepty, const std::string& kasaChorych)
{
    // The order of the tests decides which message the user sees, as the first failure ends the
    // check.
    const std::string kreskowy = Trim(p.KodKreskowy);
    // An item tied to a product or a code must have a bar code. One with neither, as
    // PozycjaZReceptury leaves it, passes this test.
    if ((p.Produkt > 0 || !Trim(p.Kod).empty()) && kreskowy.empty())
        return kBrakEanProduktu;
    // Case does not matter, so the "Opk" that UzupelnijIloscIJm puts in is accepted.
    if (UpperCase(Trim(p.Jm)) != "OPK")
        return kJednostkaOpakowanie;
    std::string dawkowanie;
    // The dosage is judged as one line: "1x1\r\nrano" becomes "1x1 rano", 8 characters. Lines that
    // are empty at the start add no space.
    for (const std::string& linia : SplitString(ReplaceAllText(p.Dawkowanie, "\r", ""), "\n")) {
        if (!dawkowanie.empty())
            dawkowanie += ' ';
        dawkowanie += linia;
    }
    dawkowanie = Trim(dawkowanie);
    const std::size_t znaki = CharCount(dawkowanie);
    if (znaki < 3)
        return kKrotkieDawkowanie;
    // Exactly three characters must be digit, "x", digit: "1x2" passes, "1X2" and "abc" do not.
    // The byte length is tested as well, because a three-character text with a multi-byte sign
    // would not fit the indexes. Longer texts such as "10x1" are not held to this form.
    if (znaki == 3 && !(dawkowanie.size() == 3 && Cyfra(dawkowanie[0]) && dawkowanie[1] == 'x' && Cyfra(dawkowanie[2])))
        return kDawkowanieNxM;
    if (kreskowy == "0000000000000" && Trim(p.IdProd).empty())
        return kBrakIdentyfikatoraCsioz;
    // With payer "X" nothing but full payment is possible: a level other than "100" is refused,
    // and so is "100" together with the senior mark "S".
    if ((Trim(p.Odplatnosc) != "100" || Trim(p.Senior) == "S") && Trim(kasaChorych) == "X")
        return kBrakPlatnikaObnizonej;
    // Type "9" needs both the quantity and the unit of the substance; one without the other is
    // refused.
    if (Trim(typRecepty) == "9" && (p.SubstCzIlosc == 0 || Trim(p.SubstCzJedn).empty()))
        return kBrakSubstancjiRpw;
    return nullptr;
}

} // namespace

std::string SprawdzPozycjeDoP1(const std::vector<PozycjaDoP1>& pozycje, const std::string& typRecepty,
                               const std::string& kasaChorych)
{
    // Stops at the first item that fails and names it after the rule, so several faulty items are
    // reported one at a time. An empty result means all passed.
    for (const PozycjaDoP1& p : pozycje)
        if (const char* blad = RegulaPozycji(p, typRecepty, kasaChorych))
            return std::string(blad) + " - " + p.NazwaIOpis;
    return {};
}

bool Stan(const StanyRecept& stany, const std::string& nazwa)
{
    // A name that is not in the list gives false, just like a state that is off, and the
    // comparison is case-sensitive; a misspelt name therefore goes unnoticed.
    for (const auto& [n, v] : stany)
        if (n == nazwa)
            return v;
    return false;
}

bool UwzglednijDateWizyty(TQelOpenDataObject& kontekst)
{
    // Mode 2 is the one that relies on the date range; in the others the dates are not even read.
    if (kontekst.IntOf("WarunkiReceptPacjenta") != 2)
        return false;
    // Times are cut off, so both ends belong to the range: a visit at 14:30 on the last day is
    // still inside. A visit outside, or a range whose start is after its end, switches the mode to
    // 0, and true tells the caller that the context was changed.
    const TDateTime dzien = DateOf(kontekst.FieldByName("DataPrzyjecia").AsDateTime());
    const TDateTime od = DateOf(kontekst.FieldByName("DataOdReceptPacjenta").AsDateTime());
    const TDateTime doDnia = DateOf(kontekst.FieldByName("DataDoReceptPacjenta").AsDateTime());
    if (dzien < od || dzien > doDnia || od > doDnia) {
        kontekst.FieldByName("WarunkiReceptPacjenta").SetAsInteger(0);
        return true;
    }
    return false;
}

std::string OpisWaznosciCertyfikatu(TDateTime waznosc)
{
    // No certificate read (a module without the exchange): no date.
    return waznosc > 0 ? "Certyfikat ważny do " + FormatDateTime("dd-mm-yyyy", waznosc) : "Certyfikat ważny do";
}

// The limit is midnight 15 days ahead, inclusive. On 1 March a certificate valid until 16 March
// 00:00 is reported, one valid until 16 March 08:00 is not. A zero date, meaning no certificate
// was read, is reported too.
bool CertyfikatBliskiKonca(TDateTime waznosc, TDateTime dzis) { return waznosc <= DateOf(dzis) + 15.0; }

TdmPozycjeRecept::TdmPozycjeRecept(TdmSystem& system, TdmRecepty& recepty) : system_(system), recepty_(recepty)
{
    // The provider belongs to this object and is given back in the destructor; the query merely
    // borrows it.
    provider_ = system_.NewProvider();
    query_.Name = "PozycjeReceptZapytanie";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(provider_);

    KopiaRecepty.Name = "KopiaRecepty";
    struct P {
        const char* nazwa;
        TFieldType typ;
        int rozmiar;
    };
    // The names are those the fillers write, so a row of the copy can be filled like a real item.
    // The text sizes are more than storage: ZamowienieDoKopii cuts incoming values to them, and
    // the cuts written out in the PozycjaZ... methods follow the same widths. A new column must be
    // added here or Ustaw will skip it silently.
    const P pola[] = {{"MATERIAL", TFieldType::ftInteger, 0},   {"PRODUKT", TFieldType::ftInteger, 0},
                      {"NAZWAIOPIS", TFieldType::ftString, 120}, {"ILOSC", TFieldType::ftString, 20},
                      {"DAWKOWANIE", TFieldType::ftMemo, 0},    {"UTWORZYL", TFieldType::ftInteger, 0},
                      {"ZMIENIAL", TFieldType::ftInteger, 0},   {"UTWORZONO", TFieldType::ftDateTime, 0},
                      {"ZMIENIANO", TFieldType::ftDateTime, 0}, {"JM", TFieldType::ftString, 25},
                      {"TYPKODU", TFieldType::ftString, 6},     {"KOD", TFieldType::ftString, 25},
                      {"ODPLATNOSC", TFieldType::ftString, 3},  {"NZ", TFieldType::ftString, 1},
                      {"Senior", TFieldType::ftString, 1},      {"KOD_KRESKOWY", TFieldType::ftString, 15},
                      {"URPL", TFieldType::ftString, 15},       {"IDPROD", TFieldType::ftString, 15},
                      {"WIELKOSC", TFieldType::ftInteger, 0},   {"NAZWA", TFieldType::ftString, 80},
                      {"OPAK", TFieldType::ftString, 40},       {"SUBST_CZ_ILOSC", TFieldType::ftFloat, 0},
                      {"SUBST_CZ_JEDN", TFieldType::ftString, 3}, {"OPIS_PSYCHO", TFieldType::ftString, 100},
                      {"NAZWA_PSYCHO", TFieldType::ftString, 100}, {"DAWKA", TFieldType::ftString, 30},
                      {"POSTAC", TFieldType::ftString, 30},     {"WOPAKOWANIU", TFieldType::ftString, 30},
                      {"R365", TFieldType::ftString, 1},        {"RECEPTURA", TFieldType::ftMemo, 0},
                      {"Ciaza", TFieldType::ftString, 1},       {"TYP_PRODUKTU", TFieldType::ftString, 1}};
    for (const P& p : pola)
        KopiaRecepty.AddField(p.nazwa, p.typ, p.rozmiar);
    KopiaRecepty.CreateDataSet();
    // The copy is a working set in memory with nothing to apply to a database, so no log of
    // changes is kept.
    KopiaRecepty.SetLogChanges(false);
}

TdmPozycjeRecept::~TdmPozycjeRecept()
{
    // The query is closed and detached before the provider is freed; otherwise it would still
    // point to a provider that is gone.
    query_.Close();
    query_.SetProvider(nullptr);
    system_.FreeProvider(provider_);
}

void TdmPozycjeRecept::KopiaWyczysc() { KopiaRecepty.EmptyDataSet(); }

int TdmPozycjeRecept::WiekPacjenta() const
{
    TQelClientDataSet* p = recepty_.Pacjenci;
    // An unknown age is -1, which fails the test for 75 years in PozycjaZPharmindex, so nobody
    // gets the senior mark without a known age.
    if (!Wiersz(p))
        return -1;
    DataSetField* f = p->FindField("wiek");
    return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : -1;
}

void TdmPozycjeRecept::DodajDoKopii()
{
    TQelClientDataSet& r = recepty_.Recepty;
    if (!Wiersz(&r))
        return;
    // What counts as complete depends on the bar code. With one, package, dose, form and package
    // content must all be filled; without one the item is taken as a compounded medicine and needs
    // its "RECEPTURA" text.
    const bool kompletna = !TrimmedTextIfPresent(&r, "KOD_KRESKOWY").empty()
                               ? !TrimmedTextIfPresent(&r, "OPAK").empty() && !TrimmedTextIfPresent(&r, "DAWKA").empty() &&
                                     !TrimmedTextIfPresent(&r, "POSTAC").empty() && !TrimmedTextIfPresent(&r, "WOPAKOWANIU").empty()
                               : !TrimmedTextIfPresent(&r, "RECEPTURA").empty();
    // Thrown before Append, so a refused item leaves no half-filled row in the copy.
    if (!kompletna)
        throw Error(TrimmedTextIfPresent(&r, "NAZWAIOPIS") + kNiekompletnaPozycjaRecepty);
    KopiaRecepty.Append();
    KopiujPolaRekordu(r, KopiaRecepty);
    KopiaRecepty.Post();
}

void TdmPozycjeRecept::DodajRecepteDoKopii()
{
    TQelClientDataSet& r = recepty_.Recepty;
    const std::int64_t klucz = FieldIntIfPresent(&recepty_.NaglowekRecepty, "KLUCZ");
    if (klucz <= 0 || !Wiersz(&r))
        return;
    // The header stays where it is while its items are gone through.
    const bool naglowka = recepty_.SynchronizacjaNaglowka, pozycji = recepty_.SynchronizacjaPozycji;
    recepty_.SynchronizacjaNaglowka = recepty_.SynchronizacjaPozycji = false;
    // The flags are put back in a destructor because DodajDoKopii throws on an incomplete item,
    // and the form would otherwise stay with header and items unlinked.
    struct Przywroc {
        TdmRecepty& dm;
        bool n, p;
        ~Przywroc()
        {
            dm.SynchronizacjaNaglowka = n;
            dm.SynchronizacjaPozycji = p;
        }
    } przywroc{recepty_, naglowka, pozycji};
    // Positions and bookmarks are gathered first and the rows visited afterwards, so the copy
    // follows "POZYCJA" and not the order of the dataset: rows with positions 3, 1, 2 are copied
    // as 1, 2, 3. Items taken before an incomplete one stay in the copy.
    std::vector<std::pair<std::int64_t, TBookmark>> pozycje;
    for (r.First(); !r.Eof(); r.Next())
        if (FieldIntIfPresent(&r, "RECEPTA") == klucz)
            pozycje.emplace_back(FieldIntIfPresent(&r, "POZYCJA"), r.GetBookmark());
    std::sort(pozycje.begin(), pozycje.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [pozycja, zakladka] : pozycje) {
        r.GotoBookmark(zakladka);
        DodajDoKopii();
    }
}

void TdmPozycjeRecept::NowyNaglowek(const TQelOpenDataObject& kontekst, const std::string& typ)
{
    // The header is saved at once, since the items appended next are to belong to it. Patient and
    // insurance come from the rows current in recepty_.
    recepty_.NaglowekAppend(kontekst, recepty_.Pacjenci, recepty_.Ubezpieczenie, typ);
    recepty_.NaglowekZapisz();
}

std::string TdmPozycjeRecept::SprawdzRefundacjeMZ(TQelClientDataSet& r)
{
    // The row must already be in edit, as the payment level is written straight into it. Items of
    // another code type, or without a code, keep their level and give no remark.
    const std::string kod = TrimmedTextIfPresent(&r, "KOD");
    if (TrimmedTextIfPresent(&r, "TYPKODU") != "MZREF" || kod.empty())
        return {};
    query_.QuickExecSQL("SELECT Nazwa, Odplatnosc FROM BAZYL_KODY WHERE typ= 'MZREF' AND Bazyl = ?", {},
                        {Variant(kod)});
    std::string poziomy;
    std::string nazwa;
    int wiersze = 0, ile = 0;
    for (query_.First(); !query_.Eof(); query_.Next()) {
        const std::string poziom = Trim(query_.FieldByName("ODPLATNOSC").AsString());
        nazwa = Trim(query_.FieldByName("NAZWA").AsString());
        ++wiersze;
        // Gathers the different levels: rows with "30%", "R", "30%" give "30%;R" with ile 2 and
        // wiersze 3. The test of ile lets a blank first level be counted, because a search for an
        // empty text succeeds at once.
        if (poziomy.find(poziom) == std::string::npos || ile == 0) {
            AppendWithSeparator(poziomy, ";", poziom);
            ++ile;
        }
    }
    query_.Close();
    std::string uwaga;
    // Three outcomes follow. No row in the list means full payment and a remark; a single level
    // replaces whatever the item had, without a remark; several levels give a remark in any case,
    // and the item's own level is kept if it is among them, else it becomes "100".
    if (wiersze == 0) {
        uwaga = TrimmedTextIfPresent(&r, "NAZWAIOPIS") + kBrakWWykazieMZ;
        r.FieldByName("ODPLATNOSC").SetAsString("100");
    } else if (ile == 1) {
        r.FieldByName("ODPLATNOSC").SetAsString(poziomy);
    } else {
        uwaga = nazwa + kRozneZakresyWskazan;
        const std::string odplatnosc = TrimmedTextIfPresent(&r, "ODPLATNOSC");
        if (odplatnosc.empty() || poziomy.find(odplatnosc) == std::string::npos) {
            uwaga += kInneOdplatnosci;
            r.FieldByName("ODPLATNOSC").SetAsString("100");
        }
    }
    return uwaga;
}

std::string TdmPozycjeRecept::WklejKopie(const TQelOpenDataObject& kontekst)
{
    TQelClientDataSet& n = recepty_.NaglowekRecepty;
    TQelClientDataSet& r = recepty_.Recepty;
    std::string uwagi;
    int licznik = 0;
    for (KopiaRecepty.First(); !KopiaRecepty.Eof(); KopiaRecepty.Next()) {
        // A header takes five pasted items. The test stands before the append, so 5 rows make no
        // extra header, while 12 rows are split 5, 5 and 2, with new headers opened at the 6th and
        // 11th. The new header takes over the type of the one before it. The count covers pasted
        // rows alone.
        if (licznik == 5) {
            NowyNaglowek(kontekst, TrimmedTextIfPresent(&n, "TYPRECEPTY"));
            licznik = 0;
        }
        recepty_.ReceptyAppend();
        KopiujPolaRekordu(KopiaRecepty, r);
        // A product key that is missing or 0 is turned into null together with the material, so
        // the item does not refer to a product number 0.
        if (FieldIntIfPresent(&KopiaRecepty, "PRODUKT") == 0) {
            r.FieldByName("PRODUKT").Clear();
            r.FieldByName("MATERIAL").Clear();
        }
        // Has to come between the copying and the save: it reads the copied code and may still
        // change the payment level of the open row.
        AppendWithSeparator(uwagi, kNowaLiniaRecept, SprawdzRefundacjeMZ(r));
        recepty_.ReceptyZapisz();
        ++licznik;
    }
    return uwagi;
}

void TdmPozycjeRecept::UzupelnijIloscIJm(TQelClientDataSet& ds)
{
    // Fills blanks only, so a quantity or unit entered before the drug was picked, or given in an
    // order, survives.
    if (Trim(Pole(ds, "ILOSC")).empty())
        ds.FieldByName("ILOSC").SetAsString("1");
    if (Trim(Pole(ds, "JM")).empty())
        ds.FieldByName("JM").SetAsString("Opk");
}

bool TdmPozycjeRecept::Pelnoplatne() const
{
    TQelClientDataSet& n = recepty_.NaglowekRecepty;
    return TrimmedTextIfPresent(&n, "KASACHORYCH") == "X";
}

std::string TdmPozycjeRecept::OdplatnoscRejestru(TQelClientDataSet& zrodlo)
{
    // The source's level holds if there is one and the payer is not "X"; in the remaining cases
    // the patient pays in full.
    const std::string o = Trim(Pole(zrodlo, "ODPLATNOSC"));
    return !o.empty() && !Pelnoplatne() ? o : std::string("100");
}

void TdmPozycjeRecept::PozycjaZProduktu(TQelClientDataSet& P)
{
    TQelClientDataSet& r = recepty_.Recepty;
    const std::string kreskowy = Trim(Pole(P, "KOD_KRESKOWY"));
    // Refused before DoEdycji, so the item stays as it was.
    if (kreskowy.empty())
        throw Error(kBrakKoduKreskowegoProduktu);
    DoEdycji(r);
    UzupelnijIloscIJm(r);
    Ustaw(r, "MATERIAL", Pole(P, "MATERIAL"));
    Ustaw(r, "PRODUKT", Pole(P, "KLUCZ"));
    Ustaw(r, "KOD_KRESKOWY", kreskowy);
    // The product's Pharmindex package: its own code, else its bar code
    // (also with the leading "0" of a 14-digit one).
    std::string pakiet;
    // The lookup by product key goes first, as a code assigned to the product is more exact than a
    // match by bar code.
    query_.QuickExecSQL("SELECT * FROM Kody_produktow WHERE typ = 'PHI' AND produkt = ?", {},
                        {Variant(FieldIntIfPresent(&P, "KLUCZ"))});
    if (!query_.IsEmpty())
        pakiet = Trim(query_.FieldByName("KOD").AsString());
    query_.Close();
    if (pakiet.empty()) {
        query_.QuickExecSQL("SELECT PackageId FROM PHI_DrugForms WHERE DrugEan = ? OR DrugEan = ?", {},
                            {Variant(kreskowy), Variant("0" + kreskowy)});
        if (!query_.IsEmpty())
            pakiet = Trim(query_.FieldByName("PACKAGEID").AsString());
        query_.Close();
    }
    // When the package is found, PozycjaZPharmindex fills the rest and the register's texts are
    // not used. No payment level is handed over, so the item gets "100". When it is not found, the
    // type and code stay in the row and the lines below add the register's description.
    if (!pakiet.empty()) {
        r.FieldByName("TYPKODU").SetAsString("PHI");
        r.FieldByName("KOD").SetAsString(pakiet);
        if (PozycjaZPakietuPharmindex(pakiet, r, std::string()))
            return;
    }
    std::string opis = Trim(Pole(P, "NAZWA_HANDLOWA"));
    AppendWithSeparator(opis, ", ", Trim(Pole(P, "OPIS_1")));
    Ustaw(r, "NAZWAIOPIS", opis.substr(0, 120));
    Ustaw(r, "NAZWA", Trim(Pole(P, "NAZWA_HANDLOWA")).substr(0, 80));
    Ustaw(r, "OPAK", Trim(Pole(P, "OPIS_1")).substr(0, 40));
    r.FieldByName("ODPLATNOSC").SetAsString(OdplatnoscRejestru(P));
    Wyczysc(r, "SENIOR");
    Ustaw(r, "DAWKA", (Trim(Pole(P, "ILOSC_J_MIARY")) + " " + Trim(Pole(P, "JM"))).substr(0, 30));
    Ustaw(r, "POSTAC", Trim(Pole(P, "POSTAC")).substr(0, 30));
    Ustaw(r, "WOPAKOWANIU", Trim(Pole(P, "ILOSC_W_OPAK")).substr(0, 30));
    // The row may have been filled from another drug before, so its substance data must not stay.
    recepty_.WyczyscPsychotropy(r);
}

void TdmPozycjeRecept::PozycjaZBazyLekow(TQelClientDataSet& R)
{
    TQelClientDataSet& r = recepty_.Recepty;
    DoEdycji(r);
    UzupelnijIloscIJm(r);
    const std::string typ = Trim(Pole(R, "TYP"));
    r.FieldByName("TYPKODU").SetAsString(typ);
    Ustaw(r, "KOD", Trim(Pole(R, "BAZYL")));
    // For this type the code in the base is the bar code as well; other types leave the bar code
    // alone.
    if (typ == "MZREF")
        Ustaw(r, "KOD_KRESKOWY", Trim(Pole(R, "BAZYL")));
    const std::string postac = Trim(Pole(R, "POSTAC"));
    const std::string dawka = Trim(Pole(R, "DAWKA"));
    const std::string opakowanie = Trim(Pole(R, "OPAKOWANIE"));
    std::string opis = Trim(Pole(R, "NAZWA"));
    // A "-" in the source stands for no value and is kept out of the description. Name "Lek", form
    // "tabl.", dose "-" and package "30 szt." give "Lek, tabl., opak.30 szt.".
    if (postac != "-")
        AppendWithSeparator(opis, ", ", postac);
    if (dawka != "-") {
        AppendWithSeparator(opis, ", ", dawka);
        Ustaw(r, "DAWKA", dawka.substr(0, 30));
    }
    Ustaw(r, "POSTAC", postac.substr(0, 30));
    Ustaw(r, "WOPAKOWANIU", opakowanie.substr(0, 30));
    AppendWithSeparator(opis, ", opak.", opakowanie);
    Ustaw(r, "NAZWAIOPIS", opis.substr(0, 120));
    Ustaw(r, "NAZWA", Trim(Pole(R, "NAZWA")).substr(0, 80));
    Ustaw(r, "OPAK", opakowanie.substr(0, 40));
    r.FieldByName("ODPLATNOSC").SetAsString(OdplatnoscRejestru(R));
    Wyczysc(r, "SENIOR");
    recepty_.WyczyscPsychotropy(r);
}

// T may be the current item or a row of KopiaRecepty, so everything is written to T and not to
// recepty_.Recepty. D must stand on a package row; PozycjaZPakietuPharmindex tests this before it
// calls.
void TdmPozycjeRecept::PozycjaZPharmindex(TQelClientDataSet& D, TQelClientDataSet& T, const std::string& odplatnosc)
{
    DoEdycji(T);
    UzupelnijIloscIJm(T);
    T.FieldByName("TYPKODU").SetAsString("PHI");
    Ustaw(T, "KOD", Trim(Pole(D, "PACKAGEID")));
    // The 14-digit code is preferred and the other one used when it is blank.
    std::string kreskowy = Trim(Pole(D, "EAN14"));
    if (kreskowy.empty())
        kreskowy = Trim(Pole(D, "DRUGEAN"));
    Ustaw(T, "KOD_KRESKOWY", kreskowy.substr(0, 15));
    Ustaw(T, "TYP_PRODUKTU", Trim(Pole(D, "EreceptaType")).substr(0, 1));
    Ustaw(T, "NAZWA", Trim(Pole(D, "DRUGFULLNAME_txt")).substr(0, 80));
    Ustaw(T, "DAWKA", BezSup(Trim(Pole(D, "DRUGDOSAGE"))).substr(0, 30));
    Ustaw(T, "POSTAC", BezSup(Trim(Pole(D, "DRUGFORM"))).substr(0, 30));
    const std::string opakowanie = Trim(Pole(D, "DRUGPACKAGE"));
    Ustaw(T, "WOPAKOWANIU", opakowanie.substr(0, 30));
    Ustaw(T, "OPAK", opakowanie.substr(0, 40));
    std::string opis = Trim(Pole(D, "DoReceptyOpis"));
    AppendWithSeparator(opis, ", opak.", opakowanie);
    Ustaw(T, "NAZWAIOPIS", opis.substr(0, 120));
    // The datasets are compared by address: the module's own routine is used for its own item set,
    // any other target just has the substance columns cleared.
    if (&T == &recepty_.Recepty)
        recepty_.PHI_Psychotropy(T);
    else
        PsychotropyPuste(T);
    TQelClientDataSet& n = recepty_.NaglowekRecepty;
    // A reduced level needs a numeric payer above 0. With level "R" and payer "7" the item gets
    // "R"; with payer "X", which reads as 0, it gets "100".
    const bool platnik = CalaLiczba(TrimmedTextIfPresent(&n, "KASACHORYCH")) > 0;
    T.FieldByName("ODPLATNOSC").SetAsString(!Trim(odplatnosc).empty() && platnik ? Trim(odplatnosc) : "100");
    // The drug must be on the senior list and the patient at least 75, the 75th year included.
    // Otherwise the mark is cleared, which also removes one left from an earlier drug.
    const bool senior = Trim(Pole(D, "SENIOR")) == "T" && WiekPacjenta() >= 75;
    Ustaw(T, "SENIOR", senior ? "S" : "");
}

bool TdmPozycjeRecept::PozycjaZPakietuPharmindex(const std::string& pakiet, TQelClientDataSet& T,
                                                 const std::string& odplatnosc)
{
    // The module lives for this one call, and its dictionaries are read before the package is
    // opened. With no matching row T is left untouched and false lets the caller fall back on
    // other data.
    TdmPharmindex phi(system_);
    phi.OdczytSlownikow();
    phi.WykazLekowOtworz(pakiet);
    if (!Wiersz(&phi.WykazLekow))
        return false;
    PozycjaZPharmindex(phi.WykazLekow, T, odplatnosc);
    return true;
}

void TdmPozycjeRecept::PozycjaZProduktuLeczniczego(TQelClientDataSet& M)
{
    TQelClientDataSet& r = recepty_.Recepty;
    DoEdycji(r);
    UzupelnijIloscIJm(r);
    // This source brings no payment level, so the item is set to "100" below. "KOD" gets the
    // package identifier while "IDPROD" keeps the product's, which RegulaPozycji may ask for.
    r.FieldByName("TYPKODU").SetAsString("PRL");
    Ustaw(r, "KOD", Trim(Pole(M, "IDOPAK")));
    Ustaw(r, "KOD_KRESKOWY", Trim(Pole(M, "EAN")).substr(0, 15));
    Ustaw(r, "IDPROD", Trim(Pole(M, "IDPROD")).substr(0, 15));
    Ustaw(r, "WIELKOSC", Trim(Pole(M, "WIELKOSC")));
    const std::string postac = Trim(Pole(M, "POSTAC"));
    const std::string moc = Trim(Pole(M, "MOC"));
    const std::string opakowanie = Trim(Pole(M, "OPAKOWANIE"));
    std::string opis = Trim(Pole(M, "NAZWAPRODUKTU"));
    // As in PozycjaZBazyLekow, "-" is left out of the description; the single columns below still
    // take the source text as it stands.
    if (postac != "-")
        AppendWithSeparator(opis, ", ", postac);
    if (moc != "-")
        AppendWithSeparator(opis, ", ", moc);
    AppendWithSeparator(opis, ", opak.", opakowanie);
    Ustaw(r, "NAZWAIOPIS", opis.substr(0, 120));
    Ustaw(r, "NAZWA", Trim(Pole(M, "NAZWA")).substr(0, 80));
    Ustaw(r, "OPAK", opakowanie.substr(0, 40));
    Ustaw(r, "DAWKA", moc.substr(0, 30));
    Ustaw(r, "POSTAC", postac.substr(0, 30));
    Ustaw(r, "WOPAKOWANIU", opakowanie.substr(0, 30));
    r.FieldByName("ODPLATNOSC").SetAsString("100");
    Wyczysc(r, "SENIOR");
    recepty_.WyczyscPsychotropy(r);
}

void TdmPozycjeRecept::PozycjaZReceptury(const std::string& nazwa, const std::string& tekst)
{
    TQelClientDataSet& r = recepty_.Recepty;
    DoEdycji(r);
    Ustaw(r, "NAZWAIOPIS", Trim(nazwa).substr(0, 120));
    r.FieldByName("RECEPTURA").SetAsString(tekst);
    // Everything that would tie the row to a ready-made product is cleared. With the bar code
    // gone, DodajDoKopii judges the item by its "RECEPTURA" text, and the bar code rule for P1 no
    // longer applies.
    for (const char* pole : {"MATERIAL", "PRODUKT", "TYPKODU", "KOD", "KOD_KRESKOWY", "URPL", "IDPROD", "WIELKOSC",
                             "NAZWA", "OPAK", "DAWKA", "POSTAC", "WOPAKOWANIU"})
        Wyczysc(r, pole);
    recepty_.WyczyscPsychotropy(r);
    std::istringstream linie(RecepturaZTekstu(tekst).Skladniki);
    std::string linia;
    while (std::getline(linie, linia)) {
        // getline leaves the "\r" of a Windows line end, which would otherwise stick to the last
        // part and spoil the comparison with "TAK".
        if (!linia.empty() && linia.back() == '\r')
            linia.pop_back();
        std::vector<std::string> czesci;
        std::size_t od = 0;
        // Splits at every "=" and keeps empty parts, so the places stay fixed: name, quantity,
        // unit, mark. "Skladnik=0,5=G=TAK" gives quantity 0.5 and unit "g". The loop ends after
        // the piece behind the last "=".
        for (std::size_t at = linia.find('='); ; at = linia.find('=', od)) {
            czesci.push_back(linia.substr(od, at == std::string::npos ? std::string::npos : at - od));
            if (at == std::string::npos)
                break;
            od = at + 1;
        }
        // Lines with fewer than four parts are passed over; parts beyond the fourth are ignored.
        if (czesci.size() < 4)
            continue;
        const std::string nazwaSkladnika = Trim(czesci[0]);
        std::string ilosc = Trim(czesci[1]);
        for (char& c : ilosc)
            if (c == ',')
                c = '.';
        const std::string jednostka = LowerCase(Trim(czesci[2]));
        // A quantity that cannot be read becomes 0 and is dropped by the test below, together with
        // lines not marked "TAK" or without a name or unit.
        const double wartosc = Decimal::Parse(ilosc).value_or(Decimal(0, 0)).ToDouble();
        if (UpperCase(Trim(czesci[3])) != "TAK" || nazwaSkladnika.empty() || jednostka.empty() || !(wartosc > 0))
            continue;
        // The item has room for one substance, so with several marked lines the last one stays.
        r.FieldByName("NAZWA_PSYCHO").SetAsString(nazwaSkladnika.substr(0, 100));
        r.FieldByName("SUBST_CZ_ILOSC").SetAsFloat(wartosc);
        r.FieldByName("SUBST_CZ_JEDN").SetAsString(jednostka.substr(0, 3));
    }
}

namespace {

// A product key as the telemedicine window hands it: the framework's record
// form writes integers as texts of digits.
bool KluczTekstem(const nlohmann::json& v)
{
    if (!v.is_string())
        return false;
    // 18 digits always fit into 64 bits, so the later std::stoll cannot overflow; the empty text
    // is refused because it would make that call throw. Signs and blanks are refused too.
    const std::string& t = v.get_ref<const std::string&>();
    return !t.empty() && t.size() <= 18 && std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

} // namespace

void TdmPozycjeRecept::ZamowienieDoKopii(const std::string& zamowienie)
{
    // Emptied before the order is even parsed, so a refused order leaves an empty copy and not the
    // rows of the one before.
    KopiaWyczysc();
    // Parsing is asked not to throw; broken text comes back as a discarded value and gets the same
    // error as a text that is not a list.
    nlohmann::json lista = nlohmann::json::parse(zamowienie, nullptr, false);
    auto niepoprawne = [] { return Error(kNiepoprawneZamowienie); };
    if (lista.is_discarded() || !lista.is_array())
        throw niepoprawne();
    // Checked whole before anything is taken.
    static const char* const kTeksty[] = {"TYPKODU", "KOD", "NAZWAIOPIS", "ILOSC", "JM", "DAWKOWANIE"};
    for (const nlohmann::json& e : lista) {
        if (!e.is_object())
            throw niepoprawne();
        // Names are compared in upper case, and names not known here are ignored. Null is allowed
        // everywhere and later treated as absent. Since the types are settled in this pass, the
        // conversions in the second one cannot fail on them.
        for (const auto& [klucz, wartosc] : e.items()) {
            const std::string k = UpperCase(klucz);
            if (k == "PRODUKT") {
                if (!wartosc.is_null() && !wartosc.is_number_integer() && !KluczTekstem(wartosc))
                    throw niepoprawne();
            } else {
                for (const char* t : kTeksty)
                    if (k == t && !wartosc.is_null() && !wartosc.is_string())
                        throw niepoprawne();
            }
        }
    }
    // Created at the first Pharmindex item and then shared, so the dictionaries are read once per
    // order, and not at all for an order without such items.
    std::unique_ptr<TdmPharmindex> phi;
    try {
        for (const nlohmann::json& e : lista) {
            KopiaRecepty.Append();
            std::int64_t produkt = 0;
            std::string typ, kod;
            for (const auto& [klucz, wartosc] : e.items()) {
                const std::string k = UpperCase(klucz);
                if (wartosc.is_null())
                    continue;
                if (k == "PRODUKT") {
                    produkt = wartosc.is_string() ? std::stoll(wartosc.get<std::string>()) : wartosc.get<std::int64_t>();
                    continue;
                }
                for (const char* t : kTeksty)
                    if (k == t) {
                        const std::string v = Trim(wartosc.get<std::string>());
                        DataSetField& f = KopiaRecepty.FieldByName(t);
                        // Texts are cut to the column's size; "DAWKOWANIE" is a memo of size 0 and
                        // is taken whole. The local typ and kod keep the uncut values for the
                        // lookups below.
                        const int rozmiar = KopiaRecepty.FieldDefByName(t).Size;
                        f.SetAsString(rozmiar > 0 ? v.substr(0, static_cast<std::size_t>(rozmiar)) : v);
                        if (k == "TYPKODU")
                            typ = v;
                        else if (k == "KOD")
                            kod = v;
                    }
            }
            // Comes after the order's own values, so the defaults go just into what the order left
            // blank.
            UzupelnijIloscIJm(KopiaRecepty);
            KopiaRecepty.FieldByName("ODPLATNOSC").SetAsString("100");
            if (typ == "MZREF")
                Ustaw(KopiaRecepty, "KOD_KRESKOWY", kod.substr(0, 15));
            // The key is kept even if the product is not found; the material is added when the
            // register has one.
            if (produkt > 0) {
                KopiaRecepty.FieldByName("PRODUKT").SetAsInteger(produkt);
                query_.QuickExecSQL("SELECT material FROM Produkty WHERE klucz = ?", {}, {Variant(produkt)});
                if (!query_.IsEmpty() && !query_.FieldByName("MATERIAL").IsNull())
                    KopiaRecepty.FieldByName("MATERIAL").SetAsInteger(query_.FieldByName("MATERIAL").AsInteger());
                query_.Close();
            }
            // Runs last because it overwrites name, description and bar code with Pharmindex data,
            // while quantity, unit and dosage from the order remain. If the package is unknown,
            // the row keeps the texts it came with.
            if (typ == "PHI" && !kod.empty()) {
                if (!phi) {
                    phi = std::make_unique<TdmPharmindex>(system_);
                    phi->OdczytSlownikow();
                }
                phi->WykazLekowOtworz(kod);
                if (Wiersz(&phi->WykazLekow))
                    PozycjaZPharmindex(phi->WykazLekow, KopiaRecepty, std::string());
            }
            KopiaRecepty.Post();
        }
    } catch (...) {
        // An order is taken whole or not at all. The row still open must be cancelled before the
        // copy is emptied, and the error then goes on to the caller.
        if (Editing(KopiaRecepty))
            KopiaRecepty.Cancel();
        KopiaWyczysc();
        throw;
    }
}

} // namespace qel
