/*
 * Edits one order of the session in a form built on TfrmZleceniaTemplate, adding date and unit
 * pickers, queue and oncology fields, the admission basis, procedures and equipment. Install reads
 * the two arguments, binds the controls to the shared orders dataset on the first call and decides
 * which pages show. After a change, UpdateFormState leads to ActionListQelTestForm, which computes
 * the flags and from them the buttons, locks and date controls. Saving runs ZapiszWTransakcji,
 * which may first create a stay for the order; the rollback handler set in the constructor takes
 * that stay back.
 */
#include "fZleceniePrzyjecia.h"

#include "dlgAP_KOLCE.h"

#include "GrupaZakladuFormatki.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelUserInteraction.h"
#include "StanyZlecenia.h"
#include "StanyZleceniaPrzyjecia.h"
#include "ZapisRezerwacji.h"
#include "dAparaturaMedyczna.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "dlgZleceniePrzyjecia.h"
#include "oVovarevared.h"
#include "rPodstawaPrzyjecia.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimeEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace qel {

namespace {

constexpr const char* kSkierowanieDostarczone = "\"Skierowanie dostarczone\"";
constexpr const char* kGotowyDoWizyty = "\"Gotowy do wizyty\"";

// A missing field, a null and a text of blanks all count as not set; any other text counts as set,
// not only "T".
bool Ustawione(TQelClientDataSet& z, const char* pole)
{
    const DataSetField* f = z.FindField(pole);
    return f && !f->IsNull() && !Trim(f->AsString()).empty();
}

// "T" when it is not "T", else empty.
void PrzelaczFlage(TQelClientDataSet& z, const char* pole)
{
    // Any value other than "T" becomes "T", and "T" becomes null. Starting from "N", two switches
    // therefore end at null and not at "N". The row must already be in edit mode, which AkcjaFlagi
    // sees to.
    if (Trim(z.FieldByName(pole).AsString()) == "T")
        z.FieldByName(pole).Clear();
    else
        z.FieldByName(pole).SetAsString("T");
}

} // namespace

