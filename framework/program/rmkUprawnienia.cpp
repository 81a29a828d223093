/*
 * Loads a holder's rights from PRAWA_UZYTKOWNIKOW into two maps, lets an editor change one of them
 * within limits, and writes the difference back. TdmUprawnienia opens the transactions and owns
 * the TrmkUprawnienia model, which does the checking on values keyed by tab, right and unit.
 * Otworz has to run first, since it creates the model that Zapisz, ZProfilu and ZOsoby
 * dereference. Edits touch only biezace_ until Zapisz compares it with zapisane_. A known right
 * missing from a map stands at its catalogue default.
 */
#include "rmkUprawnienia.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelText.h"

#include <utility>

namespace qel {

namespace {

// Cuts a "CODE=Text" entry at the first '=' and normalises the left part: " seek =View" gives
// "SEEK". A text without '=' is taken whole as the code.
std::string Kod(const std::string& tekst)
{
    const auto rowna = tekst.find('=');
    return UpperCase(Trim(rowna == std::string::npos ? tekst : tekst.substr(0, rowna)));
}

} // namespace

// Relies on RightScale running from lowest to highest with the index equal to the rank, so the
// last entry is the top value. Returns the scale's own spelling of the code, or an empty string
// when the editor's value has no rank in this kind.
std::string NajwyzszaDozwolona(const EdytujacyUprawnienia& kto, const RightDefinition& prawo, const KluczPrawa& klucz)
{
    const std::vector<std::string>& skala = RightScale(prawo.kind);
    if (kto.sysdba)
        return skala.back();
    // The unit is part of the key: a value the editor holds for unit 5 says nothing about unit 7,
    // where his limit falls back to the right's default.
    const auto wlasna = kto.wlasne.find(klucz);
    const std::string wartosc = wlasna != kto.wlasne.end() ? wlasna->second : prawo.defaultValue;
    const int pozycja = RightValueRank(prawo.kind, wartosc);
    return pozycja < 0 ? std::string() : skala[static_cast<std::size_t>(pozycja)];
}

std::vector<std::string> DozwoloneWartosci(const EdytujacyUprawnienia& kto, const RightDefinition& prawo,
                                           const KluczPrawa& klucz)
{
    const std::string najwyzsza = NajwyzszaDozwolona(kto, prawo, klucz);
    std::vector<std::string> wynik;
    if (najwyzsza.empty())
        return wynik;
    // A value equal to the editor's own passes too, and the entries keep the order and full text
    // of RightValueTexts.
    for (const std::string& tekst : RightValueTexts(prawo.kind))
        if (CompareRightValues(prawo.kind, Kod(tekst), najwyzsza) <= 0)
            wynik.push_back(tekst);
    return wynik;
}

TrmkUprawnienia::TrmkUprawnienia(std::vector<RightsTab> katalog, EdytujacyUprawnienia kto)
    : katalog_(std::move(katalog)), kto_edytuje_(std::move(kto))
{
}

// Codes and values are trimmed and upper-cased here because Definicja and the later comparisons
// match exact upper-case text. Rows with a NULL or blank value are left out, so such a right reads
// as its default.
std::map<KluczPrawa, std::string> TrmkUprawnienia::WartosciZapisane(Transaction& tr, char kto, int osoba)
{
    std::map<KluczPrawa, std::string> wynik;
    Statement st(tr, "SELECT ZAKLADKA, PRAWO, DOTYCZY, WARTOSC FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = ?");
    st.SetParams({Variant(osoba), Variant(std::string(1, kto))});
    for (ResultSet rows = st.Open(); rows.Next();) {
        const std::string wartosc = rows.IsNull(3) ? std::string() : UpperCase(Trim(rows.Value(3).AsString()));
        if (wartosc.empty())
            continue;
        KluczPrawa klucz{UpperCase(Trim(rows.Value(0).AsString())), UpperCase(Trim(rows.Value(1).AsString())),
                         static_cast<int>(rows.Value(2).AsInteger())};
        // Rows whose codes differ only in case or outer blanks meet in one key, and the one read
        // later wins.
        wynik[std::move(klucz)] = wartosc;
    }
    return wynik;
}

std::map<KluczPrawa, std::string> TrmkUprawnienia::WartosciUzytkownika(Transaction& tr, int osoba)
{
    // Checked before the rights are read, because a person without a login and a user without
    // stored rights would otherwise both give an empty map. A NULL flag is refused like any value
    // other than T.
    const Variant uzytkownik = QueryValue(tr, "SELECT CZYUZYTKOWNIK FROM OSOBY WHERE KLUCZ = ?", {Variant(osoba)});
    if (uzytkownik.IsNull() || UpperCase(Trim(uzytkownik.AsString())) != "T")
        throw Error(kNieJestUzytkownikiem);
    return WartosciZapisane(tr, 'O', osoba);
}

void TrmkUprawnienia::Wczytaj(Transaction& tr, char kto, int osoba)
{
    kto_ = kto;
    osoba_ = osoba;
    zapisane_ = WartosciZapisane(tr, kto, osoba);
    // Both maps start equal, so Zmienione is false right after loading.
    biezace_ = zapisane_;
}

bool TrmkUprawnienia::Edytowalne() const
{
    // Persons and profiles are numbered separately here, so the key alone does not decide: editor
    // 7 may not change person 7 but may change profile 7.
    return kto_edytuje_.sysdba || kto_ != 'O' || osoba_ != kto_edytuje_.osoba;
}

// Only the catalogue side is upper-cased, so the key must arrive in upper case. The pointer leads
// into katalog_ and lives as long as the model; nullptr means the catalogue has no such right.
const RightDefinition* TrmkUprawnienia::Definicja(const KluczPrawa& klucz) const
{
    for (const RightsTab& tab : katalog_)
        if (UpperCase(tab.code) == klucz.zakladka)
            for (const RightDefinition& prawo : tab.rights)
                if (UpperCase(prawo.code) == klucz.prawo)
                    return &prawo;
    return nullptr;
}

std::string TrmkUprawnienia::Wartosc(const KluczPrawa& klucz) const
{
    const auto it = biezace_.find(klucz);
    if (it != biezace_.end())
        return it->second;
    const RightDefinition* prawo = Definicja(klucz);
    // An unknown right without a value gives an empty string, not an error.
    return prawo ? UpperCase(prawo->defaultValue) : std::string();
}

// All checks come before the single assignment at the end, so a refused value leaves the current
// map as it was.
void TrmkUprawnienia::UstawWartosc(const KluczPrawa& klucz, const std::string& wartosc)
{
    const RightDefinition* prawo = Definicja(klucz);
    if (!prawo)
        throw Error("Nieznane uprawnienie " + klucz.zakladka + "/" + klucz.prawo);
    if (!Edytowalne())
        throw Error("Nie można zmieniać własnych uprawnień");
    const std::string kod = UpperCase(Trim(wartosc));
    if (RightValueRank(prawo->kind, kod) < 0)
        throw Error("Niedozwolona wartość uprawnienia " + prawo->caption + " : " + kod);
    const std::string najwyzsza = NajwyzszaDozwolona(kto_edytuje_, *prawo, klucz);
    if (najwyzsza.empty() || CompareRightValues(prawo->kind, kod, najwyzsza) > 0)
        throw Error("Nie można nadać uprawnienia wyższego niż własne : " + prawo->caption);
    // Setting the default stores an explicit entry instead of erasing the key; Zmienione and
    // Zapisz both treat that entry as no value.
    biezace_[klucz] = kod;
}

std::vector<std::string> TrmkUprawnienia::Dozwolone(const KluczPrawa& klucz) const
{
    const RightDefinition* prawo = Definicja(klucz);
    if (!prawo || !Edytowalne())
        return {};
    return DozwoloneWartosci(kto_edytuje_, *prawo, klucz);
}

void TrmkUprawnienia::Wyczysc()
{
    if (!Edytowalne())
        throw Error("Nie można zmieniać własnych uprawnień");
    // Only the current map is emptied. The keys left in zapisane_ let Zapisz find the rows to
    // delete.
    biezace_.clear();
}

// Works value by value: drop what is unknown or unranked, drop units not chosen, cap at the
// editor's limit, then write only if the result is higher than the current value.
void TrmkUprawnienia::PodniesZ(const std::map<KluczPrawa, std::string>& inne, const std::vector<int>& jednostki,
                               bool wszystkieJednostki)
{
    if (!Edytowalne())
        throw Error("Nie można zmieniać własnych uprawnień");
    for (const auto& [klucz, wartosc] : inne) {
        const RightDefinition* prawo = Definicja(klucz);
        if (!prawo || RightValueRank(prawo->kind, wartosc) < 0)
            continue;
        // With no units given and wszystkieJednostki false, every right of a unit-group tab is
        // skipped.
        if (UnitGroupOfTab(klucz.zakladka) && !wszystkieJednostki) {
            bool wybrana = false;
            for (const int jednostka : jednostki)
                wybrana = wybrana || jednostka == klucz.dotyczy;
            if (!wybrana)
                continue;
        }
        std::string nowa = wartosc;
        const std::string najwyzsza = NajwyzszaDozwolona(kto_edytuje_, *prawo, klucz);
        if (najwyzsza.empty())
            continue;
        // Capping comes before the comparison with the holder's value. With ranks: other 3, editor
        // 2, holder 1 gives 2, while a holder already at 3 stays at 3.
        if (CompareRightValues(prawo->kind, nowa, najwyzsza) > 0)
            nowa = najwyzsza;
        if (CompareRightValues(prawo->kind, nowa, Wartosc(klucz)) > 0)
            biezace_[klucz] = nowa;
    }
}

bool TrmkUprawnienia::Zmienione() const
{
    // Reduces a map to the values that differ from their defaults, so an explicit default equals a
    // missing key: a right raised and then set back does not count as a change. Values of unknown
    // rights are kept, having no default to compare with.
    auto wartosci = [this](const std::map<KluczPrawa, std::string>& m) {
        std::map<KluczPrawa, std::string> roznice;
        for (const auto& [klucz, wartosc] : m) {
            const RightDefinition* prawo = Definicja(klucz);
            if (!prawo || wartosc != UpperCase(prawo->defaultValue))
                roznice[klucz] = wartosc;
        }
        return roznice;
    };
    return wartosci(zapisane_) != wartosci(biezace_);
}

void TrmkUprawnienia::Zapisz(Transaction& tr, int zmienial)
{
    // Only the keys of this union matter. Stored keys bring in rights that Wyczysc removed from
    // biezace_, current keys bring in new ones; the value is looked up again for each.
    std::map<KluczPrawa, std::string> klucze = zapisane_;
    for (const auto& [klucz, wartosc] : biezace_)
        klucze[klucz] = wartosc;
    for (const auto& entry : klucze) {
        const KluczPrawa& klucz = entry.first;
        const RightDefinition* prawo = Definicja(klucz);
        if (!prawo)
            continue;   // a row of a right this catalogue does not know stays as it is
        const std::string nowa = Wartosc(klucz);
        const auto stara = zapisane_.find(klucz);
        const bool domyslna = nowa == UpperCase(prawo->defaultValue);
        // The order of these values must follow the question marks in warunek.
        const std::vector<Variant> gdzie{Variant(osoba_), Variant(std::string(1, kto_)), Variant(klucz.zakladka),
                                         Variant(klucz.prawo), Variant(klucz.dotyczy)};
        // The key is upper case while the columns may hold other spellings, hence UPPER on both
        // code columns.
        const std::string warunek =
            " WHERE OSOBA = ? AND KTO = ? AND UPPER(ZAKLADKA) = ? AND UPPER(PRAWO) = ? AND DOTYCZY = ?";
        if (domyslna) {
            // A stored row that already equals the default is deleted as well, even if nobody
            // changed it. Without a stored row there is nothing to do.
            if (stara != zapisane_.end())
                ExecuteSql(tr, "DELETE FROM PRAWA_UZYTKOWNIKOW" + warunek, gdzie);
        } else if (stara != zapisane_.end()) {
            if (stara->second != nowa) {
                // The SET values go before the WHERE values, matching the placeholders of the
                // UPDATE.
                std::vector<Variant> params{Variant(nowa), Variant(zmienial)};
                params.insert(params.end(), gdzie.begin(), gdzie.end());
                ExecuteSql(tr, "UPDATE PRAWA_UZYTKOWNIKOW SET WARTOSC = ?, ZMIENIAL = ?, ZMIENIANO = CURRENT_TIMESTAMP" +
                                   warunek, params);
            }
        } else {
            ExecuteSql(tr, "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, "
                           "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)",
                       {Variant(osoba_), Variant(std::string(1, kto_)), Variant(RightKindCode(prawo->kind)),
                        Variant(klucz.dotyczy), Variant(klucz.zakladka), Variant(klucz.prawo), Variant(nowa),
                        Variant(zmienial)});
        }
    }
    // Reached only after every statement has run. Wartosc reads biezace_, so that map must stay
    // intact until zapisane_ is rebuilt from it. Rights unknown to the catalogue leave memory
    // here, though their rows stay in the table.
    zapisane_.clear();
    for (const auto& entry : klucze)
        if (Definicja(entry.first) && Wartosc(entry.first) != UpperCase(Definicja(entry.first)->defaultValue))
            zapisane_[entry.first] = Wartosc(entry.first);
    biezace_ = zapisane_;
}

// Same fallback as Wartosc, but over zapisane_, so edits do not affect it until they are saved.
std::string TrmkUprawnienia::WartoscPoczatkowa(const KluczPrawa& klucz) const
{
    const auto it = zapisane_.find(klucz);
    if (it != zapisane_.end())
        return it->second;
    const RightDefinition* prawo = Definicja(klucz);
    return prawo ? UpperCase(prawo->defaultValue) : std::string();
}

bool TrmkUprawnienia::WszystkieDomyslne() const
{
    // Values of rights unknown to the catalogue are ignored here, whereas Zmienione compares them.
    for (const auto& [klucz, wartosc] : biezace_)
        if (const RightDefinition* prawo = Definicja(klucz); prawo && wartosc != UpperCase(prawo->defaultValue))
            return false;
    return true;
}

std::string OpisWartosciPrawa(RightKind rodzaj, const std::string& wartosc)
{
    const std::string kod = UpperCase(Trim(wartosc));
    // The first entry with a matching code wins, and its text is returned exactly as it follows
    // the '='.
    for (const std::string& tekst : RightValueTexts(rodzaj))
        if (Kod(tekst) == kod) {
            const auto rowna = tekst.find('=');
            return rowna == std::string::npos ? tekst : tekst.substr(rowna + 1);
        }
    return kod;
}

std::vector<JednostkaUprawnien> JednostkiGrupy(Transaction& tr, char grupa)
{
    std::vector<JednostkaUprawnien> wynik;
    // A NULL AKTYWNY counts as active. KLUCZ settles the order of units with equal names.
    Statement st(tr, "SELECT KLUCZ, NAZWA FROM ZAKLADY WHERE MODULOBSLUGI = 'T' AND GRUPA = ? AND "
                     "(AKTYWNY = 'T' OR AKTYWNY IS NULL) ORDER BY NAZWA, KLUCZ");
    st.SetParams({Variant(std::string(1, grupa))});
    for (ResultSet rows = st.Open(); rows.Next();)
        wynik.push_back({static_cast<int>(rows.Value(0).AsInteger()), Trim(rows.Value(1).AsString())});
    return wynik;
}

std::map<KluczPrawa, std::string> WartosciProfiluDlaJednostek(const std::map<KluczPrawa, std::string>& profil,
                                                              const std::map<char, std::vector<int>>& jednostki)
{
    // The unit stored in the profile's key is not carried over. A right of a group for which units
    // 3 and 8 are chosen becomes two entries, one for each; a group absent from jednostki
    // contributes nothing.
    std::map<KluczPrawa, std::string> wynik;
    for (const auto& [klucz, wartosc] : profil) {
        const std::optional<char> grupa = UnitGroupOfTab(klucz.zakladka);
        if (!grupa) {
            wynik[{klucz.zakladka, klucz.prawo, 0}] = wartosc;
            continue;
        }
        const auto wybrane = jednostki.find(*grupa);
        if (wybrane == jednostki.end())
            continue;
        for (const int jednostka : wybrane->second)
            wynik[{klucz.zakladka, klucz.prawo, jednostka}] = wartosc;
    }
    return wynik;
}

// Only a reference is kept, so the program must outlive this object.
TdmUprawnienia::TdmUprawnienia(TQelProgram& program) : program_(program) {}

namespace {

Connection& Polaczenie(TQelProgram& program)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    return *program.Database();
}

} // namespace

