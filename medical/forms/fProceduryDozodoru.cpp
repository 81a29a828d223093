/*
 * Shows the procedures of the current visit as a filterable list with an edit panel for the
 * selected row, both bound to the Historia dataset owned by the session object FobjPrzychodni. The
 * filter controls are tied to fields of that object; WarunkiProcedurClick opens the dataset again
 * from it and puts the cursor on the last row. Writing goes through database actions, which choose
 * and check before the transaction, write inside it, and reload the list or refresh the states
 * afterwards. ActionListQelTestForm turns the dataset, the visit and the user's rights into the
 * named states that the actions list as their conditions. Install has to find the session object
 * first, because most of the other methods use it without a check.
 */
#include "fProceduryDozodoru.h"

#include "GrupaZakladuFormatki.h"
#include "StanyWizytyDozodoru.h"
#include "fHistoriaTemplate.h"
#include "jgpAOS.h"
#include "sFirmy.h"
#include "sProcedury.h"

#include "PolaRekordu.h"
#include "QelActions.h"
#include "QelCodePages.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dJgpAOS.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dZaklady.h"
#include "oVovarevared.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

using rekord::JestWiersz;
using rekord::NowePole;
using rekord::Klepsydra;

// The position in this list is the number kept in WarunkiProcedurDozodoru. The code compares it
// with plain numbers: 2 shows the date range, 3 stands for the list with attached procedures. A
// new entry may therefore go only at the end.
const std::vector<std::string> kWarunki = {"Bieżące", "Wszystko", "Za okres", "Bieżące + dołączone"};
// The position is the number kept in RodzajProcedurDozodoru. Entry 0 has to stay the unrestricted
// one, because UstawWarunkiBiezace treats every other number as a filter to be reset.
const std::vector<std::string> kRodzaje = {"Wszystkie",          "Badanie lekarskie", "Badanie laboratoryjne",
                                           "Badanie diagnostyczne", "Zabieg",          "Operacja"};

} // namespace

