/*
 * Maps a signature element onto nested node classes, so a caller walks from PodpisDokumentu down
 * through the signed info, its references and the key data. Classes with structured children name
 * the child classes in AfterConstruction, and repeated children get list objects held in members
 * that are null until then. Leaf classes are declared before the classes that hold them, because
 * the macros and templates name the child types. No digest or signature value is computed or
 * compared here, so reading a signature does not verify it.
 */
#pragma once
// The typed tree of the enveloped XML signature ("Signature" of the W3C
// 2000/09 namespace) that ends the device order and its cancellation. The
// signing service writes the element into the signed text; nothing in the
// system writes through these classes: they read a signed document back.
// Base64 values stay their text; "X509SerialNumber" is held as text (real
// serial numbers exceed 32 bits), "HMACOutputLength" as a 32-bit integer.
#include "QelXmlBindingDecl.h"

namespace qel::podpis_zpo {

// An identifier compared as text, not an address to fetch; the closing "#" belongs to it, and
// without it the signature element would not match.
inline constexpr const char* kDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";

// Repeated text children.
class TXMLBase64BinaryList : public TXMLValueList {};
using IXMLBase64BinaryList = TXMLBase64BinaryList;
// Adds nothing to its base; the separate type only tells plain text from the Base64 list above,
// which does not decode its values either.
class TXMLString_List : public TXMLValueList {};
using IXMLString_List = TXMLString_List;

// Pastes the names as written: TXMLReferenceType_dsig gives the class TXMLReferenceType_dsigList
// and the alias ITXMLReferenceType_dsigList. The argument must therefore be a bare class name,
// without a namespace. The body ends in its own semicolon, so the uses below carry none.
#define QEL_DSIG_LIST(Item)                                                   \
    class Item##List : public TXMLBindingList<Item> {};                       \
    using I##Item##List = Item##List;

// The algorithm is a URI held as text. SignedInfo has to be canonicalized by it before the
// signature value is checked, since the signature covers those bytes and not the element as it was
// typed.
class TXMLCanonicalizationMethodType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT(Algorithm, "Algorithm")
};
using IXMLCanonicalizationMethodType_dsig = TXMLCanonicalizationMethodType_dsig;

// HMACOutputLength has a meaning only for HMAC algorithms; signatures made with a certificate's
// key do not carry it.
class TXMLSignatureMethodType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT(Algorithm, "Algorithm")
    QEL_XML_INT_CHILD(HMACOutputLength, "HMACOutputLength")
};
using IXMLSignatureMethodType_dsig = TXMLSignatureMethodType_dsig;

