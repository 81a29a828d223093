#include "prnHistoriaChoroby.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "WydrukHistorii.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QWidget>

namespace qel {

namespace {

struct Rodzaj {
    const char* kod;
    const char* nazwa;
    const char* tytul;   // title of the built-in layout
    bool dodatkowyKlucz;
};

// Every kind of the printout; HCH is prepared here, the others wait for the
// modules their data come from.
const Rodzaj kRodzaje[] = {
    {"HCH", "Historia choroby dla pobytu w gabinecie", "HISTORIA CHOROBY", true},
    {"WNB", "Wykaz wykonanych badań i zabiegów", "WYKONANE PROCEDURY", false},
    {"LBZ", "Badania laboratoryjne", "Wykaz badań laboratoryjnych", true},
    {"ZLC", "Wykaz wystawionych zleceń", "WYSTAWIONE ZLECENIA", false},
    {"WZL", "Wydruk zlecenia / skierowania", "ZLECENIE", false},
    {"SKS", "Skierowanie do specjalisty - format A4", "SKIEROWANIE DO SPECJALISTY", false},
    {"KSR", "Skierowanie do specjalisty - recepturowe", "SKIEROWANIE DO SPECJALISTY", false},
    {"KS1", "E-SKIEROWANIE DO SPECJALISTY (recepturowe)", "e-skierowanie", false},
    {"SKD", "Skierowanie do pracowni diagnostycznej - format A4", "SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ", false},
    {"KDR", "Skierowanie do pracowni diagnostycznej - recepturowe", "SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ", false},
    {"KD1", "E-SKIEROWANIE DO PRACOWNI DIAGNOSTYCZNEJ (recepturowe)", "e-skierowanie", false},
    {"SKH", "Skierowanie do szpitala - format A4", "SKIEROWANIE DO SZPITALA", false},
    {"KHR", "Skierowanie do szpitala - recepturowe", "SKIEROWANIE DO SZPITALA", false},
    {"KH1", "E-SKIEROWANIE DO SZPITALA (recepturowe)", "e-skierowanie", false},
    {"DRH", "SKIEROWANIE NA REHABILITACJĘ Z HARMONOGRAMEM", "Skierowanie na rehabilitację", false},
    {"WLB", "Skierowanie do laboratorium - format A4", "SKIEROWANIE NA BADANIA LABORATORYJNE", false},
    {"LBR", "Skierowanie do laboratorium - recepturowe", "SKIEROWANIE NA BADANIA LABORATORYJNE", false},
    {"DNP", "Dane pacjenta", "DANE PACJENTA", true},
    {"LKR", "Informacja dla lekarza kierującego", "INFORMACJA DLA LEKARZA KIERUJĄCEGO", false},
    {"RLK", "Informacja dla lekarza kierującego", "INFORMACJA DLA LEKARZA KIERUJĄCEGO", false},
    {"SKR", "Skierowanie na fizjoterapię", "Skierowanie na zuzuzed fizjoterapeutyczne", false},
    {"UZB", "Stan uzębienia", "STAN UZĘBIENIA", false},
    {"FKT", "Farmakoterapia", "FARMAKOTERAPIA", true},
};

// The header every kind prints: the patient's name, address, PESEL and sex.
const char* kNaglowekPacjenta =
    R"({"type": "text", "text": "Nazwisko i imię: [Pacjent.NazwiskoImie]", "y": 12, "width": 180, "height": 5},
       {"type": "text", "text": "Adres: [Pacjent.Adres]", "y": 17, "width": 180, "height": 5},
       {"type": "text", "text": "Pesel: [Pacjent.Pesel]     Płeć: [Pacjent.Plec]", "y": 22, "width": 180, "height": 5})";

std::string UkladHCH()
{
    return std::string(R"({"name": "Historia choroby dla pobytu w gabinecie",
  "page": {"size": "A4", "margins": [15, 10, 10, 10]},
  "variables": {"Sql": "", "SqlNazwa": "", "SqlOpis": "", "SqlParametry": ""},
  "bands": {
    "title": {"height": 30, "objects": [
       {"type": "text", "text": "[Właściciel.NAZWA]", "width": 180, "height": 5},
       {"type": "text", "text": "HISTORIA CHOROBY", "y": 5, "width": 180, "height": 7, "align": "center",
        "font": {"size": 13, "bold": true}},
       )") + kNaglowekPacjenta + R"(]},
    "masterData": {"dataset": "HistoriaWizyt", "height": 150, "objects": [
       {"type": "text", "text": "[HistoriaWizyt.PRZ_DATA|d]  [HistoriaWizyt.OpisZakladu]   Nr hist.ch. [HistoriaWizyt.NUMER]/[HistoriaWizyt.ROK]",
        "width": 180, "height": 6, "font": {"bold": true}, "frame": true},
       {"type": "text", "text": "Rozpoznanie", "y": 7, "width": 180, "height": 5, "font": {"bold": true}},
       {"type": "text", "text": "[HistoriaWizyt.Rozpoznania]", "y": 12, "width": 180, "height": 14, "wrap": true},
       {"type": "text", "text": "Wywiad", "y": 27, "width": 180, "height": 5, "font": {"bold": true}},
       {"type": "text", "text": "[HistoriaWizyt.WywiadLekarski]", "y": 32, "width": 180, "height": 18, "wrap": true},
       {"type": "text", "text": "Badanie lekarskie", "y": 51, "width": 180, "height": 5, "font": {"bold": true}},
       {"type": "text", "text": "[HistoriaWizyt.BadanieLekarskie]", "y": 56, "width": 180, "height": 18, "wrap": true},
       {"type": "text", "text": "Badania dodatkowe", "y": 75, "width": 180, "height": 5, "font": {"bold": true}},
       {"type": "rtf", "source": "[HistoriaWizyt.WynikiBadan]", "y": 80, "width": 180, "height": 20},
       {"type": "text", "text": "Zalecenia, wydane skierowania i zaświadczenia", "y": 101, "width": 180, "height": 5,
        "font": {"bold": true}},
       {"type": "text", "text": "[HistoriaWizyt.Zalecenia]", "y": 106, "width": 180, "height": 20, "wrap": true},
       {"type": "text", "text": "Zastosowane leczenie", "y": 127, "width": 180, "height": 5, "font": {"bold": true}},
       {"type": "text", "text": "[HistoriaWizyt.Leczenie]", "y": 132, "width": 180, "height": 12, "wrap": true},
       {"type": "text", "text": "[HistoriaWizyt.Przyjmujacy]", "y": 144, "width": 180, "height": 5, "align": "right"}]},
    "pageFooter": {"height": 6, "objects": [
       {"type": "text", "text": "- [PAGE] -", "width": 180, "height": 5, "align": "center"}]}
  }})";
}

