#pragma once
// "Numery recept": a doctor's pools of paper-prescription numbers with their
// usage figures; new pools typed in or read from the fund's number files,
// corrected, deleted and closed, and blank numbered prescriptions printed
// from the current pool.
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace qel {

class TdmRecepty;
class TQelAction;
class TQelClientDataSet;
class TQelDBAction;
class TQelDBGrid;
class TQelRadioGroup;
class TQelSqlProvider;

class TfrmNumeryRecept : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmNumeryRecept(QWidget* parent = nullptr);
    ~TfrmNumeryRecept() override;

    // Arguments: 0 the doctor's person key (below 1: every doctor's pools),
    // 1 the doctor's name for the caption.
    void Install() override;
    using TqelEditForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    TdmRecepty& Dane() { return *dm_; }
    std::int64_t DlaLekarza() const { return FDlaLekarza; }

    // The number file to read; empty: the user gave none. The open dialog
    // unless set otherwise.
    std::function<std::string()> WybierzPlik;
    // The doctor chosen for a new pool (0: none). The person look-up on
    // the doctors unless set otherwise.
    std::function<std::int64_t()> WybierzLekarza;

    TQelAction* actNowy = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelDBAction* actZPliku = nullptr;
    TQelDBAction* actZamknieciePuli = nullptr;
    TQelAction* actPusteRecepty = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actGridEnabled = nullptr;

    QLabel* lblLekarz = nullptr;
    TQelRadioGroup* rgZakres = nullptr;
    TQelDBGrid* Grid = nullptr;
    QWidget* PanelEdycji = nullptr;
    QPushButton* btLekarz = nullptr;
    QPushButton* btZaklad = nullptr;
    QPushButton* btZakladCzysc = nullptr;
    QMenu* MenuPul = nullptr;

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Zbuduj();
    void ZbudujAkcje();
    void Otworz();
    void PoZmianiePuli();
    void WybierzZaklad();
    bool Edycja() const;

    std::int64_t FDlaLekarza = 0;
    std::string FNazwImie;
    std::unique_ptr<TdmRecepty> dm_;
    std::unique_ptr<TQelClientDataSet> zapytanie_;
    TQelSqlProvider* provider_ = nullptr;
    std::string tekstPliku_;
    std::vector<std::string> pominieteBloki_;   // of the file last read
    std::function<void(TQelClientDataSet*)> wiazania_;
    int observer_ = 0;
    bool drukOtwierany_ = false;
    std::int64_t pulaDruku_ = 0;   // the pool the blanks' printout was opened on
};

// Registers "TfrmNumeryRecept" with the program's form factories.
void ZarejestrujNumeryRecept();

} // namespace qel
