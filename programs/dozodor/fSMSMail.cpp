/*
 * Builds and runs the window for lists of SMS and e-mail notices: lists are chosen by period and
 * status, edited together with their recipients, and sent. Two data sets of the FdmSMSMail module,
 * the lists and the recipients of the current one, feed the grids and the editors beside them.
 * Data observers on both refresh the form states, which ActionListQelTestForm derives from the
 * current rows, and the actions depend on those states. Saving and deleting are database actions,
 * while sending goes through Wysylaj, which keeps FWysylanie on until it returns. The derived
 * window supplies the kind and number of the lists from its arguments.
 */
#include "fSMSMail.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelPostepOkna.h"
#include "QelDialogs.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SMSMail.h"
#include "dPacjenci.h"
#include "dSMSMail.h"
#include "sPacjenci.h"
#include "dSystem.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace qel {

namespace {

const char* const kBrakDefinicjiPowiadomien = "Brak definicji powiadomień (SMS, mail)";
const char* const kNajpierwZakonczEdycje = "Najpierw proszę zakończyc edycję";
const char* const kTrwaWysylka = "Trwa wysyłka !";

// Turns a missing system module into a message for the user, so callers get a reference they need
// not test.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// Creates the sending module and also fills the caller's settings. Both come from the same program
// variables, so the channels the window offers agree with what the module was given.
std::unique_ptr<TdmSMSMailBaza> NowyModul(UstawieniaPowiadomien& ustawienia)
{
    TQelProgram* program = TQelProgram::Current();
    if (!program)
        throw Error("Brak programu");
    const TQelParamList* zmienne = &program->ProgramVariables();
    ustawienia = UstawieniaPowiadomien::Czytaj(zmienne);
    TQelParamList& ini = program->IniFile();
    // The key is handed over as a function, so it is not loaded at this point. The function holds
    // a reference to the program's ini list, which therefore has to outlive the module.
    return UtworzModulSMSMail(System(), zmienne, [&ini] { return LoadSecretKey(ini); },
                              program->ProgramFormats().ReadAsString("Display", "DateFormat", "dd-mm-yyyy"));
}

// The status filter of each radio button.
const char* const kStatusy[] = {"", "0", "2", "3"};

// A dlugosc of 0 leaves the length unlimited. The editor is created without a parent; adding it to
// the panel's layout makes it a child of the panel, and ZbudujAkcje relies on that when it looks
// the editors up by object name.
TQelDBEdit* Pole(QFormLayout* form, const char* etykieta, const char* nazwa, int dlugosc = 0)
{
    auto* edit = new TQelDBEdit;
    edit->setObjectName(nazwa);
    if (dlugosc > 0)
        edit->setMaxLength(dlugosc);
    form->addRow(QString::fromUtf8(etykieta), edit);
    return edit;
}

} // namespace

// The order matters: Zbuduj binds controls to the data sets of FdmSMSMail, so the module has to
// exist first, and ZbudujAkcje links actions to the controls Zbuduj has made. The settings object
// lives only in this constructor, which is why the available channels and the SMS supplier are
// copied into members.
TfrmSMSMailTemplate::TfrmSMSMailTemplate(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmSMSMailTemplate");
    setWindowTitle(QStringLiteral("Powiadomienia SMS i e-mail"));
    UstawieniaPowiadomien u;
    FdmSMSMail = NowyModul(u);
    dostepnySMS_ = u.DostepnySMS();
    dostepnyMail_ = u.DostepnyMail();
    dostawcaSMS_ = Trim(u.SMSDostawca);
    PatientProgramContext kontekst;
    if (TQelProgram* program = TQelProgram::Current()) {
        kontekst.Variables = &program->ProgramVariables();
        kontekst.Formats = &program->ProgramFormats();
    }
    FdmPacjenci = std::make_unique<TdmPacjenci>(System(), kontekst);
    FdmPacjenci->SynchronizacjaTelefonow = true;
    Zbuduj();
    ZbudujAkcje();
    resize(1100, 630);
    // Held as a replaceable function, so the file name can come from elsewhere than a dialog. An
    // empty result means that no file was chosen, and WyslijListe then sends nothing.
    WybierzPlikCSV = [this](const std::string& proponowany) {
        QFileDialog dlg(this);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilters({QStringLiteral("Pliki csv (*.csv)"), QStringLiteral("Wszystkie pliki (*.*)")});
        dlg.setDefaultSuffix(QStringLiteral("csv"));
        dlg.selectFile(QString::fromStdString(proponowany));
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::string();
        return dlg.selectedFiles().front().toStdString();
    };
}

