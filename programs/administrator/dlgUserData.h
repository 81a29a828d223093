#pragma once
// "Dane użytkownika": the login ("Użytkownik"), the password ("Hasło") and
// its repetition ("Powtórzenie"). OK only with all three filled and the two
// passwords equal; a preset login cannot be changed; the results trimmed.
#include "QelForms.h"

#include <string>

class QLineEdit;

namespace qel {

class TdlgUserData : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgUserData(QWidget* parent = nullptr);
    void Ustaw(const std::string& login, bool loginStaly, const std::string& tytul);
    std::string Login() const;
    std::string Haslo() const;
    // The typed passwords leave the fields once read.
    void WyczyscHasla();

private:
    QLineEdit* login_;
    QLineEdit* haslo_;
    QLineEdit* powtorzenie_;
};

// Asks for the data; false when cancelled. login: preset (read-only when
// loginStaly) and the result.
bool PobierzDaneUzytkownika(QWidget* parent, std::string& login, std::string& haslo, bool loginStaly,
                            const std::string& tytul = "Dane użytkownika");

} // namespace qel
