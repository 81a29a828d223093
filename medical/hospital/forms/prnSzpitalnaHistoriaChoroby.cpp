/*
 * Prints the hospital case-history reports of one hospital visit object. The constructor builds
 * the condition pages and registers one report for each entry of RodzajeWydrukuSzpitala, and
 * Install then ties the form to the visit object and its arguments. Starting a report runs
 * PoczatekRaportu, which checks the patient and the stay, opens the data that kind needs and hands
 * the data sets to the report engine by name. The modules owned here are shared by the reports, so
 * each start reopens what its kind uses before the engine gets it.
 */
#include "prnSzpitalnaHistoriaChoroby.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelText.h"
#include "UkladySzpitalnejHistorii.h"
#include "dDokumenty.h"
#include "dDokumentyMagazynowe.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRecepty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oSzpitala.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace qel {

namespace {

// Qt makes the first item added to an empty combo box the current one, so the first entry of the
// list is also the default choice.
QComboBox* Lista(QWidget* parent, const char* name, std::initializer_list<const char*> pozycje)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const char* p : pozycje)
        c->addItem(QString::fromUtf8(p));
    return c;
}

} // namespace

TprnSzpitalnaHistoriaChoroby::TprnSzpitalnaHistoriaChoroby(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnSzpitalnaHistoriaChoroby");
    setWindowTitle(QString::fromUtf8(kTytul));
    DefinitionType = "SHC";
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    // Tested before the modules are made, because each of them is built on a reference to the
    // system module and a null pointer could not be dereferenced.
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    // Separate module instances let several result sets stay open together. An "HCO" report, for
    // example, needs the admission examination in FdmBadanieIzby and the admission unit's list in
    // FdmHistoriaIzby at the same time.
    FdmZakladIzby = std::make_unique<TdmZaklady>(*system);
    FdmZakladOddzialu = std::make_unique<TdmZaklady>(*system);
    FdmHistoriaIzby = std::make_unique<TdmHistoria>(*system);
    FdmBadanieIzby = std::make_unique<TdmHistoria>(*system);
    FdmHistoriaOddzialu = std::make_unique<TdmHistoria>(*system);
    FdmDokumenty = std::make_unique<TdmDokumenty>(*system);

    tsDaneDoWydruku = new QWidget(this);
    tsDaneDoWydruku->setObjectName("tsDaneDoWydruku");
    tsDaneDoWydruku->setWindowTitle(QStringLiteral("Dane do wydruku"));
    auto* fd = new QFormLayout(tsDaneDoWydruku);
    meDanePacjenta = new QPlainTextEdit(tsDaneDoWydruku);
    meDanePacjenta->setObjectName("meDanePacjenta");
    fd->addRow(QStringLiteral("Dane do wydruku"), meDanePacjenta);

    tsWarunkiZlecen = new QWidget(this);
    tsWarunkiZlecen->setObjectName("tsWarunkiZlecen");
    tsWarunkiZlecen->setWindowTitle(QStringLiteral("Warunki zleceń"));
    UtworzWarunkiZlecen();

    tsProcedury = new QWidget(this);
    tsProcedury->setObjectName("tsProcedury");
    tsProcedury->setWindowTitle(QStringLiteral("Procedury"));
    auto* fp = new QFormLayout(tsProcedury);
    cbRodzajProcedury = Lista(tsProcedury, "cbRodzajProcedury",
                              {"Wszystkie", "Badanie lekarskie", "Badanie laboratoryjne", "Badanie diagnostyczne",
                               "Zabieg", "Operacja", "Pielęgniarka", "Psycholog", "Fizykoterapia", "Rehabilitacja"});
    edProcedura = new QLineEdit(tsProcedury);
    edProcedura->setObjectName("edProcedura");
    edProcedura->setReadOnly(true);
    cbTylkoOddzialu = new QCheckBox(QStringLiteral("Tylko procedury oddziału"), tsProcedury);
    cbTylkoOddzialu->setObjectName("cbTylkoOddzialu");
    cbTylkoOddzialu->setChecked(true);
    cbZestaw = new QComboBox(tsProcedury);
    cbZestaw->setObjectName("cbZestaw");
    fp->addRow(QStringLiteral("Rodzaj procedury"), cbRodzajProcedury);
    fp->addRow(QStringLiteral("Procedura"), edProcedura);
    fp->addRow(cbTylkoOddzialu);
    fp->addRow(QStringLiteral("Dla zestawu edycyjnego"), cbZestaw);

    // A condition page shows only as the tab of the report chosen.
    for (QWidget* strona : {tsDaneDoWydruku, tsWarunkiZlecen, tsProcedury})
        strona->hide();

    for (const RodzajWydrukuSzpitala& r : RodzajeWydrukuSzpitala()) {
        auto report = std::make_unique<TQelReport>();
        // A string of its own, which the OnBegin lambda copies, so the code stays valid for as
        // long as the report lives and does not depend on the table entry.
        const std::string kod = r.Kod;
        report->ReportType = kod;
        report->Caption = r.Nazwa;
        report->ExtraKey = r.Oddzial;
        report->StandardVisible = false;
        report->SqlVisible = false;
        report->Report = UkladWydrukuSzpitala(kod);
        // Each page serves two kinds: "OSB" and "MZS" take the free text page, "PRC" and "PRI" the
        // procedure page. Other codes get no tab in this loop body.
        if (kod == "OSB" || kod == "MZS")
            report->ConditionTab = tsDaneDoWydruku;
        if (kod == "PRC" || kod == "PRI")
            report->ConditionTab = tsProcedury;
        report->OnBegin = [this, kod](TQelReport&) { PoczatekRaportu(kod); };
        // Has to come before AddReport, since the pointer is empty once the report has been moved
        // into the form's list.
        UstawRaportZlecen(*report);
        AddReport(std::move(report));
    }
}

