// The outpatient visit record on a main and a documents database made by
// the updater's scripts: a dental visit made through the visit controller
// with everything the record holds gives the full and the short document
// equal to their golden files, both parsed back by libxml2; a bare visit
// gives no empty sections; the digest of a stored document is taken over
// its exact bytes.
#include "EdytorMemo.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelFirebird.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "oXML.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The clock part is a fraction of a day, so minutes are divided by 1440.0; 11:30 is 690 minutes
// and adds about 0.479. The divisor has to stay a floating-point number, since integer division
// would turn every time into 0.
TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

// The one clock reading of all visits made here. Office() hands it over as Zegar and uses its date
// part as the admission date, so the documents do not depend on the day the tests run.
const TDateTime kNow = Day(2024, 6, 10, 11, 30);

test::TempDatabaseOptions Schema(test::DbSchema schema)
{
    test::TempDatabaseOptions options;
    options.schema = schema;
    return options;
}

// QEL_UPDATE_GOLDEN=1 rewrites the files (to be read over before commit).
void CompareWithGolden(const std::string& text, const std::string& name)
{
    const std::string path = std::string(QEL_TEST_DATA_DIR) + "/wizyta_xml/" + name;
    if (std::getenv("QEL_UPDATE_GOLDEN")) {
        // The temporary stream is closed at the end of this statement, so the read below already
        // sees the new bytes. Binary mode on both sides keeps line ends as they are.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::ifstream in(path, std::ios::binary);
    // A failed ASSERT leaves only this function, which must return void for it; the calling test
    // goes on with its other checks.
    ASSERT_TRUE(in.good()) << "golden file missing: " << path;
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, golden) << name;
}

// The document parsed back: the root's child element names in order.
std::vector<std::string> ParsedChildren(const std::string& text, const char* element = nullptr)
{
    std::vector<std::string> names;
    // The length is passed explicitly, the name serves only for libxml2's messages, and
    // XML_PARSE_NONET keeps the parser off the network.
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "wizyta.xml", nullptr, XML_PARSE_NONET);
    // EXPECT and a plain return are used because ASSERT cannot stand in a function that returns a
    // value. The caller then gets an empty list besides this failure.
    EXPECT_NE(doc, nullptr) << "not well-formed";
    if (!doc)
        return names;
    xmlNodePtr parent = xmlDocGetRootElement(doc);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(parent->name)), "ambulatoryjna-historia-choroby");
    // With an element name the list is taken from the first child of the root with that name, not
    // from deeper levels. A missing element and one without child elements both give an empty
    // list, so a caller that must tell them apart has to look at the root's list too.
    if (element) {
        xmlNodePtr found = nullptr;
        for (xmlNodePtr c = parent->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == element) {
                found = c;
                break;
            }
        parent = found;
    }
    if (!parent) {
        xmlFreeDoc(doc);
        return names;
    }
    for (xmlNodePtr c = parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            names.emplace_back(reinterpret_cast<const char*>(c->name));
    // The names were copied into strings, so the tree can go before they are returned.
    xmlFreeDoc(doc);
    return names;
}

// Looks through the whole tree for an element and returns one of its attributes. "<absent>" stands
// both for a missing element and for a missing attribute, while an attribute that is present but
// empty gives an empty string.
std::string Attribute(const std::string& text, const std::string& element, const std::string& name)
{
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "wizyta.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        return "<not well-formed>";
    std::string value = "<absent>";
    // Children are pushed in document order and taken from the back, so the last sibling is
    // visited first: under a root with A, B, C the order is C, B, A. With several elements of one
    // name the result therefore comes from a later sibling, not the first in the text.
    std::vector<xmlNodePtr> stack = {xmlDocGetRootElement(doc)};
    while (!stack.empty()) {
        xmlNodePtr n = stack.back();
        stack.pop_back();
        if (std::string(reinterpret_cast<const char*>(n->name)) == element) {
            // xmlGetProp returns an allocated copy, which is released with xmlFree once it is in
            // the string.
            if (xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name.c_str()))) {
                value = reinterpret_cast<const char*>(v);
                xmlFree(v);
            }
            // The first element with the right name ends the search even if it lacks the
            // attribute; others of that name are not tried.
            break;
        }
        for (xmlNodePtr c = n->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE)
                stack.push_back(c);
    }
    xmlFreeDoc(doc);
    return value;
}

