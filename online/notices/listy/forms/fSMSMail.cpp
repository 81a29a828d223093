#include "fSMSMail.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelOpenData.h"
#include "QelSqlConditionStore.h"
#include "QelSqlProvider.h"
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
#include "fPacjenci.h"
#include "dSMSMail.h"
#include "sPacjenci.h"
#include "sFirmy.h"
#include "dSystem.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace qel {

namespace {

const char* const kBrakDefinicjiPowiadomien = "Brak definicji powiadomień (SMS, mail)";
const char* const kNajpierwZakonczEdycje = "Najpierw proszę zakończyc edycję";
const char* const kTrwaWysylka = "Trwa wysyłka !";

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

std::unique_ptr<TdmSMSMailBaza> NowyModul(UstawieniaPowiadomien& ustawienia)
{
    TQelProgram* program = TQelProgram::Current();
    if (!program)
        throw Error("Brak programu");
    const TQelParamList* zmienne = &program->ProgramVariables();
    ustawienia = UstawieniaPowiadomien::Czytaj(zmienne);
    TQelParamList& ini = program->IniFile();
    return UtworzModulSMSMail(System(), zmienne, [&ini] { return LoadSecretKey(ini); },
                              program->ProgramFormats().ReadAsString("Display", "DateFormat", "dd-mm-yyyy"));
}

// The status filter of each radio button.
const char* const kStatusy[] = {"", "0", "2", "3"};

TQelDBEdit* Pole(QFormLayout* form, const char* etykieta, const char* nazwa, int dlugosc = 0)
{
    auto* edit = new TQelDBEdit;
    edit->setObjectName(nazwa);
    if (dlugosc > 0)
        edit->setMaxLength(dlugosc);
    form->addRow(QString::fromUtf8(etykieta), edit);
    return edit;
}

// A panel of fields that scrolls when the window is low.
QScrollArea* Przewijany(QWidget* panel, QWidget* rodzic)
{
    auto* obszar = new QScrollArea(rodzic);
    obszar->setWidgetResizable(true);
    obszar->setFrameShape(QFrame::NoFrame);
    obszar->setWidget(panel);
    return obszar;
}

} // namespace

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
    FOpenDataObject = std::make_unique<TQelOpenDataObject>();
    Zbuduj();
    ZbudujDol();
    ZbudujAkcje();
    ZbudujAkcjeWarunku();
    resize(1240, 680);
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
    WybierzZalacznik = [this] {
        const QString plik = QFileDialog::getOpenFileName(this, QStringLiteral("Załącznik"), QString(),
                                                          QStringLiteral("Wszystkie pliki (*.*)"));
        return plik.toStdString();
    };
}

