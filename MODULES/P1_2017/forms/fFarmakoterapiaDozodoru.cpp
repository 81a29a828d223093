/*
 * Fits the pharmacotherapy template to giving medicines during a visit. The constructor extends
 * the template's panels and gives the actions their required states and handlers, which run the
 * work of Dane() through Uruchom. SetUserRights settles the unit group before the first
 * installation; Install finds the visit's data through ParamObject and binds the fields made
 * earlier. ActionListQelTestForm turns the current visit, administration and settings into form
 * states, and these decide which actions and fields are open.
 */
#include "fFarmakoterapiaDozodoru.h"

#include "GrupaZakladuFormatki.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "oFinanse.h"
#include "dZaklady.h"
#include "oVovarevared.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QBoxLayout>
#include <QVBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace qel {

namespace {

// The states every action that adds or deletes needs: the visit condition.
const char* const kWarunekWizyty = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTPACJENT\nJESTWIZYTA\n!ANULOWANA\n"
                                   "!EDYCJAPOBYTU\nBIEZACAWIZYTA\n!EDIT\n!EDYCJAMAGAZYNU\nAPTECZKADOZAPISU\n"
                                   "!APTECZKAZADEKRETOWANA\n";

bool Ustawiona(const TDateTime& t) { return t > 0; }

class KursorCzekania {
public:
    // Qt stacks override cursors, so each set needs its restore; tying the pair to a scope keeps
    // that true when the work throws.
    KursorCzekania() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~KursorCzekania() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmFarmakoterapiaDozodoru::TfrmFarmakoterapiaDozodoru(QWidget* parent) : TfrmFarmakoterapiaTemplate(parent)
{
    setObjectName("TfrmFarmakoterapiaDozodoru");
    setWindowTitle(QStringLiteral("Farmakoterapia"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    // The template's search, clear and print: a state never set keeps
    // them hidden.
    for (TQelAction* a : {actOMSzukaj, actOMWyczysc, actOMDrukuj}) {
        a->SetActionStates("[FORM]\nUKRYTA");
        a->SetAlterVisible(true);
        a->setVisible(false);
    }
    cbTylkoBiezacy->setChecked(false);
    grPodania->SetColumns({{"DATA", "Data"}, {"NazwaApteczki", "Jednostka"}, {"OsobyNazwImie", "Podał (-a)"}});
    if (auto* uklad = qobject_cast<QBoxLayout*>(pnlNaglowek->layout())) {
        auto* tytul = new QWidget(pnlNaglowek);
        auto* kolumna = new QVBoxLayout(tytul);
        kolumna->setContentsMargins(0, 0, 0, 0);
        kolumna->addWidget(new QLabel(QStringLiteral("Podanie leków"), tytul));
        auto* nowe = new QToolButton(tytul);
        nowe->setObjectName("btnOMNowy");
        nowe->setDefaultAction(actOMNowy);
        kolumna->addWidget(nowe);
        kolumna->addStretch(1);
        uklad->insertWidget(0, tytul);
    }
    if (auto* uklad = qobject_cast<QFormLayout*>(pnlPozycja->layout())) {
        uklad->insertRow(0, new QLabel(QStringLiteral("Pozycja podania"), pnlPozycja));
        // Only made here, as Install has yet to obtain the data. It finds the fields by these
        // object names and binds them; a renamed one would stay unbound without an error.
        for (auto [nazwa, tytul] : {std::pair{"edSeria", "Seria"}, std::pair{"edWaznosc", "Ważność"}}) {
            auto* e = new TQelDBEdit(pnlPozycja);
            e->setObjectName(nazwa);
            e->SetReadOnly(true);
            uklad->addRow(QString::fromUtf8(tytul), e);
        }
    }

    // The text ends inside its [FORM] section with a line break, so names appended straight to it
    // are form states too, while [USER] opens a section of its own. Keep that order when adding a
    // condition.
    const std::string warunek = kWarunekWizyty;
    actOMNowy->setText(QStringLiteral("Nowe"));
    actOMNowy->SetActionStates(warunek + "[USER]\nNEW");
    actOMNowy->OnExecute = [this](TQelAction&) {
        Uruchom([this] {
            KursorCzekania k;
            // Comes before anything is created, so an exception from it leaves no new
            // administration. The date is then the visit's, or the current time when DataWizyty
            // returns 0.
            Dane()->TestWizytyDozodoru(false);
            Dane()->DomyslneWarunki();
            const TDateTime przyjecie = DataWizyty();
            Dane()->NowePodanie(Ustawiona(przyjecie) ? przyjecie : Dane()->objDaneWizyty().Teraz());
        });
    };
    // The saving and deleting actions run their own transaction (an item with
    // its stock movement and the administration's cost), before the action's.
    actOMZapisz->SetActionStates("[FORM]\nEDYCJAPODANIA\n[USER]\nEDIT");
    actOMZapisz->BeforeTransaction = [this](TQelDBAction&) {
        Uruchom([this] { Dane()->ZapiszPodanieWTransakcji(); });
    };
    actOMAnuluj->SetActionStates("[FORM]\nEDYCJAPODANIA");
    actOMAnuluj->OnExecute = [this](TQelAction&) {
        Uruchom([this] { Dane()->dmHistoriaFarmakoterapii().HistoriaAnuluj(); });
    };
    // Asks for no current item (!BIEZACAPOZYCJAPODANIALEKOW), whereas actPOUsun asks for one: the
    // items have to go before the document can.
    actOMUsun->SetActionStates(warunek +
                               "JESTPODANIELEKOW\nBIEZACEPODANIELEKOW\n!BIEZACAPOZYCJAPODANIALEKOW\n!OPERACJA\n"
                               "[USER]\nNEW");
    actOMUsun->BeforeTransaction = [this](TQelDBAction&) {
        Uruchom([this] {
            if (!AskYesNo("Czy usunąć opis podania leków ?"))
                return;
            Dane()->UsunPodanie();
        });
    };
    actPONowa->SetActionStates(warunek + "JESTPODANIELEKOW\nBIEZACEPODANIELEKOW\n!OPERACJA\n!BLOKADA\n[USER]\nNEW");
    actPONowa->OnExecute = [this](TQelAction&) {
        Uruchom([this] {
            Dane()->TestWizytyDozodoru(false);
            WyborLeku(true);
        });
    };
    actPOZapisz->SetActionStates("[FORM]\nEDYCJAPOZYCJAOBROTU\n!BLOKADA\n[USER]\nEDIT");
    actPOZapisz->BeforeTransaction = [this](TQelDBAction&) { Uruchom([this] { Dane()->ZapiszPozycje(); }); };
    actPOAnuluj->SetActionStates("[FORM]\nEDYCJAPOZYCJAOBROTU");
    actPOAnuluj->OnExecute = [this](TQelAction&) { Uruchom([this] { Dane()->AnulujPozycje(); }); };
    actPOUsun->SetActionStates(warunek +
                               "JESTPODANIELEKOW\nBIEZACEPODANIELEKOW\nBIEZACAPOZYCJAPODANIALEKOW\n!OPERACJA\n"
                               "!BLOKADA\n[USER]\nNEW");
    actPOUsun->BeforeTransaction = [this](TQelDBAction&) { Uruchom([this] { Dane()->UsunPozycje(); }); };
    actOMCanEdit->SetActionStates("[FORM]\nCANEDIT\n!EDYCJAPOZYCJAOBROTU\nBIEZACEPODANIELEKOW\n!EDYCJAPOBYTU\n"
                                  "APTECZKADOZAPISU\n!APTECZKAZADEKRETOWANA\n!OPERACJA\n!BLOKADA\n[USER]\nEDIT");
    actPOCanEdit->SetActionStates("[FORM]\nCANEDIT\n!EDYCJAOBROTMAGAZYNU\nBIEZACEPODANIELEKOW\n"
                                  "BIEZACAPOZYCJAPODANIALEKOW\n!EDYCJAPOBYTU\n!EDYCJAPODANIA\nAPTECZKADOZAPISU\n"
                                  "!APTECZKAZADEKRETOWANA\n!OPERACJA\n!BLOKADA\n[USER]\nEDIT");
    actPOCanEdit->SetAlterReadOnly(true);
    actPOCanEdit->SetAlterVisible(false);
    actPOCanEdit->SetAlterEnabled(false);
    actPOCanEdit->LinkControl(pnlPozycja);
    // The date has conditions of its own: unlike actOMCanEdit it is closed while an item is
    // current. BLOKADA isn't listed, but CANEDIT is already false under it.
    actOMDataCanEdit = new TQelAction(QString(), ActionList());
    actOMDataCanEdit->setObjectName("actOMDataCanEdit");
    actOMDataCanEdit->SetActionStates("[FORM]\nCANEDIT\n!EDYCJAPOZYCJAOBROTU\nBIEZACEPODANIELEKOW\n!EDYCJAPOBYTU\n"
                                      "APTECZKADOZAPISU\n!APTECZKAZADEKRETOWANA\n!BIEZACAPOZYCJAPODANIALEKOW\n"
                                      "!OPERACJA\n[USER]\nEDIT");
    actOMDataCanEdit->SetAlterReadOnly(true);
    actOMDataCanEdit->SetAlterVisible(false);
    actOMDataCanEdit->SetAlterEnabled(false);
    if (auto* data = findChild<TQelDBEdit*>("edData"))
        actOMDataCanEdit->LinkControl(data);

    menu_ = new QMenu(this);
    menu_->setObjectName("pmFarmakoterapia");
    // The menu entry has its own text, so it is a separate QAction that passes the trigger on and
    // copies the enabled state, once now and again at each change. Visibility isn't copied.
    auto pozycja = [this](TQelCustomAction* a, const char* tekst) {
        QAction* m = menu_->addAction(QString::fromUtf8(tekst), a, &QAction::trigger);
        connect(a, &QAction::changed, m, [a, m] { m->setEnabled(a->isEnabled()); });
        m->setEnabled(a->isEnabled());
    };
    pozycja(actOMNowy, "Nowy dokument podania leków");
    pozycja(actOMZapisz, "Zapisz zmiany dokumentu");
    pozycja(actOMAnuluj, "Anuluj zmiany dokumentu");
    pozycja(actOMUsun, "Usuń dokument");
    menu_->addSeparator();
    pozycja(actPONowa, "Nowa pozycja");
    pozycja(actPOZapisz, "Zapisz zmiany");
    pozycja(actPOAnuluj, "Anuluj zmiany");
    pozycja(actPOUsun, "Usuń pozycję");
    menu_->addSeparator();
    pozycja(actPharmindex, "Opis produktu z bazy Pharmindex");
    for (TQelDBGrid* g : {grPodania, grPozycje}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // For scroll areas Qt gives this point in viewport coordinates, so it is mapped through
        // the viewport; mapped through the grid, the menu would be off by the size of the headers.
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint& p) { menu_->popup(g->viewport()->mapToGlobal(p)); });
    }
    connect(btnLek, &QToolButton::clicked, this, [this] { Uruchom([this] { WyborLeku(false); }); });
}

// Gives 0 for no module, a closed or empty visit list, or an absent or null PRZ_DATA, so callers
// test the result with Ustawiona.
TDateTime TfrmFarmakoterapiaDozodoru::DataWizyty() const
{
    if (!FdmRuchPrzychodni)
        return 0;
    TQelClientDataSet& rp = FdmRuchPrzychodni->RuchPrzychodni;
    if (!rp.Active() || rp.IsEmpty())
        return 0;
    DataSetField* f = rp.FindField("PRZ_DATA");
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}

// Kept in the action list as well as in the field, because SetUserRights builds its request from
// the list. The group has to be written before that request is made.
void TfrmFarmakoterapiaDozodoru::SetGrupaZakladu(const std::string& grupa)
{
    FGrupaZakladu = grupa;
    ZapiszGrupeZakladu(*ActionList(), grupa);
}

void TfrmFarmakoterapiaDozodoru::SetUserRights(const UserRightsRequest& request)
{
    // An explicit argument 1 wins, then DlaOddzialu gives "O", then DlaZabiegowego "Z"; with both
    // flags set it is "O". When none applies, the group isn't touched.
    if (!Installed()) {
        auto* finanse = dynamic_cast<TobjFinanse*>(ParamObject());
        auto* obj = finanse ? dynamic_cast<TobjPrzychodni*>(finanse->objDaneWizyty()) : nullptr;
        std::string grupa = ArgsAsString(1);
        if (grupa.empty() && obj && obj->DlaOddzialu)
            grupa = std::string("O");
        else if (grupa.empty() && obj && obj->DlaZabiegowego)
            grupa = std::string("Z");
        if (!grupa.empty())
            SetGrupaZakladu(grupa);
    }
    TfrmFarmakoterapiaTemplate::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
}

void TfrmFarmakoterapiaDozodoru::Install()
{
    // Read before the template's Install, after which Dane() may exist; read later, a first
    // opening would look like a repeated one and the one-time binding below would be missed.
    const bool pierwsza = Dane() == nullptr;
    TfrmFarmakoterapiaTemplate::Install();
    auto* finanse = dynamic_cast<TobjFinanse*>(ParamObject());
    FobjPrzychodni = finanse ? dynamic_cast<TobjPrzychodni*>(finanse->objDaneWizyty()) : nullptr;
    FdmRuchPrzychodni = FobjPrzychodni ? &FobjPrzychodni->dmRuchPrzychodni() : nullptr;
    if (pierwsza && Dane()) {
        Dane()->PodlaczStrazDozodoru();
        TQelClientDataSet& po = Dane()->Dokumenty().PozycjaObrotu;
        for (auto [nazwa, pole] : {std::pair{"edSeria", "Seria"}, std::pair{"edWaznosc", "Data_waznosci"}})
            if (auto* e = findChild<TQelDBEdit*>(nazwa))
                e->SetDataSource(&po, pole);
        if (auto* e = findChild<TQelDBEdit*>("edJednostka"))
            e->SetDataSource(&Dane()->dmHistoriaFarmakoterapii().Historia, "NazwaApteczki");
    }
    // Without a visit date the administration date is left alone here, whereas OtwarcieDlaPacjenta
    // falls back to the current day.
    if (const TDateTime przyjecie = DataWizyty(); Ustawiona(przyjecie) && Dane())
        Dane()->SetDataPodania(przyjecie);
    UpdateFormState();
}

void TfrmFarmakoterapiaDozodoru::OtwarcieDlaPacjenta()
{
    if (!FobjPrzychodni || !Dane() || FobjPrzychodni->TypInstalacji != "A" || FobjPrzychodni->Pacjent() <= 0)
        return;
    const TDateTime przyjecie = DataWizyty();
    // DateOf drops the time of day: the whole part of a TDateTime counts days and the fraction is
    // the time, so 100.75 becomes 100.
    Dane()->SetDataPodania(DateOf(Ustawiona(przyjecie) ? przyjecie : Dane()->objDaneWizyty().Teraz()));
    UpdateFormState();
}

void TfrmFarmakoterapiaDozodoru::WyborLeku(bool nowaPozycja)
{
    FNowaPozycja = nowaPozycja;
    TQelClientDataSet& h = Dane()->dmHistoriaFarmakoterapii().Historia;
    TQelClientDataSet& po = Dane()->Dokumenty().PozycjaObrotu;
    // Both datasets are held quiet while the choice runs and released on either path; a
    // DisableControls without its EnableControls would leave the grids and fields no longer
    // following the data. The states are refreshed only after the release.
    h.DisableControls();
    po.DisableControls();
    try {
        Dane()->WyborLekowDozodoru(FNowaPozycja);
    } catch (...) {
        h.EnableControls();
        po.EnableControls();
        UpdateFormState();
        throw;
    }
    h.EnableControls();
    po.EnableControls();
    UpdateFormState();
    if (auto* dawki = findChild<TQelDBEdit*>("edIloscDawek"); dawki && dawki->isEnabled() && dawki->isVisible())
        dawki->setFocus();
}

void TfrmFarmakoterapiaDozodoru::ActionListQelTestForm()
{
    // The template sets its states first, so those set below have the last word.
    TfrmFarmakoterapiaTemplate::ActionListQelTestForm();
    if (!Installed() || !Dane())
        return;
    const StanyFarmakoterapii s = Dane()->Stany();
    TQelClientDataSet& h = Dane()->dmHistoriaFarmakoterapii().Historia;
    const bool jestPodanie = h.Active() && !h.IsEmpty();
    auto logiczne = [&](const char* pole) {
        DataSetField* f = jestPodanie ? h.FindField(pole) : nullptr;
        return f && !f->IsNull() && f->AsBoolean();
    };
    DataSetField* procedura = jestPodanie ? h.FindField("PROCEDURA") : nullptr;
    const bool operacja = procedura && !procedura->IsNull() && procedura->AsInteger() > 0;
    bool blokPoprzednich = false;
    // The setting counts as off if any link is missing: the visit object, its module, the open
    // memo, the field or its value.
    if (FobjPrzychodni)
        if (TdmZaklady* z = FobjPrzychodni->dmZaklady(); z && z->ZakladyMemo.Active())
            if (DataSetField* f = z->ZakladyMemo.FindField("BlokPoprzednieLeki"); f && !f->IsNull())
                blokPoprzednich = f->AsBoolean();
    // Both are needed: SaPozniejszeLeki on the current administration blocks nothing while the
    // unit's setting is off.
    const bool blokada = blokPoprzednich && logiczne("SaPozniejszeLeki");
    TQelClientDataSet* wizyty = FdmRuchPrzychodni ? &FdmRuchPrzychodni->RuchPrzychodni : nullptr;
    const bool jestPobyt = wizyty && wizyty->Active() && !wizyty->IsEmpty();
    // NAODDZIALE, WYPISANY and BIEZACAWIZYTA are constants in this form, so BIEZACAWIZYTA in
    // kWarunekWizyty is met whenever this has run; JESTPOBYT follows the visit list.
    SetFormState("NAODDZIALE", true);
    SetFormState("WYPISANY", false);
    SetFormState("JESTPOBYT", jestPobyt);
    SetFormState("BIEZACAWIZYTA", true);
    SetFormState("OPERACJA", operacja);
    SetFormState("BLOKADA", blokada);
    // PROCEDURA of 7, for example, sets operacja and makes CANEDIT false even with a visit that
    // isn't cancelled. All three edit actions name CANEDIT, so this one value closes the document,
    // its date and its items.
    SetFormState("CANEDIT", !operacja && jestPobyt && !s.ANULOWANA && !blokada);
    // Two actions govern the date field, so it is open when either of them allows it.
    if (auto* czas = findChild<TQelDBEdit*>("edData"))
        czas->setEnabled(actOMCanEdit->isEnabled() || actOMDataCanEdit->isEnabled());
}

} // namespace qel