// A structured memo page of the examination record with two concepts.
class ExaminationMemo {
public:
    // Builds the record in layers: a master table with one memo field and one row, a record data
    // set over that field, and an editor page whose fields carry the same names as the record's.
    ExaminationMemo()
    {
        master.AddField("DANE", TFieldType::ftMemo);
        master.CreateDataSet();
        master.Append();
        master.Post();
        memo.QelMemoStructure = {"CISN;I;0;MEM;CISN", "OPIS;U;0;MEM;OPIS"};
        memo.QelCreateRecordFields();
        memo.SetDataField("DANE");
        memo.SetDataSource(&master);
        // The master enters edit before the memo record and is posted after it, so the record's
        // Post falls inside an open edit of the row that holds DANE.
        master.Edit();
        memo.Edit();
        memo.FieldByName("CISN").SetAsInteger(120);
        // The ampersand is deliberate test data, as it cannot appear bare in XML text; the full
        // document must still parse.
        memo.FieldByName("OPIS").SetAsString("Jama ustna & dziąsła bez zmian");
        memo.Post();
        master.Post();
        TZestawStron& zs = editor.ZestawStron();
        zs.PobierzStrone(1, "S1", "Badanie stomatologiczne");
        // Each PobierzPole is followed by assignments through BiezacePole, so the two have to stay
        // paired: moving a call would put the name and value type on another field. The names must
        // match those in QelMemoStructure.
        zs.PobierzPole(1, "P1", "Ciśnienie");
        zs.BiezacaStrona->BiezacePole->pole = "CISN";
        zs.BiezacaStrona->BiezacePole->TypWartosci = "I";
        zs.PobierzPole(2, "P2", "Opis badania");
        zs.BiezacaStrona->BiezacePole->pole = "OPIS";
        zs.BiezacaStrona->BiezacePole->TypWartosci = "U";
        editor.SetQelMemoRecordDataSet(&memo);
    }
    // The editor holds a pointer to the record data set, so it is detached before the members are
    // destroyed.
    ~ExaminationMemo() { editor.SetQelMemoRecordDataSet(nullptr); }

    // The order of these members matters: the record points to the master and the editor to the
    // record, and destruction runs backwards, taking the user down before what it uses.
    TQelClientDataSet master;
    TQelMemoRecordDataSet memo;
    TQelMemoEditObject editor;
};

// Code lists in INI form, one section per list, from which the documents take labels: the tooth
// entry PG_8=K of the patient comes out as "K - korona". The procedure type 'G' used in the dental
// test has no entry under TypyProcedur.
const char* const kParams = "[Plec]\r\nM=mężczyzna\r\nK=kobieta\r\n"
                            "[Uzebienie]\r\nK=korona\r\nP=próchnica\r\n"
                            "[TrybZgloszenia]\r\nS=ze skierowaniem\r\nB=bez skierowania\r\n"
                            "[PodstawaSwiadczeniaDozodoru]\r\nS=skierowanie\r\nB=bez skierowania\r\n"
                            "[TypyProcedur]\r\nZ=zabieg\r\nO=operacja\r\n"
                            "[RodzajeZnieczulen]\r\nMI=miejscowe\r\n"
                            "[JednostkiMiaryLekow]\r\nop=opakowanie\r\n"
                            "[RodzajeDokumentowMedycznych]\r\nRTG=zdjęcie RTG\r\n";

