/*
 * Shows and edits the declarations of the patient currently at registration. Install borrows the
 * declarations module from the visit controller, binds the controls to its dataset and watches
 * both that dataset and the patient's. Edits stay in the dataset until a database action writes
 * them in a transaction; PoZapisie then reopens the list. Each change leads to a state refresh,
 * where ActionListQelTestForm turns the current row into named states that decide which actions,
 * fields and pages are available. Zbuduj, ZbudujAkcje and ZbudujMenu must run in that order,
 * before Install.
 */
#include "fDeklaracjeNFZ.h"

#include "PolaRekordu.h"
#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelNiedostepne.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "dDeklaracjeNFZ.h"
#include "dPacjenci.h"
#include "dZmianyDeklaracjiNFZ.h"
#include "fPotwUprawDeklaracji.h"
#include "dSystem.h"
#include "oVovarevared.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kKolejnosc = "DK.Pacjent, DK.Numer, DK.Wersja";
// Ending of the questions asked before a new version and before completing the personal data: both
// make the printed declaration out of date.
constexpr const char* kDrukujPonownie = "\n\r\n\r(NALEŻY POTEM PONOWNIE WYDRUKOWAĆ I PODPISAĆ DEKLARACJE !)";

TQelDBEdit* Pole(QWidget* rodzic, const char* nazwa, bool tylkoOdczyt = false)
{
    return rekord::NowePole(rodzic, nazwa, tylkoOdczyt);
}

// Entries have the form code=caption. With "L=Lekarz" the user sees the name while the field holds
// L, the code that the rest of the form compares with.
TQelDBComboBox* Lista(QWidget* rodzic, const char* nazwa, const std::vector<std::string>& pozycje)
{
    auto* c = new TQelDBComboBox(rodzic);
    c->setObjectName(nazwa);
    c->SetLocalDictionary(pozycje);
    return c;
}

// Like Lista, but the entries come from the dictionary of the given name instead of a fixed list.
TQelDBComboBox* Slownik(QWidget* rodzic, const char* nazwa, const std::string& slownik)
{
    auto* c = new TQelDBComboBox(rodzic);
    c->setObjectName(nazwa);
    c->SetDictionary(slownik);
    return c;
}

TQelDBButtonedEdit* Wybor(QWidget* rodzic, const char* nazwa)
{
    auto* e = new TQelDBButtonedEdit(rodzic);
    e->setObjectName(nazwa);
    // Chosen, never typed: the buttons follow the form's states.
    e->setReadOnly(true);
    return e;
}

// A closed dataset counts as having no row; reading its fields must be preceded by this test.
bool Wiersz(TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// A null date becomes 0, which lets the callers test for "no date" with a plain comparison: KONIEC
// equal to 0 means that the declaration is still open.
TDateTime Data(TQelClientDataSet& ds, const char* pole)
{
    DataSetField& f = ds.FieldByName(pole);
    return f.IsNull() ? 0 : f.AsDateTime();
}

} // namespace

TfrmDeklaracjeNFZ::TfrmDeklaracjeNFZ(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmDeklaracjeNFZ");
    setWindowTitle(QStringLiteral("Deklaracje pacjenta"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "DEKLARACJE");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "R");
    // The order is fixed: the actions link the controls made by Zbuduj, and the menus list the
    // actions made by ZbudujAkcje.
    Zbuduj();
    ZbudujAkcje();
    ZbudujMenu();
}

TfrmDeklaracjeNFZ::~TfrmDeklaracjeNFZ()
{
    // The module and the controller are borrowed and may live on after the form. The observers
    // capture this form, so they are removed first, and then the controls let go of the datasets.
    // With a form that was never installed dm_ is null and there is nothing to remove.
    if (dm_) {
        dm_->DeklaracjeNFZ.RemoveDataObserver(obserwator_);
        if (obj_)
            obj_->dmPacjenci().Pacjenci.RemoveDataObserver(obserwatorPacjenta_);
    }
    grid_->SetDataSet(nullptr);
    for (TQelDBEdit* e : {edPacjent_, edNrWer_, edWer_, edDrukE_, edPotwierdzenia_, edKlasa_, edStatus_, edProblem_})
        e->SetDataSource(nullptr, {});
    for (TQelDBComboBox* c : {cbLista_, cbPodtyp_, cbDps_, cbTypMen_, cbTypNfz_, cbKapitacja_, cbFluor_})
        c->SetDataSource(nullptr, {});
    for (TQelDBDate* d : {edPoczatek_, edKoniec_})
        d->SetDataSource(nullptr, {});
    for (TQelDBButtonedEdit* b : {edOpiekun_, edPlacowka_, edZglaszajacy_, edRegon_})
        b->SetDataField(nullptr, {}, {});
    mmUwagi_->SetDataSource(nullptr, {});
}

