// The rights catalogue: the editor's tabs with their fixed rights against a
// golden list, the value scales, a tab as its parameter text, and the rights
// of the generated tabs read from an embedded database.
#include "QelRightsCatalogue.h"
#include "support/ProgramTestDb.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Each tab's rights as "CODE KIND/DEFAULT", " *" after the main right.
const std::vector<std::pair<std::string, std::vector<std::string>>> kGolden = {
    {"PROGRAMY", {
        "ADMIN P/N", "FINANSE P/N", "SPRZEDAZ P/N", "TOWARY P/N", "SRODKI P/N", "KADRY P/N", "PLACE P/N",
        "JPK P/N", "NFZ P/N", "VOVAREVARED P/N", "DOZODOR P/N", "ZUZUZED P/N", "IZBAPRZYJEC P/N",
        "ODDZIAL P/N", "PIELEGNIARKA P/N", "STATYSTYKA P/N", "APTEKA P/N", "APTECZKA P/N", "LABORATORIUM P/N",
        "KOSZTY P/N", "CZYNSZE P/N", "DEDARERE P/N", "SPOLDZIELNIA P/N", "ZARZADCA P/N"
    }},
    {"ADMINISTRACYJNE", {
        "SYSTEM L/NOT", "UZYTKOWNICY F/NOT", "UPRAWNIENIA U/NOT", "ZAKLADY F/NOT", "SQL Q/NOT", "IHASLA L/NOT",
        "SMSMAIL L/NOT", "IMPORTYROZNE L/NOT", "SCHEMATYIMPORTU L/NOT", "EXPORTRAPORT L/NOT",
        "EXPORTGRIDA L/NOT", "PODMIANAFO L/NOT", "MEMOPOPUP L/NOT"
    }},
    {"KARTOTEKI", {
        "OSOBY F/NOT", "FIRMY F/NOT", "ZAKLADY F/NOT", "PACJENCI F/NOT", "CZASPRACY F/NOT", "PROCEDURY F/NOT",
        "ICD10 F/NOT", "NUMERYRECEPT F/NOT", "BAZYLEKOW F/NOT", "APARATYMEDYCZNE F/NOT", "KARTYPACJENTA F/NOT",
        "SZKOLY_POZ F/NOT", "PRODUKTYMAG F/NOT", "ZASADYCZYNSZOWE F/NOT", "SLOWNIKICZYNSZ F/NOT"
    }},
    {"FINANSOWE", {
        "PLANKONT F/NOT", "REJESTRY F/NOT", "SLOWNIKI F/NOT", "CENNIKI F/NOT", "EWIDENCJAPOM F/NOT",
        "WYRAZENIA F/NOT", "UMOWY F/NOT", "SALDAPRZELEWY F/NOT", "NOTYODSETKOWE F/NOT", "SPRAWOZDANIA F/NOT",
        "KONIECMIESIACA L/NOT", "PROWIZJE F/NOT"
    }},
    {"MAGAZYNY", {
        "OBROTYMAGAZYNU F/NOT *", "PKMAGAZYNU F/NOT", "AKCMAGAZYNU L/NOT", "STANYMAGAZYNU F/NOT",
        "PRNMAGAZYN R/NOT", "ZAMMAGAZYNU L/NOT"
    }},
    {"RAPORTYFIN", {
        "DEFINICJE R/SEEK", "PK R/SEEK", "FAKTURY R/SEEK", "DEDARERE R/SEEK", "PRZELEWY R/SEEK",
        "UMOWY R/SEEK", "ZESTDOKOBR R/SEEK", "ZESTROZRACH R/SEEK", "ZESTFAKTZAK R/SEEK", "ZESTVAT R/SEEK",
        "ZESTKOSZTOW R/SEEK", "SPRAWOZDANIA R/SEEK", "SPRAWFIN R/SEEK", "PRODUKTYMAG R/SEEK"
    }},
    {"SRODKI", {
        "SRODKITRWALE F/NOT", "WYPOSAZENIE F/NOT", "STAWKI L/NOT", "DOKSRODKOW F/NOT", "DOKWYPOSAZENIA F/NOT",
        "AMORTYZACJA F/NOT", "DEKRETACJA F/NOT", "AKCEPTACJA L/NOT", "PRNSRODKI R/SEEK",
        "NASTEPNYMIESIAC L/NOT", "DEFINICJEDOK F/NOT"
    }},
    {"KADRYPLACE", {
        "PRACOWNICY F/NOT", "ADMIN L/NOT", "CZASPRACY F/NOT", "KARTAPRACY F/NOT", "DODATKIPOTRAC F/NOT",
        "WYPLATY F/NOT", "KZP F/NOT", "POZYCZKI F/NOT", "DEKRETACJA F/NOT", "AKCEPTACJA L/NOT",
        "SUMYWYPLAT F/NOT", "PRZELEWY L/NOT", "PLATNIK L/NOT", "DEFINICJE F/NOT", "SLOWNIKI F/NOT",
        "NASTEPNYMIESIAC L/NOT", "DRUKPITOW R/SEEK", "DRUKUMOW R/SEEK", "DRUKZEST R/SEEK", "DRUKLIST R/SEEK",
        "DRUKPRACOWNIKOW R/SEEK", "DRUKPODSUMOWAN R/SEEK", "DRUKPPK R/SEEK"
    }},
    {"REJESTRACJA", {
        "WIZYTY F/NOT *", "RECEPTARIUSZ F/NOT", "STANYMAGAZYNU F/NOT", "OBROTYMAGAZYNU F/NOT",
        "PKMAGAZYNU F/NOT", "AKCMAGAZYNU L/NOT", "ZAMMAGAZYNU L/NOT", "PRNAPTEKA R/NOT"
    }},
    {"DOZODORY", {
        "WIZYTY F/NOT *", "RECEPTY F/NOT", "DOKUMENTY F/NOT", "KARTAPAC F/NOT", "WYRMED F/NOT",
        "PRNDOZODOR R/NOT", "HISTORIACHOROBY L/NOT", "ZMIANYPODPISU L/NOT", "ZMIANYWYSYLKI L/NOT",
        "ZMIANYROZLICZ L/NOT", "ZESTDOZODOR R/NOT", "RECEPTARIUSZ F/NOT", "STANYMAGAZYNU F/NOT",
        "OBROTYMAGAZYNU F/NOT", "PKMAGAZYNU F/NOT", "AKCMAGAZYNU L/NOT", "ZAMMAGAZYNU L/NOT",
        "PRNAPTEKA R/NOT"
    }},
    {"DIAGNOSTYKA", {
        "WIZYTY F/NOT *", "KARTAPAC F/NOT", "PRNDOZODOR R/NOT", "ZMIANYPODPISU L/NOT", "ZMIANYWYSYLKI L/NOT",
        "ZMIANYROZLICZ L/NOT", "ZESTDOZODOR R/NOT", "RECEPTARIUSZ F/NOT", "STANYMAGAZYNU F/NOT",
        "OBROTYMAGAZYNU F/NOT", "PKMAGAZYNU F/NOT", "AKCMAGAZYNU L/NOT", "ZAMMAGAZYNU L/NOT",
        "PRNAPTEKA R/NOT"
    }},
    {"ZUZUZED", {
        "WIZYTY F/NOT *", "RECEPTY F/NOT", "DOKUMENTY F/NOT", "KARTAPAC F/NOT", "PRNDOZODOR R/NOT",
        "HISTORIACHOROBY L/NOT", "ZMIANYPODPISU L/NOT", "ZMIANYWYSYLKI L/NOT", "ZMIANYROZLICZ L/NOT",
        "ZESTDOZODOR R/NOT", "RECEPTARIUSZ F/NOT", "STANYMAGAZYNU F/NOT", "OBROTYMAGAZYNU F/NOT",
        "PKMAGAZYNU F/NOT", "AKCMAGAZYNU L/NOT", "ZAMMAGAZYNU L/NOT", "PRNAPTEKA R/NOT"
    }},
    {"IZBYPRZYJEC", {
        "WIZYTY F/NOT *", "ARCHIWUM L/NOT", "RECEPTY F/NOT", "DOKUMENTY F/NOT", "PRNIZBA R/NOT",
        "HISTORIACHOROBY L/NOT", "ZMIANYPODPISU L/NOT", "ZMIANYWYSYLKI L/NOT", "ZMIANYROZLICZ L/NOT",
        "ZESTIZBA R/NOT", "RECEPTARIUSZ F/NOT", "STANYMAGAZYNU F/NOT", "OBROTYMAGAZYNU F/NOT",
        "PKMAGAZYNU F/NOT", "AKCMAGAZYNU L/NOT", "ZAMMAGAZYNU L/NOT", "PRNAPTEKA R/NOT"
    }},
    {"ODDZIALY", {
        "WIZYTY F/NOT *", "ARCHIWUM L/NOT", "IZBAPRZYJEC L/NOT", "ZLECLEK F/NOT", "RECEPTY F/NOT",
        "DOKUMENTY F/NOT", "WYRMED F/NOT", "PRNODDZIAL R/NOT", "HISTORIACHOROBY L/NOT", "ZMIANYPODPISU L/NOT",
        "ZMIANYWYSYLKI L/NOT", "ZMIANYROZLICZ L/NOT", "ZESTODDZIAL R/NOT", "RECEPTARIUSZ F/NOT",
        "STANYMAGAZYNU F/NOT", "OBROTYMAGAZYNU F/NOT", "PKMAGAZYNU F/NOT", "AKCMAGAZYNU L/NOT",
        "ZAMMAGAZYNU L/NOT", "PRNAPTEKA R/NOT"
    }},
    {"BLOKOPERACYJNY", {
        "RECEPTARIUSZ F/NOT", "STANYMAGAZYNU F/NOT", "OBROTYMAGAZYNU F/NOT *", "PKMAGAZYNU F/NOT",
        "AKCMAGAZYNU L/NOT", "ZAMMAGAZYNU L/NOT", "PRNAPTEKA R/NOT"
    }},
    {"NFZ", {
        "INSTALACJENFZ F/NOT", "UMOWY F/NOT", "KOMUNIKACJA L/NOT", "FAKTURY L/NOT", "ZMIANYFAKTUR L/NOT",
        "SLOWNIKI F/NOT", "PRNUMOWY R/NOT", "PRNKOLEJKI R/NOT"
    }},
    {"MEDYCYNA", {
        "PACJENCI F/NOT", "DEKLARACJE F/NOT", "EDM L/NOT", "ZGODYPAC L/NOT", "SZCZEPIENIA F/NOT",
        "GRAFIKI F/NOT", "ZMIANYGRAFIKU L/NOT", "DOKUMENTY F/NOT", "PRNREJESTRACJA R/SEEK",
        "PRNDEKLARACJE R/SEEK", "PRNZGODYPAC R/SEEK", "ZESTDOZODOR R/SEEK", "ZESTREJESTRACJI R/SEEK",
        "ZESTIZBA R/SEEK", "PRNRECEPTY R/SEEK", "STATYSTYKA F/NOT", "ZESTODDZIAL R/SEEK", "PRZENPOBYT L/NOT",
        "INWENTNOWYROK L/NOT", "EKSPORTMZSZP11 L/NOT", "ROZLICZANIE L/NOT", "EROZLICZANIE L/NOT",
        "LABZLEC F/NOT", "LABRAPORTY R/SEEK", "RECEPTARIUSZ F/NOT", "STANYMAGAZYNU F/NOT",
        "OBROTYMAGAZYNU F/NOT", "PKMAGAZYNU F/NOT", "AKCMAGAZYNU L/NOT", "ZAMMAGAZYNU L/NOT",
        "SLOWNIKIAPTEKI L/NOT", "PRNAPTEKA R/SEEK", "PRNKOSZTY R/SEEK"
    }},
    {"CZYNSZE", {
        "INFRASTRUKTURA F/NOT", "POMIARYUJEMNE L/NOT", "KONTALOKATOROW F/NOT", "RTYLKOSPOLDZ L/YES",
        "RTYLKOCZYNSZ L/YES", "DOKUMENTY F/NOT", "NALICZOKRES L/NOT", "FAKTURY F/NOT", "ROZLICZMEDIA L/NOT",
        "ROZLICZSKLADNIK L/NOT", "ROZLICZOKRES L/NOT", "DEKRNAL F/NOT", "AKCNAL L/NOT", "DEKRROZRACH F/NOT",
        "AKCROZRACH L/NOT", "KONIECMIESIACA L/NOT", "IKOMUNIKACJA F/NOT", "GLOWNYPODMIOT L/YES"
    }},
    {"SPOLDZIELNIA", {
        "LOKALE F/NOT", "CZLONKOWIE F/NOT", "WKLADY F/NOT", "HISTORIA F/NOT", "UMORZENIA L/NOT",
        "DEKRWKL F/NOT"
    }},
    {"RAPORTYCZYNSZE", {
        "RAPORTWYCIAG R/SEEK", "INFRASTRUKTURA R/NOT", "NALICZENIA R/NOT", "ROZRACHUNKI R/NOT",
        "ZAWIADOMIENIA R/NOT", "KOSZTY R/NOT", "MEDIA R/NOT", "FAKTURY R/NOT", "CZLONKOWIE R/NOT",
        "DOKUMENTY R/SEEK", "WSPOLNOTY L/YES", "WKLADYIUDZIALY R/NOT"
    }},
    {"RAPORTY", {
        "ROZNE R/NOT"
    }},
};