// The common ground of the tests. SetUp makes both databases, the system module over them and a
// few persons and units; SavedVisit goes through Office to make a visit, and the tests then add
// rows with Exec. GoogleTest builds a new fixture for each test, so rows and keys do not carry
// over.
class VisitRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, Schema(test::DbSchema::Main));
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, Schema(test::DbSchema::Documents));
        // Each database comes with a callback that yields a null transaction pointer, so no
        // already open transaction is offered to the module.
        system_ = std::make_unique<TdmSystem>(main_->Db(), [] { return static_cast<Transaction*>(nullptr); },
                                              &docs_->Db(), [] { return static_cast<Transaction*>(nullptr); });
        answers_ = std::make_shared<ScriptedInteraction>();
        // The interaction is set globally, so the earlier one is kept here and put back in
        // TearDown; otherwise the scripted one would stay in place for later tests.
        previous_ = SetUserInteraction(answers_);
        // These keys are used by number further on: 5 is the person who receives the patients, 6
        // the assistant and 7 the nurse of the operation, and 5 and 6 also sign the audit stamps.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wrona', 'Piotr')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Sowa', 'Jan')");
        // Only unit 10 has the department type 'D'. Unit 20 is left without one, and its documents
        // must hold nothing about teeth.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, TYPODDZIALU, DANE) VALUES (10, 'Poradnia stomatologiczna', "
             "'P', 'D', '[Domyslne]')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Poradnia ogólna', 'P', '[Domyslne]')");
        variables_.WriteAsString("Domyslne", "KCh", "07");
        variables_.WriteAsString("Wskazniki", "TYPWIZYTYDLANFZ", "1");
    }
    void TearDown() override { SetUserInteraction(previous_); }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {}) { Exec(*main_, sql, params); }
    void Exec(test::TempDatabase& db, const std::string& sql, const std::vector<Variant>& params = {})
    {
        // Each statement runs in its own transaction and is committed before the return, so reads
        // started later see the row.
        Transaction t(db.Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }

    std::unique_ptr<TobjPrzychodni> Office(std::int64_t unit)
    {
        // The context carries plain pointers to members of the fixture, so the object returned
        // must not outlive it. The tests keep it in a local variable, which is gone before
        // TearDown.
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Params = &params_;
        k.Zegar = [] { return kNow; };
        k.GrupaUzytkownika = "L";
        auto o = std::make_unique<TobjPrzychodni>(*system_, k);
        o->SetState("DOZODORLEKARSKI");
        o->SetZaklad(unit);
        o->SetOsoba(5);
        // DateOf drops the 11:30, leaving the admission field with the date alone.
        o->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(kNow)));
        o->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        o->FieldByName("Dozodor").SetAsInteger(unit);
        return o;
    }

    // Makes and saves today's visit of the patient; the caller fills the
    // visit row first.
    std::unique_ptr<TobjPrzychodni> SavedVisit(std::int64_t unit, std::int64_t patient,
                                               const std::function<void(TQelClientDataSet&, TQelClientDataSet&)>& fill)
    {
        // The order is fixed: the visit is created first, which gives fill a row to write to, then
        // the memo is posted, and the save comes last. Anything fill sets is thus part of what is
        // saved.
        auto o = Office(unit);
        o->UtworzWizyteDozodoru(patient, false, 0, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        TQelClientDataSet& memo = o->dmRuchPrzychodni().RuchPrzychodniMemo;
        fill(rp, memo);
        // Only a fill that called memo.Edit leaves something to post; the bare visits do not touch
        // the memo.
        if (memo.State() == TDataSetState::dsEdit)
            memo.Post();
        o->ZapiszPobytDozodoru(false);
        return o;
    }

    // Fixed audit stamps everywhere, then the visit and patient read again.
    void FixAudit(TobjPrzychodni& o)
    {
        // The updates have no WHERE and stamp every row present, so this must run after the last
        // insert; a row added later would keep other stamps and could upset the golden comparison.
        // Table names are joined into the text because SQL parameters cannot stand for them.
        for (const char* t : {"RUCHPRZYCHODNI", "PACJENCI", "HISTORIA", "RECEPTY", "ZLECENIA", "DOKUMENTY_TECZKI"})
            Exec(std::string("UPDATE ") + t +
                     " SET UTWORZYL = 5, UTWORZONO = '2024-06-10 09:15:00', ZMIENIAL = 6, "
                     "ZMIENIANO = '2024-06-10 12:40:00'");
        // The data sets in the object were filled before the updates above, so they are opened
        // anew; otherwise the documents could show the old stamps.
        o.dmRuchPrzychodni().RuchPrzychodniOtworz(o.Pobyt(), o.Zaklad(), o.Wizyta(), false);
        o.dmPacjenci().Pacjenci.Close();
        o.dmPacjenci().SetKluczPacjenta(o.Pacjent());
    }

    // Both databases are declared before the system module that refers to them, so on destruction
    // the module goes first.
    std::unique_ptr<test::TempDatabase> main_;
    std::unique_ptr<test::TempDatabase> docs_;
    std::unique_ptr<TdmSystem> system_;
    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    TQelParamList params_{kParams};
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

// A laboratory (30) with its workshop (31): test L.MOR with three items.
void Laboratory(VisitRecord* t, const std::function<void(const std::string&, const std::vector<Variant>&)>& exec)
{
    (void)t;
    // The rows go through the exec callback because Exec is a protected member of the fixture,
    // which a free function cannot call; the test passes a lambda that can.
    exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (30, 'Laboratorium', 'L', 'T', "
         "'T')",
         {});
    exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, NADRZEDNY, AKTYWNY, MODULOBSLUGI) VALUES (31, 'Pracownia', 'C', "
         "30, 'T', 'T')",
         {});
    exec("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (1, 'FMORF', 'Morfologia')", {});
    exec("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('MORF', 1)", {});
    const char* const concepts[][3] = {{"1", "HGB", "Hemoglobina"}, {"2", "RBC", "Erytrocyty"},
                                       {"3", "WBC", "Leukocyty"}};
    // These rows close a chain: procedure 300 names the set MORF, the set names form 1, and the
    // form's fields lead to the three concepts. An order for L.MOR can pick its items from them.
    for (const auto& c : concepts) {
        exec("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (?, ?, ?, 'N')",
             {Variant(std::stoi(c[0])), Variant(c[1]), Variant(c[2])});
        exec("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (1, ?)", {Variant(std::stoi(c[0]))});
    }
    exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, ZESTAW) VALUES (300, 'Morfologia', 'L.MOR', "
         "'MORF', 'L', 'MORF')",
         {});
    exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, STATUS, WYK_ZAKLAD) VALUES (30, 300, 'A', 31)", {});
}

