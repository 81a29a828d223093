/*
 * Shows an order's waiting-list data, sends it to the national central queue system and fetches
 * data back from there, for the standard or the oncology queue. The constructor builds controls
 * and actions without data; Install finds or creates the patient and order modules, binds the
 * controls and sets up the exchange module. ObliczRodzajWysylki works out from the order which
 * message is due, and that number drives the caption, the panels and whether sending is allowed.
 * Edits must be saved first, since sending is blocked while a record is edited. Both exchanges run
 * through Wymiana, which locks the window and rereads the order afterwards.
 */
#include "dlgAP_KOLCE.h"

#include "PolaRekordu.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "WysylkaKolejki.h"
#include "dAP_KOLCE.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "dlgZleceniePrzyjecia.h"
#include "oDaneWizyty.h"
#include "rPodstawaPrzyjecia.h"
#include "rmkXML.h"
#include "sKodyMiast.h"
#include "tSeekICD10.h"
#include "tSeekKodTeryt.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>

namespace qel {

namespace {

// State conditions for the actions, one name a line, with "!" for a state that must be off. The
// names are those set in OnQelTestForm, so a renamed state has to change in both places.
constexpr const char* kZapisz = "[FORM]\nEDIT";
// Requires that nothing is being edited, that the user has the right for the chosen queue and that
// a message is due. It guards both sending and synchronizing.
constexpr const char* kWyslij = "[FORM]\n!EDIT\nPRAWOKOLCEDILO\nDOWYSLANIA";

// Entries are "code=label", and the order here is only the order of display: the codes have gaps
// and 10 stands last on purpose of the list, so they must not be renumbered to match the rows.
const std::vector<std::string>& PrzyczynyZmianyTerminu()
{
    static const std::vector<std::string> lista{
        "1=Termin wpisany przez pomyłkę",
        "2=Termin przypada na dzień wolny od pracy",
        "3=Względy medyczne - przyśpieszenie terminu",
        "4=Względy medyczne - czasowe odroczenie terminu",
        "5=Uzasadniona prośba pacjenta (domyślnie)",
        "7=Z przyczyn leżących po stronie świadczeniodawcy ",
        "8=Brak kompletu badań",
        "11=Aktualizacja terminu w wyniku rezygnacji innych pacjentów",
        "13=Nieobecność lekarza",
        "14=Brak kwalifikacji do leczenia ze względów medycznych w pierwotnym terminie",
        "16=Zmiana kategorii,  o której mowa w art. 19a ust. 4 pkt 3 ustawy ",
        "10=Inny powód"};
    return lista;
}

// Takes a pointer so that a missing dataset, a closed one and one without rows all give the same
// answer, false; Install relies on this when it passes null for an order module that was not
// found.
bool Aktywny(const TQelClientDataSet* ds) { return ds && ds->Active() && !ds->IsEmpty(); }

} // namespace

// Nothing here touches patient or order data: the modules are not known until Install, so each
// bound control is only noted with its dataset letter and field name.
TdlgAP_KOLCE::TdlgAP_KOLCE(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgAP_KOLCE");
    setWindowTitle(QString::fromUtf8(kTytul));

    auto* listy = new QHBoxLayout;
    rbStandardowa = new QRadioButton(QStringLiteral("Kolejka standardowa"), DataArea());
    rbStandardowa->setObjectName("rbStandardowa");
    // Checked before the toggled handler is connected further down, so setting the default queue
    // runs no code.
    rbStandardowa->setChecked(true);
    rbOnkologiczna = new QRadioButton(QStringLiteral("Kolejka onkologiczna"), DataArea());
    rbOnkologiczna->setObjectName("rbOnkologiczna");
    listy->addWidget(rbStandardowa);
    listy->addWidget(rbOnkologiczna);
    listy->addStretch(1);
    DataLayout()->addLayout(listy);

    pcStrony = new QTabWidget(DataArea());
    pcStrony->setObjectName("pcStrony");
    DataLayout()->addWidget(pcStrony, 1);

    // "Dane komunikatu": the patient, the address and the order as sent.
    tsKomunikat = new QWidget;
    tsKomunikat->setObjectName("tsKomunikat");
    auto* lk = new QHBoxLayout(tsKomunikat);
    auto* pacjent = new QGroupBox(QStringLiteral("Pacjent"), tsKomunikat);
    auto* fp = new QFormLayout(pacjent);
    // The widget passed in is the parent and so owns the box; the returned pointer is only a
    // reference to it.
    auto edit = [](QWidget* w, QFormLayout* f, const char* nazwa, const char* etykieta) {
        auto* e = new TQelDBEdit(w);
        e->setObjectName(nazwa);
        f->addRow(QString::fromUtf8(etykieta), e);
        return e;
    };
    auto combo = [](QWidget* w, QFormLayout* f, const char* nazwa, const char* etykieta,
                    const std::vector<std::string>& lista, const char* slownik) {
        auto* c = new TQelDBComboBox(w);
        c->setObjectName(nazwa);
        // A dictionary name wins and the list is then ignored; with a null name the combo takes
        // the local "code=label" entries.
        if (slownik)
            c->SetDictionary(slownik);
        else
            c->SetLocalDictionary(lista);
        f->addRow(QString::fromUtf8(etykieta), c);
        return c;
    };
    // Collects control, dataset letter and field for Install, where "P" leads to the patient's
    // dataset and any other letter to the order's.
    std::vector<std::pair<QWidget*, std::pair<std::string, std::string>>> wiazania;
    auto pole = [&wiazania](QWidget* w, const char* zbior, const char* nazwa) {
        wiazania.push_back({w, {zbior, nazwa}});
    };
    pole(edit(pacjent, fp, "edNazwisko", "Nazwisko"), "P", "NAZWISKO");
    pole(edit(pacjent, fp, "edImie", "Imię"), "P", "IMIE");
    pole(edit(pacjent, fp, "edDrugieImie", "Drugie imię"), "P", "DRUGIEIMIE");
    pole(edit(pacjent, fp, "edPesel", "PESEL"), "P", "PESEL");
    pole(edit(pacjent, fp, "edDataUrodzenia", "Data urodzenia"), "P", "DATAURODZENIA");
    pole(combo(pacjent, fp, "cbPlec", "Płeć", {}, "Plec"), "P", "PLEC");
    pole(combo(pacjent, fp, "cbTypDowodu", "Typ dokumentu", {}, "TypDowodu"), "P", "TYPDOWODU");
    pole(edit(pacjent, fp, "edDowod", "Dokument"), "P", "DOWOD");
    gbAdres = new QGroupBox(QStringLiteral("Adres zameldowania"), pacjent);
    gbAdres->setObjectName("gbAdres");
    auto* fa = new QFormLayout(gbAdres);
    // The order of these seven labels is a contract with WiazAdres, which pairs the boxes with its
    // field names by index. The object names come from the count so far, edAdres0 to edAdres6.
    for (const char* etykieta : {"Miejscowość", "Kod miasta", "Kod pocztowy", "Ulica", "Dom", "Lokal", "Kod TERYT"})
        adres_.push_back(edit(gbAdres, fa, (std::string("edAdres") + std::to_string(adres_.size())).c_str(), etykieta));
    auto* przyciskiAdresu = new QHBoxLayout;
    fa->addRow(przyciskiAdresu);
    fp->addRow(gbAdres);
    chkAktualizuj = new QCheckBox(QStringLiteral("Aktualizuj dane pacjenta"), pacjent);
    chkAktualizuj->setObjectName("chkAktualizuj");
    fp->addRow(chkAktualizuj);
    lk->addWidget(pacjent, 1);

    pnlZlecenie = new QGroupBox(QStringLiteral("Zlecenie"), tsKomunikat);
    pnlZlecenie->setObjectName("pnlZlecenie");
    auto* fz = new QFormLayout(pnlZlecenie);
    pole(combo(pnlZlecenie, fz, "cbWKolejce", "Kolejka oczekujących", {"T=Do kolejki", "N=Bez kolejki", "K=AP KOLCE"},
               nullptr),
         "Z", "W_KOLEJCE");
    pole(edit(pnlZlecenie, fz, "edNrKolejki", "Nr w kolejce"), "Z", "NR_KOLEJKI");
    auto* przypadek =
        combo(pnlZlecenie, fz, "cbPrzypadek", "Przypadek", {"1=przypadek Stabilny", "2=przypadek Pilny"}, nullptr);
    przypadek->setToolTip(QStringLiteral("Dla DILO nieistotne"));
    pole(przypadek, "Z", "PRZYPADEK");
    // The diagnosis and the procedure, each with its picker's button.
    auto zWyborem = [](QWidget* w, QFormLayout* f, const char* nazwa, const char* etykieta) {
        // Returns the row's layout next to the box, because the picker's button can be added only
        // after its action exists, near the end of the constructor.
        auto* wiersz = new QHBoxLayout;
        auto* e = new TQelDBEdit(w);
        e->setObjectName(nazwa);
        wiersz->addWidget(e, 1);
        f->addRow(QString::fromUtf8(etykieta), wiersz);
        return std::make_pair(e, wiersz);
    };
    auto [edProcedura, wierszProcedury] = zWyborem(pnlZlecenie, fz, "edProcedura", "Procedura");
    // Shows only the description of the procedure. The order stores the key, in PROCEDURA, and
    // WyborProcedury writes it, so typing here would have nothing to change.
    edProcedura->setReadOnly(true);
    pole(edProcedura, "Z", "OpisProcedury");
    auto [edChoroba, wierszChoroby] = zWyborem(pnlZlecenie, fz, "edChoroba", "Rozpoznanie (ICD-10)");
    pole(edChoroba, "Z", "CHOROBA");
    // Left out of the binding list because its field depends on the kind of visit. Install binds
    // it separately, and the destructor has to release it separately too.
    edWykZaklad = edit(pnlZlecenie, fz, "edWykZaklad", "Jednostka");
    edWykZaklad->setReadOnly(true);
    pole(edit(pnlZlecenie, fz, "edNaKiedy", "Na kiedy"), "Z", "NA_KIEDY");
    pnlPowtornie = new QWidget(pnlZlecenie);
    pnlPowtornie->setObjectName("pnlPowtornie");
    auto* fpw = new QFormLayout(pnlPowtornie);
    fpw->setContentsMargins(0, 0, 0, 0);
    pole(combo(pnlPowtornie, fpw, "cbPrzywrocenie", "Powtórnie",
               {"1=Po niezgłoszeniu się na wizytę", "2=Z innej przychodni (zakończenie działalności)"}, nullptr),
         "Z", "PRZYWROCENIE");
    fz->addRow(pnlPowtornie);
    pnlPrzyczyny = new QWidget(pnlZlecenie);
    pnlPrzyczyny->setObjectName("pnlPrzyczyny");
    auto* fpr = new QFormLayout(pnlPrzyczyny);
    fpr->setContentsMargins(0, 0, 0, 0);
    pole(edit(pnlPrzyczyny, fpr, "edPowodZmKm", "Powód zmiany kategorii medycznej (pilny - stabilny)"), "Z",
         "POWOD_ZM_KM");
    pole(combo(pnlPrzyczyny, fpr, "cbPrzyczyna", "Przyczyna zm. terminu", PrzyczynyZmianyTerminu(), nullptr), "Z",
         "PRZYCZYNA_REZYGNACJI");
    pole(edit(pnlPrzyczyny, fpr, "edPrzyczynaOpis", "Opis przyczyny zm. terminu - dla kodu 10"), "Z",
         "PRZYCZYNA_REZYGNACJI_OPIS");
    fz->addRow(pnlPrzyczyny);
    pnlOnkologia = new QWidget(pnlZlecenie);
    pnlOnkologia->setObjectName("pnlOnkologia");
    auto* fo = new QFormLayout(pnlOnkologia);
    fo->setContentsMargins(0, 0, 0, 0);
    pole(edit(pnlOnkologia, fo, "edOnkologiaKarta", "K. onkolog."), "Z", "ONKOLOGIA_KARTA");
    pole(combo(pnlOnkologia, fo, "cbOnkologiaEtap", "Etap", {}, "EtapKartyOnkologicznej"), "Z", "ONKOLOGIA_ETAP");
    pole(combo(pnlOnkologia, fo, "cbStrona", "Operowana strona", {"L=Lewa ", "P=Prawa ", "N=Nie dotyczy", "B=Brak"},
               nullptr),
         "Z", "OPEROWANA_STRONA");
    fz->addRow(pnlOnkologia);
    chkSeria = new QCheckBox(QStringLiteral("Wyślij całą serię (do wyjaśnienia)"), pnlZlecenie);
    chkSeria->setObjectName("chkSeria");
    fz->addRow(chkSeria);
    lk->addWidget(pnlZlecenie, 1);
    pcStrony->addTab(tsKomunikat, QStringLiteral("Dane komunikatu"));
    // pole holds a reference to the local vector, so a control registered after this move would
    // never reach Install and would stay without data.
    wiazania_ = std::move(wiazania);

    // "Dane zlecenia": the admission basis over the order.
    tsZlecenie = new QWidget;
    tsZlecenie->setObjectName("tsZlecenie");
    auto* lz = new QVBoxLayout(tsZlecenie);
    rmkPodstawaPrzyjecia = new TrmkPodstawaPrzyjecia(tsZlecenie);
    rmkPodstawaPrzyjecia->setObjectName("rmkPodstawaPrzyjecia");
    lz->addWidget(rmkPodstawaPrzyjecia, 1);
    pcStrony->addTab(tsZlecenie, QStringLiteral("Dane zlecenia"));

    // "Historia wysyłek": the sends and the two documents of the current one.
    tsHistoria = new QWidget;
    tsHistoria->setObjectName("tsHistoria");
    auto* lh = new QVBoxLayout(tsHistoria);
    auto* podzial = new QSplitter(Qt::Vertical, tsHistoria);
    grdHistoria = new TQelDBGrid(podzial);
    grdHistoria->setObjectName("grdHistoria");
    grdHistoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* dokumenty = new QWidget(podzial);
    auto* ld = new QVBoxLayout(dokumenty);
    ld->setContentsMargins(0, 0, 0, 0);
    lblZaklad = new QLabel(dokumenty);
    lblZaklad->setObjectName("lblZaklad");
    ld->addWidget(lblZaklad);
    auto* xml = new QHBoxLayout;
    rmkWyslane = new TrmkXML(dokumenty);
    rmkWyslane->setObjectName("rmkWyslane");
    rmkOdpowiedz = new TrmkXML(dokumenty);
    rmkOdpowiedz->setObjectName("rmkOdpowiedz");
    auto* wyslane = new QGroupBox(QStringLiteral("Wysłane dane"), dokumenty);
    (new QVBoxLayout(wyslane))->addWidget(rmkWyslane);
    auto* odpowiedz = new QGroupBox(QStringLiteral("Odpowiedź systemu"), dokumenty);
    (new QVBoxLayout(odpowiedz))->addWidget(rmkOdpowiedz);
    xml->addWidget(wyslane);
    xml->addWidget(odpowiedz);
    ld->addLayout(xml, 1);
    lh->addWidget(podzial, 1);
    pcStrony->addTab(tsHistoria, QStringLiteral("Historia wysyłek"));

    // The actions.
    auto dbAkcja = [this](const char* nazwa, const char* tekst, const char* stany) {
        // The action list is the parent and owns the action; the states given here decide when it
        // can be run.
        auto* a = new TQelDBAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    // OK is refused while a record is edited, so changes have to be saved or cancelled first;
    // Cancel is stopped only by a running exchange.
    acnOK->SetActionStates("[FORM]\n!EDIT\n!WYSYLKA");
    acnCancel->SetActionStates("[FORM]\n!WYSYLKA");
    actZapisz = dbAkcja("actZapisz", "Zapisz", kZapisz);
    // The preparation runs only for a patient record still in edit mode; the writing itself waits
    // for the transaction.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) {
        if (Editing(FdmPacjenci->Pacjenci))
            FdmPacjenci->PacjenciPrzedZapisem();
    };
    // Patient and order are written in one transaction, the patient first. ChangeCount catches
    // changes that were already posted to the dataset, when it is no longer in edit mode but the
    // database does not have them yet.
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        if (Editing(FdmPacjenci->Pacjenci) || FdmPacjenci->Pacjenci.ChangeCount() > 0)
            FdmPacjenci->PacjenciZapisz();
        if (FdmZlecenia && FTyp != "P" && Editing(FdmZlecenia->Zlecenia)) {
            // The flag is raised only for this save and put back to its former value on both
            // paths. Without the catch, a failed save would leave it raised for later saves
            // through the same module, which may be shared with the window that opened this one.
            const bool blokada = FdmZlecenia->BlokadaTestuKolejkiZZapisem;
            FdmZlecenia->BlokadaTestuKolejkiZZapisem = true;
            try {
                FdmZlecenia->ZleceniaZapisz();
            } catch (...) {
                FdmZlecenia->BlokadaTestuKolejkiZZapisem = blokada;
                throw;
            }
            FdmZlecenia->BlokadaTestuKolejkiZZapisem = blokada;
        }
    };
    // The saved fields may change which message is due, so the kind is worked out again before the
    // states that depend on it are tested.
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        ObliczRodzajWysylki();
        TestujStany();
    };
    // Shares the condition of the save, so the two are available together, and leaves edit mode in
    // whichever of the two records was being changed.
    actAnuluj = new TQelAction(QStringLiteral("Anuluj"), ActionList());
    actAnuluj->setObjectName("actAnuluj");
    actAnuluj->SetActionStates(kZapisz);
    actAnuluj->OnExecute = [this](TQelAction&) {
        if (Editing(FdmPacjenci->Pacjenci))
            FdmPacjenci->PacjenciAnuluj();
        if (FdmZlecenia && FTyp != "P" && Editing(FdmZlecenia->Zlecenia))
            FdmZlecenia->ZleceniaAnuluj();
        TestujStany();
    };

    // The caption is a placeholder: PokazPolaWysylki replaces it with the description of the
    // message due.
    actWyslij = dbAkcja("actWyslij", "Niepoprawne dane", kWyslij);
    actWyslij->BeforeTransaction = [this](TQelDBAction&) {
        SprawdzPrzedWymiana("Czy wysłać komunikat do systemu kolejek centralnych NFZ");
    };
    actWyslij->InsideTransaction = [this](TQelDBAction&) {
        Wymiana([this] {
            FdmAP_KOLCE->Wyslij_Kolce_kol_pac(FRodzajWysylki, !chkAktualizuj->isVisible(),
                                              chkAktualizuj->isVisible() && chkAktualizuj->isChecked(),
                                              chkSeria->isVisible() && chkSeria->isChecked(), true, 0);
        });
    };
    // The exchange reports its failure as text in KOLCE_error and not only by an exception, so a
    // committed transaction can still mean an error. In that case the order is read again and the
    // text shown, while kind and history stay as they were.
    actWyslij->AfterCommit = [this](TQelDBAction&) {
        if (!Trim(FdmAP_KOLCE->KOLCE_error).empty()) {
            PonownieOdczytajZlecenie();
            TestujStany();
            ErrorMessage("Wystąpił błąd" + std::string(kMessageLineBreak) + FdmAP_KOLCE->KOLCE_error);
            return;
        }
        ObliczRodzajWysylki();
        OtworzHistorie();
        TestujStany();
        InfoMessage("Komunikat wysłany");
    };
    // After a rollback the database has dropped what the exchange wrote, but the order in memory
    // may still carry it, so it is read again.
    actWyslij->AfterRollback = [this](TQelDBAction&) {
        PonownieOdczytajZlecenie();
        TestujStany();
    };

    // Follows the same steps as the send: check and question before the transaction, the work
    // inside Wymiana, the messages after the commit.
    actSynchronizuj = dbAkcja("actSynchronizuj", "Synchronizuj z AP-KOLCE", kWyslij);
    actSynchronizuj->BeforeTransaction = [this](TQelDBAction&) {
        SprawdzPrzedWymiana("Czy pobrać dane z systemu kolejek centralnych NFZ");
    };
    actSynchronizuj->InsideTransaction = [this](TQelDBAction&) {
        Wymiana([this] {
            // The answer is kept in a member because the message is shown later, in AfterCommit:
            // true means data was found and fetched, false that there was none.
            FResult = FdmAP_KOLCE->TestZleceniaWKolceDilo(!chkAktualizuj->isVisible(),
                                                          chkAktualizuj->isVisible() && chkAktualizuj->isChecked(),
                                                          true);
        });
    };
    actSynchronizuj->AfterCommit = [this](TQelDBAction&) {
        if (!Trim(FdmAP_KOLCE->KOLCE_error).empty()) {
            PonownieOdczytajZlecenie();
            TestujStany();
            ErrorMessage("Wystąpił błąd" + std::string(kMessageLineBreak) + FdmAP_KOLCE->KOLCE_error);
            return;
        }
        ObliczRodzajWysylki();
        OtworzHistorie();
        TestujStany();
        InfoMessage(FResult ? "Pobrano dane z AP-KOLCE" : "Brak danych w AP-KOLCE");
    };
    // Copies the handler of the send action, so it must stay below the place where that one is
    // assigned; earlier it would copy an empty function.
    actSynchronizuj->AfterRollback = actWyslij->AfterRollback;

    auto akcja = [this](const char* nazwa, const char* tekst, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    actWyborMiasta = akcja("actWyborMiasta", "Wybór miasta", "[FORM]\n!WYSYLKA");
    actWyborMiasta->OnExecute = [this](TQelAction&) { WyborMiasta(); };
    actWyborKoduTeryt = akcja("actWyborKoduTeryt", "Wybór kodu terytorialnego", "[FORM]\n!WYSYLKA");
    actWyborKoduTeryt->OnExecute = [this](TQelAction&) { WyborKoduTeryt(); };
    // Needs the ZLECENIE state, because its handler writes to the order without testing for one;
    // the town pickers change only the patient and do without it.
    actWyborChoroby = akcja("actWyborChoroby", "Wybór rozpoznania ICD-10", "[FORM]\nZLECENIE\n!WYSYLKA");
    actWyborChoroby->OnExecute = [this](TQelAction&) { WyborChoroby(); };
    actWyborProcedury = akcja("actWyborProcedury", "Wybór procedury", "[FORM]\nZLECENIE\n!WYSYLKA");
    actWyborProcedury->OnExecute = [this](TQelAction&) { WyborProcedury(); };
    przyciskiAdresu->addWidget(ActionButton(actWyborMiasta, "btnWyborMiasta", gbAdres));
    przyciskiAdresu->addWidget(ActionButton(actWyborKoduTeryt, "btnWyborKoduTeryt", gbAdres));
    przyciskiAdresu->addStretch(1);
    wierszProcedury->addWidget(ActionButton(actWyborProcedury, "btnWyborProcedury", pnlZlecenie));
    wierszChoroby->addWidget(ActionButton(actWyborChoroby, "btnWyborChoroby", pnlZlecenie));

    auto* przyciski = new QHBoxLayout;
    for (auto [a, nazwa] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actZapisz, "btnZapisz"}, {actAnuluj, "btnAnuluj"}, {actWyslij, "btnWyslij"}})
        przyciski->addWidget(ActionButton(a, nazwa, DataArea()));
    btnSynchronizuj = ActionButton(actSynchronizuj, "btnSynchronizuj", DataArea());
    przyciski->addWidget(btnSynchronizuj);
    przyciski->addStretch(1);
    DataLayout()->addLayout(przyciski);

    // The one place where the names used in the action conditions get their values, read afresh
    // from the datasets and members at each test. EDIT is on when either record is being edited,
    // and a FRodzajWysylki of 0 or less, such as the -2 set without an order, keeps DOWYSLANIA
    // off.
    ActionList()->OnQelTestForm = [this](TQelActionList&) {
        const bool pacjent = FdmPacjenci && Editing(FdmPacjenci->Pacjenci);
        const bool zlecenie = FdmZlecenia && FTyp != "P" && Editing(FdmZlecenia->Zlecenia);
        SetFormState("ZLECENIE", FTyp != "P");
        SetFormState("EDYCJAPACJENTA", pacjent);
        SetFormState("EDYCJAZLECENIA", zlecenie);
        SetFormState("EDIT", pacjent || zlecenie);
        SetFormState("WYSYLKA", FWysylka);
        SetFormState("DOWYSLANIA", FRodzajWysylki > 0);
        // The right tested follows the chosen queue, so a change of the radio buttons has to be
        // followed by TestujStany.
        SetFormState("PRAWOKOLCEDILO", GetUserState(Dilo() ? "PRAWODODILO" : "PRAWODOKOLCE"));
    };
    // Connected to one button only: the two exclude each other, so this one toggles on every
    // switch, and a second connection would open the history twice.
    connect(rbOnkologiczna, &QRadioButton::toggled, this, [this](bool) {
        // A switch before the dialog is installed has no patient to show the history for.
        if (!Installed() || !FdmPacjenci)
            return;
        RunHandler([this] {
            pnlOnkologia->setVisible(Dilo() && FTyp != "P");
            OtworzHistorie();
            TestujStany();
        });
    });
    resize(1000, 700);
}