// Renders one right in the notation of kGolden: code, space, kind letter, slash, default value,
// then " *" for a main right. The main right of MAGAZYNY with code OBROTYMAGAZYNU, kind F and
// default NOT becomes "OBROTYMAGAZYNU F/NOT *". The caption is left out, so the golden comparison
// does not see it. A change of separator here makes every golden entry differ.
std::string Describe(const RightDefinition& r)
{
    // The parentheses around the conditional are needed: + binds tighter than ?:, so without them
    // the whole joined string would be taken as the condition.
    return r.code + " " + RightKindCode(r.kind) + "/" + r.defaultValue + (r.main ? " *" : "");
}

// Compares by position, so a tab inserted or moved in the catalogue fails here even when its own
// fields are right. The position matters to other code too: the last test picks tabs out of
// RightsCatalogueParams by index.
TEST(RightsCatalogue, TheTabsInTheirOrderWithTheirTitlesAndUnitGroups)
{
    // group and generated hold one letter, or an empty string where the tab has none. That lets
    // the optional letters of a tab be compared as plain strings.
    struct Row {
        std::string code, page, title, group, generated;
    };
    // 28 rows, of which 7 carry a generated letter and the other 21 have their rights listed in
    // kGolden. No row has both a unit group and a generated letter. The two columns are separate
    // alphabets: "R" is the unit group of REJESTRACJA and also the generated letter of REJESTRY,
    // and "D" is likewise used in both.
    const std::vector<Row> expected = {
        {"PROGRAMY", "Programy", "Uruchamianie programów", "", ""},
        {"ADMINISTRACYJNE", "Administracyjne", "Działania administracyjne", "", ""},
        {"KARTOTEKI", "Kartoteki", "Kartoteki i słowniki", "", ""},
        {"FINANSOWE", "Słowniki finansowe", "Finansowe", "", ""},
        {"REJESTRY", "Rejestry finansowe", "Rejestry finansowe", "", "R"},
        {"AKCEPTACJA", "Akceptacja dokumentów", "Akceptacja dokumentów", "", "A"},
        {"FAKTURY", "Faktury i zakupy", "Faktury sprzedaży i zakupu", "", "F"},
        {"MAGAZYNY", "Magazyny", "Magazyny", "G", ""},
        {"RAPORTYFIN", "Raporty finansowe", "Raporty finansowe, ...", "", ""},
        {"SRODKI", "Środki trwałe i wyposażenie", "Środki trwałe i wyposażenie", "", ""},
        {"KADRYPLACE", "Kadry i płace", "Kadry i płace", "", ""},
        {"REJESTRACJA", "Rejestracja", "Rejestracja przychodni", "R", ""},
        {"DOZODORY", "Dozodory", "Dozodory lekarskie", "P", ""},
        {"DIAGNOSTYKA", "Diagnostyka", "Dozodory diagnostyczne", "D", ""},
        {"ZUZUZED", "Zuzuzed", "Dozodory zabiegowe", "Z", ""},
        {"IZBYPRZYJEC", "Izby przyjęć", "Izby przyjęć", "I", ""},
        {"ODDZIALY", "Oddziały", "Oddziały szpitalne", "O", ""},
        {"BLOKOPERACYJNY", "Blok operacyjny", "Blok operacyjny", "B", ""},
        {"NFZ", "NFZ", "Rozliczenia z NFZ", "", ""},
        {"MEDYCYNA", "Pozostałe medyczne", "Pozostale medyczne", "", ""},
        {"CZYNSZE", "Czynsze", "Czynszowe", "", ""},
        {"REJCZYNSZE", "Rej.czynszowe", "Rejestry kasy, banku i inne", "", "C"},
        {"DEKCZYNSZE", "Dekr.rej.czynsz", "Dekretacja rejestrów kasy, banku i innych", "", "D"},
        {"AKCCZYNSZE", "Akc.rej.czynsze", "Akceptacja dekretacji rejestrów kasy, banku i innych", "", "E"},
        {"WSPOLNOTY", "Wspólnoty", "Wspólnoty mieszkaniowe", "", "W"},
        {"SPOLDZIELNIA", "Spółdzielnia", "Spółdzielnia mieszkaniowa", "", ""},
        {"RAPORTYCZYNSZE", "Raporty czynszowe", "Raporty czynszowe", "", ""},
        {"RAPORTY", "Raporty pozostałe", "Pozostałe raporty", "", ""},
    };
    const auto& tabs = FixedRightsTabs();
    // Must be an ASSERT: the loop runs over tabs and indexes expected with the same i, so a longer
    // catalogue would otherwise read past the end of expected.
    ASSERT_EQ(tabs.size(), expected.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Adds the expected tab code to every failure reported in this round of the loop, since
        // the comparisons below do not name the tab themselves.
        SCOPED_TRACE(expected[i].code);
        EXPECT_EQ(tabs[i].code, expected[i].code);
        EXPECT_EQ(tabs[i].page, expected[i].page);
        EXPECT_EQ(tabs[i].title, expected[i].title);
        // The letter is dereferenced only when it is set, and std::string(1, letter) turns it into
        // a string of one character: MAGAZYNY gives "G", while PROGRAMY, which has no unit group,
        // gives "".
        EXPECT_EQ(tabs[i].unitGroup ? std::string(1, *tabs[i].unitGroup) : "", expected[i].group);
        EXPECT_EQ(tabs[i].generated ? std::string(1, *tabs[i].generated) : "", expected[i].generated);
        // The unit groups are those the rights checks use.
        EXPECT_EQ(UnitGroupOfTab(tabs[i].code), tabs[i].unitGroup);
    }
}

