/*
 * Loads the chart of accounts of one APodmiot and year from SkladnikiKont into memory, as a tree
 * under a single root plus separate dictionary trees, and translates between key strings such as
 * ";5;8" and symbols, names and SQL conditions. A component of Rodzaj "W" stands for a dictionary:
 * both directions step through it into the dictionary's components and may then go on with the
 * children of the "W" itself. The constructor loads at once; ZmienianoPlanKont stamps an edit in
 * the database, and OdswiezPlanKont compares that stamp to decide on a reload. A reload frees the
 * old trees, so component pointers must not be kept across it. Describing an account also fills
 * member fields with by-products, which the next description resets.
 */
#include "PlanKont.h"

#include "PodmiotyNazwy.h"
#include "QelModuleWork.h"
#include "QelSessions.h"
#include "dKontaKsiegowe.h"
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelSalda.h"
#include "QelSqlText.h"
#include "QelText.h"
#include "dSystem.h"

#include <unordered_set>

namespace qel {

namespace {

constexpr const char* kBladStruktury = "Błąd struktury planu kont";

// For these values of Rodzaj, Dotyczy is the key of an object whose name is read by
// NazwaPodmiotuWZapytaniu. "W" is left out because its Dotyczy is the key of a dictionary.
bool JestObiektem(const std::string& rodzaj)
{
    return rodzaj == "K" || rodzaj == "M" || rodzaj == "R" || rodzaj == "P" || rodzaj == "C";
}

// The subset of object kinds whose TypPozycji Opisz passes on; "M" and "R" are objects without it.
bool JestRozrachunkowy(const std::string& rodzaj) { return rodzaj == "K" || rodzaj == "P" || rodzaj == "C"; }

// The component of the current row; its children come later.
std::unique_ptr<TOpisDefinicjiKonta> Skladnik(TQelClientDataSet& q)
{
    auto r = std::make_unique<TOpisDefinicjiKonta>();
    r->Klucz = FieldInt(q, "KLUCZ");
    r->Rok = static_cast<int>(FieldInt(q, "ROK"));
    r->Typ = TrimmedText(q, "TYP");
    r->Rodzaj = TrimmedText(q, "RODZAJ");
    r->Nazwa = Trim(TranslateDOS852(FieldText(q, "NAZWA"), false));
    r->Symbol = TrimmedText(q, "SYMBOL");
    r->Bilans = TrimmedText(q, "BILANS");
    r->Nadrzedny = FieldInt(q, "NADRZEDNY");
    r->Dotyczy = FieldInt(q, "DOTYCZY");
    r->TypPozycji = TrimmedText(q, "TYPPOZYCJI");
    return r;
}

const std::string kPola = "SELECT klucz, rok, typ, rodzaj, nazwa, symbol, bilans, nadrzedny, dotyczy, typpozycji";
const std::string kKolumny = kPola + " FROM SkladnikiKont";

// A column of the program's own: a plain or qualified name.
void SprawdzKolumne(const std::string& pole)
{
    // The name goes into SQL as text and cannot be a parameter, so each part between dots must be
    // an identifier. The loop tests at the bottom so that an empty name is checked too.
    std::string reszta = pole;
    do {
        if (!IsValidSqlIdentifier(CutToken(reszta, ".")))
            throw Error("Błędna nazwa kolumny: " + pole);
    } while (!reszta.empty());
}

} // namespace

// ---- TListaSkladnikow -------------------------------------------------------

TOpisDefinicjiKonta* TListaSkladnikow::ZKluczem(std::int64_t klucz) const
{
    auto it = byKey_.find(klucz);
    return it == byKey_.end() ? nullptr : it->second;
}

TOpisDefinicjiKonta* TListaSkladnikow::ZSymbolem(const std::string& symbol) const
{
    // Symbols have no index: this scans in list order, and the first of equal symbols wins.
    for (const auto& r : items_)
        if (r->Symbol == symbol)
            return r.get();
    return nullptr;
}

// Takes ownership and returns a reference that stays valid while the list grows, since the objects
// are on the heap. With a repeated key the index keeps the first component, while the list holds
// both.
TOpisDefinicjiKonta& TListaSkladnikow::Dodaj(std::unique_ptr<TOpisDefinicjiKonta> skladnik)
{
    TOpisDefinicjiKonta& r = *skladnik;
    byKey_.emplace(r.Klucz, &r);
    items_.push_back(std::move(skladnik));
    return r;
}

void TListaSkladnikow::Wyczysc()
{
    // The index holds bare pointers into items_, so it is emptied before the objects are freed.
    byKey_.clear();
    items_.clear();
}

// Parameter text in sections of letter=name lines. TekstRodzaju falls back on it when the
// program's parameters have no text for a kind.
std::string SlownikiPlanuKontTekst()
{
    return "[TypySkladnikowKont]\n"
           "P=Plan kont\nK=Składnik konta\nD=Definicja słownika\nS=Składnik słownika\n"
           "[RodzajeSkladnikowKont]\n"
           "S=Syntetyka\nA=Analityka\nW=Wykaz słownikowy\nK=Kontrahenci\nP=Pracownicy\nC=Osoby fizyczne\nM=MPK\n"
           "R=Środki trwałe\n"
           "[TypyKsiegoweKont]\n"
           "A=Aktywne\nP=Pasywne\nJ=Jednostronne\nD=Dwustronne\nW=Wynikowe\nZ=Pozabilansowe\n"
           "[TypyPozycjiKsiegowych]\n"
           "N=Należność\nZ=Zobowiązanie\n";
}

// ---- TPlanKont ----------------------------------------------------------------

TPlanKont::TPlanKont(TdmSystem& system, std::int64_t APodmiot, int ARok, const TQelParamList* Params)
    : system_(system), params_(Params), podmiot_(APodmiot), rok_(ARok),
      queryOpisu_(std::make_unique<TQelClientDataSet>())
{
    queryOpisu_->Name = "QueryOpisuDotyczyKonta";
    queryOpisu_->SetProvider(&system_.GeneralProvider());
    // The load reads object names through queryOpisu_, so its provider has to be set by now.
    WczytajPlanKont();
}

TPlanKont::~TPlanKont()
{
    WyczyscPlanKont();
    queryOpisu_->Close();
}

void TPlanKont::WyczyscPlanKont()
{
    syntetyka_.reset();
    slowniki_.Wyczysc();
}

TDateTime TPlanKont::CzasSerwera()
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    DataSetField* f = q.QuickExecSQL("SELECT czas FROM Czas_serwera", "CZAS");
    const TDateTime czas = f ? f->AsDateTime() : 0;
    q.Close();
    return czas;
}

