#pragma once
// Typed view of the XML signature ("Signature") that every ZUS document
// carries as the last child of its root: the element types of the
// XML-Signature core syntax, one set for the e-ZLA certificate and its
// annulment.
//
// The view serves reading a signed document; the signing service writes the
// whole element, and nothing builds or changes a signature through these
// classes. Every element lies in the XML-Signature namespace: the document
// root finds "Signature" there (ChildElementNS) and each class registers and
// finds its children in its own namespace, so they inherit it. Values are
// text kept exactly as in the document: base64 values and key parameters
// are neither decoded nor stripped of the line breaks and tabs of the
// layout. Wildcard content, "Manifest", "SignatureProperties" and the XAdES
// properties inside "Object" are reached only as generic nodes.
#include "ZUS_KEDU.h"

namespace qel::kedu {

inline constexpr const char* kXmlDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";
// The prefix a "Signature" created through a root takes.
inline constexpr const char* kXmlDsigPrefix = "ds";

// An item of a collection of plain text items ("XPath", "SPKISexp"): a
// plain node, its own class only so that an element of that name in
// another namespace is not taken for an item.
class TXMLDsTekstElementu : public TXMLNode {};

// A collection whose items are plain text elements: an item reads as its
// text (an empty item as ""), Add and Insert take the text of the new item.
class TXMLDsTekstyElementow : public TXMLNodeCollection {
public:
    std::string Items(int index) { return Nodes(index)->Text(); }
    TXMLNode* Add(const std::string& text) { return Insert(-1, text); }
    TXMLNode* Insert(int index, const std::string& text) {
        TXMLNode* item = AddItem(index);
        item->SetText(text);
        return item;
    }

protected:
    void UstawElementy(const char* tag) {
        SetItem<TXMLDsTekstElementu>(tag);
        TXMLNodeCollection::AfterConstruction();
    }
};

// "Transform": the attribute "Algorithm" and its "XPath" text items.
class TXMLTransformType_ds : public TXMLDsTekstyElementow {
public:
    QEL_XML_TEXT(Algorithm, "Algorithm")
    void AfterConstruction() override { UstawElementy("XPath"); }
};
using IXMLTransformType_ds = TXMLTransformType_ds;

// "Transforms": the list of its "Transform" items.
class TXMLTransformsType_ds : public TXMLNodeCollection {
public:
    QEL_XML_ITEMS(TXMLTransformType_ds)
    void AfterConstruction() override {
        SetItem<TXMLTransformType_ds>("Transform");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLTransformsType_ds = TXMLTransformsType_ds;

// "SPKIData": the list of its "SPKISexp" text items.
class TXMLSPKIDataType_ds : public TXMLDsTekstyElementow {
public:
    void AfterConstruction() override { UstawElementy("SPKISexp"); }
};
using IXMLSPKIDataType_ds = TXMLSPKIDataType_ds;
class TXMLSPKIDataType_dsList : public TXMLBindingList<TXMLSPKIDataType_ds> {};
using IXMLSPKIDataType_dsList = TXMLSPKIDataType_dsList;

// "CanonicalizationMethod"
class TXMLCanonicalizationMethodType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Algorithm, "Algorithm")
};
using IXMLCanonicalizationMethodType_ds = TXMLCanonicalizationMethodType_ds;

// "SignatureMethod": "HMACOutputLength" is a signed 32-bit number.
class TXMLSignatureMethodType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Algorithm, "Algorithm")
    QEL_XML_INT_CHILD(HMACOutputLength, "HMACOutputLength")
};
using IXMLSignatureMethodType_ds = TXMLSignatureMethodType_ds;

// "DigestMethod"
class TXMLDigestMethodType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Algorithm, "Algorithm")
};
using IXMLDigestMethodType_ds = TXMLDigestMethodType_ds;

// "Reference"
class TXMLReferenceType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_TEXT(URI, "URI")
    QEL_XML_TEXT(Type, "Type")
    QEL_XML_CHILD(Transforms, TXMLTransformsType_ds, "Transforms")
    QEL_XML_CHILD(DigestMethod, TXMLDigestMethodType_ds, "DigestMethod")
    QEL_XML_TEXT_CHILD(DigestValue, "DigestValue")
    void AfterConstruction() override {
        RegisterChildNode<TXMLTransformsType_ds>("Transforms");
        RegisterChildNode<TXMLDigestMethodType_ds>("DigestMethod");
        TXMLNode::AfterConstruction();
    }
};
using IXMLReferenceType_ds = TXMLReferenceType_ds;
class TXMLReferenceType_dsList : public TXMLBindingList<TXMLReferenceType_ds> {};
using IXMLReferenceType_dsList = TXMLReferenceType_dsList;

