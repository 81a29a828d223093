/*
 * Tests patients, declarations, visits and stays against the NFZ rules and returns the failed ones
 * as a ";"-separated list of four-digit codes; free functions turn such lists into texts or filter
 * them by the code table. The visit and stay tests are the widest: they call the tests of
 * insurance rights, referrals and services and append their codes to their own. Queries share the
 * dataset q_, which works because Czytaj copies all rows and closes it before returning. Nothing
 * is written to the tested records; a code is only added to the result.
 */
#include "TestyNFZ.h"

#include "QelClientDataSet.h"
#include "QelFields.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelText.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace qel {

// The included file supplies the entries, and their order is the order WykazBledowNFZ lists them
// in. More entries than kLiczbaBledowNFZ do not compile, so the constant has to grow with the
// table.
const std::array<TBladNFZ, kLiczbaBledowNFZ> TabelaBledowNFZ = {{
#include "TestyNFZTabela.inc"
}};

namespace {

// The result points into the constant table and needs no release; an unknown code gives null.
const TBladNFZ* ZnajdzBlad(const std::string& kod)
{
    for (const TBladNFZ& b : TabelaBledowNFZ)
        if (kod == b.Kod)
            return &b;
    return nullptr;
}

// The elements of a code list up to the first empty one.
std::vector<std::string> Elementy(const std::string& kody)
{
    std::vector<std::string> out;
    std::string reszta = kody;
    while (!reszta.empty()) {
        std::string kod = CutToken(reszta, ";");
        // An empty element ends the list: "1001;;1002" yields just "1001".
        if (kod.empty())
            break;
        out.push_back(std::move(kod));
    }
    return out;
}

// Takes a single code as well as a finished list from another test.
void Dodaj(std::string& wynik, const std::string& kody) { AppendWithSeparator(wynik, ";", kody); }

bool Zawiera(const std::vector<std::string>& lista, const std::string& kod)
{
    return std::find(lista.begin(), lista.end(), kod) != lista.end();
}

// Appends only the codes the result does not hold yet.
void DodajNowe(std::string& wynik, const std::string& kody)
{
    // The result is split again for each code, so a code repeated within `kody` itself is also
    // added once.
    for (const std::string& kod : Elementy(kody))
        if (!Zawiera(Elementy(wynik), kod))
            Dodaj(wynik, kod);
}

// Raw text; use it where blanks count as content, and T where a blank field counts as empty.
std::string S(TQelFields& f, const std::string& nazwa) { return f.FieldByName(nazwa).AsString(); }
std::string T(TQelFields& f, const std::string& nazwa) { return Trim(S(f, nazwa)); }
// Null and text that is not a number both give 0, which the tests read as "no key given".
std::int64_t I(TQelFields& f, const std::string& nazwa)
{
    const TQelField& p = f.FieldByName(nazwa);
    return p.IsNull() ? 0 : StrToIntDef(p.AsString(), 0);
}
// Null becomes 0, the value Ustawiona treats as an unset date.
TDateTime D(TQelFields& f, const std::string& nazwa)
{
    const TQelField& p = f.FieldByName(nazwa);
    return p.IsNull() ? 0 : p.AsDateTime();
}
bool Ustawiona(TDateTime d) { return d != 0; }
bool PeselOK(const std::string& pesel) { return PoprawnyPesel(pesel, false); }
bool JedenZ(const std::string& wartosc, std::initializer_list<const char*> lista)
{
    for (const char* s : lista)
        if (wartosc == s)
            return true;
    return false;
}
// An empty text passes, so a missing number has to be caught by a length test of its own.
bool TylkoCyfryW(const std::string& tekst)
{
    return std::all_of(tekst.begin(), tekst.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// Characters, not bytes, of a UTF-8 text.
std::size_t Dlugosc(const std::string& tekst)
{
    // Bytes of the form 10xxxxxx only continue a character and are not counted: "ł" takes two
    // bytes and counts as one.
    return static_cast<std::size_t>(
        std::count_if(tekst.begin(), tekst.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The rows of a statement, each as a field set of its own.
using Wiersze = std::vector<std::unique_ptr<TQelFields>>;
// Reads the whole result into memory and closes the dataset, so callers may run further statements
// on q while walking the rows. The `?` marks are filled in the order of params, and all text
// pieces in sql form one statement.
Wiersze Czytaj(TQelClientDataSet& q, const std::vector<std::string>& sql, const std::vector<Variant>& params)
{
    Wiersze out;
    q.QuickExecSQL(sql, std::string(), params);
    std::vector<std::pair<std::string, TFieldKind>> defs;
    // The column definitions are collected while the dataset is open; each row's field set is
    // defined from the same list.
    for (const TQelFieldDef& d : q.FieldDefs())
        defs.emplace_back(d.Name, d.Kind);
    for (q.First(); !q.Eof(); q.Next()) {
        auto f = std::make_unique<TQelFields>();
        f->Define(defs);
        for (int i = 0; i < q.FieldCount(); ++i)
            f->SetValue(i, q.Fields(i).Value(), false);
        out.push_back(std::move(f));
    }
    q.Close();
    return out;
}

// The patient, person or firm field set read by key (null when missing).
std::unique_ptr<TQelFields> Jeden(TQelClientDataSet& q, const std::string& sql, std::int64_t klucz)
{
    // Further rows are ignored; the statements used here ask for a primary key.
    Wiersze w = Czytaj(q, {sql}, {Variant(klucz)});
    return w.empty() ? nullptr : std::move(w.front());
}

// 4011 / 5013 / 2060: the staff member's licence, PESEL and type.
bool NiepelneDaneOsoby(const std::string& symbol, const std::string& pesel, const std::string& typ)
{
    // Either a licence or a PESEL is enough, except for type "11", which needs the licence. A
    // PESEL with type "11" is incomplete, while the same PESEL with another type is complete. An
    // empty type is incomplete in every case.
    return (symbol.empty() && pesel.empty()) || typ.empty() || (typ == "11" && symbol.empty());
}

} // namespace

// Builds lines "code=description" without a trailing line break. Prefix "20" keeps 2010 and drops
// 3002, and an empty prefix keeps all codes. An entry without a scope of its own passes any scope
// filter.
std::string WykazBledowNFZ(const std::string& Prefiks, const std::string& Zakres)
{
    std::string wynik;
    bool pierwszy = true;
    for (const TBladNFZ& b : TabelaBledowNFZ) {
        const std::string kod = b.Kod, zakres = b.Zakres;
        if (kod.compare(0, Prefiks.size(), Prefiks) != 0)
            continue;
        if (!Zakres.empty() && !zakres.empty() && zakres.find(Zakres) == std::string::npos)
            continue;
        if (!pierwszy)
            wynik += '\n';
        pierwszy = false;
        wynik += kod + "=" + b.Opis;
    }
    return wynik;
}

// An unknown code gives an empty scope, the same as a code valid everywhere, so the filters below
// treat both alike.
std::string ZakresBleduNFZ(const std::string& Kod)
{
    const TBladNFZ* b = ZnajdzBlad(Kod);
    return b ? b->Zakres : "";
}

std::string OpisBleduNFZ(const std::string& Kod)
{
    const TBladNFZ* b = ZnajdzBlad(Kod);
    return b ? b->Opis : "";
}

// An empty Zakres keeps just the codes without a scope. This differs from OpisyBledowNFZ and
// WykazBledowNFZ, where an empty Zakres switches the filter off.
std::string FiltrujBledyNFZ(const std::string& Kody, const std::string& Zakres)
{
    std::string wynik;
    for (const std::string& kod : Elementy(Kody)) {
        const std::string zakres = ZakresBleduNFZ(kod);
        // An empty scope is contained in no non-empty list.
        if (zakres.empty() || (!Zakres.empty() && zakres.find(Zakres) != std::string::npos))
            Dodaj(wynik, kod);
    }
    return wynik;
}

// Pomin is searched as plain text, so its separator does not matter; "0007;0008" drops both codes
// and the order of the rest is kept.
std::string PominBledyNFZ(const std::string& Kody, const std::string& Pomin)
{
    std::string wynik;
    for (const std::string& kod : Elementy(Kody))
        if (Pomin.find(kod) == std::string::npos)
            Dodaj(wynik, kod);
    return wynik;
}

// The descriptions follow the order of the codes. A code is left out only when a scope is asked
// for and the code's own scope list is filled and lacks it.
std::string OpisyBledowNFZ(const std::string& Kody, const std::string& Zakres, const std::string& Separator)
{
    std::string wynik;
    for (const std::string& kod : Elementy(Kody)) {
        const std::string zakres = ZakresBleduNFZ(kod);
        if (!Zakres.empty() && !zakres.empty() && zakres.find(Zakres) == std::string::npos)
            continue;
        AppendWithSeparator(wynik, Separator, OpisBleduNFZ(kod));
    }
    return wynik;
}

// Cuts at the last dot: "b280.3" gives "b280". Empty is returned for "b280", which has no
// qualifier, for "b280.", whose qualifier is missing, and for ".12", which has no category. The
// stay test relies on this empty result to detect badly formed lines.
std::string KategoriaICF(const std::string& Kod)
{
    const std::string kod = Trim(Kod);
    if (kod.size() <= 2 || kod.back() == '.')
        return {};
    const std::size_t kropka = kod.rfind('.');
    if (kropka == std::string::npos || kropka < 1)
        return {};
    return kod.substr(0, kropka);
}

// ---------------------------------------------------------------------------

TestyNFZ::TestyNFZ(TQelClientDataSet& query, Zegar dzisiaj) : q_(query), dzisiaj_(std::move(dzisiaj)) {}

// A clock handed to the constructor replaces the system date; either way the time part is dropped,
// since the result is compared with whole days.
TDateTime TestyNFZ::Dzisiaj() const { return DateOf(dzisiaj_ ? dzisiaj_() : Today()); }

// The qualifier picks the free function; without it the call would find this method again and
// recurse.
std::string TestyNFZ::OpisyBledowNFZ(const std::string& Kody, const std::string& Zakres,
                                     const std::string& Separator)
{
    return qel::OpisyBledowNFZ(Kody, Zakres, Separator);
}

// Ages of up to 180 days follow rules of their own: the patient's missing PESEL and document are
// not reported, and the person who insures the child is tested instead.
std::string TestyNFZ::TestNFZPacjenta(TQelFields& p)
{
    std::string wynik;
    const std::string pesel = S(p, "Pesel");
    const bool peselOK = PeselOK(pesel);
    int r, m, d;
    DecodeDate(Dzisiaj(), r, m, d);
    // The age is taken on the last day of the previous month: on any day of March that is the last
    // day of February. The result therefore stays the same throughout a month.
    const TDateTime dzienOdniesienia = EncodeDate(r, m, 1) - 1;
    const TDateTime urodzony = DateOf(D(p, "DataUrodzenia"));
    // An unset birth date is 0, so the age comes out far above 180 and the rules for older
    // patients apply.
    const double wiekDni = dzienOdniesienia - urodzony;
    const std::string nazwisko = S(p, "nazwisko");
    if (nazwisko.empty())
        Dodaj(wynik, "0001");
    // A patient recorded as "NN" is unidentified in the data, so neither a first name nor a birth
    // date is demanded.
    if (nazwisko != "NN") {
        if (S(p, "imie").empty())
            Dodaj(wynik, "0002");
        // A missing birth date is reported here only beside a PESEL that passes.
        if (!Ustawiona(D(p, "DataUrodzenia")) && peselOK)
            Dodaj(wynik, "0003");
    }
    if (!peselOK && wiekDni > 180)
        Dodaj(wynik, "0004");
    if (S(p, "plec").empty())
        Dodaj(wynik, "0005");
    // Any one identity document field is enough to avoid 0006, and so is a non-empty PESEL that
    // passes.
    if ((!peselOK || pesel.empty()) && S(p, "typdowodu").empty() && S(p, "dowod").empty() && wiekDni > 180)
        Dodaj(wynik, "0006");
    if (wiekDni <= 180) {
        const std::int64_t ubezpieczyciel = I(p, "ubezpieczyciel");
        // Only key 0 means that no insurer is given; a negative key skips both the code and the
        // lookup.
        if (ubezpieczyciel == 0)
            Dodaj(wynik, "0007");
        else if (ubezpieczyciel > 0) {
            auto u = Jeden(q_, "SELECT pesel, typdowodu, dowod FROM Pacjenci WHERE klucz = ?", ubezpieczyciel);
            const std::string upesel = u ? S(*u, "PESEL") : std::string();
            if (!PeselOK(upesel))
                Dodaj(wynik, "0008");
            // The insurer needs a filled, correct PESEL or some document. When the row is missing,
            // upesel is empty and u is null, so 0009 is added.
            if (!(PeselOK(upesel) && !upesel.empty()) && (!u || (S(*u, "TYPDOWODU").empty() && S(*u, "DOWOD").empty())))
                Dodaj(wynik, "0009");
        }
    }
    // On the patient's own record one of name and number is enough; the rows read below need the
    // name, the number and the issue date, besides the entitlement itself.
    if (!S(p, "uprawnienie_po").empty() && S(p, "dok_po_nazwa").empty() && S(p, "dok_po_numer").empty())
        Dodaj(wynik, "0010");
    // The key is called klucz in a patient record and pacjent in a record that refers to one, so
    // both kinds of field set can be tested.
    const std::int64_t klucz = p.FindField("klucz") ? I(p, "klucz") : I(p, "pacjent");
    for (auto& u : Czytaj(q_,
                          {"SELECT UPRAWNIENIE_PO, DOK_PO_NAZWA, DOK_PO_NUMER, DOK_PO_DATA_WYST",
                           "FROM Uprawnienia_dodatkowe WHERE pacjent = ?"},
                          {Variant(klucz)})) {
        if (S(*u, "UPRAWNIENIE_PO").empty() || S(*u, "DOK_PO_NAZWA").empty() || S(*u, "DOK_PO_NUMER").empty() ||
            !Ustawiona(D(*u, "DOK_PO_DATA_WYST")))
            Dodaj(wynik, "0013");
    }
    // A full code in either address is enough; 0011 needs both to be shorter than 7 characters.
    if (Dlugosc(T(p, "AdrKodTeryt")) < 7 && Dlugosc(T(p, "MszKodTeryt")) < 7)
        Dodaj(wynik, "0011");
    if (T(p, "KASACHORYCH").empty())
        Dodaj(wynik, "0012");
    return wynik;
}

// Compares the declaration dk with the patient p as of the given day. Columns joined to the
// records are used when they are present; otherwise the carer, insurer and facility are read by
// key, so the test accepts records from different queries.
std::string TestyNFZ::TestNFZDeklaracji(TQelFields& p, TQelFields& dk, TDateTime DataSprawdzenia)
{
    std::string wynik;
    const TDateTime dzien = DateOf(DataSprawdzenia);
    // Counted to the day before the test: 181 days after birth gives 180 and still counts as a
    // newborn, 182 days does not. An unset birth date is 0 and never falls within the limit for a
    // present-day test.
    const bool noworodek = (dzien - 1) - DateOf(D(p, "DataUrodzenia")) <= 180;
    const std::string lista = S(dk, "lista");
    if (lista.empty())
        Dodaj(wynik, "1001");
    const std::string ppesel = S(p, "pesel"), dpesel = S(dk, "pesel");
    // The numbers must agree, with one exception: a patient without a PESEL may have eleven zeros
    // on the declaration.
    if (ppesel != dpesel && (!ppesel.empty() || dpesel != "00000000000"))
        Dodaj(wynik, "1002");
    const std::int64_t opiekun = I(dk, "opiekun");
    if (opiekun == 0)
        Dodaj(wynik, "1003");
    else {
        std::string symbol, opesel;
        // The presence of OsobySymbol decides for both values, so a query that joins it has to
        // supply OsobyPesel too.
        if (dk.FindField("OsobySymbol")) {
            symbol = S(dk, "OsobySymbol");
            opesel = S(dk, "OsobyPesel");
        } else if (auto o = Jeden(q_, "SELECT symbol, pesel FROM Osoby WHERE klucz = ?", opiekun)) {
            symbol = S(*o, "SYMBOL");
            opesel = S(*o, "PESEL");
        }
        if (symbol.empty() && opesel.empty())
            Dodaj(wynik, "1004");
        // The PESEL is judged only when there is no licence number to identify the person.
        if (symbol.empty() && !PeselOK(opesel))
            Dodaj(wynik, "1005");
    }
    // List "S" is exempt from the address here and is tested by its school fields further down.
    if (lista != "S" && (T(dk, "AdrMiejscowosc").empty() || T(dk, "AdrDom").empty()))
        Dodaj(wynik, "1006");
    // Matters only for a newborn; for other patients the value is never decisive in
    // innyIdentyfikator.
    bool ubezpieczycielZnany = true;
    if (noworodek) {
        const std::int64_t ubezp = I(p, "Ubezpieczyciel");
        if (ubezp <= 0)
            ubezpieczycielZnany = false;
        else {
            std::string upesel, udowod;
            if (p.FindField("UbezpieczycielPesel")) {
                upesel = T(p, "UbezpieczycielPesel");
                udowod = T(p, "UbezpieczycielDowod");
            } else if (auto u = Jeden(q_, "SELECT pesel, dowod FROM Pacjenci WHERE klucz = ?", ubezp)) {
                upesel = T(*u, "PESEL");
                udowod = T(*u, "DOWOD");
            }
            // A filled, correct PESEL or any document number makes the insurer known.
            ubezpieczycielZnany = (!upesel.empty() && PeselOK(upesel)) || !udowod.empty();
        }
    }
    const std::string dPesel = S(dk, "Pesel");
    const bool brakPesel = dPesel.empty() || dPesel == "00000000000";
    // True when the declaration has no real PESEL and the patient is not a newborn with a known
    // insurer. Only then must something else identify the patient, and 1007, 1020 and 1021 are
    // considered.
    const bool innyIdentyfikator = brakPesel && !(noworodek && ubezpieczycielZnany);
    const std::string nip = S(dk, "frm_nip"), panstwo = S(dk, "adrpanstwo");
    if (innyIdentyfikator) {
        if (nip.empty() && panstwo.empty() && S(dk, "posw_druku_e").empty() && S(dk, "umowa_ubezp_ind").empty())
            Dodaj(wynik, "1007");
        if (nip.empty() && !panstwo.empty() && JedenZ(S(dk, "PacjentTypDowodu"), {"1", "2"}))
            Dodaj(wynik, "1021");
        // The country has to be exactly two characters when the patient has a foreign entitlement
        // type in either field.
        if ((panstwo.empty() || Dlugosc(panstwo) != 2) && (!S(p, "cudztyp").empty() || !S(p, "cudztyp2").empty()))
            Dodaj(wynik, "1020");
    }
    if (lista == "S") {
        if (S(dk, "szkola_typ").empty())
            Dodaj(wynik, "1009");
        if (S(dk, "szkola_typ_plat").empty())
            Dodaj(wynik, "1010");
        if (S(dk, "szkola_regon").empty())
            Dodaj(wynik, "1011");
    } else {
        // The other lists are tied to a facility, whose settings must allow that list.
        const std::int64_t placowka = I(dk, "placowka");
        if (placowka == 0)
            Dodaj(wynik, "1012");
        else {
            std::string poz, pozTyp, kodTech;
            if (dk.FindField("KodTechNFZZakladu")) {
                poz = S(dk, "ZakladPOZ");
                pozTyp = S(dk, "ZakladPozTyp");
                kodTech = S(dk, "KodTechNFZZakladu");
            } else if (auto z = Jeden(q_, "SELECT poz, poz_typ, Kod_oddz_nfz FROM Zaklady WHERE klucz = ?",
                                      placowka)) {
                poz = S(*z, "POZ");
                pozTyp = S(*z, "POZ_TYP");
                kodTech = S(*z, "KOD_ODDZ_NFZ");
            }
            // The facility's list type is compared only when its POZ flag is "T"; otherwise 1013
            // already says enough.
            if (poz != "T")
                Dodaj(wynik, "1013");
            else if (pozTyp != lista)
                Dodaj(wynik, "1014");
            if (kodTech.empty())
                Dodaj(wynik, "1008");
        }
        // A foreign country on the declaration lifts the demand for a territorial code.
        if (Dlugosc(T(dk, "AdrKodTeryt")) < 7 && panstwo.empty())
            Dodaj(wynik, "1015");
    }
    const TDateTime koniec = D(dk, "koniec");
    const TDateTime odniesienie = Ustawiona(koniec) && koniec > DataSprawdzenia ? koniec : DataSprawdzenia;
    if (lista == "O" && S(dk, "plec") == "M" && DateOf(odniesienie) - DateOf(D(dk, "DataUrodzenia")) >= 62)
        Dodaj(wynik, "1016");
    if (!Ustawiona(D(dk, "DataUrodzenia")))
        Dodaj(wynik, "1018");
    // An unset start is 0 and so lies before a known birth date as well.
    if (D(dk, "poczatek") < D(dk, "DataUrodzenia"))
        Dodaj(wynik, "1019");
    const std::int64_t pobyt = I(dk, "pobyt_uprawnienia");
    // Whatever the document test finds is condensed into the single code 1017; a stay that no
    // longer exists adds nothing.
    if (pobyt > 0)
        if (auto u = Jeden(q_, "SELECT * FROM Pobyty WHERE klucz = ?", pobyt))
            if (!TestNFZDokumentuUbezpieczenia(p, *u).empty())
                Dodaj(wynik, "1017");
    return wynik;
}

std::string TestyNFZ::TestNFZUprawnien(TQelFields& p, TQelFields& u)
{
    std::string wynik;
    const std::string instytucja = S(u, "dok_ubezp_typ_instytucji");
    const std::string tytul = S(u, "dok_ubezp_tytul_ubezp");
    // Institution "P" and the five listed titles need no document type.
    if (instytucja != "P" && !JedenZ(tytul, {"UP", "B", "T", "PS", "RM"}) && T(u, "dok_ubezp_typ_dokum").empty())
        Dodaj(wynik, "2000");
    if (instytucja == "N") {
        if (T(u, "dok_ubezp_oddzial_nfz").empty())
            Dodaj(wynik, "2001");
    } else if (instytucja == "G") {
        if (T(u, "dok_ubezp_gmina").empty() || T(u, "dok_ubezp_gmina_organ").empty())
            Dodaj(wynik, "2002");
    } else if (instytucja == "I") {
        if (T(u, "dok_ubezp_firma_kod").empty() || T(u, "dok_ubezp_firma_akronim").empty() ||
            T(u, "dok_ubezp_firma_CWU").empty())
            Dodaj(wynik, "2003");
    } else if (Trim(instytucja).empty())
        Dodaj(wynik, "2004");
    Dodaj(wynik, TestNFZDokumentuUbezpieczenia(p, u));
    return wynik;
}

// Reports at most one incomplete-document code from the rule table, then looks at how title and
// document type fit together. Also called alone for declarations, where the institution's fields
// do not matter.
std::string TestyNFZ::TestNFZDokumentuUbezpieczenia(TQelFields& p, TQelFields& u)
{
    std::string wynik;
    const std::string typ = T(u, "dok_ubezp_typ_dokum");
    const std::string numer = T(u, "dok_ubezp_numer");
    const std::string nazwa = T(u, "dok_ubezp_nazwa");
    const std::string podmiot = T(u, "dok_ubezp_podmiot");
    const bool od = Ustawiona(D(u, "dok_ubezp_data_od"));
    const bool doD = Ustawiona(D(u, "dok_ubezp_data_do"));
    const bool wyst = Ustawiona(D(u, "dok_ubezp_data_wyst"));
    bool bladNip = false;
    // For some document types the name field carries a tax number. It is tested without hyphens
    // and blanks, and an empty one is not an error here; the rules below decide for which types
    // the result counts.
    const std::string nip = UsunKreskiISpacje(nazwa);
    if (!nip.empty()) {
        std::string komunikat;
        TestBudowyNIP("PL", nip, komunikat);
        bladNip = !komunikat.empty();
    }
    // One row per rule: the document type it concerns, whether it is broken, and the code to add.
    // The conditions are evaluated while the table is built, before the type is compared.
    struct Regula {
        const char* typ;
        bool warunek;
        const char* kod;
    };
    // Order matters for type "U", which has two rows: a missing number gives 2012, and only with a
    // number present can a bad tax number give 2022.
    const Regula reguly[] = {
        {"K", numer.empty(), "2010"},
        {"D", numer.empty() || !od || !doD, "2011"},
        {"U", numer.empty(), "2012"},
        {"Z", numer.empty() || !doD, "2013"},
        {"C", numer.empty() || !od || !doD || !wyst, "2029"},
        {"B", numer.empty() || nazwa.empty() || podmiot.empty() || !doD || !wyst, "2014"},
        {"P", numer.empty() || !od || !wyst, "2015"},
        {"E", T(u, "dok_ubezp_rodzaj_e").empty() || !od || !doD || !wyst, "2016"},
        {"I", numer.empty() || podmiot.empty() || nazwa.empty() || !wyst, "2017"},
        {"R", bladNip, "2021"},
        {"U", bladNip, "2022"},
        {"M", numer.empty() || T(u, "dok_ubezp_zus").empty(), "2023"},
        {"G", bladNip, "2024"},
        {"S", bladNip, "2025"},
        {"N", nazwa.empty() || podmiot.empty(), "2026"},
        {"W", numer.empty() || !wyst, "2027"},
        {"O", numer.empty() || !wyst || T(u, "dok_ubezp_osw_typ").empty() || T(u, "dok_ubezp_osw_pdst").empty(),
         "2028"},
    };
    bool zgloszono = false;
    for (const Regula& r : reguly)
        if (typ == r.typ && r.warunek) {
            Dodaj(wynik, r.kod);
            zgloszono = true;
            // Stopping at the first hit keeps the result to one code per document.
            break;
        }
    const std::string instytucja = S(u, "dok_ubezp_typ_instytucji");
    // A missing document type is excused for institutions "N" and "P".
    if (!zgloszono && instytucja != "N" && instytucja != "P" && typ.empty())
        Dodaj(wynik, "2018");
    const std::string tytul = T(u, "dok_ubezp_tytul_ubezp");
    if (tytul == "UE" && S(p, "typdowodu") != "3")
        Dodaj(wynik, "2020");
    // Most pairs are tested in both directions: "RP" demands "L" and "L" demands "RP", likewise
    // "EL" and "W". Title "U" with document "D" is a mismatch, while "N" accepts "D" or "O".
    // Titles named in no condition, such as "UP" or "PS", pass with an empty document type.
    const bool niezgodne =
        (tytul == "UE" && !JedenZ(typ, {"Z", "B", "C", "P", "E"})) ||
        (tytul != "UE" && JedenZ(typ, {"Z", "C", "P", "E"})) || (tytul == "RP" && typ != "L") ||
        (tytul != "RP" && typ == "L") || (tytul == "EL" && typ != "W") || (tytul != "EL" && typ == "W") ||
        ((tytul == "U" || tytul.empty()) && !JedenZ(typ, {"K", "R", "U", "M", "G", "S", "N", "O"})) ||
        (tytul == "N" && typ != "D" && typ != "O") || (tytul != "N" && typ == "D") ||
        (JedenZ(tytul, {"EM", "UC", "CH", "IA", "IB"}) && typ != "O" && typ != "I") ||
        (JedenZ(tytul, {"AL", "NA", "ZA"}) && typ != "I");
    if (niezgodne)
        Dodaj(wynik, "2019");
    return wynik;
}

// Serves visits and hospital stays, which keep the basis in different fields. A required referral
// is tested for presence first; its details are tested whenever a referral date is filled,
// whatever the basis.
std::string TestyNFZ::TestNFZSkierowania(TQelFields& r, bool Szpital)
{
    std::string wynik;
    const std::string podstawa = S(r, Szpital ? "zgl_tryb" : "podstawa");
    const std::int64_t firma = I(r, "skr_firma");
    std::string typWystawcy;
    if (firma > 0)
        if (auto f = Jeden(q_, "SELECT typ_swd FROM Firmy WHERE klucz = ?", firma))
            typWystawcy = S(*f, "TYP_SWD");
    // No firm, a missing row and a blank type all count as a domestic issuer, so the stricter
    // unit-code lengths apply.
    if (typWystawcy.empty())
        typWystawcy = "PL";
    // For a stay the empty admission mode is reported by TestNFZPobytu as 5010 instead.
    if (!Szpital && podstawa.empty())
        Dodaj(wynik, "2050");
    const bool dataSkierowania = Ustawiona(D(r, "skr_data"));
    if (JedenZ(podstawa, {"S", "K", "P", "G", "7", "3", "1"})) {
        if (!dataSkierowania)
            Dodaj(wynik, "2051");
        // Key 0 means no issuing firm; with a firm, its registration number needs at least 9
        // characters.
        if (firma == 0)
            Dodaj(wynik, "2052");
        else if (Dlugosc(T(r, "skr_firma_regon")) < 9)
            Dodaj(wynik, "2053");
    }
    // The reverse case for visits: the basis calls for no referral, yet a date, unit, person or
    // firm of one is filled in.
    if (!Szpital && !JedenZ(podstawa, {"S", "K", "P", "G"}) &&
        (dataSkierowania || I(r, "skr_zaklad") > 0 || I(r, "skr_osoba") > 0 || firma > 0))
        Dodaj(wynik, "2054");
    if (dataSkierowania) {
        const std::string jedn = T(r, "skr_jedn"), jedn8 = T(r, "skr_jedn_VIII");
        if (typWystawcy == "PL" && (Dlugosc(jedn) < 3 || Dlugosc(jedn) > 4))
            Dodaj(wynik, "2056");
        // The untrimmed text is tested, so "123 " passes the length test above but is reported
        // here. An empty code passes here and is left to the length test.
        if (!TylkoCyfryW(S(r, "skr_jedn")))
            Dodaj(wynik, "2057");
        if (typWystawcy == "PL" && Dlugosc(jedn8) != 4)
            Dodaj(wynik, "2058");
        if (!TylkoCyfryW(S(r, "skr_jedn_VIII")))
            Dodaj(wynik, "2059");
        // The doctor comes from the staff list or was typed by hand; a typed one needs both number
        // and type.
        if (I(r, "skr_osoba") > 0) {
            const std::string prawo = S(r, "skr_osoba_prawo"), pesel = S(r, "skr_osoba_pesel");
            if (NiepelneDaneOsoby(prawo, pesel, S(r, "skr_osoba_typ_personelu")))
                Dodaj(wynik, "2060");
            // An empty PESEL is no error here, since the licence may stand for it in the test
            // above.
            if (!pesel.empty() && !PeselOK(pesel))
                Dodaj(wynik, "2061");
        } else if (S(r, "skr_lek_nr").empty() || S(r, "skr_lek_tp").empty())
            Dodaj(wynik, "2062");
    }
    return wynik;
}

// Poczatek and Koniec are whole days that bound the stay; for a visit both are the same day.
std::string TestyNFZ::TestNFZSwiadczenia(TQelFields& s, const std::string& Rozpoznanie, TDateTime Poczatek,
                                         TDateTime Koniec)
{
    std::string wynik;
    const std::string rozp = Trim(Rozpoznanie);
    // Codes of five characters or more are compared whole and shorter ones by category: "A01.1"
    // stays, "A01." becomes "A01".
    const std::string rozpoznanie = Dlugosc(rozp) >= 5 ? rozp : rozp.substr(0, std::min<std::size_t>(3, rozp.size()));
    const std::string produkt = T(s, "produkt");
    const TDateTime dataOd = D(s, "data_od"), dataDo = D(s, "data_do");
    // Only the years are used; m and d merely receive the other parts.
    int rokOd, rokDo, m, d;
    DecodeDate(dataOd, rokOd, m, d);
    DecodeDate(dataDo, rokDo, m, d);
    if (produkt.empty() || produkt == "0")
        Dodaj(wynik, "3002");
    else {
        Wiersze w = Czytaj(q_, {"SELECT rok FROM Produkty_kontraktu WHERE klucz = ?"}, {Variant(StrToIntDef(produkt, 0))});
        // A product that is not found has year 0 and so gives 3003. A service running over New
        // Year may use a product of either year.
        const std::int64_t rok = w.empty() ? 0 : I(*w.front(), "ROK");
        if (rok != rokOd && rok != rokDo)
            Dodaj(wynik, "3003");
    }
    // Filled only for services that require a declaration; "X" accepts any list. The list and the
    // last day are each bound twice because every `?` takes its own parameter.
    const std::string lista = T(s, "SprawdzanieDeklaracji");
    if (!lista.empty()) {
        // A declaration of the patient, on the list the service asks for, of
        // the patient's PESEL, begun by the service's first day and lasting
        // to its last (itself or through a later version), found correct in
        // some version.
        Wiersze w = Czytaj(
            q_,
            {"SELECT COUNT(*) AS ILE FROM DeklaracjeNFZ D JOIN Pacjenci P ON P.klucz = D.pacjent",
             "WHERE D.pacjent = ? AND (? = 'X' OR D.lista = ?)",
             "AND (D.pesel = P.pesel OR (D.pesel = '00000000000' AND COALESCE(P.pesel, '') = ''))",
             "AND D.poczatek <= ?",
             "AND EXISTS (SELECT 1 FROM DeklaracjeNFZ DX WHERE DX.numer = D.numer",
             "  AND (COALESCE(D.bledy_nfz, '') = '' OR COALESCE(DX.bledy_nfz, '') = '')",
             "  AND (D.pesel = P.pesel OR DX.pesel = P.pesel",
             "       OR (D.pesel = '00000000000' AND COALESCE(P.pesel, '') = ''))",
             "  AND (D.koniec IS NULL OR D.koniec >= ?",
             "       OR (DX.wersja > D.wersja AND (DX.koniec IS NULL OR DX.koniec >= ?))))"},
            {Variant(I(s, "pacjent")), Variant(lista), Variant(lista), Variant::FromDateTime(dataOd),
             Variant::FromDateTime(dataDo), Variant::FromDateTime(dataDo)});
        if (w.empty() || I(*w.front(), "ILE") == 0)
            Dodaj(wynik, "3004");
    }
    const std::string wyroznik = T(s, "wyroznik");
    if (wyroznik.empty() || wyroznik == "0")
        Dodaj(wynik, "3005");
    // Either quantity being zero is enough for 3006.
    if (s.FieldByName("ilosc").AsFloat() == 0 || s.FieldByName("ilosc_rozl").AsFloat() == 0)
        Dodaj(wynik, "3006");
    // The facility's flag "T" allows services dated outside the stay. The time is cut off first,
    // so a service late on the last day still lies within the limits.
    if (S(s, "WskDatySwiadczenia") != "T") {
        const TDateTime a = DateOf(dataOd), b = DateOf(dataDo);
        if (a < Poczatek || a > Koniec || b < Poczatek || b > Koniec)
            Dodaj(wynik, "3007");
    }
    // The payer's consent and its type go together: both filled or both empty.
    if (S(s, "nfz_zgoda_platnika").empty() != S(s, "nfz_zgoda_platnika_typ").empty())
        Dodaj(wynik, "3008");
    const std::string stTyp = S(s, "stomatologia_typ"), stKod = S(s, "stomatologia_kod");
    // Type "1" takes a code of one or two characters that is not L, P or O; type "2" takes exactly
    // one of those three letters.
    if (stTyp == "1" && (stKod.empty() || Dlugosc(Trim(stKod)) > 2))
        Dodaj(wynik, "3009");
    const bool strona = JedenZ(stKod, {"L", "P", "O"});
    if ((stTyp == "2" && !strona) || (stTyp == "1" && strona))
        Dodaj(wynik, "3011");
    // A service without rows in this table accepts any diagnosis; once it has rows, one must equal
    // the shortened diagnosis exactly.
    Wiersze dozwolone = Czytaj(q_, {"SELECT rozpoznanie FROM Swiadczenia_icd_10 WHERE swiadczenie = ?"},
                               {Variant(I(s, "swiadczenie"))});
    if (!dozwolone.empty() && std::none_of(dozwolone.begin(), dozwolone.end(), [&](const auto& f) {
            return S(*f, "ROZPOZNANIE") == rozpoznanie;
        }))
        Dodaj(wynik, "3010");
    return wynik;
}

// Tests the services of a visit or of a whole stay and adds their codes to wynik. `brak` is the
// caller's code for having none: 3001 for a visit, 5008 for a stay.
void TestyNFZ::TestSwiadczen(std::string& wynik, std::int64_t Pobyt, std::int64_t Wizyta, bool TylkoWizyta,
                             const std::string& Rozpoznanie, TDateTime Poczatek, TDateTime Koniec, const char* brak)
{
    std::vector<std::string> sql = {
        "SELECT SP.*, S.SprawdzanieDeklaracji, Z.wsk_daty_swiadczen AS WskDatySwiadczenia",
        "FROM Swiadczenia_pacjenta SP",
        "LEFT JOIN Swiadczenia S ON S.klucz = SP.swiadczenie",
        "LEFT JOIN Zaklady Z ON Z.klucz = SP.zaklad",
        "WHERE SP.DoKasy = 'T' AND SP.pobyt = ?"};
    std::vector<Variant> params = {Variant(Pobyt)};
    // The text and its parameter are added together, which keeps the `?` marks and params in step.
    if (TylkoWizyta) {
        sql.push_back("AND SP.wizyta = ?");
        params.emplace_back(Wizyta);
    }
    sql.push_back("ORDER BY SP.klucz");
    Wiersze w = Czytaj(q_, sql, params);
    if (w.empty())
        Dodaj(wynik, brak);
    // The same failure in several services is recorded once. The rows are already in memory, so
    // the queries of each test can use q_.
    for (auto& s : w)
        DodajNowe(wynik, TestNFZSwiadczenia(*s, Rozpoznanie, Poczatek, Koniec));
}

// Counts active NFZ procedures that are either settled or of type 'L'. For a visit the count is
// limited to that visit and facility.
bool TestyNFZ::MaProcedureNFZ(std::int64_t Pobyt, std::int64_t Wizyta, std::int64_t Zaklad, bool Wizytowe)
{
    std::vector<std::string> sql = {
        "SELECT COUNT(*) AS ILE FROM Historia H JOIN Procedury P ON P.klucz = H.procedura",
        "WHERE H.pobyt = ? AND P.NFZ = 'T' AND (P.Aktywna IS NULL OR P.Aktywna = 'T')",
        "AND (H.DoKasy = 'T' OR P.typ = 'L')"};
    std::vector<Variant> params = {Variant(Pobyt)};
    if (Wizytowe) {
        sql.push_back("AND H.wizyta = ? AND H.zaklad = ?");
        params.emplace_back(Wizyta);
        params.emplace_back(Zaklad);
    }
    Wiersze w = Czytaj(q_, sql, params);
    if (!w.empty() && I(*w.front(), "ILE") > 0)
        return true;
    if (!Wizytowe)
        return false;
    // A visit without procedures of its own may still have ones recorded from outside; a stay has
    // no such second source here.
    Wiersze obce = Czytaj(q_, {"SELECT COUNT(*) AS ILE FROM JGP_AOS_obce_procedury",
                               "WHERE pobyt = ? AND wizyta = ? AND zaklad = ?"},
                          {Variant(Pobyt), Variant(Wizyta), Variant(Zaklad)});
    return !obce.empty() && I(*obce.front(), "ILE") > 0;
}

// Collects the codes of the visit itself and of everything attached to it. w is also passed as the
// insurance record and as the referral record, so it must carry those fields too.
std::string TestyNFZ::TestNFZWizyty(TQelFields& p, TQelFields& w)
{
    // Institution "P" ends the test with this one code; nothing else about such a visit is
    // examined.
    if (S(w, "DOK_UBEZP_TYP_INSTYTUCJI") == "P")
        return "4001";
    std::string wynik;
    const TDateTime dzienWizyty = DateOf(D(w, "prz_data"));
    const std::int64_t pobyt = I(w, "pobyt"), wizyta = I(w, "wizyta"), zaklad = I(w, "zaklad");
    if (S(w, "KodSwiadczMZ").empty() && S(w, "KodSwiadczMZ3").empty())
        Dodaj(wynik, "4002");
    if (S(w, "zKod_VII").empty())
        Dodaj(wynik, "4003");
    if (S(w, "zKod_NFZ").empty())
        Dodaj(wynik, "4004");
    // The facility keeps its settings as parameter text in one column; only a facility that
    // demands referrals limits the basis to the five listed values.
    if (auto z = Jeden(q_, "SELECT dane FROM Zaklady WHERE klucz = ?", zaklad))
        if (TQelParamList(S(*z, "DANE")).ReadAsBoolean("Domyslne", "SkierowanieWymagalne") &&
            !JedenZ(S(w, "podstawa"), {"S", "K", "P", "G", "O"}))
            Dodaj(wynik, "4024");
    Wiersze uprawnienia = Czytaj(q_, {"SELECT * FROM Uprawnienia WHERE pobyt = ? AND wizyta = ? ORDER BY numer"},
                                 {Variant(pobyt), Variant(wizyta)});
    // Separate insurance records replace the one in the visit: each is tested, and the visit's own
    // fields are used only when there are none.
    if (uprawnienia.empty())
        Dodaj(wynik, TestNFZUprawnien(p, w));
    for (auto& u : uprawnienia)
        Dodaj(wynik, TestNFZUprawnien(p, *u));
    Dodaj(wynik, TestNFZSkierowania(w, false));
    if (I(w, "Prz_osoba") == 0)
        Dodaj(wynik, "4010");
    else {
        const std::string pesel = S(w, "Prz_osoba_pesel");
        if (NiepelneDaneOsoby(S(w, "Prz_osoba_symbol"), pesel, S(w, "Prz_osoba_typ_personelu")))
            Dodaj(wynik, "4011");
        if (!pesel.empty() && !PeselOK(pesel))
            Dodaj(wynik, "4012");
    }
    const std::string choroba = S(w, "ChorobaZas1");
    if (choroba.empty())
        Dodaj(wynik, "4020");
    else if (!PoprawnyKodICD10(q_, choroba, false))
        Dodaj(wynik, "4021");
    // A missing procedure is an error only while WariantRejestracji is set; otherwise the query is
    // not even run.
    if (WariantRejestracji && !MaProcedureNFZ(pobyt, wizyta, zaklad, true))
        Dodaj(wynik, "4022");
    // The visit's day is passed as both limits, so services must fall on that day unless the
    // facility allows other dates.
    TestSwiadczen(wynik, pobyt, wizyta, true, choroba, dzienWizyty, dzienWizyty, "3001");
    // Looks for a hospital stay, not cancelled, that began by the visit's day and has not ended
    // before it. The day of admission and the day of discharge both count as overlapping.
    Wiersze szpital = Czytaj(q_,
                             {"SELECT COUNT(*) AS ILE FROM DaneRuchuSzpitalnego",
                              "WHERE pacjent = ? AND COALESCE(anulowano, '') <> 'T' AND prz_data <= ?",
                              "AND (wyp_data IS NULL OR wyp_data >= ?)"},
                             {Variant(I(w, "pacjent")), Variant::FromDateTime(dzienWizyty),
                              Variant::FromDateTime(dzienWizyty)});
    if (!szpital.empty() && I(*szpital.front(), "ILE") > 0)
        Dodaj(wynik, "4101");
    return wynik;
}

// Takes the stay from three records: pb with the registration and insurance, ro with the ward's
// diagnoses, and rs with admission, discharge and cause of death. Whole days bound the stay for
// insurance, procedures and services.
std::string TestyNFZ::TestNFZPobytu(TQelFields& p, TQelFields& pb, TQelFields& ro, TQelFields& rs)
{
    if (S(pb, "DOK_UBEZP_TYP_INSTYTUCJI") == "P")
        return "5001";
    std::string wynik;
    const TDateTime przyjecie = D(rs, "prz_data"), wypis = D(rs, "wyp_data");
    const TDateTime dzienPrzyjecia = DateOf(przyjecie);
    // A stay not yet discharged, or with a discharge before admission, is tested up to today.
    const TDateTime koniec = DateOf(wypis) >= dzienPrzyjecia && Ustawiona(wypis) ? DateOf(wypis) : Dzisiaj();
    const std::int64_t pobyt = I(rs, "pobyt");
    if (S(ro, "KodSwiadczMZ").empty() && S(ro, "KodSwiadczMZ3").empty())
        Dodaj(wynik, "5002");
    // An empty list for the case that ProgramVariables is null, since the call below takes a
    // reference.
    const TQelParamList brak;
    if (NumerKsiegiZakladu(q_, ProgramVariables ? *ProgramVariables : brak, I(pb, "zgl_zaklad")) == 0)
        Dodaj(wynik, "5009");
    const std::string tryb = S(rs, "wyp_tryb");
    if (S(pb, "zgl_tryb").empty())
        Dodaj(wynik, "5010");
    if (tryb.empty() && Ustawiona(wypis))
        Dodaj(wynik, "5011");
    // Compared with the time of day, so a discharge earlier on the day of admission is also
    // reported.
    if (Ustawiona(wypis) && wypis < przyjecie)
        Dodaj(wynik, "5019");
    if (I(pb, "zgl_osoba") == 0)
        Dodaj(wynik, "5012");
    else {
        const std::string pesel = S(pb, "OsobyPesel");
        if (NiepelneDaneOsoby(S(pb, "OsobySymbol"), pesel, S(pb, "OsobyTypPersonelu")))
            Dodaj(wynik, "5013");
        if (!pesel.empty() && !PeselOK(pesel))
            Dodaj(wynik, "5014");
    }
    // Rows with visit 0 belong to the stay as a whole. Their order by start date is what lets the
    // loop below find gaps in one pass.
    Wiersze uprawnienia = Czytaj(q_,
                                 {"SELECT * FROM Uprawnienia WHERE pobyt = ? AND wizyta = 0",
                                  "ORDER BY DOK_UBEZP_POCZATEK"},
                                 {Variant(pobyt)});
    if (uprawnienia.empty())
        Dodaj(wynik, TestNFZUprawnien(p, pb));
    else {
        // Starts on the day before admission, so the first record may begin on the admission day
        // or earlier but not later.
        TDateTime ostatni = dzienPrzyjecia - 1;
        bool luka = false;
        for (std::size_t i = 0; i < uprawnienia.size() && !luka; ++i) {
            TQelFields& u = *uprawnienia[i];
            const TDateTime poczatek = DateOf(D(u, "DOK_UBEZP_POCZATEK"));
            // Later records must begin exactly one day after the previous end. With admission on
            // day 10, a record for days 8-12 fits and the next must start on day 13; starting on
            // 14 is a gap, and so is an overlap starting on 12.
            luka = i == 0 ? poczatek > ostatni + 1 : poczatek != ostatni + 1;
            ostatni = DateOf(D(u, "DOK_UBEZP_KONIEC"));
            Dodaj(wynik, TestNFZUprawnien(p, u));
        }
        // An unset end of the last record means open-ended cover and is no gap.
        if (Ustawiona(ostatni) && ostatni < koniec)
            luka = true;
        if (luka)
            Dodaj(wynik, "5003");
    }
    const std::string choroba = T(ro, "ChorobaZas1");
    if (choroba.empty())
        Dodaj(wynik, "5004");
    else if (!PoprawnyKodICD10(q_, choroba, true))
        Dodaj(wynik, "5005");
    // One wrong coexisting diagnosis is enough; the code is added once and the rest are not looked
    // up.
    for (const char* pole : {"ChorobaWsp1", "ChorobaWsp2", "ChorobaWsp3"}) {
        const std::string kod = T(ro, pole);
        if (!kod.empty() && !PoprawnyKodICD10(q_, kod, true)) {
            Dodaj(wynik, "5015");
            break;
        }
    }
    const std::string zgon = S(rs, "PrzZgonu1");
    // Discharge mode "9" and a first cause of death must appear together; the cause is looked up
    // in the dictionary only when both are there.
    if (zgon.empty() && tryb == "9")
        Dodaj(wynik, "5017");
    else if (!zgon.empty() && tryb != "9")
        Dodaj(wynik, "5018");
    else if (!zgon.empty() && !PoprawnyKodICD10(q_, zgon, true))
        Dodaj(wynik, "5016");
    Dodaj(wynik, TestNFZSkierowania(pb, true));
    const std::string zglTryb = S(pb, "zgl_tryb"), podstawa = S(pb, "podstawa");
    // When either field is "D" the other must be "D" too; all other combinations are left alone.
    if ((zglTryb == "D" || podstawa == "D") && zglTryb != podstawa)
        Dodaj(wynik, "5101");
    // All wards the patient passed through are read, and one without the number or the code is
    // enough for a finding.
    Wiersze oddzialy = Czytaj(q_,
                              {"SELECT Z.NrJednostki, Z.kod_oddz_nfz FROM RuchOddzialowy R",
                               "JOIN Zaklady Z ON Z.klucz = R.zaklad WHERE R.pobyt = ? ORDER BY R.prz_data"},
                              {Variant(pobyt)});
    if (std::any_of(oddzialy.begin(), oddzialy.end(), [](const auto& f) { return S(*f, "NRJEDNOSTKI").empty(); }))
        Dodaj(wynik, "5020");
    if (std::any_of(oddzialy.begin(), oddzialy.end(), [](const auto& f) { return S(*f, "KOD_ODDZ_NFZ").empty(); }))
        Dodaj(wynik, "5021");
    // The same choice of procedures as in MaProcedureNFZ, but as rows with their staff. The left
    // join keeps a procedure without a person; its staff columns are then null and lead to 5204.
    Wiersze procedury = Czytaj(
        q_,
        {"SELECT H.data, O.Symbol, O.Typ_personelu, O.Grupa FROM Historia H",
         "JOIN Procedury P ON P.klucz = H.procedura LEFT JOIN Osoby O ON O.klucz = H.osoba",
         "WHERE H.pobyt = ? AND P.NFZ = 'T' AND (P.Aktywna IS NULL OR P.Aktywna = 'T')",
         "AND (H.DoKasy = 'T' OR P.typ = 'L')"},
        {Variant(pobyt)});
    if (WariantRejestracji && procedury.empty())
        Dodaj(wynik, "5006");
    if (std::any_of(procedury.begin(), procedury.end(), [&](const auto& f) {
            const TDateTime dzien = DateOf(D(*f, "DATA"));
            return dzien < dzienPrzyjecia || dzien > koniec;
        }))
        Dodaj(wynik, "5007");
    if (std::any_of(procedury.begin(), procedury.end(), [](const auto& f) {
            return S(*f, "SYMBOL").empty() || S(*f, "TYP_PERSONELU").empty() || S(*f, "GRUPA").empty();
        }))
        Dodaj(wynik, "5204");
    // The visit key 0 is not used, because false leaves the services unrestricted by visit.
    TestSwiadczen(wynik, pobyt, 0, false, choroba, dzienPrzyjecia, koniec, "5008");
    // The counterpart of the test in TestNFZWizyty, with the same code: here an outpatient visit,
    // not cancelled, is sought within the days of the stay.
    Wiersze wizyty = Czytaj(q_,
                            {"SELECT COUNT(*) AS ILE FROM RuchPrzychodni",
                             "WHERE pacjent = ? AND COALESCE(anulowano, '') <> 'T' AND prz_data >= ? AND prz_data <= ?"},
                            {Variant(I(rs, "pacjent")), Variant::FromDateTime(dzienPrzyjecia),
                             Variant::FromDateTime(koniec)});
    if (!wizyty.empty() && I(*wizyty.front(), "ILE") > 0)
        Dodaj(wynik, "4101");
    // Splits a text into lines and drops a carriage return at the end of each. An empty text gives
    // no lines and so no finding, but an empty line in the middle is kept and later counts as a
    // line without a category.
    const auto linie = [](const std::string& tekst) {
        std::vector<std::string> out;
        std::string reszta = Trim(tekst);
        while (!reszta.empty()) {
            std::string linia = TextBeforeChar(reszta, '\n');
            if (!linia.empty() && linia.back() == '\r')
                linia.pop_back();
            out.push_back(linia);
        }
        return out;
    };
    const std::vector<std::string> rozp = linie(S(pb, "ICF_ROZP")), zak = linie(S(pb, "ICF_ZAK"));
    if (std::any_of(rozp.begin(), rozp.end(), [](const std::string& l) { return KategoriaICF(l).empty(); }))
        Dodaj(wynik, "5201");
    if (std::any_of(zak.begin(), zak.end(), [](const std::string& l) { return KategoriaICF(l).empty(); }))
        Dodaj(wynik, "5202");
    // Line counts are compared first, which also keeps zak[i] within bounds. Only categories have
    // to agree: "b280.3" at the start and "b280.1" at the end match, because the qualifier may
    // change during the stay.
    bool rozne = rozp.size() != zak.size();
    for (std::size_t i = 0; !rozne && i < rozp.size(); ++i)
        rozne = KategoriaICF(rozp[i]) != KategoriaICF(zak[i]);
    if (rozne)
        Dodaj(wynik, "5203");
    const std::string tis = S(ro, "nwt_tis");
    const bool tnm = !S(ro, "nwt_tumor").empty(), nod = !S(ro, "nwt_nodules").empty(),
               met = !S(ro, "nwt_metastases").empty(), st = !S(ro, "nwt_stopien").empty(),
               in = !S(ro, "nwt_i_nazwa").empty(), iw = !S(ro, "nwt_i_wynik").empty(),
               is = !S(ro, "nwt_i_stadium").empty();
    // The staging may be left out entirely; once any field is filled, the fields must form one of
    // the four complete groups below.
    const bool cokolwiek = !tis.empty() || tnm || nod || met || st || in || iw || is;
    if (cokolwiek) {
        const bool bezTnm = !tnm && !nod && !met, bezI = !in && !iw && !is;
        // Allowed are: tis "T" alone; tumour, nodules and metastases together; the stage alone; or
        // all three nwt_i fields together. A tumour value without nodules, or a stage beside a
        // full set, gives 5205.
        const bool grupa = (tis == "T" && bezTnm && !st && bezI) ||
                           (tis != "T" && tnm && nod && met && !st && bezI) ||
                           (tis != "T" && bezTnm && st && bezI) || (tis != "T" && in && iw && is && bezTnm && !st);
        if (!grupa)
            Dodaj(wynik, "5205");
    }
    return wynik;
}

// Adapts a dataset to the field-set interface of the tests. The dataset must stand on the patient
// wanted; the record is copied, and the test works on that copy.
std::string SprawdzeniaDeklaracjiNFZ::TestNFZDeklaracji(TQelClientDataSet& pacjenci, TQelFields& deklaracja,
                                                     TDateTime data)
{
    TQelFields pacjent;
    pacjenci.CopyCurrentRecord(pacjent);
    return testy_.TestNFZDeklaracji(pacjent, deklaracja, data);
}

// Tests the current row in the same way, so the caller positions the dataset first.
std::string SprawdzeniaDeklaracjiNFZ::TestNFZPacjenta(TQelClientDataSet& pacjenci)
{
    TQelFields pacjent;
    pacjenci.CopyCurrentRecord(pacjent);
    return testy_.TestNFZPacjenta(pacjent);
}

} // namespace qel