// Rebuilds everything from the database in three steps: root, dictionaries, then the remaining
// components, which are collected first and linked afterwards. A missing root leaves an empty plan
// without an error; a broken parent link throws.
void TPlanKont::WczytajPlanKont()
{
    WyczyscPlanKont();
    zmiany_ = false;
    ostatniOdczyt_ = CzasSerwera();
    const std::string warunek = " AND " + WarunekPodmiotuFinansowego(podmiot_);
    const std::vector<Variant> rok{Variant(static_cast<std::int64_t>(rok_))};
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    // Closes the query on the early return and when an exception leaves the load, not just at the
    // normal end.
    struct Zamknij {
        TQelClientDataSet& q;
        ~Zamknij() { q.Close(); }
    } zamknij{q};

    q.QuickExecSQL(kPola + ", zmieniano FROM SkladnikiKont WHERE typ = 'P' AND rodzaj = 'S' AND rok = ?" +
                       warunek + " ORDER BY nazwa",
                   {}, rok);
    if (q.IsEmpty())
        return;
    ostatniaZmiana_ = FieldDate(q, "ZMIENIANO");
    syntetyka_ = Skladnik(q);
    const std::int64_t korzen = syntetyka_->Klucz;

    // Every record read, by key, for finding parents.
    std::unordered_map<std::int64_t, TOpisDefinicjiKonta*> wszystkie{{korzen, syntetyka_.get()}};
    // Dictionaries are loaded before the components because a "W" component takes its description
    // from the dictionary's name during linking. They are also entered as possible parents.
    q.QuickExecSQL(kKolumny + " WHERE typ = 'D' AND rok = ?" + warunek + " ORDER BY nazwa", {}, rok);
    for (q.First(); !q.Eof(); q.Next()) {
        TOpisDefinicjiKonta& d = slowniki_.Dodaj(Skladnik(q));
        wszystkie.emplace(d.Klucz, &d);
    }

    // All rows first, then each hung on its parent by key: a parent whose key
    // is not smaller than its children's is found as well.
    std::vector<std::unique_ptr<TOpisDefinicjiKonta>> wczytane;
    // Children are appended to their parent in the order read, so sorting by symbol here and
    // within each parent below is what sets the order of siblings.
    q.QuickExecSQL(kKolumny + " WHERE nadrzedny = ? AND rok = ?" + warunek + " ORDER BY symbol", {},
                   {Variant(korzen), rok[0]});
    for (q.First(); !q.Eof(); q.Next())
        wczytane.push_back(Skladnik(q));
    q.QuickExecSQL(kKolumny + " WHERE nadrzedny > 0 AND nadrzedny <> ? AND rok = ?" + warunek +
                       " ORDER BY nadrzedny, symbol",
                   {}, {Variant(korzen), rok[0]});
    for (q.First(); !q.Eof(); q.Next())
        wczytane.push_back(Skladnik(q));
    q.Close();
    // The index keeps the objects' addresses. Moving a unique_ptr into its parent later does not
    // move the object, so these pointers hold throughout the linking.
    for (const auto& r : wczytane)
        wszystkie.emplace(r->Klucz, r.get());

    for (auto& r : wczytane) {
        auto rodzic = wszystkie.find(r->Nadrzedny);
        if (rodzic == wszystkie.end())
            throw Error(kBladStruktury);
        // A parent chain that comes back to the row is no tree either.
        for (const TOpisDefinicjiKonta* p = rodzic->second; p && p != syntetyka_.get();) {
            if (p == r.get())
                throw Error(kBladStruktury);
            auto dalej = wszystkie.find(p->Nadrzedny);
            p = dalej == wszystkie.end() || p->Nadrzedny <= 0 ? nullptr : dalej->second;
        }
        TOpisDefinicjiKonta& s = *r;
        // Object names are looked up once here and kept in the component, so Opisz can use them
        // for fixed objects without a query. A "W" whose dictionary is not loaded just keeps an
        // empty description.
        if (s.Dotyczy > 0) {
            if (JestObiektem(s.Rodzaj))
                s.OpisDotyczy = NazwaPodmiotuWZapytaniu(*queryOpisu_, s.Rodzaj, s.Dotyczy);
            else if (s.Rodzaj == "W")
                if (const TOpisDefinicjiKonta* d = slowniki_.ZKluczem(s.Dotyczy))
                    s.OpisDotyczy = d->Nazwa;
        }
        // Ownership passes to the parent here and r becomes empty, so nothing after this may use
        // it.
        rodzic->second->Podrzedne.Dodaj(std::move(r));
    }
    queryOpisu_->Close();
}

