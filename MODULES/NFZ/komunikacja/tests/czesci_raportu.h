#pragma once
// What the service-report part tests share: the module over a fresh main
// database with its own parameters and variables, two query datasets, the
// tree saved as text, and a service-report document holding the parts under
// the elements they belong to, validated against the test schema of data/.
#include "dKomunikacjaNFZ.h"

#include "../../tests/message_schemas.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "oXML.h"
#include "support/RegisterDatabaseTest.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace czesci {

using namespace qel;

// The node written as the element `name` (its fields are the element's
// attributes), as text.
inline std::string Zapis(TQelXMLNode& node, const std::string& name)
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    // Polish letters as they are, not as character references.
    doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
    xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST name.c_str());
    xmlDocSetRootElement(doc, root);
    node.SaveToXMLNode(root);
    xmlBufferPtr buf = xmlBufferCreate();
    xmlNodeDump(buf, doc, root, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    xmlFreeDoc(doc);
    return out;
}

// A service report with one service set: the builders write into pacjent()
// and daneZestawu() (the referral), the document is saved with the payer's
// namespaces on its root.
class Raport {
public:
    TQelXMLNode& daneZestawu() { return komunikat_.NodeByName("zestaw-swiadczen").NodeByName("dane-zestawu"); }
    TQelXMLNode& pacjent() { return daneZestawu().NodeByName("pacjent"); }

    std::string Xml()
    {
        xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "komunikat");
        xmlDocSetRootElement(doc, root);
        xmlSetNs(root, xmlNewNs(root, BAD_CAST "www.csioz.gov.pl/xml/swd-platnik/1", nullptr));
        xmlNewNs(root, BAD_CAST "www.nfz.gov.pl/xml/swd-platnik/1", BAD_CAST "nfz");
        komunikat_.SaveToXMLNode(root);
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(doc, &text, &size, "UTF-8");
        std::string out(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
        xmlFree(text);
        xmlFreeDoc(doc);
        return out;
    }
    // The validator's messages; empty when the document is valid.
    std::string Bledy() { return messageschemas::SchemaErrors("czesci_raportu_test.xsd", Xml()); }

private:
    TQelXMLNode komunikat_;
};

class CzesciRaportu : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmKomunikacjaNFZ>(*system_, KomunikacjaNFZContext{&params_, &variables_});
        a_.SetProvider(system_->NewProvider());
        b_.SetProvider(system_->NewProvider());
    }
    void TearDown() override
    {
        for (TQelClientDataSet* ds : {&a_, &b_}) {
            ds->Close();
            TQelSqlProvider* p = static_cast<TQelSqlProvider*>(ds->Provider());
            ds->SetProvider(nullptr);
            system_->FreeProvider(p);
        }
        dm_.reset();
    }

    TQelParamList params_;
    TQelParamList variables_;
    std::unique_ptr<TdmKomunikacjaNFZ> dm_;
    TQelClientDataSet a_;
    TQelClientDataSet b_;
};

} // namespace czesci
