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

#include <algorithm>
#include <cmath>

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

namespace {

std::string Polacz(std::string a, const std::string& separator, const std::string& b)
{
    AppendWithSeparator(a, separator, b);
    return a;
}

// Postal code and town, then the street, the house and the flat.
std::string Adres(TQelFields& f, const std::string& p)
{
    std::string a = Trim(Trim(f.TextOf(p + "ADRKODPOCZTOWY")) + " " + Trim(f.TextOf(p + "ADRMIEJSCOWOSC")));
    a = Polacz(a, ", ", Trim(f.TextOf(p + "ADRULICA")));
    a = Polacz(a, " ", Trim(f.TextOf(p + "ADRDOM")));
    return Polacz(a, " m. ", Trim(f.TextOf(p + "ADRLOKAL")));
}

Decimal Liczba(const TQelParamList& s, const char* klucz)
{
    const auto d = Decimal::Parse(s.ReadAsString(StanLiczenia::Sekcja, klucz, "0"));
    return d ? *d : Decimal(0, 2);
}

} // namespace

std::string NaleznoscCzyZobowiazanie(bool PozycjeN, bool PozycjeZ, const std::string& TypPierwszego,
                                     const Decimal& WinienPierwszej, const Decimal& MaPierwszej,
                                     const Decimal& SWinien)
{
    const Decimal zero(0, 2);
    if (PozycjeN != PozycjeZ)
        return PozycjeN ? "N" : "Z";
    if (TypPierwszego == "K" || TypPierwszego == "B")
        return zero < Decimal::Difference(WinienPierwszej, MaPierwszej, 2) ? "Z" : "N";
    if (zero < WinienPierwszej)
        return "N";
    if (zero < MaPierwszej)
        return "Z";
    return zero < SWinien ? "N" : "Z";
}

