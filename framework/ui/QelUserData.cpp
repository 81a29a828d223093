/*
 * Asks for a user name and a password typed twice, either handing both back to the caller or
 * saving a new password for an external service. The first dialog argument selects the mode: 0
 * works on a TUserDataObj, 1 to 3 on a UserServiceLogin. Install checks that the parameter object
 * fits the mode, and the later steps rely on that check. Showing the dialog fills the fields,
 * edits re-evaluate the form state, and the OK action writes the result into the parameter object.
 */
#include "QelUserData.h"

#include "QelErrors.h"
#include "QelText.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace qel {

namespace {

QLineEdit* Pole(QWidget* parent, QFormLayout* layout, const char* nazwa, const char* etykieta, bool haslo)
{
    auto* pole = new QLineEdit(parent);
    pole->setObjectName(QString::fromLatin1(nazwa));
    if (haslo)
        pole->setEchoMode(QLineEdit::Password);
    auto* label = new QLabel(QString::fromUtf8(etykieta), parent);
    label->setBuddy(pole);
    layout->addRow(label, pole);
    return pole;
}

std::string Tekst(const QLineEdit* pole) { return pole->text().toStdString(); }

} // namespace

TdlgUserData::TdlgUserData(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName(QStringLiteral("dlgUserData"));
    setWindowTitle(QString::fromUtf8(kTytul));
    auto* pola = new QFormLayout;
    User = Pole(DataArea(), pola, "User", "Użytkownik", false);
    Password = Pole(DataArea(), pola, "Password", "Hasło", true);
    Password1 = Pole(DataArea(), pola, "Password1", "Powtórzenie", true);
    DataLayout()->addLayout(pola);
    DataLayout()->addStretch(1);
    resize(360, 170);

    // The state name must match the one TestForm sets, as it links the OK action to the check of
    // the fields.
    acnOK->SetActionStates("[FORM]\nSADANE");
    ActionList()->OnQelTestForm = [this](TQelActionList&) { TestForm(); };
    acnOK->OnExecute = [this](TQelAction&) { acnOKExecute(); };
    for (QLineEdit* pole : {User, Password, Password1})
        connect(pole, &QLineEdit::textChanged, this, [this] { ActionList()->UpdateFormState(true, false); });
}

// Mode 0 and unknown modes give an empty name, which Install uses to refuse a mode such as 4.
std::string TdlgUserData::Usluga(int tryb)
{
    switch (tryb) {
    case 1: return "EWUS";
    case 2: return "KOLCE";
    case 3: return "DILO";
    default: return {};
    }
}

void TdlgUserData::Install()
{
    TdlgDialogs::Install();
    const int tryb = ArgsAsInteger(0);
    // A null ParamObject also ends in the error, because dynamic_cast of a null pointer gives
    // null. The unchecked casts in FormActivate depend on this test.
    const bool jest = tryb == 0 ? dynamic_cast<TUserDataObj*>(ParamObject) != nullptr
                                : !Usluga(tryb).empty() && dynamic_cast<UserServiceLogin*>(ParamObject) != nullptr;
    if (!jest)
        throw Error("Brak danych użytkownika");
}

void TdlgUserData::showEvent(QShowEvent* event)
{
    TdlgDialogs::showEvent(event);
    // An error while filling the fields is shown here, so it does not leave the Qt event handler.
    try {
        FormActivate();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

// Every activation fills the fields afresh: the passwords are never kept.
void TdlgUserData::FormActivate()
{
    // The mode is stored for acnOKExecute, which must act on the same one the fields were filled
    // for.
    FTryb = ArgsAsInteger(0);
    Password->clear();
    Password1->clear();
    if (FTryb == 0) {
        auto* dane = dynamic_cast<TUserDataObj*>(ParamObject);
        User->setText(QString::fromStdString(dane->PUsr));
        if (!dane->PCaption.empty())
            setWindowTitle(QString::fromStdString(dane->PCaption));
        // A name supplied by the caller is locked and the focus goes to the password; with an
        // empty name the field stays editable and gets the focus.
        User->setReadOnly(!dane->PUsr.empty());
        (dane->PUsr.empty() ? User : Password)->setFocus();
    } else {
        auto* login = dynamic_cast<UserServiceLogin*>(ParamObject);
        const std::string usluga = Usluga(FTryb);
        FInstalacjaNFZ = ArgsAsInteger(1);
        User->setText(QString::fromStdString(login->ServiceUser(usluga, FInstalacjaNFZ)));
        setWindowTitle(QString::fromUtf8(FTryb == 1   ? "Dane logowania do e-WUŚ"
                                         : FTryb == 2 ? "Dane logowania do AP-KOLCE"
                                                      : "Dane logowania do DILO"));
        // The name is only shown here: saving passes on the service, the installation and the
        // password, but no user name.
        User->setReadOnly(true);
        Password->setFocus();
    }
    ActionList()->UpdateFormState(true, true);
}

void TdlgUserData::TestForm()
{
    // The passwords are compared exactly as typed, so "abc" and "abc " with a trailing space do
    // not agree.
    const std::string haslo = Tekst(Password);
    SetFormState("SADANE", !Tekst(User).empty() && !haslo.empty() && !Tekst(Password1).empty() &&
                               haslo == Tekst(Password1));
}

void TdlgUserData::acnOKExecute()
{
    if (FTryb == 0) {
        auto& dane = dynamic_cast<TUserDataObj&>(*ParamObject);
        // In this mode outer spaces are cut, so " jan " is returned as "jan"; a service password
        // below is passed on as typed.
        dane.PUsr = Trim(Tekst(User));
        dane.PHsl = Trim(Tekst(Password));
        return;
    }
    dynamic_cast<UserServiceLogin&>(*ParamObject).SaveServicePassword(Usluga(FTryb), FInstalacjaNFZ, Tekst(Password));
}

bool PobierzDaneUzytkownika(std::string& user, std::string& password, const std::string& caption)
{
    // The dialog works on this local object through a pointer, so it has to outlive ExecuteDialog.
    // On cancel the caller's user and password stay unchanged.
    TUserDataObj dane;
    dane.PUsr = user;
    dane.PCaption = caption;
    FormRef<TdlgUserData> dialog;
    DialogOptions opcje;
    opcje.args = {0};
    opcje.paramObject = &dane;
    opcje.release = true;
    if (!ExecuteDialog(dialog, opcje))
        return false;
    user = dane.PUsr;
    password = dane.PHsl;
    std::fill(dane.PHsl.begin(), dane.PHsl.end(), '\0');
    return true;
}

// The password is saved by the OK action inside the dialog, so the caller has nothing to store
// after a true result. The arguments keep the order in which FormActivate reads them: mode first,
// then installation.
bool ZmianaHaslaUslugi(UserServiceLogin& login, int tryb, int installation)
{
    FormRef<TdlgUserData> dialog;
    DialogOptions opcje;
    opcje.args = {tryb, installation};
    opcje.paramObject = &login;
    opcje.release = true;
    return ExecuteDialog(dialog, opcje);
}

} // namespace qel
