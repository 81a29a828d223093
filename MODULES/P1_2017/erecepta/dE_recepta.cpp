/*
 * Builds the XML text of one prescription item's document, or of the document cancelling it, from
 * the parties and datasets that the module's public pointers refer to. Both builders take the same
 * path: check the pointers, read the current item into a TP1_Recepta, stop on its errors, add the
 * header parts, then the body, and serialise the tree. Nodes are appended as the calls run, and
 * CDA fixes the sequence of header elements, so reordering calls changes the document.
 */
#include "dE_recepta.h"

#include "QelDates.h"
#include "QelErrors.h"

namespace qel {

namespace {

// A template, code system or dictionary of the platform.
std::string Oid(const std::string& tail) { return P1Root(P1Oid::PlatformRoot) + tail; }

// The author with the unit and the reimbursement block on its assignedAuthor.
void Autor(P1Node root, const TdmE_recepta& m, const std::string& templateRoot, const TP1_Recepta& r)
{
    const P1Node author = m.Lekarz->Author(root, templateRoot, r.FDataWyst, true);
    // The lookup finds the node that Author has just made; both calls below append to it, so
    // Author has to run first.
    const P1Node assigned = WezelWgSciezki(author, "assignedAuthor");
    m.Zaklad->RepresentedOrganization(assigned, *m.Lekarz, false);
    m.Firma->boundedBy(assigned, m.Zaklad, r.FPelnoplatne);
}

// "<caption>caption</caption>" followed by the text, as elements.
void AkapitZPodpisem(P1Node text, const std::string& caption, const std::string& value)
{
    P1Node p = text.AddChild("paragraph");
    p.AddChild("caption").SetText(caption);
    p.SetText(value);
}

} // namespace

TdmE_recepta::TdmE_recepta(const P1Context& context) : context_(context) {}

// Both builders dereference these six pointers without testing them again. Only null is caught
// here; placing the datasets on the right prescription and item is up to the caller.
void TdmE_recepta::Sprawdz() const
{
    if (!Firma || !Zaklad || !Lekarz || !Pacjent || !Naglowek || !Recepty)
        throw Error("Nie wczytano danych recepty i stron dokumentu P1");
}

std::string TdmE_recepta::DokumentPozycji()
{
    Sprawdz();
    const TP1_Recepta r(context_, *Naglowek, *Recepty, *Pacjent);
    // Raises before the tree is touched, so after bad data Recepta still holds the previous
    // document.
    r.WywalBledy();
    TP1_DokumentRecepty d(Recepta, *Firma, r);
    Pacjent->PatientRole(d.FRecordTarget, *Firma, true);
    P1Node root = d.ClinicalDocument();
    // The fully paid flag picks the author template here, and Autor passes the same flag on to
    // boundedBy.
    Autor(root, *this, Oid(r.FPelnoplatne ? ".13.10.2.82" : ".13.10.2.79"), r);
    DodajCustodian(root, Oid(".13.10.2.20"), nullptr);
    Lekarz->LegalAuthenticator(root, r.FDataWyst);
    d.CreateComponent();
    d.Title(*Firma, r);
    d.OdplatnoscLeku(r);
    d.SubstanceAdministration(*Firma, r);
    d.Consumable(r);
    d.DaneLeku(r, *Pacjent);
    d.Uprawnienia(*Firma, r, *Pacjent);
    return TekstDokumentuCDA(Recepta, kWersjaRecepty);
}

std::string TdmE_recepta::DokumentAnulowania()
{
    Sprawdz();
    const TP1_Recepta r(context_, *Naglowek, *Recepty, *Pacjent);
    r.WywalBledy();
    TP1_AnulowanieRecepty d(Anulowanie, *Firma, r, Dzis);
    Pacjent->PatientRole(d.FRecordTarget, *Firma, true);
    P1Node root = d.ClinicalDocument();
    Autor(root, *this, Oid(".13.10.2.4"), r);
    DodajCustodian(root, Oid(".13.10.2.5"), nullptr);
    Lekarz->LegalAuthenticator(root, r.FDataWyst);

    P1Node participant = root.AddChild("participant");
    participant.SetAttribute("typeCode", "IND");
    const std::string& platnik = Pacjent->Ubezp();
    // Any value but "X" is written as the payer's id under the NfzBranch root, e.g. "07"; "X"
    // gives an id and a code marked not applicable, with no template.
    if (platnik != "X") {
        DodajTemplateId(participant, Oid(".13.10.2.19"));
        P1Node entity = participant.AddChild("associatedEntity");
        entity.SetAttribute("classCode", "UNDWRT");
        UstawIdentyfikatorII(entity.AddChild("id"), P1Root(P1Oid::NfzBranch), platnik, "true");
    } else {
        P1Node entity = participant.AddChild("associatedEntity");
        entity.SetAttribute("classCode", "UNDWRT");
        entity.AddChild("id").SetAttribute("nullFlavor", "NA");
        entity.AddChild("code").SetAttribute("nullFlavor", "NA");
    }

    // RPLC marks this document as replacing the parent. With Id_podmiot "1.2.3" the parent's id
    // root is "1.2.3.2.1" and its set root "1.2.3.2.2", both with the item's number.
    P1Node related = root.AddChild("relatedDocument");
    related.SetAttribute("typeCode", "RPLC");
    DodajTemplateId(related, Oid(".13.10.2.46"));
    P1Node parent = related.AddChild("parentDocument");
    UstawIdentyfikatorII(parent.AddChild("id"), Firma->Id_podmiot() + ".2.1", r.FNumer, "true");
    UstawIdentyfikatorII(parent.AddChild("setId"), Firma->Id_podmiot() + ".2.2", r.FNumer, "");
    parent.AddChild("versionNumber").SetAttribute("value", "1");

    P1Node component = root.AddChild("component");
    DodajTemplateId(component, Oid(".13.10.2.47"));
    P1Node section = component.AddChild("structuredBody").AddChild("component").AddChild("section");
    DodajTemplateId(section, Oid(".13.10.3.27"));
    DodajWezelTekstowy(section, "title", "Dane dokumentu anulowanego");
    P1Node text = section.AddChild("text");
    text.AddChild("paragraph").SetText("Proszę o anulowanie dokumentu:");
    AkapitZPodpisem(text, "Tytuł:", " Recepta");
    AkapitZPodpisem(text, "Data wystawienia:", FormatDateTime("dd.mm.yyyy", r.FDataWyst));
    AkapitZPodpisem(text, "Identyfikator:", r.FNumer);
    return TekstDokumentuCDA(Anulowanie, kWersjaRecepty);
}

} // namespace qel