// "Transform": its "XPath" children are text items.
class TXMLTransformType_dsig : public TXMLNodeCollection {
public:
    std::string GetAlgorithm() { return ReadText("Algorithm"); }
    // Returns the text of the item, while Add and Insert return its node; the accessors are
    // written out because the items have no class of their own.
    std::string Items(int index) { return ValueAt(index); }
    void SetAlgorithm(const std::string& value) { WriteText("Algorithm", value); }
    TXMLNode* Add(const std::string& text) { return AddValue(text); }
    TXMLNode* Insert(int index, const std::string& text) { return InsertValue(index, text); }
    void AfterConstruction() override {
        // The item name and class are set before the base's AfterConstruction runs, and the other
        // collections keep this order too. Child elements with names other than "XPath" are not
        // declared as items.
        SetItem<TXMLNode>("XPath");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLTransformType_dsig = TXMLTransformType_dsig;

// "Transforms": its "Transform" children are the items.
class TXMLTransformsType_dsig : public TXMLNodeCollection {
public:
    // Item order matters: each transform works on the output of the one before it, so swapping two
    // of them changes the bytes that are digested.
    QEL_XML_ITEMS(TXMLTransformType_dsig)
    void AfterConstruction() override {
        SetItem<TXMLTransformType_dsig>("Transform");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLTransformsType_dsig = TXMLTransformsType_dsig;

// Names the hash for one reference only; two references of the same signature may use different
// ones, so read it again for each.
class TXMLDigestMethodType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT(Algorithm, "Algorithm")
};
using IXMLDigestMethodType_dsig = TXMLDigestMethodType_dsig;

class TXMLReferenceType_dsig : public TXMLNode {
public:
    // The attributes and DigestValue are plain text and need no registration; just the two
    // structured children are registered below. DigestValue is Base64, so decode it before
    // comparing it with a computed digest.
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_TEXT(URI, "URI")
    QEL_XML_TEXT(Type, "Type")
    QEL_XML_CHILD(Transforms, TXMLTransformsType_dsig, "Transforms")
    QEL_XML_CHILD(DigestMethod, TXMLDigestMethodType_dsig, "DigestMethod")
    QEL_XML_TEXT_CHILD(DigestValue, "DigestValue")
    void AfterConstruction() override {
        RegisterChildNode<TXMLTransformsType_dsig>("Transforms");
        RegisterChildNode<TXMLDigestMethodType_dsig>("DigestMethod");
    }
};
using IXMLReferenceType_dsig = TXMLReferenceType_dsig;
// Must stand after the item class and before TXMLSignedInfoType_dsig, which names the generated
// list type.
QEL_DSIG_LIST(TXMLReferenceType_dsig)

class TXMLSignedInfoType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_CHILD(CanonicalizationMethod, TXMLCanonicalizationMethodType_dsig, "CanonicalizationMethod")
    QEL_XML_CHILD(SignatureMethod, TXMLSignatureMethodType_dsig, "SignatureMethod")
    QEL_XML_LIST(Reference, TXMLReferenceType_dsigList, FReference)
    void AfterConstruction() override {
        RegisterChildNode<TXMLCanonicalizationMethodType_dsig>("CanonicalizationMethod");
        RegisterChildNode<TXMLSignatureMethodType_dsig>("SignatureMethod");
        // Reference is registered as a class and also gets a list: the registration gives the type
        // of one element, the collection gathers the repeated ones under the same name.
        RegisterChildNode<TXMLReferenceType_dsig>("Reference");
        FReference = CreateCollection<TXMLReferenceType_dsigList>("Reference");
    }

private:
    // Set once in AfterConstruction and not deleted by this class; the same holds for the list
    // pointers of the other classes here.
    TXMLReferenceType_dsigList* FReference = nullptr;
};
using IXMLSignedInfoType_dsig = TXMLSignedInfoType_dsig;

// The value is the element's own text.
class TXMLSignatureValueType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
};
using IXMLSignatureValueType_dsig = TXMLSignatureValueType_dsig;

// All values are separate text children, so none needs a registered class. Nothing here checks
// which of them are present together.
class TXMLDSAKeyValueType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(P, "P")
    QEL_XML_TEXT_CHILD(Q, "Q")
    QEL_XML_TEXT_CHILD(G, "G")
    QEL_XML_TEXT_CHILD(Y, "Y")
    QEL_XML_TEXT_CHILD(J, "J")
    QEL_XML_TEXT_CHILD(Seed, "Seed")
    QEL_XML_TEXT_CHILD(PgenCounter, "PgenCounter")
};
using IXMLDSAKeyValueType_dsig = TXMLDSAKeyValueType_dsig;

// Both numbers are Base64 of big-endian bytes, not decimal text: an exponent of 65537 reads as
// "AQAB".
class TXMLRSAKeyValueType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT_CHILD(Modulus, "Modulus")
    QEL_XML_TEXT_CHILD(Exponent, "Exponent")
};
using IXMLRSAKeyValueType_dsig = TXMLRSAKeyValueType_dsig;

class TXMLKeyValueType_dsig : public TXMLNode {
public:
    // Both kinds of key are registered, though one KeyValue describes a single key; a reader has
    // to find out which child is there before using its values.
    QEL_XML_CHILD(DSAKeyValue, TXMLDSAKeyValueType_dsig, "DSAKeyValue")
    QEL_XML_CHILD(RSAKeyValue, TXMLRSAKeyValueType_dsig, "RSAKeyValue")
    void AfterConstruction() override {
        RegisterChildNode<TXMLDSAKeyValueType_dsig>("DSAKeyValue");
        RegisterChildNode<TXMLRSAKeyValueType_dsig>("RSAKeyValue");
    }
};
using IXMLKeyValueType_dsig = TXMLKeyValueType_dsig;
QEL_DSIG_LIST(TXMLKeyValueType_dsig)

class TXMLRetrievalMethodType_dsig : public TXMLNode {
public:
    // Points to key data kept elsewhere; the class holds just the reference and its transforms,
    // and fetches nothing.
    QEL_XML_TEXT(URI, "URI")
    QEL_XML_TEXT(Type, "Type")
    QEL_XML_CHILD(Transforms, TXMLTransformsType_dsig, "Transforms")
    void AfterConstruction() override { RegisterChildNode<TXMLTransformsType_dsig>("Transforms"); }
};
using IXMLRetrievalMethodType_dsig = TXMLRetrievalMethodType_dsig;
QEL_DSIG_LIST(TXMLRetrievalMethodType_dsig)

