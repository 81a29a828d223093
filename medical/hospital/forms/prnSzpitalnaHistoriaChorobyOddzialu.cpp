// The hospital printout's own data of the ward's and the admission room's
// reports: the ward visit's prescriptions and sick-leave certificates, the
// entries attached to the discharge card and the stay's laboratory tests,
// the drugs given, the doctors' drug orders, the procedures and the
// laboratory results laid out for a cross table.
#include "prnSzpitalnaHistoriaChoroby.h"

#include "QelFieldValues.h"
#include "QelText.h"
#include "dDokumentyMagazynowe.h"
#include "dHistoria.h"
#include "dLaboratorium.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRecepty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oSzpitala.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <set>

namespace qel {

namespace {

// Reads an integer key without failing: a closed or empty data set, a missing field and a null all
// give 0. Callers rely on 0 meaning "no key".
std::int64_t Wartosc(TQelClientDataSet& ds, const char* pole)
{
    DataSetField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(pole) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The ward's reports: each prints the ward record and the ward visit's
// prescriptions and certificates.
bool RaportOddzialu(const std::string& kod)
{
    // Codes are compared exactly, in capitals. HCI, HCO and PRI are absent because
    // PrzygotowanieOddzialu treats them as admission room reports.
    static const std::set<std::string> kody = {"HCP", "KIP", "EPK", "KIO", "KIS", "ZFT", "FKT",
                                               "SFK", "OBS", "PLG", "PRC", "PRZ", "LBZ"};
    return kody.count(kod) > 0;
}

} // namespace

// Creates the data modules of these reports, each with the formats, parameters or variables of the
// visit's context. It needs FobjSzpitala and has to run before PrzygotowanieOddzialu and
// DodajZbioryOddzialu, which use the modules without checking them.
void TprnSzpitalnaHistoriaChoroby::UtworzModulyOddzialu()
{
    TobjSzpitala& o = *FobjSzpitala;
    TdmSystem& system = *dmSystem();
    const KontekstWizyty& k = o.Kontekst();
    ReceptyContext rc;
    rc.Formats = k.Formats;
    rc.Variables = k.Variables;
    rc.Params = k.Params;
    FdmRecepty = std::make_unique<TdmRecepty>(system, rc);
    // The certificates module is optional: without a factory in the hospital object FdmZwolnienia
    // stays null, and later steps test for that.
    if (o.UtworzModulZwolnien)
        FdmZwolnienia = o.UtworzModulZwolnien();
    HistoriaContext hc;
    hc.Formats = k.Formats;
    hc.Params = k.Params;
    FdmProceduryDolaczane = std::make_unique<TdmHistoria>(system, hc);
    FdmPodanieLekow = std::make_unique<TdmHistoria>(system, hc);
    DokumentyProgramContext dc;
    dc.Params = k.Params;
    dc.Variables = k.Variables;
    FdmDokumentyMagazynoweIzby = std::make_unique<TdmDokumentyMagazynowe>(system, dc);
    FdmDokumentyMagazynoweIzby->SetTypMaterialu("L");
    FdmDokumentyMagazynoweOddzialu = std::make_unique<TdmDokumentyMagazynowe>(system, dc);
    FdmDokumentyMagazynoweOddzialu->SetTypMaterialu("L");
    ZleceniaProgramContext zc;
    zc.Formats = k.Formats;
    zc.Params = k.Params;
    zc.Variables = k.Variables;
    FdmZleceniaFarmakoterapii = std::make_unique<TdmZlecenia>(system, zc);
    // Moving through the drug items keeps the administration on the item's
    // history entry.
    obserwatorLekow_ = FdmDokumentyMagazynoweOddzialu->PozycjaObrotu.AddDataObserver([this] {
        // The observer may fire while either list is closed or empty, for instance during opening,
        // hence the early return. An item with HISTORIA 12 moves the administrations from KLUCZ 7
        // to 12; an item with HISTORIA 0, or one already matched, leaves the position alone.
        TQelClientDataSet& pozycje = FdmDokumentyMagazynoweOddzialu->PozycjaObrotu;
        TQelClientDataSet& podania = FdmPodanieLekow->Historia;
        if (!pozycje.Active() || pozycje.IsEmpty() || !podania.Active() || podania.IsEmpty())
            return;
        const std::int64_t historia = FieldIntIfPresent(pozycje, "HISTORIA");
        if (historia > 0 && historia != FieldIntIfPresent(podania, "KLUCZ"))
            podania.Locate("KLUCZ", {Variant(historia)});
    });
    UtworzPamieci();
}

// Opens only the data the chosen report needs. A code can pass several steps: KIO first loads
// prescriptions and certificates, then the attached entries and the tests, and at the end gets the
// ward's page sets.
void TprnSzpitalnaHistoriaChoroby::PrzygotowanieOddzialu(const std::string& kod)
{
    if (RaportOddzialu(kod))
        ReceptyIZwolnieniaOddzialu();
    if (kod == "HCO")
        FarmakoterapiaIzby();
    else if (kod == "KIO" || kod == "KIS") {
        ProceduryDoKarty();
        BadaniaPobytu();
    } else if (kod == "ZFT")
        ZleceniaFarmakoterapii();
    else if (kod == "FKT" || kod == "SFK")
        FarmakoterapiaOddzialu(kod == "SFK");
    else if (kod == "PRC")
        ProceduryWizyty();
    else if (kod == "PRI")
        ProceduraIzby();
    else if (kod == "LBZ")
        BadaniaDoTabeli();
    // Page sets come after the data, because for PRI the admission room's unit is handled inside
    // ProceduraIzby. HCI has no data step here and takes only the sets; a code matching neither
    // branch leaves the memos unchanged.
    if (kod == "HCI" || kod == "HCO" || kod == "PRI")
        ZestawyJednostki(true);
    else if (RaportOddzialu(kod))
        ZestawyJednostki(false);
}

// Keys come from the ward movement record, not from the hospital object, so the lists belong to
// the ward visit being printed.
void TprnSzpitalnaHistoriaChoroby::ReceptyIZwolnieniaOddzialu()
{
    TobjSzpitala& o = *FobjSzpitala;
    TQelClientDataSet& ro = o.dmRuchSzpitalny().RuchOddzialowy;
    const std::int64_t pobyt = Wartosc(ro, "POBYT");
    const std::int64_t oddzial = Wartosc(ro, "ZAKLAD");
    const std::int64_t wizyta = Wartosc(ro, "WIZYTA");
    // Without a ward record nothing is the ward visit's.
    if (pobyt <= 0 || oddzial <= 0) {
        // Both lists are emptied instead of just skipped, otherwise rows of a previously printed
        // ward visit would stay in the report. Visit 0 alone does not lead here; it is passed on
        // as a condition.
        FdmRecepty->ReceptyPacjentaWyczysc();
        if (zwolnienia_)
            zwolnienia_->Close();
        return;
    }
    FdmRecepty->ReceptyPacjentaOtworz(o.Pacjent(), pobyt, oddzial, wizyta, true);
    if (FdmZwolnienia) {
        TQelOpenDataObject w;
        w.FieldByName("Pacjent").SetAsInteger(o.Pacjent());
        w.FieldByName("Pobyt").SetAsInteger(pobyt);
        w.FieldByName("Zaklad").SetAsInteger(oddzial);
        w.FieldByName("Wizyta").SetAsInteger(wizyta);
        w.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(0);
        w.FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(true);
        // The returned data set is kept because DodajZbioryOddzialu adds it to the engine only
        // when this pointer is set, so this step has to come before that one.
        zwolnienia_ = FdmZwolnienia->ZwolnieniaOtworz(w);
    }
}

// Lists entries for the whole stay: the stay comes from the hospital object and no ward key is set
// among the conditions.
void TprnSzpitalnaHistoriaChoroby::ProceduryDoKarty()
{
    // A conditions object of its own: the procedure filters of the
    // "Procedury" tab kept in the ward's object do not narrow the card.
    TobjSzpitala& o = *FobjSzpitala;
    TQelOpenDataObject w;
    w.SetState("WYKAZBADAN");
    w.FieldByName("Pacjent").SetAsInteger(o.Pacjent());
    w.FieldByName("Pobyt").SetAsInteger(o.Pobyt());
    w.FieldByName("Dozodor").SetAsInteger(0);
    w.FieldByName("Historia_do_wypisu").SetAsBoolean(true);
    FdmProceduryDolaczane->WykazHistoriiOtworz(w);
}

// Fills the caller's object and returns the same reference, so it can be passed straight into the
// opening call. The object must outlive that call.
TQelOpenDataObject& TprnSzpitalnaHistoriaChoroby::WarunkiBadanPobytu(TQelOpenDataObject& w) const
{
    // Without a stay the carrier names no patient either: the list would
    // take every result of the patient.
    const TobjSzpitala& o = *FobjSzpitala;
    // Patient and stay are set or zeroed together. Patient 55 with stay 0 gives 0 and 0, not 55
    // and 0.
    const bool jestPobyt = o.Pobyt() > 0;
    w.FieldByName("pacjent").SetAsInteger(jestPobyt ? o.Pacjent() : 0);
    w.FieldByName("pobyt").SetAsInteger(jestPobyt ? o.Pobyt() : 0);
    return w;
}

// Works on the laboratory module of the hospital object, so the opened list stays there for the
// engine, which reads it as Laboratorium and LaboratoriumMemo.
void TprnSzpitalnaHistoriaChoroby::BadaniaPobytu()
{
    TdmLaboratorium& lab = FobjSzpitala->dmLaboratorium();
    lab.PodlaczMemoWykazuBadan(lab.GetLaboratorium());
    TQelOpenDataObject w;
    lab.WykazBadanOtworz(WarunkiBadanPobytu(w));
}

// Same conditions as BadaniaPobytu, but the results go to the cross table data, which the engine
// knows as BadaniaLaboratorium.
void TprnSzpitalnaHistoriaChoroby::BadaniaDoTabeli()
{
    TQelOpenDataObject w;
    FobjSzpitala->dmLaboratorium().WykazBadanDoCrossTab(WarunkiBadanPobytu(w));
}

// Sets the conditions shared by the admission room and the ward. WizytaFarmakoterapii is left to
// the caller, who must set it, since the objects passed in are members reused from report to
// report.
TQelOpenDataObject& TprnSzpitalnaHistoriaChoroby::WarunkiFarmakoterapii(TQelOpenDataObject& w,
                                                                        std::int64_t zaklad) const
{
    w.SetState("FARMAKOTERAPIA");
    w.FieldByName("PacjentFarmakoterapii").SetAsInteger(FobjSzpitala->Pacjent());
    w.FieldByName("PobytFarmakoterapii").SetAsInteger(FobjSzpitala->Pobyt());
    w.FieldByName("ZakladFarmakoterapii").SetAsInteger(zaklad);
    w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(0);
    w.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(true);
    return w;
}

void TprnSzpitalnaHistoriaChoroby::FarmakoterapiaIzby()
{
    const std::int64_t izba = Wartosc(FobjSzpitala->dmPobyty().Pobyty, "ZGL_ZAKLAD");
    // The admission room has no ward visit, so the visit is 0. FobjIzby is shared with
    // ProceduraIzby, which is why each of the two sets its own state before opening.
    WarunkiFarmakoterapii(FobjIzby, izba).FieldByName("WizytaFarmakoterapii").SetAsInteger(0);
    FdmDokumentyMagazynoweIzby->PozycjaObrotuOtworz(FobjIzby);
}

void TprnSzpitalnaHistoriaChoroby::FarmakoterapiaOddzialu(bool sumy)
{
    TQelClientDataSet& ro = FobjSzpitala->dmRuchSzpitalny().RuchOddzialowy;
    WarunkiFarmakoterapii(FobjFarmakoterapii, Wartosc(ro, "ZAKLAD"))
        .FieldByName("WizytaFarmakoterapii")
        .SetAsInteger(Wartosc(ro, "WIZYTA"));
    // SFK prints only the sums, so the single items and administrations are not opened for it.
    if (sumy) {
        FdmDokumentyMagazynoweOddzialu->SumyLekowOtworz(FobjFarmakoterapii);
        return;
    }
    // Administrations are opened before the items. The observer on the items looks up the matching
    // entry here and gives up while this list is closed.
    FdmPodanieLekow->HistoriaOtworz(FobjFarmakoterapii);
    FdmDokumentyMagazynoweOddzialu->PozycjaObrotuOtworz(FobjFarmakoterapii);
}

void TprnSzpitalnaHistoriaChoroby::ZleceniaFarmakoterapii()
{
    TobjSzpitala& o = *FobjSzpitala;
    // The order follows the drug item the report is on.
    FdmZleceniaFarmakoterapii->ZleceniaLekarskieOtworz(o.Pacjent(), o.Pobyt(), o.Zaklad(), true, false, "P");
}

// Opens the ward visit's procedures with the filters of the "Procedury" tab. The conditions object
// is a member, so every filter is written on each call, also when empty, to keep values of an
// earlier print out.
void TprnSzpitalnaHistoriaChoroby::ProceduryWizyty()
{
    TobjSzpitala& o = *FobjSzpitala;
    TQelClientDataSet& ro = o.dmRuchSzpitalny().RuchOddzialowy;
    TQelOpenDataObject& w = FobjOddzialu;
    w.SetState("ODDZIAL");
    w.FieldByName("Pacjent").SetAsInteger(o.Pacjent());
    w.FieldByName("Pobyt").SetAsInteger(Wartosc(ro, "POBYT"));
    w.FieldByName("OddzialSzpitala").SetAsInteger(Wartosc(ro, "ZAKLAD"));
    w.FieldByName("Wizyta").SetAsInteger(Wartosc(ro, "WIZYTA"));
    w.FieldByName("TylkoObserwacjeBiezacegoOddzialu").SetAsBoolean(true);
    w.FieldByName("Historia").SetAsInteger(FKluczProcedury);
    // A combo without a selection reports -1; the lower bound turns that into 0, the same as the
    // first kind.
    w.FieldByName("RodzajProcedurDozodoru").SetAsInteger(std::max(0, cbRodzajProcedury->currentIndex()));
    w.FieldByName("WarunkiProcedurDozodoru").SetAsInteger(0);
    w.FieldByName("TylkoProceduryBiezacegoDozodoru").SetAsBoolean(cbTylkoOddzialu->isChecked());
    w.FieldByName("Procedura").SetAsInteger(FProcedura);
    w.FieldByName("OpisProcedury").SetAsString(edProcedura->text().toStdString());
    // The chosen set counts only when no single entry was asked for. With key 0 and the third set
    // selected its data and text are sent; with key 40 both fields are empty and the entry's key
    // does the selecting.
    const bool zestaw = FKluczProcedury == 0 && cbZestaw->currentIndex() >= 0;
    w.FieldByName("ZestawProcedury").SetAsString(zestaw ? cbZestaw->currentData().toString().toStdString() : "");
    w.FieldByName("OpisZestawu").SetAsString(zestaw ? cbZestaw->currentText().toStdString() : "");
    FdmHistoriaOddzialu->HistoriaOtworz(w);
    // The memo is attached again because ZestawKluczaProcedury or ProceduraIzby may have left it
    // on the admission room's history.
    ProceduraMemo.SetDataSource(&FdmHistoriaOddzialu->Historia);
}

// Counterpart of ProceduryWizyty for the admission room, narrowed only by the procedure entry's
// key and without the filters of the tab. JednostkiIzby and BadanieIzby run first, before this
// history is opened.
void TprnSzpitalnaHistoriaChoroby::ProceduraIzby()
{
    TobjSzpitala& o = *FobjSzpitala;
    JednostkiIzby();
    BadanieIzby();
    TQelOpenDataObject& w = FobjIzby;
    w.SetState("IZBAPRZYJEC");
    w.FieldByName("Pacjent").SetAsInteger(o.Pacjent());
    w.FieldByName("Pobyt").SetAsInteger(o.Pobyt());
    w.FieldByName("IzbaPrzyjec").SetAsInteger(Wartosc(o.dmPobyty().Pobyty, "ZGL_ZAKLAD"));
    w.FieldByName("Historia").SetAsInteger(FKluczProcedury);
    FdmHistoriaIzby->HistoriaOtworz(w);
    ProceduraMemo.SetDataSource(&FdmHistoriaIzby->Historia);
}

// Hands the data sets to the report engine under the names reports refer to; renaming one here
// breaks the reports that use it. Sets are added whether or not the current report filled them,
// except the certificates.
void TprnSzpitalnaHistoriaChoroby::DodajZbioryOddzialu()
{
    TobjSzpitala& o = *FobjSzpitala;
    TQelReportEngine& e = Engine();
    e.AddDataSet("Recepty", &FdmRecepty->Recepty);
    if (zwolnienia_)
        e.AddDataSet("Zwolnienia", zwolnienia_);
    e.AddDataSet("ProceduryDolaczane", &FdmProceduryDolaczane->WykazHistorii);
    TdmLaboratorium& lab = o.dmLaboratorium();
    e.AddDataSet("Laboratorium", &lab.WykazBadanLaboratorium);
    e.AddDataSet("LaboratoriumMemo", &lab.WykazBadanMemo);
    e.AddDataSet("BadaniaLaboratorium", &lab.BadaniaDoCrossTab);
    e.AddDataSet("FarmakoterapiaIzby", &FdmDokumentyMagazynoweIzby->PozycjaObrotu);
    e.AddDataSet("FarmakoterapiaOddzialu", &FdmDokumentyMagazynoweOddzialu->PozycjaObrotu);
    e.AddDataSet("SumyLekow", &FdmDokumentyMagazynoweOddzialu->SumyLekow);
    e.AddDataSet("PodanieLekow", &FdmPodanieLekow->Historia);
    e.AddDataSet("ZleceniaLekarskie", &FdmZleceniaFarmakoterapii->Zlecenia);
    e.AddDataSet("ZlecenieLeku", &FdmZleceniaFarmakoterapii->Poz_zlec_lekow);
    e.AddDataSet("ProceduraIzby", &FdmHistoriaIzby->Historia);
    // The memos are added under the names given in UtworzPamieci, so that method must have run
    // first.
    for (TQelMemoRecordDataSet* m : {&PacjentMemoDefiniowane, &BadanieIzbyMemo, &BadanieOddzialuMemo, &ObserwacjeMemo,
                                     &PielegnacjaMemo, &ProceduraMemo})
        e.AddDataSet(m->Name, m);
}

} // namespace qel
