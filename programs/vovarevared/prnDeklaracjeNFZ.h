#pragma once
// "Zestawienia deklaracji NFZ": the list of the clinic's primary-care
// declarations ("WKZ") and their numbers per list, carer, facility or
// school and age group ("PDS"). A name or PESEL clicked in the list's
// preview hands the patient to the opener (the desk binds it).
#include "QelDataSumDataSet.h"
#include "QelOpenData.h"
#include "QelReportForm.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QWidget;

namespace qel {

class TdmDeklaracjeNFZ;
class TdmZmianyDeklaracjiNFZ;
class TQelButtonedEdit;
class TQelRadioGroup;

class TprnDeklaracjeNFZ : public TqelReportForm {
    Q_OBJECT
public:
    static constexpr const char* kDefinitionType = "TprnDeklaracjeNFZ";

    explicit TprnDeklaracjeNFZ(QWidget* parent = nullptr);
    ~TprnDeklaracjeNFZ() override;

    void Install() override;
    void ShowSelectedReport() override;
    // The start and end of the printed declaration (an open end blank).
    void ReportGetValue(const std::string& name, Variant& value, bool& handled) override;

    // The parameters of both reports, as the conditions page sets them.
    TQelOpenDataObject& Warunki() { return *warunki_; }
    TQelClientDataSet& WykazDeklaracji();
    TQelDataSumDataSet& PodsumowanieDeklaracji() { return podsumowanie_; }

    // The patient of the name or PESEL clicked last in the list's preview.
    std::int64_t FPacjent = 0;
    // A click on a printed name or PESEL (its tag is the patient's key).
    void KlikPacjenta(const std::string& tag);

protected:
    void ActionListQelTestForm() override;

private:
    void UtworzWarunkiOgolne(QWidget* strona);
    QWidget* UtworzBledyNFZ();
    QWidget* UtworzWeryfikacjeNFZ();
    QWidget* UtworzPodsumowanie();
    void Widocznosc();
    void WyborOpiekuna();
    void ZapiszWarunki();
    void OpisWarunkow();
    TDateTime StanNa() const;
    void DaneWlasciciela();
    void WykazBegin();
    void PodsumowanieBegin();

    std::unique_ptr<TQelOpenDataObject> warunki_;
    std::unique_ptr<TdmDeklaracjeNFZ> dm_;
    std::unique_ptr<TdmZmianyDeklaracjiNFZ> wybory_;
    TQelDataSumDataSet podsumowanie_;
    TQelClientDataSet pusty_;

    QTabWidget* zakladki_ = nullptr;
    QComboBox* RodzajListy = nullptr;
    TQelRadioGroup* Aktualnosc = nullptr;
    QLabel* lblAktualneDzien = nullptr;
    QDateEdit* AktualneDzien = nullptr;
    QCheckBox* OstatnieWersje = nullptr;
    TQelButtonedEdit* Opiekun = nullptr;
    TQelButtonedEdit* Placowka = nullptr;
    QWidget* szkolne_ = nullptr;
    TQelButtonedEdit* Szkola = nullptr;
    QLineEdit* Szkola_regon = nullptr;
    QComboBox* TypMEN = nullptr;
    QComboBox* TypNFZ = nullptr;
    QCheckBox* BlednyREGON = nullptr;
    TQelRadioGroup* WgWeryfikacji = nullptr;
    QWidget* okres_ = nullptr;
    QComboBox* Rok = nullptr;
    QComboBox* Miesiac = nullptr;
    TQelRadioGroup* StatusPotwierdzenia = nullptr;
    TQelRadioGroup* StatusWeryfikacji = nullptr;
    QCheckBox* Problem_NFZ = nullptr;
    TQelRadioGroup* Porzadek = nullptr;
    QListWidget* ListaBledowNFZ = nullptr;
    QWidget* tsBledyNFZ_ = nullptr;
    QListWidget* ListaWeryfikacjiNFZ = nullptr;
    QWidget* tsWeryfikacjaNFZ_ = nullptr;
    QWidget* tsPodsumowanie_ = nullptr;
    TQelRadioGroup* GrupowanieWg = nullptr;
    std::array<QLineEdit*, 4> gr_{};
    QComboBox* lgr_6 = nullptr;
    // The program writes the REGON of a chosen school: the chooser stays.
    bool piszeRegon_ = false;
};

// A program dictionary in a drop-down as "key text" items that carry their
// keys, an empty item first (the school types of the declarations' forms).
void SlownikZKodami(QComboBox& lista, const std::string& nazwa);

// Registers the form under its class name unless a factory is there.
void ZarejestrujZestawieniaDeklaracji();

} // namespace qel