// The four USERRIGHTS parameters describe the right this page is checked against. The controls
// must be built before the actions, since UtworzAkcje looks up the layout "pnlPrzyciski" by name
// and links its actions to the grid, the filter panel and the edit panel.
TfrmProceduryDozodoru::TfrmProceduryDozodoru(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmProceduryDozodoru");
    setWindowTitle(QStringLiteral("Badania, procedury, zuzuzed"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
    UtworzKontrolki();
    UtworzAkcje();
}

// The dataset belongs to the session object and not to the page, so every tie to it is cut here:
// the grid, the data controls and the two observers. The observers' callbacks hold the page's
// pointer and would otherwise be called on a destroyed object.
TfrmProceduryDozodoru::~TfrmProceduryDozodoru()
{
    grProcedury->SetDataSet(nullptr);
    for (TQelDBEdit* e : findChildren<TQelDBEdit*>())
        e->SetDataSource(nullptr, {});
    for (TQelDBComboBox* c : findChildren<TQelDBComboBox*>())
        c->SetDataSource(nullptr, {});
    mmUwagi->SetDataSource(nullptr, {});
    // Both tests are needed: the session pointer is null when Install was never reached or refused
    // the object, and the observer's handle is set only once PodlaczDane has run.
    if (FobjPrzychodni && obserwator_)
        FobjPrzychodni->dmHistoria().Historia.RemoveDataObserver(obserwator_);
    if (FobjPrzychodni && obserwatorWizyty_)
        FobjPrzychodni->dmRuchPrzychodni().RuchPrzychodni.RemoveDataObserver(obserwatorWizyty_);
}

// Brings the list up to date when another patient, stay or visit becomes current. It is called by
// a timer that the visit dataset's observer starts, so it can run many times without anything
// relevant having changed.
void TfrmProceduryDozodoru::WizytaZmieniona()
{
    if (!FobjPrzychodni)
        return;
    const std::array<std::int64_t, 3> klucze{FobjPrzychodni->Pacjent(), FobjPrzychodni->Pobyt(),
                                             FobjPrzychodni->Wizyta()};
    // With patient 5, stay 7 and visit 9 already listed, a further notice for 5, 7, 9 ends here
    // and the cursor stays where it is. An open edit also ends it, because reopening the dataset
    // would lose the typed values; wykazany_ keeps the old keys, so the next notice after the edit
    // still sees the difference.
    if (klucze == wykazany_ || Editing(FobjPrzychodni->dmHistoria().Historia))
        return;
    // The call comes from the event loop, where no caller could handle an exception, so the error
    // is shown here.
    try {
        WarunkiProcedurClick();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

// --- building -----------------------------------------------------------------------------

void TfrmProceduryDozodoru::UtworzKontrolki()
{
    auto* podzial = new QSplitter(Qt::Vertical, Client());
    podzial->setObjectName("spProcedury");
    podzial->setChildrenCollapsible(false);
    ClientLayout()->addWidget(podzial, 1);

    // The list with its filter panel on the left.
    auto* gora = new QWidget(podzial);
    auto* goraL = new QHBoxLayout(gora);
    goraL->setContentsMargins(0, 0, 0, 0);
    // The filter panel scrolls when the docked page is shorter than it.
    auto* przewijanie = new QScrollArea(gora);
    przewijanie->setObjectName("sbFiltr");
    przewijanie->setWidgetResizable(true);
    przewijanie->setFrameShape(QFrame::NoFrame);
    przewijanie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnlFiltr = new QWidget(przewijanie);
    pnlFiltr->setObjectName("pnlFiltr");
    auto* filtr = new QVBoxLayout(pnlFiltr);
    rgWarunki = new TQelRadioGroup(pnlFiltr);
    rgWarunki->setObjectName("rgWarunki");
    rgWarunki->SetCaption("Procedury");
    rgWarunki->SetItems(kWarunki);
    filtr->addWidget(rgWarunki);
    auto* daty = new QFormLayout;
    dtOd = new TQelDate(pnlFiltr);
    dtOd->setObjectName("dtOd");
    dtDo = new TQelDate(pnlFiltr);
    dtDo->setObjectName("dtDo");
    lbOd_ = new QLabel(QStringLiteral("Od"), pnlFiltr);
    lbDo_ = new QLabel(QStringLiteral("Do"), pnlFiltr);
    daty->addRow(lbOd_, dtOd);
    daty->addRow(lbDo_, dtDo);
    filtr->addLayout(daty);
    chkTylkoBiezacy = new TQelCheckBox(pnlFiltr);
    chkTylkoBiezacy->setObjectName("chkTylkoBiezacy");
    chkTylkoBiezacy->setText(QStringLiteral("Tylko z bieżącego dozodoru"));
    chkTylkoBiezacy->setChecked(true);
    filtr->addWidget(chkTylkoBiezacy);
    rgRodzaj = new TQelRadioGroup(pnlFiltr);
    rgRodzaj->setObjectName("rgRodzaj");
    rgRodzaj->SetCaption("Rodzaj procedury");
    rgRodzaj->SetItems(kRodzaje);
    rgRodzaj->SetColumns(2);
    filtr->addWidget(rgRodzaj);
    auto* symbol = new QFormLayout;
    edSymbol = new QLineEdit(pnlFiltr);
    edSymbol->setObjectName("edSymbol");
    edSymbol->setMaxLength(8);
    // Accepts up to two digits, an optional dot and up to five digits, which together make the
    // eight characters allowed above. "89.52" fits, and so do "89" and an empty field, so the text
    // can be built up key by key; letters are refused while typing.
    edSymbol->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(\d{0,2}\.?\d{0,5})"), edSymbol));
    // The field's Enter key and its loss of focus are handled in eventFilter.
    edSymbol->installEventFilter(this);
    symbol->addRow(QStringLiteral("szukaj wg &ICD-9"), edSymbol);
    filtr->addLayout(symbol);
    filtr->addStretch(1);
    przewijanie->setWidget(pnlFiltr);
    // Measured only now, when all filter controls are in the layout. The horizontal bar is
    // switched off, so the width must also leave room for the vertical one: a panel of 240 with a
    // bar of 16 gives a minimum of 256.
    przewijanie->setMinimumWidth(pnlFiltr->sizeHint().width() + przewijanie->verticalScrollBar()->sizeHint().width());
    goraL->addWidget(przewijanie);
    grProcedury = new TQelDBGrid(gora);
    grProcedury->setObjectName("grProcedury");
    // Several rows can be marked because the copy action works on the whole selection; the other
    // row actions use the dataset's current row.
    grProcedury->SetMultiSelect(true);
    // The list only shows: the row is edited in the panel below.
    grProcedury->setEditTriggers(QAbstractItemView::NoEditTriggers);
    goraL->addWidget(grProcedury, 1);
    auto* przyciski = new QVBoxLayout;
    przyciski->setObjectName("pnlPrzyciski");
    goraL->addLayout(przyciski);

    // The current row's basic data.
    pnlEdycja = new QWidget(podzial);
    pnlEdycja->setObjectName("pnlEdycja");
    auto* siatka = new QGridLayout(pnlEdycja);
    edData = NowePole(pnlEdycja, "edData", false);
    edGdzie = NowePole(pnlEdycja, "edGdzie", true);
    edKto = NowePole(pnlEdycja, "edKto", true);
    btnKto = new QToolButton(pnlEdycja);
    btnKto->setObjectName("btnKto");
    btnKto->setText(QStringLiteral("..."));
    btnKto->setToolTip(QStringLiteral("Kto wykonał"));
    edZlecenie = NowePole(pnlEdycja, "edZlecenie", true);
    cbDoNFZ = new TQelDBComboBox(pnlEdycja);
    cbDoNFZ->setObjectName("cbDoNFZ");
    edIlosc = NowePole(pnlEdycja, "edIlosc", false);
    edMKPM = NowePole(pnlEdycja, "edMKPM", true);
    edNazwa = NowePole(pnlEdycja, "edNazwa", true);
    cbTyp = new TQelDBComboBox(pnlEdycja);
    cbTyp->setObjectName("cbTyp");
    edZalaczniki = NowePole(pnlEdycja, "edZalaczniki", true);
    lbPACS = new QLabel(QStringLiteral("PACS"), pnlEdycja);
    lbPACS->setObjectName("lbPACS");
    cbTypPACS = new TQelDBComboBox(pnlEdycja);
    cbTypPACS->setObjectName("cbTypPACS");
    edKluczPACS = NowePole(pnlEdycja, "edKluczPACS", true);
    cbEtapPACS = new TQelDBComboBox(pnlEdycja);
    cbEtapPACS->setObjectName("cbEtapPACS");
    edAnulowanie = NowePole(pnlEdycja, "edAnulowanie", true);
    edAnulowanie->setStyleSheet("color: red");
    mmUwagi = new TQelDBMemo(pnlEdycja);
    mmUwagi->setObjectName("mmUwagi");
    int r = 0;
    // Puts a label and its control in grid row r and moves r on. The label is returned for the
    // rows that are shown and hidden later, as with the PACS key and stage.
    auto wiersz = [&](const char* etykieta, QWidget* w, int kolumny = 1) {
        auto* l = new QLabel(QString::fromUtf8(etykieta), pnlEdycja);
        siatka->addWidget(l, r, 0);
        siatka->addWidget(w, r, 1, 1, kolumny);
        ++r;
        return l;
    };
    wiersz("Data", edData);
    wiersz("Gdzie wykonano", edGdzie);
    siatka->addWidget(new QLabel(QStringLiteral("Kto wykonał"), pnlEdycja), r, 0);
    siatka->addWidget(edKto, r, 1);
    siatka->addWidget(btnKto, r, 2);
    ++r;
    wiersz("Zlecenie", edZlecenie);
    wiersz("Do NFZ", cbDoNFZ);
    wiersz("Ilość", edIlosc);
    wiersz("ICD 9", edMKPM);
    wiersz("Nazwa", edNazwa);
    wiersz("Typ", cbTyp);
    wiersz("Załączniki", edZalaczniki);
    siatka->addWidget(lbPACS, r, 0);
    siatka->addWidget(cbTypPACS, r, 1);
    ++r;
    lbKluczPACS_ = wiersz("Klucz", edKluczPACS);
    lbEtapPACS_ = wiersz("Etap", cbEtapPACS);
    wiersz("", edAnulowanie);
    siatka->addWidget(new QLabel(QStringLiteral("Uwagi"), pnlEdycja), 0, 3);
    // The memo starts below its own label and reaches down to the last row used on the left.
    // Fourteen rows are filled by now, so r is 14 and the memo spans 13 rows, 1 to 13.
    siatka->addWidget(mmUwagi, 1, 3, r - 1, 1);
    siatka->setColumnStretch(1, 1);
    siatka->setColumnStretch(3, 2);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);
    // Chooses the person for the current row. WyborWykonawcy, when set, replaces the look-up form,
    // and false from it means the user gave up. Otherwise the look-up opens for the session's
    // unit, and a result key of zero or less counts as no choice. SilentAbort ends the step
    // without a message, other errors are shown.
    connect(btnKto, &QToolButton::clicked, this, [this] {
        try {
            std::int64_t osoba = 0;
            if (WyborWykonawcy) {
                if (!WyborWykonawcy(osoba))
                    return;
            } else {
                FormOptions opcje;
                opcje.modal = true;
                opcje.masterForm = this;
                std::string nazwa;
                TdmZaklady zaklady(FobjPrzychodni->SystemDanych());
                zaklady.ZakladyOtworz(FobjPrzychodni->Zaklad());
                nazwa = TrimmedTextIfPresent(zaklady.Zaklady, "NAZWA");
                opcje.args = {false, true, std::string("L"), 'Z', static_cast<int>(FobjPrzychodni->Zaklad()), nazwa};
                if (!ExecuteForm(skOsoby, opcje) || SeekResultKey() <= 0)
                    return;
                osoba = SeekResultKey();
            }
            WykonawcaWybrany(osoba);
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
}

// Creates the actions with the states each one needs, then a button for the main ones and a menu
// item for each action the list's menu offers. An action's OnExecute or transaction steps hold its
// work, so button, menu and code calls all take the same path.
void TfrmProceduryDozodoru::UtworzAkcje()
{
    auto* panel = findChild<QVBoxLayout*>("pnlPrzyciski");
    // The property "Akcja" ties the button to its action; Oferuj searches for it to show or hide
    // the button.
    auto przycisk = [&](TQelCustomAction* a, const char* nazwa) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(nazwa);
        a->LinkControl(b);
        b->setProperty("Akcja", QVariant::fromValue<QObject*>(a));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        panel->addWidget(b);
    };
    // Pieces of the state lists, one name on a line, with "!" for a state that must not hold. Each
    // piece ends with a line break, as joined names would otherwise run together. The section
    // counts too: EDIT under [FORM] says a row is being edited, EDIT under [USER] is the user's
    // right to edit.
    const char* const kWizyta = "JESTPACJENT\nJESTWIZYTA\n!DOZODOREDIT\n";
    const char* const kZewn = "!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n";

    actOpisProcedury = new TQelAction(QStringLiteral("Dane procedury"), ActionList());
    actOpisProcedury->SetActionStates(std::string("[FORM]\n") + kWizyta +
                                      "SAPROCEDURYPACJENTA\n!EDYCJAZEWNETRZNA\n!EDIT");
    actOpisProcedury->OnExecute = [this](TQelAction& a) {
        if (!Oferowana(&a))
            return;
        // The list's own states are not enough here: the session object is asked directly, and an
        // edit still open in it stops the record form with a message.
        if (FobjPrzychodni->EdycjaDozodoru())
            throw Error("Najpierw proszę zakończyć lub anulować edycję");
        FormRef<TqelForm> forma;
        FormOptions opcje;
        opcje.modal = true;
        opcje.masterForm = this;
        opcje.releaseAfterClose = true;
        opcje.paramObject = FobjPrzychodni;
        opcje.unitKey = FZakladOrg;
        opcje.unitName = FNazwaZakladuOrg;
        ExecuteFormByName("TfrmProceduraDozodoru", forma, opcje, "Dane procedury");
        // The record form works on the same session object and may have changed the row, so the
        // list is read again however the form was closed.
        WarunkiProcedurClick();
    };

    actNowaProcedura = new TQelDBAction(QStringLiteral("szu&Kaj"), ActionList());
    actNowaProcedura->setToolTip(QStringLiteral("Nowa procedura"));
    actNowaProcedura->SetActionStates(std::string("[FORM]\n") + kWizyta + "!ANULOWANAWIZYTA\n" + kZewn +
                                      "[USER]\nEDIT");
    // Settles which procedure to add before any transaction is open. A key found from the typed
    // symbol comes first, then the WyborProcedury hook, then the look-up form; giving up raises
    // SilentAbort, so nothing is written.
    actNowaProcedura->BeforeTransaction = [this](TQelDBAction&) {
        wybranaProcedura_ = 0;
        // Has to be noted before the typed key is cleared below, because NowaProceduraUtworzona is
        // told later whether the choice came from a symbol.
        zSymbolu_ = wpisanaProcedura_ > 0;
        if (wpisanaProcedura_ > 0) {
            // The typed symbol chose it already.
            wybranaProcedura_ = wpisanaProcedura_;
            // Used up at once, so that the next click on the button asks for a procedure again
            // instead of adding this one a second time.
            wpisanaProcedura_ = 0;
        } else if (WyborProcedury) {
            if (!WyborProcedury(wybranaProcedura_))
                throw SilentAbort();
        } else {
            TdmZaklady zaklady(FobjPrzychodni->SystemDanych());
            zaklady.ZakladyOtworz(FobjPrzychodni->Zaklad());
            bool nfz = false;
            // "T" in either case, with or without spaces around it, or exactly "1" turns the flag
            // on. " t " gives true and "N" gives false; a missing row, a missing field or a null
            // leaves it false.
            if (JestWiersz(zaklady.ZakladyMemo))
                if (DataSetField* f = zaklady.ZakladyMemo.FindField("ProceduryNFZ"); f && !f->IsNull())
                    nfz = UpperCase(Trim(f->AsString())) == "T" || f->AsString() == "1";
            FormOptions opcje;
            opcje.modal = true;
            opcje.masterForm = this;
            opcje.args = {Arg(static_cast<int>(FobjPrzychodni->Zaklad())), Arg(TrimmedTextIfPresent(zaklady.Zaklady, "NAZWA")),
                          Arg(nfz)};
            std::int64_t klucz = 0;
            // The key is copied out of the look-up's dataset by this callback. It stays 0 when the
            // form is not a seek form or its dataset has no row, and that is handled below like a
            // cancelled choice.
            opcje.onSetResult = [&klucz](TqelForm& f) {
                auto* seek = qobject_cast<TqelSeekForm*>(&f);
                TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
                klucz = ds && JestWiersz(*ds) ? ds->FieldByName("KLUCZ").AsInteger() : 0;
            };
            if (!ExecuteForm(skProcedury, opcje) || klucz <= 0)
                throw SilentAbort();
            wybranaProcedura_ = klucz;
        }
        // Also covers a hook that returned true but left the key at zero.
        if (wybranaProcedura_ <= 0)
            throw SilentAbort();
    };
    actNowaProcedura->InsideTransaction = [this](TQelDBAction&) {
        // May reopen Historia, so it has to come before the new row is created; the other way
        // round the reload would discard the row not yet saved.
        UstawWarunkiBiezace();
        FobjPrzychodni->UtworzProcedureDozodoru(wybranaProcedura_, 1);
        NowaProceduraUtworzona(zSymbolu_);
        FobjPrzychodni->dmHistoria().HistoriaZapisz();
    };
    actNowaProcedura->AfterCommit = [this](TQelDBAction&) {
        // The key is read as the argument, before PoZmianieZapisanej reloads the list and moves
        // the cursor to the last row; with it the new procedure is found again.
        PoZmianieZapisanej(FobjPrzychodni->dmHistoria().KluczHistorii());
        Powiadom();
    };
    actNowaProcedura->AfterRollback = [this](TQelDBAction&) { WarunkiProcedurClick(); };

    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actZapisz->setToolTip(QStringLiteral("Zapisz zmiany"));
    actZapisz->SetActionStates("[FORM]\nISDATA\nEDIT\n[USER]\nEDIT");
    // The check runs before the transaction, and a refusal leaves the row in edit so that the user
    // can correct it.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) {
        if (!FobjPrzychodni->SprawdzenieProceduryDozodoru())
            throw SilentAbort();
    };
    actZapisz->InsideTransaction = [this](TQelDBAction&) { FobjPrzychodni->ZapiszProcedureDozodoru(true); };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        Powiadom();
    };
    // Only the states are refreshed here, where the other database actions reload the list: a
    // reload would throw away the edit whose saving has just failed.
    actZapisz->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->setToolTip(QStringLiteral("Anuluj zmiany"));
    actAnuluj->SetActionStates("[FORM]\nISDATA\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        // The question depends on a setting of the workstation; without it the changes are dropped
        // at once.
        if (UstawieniaProcedurStanowiska().PotwierdzAnulowanie && !AskYesNo("Czy anulować zmiany danych ?"))
            return;
        FobjPrzychodni->dmHistoria().HistoriaAnuluj();
        UpdateFormState();
    };

    // Only a row of the current stay, unit and visit may be deleted, which is what BIEZACA
    // demands, and neither the visit nor the procedure may be cancelled. The row must not be in
    // edit either.
    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setToolTip(QStringLiteral("Usuń procedurę"));
    actUsun->SetActionStates(std::string("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nBIEZACA\n"
                                         "!ANULOWANAWIZYTA\n!ANULOWANAPROCEDURA\n") +
                             kZewn + "[USER]\nEDIT");
    actUsun->BeforeTransaction = [this](TQelDBAction&) {
        // Its result is not used, so it can refuse only by raising an exception. It stands before
        // the question so that the user is not asked to confirm a deletion that will be refused.
        SprawdzUsuwanieProcedury(FobjPrzychodni->SystemDanych(), FobjPrzychodni->dmHistoria().KluczHistorii());
        if (!AskYesNo("Czy usunąć dane procedury z systemu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) {
        Klepsydra k;
        FobjPrzychodni->dmHistoria().HistoriaUsun();
    };
    actUsun->AfterCommit = [this](TQelDBAction&) {
        UpdateFormState();
        Powiadom();
    };
    actUsun->AfterRollback = [this](TQelDBAction&) { WarunkiProcedurClick(); };

    // Has no button and does nothing when run; it only governs the edit panel. When its states do
    // not hold the panel turns read-only but stays visible and enabled. The list matches that of
    // actUsun without !EDIT, since the panel must remain writable while a row is being edited.
    actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->SetActionStates(std::string("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nBIEZACA\n!ANULOWANAWIZYTA\n"
                                            "!ANULOWANAPROCEDURA\n") +
                                kZewn + "[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->SetAlterVisible(false);
    actCanEdit->SetAlterEnabled(false);
    actCanEdit->LinkControl(pnlEdycja);

    // Locks the grid and the filters during an edit. Moving to another row or changing a filter,
    // which reopens the dataset, would otherwise interrupt the unsaved row.
    actGridEnabled = new TQelAction(QString(), ActionList());
    actGridEnabled->SetActionStates("[FORM]\n!EDIT");
    actGridEnabled->LinkControl(grProcedury);
    actGridEnabled->LinkControl(pnlFiltr);

    actPoprzednieProcedury = new TQelDBAction(QStringLiteral("Procedury z poprzedniego pobytu"), ActionList());
    actPoprzednieProcedury->SetActionStates(std::string("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n") + kWizyta +
                                            "!ANULOWANAWIZYTA\n" + kZewn + "[USER]\nEDIT");
    actPoprzednieProcedury->BeforeTransaction = [this](TQelDBAction&) {
        // lista_ carries the choice from this step to the one inside the transaction and is shared
        // with the copy and attach actions, so what an earlier action left is removed first.
        lista_.clear();
        if (WyborPoprzednich) {
            if (!WyborPoprzednich(lista_))
                throw SilentAbort();
        } else {
            // The previous-procedures dialog hands its checked items back
            // in its property "ListaProcedur".
            FormRef<TqelForm> dialog;
            FormOptions opcje;
            opcje.modal = true;
            opcje.masterForm = this;
            opcje.paramObject = FobjPrzychodni;
            std::string* lista = &lista_;
            opcje.onDialogResult = [lista](QDialog& d) {
                *lista = d.property("ListaProcedur").toString().toStdString();
            };
            if (!ExecuteFormByName("TdlgPoprzednieProcedury", dialog, opcje, "Procedury z poprzedniego pobytu"))
                throw SilentAbort();
        }
        // A list that yields no entries when read ends the action quietly before a transaction is
        // started.
        if (CzytajListeProcedur(lista_).empty())
            throw SilentAbort();
    };
    actPoprzednieProcedury->InsideTransaction = [this](TQelDBAction&) {
        UstawWarunkiBiezace();
        DodajListe(lista_);
    };
    actPoprzednieProcedury->AfterCommit = [this](TQelDBAction&) {
        PoZmianieZapisanej(0);
        Powiadom();
    };
    actPoprzednieProcedury->AfterRollback = [this](TQelDBAction&) { WarunkiProcedurClick(); };

    actKopiowanieProcedur = new TQelDBAction(QStringLiteral("Kopiuj zaznaczone procedury"), ActionList());
    actKopiowanieProcedur->SetActionStates(std::string("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n") + kWizyta +
                                           "!ANULOWANAWIZYTA\nZAZNACZONOPROCEDURY\n" + kZewn + "[USER]\nEDIT");
    actKopiowanieProcedur->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo("Czy skopiować zaznaczone procedury ?"))
            throw SilentAbort();
    };
    actKopiowanieProcedur->InsideTransaction = [this](TQelDBAction&) {
        // The list is built first because it reads the rows behind the selected bookmarks. The
        // next line clears the selection, and UstawWarunkiBiezace may reload the dataset those
        // bookmarks belong to.
        lista_ = ListaZaznaczonych();
        WyczyscZaznaczone();
        UstawWarunkiBiezace();
        DodajListe(lista_);
    };
    actKopiowanieProcedur->AfterCommit = [this](TQelDBAction&) {
        // Several rows may have been added, so no single key is searched for; 0 leaves the cursor
        // on the last row.
        PoZmianieZapisanej(0);
        Powiadom();
    };
    actKopiowanieProcedur->AfterRollback = [this](TQelDBAction&) { WarunkiProcedurClick(); };

    actWyczyscZaznaczone = new TQelAction(QStringLiteral("Usuń zaznaczenie"), ActionList());
    actWyczyscZaznaczone->SetActionStates(std::string("[FORM]\n") + kWizyta + "ZAZNACZONOPROCEDURY");
    actWyczyscZaznaczone->OnExecute = [this](TQelAction&) { WyczyscZaznaczone(); };

    actZalaczniki = new TQelAction(QStringLiteral("Załączniki"), ActionList());
    actZalaczniki->SetActionStates(std::string("[FORM]\n") + kWizyta +
                                   "SAPROCEDURYPACJENTA\n!EDYCJAZEWNETRZNA\n!EDIT\nZALACZNIKI");
    actZalaczniki->OnExecute = [this](TQelAction& a) {
        if (!Oferowana(&a))
            return;
        OtworzZalacznikiHistorii(FobjPrzychodni->dmHistoria(), this, FobjPrzychodni, stany_.CANEDIT);
        UpdateFormState();
    };

    actPACS = new TQelAction(QStringLiteral("Zdjęcie"), ActionList());
    actPACS->SetActionStates("[FORM]\n!EDIT\nPACSSADANE\nPACSOBSLUGIWANE");
    actPACS->OnExecute = [this](TQelAction& a) {
        if (!Oferowana(&a))
            return;
        // This page shows the Agfa and Pixel pictures; the record form also
        // opens the ALTRS ones.
        PokazZdjecieHistorii(FobjPrzychodni->dmHistoria(), definicjePACS_, false);
    };

    actDolaczObca =
        new TQelDBAction(QStringLiteral("Dołącz procedury wcześniejsze lub z innych jednostek"), ActionList());
    actDolaczObca->SetActionStates(std::string("[FORM]\n") + kWizyta + "!ANULOWANAWIZYTA\n" + kZewn +
                                   "[USER]\nEDIT");
    actDolaczObca->BeforeTransaction = [this](TQelDBAction&) {
        lista_.clear();
        const bool wybrano =
            WyborObcych ? WyborObcych(lista_) : WybierzObceProcedury(*FobjPrzychodni, true, lista_);
        // Unlike the copied or previous procedures, this list is not parsed here; it only has to
        // contain something.
        if (!wybrano || lista_.empty())
            throw SilentAbort();
    };
    actDolaczObca->InsideTransaction = [this](TQelDBAction&) {
        DolaczObceProcedury(FobjPrzychodni->SystemDanych(), WizytaZObiektu(*FobjPrzychodni), lista_, true,
                            StrazWizyty(FobjPrzychodni));
    };
    actDolaczObca->AfterCommit = [this](TQelDBAction&) {
        // The attached rows belong to the fourth filter entry, so the page switches to it; under
        // another one the user might not see what was just attached. The number and its text are
        // also written to the session object, since the reload takes its conditions from there.
        if (rgWarunki->ItemIndex() != 3)
            rgWarunki->SetItemIndex(3);
        FobjPrzychodni->FieldByName("WarunkiProcedurDozodoru").SetAsInteger(3);
        FobjPrzychodni->FieldByName("OpisWarunkowProcedurDozodoru").SetAsString(kWarunki[3]);
        WarunkiProcedurClick();
    };

    actOdlaczObca =
        new TQelDBAction(QStringLiteral("Odłącz procedurę wcześniejszą lub z innej jednostki"), ActionList());
    // Offered only for a row that does not belong to the current visit, because !BIEZACA is
    // required; a procedure of the visit itself is removed with actUsun.
    actOdlaczObca->SetActionStates(std::string("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n") + kWizyta +
                                   "!ANULOWANAWIZYTA\n" + kZewn + "PROCEDURYDONFZ\nISDATA\n!EDIT\n!BIEZACA\n"
                                   "[USER]\nEDIT");
    actOdlaczObca->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy odłączyć procedurę od wykazu do rozliczenia ?"))
            throw SilentAbort();
    };
    actOdlaczObca->InsideTransaction = [this](TQelDBAction&) {
        OdlaczProcedureObca(FobjPrzychodni->SystemDanych(), FobjPrzychodni->dmHistoria().KluczHistorii());
    };
    actOdlaczObca->AfterCommit = [this](TQelDBAction&) { WarunkiProcedurClick(); };

    actDICOM = new TQelAction(QStringLiteral("DICOM"), ActionList());
    actDICOM->SetActionStates(std::string("[FORM]\n") + kWizyta +
                              "SAPROCEDURYPACJENTA\n!EDYCJAZEWNETRZNA\n!EDIT\nDICOM");
    actDICOM->OnExecute = [this](TQelAction& a) {
        if (Oferowana(&a))
            Dicom();
    };

    przycisk(actNowaProcedura, "btnNowaProcedura");
    przycisk(actZapisz, "btnZapisz");
    przycisk(actAnuluj, "btnAnuluj");
    przycisk(actUsun, "btnUsun");
    przycisk(actOpisProcedury, "btnOpisProcedury");
    przycisk(actZalaczniki, "btnZalaczniki");
    przycisk(actPACS, "btnPACS");
    przycisk(actDICOM, "btnDICOM");
    panel->addStretch(1);

    // The pop-up menu of the list.
    struct Pozycja {
        TQelCustomAction* akcja;
        const char* tekst;
    };
    // A null text means the menu item takes the action's own caption; the others get a fuller one
    // than their button, such as "Nowa procedura" for "szu&Kaj".
    for (const Pozycja& p : {Pozycja{actNowaProcedura, "Nowa procedura"}, Pozycja{actZapisz, "Zapisz zmiany"},
                             Pozycja{actAnuluj, "Anuluj zmiany"}, Pozycja{actUsun, "Usuń procedurę"},
                             Pozycja{actOpisProcedury, "Dane procedury"}, Pozycja{actZalaczniki, "Załączniki"},
                             Pozycja{actPACS, "Zdjęcie"}, Pozycja{actDICOM, "DICOM"},
                             Pozycja{actDolaczObca, nullptr}, Pozycja{actOdlaczObca, nullptr},
                             Pozycja{actPoprzednieProcedury, nullptr}, Pozycja{actKopiowanieProcedur, nullptr},
                             Pozycja{actWyczyscZaznaczone, nullptr}}) {
        auto* a = new QAction(p.tekst ? QString::fromUtf8(p.tekst) : p.akcja->text(), grProcedury);
        a->setProperty("Akcja", QVariant::fromValue<QObject*>(p.akcja));
        connect(a, &QAction::triggered, p.akcja, &QAction::trigger);
        // The menu items are separate QAction objects, so the enabled state has to be copied
        // whenever the source changes. The pointer is captured by value because p ends with the
        // loop.
        connect(p.akcja, &QAction::changed, a, [a, src = p.akcja] { a->setEnabled(src->isEnabled()); });
        grProcedury->addAction(a);
    }
    grProcedury->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(grProcedury, &QAbstractItemView::doubleClicked, this, [this] {
        // Oferuj hides the button and the menu item but not the action itself, so a double click
        // can get past this test for an action the page does not offer. OnExecute then stops it by
        // asking Oferowana.
        if (actOpisProcedury->isEnabled() && actOpisProcedury->isVisible())
            actOpisProcedury->trigger();
    });
}

// --- opening ----------------------------------------------------------------------------------

void TfrmProceduryDozodoru::SetGrupaZakladu(const std::string& value)
{
    FGrupaZakladu = value;
    // The group is also stored in the action list's parameters, so both copies change together.
    ZapiszGrupeZakladu(*ActionList(), value);
}

// Before installation the unit group is taken from the arguments or the parameter object, when
// they give one, and the request is adapted to that group. After installation the request goes to
// the base class unchanged.
void TfrmProceduryDozodoru::SetUserRights(const UserRightsRequest& request)
{
    if (!Installed()) {
        if (const std::string grupa = GrupaPrzedInstalacja(Arguments(), ParamObject()); !grupa.empty())
            SetGrupaZakladu(grupa);
        TqelEditForm::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
        return;
    }
    TqelEditForm::SetUserRights(request);
}

// The first call takes over the session object, binds the controls and starts the observers;
// repeated calls skip all that, so nothing is registered twice. Each call then runs the base class
// and reads the list afresh.
void TfrmProceduryDozodoru::Install()
{
    if (pierwsza_) {
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!FobjPrzychodni)
            throw Error("Brak obiektu przychodni");
        // Cleared only after the session object has been found, so a call that failed for want of
        // one can be repeated.
        pierwsza_ = false;
        TobjPrzychodni& o = *FobjPrzychodni;
        const TDateTime dzis = Today();
        dtOd->SetDate(dzis);
        dtDo->SetDate(dzis);
        rgWarunki->RegisterOpenDataObject("OpisWarunkowProcedurDozodoru", "WarunkiProcedurDozodoru", &o);
        rgRodzaj->RegisterOpenDataObject("OpisRodzajuProcedurDozodoru", "RodzajProcedurDozodoru", &o);
        dtOd->RegisterOpenDataObject("DataOdProcedurDozodoru", &o);
        dtDo->RegisterOpenDataObject("DataDoProcedurDozodoru", &o);
        chkTylkoBiezacy->RegisterOpenDataObject("TylkoProceduryBiezacegoDozodoru", &o);
        // Defaults go only into fields that are still empty. A filter already stored in the
        // session object therefore survives when the page is opened again.
        if (o.FieldByName("WarunkiProcedurDozodoru").IsEmpty())
            rgWarunki->SetItemIndex(0);
        if (o.FieldByName("RodzajProcedurDozodoru").IsEmpty())
            rgRodzaj->SetItemIndex(0);
        if (o.FieldByName("TylkoProceduryBiezacegoDozodoru").IsEmpty())
            o.FieldByName("TylkoProceduryBiezacegoDozodoru").SetAsBoolean(true);
        if (o.FieldByName("DataOdProcedurDozodoru").IsEmpty())
            o.FieldByName("DataOdProcedurDozodoru").SetAsDateTime(dzis);
        if (o.FieldByName("DataDoProcedurDozodoru").IsEmpty())
            o.FieldByName("DataDoProcedurDozodoru").SetAsDateTime(dzis);
        // One handler serves all five filter controls, hence the generic parameter. It catches
        // errors itself, so a failed reload is shown as a message and does not escape into the
        // control that reported the change.
        auto lista = [this](auto&) {
            try {
                WarunkiProcedurClick();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        };
        // Attached only after the defaults are in place; otherwise filling in the controls would
        // reload the list once or more before the page is ready.
        rgWarunki->OnChange = lista;
        rgRodzaj->OnChange = lista;
        dtOd->OnChange = lista;
        dtDo->OnChange = lista;
        chkTylkoBiezacy->OnChange = lista;
        PodlaczDane();
        SetTylkoPodstawoweDane(ArgsAsBoolean(0));
        // Another patient or visit made current brings its procedures
        // (once the session has finished its own work on the datasets).
        obserwatorWizyty_ = o.dmRuchPrzychodni().RuchPrzychodni.AddDataObserver([this] {
            QTimer::singleShot(0, this, [this] { WizytaZmieniona(); });
        });
    }
    TqelEditForm::Install();
    WarunkiProcedurClick();
}

// Binds the grid and every field of the edit panel to the one Historia dataset, which is why the
// panel follows the grid's current row without further code.
void TfrmProceduryDozodoru::PodlaczDane()
{
    TdmHistoria& dm = FobjPrzychodni->dmHistoria();
    TQelClientDataSet& h = dm.Historia;
    grProcedury->SetDataSet(&h);
    grProcedury->SetColumns({{"OpisDolaczeniaDoInnegoPobytu", " ", 24},
                             {"DATA", "Data", 120},
                             {"MKPM", "ICD 9", 70},
                             {"DOKASY", "NFZ", 40},
                             {"ILOSC", "Ilość", 50},
                             {"OpisProcedury", "Nazwa", 300},
                             {"NazwaZakladu", "Gdzie", 160},
                             {"OsobyNazwImie", "Kto", 160}});
    edData->SetDataSource(&h, "DATA");
    edGdzie->SetDataSource(&h, "NazwaZakladu");
    edKto->SetDataSource(&h, "OsobyNazwImie");
    edZlecenie->SetDataSource(&h, "OpisZlecenia");
    cbDoNFZ->SetLocalDictionary({"T=Tak", "N=Nie"});
    cbDoNFZ->SetDataSource(&h, "DOKASY");
    edIlosc->SetDataSource(&h, "ILOSC");
    edMKPM->SetDataSource(&h, "MKPM");
    edNazwa->SetDataSource(&h, "OpisProcedury");
    cbTyp->SetLocalDictionary(DomyslnySlownikHistorii("TypyProcedur"));
    cbTyp->SetDataSource(&h, "TYP");
    edZalaczniki->SetDataSource(&h, "Zalaczniki");
    // No dictionary is set here: UstawieniaPACS fills it from the unit's definitions. Until then
    // the box has no items and ActionListQelTestForm keeps the PACS fields hidden.
    cbTypPACS->SetDataSource(&h, "TYPPACS");
    edKluczPACS->SetDataSource(&h, "KLUCZ");
    cbEtapPACS->SetLocalDictionary(DomyslnySlownikHistorii("EtapyPACS"));
    cbEtapPACS->SetDataSource(&h, "ETAPPACS");
    edAnulowanie->SetDataSource(&h, "OpisAnulowania");
    mmUwagi->SetDataSource(&h, "UWAGI");
    // Changes in the dataset refresh the states, as they depend on the current row. The handle is
    // kept for the destructor.
    obserwator_ = h.AddDataObserver([this] { UpdateFormState(); });
}

void TfrmProceduryDozodoru::SaveFormMemory()
{
    TqelEditForm::SaveFormMemory();
    ReleaseForm(skProcedury);
    ReleaseForm(skOsoby);
}

// True leaves only the basic data and withdraws the record form, the attachments, the picture and
// DICOM. False brings back just the first two, attachments only with a connected document
// database; the other two also depend on settings and are decided in UstawieniaPACS and
// UstawieniaDICOM.
void TfrmProceduryDozodoru::SetTylkoPodstawoweDane(bool value)
{
    FTylkoPodstawoweDane = value;
    Oferuj(actOpisProcedury, !value);
    Oferuj(actZalaczniki, !value && PolaczonaBazaDokumentow);
    if (value) {
        Oferuj(actPACS, false);
        Oferuj(actDICOM, false);
    }
}

// The states only enable an action; whether the page offers it at all is
// kept apart: its button and menu item show accordingly and a hidden one
// does nothing.
void TfrmProceduryDozodoru::Oferuj(TQelAction* akcja, bool value)
{
    oferowane_[akcja] = value;
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->property("Akcja").value<QObject*>() == akcja)
            b->setVisible(value);
    for (QAction* a : grProcedury->actions())
        if (a->property("Akcja").value<QObject*>() == akcja)
            a->setVisible(value);
}

bool TfrmProceduryDozodoru::Oferowana(const QAction* akcja) const
{
    auto i = oferowane_.find(akcja);
    // An action never passed to Oferuj counts as offered, so only those with a page-level
    // condition need an entry.
    return i == oferowane_.end() || i->second;
}

void TfrmProceduryDozodoru::UstawieniaDICOM()
{
    if (!FobjPrzychodni)
        return;
    TdmZaklady zaklady(FobjPrzychodni->SystemDanych());
    zaklady.ZakladyOtworz(FobjPrzychodni->Zaklad());
    opisDICOM_ = OpisDICOM(UstawieniaProcedurStanowiska().PlikDICOM, TrimmedTextIfPresent(zaklady.Zaklady, "DANE"),
                           CurrentTextCoding() == TextCoding::Dos852);
    // Offered when the page is not limited to basic data, the document database is connected and
    // the unit's settings give a description that is not blank. The description is kept, as Dicom
    // hands it to the dialog.
    Oferuj(actDICOM, !FTylkoPodstawoweDane && PolaczonaBazaDokumentow && !Trim(opisDICOM_).empty());
    UpdateFormState();
}

void TfrmProceduryDozodoru::UstawieniaPACS()
{
    if (!FobjPrzychodni)
        return;
    TdmZaklady zaklady(FobjPrzychodni->SystemDanych());
    zaklady.ZakladyOtworz(FobjPrzychodni->Zaklad());
    definicjePACS_.SetParamText(DefinicjePACS(UstawieniaProcedurStanowiska().PlikPACS, TrimmedTextIfPresent(zaklady.Zaklady, "DANE")));
    const std::vector<std::string> slownik = SlownikPACS(definicjePACS_);
    cbTypPACS->SetLocalDictionary(slownik);
    // Without a single defined type there is nothing to open, so the picture action disappears
    // together with the PACS fields.
    Oferuj(actPACS, !slownik.empty() && !FTylkoPodstawoweDane);
    UpdateFormState();
}

// --- the list -------------------------------------------------------------------------------

void TfrmProceduryDozodoru::PokazWarunki()
{
    const int warunki = rgWarunki->ItemIndex();
    // The two dates matter only for entry 2, the chosen period, and are hidden with their labels
    // otherwise. The check box is hidden for entry 3, which lists attached procedures as well.
    for (QWidget* w : std::initializer_list<QWidget*>{dtOd, dtDo, lbOd_, lbDo_})
        w->setVisible(warunki == 2);
    chkTylkoBiezacy->setVisible(warunki != 3);
}

// The one place that reads the list: the filters, the visit observer, Install and most actions end
// here. It leaves the cursor on the last row and the selection empty, so a caller that needs
// another row must look for it afterwards.
void TfrmProceduryDozodoru::WarunkiProcedurClick()
{
    if (!FobjPrzychodni)
        return;
    PokazWarunki();
    TdmHistoria& dm = FobjPrzychodni->dmHistoria();
    // Noted before the dataset is opened. WizytaZmieniona compares with these keys, so if opening
    // fails the same visit is not tried again at every further notice.
    wykazany_ = {FobjPrzychodni->Pacjent(), FobjPrzychodni->Pobyt(), FobjPrzychodni->Wizyta()};
    dm.HistoriaOtworz(*FobjPrzychodni);
    TQelClientDataSet& h = dm.Historia;
    if (h.Active()) {
        // In this format "nn" means minutes, because "mm" already stands for the month.
        h.FieldDefByName("DATA").DisplayFormat = "yyyy-mm-dd HH:nn";
        if (!h.IsEmpty())
            h.Last();
    }
    // The selection is kept as bookmarks into the previous contents. Left in place, it would still
    // count as marked procedures for the copy action.
    grProcedury->ClearSelectedRows();
    UpdateFormState();
}

// Makes sure rows about to be added will appear in the list. Kind 4 or the period filter resets
// everything to the first entries and reloads; kind 0 with entry 3, the attached procedures, stays
// as it is. It must run before rows are added, because of that reload.
void TfrmProceduryDozodoru::UstawWarunkiBiezace()
{
    TobjPrzychodni& o = *FobjPrzychodni;
    if (o.FieldByName("RodzajProcedurDozodoru").AsInteger() != 0 ||
        o.FieldByName("WarunkiProcedurDozodoru").AsInteger() == 2) {
        rgRodzaj->SetItemIndex(0);
        rgWarunki->SetItemIndex(0);
        // The session object's fields are written directly, beside the controls, because the
        // reload below takes its conditions from them.
        o.FieldByName("RodzajProcedurDozodoru").SetAsInteger(0);
        o.FieldByName("OpisRodzajuProcedurDozodoru").SetAsString(kRodzaje[0]);
        o.FieldByName("WarunkiProcedurDozodoru").SetAsInteger(0);
        o.FieldByName("OpisWarunkowProcedurDozodoru").SetAsString(kWarunki[0]);
        chkTylkoBiezacy->setChecked(true);
        o.FieldByName("TylkoProceduryBiezacegoDozodoru").SetAsBoolean(true);
        WarunkiProcedurClick();
    }
    // The grid has a filter of its own, separate from the conditions above, so it is closed even
    // when nothing had to be reset.
    grProcedury->CloseFilter();
}

void TfrmProceduryDozodoru::PoZmianieZapisanej(std::int64_t klucz)
{
    // The reload comes first because it moves the cursor to the last row; only then can the wanted
    // key be located. A key of 0 skips the search.
    WarunkiProcedurClick();
    if (klucz > 0)
        FobjPrzychodni->dmHistoria().Historia.Locate("KLUCZ", {Variant(klucz)});
    UpdateFormState();
}

void TfrmProceduryDozodoru::DodajListe(const std::string& lista) { DodajProcedury(*FobjPrzychodni, lista); }

void TfrmProceduryDozodoru::Powiadom() { FobjPrzychodni->Powiadom(); }

// Adds the procedure whose symbol was typed, by running the same action as the button. A blank
// symbol or an action that is not enabled ends it without a message.
void TfrmProceduryDozodoru::SymbolWpisany(const std::string& symbol)
{
    if (Trim(symbol).empty() || !FobjPrzychodni)
        return;
    // The states are refreshed before the test, so that it judges the present situation and not
    // that of the last refresh.
    UpdateFormState();
    if (!actNowaProcedura->isEnabled())
        return;
    std::int64_t klucz = 0;
    {
        // The inner block ends the object's life right after the search, before the action below
        // can open a form or ask a question.
        Klepsydra k;
        klucz = ProceduraWgSymbolu(FobjPrzychodni->SystemDanych(), symbol);
    }
    // The same database action as a look-up's choice: its transaction, its
    // listeners told after the commit.
    wpisanaProcedura_ = klucz;
    try {
        actNowaProcedura->Execute();
    } catch (...) {
        // Cleared on failure as well as on success. The action may end before it has used the key,
        // and a key left behind would be added at the next click without asking.
        wpisanaProcedura_ = 0;
        throw;
    }
    wpisanaProcedura_ = 0;
}

bool TfrmProceduryDozodoru::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edSymbol) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            const bool modyfikator = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            // Only a plain Enter starts the search; with Shift, Ctrl or Alt it is passed on like
            // any other key. The handled Enter is reported as consumed, so nothing further reacts
            // to it.
            if (enter && !modyfikator) {
                try {
                    SymbolWpisany(edSymbol->text().toStdString());
                } catch (const std::exception& e) {
                    // The list is read again before the message appears, so the user sees the
                    // stored rows behind it and not a half-added one.
                    WarunkiProcedurClick();
                    ShowActionError(e);
                }
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The symbol is cleared when the field loses focus, but the event still goes on to the
            // base class.
            edSymbol->clear();
        }
    }
    return TqelEditForm::eventFilter(watched, event);
}

