/*
 * Derives the two older editions of the channel interface from the newer one's tables, checks an
 * edition for contradictions and enters its name in a registry shared by the process. Starsza
 * filters a copy of the newer edition through a name predicate, puts in the edition's own slot
 * order and cuts appended enumeration values. The look-ups of EdycjaKanalu scan the resulting
 * tables to turn program names into wire names and back. Registration runs SprawdzEdycje first and
 * touches the registry when no fault is found. The registry holds names, not tables, so a caller
 * that needs the vocabulary keeps its own EdycjaKanalu.
 */
#include "zus_edycje.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace qel::zus {

namespace {

// The 40-operation edition's port, in the order of its slots.
constexpr const char* kOperacjeZla[] = {
    "zalogujPodpisem", "notyfikujAnulowanieZla", "sprawdzMozliwoscElektronizacji", "pobierzDanePlatnika",
    "sprawdzMozliwoscAnulowania", "pobierzListePrzetworzonychZlaLekarza", "pobierzAdresyPlacowek",
    "pobierzSlownikPrzyczynUniewaznienia", "pobierzUprawnieniaNaDzien", "pobierzStatusyDrukowZla",
    "pobierzIdentyfikatorDokumentu", "pobierzListeZlaUbezpieczonego", "pobierzKodChoroby", "walidujDokumenty",
    "rezerwujSeriaNumerZla", "pobierzOswiadczenie", "pobierzSeriaNumerZla", "nadajSeriaNumerZla",
    "pobierzListePowiazanychZla", "sprawdzMozliwoscUniewaznienia", "pobierzSlownikPrzyczynAnulowania",
    "pobierzListeBiezacychZlaLekarza", "pobierzOpisChoroby", "pobierzListePr4Ubezpieczonego",
    "pobierzSzczegolyZlaPrzetworzone", "pobierzDokument", "pobierzUppDlaDokumentu", "pobierzDaneLekarza",
    "wyslijWniosek", "pobierzDaneUbezpieczonego", "pobierzSzczegolyZlaBiezace", "walidujWniosek",
    "pobierzMiejsceWykonywaniaZawodu", "pobierzLiterowyKodChoroby", "pobierzCzlonkowRodzinyUbezpieczonego",
    "usunSesje", "wyslijDokumenty", "pobierzSlownikKodowPokrewienstwa", "pobierzPlatnikowUbezpieczonego",
    "sprawdzProfilRehabilitacji",
};

// The 45-operation edition's port, in the order of its slots.
constexpr const char* kOperacje2020[] = {
    "zalogujPodpisem", "notyfikujAnulowanieZla", "sprawdzMozliwoscElektronizacji", "pobierzDanePlatnika",
    "sprawdzMozliwoscAnulowania", "pobierzListePrzetworzonychZlaLekarza", "pobierzAdresyPlacowek",
    "pobierzSlownikPrzyczynUniewaznienia", "pobierzUprawnieniaNaDzien", "pobierzStatusyDrukowZla",
    "pobierzDaneAsystentow", "pobierzIdentyfikatorDokumentu", "pobierzListeZlaUbezpieczonego", "pobierzKodChoroby",
    "walidujDokumenty", "usunUprawnienieAsystentaDoMiejsca", "rezerwujSeriaNumerZla", "nadajSeriaNumerZla",
    "pobierzOswiadczenie", "pobierzSeriaNumerZla", "sprawdzMozliwoscUniewaznienia", "pobierzListePowiazanychZla",
    "przywrocUprawnienieAsystentaDoMiejsca", "pobierzSlownikPrzyczynAnulowania", "pobierzListeBiezacychZlaLekarza",
    "pobierzOpisChoroby", "pobierzListePr4Ubezpieczonego", "pobierzSzczegolyZlaPrzetworzone", "pobierzDokument",
    "pobierzUprawnieniaAsystentaDoMiejsc", "pobierzUppDlaDokumentu", "pobierzDaneLekarza", "wyslijWniosek",
    "pobierzDaneUbezpieczonego", "pobierzSzczegolyZlaBiezace", "pobierzLiterowyKodChoroby",
    "pobierzMiejsceWykonywaniaZawodu", "walidujWniosek", "pobierzCzlonkowRodzinyUbezpieczonego", "usunSesje",
    "pobierzListeLekarzyAsystenta", "wyslijDokumenty", "pobierzSlownikKodowPokrewienstwa",
    "pobierzPlatnikowUbezpieczonego", "sprawdzProfilRehabilitacji",
};

// What the 45-operation edition lacks of the newer one: the similar-certificate
// operation with its records, the duplicate "2" records, four appended
// fields. (Its list of a doctor's assistants stays registered although its
// reply holds one record: nothing reads replies with this edition.)
constexpr const char* kOperacjeBez2020[] = {"pobierzListeZlaPodobnych"};
// Bez2020 compares these names whole, so a record and its Array_Of_ list need separate entries.
constexpr const char* kTypyBez2020[] = {
    "docTypeRef_ZlaPodobne", "Array_Of_docTypeRef_ZlaPodobne", "docTypeRef_DanePlatnika",
    "Array_Of_docTypeRef_DanePlatnika", "docTypeRef_DaneZla", "docTypeRef_Rezultat2", "docTypeRef_SeriaNumerZla2",
    "Array_Of_docTypeRef_SeriaNumerZla2", "docTypeRef_RezultatWalidacji2", "docTypeRef_BladWalidacji2",
    "Array_Of_docTypeRef_BladWalidacji2", "docTypeRef_UPP2", "Array_Of_docTypeRef_UPP2", "docTypeRef_KEDU2",
    "docTypeRef_Dokument2", "KEDU2", "UPP2",
};
// NazwaPola compares both parts with strcmp, so they must match the program's spelling. These
// pairs stand in kPolaDodane too, as the 40-operation edition also lacks the fields.
constexpr WpisDodanegoPola kPolaBez2020[] = {
    {"pobierzPlatnikowUbezpieczonego2", "DataWystawieniaZla"},
    {"pobierzSlownikPrzyczynAnulowania2", "DataObowiazywania"},
    {"docTypeRef_ZaswiadczenieLekarskieDanePelne", "ZagranicznyKodPocztowy"},
    {"docTypeRef_ZaswiadczenieLekarskieDanePelne", "NazwaPanstwa"},
    {"docTypeRef_ZaswiadczenieLekarskieDanePelne", "KodPanstwa"},
    {"docTypeRef_kmdk_Adres", "ZagranicznyKodPocztowy"},
    {"docTypeRef_kmdk_Adres", "NazwaPanstwa"},
    {"docTypeRef_kmdk_Adres", "KodPanstwa"},
};

// Names without suffix: KlasaOperacji extends them to the request and reply classes, which
// therefore need no entry in kTypyDodane.
constexpr const char* kOperacjeDodane[] = {
    "pobierzDaneAsystentow", "usunUprawnienieAsystentaDoMiejsca", "pobierzListeZlaPodobnych",
    "przywrocUprawnienieAsystentaDoMiejsca", "pobierzUprawnieniaAsystentaDoMiejsc", "pobierzListeLekarzyAsystenta",
};

// The records, lists and simple types only the newer edition has: those of
// its six added operations and its duplicate "2" records.
constexpr const char* kTypyDodane[] = {
    "docTypeRef_DaneAsystenta", "Array_Of_docTypeRef_DaneAsystenta", "docTypeRef_LekarzAsystenta",
    "Array_Of_docTypeRef_LekarzAsystenta", "docTypeRef_UprawnienieAsystentaDoMiejsca",
    "Array_Of_docTypeRef_UprawnienieAsystentaDoMiejsca", "docTypeRef_ZlaPodobne", "Array_Of_docTypeRef_ZlaPodobne",
    "docTypeRef_DanePlatnika", "Array_Of_docTypeRef_DanePlatnika", "docTypeRef_DaneZla", "docTypeRef_Rezultat2",
    "docTypeRef_SeriaNumerZla2", "Array_Of_docTypeRef_SeriaNumerZla2", "docTypeRef_RezultatWalidacji2",
    "docTypeRef_BladWalidacji2", "Array_Of_docTypeRef_BladWalidacji2", "docTypeRef_UPP2",
    "Array_Of_docTypeRef_UPP2", "docTypeRef_KEDU2", "docTypeRef_Dokument2", "KEDU2", "UPP2",
};

// The records named here stay registered in the 40-operation edition; NazwaPola answers null there
// for these fields.
constexpr WpisDodanegoPola kPolaDodane[] = {
    {"zalogujPodpisem2", "NumerPrawaWykonywaniaZawodu"},
    {"pobierzPlatnikowUbezpieczonego2", "MiejsceUbezpieczenia"},
    {"pobierzPlatnikowUbezpieczonego2", "DataWystawieniaZla"},
    {"pobierzSlownikPrzyczynAnulowania2", "DataObowiazywania"},
    {"pobierzDaneUbezpieczonegoResponse2", "PrzekroczonyDziennyLimitDostepow"},
    {"docTypeRef_Platnik", "MaProfilPue"},
    {"docTypeRef_PowiazaneZla", "ImieAsystenta"},
    {"docTypeRef_PowiazaneZla", "NazwiskoAsystenta"},
    {"docTypeRef_ZaswiadczenieLekarskie", "ImieAsystenta"},
    {"docTypeRef_ZaswiadczenieLekarskie", "NazwiskoAsystenta"},
    {"docTypeRef_ZaswiadczenieLekarskieKsiKorygujace", "ImieAsystenta"},
    {"docTypeRef_ZaswiadczenieLekarskieKsiKorygujace", "NazwiskoAsystenta"},
    {"docTypeRef_ZaswiadczenieLekarskieDanePelne", "ImieAsystenta"},
    {"docTypeRef_ZaswiadczenieLekarskieDanePelne", "NazwiskoAsystenta"},
    {"docTypeRef_ZaswiadczenieLekarskieDanePelne", "ZagranicznyKodPocztowy"},
    {"docTypeRef_ZaswiadczenieLekarskieDanePelne", "NazwaPanstwa"},
    {"docTypeRef_ZaswiadczenieLekarskieDanePelne", "KodPanstwa"},
    {"docTypeRef_kmdk_Adres", "ZagranicznyKodPocztowy"},
    {"docTypeRef_kmdk_Adres", "NazwaPanstwa"},
    {"docTypeRef_kmdk_Adres", "KodPanstwa"},
    {"docTypeRef_kmdk_MiejsceWykonywaniaZawodu", "IdMiejsca"},
};

// Enumeration values the newer edition appends (the older one ends before them).
struct WpisDodanejWartosci {
    const char* Typ;
    const char* Wartosc;
};
// Starsza strips these from the tail of a value list, so an entry has effect only while no value
// that stays follows it. Both older editions are built there and lose the value alike.
constexpr WpisDodanejWartosci kWartosciDodane[] = {{"StatusDrukuEnumeracja", "ELEKTRONIZOWANY"}};

// Compares contents, not pointers, and needs the whole name: with docTypeRef_UPP2 in the list,
// docTypeRef_UPP is not found.
bool Dodany(std::span<const char* const> lista, std::string_view nazwa)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char* n) { return nazwa == n; });
}