// True when the root has accounts. With ABezKont a bare root is enough too, provided the previous
// year has fewer than 2 components: for 2024, one row in 2023 gives true and two give false.
bool TPlanKont::JestDefinicjaPlanuKont(bool ABezKont)
{
    if (!syntetyka_)
        return false;
    if (!syntetyka_->Podrzedne.Empty())
        return true;
    if (!ABezKont)
        return false;
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    DataSetField* f = q.QuickExecSQL("SELECT COUNT(*) AS ILE FROM SkladnikiKont WHERE rok = ?", "ILE",
                                     {Variant(static_cast<std::int64_t>(rok_ - 1))});
    const std::int64_t ile = f ? f->AsInteger() : 0;
    q.Close();
    return ile < 2;
}

// Marks the plan as changed, here and for other holders of it. They see a stamp newer than their
// own; this object has already taken over the stamp, so zmiany_ is what makes its next refresh
// reload.
void TPlanKont::ZmienianoPlanKont()
{
    zmiany_ = true;
    const TDateTime stempel = CzasSerwera();
    ostatniaZmiana_ = stempel;
    const std::string warunek = " AND " + WarunekPodmiotuFinansowego(podmiot_);
    const Variant rok(static_cast<std::int64_t>(rok_));
    // The stamp and the removal of the year's WykazKont rows commit together, so no one sees a new
    // stamp beside the old list.
    system_.RunTransaction([&] {
        TQelClientDataSet q;
        q.SetProvider(&system_.GeneralProvider());
        q.QuickExecSQL("UPDATE SkladnikiKont SET zmieniano = ? WHERE typ = 'P' AND rok = ?" + warunek, {},
                       {Variant::FromDateTime(stempel), rok});
        q.QuickExecSQL("DELETE FROM WykazKont WHERE rok = ?" + warunek, {}, {rok});
    });
}

