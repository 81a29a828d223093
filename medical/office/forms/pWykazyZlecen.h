#pragma once
// "Zlecenia i grafiki pracy lekarzy": the patients booked with doctors and
// nurses (with their equipment reservations), the weekly rosters by person or
// by office and the duties of a period with their attendance counts. The
// office opens it docked with its own office fixed; the registration desk for
// one duty.
#include "QelOpenData.h"
#include "QelReportForm.h"

#include <cstdint>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace qel {

class TdmAparaturaMedyczna;
class TdmFirmy;
class TdmGrafiki;
class TdmPacjenci;
class TdmSystem;
class TdmZlecenia;
class TskOsoby;
class TskZaklady;
class TQelAction;

class TprnWykazyZlecen : public TqelReportForm {
    Q_OBJECT
public:
    static constexpr const char* kDefinitionType = "TprnWykazyZlecen";

    explicit TprnWykazyZlecen(QWidget* parent = nullptr);
    ~TprnWykazyZlecen() override;

    // Arguments: 0 kinds offered (";"), 1 duty key (0: general), 2 and 3 a
    // fixed unit (key above 0, name).
    void Install() override;
    void ReportGetValue(const std::string& name, Variant& value, bool& handled) override;
    void ShowSelectedReport() override;

    TQelOpenDataObject Warunki;          // the main carrier
    TQelOpenDataObject WarunkiGrafiku;   // the roster carrier

    // The condition texts of the roster, duty and booking kinds.
    void OpisWarunkow();
    // The report's data prepared as its begin event does (for the tests).
    void Przygotuj(const std::string& kind);

    TQelClientDataSet& WykazZlecen();
    TQelClientDataSet& Pacjenci();
    TQelClientDataSet& Firmy();
    TQelClientDataSet& RezerwacjeAparatury();
    TQelClientDataSet& GrafikiPracy();
    TQelClientDataSet& WykazDyzorow();

    QDateEdit* deOd = nullptr;
    QDateEdit* deDo = nullptr;
    QLabel* lblOd = nullptr;
    QLabel* lblDo = nullptr;
    QLineEdit* edDozodor = nullptr;
    QToolButton* btnDozodor = nullptr;
    QToolButton* btnDozodorClear = nullptr;
    QLabel* lblDozodor = nullptr;
    QLineEdit* edOsoba = nullptr;
    QToolButton* btnOsoba = nullptr;
    QToolButton* btnOsobaClear = nullptr;
    QLabel* lblOsoba = nullptr;
    QComboBox* cbTypDyzuru = nullptr;
    QLabel* lblTypDyzuru = nullptr;
    QGroupBox* rgStanZlecenia = nullptr;
    QCheckBox* chkBrakSkierowania = nullptr;
    QGroupBox* rgRodzajDozodoru = nullptr;
    QListWidget* clbTypyDyzuru = nullptr;
    QGroupBox* rgObecnosc = nullptr;
    QGroupBox* rgPorzadek = nullptr;
    QCheckBox* chkDodatkoweDane = nullptr;
    QCheckBox* chkWgLekarzy = nullptr;
    TQelAction* actWidocznoscWarunkow = nullptr;

    int StanZlecenia() const;
    int RodzajDozodoru() const;
    int Obecnosc() const;
    int Porzadek() const;
    void UstawStanZlecenia(int i);
    void UstawRodzajDozodoru(int i);
    void UstawObecnosc(int i);
    void UstawPorzadek(int i);
    // The unit and person chosen (key and shown text), as the look-ups write them.
    void UstawZaklad(std::int64_t klucz, const std::string& nazwa);
    void UstawOsobe(std::int64_t klucz, const std::string& opis);

protected:
    void ActionListQelTestForm() override;

private:
    void Sledz();
    void Widocznosc();
    void ZapiszWarunki();
    void WyborZakladu();
    void WyborOsoby();

    TdmSystem* system_ = nullptr;
    std::unique_ptr<TdmZlecenia> zlecenia_;
    std::unique_ptr<TdmPacjenci> pacjenci_;
    std::unique_ptr<TdmFirmy> firmy_;
    std::unique_ptr<TdmAparaturaMedyczna> aparatura_;
    std::unique_ptr<TdmGrafiki> grafiki_;
    TQelClientDataSet puste_[6];
    FormRef<TskZaklady> skZaklady;
    FormRef<TskOsoby> skOsoby;
    QButtonGroup* stan_ = nullptr;
    QButtonGroup* rodzaj_ = nullptr;
    QButtonGroup* obecnosc_ = nullptr;
    QButtonGroup* porzadek_ = nullptr;
    std::int64_t dyzur_ = 0;
    std::int64_t zakladStaly_ = 0;
    std::int64_t zaklad_ = 0;
    std::int64_t osoba_ = 0;
    bool sledzenie_ = false;
    std::int64_t firma_ = -1;
};

} // namespace qel
