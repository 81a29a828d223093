// The signature of a send: what the send left current in P1, each entry
// with its versioned address and the platform's answer, signed in memory by
// the provider's WS-Security certificate and reported as a Provenance; the
// Provenance withdrawn before any resource of the event is deleted.
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelXmlText.h"
#include "dZdarzMed.h"
#include "oZasobyZdarzen.h"

namespace qel::p1 {

namespace {

constexpr double kSekunda = 1.0 / (24 * 60 * 60);

} // namespace

// The kind "RPR" is signed as of one minute earlier, so 12:00:00 becomes 11:59:00; other kinds
// keep the given time.
TDateTime CzasPodpisu(const std::string& rodzaj, TDateTime teraz)
{
    return rodzaj == "RPR" ? teraz - 60 * kSekunda : teraz;
}

// Turns each reference into an element with its own Id and also rewrites the list it reads. With
// document id D, the first entry "address@data" becomes "D_ref_1|address@data". It must run once
// per filled list, since a second run would put another id in front. An entry without "@" is all
// address and gets an empty dane.
std::string TobjZasobyZdarzen::DokumentPodpisu(const std::string& idDokumentu)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dokument Id=\"" + XmlEscape(idDokumentu) + "\">";
    int n = 0;
    for (std::string& wpis : w_.ReferencjePodpisu) {
        const std::size_t malpa = wpis.find('@');
        const std::string adres = malpa == std::string::npos ? wpis : wpis.substr(0, malpa);
        const std::string dane = malpa == std::string::npos ? std::string() : wpis.substr(malpa + 1);
        const std::string id = idDokumentu + "_ref_" + std::to_string(++n);
        x += "<element Id=\"" + XmlEscape(id) + "\" URI=\"" + XmlEscape(adres) + "\"><dane>" + XmlEscape(dane) +
             "</dane></element>";
        wpis = id + "|" + wpis;
    }
    x += "</dokument>";
    return x;
}

void TobjZasobyZdarzen::PodpiszWyslaneDane(const std::string& idDokumentu, TDateTime dataZapisu,
                                           const std::string& kluczGlowny, const std::string& idSpotkania)
{
    // Built and signed in memory only: the document carries medical data.
    const std::string dokument = DokumentPodpisu(idDokumentu);
    std::vector<std::string> referencje;
    referencje.reserve(w_.ReferencjePodpisu.size());
    // The text before the first bar is the id DokumentPodpisu has just put there, so the list must
    // be read after that call.
    for (const std::string& wpis : w_.ReferencjePodpisu)
        referencje.push_back(wpis.substr(0, wpis.find('|')));
    TobjEdmSoap& edm = w_.dmZdarzMed().EdmSoap();
    // The references name the Ids of the elements to be signed. SignedData is read right after,
    // before the shared object can sign anything else.
    edm.SignXML(edm.PemWss(), edm.HasloWss(), dokument, referencje);
    WyslijPodpis(kluczGlowny, edm.SignedData(), dataZapisu, idSpotkania);
}