// Returns true only when the plan was reloaded, after which earlier component pointers are
// dangling. During an edit it does nothing, even with Zawsze, so the tree being edited is not
// replaced.
bool TPlanKont::OdswiezPlanKont(bool Zawsze)
{
    if (wCzasieEdycji_)
        return false;
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    DataSetField* f = q.QuickExecSQL("SELECT zmieniano FROM SkladnikiKont WHERE typ = 'P' AND rok = ? AND " +
                                         WarunekPodmiotuFinansowego(podmiot_),
                                     "ZMIENIANO", {Variant(static_cast<std::int64_t>(rok_))});
    const TDateTime stempel = f && !q.IsEmpty() ? f->AsDateTime() : 0;
    q.Close();
    if (!Zawsze && !(stempel > ostatniaZmiana_) && !zmiany_)
        return false;
    // Kept here as well because the load sets the stamp only when it finds a root.
    ostatniaZmiana_ = stempel;
    WczytajPlanKont();
    return true;
}

// Copies the plan into the year rok_ + 1 inside a write transaction the caller has opened. The
// order matters: lock, refresh, check for collisions, and only then write. An empty plan returns
// without copying anything.
void TPlanKont::KopiujDoNastepnegoRoku(std::int64_t ASyntetyka)
{
    if (!system_.WriteTransactionOpen())
        throw Error(KomunikatyKontKsiegowych::PozaTransakcja);
    const int nastepny = rok_ + 1;
    // One workstation at a time copies into the next year; the other one
    // then finds the copy and is refused.
    LockResourceInTransaction(system_, "PLANKONT." + std::to_string(podmiot_) + "." + std::to_string(nastepny));
    // Done after the lock so that the copy starts from the current plan, not from one loaded
    // before others changed it.
    OdswiezPlanKont(false);
    if (!syntetyka_)
        return;

    // Nothing is written when a component to be copied stands in the next
    // year already, or a root does while this year's is copied.
    std::unordered_set<std::int64_t> zajete;
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    q.QuickExecSQL("SELECT klucz FROM SkladnikiKont WHERE rok = ?", {}, {Variant(static_cast<std::int64_t>(nastepny))});
    for (q.First(); !q.Eof(); q.Next())
        zajete.insert(FieldInt(q, "KLUCZ"));
    // A root in the next year is an obstacle only when the whole plan is copied, that is with
    // ASyntetyka 0.
    const bool korzen = ASyntetyka == 0 &&
                        RowExists(q, "SELECT FIRST 1 1 FROM SkladnikiKont WHERE typ = 'P' AND rok = ? AND " +
                                         WarunekPodmiotuFinansowego(podmiot_),
                                  {Variant(static_cast<std::int64_t>(nastepny))});
    q.Close();
    // Walks a subtree looking for keys taken in the next year. The flag exempts only the starting
    // component: its descendants are always tested. With a nonzero ASyntetyka the root is passed
    // as exempt, since it may already stand there.
    std::function<bool(const TOpisDefinicjiKonta&, bool)> kolizja = [&](const TOpisDefinicjiKonta& r, bool kopiuj) {
        if (kopiuj && zajete.count(r.Klucz))
            return true;
        for (int i = 0; i < r.Podrzedne.Count(); ++i)
            if (kolizja(r.Podrzedne[i], true))
                return true;
        return false;
    };
    bool istnieje = korzen || kolizja(*syntetyka_, ASyntetyka == 0);
    for (int i = 0; i < slowniki_.Count() && !istnieje; ++i)
        istnieje = kolizja(slowniki_[i], true);
    if (istnieje)
        throw Error(KomunikatyKontKsiegowych::PlanKontIstnieje(nastepny));

    TdmKontaKsiegowe dm(system_);
    dm.KopiowaniePlanuKont = true;
    dm.Rok = nastepny;
    dm.Podmiot = podmiot_;
    // Dictionaries are copied first, then the account tree, and the financial definitions last.
    for (int i = 0; i < slowniki_.Count(); ++i)
        KopiujSkladnikDoNastepnegoRoku(podmiot_, 0, slowniki_[i], true, dm);
    if (ASyntetyka == 0)
        KopiujSkladnikDoNastepnegoRoku(podmiot_, 0, *syntetyka_, true, dm);
    else
        KopiujSkladnikDoNastepnegoRoku(podmiot_, ASyntetyka, *syntetyka_, false, dm);
    KopiujDefinicjeFinansowe(system_, rok_, podmiot_);
}