// The rows that hang on the visit are inserted only after it is saved, since they need its
// generated keys. Then the audit stamps are fixed, the examination editor is installed and the
// documents are made.
TEST_F(VisitRecord, FullAndShortDocumentsOfADentalVisitMatchTheirGoldenFiles)
{
    // The three tooth entries cover different cases: PG_8 has a code with a label, LD_8 is empty
    // and must give no attribute, and LG_III has another code.
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, DRUGIEIMIE, PESEL, PLEC, MIEJSCEURODZ, DATAURODZENIA, DANE) "
         "VALUES (1, 'Kowalski', 'Jan', 'Maria', '80010112345', 'M', 'Kraków', '1980-01-01', ?)",
         {Variant(std::string("[Stomatologia]\r\nPG_8=K\r\nLD_8=\r\nLG_III=P\r\n[Stomatologia.Uzebienie_Uwagi]\r\n"
                                 "Higiena dobra\r\n"))});
    for (const char* icd : {"K02|1|Próchnica zębiny", "K05|0|Ostre zapalenie dziąseł", "Z01|2|Badanie stomatologiczne",
                            "I10| |Nadciśnienie tętnicze", "E11|9|Cukrzyca typu 2"}) {
        const auto parts = SplitString(icd, "|");
        // A blank middle part becomes NULL, so I10 is stored as a three-character code. The others
        // are matched by the visit's dotted form: K02 with 1 is K02.1.
        Exec("INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA) VALUES (?, ?, ?)",
             {Variant(parts[0]), Trim(parts[1]).empty() ? Variant() : Variant(parts[1]), Variant(parts[2])});
    }
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (200, 'Wypełnienie ubytku', '23.2', 'WYP', "
         "'Z')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (201, 'Ekstrakcja chirurgiczna', '23.19', "
         "'EKS', 'O')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (202, 'Pantomogram', '87.12', 'PAN', 'G')");
    Laboratory(this, [this](const std::string& s, const std::vector<Variant>& p) { Exec(s, p); });

    auto o = SavedVisit(10, 1, [](TQelClientDataSet& rp, TQelClientDataSet& memo) {
        rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10, 10, 5));
        rp.FieldByName("PODSTAWA").SetAsString("S");
        rp.FieldByName("SKR_DATA").SetAsDateTime(Day(2024, 6, 3));
        rp.FieldByName("SKR_LEK_NI").SetAsString("Nowak Adam");
        rp.FieldByName("SKR_LEK_NR").SetAsString("1234567");
        rp.FieldByName("CHOROBAZAS1").SetAsString("K02.1");
        rp.FieldByName("CHOROBAZAS2").SetAsString("K05.0");
        rp.FieldByName("CHOROBAZAS3").SetAsString("Z01.2");
        rp.FieldByName("CHOROBAWSP1").SetAsString("I10");
        rp.FieldByName("CHOROBAWSP2").SetAsString("E11.9");
        // R51 is not among the codes inserted above, unlike the other five diagnoses.
        rp.FieldByName("CHOROBAWSP3").SetAsString("R51");
        rp.FieldByName("INFORMACJADLAKIERUJACEGO").SetAsString("T");
        rp.FieldByName("UWAGI").SetAsString("Pacjent z bólem zęba");
        memo.Edit();
        memo.FieldByName("Rozpoznanie").SetAsString("Próchnica głęboka zęba 18");
        memo.FieldByName("WywiadLekarski").SetAsString("Ból od tygodnia");
        memo.FieldByName("BadanieLekarskie").SetAsString("Ubytek w zębie 18");
        memo.FieldByName("Zalecenia").SetAsString("Kontrola za 2 tygodnie");
        memo.FieldByName("LK_skier_spec").SetAsInteger(1);
        memo.FieldByName("LK_skier_spec_gdzie").SetAsString("Poradnia chirurgii szczękowej");
        memo.FieldByName("LK_opis").SetAsString("Leczenie zachowawcze");
        memo.FieldByName("LK_wsk_farm").SetAsString("Ibuprofen doraźnie");
    });
    // Two different keys are taken from the saved visit: the stay links procedures, prescriptions
    // and orders, while ID_NFZ links the stored documents through KLUCZ_OBCY.
    const std::int64_t stay = o->Pobyt();
    const std::int64_t visitKey =
        o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    ASSERT_GT(stay, 0);

    // Procedures of the visit, one an operation.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, OSOBA, DATA, PROCEDURA, ILOSC, UWAGI) VALUES "
         "(700, 1, ?, 10, 1, 5, '2024-06-10 10:20:00', 200, 2, 'Kompozyt')",
         {Variant(stay)});
    // Procedure 201 has type 'O', so this row carries the operation data. The anaesthesia, 10:35
    // to 11:15, encloses the operation, 10:40 to 11:10, which keeps the four times
    // distinguishable. The angle brackets in the diagnosis must be escaped for the document to
    // parse.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, OSOBA, DATA, DATA_DO, PROCEDURA, ILOSC, "
         "ZO_ASYSTA1, ZO_PIELEGNIARKA, ZO_ZNIECZ_RODZ, ZO_ZNIECZ_OPIS, ZO_ZNIECZ_OD, ZO_ZNIECZ_DO, ZO_CHOROBAZAS1, "
         "ZO_CHOROBAZAS2, ZO_ROZPOZNANIE) VALUES (701, 1, ?, 10, 1, 5, '2024-06-10 10:40:00', '2024-06-10 11:10:00', "
         "201, 1, 6, 7, 'MI', 'Articaina', '2024-06-10 10:35:00', '2024-06-10 11:15:00', 'K02.1', 'XYZ', "
         "'Usunięto ząb 18 <bez powikłań>')",
         {Variant(stay)});
    // Two prescriptions of two items each, one cancelled.
    for (int k : {1, 2}) {
        // The two headers, 801 and 802, differ on purpose: the first is urgent and has no
        // realisation date, the second is not urgent, has the date 20 June and carries the mark
        // 'A' of a cancelled one.
        Exec("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, LP, NUMER, DATAWYSTAWIENIA, "
             "DATAREALIZACJI, UPRAWNIENIA, KASACHORYCH, CITO, WYDRUKOWANA) VALUES (?, 1, ?, 10, 1, 5, ?, ?, "
             "'2024-06-10 10:50:00', ?, 'X', '07', ?, ?)",
             {Variant(800 + k), Variant(stay), Variant(k), Variant("000" + std::to_string(k)),
              k == 2 ? Variant::FromDateTime(Day(2024, 6, 20)) : Variant(), Variant(k == 1 ? "T" : "N"),
              k == 2 ? Variant("A") : Variant()});
        for (int p : {1, 2})
            Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE) VALUES (?, ?, ?, ?, "
                 "?, 'op', ?)",
                 {Variant(800 + k), Variant(p), Variant(stay), Variant("Lek " + std::to_string(k) + "." + std::to_string(p)),
                  Variant(std::to_string(p)), Variant("1 x dziennie")});
    }
    // A stored medical document of the visit and one of another visit.
    Exec("INSERT INTO TECZKI_DOKUMENTOW (KLUCZ, DOTYCZY, TYPDOTYCZY, TYP, DATA, OPIS) VALUES (50, 1, 'C', 'M', "
         "'2024-01-01', 'Dokumentacja')");
    // KLUCZ_DOKUMENTU 500 is the key of the row in the documents database that holds the content;
    // this row in the main database only describes it.
    Exec("INSERT INTO DOKUMENTY_TECZKI (KLUCZ, TECZKA, ZAWARTOSC, OPIS, DATA, KLUCZ_DOKUMENTU, NUMER, PODRODZAJ, DANE, "
         "KLUCZ_OBCY, ZAKLAD) VALUES (60, 50, 'M', 'Zdjęcie zęba 18', '2024-06-10 10:30:00', 500, 'RTG/7', 'RTG', "
         "'Opis zdjęcia', ?, 10)",
         {Variant(visitKey)});
    Exec("INSERT INTO DOKUMENTY_TECZKI (KLUCZ, TECZKA, ZAWARTOSC, OPIS, DATA, KLUCZ_OBCY, ZAKLAD) VALUES (61, 50, 'M', "
         "'Inna wizyta', '2024-05-10', ?, 10)",
         {Variant(visitKey + 1000)});
    // The length must be given because the content has a zero byte; without it the string would
    // end after 6 bytes. In UTF-8 there are 8 leading bytes and 12 for the text with its space,
    // together 20, so a change of the text needs a new count.
    const std::string stored("PK\x03\x04\xff\xfe\x00\xa5 zawartość", 20);
    Exec(*docs_, "INSERT INTO DOKUMENTY_TECZKI (KLUCZ, LP, ZAWARTOSC, DANE, ZIP) VALUES (500, 1, 'M', ?, 'Z')",
         {Variant::FromBlob(stored)});
    // Orders issued at the visit: a referral with a procedure, a laboratory order.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, STAN, DATA, NA_KIEDY, WYK_ZAKLAD, DO_KOGO, "
         "CHOROBA, UWAGI, DANE) VALUES (900, 1, ?, 1, 10, 'S', 'D', '2024-06-10 10:55:00', '2024-06-17 09:00:00', 20, "
         "6, 'K05.0', 'Pilne', ?)",
         {Variant(stay), Variant(std::string("[Skierowanie]\r\nSpc_rodzaj=chirurg szczękowy\r\nSpc_poradnia=Poradnia "
                                             "chirurgii\r\nSpc_pilnosc=pilne\r\nSpc_cel=Usunięcie zęba 28\r\n"))});
    Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA, UWAGI) VALUES (900, 1, 202, 'Przed zabiegiem')");
    // The section name in DANE equals the MKPM code of procedure 300. HGB and WBC are marked and
    // RBC is not, so the document must list two measurements, numbered without a gap.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, STAN, DATA, NA_KIEDY, WYK_ZAKLAD, DANE) "
         "VALUES (901, 1, ?, 1, 10, 'L', 'D', '2024-06-10 11:00:00', '2024-06-11 08:00:00', 30, ?)",
         {Variant(stay), Variant(std::string("[L.MOR]\r\nCale:L.MOR=T\r\nHGB=T\r\nWBC=T\r\n"))});
    Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (901, 1, 300)");
    FixAudit(*o);

    ExaminationMemo badanie;
    ModulNazwany<TQelMemoEditObject> naBadanie(&badanie.editor);
    o->SetQelObject("MemoEditBadanie", &naBadanie);

    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    // The document starts with a root of another name, so the check below can tell that the root
    // was replaced rather than added to.
    xmlDocSetRootElement(doc, xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("stary"), nullptr));
    const std::string full = o->UtworzXMLWizytyWGabinecie(doc, true, "{WIZYTA-1}");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(xmlDocGetRootElement(doc)->name)),
              "ambulatoryjna-historia-choroby")
        << "the document given is filled, its old content gone";
    // The caller still owns the tree after the call and frees it; the returned text is a separate
    // string and stays valid.
    xmlFreeDoc(doc);
    EXPECT_EQ(o->FieldByName("HistoriaChorobyXML").AsString(), full);
    CompareWithGolden(full, "pelny.xml");
    EXPECT_EQ(ParsedChildren(full),
              (std::vector<std::string>{"uwagi-dodatkowe", "pacjent", "skierowanie", "rozpoznanie",
                                        "Badanie-stomatologiczne", "karta-informacyjna",
                                        "informacja-dla-lekarza-kierujacego", "Wykonane-procedury",
                                        "Wystawione-recepty", "dokumenty-rozne", "skierowania"}));
    // The expected digest is computed from the same bytes that went into the blob, so a cut at the
    // zero byte or a change of encoding on the way would show up here.
    EXPECT_EQ(Attribute(full, "Dokument", "skrot-dokumentu"), Md5Base64(stored))
        << "the digest of the exact stored bytes";
    EXPECT_EQ(Attribute(full, "stomatologia", "PG_8"), "K - korona");
    EXPECT_EQ(Attribute(full, "stomatologia", "LD_8"), "<absent>");
    EXPECT_EQ(Attribute(full, "badanie", "pomiar-1"), "Hemoglobina");
    EXPECT_EQ(Attribute(full, "badanie", "pomiar-2"), "Leukocyty");
    EXPECT_EQ(Attribute(full, "badanie", "pomiar-3"), "<absent>");

    // Without a document to fill, only the returned text is used. The same identifier as before
    // keeps this golden file stable.
    const std::string brief = o->UtworzXMLWizytyWGabinecie(nullptr, false, "{WIZYTA-1}");
    CompareWithGolden(brief, "krotki.xml");
    EXPECT_EQ(ParsedChildren(brief), (std::vector<std::string>{"uwagi-dodatkowe", "pacjent", "skierowanie",
                                                               "rozpoznanie", "Wykonane-procedury", "skierowania"}));
    EXPECT_EQ(Attribute(brief, "rozpoznanie", "Kod-V-Y"), "<absent>");
    // The module and its editor are declared after the visit object and so are destroyed before
    // it; taking the module out here keeps the object from holding a pointer to something gone.
    o->SetQelObject("MemoEditBadanie", nullptr);

    // Without an identifier a new one in braces.
    const std::string id = Attribute(o->UtworzXMLWizytyWGabinecie(nullptr, false, ""), "ambulatoryjna-historia-choroby", "Id");
    // 32 hexadecimal digits, 4 hyphens and 2 braces make the 38 characters. The value is new each
    // time, so only its shape can be checked.
    EXPECT_EQ(id.size(), 38u);
    EXPECT_EQ(id.front(), '{');
    EXPECT_EQ(id.back(), '}');
}