// Builds from the catalogue the same structure as kGolden and compares the two as a whole. What
// the golden text does not show, the captions and the emptiness of the generated tabs, is checked
// on the way.
TEST(RightsCatalogue, TheFixedRightsOfEveryTabAgainstTheGoldenList)
{
    // Keyed by tab code, so the order of the tabs is not compared here, but the order of the
    // rights inside a tab is, as they stay in a vector. An entry comes into being only when a
    // right is appended, so a tab without rights has no key; that is why the seven generated tabs
    // are absent from kGolden as well.
    std::map<std::string, std::vector<std::string>> actual;
    std::size_t total = 0;
    for (const RightsTab& tab : FixedRightsTabs()) {
        for (const RightDefinition& r : tab.rights) {
            actual[tab.code].push_back(Describe(r));
            // Describe drops the caption, so a right with an empty one would pass the golden
            // comparison unnoticed. The texts themselves are checked only for selected rights, in
            // the next test.
            EXPECT_FALSE(r.caption.empty()) << tab.code << "." << r.code;
        }
        total += tab.rights.size();
        // A tab with a generated letter takes its rights from the database through
        // GeneratedRights, so its fixed list has to be empty.
        if (tab.generated) {
            EXPECT_TRUE(tab.rights.empty()) << tab.code;
        }
    }
    // The sum of the golden lists, from 24 for PROGRAMY and 13 for ADMINISTRACYJNE down to 1 for
    // RAPORTY. Adding a right to both the catalogue and kGolden still fails here until this number
    // is raised too.
    EXPECT_EQ(total, 297u);
    // Copied into a map so that both sides have the same type. Of two entries with one tab code
    // the map would keep only the first, so each tab may appear once in kGolden.
    std::map<std::string, std::vector<std::string>> golden(kGolden.begin(), kGolden.end());
    EXPECT_EQ(actual, golden);
}

