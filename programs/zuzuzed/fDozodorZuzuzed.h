#pragma once
// The visit form of a treatment or diagnostic room ("Wizyta"): the office's
// visit form whose rights are read under the room's group, "DIAGNOSTYKA"/"D"
// for a diagnostic room, "ZUZUZED"/"Z" for any other. Registered under the
// office form's class name for this program only.
#include "fDozodor.h"
#include "fZleceniaDozodoru.h"

namespace qel::zuzuzed {

class TfrmDozodor : public qel::TfrmDozodor {
    Q_OBJECT
public:
    explicit TfrmDozodor(QWidget* parent = nullptr);
    void SetUserRights(const UserRightsRequest& request) override;
    // "D" or "Z": the group of the room the rights were last read for.
    const std::string& GrupaPokoju() const { return grupaPokoju_; }

private:
    std::string grupaPokoju_;
};

// The orders list docked beside it, its rights read under the room's group
// from the first opening on.
class TfrmZleceniaDozodoru : public qel::TfrmZleceniaDozodoru {
    Q_OBJECT
public:
    using qel::TfrmZleceniaDozodoru::TfrmZleceniaDozodoru;
    void SetUserRights(const UserRightsRequest& request) override;
};

// Registers both under the office forms' class names in place of the
// office's.
void ZarejestrujWizytePokoju();

} // namespace qel::zuzuzed
