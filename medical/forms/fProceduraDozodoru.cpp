/*
 * Edits one procedure record of a visit, with basic data, an operation page and a page for
 * administered drugs. The constructor builds the pages and fills two tables, polaWyboru_ for
 * persons and diagnoses and daty_ for date and time pairs; the first Install binds them to the
 * history data set and picks the pages by the record's type. Look-ups and date changes are written
 * through UstawPole, which starts an edit when needed and refreshes the states.
 * ActionListQelTestForm then decides what may be edited and puts the stored dates back into the
 * pickers.
 */
#include "fProceduraDozodoru.h"
#include "oFinanse.h"

#include "GrupaZakladuFormatki.h"
#include "StronaNiedostepna.h"
#include "dlgPoprzednieProcedury.h"
#include "fProceduryDozodoru.h"
#include "prnDrukProcedur.h"
#include "sFirmy.h"
#include "tSeekICD10.h"

#include "PolaRekordu.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "dZaklady.h"
#include "oVovarevared.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

using rekord::JestWiersz;
using rekord::NowePole;

// Makes one half of a pair: a time picker without a calendar, or a day picker with one. The halves
// are joined into one value by ZapiszDate.
TQelDateTimePicker* Czas(QWidget* rodzic, const char* nazwa, bool godzina)
{
    auto* e = new TQelDateTimePicker(rodzic);
    e->setObjectName(nazwa);
    e->setDisplayFormat(godzina ? QStringLiteral("HH:mm") : QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(!godzina);
    return e;
}

QToolButton* Przycisk(QWidget* rodzic, const std::string& nazwa, const char* tekst)
{
    auto* b = new QToolButton(rodzic);
    b->setObjectName(QString::fromStdString(nazwa));
    b->setText(QString::fromUtf8(tekst));
    return b;
}

// The name shown for a person column.
std::string OpisOsoby(const std::string& pole) { return pole == "OSOBA" ? "OsobyNazwImie" : pole + "_NazwImie"; }

} // namespace

// Only builds controls and actions; the history module is not touched until Install, when the
// template has it ready.
TfrmProceduraDozodoru::TfrmProceduraDozodoru(QWidget* parent) : TfrmHistoriaTemplate(parent)
{
    setObjectName("frmProceduraDozodoru");
    auto& p = ActionList()->Params();
    // The ward's rights are the starting point; SetUserRights may replace them when the form is
    // opened from an office session.
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "ODDZIALY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "O");

    auto* l = new QVBoxLayout(Dane());
    l->setContentsMargins(0, 0, 0, 0);
    pcDane = new QTabWidget(Dane());
    pcDane->setObjectName("pcDane");
    l->addWidget(pcDane);
    // This page must be built before the operation page, because UtworzOperacje connects the
    // change signals of all pairs in daty_, including the one added here.
    tsPodstawowe = UtworzPodstawowe();
    pcDane->addTab(tsPodstawowe, QStringLiteral("Dane podstawowe"));
    tsOperacja = UtworzOperacje();
    pcDane->addTab(tsOperacja, QStringLiteral("Zabieg operacyjny"));

    // "Drukuj" sits above the template's buttons of the "Procedura" panel.
    btnDrukuj = new QPushButton(QStringLiteral("Drukuj"), pnlProcedura);
    btnDrukuj->setObjectName("btnDrukuj");
    // It takes the top the template leaves free for it.
    pnlProcedura->setMinimumSize(btnDrukuj->sizeHint().width(), 30);
    // The button is not in a layout; eventFilter keeps it as wide as the panel.
    pnlProcedura->installEventFilter(this);
    actDrukuj = new TQelAction(QStringLiteral("Drukuj"), ActionList());
    actDrukuj->SetActionStates("[FORM]\n!EDIT");
    actDrukuj->OnExecute = [this](TQelAction&) { Drukuj(); };
    actDrukuj->LinkControl(btnDrukuj);
    connect(btnDrukuj, &QPushButton::clicked, actDrukuj, &QAction::trigger);

    actKoniec->SetActionStates("[FORM]\n!EDIT");
    // Deleting needs an available, uncancelled visit to which the record belongs, and no edit in
    // progress. The editing action below asks for the same visit but tests the EDIT right and
    // stays enabled during an edit.
    actUsun->SetActionStates(
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nBIEZACA\n!ANULOWANA\n!ARCHIWUM\n[USER]\nNEW");
    actCanEdit->SetActionStates("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nBIEZACA\n!ANULOWANA\n!ARCHIWUM\n[USER]\nEDIT");
    actZalaczniki->SetActionStates("[FORM]\nISDATA\n!EDIT\nZALACZNIKI");
    // The window is told whether attachments may be changed, and the states are computed again
    // afterwards because the number of attachments may differ.
    actZalaczniki->OnExecute = [this](TQelAction&) {
        OtworzZalacznikiHistorii(*dmHistoria(), this, objDaneWizyty(), GetFormState("CANEDIT"));
        UpdateFormState();
    };
    // Saving checks the date against the visit day (its question before the
    // transaction).
    actZapisz->BeforeTransaction = [this](TQelDBAction&) {
        // Without an office session there is no visit day to compare with, and saving goes
        // straight on. A refusal ends the action before its transaction begins.
        if (TobjPrzychodni* s = Sesja(); s && !s->SprawdzenieProceduryDozodoru())
            throw SilentAbort();
    };
    // With a session the save goes through the session object; without one the history module
    // stores the row directly.
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        if (TobjPrzychodni* s = Sesja())
            s->ZapiszProcedureDozodoru(true);
        else
            dmHistoria()->HistoriaZapisz();
    };
    DodajPrzycisk(actZapisz, "btnZapisz", 0);
    DodajPrzycisk(actAnuluj, "btnAnuluj", 1);
    DodajPrzycisk(actUsun, "btnUsun", 2);
    resize(900, 700);
}