TprnSzpitalnaHistoriaChoroby::~TprnSzpitalnaHistoriaChoroby()
{
    // A negative number means no observer was registered, and the module pointer is then not
    // touched. The removal belongs in the destructor body, because members are still alive here
    // and are destroyed only after it ends.
    if (obserwatorLekow_ >= 0)
        FdmDokumentyMagazynoweOddzialu->PozycjaObrotu.RemoveDataObserver(obserwatorLekow_);
    // The memos go after the modules they read.
    for (TQelMemoRecordDataSet* m : {&PacjentMemoDefiniowane, &BadanieIzbyMemo, &BadanieOddzialuMemo, &ObserwacjeMemo,
                                     &PielegnacjaMemo, &ProceduraMemo})
        m->SetDataSource(nullptr);
}

// Guards the entry points that may run while no visit object is set. The helpers that dereference
// FobjSzpitala directly rely on Install or on a caller having passed this test first.
TobjSzpitala& TprnSzpitalnaHistoriaChoroby::Obiekt() const
{
    if (!FobjSzpitala)
        throw Error("Wydruk historii choroby szpitala wymaga obiektu wizyty szpitalnej");
    return *FobjSzpitala;
}

void TprnSzpitalnaHistoriaChoroby::SetUserRights(const UserRightsRequest& request)
{
    // The admission room prints under its own right, a ward under the
    // ward's; without a ward argument the form asks no right at all.
    UserRightsRequest r = request;
    // Values that came with the request are dropped, so the right asked for depends only on
    // argument 1 and the group of the visit's unit.
    r.Zakladka.clear();
    r.Prawo.clear();
    r.TypDotyczy.clear();
    // Taken from the parameter object and not from FobjSzpitala, which is empty until Install has
    // run. A null result is allowed here and only leaves the group blank.
    auto* obj = dynamic_cast<TobjSzpitala*>(ParamObject());
    if (ArgsAsInteger(1) > 0) {
        std::string grupa;
        if (obj && obj->dmZaklady() && obj->dmZaklady()->Zaklady.Active() && !obj->dmZaklady()->Zaklady.IsEmpty())
            grupa = Trim(obj->dmZaklady()->Zaklady.FieldByName("GRUPA").AsString());
        // Group "I" gives "IZBYPRZYJEC" with "PRNIZBA". Every other group, including the blank one
        // left when no unit row is open, gives "ODDZIALY" with "PRNODDZIAL".
        const bool izba = grupa == "I";
        r.Zakladka = izba ? "IZBYPRZYJEC" : "ODDZIALY";
        r.Prawo = izba ? "PRNIZBA" : "PRNODDZIAL";
        r.TypDotyczy = grupa;
    }
    auto& p = ActionList()->Params();
    // The blanks are written as well, so the action list keeps no right from an earlier call when
    // argument 1 is now 0.
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", r.Zakladka);
    p.WriteAsString("USERRIGHTS", "PRAWO", r.Prawo);
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", r.TypDotyczy);
    TqelReportForm::SetUserRights(r);
    // Set after the base class has worked out its states, so for user group "L" this value is the
    // one that stands.
    if (obj && obj->Kontekst().GrupaUzytkownika == "L")
        SetUserState("SEEK", true);
}

