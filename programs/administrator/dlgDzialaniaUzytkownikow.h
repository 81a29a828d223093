#pragma once
// "Działania uzytkowników": the open sessions and their resource locks
// (argument 1), the activity trail (argument 2), or all three pages
// (argument 0), with the clean-ups; the reading and the deleting are the
// data module's.
#include "QelForms.h"

#include "dDzialaniaUzytkownikow.h"

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace qel {

class TQelDate;

class TdlgDzialaniaUzytkownikow : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgDzialaniaUzytkownikow(QWidget* parent = nullptr);
    ~TdlgDzialaniaUzytkownikow() override;

    void Install() override;

private:
    void Odswiez();
    void OdswiezPracujacych();
    void OdswiezSlad();
    void PokazInfo();
    void Stany();
    FiltrSladu Filtr() const;
    const Pracujacy* BiezacyPracujacy() const;
    void UsunSlad();
    void WyczyscZasoby();
    void UsunUzytkownika();
    void UsunZasobyUzytkownika();

    std::unique_ptr<TdmDzialaniaUzytkownikow> dm_;
    int argument_ = 0;
    std::vector<Pracujacy> pracujacy_;
    std::vector<Zasob> zasoby_;
    std::vector<Slad> slad_;

    QTabWidget* strony_ = nullptr;
    QWidget* stronaPracujacy_ = nullptr;
    QWidget* stronaZasoby_ = nullptr;
    QWidget* stronaSlad_ = nullptr;
    QTableWidget* gridPracujacy_ = nullptr;
    QTableWidget* gridZasoby_ = nullptr;
    QTableWidget* gridSlad_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
    QComboBox* dzialanie_ = nullptr;
    QComboBox* poprawnosc_ = nullptr;
    QComboBox* uzytkownik_ = nullptr;
    TQelDate* od_ = nullptr;
    TQelDate* do_ = nullptr;
    TQelDate* dzienUsuniecia_ = nullptr;
    QPushButton* btUsunSlad_ = nullptr;
    QPushButton* btOdswiez_ = nullptr;
    QAction* actWyczyscZasoby_ = nullptr;
    QAction* actUsunUzytkownika_ = nullptr;
    QAction* actUsunZasobyUzytkownika_ = nullptr;
    bool wypelnianie_ = false;
};

void ZarejestrujDzialaniaUzytkownikow();

} // namespace qel
