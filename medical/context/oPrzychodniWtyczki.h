#pragma once
// The framework's form modules as the clinic controller reaches them: a
// module attached to a form under an identifier, its handled events and the
// two calls it may make back. The user-interface side implements it; the
// controller holds none when the program offers no modules.
#include "QelOpenData.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class ZewnetrzneOprogramowanie {
public:
    // (command, arguments as a JSON array) -> the answer as JSON text.
    using Wywolanie = std::function<std::string(const std::string& polecenie, const std::string& argumentyJson)>;
    virtual ~ZewnetrzneOprogramowanie() = default;
    // The module's handled event names; empty when no module takes it.
    virtual std::vector<std::string> Podlacz(const std::string& ident, void* forma, TQelOpenDataObject* wejscie,
                                             Wywolanie dane, Wywolanie funkcja) = 0;
    // Detaches, running the module's own uninstall.
    virtual void Odlacz(const std::string& ident, void* forma) = 0;
    virtual void Wywolaj(const std::string& ident, const std::string& zdarzenie, void* forma) = 0;
};

} // namespace qel
