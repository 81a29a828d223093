#pragma once
// The common core of every P1 (HL7 CDA) document: a thin wrapper over a
// libxml2 tree written in order, navigation of received documents by dotted
// paths, the writers of the HL7 v3 data types and of the custodian and
// performer blocks, the date and number formats, the data-error collector
// of the P1 data classes and the start of a clinical document.
//
// Elements without a prefix belong to the HL7 v3 namespace declared as the
// default namespace on the root; names written "extPL:..." belong to the P1
// extension namespace declared on the root. Children and attributes keep the
// order in which they are written: the order is part of the format.
#include "QelDateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace qel {

class TdmDataBase;
class TP1_Firma;
class TQelParamList;

// ---------------------------------------------------------------------------
// Wire values

// Identifier and template roots of P1 documents, by what they name.
enum class P1Oid {
    TypeId,                  // typeId of every document
    TypeIdExtension,         // its extension
    Csioz,                   // the platform operator (custodian without a provider)
    NfzBranch,               // NFZ branch (performer, reimburser)
    PerformerOther,          // performer with a code other than a branch number
    ProviderRegister,        // register book of healthcare entities
    Establishment,           // part V of a healthcare entity
    Cell,                    // part VII of a healthcare entity
    PracticeRegisterPrefix,  // registers of individual practices (+ suffix)
    Regon9,
    Regon14,
    ContractsEntityPrefix,   // contracts of a branch with healthcare entities (+ branch)
    ContractsOtherPrefix,    // contracts of a branch with other providers (+ branch)
    SpecialtyCodeSystem,     // departmental code part VIII
    PracticeKindCodeSystem,  // kind of practice
    Pesel,
    IdentityCardPrefix,      // + country
    PassportPrefix,          // + country
    CoordinationPrefix,      // + country
    Coordination528,
    Coordination578,
    DrivingLicencePrefix,    // + country
    ForeignerDocument,
    Doctor,                  // licence of a doctor, dentist or feldsher
    Nurse,                   // licence of a nurse or midwife
    FunctionCodeSystem,      // author's function code
    SpecialityCodeSystem,    // practitioner's speciality
    AdministrativeGender,
    PatientKeySuffix,        // after the provider's register root: the patient's key
    TemplatePerson,
    TemplateProviderOrganization,
    TemplateLegalAuthenticator,
    TemplateTopOrganization,
    TemplatePracticeOrganization,
    TemplateParentEstablishment,
    TemplateCell,
    TemplateReimbursement,
    PlatformRoot,            // root of the platform's own templates, code systems and dictionaries (+ suffix)
    PharmNamespace,          // namespace of the IHE pharmacy elements ("pharm:")
    Count_
};

inline constexpr std::size_t kP1OidCount = static_cast<std::size_t>(P1Oid::Count_);

// The values P1 publishes, each overridable by a key of section [P1] of the
// program variables: "PrzestrzenExtPL" the host part of the extension
// namespaces, and one key per root named as P1WireKey gives (docs/p1.md).
class P1WireValues {
public:
    // The published values.
    P1WireValues();
    // The published values with the keys of [P1] of the variables that are set.
    explicit P1WireValues(const TQelParamList& variables);

    const std::string& Oid(P1Oid oid) const { return oids_[static_cast<std::size_t>(oid)]; }
    const std::string& ExtPLBase() const { return extPLBase_; }
    // The extension namespace of an implementation-guide level: "/xsd/extPL/r1"
    // for "1.2.2" and "1.2.3", "/r2" for "1.3.1", "/r3" for "1.3.2" after the
    // base; empty for any other level.
    std::string ExtPLNamespace(const std::string& level) const;

private:
    std::string extPLBase_;
    std::array<std::string, kP1OidCount> oids_;
};

// The key of a root in section [P1] of the program variables, and its
// published value.
const char* P1WireKey(P1Oid oid);
const char* P1PublishedOid(P1Oid oid);
inline constexpr const char* kP1WireSection = "P1";
inline constexpr const char* kP1ExtPLBaseKey = "PrzestrzenExtPL";
inline constexpr const char* kP1PublishedExtPLBase = "http://www.csioz.gov.pl";

// The values every P1 document of this program is written and read with:
// the published ones until the program sets those of its variables.
const P1WireValues& P1Wire();
void SetP1Wire(const P1WireValues& values);
// Shorthand for P1Wire().Oid(oid).
const std::string& P1Root(P1Oid oid);

