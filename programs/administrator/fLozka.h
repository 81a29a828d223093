#pragma once
// "Budynki, lokale, łóżka": the tree of buildings, their rooms and the rooms'
// beds beside the edit panels of the three kinds; only the panel of the
// selected node's kind is editable. New items, save, cancel and delete go
// through the data module, which checks them.
#include "QelForms.h"
#include "dLozka.h"

#include <memory>
#include <unordered_map>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace qel {

class TQelAction;
class TQelDBEdit;
class TskZaklady;

class TfrmLozka : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmLozka(QWidget* parent = nullptr);
    ~TfrmLozka() override;
    void Install() override;

protected:
    void ActionListQelTestForm() override;

private:
    void ZbudujPanele(QWidget* strona);
    void ZbudujAkcje();
    void ZbudujDrzewo();
    QTreeWidgetItem* DodajWezel(QTreeWidgetItem* rodzic, const TOpisWezla& opis);
    void Zaznacz(QTreeWidgetItem* wezel);
    void Synchronizuj(QTreeWidgetItem* wezel);
    void ZmianaZaznaczenia(QTreeWidgetItem* wezel);
    void OpiszBiezacy();
    void UsunBiezacyWezel();
    void Nowy(TTypWezla typ);
    void Zapisz();
    void Anuluj();
    void Usun();
    TQelClientDataSet* ZbiorBiezacego();
    void WybierzZaklad();
    void WyczyscZaklad();
    TTypWezla TypBiezacego() const;

    std::unique_ptr<TdmLozka> dm_;
    QTreeWidget* wykaz_ = nullptr;
    QLabel* opisWezla_ = nullptr;
    QWidget* panele_[3] = {};
    QWidget* identBudynku_ = nullptr;
    QWidget* identLokalu_ = nullptr;
    QWidget* numerLozka_ = nullptr;
    QPushButton* wybierzZaklad_[2] = {};
    QPushButton* czyscZaklad_[2] = {};
    QPushButton* btZapisz_ = nullptr;
    std::unordered_map<QTreeWidgetItem*, TOpisWezla> opisy_;
    QTreeWidgetItem* biezacy_ = nullptr;
    bool przesuwam_ = false;
    FormRef<TskZaklady> skZaklady_;
    int obserwatorzy_[3] = {};
};

void ZarejestrujLozka();

} // namespace qel
