/*
 * Turns order data into CDA e-referral and cancellation documents, and reads a received e-referral
 * back into the same data class. One TP1_Zlecenie constructor collects and normalises the order
 * row, the other walks a parsed tree; the builders use its getters and the parties in
 * StronySkierowania. Both assembly functions first raise collected data errors, then let a
 * document constructor write the header, add the parties, then the body, and finally return the
 * tree as text. Elements are appended in call order, so the sequence of those calls fixes the
 * sequence in the XML. The writers and the reading constructor share template identifiers and
 * paragraph ID prefixes, so a change on one side has to be matched on the other.
 */
#include "P1_Skierowania.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <libxml/tree.h>

#include <memory>

namespace qel {

namespace {

constexpr const char* kLoinc = "2.16.840.1.113883.6.1";
constexpr const char* kKlasyDokP1 = "2.16.840.1.113883.3.4424.11.1.32";
constexpr const char* kPoufnosc = "2.16.840.1.113883.5.25";
constexpr const char* kCelSkierowania = "2.16.840.1.113883.3.4424.11.2.4";
constexpr const char* kIcd9 = "2.16.840.1.113883.3.4424.11.2.6";
constexpr const char* kPriorytet = "2.16.840.1.113883.3.4424.13.11.26";
constexpr const char* kOddzialNfz = "2.16.840.1.113883.3.4424.3.1";

// Templates identify sections and entries in both directions: the builders write them and the
// reading constructor looks for them. Two are one-sided here: the rehabilitation section is
// written but not looked for when reading, and the additional section is looked for but not
// written.
constexpr const char* kSzablonSkierowania = "2.16.840.1.113883.3.4424.13.10.1.4";
constexpr const char* kSzablonSekcjiRozpoznan = "2.16.840.1.113883.3.4424.13.10.3.1";
constexpr const char* kSzablonSekcjiCelu = "2.16.840.1.113883.3.4424.13.10.3.6";
constexpr const char* kSzablonSekcjiRehabilitacji = "2.16.840.1.113883.3.4424.13.10.3.72";
constexpr const char* kSzablonSekcjiDodatkowej = "2.16.840.1.113883.3.4424.13.10.3.7";
constexpr const char* kSzablonRozpoznaniaGlownego = "2.16.840.1.113883.3.4424.13.10.4.1";
constexpr const char* kSzablonRozpoznaniaWspolistniejacego = "2.16.840.1.113883.3.4424.13.10.4.2";
constexpr const char* kSzablonWizyty = "2.16.840.1.113883.3.4424.13.10.4.6";
constexpr const char* kSzablonPlatnika = "2.16.840.1.113883.3.4424.13.10.2.19";

constexpr const char* kCrLf = "\r\n";
constexpr const char* kBr = "<br/>";

// The text with each "<br/>" the builders put into it written as a "br"
// element; the rest stays text.
void DodajTekstZLamaniami(P1Node parent, const std::string& text)
{
    // Walks from marker to marker. "a<br/>\r\nb" becomes the text "a", a br element and the text
    // "\r\nb"; the CR LF after the marker stays in the text. SetText is called repeatedly on one
    // parent, so this relies on it adding after the existing children.
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(kBr, start);
        const std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // An empty part arises when a marker starts or ends the text or two markers touch; then
        // just the br is written.
        if (!part.empty())
            parent.SetText(part);
        if (at == std::string::npos)
            break;
        parent.AddChild("br");
        start = at + std::string(kBr).size();
    }
}

// Reads one memo of the referral details and passes it through PlainXmlText at once, so callers
// can append their own break markers afterwards.
std::string Memo(const TQelParamList& dane, const char* klucz)
{
    return PlainXmlText(dane.ReadAsMemo("Skierowanie", klucz));
}

// Called twice on the way to a referral: by ZbudujSkierowanie before the tree is emptied, and by
// GdzieOpis for callers that use the document class directly. A missing target is reported before
// a missing description.
void Sprawdz(const std::string& gdzieKod, const std::string& gdzieNazwa, const std::string& opis)
{
    if (gdzieKod.empty() || gdzieNazwa.empty())
        throw Error(kBrakGdzieSkierowanie);
    if (opis.empty())
        throw Error(kBrakOpisuSkierowania);
}

// --- reading ------------------------------------------------------------------------

// The direct text of an element (its text children), read as it stands.
std::string WlasnyTekst(P1Node node)
{
    std::string text;
    if (!node)
        return text;
    // Looks at direct children alone. Text inside nested paragraphs is left out because the
    // reading constructor handles paragraphs one by one and would otherwise take it twice.
    for (xmlNode* c = node.Handle()->children; c; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            text += reinterpret_cast<const char*>(c->content);
    return text;
}

// Declared ahead because Splaszcz and SplaszczDzieci call each other to descend through nested
// elements.
std::string Splaszcz(xmlNode* node);

std::string SplaszczDzieci(xmlNode* node)
{
    std::string out;
    for (xmlNode* c = node->children; c; c = c->next) {
        std::string part;
        // Line ends at the edges of a text node are dropped because the join below supplies its
        // own. The children "a", br, "\r\nb" give the parts "a", blank and "b", hence "a\r\nb"
        // instead of a doubled break.
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            // The line break written after a "br" is the join's.
            part = c->content ? reinterpret_cast<const char*>(c->content) : "";
            while (!part.empty() && (part.front() == '\n' || part.front() == '\r'))
                part.erase(0, 1);
            while (!part.empty() && (part.back() == '\n' || part.back() == '\r'))
                part.pop_back();
        }
        else if (c->type == XML_ELEMENT_NODE)
            part = Splaszcz(c);
        // Trim only decides whether the part counts as blank; a part that is kept goes in with its
        // own leading and trailing spaces.
        if (Trim(part).empty())
            continue;
        if (!out.empty())
            out += kCrLf;
        out += part;
    }
    return out;
}

// An element with children gives its children's texts joined by CR LF (blank
// parts add nothing); one without, its text.
std::string Splaszcz(xmlNode* node)
{
    if (!node)
        return {};
    // Comments and other node types do not count as children here, so an element holding just text
    // and a comment still takes the plain text path, where edge line ends are not stripped.
    bool maElementy = false;
    for (xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            maElementy = true;
    if (!maElementy)
        return P1Node(node).Text();
    return SplaszczDzieci(node);
}

std::string Splaszczony(P1Node node)
{
    std::string text = Splaszcz(node.Handle());
    // Covers a break that arrived as literal characters in the text instead of as an element; the
    // first such marker becomes CR LF. Tabs become spaces afterwards.
    const std::size_t br = text.find(kBr);
    if (br != std::string::npos)
        text.replace(br, std::string(kBr).size(), kCrLf);
    return ReplaceAllText(text, "\t", " ");
}

// Matches on the root of the templateId alone, so a template is recognised whatever version its
// extension carries.
bool MaSzablon(P1Node node, const char* root) { return static_cast<bool>(WezelZAtrybutem(node, "templateId", "root", root)); }

} // namespace

// ---------------------------------------------------------------------------
// Referral data

std::string TP1_Zlecenie::NumerSkierowania(std::int64_t AKlucz)
{
    // Key 12345 gives "S", sixteen zeros and "12345", 22 characters in all. A 64-bit key has at
    // most 19 digits, so it fits the 21 places.
    return "S" + PadLeftTo(IntToStr(AKlucz), 21, '0');
}

// Loads the fields for all three kinds of referral side by side, because the kind is not known
// here; ZbudujSkierowanie later picks the set it needs. Diagnosis problems are collected with
// DoBledu and surface when SprawdzDane runs.
TP1_Zlecenie::TP1_Zlecenie(TQelClientDataSet& AZlecenie, TQelClientDataSet* ARozpoznania)
{
    auto rozp = [&](const std::string& name) { return ARozpoznania ? FieldTextIfPresent(*ARozpoznania, name) : ""; };
    FKlucz = FieldIntIfPresent(AZlecenie, "KLUCZ");
    FData = FieldDateIfPresent(AZlecenie, "DATA");
    FNrSkierowania = NumerSkierowania(FKlucz);

    const std::string choroba = Trim(FieldTextIfPresent(AZlecenie, "CHOROBA"));
    const std::string zas1 = Trim(rozp("CHOROBAZAS1"));
    const bool wewnetrzne = Trim(FieldTextIfPresent(AZlecenie, "WEWNETRZNE")) == "T";
    // The order's own diagnosis is kept when it differs from the main one of the visit or stay, or
    // when WEWNETRZNE is "T". With CHOROBA and CHOROBAZAS1 both "M54" and no "T", FZlec stays
    // empty and FZas1 holds "M54", so the code is not listed twice. With "T" the order's diagnosis
    // stands alone, since the block below is skipped.
    if (!choroba.empty() && (choroba != zas1 || wewnetrzne)) {
        FZlec = choroba;
        FOpisZlec = PlainXmlText(FieldTextIfPresent(AZlecenie, "OpisChoroby"));
    }
    if (!wewnetrzne) {
        FZas1 = zas1;
        FOpisZas1 = PlainXmlText(rozp("OpisChZas1"));
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i + 1);
            FWsp[static_cast<std::size_t>(i)] = Trim(rozp("CHOROBAWSP" + n));
            FOpisWsp[static_cast<std::size_t>(i)] = PlainXmlText(rozp("OpisChWsp" + n));
        }
    }
    // Two different failures are told apart: no code anywhere, and secondary codes without a main
    // one. If just CHOROBAWSP1 is filled, jestKod is true but FZas1 and FZlec are empty, so the
    // second message is recorded. Rozpoznanie relies on this, as it always writes a principal
    // diagnosis.
    bool jestKod = !FZlec.empty() || !FZas1.empty();
    for (const std::string& w : FWsp)
        jestKod = jestKod || !w.empty();
    if (!jestKod)
        DoBledu(kBrakDanychRozpoznania);
    else if (FZas1.empty() && FZlec.empty())
        DoBledu(kBrakRozpoznaniaZasadniczego);

    FProc = Trim(FieldTextIfPresent(AZlecenie, "MKPM"));
    FOpisProc = PlainXmlText(FieldTextIfPresent(AZlecenie, "OpisProcedury"));
    // A fully paid order gets no payer participant in Strony, and the flag is also passed on to
    // boundedBy.
    FPelnoplatne = Trim(FieldTextIfPresent(AZlecenie, "DOK_UBEZP_TYP_INSTYTUCJI")) == "P";

    const TQelParamList dane(FieldTextIfPresent(AZlecenie, "DANE"));
    FRodzajOpisTarvel = dane.ReadAsString("Skierowanie", "Spc_rodzaj");
    // The document class defaults to test or treatment and changes to consultation when the
    // specialist type text contains "KONSULT" in any letter case, so "Konsultacja chirurgiczna"
    // gives "02.11". An empty text keeps "02.10".
    FRodzajKod = "02.10";
    FRodzajOpis = kKlasaBadanieLeczenie;
    if (UpperCase(FRodzajOpisTarvel).find("KONSULT") != std::string::npos) {
        FRodzajKod = "02.11";
        FRodzajOpis = kKlasaKonsultacja;
    }

    FVIII_szp = dane.ReadAsString("Skierowanie", "Szp_oddzial_kod");
    FVIII_spec = dane.ReadAsString("Skierowanie", "Spc_poradnia_kod");
    FVIII_diag = dane.ReadAsString("Skierowanie", "Dgn_poradnia_kod");
    FVIII_szp_nazwa = dane.ReadAsString("Skierowanie", "Szp_oddzial");
    FVIII_spec_nazwa = dane.ReadAsString("Skierowanie", "Spc_poradnia");
    FVIII_diag_nazwa = dane.ReadAsString("Skierowanie", "Dgn_poradnia");

    FOpis_szp = Memo(dane, "Szp_opis");
    // The specialist referral has no description memo of its own; its type text serves as the
    // description. FRodzajOpisTarvel keeps the text as read, and the copy here is the one that
    // passes PlainXmlText.
    FOpis_spec = PlainXmlText(FRodzajOpisTarvel);
    FOpis_diag = Memo(dane, "Dgn_rodzaj");
    FCel_spec = Memo(dane, "Spc_cel");
    FCel_diag = Memo(dane, "Dgn_cel");
    FWykonano_spec = Memo(dane, "Spc_wykonano");
    FWykonano_diag = Memo(dane, "Dgn_wykonano");

    FPilnosc_spec = dane.ReadAsString("Skierowanie", "Spc_pilnosc");
    FPilnosc_diag = dane.ReadAsString("Skierowanie", "Dgn_pilnosc");
    FPilnosc_szp = dane.ReadAsString("Skierowanie", "Szp_pilnosc");
    // The marker joins typed texts after each has passed PlainXmlText, and DodajTekstZLamaniami
    // later turns it into a br element. Szp_opis "Kardiologia" with Szp_pilnosc "PILNE!" gives
    // "Kardiologia<br/>\r\nPILNE!". The FPilnosc fields themselves stay as read, because
    // ZbudujSkierowanie compares them with kPilne.
    const std::string lamanie = std::string(kBr) + kCrLf;
    if (!FPilnosc_spec.empty())
        FOpis_spec += lamanie + PlainXmlText(FPilnosc_spec);
    if (!FPilnosc_szp.empty())
        FOpis_szp += lamanie + PlainXmlText(FPilnosc_szp);
    // The extra break at the end closes the line before the procedure text, which GdzieOpis puts
    // into the same paragraph for this kind of referral.
    if (!FPilnosc_diag.empty())
        FOpis_diag += lamanie + PlainXmlText(FPilnosc_diag) + lamanie;

    // Filled slots are renumbered without gaps: if slots 2 and 4 are filled, they are stored as
    // "1" and "2". GdzieOpis reads from "1" and stops at the first missing number, so a gap would
    // cut off the entries after it. A slot with a blank RehRodzaj is dropped even if its other
    // fields are filled.
    int n = 0;
    for (int i = 1; i <= 5; ++i) {
        const std::string si = std::to_string(i);
        const std::string rodzaj = dane.ReadAsString("Rehabilitacja", "RehRodzaj" + si);
        if (Trim(rodzaj).empty())
            continue;
        ++n;
        const std::string sn = std::to_string(n);
        FRehab_dane.WriteAsString(sn, "RehRodzaj", PlainXmlText(rodzaj));
        FRehab_dane.WriteAsString(sn, "RehIlosc", PlainXmlText(dane.ReadAsString("Rehabilitacja", "RehIlosc" + si)));
        // The two memos are stored under a name made of the number and the field, such as
        // "1.RehParametry"; GdzieOpis builds the same names to read them back.
        FRehab_dane.WriteAsMemo(sn + ".RehParametry",
                                PlainXmlText(dane.ReadAsMemo("Rehabilitacja", "RehParametry" + si)));
        FRehab_dane.WriteAsMemo(sn + ".RehOkolica", PlainXmlText(dane.ReadAsMemo("Rehabilitacja", "RehOkolica" + si)));
    }
    FRehab_ilosc = n;
}

