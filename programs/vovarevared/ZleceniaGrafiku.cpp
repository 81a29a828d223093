/*
 * Withdraws and deletes orders and records their prepayments, working from copies of the rows the
 * board read. A withdrawal or deletion starts with WierszeZbioru and WierszeAkcji, which copy the
 * rows and pick those affected; the checks with questions and the portal deletions follow, and the
 * database transaction comes last. Inside it each order is locked and compared with its copy
 * before it is written, so one changed row undoes the whole action. Portal deletions cannot be
 * rolled back, which is why their list is handed on to WycofajZlecenia and named in its error.
 */
#include "ZleceniaGrafiku.h"

#include "QelClientDataSet.h"
#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <algorithm>
#include <functional>

namespace qel {

namespace {

struct Pozycja {
    const char* tekst;
    const char* kod;
};

// The position in the table is the index of the selection, and the codes do not follow it: index 6
// has code "10" and index 7 has code "9".
constexpr Pozycja kPrzyczyny[] = {
    {"Rezygnacja pacjenta", "2"},
    {"Zaprzestanie wykonywania", "3"},
    {"Przeniesienie na inną listę", "5"},
    {"Zgon pacjenta", "6"},
    {"Inf.NFZ-oczekuje u innego świadcz.", "7"},
    {"Niezgłoszenie się pacjenta", "8"},
    {"Brak dostarczonego skierowania", "10"},
    {"Inna przyczyna", "9"},
};
// These codes are separate from those above: "3" stands for a different reason in each table.
constexpr Pozycja kInnePrzyczyny[] = {
    {"Pacjent omyłkowo wpisany", "3"},
    {"Pacjent zoperowany gdzie indziej", "4"},
    {"Nie kwalifikuje się do operacji ze wzgl. medycznych", "5"},
    {"Brak kontaktu z pacjentem", "8"},
    {"Rezygnacja pacjenta (informacja NFZ)", "9"},
    {"Rezygnacja pacjenta (informacja osoby trzeciej)", "10"},
    {"Nie kwalifikuje się do leczenia w tej jednostce", "11"},
    {"Zoperowany, zabieg łączony z innymi procedurami", "12"},
    {"Inna przyczyna", "13"},
};
// Both constants are positions in the tables, not codes, and must be changed together with the
// order of the items.
constexpr int kInnaPrzyczyna = 7;
constexpr int kInnaPrzyczynaInna = 8;

template <std::size_t N>
std::vector<std::string> Teksty(const Pozycja (&pozycje)[N])
{
    std::vector<std::string> out;
    for (const Pozycja& p : pozycje)
        out.emplace_back(p.tekst);
    return out;
}

template <std::size_t N>
std::string Kod(const Pozycja (&pozycje)[N], int indeks)
{
    // An index of -1, as for no selection, is refused here like one past the end.
    if (indeks < 0 || indeks >= static_cast<int>(N))
        throw Error("Nieznana przyczyna skreślenia");
    return pozycje[indeks].kod;
}

// The order row as stored, locked for the rest of the transaction, compared
// with the row the board read: every column the board carries.
void ZablokujNiezmienione(TQelSqlProvider& q, const WierszZlecenia& wiersz)
{
    const std::int64_t klucz = wiersz.Liczba("KLUCZ");
    const TQelProviderResult r = q.Open("SELECT * FROM ZLECENIA WHERE KLUCZ = ? WITH LOCK", {Variant(klucz)});
    // Exactly one row must come back; a deleted order gives none and is refused like a changed
    // one.
    bool same = r.Rows.size() == 1;
    // Only columns present on both sides are compared, with names matched regardless of case, so a
    // column of the copy that ZLECENIA does not have is passed over. As the row is already locked,
    // the result holds until the transaction ends.
    for (std::size_t i = 0; same && i < r.Fields.size(); ++i)
        for (const auto& [nazwa, wartosc] : wiersz.Kolumny)
            if (UpperCase(nazwa) == UpperCase(r.Fields[i].Name) && !(wartosc == r.Rows[0][i])) {
                same = false;
                break;
            }
    if (!same)
        throw Error(kZlecenieZmienione);
}

// The error of a failed write naming what the portal deleted before it.
[[noreturn]] void BladPoUsunieciu(const std::string& blad, const std::vector<UsunietaRezerwacja>& usuniete)
{
    // The failure's own text stays first, and each booking already deleted adds one line with its
    // number and its order.
    std::string tekst = blad;
    for (const UsunietaRezerwacja& u : usuniete)
        tekst += kMessageLineBreak + std::string("Rezerwację ") + std::to_string(u.Rezerwacja) + " zlecenia " +
                 std::to_string(u.Zlecenie) + " usunięto już w Znanym Lekarzu";
    throw Error(tekst);
}

} // namespace

const std::vector<std::string>& PrzyczynySkreslenia()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> teksty = Teksty(kPrzyczyny);
    return teksty;
}

