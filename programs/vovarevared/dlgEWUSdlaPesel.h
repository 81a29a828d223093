#pragma once
// "Sprawdzenie e-WUŚ": the desk's check of one typed PESEL. The window only
// builds and wires; the check and the registration are TobjEWUSdlaPesel's.
// The parameter object is the desk's session object; the desk's cancel
// event clears its current patient.
#include "QelForms.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;

namespace qel {

class TQelDBAction;
class TobjEWUSdlaPesel;

class TdlgEWUSdlaPesel : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgEWUSdlaPesel(QWidget* parent = nullptr);
    ~TdlgEWUSdlaPesel() override;
    void Install() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ActionListQelTestForm();
    void FormActivate();
    void Pokaz();

    QLineEdit* Pesel = nullptr;
    QPlainTextEdit* Wynik = nullptr;
    TQelDBAction* actSprawdzenieEwus = nullptr;
    TQelDBAction* actDopiszPacjenta = nullptr;
    std::unique_ptr<TobjEWUSdlaPesel> obj_;
};

} // namespace qel