// Fills the fields a received document can supply; the others, such as the key and the per-kind
// target fields, keep their defaults. A document without a root leaves the whole object at its
// defaults.
TP1_Zlecenie::TP1_Zlecenie(const P1Document& ADocument)
{
    const P1Node root = KorzenDokumentu(ADocument);
    if (!root)
        return;
    const P1Node id = WezelWgSciezki(root, "id");
    const std::string idRoot = id.Attribute("root");
    // Cuts the last four characters, the length of the ".4.1" suffix the builders add, to get the
    // provider root: "1.2.3.4.1" gives "1.2.3". The length test keeps the subtraction from
    // wrapping below zero on a short or missing root.
    FNrSkierowaniaRoot = idRoot.size() >= 4 ? idRoot.substr(0, idRoot.size() - 4) : std::string();
    FNrSkierowania = id.Attribute("extension");
    FTytul = WartoscWgSciezki(root, "title");
    // Only the date part is used: "20240131120000" is cut to "20240131". A missing value gives an
    // empty string, which substr accepts at position 0.
    const std::string data = AtrybutWgSciezki(root, "effectiveTime", "value").substr(0, 8);
    FData = TextToDateYMD(data, true);
    FRodzajKod = AtrybutWgSciezki(root, "code.translation", "code");
    FRodzajOpis = AtrybutWgSciezki(root, "code.translation", "displayName");

    const P1Node participant = WezelWgSciezki(root, "participant");
    if (participant && MaSzablon(participant, kSzablonPlatnika)) {
        const P1Node platnik = WezelWgSciezki(participant, "associatedEntity.id");
        if (platnik.Attribute("root") == kOddzialNfz)
            FUbezp = platnik.Attribute("extension");
    }

    P1Node rozpoznania, cel, dodatkowa;
    // Sections are recognised by template, not by position, so their order in the document does
    // not matter. If two sections carry the same template, the later one is used.
    for (const P1Node& section : WezlyWgSciezki(WezelWgSciezki(root, "component.structuredBody"), "component.section")) {
        if (MaSzablon(section, kSzablonSekcjiRozpoznan))
            rozpoznania = section;
        else if (MaSzablon(section, kSzablonSekcjiCelu))
            cel = section;
        else if (MaSzablon(section, kSzablonSekcjiDodatkowej))
            dodatkowa = section;
    }

    // Entries with neither diagnosis template are ignored. The principal code goes to FZas1 and a
    // secondary one to FWsp[0], where a later entry replaces an earlier one, while FRozpoznania
    // collects them all. Principal "M54" with secondary "I10" and "E11" leaves "E11" in FWsp[0]
    // and "M54, I10, E11" in the list.
    for (const P1Node& entry : WezlyWgSciezki(rozpoznania, "entry")) {
        const bool glowne = MaSzablon(entry, kSzablonRozpoznaniaGlownego);
        if (!glowne && !MaSzablon(entry, kSzablonRozpoznaniaWspolistniejacego))
            continue;
        const P1Node code = WezelWgSciezki(entry, "organizer.component.observation.code");
        const std::string kod = code.Attribute("code");
        (glowne ? FZas1 : FWsp[0]) = kod;
        AppendWithSeparator(FRozpoznania, ", ", kod);
        AppendWithSeparator(FOpisyRozpoznan, ", ", code.Attribute("displayName"));
    }

    if (cel) {
        const P1Node entry = WezelWgSciezki(cel, "entry");
        // This block must run before the paragraphs are read, because the PROC_ case below depends
        // on whether FProc was filled here.
        if (entry && MaSzablon(entry, kSzablonWizyty)) {
            const P1Node encounter = WezelWgSciezki(entry, "encounter");
            FVIII = AtrybutWgSciezki(encounter, "code", "code");
            FVIII_nazwa = AtrybutWgSciezki(encounter, "code", "displayName");
            FProc = AtrybutWgSciezki(encounter, "entryRelationship.procedure.code", "code");
            FOpisProc = AtrybutWgSciezki(encounter, "entryRelationship.procedure.code", "displayName");
        }
        const P1Node text = WezelWgSciezki(cel, "text");
        std::string lines = ReplaceAllText(Trim(WlasnyTekst(text)), "\t", " ");
        // The ID prefix decides where a paragraph goes: ENC_ to the description, PROC_ to the
        // procedure name, anything else to the purpose and tests text, separated by a blank line.
        // In documents built here PROC_1 is a content element inside paragraph ENC_1, so its text
        // is read as part of the description.
        for (const P1Node& paragraph : WezlyWgSciezki(text, "paragraph")) {
            const std::string id = paragraph.Attribute("ID");
            const std::string value = Splaszczony(paragraph);
            if (id.rfind("ENC_", 0) == 0) {
                AppendWithSeparator(FOpis, "; ", value);
            } else if (id.rfind("PROC_", 0) == 0) {
                // The structured entry takes precedence: once it has given a procedure code, the
                // paragraph is not added to the name that came with it.
                if (FProc.empty())
                    AppendWithSeparator(FOpisProc, "; ", value);
            } else if (!Trim(value).empty()) {
                if (!lines.empty())
                    lines += std::string(kCrLf) + kCrLf;
                lines += value;
            }
        }
        FCelWykonano = lines;
    }
    if (dodatkowa) {
        std::string dodatek;
        // The title and text of the additional section go on consecutive lines, and the block
        // follows the purpose text after a blank line. Blank pieces add no separators.
        for (const char* part : {"title", "text"}) {
            const std::string value = Splaszczony(WezelWgSciezki(dodatkowa, part));
            if (Trim(value).empty())
                continue;
            if (!dodatek.empty())
                dodatek += kCrLf;
            dodatek += value;
        }
        if (!dodatek.empty()) {
            if (!FCelWykonano.empty())
                FCelWykonano += std::string(kCrLf) + kCrLf;
            FCelWykonano += dodatek;
        }
    }

    const P1Node priorytet = WezelWgSciezki(root, "inFulfillmentOf.order.priorityCode");
    // Priority on the order decides by its presence: once that element exists, the visit entry is
    // not consulted, even if the code is missing or not "UR". Without it, an urgent visit is shown
    // by a suffix on FRodzajOpis, and FZlecPilne stays false.
    if (priorytet) {
        if (priorytet.HasAttribute("code"))
            FZlecPilne = UpperCase(priorytet.Attribute("code")) == "UR";
    } else if (cel) {
        const P1Node kod = WezelWgSciezki(cel, "entry.encounter.priorityCode");
        if (kod.HasAttribute("code") && UpperCase(kod.Attribute("code")) == "UR")
            FRodzajOpis += kPilneOdczytane;
    }
}