// ---- key strings -------------------------------------------------------------

std::string TPlanKont::TekstRodzaju(const std::string& rodzaj) const
{
    std::string t;
    if (params_)
        t = Trim(params_->ReadAsString("RodzajeSkladnikowKont", rodzaj));
    // Reached without parameters or when they give only blanks. The built-in text is parsed once
    // and shared by all later calls.
    if (t.empty()) {
        static const TQelParamList wbudowane(SlownikiPlanuKontTekst());
        t = wbudowane.ReadAsString("RodzajeSkladnikowKont", rodzaj);
    }
    return t;
}

std::string TPlanKont::OpisDotyczyKonta(const std::string& typ, std::int64_t dotyczy)
{
    if (dotyczy <= 0)
        return {};
    if (typ == "W") {
        DataSetField* f = queryOpisu_->QuickExecSQL(
            "SELECT nazwa FROM SkladnikiKont WHERE klucz = ? AND rok = ? AND " + WarunekPodmiotuFinansowego(podmiot_),
            "NAZWA", {Variant(dotyczy), Variant(static_cast<std::int64_t>(rok_))});
        // The name is copied out before Close, because f belongs to the open query.
        std::string nazwa = f && !queryOpisu_->IsEmpty() ? Trim(TranslateDOS852(f->AsString(), false)) : "";
        queryOpisu_->Close();
        return nazwa;
    }
    std::string nazwa = NazwaPodmiotuWZapytaniu(*queryOpisu_, typ, dotyczy);
    queryOpisu_->Close();
    return nazwa;
}

bool TPlanKont::SymbolNazwaKonta(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy,
                                 TOpisKonta& o, bool /*KomBledu*/, bool OpiszKonto)
{
    // An empty function tells Opisz not to look up object names; it then puts "..." in their
    // place.
    if (!OpiszKonto)
        return Opisz(klucze, typDotyczy, dotyczy, o, nullptr);
    return Opisz(klucze, typDotyczy, dotyczy, o,
                 [this](const std::string& typ, std::int64_t d) { return OpisDotyczyKonta(typ, d); });
}

bool TPlanKont::SymbolNazwaKonta(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy,
                                 TOpisKonta& o, const TZrodloOpisuDotyczy& OpisDotyczy)
{
    return Opisz(klucze, typDotyczy, dotyczy, o, OpisDotyczy);
}

