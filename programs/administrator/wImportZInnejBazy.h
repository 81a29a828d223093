#pragma once
// "Import z innej bazy danych": rows of another Firebird database appended
// to a table of the main one with two typed statements. The form only
// gathers the fields and runs the headless ImportZInnejBazy inside its
// work transaction; the second database's password is typed here, used
// for the attachment and never kept. Only the Administrator's top right
// (or SYSDBA) opens it.
#include "QelForms.h"

#include <functional>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace qel {

// Whether the logged-in user may run the service tools (the right
// ADMINISTRACYJNE / SYSTEM, SYSDBA always); "Brak uprawnień" otherwise.
void SprawdzPrawoNarzedziSerwisowych();

class TwrkImportZInnejBazy : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkImportZInnejBazy(QWidget* parent = nullptr);
    void Install() override;

    // The database file chosen with the field's button (empty: cancelled).
    static std::function<std::string()>& WybierzBaze();

protected:
    void ExecuteDBWork() override;
    void ActionListQelTestForm() override;

private:
    QLineEdit* adres_ = nullptr;
    QLineEdit* uzytkownik_ = nullptr;
    QLineEdit* haslo_ = nullptr;
    QPlainTextEdit* sqlWynik_ = nullptr;
    QPlainTextEdit* sqlQuery_ = nullptr;
};

void ZarejestrujImportZInnejBazy();

} // namespace qel