// Extends widgets that the template's constructor has already created and finds some of them by
// object name, so "edNaKiedy" and "edWykZaklad" must keep those names. Data is bound later, in
// Install.
TfrmZleceniePrzyjecia::TfrmZleceniePrzyjecia(QWidget* parent) : TfrmZleceniaTemplate(parent)
{
    setObjectName("frmZleceniePrzyjecia");
    setWindowTitle(QString::fromUtf8(kTytul));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "REJESTRACJA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "R");

    // "Na kiedy": the editable date and the time picker beside the text.
    auto* naKiedy = findChild<QWidget*>("edNaKiedy");
    int wiersz = 0;
    QFormLayout::ItemRole rola;
    // The row is looked up and not fixed, so the pickers land directly below the template's text
    // wherever that stands.
    UkladOpisu->getWidgetPosition(naKiedy, &wiersz, &rola);
    auto* termin = new QWidget(PanelOpisu);
    termin->setObjectName("pnNaKiedy");
    auto* lt = new QHBoxLayout(termin);
    lt->setContentsMargins(0, 0, 0, 0);
    Na_kiedy_edycja = new TQelDBDate(termin);
    Na_kiedy_edycja->setObjectName("Na_kiedy_edycja");
    lt->addWidget(Na_kiedy_edycja);
    Na_Kiedy_godz = new QTimeEdit(termin);
    Na_Kiedy_godz->setObjectName("Na_Kiedy_godz");
    Na_Kiedy_godz->setDisplayFormat(QStringLiteral("HH:mm"));
    lt->addWidget(Na_Kiedy_godz);
    lt->addStretch(1);
    UkladOpisu->insertRow(wiersz + 1, QString(), termin);
    // timeChanged also fires when code sets the time. PokazDate therefore blocks the signal, and
    // what arrives here is taken as the user's choice.
    connect(Na_Kiedy_godz, &QTimeEdit::timeChanged, this,
            [this](const QTime& t) { RunHandler([&] { UstawGodzine(t.hour(), t.minute()); }); });

    // "do": the unit picker in place of the name for an off-schedule order.
    auto* wykZaklad = findChild<QWidget*>("edWykZaklad");
    UkladOpisu->getWidgetPosition(wykZaklad, &wiersz, &rola);
    Wyk_zaklad_edit = new TQelDBButtonedEdit(PanelOpisu);
    Wyk_zaklad_edit->setObjectName("Wyk_zaklad_edit");
    // Stays hidden unless the first Install finds that this order may go to another unit; then it
    // replaces the plain name.
    Wyk_zaklad_edit->setVisible(false);
    Wyk_zaklad_edit->SetRightButtonVisible(false);
    UkladOpisu->insertRow(wiersz + 1, QString(), Wyk_zaklad_edit);
    Wyk_zaklad_edit->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WybierzZaklad(); }); };

    auto edit = [this](const char* nazwa, const char* etykieta, bool tylkoOdczyt) {
        auto* e = new TQelDBEdit(PanelOpisu);
        e->setObjectName(nazwa);
        e->setReadOnly(tylkoOdczyt);
        if (tylkoOdczyt)
            e->SetLockable(false);
        UkladOpisu->addRow(QString::fromUtf8(etykieta), e);
        return e;
    };
    auto combo = [this](const char* nazwa, const char* etykieta, const std::vector<std::string>& lista) {
        auto* c = new TQelDBComboBox(PanelOpisu);
        c->setObjectName(nazwa);
        // An empty list leaves the dictionary unset, as for cbOnkologiaEtap, which gets a named
        // dictionary instead.
        if (!lista.empty())
            c->SetLocalDictionary(lista);
        UkladOpisu->addRow(QString::fromUtf8(etykieta), c);
        return c;
    };
    edChoroba = edit("edChoroba", "Rozpoznanie (ICD-10)", false);
    cbKolejka = combo("cbKolejka", "Kolejka oczekujących", {"T=Do kolejki", "N=Bez kolejki", "K=AP KOLCE"});
    cbPrzypadek = combo("cbPrzypadek", "Przypadek", {"1=przypadek Stabilny", "2=przypadek Pilny"});
    edNrKolejki = edit("edNrKolejki", "Nr w kolejce", true);
    edWykData = edit("edWykData", "Wykonano", true);
    edOnkologiaKarta = edit("edOnkologiaKarta", "Karta DILO", false);
    cbOnkologiaEtap = combo("cbOnkologiaEtap", "Etap DILO", {});
    cbOnkologiaEtap->SetDictionary("EtapKartyOnkologicznej");
    cbPrzywrocenie = combo("cbPrzywrocenie", "Powtórnie",
                           {"1=Po niezgłoszeniu się na wizytę", "2=Z innej przychodni (zakończenie działalności)"});
    cbStrona = combo("cbStrona", "Strona", {"L=Lewa ", "P=Prawa ", "N=Nie dotyczy", "B=Brak"});
    edProcedura = edit("edProcedura", "Procedura", true);
    chGotowosc = new TQelDBCheckBox(PanelOpisu);
    chGotowosc->setObjectName("chGotowosc");
    chGotowosc->SetCaption("Pacjent gotowy do wizyty");
    // Changed through its flag action only.
    chGotowosc->setEnabled(false);
    UkladOpisu->addRow(QString(), chGotowosc);

    // The admission basis over the order.
    auto* stronaPodstawy = new QWidget(Strony);
    stronaPodstawy->setObjectName("tsPodstawa");
    auto* lp = new QVBoxLayout(stronaPodstawy);
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(stronaPodstawy);
    rmkPodstawaPrzyjecia->setObjectName("rmkPodstawaPrzyjecia");
    lp->addWidget(rmkPodstawaPrzyjecia, 1);
    // Inserted after the description, which keeps index 0, the page Install opens. Other code
    // finds pages through indexOf, so later insertions do not disturb it.
    Strony->insertTab(1, stronaPodstawy, QStringLiteral("Podstawa przyjęcia"));

    // The description's rows and the admission basis are taller and wider
    // than a 1366x768 screen: both pages scroll, so the form and its buttons
    // stay on the screen.
    auto przewijaj = [](QWidget* strona, QWidget* zawartosc, const char* nazwa) {
        auto* uklad = qobject_cast<QBoxLayout*>(strona->layout());
        const int miejsce = uklad->indexOf(zawartosc);
        uklad->removeWidget(zawartosc);
        auto* przewijane = new QScrollArea(strona);
        przewijane->setObjectName(nazwa);
        przewijane->setWidgetResizable(true);
        przewijane->setFrameShape(QFrame::NoFrame);
        przewijane->setWidget(zawartosc);
        uklad->insertWidget(miejsce, przewijane, 1);
        // The scrolled rows take the whole page (the page's spacer none).
        for (int i = 0; i < uklad->count(); ++i)
            if (i != miejsce)
                uklad->setStretch(i, 0);
    };
    przewijaj(StronaOpisu, PanelOpisu, "sbOpis");
    przewijaj(stronaPodstawy, rmkPodstawaPrzyjecia, "sbPodstawa");

    StronaProcedur = new QWidget(Strony);
    StronaProcedur->setObjectName("tsProcedury");
    auto* lpr = new QVBoxLayout(StronaProcedur);
    grdProcedury = new TQelDBGrid(StronaProcedur);
    grdProcedury->setObjectName("grdProcedury");
    lpr->addWidget(grdProcedury, 1);
    mmUwagiProcedury = new TQelDBMemo(StronaProcedur);
    mmUwagiProcedury->setObjectName("mmUwagiProcedury");
    mmUwagiProcedury->setMaximumHeight(60);
    lpr->addWidget(mmUwagiProcedury);
    Strony->addTab(StronaProcedur, QStringLiteral("Procedury do wykonania"));

    StronaAparatury = new QWidget(Strony);
    StronaAparatury->setObjectName("tsAparatura");
    auto* la = new QVBoxLayout(StronaAparatury);
    grdAparatura = new TQelDBGrid(StronaAparatury);
    grdAparatura->setObjectName("grdAparatura");
    la->addWidget(grdAparatura, 1);
    Strony->addTab(StronaAparatury, QStringLiteral("Aparatura medyczna"));

    // The template's rules plus the visit's and the order's.
    actUsun->SetActionStates(akcje_zlecenia_przyjecia::kUsun);
    actCanEdit->SetActionStates(akcje_zlecenia_przyjecia::kCanEdit);
    actKoniec->SetActionStates(akcje_zlecenia_przyjecia::kKoniec);
    // Printing is offered only when the opener asks for it (argument 1).
    actDrukuj->SetActionStates(std::string(akcje_zlecenia::kDrukuj) + "\nPOKAZDRUKUJ");
    actDrukuj->SetAlterVisible(true);
    // The database forgets the new stay on rollback, but the session and the order row do not.
    // Without clearing POBYT here, a second save could write the order with the number of a stay
    // that no longer exists.
    actZapisz->AfterRollback = [this](TQelDBAction&) {
        // A stay made for the new order went with the rollback.
        if (!utworzonoPobyt_)
            return;
        utworzonoPobyt_ = false;
        if (auto* sesja = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty))
            PobytDlaZleceniaWycofaj(*sesja);
        if (Editing(FdmZlecenia->Zlecenia))
            FdmZlecenia->Zlecenia.FieldByName("POBYT").Clear();
    };

    auto akcja = [this](const char* nazwa, const char* tekst, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    auto akcjaDB = [this](const char* nazwa, const std::string& tekst, const char* stany) {
        auto* a = new TQelDBAction(QString::fromStdString(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    actZleceniaJednostki =
        akcja("actZleceniaJednostki", "Wykaz zleceń dozodoru", akcje_zlecenia_przyjecia::kZleceniaJednostki);
    // Opens the unit's orders for the day of this one. The time is cut off, so 45300.6 is passed
    // as 45300. The window has no release option and is kept in skZleceniaDozodoru_ until the
    // destructor.
    actZleceniaJednostki->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& z = FdmZlecenia->Zlecenia;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.paramObject = FobjDaneWizyty;
        o.args = {Arg(static_cast<int>(FieldIntIfPresent(z, "WYK_ZAKLAD"))),
                  Arg(static_cast<double>(DateOf(FieldDateIfPresent(z, "NA_KIEDY"))))};
        ExecuteFormByName("TskZleceniaDozodoru", skZleceniaDozodoru_, o, "Wykaz zleceń dozodoru");
    };
    actNowaProcedura = akcja("actNowaProcedura", "Nowa procedura", akcje_zlecenia_przyjecia::kNowaProcedura);
    actNowaProcedura->OnExecute = [this](TQelAction&) {
        Strony->setCurrentWidget(StronaProcedur);
        TQelClientDataSet& z = FdmZlecenia->Zlecenia;
        WybierzProcedury(this, FieldIntIfPresent(z, "WYK_ZAKLAD"), TrimmedTextIfPresent(z, "wyk_NazwaZakladu"),
                         [this](TQelClientDataSet& ds) {
                             // Errors are caught inside the callback, so a duplicate reported by
                             // DodajProcedure is shown without the exception passing through the
                             // selection code that made the call.
                             try {
                                 DodajProcedure(ds.FieldByName("KLUCZ").AsInteger());
                             } catch (const Error& e) {
                                 ErrorMessage(e.what());
                             }
                         });
        UpdateFormState();
    };
    actZapiszProcedure =
        akcjaDB("actZapiszProcedure", "Zapisz zmiany procedury", akcje_zlecenia_przyjecia::kZapiszProcedure);
    actZapiszProcedure->InsideTransaction = [this](TQelDBAction&) { FdmZlecenia->Procedury_zleceniaZapisz(); };
    actZapiszProcedure->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actAnulujProcedure =
        akcja("actAnulujProcedure", "Anuluj zmiany procedury", akcje_zlecenia_przyjecia::kAnulujProcedure);
    actAnulujProcedure->OnExecute = [this](TQelAction&) {
        FdmZlecenia->Procedury_zleceniaAnuluj();
        UpdateFormState();
    };
    actUsunProcedure =
        akcjaDB("actUsunProcedure", "Usuń procedurę z wykazu", akcje_zlecenia_przyjecia::kUsunProcedure);
    // Asking before the transaction means that a "no" ends the action with nothing to roll back.
    actUsunProcedure->BeforeTransaction = [this](TQelDBAction&) {
        Strony->setCurrentWidget(StronaProcedur);
        if (!AskYesNo("Czy usunąć procedurę z wykazu do wykonania ?"))
            throw SilentAbort();
    };
    actUsunProcedure->InsideTransaction = [this](TQelDBAction&) { FdmZlecenia->Procedury_zleceniaUsun(); };
    actUsunProcedure->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    // This and the next three actions differ in their questions and in the one field they change;
    // AkcjaFlagi supplies the editing, saving and cleanup.
    actSkrDostarczone = AkcjaFlagi(
        "actSkrDostarczone", std::string("Zmiana wskaźnika ") + kSkierowanieDostarczone,
        akcje_zlecenia_przyjecia::kSkrDostarczone,
        {std::string("Czy zmienić wskaźnik ") + kSkierowanieDostarczone + " ?"},
        [](TQelClientDataSet& z) { PrzelaczFlage(z, "SKR_DOSTARCZONE"); });
    actGotowy = AkcjaFlagi("actGotowy", std::string("Zmiana wskaźnika ") + kGotowyDoWizyty,
                           akcje_zlecenia_przyjecia::kGotowy,
                           {std::string("Czy zmienić wskaźnik ") + kGotowyDoWizyty + " ?"},
                           [](TQelClientDataSet& z) { PrzelaczFlage(z, "GOTOWOSC"); });
    // Two questions are asked in turn, and both need a "yes". The change itself only clears the
    // field in this order.
    actUsunZPortalu = AkcjaFlagi(
        "actUsunZPortalu", "Usuń informację o rejestracji w portalu telemedycznym",
        akcje_zlecenia_przyjecia::kUsunZPortalu,
        {"Czy usunąć informację o rejestracji w portalu telemedycznym ?",
         std::string("To działanie powinno być wykonywane tylko przy błędach uniemożliwiających pracę") +
             kMessageLineBreak + "Żadna informacja do portalu nie jest wysyłana" + kMessageLineBreak +
             "Czy na pewno usunąć informację o rejestracji w portalu telemedycznym ?"},
        [](TQelClientDataSet& z) { z.FieldByName("WPORTALU").Clear(); });
    actUsunZeZL = AkcjaFlagi(
        "actUsunZeZL", "Usuń informację o rejestracji w Znanym Lekarzu", akcje_zlecenia_przyjecia::kUsunZeZL,
        {"Czy usunąć informację o rejestracji w Znanym Lekarzu ?",
         std::string("To działanie powinno być wykonywane tylko przy błędach uniemożliwiających pracę") +
             kMessageLineBreak + "Żadna informacja do Znanego Lekarza nie jest wysyłana" + kMessageLineBreak +
             "Czy na pewno usunąć informację o rejestracji w Znanym Lekarzu ?"},
        [](TQelClientDataSet& z) { z.FieldByName("ZNANYLEKARZ").Clear(); });
    actAP_KOLCE = akcja("actAP_KOLCE", "Komunikacja z AP-KOLCE", "");
    // The waiting-list dialog over the order as this form holds it.
    actAP_KOLCE->OnExecute = [this](TQelAction&) {
        DialogOptions o;
        o.masterForm = this;
        o.paramObject = FobjDaneWizyty;
        o.args = {Arg(std::string("Z"))};
        o.release = true;
        FormRef<TdlgAP_KOLCE> dlg = new TdlgAP_KOLCE();
        // Has to be set before the dialog runs, so that it works on this form's orders, unsaved
        // changes included.
        dlg->ZleceniaOtwierajacego = FdmZlecenia;
        ExecuteDialog(dlg, o);
        UpdateFormState();
    };

    // The order's own buttons stand in two rows above the form's: in the
    // form's one row they were wider than a 1366x768 screen.
    auto* przyciskiZlecenia = new QGridLayout();
    przyciskiZlecenia->setContentsMargins(0, 0, 0, 0);
    ClientLayout()->addLayout(przyciskiZlecenia);
    int pozycja = 0;
    for (auto [a, nazwa] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actZleceniaJednostki, "btZleceniaJednostki"},
             {actSkrDostarczone, "btSkrDostarczone"},
             {actGotowy, "btGotowy"},
             {actUsunZPortalu, "btUsunZPortalu"},
             {actUsunZeZL, "btUsunZeZL"},
             {actAP_KOLCE, "btAP_KOLCE"}}) {
        auto* b = new QPushButton(a->text(), Client());
        b->setObjectName(nazwa);
        a->LinkControl(b);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // Three buttons to a row: the fifth, at position 4, goes to row 1, column 1. Column 3
        // holds no button and takes the spare width.
        przyciskiZlecenia->addWidget(b, pozycja / 3, pozycja % 3);
        ++pozycja;
    }
    przyciskiZlecenia->setColumnStretch(3, 1);
    auto* przyciskiProcedur = new QHBoxLayout();
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{actNowaProcedura, actZapiszProcedure,
                                                                        actAnulujProcedure, actUsunProcedure}) {
        auto* b = new QPushButton(StronaProcedur);
        b->setObjectName(QStringLiteral("bt") + a->objectName().mid(3));
        b->setText(a->text());
        connect(b, &QPushButton::clicked, a, [a] { a->Execute(); });
        // These buttons are not linked to their actions as those above are, so enabled and visible
        // states are copied by hand whenever the action changes.
        connect(a, &QAction::changed, b, [a, b] {
            b->setEnabled(a->isEnabled());
            b->setVisible(a->isVisible());
        });
        przyciskiProcedur->addWidget(b);
    }
    przyciskiProcedur->addStretch(1);
    lpr->addLayout(przyciskiProcedur);
}

