/*
 * Turns database rows into finished CDA XML text, one builder function per document kind. Each
 * builder owns a P1Document; the TP1_DokumentEDM constructor writes the header into it, the two
 * hospital builders then add the encounter, CreateComponent opens the body, and the sections are
 * filled before Zakoncz turns the tree into text. Nodes are appended in call order and the CDA
 * schema fixes the order of elements, so these steps can't be swapped. Row values pass through
 * Tekst and Data, which turn null into an empty text or date 0, and long descriptions come from
 * the parameter text in the DANE column.
 */
#include "P1_DokumentEDM.h"

#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelXmlText.h"
#include "dDataBase.h"
#include "dEDM.h"

#include <libxml/tree.h>

namespace qel::p1 {

namespace {

// One value serves the document skeleton, the extension of the document template id and the final
// serialisation, so all three change together.
constexpr const char* kWersjaIG = "1.3.1";
constexpr const char* kLoinc = "2.16.840.1.113883.6.1";
// Code system shared by the code of the hospital encounter and the codes of the single ward stays.
constexpr const char* kKodyKomorek = "2.16.840.1.113883.3.4424.11.2.4";

// Null and blank columns both come back as an empty text, so callers need just one empty() test to
// leave a value out.
std::string Tekst(const WierszEDM& w, const char* kolumna)
{
    const Variant v = w(kolumna);
    return v.IsNull() ? std::string() : Trim(v.AsString());
}

// Date 0 stands for "no date"; a caller that must not write such a date has to test for it.
TDateTime Data(const WierszEDM& w, const char* kolumna)
{
    const Variant v = w(kolumna);
    return v.IsNull() ? TDateTime(0) : v.AsDateTime();
}

// The memo of a row read as a parameter text.
class Pamiec {
public:
    // The DANE column is parsed once per row; every section a builder asks for is then read from
    // p_.
    explicit Pamiec(const WierszEDM& w) { p_.SetParamText(Tekst(w, "DANE")); }
    // A whole section, made safe as XML text.
    std::string Sekcja(const char* nazwa) const { return PlainXmlText(p_.ReadAsMemo(nazwa)); }
    // Gives access to single keys. Their text comes back without PlainXmlText, so a builder
    // applies that itself before it writes free text from here.
    const TQelParamList& Parametry() const { return p_; }

private:
    TQelParamList p_;
};

// Appends a text node after the children the element already has, which lets a br stand before the
// text. libxml2 merges the new node into a preceding text node and frees it, so the pointer from
// xmlNewText must not be kept after the call.
void DodajTekst(P1Node n, const std::string& tekst)
{
    xmlAddChild(n.Handle(), xmlNewText(reinterpret_cast<const xmlChar*>(tekst.c_str())));
}

// The provider's encounter of a hospital document.
P1Node SpotkanieSzpitalne(P1Node root, const char* szablon, const StronyDokumentuEDM& s, const std::string& klucz)
{
    // componentOf has to follow the header and precede the body's component, so this runs between
    // the TP1_DokumentEDM constructor and CreateComponent. The encounter comes back open, because
    // the callers still add their own effectiveTime after the code.
    P1Node c = root.AddChild("componentOf");
    c.SetAttribute("typeCode", "COMP");
    DodajTemplateId(c, szablon);
    P1Node e = c.AddChild("encompassingEncounter");
    UstawClassMoodCode(e, "ENC", "EVN");
    UstawIdentyfikatorII(e.AddChild("id"), s.Firma.Id_podmiot() + ".98", klucz, "true");
    UstawKodCD(e.AddChild("code"), s.Zaklad.Id_miejscepracy_VIII(), kKodyKomorek, "", s.Zaklad.Nazwa_miejscepracy_VIII());
    return e;
}

// The last step of each builder: the text reflects the tree as it is now, so nodes added later
// would be missing from it.
std::string Zakoncz(P1Document& d) { return TekstDokumentuCDA(d, kWersjaIG); }

} // namespace

// The fields are filled by position, in the order of Rodzaj. The closing number is how many
// sections CreateComponent makes; 5 here means that FSection[0] to FSection[4] may be filled.
const TP1_DokumentEDM::Rodzaj kInfoDlaLekKierujacego{
    "Informacja dla lekarza POZ", "08.90", "Informacja dla lekarza kierującego/POZ", "51852-2", "Letter",
    "2.16.840.1.113883.3.4424.13.10.1.28", "2.16.840.1.113883.3.4424.13.10.2.87", 5};
const TP1_DokumentEDM::Rodzaj kInfoPobytuSzpitalnego{
    "Karta informacyjna z leczenia szpitalnego", "00.20", "Karta informacyjna z leczenia szpitalnego", "18842-5",
    "Discharge summary", "2.16.840.1.113883.3.4424.13.10.1.18", "2.16.840.1.113883.3.4424.13.10.2.60", 6};
// Seven sections use up the whole FSection array; a kind with more would need a larger array and a
// higher bound in CreateComponent.
const TP1_DokumentEDM::Rodzaj kOdmowaPrzyjecia{
    "Karta odmowy przyjęcia do szpitala", "00.65", "Informacja o odmowie przyjęcia", "11488-4", "Consult note",
    "2.16.840.1.113883.3.4424.13.10.1.19", "2.16.840.1.113883.3.4424.13.10.2.67", 7};

// Writes the whole header in the sequence of the CDA schema, so a new element has to go at its
// schema position and not simply at the end. Only a reference to the document is kept, which means
// that dokument must outlive this object. The date given here is used for effectiveTime, the
// author and the legal authenticator alike.
TP1_DokumentEDM::TP1_DokumentEDM(P1Document& dokument, const Rodzaj& r, const StronyDokumentuEDM& s, TDateTime data,
                                 bool podmiotPacjenta, const std::string& systemKlas)
    : doc_(dokument)
{
    TP1_ClinicalDocument start(dokument, kWersjaIG);
    P1Node root = start.ClinicalDocument();
    FClinicalDocument = root;
    root.SetAttribute("xmlns:pharm", P1Root(P1Oid::PharmNamespace));
    DodajTemplateId(root, r.SzablonDokumentu, kWersjaIG);
    // The suffixes .7.1 and .7.2 keep ids of single versions apart from ids of version sets under
    // the same organisation root. A second version thus has its own IdDokumentu here, while setId
    // below repeats IdLogiczne and versionNumber is 2.
    UstawIdentyfikatorII(root.AddChild("id"), s.Firma.Id_podmiot() + ".7.1", s.IdDokumentu, "false");
    FCode = root.AddChild("code");
    UstawKodCD(FCode, r.KodLoinc, kLoinc, "LOINC", r.NazwaLoinc);
    // The P1 class is a translation inside the LOINC code element, so it is added to FCode and not
    // to the root. Its code system comes from the settings, unlike the fixed LOINC one.
    UstawKodCD(FCode.AddChild("translation"), r.KodKlasy, systemKlas, "KLAS_DOK_P1", r.NazwaKlasy);
    DodajWezelTekstowy(root, "title", r.Tytul);
    root.AddChild("effectiveTime").SetAttribute("value", DataHL7(data));
    UstawKodCD(root.AddChild("confidentialityCode"), "N", "2.16.840.1.113883.5.25", "", "");
    root.AddChild("languageCode").SetAttribute("code", "pl-PL");
    UstawIdentyfikatorII(root.AddChild("setId"), s.Firma.Id_podmiot() + ".7.2", s.IdLogiczne, "");
    root.AddChild("versionNumber").SetAttribute("value", std::to_string(s.Wersja));
    FRecordTarget = root.AddChild("recordTarget");
    DodajTemplateId(FRecordTarget, "2.16.840.1.113883.3.4424.13.10.2.3");
    s.Pacjent.PatientRole(FRecordTarget, s.Firma, podmiotPacjenta);
    const P1Node author = s.Lekarz.Author(root, "2.16.840.1.113883.3.4424.13.10.2.4", data, true);
    // The organisation belongs under assignedAuthor, which Author has to create first; that is why
    // its returned node is kept.
    s.Zaklad.RepresentedOrganization(WezelWgSciezki(author, "assignedAuthor"), s.Lekarz, false);
    DodajCustodian(root, "2.16.840.1.113883.3.4424.13.10.2.5", &s.Firma);
    s.Lekarz.LegalAuthenticator(root, data);
}

// Opens the body. Call it once, after the header and any encounter, since it appends to the root,
// and before any FSection element is used.
void TP1_DokumentEDM::CreateComponent(const Rodzaj& r)
{
    FComponent = FClinicalDocument.AddChild("component");
    FComponent.SetAttribute("typeCode", "COMP");
    FComponent.SetAttribute("contextConductionInd", "true");
    DodajTemplateId(FComponent, r.SzablonTresci);
    FStructuredBody = FComponent.AddChild("structuredBody");
    UstawClassMoodCode(FStructuredBody, "DOCBODY", "EVN");
    // The second bound is the size of FSection. Elements from r.Sekcje upwards stay default nodes
    // and must not be written to.
    for (int i = 0; i < r.Sekcje && i < 7; ++i)
        FSection[i] = FStructuredBody.AddChild("component").AddChild("section");
}

// Fills an already created section in the order template, code, title, text. A null kod leaves out
// the code element, and nazwa is then not used; a null tytul leaves out the title.
void TP1_DokumentEDM::Sekcja(P1Node s, const char* szablon, const char* kod, const char* nazwa, const char* tytul,
                             const std::vector<std::string>& teksty)
{
    DodajTemplateId(s, szablon);
    if (kod)
        UstawKodCD(s.AddChild("code"), kod, kLoinc, "LOINC", nazwa);
    if (tytul)
        DodajWezelTekstowy(s, "title", tytul);
    // The text element is written even if all texts are blank, so an empty memo gives a section
    // with a title and no paragraphs. Trim serves the test alone; the paragraph gets the text
    // untrimmed.
    P1Node text = s.AddChild("text");
    for (const std::string& t : teksty)
        if (!Trim(t).empty())
            text.AddChild("paragraph").SetText(t);
}

// Writes the diagnoses twice: as readable lines for people and as coded entries that refer to
// those lines by their ID.
void TP1_DokumentEDM::Rozpoznanie(P1Node s, const WierszEDM& w, const std::string& dodatkowy)
{
    DodajTemplateId(s, "2.16.840.1.113883.3.4424.13.10.3.1");
    UstawKodCD(s.AddChild("code"), "29548-5", kLoinc, "LOINC", "Diagnosis");
    DodajWezelTekstowy(s, "title", "Rozpoznania (wg ICD-10)");
    P1Node text = s.AddChild("text");
    P1Node akapit = text.AddChild("paragraph");
    // The two arrays are parallel: index i pairs a code column with its description column, so
    // they must be changed together.
    const char* kody[] = {"CHOROBAZAS1", "CHOROBAWSP1", "CHOROBAWSP2", "CHOROBAWSP3", "CHOROBAWSP4", "CHOROBAWSP5"};
    const char* opisy[] = {"OPISCHZAS1", "OPISCHWSP1", "OPISCHWSP2", "OPISCHWSP3", "OPISCHWSP4", "OPISCHWSP5"};
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        const std::string kod = Tekst(w, kody[i]);
        // A column without a code is skipped with its description, and the numbering has no gaps.
        // With CHOROBAZAS1, CHOROBAWSP1 and CHOROBAWSP3 filled, the IDs are OBS_1, OBS_2 and
        // OBS_3.
        if (kod.empty())
            continue;
        P1Node content = akapit.AddChild("content");
        content.SetAttribute("ID", "OBS_" + std::to_string(++n));
        const std::string wpis = kod + " " + PlainXmlText(Tekst(w, opisy[i]));
        // From the second line on, a br goes first inside the content element, so all diagnoses
        // share one paragraph but show on separate lines.
        if (n > 1) {
            content.AddChild("br");
            DodajTekst(content, "\n" + wpis);
        } else {
            DodajTekst(content, wpis);
        }
    }
    if (!Trim(dodatkowy).empty())
        text.AddChild("paragraph").SetText(dodatkowy);
    WpisRozpoznania(s, "2.16.840.1.113883.3.4424.13.10.4.1", "8319008", "Principal diagnosis", Tekst(w, "CHOROBAZAS1"),
                    PlainXmlText(Tekst(w, "OPISCHZAS1")), "#OBS_1");
    // Only the first accompanying diagnosis gets a coded entry; CHOROBAWSP2 to CHOROBAWSP5 appear
    // in the readable text alone.
    if (!Tekst(w, "CHOROBAWSP1").empty())
        WpisRozpoznania(s, "2.16.840.1.113883.3.4424.13.10.4.2", "85097005", "Secondary diagnosis",
                        Tekst(w, "CHOROBAWSP1"), PlainXmlText(Tekst(w, "OPISCHWSP1")), "#OBS_2");
}

