#pragma once
// The form of one order ("Dane zlecenia"): the template of every form that
// shows an order. It borrows the orders module of the visit object it is
// opened with (or makes its own without one), computes the order's states
// (StanyZlecenia.h), saves, cancels and deletes the order, refuses closing
// while editing, picks the person the order is addressed to and prints it
// through the visit's history printout.
#include "QelForms.h"
#include "QelClientDataSet.h"

#include <memory>

class QFormLayout;
class QTabWidget;

namespace qel {

class TdmZlecenia;
class TobjDaneWizyty;
class TQelAction;
class TQelDBAction;
class TQelDBButtonedEdit;
class TQelDBEdit;
class TQelDBMemo;
class TskOsoby;

inline constexpr const char* kSzpitalnaHistoriaChoroby = "Szpitalna historia choroby";

class TfrmZleceniaTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmZleceniaTemplate(QWidget* parent = nullptr);
    ~TfrmZleceniaTemplate() override;

    void Install() override;
    void CheckClose() override;
    void SaveFormMemory() override;

    TdmZlecenia* FdmZlecenia = nullptr;
    // Borrowed from the visit object: neither freed nor cleared here.
    bool FZleceniaZewnetrzne = false;
    bool FZamknieciePoAnulowaniu = false;
    TDataSetState FZleceniaState = TDataSetState::dsInactive;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    // An orders module the opener hands in before the form opens, its
    // current order shown (borrowed); null: the visit object's.
    TdmZlecenia* ZleceniaOtwierajacego = nullptr;

    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actDrukuj = nullptr;

    QTabWidget* Strony = nullptr;
    QWidget* StronaOpisu = nullptr;        // the description page
    QFormLayout* UkladOpisu = nullptr;     // its rows; descendants add theirs
    QWidget* PanelOpisu = nullptr;         // the editable rows (follow actCanEdit)
    QWidget* StronaUwag = nullptr;
    TQelDBMemo* Uwagi = nullptr;
    TQelDBButtonedEdit* DoKogo = nullptr;
    // Rows a descendant hides.
    void UkryjNaKiedy();
    void UkryjWykZaklad();
    void UkryjDoKogo();
    void UkryjZlecajacego();

protected:
    void ActionListQelTestForm() override;
    // The save inside the transaction.
    virtual void ZapiszWTransakcji();
    // The organisational unit the form works for.
    std::int64_t ZakladFormy() const;
    std::int64_t Uzytkownik() const;
    // "Drukuj": the visit's history printout with the order's report kinds.
    virtual void Drukuj();
    virtual std::string RodzajeWydruku();
    // The person look-up "Wybór osoby" over the order's executing unit:
    // false when nothing was chosen, else the person's key and name.
    bool WyborOsobyWykonawcy(std::int64_t& AOsoba, std::string& ANazwa);
    // A look-up or printout of the form closed and freed as the form goes:
    // no events are handled while the form is being destroyed.
    template <class T> static void ZwolnijPrzyNiszczeniu(FormRef<T>& AForma)
    {
        if (!AForma)
            return;
        TqelForm::CloseExternally(AForma.data());
        delete AForma.data();
    }

private:
    void Podlacz();
    void Odlacz();
    void WybierzOsobe();
    void UkryjWiersz(QWidget* pole);

    std::unique_ptr<TdmZlecenia> wlasne_;
    FormRef<TskOsoby> skOsoby_;
    FormRef<TqelForm> prnHistoria_;
    FormRef<TqelForm> prnSzpitala_;
    QWidget* naKiedy_ = nullptr;
    QWidget* wykZaklad_ = nullptr;
    QWidget* zlcZaklad_ = nullptr;
    QWidget* zlcOsoba_ = nullptr;
    std::vector<std::function<void(TQelClientDataSet*)>> wiazania_;
    int observer_ = 0;
    bool podlaczony_ = false;
};

} // namespace qel