// Controls are unbound before the base class destroys them. FdmZlecenia is still null if the form
// was never installed, and then nothing was bound.
TfrmZleceniePrzyjecia::~TfrmZleceniePrzyjecia()
{
    ReleaseForm(skZleceniaDozodoru_);
    if (FdmZlecenia) {
        for (TQelDBEdit* e : {edChoroba, edNrKolejki, edWykData, edOnkologiaKarta, edProcedura})
            e->SetDataSource(nullptr, "");
        for (TQelDBComboBox* c : {cbKolejka, cbPrzypadek, cbOnkologiaEtap, cbPrzywrocenie, cbStrona})
            c->SetDataSource(nullptr, "");
        chGotowosc->SetDataSource(nullptr, "");
        Na_kiedy_edycja->SetDataSource(nullptr, "");
        Wyk_zaklad_edit->SetDataField(nullptr, "", "");
        grdProcedury->SetDataSet(nullptr);
        mmUwagiProcedury->SetDataSource(nullptr, "");
        // The equipment data module is owned by this form and goes before the child widgets do, so
        // the grid must let go of its dataset here.
        grdAparatura->SetDataSet(nullptr);
    }
}

// Makes an action that asks its questions, changes one thing in the current order and saves it in
// its own transaction. AZmiana receives a row already in edit mode and must not save it itself.
TQelDBAction* TfrmZleceniePrzyjecia::AkcjaFlagi(const char* ANazwa, const std::string& ATekst, const char* AStany,
                                                std::vector<std::string> APytania,
                                                std::function<void(TQelClientDataSet&)> AZmiana)
{
    auto* a = new TQelDBAction(QString::fromStdString(ATekst), ActionList());
    a->setObjectName(ANazwa);
    a->SetActionStates(AStany);
    a->BeforeTransaction = [pytania = std::move(APytania)](TQelDBAction&) {
        for (const std::string& p : pytania)
            if (!AskYesNo(p))
                throw SilentAbort();
    };
    a->InsideTransaction = [this, zmiana = std::move(AZmiana)](TQelDBAction&) {
        TdmZlecenia& zl = *FdmZlecenia;
        // The earlier value is put back, not simply false, so a block already set by a caller
        // survives. Both the normal and the failing path restore it.
        const bool blokada = zl.BlokadaTestuKolejki;
        zl.BlokadaTestuKolejki = true;
        try {
            zl.Zlecenia.Edit();
            zmiana(zl.Zlecenia);
            zl.ZleceniaZapisz();
        } catch (...) {
            zl.BlokadaTestuKolejki = blokada;
            // The exception has to go on so that the transaction is rolled back; AfterRollback
            // then cancels the edit left open on the order.
            throw;
        }
        zl.BlokadaTestuKolejki = blokada;
    };
    a->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    a->AfterRollback = [this](TQelDBAction&) {
        if (Editing(FdmZlecenia->Zlecenia))
            FdmZlecenia->ZleceniaAnuluj();
        UpdateFormState();
    };
    return a;
}