void TdmUprawnienia::Otworz(char kto, int osoba)
{
    Transaction tr(Polaczenie(program_), {TransactionMode::ReadOnly});
    // The catalogue and the editor's own values are read on the first call only, so his limits
    // stay the same for later holders.
    if (!model_) {
        katalog_ = RightsCatalogue(tr);
        EdytujacyUprawnienia edytujacy;
        edytujacy.sysdba = program_.IsSysdba();
        edytujacy.osoba = program_.UserKey();
        // NajwyzszaDozwolona answers for SYSDBA before it looks at wlasne, so that map can stay
        // empty.
        if (!edytujacy.sysdba)
            edytujacy.wlasne = TrmkUprawnienia::WartosciZapisane(tr, 'O', program_.UserKey());
        model_ = std::make_unique<TrmkUprawnienia>(katalog_, std::move(edytujacy));
    }
    // Several tabs may share one unit group; the count check queries it once. Opening a profile
    // first leaves the map empty, and the next person opened fills it.
    if (kto == 'O' && jednostki_.empty())
        for (const RightsTab& tab : katalog_)
            if (tab.unitGroup && !jednostki_.count(*tab.unitGroup))
                jednostki_[*tab.unitGroup] = JednostkiGrupy(tr, *tab.unitGroup);
    model_->Wczytaj(tr, kto, osoba);
    tr.Commit();
}

