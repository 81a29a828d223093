// The data side of the admission-basis frame on a database made by the
// updater's scripts: the provider code of a contract code and the firm it
// names, the look-back of earlier referrals from the unit's settings, the
// change rules lent to the basis and insurance records, taking an earlier
// referral over, clearing a referral and the warnings line.
#include "PodstawaPrzyjeciaWizyty.h"

#include "QelParamList.h"
#include "dRuchPrzychodni.h"
#include "oDaneWizyty.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// A basis or insurance record with the referral and insurance columns.
void Rekord(TQelClientDataSet& ds)
{
    // Each text column gets the same width of 40, even one-letter ones such as Typ, so a test
    // value is not cut by its column; numbers and dates have loops of their own because the tests
    // write and compare them as such.
    for (const char* pole :
         {"PODSTAWA", "PRZYPADEK", "SKR_LEK_NI", "SKR_LEK_NR", "SKR_KONTRAKT", "SKR_NUMERZGL", "SKR_ROOT",
          "SKR_EXTENSION", "DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_TYP_DOKUM",
          "DOK_UBEZP_NUMER", "DOK_UBEZP_OSW_TYP", "DOK_UBEZP_TYTUL_UBEZP", "CHOROBA", "CHOROBAZAS1", "Typ"})
        ds.AddField(pole, TFieldType::ftString, 40);
    for (const char* pole : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD"})
        ds.AddField(pole, TFieldType::ftInteger);
    for (const char* pole : {"SKR_DATA", "DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC", "DOK_UBEZP_DATA_WYST"})
        ds.AddField(pole, TFieldType::ftDateTime);
    // The dataset is built from the fields added so far, so each AddField has to come before this
    // call.
    ds.CreateDataSet();
    ds.SetLogChanges(false);
}

// Writes the pairs as text and leaves the record open: the caller decides between Post and Cancel.
void Ustaw(TQelClientDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> pola)
{
    // A record just appended is already open for writing, and a second call during an edit carries
    // on with that edit, as the payer test does before its single Cancel.
    if (ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
    // The pairs are written in the order given, which matters once a change rule hangs on one of
    // the fields.
    for (const auto& [pole, wartosc] : pola)
        ds.FieldByName(pole).SetAsString(wartosc);
}

// A field without a value reads as an empty string here, so tests that must tell null from empty
// ask IsNull instead.
std::string T(TQelClientDataSet& ds, const char* pole) { return ds.FieldByName(pole).AsString(); }

// The chosen earlier referral, today's basis and an empty insurance record.
void Wypelnij(TQelClientDataSet& wybrany, TQelClientDataSet& podstawa, TQelClientDataSet& ubezpieczenie)
{
    for (TQelClientDataSet* ds : {&wybrany, &podstawa, &ubezpieczenie})
        Rekord(*ds);
    wybrany.Append();
    Ustaw(wybrany, {{"PODSTAWA", "S"},
                    {"SKR_LEK_NR", "1234567"},
                    {"SKR_NUMERZGL", "ZGL-9"},
                    {"DOK_UBEZP_TYP_INSTYTUCJI", "I"},
                    {"DOK_UBEZP_ODDZIAL_NFZ", "03"},
                    {"DOK_UBEZP_NUMER", "REFERRAL-DOC"},
                    {"DOK_UBEZP_TYTUL_UBEZP", "U"},
                    {"CHOROBA", "J45.9"}});
    wybrany.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(EncodeDate(2024, 1, 1));
    // All three records end up posted, so an edit state seen later was opened by the function
    // under test and not left over from here.
    wybrany.Post();
    podstawa.Append();
    Ustaw(podstawa, {{"PODSTAWA", "B"}, {"PRZYPADEK", "1"}, {"DOK_UBEZP_TYP_INSTYTUCJI", "N"},
                     {"DOK_UBEZP_ODDZIAL_NFZ", "07"}});
    podstawa.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(EncodeDate(2024, 6, 10));
    podstawa.Post();
    // An empty row is still a row: without it there would be no insurance record to edit.
    ubezpieczenie.Append();
    ubezpieczenie.Post();
}

class PodstawaPrzyjecia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because system_ is dereferenced a few lines below.
        RegisterDatabaseTest::SetUp();
        // This 07 is the program's own branch that the payer rule fills in; the tests expecting 07
        // after a change of payer depend on it.
        zmienne_.WriteAsString("Domyslne", "KCh", "07");
        KontekstWizyty k;
        k.Variables = &zmienne_;
        obiekt_ = std::make_unique<TobjDaneWizyty>(*system_, k);
        Wypelnij(wybrany_, podstawa_, ubezpieczenie_);
    }
    // Runs before the members are destroyed, so the object goes while the variables and the system
    // it was built on still exist.
    void TearDown() override { obiekt_.reset(); }

    // Declared ahead of obiekt_, because members are destroyed in reverse order and the object's
    // context points at these variables.
    TQelParamList zmienne_;
    std::unique_ptr<TobjDaneWizyty> obiekt_;
    TQelClientDataSet wybrany_, podstawa_, ubezpieczenie_;
};