TfrmSMSMailTemplate::~TfrmSMSMailTemplate()
{
    if (FdmSMSMail) {
        FdmSMSMail->Lista_wysylek().RemoveDataObserver(observerListy_);
        FdmSMSMail->Wysylki_pacjenta().RemoveDataObserver(observerPozycji_);
    }
    grdListy_->SetDataSet(nullptr);
    grdPozycje_->SetDataSet(nullptr);
    warunkiFR_.reset();
    if (providerWarunkow_)
        if (TdmSystem* system = dmSystem())
            system->FreeProvider(providerWarunkow_);
    for (auto* e : findChildren<TQelDBEdit*>())
        e->SetDataSource(nullptr, "");
    for (auto* m : findChildren<TQelDBMemo*>())
        m->SetDataSource(nullptr, "");
    for (auto* c : findChildren<TQelDBComboBox*>())
        c->SetDataSource(nullptr, "");
}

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
    typ->SetLocalDictionary({"S=SMS", "M=Mail", "O=Oba"});
    typ->SetDataSource(&listy, "TYP");
    lf->addRow(QStringLiteral("Typ listy"), typ);
    Pole(lf, "Opis", "edOpisListy", 100)->SetDataSource(&listy, "OPIS");
    Pole(lf, "Punkty", "edPunktyListy")->SetDataSource(&listy, "PUNKTY");
    {
        // The attachment is chosen with "..." and dropped with "X".
        auto* wiersz = new QHBoxLayout;
        auto* zalacznik = new TQelDBEdit;
        zalacznik->setObjectName("edZalacznik");
        zalacznik->setMaxLength(150);
        zalacznik->SetDataSource(&listy, "ZALACZNIK");
        wiersz->addWidget(zalacznik, 1);
        auto* wybierz = new QPushButton(QStringLiteral("..."));
        wybierz->setObjectName("btZalacznik");
        wybierz->setToolTip(QStringLiteral("Wybierz załącznik"));
        wybierz->setMaximumWidth(28);
        connect(wybierz, &QPushButton::clicked, this, [this] { RunHandler([this] { WybierzZalacznikListy(); }); });
        auto* wyczysc = new QPushButton(QStringLiteral("X"));
        wyczysc->setObjectName("btBezZalacznika");
        wyczysc->setToolTip(QStringLiteral("Usuń załącznik"));
        wyczysc->setMaximumWidth(28);
        connect(wyczysc, &QPushButton::clicked, this, [this] { RunHandler([this] { WyczyscZalacznik(); }); });
        wiersz->addWidget(wybierz);
        wiersz->addWidget(wyczysc);
        btZalacznik_ = wybierz;
        btBezZalacznika_ = wyczysc;
        auto* etykieta = new QLabel(QStringLiteral("Załącznik"));
        etykieta->setBuddy(zalacznik);
        lf->addRow(etykieta, wiersz);
    }
    auto* tresc = new TQelDBMemo(pnlLista_);
    tresc->setObjectName("mmTrescListy");
    tresc->SetDataSource(&listy, "MAIL");
    tresc->setMinimumHeight(40);
    lf->addRow(QStringLiteral("Treść"), tresc);
    gl->addWidget(Przewijany(pnlLista_, gornaCzesc), 2);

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
    dl->addWidget(Przewijany(pnlPozycja_, dolnaCzesc), 2);
    podzial->addWidget(gornaCzesc);
    podzial->addWidget(dolnaCzesc);
    ClientLayout()->addWidget(podzial, 1);

    edOkresOd_->OnChange = [this](TQelDate&) { OtworzListy(); };
    edOkresDo_->OnChange = [this](TQelDate&) { OtworzListy(); };
    rgStatus_->OnChange = [this](TQelRadioGroup& rg) {
        const int i = rg.ItemIndex();
        FStatusListy = i >= 0 && i < 4 ? kStatusy[i] : "";
        OtworzListy();
    };
    cbZapasowy_->OnChange = [this](TQelCheckBox& c) { FdmSMSMail->SetUrlZapasowy(c.isChecked()); };
}

void TfrmSMSMailTemplate::ZbudujDol()
{
    pnlDol_ = new QWidget(Client());
    pnlDol_->setObjectName("pnlDol");
    auto* v = new QVBoxLayout(pnlDol_);
    v->setContentsMargins(0, 0, 0, 0);
    auto* wiersz = new QHBoxLayout;
    auto* warunki = new QPushButton(QStringLiteral("Warunki SQL"), pnlDol_);
    warunki->setObjectName("btWarunkiSQL");
    menuWarunku_ = new QMenu(warunki);
    warunki->setMenu(menuWarunku_);
    connect(menuWarunku_, &QMenu::aboutToShow, this, [this] { PokazMenuWarunkow(); });
    edWarunek_ = new TQelButtonedEdit(pnlDol_);
    edWarunek_->setObjectName("edWarunekSQL");
    edWarunek_->OnLeftButtonClick = [this](TQelButtonedEdit& e) { menuWarunku_->popup(e.mapToGlobal(e.rect().bottomLeft())); };
    edWarunek_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        if (actSqlClear->isEnabled())
            actSqlClear->trigger();
    };
    btPobranie_ = new QPushButton(pnlDol_);
    btPobranie_->setObjectName("btPobranieOsob");
    cbTestAdresow_ = new TQelCheckBox(pnlDol_);
    cbTestAdresow_->setObjectName("cbTestAdresow");
    cbTestAdresow_->setText(QStringLiteral("Test adresów e-mail/telefonów"));
    cbTestAdresow_->setChecked(true);
    wiersz->addWidget(warunki);
    wiersz->addWidget(edWarunek_, 1);
    wiersz->addWidget(btPobranie_);
    wiersz->addWidget(cbTestAdresow_);
    v->addLayout(wiersz);
    strony_ = new QTabWidget(pnlDol_);
    strony_->setObjectName("pcWarunki");
    v->addWidget(strony_);
    // The conditions share the height with the lists.
    if (auto* podzial = Client()->findChild<QSplitter*>())
        podzial->addWidget(pnlDol_);
    else
        ClientLayout()->addWidget(pnlDol_);
}