// The program type names of an operation's four classes.
bool KlasaOperacji(std::string_view typ, std::string_view op)
{
    if (typ.substr(0, op.size()) != op)
        return false;
    const std::string_view reszta = typ.substr(op.size());
    // Comparing the whole remainder keeps longer names out. After pobierzListeLekarzyAsystenta, a
    // remainder of Response2 matches and Response2020 does not.
    return reszta.empty() || reszta == "2" || reszta == "Response" || reszta == "Response2";
}

// The predicate EdycjaZla hands to Starsza: true means the 40-operation edition drops the type.
bool NalezyDoDodanych(std::string_view typ)
{
    if (Dodany(kTypyDodane, typ))
        return true;
    return std::any_of(std::begin(kOperacjeDodane), std::end(kOperacjeDodane),
                       [&](const char* op) { return KlasaOperacji(typ, op); });
}

// The newer edition's duplicate "2" records carry the fields of their
// originals: in an edition without them a member of such a record is of the
// original type.
bool Zamiennik(const std::string& typ, const std::set<std::string>& typy)
{
    // The size test comes first because back needs a non-empty string. docTypeRef_KEDU2 passes
    // when docTypeRef_KEDU is in typy; docTypeRef_DaneZla does not end in 2, so it has no original
    // to stand in for it.
    return typ.size() > 1 && typ.back() == '2' && Dodany(kTypyDodane, typ) &&
           typy.count(typ.substr(0, typ.size() - 1));
}

