// The dictionaries kept in the system data row on a database made by the
// updater's scripts: an entry written into its section at once and the row
// stored only at the save, other sections kept, the entry checks, the
// delimiter and duplicate refusals, the default bank account, cancelling.
#include "dSlownikiSystemu.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Besides sections the two windows edit, the text has [Inne], which neither layout lists, to show
// that foreign entries survive a save. The account 123 is malformed, to show that a bad stored
// entry can still be opened and kept.
const std::string kWykazy = "[KasyChorych]\r\n07=Mazowiecki OW NFZ\r\n[Inne]\r\nx=1\r\n[Banki]\r\n"
                            "61109010140000071219812874=Bank Testowy\r\n123=Stary zły numer\r\n";

// Returns the exception's text, or an empty string when nothing was thrown. As the expected
// messages are not empty, an entry accepted by mistake fails the comparison.
std::string Refusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Each test has a database of its own, so saves in one test cannot reach another.
class SlownikiSystemuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TempDatabaseOptions o;
        o.schema = test::DbSchema::Main;
        db_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, o);
        Transaction tr(db_->Db());
        // The row is inserted only if the scripts left the table empty. The UPDATE below has no
        // WHERE and needs a row to exist, or the starting texts would be lost without an error.
        if (QueryValue(tr, "SELECT COUNT(*) FROM SYSTEMU_DANE").AsInteger() == 0)
            ExecuteSql(tr, "INSERT INTO SYSTEMU_DANE (ZMIENNE) VALUES ('')");
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?, ZMIENNE = ?",
                   {Variant(kWykazy), Variant("[Domyslne]\r\nMinDlHasla=8\r\n")});
        tr.Commit();
    }
    // A new read-only transaction sees committed data only, which is what separates a stored
    // change from a pending one. The column is joined into the SQL because a name cannot be a
    // parameter, so pass only fixed names.
    std::string Stored(const char* column)
    {
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const std::string v = QueryValue(tr, std::string("SELECT ") + column + " FROM SYSTEMU_DANE").AsString();
        tr.Commit();
        return v;
    }
    // Fills the fields in the order given and posts. A refused entry throws out of Post and leaves
    // the set in its insert state.
    static void Dodaj(TQelMemoFileDataSet& ds, const std::vector<std::pair<const char*, std::string>>& pola)
    {
        ds.Append();
        for (const auto& [n, v] : pola)
            ds.FieldByName(n).SetAsString(v);
        ds.Post();
    }
    std::unique_ptr<test::TempDatabase> db_;
};

// Each layout entry is flattened to tab, panel, section and separator. An entry without a panel
// shows as "//", and the hospital stays are the only section divided by ';' instead of '='. The
// order is compared as well.
TEST_F(SlownikiSystemuTest, TheLayoutsOfTheTwoWindows)
{
    std::vector<std::string> medyczne, rozne;
    for (const auto& s : SlownikiMedyczne())
        medyczne.push_back(std::string(s.zakladka) + "/" + s.panel + "/" + s.sekcja + s.separator);
    for (const auto& s : SlownikiRozne())
        rozne.push_back(std::string(s.zakladka) + "/" + s.sekcja + s.separator);
    EXPECT_EQ(medyczne, (std::vector<std::string>{
                            "Oddziały NFZ//KasyChorych=", "Wizyty w gabinecie/Programy medyczne/ProgramyMed=",
                            "Wizyty w gabinecie/Typ wizyty/TypWizytyWGabinecie=",
                            "Specjalności medyczne//WykazSpecjalnosci=",
                            "Dokumenty / Aparatura/Rodzaje dokumentów medycznych/RodzajeDokumentowMedycznych=",
                            "Dokumenty / Aparatura/Rodzaje aparatury medycznej/RodzajeAparatowMedycznych=",
                            "Próbki laboratorium//MaterialyProbek=", "Zestawy edycyjne//ZestawyFormatek=",
                            "Diety / godz pod. leków/Godziny podania leków/GodzPodaniaLekow=",
                            "Diety / godz pod. leków/Rodzaje diet/RodzajeDiet=",
                            "Pobyty szpitalne//TypyPobytowSzpitalnych;"}));
    EXPECT_EQ(rozne, (std::vector<std::string>{"Banki/Banki=", "Grupy firm/GrupyFirm=",
                                               "Jednostki miary/JednostkiMiaryMaterialow=",
                                               "Grupy towarowe/GrupyMaterialow="}));
    // The first entries stand for their lists: removing from KasyChorych asks nothing, removing
    // from Banki asks first.
    EXPECT_FALSE(PytanieOUsuniecie(SlownikiMedyczne().front()));
    EXPECT_TRUE(PytanieOUsuniecie(SlownikiRozne().front()));
}

