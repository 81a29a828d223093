#pragma once
// The framework's form modules as the clinic controller reaches them: a
// module attached to a form under an identifier, its handled events and the
// two calls it may make back. The user-interface side implements it; the
// controller holds none when the program offers no modules.
#include "QelOpenData.h"
#include "QelVariant.h"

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

class DataSetField;
class TQelClientDataSet;

// What a module's named-field calls reach on a visit object: the field of a
// dataset registered on it (a document data source or a named dataset) or,
// in a memo record, the entry "section;key"; null when there is none (or
// the dataset is closed). zbior: the dataset found.
DataSetField* PoleDanychObiektu(TQelOpenDataObject& obiekt, const std::string& ATabela, const std::string& APole,
                                TQelClientDataSet*& zbior);
// The value of that field on the current row; null when none.
Variant PobierzPoleDanychObiektu(TQelOpenDataObject& obiekt, const std::string& ATabela, const std::string& APole);
// Writes the value into that field, the dataset put into edit when browsing
// on a row; dates are read year first, then day first. False when there is
// no such field or row.
bool ZapiszPoleDanychObiektu(TQelOpenDataObject& obiekt, const std::string& ATabela, const std::string& APole,
                             const std::string& AValue);
// The arguments of a module's call (a JSON array) as texts.
std::vector<std::string> ArgumentyModulu(const std::string& argumentyJson);
// A value as a module reads it (JSON; a date in the given format).
std::string WartoscDlaModulu(const Variant& v, const std::string& formatDaty);

} // namespace qel
