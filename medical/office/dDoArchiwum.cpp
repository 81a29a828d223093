/*
 * Copies a stay's rows from the main database to the archive table by table, then deletes the stay
 * from the main one. Wykonaj checks the period, collects the stay keys and hands them one at a
 * time to PrzeniesPobyt. That method decides between skipping, copying with deletion and deletion
 * alone, and calls Kopiuj for the copying. Within a stay the order is fixed: copy, delete, then
 * prepare the archive's transaction. The outcome returned for a stay feeds the counters in
 * liczniki_.
 */
#include "dDoArchiwum.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "QelTwoPhase.h"
#include "dArchiwum.h"
#include "dDataBase.h"

#include <algorithm>
#include <utility>

namespace qel {

namespace {

// The length test comes first because only a one-letter kind can belong to a group: "S" is found
// in "SIOD", while "SI" is refused although it is a substring, and an empty kind matches nothing.
bool JestRodzaj(const std::string& rodzaj, const char* rodzaje)
{
    return rodzaj.size() == 1 && std::string(rodzaje).find(rodzaj[0]) != std::string::npos;
}

// The kinds' groups of the transfer.
bool Szpitalny(const std::string& rodzaj) { return JestRodzaj(rodzaj, "SIOD"); }
// This group and the next hold the same five letters in a different order. Kind A is thus copied
// with clinic movement and services but without hospital movement, while S, I, O and D get all
// three.
bool RuchPrzychodni(const std::string& rodzaj) { return JestRodzaj(rodzaj, "AIODS"); }
bool ZeSwiadczeniami(const std::string& rodzaj) { return JestRodzaj(rodzaj, "ISODA"); }

// The values of one column of the rows a condition selects.
std::vector<Variant> Klucze(Transaction& t, const std::string& table, const std::string& column,
                            const std::string& where, const std::vector<Variant>& params)
{
    // The condition is appended as it stands, so it must begin with a space and WHERE, and its
    // question marks must match the parameters in number and order. Null keys are dropped, as no
    // child row could be matched by them.
    Statement q(t, "SELECT " + column + " FROM " + table + where);
    q.SetParams(params);
    ResultSet rs = q.Open();
    std::vector<Variant> keys;
    while (rs.Next())
        if (!rs.IsNull(0u))
            keys.push_back(rs.Value(0u));
    return keys;
}

// The deletion of a stay that later data refused.
struct Konflikt : Error {
    using Error::Error;
};

} // namespace

// Returns the first refusal that applies, the reversed period before the too recent one. With the
// current year 2024, a last year of 2023 is refused and 2022 is the latest one accepted.
std::string BladOkresuDoArchiwum(int odRoku, int doRoku, int biezacyRok)
{
    if (doRoku < odRoku)
        return "Błędny okres";
    if (doRoku >= biezacyRok - 1)
        return "Do archiwum można przekazać tylko dane z roku " + std::to_string(biezacyRok - 2) +
               " i lat wcześniejszych";
    return {};
}

TPrzenoszenieDoArchiwum::TPrzenoszenieDoArchiwum(TdmDataBase& session, TdmArchiwum& archiwum)
    : session_(session), archiwum_(archiwum)
{
}

void TPrzenoszenieDoArchiwum::Kopiuj(Transaction& main, Transaction& archive, std::int64_t pacjent,
                                     std::int64_t pobyt, const std::string& rodzaj, bool daneRuchu)
{
    const std::vector<Variant> s{Variant(pobyt)};
    const std::vector<Variant> ps{Variant(pacjent), Variant(pobyt)};
    const std::string byStay = " WHERE POBYT = ?";
    auto copy = [&](const std::string& table, const std::string& where, const std::vector<Variant>& params,
                    bool strict = true) {
        return archiwum_.PrzepiszDane(main, "SELECT * FROM " + table + where, params, archive, table, strict);
    };
    // Child rows by their parents' keys, a bound list of keys at a time.
    auto copyByKeys = [&](const std::string& table, const std::string& prefix, const std::vector<Variant>& first,
                          const std::string& column, const std::vector<Variant>& keys) {
        // 1200 keys become three statements with 500, 500 and 200 marks; an empty list runs none,
        // which also avoids an empty IN (). The parameters of the prefix go first because its
        // question mark stands before the IN list.
        for (std::size_t at = 0; at < keys.size(); at += kPartiaKluczy) {
            const std::size_t n = std::min(kPartiaKluczy, keys.size() - at);
            std::vector<Variant> params = first;
            std::string marks;
            for (std::size_t i = 0; i < n; ++i) {
                marks += i ? ", ?" : "?";
                params.push_back(keys[at + i]);
            }
            copy(table, " WHERE " + prefix + column + " IN (" + marks + ")", params);
        }
    };
    // Copies the parent rows before returning their keys, so children are written after their
    // parents. The keys are read from the main database with the same condition, so they belong to
    // the rows just selected for copying.
    auto parent = [&](const std::string& table, const std::string& where, const std::vector<Variant>& params,
                      const std::string& keyColumn) {
        copy(table, where, params);
        return Klucze(main, table, keyColumn, where, params);
    };

    // 1. The stay, marked with the moment of its transfer.
    copy("POBYTY", " WHERE KLUCZ = ?", s);
    // Only the archive's row is marked here. PrzeniesPobyt reads the same column from the main
    // database to recognise a stay the archive already has.
    ExecuteSql(archive, "UPDATE POBYTY SET W_ARCHIWUM_OD = CURRENT_TIMESTAMP WHERE KLUCZ = ?", s);
    // 2. Laboratory, then the rows of its orders.
    const std::vector<Variant> lab = parent("RUCHLABORATORIUM", byStay, s, "ZLECENIE");
    if (!lab.empty()) {
        copyByKeys("POMIARYLABOR", "PACJENT = ? AND ", {Variant(pacjent)}, "ZLECENIE", lab);
        copyByKeys("PROBKILABOR", "", {}, "ZLECENIE", lab);
        copyByKeys("ZLECENIAPRACLAB", "", {}, "ZLECENIE", lab);
    }
    // 3. Hospital movement, when the stay has its data row.
    if (Szpitalny(rodzaj) && daneRuchu) {
        const std::vector<Variant> dane = parent("DANERUCHUSZPITALNEGO", byStay, s, "KLUCZ");
        copyByKeys("NUMERYRUCHUSZPITALNEGO", "", {}, "KLUCZDANYCH", dane);
        for (const char* table : {"RUCHODDZIALOWY", "POZ_ZLEC_LEKOW", "PRZEPUSTKIODDZIALU"})
            copy(table, byStay, s);
    }
    // 4. Clinic movement.
    if (RuchPrzychodni(rodzaj))
        copy("RUCHPRZYCHODNI", byStay, s);
    // 5-6. XML history and NFZ services with their rows.
    if (ZeSwiadczeniami(rodzaj)) {
        // The inner call is an argument, so it finishes before copyByKeys starts: the history
        // headers are in the archive before their items. The services and prescriptions below rely
        // on the same evaluation order.
        copyByKeys("POZYCJEHISTORIXML", "", {}, "HISTORIAXML",
                   parent("HISTORIAXML", " WHERE PACJENT = ? AND POBYT = ?", ps, "KLUCZ"));
        copyByKeys("ROZLICZENIA_SWIADCZEN", "", {}, "SWIADCZENIE",
                   parent("SWIADCZENIA_PACJENTA", byStay, s, "KLUCZ"));
    }
    // 7. Orders with their procedures and equipment reservations.
    const std::vector<Variant> orders = parent("ZLECENIA", byStay, s, "KLUCZ");
    copyByKeys("PROCEDURY_ZLECENIA", "", {}, "ZLECENIE", orders);
    copyByKeys("REZERWACJE_APARATURY", "", {}, "ZLECENIE", orders);
    // 8-9. The medical record and foreign procedures.
    copy("HISTORIA", byStay, s);
    copy("JGP_AOS_OBCE_PROCEDURY", byStay, s);
    // 10. Warehouse items: columns of the archive's older table are enough.
    if (ZeSwiadczeniami(rodzaj))
        copy("POZYCJAOBROTU", byStay, s, false);
    // 11. Sick leave with each of its row kinds, whatever the others.
    const std::vector<Variant> leave = parent("ZWOLNIENIA", byStay, s, "NUMER");
    for (const char* table : {"PLATNICY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "DOKUMENTY_ZWOLNIENIA"})
        copyByKeys(table, "", {}, "NUMER", leave);
    // 12. Prescriptions.
    copyByKeys("RECEPTY", "", {}, "RECEPTA", parent("NAGLOWEKRECEPTY", byStay, s, "KLUCZ"));
    // 13. Eligibility.
    copy("UPRAWNIENIA", byStay, s);
}

TPrzenoszenieDoArchiwum::Wynik TPrzenoszenieDoArchiwum::PrzeniesPobyt(std::int64_t pobyt, TDateTime koniec)
{
    // The starting value is the answer for a stay that leaves the block early; it is replaced only
    // after the archive's transaction has been prepared.
    Wynik wynik = Wynik::Pominieto;
    std::string konflikt;
    try {
        archiwum_.TransakcjaObuBaz([&] {
            Transaction& main = session_.WorkTransaction();
            Statement read(main, "SELECT PACJENT, RODZAJ, W_ARCHIWUM_OD FROM POBYTY WHERE KLUCZ = ?");
            read.SetParams({Variant(pobyt)});
            ResultSet row = read.Open();
            if (!row.Next())
                throw Error("Brak pobytu " + std::to_string(pobyt));
            const std::int64_t pacjent = row.Value(0u).AsInteger();
            const std::string rodzaj = Trim(row.Value(1u).AsString());
            const bool wArchiwum = !row.IsNull(2u);
            row.Close();
            // Stays false when a hospital stay has no data row. Such a stay is not skipped: it is
            // copied without the hospital movement tables.
            bool daneRuchu = false;
            if (Szpitalny(rodzaj)) {
                Statement dane(main, "SELECT FIRST 1 WYP_DATA FROM DANERUCHUSZPITALNEGO WHERE POBYT = ?");
                dane.SetParams({Variant(pobyt)});
                ResultSet d = dane.Open();
                if (d.Next()) {
                    daneRuchu = true;
                    // Not discharged before the period's last day.
                    if (d.IsNull(0u) || d.Value(0u).AsDateTime() >= koniec)
                        return;
                }
            }
            // Started even when nothing will be copied, because the preparation below is reached
            // on both paths.
            archiwum_.StartTransaction();
            if (!wArchiwum)
                Kopiuj(main, archiwum_.ArchiveTransaction(), pacjent, pobyt, rodzaj, daneRuchu);
            // Only the deletion is wrapped, so its errors alone become a conflict that lets the
            // run go on. An error from Kopiuj keeps its own type, passes the handler below and
            // ends the run.
            try {
                archiwum_.UsunPobyt(pacjent, pobyt, true, main, rodzaj);
            } catch (const std::exception& e) {
                throw Konflikt(e.what());
            }
            // The archive's side survives whatever happens to the main commit.
            archiwum_.PrepareTransaction();
            wynik = wArchiwum ? Wynik::JestWArchiwum : Wynik::Przeniesiono;
        });
    } catch (const Konflikt& e) {
        konflikt = e.what();
    }
    if (!konflikt.empty()) {
        // The message is sent only after the two-database block has been left, so the callback
        // does not run while the stay's transactions are in progress.
        if (Uwaga)
            Uwaga("Pobyt " + std::to_string(pobyt) + " : " + konflikt);
        return Wynik::Konflikt;
    }
    return wynik;
}

void TPrzenoszenieDoArchiwum::Wykonaj(int odRoku, int doRoku, int biezacyRok)
{
    // Both refusals come before the counters are cleared, so a refused run leaves the previous
    // run's figures in place.
    if (const std::string blad = BladOkresuDoArchiwum(odRoku, doRoku, biezacyRok); !blad.empty())
        throw Error(blad);
    if (!archiwum_.Polaczone())
        throw Error(kBrakDostepuDoDanychArchiwalnych);
    liczniki_ = {};
    const TDateTime pocz = EncodeDate(odRoku, 1, 1), kon = EncodeDate(doRoku, 12, 31);
    if (Uwaga)
        Uwaga("Otwieranie danych ... ");
    // The period's stays, the latest admission first; the stays moved
    // earlier are no longer there.
    std::vector<std::int64_t> pobyty;
    {
        // The keys are read in full and this transaction is committed before the first stay moves,
        // so the list does not depend on rows the loop deletes. The upper bound is exclusive: for
        // 2020 to 2022 it is 1 January 2023, which takes in admissions at any hour of 31 December.
        Transaction t(session_.Connection(), {TransactionMode::ReadOnly});
        Statement q(t, "SELECT KLUCZ FROM POBYTY WHERE RODZAJ <> 'T' AND RODZAJ <> 'Z' AND ZGL_DATA IS NOT NULL "
                       "AND ZGL_DATA >= ? AND ZGL_DATA < ? ORDER BY ZGL_DATA DESC, KLUCZ DESC");
        q.SetParams({Variant::FromDateTime(pocz), Variant::FromDateTime(kon + 1)});
        ResultSet rs = q.Open();
        while (rs.Next())
            pobyty.push_back(rs.Value(0u).AsInteger());
        rs.Close();
        t.Commit();
    }
    for (std::size_t i = 0; i < pobyty.size(); ++i) {
        if (Przerwano && Przerwano())
            return;
        if (i == 0 && Uwaga)
            Uwaga("Przenoszenie do archiwum ... ");
        // Counted before the attempt, so a stay whose copying throws appears here and in none of
        // the other counters. After a stay that returns, the other four add up to this one.
        ++liczniki_.odczytano;
        switch (PrzeniesPobyt(pobyty[i], kon)) {
        case Wynik::Przeniesiono: ++liczniki_.przeniesiono; break;
        case Wynik::JestWArchiwum: ++liczniki_.jestWArchiwum; break;
        case Wynik::Pominieto: ++liczniki_.pominieto; break;
        case Wynik::Konflikt: ++liczniki_.konflikty; break;
        }
        if (Pokaz)
            Pokaz(liczniki_);
    }
}

} // namespace qel
