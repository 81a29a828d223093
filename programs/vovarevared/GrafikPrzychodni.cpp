/*
 * Loads a week of duties into the work-day diagram and settles what the schedule board shows and
 * allows for a duty or an order. ZaladujTydzien reads the list row by row, asks StanDyzuruTablicy
 * for colour and availability and hands each accepted duty to the diagram. The Enabled flag set
 * there later steers OpisKliknieciaTablicy and DyzurPrzeniesienia. For orders,
 * BiezaceZlecenieTablicy takes a snapshot of the current record and StanyZleceniaTablicy decides
 * from that alone. No state is kept here between calls.
 */
#include "GrafikPrzychodni.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelPolaRekordu.h"
#include "QelText.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dZlecenia.h"
#include "oVovarevared.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace qel {

namespace {

// 1 Monday ... 7 Sunday.
int DzienTygodniaOdPoniedzialku(TDateTime t)
{
    // With DayOfWeek counting from 1 for Sunday, Sunday gives (1 + 5) % 7 + 1 = 7 and Monday (2 +
    // 5) % 7 + 1 = 1.
    return (DayOfWeek(t) + 5) % 7 + 1;
}

bool ZaczynaSieOd(const std::string& tekst, const char* poczatek)
{
    return tekst.rfind(poczatek, 0) == 0;
}

} // namespace

StanDyzuru StanDyzuruTablicy(TDateTime ADzienDyzuru, TDateTime ADzis, const std::string& ABlokujRezerwacje,
                             const std::string& AKodNieobecnosci, TQelColor AKolorRodzaju)
{
    // Both sides are cut to whole days, so the date test leaves a duty of today open even after
    // its hours have passed.
    if (DateOf(ADzis) > DateOf(ADzienDyzuru) || Trim(ABlokujRezerwacje) == "T")
        return {kKolorNiedostepnegoDyzuru, false};
    const std::string kod = Trim(AKodNieobecnosci);
    // Has to come before the test for any code, since a sick leave code is not empty either and
    // would get the other colour.
    if (ZaczynaSieOd(kod, "C."))
        return {kKolorChoroby, false};
    if (!kod.empty())
        return {kKolorUrlopu, false};
    return {AKolorRodzaju != 0 ? AKolorRodzaju : kKolorGrafiku, true};
}

std::string KomunikatPominietegoDyzuru(const std::string& AOsoba, TDateTime AStart, const std::string& AFormatDaty)
{
    return std::string(kZachodziDla) + "\n\r" + AOsoba + " - " + FormatDateTime(AFormatDaty, AStart) + "\n\r" +
           kNieUwzgledniony;
}