// The tab, right, kind and subject in the request are replaced by this form's own. With a visit
// object as parameter, tab and subject follow from its state and unit group; otherwise REJESTRACJA
// and "R" stay. The action parameters are written too, so that both places name the same rights.
void TfrmZleceniePrzyjecia::SetUserRights(const UserRightsRequest& request)
{
    UserRightsRequest r = request;
    r.Zakladka = "REJESTRACJA";
    r.Prawo = "WIZYTY";
    r.Rodzaj = "F";
    r.TypDotyczy = "R";
    if (auto* obj = dynamic_cast<TobjDaneWizyty*>(ParamObject())) {
        const PrawaZleceniaPrzyjecia p = PrawaFormyZleceniaPrzyjecia(obj->State(), GrupaZakladuSesji(obj));
        r.Zakladka = p.Zakladka;
        r.TypDotyczy = p.TypDotyczy;
    }
    auto& params = ActionList()->Params();
    params.WriteAsString("USERRIGHTS", "ZAKLADKA", r.Zakladka);
    params.WriteAsString("USERRIGHTS", "TYPDOTYCZY", r.TypDotyczy);
    TfrmZleceniaTemplate::SetUserRights(r);
}

// Binding and page setup happen on the first call only; a later call renews the arguments, the
// first page, the equipment list and the states for the order that is then current.
void TfrmZleceniePrzyjecia::Install()
{
    // Must be read before the template's Install, after which the form would count as installed.
    const bool pierwsza = !Installed();
    pokazDrukuj_ = ArgsAsBoolean(1);
    // Both arguments are stored before the template's Install, so a state test made there already
    // sees them.
    FBlokada = ArgsAsBoolean(0);
    TfrmZleceniaTemplate::Install();
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (pierwsza) {
        FdmPobyty = FobjDaneWizyty ? &FobjDaneWizyty->dmPobyty() : nullptr;
        for (auto [e, pole] : std::initializer_list<std::pair<TQelDBEdit*, const char*>>{
                 {edChoroba, "CHOROBA"},
                 {edNrKolejki, "NR_KOLEJKI"},
                 {edWykData, "WYK_DATA"},
                 {edOnkologiaKarta, "ONKOLOGIA_KARTA"},
                 {edProcedura, "OpisProcedury"}})
            e->SetDataSource(&z, pole);
        cbKolejka->SetDataSource(&z, "W_KOLEJCE");
        cbPrzypadek->SetDataSource(&z, "PRZYPADEK");
        cbOnkologiaEtap->SetDataSource(&z, "ONKOLOGIA_ETAP");
        cbPrzywrocenie->SetDataSource(&z, "PRZYWROCENIE");
        cbStrona->SetDataSource(&z, "OPEROWANA_STRONA");
        chGotowosc->SetDataSource(&z, "GOTOWOSC");
        Na_kiedy_edycja->SetDataSource(&z, "NA_KIEDY");
        Wyk_zaklad_edit->SetDataField(&z, "WYK_ZAKLAD", "wyk_NazwaZakladu");
        FGrupaZakladu = TrimmedTextIfPresent(z, "wyk_GrupaZakladu");
        // A group without procedures hides the page and its actions alike; the procedures dataset
        // is then not opened from here.
        Strony->setTabVisible(Strony->indexOf(StronaProcedur), Procedury());
        for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{actNowaProcedura, actZapiszProcedure,
                                                                            actAnulujProcedure, actUsunProcedure})
            a->setVisible(Procedury());
        if (Procedury()) {
            FdmZlecenia->OtwarcieProcedurZlecenia(Editing(z));
            grdProcedury->SetDataSet(&FdmZlecenia->Procedury_zlecenia);
            grdProcedury->SetColumns({{"MKPM", "ICD-9"},
                                      {"Symbol", "Symbol"},
                                      {"OpisProcedury", "Nazwa"},
                                      {"WYK_DATA", "Wykonano"},
                                      {"wyk_OsobyNazwImie", "Wykonał (-a)"}});
            mmUwagiProcedury->SetDataSource(&FdmZlecenia->Procedury_zlecenia, "UWAGI");
        }
        // A new off-schedule order on a duty may go to another unit of the
        // schedule where its unit allows it.
        bool wybor = false;
        // All four conditions must hold: a modal form, a new row, a duty, and the off-schedule
        // mark. An existing order with DYZUR 7 fails on the second, a new one with DYZUR 0 on the
        // third.
        if (IsModalForm() && z.State() == TDataSetState::dsInsert && FieldIntIfPresent(z, "DYZUR") > 0 &&
            Ustawione(z, "POZAGRAFIKIEM")) {
            if (TdmSystem* system = dmSystem()) {
                TdmZaklady zaklady(*system);
                zaklady.SetKluczZakladu(FieldIntIfPresent(z, "WYK_ZAKLAD"));
                // The unit must exist and its extra data be open before the permission is read;
                // otherwise the unit stays fixed.
                wybor = zaklady.Zaklady.RecordCount() > 0 && zaklady.ZakladyMemo.Active() &&
                        zaklady.ZakladyMemo.FieldByName("DopuszczacZmianeZakladuGrafiku").AsBoolean();
            }
        }
        if (auto* wykZaklad = findChild<QWidget*>("edWykZaklad"); wykZaklad && wybor) {
            wykZaklad->setVisible(false);
            Wyk_zaklad_edit->setVisible(true);
        }
        if (TdmSystem* system = dmSystem())
            FdmAparaturaMedyczna = std::make_unique<TdmAparaturaMedyczna>(*system);
        grdAparatura->SetColumns({{"DATA_OD", "Na kiedy"}, {"NAZWA", "Aparat"}});
    }
    Strony->setCurrentIndex(0);
    FZleceniaState = z.State();
    // Done once, and put off to a later Install if there is no visit object yet.
    // ActionListQelTestForm looks at the same flag before it touches the frame.
    if (!FPodstawaPrzyjeciaZainstalowana && FobjDaneWizyty) {
        rmkPodstawaPrzyjecia->Install(FobjDaneWizyty, &z, &z, GetFormState("CANEDIT"),
                                      FobjDaneWizyty->FRodzajObiektu == "P", false);
        FPodstawaPrzyjeciaZainstalowana = true;
    }
    if (FdmAparaturaMedyczna) {
        const std::int64_t klucz = FieldIntIfPresent(z, "KLUCZ");
        // Reservations are reopened only for a different order. The grid is detached meanwhile so
        // that it does not follow a dataset being reopened.
        if (klucz != kluczAparatury_) {
            grdAparatura->SetDataSet(nullptr);
            // An order without a key is passed as -1, to tell it apart from the 0 given for the
            // other two arguments.
            FdmAparaturaMedyczna->RezerwacjeAparaturyOtworz(0, 0, klucz > 0 ? klucz : -1);
            grdAparatura->SetDataSet(&FdmAparaturaMedyczna->RezerwacjeAparatury);
            kluczAparatury_ = klucz;
        }
        TQelClientDataSet& r = FdmAparaturaMedyczna->RezerwacjeAparatury;
        Strony->setTabVisible(Strony->indexOf(StronaAparatury), r.Active() && !r.IsEmpty());
    } else {
        Strony->setTabVisible(Strony->indexOf(StronaAparatury), false);
    }
    UpdateFormState();
}