void ObliczPolaWykazuPozycjiSald(TQelFields& f, TKontekstPol& k, TPlanKont* plan, const TZrodlaWykazuSald& zrodla)
{
    namespace S = StanLiczenia;
    TQelClientDataSet& q = k.Query;
    TQelParamList* stan = f.QelDataSetCustomState();
    if (!stan)
        return;
    const std::string typ = UpperCase(Trim(f.TextOf("TYPDOTYCZY")));
    if (typ == "K") {
        Ustaw(f, "Nazwa", Trim(f.TextOf("FR_NAZWA")));
        Ustaw(f, "Adres", Adres(f, "FR_"));
        Ustaw(f, "Identyfikator", Trim(f.TextOf("FR_NIP")));
    } else if (typ == "C") {
        Ustaw(f, "Nazwa", Trim(Trim(f.TextOf("NAZWISKO")) + " " + Trim(f.TextOf("IMIE"))));
        Ustaw(f, "Adres", Adres(f, ""));
        Ustaw(f, "Identyfikator", Trim(f.TextOf("PESEL")));
    } else if (typ == "P") {
        Ustaw(f, "Nazwa", Trim(Trim(f.TextOf("OSOBYNAZWISKO")) + " " + Trim(f.TextOf("OSOBYIMIE"))));
        Ustaw(f, "Identyfikator", Trim(f.TextOf("OSOBYPESEL")));
    }
    Ustaw(f, "OpisPozycji", Polacz(Trim(f.TextOf("OPIS")), ", ", Trim(f.TextOf("OPISPK"))));
    if (Moze(f, "OpisDokumentu") || Moze(f, "TypPlatnosci")) {
        const std::int64_t bz = f.IntOf("BZ_DOKUMENT");
        ++k.Zapytania;
        q.QuickExecSQL("SELECT zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum, dane "
                       "FROM DokumentyKsiegowe WHERE klucz = ?",
                       {}, {Int(bz >= 1 ? bz : f.IntOf("DOKUMENT"))});
        if (!q.IsEmpty()) {
            const TQelParamList dane(FieldText(q, "DANE"));
            Ustaw(f, "TypPlatnosci", Trim(dane.ReadAsString("Ogolne", "TypPlatnosci")));
            Ustaw(f, "OpisDokumentu", SymbolDokumentuKsiegowegoZRekordu(q, q));
        }
        q.Close();
    }
    const TSaldoWykazu saldo{f.IntOf("SALDO"),
                             f.IntOf("PODMIOT_FINANSOWY"),
                             typ,
                             f.IntOf("DOTYCZY"),
                             Trim(f.TextOf("KLUCZE")),
                             Trim(f.TextOf("SYMBOLSALDA"))};
    const TDateTime stanNa = stan->ReadAsDate(S::Sekcja, S::StanNa, 0);
    if (stan->ReadAsString(S::Sekcja, "SALDO", "0") != std::to_string(saldo.Saldo)) {
        const auto [przelew, vatPrzelewu] =
            zrodla.OtwartePrzelewy ? zrodla.OtwartePrzelewy(saldo) : std::pair{Decimal(0, 2), Decimal(0, 2)};
        ++k.Zapytania;
        q.QuickExecSQL("SELECT PS.dokument, PS.miesiac, PS.TypPozycji, PS.Winien, PS.Ma, PS.Wlt_winien, PS.Wlt_ma, "
                       "DK.Typ, DK.Data_rej FROM Pozycje_sald PS, DokumentyKsiegowe DK "
                       "WHERE PS.saldo = ? AND DK.Klucz = PS.Dokument ORDER BY PS.data_wyst",
                       {}, {Int(saldo.Saldo)});
        std::int64_t pierwszy = 0;
        int minMies = 13;
        bool sumyN = false, sumyZ = false, byl = false;
        Decimal wn1(0, 2), ma1(0, 2), own(0, 2), oma(0, 2), owwn(0, 2), owma(0, 2);
        std::string typ1;
        for (q.First(); !q.Eof(); q.Next()) {
            const std::int64_t d = FieldInt(q, "DOKUMENT");
            pierwszy = pierwszy == 0 || d < pierwszy ? d : pierwszy;
            minMies = std::min<int>(minMies, static_cast<int>(FieldInt(q, "MIESIAC")));
            const std::string tp = UpperCase(TrimmedText(q, "TYPPOZYCJI"));
            sumyN = sumyN || tp == "N";
            sumyZ = sumyZ || tp == "Z";
            if (!byl) {
                byl = true;
                wn1 = KwotaWiersza(q, "WINIEN");
                ma1 = KwotaWiersza(q, "MA");
                typ1 = UpperCase(TrimmedText(q, "TYP"));
            }
            if (stanNa == 0 || FieldDate(q, "DATA_REJ") <= stanNa + 0.99999) {
                own = Decimal::Sum(own, KwotaWiersza(q, "WINIEN"), 2);
                oma = Decimal::Sum(oma, KwotaWiersza(q, "MA"), 2);
                owwn = Decimal::Sum(owwn, KwotaWiersza(q, "WLT_WINIEN"), 2);
                owma = Decimal::Sum(owma, KwotaWiersza(q, "WLT_MA"), 2);
            }
        }
        q.Close();
        const Decimal zero(0, 2);
        const Decimal swn = oma < own ? Decimal::Difference(own, oma, 2) : zero;
        const Decimal sma = oma < own ? zero : Decimal::Difference(oma, own, 2);
        const Decimal swwn = owma < owwn ? Decimal::Difference(owwn, owma, 2) : zero;
        const Decimal swma = owma < owwn ? zero : Decimal::Difference(owma, owwn, 2);
        const std::string nalZob = NaleznoscCzyZobowiazanie(sumyN, sumyZ, typ1, wn1, ma1, swn);
        if (minMies == 0) {
            ++k.Zapytania;
            DataSetField* m = q.QuickExecSQL(
                "SELECT MIN(P.Dokument) AS F FROM Pozycje_sald P WHERE P.Podmiot_finansowy = ? AND P.Rok = ? AND "
                "P.Miesiac = 0 AND P.Klucze = ? AND P.Dotyczy = ? AND P.TypDotyczy = ? AND P.Symbol = ?",
                "F",
                {Int(saldo.Podmiot), Int(f.IntOf("ROK")), Variant(saldo.Klucze), Int(saldo.Dotyczy),
                 Variant(saldo.TypDotyczy), Variant(saldo.Symbol)});
            pierwszy = m && !m->IsNull() ? m->AsInteger() : pierwszy;
            q.Close();
        }
        ++k.Zapytania;
        DataSetField* dp = q.QuickExecSQL(
            "SELECT MAX(P.Data_plat) AS DP FROM Pozycje_sald P WHERE P.Dokument = ? AND P.Rok = ? AND "
            "P.Klucze = ? AND P.Dotyczy = ? AND P.TypDotyczy = ? AND P.Symbol = ?",
            "DP",
            {Int(pierwszy), Int(f.IntOf("ROK")), Variant(saldo.Klucze), Int(saldo.Dotyczy), Variant(saldo.TypDotyczy),
             Variant(saldo.Symbol)});
        const TDateTime dataPlat = dp && !dp->IsNull() ? dp->AsDateTime() : 0;
        q.Close();
        stan->WriteAsString(S::Sekcja, "SALDO", std::to_string(saldo.Saldo));
        for (const auto& [klucz, v] : {std::pair{"OWN", own}, std::pair{"OMA", oma}, std::pair{"OWWN", owwn},
                                       std::pair{"OWMA", owma}, std::pair{"SWN", swn}, std::pair{"SMA_", sma},
                                       std::pair{"SWWN", swwn}, std::pair{"SWMA", swma},
                                       std::pair{"PRZELEW", przelew}})
            stan->WriteAsString(S::Sekcja, klucz, v.ToString());
        stan->WriteAsString(S::Sekcja, "NAL_ZOB", nalZob);
        stan->WriteAsDate(S::Sekcja, "DATA_PLAT", dataPlat);
    } else {
        ++k.Zaoszczedzone;
    }
    Ustaw(f, "Przelew", Liczba(*stan, "PRZELEW"));
    Ustaw(f, "Nal_zob", stan->ReadAsString(S::Sekcja, "NAL_ZOB", ""));
    const TDateTime dataPlat = stan->ReadAsDate(S::Sekcja, "DATA_PLAT", 0);
    if (TQelField* p = f.FindField("SData_plat"))
        p->SetAsDateTime(dataPlat);
    for (const auto& [pole, klucz] :
         {std::pair{"OWinien", "OWN"}, std::pair{"OMa", "OMA"}, std::pair{"OWlt_Winien", "OWWN"},
          std::pair{"OWlt_Ma", "OWMA"}, std::pair{"SWinien", "SWN"}, std::pair{"SMa", "SMA_"},
          std::pair{"SWlt_Winien", "SWWN"}, std::pair{"SWlt_Ma", "SWMA"}})
        Ustaw(f, pole, Liczba(*stan, klucz));
    if (TQelField* z = f.FindField("Zalegle")) {
        const bool otwarte = Liczba(*stan, "SWN").ToString() != Liczba(*stan, "SMA_").ToString();
        if (dataPlat != 0 && stanNa > dataPlat && otwarte)
            z->SetAsInteger(static_cast<std::int64_t>(std::floor(stanNa - dataPlat + 0.5)));
        else
            z->SetAsVariant(Variant());
    }
    if (Moze(f, "SymbolKonta")) {
        if (stan->ReadAsString(S::Sekcja, "KLUCZE", "???") != saldo.Klucze) {
            stan->WriteAsString(S::Sekcja, "KLUCZE", saldo.Klucze);
            stan->WriteAsString(S::Sekcja, "SYMBOLKONTA",
                                plan ? plan->SymbolKontaZKluczy(saldo.Klucze, saldo.TypDotyczy, saldo.Dotyczy)
                                     : std::string());
        }
        Ustaw(f, "SymbolKonta", stan->ReadAsString(S::Sekcja, "SYMBOLKONTA", ""));
    }
}

} // namespace qel