void TprnSzpitalnaHistoriaChoroby::Install()
{
    // The binding and the ward modules are done once. Everything below this block runs on every
    // call, so a form opened again picks up its new arguments.
    if (!Installed()) {
        FobjSzpitala = dynamic_cast<TobjSzpitala*>(ParamObject());
        if (!FobjSzpitala)
            throw Error("Wydruk historii choroby szpitala wymaga obiektu wizyty szpitalnej");
        ObslugaDokumentow = true;
        RaportDoDokumentow = true;
        TypTeczek = "M";
        // Only a borrowed pointer: FdmDokumenty keeps ownership, so the base class and this form
        // work on the same documents module.
        dmDokumenty = FdmDokumenty.get();
        PodlaczWarunkiZlecen();
        UtworzModulyOddzialu();
    }
    // Negative arguments become 0, which stands for no fixed key: -1 and 0 both leave the choice
    // of procedure to the user, while 25 fixes procedure 25.
    FKluczProcedury = std::max(0, ArgsAsInteger(3));
    FKluczZlecenia = std::max(0, ArgsAsInteger(4));
    cbZestaw->setVisible(FKluczProcedury == 0);
    // Replaces the value the constructor took from the table: for "PRC" it depends on whether a
    // procedure key was passed, and it is worked out anew on each call.
    for (const auto& r : Reports())
        if (r->ReportType == "PRC")
            r->ExtraKey = FKluczProcedury > 0;
    ZestawKluczaProcedury();
    TqelReportForm::Install();
    TQelClientDataSet& pacjenci = FobjSzpitala->dmPacjenci().Pacjenci;
    if (pacjenci.Active() && !pacjenci.IsEmpty()) {
        FobjSzpitala->dmPacjenci().KopiujDanePacjenta();
        // The outer Trim removes the joining space when one of the two names is empty, so the
        // description never starts or ends with a blank.
        OpisTeczki = Trim(TrimmedText(pacjenci, "NAZWISKO") + " " + TrimmedText(pacjenci, "IMIE"));
    }
    Stany();
}

// The admission unit comes from the stay's ZGL_ZAKLAD. A negative value is passed on as 0.
void TprnSzpitalnaHistoriaChoroby::JednostkiIzby()
{
    FdmZakladIzby->ZakladyOtworz(std::max<std::int64_t>(0, FieldIntIfPresent(FobjSzpitala->dmPobyty().Pobyty, "ZGL_ZAKLAD")));
}

// The ward comes from the current row of the ward movements, so the result depends on which row is
// selected when the report starts.
void TprnSzpitalnaHistoriaChoroby::JednostkiOddzialu()
{
    FdmZakladOddzialu->ZakladyOtworz(
        std::max<std::int64_t>(0, FieldIntIfPresent(FobjSzpitala->dmRuchSzpitalny().RuchOddzialowy, "ZAKLAD")));
}

// The examination key is looked up by patient, stay and admission unit. Without an admission unit
// the lookup is skipped and the history is opened with key 0.
void TprnSzpitalnaHistoriaChoroby::BadanieIzby()
{
    TobjSzpitala& o = *FobjSzpitala;
    const std::int64_t izba = FieldIntIfPresent(o.dmPobyty().Pobyty, "ZGL_ZAKLAD");
    FdmBadanieIzby->HistoriaOtworz(izba > 0 ? FdmBadanieIzby->KluczBadaniaWizyty(o.Pacjent(), o.Pobyt(), 0, izba)
                                            : 0);
}

// With wiersz true a loaded patient row is required; with false an open but empty set passes, as
// long as the visit object has a positive patient key. The patient data is copied again on each
// call, so a print does not use the copy made in Install.
void TprnSzpitalnaHistoriaChoroby::PacjentWymagany(bool wiersz)
{
    TQelClientDataSet& p = Obiekt().dmPacjenci().Pacjenci;
    if (!p.Active() || (wiersz && p.IsEmpty()) || Obiekt().Pacjent() <= 0)
        throw Error("Brak pacjenta");
    Obiekt().dmPacjenci().KopiujDanePacjenta();
}