// Creates the controls without any data; Install binds them later. The captions stand apart from
// the object names, which mostly repeat the field names.
void TfrmDeklaracjeNFZ::Zbuduj()
{
    edPacjent_ = Pole(Client(), "NazwImieAdres", true);
    QFont duza = font();
    duza.setPointSize(13);
    edPacjent_->setFont(duza);
    edPacjent_->setFrame(false);
    edPacjent_->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
    ClientLayout()->addWidget(edPacjent_);

    auto* filtry = new QHBoxLayout;
    rgLista_ = new TQelRadioGroup(Client());
    rgLista_->setObjectName("rgLista");
    rgLista_->SetCaption("Lista");
    rgLista_->SetItems({"Wszystko", "Lekarze", "Pielęgniarki", "Położne", "Szkoła"});
    rgLista_->SetColumns(5);
    rgAktualnosc_ = new TQelRadioGroup(Client());
    rgAktualnosc_->setObjectName("rgAktualnosc");
    rgAktualnosc_->SetCaption("Aktualność");
    rgAktualnosc_->SetItems({"Wszystko", "Aktualne"});
    rgAktualnosc_->SetColumns(2);
    // Both filters share one handler, since the list is reopened with both choices whichever of
    // them changed.
    for (TQelRadioGroup* g : {rgLista_, rgAktualnosc_})
        g->OnChange = [this](TQelRadioGroup&) { RunHandler([this] { Filtruj(); }); };
    filtry->addWidget(rgLista_, 3);
    filtry->addWidget(rgAktualnosc_, 1);
    ClientLayout()->addLayout(filtry);

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grdDeklaracje");
    // The grid serves for choosing a row. Values are changed in the panel below, where the states
    // control each field.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setMinimumHeight(150);
    grid_->SetColumns({{"DoWyjasnienia", "", 20},
                       {"NUMER", "Numer", 60},
                       {"WERSJA", "Wer", 35},
                       {"DataZlozenia", "Złożono", 80},
                       {"POCZATEK", "Data od", 80},
                       {"LISTA", "Lista", 40},
                       {"OSOBYNAZWIMIE", "Opiekun", 160},
                       {"KONIEC", "Data do", 80},
                       {"PESEL", "PESEL", 95},
                       {"NAZWISKO", "Nazwisko", 110},
                       {"IMIE", "Imię", 80},
                       {"ADRKODTERYT", "K.Teryt", 65},
                       {"ADRKODPOCZTOWY", "K.poczt.", 60},
                       {"ADRMIEJSCOWOSC", "Miejscowość", 110},
                       {"ADRULICA", "Ulica", 110},
                       {"ADRDOM", "Dom", 40},
                       {"ADRLOKAL", "Lok.", 40}});
    ClientLayout()->addWidget(grid_, 1);

    auto* dol = new QHBoxLayout;
    pnlEdycja_ = new QGroupBox(Client());
    pnlEdycja_->setObjectName("pnlEdycja");
    auto* e = new QGridLayout(pnlEdycja_);
    cbLista_ = Lista(pnlEdycja_, "LISTA", {"L=Lekarz", "P=Pielęgniarka", "O=Położna", "S=Medycyna szkolna"});
    edPoczatek_ = new TQelDBDate(pnlEdycja_);
    edPoczatek_->setObjectName("POCZATEK");
    edKoniec_ = new TQelDBDate(pnlEdycja_);
    edKoniec_->setObjectName("KONIEC");
    edNrWer_ = Pole(pnlEdycja_, "NUMER", true);
    edWer_ = Pole(pnlEdycja_, "WERSJA", true);
    edWer_->setMaximumWidth(50);
    auto* nrWer = new QHBoxLayout;
    nrWer->addWidget(edNrWer_, 1);
    nrWer->addWidget(edWer_);
    edOpiekun_ = Wybor(pnlEdycja_, "Opiekun");
    edOpiekun_->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WyborOpiekuna(); }); };
    // Clearing the carer writes key 0 and an empty text together, so the shown name does not
    // outlive the key.
    edOpiekun_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { edOpiekun_->WriteData(Variant(std::int64_t(0)), {}); });
    };
    // The facility has no left-button handler of its own: its choices are menu items, which
    // MenuPlacowek builds for the list of the current declaration.
    edPlacowka_ = Wybor(pnlEdycja_, "Placowka");
    edPlacowka_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { edPlacowka_->WriteData(Variant(std::int64_t(0)), {}); });
    };
    cbPodtyp_ = Slownik(pnlEdycja_, "PODTYP", "Dekl_MiejsceSkladania");
    edDrukE_ = Pole(pnlEdycja_, "POSW_DRUKU_E");
    // Two columns of captioned fields, the list's page below them.
    auto pole = [this, e](int wiersz, int kolumna, const char* tytul, QWidget* kontrolka, QLayout* uklad = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(tytul), pnlEdycja_);
        l->setBuddy(kontrolka);
        // Each logical column takes two grid columns, caption and control. For kolumna 1 the label
        // goes to grid column 2 and the control to 3. When a layout is given it takes the
        // control's place, as with number and version side by side, and the label's buddy is still
        // the control.
        e->addWidget(l, wiersz, kolumna * 2);
        if (uklad)
            e->addLayout(uklad, wiersz, kolumna * 2 + 1);
        else
            e->addWidget(kontrolka, wiersz, kolumna * 2 + 1);
    };
    pole(0, 0, "Lista", cbLista_);
    pole(1, 0, "Data od", edPoczatek_);
    pole(2, 0, "Data do", edKoniec_);
    pole(3, 0, "Nr/wer", edNrWer_, nrWer);
    pole(0, 1, "Opiekun", edOpiekun_);
    pole(1, 1, "Placówka", edPlacowka_);
    pole(2, 1, "Dekl.skł. w", cbPodtyp_);
    pole(3, 1, "Nr pośw. druku E", edDrukE_);
    e->setColumnStretch(1, 1);
    e->setColumnStretch(3, 2);

    // Two pages share this place, one for school declarations and one for the others.
    // ActionListQelTestForm picks the page from the LISTA field.
    strony_ = new QStackedWidget(pnlEdycja_);
    strony_->setObjectName("pcStrony");
    tsInne_ = new QWidget(strony_);
    tsInne_->setObjectName("tsInne");
    auto* li = new QFormLayout(tsInne_);
    cbDps_ = Slownik(tsInne_, "DPSLUBDOMDZIECKA", "DPSLubDomDziecka");
    auto* lblDps = new QLabel(QStringLiteral("DPS"), tsInne_);
    lblDps->setBuddy(cbDps_);
    lblDps_ = lblDps;
    edZglaszajacy_ = Wybor(tsInne_, "Zglaszajacy");
    edZglaszajacy_->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WyborZglaszajacego(); }); };
    // The reporting person is cleared with an empty Variant, unlike the carer and the facility,
    // which are set to key 0.
    edZglaszajacy_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { edZglaszajacy_->WriteData(Variant(), {}); });
    };
    edPotwierdzenia_ = Pole(tsInne_, "OpisPotwierdzen", true);
    li->addRow(lblDps, cbDps_);
    li->addRow(QStringLiteral("Zgłaszający"), edZglaszajacy_);
    li->addRow(edPotwierdzenia_);
    strony_->addWidget(tsInne_);
    tsSzkola_ = new QWidget(strony_);
    tsSzkola_->setObjectName("tsSzkola");
    auto* ls = new QFormLayout(tsSzkola_);
    cbTypMen_ = Slownik(tsSzkola_, "SZKOLA_TYP", "Dekl_TypSzkolyMen");
    cbTypNfz_ = Slownik(tsSzkola_, "SZKOLA_TYP_PLAT", "Dekl_TypSzkolyNFZ");
    edRegon_ = Wybor(tsSzkola_, "SZKOLA_REGON");
    edRegon_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { dm_->DeklaracjeNFZ.FieldByName("SZKOLA_REGON").SetAsString(""); });
    };
    cbKapitacja_ = Lista(tsSzkola_, "KAPITACJA", {"T=Tak", "N=Nie"});
    edKlasa_ = Pole(tsSzkola_, "SZKOLA_KLASA");
    cbFluor_ = Lista(tsSzkola_, "SZKOLA_PROF_FLUOR", {"T=Tak", "N=Nie"});
    ls->addRow(QStringLiteral("Typ szkoły wg MEN"), cbTypMen_);
    ls->addRow(QStringLiteral("Typ szkoły wg NFZ"), cbTypNfz_);
    ls->addRow(QStringLiteral("REGON szkoły"), edRegon_);
    ls->addRow(QStringLiteral("Dekl.podst.płatności"), cbKapitacja_);
    ls->addRow(QStringLiteral("Klasa"), edKlasa_);
    ls->addRow(QStringLiteral("Profilaktyka fluorkowa"), cbFluor_);
    strony_->addWidget(tsSzkola_);
    // The school page has six rows against three on the other, so its height is reserved in
    // advance. It can be measured here because all its rows have been added by now.
    strony_->setMinimumHeight(tsSzkola_->sizeHint().height());
    e->addWidget(strony_, 4, 0, 1, 4);
    dol->addWidget(pnlEdycja_, 3);

    auto* prawa = new QVBoxLayout;
    auto* pnlUwagi = new QGroupBox(QStringLiteral("  Uwagi do deklaracji"), Client());
    pnlUwagi->setObjectName("pnlUwagi");
    auto* lu = new QVBoxLayout(pnlUwagi);
    mmUwagi_ = new TQelDBMemo(pnlUwagi);
    mmUwagi_->setObjectName("UWAGI");
    lu->addWidget(mmUwagi_);
    prawa->addWidget(pnlUwagi, 1);
    edStatus_ = Pole(Client(), "OpisStatusuNFZ", true);
    edProblem_ = Pole(Client(), "Problem_NFZ", true);
    edProblem_->setStyleSheet(QStringLiteral("color: red;"));
    prawa->addWidget(edStatus_);
    prawa->addWidget(edProblem_);
    auto* pnlBledy = new QGroupBox(QStringLiteral("  Błędy deklaracji"), Client());
    pnlBledy->setObjectName("pnlBledy");
    auto* lb = new QVBoxLayout(pnlBledy);
    mmBledy_ = new TQelMemo(pnlBledy);
    mmBledy_->setObjectName("mmBledy");
    mmBledy_->SetReadOnly(true);
    mmBledy_->setStyleSheet(QStringLiteral("color: red;"));
    SetControlLockable(mmBledy_, false);
    lb->addWidget(mmBledy_);
    prawa->addWidget(pnlBledy, 1);
    dol->addLayout(prawa, 2);
    ClientLayout()->addLayout(dol, 2);
    resize(1200, 680);
}