const std::vector<std::string>& InnePrzyczynySkreslenia()
{
    static const std::vector<std::string> teksty = Teksty(kInnePrzyczyny);
    return teksty;
}

bool InnaPrzyczynaWidoczna(int przyczyna)
{
    return przyczyna == kInnaPrzyczyna;
}

bool OpisPrzyczynyWidoczny(int przyczyna, int inna)
{
    return InnaPrzyczynaWidoczna(przyczyna) && inna == kInnaPrzyczynaInna;
}

// Both codes are looked up whatever the main reason is, so inna must be a valid index even while
// its group is hidden: the pair 0 and 2 gives the codes "2" and "5". The description is trimmed
// only for the test and returned as typed.
PrzyczynaSkreslenia WybranaPrzyczynaSkreslenia(int przyczyna, int inna, const std::string& opis)
{
    if (OpisPrzyczynyWidoczny(przyczyna, inna) && Trim(opis).empty())
        throw Error("Brak opisu innej przyczyny");
    return {Kod(kPrzyczyny, przyczyna), Kod(kInnePrzyczyny, inna), opis};
}

// A column that is missing and one that holds null look the same to the caller.
Variant WierszZlecenia::Pole(const std::string& nazwa) const
{
    for (const auto& [n, v] : Kolumny)
        if (UpperCase(n) == UpperCase(nazwa))
            return v;
    return Variant();
}

std::string WierszZlecenia::Tekst(const std::string& nazwa) const
{
    const Variant v = Pole(nazwa);
    return v.IsNull() ? std::string() : v.AsString();
}

std::int64_t WierszZlecenia::Liczba(const std::string& nazwa) const
{
    const Variant v = Pole(nazwa);
    // Null and missing become 0, which is why the callers treat keys and numbers of 0 or less as
    // not set.
    return v.IsNull() ? 0 : v.AsInteger();
}

WierszZlecenia WierszZbioru(TQelClientDataSet& AZbior)
{
    WierszZlecenia w;
    for (int i = 0; i < AZbior.FieldCount(); ++i) {
        const DataSetField& f = AZbior.Fields(i);
        // Calculated and lookup fields are left out, since they are not data read for the row and
        // could not be compared with the stored one.
        if (f.FieldKind() == TFieldKind::fkData)
            w.Kolumny.emplace_back(f.FieldName(), f.Value());
    }
    return w;
}

std::vector<WierszZlecenia> WierszeZbioru(TQelClientDataSet& AZbior, std::size_t& ABiezacy)
{
    std::vector<WierszZlecenia> out;
    // An empty result also gives index 0, so the index means something only when rows were
    // returned; WierszeAkcji turns that pair into an empty selection.
    ABiezacy = 0;
    if (!AZbior.Active() || AZbior.IsEmpty())
        return out;
    const int biezacy = AZbior.RecNo();
    AZbior.First();
    while (!AZbior.Eof()) {
        // Taken before the row is added, so the size of the list is the index this row is about to
        // get.
        if (AZbior.RecNo() == biezacy)
            ABiezacy = out.size();
        out.push_back(WierszZbioru(AZbior));
        AZbior.Next();
    }
    AZbior.SetRecNo(biezacy);
    return out;
}

