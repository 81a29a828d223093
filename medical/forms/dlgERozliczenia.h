#pragma once
// "Płatności internetowe": a patient's payments (ERozliczenia) and, for a
// firm registered in the online patient service and a user with the right
// to register them, the payment of the service's price-list items taken
// from the patient, and the same-day cancellation of one registered here.
// The parameter object carries the patient module ("dmPacjenci"); argument
// 0 true is the choice mode: OK ("Pobierz") keeps the chosen payment row
// current in the module's ERozliczenia.
#include "QelForms.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;

namespace qel {

class TdmPacjenci;
class TdmTeleSerwer;
class TQelClientDataSet;
class TobjERozliczenia;
class TQelDBAction;
class TQelDBGrid;

class TdlgERozliczenia : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Płatności internetowe";

    explicit TdlgERozliczenia(QWidget* parent = nullptr);
    ~TdlgERozliczenia() override;
    void Install() override;

    // Whether the firm is in the online service and the user may register
    // payments; by default the program's flag and the right EROZLICZANIE.
    std::function<bool()> PrawoRejestracji;
    // The key of the user's firm; by default [Firma] Klucz of the program.
    std::function<std::int64_t()> Firma;

    TobjERozliczenia& Rozliczenia() { return *obj_; }
    bool Wybor() const { return FWybor; }
    bool Erozliczanie() const { return FErozliczanie; }

    QLabel* lblPacjent = nullptr;
    QTabWidget* pcStrony = nullptr;
    QWidget* tsWykaz = nullptr;
    QWidget* tsRozliczenia = nullptr;
    QWidget* pnlAnuluj = nullptr;
    TQelDBGrid* grdERozliczenia = nullptr;
    TQelDBGrid* grdCenniki = nullptr;
    TQelDBGrid* grdKoszyk = nullptr;
    QComboBox* cbFilia = nullptr;
    QComboBox* cbOkresOd = nullptr;
    QComboBox* cbOkresDo = nullptr;
    QLabel* lblOkresOd = nullptr;
    QLabel* lblOkresDo = nullptr;
    QLabel* lblSuma = nullptr;
    QLabel* lblRabat = nullptr;
    TQelAction* actDoKoszyka = nullptr;
    TQelAction* actZKoszyka = nullptr;
    TQelDBAction* actRejestruj = nullptr;
    TQelDBAction* actAnuluj = nullptr;

private:
    void StanyFormy();
    void PokazSumy();
    void WczytajCenniki();

    TdmPacjenci* FdmPacjenci = nullptr;
    std::unique_ptr<TdmTeleSerwer> serwer_;
    std::unique_ptr<TobjERozliczenia> obj_;
    bool FWybor = false;
    bool FErozliczanie = false;
    std::vector<std::pair<TQelClientDataSet*, int>> obserwatorzy_;
};

// Registers the dialog by name.
void ZarejestrujERozliczenia();

} // namespace qel