TydzienTablicy ZaladujTydzien(TQelClientDataSet& AWykaz, TWorkDayDiagramData& ADiagram, TDateTime APoniedzialek,
                              TDateTime ADzis, const std::string& AFormatDaty)
{
    TydzienTablicy wynik;
    ADiagram.ClearColumnList();
    double najwczesniej = 1.0, najpozniej = 0.0;
    bool saWiersze = false;
    std::int64_t poprzedniaOsoba = 0;
    TDateTime poprzedniKoniec = 0;
    std::unique_ptr<TDyzurLekPiel> tworzony;
    // NewDutyData obtains its object through this handler, which gives away whatever tworzony
    // holds at that moment. It refers to a local variable, so it must not stay attached once this
    // function has returned.
    ADiagram.OnDutyDataCreate = [&tworzony]() -> std::unique_ptr<TDutyData> { return std::move(tworzony); };
    for (AWykaz.First(); !AWykaz.Eof(); AWykaz.Next()) {
        std::unique_ptr<TDyzurLekPiel> d = DyzurZWykazu(AWykaz);
        if (!d)
            continue;   // an absence row of the period
        saWiersze = true;
        const TDateTime od = d->data_od;
        const TDateTime doKiedy = d->data_do;
        const int dzien = DzienTygodniaOdPoniedzialku(od);
        const TDateTime godzina = TimeOf(od);
        // The 5 ms make up for a difference that falls just short in floating point: half an hour
        // computed as 1799999.9 ms still gives 30 minutes, not 29.
        const int minuty = static_cast<int>(std::floor(((doKiedy - od) * kMSecsPerDay + 5) / 60000.0));
        // The window is measured before the overlap tests, so a duty left out below still widens
        // it. The end may pass 1.0: a duty from 22:00 for 8 hours ends at 1.25.
        najwczesniej = std::min(najwczesniej, godzina);
        najpozniej = std::max(najpozniej, godzina + minuty / 1440.0);
        if (d->osoba == poprzedniaOsoba) {
            // Relies on the list being sorted by person and start. An overlapping duty does not
            // move poprzedniKoniec: after 8-12 and a skipped 10-14, one starting at 13 passes this
            // test, as does one starting exactly at 12.
            if (poprzedniKoniec - 1 / kMSecsPerDay > od) {
                wynik.Pominiete.push_back(KomunikatPominietegoDyzuru(d->NazwiskoImie, od, AFormatDaty));
                continue;
            }
        } else
            poprzedniaOsoba = d->osoba;
        // The day judged is the weekday within the shown week, not the date in the row: a
        // Wednesday duty has dzien 3 and is tested as Monday + 2.
        const StanDyzuru stan =
            StanDyzuruTablicy(APoniedzialek + (dzien - 1), ADzis, FieldTextIfPresent(AWykaz, "BLOKUJREZERWACJE"),
                              d->KodNieobecnosci, static_cast<TQelColor>(FieldIntIfPresent(AWykaz, "KOLOR")));
        if (d->jednorazowo == 0)
            d->jednorazowo = 1;
        if (d->lp_start == 0)
            d->lp_start = 1;
        // Taken before the move, as d is empty afterwards. The name is a copy because a refused
        // duty may already be destroyed when its message is built; the raw pointer is used only
        // after NewDutyData has succeeded.
        const std::string nazwa = d->NazwiskoImie;
        const std::string klucz = std::to_string(d->osoba);
        TDyzurLekPiel* wstawiany = d.get();
        tworzony = std::move(d);
        try {
            ADiagram.NewDutyData(klucz, nazwa, dzien, godzina, minuty);
        } catch (const Error&) {
            // Only the week's cyclic test finds it (a Sunday night against
            // the Monday morning): this duty is left out, the week goes on.
            tworzony.reset();
            wynik.Pominiete.push_back(KomunikatPominietegoDyzuru(nazwa, od, AFormatDaty));
            continue;
        }
        poprzedniKoniec = doKiedy;
        wstawiany->Color = stan.Kolor;
        wstawiany->Enabled = stan.Dostepny;
    }
    ADiagram.OnDutyDataCreate = nullptr;
    if (saWiersze) {
        const int start = static_cast<int>(std::llrint(najwczesniej * 1440.0));
        wynik.Okno.StartMinuteOfDay = std::max(start - 5, 0);
        // Whole hours of the span plus three, a day at most: 8:00 to 15:30 is 7.5 h, so 7 + 3 = 10
        // hours or 600 minutes, starting at minute 475. The 1e-9 keeps an exact number of hours
        // from being rounded down by one.
        const int godziny = static_cast<int>(std::floor((najpozniej - najwczesniej) * 24.0 + 1e-9));
        wynik.Okno.MinutesPerDay = 60 * std::min(godziny + 3, 24);
    }
    return wynik;
}

std::string OpisKliknieciaTablicy(TDateTime AZaokraglona, const TDyzurLekPiel* ADyzur)
{
    std::string out = "  " + FormatDateTime(ADyzur ? "dd-mm-yyyy" : "dd-mm-yyyy hh:nn", AZaokraglona) + ", " +
                      FormatDateTime("dddd", AZaokraglona);
    if (!ADyzur)
        return out;
    if (const std::string opis = ADyzur->desc(); !opis.empty())
        out += " (" + opis + ")";
    // An absence is named in preference to plain unavailability, so the last branch is left for
    // past or blocked duties without a code.
    if (ZaczynaSieOd(ADyzur->KodNieobecnosci, "C."))
        out += " - choroba";
    else if (!ADyzur->KodNieobecnosci.empty())
        out += " - urlop";
    else if (!ADyzur->Enabled)
        out += " - niedostępny";
    return out;
}

