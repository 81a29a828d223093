/*
 * Turns a message document into payload text by editing the saved string, not the document.
 */
#include "kolce_wspolne.h"

#include "QelText.h"
#include "QelXmlText.h"

namespace qel::kolce {

std::string TekstKomunikatu(const TXMLDocument& doc)
{
    std::string text = doc.SaveToXML();
    if (text.compare(0, 5, "<?xml") == 0) {
        const std::size_t end = text.find("?>");
        text.erase(0, end == std::string::npos ? text.size() : end + 2);
    }
    // The form with the trailing blank goes first, so a declaration standing before another
    // attribute takes its separator along.
    text = RemoveAllText(text, "xmlns=\"\" ");
    text = RemoveAllText(text, "xmlns=\"\"");
    return XmlBreakLines(Trim(text));
}

} // namespace qel::kolce