// Turns the selected rows into the text that DodajProcedury takes. The cursor has to visit each
// row to read it, so the current position is remembered and restored and the controls are silenced
// meanwhile. Without a current row the result is empty.
std::string TfrmProceduryDozodoru::ListaZaznaczonych()
{
    TQelClientDataSet& h = FobjPrzychodni->dmHistoria().Historia;
    std::string lista;
    if (!JestWiersz(h))
        return lista;
    const TBookmark biezacy = h.GetBookmark();
    h.DisableControls();
    try {
        for (TBookmark b : grProcedury->SelectedBookmarks()) {
            // A bookmark that no longer points to a row is skipped and the rest are still copied.
            if (!h.BookmarkValid(b))
                continue;
            h.GotoBookmark(b);
            // An empty quantity is read as 0, and anything not above zero is entered as 1: null or
            // -2 gives 1, while 2.5 stays 2.5.
            const double ilosc = h.FieldByName("ILOSC").IsNull() ? 0 : h.FieldByName("ILOSC").AsFloat();
            lista += PozycjaListyProcedur(FieldIntIfPresent(h, "PROCEDURA"), ilosc > 0 ? ilosc : 1);
        }
        if (h.BookmarkValid(biezacy))
            h.GotoBookmark(biezacy);
    } catch (...) {
        // Controls must be enabled again on this path too, otherwise the grid would stay frozen
        // after an error.
        h.EnableControls();
        throw;
    }
    h.EnableControls();
    return lista;
}

