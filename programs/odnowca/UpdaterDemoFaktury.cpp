/*
 * Writes three linked sales documents and one prepayment for a given month, with amounts fixed as
 * text and VAT zero throughout. A local lambda inserts a header and its lines and returns the
 * header's key, which the correction needs to point at the invoice it corrects. The register
 * definitions, a firm and a patient must be there beforehand; the lookups for them decide how much
 * gets written.
 */
#include "UpdaterDemoFaktury.h"

#include "QelDates.h"
#include "QelDecimal.h"

#include <string>
#include <vector>

namespace qel {

namespace {

// One invoice line. The amounts stay text so that they reach the database as exact decimals
// through Kwota and not as rounded binary fractions.
struct Linia {
    const char* opis;
    const char* sww;
    const char* ilosc;
    const char* cena;
    const char* netto;
    const char* brutto;
};

// The parsed value is dereferenced at once, so k must be a well-formed decimal such as "-120.00".
Variant Kwota(const char* k)
{
    return Variant(*Decimal::Parse(k));
}

} // namespace

// Can be called again for the same month: it returns early when the month's documents are there.
void AddDemoInvoiceMonth(Transaction& tr, int year, int month)
{
    const Variant fs = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = 'F' "
                                      "AND RODZAJ = 'FS'",
                                  {Variant(year)});
    // Document 11 stands for the whole set, the prepayment included. The number is compared in its
    // stored form, 13 spaces and two digits.
    if (fs.IsNull() ||
        !QueryValue(tr,
                    "SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE DEFINICJA = ? AND ROK = ? AND MIESIAC = ? "
                    "AND NR_DOKUM = '             11'",
                    {fs, Variant(year), Variant(month)})
             .IsNull())
        return;
    const Variant pacjent = QueryValue(tr, "SELECT MIN(KLUCZ) FROM PACJENCI");
    const Variant firma = QueryValue(tr, "SELECT MIN(KLUCZ) FROM FIRMY");
    // MIN over an empty table gives NULL, so this catches a database without patients or firms.
    if (pacjent.IsNull() || firma.IsNull())
        return;
    const Variant d = Variant::FromDateTime(EncodeDate(year, month, 3));
    // Fourteen days after the 3rd, in step with the 14 written to TERMIN_PLAT.
    const Variant plat = Variant::FromDateTime(EncodeDate(year, month, 17));
    // One of f and p is NULL: a firm's document has no patient and a person's has no firm. The
    // totals are taken as given and not summed from the lines, so the caller keeps them equal:
    // 1080.00 + 270.00 = 1350.00 for document 11. An oryginal of 0 means that the document
    // corrects nothing.
    auto dokument = [&](int numer, const Variant& f, const Variant& p, const char* netto, const char* razem,
                        std::int64_t oryginal, const char* typPlatnosci, const std::vector<Linia>& linie) {
        const std::int64_t klucz = QueryValue(tr, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
        const std::string nr = std::to_string(numer);
        // The number is right-aligned to 15 characters, the same form the check at the top looks
        // for. TYPDOTYCZY follows from the buyer: C when there is no firm, K when there is one.
        // The way of payment has no column here and travels in the DANE text.
        ExecuteSql(tr,
                   "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, ROKVAT, TYP, "
                   "TYP_DOKUM, NR_DOKUM, FIRMA, PACJENT, TYPDOTYCZY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, "
                   "DATA_PLAT, TERMIN_PLAT, TYP_TER_PLAT, NETTO, VAT, RAZEM, VATTYP, VATORYGKLUCZ, DANE, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, 'F', 'FS', ?, ?, ?, ?, ?, ?, ?, ?, ?, 14, 'D', ?, 0, ?, "
                   "'O', ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(klucz), fs, Variant(year), Variant(month), Variant(year), Variant(month), Variant(year),
                    Variant(std::string(15 - nr.size(), ' ') + nr), f, p,
                    Variant(std::string(f.IsNull() ? "C" : "K")), d, d, d, d, plat, Kwota(netto), Kwota(razem),
                    oryginal ? Variant(oryginal) : Variant(),
                    Variant(std::string("[Ogolne]\r\nTypPlatnosci=") + typPlatnosci +
                            "\r\n[Uwagi]\r\nDziękujemy za terminową płatność\r\n")});
        int lp = 0;
        for (const Linia& l : linie) {
            ++lp;
            ExecuteSql(tr,
                       "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, OPIS, SWW, ILOSC, JM, CENA, "
                       "TYPCENY, TYPVAT, NETTO, VAT, BRUTTO, LPORYGINALU) VALUES (?, ?, ?, ?, ?, ?, ?, 'usł.', ?, "
                       "'N', 'Z', ?, 0, ?, ?)",
                       {Variant(klucz), Variant(lp), Variant(year), Variant(month), Variant(std::string(l.opis)),
                        Variant(std::string(l.sww)), Kwota(l.ilosc), Kwota(l.cena), Kwota(l.netto), Kwota(l.brutto),
                        oryginal ? Variant(lp) : Variant()});
        }
        return klucz;
    };
    // The firm's invoice for its employees' check-ups, paid by transfer.
    const std::int64_t faktura =
        dokument(11, firma, Variant(), "1350.00", "1350.00", 0, "P",
                 {{"Badania okresowe pracowników", "86.90", "9", "120.00", "1080.00", "1080.00"},
                  {"Konsultacja medycyny pracy", "86.22", "3", "90.00", "270.00", "270.00"}});
    // A person's invoice for a specialist visit, paid in cash.
    dokument(12, Variant(), pacjent, "180.00", "180.00", 0, "G",
             {{"Wizyta specjalistyczna", "86.22", "1", "180.00", "180.00", "180.00"}});
    // The correction of the firm's invoice: one check-up fewer.
    dokument(13, firma, Variant(), "-120.00", "-120.00", faktura, "P",
             {{"Badania okresowe pracowników", "86.90", "-1", "120.00", "-120.00", "-120.00"}});
    // The person's prepayment for a rehabilitation stay, not deducted yet: his next invoice warns of it and
    // deducts it.
    const Variant zal = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = 'F' "
                                       "AND PODRODZAJ = 'ZAL'",
                                   {Variant(year)});
    // Without a prepayment register the three invoices above still stand.
    if (zal.IsNull())
        return;
    const std::int64_t zaliczka = QueryValue(tr, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
    // Payment falls on the day of issue, hence TERMIN_PLAT 0 and the same date five times. The
    // number 1 is padded to 15 characters like the others, by hand.
    ExecuteSql(tr,
               "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, ROKVAT, TYP, "
               "TYP_DOKUM, NR_DOKUM, PACJENT, TYPDOTYCZY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, "
               "TERMIN_PLAT, TYP_TER_PLAT, NETTO, VAT, RAZEM, VATTYP, DANE, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, "
               "?, ?, ?, 'F', 'FZL', '              1', ?, 'C', ?, ?, ?, ?, ?, 0, 'D', ?, 0, ?, 'O', ?, 1, "
               "CURRENT_TIMESTAMP)",
               {Variant(zaliczka), zal, Variant(year), Variant(month), Variant(year), Variant(month), Variant(year),
                pacjent, d, d, d, d, d, Kwota("300.00"), Kwota("300.00"),
                Variant(std::string("[Ogolne]\r\nTypPlatnosci=G\r\n"))});
    // A single line of quantity 1, so price, net and gross all equal the header's 300.00.
    ExecuteSql(tr,
               "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, OPIS, ILOSC, JM, CENA, TYPCENY, TYPVAT, "
               "NETTO, VAT, BRUTTO, CENNIK) VALUES (?, 1, ?, ?, 'Zaliczka na turnus rehabilitacyjny', 1, 'usł.', ?, "
               "'N', 'Z', ?, 0, ?, -1)",
               {Variant(zaliczka), Variant(year), Variant(month), Kwota("300.00"), Kwota("300.00"), Kwota("300.00")});
}

} // namespace qel