// Builds two kinds of action. A plain one does its work and refreshes the states; a writing one
// splits it into a question before the transaction, the write inside it and PoZapisie after the
// commit. Questions stay out of the transaction so that it is not held open while the user thinks.
// Conditions are given as state names, set in ActionListQelTestForm.
void TfrmDeklaracjeNFZ::ZbudujAkcje()
{
    auto zwykla = [this](const char* tytul, const char* nazwa, const char* stany, std::function<void()> praca) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        // The refresh follows the work, so the states already show its effect. If the work throws,
        // the refresh is not reached.
        a->OnExecute = [this, praca](TQelAction&) {
            praca();
            UpdateFormState();
        };
        return a;
    };
    auto zapisowa = [this](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        // The follow-up hangs on the commit, so after a rollback the list is not reopened and the
        // row being edited is not lost that way.
        a->AfterCommit = [this](TQelDBAction&) { PoZapisie(); };
        return a;
    };

    actNowa = zwykla("&Nowa", "actNowa", "[FORM]\nJESTPACJENT\n!EDIT\n[USER]\nNEW", [this] {
        // The index of the list filter goes along, so the module knows which list the user was
        // looking at. The focus then moves to the list field, which the NOWA state has unlocked
        // for the new row.
        dm_->DeklaracjeNFZNowa(obj_->dmPacjenci().Pacjenci, rgLista_->ItemIndex());
        cbLista_->setFocus();
    });

    // Offered when the patient's PESEL differs from the one in the latest version of the
    // declaration, for example when a newborn has been given a number after the declaration was
    // made.
    actWersjaPlus = zapisowa("Nowa wersja deklaracji", "actWersjaPlus",
                             "[FORM]\nJESTPACJENT\n!EDIT\nNIEZGODNYPESEL\nSADANE\nOSTATNIAWERSJA\n[USER]\nNEW");
    actWersjaPlus->BeforeTransaction = [](TQelDBAction&) {
        // A refusal throws, which ends the action before the transaction begins. The other
        // questions below work the same way.
        if (!AskYesNo(std::string("Czy utworzyć nową wersję deklaracji ?") + kDrukujPonownie))
            throw SilentAbort();
    };
    actWersjaPlus->InsideTransaction = [this](TQelDBAction&) {
        dm_->DeklaracjeNFZWersjaPlus(obj_->dmPacjenci().Pacjenci);
    };

    // BRAKADRESU comes from the module's comparison of the declaration with the patient's data, so
    // the action is offered when there is something to bring up to date.
    actUzupelnijAdres = zapisowa("Uzupełnij dane adresowe, PESEL i datę urodzenia", "actUzupelnijAdres",
                                 "[FORM]\nJESTPACJENT\n!EDIT\nSADANE\nBRAKADRESU\nOSTATNIAWERSJA\n[USER]\nEDIT");
    actUzupelnijAdres->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo(std::string("Czy uzupełnić dane adresowe deklaracji na podstawie danych osobowych pacjenta ?") +
                      kDrukujPonownie))
            throw SilentAbort();
    };
    actUzupelnijAdres->InsideTransaction = [this](TQelDBAction&) {
        dm_->UzupelnijDaneOsobowe(obj_->dmPacjenci().Pacjenci);
    };

    // The question before the transaction; closing the other declaration
    // and the row's save are one write.
    auto zamknij = std::make_shared<std::pair<std::int64_t, std::int64_t>>(0, 0);
    actZapisz = zapisowa("&Zapisz", "actZapisz", "[FORM]\nEDIT\n[USER]\nEDIT");
    actZapisz->BeforeTransaction = [this, zamknij](TQelDBAction&) {
        // The focus leaves the end date before the check for another open declaration, so that a
        // date still being typed can reach the row first.
        edKoniec_->clearFocus();
        *zamknij = dm_->InnaOtwartaDeklaracja();
        // A first value above 0 means that another open declaration was found for the same list.
        // The pair is shared by the two handlers and overwritten at each attempt, so the consent
        // given here applies to exactly what the save closes. Refusing leaves the row in edit.
        if (zamknij->first > 0 &&
            !AskYesNo("Pacjent ma już deklarację dla podanej listy !\n\rCzy zamknąć tą deklarację ?"))
            throw SilentAbort();
    };
    actZapisz->InsideTransaction = [this, zamknij](TQelDBAction&) { dm_->DeklaracjeNFZZapisz(*zamknij); };
    // PoZapisie does not run after a failed save, so the button states are refreshed separately
    // while the row waits for a correction.
    actZapisz->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };

    actAnuluj = zwykla("&Anuluj", "actAnuluj", "[FORM]\nEDIT", [this] {
        dm_->DeklaracjeNFZAnuluj();
        // The permission to edit the end date given by actZakoncz ends with the edit. Left on, it
        // would keep the field unlocked on the rows visited later.
        koniec_ = false;
    });

    actUsun = zapisowa("Usuń", "actUsun", "[FORM]\nSADANE\nOSTATNIAWERSJA\n!DEKLARACJAWNFZ\n!EDIT\n[USER]\nNEW");
    actUsun->BeforeTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& d = dm_->DeklaracjeNFZ;
        // The Bledna column is looked for first and counts as false when the dataset does not have
        // it.
        const bool bledna = d.FindField("Bledna") && d.FieldByName("Bledna").AsBoolean();
        // The rule takes the NFZ status and the error flag and gives one of three outcomes. A
        // refusal throws an error with its reason; the other two ask different questions, and a
        // "no" to either ends the action before anything is deleted.
        switch (ZasadaUsuwaniaDeklaracji(FieldText(d, "StatusNFZ"), bledna)) {
        case UsuwanieDeklaracji::Odmowa:
            throw Error("Deklaracja została przekazana do NFZ, jej usunięcie nie jest możliwe");
        case UsuwanieDeklaracji::PytanieBledna:
            if (!AskYesNo("Deklaracja jest błędna, ale została przekazana do NFZ\n\rCzy usunąć deklarację ?"))
                throw SilentAbort();
            break;
        case UsuwanieDeklaracji::Pytanie:
            if (!AskYesNo("Czy usunąć deklarację z systemu ?"))
                throw SilentAbort();
            break;
        }
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { dm_->DeklaracjeNFZUsun(); };

    actZakoncz = zwykla("Zakończ", "actZakoncz", "[FORM]\nSADANE\n!EDIT\nOTWARTADEKLARACJA\n[USER]\nEDIT", [this] {
        TQelClientDataSet& d = dm_->DeklaracjeNFZ;
        d.Edit();
        // koniec_ turns on the KONIEC state, which unlocks the end date field. The refresh below
        // must come before setFocus, so that the cursor lands in a field that can already be
        // edited.
        koniec_ = true;
        // Proposes yesterday as the last day: on 15 May the field gets 14 May. The user may change
        // it, and nothing is written until actZapisz.
        d.FieldByName("KONIEC").SetAsDateTime(DateOf(Now()) - 1);
        UpdateFormState();
        edKoniec_->setFocus();
    });
    actPrzywroc = zwykla("Przywróć ważność deklaracji", "actPrzywroc",
                         "[FORM]\nSADANE\n!EDIT\n!OTWARTADEKLARACJA\n[USER]\nEDIT", [this] {
                             TQelClientDataSet& d = dm_->DeklaracjeNFZ;
                             d.Edit();
                             // An empty end date is what makes a declaration open. The row stays
                             // in edit and has to be confirmed with actZapisz; koniec_ is not set,
                             // so the date field itself remains locked.
                             d.FieldByName("KONIEC").Clear();
                         });

    actPotwUprawnien = zwykla("Dokument potwierdzający uprawnienia", "actPotwUprawnien",
                              "[FORM]\nSADANE\nOSTATNIAWERSJA\n[USER]\nNEW", [this] { PotwierdzenieUprawnien(); });
    actPotwUprawnienUsun = zapisowa("Usuń dokument potwierdzający uprawnienia", "actPotwUprawnienUsun",
                                    "[FORM]\nSADANE\nOSTATNIAWERSJA\nJESTPOTWIERDZENIE\n[USER]\nNEW");
    actPotwUprawnienUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć dokument potwierdzający uprawnienia dla deklaracji ?"))
            throw SilentAbort();
    };
    actPotwUprawnienUsun->InsideTransaction = [this](TQelDBAction&) {
        TQelClientDataSet& d = dm_->DeklaracjeNFZ;
        d.Edit();
        // Clears the link between the declaration and the stay that holds the document; the stay
        // itself is not touched here. The row is saved at once, without going through actZapisz.
        d.FieldByName("POBYT_UPRAWNIENIA").Clear();
        dm_->DeklaracjeNFZZapisz();
    };

    // The history needs no state, so it can be opened for a patient without declarations; the
    // declaration number passed is then 0.
    actHistoriaNFZ = zwykla("Historia komunikacji z NFZ", "actHistoriaNFZ", "", [this] {
        FormRef<TqelForm> okno;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        const std::int64_t numer =
            Wiersz(dm_->DeklaracjeNFZ) ? dm_->DeklaracjeNFZ.FieldByName("NUMER").AsInteger() : 0;
        o.args = {Arg(std::string("D")), Arg(static_cast<int>(obj_->Pacjent())), Arg(0), Arg(0),
                  Arg(static_cast<int>(numer))};
        ExecuteFormByName("TdlgHistoriaNFZ", okno, o, "Historia komunikacji z NFZ");
    });

    // Read-only switching only.
    auto przelacznik = [this](const char* nazwa, const char* stany, std::initializer_list<QWidget*> kontrolki) {
        // Such an action has no work to do. When its states fail, the linked controls become
        // read-only but stay visible and enabled, so their values can still be read.
        auto* a = new TQelAction(QString(), ActionList());
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->SetAlterReadOnly(true);
        a->SetAlterVisible(false);
        a->SetAlterEnabled(false);
        for (QWidget* k : kontrolki)
            a->LinkControl(k);
        return a;
    };
    przelacznik("actCanEdit", "[FORM]\nCANEDIT\n[USER]\nEDIT",
                {edOpiekun_, edPlacowka_, cbPodtyp_, edDrukE_, cbDps_, edZglaszajacy_, cbTypMen_, cbTypNfz_, edRegon_,
                 cbKapitacja_, edKlasa_, cbFluor_});
    // The list and the start date can be set in a new row only. The carer group, the facilities
    // and the lower page all depend on the list.
    przelacznik("actNowaEdit", "[FORM]\nSADANE\nNOWA\n[USER]\nEDIT", {cbLista_, edPoczatek_});
    przelacznik("actKoniecEdit", "[FORM]\nSADANE\nKONIEC\n[USER]\nEDIT", {edKoniec_});
    // Remarks do not depend on CANEDIT: they can be written in the latest version even after the
    // declaration has gone to the NFZ.
    przelacznik("actUwagiEdit", "[FORM]\nSADANE\nOSTATNIAWERSJA\n[USER]\nEDIT", {mmUwagi_});
    // While a row is being edited the grid and both filters are disabled. Moving to another row or
    // reopening the list would otherwise interfere with the unsaved edit. They are disabled and
    // not hidden, so the list stays in view.
    auto* siatka = new TQelAction(QString(), ActionList());
    siatka->setObjectName("actGridEnabled");
    siatka->SetActionStates("[FORM]\n!EDIT");
    siatka->SetAlterVisible(false);
    siatka->LinkControl(grid_);
    siatka->LinkControl(rgLista_);
    siatka->LinkControl(rgAktualnosc_);

    int pozycja = 0;
    for (const auto& [akcja, nazwa] : {std::pair<TQelCustomAction*, const char*>{actNowa, "btnNowa"},
                                       {actZapisz, "btnZapisz"},
                                       {actAnuluj, "btnAnuluj"},
                                       {actUsun, "btnUsun"},
                                       {actZakoncz, "btnZakoncz"}})
        DodajPrzycisk(akcja, nazwa, pozycja++);
}