// The controls are children deleted by the base class destructor, after the members, and so after
// wlasniPacjenci_ and wlasneZlecenia_. Each is cut off from its dataset here, while the datasets
// still exist; a newly bound control must be added to this release.
TdlgAP_KOLCE::~TdlgAP_KOLCE()
{
    grdHistoria->SetDataSet(nullptr);
    for (auto& [w, p] : wiazania_) {
        if (auto* e = qobject_cast<TQelDBEdit*>(w))
            e->SetDataSource(nullptr, "");
        else if (auto* c = qobject_cast<TQelDBComboBox*>(w))
            c->SetDataSource(nullptr, "");
    }
    for (TQelDBEdit* e : adres_)
        e->SetDataSource(nullptr, "");
    edWykZaklad->SetDataSource(nullptr, "");
}

// The radio button itself holds the choice of the queue; there is no second copy in a member to
// keep in step.
bool TdlgAP_KOLCE::Dilo() const { return rbOnkologiczna->isChecked(); }

// Always checks a button and never unchecks one: the buttons exclude each other, so the other goes
// off by itself.
void TdlgAP_KOLCE::UstawDilo(bool dilo) { (dilo ? rbOnkologiczna : rbStandardowa)->setChecked(true); }

// Has a part for the first call, which finds the modules and binds the controls, and a part that
// runs at each call and refreshes address, history, update box and states. Arguments: the mode,
// then for "L" the key of the order.
void TdlgAP_KOLCE::Install()
{
    // Read before the base Install runs, so that call cannot change the answer.
    const bool pierwsza = !Installed();
    TdlgDialogs::Install();
    if (pierwsza) {
        FTyp = Trim(ArgsAsChar(0));
        // "P" shows only the patient's history; "Z" works on an order of the open visit; "L" opens
        // an order by its key. Any other value is an error, and FdmZlecenia stays null only for
        // "P".
        if (FTyp == "P") {
            auto* m = ParamObject ? ParamObject->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci") : nullptr;
            FdmPacjenci = m ? m->modul : nullptr;
            if (!FdmPacjenci)
                throw Error("Brak danych pacjenta");
        } else if (FTyp == "Z" || FTyp == "L") {
            FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(ParamObject);
            if (!FobjDaneWizyty)
                throw Error("Brak danych wizyty");
            if (FTyp == "Z") {
                FdmPacjenci = &FobjDaneWizyty->dmPacjenci();
                // The order module set by the opener comes first, then the visit's current order
                // unless the visit's kind is "P", and last the visit's list of orders.
                if (ZleceniaOtwierajacego)
                    FdmZlecenia = ZleceniaOtwierajacego;
                else if (FobjDaneWizyty->RodzajObiektu() != "P" && FobjDaneWizyty->dmZlecenieBiezace())
                    FdmZlecenia = FobjDaneWizyty->dmZlecenieBiezace();
                else
                    FdmZlecenia = &FobjDaneWizyty->dmZlecenia();
            } else {
                TdmSystem* system = dmSystem();
                if (!system)
                    throw Error("Brak połączenia z bazą danych");
                PatientProgramContext kontekst;
                if (TQelProgram* program = TQelProgram::Current())
                    kontekst.Variables = &program->ProgramVariables(0);
                // In this mode the dialog owns both modules. The order is opened first, because
                // its PACJENT field tells which patient to open.
                wlasniPacjenci_ = std::make_unique<TdmPacjenci>(*system, kontekst);
                wlasneZlecenia_ = std::make_unique<TdmZlecenia>(*system);
                FdmPacjenci = wlasniPacjenci_.get();
                FdmZlecenia = wlasneZlecenia_.get();
                FdmZlecenia->ZleceniaOtworz(ArgsAsInteger(1));
                if (!Aktywny(&FdmZlecenia->Zlecenia))
                    throw Error("Brak zlecenia");
                FdmPacjenci->PacjenciOtworz(FieldIntIfPresent(FdmZlecenia->Zlecenia, "PACJENT"));
            }
            if (!Aktywny(FdmZlecenia ? &FdmZlecenia->Zlecenia : nullptr))
                throw Error("Brak zlecenia");
        } else {
            throw Error("Niepoprawne dane");
        }
        // Keys are kept apart from the datasets: FZlecenie is what the order is reopened by after
        // an exchange.
        FPacjent = FdmPacjenci->KluczPacjenta();
        if (FdmZlecenia && FTyp != "P")
            FZlecenie = FieldIntIfPresent(FdmZlecenia->Zlecenia, "KLUCZ");

        // 1. The executing unit's box; a hospital visit shows the ordering unit.
        if (FdmZlecenia && FTyp != "P") {
            edWykZaklad->SetDataSource(&FdmZlecenia->Zlecenia,
                                       JednostkaZlecajaca() ? "zlc_NazwaZakladu" : "wyk_NazwaZakladu");
        }
        // 2. The sources and the waiting-list module.
        for (auto& [w, p] : wiazania_) {
            TQelClientDataSet* ds = p.first == "P" ? static_cast<TQelClientDataSet*>(&FdmPacjenci->Pacjenci)
                                  : (FdmZlecenia && FTyp != "P") ? &FdmZlecenia->Zlecenia
                                                                 : nullptr;
            // A control whose dataset or field is absent is passed over and stays unbound, so a
            // query without one of the columns does not stop the dialog from opening.
            if (!ds || !ds->FindField(p.second))
                continue;
            if (auto* e = qobject_cast<TQelDBEdit*>(w))
                e->SetDataSource(ds, p.second);
            else if (auto* c = qobject_cast<TQelDBComboBox*>(w))
                c->SetDataSource(ds, p.second);
        }
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        // A context supplied through KontekstKolejek takes precedence over the running program's;
        // with neither, the module gets a default one.
        KolceProgramContext kontekst;
        if (KontekstKolejek)
            kontekst = KontekstKolejek();
        else if (TQelProgram* program = TQelProgram::Current())
            kontekst = KolceProgramContext::ZProgramu(*program);
        FdmAP_KOLCE = std::make_unique<TdmAP_KOLCE>(*system, std::move(kontekst));
        FdmAP_KOLCE->dmPacjenci = FdmPacjenci;
        // Without an order module in the patient mode, matching the null that the rest of the
        // dialog tests for.
        FdmAP_KOLCE->dmZlecenia = FTyp != "P" ? FdmZlecenia : nullptr;
        ObliczRodzajWysylki();
        pcStrony->setTabText(pcStrony->indexOf(tsHistoria), FTyp == "P" ? QStringLiteral("Historia wysyłek - dla pacjenta")
                                                                         : QStringLiteral("Historia wysyłek - dla zlecenia"));
        // The patient mode is left with the history alone, since the other two pages describe an
        // order.
        pcStrony->setTabVisible(pcStrony->indexOf(tsKomunikat), FTyp != "P");
        pcStrony->setTabVisible(pcStrony->indexOf(tsZlecenie), FTyp != "P");
        // 3. The user's NFZ account decides both rights.
        bool konto = false;
        // A non-empty account name gives the right. The program's account is read only when no
        // KontekstKolejek is set; with one, the name comes from that context, and a context
        // without an account gives no right.
        if (TQelProgram* program = TQelProgram::Current(); program && !KontekstKolejek) {
            program->OdczytEwus(0);
            konto = !Trim(program->eWUS().usr).empty();
        }
        if (KontekstKolejek) {
            const KolceProgramContext k = KontekstKolejek();
            konto = k.KontoNFZ && !Trim(k.KontoNFZ().usr).empty();
        }
        SetUserState("PRAWODOKOLCE", konto);
        SetUserState("PRAWODODILO", konto);
        grdHistoria->SetColumns({{"DATA", "Data", 130}, {"DZIALANIE", "Działanie", 160}, {"OpisZakladu", "Dozodor", 220}});
    }
    if (FTyp != "P") {
        TQelClientDataSet& z = FdmZlecenia->Zlecenia;
        if (!FPodstawaPrzyjeciaZainstalowana && FobjDaneWizyty) {
            const bool gabinet = FobjDaneWizyty->RodzajObiektu() == "P";
            // For a visit of kind "P" the referrals are those of the executing unit, otherwise of
            // the ordering one. The flag makes this frame install once, though this block runs at
            // each call.
            rmkPodstawaPrzyjecia->SkierowaniaDlaZakladu = FieldIntIfPresent(z, gabinet ? "WYK_ZAKLAD" : "ZLC_ZAKLAD");
            rmkPodstawaPrzyjecia->Install(FobjDaneWizyty, &z, &z, true, gabinet, false);
            FPodstawaPrzyjeciaZainstalowana = true;
        }
        // Any content in W_AP_DILO switches to the oncology queue. It has to happen before
        // OtworzHistorie, which asks Dilo for the queue to list.
        if (!Trim(FieldTextIfPresent(z, "W_AP_DILO")).empty())
            UstawDilo(true);
    }
    WiazAdres();
    OtworzHistorie();
    // The box is offered only when the patient's W_AP_KOLCE allows it, and is then ticked in
    // advance from three dates: created, changed and last sent. A hidden box is also unticked.
    const bool naLiscie = AktualizacjaPacjentaWidoczna(FieldTextIfPresent(FdmPacjenci->Pacjenci, "W_AP_KOLCE"));
    chkAktualizuj->setVisible(naLiscie);
    TQelClientDataSet& p = FdmPacjenci->Pacjenci;
    chkAktualizuj->setChecked(naLiscie && AktualizacjaPacjentaZaznaczona(FieldDateIfPresent(p, "UTWORZONO"),
                                                                         FieldDateIfPresent(p, "ZMIENIANO"),
                                                                         FieldDateIfPresent(p, "DATA_AP_KOLCE")));
    pnlOnkologia->setVisible(Dilo() && FTyp != "P");
    pnlZlecenie->setEnabled(FTyp != "P");
    // Connected on the first call only; a repeated Install would otherwise make each change of row
    // show the documents twice.
    if (pierwsza)
        connect(grdHistoria->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { RunHandler([this] { PokazWierszHistorii(); }); });
    pcStrony->setCurrentIndex(FTyp == "P" ? pcStrony->indexOf(tsHistoria) : 0);
    TestujStany();
}