// Looks rights up by tab and code together. The code alone is not enough: WIZYTY has one caption
// in REJESTRACJA, another in IZBYPRZYJEC and a third in ODDZIALY.
TEST(RightsCatalogue, CaptionsOfTheRightsTheAdministratorChecksAndOfTheMainRights)
{
    // Tab code, right code and caption. The captions are compared exactly, so the leading and
    // trailing spaces in some of them count.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"ADMINISTRACYJNE", "UZYTKOWNICY", "Kartoteka użytkowników"},
        {"ADMINISTRACYJNE", "UPRAWNIENIA", "Nadawanie uprawnień użytkownikom"},
        {"ADMINISTRACYJNE", "ZAKLADY", "Kartoteka jednostek organizacyjnych - właściwości"},
        {"ADMINISTRACYJNE", "SQL", "Tworzenie i modyfikacja warunków SQL"},
        {"ADMINISTRACYJNE", "IHASLA", "Dostęp do loginu internetowego osób i firm"},
        {"ADMINISTRACYJNE", "SMSMAIL", "Wysyłka SMS i maili"},
        {"ADMINISTRACYJNE", "IMPORTYROZNE", " Import danych (firmy, osoby, ...)"},
        {"ADMINISTRACYJNE", "SCHEMATYIMPORTU", " Edycja schematów importu danych oraz eksportu przelewów"},
        {"ADMINISTRACYJNE", "EXPORTRAPORT", " Eksport do plików danych z raportów"},
        {"ADMINISTRACYJNE", "EXPORTGRIDA", " Eksport do Excela i OpenOffice danych z tabel"},
        {"ADMINISTRACYJNE", "PODMIANAFO", "Przeniesienie danych firm, osób "},
        {"ADMINISTRACYJNE", "MEMOPOPUP", "Edycja podpowiedzi pól memo (poza własnymi)"},
        {"REJESTRACJA", "WIZYTY", "Rejestracja wizyt pacjentów"},
        {"DOZODORY", "WIZYTY", "Rejestracja wizyt pacjentów"},
        {"IZBYPRZYJEC", "WIZYTY", "Rejestracja przyjęć do szpitala"},
        {"ODDZIALY", "WIZYTY", "Rejestracja danych o pobycie na oddziale"},
        {"MAGAZYNY", "OBROTYMAGAZYNU", "Rejestracja obrotów magazynu"},
        {"BLOKOPERACYJNY", "OBROTYMAGAZYNU", "Dokumenty obrotowe apteczki"},
        {"RAPORTY", "ROZNE", "Raporty różne"},
    };
    for (const auto& [tab, right, caption] : cases) {
        const RightDefinition* r = FindRight(tab, right);
        // FindRight returns a null pointer for a right it does not find; the ASSERT ends the test
        // before the caption is read through it.
        ASSERT_NE(r, nullptr) << tab << "." << right;
        EXPECT_EQ(r->caption, caption) << tab << "." << right;
    }
    // Codes are compared upper-cased; an unknown one is not there.
    EXPECT_EQ(FindRight("raporty", "rozne"), FindRight("RAPORTY", "ROZNE"));
    // A known tab with an unknown right gives null. The comparison above would also hold for two
    // null pointers; it means something because the RAPORTY and ROZNE row of the table has already
    // been found in the loop.
    EXPECT_EQ(FindRight("RAPORTY", "INNE"), nullptr);
    EXPECT_EQ(FindRightsTab("NIEMA"), nullptr);
}

