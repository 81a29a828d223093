/*
 * Edits one installation record in a data module that the form owns, with most widgets bound to
 * its dataset by field name. A data observer ties the parts together: a change in the dataset
 * redraws the password hint and tests the form's states, and those states decide which actions,
 * fields and look-up buttons are available. The password is not bound: it goes from a plain field
 * to the module, together with a function that supplies the key. Owner and recipient are picked in
 * the firm look-up, the record itself in the installations' look-up. Closing is refused while the
 * record is being edited.
 */
#include "fInstalacjeNFZ.h"

#include "AkcjaOkna.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dInstalacjeNFZ.h"
#include "dSystem.h"
#include "sInstalacjeNFZ.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qel {

namespace {

// Loads the key from the running program's settings at each call; with no program it gives a
// default-made key and no error. The form passes it on as a function, so the key is loaded only
// when the module asks for it.
SecretKey KluczInstalacji()
{
    TQelProgram* program = TQelProgram::Current();
    if (!program)
        return {};
    return LoadSecretKey(program->IniFile());
}

} // namespace

TfrmInstalacjeNFZ::TfrmInstalacjeNFZ(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmInstalacjeNFZ");
    setWindowTitle(QStringLiteral("Instalacje NFZ"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "NFZ");
    p.WriteAsString("USERRIGHTS", "PRAWO", "INSTALACJENFZ");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    // The module takes the system by reference, so the connection is tested before the module is
    // made. A throw here ends the construction, and this form's destructor does not run.
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmInstalacjeNFZ>(*dmSystem());
    // The parameters are only lent by pointer, so the program must outlive their use here. With no
    // program the pointer is left as the module set it.
    if (TQelProgram* program = TQelProgram::Current())
        dm_->ProgramParams = &program->ProgramParams();
    TQelClientDataSet* ds = &dm_->InstalacjeNFZ;

    QScrollArea* przewijane = VerticalScrollArea(Client());
    pola_ = new QWidget;
    pola_->setObjectName("pnlInstalacja");
    przewijane->setWidget(pola_);
    ClientLayout()->addWidget(przewijane, 1);
    auto* uklad = new QVBoxLayout(pola_);
    auto* form = new QFormLayout;
    uklad->addLayout(form);
    // A width above 0 limits the typed length, for example 20 characters for NUMER; 0 would set no
    // limit. The helper captures by reference, which holds because it is used only inside the
    // constructor.
    auto edycja = [&](QWidget* parent, const char* name, const char* field, int width) {
        auto* e = new TQelDBEdit(parent);
        e->setObjectName(name);
        e->SetDataSource(ds, field);
        if (width > 0)
            e->setMaxLength(width);
        EdycjaOdPierwszegoZnaku(*this, e, *ds);
        return e;
    };
    auto wiersz = [](QFormLayout* layout, QWidget* parent, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, parent);
        label->setBuddy(field);
        layout->addRow(label, field);
    };
    auto* oddzial = new TQelDBComboBox(pola_);
    oddzial->setObjectName("cbOddzial");
    oddzial->SetDictionary("OddzialyNFZ");
    oddzial->SetDataSource(ds, "ODDZIAL");
    wiersz(form, pola_, QStringLiteral("Oddział NFZ"), oddzial);
    wiersz(form, pola_, QStringLiteral("Krótki numer instalacji"), edycja(pola_, "edNumer", "NUMER", 20));
    wiersz(form, pola_, QStringLiteral("Długi numer instalacji"), edycja(pola_, "edDlugiNumer", "DLUGI_NUMER", 40));
    wiersz(form, pola_, QStringLiteral("Kod świadczeniodawcy"), edycja(pola_, "edKodSwiadcz", "KOD_SWIADCZ", 16));
    // Typing is blocked, so in this field the firm's key changes only through the two buttons; the
    // key and its description come from two separate fields of the dataset.
    auto wybor = [&](const char* name, const char* key, const char* description) {
        auto* e = new TQelDBButtonedEdit(pola_);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->SetDataField(ds, key, description);
        return e;
    };
    wlasciciel_ = wybor("edWlasciciel", "WLASCICIEL", "OpisWlasciciela");
    wiersz(form, pola_, QStringLiteral("Właściciel"), wlasciciel_);
    odbiorca_ = wybor("edOdbiorca", "FIRMA", "OpisFirmy");
    wiersz(form, pola_, QStringLiteral("Odbiorca faktury"), odbiorca_);
    // Common frame for work started by a widget and not by an action. A cancel is silent, other
    // errors are shown, and the states are tested again in each case. Qt does not support
    // exceptions that leave a signal handler, so they have to end here.
    auto obsluz = [this](std::function<void()> run) {
        try {
            run();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    };
    // Both fields get the same pair of buttons, left to choose and right to clear. The closures
    // copy the loop's variables, since they run after the loop has ended; opis can stay a bare
    // pointer because it points to a string literal.
    for (auto [edit, opis] : {std::pair{wlasciciel_, "OpisWlasciciela"}, std::pair{odbiorca_, "OpisFirmy"}}) {
        edit->OnLeftButtonClick = [this, obsluz, edit, opis](TQelButtonedEdit&) {
            obsluz([this, edit, opis] { WybierzFirme(edit, opis); });
        };
        edit->OnRightButtonClick = [this, obsluz, edit](TQelButtonedEdit&) {
            obsluz([this, edit] {
                // The dataset has to be in editing before a field is written; one that already is
                // must not be started again.
                if (!Editing(dm_->InstalacjeNFZ))
                    dm_->InstalacjeNFZ.Edit();
                // An empty Variant takes the firm off the installation.
                edit->WriteData(Variant(), {});
            });
        };
    }

    auto* poczta = new QGroupBox(QStringLiteral("ADRESY POCZTOWE KOMUNIKACJI Z NFZ"), pola_);
    poczta->setObjectName("gbAdresy");
    auto* formPoczty = new QFormLayout(poczta);
    uklad->addWidget(poczta);
    wiersz(formPoczty, poczta, QStringLiteral("Adres firmy"), edycja(poczta, "edAdresFirmy", "ADR_MAIL_FIRMY", 150));
    wiersz(formPoczty, poczta, QStringLiteral("Host (SMPT serwer)"), edycja(poczta, "edHost", "ADR_HOST", 150));
    wiersz(formPoczty, poczta, QStringLiteral("Host (POP3 serwer)"),
           edycja(poczta, "edHostPop3", "ADR_HOST_POP3", 150));
    wiersz(formPoczty, poczta, QStringLiteral("port"), edycja(poczta, "edPortPop3", "ADR_PORT_POP3", 150));
    wiersz(formPoczty, poczta, QStringLiteral("Login"), edycja(poczta, "edLogin", "ADR_LOGIN", 150));
    // The password is never shown: "***" stands for a stored one, and what
    // is typed is stored protected.
    haslo_ = new QLineEdit(poczta);
    haslo_->setObjectName("edHaslo");
    haslo_->setEchoMode(QLineEdit::Password);
    haslo_->setMaxLength(150);
    // editingFinished also comes when the field merely loses focus, so only text marked as
    // modified is passed on.
    connect(haslo_, &QLineEdit::editingFinished, this, [this, obsluz] {
        if (haslo_->isModified())
            obsluz([this] { HasloWpisane(); });
    });
    wiersz(formPoczty, poczta, QStringLiteral("Hasło"), haslo_);
    wiersz(formPoczty, poczta, QStringLiteral("Świadczenia"), edycja(poczta, "edSwiadczen", "ADR_SWIADCZEN", 150));
    wiersz(formPoczty, poczta, QStringLiteral("Listy oczekujących"),
           edycja(poczta, "edKolejek", "ADR_KOLEJEK", 150));
    wiersz(formPoczty, poczta, QStringLiteral("POZ"), edycja(poczta, "edPoz", "ADR_POZ", 150));
    wiersz(formPoczty, poczta, QStringLiteral("Deklaracje"), edycja(poczta, "edDeklaracji", "ADR_DEKLARACJI", 150));
    uklad->addStretch(1);

    // The returned number is kept because the destructor needs it to take the observer off.
    observer_ = ds->AddDataObserver([this] {
        PokazHaslo();
        UpdateFormState();
    });
    // This action has no work of its own. It is linked to the whole panel, so its states govern
    // all the fields at once: an installation must be there and the user must have the EDIT right.
    auto* actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->setObjectName("actCanEdit");
    actCanEdit->SetActionStates("[FORM]\nJESTINSTALACJANFZ\n[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(pola_);

    // Key 0 stands for a new installation.
    auto* actNowa = AkcjaOkna(*this, "actNowa", QStringLiteral("&Nowa"), "[FORM]\n!EDIT\n[USER]\nNEW",
                              [this] { dm_->SetKluczInstalacji(0); });
    actNowa->setToolTip(QStringLiteral("Nowa instalacja"));
    auto* actSzukaj = AkcjaOkna(*this, "actSzukaj", QStringLiteral("&Szukaj"), "[FORM]\n!EDIT", [this] { Szukaj(); });
    actSzukaj->setToolTip(QStringLiteral("Szukaj instalację"));
    // The two EDITs differ: under [FORM] it is the record in editing, set in
    // ActionListQelTestForm, and under [USER] it is the user's right. Saving needs both.
    auto* actZapisz = AkcjaOkna(*this, "actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDIT\n[USER]\nEDIT",
                                [this] { dm_->InstalacjeNFZZapisz(); });
    actZapisz->setToolTip(QStringLiteral("Zapisz zmiany"));
    auto* actAnuluj =
        AkcjaOkna(*this, "actAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDIT", [this] { dm_->InstalacjeNFZAnuluj(); });
    actAnuluj->setToolTip(QStringLiteral("Anuluj zmiany"));
    auto* actUsun = AkcjaOkna(*this, "actUsun", QStringLiteral("Usuń"),
                              "[FORM]\nJESTINSTALACJANFZ\n!EDIT\n[USER]\nNEW", [this] { Usun(); });
    actUsun->setToolTip(QStringLiteral("Usuń instalację"));
    auto* actWyczysc = AkcjaOkna(*this, "actWyczysc", QStringLiteral("&Wyczyść"), "[FORM]\nJESTINSTALACJANFZ\n!EDIT",
                                 [this] { dm_->InstalacjeNFZWyczysc(); });
    actWyczysc->setToolTip(QStringLiteral("Wyczyść formatkę"));
    auto* actZDanychSystemu =
        AkcjaOkna(*this, "actZDanychSystemu", QStringLiteral("Pobierz z danych systemowych"),
                  "[FORM]\nJESTINSTALACJANFZ\n[USER]\nEDIT", [this] { ZDanychSystemu(); });
    auto* actPodlaczDoDanych =
        AkcjaOkna(*this, "actPodlaczDoDanych", QStringLiteral("Podłącz do dotychczasowych danych"),
                  "[FORM]\nJESTINSTALACJANFZ\n[USER]\nEDIT", [this] { PodlaczDoDanych(); });
    // Positions follow the order of the list, from 0 for btNowa to 7 for btPodlacz, so a button
    // added in the middle moves those after it.
    int pozycja = 0;
    for (auto [a, name] : std::vector<std::pair<TQelAction*, const char*>>{{actNowa, "btNowa"},
                                                                          {actSzukaj, "btSzukaj"},
                                                                          {actZapisz, "btZapisz"},
                                                                          {actAnuluj, "btAnuluj"},
                                                                          {actUsun, "btUsun"},
                                                                          {actWyczysc, "btWyczysc"},
                                                                          {actZDanychSystemu, "btZDanychSystemu"},
                                                                          {actPodlaczDoDanych, "btPodlacz"}})
        DodajPrzycisk(a, name, pozycja++);
    // Shown to SYSDBA alone.
    TQelProgram* program = TQelProgram::Current();
    // With no running program the button is hidden as well.
    actPodlaczDoDanych->setVisible(program && program->IsSysdba());
    // Sets the first password hint here, without waiting for a change in the data.
    PokazHaslo();
    resize(900, 640);
}

// The observer is taken off before the data are cleared; otherwise the clearing could call back
// into a form that is being destroyed.
TfrmInstalacjeNFZ::~TfrmInstalacjeNFZ()
{
    if (dm_) {
        dm_->InstalacjeNFZ.RemoveDataObserver(observer_);
        dm_->InstalacjeNFZWyczysc();
    }
}

// A record being inserted counts even while the dataset is still empty, so a new installation can
// be filled in before its first save. An inactive dataset counts as no installation.
bool TfrmInstalacjeNFZ::JestInstalacja() const
{
    return dm_ && dm_->InstalacjeNFZ.Active() &&
           (!dm_->InstalacjeNFZ.IsEmpty() || dm_->InstalacjeNFZ.State() == TDataSetState::dsInsert);
}

// The record's own test comes before the base class's, so the user has to save or cancel first.
void TfrmInstalacjeNFZ::CheckClose()
{
    if (dm_ && Editing(dm_->InstalacjeNFZ))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

// A record in editing is left alone, so unsaved input is not lost when the form's memory is saved.
void TfrmInstalacjeNFZ::SaveFormMemory()
{
    TqelEditForm::SaveFormMemory();
    if (dm_ && !Editing(dm_->InstalacjeNFZ))
        dm_->InstalacjeNFZWyczysc();
}

// Turns the module's condition into the state names used in the action lists. The base class goes
// first. The tests for null cover a run before the constructor has made the fields.
void TfrmInstalacjeNFZ::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    const bool jest = JestInstalacja();
    SetFormState("JESTINSTALACJANFZ", jest);
    SetFormState("EDIT", dm_ && Editing(dm_->InstalacjeNFZ));
    const bool wybor = jest && GetUserState("EDIT");
    for (TQelDBButtonedEdit* e : {wlasciciel_, odbiorca_}) {
        if (!e)
            continue;
        e->SetLeftButtonVisible(wybor);
        // Clearing needs a chosen firm: when editing is allowed, key 7 shows both buttons and key
        // 0 only the one for choosing.
        e->SetRightButtonVisible(wybor && e->KeyValue().AsInteger() > 0);
    }
    if (haslo_)
        haslo_->setEnabled(wybor);
}

// The field itself stays empty and the stored value appears only as masked placeholder text, so
// the mask can't be read back as typed input and saved. With no installation an empty text is
// masked instead.
void TfrmInstalacjeNFZ::PokazHaslo()
{
    if (!haslo_)
        return;
    const bool jest = JestInstalacja();
    const std::string stored = jest ? dm_->InstalacjeNFZ.FieldByName("ADR_HASLO").AsString() : std::string();
    haslo_->clear();
    haslo_->setPlaceholderText(QString::fromStdString(MaskedSecretText(stored)));
}

// An empty field means no change, not an erased password. The modified mark is dropped before the
// module is called, so a failed attempt is not repeated just by leaving the field again.
void TfrmInstalacjeNFZ::HasloWpisane()
{
    const std::string clear = haslo_->text().toStdString();
    haslo_->setModified(false);
    if (clear.empty())
        return;
    dm_->UstawHasloPoczty(clear, KluczInstalacji);
    PokazHaslo();
}

// A key of 0 or less means that nothing was chosen, and then the record does not even enter
// editing.
void TfrmInstalacjeNFZ::WybierzFirme(TQelDBButtonedEdit* edit, const char* opis)
{
    const std::int64_t klucz = WybranyKluczRejestru("TskFirmy", this, "Wybór firmy");
    if (klucz <= 0)
        return;
    if (!Editing(dm_->InstalacjeNFZ))
        dm_->InstalacjeNFZ.Edit();
    edit->WriteData(Variant(klucz), {});
    // The look-up returns only a key, so the description is read from the dataset after the key is
    // written and is then shown with it.
    edit->SetData(Variant(klucz), dm_->InstalacjeNFZ.FieldByName(opis).AsString());
}

// The target object lives on this frame and stands between the look-up and the module, so the
// look-up has to be finished before the method returns; hence the modal run.
void TfrmInstalacjeNFZ::Szukaj()
{
    TQelOpenDataObject wybor;
    InstalacjaDoModulu cel(*dm_);
    wybor.SetQelObject("InstalacjeNFZ", &cel);
    WyszukajModalnie(*this, "TskInstalacjeNFZ", "Wybór instalacji NFZ", wybor);
}

void TfrmInstalacjeNFZ::Usun()
{
    if (!AskYesNo("Czy usunąć opis instalacji NFZ ?"))
        return;
    dm_->InstalacjeNFZUsun();
}

// The key goes along as a function, as in HasloWpisane. The hint is drawn again because the copy
// may have brought another password.
void TfrmInstalacjeNFZ::ZDanychSystemu()
{
    TQelProgram* program = TQelProgram::Current();
    if (!program)
        throw Error("Brak danych systemowych");
    dm_->ZDanychSystemu(program->ProgramVariables(), KluczInstalacji);
    PokazHaslo();
}

// The right is tested here too, so the linking does not depend on the button being hidden. The
// user's consent is asked for only after that test.
void TfrmInstalacjeNFZ::PodlaczDoDanych()
{
    TQelProgram* program = TQelProgram::Current();
    if (!program || !program->IsSysdba())
        throw Error("Brak uprawnień");
    if (!AskYesNoLines({"Podłączenie wykonane zostanie tylko", "dla zapisów bez opisu instalacji",
                        "Czy podłączyć instalcje do danych ?"}))
        return;
    dm_->PodlaczDoDanych();
    InfoMessage("Podłączenie wykonane");
}

// May be called more than once: a name that already has a factory keeps it.
void ZarejestrujInstalacjeNFZ()
{
    if (!FormFactoryRegistered("TfrmInstalacjeNFZ"))
        RegisterFormFactory("TfrmInstalacjeNFZ", [] { return new TfrmInstalacjeNFZ(); });
    if (!FormFactoryRegistered("TskInstalacjeNFZ"))
        RegisterFormFactory("TskInstalacjeNFZ", [] { return new TskInstalacjeNFZ(); });
}

} // namespace qel