// Order matters: the template sets ISDATA first, UstawStanyZleceniaPrzyjecia then works out this
// form's flags, and only after that is CANEDIT read for the controls.
void TfrmZleceniePrzyjecia::ActionListQelTestForm()
{
    TfrmZleceniaTemplate::ActionListQelTestForm();
    FormStateFlags& f = ActionList()->States();
    if (!FdmZlecenia)
        return;
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    const bool jest = f.Get(StateSection::Form, "ISDATA");
    DaneZleceniaPrzyjecia d;
    d.Blokada = FBlokada;
    // Without a current order these values keep their defaults; the dataset is not read.
    if (jest) {
        d.AnulowaneZlecenie = TrimmedTextIfPresent(z, "ANULOWANO") == "T";
        d.WPortalu = FieldIntIfPresent(z, "WPORTALU");
        d.ZnanyLekarz = FieldIntIfPresent(z, "ZNANYLEKARZ");
        d.Dyzur = FieldIntIfPresent(z, "DYZUR");
        d.PozaGrafikiem = Ustawione(z, "POZAGRAFIKIEM");
    }
    if (auto* sesja = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty)) {
        TQelClientDataSet& rp = sesja->dmRuchPrzychodni().RuchPrzychodni;
        d.AnulowanaWizyta = Biezacy(rp) && TrimmedTextIfPresent(rp, "ANULOWANO") == "T";
    }
    UstawStanyZleceniaPrzyjecia(d, f);
    f.Set(StateSection::Form, "POKAZDRUKUJ", pokazDrukuj_);
    const bool canEdit = f.Get(StateSection::Form, "CANEDIT");
    const TQelClientDataSet& p = FdmZlecenia->Procedury_zlecenia;
    const bool jestProcedura = Procedury() && p.Active() && !p.IsEmpty();
    f.Set(StateSection::Form, "JESTPROCEDURA", jestProcedura);
    f.Set(StateSection::Form, "EDYCJAPROCEDURY", Procedury() && Editing(FdmZlecenia->Procedury_zlecenia));
    // Remarks can be typed only when the order is editable, a procedure is current and the form
    // has EDIT.
    mmUwagiProcedury->setReadOnly(!(canEdit && jestProcedura && f.Get(StateSection::Form, "EDIT")));
    // The person is chosen for an order without a duty only.
    DoKogo->SetLeftButtonVisible(canEdit && jest && FieldIntIfPresent(z, "DYZUR") <= 0);
    // Clearing needs somebody to clear: with DYZUR 0 and DO_KOGO 15 both buttons show, with
    // DO_KOGO empty only the left one, and with DYZUR 7 neither.
    DoKogo->SetRightButtonVisible(DoKogo->LeftButtonVisible() && FieldIntIfPresent(z, "DO_KOGO") > 0);
    Wyk_zaklad_edit->SetLeftButtonVisible(canEdit);
    if (FPodstawaPrzyjeciaZainstalowana) {
        // The lock and the unit are set before the frame's own refresh, which would otherwise work
        // with the values of the previous state.
        rmkPodstawaPrzyjecia->Blokada = !canEdit;
        rmkPodstawaPrzyjecia->SkierowaniaDlaZakladu = jest ? FieldIntIfPresent(z, "WYK_ZAKLAD") : 0;
        rmkPodstawaPrzyjecia->Uprawnienia(canEdit);
        rmkPodstawaPrzyjecia->UpdateFormState();
    }
    PokazDate();
}

