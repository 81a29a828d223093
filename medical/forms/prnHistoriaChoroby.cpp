/*
 * Prepares the printouts of a patient's record, one report for each entry of
 * RodzajeHistoriiChoroby. The constructor builds the condition pages and picks each report's page,
 * main data set and begin step from its code; Install then rebuilds the data module dane_ with the
 * session's context and re-points what referred to the old one. At print time the begin step fills
 * the one-row Pacjent set, registers the data sets and opens the data by the conditions, while
 * engine hooks prepare each visit and each order's components. Stany keeps the visible controls in
 * step with the choices. Mailing relies on the Pacjent row.
 */
#include "prnHistoriaChoroby.h"

#include "QelPostepOkna.h"
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SMSMail.h"
#include "PolaRekordu.h"
#include "UkladyHistoriiChoroby.h"
#include "ZestawyMemo.h"
#include "dDokumenty.h"
#include "dHistoria.h"
#include "dLaboratorium.h"
#include "dPacjenci.h"
#include "dRecepty.h"
#include "dRuchPrzychodni.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "dWydrukHistorii.h"
#include "dDokumentyMagazynowe.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "sFirmy.h"
#include "sProcedury.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// Returns trimmed text, and an empty string for a closed or empty set, a missing field or a null,
// so callers can join or compare the results without further checks.
std::string Pole(TQelClientDataSet& ds, const char* nazwa)
{
    DataSetField* f = ds.Active() && !ds.IsEmpty() ? ds.FindField(nazwa) : nullptr;
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

// TDateTime counts days from 30 December 1899, so 1 January 1900 gives 2. The result has no time
// part.
TDateTime Dzien(const QDate& d)
{
    return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(d));
}
// The reverse of Dzien. The cast drops the fraction, so 2.75 still gives 1 January 1900.
QDate Data(TDateTime d)
{
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(d));
}

// The codes that share the orders page and PoczatekZlecen. The constructor, Install and
// ShowSelectedReport all ask here, so a new order kind has to be added in this one list; otherwise
// the constructor would give it the plain patient begin step.
bool KodZlecenia(const std::string& k)
{
    for (const char* z : {"ZLC", "WZL", "SKS", "KSR", "KS1", "SKD", "KDR", "KD1", "SKH", "KHR", "KH1", "DRH", "WLB",
                          "LBR"})
        if (k == z)
            return true;
    return false;
}

// A read-only unit or procedure edit with its choose and clear buttons.
QWidget* Wybor(QWidget* parent, const char* name, QLineEdit*& edit, QToolButton*& wybierz, QToolButton*& wyczysc)
{
    // The edit and both buttons sit directly in this widget. Stany depends on that: it goes from
    // the edit to its parent and looks for the button there.
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(w);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    wybierz = new QToolButton(w);
    wybierz->setText(QStringLiteral("..."));
    wyczysc = new QToolButton(w);
    // Stany recognises the clear button by this very text, so a new caption has to be changed
    // there too.
    wyczysc->setText(QStringLiteral("X"));
    h->addWidget(edit, 1);
    h->addWidget(wybierz);
    h->addWidget(wyczysc);
    return w;
}

} // namespace

// Checks the shape alone, after trimming: one @, no white space, and a last part after a dot with
// at least two characters. An ending of ".pl" passes and one of ".p" doesn't; an empty text fails.
bool AdresMailowyPoprawny(const std::string& adres)
{
    // Static, so the pattern is built once and reused by later calls.
    static const QRegularExpression re(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s.]{2,}$)"));
    return re.match(QString::fromStdString(Trim(adres))).hasMatch();
}