// Ties three functions to one table: RightValueTexts gives "value=text" lines, RightScale the bare
// values, and CompareRightValues their ranking. All three have to agree on the order, which runs
// from no right at all to the strongest.
TEST(RightsCatalogue, ValueTextsAndScalesOfEveryKind)
{
    // The texts of each kind stand in ascending order of strength, and the loop relies on that
    // order. An absent kind is a valid argument too and gives an empty list.
    const std::vector<std::pair<std::optional<RightKind>, std::vector<std::string>>> cases = {
        {RightKind::P, {"N=Brak uprawnień", "T=Może wykonywać"}},
        {RightKind::F, {"NOT=Brak uprawnień", "SEEK=Może przeglądać", "EDIT=Może zmieniać",
                        "NEW=Może dopisywać / usuwać dane"}},
        {RightKind::R, {"NOT=Brak uprawnień", "SEEK=Może drukować", "EDIT=Może zmieniać projekt raportu",
                        "NEW=Może zapamiętywać zmiany"}},
        {RightKind::Q, {"NOT=Brak uprawnień", "SQL=Może zapamiętywać zmiany"}},
        {RightKind::U, {"NOT=Brak uprawnień", "SEEK=Może przeglądać uprawnienia", "EDIT=Może zmieniać uprawnienia"}},
        {RightKind::L, {"NOT=Brak uprawnień", "YES=Posiada uprawnienia"}},
        {std::nullopt, {}},
    };
    for (const auto& [kind, texts] : cases) {
        EXPECT_EQ(RightValueTexts(kind), texts);
        // Without a kind there is no scale to rank by, so only the empty text list is checked and
        // the dereferences below are skipped.
        if (!kind)
            continue;
        // Each value stands above the one before it, an empty or unknown
        // value below every value of the scale.
        const auto& scale = RightScale(*kind);
        // Stops the test if the lengths differ, because texts is indexed below with positions of
        // scale.
        ASSERT_EQ(scale.size(), texts.size());
        for (std::size_t i = 0; i < scale.size(); ++i) {
            // Cuts the text at the equals sign, so "SEEK=Może przeglądać" leaves "SEEK", which
            // must be the scale value at the same position.
            EXPECT_EQ(texts[i].substr(0, texts[i].find('=')), scale[i]);
            // A negative result means that the first value ranks lower. Even the weakest value,
            // NOT or N, ranks above an empty string, so no value and an explicit refusal are not
            // equal in this comparison.
            EXPECT_LT(CompareRightValues(*kind, "", scale[i]), 0) << scale[i];
            EXPECT_LT(CompareRightValues(*kind, "XYZ", scale[i]), 0) << scale[i];
            EXPECT_EQ(CompareRightValues(*kind, scale[i], scale[i]), 0);
            // Neighbours are enough to show the direction; the first value has none before it. The
            // rank must come from the place in the scale and not from the spelling: for kind F the
            // order is NOT, SEEK, EDIT, NEW, while by the alphabet NEW would come before NOT.
            if (i > 0) {
                EXPECT_GT(CompareRightValues(*kind, scale[i], scale[i - 1]), 0) << scale[i];
            }
        }
        // Empty and unknown values share one rank below the scale, so neither counts as more than
        // the other.
        EXPECT_EQ(CompareRightValues(*kind, "", "XYZ"), 0);
    }
    // A letter that is no kind gives an empty result, the same absent kind that RightValueTexts
    // answers with an empty list.
    EXPECT_FALSE(RightKindFromCode("X"));
}