// With KONTYNUACJA 7, 7, 0, 7 and states D, R, D, D, a series action on index 3 gives {3, 0}:
// index 1 falls out by its state and index 2 by its number. An index past the end gives an empty
// list.
std::vector<std::size_t> WierszeAkcji(const std::vector<WierszZlecenia>& wiersze, std::size_t biezacy, bool seria)
{
    if (biezacy >= wiersze.size())
        return {};
    const WierszZlecenia& b = wiersze[biezacy];
    const std::int64_t k = b.Liczba("KONTYNUACJA");
    std::vector<std::size_t> out{biezacy};
    if (!seria || k <= 0 || b.Tekst("STAN") != "D")
        return out;
    for (std::size_t i = 0; i < wiersze.size(); ++i)
        if (i != biezacy && wiersze[i].Liczba("KONTYNUACJA") == k && wiersze[i].Tekst("STAN") == "D")
            out.push_back(i);
    return out;
}

namespace {

// `sprawdz` on each of the rows in the orders dataset, the cursor put back
// in every case.
template <class F>
void NaKazdymZleceniu(TQelClientDataSet& z, const std::vector<WierszZlecenia>& AWiersze, F sprawdz)
{
    if (!z.Active() || z.IsEmpty())
        return;
    // The place is remembered by key and not by position. An order no longer found in the dataset
    // gets no check here; the comparison inside the write transaction still applies to it.
    const Variant biezacy = z.FieldByName("KLUCZ").Value();
    try {
        for (const WierszZlecenia& w : AWiersze)
            if (z.Locate("KLUCZ", {w.Pole("KLUCZ")}))
                sprawdz();
    } catch (...) {
        z.Locate("KLUCZ", {biezacy});
        throw;
    }
    z.Locate("KLUCZ", {biezacy});
}

// The write made again when another desk's write of the same duty row
// collided with it (the duty's occupancy follows every order of it): the
// other desk has committed by then, and the rows are compared afresh.
void ZPonowieniem(TdmSystem& ASystem, const std::function<void()>& AZapis)
{
    // Makes at most six attempts, proba 0 to 5, and lets the sixth failure out. AZapis is run
    // again from its start, so it must not leave anything changed outside the transaction.
    for (int proba = 0;; ++proba) {
        try {
            ASystem.RunTransaction(AZapis);
            return;
        } catch (const SilentAbort&) {
            // Caught ahead of the general handler so that a user's refusal is never weighed as a
            // write conflict.
            throw;
        } catch (const std::exception& e) {
            if (proba >= 5 || !IsWriteConflict(e))
                throw;
        }
    }
}

} // namespace

void SprawdzWycofanieZlecen(TdmZlecenia& AZlecenia, const std::vector<WierszZlecenia>& AWiersze)
{
    // The earlier value is put back, not simply false, so a caller that had already suspended the
    // check keeps it suspended.
    const bool blokada = AZlecenia.BlokadaTestuKolejki;
    AZlecenia.BlokadaTestuKolejki = true;
    try {
        NaKazdymZleceniu(AZlecenia.Zlecenia, AWiersze, [&] { AZlecenia.ZleceniaSprawdzEdycje(); });
    } catch (...) {
        AZlecenia.BlokadaTestuKolejki = blokada;
        throw;
    }
    AZlecenia.BlokadaTestuKolejki = blokada;
}

void SprawdzUsuniecieZlecen(TdmZlecenia& AZlecenia, const std::vector<WierszZlecenia>& AWiersze)
{
    NaKazdymZleceniu(AZlecenia.Zlecenia, AWiersze, [&] { AZlecenia.ZleceniaSprawdzUsuniecie(); });
}

std::vector<UsunietaRezerwacja> UsunRezerwacjeZnanegoLekarza(TdmZnanyLekarz& AZnl,
                                                               const std::vector<WierszZlecenia>& AZlecenia)
{
    std::vector<UsunietaRezerwacja> usuniete;
    for (const WierszZlecenia& z : AZlecenia) {
        const std::int64_t id = z.Liczba("ZNANYLEKARZ");
        if (id <= 0)
            continue;
        // Only a deletion the portal confirmed is recorded. After a Yes below, the order is still
        // withdrawn and loses its ZNANYLEKARZ, but it is not listed as deleted.
        if (AZnl.DeleteDoctorBook(z.Liczba("DO_KOGO"), z.Liczba("WYK_ZAKLAD"), id, "")) {
            usuniete.push_back({z.Liczba("KLUCZ"), id});
            continue;
        }
        if (!AskYesNoLines({"Nie można usunąć zlecenia ze Znanego Lekarza",
                            std::to_string(AZnl.ResponseCode) + AZnl.ResponseText,
                            "Czy na pewno zarejestrować rezygnację z wizyty ?"}))
            throw SilentAbort();
    }
    return usuniete;
}

