/*
 * Validates a CDA document against the schema that fits the extension level declared on its root.
 * ValidateP1Document parses the text, takes the level from the namespace declarations and asks
 * SchemaOf for the schema, which is kept for later documents of that level. Level r2 is compiled
 * from a file, r1 and r3 from text put together by SubsetSchema.
 */
#include "support/P1Schemas.h"
#include "support/XmlSchemaCheck.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace qel::test {

namespace {

// What follows this prefix in a namespace is the level: "r2" for the prefix followed by r2.
const char* const kExtPLBase = "http://www.csioz.gov.pl/xsd/extPL/";

// The extension elements as the P1 tables give them, in the namespace of
// one level: the same shape at every level.
std::string SubsetSchema(const std::string& ns)
{
    // The imports are given as paths under the schema folder, because a schema compiled from text
    // has no file beside which a bare file name could be found.
    const std::string cda = (fs::path(P1CdaSchemaDir()) / "CDA_extended_pharmacy.xsd").string();
    const std::string dsig = (fs::path(P1CdaSchemaDir()) / "xmldsig-core-schema.xsd").string();
    // The level's namespace is written in twice, as the extPL prefix and as the target namespace,
    // and the two must be equal for the extPL: type references to resolve. The reimbursement block
    // nests as boundedBy, reimbursementRelatedContract, bounding, reimburser, id. ClinicalDocument
    // and AssignedAuthor extend the CDA types, and an XSD extension appends, so ds:Signature and
    // boundedBy are valid only after all standard children. No element here uses these two types,
    // so a document selects them through xsi:type.
    return R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:cda="urn:hl7-org:v3"
  xmlns:ds="http://www.w3.org/2000/09/xmldsig#" xmlns:extPL=")" +
           ns + R"(" targetNamespace=")" + ns + R"(" elementFormDefault="qualified">
  <xs:import namespace="urn:hl7-org:v3" schemaLocation=")" +
           cda + R"("/>
  <xs:import namespace="http://www.w3.org/2000/09/xmldsig#" schemaLocation=")" +
           dsig + R"("/>
  <xs:complexType name="InfrastructureRoot">
    <xs:sequence>
      <xs:element name="realmCode" type="cda:CS" minOccurs="0" maxOccurs="unbounded"/>
      <xs:element name="typeId" type="cda:II" minOccurs="0"/>
      <xs:element name="templateId" type="cda:II" minOccurs="0" maxOccurs="unbounded"/>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="Reimburser">
    <xs:complexContent><xs:extension base="extPL:InfrastructureRoot">
      <xs:sequence><xs:element name="id" type="cda:II"/></xs:sequence>
      <xs:attribute name="classCode" type="cda:RoleClass" use="required" fixed="UNDWRT"/>
    </xs:extension></xs:complexContent>
  </xs:complexType>
  <xs:complexType name="BoundingParticipation">
    <xs:complexContent><xs:extension base="extPL:InfrastructureRoot">
      <xs:sequence><xs:element name="reimburser" type="extPL:Reimburser"/></xs:sequence>
      <xs:attribute name="typeCode" type="cda:cs" use="required" fixed="PART"/>
    </xs:extension></xs:complexContent>
  </xs:complexType>
  <xs:complexType name="ReimbursementRelatedContract">
    <xs:complexContent><xs:extension base="extPL:InfrastructureRoot">
      <xs:sequence>
        <xs:element name="id" type="cda:II"/>
        <xs:element name="bounding" type="extPL:BoundingParticipation"/>
      </xs:sequence>
      <xs:attribute name="classCode" type="cda:ActClass" use="required" fixed="CNTRCT"/>
      <xs:attribute name="moodCode" type="cda:ActMood" use="required" fixed="EVN"/>
    </xs:extension></xs:complexContent>
  </xs:complexType>
  <xs:complexType name="BoundedByParticipation">
    <xs:complexContent><xs:extension base="extPL:InfrastructureRoot">
      <xs:sequence>
        <xs:element name="reimbursementRelatedContract" type="extPL:ReimbursementRelatedContract"/>
      </xs:sequence>
      <xs:attribute name="typeCode" type="cda:cs" use="required" fixed="PART"/>
    </xs:extension></xs:complexContent>
  </xs:complexType>
  <xs:complexType name="ClinicalDocument">
    <xs:complexContent><xs:extension base="cda:POCD_MT000040.ClinicalDocument">
      <xs:sequence><xs:element ref="ds:Signature" minOccurs="0"/></xs:sequence>
    </xs:extension></xs:complexContent>
  </xs:complexType>
  <xs:complexType name="AssignedAuthor">
    <xs:complexContent><xs:extension base="cda:POCD_MT000040.AssignedAuthor">
      <xs:sequence><xs:element name="boundedBy" type="extPL:BoundedByParticipation" minOccurs="0"/></xs:sequence>
    </xs:extension></xs:complexContent>
  </xs:complexType>
</xs:schema>)";
}

// The schema of one extension level: the published set of r2, the subset
// written here for the others.
const XmlSchemaCheck& SchemaOf(const std::string& level)
{
    // The lock covers the lookup and the compilation, so two threads cannot fill the same entry at
    // once. Entries are never removed, and each schema sits behind its own pointer, so the
    // returned reference stays valid while other levels are added.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<XmlSchemaCheck>> compiled;
    std::lock_guard lock(mutex);
    // operator[] adds a null pointer for a level not asked for before, which is what the test
    // below looks for.
    std::unique_ptr<XmlSchemaCheck>& c = compiled[level];
    if (!c) {
        c = std::make_unique<XmlSchemaCheck>();
        if (level == "r2")
            c->CompileFile((fs::path(P1CdaSchemaDir()) / "extPL_r2.xsd").string());
        else
            c->CompileText(SubsetSchema(kExtPLBase + level));
    }
    return *c;
}

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

} // namespace

std::string P1CdaSchemaDir() { return (fs::path(QEL_SCHEMAS_DIR) / "p1" / "cda").string(); }

std::vector<std::string> ValidateP1Document(const std::string& xml)
{
    // "p1.xml" is only the name libxml2 gives the document; no such file is opened.
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "p1.xml", nullptr,
                                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc)
        return {"not well-formed"};
    xmlNode* root = xmlDocGetRootElement(doc.get());
    std::string level;
    // nsDef lists the declarations written on the root itself, so an extension namespace declared
    // deeper down is not seen. A default namespace has no prefix and is passed over. If the root
    // declares several levels, the last one counts.
    for (xmlNs* ns = root ? root->nsDef : nullptr; ns; ns = ns->next) {
        const std::string href = reinterpret_cast<const char*>(ns->href);
        if (ns->prefix && href.rfind(kExtPLBase, 0) == 0)
            level = href.substr(std::string(kExtPLBase).size());
    }
    // Also catches a root with no extension namespace, where level is still empty. Without this
    // test an unknown level such as r4 would reach SubsetSchema, which builds a schema for
    // whatever name it gets, and the document could pass.
    if (level != "r1" && level != "r2" && level != "r3")
        return {"no extension level of a published or written schema declared on the root"};
    return SchemaOf(level).ProblemsOfDocument(doc.get());
}

} // namespace qel::test