// Must be called after anything that reads or saves the order, because caption, panels and the
// permission to send all rest on its result.
void TdlgAP_KOLCE::ObliczRodzajWysylki()
{
    if (FTyp == "P" || !FdmZlecenia || !Aktywny(&FdmZlecenia->Zlecenia)) {
        // -2 stands for no order to send. The panels are still refreshed, so nothing from an
        // earlier order stays on show.
        FRodzajWysylki = -2;
        PokazPolaWysylki();
        return;
    }
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    StanWysylkiKolejki s;
    s.zlecenie = true;
    s.stan = FieldTextIfPresent(z, "STAN");
    s.wApKolce = FieldTextIfPresent(z, "W_AP_KOLCE");
    s.wApDilo = FieldTextIfPresent(z, "W_AP_DILO");
    s.przeniesienie = FieldIntIfPresent(z, "PRZENIESIENIE");
    // For an order moved from another one, the database is asked whether that earlier order had
    // been sent; the answer is part of the state from which the kind is chosen.
    if (s.przeniesienie > 0)
        if (TdmSystem* system = dmSystem())
            s.przeniesioneWyslane = ZlecenieWyslaneDoKolejki(*system, s.przeniesienie);
    FWyslane = WyslanoDoKolejki(s);
    // A change of state counts only for an order that was already sent, so the second test is
    // skipped for the others.
    FZmianaStanu = FWyslane && ZmianaStanuKolejki(s);
    FRodzajWysylki = RodzajWysylkiKolejki(s);
    PokazPolaWysylki();
}

