// The persons on the waiting lists, from the order queries: one row per
// counted entry under the minimum gap, with the patient's identity or the
// insuring person's, the diagnosis code and the removal code; the monthly
// count's lists and the list of the oncology queues.
#include "KolejkiWykazOsob.h"

#include "dKolejkiOczekujacych.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "ZapytanieSystemu.h"

#include <cmath>

namespace qel {

namespace {

// Null becomes empty text and blanks at both ends go, so a padded code still compares equal to a
// literal such as "D" or "W".
std::string Tekst(const Variant& v) { return v.IsNull() ? std::string() : Trim(v.AsString()); }
std::int64_t Liczba(const Variant& v) { return v.IsNull() ? 0 : v.AsInteger(); }
TDateTime Data(const Variant& v) { return v.IsNull() ? 0 : v.AsDateTime(); }

// The columns WykazOsobDopisz reads, in its order.
enum Kolumna {
    // Each name is the index of a column in a row, so the order must match the SELECT list of
    // KolumnyWykazuOsob one for one: kZaklad is 0 for k.klucz, kOperator is 42 for the closing
    // CASE. A column added to one side alone shifts the values after it into the wrong fields.
    kZaklad, kSymbol, kNazwa, kNr, kKod, kMinOdstep, kSwiad, kKolejkiOcz, kData, kNaKiedy, kWykData, kNrKolejki,
    kChoroba, kPrzypadek, kStan, kPacjent, kPrzeniesienie, kKarta, kEtap, kZtKod, kZtOpis, kPrzyczZt, kRezygnacja,
    kRezygnacjaInna, kRezygnacjaOpis, kStrona, kPrzywrocenie, kProcedura, kKodBadania, kPesel, kImie, kDrugieImie,
    kNazwisko, kKodPocztowy, kMiejscowosc, kTeryt, kUlica, kDom, kLokal, kTypDowodu, kDowod, kUbezpieczyciel,
    kOperator
};

void Ustaw(TQelClientDataSet& ds, const char* pole, const std::string& v)
{
    // An empty text writes nothing, so the field keeps the state the appended row gave it.
    if (!v.empty())
        ds.FieldByName(pole).SetAsString(v);
}

// Takes the first day of the next month less one day, so month lengths and leap years need no
// table: 10 February 2024 gives 1 March 2024 - 1 = 29 February. December has to step into January
// of the next year.
TDateTime OstatniDzienMiesiaca(TDateTime d)
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(d, rok, miesiac, dzien);
    return miesiac == 12 ? EncodeDate(rok + 1, 1, 1) - 1 : EncodeDate(rok, miesiac + 1, 1) - 1;
}

} // namespace

const char* KolumnyWykazuOsob()
{
    // The two pr columns come from a left join and are null when the procedure is not among the
    // configured codes. COALESCE keeps one missing name part from turning the whole joined
    // operator name into null.
    return "k.klucz, k.symbol, k.nazwa, k.NrJednostki, k.kod_oddz_nfz, k.MinOdstepKolejki, k.swiad_dla_dzieci, "
           "k.kolejki_ocz, z.data, z.na_kiedy, z.wyk_data, z.nr_kolejki, z.choroba, z.przypadek, z.stan, z.pacjent, "
           "z.przeniesienie, z.onkologia_karta, z.onkologia_etap, z.zmiana_terminu_kod, z.zmiana_terminu_opis, "
           "z.przycz_zt, z.przyczyna_rezygnacji, z.przyczyna_rezygnacji_inna, z.przyczyna_rezygnacji_opis, "
           "z.operowana_strona, z.przywrocenie, pr.klucz, pr.KodBadaniaNFZ, p.pesel, p.imie, p.drugieImie, "
           "p.nazwisko, p.AdrKodPocztowy, p.AdrMiejscowosc, p.AdrKodTeryt, p.AdrUlica, p.AdrDom, p.AdrLokal, "
           "p.typDowodu, p.Dowod, p.ubezpieczyciel, CASE WHEN os.klucz IS NULL THEN NULL ELSE "
           "TRIM(COALESCE(os.nazwisko, '') || ' ' || COALESCE(os.imie, '')) END";
}

std::string RozpoznanieNaLiscie(const std::string& choroba)
{
    // The length is taken after trimming: "J45.0" stays whole, "J45.01" and "J45" both give "J45",
    // and "J4" comes back as it is because substr stops at the end of the text.
    const std::string c = Trim(choroba);
    if (c.size() == 5)
        return c;
    if (c.size() > 1)
        return c.substr(0, 3);
    return {};
}