// Works from a single row: the visit gives the document date, the diagnoses and the memo. No
// encounter is added, so CreateComponent follows the constructor directly.
std::string InfoDlaLekKierujacego(const StronyDokumentuEDM& s, const WierszEDM& wizyta,
                                  const UstawieniaDokumentowEDM& u)
{
    const auto& r = kInfoDlaLekKierujacego;
    P1Document d;
    TP1_DokumentEDM dok(d, r, s, Data(wizyta, "PRZ_DATA"), false, u.KlasyDokumentow);
    dok.CreateComponent(r);
    const Pamiec m(wizyta);
    TP1_DokumentEDM::Rozpoznanie(dok.FSection[0], wizyta, "");
    TP1_DokumentEDM::Sekcja(dok.FSection[1], "2.16.840.1.113883.3.4424.13.10.3.30", "10164-2",
                            "History of present illness", "Opis udzielonego świadczenia (obejmuje wykonane badania)",
                            {m.Sekcja("Inne.WywiadLekarski"), m.Sekcja("LekKier.LK_opis")});
    const char* zalecenia = "2.16.840.1.113883.3.4424.13.10.3.32";
    TP1_DokumentEDM::Sekcja(dok.FSection[2], zalecenia, "57828-6", "Prescriptions/Prescription list",
                            "Wytyczne dotyczące dalszego postępowania medycznego", {m.Sekcja("LekKier.LK_wsk_diag")});
    TP1_DokumentEDM::Sekcja(dok.FSection[3], zalecenia, "57828-6", "Prescriptions/Prescription list",
                            "Wskazówki dla lekarza kierującego - w zakresie farmakoterapii",
                            {m.Sekcja("LekKier.LK_wsk_farm")});
    TP1_DokumentEDM::Sekcja(dok.FSection[4], zalecenia, "57828-6", "Prescriptions/Prescription list",
                            "Wskazówki dla lekarza kierującego - inne", {m.Sekcja("LekKier.LK_wsk_inne")});
    // The further treatment, a section of its own after the fifth.
    // The visit form keeps the choice under [LekKier] by its own name; older
    // memos under a section of that name with an empty key.
    std::string dalej = Trim(m.Parametry().ReadAsString("LekKier", "LK_skier_spec", ""));
    if (dalej.empty())
        dalej = Trim(m.Parametry().ReadAsString("LekKier:LK_skier_spec", "", ""));
    // "0" and "2" give the same sentence, "1" gives the other one with the place from
    // LK_skier_spec_gdzie appended. An empty or different value leaves akapit empty.
    std::string akapit;
    if (dalej == "0" || dalej == "2")
        akapit = "nie wymaga leczenia w poradni specjalistycznej";
    else if (dalej == "1")
        akapit = "wymaga dalszego leczenia w poradni specjalistycznej : " +
                 PlainXmlText(m.Parametry().ReadAsString("LekKier", "LK_skier_spec_gdzie", ""));
    // Appended straight to the body, because this kind has five prepared sections and FSection[5]
    // was never created. Without a text the whole section is left out, unlike the five before it.
    if (!akapit.empty())
        TP1_DokumentEDM::Sekcja(dok.FStructuredBody.AddChild("component").AddChild("section"), zalecenia, "57828-6",
                                "Prescriptions/Prescription list",
                                "Wskazówki dla lekarza kierującego - dalsze postępowanie", {akapit});
    return Zakoncz(d);
}