void TfrmDeklaracjeNFZ::ZbudujMenu()
{
    auto* pasek = new QMenuBar(this);
    pasek->setObjectName("mmDeklaracje");
    QMenu* menu = pasek->addMenu(QStringLiteral("Deklaracje"));
    menu->setObjectName("mnDeklaracje");
    pmDeklaracje_ = new QMenu(this);
    pmDeklaracje_->setObjectName("pmDeklaracje");
    // One table feeds the menu bar and the grid's context menu, which keeps their order the same.
    // An entry with a null action stands for a separator.
    const std::pair<TQelCustomAction*, const char*> pozycje[] = {
        {actNowa, "&Nowa deklaracja"},
        {actWersjaPlus, "Nowa wersja deklaracji (Noworodki - zmiana PESEL)"},
        {nullptr, nullptr},
        {actZapisz, "&Zapisz zmiany"},
        {actAnuluj, "&Anuluj zmiany"},
        {actUsun, "Usuń deklarację"},
        {nullptr, nullptr},
        {actZakoncz, "Zakończ deklarację"},
        {actPrzywroc, "Przywróć ważność deklaracji"},
        {nullptr, nullptr},
        {actHistoriaNFZ, "Historia komunikacji z NFZ"}};
    for (const auto& [akcja, tytul] : pozycje) {
        if (!akcja) {
            menu->addSeparator();
            pmDeklaracje_->addSeparator();
            continue;
        }
        AddActionMenuItem(menu, akcja, QString::fromUtf8(tytul));
        // In the context menu the history comes last, after the document actions, so it is left
        // out here and added at the end.
        if (akcja != actHistoriaNFZ)
            AddActionMenuItem(pmDeklaracje_, akcja, QString::fromUtf8(tytul));
    }
    menu->addSeparator();
    AddActionMenuItem(menu, actDokowanie, QStringLiteral("Dokuj"));
    AddActionMenuItem(menu, actOdlaczenie, QString::fromUtf8("Odłącz"));
    pmDeklaracje_->addSeparator();
    // These three actions are reachable from the context menu and do not appear in the menu bar.
    AddActionMenuItem(pmDeklaracje_, actUzupelnijAdres, QString::fromUtf8("Uzupełnij dane adresowe, PESEL i datę urodzenia"));
    AddActionMenuItem(pmDeklaracje_, actPotwUprawnien, QString::fromUtf8("Dokument potwierdzający uprawnienia"));
    AddActionMenuItem(pmDeklaracje_, actPotwUprawnienUsun,
                      QString::fromUtf8("Usuń dokument potwierdzający uprawnienia"));
    AddActionMenuItem(pmDeklaracje_, actHistoriaNFZ, QString::fromUtf8("Historia komunikacji z NFZ"));
    layout()->setMenuBar(pasek);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmDeklaracje_->popup(grid_->viewport()->mapToGlobal(at)); });
}

