/*
 * Computes what an accounting document form lists, shows and allows, and holds the form's register
 * resources against other workstations. The free functions keep nothing between calls; those that
 * read the database do it through a ZapytanieSlownika built on the given query. State lives in
 * TRezerwacjaRejestru alone: Rezerwuj swaps the held texts for new ones and remembers request and
 * texts, and Zwolnij clears them. MigawkaZModulu fills just the dataset part of a snapshot, so it
 * and the form's own properties have to be in place before StanyFormyDokumentu is called.
 */
#include "SzablonDokumentowKsiegowych.h"

#include "OpisyDefinicji.h"
#include "PlanKont.h"
#include "QelFieldValues.h"
#include "QelSalda.h"
#include "QelSessions.h"
#include "QelText.h"
#include "SymboleDokumentow.h"
#include "WyborDokumentu.h"
#include "ZapytanieSlownika.h"
#include "dDokumentyKsiegowe.h"

#include <set>

namespace qel {

namespace {

// Substring test of a one-letter code against a set of letters. The empty text has to be refused
// first, since find places it at position 0 and a record without a type would belong to every set.
bool Zawiera(const char* zbior, const std::string& litera)
{
    return !litera.empty() && std::string(zbior).find(litera) != std::string::npos;
}

constexpr const char* kLinia = "\n\r";

} // namespace

bool PrawoCoNajmniej(const std::string& wartosc, const std::string& poziom)
{
    if (wartosc.empty())
        return false;
    // A level's list holds the level itself and the stronger ones, so "EDIT" is found for SEEK,
    // while "SEEK" is not found in "EDIT;NEW". A level other than SEEK and EDIT is treated as NEW,
    // the strictest.
    const char* zakres = poziom == "SEEK" ? "SEEK;EDIT;NEW" : poziom == "EDIT" ? "EDIT;NEW" : "NEW";
    return std::string(zakres).find(wartosc) != std::string::npos;
}

std::vector<DefinicjaZPrawami> WykazDefinicjiZPrawami(const WarunkiWykazuDefinicji& w, TQelClientDataSet* Query)
{
    ZapytanieSlownika q(Query, "WykazDefinicji");
    std::string sql = "SELECT Klucz, Rodzaj, PodRodzaj, Zaklad, Nazwa FROM DefinicjeDokKsiegowych WHERE " +
                      WarunekPodmiotuFinansowego(w.Podmiot) + " AND typ = ? AND rok = ?";
    std::vector<Variant> p{Variant(w.Typ), Variant(static_cast<std::int64_t>(w.Rok))};
    // Three kinds give "IN (?, ?, ?)", their values following typ and rok in the order of the
    // marks. Without kinds the clause is left out, as an empty IN list is not valid SQL.
    if (!w.DodWar.Pusty()) {
        sql += " AND Rodzaj IN (";
        for (std::size_t i = 0; i < w.DodWar.Rodzaje.size(); ++i) {
            sql += i ? ", ?" : "?";
            p.emplace_back(w.DodWar.Rodzaje[i]);
        }
        sql += ")";
    }
    sql += " ORDER BY Nazwa";
    // The registers are copied out before any right is looked up, because the lookups go through
    // the same q that delivers the rows.
    std::vector<DefinicjaZPrawami> wykaz;
    q.Wiersze(sql, p, [&](TQelClientDataSet& r) {
        DefinicjaZPrawami d;
        d.Klucz = r.Fields(0).AsInteger();
        d.Rodzaj = Trim(r.Fields(1).AsString());
        d.PodRodzaj = Trim(r.Fields(2).AsString());
        d.Zaklad = r.Fields(3).AsInteger();
        d.Nazwa = Trim(r.Fields(4).AsString());
        wykaz.push_back(std::move(d));
    });
    // These types keep three empty rights, even for an administrator, since this test comes first.
    // PrawoCoNajmniej refuses an empty right, so SlownikRejestrowZWykazu leaves such registers
    // out.
    const bool bezPraw = w.Typ == "C" || w.Typ == "L" || w.Typ == "E" || w.Typ == "M";
    for (DefinicjaZPrawami& d : wykaz) {
        if (bezPraw)
            continue;
        if (w.Administrator) {
            d.Uprawnienia = "NEW";
            d.UprawnieniaAkcept = "YES";
            d.UprawnieniaDod = "NEW";
        } else if (!w.DodWar.Pusty()) {
            // The right names carry no register key here, so the listed registers all get the same
            // two values.
            d.Uprawnienia = WartoscPrawaUzytkownika(q, w.Osoba, "SRODKI", "DEKRETACJA");
            d.UprawnieniaAkcept = WartoscPrawaUzytkownika(q, w.Osoba, "SRODKI", "AKCEPTACJA");
            d.UprawnieniaDod = "NEW";
        } else {
            const std::string klucz = std::to_string(d.Klucz);
            d.Uprawnienia = WartoscPrawaUzytkownika(q, w.Osoba, "REJESTRY", "REJESTR_" + klucz);
            d.UprawnieniaAkcept = WartoscPrawaUzytkownika(q, w.Osoba, "AKCEPTACJA", "AKCEPT_" + klucz);
            d.UprawnieniaDod = WartoscPrawaUzytkownika(q, w.Osoba, "FAKTURY", "FAKTURY_" + klucz);
        }
    }
    return wykaz;
}

std::string SlownikRejestrowZWykazu(const std::vector<DefinicjaZPrawami>& wykaz)
{
    std::string s;
    for (const DefinicjaZPrawami& d : wykaz)
        if (PrawoCoNajmniej(d.Uprawnienia, "SEEK") || PrawoCoNajmniej(d.UprawnieniaDod, "SEEK"))
            s += std::to_string(d.Klucz) + "=" + d.Nazwa + "\n";
    return s;
}

std::map<std::string, bool> StanyUzytkownikaZPraw(const std::string& prawaDoRejestru,
                                                  const std::string& prawaDoAkceptacji,
                                                  const std::string& prawaDodatkowe)
{
    // Plain names accept either right, PK names look at the register right and DOD names at the
    // additional one. With "SEEK" for the register and "NEW" as additional right, SEEK, EDIT and
    // NEW are set, of the PK names just PKSEEK, and all three DOD names.
    std::map<std::string, bool> s;
    for (const char* poziom : {"SEEK", "EDIT", "NEW"}) {
        s[poziom] = PrawoCoNajmniej(prawaDoRejestru, poziom) || PrawoCoNajmniej(prawaDodatkowe, poziom);
        s[std::string("PK") + poziom] = PrawoCoNajmniej(prawaDoRejestru, poziom);
        s[std::string("DOD") + poziom] = PrawoCoNajmniej(prawaDodatkowe, poziom);
    }
    s["AKCEPTACJA"] = prawaDoAkceptacji == "YES";
    return s;
}

std::string UzupelnijZasob(const std::string& tekst, std::size_t szerokosc)
{
    // Width 7 turns "125" into "125||||". The padding keeps names apart where one key begins
    // another: 12 gives "12|||||", which is no prefix of the text for 125.
    if (tekst.size() >= szerokosc)
        return tekst.substr(0, szerokosc);
    return tekst + std::string(szerokosc - tekst.size(), '|');
}

std::int64_t DokumentZasobu(const UstawieniaZasobow& u, std::int64_t dokument)
{
    // The || binds tighter than the ?:, so either condition lets the document through.
    return Zawiera("K;B", u.Typ) || u.Wielodostep ? dokument : 0;
}

TekstyZasobow TekstyZasobowRejestru(const UstawieniaZasobow& u, const ZadanieZasobow& z, const std::string& boBz,
                                    std::int64_t d)
{
    // An entity of 0 leaves its part out along with the dot. Entity 12, year 2024 and month code
    // 03 give "PLANKONT.12|||||.2024=0" and "FINANSE.12|||||.2024.03=0".
    const std::string p = u.Podmiot > 0 ? UzupelnijZasob(std::to_string(u.Podmiot), 7) + "." : std::string();
    const std::string rok = std::to_string(z.Rok);
    TekstyZasobow t;
    t.PlanKont = "PLANKONT." + p + rok + "=0";
    t.Finanse = "FINANSE." + p + rok + "." + boBz + "=0";
    std::string r = u.NazwaZasobu + "." + p;
    if (Zawiera("K;B", u.Typ)) {
        // With name REJ, type K, kind ZA and document 45 the text is
        // "REJ.12|||||.2024.03.K.ZA|||.45*=1"; the unit has no part in it.
        r += rok + "." + boBz;
        if (d > 0)
            r += "." + u.Typ + "." + UzupelnijZasob(z.Rodzaj, 5) + "." + std::to_string(d) + "*=1";
    } else {
        if (z.Zaklad > 0)
            r += std::to_string(z.Zaklad) + ".";
        r += rok + "." + boBz + "." + (u.Typ == "T" ? z.Rodzaj : UzupelnijZasob(z.Rodzaj, 5));
        if (!z.PodRodzaj.empty())
            r += "." + UzupelnijZasob(z.PodRodzaj, 5);
        // For name REJ, unit 2, kind ZA and no sub-kind, document 45 gives
        // "REJ.12|||||.2.2024.03.ZA|||.45||||||||=1". With document 0 the ending follows the
        // access mode: =0 for multi-access, =1 otherwise.
        if (d >= 1)
            r += "." + UzupelnijZasob(std::to_string(d), 10) + "=1";
        else
            r += u.Wielodostep ? "=0" : "=1";
    }
    t.Rejestr = r;
    return t;
}

bool TRezerwacjaRejestru::Rezerwuj(const Kontekst& k, const ZadanieZasobow& wejscie)
{
    if (k.TypZasobu.empty() || k.Zasoby.NazwaZasobu.empty())
        return true;
    ZadanieZasobow z = wejscie;
    // The document is reduced before the comparison, so a move between documents that share a
    // register resource finds an equal request and keeps the reservation it has.
    z.Dokument = DokumentZasobu(k.Zasoby, wejscie.Dokument);
    if (zapamietane_ && z == zadanie_)
        return true;
    bool przyznane = true;
    // Either right at EDIT is enough. A refusal here does not return at once: control has to reach
    // the release at the end, or the previous register would stay held.
    if (!Zawiera("C;L;T", k.Zasoby.Typ) && !PrawoCoNajmniej(k.PrawaDoRejestru, "EDIT") &&
        !PrawoCoNajmniej(k.PrawaDodatkowe, "EDIT"))
        przyznane = false;
    if (przyznane && k.MiesiacOtwarty && !k.MiesiacOtwarty(z.Miesiac, z.Rok))
        przyznane = false;
    if (przyznane) {
        const std::string boBz = k.MiesiacBoBz ? k.MiesiacBoBz(z.Miesiac) : std::string();
        const TekstyZasobow t = TekstyZasobowRejestru(k.Zasoby, z, boBz, z.Dokument);
        ResourceAssignOptions o;
        // The old texts are handed over in the same call that takes the new ones. They come from
        // teksty_, as built when they were granted, because the current request may give other
        // names.
        o.releaseOld = Zarezerwowane();
        if (o.releaseOld)
            o.toRelease = {teksty_.PlanKont, teksty_.Finanse, teksty_.Rejestr};
        o.toWorkDesc = true;
        o.action = k.TypZasobu;
        o.orgUnit = static_cast<int>(z.Zaklad);
        o.attempts = k.Proby;
        try {
            przyznane = p_.connection &&
                        ResourceAssign(*p_.connection, p_.userKey, p_.connectionId, {t.PlanKont, t.Finanse, t.Rejestr},
                                       o);
        } catch (const std::exception&) {
            // An error is turned into a refusal, so the caller sees one outcome and the release
            // below still runs.
            przyznane = false;
        }
        if (przyznane) {
            // Remembered after the grant and not before: until then teksty_ still names what is
            // held, and Zwolnij needs those names after a refusal.
            zapamietane_ = true;
            zadanie_ = z;
            teksty_ = t;
        }
    }
    if (!przyznane)
        Zwolnij(k, z.Zaklad);
    return przyznane;
}

void TRezerwacjaRejestru::Zwolnij(const Kontekst& k, std::int64_t zaklad)
{
    if (k.TypZasobu.empty() || k.Zasoby.NazwaZasobu.empty() || !Zarezerwowane())
        return;
    if (p_.connection)
        ResourceRelease(*p_.connection, p_.userKey, p_.connectionId, {teksty_.PlanKont, teksty_.Finanse, teksty_.Rejestr},
                        true, "G", static_cast<int>(zaklad));
    // The state is cleared even without a connection. If ResourceRelease throws, these lines are
    // not reached and the texts stay remembered.
    teksty_ = {};
    zadanie_ = {};
    zapamietane_ = false;
}

std::string OpisStatusuDokumentu(const StanDoOpisu& s)
{
    std::string t;
    // Approval is tested before the read-only flags, so a document with both reads as approved.
    // With a printed receipt it gives "Tylko do odczytu, zatwierdzony, wydrukowano paragon".
    if (s.Zatwierdzony)
        t = "Tylko do odczytu, zatwierdzony";
    else if (s.TylkoDoOdczytu || s.BlokadaPoprzedniego)
        t = "Tylko do odczytu";
    else
        t = "Do odczytu i zapisu";
    if (s.WyslanoXml)
        t += ", wysłano XML";
    if (s.Paragon > 0)
        t += ", wydrukowano paragon";
    if (s.Drukowal > 0)
        t += ", wydrukowano fakturę";
    if (s.BlokadaPoprzedniego)
        t += ", istnieją późniejsze dokumenty";
    return t;
}

std::map<std::string, bool> StanyFormyDokumentu(const MigawkaDokumentu& m)
{
    std::map<std::string, bool> s;
    s["SEEKING"] = m.Seeking;
    s["JESTDEFINICJA"] = m.Definicja > 0;
    s["JESTDOKUMENT"] = m.BiezacyDokument > 0;
    s["KOREKTA"] = m.VatKorekta == "T";
    s["JESTXML"] = m.WyslanoXml == "T";
    s["JESTKORYGOWANYDOK"] = m.VatOrygKlucz > 0;
    s["JESTKOREKTADODOKUMENTU"] = !m.OpisKorekty.empty();
    s["JESTKOREKTAZWYKLA"] = m.KorektaZwykla;
    s["JESTKOREKTAVAT"] = m.KorektaVat;
    s["JESTPOZYCJA"] = m.JestPozycja;
    s["AUTOMAT"] = m.JestPozycja && m.LpDefinicji != 0;
    s["JESTPARAGON"] = m.Paragon != 0;
    s["PRZETWARZANIE"] = m.Przetwarzanie;
    s["BLOKADAREJESTRU"] = m.BlokadaRejestru;
    s["TYLKODOODCZYTU"] = m.TylkoDoOdczytu;
    s["BLOKADAPOPRZEDNIEGO"] = m.BlokadaPoprzedniego;
    s["ZATWIERDZONY"] = m.Zatwierdzony;
    // Approval needs equal totals. With both at 0 a document without lines is balanced as well, so
    // ZatwierdzaniePustych has to decide about it.
    s["DOZATWIERDZENIA"] = (m.ZatwierdzaniePustych || m.JestPozycja) && m.Winien == m.Ma;
    s["MIESIACDOZAPISU"] = m.MiesiacOtwarty;
    // False in one case only: the document is read-only while its month is open. A closed month or
    // a writable document sets it.
    s["UZGADNIANIEOBROTOW"] = !(m.TylkoDoOdczytu && m.MiesiacOtwarty);
    s["EDYCJADOKUMENTU"] = m.EdycjaDokumentu;
    s["EDYCJAPOZYCJI"] = m.EdycjaPozycji;
    s["EDYCJAZEWNETRZNA"] = m.EdycjaZewnetrzna;
    // External editing is left out here and included in EDIT, so the two differ when
    // EdycjaZewnetrzna alone is set.
    s["EDYCJAKSIEGOWA"] = m.EdycjaDokumentu || m.EdycjaPozycji;
    s["EDIT"] = m.EdycjaDokumentu || m.EdycjaPozycji || m.EdycjaZewnetrzna;
    s["NOWYDOKUMENT"] = m.NowyDokument;
    s["NOWAPOZYCJA"] = m.NowaPozycja;
    s["JESTTYPKONTRAHENTA"] = !m.TypDotyczy.empty();
    s["JESTKONTRAHENT"] = m.Firma > 0 || m.Pacjent > 0;
    s["KONTOROZRACHUNKOWE"] = Zawiera("KPC", m.PozTypDotyczy) && m.PozDotyczy >= 1 && !m.PozKlucze.empty();
    return s;
}

void MigawkaZModulu(TdmDokumentyKsiegowe& modul, MigawkaDokumentu& m)
{
    // The form's own properties, such as Definicja, BiezacyDokument, MiesiacOtwarty and
    // TylkoDoOdczytu, are not touched and keep what the caller put there.
    TQelClientDataSet& d = modul.DokumentyKsiegowe;
    TQelClientDataSet& p = modul.PozDokumentowKsiegowych;
    m.EdycjaDokumentu = Editing(d);
    m.NowyDokument = d.State() == TDataSetState::dsInsert;
    m.VatKorekta = TrimmedTextIfPresent(d, "VATKOREKTA");
    m.WyslanoXml = TrimmedTextIfPresent(d, "WYSLANO_XML");
    m.OpisKorekty = TrimmedTextIfPresent(d, "OpisKorekty");
    DataSetField* zwykla = FieldIfPresent(d, "KorektaZwykla");
    DataSetField* vat = FieldIfPresent(d, "KorektaVAT");
    // An absent field or a NULL counts as not set; the tests must precede AsBoolean, as the
    // pointer may be null.
    m.KorektaZwykla = zwykla && !zwykla->IsNull() && zwykla->AsBoolean();
    m.KorektaVat = vat && !vat->IsNull() && vat->AsBoolean();
    DataSetField* zatwierdzil = FieldIfPresent(d, "ZATWIERDZIL");
    m.Zatwierdzony = zatwierdzil && !zatwierdzil->IsNull();
    m.VatOrygKlucz = FieldIntIfPresent(d, "VATORYGKLUCZ");
    m.Paragon = FieldIntIfPresent(d, "PARAGON");
    m.Firma = FieldIntIfPresent(d, "FIRMA");
    m.Pacjent = FieldIntIfPresent(d, "PACJENT");
    m.TypDotyczy = TrimmedTextIfPresent(d, "TYPDOTYCZY");
    m.Winien = FieldDecimalIfPresent(d, "WINIEN");
    m.Ma = FieldDecimalIfPresent(d, "MA");
    m.JestPozycja = Biezacy(p);
    m.EdycjaPozycji = Editing(p);
    m.NowaPozycja = p.State() == TDataSetState::dsInsert;
    m.LpDefinicji = FieldIntIfPresent(p, "LPDEFINICJI");
    m.PozTypDotyczy = TrimmedTextIfPresent(p, "TYPDOTYCZY");
    m.PozDotyczy = FieldIntIfPresent(p, "DOTYCZY");
    m.PozKlucze = TrimmedTextIfPresent(p, "KLUCZE");
}

std::int64_t KluczDokumentuWgOryginalu(std::int64_t definicja, int rok, int miesiac, std::int64_t oryginal,
                                       TQelClientDataSet* Query)
{
    ZapytanieSlownika q(Query, "DokumentWgOryginalu");
    std::int64_t klucz = 0;
    q.Wiersze("SELECT klucz FROM DokumentyKsiegowe WHERE definicja = ? AND oryginal = ? AND rok = ? AND miesiac = ?",
              {Variant(definicja), Variant(oryginal), Variant(static_cast<std::int64_t>(rok)),
               Variant(static_cast<std::int64_t>(miesiac))},
              [&](TQelClientDataSet& r) {
                  // When several rows match, the first non-zero key is kept; the statement asks
                  // for no order.
                  if (klucz == 0)
                      klucz = r.Fields(0).AsInteger();
              });
    return klucz;
}

std::int64_t DokumentyOSymbolu(std::int64_t podmiot, int rok, std::int64_t klucz, const std::string& typDotyczy,
                               std::int64_t firma, const std::string& symbol, TQelClientDataSet* Query)
{
    ZapytanieSlownika q(Query, "DokumentyOSymbolu");
    std::int64_t liczba = 0;
    // The key comparison takes the document itself out of the count. The symbol is put in upper
    // case here and the column by the database, so "fv/1" matches "FV/1".
    q.Wiersze("SELECT COUNT(*) FROM DokumentyKsiegowe WHERE " + WarunekPodmiotuFinansowego(podmiot) +
                  " AND rok = ? AND klucz <> ? AND TypDotyczy = ? AND firma = ? AND UPPER(symbol) = ?",
              {Variant(static_cast<std::int64_t>(rok)), Variant(klucz), Variant(typDotyczy), Variant(firma),
               Variant(UpperCase(symbol))},
              [&](TQelClientDataSet& r) { liczba = r.Fields(0).AsInteger(); });
    return liczba;
}

std::string KorektyDokumentu(std::int64_t klucz, const std::string& typ, std::int64_t oryginal,
                             TQelClientDataSet* Query)
{
    struct Wiersz {
        std::int64_t Klucz = 0, Zaklad = 0, Definicja = 0, Oryginal = 0;
        int Rok = 0, Miesiac = 0;
        std::string Typ, TypDokum, NrDokum;
    };
    auto czytaj = [](TQelClientDataSet& r, bool zKluczem) {
        Wiersz w;
        // The VAT statement further down does not select klucz, so the field cannot be asked for
        // there; Klucz then stays 0.
        if (zKluczem)
            w.Klucz = r.FieldByName("KLUCZ").AsInteger();
        w.Zaklad = r.FieldByName("ZAKLAD").AsInteger();
        w.Definicja = r.FieldByName("DEFINICJA").AsInteger();
        w.Rok = static_cast<int>(r.FieldByName("ROK").AsInteger());
        w.Miesiac = static_cast<int>(r.FieldByName("MIESIAC").AsInteger());
        w.Oryginal = r.FieldByName("ORYGINAL").AsInteger();
        w.Typ = Trim(r.FieldByName("TYP").AsString());
        w.TypDokum = Trim(r.FieldByName("TYP_DOKUM").AsString());
        w.NrDokum = Trim(r.FieldByName("NR_DOKUM").AsString());
        return w;
    };
    auto symbol = [](const Wiersz& w) {
        return "- " + SymbolDokumentuKsiegowego(w.Zaklad, w.Definicja, w.Rok, w.Miesiac, w.Oryginal, w.Typ, w.TypDokum,
                                                w.NrDokum);
    };
    ZapytanieSlownika q(Query, "KorektyDokumentu");
    std::vector<std::string> linie;
    if (typ != "V") {
        // The chain of corrections, each correcting the one before.
        std::set<std::int64_t> widziane{klucz};
        // Each round asks which document corrects the last one found. If 11 corrects 10 and 12
        // corrects 11, the queries run for 10, 11 and 12, and 11 and 12 are listed.
        std::int64_t biezacy = klucz;
        for (;;) {
            std::vector<Wiersz> znalezione;
            q.Wiersze("SELECT klucz, Zaklad, Definicja, Rok, Miesiac, Oryginal, Typ, Typ_dokum, Nr_dokum "
                      "FROM DokumentyKsiegowe WHERE VatOrygKlucz = ?",
                      {Variant(biezacy)}, [&](TQelClientDataSet& r) { znalezione.push_back(czytaj(r, true)); });
            // The empty test guards front(). The insert both records the key and tells whether it
            // was seen; klucz is in the set from the start, so a chain returning to the first
            // document ends too. Where several documents correct the same one, the first row is
            // followed.
            if (znalezione.empty() || !widziane.insert(znalezione.front().Klucz).second)
                break;
            if (linie.empty())
                linie.emplace_back("KOREKTY DOKUMENTU");
            linie.push_back(symbol(znalezione.front()));
            biezacy = znalezione.front().Klucz;
        }
    }
    // The VAT register's later versions.
    std::int64_t dokument = klucz;
    std::int64_t wersja = 0;
    std::string warunekWersji = "RV.Wersja >= 1";
    // For type V, oryginal is the key of a RejestryVAT row, which gives the document and the
    // version to start above. Other types start from their own key and take versions from 1 up. A
    // missing row sets dokument to 0, which skips the statement below.
    if (typ == "V") {
        bool jest = false;
        q.Wiersze("SELECT dokument, wersja FROM RejestryVAT WHERE klucz = ?", {Variant(oryginal)},
                  [&](TQelClientDataSet& r) {
                      jest = true;
                      dokument = r.Fields(0).AsInteger();
                      wersja = r.Fields(1).AsInteger();
                  });
        if (!jest)
            dokument = 0;
        warunekWersji = "RV.Wersja > ?";
    }
    std::vector<Wiersz> vat;
    if (dokument > 0) {
        std::vector<Variant> p;
        // The version's question mark stands before the document's in the statement, so its value
        // goes in first; other types have no such mark.
        if (typ == "V")
            p.emplace_back(wersja);
        p.emplace_back(dokument);
        q.Wiersze("SELECT DK.zaklad, DK.definicja, DK.rok, DK.miesiac, DK.oryginal, DK.typ, DK.typ_dokum, "
                  "DK.nr_dokum, DK.VatKorekta FROM DokumentyKsiegowe DK, RejestryVAT RV WHERE " +
                      warunekWersji + " AND RV.Dokument = ? AND DK.Oryginal = RV.Klucz ORDER BY RV.Wersja",
                  p, [&](TQelClientDataSet& r) { vat.push_back(czytaj(r, false)); });
    }
    std::string tekst;
    for (std::size_t i = 0; i < linie.size(); ++i)
        tekst += (i ? kLinia : "") + linie[i];
    if (!vat.empty()) {
        // Two line breaks make the empty line between the sections. The first is wrapped in
        // std::string because two char pointers cannot be added.
        if (!tekst.empty())
            tekst += std::string(kLinia) + kLinia;
        tekst += "KOREKTY VAT";
        for (const Wiersz& w : vat)
            tekst += kLinia + symbol(w);
    }
    return tekst;
}

ListaSkladnikowDefinicji SkladnikiDefinicji(const TOpisDefDokksiegowego& opis, TPlanKont* plan)
{
    ListaSkladnikowDefinicji l;
    std::vector<std::string> zaznaczone;
    for (std::size_t i = 0; i < opis.Skladniki.size(); ++i) {
        const TOpisPozDefDokksiegowego& s = *opis.Skladniki[i];
        // Bars on both sides make the index searchable as text: "|1|" does not occur in "|11|".
        const std::string klucz = "|" + std::to_string(i) + "|";
        const std::string konto =
            !s.Klucze.empty() && plan ? plan->SymbolKontaZKluczy(s.Klucze, s.TypDotyczy, s.Dotyczy) : s.Szablon;
        l.Pozycje.push_back(klucz + "=" + s.Ident + " : " + s.Strona + " " + konto);
        if (s.DoKsiegowania)
            zaznaczone.push_back(klucz);
    }
    for (std::size_t i = 0; i < zaznaczone.size(); ++i)
        l.Zaznaczone += (i ? ";" : "") + zaznaczone[i];
    return l;
}

void ZaznaczSkladnikiDefinicji(TOpisDefDokksiegowego& opis, const std::string& zaznaczone)
{
    // Keys are positions, so the components must be in the order SkladnikiDefinicji saw. With
    // "|0|;|2|" component 1 is cleared, not left as it was.
    for (std::size_t i = 0; i < opis.Skladniki.size(); ++i)
        opis.Skladniki[i]->DoKsiegowania =
            zaznaczone.find("|" + std::to_string(i) + "|") != std::string::npos;
}

} // namespace qel
