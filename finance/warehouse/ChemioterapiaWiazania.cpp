/*
 * Binds loaded NFZ documents to typed roots for two kinds of list and tells the kinds apart. Both
 * lists share the root name "komunikat", so the name check alone cannot separate them; the kind is
 * read from the attributes of the bound root.
 */
#include "Chemioterapia.h"
#include "SlownikChemii.h"

#include "QelErrors.h"

namespace qel {
namespace {

void SprawdzKomunikat(TXMLDocument& doc)
{
    const std::string root = doc.DocumentElementLocalName();
    if (root != "komunikat")
        throw Error("Plik leków chemioterapii nie jest komunikatem NFZ (element główny: \"" + root + "\")");
}

} // namespace

SlownikChemii::TXMLKomunikatType* SlownikChemii::GetKomunikat(TXMLDocument& doc)
{
    SprawdzKomunikat(doc);
    return doc.GetDocBinding<TXMLKomunikatType>("komunikat");
}

Chemioterapia::TXMLKomunikatType* Chemioterapia::GetKomunikat(TXMLDocument& doc)
{
    SprawdzKomunikat(doc);
    return doc.GetDocBinding<TXMLKomunikatType>("komunikat");
}

bool SlownikChemii::SlownikGrupSubstancji(TXMLKomunikatType& komunikat)
{
    const std::string typ = komunikat.GetTyp();
    // Either "typ" will do, but the dictionary code must be "GRS" as well; it is read only once
    // "typ" has matched.
    return (typ == "CZS" || typ == "CZS-PUB") && komunikat.GetKod_slow() == "GRS";
}

bool Chemioterapia::ListaLekow(TXMLKomunikatType& komunikat)
{
    return komunikat.GetTyp() == "PRH";
}

} // namespace qel
