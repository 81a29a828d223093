#pragma once
// The settlement form's two dialogs over its data module (the parameter
// object TobjRozliczaniePacjenta): "Wykaz produktów medycznych do
// rozliczenia" proposes products from the patient's free events (arguments:
// 0 patient, 1 stay, 2 firm, 3 package value, 4 settlement day as a day
// number, 5 doctor), "Rozliczenie produktu" settles the events of the
// current product. Ticked lines are written on OK after the question, in
// one transaction.
#include "QelForms.h"
#include "ZdarzeniaRozliczenia.h"

#include <memory>
#include <vector>

namespace qel {

class TQelCheckListBox;
class TQelDBAction;
class TobjRozliczaniePacjenta;

class TdlgPropProdMed : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPropProdMed(QWidget* parent = nullptr);
    ~TdlgPropProdMed() override;
    void Install() override;

    const TPropozycjaProduktow* Propozycja() const { return propozycja_.get(); }

private:
    void WykazClickCheck();
    void ActionListQelTestForm();

    TobjRozliczaniePacjenta* obj_ = nullptr;
    std::unique_ptr<TPropozycjaProduktow> propozycja_;
    TQelCheckListBox* Wykaz = nullptr;
    TQelDBAction* acnZapisz = nullptr;
    bool zaznaczanie_ = false;
};

class TdlgRozlProdMed : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgRozlProdMed(QWidget* parent = nullptr);
    ~TdlgRozlProdMed() override;
    void Install() override;

    const TRozliczenieProduktu* Rozliczenie() const { return rozliczenie_.get(); }

private:
    void ActionListQelTestForm();

    TobjRozliczaniePacjenta* obj_ = nullptr;
    std::unique_ptr<TRozliczenieProduktu> rozliczenie_;
    TQelCheckListBox* Wykaz = nullptr;
    TQelDBAction* acnZapisz = nullptr;
};

// The ticked lines of a check list by index.
std::vector<int> ZaznaczoneLinie(const TQelCheckListBox& lista);

// Runs the dialog (released after); true on OK.
bool ProponujProdukty(TobjRozliczaniePacjenta& AObj, const Args& AArgs, QWidget* AMaster = nullptr);
bool RozliczWykonanie(TobjRozliczaniePacjenta& AObj, QWidget* AMaster = nullptr);

} // namespace qel
