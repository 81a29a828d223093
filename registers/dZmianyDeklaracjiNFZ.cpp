/*
 * Moves open declarations in bulk, either from one carer to another or into a new school year.
 * Both operations run inside RunTransaction: Wybierz first reads the matching rows into memory,
 * then each row is ended with Zakoncz and, where it goes on, copied by DopiszNowa with the changed
 * columns. The single query_ serves the reads and the writes, which is why the rows are collected
 * before the first update. Krok counts the rows and lets the caller stop between them, and
 * PoWierszu reports progress. The remaining functions supply the choices, questions and school
 * class rules the operations depend on.
 */
#include "dZmianyDeklaracjiNFZ.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dDeklaracjeNFZWykaz.h"

#include <array>
#include <utility>

namespace qel {

namespace {

// The school types whose last class is not known, as the question lists them.
const std::vector<std::string>& TypyBezKlasyKoncowej()
{
    // Built once on first use. The loop yields "00032" to "00068"; the prefix "000" gives five
    // characters only because each k has two digits. The codes must stay in step with the text of
    // PytanieTypowBezKlasyKoncowej, which spells them out by hand.
    static const std::vector<std::string> typy = [] {
        std::vector<std::string> t{"00013"};
        for (int k = 32; k <= 68; ++k)
            t.push_back("000" + std::to_string(k));
        for (const char* k : {"00074", "00075", "00076", "00100", "00101", "00102", "00103", "00104", "00105",
                              "00106", "00107", "00108", "BRAK"})
            t.emplace_back(k);
        return t;
    }();
    return typy;
}

std::string OpisWiersza(std::int64_t numer, std::int64_t wersja, const std::string& nazwisko, const std::string& imie)
{
    return "Dekl.nr " + std::to_string(numer) + " wer. " + std::to_string(wersja) + " (" + Trim(nazwisko) + " " +
           Trim(imie) + ")";
}

// The columns every new declaration takes from the old row or the patient.
constexpr const char* kKolumnyWspolne =
    "pacjent, posw_druku_e, podtyp, produkt, placowka, szkola_regon, szkola_typ, szkola_typ_plat, kapitacja, "
    "nazwisko, imie, drugieimie, pesel, plec, dataurodzenia, adrkodteryt, adrkodpocztowy, adrmiejscowosc, adrulica, "
    "adrdom, adrlokal, uprawnienie_po, dpslubdomdziecka";
// The patient's street is longer than the declaration's: the declaration
// keeps what fits.
constexpr const char* kWartosciWspolne =
    "D.pacjent, D.posw_druku_e, D.podtyp, CASE WHEN D.produkt > 0 THEN D.produkt END, "
    "CASE WHEN D.placowka > 0 THEN D.placowka END, D.szkola_regon, D.szkola_typ, D.szkola_typ_plat, D.kapitacja, "
    "P.nazwisko, P.imie, P.drugieimie, P.pesel, P.plec, P.dataurodzenia, P.adrkodteryt, P.adrkodpocztowy, "
    "P.adrmiejscowosc, SUBSTRING(P.adrulica FROM 1 FOR 25), P.adrdom, P.adrlokal, P.uprawnienie_po, "
    "P.dpslubdomdziecka";

// A class typed by hand: a number of one or two digits, else 0.
int KlasaZTekstu(const std::string& tekst)
{
    // "12" gives 12, while "2a" and "123" give 0. ZmienRokSzkolny reads 0 as no restriction on the
    // class, so an unreadable class widens the selection instead of raising an error.
    const std::string t = Trim(tekst);
    if (t.empty() || t.size() > 2)
        return 0;
    int klasa = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return 0;
        klasa = klasa * 10 + (c - '0');
    }
    return klasa;
}

// DateOf drops the time of day first, so 100.75 gives 99 and not 99.75.
TDateTime DzienPrzed(TDateTime dzien) { return DateOf(dzien) - 1; }

} // namespace

// ---------------------------------------------------------------- carer

const std::vector<std::string>& RodzajeListOpiekuna()
{
    // The position in this list is the rodzaj that ListaRodzajuOpiekuna and
    // GrupaOsobRodzajuOpiekuna expect, so the order here and the letters there must change
    // together.
    static const std::vector<std::string> rodzaje{"Wszystkie",        "Lekarze",           "Pielęgniarki", "Położne",
                                                  "Medycyna szkolna", "Op.pac.z cukrzycą", "Op.pac.z HIV"};
    return rodzaje;
}

