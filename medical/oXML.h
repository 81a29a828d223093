#pragma once
// A small in-memory tree of named, typed values collected by the document
// builders (NFZ message header, visit record, hospital record) and written
// into a libxml2 element in one go: the writer alone formats numbers and
// dates, drops empty values and cleans the text.
#include "QelDateTime.h"
#include "QelVariant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace qel {

class TQelClientDataSet;
class TXMLNode;
class TQelMemoEditObject;

class TQelXMLField {
public:
    // Not used by the writer: the name is the entry of the node's list.
    std::string FieldName;

    // S text, I integer, F number, T date-time, D date, M memo, V any.
    char DataType() const { return type_; }

    // Getters convert the stored value and never raise: "", 0 or no date
    // when it cannot be converted.
    std::string AsString() const;
    std::int64_t AsInteger() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;
    TDateTime AsDate() const { return AsDateTime(); }
    const Variant& AsVariant() const { return value_; }
    std::string AsMemo() const { return AsString(); }

    void SetAsString(const std::string& v) { Store(Variant(v), 'S'); }
    void SetAsInteger(std::int64_t v) { Store(Variant(v), 'I'); }
    void SetAsFloat(double v) { Store(Variant(v), 'F'); }
    void SetAsDateTime(TDateTime v) { Store(Variant::FromDateTime(v), 'T'); }
    void SetAsDate(TDateTime v) { Store(Variant::FromDateTime(v), 'D'); }
    void SetAsVariant(const Variant& v) { Store(v, 'V'); }
    void SetAsMemo(const std::string& v) { Store(Variant(v), 'M'); }

private:
    void Store(Variant v, char type)
    {
        value_ = std::move(v);
        type_ = type;
    }
    Variant value_;
    char type_ = 'V';
};

class TQelXMLNode {
public:
    TQelXMLNode() = default;
    TQelXMLNode(std::string dateTimeFormat, std::string dateFormat, std::string floatFormat);
    virtual ~TQelXMLNode();
    TQelXMLNode(const TQelXMLNode&) = delete;
    TQelXMLNode& operator=(const TQelXMLNode&) = delete;

    std::string DateTimeFormat = "yyyy-mm-dd HH:nn";
    std::string DateFormat = "yyyy-mm-dd";
    std::string FloatFormat = "#0.00#";

    // The field of that name (letter case ignored), appended when missing.
    TQelXMLField& FieldByName(const std::string& name);
    TQelXMLField* FindField(const std::string& name);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const std::string& FieldName(int index) const { return fields_.at(static_cast<std::size_t>(index)).first; }
    // Null when out of range.
    TQelXMLField* GetField(int index);
    TQelXMLNode* GetNode(int index);
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    const std::string& NodeName(int index) const { return nodes_.at(static_cast<std::size_t>(index)).first; }

    // The first child of that name (case ignored); a new one with this
    // node's formats when there is none.
    TQelXMLNode& NodeByName(const std::string& name);
    TQelXMLNode* FindNode(const std::string& name);
    // A further child under that name, owned from now on; its index.
    int AddNode(const std::string& name, std::unique_ptr<TQelXMLNode> node);

    // One child per page of the memo editor's page set with one field per
    // filled concept; nothing without the editor or its memo record.
    void AddFromMemo(TQelMemoEditObject* editor);
    // "Utworzenie" and "Ostatnie-zmiany" from the record's audit columns;
    // nameOf gives a person's name (empty: the register's name of a person).
    void AddUserData(TQelClientDataSet& dataSet, const std::function<std::string(std::int64_t)>& nameOf = {});

    void ClearAll();

    // A hook for nodes that check themselves: clears the list, true.
    virtual bool TestData(std::vector<std::string>& errors);
    // Writes the fields (in order) and then the children into the element.
    virtual void SaveToXMLNode(_xmlNode* element);

private:
    std::vector<std::pair<std::string, std::unique_ptr<TQelXMLField>>> fields_;
    std::vector<std::pair<std::string, std::unique_ptr<TQelXMLNode>>> nodes_;
};

// Sets the attribute, cleaned by PlainXmlText, when the value is not blank.
void SetNonEmptyAttribute(_xmlNode* node, const std::string& name, const std::string& value);
// The same on an element of a bound document (a prefixed name takes the
// namespace of its prefix).
void SetNonEmptyAttribute(TXMLNode& node, const std::string& name, const std::string& value);
// A record's document: XMLDoc (null: a document of its own) emptied, the
// root element of that name with the tree written under it; the text with
// the declaration naming the encoding utf-8.
std::string TekstDokumentuXML(_xmlDoc* XMLDoc, const char* korzen, TQelXMLNode& drzewo);
// "yyyy-mm-ddThh:mm:ss", local time without zone.
std::string XMLDateTimeText(TDateTime value);
// A number in a format of "0" and "#" places ("#0.00#": two to three
// decimals), "." as decimal point and no thousands separator on any locale.
std::string XmlFloatText(double value, const std::string& format);

} // namespace qel