class TXMLX509IssuerSerialType_dsig : public TXMLNode {
public:
    // Issuer and serial number identify a certificate only together, since serial numbers are
    // unique within one issuer. Being text, "007" and "7" differ unless the caller compares them
    // as numbers.
    QEL_XML_TEXT_CHILD(X509IssuerName, "X509IssuerName")
    QEL_XML_TEXT_CHILD(X509SerialNumber, "X509SerialNumber")
};
using IXMLX509IssuerSerialType_dsig = TXMLX509IssuerSerialType_dsig;
QEL_DSIG_LIST(TXMLX509IssuerSerialType_dsig)

class TXMLX509DataType_dsig : public TXMLNode {
public:
    // The five lists are independent and their indexes do not pair up: with one X509IssuerSerial
    // and three X509Certificate elements, certificate 2 has no issuer entry at index 2.
    QEL_XML_LIST(X509IssuerSerial, TXMLX509IssuerSerialType_dsigList, FX509IssuerSerial)
    QEL_XML_LIST(X509SKI, TXMLBase64BinaryList, FX509SKI)
    QEL_XML_LIST(X509SubjectName, TXMLString_List, FX509SubjectName)
    QEL_XML_LIST(X509Certificate, TXMLBase64BinaryList, FX509Certificate)
    QEL_XML_LIST(X509CRL, TXMLBase64BinaryList, FX509CRL)
    void AfterConstruction() override {
        RegisterChildNode<TXMLX509IssuerSerialType_dsig>("X509IssuerSerial");
        FX509IssuerSerial = CreateCollection<TXMLX509IssuerSerialType_dsigList>("X509IssuerSerial");
        // Text lists are created without RegisterChildNode, unlike X509IssuerSerial above, whose
        // items have a class of their own.
        FX509SKI = CreateCollection<TXMLBase64BinaryList>("X509SKI");
        FX509SubjectName = CreateCollection<TXMLString_List>("X509SubjectName");
        FX509Certificate = CreateCollection<TXMLBase64BinaryList>("X509Certificate");
        FX509CRL = CreateCollection<TXMLBase64BinaryList>("X509CRL");
    }

private:
    TXMLX509IssuerSerialType_dsigList* FX509IssuerSerial = nullptr;
    TXMLBase64BinaryList* FX509SKI = nullptr;
    TXMLString_List* FX509SubjectName = nullptr;
    TXMLBase64BinaryList* FX509Certificate = nullptr;
    TXMLBase64BinaryList* FX509CRL = nullptr;
};
using IXMLX509DataType_dsig = TXMLX509DataType_dsig;
QEL_DSIG_LIST(TXMLX509DataType_dsig)

class TXMLPGPDataType_dsig : public TXMLNode {
public:
    // Both values stay Base64 text; the key packet is not parsed.
    QEL_XML_TEXT_CHILD(PGPKeyID, "PGPKeyID")
    QEL_XML_TEXT_CHILD(PGPKeyPacket, "PGPKeyPacket")
};
using IXMLPGPDataType_dsig = TXMLPGPDataType_dsig;
QEL_DSIG_LIST(TXMLPGPDataType_dsig)

// "SPKIData": its "SPKISexp" children are text items.
class TXMLSPKIDataType_dsig : public TXMLNodeCollection {
public:
    std::string Items(int index) { return ValueAt(index); }
    TXMLNode* Add(const std::string& text) { return AddValue(text); }
    TXMLNode* Insert(int index, const std::string& text) { return InsertValue(index, text); }
    void AfterConstruction() override {
        // Items are bound as plain TXMLNode, which is enough because each one is read only through
        // its text.
        SetItem<TXMLNode>("SPKISexp");
        TXMLNodeCollection::AfterConstruction();
    }
};
using IXMLSPKIDataType_dsig = TXMLSPKIDataType_dsig;
QEL_DSIG_LIST(TXMLSPKIDataType_dsig)

