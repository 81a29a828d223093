// The ebXML Registry 3.0 metadata of an IHE XDS.b submission of one
// document: the document entry, the submission set with its
// classification, and the membership association. Elements are written in
// the order of the published ebRIM 3.0 schema (slots first, then name,
// description, version, classifications, external identifiers).
#include "dEDM.h"

#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "QelDateTime.h"
#include "QelXmlText.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace qel::p1 {

namespace {

// The ebRIM 3.0 namespace; the metadata elements of the submission belong to it, whether written
// with the prefix or without.
constexpr const char* kRim = "urn:oasis:names:tc:ebxml-regrep:xsd:rim:3.0";

// One builder call: the element under a holder that binds "rim" (and the
// default namespace) the way the ITI-41 request does, so the element's text
// carries no declaration; ids numbered from 1.
class Metadane {
public:
    explicit Metadane(const char* przedrostekId) : przedrostek_(przedrostekId)
    {
        P1Node w = d_.CreateDocumentElement("w");
        w.SetAttribute("xmlns", kRim);
        w.SetAttribute("xmlns:rim", kRim);
        // Has to follow the two xmlns attributes: the null prefix asks libxml2 for the default
        // namespace in scope at the holder, and the holder itself is put into it.
        xmlSetNs(w.Handle(), xmlSearchNs(d_.Handle(), w.Handle(), nullptr));
        wezel_ = w;
    }
    P1Node Korzen(const std::string& nazwa) { return wezel_.AddChild(nazwa); }
    // The counter is raised before use, so a builder made with "EO_ID_" gives "EO_ID_1" first. Ids
    // are unique only within one builder; the document entry and the package use different
    // prefixes because their texts end up in the same submission.
    std::string NoweId() { return przedrostek_ + std::to_string(++n_); }

    // Writes one rim:Value per entry, in the order of the vector. An empty string still produces a
    // value element, so callers that want no slot at all must skip the call.
    static void Slot(P1Node rodzic, const std::string& nazwa, const std::vector<std::string>& wartosci)
    {
        P1Node s = rodzic.AddChild("rim:Slot");
        s.SetAttribute("name", nazwa);
        P1Node lista = s.AddChild("rim:ValueList");
        for (const std::string& w : wartosci)
            lista.AddChild("rim:Value").SetText(w);
    }
    static void Nazwa(P1Node rodzic, const std::string& tekst)
    {
        rodzic.AddChild("rim:Name").AddChild("rim:LocalizedString").SetAttribute("value", tekst);
    }
    // A classification; a coded one (scheme name given) carries the slot
    // "codingScheme" and the code's name.
    P1Node Klasyfikacja(P1Node rodzic, const std::string& schemat, const std::string& obiekt,
                        const std::string& reprezentacja)
    {
        P1Node k = rodzic.AddChild("rim:Classification");
        k.SetAttribute("classificationScheme", schemat);
        k.SetAttribute("classifiedObject", obiekt);
        // Classifications and external identifiers draw from the same counter, so the order of the
        // calls decides which id each element gets.
        k.SetAttribute("id", NoweId());
        k.SetAttribute("nodeRepresentation", reprezentacja);
        k.SetAttribute("objectType", ihe::kTypKlasyfikacji);
        return k;
    }
    // The slot is added before the name because the schema fixes the order of the children.
    void Kod(P1Node rodzic, const std::string& schemat, const std::string& obiekt, const std::string& kod,
             const std::string& system, const std::string& nazwa)
    {
        P1Node k = Klasyfikacja(rodzic, schemat, obiekt, kod);
        Slot(k, "codingScheme", {system});
        Nazwa(k, nazwa);
    }
    // The value of obiekt must equal the id attribute of the element that holds the identifier,
    // since registryObject points back to it.
    void Identyfikator(P1Node rodzic, const std::string& schemat, const std::string& obiekt,
                       const std::string& wartosc, const std::string& nazwa)
    {
        P1Node e = rodzic.AddChild("rim:ExternalIdentifier");
        e.SetAttribute("id", NoweId());
        e.SetAttribute("identificationScheme", schemat);
        e.SetAttribute("objectType", ihe::kTypIdentyfikatora);
        e.SetAttribute("registryObject", obiekt);
        e.SetAttribute("value", wartosc);
        Nazwa(e, nazwa);
    }
    // Dumps the node alone, with no indentation. libxml2 writes only declarations made on the
    // dumped node or below it, so those of the holder stay out of the text. The content is copied
    // into the string before the buffer is freed.
    static std::string Tekst(P1Node n)
    {
        xmlBuffer* b = xmlBufferCreate();
        xmlNodeDump(b, n.Handle()->doc, n.Handle(), 0, 0);
        std::string out(reinterpret_cast<const char*>(xmlBufferContent(b)),
                        static_cast<std::size_t>(xmlBufferLength(b)));
        xmlBufferFree(b);
        return out;
    }

private:
    P1Document d_;
    P1Node wezel_;
    std::string przedrostek_;
    int n_ = 0;
};

// An author is described by slots and not by a code, so nodeRepresentation is passed empty. The
// document entry and the submission set share this function and differ only in the scheme and the
// classified object.
void Autor(Metadane& m, P1Node rodzic, const char* schemat, const std::string& obiekt, const TP1_LekarzPiel& lekarz,
           const TP1_zaklad& zaklad)
{
    P1Node k = m.Klasyfikacja(rodzic, schemat, obiekt, "");
    Metadane::Slot(k, "authorPerson", {XcnLekarza(lekarz)});
    Metadane::Slot(k, "authorInstitution", {XonZakladu(zaklad)});
}

} // namespace

