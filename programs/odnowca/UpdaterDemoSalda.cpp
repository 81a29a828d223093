/*
 * Books two existing invoices and one new cash report in the caller's transaction.
 * AddDemoSettlements finds the first sales and purchase invoice of the year and the account keys
 * through Konto, and stops before any write if something is missing or the invoices already have
 * lines. Linie then writes the lines of one document and sets its header totals from them. The
 * patient's invoice line and the receipt line share the account, the subject and the symbol, which
 * is what ties the payment to the invoice.
 */
#include "UpdaterDemoSalda.h"

#include "QelDates.h"
#include "QelDecimal.h"
#include "QelSalda.h"
#include "QelText.h"

#include <string>
#include <vector>

namespace qel {

namespace {

// The key string of an account of the year's chart ("204" and its subject
// level, "100", "1"); empty when the chart lacks it.
std::string Konto(Transaction& tr, int year, const std::string& syntetyka, bool analityka,
                  const std::string& symbol = "")
{
    // The symbol need not be unique in the year, so the lowest key wins and repeated runs choose
    // the same account.
    const Variant s = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM SKLADNIKIKONT WHERE ROK = ? AND TYP = 'K' AND "
                                     "RODZAJ = 'S' AND SYMBOL = ? ORDER BY KLUCZ",
                                 {Variant(year), Variant(syntetyka)});
    if (s.IsNull())
        return {};
    // The keys are joined with a semicolon before, between and after them. With S and A for the
    // two formatted keys, the account alone gives ;S; and the account with its lower level gives
    // ;S;A;.
    std::string klucze = ";" + KluczSkladnika(s.AsInteger()) + ";";
    if (!analityka)
        return klucze;
    // Without a symbol the first child by key is taken, as for 204 and 202; with one, the child
    // must match it, as 1 under 100.
    const Variant a =
        symbol.empty()
            ? QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM SKLADNIKIKONT WHERE ROK = ? AND NADRZEDNY = ? ORDER BY KLUCZ",
                         {Variant(year), s})
            : QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM SKLADNIKIKONT WHERE ROK = ? AND NADRZEDNY = ? AND "
                             "SYMBOL = ? ORDER BY KLUCZ",
                         {Variant(year), s, Variant(symbol)});
    // A missing lower level gives an empty string rather than the upper key alone, so the caller's
    // empty() test catches it.
    return a.IsNull() ? std::string() : klucze + KluczSkladnika(a.AsInteger()) + ";";
}

// One booking line before it is stored. The amounts are decimal text, with "0" on the side not
// used; a line without a subject has a blank typDotyczy, a null dotyczy and a blank symbol.
struct Linia {
    std::string klucze, typDotyczy;
    Variant dotyczy;
    std::string symbol, winien, ma;
};

// Inserts the lines of one document, numbered from 1 in the order given, and adds up both sides on
// the way. The header row must exist already, because the totals go into it by an UPDATE at the
// end.
void Linie(Transaction& tr, std::int64_t dokument, int year, int miesiac, const Variant& data,
           const std::vector<Linia>& linie)
{
    int lp = 0;
    Decimal winien(0, 2), ma(0, 2);
    for (const Linia& l : linie) {
        // Both texts must be valid decimals, as the parsed result is used without a test.
        const Decimal w = *Decimal::Parse(l.winien), m = *Decimal::Parse(l.ma);
        winien = Decimal::Sum(winien, w, 2);
        ma = Decimal::Sum(ma, m, 2);
        ExecuteSql(tr,
                   "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, ROK, MIESIAC, "
                   "PODMIOT_FINANSOWY, TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, WLT_KRAJ, DATA_REJ, "
                   "DATA_WYST, DATA_OTRZ, DATA_PLAT, UTWORZYL, UTWORZONO) VALUES (GEN_ID(GEN_POZDOKUMENTOWKSIEGOWYCH, "
                   "1), ?, ?, 0, ?, ?, 0, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(dokument), Variant(++lp), Variant(year), Variant(miesiac), Variant(l.typDotyczy),
                    l.dotyczy, Variant(l.klucze), Variant(l.symbol), Variant(w), Variant(m), data, data, data,
                    data});
    }
    // The header gets the sums of its lines, so the two cannot differ: for the sales invoice
    // 339.00 on one side and 300.00 + 39.00 on the other.
    ExecuteSql(tr, "UPDATE DOKUMENTYKSIEGOWE SET WINIEN = ?, MA = ? WHERE KLUCZ = ?",
               {Variant(winien), Variant(ma), Variant(dokument)});
}

} // namespace