// The mutex and the list are function-local statics made at first use, so a registration that runs
// during static initialisation finds them ready. Code that touches Rejestr holds this mutex.
std::mutex& Blokada()
{
    static std::mutex m;
    return m;
}
std::vector<std::string>& Rejestr()
{
    static std::vector<std::string> r;
    return r;
}

} // namespace

// The pointer leads into this edition's Typy, so it holds only while the edition lives and that
// vector is unchanged. Null means the type is not registered.
const WpisTypu* EdycjaKanalu::Typ(std::string_view typ) const
{
    for (const WpisTypu& t : Typy)
        if (typ == t.Typ)
            return &t;
    return nullptr;
}

// Missing fields are looked up before renames, so a field the edition lacks gives null even when
// NazwyPol has a wire name for it. A field with neither entry goes under its program name, and the
// result is then the caller's own pole pointer.
const char* EdycjaKanalu::NazwaPola(const char* typ, const char* pole) const
{
    for (const WpisDodanegoPola& b : BezPol)
        if (std::strcmp(b.Typ, typ) == 0 && std::strcmp(b.Pole, pole) == 0)
            return nullptr;
    for (const WpisNazwyPola& n : NazwyPol)
        if (std::strcmp(n.Typ, typ) == 0 && std::strcmp(n.Pole, pole) == 0)
            return n.NazwaXml;
    return pole;
}