TEST(KodKontraktu, TheProviderCodeIsTheMiddlePartOrTheWholeTrimmedText)
{
    // With a slash the text between the first and second slash counts, or up to the end when there
    // is no second: "a/b" gives "b", and "a//c" gives an empty code and not a neighbouring part.
    // Without a slash the whole text is trimmed and used.
    const struct {
        const char* tekst;
        const char* kod;
    } cases[] = {
        {"a/b/c", "b"},      {"07/123456/2024", "123456"}, {"  123456  ", "123456"},
        {"a/b", "b"},        {"/b/", "b"},                  {"a//c", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KodSwiadczeniodawcyZKontraktu(c.tekst), c.kod) << c.tekst;
}

TEST_F(PodstawaPrzyjecia, TheContractCodeNamesTheFirmByItsProviderCode)
{
    // Firm 40 carries the first part of "a/b/c" and firm 41 the middle one, so a result of 40
    // would show that the wrong part was taken.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (40, 'Szpital', 'a')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ) VALUES (41, 'Przychodnia', 'b')");
    TdmPodstawaPrzyjecia dm(*system_);
    EXPECT_EQ(dm.FirmaWgKodu(KodSwiadczeniodawcyZKontraktu("a/b/c")), 41);
    EXPECT_EQ(dm.FirmaWgKodu("a"), 40);
    EXPECT_EQ(dm.FirmaWgKodu("x' OR '1'='1"), 0) << "the code is a value, never statement text";
    // An empty code gives the same 0 as an unknown one, so 0 stands for no firm found.
    EXPECT_EQ(dm.FirmaWgKodu(""), 0);
}

TEST_F(PodstawaPrzyjecia, OldReferralsAreLookedBackForOnlyWhereTheUnitSaysSo)
{
    // Unit 10 has the setting switched on, unit 11 has the section without the key and unit 12 has
    // no settings text at all. Only the first gets 7000 days, roughly 19 years; the others fall
    // back to one year.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, DANE) VALUES (10, 'Stare', "
         "'[Domyslne]\r\nUwzgledniacStareSkierowania=T\r\n')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, DANE) VALUES (11, 'Nowe', '[Domyslne]\r\n')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (12, 'Bez ustawień')");
    TdmPodstawaPrzyjecia dm(*system_);
    EXPECT_EQ(dm.DniWstecz(10), 7000);
    EXPECT_EQ(dm.DniWstecz(11), 365);
    EXPECT_EQ(dm.DniWstecz(12), 365);
    EXPECT_EQ(dm.DniWstecz(0), 365) << "no unit";
    // The same decision taken straight from the settings text: an explicit N counts like a missing
    // key.
    EXPECT_EQ(DniWsteczSkierowan("[Domyslne]\r\nUwzgledniacStareSkierowania=N\r\n"), 365);
}