const std::vector<JednostkaUprawnien>& TdmUprawnienia::Jednostki(char grupa) const
{
    // A static empty list keeps the returned reference valid for a group that was not loaded.
    static const std::vector<JednostkaUprawnien> brak;
    const auto it = jednostki_.find(grupa);
    return it == jednostki_.end() ? brak : it->second;
}

void TdmUprawnienia::Zapisz()
{
    Transaction tr(Polaczenie(program_));
    model_->Zapisz(tr, program_.UserKey());
    tr.Commit();
}

std::vector<ProfilUprawnien> TdmUprawnienia::Profile()
{
    Transaction tr(Polaczenie(program_), {TransactionMode::ReadOnly});
    std::vector<ProfilUprawnien> wynik = ProfileUprawnien(tr);
    tr.Commit();
    return wynik;
}

int TdmUprawnienia::DodajProfil(const std::string& nazwa)
{
    Transaction tr(Polaczenie(program_));
    const int klucz = DodajProfilUprawnien(tr, nazwa, program_.UserKey());
    tr.Commit();
    return klucz;
}

// Both deletes of UsunProfilUprawnien are committed together.
void TdmUprawnienia::UsunProfil(int klucz)
{
    Transaction tr(Polaczenie(program_));
    UsunProfilUprawnien(tr, klucz);
    tr.Commit();
}

