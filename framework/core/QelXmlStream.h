#pragma once
// A streaming reader over an XML file from outside: nodes one at a time, so
// memory stays bounded whatever the file's size. The network, a DTD and
// entity references are refused; a parser error (malformed XML, bytes that do
// not read in the declared encoding) is thrown with the line it was found on.
#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class XmlStream {
public:
    // Throws qel::Error when the file cannot be opened or is larger than
    // maxBytes.
    explicit XmlStream(const std::string& path, std::uint64_t maxBytes = 1ull << 30);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // Moves to the next start or end tag; false at the end of the document.
    bool Next();
    bool IsStart() const { return start_; }
    bool IsEmptyElement() const;   // <a/>: no end tag follows
    const std::string& Name() const { return name_; }
    int Depth() const;             // the root is 0
    int Line() const;              // line of the current node
    bool HasAttribute(const char* name) const;
    std::string Attribute(const char* name) const;
    // The text content of the current element (moves past nothing).
    std::string Text();

    struct Impl;

private:
    void Check(int rc);
    std::unique_ptr<Impl> impl_;
    bool start_ = false;
    std::string name_;
};

} // namespace qel