// The patient has only a name and a PESEL, the unit is not dental and the memo stays empty, so
// just the basic sections may appear. Both forms are made from the same saved visit.
TEST_F(VisitRecord, ABareVisitHasNoEmptySections)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (2, 'Nowak', 'Anna', '90020254321')");
    auto o = SavedVisit(20, 2, [](TQelClientDataSet& rp, TQelClientDataSet&) {
        rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10));
        // No dictionary rows are inserted for Q99 and Q98, so there is no label to join to the
        // code.
        rp.FieldByName("CHOROBAZAS1").SetAsString("Q99");
        rp.FieldByName("CHOROBAZAS2").SetAsString("Q98");
        rp.FieldByName("UWAGI").SetAsString("Kontrola & recepta");
    });
    for (bool pelny : {true, false}) {
        SCOPED_TRACE(pelny ? "full" : "short");
        const std::string text = o->UtworzXMLWizytyWGabinecie(nullptr, pelny, "{B}");
        const std::vector<std::string> expected =
            pelny ? std::vector<std::string>{"uwagi-dodatkowe", "pacjent", "skierowanie", "rozpoznanie",
                                             "karta-informacyjna"}
                  : std::vector<std::string>{"uwagi-dodatkowe", "pacjent", "skierowanie", "rozpoznanie"};
        EXPECT_EQ(ParsedChildren(text), expected);
        // In the full document the element is there without child elements; in the short one it is
        // missing. The helper gives an empty list for both, and the check of the root's children
        // above tells them apart.
        EXPECT_EQ(ParsedChildren(text, "karta-informacyjna"), std::vector<std::string>{});
        EXPECT_EQ(Attribute(text, "rozpoznanie", "Choroba-zasadnicza"), "Q99") << "a bare code, no separator";
        // The second diagnosis appears under this attribute in the full form only.
        EXPECT_EQ(Attribute(text, "rozpoznanie", "Kod-V-Y"), pelny ? "Q98" : "<absent>");
        EXPECT_EQ(Attribute(text, "ambulatoryjna-historia-choroby", "data-przyjecia"), "2024-06-10");
        // The ampersand is replaced by the word "i" with a space on each side; together with the
        // spaces already around it that gives two on either side.
        EXPECT_NE(text.find("<uwagi-dodatkowe>Kontrola  i  recepta</uwagi-dodatkowe>"), std::string::npos) << text;
        EXPECT_EQ(Attribute(text, "ambulatoryjna-historia-choroby", "dozodor"), "Poradnia ogólna");
        EXPECT_EQ(text.find("stomatologia"), std::string::npos) << "not a dental office";
    }
}