std::vector<std::pair<ProfilUprawnien, std::map<KluczPrawa, std::string>>> TdmUprawnienia::ProfileZUprawnieniami()
{
    std::vector<std::pair<ProfilUprawnien, std::map<KluczPrawa, std::string>>> wynik;
    Transaction tr(Polaczenie(program_), {TransactionMode::ReadOnly});
    for (const ProfilUprawnien& profil : ProfileUprawnien(tr)) {
        std::map<KluczPrawa, std::string> wartosci = TrmkUprawnienia::WartosciZapisane(tr, 'P', profil.klucz);
        // A profile whose rows all have blank values counts as empty too, since WartosciZapisane
        // skips them.
        if (!wartosci.empty())
            wynik.emplace_back(profil, std::move(wartosci));
    }
    tr.Commit();
    return wynik;
}

void TdmUprawnienia::ZProfilu(int profil, const std::map<char, std::vector<int>>& jednostki)
{
    Transaction tr(Polaczenie(program_), {TransactionMode::ReadOnly});
    const std::map<KluczPrawa, std::string> wartosci = TrmkUprawnienia::WartosciZapisane(tr, 'P', profil);
    tr.Commit();
    // WartosciProfiluDlaJednostek has already narrowed the values to the chosen units, so the unit
    // filter is switched off with true. Only the model changes; the database waits for Zapisz.
    model_->PodniesZ(WartosciProfiluDlaJednostek(wartosci, jednostki), {}, true);
}