std::string ListaRodzajuOpiekuna(int rodzaj)
{
    // Position 0, "Wszystkie", and a number out of range give an empty text, which ZmienOpiekuna
    // takes as no filter on the list. Position 4 gives "S", the list that ZmienRokSzkolny works
    // on.
    static const std::array<const char*, 7> litery{"", "L", "P", "O", "S", "C", "H"};
    return rodzaj >= 0 && rodzaj < 7 ? litery[static_cast<std::size_t>(rodzaj)] : "";
}

std::string GrupaOsobRodzajuOpiekuna(int rodzaj)
{
    // Kinds 2 and 4 share the group "P". Whatever is not 2, 3 or 4, including 0 for all lists,
    // falls to "L".
    if (rodzaj == 2 || rodzaj == 4)
        return "P";
    if (rodzaj == 3)
        return "O";
    return "L";
}

// Equal keys are refused because the change would end each declaration only to open the same one
// again under a new number.
bool ZmianaOpiekunaGotowa(std::int64_t stary, std::int64_t nowy) { return stary > 0 && nowy > 0 && stary != nowy; }

std::string PytanieZmianyOpiekuna(const std::string& stary, const std::string& nowy, const std::string& dzien)
{
    return "Czy dokonać zamiany opiekuna z " + stary + " na " + nowy + kMessageLineBreak + "z dniem " + dzien + " ?";
}

// ---------------------------------------------------------------- school year

int OstatniaKlasaTypuSzkoly(const std::string& typ)
{
    // Last class by school type code. The comparison is on the exact text after trimming, so
    // "00003" gives 8 but "3" gives 0. The result 0 means that the last class is not known, and
    // ZmienRokSzkolny then leaves the row for manual change unless its exception for "00013"
    // applies.
    static const std::vector<std::pair<int, std::vector<std::string>>> tabela{
        {8, {"00003"}},
        {6, {"P", "W", "00021", "00022", "00023", "00024", "00025", "00026", "00030"}},
        {3, {"G",     "L",     "Z",     "S",     "M",     "V",     "X",     "Y",     "R",
             "B",     "00001", "00004", "00005", "00006", "00007", "00008", "00009", "00014",
             "00015", "00018", "00071", "00072", "00073", "A",     "00010", "00019", "00020"}},
        {4, {"T", "U", "00016", "00027", "00031", "00069"}},
        {2, {"O", "00017"}},
        {5, {"00028"}},
        {9, {"00029", "00070"}},
    };
    const std::string t = Trim(typ);
    for (const auto& [klasa, kody] : tabela)
        for (const std::string& kod : kody)
            if (kod == t)
                return klasa;
    return 0;
}

bool TypSzkolyBezKlasyKoncowej(const std::string& typ)
{
    // This is narrower than a 0 from OstatniaKlasaTypuSzkoly: "00002" stands in neither list, so
    // it has no last class there and still gives false here.
    const std::string t = Trim(typ);
    for (const std::string& kod : TypyBezKlasyKoncowej())
        if (kod == t)
            return true;
    return false;
}

std::string PytanieTypowBezKlasyKoncowej()
{
    return "Dla następujących typów szkół nie są znane numery klas końcowych:\n\r"
           "00032; 00033; 00034; 00035; 00036; 00037; 00038; 00039; 00013;\n\r"
           "00040; 00041; 00042; 00043; 00044; 00045; 00046; 00047; 00048;\n\r"
           "00049; 00050; 00051; 00052; 00053; 00054; 00055; 00056; 00057;\n\r"
           "00058; 00059; 00060; 00061; 00062; 00063; 00064; 00065; 00066;\n\r"
           "00067; 00068; 00074; 00075; 00076; 00100; 00101; 00102; 00103;\n\r"
           "00104; 00105; 00106; 00107; 00108; BRAK.\n\r"
           "Deklaracje dla tych szkół nie zostaną obsłużone !\n\r"
           "(Chyba, że w opisie szkoły podano ostatnią klasę)\n\r"
           "Czy kontynuować zmianę roku ?";
}

