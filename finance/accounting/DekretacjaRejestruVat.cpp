// Posting of a VAT register item by a correction document's definition:
// each item of the definition whose conditions the register item meets
// adds the amount it names (gross, net, VAT, its parts or one rate's),
// signed and shared out by percentages, to its booking data: apportioned
// over the units of an auxiliary record or booked directly to the subject
// the rules choose. The document module posts the booking data afterwards.
#include "dRejestryVAT.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelEwidencjaPomocnicza.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"

namespace qel {

namespace {

constexpr int kSkalaProcentu = 6;

Decimal R(const Decimal& d) { return d.Rescaled(2); }

// The item's amount that a definition item's amount code names.
Decimal KwotaPozycji(const std::string& typKwoty, TQelClientDataSet& p)
{
    const std::string stawka = TrimmedText(p, "TYPVAT");
    if (typKwoty == "B_")
        return FieldDecimal(p, "BRUTTO");
    if (typKwoty == "N_")
        return FieldDecimal(p, "NETTO");
    if (typKwoty == "V_")
        return FieldDecimal(p, "VAT");
    if (typKwoty == "VK_")
        return FieldDecimal(p, "VAT_KOSZTY");
    if (typKwoty == "VO_")
        return Decimal::Difference(FieldDecimal(p, "VAT"), FieldDecimal(p, "VAT_KOSZTY"), 2);
    if (typKwoty.size() == 2 && typKwoty[1] != '_' && (typKwoty[0] == 'N' || typKwoty[0] == 'V'))
        return typKwoty.substr(1) == stawka ? FieldDecimal(p, typKwoty[0] == 'N' ? "NETTO" : "VAT") : Decimal(0, 2);
    return Decimal(0, 2);
}

} // namespace

void TdmRejestryVAT::DekretujPozycjeRejestru(TdmDokumentyKsiegowe& oryginal)
{
    // The booking data are posted by the caller in its transaction; nothing
    // here may be committed behind it.
    if (!system_.WriteTransactionOpen())
        throw Error(KomunikatyPozycji::BezTransakcji);
    TQelClientDataSet& p = PozycjeRejestruVAT;
    if (!dokumenty_ || !dokumenty_->OpisDefDokksiegowego() || !Biezacy(p) || !Biezacy(RejestryVAT))
        return;
    TdmDokumentyKsiegowe& korekta = *dokumenty_;
    // The definition's booking data are the posting's work area, filled here
    // for the module that holds the definition to post.
    TOpisDefDokksiegowego& definicja = const_cast<TOpisDefDokksiegowego&>(*korekta.OpisDefDokksiegowego());
    TQelClientDataSet& h = korekta.DokumentyKsiegowe;
    const int rok = static_cast<int>(FieldInt(h, "ROK")), miesiac = static_cast<int>(FieldInt(h, "MIESIAC"));
    const TDateTime D = PeriodFirstDay(rok, miesiac);
    const TDateTime P =
        PeriodFirstDay(static_cast<int>(FieldInt(p, "VATROK")), static_cast<int>(FieldInt(p, "VATMIESIAC")));
    TQelClientDataSet& o = oryginal.DokumentyKsiegowe;
    const std::string typ = TrimmedText(o, "TYP"), typDotyczy = TrimmedText(o, "TYPDOTYCZY");
    const std::int64_t definicjaOryginalu = FieldInt(o, "DEFINICJA");
    const std::int64_t S = typDotyczy == "K" ? FieldInt(o, "FIRMA") : typDotyczy == "C" ? FieldInt(o, "PACJENT") : 0;
    const std::int64_t U = FieldInt(o, "ZAKLAD");
    const std::int64_t k1 = FieldInt(o, "KLASYFIKACJA1"), k2 = FieldInt(o, "KLASYFIKACJA2"),
                       k3 = FieldInt(o, "KLASYFIKACJA3");
    const std::int64_t dzialanie = FieldInt(RejestryVAT, "DZIALANIE");
    const std::string vatTyp = TrimmedText(p, "VATTYP"), dlaUrzedu = TrimmedText(p, "DLAURZEDU"),
                      wiersz = TrimmedText(p, "WIERSZVAT7");
    const std::string symbol = korekta.SymbolDekretacji();
    const Decimal sto(100, 0);
    // The running split: the base amount, what was given of it, the
    // percentage reached.
    Decimal baza(0, 2), przydzielone(0, 2), procentDotad(0, kSkalaProcentu);
    const Decimal zero(0, 2);
    for (const std::unique_ptr<TOpisPozDefDokksiegowego>& L : definicja.Skladniki) {
        if (!L->DoKsiegowania)
            continue;
        if (const std::string t = Trim(L->TypVatu); !t.empty()) {
            if (!((t == "-" && P < D) || (t == "0" && P == D) || (t == "+" && P > D)))
                continue;
        }
        if (!Trim(L->TypRejestruVat).empty() && Trim(L->TypRejestruVat) != typ)
            continue;
        if (const std::string dz = Trim(L->DzialanieRejestruVat); !dz.empty()) {
            if (!((dz == "0" && dzialanie == 0) || (dz == "1" && dzialanie == 1)))
                continue;
        }
        if (L->RejestrVat != 0 && L->RejestrVat != definicjaOryginalu)
            continue;
        if (!Trim(L->DotyczyVat).empty() && Trim(L->DotyczyVat) != vatTyp)
            continue;
        if (!Trim(L->DlaUrzedu).empty() && Trim(L->DlaUrzedu) != dlaUrzedu)
            continue;
        if (!Trim(L->WierszVat7).empty() && Trim(L->WierszVat7) != wiersz)
            continue;
        const std::string typLinii = Trim(L->TypDotyczy);
        if ((typLinii == "K" || typLinii == "C") && typLinii != typDotyczy)
            continue;
        Decimal kwota = R(KwotaPozycji(Trim(L->TypKwoty), p));
        if (kwota.IsZero())
            continue;
        if (Trim(L->Znak) == "-")
            kwota = kwota.Negated();
        if (L->Procent > 0) {
            const Decimal procent = Decimal::FromDouble(L->Procent, kSkalaProcentu);
            const Decimal c = Decimal::Sum(procent, procentDotad, 2);
            Decimal q = procent;
            if (baza.IsZero() || !(kwota == baza) || sto < c)
                przydzielone = zero;
            else
                q = c.Rescaled(kSkalaProcentu);
            const Decimal czesc = q < sto ? Decimal::Quotient(Decimal::Product(kwota, procent, 8), sto, 2)
                                          : Decimal::Difference(kwota, przydzielone, 2);
            przydzielone = Decimal::Sum(przydzielone, czesc, 2);
            baza = kwota;
            procentDotad = q;
            kwota = czesc;
        }
        TDaneDoKsiegowania& dane = definicja.DaneDoKsiegowania(*L);
        dane.Symbol = symbol;
        dane.Opis = "Dekretacja korekt VAT";
        const Decimal bezKwoty(0, kSkalaPozycji);
        if (Trim(dane.Operacja) != "Ksg") {
            dane.Kwota = Decimal::Sum(dane.Kwota, kwota, 2);
            const bool ker = Trim(dane.Operacja) == "KER";
            OtworzEwidencjePomocnicza(query_, L->Ewidencja, rok, Trim(dane.Operacja) == "KEM" ? miesiac : 1, miesiac);
            std::vector<std::pair<std::int64_t, Decimal>> ilosci;
            if (query_.Active())
                for (query_.First(); !query_.Eof(); query_.Next())
                    ilosci.emplace_back(query_.Fields(0).AsInteger(),
                                        query_.Fields(1).IsNull() ? bezKwoty
                                                                  : query_.Fields(1).Value().AsDecimal(kSkalaPozycji));
            query_.Close();
            for (const auto& [jednostka, ilosc] : ilosci)
                if (bezKwoty < ilosc || (ker && ilosc < bezKwoty))
                    dane.PozycjaKsiegowania("M", jednostka, L->Klucze, k1, k2, k3, ilosc, bezKwoty, "", "", 0,
                                            bezKwoty, "", "");
            continue;
        }
        std::string typPodmiotu;
        std::int64_t podmiot = 0;
        if (typLinii == "M" && L->Dotyczy == 0 && U >= 1) {
            typPodmiotu = "M";
            podmiot = U;
        } else if (typLinii == "M" && L->Dotyczy >= 1) {
            typPodmiotu = "M";
            podmiot = L->Dotyczy;
        } else if ((typLinii == "K" || typLinii == "C") && L->Dotyczy == 0 && S >= 1) {
            typPodmiotu = typLinii;
            podmiot = S;
        } else if (!typLinii.empty() && L->Dotyczy > 0) {
            typPodmiotu = typLinii;
            podmiot = L->Dotyczy;
        } else if (!typLinii.empty()) {
            continue;   // a subject is required and none is known
        }
        dane.PozycjaKsiegowania(typPodmiotu, podmiot, L->Klucze, k1, k2, k3, Decimal(1, 0).Rescaled(kSkalaPozycji),
                                kwota.Rescaled(kSkalaPozycji), "", "", 0, bezKwoty, "", "");
    }
}

} // namespace qel