// Throws without a database module. The pages have to exist before the loop over the kinds, which
// stores their pointers in the reports.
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
    // A first module with an empty context, so the memo sets and reports below have something to
    // point to. Install replaces it as soon as there is a session.
    dane_ = std::make_unique<TdmWydrukHistorii>(*system, KontekstWydrukuHistorii{});

    // An in-memory set that holds a single row, refilled by WypelnijPacjenta for each print. Its
    // field names are the ones the layouts and the mail methods read.
    Pacjent.Name = "Pacjent";
    for (const char* n : {"NazwiskoImie", "Adres", "Pesel", "Plec", "ADRMAIL", "TELEFONSMS"})
        Pacjent.AddField(n, TFieldType::ftString, 200);
    Pacjent.AddField("KLUCZ", TFieldType::ftInteger);
    // The set is created after its fields are defined. The change log is off because the row is
    // scratch data and its edits are never sent back.
    Pacjent.CreateDataSet();
    Pacjent.SetLogChanges(false);

    // "Warunki ogólne" of the history and the drug administration.
    tsHistoria_ = new QWidget(this);
    tsHistoria_->setObjectName("tsWarunkiHistorii");
    tsHistoria_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* fh = new QFormLayout(tsHistoria_);
    cbZakres = new QComboBox(tsHistoria_);
    cbZakres->setObjectName("cbZakres");
    // The index is the range: 0 the current visit, 1 by conditions, 2 everything. Stany,
    // PoczatekHCH and the visit hook test these numbers, and PoczatekFKT passes the index on as it
    // is.
    cbZakres->addItems({QStringLiteral("Bieżąca"), QStringLiteral("Wg warunków"), QStringLiteral("Wszystko")});
    QToolButton *wybierzH, *wyczyscH;
    wierszDozodoru_ = Wybor(tsHistoria_, "edDozodor", edDozodor, wybierzH, wyczyscH);
    deHistoriaOd = new QDateEdit(QDate::currentDate(), tsHistoria_);
    deHistoriaOd->setObjectName("deHistoriaOd");
    deHistoriaDo = new QDateEdit(QDate::currentDate(), tsHistoria_);
    deHistoriaDo->setObjectName("deHistoriaDo");
    cbProceduryDolaczone = new QCheckBox(QStringLiteral("Uwzględniaj procedury dołączone"), tsHistoria_);
    cbProceduryDolaczone->setObjectName("cbProceduryDolaczone");
    fh->addRow(QStringLiteral("Zakres"), cbZakres);
    fh->addRow(QStringLiteral("Dozodor"), wierszDozodoru_);
    // Both dates share one widget, so Stany can show or hide them as one row of the form.
    datyHistorii_ = new QWidget(tsHistoria_);
    datyHistorii_->setObjectName("pnDatyHistorii");
    auto* dh = new QHBoxLayout(datyHistorii_);
    dh->setContentsMargins(0, 0, 0, 0);
    dh->addWidget(deHistoriaOd);
    dh->addWidget(new QLabel(QStringLiteral("do"), datyHistorii_));
    dh->addWidget(deHistoriaDo);
    dh->addStretch(1);
    fh->addRow(QStringLiteral("Za okres od"), datyHistorii_);
    fh->addRow(cbProceduryDolaczone);
    connect(wybierzH, &QToolButton::clicked, this, [this] { WyborZakladu(); });
    // Key 0 empties the edit and the stored key together.
    connect(wyczyscH, &QToolButton::clicked, this, [this] { UstawZaklad(edDozodor, 0, {}); });
    // Connected after the items are added: filling an empty combo box changes its index, and Stany
    // would then reach for controls of pages not built yet.
    connect(cbZakres, &QComboBox::currentIndexChanged, this, [this] { Stany(); });

    // Examinations and laboratory results.
    tsBadania_ = new QWidget(this);
    tsBadania_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    tsBadania_->setObjectName("tsWarunkiBadan");
    auto* fb = new QFormLayout(tsBadania_);
    cbRodzajProcedury = new QComboBox(tsBadania_);
    cbRodzajProcedury->setObjectName("cbRodzajProcedury");
    // The position is passed on as a number by PoczatekWNB, and ShowSelectedReport picks 2, the
    // laboratory kind, for LBZ.
    cbRodzajProcedury->addItems({QStringLiteral("Wszystkie"), QStringLiteral("Badanie diagnostyczne"),
                                 QStringLiteral("Badanie laboratoryjne"), QStringLiteral("Zabieg")});
    QToolButton *wybierzB, *wyczyscB, *wybierzP, *wyczyscP;
    wierszGdzie_ = Wybor(tsBadania_, "edGdzieWykonano", edGdzieWykonano, wybierzB, wyczyscB);
    wierszProcedury_ = Wybor(tsBadania_, "edProcedura", edProcedura, wybierzP, wyczyscP);
    deBadaniaOd = new QDateEdit(QDate::currentDate(), tsBadania_);
    deBadaniaOd->setObjectName("deBadaniaOd");
    deBadaniaDo = new QDateEdit(QDate::currentDate(), tsBadania_);
    deBadaniaDo->setObjectName("deBadaniaDo");
    fb->addRow(QStringLiteral("Rodzaj procedury"), cbRodzajProcedury);
    fb->addRow(QStringLiteral("Gdzie wykonano"), wierszGdzie_);
    fb->addRow(QStringLiteral("Procedura"), wierszProcedury_);
    fb->addRow(QStringLiteral("Od dnia"), deBadaniaOd);
    fb->addRow(QStringLiteral("Do"), deBadaniaDo);
    connect(wybierzB, &QToolButton::clicked, this, [this] { WyborZakladu(); });
    connect(wyczyscB, &QToolButton::clicked, this, [this] { UstawZaklad(edGdzieWykonano, 0, {}); });
    // Key and text are cleared together, because PoczatekWNB passes both on and they must describe
    // the same procedure.
    connect(wyczyscP, &QToolButton::clicked, this, [this] {
        procedura_ = 0;
        edProcedura->clear();
        Stany();
    });
    connect(wybierzP, &QToolButton::clicked, this, [this] { WyborProcedury(); });

    // Orders.
    tsZlecenia_ = new QWidget(this);
    tsZlecenia_->setObjectName("tsWarunkiZlecen");
    tsZlecenia_->setWindowTitle(QStringLiteral("Warunki ogólne"));
    auto* fz = new QFormLayout(tsZlecenia_);
    cbRodzajZlecenia = new QComboBox(tsZlecenia_);
    cbRodzajZlecenia->setObjectName("cbRodzajZlecenia");
    // In the orders module's order of kinds (all, B, L, G, A, S).
    cbRodzajZlecenia->addItems({QStringLiteral("Wszystkie"), QStringLiteral("Badania"),
                                QStringLiteral("Do laboratorium"), QStringLiteral("Badania diagnostyczne"),
                                QStringLiteral("Zabiegi"), QStringLiteral("Skierowania")});
    cbZlecenia = new QComboBox(tsZlecenia_);
    cbZlecenia->setObjectName("cbZlecenia");
    // Index 2 is the option with dates, tested in Stany and in PoczatekZlecen.
    cbZlecenia->addItems({QStringLiteral("Bieżące"), QStringLiteral("Do realizacji"),
                          QStringLiteral("Wystawione w okresie")});
    QToolButton *wybierzZ, *wyczyscZ;
    QWidget* wierszW = Wybor(tsZlecenia_, "edWystawionoW", edWystawionoW, wybierzZ, wyczyscZ);
    // Orders start at the first of the month, unlike the other pages, which start at today and are
    // moved to the visit's day by Install.
    deZleceniaOd = new QDateEdit(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1), tsZlecenia_);
    deZleceniaOd->setObjectName("deZleceniaOd");
    deZleceniaDo = new QDateEdit(QDate::currentDate(), tsZlecenia_);
    deZleceniaDo->setObjectName("deZleceniaDo");
    datyZlecen_ = new QWidget(tsZlecenia_);
    auto* dz = new QHBoxLayout(datyZlecen_);
    dz->setContentsMargins(0, 0, 0, 0);
    dz->addWidget(deZleceniaOd);
    dz->addWidget(deZleceniaDo);
    fz->addRow(QStringLiteral("Rodzaj zlecenia"), cbRodzajZlecenia);
    fz->addRow(QStringLiteral("Zlecenia"), cbZlecenia);
    fz->addRow(QStringLiteral("Wystawiono w"), wierszW);
    fz->addRow(QStringLiteral("Od dnia / do"), datyZlecen_);
    connect(wybierzZ, &QToolButton::clicked, this, [this] { WyborZakladu(); });
    connect(wyczyscZ, &QToolButton::clicked, this, [this] { UstawZaklad(edWystawionoW, 0, {}); });
    connect(cbZlecenia, &QComboBox::currentIndexChanged, this, [this] { Stany(); });

    // "Dane do wydruku".
    tsDanePacjenta_ = new QWidget(this);
    tsDanePacjenta_->setObjectName("tsDaneDoWydruku");
    tsDanePacjenta_->setWindowTitle(QStringLiteral("Dane do wydruku"));
    auto* fd = new QFormLayout(tsDanePacjenta_);
    // Whatever is typed here is what ReportGetValue returns for DANEPACJENTA.
    meDanePacjenta = new QPlainTextEdit(tsDanePacjenta_);
    meDanePacjenta->setObjectName("meDanePacjenta");
    fd->addRow(QStringLiteral("Dane do wydruku"), meDanePacjenta);

    // The memo views of the patient's defined data, the examination and the procedures.
    PacjentMemoDefiniowane.Name = "PacjentMemoDefiniowane";
    BadaniePacjentaMemo.Name = "BadaniePacjentaMemo";
    WykonaneProceduryMemo.Name = "WykonaneProceduryMemo";
    // Each memo set is paired with an edit object. MemoFieldData reads the values from the set,
    // and MemoFieldDictionary looks the captions up through its partner.
    edPacjentMemo.SetQelMemoRecordDataSet(&PacjentMemoDefiniowane);
    edBadanieMemo.SetQelMemoRecordDataSet(&BadaniePacjentaMemo);
    edProceduryMemo.SetQelMemoRecordDataSet(&WykonaneProceduryMemo);
    edProceduryMemo.SetReadOnly(true);
    // These links point into dane_, so Install has to cut and renew them when it replaces the
    // module.
    BadaniePacjentaMemo.SetDataSource(&dane_->dmBadanie().Historia);
    BadaniePacjentaMemo.SetDataField("DANE");
    WykonaneProceduryMemo.SetDataSource(&dane_->dmProcedury().WykazHistorii);
    WykonaneProceduryMemo.SetDataField("DANE");
    // The procedures take their form set from the ZESTAW field of the same list that supplies
    // their data in DANE.
    edProceduryMemo.SetDataSource(&dane_->dmProcedury().WykazHistorii);
    edProceduryMemo.SetDataField("ZESTAW");

    // A condition page shows only as a tab of the kind chosen; until then it
    // must not lie over the form's buttons.
    for (QWidget* strona : {tsHistoria_, tsBadania_, tsZlecenia_, tsDanePacjenta_})
        strona->hide();

    for (const RodzajWydrukuHistorii& r : RodzajeHistoriiChoroby()) {
        auto report = std::make_unique<TQelReport>();
        // A copy of the code, which the begin steps below capture by value because they run long
        // after this loop.
        const std::string kod = r.Kod;
        report->ReportType = kod;
        report->Caption = r.Nazwa;
        report->ExtraKey = r.DodatkowyKlucz;
        // At first only the visit history and the drug administration are marked visible among the
        // standard kinds.
        report->StandardVisible = kod == "HCH" || kod == "FKT";
        report->SqlVisible = false;
        report->Report = UkladHistoriiChoroby(kod);
        // The default main set has one row, so such a report runs once. The order kinds replace it
        // with the orders below.
        report->MainDataSet = &Pacjent;
        if (kod == "HCH" || kod == "FKT") {
            report->ConditionTab = tsHistoria_;
            report->OnBegin = [this, kod](TQelReport&) { kod == "HCH" ? PoczatekHCH() : PoczatekFKT(); };
        } else if (kod == "WNB" || kod == "LBZ") {
            report->ConditionTab = tsBadania_;
            report->OnBegin = [this, kod](TQelReport&) { kod == "WNB" ? PoczatekWNB() : PoczatekLBZ(); };
        } else if (KodZlecenia(kod)) {
            report->ConditionTab = tsZlecenia_;
            // Both pointers lead into dane_ and are set again in Install after the module is
            // replaced.
            report->Carrier = &dane_->WarunkiZlecen;
            report->MainDataSet = &dane_->dmZlecenia().Zlecenia;
            report->OnBegin = [this](TQelReport&) { PoczatekZlecen(); };
        } else if (kod == "DNP") {
            report->ConditionTab = tsDanePacjenta_;
            report->OnBegin = [this](TQelReport&) { PoczatekDNP(); };
        } else if (kod == "LKR" || kod == "RLK") {
            report->OnBegin = [this](TQelReport&) { PoczatekLKR(); };
        } else if (kod == "SKR") {
            report->OnBegin = [this](TQelReport&) { PoczatekSKR(); };
        } else {
            // The dental chart prints the patient's header and the chart.
            report->OnBegin = [this](TQelReport&) {
                WypelnijPacjenta();
                DodajZbiory();
            };
        }
        AddReport(std::move(report));
    }

    // Each visit's data are prepared as the history reaches it.
    Engine().OnBeforeMasterRecord = [this](TQelClientDataSet& master) {
        // The hook is called for other master sets as well and skips them. It reads dane_ at the
        // moment of the call, so it stays valid after Install has replaced the module.
        if (&master != &dane_->dmRuchPrzychodni().RuchPrzychodni)
            return;
        const std::string kod = GetReportType();
        const bool wgWarunkow = cbZakres->currentIndex() == 1;
        // Only "Wg warunków" passes the dates of the page. For the other two ranges the bounds are
        // 0 and tomorrow, which leaves the visit's data open up to the end of today.
        dane_->PrzygotujWizyte(kod, cbProceduryDolaczone->isChecked(),
                               wgWarunkow ? Dzien(deHistoriaOd->date()) : 0,
                               wgWarunkow ? Dzien(deHistoriaDo->date()) : Today() + 1,
                               Pacjent.FieldByName("KLUCZ").AsInteger());
    };
    // The laboratory components follow the order printed.
    Engine().OnBeforeSubReport = [this](const std::string& name, TQelClientDataSet&) {
        if (name != "Skladniki")
            return;
        TQelClientDataSet& z = dane_->dmZlecenia().Zlecenia;
        // An order with no performing unit passes 0, since Pole gives an empty text for a null
        // field.
        dane_->SkladnikiZlecenia(Pole(z, "WYK_ZAKLAD").empty() ? 0 : z.FieldByName("WYK_ZAKLAD").AsInteger(),
                                 Pole(z, "DANE"));
    };
}

