/*
 * Builds the print form for four report kinds, PRC, DNP, SZC and HCH, each with a JSON layout, an
 * optional page of conditions and a begin step. The constructor creates the form's own history and
 * visit modules, the pages and the reports; Install then ties them to the session object handed
 * over as the form's parameter. When a report begins, its Poczatek method demands a patient, and
 * for PRC and HCH also opens the chosen range and throws if it is empty. DodajZbiorySesji then
 * registers the data sets under the names the layouts use.
 */
#include "prnDrukProcedur.h"

#include "GrupaZakladuFormatki.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oVovarevared.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qel {

namespace {

// The position in this list is the range's value: PokazDaty tests for 2, the constructor starts
// with 1 and Install forces 0 for a single procedure. Reordering the captions means changing those
// places too.
const std::vector<std::string> kZakresy = {"Bieżąca procedura", "Procedury wizyty", "Za okres"};
// Here "Wszystko" is 1 and "Wg warunków" is 2. The range box of TprnHistoriaChoroby has these two
// the other way round, so the index tests can't be copied between the forms.
const std::vector<std::string> kZakresyHistorii = {"Bieżąca", "Wszystko", "Wg warunków"};

// The patient's lines every kind prints under its title.
const char* const kPacjent =
    R"({"type": "text", "text": "Nazwisko i imię : [Pacjent.NazwImie]", "y": 22, "width": 180, "height": 5},
       {"type": "text", "text": "Adres zamieszkania : [Pacjent.Adres]", "y": 27, "width": 180, "height": 5},
       {"type": "text", "text": "PESEL : [Pacjent.PESEL]", "y": 32, "width": 180, "height": 5})";

// The title is spliced into the JSON as it stands, so it must not contain a quote or a backslash.
// It ends at y 22 (15 + 7), where the patient's lines begin, and the last of those ends at 37 (32
// + 5), inside the band's 40. kPacjent is a bare list of objects, so the array and the band are
// closed here.
std::string Naglowek(const char* tytul)
{
    return std::string(R"({"height": 40, "objects": [
       {"type": "text", "text": "[Właściciel.NAZWA1]", "width": 120, "height": 5},
       {"type": "text", "text": "[Właściciel.NAZWA2]", "y": 5, "width": 120, "height": 5},
       {"type": "text", "text": "[Właściciel.ADRES]", "y": 10, "width": 120, "height": 5},
       {"type": "text", "text": "[DATE]", "x": 130, "width": 50, "height": 5, "align": "right"},
       {"type": "text", "text": "[BiezacyZaklad.NAZWA]", "x": 100, "y": 5, "width": 80, "height": 5, "align": "right"},
       {"type": "text", "text": ")") + tytul + R"(", "y": 15, "width": 180, "height": 7, "align": "center",
        "font": {"size": 12, "bold": true}},
       )" + kPacjent + "]}";
}

// The band repeats over "WykonaneProcedury", the name DodajZbiorySesji gives to the form's own
// history set; the two must stay equal. The description starts at y 6 and is 17 high, so it ends
// at 23 of the band's 24, and a taller text needs both heights raised.
std::string UkladPRC()
{
    return R"({"name": "Opisy procedur", "page": {"size": "A4", "margins": [15, 10, 10, 10]},
  "bands": {
    "title": )" + Naglowek("OPIS WYKONANYCH PROCEDUR") + R"(,
    "masterData": {"dataset": "WykonaneProcedury", "height": 24, "objects": [
       {"type": "text", "text": "[WykonaneProcedury.DATA|dt]", "width": 35, "height": 5, "font": {"bold": true}},
       {"type": "text", "text": "[WykonaneProcedury.NAZWAPROCEDURY]", "x": 36, "width": 144, "height": 5,
        "font": {"bold": true}},
       {"type": "text", "text": "[WykonaneProcedury.UWAGI]", "y": 6, "width": 180, "height": 17, "wrap": true}]},
    "summary": {"height": 14, "objects": [
       {"type": "text", "text": "Wykonał (-a) : [RuchPrzychodni.Prz_osoba_opis]", "x": 90, "y": 6, "width": 90,
        "height": 5, "align": "right"}]},
    "pageFooter": {"height": 6, "objects": [
       {"type": "text", "text": "- [PAGE] -", "width": 180, "height": 5, "align": "center"}]}
  }})";
}