// The text form has one section named ZAKLADKA for the tab itself and one section per right, named
// by the code of the right. MAGAZYNY shows a tab with a unit group and a main right, REJESTRY one
// with a generated letter and no fixed rights.
TEST(RightsCatalogue, ATabAsItsParameterText)
{
    const TQelParamList magazyny = RightsTabParams(*FindRightsTab("MAGAZYNY"));
    EXPECT_EQ(magazyny.ReadAsString("ZAKLADKA", "NAZWA"), "Magazyny");
    EXPECT_EQ(magazyny.ReadAsString("ZAKLADKA", "TYPDOTYCZY"), "G");
    // The third argument is what the read returns when there is no value. Getting "-" back shows
    // that a tab without a generated letter has no TYPSPECJALNY, which a plain read could not tell
    // from an empty one.
    EXPECT_EQ(magazyny.ReadAsString("ZAKLADKA", "TYPSPECJALNY", "-"), "-");
    EXPECT_EQ(magazyny.ReadAsString("OBROTYMAGAZYNU", "NAZWA"), "Rejestracja obrotów magazynu");
    EXPECT_EQ(magazyny.ReadAsString("OBROTYMAGAZYNU", "RODZAJ"), "F");
    EXPECT_EQ(magazyny.ReadAsString("OBROTYMAGAZYNU", "DOMYSLNIE"), "NOT");
    // The main right is marked with "T". For a right that is not main the read of GLOWNE further
    // down falls back to "-", so the mark is left out there and not written as a negative value.
    EXPECT_EQ(magazyny.ReadAsString("OBROTYMAGAZYNU", "GLOWNE"), "T");
    EXPECT_EQ(magazyny.ReadAsString("PRNMAGAZYN", "RODZAJ"), "R");
    EXPECT_EQ(magazyny.ReadAsString("PRNMAGAZYN", "GLOWNE", "-"), "-");
    // The reverse case: the generated letter is present and the unit group is not, so reading
    // TYPDOTYCZY without a fallback gives an empty string.
    const TQelParamList rejestry = RightsTabParams(*FindRightsTab("REJESTRY"));
    EXPECT_EQ(rejestry.ReadAsString("ZAKLADKA", "TYPSPECJALNY"), "R");
    EXPECT_EQ(rejestry.ReadAsString("ZAKLADKA", "TYPDOTYCZY"), "");
}

