/*
 * Adapts the office's procedures form to a room that carries out orders: it puts the order's pages
 * above the list, splits the record into tabs, and adds actions that record an ordered item, open
 * the vaccination card and exchange studies with the imaging system. The constructor builds the
 * widgets, Install binds them once to the datasets, and SetUserRights applies the room's group.
 * From then on data observers call UpdateFormState, and ActionListQelTestForm reloads the order's
 * items, moves them along with the current record and sets the states the actions depend on.
 */
#include "fProceduryZuzuzed.h"

#include "GrupaZakladuFormatki.h"
#include "PolaRekordu.h"
#include "ProceduryDozodoru.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "ZapytanieSystemu.h"
#include "BadaniePACS.h"
#include "dHistoria.h"
#include "fHistoriaTemplate.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "sPobytyPacjenta.h"

#include <functional>

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>

namespace qel::zuzuzed {

namespace {

using rekord::JestWiersz;
using rekord::NowePole;

const std::vector<std::string> kWarunki = {"Bieżące", "Wszystko", "Za okres"};

// The office page's actions a room does without: joining procedures of
// other units to the settlement.
bool PozaPokojem(const qel::TfrmProceduryDozodoru& f, const QObject* akcja)
{
    return akcja == f.actDolaczObca || akcja == f.actOdlaczObca;
}

} // namespace

TfrmProceduryDozodoru::TfrmProceduryDozodoru(QWidget* parent) : qel::TfrmProceduryDozodoru(parent)
{
    setObjectName("frmProceduryZuzuzed");
    setWindowTitle(QString::fromUtf8(kTytul));
    // "Bieżące", "Wszystko", "Za okres": no kind, no joined procedures.
    rgWarunki->SetItems(kWarunki);
    // Hidden before UtworzStronyRekordu measures the filter panel, so that the width worked out
    // there leaves the kinds out.
    rgRodzaj->hide();
    chkTylkoBiezacy->hide();

    // The patient's line above everything.
    auto* linia = new QHBoxLayout;
    lbPacjent_ = new QLabel(Client());
    lbPacjent_->setObjectName("lbPacjent");
    lbPesel_ = new QLabel(Client());
    lbPesel_->setObjectName("lbPesel");
    linia->addWidget(lbPacjent_, 1);
    linia->addWidget(lbPesel_);
    ClientLayout()->insertLayout(0, linia);

    // The first two calls depend on their order: UtworzStronyRekordu sets a height on the order's
    // tabs and counts on finding them first in the splitter.
    UtworzStronyZlecenia();
    UtworzStronyRekordu();
    UtworzAkcjePokoju();
}

TfrmProceduryDozodoru::~TfrmProceduryDozodoru()
{
    // The datasets are members of the visit's modules and may outlive the form. The grid is a
    // child widget, destroyed only later by the QWidget destructor, and the observers' lambdas
    // hold this pointer, so both are detached while the form is still whole.
    grWykaz_->SetDataSet(nullptr);
    for (auto [ds, id] : obserwatorzy_)
        ds->RemoveDataObserver(id);
    ZamknijFormatki();
    if (skBadaniaPACS_)
        ReleaseForm(skBadaniaPACS_);
}

void TfrmProceduryDozodoru::UtworzStronyZlecenia()
{
    auto* podzial = findChild<QSplitter*>("spProcedury");
    stronyZlecenia_ = new QTabWidget(podzial);
    stronyZlecenia_->setObjectName("pcZlecenie");
    auto* opis = new QWidget(stronyZlecenia_);
    opis->setObjectName("tsOpisZlecenia");
    auto* pola = new QFormLayout(opis);
    // Install finds these fields by object name to bind them, so a name changed or removed here
    // has to change in its list too.
    for (auto [nazwa, etykieta] : std::initializer_list<std::pair<const char*, const char*>>{
             {"edZlcData", "Wystawiono"},
             {"edZlcZaklad", "Zlecający"},
             {"edZlcOsoba", "Osoba zlecająca"},
             {"edZlcNaKiedy", "Na kiedy"},
             {"edZlcWykZaklad", "Wykonujący"},
             {"edZlcWykOsoba", "Osoba wykonująca"},
             {"edZlcChoroba", "Rozpoznanie ICD-10"},
             {"edZlcOpisChoroby", ""},
             {"edZlcWykData", "Data wykonania"},
             {"edZlcUwagi", "Uwagi"}})
        pola->addRow(QString::fromUtf8(etykieta), NowePole(opis, nazwa, true));
    stronyZlecenia_->addTab(opis, QStringLiteral("Opis zlecenia"));
    grWykaz_ = new TQelDBGrid(stronyZlecenia_);
    grWykaz_->setObjectName("WykazProcedur");
    // Without edit triggers a double click opens no cell editor and is left to the handler below.
    grWykaz_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stronyZlecenia_->addTab(grWykaz_, QStringLiteral("Procedury do wykonania"));
    // A splitter appends a new child at its end; index 0 moves the tabs above the list.
    podzial->insertWidget(0, stronyZlecenia_);
    // A double click records the item as "Ze zlecenia" does, without asking.
    connect(grWykaz_, &QAbstractItemView::doubleClicked, this, [this] {
        if (!actZeZlecenia->isEnabled())
            return;
        // The BeforeTransaction handler of actZeZlecenia reads this property to skip its question.
        // It is reset on success and on an exception alike, as a leftover true would let the next
        // press of the button record a procedure unasked.
        actZeZlecenia->setProperty("BezPytania", true);
        try {
            actZeZlecenia->trigger();
        } catch (...) {
            actZeZlecenia->setProperty("BezPytania", false);
            throw;
        }
        actZeZlecenia->setProperty("BezPytania", false);
    });
}

void TfrmProceduryDozodoru::UtworzStronyRekordu()
{
    auto* podzial = findChild<QSplitter*>("spProcedury");
    const int indeks = podzial->indexOf(pnlEdycja);
    // Has no parent yet, because QSplitter::replaceWidget refuses a widget that is already its
    // child. The call also leaves pnlEdycja without a parent, and setWidget below gives it an
    // owner again.
    stronyRekordu_ = new QTabWidget;
    stronyRekordu_->setObjectName("pcProcedura");
    podzial->replaceWidget(indeks, stronyRekordu_);
    // The basic data scroll when the docked page is short.
    auto* przewijanie = new QScrollArea(stronyRekordu_);
    przewijanie->setObjectName("sbDanePodstawowe");
    przewijanie->setWidgetResizable(true);
    przewijanie->setFrameShape(QFrame::NoFrame);
    przewijanie->setWidget(pnlEdycja);
    stronyRekordu_->addTab(przewijanie, QStringLiteral("Dane podstawowe"));
    // The notes get their own page.
    for (QLabel* l : pnlEdycja->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Uwagi"))
            l->hide();
    // Links each page it makes to actCanEdit, so the page follows the same conditions as the
    // record's editing; a page added without it would miss that.
    auto strona = [this](const char* nazwa, const char* tytul) {
        auto* w = new QWidget(stronyRekordu_);
        w->setObjectName(nazwa);
        stronyRekordu_->addTab(w, QString::fromUtf8(tytul));
        actCanEdit->LinkControl(w);
        return w;
    };
    stronaEkspozycji_ = strona("tsEkspozycja", "Opis ekspozycji");
    auto* ekspozycja = new QFormLayout(stronaEkspozycji_);
    ekspozycja->addRow(QStringLiteral("Ilość ekspozycji"), NowePole(stronaEkspozycji_, "edIlEkspozycji", false));
    auto* opis = new TQelDBMemo(stronaEkspozycji_);
    opis->setObjectName("mmOpisEkspozycji");
    ekspozycja->addRow(QStringLiteral("Opis ekspozycji"), opis);
    stronaSzczepionki_ = strona("tsSzczepionka", "Dane szczepionki");
    auto* szczepionka = new QFormLayout(stronaSzczepionki_);
    szczepionka->addRow(QStringLiteral("Nazwa"), NowePole(stronaSzczepionki_, "edSzczNazwa", false));
    szczepionka->addRow(QStringLiteral("Seria"), NowePole(stronaSzczepionki_, "edSzczSeria", false));
    szczepionka->addRow(QStringLiteral("Data ważności"), NowePole(stronaSzczepionki_, "edSzczWaznosc", false));
    QWidget* uwagi = strona("tsUwagi", "Uwagi / opis procedury");
    auto* uwagiL = new QVBoxLayout(uwagi);
    mmUwagi->setParent(uwagi);
    uwagiL->addWidget(mmUwagi);

    // The order, the list and the record share the height; the filter
    // panel, without the office's kinds, is as wide as it needs.
    podzial->setStretchFactor(0, 1);
    // Indices 0, 1 and 2 are the order, the list and the record, so spare height is shared 1 : 2 :
    // 2; of 500 extra pixels they get about 100, 200 and 200.
    podzial->setStretchFactor(1, 2);
    podzial->setStretchFactor(2, 2);
    stronyZlecenia_->setMinimumHeight(110);
    stronyRekordu_->setMinimumHeight(200);
    if (auto* filtr = findChild<QScrollArea*>("sbFiltr")) {
        pnlFiltr->adjustSize();
        // The scroll bar's width is added so that the bar, when shown, takes no room from the
        // panel: a 240 pixel panel and a 16 pixel bar give 256. Equal minimum and maximum then fix
        // the width.
        const int szerokosc = pnlFiltr->sizeHint().width() + filtr->verticalScrollBar()->sizeHint().width();
        filtr->setMinimumWidth(szerokosc);
        filtr->setMaximumWidth(szerokosc);
    }
}

void TfrmProceduryDozodoru::UtworzAkcjePokoju()
{
    // Ends inside the [FORM] section with a line break, so further form states can be appended
    // before [USER] is opened, as actZeZlecenia does with PROCEDURADOWYKONANIA.
    const char* const kStany = "[FORM]\nJESTPACJENT\nJESTWIZYTA\n!DOZODOREDIT\n!ANULOWANAWIZYTA\n!EDYCJAZEWNETRZNA\n"
                               "!BLOKADAZEWNETRZNA\n";
    actZeZlecenia = new TQelDBAction(QStringLiteral("Ze zlecenia"), ActionList());
    actZeZlecenia->SetActionStates(std::string(kStany) + "PROCEDURADOWYKONANIA\n[USER]\nEDIT");
    actZeZlecenia->BeforeTransaction = [this](TQelDBAction& a) {
        // The items' page comes to the front before the question, so the user sees which item is
        // meant. A refusal leaves by SilentAbort and nothing is recorded.
        stronyZlecenia_->setCurrentIndex(1);
        if (!a.property("BezPytania").toBool() && !AskYesNo("Czy zarejestrować wykonanie procedury ?"))
            throw SilentAbort();
    };
    actZeZlecenia->InsideTransaction = [this](TQelDBAction&) {
        // The list is set to its current conditions before the item is recorded. The key of the
        // new record is kept in historiaWykazu_ for AfterCommit.
        UstawWarunkiBiezace();
        historiaWykazu_ = ProceduraZeZlecenia(*ObiektPrzychodni(), *Zlecenie(), DefinicjePACSForm());
    };
    actZeZlecenia->AfterCommit = [this](TQelDBAction&) {
        // Copied first, because WarunkiProcedurClick can lead to ActionListQelTestForm, which
        // overwrites historiaWykazu_ with the key of whatever record is current. The copy lets
        // Locate put the list on the new record.
        const std::int64_t klucz = historiaWykazu_;
        WarunkiProcedurClick();
        ObiektPrzychodni()->dmHistoria().Historia.Locate("KLUCZ", {Variant(klucz)});
        UpdateFormState();
        ObiektPrzychodni()->Powiadom();
    };
    actZeZlecenia->AfterRollback = [this](TQelDBAction&) {
        // An item left in edit state by the failed recording is cancelled, so that it does not go
        // on showing values the database has rolled back; the list is then read again.
        if (TdmZlecenia* z = Zlecenie(); z && Editing(z->Procedury_zlecenia))
            z->Procedury_zleceniaAnuluj();
        WarunkiProcedurClick();
    };

    UtworzAkcjePACS();

    actKartaSzczepien = new TQelAction(QStringLiteral("Z Karty szczepień"), ActionList());
    actKartaSzczepien->SetActionStates(std::string(kStany) + "[USER]\nEDIT");
    // The card's pointer is kept in FKartaSzczepien, through which ZamknijFormatki can release it
    // when this form goes first.
    actKartaSzczepien->OnExecute = [this](TQelAction&) {
        FormOptions opcje;
        opcje.masterForm = this;
        opcje.releaseAfterClose = true;
        opcje.paramObject = ObiektPrzychodni();
        opcje.args = {Arg('Z')};
        ExecuteFormByName("TfrmKartaSzczepien", FKartaSzczepien, opcje, "Karta szczepień");
    };

    // Deleting: the order item the record performed is free again; a study
    // with data in the imaging system is asked about twice.
    actUsun->SetActionStates("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\n!EDIT\nBIEZACA\n!ANULOWANAWIZYTA\n"
                             "!ANULOWANAPROCEDURA\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!PACSZATWIERDZONE\n"
                             "[USER]\nEDIT");
    // The conditions of deleting without !EDIT, because the fields must stay open while the record
    // is being edited.
    actCanEdit->SetActionStates("[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nISDATA\nBIEZACA\n!ANULOWANAWIZYTA\n"
                                "!ANULOWANAPROCEDURA\n!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!PACSZATWIERDZONE\n"
                                "[USER]\nEDIT");
    // The capture copies the office's handler before the assignment replaces it. Reading
    // actUsun->BeforeTransaction inside the body instead would make the lambda call itself without
    // end. The two handlers below are wrapped in the same way.
    actUsun->BeforeTransaction = [this, przed = actUsun->BeforeTransaction](TQelDBAction& a) {
        przed(a);
        if (GetFormState("PACSSADANE") &&
            !AskYesNo("Dla procedury istnieją dane w systemie PACS\n\rCzy na pewno usunąć dane procedury z systemu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this, usun = actUsun->InsideTransaction](TQelDBAction& a) {
        // The order's item is freed before the office's deletion, while KluczHistorii still gives
        // the key of the record about to go.
        if (TdmZlecenia* z = Zlecenie())
            ZwolnijPozycjeZlecenia(*z, ObiektPrzychodni()->dmHistoria().KluczHistorii());
        usun(a);
    };
    actUsun->AfterRollback = [this, wroc = actUsun->AfterRollback](TQelDBAction& a) {
        // The edit of the order's item is cancelled first, then the office's own clean-up runs.
        if (TdmZlecenia* z = Zlecenie(); z && Editing(z->Procedury_zlecenia))
            z->Procedury_zleceniaAnuluj();
        wroc(a);
    };

    // "Ze zlecenia" after "szu&Kaj" on the side panel.
    if (auto* panel = findChild<QVBoxLayout*>("pnlPrzyciski")) {
        auto* b = new QPushButton(actZeZlecenia->text(), this);
        b->setObjectName("btnZeZlecenia");
        actZeZlecenia->LinkControl(b);
        // The property ties a button or menu item to its action; the menu loop below reads it to
        // find the items a room does without.
        b->setProperty("Akcja", QVariant::fromValue<QObject*>(actZeZlecenia));
        connect(b, &QPushButton::clicked, actZeZlecenia, &QAction::trigger);
        panel->insertWidget(1, b);
    }
    // The pop-up menu: the office's without what a room does without, the
    // order and the vaccination card after "Nowa procedura".
    for (QAction* a : grProcedury->actions())
        if (PozaPokojem(*this, a->property("Akcja").value<QObject*>()))
            grProcedury->removeAction(a);
    // Read again after the removals, so index 1 is the item that is second now. Both new items go
    // in before it and so keep the loop's order; with fewer than two items przed is null and
    // insertAction appends.
    const QList<QAction*> pozycje = grProcedury->actions();
    QAction* przed = pozycje.size() > 1 ? pozycje[1] : nullptr;
    for (TQelCustomAction* akcja : {static_cast<TQelCustomAction*>(actZeZlecenia),
                                    static_cast<TQelCustomAction*>(actKartaSzczepien)}) {
        auto* a = new QAction(akcja->text(), grProcedury);
        a->setProperty("Akcja", QVariant::fromValue<QObject*>(akcja));
        connect(a, &QAction::triggered, akcja, &QAction::trigger);
        // The menu item is a separate QAction, so the enabled state has to be copied over at each
        // change.
        connect(akcja, &QAction::changed, a, [a, akcja] { a->setEnabled(akcja->isEnabled()); });
        grProcedury->insertAction(przed, a);
    }
}

// Builds the panel with the search and the three message actions and gathers these four in
// akcjePACS_, because Oferuj offers or withdraws them together. actPACSCanEdit stays out of that
// list, being a switch without a button.
void TfrmProceduryDozodoru::UtworzAkcjePACS()
{
    // The panel "PACS" below the record's imaging lines, shown with them.
    pnlPACS_ = new QWidget(pnlEdycja);
    pnlPACS_->setObjectName("pnlPACS");
    auto* wiersz = new QHBoxLayout(pnlPACS_);
    wiersz->setContentsMargins(0, 0, 0, 0);
    // rowCount() used as the row index adds a new last row: with rows 0 to 7 taken the panel gets
    // row 8, across three columns.
    if (auto* siatka = qobject_cast<QGridLayout*>(pnlEdycja->layout()))
        siatka->addWidget(pnlPACS_, siatka->rowCount(), 0, 1, 3);
    actPACSSzukaj = new TQelAction(QStringLiteral("Szukaj"), ActionList());
    actPACSSzukaj->setObjectName("actPACSSzukaj");
    actPACSSzukaj->setToolTip(QStringLiteral("Szukaj badania PACS"));
    actPACSSzukaj->SetActionStates("[FORM]\n!EDIT");
    actPACSSzukaj->OnExecute = [this](TQelAction&) { SzukajBadania(); };
    {
        auto* b = new QPushButton(actPACSSzukaj->text(), pnlPACS_);
        b->setObjectName("btnactPACSSzukaj");
        actPACSSzukaj->LinkControl(b);
        b->setProperty("Akcja", QVariant::fromValue<QObject*>(actPACSSzukaj));
        connect(b, &QPushButton::clicked, actPACSSzukaj, &QAction::trigger);
        wiersz->addWidget(b);
        akcjePACS_.push_back(actPACSSzukaj);
    }
    // The type list has a switch of its own, so the record panel's leaves
    // it alone: editable where the record is (CANEDIT) and the study new.
    actPACSCanEdit = new TQelAction(QString(), ActionList());
    actPACSCanEdit->setObjectName("actPACSCanEdit");
    actPACSCanEdit->SetActionStates("[FORM]\nCANEDIT\nPACSNOWE\n[USER]\nEDIT");
    // The type list follows this switch in its read-only state alone; its visibility and enabled
    // state are not touched by it.
    actPACSCanEdit->SetAlterReadOnly(true);
    actPACSCanEdit->SetAlterVisible(false);
    actPACSCanEdit->SetAlterEnabled(false);
    actPACSCanEdit->LinkControl(cbTypPACS);
    // Each writes its messages into the exchange's output folder, then the
    // record's stage is set through the history module.
    auto akcja = [this](const char* tytul, const char* nazwa, const char* stany, const char* pytanie,
                        std::function<std::string()> zapis, std::function<std::string(const std::string&)> komunikat) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        // The handler keeps pytanie as a bare pointer for as long as the action lives, so callers
        // have to pass string literals, not the text of a temporary string.
        a->OnExecute = [this, pytanie, zapis = std::move(zapis), komunikat = std::move(komunikat)](TQelAction&) {
            if (!AskYesNo(pytanie))
                return;
            biezacyPACS_.Wybierz(DefinicjePACSForm(),
                                 TrimmedTextIfPresent(ObiektPrzychodni()->dmHistoria().Historia, "TYPPACS"));
            // An empty stage means there is nothing to record: the record keeps its stage and no
            // message appears. An exception from zapis leaves the record alone as well, since the
            // stage is written only after it returns.
            const std::string etap = zapis();
            if (etap.empty())
                return;
            hl7::WidokHistoriiHL7 widok(ObiektPrzychodni()->dmHistoria());
            hl7::ZmianaBadaniaHL7 zmiana;
            zmiana.etap = etap;
            widok.Zmien(zmiana);
            UpdateFormState();
            InfoMessage(komunikat(etap));
        };
        auto* b = new QPushButton(a->text(), pnlPACS_);
        b->setObjectName(QStringLiteral("btn") + nazwa);
        a->LinkControl(b);
        b->setProperty("Akcja", QVariant::fromValue<QObject*>(a));
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        pnlPACS_->layout()->addWidget(b);
        akcjePACS_.push_back(a);
        return a;
    };
    // Called at the moment an action runs, so it gives the key of the record current then, not of
    // the one current when the form was built.
    auto klucz = [this] { return ObiektPrzychodni()->dmHistoria().KluczHistorii(); };
    actPACSRejestruj = akcja(
        "Rejestruj", "actPACSRejestruj", "[FORM]\nCANEDIT\nPACSNOWE\n!EDIT\nPACSOBSLUGIWANE\n[USER]\nEDIT",
        "Czy zarejestrować badanie w systemie PACS ?",
        [this, klucz] { return hl7::RejestrujBadaniePACS(ObiektPrzychodni()->SystemDanych(), DefinicjePACSForm(), klucz()); },
        [](const std::string&) { return std::string("Zarejestrowano"); });
    // Shared by sending and approving, which differ only in their question and in the last
    // argument of WyslijOpisPACS. Where registering needs PACSNOWE they need PACSROBOCZO, and
    // PACSAGFA besides.
    const char* const kStanyOpisu = "[FORM]\nCANEDIT\nPACSROBOCZO\n!EDIT\nPACSOBSLUGIWANE\nPACSAGFA\n[USER]\nEDIT";
    // The text depends on the stage that came back, not on the button pressed: "R" reports an
    // approved description, any other non-empty stage a working one.
    auto opis = [](const std::string& etap) {
        return std::string(etap == "R" ? "Opis przesłany i zatwierdzony" : "Opis przesłany roboczo");
    };
    actPACSWyslij = akcja(
        "Wyślij opis", "actPACSWyslij", kStanyOpisu, "Czy przesłać opis badania do systemu PACS ?",
        [this, klucz] { return hl7::WyslijOpisPACS(ObiektPrzychodni()->SystemDanych(), DefinicjePACSForm(), klucz(), false); }, opis);
    actPACSZatwierdz = akcja(
        "Zatwierdź", "actPACSZatwierdz", kStanyOpisu,
        "Czy zatwierdzić badanie w systemie PACS ?\n\rPo zatwierdzeniu zmiany nie będą możliwe",
        [this, klucz] { return hl7::WyslijOpisPACS(ObiektPrzychodni()->SystemDanych(), DefinicjePACSForm(), klucz(), true); }, opis);
    // The picture of every kind, the ALTRS one too, on the same panel.
    if (auto* b = findChild<QPushButton*>("btnPACS"))
        wiersz->addWidget(b);
    actPACS->OnExecute = [this](TQelAction& a) {
        // An action that is not offered does nothing, even if something still triggers it.
        if (!Oferowana(&a))
            return;
        biezacyPACS_.Wybierz(DefinicjePACSForm(),
                             TrimmedTextIfPresent(ObiektPrzychodni()->dmHistoria().Historia, "TYPPACS"));
        PokazZdjecieHistorii(ObiektPrzychodni()->dmHistoria(), DefinicjePACSForm(), true);
    };
    wiersz->addStretch(1);
    // Withdrawn from the start; a later Oferuj call for actPACS brings them in together with the
    // panel.
    for (TQelAction* a : akcjePACS_)
        Oferuj(a, false);
}

// Lets the user pick a study, then moves the program to its visit and the list to its record. The
// order counts: the record can be located only once the list holds the procedures of the chosen
// visit.
void TfrmProceduryDozodoru::SzukajBadania()
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj)
        return;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.paramObject = obj;
    WizytaZListy wybrana;
    std::int64_t badanie = 0;
    // The keys are copied out of the search form's current row here, so nothing is read from that
    // form afterwards. The lambda captures local variables by reference, which holds because the
    // form is modal and ends before this method does.
    o.onSetResult = [&wybrana, &badanie](TqelForm& form) {
        auto* sk = qobject_cast<TskBadaniaPACS*>(&form);
        TQelClientDataSet* ds = sk ? sk->DataSet() : nullptr;
        if (!ds || !JestWiersz(*ds))
            return;
        wybrana.pacjent = FieldIntIfPresent(*ds, "PACJENT");
        wybrana.pobyt = FieldIntIfPresent(*ds, "POBYT");
        wybrana.wizyta = FieldIntIfPresent(*ds, "WIZYTA");
        badanie = FieldIntIfPresent(*ds, "KLUCZ");
    };
    // A search closed without a choice, or a row without a patient, changes nothing.
    if (!ExecuteForm(skBadaniaPACS_, o) || wybrana.pacjent <= 0)
        return;
    // In a window other than TprgDozodor no visit is switched, and the study is looked for among
    // the procedures of the visit at hand.
    if (auto* okno = qobject_cast<TprgDozodor*>(window()))
        okno->WizytaWybrana(wybrana);
    // The visit's procedures listed now (not after the session's own work),
    // so that the study's record becomes the current one.
    WarunkiProcedurClick();
    if (TQelClientDataSet& h = obj->dmHistoria().Historia; h.Active())
        h.Locate("KLUCZ", {Variant(badanie)});
    UpdateFormState();
}

void TfrmProceduryDozodoru::Oferuj(TQelAction* akcja, bool value)
{
    // The office's picture action stands for the whole imaging side: its
    // offer (a definition exists) is the offer of the room's PACS actions.
    if (akcja == actPACS && pnlPACS_) {
        // Done at each call for actPACS, whether the offer is given or withdrawn, so that neither
        // the chosen imaging type nor a search form from before stays in use.
        biezacyPACS_.Zwolnij();
        if (skBadaniaPACS_)
            ReleaseForm(skBadaniaPACS_);
        pnlPACS_->setVisible(value);
        for (TQelAction* a : akcjePACS_)
            qel::TfrmProceduryDozodoru::Oferuj(a, value);
    }
    // The two joining actions stay withdrawn even when the base form offers them: for
    // actDolaczObca a value of true becomes false here.
    qel::TfrmProceduryDozodoru::Oferuj(akcja, value && !PozaPokojem(*this, akcja));
}

// Null both without a visit object and without a current order module, so callers need to test one
// pointer only.
TdmZlecenia* TfrmProceduryDozodoru::Zlecenie() const
{
    return ObiektPrzychodni() ? ObiektPrzychodni()->dmZlecenieBiezace() : nullptr;
}

void TfrmProceduryDozodoru::Install()
{
    // Asked before the base call, after which Installed() could no longer tell a first run from a
    // repeated one. The rest must run once, since a second pass would add each observer again.
    const bool pierwsza = !Installed();
    qel::TfrmProceduryDozodoru::Install();
    if (!pierwsza || !ObiektPrzychodni())
        return;
    // The viewer's login falls back to the program user's login id; the
    // session keeps no password once it is attached, so none is handed on.
    if (TQelProgram* program = TQelProgram::Current())
        biezacyPACS_.UstawLogowanieAgfa({&program->IniFile(), program->UserId(), {}});
    // The names on the left are the object names given when the pages were built, those on the
    // right the dataset's fields; both must match exactly.
    TQelClientDataSet& h = ObiektPrzychodni()->dmHistoria().Historia;
    for (auto [nazwa, pole] : std::initializer_list<std::pair<const char*, const char*>>{
             {"edIlEkspozycji", "IL_EKSPOZYCJI"},
             {"edSzczNazwa", "SZCZ_NAZWA"},
             {"edSzczSeria", "SZCZ_SERIA"},
             {"edSzczWaznosc", "SZCZ_WAZNOSC"}})
        findChild<TQelDBEdit*>(nazwa)->SetDataSource(&h, pole);
    findChild<TQelDBMemo*>("mmOpisEkspozycji")->SetDataSource(&h, "OPIS_EKSPOZYCJI");
    if (TdmZlecenia* z = Zlecenie()) {
        // A move in the order or its items, or the visit edited, changes what
        // may be recorded.
        for (TQelClientDataSet* ds : {static_cast<TQelClientDataSet*>(&z->Zlecenia), &z->Procedury_zlecenia,
                                      static_cast<TQelClientDataSet*>(&ObiektPrzychodni()->dmRuchPrzychodni().RuchPrzychodni)})
            obserwatorzy_.emplace_back(ds, ds->AddDataObserver([this] { UpdateFormState(); }));
        TQelClientDataSet& zl = z->Zlecenia;
        for (auto [nazwa, pole] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"edZlcData", "DATA"},
                 {"edZlcZaklad", "zlc_NazwaZakladu"},
                 {"edZlcOsoba", "Zlc_OsobyNazwImie"},
                 {"edZlcNaKiedy", "NA_KIEDY"},
                 {"edZlcWykZaklad", "wyk_NazwaZakladu"},
                 {"edZlcWykOsoba", "wyk_OsobyNazwImie"},
                 {"edZlcChoroba", "CHOROBA"},
                 {"edZlcOpisChoroby", "OpisChoroby"},
                 {"edZlcWykData", "WYK_DATA"},
                 {"edZlcUwagi", "UWAGI"}})
            findChild<TQelDBEdit*>(nazwa)->SetDataSource(&zl, pole);
    }
    stronyRekordu_->setCurrentIndex(0);
    // Repeated here because it returns without effect while there is no visit object, which may
    // have been the case when the rights were read.
    UstawieniaInne();
    WykazDoWykonania();
    stronyZlecenia_->setCurrentIndex(1);
}