// Takes the data source away from the bound edits, combos and memos before the base class is
// destroyed. The search goes by type, so a bound control of another type would need a loop of its
// own. The print form and the drug page are deleted here too; deleting an empty reference does
// nothing.
TfrmProceduraDozodoru::~TfrmProceduraDozodoru()
{
    for (TQelDBEdit* e : findChildren<TQelDBEdit*>())
        e->SetDataSource(nullptr, {});
    for (TQelDBComboBox* c : findChildren<TQelDBComboBox*>())
        c->SetDataSource(nullptr, {});
    for (TQelDBMemo* m : findChildren<TQelDBMemo*>())
        m->SetDataSource(nullptr, {});
    delete druk_.data();
    delete farmakoterapia_.data();
}

TprnDrukProcedur* TfrmProceduraDozodoru::DrukOpisow() const { return druk_.data(); }

// Null when the form was opened with another kind of parameter object, so callers test the result.
TobjPrzychodni* TfrmProceduraDozodoru::Sesja() const { return dynamic_cast<TobjPrzychodni*>(ParamObject()); }

// Returns the first match. OSOBA is entered twice, as the performer and as the operator, and the
// entry found is the one on the basic page.
const TfrmProceduraDozodoru::PoleWyboru* TfrmProceduraDozodoru::Pole(const std::string& pole) const
{
    for (const PoleWyboru& p : polaWyboru_)
        if (p.pole == pole)
            return &p;
    return nullptr;
}

// --- building ---------------------------------------------------------------------------

