// The month's sums of the VAT registers, rent invoices and rent charges the
// register expressions draw on, each read once per computation pass, and
// the field each code selects. Every addition is rounded to 2 places.
#include "QelClientDataSet.h"
#include "QelParamList.h"
#include "QelSalda.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "dWyrazenia.h"

#include <algorithm>
#include <optional>

namespace qel {

namespace {

// Query sums arrive as doubles and are rounded to 2 places at once, so all further adding is
// decimal.
Decimal D2(double d) { return Decimal::FromDouble(d, 2); }
void Dodaj(Decimal& pole, const Decimal& x) { pole = Decimal::Sum(pole, x, 2); }
Decimal Razy(const Decimal& a, const Decimal& b) { return Decimal::Product(a, b, 2); }
Variant Liczba(std::int64_t v) { return Variant(v); }

// The rate letter's index, A to H as 0 to 7; 8 "Z", 9 "Ż"; -1 otherwise.
int Litera(const std::string& litera)
{
    // The comparison is exact: "a" or "ZW" gives -1.
    static const char* const litery[] = {"A", "B", "C", "D", "E", "F", "G", "H", "Z", "Ż"};
    for (int i = 0; i < 10; ++i)
        if (litera == litery[i])
            return i;
    return -1;
}

// The order must stay that of the list in Litera, since WypelnijRejestr passes positions in this
// table to NettoLitery as letter indexes.
const char* const kLitery[] = {"A", "B", "C", "D", "E", "F", "G", "H", "Z", "Ż"};

// The net of one letter into its field.
void NettoLitery(TDaneRejestrowWyrazenia& d, int l, const Decimal& n)
{
    // Index -1 matches no branch, so a net with an unknown letter counts in the totals but under
    // no letter.
    if (l >= 0 && l < 8)
        Dodaj(d.nettoAH[static_cast<std::size_t>(l)], n);
    else if (l == 8)
        Dodaj(d.nettoZ, n);
    else if (l == 9)
        Dodaj(d.nettoX, n);
}

// One letter group of register items or of an invoice specification: net n,
// VAT v, VAT to costs k and gross g. The deductible share, with the VAT, is
// added only where the caller says so.
void GrupaLitery(TDaneRejestrowWyrazenia& d, const std::string& typVat, const Decimal& n, const Decimal& v,
                 const Decimal& k, const Decimal& g, bool odliczenia)
{
    Dodaj(d.brutto, g);
    Dodaj(d.netto, n);
    Dodaj(d.vat, v);
    // VAT is judged after rounding to 2 places; the net of such a group also counts as net without
    // VAT.
    if (v.Rescaled(2).IsZero())
        Dodaj(d.netto_bv, n);
    const Decimal odl = Decimal::Difference(v, k, 2);
    // With false the caller adds vatKsz and vatOdl itself, by its own rules. The shares by letter
    // below are added in both cases.
    if (odliczenia) {
        Dodaj(d.vatKsz, k);
        Dodaj(d.vatOdl, odl);
    }
    // The net in proportion to the deductible VAT. Net 1000.00, VAT 230.00 and 115.00 to costs
    // give odl 115.00 and 1000.00 * 115.00 / 230.00 = 500.00. The product keeps 6 places so that
    // only the quotient is rounded to 2, and zero VAT gives zero instead of a division by zero.
    const Decimal np = v.IsZero() ? Decimal(0, 2) : Decimal::Quotient(Decimal::Product(n, odl, 6), v, 2);
    Dodaj(d.netto_prop, np);
    const int l = Litera(typVat);
    NettoLitery(d, l, n);
    // The proportional fields exist for A to C only, the VAT fields below for A to H.
    if (l >= 0 && l < 3) {
        Dodaj(d.netto_propAC[static_cast<std::size_t>(l)], np);
        Dodaj(d.vatOdlAC[static_cast<std::size_t>(l)], odl);
    }
    if (l >= 0 && l < 8)
        Dodaj(d.vatAH[static_cast<std::size_t>(l)], v);
}

// The ";"-separated items of a list, blanks trimmed, empty ones left out.
std::vector<std::string> Elementy(std::string lista)
{
    std::vector<std::string> r;
    while (!lista.empty()) {
        // CutToken takes the first item off the list, which is how the loop comes to its end.
        // ";12; 15;" gives "12" and "15".
        const std::string e = Trim(CutToken(lista, ";"));
        if (!e.empty())
            r.push_back(e);
    }
    return r;
}

// The marks of an IN list: 3 gives "?, ?, ?". Zero gives an empty text, and "IN ()" is not valid
// SQL, so callers test the list first.
std::string Znaki(std::size_t ile)
{
    std::string s;
    for (std::size_t i = 0; i < ile; ++i)
        s += i ? ", ?" : "?";
    return s;
}

} // namespace

// Finds the family by its prefix, then the field by the rest of the code. An unknown code returns
// false and leaves wynik untouched.
bool PoleRejestruWyrazenia(const std::string& kod, const TDaneRejestrowWyrazenia& d, Decimal& wynik)
{
    std::string k = kod;
    std::string rodzina;
    for (const char* r : {"RJ", "FCZ", "NCZ"})
        if (k.rfind(r, 0) == 0) {
            rodzina = r;
            k = k.substr(rodzina.size());
            break;
        }
    if (rodzina.empty())
        return false;
    const bool rj = rodzina == "RJ";
    // The totals have other names by family: RJBRT but FCZBT and NCZBT.
    const std::string bt = rj ? "BRT" : "BT", nt = rj ? "NTT" : "NT", vt = rj ? "VAT" : "VT";
    if (k == bt)
        wynik = d.brutto;
    else if (k == nt)
        wynik = d.netto;
    else if (k == vt)
        wynik = d.vat;
    else if (rj && k == "NBV")
        wynik = d.netto_bv;
    else if (rj && k == "NTV")
        wynik = Decimal::Difference(d.netto, d.netto_bv, 2);
    else if (rj && k == "NTP")
        wynik = d.netto_prop;
    else if (rj && k == "VOD")
        wynik = d.vatOdl;
    else if (rj && k == "VKS")
        wynik = d.vatKsz;
    else {
        // A letter code: RJNT? / FCZN? / NCZN? nets, RJVT? / FCZV? / NCZV? VAT,
        // RJNP? and RJVO? of A to C.
        const std::string n = rj ? "NT" : "N", v = rj ? "VT" : "V";
        // All that follows the prefix must be one letter of the list: "NTA" gives 0, while "NTAB"
        // gives -1.
        auto litera = [&](const std::string& p) { return k.rfind(p, 0) == 0 ? Litera(k.substr(p.size())) : -1; };
        // The upper limits follow the fields that exist. RJNTZ selects nettoZ, but RJVTZ ends in
        // false because VAT is kept for A to H only, and so does RJNPD beyond C.
        if (const int l = litera(n); l >= 0)
            wynik = l < 8 ? d.nettoAH[static_cast<std::size_t>(l)] : l == 8 ? d.nettoZ : d.nettoX;
        else if (const int l2 = litera(v); l2 >= 0 && l2 < 8)
            wynik = d.vatAH[static_cast<std::size_t>(l2)];
        else if (const int l3 = rj ? litera("NP") : -1; l3 >= 0 && l3 < 3)
            wynik = d.netto_propAC[static_cast<std::size_t>(l3)];
        else if (const int l4 = rj ? litera("VO") : -1; l4 >= 0 && l4 < 3)
            wynik = d.vatOdlAC[static_cast<std::size_t>(l4)];
        else
            return false;
    }
    return true;
}

// Returns the record kept for the same year and selection, or reads it once and keeps it. The list
// owns the record; the caller gets only a pointer, valid as long as the record stays in the list.
TPDaneRejestrowWyrazenia TdmWyrazenia::RejestrWyrazenia(int miesiac, const std::string& rejestry,
                                                        const std::string& rozl_vat, const std::string& rodzaj_vat,
                                                        const std::string& wierszVat7, int zatwierdzenie)
{
    for (const auto& e : wykazy_->WykazRejestrowWyrazen) {
        const auto* d = static_cast<const TDaneRejestrowWyrazenia*>(e.get());
        // The texts are compared as given, so "1;2" and "2;1" are two selections, each with its
        // own record.
        if (d->rok == rok_ && d->miesiac == miesiac && d->rejestry == rejestry && d->rozl_vat == rozl_vat &&
            d->rodzaj_vat == rodzaj_vat && d->wierszVat7 == wierszVat7 && d->zatwierdzenie == zatwierdzenie)
            return d;
    }
    auto d = std::make_unique<TDaneRejestrowWyrazenia>();
    d->rok = rok_;
    d->miesiac = miesiac;
    d->rejestry = rejestry;
    d->rozl_vat = rozl_vat;
    d->rodzaj_vat = rodzaj_vat;
    d->wierszVat7 = wierszVat7;
    d->zatwierdzenie = zatwierdzenie;
    TDaneRejestrowWyrazenia* wynik = d.get();
    wykazy_->WykazRejestrowWyrazen.push_back(std::move(d));
    try {
        WypelnijRejestr(*wynik);
    } catch (...) {
        // A record whose reading failed must not stay, or the next call would return its partial
        // sums as complete. This relies on the new record still being the last in the list.
        wykazy_->WykazRejestrowWyrazen.pop_back();
        throw;
    }
    return wynik;
}

void TdmWyrazenia::WypelnijRejestr(TDaneRejestrowWyrazenia& d)
{
    // The selection both sources share: definitions, approval, document
    // types of the year's VAT month, the entity.
    std::string war = " AND D.Typ IN ('R', 'F', 'Z') AND " + WarunekPodmiotuFinansowego(podmiot_, "D");
    // Gathers the values of the marks in war. Both sources bind year and month first and these
    // after them, as the marks stand in the text.
    std::vector<Variant> par;
    std::string rejestry = d.rejestry;
    if (!rejestry.empty() && rejestry[0] == ';')
        rejestry.erase(0, 1);
    // An empty list sets no condition, so all definitions count.
    if (const std::vector<std::string> defs = Elementy(rejestry); !defs.empty()) {
        war += " AND D.Definicja IN (" + Znaki(defs.size()) + ")";
        // Text that is not a number becomes key 0 and does not stop the reading.
        for (const std::string& k : defs)
            par.push_back(Liczba(StrToIntDef(k, 0)));
    }
    if (const std::string z = WarunekZatwierdzenia(d.zatwierdzenie); !z.empty())
        war += " AND " + z;
    // An empty list stands for every VAT kind.
    const std::vector<std::string> rodzaje = Trim(d.rozl_vat) == ";" ? std::vector<std::string>{}
                                                                      : Elementy(d.rozl_vat);
    // The VAT kind is tested here row by row for the documents; the register source puts the same
    // list into its SQL.
    auto liczy = [&](const std::string& vatTyp) {
        return rodzaje.empty() || std::find(rodzaje.begin(), rodzaje.end(), vatTyp) != rodzaje.end();
    };
    ++odczyty_;
    // With 1 the sums come from the register items in one grouped query, otherwise from the
    // documents one by one.
    if (ObliczeniaVAT == 1) {
        std::string sql = "SELECT P.TypVat, SUM(P.Netto) AS N, SUM(P.Vat) AS V, SUM(P.Vat_koszty) AS K, "
                          "SUM(P.Brutto) AS B FROM PozycjeRejestruVAT P JOIN RejestryVAT R ON R.Klucz = P.Rejestr "
                          "JOIN DokumentyKsiegowe D ON D.Klucz = R.Dokument WHERE P.VatRok = ? AND P.VatMiesiac = ?" +
                          war;
        std::vector<Variant> p{Liczba(rok_), Liczba(d.miesiac)};
        p.insert(p.end(), par.begin(), par.end());
        if (!rodzaje.empty()) {
            // Appended after war, so these values are bound last, behind the definitions.
            sql += " AND P.VatTyp IN (" + Znaki(rodzaje.size()) + ")";
            for (const std::string& r : rodzaje)
                p.push_back(Variant(r));
        }
        // Only "N" and "O" narrow the selection; with any other value wierszVat7 has no effect
        // either.
        if (d.rodzaj_vat == "N") {
            sql += " AND P.DlaUrzedu IN ('FP', 'ZP')";
        } else if (d.rodzaj_vat == "O") {
            sql += " AND P.DlaUrzedu IN ('FO', 'ZO')";
            // An item without a row number counts as row 14. A value other than "14" and "15"
            // takes all rows of "O".
            if (d.wierszVat7 == "14")
                sql += " AND (P.WierszVat7 IS NULL OR P.WierszVat7 = '' OR P.WierszVat7 = '14')";
            else if (d.wierszVat7 == "15")
                sql += " AND P.WierszVat7 = '15'";
        }
        sql += " GROUP BY P.TypVat";
        obliczenia_.QuickExecSQL(sql, {}, p);
        // The items carry their own VAT to costs, so the deductible share can be added within
        // GrupaLitery.
        for (obliczenia_.First(); !obliczenia_.Eof(); obliczenia_.Next())
            GrupaLitery(d, Trim(obliczenia_.FieldByName("TYPVAT").AsString()),
                        D2(obliczenia_.FieldByName("N").AsFloat()), D2(obliczenia_.FieldByName("V").AsFloat()),
                        D2(obliczenia_.FieldByName("K").AsFloat()), D2(obliczenia_.FieldByName("B").AsFloat()), true);
        obliczenia_.Close();
        return;
    }
    // The documents' own VAT data; purchase invoices from their specification.
    const Decimal procent = roczne_ ? roczne_->ProcentKosztow() : Decimal(0, 2);
    std::vector<Variant> p{Liczba(rok_), Liczba(d.miesiac)};
    p.insert(p.end(), par.begin(), par.end());
    // The documents need a query of their own, since obliczenia_ is opened anew for each purchase
    // invoice inside the loop.
    TQelClientDataSet& dok = obliczeniaDok_;
    dok.QuickExecSQL("SELECT D.Klucz, D.Typ, D.VatTyp, D.Netto, D.Vat, D.Razem, D.Dane, D.VatKosztowy "
                     "FROM DokumentyKsiegowe D WHERE D.VatRok = ? AND D.VatMiesiac = ?" +
                         war + " ORDER BY D.Klucz",
                     {}, p);
    for (dok.First(); !dok.Eof(); dok.Next()) {
        const std::string typ = Trim(dok.FieldByName("TYP").AsString());
        const std::string vatTyp = Trim(dok.FieldByName("VATTYP").AsString());
        // For types R and F the document row holds all the figures; Z goes on to its
        // specification.
        if (typ != "Z") {
            if (!liczy(vatTyp))
                continue;
            const Decimal n = D2(dok.FieldByName("NETTO").AsFloat()), v = D2(dok.FieldByName("VAT").AsFloat());
            Dodaj(d.brutto, D2(dok.FieldByName("RAZEM").AsFloat()));
            Dodaj(d.netto, n);
            Dodaj(d.vat, v);
            if (v.IsZero())
                Dodaj(d.netto_bv, n);
            const TQelParamList dane(dok.FieldByName("DANE").AsString());
            auto kwota = [&](const char* sekcja, const char* litera) {
                // A missing or unreadable amount counts as zero.
                const std::optional<Decimal> x = Decimal::Parse(Trim(dane.ReadAsString(sekcja, litera)));
                return x ? x->Rescaled(2) : Decimal(0, 2);
            };
            // The sections "Netto" and "Vat" of Dane hold one amount for each letter. Z and Ż have
            // a net field but no VAT field.
            for (int l = 0; l < 10; ++l) {
                NettoLitery(d, l, kwota("Netto", kLitery[l]));
                if (l < 8)
                    Dodaj(d.vatAH[static_cast<std::size_t>(l)], kwota("Vat", kLitery[l]));
            }
            Decimal s(100, 2);
            // s is the part of the VAT that goes to costs. For "P" it is the document's own
            // percentage if above zero, else the year's. 40 gives 0.4, so of VAT 230.00 the costs
            // take 92.00 and 138.00 is deductible.
            if (vatTyp == "P") {
                const Decimal vk = D2(dok.FieldByName("VATKOSZTOWY").AsFloat());
                s = Decimal::Quotient(Decimal(0, 2) < vk ? vk : procent, Decimal(100, 0), 6);
            } else if (vatTyp == "O") {
                // For "O" nothing goes to costs and the whole VAT is deductible.
                s = Decimal(0, 2);
            } else {
                // For every other kind the whole VAT goes to costs and the deductible part is
                // zero.
                s = Decimal(1, 0);
            }
            const Decimal k = Razy(v, s);
            Dodaj(d.vatKsz, k);
            Dodaj(d.vatOdl, Decimal::Difference(v, k, 2));
            // udzial divides by the VAT, so a document without VAT adds no shares.
            if (!v.IsZero()) {
                const Decimal odl = Decimal::Difference(v, k, 2);
                // Takes the deductible part of a net: with 138.00 of 230.00 deductible, 1000.00
                // gives 600.00. The product has 6 places so that rounding to 2 happens once.
                auto udzial = [&](const Decimal& x) { return Decimal::Quotient(Decimal::Product(x, odl, 6), v, 2); };
                Dodaj(d.netto_prop, udzial(n));
                // The part of the VAT left after costs, 0.6 in the example, applied to each
                // letter: 46.00 gives 27.60. Each letter is rounded on its own, so their sum can
                // differ slightly from vatOdl.
                const Decimal reszta = Decimal::Difference(Decimal(1, 0), s, 6);
                for (std::size_t l = 0; l < 3; ++l) {
                    Dodaj(d.netto_propAC[l], udzial(kwota("Netto", kLitery[l])));
                    Dodaj(d.vatOdlAC[l], Razy(kwota("Vat", kLitery[l]), reszta));
                }
            }
            continue;
        }
        // Each purchase invoice costs a further read, and the counter shows it.
        ++odczyty_;
        obliczenia_.QuickExecSQL("SELECT S.VatTyp, S.TypVat, S.LpOryginalu, SUM(S.Netto) AS N, SUM(S.Vat) AS V, "
                                 "SUM(S.Brutto) AS B, SUM(S.Vat_koszty) AS K FROM SpecyfikacjaFaktury S "
                                 "WHERE S.Dokument = ? GROUP BY S.VatTyp, S.TypVat, S.LpOryginalu",
                                 {}, {Variant(dok.FieldByName("KLUCZ").AsInteger())});
        for (obliczenia_.First(); !obliczenia_.Eof(); obliczenia_.Next()) {
            const std::string gTyp = Trim(obliczenia_.FieldByName("VATTYP").AsString());
            // Here the VAT kind is that of the specification group, so one invoice can count in
            // part.
            if (!liczy(gTyp))
                continue;
            Decimal n = D2(obliczenia_.FieldByName("N").AsFloat()), v = D2(obliczenia_.FieldByName("V").AsFloat()),
                    g = D2(obliczenia_.FieldByName("B").AsFloat()), k = D2(obliczenia_.FieldByName("K").AsFloat());
            // Groups with LpOryginalu of 1 or more are subtracted: a net of 100.00 enters the sums
            // as -100.00. All four amounts turn together, so their proportions hold.
            if (obliczenia_.FieldByName("LPORYGINALU").AsInteger() >= 1) {
                n = n.Negated();
                v = v.Negated();
                g = g.Negated();
                k = k.Negated();
            }
            // Called with false because the split between costs and deduction depends on the kind
            // and follows below.
            GrupaLitery(d, Trim(obliczenia_.FieldByName("TYPVAT").AsString()), n, v, k, g, false);
            // "P" splits the VAT, "O" deducts it whole, "I" adds to neither sum, and any other
            // kind puts it whole into costs.
            if (gTyp == "P") {
                // Without a stored amount the year's percentage is used: VAT 230.00 at 40 gives
                // 92.00 to costs and 138.00 deductible.
                if (k.IsZero())
                    k = Decimal::Quotient(Decimal::Product(v, procent, 6), Decimal(100, 0), 2);
                Dodaj(d.vatKsz, k);
                Dodaj(d.vatOdl, Decimal::Difference(v, k, 2));
            } else if (gTyp == "O") {
                Dodaj(d.vatOdl, v);
            } else if (gTyp != "I") {
                Dodaj(d.vatKsz, v);
            }
        }
        obliczenia_.Close();
    }
    dok.Close();
}

// The month's rent invoices, kept by year and month. The record joins the list only after it is
// filled, so a failed read leaves nothing behind.
TPDaneRejestrowWyrazenia TdmWyrazenia::RejestrFCZ(int miesiac)
{
    for (const auto& e : wykazy_->WykazFCZ) {
        const auto* d = static_cast<const TDaneRejestrowWyrazenia*>(e.get());
        if (d->rok == rok_ && d->miesiac == miesiac)
            return d;
    }
    auto d = std::make_unique<TDaneRejestrowWyrazenia>();
    d->rok = rok_;
    d->miesiac = miesiac;
    WypelnijCzynsze(*d, true);
    wykazy_->WykazFCZ.push_back(std::move(d));
    // d was moved into the list, so the pointer has to be taken from there.
    return static_cast<TPDaneRejestrowWyrazenia>(wykazy_->WykazFCZ.back().get());
}

// The same for the rent charges, in a list of their own, so that both can be kept for one month.
TPDaneRejestrowWyrazenia TdmWyrazenia::RejestrNCZ(int miesiac)
{
    for (const auto& e : wykazy_->WykazNCZ) {
        const auto* d = static_cast<const TDaneRejestrowWyrazenia*>(e.get());
        if (d->rok == rok_ && d->miesiac == miesiac)
            return d;
    }
    auto d = std::make_unique<TDaneRejestrowWyrazenia>();
    d->rok = rok_;
    d->miesiac = miesiac;
    WypelnijCzynsze(*d, false);
    wykazy_->WykazNCZ.push_back(std::move(d));
    return static_cast<TPDaneRejestrowWyrazenia>(wykazy_->WykazNCZ.back().get());
}

void TdmWyrazenia::WypelnijCzynsze(TDaneRejestrowWyrazenia& d, bool faktury)
{
    ++odczyty_;
    // Both queries name their columns alike and take year and month in the same order, so one
    // binding and one loop serve the two.
    obliczenia_.QuickExecSQL(
        faktury ? "SELECT S.Procent_vat AS L, SUM(S.Netto) AS N, SUM(S.Vat) AS V, SUM(S.Przypis) AS B "
                  "FROM Skl_faktur_czynszowych S JOIN Faktury_czynszowe F ON F.Klucz = S.Faktura_czynszowa "
                  "WHERE F.Rok_wyst = ? AND F.Miesiac_wyst = ? GROUP BY S.Procent_vat"
                : "SELECT S.Procent_vat AS L, SUM(S.Netto) AS N, SUM(S.Vat) AS V, SUM(S.Przypis) AS B "
                  "FROM Skl_miesiecznych_czynszow S JOIN Miesieczne_czynsze F ON F.Klucz = S.Mies_czynsz "
                  "WHERE F.Rok = ? AND F.Miesiac = ? GROUP BY S.Procent_vat",
        {}, {Liczba(rok_), Liczba(d.miesiac)});
    for (obliczenia_.First(); !obliczenia_.Eof(); obliczenia_.Next()) {
        const Decimal n = D2(obliczenia_.FieldByName("N").AsFloat()), v = D2(obliczenia_.FieldByName("V").AsFloat());
        Dodaj(d.brutto, D2(obliczenia_.FieldByName("B").AsFloat()));
        Dodaj(d.netto, n);
        Dodaj(d.vat, v);
        if (v.IsZero())
            Dodaj(d.netto_bv, n);
        // Procent_vat is read as a rate letter; any other text counts only in the totals above.
        const int l = Litera(Trim(obliczenia_.FieldByName("L").AsString()));
        NettoLitery(d, l, n);
        // Z and Ż, with indexes 8 and 9, have no VAT field; the array ends at H.
        if (l >= 0 && l < 8)
            Dodaj(d.vatAH[static_cast<std::size_t>(l)], v);
    }
    obliczenia_.Close();
}

} // namespace qel
