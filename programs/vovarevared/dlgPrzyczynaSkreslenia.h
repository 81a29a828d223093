#pragma once
// "Przyczyna skreślenia z kolejki oczekujących": why a patient's order
// leaves the waiting list; its codes go into the NFZ waiting-list data.
#include "QelForms.h"
#include "ZleceniaGrafiku.h"

#include <string>

class QPlainTextEdit;

namespace qel {

class TQelRadioGroup;

class TdlgPrzyczynaSkreslenia : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Przyczyna skreślenia z kolejki oczekujących";

    explicit TdlgPrzyczynaSkreslenia(QWidget* parent = nullptr);
    // The codes and the description of the OK that closed the dialog.
    const PrzyczynaSkreslenia& Wynik() const { return wynik_; }

private:
    void Widocznosc();

    TQelRadioGroup* Przyczyna = nullptr;
    TQelRadioGroup* PrzyczynaInna = nullptr;
    QWidget* opis_ = nullptr;
    QPlainTextEdit* PrzyczynaInnaOpis = nullptr;
    PrzyczynaSkreslenia wynik_;
};

// Clears the three outputs, shows the dialog and fills them on OK; false
// when it was cancelled.
bool PobierzPrzyczyneSkreslenia(std::string& APrzyczynaInna, std::string& AOpis, std::string& APrzyczyna);

} // namespace qel