// Both hooks capture this and read dane_, so they are removed before the members they use are
// destroyed. The two selection forms kept between calls are released first.
TprnHistoriaChoroby::~TprnHistoriaChoroby()
{
    ReleaseForm(skZaklady);
    ReleaseForm(skProcedury);
    Engine().OnBeforeMasterRecord = nullptr;
    Engine().OnBeforeSubReport = nullptr;
    Pacjent.Close();
}

// Null when the form was opened without a parameter object or with one of another type. The begin
// steps get past this through WypelnijPacjenta, which throws by then unless told that the patient
// isn't required.
TobjPrzychodni* TprnHistoriaChoroby::Sesja() const
{
    return dynamic_cast<TobjPrzychodni*>(ParamObject());
}

void TprnHistoriaChoroby::SetUserRights(const UserRightsRequest& request)
{
    // A copy, because the request is const; fields not replaced below go on to the base class
    // unchanged.
    UserRightsRequest r = request;
    TobjPrzychodni* obj = Sesja();
    // A procedures room keeps its rights on its own tab.
    if (obj && obj->DlaZabiegowego) {
        r.Zakladka = "ZUZUZED";
        r.TypDotyczy = "Z";
    }
    TqelReportForm::SetUserRights(r);
    // Set after the base class has worked out the rights, so users of group "L" get the SEEK state
    // whatever the request gave them.
    if (obj && obj->GrupaUzytkownika() == "L")
        SetUserState("SEEK", true);
}