// The controls are children of the window and are destroyed by the Qt base class, after the
// members of this class. The data sets would be gone by then, so the observers and every binding
// of grids, edits, memos and combos are cut here, while both sides still exist.
TfrmSMSMailTemplate::~TfrmSMSMailTemplate()
{
    if (FdmSMSMail) {
        FdmSMSMail->Lista_wysylek().RemoveDataObserver(observerListy_);
        FdmSMSMail->Wysylki_pacjenta().RemoveDataObserver(observerPozycji_);
    }
    grdListy_->SetDataSet(nullptr);
    grdPozycje_->SetDataSet(nullptr);
    for (auto* e : findChildren<TQelDBEdit*>())
        e->SetDataSource(nullptr, "");
    for (auto* m : findChildren<TQelDBMemo*>())
        m->SetDataSource(nullptr, "");
    for (auto* c : findChildren<TQelDBComboBox*>())
        c->SetDataSource(nullptr, "");
}

// Lays out the filter row and below it a splitter with two halves of the same shape: a grid on the
// left and a panel with editors of the grid's current row on the right, both bound to one data
// set.
void TfrmSMSMailTemplate::Zbuduj()
{
    TQelClientDataSet& listy = FdmSMSMail->Lista_wysylek();
    TQelClientDataSet& pozycje = FdmSMSMail->Wysylki_pacjenta();

    auto* gora = new QHBoxLayout;
    auto* lblOd = new QLabel(QStringLiteral("Za okres od"), Client());
    edOkresOd_ = new TQelDate(Client());
    edOkresOd_->setObjectName("edOkresOd");
    lblOd->setBuddy(edOkresOd_);
    auto* lblDo = new QLabel(QStringLiteral("do"), Client());
    edOkresDo_ = new TQelDate(Client());
    edOkresDo_->setObjectName("edOkresDo");
    lblDo->setBuddy(edOkresDo_);
    rgStatus_ = new TQelRadioGroup(Client());
    rgStatus_->setObjectName("rgStatus");
    // The order of the items is that of kStatusy, and NowaLista tests the indexes 2 and 3
    // directly; adding or moving an item means changing all three places.
    rgStatus_->SetItems({"Wszystkie", "Do wysłania", "Wysłane", "Błędy wysyłki"});
    rgStatus_->SetColumns(4);
    rgStatus_->SetItemIndex(1);
    cbZapasowy_ = new TQelCheckBox(Client());
    cbZapasowy_->setObjectName("cbZapasowy");
    cbZapasowy_->setText(QStringLiteral("SMS-y na zapasowy adres"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblOd, edOkresOd_, lblDo, edOkresDo_})
        gora->addWidget(w);
    gora->addWidget(rgStatus_, 1);
    gora->addWidget(cbZapasowy_);
    ClientLayout()->addLayout(gora);

    auto* podzial = new QSplitter(Qt::Vertical, Client());
    auto* gornaCzesc = new QWidget(podzial);
    auto* gl = new QHBoxLayout(gornaCzesc);
    gl->setContentsMargins(0, 0, 0, 0);
    grdListy_ = new TQelDBGrid(gornaCzesc);
    grdListy_->setObjectName("grdListy");
    // Rows are not edited in the grids, only in the side panels, where the linked actions decide
    // which fields are open. The same holds for the recipients' grid below.
    grdListy_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdListy_->SetColumns({{"DATA", "Data", 120},
                           {"WskBledu", " ", 20},
                           {"PUNKTY", "Punkty", 50},
                           {"OPIS", "Opis", 220},
                           {"LP_WYSYLKI", "Wysyłki", 60},
                           {"DOWYSLANIA", "Do wysłania", 75},
                           {"WYSLANE", "Wysłane", 60},
                           {"BLEDNE", "Błędne", 55}});
    grdListy_->SetDataSet(&listy);
    gl->addWidget(grdListy_, 3);
    pnlLista_ = new QWidget(gornaCzesc);
    pnlLista_->setObjectName("pnlLista");
    auto* lf = new QFormLayout(pnlLista_);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->setVerticalSpacing(2);
    auto* status = Pole(lf, "Status listy", "edStatusListy");
    status->SetDataSource(&listy, "OpisStatusu");
    status->SetReadOnly(true);
    auto* data = Pole(lf, "Data", "edDataListy");
    data->SetDataSource(&listy, "DATA");
    data->SetReadOnly(true);
    pnlTypListy_ = new TQelDBComboBox(pnlLista_);
    pnlTypListy_->setObjectName("cbTypListy");
    auto* typ = static_cast<TQelDBComboBox*>(pnlTypListy_);
    // Each entry pairs the code kept in TYP with its label. WyslijListe and NowaLista work with
    // the same letters, so a change of code has to reach them too.
    typ->SetLocalDictionary({"S=SMS", "M=Mail", "O=Oba"});
    typ->SetDataSource(&listy, "TYP");
    lf->addRow(QStringLiteral("Typ listy"), typ);
    Pole(lf, "Opis", "edOpisListy", 100)->SetDataSource(&listy, "OPIS");
    Pole(lf, "Punkty", "edPunktyListy")->SetDataSource(&listy, "PUNKTY");
    Pole(lf, "Załącznik", "edZalacznik", 150)->SetDataSource(&listy, "ZALACZNIK");
    auto* tresc = new TQelDBMemo(pnlLista_);
    tresc->setObjectName("mmTrescListy");
    tresc->SetDataSource(&listy, "MAIL");
    tresc->setMinimumHeight(40);
    lf->addRow(QStringLiteral("Treść"), tresc);
    gl->addWidget(pnlLista_, 2);

    auto* dolnaCzesc = new QWidget(podzial);
    auto* dl = new QHBoxLayout(dolnaCzesc);
    dl->setContentsMargins(0, 0, 0, 0);
    grdPozycje_ = new TQelDBGrid(dolnaCzesc);
    grdPozycje_->setObjectName("grdPozycje");
    grdPozycje_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPozycje_->SetColumns({{"WskBledu", " ", 20},
                             {"NazwImieAdres", "Nazwisko, imię, adres", 300},
                             {"IDENT", "Kod SMS", 90},
                             {"LP_WYSYLKI", "Wysyłki", 60}});
    grdPozycje_->SetDataSet(&pozycje);
    dl->addWidget(grdPozycje_, 3);
    pnlPozycja_ = new QWidget(dolnaCzesc);
    pnlPozycja_->setObjectName("pnlPozycja");
    auto* pf = new QFormLayout(pnlPozycja_);
    pf->setContentsMargins(0, 0, 0, 0);
    pf->setVerticalSpacing(2);
    Pole(pf, "Punkty", "edPunktyPozycji")->SetDataSource(&pozycje, "PUNKTY");
    auto* typPozycji = new TQelDBComboBox(pnlPozycja_);
    typPozycji->setObjectName("cbTypPozycji");
    // A recipient's row offers S or M but not the O of a list. The combo is disabled, so it only
    // shows the type.
    typPozycji->SetLocalDictionary({"S=SMS", "M=Mail"});
    typPozycji->SetDataSource(&pozycje, "TYP");
    typPozycji->setEnabled(false);
    pf->addRow(QStringLiteral("Typ"), typPozycji);
    auto* statusPozycji = Pole(pf, "Status", "edStatusPozycji");
    statusPozycji->SetDataSource(&pozycje, "OpisStatusu");
    statusPozycji->SetReadOnly(true);
    auto* wyslano = Pole(pf, "Wysłano", "edDataWysylki");
    wyslano->SetDataSource(&pozycje, "DATA_WYSYLKI");
    wyslano->SetReadOnly(true);
    Pole(pf, "Telefon SMS", "edAdrSMS", 15)->SetDataSource(&pozycje, "ADRSMS");
    Pole(pf, "E-mail", "edAdrMail", 100)->SetDataSource(&pozycje, "ADRMAIL");
    auto* blad = Pole(pf, "Opis błędu", "edBlad");
    blad->SetDataSource(&pozycje, "BLAD");
    blad->SetReadOnly(true);
    auto* trescPozycji = new TQelDBMemo(pnlPozycja_);
    trescPozycji->setObjectName("mmTrescPozycji");
    trescPozycji->SetDataSource(&pozycje, "MAIL");
    trescPozycji->setMinimumHeight(40);
    pf->addRow(QStringLiteral("Treść indywidualna"), trescPozycji);
    dl->addWidget(pnlPozycja_, 2);
    podzial->addWidget(gornaCzesc);
    podzial->addWidget(dolnaCzesc);
    ClientLayout()->addWidget(podzial, 1);

    // The handlers are attached after the starting status was set above, so that building the
    // window does not query the lists yet. From here on a changed date or status reads the lists
    // again at once.
    edOkresOd_->OnChange = [this](TQelDate&) { OtworzListy(); };
    edOkresDo_->OnChange = [this](TQelDate&) { OtworzListy(); };
    rgStatus_->OnChange = [this](TQelRadioGroup& rg) {
        const int i = rg.ItemIndex();
        // The range test keeps an index such as -1, with no button chosen, from reading outside
        // kStatusy. Index 3, the failed sendings, gives status "3".
        FStatusListy = i >= 0 && i < 4 ? kStatusy[i] : "";
        OtworzListy();
    };
    cbZapasowy_->OnChange = [this](TQelCheckBox& c) { FdmSMSMail->SetUrlZapasowy(c.isChecked()); };
}