// A sick-leave module installed on the visit object gives one element per
// certificate right under the root, in the full document only.
class Certificates : public ModulZwolnien {
public:
    // Sets up an empty in-memory table with the certificate fields; the test adds its row before
    // the module is handed over.
    Certificates()
    {
        for (const char* n : {"UbNazwiskoImie", "UbPesel", "LekOpis", "LekSymbol", "CHOROBA", "WSKAZANIA", "KOD1", "KOD2",
                              "KOD3", "KOD4"})
            ds.AddField(n, TFieldType::ftString, 60);
        for (const char* n : {"ODDNIA", "DODNIA", "UTWORZONO", "ZMIENIANO"})
            ds.AddField(n, TFieldType::ftDateTime);
        for (const char* n : {"Dni", "SZPITAL", "UTWORZYL", "ZMIENIAL"})
            ds.AddField(n, TFieldType::ftInteger);
        ds.CreateDataSet();
    }
    TQelClientDataSet* ZwolnieniaOtworz(const TQelOpenDataObject& warunki) override
    {
        // The cast is there so that FieldByName can be called through the const parameter; the
        // values are only read.
        auto& w = const_cast<TQelOpenDataObject&>(warunki);
        asked = w.FieldByName("pacjent").AsInteger() * 100 + w.FieldByName("zaklad").AsInteger();
        onlyUnit = w.FieldByName("TylkoZwolnieniaBiezacegoZakladu").AsBoolean();
        // The table remains a member of the module, so the pointer is good only as long as the
        // module lives.
        return &ds;
    }
    TQelClientDataSet ds;
    std::int64_t asked = 0;
    bool onlyUnit = false;
};

