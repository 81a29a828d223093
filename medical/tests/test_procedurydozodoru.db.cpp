// The office's procedures page without its window, on a database made by the
// updater's scripts: the list conditions as one table, the item list, the
// PACS stage states and picture addresses, where the PACS and DICOM settings
// come from, the typed ICD-9 symbol, rows joined to another visit and the
// attachment key handed back.
#include "ProceduryDozodoru.h"

#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Gives the text of the exception f throws, or an empty string when f returns normally, so
// comparing the result with "" asserts that nothing was thrown. What does not derive from
// std::exception passes through and fails the test in progress.
std::string Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// --- the item list ---------------------------------------------------------------------------

struct ListaCase {
    // Becomes the last part of the gtest name through the lambda at the instantiation, so it has
    // to be unique in its table and hold just letters, digits and underscores.
    const char* name;
    const char* text;
    // Expected key and quantity pairs, in the order of the text.
    std::vector<std::pair<std::int64_t, double>> items;
};

class ItemList : public ::testing::TestWithParam<ListaCase> {};

// The items are copied into plain pairs so that one comparison covers keys, quantities, order and
// length. Comparing doubles exactly works here because values such as 1.5 have an exact binary
// form.
TEST_P(ItemList, ReadsKeysAndQuantitiesWithOneForABadQuantity)
{
    std::vector<std::pair<std::int64_t, double>> got;
    for (const PozycjaProcedury& p : CzytajListeProcedur(GetParam().text))
        got.emplace_back(p.Procedura, p.Ilosc);
    EXPECT_EQ(got, GetParam().items);
}