// The first install with a session moves the form onto that session's context. The units, the
// order key and the visible controls are set on each install.
void TprnHistoriaChoroby::Install()
{
    // Read before the base Install, so the one-time part is decided on the state the form had when
    // it was called.
    const bool first = !Installed();
    TobjPrzychodni* obj = Sesja();
    if (first && obj) {
        // The context hands the new module the session's formats, variables, parameters, log and
        // laboratory module, so both work with the same settings.
        KontekstWydrukuHistorii k;
        k.Formats = obj->Kontekst().Formats;
        k.Variables = obj->Kontekst().Variables;
        k.Params = obj->Kontekst().Params;
        k.Log = obj->Kontekst().Log;
        k.UtworzModulZwolnien = obj->UtworzModulZwolnien;
        k.Laboratorium = &obj->dmLaboratorium();
        // The assignment to dane_ destroys the old module together with its data sets, so
        // everything reading from them is detached first and attached to the new ones right after.
        BadaniePacjentaMemo.SetDataSource(nullptr);
        WykonaneProceduryMemo.SetDataSource(nullptr);
        edProceduryMemo.SetDataSource(nullptr);
        dane_ = std::make_unique<TdmWydrukHistorii>(*dmSystem(), k);
        BadaniePacjentaMemo.SetDataSource(&dane_->dmBadanie().Historia);
        WykonaneProceduryMemo.SetDataSource(&dane_->dmProcedury().WykazHistorii);
        edProceduryMemo.SetDataSource(&dane_->dmProcedury().WykazHistorii);
        // Only the order kinds hold pointers into the module. The others have Pacjent as their
        // main set and reach dane_ when they run.
        for (const auto& r : Reports())
            if (KodZlecenia(r->ReportType)) {
                r->Carrier = &dane_->WarunkiZlecen;
                r->MainDataSet = &dane_->dmZlecenia().Zlecenia;
            }
        // The memo sets of the office: the examination record's and the patient's.
        for (TQelMemoEditObject* e : {&edPacjentMemo, &edBadanieMemo, &edProceduryMemo})
            e->OnOdczytZestawu = [obj](TQelMemoEditObject& ed) { obj->OdczytZestawu(ed); };
        // The patient's own memo reads straight from the session's patients and not from dane_, so
        // it is linked here for the first time.
        PacjentMemoDefiniowane.SetDataSource(&obj->dmPacjenci().Pacjenci);
        PacjentMemoDefiniowane.SetDataField("DANE");
        if (TdmZaklady* z = obj->dmZaklady(); z && z->Zaklady.Active() && !z->Zaklady.IsEmpty()) {
            try {
                // The current unit's record defines two form sets, one for the examination and one
                // for the patient's data. The procedures get theirs in ShowSelectedReport.
                edBadanieMemo.SetZestaw(Pole(z->Zaklady, "ZESTAW"));
                edPacjentMemo.SetZestaw(Pole(z->Zaklady, "ZESTAWPAC"));
            } catch (const Error& e) {
                // A damaged set leaves the memo functions empty, not the printout.
                if (obj->Kontekst().Log)
                    obj->Kontekst().Log(std::string("Błędny zestaw memo: ") + e.what());
            }
        }
        // History and examination dates start at the visit; orders at the month.
        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        // Without an open visit the dates stay at today.
        if (rp.Active() && !rp.IsEmpty()) {
            // The floor removes the time of day, so a visit at half past two counts as that whole
            // day.
            const QDate d = Data(std::floor(rp.FieldByName("PRZ_DATA").AsDateTime()));
            for (QDateEdit* e : {deHistoriaOd, deHistoriaDo, deBadaniaOd, deBadaniaDo})
                e->setDate(d);
        }
        ObslugaDokumentow = true;
        RaportDoDokumentow = true;
        TypTeczek = "M";
        // Taken after the module was replaced, so it points at the documents of the module now in
        // use.
        dmDokumenty = &dane_->dmDokumenty();
        const TQelParamList* v = obj->Kontekst().Variables;
        // Mailing is offered only when both the mail host and the sender's address are set in the
        // session's variables.
        const bool mail = v && !Trim(v->ReadAsString("Powiadomienia", "PowMailHost")).empty() &&
                          !Trim(v->ReadAsString("Powiadomienia", "PowMailAdres")).empty();
        if (actMail)
            actMail->setVisible(mail);
    }
    TqelReportForm::Install();
    // All three unit edits start from the same arguments, key 1 and name 2; a key of 0 or below
    // leaves them empty.
    for (QLineEdit* e : {edDozodor, edGdzieWykonano, edWystawionoW})
        UstawZaklad(e, ArgsAsInteger(1), ArgsAsString(2));
    // A negative argument becomes 0, so later tests need only ask whether the key is above 0.
    zlecenie_ = std::max(0, ArgsAsInteger(3));
    Stany();
}

// Keeps the shown name and the stored key together: a key of 0 or below clears both, even when a
// name is given. The edit decides which page's key is written, and the closing call to Stany shows
// or hides its clear button.
void TprnHistoriaChoroby::UstawZaklad(QLineEdit* edit, std::int64_t klucz, const std::string& nazwa)
{
    const std::int64_t k = klucz > 0 ? klucz : 0;
    edit->setText(k > 0 ? QString::fromStdString(nazwa) : QString());
    if (edit == edDozodor)
        zakladHistorii_ = k;
    else if (edit == edGdzieWykonano)
        zakladBadan_ = k;
    else if (edit == edWystawionoW)
        zakladZlecen_ = k;
    Stany();
}

void TprnHistoriaChoroby::WyborZakladu()
{
    const std::string kod = GetReportType();
    // The button's page isn't passed in; the report selected at the moment decides which edit
    // receives the unit.
    QLineEdit* edit = kod == "HCH" ? edDozodor : kod == "WNB" ? edGdzieWykonano : kod == "ZLC" ? edWystawionoW
                                                                                                : nullptr;
    // Only these kinds have a unit edit to fill.
    if (!edit)
        return;
    // The selection form gets this object as its parameter, and the key and name chosen are read
    // back from it.
    TQelOpenDataObject wybor;
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    options.args = {Arg(std::string("P"))};
    options.paramObject = &wybor;
    // A cancelled form or a key of 0 leaves the earlier unit in place.
    if (ExecuteForm(skZaklady, options) && wybor.IntOf("KLUCZ") > 0)
        UstawZaklad(edit, wybor.IntOf("klucz"), wybor.TextOf("nazwa"));
}

void TprnHistoriaChoroby::WyborProcedury()
{
    FormOptions options;
    options.modal = true;
    options.masterForm = this;
    options.args = {Arg(0), Arg(std::string()), Arg(false)};
    std::int64_t klucz = 0;
    std::string nazwa;
    // The selection is copied out while the form reports its result. The captured references are
    // good because the form is modal and ExecuteForm returns before these locals end.
    options.onSetResult = [&klucz, &nazwa](TqelForm& f) {
        auto* seek = qobject_cast<TqelSeekForm*>(&f);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        if (ds && ds->Active() && !ds->IsEmpty()) {
            klucz = ds->FieldByName("KLUCZ").AsInteger();
            nazwa = Pole(*ds, "NAZWA");
        }
    };
    // The key is tested as well, since the form can be accepted with an empty list, which leaves
    // it at 0.
    if (ExecuteForm(skProcedury, options) && klucz > 0) {
        procedura_ = klucz;
        edProcedura->setText(QString::fromStdString(nazwa));
        Stany();
    }
}

