/*
 * Turns the year's latest drug-kit issue in OBROTYMAGAZYNU into an accounting document with its
 * posting. A header with zero totals goes into DOKUMENTYKSIEGOWE first; then the accounting and
 * warehouse modules, joined by pointers, are opened on the issue and told to post it. The header's
 * key, the issue's key, the year and the month are handed to the modules by setters, so these must
 * all be called before the posting starts. A second function finds the year to pass in.
 */
#include "UpdaterDemoDekretacja.h"

#include "KsiegowaniaMagazynu.h"
#include "OpisyDefinicji.h"
#include "QelParamList.h"
#include "QelDateTime.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dDokumentyMagazynowe.h"
#include "dStanyMagazynowe.h"
#include "dSystem.h"

namespace qel {

void AddDemoDrugKitPosting(Connection& connection, Transaction& tr, int year)
{
    // The highest KLUCZ wins, so when the year has several such issues the one added last is
    // posted.
    const Variant wydanie = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM OBROTYMAGAZYNU WHERE PRZYCH_ROZCH = '-' AND "
                                           "TYP_DOKUM = 'RW' AND PODTYP_DOKUM = 'PLP' AND ROK = ? ORDER BY KLUCZ DESC",
                                       {Variant(year)});
    const Variant definicja = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND "
                                             "TYP = 'E' AND RODZAJ = 'RW' ORDER BY KLUCZ",
                                         {Variant(year)});
    if (wydanie.IsNull() || definicja.IsNull())
        return;
    const std::int64_t rw = wydanie.AsInteger();
    // ORYGINAL holds the key of the issue a document was made from, which is what makes a second
    // run stop here instead of posting twice.
    if (!QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE ORYGINAL = ? AND TYP = 'E'", {Variant(rw)})
             .IsNull())
        return;
    const std::int64_t zaklad = QueryValue(tr, "SELECT ZAKLAD FROM OBROTYMAGAZYNU WHERE KLUCZ = ?", {Variant(rw)}).AsInteger();
    const int miesiac =
        static_cast<int>(QueryValue(tr, "SELECT MIESIAC FROM OBROTYMAGAZYNU WHERE KLUCZ = ?", {Variant(rw)}).AsInteger());
    const Variant data = QueryValue(tr, "SELECT DATA_WYST FROM OBROTYMAGAZYNU WHERE KLUCZ = ?", {Variant(rw)});

    // The accounting document of the issue, then its lines by the
    // definition through the accounting and warehouse modules, all in the
    // demonstration's transaction.
    const std::int64_t dokument = QueryValue(tr, "SELECT KLUCZ FROM DAJ_DOKUMENTYKSIEGOWE").AsInteger();
    // The same date fills DATA_REJ, DATA_WYST, DATA_OTRZ and DATA_PLAT.
    ExecuteSql(tr,
               "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, PODMIOT_FINANSOWY, "
               "ORYGINAL, ZAKLAD, DATA_REJ, DATA_WYST, DATA_OTRZ, DATA_PLAT, WINIEN, MA, SYMBOL, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, ?, ?, 'E', 'RW', 0, ?, ?, ?, ?, ?, ?, 0, 0, 'RW/PLP', 1, CURRENT_TIMESTAMP)",
               {Variant(dokument), definicja, Variant(year), Variant(miesiac), Variant(rw), Variant(zaklad), data, data,
                data, data});
    // The lambda hands the modules the caller's transaction. The header inserted above is not
    // committed yet, so Firebird would hide it from any other transaction.
    TdmSystem system(connection, [&tr] { return &tr; });
    TRoczneDaneFinansowe roczne(system, 0, year, nullptr);
    TOpisDefDokksiegowego opis(TZrodloDefinicji{system}, definicja.AsInteger(), year);
    TdmDokumentyKsiegowe ksiegowe(system);
    // The module gets the addresses of local objects, so opis and roczne are declared before it
    // and outlive it.
    ksiegowe.UstawObiektyModulu(&opis, &roczne);
    ksiegowe.SetMiesiac(miesiac);
    ksiegowe.SetKluczDokumentu(dokument);
    TKsiegowaniaMagazynu ksiegowania(ksiegowe, opis);
    TdmStanyMagazynowe stany(system);
    TdmDokumentyMagazynowe dokumenty(system);
    dokumenty.dmStanyMagazynowe = &stany;
    dokumenty.dmDokumentyKsiegowe = &ksiegowania;
    dokumenty.SetTypMaterialu("L");
    dokumenty.SetMagazyn(zaklad);
    dokumenty.SetRok(year);
    dokumenty.SetMiesiac(miesiac);
    // These three values repeat the filter that chose the issue above; change them together.
    dokumenty.Przych_rozch = "-";
    dokumenty.Typ_dokum = "RW";
    dokumenty.PodTyp_dokum = "PLP";
    dokumenty.ObrotyMagazynuOtworz(rw);
    dokumenty.PozycjaObrotuOtworz(rw);
    dokumenty.DekretujDokumentObrotu();

    // The kit's month stays open until it is closed: a demo made after the
    // month of the kit's day (in January for December's) keeps the kit's
    // processed month at that day's, so the office still shows it.
    const Variant biezacy = QueryValue(tr, "SELECT FIRST 1 ROK * 100 + MIESIAC FROM SYSTEM WHERE BIEZACY = 'T'");
    // Year and month become one comparable number: a kit of December 2025 gives 202512, which is
    // below 202601, so the setting is written in January 2026.
    if (!biezacy.IsNull() && year * 100 + miesiac < biezacy.AsInteger()) {
        // The whole text is written back, so it has to start from the stored one or the other
        // settings would be lost.
        TQelParamList zmienne(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        zmienne.WriteAsInteger(std::to_string(zaklad), "RokPrzetwarzany", year);
        zmienne.WriteAsInteger(std::to_string(zaklad), "MiesiacPrzetwarzany", miesiac);
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(zmienne.GetParamText())});
    }
}

// Uses the filter of AddDemoDrugKitPosting without the year and goes by the highest KLUCZ, not by
// the highest ROK.
int DemoDrugKitYear(Transaction& tr)
{
    const Variant rok = QueryValue(tr, "SELECT FIRST 1 ROK FROM OBROTYMAGAZYNU WHERE PRZYCH_ROZCH = '-' AND "
                                       "TYP_DOKUM = 'RW' AND PODTYP_DOKUM = 'PLP' ORDER BY KLUCZ DESC");
    return rok.IsNull() ? 0 : static_cast<int>(rok.AsInteger());
}

} // namespace qel