// "SignedInfo"
class TXMLSignedInfoType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_CHILD(CanonicalizationMethod, TXMLCanonicalizationMethodType_ds, "CanonicalizationMethod")
    QEL_XML_CHILD(SignatureMethod, TXMLSignatureMethodType_ds, "SignatureMethod")
    QEL_XML_LIST(Reference, TXMLReferenceType_dsList, FReference)
    void AfterConstruction() override {
        RegisterChildNode<TXMLCanonicalizationMethodType_ds>("CanonicalizationMethod");
        RegisterChildNode<TXMLSignatureMethodType_ds>("SignatureMethod");
        RegisterChildNode<TXMLReferenceType_ds>("Reference");
        FReference = CreateCollection<TXMLReferenceType_dsList>("Reference");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLReferenceType_dsList* FReference = nullptr;
};
using IXMLSignedInfoType_ds = TXMLSignedInfoType_ds;

// "SignatureValue": the value is the element's own text (generic node text).
class TXMLSignatureValueType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
};
using IXMLSignatureValueType_ds = TXMLSignatureValueType_ds;

// "DSAKeyValue"
class TXMLDSAKeyValueType_ds : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P, "P")
    QEL_XML_TEXT_CHILD(Q, "Q")
    QEL_XML_TEXT_CHILD(G, "G")
    QEL_XML_TEXT_CHILD(Y, "Y")
    QEL_XML_TEXT_CHILD(J, "J")
    QEL_XML_TEXT_CHILD(Seed, "Seed")
    QEL_XML_TEXT_CHILD(PgenCounter, "PgenCounter")
};
using IXMLDSAKeyValueType_ds = TXMLDSAKeyValueType_ds;

// "RSAKeyValue"
class TXMLRSAKeyValueType_ds : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(Modulus, "Modulus")
    QEL_XML_TEXT_CHILD(Exponent, "Exponent")
};
using IXMLRSAKeyValueType_ds = TXMLRSAKeyValueType_ds;

// "KeyValue": the choice of the syntax as two single children.
class TXMLKeyValueType_ds : public TXMLNode {
public:
    QEL_XML_CHILD(DSAKeyValue, TXMLDSAKeyValueType_ds, "DSAKeyValue")
    QEL_XML_CHILD(RSAKeyValue, TXMLRSAKeyValueType_ds, "RSAKeyValue")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDSAKeyValueType_ds>("DSAKeyValue");
        RegisterChildNode<TXMLRSAKeyValueType_ds>("RSAKeyValue");
        TXMLNode::AfterConstruction();
    }
};
using IXMLKeyValueType_ds = TXMLKeyValueType_ds;
class TXMLKeyValueType_dsList : public TXMLBindingList<TXMLKeyValueType_ds> {};
using IXMLKeyValueType_dsList = TXMLKeyValueType_dsList;

// "RetrievalMethod"
class TXMLRetrievalMethodType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(URI, "URI")
    QEL_XML_TEXT(Type, "Type")
    QEL_XML_CHILD(Transforms, TXMLTransformsType_ds, "Transforms")
    void AfterConstruction() override {
        RegisterChildNode<TXMLTransformsType_ds>("Transforms");
        TXMLNode::AfterConstruction();
    }
};
using IXMLRetrievalMethodType_ds = TXMLRetrievalMethodType_ds;
class TXMLRetrievalMethodType_dsList : public TXMLBindingList<TXMLRetrievalMethodType_ds> {};
using IXMLRetrievalMethodType_dsList = TXMLRetrievalMethodType_dsList;

// "X509IssuerSerial": the serial number is its decimal text, of any length.
class TXMLX509IssuerSerialType_ds : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(X509IssuerName, "X509IssuerName")
    QEL_XML_TEXT_CHILD(X509SerialNumber, "X509SerialNumber")
};
using IXMLX509IssuerSerialType_ds = TXMLX509IssuerSerialType_ds;
class TXMLX509IssuerSerialType_dsList : public TXMLBindingList<TXMLX509IssuerSerialType_ds> {};
using IXMLX509IssuerSerialType_dsList = TXMLX509IssuerSerialType_dsList;

// "X509Data": the repeated choice of the syntax as five lists, one per kind.
class TXMLX509DataType_ds : public TXMLNode {
public:
    QEL_XML_LIST(X509IssuerSerial, TXMLX509IssuerSerialType_dsList, FX509IssuerSerial)
    QEL_XML_LIST(X509SKI, TXMLBase64BinaryList, FX509SKI)
    QEL_XML_LIST(X509SubjectName, TXMLString_List, FX509SubjectName)
    QEL_XML_LIST(X509Certificate, TXMLBase64BinaryList, FX509Certificate)
    QEL_XML_LIST(X509CRL, TXMLBase64BinaryList, FX509CRL)
    void AfterConstruction() override {
        RegisterChildNode<TXMLX509IssuerSerialType_ds>("X509IssuerSerial");
        FX509IssuerSerial = CreateCollection<TXMLX509IssuerSerialType_dsList>("X509IssuerSerial");
        FX509SKI = CreateCollection<TXMLBase64BinaryList>("X509SKI");
        FX509SubjectName = CreateCollection<TXMLString_List>("X509SubjectName");
        FX509Certificate = CreateCollection<TXMLBase64BinaryList>("X509Certificate");
        FX509CRL = CreateCollection<TXMLBase64BinaryList>("X509CRL");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLX509IssuerSerialType_dsList* FX509IssuerSerial = nullptr;
    TXMLBase64BinaryList* FX509SKI = nullptr;
    TXMLString_List* FX509SubjectName = nullptr;
    TXMLBase64BinaryList* FX509Certificate = nullptr;
    TXMLBase64BinaryList* FX509CRL = nullptr;
};
using IXMLX509DataType_ds = TXMLX509DataType_ds;
class TXMLX509DataType_dsList : public TXMLBindingList<TXMLX509DataType_ds> {};
using IXMLX509DataType_dsList = TXMLX509DataType_dsList;

// "PGPData": the two forms of the syntax as two text children.
class TXMLPGPDataType_ds : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(PGPKeyID, "PGPKeyID")
    QEL_XML_TEXT_CHILD(PGPKeyPacket, "PGPKeyPacket")
};
using IXMLPGPDataType_ds = TXMLPGPDataType_ds;
class TXMLPGPDataType_dsList : public TXMLBindingList<TXMLPGPDataType_ds> {};
using IXMLPGPDataType_dsList = TXMLPGPDataType_dsList;