// ---------------------------------------------------------------------------
// The e-referral

TP1_DokumentSkierowania::TP1_DokumentSkierowania(P1Document& ADocument, const TP1_Firma& AFirma,
                                                 const TP1_Zlecenie& AZlecenie, const std::string& ATitle,
                                                 const std::string& AWersja)
    : TP1_ClinicalDocument(ADocument, AWersja)
{
    // Writes the header in the fixed order CDA prescribes, so new elements must go in at their
    // proper place. The recordTarget element is left with just its template; Strony fills in the
    // patient through RecordTarget().
    P1Node root = ClinicalDocument();
    DodajTemplateId(root, kSzablonSkierowania, AWersja);
    UstawIdentyfikatorII(root.AddChild("id"), AFirma.Id_podmiot() + ".4.1", AZlecenie.NrSkierowania(), "false");
    FCode = root.AddChild("code");
    UstawKodCD(FCode, "57832-8", kLoinc, "LOINC", "Prescription for diagnostic or specialist care Document");
    UstawKodCD(FCode.AddChild("translation"), AZlecenie.RodzajKod(), kKlasyDokP1, "KLAS_DOK_P1", AZlecenie.RodzajOpis());
    DodajWezelTekstowy(root, "title", ATitle);
    root.AddChild("effectiveTime").SetAttribute("value", DataHL7(AZlecenie.Data()));
    UstawKodCD(root.AddChild("confidentialityCode"), "N", kPoufnosc, "", "");
    root.AddChild("languageCode").SetAttribute("code", "pl-PL");
    // The set identifier uses the same number as the id but a different root suffix. The
    // cancellation repeats this setId with version "2", which ties both documents into one series.
    UstawIdentyfikatorII(root.AddChild("setId"), AFirma.Id_podmiot() + ".4.2", AZlecenie.NrSkierowania(), "");
    root.AddChild("versionNumber").SetAttribute("value", "1");
    FRecordTarget = root.AddChild("recordTarget");
    DodajTemplateId(FRecordTarget, "2.16.840.1.113883.3.4424.13.10.2.26");
}