// There is no masterData band, because the body is one block of free text. DANEPACJENTA belongs to
// no data set: ReportGetValue answers it with the contents of mmDaneDoWydruku.
std::string UkladDNP()
{
    return R"({"name": "Dane pacjenta", "bands": {
    "title": )" + Naglowek("DANE PACJENTA") + R"(,
    "summary": {"height": 60, "objects": [
       {"type": "text", "text": "[DANEPACJENTA]", "width": 180, "height": 58, "wrap": true}]}}})";
}

// The rows come from the session's vaccinations, which the begin step of SZC opens, while the
// report's main data set is the patient.
std::string UkladSZC()
{
    return R"({"name": "Szczepienia", "bands": {
    "title": )" + Naglowek("SZCZEPIENIA") + R"(,
    "masterData": {"dataset": "Szczepienia", "height": 6, "objects": [
       {"type": "text", "text": "[Szczepienia.NAZWA]", "width": 80, "height": 5},
       {"type": "text", "text": "[Szczepienia.OpisTerminu]", "x": 81, "width": 30, "height": 5},
       {"type": "text", "text": "[Szczepienia.OpisWykonania]", "x": 112, "width": 68, "height": 5}]}}})";
}

// "RuchPrzychodniHCH" is the form's own visit set. Plain "RuchPrzychodni" is registered too, but
// it is the session's set and would not follow the range chosen here.
std::string UkladHCH()
{
    return R"({"name": "Historia wizyt", "bands": {
    "title": )" + Naglowek("HISTORIA WIZYT") + R"(,
    "masterData": {"dataset": "RuchPrzychodniHCH", "height": 12, "objects": [
       {"type": "text", "text": "[RuchPrzychodniHCH.PRZ_DATA|dt]  Nr [RuchPrzychodniHCH.NUMER]/[RuchPrzychodniHCH.ROK]",
        "width": 120, "height": 5, "font": {"bold": true}},
       {"type": "text", "text": "[RuchPrzychodniHCH.Prz_osoba_opis]", "x": 120, "width": 60, "height": 5,
        "align": "right"},
       {"type": "text", "text": "[RuchPrzychodniHCH.CHOROBAZAS1] [RuchPrzychodniHCH.OpisChZas1]", "y": 6,
        "width": 180, "height": 5}]}}})";
}

TQelDate* Data(QWidget* rodzic, const char* nazwa)
{
    auto* d = new TQelDate(rodzic);
    d->setObjectName(nazwa);
    return d;
}

