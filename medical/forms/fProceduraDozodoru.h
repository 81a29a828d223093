#pragma once
// "Dane procedury": the record of one procedure of the visit (the session
// object's current history row) on the record-form template: its basic
// data, for an operation the operating team, the anaesthesia and the
// post-operative diagnoses, for an operation or a procedure the docked drug
// administration, and the printouts of procedure descriptions.
#include "fHistoriaTemplate.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QGridLayout;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qel {

class TobjPrzychodni;
class TprnDrukProcedur;
class TQelDateTimePicker;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBMemo;
class TskOsoby;
class TtrSeekICD10;

// The name the drug administration of an operation is opened by.
inline constexpr const char* kFarmakoterapiaOperacji = "TfrmFarmakoterapiaOperacji";

class TfrmProceduraDozodoru : public TfrmHistoriaTemplate {
    Q_OBJECT
public:
    explicit TfrmProceduraDozodoru(QWidget* parent = nullptr);
    ~TfrmProceduraDozodoru() override;

    void Install() override;
    using TqelForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    void SaveFormMemory() override;

    // The record's type and kind as opened.
    const std::string& Typ() const { return typ_; }
    const std::string& Rodzaj() const { return rodzaj_; }

    // A person field and its choice (the persons look-up), a diagnosis
    // field and its choice (the ICD-10 tree); null: the real look-up. Each
    // returns false when the user gave up.
    std::function<bool(std::int64_t&)> WyborOsoby;
    std::function<bool(std::string&)> WyborRozpoznania;
    void WybierzOsobe(const std::string& pole);
    void WybierzRozpoznanie(const std::string& pole);
    // The record goes into edit and the field takes the value (null clears).
    void UstawPole(const std::string& pole, const Variant& wartosc);

    // --- pages
    QTabWidget* pcDane = nullptr;
    QWidget* tsPodstawowe = nullptr;
    QWidget* tsOperacja = nullptr;
    // The docked drug administration (or its stand-in page); null for
    // other types.
    TqelForm* Farmakoterapia() const { return farmakoterapia_.data(); }
    TprnDrukProcedur* DrukOpisow() const;

    // --- controls
    TQelDateTimePicker* dtData = nullptr;   // hidden: the date and time below edit it
    TQelDateTimePicker* edDzien = nullptr;
    TQelDateTimePicker* edGodzina = nullptr;
    TQelDBEdit* edZlecenie = nullptr;
    TQelDBComboBox* cbDoNFZ = nullptr;
    TQelDBComboBox* cbDoStatystyki = nullptr;
    TQelDBEdit* edIlosc = nullptr;
    TQelDBEdit* edMKPM = nullptr;
    TQelDBEdit* edMKPM_NFZ = nullptr;
    TQelDBEdit* edNazwa = nullptr;
    TQelDBMemo* mmUwagi = nullptr;
    TQelDateTimePicker* edRozpoczetoDzien = nullptr;
    TQelDateTimePicker* edRozpoczetoGodzina = nullptr;
    TQelDateTimePicker* edZakonczonoDzien = nullptr;
    TQelDateTimePicker* edZakonczonoGodzina = nullptr;
    TQelDateTimePicker* edZnieczOdDzien = nullptr;
    TQelDateTimePicker* edZnieczOdGodzina = nullptr;
    TQelDateTimePicker* edZnieczDoDzien = nullptr;
    TQelDateTimePicker* edZnieczDoGodzina = nullptr;
    TQelDBComboBox* cbRodzajZnieczulenia = nullptr;
    TQelDBEdit* edOpisZnieczulenia = nullptr;
    TQelDBMemo* mmRozpoznanie = nullptr;
    QPushButton* btnDrukuj = nullptr;

    // One person or diagnosis field: its edits and buttons by column.
    struct PoleWyboru {
        std::string pole;
        bool osoba = true;
        bool czyszczenie = true;
        TQelDBEdit* edycja = nullptr;
        TQelDBEdit* opis = nullptr;   // the diagnosis' description
        QToolButton* wybierz = nullptr;
        QToolButton* wyczysc = nullptr;
    };
    const std::vector<PoleWyboru>& PolaWyboru() const { return polaWyboru_; }
    // The first field of that column (OSOBA has two: "Kto wykonał" and "Operator").
    const PoleWyboru* Pole(const std::string& pole) const;

    TQelAction* actDrukuj = nullptr;

protected:
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* UtworzPodstawowe();
    QWidget* UtworzOperacje();
    void DodajPoleWyboru(QWidget* rodzic, QGridLayout* siatka, int wiersz, const char* etykieta,
                         const std::string& pole, bool osoba, bool czyszczenie);
    void PodlaczDane();
    void UstawStrony();
    void CzytajDaty();
    void ZapiszDate(TQelDateTimePicker* dzien, TQelDateTimePicker* godzina, const char* pole);
    void Drukuj();
    TobjPrzychodni* Sesja() const;

    std::string typ_, rodzaj_;
    bool pierwsza_ = true;
    bool czytanieDat_ = false;
    int mozliwaEdycja_ = -1;   // the flag last handed to the drug administration
    std::vector<PoleWyboru> polaWyboru_;
    struct PoleDaty {
        TQelDateTimePicker* dzien;
        TQelDateTimePicker* godzina;
        const char* pole;
    };
    std::vector<PoleDaty> daty_;
    QPointer<TqelForm> farmakoterapia_;
    FormRef<TprnDrukProcedur> druk_;
    FormRef<TskOsoby> skOsoby_;
    FormRef<TtrSeekICD10> trSeekICD10_;
};

// Registers the procedure record ("TfrmProceduraDozodoru") and the
// previous-procedures dialog ("TdlgPoprzednieProcedury") the procedures
// form opens by name.
void ZarejestrujOknaProcedury();

} // namespace qel
