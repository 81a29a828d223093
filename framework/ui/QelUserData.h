#pragma once
// "Dane użytkownika": a user name and a password typed twice. Mode 0 is a
// general prompt over a TUserDataObj; modes 1-3 change a person's own
// password to eWUŚ, AP-KOLCE or DiLO of an installation through the
// parameter object's UserServiceLogin (the persons module's side, which this
// library cannot reach). Argument 0: the mode; argument 1: the installation.
#include "QelForms.h"
#include "QelOpenData.h"

#include <string>

class QLineEdit;

namespace qel {

// Mode 0: what the dialog shows (user name, caption) and gives back.
class TUserDataObj : public TQelOpenDataObject {
public:
    std::string PUsr;
    std::string PHsl;
    std::string PCaption;
};

// Modes 1-3: a person's login to one service, the password stored protected.
class UserServiceLogin : public TQelOpenDataObject {
public:
    virtual std::string ServiceUser(const std::string& service, int installation) = 0;
    virtual void SaveServicePassword(const std::string& service, int installation, const std::string& password) = 0;
};

class TdlgUserData : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Dane użytkownika";
    explicit TdlgUserData(QWidget* parent = nullptr);
    // The service word of a mode ("EWUS", "KOLCE", "DILO"), empty for mode 0.
    static std::string Usluga(int tryb);
    void Install() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void TestForm();
    void acnOKExecute();

    QLineEdit* User;
    QLineEdit* Password;
    QLineEdit* Password1;
    int FTryb = 0;
    int FInstalacjaNFZ = 0;
};

// Mode 0 for a caller that only needs a name and a password: true on OK with
// both trimmed.
bool PobierzDaneUzytkownika(std::string& user, std::string& password, const std::string& caption);

// Shows the dialog in mode 1-3 for the login given; true on OK.
bool ZmianaHaslaUslugi(UserServiceLogin& login, int tryb, int installation);

} // namespace qel