// The fields are positional: id, surname, first name, then the specialty in sixth place and the
// assigning authority in ninth. Id 123 under root 1.2.3 gives "123^surname^first
// name^^^specialty^^^&1.2.3&ISO"; an empty field keeps its caret.
std::string XcnLekarza(const TP1_LekarzPiel& l)
{
    return l.Id_uzytkownika_ext() + "^" + l.Nazwisko() + "^" + l.Imie() + "^^^" + l.NazwaSpecjalnosci() + "^^^&" +
           l.Id_uzytkownika_root() + "&ISO";
}

// The name comes first, the authority sixth and the unit's own id tenth, so the runs of carets
// must keep their length.
std::string XonZakladu(const TP1_zaklad& z)
{
    return z.Nazwa() + "^^^^^&" + z.Id_miejscepracy_root() + "&ISO^^^^" + z.Id_miejscepracy_ext();
}

// The document entry and the submission set both take the patient's id from here, which keeps the
// two equal as XDS requires. Extension 80 under root 1.2 gives "80^^^&1.2&ISO".
std::string IdPacjentaXds(const TP1_Pacjent& p) { return p.Extension() + "^^^&" + p.Root() + "&ISO"; }

// Builds the entry in a builder of its own and returns only its text, changing nothing in the
// object. The id made here is repeated in each classification and identifier below, and
// Association points at it, so they must all be formed from the same IdDokumentu.
std::string TdmEDM::ExtrinsicObject(const OpisDokumentuEDM& o, const TP1_zaklad& zaklad, const TP1_LekarzPiel& lekarz,
                                    const TP1_Pacjent& pacjent, const TP1_Firma& firma) const
{
    const TDateTime teraz = Teraz ? Teraz() : Now();
    TDateTime koniec = o.KoniecUslugi;
    // A service with a start but no end is taken to last ten minutes, as a date counts in days: a
    // start at 10:00 gives a stop at 10:10. With neither known, both service slots are left out
    // and creationTime falls back to the present moment.
    if (koniec == 0 && o.PoczatekUslugi != 0)
        koniec = o.PoczatekUslugi + 600.0 / 86400.0;
    const std::string id = "urn:uuid:" + o.IdDokumentu;
    Metadane m("EO_ID_");
    P1Node e = m.Korzen("rim:ExtrinsicObject");
    e.SetAttribute("id", id);
    e.SetAttribute("lid", id);
    e.SetAttribute("mimeType", "text/xml");
    e.SetAttribute("status", std::string(ihe::kStatus) + (o.Zatwierdzony ? "Approved" : "Deprecated"));
    e.SetAttribute("objectType", ihe::kDocumentEntry);

    Metadane::Slot(e, "creationTime", {FormatDateTime("yyyymmddhhnnss", koniec != 0 ? koniec : teraz)});
    Metadane::Slot(e, "repositoryUniqueId", {o.Repozytorium});
    Metadane::Slot(e, "documentAvailability",
                   {o.OnLine ? "urn:ihe:iti:2010:DocumentAvailability:Online"
                             : "urn:ihe:iti:2010:DocumentAvailability:Offline"});
    Metadane::Slot(e, "languageCode", {"pl-PL"});
    Metadane::Slot(e, "size", {std::to_string(o.Rozmiar)});
    Metadane::Slot(e, "hash", {o.Skrot});
    if (o.PoczatekUslugi != 0)
        Metadane::Slot(e, "serviceStartTime", {FormatDateTime("yyyymmddhhnn", o.PoczatekUslugi)});
    if (koniec != 0)
        Metadane::Slot(e, "serviceStopTime", {FormatDateTime("yyyymmddhhnn", koniec)});
    const std::string& slot = Ustawienia.PrzedrostekSlotow;
    // The year is counted from the moment of sending and not from the service: a send in 2024
    // writes "2044".
    Metadane::Slot(e, slot + "StorageCategory", {std::to_string(std::stoi(FormatDateTime("yyyy", teraz)) + 20)});
    // The firm's identifier with a fixed suffix forms the authority of its local numbers: .15.1
    // here, .17.1 for the patient's key and .19.1 for the document. The suffixes keep equal
    // numbers of different kinds apart.
    Metadane::Slot(e, slot + "MedicalEventId",
                   {o.IdZdarzenia + "^^^&" + firma.Id_podmiot() + ".15.1&ISO^urn:ihe:iti:xds:2015:encounterId"});
    Metadane::Slot(e, "sourcePatientId", {std::to_string(pacjent.Klucz()) + "^^^&" + firma.Id_podmiot() + ".17.1&ISO"});
    std::vector<std::string> info{"PID-5|" + pacjent.Nazwisko() + "^" + pacjent.Imie1() + "^^^"};
    // For the identifier type "P" the birth date and sex are not sent at all. For other types
    // PID-7 is sent even when the date is unknown, with nothing after the bar.
    if (pacjent.TypIdent() != "P") {
        info.push_back("PID-7|" + (pacjent.DataUr() != 0 ? FormatDateTime("yyyymmdd", pacjent.DataUr()) : std::string()));
        info.push_back("PID-8|" + pacjent.Plec());
    }
    // Half an identifier would name nobody, so the line needs both the root and the extension.
    if (!pacjent.OpRoot().empty() && !pacjent.OpExtension().empty())
        info.push_back("PID-21|" + pacjent.OpExtension() + "^^^&" + pacjent.OpRoot() + "&ISO");
    Metadane::Slot(e, "sourcePatientInfo", info);
    Metadane::Slot(e, "legalAuthenticator", {XcnLekarza(lekarz)});
    Metadane::Nazwa(e, o.Tytul);
    // Written without the prefix, so it relies on the default namespace that the surrounding
    // request binds.
    e.AddChild("Description");
    e.AddChild("VersionInfo").SetAttribute("versionName", o.Wersja);

    Autor(m, e, ihe::kAutorDokumentu, id, lekarz, zaklad);
    m.Kod(e, ihe::kKlasaDokumentu, id, o.KodKlasy, "Typy dokumentów P1", o.NazwaKlasy);
    m.Kod(e, ihe::kTypDokumentu, id, o.KodLoinc, "LOINC", o.NazwaLoinc);
    // Confidentiality is fixed at "N" for each document and is not part of the description.
    m.Kod(e, ihe::kPoufnosc, id, "N", "2.16.840.1.113883.5.25", "normal");
    m.Kod(e, ihe::kFormat, id, o.KodFormatu, "1.3.6.1.4.1.19376.1.2.3", o.NazwaFormatu);
    m.Kod(e, ihe::kTypPlacowki, id, zaklad.Id_miejscepracy_VIII(), "Specjalność komórki organizacyjnej",
          zaklad.Nazwa_miejscepracy_VIII());
    // Without this classification the identifiers below move up by one: they are EO_ID_8 and
    // EO_ID_9 with it, EO_ID_7 and EO_ID_8 without.
    if (!o.KodDziedziny.empty())
        m.Kod(e, ihe::kDziedzina, id, o.KodDziedziny, "Dziedzina medyczna", o.NazwaDziedziny);
    m.Identyfikator(e, ihe::kPacjentDokumentu, id, IdPacjentaXds(pacjent), "XDSDocumentEntry.patientId");
    // The version is part of the unique id, so key 512 in version 3 ends in "^512.3" and each new
    // version must come with a new number.
    m.Identyfikator(e, ihe::kIdDokumentu, id, firma.Id_podmiot() + ".19.1^" + o.KluczZrodla + "." + o.Wersja,
                    "XDSDocumentEntry.uniqueId");
    return XmlBreakLines(Metadane::Tekst(e));
}

