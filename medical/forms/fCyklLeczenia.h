#pragma once
// "Cykl leczenia": creates a treatment cycle for the current visit, joins
// the visit to a cycle covering its day, or edits and ends the visit's
// cycle, attaching and detaching the patient's other visits.
// Arguments: 0 the mode (0 create, 1 join, 2 edit or end), 1 the type of a
// new cycle. The parameter object is the visit controller.
#include "QelForms.h"
#include "QelDateTime.h"

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;

namespace qel {

class TdmCyklLeczenia;
class TobjPrzychodni;
struct PozycjaWykazu;

class TfrmCyklLeczenia : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TfrmCyklLeczenia(QWidget* parent = nullptr);
    ~TfrmCyklLeczenia() override;
    void Install() override;

    int Tryb() const { return tryb_; }
    TdmCyklLeczenia& dmCyklLeczenia() { return *FdmCyklLeczenia; }

    QLabel* pnlBiezaca;
    QLabel* lblCykle;
    QComboBox* cbCykle;
    QDateEdit* edPoczatek;
    QDateEdit* edKoniec;   // its minimum shows empty: the cycle is open
    QLineEdit* edOpis;
    QComboBox* cbRodzaj;
    QListWidget* lbOdlacz;
    QListWidget* lbDolacz;

    // The values of the checked lines of a list.
    static std::vector<std::int64_t> Zaznaczone(const QListWidget& lista);

private:
    void ZaladujCykl(std::int64_t klucz);
    void WypelnijListy();
    void PokazCykl();
    void ZmianaPola();
    void UstawStany();
    void Zapamietaj();
    static void Wypelnij(QListWidget& lista, const std::vector<PozycjaWykazu>& pozycje);

    std::unique_ptr<TdmCyklLeczenia> FdmCyklLeczenia;
    TobjPrzychodni* obj_ = nullptr;
    int tryb_ = 0;
    bool ladowanie_ = false;
    std::int64_t pacjent_ = 0, zaklad_ = 0, idNfz_ = 0, sesja_ = 0;
    TDateTime dataWizyty_ = 0;
};

} // namespace qel