void WycofajZlecenia(TdmSystem& ASystem, const std::vector<WierszZlecenia>& AZlecenia,
                     const PrzyczynaSkreslenia& APrzyczyna, const std::vector<UsunietaRezerwacja>& AUsuniete)
{
    ScopedProvider q(ASystem);
    try {
        ZPonowieniem(ASystem, [&] {
            // Read once per attempt, so all orders of the action get the same WYK_DATA and are
            // judged against the same day; a repeated attempt reads the time anew.
            const TQelProviderResult czas = q->Open("SELECT CZAS FROM CZAS_SERWERA", {});
            const TDateTime teraz = czas.Rows.at(0).at(0).AsDateTime();
            for (const WierszZlecenia& z : AZlecenia) {
                // Must come first: the new state and the queue test below are worked out from the
                // copy, which is known to match the stored row only after this call.
                ZablokujNiezmienione(*q, z);
                std::string stan = z.Tekst("STAN");
                Variant przyczynaZt = z.Pole("PRZYCZ_ZT");
                // States other than "D" and "E" are written back unchanged, and PRZYCZ_ZT gets a
                // new text only for "D".
                if (stan == "D") {
                    stan = "R";
                    przyczynaZt = Variant("Rezygnacja");
                } else if (stan == "E") {
                    stan = "F";
                }
                // Only the days are compared: an order with DATA at 08:15 today leaves the queue
                // at 14:00, while yesterday's order keeps its W_KOLEJCE and NR_KOLEJKI.
                const bool zKolejki = z.Tekst("W_KOLEJCE") == "T" && !z.Pole("DATA").IsNull() &&
                                      DateOf(z.Pole("DATA").AsDateTime()) == DateOf(teraz);
                // Reasons left empty are stored as null, not as empty text.
                auto tekstLubNull = [](const std::string& s) { return s.empty() ? Variant() : Variant(s); };
                std::string sql =
                    "UPDATE ZLECENIA SET ZNANYLEKARZ = NULL, STAN = ?, PRZYCZ_ZT = ?, PRZYCZYNA_REZYGNACJI = ?, "
                    "PRZYCZYNA_REZYGNACJI_INNA = ?, PRZYCZYNA_REZYGNACJI_OPIS = ?, WYK_DATA = ?";
                if (zKolejki)
                    sql += ", W_KOLEJCE = 'N', NR_KOLEJKI = NULL";
                sql += " WHERE KLUCZ = ?";
                q->Execute(sql, {Variant(stan), przyczynaZt, tekstLubNull(APrzyczyna.Przyczyna),
                                 tekstLubNull(APrzyczyna.Inna), tekstLubNull(APrzyczyna.Opis),
                                 Variant::FromDateTime(teraz), Variant(z.Liczba("KLUCZ"))});
            }
        });
    } catch (const SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        // Without portal deletions the original exception goes on with its own type; otherwise it
        // is replaced by an Error that carries its text.
        if (AUsuniete.empty())
            throw;
        BladPoUsunieciu(e.what(), AUsuniete);
    }
}

void SprawdzUsuniecieZlecenia(const WierszZlecenia& AZlecenie)
{
    // Looks only at the copied row and asks the database nothing, so the copy has to carry both
    // columns for the refusal to work.
    if (!Trim(AZlecenie.Tekst("W_AP_KOLCE")).empty() || !Trim(AZlecenie.Tekst("W_AP_DILO")).empty())
        throw Error("Skierowanie wysłano do NFZ");
}

