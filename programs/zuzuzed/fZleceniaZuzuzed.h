#pragma once
// "Zlecenia do dozodoru": the orders of the current patient that concern the
// chosen treatment or diagnostic room, docked beside the room's visit. The
// office's orders list cut down to the room: its data, its deletion while it
// is still to be carried out, and a new order to the same room (the first
// free duty within 14 days through the booking dialog, else an unscheduled
// order for today). No orders to other units, no outgoing referral, no
// filter by kind. Registered under the office form's class name for this
// program only.
#include "fZleceniaDozodoru.h"

#include <cstdint>

namespace qel::zuzuzed {

class TfrmZleceniaDozodoru : public qel::TfrmZleceniaDozodoru {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Zlecenia do dozodoru";

    explicit TfrmZleceniaDozodoru(QWidget* parent = nullptr);
    void Install() override;
    // Rights read under the room's group from the first opening on.
    void SetUserRights(const UserRightsRequest& request) override;
    using TqelForm::SetUserRights;
    // Only an admission order ("G", "A") or a P1 e-referral ("T") has a
    // form to open; any other order opens nothing.
    void OpisZlecenia() override;
    // "Nowe zlecenie": an order of the patient to this room, "G" from a
    // diagnostic room, "A" from a treatment room, "B" from any other.
    void ZlecenieDoDozodoru();
    QMenu* MenuPodreczne() const { return menuPokoju_; }

protected:
    // Still to be carried out: "D" booked for today or later, or a
    // referral ("S").
    void ActionListQelTestForm() override;

private:
    void TylkoAkcjePokoju();

    QMenu* menuPokoju_ = nullptr;
    // The stay the list was last read for, and a read under way.
    std::int64_t pobytListy_ = -1;
    bool odswiezanie_ = false;
};

} // namespace qel::zuzuzed
