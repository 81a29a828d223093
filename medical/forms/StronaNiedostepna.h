#pragma once
// A page whose form is not built yet (a docked office page, a tab of a
// record form): it shows the stand-in text and does nothing else.
#include "QelForms.h"

#include <string>

namespace qel {

class StronaNiedostepna : public TqelForm {
    Q_OBJECT
public:
    // `tytul` the page's caption; `co` what is not available yet.
    StronaNiedostepna(const std::string& tytul, const std::string& co, QWidget* parent = nullptr);
    void SetUserRights(const UserRightsRequest&) override {}
};

} // namespace qel
