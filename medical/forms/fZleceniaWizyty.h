#pragma once
// "Zlecenia, skierowania": the office page over the visit's orders (date,
// kind, state and P1 texts) with "Skierowanie", which writes a new referral
// and opens its form, and "Dane zlecenia", which opens the current order's
// form (referral, received e-referral) modally. Both refuse while the visit
// is being edited. The forms are opened by name: the program registers them.
#include "QelForms.h"

namespace qel {

class TobjPrzychodni;
class TQelAction;
class TQelDBGrid;

inline constexpr const char* kZleceniaSkierowaniaStrona = "Zlecenia, skierowania";

class TfrmZleceniaWizyty : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmZleceniaWizyty(QWidget* parent = nullptr);
    ~TfrmZleceniaWizyty() override;

    void Install() override;

    TQelAction* actSkierowanie = nullptr;
    TQelAction* actOpisZlecenia = nullptr;
    TQelDBGrid* Grid = nullptr;
    TobjPrzychodni* FobjPrzychodni = nullptr;

    // Reopens the visit's orders (the last one current).
    void Odswiez();
    // The form an order of this type opens in ("" when none is built).
    static std::string FormaZlecenia(const std::string& typ);

protected:
    void ActionListQelTestForm() override;

private:
    void NoweSkierowanie();
    void OtworzZlecenie();
    void OtworzForme(const std::string& nazwa);
    void SprawdzEdycjeWizyty();

    FormRef<TqelForm> forma_;
};

} // namespace qel
