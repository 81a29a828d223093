#pragma once
// The dialogs of the schedule page: one duty definition ("Opis dnia pracy"),
// the choice of a week type for a new week row ("Wybór typu tygodnia") and of
// a standard schedule for a person ("Wybór grafiku standardowego").
#include "QelForms.h"
#include "dCzasPracy.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace qel {

class TQelWeekCalendar;
class TskZaklady;

class TdlgOpisDniaPracy : public TdlgDialogs {
    Q_OBJECT
public:
    // The duty is edited in place on OK; the calendar refuses an overlap.
    TdlgOpisDniaPracy(TDutyHours& dyzur, const TQelWeekCalendar& kalendarz, const TQelParamList& slowniki,
                      bool wymagalnyZaklad, const std::string& rodzajDanych, const std::string& specjalnosci,
                      bool wPortalu, QWidget* parent = nullptr);
    ~TdlgOpisDniaPracy() override;

    // The unit chosen, as the look-up gives it (the test sets it).
    std::function<bool(TdmCzasPracy::Zaklad& zaklad, std::int64_t& klucz)> WybierzZaklad;

private:
    void Stany();
    void UslugiZakladu();
    void Zatwierdz();

    TDutyHours& dyzur_;
    const TQelWeekCalendar& kalendarz_;
    const TQelParamList& slowniki_;
    bool wymagalnyZaklad_;
    std::string rodzajDanych_, specjalnosci_;
    std::int64_t zaklad_ = 0;
    TdmCzasPracy::Zaklad opisZakladu_;
    QComboBox* dzien_ = nullptr;
    QLineEdit* od_ = nullptr;
    QLineEdit* do_ = nullptr;
    QComboBox* rodzaj_ = nullptr;
    QLineEdit* opis_ = nullptr;
    QLineEdit* jednostka_ = nullptr;
    QWidget* pacjenci_ = nullptr;
    QSpinBox* limit_ = nullptr;
    QComboBox* zaokraglenie_ = nullptr;
    QSpinBox* jednorazowo_ = nullptr;
    QSpinBox* lpStart_ = nullptr;
    QComboBox* znanyLekarz_ = nullptr;
    QCheckBox* doPortalu_ = nullptr;
    QCheckBox* video_ = nullptr;
    FormRef<TskZaklady> skZaklady_;
};

// A list to choose one entry from; OK gives its key.
class TdlgWyborPozycji : public TdlgDialogs {
    Q_OBJECT
public:
    TdlgWyborPozycji(const QString& tytul, const TdmCzasPracy::Pozycje& pozycje, QWidget* parent = nullptr);
    std::int64_t Wybrany() const;

private:
    TdmCzasPracy::Pozycje pozycje_;
    QListWidget* lista_ = nullptr;
};

// The launchers: true on OK; the key chosen, 0 on cancel.
bool EdytujOpisDniaPracy(TDutyHours& dyzur, const TQelWeekCalendar& kalendarz, const TQelParamList& slowniki,
                         bool wymagalnyZaklad, const std::string& rodzajDanych, const std::string& specjalnosci,
                         QWidget* rodzic);
std::int64_t WybierzTypTygodnia(TdmCzasPracy& dm, QWidget* rodzic);
std::int64_t WybierzGrafikStandardowy(TdmCzasPracy& dm, QWidget* rodzic);

} // namespace qel
