// What the builders of a service report's parts share: the formats of the
// nodes they make, a column read as text, the empty test of a typed value and
// of an element's field, and the check message added to the caller's list.
#pragma once

#include "QelClientDataSet.h"
#include "QelText.h"
#include "oXML.h"

#include <memory>
#include <string>

namespace qel::czesci_nfz {

inline const char* const kFormatMomentu = "yyyy-mm-dd\"T\"HH:nn:ss";
inline const char* const kFormatDaty = "yyyy-mm-dd";
inline const char* const kFormatLiczby = "#0.00#";

inline bool Puste(const std::string& s) { return Trim(s).empty(); }

inline std::unique_ptr<TQelXMLNode> NowyWezel()
{
    return std::make_unique<TQelXMLNode>(kFormatMomentu, kFormatDaty, kFormatLiczby);
}

// One check message, after the earlier ones with ", " between.
inline void Komunikat(std::string& AError, const std::string& tekst) { AppendWithSeparator(AError, ", ", tekst, 0); }
inline bool PustaWartosc(TQelXMLNode& node, const char* name) { return node.FieldByName(name).AsString().empty(); }

} // namespace qel::czesci_nfz
