/*
 * Writes a cash report header with plain SQL, then opens it in the accounting module
 * TdmDokumentyKsiegowe and enters its lines, counter lines and a bank transfer through the
 * module's datasets. The module works in the caller's transaction, which is how it sees the header
 * just inserted. The lookups and the guard come first and write nothing. The supplier's account
 * string found while booking the payment is carried on into the transfer, so the payment has to be
 * booked before it.
 */
#include "UpdaterDemoKasaBank.h"

#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"

#include <string>

namespace qel {

namespace {

// The text must be a valid decimal, because the parse result is dereferenced unchecked. Amounts
// travel as Decimal, so 123.00 stays exact.
Variant Kwota(const char* t) { return Variant(*Decimal::Parse(t)); }

} // namespace

// The report, the module's idea of today and the transfer all fall on the first day of the given
// month. The doctor is the person who takes the advance.
void AddDemoCashAndTransfers(Connection& connection, Transaction& tr, int year, int month, int doctor)
{
    const Variant kr = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = 'K' "
                                      "AND RODZAJ = 'KR' ORDER BY KLUCZ",
                                  {Variant(year)});
    // May stay null: the payment below then carries definition 0 instead of being dropped.
    const Variant kw = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND TYP = 'C' "
                                      "AND RODZAJ = '_KK' ORDER BY KLUCZ",
                                  {Variant(year)});
    const Variant zakup = QueryValue(tr, "SELECT FIRST 1 D.KLUCZ FROM DOKUMENTYKSIEGOWE D JOIN DEFINICJEDOKKSIEGOWYCH "
                                         "F ON F.KLUCZ = D.DEFINICJA AND F.ROK = D.ROK WHERE D.ROK = ? AND "
                                         "D.TYP = 'Z' ORDER BY D.KLUCZ",
                                     {Variant(year)});
    // Because of the join, a report stops the run only when it has at least one cash entry; a bare
    // header does not. kr is tested first, so the last query is not run with a null definition.
    if (kr.IsNull() || zakup.IsNull() ||
        !QueryValue(tr, "SELECT FIRST 1 D.KLUCZ FROM DOKUMENTYKSIEGOWE D JOIN DOKUMENTYKASYBANKU K ON "
                        "K.DOKUMENT = D.KLUCZ WHERE D.DEFINICJA = ? AND D.ROK = ?",
                    {kr, Variant(year)})
             .IsNull())
        return;
    const Variant firma = QueryValue(tr, "SELECT FIRMA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {zakup});
    const Variant pacjent = QueryValue(tr, "SELECT MIN(KLUCZ) FROM PACJENCI");
    // The number is trimmed of its padding: number 1 in 2026 gives "FZ 1/2026". The same symbol
    // marks the payment's counter line, the transfer's title and its position, which ties all
    // three to the purchase.
    const std::string faktura =
        "FZ " + Trim(QueryValue(tr, "SELECT NR_DOKUM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {zakup}).AsString()) +
        "/" + std::to_string(year);

    // The staff's advances on 234 by person (the chart's), this year's and
    // next year's reports alike.
    ExecuteSql(tr, "UPDATE DEFINICJEDOKKSIEGOWYCH SET ZALICZKI = '234-P' WHERE TYP = 'K' AND RODZAJ = 'KR' AND "
                   "ROK IN (?, ?) AND COALESCE(ZALICZKI, '') = ''",
               {Variant(year), Variant(year + 1)});

    // The report of one day of the month.
    const Variant dzien = Variant::FromDateTime(EncodeDate(year, month, 1));
    // Drawn before the insert because the module is opened on this key afterwards.
    const std::int64_t raport = QueryValue(tr, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
    ExecuteSql(tr,
               "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
               "PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, WPLATY, WYPLATY, "
               "WPLATY_VAT, WYPLATY_VAT, UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, 'K', 'KR', '              1', 0, "
               "?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 1, CURRENT_TIMESTAMP)",
               {Variant(raport), kr, Variant(year), Variant(month), dzien, dzien, dzien, dzien, dzien});
    // system and roczne are handed to m, so they are declared before it and outlive it.
    TdmSystem system(connection, [&tr] { return &tr; });
    TRoczneDaneFinansowe roczne(system, 0, year, nullptr);
    KontekstDokumentowKsiegowych kontekst;
    kontekst.Today = [=] { return EncodeDate(year, month, 1); };
    TdmDokumentyKsiegowe m(system, kontekst);
    m.UstawObiektyModulu(kr.AsInteger(), &roczne);
    m.SetMiesiac(month);
    m.SetOtwarcieDlaKasyBanku(true);
    m.SetKluczDokumentu(raport);
    // Opening comes last, once the definition, year data, month, cash mode and document key are
    // set.
    m.DedaRereOtwarcie(raport);
    TQelClientDataSet& e = m.DokumentyKasyBanku;
    TQelClientDataSet& p = m.PozDokumentowKsiegowych;
    // Fills a new entry but leaves it unsaved, so that more fields can be added before
    // DedaRereZapisz, as the advance does with its recipient and symbol.
    auto pozycja = [&](const char* typ, const Variant& definicja, const char* typDotyczy, const Variant& dotyczy,
                       const char* kwota, const char* vat, const char* opis) {
        m.DedaRereAppend();
        e.FieldByName("TYP").SetAsString(typ);
        e.FieldByName("DEFINICJA").SetValue(definicja);
        e.FieldByName("TYPDOTYCZY").SetAsString(typDotyczy);
        e.FieldByName("DOTYCZY").SetValue(dotyczy);
        e.FieldByName("KWOTA").SetValue(Kwota(kwota));
        e.FieldByName("VAT").SetValue(Kwota(vat));
        e.FieldByName("OPIS").SetAsString(opis);
    };
    // The counter line of an entry on a subject's settlement account.
    auto przeciwna = [&](const char* szablon, const char* typDotyczy, const Variant& dotyczy, const std::string& symbol,
                         const char* winien, const char* ma) {
        // Emptied so that front() below is an account from this unpacking. A template that does
        // not give exactly one account adds no line and returns an empty string.
        m.KontaDekretu.clear();
        if (m.RozpakujSzablon(szablon, typDotyczy, dotyczy.AsInteger(), true) != 1)
            return std::string();
        const std::string klucze = m.KontaDekretu.front().Klucze;
        m.NowaPozDok(false);
        p.FieldByName("KLUCZE").SetAsString(klucze);
        p.FieldByName("TYPDOTYCZY").SetAsString(typDotyczy);
        p.FieldByName("DOTYCZY").SetValue(dotyczy);
        p.FieldByName("SYMBOL").SetAsString(symbol);
        p.FieldByName("WINIEN").SetValue(Kwota(winien));
        p.FieldByName("MA").SetValue(Kwota(ma));
        m.PozDokumentowZapisz();
        return klucze;
    };
    if (!pacjent.IsNull()) {
        // 123.00 is gross: 100.00 net and 23.00 VAT. The counter line credits the full 123.00 to
        // the patient.
        pozycja("W", kr, "C", pacjent, "123.00", "23.00", "Wpłata za wizytę");
        m.DedaRereZapisz();
        przeciwna("204-C", "C", pacjent, "KP 1", "0.00", "123.00");
    }
    std::string dostawcy;
    if (!firma.IsNull()) {
        pozycja("Y", kw.IsNull() ? Variant(0) : kw, "K", firma, "50.00", "0.00", "Zaliczka na fakturę");
        m.DedaRereZapisz();
        dostawcy = przeciwna("202-K", "K", firma, faktura, "50.00", "0.00");
    }
    pozycja("Y", Variant(0), "K", Variant(0), "300.00", "0.00", "Zaliczka na zakupy");
    e.FieldByName("ZALICZKOBIORCA").SetAsInteger(doctor);
    e.FieldByName("SYMBOLZAL").SetAsString("ZAL/1/" + std::to_string(year));
    m.DedaRereZapisz();

    // The transfer paying the rest of the purchase, its VAT under split
    // payment.
    if (firma.IsNull())
        return;
    m.PrzelewyAppend();
    TQelClientDataSet& t = m.Przelewy;
    t.FieldByName("TYPDOTYCZY").SetAsString("K");
    t.FieldByName("DOTYCZY").SetValue(firma);
    // An account number already present once the subject is set is kept.
    if (TrimmedText(t, "ODBKONTO").empty())
        t.FieldByName("ODBKONTO").SetAsString("12 1020 1026 0000 0102 0000 3456");
    t.FieldByName("ZLCKONTO").SetAsString("98 1090 1014 0000 0001 1223 3445");
    t.FieldByName("KLUCZE").SetAsString(dostawcy);
    t.FieldByName("DATA").SetValue(dzien);
    t.FieldByName("TYTULEM1").SetAsString(faktura);
    t.FieldByName("TYTULEM2").SetAsString("Zapłata za usługi");
    // The transfer is saved before its position is appended to it.
    m.PrzelewyZapisz(true);
    m.PozycjePrzelewowAppend();
    TQelClientDataSet& i = m.PozycjePrzelewow;
    i.FieldByName("SYMBOL").SetAsString(faktura);
    i.FieldByName("DATA_WYST").SetValue(
        QueryValue(tr, "SELECT DATA_WYST FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {zakup}));
    // Fixed amounts: 1180.00 and the 50.00 advance make 1230.00, which is 1000.00 net and 230.00
    // VAT.
    i.FieldByName("KWOTA").SetValue(Kwota("1180.00"));
    i.FieldByName("VAT").SetValue(Kwota("230.00"));
    m.PozycjePrzelewowZapisz();
}

} // namespace qel