TEST_F(PodstawaPrzyjecia, ThePayerRuleOfTheReferralListIsLentToOtherRecords)
{
    // A record without the payer column, to show that a rule is lent only where its field exists.
    TQelClientDataSet bezPlatnika;
    bezPlatnika.AddField("PODSTAWA", TFieldType::ftString, 1);
    bezPlatnika.CreateDataSet();
    RuchPrzychodniContext kontekst;
    kontekst.Variables = &zmienne_;
    TdmRuchPrzychodni przychodnia(*system_, kontekst);
    // The call does more than return names: it also attaches the payer rule to the basis, and the
    // writes below rely on that. Dropping this check would leave them without the rule.
    EXPECT_EQ(przychodnia.RegulySkierowanDla(podstawa_), std::vector<std::string>{"DOK_UBEZP_TYP_INSTYTUCJI"});
    EXPECT_TRUE(przychodnia.RegulySkierowanDla(bezPlatnika).empty());

    // Another payer has no NFZ branch; NFZ again brings the program's own.
    Ustaw(podstawa_, {{"DOK_UBEZP_TYP_INSTYTUCJI", "P"}});
    // The basis came in with payer N and branch 07, so the null here is the rule's work on the
    // change to P.
    EXPECT_TRUE(podstawa_.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").IsNull());
    Ustaw(podstawa_, {{"DOK_UBEZP_TYP_INSTYTUCJI", "N"}});
    EXPECT_EQ(T(podstawa_, "DOK_UBEZP_ODDZIAL_NFZ"), "07");
    // The order of the pairs counts: the branch is written first and the payer last, so the payer
    // write finds 12 already there and must not put 07 over it.
    Ustaw(podstawa_, {{"DOK_UBEZP_ODDZIAL_NFZ", "12"}, {"DOK_UBEZP_TYP_INSTYTUCJI", "N"}});
    EXPECT_EQ(T(podstawa_, "DOK_UBEZP_ODDZIAL_NFZ"), "12") << "a chosen branch stays";
    // Drops the three edits together; the posted row was not touched.
    podstawa_.Cancel();

    // The referral list keeps the same rule.
    przychodnia.Skierowania.Append();
    przychodnia.Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
    EXPECT_EQ(przychodnia.Skierowania.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString(), "07");
    przychodnia.Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("G");
    EXPECT_TRUE(przychodnia.Skierowania.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").IsNull());
    przychodnia.Skierowania.Cancel();
}

TEST_F(PodstawaPrzyjecia, AReferralTakenOverKeepsTodaysPayerBranchAndPeriod)
{
    // The same dataset is passed as basis and as insurance record, the case where one record plays
    // both parts.
    PrzejmijSkierowanie(wybrany_, podstawa_, &podstawa_, *obiekt_);
    EXPECT_EQ(podstawa_.State(), TDataSetState::dsEdit) << "the owner saves";
    EXPECT_EQ(T(podstawa_, "PODSTAWA"), "S");
    EXPECT_EQ(T(podstawa_, "SKR_LEK_NR"), "1234567");
    EXPECT_EQ(T(podstawa_, "SKR_NUMERZGL"), "ZGL-9");
    // The chosen row says I, 03 and 1 January; today's N, 07 and 10 June must survive the copying.
    EXPECT_EQ(T(podstawa_, "DOK_UBEZP_TYP_INSTYTUCJI"), "N");
    EXPECT_EQ(T(podstawa_, "DOK_UBEZP_ODDZIAL_NFZ"), "07");
    EXPECT_EQ(podstawa_.FieldByName("DOK_UBEZP_POCZATEK").AsDateTime(), EncodeDate(2024, 6, 10));
    EXPECT_EQ(T(podstawa_, "PRZYPADEK"), "1") << "the chosen row has none: the basis keeps its own";
    // The diagnosis changes columns on the way: CHOROBA of the chosen row arrives as CHOROBAZAS1.
    EXPECT_EQ(T(podstawa_, "CHOROBAZAS1"), "J45.9");
    EXPECT_EQ(T(podstawa_, "DOK_UBEZP_NUMER"), "REFERRAL-DOC") << "one record: the document comes along";
}

TEST_F(PodstawaPrzyjecia, AnInsuranceRecordOfItsOwnKeepsItsDocument)
{
    const struct {
        const char* nazwa;
        const char* rodzajWybranego;
        const char* rodzajWlasny;   // nullptr: none
        const char* numer;          // the insurance record's number afterwards
    } cases[] = {
        {"no document of its own takes the referral's", "K", nullptr, "REFERRAL-DOC"},
        {"a statement is never taken over", "O", nullptr, ""},
        {"an insurance check is never taken over", "W", nullptr, ""},
        {"its own document stays", "K", "O", "OWN-DOC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // Each case gets three records of its own, so nothing written in one case can reach the
        // next.
        TQelClientDataSet wybrany, podstawa, ubezpieczenie;
        Wypelnij(wybrany, podstawa, ubezpieczenie);
        // This reopens the posted row, so it is posted again to bring it back to browsing, the
        // state checked at the end of the loop.
        Ustaw(wybrany, {{"DOK_UBEZP_TYP_DOKUM", c.rodzajWybranego}});
        wybrany.Post();
        if (c.rodzajWlasny) {
            Ustaw(ubezpieczenie, {{"DOK_UBEZP_TYP_DOKUM", c.rodzajWlasny}, {"DOK_UBEZP_NUMER", "OWN-DOC"}});
            ubezpieczenie.Post();
        }
        PrzejmijSkierowanie(wybrany, podstawa, &ubezpieczenie, *obiekt_);
        EXPECT_EQ(T(ubezpieczenie, "DOK_UBEZP_NUMER"), c.numer);
        // The expected kind follows the number: the record's own kind if it had one, empty if no
        // document came over, otherwise the chosen row's kind. For the four cases that is K,
        // empty, empty and O.
        EXPECT_EQ(T(ubezpieczenie, "DOK_UBEZP_TYP_DOKUM"),
                  c.rodzajWlasny ? c.rodzajWlasny : std::string(c.numer).empty() ? "" : c.rodzajWybranego);
        EXPECT_EQ(T(ubezpieczenie, "SKR_LEK_NR"), "1234567") << "the referral itself always comes";
        EXPECT_EQ(T(ubezpieczenie, "CHOROBAZAS1"), "J45.9");
        EXPECT_EQ(T(ubezpieczenie, "DOK_UBEZP_TYP_INSTYTUCJI"), "");
        // Holds for kinds O and W too: the limit on documents applies to the separate insurance
        // record, not to the basis.
        EXPECT_EQ(T(podstawa, "DOK_UBEZP_NUMER"), "REFERRAL-DOC") << "the basis takes every field";
        EXPECT_EQ(wybrany.State(), TDataSetState::dsBrowse);
    }
}

TEST_F(PodstawaPrzyjecia, ClearingTheReferralEmptiesBothRecords)
{
    for (TQelClientDataSet* ds : {&podstawa_, &ubezpieczenie_}) {
        Ustaw(*ds, {{"PODSTAWA", "S"}, {"SKR_LEK_NR", "1234567"}, {"SKR_ROOT", "2.16"}, {"CHOROBAZAS1", "J45"},
                    {"DOK_UBEZP_NUMER", "DOC"}});
        // An integer column among the text ones, so that clearing is checked for null and not
        // merely for an empty text or 0.
        ds->FieldByName("SKR_FIRMA").SetAsInteger(4);
        ds->Post();
    }
    UsunDaneSkierowania(podstawa_, &ubezpieczenie_, *obiekt_);
    for (TQelClientDataSet* ds : {&podstawa_, &ubezpieczenie_}) {
        EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
        // The basis kind is not emptied like the referral fields but goes from S back to B.
        EXPECT_EQ(T(*ds, "PODSTAWA"), "B");
        for (const char* pole : {"SKR_LEK_NR", "SKR_ROOT", "CHOROBAZAS1", "SKR_FIRMA"})
            EXPECT_TRUE(ds->FieldByName(pole).IsNull()) << pole;
        EXPECT_EQ(T(*ds, "DOK_UBEZP_NUMER"), "DOC") << "the insurance document is no referral";
    }
}

TEST(LiniaUwag, TheLineFollowsTheStateThePanelAndTheReferral)
{
    TQelClientDataSet rezerwacja, wizyta, pobyt;
    // The three records start out identical, so differences between the first results come from
    // the state text and flags, not from the data.
    for (TQelClientDataSet* ds : {&rezerwacja, &wizyta, &pobyt}) {
        ds->AddField("SKR_ROOT", TFieldType::ftString, 60);
        ds->AddField("SKR_EXTENSION", TFieldType::ftString, 20);
        ds->AddField("Typ", TFieldType::ftString, 1);
        ds->AddField("WizytaPierwszorazowa", TFieldType::ftBoolean);
        ds->CreateDataSet();
        ds->Append();
        ds->FieldByName("SKR_ROOT").SetAsString("2.16.840");
        ds->FieldByName("SKR_EXTENSION").SetAsString("123");
        ds->FieldByName("WizytaPierwszorazowa").SetAsBoolean(true);
        ds->Post();
    }
    // Builds the state afresh for each check, but it points at the shared records, so edits made
    // further down show up in later calls.
    const auto stan = [&](const char* s, bool widac, bool panel = true) {
        StanLiniiUwag st;
        st.StanWizyty = s;
        st.Widac = widac;
        st.PanelWidoczny = panel;
        st.Pacjent = 1;
        st.KompletUwag = [] { return std::string("Brak deklaracji"); };
        st.Podstawa = &rezerwacja;
        st.Wizyta = &wizyta;
        st.Pobyt = &pobyt;
        return st;
    };
    // Keeps two outcomes apart: "-" means the line has no value, "[]" means it has one and it is
    // empty.
    const auto linia = [](const LiniaUwag& l) {
        return (l.Uwagi ? "[" + *l.Uwagi + "]" : std::string("-")) + "/" +
               (l.UwagiSkr ? "[" + *l.UwagiSkr + "]" : std::string("-"));
    };
    EXPECT_EQ(linia(WyliczLinieUwag(stan("REJESTRACJAPRZYCHODNI", true))),
              "[Brak deklaracji, Rezerwacja na podstawie e-skierowania]/-");
    // At registration the hidden phase yields an empty text, not a missing one; the office state
    // below ignores the same flag.
    EXPECT_EQ(linia(WyliczLinieUwag(stan("REJESTRACJAPRZYCHODNI", false))), "[]/-") << "the other phase";
    EXPECT_EQ(linia(WyliczLinieUwag(stan("DOZODORLEKARSKI", true))),
              "[Wizyta na podstawie e-skierowania, Wizyta pierwszorazowa]/-");
    EXPECT_EQ(linia(WyliczLinieUwag(stan("ZABIEGOWODIAGNOSTYCZNY", false))),
              "[Wizyta na podstawie e-skierowania, Wizyta pierwszorazowa]/-") << "no blinking in the office";
    // The ward fills the second line instead of the first, and the first-visit remark stays out
    // although the stay record has its flag set.
    EXPECT_EQ(linia(WyliczLinieUwag(stan("ODDZIAL", true))), "-/[Wizyta na podstawie e-skierowania]");
    EXPECT_EQ(linia(WyliczLinieUwag(stan("DOZODORLEKARSKI", true, false))), "-/-") << "hidden panel";
    EXPECT_EQ(linia(WyliczLinieUwag(stan("REJESTRACJAPRZYCHODNI", true, false))), "-/-");

    // A queue entry is no booking; a half e-referral is none; no warnings
    // leave no leading comma.
    rezerwacja.Edit();
    // The referral numbers stay in place, so only the type T can be what removes the booking
    // remark.
    rezerwacja.FieldByName("Typ").SetAsString("T");
    rezerwacja.Post();
    EXPECT_EQ(linia(WyliczLinieUwag(stan("REJESTRACJAPRZYCHODNI", true))), "[Brak deklaracji]/-");
    for (TQelClientDataSet* ds : {&rezerwacja, &wizyta, &pobyt}) {
        ds->Edit();
        // The root is kept and only the extension goes, which makes the e-referral half complete.
        // Typ is cleared as well, so the missing remark cannot be put down to the T set above.
        ds->FieldByName("SKR_EXTENSION").Clear();
        ds->FieldByName("Typ").Clear();
        ds->Post();
    }
    StanLiniiUwag bez = stan("REJESTRACJAPRZYCHODNI", true);
    bez.KompletUwag = [] { return std::string(); };
    EXPECT_EQ(linia(WyliczLinieUwag(bez)), "[]/-");
    EXPECT_EQ(linia(WyliczLinieUwag(stan("DOZODORLEKARSKI", true))), "[Wizyta pierwszorazowa]/-");
    // The admission room uses the second line like the ward; with nothing to say it is empty, not
    // missing.
    EXPECT_EQ(linia(WyliczLinieUwag(stan("IZBAPRZYJEC", true))), "-/[]");
    StanLiniiUwag bezPacjenta = stan("REJESTRACJAPRZYCHODNI", true);
    // The warnings callback still returns its text here, so the empty line shows that without a
    // patient it is not used.
    bezPacjenta.Pacjent = 0;
    EXPECT_EQ(linia(WyliczLinieUwag(bezPacjenta)), "[]/-");
}

TEST(SlownikiPodstawy, TheBuiltInEntriesKeepTheirOrderAndBranchNames)
{
    const TQelParamList p(PodstawaPrzyjeciaDictionariesText());
    EXPECT_EQ(p.ReadAsString("OddzialyNFZ_Min", "07", ""), "Mazowiecka");
    EXPECT_EQ(p.ReadAsString("OddzialyNFZ_Min", "98", ""), "minister właściwy do spraw zdrowia");
    EXPECT_EQ(p.ReadAsString("PodstawaSwiadczeniaDozodoru", "D", ""), "na podstawie karty DILO (kod NFZ: 14)");
    EXPECT_EQ(p.ReadAsString("DokUbezp_Formularze_E", "E111", ""), "E111");
    EXPECT_EQ(p.ReadAsString("DodatkoweKryteriaUprawnien", "C", ""), "ciąża");
    const std::vector<std::string> typy = p.FindSection("TypyPersonelu")->Lines();
    // Stops the test on a short list, because the lines at index 9 and 11 are read without a
    // further check.
    ASSERT_GE(typy.size(), 12u);
    // Lines are compared by position, since a lookup by key would not notice a sorted list.
    EXPECT_EQ(typy[9], "33=instruktor terapii uzależnień") << "33 and 34 come before 11";
    EXPECT_EQ(typy[11], "11=lekarz");
    EXPECT_FALSE(p.IsSection("DokUbezp_TypPlatnika")) << "the stay dictionaries bring it";
}

} // namespace