const char* EdycjaKanalu::ElementListy(const char* typ, const char* pole) const
{
    for (const WpisElementuListy& l : ElementyList)
        if (std::strcmp(l.Typ, typ) == 0 && std::strcmp(l.Pole, pole) == 0)
            return l.Element;
    return nullptr;
}

// Works in two steps: the ordinal picks the program's name of the value, then Literaly may replace
// it with another wire spelling. An unknown enumeration gives the empty string, like an ordinal
// out of range.
std::string EdycjaKanalu::LiteralXml(std::string_view enumeracja, std::size_t ordinal) const
{
    for (const WpisEnumeracji& e : Enumeracje) {
        if (enumeracja != e.Typ)
            continue;
        // The bound is the edition's own list, so a value cut from an older edition lies past its
        // end and yields nothing.
        if (ordinal >= e.Wartosci.size())
            return {};
        const char* wartosc = e.Wartosci[ordinal];
        for (const WpisLiteralu& l : Literaly)
            if (enumeracja == l.Typ && std::strcmp(l.Wartosc, wartosc) == 0)
                return l.Literal;
        return wartosc;
    }
    return {};
}

// Runs the ordinals through LiteralXml, so reading and writing share the same renames. The first
// match wins; of two values with one literal the second could not be read back, and SprawdzEdycje
// reports such a pair.
int EdycjaKanalu::OrdinalLiteralu(std::string_view enumeracja, std::string_view literal) const
{
    for (const WpisEnumeracji& e : Enumeracje) {
        if (enumeracja != e.Typ)
            continue;
        for (std::size_t i = 0; i < e.Wartosci.size(); ++i)
            if (LiteralXml(enumeracja, i) == literal)
                return static_cast<int>(i);
        return -1;
    }
    return -1;
}

std::span<const char* const> OperacjeDodaneW2021() { return kOperacjeDodane; }
std::span<const char* const> TypyDodaneW2021() { return kTypyDodane; }
std::span<const WpisDodanegoPola> PolaDodaneW2021() { return kPolaDodane; }

// Copies the shared tables into vectors the caller owns. Kodowanie and BezPol stay empty and
// WszystkieOpcjonalne stays false.
EdycjaKanalu Edycja2021()
{
    EdycjaKanalu e;
    e.Nazwa = kEdycja2021;
    e.PortType = kPortType;
    e.AkcjaSoap = kDomyslnaAkcjaSoap;
    const auto ops = OperacjePortu();
    e.Operacje.assign(ops.begin(), ops.end());
    const auto typy = Typy();
    e.Typy.assign(typy.begin(), typy.end());
    const auto nazwy = NazwyPol();
    e.NazwyPol.assign(nazwy.begin(), nazwy.end());
    const auto listy = ElementyList();
    e.ElementyList.assign(listy.begin(), listy.end());
    const auto enums = Enumeracje();
    e.Enumeracje.assign(enums.begin(), enums.end());
    const auto literaly = Literaly();
    e.Literaly.assign(literaly.begin(), literaly.end());
    return e;
}