// Call this after the header, parties and priority, since component is appended behind whatever
// root already holds, and before Rozpoznanie and GdzieOpis, which write into the section nodes
// created here. Without ASect3, FSection3 stays a null node and GdzieOpis skips the rehabilitation
// part.
void TP1_DokumentSkierowania::CreateComponent(bool ASect3)
{
    FComponent = ClinicalDocument().AddChild("component");
    DodajTemplateId(FComponent, "2.16.840.1.113883.3.4424.13.10.2.28");
    FStructuredBody = FComponent.AddChild("structuredBody");
    FSection1 = FStructuredBody.AddChild("component").AddChild("section");
    FSection2 = FStructuredBody.AddChild("component").AddChild("section");
    if (ASect3)
        FSection3 = FStructuredBody.AddChild("component").AddChild("section");
}

void TP1_DokumentSkierowania::Rozpoznanie(const TP1_Zlecenie& AZlecenie)
{
    P1Node s = FSection1;
    DodajTemplateId(s, kSzablonSekcjiRozpoznan);
    UstawKodCD(s.AddChild("code"), "29548-5", kLoinc, "LOINC", "Diagnosis");
    DodajWezelTekstowy(s, "title", "Rozpoznania");
    P1Node paragraph = s.AddChild("text").AddChild("paragraph");
    // Numbers are given to non-empty codes only, so OBS_1 and OBS_2 point to the first two
    // diagnoses present. With Zlec "M54", Zas1 "I10" and Wsp(1) "E11" the text holds OBS_1 to
    // OBS_3 in that order.
    int licznik = 0;
    auto para = [&](const std::string& kod, const std::string& opis) {
        if (kod.empty())
            return;
        ++licznik;
        P1Node content = paragraph.AddChild("content");
        content.SetAttribute("ID", "OBS_" + std::to_string(licznik));
        content.SetText(kod + " " + opis);
    };
    para(AZlecenie.Zlec(), AZlecenie.OpisZlec());
    para(AZlecenie.Zas1(), AZlecenie.OpisZas1());
    for (int i = 1; i <= 5; ++i)
        para(AZlecenie.Wsp(i), AZlecenie.OpisWsp(i));

    // The coded entries must follow the text's order, because their references are fixed: the
    // principal one is the order's diagnosis if there is one, otherwise Zas1, which in both cases
    // is the first line written.
    const bool zlec = !AZlecenie.Zlec().empty();
    WpisRozpoznania(s, kSzablonRozpoznaniaGlownego, "8319008", "Principal diagnosis",
                    zlec ? AZlecenie.Zlec() : AZlecenie.Zas1(), zlec ? AZlecenie.OpisZlec() : AZlecenie.OpisZas1(),
                    "#OBS_1");
    // With both main diagnoses present, Zas1 moves to the secondary entry and matches OBS_2;
    // otherwise Wsp(1) takes that place. At most one secondary entry is written, and the remaining
    // codes appear in the text alone.
    const bool obie = zlec && !AZlecenie.Zas1().empty();
    if (!AZlecenie.Wsp(1).empty() || obie) {
        WpisRozpoznania(s, kSzablonRozpoznaniaWspolistniejacego, "85097005", "Secondary diagnosis",
                        obie ? AZlecenie.Zas1() : AZlecenie.Wsp(1), obie ? AZlecenie.OpisZas1() : AZlecenie.OpisWsp(1),
                        "#OBS_2");
    }
}