void TfrmProceduryDozodoru::WyczyscZaznaczone()
{
    grProcedury->ClearSelectedRows();
    UpdateFormState();
}

// Puts the chosen person into the current row without saving it; the change waits for actZapisz or
// actAnuluj like one typed by hand. Nothing happens without a row or with a key of zero or less.
void TfrmProceduryDozodoru::WykonawcaWybrany(std::int64_t osoba)
{
    TQelClientDataSet& h = FobjPrzychodni->dmHistoria().Historia;
    if (!JestWiersz(h) || osoba <= 0)
        return;
    // Edit is called only from browse state, so a row already being edited or inserted simply
    // takes the value along with its other changes.
    if (h.State() == TDataSetState::dsBrowse)
        h.Edit();
    h.FieldByName("OSOBA").SetAsInteger(osoba);
    UpdateFormState();
}

void TfrmProceduryDozodoru::Dicom()
{
    std::string pliki;
    try {
        FormRef<TqelForm> dialog;
        FormOptions opcje;
        opcje.modal = true;
        opcje.masterForm = this;
        opcje.paramObject = FobjPrzychodni;
        opcje.args = {Arg(opisDICOM_)};
        // The dialog hands the received files back in its property
        // "PlikiDICOM", one path per line.
        opcje.onDialogResult = [&pliki](QDialog& d) { pliki = d.property("PlikiDICOM").toString().toStdString(); };
        // Giving up in the dialog ends here, and the attachments window is not opened.
        if (!ExecuteFormByName("TdlgDicomServer", dialog, opcje, "DICOM"))
            return;
        OtworzZalacznikiHistorii(FobjPrzychodni->dmHistoria(), this, FobjPrzychodni, stany_.CANEDIT, pliki);
    } catch (const SilentAbort&) {
        // Caught ahead of the general handler so that a quiet cancellation stays quiet; other
        // exceptions get the DICOM text in front of their own message.
        throw;
    } catch (const std::exception& e) {
        throw Error(std::string("Brak obsługi DICOM na tym komputerze\n\r") + e.what());
    }
    UpdateFormState();
}