std::string UkladOgolny(const Rodzaj& r)
{
    return std::string(R"({"name": ")") + r.nazwa + R"(",
  "variables": {"Sql": "", "SqlNazwa": "", "SqlOpis": "", "SqlParametry": ""},
  "bands": {"title": {"height": 30, "objects": [
     {"type": "text", "text": ")" + r.tytul + R"(", "y": 2, "width": 180, "height": 8, "align": "center",
      "font": {"size": 13, "bold": true}},
     )" + kNaglowekPacjenta + R"(]}}})";
}

std::string Pole(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.Active() ? ds.FindField(nazwa) : nullptr;
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

std::string Polacz(const std::vector<std::string>& linie)
{
    std::string out;
    for (const std::string& l : linie)
        out += (out.empty() ? "" : "\n") + l;
    return out;
}

} // namespace

TprnHistoriaChoroby::TprnHistoriaChoroby(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnHistoriaChoroby");
    setWindowTitle(QStringLiteral("Drukowanie historii choroby i innych danych pacjenta"));
    DefinitionType = "GBL";
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRNDOZODOR");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "NOT");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    ruch_ = std::make_unique<TdmRuchPrzychodni>(*system);

    Pacjent.Name = "Pacjent";
    for (const char* n : {"NazwiskoImie", "Adres", "Pesel", "Plec"})
        Pacjent.AddField(n, TFieldType::ftString, 200);
    HistoriaWizyt.Name = "HistoriaWizyt";
    HistoriaWizyt.AddField("ID_NFZ", TFieldType::ftInteger);
    HistoriaWizyt.AddField("PRZ_DATA", TFieldType::ftDateTime);
    HistoriaWizyt.AddField("NUMER", TFieldType::ftInteger);
    HistoriaWizyt.AddField("ROK", TFieldType::ftInteger);
    HistoriaWizyt.AddField("OpisZakladu", TFieldType::ftString, 100);
    HistoriaWizyt.AddField("Przyjmujacy", TFieldType::ftString, 100);
    for (const char* n : {"Rozpoznania", "WywiadLekarski", "BadanieLekarskie", "WynikiBadan", "Zalecenia", "Leczenie"})
        HistoriaWizyt.AddField(n, TFieldType::ftMemo);
    Pacjent.CreateDataSet();
    HistoriaWizyt.CreateDataSet();
    Pacjent.SetLogChanges(false);
    HistoriaWizyt.SetLogChanges(false);

    // The history's conditions: which visits.
    auto* warunki = new QWidget(this);
    warunki->setObjectName("tsWarunkiHistorii");
    auto* form = new QFormLayout(warunki);
    cbZakres = new QComboBox(warunki);
    cbZakres->setObjectName("cbZakres");
    cbZakres->addItems({QStringLiteral("Bieżąca"), QStringLiteral("Wg warunków"), QStringLiteral("Wszystko")});
    deHistoriaOd = new QDateEdit(QDate::currentDate(), warunki);
    deHistoriaOd->setObjectName("deHistoriaOd");
    deHistoriaDo = new QDateEdit(QDate::currentDate(), warunki);
    deHistoriaDo->setObjectName("deHistoriaDo");
    form->addRow(QStringLiteral("Zakres"), cbZakres);
    form->addRow(QStringLiteral("Za okres od"), deHistoriaOd);
    form->addRow(QStringLiteral("do"), deHistoriaDo);

    for (const Rodzaj& r : kRodzaje) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.kod;
        report->Caption = r.nazwa;
        report->ExtraKey = r.dodatkowyKlucz;
        report->StandardVisible = std::string(r.kod) == "HCH" || std::string(r.kod) == "FKT";
        report->SqlVisible = false;
        if (std::string(r.kod) == "HCH") {
            report->Report = UkladHCH();
            report->ConditionTab = warunki;
            report->MainDataSet = &Pacjent;
            report->OnBegin = [this](TQelReport&) { PoczatekHCH(); };
        } else {
            report->Report = UkladOgolny(r);
            report->MainDataSet = &Pacjent;
            const std::string nazwa = r.nazwa;
            report->OnBegin = [nazwa](TQelReport&) { FunkcjaNiedostepna(nazwa); };
        }
        AddReport(std::move(report));
    }
}