// Walks the tree one key per level and builds symbol and names on the way. True means that all
// keys were used up, not that the account can be posted to: that is ewidencja, set only when the
// walk ends at a component without children. With key 5 as "201" and key 8 a Typ "K" component of
// Rodzaj "K", ";5;8" gives the symbol "201-K".
bool TPlanKont::Opisz(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy, TOpisKonta& o,
                      const TZrodloOpisuDotyczy& OpisDotyczy)
{
    const bool OpiszKonto = static_cast<bool>(OpisDotyczy);
    // These fields describe the last account only. They are reset before the early return below,
    // so an empty key string does not leave the previous account's values.
    typDotyczyZeStruktury_.clear();
    dotyczyZeStruktury_ = 0;
    typPozycji_.clear();
    opisDotyczy_.clear();
    nazwaBezDotyczy_.clear();
    analitykaBezDotyczy_.clear();
    o = TOpisKonta{};
    // Nothing to describe counts as success with empty outputs. The check also guarantees a first
    // character, which is dropped next as the leading separator.
    if (!syntetyka_ || rok_ <= 0 || klucze.empty())
        return true;

    // A failure leaves the outputs as far as they were filled; no message
    // leaves the operation.
    std::string reszta = klucze.substr(1);
    const TListaSkladnikow* L = &syntetyka_->Podrzedne;
    // Holds the children of a "W" while its dictionary is being walked; null at other times.
    const TListaSkladnikow* C = nullptr;
    for (;;) {
        // Checked before the next key is read, so a surplus key stays in reszta and makes the
        // result false.
        if (L->Empty()) {
            o.ewidencja = true;
            break;
        }
        const TOpisDefinicjiKonta& pierwszy = (*L)[0];
        // A "W" uses up no key. The list is swapped for the dictionary's components and the loop
        // starts again with the same key text.
        if (pierwszy.Rodzaj == "W") {
            const TOpisDefinicjiKonta* slownik = slowniki_.ZKluczem(pierwszy.Dotyczy);
            if (!slownik)
                return false;
            L = &slownik->Podrzedne;
            C = &pierwszy.Podrzedne;
            continue;
        }
        // A missing, zero or unreadable key ends the walk above the lowest level, so ewidencja
        // stays false.
        const std::int64_t klucz = StrToIntDef(CutToken(reszta, ";"), 0);
        if (klucz == 0)
            break;
        const TOpisDefinicjiKonta* R = L->ZKluczem(klucz);
        if (!R)
            return false;

        std::string text = R->Symbol;
        std::string result = R->Nazwa;
        if (R->Rodzaj == "S")
            o.bilans = R->Bilans;
        // The first component with a fixed object wins; typPozycji_ below is overwritten by each
        // deeper settlement component.
        if (dotyczyZeStruktury_ == 0 && R->Dotyczy > 0) {
            typDotyczyZeStruktury_ = R->Rodzaj;
            dotyczyZeStruktury_ = R->Dotyczy;
        }
        if (JestRozrachunkowy(R->Rodzaj))
            typPozycji_ = R->TypPozycji;
        const bool obiekt = JestObiektem(R->Rodzaj);
        if (obiekt) {
            if (!typDotyczy.empty() && typDotyczy != R->Rodzaj)
                return false;
            // Outside Typ "K" the component has its own object, named at load. A "K" component
            // stands for whichever object the caller passes, so its symbol is the kind letter and
            // its name comes from dotyczy.
            if (R->Typ != "K") {
                result = R->OpisDotyczy;
                o.dnazwa = result;
            } else {
                text = R->Rodzaj;
                if (!OpiszKonto)
                    result = "...";
                else if (dotyczy <= 0)
                    result = TekstRodzaju(R->Rodzaj);
                else {
                    result = OpisDotyczy(typDotyczy.empty() ? R->Rodzaj : typDotyczy, dotyczy);
                    opisDotyczy_ = result;
                    o.dnazwa = result;
                }
            }
        }
        AppendWithSeparator(o.symbol, "-", text);
        AppendWithSeparator(o.nazwa, ", ", result);
        // With dotyczy given, object names are left out here, so the text suits any object. The
        // analytic variant also skips the first level: snazwa is still empty then, which is why it
        // is set only afterwards.
        if (dotyczy <= 0 || !obiekt) {
            AppendWithSeparator(nazwaBezDotyczy_, ", ", result);
            if (!o.snazwa.empty())
                AppendWithSeparator(analitykaBezDotyczy_, ", ", result);
        }
        if (o.snazwa.empty())
            o.snazwa = result;
        o.anazwa = result;

        // After a dictionary component (Typ "S") the path goes on under the "W" that led into the
        // dictionary, otherwise under the component itself. C is then cleared because it applies
        // to that one step.
        if (R->Typ == "S" && C)
            L = C;
        else
            L = &R->Podrzedne;
        C = nullptr;
    }
    return reszta.empty();
}

bool TPlanKont::SymbolNazwaKonta(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy,
                                 std::string& symbol, std::string& nazwa, std::string& anazwa, std::string& bilans,
                                 bool& ewidencja, bool KomBledu, bool OpiszKonto)
{
    TOpisKonta o;
    const bool wynik = SymbolNazwaKonta(klucze, typDotyczy, dotyczy, o, KomBledu, OpiszKonto);
    // Copied on failure too, so the caller gets the part described up to the faulty key.
    symbol = o.symbol;
    nazwa = o.nazwa;
    anazwa = o.anazwa;
    bilans = o.bilans;
    ewidencja = o.ewidencja;
    return wynik;
}

