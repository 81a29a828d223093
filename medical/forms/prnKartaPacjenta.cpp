#include "prnKartaPacjenta.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "dKartaPacjenta.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oVovarevared.h"

namespace qel {

namespace {

const char* kNaglowek = R"(
    "pageHeader": {"height": 8, "objects": [
       {"type": "text", "text": "str. [PAGE]/[PAGES]", "x": 150, "width": 40, "height": 5, "align": "right"}]},
    "title": {"height": 26, "objects": [
       {"type": "text", "text": "KARTA PACJENTA", "width": 190, "height": 7, "align": "center",
        "font": {"size": 13, "bold": true}},
       {"type": "text", "text": "[KartaPac.NAZWA]  od [KartaPac.DATA_OD|d] [KartaPac.DATA_DO|d]", "y": 8,
        "width": 190, "height": 5, "align": "center"},
       {"type": "text", "text": "Pacjent: [Pacjent.NAZWISKO] [Pacjent.IMIE]   PESEL: [Pacjent.PESEL]", "y": 15,
        "width": 190, "height": 5, "font": {"bold": true}},
       {"type": "line", "x": 0, "y": 24, "x2": 190, "y2": 24}]},)";

// The action line and, below it, the visit (or the laboratory result) that
// carried it out.
const char* kDzialanie = R"(
       {"type": "text", "text": "[Dzialania.DATA|d]", "width": 22, "height": 5},
       {"type": "text", "text": "[Dzialania.NAZWA]", "x": 23, "width": 70, "height": 5},
       {"type": "text", "text": "[Dzialania.OpisTypu]", "x": 94, "width": 40, "height": 5},
       {"type": "text", "text": "[Dzialania.OpisProcedury]", "x": 135, "width": 55, "height": 5},
       {"type": "text", "text": "Wykonano: [RuchPrzychodni.PRZ_DATA|d] [RuchPrzychodni.OpisZakladu] [RuchPrzychodni.OpisOsoby][Laboratorium.PRZ_DATA|d]",
        "x": 23, "y": 5, "width": 167, "height": 5, "font": {"size": 8, "italic": true}})";

std::string UkladKPC()
{
    return std::string(R"({"name": "Karta pacjenta",
  "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "bands": {)") + kNaglowek + R"(
    "masterData": {"dataset": "Pacjent", "height": 0, "objects": [],
      "subReports": [{"name": "Dzialania", "dataset": "Dzialania", "height": 11, "beforeRecord": "NowaLinia",
        "header": {"height": 7, "objects": [
           {"type": "text", "text": "Planowane i wykonane działania", "width": 190, "height": 6,
            "font": {"bold": true}}]},
        "objects": [)" + kDzialanie + R"(]}]},
    "summary": {"height": 12, "objects": [
       {"type": "text", "text": "Uwagi: [KartaPac.UWAGI]", "y": 2, "width": 190, "height": 10, "wrap": true}]}
  }})";
}

std::string UkladDZN()
{
    return std::string(R"({"name": "Wykaz działań karty pacjenta",
  "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "bands": {)") + kNaglowek + R"(
    "masterData": {"dataset": "Dzialania", "height": 11, "beforeRecord": "NowaLinia", "objects": [)" +
           kDzialanie + R"(]}
  }})";
}

} // namespace

TprnKartaPacjenta::TprnKartaPacjenta(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnKartaPacjenta");
    setWindowTitle(QStringLiteral("Karta pacjenta"));
    DefinitionType = "KARTAPAC";
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRNDOZODOR");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "NOT");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    FdmKarta = std::make_unique<TdmKartaPacjenta>(*system);
    pacjentStandard_.Name = "PacjentMemoStandard";
    pacjentDefiniowane_.Name = "PacjentMemoDefiniowane";
    edytorKarty_.SetQelMemoRecordDataSet(&FdmKarta->KartaMemo);
    edytorBadania_.SetQelMemoRecordDataSet(&FdmKarta->BadaniePacjentaMemo);
    edytorPacjenta_.SetQelMemoRecordDataSet(&pacjentDefiniowane_);
    for (TQelMemoEditObject* e : {&edytorKarty_, &edytorBadania_, &edytorPacjenta_})
        e->OnOdczytZestawu = [this](TQelMemoEditObject& edytor) {
            if (TobjPrzychodni* s = Sesja())
                s->OdczytZestawu(edytor);
        };

    const struct {
        const char* kod;
        const char* nazwa;
        std::string uklad;
    } rodzaje[] = {{"KPC", "Karta pacjenta", UkladKPC()}, {"DZN", "Wykaz działań karty pacjenta", UkladDZN()}};
    for (const auto& r : rodzaje) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.kod;
        report->Caption = r.nazwa;
        report->Report = r.uklad;
        report->ExtraKey = true;
        report->StandardVisible = false;
        report->SqlVisible = false;
        report->OnBegin = [this](TQelReport&) { Poczatek(); };
        if (std::string(r.kod) == "KPC")
            report->OnSelect = [this](TQelReport&) { WybranoKPC(); };
        AddReport(std::move(report));
    }
    // The layout's NowaLinia; the template's own functions stay.
    auto wlasne = Engine().OnFunction;
    Engine().OnFunction = [this, wlasne](const std::string& name,
                                         const std::vector<std::string>& args) -> std::optional<std::string> {
        if (name == "NowaLinia" && args.empty()) {
            NowaLinia();
            return std::string();
        }
        return wlasne ? wlasne(name, args) : std::nullopt;
    };
}