void TfrmSMSMailTemplate::ZbudujAkcjeWarunku()
{
    auto akcja = [this](auto* a, const char* nazwa, const char* stany) {
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };
    const char* const zwykle = "[FORM]\nISSQLCOND\n!EDIT\n!WYSYLANIE";
    actSqlNew = akcja(new TQelAction(QStringLiteral("Nowy warunek SQL"), ActionList()), "actSqlNew",
                      "[FORM]\n!EDIT\n!WYSYLANIE");
    actSqlNew->OnExecute = [this](TQelAction&) {
        edWarunek_->DialogDescription = OpisWarunkuSQL();
        edWarunek_->NewCondData();
        UpdateFormState();
    };
    actSqlView = akcja(new TQelAction(QStringLiteral("Podgląd / edycja warunku"), ActionList()), "actSqlView", zwykle);
    actSqlView->OnExecute = [this](TQelAction&) {
        edWarunek_->DialogDescription = OpisWarunkuSQL();
        edWarunek_->UpdateCondData();
        UpdateFormState();
    };
    actSqlSave = akcja(new TQelDBAction(QStringLiteral("Zapisz warunek"), ActionList()), "actSqlSave",
                       "[FORM]\nISSQLCOND\nSQLCONDCHANGED\n!EDIT\n!WYSYLANIE\n[USER]\nSQL");
    actSqlSave->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy zapamiętać zmieniony warunek ?"))
            throw SilentAbort();
    };
    actSqlSave->InsideTransaction = [this](TQelDBAction&) { edWarunek_->SaveCondData(); };
    actSqlSave->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actSqlSaveAs = akcja(new TQelDBAction(QStringLiteral("Zapisz jako"), ActionList()), "actSqlSaveAs",
                         "[FORM]\nISSQLCOND\nSQLCONDCHANGED\nSQLCONDSAVED\n!EDIT\n!WYSYLANIE\n[USER]\nSQL");
    actSqlSaveAs->SetHidden(true);
    actSqlDelete = akcja(new TQelDBAction(QStringLiteral("Usuń warunek z systemu"), ActionList()), "actSqlDelete",
                         "[FORM]\nISSQLCOND\nSQLCONDSAVED\n!EDIT\n!WYSYLANIE\n[USER]\nSQL");
    actSqlDelete->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć opis warunku ?"))
            throw SilentAbort();
    };
    actSqlDelete->InsideTransaction = [this](TQelDBAction&) {
        CheckSqlConditionRight();
        warunkiFR_->Delete(edWarunek_->Condition().Key);
    };
    actSqlDelete->AfterCommit = [this](TQelDBAction&) {
        edWarunek_->ClearCondData();
        UpdateFormState();
    };
    actSqlClear = akcja(new TQelAction(QStringLiteral("Wyczyść pole warunku"), ActionList()), "actSqlClear", zwykle);
    actSqlClear->OnExecute = [this](TQelAction&) {
        edWarunek_->ClearCondData();
        UpdateFormState();
    };
    actSqlUserDescription =
        akcja(new TQelAction(QStringLiteral("Kto utworzył / zmieniał warunek Sql"), ActionList()),
              "actSqlUserDescription", "[FORM]\nISSQLCOND\nSQLCONDSAVED\n!EDIT\n!WYSYLANIE");
    actSqlUserDescription->OnExecute = [this](TQelAction&) {
        const SqlConditionRecord& w = edWarunek_->Condition();
        TQelProgram* program = TQelProgram::Current();
        const std::string format =
            program ? program->ProgramFormats().ReadAsString("Display", "DateTimeFormat", "dd-mm-yyyy hh:nn")
                    : std::string("dd-mm-yyyy hh:nn");
        InfoMessage(KtoUtworzylWarunek(w.Created, FdmSMSMail->NazwiskoImieOsoby(w.Creator), w.Changed,
                                       FdmSMSMail->NazwiskoImieOsoby(w.Changer), format));
    };
}