void TfrmDeklaracjeNFZ::Install()
{
    // Runs once. A second Install would add the observers and the school items again, so it goes
    // straight to the base call and the refresh.
    if (!Installed()) {
        obj_ = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!obj_)
            throw Error("Brak obiektu rejestracji");
        // The module belongs to the controller, so the form works on the controller's own
        // declarations dataset and does not free it.
        auto* lent = obj_->GetQelObjectAs<ModulNazwany<TdmDeklaracjeNFZ>>("dmDeklaracjeNFZ");
        dm_ = lent ? lent->modul : nullptr;
        if (!dm_)
            FunkcjaNiedostepna("deklaracje bez modułu deklaracji rejestracji");
        TQelClientDataSet* d = &dm_->DeklaracjeNFZ;
        TQelClientDataSet* p = &obj_->dmPacjenci().Pacjenci;
        edPacjent_->SetDataSource(p, "NazwImieAdres");
        // Filtruj passes the controller and no indexes, so the filter choice travels through its
        // two properties tied here. The starting indexes are read from the same properties, and
        // the form opens with the filters the controller already had.
        rgLista_->RegisterOpenDataObject("OpisTypuListy", "TypListyDeklaracji", obj_);
        rgAktualnosc_->RegisterOpenDataObject("OpisAktualnosci", "AktualnoscDeklaracji", obj_);
        rgLista_->SetItemIndex(static_cast<int>(obj_->IntOf("TypListyDeklaracji")));
        rgAktualnosc_->SetItemIndex(static_cast<int>(obj_->IntOf("AktualnoscDeklaracji")));
        grid_->SetDataSet(d);
        cbLista_->SetDataSource(d, "LISTA");
        edPoczatek_->SetDataSource(d, "POCZATEK");
        edKoniec_->SetDataSource(d, "KONIEC");
        edNrWer_->SetDataSource(d, "NUMER");
        edWer_->SetDataSource(d, "WERSJA");
        edOpiekun_->SetDataField(d, "OPIEKUN", "OSOBYNAZWIMIE");
        edPlacowka_->SetDataField(d, "PLACOWKA", "NAZWAZAKLADU");
        cbPodtyp_->SetDataSource(d, "PODTYP");
        edDrukE_->SetDataSource(d, "POSW_DRUKU_E");
        cbDps_->SetDataSource(d, "DPSLUBDOMDZIECKA");
        edZglaszajacy_->SetDataField(d, "ZGLASZAJACY", "OpisZglaszajacego");
        edPotwierdzenia_->SetDataSource(d, "OpisPotwierdzen");
        cbTypMen_->SetDataSource(d, "SZKOLA_TYP");
        cbTypNfz_->SetDataSource(d, "SZKOLA_TYP_PLAT");
        edRegon_->SetDataField(d, "SZKOLA_REGON", "OpisSzkoly");
        cbKapitacja_->SetDataSource(d, "KAPITACJA");
        edKlasa_->SetDataSource(d, "SZKOLA_KLASA");
        cbFluor_->SetDataSource(d, "SZKOLA_PROF_FLUOR");
        mmUwagi_->SetDataSource(d, "UWAGI");
        edStatus_->SetDataSource(d, "OpisStatusuNFZ");
        edProblem_->SetDataSource(d, "Problem_NFZ");
        koniec_ = false;
        // No list has the code "-", so the first state refresh finds a difference and builds the
        // facility menu, even when there is no declaration and the code is empty.
        typPlacowek_ = "-";
        // The school menu, once.
        TdmSystem* system = dmSystem();
        if (system) {
            // The module is needed just for reading the schools and goes out of scope after the
            // loop; each menu item keeps its own copy of the key.
            TdmZmianyDeklaracjiNFZ szkoly(*system);
            for (const SzkolaDoWyboru& s : szkoly.SzkolyDoWyboru()) {
                edRegon_->NewDictMenuItem(Variant(s.Klucz), s.Opis);
                // The item just added is the last one in the menu, so the handler is attached to
                // back(). It has to follow the addition directly.
                connect(edRegon_->DictMenu()->actions().back(), &QAction::triggered, this, [this, klucz = s.Klucz] {
                    RunHandler([this, klucz] {
                        // Edit is called when the row is not being edited yet, so choosing a
                        // school can begin an edit as well as continue one.
                        if (!Editing(dm_->DeklaracjeNFZ))
                            dm_->DeklaracjeNFZ.Edit();
                        dm_->SzkolaDoDeklaracji(klucz);
                        UpdateFormState();
                    });
                });
            }
        }
        // The observer answers to moving between rows as well as to changed data. Bledy filters
        // out the repeated calls by itself, while the states are refreshed each time.
        obserwator_ = d->AddDataObserver([this] {
            Bledy();
            UpdateFormState();
        });
        // The patient can change while the form stays open, for example when the desk takes
        // another one. The states compare his data with the declaration, so they must follow his
        // dataset too.
        obserwatorPacjenta_ = p->AddDataObserver([this] {
            Bledy();
            UpdateFormState();
        });
        Bledy();
    }
    TqelEditForm::Install();
    UpdateFormState();
}

