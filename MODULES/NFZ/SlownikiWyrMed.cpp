#include "SlownikiWyrMed.h"

#include "QelErrors.h"
#include "QelXmlBinding.h"

namespace qel::SlownikiWyrMed {

TXMLKomunikatType* GetKomunikat(TXMLDocument& doc)
{
    const std::string root = doc.DocumentElementLocalName();
    if (root != "komunikat")
        throw Error("Plik słowników wyrobów medycznych nie jest komunikatem NFZ (element główny: \"" + root + "\")");
    return doc.GetDocBinding<TXMLKomunikatType>("komunikat", doc.DocumentElementNamespaceURI());
}

} // namespace qel::SlownikiWyrMed