// Creates the actions and then their buttons. In the state texts the lines under [FORM] name the
// states set in ActionListQelTestForm and Install, a leading ! asking for the state to be off; a
// name misspelt here would not be caught by the compiler. Actions without a caption get no button
// and serve only to steer linked controls.
void TfrmSMSMailTemplate::ZbudujAkcje()
{
    acGrdEnabled_ = new TQelAction(QString(), ActionList());
    acGrdEnabled_->setObjectName("acGrdEnabled");
    // Choosing another row or reading the lists again during an edit or a sending would move the
    // data from under it, so the grids and the filters are tied to an action that is off in both
    // cases.
    acGrdEnabled_->SetActionStates("[FORM]\n!EDIT\n!WYSYLANIE");
    acGrdEnabled_->LinkControl(grdListy_);
    acGrdEnabled_->LinkControl(grdPozycje_);
    acGrdEnabled_->LinkControl(rgStatus_);
    acGrdEnabled_->LinkControl(edOkresOd_);
    acGrdEnabled_->LinkControl(edOkresDo_);

    actListaEditable_ = new TQelAction(QString(), ActionList());
    actListaEditable_->setObjectName("actListaEditable");
    // EDIT is not used here because it is also on while the list itself is edited, and would lock
    // these fields in the middle of their own edit. Only an edit of a recipient has to block them.
    actListaEditable_->SetActionStates("[FORM]\n!LISTAPOPRAWNA\n!EDYCJAPOZYCJI\nJESTLISTA\n!WYSYLANIE");
    actListaEditable_->SetAlterReadOnly(true);
    for (const char* n : {"edOpisListy", "edPunktyListy", "edZalacznik", "mmTrescListy"})
        actListaEditable_->LinkControl(pnlLista_->findChild<QWidget*>(n));

    actRodzajListyEditable_ = new TQelAction(QString(), ActionList());
    actRodzajListyEditable_->setObjectName("actRodzajListyEditable");
    // On top of the conditions for the other fields, the type needs both channels to be available
    // and the list to be still empty: once it has recipients, its type stays as it is.
    actRodzajListyEditable_->SetActionStates(
        "[FORM]\n!LISTAPOPRAWNA\n!EDYCJAPOZYCJI\nJESTLISTA\n!WYSYLANIE\nDOSTEPNYWYBORTYPULISTY\nLISTAPUSTA");
    actRodzajListyEditable_->LinkControl(pnlTypListy_);

    actLNowa = new TQelAction(QStringLiteral("Nowa"), ActionList());
    actLNowa->setObjectName("actLNowa");
    actLNowa->SetActionStates("[FORM]\n!EDIT\n!WYSYLANIE");
    actLNowa->OnExecute = [this](TQelAction&) { NowaLista(); };

    actLZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actLZapisz->setObjectName("actLZapisz");
    actLZapisz->SetActionStates("[FORM]\nJESTLISTA\nEDYCJALISTY\n!WYSYLANIE");
    actLZapisz->InsideTransaction = [this](TQelDBAction&) { FdmSMSMail->Lista_wysylekZapisz(); };
    actLZapisz->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    actLAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actLAnuluj->setObjectName("actLAnuluj");
    actLAnuluj->SetActionStates("[FORM]\nEDYCJALISTY\n!WYSYLANIE");
    actLAnuluj->OnExecute = [this](TQelAction&) {
        FdmSMSMail->Lista_wysylekAnuluj();
        UpdateFormState();
    };

    actLUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actLUsun->setObjectName("actLUsun");
    actLUsun->SetActionStates("[FORM]\nJESTLISTA\n!LISTAPOPRAWNA\n!LISTABLEDNA\n!WYSYLANIE\n!EDIT");
    // The questions are asked before the transaction, so none is held open while the user thinks.
    // The second one appears only when the list has recipients. An answer of no leaves through
    // SilentAbort, and nothing is deleted.
    actLUsun->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć listę wysyłek ?"))
            throw SilentAbort();
        if (GetFormState("SAPOZYCJE") && !AskYesNo("Lista nie jest pusta, czy na pewno ją usunąć ?"))
            throw SilentAbort();
    };
    actLUsun->InsideTransaction = [this](TQelDBAction&) { FdmSMSMail->Lista_wysylekUsun(); };
    actLUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    // After a failed delete the data sets may no longer match the database, so the lists are read
    // again.
    actLUsun->AfterRollback = [this](TQelDBAction&) { OtworzListy(); };

    // The sendings run outside a transaction of the window: the module
    // commits each recipient's result as soon as it is known, so a failure
    // later in the run leaves the notices already sent recorded as sent.
    actLWyslij = new TQelAction(QStringLiteral("&Wyślij"), ActionList());
    actLWyslij->setObjectName("actLWyslij");
    actLWyslij->SetActionStates("[FORM]\n!EDIT\nJESTLISTA\nLISTADOWYSYLKI\n!LISTAPUSTA\n!WYSYLANIE");
    actLWyslij->OnExecute = [this](TQelAction&) { WyslijListe(); };

    actPrzerwij = new TQelAction(QStringLiteral("Przerwij"), ActionList());
    actPrzerwij->setObjectName("actPrzerwij");
    actPrzerwij->SetActionStates("[FORM]\nWYSYLANIE");
    // The click arrives while Wysylaj is still on the call stack, since WYSYLANIE is on only then.
    // So this merely asks the module to stop; the cleaning up is left to Wysylaj when the module
    // returns.
    actPrzerwij->OnExecute = [this](TQelAction&) {
        if (AskYesNo("Czy przerwać pracę ?")) {
            FPrzerwanie = true;
            FdmSMSMail->Przerwij();
        }
    };

    actPWyslij = new TQelAction(QStringLiteral("Wyślij"), ActionList());
    actPWyslij->setObjectName("actPWyslij");
    // A recipient with status 2 has been sent and cannot be sent again from here. One with status
    // 3 can be retried, because failed items also keep LISTADOWYSYLKI on.
    actPWyslij->SetActionStates("[FORM]\nJESTLISTA\nLISTADOWYSYLKI\nSAPOZYCJE\n!POZYCJAPOPRAWNA\n!EDIT\n!WYSYLANIE");
    actPWyslij->OnExecute = [this](TQelAction&) { WyslijPozycje(); };

    actPozycjaEditable_ = new TQelAction(QString(), ActionList());
    actPozycjaEditable_->setObjectName("actPozycjaEditable");
    // The counterpart of actListaEditable: an edit of the list blocks these fields, while the
    // recipient's own edit must not, so EDIT is avoided here too.
    actPozycjaEditable_->SetActionStates("[FORM]\nLISTADOWYSYLKI\n!EDYCJALISTY\n!POZYCJAPOPRAWNA\nSAPOZYCJE\n!WYSYLANIE");
    actPozycjaEditable_->SetAlterReadOnly(true);
    for (const char* n : {"edPunktyPozycji", "edAdrSMS", "edAdrMail", "mmTrescPozycji"})
        actPozycjaEditable_->LinkControl(pnlPozycja_->findChild<QWidget*>(n));

    actPNowa = new TQelAction(QStringLiteral("&Nowa"), ActionList());
    actPNowa->setObjectName("actPNowa");
    // Only a list that is neither sent (status 2) nor failed (status 3) takes new recipients.
    actPNowa->SetActionStates("[FORM]\n!EDIT\nJESTLISTA\n!LISTAPOPRAWNA\n!LISTABLEDNA\n!WYSYLANIE");
    actPNowa->OnExecute = [this](TQelAction&) { NowaPozycja(); };

    actPZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    actPZapisz->setObjectName("actPZapisz");
    actPZapisz->SetActionStates("[FORM]\nEDYCJAPOZYCJI\n!POZYCJAPOPRAWNA\n!WYSYLANIE");
    actPZapisz->InsideTransaction = [this](TQelDBAction&) { FdmSMSMail->Wysylki_pacjentaZapisz(); };
    actPZapisz->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    actPAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actPAnuluj->setObjectName("actPAnuluj");
    actPAnuluj->SetActionStates("[FORM]\nEDYCJAPOZYCJI\n!WYSYLANIE");
    actPAnuluj->OnExecute = [this](TQelAction&) {
        FdmSMSMail->Wysylki_pacjentaAnuluj();
        UpdateFormState();
    };

    actPUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actPUsun->setObjectName("actPUsun");
    actPUsun->SetActionStates("[FORM]\n!EDIT\nSAPOZYCJE\nLISTADOWYSYLKI\n!POZYCJAPOPRAWNA\n!WYSYLANIE");
    actPUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć pozycję wysyłki ?"))
            throw SilentAbort();
    };
    actPUsun->InsideTransaction = [this](TQelDBAction&) { FdmSMSMail->Wysylki_pacjentaUsun(); };
    actPUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actPUsun->AfterRollback = [this](TQelDBAction&) { OtworzListy(); };

    // The list's and the recipient's actions in their groups.
    auto grupa = [this](const char* tytul, const char* nazwa,
                        std::initializer_list<std::pair<TQelCustomAction*, const char*>> akcje) {
        auto* box = new QGroupBox(QString::fromUtf8(tytul), Client());
        box->setObjectName(nazwa);
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(4, 2, 4, 2);
        for (const auto& [akcja, przycisk] : akcje) {
            auto* b = new QPushButton(akcja->text(), box);
            b->setObjectName(przycisk);
            // Both ties are needed: the link makes the button follow the action's availability,
            // the connection makes a click run the action.
            akcja->LinkControl(b);
            connect(b, &QPushButton::clicked, akcja, &QAction::trigger);
            l->addWidget(b);
        }
        return box;
    };
    auto* grupy = new QHBoxLayout;
    grupy->addWidget(grupa("Lista wysyłek", "gbLista",
                           {{actLNowa, "btLNowa"},
                            {actLZapisz, "btLZapisz"},
                            {actLAnuluj, "btLAnuluj"},
                            {actLUsun, "btLUsun"},
                            {actLWyslij, "btLWyslij"},
                            {actPrzerwij, "btPrzerwij"}}));
    grupy->addWidget(grupa("Pozycja wysyłki", "gbPozycja",
                           {{actPNowa, "btPNowa"},
                            {actPZapisz, "btPZapisz"},
                            {actPAnuluj, "btPAnuluj"},
                            {actPUsun, "btPUsun"},
                            {actPWyslij, "btPWyslij"}}));
    grupy->addStretch(1);
    // Zbuduj added the filter row and then the splitter; position 1 puts the buttons between them.
    ClientLayout()->insertLayout(1, grupy);
}