namespace {

// An older edition: the newer one's tables without the types `bez` names,
// with its own slot order, encoding and fields it lacks.
EdycjaKanalu Starsza(const char* nazwa, std::span<const char* const> operacje, bool (*bez)(std::string_view),
                     std::span<const WpisDodanegoPola> bezPol)
{
    // Starting from the newer edition means that a type or rename added there reaches the older
    // ones too, unless `bez` names its type.
    const EdycjaKanalu nowsza = Edycja2021();
    EdycjaKanalu e;
    e.Nazwa = nazwa;
    e.PortType = nowsza.PortType;
    e.AkcjaSoap = nowsza.AkcjaSoap;
    e.Kodowanie = kKodowanieZla;
    e.Operacje.assign(operacje.begin(), operacje.end());
    // The predicate must also filter the renames and list elements below, or SprawdzEdycje would
    // report entries of unregistered types.
    for (const WpisTypu& t : nowsza.Typy)
        if (!bez(t.Typ))
            e.Typy.push_back(t);
    for (const WpisNazwyPola& n : nowsza.NazwyPol)
        if (!bez(n.Typ))
            e.NazwyPol.push_back(n);
    for (const WpisElementuListy& l : nowsza.ElementyList)
        if (!bez(l.Typ))
            e.ElementyList.push_back(l);
    // Taken by value because the copy's value list is shortened below. Enumerations are not
    // filtered by `bez`: dropping an enumeration type there would leave its values without a type
    // and fail the check.
    for (WpisEnumeracji en : nowsza.Enumeracje) {
        std::size_t n = en.Wartosci.size();
        // Walks back while the last value is an added one: with three values, the last of them
        // ELEKTRONIZOWANY, n goes from 3 to 2. Cutting at the tail keeps the ordinals of the
        // remaining values.
        while (n > 0 && std::any_of(std::begin(kWartosciDodane), std::end(kWartosciDodane), [&](const auto& w) {
                   return std::strcmp(w.Typ, en.Typ) == 0 && std::strcmp(w.Wartosc, en.Wartosci[n - 1]) == 0;
               }))
            --n;
        en.Wartosci = en.Wartosci.first(n);
        e.Enumeracje.push_back(en);
    }
    // Copied whole, so a literal entry for a cut value would fail the last check of SprawdzEdycje.
    e.Literaly = nowsza.Literaly;
    e.BezPol.assign(bezPol.begin(), bezPol.end());
    return e;
}

// Unlike NalezyDoDodanych, this keeps the assistants' operations and their records.
bool Bez2020(std::string_view typ)
{
    if (Dodany(kTypyBez2020, typ))
        return true;
    return std::any_of(std::begin(kOperacjeBez2020), std::end(kOperacjeBez2020),
                       [&](const char* op) { return KlasaOperacji(typ, op); });
}

} // namespace

EdycjaKanalu EdycjaZla() { return Starsza(kEdycjaZla, kOperacjeZla, NalezyDoDodanych, kPolaDodane); }

EdycjaKanalu EdycjaZus2020()
{
    EdycjaKanalu e = Starsza(kEdycja2020, kOperacje2020, Bez2020, kPolaBez2020);
    // Set after the build, since Starsza leaves the flag at its default of false.
    e.WszystkieOpcjonalne = true;
    return e;
}