// Gives 0 for a closed or empty set, a missing field and a null value alike, so the caller needs
// no checks of its own and can read 0 as "no record".
std::int64_t Klucz(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace

// Throws without a database module, before anything that needs one is created. The pages must be
// built before the table of kinds near the end, since that table copies their pointers.
TprnDrukProcedur::TprnDrukProcedur(QWidget* parent) : TqelReportForm(parent)
{
    setObjectName("prnDrukProcedur");
    setWindowTitle(QStringLiteral("Drukowanie opisów procedur"));
    DefinitionType = "PRC";
    // Starting values, written while no session is known. SetUserRights later hands the same
    // action list to ZapiszGrupePraw with the group of the session's unit.
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRNDOZODOR");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "NOT");
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    // Separate module instances, so opening a range for printing doesn't move or replace the
    // records the session is working on.
    historia_ = std::make_unique<TdmHistoria>(*system);
    ruch_ = std::make_unique<TdmRuchPrzychodni>(*system);
    ObjDruku.SetState("DRUKPROCEDUR");
    WykonaneProceduryMemo.Name = "WykonaneProceduryMemo";
    // The memo set reads the DANE field of the form's own history set. The destructor undoes this
    // link.
    WykonaneProceduryMemo.SetDataSource(&historia_->Historia);
    WykonaneProceduryMemo.SetDataField("DANE");
    memoEdit_.SetQelMemoRecordDataSet(&WykonaneProceduryMemo);
    // The session is looked up at each call and not captured, so the callback follows the current
    // parameter object and does nothing when there is none.
    memoEdit_.OnOdczytZestawu = [this](TQelMemoEditObject& edytor) {
        if (TobjPrzychodni* s = Sesja())
            s->OdczytZestawu(edytor);
    };

    // The procedures' range.
    tsZakres_ = new QWidget(this);
    tsZakres_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* zakres = new QVBoxLayout(tsZakres_);
    rgZakres = new TQelRadioGroup(tsZakres_);
    rgZakres->setObjectName("rgZakres");
    rgZakres->SetCaption("Zakres");
    rgZakres->SetItems(kZakresy);
    zakres->addWidget(rgZakres);
    auto* daty = new QFormLayout;
    edDataOd = Data(tsZakres_, "edDataOd");
    edDataDo = Data(tsZakres_, "edDataDo");
    lbOd_ = new QLabel(QStringLiteral("Za okres od"), tsZakres_);
    lbDo_ = new QLabel(QStringLiteral("do"), tsZakres_);
    daty->addRow(lbOd_, edDataOd);
    daty->addRow(lbDo_, edDataDo);
    zakres->addLayout(daty);
    zakres->addStretch(1);
    rgZakres->RegisterOpenDataObject("OpisWarunkowDruku", "WarunkiDrukuProcedur", &ObjDruku);
    edDataOd->RegisterOpenDataObject("DataOdDrukuProcedur", &ObjDruku);
    edDataDo->RegisterOpenDataObject("DataDoDrukuProcedur", &ObjDruku);
    // The default period runs from the first of the current month to today: opened on the 17th, it
    // covers the 1st to the 17th. The controls and the fields of ObjDruku get the same values, so
    // both start out equal.
    const TDateTime dzis = Today();
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(dzis, rok, miesiac, dzien);
    edDataOd->SetDate(EncodeDate(rok, miesiac, 1));
    edDataDo->SetDate(dzis);
    ObjDruku.FieldByName("DataOdDrukuProcedur").SetAsDateTime(EncodeDate(rok, miesiac, 1));
    ObjDruku.FieldByName("DataDoDrukuProcedur").SetAsDateTime(dzis);
    rgZakres->SetItemIndex(1);
    ObjDruku.FieldByName("WarunkiDrukuProcedur").SetAsInteger(1);
    ObjDruku.FieldByName("OpisWarunkowDruku").SetAsString(kZakresy[1]);
    // Attached after the index is set, because PokazDaty also reads rgZakresHistorii, which is
    // still null at this point.
    rgZakres->OnChange = [this](TQelRadioGroup&) { PokazDaty(); };

    // The visits' range of the history.
    tsHistoria_ = new QWidget(this);
    tsHistoria_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* historia = new QVBoxLayout(tsHistoria_);
    rgZakresHistorii = new TQelRadioGroup(tsHistoria_);
    rgZakresHistorii->setObjectName("rgZakresHistorii");
    rgZakresHistorii->SetCaption("Zakres");
    rgZakresHistorii->SetItems(kZakresyHistorii);
    rgZakresHistorii->SetItemIndex(0);
    historia->addWidget(rgZakresHistorii);
    auto* datyHistorii = new QFormLayout;
    edHistoriaOd = Data(tsHistoria_, "edHistoriaOd");
    edHistoriaDo = Data(tsHistoria_, "edHistoriaDo");
    // Today is a fallback. Install replaces both dates with the day of the session's visit when
    // there is one.
    edHistoriaOd->SetDate(dzis);
    edHistoriaDo->SetDate(dzis);
    lbHistoriaOd_ = new QLabel(QStringLiteral("Za okres od"), tsHistoria_);
    lbHistoriaDo_ = new QLabel(QStringLiteral("do"), tsHistoria_);
    datyHistorii->addRow(lbHistoriaOd_, edHistoriaOd);
    datyHistorii->addRow(lbHistoriaDo_, edHistoriaDo);
    historia->addLayout(datyHistorii);
    historia->addStretch(1);
    rgZakresHistorii->OnChange = [this](TQelRadioGroup&) { PokazDaty(); };

    // The free text of the patient's data.
    tsDane_ = new QWidget(this);
    tsDane_->setWindowTitle(QStringLiteral("Dane do wydruku"));
    auto* dane = new QVBoxLayout(tsDane_);
    mmDaneDoWydruku = new TQelMemo(tsDane_);
    mmDaneDoWydruku->setObjectName("mmDaneDoWydruku");
    dane->addWidget(mmDaneDoWydruku);

    // One row of the table below; a null warunki means the kind has no page of conditions.
    struct Rodzaj {
        const char* kod;
        const char* nazwa;
        std::string uklad;
        QWidget* warunki;
        std::function<void()> poczatek;
    };
    const Rodzaj rodzaje[] = {
        {"PRC", "Opisy procedur", UkladPRC(), tsZakres_, [this] { PoczatekPRC(); }},
        {"DNP", "Dane pacjenta", UkladDNP(), tsDane_, [this] { PoczatekDNP(); }},
        {"SZC", "Szczepienia", UkladSZC(), nullptr,
         [this] {
             // Also the guard for the next line: it throws without a session or a patient, so
             // Sesja() can be dereferenced there.
             PoczatekDNP();
             Sesja()->dmPacjenci().SzczepieniaOtwarcie(Sesja()->Pacjent(), "P");
         }},
        {"HCH", "Historia wizyt", UkladHCH(), tsHistoria_, [this] { PoczatekHCH(); }},
    };
    for (const Rodzaj& r : rodzaje) {
        auto report = std::make_unique<TQelReport>();
        report->ReportType = r.kod;
        report->Caption = r.nazwa;
        report->Report = r.uklad;
        report->ConditionTab = r.warunki;
        report->StandardVisible = false;
        report->SqlVisible = false;
        // Copied because the table is local to the constructor, while OnBegin runs later; a
        // reference to r would dangle by then.
        const std::function<void()> poczatek = r.poczatek;
        // The order matters: DodajZbiorySesji dereferences the session unchecked and relies on the
        // begin step having thrown when it is missing.
        report->OnBegin = [this, poczatek](TQelReport&) {
            poczatek();
            DodajZbiorySesji();
        };
        // Only PRC and HCH read from modules that exist already. DNP and SZC print from the
        // session's patients, so Install gives them their main set.
        if (std::string(r.kod) == "PRC") {
            report->MainDataSet = &historia_->Historia;
            // The structured description of the printed procedures has the
            // fields of the form set of the record printed from.
            report->OnSelect = [this](TQelReport&) {
                // Any gap on the way, such as no session, a closed or empty history or a null
                // ZESTAW, ends in an empty string, which is passed on so that the set of an
                // earlier choice doesn't stay in force.
                TobjPrzychodni* s = Sesja();
                TQelClientDataSet* h = s ? &s->dmHistoria().Historia : nullptr;
                DataSetField* f = h && h->Active() && !h->IsEmpty() ? h->FindField("ZESTAW") : nullptr;
                memoEdit_.SetZestaw(f && !f->IsNull() ? Trim(f->AsString()) : std::string());
            };
        } else if (std::string(r.kod) == "HCH") {
            report->MainDataSet = &ruch_->RuchPrzychodni;
        }
        AddReport(std::move(report));
    }
    PokazDaty();
}

// Members are destroyed in reverse order of declaration, so historia_ goes before
// WykonaneProceduryMemo, which reads from it. Cutting the links first keeps the memo set from
// pointing at a destroyed data set.
TprnDrukProcedur::~TprnDrukProcedur()
{
    memoEdit_.SetZestaw("");
    memoEdit_.SetQelMemoRecordDataSet(nullptr);
    WykonaneProceduryMemo.SetDataSource(nullptr);
}

// Null when there is no parameter object or it is of another type, so callers must check or go
// through SesjaZPacjentem.
TobjPrzychodni* TprnDrukProcedur::Sesja() const { return dynamic_cast<TobjPrzychodni*>(ParamObject()); }

// A patient key of 0 or below counts as no patient. The returned reference is valid for the rest
// of the begin step that asked for it.
TobjPrzychodni& TprnDrukProcedur::SesjaZPacjentem() const
{
    TobjPrzychodni* s = Sesja();
    if (!s || s->Pacjent() <= 0)
        throw Error("Brak pacjenta");
    return *s;
}

void TprnDrukProcedur::SetUserRights(const UserRightsRequest& request)
{
    // A copy, since the request is const. The tab and the type are replaced from the unit's group;
    // the other fields go on to the base class as they came.
    UserRightsRequest r = request;
    if (TobjPrzychodni* s = Sesja()) {
        const GrupaPraw g = GrupaPrawWydrukuProcedur(GrupaZakladuSesji(s));
        ZapiszGrupePraw(*ActionList(), g);
        r.Zakladka = g.Zakladka;
        r.TypDotyczy = g.TypDotyczy;
    }
    TqelReportForm::SetUserRights(r);
}

void TprnDrukProcedur::Install()
{
    // Taken before the base call, so the block after that call can still tell a first install from
    // a repeated one and leaves the user's later choices alone.
    const bool pierwsza = !Installed();
    if (pierwsza) {
        if (TobjPrzychodni* s = Sesja()) {
            for (const auto& r : Reports())
                if (r->ReportType == "DNP" || r->ReportType == "SZC")
                    r->MainDataSet = &s->dmPacjenci().Pacjenci;
            // The history starts at the visit's day.
            TQelClientDataSet& rp = s->dmRuchPrzychodni().RuchPrzychodni;
            // Without an open visit or its date the constructor's default of today stays in both
            // fields.
            if (rp.Active() && !rp.IsEmpty() && !rp.FieldByName("PRZ_DATA").IsNull()) {
                const TDateTime dzien = DateOf(rp.FieldByName("PRZ_DATA").AsDateTime());
                edHistoriaOd->SetDate(dzien);
                edHistoriaDo->SetDate(dzien);
            }
        }
    }
    TqelReportForm::Install();
    // An argument 3 above 0 names one procedure, so the range is fixed at "Bieżąca procedura" in
    // both the control and ObjDruku, and the choice is hidden. PoczatekPRC uses the same argument
    // as the record's key.
    if (pierwsza && ArgsAsInteger(3) > 0) {
        rgZakres->SetItemIndex(0);
        ObjDruku.FieldByName("WarunkiDrukuProcedur").SetAsInteger(0);
        ObjDruku.FieldByName("OpisWarunkowDruku").SetAsString(kZakresy[0]);
        rgZakres->setVisible(false);
    }
    PokazDaty();
}

// In both groups index 2 is the option with dates, and the labels are hidden together with their
// fields. The casts give the braced list one element type, without which the loop wouldn't
// compile.
void TprnDrukProcedur::PokazDaty()
{
    const bool okres = rgZakres->ItemIndex() == 2;
    for (QWidget* w : {static_cast<QWidget*>(edDataOd), static_cast<QWidget*>(edDataDo), lbOd_, lbDo_})
        w->setVisible(okres);
    const bool wgWarunkow = rgZakresHistorii->ItemIndex() == 2;
    for (QWidget* w :
         {static_cast<QWidget*>(edHistoriaOd), static_cast<QWidget*>(edHistoriaDo), lbHistoriaOd_, lbHistoriaDo_})
        w->setVisible(wgWarunkow);
}

// The three names are the owner's fields that Naglowek prints, so a field added to that band
// belongs in this list as well.
void TprnDrukProcedur::UzupelnijWlasciciela()
{
    // An installation without an owner firm prints empty name lines.
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "ADRES"});
}