TprnHistoriaChoroby::~TprnHistoriaChoroby()
{
    HistoriaWizyt.Close();
    Pacjent.Close();
}

TobjPrzychodni* TprnHistoriaChoroby::Sesja() const
{
    return dynamic_cast<TobjPrzychodni*>(ParamObject());
}

void TprnHistoriaChoroby::Install()
{
    const bool first = !Installed();
    if (first) {
        if (TobjPrzychodni* obj = Sesja()) {
            // The history dates start at the session's visit.
            TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
            if (rp.Active() && !rp.IsEmpty()) {
                const TDateTime d = rp.FieldByName("PRZ_DATA").AsDateTime();
                const QDate data = QDate(1899, 12, 30).addDays(static_cast<qint64>(d));
                deHistoriaOd->setDate(data);
                deHistoriaDo->setDate(data);
            }
            ObslugaDokumentow = true;
            TypTeczek = "M";
        }
    }
    TqelReportForm::Install();
}

void TprnHistoriaChoroby::WypelnijPacjenta()
{
    TobjPrzychodni* obj = Sesja();
    TQelClientDataSet* pacjenci = obj ? &obj->dmPacjenci().Pacjenci : nullptr;
    if (!pacjenci || !pacjenci->Active() || pacjenci->IsEmpty() || obj->Pacjent() <= 0)
        throw Error("Brak pacjenta");
    Pacjent.EmptyDataSet();
    Pacjent.Append();
    Pacjent.FieldByName("NazwiskoImie")
        .SetAsString(Trim(Pole(*pacjenci, "NAZWISKO") + " " + Pole(*pacjenci, "IMIE")));
    std::string adres = Pole(*pacjenci, "ADRKODPOCZTOWY") + " " + Pole(*pacjenci, "ADRMIEJSCOWOSC");
    std::string ulica = Trim(Pole(*pacjenci, "ADRULICA") + " " + Pole(*pacjenci, "ADRDOM"));
    if (!Pole(*pacjenci, "ADRLOKAL").empty())
        ulica += "/" + Pole(*pacjenci, "ADRLOKAL");
    if (!ulica.empty())
        adres += ", " + ulica;
    Pacjent.FieldByName("Adres").SetAsString(Trim(adres));
    Pacjent.FieldByName("Pesel").SetAsString(Pole(*pacjenci, "PESEL"));
    const std::string plec = Pole(*pacjenci, "PLEC");
    Pacjent.FieldByName("Plec").SetAsString(plec == "K" ? "Kobieta" : plec == "M" ? "Mężczyzna" : plec);
    Pacjent.Post();
    OpisTeczki = Pacjent.FieldByName("NazwiskoImie").AsString();
}