// --- states ---------------------------------------------------------------------------------

void TfrmProceduryDozodoru::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    DaneStanowProcedur d;
    StanyPACS pacs;
    // Before Install there is no session object; the states are then derived from the default
    // values, and the PACS states are forced to false below.
    if (FobjPrzychodni) {
        TobjPrzychodni& o = *FobjPrzychodni;
        TQelClientDataSet& h = o.dmHistoria().Historia;
        TQelClientDataSet& rp = o.dmRuchPrzychodni().RuchPrzychodni;
        d.Obiekt = true;
        d.WizytaDostepna = o.WizytaDostepna();
        d.JestWiersz = JestWiersz(h);
        d.JestPacjent = o.Pacjent() > 0;
        d.JestWizyta = JestWiersz(rp);
        d.Edycja = Editing(h);
        d.EdycjaDozodoru = o.EdycjaDozodoru();
        d.AnulowanaProcedura = TrimmedTextIfPresent(h, "ANULOWANO") == "T";
        d.AnulowanaWizyta = TrimmedTextIfPresent(rp, "ANULOWANO") == "T";
        // All three keys must match. A row of stay 7, unit 2, visit 9 is not current while visit
        // 10 is open, even though the stay is the same, so it cannot be edited or deleted here.
        d.Biezaca = FieldIntIfPresent(h, "POBYT") == o.Pobyt() && FieldIntIfPresent(h, "ZAKLAD") == o.Zaklad() &&
                    FieldIntIfPresent(h, "WIZYTA") == o.Wizyta();
        d.EdycjaZewnetrzna = EdycjaZewnetrzna;
        d.BlokadaZewnetrzna = BlokadaZewnetrzna;
        d.DolaczoneWarunki = o.FieldByName("WarunkiProcedurDozodoru").AsInteger() == 3;
        d.Zaznaczone = grProcedury->SelectedCount() > 0;
        d.PrawoEdycji = GetUserState("EDIT");
        d.SaZalaczniki = FieldIntIfPresent(h, "GRAFIKA") > 0;
        // Without a row the PACS states keep their defaults, so nothing remains from the row shown
        // before.
        if (d.JestWiersz)
            pacs = WyliczStanyPACS(TrimmedTextIfPresent(h, "TYPPACS"), TrimmedTextIfPresent(h, "ETAPPACS"), definicjePACS_);
    }
    // Kept as a member because the attachments window is later told from it whether editing is
    // allowed.
    stany_ = WyliczStanyProcedur(d);
    SetSystemState("WIZYTADOSTEPNA", stany_.WIZYTADOSTEPNA);
    // False values are set as well as true ones, so a state that held for the previous row is
    // withdrawn at the next refresh.
    const std::pair<const char*, bool> stany[] = {
        {"SAPROCEDURYPACJENTA", stany_.SAPROCEDURYPACJENTA},
        {"JESTPACJENT", stany_.JESTPACJENT},
        {"JESTWIZYTA", stany_.JESTWIZYTA},
        {"EDIT", stany_.EDIT},
        {"DOZODOREDIT", stany_.DOZODOREDIT},
        {"ANULOWANAPROCEDURA", stany_.ANULOWANAPROCEDURA},
        {"ANULOWANAWIZYTA", stany_.ANULOWANAWIZYTA},
        {"BIEZACA", stany_.BIEZACA},
        {"EDYCJAZEWNETRZNA", stany_.EDYCJAZEWNETRZNA},
        {"BLOKADAZEWNETRZNA", stany_.BLOKADAZEWNETRZNA},
        {"PROCEDURYDONFZ", stany_.PROCEDURYDONFZ},
        {"ISDATA", stany_.ISDATA},
        {"ZAZNACZONOPROCEDURY", stany_.ZAZNACZONOPROCEDURY},
        {"CANEDIT", stany_.CANEDIT},
        {"ZALACZNIKI", stany_.ZALACZNIKI},
        {"DICOM", stany_.DICOM},
        {"PACSOBSLUGIWANE", d.Obiekt && pacs.Obslugiwane},
        {"PACSNOWE", d.Obiekt && pacs.Nowe},
        {"PACSROBOCZO", d.Obiekt && pacs.Robocze},
        {"PACSSADANE", d.Obiekt && pacs.Sadane},
        {"PACSZATWIERDZONE", d.Obiekt && pacs.Zatwierdzone},
        {"PACSAGFA", d.Obiekt && pacs.Agfa},
    };
    for (const auto& [nazwa, wartosc] : stany)
        SetFormState(nazwa, wartosc);
    btnKto->setVisible(stany_.PrzyciskWykonawcy);
    // The PACS fields need both a filled type dictionary and a row whose type is supported; the
    // six controls, labels included, appear and disappear together.
    const bool pacsWidoczny = cbTypPACS->count() > 0 && pacs.Obslugiwane;
    for (QWidget* w :
         std::initializer_list<QWidget*>{lbPACS, cbTypPACS, edKluczPACS, cbEtapPACS, lbKluczPACS_, lbEtapPACS_})
        w->setVisible(pacsWidoczny);
}

} // namespace qel