// Refuses to open when neither SMS nor mail is set up. The first call sets the period from seven
// days ago to today and registers the observers; later calls keep the period the user has chosen
// and only read the lists again.
void TfrmSMSMailTemplate::Install()
{
    if (!dostepnySMS_ && !dostepnyMail_)
        throw Error(kBrakDefinicjiPowiadomien);
    // This part must run once. A second registration would overwrite the observer numbers the
    // destructor needs, and the earlier observers could no longer be removed.
    if (!Installed()) {
        edOkresOd_->SetDate(Today() - 7);
        edOkresDo_->SetDate(Today());
        SetFormState("DOSTEPNYWYBORTYPULISTY", dostepnySMS_ && dostepnyMail_);
        cbZapasowy_->setVisible(dostawcaSMS_ == "SMSAPI");
        TQelClientDataSet& listy = FdmSMSMail->Lista_wysylek();
        observerListy_ = listy.AddDataObserver([this] { UpdateFormState(); });
        observerPozycji_ = FdmSMSMail->Wysylki_pacjenta().AddDataObserver([this] { UpdateFormState(); });
    }
    TqelEditForm::Install();
    OtworzListy();
    UpdateFormState();
}

// The base class goes first, so the two states set here have the last word. Looking is open to
// everyone who gets to the window, whereas SQL depends on a stored right and is off without a
// program.
void TfrmSMSMailTemplate::SetUserRights(const UserRightsRequest& request)
{
    TqelEditForm::SetUserRights(request);
    SetUserState("SEEK", true);
    TQelProgram* program = TQelProgram::Current();
    SetUserState("SQL", program && HasUserRight(*program, "ADMINISTRACYJNE", "SQL", 0, false, false, "T"));
}

