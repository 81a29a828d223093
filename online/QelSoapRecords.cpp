/*
 * Finds a record's child elements by namespace URI and local name and reads its attributes; an
 * empty URI means no namespace, and repeated elements are walked by passing the last one found as
 * the next starting point.
 */
#include "QelSoapRecords.h"

#include <libxml/tree.h>

#include <cstring>

namespace qel::soap {

namespace {

bool WPrzestrzeni(const xmlNode* n, const std::string& uri)
{
    const char* href = n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : "";
    return uri == href;
}

} // namespace

// When after is given, parent is not looked at: the search goes on among the siblings behind it.
_xmlNode* DzieckoRekordu(_xmlNode* parent, _xmlNode* after, const std::string& uri, const char* local)
{
    for (xmlNode* n = after ? after->next : (parent ? parent->children : nullptr); n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), local) == 0 &&
            WPrzestrzeni(n, uri))
            return n;
    return nullptr;
}

std::optional<std::string> AtrybutRekordu(_xmlNode* node, const char* name, const std::string& uri)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return std::nullopt;
    xmlChar* v = uri.empty() ? xmlGetNoNsProp(node, BAD_CAST name)
                             : xmlGetNsProp(node, BAD_CAST name, BAD_CAST uri.c_str());
    if (!v)
        return std::nullopt;
    std::string out = reinterpret_cast<const char*>(v);
    xmlFree(v);
    return out;
}

} // namespace qel::soap