std::string TPlanKont::SymbolKontaZKluczy(const std::string& klucze, const std::string& typDotyczy,
                                          std::int64_t dotyczy)
{
    TOpisKonta o;
    // Unlike the overloads with outputs, a failed walk gives an empty text here, not a partial
    // symbol.
    return SymbolNazwaKonta(klucze, typDotyczy, dotyczy, o, false, false) ? o.symbol : std::string();
}

std::string TPlanKont::NazwaKontaZKluczy(const std::string& klucze, const std::string& typDotyczy,
                                         std::int64_t dotyczy)
{
    TOpisKonta o;
    return SymbolNazwaKonta(klucze, typDotyczy, dotyczy, o, false, true) ? o.nazwa : std::string();
}

TOpisDefinicjiKonta* TPlanKont::OpisSyntetyki(const std::string& AKlucze) const
{
    std::string klucze = AKlucze;
    const std::int64_t klucz = PierwszyKluczKonta(klucze);
    if (klucz <= 0 || !syntetyka_)
        return nullptr;
    // The plan keeps ownership; the pointer is good until the next load.
    return syntetyka_->Podrzedne.ZKluczem(klucz);
}

std::string TPlanKont::SlownikSlownikow(const std::string& ARodzaj) const
{
    std::string wynik;
    for (int i = 0; i < slowniki_.Count(); ++i) {
        const TOpisDefinicjiKonta& d = slowniki_[i];
        // Builds "key=name" lines in dictionary order; an empty ARodzaj takes every dictionary.
        if (ARodzaj.empty() || d.Rodzaj == ARodzaj)
            wynik += IntToStr(d.Klucz) + "=" + d.Nazwa + "\n";
    }
    return wynik;
}

// ---- templates -----------------------------------------------------------------

const TOpisDefinicjiKonta& TPlanKont::SlownikSkladnika(const TOpisDefinicjiKonta& W) const
{
    // Translating a template throws when the dictionary is absent, whereas Opisz just returns
    // false.
    const TOpisDefinicjiKonta* d = slowniki_.ZKluczem(W.Dotyczy);
    if (!d)
        throw Error("Brak słownika " + IntToStr(W.Dotyczy) + " składnika konta " + W.Symbol + " : " + W.Nazwa);
    return *d;
}

bool TPlanKont::SkladnikPasujeDoObiektu(const TOpisDefinicjiKonta& R, const std::string& TypDotyczy,
                                        std::int64_t dotyczy) const
{
    if (R.Rodzaj == "S" || R.Rodzaj == "A" || Trim(TypDotyczy).empty())
        return true;
    if (Trim(TypDotyczy) != R.Rodzaj)
        return false;
    // Three fits: no object given and the component has a fixed one; an object given and an open
    // "K" component; or the same object. For dotyczy 15, a component with Dotyczy 15 fits and so
    // does a "K" one with 0, but one with 7 does not.
    return (dotyczy == 0 && R.Dotyczy > 0) || (dotyczy > 0 && R.Dotyczy == 0 && R.Typ == "K") ||
           (dotyczy > 0 && dotyczy == R.Dotyczy);
}

