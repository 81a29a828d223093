#pragma once
// Binding of the AP-KOLCE patient message 4.1 (root "komunikat", every
// element in the message namespace, which the root declares as its plain
// "xmlns"). Classes are declared children first; names follow the element
// names. The schedule message declares types of the same names of its own.
#include "QelXmlBindingDecl.h"

#include <string>

namespace qel::kolce_pac_v41 {

// Name matching and insert rules of the waiting-list messages.
XmlBindingConvention BindingConvention();

// The path of the message namespace after the payer's web address.
inline constexpr const char* kNamespacePath = "/ws/broker/kolce/pac/v4.1";

// "pac-dane": the personal names
class TXMLPacDane_common : public TXMLNode {
public:
    QEL_XML_TEXT(Imie, "imie")
    QEL_XML_TEXT(Imie2, "imie2")
    QEL_XML_TEXT(Nazwisko, "nazwisko")
    QEL_XML_TEXT(Nazwisko2, "nazwisko2")
};
using IXMLPacDane_common = TXMLPacDane_common;

// "pac-adres": one address
class TXMLPacAdres_common : public TXMLNode {
public:
    QEL_XML_TEXT(Panstwo, "panstwo")
    QEL_XML_TEXT(Kodpocztowy, "kod-pocztowy")
    QEL_XML_TEXT(Miejscowosc, "miejscowosc")
    QEL_XML_TEXT(Ulica, "ulica")
    QEL_XML_TEXT(Nrdomu, "nr-domu")
    QEL_XML_TEXT(Nrlok, "nr-lok")
    QEL_XML_TEXT(Teryt, "teryt")
};
using IXMLPacAdres_common = TXMLPacAdres_common;

// "pac-kontakt"
class TXMLPacKontakt_common : public TXMLNode {
public:
    QEL_XML_TEXT(Telefon, "telefon")
    QEL_XML_TEXT(Telefonuwagi, "telefon-uwagi")
    QEL_XML_TEXT(Email, "email")
};
using IXMLPacKontakt_common = TXMLPacKontakt_common;

// The common patient type: who is identified and how.
class TXMLPac_common : public TXMLNode {
public:
    QEL_XML_TEXT(Idpac, "id-pac")
    QEL_XML_TEXT(Osoba, "osoba")
    QEL_XML_TEXT(Typid, "typ-id")
    QEL_XML_TEXT(Idosoby, "id-osoby")
    QEL_XML_INT(Nrkolurodzdziecka, "nr-kol-urodz-dziecka")
};
using IXMLPac_common = TXMLPac_common;

// "komunikat/pac": the common patient type with its three children
class TXMLKomunikat_pac : public TXMLPac_common {
public:
    QEL_XML_CHILD(Pacdane, TXMLPacDane_common, "pac-dane")
    QEL_XML_CHILD(Pacadres, TXMLPacAdres_common, "pac-adres")
    QEL_XML_CHILD(Packontakt, TXMLPacKontakt_common, "pac-kontakt")
    void AfterConstruction() override {
        RegisterChildNode<TXMLPacDane_common>("pac-dane");
        RegisterChildNode<TXMLPacAdres_common>("pac-adres");
        RegisterChildNode<TXMLPacKontakt_common>("pac-kontakt");
    }
};
using IXMLKomunikat_pac = TXMLKomunikat_pac;

// "komunikat": the document element
class TXMLKomunikat : public TXMLNode {
public:
    QEL_XML_CHILD(Pac, TXMLKomunikat_pac, "pac")
    void AfterConstruction() override { RegisterChildNode<TXMLKomunikat_pac>("pac"); }
};
using IXMLKomunikat = TXMLKomunikat;

// Empties the document and starts a message: the root bound in no
// namespace, the message namespace written on it as its "xmlns".
TXMLKomunikat* NewKomunikat(TXMLDocument& doc, const std::string& namespaceURI);

} // namespace qel::kolce_pac_v41