std::string KodSkreslenia(const std::string& stan, const std::string& przyczyna)
{
    // State "W" wins over a stored reason: ("W", "8") gives "1", while ("R", "8") gives "8" and
    // ("R", "") goes on to "2". A state without a rule and without a reason gives an empty code,
    // which Ustaw does not write.
    const std::string kod = stan == "W" ? "1" : Trim(przyczyna);
    if (!kod.empty())
        return kod;
    return stan == "R" ? "2" : stan == "T" ? "5" : stan == "W" ? "1" : "";
}

// Compares a row with the last counted one alone, so it relies on rows grouped by unit and
// patient, with planned dates ascending inside one przeniesienie, as the ORDER BY in
// KolejkiDILOOtworz gives them. The caller owns licznik, so progress can run on over several
// calls.
void TdmKolejkiOczekujacych::WykazOsobDopisz(const std::vector<std::vector<Variant>>& wiersze,
                                             const TStatus& AStatusBar, TDateTime AGranica, int& licznik)
{
    const int domyslny = MinOdstepKolejki();
    TQelClientDataSet& o = KolejkiWykazOsob;
    ZapytanieSystemu ubezpieczajacy(system_);
    const std::vector<Variant>* ostatni = nullptr;
    for (const auto& w : wiersze) {
        // A unit's own gap applies when it is above zero; null or 0 takes the program's default.
        const int odstep = Liczba(w[kMinOdstep]) > 0 ? static_cast<int>(Liczba(w[kMinOdstep])) : domyslny;
        std::string stan = Tekst(w[kStan]);
        const TDateTime wykonano = Data(w[kWykData]);
        // An entry performed on or after the limit was still waiting at the limit, so it counts as
        // "D" and its removal fields stay empty below.
        if (stan != "D" && wykonano >= AGranica)
            stan = "D";
        // With a gap of 30, a planned date up to 29 whole days after the last counted one is
        // skipped. Entries on days 0, 20 and 40 give rows for 0 and 40, since a skipped row does
        // not become the new reference. Procedures outside the configured codes read as 0 here and
        // so compare as equal.
        if (ostatni && Liczba((*ostatni)[kZaklad]) == Liczba(w[kZaklad]) &&
            Liczba((*ostatni)[kPacjent]) == Liczba(w[kPacjent]) &&
            Tekst((*ostatni)[kPrzypadek]) == Tekst(w[kPrzypadek]) &&
            Liczba((*ostatni)[kProcedura]) == Liczba(w[kProcedura]) &&
            std::floor(Data(w[kNaKiedy]) - Data((*ostatni)[kNaKiedy])) <= odstep - 1) {
            PostepOdczytu(licznik, AStatusBar);
            continue;
        }
        ostatni = &w;
        o.Append();
        o.FieldByName("ZAKLAD").SetAsInteger(Liczba(w[kZaklad]));
        Ustaw(o, "SYMBOL", Tekst(w[kSymbol]));
        Ustaw(o, "NAZWA", Tekst(w[kNazwa]));
        Ustaw(o, "NRJEDNOSTKI", Tekst(w[kNr]));
        Ustaw(o, "KOD_ODDZ_NFZ", Tekst(w[kKod]));
        // The rating date is a month end whichever way the limit is given: 1 April 2024 steps back
        // to 31 March, and 31 March steps back to 30 March, which is moved to 31 March again.
        o.FieldByName("DATA_OCENY").SetAsDateTime(OstatniDzienMiesiaca(AGranica - 1));
        o.FieldByName("WERSJA").SetAsInteger(1);
        const std::string kolejki = Tekst(w[kKolejkiOcz]);
        o.FieldByName("RODZAJWYKAZU").SetAsString(kolejki == "B" || kolejki == "W" ? "W" : "O");
        if (Liczba(w[kProcedura]) > 0) {
            o.FieldByName("PROCEDURA").SetAsInteger(Liczba(w[kProcedura]));
            Ustaw(o, "KodBadaniaNFZ", Tekst(w[kKodBadania]));
        }
        Ustaw(o, "onkologia_karta", Tekst(w[kKarta]));
        Ustaw(o, "onkologia_etap", Tekst(w[kEtap]));
        const std::int64_t ubezpieczyciel = Liczba(w[kUbezpieczyciel]);
        // The insuring person is looked up for each row that names one; a key without a matching
        // patient leaves the OPIEKUN columns empty.
        if (ubezpieczyciel >= 1) {
            const auto u = ubezpieczajacy.Wiersze("SELECT pesel, typDowodu, dowod FROM Pacjenci WHERE klucz = ?",
                                                  {Variant(ubezpieczyciel)});
            if (!u.empty()) {
                Ustaw(o, "OPIEKUNTYPDOWODU", Tekst(u[0][1]));
                Ustaw(o, "OPIEKUNDOWOD", Tekst(u[0][2]));
                // A number that PoprawnyPesel refuses is left out, so the person is then known by
                // the document type and number alone. The same holds for the patient below.
                if (PoprawnyPesel(Tekst(u[0][0]), true))
                    o.FieldByName("OPIEKUNPESEL").SetAsString(Tekst(u[0][0]));
            }
        }
        Ustaw(o, "TYPDOWODU", Tekst(w[kTypDowodu]));
        Ustaw(o, "DOWOD", Tekst(w[kDowod]));
        if (PoprawnyPesel(Tekst(w[kPesel]), true))
            o.FieldByName("PESEL").SetAsString(Tekst(w[kPesel]));
        Ustaw(o, "IMIE", Tekst(w[kImie]));
        Ustaw(o, "DRUGIEIMIE", Tekst(w[kDrugieImie]));
        Ustaw(o, "NAZWISKO", Tekst(w[kNazwisko]));
        Ustaw(o, "KODPOCZTOWY", Tekst(w[kKodPocztowy]));
        o.FieldByName("PANSTWO").SetAsString("Polska");
        Ustaw(o, "MIEJSCOWOSC", Tekst(w[kMiejscowosc]));
        Ustaw(o, "ULICA", Tekst(w[kUlica]));
        Ustaw(o, "NRDOMU", Tekst(w[kDom]));
        Ustaw(o, "NRLOKALU", Tekst(w[kLokal]));
        Ustaw(o, "KodTeryt", Tekst(w[kTeryt]));
        Ustaw(o, "KATEGORIA", Tekst(w[kPrzypadek]));
        // Null is tested first because Liczba would turn it into 0, and the list would then show a
        // position 0.
        if (!w[kNrKolejki].IsNull())
            o.FieldByName("NUMERLISTY").SetAsInteger(Liczba(w[kNrKolejki]));
        Ustaw(o, "ROZPOZNANIE", RozpoznanieNaLiscie(Tekst(w[kChoroba])));
        Ustaw(o, "OperowanaStrona", Tekst(w[kStrona]));
        Ustaw(o, "Przywrocenie", Tekst(w[kPrzywrocenie]));
        Ustaw(o, "OPERATOR", Tekst(w[kOperator]));
        if (!w[kData].IsNull())
            o.FieldByName("DATAWPISU").SetAsDateTime(Data(w[kData]));
        o.FieldByName("DOKLADNOSCPLANU").SetAsString("D");
        if (!w[kNaKiedy].IsNull())
            o.FieldByName("DATAPLAN").SetAsDateTime(std::floor(Data(w[kNaKiedy])));
        if (!w[kPrzeniesienie].IsNull())
            o.FieldByName("przeniesienie").SetAsInteger(Liczba(w[kPrzeniesienie]));
        // Removal and change of date are left empty for "D", also for entries turned back to "D"
        // above, even when the order itself holds such values.
        if (stan != "D") {
            if (wykonano > 0)
                o.FieldByName("DATASKRESLENIA").SetAsDateTime(std::floor(wykonano));
            Ustaw(o, "KODSKRESLENIA", KodSkreslenia(stan, Tekst(w[kRezygnacja])));
            Ustaw(o, "PrzyczynaRezygnacjiInna", Tekst(w[kRezygnacjaInna]));
            Ustaw(o, "PrzyczynaRezygnacjiOpis", Tekst(w[kRezygnacjaOpis]));
            Ustaw(o, "ZmianaTerminuKod", Tekst(w[kZtKod]));
            Ustaw(o, "ZmianaTerminuOpis", Tekst(w[kZtOpis]));
            Ustaw(o, "PRZYCZYNAZMIANY", Tekst(w[kPrzyczZt]));
        }
        o.Post();
        PostepOdczytu(licznik, AStatusBar);
    }
}