// The checks throw before the engine receives any data set, so a refused report stops here. The
// order matters: units and entries are opened first, then DodajZbiory registers them, and order
// reports are prepared last.
void TprnSzpitalnaHistoriaChoroby::PoczatekRaportu(const std::string& kod)
{
    TobjSzpitala& o = Obiekt();
    PacjentWymagany(true);
    const std::string rodzaj = Trim(TrimmedText(o.dmPobyty().Pobyty, "RODZAJ"));
    // "HCI" needs a stay of kind "S" and "HCO" one of kind "D". Both read the admission unit,
    // while the remaining kinds open the ward, except "OSB" and "MZS", which open neither.
    if (kod == "HCI") {
        if (rodzaj != "S")
            throw Error("Pacjent nie jest przyjęty do szpitala");
        JednostkiIzby();
        BadanieIzby();
    } else if (kod == "HCO") {
        if (rodzaj != "D")
            throw Error("Brak decyzji o odmowie przyjęcia");
        JednostkiIzby();
        BadanieIzby();
        const std::int64_t izba = FieldIntIfPresent(o.dmPobyty().Pobyty, "ZGL_ZAKLAD");
        FdmHistoriaIzby->WykazHistoriiOtworz(o.Pobyt(), izba, 0);
    } else if (kod != "OSB" && kod != "MZS") {
        JednostkiOddzialu();
    }
    if (kod == "OBS" || kod == "PLG") {
        // The entries of the ward visit on this ward only.
        TQelClientDataSet& ro = o.dmRuchSzpitalny().RuchOddzialowy;
        // The patient comes from the visit object, but stay, ward and visit come from the current
        // ward movement row, so the entries match the ward being printed.
        FobjOddzialu.FieldByName("Pacjent").SetAsInteger(o.Pacjent());
        FobjOddzialu.FieldByName("Pobyt").SetAsInteger(FieldIntIfPresent(ro, "POBYT"));
        FobjOddzialu.FieldByName("OddzialSzpitala").SetAsInteger(FieldIntIfPresent(ro, "ZAKLAD"));
        FobjOddzialu.FieldByName("Wizyta").SetAsInteger(FieldIntIfPresent(ro, "WIZYTA"));
        if (kod == "OBS") {
            FobjOddzialu.FieldByName("TylkoObserwacjeBiezacegoOddzialu").SetAsBoolean(true);
            FdmHistoriaOddzialu->ObserwacjeOtworz(FobjOddzialu);
        } else {
            FobjOddzialu.FieldByName("TylkoPielegniarkaBiezacegoOddzialu").SetAsBoolean(true);
            FdmHistoriaOddzialu->PielegniarkeOtworz(FobjOddzialu);
        }
    }
    if (kod == "PRZ") {
        TQelClientDataSet& ro = o.dmRuchSzpitalny().RuchOddzialowy;
        o.dmRuchSzpitalny().PrzepustkiOddzialuOtwarcie(FieldIntIfPresent(ro, "POBYT"), FieldIntIfPresent(ro, "ZAKLAD"), FieldIntIfPresent(ro, "WIZYTA"),
                                                       true);
    }
    PrzygotowanieOddzialu(kod);
    DodajZbiory();
    if (WydrukZlecenSzpitala(kod))
        PoczatekZlecen(kod);
}