// "KeyInfo": the repeated choice of the syntax as seven lists, one per kind,
// each seeing only the children of its own name.
class TXMLKeyInfoType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_LIST(KeyName, TXMLString_List, FKeyName)
    QEL_XML_LIST(KeyValue, TXMLKeyValueType_dsList, FKeyValue)
    QEL_XML_LIST(RetrievalMethod, TXMLRetrievalMethodType_dsList, FRetrievalMethod)
    QEL_XML_LIST(X509Data, TXMLX509DataType_dsList, FX509Data)
    QEL_XML_LIST(PGPData, TXMLPGPDataType_dsList, FPGPData)
    QEL_XML_LIST(SPKIData, TXMLSPKIDataType_dsList, FSPKIData)
    QEL_XML_LIST(MgmtData, TXMLString_List, FMgmtData)
    void AfterConstruction() override {
        RegisterChildNode<TXMLKeyValueType_ds>("KeyValue");
        RegisterChildNode<TXMLRetrievalMethodType_ds>("RetrievalMethod");
        RegisterChildNode<TXMLX509DataType_ds>("X509Data");
        RegisterChildNode<TXMLPGPDataType_ds>("PGPData");
        RegisterChildNode<TXMLSPKIDataType_ds>("SPKIData");
        FKeyName = CreateCollection<TXMLString_List>("KeyName");
        FKeyValue = CreateCollection<TXMLKeyValueType_dsList>("KeyValue");
        FRetrievalMethod = CreateCollection<TXMLRetrievalMethodType_dsList>("RetrievalMethod");
        FX509Data = CreateCollection<TXMLX509DataType_dsList>("X509Data");
        FPGPData = CreateCollection<TXMLPGPDataType_dsList>("PGPData");
        FSPKIData = CreateCollection<TXMLSPKIDataType_dsList>("SPKIData");
        FMgmtData = CreateCollection<TXMLString_List>("MgmtData");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLString_List* FKeyName = nullptr;
    TXMLKeyValueType_dsList* FKeyValue = nullptr;
    TXMLRetrievalMethodType_dsList* FRetrievalMethod = nullptr;
    TXMLX509DataType_dsList* FX509Data = nullptr;
    TXMLPGPDataType_dsList* FPGPData = nullptr;
    TXMLSPKIDataType_dsList* FSPKIData = nullptr;
    TXMLString_List* FMgmtData = nullptr;
};
using IXMLKeyInfoType_ds = TXMLKeyInfoType_ds;

// "Object": its content (the XAdES qualifying properties) is generic nodes.
class TXMLObjectType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_TEXT(MimeType, "MimeType")
    QEL_XML_TEXT(Encoding, "Encoding")
};
using IXMLObjectType_ds = TXMLObjectType_ds;
class TXMLObjectType_dsList : public TXMLBindingList<TXMLObjectType_ds> {};
using IXMLObjectType_dsList = TXMLObjectType_dsList;

// "Signature"
class TXMLSignatureType_ds : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_CHILD(SignedInfo, TXMLSignedInfoType_ds, "SignedInfo")
    QEL_XML_CHILD(SignatureValue, TXMLSignatureValueType_ds, "SignatureValue")
    QEL_XML_CHILD(KeyInfo, TXMLKeyInfoType_ds, "KeyInfo")
    QEL_XML_LIST(Object, TXMLObjectType_dsList, FObject)
    void AfterConstruction() override {
        RegisterChildNode<TXMLSignedInfoType_ds>("SignedInfo");
        RegisterChildNode<TXMLSignatureValueType_ds>("SignatureValue");
        RegisterChildNode<TXMLKeyInfoType_ds>("KeyInfo");
        RegisterChildNode<TXMLObjectType_ds>("Object");
        FObject = CreateCollection<TXMLObjectType_dsList>("Object");
        TXMLNode::AfterConstruction();
    }

private:
    TXMLObjectType_dsList* FObject = nullptr;
};
using IXMLSignatureType_ds = TXMLSignatureType_ds;

} // namespace qel::kedu
