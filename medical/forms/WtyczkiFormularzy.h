#pragma once
// The office's external software reached through the framework's form
// modules (the form a module attaches to is a widget).
#include "oPrzychodniWtyczki.h"

namespace qel {

class WtyczkiFormularzy : public ZewnetrzneOprogramowanie {
public:
    std::vector<std::string> Podlacz(const std::string& ident, void* forma, TQelOpenDataObject* wejscie,
                                     Wywolanie dane, Wywolanie funkcja) override;
    void Odlacz(const std::string& ident, void* forma) override;
    void Wywolaj(const std::string& ident, const std::string& zdarzenie, void* forma) override;
};

// The one the programs hand their clinic controllers.
WtyczkiFormularzy& ModulyFormularzy();

} // namespace qel