std::string OpisTygodniaTablicy(TDateTime APoniedzialek)
{
    return FormatDateTime("d mmmm yyyy", APoniedzialek) + "  -  " + FormatDateTime("d mmmm yyyy", APoniedzialek + 6);
}

TDateTime TydzienWstecz(TDateTime AWybrana, TDateTime ADzis)
{
    // With today the 10th, the 20th goes back to the 13th, while the 14th would give the 7th and
    // stops at the 10th.
    const TDateTime wstecz = DateOf(AWybrana) - 7;
    return wstecz >= DateOf(ADzis) ? wstecz : DateOf(ADzis);
}

std::string GrupaZakladowPozycji(int APozycja)
{
    return APozycja == 1 ? "D" : APozycja == 2 ? "Z" : "P";
}

int PozycjaGrupyZakladow(const std::string& AGrupa)
{
    return AGrupa == "D" ? 1 : AGrupa == "Z" ? 2 : 0;
}

ZlecenieTablicy BiezaceZlecenieTablicy(TQelClientDataSet& z)
{
    ZlecenieTablicy o;
    if (!Biezacy(z))
        return o;
    o.Jest = true;
    o.Stan = TrimmedTextIfPresent(z, "STAN");
    o.Typ = TrimmedTextIfPresent(z, "TYP");
    o.NaKiedy = z.FieldByName("NA_KIEDY").IsNull() ? 0 : z.FieldByName("NA_KIEDY").AsDateTime();
    o.Zaklad = FieldIntIfPresent(z, "ZAKLAD");
    o.WykZaklad = FieldIntIfPresent(z, "WYK_ZAKLAD");
    o.Pacjent = FieldIntIfPresent(z, "PACJENT");
    o.Kontynuacja = static_cast<int>(FieldIntIfPresent(z, "KONTYNUACJA"));
    return o;
}

StanyNazwane StanyZleceniaTablicy(const ZlecenieTablicy& z, TDateTime ADzis, std::int64_t AZakladTablicy,
                                  const TDyzurLekPiel* ADyzur)
{
    // An order in state "D" can be carried out up to and including its planned day, one in state
    // "E" without regard to the date.
    const bool doRealizacji = z.Jest && ((z.Stan == "D" && DateOf(ADzis) <= DateOf(z.NaKiedy)) || z.Stan == "E");
    // Each state repeats z.Jest because the zeros of an empty snapshot could otherwise match, for
    // example Zaklad 0 against a board unit of 0.
    return {{"JESTWYKAZZLECENPACJENTA", z.Jest},
            {"ZLECENIEDOREALIZACJI", doRealizacji},
            {"ZLECENIEZDOZODORU", z.Jest && z.Zaklad == AZakladTablicy},
            {"SERIAZLECEN", z.Jest && z.Kontynuacja > 0},
            {"LABORATORIUM", z.Jest && z.Typ == "L"},
            {"ZNANYLEKARZ", z.Jest && z.Pacjent < 0},
            {"ZLECENIEBIEZACEGOZAKLADU", z.Jest && ADyzur && z.WykZaklad == ADyzur->zaklad}};
}

TDyzurLekPiel* DyzurPrzeniesienia(const std::vector<TDutyData*>& ADyzury, std::int64_t AZaklad, std::int64_t AOsoba,
                                  bool& AInnaOsoba)
{
    AInnaOsoba = false;
    TDyzurLekPiel* jednostki = nullptr;
    // One pass serves both choices: the first duty of the unit is remembered while the search goes
    // on, since a later match on the person wins. The pointer returned still belongs to the owner
    // of the list.
    for (TDutyData* d : ADyzury) {
        auto* dyzur = dynamic_cast<TDyzurLekPiel*>(d);
        if (!dyzur || !dyzur->Enabled || dyzur->zaklad != AZaklad)
            continue;
        if (dyzur->osoba == AOsoba)
            return dyzur;
        if (!jednostki)
            jednostki = dyzur;
    }
    if (!jednostki)
        throw Error(kBrakDyzuru);
    AInnaOsoba = true;
    return jednostki;
}