void AddDemoSettlements(Transaction& tr, int year)
{
    const Variant sprzedaz = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE ROK = ? AND TYP = 'F' "
                                            "AND TYP_DOKUM = 'FS' ORDER BY KLUCZ",
                                        {Variant(year)});
    const Variant zakup = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE ROK = ? AND TYP = 'Z' "
                                         "AND TYP_DOKUM = 'FZ' ORDER BY KLUCZ",
                                     {Variant(year)});
    const Variant raport = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND "
                                          "TYP = 'K' AND RODZAJ = 'KR' ORDER BY KLUCZ",
                                      {Variant(year)});
    const std::string pacjenci = Konto(tr, year, "204", true), dostawcy = Konto(tr, year, "202", true);
    const std::string kasa = Konto(tr, year, "100", true, "1"), przychody = Konto(tr, year, "701", false);
    const std::string vat = Konto(tr, year, "229", true, "2"), leki = Konto(tr, year, "401", true, "1");
    // Each account, both invoices and the report definition are needed by the lines below, so one
    // gap leaves the database unchanged.
    if (sprzedaz.IsNull() || zakup.IsNull() || raport.IsNull() || pacjenci.empty() || dostawcy.empty() ||
        kasa.empty() || przychody.empty() || vat.empty() || leki.empty())
        return;
    // Lines on either invoice mean the booking has been done; a second pass would double them and
    // add another cash report.
    if (!QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT IN (?, ?)",
                    {sprzedaz, zakup})
             .IsNull())
        return;
    // A column name cannot be bound as a parameter, so it is joined into the SQL text. It must
    // stay a literal from this function, as below.
    const auto wiersz = [&](const Variant& dokument, const char* kolumna) {
        return QueryValue(tr, std::string("SELECT ") + kolumna + " FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?",
                          {dokument});
    };
    const int miesiac = static_cast<int>(wiersz(sprzedaz, "MIESIAC").AsInteger());
    const Variant data = wiersz(sprzedaz, "DATA_REJ");
    const Variant pacjent = wiersz(sprzedaz, "PACJENT"), firma = wiersz(zakup, "FIRMA");
    // With number 5 and year 2026 this gives FS 5/2026. The trim removes the padding of the stored
    // number. The receipt reuses the same string.
    const std::string fs = "FS " + Trim(wiersz(sprzedaz, "NR_DOKUM").AsString()) + "/" + std::to_string(year);
    const std::string fz = "FZ " + Trim(wiersz(zakup, "NR_DOKUM").AsString()) + "/" + std::to_string(year);
    // The patient owes the gross amount, 339.00 = 300.00 sales + 39.00 VAT, so both sides are
    // equal.
    Linie(tr, sprzedaz.AsInteger(), year, miesiac, data,
          {{pacjenci, "C", pacjent, fs, "339.00", "0"}, {przychody, "", Variant(), "", "0", "300.00"},
           {vat, "", Variant(), "", "0", "39.00"}});
    // The sides are mirrored for the purchase: 1000.00 + 230.00 VAT against 1230.00 owed to the
    // supplier, under the invoice's own month and date.
    Linie(tr, zakup.AsInteger(), year, static_cast<int>(wiersz(zakup, "MIESIAC").AsInteger()),
          wiersz(zakup, "DATA_REJ"),
          {{leki, "", Variant(), "", "1000.00", "0"}, {vat, "", Variant(), "", "230.00", "0"},
           {dostawcy, "K", firma, fz, "0", "1230.00"}});
    // The patient pays the invoice in cash a week later.
    const Variant wplata = Variant::FromDateTime(data.AsDateTime() + 7);
    // The key is drawn before the insert because the report's lines refer to it.
    const std::int64_t kr = QueryValue(tr, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
    // WINIEN and MA start at 0 and are filled in by Linie; WPLATY has to equal the 339.00 booked
    // there.
    ExecuteSql(tr,
               "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
               "PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_OTRZ, DATA_PLAT, BO, WPLATY, WYPLATY, WINIEN, MA, "
               "OPIS, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, 'K', 'KR', '              2', 0, ?, ?, ?, ?, 0, "
               "339.00, 0, 0, 0, 'Wpłata pacjenta za fakturę', 1, CURRENT_TIMESTAMP)",
               {Variant(kr), raport, Variant(year), Variant(miesiac), wplata, wplata, wplata, wplata});
    // Cash takes 339.00 and the patient's account is credited with the same sum under the
    // invoice's symbol, so 339.00 - 339.00 leaves nothing open.
    Linie(tr, kr, year, miesiac, wplata, {{kasa, "", Variant(), "", "339.00", "0"}, {pacjenci, "C", pacjent, fs, "0", "339.00"}});
}

} // namespace qel