// Turns the kind of message into what the user sees: the caption of the send button and the parts
// that apply to it. Without an order the continuation is taken as 0.
void TdlgAP_KOLCE::PokazPolaWysylki()
{
    actWyslij->setText(QString::fromStdString(OpisWysylkiKolejki(FRodzajWysylki)));
    const PolaWysylkiKolejki pola = PolaDlaWysylkiKolejki(
        FRodzajWysylki, FdmZlecenia && FTyp != "P" ? FieldIntIfPresent(FdmZlecenia->Zlecenia, "KONTYNUACJA") : 0);
    pnlPowtornie->setVisible(pola.powtornie);
    chkSeria->setVisible(pola.cala_seria);
    btnSynchronizuj->setVisible(pola.synchronizacja);
    pnlPrzyczyny->setVisible(pola.przyczyny);
}

// Uses the residence address when its town is filled in and the registered one otherwise, for all
// seven boxes at once. The choice stays in FAdresZamieszkania, so the pickers write to the same
// set of fields that is on show.
void TdlgAP_KOLCE::WiazAdres()
{
    TQelClientDataSet& p = FdmPacjenci->Pacjenci;
    FAdresZamieszkania = !Trim(FieldTextIfPresent(p, "MSZMIEJSCOWOSC")).empty();
    gbAdres->setTitle(FAdresZamieszkania ? QStringLiteral("Adres zamieszkania") : QStringLiteral("Adres zameldowania"));
    const char* przedrostek = FAdresZamieszkania ? "MSZ" : "ADR";
    const char* pola[] = {"MIEJSCOWOSC", "KOD_MIASTA", "KODPOCZTOWY", "ULICA", "DOM", "LOKAL", "KODTERYT"};
    for (std::size_t i = 0; i < adres_.size(); ++i) {
        // With a residence address the third box gets "MSZKODPOCZTOWY", without one
        // "ADRKODPOCZTOWY". A field the dataset lacks leaves the box detached.
        const std::string nazwa = std::string(przedrostek) + pola[i];
        adres_[i]->SetDataSource(p.FindField(nazwa) ? &p : nullptr, p.FindField(nazwa) ? nazwa : std::string());
    }
}

