/*
 * Gathers the NFZ identification in two layers: first the program variables and the firm they
 * name, then, for a positive installation key, the row of that installation over them. Both layers
 * read through the one dataset the caller lends, so each row is copied out and closed before the
 * next is opened.
 */
#include "DaneInstalacjiNFZ.h"

#include "QelCalcFields.h"
#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelParamList.h"

namespace qel {

namespace {

struct DaneFirmy {
    std::string KodSwiadcz;
    std::string KorMail;
};

// A key of 0 or less, or a missing row, gives empty strings, which the caller can treat like empty
// columns.
DaneFirmy Firma(TQelClientDataSet& q, std::int64_t klucz)
{
    DaneFirmy d;
    if (klucz > 0 && calc::OpenRow(q, "SELECT KOD_SWIADCZ, KORMAIL FROM FIRMY WHERE KLUCZ = ?", {Variant(klucz)})) {
        d.KodSwiadcz = TrimmedText(q, "KOD_SWIADCZ");
        d.KorMail = TrimmedText(q, "KORMAIL");
        q.Close();
    }
    return d;
}

} // namespace

DaneInstalacji DaneInstalacjiNFZ(TQelClientDataSet& query, const TQelParamList* zmienne, std::int64_t AInstalacja)
{
    DaneInstalacji d;
    if (zmienne) {
        d.Oddzial = zmienne->ReadAsString("Domyslne", "KCh", "");
        d.Numer = zmienne->ReadAsString("Firma", "InstalacjaRUM", "");
        d.DlugiNumer = zmienne->ReadAsString("Firma", "InstalacjaRUMDlugi", "");
        const DaneFirmy wlasna = Firma(query, zmienne->ReadAsInteger("Firma", "Klucz", 0));
        d.KodSwiadcz = wlasna.KodSwiadcz;
        d.KorMail = wlasna.KorMail;
    }
    if (AInstalacja > 0 &&
        calc::OpenRow(query, "SELECT ODDZIAL, NUMER, DLUGI_NUMER, KOD_SWIADCZ, WLASCICIEL FROM INSTALACJE_NFZ "
                             "WHERE KLUCZ = ?",
                      {Variant(AInstalacja)})) {
        // The installation's numbers stand even when empty; its provider
        // code and its owner's mail only when given.
        d.Oddzial = TrimmedText(query, "ODDZIAL");
        d.Numer = TrimmedText(query, "NUMER");
        d.DlugiNumer = TrimmedText(query, "DLUGI_NUMER");
        if (const std::string kod = TrimmedText(query, "KOD_SWIADCZ"); !kod.empty())
            d.KodSwiadcz = kod;
        // The owner's key is taken before Close, because Firma opens its own statement on the same
        // dataset.
        const std::int64_t wlasciciel = query.FieldByName("WLASCICIEL").AsInteger();
        query.Close();
        if (const std::string mail = Firma(query, wlasciciel).KorMail; !mail.empty())
            d.KorMail = mail;
    }
    return d;
}

} // namespace qel