void TP1_DokumentSkierowania::GdzieOpis(const std::string& AGdzieKod, const std::string& AGdzieNazwa,
                                        const std::string& AOpis, const std::string& AProc,
                                        const std::string& AOpisProc, const std::string& ACel,
                                        const std::string& AWykonano, const TQelParamList* ARehab)
{
    Sprawdz(AGdzieKod, AGdzieNazwa, AOpis);
    P1Node s = FSection2;
    DodajTemplateId(s, kSzablonSekcjiCelu);
    UstawKodCD(s.AddChild("code"), "57828-6", kLoinc, "LOINC", "Prescriptions");
    DodajWezelTekstowy(s, "title", "Cel porady (uzasadnienie)");
    P1Node text = s.AddChild("text");
    P1Node enc = text.AddChild("paragraph");
    // ENC_1 and PROC_1 are the anchors that the references in the coded entry below point to, so
    // both sides must keep the same names.
    enc.SetAttribute("ID", "ENC_1");
    DodajTekstZLamaniami(enc, AOpis);
    // A procedure needs both its code and its name; with one missing, neither the text nor the
    // coded entry is written. The flag is reused below so that #PROC_1 never refers to an absent
    // element.
    const bool procedura = !AProc.empty() && !AOpisProc.empty();
    if (procedura) {
        P1Node proc = enc.AddChild("content");
        proc.SetAttribute("ID", "PROC_1");
        proc.SetText(AOpisProc);
    }
    P1Node gdzie = text.AddChild("paragraph");
    gdzie.SetText("Skierowanie do : " + AGdzieNazwa);
    if (!ACel.empty()) {
        gdzie.AddChild("br");
        // The leading CR LF puts the text on its own line in the XML source too, the same shape
        // the break marker produces; SplaszczDzieci strips it again on reading.
        DodajTekstZLamaniami(gdzie, kCrLf + ACel);
    }
    if (!AWykonano.empty()) {
        P1Node wykonano = text.AddChild("paragraph");
        wykonano.SetText("Badania dotychczas wykonane: ");
        wykonano.AddChild("br");
        DodajTekstZLamaniami(wykonano, kCrLf + AWykonano);
    }

    P1Node entry = s.AddChild("entry");
    DodajTemplateId(entry, kSzablonWizyty);
    P1Node encounter = entry.AddChild("encounter");
    UstawClassMoodCode(encounter, "ENC", "RQO");
    UstawKodCD(encounter.AddChild("code"), AGdzieKod, kCelSkierowania, "", AGdzieNazwa);
    encounter.AddChild("text").AddChild("reference").SetAttribute("value", "#ENC_1");
    if (procedura) {
        P1Node rel = encounter.AddChild("entryRelationship");
        rel.SetAttribute("typeCode", "COMP");
        P1Node procedure = rel.AddChild("procedure");
        UstawClassMoodCode(procedure, "PROC", "RQO");
        UstawKodCD(procedure.AddChild("code"), AProc, kIcd9, "ICD-9-PL", AOpisProc);
        procedure.AddChild("text").AddChild("reference").SetAttribute("value", "#PROC_1");
    }

    // All three conditions are needed: a list was passed, it has a first entry, and
    // CreateComponent was called with a third section to write into.
    if (!ARehab || !ARehab->IsSection("1") || !FSection3)
        return;
    P1Node r = FSection3;
    DodajTemplateId(r, kSzablonSekcjiRehabilitacji);
    UstawKodCD(r.AddChild("code"), "48767-8", kLoinc, "LOINC", "Annotation comment");
    DodajWezelTekstowy(r, "title", "Dane rehabilitacji");
    P1Node rtext = r.AddChild("text");
    // Each entry becomes one line, with empty details left out: "Masaż" with the amount "10" and
    // no parameters or body area gives "Masaż, ilość : 10".
    for (int n = 1; ARehab->IsSection(std::to_string(n)); ++n) {
        const std::string sn = std::to_string(n);
        std::string line = ARehab->ReadAsString(sn, "RehRodzaj");
        const std::string ilosc = ARehab->ReadAsString(sn, "RehIlosc");
        const std::string parametry = ARehab->ReadAsMemo(sn + ".RehParametry");
        const std::string okolica = ARehab->ReadAsMemo(sn + ".RehOkolica");
        if (!ilosc.empty())
            line += ", ilość : " + ilosc;
        if (!parametry.empty())
            line += ", parametry : " + parametry;
        if (!okolica.empty())
            line += ", okolica ciała : " + okolica;
        rtext.AddChild("paragraph").SetText(line);
    }
}