// An exception is what refuses the closing. Unsaved edits are reported first, then a running
// sending: closing in the middle of it would take the module away while Wysylaj is still using it.
void TfrmSMSMailTemplate::CheckClose()
{
    if (EdycjaListy() || EdycjaPozycji())
        throw Error(kNajpierwZakonczEdycje);
    if (FWysylanie)
        throw Error(kTrwaWysylka);
    TqelEditForm::CheckClose();
}

// Reads the lists from the filters as they stand now: kind and number from the derived window, the
// status from the radio group and the period from the date editors. Rows already loaded are
// cleared first.
void TfrmSMSMailTemplate::OtworzListy()
{
    FdmSMSMail->Lista_wysylekWyczysc();
    FdmSMSMail->Lista_wysylekOtwarcie(FRodzaj, FStatusListy, edOkresOd_->GetDate(), edOkresDo_->GetDate(), FNumer);
    UpdateFormState();
}

// Starts a list dated today. The filters are reset only if they would hide it, that is when they
// show sent or failed lists or a period without today; otherwise the user's choice stays.
void TfrmSMSMailTemplate::NowaLista()
{
    const TDateTime dzis = Today();
    const int status = rgStatus_->ItemIndex();
    // Dates are day numbers with the time as a fraction, so both ends are cut to whole days. A
    // start of 100.5 would otherwise shut out today's 100.
    if (status == 2 || status == 3 || dzis < std::floor(edOkresOd_->GetDate()) ||
        dzis > std::floor(edOkresDo_->GetDate())) {
        // The new list must show among those listed.
        rgStatus_->SetItemIndex(1);
        // Set here as well, so that the query below does not depend on the radio group calling its
        // handler for an index set from code.
        FStatusListy = "0";
        edOkresOd_->SetDate(dzis - 7);
        edOkresDo_->SetDate(dzis);
        OtworzListy();
    }
    // With both channels the list starts as O and the user may still change it. With one channel
    // its letter is fixed; Install has made sure that at least one exists, so without SMS it must
    // be mail.
    FdmSMSMail->Lista_wysylekAppend(GetFormState("DOSTEPNYWYBORTYPULISTY") ? "O" : dostepnySMS_ ? "S" : "M");
    UpdateFormState();
}