void TfrmSMSMailTemplate::PokazMenuWarunkow()
{
    menuWarunku_->clear();
    if (warunkiFR_)
        for (const SqlConditionRecord& w : warunkiFR_->List("SMS", "PRZ")) {
            const std::int64_t klucz = w.Key;
            QAction* a = menuWarunku_->addAction(QString::fromStdString(w.Name), this, [this, klucz] {
                RunHandler([this, klucz] {
                    edWarunek_->LoadCondData(klucz);
                    UpdateFormState();
                });
            });
            a->setToolTip(QString::fromStdString(w.Description));
            a->setEnabled(!GetFormState("EDIT") && !FWysylanie);
        }
    menuWarunku_->addSeparator();
    for (QAction* a : std::initializer_list<QAction*>{actSqlNew, actSqlView, actSqlSave, actSqlSaveAs, actSqlDelete,
                                                      actSqlClear, actSqlUserDescription})
        menuWarunku_->addAction(a);
}

void TfrmSMSMailTemplate::WybierzZalacznikListy()
{
    const std::string plik = WybierzZalacznik ? WybierzZalacznik() : std::string();
    if (plik.empty())
        return;
    TQelClientDataSet& l = FdmSMSMail->Lista_wysylek();
    if (!Editing(l))
        l.Edit();
    l.FieldByName("ZALACZNIK").SetAsString(plik);
    UpdateFormState();
}

void TfrmSMSMailTemplate::WyczyscZalacznik()
{
    TQelClientDataSet& l = FdmSMSMail->Lista_wysylek();
    if (!Editing(l))
        l.Edit();
    l.FieldByName("ZALACZNIK").Clear();
    UpdateFormState();
}

void TfrmSMSMailTemplate::DaneAdresata()
{
    TQelClientDataSet& p = FdmSMSMail->Wysylki_pacjenta();
    const std::int64_t pacjent = FieldWhole(p, "PACJENT");
    std::int64_t zapisany = 0;
    if (pacjent <= 0 || !PokazPacjentaModalnie(this, pacjent, zapisany))
        return;
    FdmPacjenci->PacjenciOtworz(pacjent);
    const std::string sms = FdmPacjenci->TelefonSMS();
    const std::string mail = FdmPacjenci->Mail();
    if (sms == Trim(FieldText(p, "ADRSMS")) && mail == Trim(FieldText(p, "ADRMAIL")))
        return;
    const std::string br = kMessageLineBreak;
    if (!AskYesNo("Telefon dla SMS / adres e-mail osoby" + br + "różnią się od tych w opisie wysyłki" + br +
                  "Czy pobrać te dane ?"))
        return;
    if (!Editing(p))
        p.Edit();
    p.FieldByName("ADRSMS").SetAsString(sms);
    p.FieldByName("ADRMAIL").SetAsString(mail);
    UpdateFormState();
}

void TfrmSMSMailTemplate::PrzedPobraniem()
{
    const std::string br = kMessageLineBreak;
    if (!AskYesNo("Czy pobrać wykaz osób do powiadomienia" + br + "wg wskazanych warunków ?"))
        throw SilentAbort();
    FIloscPobranych = 0;
    if (!PodanoWarunkiWyboru(Warunki()) && !AskYesNo("Nie podano warunków wyboru" + br + "Czy kontynuować ?"))
        throw SilentAbort();
    std::string szablon = SzablonTresci();
    for (char& c : szablon)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (Trim(szablon).empty() && Trim(FieldText(FdmSMSMail->Lista_wysylek(), "MAIL")).empty() &&
        !AskYesNo("Nie podano treści komunikatu" + br + "Czy kontynuować ?"))
        throw SilentAbort();
}

void TfrmSMSMailTemplate::PobierzWykazOsob()
{
    Warunki().FieldByName("TypSMSMail").SetAsString(TrimmedText(FdmSMSMail->Lista_wysylek(), "TYP"));
    Warunki().FieldByName("UwzgledniacTypSMSMail").SetValue(Variant(cbTestAdresow_->isChecked()));
}