void TfrmDeklaracjeNFZ::Filtruj()
{
    // Without the controller and the module there is nothing to open yet; a filter change is then
    // ignored.
    if (!obj_ || !dm_)
        return;
    dm_->DeklaracjeNFZOtworz(*obj_, kKolejnosc);
    Bledy();
    UpdateFormState();
}

// Lets the user pick a carer suited to the declaration's list and puts the key into the row,
// opening an edit if needed. When the row has no facility, it fills that in too where the choice
// is unambiguous.
void TfrmDeklaracjeNFZ::WyborOpiekuna()
{
    TQelClientDataSet& d = dm_->DeklaracjeNFZ;
    // Works out the staff group for the register. An empty list is treated as L, and school
    // declarations use the nurses' group, so S becomes P; L, P and O pass unchanged.
    std::string grupa = Trim(FieldText(d, "LISTA")).substr(0, 1);
    if (grupa.empty())
        grupa = "L";
    if (grupa == "S")
        grupa = "P";
    const std::int64_t placowka = d.FieldByName("PLACOWKA").AsInteger();
    Args args{Arg(false), Arg(true), Arg(grupa)};
    // With a facility already chosen, its key and name go to the register along with the group;
    // otherwise the register is opened with the group alone.
    if (placowka > 0) {
        args.push_back(Arg(std::string("Z")));
        args.push_back(Arg(static_cast<int>(placowka)));
        args.push_back(Arg(Trim(FieldText(d, "NAZWAZAKLADU"))));
    }
    const std::int64_t osoba = WybranyKluczRejestru("TskOsoby", this, "Wybór osoby", args);
    if (osoba <= 0)
        return;
    if (!Editing(d))
        d.Edit();
    d.FieldByName("OPIEKUN").SetAsInteger(osoba);
    // A facility that is already set is left alone. Otherwise the carer's single primary-care
    // facility is used; a result of 0 or less fills nothing in and leaves the choice to the user.
    if (d.FieldByName("PLACOWKA").AsInteger() < 1)
        if (const std::int64_t jedyna = dm_->JedynaPlacowkaPOZOsoby(osoba); jedyna > 0)
            d.FieldByName("PLACOWKA").SetAsInteger(jedyna);
    UpdateFormState();
}

