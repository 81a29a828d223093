/*
 * Fills the bookmarks of a document template with texts supplied by a lookup function.
 * FillDocumentTemplate chooses by extension: RTF is edited as text, while ODT and DOCX are opened
 * as a zip archive in memory, where one XML part is checked for size, parsed, filled by FillOdt or
 * FillDocx and put back. DataSetBookmarks and VisitBookmarks build lookups that split a bookmark
 * name into a letter and a field. The output file is written as the last step, so an earlier
 * failure leaves it untouched.
 */
#include "QelDocumentTemplates.h"

#include "QelClientDataSet.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"

#include <QDir>
#include <QTemporaryFile>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <set>
#include <vector>

namespace qel {

namespace {

// Elements are matched by namespace URI, so the prefixes a document chooses do not matter.
const char* kOdtText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const char* kWordMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Limits the template file as it lies on disk, archive or RTF; the unpacked part has the lower
// limit below.
constexpr zip_uint64_t kMaxXmlSize = 64ULL * 1024 * 1024;
// The document part is filled in memory, so what it may cost is known
// before it is inflated. The main part of a long letter or form is a few
// megabytes of XML packed some five to twenty times; a part that inflates
// more than a hundred times is mostly empty elements.
constexpr zip_uint64_t kMaxPartSize = 16ULL * 1024 * 1024;
constexpr zip_uint64_t kMaxPartRatio = 100;
constexpr zip_uint64_t kRatioFromSize = 1024 * 1024;   // small parts may pack better
// The parsed tree, estimated from the text before libxml2 builds it.
constexpr std::size_t kMaxTreeBytes = 96u * 1024u * 1024u;

// Changes only a to z, so the bytes of UTF-8 letters pass through unaltered and the locale plays
// no part.
std::string UpperAscii(std::string s)
{
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool IsElement(xmlNode* n, const char* ns, const char* name)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && std::strcmp(reinterpret_cast<const char*>(n->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// A missing attribute and an empty one both give an empty string. libxml2 returns a copy, which
// has to go back through xmlFree.
std::string Attr(xmlNode* n, const char* ns, const char* name)
{
    xmlChar* v = xmlGetNsProp(n, reinterpret_cast<const xmlChar*>(name), reinterpret_cast<const xmlChar*>(ns));
    if (!v) return {};
    std::string s = reinterpret_cast<const char*>(v);
    xmlFree(v);
    return s;
}

// Gathers matches in document order. Siblings are walked by the loop and only depth recurses, so a
// long run of paragraphs does not deepen the stack.
void Collect(xmlNode* n, const char* ns, const char* name, std::vector<xmlNode*>& out)
{
    for (; n; n = n->next) {
        if (IsElement(n, ns, name)) out.push_back(n);
        Collect(n->children, ns, name, out);
    }
}

// The first of the nodes with each value of the attribute.
std::map<std::string, xmlNode*> FirstByAttr(const std::vector<xmlNode*>& nodes, const char* ns, const char* name)
{
    std::map<std::string, xmlNode*> first;
    // emplace leaves an existing key alone, which is what makes the first node win.
    for (xmlNode* n : nodes) first.emplace(Attr(n, ns, name), n);
    return first;
}

// Removes the siblings between start and end; false when end is not a later sibling.
bool ClearBetween(xmlNode* start, xmlNode* end, xmlNode** firstRemovedRun, const char* runNs)
{
    if (end->parent != start->parent) return false;
    // The end is looked for before anything is removed, so a false result means the tree is
    // unchanged. An end that stands before its start is caught here too.
    bool found = false;
    for (xmlNode* n = start->next; n; n = n->next)
        if (n == end) { found = true; break; }
    if (!found) return false;
    xmlNode* n = start->next;
    while (n != end) {
        // Unlinking clears the node's own links, so the next sibling is taken first.
        xmlNode* next = n->next;
        // The first run is detached but not freed: the caller gets it through firstRemovedRun and
        // must free it.
        if (firstRemovedRun && !*firstRemovedRun && runNs && IsElement(n, runNs, "r")) {
            xmlUnlinkNode(n);
            *firstRemovedRun = n;
        } else {
            xmlUnlinkNode(n);
            xmlFreeNode(n);
        }
        n = next;
    }
    return true;
}

int FillOdt(xmlDocPtr doc, const BookmarkLookup& lookup)
{
    int filled = 0;
    xmlNode* root = xmlDocGetRootElement(doc);
    std::vector<xmlNode*> points, starts, ends;
    Collect(root, kOdtText, "bookmark", points);
    Collect(root, kOdtText, "bookmark-start", starts);
    Collect(root, kOdtText, "bookmark-end", ends);
    // A point bookmark encloses no text, so the value is added after it and nothing is removed.
    for (xmlNode* p : points) {
        const auto text = lookup(Attr(p, kOdtText, "name"));
        // Only a missing value skips the bookmark; an empty string counts as filled and, for a
        // range, clears the old text.
        if (!text) continue;
        const std::string value = XmlCharacterData(*text);
        // libxml2 may merge the new node into text that follows and free it, so the node is not
        // used after this call.
        xmlAddNextSibling(p, xmlNewText(reinterpret_cast<const xmlChar*>(value.c_str())));
        ++filled;
    }
    const std::map<std::string, xmlNode*> endByName = FirstByAttr(ends, kOdtText, "name");
    for (xmlNode* s : starts) {
        const std::string name = Attr(s, kOdtText, "name");
        const auto text = lookup(name);
        if (!text) continue;
        const auto found = endByName.find(name);
        xmlNode* end = found == endByName.end() ? nullptr : found->second;
        if (!end || !ClearBetween(s, end, nullptr, nullptr)) continue;   // a range over paragraphs stays
        const std::string value = XmlCharacterData(*text);
        // Inserting before the end mark keeps the new text inside the bookmark.
        xmlAddPrevSibling(end, xmlNewText(reinterpret_cast<const xmlChar*>(value.c_str())));
        ++filled;
    }
    return filled;
}

// Replaces each known range with a single run that takes the formatting of the first run removed.
// A bold "Jan" followed by a plain "Kowalski" becomes one bold run with the new text.
int FillDocx(xmlDocPtr doc, const BookmarkLookup& lookup)
{
    int filled = 0;
    xmlNode* root = xmlDocGetRootElement(doc);
    std::vector<xmlNode*> starts, ends;
    Collect(root, kWordMain, "bookmarkStart", starts);
    Collect(root, kWordMain, "bookmarkEnd", ends);
    // A bookmarkEnd is tied to its start by id; the name stands only on the start.
    const std::map<std::string, xmlNode*> endById = FirstByAttr(ends, kWordMain, "id");
    for (xmlNode* s : starts) {
        const auto text = lookup(Attr(s, kWordMain, "name"));
        if (!text) continue;
        const auto found = endById.find(Attr(s, kWordMain, "id"));
        xmlNode* end = found == endById.end() ? nullptr : found->second;
        xmlNode* firstRun = nullptr;
        // When ClearBetween refuses, firstRun is still null, so skipping the bookmark leaves
        // nothing to free.
        if (!end || !ClearBetween(s, end, &firstRun, kWordMain)) continue;
        xmlNs* w = s->ns;
        xmlNode* run = xmlNewNode(w, reinterpret_cast<const xmlChar*>("r"));
        // The properties go in before the text because rPr has to be the first child of a run.
        if (firstRun) {
            for (xmlNode* c = firstRun->children; c; c = c->next)
                if (IsElement(c, kWordMain, "rPr")) {
                    // Moved, not copied: it keeps the document's namespace declaration.
                    xmlUnlinkNode(c);
                    xmlAddChild(run, c);
                    break;
                }
            xmlFreeNode(firstRun);
        }
        // The element is created empty and its text added below by xmlNodeAddContent, which takes
        // raw text; content passed to xmlNewChild would need & escaped.
        xmlNode* t = xmlNewChild(run, w, reinterpret_cast<const xmlChar*>("t"), nullptr);
        // Without xml:space="preserve" a word processor may drop spaces at either end of the
        // value.
        xmlNodeSetSpacePreserve(t, 1);
        const std::string value = XmlCharacterData(*text);
        xmlNodeAddContent(t, reinterpret_cast<const xmlChar*>(value.c_str()));
        xmlAddPrevSibling(end, run);
        ++filled;
    }
    return filled;
}

// Drops an archive without writing its changes, for every way out before a successful zip_close.
struct ZipCloser {
    void operator()(zip_t* z) const { if (z) zip_discard(z); }
};

struct ZipSourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// RTF is plain text: read, filled in memory, written whole.
int FillRtfTemplate(const std::string& templateFile, const std::string& outFile, const BookmarkLookup& lookup)
{
    // The error_code form turns a missing file into this program's Error instead of a filesystem
    // exception.
    std::error_code ec;
    const auto size = std::filesystem::file_size(templateFile, ec);
    if (ec) throw Error("Nie można odczytać szablonu " + templateFile + ": " + ec.message());
    if (size > kMaxXmlSize) throw Error("Uszkodzony szablon dokumentu " + templateFile + ": plik jest za duży");
    std::string rtf;
    {
        std::ifstream in(templateFile, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        if (!in) throw Error("Nie można odczytać szablonu " + templateFile);
        rtf = ss.str();
    }
    // Searching backwards from position 0 tests the prefix only. An empty file is refused here as
    // well.
    if (rtf.rfind("{\\rtf", 0) != 0) throw Error("Uszkodzony szablon dokumentu " + templateFile + ": to nie jest plik RTF");
    const int filled = FillRtfBookmarks(rtf, lookup);
    try {
        WriteFileBytes(outFile, rtf);
    } catch (const Error&) {
        throw Error("Nie można zapisać dokumentu " + outFile);
    }
    return filled;
}

}  // namespace

// The returned function copies the map but not the datasets, so these must outlive it. They are
// read at each call, so the text comes from the record current at that moment.
BookmarkLookup DataSetBookmarks(const std::map<std::string, TQelClientDataSet*>& byLetter)
{
    return [byLetter](const std::string& bookmark) -> std::optional<std::string> {
        // The first underscore splits the name: "P_DATA_UR" means letter "P" and field "DATA_UR".
        // A name without one, or starting with one, is not ours.
        const auto bar = bookmark.find('_');
        if (bar == std::string::npos || bar == 0) return std::nullopt;
        std::optional<std::string> result;
        for (const auto& [letter, ds] : byLetter) {
            if (!ds || UpperAscii(letter) != UpperAscii(bookmark.substr(0, bar))) continue;
            // A closed or empty dataset has no current record, so the bookmark keeps the
            // template's text.
            if (!ds->Active() || ds->IsEmpty()) return std::nullopt;
            if (auto* f = ds->FindField(bookmark.substr(bar + 1))) result = f->DisplayText();
        }
        return result;
    };
}

void RegisterDocumentDataSet(TQelOpenDataObject& visit, const std::string& letter, DocumentDataSetObject& object)
{
    // The key must be built as in VisitBookmarks; upper-casing on both sides lets "p" and "P" meet
    // at "PlikDoWorda_P".
    visit.SetQelObject("PlikDoWorda_" + UpperAscii(letter), &object);
}

BookmarkLookup VisitBookmarks(const TQelOpenDataObject& visit)
{
    // The visit is captured by reference and must outlive the lookup. Its objects are searched at
    // each call, so a dataset registered later is still found.
    return [&visit](const std::string& bookmark) -> std::optional<std::string> {
        const auto bar = bookmark.find('_');
        if (bar == std::string::npos || bar == 0) return std::nullopt;
        const std::string letter = UpperAscii(bookmark.substr(0, bar));
        auto* object = visit.GetQelObjectAs<DocumentDataSetObject>("PlikDoWorda_" + letter);
        if (!object || !object->DataSet) return std::nullopt;
        return DataSetBookmarks({{letter, object->DataSet}})(bookmark);
    };
}

int FillDocumentTemplate(const std::string& templateFile, const std::string& outFile, const BookmarkLookup& lookup)
{
    const std::string ext = UpperFileExtension(templateFile);
    const bool odt = ext == ".ODT" || ext == ".OTT";
    const bool docx = ext == ".DOCX" || ext == ".DOTX";
    if (ext == ".RTF") return FillRtfTemplate(templateFile, outFile, lookup);
    if (!odt && !docx) throw Error("Nieobsługiwany rodzaj szablonu dokumentu: " + templateFile);
    // The template is filled in memory and the document written whole at the end:
    // nothing is written through a link planted at the document's name.
    std::string archive;
    try {
        archive = ReadFileBytes(templateFile, kMaxXmlSize);
    } catch (const Error& e) {
        throw Error("Nie można skopiować szablonu " + templateFile + ": " + e.what());
    }
    auto fail = [&](const std::string& why) -> Error {
        return Error("Uszkodzony szablon dokumentu " + templateFile + ": " + why);
    };
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The source borrows the bytes of archive (the 0 means it does not free them), so archive must
    // live as long as the source.
    zip_source_t* memory = zip_source_buffer_create(archive.data(), archive.size(), 0, &zerr);
    if (!memory) {
        zip_error_fini(&zerr);
        throw fail("nie można odczytać archiwum");
    }
    // There are now two references: a successful open takes one, and keep releases the other.
    zip_source_keep(memory);  // read back after the close
    std::unique_ptr<zip_source_t, ZipSourceFree> keep(memory);
    std::unique_ptr<zip_t, ZipCloser> z(zip_open_from_source(memory, 0, &zerr));
    zip_error_fini(&zerr);
    if (!z) {
        zip_source_free(memory);  // the reference the failed open did not take
        throw fail("to nie jest archiwum zip");
    }
    // Two entries of one name: readers differ in which they take (the first
    // would be filled, the other shown), so such a template is refused
    // before anything is written.
    {
        std::set<std::string> names;
        const zip_int64_t count = zip_get_num_entries(z.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            // Raw names are compared as the bytes stored in the archive, without conversion.
            const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            if (!name) throw fail("nie można odczytać archiwum");
            if (!names.insert(name).second)
                throw fail(std::string("archiwum zawiera dwa wpisy o nazwie ") + name);
        }
    }
    const char* entry = odt ? "content.xml" : "word/document.xml";
    const zip_int64_t index = zip_name_locate(z.get(), entry, 0);
    if (index < 0) throw fail(std::string("brak ") + entry);
    zip_stat_t st;
    // The valid bits tell which fields were filled in; both sizes are needed for the limits that
    // follow.
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_COMP_SIZE))
        throw fail(std::string("nie można odczytać ") + entry);
    // A part of 3 MiB packed into 20 KiB is refused, as 3145728 exceeds 100 * 20480 = 2048000;
    // packed into 40 KiB it passes. Up to 1 MiB the ratio is not tested.
    if (st.size > kMaxPartSize ||
        (st.size > kRatioFromSize && st.size > kMaxPartRatio * std::max<zip_uint64_t>(st.comp_size, 1)))
        throw fail(std::string("część ") + entry + " po rozpakowaniu jest za duża (" + std::to_string(st.size) +
                   " bajtów z " + std::to_string(st.comp_size) + ")");
    std::string xml(static_cast<std::size_t>(st.size), '\0');
    zip_file_t* zf = zip_fopen_index(z.get(), static_cast<zip_uint64_t>(index), 0);
    if (!zf) throw fail(std::string("nie można odczytać ") + entry);
    const zip_int64_t got = zip_fread(zf, xml.data(), st.size);
    zip_fclose(zf);
    // A part shorter than its declared size is refused rather than parsed with zero bytes at its
    // end.
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) throw fail(std::string("nie można odczytać ") + entry);
    const XmlTextShape shape = MeasureXmlText(xml);
    if (shape.TreeBytes() > kMaxTreeBytes)
        throw fail(std::string("część ") + entry + " ma zbyt wiele elementów (" + std::to_string(shape.elements) +
                   " elementów, " + std::to_string(shape.attributes) + " atrybutów)");

    // The size limit above keeps the cast to int in range. XML_PARSE_NONET stops the parser from
    // fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), entry, nullptr, XML_PARSE_NONET);
    if (!doc) throw fail(std::string("błędny XML w ") + entry);
    int filled = 0;
    // The lookup is the caller's function and may throw, and doc has no owner that would free it.
    try {
        filled = odt ? FillOdt(doc, lookup) : FillDocx(doc, lookup);
    } catch (...) {
        xmlFreeDoc(doc);
        throw;
    }
    xmlChar* out = nullptr;
    int outSize = 0;
    xmlDocDumpMemoryEnc(doc, &out, &outSize, "UTF-8");
    xmlFreeDoc(doc);
    if (!out) throw fail("nie można zapisać XML");
    // libzip frees the buffer with free(); copy it out of libxml2's allocator.
    void* buffer = std::malloc(static_cast<std::size_t>(outSize));
    if (!buffer) {
        xmlFree(out);
        throw fail("brak pamięci");
    }
    std::memcpy(buffer, out, static_cast<std::size_t>(outSize));
    xmlFree(out);
    // The final 1 hands the buffer to the source, which frees it from then on; if no source is
    // made, the buffer is still ours.
    zip_source_t* src = zip_source_buffer(z.get(), buffer, static_cast<zip_uint64_t>(outSize), 1);
    if (!src) {
        std::free(buffer);
        throw fail("nie można zapisać archiwum");
    }
    // A successful replace takes over the source. After a failure it is freed here, and the buffer
    // goes with it.
    if (zip_file_replace(z.get(), static_cast<zip_uint64_t>(index), src, 0) != 0) {
        zip_source_free(src);
        throw fail("nie można zapisać archiwum");
    }
    // Closing writes the new archive into the memory source. On failure the handle stays valid, so
    // its message can be read and ZipCloser discards it; on success it is already freed, hence the
    // release.
    if (zip_close(z.get()) != 0) throw fail(zip_strerror(z.get()));
    z.release();
    std::string document;
    // The reference held by keep is what lets the source be read after the archive handle is gone.
    if (zip_source_open(memory) != 0) throw fail("nie można zapisać archiwum");
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(memory, chunk, sizeof chunk);
        if (n < 0) {
            zip_source_close(memory);
            throw fail("nie można zapisać archiwum");
        }
        // Zero marks the end of the data, while a negative count is an error.
        if (n == 0) break;
        document.append(chunk, static_cast<std::size_t>(n));
    }
    zip_source_close(memory);
    try {
        WriteFileBytes(outFile, document);
    } catch (const Error&) {
        throw Error("Nie można zapisać dokumentu " + outFile);
    }
    return filled;
}

}  // namespace qel