void TfrmSMSMailTemplate::ZbudujAkcje()
{
    acGrdEnabled_ = new TQelAction(QString(), ActionList());
    acGrdEnabled_->setObjectName("acGrdEnabled");
    acGrdEnabled_->SetActionStates("[FORM]\n!EDIT\n!WYSYLANIE");
    acGrdEnabled_->LinkControl(grdListy_);
    acGrdEnabled_->LinkControl(grdPozycje_);
    acGrdEnabled_->LinkControl(rgStatus_);
    acGrdEnabled_->LinkControl(edOkresOd_);
    acGrdEnabled_->LinkControl(edOkresDo_);

    actListaEditable_ = new TQelAction(QString(), ActionList());
    actListaEditable_->setObjectName("actListaEditable");
    actListaEditable_->SetActionStates("[FORM]\n!LISTAPOPRAWNA\n!EDYCJAPOZYCJI\nJESTLISTA\n!WYSYLANIE");
    actListaEditable_->SetAlterReadOnly(true);
    for (const char* n : {"edOpisListy", "edPunktyListy", "edZalacznik", "mmTrescListy"})
        actListaEditable_->LinkControl(pnlLista_->findChild<QWidget*>(n));

    actRodzajListyEditable_ = new TQelAction(QString(), ActionList());
    actRodzajListyEditable_->setObjectName("actRodzajListyEditable");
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
    actLUsun->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć listę wysyłek ?"))
            throw SilentAbort();
        if (GetFormState("SAPOZYCJE") && !AskYesNo("Lista nie jest pusta, czy na pewno ją usunąć ?"))
            throw SilentAbort();
    };
    actLUsun->InsideTransaction = [this](TQelDBAction&) { FdmSMSMail->Lista_wysylekUsun(); };
    actLUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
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
    actPrzerwij->OnExecute = [this](TQelAction&) {
        if (AskYesNo("Czy przerwać pracę ?")) {
            FPrzerwanie = true;
            FdmSMSMail->Przerwij();
        }
    };

    actPWyslij = new TQelAction(QStringLiteral("Wyślij"), ActionList());
    actPWyslij->setObjectName("actPWyslij");
    actPWyslij->SetActionStates("[FORM]\nJESTLISTA\nLISTADOWYSYLKI\nSAPOZYCJE\n!POZYCJAPOPRAWNA\n!EDIT\n!WYSYLANIE");
    actPWyslij->OnExecute = [this](TQelAction&) { WyslijPozycje(); };

    actPozycjaEditable_ = new TQelAction(QString(), ActionList());
    actPozycjaEditable_->setObjectName("actPozycjaEditable");
    actPozycjaEditable_->SetActionStates("[FORM]\nLISTADOWYSYLKI\n!EDYCJALISTY\n!POZYCJAPOPRAWNA\nSAPOZYCJE\n!WYSYLANIE");
    actPozycjaEditable_->SetAlterReadOnly(true);
    for (const char* n : {"edPunktyPozycji", "edAdrSMS", "edAdrMail", "mmTrescPozycji"})
        actPozycjaEditable_->LinkControl(pnlPozycja_->findChild<QWidget*>(n));

    actPNowa = new TQelAction(QStringLiteral("&Nowa"), ActionList());
    actPNowa->setObjectName("actPNowa");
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

    actAdresat = new TQelAction(QStringLiteral("Dane adresata"), ActionList());
    actAdresat->setObjectName("actAdresat");
    actAdresat->SetActionStates(
        "[FORM]\n!EDIT\nJESTLISTA\nLISTADOWYSYLKI\nSAPOZYCJE\nJESTADRESAT\n!POZYCJAPOPRAWNA\n!WYSYLANIE");
    actAdresat->OnExecute = [this](TQelAction&) { DaneAdresata(); };

    actPobranieOsob = new TQelDBAction(QStringLiteral("Pobranie wykazu osób do powiadomienia"), ActionList());
    actPobranieOsob->setObjectName("actPobranieOsob");
    actPobranieOsob->SetActionStates("[FORM]\n!EDIT\nJESTLISTA\n!LISTAPOPRAWNA\n!LISTABLEDNA\n!WYSYLANIE");
    // Every question, the values of the saved condition's parameters among
    // them, comes before the transaction.
    actPobranieOsob->BeforeTransaction = [this](TQelDBAction&) {
        PrzedPobraniem();
        if (edWarunek_->isVisible() && edWarunek_->IsCond()) {
            const std::string warunek = edWarunek_->Condition().Text;
            if (!SqlParamNames(warunek).empty()) {
                std::string wartosci = Warunki().TextOf("SqlParams");
                if (wartosci.empty())
                    wartosci = edWarunek_->Condition().Params;
                if (!SqlParamsDialog(warunek, wartosci))
                    throw SilentAbort();
                edWarunek_->SetCondParams(wartosci);
            }
        }
    };
    actPobranieOsob->InsideTransaction = [this](TQelDBAction&) {
        FWysylanie = true;
        FPrzerwanie = false;
        FdmSMSMail->WyczyscPrzerwanie();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        UpdateFormState();
        QApplication::processEvents();
        auto koniec = [this] {
            FWysylanie = false;
            QApplication::restoreOverrideCursor();
            UpdateFormState();
        };
        try {
            PobierzWykazOsob();
        } catch (...) {
            koniec();
            throw;
        }
        koniec();
    };
    actPobranieOsob->AfterCommit = [this](TQelDBAction&) {
        Stan("");
        UpdateFormState();
        InfoMessage(FIloscPobranych > 0 ? "Pobrano pozycji : " + std::to_string(FIloscPobranych) : "Brak danych");
    };
    actPobranieOsob->AfterRollback = [this](TQelDBAction&) {
        Stan("");
        OtworzListy();
    };
    btPobranie_->setText(actPobranieOsob->text());
    actPobranieOsob->LinkControl(btPobranie_);
    connect(btPobranie_, &QPushButton::clicked, actPobranieOsob, &QAction::trigger);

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
                            {actPWyslij, "btPWyslij"},
                            {actAdresat, "btAdresat"}}));
    grupy->addStretch(1);
    ClientLayout()->insertLayout(1, grupy);
}

