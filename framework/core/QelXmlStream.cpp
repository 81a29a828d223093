/*
 * Walks an XML file tag by tag over libxml2's text reader and turns parser failures into
 * qel::Error. The constructor checks the size and opens the reader; each Next then moves to a
 * start or end tag and caches its kind and local name, while depth, line, attributes and text are
 * asked of the reader at its current position. Parser errors are first stored in Impl by a
 * callback and thrown later by Check, so no exception has to pass through the C library.
 */
#include "QelXmlStream.h"
#include "QelErrors.h"

#include <libxml/xmlreader.h>

#include <filesystem>

namespace qel {

struct XmlStream::Impl {
    xmlTextReaderPtr reader = nullptr;
    std::string error;
    int errorLine = 0;
};

namespace {

void OnError(void* context, xmlErrorPtr error)
{
    auto* impl = static_cast<XmlStream::Impl*>(context);
    // Warnings are ignored and the first error is kept, since later ones may be mere consequences
    // of it.
    if (!error || !impl->error.empty() || error->level < XML_ERR_ERROR)
        return;
    std::string message = error->message ? error->message : "błąd XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    impl->error = message;
    impl->errorLine = error->line;
}

} // namespace

XmlStream::XmlStream(const std::string& path, std::uint64_t maxBytes) : impl_(std::make_unique<Impl>())
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        throw Error("Nie można odczytać pliku " + path);
    if (size > maxBytes)
        throw Error("Plik " + path + " jest zbyt duży");
    // No entity substitution, no DTD loading, no network.
    impl_->reader = xmlReaderForFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!impl_->reader)
        throw Error("Nie można odczytać pliku " + path);
    xmlTextReaderSetStructuredErrorHandler(
        impl_->reader, OnError, impl_.get());
}

XmlStream::~XmlStream()
{
    if (impl_->reader)
        xmlFreeTextReader(impl_->reader);
}

void XmlStream::Check(int rc)
{
    // A stored error counts even when rc reports success.
    if (!impl_->error.empty() || rc < 0) {
        const std::string message = impl_->error.empty() ? std::string("nieprawidłowy plik XML") : impl_->error;
        const int line = impl_->errorLine ? impl_->errorLine : Line();
        throw Error("Błąd pliku XML w wierszu " + std::to_string(line) + " : " + message);
    }
}

bool XmlStream::Next()
{
    for (;;) {
        const int rc = xmlTextReaderRead(impl_->reader);
        Check(rc);
        if (rc == 0)
            return false;
        const int type = xmlTextReaderNodeType(impl_->reader);
        if (type == XML_READER_TYPE_DOCUMENT_TYPE || type == XML_READER_TYPE_ENTITY_REFERENCE ||
            type == XML_READER_TYPE_ENTITY)
            throw Error("Błąd pliku XML w wierszu " + std::to_string(Line()) +
                        " : plik nie może zawierać definicji DTD ani encji");
        // Text, comments and other nodes are passed over, so the caller sees tags alone. At the
        // end of the document start_ and name_ still hold the last tag.
        if (type != XML_READER_TYPE_ELEMENT && type != XML_READER_TYPE_END_ELEMENT)
            continue;
        start_ = type == XML_READER_TYPE_ELEMENT;
        const xmlChar* n = xmlTextReaderConstLocalName(impl_->reader);
        name_ = n ? reinterpret_cast<const char*>(n) : "";
        return true;
    }
}

bool XmlStream::IsEmptyElement() const { return start_ && xmlTextReaderIsEmptyElement(impl_->reader) == 1; }

int XmlStream::Depth() const { return xmlTextReaderDepth(impl_->reader); }

int XmlStream::Line() const
{
    xmlNodePtr node = xmlTextReaderCurrentNode(impl_->reader);
    // The parser may have read ahead of the current node, so the node's own line is preferred to
    // the parser's.
    const long line = node ? xmlGetLineNo(node) : -1;
    return line > 0 ? static_cast<int>(line) : xmlTextReaderGetParserLineNumber(impl_->reader);
}

// Tells a missing attribute from an empty one; Attribute returns an empty string for both.
bool XmlStream::HasAttribute(const char* name) const
{
    xmlChar* v = xmlTextReaderGetAttribute(impl_->reader, reinterpret_cast<const xmlChar*>(name));
    if (!v)
        return false;
    xmlFree(v);
    return true;
}

std::string XmlStream::Attribute(const char* name) const
{
    xmlChar* v = xmlTextReaderGetAttribute(impl_->reader, reinterpret_cast<const xmlChar*>(name));
    if (!v)
        return {};
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

std::string XmlStream::Text()
{
    if (IsEmptyElement())
        return {};
    xmlChar* v = xmlTextReaderReadString(impl_->reader);
    // Collecting the content can drive the parser further into the file, so an error stored
    // meanwhile is thrown here; the 1 stands for a successful return code.
    Check(1);
    if (!v)
        return {};
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

} // namespace qel
