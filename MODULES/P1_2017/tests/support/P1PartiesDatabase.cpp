/*
 * Sets up a temporary main database with the four P1 parties in it, and builds a small CDA
 * document out of the parties read from it. The row methods write through the database's own
 * connection and commit, while the code under test reads through the session handed out by
 * Context. The default rows, the dictionaries and the context refer to each other by fixed keys,
 * so a changed key has to be changed on each side. Rows must be inserted before the code or data
 * set that reads them runs.
 */
#include "support/P1PartiesDatabase.h"

#include "QelDateTime.h"
#include "QelSqlCheck.h"

namespace qel::test {

namespace {

// Values in changes replace those of the base or add columns to it. The map compares names
// exactly, so a column must be spelled in capitals like the defaults; "regon" would stand beside
// "REGON" as a second column.
Row Merged(Row base, const Row& changes)
{
    for (const auto& [k, v] : changes)
        base[k] = v;
    return base;
}

Variant T(const char* s) { return Variant(std::string(s)); }

} // namespace

// The dictionary entries cover the codes in the default rows: 1010 is the unit's SYMBOL, 0701 and
// 0713 are the doctor's SPEC1 and SPEC2, and KCh 07 equals the patient's KASACHORYCH. A test that
// uses another code needs an entry here or in params.
P1PartiesDatabase::P1PartiesDatabase()
    : params("[NazwyPanstwISO]\nDE=Niemcy\nNL=Holandia\nNO=Norwegia\nUA=Ukraina\n"
             "[KodyPanstwISO]\nPL=616\nDE=276\nNL=528\nNO=578\nUA=804\n"
             "[TypDowodu]\n1=DOWÓD OSOBISTY\n2=PASZPORT\n3=ID KOORDYNACJI\n5=PRAWO JAZDY\n"
             "[PoradnieSpecjalistyczne]\n1010=Poradnia alergologiczna\n"
             "[OddzialySzpitalne]\n4000=Oddział chorób wewnętrznych\n"
             "[SpecjalnosciLekarskie]\n0701=alergologia\n0713=choroby wewnętrzne\n"),
      variables("[Firma]\nKlucz=1\n[Domyslne]\nKCh=07\n")
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    db = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
    // The session connects with the options of the database just made, so the database must exist
    // first.
    session = std::make_unique<TdmDataBase>();
    session->Connect(db->Options());
}

// Takes things down from user to used: the data set holds a raw pointer to the provider, and the
// provider works on the database. The database itself goes last, when the members are destroyed.
P1PartiesDatabase::~P1PartiesDatabase()
{
    pacjenci_.reset();
    provider_.reset();
    session.reset();
}

// Each call is a transaction of its own. The commit makes the row visible to the session, which
// has a separate connection; if the statement throws, the commit is not reached.
void P1PartiesDatabase::Exec(const std::string& sql, const std::vector<Variant>& values)
{
    Transaction t(db->Db());
    ExecuteSql(t, sql, values);
    t.Commit();
}