TEST_F(SlownikiSystemuTest, EntriesAreWrittenIntoTheirSectionAndStoredAtTheSave)
{
    TdmSlownikiSystemu dm(SlownikiMedyczne());
    dm.Otworz(db_->Db());
    EXPECT_FALSE(dm.Edycja());
    // "Oddziały NFZ" takes an entry without a name.
    Dodaj(dm.Slownik("KasyChorych"), {{"Ident", "01"}});
    // The name holds '=', which is allowed here because this section is divided by ';'. The same
    // sign is refused in RodzajeDiet in the next test.
    Dodaj(dm.Slownik("TypyPobytowSzpitalnych"), {{"Ident", "DZ"}, {"Nazwa", "Dzienny=krótki"}, {"DniPobytu", "1"}});
    EXPECT_TRUE(dm.Edycja());
    EXPECT_EQ(Stored("WYKAZYDANYCH"), kWykazy);  // nothing stored before the save
    dm.Zapisz(db_->Db());
    EXPECT_FALSE(dm.Edycja());
    // The text is parsed and compared section by section, so the order of the sections is not
    // checked. An entry without a name keeps its separator: "01=".
    TQelParamList stored(Stored("WYKAZYDANYCH"));
    EXPECT_EQ(stored.GetSection("KasyChorych").Lines(), (std::vector<std::string>{"07=Mazowiecki OW NFZ", "01="}));
    EXPECT_EQ(stored.GetSection("Inne").Lines(), (std::vector<std::string>{"x=1"}));
    EXPECT_EQ(stored.GetSection("Banki").Lines(),
              (std::vector<std::string>{"61109010140000071219812874=Bank Testowy", "123=Stary zły numer"}));
    EXPECT_EQ(stored.GetSection("TypyPobytowSzpitalnych").Lines(), (std::vector<std::string>{"DZ;Dzienny=krótki;1"}));
    EXPECT_EQ(Stored("ZMIENNE"), "[Domyslne]\r\nMinDlHasla=8\r\n");

    // Cancelling returns to what was saved.
    Dodaj(dm.Slownik("RodzajeDiet"), {{"Ident", "L"}, {"Nazwa", "Lekkostrawna"}});
    // The diet entry was already posted to its set, so this undoes posted entries too. It goes
    // back to the last save, not to the opening: the entries saved above remain.
    dm.Anuluj();
    EXPECT_FALSE(dm.Edycja());
    EXPECT_EQ(dm.Slownik("RodzajeDiet").RecordCount(), 0);
    EXPECT_EQ(dm.Wykazy(), Stored("WYKAZYDANYCH"));
}

// Both modules are open on the same database and neither is saved; the refusals come from Post,
// before anything could be stored.
TEST_F(SlownikiSystemuTest, RefusedEntriesStayInEdit)
{
    TdmSlownikiSystemu med(SlownikiMedyczne());
    med.Otworz(db_->Db());
    TdmSlownikiSystemu rozne(SlownikiRozne());
    rozne.Otworz(db_->Db());
    // The cases cover a missing identifier or name, the section's own separator inside the name,
    // an identifier already held, and an account that differs from the stored one in its last
    // digit only.
    struct Case {
        TdmSlownikiSystemu* dm;
        const char* sekcja;
        const char* klucz;
        const char* nazwa;
        std::string message;
    } cases[] = {
        {&med, "WykazSpecjalnosci", "CH", "", kBrakIdentyfikatoraNazwy},
        {&med, "WykazSpecjalnosci", "", "Chirurgia", kBrakIdentyfikatoraNazwy},
        {&med, "RodzajeDiet", "L", "Lekko=strawna", "Znak =\n\rnie może występować w danych (pole Nazwa)"},
        {&med, "TypyPobytowSzpitalnych", "DZ", "Dzienny;krótki", "Znak ;\n\rnie może występować w danych (pole Nazwa)"},
        {&med, "KasyChorych", "07", "Inny", "Istnieje już identyfikator 07"},
        {&rozne, "Banki", "", "Bank", kBrakKontaNazwy},
        {&rozne, "Banki", "61109010140000071219812875", "Zła cyfra", kBlednaStrukturaKonta},
        {&rozne, "Banki", "61109010140000071219812874", "Drugi", "Istnieje już identyfikator 61109010140000071219812874"},
    };
    for (const Case& c : cases) {
        TQelMemoFileDataSet& ds = c.dm->Slownik(c.sekcja);
        // The key field is not named alike everywhere: Banki has "Konto", others "Ident". Taking
        // the first field definition serves both.
        const std::string klucz = ds.FieldDefs().front().Name;
        ds.Append();
        ds.FieldByName(klucz).SetAsString(c.klucz);
        ds.FieldByName("Nazwa").SetAsString(c.nazwa);
        EXPECT_EQ(Refusal([&] { ds.Post(); }), c.message) << c.sekcja << " " << c.klucz;
        // The refusal leaves the row in insert with its typed values, so the user can correct it.
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << c.sekcja;
        EXPECT_EQ(ds.FieldByName("Nazwa").AsString(), c.nazwa);
        // Drops the refused row; several cases use the same set, and the next Append must start
        // from a clean state.
        ds.Cancel();
    }
    // An account with the standard spaces passes; a stored entry that
    // fails the check does not stop the list from opening.
    Dodaj(rozne.Slownik("Banki"), {{"Konto", "61 1090 1014 0000 0712 1981 2874"}, {"Nazwa", "Ten sam, ze spacjami"}});
    // Two stored accounts, the malformed 123 among them, and the new one make 3. The spaced form
    // has the same digits as the stored account but is not refused as a duplicate.
    EXPECT_EQ(rozne.Slownik("Banki").RecordCount(), 3);
}

TEST_F(SlownikiSystemuTest, TheDefaultBankAccountIsAVariableOfTheSameRow)
{
    TdmSlownikiSystemu dm(SlownikiRozne());
    dm.Otworz(db_->Db());
    // A variable not yet in the row reads as an empty string.
    EXPECT_EQ(dm.KontoBankowe(), "");
    dm.UstawKontoBankowe("61109010140000071219812874");
    EXPECT_TRUE(dm.Edycja());
    dm.Zapisz(db_->Db());
    const TQelParamList zmienne(Stored("ZMIENNE"));
    EXPECT_EQ(zmienne.ReadAsString("Domyslne", "KontoBankowe"), "61109010140000071219812874");
    // The account is added to [Domyslne] beside MinDlHasla, which must survive, and the
    // dictionaries' column stays the same to the letter.
    EXPECT_EQ(zmienne.ReadAsInteger("Domyslne", "MinDlHasla"), 8);
    EXPECT_EQ(Stored("WYKAZYDANYCH"), kWykazy);
}

} // namespace