void TfrmProceduryDozodoru::SetUserRights(const UserRightsRequest& request)
{
    const GrupaPraw grupa = GrupaPrawPokoju(GrupaZakladuSesji(ParamObject()));
    SetGrupaZakladu(grupa.TypDotyczy);
    ZapiszGrupePraw(*ActionList(), grupa);
    // The call names TqelEditForm, so a version of this method in the office's procedures form is
    // not run. The group has to be in the action list by then, because PrawaGrupyZakladu works
    // from that list.
    qel::TqelEditForm::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
    UstawieniaInne();
}

void TfrmProceduryDozodoru::UstawieniaInne()
{
    if (!ObiektPrzychodni() || !stronyRekordu_)
        return;
    // The unit's type is asked for at each call, as the unit may have changed. Only "T" shows the
    // exposure page; another type or an empty one hides it.
    const std::string typ = TypOddzialuZakladu(ObiektPrzychodni()->SystemDanych(), ObiektPrzychodni()->Zaklad());
    stronyRekordu_->setTabVisible(stronyRekordu_->indexOf(stronaEkspozycji_), typ == "T");
}

// Runs from the destructor too, where the card may never have been opened, hence the test.
void TfrmProceduryDozodoru::ZamknijFormatki()
{
    if (FKartaSzczepien)
        ReleaseForm(FKartaSzczepien);
}