// A bad quantity keeps its item, a bad key drops it. In ";12|0;13|-4" both items stay with
// quantity 1, and "2x" is as bad as "abc" although it begins with a digit. In ";;x|2;;0|1; 14 | 4
// ;" the empty items, the key "x" and the key 0 go, and the blanks around 14 and 4 are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemList,
    ::testing::Values(ListaCase{"leading_separator", ";12|2;13|1.5", {{12, 2}, {13, 1.5}}},
                      ListaCase{"no_leading_separator", "12|3", {{12, 3}}},
                      ListaCase{"missing_quantity", ";12|;13", {{12, 1}, {13, 1}}},
                      ListaCase{"non_numeric_quantity", ";12|abc;13|2x", {{12, 1}, {13, 1}}},
                      ListaCase{"zero_or_negative_quantity", ";12|0;13|-4", {{12, 1}, {13, 1}}},
                      ListaCase{"empty_items_and_bad_keys", ";;x|2;;0|1; 14 | 4 ;", {{14, 4}}},
                      ListaCase{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemListWriting, AnItemReadsBackAsWritten)
{
    // Each written item brings its own leading separator, so a list is built by plain joining. The
    // quantity 0 is already written as 1, which matches what the reader would make of it.
    const std::string lista = PozycjaListyProcedur(7, 2.5) + PozycjaListyProcedur(8, 0);
    EXPECT_EQ(lista, ";7|2.5;8|1");
    const auto items = CzytajListeProcedur(lista);
    // Stops the test here on a wrong size, because the next lines index the second item.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Procedura, 8);
    EXPECT_EQ(items[1].Ilosc, 1);
}

// --- PACS --------------------------------------------------------------------------------------

const char* const kDefinicje = "[AGFA]\r\nNAZWA=Agfa Impax\r\n[PIXEL]\r\nExpacs=pacs.szpital.pl:8080\r\n"
                               "[ALTRS]\r\nNAZWA=Vuvidir\r\n";

struct EtapCase {
    const char* name;
    const char* typ;
    const char* etap;
    // The case table fills these five by position, so their order has to match the values there.
    // Swapping two of them would still compile and would check the wrong flags.
    bool obslugiwane, nowe, robocze, sadane, zatwierdzone;
};

class PacsStages : public ::testing::TestWithParam<EtapCase> {};

TEST_P(PacsStages, FollowTheStageLetterAndTheDefinedKinds)
{
    const EtapCase& c = GetParam();
    // Two inputs decide separate things: the kind, looked up among the sections of kDefinicje,
    // gives Obslugiwane, and the stage gives the other four flags. That is why the undefined kind
    // "INNY" at stage "R" is unsupported and still approved.
    const StanyPACS s = WyliczStanyPACS(c.typ, c.etap, TQelParamList(kDefinicje));
    EXPECT_EQ(s.Obslugiwane, c.obslugiwane);
    EXPECT_EQ(s.Nowe, c.nowe);
    EXPECT_EQ(s.Robocze, c.robocze);
    EXPECT_EQ(s.Sadane, c.sadane);
    EXPECT_EQ(s.Zatwierdzone, c.zatwierdzone);
}

// The Agfa actions follow the kind the section names, not its name.
TEST(PacsKinds, AgfaIsTheKindTheSectionNames)
{
    // Three sections tell the rule apart: AG has the kind in lower case, PX has another kind, and
    // AGFA has the telling name but no Typ. Just AG may come back, so the kind is matched in
    // either case and a missing Typ does not fall back to the section name.
    const TQelParamList definicje(std::string("[AG]\r\nTyp=agfa\r\n[PX]\r\nTyp=PIXEL\r\n[AGFA]\r\nNAZWA=bez typu\r\n"));
    std::vector<std::string> agfa;
    // The last two entries, an empty kind and "XX", name no section and must not count as Agfa
    // either.
    for (const char* typ : {"AG", "PX", "AGFA", "", "XX"})
        if (WyliczStanyPACS(typ, "Z", definicje).Agfa)
            agfa.push_back(typ);
    EXPECT_EQ(agfa, std::vector<std::string>{"AG"});
}

// By letter: N is new; Z and P are in progress; W, T and D are in progress and also set Sadane; R
// sets Sadane and Zatwierdzone but is no longer in progress. The two-letter text "ZP" gives the
// same flags as Z or P alone, while "X" and an empty stage set none of the four.
INSTANTIATE_TEST_SUITE_P(
    Cases, PacsStages,
    ::testing::Values(EtapCase{"new", "PIXEL", "N", true, true, false, false, false},
                      EtapCase{"ordered", "PIXEL", "Z", true, false, true, false, false},
                      EtapCase{"planned", "AGFA", "P", true, false, true, false, false},
                      EtapCase{"sent_w", "AGFA", "W", true, false, true, true, false},
                      EtapCase{"sent_t", "AGFA", "T", true, false, true, true, false},
                      EtapCase{"sent_d", "AGFA", "D", true, false, true, true, false},
                      EtapCase{"approved", "ALTRS", "R", true, false, false, true, true},
                      EtapCase{"empty_stage", "PIXEL", "", true, false, false, false, false},
                      EtapCase{"unknown_letter", "PIXEL", "X", true, false, false, false, false},
                      EtapCase{"text_within_the_letters", "PIXEL", "ZP", true, false, true, false, false},
                      EtapCase{"kind_not_defined", "INNY", "R", false, false, false, true, true},
                      EtapCase{"no_kind", "", "W", false, false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacsDictionary, OneLinePerSectionNamedByNazwaOrItself)
{
    // The lines keep the order of the sections in the definitions and are not sorted: PIXEL stands
    // before ALTRS. PIXEL has no NAZWA there, so its own name is on both sides of the equals sign.
    EXPECT_EQ(SlownikPACS(TQelParamList(kDefinicje)),
              (std::vector<std::string>{"AGFA=Agfa Impax", "PIXEL=PIXEL", "ALTRS=Vuvidir"}));
    EXPECT_TRUE(SlownikPACS(TQelParamList("")).empty());
}

TEST(PixelAddress, AmpersandsRestoredAndOnlyTheFirstPlaceholderReplaced)
{
    const std::string dane = "[Pixel]\r\nLink=http://expacs/view?a=1\\T\\b=expacs\\T\\c=3\r\n";
    EXPECT_EQ(AdresZdjeciaPixel(dane, "pacs.szpital.pl:8080"), "http://pacs.szpital.pl:8080/view?a=1&b=expacs&c=3");
    // Without a placeholder in the link the server address has nothing to replace, so an empty one
    // is accepted and the link comes back as it was.
    EXPECT_EQ(AdresZdjeciaPixel("[Pixel]\r\nLink=http://h/x\r\n", ""), "http://h/x");
    // Three ways of having no address give the same message: no text at all, an empty Link, and a
    // Link that stands in another viewer's section.
    for (const char* bez : {"", "[Pixel]\r\nLink=\r\n", "[Vuvidir]\r\nLink=http://h/\r\n"})
        EXPECT_EQ(Message([&] { AdresZdjeciaPixel(bez, "x"); }), "Brak danych o adresie zdjęcia") << bez;
    // The rewritten address is checked as any picture address.
    for (const char* zly : {"file:///etc/passwd", "expacs/calc.exe", "javascript:alert(1)"})
        EXPECT_EQ(Message([&] { AdresZdjeciaPixel(std::string("[Pixel]\r\nLink=") + zly + "\r\n", ""); }),
                  "Nieprawidłowy adres zdjęcia")
            << zly;
}

TEST(AltrsAddress, OnlyWebAddressesAreOpened)
{
    EXPECT_EQ(AdresZdjeciaAltrs("[Vuvidir]\r\nLink=https://viewer.local/s?id=5\r\n"), "https://viewer.local/s?id=5");
    // The scheme is recognised in upper case too, and the address is returned as written, not
    // normalised.
    EXPECT_EQ(AdresZdjeciaAltrs("[Vuvidir]\r\nLink=HTTP://viewer.local/\r\n"), "HTTP://viewer.local/");
    EXPECT_EQ(Message([] { AdresZdjeciaAltrs("[Vuvidir]\r\nLink=\r\n"); }), "Brak danych o adresie zdjęcia");
    for (const char* zly : {"file:///etc/passwd", "C:\\Windows\\calc.exe", "/usr/bin/xterm", "http://",
                            "javascript:alert(1)", "ftp://h/x", "http://h/a b"})
        EXPECT_EQ(Message([&] { AdresZdjeciaAltrs(std::string("[Vuvidir]\r\nLink=") + zly + "\r\n"); }),
                  "Nieprawidłowy adres zdjęcia")
            << zly;
}

// A viewer link that records what it was asked.
class Lacze : public LaczePACSAgfa {
public:
    // What Zalogowany() answers; changed by Zaloguj, so it lasts between calls on the same object.
    bool zalogowany = false;
    // The answer the next login gets; set it to false to play a server that refuses.
    bool przyjmuje = true;
    // The workstation's login. Both are empty at first, so a fresh object stands for a workstation
    // with no login set.
    std::string uzytkownik, haslo;
    // Logins and added studies in the order they came. The three query methods leave no entry, so
    // a test can compare the whole list without depending on how often the state was asked for.
    std::vector<std::string> wywolania;
    bool Zalogowany() override { return zalogowany; }
    std::string UzytkownikStanowiska() override { return uzytkownik; }
    std::string HasloStanowiska() override { return haslo; }
    // Keeps the logged-in state equal to the answer given, which lets a caller that asks
    // Zalogowany() first skip a second login.
    bool Zaloguj(const std::string& u, const std::string& h) override
    {
        wywolania.push_back("login " + u + "/" + h);
        zalogowany = przyjmuje;
        return przyjmuje;
    }
    void DodajBadanie(const std::string& p, const std::string& k) override { wywolania.push_back("study " + p + " " + k); }
};

TEST(AgfaPicture, NoLinkNoWorkstationLoginOrARefusedLoginShowsNothing)
{
    // A null link is a valid argument meaning that this computer has no Agfa support; it is
    // reported by an exception with its own message.
    EXPECT_EQ(Message([] { PokazZdjecieAgfa(nullptr, 1, 2); }), "Brak obsługi serwera PACS Agfy na tym komputerze");
    // A user name without a password is not enough for a login attempt. The message is the same as
    // for a refused login, so the empty call list is what tells the two apart.
    Lacze bezHasla;
    bezHasla.uzytkownik = "radiolog";
    EXPECT_EQ(Message([&] { PokazZdjecieAgfa(&bezHasla, 1, 2); }), "Błąd logowania do serwera Agfy");
    EXPECT_TRUE(bezHasla.wywolania.empty());   // no login tried with anything else
    Lacze odmowa;
    odmowa.uzytkownik = "radiolog";
    odmowa.haslo = "tajne";
    odmowa.przyjmuje = false;
    EXPECT_EQ(Message([&] { PokazZdjecieAgfa(&odmowa, 1, 2); }), "Błąd logowania do serwera Agfy");
    // One attempt and no study after it: a refusal is neither repeated nor passed over.
    EXPECT_EQ(odmowa.wywolania, (std::vector<std::string>{"login radiolog/tajne"}));
}

TEST(AgfaPicture, LogsInOnceThenAddsTheStudyByPatientAndRecord)
{
    Lacze l;
    l.uzytkownik = "radiolog";
    l.haslo = "tajne";
    // The first call finds the link logged out and logs in; the second finds it logged in and goes
    // straight to the study. 15 is the patient and comes before the record key, as the texts
    // "study 15 4711" and "study 15 4712" show.
    PokazZdjecieAgfa(&l, 15, 4711);
    PokazZdjecieAgfa(&l, 15, 4712);
    EXPECT_EQ(l.wywolania,
              (std::vector<std::string>{"login radiolog/tajne", "study 15 4711", "study 15 4712"}));
}

// --- settings sources ------------------------------------------------------------------------

class SettingsFile : public ::testing::Test {
protected:
    // Prepares just the path and creates no file, because the first checks need a file name that
    // leads to nothing. A test that wants the file calls Write.
    void SetUp() override
    {
        path_ = (std::filesystem::temp_directory_path() /
                 ("proc_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini"))
                    .string();
    }
    // Removing a path that does not exist is no error for std::filesystem::remove, so this also
    // works after a test that wrote nothing.
    void TearDown() override { std::filesystem::remove(path_); }
    void Write(const std::string& text)
    {
        // Binary mode keeps each \r\n as given; in text mode Windows would write \r\r\n and the
        // exact comparison of the file's text would fail.
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }
    std::string path_;
};

TEST_F(SettingsFile, TheNamedFileWinsOverTheUnitsSection)
{
    // The unit's parameters carry other parameter texts inside them: lines with a leading dot
    // belong to the section above. With the dot taken off, ".[PIXEL]" becomes a section of its
    // own, which is how PIXEL and Expacs can be read from the result.
    const std::string zaklad = "[Domyslne]\r\nX=1\r\n[DefinicjePACS]\r\n.[PIXEL]\r\n.Expacs=z-zakladu\r\n"
                               "[DefinicjeDICOM]\r\n.[Aparat]\r\n.AE=USG1\r\n";
    // No file named, or a name without a file: the unit's sections.
    for (const std::string& plik : {std::string(), path_}) {
        EXPECT_EQ(TQelParamList(DefinicjePACS(plik, zaklad)).ReadAsString("PIXEL", "Expacs"), "z-zakladu") << plik;
        EXPECT_EQ(TQelParamList(OpisDICOM(plik, zaklad, false)).ReadAsString("Aparat", "AE"), "USG1") << plik;
    }
    Write("[AGFA]\r\nNAZWA=z pliku\r\n");
    // Once the file exists its text is returned whole and unchanged. Nothing is merged from the
    // unit: the PIXEL section is gone, and the DICOM description below is this same text although
    // it says nothing of DICOM.
    EXPECT_EQ(DefinicjePACS(path_, zaklad), "[AGFA]\r\nNAZWA=z pliku\r\n");
    EXPECT_EQ(OpisDICOM(path_, zaklad, false), "[AGFA]\r\nNAZWA=z pliku\r\n");
    // With no file named and no such section in the unit's text the result is empty, not an error.
    EXPECT_TRUE(DefinicjePACS("", "[Domyslne]\r\nX=1\r\n").empty());
}

TEST(DicomDescription, TheUnitsTextIsReadFromDos852WhenTheDatabaseKeepsIt)
{
    const std::string utf8 = "[DefinicjeDICOM]\r\n.[Aparat]\r\n.Opis=Pracownia źródłowa\r\n";
    const std::string dos = TranslateDOS852(utf8, true, true);
    // Guards the test itself: if the translation left the text as it was, the check with true
    // would pass without any conversion having taken place.
    ASSERT_NE(dos, utf8);
    // The last argument says how the unit's text is stored. True has it converted from DOS 852,
    // false takes it as it is, and both ways must end in the same readable description.
    EXPECT_EQ(TQelParamList(OpisDICOM("", dos, true)).ReadAsString("Aparat", "Opis"), "Pracownia źródłowa");
    EXPECT_EQ(TQelParamList(OpisDICOM("", utf8, false)).ReadAsString("Aparat", "Opis"), "Pracownia źródłowa");
}

// --- states ------------------------------------------------------------------------------------

DaneStanowProcedur Pelne()
{
    DaneStanowProcedur d;
    // The starting point for the state tests: what permits editing is set, and what forbids it
    // (cancelled, edited elsewhere, blocked) keeps its default. Each test then changes what it is
    // about.
    d.Obiekt = d.WizytaDostepna = d.JestWiersz = d.JestPacjent = d.JestWizyta = d.Biezaca = d.PrawoEdycji = true;
    return d;
}

TEST(PageStates, CanEditNeedsEveryConditionAndNothingWithoutSession)
{
    // Shows that the full set does allow editing; without this the refusals below would also pass
    // if CANEDIT were false for everything.
    EXPECT_TRUE(WyliczStanyProcedur(Pelne()).CANEDIT);
    EXPECT_TRUE(WyliczStanyProcedur(Pelne()).PrzyciskWykonawcy);
    struct Zmiana {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*zmien)(DaneStanowProcedur&);
    };
    const Zmiana zmiany[] = {
        {"visit_not_available", [](DaneStanowProcedur& d) { d.WizytaDostepna = false; }},
        {"no_row", [](DaneStanowProcedur& d) { d.JestWiersz = false; }},
        {"no_visit", [](DaneStanowProcedur& d) { d.JestWizyta = false; }},
        {"other_visits_row", [](DaneStanowProcedur& d) { d.Biezaca = false; }},
        {"cancelled_visit", [](DaneStanowProcedur& d) { d.AnulowanaWizyta = true; }},
        {"cancelled_procedure", [](DaneStanowProcedur& d) { d.AnulowanaProcedura = true; }},
        {"edited_elsewhere", [](DaneStanowProcedur& d) { d.EdycjaZewnetrzna = true; }},
        {"blocked", [](DaneStanowProcedur& d) { d.BlokadaZewnetrzna = true; }},
        {"no_right", [](DaneStanowProcedur& d) { d.PrawoEdycji = false; }},
        {"no_session", [](DaneStanowProcedur& d) { d.Obiekt = false; }},
    };
    for (const Zmiana& z : zmiany) {
        // Starts again from the full set for each change, so a refusal can come from that one
        // change alone and not from one made earlier in the loop.
        DaneStanowProcedur d = Pelne();
        z.zmien(d);
        EXPECT_FALSE(WyliczStanyProcedur(d).CANEDIT) << z.name;
    }
    DaneStanowProcedur bez = Pelne();
    bez.Obiekt = false;
    const StanyProcedur s = WyliczStanyProcedur(bez);
    // The patient and visit flags are still set in the input, yet none of these states may be on
    // without a session. Joined with "or", a single true one fails the check.
    EXPECT_FALSE(s.JESTPACJENT || s.ISDATA || s.WIZYTADOSTEPNA || s.ZALACZNIKI || s.DICOM || s.BLOKADAZEWNETRZNA);
}

TEST(PageStates, AttachmentsOfAnotherVisitOnlyWhenTheRowHasSome)
{
    DaneStanowProcedur d = Pelne();
    d.Biezaca = false;
    EXPECT_FALSE(WyliczStanyProcedur(d).ZALACZNIKI);
    EXPECT_FALSE(WyliczStanyProcedur(d).DICOM);
    d.SaZalaczniki = true;
    EXPECT_TRUE(WyliczStanyProcedur(d).ZALACZNIKI);
    // Back to the full set, which also resets SaZalaczniki: a row of the current visit offers
    // attachments even while it has none, so that the first one can be added.
    d = Pelne();
    EXPECT_TRUE(WyliczStanyProcedur(d).ZALACZNIKI);
    EXPECT_TRUE(WyliczStanyProcedur(d).DICOM);
    d.WizytaDostepna = false;
    // The input's own BlokadaZewnetrzna is not set here, so an unavailable visit alone is enough
    // to report the block.
    EXPECT_TRUE(WyliczStanyProcedur(d).BLOKADAZEWNETRZNA);
}

TEST(PageStates, AProcedureToPerformIsTheCurrentFreeItemOrElseTheOrdersOwn)
{
    struct Przypadek {
        const char* opis;
        // Filled by position in the table below: whether the order has items, the current item's
        // procedure, the key that marks the item as performed, and the order's own procedure. Zero
        // means none in the last three.
        PozycjaDoWykonania p;
        bool wynik;
    };
    // The fourth case fixes the precedence: the current item is already performed (310), and the
    // order's own procedure 26 is not used instead. That one counts only when the order has no
    // items.
    const Przypadek przypadki[] = {
        {"free item", {true, 25, 0, 0}, true},
        {"performed item", {true, 25, 310, 0}, false},
        {"item without procedure", {true, 0, 0, 0}, false},
        {"items win over the order's own", {true, 25, 310, 26}, false},
        {"no items, order names one", {false, 0, 0, 26}, true},
        {"no items, order names none", {false, 0, 0, 0}, false},
    };
    for (const Przypadek& c : przypadki)
        EXPECT_EQ(ProceduraDoWykonania(c.p), c.wynik) << c.opis;
}

// --- on the database ---------------------------------------------------------------------------

const TDateTime kDzien = EncodeDate(2026, 3, 10);

// Gives the tests on the database a small set of patients, units, procedures and rows. The
// expected keys in the tests below refer to the rows numbered 1 to 7 here, so changing a row
// changes those results.
class OfficeProcedures : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // Has to come first: the inserts below need the database that the base class prepares.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (11, 'Pracownia', 'D')");
        Procedura(701, "89.00", "B", nullptr);
        Procedura(702, "23.11", "Z", nullptr);
        Procedura(703, "88.01", "L", nullptr);
        // The last argument is the active mark: "N" makes 99.01 inactive, while 701 to 703 have
        // Null and still count as active, like the "T" of 705.
        Procedura(704, "99.01", "B", "N");
        Procedura(705, "87.0a", "G", "T");
        // The current visit (stay 100, office 10, visit 1) and what is around it.
        Wiersz(1, 1, 100, 10, 1, 701, kDzien + 0.4);
        Wiersz(2, 1, 100, 10, 1, 702, kDzien + 0.5);
        Wiersz(3, 1, 100, 11, 1, 701, kDzien + 0.6);       // another unit, same stay
        Wiersz(4, 1, 90, 10, 1, 703, kDzien - 30 + 0.4);   // an earlier stay
        Wiersz(5, 1, 90, 11, 1, 701, kDzien - 30 + 0.5);   // earlier, joined to the current visit
        Wiersz(6, 2, 100, 10, 1, 701, kDzien + 0.4);       // another patient
        Wiersz(7, 1, 100, 10, 1, 701, kDzien + 0.7);       // current, joined to visit 2
        Exec("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, HISTORIA, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES "
             "(1, 5, 1, 100, 1, 10)");
        // HISTORIA is the key of the joined row and the other columns name the visit it is joined
        // to. So row 7, made in visit 1, is joined to visit 2, and row 5 of the earlier stay to
        // visit 1.
        Exec("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, HISTORIA, PACJENT, POBYT, WIZYTA, ZAKLAD) VALUES "
             "(2, 7, 1, 100, 2, 10)");
    }
    void Procedura(int klucz, const char* mkpm, const char* typ, const char* aktywna)
    {
        // A null pointer for the active mark is stored as Null and not as an empty text.
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP, AKTYWNA) VALUES (?, 'Procedura', ?, ?, ?)",
             {Variant(klucz), Variant(mkpm), Variant(typ), aktywna ? Variant(aktywna) : Variant()});
    }
    void Wiersz(int klucz, int pacjent, int pobyt, int zaklad, int wizyta, int procedura, TDateTime data)
    {
        // RODZAJ is 'B' in each row, also for the treatment 702 and the laboratory procedure 703.
        // The conditions by kind can therefore tell the rows apart just by the type of the
        // procedure.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, RODZAJ) VALUES "
             "(?, ?, ?, ?, ?, ?, 1, ?, 'B')",
             {Variant(klucz), Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(wizyta), Variant(procedura),
              Variant::FromDateTime(data)});
    }
};