// Two rows take part. The ward movement, ruch, gives the encounter's dates, the discharge mode,
// the diagnoses and the key for the ward query; the stay, pobyt, gives the document date, the
// encounter id and the memo.
std::string InfoPobytuSzpitalnego(const StronyDokumentuEDM& s, const std::string& epikryza, const WierszEDM& ruch,
                                  const WierszEDM& pobyt, TdmDataBase& sesja, const TQelParamList& parametry,
                                  const UstawieniaDokumentowEDM& u)
{
    const auto& r = kInfoPobytuSzpitalnego;
    P1Document d;
    TP1_DokumentEDM dok(d, r, s, Data(pobyt, "WYP_DATA"), true, u.KlasyDokumentow);
    P1Node e = SpotkanieSzpitalne(dok.FClinicalDocument, "2.16.840.1.113883.3.4424.13.10.2.66", s, Tekst(pobyt, "KLUCZ"));
    P1Node czas = e.AddChild("effectiveTime");
    czas.AddChild("low").SetAttribute("value", DataHL7(Data(ruch, "PRZ_DATA")));
    czas.AddChild("high").SetAttribute("value", DataHL7(Data(ruch, "WYP_DATA")));
    // The mode is both the code written and the key looked up in the program parameters for its
    // display name; an unknown mode gets an empty name.
    const std::string tryb = Tekst(ruch, "WYP_TRYB");
    UstawKodCD(e.AddChild("dischargeDispositionCode"), tryb, "2.16.840.1.113883.3.4424.11.3.21", "",
               parametry.ReadAsString("TrybWypisuMZ2002Oddzial", tryb, ""));
    dok.CreateComponent(r);
    const Pamiec m(pobyt);

    // The ward stays of the hospital stay.
    P1Node s1 = dok.FSection[0];
    DodajTemplateId(s1, "2.16.840.1.113883.3.4424.13.10.3.56");
    P1Node lista = s1.AddChild("text").AddChild("list");
    DodajWezelTekstowy(lista, "caption", "Pobyty na oddziałach:");
    auto q = sesja.NewQuery();
    // The join on Zaklady drops a movement whose ward has no row there. The order by Wizyta
    // decides the numbering of the ENC_ ids below.
    QuickExecSQL(*q,
                 {"SELECT Z.Nazwa, Z.Symbol, O.prz_data, O.wyp_data", "FROM RuchOddzialowy O, Zaklady Z",
                  "WHERE O.Pobyt = :pobyt AND Z.Klucz = O.Zaklad", "ORDER BY o.Wizyta"},
                 "", {ruch("POBYT")});
    struct Oddzial {
        std::string nazwa, symbol;
        TDateTime od, doDnia;
    };
    // The rows are collected first because they are walked twice: all list items must be in the
    // text element before the first entry follows it.
    std::vector<Oddzial> oddzialy;
    for (; !q->Eof(); q->Next())
        oddzialy.push_back({Trim(q->FieldByName("NAZWA").AsString()), Trim(q->FieldByName("SYMBOL").AsString()),
                            q->FieldByName("PRZ_DATA").AsDateTime(), q->FieldByName("WYP_DATA").AsDateTime()});
    for (std::size_t i = 0; i < oddzialy.size(); ++i) {
        const Oddzial& o = oddzialy[i];
        P1Node item = lista.AddChild("item");
        item.SetAttribute("ID", "ENC_" + std::to_string(i + 1));
        // A closed stay reads "01.02.2017 - 03.02.2017 " and the ward name; with doDnia 0 the
        // second date is left empty and the dash stays.
        item.SetText(FormatDateTime("dd.mm.yyyy", o.od) + " - " +
                     (o.doDnia != 0 ? FormatDateTime("dd.mm.yyyy", o.doDnia) : std::string()) + " " + o.nazwa);
    }
    for (std::size_t i = 0; i < oddzialy.size(); ++i) {
        const Oddzial& o = oddzialy[i];
        P1Node enc = s1.AddChild("entry").AddChild("encounter");
        UstawClassMoodCode(enc, "ENC", "EVN");
        DodajTemplateId(enc, "2.16.840.1.113883.3.4424.13.10.4.50");
        UstawKodCD(enc.AddChild("code"), o.symbol, kKodyKomorek, "", o.nazwa);
        // The link works because both loops count from the same vector: oddzialy[0] is ENC_1 in
        // the list and #ENC_1 here. Filtering or sorting in one loop alone would break it.
        enc.AddChild("text").AddChild("reference").SetAttribute("value", "#ENC_" + std::to_string(i + 1));
        P1Node t = enc.AddChild("effectiveTime");
        t.AddChild("low").SetAttribute("value", DataHL7(o.od));
        // An open stay gets no high element, so date 0 is not written as an end.
        if (o.doDnia != 0)
            t.AddChild("high").SetAttribute("value", DataHL7(o.doDnia));
    }
    TP1_DokumentEDM::Rozpoznanie(dok.FSection[1], ruch, m.Sekcja("Inne.Rozpoznanie"));
    TP1_DokumentEDM::Sekcja(dok.FSection[2], "2.16.840.1.113883.3.4424.13.10.3.35", "30954-2",
                            "Relevant diagnostic tests/laboratory data", "Wyniki badań", {m.Sekcja("Inne.WynikiBadan")});
    TP1_DokumentEDM::Sekcja(dok.FSection[3], "2.16.840.1.113883.3.4424.13.10.3.36", "55753-8", "Treatment information",
                            "Leczenie", {m.Sekcja("Inne.Leczenie")});
    // epikryza comes from the caller as raw text and is passed through PlainXmlText here, which
    // m.Sekcja already does for the memo sections.
    TP1_DokumentEDM::Sekcja(dok.FSection[4], "2.16.840.1.113883.3.4424.13.10.3.37", "11493-4",
                            "Hospital discharge studies summary Narrative", "Epikryza", {PlainXmlText(epikryza)});
    TP1_DokumentEDM::Sekcja(dok.FSection[5], "2.16.840.1.113883.3.4424.13.10.3.32", "57828-6",
                            "Prescriptions/Prescription list", "Zalecenia",
                            {m.Sekcja("Inne.Zalecenia"), m.Sekcja("Inne.Skierowania")});
    return Zakoncz(d);
}