void UsunZlecenia(TdmSystem& ASystem, const std::vector<WierszZlecenia>& AZlecenia)
{
    ScopedProvider q(ASystem);
    ZPonowieniem(ASystem, [&] {
        for (const WierszZlecenia& z : AZlecenia) {
            ZablokujNiezmienione(*q, z);
            const Variant klucz(z.Liczba("KLUCZ"));
            // The rows that point at the order through ZLECENIE go before the order itself, so
            // none is left referring to a deleted key.
            q->Execute("DELETE FROM REZERWACJE_APARATURY WHERE ZLECENIE = ?", {klucz});
            q->Execute("DELETE FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ?", {klucz});
            q->Execute("DELETE FROM ZLECENIA WHERE KLUCZ = ?", {klucz});
        }
    });
}

Decimal KwotaPrzedplaty(const std::string& tekst)
{
    // "1 250,50" loses its space and gives 1250.50; a text of blanks alone counts as 0.
    std::string t = Trim(tekst);
    if (t.empty())
        return Decimal(0, 2);
    // The Polish format may group thousands with spaces.
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    const std::optional<Decimal> d = Decimal::Parse(t);
    if (!d)
        throw Error("Błędna liczba");
    return d->Rescaled(2);
}

std::string TekstKwotyPrzedplaty(const Decimal& kwota)
{
    // Adds no grouping of thousands, so 1250.5 is shown as "1250,50", a form KwotaPrzedplaty reads
    // back to the same amount.
    std::string s = kwota.Rescaled(2).ToString();
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

bool ZapiszPrzedplate(TdmSystem& ASystem, const Przedplata& APrzedplata, const Decimal& APoczatkowa,
                      const Decimal& AKoncowa)
{
    // Compared before a transaction is opened, so an unchanged amount writes nothing and locks
    // nothing.
    if (AKoncowa == APoczatkowa)
        return false;
    const Decimal kwota = AKoncowa.Rescaled(2);
    ScopedProvider q(ASystem);
    // Called without the repeats of ZPonowieniem.
    ASystem.RunTransaction([&] {
        const Variant zlecenie(APrzedplata.Zlecenie);
        const Variant pacjent(APrzedplata.Pacjent);
        // Any count but one means the order is gone, and the error rolls the transaction back. The
        // other columns are not compared here, unlike in a withdrawal.
        if (q->Execute("UPDATE ZLECENIA SET PRZEDPLATA = ? WHERE KLUCZ = ?", {Variant(kwota), zlecenie}) != 1)
            throw Error(kZlecenieZmienione);
        const TQelProviderResult wpisy =
            q->Open("SELECT KLUCZ FROM EROZLICZENIA WHERE PACJENT = ? AND DZIALANIE = 'CF_PWT' AND INNYKLUCZ = ? "
                    "WITH LOCK",
                    {pacjent, zlecenie});
        // Zero removes every matching entry, and finding none is no error.
        if (kwota.IsZero()) {
            for (const auto& w : wpisy.Rows)
                q->Execute("DELETE FROM EROZLICZENIA WHERE KLUCZ = ?", {w.at(0)});
            return;
        }
        if (!wpisy.Rows.empty()) {
            // Only the amount changes; the entry keeps the person, unit and time it was made with.
            q->Execute("UPDATE EROZLICZENIA SET MA = ? WHERE KLUCZ = ?", {Variant(kwota), wpisy.Rows[0].at(0)});
            return;
        }
        const TQelProviderResult k = q->Open("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", {});
        // A generated key of 501 is stored as -501.
        const std::int64_t klucz = -k.Rows.at(0).at(0).AsInteger();
        int rok = 0, miesiac = 0, dzien = 0;
        // ROK and MIESIAC are taken from the same time as CZAS, so the three agree; the day is not
        // stored separately.
        DecodeDate(APrzedplata.Czas, rok, miesiac, dzien);
        q->Execute("INSERT INTO EROZLICZENIA (KLUCZ, PACJENT, OSOBA, ZAKLAD, CZAS, ROK, MIESIAC, TYP, DZIALANIE, "
                   "INNYKLUCZ, ILOSC, SPOSOB, MA) VALUES (?, ?, ?, ?, ?, ?, ?, 'J', 'CF_PWT', ?, 1, 'R', ?)",
                   {Variant(klucz), pacjent, Variant(APrzedplata.Osoba), Variant(APrzedplata.Zaklad),
                    Variant::FromDateTime(APrzedplata.Czas), Variant(rok), Variant(miesiac), zlecenie,
                    Variant(kwota)});
    });
    return true;
}

} // namespace qel
