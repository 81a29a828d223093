#pragma once
// The visit's copy dialogs over the patient's procedures of a period:
// "Procedury w okresie" hands back the checked procedures (with their
// result texts) as text for the visit's description; "Wykonane procedury
// fizjoterapii" hands back the checked procedure groups and the period they
// cover. Each hands back its result as the value of the call: nothing of
// it outlives the call. The parameter object is the visit controller.
#include "QelForms.h"
#include "dCyklLeczenia.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QDateEdit;
class QListWidget;

namespace qel {

class TobjPrzychodni;

class TdlgProceduryZaOkres : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgProceduryZaOkres(QWidget* parent = nullptr);
    ~TdlgProceduryZaOkres() override;
    void Install() override;

    QDateEdit* edOd;
    QDateEdit* edDo;
    QCheckBox* BiezacyDozodor;
    QCheckBox* RazemZWynikami;
    QListWidget* lbProcedury;
    // Set by OK.
    std::string Wynik;

    void Wypelnij();

private:
    void UstawStany();
    void Zaznacz(bool wszystkie);

    std::unique_ptr<TdmCyklLeczenia> dm_;
    TobjPrzychodni* obj_ = nullptr;
    std::vector<ProceduraOkresu> procedury_;
};

class TdlgProceduryFizjoterapii : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgProceduryFizjoterapii(QWidget* parent = nullptr);
    ~TdlgProceduryFizjoterapii() override;
    void Install() override;

    QDateEdit* edOd;
    QDateEdit* edDo;
    QListWidget* lbGrupy;
    // Set by OK.
    WyborFizjoterapii Wynik;

    void Wypelnij();

private:
    void UstawStany();

    std::unique_ptr<TdmCyklLeczenia> dm_;
    TobjPrzychodni* obj_ = nullptr;
    std::vector<GrupaFizjoterapii> grupy_;
};

// The summary text after OK; nothing when cancelled.
std::optional<std::string> ProceduryZaOkres(TobjPrzychodni& AObj, QWidget* AMaster = nullptr);
// The checked groups and their period after OK; nothing when cancelled.
std::optional<WyborFizjoterapii> ProceduryFizjoterapii(TobjPrzychodni& AObj, QWidget* AMaster = nullptr);

} // namespace qel
