// The order reports of the hospital stay's printout: the "Warunki zleceń"
// page bound to the order conditions, the orders opened at each report's
// start (the given order or those of the conditions), and what each order
// printed brings along: the tests of a laboratory order by the laboratory's
// workshops ticked, the procedures of an order, the enteral-feeding items.
#include "prnSzpitalnaHistoriaChoroby.h"

#include "QelControlLinks.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelText.h"
#include "UkladySzpitalnejHistorii.h"
#include "dLaboratorium.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oSzpitala.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>

#include <set>

namespace qel {

void TprnSzpitalnaHistoriaChoroby::UtworzWarunkiZlecen()
{
    auto* fz = new QFormLayout(tsWarunkiZlecen);
    auto lista = [this](const char* name, std::vector<std::string> pozycje) {
        auto* c = new TQelComboBox(tsWarunkiZlecen);
        c->setObjectName(name);
        for (std::size_t i = 0; i < pozycje.size(); ++i)
            pozycje[i] = std::to_string(i) + "=" + pozycje[i];
        c->SetInit("0");
        c->SetLocalDictionary(pozycje);
        return c;
    };
    // The positions are the kinds and choices of the orders module.
    cbRodzajZlecenia = lista("cbRodzajZlecenia", {"Wszystko", "Na badanie lekarskie", "Do laboratorium",
                                                  "Na badanie diagnostyczne", "Na zabieg", "Skierowanie inne"});
    cbZlecenia = lista("cbZlecenia", {"Bieżące", "Do realizacji", "Wystawione w okresie"});
    deZleceniaOd = new TQelDate(tsWarunkiZlecen);
    deZleceniaOd->setObjectName("deZleceniaOd");
    deZleceniaOd->SetDate(Today());
    deZleceniaDo = new TQelDate(tsWarunkiZlecen);
    deZleceniaDo->setObjectName("deZleceniaDo");
    deZleceniaDo->SetDate(Today());
    datyZlecen_ = new QWidget(tsWarunkiZlecen);
    auto* dz = new QHBoxLayout(datyZlecen_);
    dz->setContentsMargins(0, 0, 0, 0);
    dz->addWidget(deZleceniaOd);
    dz->addWidget(new QLabel(QStringLiteral("Do"), datyZlecen_));
    dz->addWidget(deZleceniaDo);
    clbPracownie = new TQelCheckListBox(tsWarunkiZlecen);
    clbPracownie->setObjectName("clbPracownie");
    fz->addRow(QStringLiteral("Rodzaj zlecenia"), cbRodzajZlecenia);
    fz->addRow(QStringLiteral("Zlecenia"), cbZlecenia);
    fz->addRow(QStringLiteral("Od dnia"), datyZlecen_);
    fz->addRow(QStringLiteral("Pracownie laboratorium"), clbPracownie);
    connect(cbZlecenia, &QComboBox::currentIndexChanged, this, [this] { Stany(); });

    PolaSkladnikowZlecenia(SkladnikiZleceniaDruk);
    SkladnikiZleceniaDruk.Name = "SkladnikiZlecLabor";
    SkladnikiZleceniaDruk.CreateDataSet();
    SkladnikiZleceniaDruk.SetLogChanges(false);

    // What each order printed brings along, read as the order is reached;
    // the other sub-reports stay with the handler there was.
    auto dalej = std::move(Engine().OnBeforeSubReport);
    Engine().OnBeforeSubReport = [this, dalej](const std::string& name, TQelClientDataSet& dataSet) {
        TdmZlecenia* z = FdmZlecenia.get();
        if (z && name == "Skladniki")
            SkladnikiZleceniaLab();
        else if (z && name == "Procedury")
            z->OtwarcieProcedurZlecenia(true);
        else if (z && name == "LeczDojelit")
            z->PozLeczDojelitOpenZlec(FieldIntIfPresent(z->Zlecenia, "KLUCZ"), false, false);
        else if (dalej)
            dalej(name, dataSet);
    };
}

void TprnSzpitalnaHistoriaChoroby::UstawRaportZlecen(TQelReport& r)
{
    if (!WydrukZlecenSzpitala(r.ReportType))
        return;
    r.ConditionTab = tsWarunkiZlecen;
    const std::string kod = r.ReportType;
    r.OnSelect = [this, kod](TQelReport&) { WyborRaportuZlecen(kod); };
}

void TprnSzpitalnaHistoriaChoroby::PodlaczWarunkiZlecen()
{
    TobjSzpitala& o = *FobjSzpitala;
    ZleceniaProgramContext kontekst;
    kontekst.Params = o.Kontekst().Params;
    kontekst.Formats = o.Kontekst().Formats;
    kontekst.Variables = o.Kontekst().Variables;
    FdmZlecenia = std::make_unique<TdmZlecenia>(*dmSystem(), kontekst);
    FdmLaboratorium = &o.dmLaboratorium();
    FdmZlecenia->dmLaboratorium = FdmLaboratorium;
    for (const auto& r : Reports())
        if (WydrukZlecenSzpitala(r->ReportType))
            r->MainDataSet = &FdmZlecenia->Zlecenia;
    clbPracownie->SetLocalDictionary(FdmLaboratorium->SlownikPracowni());

    FobjZlecen.SetState(o.State());
    cbRodzajZlecenia->RegisterOpenDataObject("OpisRodzajuZlecenDozodoru", "RodzajZlecenDozodoru", nullptr,
                                             &FobjZlecen);
    cbZlecenia->RegisterOpenDataObject("OpisWarunkowZlecenDozodoru", "WarunkiZlecenDozodoru", nullptr, &FobjZlecen);
    FobjZlecen.FieldByName("DataOdZlecenDozodoru").SetAsDateTime(Today());
    FobjZlecen.FieldByName("DataDoZlecenDozodoru").SetAsDateTime(Today());
    deZleceniaOd->RegisterOpenDataObject("DataOdZlecenDozodoru", &FobjZlecen);
    deZleceniaDo->RegisterOpenDataObject("DataDoZlecenDozodoru", &FobjZlecen);
    FobjZlecen.FieldByName("TylkoZleceniaBiezacegoDozodoru").SetAsBoolean(true);
    WarunkiZlecenPobytu();
}

// The patient, stay and unit of the visit object: the admission room, or
// the ward and its visit.
void TprnSzpitalnaHistoriaChoroby::WarunkiZlecenPobytu()
{
    TobjSzpitala& o = *FobjSzpitala;
    FobjZlecen.FieldByName("Pacjent").SetAsInteger(o.Pacjent());
    FobjZlecen.FieldByName("Pobyt").SetAsInteger(o.Pobyt());
    if (UpperCase(Trim(o.State())) == "IZBAPRZYJEC") {
        FobjZlecen.FieldByName("IzbaPrzyjec").SetAsInteger(o.FieldByName("IzbaPrzyjec").AsInteger());
    } else {
        FobjZlecen.FieldByName("OddzialSzpitala").SetAsInteger(o.FieldByName("OddzialSzpitala").AsInteger());
        FobjZlecen.FieldByName("Wizyta").SetAsInteger(o.Wizyta());
    }
}

void TprnSzpitalnaHistoriaChoroby::PoczatekZlecen(const std::string& kod)
{
    TdmZlecenia& z = *FdmZlecenia;
    SkladnikiZleceniaDruk.EmptyDataSet();
    if (FKluczZlecenia > 0) {
        z.ZleceniaOtworz(FKluczZlecenia);
    } else if (kod == "LDJ") {
        // The plan prints the order it is given only.
        z.Zlecenia.Close();
    } else {
        if (cbZlecenia->currentIndex() == 2) {
            const TQelParamList* formaty = FobjSzpitala->Kontekst().Formats;
            std::string format = formaty ? formaty->ReadAsString("Display", "DateFormat", "") : std::string();
            if (format.empty())
                format = "yyyy-mm-dd";
            WarunekOkresu = FormatDateTime(format, deZleceniaOd->GetDate()) + " - " +
                            FormatDateTime(format, deZleceniaDo->GetDate());
        } else {
            WarunekOkresu = cbZlecenia->currentText().toStdString();
        }
        // The page as it shows now, whatever set it.
        FobjZlecen.FieldByName("DataOdZlecenDozodoru").SetAsDateTime(deZleceniaOd->GetDate());
        FobjZlecen.FieldByName("DataDoZlecenDozodoru").SetAsDateTime(deZleceniaDo->GetDate());
        WarunkiZlecenPobytu();
        z.ZleceniaOtworz(FobjZlecen, false);
    }
    TQelReportEngine& e = Engine();
    e.AddDataSet("Zlecenia", &z.Zlecenia);
    e.AddDataSet("ZleceniaMemo", &z.ZleceniaMemo);
    e.AddDataSet("ProceduryZlecenia", &z.Procedury_zlecenia);
    e.AddDataSet("LeczDojelit", &z.PozLeczDojelit);
    e.AddDataSet("SkladnikiZlecLabor", &SkladnikiZleceniaDruk);
    if (z.Zlecenia.Active())
        z.Zlecenia.First();
}

// The tests of the current order read from its choice for the laboratory
// that carries it out: the first row of each chosen test, of the workshops
// ticked (all when none is).
void TprnSzpitalnaHistoriaChoroby::SkladnikiZleceniaLab()
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    const std::int64_t laboratorium = FieldIntIfPresent(z, "WYK_ZAKLAD");
    if (!FdmLaboratorium || laboratorium <= 0) {
        SkladnikiZleceniaDruk.EmptyDataSet();
        return;
    }
    FdmLaboratorium->OdczytZleceniaLab(laboratorium, FieldTextIfPresent(z, "DANE"));
    std::set<std::int64_t> pracownie;
    for (const std::string& k : SplitControlKeys(clbPracownie->GetValue()))
        pracownie.insert(std::stoll(k));
    SkladnikiDoWydruku(FdmLaboratorium->SkladnikiZlecenia, SkladnikiZleceniaDruk, [&](TQelClientDataSet& s) {
        return s.FieldByName("WybranaProc").AsBoolean() &&
               (pracownie.empty() || pracownie.count(FieldIntIfPresent(s, "Pracownia")) > 0);
    });
}

void TprnSzpitalnaHistoriaChoroby::WyborRaportuZlecen(const std::string& kod)
{
    if (kod == "WLB") {
        cbRodzajZlecenia->setCurrentIndex(2);
        cbZlecenia->setCurrentIndex(1);
    }
    // Opened for one order: its reports print that order and ask nothing.
    if (auto* stos = qobject_cast<QStackedWidget*>(tsWarunkiZlecen->parentWidget()))
        if (auto* zakladki = qobject_cast<QTabWidget*>(stos->parentWidget()))
            if (const int i = zakladki->indexOf(tsWarunkiZlecen); i >= 0)
                zakladki->setTabVisible(i, FKluczZlecenia == 0);
    Stany();
}

void TprnSzpitalnaHistoriaChoroby::StanyZlecen()
{
    const bool laboratorium = GetReportType() == "WLB";
    if (auto* fz = qobject_cast<QFormLayout*>(tsWarunkiZlecen->layout()))
        fz->setRowVisible(clbPracownie, laboratorium);
    cbRodzajZlecenia->setEnabled(!laboratorium);
}

} // namespace qel