void TfrmSMSMailTemplate::Stan(const std::string& tekst)
{
    PostepWPaskuStanu(this)(tekst);
}

// When both channels have failed, only the SMS error is shown.
std::string TfrmSMSMailTemplate::OstatniBlad() const
{
    const std::string sms = FdmSMSMail->BladWysylkiSMS();
    return sms.empty() ? FdmSMSMail->BladWysylkiMail() : sms;
}

// Sends what the caller has already gathered in the module. FWysylanie is on for the whole run: it
// switches the other actions off and Przerwij on, and makes CheckClose refuse. The flag, the
// cursor and the states are put back on both ways out, because a flag left on after an exception
// would keep the window locked and impossible to close.
bool TfrmSMSMailTemplate::Wysylaj(bool zPostepem)
{
    FWysylanie = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateFormState();
    // Lets the wait cursor and the disabled buttons be drawn before the sending takes over the
    // thread.
    QApplication::processEvents();
    try {
        FPoprawnoscWysylki =
            zPostepem ? FdmSMSMail->WyslijDoWysylki(PostepWPaskuStanu(this)) : FdmSMSMail->WyslijDoWysylki();
    } catch (...) {
        FWysylanie = false;
        QApplication::restoreOverrideCursor();
        UpdateFormState();
        throw;
    }
    FWysylanie = false;
    QApplication::restoreOverrideCursor();
    UpdateFormState();
    return FPoprawnoscWysylki;
}