struct WarunekCase {
    const char* name;
    // Kind of procedure: 0 all, 1 examinations, 2 laboratory, 3 diagnostic, 4 treatments.
    int rodzaj;
    // Which rows: 0 the current visit, 1 everything of the patient, 2 the period, 3 the current
    // visit with the rows joined to it.
    int warunki;
    bool tylkoBiezacy;
    // Expected keys. A set is enough because the order is checked separately, by date.
    std::set<std::int64_t> klucze;
};

// The parameter comes through WithParamInterface because the fixture already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class ListConditions : public OfficeProcedures, public ::testing::WithParamInterface<WarunekCase> {};

TEST_P(ListConditions, KindConditionAndUnitFlagSelectTheRows)
{
    const WarunekCase& c = GetParam();
    TQelOpenDataObject w;
    w.SetState("DOZODORLEKARSKI");
    w.FieldByName("Pacjent").SetAsInteger(1);
    w.FieldByName("Pobyt").SetAsInteger(100);
    w.FieldByName("Wizyta").SetAsInteger(1);
    w.FieldByName("Dozodor").SetAsInteger(10);
    w.FieldByName("RodzajProcedurDozodoru").SetAsInteger(c.rodzaj);
    w.FieldByName("WarunkiProcedurDozodoru").SetAsInteger(c.warunki);
    w.FieldByName("TylkoProceduryBiezacegoDozodoru").SetAsBoolean(c.tylkoBiezacy);
    w.FieldByName("DataOdProcedurDozodoru").SetAsDateTime(kDzien - 31);
    // Rows 4 and 5 are dated on this last day at 9:36 and 12:00 and are expected in the period, so
    // the end date covers its whole day. The two dates are set in each case, but conditions 0, 1
    // and 3 must not be narrowed by them.
    w.FieldByName("DataDoProcedurDozodoru").SetAsDateTime(kDzien - 30);
    TdmHistoria dm(*system_);
    dm.HistoriaOtworz(w);
    std::set<std::int64_t> got;
    TDateTime poprzednia = 0;
    for (dm.Historia.First(); !dm.Historia.Eof(); dm.Historia.Next()) {
        got.insert(dm.Historia.FieldByName("KLUCZ").AsInteger());
        const TDateTime data = dm.Historia.FieldByName("DATA").AsDateTime();
        EXPECT_GE(data, poprzednia);   // ordered by the date
        poprzednia = data;
    }
    EXPECT_EQ(got, c.klucze);
}