// Collects the faults instead of stopping at the first, so one message can name them together. The
// set of type names must be complete before the later loops test against it.
std::vector<std::string> SprawdzEdycje(const EdycjaKanalu& edycja)
{
    std::vector<std::string> bledy;
    std::set<std::string> typy;
    for (const WpisTypu& t : edycja.Typy)
        if (!typy.insert(t.Typ).second)
            bledy.push_back(std::string("typ ") + t.Typ + " zarejestrowany dwa razy");
    std::set<std::string> operacje;
    for (const char* op : edycja.Operacje) {
        if (!operacje.insert(op).second)
            bledy.push_back(std::string("operacja ") + op + " dwa razy w porcie");
        for (const char* przyrostek : {"", "2", "Response", "Response2"})
            if (!typy.count(std::string(op) + przyrostek))
                bledy.push_back(std::string("brak typu ") + op + przyrostek + " operacji " + op);
        // A member type passes when it is registered, or when it is a "2" record whose original
        // is. The request and reply records are excepted because the loop above has already
        // reported them if missing.
        for (const std::string& t : TypyCzlonkow(edycja, op))
            if (!typy.count(t) && !Zamiennik(t, typy) && t != std::string(op) + "2" &&
                t != std::string(op) + "Response2")
                bledy.push_back("typ " + t + " członka operacji " + op + " niezarejestrowany");
    }
    for (const WpisNazwyPola& n : edycja.NazwyPol)
        if (!typy.count(n.Typ))
            bledy.push_back(std::string("nazwa pola ") + n.Pole + " niezarejestrowanego typu " + n.Typ);
    for (const WpisElementuListy& l : edycja.ElementyList)
        if (!typy.count(l.Typ))
            bledy.push_back(std::string("element listy ") + l.Pole + " niezarejestrowanego typu " + l.Typ);
    std::set<std::string> enumeracje;
    for (const WpisEnumeracji& en : edycja.Enumeracje) {
        enumeracje.insert(en.Typ);
        const WpisTypu* t = edycja.Typ(en.Typ);
        if (!t || t->Rodzaj != RodzajTypu::Enumeracja)
            bledy.push_back(std::string("wyliczenie ") + en.Typ + " nie jest zarejestrowane");
        std::set<std::string> literaly;
        // Compares wire literals after renaming, so two differently named values that share one
        // literal are caught.
        for (std::size_t i = 0; i < en.Wartosci.size(); ++i)
            if (!literaly.insert(edycja.LiteralXml(en.Typ, i)).second)
                bledy.push_back(std::string("wartość ") + edycja.LiteralXml(en.Typ, i) + " dwa razy w wyliczeniu " +
                                en.Typ);
    }
    // The reverse of the check above: without a value entry LiteralXml would give an empty text
    // for this enumeration.
    for (const WpisTypu& t : edycja.Typy)
        if (t.Rodzaj == RodzajTypu::Enumeracja && !enumeracje.count(t.Typ))
            bledy.push_back(std::string("wyliczenie ") + t.Typ + " bez wartości");
    for (const WpisLiteralu& l : edycja.Literaly) {
        const auto en = std::find_if(edycja.Enumeracje.begin(), edycja.Enumeracje.end(),
                                     [&](const WpisEnumeracji& w) { return std::strcmp(w.Typ, l.Typ) == 0; });
        if (en == edycja.Enumeracje.end() ||
            std::none_of(en->Wartosci.begin(), en->Wartosci.end(),
                         [&](const char* w) { return std::strcmp(w, l.Wartosc) == 0; }))
            bledy.push_back(std::string("literał ") + l.Literal + " nieznanej wartości " + l.Typ + "." + l.Wartosc);
    }
    return bledy;
}

void ZarejestrujEdycje(const EdycjaKanalu& edycja)
{
    // The check runs and throws before the lock is taken, so a faulty edition leaves the registry
    // as it was.
    const std::vector<std::string> bledy = SprawdzEdycje(edycja);
    if (!bledy.empty()) {
        std::string opis = "Interfejs kanału ZUS " + edycja.Nazwa + ": ";
        for (std::size_t i = 0; i < bledy.size(); ++i)
            opis += (i ? "; " : "") + bledy[i];
        throw Error(opis);
    }
    std::lock_guard<std::mutex> lock(Blokada());
    auto& r = Rejestr();
    // Identity is the name alone: another edition with the same Nazwa is checked but not entered
    // again.
    if (std::find(r.begin(), r.end(), edycja.Nazwa) == r.end())
        r.push_back(edycja.Nazwa);
}

std::vector<std::string> ZarejestrowaneEdycje()
{
    std::lock_guard<std::mutex> lock(Blokada());
    // The copy is made before the lock is released, so the caller can walk it while other threads
    // register.
    return Rejestr();
}

bool ZarejestrujPrzyStarcie(const EdycjaKanalu& edycja)
{
    // Turns a failed check into a message, so one faulty edition does not stop the start.
    // Exceptions not derived from Error pass through.
    try {
        ZarejestrujEdycje(edycja);
        return true;
    } catch (const Error& e) {
        ErrorMessage(std::string("Błąd przy starcie programu: ") + e.what());
        return false;
    }
}

void ZarejestrujEdycjeZla() { ZarejestrujPrzyStarcie(EdycjaZla()); }
void ZarejestrujEdycjeZus2020() { ZarejestrujPrzyStarcie(EdycjaZus2020()); }

} // namespace qel::zus
