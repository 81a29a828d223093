// The settlement position of a service with its clinical detail, the
// procedures with their performers, and the checks of a position, a
// personnel element and the hospitalisation's main-book entry. The contract
// key is the one value written into a statement as digits; every other value
// is bound as a parameter.
#include "dKomunikacjaNFZ.h"
#include "QelFieldValues.h"

#include "CzesciKomunikatu.h"

#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelIdentyfikatory.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"
#include "oXML.h"
#include "OdczytyMiesiaca.h"

#include <ibase.h>
#include <iberror.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace qel {

namespace {

using namespace czesci_nfz;
using Lines = std::vector<std::string>;


// A whole number of a token; a token that is not one (an empty one too)
// raises the conversion error.
std::int64_t CalkowitaZTekstu(const std::string& tekst)
{
    // StrToIntDef cannot tell a real zero from a failure with one default, so the text is read
    // with two. "0" gives 0 both times and is returned; "abc" or "" gives 0 and then 1, which
    // proves the default was used, and raises.
    const std::int64_t a = StrToIntDef(tekst, 0);
    if (a == 0 && StrToIntDef(tekst, 1) == 1)
        throw Error("'" + tekst + "' is not a valid integer value");
    return a;
}

// The tokens of a ";"-separated list, cut while the rest is neither empty
// nor exactly ";".
std::vector<std::int64_t> Kody(std::string tekst)
{
    std::vector<std::int64_t> kody;
    // "3;7;" yields 3 and 7, and ";" alone yields no codes. An empty token in the middle, as in
    // "3;;7", still reaches CalkowitaZTekstu and raises, so a damaged list stops the caller
    // instead of being shortened silently.
    while (!tekst.empty() && tekst != ";")
        kody.push_back(CalkowitaZTekstu(CutToken(tekst, ";")));
    return kody;
}

TQelXMLNode& Dodaj(TQelXMLNode& rodzic, const std::string& nazwa, std::unique_ptr<TQelXMLNode> wezel)
{
    // The reference is taken before the move, because wezel is null afterwards. The node then
    // belongs to rodzic, so the reference returned is good only as long as the parent keeps the
    // node.
    TQelXMLNode& n = *wezel;
    rodzic.AddNode(nazwa, std::move(wezel));
    return n;
}

int MiesiacDaty(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return m;
}
int RokDaty(TDateTime d)
{
    int r = 0, m = 0, dz = 0;
    DecodeDate(d, r, m, dz);
    return r;
}

// Pads months, hours and minutes: 5 gives "05", 12 gives "12" and 0 gives "00". A negative number
// would come out as "0-3", so callers pass values from zero up.
std::string DwieCyfry(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A query of the module's own database made for one look-up and freed.
class WlasneZapytanie {
public:
    explicit WlasneZapytanie(TdmSystem& system) : system_(system), provider_(system.NewProvider())
    {
        q.SetProvider(provider_);
    }
    // The order matters: q is a member and is still alive while this body runs, so it must be
    // closed and detached before its provider is freed, or it would keep a pointer to a freed
    // object. Being a destructor, it also does this when a look-up raises.
    ~WlasneZapytanie()
    {
        q.Close();
        q.SetProvider(nullptr);
        system_.FreeProvider(provider_);
    }
    // A copy would hold the same provider_ and free it a second time, hence no copying.
    WlasneZapytanie(const WlasneZapytanie&) = delete;
    WlasneZapytanie& operator=(const WlasneZapytanie&) = delete;
    TQelClientDataSet q;

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_;
};

// The keys in lists of digits of up to 1000 for "IN (...)": keys read from
// the database, never outside input.
void WPorcjach(const std::set<std::int64_t>& klucze, const std::function<void(const std::string&)>& zapytanie)
{
    std::string lista;
    int ile = 0;
    // The set holds each key once, so a key falls into exactly one batch and no row is fetched by
    // two of them. With 2500 keys the callback runs three times, for 1000, 1000 and 500 keys.
    for (std::int64_t k : klucze) {
        lista += (ile ? ", " : "") + std::to_string(k);
        if (++ile == 1000) {
            zapytanie(lista);
            lista.clear();
            ile = 0;
        }
    }
    // The remainder after the last full batch. With an empty set, or an exact multiple of 1000,
    // nothing is left and no statement is run, so "IN ()", which is not valid SQL, cannot arise.
    if (ile)
        zapytanie(lista);
}

// The value read ahead under the key; null when nothing was read ahead or
// the key was not asked for.
template <class Mapa, class Klucz>
const typename Mapa::mapped_type* Znajdz(const Mapa* mapa, const Klucz& klucz)
{
    // Callers pass null when odczyty_ is not set, so one test of the result covers both cases that
    // send them to the database.
    if (!mapa)
        return nullptr;
    auto it = mapa->find(klucz);
    // The pointer leads into the map itself and lasts only as long as the read-ahead data. An
    // entry that is present but empty gives a non-null pointer: that means "looked up, nothing
    // there" and spares the caller a query.
    return it == mapa->end() ? nullptr : &it->second;
}

// The personnel attributes of a person's row (none without a row).
void ZapiszPersonel(TQelXMLNode& ANode, const std::optional<OdczytyMiesiacaNFZ::Osoba>& AOsoba)
{
    const std::string typ = AOsoba ? AOsoba->TypPersonelu : std::string();
    const std::string pesel = AOsoba ? AOsoba->Pesel : std::string();
    const std::string symbol = AOsoba ? AOsoba->Symbol : std::string();
    if (!typ.empty())
        ANode.FieldByName("typ-pers").SetAsInteger(CalkowitaZTekstu(typ));
    // The symbol wins over the pesel: a person with both is written as typ 1 with the symbol, and
    // the pesel is used, as typ 2, only without one. With neither, both attributes stay out and
    // TestujPersonelRealizujacy reports the missing data.
    if (!symbol.empty()) {
        ANode.FieldByName("typ").SetAsInteger(1);
        ANode.FieldByName("wartosc").SetAsString(symbol);
    } else if (!pesel.empty()) {
        ANode.FieldByName("typ").SetAsInteger(2);
        ANode.FieldByName("wartosc").SetAsString(pesel);
    }
}

} // namespace

// Goes once through the caller's records to collect keys, then reads the look-up tables in bulk,
// so that XMLPozycjaRozliczeniowa and XMLUstawProcedureICD9 can answer from memory instead of
// querying for each record. The maps are a snapshot: later changes in the database are not seen
// until OdczytyMiesiacaZakoncz or another call of this method.
void TdmKomunikacjaNFZ::OdczytyMiesiaca(TQelClientDataSet& AQuery, int vRok)
{
    auto o = std::make_unique<OdczytyMiesiacaNFZ>();
    // The year is kept with the data because contracts and points are read for that year only; the
    // position compares it with its own vRok before using them.
    o->Rok = vRok;
    std::set<std::int64_t> uslugi, pobyty, osoby, produktyChemii;
    std::vector<std::pair<std::int64_t, std::int64_t>> pacjenciZakladow;
    DataSetField* osoba = AQuery.FindField("osoba");
    const TBookmark bylo = AQuery.GetBookmark();
    // A column the records do not carry leaves its look-up to be read one
    // by one (a procedure's stay, a position's unit, say).
    auto kolumna = [&](const char* nazwa) -> std::optional<std::int64_t> {
        DataSetField* f = AQuery.FindField(nazwa);
        if (!f)
            return std::nullopt;
        // Two cases are kept apart: a column that is absent gives nullopt, a column that is
        // present but null gives 0, which is then an ordinary key.
        return f->IsNull() ? 0 : f->AsInteger();
    };
    for (AQuery.First(); !AQuery.Eof(); AQuery.Next()) {
        const std::int64_t k = FieldInt(AQuery, "klucz");
        uslugi.insert(k);
        // Indexing creates an empty entry on purpose. A service without special settlements is
        // then found in the map with an empty list, while a service not among these records is not
        // found and is queried.
        o->SpecjalneRozliczenia[k];
        const auto pobyt = kolumna("pobyt"), wizyta = kolumna("wizyta");
        if (pobyt && wizyta) {
            pobyty.insert(*pobyt);
            // Registers the stay and visit as asked for, even if no service is found for them
            // later. The rows read below are accepted only for pairs registered here.
            o->UslugiPobytu[{*pobyt, *wizyta}];
        }
        if (osoba && !osoba->IsNull() && osoba->AsInteger() > 0)
            osoby.insert(osoba->AsInteger());
        if (const auto chemia = kolumna("produkt_chemii"); chemia && *chemia > 0)
            produktyChemii.insert(*chemia);
        // The ward types are not known yet, so the pairs are only collected; which patients are
        // really needed is decided after Zaklady has been read.
        const auto zaklad = kolumna("zaklad"), pacjent = kolumna("pacjent");
        if (zaklad && pacjent)
            pacjenciZakladow.emplace_back(*zaklad, *pacjent);
    }
    // The loop left the caller's query at its end, so the record it stood on is restored. The test
    // guards the case where the bookmark no longer leads to a record.
    if (AQuery.BookmarkValid(bylo))
        AQuery.GotoBookmark(bylo);

    WlasneZapytanie z(system_);
    TQelClientDataSet& q = z.q;
    // What the position reads on the caller's query is read with the
    // caller's coding (that of its records), what the procedure reads on
    // queries of its own with theirs.
    const TQelTranslateMode kodowanieWlasne = q.QelTranslateMode;
    // The reads from here to the resetting of this mode stand in for those the position makes on
    // the caller's query, so they take over its text coding. A new bulk read has to be placed on
    // the side that matches the query it replaces.
    q.QelTranslateMode = AQuery.QelTranslateMode;
    // Contract products of the year under each contract's latest annex, in
    // the order of the one-by-one distinct statement.
    q.QuickExecSQL(Lines{"SELECT U.numer, U.klucz, U.aneks, P.cena, P.id_pakietu, P.produkt, P.miesiac, P.wyroznik ",
                         "FROM Umowy_NFZ U, Produkty_Umowy P ",
                         "WHERE U.rok = :r AND P.umowa = U.klucz AND P.aneks = U.aneks AND ",
                         "  U.aneks = (SELECT MAX(X.aneks) FROM Umowy_NFZ X WHERE X.klucz = U.klucz) ",
                         "ORDER BY U.numer, U.klucz, U.aneks, P.cena, P.id_pakietu"},
                   std::string(), {Variant(static_cast<std::int64_t>(vRok))});
    for (q.First(); !q.Eof(); q.Next()) {
        // In SQL a null equals nothing, so the one-by-one statement would not return such a row
        // for any product. It is skipped here so that it does not get into the map under a number.
        if (q.FieldByName("produkt").IsNull() || q.FieldByName("wyroznik").IsNull())
            continue;
        const std::int64_t kl = FieldInt(q, "klucz"), an = FieldInt(q, "aneks"), pr = FieldInt(q, "produkt"),
                           wyr = FieldInt(q, "wyroznik");
        if (!q.FieldByName("miesiac").IsNull()) {
            const std::int64_t m = FieldInt(q, "miesiac");
            const OdczytyMiesiacaNFZ::Umowa u{FieldText(q, "numer"), FieldNumber(q, "cena"), FieldInt(q, "id_pakietu"), an, kl};
            // try_emplace keeps the first row for a key, and the rows come in the order of the
            // SELECT, so the first one is the row the single statement is meant to yield.
            o->Umowy.try_emplace({kl, pr, m, wyr}, u);
            // Key 0 stands for "any contract" and serves positions without a contract key. If
            // contracts with keys 12 and 15 both carry the product in that month, the one with the
            // lower numer is kept, since the rows are sorted by it.
            o->Umowy.try_emplace({0, pr, m, wyr}, u);
            // Collects what MAX(P.miesiac) gives for the same contract, annex, product and
            // wyroznik. Months 3, 9 and 7 leave 3, then 9, then still 9.
            auto [it, nowy] = o->OstatnieMiesiace.try_emplace({kl, an, pr, wyr}, m);
            if (!nowy && m > it->second)
                it->second = m;
        } else {
            // A product row without a month only makes sure an entry exists, and does not lower
            // one already there. Zero is below any real month, so a later row with a month
            // replaces it, much as MAX ignores nulls.
            o->OstatnieMiesiace.try_emplace({kl, an, pr, wyr}, 0);
        }
    }
    q.QuickExecSQL(Lines{"SELECT swiadczenie, id_pakietu, punkty FROM Punkty_swiadczen ",
                         "WHERE rok = :r AND status_akt = 'A' ORDER BY klucz"},
                   std::string(), {Variant(static_cast<std::int64_t>(vRok))});
    // With several active rows for the same service and package the one with the lowest klucz
    // wins, because of the ORDER BY and try_emplace.
    for (q.First(); !q.Eof(); q.Next())
        if (!q.FieldByName("swiadczenie").IsNull() && !q.FieldByName("id_pakietu").IsNull())
            o->Punkty.try_emplace({FieldInt(q, "swiadczenie"), FieldInt(q, "id_pakietu")}, FieldNumber(q, "punkty"));
    WPorcjach(uslugi, [&](const std::string& lista) {
        q.QuickExecSQL(Lines{"SELECT S.swiadczenie_pacjenta, S.specj_rozliczenie, S.wspolczynnik ",
                             "FROM Specjalne_Rozliczenia S WHERE S.swiadczenie_pacjenta IN (" + lista + ") ",
                             "ORDER BY S.swiadczenie_pacjenta, S.specj_rozliczenie"});
        // The rows arrive sorted by service and then by code, and push_back keeps that order. It
        // matters because up to version 8 only the first of them is written.
        for (q.First(); !q.Eof(); q.Next())
            o->SpecjalneRozliczenia[FieldInt(q, "swiadczenie_pacjenta")].push_back(
                {FieldText(q, "specj_rozliczenie"), FieldNumber(q, "wspolczynnik")});
    });
    q.QuickExecSQL(Lines{"SELECT klucz, TypOddzialu FROM Zaklady"});
    for (q.First(); !q.Eof(); q.Next())
        o->TypyOddzialow[FieldInt(q, "klucz")] = FieldText(q, "TypOddzialu");
    // The whole table has been read, so from now on a ward missing from the map is known to have
    // no row. The flag lets the position trust such a miss instead of asking the database.
    o->OddzialyPrzeczytane = true;
    std::set<std::int64_t> pacjenci;
    // Only patients with a service in a ward of type "S" are kept, as the position reads patient
    // data for that type alone. The set removes a patient who has several such services.
    for (const auto& [zaklad, pacjent] : pacjenciZakladow)
        if (auto t = o->TypyOddzialow.find(zaklad); t != o->TypyOddzialow.end() && t->second == "S")
            pacjenci.insert(pacjent);
    // An entry is made for each patient before the query, so one without a row in Pacjenci also
    // counts as read. The product codes and persons below are treated the same way.
    for (std::int64_t p : pacjenci)
        o->Pacjenci[p];
    WPorcjach(pacjenci, [&](const std::string& lista) {
        q.QuickExecSQL(Lines{"SELECT klucz, student, MszMiejscowosc, AdrKodTeryt, MszKodTeryt FROM Pacjenci ",
                             "WHERE klucz IN (" + lista + ")"});
        for (q.First(); !q.Eof(); q.Next())
            o->Pacjenci[FieldInt(q, "klucz")] = OdczytyMiesiacaNFZ::Pacjent{
                FieldText(q, "student"), FieldText(q, "MszMiejscowosc"), FieldText(q, "AdrKodTeryt"), FieldText(q, "MszKodTeryt")};
    });
    for (std::int64_t p : produktyChemii)
        o->KodyKreskowe[p];
    WPorcjach(produktyChemii, [&](const std::string& lista) {
        q.QuickExecSQL(Lines{"SELECT klucz, kod_kreskowy FROM Produkty WHERE klucz IN (" + lista + ")"});
        for (q.First(); !q.Eof(); q.Next())
            o->KodyKreskowe[FieldInt(q, "klucz")] = FieldText(q, "kod_kreskowy");
    });
    // The two remaining reads, services of a stay and persons, replace queries the procedure makes
    // on a WlasneZapytanie of its own, so they go back to the coding such a query starts with.
    q.QelTranslateMode = kodowanieWlasne;
    WPorcjach(pobyty, [&](const std::string& lista) {
        q.QuickExecSQL(Lines{"SELECT pobyt, wizyta, wersja_grupera, jgp_icd9 FROM Swiadczenia_pacjenta ",
                             "WHERE pobyt IN (" + lista + ") ORDER BY klucz"});
        for (q.First(); !q.Eof(); q.Next()) {
            if (q.FieldByName("pobyt").IsNull() || q.FieldByName("wizyta").IsNull())
                continue;
            // The statement selects by stay alone, so it also brings visits nobody asked for. With
            // (10, 1) registered, a row of (10, 2) is not found and is dropped; indexing here
            // would wrongly add it.
            auto it = o->UslugiPobytu.find({FieldInt(q, "pobyt"), FieldInt(q, "wizyta")});
            if (it != o->UslugiPobytu.end())
                it->second.emplace_back(FieldText(q, "wersja_grupera"), FieldText(q, "jgp_icd9"));
        }
    });
    for (std::int64_t p : osoby)
        o->Osoby[p];
    WPorcjach(osoby, [&](const std::string& lista) {
        q.QuickExecSQL(Lines{"SELECT klucz, symbol, pesel, typ_personelu FROM Osoby WHERE klucz IN (" + lista + ")"});
        for (q.First(); !q.Eof(); q.Next())
            o->Osoby[FieldInt(q, "klucz")] =
                OdczytyMiesiacaNFZ::Osoba{FieldText(q, "symbol"), FieldText(q, "pesel"), FieldText(q, "typ_personelu")};
    });
    // The result is put in place only when complete. If any read above raises, odczyty_ keeps what
    // it held before, and the half-filled object is destroyed.
    odczyty_ = std::move(o);
}

// Afterwards the look-ups go to the database one by one again. References and pointers into the
// maps must not be kept beyond this call.
void TdmKomunikacjaNFZ::OdczytyMiesiacaZakoncz() { odczyty_.reset(); }

// Writes one position from the current record of AQuery and, when the version changes, stores the
// new number in the database too. It is therefore not repeatable on a stale record: if the record
// holds 3 and the row was raised to 4 by the first call, a second call that wants a new version
// still looks for 3 and is refused. BQuery is a scratch query whose previous result is lost at
// each use.
void TdmKomunikacjaNFZ::XMLPozycjaRozliczeniowa(TQelXMLNode& ANode, TQelClientDataSet& AQuery,
                                                TQelClientDataSet& BQuery, int vRok, int vMiesiac, int vRokOdd,
                                                int vMiesiacOdd, std::int64_t UprawGlowne, bool DajWersjeGrupera,
                                                int AWersja, TDateTime ADataDoKolejki, bool AZawszeZmianaWersji,
                                                bool AKonsultacja)
{
    // 1. identity
    ANode.FloatFormat = "#0.0000";
    const std::string instalacja = FieldText(AQuery, "Instalacja");
    if (!instalacja.empty())
        ANode.FieldByName("id-inst").SetAsString(instalacja);
    // The identifier under which the position goes out is id_swiadczenia if the record has one,
    // otherwise its own klucz. A non-numeric id_swiadczenia raises before anything has been
    // changed in the database.
    const std::string idSwiadczenia = FieldText(AQuery, "id_swiadczenia");
    const std::int64_t klucz = FieldInt(AQuery, "klucz");
    ANode.FieldByName("id-poz-rozlicz")
        .SetAsInteger(idSwiadczenia.empty() ? klucz : CalkowitaZTekstu(idSwiadczenia));

    // 2. version, claimed on the number read
    const std::int64_t nrWersji = FieldInt(AQuery, "nr_wersji");
    const TDateTime dataWersji = FieldDate(AQuery, "data_wersji");
    const TDateTime zmieniano = FieldDate(AQuery, "zmieniano");
    // The comparison is strict because the claim below stores zmieniano itself as data_wersji. A
    // changed record with number 3 goes out as 4; the next report finds both dates equal and sends
    // 4 again, unless the record was changed in the meantime.
    if (AZawszeZmianaWersji || zmieniano > dataWersji) {
        const std::int64_t nowa = nrWersji + 1;
        ANode.FieldByName("nr-wersji-pr").SetAsInteger(nowa);
        const TDateTime czas = AZawszeZmianaWersji ? Now() : zmieniano;
        // One statement claims it: the row changes only while it still holds
        // the number read; a row another report holds, or changed, is refused.
        const Lines zapis{"UPDATE Swiadczenia_pacjenta ", "SET nr_wersji = :nr, data_wersji = :dt, status_nfz = 'WS' ",
                          "WHERE klucz = :kl AND COALESCE(nr_wersji, 0) = :stara"};
        // The values stand in the order of the markers nr, dt, kl, stara. COALESCE lets a row
        // whose nr_wersji is still null match an old number of 0, and it then becomes 1.
        const std::vector<Variant> wartosci{Variant(nowa), Variant::FromDateTime(czas), Variant(klucz), Variant(nrWersji)};
        // Without a provider the dataset raises its own error.
        if (!BQuery.Provider())
            BQuery.QuickExecSQL(zapis, std::string(), wartosci);
        BQuery.Close();
        std::string tekst;
        for (const std::string& linia : zapis)
            tekst += (tekst.empty() ? "" : "\n") + linia;
        // The statement goes straight to the provider because the count of changed rows is needed:
        // that count is what tells a successful claim from a lost one.
        std::int64_t zmienione = 0;
        try {
            zmienione = BQuery.Provider()->Execute(tekst, wartosci);
        } catch (const std::exception& e) {
            // A row locked by another transaction appears as a write conflict or a lock timeout,
            // and both become the same message to the user. Other errors are passed on unchanged,
            // so that a broken statement or connection is not reported as a changed service.
            const DatabaseError* db = FindDatabaseError(e);
            if (IsWriteConflict(e) || (db && db->HasCode(isc_lock_timeout)))
                throw Error(kSwiadczenieZmienione);
            throw;
        }
        // klucz still exists in the usual case of a miss; what no longer fits is the old number,
        // so zero rows means someone else raised it after AQuery was read.
        if (zmienione != 1)
            throw Error(kSwiadczenieZmienione);
    } else {
        ANode.FieldByName("nr-wersji-pr").SetAsInteger(nrWersji);
    }

    // 3. contract
    const std::int64_t umowa = FieldInt(AQuery, "umowa_nfz");
    const std::int64_t produkt = FieldInt(AQuery, "produkt");
    const std::int64_t wyroznik = FieldInt(AQuery, "wyroznik");
    const TDateTime dataOd = FieldDate(AQuery, "data_od");
    const TDateTime dataDo = FieldDate(AQuery, "data_do");
    std::string nrUmowy;
    double cena = 0;
    std::int64_t pakiet = 0, ostatniMiesiac = 0;
    // Contracts and points depend on the year, so they are taken from memory only when it matches
    // vRok. The later look-ups by service, patient, product and ward use odczyty_ directly, as
    // their keys do not involve a year.
    const OdczytyMiesiacaNFZ* z_gory = odczyty_ && odczyty_->Rok == vRok ? odczyty_.get() : nullptr;
    // A consultation is matched to the contract by the reporting month, other positions by the
    // month in which the service ended.
    const std::int64_t miesiacUmowy = AKonsultacja ? vMiesiac : MiesiacDaty(dataDo);
    if (z_gory) {
        // A position without a contract key looks under 0, where OdczytyMiesiaca put the first
        // contract with that product. If nothing is found, the number stays empty, price and
        // package stay 0, and the year is not queried again.
        auto u = z_gory->Umowy.find({umowa >= 1 ? umowa : 0, produkt, miesiacUmowy, wyroznik});
        if (u != z_gory->Umowy.end()) {
            nrUmowy = u->second.Numer;
            cena = u->second.Cena;
            pakiet = u->second.Pakiet;
            auto m = z_gory->OstatnieMiesiace.find({u->second.Klucz, u->second.Aneks, produkt, wyroznik});
            ostatniMiesiac = m == z_gory->OstatnieMiesiace.end() ? 0 : m->second;
        }
    } else {
        Lines sql{"SELECT DISTINCT U.numer, U.klucz, U.aneks, P.cena, P.id_pakietu ",
                  "FROM Umowy_NFZ U, Produkty_Umowy P ",
                  "WHERE U.rok = :r AND P.umowa = U.klucz AND P.aneks = U.aneks AND "};
        if (umowa >= 1)
            sql.push_back(" U.klucz = " + std::to_string(umowa) + " AND ");
        sql.push_back("  P.produkt = :pr AND P.miesiac = :m AND ");
        sql.push_back("  P.wyroznik = :wyr AND ");
        sql.push_back("  U.aneks = (SELECT MAX(X.aneks) FROM Umowy_NFZ X WHERE X.klucz = U.klucz)");
        // The values carry no names, so they must follow the markers in the text: r, pr, m, wyr.
        // The contract key is part of the text and takes no place in this list, whether or not it
        // was added.
        BQuery.QuickExecSQL(sql, std::string(),
                            {Variant(static_cast<std::int64_t>(vRok)), Variant(produkt),
                             Variant(miesiacUmowy),
                             Variant(wyroznik)});
        if (!BQuery.Eof()) {
            nrUmowy = FieldText(BQuery, "numer");
            cena = FieldNumber(BQuery, "cena");
            pakiet = FieldInt(BQuery, "id_pakietu");
            // Both keys are copied out first, because the next statement runs on the same BQuery
            // and replaces the row they come from.
            const std::int64_t aneks = FieldInt(BQuery, "aneks");
            const std::int64_t kluczUmowy = FieldInt(BQuery, "klucz");
            BQuery.QuickExecSQL(Lines{"SELECT MAX(P.miesiac) AS max_miesiac FROM Produkty_Umowy P ",
                                      "WHERE P.umowa = :kl AND P.aneks = :an AND ",
                                      "P.produkt = :pr AND P.wyroznik = :wyr"},
                                std::string(), {Variant(kluczUmowy), Variant(aneks), Variant(produkt), Variant(wyroznik)});
            if (!BQuery.Eof())
                ostatniMiesiac = FieldInt(BQuery, "max_miesiac");
        }
    }

    // 4. a cancelled position
    if (FieldText(AQuery, "anulowano") == "T") {
        // A cancelled position consists of its identity, its version and this empty element. The
        // version has already been claimed above, so a cancellation also gets a new number when
        // the record has changed. Without nfz:dane-poz-rozl, TestujPozycjeRozliczeniowa has
        // nothing to check.
        Dodaj(ANode, "nfz:pozycja-kor", NowyWezel());
        return;
    }

    // 5. settlement data
    TQelXMLNode& dane = ANode.NodeByName("nfz:dane-poz-rozl");
    const std::string wersjaGrupera = FieldText(AQuery, "wersja_grupera");
    const bool chemia = wersjaGrupera == "CHEMIA";
    if (vRok < 2013) {
        auto& f = AQuery.FieldByName("id_upraw");
        const std::int64_t id = f.IsNull() ? 0 : f.AsInteger();
        dane.FieldByName("id-upraw").SetAsInteger(id != 0 ? id : UprawGlowne);
    }
    // "CHEMIA" in wersja_grupera is a marker for the chemotherapy branch, not a grouper version,
    // so it must not be written as one.
    if (!wersjaGrupera.empty() && !chemia && DajWersjeGrupera)
        dane.FieldByName("nr-wersji-grupera").SetAsString(wersjaGrupera);
    dane.FieldByName("prod-jedn").SetAsString(FieldText(AQuery, "symbol"));
    const std::string kodProd = FieldText(AQuery, "kod_prod");
    if (!kodProd.empty())
        dane.FieldByName("prod-kontr").SetAsString(kodProd);
    dane.FieldByName("wyroznik").SetAsInteger(wyroznik);
    if (!nrUmowy.empty())
        dane.FieldByName("nr-umowy").SetAsString(nrUmowy);
    const std::string schemat = FieldText(AQuery, "schem_rozl_mies");
    int rok = 0, miesiac = 0;
    // The settlement month depends on the scheme: none or "P" takes the month in which the service
    // ended, "K" the month given by the caller, and other values the reporting month with the
    // limit below.
    if (schemat.empty() || schemat == "P") {
        rok = RokDaty(dataDo);
        miesiac = MiesiacDaty(dataDo);
    } else if (schemat == "K") {
        rok = vRokOdd;
        miesiac = vMiesiacOdd;
    } else {
        rok = vRok;
        // If the product's last month in the contract lies before the reporting month, that last
        // month is used. Reporting month 11 with a last contract month of 9 gives "09"; with 0,
        // meaning no month found, or with 12 it stays "11".
        miesiac = ostatniMiesiac >= 1 && ostatniMiesiac < vMiesiac && !AKonsultacja ? static_cast<int>(ostatniMiesiac)
                                                                                   : vMiesiac;
    }
    dane.FieldByName("rok").SetAsInteger(rok);
    dane.FieldByName("miesiac").SetAsString(DwieCyfry(miesiac));
    const std::string ratujace = FieldText(AQuery, "fl_ratujace_zycie");
    dane.FieldByName("swiadcz-ratuj-zycie").SetAsString(ratujace.empty() ? "N" : ratujace);
    // A zero date means none, and the attribute is left out instead of carrying the zero day of
    // TDateTime. TestujPozycjeRozliczeniowa reports a missing start or end.
    if (dataOd != 0)
        dane.FieldByName("data-od").SetAsDate(dataOd);
    if (dataDo != 0)
        dane.FieldByName("data-do").SetAsDate(dataDo);
    dane.FieldByName("cena").SetAsFloat(cena);
    // The purchase invoices are opened here on a query of their own and read only in step 15.
    // BQuery could not hold them, since the steps between run other statements on it.
    if (chemia)
        QueryChemia.QuickExecSQL(
            Lines{"SELECT FK.*, PO.Pozycja, PO.Cena, F.NIP, O.Faktura, O.Data_wyst, PR.Ilosc_j_miary, "
                  "PR.Chemioterapia ",
                  "FROM Faktury_swiadczenia_pacjenta FK, PozycjaObrotu PO, ObrotyMagazynu O, Firmy F, WMagazynie M, "
                  "Produkty PR ",
                  "WHERE", " FK.swiadczenie_pacjenta = :sw AND PO.Klucz = FK.pozycja_obrotu AND ",
                  " O.Klucz = PO.ObrotyMagazynu AND F.klucz = O.Firma AND M.Klucz = PO.WMagazynie AND ",
                  " PR.Klucz = M.Produkt",
                  " ORDER BY PO.Klucz"},
            std::string(), {Variant(klucz)});

    // 6. points
    double punkty = FieldNumber(AQuery, "punkty");
    double baza = FieldNumber(AQuery, "punkty_bazowe");
    // The base points of the record take precedence; the year's table is consulted only when they
    // are 0. The package comes from the contract found in step 3, so this cannot be moved before
    // it.
    if (baza == 0 && z_gory) {
        auto pk = z_gory->Punkty.find({FieldInt(AQuery, "swiadczenie"), pakiet});
        baza = pk == z_gory->Punkty.end() ? 0.0 : pk->second;
    } else if (baza == 0) {
        BQuery.QuickExecSQL(Lines{"SELECT punkty FROM Punkty_swiadczen ",
                                  "WHERE swiadczenie = :s AND rok = :r AND status_akt = 'A' AND id_pakietu = :p"},
                            std::string(),
                            {Variant(FieldInt(AQuery, "swiadczenie")), Variant(static_cast<std::int64_t>(vRok)),
                             Variant(pakiet)});
        baza = BQuery.Eof() ? 0.0 : FieldNumber(BQuery, "punkty");
    }
    // A position without points of its own takes the base: 0 with a base of 12.5 becomes 12.5. In
    // chemotherapy a zero is kept and goes into the amounts as it is.
    if (punkty == 0 && !chemia)
        punkty = baza;
    // With anything in wersja_grupera the weight is fixed at 1 and the points go out as taryfa;
    // otherwise the points are the weight itself. So 12.5 points appear either as 1 and 12.5 or as
    // a weight of 12.5 alone.
    dane.FieldByName("waga-pkt").SetAsFloat(wersjaGrupera.empty() ? punkty : 1.0);
    if (!wersjaGrupera.empty())
        dane.FieldByName("taryfa").SetAsFloat(punkty);
    // The performed and the settled quantity are separate. With ilosc 3, ilosc_rozl 2 and 12.5
    // points, krotn-fakt is 3, krotnosc is 2 and lb-jedn-rozlicz is 2 * 12.5 = 25.
    const double iloscRozl = FieldNumber(AQuery, "ilosc_rozl");
    dane.FieldByName("krotn-fakt").SetAsFloat(FieldNumber(AQuery, "ilosc"));
    dane.FieldByName("krotnosc").SetAsFloat(iloscRozl);

    // 7. special settlement as an attribute, up to version 8
    const std::string specRozl = FieldText(AQuery, "spec_rozl");
    const Lines specjalne{"SELECT * FROM Specjalne_Rozliczenia S ", "WHERE S.swiadczenie_pacjenta = :kl ",
                          "ORDER BY S.specj_rozliczenie"};
    // The service's special settlements in their order, read ahead or now.
    const auto specjalneRozliczenia = [&] {
        // An empty list found in memory is returned as a valid answer; only a service missing from
        // the map goes on to the query.
        if (const auto* w = Znajdz(odczyty_ ? &odczyty_->SpecjalneRozliczenia : nullptr, klucz))
            return *w;
        std::vector<OdczytyMiesiacaNFZ::Specjalne> wiersze;
        BQuery.QuickExecSQL(specjalne, std::string(), {Variant(klucz)});
        for (BQuery.First(); !BQuery.Eof(); BQuery.Next())
            wiersze.push_back({FieldText(BQuery, "specj_rozliczenie"), FieldNumber(BQuery, "wspolczynnik")});
        return wiersze;
    };
    if (AWersja <= 8) {
        // The older layout has room for one code. The record's own code goes first, "N" suppresses
        // the attribute even when rows exist, and only an empty value falls back to the first row.
        if (!specRozl.empty() && specRozl != "N") {
            dane.FieldByName("specj-rozlicz").SetAsString(specRozl);
        } else if (specRozl.empty()) {
            const auto wiersze = specjalneRozliczenia();
            if (!wiersze.empty())
                dane.FieldByName("specj-rozlicz").SetAsString(wiersze.front().Kod);
        }
    }

    // 8. amounts
    dane.FieldByName("lb-jedn-rozlicz").SetAsFloat(RoundValue(4, iloscRozl * punkty));
    const double oplata = FieldNumber(AQuery, "oplata_pacjenta");
    if (oplata > 0)
        dane.FieldByName("doplata-pacj").SetAsFloat(oplata);
    const double koszt = FieldNumber(AQuery, "koszt_ue");
    if (koszt != 0)
        dane.FieldByName("koszt").SetAsFloat(koszt);

    // 9. special settlements as elements, from version 9
    if (AWersja >= 9) {
        // Here the priority is reversed: the rows are all written, one element each, whatever
        // spec_rozl says. The record's own code and factor are used only when there are no rows,
        // and "N" then adds nothing.
        const auto wiersze = specjalneRozliczenia();
        for (const auto& w : wiersze) {
            TQelXMLNode& s = Dodaj(dane, "nfz:spec-rozlicz", NowyWezel());
            s.FieldByName("specj-rozlicz").SetAsString(w.Kod);
            s.FieldByName("wspolczynnik").SetAsFloat(w.Wspolczynnik);
        }
        if (wiersze.empty() && !specRozl.empty() && specRozl != "N") {
            TQelXMLNode& s = Dodaj(dane, "nfz:spec-rozlicz", NowyWezel());
            s.FieldByName("specj-rozlicz").SetAsString(specRozl);
            s.FieldByName("wspolczynnik").SetAsFloat(FieldNumber(AQuery, "wspolczynnik"));
        }
    }

    // 10. tariff modifier
    if (!wersjaGrupera.empty() && !chemia) {
        const std::string modyfikator = FieldText(AQuery, "modyfikator");
        const double wartosc = FieldNumber(AQuery, "modyf_wartosc");
        if (!modyfikator.empty() && wartosc > 0) {
            TQelXMLNode& m = Dodaj(dane, "nfz:modyfikator", NowyWezel());
            // This node gets formats of its own, so the modifier's value is written with two
            // decimals, unlike the four set on the position.
            auto z = std::make_unique<TQelXMLNode>(kFormatMomentu, kFormatDaty, "#0.00");
            z->FieldByName("kod-modyf").SetAsString(modyfikator);
            z->FieldByName("wartosc").SetAsFloat(wartosc);
            m.AddNode("nfz:zastosowano", std::move(z));
        } else if (modyfikator.empty() || wartosc == 0) {
            Dodaj(dane, "nfz:modyfikator", NowyWezel()).AddNode("nfz:nie-zastosowano", NowyWezel());
        }
    }

    // 11. rating scales
    const std::int64_t barthel = FieldInt(AQuery, "spo_barthel");
    const std::int64_t glasgow = FieldInt(AQuery, "spo_glasgow");
    if (barthel > 0 || glasgow > 0) {
        // NodeByName returns the single node of that name, creating it if need be, so both scales
        // land in one nfz:spo. Dodaj, by contrast, appends another element with each call and is
        // used where elements repeat.
        TQelXMLNode& spo = dane.NodeByName("nfz:spo");
        if (barthel > 0)
            spo.FieldByName("skala-barthel").SetAsInteger(barthel);
        if (glasgow > 0)
            spo.FieldByName("skala-glasgow").SetAsInteger(glasgow);
    }
    // 12. intensive-care features
    if (FieldText(AQuery, "TypOddzialu") == "O" && AWersja >= 3)
        for (std::int64_t kod : Kody(FieldText(AQuery, "cechy_oaiit")))
            Dodaj(dane, "nfz:charakt-oaiit", NowyWezel()).FieldByName("oaiit-cecha").SetAsInteger(kod);
    // 13. liability insurance
    const std::string ocStatus = FieldText(AQuery, "oc_status");
    if (!Puste(ocStatus)) {
        TQelXMLNode& oc = dane.NodeByName("nfz:oc");
        oc.FieldByName("status").SetAsString(ocStatus);
        const std::string pismo = FieldText(AQuery, "oc_nr_pisma");
        if (!Puste(pismo))
            oc.FieldByName("nr-pisma").SetAsString(pismo);
    }
    // 14. payer's consent
    const std::string zgoda = FieldText(AQuery, "nfz_zgoda_platnika");
    if (!Puste(zgoda)) {
        TQelXMLNode& z = dane.NodeByName("nfz:zgoda-plat");
        const std::string typ = FieldText(AQuery, "nfz_zgoda_platnika_typ");
        z.FieldByName("typ-zgody").SetAsInteger(typ.empty() ? 4 : CalkowitaZTekstu(typ));
        z.FieldByName("nr-zgody").SetAsString(zgoda);
    }
    // 15. chemotherapy
    const std::string schematChem = FieldText(AQuery, "schemat_chem");
    const double iloscSubst = FieldNumber(AQuery, "ilosc_subst_chem");
    const std::string typParam = FieldText(AQuery, "typ_param_chem");
    const std::int64_t dzienPodania = FieldInt(AQuery, "dzien_podania_chem");
    // Any one of the four values is enough to open the element, so a half-filled record still
    // produces it and the gaps can be reported by the check.
    if (!schematChem.empty() || iloscSubst > 0 || !typParam.empty() || dzienPodania > 0) {
        TQelXMLNode& ch = dane.NodeByName("nfz:chemioterapia");
        const std::int64_t produktChemii = FieldInt(AQuery, "produkt_chemii");
        if (produktChemii > 0) {
            std::string ean;
            if (const auto* kod = Znajdz(odczyty_ ? &odczyty_->KodyKreskowe : nullptr, produktChemii)) {
                // A product read ahead without a bar code yields an empty text here, and no query
                // follows.
                ean = kod->value_or(std::string());
            } else {
                BQuery.QuickExecSQL(Lines{"SELECT kod_kreskowy FROM Produkty WHERE klucz = :pr"}, std::string(),
                                    {Variant(produktChemii)});
                ean = BQuery.Eof() ? std::string() : FieldText(BQuery, "kod_kreskowy");
            }
            if (!ean.empty())
                ch.FieldByName("lek-ean").SetAsString(ean);
        }
        if (!schematChem.empty())
            ch.FieldByName("id-schematu").SetAsInteger(CalkowitaZTekstu(schematChem));
        const std::string grupa = FieldText(AQuery, "grupa_subst_chem");
        if (!grupa.empty())
            ch.FieldByName("grupa-subst").SetAsString(grupa);
        if (dzienPodania > 0)
            ch.FieldByName("dzien-podania").SetAsInteger(dzienPodania);
        // The check asks for a mass only with "M" and for a surface only with "P", so the default
        // "B" needs neither.
        ch.FieldByName("typ-param").SetAsString(typParam.empty() ? "B" : typParam);
        const double masa = FieldNumber(AQuery, "wart_param_chem_masa");
        if (masa > 0)
            ch.FieldByName("masa").SetAsFloat(masa);
        const double powierzchnia = FieldNumber(AQuery, "wart_param_chem");
        if (powierzchnia > 0)
            ch.FieldByName("powierzchnia").SetAsFloat(powierzchnia);
        const std::string doDomu = FieldText(AQuery, "fl_lek_do_domu");
        ch.FieldByName("podane-do-domu").SetAsString(doDomu.empty() ? "N" : doDomu);
        // The number of days goes out only for a drug given home. It is written even when it is 0,
        // which TestujPozycjeRozliczeniowa then reports.
        if (doDomu == "T")
            ch.FieldByName("liczba-dni").SetAsInteger(FieldInt(AQuery, "dni_lek_do_domu"));
        ch.FieldByName("il-subst-cz").SetAsFloat(iloscSubst);
        if (chemia) {
            for (QueryChemia.First(); !QueryChemia.Eof(); QueryChemia.Next()) {
                // The place of the invoice depends on the version: from 8 on it hangs under the
                // settlement data, before that under nfz:chemioterapia. The check looks in both
                // places, so a change here must be repeated there.
                TQelXMLNode& f = Dodaj(AWersja >= 8 ? dane : ch, "nfz:faktura-zakup", std::make_unique<TQelXMLNode>());
                f.FieldByName("nip-sprzedajacego").SetAsString(FieldText(QueryChemia, "nip"));
                f.FieldByName("nr-faktury").SetAsString(FieldText(QueryChemia, "faktura"));
                if (FieldDate(QueryChemia, "data_wyst") != 0)
                    f.FieldByName("data-faktury").SetAsDate(FieldDate(QueryChemia, "data_wyst"));
                f.FieldByName("nr-poz").SetAsString(FieldText(QueryChemia, "pozycja"));
                const double uzyte = FieldNumber(QueryChemia, "ilosc_subst_cz");
                // The invoice row gives the quantity used in units of the product, and
                // Ilosc_j_miary converts it into substance: 2.5 units of 100 give 250.
                const double substancja = RoundValue(4, uzyte * FieldNumber(QueryChemia, "Ilosc_j_miary"));
                if (AWersja < 8) {
                    f.FieldByName("il-subst-cz").SetAsFloat(substancja);
                } else if (FieldText(QueryChemia, "Chemioterapia") == "T") {
                    f.NodeByName("nfz:dane-poz-chem").FieldByName("il-subst-cz").SetAsFloat(substancja);
                } else {
                    // From version 8 a product not marked as chemotherapy is settled by quantity
                    // and value instead of substance: 2.5 units at 40 give a value of 100.
                    TQelXMLNode& inne = f.NodeByName("nfz:dane-poz-inne");
                    inne.FieldByName("ilosc").SetAsFloat(RoundValue(5, uzyte));
                    inne.FieldByName("wartosc").SetAsFloat(RoundValue(6, uzyte * FieldNumber(QueryChemia, "Cena")));
                }
            }
        }
    }
    // 16 and 17. additional documentation and the DILO waiting list
    const std::string dok = FieldText(AQuery, "DOD_DOKUMENTACJA");
    const std::string dokKod = FieldText(AQuery, "DOD_DOKUMENTACJA_KOD");
    if (!Puste(dok) && !Puste(dokKod)) {
        TQelXMLNode& d = Dodaj(dane.NodeByName("nfz:dod-dok"), "nfz:dokument", NowyWezel());
        d.FieldByName("kod-systemu").SetAsString(dokKod);
        d.FieldByName("id-dokumentu").SetAsString(dok);
    }
    if (AWersja >= 3 && UpperCase(dokKod) == "DILO") {
        TQelXMLNode& dd = dane.NodeByName("nfz:dod-dok");
        // The step above may already have written a document, and the waiting-list data belong to
        // that same one. When it wrote none, because the identifier was blank, a new document is
        // added to carry them.
        TQelXMLNode* pierwszy = dd.FindNode("nfz:dokument");
        TQelXMLNode& d = pierwszy ? *pierwszy : Dodaj(dd, "nfz:dokument", NowyWezel());
        TQelXMLNode& lista = d.NodeByName("nfz:lista-oczek-dilo");
        if (ADataDoKolejki != 0)
            Dodaj(lista, "nfz:wpis-dilo", NowyWezel()).FieldByName("data-wpisu").SetAsDate(ADataDoKolejki);
        else
            Dodaj(lista, "nfz:brak-wpisu-dilo", NowyWezel());
    }
    // 18. place of a dental service
    const std::string stTyp = FieldText(AQuery, "stomatologia_typ");
    const std::string stKod = Trim(FieldText(AQuery, "stomatologia_kod"));
    // A stored type is taken as it is. Without one, the codes L, P and O get type "2"; with any
    // other code the type stays out, and the check reports the incomplete place.
    if (!Puste(stTyp))
        dane.NodeByName("nfz:umiej-wyk").FieldByName("typ-kodu").SetAsString(stTyp);
    else if (stKod == "L" || stKod == "P" || stKod == "O")
        dane.NodeByName("nfz:umiej-wyk").FieldByName("typ-kodu").SetAsString("2");
    if (!stKod.empty())
        dane.NodeByName("nfz:umiej-wyk").FieldByName("kod").SetAsString(stKod);
    // 19. dialysis
    const std::string dializa = FieldText(AQuery, "dializa_pac_typ");
    if (!Puste(dializa)) {
        TQelXMLNode& d = dane.NodeByName("nfz:dializa");
        d.FieldByName("pac-typ").SetAsString(dializa);
        const double hem = FieldNumber(AQuery, "dializa_hemogl");
        if (hem != 0)
            d.FieldByName("wart-hem").SetAsFloat(hem);
    }
    // 20. drug
    const std::string lek = FieldText(AQuery, "lek_rodzaj");
    if (!Puste(lek)) {
        TQelXMLNode& l = dane.NodeByName("nfz:lek");
        l.FieldByName("id-leku").SetAsString(lek);
        l.FieldByName("jed-miary").SetAsString(FieldText(AQuery, "lek_jm"));
        l.FieldByName("ilosc-leku").SetAsFloat(FieldNumber(AQuery, "lek_ilosc"));
    }
    // 21. primary-care programme
    const std::string efekty = FieldText(AQuery, "poz_efekty_prog");
    const std::string kwalifikacja = FieldText(AQuery, "poz_kwalifikacja");
    const std::string efektyT = Trim(efekty);
    // A list that is empty or just ";" holds no codes. Without a qualification either, nfz:poz is
    // not created at all.
    if ((!efektyT.empty() && efektyT != ";") || !Puste(kwalifikacja)) {
        TQelXMLNode& poz = dane.NodeByName("nfz:poz");
        for (std::int64_t kod : Kody(efekty))
            Dodaj(poz, "nfz:efekty-programu", NowyWezel()).FieldByName("kod-efektu").SetAsInteger(kod);
        if (!Puste(kwalifikacja)) {
            TQelXMLNode& o = poz.NodeByName("nfz:opieka-srod");
            o.FieldByName("barthel").SetAsInteger(FieldInt(AQuery, "poz_barthel"));
            o.FieldByName("zakwalifikowany").SetAsString(kwalifikacja);
            if (FieldDate(AQuery, "poz_opieka_do") != 0)
                o.FieldByName("opieka-do").SetAsDate(FieldDate(AQuery, "poz_opieka_do"));
        }
    }
    // 22. pregnancy
    const std::int64_t tydzien = FieldInt(AQuery, "tydz_ciazy");
    if (tydzien > 0 && AWersja >= 8)
        dane.NodeByName("nfz:dane-dod").FieldByName("tydz-ciazy").SetAsInteger(tydzien);
    // 23. psychiatry
    bool psychiatria = false;
    // Tested through the flag, not through the map, so that an unknown ward gives false here just
    // as an empty result does in the query below.
    if (odczyty_ && odczyty_->OddzialyPrzeczytane) {
        auto t = odczyty_->TypyOddzialow.find(FieldInt(AQuery, "zaklad"));
        psychiatria = t != odczyty_->TypyOddzialow.end() && t->second == "S";
    } else {
        BQuery.QuickExecSQL(Lines{"SELECT TypOddzialu FROM Zaklady WHERE klucz = :kl"}, std::string(),
                            {Variant(FieldInt(AQuery, "zaklad"))});
        psychiatria = !BQuery.Eof() && FieldText(BQuery, "TypOddzialu") == "S";
    }
    if (psychiatria) {
        const std::int64_t pacjent = FieldInt(AQuery, "pacjent");
        std::optional<OdczytyMiesiacaNFZ::Pacjent> wiersz;
        // The patients read ahead are those of "S" wards among the records of OdczytyMiesiaca. One
        // outside that set, for instance because the records had no zaklad column, is read singly.
        if (const auto* p = Znajdz(odczyty_ ? &odczyty_->Pacjenci : nullptr, pacjent)) {
            wiersz = *p;
        } else {
            BQuery.QuickExecSQL(
                Lines{"SELECT student, MszMiejscowosc, AdrKodTeryt, MszKodTeryt FROM Pacjenci WHERE klucz = :kl"},
                std::string(), {Variant(pacjent)});
            if (!BQuery.Eof())
                wiersz = OdczytyMiesiacaNFZ::Pacjent{FieldText(BQuery, "student"), FieldText(BQuery, "MszMiejscowosc"),
                                                     FieldText(BQuery, "AdrKodTeryt"), FieldText(BQuery, "MszKodTeryt")};
        }
        TQelXMLNode& p = dane.NodeByName("nfz:psychiatria");
        p.FieldByName("teryt").SetAsString(
            wiersz ? (wiersz->MszMiejscowosc.empty() ? wiersz->AdrKodTeryt : wiersz->MszKodTeryt) : std::string());
        // A patient without a row still gets the element, with an empty teryt and student "N", so
        // a missing row does not stop the position.
        const std::string student = wiersz ? wiersz->Student : std::string();
        p.FieldByName("student").SetAsString(student.empty() ? "N" : student);
    }
    // 24. cataract, the left eye first
    for (const char* strona : {"", "_prawe"}) {
        // The suffix selects the set of columns: ok_zacma, ok_dioptrie and so on for "L", the same
        // names with "_prawe" for "P". Each eye marked "T" gets its own element, so a service may
        // carry none, one or two.
        const std::string s = strona;
        if (FieldText(AQuery, "ok_zacma" + s) != "T")
            continue;
        TQelXMLNode& ok = Dodaj(dane, "nfz:okulistyka", NowyWezel());
        ok.FieldByName("umiejscowienie").SetAsString(s.empty() ? "L" : "P");
        ok.FieldByName("ostrosc").SetAsFloat(RoundValue(2, FieldNumber(AQuery, "ok_dioptrie" + s)));
        const std::string pekniecie = FieldText(AQuery, "ok_pekniecie" + s);
        ok.FieldByName("pekniecie").SetAsString(pekniecie.empty() ? "N" : pekniecie);
        const std::string zapalenie = FieldText(AQuery, "ok_zapalenie" + s);
        ok.FieldByName("zapalenie").SetAsString(zapalenie.empty() ? "N" : zapalenie);
    }
}

// Writes one procedure from the current record of AQuery. Its look-ups use the data read ahead or
// a query of their own, so AQuery stays on its record and the caller can go on stepping through
// it.
void TdmKomunikacjaNFZ::XMLUstawProcedureICD9(TQelXMLNode& ANode, TQelClientDataSet& AQuery,
                                              const std::string& kodMKPM, TDateTime /*vPoczatek*/, TDateTime vKoniec,
                                              int AWersja)
{
    const std::string id = FieldText(AQuery, "id_procedury");
    ANode.FieldByName("id-proc").SetAsString(id.empty() ? FieldText(AQuery, "klucz") : id);
    if (AWersja >= 8) {
        const std::pair<std::int64_t, std::int64_t> pobyt{FieldInt(AQuery, "pobyt"), FieldInt(AQuery, "wizyta")};
        std::vector<std::pair<std::string, std::string>> uslugi;
        // The pair is found only if OdczytyMiesiaca saw it among its records; an empty list found
        // there means the stay has no services and leaves znak empty.
        if (const auto* u = Znajdz(odczyty_ ? &odczyty_->UslugiPobytu : nullptr, pobyt)) {
            uslugi = *u;
        } else {
            WlasneZapytanie z(system_);
            z.q.QuickExecSQL(Lines{"SELECT wersja_grupera, jgp_icd9 FROM Swiadczenia_pacjenta ",
                                   "WHERE pobyt = :p AND wizyta = :w"},
                             std::string(), {Variant(pobyt.first), Variant(pobyt.second)});
            for (z.q.First(); !z.q.Eof(); z.q.Next())
                uslugi.emplace_back(FieldText(z.q, "wersja_grupera"), FieldText(z.q, "jgp_icd9"));
        }
        // Three outcomes: empty if no service of the visit counts, "N" if some count but none
        // matches, "T" as soon as one does. Services giving "N" and then "T" end with "T", and the
        // loop stops there so that a later one cannot turn it back.
        std::string znak;
        for (const auto& [wersja, jgp] : uslugi) {
            if (znak == "T")
                break;
            if (wersja.empty() || wersja == "CHEMIA" || wersja.find("AOS") != std::string::npos)
                continue;
            // The service's jgp_icd9 has to occur somewhere within kodMKPM; equality is not
            // required. An empty one counts as no match, since an empty text would be found in any
            // code.
            znak = !jgp.empty() && kodMKPM.find(jgp) != std::string::npos ? "T" : "N";
        }
        // Without a service that counts, the attribute is left out entirely instead of being sent
        // as "N".
        if (!znak.empty())
            ANode.FieldByName("nfz:proc-kierunk").SetAsString(znak);
    }
    ANode.FieldByName("typ-kodu").SetAsString("5");
    ANode.FieldByName("kod").SetAsString(Trim(kodMKPM));
    ANode.FieldByName("krotnosc").SetAsInteger(FieldInt(AQuery, "ilosc"));
    const TDateTime data = FieldDate(AQuery, "data");
    // A procedure dated after vKoniec keeps its code and quantity but goes out without date and
    // time.
    if (data <= vKoniec) {
        ANode.FieldByName("data-wyk").SetAsDate(data);
        int g = 0, m = 0, s = 0, ms = 0;
        DecodeTime(data, g, m, s, ms);
        // The fraction of a TDateTime is the time of day: .75 is "18:00". A fraction of zero is
        // taken as no time recorded, so midnight itself is not written. Seconds are cut off, not
        // rounded.
        if (AWersja >= 8 && data - std::floor(data) > 0)
            ANode.FieldByName("czas").SetAsString(DwieCyfry(g) + ":" + DwieCyfry(m));
    }
    const std::string jednostka = FieldText(AQuery, "NrJednostki");
    const std::string kodOddz = FieldText(AQuery, "kod_oddz_nfz");
    if (!jednostka.empty() && !kodOddz.empty()) {
        // Both texts are non-empty here, so Puste catches values that contain something yet count
        // as blank. Those are replaced by zeros of fixed width, while a real department code is
        // written as a number.
        ANode.FieldByName("nfz:id-kom-org").SetAsString(Puste(jednostka) ? "000" : jednostka);
        if (Puste(kodOddz))
            ANode.FieldByName("nfz:id-tech-kom-org").SetAsString("0000");
        else
            ANode.FieldByName("nfz:id-tech-kom-org").SetAsInteger(StrToIntDef(kodOddz, 0));
    }
    if (FieldText(AQuery, "typ") == "O") {
        const std::int64_t osoba = FieldInt(AQuery, "osoba");
        // A person read ahead but without a row is still found here, with nothing in the optional,
        // so the element is created empty and no query is made.
        if (const auto* o = osoba > 0 ? Znajdz(odczyty_ ? &odczyty_->Osoby : nullptr, osoba) : nullptr) {
            ZapiszPersonel(ANode.NodeByName("personel-proc"), *o);
        } else {
            WlasneZapytanie z(system_);
            if (osoba > 0)
                XMLPersonel(ANode.NodeByName("personel-proc"), z.q, osoba);
        }
    }
}

// Reads one person through the query given, whose previous result is lost. Without a person or a
// row it writes nothing into ANode, which leaves TestujPersonelRealizujacy to report the gap.
void TdmKomunikacjaNFZ::XMLPersonel(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::int64_t vOsoba)
{
    std::optional<OdczytyMiesiacaNFZ::Osoba> wiersz;
    if (vOsoba > 0) {
        AQuery.QuickExecSQL(Lines{"SELECT symbol, pesel, typ_personelu FROM Osoby WHERE klucz = :kl"}, std::string(),
                            {Variant(vOsoba)});
        if (!AQuery.Eof())
            wiersz = OdczytyMiesiacaNFZ::Osoba{FieldText(AQuery, "symbol"), FieldText(AQuery, "pesel"),
                                               FieldText(AQuery, "typ_personelu")};
    }
    ZapiszPersonel(ANode, wiersz);
}

// Checks the finished node, not the database, so it has to run after XMLPozycjaRozliczeniowa. It
// does not stop at the first gap: each one is passed on with AError, and most texts end with the
// product symbol so the user can find the position.
void TdmKomunikacjaNFZ::TestujPozycjeRozliczeniowa(TQelXMLNode& ANode, TDateTime /*vPocz*/, TDateTime /*vKon*/,
                                                   std::string& AError)
{
    TQelXMLNode* d = ANode.FindNode("nfz:dane-poz-rozl");
    if (!d)
        return;
    TQelXMLNode& dane = *d;
    const std::string p = dane.FieldByName("prod-jedn").AsString();
    auto brak = [&](const char* tekst) { Komunikat(AError, tekst + p); };
    if (PustaWartosc(dane, "prod-kontr"))
        brak("Brak produktu kontraktowego dla ");
    if (dane.FieldByName("wyroznik").AsInteger() == 0)
        brak("Brak wyróżnika dla świadczenia ");
    if (PustaWartosc(dane, "nr-umowy"))
        brak("Brak umowy dla świadczenia ");
    if (dane.FieldByName("data-od").AsDate() == 0)
        brak("Brak daty początku wykonania świadczenia ");
    if (dane.FieldByName("data-do").AsDate() == 0)
        brak("Brak daty końca wykonania świadczenia ");
    if (TQelXMLNode* z = dane.FindNode("nfz:zgoda-plat");
        z && (PustaWartosc(*z, "typ-zgody") || PustaWartosc(*z, "nr-zgody")))
        Komunikat(AError, "Brak pełnych danych zgody płatnika");
    if (TQelXMLNode* ch = dane.FindNode("nfz:chemioterapia")) {
        if (PustaWartosc(*ch, "il-subst-cz"))
            brak("Brak ilości substancji czynnej w chemioterapii dla ");
        if (ch->FieldByName("podane-do-domu").AsString() == "T" && ch->FieldByName("liczba-dni").AsInteger() == 0)
            brak("Nie podano ilości dni, na które wydano leki w chemioterapii dla ");
        const std::string typParam = ch->FieldByName("typ-param").AsString();
        if (typParam == "M" && ch->FieldByName("masa").AsFloat() == 0)
            brak("Brak masy pacjenta dla świadczenia ");
        if (typParam == "P" && ch->FieldByName("powierzchnia").AsFloat() == 0)
            brak("Brak powierzchnii ciała pacjenta dla świadczenia ");
        // Mirrors the two places in which the position puts invoices. wChemii remembers which
        // layout was found, as the quantity is checked differently in each. Only the first invoice
        // is looked at.
        TQelXMLNode* faktura = ch->FindNode("nfz:faktura-zakup");
        const bool wChemii = faktura != nullptr;
        if (!faktura)
            faktura = dane.FindNode("nfz:faktura-zakup");
        if (faktura) {
            if (PustaWartosc(*faktura, "nip-sprzedajacego"))
                brak("Brak NIP w fakturze dla chemioterapii dla ");
            if (PustaWartosc(*faktura, "nr-faktury"))
                brak("Brak numeru faktury dla chemioterapii dla ");
            // In the older layout the substance must stand on the invoice itself. In the newer one
            // an invoice with nfz:dane-poz-inne needs none; otherwise it may stand on the invoice
            // or in nfz:dane-poz-chem.
            const bool brakIlosci =
                wChemii ? PustaWartosc(*faktura, "il-subst-cz")
                        : !faktura->FindNode("nfz:dane-poz-inne") && PustaWartosc(*faktura, "il-subst-cz") &&
                              PustaWartosc(faktura->NodeByName("nfz:dane-poz-chem"), "il-subst-cz");
            if (brakIlosci)
                brak("Brak ilości substancji czynnej na fakturze dla chemioterapii dla ");
        }
    }
    if (TQelXMLNode* u = dane.FindNode("nfz:umiej-wyk");
        u && (PustaWartosc(*u, "typ-kodu") || PustaWartosc(*u, "kod")))
        brak("Brak pełnych danych umiejscowienia wykonania świadczenia ");
    // All three values are read as numbers and must differ from zero, so a text that is present
    // but zero counts as missing too.
    if (TQelXMLNode* l = dane.FindNode("nfz:lek");
        l && !(l->FieldByName("id-leku").AsInteger() != 0 && l->FieldByName("jed-miary").AsInteger() != 0 &&
               l->FieldByName("ilosc-leku").AsFloat() != 0))
        brak("Brak pełnych danych o podanych lekach dla świadczenia ");
}

void TdmKomunikacjaNFZ::TestujPersonelRealizujacy(TQelXMLNode& ANode, std::string& AError)
{
    const std::string typ = ANode.FieldByName("typ").AsString();
    const std::string wartosc = ANode.FieldByName("wartosc").AsString();
    // Stops here, since with no type or value there is nothing whose form could be tested.
    if (typ.empty() || wartosc.empty()) {
        Komunikat(AError, "Brak danych personelu realizującego");
        return;
    }
    // Type 1 is the symbol written by ZapiszPersonel. A faulty number is reported only for
    // typ-pers "11"; for other personnel the result of the test is dropped.
    if (typ == "1") {
        std::string komunikat;
        TestPrawaWykonywaniaZawodu(wartosc, komunikat);
        if (!komunikat.empty() && ANode.FieldByName("typ-pers").AsString() == "11")
            Komunikat(AError, "Błędny nr prawa wykonywania zawodu personelu realizującego");
        return;
    }
    // Type 2 is the pesel. Other types pass without a check of the value.
    if (typ == "2" && !PoprawnyPesel(wartosc, true))
        Komunikat(AError, "Błędny pesel personelu realizującego");
}

void TdmKomunikacjaNFZ::TestujKsiegeGlowna(TQelXMLNode& ANode, std::string& AError)
{
    if (PustaWartosc(ANode.NodeByName("ksiega"), "nr"))
        Komunikat(AError, "Brak numeru księgi głównej");
    if (PustaWartosc(ANode.NodeByName("przyjecie"), "tryb"))
        Komunikat(AError, "Brak trybu przyjęcia do szpitala");
    // The discharge is checked only once it has a date, so a patient still in hospital is not
    // reported for a missing discharge mode or main cause.
    if (TQelXMLNode* w = ANode.FindNode("wypis"); w && w->FieldByName("data").AsDate() > 0) {
        if (PustaWartosc(*w, "tryb"))
            Komunikat(AError, "Brak trybu wypisu ze szpitala");
        if (PustaWartosc(*w, "przyczyna-glowna"))
            Komunikat(AError, "Brak kodu przyczyny głównej hospitalizacji");
    }
}

} // namespace qel