// Turns a symbol path into keys recursively, one segment between dashes per level. "201-1" becomes
// the key of "201" followed by that of "1" below it, each with a leading ";".
std::string TPlanKont::KluczeZSymboli(std::string tekst, const TListaSkladnikow* L, const TListaSkladnikow* C,
                                      const std::string& TypDotyczy, std::int64_t dotyczy)
{
    // A lone "W" has no segment of its own, so the text is passed on uncut to its dictionary, with
    // the "W"'s children as the continuation C.
    if (L->Count() == 1 && (*L)[0].Typ == "K" && (*L)[0].Rodzaj == "W")
        return KluczeZSymboli(tekst, &SlownikSkladnika((*L)[0]).Podrzedne, &(*L)[0].Podrzedne, TypDotyczy, dotyczy);
    const std::string segment = CutToken(tekst, "-");
    if (segment.empty())
        return {};
    const TOpisDefinicjiKonta* R = nullptr;
    // The symbol alone is not enough: equal symbols are told apart by the object, and the first
    // that fits is taken.
    for (int i = 0; i < L->Count() && !R; ++i)
        if ((*L)[i].Symbol == segment && SkladnikPasujeDoObiektu((*L)[i], TypDotyczy, dotyczy))
            R = &(*L)[i];
    if (!R)
        return {};
    const TListaSkladnikow* N = R->Typ == "S" && C ? C : &R->Podrzedne;
    const std::string klucz = ";" + KluczSkladnika(R->Klucz);
    if (tekst.empty())
        return klucz;
    // Segments are left but there is no level below to match them.
    if (N->Empty())
        return {};
    return klucz + KluczeZSymboli(tekst, N, nullptr, TypDotyczy, dotyczy);
}

std::string TPlanKont::SzablonDoKluczy(const std::string& szablon, const std::string& TypDotyczy,
                                       std::int64_t dotyczy)
{
    // Only the part before the first space, "?" or "|" is translated: "201-1 ?" gives "201-1".
    // Without such a character npos keeps the whole text.
    const std::string glowa = szablon.substr(0, szablon.find_first_of(" ?|"));
    if (glowa.empty() || !syntetyka_)
        return {};
    return KluczeZSymboli(glowa, &syntetyka_->Podrzedne, nullptr, TypDotyczy, dotyczy);
}

std::string TPlanKont::SyntetykaDoKluczy(const std::string& szablon) const
{
    std::string glowa = Trim(szablon);
    // A template starting with a digit is cut to its first segment, but "?" stays as a mask:
    // "20?-1" gives "20?", which can match several accounts. Other texts are used whole.
    if (!glowa.empty() && glowa[0] >= '0' && glowa[0] <= '9')
        glowa = glowa.substr(0, glowa.find_first_of(" -|"));
    if (glowa.empty() || !syntetyka_)
        return {};
    std::string wynik;
    const TListaSkladnikow& L = syntetyka_->Podrzedne;
    for (int i = 0; i < L.Count(); ++i)
        if (L[i].Rodzaj == "S" && PasujeDoMaski(L[i].Symbol, glowa, '?', '|'))
            AppendWithSeparator(wynik, ";", KluczSkladnika(L[i].Klucz));
    return wynik;
}

// Builds an OR condition on column pole from templates separated by ";". Each is tried as an exact
// path first and, if that gives no keys, as a mask over the first-level accounts. An empty
// template list gives an empty condition with NiePasuje false, which tells it apart from a
// template that fits nothing.
std::string TPlanKont::ListaSzablonowDoKluczy(const std::string& pole, const std::string& szablon,
                                              const std::string& TypDotyczy, std::int64_t dotyczy, bool* NiePasuje)
{
    if (NiePasuje)
        *NiePasuje = false;
    SprawdzKolumne(pole);
    std::string warunek;
    auto dodaj = [&](const std::string& klucze) {
        AppendWithSeparator(warunek, " OR ", pole + " LIKE '%" + klucze + "%' ");
    };
    std::string reszta = szablon;
    while (!reszta.empty()) {
        const std::string pozycja = Trim(CutToken(reszta, ";"));
        if (pozycja.empty())
            break;
        const std::string klucze = SzablonDoKluczy(pozycja, TypDotyczy, dotyczy);
        if (!klucze.empty()) {
            dodaj(klucze);
            continue;
        }
        std::string syntetyki = SyntetykaDoKluczy(pozycja);
        if (syntetyki.empty()) {
            // One template fitting nothing empties the condition.
            if (NiePasuje)
                *NiePasuje = true;
            return {};
        }
        // SyntetykaDoKluczy joins keys without a leading ";", so it is put back. It keeps the
        // pattern from matching the tail of a longer key.
        while (!syntetyki.empty())
            dodaj(";" + CutToken(syntetyki, ";"));
    }
    // The parentheses keep the ORs together when the caller joins this to other conditions with
    // AND.
    return warunek.empty() ? std::string() : " ( " + warunek + " ) ";
}

} // namespace qel