void TfrmDeklaracjeNFZ::WyborZglaszajacego()
{
    const std::int64_t pacjent = WybranyKluczRejestru("TskPacjenci", this, "Wybór pacjenta");
    if (pacjent <= 0)
        return;
    TQelClientDataSet& d = dm_->DeklaracjeNFZ;
    // A patient cannot be the reporting person on his own declaration. The check comes before
    // Edit, so a refused choice does not leave the row in edit.
    if (pacjent == d.FieldByName("PACJENT").AsInteger())
        throw Error("To jest ten sam pacjent");
    if (!Editing(d))
        d.Edit();
    d.FieldByName("ZGLASZAJACY").SetAsInteger(pacjent);
    UpdateFormState();
}

void TfrmDeklaracjeNFZ::MenuPlacowek(const std::string& typ)
{
    // Remembered so that ActionListQelTestForm, which runs at every refresh, rebuilds the menu
    // when the list's type changes and not each time.
    typPlacowek_ = typ;
    edPlacowka_->ClearDictMenu();
    edPlacowka_->OnLeftButtonClick = nullptr;
    for (const auto& [klucz, nazwa] : dm_->PlacowkiPOZ(typ)) {
        edPlacowka_->NewDictMenuItem(Variant(klucz), nazwa);
        // The key is copied into the handler under its own name: C++17 does not allow a structured
        // binding to be captured directly, and the value is needed long after the loop has ended.
        connect(edPlacowka_->DictMenu()->actions().back(), &QAction::triggered, this, [this, klucz = klucz] {
            RunHandler([this, klucz] {
                TQelClientDataSet& d = dm_->DeklaracjeNFZ;
                if (!Editing(d))
                    d.Edit();
                d.FieldByName("PLACOWKA").SetAsInteger(klucz);
                UpdateFormState();
            });
        });
    }
}

void TfrmDeklaracjeNFZ::Bledy()
{
    // During an edit the errors shown are those found before it. Checking half-entered data would
    // report errors the user is just about to remove.
    if (!mmBledy_ || !dm_ || Editing(dm_->DeklaracjeNFZ))
        return;
    TQelClientDataSet& d = dm_->DeklaracjeNFZ;
    TQelClientDataSet& p = obj_->dmPacjenci().Pacjenci;
    // Only a move to another record runs the checks again.
    const std::int64_t wiersz[3] = {Wiersz(p) ? p.FieldByName("KLUCZ").AsInteger() : 0,
                                    Wiersz(d) ? d.FieldByName("NUMER").AsInteger() : 0,
                                    Wiersz(d) ? d.FieldByName("WERSJA").AsInteger() : 0};
    // The patient's key, the declaration number and the version identify the record. Going from
    // 12/1 to 12/2 runs the checks, while a further notification about 12/2 does not. Without this
    // the observers would repeat them at every data change.
    if (std::equal(std::begin(wiersz), std::end(wiersz), std::begin(wierszBledow_)))
        return;
    std::copy(std::begin(wiersz), std::end(wiersz), std::begin(wierszBledow_));
    mmBledy_->SetText(dm_->BledyDeklaracji());
}

// Opens the document confirming the patient's entitlement for the current declaration. An existing
// document opens at once; a new one has to pass the checks below and is tied to the declaration
// when its form closes.
void TfrmDeklaracjeNFZ::PotwierdzenieUprawnien()
{
    TQelClientDataSet& d = dm_->DeklaracjeNFZ;
    const bool bezDokumentu = d.FieldByName("POBYT_UPRAWNIENIA").AsInteger() <= 0;
    const TDateTime poczatek = DateOf(Data(d, "POCZATEK"));
    if (bezDokumentu) {
        // A new document is allowed for the patient's latest declaration only; for older ones the
        // user gets a message and nothing opens.
        if (!d.FieldByName("OstatniaDeklaracja").AsBoolean()) {
            InfoMessage("Brak dokumentu potwierdzającego uprawnienia do deklaracji !\n\rNowy dokument można utworzyć "
                        "wyłącznie dla aktualnej deklaracji !");
            return;
        }
        // A positive e-WUŚ confirmation on the start date usually makes the document needless, so
        // the user has to insist. The question is asked only when such a confirmation exists.
        if (dm_->PozytywneEWUS(d.FieldByName("PACJENT").AsInteger(), poczatek) &&
            !AskYesNo("Istnieją poprawne potwierdzenia e-WUŚ.\n\rCzy mimo to utworzyć dokument potwierdzający "
                      "uprawnienia do deklaracji ? "))
            return;
        // Both sides are cut to whole days, so the hour of the visit does not matter. The warning
        // tells the user that the data will go to the stay from the declaration's first day: with
        // a start on 3 March and a visit on 10 March, to the one from 3 March.
        if (poczatek != DateOf(obj_->GetDataPobytu()) &&
            !AskYesNo("Data początku deklaracji nie jest zgodna z dzisiejszą !\n\rDane potwierdzenia zostaną "
                      "dołączone do pobytu w rejestracji z dnia początku deklaracji !\n\rCzy kontynuować ?"))
            return;
    }
    // Not modal: the document's form hands its stay back when it closes.
    const std::int64_t numer = d.FieldByName("NUMER").AsInteger();
    // Number and version are kept by value, since the user can move to another declaration while
    // the document's form is open.
    const std::int64_t wersja = d.FieldByName("WERSJA").AsInteger();
    FormRef<TqelForm> okno;
    FormOptions o;
    o.masterForm = this;
    o.paramObject = obj_;
    o.releaseAfterClose = true;
    o.floating = true;
    // The start date is passed as a whole number of days, matching the DateOf above; an unset
    // document key goes as 0 or less.
    o.args = {Arg(static_cast<int>(d.FieldByName("POBYT_UPRAWNIENIA").AsInteger())),
              Arg(d.FieldByName("OstatniaWersja").AsBoolean()), Arg(static_cast<int>(poczatek))};
    ExecuteFormByName("TfrmPotwUprawDeklaracji", okno, o, "Dane dokumentu poświadczającego uprawnienia");
    auto* potwierdzenie = qobject_cast<TfrmPotwUprawDeklaracji*>(okno.data());
    if (!potwierdzenie)
        return;
    // This form is the context of the connection, so Qt drops the handler if the declarations form
    // is destroyed before the document's form closes.
    connect(potwierdzenie, &TqelForm::Closed, this, [this, potwierdzenie, bezDokumentu, numer, wersja] {
        const std::int64_t pobyt = potwierdzenie->KluczPobytu();
        // Nothing is tied when no stay was created, or when the declaration already had its
        // document at the start.
        if (pobyt <= 0 || !bezDokumentu)
            return;
        RunHandler([this, pobyt, numer, wersja] {
            TQelClientDataSet& deklaracje = dm_->DeklaracjeNFZ;
            // The cursor returns to the declaration the document was made for. If another edit is
            // under way or the row is no longer in the list, the link is not written and the user
            // is told its number. Attaching it to whatever row is current would give the document
            // to the wrong declaration.
            if (Editing(deklaracje) || !deklaracje.Locate("NUMER;WERSJA", {Variant(numer), Variant(wersja)}))
                throw Error("Nie dołączono dokumentu do deklaracji nr " + std::to_string(numer));
            deklaracje.Edit();
            deklaracje.FieldByName("POBYT_UPRAWNIENIA").SetAsInteger(pobyt);
            dm_->DeklaracjeNFZZapisz();
            // This save does not go through an action with AfterCommit, so the follow-up is called
            // by hand.
            PoZapisie();
        });
    });
}