std::string PytanieTypuBezKlasyKoncowej(const std::string& typ)
{
    return std::string("Dla szkół typu ") + typ + " nie jest znany numer klasy końcowej !" + kMessageLineBreak +
           "Deklaracje dla tych szkół nie zostaną obsłużone !" + kMessageLineBreak +
           "(Chyba, że w opisie szkoły podano ostatnią klasę)" + kMessageLineBreak + "Czy kontynuować zmianę roku ?";
}

std::string PytanieSzkolyBezKlasyKoncowej(const std::string& szkola)
{
    return std::string("Dla szkoły ") + szkola + " nie jest znany numer klasy końcowej !" + kMessageLineBreak +
           "Deklaracje dla tej szkoły nie zostaną obsłużone !" + kMessageLineBreak +
           "(Chyba, że w opisie szkoły podano ostatnią klasę)" + kMessageLineBreak + "Czy kontynuować zmianę roku ?";
}

// Accepts 1900 to 9999, the range ZmienRokSzkolny also demands. rok is written only on success, so
// the caller's value survives a text such as "1899" or "20a5".
bool RokSzkolnyZTekstu(const std::string& tekst, int& rok)
{
    const std::string t = Trim(tekst);
    if (t.empty() || t.size() > 4)
        return false;
    int wartosc = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return false;
        wartosc = wartosc * 10 + (c - '0');
    }
    if (wartosc < 1900)
        return false;
    rok = wartosc;
    return true;
}

// ---------------------------------------------------------------- the module

TdmZmianyDeklaracjiNFZ::TdmZmianyDeklaracjiNFZ(TdmSystem& system) : system_(system)
{
    // The provider comes from system_ and goes back through ReleaseModule together with query_, so
    // system_ has to outlive this object.
    provider_ = system_.NewProvider();
    query_.Name = "ZapytanieZmian";
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_.SetProvider(provider_);
}

TdmZmianyDeklaracjiNFZ::~TdmZmianyDeklaracjiNFZ() { ReleaseModule(system_, {&query_}, {&provider_}); }

// Returns the rows as plain values and closes the query, which frees query_ for the updates and
// inserts that follow. szkolne must be true only for a select that also delivers SZKOLA_TYP,
// SZKOLA_KLASA and OSTATNIA_KLASA.
std::vector<TdmZmianyDeklaracjiNFZ::Wiersz> TdmZmianyDeklaracjiNFZ::Wybierz(const std::string& sql,
                                                                            const std::vector<Variant>& params,
                                                                            bool szkolne)
{
    std::vector<Wiersz> wiersze;
    query_.QuickExecSQL(sql, {}, params);
    for (query_.First(); !query_.Eof(); query_.Next()) {
        Wiersz w;
        w.Numer = query_.FieldByName("NUMER").AsInteger();
        w.Wersja = query_.FieldByName("WERSJA").AsInteger();
        w.Opis = OpisWiersza(w.Numer, w.Wersja, query_.FieldByName("NAZWISKO").AsString(),
                             query_.FieldByName("IMIE").AsString());
        if (szkolne) {
            w.Typ = Trim(query_.FieldByName("SZKOLA_TYP").AsString());
            w.KlasaPusta = query_.FieldByName("SZKOLA_KLASA").IsNull();
            // A null class is read as 0, and KlasaPusta keeps the difference between null and a
            // stored 0.
            w.Klasa = w.KlasaPusta ? 0 : static_cast<int>(query_.FieldByName("SZKOLA_KLASA").AsInteger());
            const DataSetField& ostatnia = query_.FieldByName("OSTATNIA_KLASA");
            // Here 0 means that the school gives no last class, including the case where the join
            // found no school at all.
            w.OstatniaSzkoly = ostatnia.IsNull() ? 0 : static_cast<int>(ostatnia.AsInteger());
        }
        wiersze.push_back(std::move(w));
    }
    query_.Close();
    return wiersze;
}

// Sets only the end date of this one version, found by number and version together, since several
// versions can share a number.
void TdmZmianyDeklaracjiNFZ::Zakoncz(const Wiersz& w, TDateTime koniec)
{
    query_.QuickExecSQL("UPDATE DeklaracjeNFZ SET koniec = ? WHERE numer = ? AND wersja = ?", {},
                        {Variant::FromDateTime(DateOf(koniec)), Variant(w.Numer), Variant(w.Wersja)});
    query_.Close();
}

