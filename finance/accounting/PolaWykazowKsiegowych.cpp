#include "PolaWykazowKsiegowych.h"

#include "PlanKont.h"
#include "PolaLiczone.h"
#include "PolaDokumentowKsiegowych.h"
#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelText.h"
#include "SymboleDokumentow.h"

namespace qel {

namespace {

namespace S = StanLiczenia;

using PolaLiczone::Moze;
using PolaLiczone::Ustaw;

// A date of the query's row into the field; an empty one leaves it empty.
void UstawDate(TQelFields& f, const char* pole, TQelClientDataSet& q, const char* kolumna)
{
    TQelField* p = f.FindField(pole);
    if (!p)
        return;
    const DataSetField& d = q.FieldByName(kolumna);
    if (!d.IsNull())
        p->SetAsDateTime(d.AsDateTime());
}

Decimal Kwota(TQelFields& f, const char* pole) { return HasField(f, pole) ? FieldDecimal(f, pole) : Decimal(0, 2); }

Decimal KwotaWiersza(TQelClientDataSet& q, const char* kolumna)
{
    const DataSetField& d = q.FieldByName(kolumna);
    return d.IsNull() ? Decimal(0, 2) : Decimal::FromDouble(d.AsFloat(), 2);
}

Variant Int(std::int64_t v) { return Variant(v); }

} // namespace

void ObliczPolaWykazuSald(TQelFields& f, TKontekstPol& k, TPlanKont* plan, const TZrodlaWykazuSald& zrodla)
{
    TQelClientDataSet& q = k.Query;
    TSaldoWykazu saldo{f.IntOf("SALDO"),
                       f.IntOf("PODMIOT_FINANSOWY"),
                       Trim(f.TextOf("TYPDOTYCZY")),
                       f.IntOf("DOTYCZY"),
                       Trim(f.TextOf("KLUCZE")),
                       Trim(f.TextOf("SYMBOL"))};
    const std::int64_t pierwszy = f.IntOf("MKLUCZ");
    // A balance brought forward: the closing document its opening items
    // stand for.
    std::int64_t bz = 0;
    if (HasField(f, "MINMIES") && f.IntOf("MINMIES") == 0) {
        ++k.Zapytania;
        DataSetField* b = q.QuickExecSQL("SELECT MIN(P.BZ_Dokument) AS B FROM Pozycje_sald P "
                                         "WHERE P.Miesiac = 0 AND P.Saldo = ?",
                                         "B", {Int(saldo.Saldo)});
        bz = b && !b->IsNull() ? b->AsInteger() : 0;
        q.Close();
    }
    if (Moze(f, "Data_plat") || Moze(f, "Data_wyst") || Moze(f, "Data_otrz")) {
        ++k.Zapytania;
        q.QuickExecSQL(std::string("SELECT MAX(P.Data_wyst) AS DW, MAX(P.Data_otrz) AS DO, MAX(P.Data_plat) AS DP "
                                   "FROM Pozycje_sald P WHERE P.Saldo = ? AND ") +
                           (bz > 0 ? "P.BZ_Dokument = ?" : "P.Dokument = ?"),
                       {}, {Int(saldo.Saldo), Int(bz > 0 ? bz : pierwszy)});
        if (!q.IsEmpty()) {
            UstawDate(f, "Data_wyst", q, "DW");
            UstawDate(f, "Data_otrz", q, "DO");
            UstawDate(f, "Data_plat", q, "DP");
        }
        q.Close();
    }
    if (Moze(f, "Przelew") || Moze(f, "PrzelewVat")) {
        const auto [kwota, vat] =
            zrodla.OtwartePrzelewy ? zrodla.OtwartePrzelewy(saldo) : std::pair{Decimal(0, 2), Decimal(0, 2)};
        Ustaw(f, "Przelew", kwota);
        Ustaw(f, "PrzelewVat", vat);
    }
    ++k.Zapytania;
    q.QuickExecSQL("SELECT DK.Zaklad, DK.Definicja, DK.Rok, DK.Miesiac, DK.Oryginal, DK.Typ, DK.Typ_dokum, "
                   "DK.Nr_dokum, DK.VatKorekta, DK.Data_rej, DK.Dane, DK.Vat, DK.Zbiorczo "
                   "FROM DokumentyKsiegowe DK JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND "
                   "DF.Rok = DK.Rok WHERE DK.Klucz = ?",
                   {}, {Int(pierwszy)});
    if (!q.IsEmpty()) {
        const bool korekta = TrimmedText(q, "VATKOREKTA") == "T";
        const std::string typ = UpperCase(TrimmedText(q, "TYP"));
        const Decimal vatDokumentu = KwotaWiersza(q, "VAT");
        UstawDate(f, "Data_rej", q, "DATA_REJ");
        Ustaw(f, "Zbiorczo", TrimmedText(q, "ZBIORCZO"));
        const TQelParamList dane(FieldText(q, "DANE"));
        const std::string platnosc = Trim(dane.ReadAsString("Ogolne", "TypPlatnosci"));
        Ustaw(f, "TypPlatnosci", platnosc);
        Ustaw(f, "OpisPlatnosci",
              k.Params && !platnosc.empty() ? k.Params->ReadAsString("TypyPlatnosci", platnosc) : std::string());
        // The symbol's look-ups close the query: everything else is read first.
        Ustaw(f, "OpisDokumentu", SymbolDokumentuKsiegowegoZRekordu(q, q) + (korekta ? "/K" : ""));
        if (Moze(f, "SMAVAT") && (typ == "Z" || typ == "F" || typ == "R" || bz >= 1)) {
            Decimal v = vatDokumentu;
            if (bz != 0) {
                ++k.Zapytania;
                q.QuickExecSQL("SELECT SUM(Vat_bz) AS V FROM Pozycje_sald WHERE Saldo = ? AND Miesiac = 0", {},
                               {Int(saldo.Saldo)});
                v = q.IsEmpty() ? Decimal(0, 2) : KwotaWiersza(q, "V");
            }
            const Decimal zaplacony =
                zrodla.VatZaplaconyKasaBankiem ? zrodla.VatZaplaconyKasaBankiem(saldo.Saldo) : Decimal(0, 2);
            Ustaw(f, "SMAVAT", Decimal::Difference(v, zaplacony, 2));
        }
    }
    q.Close();
    const TQelParamList* stan = f.QelDataSetCustomState();
    if (stan && stan->ReadAsBoolean(S::Sekcja, S::GrupowePodmioty, false)) {
        Ustaw(f, "OpisPodmiotu", NazwaIAdresFirmy(saldo.Podmiot, zrodla.Zmienne));
        std::string dotyczy;
        NazwaIAdresPodmiotu(saldo.TypDotyczy, saldo.Dotyczy, dotyczy);
        Ustaw(f, "OpisDotyczy", dotyczy);
    } else if (Moze(f, "SymbolKonta")) {
        Ustaw(f, "SymbolKonta",
              plan ? plan->SymbolKontaZKluczy(saldo.Klucze, saldo.TypDotyczy, saldo.Dotyczy) : std::string());
    }
    const Decimal waluta = Decimal::Difference(Kwota(f, "WWINIEN"), Kwota(f, "WMA"), 2);
    const std::string kraj = Trim(f.TextOf("WKRAJ"));
    Ustaw(f, "WOpis",
          !waluta.IsZero() && !kraj.empty()
              ? (waluta < Decimal(0, 2) ? waluta.Negated() : waluta).ToString() + " " + kraj
              : std::string());
    Ustaw(f, "SSaldo", Decimal::Difference(Kwota(f, "SWINIEN"), Kwota(f, "SMA"), 2));
}

} // namespace qel