// Sends the notice of the current recipient alone. The order is fixed: the module is initialised,
// the current row is taken in, and only then does Wysylaj send. If the row's data will not do, the
// method throws and nothing goes out.
void TfrmSMSMailTemplate::WyslijPozycje()
{
    TQelClientDataSet& p = FdmSMSMail->Wysylki_pacjenta();
    if (!AskYesNo(std::string("Czy wysłać powiadomienie do") + kMessageLineBreak + TrimmedText(p, "NazwImieAdres")))
        return;
    FdmSMSMail->InicjowanieWysylki();
    if (!FdmSMSMail->BiezaceDoWysylki())
        throw Error("Błędne dane do wysyłki");
    if (Wysylaj(false))
        InfoMessage("Powiadomienie wysłane");
    else
        InfoMessage(std::string("UWAGA : Wystąpiły błędy wysyłki") + kMessageLineBreak + OstatniBlad());
}

// Adds a recipient from the patients' look-up window. The new row is only filled in and left open
// for editing, so the user can correct the phone number or the address before Zapisz writes it.
void TfrmSMSMailTemplate::NowaPozycja()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    std::int64_t pacjent = 0;
    // The callback writes to a local variable by reference, which works because the window is
    // modal and is done before this method returns. A result without an open, filled data set
    // leaves the key at 0.
    o.onSetResult = [&pacjent](TqelForm& form) {
        auto* seek = qobject_cast<TskPacjenci*>(&form);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        if (ds && ds->Active() && !ds->IsEmpty())
            pacjent = ds->FieldByName("KLUCZ").AsInteger();
    };
    FormRef<TskPacjenci> wybor;
    ExecuteForm(wybor, o);
    if (wybor)
        ReleaseForm(wybor);
    // Nobody was chosen, so the method ends without a message.
    if (pacjent <= 0)
        return;
    TQelClientDataSet& p = FdmSMSMail->Wysylki_pacjenta();
    // A patient may stand in a list only once. The check comes before the append, so a refusal
    // leaves no half-filled row behind.
    if (p.Active() && p.Locate("PACJENT", {Variant(pacjent)}))
        throw Error("W liście wysyłek jest już pozycja dla pacjenta");
    // The contact data are read before the row is added, for the same reason: a failed read must
    // not leave an empty row in edit.
    FdmPacjenci->PacjenciOtworz(pacjent);
    const std::string sms = FdmPacjenci->TelefonSMS();
    const std::string mail = FdmPacjenci->Mail();
    FdmSMSMail->Wysylki_pacjentaAppend();
    p.FieldByName("PACJENT").SetAsInteger(pacjent);
    p.FieldByName("ADRSMS").SetAsString(sms);
    p.FieldByName("ADRMAIL").SetAsString(mail);
    UpdateFormState();
}

// Sends the whole list: the data are gathered and tested, a file is chosen if the SMS go to CSV,
// and Wysylaj sends with progress in the status bar. Faults in the data and faults in the sending
// are kept in separate flags, and success is announced only when both are true; if some data
// failed the test but all that was sent went through, the user still gets the warning.
void TfrmSMSMailTemplate::WyslijListe()
{
    if (!AskYesNo("Czy wysłać powiadomienie do wszystkich z listy wysyłek"))
        return;
    FPrzerwanie = false;
    Stan("Pobieranie i testowanie danych do wysłania ...");
    FdmSMSMail->InicjowanieWysylki();
    FPoprawnoscDanychWysylki = FdmSMSMail->CaloscDoWysylki();
    // Nothing to send has two causes with a text for each: with correct data no notice was
    // waiting, with incorrect data errors were found as well. The status bar is cleared by hand,
    // as the throw skips the clearing further down.
    if (FdmSMSMail->DoWysylki().empty()) {
        Stan("");
        throw Error(FPoprawnoscDanychWysylki ? "Brak powiadomień do wysyłki"
                                             : "Wystąpiły błędy i brak powiadomień do wysyłki");
    }
    const std::string typ = TrimmedText(FdmSMSMail->Lista_wysylek(), "TYP");
    // With the CSV supplier a list that includes SMS needs a file before sending starts. A list of
    // type M never asks for one.
    if ((typ == "S" || typ == "O") && dostawcaSMS_ == "CSV") {
        // The proposed name carries the current day and time; at 14:07 it ends in _1407.csv.
        const std::string plik =
            WybierzPlikCSV ? WybierzPlikCSV("SMS_" + FormatDateTime("yyyymmdd_HHnn", Now()) + ".csv") : std::string();
        if (plik.empty()) {
            Stan("");
            return;
        }
        FdmSMSMail->AdresPlikuCSV = plik;
    }
    try {
        Wysylaj(true);
    } catch (...) {
        // Without this the last progress text would stay in the status bar after a failed sending.
        Stan("");
        throw;
    }
    Stan("");
    if (FPoprawnoscWysylki && FPoprawnoscDanychWysylki)
        InfoMessage("Powiadomienia wysłane");
    else
        InfoMessage(std::string("UWAGA : Wystąpiły błędy wysyłki") + kMessageLineBreak + OstatniBlad());
}