// Decides between the date as text, the date picker and the time picker, then copies the order's
// time into the latter. It runs at the end of each state test, so it must not change the order.
void TfrmZleceniePrzyjecia::PokazDate()
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    const std::string stan = TrimmedTextIfPresent(z, "STAN");
    auto* tekst = findChild<QWidget*>("edNaKiedy");
    auto* termin = findChild<QWidget*>("pnNaKiedy");
    // The template hides "Na kiedy" of a waiting or finished order.
    if (tekst && !tekst->isVisibleTo(this) && (stan == "E" || stan == "F" || stan == "G")) {
        termin->setVisible(false);
        return;
    }
    const WidokDatyZlecenia w = WidokDaty(Ustawione(z, "POZAGRAFIKIEM"), GetFormState("ZGRAFIKU"));
    if (tekst) {
        tekst->setVisible(w.DataDoOdczytu);
        if (QWidget* l = UkladOpisu->labelForField(tekst))
            l->setVisible(true);
    }
    Na_kiedy_edycja->setVisible(w.DataEdytowalna);
    Na_Kiedy_godz->setVisible(w.Godzina);
    termin->setVisible(w.DataEdytowalna || w.Godzina);
    Na_Kiedy_godz->setEnabled(GetFormState("CANEDIT"));
    const TDateTime naKiedy = FieldDateIfPresent(z, "NA_KIEDY");
    // Without the blocker, setTime would call UstawGodzine, which could put the order into edit
    // mode and start another state refresh from within this one.
    const QSignalBlocker b(Na_Kiedy_godz);
    // The fraction of the day becomes whole minutes: 45300.4375 gives 630, shown as 10:30.
    // Rounding can reach 1440, as with .9999, and the remainder by 24 then shows 00:00 instead of
    // an invalid hour.
    const double minuty = std::round((naKiedy - std::floor(naKiedy)) * 1440.0);
    Na_Kiedy_godz->setTime(QTime(static_cast<int>(minuty) / 60 % 24, static_cast<int>(minuty) % 60));
}

