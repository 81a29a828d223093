/*
 * Supplies the data and texts for printing invoices and mailing them: printout kinds, permitted
 * registers, the recipient, VAT totals and payment wording. The functions do not call on one
 * another's results; the caller links them, passing the kind found by RodzajFaktury to
 * SprawdzOdbiorceFaktury and the recipient read by CzytajOdbiorceFaktury to SprawdzAdresOdbiorcy.
 * Checks that fail throw Error with a message in Polish. The only lasting data here is the
 * constant table of kinds; the mark of the first print goes into the document itself.
 */
#include "DrukowanieFaktur.h"

#include "QelClientDataSet.h"
#include "QelContact.h"
#include "QelDecimal.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelSalda.h"
#include "QelText.h"
#include "ZapytanieSlownika.h"
#include "dDokumentyKsiegowe.h"

#include <array>

namespace qel {

const std::vector<RodzajWydrukuFaktury>& RodzajeWydrukuFaktur()
{
    static const std::vector<RodzajWydrukuFaktury> rodzaje = {
        {"FKF", "Faktura dla firmy", false, true, true, 1},
        {"FKO", "Faktura dla osoby", false, true, true, 2},
        {"KFF", "Korekta faktury dla firmy", false, true, false, 1},
        {"KFO", "Korekta faktury dla osoby", false, true, false, 2},
        {"SWF", "Faktura dla NFZ - świadczenia", true, true, false, 1},
        {"KPF", "Faktura dla NFZ - kapitacja", true, true, false, 1},
        {"SWK", "Korekta faktury dla NFZ - świadczenia", true, true, false, 1},
        {"KPK", "Korekta faktury dla NFZ - kapitacja", true, true, false, 1},
        {"ZAL", "Faktura zaliczkowa dla firmy", false, true, false, 1},
        {"ZL1", "Faktura zaliczkowa dla osoby", false, false, false, 2},
    };
    return rodzaje;
}

// The pointer leads into the static table, so it stays valid and must not be freed. The comparison
// is exact, and an unknown type gives nullptr, which the caller has to test.
const RodzajWydrukuFaktury* RodzajFaktury(const std::string& typ)
{
    for (const RodzajWydrukuFaktury& r : RodzajeWydrukuFaktur())
        if (r.Typ == typ)
            return &r;
    return nullptr;
}

// Returns "key=name" lines sorted by name. Key 12 is listed only if prawo accepts "FAKTURY_12";
// with an empty prawo the list stays empty.
std::vector<std::string> RejestryFaktur(std::int64_t podmiot, int rok, const PrawoDoRejestru& prawo,
                                        TQelClientDataSet* Query)
{
    ZapytanieSlownika q(Query, "RejestryFaktur");
    std::vector<std::string> linie;
    q.Wiersze("SELECT Klucz, Nazwa FROM DefinicjeDokKsiegowych WHERE " + WarunekPodmiotuFinansowego(podmiot) +
                  " AND typ = 'F' AND rok = ? ORDER BY Nazwa",
              {Variant(static_cast<std::int64_t>(rok))}, [&](TQelClientDataSet& r) {
                  const std::string klucz = std::to_string(r.Fields(0).AsInteger());
                  if (prawo && prawo("FAKTURY_" + klucz))
                      linie.push_back(klucz + "=" + Trim(r.Fields(1).AsString()));
              });
    return linie;
}

// Only the values 1 and 2 of FirmaOsoba are checked, and a key of zero or below counts as no
// recipient.
void SprawdzOdbiorceFaktury(const RodzajWydrukuFaktury& rodzaj, std::int64_t firma, std::int64_t pacjent)
{
    if (rodzaj.FirmaOsoba == 1 && firma <= 0)
        throw Error("Faktura nie jest dla firmy");
    if (rodzaj.FirmaOsoba == 2 && pacjent <= 0)
        throw Error("Faktura nie jest dla osoby");
}

// Records who printed the document first. A filled DRUKOWAL is never overwritten, so later prints
// return false, as do a closed or empty dataset and a missing user.
bool ZapiszPierwszyDruk(TdmDokumentyKsiegowe& dokumenty, std::int64_t uzytkownik)
{
    TQelClientDataSet& h = dokumenty.DokumentyKsiegowe;
    if (!h.Active() || h.IsEmpty() || FieldWhole(h, "DRUKOWAL") != 0 || uzytkownik <= 0)
        return false;
    // Raised just for the save and lowered on both ways out; left up after an error, it would make
    // later work look like printing.
    dokumenty.WCzasieWydruku = true;
    try {
        h.Edit();
        h.FieldByName("DRUKOWAL").SetAsInteger(uzytkownik);
        dokumenty.DokumentyZapisz();
    } catch (...) {
        // A failed save may leave the row in edit, and the change is then dropped; in browse state
        // there is nothing to cancel. The error still goes on to the caller.
        if (h.State() != TDataSetState::dsBrowse)
            h.Cancel();
        dokumenty.WCzasieWydruku = false;
        throw;
    }
    dokumenty.WCzasieWydruku = false;
    return true;
}

bool OdbiorcaFaktury::AdresPoprawny() const
{
    return IsEmailAddress(AdrMail);
}

// The firm goes first: with both keys given, the pacjent is not read.
OdbiorcaFaktury CzytajOdbiorceFaktury(std::int64_t firma, std::int64_t pacjent, TQelClientDataSet* Query)
{
    ZapytanieSlownika q(Query, "OdbiorcaFaktury");
    OdbiorcaFaktury o;
    // Tells a missing row from a row with empty fields; it also stays false when neither key is
    // positive, so that case ends in the same error.
    bool jest = false;
    if (firma > 0) {
        q.Wiersze("SELECT Nazwa, KorMail FROM Firmy WHERE Klucz = ?", {Variant(firma)}, [&](TQelClientDataSet& r) {
            jest = true;
            o.Firma = firma;
            // The sign keeps the two key ranges apart in one number: firm 15 becomes -15, pacjent
            // 15 stays 15.
            o.Klucz = -firma;
            o.Nazwa = Trim(r.Fields(0).AsString());
            o.AdrMail = Trim(r.Fields(1).AsString());
        });
    } else if (pacjent > 0) {
        q.Wiersze("SELECT Nazwisko, Imie, AdrMail FROM Pacjenci WHERE Klucz = ?", {Variant(pacjent)},
                  [&](TQelClientDataSet& r) {
                      jest = true;
                      o.Pacjent = pacjent;
                      o.Klucz = pacjent;
                      // The outer Trim removes the joining space when one of the two names is
                      // empty.
                      o.Nazwa = Trim(Trim(r.Fields(0).AsString()) + " " + Trim(r.Fields(1).AsString()));
                      o.AdrMail = Trim(r.Fields(2).AsString());
                  });
    }
    if (!jest)
        throw Error("Brak danych odbiorcy");
    return o;
}

void SprawdzAdresOdbiorcy(const OdbiorcaFaktury& o)
{
    if (!o.AdresPoprawny())
        throw Error(o.Firma > 0 ? "Brak adresu mailowego firmy" : "Brak adresu mailowego osoby");
}

// Adds up the lines by VatOpis, keeping the order in which the descriptions first appear: nets of
// 100 at "A", 50 at "B" and 20 at "A" give rows of 120 and 50. For a correction the SP_ columns
// are summed instead. The cursor of linie is left at the end.
void SumyVatFaktury(TQelClientDataSet& linie, TQelClientDataSet& vat, bool korekta)
{
    // Fields are defined only on the first use, so the caller can pass the same dataset again.
    if (vat.FieldCount() == 0) {
        vat.AddField("Opis", TFieldType::ftString, 30);
        for (const char* n : {"Netto", "Vat", "Brutto"})
            vat.AddField(n, TFieldType::ftFloat);
    }
    if (!vat.Active())
        vat.CreateDataSet();
    // Emptied before the early return, so an invoice without lines does not show the totals of the
    // previous one.
    vat.EmptyDataSet();
    if (!linie.Active() || linie.IsEmpty())
        return;
    const char* const kolumny[3][2] = {{"NETTO", "SP_netto"}, {"VAT", "SP_vat"}, {"BRUTTO", "SP_brutto"}};
    const char* const pola[3] = {"Netto", "Vat", "Brutto"};
    std::vector<std::string> opisy;
    std::vector<std::array<Decimal, 3>> sumy;
    for (linie.First(); !linie.Eof(); linie.Next()) {
        const std::string opis = FieldTextIfPresent(linie, "VatOpis");
        std::size_t i = 0;
        while (i < opisy.size() && opisy[i] != opis)
            ++i;
        // Both vectors grow together, which lets one index serve the description and its sums.
        if (i == opisy.size()) {
            opisy.push_back(opis);
            sumy.push_back({});
        }
        // Summed as decimals at two places and turned into doubles only when written, so binary
        // rounding does not build up over the lines.
        for (int k = 0; k < 3; ++k)
            sumy[i][k] = Decimal::Sum(sumy[i][k], FieldDecimal(linie, kolumny[k][korekta ? 1 : 0]), 2);
    }
    for (std::size_t i = 0; i < opisy.size(); ++i) {
        vat.Append();
        vat.FieldByName("Opis").SetAsString(opisy[i]);
        for (int k = 0; k < 3; ++k)
            vat.FieldByName(pola[k]).SetValue(Variant(sumy[i][k].ToDouble()));
        vat.Post();
    }
    vat.First();
}

// The amount returned is never negative; the direction is in the text. A total of -50 gives 50
// with "Do zwrotu", and zero gives an empty text.
DoZaplatyFaktury DoZaplaty(double razem)
{
    if (razem > 0)
        return {razem, "Do zapłaty"};
    if (razem < 0)
        return {-razem, "Do zwrotu"};
    return {0, ""};
}

// Four payment types, in either letter case, are described without a date; the others get the due
// date exactly as passed in.
std::string OpisPlatnosciFaktury(const std::string& typ, const std::string& opisTypu, const std::string& dataPlat)
{
    const std::string t = UpperCase(Trim(typ));
    if (t == "R" || t == "Z" || t == "T" || t == "E")
        return opisTypu;
    return opisTypu + " do dnia " + dataPlat;
}

// Replaces every occurrence of the placeholder; a subject without it comes back unchanged.
std::string TematMailaFaktury(const std::string& temat, const std::string& opisDokumentu)
{
    return ReplaceAllText(temat, "<NrFaktury>", opisDokumentu);
}

std::string NaglowekWykazuMaili(double chwila)
{
    // In this format nn means minutes, as mm is the month.
    return "Wykaz mejli z fakturami, " + FormatDateTime("dd-mm-yyyy hh:nn", chwila);
}

} // namespace qel