// Works from the stay row alone. The time of reporting, ZGL_DATA, is both the document date and
// the encounter time.
std::string OdmowaPrzyjecia(const StronyDokumentuEDM& s, const WierszEDM& pobyt, const UstawieniaDokumentowEDM& u)
{
    const auto& r = kOdmowaPrzyjecia;
    P1Document d;
    const TDateTime zgloszenie = Data(pobyt, "ZGL_DATA");
    TP1_DokumentEDM dok(d, r, s, zgloszenie, true, u.KlasyDokumentow);
    P1Node e = SpotkanieSzpitalne(dok.FClinicalDocument, "2.16.840.1.113883.3.4424.13.10.2.69", s, Tekst(pobyt, "KLUCZ"));
    // A refusal has one moment and no duration, so a single value is written in place of low and
    // high.
    e.AddChild("effectiveTime").SetAttribute("value", DataHL7(zgloszenie));
    dok.CreateComponent(r);
    const Pamiec m(pobyt);
    TP1_DokumentEDM::Rozpoznanie(dok.FSection[0], pobyt, m.Sekcja("Rozpoznanie.Rozpoznanie"));
    TP1_DokumentEDM::Sekcja(dok.FSection[1], "2.16.840.1.113883.3.4424.13.10.3.30", "10164-2",
                            "History of present illness", "Powód zgłoszenia do izby przyjęć",
                            {m.Sekcja("Inne.PowodZgloszenia")});
    TP1_DokumentEDM::Sekcja(dok.FSection[2], "2.16.840.1.113883.3.4424.13.10.3.31", "29545-1", "Physical findings",
                            "Badanie lekarskie", {m.Sekcja("Inne.BadanieLekarskie")});
    TP1_DokumentEDM::Sekcja(dok.FSection[3], "2.16.840.1.113883.3.4424.13.10.3.35", "30954-2",
                            "Relevant diagnostic tests/laboratory data", "Wyniki badań dodatkowych",
                            {m.Sekcja("Inne.WynikiBadan")});
    TP1_DokumentEDM::Sekcja(dok.FSection[4], "2.16.840.1.113883.3.4424.13.10.3.36", "55753-8", "Treatment information",
                            "Zastosowane leczenie", {m.Sekcja("Inne.Leczenie")});
    // This section has no LOINC code; the two nulls make Sekcja skip the code element.
    TP1_DokumentEDM::Sekcja(dok.FSection[5], "2.16.840.1.113883.3.4424.13.10.3.40", nullptr, nullptr,
                            "Powód odmowy przyjęcia", {m.Sekcja("Inne.PowodOdmowy")});
    TP1_DokumentEDM::Sekcja(dok.FSection[6], "2.16.840.1.113883.3.4424.13.10.3.32", "57828-6",
                            "Prescriptions/Prescription list", "Zalecenia", {m.Sekcja("Inne.Zalecenia")});
    return Zakoncz(d);
}

} // namespace qel::p1
