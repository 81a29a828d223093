#pragma once
// "Kopiowanie bazy danych - konwersja do ISO8859_2": the schema script
// loaded, converted and saved on its tab; on the other the copy of the
// working (or documents) database into the target made from that script.
// The copy itself is the headless KopiowanieBazy; the password typed is used
// for the target's attachment only.
#include "QelForms.h"

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace qel {

class TdlgKopiowanieBazy : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgKopiowanieBazy(QWidget* parent = nullptr);
    void Install() override;

    // The script file chosen to load or to save (empty: cancelled).
    static std::function<std::string()>& WybierzSkrypt();
    static std::function<std::string()>& WybierzPlikZapisu();

private:
    void Pobierz();
    void Konwertuj();
    void Zapisz();
    void Kopiuj();
    void Stany();

    QTabWidget* zakladki_ = nullptr;
    QPlainTextEdit* skrypt_ = nullptr;
    QPushButton* btKonwertuj_ = nullptr;
    QPushButton* btZapisz_ = nullptr;
    QLineEdit* baza_ = nullptr;
    QLineEdit* uzytkownik_ = nullptr;
    QLineEdit* haslo_ = nullptr;
    QComboBox* rodzaj_ = nullptr;
    QPushButton* btKopiuj_ = nullptr;
    QPushButton* btPrzerwij_ = nullptr;
    QLabel* postep_ = nullptr;
    QPlainTextEdit* wykonanie_ = nullptr;
    bool kopiowanie_ = false;
    bool przerwanie_ = false;
};

void ZarejestrujKopiowanieBazy();

} // namespace qel