void TdmUprawnienia::ZOsoby(int osoba)
{
    Transaction tr(Polaczenie(program_), {TransactionMode::ReadOnly});
    const std::map<KluczPrawa, std::string> wartosci = TrmkUprawnienia::WartosciUzytkownika(tr, osoba);
    tr.Commit();
    // The other user's values are offered for all his units, still capped at the editor's limit.
    model_->PodniesZ(wartosci, {}, true);
}

std::vector<ProfilUprawnien> ProfileUprawnien(Transaction& tr)
{
    std::vector<ProfilUprawnien> wynik;
    Statement st(tr, "SELECT KLUCZ, NAZWA FROM PROFILE_UZYTKOWNIKOW ORDER BY NAZWA, KLUCZ");
    for (ResultSet rows = st.Open(); rows.Next();)
        wynik.push_back({static_cast<int>(rows.Value(0).AsInteger()), rows.Value(1).AsString()});
    return wynik;
}

int DodajProfilUprawnien(Transaction& tr, const std::string& nazwa, int utworzyl)
{
    const std::string nazwaProfilu = Trim(nazwa);
    if (nazwaProfilu.empty())
        throw Error(kBrakNazwyProfilu);
    // The key is fetched before the INSERT because the row needs it and the caller gets it back.
    const int klucz = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger());
    ExecuteSql(tr, "INSERT INTO PROFILE_UZYTKOWNIKOW (KLUCZ, NAZWA, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, CURRENT_TIMESTAMP)",
               {Variant(klucz), Variant(nazwaProfilu), Variant(utworzyl)});
    return klucz;
}

void UsunProfilUprawnien(Transaction& tr, int klucz)
{
    // KTO = 'P' matters: a person may have the same number as the profile, and those rows must
    // stay.
    ExecuteSql(tr, "DELETE FROM PRAWA_UZYTKOWNIKOW WHERE KTO = 'P' AND OSOBA = ?", {Variant(klucz)});
    ExecuteSql(tr, "DELETE FROM PROFILE_UZYTKOWNIKOW WHERE KLUCZ = ?", {Variant(klucz)});
}

} // namespace qel