void TfrmSMSMailTemplate::Install()
{
    if (!dostepnySMS_ && !dostepnyMail_)
        throw Error(kBrakDefinicjiPowiadomien);
    if (!Installed()) {
        edOkresOd_->SetDate(Today() - 7);
        edOkresDo_->SetDate(Today());
        SetFormState("DOSTEPNYWYBORTYPULISTY", dostepnySMS_ && dostepnyMail_);
        cbZapasowy_->setVisible(dostawcaSMS_ == "SMSAPI");
        if (TdmSystem* system = dmSystem()) {
            providerWarunkow_ = system->NewProvider();
            warunkiFR_ = std::make_unique<ProviderSqlConditionStore>(*providerWarunkow_);
        }
        edWarunek_->RegisterOpenDataObject("NazwaWarunku", "KluczWarunku", FOpenDataObject.get());
        edWarunek_->SetConditionMode(warunkiFR_.get(), "SMS", "PRZ", ZakresWarunkuSMSMail());
        TQelClientDataSet& listy = FdmSMSMail->Lista_wysylek();
        observerListy_ = listy.AddDataObserver([this] { UpdateFormState(); });
        observerPozycji_ = FdmSMSMail->Wysylki_pacjenta().AddDataObserver([this] { UpdateFormState(); });
    }
    TqelEditForm::Install();
    OtworzListy();
    UpdateFormState();
}

void TfrmSMSMailTemplate::SetUserRights(const UserRightsRequest& request)
{
    TqelEditForm::SetUserRights(request);
    SetUserState("SEEK", true);
    // The same right the saved conditions' own operations check.
    SetUserState("SQL", CanEditSqlConditions());
}

void TfrmSMSMailTemplate::CheckClose()
{
    if (EdycjaListy() || EdycjaPozycji())
        throw Error(kNajpierwZakonczEdycje);
    if (FWysylanie)
        throw Error(kTrwaWysylka);
    TqelEditForm::CheckClose();
}

void TfrmSMSMailTemplate::OtworzListy()
{
    FdmSMSMail->Lista_wysylekWyczysc();
    FdmSMSMail->Lista_wysylekOtwarcie(FRodzaj, FStatusListy, edOkresOd_->GetDate(), edOkresDo_->GetDate(), FNumer);
    UpdateFormState();
}