void TfrmZleceniePrzyjecia::UstawGodzine(int AGodzina, int AMinuta)
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    // A change without a current order or without the right to edit is dropped silently.
    if (!Biezacy(z) || !GetFormState("CANEDIT"))
        return;
    const TDateTime dzien = DateOf(FieldDateIfPresent(z, "NA_KIEDY"));
    if (!Editing(z))
        z.Edit();
    // Only the time is replaced and the day stays: 14:30 on day 45300 becomes 45300 + 0.58333 +
    // 0.02083, about 45300.60417.
    z.FieldByName("NA_KIEDY").SetAsDateTime(dzien + AGodzina / 24.0 + AMinuta / 1440.0);
    UpdateFormState();
}

// Refuses a procedure that the order already has; with an empty or closed list there is nothing to
// compare, and it is added at once.
void TfrmZleceniePrzyjecia::DodajProcedure(std::int64_t AProcedura)
{
    TQelClientDataSet& p = FdmZlecenia->Procedury_zlecenia;
    if (p.Active() && !p.IsEmpty()) {
        const TBookmark miejsce = p.GetBookmark();
        const bool jest = p.Locate("PROCEDURA", {Variant(AProcedura)});
        // The search may move the cursor, so it goes back when nothing was found. On a duplicate
        // it stays, leaving the existing entry selected while the error is shown.
        if (!jest)
            p.GotoBookmark(miejsce);
        if (jest)
            throw Error("W wykazie jest już wybrana procedura");
    }
    FdmZlecenia->NowaProceduraZlecenia(AProcedura);
    UpdateFormState();
}