// The names are the keys under which the engine knows the sets, so a layout that uses one breaks
// if it is renamed here. Only addresses are passed, so the modules must outlive the engine's use
// of them. The same base list is registered for every kind, whether or not its start opened each
// set.
void TprnSzpitalnaHistoriaChoroby::DodajZbiory()
{
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA"});
    TobjSzpitala& o = *FobjSzpitala;
    TdmRuchSzpitalny& r = o.dmRuchSzpitalny();
    TQelReportEngine& e = Engine();
    e.AddDataSet("Pacjent", &o.dmPacjenci().KopiaPacjentow);
    e.AddDataSet("Pobyt", &o.dmPobyty().Pobyty);
    e.AddDataSet("PobytyMemo", &o.dmPobyty().PobytyMemo);
    e.AddDataSet("DaneSzpitalne", &r.DaneRuchuSzpitalnego);
    e.AddDataSet("DaneSzpitalneMemo", &r.DaneRuchuSzpitalnegoMemo);
    e.AddDataSet("NumerySzpitala", &r.NumeryRuchuSzpitalnego);
    e.AddDataSet("DaneOddzialowe", &r.RuchOddzialowy);
    e.AddDataSet("DaneOddzialoweMemo", &r.RuchOddzialowyMemo);
    e.AddDataSet("Przepustki", &r.PrzepustkiOddzialu);
    e.AddDataSet("IzbaPrzyjec", &FdmZakladIzby->Zaklady);
    e.AddDataSet("Oddzial", &FdmZakladOddzialu->Zaklady);
    e.AddDataSet("BadanieIzby", &FdmBadanieIzby->Historia);
    e.AddDataSet("ProceduryIzby", &FdmHistoriaIzby->WykazHistorii);
    e.AddDataSet("ProceduryOddzialu", &FdmHistoriaOddzialu->Historia);
    // The visit object may have no examination or unit module; the name is then not registered in
    // this call.
    if (TdmHistoria* b = o.dmBadanie())
        e.AddDataSet("BadanieOddzialu", &b->Historia);
    if (TdmZaklady* z = o.dmZaklady())
        e.AddDataSet("BiezacyZaklad", &z->Zaklady);
    DodajZbioryOddzialu();
}

// Names are compared trimmed and in upper case, so " DanePacjenta " matches. For any other name,
// value and handled are left as they came.
void TprnSzpitalnaHistoriaChoroby::ReportGetValue(const std::string& name, Variant& value, bool& handled)
{
    const std::string n = UpperCase(Trim(name));
    if (n == "DANEPACJENTA") {
        value = Variant(meDanePacjenta->toPlainText().toStdString());
        handled = true;
    } else if (n == "WYKAZSWIADCZENNFZ") {
        value = Variant(FobjSzpitala ? FobjSzpitala->dmRuchSzpitalny().SymboleSwiadczenPobytu(FobjSzpitala->Pobyt())
                                     : std::string());
        handled = true;
    }
}

// The folders are opened for this stay before the base class stores the file, so its call has to
// stay last. The stay key goes both into the parameter object and into the module's Klucz_obcy
// before TeczkiOtworz runs.
void TprnSzpitalnaHistoriaChoroby::StoreInDocuments(const std::string& pdfFile)
{
    // Into the patient's folder, under the stay, in the visit object's unit.
    TobjSzpitala& o = Obiekt();
    FobjDokumentow.FieldByName("pacjent").SetAsInteger(o.Pacjent());
    FobjDokumentow.FieldByName("Klucz_obcyDokumentowPacjenta").SetAsInteger(o.Pobyt());
    FobjDokumentow.FieldByName("zaklad").SetAsInteger(o.Zaklad());
    FobjDokumentow.FieldByName("WarunkiDokumentowPacjenta").SetAsInteger(0);
    FobjDokumentow.FieldByName("TylkoDokumentyBiezacegoZakladu").SetAsBoolean(true);
    FobjDokumentow.FieldByName("OtwarciePustegoDokumentu").SetAsBoolean(true);
    FdmDokumenty->Klucz_obcy = o.Pobyt();
    FdmDokumenty->TeczkiOtworz(FobjDokumentow);
    TqelReportForm::StoreInDocuments(pdfFile);
}

void TprnSzpitalnaHistoriaChoroby::ShowSelectedReport()
{
    Stany();
}

void TprnSzpitalnaHistoriaChoroby::Stany()
{
    // The date row belongs to the third entry of cbZlecenia, index 2. Hiding the whole form row
    // takes its label away together with the field.
    if (auto* fz = qobject_cast<QFormLayout*>(tsWarunkiZlecen->layout()))
        fz->setRowVisible(datyZlecen_, cbZlecenia->currentIndex() == 2);
    // With a fixed procedure the three selection rows have no use and are hidden. FKluczProcedury
    // must already be set, which is why Install reads the arguments before it calls this method.
    const bool bezProcedury = FKluczProcedury == 0;
    if (auto* fp = qobject_cast<QFormLayout*>(tsProcedury->layout())) {
        fp->setRowVisible(cbRodzajProcedury, bezProcedury);
        fp->setRowVisible(edProcedura, bezProcedury);
        fp->setRowVisible(cbTylkoOddzialu, bezProcedury);
    }
    StanyZlecen();
}

} // namespace qel