TprnKartaPacjenta::~TprnKartaPacjenta()
{
    for (TQelMemoEditObject* e : {&edytorKarty_, &edytorBadania_, &edytorPacjenta_})
        e->SetZestaw("");
    pacjentStandard_.SetDataSource(nullptr);
    pacjentDefiniowane_.SetDataSource(nullptr);
    if (FdmKarta && dmSystem() == nullptr)
        (void)FdmKarta.release();
}

TdmPacjenci* TprnKartaPacjenta::Pacjenci() const
{
    TQelOpenDataObject* o = ParamObject();
    auto* lent = o ? o->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci") : nullptr;
    return lent ? lent->modul : nullptr;
}

TobjPrzychodni* TprnKartaPacjenta::Sesja() const
{
    TQelOpenDataObject* o = ParamObject();
    return o ? o->GetQelObjectAs<TobjPrzychodni>("Sesja") : nullptr;
}

void TprnKartaPacjenta::Install()
{
    if (!Installed()) {
        TdmPacjenci* p = Pacjenci();
        if (!p)
            throw Error("Brak danych pacjenta");
        for (const auto& r : Reports())
            r->MainDataSet = r->ReportType == "KPC" ? &p->Pacjenci : &p->SkladnikiKartyPac;
        pacjentStandard_.SetDataSource(&p->Pacjenci);
        pacjentStandard_.SetDataField("DANE");
        pacjentDefiniowane_.SetDataSource(&p->Pacjenci);
        pacjentDefiniowane_.SetDataField("DANE");
    }
    TqelReportForm::Install();
    if (!CurrentReport())
        SelectReport(ArgsAsString(0));
}

void TprnKartaPacjenta::SetUserRights(const UserRightsRequest& request)
{
    // The registration desk's list of actions prints under its own right.
    UserRightsRequest r = request;
    if (ArgsAsString(0) == "DZN") {
        r.Zakladka = "MEDYCYNA";
        r.Prawo = "PRNREJESTRACJA";
        r.TypDotyczy.clear();
        r.Domyslne = "SEEK";
    }
    TqelReportForm::SetUserRights(r);
}

void TprnKartaPacjenta::WybranoKPC()
{
    TdmPacjenci* p = Pacjenci();
    if (!p)
        return;
    const auto [badania, pacjenta] = FdmKarta->ZestawyGabinetow();
    zestawyBadania_ = badania;
    zestawyPacjenta_ = pacjenta;
    // The form sets are read through the visit's session; without one the
    // structured datasets stay without fields.
    if (!Sesja())
        return;
    TQelClientDataSet& k = p->KartaPacjenta;
    edytorKarty_.SetZestaw(k.Active() && !k.IsEmpty() ? Trim(k.FieldByName("Zestaw").AsString()) : std::string());
    edytorBadania_.SetZestaw(badania);
    edytorPacjenta_.SetZestaw(pacjenta);
}

void TprnKartaPacjenta::Poczatek()
{
    TdmPacjenci* p = Pacjenci();
    if (!p || !p->KartaPacjenta.Active() || p->KartaPacjenta.IsEmpty())
        throw Error("Brak karty pacjenta");
    FdmKarta->KartaPacOtworz(p->KartaPacjenta.FieldByName("KLUCZ").AsInteger());
    if (!p->SkladnikiKartyPac.Active())
        p->SkladnikiKartyPacOtwarcie(p->KartaPacjenta.FieldByName("KLUCZ").AsInteger());
    FdmKarta->NowaLinia("", 0, 0);
    TdmKartaPacjenta& k = *FdmKarta;
    const std::pair<const char*, TQelClientDataSet*> zbiory[] = {
        {"Pacjent", &p->Pacjenci},
        {"KartaPac", &k.KartaPac},
        {"Dzialania", &p->SkladnikiKartyPac},
        {"KartaMemo", &k.KartaMemo},
        {"RuchPrzychodni", &k.RuchPrzychodni},
        {"RuchPrzychodniMemo", &k.RuchPrzychodniMemo},
        {"Historia", &k.Historia},
        {"BadaniePacjenta", &k.BadaniePacjenta},
        {"BadaniePacjentaMemo", &k.BadaniePacjentaMemo},
        {"Laboratorium", &k.Laboratorium},
        {"LaboratoriumMemo", &k.LaboratoriumMemo},
        {"PacjentMemoStandard", &pacjentStandard_},
        {"PacjentMemoDefiniowane", &pacjentDefiniowane_}};
    for (const auto& [nazwa, ds] : zbiory)
        Engine().AddDataSet(nazwa, ds);
    OpisTeczki = Trim(p->Pacjenci.FieldByName("NAZWISKO").AsString() + " " +
                      p->Pacjenci.FieldByName("IMIE").AsString());
}

void TprnKartaPacjenta::NowaLinia()
{
    TdmPacjenci* p = Pacjenci();
    TQelClientDataSet& s = p->SkladnikiKartyPac;
    FdmKarta->NowaLinia(FieldTextIfPresent(s, "TYP"), FieldIntIfPresent(s, "WYKONANIE"), FieldIntIfPresent(s, "ZLECENIE"));
}

} // namespace qel
