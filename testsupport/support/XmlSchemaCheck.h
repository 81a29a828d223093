#pragma once
// The tests' one way of checking a message against a W3C XML Schema: the
// schema compiled once (from its file, or from schema text that names its
// files by full path), then any number of documents, parsed trees or single
// elements validated against it, from any thread. Each problem reads
// "line N: message"; a schema that did not compile answers every check with
// "schemas not loaded: " and why.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlSchema;

namespace qel::test {

class XmlSchemaCheck {
public:
    XmlSchemaCheck() = default;
    ~XmlSchemaCheck();
    XmlSchemaCheck(const XmlSchemaCheck&) = delete;
    XmlSchemaCheck& operator=(const XmlSchemaCheck&) = delete;

    // Compiles the schema file (its imports and includes found relative to
    // it) or the schema text; the parser's messages are kept in Error().
    void CompileFile(const std::string& path);
    void CompileText(const std::string& text);

    // The compiled schema of a file, compiled on its first use and kept for
    // the test program.
    static const XmlSchemaCheck& OfFile(const std::string& path);

    bool Compiled() const { return schema_ != nullptr; }
    const std::string& Error() const { return error_; }

    // The problems of a document's text ("not well-formed" when it does not
    // parse), of a parsed document, of one element of a parsed tree; empty
    // when valid.
    std::vector<std::string> Problems(const std::string& xml) const;
    std::vector<std::string> ProblemsOfDocument(_xmlDoc* doc) const;
    std::vector<std::string> ProblemsOfElement(_xmlNode* element) const;

private:
    std::vector<std::string> Validate(_xmlDoc* doc, _xmlNode* element) const;

    _xmlSchema* schema_ = nullptr;
    std::string error_ = "not compiled";
    mutable std::mutex mutex_;
};

// The problems joined into one text ("; " between), empty when there are none.
std::string JoinedProblems(const std::vector<std::string>& problems);

} // namespace qel::test