void TdlgAP_KOLCE::OtworzHistorie()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    // "O" selects the oncology queue and "S" the standard one; a key of 0 in the patient mode asks
    // for the history without limiting it to one order.
    OtworzHistorieKolejki(*FdmPacjenci, *system, Dilo() ? "O" : "S", FTyp == "P" ? 0 : FZlecenie);
    grdHistoria->SetDataSet(&FdmPacjenci->Ap_kolce);
    // Called directly, because the grid's row signal is not connected yet during the first install
    // and need not come when the new history is empty.
    PokazWierszHistorii();
}

// Fills both frames from the current row of the history; without a row it passes empty texts, so
// the documents of the previous order do not stay behind.
void TdlgAP_KOLCE::PokazWierszHistorii()
{
    TQelClientDataSet& h = FdmPacjenci->Ap_kolce;
    const bool wiersz = Aktywny(&h);
    const std::string tytul = wiersz ? Trim(FieldTextIfPresent(h, "DZIALANIE")) : std::string();
    lblZaklad->setText(wiersz ? QString::fromStdString(FieldTextIfPresent(h, "OpisZakladu")) : QString());
    for (auto [ramka, pole] : std::initializer_list<std::pair<TrmkXML*, const char*>>{{rmkWyslane, "WYSYLKA"},
                                                                                      {rmkOdpowiedz, "ODPOWIEDZ"}}) {
        ramka->SetTytul(tytul);
        const std::string tekst = wiersz ? FieldTextIfPresent(h, pole) : std::string();
        try {
            ramka->SetXML(tekst);
        } catch (const Error&) {
            // A document that is not well-formed stays readable as text.
            ramka->SetXML({});
            ramka->Memo->setPlainText(QString::fromStdString(tekst));
        }
    }
}

