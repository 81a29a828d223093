#pragma once
// "Dane lekarza w serwisie ZnanyLekarz": one member of staff on the booking
// portal - the portal's doctor chosen from the facility's doctors, the
// doctor's addresses with the local units they stand for and the services
// offered at the current address. Opened by the office with (person,
// office): the person is shown at once and "Pobierz" hands the chosen
// booking back through the properties Pacjent, Zlecenie and DataZlecenia.
// The bookings of the address and period are matched to the local orders; a
// booking is turned into a local order ("Podłącz") and given a patient
// ("Nowy", "Szukaj").
#include "QelForms.h"

#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

namespace qel {
class TQelAction;
class TQelDBAction;
class TQelComboBox;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelOpenDataObject;
class TQelListBox;
class TQelDate;
} // namespace qel

namespace qel::booking {

class TdmZnanyLekarz;
class TdmDaneLekarzaZNL;

class TfrmZNL_DaneLekarza : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmZNL_DaneLekarza(QWidget* parent = nullptr);
    ~TfrmZNL_DaneLekarza() override;

    void Install() override;
    void CheckClose() override;
    void SetResult() override;

    std::int64_t KluczOsoby() const;
    void SetKluczOsoby(std::int64_t klucz);
    bool SaDaneZNL() const;
    bool SaDaneDoktora() const;

    // What "Pobierz" hands back.
    std::int64_t ZNL_Pacjent = 0;
    std::int64_t ZNL_Zlecenie = 0;
    double ZNL_NaKiedy = 0;

protected:
    void ActionListQelTestForm() override;

private:
    void WczytajSlownikiZNL();
    void WczytajDaneLekarza();
    void PokazSpecjalnosciDozodoru();
    void Odswiez();
    void PobierzDyzuryIRezerwacje();
    void WyczyscDyzuryIRezerwacje();
    // "Nowy": the patient form on the form's own patient module, starting
    // with the booking's data; 0 when cancelled.
    std::int64_t NowyPacjentRezerwacji();
    // "Szukaj": the patient look-up searching the booking's name.
    std::int64_t SzukanyPacjentRezerwacji();
    template <class F>
    void Praca(F&& krok);

    std::unique_ptr<TdmZnanyLekarz> wlasnyZNL_;
    std::unique_ptr<TdmDaneLekarzaZNL> dm_;
    std::int64_t biezacyDozodor_ = 0;
    bool praca_ = false;
    QWidget* identyfikacja_ = nullptr;
    TQelDBComboBox* lekarze_ = nullptr;
    QLabel* brakPolaczenia_ = nullptr;
    QPushButton* odswiez_ = nullptr;
    TQelListBox* specjalnosci_ = nullptr;
    TQelComboBox* uslugi_ = nullptr;
    TQelDBGrid* dozodory_ = nullptr;
    TQelDBGrid* dyzury_ = nullptr;
    TQelDBGrid* rezerwacje_ = nullptr;
    TQelDBEdit* wSystemie_ = nullptr;
    TQelDBEdit* uwagi_ = nullptr;
    std::unique_ptr<TQelOpenDataObject> parametrPacjenci_;
    std::unique_ptr<QelObject> modulPacjenci_;
    std::int64_t pacjentRezerwacji_ = 0;
    TQelDate* odDnia_ = nullptr;
    TQelDate* doDnia_ = nullptr;
    std::int64_t adresDyzurow_ = 0;
    TQelAction* actRezerwacje_ = nullptr;
    TQelDBAction* actZapisz_ = nullptr;
    TQelAction* actAnuluj_ = nullptr;
    int obserwator_ = 0;
    int obserwatorOsoby_ = 0;
    int obserwatorRezerwacji_ = 0;
};

void ZarejestrujDaneLekarzaZNL();

} // namespace qel::booking