// The selection window writes its result into the local object wybor, which is possible because
// the modal call ends before the object does. A cancelled window or a key of 0 leaves the order
// unchanged.
void TfrmZleceniePrzyjecia::WybierzZaklad()
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (!Biezacy(z))
        return;
    FormRef<TqelForm> okno;
    TQelOpenDataObject wybor;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = &wybor;
    // The current unit's group is handed over to the selection window.
    o.args = {Arg(TrimmedTextIfPresent(z, "wyk_GrupaZakladu"))};
    if (!ExecuteFormByName("TskZaklady", okno, o, "Wybór jednostki organizacyjnej"))
        return;
    const std::int64_t zaklad = wybor.IntOf("KLUCZ");
    if (zaklad <= 0)
        return;
    // Edit mode is entered only after a unit has been chosen, so that cancelling does not mark the
    // order as being edited.
    if (!Editing(z))
        z.Edit();
    z.FieldByName("WYK_ZAKLAD").SetAsInteger(zaklad);
    UpdateFormState();
}

// A new order in a session without a stay gets one first, because the order row has to carry its
// number. With a stay already there, for an existing order, or without such a session, the
// template's save runs directly.
void TfrmZleceniePrzyjecia::ZapiszWTransakcji()
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    auto* sesja = dynamic_cast<TobjPrzychodni*>(FobjDaneWizyty);
    if (z.State() == TDataSetState::dsInsert && sesja && sesja->Pobyt() <= 0) {
        TdmSystem& system = sesja->SystemDanych();
        TQelSqlProvider* provider = system.NewProvider();
        TQelClientDataSet zapytanie;
        zapytanie.SetProvider(provider);
        // Cleared so that a value from an earlier attempt cannot mislead the rollback handler;
        // UtworzPobytDlaZlecenia receives it to report whether a stay was made.
        utworzonoPobyt_ = false;
        try {
            UtworzPobytDlaZlecenia(*sesja, zapytanie, z, false, PolaPodstawyZlecenia(), "", sesja->Teraz(),
                                   utworzonoPobyt_);
        } catch (...) {
            // The query is closed and detached before its provider is freed, here and on the
            // normal path below. The exception goes on so that the save fails as a whole.
            zapytanie.Close();
            zapytanie.SetProvider(nullptr);
            system.FreeProvider(provider);
            throw;
        }
        zapytanie.Close();
        zapytanie.SetProvider(nullptr);
        system.FreeProvider(provider);
        // POBYT is written before the template saves the row; set afterwards, it would miss the
        // insert.
        if (sesja->Pobyt() > 0)
            z.FieldByName("POBYT").SetAsInteger(sesja->Pobyt());
    }
    TfrmZleceniaTemplate::ZapiszWTransakcji();
}

} // namespace qel
