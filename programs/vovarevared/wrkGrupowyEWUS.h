#pragma once
// "Grupowa obsługa systemu e-WUŚ": the desk's wizard that checks whole
// groups of patients in eWUŚ in one run and stores every answer. The window
// only builds and wires; the selection, the exchange and the storing are
// the data modules' (TdmGrupowyEwus, the NFZ eWUŚ client).
#include "QelForms.h"

#include "HarmonogramEwus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qel {

class TdmGrupowyEwus;
class TdmPacjenci;
class TQelDate;
class TQelDBGrid;
class TQelRadioGroup;

class TwrkGrupowyEWUS : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkGrupowyEWUS(QWidget* parent = nullptr);
    ~TwrkGrupowyEWUS() override;

    void Install() override;

    // The clock of the schedule (the system's by default).
    std::function<TDateTime()> Zegar;

protected:
    void ExecuteDBWork() override;
    void ActionListQelTestForm() override;

private:
    void Uwaga(const std::string& tekst);
    void UstawKolumny();
    void UtworzHarmonogram(QWidget* strona);
    void PokazHarmonogram();
    void TimerTimer();

    HarmonogramEwus harmonogram_;
    QComboBox* cbHrDzialanie_ = nullptr;
    QLineEdit* edHrGodzina_ = nullptr;
    QLineEdit* edHrLog_ = nullptr;
    QPushButton* btnHrStart_ = nullptr;
    QTableWidget* grdHarmonogram_ = nullptr;
    QTimer* timer_ = nullptr;
    bool niszczenie_ = false;
    std::int64_t zaklad_ = 0;

    std::unique_ptr<TdmGrupowyEwus> dm_;
    // The answers are stored through a patients module of the wizard's own:
    // the desk's current patient stays the one the desk shows.
    std::unique_ptr<TdmPacjenci> pacjenci_;
    TQelRadioGroup* rgDzialanie_ = nullptr;
    QCheckBox* chkTylkoNFZ_ = nullptr;
    QComboBox* cbRejestracja_ = nullptr;
    QComboBox* cbDozodor_ = nullptr;
    QPushButton* btnRejestracjaCzysc_ = nullptr;
    QComboBox* cbInstalacja_ = nullptr;
    QLabel* lblInstalacja_ = nullptr;
    TQelDate* edOkresOd_ = nullptr;
    TQelDate* edOkresDo_ = nullptr;
    std::string prawa_;   // the user's rights text, for the installations' logins
    TQelDBGrid* grdWykaz_ = nullptr;
    std::string usr_, psw_;   // the opening login, in memory only
};

} // namespace qel