class TXMLKeyInfoType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_LIST(KeyName, TXMLString_List, FKeyName)
    QEL_XML_LIST(KeyValue, TXMLKeyValueType_dsigList, FKeyValue)
    QEL_XML_LIST(RetrievalMethod, TXMLRetrievalMethodType_dsigList, FRetrievalMethod)
    QEL_XML_LIST(X509Data, TXMLX509DataType_dsigList, FX509Data)
    QEL_XML_LIST(PGPData, TXMLPGPDataType_dsigList, FPGPData)
    QEL_XML_LIST(SPKIData, TXMLSPKIDataType_dsigList, FSPKIData)
    QEL_XML_LIST(MgmtData, TXMLString_List, FMgmtData)
    void AfterConstruction() override {
        // The five structured kinds are registered before the collections of the same names are
        // created. A new structured kind needs both steps, a list member and an accessor; KeyName
        // and MgmtData are text and need no registration.
        RegisterChildNode<TXMLKeyValueType_dsig>("KeyValue");
        RegisterChildNode<TXMLRetrievalMethodType_dsig>("RetrievalMethod");
        RegisterChildNode<TXMLX509DataType_dsig>("X509Data");
        RegisterChildNode<TXMLPGPDataType_dsig>("PGPData");
        RegisterChildNode<TXMLSPKIDataType_dsig>("SPKIData");
        FKeyName = CreateCollection<TXMLString_List>("KeyName");
        FKeyValue = CreateCollection<TXMLKeyValueType_dsigList>("KeyValue");
        FRetrievalMethod = CreateCollection<TXMLRetrievalMethodType_dsigList>("RetrievalMethod");
        FX509Data = CreateCollection<TXMLX509DataType_dsigList>("X509Data");
        FPGPData = CreateCollection<TXMLPGPDataType_dsigList>("PGPData");
        FSPKIData = CreateCollection<TXMLSPKIDataType_dsigList>("SPKIData");
        FMgmtData = CreateCollection<TXMLString_List>("MgmtData");
    }

private:
    TXMLString_List* FKeyName = nullptr;
    TXMLKeyValueType_dsigList* FKeyValue = nullptr;
    TXMLRetrievalMethodType_dsigList* FRetrievalMethod = nullptr;
    TXMLX509DataType_dsigList* FX509Data = nullptr;
    TXMLPGPDataType_dsigList* FPGPData = nullptr;
    TXMLSPKIDataType_dsigList* FSPKIData = nullptr;
    TXMLString_List* FMgmtData = nullptr;
};
using IXMLKeyInfoType_dsig = TXMLKeyInfoType_dsig;

// Its content is not bound.
class TXMLObjectType_dsig : public TXMLNode {
public:
    // These attributes only describe the content; Encoding is not applied to it by this class.
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_TEXT(MimeType, "MimeType")
    QEL_XML_TEXT(Encoding, "Encoding")
};
using IXMLObjectType_dsig = TXMLObjectType_dsig;
QEL_DSIG_LIST(TXMLObjectType_dsig)

class TXMLSignatureType_dsig : public TXMLNode {
public:
    QEL_XML_TEXT(Id, "Id")
    QEL_XML_CHILD(SignedInfo, TXMLSignedInfoType_dsig, "SignedInfo")
    QEL_XML_CHILD(SignatureValue, TXMLSignatureValueType_dsig, "SignatureValue")
    QEL_XML_CHILD(KeyInfo, TXMLKeyInfoType_dsig, "KeyInfo")
    QEL_XML_LIST(Object, TXMLObjectType_dsigList, FObject)
    void AfterConstruction() override {
        // Names must match the element names exactly as the accessors above spell them, since both
        // sides refer to the child by that string.
        RegisterChildNode<TXMLSignedInfoType_dsig>("SignedInfo");
        RegisterChildNode<TXMLSignatureValueType_dsig>("SignatureValue");
        RegisterChildNode<TXMLKeyInfoType_dsig>("KeyInfo");
        RegisterChildNode<TXMLObjectType_dsig>("Object");
        // Object may occur more than once, so it gets a list, while the three children registered
        // before it are reached as single nodes.
        FObject = CreateCollection<TXMLObjectType_dsigList>("Object");
    }

private:
    TXMLObjectType_dsigList* FObject = nullptr;
};
using IXMLSignatureType_dsig = TXMLSignatureType_dsig;

#undef QEL_DSIG_LIST

// The root's "Signature" child, in the signature's own namespace whatever
// the document's is; registered on the root by each document's binding.
template <class Root>
TXMLSignatureType_dsig* PodpisDokumentu(Root* root) {
    // The lookup names the signature's namespace explicitly, because the element would not be
    // found under the document's own. The word "template" is required since the type of root
    // depends on the parameter; without it the "<" after As would be parsed as a comparison.
    return root->ChildElementNS("Signature", kDsigNamespace, "")->template As<TXMLSignatureType_dsig>();
}

} // namespace qel::podpis_zpo
