// The fixed-asset module's depreciation: a month's write-off of an asset
// under a plan, the recomputation of a write-off item with its parts, and
// the repairs and modernisations of an asset.
#include "dSrodki.h"

#include "Amortyzacja.h"
#include "PozycjeSrodka.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelPolaRekordu.h"
#include "QelText.h"

#include <algorithm>

namespace qel {

srodki::SumySrodkaWynik TdmSrodki::SumyBiezacego(int rok, int miesiac)
{
    TQelClientDataSet& s = SrodkiTrwale;
    srodki::StanSrodka st;
    st.klucz = static_cast<int>(FieldInt(s, "KLUCZ"));
    st.ilosc = static_cast<int>(FieldInt(s, "ILOSC"));
    st.dataZak = FieldDate(s, "DATA_ZAK");
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string b = i == 0 ? "" : "1";
        st.wartBiezaca[i] = srodki::Kwota(s.FieldByName("WART_BIEZACA" + b).AsFloat());
        st.wartBo[i] = srodki::Kwota(s.FieldByName("WART_BO" + b).AsFloat());
        st.amortBiezaca[i] = srodki::Kwota(s.FieldByName("AMORT_BIEZACA" + b).AsFloat());
        st.amortBo[i] = srodki::Kwota(s.FieldByName("AMORT_BO" + b).AsFloat());
    }
    return srodki::SumySrodkaZBazy(query_, st, srodki::OkresSum{rok, miesiac, rokOryg_, miesiacOryg_});
}

double TdmSrodki::AmortyzacjaSrodka(std::int64_t s, int rok, int miesiac, double biezaca, const std::string& ABilans,
                                   bool nastRok, double pWart_og, double pWart_p_roku)
{
    TQelClientDataSet& r = SrodkiTrwale;
    if (!r.Active() || r.IsEmpty() || FieldInt(r, "KLUCZ") != s)
        SrodkiOtworz(s);
    if (r.IsEmpty())
        return 0;
    const std::string& b = ABilans;
    srodki::DaneAmortyzacji d;
    d.stan = TrimmedText(r, "STAN");
    d.ksiegowosc = TrimmedText(r, "KSIEGOWOSC");
    d.odMiesiacaStartu = UstawienieDefinicji("Amortyzacja", "Liczenie" + b) == "T";
    d.start = FieldDate(r, "DATA_ZAK");
    if (b == "1" && FieldDate(r, "DATA_P_UZYTK") > 0)
        d.start = FieldDate(r, "DATA_P_UZYTK");
    // A set's components are written off by the set's settings.
    const std::int64_t zestaw = FieldInt(r, "ZESTAW");
    TQelClientDataSet& zrodlo = zestaw != 0 ? query_ : r;
    if (zestaw != 0)
        query_.QuickExecSQL("SELECT * FROM SRODKITRWALE WHERE KLUCZ = ?", {}, {Variant(zestaw)});
    d.plan.bilansowy = TrimmedText(zrodlo, "BILANSOWY" + b);
    d.plan.amortyzacja = TrimmedText(zrodlo, "AMORTYZACJA" + b);
    d.plan.sezonowy = TrimmedText(zrodlo, "SEZONOWY" + b);
    d.plan.poczSezonu = static_cast<int>(FieldInt(zrodlo, "POCZ_SEZONU" + b));
    d.plan.dlugoscSezonu = static_cast<int>(FieldInt(zrodlo, "DLUGOSC_SEZONU" + b));
    d.plan.stawka = zrodlo.FieldByName("STAWKA" + b).AsFloat();
    d.plan.przyspieszenie = zrodlo.FieldByName("PRZYSPIESZENIE" + b).AsFloat();
    if (zestaw != 0)
        query_.Close();
    d.wartBo = r.FieldByName("WART_BO" + b).AsFloat();
    d.wartPoczRoku = r.FieldByName("WART_POCZ_ROKU" + b).AsFloat();
    d.wartBiezaca = r.FieldByName("WART_BIEZACA" + b).AsFloat();
    d.amortBiezaca = r.FieldByName("AMORT_BIEZACA" + b).AsFloat();
    d.podstawaAmort = r.FieldByName("PODSTAWA_AMORT" + b).AsFloat();
    d.okresPrzetwarzany = rok == rokOryg_ && miesiac == miesiacOryg_;
    if (d.okresPrzetwarzany && !d.odMiesiacaStartu) {
        const srodki::SumyPlanu sumy = SumyBiezacego(rok, miesiac).plany[b == "1" ? 1 : 0];
        d.wartBm = sumy.wartBm.ToDouble();
        d.amortOgolem = sumy.amortOgolem.ToDouble();
    }
    return srodki::AmortyzacjaMiesiaca(d, rok, miesiac, biezaca, nastRok, pWart_og, pWart_p_roku);
}