// Returns two sibling elements in one text: the package and the classification that marks it as a
// submission set.
std::string TdmEDM::RegistryPackage(bool nowy, const TP1_Pacjent& pacjent, int wersja, const std::string& kluczZrodla,
                                    const std::string& powod, const std::string& tytul, const TP1_LekarzPiel& lekarz,
                                    const TP1_zaklad& zaklad, const TP1_Firma& firma) const
{
    const TDateTime teraz = Teraz ? Teraz() : Now();
    // Association writes the same text as its sourceObject, so the two must change together.
    const std::string id = "Wysylka";
    Metadane m("RP_ID_");
    P1Node p = m.Korzen("rim:RegistryPackage");
    p.SetAttribute("id", id);
    p.SetAttribute("objectType", ihe::kTypPakietu);
    p.SetAttribute("status", std::string(ihe::kStatus) + "Approved");
    Metadane::Slot(p, "submissionTime", {FormatDateTime("yyyymmddhhnnss", teraz)});
    if (!powod.empty())
        Metadane::Slot(p, "UpdateReason", {powod});
    Metadane::Nazwa(p, tytul);
    p.AddChild("Description");
    Autor(m, p, ihe::kAutorWysylki, id, lekarz, zaklad);
    // The caller decides what counts as new; the code and its displayed name are chosen by the
    // same flag and must stay paired.
    m.Kod(p, ihe::kTypWysylki, id, nowy ? "REGISTER" : "MODIFY", "Typ wysyłki",
          nowy ? "Rejestracja indeksu EDM" : "Modyfikacja danych encji zawartych w komunikacie");
    m.Identyfikator(p, ihe::kIdWysylki, id, kluczZrodla + "." + std::to_string(wersja), "XDSSubmissionSet.uniqueId");
    m.Identyfikator(p, ihe::kZrodloWysylki, id, firma.Id_podmiot(), "XDSSubmissionSet.sourceId");
    m.Identyfikator(p, ihe::kPacjentWysylki, id, IdPacjentaXds(pacjent), "XDSSubmissionSet.patientId");
    std::string tekst = Metadane::Tekst(p);
    // The submission set's own classification, a sibling of the package.
    Metadane m2("");
    P1Node k = m2.Korzen("rim:Classification");
    k.SetAttribute("classificationNode", ihe::kWezelWysylki);
    k.SetAttribute("classifiedObject", id);
    // The number comes from the package's builder, not from m2, whose empty prefix would give the
    // bare id "1". After the author, the type and three identifiers this is RP_ID_6.
    k.SetAttribute("id", m.NoweId());
    k.SetAttribute("objectType", ihe::kTypKlasyfikacji);
    tekst += "\n\r" + Metadane::Tekst(k);
    return XmlBreakLines(tekst);
}

// Links the package to the document by their ids. The prefix is added here as in ExtrinsicObject,
// so idDokumentu must come without "urn:uuid:". The element's own id is fixed, which allows one
// association in a submission.
std::string TdmEDM::Association(const std::string& idDokumentu) const
{
    Metadane m("");
    P1Node a = m.Korzen("rim:Association");
    a.SetAttribute("associationType", ihe::kHasMember);
    a.SetAttribute("id", "Powiazania");
    a.SetAttribute("sourceObject", "Wysylka");
    a.SetAttribute("targetObject", "urn:uuid:" + idDokumentu);
    Metadane::Slot(a, "SubmissionSetStatus", {"Original"});
    return XmlBreakLines(Metadane::Tekst(a));
}

} // namespace qel::p1
