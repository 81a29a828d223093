#pragma once
// The desk's look-ups: the orders of one duty of the schedule board, the
// stays of a registration unit on one day, the history of the current
// patient's visits and the reserve orders. Each hands its list's dataset,
// positioned on the chosen row, to the opener's result handler; a click on
// a column title opens the column dialog.
#include "QelForms.h"
#include "QelOpenData.h"

#include <cstdint>
#include <memory>

namespace qel {

class TdmPobyty;
class TdmRuchPrzychodni;
class TdmZlecenia;
class TobjDaneWizyty;
class TQelComboBox;
class TQelDate;
class TQelDBGrid;

// The data module a look-up makes for itself: on the program's database,
// with the program's dictionaries and formats.
std::unique_ptr<TdmZlecenia> ModulZlecenRejestracji();
std::unique_ptr<TdmPobyty> ModulPobytowRejestracji();

// "Wykaz zleceń dyżuru": argument 0 the duty key.
class TskZleceniaDyzuru : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskZleceniaDyzuru(QWidget* parent = nullptr);
    ~TskZleceniaDyzuru() override;
    void Install() override;
    TQelClientDataSet* DataSet() const override;
    TdmZlecenia* Modul() const { return dm_.get(); }
    TQelOpenDataObject& Warunki() { return warunki_; }
    TQelDBGrid* grdZlecenia = nullptr;

private:
    std::unique_ptr<TdmZlecenia> dm_;
    TQelOpenDataObject warunki_;
};

// "Pobyty w rejestracji": argument 0 the registration unit's key; the
// unit's outpatient stays of the day chosen in DataRejestracji.
class TskPobytyRejestracji : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskPobytyRejestracji(QWidget* parent = nullptr);
    ~TskPobytyRejestracji() override;
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    TdmPobyty* Modul() const { return dm_.get(); }
    TQelOpenDataObject& Warunki() { return warunki_; }
    TQelDate* DataRejestracji = nullptr;
    TQelDBGrid* grdPobyty = nullptr;

private:
    std::unique_ptr<TdmPobyty> dm_;
    TQelOpenDataObject warunki_;
};

// "Historia wizyt w przychodni": the desk's controller as parameter
// object; every stay of its patient, the last one current, with the stay's
// visit movements below.
class TskPoprzednieWizytyPrzychodni : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskPoprzednieWizytyPrzychodni(QWidget* parent = nullptr);
    ~TskPoprzednieWizytyPrzychodni() override;
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    // The movements of the list's current stay (closed without one).
    void WypelnijRuch();
    TQelDBGrid* grdPobyty = nullptr;
    TQelDBGrid* grdRuchPrzychodni = nullptr;

private:
    TobjDaneWizyty* obj_ = nullptr;
    TdmRuchPrzychodni* ruch_ = nullptr;
    int obserwator_ = -1;
    std::int64_t pokazany_ = -1;
};

// "Lista zleceń rezerwowych (wg bieżących ustawień grafiku)": the desk's
// controller as parameter object (its named fields choose the board's unit
// group, unit and person).
class TskZleceniaRezerwowe : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskZleceniaRezerwowe(QWidget* parent = nullptr);
    ~TskZleceniaRezerwowe() override;
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    TdmZlecenia* Modul() const { return dm_.get(); }
    TQelOpenDataObject& Warunki() { return warunki_; }
    TQelDate* DataOd = nullptr;
    TQelDate* DataDo = nullptr;
    TQelComboBox* TypWizyty = nullptr;
    TQelDBGrid* grdZlecenia = nullptr;

private:
    void Otworz();
    std::unique_ptr<TdmZlecenia> dm_;
    TQelOpenDataObject warunki_;
};

// Registers the four look-ups by name.
void ZarejestrujWykazyRejestracji();

} // namespace qel