JsonFhir TobjZasobyZdarzen::ZasobProvenance(const std::string& podpisany, TDateTime dataZapisu,
                                            const StanZasobu& stan) const
{
    const auto& u = w_.Ustawienia();
    if (!w_.Firma)
        throw Error("Nie ustalono miejsca pracy dla P1");
    JsonFhir podmiot = JsonFhir::object();
    podmiot["system"] = UstawieniaZasobowFhir::Urn(w_.Firma->Id_podmiotu_root());
    podmiot["value"] = w_.Firma->Id_podmiotu_ext();
    JsonFhir z = NowyZasob("Provenance");
    w_.DodajMeta(z, stan, u.ProfilPodpisu);
    JsonFhir& cele = DodajTablice(z, "target");
    for (const std::string& wpis : w_.ReferencjePodpisuTarget) {
        // resource type ";" id ";" version: the reference names no version.
        const std::size_t a = wpis.find(';');
        // When there is no second semicolon, b is npos and the length below runs to the end of the
        // entry. "Patient;15;3" and "Patient;15" both give "Patient/15".
        const std::size_t b = a == std::string::npos ? a : wpis.find(';', a + 1);
        const std::string typ = wpis.substr(0, a);
        const std::string id = a == std::string::npos ? std::string() : wpis.substr(a + 1, b - a - 1);
        JsonFhir c = JsonFhir::object();
        c["reference"] = typ + "/" + id;
        c["type"] = typ;
        cele.push_back(std::move(c));
    }
    // One text serves both recorded and the signature's when, so the two cannot differ.
    const std::string kiedy = DataCzasFhir(dataZapisu);
    z["recorded"] = kiedy;
    DodajObiekt(DodajElementTablicy(z, "agent"), "who")["identifier"] = podmiot;
    JsonFhir& podpis = DodajElementTablicy(z, "signature");
    JsonFhir typ = JsonFhir::object();
    typ["system"] = UstawieniaZasobowFhir::Urn(u.OidTypuPodpisu);
    typ["code"] = u.KodTypuPodpisu;
    podpis["type"] = JsonFhir::array({typ});
    podpis["when"] = kiedy;
    DodajObiekt(podpis, "who")["identifier"] = podmiot;
    podpis["targetFormat"] = "application/fhir+json";
    podpis["sigFormat"] = "application/signature+xml";
    // FHIR carries signature data as base64, which also lets the signed XML sit in JSON without
    // escaping.
    podpis["data"] = EncodeBase64(podpisany);
    return BezPustych(std::move(z));
}

// Overwrites the Provenance when the state already knows its id and creates one otherwise. A
// refusal raises before anything is recorded, so Id_Provenance keeps its earlier value.
void TobjZasobyZdarzen::WyslijPodpis(const std::string& kluczGlowny, const std::string& podpisany,
                                     TDateTime dataZapisu, const std::string& idSpotkania)
{
    TdmZdarzMed& dm = w_.dmZdarzMed();
    const ZasobWysylki z{"Provenance", "PDP", kluczGlowny, NumeracjaZasobu::Brak, true, idSpotkania, ""};
    const StanZasobu s = w_.Stan(z);
    const std::string json = ZasobProvenance(podpisany, dataZapisu, s).dump();
    // Always sent: a signature is never compared with the last one.
    const bool ok = s.Id > 0 ? dm.ZDMPut("Provenance", std::to_string(s.Id), json) : dm.ZDMPost("Provenance", json);
    if (!ok)
        throw Error(dm.Blad);
    // Kept for UsunPodpis, which deletes by this id.
    w_.Id_Provenance = w_.Zapisz(z, 0, json).Id;
}

// Deletes at the platform first and marks the local rows only after that succeeds, so a refusal
// raises with the record unchanged. An id of 0 means there is no signature to withdraw.
void TobjZasobyZdarzen::UsunPodpis()
{
    if (w_.Id_Provenance == 0)
        return;
    TdmZdarzMed& dm = w_.dmZdarzMed();
    const std::string id = std::to_string(w_.Id_Provenance);
    if (!dm.ZDMDelete("Provenance", id))
        throw Error(dm.Blad);
    if (!dm.ZDM.Active())
        dm.ZDMOtworz();
    // The keys are gathered first because Locate moves the cursor that the walk depends on. Rows
    // already marked "U" are passed over.
    std::vector<std::int64_t> wiersze;
    for (dm.ZDM.First(); !dm.ZDM.Eof(); dm.ZDM.Next())
        if (Trim(dm.ZDM.FieldByName("ORYG_TYP").AsString()) == "PDP" &&
            Trim(dm.ZDM.FieldByName("ID_ZASOBU").AsString()) == id &&
            Trim(dm.ZDM.FieldByName("USUNIETE").AsString()) != "U")
            wiersze.push_back(dm.ZDM.FieldByName("KLUCZ").AsInteger());
    for (std::int64_t klucz : wiersze)
        if (dm.ZDM.Locate("KLUCZ", {Variant(klucz)})) {
            dm.ZDM.Edit();
            dm.ZDM.FieldByName("USUNIETE").SetAsString("U");
            dm.ZDMZapisz();
        }
    // Cleared once the rows are marked, so a repeated call returns at once.
    w_.Id_Provenance = 0;
    dm.ZDMOtworz();
}

} // namespace qel::p1
