/*
 * Shows the text messages of a chosen period in a grid with three memos below, marks them read or
 * unread, fetches new ones and can pass the sender patient to the opener. The constructors build
 * the controls and the notices module; Install then binds the grid and the observer and opens the
 * list, and later changes of the period or the radio buttons end in OtworzListe. Grid, memos,
 * marking and state handler share the module's one dataset, so its current row decides what they
 * show and do.
 */
#include "fPobranieSMS.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "SMSMail.h"
#include "dSystem.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace qel {

namespace {

const char* const kBrakDefinicjiSMS = "Brak definicji powiadomień SMS";
const char* const kNajpierwZakonczEdycje = "Najpierw proszę zakończyc edycję";

TQelDBMemo* Memo(QGridLayout* siatka, int kolumna, const char* etykieta, const char* nazwa, QWidget* rodzic)
{
    auto* memo = new TQelDBMemo(rodzic);
    memo->setObjectName(nazwa);
    memo->SetReadOnly(true);
    auto* opis = new QLabel(QString::fromUtf8(etykieta), rodzic);
    opis->setBuddy(memo);
    siatka->addWidget(opis, 0, kolumna);
    siatka->addWidget(memo, 1, kolumna);
    return memo;
}

} // namespace

TfrmPobranieSMSTemplate::TfrmPobranieSMSTemplate(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmPobranieSMSTemplate");
    setWindowTitle(QStringLiteral("Pobieranie i odczyt SMS"));
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    // The settings of "Powiadomienia" go to the module as stored: the
    // password stays protected and is turned back only by the gateway's call.
    TQelProgram* program = TQelProgram::Current();
    const UstawieniaPowiadomien u = UstawieniaPowiadomien::Czytaj(program ? &program->ProgramVariables() : nullptr);
    // The module is created first because the settings go into it and the memos below bind to its
    // dataset. Without a running program Czytaj gets null in place of the program variables.
    FdmSMSMail = UtworzSMSMail(system);
    FdmSMSMail->UstawieniaSMS(u.SMSDostawca, u.SMSServiceID, u.SMSNazwa, u.SMSUser, u.SMSHaslo, u.SMSSSL);
    FDostepnySMS = u.DostepnySMS();
    TQelClientDataSet& sms = FdmSMSMail->Pobrane_SMS();

    auto* gora = new QHBoxLayout;
    auto* lbOd = new QLabel(QStringLiteral("Za okres od"), Client());
    Data_pocz = new TQelDate(Client());
    Data_pocz->setObjectName("Data_pocz");
    lbOd->setBuddy(Data_pocz);
    auto* lbDo = new QLabel(QStringLiteral("do"), Client());
    Data_kon = new TQelDate(Client());
    Data_kon->setObjectName("Data_kon");
    lbDo->setBuddy(Data_kon);
    rbDoOdczytu = new QRadioButton(QStringLiteral("Do odczytu"), Client());
    rbDoOdczytu->setObjectName("rbDoOdczytu");
    rbDoOdczytu->setChecked(true);
    rbWszystkie = new QRadioButton(QStringLiteral("Wszystkie"), Client());
    rbWszystkie->setObjectName("rbWszystkie");
    for (QWidget* w : std::initializer_list<QWidget*>{lbOd, Data_pocz, lbDo, Data_kon, rbDoOdczytu, rbWszystkie})
        gora->addWidget(w);
    gora->addStretch(1);

    actOdczytSMS = new TQelAction(QStringLiteral("Odczyt SMS"), ActionList());
    actOdczytSMS->setObjectName("actOdczytSMS");
    actOdczytSMS->SetActionStates("[FORM]\n!EDIT");
    actOdczytSMS->OnExecute = [this](TQelAction&) { OdczytajSMS(); };
    gora->addWidget(ActionButton(actOdczytSMS, "btOdczytSMS", Client()));
    ClientLayout()->addLayout(gora);

    auto* podzial = new QSplitter(Qt::Vertical, Client());
    grdSMS = new TQelDBGrid(podzial);
    grdSMS->setObjectName("grdSMS");
    grdSMS->SetColumns({{"OpisPrzeczytania", " ", 90},
                        {"DATA_OTRZYMANIA", "Otrzymano", 130},
                        {"ADRSMS", "Telefon", 120},
                        {"OpisOdKogo", "Od kogo", 520}});
    auto* dol = new QWidget(podzial);
    auto* dl = new QHBoxLayout(dol);
    dl->setContentsMargins(0, 0, 0, 0);
    auto* siatka = new QGridLayout;
    mmOdKogo = Memo(siatka, 0, "Nadawca (-y)", "mmOdKogo", dol);
    mmSMS = Memo(siatka, 1, "Treść SMS-a", "mmSMS", dol);
    mmWysylka = Memo(siatka, 2, "Ostatnia wysyłka", "mmWysylka", dol);
    for (int i = 0; i < 3; ++i)
        siatka->setColumnStretch(i, 1);
    mmOdKogo->SetDataSource(&sms, "OD_KOGO");
    mmSMS->SetDataSource(&sms, "SMS");
    mmWysylka->SetDataSource(&sms, "WYSYLKA");
    dl->addLayout(siatka, 1);

    // Marking is a toggle: the row goes to the database with the mark it
    // was read with, so a mark another workstation set meanwhile refuses
    // this one instead of being undone by it.
    actDoOdczytu = new TQelDBAction(QStringLiteral("Odczytano"), ActionList());
    actDoOdczytu->setObjectName("actDoOdczytu");
    actDoOdczytu->SetActionStates("[FORM]\nJESTSMS\n!EDIT");
    actDoOdczytu->InsideTransaction = [this](TQelDBAction&) { Oznacz(); };
    actDoOdczytu->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    // After a refused mark the key of the current row is taken first, since cancelling and
    // reopening can lose the position. The pending edit is dropped, the list is read again, and
    // the cursor returns to the same message if the reopened list still holds it.
    actDoOdczytu->AfterRollback = [this](TQelDBAction&) {
        TQelClientDataSet& ds = FdmSMSMail->Pobrane_SMS();
        const Variant klucz = ds.Active() && !ds.IsEmpty() ? ds.FieldByName("KLUCZ").Value() : Variant();
        if (Editing(ds))
            ds.Cancel();
        OtworzListe();
        if (!klucz.IsNull() && ds.Active())
            ds.Locate("KLUCZ", {klucz});
    };
    pnKomendy = new QWidget(dol);
    pnKomendy->setObjectName("pnKomendy");
    auto* kl = new QVBoxLayout(pnKomendy);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->addSpacing(20);
    QPushButton* btDoOdczytu = ActionButton(actDoOdczytu, "btDoOdczytu", pnKomendy);
    // The button reads what the mark will do to the current message.
    connect(actDoOdczytu, &QAction::changed, btDoOdczytu,
            [this, btDoOdczytu] { btDoOdczytu->setText(actDoOdczytu->text()); });
    kl->addWidget(btDoOdczytu);
    kl->addStretch(1);
    dl->addWidget(pnKomendy);
    podzial->addWidget(grdSMS);
    podzial->addWidget(dol);
    podzial->setStretchFactor(0, 3);
    podzial->setStretchFactor(1, 2);
    ClientLayout()->addWidget(podzial, 1);

    // clicked comes from the user only, so checking a button from code starts no query. An
    // exception must not leave a slot and pass through Qt's event loop, hence the catch that shows
    // it.
    for (QRadioButton* rb : {rbDoOdczytu, rbWszystkie})
        connect(rb, &QRadioButton::clicked, this, [this] {
            try {
                OtworzListe();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        });
    PrzeladowanieDat(false);
    resize(1000, 600);
}

// Cuts the ties between widgets and module. The module is a member and is destroyed before the
// base class deletes the child widgets, so grid and memos must let go of its dataset here.
// observer_ keeps its 0 until Install registers the observer.
TfrmPobranieSMSTemplate::~TfrmPobranieSMSTemplate()
{
    // Leaving a date edit while the window closes reloads nothing.
    for (QMetaObject::Connection& c : zatwierdzenie_)
        disconnect(c);
    for (TQelDate* d : {Data_pocz, Data_kon})
        d->OnChange = nullptr;
    if (FdmSMSMail && observer_)
        FdmSMSMail->Pobrane_SMS().RemoveDataObserver(observer_);
    grdSMS->SetDataSet(nullptr);
    for (TQelDBMemo* m : {mmOdKogo, mmSMS, mmWysylka})
        m->SetDataSource(nullptr, "");
}

// Wires the two date edits in one of two ways and first removes the earlier wiring, so it may be
// called again, as the desk's constructor does. With true an edit takes up to two connections, one
// for leaving it and one for a click in its calendar: 2 x 2 = 4, the size of zatwierdzenie_.
// Before the install nothing is loaded, so the dates Install sets cause no query of their own.
void TfrmPobranieSMSTemplate::PrzeladowanieDat(bool poZatwierdzeniu)
{
    for (QMetaObject::Connection& c : zatwierdzenie_)
        disconnect(c);
    int i = 0;
    for (TQelDate* d : {Data_pocz, Data_kon}) {
        d->OnChange = nullptr;
        auto wczytaj = [this] {
            if (!Installed())
                return;
            try {
                OtworzListe();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        };
        if (poZatwierdzeniu) {
            zatwierdzenie_[i++] = connect(d, &QDateEdit::editingFinished, this, wczytaj);
            if (QCalendarWidget* kalendarz = d->calendarWidget())
                zatwierdzenie_[i++] = connect(kalendarz, &QCalendarWidget::clicked, this, wczytaj);
        } else
            d->OnChange = [wczytaj](TQelDate&) { wczytaj(); };
    }
}

// The first call sets the period to the last week, for example 8 to 15 May when today is 15 May,
// and binds grid and observer. A repeated call keeps the user's dates and the bindings and reads
// the list again. The settings check comes first, so a refused window has nothing bound.
void TfrmPobranieSMSTemplate::Install()
{
    if (!FDostepnySMS)
        throw Error(kBrakDefinicjiSMS);
    if (!Installed()) {
        const TDateTime dzis = Today();
        Data_pocz->SetDate(dzis - 7);
        Data_kon->SetDate(dzis);
        TQelClientDataSet& sms = FdmSMSMail->Pobrane_SMS();
        grdSMS->SetDataSet(&sms);
        observer_ = sms.AddDataObserver([this] { UpdateFormState(); });
    }
    TqelEditForm::Install();
    OtworzListe();
}

void TfrmPobranieSMSTemplate::CheckClose()
{
    if (Editing(FdmSMSMail->Pobrane_SMS()))
        throw Error(kNajpierwZakonczEdycje);
    TqelEditForm::CheckClose();
}

void TfrmPobranieSMSTemplate::OtworzListe()
{
    FdmSMSMail->Pobrane_SMSOtwarcie(Data_pocz->GetDate(), Data_kon->GetDate(), rbDoOdczytu->isChecked());
    UpdateFormState();
}

// FindField lets the dataset lack the PACJENT column; a missing column, a null and an empty list
// all give 0, which the callers treat as no patient.
std::int64_t TfrmPobranieSMSTemplate::PacjentWiadomosci()
{
    TQelClientDataSet& ds = FdmSMSMail->Pobrane_SMS();
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField("PACJENT");
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Runs inside the transaction of actDoOdczytu. A row marked T is cleared to null, and a null or
// other value becomes T; the trim lets a padded T count as T.
void TfrmPobranieSMSTemplate::Oznacz()
{
    TQelClientDataSet& ds = FdmSMSMail->Pobrane_SMS();
    if (!ds.Active() || ds.IsEmpty())
        return;
    ds.Edit();
    DataSetField& znak = ds.FieldByName("PRZECZYTANE");
    if (Trim(znak.AsString()) == "T")
        znak.Clear();
    else
        znak.SetAsString("T");
    FdmSMSMail->Pobrane_SMSZapisz();
}

// The count is zeroed first so that a failed fetch does not leave the previous number. The inner
// block ends the wait cursor before the message box opens.
void TfrmPobranieSMSTemplate::OdczytajSMS()
{
    FIloscPobranych = 0;
    {
        TQelWaitCursor kursor;
        FIloscPobranych = FdmSMSMail->OdczytSMS();
    }
    UpdateFormState();
    InfoMessage(FIloscPobranych > 0 ? "Odczytano SMS-ów : " + std::to_string(FIloscPobranych)
                                    : std::string("Brak nowych SMS-ów"));
}

// Turns the dataset's condition into the states the actions ask for; the guard covers calls that
// come before module and install are ready. The mark action is named after its effect: a message
// marked T offers Do odczytu, an unmarked one Przeczytane.
void TfrmPobranieSMSTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!FdmSMSMail || !Installed())
        return;
    TQelClientDataSet& ds = FdmSMSMail->Pobrane_SMS();
    const bool jest = ds.Active() && !ds.IsEmpty();
    SetFormState("EDIT", Editing(ds));
    SetFormState("JESTSMS", jest);
    actDoOdczytu->SetHidden(!jest);
    if (jest)
        actDoOdczytu->setText(Trim(ds.FieldByName("PRZECZYTANE").AsString()) == "T" ? QStringLiteral("Do odczytu")
                                                                                   : QStringLiteral("Przeczytane"));
}

TfrmPobranieSMSMedycyna::TfrmPobranieSMSMedycyna(QWidget* parent) : TfrmPobranieSMSTemplate(parent)
{
    setObjectName("frmPobranieSMSMedycyna");
    actPobierzPacjenta = new TQelAction(QStringLiteral("Pobierz dane pacjenta"), ActionList());
    actPobierzPacjenta->setObjectName("actPobierzPacjenta");
    actPobierzPacjenta->SetActionStates("[FORM]\nJESTPACJENT\n!EDIT");
    // The patient is stored in FPacjent and in the property before the opener's handler runs, so
    // the handler can read either one.
    actPobierzPacjenta->OnExecute = [this](TQelAction&) {
        if (!OnNotModalOK)
            return;
        FPacjent = PacjentWiadomosci();
        setProperty("pacjent", QVariant::fromValue<qlonglong>(FPacjent));
        OnNotModalOK(*this);
    };
    // The panel's layout holds the spacing at 0, the mark button at 1 and the stretch at 2, so
    // inserting at 2 puts this button under the first and keeps the stretch last.
    if (auto* kl = qobject_cast<QVBoxLayout*>(pnKomendy->layout()))
        kl->insertWidget(2, ActionButton(actPobierzPacjenta, "btPobierzPacjenta", pnKomendy));
    actPobierzPacjenta->SetHidden(true);
    // Replaces the reload at each change that the base constructor wired.
    PrzeladowanieDat(true);
}

// The opener must have set OnNotModalOK before the first install, because the visibility of the
// button is settled only then; the arguments are read at every call.
void TfrmPobranieSMSMedycyna::Install()
{
    FRodzaj = ArgsAsChar(0);
    FNumer = ArgsAsInteger(1);
    if (!Installed())
        actPobierzPacjenta->SetHidden(!OnNotModalOK);
    TfrmPobranieSMSTemplate::Install();
}

void TfrmPobranieSMSMedycyna::ActionListQelTestForm()
{
    TfrmPobranieSMSTemplate::ActionListQelTestForm();
    if (!FdmSMSMail || !Installed())
        return;
    SetFormState("JESTPACJENT", PacjentWiadomosci() > 0);
}

void ZarejestrujPobranieSMS()
{
    if (!FormFactoryRegistered("TfrmPobranieSMSMedycyna"))
        RegisterFormFactory("TfrmPobranieSMSMedycyna", [] { return new TfrmPobranieSMSMedycyna(); });
}

} // namespace qel