// Ends quietly only when everything is in order and the user agrees; otherwise it throws, so the
// exchange does not start. Relies on an order being present, which the DOWYSLANIA state ensures,
// since without an order the kind is -2.
void TdlgAP_KOLCE::SprawdzPrzedWymiana(const char* pytanie)
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    // The order must be marked "K", have a number in the queue other than 0 and a case category.
    // The oncology queue needs its card, stage and operated side besides.
    if (Trim(FieldTextIfPresent(z, "W_KOLEJCE")) != "K" || FieldIntIfPresent(z, "NR_KOLEJKI") == 0 ||
        Trim(FieldTextIfPresent(z, "PRZYPADEK")).empty())
        throw Error("Brak/błędne dane o kolejce");
    if (Dilo() && (Trim(FieldTextIfPresent(z, "ONKOLOGIA_KARTA")).empty() ||
                   Trim(FieldTextIfPresent(z, "ONKOLOGIA_ETAP")).empty() ||
                   Trim(FieldTextIfPresent(z, "OPEROWANA_STRONA")).empty()))
        throw Error("Brak danych DILO");
    // Passed on just before each exchange, since the user may have switched the queue since the
    // last one.
    FdmAP_KOLCE->SetDilo(Dilo());
    if (!AskYesNo(pytanie))
        throw SilentAbort();
}