void TfrmDeklaracjeNFZ::PoZapisie()
{
    koniec_ = false;
    // No record has the key -1, so the next Bledy sees a different record and checks the saved row
    // again, although its number and version may be the same. It must precede Filtruj, which calls
    // Bledy.
    wierszBledow_[0] = -1;
    Filtruj();
    // The patient is read again last, after the declarations have been reopened.
    obj_->dmPacjenci().Pacjenci.Refresh();
}

// Translates the current row into the states used by the action texts, then adjusts what the
// states do not cover: the buttons in the fields, the lower page and the facility menu. The fields
// are read under the sadane guard, since without a row there is nothing to read.
void TfrmDeklaracjeNFZ::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!dm_ || !obj_)
        return;
    TQelClientDataSet& d = dm_->DeklaracjeNFZ;
    TQelClientDataSet& p = obj_->dmPacjenci().Pacjenci;
    const bool sadane = Wiersz(d);
    const bool pacjent = Wiersz(p);
    const bool edycja = Editing(d);
    SetFormState("SADANE", sadane);
    SetFormState("JESTPACJENT", pacjent);
    SetFormState("EDIT", edycja);
    const bool nowa = d.Active() && d.State() == TDataSetState::dsInsert;
    SetFormState("NOWA", nowa);
    SetFormState("KONIEC", koniec_);
    // A row still being inserted counts as the latest version without asking the OstatniaWersja
    // field.
    const bool ostatniaWersja = sadane && (nowa || d.FieldByName("OstatniaWersja").AsBoolean());
    SetFormState("OSTATNIAWERSJA", ostatniaWersja);
    SetFormState("OSTATNIADEKLARACJA", sadane && d.FieldByName("OstatniaDeklaracja").AsBoolean());
    SetFormState("OTWARTADEKLARACJA", sadane && Data(d, "KONIEC") == 0);
    const bool wNfz = sadane && DeklaracjaPrzekazanaDoNFZ(FieldText(d, "StatusNFZ"));
    SetFormState("DEKLARACJAWNFZ", wNfz);
    // The comparison ignores surrounding blanks, so padding alone does not offer a new version.
    SetFormState("NIEZGODNYPESEL",
                 sadane && pacjent && Trim(FieldText(p, "PESEL")) != Trim(FieldText(d, "PESEL")));
    SetFormState("BRAKADRESU", sadane && pacjent && dm_->NieaktualneDaneOsobowe(p));
    SetFormState("JESTPOTWIERDZENIE", sadane && d.FieldByName("POBYT_UPRAWNIENIA").AsInteger() > 0);
    const std::string lista = sadane ? Trim(FieldText(d, "LISTA")) : std::string();
    // Fields can be edited in the latest version by a user with the EDIT right. Once the
    // declaration has gone to the NFZ they are locked, except on the school list: a sent L
    // declaration is read-only, a sent S one is not.
    const bool canEdit = sadane && pacjent && ostatniaWersja && GetUserState("EDIT") && (!wNfz || lista == "S");
    SetFormState("CANEDIT", canEdit);
    for (TQelDBButtonedEdit* b : {edOpiekun_, edPlacowka_, edZglaszajacy_, edRegon_}) {
        b->SetLeftButtonVisible(canEdit);
        // The clearing button appears when there is something to clear.
        b->SetRightButtonVisible(canEdit && !b->text().isEmpty());
    }
    strony_->setCurrentWidget(lista == "S" ? tsSzkola_ : tsInne_);
    // The DPS field and its caption disappear together for midwife declarations; every other list,
    // and the lack of one, shows them.
    lblDps_->setVisible(lista != "O");
    cbDps_->setVisible(lista != "O");
    // School declarations use the nurses' facilities, the same replacement as in WyborOpiekuna.
    // Moving from a P row to an S row therefore keeps the menu as it is.
    const std::string typ = lista == "S" ? "P" : lista;
    if (typ != typPlacowek_)
        MenuPlacowek(typ);
}

void ZarejestrujDeklaracjePacjenta()
{
    // The registers used by the two selection methods may have been registered elsewhere already,
    // so each name is checked first. This also lets the function be called repeatedly.
    if (!FormFactoryRegistered("TskOsoby"))
        RegisterFormFactory("TskOsoby", [] { return new TskOsoby(); });
    if (!FormFactoryRegistered("TskPacjenci"))
        RegisterFormFactory("TskPacjenci", [] { return new TskPacjenci(); });
    ZarejestrujPotwierdzenieUprawnien();
    if (!FormFactoryRegistered("TfrmDeklaracjeNFZ"))
        RegisterFormFactory("TfrmDeklaracjeNFZ", [] { return new TfrmDeklaracjeNFZ(); });
}

} // namespace qel