// A suite of its own for the test that needs a database. GoogleTest requires all tests of one
// suite to share a fixture class, so it could not join the plain TEST cases under the name
// RightsCatalogue.
class GeneratedRightsTest : public test::ProgramDbTest {};

// Fills the source tables with rows that should give a right and rows that should not, then reads
// them back letter by letter and finally through the whole catalogue. Each row that must be left
// out breaks one condition only, so a failure points at the rule concerned.
TEST_F(GeneratedRightsTest, OneRightPerDefinitionFromItsLatestYear)
{
    // Accounting definitions: a sub-kind "XXX" is dropped, a definition kept
    // for two years gives one right named from the later year, another
    // entity's definition and a type outside the list give none.
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, PODMIOT_FINANSOWY) "
         "VALUES (11, 2025, 'F', 'FS', 'XXX', 'Faktury sprzedaży', 0)");
    // Key 12 is entered for 2025 and again for 2026 under another name. Exactly one right,
    // REJESTR_12, may come out, captioned "Kasa główna" from 2026. Its sub-kind G is a real one
    // and stays in the label, "K/KP/G".
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, PODMIOT_FINANSOWY) "
         "VALUES (12, 2025, 'K', 'KP', 'G', 'Kasa stara nazwa', 0)");
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, PODMIOT_FINANSOWY) "
         "VALUES (12, 2026, 'K', 'KP', 'G', 'Kasa główna', 0)");
    // An empty sub-kind is treated like "XXX": the label is "Z/FZ", with no slash left at the end.
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, PODMIOT_FINANSOWY) "
         "VALUES (13, 2026, 'Z', 'FZ', '', 'Faktury zakupu', 0)");
    // Type F is on the list, so only the entity, 7 instead of 0, keeps this definition out.
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, PODMIOT_FINANSOWY) "
         "VALUES (14, 2026, 'F', 'FX', '', 'Innego podmiotu', 7)");
    // Here the entity is the accepted 0, so only the type M keeps the definition out.
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA, PODMIOT_FINANSOWY) "
         "VALUES (15, 2026, 'M', 'MM', '', 'Magazynowy', 0)");
    // The second source table, read for the letters C, D and E. Its label is built from TYP and
    // ID, so row 22 becomes "K/K1".
    Exec("INSERT INTO DEFINICJEKASYBANKU (KLUCZ, TYP, ID, NAZWA, PODMIOT_FINANSOWY) VALUES (21, 'B', 'PKO', "
         "'Rachunek bieżący', 0)");
    Exec("INSERT INTO DEFINICJEKASYBANKU (KLUCZ, TYP, ID, NAZWA, PODMIOT_FINANSOWY) VALUES (22, 'K', 'K1', "
         "'Kasa czynszowa', 0)");
    // Differs from the row before in its entity, 5, which is what must exclude it.
    Exec("INSERT INTO DEFINICJEKASYBANKU (KLUCZ, TYP, ID, NAZWA, PODMIOT_FINANSOWY) VALUES (23, 'K', 'K2', "
         "'Innego podmiotu', 5)");
    // Every address part is filled in so that the caption shows them all: name, comma, postal
    // code, town, street, house number, then "m." and the flat number.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL) "
         "VALUES (31, 'Wspólnota Lipowa 5', '30-001', 'Kraków', 'Lipowa', '5', '2')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRMIEJSCOWOSC) VALUES (32, 'Spółka zarządcza', 'Kraków')");
    // Two properties point to the same community, 31, and must still give a single right, WSP_31,
    // since the right belongs to the community and not to the property.
    Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (41, 31, 'WSG')");
    Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (42, 31, 'WSG')");
    // Ownership kind SPL instead of WSG: company 32 is referenced by a property and still must not
    // appear among the communities.
    Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (43, 32, 'SPL')");

    // A connection separate from the one behind Exec. Firebird shows a transaction only what
    // others have committed, so the rows above have to be committed before the reads begin.
    Connection connection(db_->Options());
    connection.Connect();
    // Read-only, so the test also shows that building the catalogue writes nothing to the tables:
    // an insert or update there would be refused.
    Transaction tr(connection, TransactionOptions{TransactionMode::ReadOnly});
    // Takes the letter from the generated column of the tab table and returns each right as "CODE
    // KIND [caption]". The default and the main mark are the same for all generated rights, so
    // they are checked here and left out of the text.
    auto describe = [&](char letter) {
        std::vector<std::string> out;
        for (const RightDefinition& r : GeneratedRights(tr, letter)) {
            EXPECT_EQ(r.defaultValue, "NOT");
            EXPECT_FALSE(r.main);
            out.push_back(r.code + " " + RightKindCode(r.kind) + " [" + r.caption + "]");
        }
        return out;
    };
    using V = std::vector<std::string>;
    // The label is padded to ten characters before " -> ", so the names line up: "F/FS" gets six
    // spaces of padding and "K/KP/G" four. The expected order is that of the keys, 11, 12, 13.
    EXPECT_EQ(describe('R'), (V{"REJESTR_11 F [F/FS       -> Faktury sprzedaży]",
                                "REJESTR_12 F [K/KP/G     -> Kasa główna]",
                                "REJESTR_13 F [Z/FZ       -> Faktury zakupu]"}));
    // The same three definitions as for R, with another code prefix and kind L: acceptance is a
    // plain yes or no, while the registers have the graded scale of kind F.
    EXPECT_EQ(describe('A'), (V{"AKCEPT_11 L [F/FS       -> Faktury sprzedaży]",
                                "AKCEPT_12 L [K/KP/G     -> Kasa główna]",
                                "AKCEPT_13 L [Z/FZ       -> Faktury zakupu]"}));
    // Invoices take only the types F and Z, so the cash definition 12, present under R and A, is
    // missing here.
    EXPECT_EQ(describe('F'), (V{"FAKTURY_11 F [F/FS       -> Faktury sprzedaży]",
                                "FAKTURY_13 F [Z/FZ       -> Faktury zakupu]"}));
    // C, D and E give the same two definitions and differ in the prefix and, for E, in the kind,
    // which is L as it is for A.
    EXPECT_EQ(describe('C'), (V{"REJCZ_21 F [B/PKO      -> Rachunek bieżący]", "REJCZ_22 F [K/K1       -> Kasa czynszowa]"}));
    EXPECT_EQ(describe('D'), (V{"DEKCZ_21 F [B/PKO      -> Rachunek bieżący]", "DEKCZ_22 F [K/K1       -> Kasa czynszowa]"}));
    EXPECT_EQ(describe('E'), (V{"AKCCZ_21 L [B/PKO      -> Rachunek bieżący]", "AKCCZ_22 L [K/K1       -> Kasa czynszowa]"}));
    EXPECT_EQ(describe('W'), (V{"WSP_31 L [Wspólnota Lipowa 5, 30-001 Kraków Lipowa 5 m. 2]"}));
    // An unknown letter gives an empty list and no exception.
    EXPECT_EQ(describe('X'), V{});

    // The whole catalogue: the fixed tabs as they are, the generated filled.
    const auto catalogue = RightsCatalogueParams(tr);
    // The 21 tabs with fixed rights and the 7 generated ones. An ASSERT, because the lines below
    // index into the result.
    ASSERT_EQ(catalogue.size(), 28u);
    // Index 4 is the fifth row of the tab table in the first test, so the catalogue keeps that
    // order and puts the generated tabs in their places, not at the end.
    EXPECT_EQ(catalogue[4].first, "REJESTRY");
    // The same caption as from GeneratedRights, padding included, now under NAZWA in the section
    // named by the right.
    EXPECT_EQ(catalogue[4].second.ReadAsString("REJESTR_12", "NAZWA"), "K/KP/G     -> Kasa główna");
    EXPECT_EQ(catalogue[4].second.ReadAsString("REJESTR_12", "DOMYSLNIE"), "NOT");
    // PROGRAMY, at index 0, is a fixed tab and keeps its own rights beside the generated ones.
    EXPECT_EQ(catalogue[0].second.ReadAsString("DOZODOR", "RODZAJ"), "P");
    tr.Commit();
}

} // namespace