// Recomputes every visible state from the selected report and the controls, so it can be called
// after any change and in any order. It needs all the condition pages to exist.
void TprnHistoriaChoroby::Stany()
{
    const std::string kod = GetReportType();
    // The range box serves two kinds, so its index counts only when one of them is selected.
    const bool wgWarunkow = (kod == "HCH" || kod == "FKT") && cbZakres->currentIndex() == 1;
    ActionList()->SetFormState("HISTORIAWGWARUNKOW", wgWarunkow);
    // The rows go with their labels.
    if (auto* fh = qobject_cast<QFormLayout*>(tsHistoria_->layout())) {
        fh->setRowVisible(datyHistorii_, wgWarunkow);
        // The drug administration hides the unit, because PoczatekFKT takes the unit from the
        // session and not from this edit.
        fh->setRowVisible(wierszDozodoru_, wgWarunkow && kod != "FKT");
    }
    cbProceduryDolaczone->setVisible(kod == "HCH");
    datyZlecen_->setVisible(cbZlecenia->currentIndex() == 2);
    // A clear button shows only beside an edit that has text. It is found through the edit's
    // parent, the row built by Wybor.
    for (QLineEdit* e : {edDozodor, edGdzieWykonano, edWystawionoW, edProcedura})
        if (auto* row = e->parentWidget())
            for (QToolButton* b : row->findChildren<QToolButton*>())
                if (b->text() == QStringLiteral("X"))
                    b->setVisible(!e->text().isEmpty());
}

// Adjusts the shared pages to the kind just selected. Kinds on the same page use the same
// controls, so what one kind hides or locks another has to restore.
void TprnHistoriaChoroby::ShowSelectedReport()
{
    const std::string kod = GetReportType();
    if (kod == "WNB") {
        // Undoes what LBZ sets below, as both kinds use the examinations page.
        cbRodzajProcedury->setEnabled(true);
        wierszGdzie_->setVisible(true);
        wierszProcedury_->setVisible(true);
        if (TobjPrzychodni* obj = Sesja(); obj && obj->dmHistoria().Historia.Active())
            try {
                edProceduryMemo.SetZestaw(Pole(obj->dmHistoria().Historia, "ZESTAW"));
            } catch (const Error&) {
                // No set of the current record: the memo fields stay empty.
            }
    } else if (kod == "LBZ") {
        // Laboratory results are one fixed kind, so the box shows it and is locked; the unit and
        // the procedure aren't used by PoczatekLBZ and disappear.
        cbRodzajProcedury->setCurrentIndex(2);
        cbRodzajProcedury->setEnabled(false);
        wierszGdzie_->setVisible(false);
        wierszProcedury_->setVisible(false);
    } else if (kod == "WLB" || kod == "LBR") {
        // Preselects laboratory orders (2) and the current ones (0). Both boxes stay enabled, so
        // the user can still change them.
        cbRodzajZlecenia->setCurrentIndex(2);
        cbZlecenia->setCurrentIndex(0);
    }
    // Opened for one order: its reports print that order and ask nothing.
    if (KodZlecenia(kod) && kod != "ZLC" && zlecenie_ > 0)
        tsZlecenia_->setVisible(false);
    Stany();
}

// Rebuilds the single row of Pacjent from the session's patient. When the patient isn't required
// and is missing, a blank row is still posted, so the report has its one record and the fields can
// be read.
void TprnHistoriaChoroby::WypelnijPacjenta(bool wymagany)
{
    TobjPrzychodni* obj = Sesja();
    TQelClientDataSet* pacjenci = obj ? &obj->dmPacjenci().Pacjenci : nullptr;
    // All of it has to hold: a session, an open patients set with a record, and a patient key
    // above 0.
    const bool jest = pacjenci && pacjenci->Active() && !pacjenci->IsEmpty() && obj->Pacjent() > 0;
    if (!jest && wymagany)
        throw Error("Brak pacjenta");
    // Emptying first keeps the set at one row. A second row would make the reports with this main
    // set print twice.
    Pacjent.EmptyDataSet();
    Pacjent.Append();
    if (jest) {
        Pacjent.FieldByName("KLUCZ").SetAsInteger(obj->Pacjent());
        Pacjent.FieldByName("NazwiskoImie")
            .SetAsString(Trim(Pole(*pacjenci, "NAZWISKO") + " " + Pole(*pacjenci, "IMIE")));
        std::string adres = Pole(*pacjenci, "ADRKODPOCZTOWY") + " " + Pole(*pacjenci, "ADRMIEJSCOWOSC");
        // House 5 and flat 3 are joined as "5/3" behind the street's name, and the whole follows
        // the postal code and town after a comma. Without a street or house the comma is left out.
        std::string ulica = Trim(Pole(*pacjenci, "ADRULICA") + " " + Pole(*pacjenci, "ADRDOM"));
        if (!Pole(*pacjenci, "ADRLOKAL").empty())
            ulica += "/" + Pole(*pacjenci, "ADRLOKAL");
        if (!ulica.empty())
            adres += ", " + ulica;
        Pacjent.FieldByName("Adres").SetAsString(Trim(adres));
        Pacjent.FieldByName("Pesel").SetAsString(Pole(*pacjenci, "PESEL"));
        const std::string plec = Pole(*pacjenci, "PLEC");
        // K and M are printed as words; any other content is passed through as stored.
        Pacjent.FieldByName("Plec").SetAsString(plec == "K" ? "Kobieta" : plec == "M" ? "Mężczyzna" : plec);
        Pacjent.FieldByName("ADRMAIL").SetAsString(Pole(*pacjenci, "ADRMAIL"));
        Pacjent.FieldByName("TELEFONSMS").SetAsString(Pole(*pacjenci, "TELEFONSMS"));
    }
    Pacjent.Post();
    // The document folder's description follows the row just posted and is empty when there is no
    // patient.
    OpisTeczki = Pacjent.FieldByName("NazwiskoImie").AsString();
}

void TprnHistoriaChoroby::UzupelnijWlasciciela()
{
    // The layouts name these fields of the owner firm; an installation
    // without them prints blanks instead of stopping.
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA", "ADRES", "TELEFON", "REGON", "NIP", "P1_OID"});
}