// Runs the given work with the window locked and takes care that it is unlocked on every way out.
// Both actions call it inside their transaction, so an exception is passed on after the unlocking
// and not swallowed.
void TdlgAP_KOLCE::Wymiana(const std::function<void()>& praca)
{
    // Guards against a second exchange started while one is running.
    if (FWysylka)
        throw SilentAbort();
    QApplication::processEvents();
    rekord::Klepsydra klepsydra;
    FWysylka = true;
    tsKomunikat->setEnabled(false);
    grdHistoria->setEnabled(false);
    setEnabled(false);
    // The undoing is kept in one lambda for the normal and the failing path. It does not test the
    // action states; the AfterCommit and AfterRollback handlers do that, when FWysylka is already
    // off.
    auto przywroc = [this] {
        setEnabled(true);
        tsKomunikat->setEnabled(true);
        grdHistoria->setEnabled(true);
        FWysylka = false;
    };
    try {
        praca();
        // What the exchange stored is read again; the user's pending order
        // changes are dropped.
        PonownieOdczytajZlecenie();
    } catch (...) {
        przywroc();
        throw;
    }
    przywroc();
}

// The order matters: the open edit is cancelled, then the changes posted but not saved are
// dropped, and only then is the order opened again by its key. Does nothing in the patient mode.
void TdlgAP_KOLCE::PonownieOdczytajZlecenie()
{
    if (!FdmZlecenia || FTyp == "P")
        return;
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (Editing(z))
        z.Cancel();
    z.CancelUpdates();
    FdmZlecenia->ZleceniaOtworz(FZlecenie);
}