void TdmZmianyDeklaracjiNFZ::DopiszNowa(const Wiersz& w, std::int64_t numer, std::int64_t wersja,
                                         const std::string& zmiany, const std::vector<Variant>& wartosci)
{
    // zmiany: the expressions of opiekun, lista, poczatek, szkola_klasa and
    // szkola_prof_fluor, their parameters in wartosci.
    std::vector<Variant> params{Variant(numer), Variant(wersja)};
    // The parameters are positional and must follow the question marks of the statement: new
    // number and version, then those inside zmiany, then the old number and version of the WHERE
    // clause.
    params.insert(params.end(), wartosci.begin(), wartosci.end());
    params.emplace_back(w.Numer);
    params.emplace_back(w.Wersja);
    // Copies the old row inside the database. Declaration data comes from D, but personal and
    // address data comes from the patient's present record P, so the new row picks up a changed
    // name or address; without a matching patient those columns become null. koniec is not among
    // the columns, so the end date just written to the old row is not carried over.
    // kKolumnyWspolne and kWartosciWspolne must keep the same sequence, because values are matched
    // to columns by position.
    query_.QuickExecSQL(std::string("INSERT INTO DeklaracjeNFZ (numer, wersja, opiekun, lista, poczatek, "
                                    "szkola_klasa, szkola_prof_fluor, ") +
                            kKolumnyWspolne + ") SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), " + zmiany + ", " +
                            kWartosciWspolne +
                            " FROM DeklaracjeNFZ D LEFT JOIN Pacjenci P ON P.klucz = D.pacjent"
                            " WHERE D.numer = ? AND D.wersja = ?",
                        {}, params);
    query_.Close();
}

