// Posting an asset document into the accounting document it belongs to:
// each item over the definition's lines (KsiegowanieSrodkow), its booking
// data written as booking lines, the whole run in one transaction.
#include "dSrodki.h"

#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "SumySrodka.h"

#include <iterator>

namespace qel {

namespace {

constexpr const char* kKwotyPozycji[] = {"WPRZYCHOD",  "WROZCHOD",  "APRZYCHOD", "AROZCHOD", "WPRZYCHOD1",
                                         "WROZCHOD1",  "APRZYCHOD1", "AROZCHOD1", "VAT",      "BRUTTO",
                                         "AKUP",       "ANKUP",     "ANKUP8"};
constexpr const char* kUdzialySrodka[] = {"Proc_kup",         "Proc_nkup",        "Proc_nkup8",       "Proc_reszta",
                                          "Proc_kup_reszta",  "Proc_nkup_reszta", "Proc_nkup8_reszta"};

} // namespace

srodki::PozycjaDekretu TdmSrodki::PozycjaDoDekretu(bool zUdzialami)
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    srodki::PozycjaDekretu w;
    w.Srodek = FieldInt(p, "SRODEKWEWIDENCJI");
    w.TypVat = TrimmedText(p, "TYPVAT");
    for (const char* pole : kKwotyPozycji)
        w.Kwoty[pole] = FieldDecimal(p, pole, 2);
    if (w.Srodek > 0 && SrodkiTrwale.Active() && !SrodkiTrwale.IsEmpty()) {
        TQelClientDataSet& s = SrodkiTrwale;
        w.Podzial = TrimmedText(s, "PODZIAL");
        w.Ksiegowosc = TrimmedText(s, "KSIEGOWOSC");
        w.Bilansowy = TrimmedText(s, "BILANSOWY");
        w.Bilansowy1 = TrimmedText(s, "BILANSOWY1");
        w.TypAmo = TrimmedText(s, "TYP_AMO");
        w.TypAmo1 = TrimmedText(s, "TYP_AMO1");
        w.NrInwent = FieldText(s, "NR_INWENT");
        if (zUdzialami) {
            // The asset's shares at the document's period, as its calculated
            // fields give them (5 places).
            const int rok = static_cast<int>(FieldInt(DokumentySrodkow, "ROK"));
            const int miesiac = static_cast<int>(FieldInt(DokumentySrodkow, "MIESIAC"));
            const srodki::CzesciWartosci c = srodki::CzesciZDanych(FieldText(s, "DANE"));
            const srodki::ProcentySrodka pr =
                srodki::ProcentyWartosci(SumyBiezacego(rok, miesiac).plany[0].wartOgolem.ToDouble(),
                                         c.wkup.ToDouble(), c.wnkup.ToDouble(), c.wnkup8.ToDouble(), 5);
            const double udzialy[] = {pr.procKup,        pr.procNkup,       pr.procNkup8,     pr.procReszta,
                                      pr.procKupReszta,  pr.procNkupReszta, pr.procNkup8Reszta};
            for (std::size_t i = 0; i < std::size(kUdzialySrodka); ++i)
                w.Procenty[kUdzialySrodka[i]] = Decimal::FromDouble(udzialy[i], 5);
        }
    }
    if (w.Srodek > 0 && Indeks.Active() && !Indeks.IsEmpty()) {
        w.Grupa = TrimmedText(Indeks, "GRUPA");
        w.Kst = TrimmedText(Indeks, "SWW");
        w.Nazwa = FieldText(Indeks, "NAZWA");
    }
    return w;
}

std::vector<srodki::KontoSrodka> TdmSrodki::KontaDoDekretu(std::int64_t srodek, int rok)
{
    std::vector<srodki::KontoSrodka> konta;
    if (srodek <= 0)
        return konta;
    query_.QuickExecSQL("SELECT * FROM KontaSrodkow WHERE SrodekTrwaly = ? AND rok = ? ORDER BY Lp", {},
                        {Variant(srodek), Variant(rok)});
    for (query_.First(); !query_.Eof(); query_.Next()) {
        srodki::KontoSrodka k;
        k.TypDotyczy = TrimmedText(query_, "TYPDOTYCZY");
        k.Dotyczy = FieldInt(query_, "DOTYCZY");
        k.Klucze = TrimmedText(query_, "KLUCZE");
        k.Procent = FieldDecimal(query_, "PROCENT", 6);
        k.Strona = TrimmedText(query_, "STRONA");
        k.Ewidencja = TrimmedText(query_, "EWIDENCJA");
        k.Znak = TrimmedText(query_, "ZNAK");
        konta.push_back(std::move(k));
    }
    query_.Close();
    return konta;
}

void TdmSrodki::DekretujDokument(const std::function<void(const std::string&)>& ACalculateDescription,
                                 bool ATylkoBiezacaPozycja)
{
    AssetAccountingDocuments& ksiegowe = *dmDokumentyKsiegowe;
    // 1. The accounting document's period and VAT period, the header's unit,
    // source unit and firm, the module's kind and the document's symbol.
    srodki::DokumentDekretu d = ksiegowe.PostingDocument();
    TQelClientDataSet& h = DokumentySrodkow;
    d.Rodzaj = Typ_naliczenia;
    d.OpisDokumentu = FieldText(h, "OpisDokumentu");
    d.Zaklad = FieldInt(h, "ZAKLAD");
    d.ZakladPoch = FieldInt(h, "ZAKLAD_POCH");
    d.Firma = FieldInt(h, "FIRMA");
    const std::vector<srodki::LiniaDekretu> linie = ksiegowe.PostingLines();
    srodki::OdbiorcaDekretu& odbiorca = ksiegowe.PostingReceiver();
    // 2. - 4. Every item (or the current one) posted and written, its
    // booking data dropped before the next.
    ksiegowe.ClearBookings();
    // The asset's shares are read only when a line asks for one.
    bool udzialy = false;
    for (const srodki::LiniaDekretu& l : linie)
        udzialy = udzialy || (d.Rodzaj != "A" && l.Dane.find("Procent_kup") != std::string::npos);
    const auto pozycja = [&] {
        AktywujSrodekPozycji();
        const srodki::PozycjaDekretu p = PozycjaDoDekretu(udzialy);
        srodki::DekretujPozycje(d, p, linie, KontaDoDekretu(p.Srodek, d.Rok), odbiorca);
        ksiegowe.Post(ACalculateDescription);
        ksiegowe.ClearBookings();
    };
    try {
        work_.Run([&] {
            if (ATylkoBiezacaPozycja) {
                pozycja();
                return;
            }
            for (PozycjeDokSrodkow.First(); !PozycjeDokSrodkow.Eof(); PozycjeDokSrodkow.Next())
                pozycja();
        });
    } catch (...) {
        // The transaction took every booking line of the run back.
        ksiegowe.ClearBookings();
        throw;
    }
}

} // namespace qel