// Registers the sets under the names the layouts use, so a rename here has to be made there as
// well. It runs in each begin step, which keeps the pointers right after Install has replaced
// dane_.
void TprnHistoriaChoroby::DodajZbiory()
{
    UzupelnijWlasciciela();
    TobjPrzychodni* obj = Sesja();
    TdmWydrukHistorii& d = *dane_;
    TQelReportEngine& e = Engine();
    e.AddDataSet("Pacjent", &Pacjent);
    // The order kinds check for a session and the rest require a patient, so the sets taken from
    // the session are normally present; the unit's module may still be null and is tested on its
    // own.
    if (obj) {
        e.AddDataSet("PacjentMemoStandard", &obj->dmPacjenci().PacjenciMemo);
        if (TdmZaklady* z = obj->dmZaklady())
            e.AddDataSet("BiezacyZaklad", &z->Zaklady);
        // Comes from the session's laboratory module, the same one PoczatekLBZ fills, and not from
        // dane_.
        e.AddDataSet("BadaniaLaboratorium", &obj->dmLaboratorium().BadaniaDoCrossTab);
    }
    e.AddDataSet("PacjentMemoDefiniowane", &PacjentMemoDefiniowane);
    e.AddDataSet("BadaniePacjentaMemo", &BadaniePacjentaMemo);
    e.AddDataSet("WykonaneProceduryMemo", &WykonaneProceduryMemo);
    e.AddDataSet("RuchPrzychodni", &d.dmRuchPrzychodni().RuchPrzychodni);
    e.AddDataSet("RuchPrzychodniMemo", &d.dmRuchPrzychodni().RuchPrzychodniMemo);
    e.AddDataSet("ProceduryRehab", &d.dmRuchPrzychodni().ProceduryFizjoterapii);
    e.AddDataSet("Recepty", &d.dmRecepty().Recepty);
    // The same list that PoczatekWNB opens and WykonaneProceduryMemo reads from.
    e.AddDataSet("WykonaneProcedury", &d.dmProcedury().WykazHistorii);
    e.AddDataSet("Zlecenia", &d.dmZlecenia().Zlecenia);
    e.AddDataSet("ZleceniaMemo", &d.dmZlecenia().ZleceniaMemo);
    e.AddDataSet("ProceduryZlecenia", &d.dmZlecenia().Procedury_zlecenia);
    e.AddDataSet("SkladnikiZlecLabor", &d.SkladnikiZleceniaDruk);
    e.AddDataSet("Zalecenia", &d.ZaleceniaHistorii);
    e.AddDataSet("Rozpoznania", &d.RozpoznaniaHistorii);
    e.AddDataSet("DokumentyRozne", &d.dmDokumenty().Dokumenty);
    e.AddDataSet("Zwolnienia", &d.Zwolnienia);
    e.AddDataSet("Zalaczniki", &d.Zalaczniki);
    e.AddDataSet("SwiadczeniaPacjenta", &d.dmSwiadczeniaPacjenta().SwiadczeniaPacjenta);
    e.AddDataSet("PomiaryPobytu", &d.PomiaryPobytu);
    e.AddDataSet("PodanieLekow", &d.dmFarmakoterapia().Historia);
    e.AddDataSet("FarmakoterapiaOddzialu", &d.dmPozycjeLekow().PozycjaObrotu);
}

// Has three ways to the visits: the session's own by its keys, those between two dates, or all of
// them. WypelnijPacjenta has thrown by then if there is no session, so obj needs no check.
void TprnHistoriaChoroby::PoczatekHCH()
{
    WypelnijPacjenta();
    DodajZbiory();
    TobjPrzychodni* obj = Sesja();
    TdmWydrukHistorii& d = *dane_;
    // Called before the visits are opened again and before the hook on the engine starts preparing
    // them one by one.
    d.ZapomnijWizyte();
    TdmRuchPrzychodni& ruch = d.dmRuchPrzychodni();
    const int zakres = cbZakres->currentIndex();
    if (zakres == 0) {
        ruch.RuchPrzychodniOtworz(obj->Pobyt(), obj->FieldByName("Dozodor").AsInteger(), obj->Wizyta(), true);
    } else {
        TQelOpenDataObject& w = d.WarunkiHistorii;
        w.FieldByName("pacjent").SetAsInteger(obj->Pacjent());
        w.FieldByName("zaklad").SetAsInteger(zakladHistorii_);
        if (zakres == 1) {
            // Equal dates pass and mean a single day; only an end before the start stops the
            // report.
            if (deHistoriaDo->date() < deHistoriaOd->date())
                throw Error("Data końcowa nie może być wcześniejsza od początkowej");
            w.FieldByName("HistoriaOd").SetAsDateTime(Dzien(deHistoriaOd->date()));
            w.FieldByName("HistoriaDo").SetAsDateTime(Dzien(deHistoriaDo->date()));
        } else {
            // An open range: 0 is the earliest day TDateTime counts from, and tomorrow as the end
            // takes in visits made today.
            w.FieldByName("HistoriaOd").SetAsDateTime(0);
            w.FieldByName("HistoriaDo").SetAsDateTime(Today() + 1);
        }
        ruch.RuchPrzychodniOtworz(w, true);
    }
    TQelClientDataSet& rp = ruch.RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        throw Error("Brak danych");
    // Printing starts from the first visit, whatever record the set was left on.
    rp.First();
}

void TprnHistoriaChoroby::PoczatekWNB()
{
    WypelnijPacjenta();
    DodajZbiory();
    // The numbers and their captions are passed side by side: the number chooses the records and
    // the text describes the choice, so both are read from the same control.
    TQelOpenDataObject& w = dane_->WarunkiBadan;
    w.FieldByName("Pacjent").SetAsInteger(Sesja()->Pacjent());
    w.FieldByName("Dozodor").SetAsInteger(zakladBadan_);
    w.FieldByName("OpisDozodoru").SetAsString(edGdzieWykonano->text().toStdString());
    w.FieldByName("RodzajProcedurDozodoru").SetAsInteger(cbRodzajProcedury->currentIndex());
    w.FieldByName("OpisRodzajuProcedurDozodoru").SetAsString(cbRodzajProcedury->currentText().toStdString());
    w.FieldByName("WarunkiProcedurDozodoru").SetAsInteger(2);
    w.FieldByName("Procedura").SetAsInteger(procedura_);
    w.FieldByName("OpisProcedury").SetAsString(edProcedura->text().toStdString());
    // Checked before the query, so a reversed period gives this message and not "Brak danych".
    if (deBadaniaDo->date() < deBadaniaOd->date())
        throw Error("Data końcowa nie może być wcześniejsza od początkowej");
    w.FieldByName("DataOdProcedurDozodoru").SetAsDateTime(Dzien(deBadaniaOd->date()));
    w.FieldByName("DataDoProcedurDozodoru").SetAsDateTime(Dzien(deBadaniaDo->date()));
    TdmHistoria& h = dane_->dmProcedury();
    // Fills the list behind both the "WykonaneProcedury" set and its memo; an empty list ends the
    // report before anything is printed.
    h.WykazHistoriiOtworz(w);
    if (!h.WykazHistorii.Active() || h.WykazHistorii.IsEmpty())
        throw Error("Brak danych");
}

void TprnHistoriaChoroby::PoczatekLBZ()
{
    WypelnijPacjenta();
    DodajZbiory();
    // The check stands before the session's module is touched, so a reversed period leaves its
    // earlier results alone.
    if (deBadaniaDo->date() < deBadaniaOd->date())
        throw Error("Data końcowa nie może być wcześniejsza od początkowej");
    TobjPrzychodni& obj = *Sesja();
    const TDateTime od = Dzien(deBadaniaOd->date()), doDnia = Dzien(deBadaniaDo->date());
    // The session's date format is used when it is set, and the system's otherwise, so the period
    // line is never built with an empty format.
    const TQelParamList* formaty = obj.Kontekst().Formats;
    std::string format = formaty ? formaty->ReadAsString("Display", "DateFormat", "") : std::string();
    if (format.empty())
        format = LocaleDateFormat();
    WarunekOkresu = "Za okres " + FormatDateTime(format, od) + " - " + FormatDateTime(format, doDnia);
    // The patient's results of the period, whatever stay they belong to.
    TQelOpenDataObject& w = dane_->WarunkiLaboratorium;
    w.FieldByName("pacjent").SetAsInteger(obj.Pacjent());
    // The stay is passed as 0 and not as the session's stay, since the results are chosen by
    // patient and dates.
    w.FieldByName("pobyt").SetAsInteger(0);
    w.FieldByName("DataOdBadanLab").SetAsDateTime(od);
    w.FieldByName("DataDoBadanLab").SetAsDateTime(doDnia);
    // The session's own module is filled, because DodajZbiory registered its cross-tab set with
    // the engine.
    TdmLaboratorium& lab = obj.dmLaboratorium();
    lab.WykazBadanDoCrossTab(w);
    if (lab.BadaniaDoCrossTab.IsEmpty())
        throw Error("Brak danych");
}