// The names are a contract with the layouts, so renaming one here breaks the expressions that use
// it. It must run after the begin step, which has made sure there is a session.
void TprnDrukProcedur::DodajZbiorySesji()
{
    UzupelnijWlasciciela();
    TobjPrzychodni& s = *Sesja();
    TQelReportEngine& e = Engine();
    e.AddDataSet("Pacjent", &s.dmPacjenci().Pacjenci);
    e.AddDataSet("Szczepienia", &s.dmPacjenci().Szczepienia);
    e.AddDataSet("BiezacyZaklad", &s.zaklady().Zaklady);
    e.AddDataSet("RuchPrzychodni", &s.dmRuchPrzychodni().RuchPrzychodni);
    e.AddDataSet("RuchPrzychodniMemo", &s.dmRuchPrzychodni().RuchPrzychodniMemo);
    e.AddDataSet("WykonaneProcedury", &historia_->Historia);
    e.AddDataSet("WykonaneProceduryMemo", &WykonaneProceduryMemo);
    e.AddDataSet("RuchPrzychodniHCH", &ruch_->RuchPrzychodni);
    e.AddDataSet("RuchPrzychodniMemoHCH", &ruch_->RuchPrzychodniMemo);
}

// Copies the controls, the session's keys and the arguments into ObjDruku, then opens the form's
// own history from that object.
void TprnDrukProcedur::PoczatekPRC()
{
    TobjPrzychodni& s = SesjaZPacjentem();
    TQelClientDataSet& rp = s.dmRuchPrzychodni().RuchPrzychodni;
    // The range as the controls show it.
    const int zakres = rgZakres->ItemIndex() < 0 ? 1 : rgZakres->ItemIndex();
    ObjDruku.FieldByName("WarunkiDrukuProcedur").SetAsInteger(zakres);
    // The index is within 0 to 2 here, because "nothing selected" (-1) was turned into 1 above.
    ObjDruku.FieldByName("OpisWarunkowDruku").SetAsString(kZakresy[static_cast<std::size_t>(zakres)]);
    ObjDruku.FieldByName("DataOdDrukuProcedur").SetAsDateTime(edDataOd->GetDate());
    ObjDruku.FieldByName("DataDoDrukuProcedur").SetAsDateTime(edDataDo->GetDate());
    ObjDruku.FieldByName("Pacjent").SetAsInteger(s.Pacjent());
    ObjDruku.FieldByName("Pobyt").SetAsInteger(s.Pobyt());
    ObjDruku.FieldByName("Wizyta").SetAsInteger(s.Wizyta());
    // The unit comes from argument 1, then from the session's Dozodor, then from its Zaklad. With
    // argument 0, Dozodor 0 and Zaklad 12 the result is 12.
    const std::int64_t dozodor = ArgsAsInteger(1) > 0 ? ArgsAsInteger(1) : s.FieldByName("Dozodor").AsInteger();
    ObjDruku.FieldByName("Dozodor").SetAsInteger(dozodor > 0 ? dozodor : s.Zaklad());
    ObjDruku.FieldByName("DataPrzyjecia")
        .SetAsDateTime(rp.Active() && !rp.IsEmpty() && !rp.FieldByName("PRZ_DATA").IsNull()
                           ? rp.FieldByName("PRZ_DATA").AsDateTime()
                           : 0);
    // A procedure named by the argument goes before the one the session's history stands on; with
    // neither, the key is 0.
    const std::int64_t klucz = ArgsAsInteger(3) > 0 ? ArgsAsInteger(3) : Klucz(s.dmHistoria().Historia, "KLUCZ");
    ObjDruku.FieldByName("Historia").SetAsInteger(klucz);
    historia_->HistoriaOtworz(ObjDruku);
    TQelClientDataSet& h = historia_->Historia;
    if (!h.Active() || h.IsEmpty())
        throw Error("Brak danych");
    h.First();
}

