/*
 * Enters one sales and one purchase invoice in the books, together with their VAT registers. Each
 * invoice becomes a DOKUMENTYKSIEGOWE row, Rejestr adds a REJESTRYVAT row pointing to it, and
 * Pozycje adds the lines for each rate under that register. The purchase gets a second register
 * version that points to the first and carries the same lines with the opposite sign. The amounts
 * are literals given separately at each level, so a change to one must be carried to the others.
 */
#include "UpdaterDemoRejestrVat.h"

#include "QelDates.h"

#include <string>
#include <vector>

namespace qel {

namespace {

// One register line for one VAT rate. The amounts are kept as text and parsed to Decimal when
// inserted, which avoids binary rounding; each must be a number that Decimal::Parse accepts.
struct Pozycja {
    const char* stawka;
    const char* rozliczenie;
    const char* urzad;
    const char *netto, *vat, *koszty, *brutto;
};

// Documents and registers both draw their keys from this one procedure.
std::int64_t NowyKlucz(Transaction& tr) { return QueryValue(tr, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger(); }

// Adds a register version and returns its key for the lines and for a later correction. An
// oryginal of 0 means a first version and is stored as NULL.
std::int64_t Rejestr(Transaction& tr, std::int64_t dokument, int wersja, std::int64_t oryginal, int dzialanie,
                     int year, int month, TDateTime data)
{
    const std::int64_t klucz = NowyKlucz(tr);
    ExecuteSql(tr,
               "INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT, ROK, MIESIAC, DATA_REJ, ORYGKLUCZ, WERSJA, DZIALANIE, "
               "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
               {Variant(klucz), Variant(dokument), Variant(year), Variant(month), Variant::FromDateTime(data),
                oryginal ? Variant(oryginal) : Variant(), Variant(wersja), Variant(dzialanie)});
    return klucz;
}

// With odwrotnie set, the amounts are negated and LPORYGINALU gets the line's own number. That
// pairs the lines rightly only when the correction is given the same lines in the same order as
// the original.
void Pozycje(Transaction& tr, std::int64_t rejestr, int year, int month, const std::vector<Pozycja>& pozycje,
             bool odwrotnie)
{
    int lp = 0;
    for (const Pozycja& p : pozycje) {
        ++lp;
        // For a correction "230.00" is stored as -230.00, otherwise as 230.00.
        auto kwota = [&](const char* k) {
            return Variant(odwrotnie ? Decimal::Parse(k)->Negated() : *Decimal::Parse(k));
        };
        ExecuteSql(tr,
                   "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, LPORYGINALU, ROKVAT, VATROK, VATMIESIAC, "
                   "TYPVAT, VATTYP, DLAURZEDU, NETTO, VAT, VAT_KOSZTY, BRUTTO, UTWORZYL, UTWORZONO) VALUES "
                   "(GEN_ID(GEN_POZYCJEREJESTRUVAT, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(rejestr), Variant(lp), odwrotnie ? Variant(lp) : Variant(), Variant(year), Variant(year),
                    Variant(month), Variant(std::string(p.stawka)), Variant(std::string(p.rozliczenie)),
                    Variant(std::string(p.urzad)), kwota(p.netto), kwota(p.vat), kwota(p.koszty), kwota(p.brutto)});
    }
}

} // namespace

// Needs the FS and FZ document definitions of the year and does nothing when either is missing. It
// also stops when the year already holds a document of either definition, so a repeated call adds
// nothing.
void AddDemoVatRegister(Transaction& tr, int year, int month)
{
    const Variant fs = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = 'F' "
                                      "AND RODZAJ = 'FS'",
                                  {Variant(year)});
    const Variant fz = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = 'Z' "
                                      "AND RODZAJ = 'FZ'",
                                  {Variant(year)});
    if (fs.IsNull() || fz.IsNull() ||
        !QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE DEFINICJA IN (?, ?) AND ROK = ?",
                    {fs, fz, Variant(year)})
             .IsNull())
        return;
    const Variant pacjent = QueryValue(tr, "SELECT MIN(KLUCZ) FROM PACJENCI");
    const Variant firma = QueryValue(tr, "SELECT MIN(KLUCZ) FROM FIRMY");
    // The invoices go to the month before the given one, but never leave the year: month 7 gives
    // 6, and month 1 stays 1.
    const int miesiac = month > 1 ? month - 1 : 1;
    const TDateTime data = EncodeDate(year, miesiac, 5);
    const Variant d = Variant::FromDateTime(data);
    // Inserts a document and returns its key. The flag firmy decides whether kto is stored in
    // FIRMA or in PACJENT, and the other column stays NULL. A null procent leaves VATKOSZTOWY
    // empty.
    auto dokument = [&](const Variant& definicja, const char* typ, const char* rodzaj, const Variant& kto,
                        bool firmy, const char* netto, const char* vat, const char* razem, const char* vatTyp,
                        const char* procent, const std::string& dane) {
        const std::int64_t klucz = NowyKlucz(tr);
        ExecuteSql(tr,
                   "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, ROKVAT, TYP, "
                   "TYP_DOKUM, NR_DOKUM, FIRMA, PACJENT, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, "
                   "TERMIN_PLAT, TYP_TER_PLAT, NETTO, VAT, RAZEM, VATTYP, VATKOSZTOWY, DANE, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '              1', ?, ?, ?, ?, ?, ?, ?, 0, 'W', ?, ?, ?, ?, "
                   "?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(klucz), definicja, Variant(year), Variant(miesiac), Variant(year), Variant(miesiac),
                    Variant(year), Variant(std::string(typ)), Variant(std::string(rodzaj)),
                    firmy ? kto : Variant(), firmy ? Variant() : kto, d, d, d, d, d, Variant(*Decimal::Parse(netto)),
                    Variant(*Decimal::Parse(vat)), Variant(*Decimal::Parse(razem)), Variant(std::string(vatTyp)),
                    procent ? Variant(*Decimal::Parse(procent)) : Variant(), Variant(dane)});
        return klucz;
    };

    // The sales invoice: a visit at 23 % and a certificate at 8 %.
    const std::int64_t sprzedaz =
        dokument(fs, "F", "FS", pacjent, false, "300.00", "39.00", "339.00", "O", nullptr,
                 "[Netto]\r\nA=100.00\r\nB=200.00\r\n[Vat]\r\nA=23.00\r\nB=16.00\r\n[Brutto]\r\nA=123.00\r\n"
                 "B=216.00\r\n[Ogolne]\r\nTypPlatnosci=G\r\n");
    // The lines add up to the document above: net 100 + 200 = 300, VAT 23 + 16 = 39, gross 123 +
    // 216 = 339. Rejestr runs first, as an argument, so the register exists before its lines.
    Pozycje(tr, Rejestr(tr, sprzedaz, 0, 0, 0, year, miesiac, data), year, miesiac,
            {{"A", "O", "FP", "100.00", "23.00", "0.00", "123.00"}, {"B", "O", "FP", "200.00", "16.00", "0.00", "216.00"}},
            false);

    // The purchase: half of its VAT charged to costs, then corrected.
    const std::int64_t zakup =
        dokument(fz, "Z", "FZ", firma, true, "1000.00", "230.00", "1230.00", "P", "50.00",
                 "[Netto]\r\nA=1000.00\r\n[Vat]\r\nA=230.00\r\n[Brutto]\r\nA=1230.00\r\n[Ogolne]\r\nTypPlatnosci=P\r\n");
    // Half of the VAT goes to costs: 50 % of 230.00 is 115.00. Both versions use this one list, so
    // the correction cancels the original exactly.
    const std::vector<Pozycja> zakupy{{"A", "P", "ZP", "1000.00", "230.00", "115.00", "1230.00"}};
    const std::int64_t wersja0 = Rejestr(tr, zakup, 0, 0, 0, year, miesiac, data);
    Pozycje(tr, wersja0, year, miesiac, zakupy, false);
    const TDateTime korekta = EncodeDate(year, month, 1);
    // Version 1 refers to wersja0 and is entered in the given month; its -1000.00, -230.00,
    // -115.00 and -1230.00 bring the purchase to zero.
    Pozycje(tr, Rejestr(tr, zakup, 1, wersja0, 1, year, month, korekta), year, month, zakupy, true);
}

} // namespace qel