// Serves all the order kinds in two ways: one order by its key when the form was opened for it, or
// a list by the conditions on the page.
void TprnHistoriaChoroby::PoczatekZlecen()
{
    TobjPrzychodni* obj = Sesja();
    if (!obj || !dynamic_cast<TQelOpenDataObject*>(ParamObject()))
        throw Error("Brak pacjenta");
    // For a single order the patient may be missing and a blank row is printed; a list can't be
    // chosen without one.
    WypelnijPacjenta(zlecenie_ <= 0);
    DodajZbiory();
    TdmZlecenia& z = dane_->dmZlecenia();
    // Filled for a single order too, because this object is also the reports' Carrier.
    TQelOpenDataObject& w = dane_->WarunkiZlecen;
    w.SetState("DOZODORLEKARSKI");
    w.FieldByName("Pacjent").SetAsInteger(obj->Pacjent());
    w.FieldByName("Pobyt").SetAsInteger(obj->Pobyt());
    w.FieldByName("Wizyta").SetAsInteger(obj->Wizyta());
    w.FieldByName("DataPrzyjecia").SetAsDateTime(obj->FieldByName("DataPrzyjecia").AsDateTime());
    w.FieldByName("Dozodor").SetAsInteger(zakladZlecen_);
    w.FieldByName("OpisDozodoru").SetAsString(edWystawionoW->text().toStdString());
    w.FieldByName("TylkoZleceniaBiezacegoDozodoru").SetAsBoolean(true);
    w.FieldByName("RodzajZlecenDozodoru").SetAsInteger(cbRodzajZlecenia->currentIndex());
    w.FieldByName("OpisRodzajuZlecenDozodoru").SetAsString(cbRodzajZlecenia->currentText().toStdString());
    w.FieldByName("WarunkiZlecenDozodoru").SetAsInteger(cbZlecenia->currentIndex());
    w.FieldByName("OpisWarunkowZlecenDozodoru").SetAsString(cbZlecenia->currentText().toStdString());
    // The key alone chooses the order here, so the range and the dates on the page have no say and
    // aren't checked.
    if (zlecenie_ > 0) {
        z.ZleceniaOtworz(zlecenie_);
    } else {
        if (cbZlecenia->currentIndex() == 2) {
            if (deZleceniaDo->date() < deZleceniaOd->date())
                throw Error("Data końcowa nie może być wcześniejsza od początkowej");
            // The text of the condition: two days joined by a dash for a period, or the caption of
            // the chosen option in the other cases.
            WarunekOkresu = deZleceniaOd->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString() + " - " +
                            deZleceniaDo->date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        } else {
            WarunekOkresu = cbZlecenia->currentText().toStdString();
        }
        // Both dates are passed for each option, but their order is checked only for the period,
        // where the user sees them.
        w.FieldByName("DataOdZlecenDozodoru").SetAsDateTime(Dzien(deZleceniaOd->date()));
        w.FieldByName("DataDoZlecenDozodoru").SetAsDateTime(Dzien(deZleceniaDo->date()));
        z.ZleceniaOtworz(w, false);
    }
    // The order's visit for the referrals' headers.
    dane_->dmRuchPrzychodni().RuchPrzychodniOtworz(obj->Pobyt(), obj->FieldByName("Dozodor").AsInteger(),
                                                   obj->Wizyta(), true);
    if (!z.Zlecenia.Active() || z.Zlecenia.IsEmpty())
        throw Error("Brak danych");
    if (GetReportType() == "WZL") {
        z.Zlecenia.First();
        z.Procedury_zlecenia.Active();
    }
    // The report has to start at the first order, as the set is the main data set of these kinds.
    z.Zlecenia.First();
}

void TprnHistoriaChoroby::PoczatekDNP()
{
    WypelnijPacjenta();
    DodajZbiory();
    TobjPrzychodni* obj = Sesja();
    dane_->ZapomnijWizyte();
    // The visit is opened only when the stay, the unit and the visit all have keys. Otherwise the
    // set is closed, so a visit left from an earlier print doesn't appear beside this patient's
    // data.
    if (obj->Pobyt() > 0 && obj->FieldByName("Dozodor").AsInteger() > 0 && obj->Wizyta() > 0)
        dane_->dmRuchPrzychodni().RuchPrzychodniOtworz(obj->Pobyt(), obj->FieldByName("Dozodor").AsInteger(),
                                                       obj->Wizyta(), true);
    else
        dane_->dmRuchPrzychodni().RuchPrzychodni.Close();
}

// Shared by LKR and RLK. Unlike PoczatekDNP it can't do without the visit and stops when the
// session's visit gives no record.
void TprnHistoriaChoroby::PoczatekLKR()
{
    WypelnijPacjenta();
    DodajZbiory();
    TobjPrzychodni* obj = Sesja();
    dane_->ZapomnijWizyte();
    TdmRuchPrzychodni& ruch = dane_->dmRuchPrzychodni();
    ruch.RuchPrzychodniOtworz(obj->Pobyt(), obj->FieldByName("Dozodor").AsInteger(), obj->Wizyta(), true);
    if (!ruch.RuchPrzychodni.Active() || ruch.RuchPrzychodni.IsEmpty())
        throw Error("Brak danych");
}

// Opens the session's visit by its stay, unit and visit keys and stops when no record comes back.
void TprnHistoriaChoroby::PoczatekSKR()
{
    WypelnijPacjenta();
    DodajZbiory();
    TobjPrzychodni* obj = Sesja();
    TdmRuchPrzychodni& ruch = dane_->dmRuchPrzychodni();
    ruch.RuchPrzychodniOtworz(obj->Pobyt(), obj->FieldByName("Dozodor").AsInteger(), obj->Wizyta(), true);
    if (!ruch.RuchPrzychodni.Active() || ruch.RuchPrzychodni.IsEmpty())
        throw Error("Brak danych");
}

