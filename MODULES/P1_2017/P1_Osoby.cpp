/*
 * Loads the practitioner and the patient of a P1 document from the database or from a received
 * document, and writes them out as nodes of a new one. Loading fills the fields and passes gaps to
 * DoBledu; the writing methods are const and only read those fields, so an object has to be loaded
 * first. A person is identified by a kind, a number and a numeric country, which
 * RootIdentyfikatora turns into an OID root for patient and guardian alike. The database load
 * looks for a guardian only when the patient has no identifier, and PatientRole repeats that test
 * before it writes one.
 */
#include "P1_Osoby.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelContact.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dDataBase.h"

namespace qel {

namespace {

// The field of the current row as text; empty when there is no dataset or
// no such field.
std::string Pole(TQelClientDataSet* ds, const char* name)
{
    // A closed dataset counts as missing too. Callers cannot tell a missing column from a blank
    // one, which is what lets the patient constructor pass its optional APacMemo straight in.
    if (!ds || !ds->Active())
        return {};
    DataSetField* f = ds->FindField(name);
    return f ? f->AsString() : std::string();
}

// Drops blanks inside the text as well as at its ends, so a document number typed as "ABC 123" is
// stored as "ABC123". Other white space is kept.
std::string BezSpacji(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

// The comparison is exact, so callers trim the kind first; an empty kind matches none of the lists
// used here.
bool Jeden(const std::string& kind, std::initializer_list<const char*> kinds)
{
    for (const char* k : kinds)
        if (kind == k)
            return true;
    return false;
}

// The numeric country code of an ISO letter code.
std::string NumerPanstwa(const TQelParamList& params, const std::string& iso)
{
    const std::string code = Trim(iso);
    return code.empty() ? std::string() : Trim(params.ReadAsString("KodyPanstwISO", code));
}

// The first given name, a blank and the second when there are two or more.
void Imiona(P1Node name, std::string& first, std::string& second)
{
    // The two names go to separate outputs, and both are overwritten on every call. Without a
    // "given" element both become empty; a third given name is ignored.
    const TP1_NodeList given = WezlyWgSciezki(name, "given");
    first = given.empty() ? std::string() : Trim(given[0].Text());
    second = given.size() < 2 ? std::string() : Trim(given[1].Text());
}

// The identifier of a received patientRole or guardian, tried in the order
// P1 documents give them.
void CzytajIdentyfikator(P1Node holder, std::string& kind, std::string& description, std::string& country,
                         std::string& number, std::string& root, std::string& extension, bool withDescription)
{
    struct Try {
        P1Oid oid;
        bool prefix;
        const char* kind;
        const char* description;
        const char* country;   // nullptr: the rest of the root
    };
    // The order matters, because the first entry found in the holder wins and the rest are not
    // tried. Entries with a prefix carry the country at the end of the root; the others have a
    // fixed root, so their country is given here. The fixed coordination roots have to agree with
    // those in RootIdentyfikatora, or a written identifier would not read back as the same kind
    // and country.
    static const Try tries[] = {
        {P1Oid::Pesel, false, "P", "PESEL", "616"},
        {P1Oid::PassportPrefix, true, "2", "PASZPORT", nullptr},
        {P1Oid::CoordinationPrefix, true, "3", "ID KOORDYNACJI", nullptr},
        {P1Oid::Coordination528, false, "3", "", "528"},
        {P1Oid::Coordination578, false, "3", "", "578"},
    };
    for (const Try& t : tries) {
        const std::string& r = P1Root(t.oid);
        const P1Node id = t.prefix ? WezelZAtrybutemOd(holder, "id", "root", r) : WezelZAtrybutem(holder, "id", "root", r);
        // When no entry matches, the loop ends without touching the outputs, so the caller's
        // fields keep the values they had.
        if (!id)
            continue;
        kind = t.kind;
        if (withDescription)
            description = t.description;
        root = id.Attribute("root");
        country = t.country ? std::string(t.country) : root.substr(r.size());
        number = Trim(id.Attribute("extension"));
        extension = number;
        return;
    }
}

// A person's "name": prefix, given names and family, each when not empty.
P1Node DodajNazwe(P1Node parent, const std::string& prefix, const std::string& given1, const std::string& given2,
                  const std::string& family)
{
    // The "name" element is created even when all its parts are empty. Parts are added in the
    // order prefix, given names, family.
    P1Node name = parent.AddChild("name");
    DodajWezelTekstowy(name, "prefix", prefix);
    DodajWezelTekstowy(name, "given", given1);
    DodajWezelTekstowy(name, "given", given2);
    DodajWezelTekstowy(name, "family", family);
    return name;
}

} // namespace

// An empty result means that no identifier can be written, and callers test for it. PESEL has one
// fixed root and needs only a number; the other kinds need a country as well, mostly appended to
// the prefix of the kind, so kind "2" with country "616" gives the passport prefix followed by
// "616".
std::string RootIdentyfikatora(const std::string& kind, const std::string& number, const std::string& country)
{
    if (kind == "P")
        return number.empty() ? std::string() : P1Root(P1Oid::Pesel);
    if (number.empty() || country.empty())
        return {};
    if (kind == "1")
        return P1Root(P1Oid::IdentityCardPrefix) + country;
    if (kind == "2")
        return P1Root(P1Oid::PassportPrefix) + country;
    // Countries 528 and 578 have coordination roots of their own, which do not end in the country
    // code; any other country is appended to the common prefix.
    if (kind == "3") {
        if (country == "528")
            return P1Root(P1Oid::Coordination528);
        if (country == "578")
            return P1Root(P1Oid::Coordination578);
        return P1Root(P1Oid::CoordinationPrefix) + country;
    }
    if (kind == "5")
        return P1Root(P1Oid::DrivingLicencePrefix) + country;
    // This kind has a root for country 804 alone; with another country the result is empty, as for
    // an unknown kind.
    if (kind == "9")
        return country == "804" ? P1Root(P1Oid::ForeignerDocument) : std::string();
    return {};
}

// The reverse of NumerPanstwa: the section is keyed by letter code, so the values are searched one
// by one. If two letter codes share a number, the first in the section is returned; an unknown
// number gives an empty text.
std::string KodISOPanstwa(const TQelParamList& params, const std::string& numeric)
{
    if (numeric.empty())
        return {};
    const ParamSection* section = params.FindSection("KodyPanstwISO");
    if (!section)
        return {};
    for (int i = 0; i < section->Count(); ++i)
        if (Trim(section->ValueFromIndex(i)) == numeric)
            return section->Names(i);
    return {};
}

// ---------------------------------------------------------------------------
// Practitioner

TP1_LekarzPiel::TP1_LekarzPiel(const P1Context& context) : TP1_PodmiotObject(context) { Inicjowanie(); }

// PobierzDane can run again on the same object, and some of its branches leave fields unset, such
// as the title of an administrative employee. Without this reset those would keep the previous
// person's values. FKlucz is not cleared here, since PobierzDane assigns it itself.
void TP1_LekarzPiel::Inicjowanie()
{
    FId_uzytkownika_root.clear();
    FId_uzytkownika_ext.clear();
    FId_rolabiznesowa.clear();
    FTytul.clear();
    FKod.clear();
    FNazwa.clear();
    FImie.clear();
    FNazwisko.clear();
    FTelefon.clear();
    FTyp_personelu.clear();
    FKodSpecjalnosci.clear();
    FNazwaSpecjalnosci.clear();
}

void TP1_LekarzPiel::PobierzDane(std::int64_t AKlucz, const std::string& AGrupa, bool ADowolnyPrac)
{
    Inicjowanie();
    const P1Context& c = Context();
    std::string grupa = AGrupa;
    // A zero key stands for the current user, and then AGrupa is ignored too, because the group
    // has to belong to the same person as the key.
    if (AKlucz == 0) {
        AKlucz = c.UserKey;
        grupa = c.UserGroup;
    }
    FKlucz = AKlucz;
    auto q = c.SessionOrCurrent().NewQuery();
    QuickExecSQL(*q,
                 {"SELECT grupa, symbol, typ_personelu, nazwisko, imie, spec1, spec2, AdrTelefon, slbTelefon, Pesel "
                  "FROM Osoby",
                  "WHERE klucz = :klucz"},
                 "", {Variant(FKlucz)});
    auto col = [&](const char* name) { return q->FieldByName(name).AsString(); };

    FId_uzytkownika_ext = Trim(col("SYMBOL"));
    FImie = Trim(TranslateDOS852(col("IMIE"), false));
    FNazwisko = Trim(TranslateDOS852(col("NAZWISKO"), false));
    FTyp_personelu = Trim(col("TYP_PERSONELU"));
    grupa = Trim(grupa);
    // The group stored with the person is used only when neither the caller nor the context gave
    // one.
    if (grupa.empty())
        grupa = Trim(col("GRUPA"));

    // The group sets the identifier root, the business role, the title and the function code
    // together, so they cannot disagree. Among doctors, staff type "12" selects the dentist's code
    // "LEKD" in place of "LEK".
    if (grupa == "L") {
        FId_uzytkownika_root = P1Root(P1Oid::Doctor);
        FId_rolabiznesowa = kRolaLekarz;
        FTytul = "lek.";
        const bool dentysta = FTyp_personelu == "12";
        FKod = dentysta ? "LEKD" : "LEK";
        FNazwa = dentysta ? "Lekarz dentysta" : "Lekarz";
    } else if (grupa == "P") {
        FId_uzytkownika_root = P1Root(P1Oid::Nurse);
        FId_rolabiznesowa = kRolaPielegniarka;
        FTytul = "piel.";
        FKod = "PIEL";
        FNazwa = "Pielęgniarka";
    } else if (grupa == "O") {
        // Midwives share the root and role of nurses and differ only in title and function code.
        // An author read back from a document by its root therefore gets the nurse's role in both
        // cases.
        FId_uzytkownika_root = P1Root(P1Oid::Nurse);
        FId_rolabiznesowa = kRolaPielegniarka;
        FTytul = "poł.";
        FKod = "POL";
        FNazwa = "Położna";
    } else if (ADowolnyPrac) {
        // Any other employee is identified by PESEL, so the number loaded from SYMBOL is replaced
        // to match the root. Title and function code stay empty.
        FId_uzytkownika_root = P1Root(P1Oid::Pesel);
        FId_rolabiznesowa = kRolaAdministracja;
        FId_uzytkownika_ext = Trim(col("PESEL"));
    } else {
        DoBledu(FImie + " " + FNazwisko + " nie jest lekarzem/pielęgniarką/położną");
    }
    // Checked after the branches, so that one test covers both the licence number and the PESEL
    // that may have replaced it.
    if (FId_uzytkownika_ext.empty())
        DoBledu("Brak numeru prawa wykonywania zawodu / pesel dla pracownika administracyjnego");
    if (FTyp_personelu.empty())
        DoBledu("Brak typu personelu dla pracownika");

    // SLBTELEFON is preferred. The fallback depends on the normalised result, so a number that
    // normalises to nothing also gives way to ADRTELEFON.
    FTelefon = NormalizePhoneNumber(col("SLBTELEFON"));
    if (FTelefon.empty())
        FTelefon = NormalizePhoneNumber(col("ADRTELEFON"));

    const TQelParamList& params = c.ParamsOrEmpty();
    const std::string spec1 = Trim(col("SPEC1"));
    const std::string spec2 = Trim(col("SPEC2"));
    // Two specialities are merged into one code and one name, in the same order: codes "11" and
    // "22" become "11_22", and their names are joined with a comma.
    FKodSpecjalnosci = spec1;
    FNazwaSpecjalnosci = spec1.empty() ? std::string() : params.ReadAsString("SpecjalnosciLekarskie", spec1);
    AppendWithSeparator(FKodSpecjalnosci, "_", spec2);
    AppendWithSeparator(FNazwaSpecjalnosci, ", ",
                        spec2.empty() ? std::string() : params.ReadAsString("SpecjalnosciLekarskie", spec2));
    // The substitute fills both code and name, so Author writes a real speciality code for such a
    // person and not a nullFlavor.
    if (FKodSpecjalnosci.empty()) {
        FKodSpecjalnosci = "0000";
        FNazwaSpecjalnosci = "Brak danych";
    }
}

TP1_LekarzPiel::TP1_LekarzPiel(const P1Context& context, const P1Document& ADocument) : TP1_PodmiotObject(context)
{
    // Only the identifier, role, speciality, names and title are read from the document; function
    // code, phone and staff type stay empty after this reset.
    Inicjowanie();
    const P1Node author = WezelWgSciezki(KorzenDokumentu(ADocument), "author.assignedAuthor");
    // The doctor's root is tried first and wins if both are present. With neither, the identifier
    // and the role stay empty.
    if (P1Node id = WezelZAtrybutem(author, "id", "root", P1Root(P1Oid::Doctor))) {
        FId_uzytkownika_root = id.Attribute("root");
        FId_uzytkownika_ext = id.Attribute("extension");
        FId_rolabiznesowa = kRolaLekarz;
    } else if (P1Node nurse = WezelZAtrybutem(author, "id", "root", P1Root(P1Oid::Nurse))) {
        FId_uzytkownika_root = nurse.Attribute("root");
        FId_uzytkownika_ext = nurse.Attribute("extension");
        FId_rolabiznesowa = kRolaPielegniarka;
    }
    if (P1Node code = WezelZAtrybutem(author, "code", "codeSystem", P1Root(P1Oid::SpecialityCodeSystem))) {
        FKodSpecjalnosci = code.Attribute("code");
        FNazwaSpecjalnosci = code.Attribute("displayName");
    }
    const P1Node name = WezelWgSciezki(author, "assignedPerson.name");
    std::string first, second;
    Imiona(name, first, second);
    // Both given names are kept in one field, so "Anna" and "Maria" become "Anna Maria".
    FImie = first;
    if (!second.empty())
        FImie += " " + second;
    FNazwisko = WartoscWgSciezki(name, "family");
    FTytul = WartoscWgSciezki(name, "prefix");
}

// The second given name is passed empty because FImie may already hold both, which then go out in
// a single "given" element.
P1Node TP1_LekarzPiel::Osoba(P1Node ANode) const { return DodajNazwe(ANode, FTytul, FImie, "", FNazwisko); }

P1Node TP1_LekarzPiel::Author(P1Node ANode, const std::string& ATemplate, TDateTime ADataWyst,
                              bool ASpecjalnosc) const
{
    // The CDA schema fixes the order of child elements, so the calls below must keep theirs:
    // template, function code, time, then assignedAuthor with its id, code and person.
    P1Node author = ANode.AddChild("author");
    DodajTemplateId(author, ATemplate);
    UstawKodCD(author.AddChild("functionCode"), FKod, P1Root(P1Oid::FunctionCodeSystem), "", FNazwa);
    author.AddChild("time").SetAttribute("value", DataHL7(ADataWyst));
    P1Node assigned = author.AddChild("assignedAuthor");
    UstawIdentyfikatorII(assigned.AddChild("id"), FId_uzytkownika_root, FId_uzytkownika_ext, "true");
    // Without ASpecjalnosc there is no "code" element at all. With it the element is present in
    // every case, and a code lacking its name, or the reverse, is written as nullFlavor "NA".
    if (ASpecjalnosc) {
        P1Node code = assigned.AddChild("code");
        if (!FKodSpecjalnosci.empty() && !FNazwaSpecjalnosci.empty())
            UstawKodCD(code, FKodSpecjalnosci, P1Root(P1Oid::SpecialityCodeSystem), "", FNazwaSpecjalnosci);
        else
            code.SetAttribute("nullFlavor", "NA");
    }
    P1Node person = assigned.AddChild("assignedPerson");
    DodajTemplateId(person, P1Root(P1Oid::TemplatePerson));
    Osoba(person);
    return author;
}

P1Node TP1_LekarzPiel::LegalAuthenticator(P1Node ANode, TDateTime ADataWyst) const
{
    // The signer is given by the same identifier as in Author, without name or speciality. In HL7
    // the signature code "S" means signed.
    P1Node legal = ANode.AddChild("legalAuthenticator");
    DodajTemplateId(legal, P1Root(P1Oid::TemplateLegalAuthenticator));
    legal.AddChild("time").SetAttribute("value", DataHL7(ADataWyst));
    legal.AddChild("signatureCode").SetAttribute("code", "S");
    UstawIdentyfikatorII(legal.AddChild("assignedEntity").AddChild("id"), FId_uzytkownika_root, FId_uzytkownika_ext,
                         "true");
    return legal;
}

// ---------------------------------------------------------------------------
// Patient

TP1_Pacjent::TP1_Pacjent(const P1Context& context, TQelClientDataSet& APacjenci, TQelClientDataSet* APacMemo,
                         TQelClientDataSet* ANaglowek)
    : TP1_PodmiotObject(context)
{
    const TQelParamList& params = Context().ParamsOrEmpty();
    auto pac = [&](const char* name) { return Pole(&APacjenci, name); };
    DataSetField* klucz = APacjenci.FindField("KLUCZ");
    FKlucz = klucz ? klucz->AsInteger() : 0;
    DataSetField* urodzenie = APacjenci.FindField("DATAURODZENIA");
    // Zero stands for an unknown date from here on: FBirthDate is then left empty and PatientRole
    // writes no birthTime.
    FDataUr = urodzenie ? urodzenie->AsDateTime() : 0;
    if (FDataUr == 0)
        DoBledu("Brak daty urodzenia");

    const std::string pesel = Trim(pac("PESEL"));
    const std::string typ = Trim(pac("TYPDOWODU"));
    const std::string dowod = BezSpacji(Trim(pac("DOWOD")));
    // PESEL takes precedence over any other document on record and needs no country. A kind
    // outside the list, or one without a number, leaves the identity empty, which leads to the
    // guardian lookup at the end.
    if (!pesel.empty()) {
        FTypIdent = "P";
        FTypIdentOpis = "PESEL";
        FIdent = pesel;
    } else if (Jeden(typ, {"1", "2", "3", "5", "9"}) && !dowod.empty()) {
        FTypIdent = typ;
        FTypIdentOpis = params.ReadAsString("TypDowodu", typ);
        FIdent = dowod;
        // The issuing country is taken from the country of the patient's address. It is read
        // before the "PL" default below is applied, so a blank address country leaves the document
        // without a country.
        FPanstwo = NumerPanstwa(params, pac("ADRPANSTWO"));
        if (FPanstwo.empty())
            DoBledu(Jeden(typ, {"2", "3"})
                        ? "Brak/błedny kod państwa dla paszportu / id. koordynacji pacjenta"
                        : "Brak/błedny kod państwa dla dowodu / prawa jazdy / polskiego dokumentu cudzoziemca");
    }
    // With the country missing the root is empty and so is FExtension, but FTypIdent and FIdent
    // keep their values. The patient then still counts as having an identifier, and no guardian is
    // loaded.
    FRoot = RootIdentyfikatora(FTypIdent, FIdent, FPanstwo);
    if (!FRoot.empty())
        FExtension = FIdent;

    // The document header's value goes before the patient's own, and "X" is stored when both are
    // blank. For FUprDod below it is the other way round: an "X" in the header is turned into an
    // empty text.
    FUbezp = ANaglowek ? Trim(Pole(ANaglowek, "KASACHORYCH")) : std::string();
    if (FUbezp.empty())
        FUbezp = Trim(pac("KASACHORYCH"));
    if (FUbezp.empty())
        FUbezp = "X";
    FUprDod = ANaglowek ? Trim(Pole(ANaglowek, "UPRAWNIENIA")) : std::string();
    if (FUprDod == "X")
        FUprDod.clear();
    FNrLeg = Pole(APacMemo, "Legitymacja");

    FKraj = Trim(pac("ADRPANSTWO"));
    if (FKraj.empty())
        FKraj = "PL";
    // Holds the country code for now; Adress replaces it with the name when it writes the address.
    FNazwaKraju = FKraj;
    FPoczta.clear();

    FKodPoczt = pac("MSZKODPOCZTOWY");
    FMiejscowosc = pac("MSZMIEJSCOWOSC");
    FUlica = pac("MSZULICA");
    FDom = pac("MSZDOM");
    FLokal = pac("MSZLOKAL");
    FTeryt = Trim(pac("MSZKODTERYT"));
    // An address without a town or house number is replaced as a whole by the ADR columns, so
    // parts of two addresses are never mixed, even if the first one had a postal code or street.
    if (Trim(FMiejscowosc).empty() || Trim(FDom).empty()) {
        FKodPoczt = pac("ADRKODPOCZTOWY");
        FMiejscowosc = pac("ADRMIEJSCOWOSC");
        FUlica = pac("ADRULICA");
        FDom = pac("ADRDOM");
        FLokal = pac("ADRLOKAL");
        FTeryt = Trim(pac("ADRKODTERYT"));
    }
    if (Trim(FMiejscowosc).empty() || Trim(FDom).empty())
        DoBledu("Brak adresu pacjenta");

    FNazwisko = Trim(pac("NAZWISKO"));
    FImie1 = Trim(pac("IMIE"));
    FImie2 = Trim(pac("DRUGIEIMIE"));
    const std::string plec = Trim(pac("PLEC"));
    if (plec == "M") {
        FPlec = "M";
        FGender = "male";
    } else if (plec == "K") {
        FPlec = "F";
        FGender = "female";
    } else if (plec == "I") {
        FPlec = "O";
        // An unrecognised sex shares the text "other" with this case and differs only in its code,
        // "U" against "O".
        FGender = "other";
    } else {
        FPlec = "U";
        FGender = "other";
    }
    FBirthDate = FDataUr == 0 ? std::string() : FormatDateTime("yyyy-mm-dd", FDataUr);

    // Has to follow the identity step above, whose result it tests. Key 0 is used when the column
    // is missing.
    if (FTypIdent.empty() || FIdent.empty()) {
        DataSetField* opiekun = APacjenci.FindField("UBEZPIECZYCIEL");
        Opiekun(opiekun ? opiekun->AsInteger() : 0);
    }
}

void TP1_Pacjent::Opiekun(std::int64_t klucz)
{
    const TQelParamList& params = Context().ParamsOrEmpty();
    auto q = Context().SessionOrCurrent().NewQuery();
    QuickExecSQL(*q, {"SELECT Imie, DrugieImie, Nazwisko, Pesel, TypDowodu, Dowod, AdrPanstwo", "FROM Pacjenci",
                      "WHERE Klucz = :klucz"},
                 "", {Variant(klucz)});
    auto col = [&](const char* name) { return Trim(q->FieldByName(name).AsString()); };
    FOpImie1 = col("IMIE");
    FOpImie2 = col("DRUGIEIMIE");
    FOpNazwisko = col("NAZWISKO");
    const std::string pesel = col("PESEL");
    const std::string typ = col("TYPDOWODU");
    const std::string dowod = BezSpacji(col("DOWOD"));
    if (!pesel.empty()) {
        FOpTypIdent = "P";
        FOpIdent = pesel;
    } else if (Jeden(typ, {"2", "3"})) {
        FOpTypIdent = typ;
        FOpIdent = dowod;
        FOpPanstwo = NumerPanstwa(params, col("ADRPANSTWO"));
    } else if (Jeden(typ, {"1", "5", "9"}) && !dowod.empty()) {
        FOpTypIdent = typ;
        FOpIdent = dowod;
        FOpPanstwo = NumerPanstwa(params, col("ADRPANSTWO"));
        if (FOpPanstwo.empty())
            DoBledu("Brak/błedny kod państwa dla dowodu / prawa jazdy / polskiego dokumentu cudzoziemca - opiekun");
    }
    FOpRoot = RootIdentyfikatora(FOpTypIdent, FOpIdent, FOpPanstwo);
    // Set whether or not a root was found, unlike the patient's FExtension.
    FOpExtension = FOpIdent;
    if (FOpIdent.empty())
        DoBledu("Brak Pesel/paszport/dowód/prawo jazdy/zaświadczenie opiekuna");
    if (Jeden(FOpTypIdent, {"2", "3"}) && FOpPanstwo.empty())
        DoBledu("Brak/błedny kod państwa dla paszportu/id. koordynacji opiekuna");
}

TP1_Pacjent::TP1_Pacjent(const P1Context& context, const P1Document& ADocument) : TP1_PodmiotObject(context)
{
    const TQelParamList& params = Context().ParamsOrEmpty();
    const P1Node role = WezelWgSciezki(KorzenDokumentu(ADocument), "recordTarget.patientRole");
    const P1Node patient = WezelWgSciezki(role, "patient");
    Imiona(WezelWgSciezki(patient, "name"), FImie1, FImie2);
    FNazwisko = Trim(WartoscWgSciezki(patient, "name.family"));
    CzytajIdentyfikator(role, FTypIdent, FTypIdentOpis, FPanstwo, FIdent, FRoot, FExtension, true);
    // The document carries the numeric country, or a fixed one for its kind, so the letter code
    // has to be looked up.
    FPanstwoKod = KodISOPanstwa(params, FPanstwo);
    GetAdress(WezelWgSciezki(role, "addr"));
    FPlec = AtrybutWgSciezki(patient, "administrativeGenderCode", "code");
    FDataUr = TextToDateYMD(AtrybutWgSciezki(patient, "birthTime", "value"));
    if (FDataUr != 0)
        FBirthDate = FormatDateTime("yyyy-mm-dd", FDataUr);
    // Read whenever the document has a guardian, even beside a patient with an identifier of their
    // own.
    if (const P1Node guardian = WezelWgSciezki(patient, "guardian")) {
        Imiona(WezelWgSciezki(guardian, "guardianPerson.name"), FOpImie1, FOpImie2);
        FOpNazwisko = Trim(WartoscWgSciezki(guardian, "guardianPerson.name.family"));
        std::string none;
        // The guardian has no description field; with false as the last argument the placeholder
        // is left untouched.
        CzytajIdentyfikator(guardian, FOpTypIdent, none, FOpPanstwo, FOpIdent, FOpRoot, FOpExtension, false);
        FOpPanstwoKod = KodISOPanstwa(params, FOpPanstwo);
    }
}

P1Node TP1_Pacjent::Osoba(P1Node ANode) const { return DodajNazwe(ANode, "", FImie1, FImie2, FNazwisko); }

P1Node TP1_Pacjent::Opiekun(P1Node ANode) const { return DodajNazwe(ANode, "", FOpImie1, FOpImie2, FOpNazwisko); }

P1Node TP1_Pacjent::PatientRole(P1Node ANode, const TP1_Firma& AFirma, bool AProvider) const
{
    P1Node role = ANode.AddChild("patientRole");
    // The patient's key is unique only within the provider's database, so its root is built from
    // the provider's own root and a suffix. This id is written for every patient, before any PESEL
    // or document number.
    UstawIdentyfikatorII(role.AddChild("id"), AFirma.Id_podmiotu_root() + P1Root(P1Oid::PatientKeySuffix),
                         IntToStr(FKlucz), "false");
    if (!FRoot.empty())
        UstawIdentyfikatorII(role.AddChild("id"), FRoot, FExtension, "true");

    // Kinds 1, 5 and 9 are tested for the country alone, because the database load sets them only
    // together with a number.
    const bool wlasny = (FTypIdent == "P" && !FIdent.empty()) ||
                        (Jeden(FTypIdent, {"2", "3"}) && !FIdent.empty() && !FPanstwo.empty()) ||
                        (Jeden(FTypIdent, {"1", "5", "9"}) && !FPanstwo.empty());
    // Either the patient or the guardian must be fully identified. A patient with an identity card
    // but no country fails the first test, and as no guardian was loaded for them, the second as
    // well. The exception comes after patientRole was added, so ANode already holds part of the
    // result.
    if (!wlasny) {
        const bool opiekuna = (FOpTypIdent == "P" && !FOpIdent.empty()) ||
                              (Jeden(FOpTypIdent, {"1", "2", "3", "5", "9"}) && !FOpIdent.empty() &&
                               !FOpPanstwo.empty());
        if (!opiekuna)
            throw Error("Brak Pesel/dowod/prawo jazdy/paszport/koordynacja/zaświadczenie pacjenta oraz opiekuna");
    }

    // Raises an error of its own for a partial address. The address has to stand after the ids and
    // before "patient" in the CDA order.
    Adress(role);
    P1Node patient = role.AddChild("patient");
    Osoba(patient);
    if (!FPlec.empty())
        UstawKodCD(patient.AddChild("administrativeGenderCode"), FPlec, P1Root(P1Oid::AdministrativeGender), "", "");
    if (FDataUr > 0)
        patient.AddChild("birthTime").SetAttribute("value", DataHL7(FDataUr));
    // The same condition as in the database load, so a guardian loaded there is written here. One
    // read from a document beside an identified patient is not.
    if (FTypIdent.empty() || FIdent.empty()) {
        P1Node guardian = patient.AddChild("guardian");
        guardian.SetAttribute("classCode", "GUARD");
        const std::string root = RootIdentyfikatora(FOpTypIdent, FOpIdent, FOpPanstwo);
        if (!root.empty())
            UstawIdentyfikatorII(guardian.AddChild("id"), root, FOpIdent, "true");
        P1Node person = guardian.AddChild("guardianPerson");
        DodajTemplateId(person, P1Root(P1Oid::TemplatePerson));
        Opiekun(person);
    }
    // The provider is identified by its number in the register alone; no name or address is
    // written for it here.
    if (AProvider) {
        P1Node provider = role.AddChild("providerOrganization");
        provider.SetAttribute("classCode", "ORG");
        DodajTemplateId(provider, P1Root(P1Oid::TemplateProviderOrganization));
        UstawIdentyfikatorII(provider.AddChild("id"), P1Root(P1Oid::ProviderRegister), AFirma.Id_podmiotu_ext(),
                             "false");
    }
    return role;
}

} // namespace qel