// To be called after any change of edit mode, queue or kind of message, since the action states
// are worked out from all of these.
void TdlgAP_KOLCE::TestujStany()
{
    ActionList()->UpdateFormState(true, true);
    // The order's fields are editable only in the order modes.
    pnlZlecenie->setEnabled(FTyp != "P" && !FWysylka);
}

// True for a visit of kind "S". The unit box and the procedure picker both ask here, so the unit
// shown is the one whose procedures are offered.
bool TdlgAP_KOLCE::JednostkaZlecajaca() const
{
    return FobjDaneWizyty && FobjDaneWizyty->RodzajObiektu() == "S";
}

// Goes into edit mode only when the record is not in it yet, so a picker can add to changes the
// user has already begun. The record then counts as edited, and sending waits for a save.
TQelClientDataSet& TdlgAP_KOLCE::EdytowanyPacjent()
{
    TQelClientDataSet& p = FdmPacjenci->Pacjenci;
    if (!Editing(p))
        p.Edit();
    return p;
}

// The same for the order; callers must be sure that there is one.
TQelClientDataSet& TdlgAP_KOLCE::EdytowaneZlecenie()
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    if (!Editing(z))
        z.Edit();
    return z;
}

// Copies the chosen town into the address set on show. Cancelling the window, or choosing with no
// row in it, leaves the patient untouched and out of edit mode.
void TdlgAP_KOLCE::WyborMiasta()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    FormRef<TskKodyMiast> okno;
    okno = new TskKodyMiast();
    const bool wybrane = ExecuteForm(okno, o);
    // The look-up's current row, not what was typed into its search.
    TQelClientDataSet* miasta = okno ? okno->DataSet() : nullptr;
    if (wybrane && Aktywny(miasta)) {
        // All three values are taken as plain strings before the patient is edited, so nothing
        // below depends on the look-up window any longer.
        const std::string miasto = miasta->FieldByName("MIASTO").AsString();
        const std::string kodMiasta = miasta->FieldByName("KOD_MIASTA").AsString();
        const std::string kodGminy = miasta->FieldByName("KOD_GMINY").AsString();
        TQelClientDataSet& p = EdytowanyPacjent();
        const std::string przedrostek = FAdresZamieszkania ? "MSZ" : "ADR";
        // The name first: its change clears the town code written next.
        p.FieldByName(przedrostek + "MIEJSCOWOSC").SetAsString(miasto);
        p.FieldByName(przedrostek + "KOD_MIASTA").SetAsString(kodMiasta);
        p.FieldByName(przedrostek + "KODTERYT").SetAsString(kodGminy);
    }
    // Deleted on both paths, chosen or not, and only after its dataset has been read.
    delete okno.data();
    TestujStany();
}

void TdlgAP_KOLCE::WyborKoduTeryt()
{
    FormRef<TtrSeekKodTeryt> okno;
    std::string kod;
    // A blank code counts as no choice; testing it before EdytowanyPacjent keeps the patient from
    // entering edit mode for nothing.
    if (ExecuteTreeSeekArgs(okno, kod, {}, true) && !Trim(kod).empty())
        EdytowanyPacjent().FieldByName(std::string(FAdresZamieszkania ? "MSZ" : "ADR") + "KODTERYT").SetAsString(Trim(kod));
    TestujStany();
}

// Leaves early when the window is cancelled or gives no code, before the order enters edit mode,
// so the action states need no new test then.
void TdlgAP_KOLCE::WyborChoroby()
{
    FormRef<TtrSeekICD10> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    if (!ExecuteForm(okno, o) || !okno)
        return;
    // The chosen row's code, never the code edit's text.
    const std::string kod = Trim(okno->ResultText());
    if (kod.empty())
        return;
    EdytowaneZlecenie().FieldByName("CHOROBA").SetAsString(kod);
    TestujStany();
}

void TdlgAP_KOLCE::WyborProcedury()
{
    TQelClientDataSet& z = FdmZlecenia->Zlecenia;
    const bool zlecajaca = JednostkaZlecajaca();
    // The picker gets the key and the name of the same unit, ordering or executing. The order goes
    // into edit mode only inside the callback, when a procedure has really been chosen.
    WybierzProcedury(this, FieldIntIfPresent(z, zlecajaca ? "ZLC_ZAKLAD" : "WYK_ZAKLAD"),
                     Trim(FieldTextIfPresent(z, zlecajaca ? "zlc_NazwaZakladu" : "wyk_NazwaZakladu")),
                     [this](TQelClientDataSet& ds) {
                         EdytowaneZlecenie().FieldByName("PROCEDURA").SetAsInteger(ds.FieldByName("KLUCZ").AsInteger());
                     });
    TestujStany();
}

void ZarejestrujAP_KOLCE()
{
    // The static is initialized on the first call only, so calling this function again registers
    // nothing twice.
    static const bool raz = [] {
        RegisterDialogFactory("TdlgAP_KOLCE", [] { return new TdlgAP_KOLCE(); });
        return true;
    }();
    (void)raz;
}

} // namespace qel