// Appends to the root, so it has to run after the parties and before CreateComponent; otherwise
// inFulfillmentOf would land behind component. The order carries the same identifier as the
// referral itself.
void TP1_DokumentSkierowania::UstawPilnosc(const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie)
{
    P1Node order = ClinicalDocument().AddChild("inFulfillmentOf").AddChild("order");
    UstawIdentyfikatorII(order.AddChild("id"), AFirma.Id_podmiot() + ".4.1", AZlecenie.NrSkierowania(), "");
    UstawKodCD(order.AddChild("priorityCode"), "UR", kPriorytet, "", "");
}

TP1_SkierSpecjalistyka::TP1_SkierSpecjalistyka(P1Document& ADocument, const TP1_Firma& AFirma,
                                               const TP1_Zlecenie& AZlecenie)
    : TP1_DokumentSkierowania(ADocument, AFirma, AZlecenie, kTytulSkierSpecjalistyka, kWersjaSkierowania)
{
}

// This kind covers tests, rehabilitation and procedures, so its title comes from the caller, while
// the other two classes fix their own. Beyond the title the three classes add nothing; what goes
// into the sections is decided in ZbudujSkierowanie.
TP1_SkierDiagZab::TP1_SkierDiagZab(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie,
                                   const std::string& ATitle)
    : TP1_DokumentSkierowania(ADocument, AFirma, AZlecenie, ATitle, kWersjaSkierowania)
{
}

TP1_SkierDoSzpitala::TP1_SkierDoSzpitala(P1Document& ADocument, const TP1_Firma& AFirma,
                                         const TP1_Zlecenie& AZlecenie)
    : TP1_DokumentSkierowania(ADocument, AFirma, AZlecenie, kTytulSkierDoSzpitala, kWersjaSkierowania)
{
}

// ---------------------------------------------------------------------------
// The cancellation

