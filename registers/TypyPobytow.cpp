/*
 * Turns the parameter section's lines into a code=name list, giving an empty text when the
 * parameters or the section are absent.
 */
#include "TypyPobytow.h"

#include "QelParamList.h"
#include "QelText.h"

namespace qel {

std::string SlownikTypowPobytow(const TQelParamList* parametry)
{
    const ParamSection* s = parametry ? parametry->FindSection("TypyPobytowSzpitalnych") : nullptr;
    if (!s)
        return {};
    std::string out;
    for (const std::string& linia : s->Lines()) {
        if (Trim(linia).empty())
            continue;
        // "1;Planowy;x" becomes "1=Planowy"; a line without a semicolon, such as "5", becomes
        // "5=".
        const std::size_t p = linia.find(';');
        std::string nazwa;
        if (p != std::string::npos) {
            const std::size_t q = linia.find(';', p + 1);
            nazwa = linia.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
        }
        out += linia.substr(0, p) + "=" + nazwa + "\r\n";
    }
    return out;
}

} // namespace qel