void TfrmProceduryDozodoru::NowaProceduraUtworzona(bool zSymbolu)
{
    // A procedure found by its ICD-9 code gets no imaging-system type.
    if (!zSymbolu)
        TypPACSNowejProcedury(ObiektPrzychodni()->dmHistoria().Historia, DefinicjePACSForm());
}

// Needs an attached visit object, as the pointer is dereferenced directly.
void TfrmProceduryDozodoru::DodajListe(const std::string& lista) { DodajCalaListeProcedur(*ObiektPrzychodni(), lista); }

// Chooses what the grid lists: the order's items if there are any, otherwise the order's own row
// when it names a procedure. Three items give three rows; no items and PROCEDURA 417 show the
// order itself, with a column for its diagnosis; no items and PROCEDURA 0 leave the empty item
// list.
void TfrmProceduryDozodoru::WykazDoWykonania()
{
    TdmZlecenia* z = Zlecenie();
    if (!z) {
        grWykaz_->SetDataSet(nullptr);
        return;
    }
    const bool pozycje = z->Procedury_zlecenia.Active() && !z->Procedury_zlecenia.IsEmpty();
    const bool zlecenie = !pozycje && JestWiersz(z->Zlecenia) && FieldIntIfPresent(z->Zlecenia, "PROCEDURA") > 0;
    // Runs at each state test, so an unchanged kind of source returns early and the grid is not
    // set up again under the user's hands. A grid still without a dataset goes on to be filled in
    // either case.
    if (grWykaz_->DataSet() && zlecenie == wykazZlecenia_)
        return;
    wykazZlecenia_ = zlecenie;
    grWykaz_->SetDataSet(zlecenie ? static_cast<TQelClientDataSet*>(&z->Zlecenia) : &z->Procedury_zlecenia);
    if (zlecenie)
        grWykaz_->SetColumns({{"Symbol", "Symbol", 70},
                              {"OpisProcedury", "Procedura", 260},
                              {"WYK_DATA", "Wykonano", 120},
                              {"wyk_OsobyNazwImie", "Wykonał (-a)", 160},
                              {"OpisChoroby", "Rozpoznanie", 160},
                              {"UWAGI", "Uwagi", 160}});
    else
        grWykaz_->SetColumns({{"Symbol", "Symbol", 70},
                              {"OpisProcedury", "Procedura", 260},
                              {"WYK_DATA", "Wykonano", 120},
                              {"wyk_OsobyNazwImie", "Wykonał (-a)", 160},
                              {"UWAGI", "Uwagi", 160}});
}

