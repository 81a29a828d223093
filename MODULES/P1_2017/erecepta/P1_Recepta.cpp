/*
 * Reads one prescription row and its header into a checked TP1_Recepta, then writes P1's HL7 CDA
 * documents from it: the prescription and its cancellation. Checks that fail are reported through
 * DoBledu, and the builders work only from the finished object. The prescription's constructor
 * writes the header; CreateComponent must then run before the methods that fill the two sections.
 * In the first section the order is Title, OdplatnoscLeku, SubstanceAdministration, Consumable,
 * DaneLeku, because CDA fixes the order of elements and children are added in call order.
 * Narrative IDs and the references to them are plain strings that have to match across methods.
 */
#include "P1_Recepta.h"

#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dDataBase.h"

#include <vector>

namespace qel {

namespace {

// A template, code system or dictionary of the platform.
std::string Oid(const std::string& tail) { return P1Root(P1Oid::PlatformRoot) + tail; }

// Gives an empty string for a closed dataset or a column the query did not return, so the caller
// cannot tell a missing column from an empty value. The constructor relies on this to read
// optional columns without testing for each.
std::string Pole(TQelClientDataSet& ds, const char* name)
{
    if (!ds.Active())
        return {};
    DataSetField* f = ds.FindField(name);
    return f ? f->AsString() : std::string();
}

// Missing column, NULL and closed dataset all come back as exactly 0. The Rpw check of the
// constructor compares the amount of active substance with 0 and so catches these cases too.
double PoleLiczba(TQelClientDataSet& ds, const char* name)
{
    if (!ds.Active())
        return 0;
    DataSetField* f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// A missing or NULL date comes back as 0, the earliest value in ordinary use. The constructor's
// comparison of the two dates depends on it: an absent realisation date sorts before the issue
// date and is replaced.
TDateTime PoleData(TQelClientDataSet& ds, const char* name)
{
    if (!ds.Active())
        return 0;
    DataSetField* f = ds.FindField(name);
    return f && !f->IsNull() ? f->AsDateTime() : 0.0;
}

// True for exactly count ASCII digits. The size is compared in bytes, which is enough here because
// a multi-byte character fails the digit test anyway.
bool SameDigits(const std::string& s, std::size_t count)
{
    if (s.size() != count)
        return false;
    for (char ch : s)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

std::string BlankiNaPodkreslenia(const std::string& s) { return ReplaceAllText(s, " ", "_"); }

// The lines of a multi-line text (CR LF, LF or CR).
std::vector<std::string> Linie(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    // An empty line inside the text is kept as an empty entry, while a line break at the very end
    // adds nothing: "a", CR LF, CR LF, "b", CR LF gives "a", "", "b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF is one break. Without skipping the LF, each Windows line end would produce an
            // additional empty line, and with it an empty numbered ingredient in the narrative.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += ch;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Joins the lines of a section with blanks into one text. A section that is absent gives an empty
// string, which callers take as the sign to leave out its paragraph.
std::string LinieSekcji(const TQelParamList& list, const char* section)
{
    const ParamSection* s = list.FindSection(section);
    return s ? JoinStrings(s->Lines(), " ") : std::string();
}

// An ingredient line of a recipe: name = amount = unit, the amount split
// into the text in front and the number.
struct Skladnik {
    std::string nazwa;
    std::string przedrostek;
    // Kept as text beside the parsed number, so that the documents show the digits as they were
    // entered, such as "10.50", and not a reformatted value.
    std::string ilosc;
    // Stays 0 when the amount is missing or is not a number. Consumable then writes no quantity
    // for the ingredient.
    double liczba = 0;
    std::string jm;
};

// Missing parts become empty strings, so a line with just a name is accepted. For "Aqua=ad
// 100,0=g" the name is "Aqua", the text in front of the number "ad", the amount "100,0" with the
// value 100, and the unit "g".
Skladnik RozbierzSkladnik(const std::string& line)
{
    const std::vector<std::string> parts = SplitString(line, "=");
    Skladnik s;
    s.nazwa = parts.size() > 0 ? parts[0] : std::string();
    s.ilosc = parts.size() > 1 ? parts[1] : std::string();
    s.jm = parts.size() > 2 ? Trim(parts[2]) : std::string();
    OddzielLiczbe(s.ilosc, s.przedrostek);
    s.liczba = ParseFloatDef(s.ilosc, 0);
    // The decimal comma becomes a point once the amount is known to be a number, so "100,0" ends
    // as "100.0". Consumable writes this text into an XML quantity under the same condition, and a
    // comma is not valid in a decimal there.
    if (s.liczba > 0) {
        const auto comma = s.ilosc.find(',');
        if (comma != std::string::npos)
            s.ilosc[comma] = '.';
    }
    return s;
}

// Blank lines are dropped here, so the narrative numbers its ingredients without gaps. Both the
// narrative and the structured entry take their list from this function and therefore show the
// same ingredients in the same order.
std::vector<Skladnik> SkladnikiReceptury(const TQelParamList& recipe)
{
    std::vector<Skladnik> list;
    if (const ParamSection* s = recipe.FindSection("Skladniki"))
        for (const std::string& line : s->Lines())
            if (!Trim(line).empty())
                list.push_back(RozbierzSkladnik(line));
    return list;
}

// The element is created even when the text is empty. Several callers want just that: an empty
// content with a known ID stays in the narrative.
P1Node Content(P1Node parent, const std::string& id, const std::string& text, const std::string& style = {})
{
    P1Node c = parent.AddChild("content");
    UstawAtrybutNiepusty(c, "ID", id);
    UstawAtrybutNiepusty(c, "styleCode", style);
    if (!text.empty())
        c.SetText(text);
    return c;
}

P1Node Paragraph(P1Node parent, const std::string& id = {})
{
    P1Node p = parent.AddChild("paragraph");
    UstawAtrybutNiepusty(p, "ID", id);
    return p;
}

// Links a structured entry to the narrative. The target has to be "#" followed by an ID written
// there, for example "#SBADM_1" for the paragraph or list with the ID SBADM_1.
void Reference(P1Node parent, const std::string& target)
{
    parent.AddChild("text").AddChild("reference").SetAttribute("value", target);
}

void Completed(P1Node parent) { parent.AddChild("statusCode").SetAttribute("code", "completed"); }

P1Node ChildWithType(P1Node parent, const char* name, const char* typeCode)
{
    P1Node n = parent.AddChild(name);
    n.SetAttribute("typeCode", typeCode);
    return n;
}

P1Node Act(P1Node parent, const char* classCode, const char* moodCode)
{
    P1Node act = parent.AddChild("act");
    UstawClassMoodCode(act, classCode, moodCode);
    return act;
}

// Adds the party covering the cost with its id and code marked as not applicable. Uprawnienia uses
// it where there is no entitlement or payer to name.
void Underwriter(P1Node act)
{
    P1Node role = ChildWithType(act, "participant", "COV").AddChild("participantRole");
    role.SetAttribute("classCode", "UNDWRT");
    role.AddChild("id").SetAttribute("nullFlavor", "NA");
    role.AddChild("code").SetAttribute("nullFlavor", "NA");
}

// A compounded drug with its recipe.
bool ZRecepta(const TP1_Recepta& r) { return r.Recepturowy() && !Trim(r.FLekRecepturaText).empty(); }

} // namespace

// Returns the code to write into the document, or an empty string for a code outside the list. The
// constructor uses the empty result as its test for an error, and Uprawnienia writes the result.
// The comparison is case-sensitive, after outer blanks are removed.
std::string KodUprawnieniaP1(const std::string& kod)
{
    // The value set P1 publishes for the additional entitlements of a
    // prescription ("UprawnienieDodatkowe", 2.16.840.1.113883.3.4424.13.11.15)
    // with the entitlements P1 took in later: pregnancy "C", children "DZ",
    // veterans "WE"; the senior's "S" is in it.
    static const char* const kP1[] = {"AZ", "BW", "C",  "CN", "DN", "DZ", "IB",
                                      "IN", "IW", "PO", "S",  "WE", "WP", "ZK"};
    const std::string k = Trim(kod);
    for (const char* c : kP1)
        if (k == c)
            return k;
    // The kinds of "IN" the paper prescription marks ("IN-A" ... "IN-G"):
    // P1 has the entitlement, not its kinds.
    if (k.size() == 4 && k.compare(0, 3, "IN-") == 0)
        return "IN";
    return {};
}

// ---------------------------------------------------------------------------
// TP1_Recepta

void TP1_Recepta::RozbierzOpakowanie(const std::string& opis, int& wielkosc, std::string& jm)
{
    // "30 tabl. powl." gives 30 and "tabl._powl."; "tuba 30 g" does not start with a number, so
    // the pack counts as 1 and the whole text becomes the unit, "tuba_30_g".
    std::string rest = Trim(opis);
    const auto blank = rest.find(' ');
    const std::string first = blank == std::string::npos ? rest : rest.substr(0, blank);
    long long n = 0;
    // The upper limit keeps the cast to int within range. Zero, negative and larger numbers are
    // treated like text, so the size handed back is at least 1.
    if (TryParseInteger(first, n) && n > 0 && n <= 1000000000) {
        wielkosc = static_cast<int>(n);
        jm = blank == std::string::npos ? std::string() : Trim(rest.substr(blank + 1));
    } else {
        wielkosc = 1;
        jm = rest;
    }
    // The unit goes into a unit attribute, whose HL7 type allows no blanks; hence the underscores
    // inside it.
    jm = BlankiNaPodkreslenia(jm);
}

std::string TP1_Recepta::JednostkaSubstancji(const std::string& opis)
{
    // Takes the last word once closing brackets and blanks are stripped from the end: "X (10 mg)"
    // becomes "X (10 mg" and gives "mg". A text of a single word is returned whole, and an empty
    // one stays empty so that the caller can fall back on another column.
    std::string text = Trim(opis);
    while (!text.empty() && (text.back() == ')' || text.back() == ' '))
        text.pop_back();
    const auto blank = text.rfind(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

// The steps build on each other: the kind decides which texts are read and which message a missing
// dosage gets, the payment level must be in its final form before the flags, and the flags before
// the payer checks. The document builders read the resulting fields without checking them again.
TP1_Recepta::TP1_Recepta(const P1Context& context, TQelClientDataSet& ANaglowek, TQelClientDataSet& ARecepta,
                         const TP1_Pacjent& APacjent)
{
    // 1. Number, type, title.
    FNumer = Trim(Pole(ARecepta, "P1_numer"));
    FCito = Trim(Pole(ANaglowek, "CITO")) == "C";
    FTypRecepty = Trim(Pole(ANaglowek, "TYPRECEPTY")) == "9" ? "Rpw" : "Rp";
    FTytulRecepty = FTypRecepty + ".";
    if (FCito)
        FTytulRecepty += " (cito)";

    // 2. Kind.
    const std::string kodKreskowy = Trim(Pole(ARecepta, "KOD_KRESKOWY"));
    // A compounded drug is recognised by the absence of every product key: PRODUKT below 1 or not
    // a number, no KOD and no barcode. If just one of them is present, the row is a product and
    // must then have a barcode.
    if (StrToIntDef(Pole(ARecepta, "PRODUKT"), 0) < 1 && Trim(Pole(ARecepta, "KOD")).empty() &&
        kodKreskowy.empty()) {
        FRodzajLeku = "R";
    } else {
        if (kodKreskowy.empty())
            DoBledu("Brak kodu kreskowego (EAN) produktu");
        FRodzajLeku = Trim(Pole(ARecepta, "TYP_PRODUKTU"));
        // A product with no type or with type "W" is treated as a ready drug. Other types pass
        // through unchanged, and one not listed below leaves the name of the kind as it was.
        if (FRodzajLeku.empty() || FRodzajLeku == "W")
            FRodzajLeku = "G";
    }
    if (FRodzajLeku == "G")
        FNazwaRodzajuLeku = "Lek gotowy";
    else if (FRodzajLeku == "S")
        FNazwaRodzajuLeku = "Środek spożywczy specjalnego przeznaczenia żywieniowego";
    else if (FRodzajLeku == "R")
        FNazwaRodzajuLeku = "Lek recepturowy";

    // 3. Modes, names.
    FTrybWystRec = "Z";
    FNazwaTrybuWystRec = "Zwykła";
    FTrybRealRec = "Z";
    FNazwaTrybuRealRec = "Zwykły";
    FLekNazwa = Pole(ARecepta, "NAZWAIOPIS");
    FNZ = Trim(Pole(ARecepta, "NZ")) == "N";
    FLekDawka = Pole(ARecepta, "DAWKA");
    FLekNazwaHandlowa = Pole(ARecepta, "NAZWA");
    if (!Trim(FLekDawka).empty())
        FLekNazwaHandlowa += " " + FLekDawka;
    FLekPostac = Pole(ARecepta, "POSTAC");

    // 4. Pack description without its remark.
    FLekWOpakowaniu = Pole(ARecepta, "WOPAKOWANIU");
    // Cuts at the first bracket, so "30 tabl. (3 blistry)" becomes "30 tabl.". The pack size and
    // unit may be parsed from this text further down, and the remark would otherwise end up in the
    // unit.
    if (const auto paren = FLekWOpakowaniu.find('('); paren != std::string::npos)
        FLekWOpakowaniu = Trim(FLekWOpakowaniu.substr(0, paren));

    // 5. Dosage.
    const std::string dawkowanie = Pole(ARecepta, "DAWKOWANIE");
    // The dosage is kept in two forms: joined to one line here for the check, and with its line
    // breaks in step 13, because the lines of a compounded drug without a recipe become separate
    // list items.
    FLekDawkowanie = JoinTextLines(dawkowanie, " ");
    if (FLekDawkowanie.empty())
        DoBledu(FRodzajLeku == "R" ? "Brak danych leku recepturowego" : "Brak opisu dawkowania");

    // 6. Product identifiers and pack.
    FLekEAN = kodKreskowy;
    FLekCSIOZ = Trim(Pole(ARecepta, "IDPROD"));
    FWOpakowaniu = static_cast<int>(StrToIntDef(Pole(ARecepta, "WIELKOSC"), 0));
    FWOpakowaniuJM.clear();
    // Thirteen zeros stand for "no barcode", so the product can then be named just by its CSIOZ
    // identifier. The test has to precede SzukajProduktu, which may fill in the identifier and may
    // put a zero in front of the barcode.
    if (FLekEAN == "0000000000000" && FLekCSIOZ.empty())
        DoBledu("Dla kodu kreskowego 0000000000000 brak identyfikatora CSIOZ");
    // Overwrites the size just read from the row. When the search finds nothing, the size is 0 and
    // the unit empty, which is the state the second branch below waits for.
    SzukajProduktu(context);
    // Data from the register wins: size 28 and unit "tabl." replace the description by "28 tabl.".
    // With nothing found, the row's own text is parsed instead. A row with a size but no unit,
    // reached when there was no key to search by, keeps its description.
    if (FWOpakowaniu > 0 && !FWOpakowaniuJM.empty())
        FLekWOpakowaniu = std::to_string(FWOpakowaniu) + " " + FWOpakowaniuJM;
    else if (FWOpakowaniu == 0 && FWOpakowaniuJM.empty()) {
        RozbierzOpakowanie(FLekWOpakowaniu, FWOpakowaniu, FWOpakowaniuJM);
        FLekWOpakowaniu = std::to_string(FWOpakowaniu) + " " + FWOpakowaniuJM;
    }

    // 7. Quantity: a text that is not a number is an error, not one pack.
    FOpakowanie = ReplaceAllText(Trim(Pole(ARecepta, "ILOSC")), ",", ".");
    double ilosc = 0;
    // The text form goes into the narrative and the number into the supply entry, so both must
    // come from the same value: "1,5" is held as "1.5" and as 1.5.
    if (TryParseFloat(FOpakowanie, ilosc)) {
        FIloscOpak = ilosc;
    } else {
        FIloscOpak = 1;
        DoBledu(kBrakIlosci);
    }

    // 8. Unit.
    FJmKod = UpperCase(Trim(Pole(ARecepta, "JM")));
    // Translates the unit code through the platform's parameters. A code not found there gives an
    // empty unit, since that is the default passed in.
    FJm = context.ParamsOrEmpty().ReadAsString("JednostkiMiaryLekow", FJmKod, "");

    // 9. Payment level.
    FLekKodOdplat = Trim(Pole(ARecepta, "ODPLATNOSC"));
    // An empty level means full payment. It is set without the percent sign so that the next step
    // treats it like an entered "100".
    if (FLekKodOdplat.empty())
        FLekKodOdplat = "100";
    long long procent = 0;
    // Brings numeric levels to one form: "30" becomes "30%" and "100" becomes "100%". The later
    // comparisons, here and in the flags, look for "100%" and would miss a bare "100". The letters
    // "B" and "R" are not numbers and stay as they are.
    if (TryParseInteger(FLekKodOdplat, procent) && procent > 0)
        FLekKodOdplat = std::to_string(procent) + "%";
    if (FLekKodOdplat == "B")
        FLekNazwaOdpl = "bezpłatne";
    else if (FLekKodOdplat == "R")
        FLekNazwaOdpl = "ryczałt";
    else if (FLekKodOdplat == "100%")
        FLekNazwaOdpl = "pełnopłatne";
    else
        FLekNazwaOdpl = FLekKodOdplat;

    // 10. Dates.
    FDataWyst = PoleData(ANaglowek, "DATAWYSTAWIENIA");
    FDataReal = PoleData(ANaglowek, "DATAREALIZACJI");
    // After this the realisation date is never before the issue date, and an absent one equals it.
    // The narrative can therefore print a "from" date simply when the two differ.
    if (FDataReal < FDataWyst)
        FDataReal = FDataWyst;

    // 11. Flags.
    FSenior = Trim(Pole(ARecepta, "SENIOR")) == "S";
    FCiaza = Trim(Pole(ARecepta, "CIAZA")) == "C";
    FR365 = Trim(Pole(ARecepta, "R365")) == "T";
    // "X" is the mark for a patient without a payer. Such a patient pays in full whatever the
    // level, so a value of false here guarantees that there is a payer. The flag selects the
    // document template as well as the payer entries.
    FPelnoplatne = APacjent.Ubezp() == "X" || FLekKodOdplat == "100%";
    // Both flags can be true together: a drug at 100% for an insured patient with an additional
    // entitlement is fully paid, yet the payer and the entitlement are still written. Uprawnienia
    // handles that combination separately.
    FUprDod = APacjent.Ubezp() != "X" && !APacjent.UprDod().empty();

    // 12. Payer.
    if ((FLekKodOdplat != "100%" || !APacjent.UprDod().empty() || FSenior || FCiaza) && APacjent.Ubezp() == "X")
        DoBledu("Brak płatnika dla leku z obniżoną płatnością");
    // An entitlement P1 does not know would have the document refused
    // (it is written whenever the patient has a payer).
    if (FUprDod && KodUprawnieniaP1(APacjent.UprDod()).empty())
        DoBledu("Uprawnienie dodatkowe " + APacjent.UprDod() + " nie występuje w słowniku uprawnień P1");

    // 13. Texts.
    FLekDawkowanieText = dawkowanie;
    if (FRodzajLeku == "R")
        FLekRecepturaText = Pole(ARecepta, "RECEPTURA");

    // 14. Active substance.
    FSubst_Czynna_Ilosc = PoleLiczba(ARecepta, "SUBST_CZ_ILOSC");
    FSubst_Czynna_nazwa = Trim(Pole(ARecepta, "NAZWA_PSYCHO"));
    // The unit named in the description has priority; SUBST_CZ_JEDN is consulted when the
    // description yields none.
    FSubst_Czynna_Jedn = JednostkaSubstancji(Pole(ARecepta, "OPIS_PSYCHO"));
    if (FSubst_Czynna_Jedn.empty())
        FSubst_Czynna_Jedn = Trim(Pole(ARecepta, "SUBST_CZ_JEDN"));

    // 15. Rpw.
    if (Trim(Pole(ANaglowek, "TYPRECEPTY")) == "9" && (FSubst_Czynna_Ilosc == 0 || FSubst_Czynna_Jedn.empty()))
        DoBledu("Brak danych o ilości substancji czynnej dla Rpw - " + FLekNazwa);
}

void TP1_Recepta::SzukajProduktu(const P1Context& context)
{
    // There are two ways to search: by barcode alone, which also finds the product identifier, or
    // by identifier and barcode together when the identifier is already known. Without either key
    // the fields stay as the caller set them.
    const bool poGTIN = !FLekEAN.empty() && FLekCSIOZ.empty();
    const bool poId = !poGTIN && !FLekCSIOZ.empty();
    if (!poGTIN && !poId)
        return;
    // The register's columns are 15 characters long: a longer code is in no row.
    if (CharCount(FLekEAN) > 15 || CharCount(FLekCSIOZ) > 15) {
        FWOpakowaniu = 0;
        return;
    }
    // The lambda runs the query for one spelling of the barcode and leaves the cursor on the row
    // found, from which the code below reads. The ORDER BY matters because just one row is
    // fetched: without it, a barcode present in several rows could give a different pack each
    // time.
    auto q = context.SessionOrCurrent().NewQuery();
    auto szukaj = [&](const std::string& ean) {
        if (poGTIN)
            QuickExecSQL(*q,
                         {"SELECT FIRST 1 IDPROD, WIELKOSC, JM FROM PRODUKTY_LECZNICZE WHERE EAN = :ean",
                          "ORDER BY IDPROD, IDOPAK"},
                         "", {Variant(ean)});
        else
            QuickExecSQL(*q,
                         {"SELECT FIRST 1 IDPROD, WIELKOSC, JM FROM PRODUKTY_LECZNICZE",
                          "WHERE IDPROD = :idprod AND EAN = :ean ORDER BY IDOPAK"},
                         "", {Variant(FLekCSIOZ), Variant(ean)});
        return !q->Eof();
    };
    bool found = szukaj(FLekEAN);
    // A 13-digit GTIN is written in 14 digits with a leading zero, so a code such as
    // "5900000000001" is tried again as "05900000000001". If that form matches, it is also the one
    // that goes into the documents.
    if (!found && poGTIN && SameDigits(FLekEAN, 13)) {
        FLekEAN = "0" + FLekEAN;
        found = szukaj(FLekEAN);
    }
    if (found) {
        // The identifier is taken from the row just in the search by barcode; in the other search
        // it was itself the key.
        if (poGTIN)
            FLekCSIOZ = Trim(q->FieldByName("IDPROD").AsString());
        FWOpakowaniu = static_cast<int>(q->FieldByName("WIELKOSC").AsInteger());
        FWOpakowaniuJM = BlankiNaPodkreslenia(Trim(q->FieldByName("JM").AsString()));
    } else {
        // Clearing both fields signals "not found" to the constructor, which then parses the pack
        // description. A leftover size would block that.
        FWOpakowaniu = 0;
        FWOpakowaniuJM.clear();
    }
    q->Close();
}

// ---------------------------------------------------------------------------
// TP1_DokumentRecepty

TP1_DokumentRecepty::TP1_DokumentRecepty(P1Document& ADocument, const TP1_Firma& AFirma, const TP1_Recepta& ARecepta)
    : TP1_ClinicalDocument(ADocument, kWersjaRecepty)
{
    // The order of the calls below is the order of the elements in the XML. CDA prescribes it from
    // the template identifiers through id, code, title and times to recordTarget, so a new header
    // element has to be put in its proper place and not simply at the end.
    P1Node root = ClinicalDocument();
    // Consumable creates elements with the "pharm:" prefix. Without this declaration on the root
    // the document would not be valid XML with namespaces.
    root.SetAttribute("xmlns:pharm", P1Root(P1Oid::PharmNamespace));
    DodajTemplateId(root, "1.3.6.1.4.1.19376.1.9.1.1.1");
    DodajTemplateId(root, "1.3.6.1.4.1.19376.1.5.3.1.1.1");
    // Fully paid and reimbursed prescriptions have different templates. The flag is also true for
    // a patient without a payer, not just for a level of 100%.
    DodajTemplateId(root, Oid(ARecepta.FPelnoplatne ? ".13.10.1.3" : ".13.10.1.26"), kWersjaRecepty);
    UstawIdentyfikatorII(root.AddChild("id"), AFirma.Id_podmiot() + ".2.1", ARecepta.FNumer, "true");
    FCode = root.AddChild("code");
    UstawKodCD(FCode, "57833-6", "2.16.840.1.113883.6.1", "LOINC", "Prescription for medication Document");
    P1Node translation = FCode.AddChild("translation");
    UstawKodCD(translation, "04.01", Oid(".11.1.32"), "KLAS_DOK_P1", "Recepta");
    const std::string klas = Oid(".13.5.1");
    const char* const pk = "PolskieKlasyfikatoryHL7v3";
    DodajKwalifikator(translation, "KDLEK", klas, pk, "Kategoria dostępności leku", ARecepta.FTypRecepty,
                      Oid(".11.1.25"), "", "");
    DodajKwalifikator(translation, "RLEK", klas, pk, "Rodzaj leku", ARecepta.FRodzajLeku, klas, "",
                      ARecepta.FNazwaRodzajuLeku);
    DodajKwalifikator(translation, "TWREC", klas, pk, "Tryb wystawienia recepty", ARecepta.FTrybWystRec, klas, "",
                      ARecepta.FNazwaTrybuWystRec);
    DodajKwalifikator(translation, "TRREC", klas, pk, "Tryb realizacji recepty", ARecepta.FTrybRealRec, klas, "",
                      ARecepta.FNazwaTrybuRealRec);
    DodajWezelTekstowy(root, "title", "Recepta");
    root.AddChild("effectiveTime").SetAttribute("value", DataHL7(ARecepta.FDataWyst));
    UstawKodCD(root.AddChild("confidentialityCode"), "N", "2.16.840.1.113883.5.25", "", "");
    root.AddChild("languageCode").SetAttribute("code", "pl-PL");
    // setId names the set of versions and versionNumber the place in it. The cancellation repeats
    // this root and number with version 2, which is how it points to this prescription; the two
    // constructors must be changed together.
    UstawIdentyfikatorII(root.AddChild("setId"), AFirma.Id_podmiot() + ".2.2", ARecepta.FNumer, "");
    root.AddChild("versionNumber").SetAttribute("value", "1");
    FRecordTarget = root.AddChild("recordTarget");
    DodajTemplateId(FRecordTarget, Oid(".13.10.2.23"));
}

// Creates the body and both sections empty; the methods after it fill them through FSection1 and
// FSection2. CDA puts component after the header elements, so all of the header has to be in place
// before this call.
void TP1_DokumentRecepty::CreateComponent()
{
    FComponent = ClinicalDocument().AddChild("component");
    DodajTemplateId(FComponent, Oid(".13.10.2.25"));
    FStructuredBody = FComponent.AddChild("structuredBody");
    FSection1 = FStructuredBody.AddChild("component").AddChild("section");
    FSection2 = FStructuredBody.AddChild("component").AddChild("section");
}

// Writes what a CDA section needs ahead of its text, so it has to run before OdplatnoscLeku.
void TP1_DokumentRecepty::Title(const TP1_Firma& AFirma, const TP1_Recepta& ARecepta)
{
    DodajTemplateId(FSection1, "1.3.6.1.4.1.19376.1.9.1.2.1");
    DodajTemplateId(FSection1, Oid(".13.10.3.4"));
    UstawIdentyfikatorII(FSection1.AddChild("id"), AFirma.Id_podmiotu_root() + ".2.4", AFirma.Id_podmiotu_ext(), "");
    UstawKodCD(FSection1.AddChild("code"), "57828-6", "2.16.840.1.113883.6.1", "LOINC", "Prescriptions");
    DodajWezelTekstowy(FSection1, "title", ARecepta.FTytulRecepty);
}

// Writes the readable part of the first section. Its IDs are targets for entries made later:
// SBADM_1 for the administration, DS_1 for the dosage instruction, p1_nieZamieniac for the ban on
// substitution and TEXT1 for the note to the dispenser. Renaming one means changing the Reference
// call as well.
void TP1_DokumentRecepty::OdplatnoscLeku(const TP1_Recepta& r)
{
    P1Node text = FSection1.AddChild("text");
    const bool zRecepta = ZRecepta(r);
    // Without a recipe this is an empty list, so the object exists on every path but is read only
    // where zRecepta holds.
    TQelParamList recipe(zRecepta ? r.FLekRecepturaText : std::string());
    // Shared by ready drugs and by compounded drugs with a recipe; the place of the call decides
    // where the paragraph stands in the text.
    auto dawkowanie = [&] {
        P1Node p = Paragraph(text, "DS_1");
        Content(p, "p1_stosowanie_opis_1", "D.S.");
        Content(p, "p1_stosowanie_wartosc_1", "", "Bold");
        Content(p, "p1_edytuj_stosowanie_wartosc_1", JoinTextLines(r.FLekDawkowanieText, " "), "Bold");
    };
    if (!r.Recepturowy()) {
        P1Node p = Paragraph(text, "SBADM_1");
        Content(p, "p1_nazwaLeku", r.FLekNazwaHandlowa, "xPLbig");
        Content(p, "p1_edytuj_mocLeku", "");
        Content(p, "p1_edytuj_postacLeku", r.FLekPostac);
        if (r.FNZ)
            Content(p, "p1_nieZamieniac", "NZ", "xPLbig");
        P1Node q = Paragraph(text);
        Content(q, "p1_iloscLeku", r.FOpakowanie);
        Content(q, "p1_krotnosc_opis", "op. po");
        Content(q, "p1_wielkoscOpakowania", r.FLekWOpakowaniu);
        dawkowanie();
    } else {
        if (!r.FLekNazwa.empty())
            Content(Paragraph(text), "p1_nazwaLeku", r.FLekNazwa);
        P1Node q = Paragraph(text);
        // Reads as a phrase such as "2 x op. zaw. po 100 g": number of packs, their unit, then the
        // content of one pack from the recipe's "Dane" section, or "1" if there is no recipe.
        Content(q, "p1_iloscLeku", r.FOpakowanie);
        Content(q, "", "x");
        Content(q, "", r.FJm);
        Content(q, "", "zaw. po");
        Content(q, "p1_wielkoscOpakowania",
                zRecepta ? recipe.ReadAsString("Dane", "WielkoscOpakowania", "") + " " +
                               recipe.ReadAsString("Dane", "JednostkaMiary", "")
                         : std::string("1"));
        P1Node list = text.AddChild("list");
        // In a compounded drug the list carries the ID that the paragraph with the name carries
        // for a ready drug. Exactly one of the two is written, so the reference from the
        // administration entry has a single target.
        list.SetAttribute("ID", "SBADM_1");
        list.SetAttribute("listType", "unordered");
        list.SetAttribute("styleCode", "Disc");
        int n = 0;
        if (zRecepta) {
            for (const Skladnik& s : SkladnikiReceptury(recipe)) {
                const std::string nr = std::to_string(++n);
                P1Node item = list.AddChild("item");
                // The text in front of the number belongs with the name and the number with its
                // unit: "Aqua=ad 100,0=g" shows as "Aqua ad" followed by "100.0 g". Consumable
                // splits the name and amount in the same way.
                Content(item, "p1_skladnikReceptury_" + nr, Trim(s.nazwa) + " " + s.przedrostek);
                Content(item, "p1_iloscSkladnikaReceptury_" + nr, Trim(s.ilosc) + " " + s.jm);
                Content(item, "p1_edytuj_skladnik_" + nr, "");
            }
        } else {
            // With no structured recipe, the lines of the dosage text serve as the items. They are
            // not split into name and amount, so the amount element of each item stays empty.
            for (const std::string& line : Linie(r.FLekDawkowanieText)) {
                const std::string nr = std::to_string(++n);
                P1Node item = list.AddChild("item");
                Content(item, "p1_skladnikReceptury_" + nr, line);
                Content(item, "p1_iloscSkladnikaReceptury_" + nr, "");
                Content(item, "p1_edytuj_skladnik_" + nr, "");
            }
        }
        if (zRecepta) {
            const std::string podsumowanie = LinieSekcji(recipe, "Podsumowanie");
            if (!podsumowanie.empty())
                Content(Paragraph(text), "p1_edytuj_podsumujRecepture", podsumowanie);
            if (r.FNZ)
                Content(Paragraph(text), "p1_nieZamieniac", "NZ", "xPLbig");
            dawkowanie();
        }
    }
    P1Node odpl = Paragraph(text, "ACT_2");
    Content(odpl, "p1_odplatnosc_opis", "Odpłatność");
    Content(odpl, "p1_odplatnosc_wartosc", r.FLekKodOdplat, "Bold");
    // Printed just for a postponed start. Both dates were brought into order by the constructor,
    // so an absent realisation date does not get here.
    if (r.FDataReal > r.FDataWyst) {
        P1Node p = Paragraph(text);
        Content(p, "p1_dataRealizacjiOd_opis", "Data realizacji od");
        Content(p, "p1_dataRealizacjiOd_wartosc", DataZNazwaMiesiaca(r.FDataReal), "xPLred Bold");
    }
    if (r.FR365) {
        P1Node p = Paragraph(text);
        Content(p, "p1_dataRealizacjiDo_opis", "Data realizacji do");
        // Counts 365 days from the realisation date and not from the issue date. It is a number of
        // days, not a calendar year, so a leap day in between moves the end one day earlier.
        // DaneLeku writes the same sum into the structured entry, and the two must stay equal.
        Content(p, "p1_dataRealizacjiDo_wartosc", DataZNazwaMiesiaca(r.FDataReal + 365), "xPLred Bold");
    }
    // An Rpw prescription shows the amount of active substance in any case, another one if the
    // substance has a name. DaneLeku repeats this condition for its observation; changing one
    // alone would let text and data disagree.
    if (r.Rpw() || !r.FSubst_Czynna_nazwa.empty()) {
        P1Node p = Paragraph(text, "SPLY_1");
        Content(p, "p1_potwIlosciSubstCzynnej_opis_1", "Potwierdzono ilość substancji czynnej");
        Content(p, "", r.FSubst_Czynna_nazwa, "Bold");
        Content(p, "p1_potwIlosciSubstCzynnej_wartosc_1",
                LiczbaHL7(r.FSubst_Czynna_Ilosc, 3) + " " + r.FSubst_Czynna_Jedn, "Bold");
    }
    if (zRecepta) {
        const std::string info = LinieSekcji(recipe, "Info");
        if (!info.empty()) {
            P1Node p = Paragraph(text, "TEXT1");
            Content(p, "p1_infoDlaWydajacego_opis_1", "Informacja dla osoby wydającej lek:");
            Content(p, "p1_edytuj_infoDlaWydajacego_wartosc_1", info);
        }
    }
}

// Creates the entry that Consumable and DaneLeku extend through FSubstanceAdministration, so it
// must run before them. It belongs after the section's text, as CDA puts entries behind it.
void TP1_DokumentRecepty::SubstanceAdministration(const TP1_Firma& AFirma, const TP1_Recepta& r)
{
    FSubstanceAdministration = FSection1.AddChild("entry").AddChild("substanceAdministration");
    UstawClassMoodCode(FSubstanceAdministration, "SBADM", "INT");
    for (const char* t : {"1.3.6.1.4.1.19376.1.9.1.3.2", "2.16.840.1.113883.10.20.1.24", "1.3.6.1.4.1.19376.1.5.3.1.4.7",
                          "1.3.6.1.4.1.19376.1.9.1.3.6", "1.3.6.1.4.1.19376.1.5.3.1.4.7.1"})
        DodajTemplateId(FSubstanceAdministration, t);
    DodajTemplateId(FSubstanceAdministration, Oid(r.Recepturowy() ? ".13.10.4.48" : ".13.10.4.3"));
    // The prescription number with "-1" identifies the drug entry. Uprawnienia writes the same
    // root and extension in its coverage entries to refer to this drug, so both must be built
    // alike.
    UstawIdentyfikatorII(FSubstanceAdministration.AddChild("id"), AFirma.Id_podmiot() + ".2.3", r.FNumer + "-1", "");
    Reference(FSubstanceAdministration, "#SBADM_1");
    Completed(FSubstanceAdministration);
    P1Node time = FSubstanceAdministration.AddChild("effectiveTime");
    time.SetAttribute("xsi:type", "IVL_TS");
    // The period opens on the realisation date, which equals the issue date unless it was
    // postponed. Its end is marked as not applicable; the limit for a yearly prescription is
    // written in DaneLeku.
    time.AddChild("low").SetAttribute("value", DataHL7(r.FDataReal));
    time.AddChild("high").SetAttribute("nullFlavor", "NA");
    FSubstanceAdministration.AddChild("repeatNumber").SetAttribute("value", "1");
}

// Describes the drug itself. A ready drug is given by its codes and pack, a compounded one by its
// name and, if there is a recipe, its container and ingredients. It must come before DaneLeku,
// since CDA places consumable ahead of entryRelationship.
void TP1_DokumentRecepty::Consumable(const TP1_Recepta& r)
{
    P1Node product = FSubstanceAdministration.AddChild("consumable").AddChild("manufacturedProduct");
    DodajTemplateId(product, "2.16.840.1.113883.10.20.1.53");
    DodajTemplateId(product, "1.3.6.1.4.1.19376.1.5.3.1.4.7.2");
    P1Node material = product.AddChild("manufacturedMaterial");
    DodajTemplateId(material, "1.3.6.1.4.1.19376.1.9.1.3.1");
    // Adds the container to the material at the moment of the call. That is why it is called after
    // the name is written: an earlier call would put the pack in front of it.
    auto container = [&] {
        P1Node asContent = material.AddChild("pharm:asContent");
        asContent.SetAttribute("classCode", "CONT");
        P1Node c = asContent.AddChild("pharm:containerPackagedMedicine");
        c.SetAttribute("classCode", "CONT");
        c.SetAttribute("determinerCode", "INSTANCE");
        return c;
    };
    if (!r.Recepturowy()) {
        DodajTemplateId(material, Oid(".13.10.4.54"));
        P1Node code = material.AddChild("code");
        // The CSIOZ identifier is preferred, whether it came from the row or from the search; the
        // barcode is the substitute. The code system changes along with the code.
        if (!r.FLekCSIOZ.empty())
            UstawKodCD(code, r.FLekCSIOZ, Oid(".6.1"), "", r.FLekNazwaHandlowa);
        else
            UstawKodCD(code, r.FLekEAN, "1.3.160", "GS1", r.FLekNazwaHandlowa);
        DodajWezelTekstowy(material, "name", r.FLekNazwaHandlowa);
        P1Node c = container();
        // Thirteen zeros are not a real barcode and are left out of the pack. The drug is then
        // still named by the identifier in the material's code.
        if (r.FLekEAN != "0000000000000")
            UstawKodCD(c.AddChild("pharm:code"), r.FLekEAN, "1.3.160", "GS1", "");
        DodajWezelTekstowy(c, "pharm:name", r.FLekNazwa);
        P1Node capacity = c.AddChild("pharm:capacityQuantity");
        // The capacity element is written in either case, but its value just for a known size, so
        // that a 0 is not stated as the content of a pack.
        if (r.FWOpakowaniu > 0) {
            capacity.SetAttribute("value", std::to_string(r.FWOpakowaniu));
            UstawAtrybutNiepusty(capacity, "unit", r.FWOpakowaniuJM);
        }
        return;
    }
    DodajTemplateId(material, Oid(".13.10.4.70"));
    material.AddChild("code").SetAttribute("nullFlavor", "NA");
    DodajWezelTekstowy(material, "name", r.FLekNazwa.empty() ? std::string("Lek recepturowy") : r.FLekNazwa);
    // Without a recipe there is nothing structured to add: the ingredients then exist only as
    // lines of the narrative.
    if (!ZRecepta(r))
        return;
    TQelParamList recipe(r.FLekRecepturaText);
    P1Node c = container();
    DodajWezelTekstowy(c, "pharm:name", r.FJm);
    P1Node capacity = c.AddChild("pharm:capacityQuantity");
    UstawAtrybutNiepusty(capacity, "value", recipe.ReadAsString("Dane", "WielkoscOpakowania", ""));
    UstawAtrybutNiepusty(capacity, "unit", recipe.ReadAsString("Dane", "JednostkaMiary", ""));
    for (const Skladnik& s : SkladnikiReceptury(recipe)) {
        P1Node ingredient = material.AddChild("pharm:ingredient");
        ingredient.SetAttribute("classCode", "ACTI");
        DodajTemplateId(ingredient, Oid(".13.10.4.71"));
        // A quantity needs both a number and a unit. From "Aqua=ad 100,0=g" comes 100.0 g over 1,
        // while a line with a name alone yields an ingredient without quantity.
        if (s.liczba > 0 && !s.jm.empty()) {
            P1Node quantity = ingredient.AddChild("pharm:quantity");
            P1Node numerator = quantity.AddChild("numerator");
            numerator.SetAttribute("xsi:type", "PQ");
            numerator.SetAttribute("value", Trim(s.ilosc));
            numerator.SetAttribute("unit", s.jm);
            P1Node denominator = quantity.AddChild("denominator");
            denominator.SetAttribute("xsi:type", "PQ");
            denominator.SetAttribute("value", "1");
        }
        P1Node inner = ingredient.AddChild("pharm:ingredient");
        inner.SetAttribute("classCode", "MMAT");
        inner.SetAttribute("determinerCode", "KIND");
        P1Node code = inner.AddChild("pharm:code");
        code.SetAttribute("codeSystem", "1.3.160");
        code.SetAttribute("nullFlavor", "NA");
        // Keeps the text in front of the amount next to the name, as "Aqua ad"; the numerator has
        // no place for it. The outer Trim removes the blank left when there is no such text.
        DodajWezelTekstowy(inner, "pharm:name", Trim(Trim(s.nazwa) + " " + s.przedrostek));
    }
}

// Adds to the administration entry what concerns dispensing and payment: quantity, substitution,
// active substance, payer and the yearly limit, all inside one supply, followed by the
// instructions beside it. The fields of the supply come first and its related entries last, as CDA
// requires.
void TP1_DokumentRecepty::DaneLeku(const TP1_Recepta& r, const TP1_Pacjent& APacjent)
{
    P1Node supply = ChildWithType(FSubstanceAdministration, "entryRelationship", "COMP").AddChild("supply");
    UstawClassMoodCode(supply, "SPLY", "RQO");
    DodajTemplateId(supply, "1.3.6.1.4.1.19376.1.9.1.3.8");
    DodajTemplateId(supply, Oid(".13.10.4.55"));
    supply.AddChild("effectiveTime").SetAttribute("value", DataHL7(r.FDataReal));
    if (r.FCito)
        UstawKodCD(supply.AddChild("priorityCode"), "UR", "2.16.840.1.113883.5.7", "", "");
    supply.AddChild("independentInd").SetAttribute("value", "false");
    P1Node quantity = supply.AddChild("quantity");
    quantity.SetAttribute("value", LiczbaHL7(r.FIloscOpak));
    UstawAtrybutNiepusty(quantity, "unit", r.FJm);
    // Product code and substitution ban are written for ready drugs alone. For a compounded drug
    // with a recipe the "NZ" appears just in the narrative.
    if (!r.Recepturowy()) {
        if (r.FLekEAN != "0000000000000")
            UstawKodCD(supply.AddChild("product")
                           .AddChild("manufacturedProduct")
                           .AddChild("manufacturedLabeledDrug")
                           .AddChild("code"),
                       r.FLekEAN, "1.3.160", "GS1", r.FLekNazwaHandlowa);
        if (r.FNZ) {
            P1Node act = Act(ChildWithType(supply, "entryRelationship", "COMP"), "ACT", "DEF");
            DodajTemplateId(act, "1.3.6.1.4.1.19376.1.9.1.3.9.1");
            DodajTemplateId(act, Oid(".13.10.4.56"));
            UstawKodCD(act.AddChild("code"), "N", "2.16.840.1.113883.5.1070", "HL7 Substance Admin Substitution",
                       "none");
            // P1's template of the refusal wants its text: the "NZ" of the narrative.
            Reference(act, "#p1_nieZamieniac");
            Completed(act);
        }
    }
    if (r.Rpw() || !r.FSubst_Czynna_nazwa.empty()) {
        P1Node obs = ChildWithType(supply, "entryRelationship", "COMP").AddChild("observation");
        UstawClassMoodCode(obs, "OBS", "EVN");
        DodajTemplateId(obs, Oid(".13.10.4.80"));
        UstawKodCD(obs.AddChild("code"), "CDSC", Oid(".13.5.3.14"), "", "");
        Reference(obs, "#OBS_1");
        Completed(obs);
        P1Node value = obs.AddChild("value");
        value.SetAttribute("xsi:type", "PQ");
        value.SetAttribute("value", LiczbaHL7(r.FSubst_Czynna_Ilosc, 3));
        UstawAtrybutNiepusty(value, "unit", r.FSubst_Czynna_Jedn);
    }
    P1Node payment = Act(ChildWithType(supply, "entryRelationship", "COMP"), "ACT", "DEF");
    DodajTemplateId(payment, Oid(".13.10.4.57"));
    UstawKodCD(payment.AddChild("code"), "48768-6", "2.16.840.1.113883.6.1", "", "Payment source");
    Reference(payment, "#ACT_1");
    Completed(payment);
    P1Node policy = Act(ChildWithType(payment, "entryRelationship", "COMP"), "ACT", "EVN");
    P1Node policyCode = policy.AddChild("code");
    UstawKodCD(policyCode, "PUBLICPOL", "2.16.840.1.113883.5.4", "", "");
    DodajKwalifikator(policyCode, "RLPO", Oid(".13.5.1"), "PolskieKlasyfikatoryHL7v3",
                      "Poziomy odpłatności leków refundowanych", r.FLekKodOdplat, Oid(".11.1.1"), "",
                      r.FLekNazwaOdpl);
    Completed(policy);
    const std::string& ubezp = APacjent.Ubezp();
    // Decides whose account the policy names. With reduced payment it is the patient's payer. At
    // 100% an insured patient without entitlements gets "X", but one who is a senior, pregnant or
    // has an additional entitlement keeps the payer. Without a payer the result is "X" in any
    // case.
    const bool zPlatnikiem = !r.FPelnoplatne ||
                             (ubezp != "X" && (r.FSenior || r.FCiaza || !APacjent.UprDod().empty()));
    DodajPerformer(policy, zPlatnikiem ? ubezp : std::string("X"), true);
    if (r.FR365) {
        P1Node later = ChildWithType(supply, "entryRelationship", "COMP").AddChild("supply");
        UstawClassMoodCode(later, "SPLY", "RQO");
        DodajTemplateId(later, "1.3.6.1.4.1.19376.1.9.1.3.15");
        P1Node time = later.AddChild("effectiveTime");
        time.SetAttribute("xsi:type", "IVL_TS");
        // The last day for a yearly prescription, in a supply of its own within the main one. It
        // must equal the date printed in the narrative.
        time.AddChild("high").SetAttribute("value", DataHL7(r.FDataReal + 365));
    }

    P1Node instruct = ChildWithType(FSubstanceAdministration, "entryRelationship", "SUBJ");
    instruct.SetAttribute("inversionInd", "true");
    P1Node pin = Act(instruct, "ACT", "INT");
    DodajTemplateId(pin, Oid(".13.10.4.74"));
    DodajTemplateId(pin, "2.16.840.1.113883.10.20.1.49");
    DodajTemplateId(pin, "1.3.6.1.4.1.19376.1.5.3.1.4.3");
    UstawKodCD(pin.AddChild("code"), "PINSTRUCT", "1.3.6.1.4.1.19376.1.5.3.2", "IHEActCode", "");
    Reference(pin, "#DS_1");
    Completed(pin);

    if (ZRecepta(r)) {
        P1Node rel = ChildWithType(FSubstanceAdministration, "entryRelationship", "SUBJ");
        rel.SetAttribute("inversionInd", "true");
        P1Node fin = Act(rel, "ACT", "INT");
        DodajTemplateId(fin, Oid(".13.10.4.75"));
        DodajTemplateId(fin, "2.16.840.1.113883.10.20.1.43");
        DodajTemplateId(fin, "1.3.6.1.4.1.19376.1.5.3.1.4.3.1");
        UstawKodCD(fin.AddChild("code"), "FINSTRUCT", "1.3.6.1.4.1.19376.1.5.3.2", "IHEActCode", "");
        Reference(fin, "#TEXT1");
        Completed(fin);
    }
}

// Fills the second section with who pays and on what grounds. One list of payers is built first,
// and both the narrative and the coverage entries are made from it, so every paragraph ID has its
// matching reference.
void TP1_DokumentRecepty::Uprawnienia(const TP1_Firma& AFirma, const TP1_Recepta& r, const TP1_Pacjent& APacjent)
{
    DodajTemplateId(FSection2, "2.16.840.1.113883.10.20.1.9");
    DodajTemplateId(FSection2, "1.3.6.1.4.1.19376.1.5.3.1.1.5.3.7");
    DodajTemplateId(FSection2, Oid(".13.10.3.69"));
    UstawKodCD(FSection2.AddChild("code"), "48768-6", "2.16.840.1.113883.6.1", "", "");
    DodajWezelTekstowy(FSection2, "title", "Dane o ubezpieczeniu i uprawnieniach");
    P1Node text = FSection2.AddChild("text");

    struct Platnik {
        std::string kod, id, sufiks;
    };
    const std::string& ubezp = APacjent.Ubezp();
    const std::string& upr = APacjent.UprDod();
    const bool pelno = r.FPelnoplatne;
    // At full payment there is one entry with the additional entitlement, possibly empty.
    // Otherwise the additional entitlement comes first and senior or pregnancy second, senior
    // having priority. "IB" with a senior gives {"IB", ACT_3} and {"S", ACT_4}; pregnancy alone
    // gives {"C", ACT_3}; no entitlement gives one entry with an empty code. The list is thus
    // never empty, and ACT_3, to which the source entry refers, always exists.
    std::vector<Platnik> platnicy;
    if (pelno) {
        platnicy.push_back({upr, "ACT_3", "1"});
    } else {
        if (!upr.empty())
            platnicy.push_back({upr, "ACT_3", "1"});
        if (r.FSenior && !upr.empty())
            platnicy.push_back({"S", "ACT_4", "2"});
        else if (r.FCiaza && !upr.empty())
            platnicy.push_back({"C", "ACT_4", "2"});
        else if (r.FSenior)
            platnicy.push_back({"S", "ACT_3", "1"});
        else if (r.FCiaza)
            platnicy.push_back({"C", "ACT_3", "1"});
        else if (upr.empty())
            platnicy.push_back({"", "ACT_3", "1"});
    }
    // The card number documents an additional entitlement. Senior and pregnancy entries are
    // written without it even if the patient has one.
    auto legitymacja = [&](const std::string& kod) { return !APacjent.NrLeg().empty() && kod != "S" && kod != "C"; };

    for (const Platnik& p : platnicy) {
        // Names the payer unless the drug is fully paid and there is no payer or no entitlement;
        // then the single paragraph just says so. Such a case has one entry in the list, so the
        // fixed ID ACT_3 cannot occur twice.
        if (!pelno || (ubezp != "X" && !p.kod.empty())) {
            P1Node par = Paragraph(text, p.id);
            // A payer code that is not a number of at least 1 stands for the state; a numeric one,
            // such as "07", for a branch of the NFZ.
            Content(par, "p1_platnik_opis_" + p.sufiks, StrToIntDef(ubezp, 0) < 1 ? "Państwo" : "Oddział NFZ");
            Content(par, "p1_platnik_wartosc_" + p.sufiks, ubezp);
        } else {
            Content(Paragraph(text, "ACT_3"), "p1_platnik_opis_1", "Pełnopłatne");
        }
        if (!Trim(p.kod).empty() && (!pelno || ubezp != "X")) {
            P1Node par = Paragraph(text);
            Content(par, "p1_uprawnieniaDodatkowe_opis_" + p.sufiks, "Uprawnienia dodatkowe");
            // The mapped code is shown, so "IN-A" appears as "IN". The structured qualifier uses
            // the same function, which keeps text and data alike.
            Content(par, "p1_uprawnieniaDodatkowe_wartosc_" + p.sufiks, KodUprawnieniaP1(p.kod), "Bold");
            if (legitymacja(p.kod))
                Content(par, "p1_dokumentUprawnien_wartosc_" + p.sufiks, "Nr leg.: " + APacjent.NrLeg(), "Bold");
        }
    }

    P1Node source = Act(FSection2.AddChild("entry"), "ACT", "DEF");
    DodajTemplateId(source, "2.16.840.1.113883.10.20.1.20");
    DodajTemplateId(source, Oid(".13.10.4.51"));
    source.AddChild("id").SetAttribute("nullFlavor", "NA");
    UstawKodCD(source.AddChild("code"), "48768-6", "2.16.840.1.113883.6.1", "", "Payment source");
    Reference(source, "#ACT_3");
    Completed(source);
    const bool bezUprawnien = upr.empty() && !r.FSenior && !r.FCiaza;
    for (const Platnik& p : platnicy) {
        P1Node act = Act(ChildWithType(source, "entryRelationship", "COMP"), "ACT", "EVN");
        DodajTemplateId(act, "2.16.840.1.113883.10.20.1.26");
        // One template is for coverage without an entitlement, the other for coverage with one.
        // The condition is the exact opposite of the one that adds the qualifier below, so the
        // template with an entitlement goes together with the qualifier; keep them in step.
        DodajTemplateId(act, Oid(p.kod.empty() || (pelno && ubezp == "X") ? ".13.10.4.52" : ".13.10.4.61"));
        act.AddChild("id").SetAttribute("nullFlavor", "NA");
        P1Node code = act.AddChild("code");
        UstawKodCD(code, "PUBLICPOL", "2.16.840.1.113883.5.4", "", "");
        if (!p.kod.empty() && (!pelno || ubezp != "X"))
            DodajKwalifikator(code, "RLUD", Oid(".13.5.1"), "",
                              "Refundacja leków wynikająca z uprawnień dodatkowych", KodUprawnieniaP1(p.kod),
                              Oid(".11.3.1"), "", KodUprawnieniaP1(p.kod));
        Reference(act, "#" + p.id);
        Completed(act);
        // The payer is named for reduced payment, and at full payment if the patient has a payer
        // and an additional entitlement. FUprDod already includes the test for "X".
        DodajPerformer(act, !pelno || r.FUprDod ? ubezp : std::string("X"), true);
        // The underwriter goes between performer and entryRelationship, which is its place in a
        // CDA act. It is added to the coverage for full payment without an additional entitlement
        // and also where no entitlement exists at all; the inner act below gets it in the first
        // case alone.
        if ((pelno && !r.FUprDod) || bezUprawnien)
            Underwriter(act);
        P1Node refr = Act(ChildWithType(act, "entryRelationship", "REFR"), "ACT", "EVN");
        DodajTemplateId(refr, "2.16.840.1.113883.10.20.1.19");
        DodajTemplateId(refr, Oid(".13.10.4.53"));
        refr.AddChild("id").SetAttribute("nullFlavor", "NA");
        refr.AddChild("code").SetAttribute("nullFlavor", "NA");
        if (pelno && !r.FUprDod)
            Underwriter(refr);
        P1Node sbadm = ChildWithType(refr, "entryRelationship", "SUBJ").AddChild("substanceAdministration");
        UstawClassMoodCode(sbadm, "SBADM", "PRMS");
        // Must be identical to the id written in SubstanceAdministration: this promised
        // administration carries no drug data of its own, its material being marked as not
        // applicable, and so is tied to the drug by the id alone.
        UstawIdentyfikatorII(sbadm.AddChild("id"), AFirma.Id_podmiot() + ".2.3", r.FNumer + "-1", "");
        sbadm.AddChild("consumable")
            .AddChild("manufacturedProduct")
            .AddChild("manufacturedMaterial")
            .SetAttribute("nullFlavor", "NA");
        // Comes last because CDA puts reference behind the related entries. The number repeats
        // what the narrative shows for the same entitlement.
        if ((!pelno || r.FUprDod) && legitymacja(p.kod)) {
            P1Node doc = ChildWithType(act, "reference", "REFR").AddChild("externalDocument");
            UstawClassMoodCode(doc, "DOC", "EVN");
            DodajTemplateId(doc, Oid(".13.10.4.59"));
            DodajWezelTekstowy(doc, "text", "Nr leg.: " + APacjent.NrLeg());
        }
    }
}

// ---------------------------------------------------------------------------
// TP1_AnulowanieRecepty

TP1_AnulowanieRecepty::TP1_AnulowanieRecepty(P1Document& ADocument, const TP1_Firma& AFirma,
                                             const TP1_Recepta& ARecepta, TDateTime ADzis)
    : TP1_ClinicalDocument(ADocument, kWersjaRecepty)
{
    // Writes just the header of the cancelling document; no body is created here, and the "pharm:"
    // namespace is not declared because none of its elements are used. Besides the two
    // identifiers, nothing of the prescription is repeated.
    P1Node root = ClinicalDocument();
    DodajTemplateId(root, "1.3.6.1.4.1.19376.1.9.1.1.1");
    DodajTemplateId(root, "1.3.6.1.4.1.19376.1.5.3.1.1.1");
    DodajTemplateId(root, Oid(".13.10.1.14"), kWersjaRecepty);
    // The root differs from that of the prescription, so both documents can carry the same number
    // and still have distinct ids.
    UstawIdentyfikatorII(root.AddChild("id"), AFirma.Id_podmiot() + ".2.9", ARecepta.FNumer, "true");
    FCode = root.AddChild("code");
    UstawKodCD(FCode, "51851-4", "2.16.840.1.113883.6.1", "LOINC", "Administrative note");
    UstawKodCD(FCode.AddChild("translation"), "08.80", Oid(".11.1.32"), "KLAS_DOK_P1", "Dokument anulujący");
    DodajWezelTekstowy(root, "title", "Dokument anulujący");
    // A date of 0 means "not given" and is replaced by today's; another value lets the caller set
    // the day of the cancellation.
    root.AddChild("effectiveTime").SetAttribute("value", DataHL7(ADzis != 0 ? ADzis : Today()));
    UstawKodCD(root.AddChild("confidentialityCode"), "N", "2.16.840.1.113883.5.25", "", "");
    root.AddChild("languageCode").SetAttribute("code", "pl-PL");
    // Same root and number as in the prescription, followed by version 2 where that has 1. This
    // pair marks the document as the successor of the prescription it cancels.
    UstawIdentyfikatorII(root.AddChild("setId"), AFirma.Id_podmiot() + ".2.2", ARecepta.FNumer, "");
    root.AddChild("versionNumber").SetAttribute("value", "2");
    FRecordTarget = root.AddChild("recordTarget");
    DodajTemplateId(FRecordTarget, Oid(".13.10.2.3"));
}

} // namespace qel