// What the P1 party loaders take of the program: its session, settings and
// the logged-in user with the current organisational unit.
struct P1Context {
    // Null: the process's session.
    TdmDataBase* Session = nullptr;
    // Program parameters: the dictionaries "NazwyPanstwISO", "KodyPanstwISO",
    // "TypDowodu", "PoradnieSpecjalistyczne", "OddzialySzpitalne",
    // "OpiekaPozaszpitalna", "SpecjalnosciLekarskie".
    const TQelParamList* Params = nullptr;
    // Program variables: [Firma] Klucz, [Domyslne] KCh.
    const TQelParamList* Variables = nullptr;
    std::int64_t UserKey = 0;
    std::string UserGroup;
    std::int64_t OrgUnitKey = 0;
    std::int64_t OrgUnitOwner = 0;

    const TQelParamList& ParamsOrEmpty() const;
    const TQelParamList& VariablesOrEmpty() const;
    TdmDataBase& SessionOrCurrent() const;
};

// ---------------------------------------------------------------------------
// Tree

// One element of a document (or none: every reader accepts a null node).
class P1Node {
public:
    P1Node() = default;
    explicit P1Node(_xmlNode* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const P1Node& other) const { return node_ == other.node_; }
    _xmlNode* Handle() const { return node_; }

    // "prefix:name" when the element has a prefix, else its name.
    std::string NodeName() const;
    std::string LocalName() const;
    // The element's text when it holds only text; empty when it holds
    // elements or nothing.
    std::string Text() const;
    // A text child with the value, escaped when written out.
    void SetText(const std::string& value);

    // Attributes by qualified name ("root", "xsi:type").
    bool HasAttribute(const std::string& name) const;
    std::string Attribute(const std::string& name) const;
    // Sets (or replaces) an attribute; "xmlns" and "xmlns:p" declare
    // namespaces on the element, "p:name" takes the namespace of p in scope.
    void SetAttribute(const std::string& name, const std::string& value);

    // Appends a child element: "p:name" in the namespace of p in scope, a
    // plain name in the default namespace in scope.
    P1Node AddChild(const std::string& name);
    std::vector<P1Node> ChildElements() const;
    P1Node ParentNode() const;

private:
    _xmlNode* node_ = nullptr;
};

using TP1_NodeList = std::vector<P1Node>;

// A document's tree, owned.
class P1Document {
public:
    P1Document();
    ~P1Document();
    P1Document(const P1Document&) = delete;
    P1Document& operator=(const P1Document&) = delete;

    // An empty document: XML 1.0, UTF-8, no nodes.
    void Clear();
    // A received document: parsed with network access off, any DTD or entity
    // declaration refused and within the size limits of outside documents
    // (qel::Error otherwise; the document is left as it was).
    void LoadFromXML(const std::string& xml);
    // UTF-8 with the XML declaration; indented when asked.
    std::string SaveToXML(bool indent = false) const;

    // The root element (null when there is none) and a new root, replacing it.
    P1Node DocumentElement() const;
    P1Node CreateDocumentElement(const std::string& name);
    // The element children of the document node.
    std::vector<P1Node> ChildElements() const;
    _xmlDoc* Handle() const { return doc_; }

private:
    _xmlDoc* doc_ = nullptr;
};

// ---------------------------------------------------------------------------
// Navigation: a missing node is never an error.

// The "ClinicalDocument" among the document's children; null without one.
P1Node KorzenDokumentu(const P1Document& document);

// The first node reached by the dotted path (each step matching a child's
// qualified name, or its local name with the step's local part); the start
// node for an empty path; null when a step is missing.
P1Node WezelWgSciezki(P1Node start, const std::string& path);
// Every node reached by the path, in document order (the list is emptied first).
void WezlyWgSciezki(P1Node start, const std::string& path, TP1_NodeList& list);
TP1_NodeList WezlyWgSciezki(P1Node start, const std::string& path);
// The first direct child of that name whose attribute equals the value.
P1Node WezelZAtrybutem(P1Node parent, const std::string& name, const std::string& attribute,
                         const std::string& value);
// The first direct child of that name whose attribute begins with the
// prefix; an empty prefix never matches.
P1Node WezelZAtrybutemOd(P1Node parent, const std::string& name, const std::string& attribute,
                           const std::string& prefix);
std::string WartoscWgSciezki(P1Node start, const std::string& path);
std::string AtrybutWgSciezki(P1Node start, const std::string& path, const std::string& attribute);

// ---------------------------------------------------------------------------
// Writers

// Sets the untrimmed value when it is not blank.
void UstawAtrybutNiepusty(P1Node node, const std::string& name, const std::string& value);
// The element with the value as its text, or nothing (null) for an empty value.
P1Node DodajWezelTekstowy(P1Node parent, const std::string& name, const std::string& value);
// HL7 II: "root", "extension", "displayable", each when not blank.
void UstawIdentyfikatorII(P1Node node, const std::string& root, const std::string& extension,
                          const std::string& displayable);