void TprnHistoriaChoroby::PoczatekFKT()
{
    WypelnijPacjenta();
    DodajZbiory();
    TobjPrzychodni* obj = Sesja();
    TQelOpenDataObject& w = dane_->WarunkiFarmakoterapii;
    w.SetState("FARMAKOTERAPIA");
    // The index of the range box goes on unchanged, so the order of its items matters to the
    // module as well. The dates are sent for each range, even while their row is hidden.
    w.FieldByName("WarunkiFarmakoterapii").SetAsInteger(cbZakres->currentIndex());
    w.FieldByName("DataOdFarmakoterapii").SetAsDateTime(Dzien(deHistoriaOd->date()));
    w.FieldByName("DataDoFarmakoterapii").SetAsDateTime(Dzien(deHistoriaDo->date()));
    w.FieldByName("PacjentFarmakoterapii").SetAsInteger(obj->Pacjent());
    w.FieldByName("PobytFarmakoterapii").SetAsInteger(obj->Pobyt());
    // The unit comes from the session, which is why Stany hides the unit row for this kind.
    w.FieldByName("ZakladFarmakoterapii").SetAsInteger(obj->FieldByName("Dozodor").AsInteger());
    w.FieldByName("WizytaFarmakoterapii").SetAsInteger(obj->Wizyta());
    w.FieldByName("FarmakoterapiaDozodoru").SetAsBoolean(true);
    w.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(true);
    dane_->OtworzFarmakoterapie();
}

// Picks one of three memo sets by the table's name, trimmed and without regard to case. An unknown
// table or field and a closed or empty set all give an empty text, so the printout goes on.
std::string TprnHistoriaChoroby::MemoFieldData(const std::string& table, const std::string& field)
{
    const std::string t = UpperCase(Trim(table));
    TQelMemoRecordDataSet* ds = t == "PACJENTMEMODEFINIOWANE" ? &PacjentMemoDefiniowane
                                : t == "BADANIEPACJENTAMEMO"  ? &BadaniePacjentaMemo
                                : t == "WYKONANEPROCEDURYMEMO" ? &WykonaneProceduryMemo
                                                               : nullptr;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    DataSetField* f = ds->FindField(field);
    return f ? ds->FieldText(*f) : std::string();
}

// Uses the same three names as MemoFieldData but answers from the paired edit object, whose form
// set holds the dictionaries. The memo set needn't be open for it.
std::string TprnHistoriaChoroby::MemoFieldDictionary(const std::string& table, const std::string& field,
                                                     const std::string& value)
{
    const std::string t = UpperCase(Trim(table));
    TQelMemoEditObject* e = t == "PACJENTMEMODEFINIOWANE" ? &edPacjentMemo
                            : t == "BADANIEPACJENTAMEMO"  ? &edBadanieMemo
                            : t == "WYKONANEPROCEDURYMEMO" ? &edProceduryMemo
                                                           : nullptr;
    return e ? e->ZestawStron().SlownikPola(field, value) : std::string();
}

void TprnHistoriaChoroby::ReportGetValue(const std::string& name, Variant& value, bool& handled)
{
    // The name is trimmed and compared without regard to case. For any other name value and
    // handled are left as they came.
    if (UpperCase(Trim(name)) == "DANEPACJENTA") {
        value = Variant(meDanePacjenta->toPlainText().toStdString());
        handled = true;
    }
}

void TprnHistoriaChoroby::StoreInDocuments(const std::string& pdfFile)
{
    // Into the documents of the session's visit in its office.
    if (TobjPrzychodni* obj = Sesja()) {
        // The documents are opened for this visit before the base class stores the file, since
        // dmDokumenty points at the module opened here. Without a visit the last key is 0.
        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        const std::int64_t idNfz = rp.Active() && !rp.IsEmpty() ? rp.FieldByName("ID_NFZ").AsInteger() : 0;
        dane_->OtworzDokumentyWizyty(obj->Pacjent(), obj->FieldByName("Dozodor").AsInteger(), idNfz);
    }
    TqelReportForm::StoreInDocuments(pdfFile);
}

// Reopens the session's own documents with the keys they already had, so the view stays on the
// same folder. It is skipped when that module is the one just written to or when it isn't open.
void TprnHistoriaChoroby::AfterStoreInDocuments()
{
    // The session's documents window shows the new document.
    if (TobjPrzychodni* obj = Sesja())
        if (auto* lent = obj->GetQelObjectAs<ModulNazwany<TdmDokumenty>>("dmDokumenty"))
            if (TdmDokumenty* d = lent->modul; d && d != &dane_->dmDokumenty() && d->Teczki.Active())
                d->TeczkiOtworz(d->TypTeczek(), d->TypDotyczy(), d->Dotyczy());
}

// Runs before the mail is sent and leaves the subject, the text and the mailer ready for SendMail.
void TprnHistoriaChoroby::BeforeMail()
{
    // The address comes from the Pacjent row that the begin step filled; a closed or empty set
    // counts as no address. The test stands first, so a patient without one costs no further work.
    if (!AdresMailowyPoprawny(Pacjent.Active() && !Pacjent.IsEmpty() ? Pacjent.FieldByName("ADRMAIL").AsString()
                                                                      : std::string()))
        throw Error("Brak adresu mailowego pacjenta");
    // The mailer is created once and kept, so the session's notification settings are read only
    // the first time.
    if (!smsMail_) {
        smsMail_ = UtworzSMSMail(dmSystem());
        if (TobjPrzychodni* obj = Sesja())
            smsMail_->Ustaw(UstawieniaPowiadomien::Czytaj(obj->Kontekst().Variables));
    }
    tematMaila_ = CurrentReport() ? CurrentReport()->Caption : std::string();
    trescMaila_ = "Mail z systemu S.TARVEL";
    // When the dialogue step answers false the sending ends with SilentAbort and not with an
    // Error, so a refusal is kept apart from a failure.
    if (!smsMail_->DaneDoMaila(tematMaila_, trescMaila_))
        throw SilentAbort();
}

// Needs BeforeMail to have run, as it dereferences smsMail_ and uses the subject and text stored
// there.
void TprnHistoriaChoroby::SendMail(const std::string& fileName)
{
    WydrukDoWysylki w;
    if (TQelProgram* p = TQelProgram::Current())
        w.Zaklad = p->OrgUnitKey();
    w.Temat = tematMaila_;
    w.Tresc = trescMaila_;
    w.Plik = fileName;
    // The recipient's key, phone number and address come from the Pacjent row, the one the
    // printout was made from.
    w.Pacjent = Pacjent.FieldByName("KLUCZ").AsInteger();
    w.AdrSMS = Pacjent.FieldByName("TELEFONSMS").AsString();
    w.AdrMail = Trim(Pacjent.FieldByName("ADRMAIL").AsString());
    const WynikWysylki wynik = WyslijWydruk(
        *smsMail_, w,
        [](const std::function<bool()>& wyslij) {
            // The object lives until wyslij returns, so it covers the whole sending and is removed
            // on an exception too.
            rekord::Klepsydra k;
            return wyslij();
        },
        PostepWPaskuStanu(this));
    // The message from the sending is shown in either case; the flag only decides whether it
    // appears as information or as an error.
    if (wynik.Wyslano)
        InfoMessage(wynik.Komunikat);
    else
        ErrorMessage(wynik.Komunikat);
}

} // namespace qel