bool TfrmSMSMailTemplate::EdycjaListy() const
{
    return FdmSMSMail && Editing(FdmSMSMail->Lista_wysylek());
}

bool TfrmSMSMailTemplate::EdycjaPozycji() const
{
    return FdmSMSMail && Editing(FdmSMSMail->Wysylki_pacjenta());
}

// Works out the form states from the current rows and the FWysylanie flag; the state texts in
// ZbudujAkcje are read against them. A status is taken only from an existing row, so with no list
// or no recipient the states for sent and failed are off. The codes are those of the radio
// buttons: 0 to be sent, 2 sent, 3 failed.
void TfrmSMSMailTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TQelClientDataSet& l = FdmSMSMail->Lista_wysylek();
    TQelClientDataSet& p = FdmSMSMail->Wysylki_pacjenta();
    const bool jestLista = l.Active() && !l.IsEmpty();
    const bool sqPozycje = p.Active() && !p.IsEmpty();
    const std::string status = jestLista ? TrimmedText(l, "STATUS") : std::string();
    const std::string statusPozycji = sqPozycje ? TrimmedText(p, "STATUS") : std::string();
    const bool paczki = FdmSMSMail->Paczki_wysylek.Active() && !FdmSMSMail->Paczki_wysylek.IsEmpty();
    SetFormState("JESTLISTA", jestLista);
    SetFormState("EDYCJALISTY", EdycjaListy());
    // Rows in Paczki_wysylek count as content too, so a list without single recipients need not be
    // empty.
    SetFormState("LISTAPUSTA", !paczki && !sqPozycje);
    // Failed items count as still to be sent: with DOWYSLANIA 0 and BLEDNE 2 the state is on and a
    // retry is possible. Status 0 turns it on even for a list without recipients, which is why
    // actLWyslij asks for !LISTAPUSTA as well.
    SetFormState("LISTADOWYSYLKI", jestLista && (FieldWhole(l, "DOWYSLANIA") > 0 || FieldWhole(l, "BLEDNE") > 0 ||
                                                 status == "0"));
    SetFormState("LISTAPOPRAWNA", status == "2");
    SetFormState("LISTABLEDNA", status == "3");
    SetFormState("SAPOZYCJE", sqPozycje);
    SetFormState("EDYCJAPOZYCJI", EdycjaPozycji());
    SetFormState("POZYCJAPOPRAWNA", statusPozycji == "2");
    SetFormState("POZYCJABLEDNA", statusPozycji == "3");
    SetFormState("TYPPOZYCJIDOWYBORU", jestLista && TrimmedText(l, "TYP") == "O");
    SetFormState("JESTADRESAT", sqPozycje && FieldWhole(p, "PACJENT") != 0);
    // Covers an edit of either data set; actions that must tell the two apart use EDYCJALISTY and
    // EDYCJAPOZYCJI.
    SetFormState("EDIT", EdycjaListy() || EdycjaPozycji());
    SetFormState("WYSYLANIE", FWysylanie);
}

TfrmSMSMailMedycyna::TfrmSMSMailMedycyna(QWidget* parent) : TfrmSMSMailTemplate(parent)
{
    setObjectName("frmSMSMailMedycyna");
}

// The kind and number have to be set before the base method runs, because it already opens the
// lists with them.
void TfrmSMSMailMedycyna::Install()
{
    FRodzaj = ArgsAsChar(0);
    FNumer = ArgsAsInteger(1);
    TfrmSMSMailTemplate::Install();
}

// Makes the window available by its class name. The test lets the function be called more than
// once without registering the factory again.
void ZarejestrujSMSMail()
{
    if (!FormFactoryRegistered("TfrmSMSMailMedycyna"))
        RegisterFormFactory("TfrmSMSMailMedycyna", [] { return new TfrmSMSMailMedycyna(); });
}

} // namespace qel