TEST_F(VisitRecord, SickLeaveCertificatesComeFromTheInstalledModule)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (2, 'Nowak', 'Anna', '90020254321')");
    auto o = SavedVisit(20, 2, [](TQelClientDataSet&, TQelClientDataSet&) {});
    EXPECT_EQ(o->UtworzXMLWizytyWGabinecie(nullptr, true, "{B}").find("Zwolnienie"), std::string::npos)
        << "without the module there are none";
    // Shows whether the factory was called. It is only compared with null and never followed,
    // because the module belongs to whoever called the factory and may already be destroyed.
    Certificates* made = nullptr;
    o->UtworzModulZwolnien = [&] {
        auto c = std::make_unique<Certificates>();
        c->ds.Append();
        c->ds.FieldByName("UbNazwiskoImie").SetAsString("Nowak Anna");
        c->ds.FieldByName("ODDNIA").SetAsDateTime(Day(2024, 6, 10));
        c->ds.FieldByName("DODNIA").SetAsDateTime(Day(2024, 6, 14));
        // Both end days count: 10 to 14 June is 5 days.
        c->ds.FieldByName("Dni").SetAsInteger(5);
        c->ds.FieldByName("SZPITAL").SetAsInteger(0);
        c->ds.FieldByName("KOD1").SetAsString("B");
        c->ds.Post();
        made = c.get();
        return c;
    };
    const std::string full = o->UtworzXMLWizytyWGabinecie(nullptr, true, "{B}");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ParsedChildren(full), (std::vector<std::string>{"pacjent", "skierowanie", "rozpoznanie",
                                                              "karta-informacyjna", "Zwolnienie"}))
        << "no remark, no element for it";
    // Fields left unset, such as UbPesel and KOD2, give no attribute, while SZPITAL set to 0 does
    // give w-szpitalu="0"; zero is a value here, not an absence.
    EXPECT_NE(full.find("<Zwolnienie Ubezpieczony=\"Nowak Anna\" od-dnia=\"2024-06-10\" do-dnia=\"2024-06-14\" dni=\"5\" "
                        "w-szpitalu=\"0\" Kod1=\"B\"/>"),
              std::string::npos)
        << full;
    // Reset so that a pointer left from the full document cannot be mistaken for a new call of the
    // factory.
    made = nullptr;
    EXPECT_EQ(o->UtworzXMLWizytyWGabinecie(nullptr, false, "{B}").find("Zwolnienie"), std::string::npos);
    EXPECT_EQ(made, nullptr) << "the short document does not ask";
}

} // namespace