// Names go into the SQL text as they are, values only as bound parameters. A row of A and B
// becomes "(A, B) VALUES (?, ?)", and one pass over the map keeps names, marks and values in the
// same order. The row needs at least one column.
void P1PartiesDatabase::Insert(const std::string& table, const Row& row)
{
    std::string columns, marks;
    std::vector<Variant> values;
    for (const auto& [name, value] : row) {
        if (!columns.empty()) {
            columns += ", ";
            marks += ", ";
        }
        columns += name;
        marks += "?";
        values.push_back(value);
    }
    Exec("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values);
}

// Key 1 is the firm that the default unit's FIRMA and the context's OrgUnitOwner point to.
void P1PartiesDatabase::Firma(const Row& changes)
{
    Insert("FIRMY", Merged({{"KLUCZ", Variant(1)},
                            {"NAZWA", T("Przychodnia Zdrowie Sp. z o.o.")},
                            {"ADRKODPOCZTOWY", T("00-950")},
                            {"ADRMIEJSCOWOSC", T("Warszawa")},
                            {"ADRULICA", T("Ulica Długa")},
                            {"ADRDOM", T("5")},
                            {"ADRLOKAL", T("2")},
                            {"ADRTELEFON", T("022 123 45 67")},
                            {"TYP_SWD", T("PL")},
                            {"KOD_SWIADCZ", T("071/123456")},
                            {"KSIEGA_REJESTROWA", T("000000012345")},
                            {"P1_OID", T("2.16.840.1.113883.3.4424.2.7.123")},
                            {"REGON", T("012345678")},
                            {"REGON14", T("01234567800012")},
                            {"IZBA_LEKARSKA", T("2.16.840.1.113883.3.4424.2.4.71")}},
                           changes));
}

// Key 10 is the context's OrgUnitKey, and FIRMA 1 ties the unit to the default firm.
void P1PartiesDatabase::Zaklad(const Row& changes)
{
    Insert("ZAKLADY", Merged({{"KLUCZ", Variant(10)},
                              {"NAZWA", T("Poradnia Alergologiczna")},
                              {"JEDNOSTKA", T("01")},
                              {"NRJEDNOSTKI", T("003")},
                              {"SYMBOL", T("1010")},
                              {"TELEFON", T("22 765 43 21")},
                              {"UMOWA", T("0710/2021")},
                              {"ADRKODPOCZTOWY", T("00-951")},
                              {"ADRMIEJSCOWOSC", T("Warszawa")},
                              {"ADRUL_PLAC", T("ul.")},
                              {"ADRULICA", T("Krótka")},
                              {"ADRDOM", T("7")},
                              {"FIRMA", Variant(1)}},
                             changes));
}

// Key 100 and group L are repeated in Context as the logged-in user, which does not read them from
// this row.
void P1PartiesDatabase::Osoba(const Row& changes)
{
    Insert("OSOBY", Merged({{"KLUCZ", Variant(100)},
                            {"NAZWISKO", T("Kowalski")},
                            {"IMIE", T("Jan")},
                            {"GRUPA", T("L")},
                            {"SYMBOL", T("1234567")},
                            {"TYP_PERSONELU", T("11")},
                            {"SPEC1", T("0701")},
                            {"SPEC2", T("0713")},
                            {"SLBTELEFON", T("601-202-303")},
                            {"PESEL", T("70010112345")}},
                           changes));
}

// The defaults agree with one another: the PESEL begins with 850305 for 5 March 1985, and its
// tenth digit, 4, is even as for a woman (K). A test that changes PESEL, PLEC or DATAURODZENIA
// should change the others to match. A KLUCZ in changes wins over `klucz`.
void P1PartiesDatabase::Pacjent(const Row& changes, std::int64_t klucz)
{
    Insert("PACJENCI", Merged({{"KLUCZ", Variant(klucz)},
                               {"NAZWISKO", T("Nowak")},
                               {"IMIE", T("Anna")},
                               {"DRUGIEIMIE", T("Maria")},
                               {"PESEL", T("85030512346")},
                               {"PLEC", T("K")},
                               {"DATAURODZENIA", Variant::FromDateTime(EncodeDate(1985, 3, 5))},
                               {"KASACHORYCH", T("07")},
                               {"MSZKODPOCZTOWY", T("02-001")},
                               {"MSZMIEJSCOWOSC", T("Warszawa")},
                               {"MSZULICA", T("ul. Polna")},
                               {"MSZDOM", T("12")},
                               {"MSZLOKAL", T("4")},
                               {"MSZKODTERYT", T("0918123")},
                               {"ADRKODPOCZTOWY", T("05-800")},
                               {"ADRMIEJSCOWOSC", T("Pruszków")},
                               {"ADRULICA", T("ul. Lipowa")},
                               {"ADRDOM", T("3")}},
                              changes));
}

// The context borrows the session and both lists, so it must not outlive this object. The keys are
// constants: the rows they name exist only if the test inserted them.
P1Context P1PartiesDatabase::Context()
{
    P1Context c;
    c.Session = session.get();
    c.Params = &params;
    c.Variables = &variables;
    c.UserKey = 100;
    c.UserGroup.push_back('L');
    c.OrgUnitKey = 10;
    c.OrgUnitOwner = 1;
    return c;
}

// Each call replaces the data set, so a reference from an earlier call is no longer valid. The
// provider is made on first use and kept.
TQelClientDataSet& P1PartiesDatabase::PacjentDataSet(std::int64_t klucz)
{
    if (!provider_)
        provider_ = std::make_unique<TQelSqlProvider>(db->Db());
    pacjenci_ = std::make_unique<TQelClientDataSet>();
    pacjenci_->SetProvider(provider_.get());
    pacjenci_->QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = ?", {}, {Variant(klucz)});
    return *pacjenci_;
}

// Children are added in the order the CDA schema prescribes, from templateId and id through
// recordTarget, author, custodian and legalAuthenticator to component. Moving a call moves its
// element, and the document would no longer validate.
std::string BuildHeaderAndParties(const TP1_Firma& firma, const TP1_zaklad& zaklad, const TP1_LekarzPiel& lekarz,
                                  const TP1_Pacjent& pacjent, const P1Header& header)
{
    const TDateTime date = header.date == 0 ? EncodeDate(2021, 3, 5) : header.date;
    P1Document doc;
    TP1_ClinicalDocument start(doc, header.level);
    P1Node root = start.ClinicalDocument();
    DodajTemplateId(root, "2.16.840.1.113883.3.4424.13.10.1.1");
    UstawIdentyfikatorII(root.AddChild("id"), "2.16.840.1.113883.3.4424.2.7.123.2.1", "1", "false");
    UstawKodCD(root.AddChild("code"), "57833-6", "2.16.840.1.113883.6.1", "LOINC", "Recepta");
    root.AddChild("effectiveTime").SetAttribute("value", DataHL7(date));
    UstawKodCD(root.AddChild("confidentialityCode"), "N", "2.16.840.1.113883.5.25", "", "");
    pacjent.PatientRole(root.AddChild("recordTarget"), firma, true);
    const P1Node author = lekarz.Author(root, "2.16.840.1.113883.3.4424.13.10.2.63", date, header.specialty);
    // The organisation and the reimbursement block both belong inside assignedAuthor, so the node
    // is looked up in the author just built. boundedBy comes second because the extended
    // AssignedAuthor type places it after the standard content.
    const P1Node assigned = WezelWgSciezki(author, "assignedAuthor");
    zaklad.RepresentedOrganization(assigned, lekarz, header.referral);
    firma.boundedBy(assigned, &zaklad, header.fullPayment);
    DodajCustodian(root, "2.16.840.1.113883.3.4424.13.10.2.4", &firma);
    lekarz.LegalAuthenticator(root, date);
    root.AddChild("component").AddChild("structuredBody").AddChild("component").AddChild("section");
    return doc.SaveToXML(true);
}

} // namespace qel::test