// Just the check: the text to print comes from the memo, so nothing has to be opened.
void TprnDrukProcedur::PoczatekDNP() { SesjaZPacjentem(); }

void TprnDrukProcedur::PoczatekHCH()
{
    TobjPrzychodni& s = SesjaZPacjentem();
    const int zakres = rgZakresHistorii->ItemIndex();
    // Covers -1 as well as 0, so a group with nothing selected prints the current visit.
    if (zakres <= 0) {
        ruch_->RuchPrzychodniOtworz(s.Pobyt(), s.Zaklad(), s.Wizyta(), true);
    } else {
        ObjHistorii.FieldByName("pacjent").SetAsInteger(s.Pacjent());
        ObjHistorii.FieldByName("zaklad").SetAsInteger(s.Zaklad());
        // For "Wszystko" the bounds are 0 and tomorrow, wide enough to take in visits up to the
        // end of today; the dates on the page count only under option 2.
        ObjHistorii.FieldByName("HistoriaOd").SetAsDateTime(zakres == 2 ? edHistoriaOd->GetDate() : 0);
        ObjHistorii.FieldByName("HistoriaDo").SetAsDateTime(zakres == 2 ? edHistoriaDo->GetDate() : Today() + 1);
        ruch_->RuchPrzychodniOtworz(ObjHistorii, true);
    }
    TQelClientDataSet& rp = ruch_->RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        throw Error("Brak danych");
    rp.First();
}

// Answers for one table, compared without regard to case. Another table, a closed set or an
// unknown field gives an empty text and not an error.
std::string TprnDrukProcedur::MemoFieldData(const std::string& table, const std::string& field)
{
    if (UpperCase(table) != "WYKONANEPROCEDURYMEMO" || !WykonaneProceduryMemo.Active())
        return {};
    DataSetField* f = WykonaneProceduryMemo.FindField(field);
    return f ? memoEdit_.PoleGetText(*f) : std::string();
}

std::string TprnDrukProcedur::MemoFieldDictionary(const std::string& table, const std::string& field,
                                                  const std::string& value)
{
    if (UpperCase(table) != "WYKONANEPROCEDURYMEMO")
        return {};
    return memoEdit_.ZestawStron().SlownikPola(field, value);
}

void TprnDrukProcedur::ReportGetValue(const std::string& name, Variant& value, bool& handled)
{
    // The base class goes first, so a value it has already supplied is kept and the memo's text is
    // used only when the name is still open.
    TqelReportForm::ReportGetValue(name, value, handled);
    if (!handled && UpperCase(name) == "DANEPACJENTA") {
        value = Variant(mmDaneDoWydruku->Text());
        handled = true;
    }
}

} // namespace qel