void TdmSrodki::AmortyzacjaPozycji()
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    const std::int64_t srodek = FieldInt(p, "SRODEKWEWIDENCJI");
    const int rok = static_cast<int>(FieldInt(DokumentySrodkow, "ROK"));
    const int miesiac = static_cast<int>(FieldInt(DokumentySrodkow, "MIESIAC"));
    const double a = AmortyzacjaSrodka(srodek, rok, miesiac, p.FieldByName("APRZYCHOD").AsFloat(), "", false, 0, 0);
    const double a1 = AmortyzacjaSrodka(srodek, rok, miesiac, p.FieldByName("APRZYCHOD1").AsFloat(), "1", false, 0, 0);
    if (!Editing(p))
        p.Edit();
    p.FieldByName("APRZYCHOD").SetAsFloat(a);
    p.FieldByName("APRZYCHOD1").SetAsFloat(a1);
    // The parts follow the asset's percentages at the document's period.
    const srodki::CzesciWartosci c = srodki::CzesciZDanych(FieldText(SrodkiTrwale, "DANE"));
    const srodki::ProcentySrodka pr =
        srodki::ProcentyWartosci(SumyBiezacego(rok, miesiac).plany[0].wartOgolem.ToDouble(), c.wkup.ToDouble(),
                                 c.wnkup.ToDouble(), c.wnkup8.ToDouble(), 5);
    const srodki::CzesciAmortyzacji czesci = srodki::PodzialAmortyzacji(
        a, {pr.procKup, pr.procNkup, pr.procNkup8}, {c.wkup.ToDouble(), c.wnkup.ToDouble(), c.wnkup8.ToDouble()},
        {c.akup.ToDouble(), c.ankup.ToDouble(), c.ankup8.ToDouble()},
        {p.FieldByName("AKUP").AsFloat(), p.FieldByName("ANKUP").AsFloat(), p.FieldByName("ANKUP8").AsFloat()});
    p.FieldByName("AKUP").SetAsFloat(czesci.czesci[0]);
    p.FieldByName("ANKUP").SetAsFloat(czesci.czesci[1]);
    p.FieldByName("ANKUP8").SetAsFloat(czesci.czesci[2]);
}

void TdmSrodki::WyliczRemontyModernizacje(std::int64_t ASrodek)
{
    if (!Remonty.Active())
        Remonty.CreateDataSet();
    Remonty.EmptyDataSet();
    Remonty.Append();
    if (wyrazenieNapraw_.empty() && wyrazenieModernizacji_.empty()) {
        Remonty.Post();
        return;
    }
    if (!wyrazenia_)
        FunkcjaNiedostepna("wyrażenia księgowe");
    AccountingExpressions& w = *wyrazenia_;
    const std::int64_t naprawy = wyrazenieNapraw_.empty() ? 0 : w.FindExpressionKey(wyrazenieNapraw_);
    const std::int64_t modernizacje = wyrazenieModernizacji_.empty() ? 0 : w.FindExpressionKey(wyrazenieModernizacji_);
    const auto wartosc = [&](std::int64_t klucz, TDateTime od, TDateTime doDnia, int doMiesiaca) {
        return klucz == 0 ? 0.0
                          : w.ExpressionValue(klucz, od, doDnia, 0, doMiesiaca, "R", ASrodek).ToDouble();
    };
    const TDateTime poczatek = PeriodFirstDay(rok_, 1);
    w.StartCalculation();
    const double tr = wartosc(naprawy, poczatek, PeriodLastDay(rok_, 12) + 1, 12);
    const double tm = wartosc(modernizacje, poczatek, PeriodLastDay(rok_, 12) + 1, 12);
    w.StartCalculation();
    const double br = wartosc(naprawy, poczatek, PeriodLastDay(rok_, 1) + 1, 0);
    const double bm = wartosc(modernizacje, poczatek, PeriodLastDay(rok_, 1) + 1, 0);
    Remonty.FieldByName("RemontyOgolem").SetAsFloat(tr);
    Remonty.FieldByName("RemontyBRok").SetAsFloat(RoundValue(2, tr - br));
    Remonty.FieldByName("ModernizacjeOgolem").SetAsFloat(tm);
    Remonty.FieldByName("ModernizacjeBRok").SetAsFloat(RoundValue(2, tm - bm));
    Remonty.Post();
}

// ---------------------------------------------------------------------------
// The projection of the write-offs

void TdmSrodki::TabelaDlaSrodkaOtwarcie()
{
    if (!Tabela.Active()) {
        Tabela.CreateDataSet();
        UstawFormatKwot(Tabela);
    }
    Tabela.EmptyDataSet();
    Tabela.Append();
}

void TdmSrodki::TabelaDlaSrodkaBiezace(TQelClientDataSet& ds)
{
    KopiujPolaRekordu(ds, Tabela, "", false, false, "", false, true);
}