void TprnHistoriaChoroby::DodajWizyte()
{
    TQelClientDataSet& rp = ruch_->RuchPrzychodni;
    TQelClientDataSet& memo = ruch_->RuchPrzychodniMemo;
    std::vector<std::pair<std::string, std::string>> pary;
    for (const auto& [kod, opis] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CHOROBAZAS1", "OpisChZas1"}, {"CHOROBAZAS2", "OpisChZas2"}, {"CHOROBAZAS3", "OpisChZas3"},
             {"CHOROBAWSP1", "OpisChWsp1"}, {"CHOROBAWSP2", "OpisChWsp2"}, {"CHOROBAWSP3", "OpisChWsp3"},
             {"CHOROBAWSP4", "OpisChWsp4"}, {"CHOROBAWSP5", "OpisChWsp5"}})
        pary.emplace_back(Pole(rp, kod), Pole(rp, opis));
    std::vector<std::string> rozpoznania;
    for (const RozpoznanieHistorii& r : RozpoznaniaWizyty(pary))
        rozpoznania.push_back(Trim(r.Choroba + " " + r.Opis));
    if (!Pole(memo, "Rozpoznanie").empty())
        rozpoznania.push_back(Pole(memo, "Rozpoznanie"));
    HistoriaWizyt.Append();
    HistoriaWizyt.FieldByName("ID_NFZ").SetAsInteger(rp.FieldByName("ID_NFZ").AsInteger());
    HistoriaWizyt.FieldByName("PRZ_DATA").SetAsDateTime(rp.FieldByName("PRZ_DATA").AsDateTime());
    HistoriaWizyt.FieldByName("NUMER").SetAsInteger(rp.FieldByName("NUMER").AsInteger());
    HistoriaWizyt.FieldByName("ROK").SetAsInteger(rp.FieldByName("ROK").AsInteger());
    HistoriaWizyt.FieldByName("OpisZakladu").SetAsString(ArgsAsString(2));
    HistoriaWizyt.FieldByName("Przyjmujacy").SetAsString(Pole(rp, "Prz_osoba_opis"));
    HistoriaWizyt.FieldByName("Rozpoznania").SetAsString(Polacz(rozpoznania));
    for (const char* n : {"WywiadLekarski", "BadanieLekarskie", "WynikiBadan", "Leczenie"})
        HistoriaWizyt.FieldByName(n).SetAsString(Pole(memo, n));
    HistoriaWizyt.FieldByName("Zalecenia").SetAsString(Polacz(ZaleceniaWizyty(Pole(memo, "Zalecenia"), {})));
    HistoriaWizyt.Post();
}

void TprnHistoriaChoroby::PoczatekHCH()
{
    WypelnijPacjenta();
    TobjPrzychodni* obj = Sesja();
    HistoriaWizyt.EmptyDataSet();
    const int zakres = cbZakres->currentIndex();
    if (zakres == 0) {
        ruch_->RuchPrzychodniOtworz(obj->Pobyt(), obj->FieldByName("Dozodor").AsInteger(), obj->Wizyta(), true);
    } else {
        TQelOpenDataObject warunki;
        warunki.FieldByName("pacjent").SetAsInteger(obj->Pacjent());
        warunki.FieldByName("zaklad").SetAsInteger(ArgsAsInteger(1));
        const auto dzien = [](const QDate& d) { return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(d)); };
        if (zakres == 1) {
            if (deHistoriaDo->date() < deHistoriaOd->date())
                throw Error("Data końcowa nie może być wcześniejsza od początkowej");
            warunki.FieldByName("HistoriaOd").SetAsDateTime(dzien(deHistoriaOd->date()));
            warunki.FieldByName("HistoriaDo").SetAsDateTime(dzien(deHistoriaDo->date()));
        } else {
            warunki.FieldByName("HistoriaOd").SetAsDateTime(0);
            warunki.FieldByName("HistoriaDo").SetAsDateTime(Today() + 1);
        }
        ruch_->RuchPrzychodniOtworz(warunki, true);
    }
    TQelClientDataSet& rp = ruch_->RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        throw Error("Brak danych");
    // Each visit once, by its NFZ key.
    std::int64_t ostatni = -1;
    for (rp.First(); !rp.Eof(); rp.Next()) {
        const std::int64_t id = rp.FieldByName("ID_NFZ").AsInteger();
        if (id == ostatni)
            continue;
        ostatni = id;
        DodajWizyte();
    }
    HistoriaWizyt.First();
    Engine().AddDataSet("Pacjent", &Pacjent);
    Engine().AddDataSet("HistoriaWizyt", &HistoriaWizyt);
}

} // namespace qel
