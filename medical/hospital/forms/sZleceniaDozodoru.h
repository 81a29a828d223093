#pragma once
// "Wykaz zaplanowanych wizyt": the visits planned for a unit on one day, from
// which the office takes the order it receives the patient on.
#include "QelForms.h"
#include "QelOpenData.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qel {

class TdmZlecenia;
class TQelCheckBox;
class TQelDate;
class TQelDBGrid;
class TQelRadioGroup;

// The "Pacjent Znanego Lekarza" choice of the last order taken: 0 "Nowy"
// (a new patient from the booking's data), 1 "Wyszukaj" (the patient search).
extern int WyborPacjentaZnanegoLekarza;
// Its text, as the office shell reads it: "Nowy" or "Wyszukaj".
std::string TekstWyboruPacjentaZnanegoLekarza(int wybor);

// Opened with the arguments 0 the unit's key, 1 the day (day number, 0 none),
// 2 the person's key, 3 the caption of the person box, 4 the unit group and
// 5 the person box disabled. The chosen order is the current row of
// DataSet() when the opener's result handler runs; a visit of a day after
// today is never taken.
class TskZleceniaDozodoru : public TqelSeekForm {
    Q_OBJECT
public:
    using ModulZlecen = std::function<std::unique_ptr<TdmZlecenia>()>;
    explicit TskZleceniaDozodoru(ModulZlecen nowyModul, QWidget* parent = nullptr);
    ~TskZleceniaDozodoru() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    TdmZlecenia* Modul() const { return dm_.get(); }
    // Takes the current row as the template does, after the test of the day:
    // "&Pobierz", OK, Enter and a double click all come here.
    void Pobierz();
    TQelOpenDataObject& Warunki() { return warunki_; }

    // The date part of the server's time when the look-up was made: the day
    // after which nothing can be taken.
    TDateTime FServerTime = 0;

    TQelDate* edNaKiedy = nullptr;
    TQelCheckBox* cbDlaOsoby = nullptr;
    TQelDBGrid* grdZlecenia = nullptr;
    TQelRadioGroup* rgZnanyLekarz = nullptr;
    TQelAction* actUwagi = nullptr;

protected:
    void ActionListQelTestForm() override;

private:
    void Otworz();
    // Diagnostic and procedure units show the procedure, the others whom
    // the visit is booked with.
    void UkryjKolumny();
    // Refuses a visit of a later day; keeps the patient choice.
    void TestPobrania();
    // The chosen day is later than the server's day.
    bool DoPrzodu() const;
    // The current row is a booking of the booking portal whose patient is
    // not registered yet.
    bool RezerwacjaBezPacjenta() const;

    ModulZlecen nowyModul_;
    std::unique_ptr<TdmZlecenia> dm_;
    TQelOpenDataObject warunki_;
    std::int64_t FOsoba = 0;
    std::string FGrupaZakladow;
};

// Registers the look-up by name over an orders module of its own on the
// program's database, with the program's dictionaries, formats and
// variables (a factory registered before, as a test's, is kept).
void ZarejestrujZleceniaDozodoru();

} // namespace qel