void TfrmSMSMailTemplate::NowaLista()
{
    const TDateTime dzis = Today();
    const int status = rgStatus_->ItemIndex();
    if (status == 2 || status == 3 || dzis < std::floor(edOkresOd_->GetDate()) ||
        dzis > std::floor(edOkresDo_->GetDate())) {
        // The new list must show among those listed.
        rgStatus_->SetItemIndex(1);
        FStatusListy = "0";
        edOkresOd_->SetDate(dzis - 7);
        edOkresDo_->SetDate(dzis);
        OtworzListy();
    }
    FdmSMSMail->Lista_wysylekAppend(GetFormState("DOSTEPNYWYBORTYPULISTY") ? "O" : dostepnySMS_ ? "S" : "M");
    UpdateFormState();
}

void TfrmSMSMailTemplate::Stan(const std::string& tekst)
{
    PostepWPaskuStanu(this)(tekst);
}

std::string TfrmSMSMailTemplate::OstatniBlad() const
{
    const std::string sms = FdmSMSMail->BladWysylkiSMS();
    return sms.empty() ? FdmSMSMail->BladWysylkiMail() : sms;
}

bool TfrmSMSMailTemplate::Wysylaj(bool zPostepem)
{
    FWysylanie = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    UpdateFormState();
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

void TfrmSMSMailTemplate::NowaPozycja()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    std::int64_t pacjent = 0;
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
    if (pacjent <= 0)
        return;
    TQelClientDataSet& p = FdmSMSMail->Wysylki_pacjenta();
    if (p.Active() && p.Locate("PACJENT", {Variant(pacjent)}))
        throw Error("W liście wysyłek jest już pozycja dla pacjenta");
    FdmPacjenci->PacjenciOtworz(pacjent);
    const std::string sms = FdmPacjenci->TelefonSMS();
    const std::string mail = FdmPacjenci->Mail();
    FdmSMSMail->Wysylki_pacjentaAppend();
    p.FieldByName("PACJENT").SetAsInteger(pacjent);
    p.FieldByName("ADRSMS").SetAsString(sms);
    p.FieldByName("ADRMAIL").SetAsString(mail);
    UpdateFormState();
}

void TfrmSMSMailTemplate::WyslijListe()
{
    if (!AskYesNo("Czy wysłać powiadomienie do wszystkich z listy wysyłek"))
        return;
    FPrzerwanie = false;
    Stan("Pobieranie i testowanie danych do wysłania ...");
    FdmSMSMail->InicjowanieWysylki();
    FPoprawnoscDanychWysylki = FdmSMSMail->CaloscDoWysylki();
    if (FdmSMSMail->DoWysylki().empty()) {
        Stan("");
        throw Error(FPoprawnoscDanychWysylki ? "Brak powiadomień do wysyłki"
                                             : "Wystąpiły błędy i brak powiadomień do wysyłki");
    }
    const std::string typ = TrimmedText(FdmSMSMail->Lista_wysylek(), "TYP");
    if ((typ == "S" || typ == "O") && dostawcaSMS_ == "CSV") {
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
    SetFormState("LISTAPUSTA", !paczki && !sqPozycje);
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
    SetFormState("EDIT", EdycjaListy() || EdycjaPozycji());
    SetFormState("WYSYLANIE", FWysylanie);
    const bool warunek = edWarunek_->IsCond();
    SetFormState("ISSQLCOND", warunek);
    SetFormState("SQLCONDCHANGED", edWarunek_->CondToSave());
    SetFormState("SQLCONDSAVED", edWarunek_->CondSaved());
    const bool edycja = EdycjaListy() || EdycjaPozycji();
    edWarunek_->SetRightButtonVisible(warunek && !edycja && !FWysylanie);
    cbTestAdresow_->setEnabled(!FWysylanie);
    const bool listaEdytowalna = jestLista && status != "2" && !EdycjaPozycji() && !FWysylanie;
    btZalacznik_->setVisible(listaEdytowalna);
    btBezZalacznika_->setVisible(listaEdytowalna && !TrimmedText(l, "ZALACZNIK").empty());
}

void ZarejestrujSMSMail()
{
    if (!FormFactoryRegistered("TfrmSMSMailMedycyna"))
        RegisterFormFactory("TfrmSMSMailMedycyna", [] { return new TfrmSMSMailMedycyna(); });
    // The doctor of the booked visits is chosen in the person look-up.
    if (!FormFactoryRegistered("TskOsoby"))
        RegisterFormFactory("TskOsoby", [] { return new TskOsoby(); });
}

} // namespace qel
