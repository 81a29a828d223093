/*
 * Asks for a login and a password typed twice, and hands them back through reference parameters. A
 * change in the edits recomputes one form state, DANE, which the OK action requires.
 * PobierzDaneUzytkownika runs the whole cycle: preset, install, modal exec, read, then clear the
 * password fields.
 */
#include "dlgUserData.h"

#include "QelActions.h"
#include "QelText.h"

#include <QFormLayout>
#include <QLineEdit>

namespace qel {

TdlgUserData::TdlgUserData(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgUserData");
    setWindowTitle(QStringLiteral("Dane użytkownika"));
    auto* form = new QFormLayout;
    DataLayout()->addLayout(form);
    login_ = new QLineEdit(DataArea());
    login_->setObjectName("edUzytkownik");
    login_->setMaxLength(31);
    haslo_ = new QLineEdit(DataArea());
    haslo_->setObjectName("edHaslo");
    haslo_->setEchoMode(QLineEdit::Password);
    powtorzenie_ = new QLineEdit(DataArea());
    powtorzenie_->setObjectName("edPowtorzenie");
    powtorzenie_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Użytkownik"), login_);
    form->addRow(QStringLiteral("Hasło"), haslo_);
    form->addRow(QStringLiteral("Powtórzenie"), powtorzenie_);
    // The login is judged after trimming, so one made of spaces alone keeps OK disabled.
    auto stan = [this] {
        SetFormState("DANE", !Trim(login_->text().toStdString()).empty() && !haslo_->text().isEmpty()
                                 && !powtorzenie_->text().isEmpty() && haslo_->text() == powtorzenie_->text());
        ActionList()->UpdateFormState(true, false);
    };
    for (QLineEdit* e : {login_, haslo_, powtorzenie_})
        connect(e, &QLineEdit::textChanged, this, stan);
    acnOK->SetActionStates("[FORM]\nDANE");
    // Run once by hand, since no text has changed yet and OK has to start from the state of empty
    // fields.
    stan();
    resize(420, 180);
}

void TdlgUserData::Ustaw(const std::string& login, bool loginStaly, const std::string& tytul)
{
    login_->setText(QString::fromStdString(login));
    // An empty preset stays editable even with loginStaly, otherwise no login could be entered at
    // all.
    login_->setReadOnly(loginStaly && !login.empty());
    if (!tytul.empty())
        setWindowTitle(QString::fromStdString(tytul));
}

std::string TdlgUserData::Login() const { return Trim(login_->text().toStdString()); }
std::string TdlgUserData::Haslo() const { return Trim(haslo_->text().toStdString()); }

void TdlgUserData::WyczyscHasla()
{
    haslo_->clear();
    powtorzenie_->clear();
}

bool PobierzDaneUzytkownika(QWidget* parent, std::string& login, std::string& haslo, bool loginStaly,
                            const std::string& tytul)
{
    TdlgUserData d(parent);
    d.Ustaw(login, loginStaly, tytul);
    d.Install();
    PlaceOverOwner(&d, parent);
    // On cancel the caller's login and haslo keep their earlier values.
    if (d.exec() != QDialog::Accepted)
        return false;
    login = d.Login();
    haslo = d.Haslo();
    d.WyczyscHasla();
    return true;
}

} // namespace qel