TP1_AnulowanieSkierowania::TP1_AnulowanieSkierowania(P1Document& ADocument, const TP1_Firma& AFirma,
                                                     const TP1_Zlecenie& AZlecenie, TDateTime ADzis)
    : TP1_ClinicalDocument(ADocument, kWersjaSkierowania)
{
    P1Node root = ClinicalDocument();
    DodajTemplateId(root, "2.16.840.1.113883.3.4424.13.10.1.1");
    DodajTemplateId(root, "2.16.840.1.113883.3.4424.13.10.1.14", kWersjaSkierowania);
    DodajTemplateId(root, "1.3.6.1.4.1.19376.1.9.1.1.1");
    DodajTemplateId(root, "1.3.6.1.4.1.19376.1.5.3.1.1.1");
    // The cancellation reuses the referral number under the suffix ".4.9", which keeps its id
    // distinct from the referral's ".4.1".
    UstawIdentyfikatorII(root.AddChild("id"), AFirma.Id_podmiot() + ".4.9", AZlecenie.NrSkierowania(), "true");
    FCode = root.AddChild("code");
    UstawKodCD(FCode, "51851-4", kLoinc, "LOINC", "Administrative note");
    UstawKodCD(FCode.AddChild("translation"), "08.80", kKlasyDokP1, "KLAS_DOK_P1", kTytulAnulowania);
    DodajWezelTekstowy(root, "title", kTytulAnulowania);
    root.AddChild("effectiveTime").SetAttribute("value", DataHL7(ADzis));
    UstawKodCD(root.AddChild("confidentialityCode"), "N", kPoufnosc, "", "");
    root.AddChild("languageCode").SetAttribute("code", "pl-PL");
    UstawIdentyfikatorII(root.AddChild("setId"), AFirma.Id_podmiot() + ".4.2", AZlecenie.NrSkierowania(), "");
    root.AddChild("versionNumber").SetAttribute("value", "2");
    FRecordTarget = root.AddChild("recordTarget");
    DodajTemplateId(FRecordTarget, "2.16.840.1.113883.3.4424.13.10.2.3");
}

// ---------------------------------------------------------------------------
// Assembly

std::string TytulSkierowaniaDiagZab(const std::string& ARodzaj)
{
    // Trimmed and compared without regard to case, so " dgn " counts as "DGN". An empty kind falls
    // through to the procedure title.
    const std::string rodzaj = UpperCase(Trim(ARodzaj));
    if (rodzaj == "DGN")
        return kTytulSkierBadanie;
    if (rodzaj == "REH")
        return kTytulSkierRehabilitacja;
    return kTytulSkierZabieg;
}

namespace {

void SprawdzDane(const StronySkierowania& s, const TP1_Zlecenie& z)
{
    // The order's errors are raised before those of the parties. The casts give the differently
    // typed objects one pointer type, which the braced list needs.
    for (const TP1_DataObject* o : {static_cast<const TP1_DataObject*>(&z), static_cast<const TP1_DataObject*>(&s.Firma),
                                    static_cast<const TP1_DataObject*>(&s.Zaklad),
                                    static_cast<const TP1_DataObject*>(&s.Lekarz),
                                    static_cast<const TP1_DataObject*>(&s.Pacjent)})
        o->WywalBledy();
}

// Steps 2 to 6 of every document: patient, author with the organisation,
// custodian, legal authenticator, payer.
void Strony(P1Node root, P1Node recordTarget, const StronySkierowania& s, const TP1_Zlecenie& z, bool skierowanie)
{
    s.Pacjent.PatientRole(recordTarget, s.Firma, false);
    const P1Node author =
        s.Lekarz.Author(root, skierowanie ? "2.16.840.1.113883.3.4424.13.10.2.86" : "2.16.840.1.113883.3.4424.13.10.2.4",
                        z.Data(), skierowanie);
    // The organisation and its provider data are nested in the author's assignedAuthor, so the
    // author element must be written first.
    const P1Node assigned = WezelWgSciezki(author, "assignedAuthor");
    s.Zaklad.RepresentedOrganization(assigned, s.Lekarz, true);
    s.Firma.boundedBy(assigned, &s.Zaklad, z.Pelnoplatne());
    DodajCustodian(root, skierowanie ? "2.16.840.1.113883.3.4424.13.10.2.20" : "2.16.840.1.113883.3.4424.13.10.2.5",
                   nullptr);
    s.Lekarz.LegalAuthenticator(root, z.Data());
    // The payer is written only if the patient's Ubezp is not "X" and the order is not fully paid.
    // The reading constructor finds it again by the same template and the kOddzialNfz root.
    if (s.Pacjent.Ubezp() != "X" && !z.Pelnoplatne()) {
        P1Node participant = root.AddChild("participant");
        participant.SetAttribute("typeCode", "IND");
        DodajTemplateId(participant, kSzablonPlatnika);
        P1Node entity = participant.AddChild("associatedEntity");
        entity.SetAttribute("classCode", "UNDWRT");
        UstawIdentyfikatorII(entity.AddChild("id"), kOddzialNfz, s.Pacjent.Ubezp(), "true");
    }
}

} // namespace