std::string TdmZmianyDeklaracjiNFZ::OpisOsoby(std::int64_t osoba)
{
    // Joining texts in SQL gives null as soon as one name is null, and that null is returned as an
    // empty text.
    const Variant v = FirstValue(query_, "SELECT TRIM(nazwisko) || ' ' || TRIM(imie) FROM Osoby WHERE klucz = ?",
                                 {Variant(osoba)});
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

std::vector<SzkolaDoWyboru> TdmZmianyDeklaracjiNFZ::SzkolyDoWyboru()
{
    std::vector<SzkolaDoWyboru> szkoly;
    // A school whose aktywna is null is offered as well, so only an explicit other mark hides it.
    query_.QuickExecSQL("SELECT klucz, nazwa, adrmiejscowosc, adrulica, adrdom, regon, szkola_typ, ostatnia_klasa "
                        "FROM Szkoly_POZ WHERE aktywna IS NULL OR aktywna = '' OR aktywna = ? ORDER BY nazwa",
                        {}, {Variant("T")});
    for (query_.First(); !query_.Eof(); query_.Next()) {
        SzkolaDoWyboru s;
        s.Klucz = query_.FieldByName("KLUCZ").AsInteger();
        s.Opis = Trim(query_.FieldByName("NAZWA").AsString()) + ", " +
                 Trim(query_.FieldByName("ADRMIEJSCOWOSC").AsString()) + ", " +
                 Trim(query_.FieldByName("ADRULICA").AsString()) + " " + Trim(query_.FieldByName("ADRDOM").AsString());
        s.Regon = Trim(query_.FieldByName("REGON").AsString());
        s.Typ = Trim(query_.FieldByName("SZKOLA_TYP").AsString());
        const DataSetField& k = query_.FieldByName("OSTATNIA_KLASA");
        // 0 again stands for no last class given, as in Wybierz.
        s.OstatniaKlasa = k.IsNull() ? 0 : static_cast<int>(k.AsInteger());
        szkoly.push_back(std::move(s));
    }
    query_.Close();
    return szkoly;
}

std::vector<std::pair<std::int64_t, std::string>> TdmZmianyDeklaracjiNFZ::PlacowkiDoWyboru()
{
    std::vector<std::pair<std::int64_t, std::string>> placowki;
    // The key as second sort field gives units with the same name a fixed order.
    query_.QuickExecSQL("SELECT DISTINCT klucz, nazwa FROM Zaklady WHERE poz = ? AND poz_typ IS NOT NULL "
                        "ORDER BY nazwa, klucz",
                        {}, {Variant("T")});
    for (query_.First(); !query_.Eof(); query_.Next())
        placowki.emplace_back(query_.FieldByName("KLUCZ").AsInteger(), Trim(query_.FieldByName("NAZWA").AsString()));
    query_.Close();
    return placowki;
}

void TdmZmianyDeklaracjiNFZ::Krok(WynikZmianyDeklaracji& wynik)
{
    // Przerwano is optional and is asked before the row is counted or changed. SilentAbort leaves
    // the whole RunTransaction body, so no further row is processed.
    if (Przerwano && Przerwano())
        throw SilentAbort();
    ++wynik.Licznik;
}

// Each open declaration of the old carer that began before the change day is ended the day before,
// and a new one for the new carer starts on that day. With day 100 as the change day, the old one
// ends on 99 and the new one starts on 100.
WynikZmianyDeklaracji TdmZmianyDeklaracjiNFZ::ZmienOpiekuna(const ZmianaOpiekuna& zmiana)
{
    if (!ZmianaOpiekunaGotowa(zmiana.StaryOpiekun, zmiana.NowyOpiekun))
        throw Error("Należy wybrać dwóch różnych opiekunów");
    // A date that is not set, 0, means today. The time is cut off because the value is compared
    // with poczatek and stored as the start.
    const TDateTime dzien = DateOf(zmiana.DataZmiany > 0 ? zmiana.DataZmiany : Today());
    WynikZmianyDeklaracji wynik;
    system_.RunTransaction([&] {
        // The strict "<" on poczatek keeps the end date from falling before the start: a
        // declaration begun on day 99 ends on 99, and one begun on day 100 is not selected.
        std::string sql = std::string("SELECT D.numer, D.wersja, D.nazwisko, D.imie FROM DeklaracjeNFZ D"
                                      " WHERE D.poczatek < ? AND ") +
                          kOpenEnd + " AND D.opiekun = ?";
        // The order follows the question marks: day, old carer and then, only if one was chosen,
        // the list letter.
        std::vector<Variant> params{Variant::FromDateTime(dzien), Variant(zmiana.StaryOpiekun)};
        const std::string lista = ListaRodzajuOpiekuna(zmiana.RodzajListy);
        if (!lista.empty()) {
            sql += " AND D.lista = ?";
            params.emplace_back(lista);
        }
        sql += " ORDER BY D.poczatek, D.numer, D.wersja";
        const std::vector<Wiersz> wiersze = Wybierz(sql, params, false);
        if (wiersze.empty()) {
            wynik.Komunikat = kBrakDeklaracjiOpiekuna;
            // Leaves only the lambda; the method still returns wynik, with the message set and
            // Licznik at 0.
            return;
        }
        ModuleWork praca(system_, query_);
        for (const Wiersz& w : wiersze) {
            Krok(wynik);
            wynik.Obsluzone.push_back(w.Opis);
            Zakoncz(w, DzienPrzed(dzien));
            // A change of carer makes a separate declaration, so it takes a fresh number and
            // starts at version 1, unlike the school year change, which keeps the number.
            const std::int64_t numer = praca.NewKey("DAJ_DEKLARACJENFZ", "Brak numeru nowej deklaracji");
            // The casts give the parameters a type, which a bare question mark in a select list
            // does not have. A class of 0 is stored as null in the new row.
            DopiszNowa(w, numer, 1,
                       "CAST(? AS INTEGER), D.lista, CAST(? AS TIMESTAMP), "
                       "CASE WHEN D.szkola_klasa > 0 THEN D.szkola_klasa END, D.szkola_prof_fluor",
                       {Variant(zmiana.NowyOpiekun), Variant::FromDateTime(dzien)});
            if (PoWierszu)
                PoWierszu(wynik);
        }
    });
    return wynik;
}

// Moves school declarations up one class from the first of September of NowyRok1 and ends those
// already in the last class. For type "00003", whose table value is 8, class 7 gets a new version
// with class 8, while class 8 is ended on the withdrawal date and gets no successor.
WynikZmianyDeklaracji TdmZmianyDeklaracjiNFZ::ZmienRokSzkolny(const ZmianaRokuSzkolnego& zmiana)
{
    if (zmiana.NowyRok1 < 1900 || zmiana.NowyRok1 > 9999)
        throw Error(kRokSzkolnyBledny);
    const TDateTime wrzesien = EncodeDate(zmiana.NowyRok1, 9, 1);
    const TDateTime wycofanie = DateOf(zmiana.DataWycofania > 0 ? zmiana.DataWycofania : Today());
    WynikZmianyDeklaracji wynik;
    system_.RunTransaction([&] {
        // The left join keeps declarations whose school is not in Szkoly_POZ; their last class is
        // then sought in the other sources.
        std::string sql = std::string("SELECT D.numer, D.wersja, D.nazwisko, D.imie, D.szkola_typ, D.szkola_klasa,"
                                      " S.ostatnia_klasa FROM DeklaracjeNFZ D"
                                      " LEFT JOIN Szkoly_POZ S ON S.regon = D.szkola_regon"
                                      " WHERE D.lista = ? AND D.poczatek < ? AND ") +
                          kOpenEnd;
        std::vector<Variant> params{Variant("S"), Variant::FromDateTime(wrzesien)};
        // Each condition that is filled in narrows the selection. Its text and its parameter are
        // added together, which keeps the question marks and the values aligned.
        if (!Trim(zmiana.SzkolaRegon).empty()) {
            sql += " AND D.szkola_regon = ?";
            params.emplace_back(Trim(zmiana.SzkolaRegon));
        }
        if (!Trim(zmiana.TypSzkoly).empty()) {
            sql += " AND D.szkola_typ = ?";
            params.emplace_back(Trim(zmiana.TypSzkoly));
        }
        if (const int klasa = KlasaZTekstu(zmiana.Klasa); klasa > 0) {
            sql += " AND D.szkola_klasa = ?";
            params.emplace_back(klasa);
        }
        sql += " ORDER BY D.poczatek, D.numer, D.wersja";
        const std::vector<Wiersz> wiersze = Wybierz(sql, params, true);
        if (wiersze.empty()) {
            wynik.Komunikat = kBrakDeklaracjiSzkolnych;
            return;
        }
        // Without a change the old column is copied and needs no parameter; otherwise the
        // expression holds one question mark and fluorParams its one value. Both must be switched
        // together.
        std::string fluor = "D.szkola_prof_fluor";
        std::vector<Variant> fluorParams;
        if (zmiana.Fluor != FluorNowychWersji::BezZmian) {
            fluor = "CAST(? AS VARCHAR(1))";
            fluorParams.emplace_back(zmiana.Fluor == FluorNowychWersji::Zaznacz ? "T" : "N");
        }
        for (const Wiersz& w : wiersze) {
            Krok(wynik);
            // The last class is taken from the first source that knows it: the school's own
            // description, then the value given for this run, then the table by type. A school
            // stating 6 is therefore treated as 6 even if its type gives 8.
            int ostatnia = w.OstatniaSzkoly;
            if (ostatnia <= 0)
                ostatnia = zmiana.OstatniaKlasa;
            if (ostatnia <= 0)
                ostatnia = OstatniaKlasaTypuSzkoly(w.Typ);
            // Type "00013" has no last class in the table, yet its class 1 can still go up to 2.
            // Class 2 of that type, with no last class from elsewhere, goes to the list for manual
            // change.
            const bool obsluz = ostatnia > 0 || (w.Typ == "00013" && w.Klasa < 2);
            if (!obsluz) {
                wynik.DoRecznejZmiany.push_back(w.Opis);
                continue;
            }
            wynik.Obsluzone.push_back(w.Opis);
            // The last class leaves the school, so the declaration ends on the withdrawal date
            // instead of the day before the new school year.
            if (w.Klasa == ostatnia) {
                Zakoncz(w, wycofanie);
            } else {
                Zakoncz(w, DzienPrzed(wrzesien));
                std::vector<Variant> wartosci{Variant("S"), Variant::FromDateTime(wrzesien)};
                // The fluoride value goes last because its expression is the last one in the
                // zmiany text below.
                wartosci.insert(wartosci.end(), fluorParams.begin(), fluorParams.end());
                // Keeps the declaration number and raises the version, so the new row continues
                // the same declaration. The class is computed from the old row, and a null class
                // becomes 0 + 1 = 1.
                DopiszNowa(w, w.Numer, w.Wersja + 1,
                           "D.opiekun, CAST(? AS VARCHAR(1)), CAST(? AS TIMESTAMP), COALESCE(D.szkola_klasa, 0) + 1, " +
                               fluor,
                           wartosci);
            }
            if (PoWierszu)
                PoWierszu(wynik);
        }
    });
    return wynik;
}

} // namespace qel