std::string TrybPrzeniesienia(const std::string& AStan)
{
    if (AStan == "D")
        return "P";
    if (AStan == "E")
        return "Y";
    return {};
}

FormaZlecenia FormaDanychZlecenia(const std::string& ATyp)
{
    if (ATyp == "L")
        return FormaZlecenia::Laboratorium;
    if (ATyp == "T")
        return FormaZlecenia::SkierowanieP1;
    return FormaZlecenia::Przyjecie;
}

void NoweZleceniePozaHarmonogramem(TobjPrzychodni& AObj, const TDyzurLekPiel& ADyzur, TDateTime ATeraz,
                                   std::int64_t AUzytkownik, const std::map<std::string, std::string>& APlatnicy)
{
    TQelClientDataSet& pacjenci = AObj.dmPacjenci().Pacjenci;
    // Checked before the append, so a missing patient leaves the orders data set untouched.
    if (!Biezacy(pacjenci))
        throw Error("Nie wybrano pacjenta");
    TQelClientDataSet& pobyty = AObj.dmPobyty().Pobyty;
    const bool jestPobyt = Biezacy(pobyty);
    TdmZlecenia& zlecenia = AObj.dmZlecenia();
    // 1.
    zlecenia.ZleceniaAppend();
    TQelClientDataSet& z = zlecenia.Zlecenia;
    z.FieldByName("PACJENT").SetAsInteger(pacjenci.FieldByName("KLUCZ").AsInteger());
    if (jestPobyt)
        z.FieldByName("POBYT").SetAsInteger(pobyty.FieldByName("KLUCZ").AsInteger());
    z.FieldByName("ZAKLAD").SetAsInteger(AObj.Zaklad());
    z.FieldByName("WIZYTA").SetAsInteger(0);
    z.FieldByName("DYZUR").SetAsInteger(ADyzur.klucz);
    z.FieldByName("POZAGRAFIKIEM").SetAsString("!");
    z.FieldByName("DATA").SetAsDateTime(ATeraz);
    // 2.
    if (jestPobyt) {
        KopiujPolaRekordu(pobyty, z, "", false, true, ",DOK_UBEZP_POCZATEK,DOK_UBEZP_KONIEC,");
        z.FieldByName("CHOROBA").SetValue(pobyty.FieldByName("CHOROBAZAS1").Value());
    } else {
        AObj.InicjowaniePodstawyPobytu(z, pacjenci);
        AObj.PrzedZapisemPodstawyPobytu(z, "");
    }
    // 3.
    z.FieldByName("TYP").SetAsString(TypZleceniaGrupy(ADyzur.GrupaZakladu));
    z.FieldByName("RODZAJ").SetAsString("J");
    z.FieldByName("STAN").SetAsString("D");
    z.FieldByName("ZLC_OSOBA").SetAsInteger(AUzytkownik);
    z.FieldByName("ZLC_ZAKLAD").SetAsInteger(AObj.Zaklad());
    z.FieldByName("WYK_ZAKLAD").SetAsInteger(ADyzur.zaklad);
    z.FieldByName("DO_KOGO").SetAsInteger(ADyzur.osoba);
    // 4.
    const auto p = APlatnicy.find(ADyzur.typ_dyzuru);
    // A kind of duty missing from APlatnicy gives an empty payer, and the insurance fields stay as
    // step 2 left them. The same happens for "N" when the patient has no KASACHORYCH.
    const std::string platnik = p != APlatnicy.end() ? Trim(p->second) : std::string();
    if (platnik == "P") {
        z.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
        z.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetValue(Variant());
    } else if (platnik == "N") {
        if (const std::string kasa = TrimmedTextIfPresent(pacjenci, "KASACHORYCH"); !kasa.empty()) {
            z.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
            z.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString(kasa);
        }
    }
    // 5.
    z.FieldByName("NA_KIEDY").SetAsDateTime(ADyzur.data_od);
}

} // namespace qel