P1Node DodajTemplateId(P1Node parent, const std::string& root, const std::string& extension = {});
// HL7 CD: "code", "codeSystem", "codeSystemName", "displayName", "nullFlavor".
void UstawKodCD(P1Node node, const std::string& code, const std::string& codeSystem,
                const std::string& codeSystemName, const std::string& displayName,
                const std::string& nullFlavor = {});
// HL7 CR: "qualifier" with its "name" and "value".
P1Node DodajKwalifikator(P1Node parent, const std::string& nameCode, const std::string& nameCodeSystem,
                           const std::string& nameCodeSystemName, const std::string& nameDisplayName,
                           const std::string& valueCode, const std::string& valueCodeSystem,
                           const std::string& valueCodeSystemName, const std::string& valueDisplayName,
                           const std::string& valueNullFlavor = {});
void UstawClassMoodCode(P1Node node, const std::string& classCode, const std::string& moodCode);
// One diagnosis entry of a diagnoses section: entry (template) / organizer
// BATTERY EVN with the SNOMED CT code and name, statusCode "completed",
// component / observation OBS EVN with the ICD-10 code and description and
// its text reference (e.g. "#OBS_1").
P1Node WpisRozpoznania(P1Node section, const char* szablon, const char* kod, const char* nazwa,
                       const std::string& icd, const std::string& opis, const char* odwolanie);
// The custodian: the provider's register identifier, or the platform
// operator's when no provider is given.
P1Node DodajCustodian(P1Node parent, const std::string& templateRoot, const TP1_Firma* firma);
// The payer's performer block; "X" writes a null flavour when allowed and
// nothing (null) otherwise.
P1Node DodajPerformer(P1Node parent, const std::string& code, bool allowNullFlavor);

// ---------------------------------------------------------------------------
// Formats

// "yyyymmdd".
std::string DataHL7(TDateTime value);
// "5 marca 2021 r.".
std::string DataZNazwaMiesiaca(TDateTime value);
// "CDA_PL_IG_" + version + ".xsl".
std::string NazwaTransformatyCDA(const std::string& version);
// Splits a text such as a dose into the characters in front and the
// non-zero number that follows, written in the program's number format;
// without such a number the prefix is empty and the text unchanged.
void OddzielLiczbe(std::string& text, std::string& prefix);
// A number as HL7 values and P1 narratives write it, "." as the decimal mark
// and no grouping on every workstation: the shortest form (2.5, 3), or with
// at most that many decimals, rounded half away from zero ("#0.###").
std::string LiczbaHL7(double value);
std::string LiczbaHL7(double value, int maxDecimals);

// ---------------------------------------------------------------------------
// The finished text of a document to be signed and sent: in every text and
// attribute value "&" becomes "-" and carriage returns go; the XML
// declaration naming UTF-8 is followed by the xml-stylesheet instruction of
// the guide's level (NazwaTransformatyCDA) and CR LF is put between adjacent
// tags. UTF-8 bytes. The tree is changed (the values, the instruction).
std::string TekstDokumentuCDA(P1Document& document, const std::string& AWersja);

// ---------------------------------------------------------------------------
// Data classes

// Collects the data errors found while a document part is assembled, so that
// one attempt reports every missing datum.
class TP1_DataObject {
public:
    TP1_DataObject() = default;
    virtual ~TP1_DataObject() = default;

    const std::vector<std::string>& Bledy() const { return bledy_; }
    bool SaBledy() const { return saBledy_; }
    void DoBledu(const std::string& ABlad);
    // The texts joined by a line feed and a carriage return (an empty text
    // adds no separator).
    std::string TekstBledow() const;
    // Shows every text as one information message; nothing without errors.
    void WyswietlBledy() const;
    // Raises one qel::Error with every text; nothing without errors.
    void WywalBledy() const;

private:
    std::vector<std::string> bledy_;
    bool saBledy_ = false;
};

// Starts a CDA document: clears the document, adds the root with its
// namespaces and typeId. The document stays the caller's.
class TP1_ClinicalDocument {
public:
    TP1_ClinicalDocument(P1Document& ADocument, const std::string& AWersja);
    virtual ~TP1_ClinicalDocument() = default;

    P1Document& Document() const { return document_; }
    P1Node ClinicalDocument() const { return clinicalDocument_; }

private:
    P1Document& document_;
    P1Node clinicalDocument_;
};

inline constexpr const char* kHL7Namespace = "urn:hl7-org:v3";
inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

} // namespace qel
