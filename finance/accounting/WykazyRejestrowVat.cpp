// The VAT lists of the register module: the documents with their register
// items and balances, the documents with their invoice lines, and from the
// latter the statement rows, every document's amounts split by VAT rate and
// into the columns of the VAT return. The panel's values are bound; a saved
// condition narrows a list through the checker and runner of saved
// conditions in a read-only transaction.
#include "dRejestryVAT.h"

#include "PolaDokumentowKsiegowych.h"
#include "PolaLiczone.h"
#include "PolaWykazowKsiegowych.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSalda.h"
#include "QelSqlCheck.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "SymboleDokumentow.h"
#include "dSystem.h"

#include <array>
#include <tuple>

namespace qel {

namespace {

namespace S = StanLiczenia;
using PolaLiczone::Moze;
using PolaLiczone::Ustaw;

// Short names for the field tables below. The number beside each type is the text length for
// strings, the decimal places for BCD amounts, and 0 where the type has no size.
constexpr TFieldType tS = TFieldType::ftString, tK = TFieldType::ftBCD, tI = TFieldType::ftInteger,
                     tD = TFieldType::ftDateTime, tM = TFieldType::ftMemo;

// Conditions joined with " AND ", their values in order.
void Dodaj(SqlFragment& w, const std::string& sql, const std::vector<Variant>& wartosci = {})
{
    // An empty condition adds nothing, neither text nor values, so the number of placeholders in
    // the fragment stays equal to the number of its values.
    if (sql.empty())
        return;
    // The conditions are joined without brackets of their own, so a caller whose condition
    // contains OR has to wrap it in parentheses itself.
    AppendWithSeparator(w.sql, " AND ", sql);
    w.params.insert(w.params.end(), wartosci.begin(), wartosci.end());
}

std::int64_t LiczbaTekstu(const TQelOpenDataObject& o, const char* pole)
{
    // The panel keeps year and month as text. Empty or non-numeric text gives 0, which the callers
    // take as "no restriction".
    return StrToIntDef(Trim(o.TextOf(pole)), 0);
}

// The VAT period, the tax-office code pattern and, for purchases, the
// settlement kind of the register list's filter (the object's state
// "REJESTRYVAT" only).
void WarunkiRejestru(SqlFragment& w, const TQelOpenDataObject& o, const char* alias)
{
    const std::string a(alias);
    // Year and month are tested one by one: 2024 with an empty month narrows to the whole year,
    // and with both unset the switch alone adds no condition.
    if (o.BoolOf("WykazDokumentowKsiegowychVatOkres")) {
        if (const std::int64_t rok = LiczbaTekstu(o, "WykazDokumentowKsiegowychVatRok"); rok > 0)
            Dodaj(w, a + ".VatRok = ?", {Variant(rok)});
        if (const std::int64_t m = LiczbaTekstu(o, "WykazDokumentowKsiegowychVatMiesiac"); m > 0)
            Dodaj(w, a + ".VatMiesiac = ?", {Variant(m)});
    }
}

// The two characters of the tax-office code; an empty one stands for any.
std::string WzorzecUrzedu(const TQelOpenDataObject& o)
{
    // Just the first character of each panel value counts. "Z" with an empty second value gives
    // "Z_", which under LIKE matches a two-character code such as "ZO"; two empty values give
    // "__".
    const std::string rodzaj = o.TextOf("WykazDokumentowKsiegowychRodzajVAT").substr(0, 1);
    const std::string odwrocony = o.TextOf("WykazDokumentowKsiegowychVATOdwrocony").substr(0, 1);
    return (rodzaj.empty() ? "_" : rodzaj) + (odwrocony.empty() ? "_" : odwrocony);
}

// The definition's, unit's and firm's columns both lists start with.
constexpr const char* kDefinicjaIPodmioty =
    "SELECT DF.Typ AS DF_Typ, DF.Rodzaj AS DF_Rodzaj, DF.PodRodzaj AS DF_PodRodzaj, DF.Nazwa AS DF_nazwa, "
    "ZK.Ident AS ZK_Ident, ZK.Nazwa AS ZK_Nazwa, FR.Nazwa AS FR_Nazwa, FR.Grupa AS FR_Grupa, FR.NIP AS FR_NIP, "
    "FR.UE_KRAJ AS FR_UE_Kraj, FR.UE_NIP AS FR_UE_NIP, ";

using Pola = std::vector<std::tuple<const char*, TFieldType, int>>;

void DodajPola(TQelClientDataSet& ds, const Pola& pola, TFieldKind rodzaj)
{
    // The kind decides who fills the fields: fkCalculated ones are computed in OnCalcFields,
    // fkData ones are stored in the row.
    for (const auto& [pole, typ, rozmiar] : pola)
        ds.AddField(pole, typ, rozmiar, rodzaj);
}

// The statement rows' fields, in the order of their groups.
const Pola& PolaDokumentowVat()
{
    // Built on the first call and kept for the program's life, as later calls return a reference
    // to the same table.
    static const Pola pola = [] {
        Pola p = {{"Klucz", tI, 0},        {"Rok", tI, 0},          {"Miesiac", tI, 0},      {"VatRok", tI, 0},
                  {"VatMiesiac", tI, 0},   {"RokVat", tI, 0},       {"Definicja", tI, 0},    {"Typ", tS, 1},
                  {"Typ_dokum", tS, 5},    {"DF_TYP", tS, 1},       {"DF_RODZAJ", tS, 5},    {"DF_PODRODZAJ", tS, 5},
                  {"DF_NAZWA", tS, 40},    {"OpisRodzaju", tS, 50}, {"OpisDokumentu", tS, 40}, {"Symbol", tS, 40},
                  {"Opis", tS, 40},        {"VatKorekta", tS, 1},   {"DLAURZEDU", tS, 2},    {"WierszVat7", tS, 2},
                  {"Data_otrz", tD, 0},    {"Data_rej", tD, 0},     {"Data_plat", tD, 0},    {"Data_wyst", tD, 0},
                  {"Data_sprz", tD, 0},    {"OpisMiesiaca", tS, 20}, {"OpisMiesiacaVat", tS, 20}, {"Dane", tM, 0},
                  {"Firma", tI, 0},        {"FR_NAZWA", tS, 60},    {"FR_GRUPA", tS, 1},     {"OpisFirmy", tS, 60},
                  {"NIPFirmy", tS, 15},    {"NipFirmyLubCentrali", tS, 13}, {"UE_kraj", tS, 2}, {"UE_nip", tS, 13},
                  {"Pacjent", tI, 0},      {"PC_NAZWISKO", tS, 50}, {"PC_IMIE", tS, 20},     {"PESEL", tS, 11},
                  {"OpisOsoby", tS, 60},   {"FirmaOsoba", tS, 80},  {"ZAKLAD", tI, 0},       {"ZK_NAZWA", tS, 100},
                  {"UC_data", tD, 0},      {"UC_SAD", tS, 40},      {"UC_PODSTAWA_VAT", tK, 2}, {"UC_VAT", tK, 2},
                  {"VatTyp", tS, 1},       {"TypVat", tS, 1},       {"OpisTypVat", tS, 15},  {"OpisVatTyp", tS, 25},
                  {"Netto", tK, 2},        {"Vat", tK, 2},          {"Razem", tK, 2}};
        static const char* const litery[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
        // The table keeps bare pointers to the field names. The composed ones therefore live in a
        // static vector, as local strings would leave the pointers dangling once the lambda
        // returns.
        static std::vector<std::string> nazwy;
        nazwy.reserve(24);
        // Three groups by eight letters make the 24 names reserved above: NettoA to NettoH, VatA
        // to VatH, BruttoA to BruttoH. The function kolumny in UtworzDokumentyVat composes the
        // same names, so both must change together.
        for (const char* grupa : {"Netto", "Vat", "Brutto"})
            for (const char* l : litery)
                nazwy.push_back(std::string(grupa) + l);
        // The pointers are taken only after the last name is in the vector; a reallocation in
        // between could move short strings and invalidate them.
        for (const std::string& n : nazwy)
            p.emplace_back(n.c_str(), tK, 2);
        // The endings _bm and _nm are appended to the base names in kolumny, so a base used there
        // with a period ending needs both variants here.
        for (const char* n :
             {"Netto_zw", "Netto_zw_bm", "Netto_zw_nm", "Netto_bm", "Vat_bm", "Vat_odl_bm", "Netto_nm", "Vat_nm",
              "Vat_odl_nm", "Netto_bzv", "Vat_bzv", "Netto_bzv_bm", "Vat_bzv_bm", "Netto_bzv_nm", "Vat_bzv_nm",
              "Netto_pr", "Vat_pr", "Netto_pr_bm", "Vat_pr_bm", "Vat_pr_ksz_bm", "Vat_pr_odl_bm", "Netto_pr_nm",
              "Vat_pr_nm", "Vat_pr_ksz_nm", "Vat_pr_odl_nm", "SaldoWn", "SaldoMa"})
            p.emplace_back(n, tK, 2);
        p.emplace_back("OpisSalda", tS, 30);
        return p;
    }();
    return pola;
}

// Amounts are brought to two decimals here, so that sums and stored fields share one scale.
Decimal R(const Decimal& d) { return d.Rescaled(2); }
Decimal Z() { return Decimal(0, 2); }

std::string Slownik(const TQelParamList* p, const char* sekcja, const std::string& kod)
{
    // A missing parameter list or an empty code yields an empty description, so callers need no
    // test of their own.
    return p && !kod.empty() ? p->ReadAsString(sekcja, kod) : std::string();
}

// A rate section's amount of the parameter text (section names in any
// letter case); 0 when missing.
Decimal KwotaStawki(const TQelParamList& dane, const char* sekcja, char litera)
{
    std::string t = dane.ReadAsString(sekcja, std::string(1, litera));
    // The stored amount may use a decimal comma: "1234,50" becomes "1234.50" before parsing. Text
    // that still can't be parsed counts as 0, like a missing entry.
    for (char& c : t)
        if (c == ',')
            c = '.';
    const auto d = Decimal::Parse(Trim(t));
    return d ? R(*d) : Z();
}

void UstawKwote(TQelClientDataSet& ds, const char* pole, const Decimal& d) { ds.FieldByName(pole).SetValue(Variant(R(d))); }
void UstawKwote(TQelClientDataSet& ds, const std::string& pole, const Decimal& d) { UstawKwote(ds, pole.c_str(), d); }

} // namespace

void TdmRejestryVAT::UstawWykazy()
{
    WykazDokumentowRejestrow.Name = "WykazDokumentowRejestrow";
    WykazDokumentowVat.Name = "WykazDokumentowVat";
    DokumentyVat.Name = "DokumentyVat";
    DodajPola(WykazDokumentowRejestrow,
              {{"OpisDokumentu", tS, 40}, {"OpisKontrahenta", tS, 100}, {"NiezgodnoscStron", tS, 1},
               {"OpisSalda", tS, 30},     {"VatOpis", tS, 15},          {"VatRozliczenie", tS, 30},
               {"DlaUrzeduOpis", tS, 30}, {"OpisMiesiaca", tS, 25},     {"OpisMiesiacaVAT", tS, 25},
               {"NipFirmyLubCentrali", tS, 13}},
              TFieldKind::fkCalculated);
    // The handler captures this and reads kontekstPol_ when a row is calculated, so the context
    // must exist by the time the list is opened, and the module must outlive the dataset's use.
    WykazDokumentowRejestrow.OnCalcFields = [this](TQelFields& f) {
        ObliczPolaWykazuDokumentowRejestrow(f, *kontekstPol_);
    };
    DodajPola(WykazDokumentowVat,
              {{"DS_Winien", tK, 2}, {"DS_Ma", tK, 2}, {"DS_Rozliczone", tS, 1}, {"Ilosc_sald", tI, 0},
               {"NipFirmyLubCentrali", tS, 13}},
              TFieldKind::fkCalculated);
    WykazDokumentowVat.OnCalcFields = [this](TQelFields& f) {
        if (Moze(f, "NipFirmyLubCentrali"))
            Ustaw(f, "NipFirmyLubCentrali",
                  NipFirmyLubCentrali(*kontekstPol_, f.IntOf("FIRMA"), Trim(f.TextOf("FR_NIP"))));
        if (!Moze(f, "DS_Winien"))
            return;
        // The lines of one document follow each other: its balance is read
        // once for them.
        const std::array<std::int64_t, 4> klucz{f.IntOf("KLUCZ"), f.IntOf("FIRMA"), f.IntOf("PACJENT"), f.IntOf("ROK")};
        // The remembered balance is valid for the whole key of document, firm, patient and year.
        // An invoice with five lines thus costs one query and four reuses, which the two counters
        // record.
        if (klucz != saldoWykazuVat_.klucz) {
            TQelClientDataSet& q = kontekstPol_->Query;
            ++kontekstPol_->Zapytania;
            q.QuickExecSQL("SELECT * FROM DANE_SALDA_DOKUMENTU(?, ?, ?, ?)", {},
                           {Variant(klucz[0]), Variant(klucz[1]), Variant(klucz[2]), Variant(klucz[3])});
            // A document without a balance row is remembered too, with zero amounts and an empty
            // text, so its next lines don't ask again.
            const bool jest = !q.IsEmpty();
            saldoWykazuVat_ = {klucz, jest ? FieldDecimal(q, "WINIEN") : Z(), jest ? FieldDecimal(q, "MA") : Z(),
                               jest ? TrimmedText(q, "ROZLICZONE") : std::string(),
                               jest ? FieldInt(q, "ILOSC_SALD") : 0};
            // The query object belongs to the shared calculation context; its values are copied
            // out above before it is closed.
            q.Close();
        } else {
            ++kontekstPol_->Zaoszczedzone;
        }
        Ustaw(f, "DS_Winien", saldoWykazuVat_.winien);
        Ustaw(f, "DS_Ma", saldoWykazuVat_.ma);
        Ustaw(f, "DS_Rozliczone", saldoWykazuVat_.rozliczone);
        if (TQelField* ile = f.FindField("Ilosc_sald"))
            ile->SetAsInteger(saldoWykazuVat_.ilosc);
    };
    // These are stored fields, since UtworzDokumentyVat writes the rows itself and nothing is
    // calculated on display.
    DodajPola(DokumentyVat, PolaDokumentowVat(), TFieldKind::fkData);
}

void TdmRejestryVAT::OtworzWykaz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                                 TQelOpenDataObject& o)
{
    // Values remembered for the calculated fields belong to the previous opening. Without clearing
    // both memories a reopened list could show a balance that has changed in the database since.
    kontekstPol_->WyczyscPamiec();
    saldoWykazuVat_ = {};
    ds.SetProvider(&system_.GeneralProvider());
    const std::string warunek = o.TextOf("Sql");
    // Without a saved condition the list opens directly with its own statement and bound values.
    if (Trim(warunek).empty()) {
        ds.CommandText = sql;
        ds.Params = params;
        ds.Open();
        return;
    }
    // The saved condition is free text, so it goes through the checker before the runner gets it.
    // The order of these two steps must stay.
    CheckSqlCondition(warunek);
    // The runner is a replaceable function of the module; when none is set, the list is reported
    // as unavailable instead of being opened without its condition.
    if (!OpenWithCondition)
        FunkcjaNiedostepna("lista rejestrów VAT z zapisanym warunkiem");
    OpenWithCondition(ds, sql, params, warunek, o.TextOf("SqlParams"));
}

void TdmRejestryVAT::WykazDokumentowRejestrowOtworz(TQelOpenDataObject& o)
{
    TQelClientDataSet& ds = WykazDokumentowRejestrow;
    // Closed before anything else, so that the early return below leaves an empty list and not the
    // rows of the previous filter.
    ds.Close();
    const std::string order = PorzadekWykazu(o, "order", "DK.Rok, DK.Miesiac, DK.Nr_dokum, DK.Klucz, RV.Wersja, PR.Lp");
    // The balance year isn't part of the statement, which asks for balances by DK.Rok. It travels
    // with the dataset's custom state instead.
    ds.GetQelDataSetCustomState().WriteAsInteger(S::Sekcja, S::RokSalda,
                                                 static_cast<int>(o.IntOf("WykazDokumentowKsiegowychRokSalda")));
    SqlFragment w;
    // A given key selects that one document and the panel's other filters are ignored. The entity
    // condition and a saved condition still apply.
    if (const std::int64_t klucz = o.IntOf("WykazDokumentowKsiegowychKlucz"); klucz > 0) {
        Dodaj(w, "DK.Klucz = ?", {Variant(klucz)});
    } else {
        const SqlFragment wspolny = WarunekWykazuDokumentowKsiegowych(o, 0);
        Dodaj(w, wspolny.sql, wspolny.params);
        if (o.State() == "REJESTRYVAT") {
            WarunkiRejestru(w, o, "PR");
            // The code is tested on the register item, not on the document, so a document can
            // appear with some of its items only.
            Dodaj(w, "PR.DlaUrzedu LIKE ?", {Variant(WzorzecUrzedu(o))});
            const std::string rozliczenie = o.TextOf("WykazDokumentowKsiegowychVATRozliczenie");
            // The settlement kind narrows the list only when the register kind is exactly "Z";
            // otherwise a value left in the panel has no effect.
            if (!rozliczenie.empty() && o.TextOf("WykazDokumentowKsiegowychRodzajVAT") == "Z")
                Dodaj(w, "PR.VatTyp = ?", {Variant(rozliczenie)});
        }
    }
    // With neither a filter nor a saved condition the list stays closed, which prevents reading
    // every document of the entity. The entity condition alone doesn't count as a filter.
    if (Trim(w.sql).empty() && Trim(o.TextOf("Sql")).empty())
        return;
    // One row comes out per register item, so a document with three items appears three times,
    // each time with its whole balance in the DS_ columns; those must not be summed over rows. The
    // balance procedure takes its arguments from DK and is joined without an outer join, so a
    // document for which it returned no row would drop out.
    const std::string sql =
        std::string(kDefinicjaIPodmioty) +
        "PC.Nazwisko AS PC_Nazwisko, PC.Imie AS PC_Imie, PC.Pesel, DK.*, Trim(DK.Nr_dokum) AS Nr_dokum_trim, "
        "DS.Winien AS DS_Winien, DS.Ma AS DS_Ma, DS.Rozliczone AS DS_Rozliczone, DS.Ilosc_sald, RV.Wersja, "
        "PR.Rejestr, PR.RokVat AS PR_RokVat, PR.VatRok AS PR_VatRok, PR.VatMiesiac AS PR_VatMiesiac, "
        "PR.DlaUrzedu AS PR_DlaUrzedu, PR.WierszVat7 AS PR_WierszVat7, PR.TypVat AS PR_TypVat, "
        "PR.VatTyp AS PR_VatTyp, PR.Netto AS PR_Netto, PR.Vat AS PR_Vat, PR.Vat_koszty AS PR_Vat_koszty, "
        "PR.Brutto AS PR_Brutto FROM (DokumentyKsiegowe DK JOIN RejestryVAT RV ON RV.Dokument = DK.Klucz "
        "JOIN PozycjeRejestruVAT PR ON PR.Rejestr = RV.Klucz "
        "JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok "
        "LEFT JOIN Zaklady ZK ON ZK.Klucz = DK.Zaklad LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma "
        "LEFT JOIN Pacjenci PC ON PC.Klucz = DK.Pacjent), "
        "DANE_SALDA_DOKUMENTU(DK.Klucz, DK.Firma, DK.Pacjent, DK.Rok) DS WHERE " +
        WarunekPodmiotuFinansowego(Podmiot, "DK") + (Trim(w.sql).empty() ? "" : " AND " + w.sql) + " ORDER BY " +
        order;
    OtworzWykaz(ds, sql, w.params, o);
}

void TdmRejestryVAT::WykazDokumentowVatOtworz(TQelOpenDataObject& o)
{
    TQelClientDataSet& ds = WykazDokumentowVat;
    ds.Close();
    // The default order keeps the lines of a document together and, within it, those of one
    // settlement kind. UtworzDokumentyVat and the remembered balance both compare with the
    // preceding row only and depend on this.
    const std::string order =
        PorzadekWykazu(o, "order", "DK.Rok, DK.Miesiac, DK.Data_rej, DK.Nr_dokum, DK.Klucz, SF.VatTyp, SF.TypVat, SF.Lp");
    // This is the condition of the outer join to the invoice lines. By default only type Z
    // documents bring their lines; others stay in the list as a single row with empty SF_ columns.
    std::string J = "DK.Typ = 'Z' AND SF.Dokument = DK.Klucz ";
    // E collects conditions on the joined lines, w those on the documents. In the join a condition
    // only leaves out lines, while in WHERE it removes whole rows.
    SqlFragment E, w;
    if (const std::int64_t klucz = o.IntOf("WykazDokumentowKsiegowychKlucz"); klucz > 0) {
        Dodaj(w, "DK.Klucz = ?", {Variant(klucz)});
    } else {
        const SqlFragment wspolny = WarunekWykazuDokumentowKsiegowych(o, 0);
        Dodaj(w, wspolny.sql, wspolny.params);
        const std::string sz = o.TextOf("SprzedazZakup");
        if (sz == "S" || sz == "Z") {
            // A choice of sale or purchase also lets type F documents bring their lines, so they
            // then appear once per line.
            J = "DK.Typ IN ('F', 'Z') AND SF.Dokument = DK.Klucz ";
            // AND binds tighter than OR, so each alternative is complete in itself; the outer
            // parentheses keep them together when Dodaj adds further conditions. Type Z documents
            // of the kinds WNT and IMP, and lines coded ZO, count on the sales side as well.
            if (sz == "S")
                Dodaj(w, "(DK.Typ = 'F' AND DF.Podrodzaj <> 'PRF'  OR DK.Typ = 'Z' AND DF.PodRodzaj IN ('WNT', "
                         "'IMP')  OR DK.Typ = 'Z' AND SF.DlaUrzedu = 'ZO' )");
            else
                Dodaj(w, "(DK.Typ = 'Z' AND SF.VatTyp IN ('O', 'P')  OR DK.Typ = 'R' AND DF.PodRodzaj = 'ZZZ'  AND "
                         "DK.VatTyp IN ('O', 'P') )");
        }
        if (o.State() == "REJESTRYVAT") {
            WarunkiRejestru(w, o, "DK");
            const std::int64_t rodzaj = o.IntOf("RodzajRejestruVAT");
            if (rodzaj == 0)
                Dodaj(w, "(DF.typ IN ('F', 'Z', 'R') OR  DF.Typ = 'T' AND DF.Rodzaj = 'P' AND UPPER(DF.Dane) "
                         "CONTAINING 'DOTYCZY=T' )");
            const std::string k = o.TextOf("WykazDokumentowKsiegowychVATRozliczenie");
            if (!k.empty() && rodzaj != 1) {
                // The subquery keeps a type Z document if at least one of its lines has the chosen
                // kind. Type R documents are tested on their own VatTyp, hence the same value
                // bound twice.
                Dodaj(w, "(DK.Typ = 'Z' AND (SELECT COUNT(SF1.Dokument) FROM SpecyfikacjaFaktury SF1 WHERE "
                         "SF1.Dokument = DK.Klucz AND SF1.VatTyp = ?) > 0 OR DK.Typ = 'R' AND DK.VatTyp = ?)",
                      {Variant(k), Variant(k)});
                // The join is narrowed as well: a purchase with lines O, O and P filtered by P
                // passes the subquery above and then shows its single P line, not all three.
                Dodaj(E, "SF.VatTyp = ?", {Variant(k)});
            }
        }
    }
    if (Trim(w.sql).empty() && Trim(o.TextOf("Sql")).empty())
        return;
    // DK.* already brings columns such as VatTyp, Netto and Vat, so those of the line get the
    // prefix SF_. The statement rows take amounts from the unprefixed names for whole documents
    // and from the prefixed ones for lines.
    const std::string sql =
        std::string(kDefinicjaIPodmioty) +
        "FR.ADRKODKRAJU AS FR_ADRKODKRAJU, PC.Nazwisko AS PC_Nazwisko, PC.Imie AS PC_Imie, PC.Pesel, DK.*, "
        "Trim(DK.Nr_dokum) AS Nr_dokum_trim, SF.LP, SF.Cennik, SF.LpOryginalu, SF.ROKVAT AS SF_ROKVAT, "
        "SF.TYPVAT AS SF_TYPVAT, SF.KODGRUPY AS SF_KODGRUPY, SF.TERMINPLAT AS SF_TERMINPLAT, "
        "SF.DATAZAPLATY AS SF_DATAZAPLATY, SF.VATTYP AS SF_VATTYP, SF.DLAURZEDU, SF.WIERSZVAT7, "
        "SF.NETTO AS SF_NETTO, SF.VAT AS SF_VAT, SF.VAT_KOSZTY AS SF_VAT_KOSZTY, SF.BRUTTO AS SF_BRUTTO, "
        "SF.WMagazynie, SF.WNT FROM DokumentyKsiegowe DK "
        "JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok "
        "LEFT JOIN SpecyfikacjaFaktury SF ON " +
        J + (E.sql.empty() ? "" : " AND " + E.sql) +
        " LEFT JOIN Zaklady ZK ON ZK.Klucz = DK.Zaklad LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma "
        "LEFT JOIN Pacjenci PC ON PC.Klucz = DK.Pacjent WHERE " +
        WarunekPodmiotuFinansowego(Podmiot, "DK") + (Trim(w.sql).empty() ? "" : " AND " + w.sql) + " ORDER BY " +
        order;
    // Placeholders are bound by position, and the join condition stands before WHERE in the text,
    // so the values of E must come before those of w.
    std::vector<Variant> params = E.params;
    params.insert(params.end(), w.params.begin(), w.params.end());
    OtworzWykaz(ds, sql, params, o);
}

void TdmRejestryVAT::UtworzDokumentyVat(TRoczneDaneFinansowe* roczne)
{
    TQelClientDataSet& d = DokumentyVat;
    TQelClientDataSet& w = WykazDokumentowVat;
    // The descriptions of months, document types and settlement kinds come from these parameters.
    const TQelParamList* slowniki = kontekstPol_->Params;
    // The rows are rebuilt from scratch on every call. If the list with the lines isn't open, the
    // result is an open but empty dataset.
    d.Close();
    d.CreateDataSet();
    // The rows are a computed result that isn't sent back, so the dataset keeps no change log for
    // them.
    d.SetLogChanges(false);
    // The yearly cost percentage is the fallback for documents without one of their own; with no
    // yearly data it is 0 and no VAT goes to costs by percentage.
    const Decimal P = roczne ? roczne->ProcentKosztow().Rescaled(4) : Decimal(0, 4);
    const Decimal sto(100, 0);
    // The amounts by rate of the purchase being gathered, kept in the same text form as the field
    // Dane, so that kolumny can read purchases and other documents alike.
    TQelParamList stawki;
    // Running net, VAT, gross and the VAT charged to costs of the row being built. The lambdas
    // below share them and zakoncz resets them.
    Decimal n = Z(), v = Z(), g = Z(), k = Z();
    auto kosztowy = [&](const Decimal& vat) {
        // The document's own percentage wins when it is above 0. At 60 percent, VAT of 230.00
        // gives 60 * 230 / 100 = 138.00 charged to costs.
        const Decimal procent = FieldDecimal(w, "VATKOSZTOWY", 4);
        return Decimal::Quotient(Decimal::Product(Decimal(0, 4) < procent ? procent : P, vat, 6), sto, 2);
    };
    // The return's columns and the amounts by rate of the row built.
    auto kolumny = [&]() {
        TQelParamList dane;
        // Everything is derived from the row itself, so Dane, Netto, Vat, VatTyp and the periods
        // must be set, and k computed, before this is called.
        dane.SetParamText(d.FieldByName("Dane").AsString());
        Decimal T = R(Decimal::Sum(Decimal::Sum(KwotaStawki(dane, "Netto", 'A'), KwotaStawki(dane, "Netto", 'B'), 2),
                                   KwotaStawki(dane, "Netto", 'C'), 2));
        // The net of rates A to C always counts as taxed, that of D to H only when the rate
        // carries VAT. With net 1000, A at 600 and D at 400 without VAT, T is 600 and the
        // remaining 400 goes to Netto_zw.
        for (char l = 'D'; l <= 'H'; ++l)
            if (!KwotaStawki(dane, "Vat", l).IsZero())
                T = Decimal::Sum(T, KwotaStawki(dane, "Netto", l), 2);
        const Decimal netto = FieldDecimal(d, "Netto"), vat = FieldDecimal(d, "Vat");
        const Decimal X = Decimal::Difference(netto, T, 2);
        const TDateTime koniec = PeriodLastDay(static_cast<int>(FieldInt(d, "Rok")), static_cast<int>(FieldInt(d, "Miesiac")));
        const TDateTime poczatekVat =
            PeriodFirstDay(static_cast<int>(FieldInt(d, "VatRok")), static_cast<int>(FieldInt(d, "VatMiesiac")));
        // The first day of the VAT period is compared with the last day of the document's month. A
        // March document settled in March or earlier gets _bm; settled in April, it gets _nm.
        const std::string okres = poczatekVat <= koniec ? "_bm" : "_nm";
        UstawKwote(d, "Netto_zw", X);
        UstawKwote(d, "Netto_zw" + okres, X);
        const std::string typ = TrimmedText(d, "VatTyp");
        // The size test matters because find alone would also accept a longer piece of the list,
        // such as "B;N".
        if (!typ.empty() && std::string("B;N;Z;I").find(typ) != std::string::npos && typ.size() == 1) {
            UstawKwote(d, "Netto_bzv", T);
            UstawKwote(d, "Vat_bzv", vat);
            UstawKwote(d, "Netto_bzv" + okres, T);
            UstawKwote(d, "Vat_bzv" + okres, vat);
        } else if (typ == "P") {
            // For kind P the VAT is divided: of 230.00 with 138.00 charged to costs, 92.00 is left
            // as deductible. The amounts go both to the _pr columns and to the general ones, so
            // the two groups must not be added together.
            UstawKwote(d, "Netto_pr", T);
            UstawKwote(d, "Vat_pr", vat);
            const Decimal odl = Decimal::Difference(vat, k, 2);
            UstawKwote(d, "Netto" + okres, T);
            UstawKwote(d, "Vat" + okres, vat);
            UstawKwote(d, "Vat_pr_ksz" + okres, k);
            UstawKwote(d, "Vat_pr_odl" + okres, odl);
            UstawKwote(d, "Vat_odl" + okres, odl);
            UstawKwote(d, "Netto_pr" + okres, T);
            UstawKwote(d, "Vat_pr" + okres, vat);
        } else {
            // For the remaining kinds the whole VAT goes to the deductible column.
            UstawKwote(d, "Netto" + okres, T);
            UstawKwote(d, "Vat" + okres, vat);
            UstawKwote(d, "Vat_odl" + okres, vat);
        }
        for (char l = 'A'; l <= 'H'; ++l) {
            // The gross of a rate isn't stored in the text; it is the sum of the two amounts.
            const Decimal nl = KwotaStawki(dane, "Netto", l), vl = KwotaStawki(dane, "Vat", l);
            UstawKwote(d, std::string("Netto") + l, nl);
            UstawKwote(d, std::string("Vat") + l, vl);
            UstawKwote(d, std::string("Brutto") + l, Decimal::Sum(nl, vl, 2));
        }
    };
    auto dokument = [&]() {
        d.Append();
        // Copied by name from the list's current row; a name the list lacks or an empty value
        // leaves the field null. For a purchase that row is the first line of its group, so
        // DLAURZEDU and WierszVat7 come from that line.
        for (const char* pole : {"Klucz", "Rok", "Miesiac", "Definicja", "Typ", "DF_TYP", "DF_RODZAJ", "DF_PODRODZAJ",
                                 "DLAURZEDU", "WierszVat7", "DF_NAZWA", "Firma", "FR_NAZWA", "FR_GRUPA", "ZAKLAD",
                                 "ZK_NAZWA", "Pacjent", "PC_NAZWISKO", "PC_IMIE", "PESEL", "VatRok", "VatMiesiac",
                                 "Typ_dokum", "VatKorekta", "Opis", "Symbol", "Data_otrz", "Data_rej", "Data_plat",
                                 "Data_wyst", "Data_sprz", "UC_SAD", "UC_data", "UC_PODSTAWA_VAT", "UC_VAT"})
            if (DataSetField* z = w.FindField(pole); z && !z->IsNull())
                d.FieldByName(pole).SetValue(z->Value());
        d.FieldByName("OpisMiesiaca")
            .SetAsString(TrimmedText(w, "ROK") + " " + Slownik(slowniki, "Miesiace", TrimmedText(w, "MIESIAC")));
        d.FieldByName("OpisMiesiacaVat")
            .SetAsString(TrimmedText(w, "VATROK") + " " + Slownik(slowniki, "Miesiace", TrimmedText(w, "VATMIESIAC")));
        std::string symbol = SymbolDokumentuKsiegowegoZRekordu(w, query_);
        // Corrections are marked by the ending "/K" on the symbol.
        if (TrimmedText(w, "VATKOREKTA") == "T")
            symbol += "/K";
        d.FieldByName("OpisDokumentu").SetAsString(symbol);
        d.FieldByName("OpisRodzaju").SetAsString(Slownik(slowniki, "TypyDokumentowKsiegowych", TrimmedText(w, "TYP")));
        d.FieldByName("OpisFirmy").SetAsString(TrimmedText(w, "FR_NAZWA"));
        d.FieldByName("NIPFirmy").SetAsString(TrimmedText(w, "FR_NIP"));
        d.FieldByName("NipFirmyLubCentrali").SetAsString(TrimmedText(w, "NipFirmyLubCentrali"));
        d.FieldByName("UE_kraj").SetAsString(TrimmedText(w, "FR_UE_KRAJ"));
        d.FieldByName("UE_nip").SetAsString(TrimmedText(w, "FR_UE_NIP"));
        // The outer Trim removes the lone space that remains when the document has no person.
        const std::string osoba = Trim(TrimmedText(w, "PC_NAZWISKO") + " " + TrimmedText(w, "PC_IMIE"));
        d.FieldByName("OpisOsoby").SetAsString(osoba);
        d.FieldByName("FirmaOsoba").SetAsString(TrimmedText(w, "FR_NAZWA") + osoba);
        // The doubles serve only to word the description; the balance amounts stored below stay
        // decimal.
        d.FieldByName("OpisSalda")
            .SetAsString(OpisSaldaDokumentu(static_cast<int>(FieldInt(w, "Ilosc_sald")), static_cast<int>(FieldInt(w, "ROK")),
                                            TrimmedText(w, "DS_Rozliczone"), FieldDecimal(w, "DS_Winien").ToDouble(),
                                            FieldDecimal(w, "DS_Ma").ToDouble()));
        UstawKwote(d, "SaldoWn", FieldDecimal(w, "DS_Winien"));
        UstawKwote(d, "SaldoMa", FieldDecimal(w, "DS_Ma"));
    };
    // The pending purchase row gets its accumulated amounts and is saved.
    auto zakoncz = [&]() {
        // A row still in insert state with type Z is the mark of a pending purchase. Other
        // documents are posted at once, so for them this step only clears the accumulators.
        if (d.State() == TDataSetState::dsInsert && TrimmedText(d, "Typ") == "Z") {
            d.FieldByName("Dane").SetAsString(stawki.GetParamText());
            UstawKwote(d, "Netto", n);
            UstawKwote(d, "Vat", v);
            UstawKwote(d, "Razem", g);
            kolumny();
            d.Post();
        }
        // Cleared even when nothing was pending, because a document of another type leaves its
        // cost VAT in k.
        stawki = TQelParamList();
        n = v = g = k = Z();
    };
    if (w.Active()) {
        w.DisableControls();
        for (; !w.Eof(); w.Next()) {
            const std::string typ = TrimmedText(w, "TYP");
            if (typ != "Z") {
                // The pending purchase must be completed before dokument appends a new row, since
                // its sums are still outside the dataset.
                zakoncz();
                dokument();
                const std::string vatTyp = TrimmedText(w, "VATTYP");
                d.FieldByName("VatTyp").SetAsString(vatTyp);
                if (typ != "F")
                    d.FieldByName("OpisVatTyp").SetAsString(Slownik(slowniki, "RozliczenieVat", vatTyp));
                d.FieldByName("Dane").SetAsString(w.FieldByName("DANE").AsString());
                UstawKwote(d, "Netto", FieldDecimal(w, "NETTO"));
                UstawKwote(d, "Vat", FieldDecimal(w, "VAT"));
                UstawKwote(d, "Razem", FieldDecimal(w, "RAZEM"));
                // Computed before kolumny, which takes the cost part from k.
                k = kosztowy(FieldDecimal(w, "VAT"));
                kolumny();
                d.Post();
                continue;
            }
            const std::string vatTyp = TrimmedText(w, "SF_VATTYP");
            // A new row begins when nothing is pending, or the document or the settlement kind
            // changes. A purchase with lines of kinds O and P therefore gives two statement rows,
            // each with its own totals.
            if (d.State() != TDataSetState::dsInsert || FieldInt(d, "Klucz") != FieldInt(w, "KLUCZ") ||
                TrimmedText(d, "VatTyp") != vatTyp) {
                zakoncz();
                dokument();
                d.FieldByName("VatTyp").SetAsString(vatTyp);
                d.FieldByName("OpisVatTyp").SetAsString(Slownik(slowniki, "RozliczenieVat", vatTyp));
            }
            // A line that refers to an original line is the state before the correction and is
            // subtracted. An original of 100.00 and a corrected line of 80.00 add up to -20.00.
            const bool korekta = FieldInt(w, "LPORYGINALU") >= 1;
            auto znak = [&](const char* pole) {
                const Decimal x = FieldDecimal(w, pole);
                return korekta ? x.Negated() : x;
            };
            const Decimal netto = znak("SF_NETTO"), vat = znak("SF_VAT"), brutto = znak("SF_BRUTTO");
            n = Decimal::Sum(n, netto, 2);
            v = Decimal::Sum(v, vat, 2);
            g = Decimal::Sum(g, brutto, 2);
            Decimal c = R(FieldDecimal(w, "SF_VAT_KOSZTY"));
            // A line without its own cost amount gets it from the percentage, applied to the VAT
            // already carrying its sign.
            if (c.IsZero())
                c = kosztowy(vat);
            k = Decimal::Sum(k, c, 2);
            const std::string stawka = TrimmedText(w, "SF_TYPVAT");
            // A line without a rate letter still enters the totals but no rate section, so its net
            // ends up in Netto_zw as the difference calculated in kolumny.
            if (!stawka.empty()) {
                const Decimal sn = Decimal::Sum(KwotaStawki(stawki, "netto", stawka[0]), netto, 2);
                const Decimal sv = Decimal::Sum(KwotaStawki(stawki, "vat", stawka[0]), vat, 2);
                // The sums are kept as text between lines: each line reads the previous sum back
                // through KwotaStawki, adds its amount and overwrites it.
                stawki.WriteAsString("netto", stawka, sn.ToString());
                stawki.WriteAsString("vat", stawka, sv.ToString());
            }
        }
        // The last purchase has no following row to complete it, so it would be missing without
        // this call.
        zakoncz();
        w.EnableControls();
    }
    d.First();
}

} // namespace qel