std::string ZbudujSkierowanie(P1Document& ADocument, RodzajSkierowania ARodzaj, const StronySkierowania& AStrony,
                              const TP1_Zlecenie& AZlecenie, const std::string& ATitle)
{
    SprawdzDane(AStrony, AZlecenie);
    const TP1_Zlecenie& z = AZlecenie;
    // Gathers the fields of the chosen kind so the rest of the function need not branch on it. The
    // braced lists below fill the members by position, so reordering the strings here still
    // compiles but moves values into the wrong places.
    struct Cel {
        std::string kod, nazwa, opis, proc, opisProc, cel, wykonano, pilnosc;
        const TQelParamList* rehab = nullptr;
    } c;
    // The kinds differ in what they carry: a specialist referral has no procedure, a hospital
    // referral has no purpose or tests done, and rehabilitation data goes with DiagZab alone.
    switch (ARodzaj) {
    case RodzajSkierowania::Specjalistyka:
        c = {z.VIII_spec(), z.VIII_spec_nazwa(), z.Opis_spec(), "", "", z.Cel_spec(), z.Wykonano_spec(),
             z.Pilnosc_spec(), nullptr};
        break;
    case RodzajSkierowania::DiagZab:
        c = {z.VIII_diag(), z.VIII_diag_nazwa(), z.Opis_diag(), z.Proc(), z.OpisProc(), z.Cel_diag(),
             z.Wykonano_diag(), z.Pilnosc_diag(), &z.Rehab_dane()};
        break;
    case RodzajSkierowania::DoSzpitala:
        c = {z.VIII_szp(), z.VIII_szp_nazwa(), z.Opis_szp(), z.Proc(), z.OpisProc(), "", "", z.Pilnosc_szp(), nullptr};
        break;
    }
    // Bad data stops before the tree is touched.
    Sprawdz(c.kod, c.nazwa, c.opis);

    std::unique_ptr<TP1_DokumentSkierowania> doc;
    switch (ARodzaj) {
    case RodzajSkierowania::Specjalistyka:
        doc = std::make_unique<TP1_SkierSpecjalistyka>(ADocument, AStrony.Firma, z);
        break;
    case RodzajSkierowania::DiagZab:
        doc = std::make_unique<TP1_SkierDiagZab>(ADocument, AStrony.Firma, z, ATitle);
        break;
    case RodzajSkierowania::DoSzpitala:
        doc = std::make_unique<TP1_SkierDoSzpitala>(ADocument, AStrony.Firma, z);
        break;
    }
    Strony(doc->ClinicalDocument(), doc->RecordTarget(), AStrony, z, true);
    // The comparison is exact, so only the text "PILNE!" adds the coded priority; any other
    // urgency text is still visible in the description.
    if (c.pilnosc == kPilne)
        doc->UstawPilnosc(AStrony.Firma, z);
    // A third section is requested only when there are entries for it, which avoids leaving an
    // empty section in the document.
    doc->CreateComponent(ARodzaj == RodzajSkierowania::DiagZab && z.Rehab_ilosc() > 0);
    doc->Rozpoznanie(z);
    doc->GdzieOpis(c.kod, c.nazwa, c.opis, c.proc, c.opisProc, c.cel, c.wykonano, c.rehab);
    return TekstDokumentuCDA(ADocument, kWersjaSkierowania);
}

std::string ZbudujAnulowanieSkierowania(P1Document& ADocument, const StronySkierowania& AStrony,
                                        const TP1_Zlecenie& AZlecenie, TDateTime ADzis)
{
    // Errors are raised before the document constructor runs, so a failed check leaves the
    // caller's tree as it was.
    SprawdzDane(AStrony, AZlecenie);
    TP1_AnulowanieSkierowania doc(ADocument, AStrony.Firma, AZlecenie, ADzis);
    P1Node root = doc.ClinicalDocument();
    Strony(root, doc.RecordTarget(), AStrony, AZlecenie, false);

    // Names the document being replaced. The id, setId and version "1" must equal what
    // TP1_DokumentSkierowania wrote into the referral's header, or the cancellation would point to
    // a different document.
    P1Node related = root.AddChild("relatedDocument");
    related.SetAttribute("typeCode", "RPLC");
    DodajTemplateId(related, "2.16.840.1.113883.3.4424.13.10.2.7");
    DodajTemplateId(related, "2.16.840.1.113883.3.4424.13.10.2.46");
    P1Node parent = related.AddChild("parentDocument");
    UstawClassMoodCode(parent, "DOCCLIN", "EVN");
    UstawIdentyfikatorII(parent.AddChild("id"), AStrony.Firma.Id_podmiot() + ".4.1", AZlecenie.NrSkierowania(), "true");
    UstawIdentyfikatorII(parent.AddChild("setId"), AStrony.Firma.Id_podmiot() + ".4.2", AZlecenie.NrSkierowania(), "");
    parent.AddChild("versionNumber").SetAttribute("value", "1");

    P1Node component = root.AddChild("component");
    DodajTemplateId(component, "2.16.840.1.113883.3.4424.13.10.2.47");
    P1Node body = component.AddChild("structuredBody");
    UstawClassMoodCode(body, "DOCBODY", "EVN");
    P1Node inner = body.AddChild("component");
    inner.SetAttribute("typeCode", "COMP");
    P1Node section = inner.AddChild("section");
    UstawClassMoodCode(section, "DOCSECT", "EVN");
    DodajTemplateId(section, "2.16.840.1.113883.3.4424.13.10.3.27");
    DodajWezelTekstowy(section, "title", "Dane dokumentu anulowanego");
    P1Node text = section.AddChild("text");
    text.AddChild("paragraph").SetText("Proszę o anulowanie dokumentu:");
    // Puts the caption element first and the value after it in the same paragraph, so SetText must
    // leave the existing child in place.
    auto captioned = [&](const std::string& caption, const std::string& value) {
        P1Node p = text.AddChild("paragraph");
        p.AddChild("caption").SetText(caption);
        p.SetText(value);
    };
    captioned("Tytuł:", " Skierowanie");
    captioned("Data wystawienia:", FormatDateTime("dd.mm.yyyy", AZlecenie.Data()));
    captioned("Identyfikator:", AZlecenie.NrSkierowania());
    return TekstDokumentuCDA(ADocument, kWersjaSkierowania);
}

NumerAnulowanegoSkierowania NumerSkierowaniaDoAnulowania(const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie)
{
    // Gives the same root and number that the referral's header and the cancellation's
    // parentDocument use, so all three places must change together.
    return {AFirma.Id_podmiot() + ".4.1", AZlecenie.NrSkierowania()};
}

} // namespace qel
