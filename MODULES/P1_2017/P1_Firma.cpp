/*
 * Loads a provider and its organisational unit from the database or from a P1 document, and writes
 * them as document nodes. The provider comes first: the unit's constructors take it and keep a
 * pointer to it, and the database one builds the unit's identifiers from its type and register
 * number. Types "PL" and "PR" lead to different identifier roots, templates and nesting. Reading a
 * document walks the same representedOrganization and wholeOrganization levels that the unit
 * writes.
 */
#include "P1_Firma.h"

#include "P1_Osoby.h"
#include "QelContact.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dDataBase.h"

#include <array>

namespace qel {

namespace {

bool Blank(const std::string& s) { return Trim(s).empty(); }

// Only the length is tested: "00-950" has six characters and passes, "00950" has five and does
// not.
bool KodPocztowyPelny(const std::string& kod) { return CharCount(Trim(kod)) == 6; }

// The text after the first "-" (the whole text without one).
std::string PoMyslniku(const std::string& s)
{
    // For "000012345-001" the result is "001", while DoMyslnika gives "000012345". Together they
    // split the identifiers that the unit's constructor joins with "-".
    const auto dash = s.find('-');
    return dash == std::string::npos ? s : s.substr(dash + 1);
}

// The text up to the first "-".
std::string DoMyslnika(const std::string& s) { return s.substr(0, s.find('-')); }

// "Tel:..." as documents write it, read back without the prefix.
std::string TelefonZWezla(P1Node telecom)
{
    // Upper-casing first makes the prefix match in any letter case: "Tel:221234567", as
    // DodajTelefon writes it, and "tel:221234567" both give "221234567".
    const std::string value = UpperCase(telecom.Attribute("value"));
    const auto tel = value.find("TEL:");
    return tel == std::string::npos ? value : value.substr(tel + 4);
}

// An empty number adds no telecom node at all. The callers pass "PUB" for an organisation's phone
// and "DIR" for the professional's own.
void DodajTelefon(P1Node node, const std::string& phone, const char* use)
{
    if (phone.empty())
        return;
    P1Node telecom = node.AddChild("telecom");
    telecom.SetAttribute("value", "Tel:" + phone);
    telecom.SetAttribute("use", use);
}

// A blank branch gives an empty identifier, which boundedBy tests before it writes anything. The
// branch passes through a number so that leading zeros drop out: "07" is appended to the prefix as
// "7". Text that is not a number becomes 0.
std::string NfzOid(const std::string& kind, const std::string& branch)
{
    if (Blank(branch))
        return {};
    const P1Oid prefix = kind == "PL" ? P1Oid::ContractsEntityPrefix : P1Oid::ContractsOtherPrefix;
    return P1Root(prefix) + IntToStr(StrToIntDef(Trim(branch), 0));
}

} // namespace

// ---------------------------------------------------------------------------
// Address

P1Node TP1_PodmiotObject::Adress(P1Node ANode) const
{
    P1Node addr = ANode.AddChild("addr");
    const std::string kod = Trim(FKodPoczt);
    // A lone "-" counts as no postal code, both for the unknown address and for the error below.
    const bool bezKodu = kod.empty() || kod == "-";
    // An address with no code, city or house number is valid and written as unknown. A partly
    // filled one is an error: a city without a house number throws, and by then the `addr` node
    // has already been added to ANode. The street is not among the required parts.
    if (bezKodu && Blank(FMiejscowosc) && Blank(FDom)) {
        addr.SetAttribute("nullFlavor", "UNK");
        return addr;
    }
    if (bezKodu || Blank(FMiejscowosc) || Blank(FDom))
        throw Error("Brak kodu pocztowego / miejscowości / nr domu");
    // An empty FKraj is treated like "PL". Other values are looked up as keys in the
    // NazwyPanstwISO section, because the document carries the country's name and not its code.
    FNazwaKraju = !FKraj.empty() && FKraj != "PL"
                      ? Context().ParamsOrEmpty().ReadAsString("NazwyPanstwISO", FKraj)
                      : std::string("Polska");
    DodajWezelTekstowy(addr, "country", FNazwaKraju);
    // A code of another length, such as a five-character foreign one, is left out without an
    // error; the rest of the address is still written.
    if (CharCount(kod) == 6)
        DodajWezelTekstowy(addr, "postalCode", kod);
    DodajWezelTekstowy(addr, "city", Trim(FMiejscowosc));
    DodajWezelTekstowy(addr, "streetName", Trim(FUlica));
    DodajWezelTekstowy(addr, "houseNumber", FDom);
    DodajWezelTekstowy(addr, "unitID", FLokal);
    if (!FTeryt.empty())
        DodajWezelTekstowy(addr, "censusTract", "TERYT SIMC: " + FTeryt);
    return addr;
}

// Reads back what Adress writes. A null node leaves the fields as they were, while a given node
// replaces all the address fields, including those whose elements it lacks.
void TP1_PodmiotObject::GetAdress(P1Node ANode)
{
    if (!ANode)
        return;
    const std::string country = WartoscWgSciezki(ANode, "country");
    if (!country.empty() && country != "PL") {
        // Documents write the country's name (as Adress does); an ISO code
        // is turned into its name, a name is kept.
        const std::string name = Context().ParamsOrEmpty().ReadAsString("NazwyPanstwISO", country);
        FKraj = UpperCase(country) == "POLSKA" ? std::string("Polska") : name.empty() ? country : name;
    } else {
        FKraj = "Polska";
    }
    FKodPoczt = WartoscWgSciezki(ANode, "postalCode");
    FMiejscowosc = WartoscWgSciezki(ANode, "city");
    FUlica = WartoscWgSciezki(ANode, "streetName");
    FDom = WartoscWgSciezki(ANode, "houseNumber");
    FLokal = WartoscWgSciezki(ANode, "unitID");
    std::string teryt = WartoscWgSciezki(ANode, "censusTract");
    // Either prefix is cut so that FTeryt holds the bare code: "TERYT SIMC: 0918123" gives
    // "0918123". Searching with rfind from position 0 matches only at the start of the text.
    for (const char* lead : {"TERYT SIMC: ", "TERYT TERC: "}) {
        const std::string l(lead);
        if (teryt.rfind(l, 0) == 0)
            teryt.erase(0, l.size());
    }
    FTeryt = teryt;
}

// ---------------------------------------------------------------------------
// Provider

TP1_Firma::TP1_Firma(const P1Context& context, std::int64_t AOrgUnitOwner) : TP1_PodmiotObject(context)
{
    Load(AOrgUnitOwner);
}

// Brings a street typed in various ways to one form. The first word ends at the first blank or,
// when there is no blank, just after the first dot, so "ulica Długa" and "ul.Długa" both give "ul.
// Długa". Empty input stays empty.
std::string TP1_Firma::UlicaZPrzedrostkiem(const std::string& street)
{
    const std::string s = Trim(street);
    if (s.empty())
        return s;
    std::string word;
    std::string rest;
    if (const auto blank = s.find(' '); blank != std::string::npos) {
        word = s.substr(0, blank);
        rest = s.substr(blank + 1);
    } else if (const auto dot = s.find('.'); dot != std::string::npos) {
        // The dot is kept in the word because the lists below hold "UL." and "PL." with it.
        word = s.substr(0, dot + 1);
        rest = s.substr(dot + 1);
    }
    word = UpperCase(word);
    static const std::array<const char*, 5> ulica = {"UL.", "UL", "U.", "U", "ULICA"};
    static const std::array<const char*, 5> plac = {"PL.", "PL", "P.", "P", "PLAC"};
    for (const char* item : ulica)
        if (word == item)
            return "ul. " + Trim(rest);
    for (const char* item : plac)
        if (word == item)
            return "pl. " + Trim(rest);
    // No listed prefix was found, so the whole text is kept: "Długa" becomes "ul. Długa".
    return "ul. " + s;
}

// Works from FTyp_swd and FNFZOddzial, so both must be set before the call; Load and the document
// constructor keep to this order.
void TP1_Firma::UstawNFZOID() { FNFZOID = NfzOid(FTyp_swd, FNFZOddzial); }

void TP1_Firma::Load(std::int64_t AOrgUnitOwner)
{
    const P1Context& c = Context();
    // The first non-zero key wins: the argument, then the owner in the context, then the program
    // variable Firma/Klucz.
    FKlucz = AOrgUnitOwner != 0 ? AOrgUnitOwner : c.OrgUnitOwner;
    if (FKlucz == 0)
        FKlucz = c.VariablesOrEmpty().ReadAsInteger("Firma", "Klucz", 0);

    auto q = c.SessionOrCurrent().NewQuery();
    QuickExecSQL(*q,
                 {"SELECT", "  Nazwa, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, ADRTELEFON,",
                  "  Typ_swd, Kod_swiadcz, KSIEGA_REJESTROWA, P1_OID, Regon, Regon14, Izba_lekarska,", "  Dane",
                  "FROM FIRMY", "WHERE klucz = :klucz"},
                 "", {Variant(FKlucz)});
    auto col = [&](const char* name) { return q->FieldByName(name).AsString(); };

    FTyp_swd = Trim(col("TYP_SWD"));
    if (FTyp_swd.empty())
        FTyp_swd = "PL";
    // A "PL" provider is identified in the common provider register. For another type the root
    // comes from the IZBA_LEKARSKA column, so a practice without it fails the check below.
    FId_podmiotu_root = FTyp_swd == "PL" ? P1Root(P1Oid::ProviderRegister) : Trim(col("IZBA_LEKARSKA"));
    FId_podmiotu_ext = Trim(col("KSIEGA_REJESTROWA"));
    FId_podmiot = Trim(col("P1_OID"));
    FRegon9 = Trim(col("REGON"));
    FRegon14 = Trim(col("REGON14"));
    // A nine-digit REGON is extended with five zeros: "123456789" gives "12345678900000".
    if (FRegon14.empty() && !FRegon9.empty())
        FRegon14 = FRegon9 + "00000";
    // FRegon14 needs no test of its own, because once FRegon9 is present the 14-digit number is
    // either read or derived from it.
    if (FId_podmiot.empty() || FId_podmiotu_root.empty() || FId_podmiotu_ext.empty() || FRegon9.empty())
        DoBledu("Brak danych identyfikacyjnych/rejestracyjnych firmy dla P1");

    FNFZOddzial = Trim(c.VariablesOrEmpty().ReadAsString("Domyslne", "KCh"));
    UstawNFZOID();
    FNFZIdent = Trim(col("KOD_SWIADCZ"));

    const TQelParamList dane(col("DANE"));
    FNazwa = dane.ReadAsString("P1", "P1_nazwa");
    // A name in the P1 section of DANE switches name, phone and address to that section as a
    // whole. The sources are not mixed: a postal code missing there is not taken from the FIRMY
    // column.
    if (!Blank(FNazwa)) {
        FTelefon = NormalizePhoneNumber(dane.ReadAsString("P1", "P1_tel"));
        FKodPoczt = dane.ReadAsString("P1", "P1_KodPoczt");
        FMiejscowosc = dane.ReadAsString("P1", "P1_miejscowosc");
        FUlica = Trim(dane.ReadAsString("P1", "P1_ulica"));
        const std::string przedrostek = Trim(dane.ReadAsString("P1", "P1_Ul_Pl", "ul."));
        // A prefix of "-" means that the street stands alone. With "pl." the street "Wolności"
        // becomes "pl. Wolności"; an empty street gets no prefix, so it still reads as empty.
        if (przedrostek != "-" && !przedrostek.empty() && !FUlica.empty())
            FUlica = przedrostek + " " + FUlica;
        FDom = dane.ReadAsString("P1", "P1_dom");
        FLokal = dane.ReadAsString("P1", "P1_lokal");
    } else {
        FNazwa = col("NAZWA");
        FTelefon = NormalizePhoneNumber(col("ADRTELEFON"));
        FKodPoczt = col("ADRKODPOCZTOWY");
        FMiejscowosc = col("ADRMIEJSCOWOSC");
        FUlica = UlicaZPrzedrostkiem(col("ADRULICA"));
        FDom = col("ADRDOM");
        FLokal = col("ADRLOKAL");
    }
    FNazwa = Trim(FNazwa);
    FKraj = "PL";
    if (!IsPhoneNumber(FTelefon))
        DoBledu("Brak/błedny numer telefonu firmy");
    if (!KodPocztowyPelny(FKodPoczt))
        DoBledu("Brak kodu pocztowego");
}

TP1_Firma::TP1_Firma(const P1Context& context, const P1Document& ADocument) : TP1_PodmiotObject(context)
{
    const P1Node root = KorzenDokumentu(ADocument);
    // A document without a root raises no error here; the fields keep their initial values.
    if (!root)
        return;
    const P1Node org = WezelWgSciezki(root, "author.assignedAuthor.representedOrganization");
    P1Node whole = WezelWgSciezki(org, "asOrganizationPartOf.wholeOrganization");
    P1Node next;
    // When a parent establishment stands between the unit and the provider, as WholeOrganization
    // may write it, the provider is one level higher. If that level is absent, the parent
    // establishment itself is used.
    if (WezelZAtrybutem(whole, "templateId", "root", P1Root(P1Oid::TemplateParentEstablishment))) {
        if (P1Node up = WezelWgSciezki(whole, "asOrganizationPartOf.wholeOrganization"))
            whole = up;
    } else {
        // There is no intermediate level here, so the outer organisation is kept only as a second
        // place to look for the REGON.
        next = WezelWgSciezki(whole, "asOrganizationPartOf.wholeOrganization");
    }
    const P1Node bounded = WezelWgSciezki(root, "author.assignedAuthor.extPL:boundedBy");

    if (WezelZAtrybutem(org, "templateId", "root", P1Root(P1Oid::TemplateParentEstablishment))) {
        FTyp_swd = "PL";
        // The cell identifier is preferred to the establishment one. Either gives the provider's
        // register number as the part before "-", so "000012345-001" yields "000012345".
        P1Node id = WezelZAtrybutem(org, "id", "root", P1Root(P1Oid::Cell));
        if (!id)
            id = WezelZAtrybutem(org, "id", "root", P1Root(P1Oid::Establishment));
        if (id) {
            FId_podmiotu_root = P1Root(P1Oid::ProviderRegister);
            FId_podmiotu_ext = DoMyslnika(id.Attribute("extension"));
        }
    } else if (WezelZAtrybutem(org, "templateId", "root", P1Root(P1Oid::TemplatePracticeOrganization))) {
        FTyp_swd = "PR";
        if (P1Node id = WezelZAtrybutemOd(org, "id", "root", P1Root(P1Oid::PracticeRegisterPrefix))) {
            const std::string r = id.Attribute("root");
            // Drops the last two characters, the ".1" that RepresentedOrganization appends to the
            // register root. The length test keeps the subtraction from wrapping round on a
            // shorter text.
            FId_podmiotu_root = r.size() >= 2 ? r.substr(0, r.size() - 2) : std::string();
            FId_podmiotu_ext = id.Attribute("extension");
        }
    } else if (WezelZAtrybutem(org, "templateId", "root", P1Root(P1Oid::TemplateCell))) {
        FTyp_swd = "PL";
        // Remembered for the end of the constructor, where it decides which node gives the name,
        // phone and address.
        FKomorka = true;
        if (P1Node id = WezelZAtrybutem(org, "id", "root", P1Root(P1Oid::Cell))) {
            FId_podmiotu_root = P1Root(P1Oid::ProviderRegister);
            FId_podmiotu_ext = DoMyslnika(id.Attribute("extension"));
        }
    }

    // The nearer level is searched first, and the first REGON found ends the search. Within a
    // level the 14-digit number wins, and its first nine characters become FRegon9; a nine-digit
    // one is extended with zeros as in Load.
    for (const P1Node& level : {whole, next}) {
        if (P1Node id = WezelZAtrybutem(level, "id", "root", P1Root(P1Oid::Regon14))) {
            FRegon14 = id.Attribute("extension");
            FRegon9 = FRegon14.substr(0, 9);
            break;
        }
        if (P1Node id = WezelZAtrybutem(level, "id", "root", P1Root(P1Oid::Regon9))) {
            FRegon9 = id.Attribute("extension");
            FRegon14 = FRegon9 + "00000";
            break;
        }
    }

    const P1Node reimburser =
        WezelWgSciezki(bounded, "extPL:reimbursementRelatedContract.extPL:bounding.extPL:reimburser.extPL:id");
    if (reimburser && reimburser.Attribute("root") == P1Root(P1Oid::NfzBranch)) {
        FNFZOddzial = reimburser.Attribute("extension");
        // The type was set from the template above, so the contract root can now be computed and
        // compared with the one in the document.
        UstawNFZOID();
        const P1Node contract = WezelWgSciezki(bounded, "extPL:reimbursementRelatedContract.extPL:id");
        // The number is taken only when its root matches the one computed for this branch and
        // provider type; otherwise FNFZIdent is left as it was.
        if (contract && !FNFZOID.empty() && contract.Attribute("root") == FNFZOID) {
            FNFZIdent = contract.Attribute("extension");
            // In a number with slashes the second part is the identifier: "07/123456/1" gives
            // "123456". An empty second part leaves the full text.
            if (FNFZIdent.find('/') != std::string::npos) {
                const std::vector<std::string> parts = SplitString(FNFZIdent, "/");
                if (parts.size() > 1 && !parts[1].empty())
                    FNFZIdent = parts[1];
            }
        }
    }

    // For a cell the data comes from the represented organisation itself, otherwise from the
    // wholeOrganization chosen above.
    const P1Node source = FKomorka ? org : whole;
    FNazwa = WartoscWgSciezki(source, "name");
    if (P1Node telecom = WezelWgSciezki(source, "telecom"))
        FTelefon = TelefonZWezla(telecom);
    GetAdress(WezelWgSciezki(source, "addr"));
}

// Adds the NFZ contract data to the author node. For a fully paid service, or without a branch or
// its contract root, it returns an empty node and leaves ANode untouched, including its xsi:type.
P1Node TP1_Firma::boundedBy(P1Node ANode, const TP1_zaklad* AZaklad, bool APelnoplatne) const
{
    if (FNFZOddzial.empty() || FNFZOID.empty() || APelnoplatne)
        return {};
    ANode.SetAttribute("xsi:type", "extPL:AssignedAuthor");
    P1Node bounded = ANode.AddChild("extPL:boundedBy");
    bounded.SetAttribute("typeCode", "PART");
    bounded.AddChild("extPL:templateId").SetAttribute("root", P1Root(P1Oid::TemplateReimbursement));
    P1Node contract = bounded.AddChild("extPL:reimbursementRelatedContract");
    UstawClassMoodCode(contract, "CNTRCT", "EVN");
    P1Node id = contract.AddChild("extPL:id");
    // The unit's own contract number goes before the provider's. With neither, the identifier is
    // marked "NA" and the reimburser is still written.
    if (AZaklad && !Blank(AZaklad->UmowaNFZ()))
        UstawIdentyfikatorII(id, FNFZOID, AZaklad->UmowaNFZ(), "");
    else if (!Blank(FNFZIdent))
        UstawIdentyfikatorII(id, FNFZOID, FNFZIdent, "");
    else
        id.SetAttribute("nullFlavor", "NA");
    P1Node bounding = contract.AddChild("extPL:bounding");
    bounding.SetAttribute("typeCode", "PART");
    P1Node reimburser = bounding.AddChild("extPL:reimburser");
    UstawClassMoodCode(reimburser, "UNDWRT", "");
    UstawIdentyfikatorII(reimburser.AddChild("extPL:id"), P1Root(P1Oid::NfzBranch), FNFZOddzial, "true");
    return bounded;
}

// ---------------------------------------------------------------------------
// Organisational unit

TP1_zaklad::TP1_zaklad(const P1Context& context, const TP1_Firma& AFirma, std::int64_t AOrgUnitKey)
    : TP1_PodmiotObject(context), FFirma(&AFirma)
{
    // The unit stores the address of AFirma, not a copy, so the provider must outlive it:
    // RepresentedOrganization reads through that pointer. AFirma must also be loaded already,
    // since the identifiers below are built from it.
    const P1Context& c = Context();
    FKlucz = AOrgUnitKey != 0 ? AOrgUnitKey : c.OrgUnitKey;
    auto q = c.SessionOrCurrent().NewQuery();
    QuickExecSQL(*q,
                 {"SELECT Jednostka, NrJednostki, Nazwa, Telefon, Symbol, Umowa, Regon14,",
                  " ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRUL_PLAC, ADRULICA, ADRDOM, ADRLOKAL, dane", "FROM Zaklady",
                  "WHERE klucz = :klucz"},
                 "", {Variant(FKlucz)});
    auto col = [&](const char* name) { return q->FieldByName(name).AsString(); };

    FNazwa = Trim(col("NAZWA"));
    FTelefon = NormalizePhoneNumber(col("TELEFON"));
    FId_miejscepracy_V = Trim(col("JEDNOSTKA"));
    // The default keeps the identifiers built below from ending in a bare "-".
    if (FId_miejscepracy_V.empty())
        FId_miejscepracy_V = "00";
    FId_miejscepracy_VII = Trim(col("NRJEDNOSTKI"));
    FId_miejscepracy_VIII = Trim(col("SYMBOL"));
    if (!FId_miejscepracy_VIII.empty()) {
        const TQelParamList& params = c.ParamsOrEmpty();
        // The code is looked up in three sections in this order, and the first name found wins. If
        // none has it, the unit's own name stands in, so that RepresentedOrganization can still
        // write the specialty code.
        for (const char* section : {"PoradnieSpecjalistyczne", "OddzialySzpitalne", "OpiekaPozaszpitalna"}) {
            FNazwa_miejscepracy_VIII = params.ReadAsString(section, FId_miejscepracy_VIII);
            if (!FNazwa_miejscepracy_VIII.empty())
                break;
        }
        if (FNazwa_miejscepracy_VIII.empty())
            FNazwa_miejscepracy_VIII = FNazwa;
    }

    const std::string& ext = AFirma.Id_podmiotu_ext();
    // Two identifiers are prepared: a full one, and a short one that KodyZakladu may replace. For
    // a practice the short root is the provider's root with ".1", and its number defaults to
    // "001".
    if (AFirma.Typ_swd() == "PR") {
        FId_miejscepracy_root = P1Root(P1Oid::Establishment);
        FId_miejscepracy_ext = ext + "-" + FId_miejscepracy_V;
        FId_miejscepracy_root_skr = AFirma.Id_podmiotu_root() + ".1";
        if (FId_miejscepracy_VII.empty())
            FId_miejscepracy_VII = "001";
        FId_miejscepracy_ext_skr = FId_miejscepracy_VII;
    } else if (!FId_miejscepracy_VII.empty()) {
        // With a cell number the unit is identified as a cell: provider "000012345" and number
        // "001" give "000012345-001".
        FId_miejscepracy_root = P1Root(P1Oid::Cell);
        FId_miejscepracy_ext = ext + "-" + FId_miejscepracy_VII;
        FId_miejscepracy_root_skr = FId_miejscepracy_root;
        FId_miejscepracy_ext_skr = FId_miejscepracy_VII;
    } else {
        // Without a cell number the unit is identified as an establishment, for example
        // "000012345-00" when JEDNOSTKA is empty.
        FId_miejscepracy_root = P1Root(P1Oid::Establishment);
        FId_miejscepracy_ext = ext + "-" + FId_miejscepracy_V;
        FId_miejscepracy_root_skr = FId_miejscepracy_root;
        FId_miejscepracy_ext_skr = FId_miejscepracy_V;
    }

    const TQelParamList dane(col("DANE"));
    FNadrzednaRegon = Trim(dane.ReadAsString("Domyslne", "NadrzednaRegon"));
    FNadrzednaNazwa = Trim(dane.ReadAsString("Domyslne", "NadrzednaNazwa"));
    FId_nadrzedna_root = P1Root(P1Oid::Establishment);
    FId_nadrzedna_ext = ext + "-" + FId_miejscepracy_V;

    // An empty contract number falls back to the provider's, so boundedBy finds one here whenever
    // the provider has it.
    FUmowaNFZ = Trim(col("UMOWA"));
    if (FUmowaNFZ.empty())
        FUmowaNFZ = AFirma.NFZIdent();
    FRegon14 = Trim(col("REGON14"));

    FKodPoczt = col("ADRKODPOCZTOWY");
    FMiejscowosc = col("ADRMIEJSCOWOSC");
    FUlica = Trim(col("ADRULICA"));
    const std::string ulPlac = Trim(col("ADRUL_PLAC"));
    // The outer Trim removes the leading blank that an empty prefix would leave.
    if (ulPlac != "-" && !FUlica.empty())
        FUlica = Trim(ulPlac + " " + FUlica);
    FDom = col("ADRDOM");
    FLokal = col("ADRLOKAL");
    // Without a city or street the whole address is taken from the provider. Replacing all five
    // fields avoids joining, say, the unit's house number to the provider's street.
    if (Blank(FMiejscowosc) || Blank(FUlica)) {
        FKodPoczt = AFirma.KodPoczt();
        FMiejscowosc = AFirma.Miejscowosc();
        FUlica = AFirma.Ulica();
        FDom = AFirma.Dom();
        FLokal = AFirma.Lokal();
    }
    FKraj = "PL";
    if (!KodPocztowyPelny(FKodPoczt))
        DoBledu("Brak kodu pocztowego");
}

TP1_zaklad::TP1_zaklad(const P1Context& context, const P1Document& ADocument, const TP1_Firma& AFirma)
    : TP1_PodmiotObject(context), FFirma(&AFirma)
{
    const P1Node org = WezelWgSciezki(KorzenDokumentu(ADocument), "author.assignedAuthor.representedOrganization");
    if (P1Node id = WezelZAtrybutem(org, "id", "root", P1Root(P1Oid::Cell))) {
        FId_miejscepracy_root = id.Attribute("root");
        FId_miejscepracy_ext = id.Attribute("extension");
        FId_miejscepracy_VII = PoMyslniku(FId_miejscepracy_ext);
    }
    // Read after the cell, so when both identifiers are present the establishment's root and
    // extension are the ones kept. The part after "-" of each stays in its own field.
    if (P1Node id = WezelZAtrybutem(org, "id", "root", P1Root(P1Oid::Establishment))) {
        FId_miejscepracy_root = id.Attribute("root");
        FId_miejscepracy_ext = id.Attribute("extension");
        FId_miejscepracy_V = PoMyslniku(FId_miejscepracy_ext);
    }
    // The specialty is taken from the class code; an identifier with the same code system root is
    // the second choice.
    if (P1Node code =
            WezelZAtrybutem(org, "standardIndustryClassCode", "codeSystem", P1Root(P1Oid::SpecialtyCodeSystem)))
        FId_miejscepracy_VIII = code.Attribute("code");
    else if (P1Node id = WezelZAtrybutem(org, "id", "root", P1Root(P1Oid::SpecialtyCodeSystem)))
        FId_miejscepracy_VIII = id.Attribute("extension");
    FNazwa = WartoscWgSciezki(org, "name");
    if (P1Node telecom = WezelWgSciezki(org, "telecom"))
        FTelefon = TelefonZWezla(telecom);
    GetAdress(WezelWgSciezki(org, "addr"));
}

// Replaces the short identifier with one from a "first|second" pair. An empty pair, or a provider
// of type "PR", keeps the values set by the constructor.
void TP1_zaklad::KodyZakladu(const std::string& AKody, const TP1_Firma& AFirma)
{
    if (AKody.empty() || AKody == "|" || AFirma.Typ_swd() == "PR")
        return;
    std::string rest = AKody;
    const std::string first = CutToken(rest, "|");
    // The part after "|" selects a cell: "00|001" gives the cell "001". With "00|" nothing
    // follows, so the establishment "00" is used.
    if (!rest.empty()) {
        FId_miejscepracy_root_skr = P1Root(P1Oid::Cell);
        FId_miejscepracy_ext_skr = rest;
    } else {
        FId_miejscepracy_root_skr = P1Root(P1Oid::Establishment);
        FId_miejscepracy_ext_skr = first;
    }
}

// Writes the unit as the author's organisation and nests the provider inside it through
// WholeOrganization. Name, phone and address are the unit's, except that a phone of the
// professional replaces the unit's.
P1Node TP1_zaklad::RepresentedOrganization(P1Node ANode, const TP1_LekarzPiel& AP1_LekarzPiel,
                                           bool ASkierowanie) const
{
    const TP1_Firma& firma = *FFirma;
    const bool pl = firma.Typ_swd() == "PL";
    P1Node org = ANode.AddChild("representedOrganization");
    if (!pl) {
        DodajTemplateId(org, P1Root(P1Oid::TemplatePracticeOrganization));
        P1Node id = org.AddChild("id");
        // A referral names the place as well, by joining the provider's register number with the
        // short number, as in "12345-001". Other documents carry the register number alone.
        if (ASkierowanie)
            UstawIdentyfikatorII(id, FId_miejscepracy_root_skr,
                                 firma.Id_podmiotu_ext() + "-" + FId_miejscepracy_ext_skr, "true");
        else
            UstawIdentyfikatorII(id, firma.Id_podmiotu_root() + ".1", firma.Id_podmiotu_ext(), "true");
    } else {
        DodajTemplateId(org, P1Root(P1Oid::TemplateCell));
        UstawIdentyfikatorII(org.AddChild("id"), FId_miejscepracy_root, FId_miejscepracy_ext, "true");
    }
    DodajWezelTekstowy(org, "name", FNazwa);
    if (!AP1_LekarzPiel.Telefon().empty())
        DodajTelefon(org, AP1_LekarzPiel.Telefon(), "DIR");
    else
        DodajTelefon(org, FTelefon, "PUB");
    Adress(org);
    // The class code is written only when both code and name are known, and for type "PL" only.
    if (pl && !FId_miejscepracy_VIII.empty() && !FNazwa_miejscepracy_VIII.empty()) {
        UstawKodCD(org.AddChild("standardIndustryClassCode"), FId_miejscepracy_VIII,
                   P1Root(P1Oid::SpecialtyCodeSystem), "", FNazwa_miejscepracy_VIII);
    }
    P1Node partOf = org.AddChild("asOrganizationPartOf");
    if (firma.Typ_swd() == "PR") {
        // Only the doctor's role gives "L"; all other roles are written as a nursing practice,
        // "P".
        const bool lekarz = AP1_LekarzPiel.Id_rolabiznesowa() == kRolaLekarz;
        UstawKodCD(partOf.AddChild("code"), lekarz ? "L" : "P", P1Root(P1Oid::PracticeKindCodeSystem), "",
                   lekarz ? kPraktykaLekarska : kPraktykaPielegniarska);
    }
    WholeOrganization(partOf.AddChild("wholeOrganization"));
    return org;
}

// Writes the provider level in one of two shapes: with a parent establishment in between, or
// directly. The document constructor of TP1_Firma tells them apart by the template identifier.
void TP1_zaklad::WholeOrganization(P1Node whole) const
{
    const TP1_Firma& firma = *FFirma;
    // The unit's own 14-digit REGON goes before the provider's.
    const std::string& regon14 = FRegon14.empty() ? firma.Regon14() : FRegon14;
    if (!FNadrzednaNazwa.empty() && !FId_miejscepracy_V.empty() && firma.Typ_swd() != "PR") {
        DodajTemplateId(whole, P1Root(P1Oid::TemplateParentEstablishment));
        UstawIdentyfikatorII(whole.AddChild("id"), FId_nadrzedna_root, FId_nadrzedna_ext, "true");
        DodajWezelTekstowy(whole, "name", FNadrzednaNazwa);
        // Only a name is held for the parent establishment, so its phone and address are the
        // provider's, the same as one level higher.
        DodajTelefon(whole, firma.Telefon(), "PUB");
        firma.Adress(whole);
        P1Node provider = whole.AddChild("asOrganizationPartOf").AddChild("wholeOrganization");
        DodajTemplateId(provider, P1Root(P1Oid::TemplateTopOrganization));
        UstawIdentyfikatorII(provider.AddChild("id"), P1Root(P1Oid::Regon14), regon14, "true");
        UstawIdentyfikatorII(provider.AddChild("id"), firma.Id_podmiotu_root(), firma.Id_podmiotu_ext(), "true");
        DodajWezelTekstowy(provider, "name", firma.Nazwa());
        DodajTelefon(provider, firma.Telefon(), "PUB");
        firma.Adress(provider);
        return;
    }
    if (firma.Typ_swd() == "PL") {
        if (!regon14.empty())
            UstawIdentyfikatorII(whole.AddChild("id"), P1Root(P1Oid::Regon14), regon14, "true");
    } else {
        // A provider not of type "PL" is identified by the nine-digit REGON and, at this same
        // level, by its register entry. For "PL" the register entry appears only in the outer
        // organisation below.
        if (!firma.Regon9().empty())
            UstawIdentyfikatorII(whole.AddChild("id"), P1Root(P1Oid::Regon9), firma.Regon9(), "true");
        UstawIdentyfikatorII(whole.AddChild("id"), firma.Id_podmiotu_root(), firma.Id_podmiotu_ext(), "true");
    }
    DodajWezelTekstowy(whole, "name", firma.Nazwa());
    DodajTelefon(whole, firma.Telefon(), "PUB");
    firma.Adress(whole);
    // The outermost level carries just the register identifier; the name, phone and address
    // already stand one level lower.
    UstawIdentyfikatorII(whole.AddChild("asOrganizationPartOf").AddChild("wholeOrganization").AddChild("id"),
                         firma.Id_podmiotu_root(), firma.Id_podmiotu_ext(), "true");
}

} // namespace qel