std::vector<std::string> TdmKolejkiOczekujacych::ProceduryDoKolejek() const
{
    std::vector<std::string> kody;
    // Codes may stand in single quotes and with blanks: "'50009'; 60002 ;" gives 50009 and 60002,
    // and the empty last piece is dropped.
    for (const std::string& czesc : SplitString(ProgramVariables.ReadAsString("Domyslne", "ProceduryDoKolejek", ""), ";")) {
        std::string kod = Trim(czesc);
        if (kod.size() >= 2 && kod.front() == '\'' && kod.back() == '\'')
            kod = Trim(kod.substr(1, kod.size() - 2));
        if (!kod.empty())
            kody.push_back(kod);
    }
    // The fallback keeps the result from being empty, so the IN list built from it has at least
    // one placeholder.
    if (kody.empty())
        kody = {"00000", "50009", "50010", "50011", "50012", "50013", "50014", "60002", "60003", "60004", "60005"};
    return kody;
}

void TdmKolejkiOczekujacych::KolejkiDILOOtworz(const TQelOpenDataObject& AOpenDataObject, std::int64_t AZaklad,
                                               const TStatus& AStatusBar, int /*ARodzajWysylki*/,
                                               const std::string& /*ARodzajePracy*/, bool ABezDilo)
{
    PoczatekLiczenia(AOpenDataObject, AStatusBar, {&KolejkiWolneTerminy, &KolejkiWykazOsob});
    // The limit of the whole run: it is bound four times in the query and passed on as AGranica.
    const TDateTime e = fM1 - 1;
    // Shared by the normal and the failing path, so KoniecLiczenia follows PoczatekLiczenia for
    // the same two datasets in both.
    auto sprzatnij = [&] {
        KoniecLiczenia({&KolejkiWolneTerminy, &KolejkiWykazOsob});
        if (AStatusBar)
            AStatusBar("");
    };
    try {
        const std::vector<std::string> kody = ProceduryDoKolejek();
        std::string miejsca;
        for (std::size_t i = 0; i < kody.size(); ++i)
            miejsca += i ? ", ?" : "?";
        // The text is appended to another condition, so it must start with AND or OR; without DILO
        // it narrows that condition to orders with no oncology card, otherwise it widens it to
        // those with one.
        const std::string onkologia = ABezDilo ? " AND COALESCE(z.onkologia_karta, '') = ''"
                                               : " OR COALESCE(z.onkologia_karta, '') <> ''";
        std::vector<Variant> p;
        for (const std::string& k : kody)
            p.emplace_back(k);
        std::string jednostka;
        if (AZaklad < 1) {
            jednostka = "(z.procedura > 0" + onkologia + ")";
        } else {
            // Takes the patient's first order in the unit, or one whose last earlier performed
            // order lies more than 720 days before it. Without an earlier performed order MAX is
            // null and that comparison does not hold.
            jednostka = "k.klucz = ? AND (NOT EXISTS (SELECT 1 FROM Zlecenia z2 WHERE z2.pacjent = z.pacjent AND "
                        "z2.wyk_zaklad = z.wyk_zaklad AND z2.data < z.data) OR ((SELECT MAX(z3.wyk_data) FROM "
                        "Zlecenia z3 WHERE z3.pacjent = z.pacjent AND z3.wyk_zaklad = z.wyk_zaklad AND z3.data < "
                        "z.data AND z3.stan = 'W') < z.data - 720" +
                        onkologia + "))";
        }
        const std::string sql =
            std::string("SELECT ") + KolumnyWykazuOsob() +
            " FROM Zlecenia z JOIN Zaklady k ON k.klucz = (CASE WHEN z.typ = 'C' THEN z.zlc_zaklad ELSE "
            "z.wyk_zaklad END) JOIN Osoby os ON os.klucz = z.utworzyl JOIN Pacjenci p ON p.klucz = z.pacjent "
            "LEFT JOIN Procedury pr ON pr.klucz = z.procedura AND pr.KodBadaniaNFZ IN (" +
            miejsca +
            ") WHERE k.kolejki_ocz IN ('T', 'W', 'O', 'B', 'P', 'R') AND COALESCE(z.anulowano, 'N') IN ('N', '') "
            "AND z.W_kolejce IN ('K', 'T', 'S') AND (z.typ IN ('B', 'L', 'G', 'A') OR (z.typ = 'C' AND "
            "COALESCE(z.podtyp, 0) <> 1)) AND z.data < ? AND (CAST(? AS INTEGER) < 1 OR k.instalacja_nfz = ? OR "
            "k.instalacja_nfz = 0 OR k.instalacja_nfz IS NULL) AND " +
            jednostka +
            " AND ((z.stan = 'W' AND z.wyk_data >= ?) OR (z.stan IN ('D', 'T', 'R') AND z.na_kiedy >= ? AND "
            "(z.wyk_data IS NULL OR z.wyk_data >= ?))) ORDER BY z.wyk_zaklad, z.pacjent, z.przeniesienie, "
            "z.na_kiedy, z.przypadek, z.procedura";
        // The values follow the question marks from left to right: the codes of the join, the
        // order date limit, the installation twice, the unit if one is asked for, then the three
        // limits on the states. A condition moved in the text needs its value moved here too.
        p.emplace_back(e);
        p.emplace_back(fInstalacja);
        p.emplace_back(fInstalacja);
        if (AZaklad >= 1)
            p.emplace_back(AZaklad);
        p.emplace_back(e);
        p.emplace_back(e);
        p.emplace_back(e);
        std::vector<std::vector<Variant>> wiersze;
        {
            // The rows are read out and the query object is gone before WykazOsobDopisz runs
            // queries of its own.
            ZapytanieSystemu q(system_);
            wiersze = q.Wiersze(sql, p);
        }
        int licznik = 0;
        WykazOsobDopisz(wiersze, AStatusBar, e, licznik);
    } catch (...) {
        sprzatnij();
        throw;
    }
    sprzatnij();
}

} // namespace qel
