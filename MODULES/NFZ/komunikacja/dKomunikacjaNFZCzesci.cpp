// The recurring parts of a service report written into the framework's XML
// tree from the registers (referral, patient, entitlements and financing
// periods, additional entitlements and criteria) and the checks that collect
// the gaps the payer would reject. Every statement is fixed text with the
// one key parameter kl; values pass to the tree as text, integer or date,
// and the tree cleans them when it is saved.
#include "dKomunikacjaNFZ.h"
#include "QelFieldValues.h"

#include "CzesciKomunikatu.h"

#include "QelIdentyfikatory.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "oXML.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>

namespace qel {

namespace {

using namespace czesci_nfz;
using Lines = std::vector<std::string>;

// Both the builders and the checks treat a date of 0 as no date, so a caller that must not write
// an empty date tests the result itself.
TDateTime Data(TQelClientDataSet& ds, const std::string& name) { return ds.FieldByName(name).AsDateTime(); }

// Callers open the same data set again for the next statement, so what is needed from one result
// has to be copied into locals before the next call.
void Otworz(TQelClientDataSet& ds, const char* sql, std::int64_t klucz)
{
    ds.QuickExecSQL(Lines{sql}, std::string(), {Variant(klucz)});
}

// A document column (named without its dok_ubezp_ prefix) as an attribute.
void KolumnaTekst(TQelXMLNode& n, const std::string& atrybut, TQelClientDataSet& ds, const std::string& kolumna)
{
    n.FieldByName(atrybut).SetAsString(FieldText(ds, "dok_ubezp_" + kolumna));
}
void KolumnaData(TQelXMLNode& n, const std::string& atrybut, TQelClientDataSet& ds, const std::string& kolumna)
{
    // The date is passed on as read, without a test for an empty one; the checks look for the gap
    // afterwards with BrakDaty.
    n.FieldByName(atrybut).SetAsDate(Data(ds, "dok_ubezp_" + kolumna));
}
// Issued, valid from and valid to.
void KolumnyOkresu(TQelXMLNode& n, TQelClientDataSet& ds)
{
    KolumnaData(n, "data-wyst", ds, "data_wyst");
    KolumnaData(n, "data-od", ds, "data_od");
    KolumnaData(n, "data-do", ds, "data_do");
}

// The document kinds both entitlement forms know, in the elements named
// with the prefix "" or "of-"; dokument reaches the document element. False
// for another kind.
bool DokumentWspolny(const std::function<TQelXMLNode&()>& dokument, TQelClientDataSet& AQuery,
                     const std::string& rodzaj, const std::string& prefix)
{
    // The document element is requested inside a branch and not before, so an unknown kind returns
    // false with the tree untouched. XMLUprawnienie2013 relies on this: it may then append an
    // of-dokument of its own, with no empty one standing in front of it.
    auto element = [&](const char* name) -> TQelXMLNode& { return dokument().NodeByName(prefix + name); };
    // EU documents sit one level deeper than the others. With the prefix "of-" the card ends up in
    // of-dokum-ue / of-ekuz below the document element, and TestujDokumentyUE looks for it under
    // the same names.
    auto ue = [&](const char* name) -> TQelXMLNode& { return element("dokum-ue").NodeByName(prefix + name); };
    if (rodzaj == "K") {
        KolumnaTekst(element("karta"), "numer", AQuery, "numer");
    } else if (rodzaj == "D") {
        TQelXMLNode& n = element("decyzja");
        KolumnaTekst(n, "numer", AQuery, "numer");
        KolumnaData(n, "data-od", AQuery, "data_od");
        // The end of a decision is written in the "of-" form alone, and TestujUprawnienie2013 asks
        // for it there; TestujUprawnienie asks for the start date only.
        if (!prefix.empty())
            KolumnaData(n, "data-do", AQuery, "data_do");
    } else if (rodzaj == "Z") {
        TQelXMLNode& n = ue("ekuz");
        KolumnaTekst(n, "numer", AQuery, "numer");
        KolumnaData(n, "data-do", AQuery, "data_do");
    } else if (rodzaj == "C") {
        TQelXMLNode& n = ue("certyfikat");
        // The name of this attribute depends on the form: it carries the payer's nfz: prefix when
        // the elements have none, and goes without it in the "of-" form.
        KolumnaTekst(n, prefix.empty() ? "nfz:numer-cert" : "numer-cert", AQuery, "numer");
        KolumnyOkresu(n, AQuery);
    } else if (rodzaj == "P") {
        TQelXMLNode& n = ue("poswiadcz");
        KolumnaTekst(n, "numer", AQuery, "numer");
        KolumnyOkresu(n, AQuery);
    } else if (rodzaj == "E") {
        TQelXMLNode& n = ue("druk-e");
        KolumnaTekst(n, "rodzaj", AQuery, "rodzaj_e");
        KolumnyOkresu(n, AQuery);
    } else if (rodzaj == "I") {
        TQelXMLNode& n = element("dokum-inne-upraw");
        KolumnaTekst(n, "nazwa", AQuery, "nazwa");
        KolumnaTekst(n, "nr-dok", AQuery, "numer");
        KolumnaData(n, "data-wyst", AQuery, "data_wyst");
        KolumnaTekst(n, "podm-wyst", AQuery, "podmiot");
        KolumnaTekst(n, "npwz", AQuery, "npwz");
    } else if (rodzaj == "L") {
        TQelXMLNode& n = element("karta-polaka");
        KolumnaTekst(n, "numer", AQuery, "numer");
        // The general end-date column serves as the card's expiry, written under a different
        // attribute name than for the other kinds.
        KolumnaData(n, "data-waznosci", AQuery, "data_do");
    } else {
        return false;
    }
    return true;
}

// A fresh node as the builders append them with AddNode.

// A unit-code character the payer rejects: after upper-casing, a Latin
// capital A-Z or an ASCII punctuation sign other than the apostrophe and the
// vertical bar. Bytes of other letters (UTF-8) are never rejected.
bool OdrzucanyZnak(char c)
{
    // The character functions below are undefined for negative values other than EOF, and a plain
    // char may be negative, so the byte is made unsigned first.
    const unsigned char u = static_cast<unsigned char>(c);
    // Must come before the isalpha call, whose answer for high bytes would depend on the locale.
    if (u >= 0x80)
        return false;
    // No upper-casing is done here: isalpha accepts both cases, so "a" and "A" are rejected alike.
    if (std::isalpha(u))
        return true;
    // Digits and blanks are not punctuation and pass; "-", "." and "/" are rejected.
    return std::ispunct(u) && c != '\'' && c != '|';
}

bool MaOdrzucanyZnak(const std::string& kod)
{
    // One rejected character condemns the whole code; an empty code has none and gives false, so
    // the callers test for emptiness themselves.
    for (char c : kod)
        if (OdrzucanyZnak(c))
            return true;
    return false;
}

// Part VII of the unit code: "000" when missing or invalid.
std::string CzescVII(const std::string& kod)
{
    // The length is taken after trimming, so " 012 " counts as three characters and is returned as
    // "012".
    const std::string t = Trim(kod);
    const std::size_t n = CharCount(t);
    // Three or four characters are accepted: "0123" stays, while "12" and "01A" become "000".
    // "0000" needs its own test because it would otherwise pass as a valid four-character code and
    // escape the "000" that TestujSkierowanie looks for.
    if (t.empty() || t == "0000" || n < 3 || n > 4 || MaOdrzucanyZnak(t))
        return "000";
    return t;
}

// Part VIII of the unit code: "0000" when missing or invalid.
std::string CzescVIII(const std::string& kod)
{
    const std::string t = Trim(kod);
    // Exactly four characters are accepted here, so "4100" stays and "410" becomes "0000". A
    // stored "0000" comes back unchanged and reads the same as a missing code in
    // TestujSkierowanie.
    if (t.empty() || t == "000" || CharCount(t) != 4 || MaOdrzucanyZnak(t))
        return "0000";
    return t;
}

// Identification by the PESEL or an identity document (rules 1 and 2);
// false when neither applies.
bool IdentyfikacjaOsoby(const std::string& pesel, const std::string& typDowodu, const std::string& dowod,
                        std::string& typId, std::string& idOsoby)
{
    // The PESEL takes precedence except for document type "3", where the document is used. A
    // patient with a PESEL, type "3" and an empty document number therefore gets false from this
    // function.
    if (!pesel.empty() && typDowodu != "3") {
        typId = "P";
        idOsoby = pesel;
        return true;
    }
    if (!typDowodu.empty() && !dowod.empty()) {
        // Type "1" gives "D", type "2" gives "T", and any other non-empty type, "3" included,
        // gives "R".
        typId = typDowodu == "1" ? "D" : typDowodu == "2" ? "T" : "R";
        idOsoby = dowod;
        return true;
    }
    // The two output strings are left as they were, so the caller may use them only after true.
    return false;
}


// Read from an element found: FieldByName adds an empty value when missing.
bool BrakDaty(TQelXMLNode& node, const char* name) { return node.FieldByName(name).AsDate() == 0; }

// The financing body of both checks (prefix "" or "of-"): at most one message.
void TestujPodmiotFinansujacy(TQelXMLNode& ANode, std::string& AError, const std::string& prefix,
                              const std::function<bool(TQelXMLNode&)>& brakKoduOddzialu)
{
    TQelXMLNode* podmiot = ANode.FindNode(prefix + "podmiot-fin");
    if (!podmiot) {
        Komunikat(AError, "Brak danych o instytucji finansującej świadczenie w uprawnieniu");
        return;
    }
    // What makes a branch code missing is left to the caller: TestujUprawnienie tests for an empty
    // value, TestujUprawnienie2013 looks the code up in the parameters.
    if (TQelXMLNode* nfz = podmiot->FindNode(prefix + "nfz-min"); nfz && brakKoduOddzialu(*nfz)) {
        Komunikat(AError, "Brak kodu oddziału NFZ w uprawnieniu");
        return;
    }
    // An absent element is no gap, because the builder writes just the one body that fits the
    // institution type; the attributes are examined when the element exists.
    if (TQelXMLNode* gmina = podmiot->FindNode(prefix + "gmina");
        gmina && (PustaWartosc(*gmina, "organ") || PustaWartosc(*gmina, "teryt"))) {
        Komunikat(AError, "Brak pełnych danych gminy w uprawnieniu");
        return;
    }
    // The third attribute the builder writes, the CWU identifier, is not required here.
    if (TQelXMLNode* inst = podmiot->FindNode(prefix + "instytucja");
        inst && (PustaWartosc(*inst, "kod-inst") || PustaWartosc(*inst, "akronim-nazwy")))
        Komunikat(AError, "Brak pełnych danych instytucji w ubezpieczeniu");
}

// The EU documents of both checks; true when one reported.
bool TestujDokumentyUE(TQelXMLNode& ue, std::string& AError, const std::string& prefix)
{
    // The documents are tested in a fixed order and the first gap ends the test, so one EU element
    // yields at most one message however many values are missing.
    if (TQelXMLNode* n = ue.FindNode(prefix + "ekuz"); n && (PustaWartosc(*n, "numer") || BrakDaty(*n, "data-do"))) {
        Komunikat(AError, "Brak numeru karty EKUZ lub daty końca obowiązywania karty");
        return true;
    }
    // For the certificate the end date alone is required; its number, issue date and start date
    // may be empty without a message.
    if (TQelXMLNode* n = ue.FindNode(prefix + "certyfikat"); n && BrakDaty(*n, "data-do")) {
        Komunikat(AError, "Brak daty końca obowiązywania certyfikatu poświadczającego uprawnienia");
        return true;
    }
    // Here the end date may stay empty, while the number, the issue date and the start date must
    // be present.
    if (TQelXMLNode* n = ue.FindNode(prefix + "poswiadcz");
        n && (PustaWartosc(*n, "numer") || BrakDaty(*n, "data-wyst") || BrakDaty(*n, "data-od"))) {
        Komunikat(AError, "Brak pełnych danych dokumentu poświadczającego uprawnienia");
        return true;
    }
    // The form's kind and its validity dates are not examined, only the date of issue.
    if (TQelXMLNode* n = ue.FindNode(prefix + "druk-e"); n && BrakDaty(*n, "data-wyst")) {
        Komunikat(AError, "Brak daty wystawienia druku E");
        return true;
    }
    return false;
}

// The other entitling document and the Pole's Card of both checks.
bool TestujDokumentyInne(TQelXMLNode& dok, std::string& AError, const std::string& prefix)
{
    // The npwz attribute is written by DokumentWspolny but is not among the four values required
    // here.
    if (TQelXMLNode* n = dok.FindNode(prefix + "dokum-inne-upraw");
        n && (PustaWartosc(*n, "nazwa") || PustaWartosc(*n, "nr-dok") || BrakDaty(*n, "data-wyst") ||
              PustaWartosc(*n, "podm-wyst"))) {
        Komunikat(AError, "Brak pełnych danych innego dokumentu potwierdzającego uprawnienia");
        return true;
    }
    if (TQelXMLNode* n = dok.FindNode(prefix + "karta-polaka");
        n && (PustaWartosc(*n, "numer") || BrakDaty(*n, "data-waznosci"))) {
        Komunikat(AError, "Brak pełnych danych Karty Polaka");
        return true;
    }
    // False means that nothing was reported, also when neither element exists;
    // TestujUprawnienie2013 uses it to go on to the kinds known to its own form.
    return false;
}

} // namespace

// ---- referral and patient ---------------------------------------------------

void TdmKomunikacjaNFZ::XMLDaneSkierowania(TQelXMLNode& ANode, TQelClientDataSet& AQuery, TDateTime skr_data,
                                           std::int64_t skr_firma, std::int64_t skr_zaklad, std::int64_t skr_osoba,
                                           const std::string& skr_jedn, const std::string& skr_jedn_VIII,
                                           const std::string& skr_lek_nr, const std::string& skr_lek_typ,
                                           const std::string& skr_root, const std::string& skr_extension,
                                           int AWersja)
{
    // The type and date go in for both forms of referral. After that the method either stops at
    // the electronic identifier or describes the firm, the unit and the person in turn, reusing
    // AQuery for every lookup.
    TQelXMLNode& zlecenie = ANode.NodeByName("zlecenie");
    zlecenie.FieldByName("typ").SetAsString("S");
    zlecenie.FieldByName("data").SetAsDate(skr_data);

    // An electronic referral carries its identifier and nothing else.
    const std::string root = Trim(skr_root);
    const std::string extension = Trim(skr_extension);
    // Both halves of the identifier and version 8 or later are needed. With only a root, or with
    // version 7, the full paper description is written instead. TestujSkierowanie recognises this
    // element and skips its remaining checks.
    if (AWersja >= 8 && !root.empty() && !extension.empty()) {
        TQelXMLNode& eSkier = zlecenie.NodeByName("nfz:e-skier");
        eSkier.FieldByName("root").SetAsString(root);
        eSkier.FieldByName("ident").SetAsString(extension);
        return;
    }

    // The referring firm, or its head office when the firm has no REGON.
    std::string regon, typSwd, ksiega;
    // Without a firm key the three values stay empty. The provider is then written with id type
    // "K" and an empty identifier, which TestujSkierowanie reports.
    if (skr_firma > 0) {
        Otworz(AQuery, "SELECT regon, centrala, typ_swd, ksiega_rejestrowa FROM Firmy WHERE klucz = :kl", skr_firma);
        regon = FieldText(AQuery, "regon");
        // Copied now because AQuery is opened again below with this very key and then holds the
        // head office's row.
        const std::int64_t centrala = AQuery.FieldByName("centrala").AsInteger();
        typSwd = FieldText(AQuery, "typ_swd");
        ksiega = FieldText(AQuery, "ksiega_rejestrowa");
        // The three values are replaced together, so the type and the register book come from the
        // same firm as the REGON and are not mixed between the branch and its head office.
        if (regon.empty()) {
            Otworz(AQuery, "SELECT regon, typ_swd, ksiega_rejestrowa FROM Firmy WHERE klucz = :kl", centrala);
            regon = FieldText(AQuery, "regon");
            typSwd = FieldText(AQuery, "typ_swd");
            ksiega = FieldText(AQuery, "ksiega_rejestrowa");
        }
        // The default has to be set before the next test, otherwise a Polish firm with no stored
        // type would lose its register book.
        if (typSwd.empty())
            typSwd = "PL";
        // The register book identifies only a Polish provider.
        if (typSwd != "PL")
            ksiega.clear();
    }

    TQelXMLNode& swd = zlecenie.NodeByName("swd-zlec");
    // The unit-code part of TestujSkierowanie depends on this attribute: it looks for the zero
    // codes only when it reads "PL" here.
    if (AWersja >= 3)
        swd.FieldByName("nfz:typ-swd").SetAsString(typSwd);
    // The REGON is preferred with id type "R". Otherwise the register book goes in with "K", even
    // when it is empty, so that the attribute exists and the check can report the gap.
    if (!regon.empty()) {
        swd.FieldByName("typ-id").SetAsString("R");
        swd.FieldByName("id-swd").SetAsString(regon);
    } else {
        swd.FieldByName("typ-id").SetAsString("K");
        swd.FieldByName("id-swd").SetAsString(ksiega);
    }

    std::string jedn = skr_jedn;
    std::string jednVIII = skr_jedn_VIII;
    // A unit key makes the register decide: its two values replace the codes passed in, even when
    // the register's are blank.
    if (skr_zaklad > 0) {
        Otworz(AQuery, "SELECT NrJednostki, symbol FROM Zaklady WHERE klucz = :kl", skr_zaklad);
        jedn = FieldText(AQuery, "NrJednostki");
        jednVIII = FieldText(AQuery, "symbol");
    }
    // Missing and malformed codes are turned into the zero codes at this point, so the report gets
    // a value in both attributes and TestujSkierowanie can recognise the gap by it.
    swd.FieldByName("id-kom-org").SetAsString(CzescVII(jedn));
    swd.FieldByName("id-typ-kom-org").SetAsString(CzescVIII(jednVIII));

    if (skr_osoba > 0) {
        Otworz(AQuery, "SELECT symbol, typ_personelu FROM Osoby WHERE klucz = :kl", skr_osoba);
        // With a person key the values passed in by the caller are ignored. If the person is not
        // found, or has neither type nor number, personel-zlec is left out and TestujSkierowanie
        // reports the person as missing.
        if (AQuery.IsEmpty())
            return;
        const std::string npwz = FieldText(AQuery, "symbol");
        const std::string typ = FieldText(AQuery, "typ_personelu");
        if (typ.empty() && npwz.empty())
            return;
        TQelXMLNode& personel = swd.NodeByName("personel-zlec");
        // An empty value leaves its attribute out. A person with a type but no number still gets
        // the element, which TestujSkierowanie reports as incomplete and not as missing.
        if (!typ.empty())
            personel.FieldByName("typ-pers").SetAsString(typ);
        if (!npwz.empty())
            personel.FieldByName("npwz").SetAsString(npwz);
    } else {
        TQelXMLNode& personel = swd.NodeByName("personel-zlec");
        // Without a person key the passed values are used, and an empty type becomes "11". The
        // number is written even when empty, so a gap shows up as incomplete data.
        personel.FieldByName("typ-pers").SetAsString(skr_lek_typ.empty() ? std::string("11") : skr_lek_typ);
        personel.FieldByName("npwz").SetAsString(skr_lek_nr);
    }
}

void TdmKomunikacjaNFZ::XMLDajPacjenta(TQelXMLNode& ANode, TQelClientDataSet& AQuery, TQelClientDataSet& BQuery,
                                       std::int64_t vPacjent, bool vJestKoordynacja, bool /*vJestPoswiadczenie*/,
                                       bool /*vjestMops*/, bool vUbezp_poza_U, TDateTime prz_data,
                                       const std::string& NumerKsiegi, int vWersja)
{
    // AQuery has to stay on the patient's row to the end, because the statistical, personal and
    // address builders called below read from it; the insuring person is therefore read through
    // BQuery.
    Otworz(AQuery, "SELECT * FROM Pacjenci WHERE klucz = :kl", vPacjent);
    const std::string cudzTyp = FieldText(AQuery, "CudzTyp");
    const std::string cudzTyp2 = FieldText(AQuery, "CudzTyp2");
    const std::string pesel = FieldText(AQuery, "Pesel");
    const std::string typDowodu = FieldText(AQuery, "TypDowodu");
    const std::string dowod = FieldText(AQuery, "Dowod");
    const TDateTime dataUrodzenia = Data(AQuery, "DataUrodzenia");

    // Last resort for a patient without usable identity data: the number in the register book
    // under the id type "NN". Without such a number no identification element is created here.
    auto ksiega = [&] {
        if (NumerKsiegi.empty())
            return;
        TQelXMLNode& ident = ANode.NodeByName("ident-pacj");
        ident.FieldByName("typ-osoby").SetAsString("P");
        ident.FieldByName("typ-id").SetAsString("NN");
        ident.FieldByName("id-osoby").SetAsString(NumerKsiegi);
    };
    std::string typId, idOsoby;
    // The person kind "P" marks the patient's own identity; "O" further down marks that of the
    // insuring person.
    if (IdentyfikacjaOsoby(pesel, typDowodu, dowod, typId, idOsoby)) {
        TQelXMLNode& ident = ANode.NodeByName("ident-pacj");
        ident.FieldByName("typ-osoby").SetAsString("P");
        ident.FieldByName("typ-id").SetAsString(typId);
        ident.FieldByName("id-osoby").SetAsString(idOsoby);
    } else if ((dataUrodzenia > 0 && prz_data - std::floor(dataUrodzenia) <= 180) || dataUrodzenia == 0) {
        // A newborn (or a patient without a birth date) is identified by the
        // person through whom it is insured.
        const std::int64_t ubezpieczyciel = AQuery.FieldByName("ubezpieczyciel").AsInteger();
        // This branch covers admissions up to 180 days after birth. The birth time is cut off by
        // floor but the admission keeps its own: born at 45000.6 and admitted at 45180.0 gives 180
        // and still qualifies, admitted at 45180.5 gives 180.5 and does not.
        if (ubezpieczyciel > 0) {
            Otworz(BQuery, "SELECT pesel, typdowodu, dowod FROM Pacjenci WHERE klucz = :kl", ubezpieczyciel);
            TQelXMLNode& ident = ANode.NodeByName("ident-pacj");
            // The element exists from here on. If the insuring person has no PESEL and no document
            // either, it keeps the person kind alone, and the register book number is not used in
            // its place.
            ident.FieldByName("typ-osoby").SetAsString("O");
            if (IdentyfikacjaOsoby(FieldText(BQuery, "pesel"), FieldText(BQuery, "typdowodu"), FieldText(BQuery, "dowod"), typId,
                                   idOsoby)) {
                ident.FieldByName("typ-id").SetAsString(typId);
                ident.FieldByName("id-osoby").SetAsString(idOsoby);
            }
        } else {
            ksiega();
        }
    } else {
        // Older patients with a known birth date are not identified through the insuring person,
        // even when one is recorded.
        ksiega();
    }

    // NodeByName reaches the identification element written above. This matters for document type
    // "3", where that element carries the document and the PESEL would otherwise not appear under
    // coordination.
    if (vWersja > 0 && vJestKoordynacja && !pesel.empty())
        ANode.NodeByName("ident-pacj").FieldByName("pesel-ue").SetAsString(pesel);

    // A PESEL already encodes the birth date and the sex, so these are sent separately when it is
    // missing, or when coordination applies regardless of it.
    if (pesel.empty() || vJestKoordynacja)
        XMLDaneStatPacjenta(ANode, AQuery);

    // Either of the two stored columns or the caller's flag is enough to treat the patient as a
    // foreigner, which brings in the names and addresses even when a PESEL is known.
    const std::string t1 = Trim(cudzTyp);
    const std::string t2 = Trim(cudzTyp2);
    const bool cudzoziemiec =
        t1 == "0" || t1 == "1" || t1 == "2" || t1 == "3" || t2 == "U" || t2 == "C" || vUbezp_poza_U;

    // Runs before the address block, which adds to the same dane-osob element; being a foreigner
    // satisfies this condition too, so the names are in place by then.
    if (pesel.empty() || cudzoziemiec)
        XMLDaneOsobowePacjenta(ANode, AQuery);

    if (cudzoziemiec) {
        TQelXMLNode& daneOsob = ANode.NodeByName("dane-osob");
        // One filled column out of the six is enough to count as an address in Poland; the flag
        // stays true only when all of them are blank.
        bool bezAdresuWPolsce = true;
        for (const char* kolumna :
             {"MSZKodPocztowy", "MSZMiejscowosc", "MSZUlica", "MSZDom", "MSZLokal", "MSZKodTeryt"})
            bezAdresuWPolsce = bezAdresuWPolsce && Puste(FieldText(AQuery, kolumna));
        if (bezAdresuWPolsce) {
            // With no address in Poland the home address goes out without a country, and is
            // dropped entirely when all its parts are blank.
            XMLDaneAdresowePacjenta(daneOsob, AQuery, "adres", "ADR", false, true, "teryt");
        } else {
            // With an address in Poland there are two elements. The home address carries its
            // country and is therefore written even when its other parts are blank.
            XMLDaneAdresowePacjenta(daneOsob, AQuery, "adres", "ADR", true, true, "teryt");
            XMLDaneAdresowePacjenta(daneOsob, AQuery, "adres-w-polsce", "MSZ", false, true, "teryt");
        }
    }
}

void TdmKomunikacjaNFZ::XMLDaneStatPacjenta(TQelXMLNode& ANode, TQelClientDataSet& AQuery)
{
    const std::string plec = FieldText(AQuery, "plec");
    TQelXMLNode& stat = ANode.NodeByName("pacjent-stat");
    // Any other stored value, an empty one included, becomes "0".
    stat.FieldByName("plec").SetAsString(plec == "M" ? "1" : plec == "K" ? "2" : plec == "N" ? "9" : "0");
    const TDateTime dataUrodzenia = Data(AQuery, "DataUrodzenia");
    // An unknown birth date leaves the attribute out instead of sending an empty date.
    if (dataUrodzenia > 0)
        stat.FieldByName("data-urodz").SetAsDate(dataUrodzenia);
}

void TdmKomunikacjaNFZ::XMLDaneOsobowePacjenta(TQelXMLNode& ANode, TQelClientDataSet& AQuery)
{
    // AQuery must be on the patient's row. The three values are written even when empty, so a
    // patient without a second name still gets the attribute.
    TQelXMLNode& dane = ANode.NodeByName("dane-osob");
    dane.FieldByName("imie").SetAsString(FieldText(AQuery, "imie"));
    dane.FieldByName("imie2").SetAsString(FieldText(AQuery, "drugieimie"));
    dane.FieldByName("nazwisko").SetAsString(FieldText(AQuery, "nazwisko"));
}

void TdmKomunikacjaNFZ::XMLDaneAdresowePacjenta(TQelXMLNode& ANode, TQelClientDataSet& AQuery,
                                                const std::string& NazwaWezla, const std::string& RodzajAdresu,
                                                bool DajPanstwo, bool DajKodTeryt, const std::string& vPoleTeryt)
{
    // The address kind is the prefix of the column names: "ADR" reads ADRKodPocztowy, "MSZ" reads
    // MSZKodPocztowy.
    const std::string& p = RodzajAdresu;
    const std::string kodPocztowy = FieldText(AQuery, p + "KodPocztowy");
    const std::string miejscowosc = FieldText(AQuery, p + "Miejscowosc");
    const std::string ulica = FieldText(AQuery, p + "Ulica");
    const std::string dom = FieldText(AQuery, p + "Dom");
    const std::string lokal = FieldText(AQuery, p + "Lokal");
    const std::string kodTeryt = FieldText(AQuery, p + "KodTeryt");
    // A wholly blank address creates no element, unless the country was asked for, since that
    // alone gives the element a content.
    if (!DajPanstwo && Puste(kodPocztowy) && Puste(miejscowosc) && Puste(ulica) && Puste(dom) && Puste(lokal) &&
        Puste(kodTeryt))
        return;

    TQelXMLNode& adres = ANode.NodeByName(NazwaWezla);
    std::string panstwo;
    if (DajPanstwo) {
        // The country column is read for the "ADR" kind alone; another kind, or a blank country,
        // gives "PL".
        if (p == "ADR")
            panstwo = Trim(FieldText(AQuery, p + "Panstwo"));
        if (panstwo.empty())
            panstwo = "PL";
        adres.FieldByName("panstwo").SetAsString(panstwo);
    }
    // A bare dash stands for no postcode.
    if (Trim(kodPocztowy) != "-")
        adres.FieldByName("kod-pocztowy").SetAsString(kodPocztowy);
    adres.FieldByName("miejscowosc").SetAsString(miejscowosc);
    adres.FieldByName("ulica").SetAsString(ulica);
    adres.FieldByName("nr-domu").SetAsString(dom);
    adres.FieldByName("nr-lok").SetAsString(lokal);
    // A Polish home address gets the territorial code attribute even when the code is blank. In
    // the other cases the attribute appears only when it was asked for and there is a code, so a
    // foreign address with no code has none.
    const bool adresPolski = p == "ADR" && NazwaWezla == "adres" && DajPanstwo && panstwo == "PL";
    if ((DajKodTeryt && !Puste(kodTeryt)) || adresPolski)
        adres.FieldByName(vPoleTeryt).SetAsString(kodTeryt);
}

// ---- entitlements -------------------------------------------------------------

void TdmKomunikacjaNFZ::XMLUprawnienie(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::int64_t IdUpraw)
{
    // AQuery must stand on the entitlement's row with its dok_ubezp_ columns. Type "P" returns
    // before anything is written, leaving the caller's node as it was.
    const std::string typInstytucji = FieldText(AQuery, "dok_ubezp_typ_instytucji");
    if (typInstytucji == "P")
        return;

    std::int64_t numer = IdUpraw;
    // A query that brings its own ident column overrides the key passed in, whatever the value;
    // the 2013 form accepts it only when it is above zero.
    if (DataSetField* ident = AQuery.FindField("ident"))
        numer = ident->AsInteger();
    ANode.FieldByName("nfz:id-upraw").SetAsString(IntToStr(numer));
    const std::string panstwo = FieldText(AQuery, "dok_ubezp_panstwo");
    // A blank country is left out in this form, whereas XMLUprawnienie2013 writes "PL" for it.
    if (!Puste(panstwo))
        ANode.FieldByName("panstwo").SetAsString(panstwo);
    const std::string tytul = FieldText(AQuery, "dok_ubezp_tytul_ubezp");
    ANode.FieldByName("tytul-uprawn").SetAsString(tytul.empty() ? std::string("U") : tytul);

    PodmiotFinansujacy(ANode, AQuery, typInstytucji, "");
    // The result is ignored on purpose of form: a kind unknown to the shared builder simply adds
    // no document element here.
    DokumentWspolny([&]() -> TQelXMLNode& { return ANode.NodeByName("dokument"); }, AQuery,
                    FieldText(AQuery, "dok_ubezp_typ_dokum"), "");
}

void TdmKomunikacjaNFZ::XMLUprawnienie2013(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::int64_t IdUpraw,
                                           std::int64_t APacjent, TDateTime vDataPrzyjecia, TDateTime vDataWypisu,
                                           int vWersja)
{
    // The tax number of the kinds R, U, G and S: ten digits once dashes and
    // blanks are gone, else nothing.
    const std::string nazwa = FieldText(AQuery, "dok_ubezp_nazwa");
    // The name column doubles as the tax number for some kinds and holds a real name for others,
    // such as I, B and N, where the cleaned value goes unused.
    std::string nip = UsunKreskiISpacje(nazwa);
    std::string bladNip;
    TestBudowyNIP("PL", nip, bladNip);
    // The wording of the test's message is not passed on; any message at all discards the number.
    if (!bladNip.empty())
        nip.clear();

    const std::string typInstytucji = FieldText(AQuery, "dok_ubezp_typ_instytucji");
    if (typInstytucji == "P")
        return;

    std::int64_t numer = IdUpraw;
    // An ident of zero or below falls back to the key passed in.
    if (DataSetField* ident = AQuery.FindField("ident"); ident && ident->AsInteger() > 0)
        numer = ident->AsInteger();
    ANode.FieldByName("id-okresu").SetAsString(IntToStr(numer));
    const std::string panstwo = FieldText(AQuery, "dok_ubezp_panstwo");
    ANode.FieldByName("panstwo").SetAsString(Puste(panstwo) ? std::string("PL") : panstwo);
    const std::string tytul = FieldText(AQuery, "dok_ubezp_tytul_ubezp");
    ANode.FieldByName("tytul-uprawn").SetAsString(tytul.empty() ? std::string("U") : tytul);
    const TDateTime poczatek = Data(AQuery, "dok_ubezp_poczatek");
    const TDateTime koniec = Data(AQuery, "dok_ubezp_koniec");
    // An open limit of the period is closed with the stay: the admission date stands in for the
    // start and the discharge date for the end. If that is 0 as well, TestujUprawnienie2013
    // reports the missing date.
    ANode.FieldByName("data-od").SetAsDate(poczatek != 0 ? poczatek : vDataPrzyjecia);
    ANode.FieldByName("data-do").SetAsDate(koniec != 0 ? koniec : vDataWypisu);

    PodmiotFinansujacy(ANode, AQuery, typInstytucji, "of-");

    const std::string rodzaj = FieldText(AQuery, "dok_ubezp_typ_dokum");
    auto dokument = [&]() -> TQelXMLNode& { return ANode.NodeByName("of-dokument"); };
    if (DokumentWspolny(dokument, AQuery, rodzaj, "of-"))
        return;
    // True for version 1 exactly, not for later ones; the details guarded by it are left out from
    // version 2 on.
    const bool wersja1 = vWersja == 1;
    // A further "of-dokument" of its own.
    auto nowyDokument = [&]() -> TQelXMLNode& {
        // AddNode takes the node over and returns its position, so the reference has to be fetched
        // back from ANode before anything can be filled in.
        const int i = ANode.AddNode("of-dokument", NowyWezel());
        return *ANode.GetNode(i);
    };
    // A further one with the tax number in its element, tried only when the
    // name column holds something.
    auto dokumentZNip = [&](const char* element) -> TQelXMLNode& {
        TQelXMLNode& dok = nowyDokument();
        // A name that is present but not a valid tax number still creates the element, with an
        // empty nip; an empty name creates no element at this point.
        if (!nazwa.empty())
            dok.NodeByName(element).FieldByName("nip").SetAsString(nip);
        return dok;
    };
    if (rodzaj == "R") {
        TQelXMLNode& dok = dokumentZNip("of-rmua");
        if (wersja1) {
            // NodeByName reaches the element made by dokumentZNip, or creates it when the name was
            // empty, so version 1 has its month and year in either case.
            TQelXMLNode& n = dok.NodeByName("of-rmua");
            DataSetField& miesiac = AQuery.FieldByName("dok_ubezp_miesiac");
            // The month takes two digits: 3 becomes "03", 11 stays "11".
            n.FieldByName("miesiac").SetAsString(miesiac.AsInteger() < 10 ? "0" + miesiac.AsString()
                                                                           : miesiac.AsString());
            n.FieldByName("rok").SetAsInteger(AQuery.FieldByName("dok_ubezp_rok").AsInteger());
        }
    } else if (rodzaj == "U") {
        TQelXMLNode& dok = dokumentZNip("of-leg-ubezp");
        if (wersja1)
            KolumnaData(dok.NodeByName("of-leg-ubezp"), "data-potw", AQuery, "data_wyst");
    } else if (rodzaj == "M") {
        // Kinds M, N, W and O use the shared document element, the one NodeByName finds or
        // creates, while R, U, G, S and B append a new one.
        TQelXMLNode& n = dokument().NodeByName("of-leg-em");
        KolumnaTekst(n, "numer", AQuery, "numer");
        if (wersja1)
            KolumnaData(n, "data-wyst", AQuery, "data_wyst");
        KolumnaTekst(n, "instytucja", AQuery, "zus");
    } else if (rodzaj == "G") {
        TQelXMLNode& dok = dokumentZNip("of-zgloszenie");
        if (wersja1) {
            TQelXMLNode& n = dok.NodeByName("of-zgloszenie");
            KolumnaData(n, "data-zglosz", AQuery, "data_wyst");
            // For this kind the general end-date column holds the payment date, and the issue-date
            // column the date of the notification.
            KolumnaData(n, "data-oplac", AQuery, "data_do");
            const std::string typ = FieldText(AQuery, "dok_ubezp_zgloszenie");
            // The stored code "ZCN" is sent as "ZCNA"; other codes go out unchanged.
            n.FieldByName("typ").SetAsString(typ == "ZCN" ? std::string("ZCNA") : typ);
        }
    } else if (rodzaj == "S") {
        TQelXMLNode& dok = dokumentZNip("of-zaswiadczenie");
        if (wersja1)
            KolumnyOkresu(dok.NodeByName("of-zaswiadczenie"), AQuery);
    } else if (rodzaj == "B") {
        TQelXMLNode& n = nowyDokument().NodeByName("of-karta-pobyt");
        KolumnaTekst(n, "numer", AQuery, "numer");
        KolumnaTekst(n, "nazwa", AQuery, "nazwa");
        KolumnaData(n, "data", AQuery, "data_wyst");
        KolumnaData(n, "data-do", AQuery, "data_do");
        // The issuer column carries the kind of permit for this document.
        KolumnaTekst(n, "rodzaj-zezw", AQuery, "podmiot");
    } else if (rodzaj == "N") {
        TQelXMLNode& n = dokument().NodeByName("of-inny");
        KolumnaTekst(n, "nazwa", AQuery, "nazwa");
        KolumnaTekst(n, "numer", AQuery, "numer");
        KolumnaData(n, "data-wyst", AQuery, "data_wyst");
        KolumnaTekst(n, "podmiot", AQuery, "podmiot");
    } else if (rodzaj == "W") {
        TQelXMLNode& n = dokument().NodeByName("of-dokument-el");
        KolumnaTekst(n, "id", AQuery, "numer");
        KolumnaData(n, "data", AQuery, "data_wyst");
    } else if (rodzaj == "O") {
        // The statement needs the patient's key as well, because it may name the person who made
        // it.
        XMLOswiadczenie(dokument().NodeByName("of-oswiadczenie"), AQuery, APacjent, vWersja);
    }
}

// The financing body of both entitlement forms: the elements named with the
// prefix "" or "of-"; the CWU identifier takes the payer's prefix in the first.
void TdmKomunikacjaNFZ::PodmiotFinansujacy(TQelXMLNode& ANode, TQelClientDataSet& AQuery,
                                           const std::string& typInstytucji, const std::string& prefix)
{
    auto podmiot = [&]() -> TQelXMLNode& { return ANode.NodeByName(prefix + "podmiot-fin"); };
    if (typInstytucji == "N") {
        // A blank branch falls back to the default one kept in the program's parameters, so a
        // missing branch in the register need not leave the code empty.
        const std::string oddzial = FieldText(AQuery, "dok_ubezp_oddzial_nfz");
        podmiot().NodeByName(prefix + "nfz-min").FieldByName("kod").SetAsString(
            Puste(oddzial) ? Variables().ReadAsString("Domyslne", "KCh", "") : oddzial);
    } else if (typInstytucji == "G") {
        TQelXMLNode& gmina = podmiot().NodeByName(prefix + "gmina");
        KolumnaTekst(gmina, "teryt", AQuery, "gmina");
        KolumnaTekst(gmina, "organ", AQuery, "gmina_organ");
    } else if (typInstytucji == "I") {
        TQelXMLNode& inst = podmiot().NodeByName(prefix + "instytucja");
        KolumnaTekst(inst, "kod-inst", AQuery, "firma_kod");
        KolumnaTekst(inst, "akronim-nazwy", AQuery, "firma_akronim");
        KolumnaTekst(inst, prefix.empty() ? "nfz:id-inst-cwu" : "id-inst-cwu", AQuery, "firma_cwu");
    }
}


void TdmKomunikacjaNFZ::XMLOswiadczenie(TQelXMLNode& osw, TQelClientDataSet& AQuery, std::int64_t APacjent,
                                        int vWersja)
{
    // AQuery must still be on the entitlement's row and has to stay there, as its columns are read
    // again near the end of the method.
    osw.FieldByName("id").SetAsString(FieldText(AQuery, "dok_ubezp_numer"));
    osw.FieldByName("data").SetAsDate(Data(AQuery, "dok_ubezp_data_wyst"));
    osw.FieldByName("data-od").SetAsDate(Data(AQuery, "dok_ubezp_data_od"));
    osw.FieldByName("data-do").SetAsDate(Data(AQuery, "dok_ubezp_data_do"));
    const std::string rodzajOsw = FieldText(AQuery, "dok_ubezp_rodzaj_osw");
    // From version 9 on the kind is written, with "OSP" for an empty one. The test further down
    // looks at the stored value, so such a statement gets no details.
    if (vWersja >= 9)
        osw.FieldByName("rodzaj-oswiadczenia").SetAsString(rodzajOsw.empty() ? std::string("OSP") : rodzajOsw);
    const std::string typOsw = FieldText(AQuery, "dok_ubezp_osw_typ");
    osw.FieldByName("typ-oswiadczenia").SetAsString(typOsw);
    // Always written, 0 when the stored basis is not a number.
    osw.FieldByName("podstawa-uprawnien-do-swiadczen")
        .SetAsInteger(AQuery.FieldByName("dok_ubezp_osw_pdst").AsInteger());

    // The details belong to kind "OSE" from version 9 on; every other statement is complete at
    // this point.
    if (vWersja < 9 || rodzajOsw != "OSE")
        return;
    TQelXMLNode& ose = osw.NodeByName("ose-szczegoly");
    const std::string sposob = FieldText(AQuery, "dok_ubezp_sp_zlozenia");
    // An empty way of submission is sent as "1".
    ose.FieldByName("sposob-zloz-oswiadczenia").SetAsString(sposob.empty() ? std::string("1") : sposob);
    ose.FieldByName("sposob-potw-tozsamosci-swb").SetAsString(FieldText(AQuery, "dok_ubezp_sp_potw_tozsam"));
    if (typOsw != "O")
        return;

    // The person who made the statement, read on a query of its own.
    ScopedProvider provider(system_);
    // A separate data set is needed because AQuery still supplies dok_ubezp_sp_potw_tozsam_op
    // below; opening it for the patient would lose the entitlement's row.
    TQelClientDataSet osoba;
    osoba.Name = "OsobaOswiadczenia";
    osoba.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    osoba.SetProvider(&*provider);
    Otworz(osoba, "SELECT * FROM Pacjenci WHERE klucz = :kl", APacjent);
    TQelXMLNode& sklad = ose.NodeByName("osoba-sklad-oswiadcz");
    sklad.FieldByName("imie").SetAsString(FieldText(osoba, "imie"));
    sklad.FieldByName("nazwisko").SetAsString(FieldText(osoba, "nazwisko"));
    const std::string typDowodu = FieldText(osoba, "TypDowodu");
    // The codes differ from those of IdentyfikacjaOsoby: anything but "1" and "2" becomes "K"
    // here, not "R".
    sklad.FieldByName("typ-dok").SetAsString(typDowodu == "1" ? "D" : typDowodu == "2" ? "T" : "K");
    const std::string pesel = FieldText(osoba, "pesel");
    sklad.FieldByName("pesel").SetAsString(pesel);
    sklad.FieldByName("ident-dok").SetAsString(FieldText(osoba, "dowod"));
    sklad.FieldByName("sposob-potw-tozsamosci-opiekun").SetAsString(FieldText(AQuery, "dok_ubezp_sp_potw_tozsam_op"));
    // The address stands in for a missing PESEL and is left out when there is one.
    if (pesel.empty()) {
        TQelXMLNode& adres = sklad.NodeByName("adres-osoby-sklad-oswiadcz");
        adres.FieldByName("kod-pocztowy").SetAsString(FieldText(osoba, "AdrKodPocztowy"));
        adres.FieldByName("miejscowosc").SetAsString(FieldText(osoba, "AdrMiejscowosc"));
        adres.FieldByName("ulica").SetAsString(FieldText(osoba, "AdrUlica"));
        adres.FieldByName("nr-domu").SetAsString(FieldText(osoba, "AdrDom"));
        adres.FieldByName("nr-lok").SetAsString(FieldText(osoba, "AdrLokal"));
    }
    // Closed and detached while the provider still exists; the data set must not outlive it with
    // the link in place.
    osoba.Close();
    osoba.SetProvider(nullptr);
}

void TdmKomunikacjaNFZ::XMLDodatkoweUprawnienia(TQelXMLNode& ANode, TQelClientDataSet& AQuery)
{
    const std::string uprawnienie = FieldText(AQuery, "uprawnienie_po");
    // The trimmed copy serves the comparisons, while an unlisted code is written as it was read.
    // "PO-MON" becomes "42MON", "PO-MSWIA" becomes "42MSWIA", and "AZ" writes no attribute at all.
    const std::string u = Trim(uprawnienie);
    if (u == "PO-MON")
        ANode.FieldByName("upraw-dod").SetAsString("42MON");
    else if (u == "PO-MSWIA")
        ANode.FieldByName("upraw-dod").SetAsString("42MSWIA");
    else if (u != "AZ")
        ANode.FieldByName("upraw-dod").SetAsString(uprawnienie);

    // The document depends on its name: without one, a stored number or date is not sent either.
    const std::string nazwa = Trim(FieldText(AQuery, "dok_po_nazwa"));
    if (nazwa.empty())
        return;
    TQelXMLNode& dok = ANode.NodeByName("dok-upr-dod");
    dok.FieldByName("nazwa").SetAsString(nazwa);
    const std::string numer = Trim(FieldText(AQuery, "dok_po_numer"));
    if (!numer.empty())
        dok.FieldByName("id-dok").SetAsString(numer);
    const TDateTime wyst = Data(AQuery, "dok_po_data_wyst");
    // Missing dates and numbers leave their attributes out, unlike in the entitlement documents,
    // where they are written as read.
    if (wyst > 0)
        dok.FieldByName("data-wyst").SetAsDate(wyst);
    const TDateTime doDnia = Data(AQuery, "dok_po_data_do");
    if (doDnia > 0)
        dok.FieldByName("data-do").SetAsDate(doDnia);
}

void TdmKomunikacjaNFZ::XMLDodatkoweKryteria(TQelXMLNode& ANode, TQelClientDataSet& AQuery)
{
    // The column holds several criteria separated by semicolons, consumed from the front: "A;B"
    // gives one element for A and one for B. An empty text or a lone ";" gives none.
    std::string reszta = FieldText(AQuery, "dodatkowe_kryterium");
    while (!reszta.empty() && reszta != ";") {
        // Every criterion needs a fresh node, since AddNode takes over the previous one and leaves
        // the pointer empty.
        std::unique_ptr<TQelXMLNode> kryterium = NowyWezel();
        kryterium->FieldByName("dod-kryterium").SetAsString(CutToken(reszta, ";"));
        ANode.AddNode("nfz:dod-kryterium", std::move(kryterium));
    }
}

// ---- checks ---------------------------------------------------------------------

void TdmKomunikacjaNFZ::TestujSkierowanie(TQelXMLNode& ANode, std::string& AError)
{
    // An electronic referral has no provider block, and the tests below would report all of it as
    // missing.
    if (ANode.FindNode("nfz:e-skier"))
        return;
    // The tests that follow are independent of one another, so a single referral can collect
    // several messages, unlike the document checks, which stop at the first gap.
    TQelXMLNode& swd = ANode.NodeByName("swd-zlec");
    const std::string typSwd = swd.FieldByName("nfz:typ-swd").AsString();
    if (PustaWartosc(swd, "id-swd"))
        Komunikat(AError, "Brak regonu firmy wystawiającej skierowanie");
    // A missing person and a person without a number get different messages, matching the two ways
    // XMLDaneSkierowania can leave the data short.
    if (TQelXMLNode* personel = swd.FindNode("personel-zlec"); !personel)
        Komunikat(AError, "Brak danych osoby wystawiającej skierowanie");
    else if (PustaWartosc(*personel, "npwz"))
        Komunikat(AError, "Brak pełnych danych osoby wystawiającej skierowanie");
    // The zero codes by which the builder marks a missing or invalid unit code.
    if (typSwd == "PL") {
        if (swd.FieldByName("id-kom-org").AsString() == "000")
            Komunikat(AError, "Brak lub niepoprawna część VII kodu jednostki w skierowaniu");
        if (swd.FieldByName("id-typ-kom-org").AsString() == "0000")
            Komunikat(AError, "Brak lub niepoprawna część VIII kodu jednostki w skierowaniu");
    }
}

void TdmKomunikacjaNFZ::TestujAdres(TQelXMLNode& ANode, std::string& AError, bool APolski)
{
    // The code is looked for under the fixed name "teryt", so this check fits addresses built with
    // that name in vPoleTeryt. The three tests are independent and may all report.
    if (APolski && PustaWartosc(ANode, "teryt"))
        Komunikat(AError, "Brak kodu terytorialnego w adresie");
    if (PustaWartosc(ANode, "miejscowosc"))
        Komunikat(AError, "Brak nazwy miejscowości w adresie");
    if (PustaWartosc(ANode, "nr-domu"))
        Komunikat(AError, "Brak numeru domu w adresie");
}

void TdmKomunikacjaNFZ::TestujUprawnienie(TQelXMLNode& ANode, std::string& AError)
{
    // A gap in the financing body does not stop the document checks, so one entitlement can bring
    // up to two messages: one for the body and one for the document.
    TestujPodmiotFinansujacy(ANode, AError, "", [](TQelXMLNode& nfz) { return PustaWartosc(nfz, "kod"); });

    TQelXMLNode* dok = ANode.FindNode("dokument");
    if (!dok)
        return;
    // An entitlement without a document is accepted; what follows examines a document that exists
    // and stops at its first gap.
    if (TQelXMLNode* n = dok->FindNode("karta"); n && PustaWartosc(*n, "numer")) {
        Komunikat(AError, "Brak numeru karty ubezpieczenia");
        return;
    }
    if (TQelXMLNode* n = dok->FindNode("decyzja"); n && BrakDaty(*n, "data-od")) {
        Komunikat(AError, "Brak daty w decyzji wójta / burmistrza");
        return;
    }
    // Once there is an EU element the remaining kinds are not looked at, whether or not it had a
    // gap.
    if (TQelXMLNode* ue = dok->FindNode("dokum-ue")) {
        TestujDokumentyUE(*ue, AError, "");
        return;
    }
    TestujDokumentyInne(*dok, AError, "");
}

void TdmKomunikacjaNFZ::TestujUprawnienie2013(TQelXMLNode& ANode, std::string& AError)
{
    // The builder fills open limits from the stay, so a message here means that neither the
    // register nor the stay supplied the date.
    if (BrakDaty(ANode, "data-od"))
        Komunikat(AError, "Brak daty początku obowiązywania uprawnienia");
    if (BrakDaty(ANode, "data-do"))
        Komunikat(AError, "Brak daty końca obowiązywania uprawnienia");

    const TQelParamList& params = Params();
    // A branch code counts as missing when the KasyChorych section holds no value for it, so a
    // code that is filled in but unknown is reported too. This is stricter than the plain
    // emptiness test of TestujUprawnienie.
    TestujPodmiotFinansujacy(ANode, AError, "of-", [&params](TQelXMLNode& nfz) {
        return params.ReadAsString("KasyChorych", nfz.FieldByName("kod").AsString(), "").empty();
    });

    // Only the first document; the further ones are not examined.
    TQelXMLNode* dok = ANode.FindNode("of-dokument");
    if (!dok)
        return;
    if (TQelXMLNode* n = dok->FindNode("of-karta"); n && PustaWartosc(*n, "numer")) {
        Komunikat(AError, "Brak numeru karty ubezpieczenia");
        return;
    }
    // The two dates have separate messages, and the start is tested first, so a decision lacking
    // both reports the start alone.
    if (TQelXMLNode* n = dok->FindNode("of-decyzja")) {
        if (BrakDaty(*n, "data-od")) {
            Komunikat(AError, "Brak daty początku ważności w decyzji wójta / burmistrza");
            return;
        }
        if (BrakDaty(*n, "data-do")) {
            Komunikat(AError, "Brak daty końca ważności w decyzji wójta / burmistrza");
            return;
        }
    }
    if (TQelXMLNode* ue = dok->FindNode("of-dokum-ue")) {
        TestujDokumentyUE(*ue, AError, "of-");
        return;
    }
    // The result matters here, unlike in TestujUprawnienie, because more kinds follow and a second
    // message for the same document must be prevented.
    if (TestujDokumentyInne(*dok, AError, "of-"))
        return;
    if (TQelXMLNode* n = dok->FindNode("of-leg-em"); n && (PustaWartosc(*n, "numer") || PustaWartosc(*n, "instytucja"))) {
        Komunikat(AError, "Brak pełnych danych legitymacji rencisty / emeryta");
        return;
    }
    // The number and the issue date are written by the builder but are not required here.
    if (TQelXMLNode* n = dok->FindNode("of-inny"); n && (PustaWartosc(*n, "nazwa") || PustaWartosc(*n, "podmiot"))) {
        Komunikat(AError, "Brak pełnych danych dokumentu potwierdzającego prawo do świadczeń");
        return;
    }
    if (TQelXMLNode* n = dok->FindNode("of-dokument-el"); n && (PustaWartosc(*n, "id") || BrakDaty(*n, "data"))) {
        Komunikat(AError, "Brak pełnych danych dokumentu eWUŚ");
        return;
    }
    // A basis of 0 counts as missing, which also catches a stored basis that is not a number,
    // since XMLOswiadczenie writes 0 for it.
    if (TQelXMLNode* n = dok->FindNode("of-oswiadczenie");
        n && (PustaWartosc(*n, "id") || PustaWartosc(*n, "typ-oswiadczenia") ||
              n->FieldByName("podstawa-uprawnien-do-swiadczen").AsInteger() == 0 || BrakDaty(*n, "data")))
        Komunikat(AError, "Brak pełnych danych oświadczenia o prawie do świadczeń");
}

} // namespace qel