// Runs at each state update, so repeating it must do no harm. The comparisons with zlecenieWykazu_
// and historiaWykazu_ limit the reload and the cursor move to real changes of order or record.
void TfrmProceduryDozodoru::ActionListQelTestForm()
{
    // The visit edited in the visit form or cancelled: its procedures are
    // not to be changed here.
    if (TobjPrzychodni* o = ObiektPrzychodni()) {
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        // Set before the base test, so that the test finds current values. Without a visit row the
        // visit does not count as cancelled.
        EdycjaZewnetrzna = o->EdycjaDozodoru();
        BlokadaZewnetrzna = JestWiersz(rp) && TrimmedTextIfPresent(rp, "ANULOWANO") == "T";
    }
    qel::TfrmProceduryDozodoru::ActionListQelTestForm();
    TobjPrzychodni* o = ObiektPrzychodni();
    TdmZlecenia* z = Zlecenie();
    if (!o || !Installed()) {
        // Without a visit object or before installation nothing can be recorded, and the steps
        // below need the visit's datasets.
        SetFormState("PROCEDURADOWYKONANIA", false);
        return;
    }
    // The visit's order read anew with its items when it changed (that
    // re-runs this test).
    const std::int64_t klucz = z ? z->KluczZlecenia() : 0;
    // When the order changes from 12 to 15, the new key is noted before the items are read.
    // Reading them fires the observers and enters this method again, where odswiezanie_ prevents a
    // second load. While the order is being edited the reload waits. Key 0, for no order, clears
    // the items instead.
    if (z && !odswiezanie_ && klucz != zlecenieWykazu_ && !Editing(z->Zlecenia)) {
        zlecenieWykazu_ = klucz;
        odswiezanie_ = true;
        try {
            if (klucz > 0)
                z->OtwarcieProcedurZlecenia(true);
            else
                z->Procedury_zleceniaWyczysc();
            WykazDoWykonania();
        } catch (...) {
            odswiezanie_ = false;
            throw;
        }
        odswiezanie_ = false;
        // Starts the whole test afresh with the new items. That run finds the key equal to
        // zlecenieWykazu_, skips the reload and sets the states, so this one can end.
        UpdateFormState();
        return;
    }
    WykazDoWykonania();
    // The office's list re-shows its own conditions.
    chkTylkoBiezacy->hide();
    TQelClientDataSet& h = o->dmHistoria().Historia;
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    // The two cancelled flags cross over as the room's actions read them:
    // ANULOWANAPROCEDURA the visit's, ANULOWANAWIZYTA the record's.
    const bool wiersz = JestWiersz(h);
    SetFormState("ANULOWANAPROCEDURA", JestWiersz(rp) && TrimmedTextIfPresent(rp, "ANULOWANO") == "T");
    SetFormState("ANULOWANAWIZYTA", wiersz && TrimmedTextIfPresent(h, "ANULOWANO") == "T");
    // The items follow the record: the one it performed becomes current.
    const std::int64_t historia = wiersz ? FieldIntIfPresent(h, "KLUCZ") : 0;
    // Moves the items only when the record's key changes, so an item the user picks afterwards
    // stays picked. Going to record 301 looks for the item with HISTORIA 301. While the record is
    // being edited the old key is kept, and the move is made up for at a later test.
    if (z && historia != historiaWykazu_ && !Editing(h)) {
        historiaWykazu_ = historia;
        TQelClientDataSet& p = z->Procedury_zlecenia;
        if (historia > 0 && p.Active() && !p.IsEmpty() && !Editing(p))
            p.Locate("HISTORIA", {Variant(historia)});
    }
    PozycjaDoWykonania doWykonania;
    if (z) {
        TQelClientDataSet& p = z->Procedury_zlecenia;
        doWykonania.SaPozycje = p.Active() && !p.IsEmpty();
        // With items present the current item alone counts, by its procedure and the record that
        // performed it; the procedure named by the order itself is considered only when there are
        // no items. Without either, ProceduraDoWykonania gets the defaults.
        if (doWykonania.SaPozycje) {
            doWykonania.Procedura = FieldIntIfPresent(p, "PROCEDURA");
            doWykonania.Historia = FieldIntIfPresent(p, "HISTORIA");
        } else if (JestWiersz(z->Zlecenia)) {
            doWykonania.ProceduraZlecenia = FieldIntIfPresent(z->Zlecenia, "PROCEDURA");
        }
    }
    SetFormState("PROCEDURADOWYKONANIA", ProceduraDoWykonania(doWykonania));
    // The vaccine page shows only for a record of type "E" and goes away when the list is empty.
    stronyRekordu_->setTabVisible(stronyRekordu_->indexOf(stronaSzczepionki_),
                                  wiersz && TrimmedTextIfPresent(h, "TYPPROCEDURY") == "E");
    // The patient's line.
    TQelClientDataSet& pac = o->dmPacjenci().Pacjenci;
    if (JestWiersz(pac)) {
        // Empty parts are skipped so that no double spaces appear: "Lublin", an empty street and
        // "5" give "Lublin 5".
        std::string adres = TrimmedTextIfPresent(pac, "ADRMIEJSCOWOSC");
        for (const char* pole : {"ADRULICA", "ADRDOM"})
            if (const std::string t = TrimmedTextIfPresent(pac, pole); !t.empty())
                adres += " " + t;
        lbPacjent_->setText(QString::fromStdString(TrimmedTextIfPresent(pac, "NAZWISKO") + " " +
                                                   TrimmedTextIfPresent(pac, "IMIE") + ", " + adres));
        lbPesel_->setText(QString::fromStdString("PESEL " + TrimmedTextIfPresent(pac, "PESEL")));
    } else {
        // Cleared so that the previous patient's name and number do not stay on screen when no
        // patient is loaded.
        lbPacjent_->clear();
        lbPesel_->clear();
    }
}

} // namespace qel::zuzuzed