// Row 6 belongs to another patient and appears nowhere. Under condition 3 row 7 drops out, being
// joined to another visit, and row 5 comes in although it is of another unit and an earlier stay.
// Row 3 stays out even with the unit flag off, which shows that this condition ignores the flag.
INSTANTIATE_TEST_SUITE_P(
    Table, ListConditions,
    ::testing::Values(WarunekCase{"current_all_kinds_this_unit", 0, 0, true, {1, 2, 7}},
                      WarunekCase{"current_all_kinds_any_unit", 0, 0, false, {1, 2, 3, 7}},
                      WarunekCase{"current_examinations", 1, 0, true, {1, 7}},
                      WarunekCase{"current_treatments", 4, 0, true, {2}},
                      WarunekCase{"current_laboratory_none", 2, 0, true, {}},
                      WarunekCase{"everything_this_unit", 0, 1, true, {1, 2, 4, 7}},
                      WarunekCase{"everything_any_unit", 0, 1, false, {1, 2, 3, 4, 5, 7}},
                      WarunekCase{"everything_laboratory", 2, 1, false, {4}},
                      WarunekCase{"everything_diagnostic_none", 3, 1, false, {}},
                      WarunekCase{"period_any_unit", 0, 2, false, {4, 5}},
                      WarunekCase{"period_this_unit", 0, 2, true, {4}},
                      WarunekCase{"current_and_joined", 0, 3, true, {1, 2, 5}},
                      WarunekCase{"current_and_joined_unit_flag_ignored", 0, 3, false, {1, 2, 5}},
                      WarunekCase{"current_and_joined_examinations", 1, 3, true, {1, 5}},
                      WarunekCase{"current_and_joined_treatments", 4, 3, false, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfficeProcedures, TypedSymbolFindsTheActiveProcedureInAnyCase)
{
    EXPECT_EQ(ProceduraWgSymbolu(*system_, "89.00"), 701);
    // Blanks around the typed symbol are ignored.
    EXPECT_EQ(ProceduraWgSymbolu(*system_, " 23.11 "), 702);
    EXPECT_EQ(ProceduraWgSymbolu(*system_, "87.0A"), 705);   // stored lower-case, active "T"
    // 99.01 does exist as procedure 704; being inactive, it gives the same message as a symbol
    // that is not there.
    for (const char* brak : {"99.01" /* inactive */, "12.34", "", "89.00' OR '1'='1"})
        EXPECT_EQ(Message([&] { ProceduraWgSymbolu(*system_, brak); }), "Brak procedury o podanym symbolu") << brak;
}

TEST_F(OfficeProcedures, ARowJoinedToAnotherVisitIsNotDeletedUntilDetached)
{
    EXPECT_EQ(Message([&] { SprawdzUsuwanieProcedury(*system_, 7); }), "Procedura rozliczona dla innej wizyty");
    // Row 1 has no join, and the empty text means that the check let it through.
    EXPECT_EQ(Message([&] { SprawdzUsuwanieProcedury(*system_, 1); }), "");
    OdlaczProcedureObca(*system_, 7);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM JGP_AOS_OBCE_PROCEDURY WHERE HISTORIA = 7").AsInteger(), 0);
    // Detaching row 7 must leave the join of row 5 in place.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM JGP_AOS_OBCE_PROCEDURY WHERE HISTORIA = 5").AsInteger(), 1);
    EXPECT_EQ(Message([&] { SprawdzUsuwanieProcedury(*system_, 7); }), "");
}

TEST_F(OfficeProcedures, AttachmentKeyHandedBackSetsReplacesOrClearsTheLink)
{
    TdmHistoria dm(*system_);
    // Reads the link from the database and not from dm, so a value that was set but not saved
    // would be noticed. Null and 0 both come out as 0, meaning no attachments.
    auto grafika = [&] {
        const Variant v = Value("SELECT GRAFIKA FROM HISTORIA WHERE KLUCZ = 2");
        return v.IsNull() ? 0 : v.AsInteger();
    };
    dm.HistoriaOtworz(2);
    UstawZalacznikiHistorii(dm, 55);
    EXPECT_EQ(grafika(), 55);
    UstawZalacznikiHistorii(dm, 56);   // a new set replaces the old link
    EXPECT_EQ(grafika(), 56);
    UstawZalacznikiHistorii(dm, 0);    // the last attachment deleted
    EXPECT_EQ(grafika(), 0);
    // The dataset is back in browse state, so no edit is left open after the link was saved.
    EXPECT_EQ(dm.Historia.State(), TDataSetState::dsBrowse);
}

} // namespace