void TdmSrodki::TabelaDlaSrodkaSymulacja(std::int64_t ASrodek, double& APrzychod, double& APrzychod1,
                                         int AOstMiesiac, int AOstMiesiac1)
{
    const auto pole = [&](const std::string& nazwa) { return Tabela.FieldByName(nazwa).AsFloat(); };
    const std::string plany[2] = {"", "1"};
    double ap[2] = {0, 0}, ct[2] = {0, 0};
    const auto umorzony = [&](int i) {
        return pole("Amort_ogolem" + plany[i]) + ap[i] + ct[i] >= pole("Wart_ogolem" + plany[i]);
    };
    // One projected month of a plan, added to its sum (and stored in its
    // month field when asked).
    const auto miesiac = [&](int i, int rok, int m, bool nastRok, bool zapisz) {
        double kwota = 0;
        if (!umorzony(i)) {
            const std::string& b = plany[i];
            const double bo = pole("Wart_ogolem_BO" + b);
            kwota = AmortyzacjaSrodka(ASrodek, rok, m, -ap[i] - ct[i], b, nastRok, nastRok ? bo : 0,
                                      nastRok ? bo - pole("Amort_ogolem_BO" + b) : 0);
        }
        ap[i] = RoundValue(2, ap[i] + kwota);
        if (zapisz)
            Tabela.FieldByName((i == 0 ? "U" : "U1_") + std::to_string(m)).SetAsFloat(kwota);
    };
    const auto zamknijRok = [&] {
        for (int i = 0; i < 2; ++i) {
            for (const char* p : {"Amort_ogolem_BO", "ABZ"})
                Tabela.FieldByName(p + plany[i]).SetAsFloat(RoundValue(2, pole(p + plany[i]) + ap[i]));
            ct[i] = RoundValue(2, ct[i] + ap[i]);
            ap[i] = 0;
        }
    };
    if (rokOryg_ == rok_) {
        for (int m = AOstMiesiac + 1; m <= miesiac_ && m <= 12; ++m)
            miesiac(0, rok_, m, false, true);
        for (int m = AOstMiesiac1 + 1; m <= miesiac_ && m <= 12; ++m)
            miesiac(1, rok_, m, false, true);
    } else if (rokOryg_ < rok_) {
        if (!(umorzony(0) && umorzony(1))) {
            // Through the asset's items (the year's documents are many).
            const int ostatni = static_cast<int>(
                FirstValue(calcQuery_,
                           "SELECT MAX(D.MIESIAC) FROM POZYCJEDOKSRODKOW P JOIN DOKUMENTYSRODKOW D ON D.KLUCZ = "
                           "P.DOKUMENT WHERE P.SRODEKWEWIDENCJI = ? AND D.TYP_NALICZENIA || '' = 'A' AND D.ROK + 0 = ?",
                           {Variant(ASrodek), Variant(rokOryg_)})
                    .AsInteger());
            for (int m = ostatni + 1; m <= 12; ++m)
                for (int i = 0; i < 2; ++i)
                    miesiac(i, rokOryg_, m, false, false);
        }
        zamknijRok();
        for (int rok = rokOryg_ + 1; rok <= rok_; ++rok) {
            const int doMiesiaca = rok == rok_ ? std::min(miesiac_, 12) : 12;
            for (int m = 1; m <= doMiesiaca; ++m)
                for (int i = 0; i < 2; ++i)
                    miesiac(i, rok, m, true, rok == rok_);
            if (rok < rok_)
                zamknijRok();
        }
    }
    APrzychod = ap[0];
    APrzychod1 = ap[1];
}

void TdmSrodki::TabelaDlaSrodkaZapis(double APrzychod, double APrzychod1)
{
    const auto pole = [&](const std::string& nazwa) { return Tabela.FieldByName(nazwa).AsFloat(); };
    const auto ustaw = [&](const std::string& nazwa, double v) { Tabela.FieldByName(nazwa).SetAsFloat(RoundValue(2, v)); };
    const double prognozy[2] = {APrzychod, APrzychod1};
    for (int i = 0; i < 2; ++i) {
        const std::string b = i == 0 ? "" : "1";
        ustaw("APrzychod" + b, pole("APrzychod" + b) + prognozy[i]);
        ustaw("WBZ" + b, pole("Wart_ogolem_BO" + b) + pole("WPrzychod" + b) - pole("WRozchod" + b));
        ustaw("ABZ" + b, pole("Amort_ogolem_BO" + b) + pole("APrzychod" + b) - pole("ARozchod" + b));
        double rok = 0;
        for (int m = 1; m <= 12; ++m)
            rok += pole((i == 0 ? "U" : "U1_") + std::to_string(m));
        ustaw("ARok" + b, rok);
        ustaw("APrzychod" + b, pole("APrzychod" + b) - pole("ARok" + b));
    }
    Tabela.Post();
}

} // namespace qel
