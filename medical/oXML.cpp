/*
 * Collects named, typed values in a tree and turns the tree into XML through libxml2. Values come
 * in through the field setters, from a memo editor's pages or from a record's audit columns, and
 * each keeps a type letter by which SaveToXMLNode later picks its text form. Memo fields become
 * child elements, the other types attributes, and child nodes follow by recursion.
 * TekstDokumentuXML drives the whole path: it prepares the document and its root, has the tree
 * written under it and returns the text. Blank texts and missing dates are dropped by the writer,
 * so builders may set them freely.
 */
#include "oXML.h"

#include "EdytorMemo.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelMemoDataSets.h"
#include "QelPodmioty.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"

#include <libxml/tree.h>

#include <charconv>
#include <memory>
#include <cmath>

namespace qel {

namespace {

// The pointer reaches into the string's own buffer and holds only while that string lives. A
// temporary such as PlainXmlText(value) lasts to the end of the full expression, which is enough
// because libxml2 copies names and contents.
const xmlChar* X(const std::string& s)
{
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

// The element or attribute name of a page or concept: the dash form of the
// name, made a valid name when it would start with a digit or "-"; empty
// when nothing is left (then nothing is written).
std::string NodeNameOf(const std::string& text)
{
    std::string name = SafeIdentifier(text, true);
    if (name.empty())
        return name;
    if ((name[0] >= '0' && name[0] <= '9') || name[0] == '-')
        name = XmlElementName(name);
    return name;
}

bool SameName(const std::string& a, const std::string& b)
{
    return UpperCase(a) == UpperCase(b);
}

} // namespace

std::string TQelXMLField::AsString() const
{
    try {
        return value_.AsString();
    } catch (...) {
        return std::string();
    }
}

std::int64_t TQelXMLField::AsInteger() const
{
    std::int64_t v = 0;
    try {
        if (value_.TryAsInteger(v))
            return v;
        // Reached when there is no direct integer form: the fraction is cut, so 2.9 gives 2 and
        // -2.9 gives -2. The bound 9.2e18 lies just under the largest 64-bit integer; casting a
        // larger, infinite or NaN value would be undefined behaviour.
        double d = 0;
        if (value_.TryAsFloat(d) && std::isfinite(d) && std::fabs(d) < 9.2e18)
            return static_cast<std::int64_t>(d);
    } catch (...) {
    }
    return 0;
}

double TQelXMLField::AsFloat() const
{
    double d = 0;
    try {
        if (value_.TryAsFloat(d))
            return d;
    } catch (...) {
    }
    return 0;
}

// Null and unconvertible values both give 0, which SaveToXMLNode takes as no date and leaves out.
TDateTime TQelXMLField::AsDateTime() const
{
    try {
        return value_.IsNull() ? 0 : value_.AsDateTime();
    } catch (...) {
        return 0;
    }
}

TQelXMLNode::TQelXMLNode(std::string dateTimeFormat, std::string dateFormat, std::string floatFormat)
    : DateTimeFormat(std::move(dateTimeFormat)), DateFormat(std::move(dateFormat)),
      FloatFormat(std::move(floatFormat))
{
}

TQelXMLNode::~TQelXMLNode() = default;

// The spelling of the first call is the one written out. The reference stays valid while more
// fields are added, because the list holds pointers to separately allocated fields; ClearAll ends
// it. Setting a field again replaces its value and type but keeps its place in the order.
TQelXMLField& TQelXMLNode::FieldByName(const std::string& name)
{
    if (TQelXMLField* f = FindField(name))
        return *f;
    fields_.emplace_back(name, std::make_unique<TQelXMLField>());
    return *fields_.back().second;
}

TQelXMLField* TQelXMLNode::FindField(const std::string& name)
{
    for (auto& [n, f] : fields_)
        if (SameName(n, name))
            return f.get();
    return nullptr;
}

TQelXMLField* TQelXMLNode::GetField(int index)
{
    return index >= 0 && index < FieldCount() ? fields_[static_cast<std::size_t>(index)].second.get() : nullptr;
}

TQelXMLNode* TQelXMLNode::GetNode(int index)
{
    return index >= 0 && index < NodeCount() ? nodes_[static_cast<std::size_t>(index)].second.get() : nullptr;
}

TQelXMLNode& TQelXMLNode::NodeByName(const std::string& name)
{
    if (TQelXMLNode* n = FindNode(name))
        return *n;
    // The three formats are copied now; changing them later on this node does not reach the child.
    nodes_.emplace_back(name, std::make_unique<TQelXMLNode>(DateTimeFormat, DateFormat, FloatFormat));
    return *nodes_.back().second;
}

// Among children of the same name the first added is found; the later ones are reached through
// GetNode by index.
TQelXMLNode* TQelXMLNode::FindNode(const std::string& name)
{
    for (auto& [n, node] : nodes_)
        if (SameName(n, name))
            return node.get();
    return nullptr;
}

// Does not look for an existing name, so repeated elements can be built where NodeByName would
// return the first one. A node passed in keeps its own formats.
int TQelXMLNode::AddNode(const std::string& name, std::unique_ptr<TQelXMLNode> node)
{
    if (!node)
        node = std::make_unique<TQelXMLNode>(DateTimeFormat, DateFormat, FloatFormat);
    nodes_.emplace_back(name, std::move(node));
    return NodeCount() - 1;
}

void TQelXMLNode::AddFromMemo(TQelMemoEditObject* editor)
{
    if (!editor || !editor->QelMemoRecordDataSet())
        return;
    TQelMemoRecordDataSet& memo = *editor->QelMemoRecordDataSet();
    if (!memo.Active() || memo.IsEmpty())
        return;
    for (const auto& [ident, strona] : editor->ZestawStron().strony) {
        if (!strona)
            continue;
        const std::string nazwaStrony = NodeNameOf(strona->nazwa);
        if (nazwaStrony.empty())
            continue;
        // Made before the concepts are looked at, so a page with nothing filled in still gives an
        // empty element. Pages whose names come out equal share one node, and there a later
        // concept of the same name overwrites the earlier one.
        TQelXMLNode& node = NodeByName(nazwaStrony);
        for (const auto& [poleIdent, pojecie] : strona->polaStrony) {
            if (!pojecie || Trim(pojecie->pole).empty())
                continue;
            DataSetField* pole = memo.FindField(pojecie->pole);
            if (!pole || pole->IsNull())
                continue;
            const std::string nazwa = NodeNameOf(pojecie->nazwa);
            if (nazwa.empty())
                continue;
            // The concept's type letter decides the setter and so the written form. A concept with
            // a letter not listed below is left out.
            const std::string typ = UpperCase(Trim(pojecie->TypWartosci));
            if (typ == "I") {
                node.FieldByName(nazwa).SetAsInteger(pole->AsInteger());
            } else if (typ == "N") {
                node.FieldByName(nazwa).SetAsFloat(pole->AsFloat());
            } else if (typ == "C") {
                node.FieldByName(nazwa).SetAsString(pole->AsString());
            } else if (typ == "W") {
                // The column holds a code, and the range lines have the form code=text: with the
                // line "2=Dobry" a stored 2 is written as "Dobry". A code without a line leaves
                // the text empty, and the writer then drops the attribute.
                std::string tekst;
                const std::string wartosc = Trim(pole->AsString());
                for (const std::string& linia : pojecie->zakres) {
                    const std::size_t eq = linia.find('=');
                    if (eq != std::string::npos && Trim(linia.substr(0, eq)) == wartosc) {
                        tekst = linia.substr(eq + 1);
                        break;
                    }
                }
                node.FieldByName(nazwa).SetAsString(tekst);
            } else if (typ == "D" || typ == "T") {
                // Both letters are stored as date-time; the writer leaves the time off when the
                // value has no time part.
                node.FieldByName(nazwa).SetAsDateTime(pole->AsDateTime());
            } else if (typ == "B") {
                node.FieldByName(nazwa).SetAsString(pole->AsBoolean() ? "Tak" : "Nie");
            } else if (typ == "U") {
                node.FieldByName(nazwa).SetAsMemo(pole->AsString());
            }
        }
    }
}

void TQelXMLNode::AddUserData(TQelClientDataSet& ds, const std::function<std::string(std::int64_t)>& nameOf)
{
    auto name = [&](std::int64_t osoba) {
        if (nameOf)
            return nameOf(osoba);
        std::string nazwa;
        NazwaPodmiotu("P", osoba, nazwa);
        return nazwa;
    };
    // Writes nothing unless both the person and a positive time are present, so half an audit
    // entry never appears. The text is the time in DateTimeFormat, " : " and the name.
    auto audit = [&](const char* kto, const char* kiedy, const char* pole) {
        DataSetField* k = ds.FindField(kto);
        DataSetField* t = ds.FindField(kiedy);
        if (!k || !t || k->IsNull() || t->IsNull() || t->AsDateTime() <= 0)
            return;
        FieldByName(pole).SetAsString(FormatDateTime(DateTimeFormat, t->AsDateTime()) + " : " +
                                      name(k->AsInteger()));
    };
    audit("Utworzyl", "Utworzono", "Utworzenie");
    audit("Zmienial", "Zmieniano", "Ostatnie-zmiany");
}

void TQelXMLNode::ClearAll()
{
    fields_.clear();
    nodes_.clear();
}

bool TQelXMLNode::TestData(std::vector<std::string>& errors)
{
    errors.clear();
    return true;
}

// Works on an element that its caller has already created and named. Being virtual, it lets a
// derived node write itself even when it is reached as a child through the loop below.
void TQelXMLNode::SaveToXMLNode(_xmlNode* element)
{
    for (auto& [name, f] : fields_) {
        if (name.empty())
            continue;
        switch (f->DataType()) {
        case 'M': {
            const std::string text = f->AsMemo();
            // The element is created without content and the text added separately, because the
            // content argument of xmlNewChild expects markup characters already escaped, while
            // xmlNodeAddContent takes plain text. An "&" in a memo would otherwise be read as the
            // start of an entity.
            if (!Trim(text).empty()) {
                xmlNodePtr child = xmlNewChild(element, nullptr, X(name), nullptr);
                xmlNodeAddContent(child, X(PlainXmlText(text)));
            }
            break;
        }
        // A zero is not blank, so numbers are written even when they are 0.
        case 'I':
            SetNonEmptyAttribute(element, name, std::to_string(f->AsInteger()));
            break;
        case 'F':
            SetNonEmptyAttribute(element, name, XmlFloatText(f->AsFloat(), FloatFormat));
            break;
        case 'T': {
            // The whole part counts days and the fraction is the time of day: 45000.5 is noon and
            // uses DateTimeFormat, 45000.0 uses DateFormat. An exact midnight is therefore written
            // as a date alone.
            const TDateTime t = f->AsDateTime();
            if (t > 0)
                SetNonEmptyAttribute(element, name,
                                     FormatDateTime(t - std::floor(t) > 0 ? DateTimeFormat : DateFormat, t));
            break;
        }
        case 'D': {
            const TDateTime t = f->AsDate();
            if (t > 0)
                SetNonEmptyAttribute(element, name, FormatDateTime(DateFormat, t));
            break;
        }
        default:
            SetNonEmptyAttribute(element, name, f->AsString());
            break;
        }
    }
    for (auto& [name, node] : nodes_) {
        if (name.empty())
            continue;
        node->SaveToXMLNode(xmlNewChild(element, nullptr, X(name), nullptr));
    }
}

void SetNonEmptyAttribute(_xmlNode* node, const std::string& name, const std::string& value)
{
    if (!node || Trim(value).empty())
        return;
    // xmlSetProp replaces an attribute of the same name, so a second call leaves the last value
    // and no duplicate.
    xmlSetProp(node, X(name), X(PlainXmlText(value)));
}

void SetNonEmptyAttribute(TXMLNode& node, const std::string& name, const std::string& value)
{
    if (Trim(value).empty())
        return;
    node.SetAttribute(name, PlainXmlText(value));
}

std::string XMLDateTimeText(TDateTime value)
{
    // The "T" is joined between two separately formatted halves and does not pass through a format
    // mask.
    return FormatDateTime("yyyy-mm-dd", value) + "T" + FormatDateTime("hh:nn:ss", value);
}

// Counts the places in the format, prints with the most decimals allowed, then trims to the fewest
// required. With "#0.00#" these are 1 whole place and 2 to 3 decimals: 1234.5 is printed as
// 1234.500 and trimmed to 1234.50. Infinite and NaN values give an empty text, which the attribute
// writer drops.
std::string XmlFloatText(double value, const std::string& format)
{
    const std::size_t dot = format.find('.');
    const std::string whole = format.substr(0, dot);
    const std::string frac = dot == std::string::npos ? std::string() : format.substr(dot + 1);
    int minInt = 0;
    for (char c : whole)
        minInt += c == '0';
    int minDec = 0;
    int maxDec = 0;
    for (char c : frac) {
        if (c == '0') {
            ++minDec;
            ++maxDec;
        } else if (c == '#') {
            ++maxDec;
        }
    }
    if (!std::isfinite(value))
        return std::string();
    char buf[400];
    // std::to_chars ignores the locale and writes no terminating zero, so the length comes from
    // r.ptr. The buffer holds the 309 whole digits of the largest double with sign, point and up
    // to 89 decimals.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, maxDec);
    std::string text(buf, r.ptr);
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    std::string intPart = text.substr(0, text.find('.'));
    std::string decPart = text.find('.') == std::string::npos ? std::string() : text.substr(text.find('.') + 1);
    while (static_cast<int>(decPart.size()) > minDec && decPart.back() == '0')
        decPart.pop_back();
    if (static_cast<int>(intPart.size()) < minInt)
        intPart.insert(0, static_cast<std::size_t>(minInt) - intPart.size(), '0');
    // A format without a "0" before the point drops a lone zero there: 0.5 in "#.##" becomes ".5".
    if (minInt == 0 && intPart == "0" && !decPart.empty())
        intPart.clear();
    std::string out = intPart + (decPart.empty() ? std::string() : "." + decPart);
    // Keeps a minus off a value rounded to nothing: -0.0004 in "#0.00#" gives "0.00", not "-0.00".
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (negative && !zero ? "-" : "") + (out.empty() ? std::string("0") : out);
}

std::string TekstDokumentuXML(_xmlDoc* XMLDoc, const char* korzen, TQelXMLNode& drzewo)
{
    // Frees the document made here on every way out. A document passed in is never put into this
    // pointer: it stays the caller's, with the new root in place.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> wlasny(nullptr, xmlFreeDoc);
    xmlDocPtr doc = XMLDoc;
    if (!doc) {
        wlasny.reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
        doc = wlasny.get();
    }
    // The old root must be unlinked before it is freed, or the document would keep a pointer to
    // released memory. Node pointers the caller still holds into the old tree are invalid from
    // here on.
    if (xmlNodePtr stary = xmlDocGetRootElement(doc)) {
        xmlUnlinkNode(stary);
        xmlFreeNode(stary);
    }
    xmlNodePtr element = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>(korzen), nullptr);
    xmlDocSetRootElement(doc, element);
    drzewo.SaveToXMLNode(element);
    xmlChar* bufor = nullptr;
    int rozmiar = 0;
    // The last argument asks for indented output. The buffer is allocated by libxml2 and has to go
    // back through xmlFree once the text is copied.
    xmlDocDumpFormatMemoryEnc(doc, &bufor, &rozmiar, "UTF-8", 1);
    std::string tekst(reinterpret_cast<const char*>(bufor), static_cast<std::size_t>(rozmiar));
    xmlFree(bufor);
    // The records declare their encoding in lower case, as the signed
    // documents always did; the library writes it in upper case.
    static const std::string deklaracja = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    // rfind with position 0 tests the beginning of the text only. A declaration in another form,
    // for example one with a standalone part, is left as the library wrote it.
    for (const std::string inna : {"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"})
        if (tekst.rfind(inna, 0) == 0) {
            tekst = deklaracja + tekst.substr(inna.size());
            break;
        }
    return tekst;
}

} // namespace qel