void TfrmProceduraDozodoru::DodajPoleWyboru(QWidget* rodzic, QGridLayout* siatka, int wiersz, const char* etykieta,
                                            const std::string& pole, bool osoba, bool czyszczenie)
{
    // Builds one row of label, field, look-up button and optional clearing button, and records it
    // in polaWyboru_ for binding and for showing or hiding the buttons later.
    PoleWyboru p;
    p.pole = pole;
    p.osoba = osoba;
    p.czyszczenie = czyszczenie;
    // The running number keeps object names distinct when a column appears twice: the performer's
    // field is "edOSOBA_0" and the operator's "edOSOBA_1".
    const std::string nazwa = pole + "_" + std::to_string(polaWyboru_.size());
    p.edycja = NowePole(rodzic, ("ed" + nazwa).c_str(), true);
    // A diagnosis has a code field of up to 7 characters, the length to which WybierzRozpoznanie
    // cuts, and a second field for its description. A person has one field showing the name, and
    // p.opis stays null.
    if (!osoba) {
        p.edycja->setMaxLength(7);
        p.opis = NowePole(rodzic, ("edOpis" + nazwa).c_str(), true);
    }
    p.wybierz = Przycisk(rodzic, "btnWybierz" + nazwa, "...");
    // Null for a column that may be replaced but not emptied; later code tests for it.
    p.wyczysc = czyszczenie ? Przycisk(rodzic, "btnWyczysc" + nazwa, "X") : nullptr;
    siatka->addWidget(new QLabel(QString::fromUtf8(etykieta), rodzic), wiersz, 0);
    if (p.opis) {
        auto* h = new QHBoxLayout;
        h->addWidget(p.edycja, 1);
        h->addWidget(p.opis, 4);
        siatka->addLayout(h, wiersz, 1);
    } else {
        siatka->addWidget(p.edycja, wiersz, 1);
    }
    siatka->addWidget(p.wybierz, wiersz, 2);
    if (p.wyczysc)
        siatka->addWidget(p.wyczysc, wiersz, 3);
    connect(p.wybierz, &QToolButton::clicked, this, [this, pole, osoba] {
        // Errors are shown here because an exception must not pass out of a slot into Qt's event
        // loop.
        try {
            if (osoba)
                WybierzOsobe(pole);
            else
                WybierzRozpoznanie(pole);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    if (p.wyczysc)
        connect(p.wyczysc, &QToolButton::clicked, this, [this, pole] {
            try {
                // An empty Variant clears the column.
                UstawPole(pole, Variant());
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        });
    polaWyboru_.push_back(p);
}

QWidget* TfrmProceduraDozodoru::UtworzPodstawowe()
{
    auto* w = new QWidget;
    w->setObjectName("tsPodstawowe");
    auto* g = new QGridLayout(w);
    // The row counter moves on with the last control of a row, so the label placed before it uses
    // the same number.
    int r = 0;
    dtData = Czas(w, "dtData", false);
    dtData->setVisible(false);
    edDzien = Czas(w, "edDzien", false);
    edGodzina = Czas(w, "edGodzina", true);
    // This pair edits DATA, the same column as "Rozpoczęto" on the operation page.
    daty_.push_back({edDzien, edGodzina, "DATA"});
    g->addWidget(new QLabel(QStringLiteral("Data"), w), r, 0);
    auto* dzien = new QHBoxLayout;
    dzien->addWidget(edDzien);
    dzien->addWidget(edGodzina);
    dzien->addStretch(1);
    g->addLayout(dzien, r++, 1);
    DodajPoleWyboru(w, g, r++, "Kto wykonał", "OSOBA", true, false);
    edZlecenie = NowePole(w, "edZlecenie", true);
    g->addWidget(new QLabel(QStringLiteral("Zlecenie"), w), r, 0);
    g->addWidget(edZlecenie, r++, 1);
    cbDoNFZ = new TQelDBComboBox(w);
    cbDoNFZ->setObjectName("cbDoNFZ");
    cbDoStatystyki = new TQelDBComboBox(w);
    cbDoStatystyki->setObjectName("cbDoStatystyki");
    g->addWidget(new QLabel(QStringLiteral("Do NFZ / Statystyki"), w), r, 0);
    auto* flagi = new QHBoxLayout;
    flagi->addWidget(cbDoNFZ);
    flagi->addWidget(cbDoStatystyki);
    flagi->addStretch(1);
    g->addLayout(flagi, r++, 1);
    edIlosc = NowePole(w, "edIlosc", false);
    g->addWidget(new QLabel(QStringLiteral("Ilość"), w), r, 0);
    g->addWidget(edIlosc, r++, 1);
    edMKPM = NowePole(w, "edMKPM", true);
    edMKPM_NFZ = NowePole(w, "edMKPM_NFZ", true);
    edNazwa = NowePole(w, "edNazwa", true);
    g->addWidget(new QLabel(QStringLiteral("Procedura"), w), r, 0);
    auto* procedura = new QHBoxLayout;
    procedura->addWidget(edMKPM, 1);
    procedura->addWidget(edMKPM_NFZ, 1);
    procedura->addWidget(edNazwa, 4);
    g->addLayout(procedura, r++, 1);
    mmUwagi = new TQelDBMemo(w);
    mmUwagi->setObjectName("mmUwagi");
    g->addWidget(new QLabel(QStringLiteral("Uwagi / opis procedury"), w), r, 0, Qt::AlignTop);
    g->addWidget(mmUwagi, r++, 1, 1, 3);
    g->setColumnStretch(1, 1);
    return w;
}

QWidget* TfrmProceduraDozodoru::UtworzOperacje()
{
    auto* w = new QWidget;
    w->setObjectName("tsOperacja");
    auto* g = new QGridLayout(w);
    int r = 0;
    // The picker pointers are passed by reference, so the lambda fills the form's own members
    // while adding the pair to daty_.
    auto czas = [&](const char* etykieta, const char* nazwa, TQelDateTimePicker*& dzien,
                    TQelDateTimePicker*& godzina, const char* pole) {
        dzien = Czas(w, (std::string(nazwa) + "Dzien").c_str(), false);
        godzina = Czas(w, (std::string(nazwa) + "Godzina").c_str(), true);
        daty_.push_back({dzien, godzina, pole});
        g->addWidget(new QLabel(QString::fromUtf8(etykieta), w), r, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(dzien);
        h->addWidget(godzina);
        h->addStretch(1);
        g->addLayout(h, r++, 1);
    };
    czas("Rozpoczęto", "edRozpoczeto", edRozpoczetoDzien, edRozpoczetoGodzina, "DATA");
    czas("Zakończono", "edZakonczono", edZakonczonoDzien, edZakonczonoGodzina, "DATA_DO");
    // Same column as the performer on the basic page, and likewise without a clearing button: the
    // person can be exchanged but not removed.
    DodajPoleWyboru(w, g, r++, "Operator", "OSOBA", true, false);
    DodajPoleWyboru(w, g, r++, "Asysta 1", "ZO_ASYSTA1", true, true);
    DodajPoleWyboru(w, g, r++, "Asysta 2", "ZO_ASYSTA2", true, true);
    DodajPoleWyboru(w, g, r++, "Pielęgn.instr. 1", "ZO_PIELEGNIARKA", true, true);
    DodajPoleWyboru(w, g, r++, "Pielęgn.instr. 2", "ZO_PIELEGNIARKA1", true, true);
    DodajPoleWyboru(w, g, r++, "Pielęgn.anest.", "ZO_PIELEGNIARKAA", true, true);
    DodajPoleWyboru(w, g, r++, "Anestezjolog", "ZO_ANESTEZJOLOG", true, true);
    czas("Znieczulenie od", "edZnieczOd", edZnieczOdDzien, edZnieczOdGodzina, "ZO_ZNIECZ_OD");
    czas("Znieczulenie do", "edZnieczDo", edZnieczDoDzien, edZnieczDoGodzina, "ZO_ZNIECZ_DO");
    cbRodzajZnieczulenia = new TQelDBComboBox(w);
    cbRodzajZnieczulenia->setObjectName("cbRodzajZnieczulenia");
    g->addWidget(new QLabel(QStringLiteral("Rodzaj"), w), r, 0);
    g->addWidget(cbRodzajZnieczulenia, r++, 1);
    edOpisZnieczulenia = NowePole(w, "edOpisZnieczulenia", false);
    g->addWidget(new QLabel(QStringLiteral("Opis znieczulenia"), w), r, 0);
    g->addWidget(edOpisZnieczulenia, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("ROZPOZNANIE POOPERACYJNE"), w), r++, 0, 1, 2);
    DodajPoleWyboru(w, g, r++, "", "ZO_CHOROBAZAS1", false, true);
    DodajPoleWyboru(w, g, r++, "", "ZO_CHOROBAZAS2", false, true);
    DodajPoleWyboru(w, g, r++, "", "ZO_CHOROBAZAS3", false, true);
    mmRozpoznanie = new TQelDBMemo(w);
    mmRozpoznanie->setObjectName("mmRozpoznanie");
    g->addWidget(mmRozpoznanie, r++, 0, 1, 4);
    g->setColumnStretch(1, 1);
    // Runs over all pairs, those of the basic page included. Each handler keeps its own copy of
    // the pair, so it does not depend on the loop variable or on the vector.
    for (const PoleDaty& d : daty_)
        for (TQelDateTimePicker* e : {d.dzien, d.godzina})
            connect(e, &QDateTimeEdit::dateTimeChanged, this, [this, d] {
                // CzytajDaty sets the pickers from the record; without this test that would count
                // as typing and put the record into editing.
                if (czytanieDat_)
                    return;
                try {
                    ZapiszDate(d.dzien, d.godzina, d.pole);
                } catch (const std::exception& ex) {
                    ShowActionError(ex);
                }
            });
    return w;
}

// Binds the controls to the history data set. It has to run after the template's Install, as the
// module comes from there.
void TfrmProceduraDozodoru::PodlaczDane()
{
    TQelClientDataSet& h = dmHistoria()->Historia;
    for (const PoleWyboru& p : polaWyboru_) {
        if (p.osoba) {
            // The field shows the name column, not the key that is stored: ZO_ASYSTA1 is displayed
            // through "ZO_ASYSTA1_NazwImie", while OSOBA uses "OsobyNazwImie".
            p.edycja->SetDataSource(&h, OpisOsoby(p.pole));
        } else {
            p.edycja->SetDataSource(&h, p.pole);
            // The last character of the column picks the description: "ZO_CHOROBAZAS2" leads to
            // "OpisChZas2". A further diagnosis column must therefore end in a single digit that
            // has a matching description field.
            p.opis->SetDataSource(&h, "OpisChZas" + p.pole.substr(p.pole.size() - 1));
        }
    }
    edZlecenie->SetDataSource(&h, "OpisZlecenia");
    const std::vector<std::string> takNie = {"T=Tak", "N=Nie"};
    cbDoNFZ->SetLocalDictionary(takNie);
    cbDoNFZ->SetDataSource(&h, "DOKASY");
    cbDoStatystyki->SetLocalDictionary(takNie);
    cbDoStatystyki->SetDataSource(&h, "DOSTATYSTYKI");
    edIlosc->SetDataSource(&h, "ILOSC");
    edMKPM->SetDataSource(&h, "MKPM");
    edMKPM_NFZ->SetDataSource(&h, "MKPM_NFZ");
    edNazwa->SetDataSource(&h, "OpisProcedury");
    mmUwagi->SetDataSource(&h, "UWAGI");
    cbRodzajZnieczulenia->SetLocalDictionary(DomyslnySlownikHistorii("RodzajeZnieczulen"));
    cbRodzajZnieczulenia->SetDataSource(&h, "ZO_ZNIECZ_RODZ");
    edOpisZnieczulenia->SetDataSource(&h, "ZO_ZNIECZ_OPIS");
    mmRozpoznanie->SetDataSource(&h, "ZO_ROZPOZNANIE");
}

// --- opening ------------------------------------------------------------------------------

void TfrmProceduraDozodoru::SetUserRights(const UserRightsRequest& request)
{
    // The choice of unit group matters only for the first request; later ones go to the template
    // unchanged.
    if (!Installed()) {
        // The office session's unit chooses the rights' tab; any other
        // opener keeps the ward's.
        if (TobjPrzychodni* s = Sesja())
            ZapiszGrupePraw(*ActionList(), GrupaPrawRekordu(GrupaZakladuSesji(s)));
        TfrmHistoriaTemplate::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
        return;
    }
    TfrmHistoriaTemplate::SetUserRights(request);
}

void TfrmProceduraDozodoru::Install()
{
    // Both settings are made ahead of the template's Install, so that they are already in force
    // while it runs.
    if (pierwsza_) {
        SetDrukowanie(true);
        // Attachments as the procedures page opening the record has them.
        if (auto* strona = qobject_cast<TfrmProceduryDozodoru*>(FMasterForm.data()))
            PolaczonaBazaDokumentow = strona->PolaczonaBazaDokumentow;
    }
    TfrmHistoriaTemplate::Install();
    if (!pierwsza_)
        return;
    pierwsza_ = false;
    if (!dmHistoria())
        throw Error("Brak danych procedury");
    PodlaczDane();
    TQelClientDataSet& h = dmHistoria()->Historia;
    // Trimmed and put in upper case, so that "o " and "O" open the same pages in UstawStrony.
    typ_ = UpperCase(TrimmedTextIfPresent(h, "TYP"));
    rodzaj_ = TrimmedTextIfPresent(h, "RODZAJ");
    UstawStrony();
    UpdateFormState();
}

void TfrmProceduraDozodoru::UstawStrony()
{
    // The operation page is only hidden, not removed: its fields stay bound and its pickers are
    // still filled.
    pcDane->setTabVisible(pcDane->indexOf(tsOperacja), typ_ == "O");
    // Types O and Z go on to get the drug page; any other type stops at the basic data.
    if (typ_ != "O" && typ_ != "Z") {
        pcDane->setCurrentWidget(tsPodstawowe);
        return;
    }
    // The drug administration of the operation, docked as a page; until it
    // is offered the page tells so.
    if (FormFactoryRegistered(kFarmakoterapiaOperacji)) {
        FormRef<TqelForm> forma;
        FormOptions opcje;
        opcje.dockSite = pcDane;
        opcje.masterForm = this;
        // The drugs given are the visit's finance context's.
        opcje.paramObject = objDaneWizyty() ? &objDaneWizyty()->objFinanse() : nullptr;
        opcje.unitKey = FZakladOrg;
        opcje.unitName = FNazwaZakladuOrg;
        ExecuteFormByName(kFarmakoterapiaOperacji, forma, opcje, "Podanie leków");
        // Kept so that ActionListQelTestForm can pass on the right to edit; the substitute page
        // below is stored in the same member and treated alike.
        farmakoterapia_ = forma.data();
    } else {
        auto* strona = new StronaNiedostepna("Podanie leków", "Podanie leków", pcDane);
        strona->setObjectName("tsFarmakoterapia");
        pcDane->addTab(strona, QStringLiteral("Podanie leków"));
        farmakoterapia_ = strona;
    }
    // Chosen last, so the page shown at opening does not depend on what docking or adding a page
    // selected.
    pcDane->setCurrentWidget(typ_ == "O" ? tsOperacja : tsPodstawowe);
}

// The look-up windows are kept between uses and are released here, after the template has saved
// its own settings.
void TfrmProceduraDozodoru::SaveFormMemory()
{
    TfrmHistoriaTemplate::SaveFormMemory();
    ReleaseForm(skOsoby_);
    ReleaseForm(trSeekICD10_);
}

// --- the fields ---------------------------------------------------------------------------

void TfrmProceduraDozodoru::UstawPole(const std::string& pole, const Variant& wartosc)
{
    // The common way for look-ups, clearing buttons and date pickers to change the record. Without
    // a row the call does nothing.
    TQelClientDataSet& h = dmHistoria()->Historia;
    if (!JestWiersz(h))
        return;
    // Only a row being browsed is switched to editing; one already being edited or newly added
    // keeps its state and the changes made so far.
    if (h.State() == TDataSetState::dsBrowse)
        h.Edit();
    h.FieldByName(pole).SetValue(wartosc);
    // Enables saving and lets ActionListQelTestForm read the dates again, which brings both pairs
    // showing DATA into line.
    UpdateFormState();
}

void TfrmProceduraDozodoru::WybierzOsobe(const std::string& pole)
{
    // WyborOsoby, when set, replaces the look-up window. A cancelled choice, or a key of 0 or
    // less, leaves the column as it was.
    std::int64_t osoba = 0;
    if (WyborOsoby) {
        if (!WyborOsoby(osoba))
            return;
    } else {
        TobjDaneWizyty* o = objDaneWizyty();
        if (!o)
            return;
        FormOptions opcje;
        opcje.modal = true;
        opcje.masterForm = this;
        // A short-lived module, opened just to read the name of the visit's unit for the look-up's
        // arguments.
        TdmZaklady zaklady(*dmSystem());
        zaklady.ZakladyOtworz(o->Zaklad());
        opcje.args = {false, true, std::string("L"), 'Z', static_cast<int>(o->Zaklad()),
                      TrimmedTextIfPresent(zaklady.Zaklady, "NAZWA")};
        if (!ExecuteForm(skOsoby_, opcje) || SeekResultKey() <= 0)
            return;
        osoba = SeekResultKey();
    }
    if (osoba > 0)
        UstawPole(pole, Variant(osoba));
}

void TfrmProceduraDozodoru::WybierzRozpoznanie(const std::string& pole)
{
    std::string kod;
    if (WyborRozpoznania) {
        if (!WyborRozpoznania(kod))
            return;
    } else {
        kod = ExecuteTreeSeek(trSeekICD10_);
    }
    // An empty code means that nothing was chosen and never clears the column; that is left to the
    // "X" button. "K35.8 " is stored as "K35.8", and a code of nine characters keeps its first
    // seven.
    kod = Trim(kod);
    if (!kod.empty())
        UstawPole(pole, Variant(kod.substr(0, 7)));
}

// Fills the pickers from the record while czytanieDat_ keeps their change signals from writing
// back.
void TfrmProceduraDozodoru::CzytajDaty()
{
    TQelClientDataSet& h = dmHistoria()->Historia;
    czytanieDat_ = true;
    for (const PoleDaty& d : daty_) {
        DataSetField* f = JestWiersz(h) ? h.FindField(d.pole) : nullptr;
        DataSetField* data = JestWiersz(h) ? h.FindField("DATA") : nullptr;
        // An empty column borrows the record's DATA as a starting point, and without that 0. If
        // DATA is 10 May 08:30 and DATA_DO is empty, the end pickers show 10 May 08:30, yet
        // DATA_DO stays empty until the user changes one of them.
        const TDateTime t = f && !f->IsNull() ? f->AsDateTime() : data && !data->IsNull() ? data->AsDateTime() : 0;
        d.dzien->SetDateTime(t);
        d.godzina->SetDateTime(t);
    }
    czytanieDat_ = false;
}

void TfrmProceduraDozodoru::ZapiszDate(TQelDateTimePicker* dzien, TQelDateTimePicker* godzina, const char* pole)
{
    // Takes the day from one picker and the time from the other: 10 May and 09:15 become one
    // value, 10 May 09:15. Changing either half therefore writes the whole column.
    const TDateTime wartosc = DateOf(dzien->GetDateTime()) + TimeOf(godzina->GetDateTime());
    UstawPole(pole, Variant::FromDateTime(wartosc));
}

// --- printing -----------------------------------------------------------------------------

void TfrmProceduraDozodoru::Drukuj()
{
    // A print window that is already visible is left as it is, and no second one is opened.
    if (druk_ && TqelForm::FormIsVisible(druk_.data()))
        return;
    TobjPrzychodni* s = Sesja();
    int zaklad = FZakladOrg;
    std::string nazwa = FNazwaZakladuOrg;
    // If the form has no unit of its own, the unit and its name come from the session; with no
    // session either, they are passed on as they are.
    if (zaklad <= 0 && s) {
        zaklad = static_cast<int>(s->FieldByName("Dozodor").AsInteger());
        nazwa = s->FieldByName("NazwaDozodoru").AsString();
    }
    FormOptions opcje;
    opcje.floating = true;
    opcje.masterForm = this;
    opcje.paramObject = ParamObject();
    opcje.unitKey = zaklad;
    opcje.unitName = nazwa;
    // The print form receives the kind "PRC", the unit's key and name, and the key of this record,
    // 0 if the field is missing.
    opcje.args = {std::string("PRC"), zaklad, nazwa,
                  static_cast<int>(FieldIntIfPresent(dmHistoria()->Historia, "KLUCZ"))};
    ExecuteForm(druk_, opcje);
}

bool TfrmProceduraDozodoru::eventFilter(QObject* watched, QEvent* event)
{
    // The button is placed again whenever the panel changes size or asks for a new layout.
    // Starting at 2 with a height of 26 it ends at 28, within the panel's minimum height of 30.
    // The event still goes on to the template.
    if (watched == pnlProcedura && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        btnDrukuj->setGeometry(0, 2, pnlProcedura->width(), 26);
    return TfrmHistoriaTemplate::eventFilter(watched, event);
}

// --- states -------------------------------------------------------------------------------

void TfrmProceduraDozodoru::ActionListQelTestForm()
{
    TfrmHistoriaTemplate::ActionListQelTestForm();
    TdmHistoria* dm = dmHistoria();
    TobjDaneWizyty* o = objDaneWizyty();
    // With no history module or no visit these stay false, and the form can then be neither edited
    // nor deleted from.
    bool dostepna = false, anulowana = false, biezaca = false, dane = false, zalaczniki = false;
    if (dm && o) {
        TQelClientDataSet& h = dm->Historia;
        dane = JestWiersz(h);
        dostepna = o->WizytaDostepna();
        // One sign of cancellation is enough: the flag of the visit object, the mark on the
        // record, or, within a session, the mark on the visit's own row.
        anulowana = o->WizytaAnulowana || TrimmedTextIfPresent(h, "ANULOWANO") == "T";
        if (TobjPrzychodni* s = Sesja())
            anulowana = anulowana || TrimmedTextIfPresent(s->dmRuchPrzychodni().RuchPrzychodni, "ANULOWANO") == "T";
        // Stay, unit and visit must all agree. A record of visit 12 opened from visit 13 of the
        // same stay can be read and printed, but not changed.
        biezaca = dane && FieldIntIfPresent(h, "POBYT") == o->Pobyt() && FieldIntIfPresent(h, "ZAKLAD") == o->Zaklad() &&
                  FieldIntIfPresent(h, "WIZYTA") == o->Wizyta();
        zalaczniki = FieldIntIfPresent(h, "GRAFIKA") > 0;
    }
    const bool canEdit = dostepna && dane && biezaca && !anulowana && GetUserState("EDIT");
    SetSystemState("WIZYTADOSTEPNA", dostepna);
    SetFormState("ANULOWANA", anulowana);
    SetFormState("BIEZACA", biezaca);
    SetFormState("CANEDIT", canEdit);
    // With the right to edit, the attachments open even when there are none yet, so that the first
    // can be added; otherwise at least one must exist.
    SetFormState("ZALACZNIKI", zalaczniki || canEdit);
    SetFormState("ARCHIWUM", false);
    if (dm) {
        TQelClientDataSet& h = dm->Historia;
        for (const PoleWyboru& p : polaWyboru_) {
            p.wybierz->setVisible(canEdit);
            // The clearing button appears only while the column holds something to clear.
            if (p.wyczysc)
                p.wyczysc->setVisible(canEdit && !TrimmedTextIfPresent(h, p.pole.c_str()).empty());
        }
        // Setting the pickers can lead back here through the state refresh, and the flag stops a
        // second reading inside the first.
        if (!czytanieDat_)
            CzytajDaty();
    }
    // The docked drug administration edits only what this record may.
    if (farmakoterapia_ && mozliwaEdycja_ != static_cast<int>(canEdit)) {
        // The last value passed on is remembered, so the drug page is refreshed when the right to
        // edit changes and not on each pass through the states.
        mozliwaEdycja_ = canEdit;
        farmakoterapia_->setProperty("CanEdit", canEdit);
        farmakoterapia_->UpdateFormState();
    }
}

// --- registration -------------------------------------------------------------------------

void ZarejestrujOknaProcedury()
{
    // Registers the form and the dialog of earlier procedures by name, each behind its own check,
    // so that repeated calls and earlier registrations do no harm.
    if (!FormFactoryRegistered("TfrmProceduraDozodoru"))
        RegisterFormFactory("TfrmProceduraDozodoru", [] { return new TfrmProceduraDozodoru(); });
    if (!DialogFactoryRegistered("TdlgPoprzednieProcedury"))
        RegisterDialogFactory("TdlgPoprzednieProcedury", [] { return new TdlgPoprzednieProcedury(); });
}

} // namespace qel
