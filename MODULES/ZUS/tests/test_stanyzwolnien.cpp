// The states of the sick-leave page worked out from what the page sees: the
// case and mode rules of numbering, testing, annulment and correction, the
// payer states that belong to the sendings page, the sending and document
// states of fixture rows; the ZUS label; the rights by unit kind.
#include "QelParamList.h"
#include "StanyZwolnien.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace qel;

namespace {

// Collects the names of the states that are on, so a test can compare the whole set at once. A
// state that is on unexpectedly then fails the comparison just as a missing one does, which single
// calls of Stan would not show.
std::set<std::string> Wlaczone(const StanyZwolnien& s)
{
    std::set<std::string> wynik;
    for (const auto& [nazwa, wartosc] : s.formy)
        if (wartosc)
            wynik.insert(nazwa);
    return wynik;
}

// A visit object with its stay, the doctor and the session's keys, showing
// a certificate of that visit.
WejscieStanowZwolnien BiezaceZwolnienie()
{
    // The visit keys 1 to 4 are repeated in the certificate below. Their equality is what makes it
    // the current certificate, so a key changed on one side alone switches BIEZACEZWOLNIENIE off
    // in every test built on this fixture.
    WejscieStanowZwolnien we;
    we.obiektWizyty = true;
    we.jestPobyt = true;
    we.lekarz = 7;
    we.pacjent = 1;
    we.pobyt = 2;
    we.zaklad = 3;
    we.wizyta = 4;
    we.zwolnienie.jest = true;
    we.zwolnienie.pacjent = 1;
    we.zwolnienie.pobyt = 2;
    we.zwolnienie.zaklad = 3;
    we.zwolnienie.wizyta = 4;
    // Mode "B" is the starting point of the fixtures; tests of mode "A" overwrite it. The case is
    // left unset here, so numbering, testing and annulment stay off until a test sets przypadek.
    we.zwolnienie.tryb = "B";
    return we;
}

// The certificate accepted by ZUS: its payer, last sending and document
// with the receipt.
WejscieStanowZwolnien WyslaneZwolnienie()
{
    WejscieStanowZwolnien we = BiezaceZwolnienie();
    we.zwolnienie.przypadek = 1;
    we.zwolnienie.saDaneWysylki = true;
    we.zwolnienie.wyslanoDoZus = true;
    // The "T" puts PLATNIKWPUE on and the payer switch off; with "D" and "N" the preparing test
    // gets AKTUALNOSCPLATNIKA instead. Both show on the sendings page only.
    we.platnik = {true, "P", "T"};
    // The last member is ostatnia, the source of OSTATNIAWYSYLKA; the "P" in the middle is a
    // status that counts as sent.
    we.wysylka = {true, "P", true};
    // With all four true the document gives JESTDOKUMENT, JESTKOPIA, PODPISANYDOKUMENT and
    // JESTUPP. Aggregate initialisation goes by position, so reordering the members of the struct
    // would silently change what these fixtures mean.
    we.dokument = {true, true, true, true};
    return we;
}

} // namespace

TEST(StanyZwolnien, NothingHoldsWithoutAVisitObjectOrCertificate)
{
    const StanyZwolnien s = StanyFormyZwolnien({});
    EXPECT_FALSE(s.wizytaDostepna);
    EXPECT_EQ(Wlaczone(s), std::set<std::string>{});
    // States that are off stay in the map with a false value instead of being left out. The size
    // therefore counts every known name, and a state added to or taken from the map has to change
    // this number as well.
    EXPECT_EQ(s.formy.size(), 27u);
}

TEST(StanyZwolnien, TheVisitIsAvailableOnlyForAVisitObjectWithACurrentStay)
{
    WejscieStanowZwolnien we;
    we.obiektWizyty = true;
    EXPECT_FALSE(StanyFormyZwolnien(we).wizytaDostepna);
    we.jestPobyt = true;
    EXPECT_TRUE(StanyFormyZwolnien(we).wizytaDostepna);
    // The stay remains set here, so the last check shows that it is not enough alone: both flags
    // have to be true, whichever was set first.
    we.obiektWizyty = false;
    EXPECT_FALSE(StanyFormyZwolnien(we).wizytaDostepna);
}

TEST(StanyZwolnien, ACertificateOfThisVisitIsCurrentOneOfAnotherIsNot)
{
    const WejscieStanowZwolnien biezace = BiezaceZwolnienie();
    EXPECT_EQ(Wlaczone(StanyFormyZwolnien(biezace)),
              (std::set<std::string>{"JESTLEKARZ", "JESTZWOLNIENIE", "BIEZACEZWOLNIENIE"}));
    // Pointers to members let one loop spoil each of the four keys in turn. For pacjent the
    // certificate holds 99 against 1 in the visit while the other three still match, and that
    // single difference must already end BIEZACEZWOLNIENIE.
    for (std::int64_t WejscieStanowZwolnien::Zwolnienie::*klucz :
         {&WejscieStanowZwolnien::Zwolnienie::pacjent, &WejscieStanowZwolnien::Zwolnienie::pobyt,
          &WejscieStanowZwolnien::Zwolnienie::zaklad, &WejscieStanowZwolnien::Zwolnienie::wizyta}) {
        // A fresh copy each round keeps the earlier 99 from adding up, so exactly one key differs
        // at a time.
        WejscieStanowZwolnien inne = biezace;
        inne.zwolnienie.*klucz = 99;
        EXPECT_EQ(Wlaczone(StanyFormyZwolnien(inne)), (std::set<std::string>{"JESTLEKARZ", "JESTZWOLNIENIE"}));
    }
}

TEST(StanyZwolnien, NumberingAndTestingFollowTheCaseAndTheMode)
{
    // Cases 2, 7 and 10 are in none of the three sets, so they are expected to be neither numbered
    // nor tested in either mode.
    const std::set<int> numeryB = {1, 3, 4, 5, 6, 11, 12, 13};
    const std::set<int> numeryA = {8, 9};
    // The union of the two numbering sets, applied whatever the mode. Mode "A" with case 1 thus
    // expects DOTESTOW on but DONUMEROW off, and mode "B" with case 8 expects the same.
    const std::set<int> testy = {1, 3, 4, 5, 6, 8, 9, 11, 12, 13};
    for (const char* tryb : {"A", "B"}) {
        for (int przypadek = 1; przypadek <= 13; ++przypadek) {
            SCOPED_TRACE(std::string(tryb) + " " + std::to_string(przypadek));
            WejscieStanowZwolnien we = BiezaceZwolnienie();
            we.zwolnienie.tryb = tryb;
            we.zwolnienie.przypadek = przypadek;
            const StanyZwolnien s = StanyFormyZwolnien(we);
            // The conversion to std::string is needed because comparing two const char pointers
            // would compare addresses, not letters.
            const bool alternatywny = std::string(tryb) == "A";
            EXPECT_EQ(s.Stan("DONUMEROW"), (alternatywny ? numeryA : numeryB).count(przypadek) == 1);
            EXPECT_EQ(s.Stan("DOTESTOW"), testy.count(przypadek) == 1);
            EXPECT_EQ(s.Stan("TRYBALTERNATYWNY"), alternatywny);
        }
    }
}

TEST(StanyZwolnien, AnnulmentAndCorrectionOfASentCertificateOrOfAnErroneousPaperOne)
{
    // One row stands for 13 checks, one for each case from 1 to 13. DOANULOWANIA and DOKOREKTY
    // share a single expected set, so a rule that parts the two needs a second set here.
    struct Wiersz {
        const char* tryb;
        bool platnicy, wyslano, daneWysylki;
        const char* bledy;
        std::set<int> przypadki;   // the cases for which both hold
    };
    const Wiersz tabela[] = {
        // Sent to ZUS: cases 1, 3, 4 of a current certificate.
        {"B", true, true, true, "", {1, 3, 4}},
        {"B", true, false, true, "", {}},
        {"B", false, true, true, "", {}},
        // Mode "A" is not annulled through its sendings ...
        {"A", true, true, true, "", {}},
        // ... but handed over as erroneous, without data of sendings, in every case.
        {"A", false, false, false, "T", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"A", false, false, true, "T", {}},
        {"A", false, false, false, "N", {}},
        {"B", false, false, false, "T", {}},
    };
    for (const Wiersz& w : tabela) {
        for (int przypadek = 1; przypadek <= 13; ++przypadek) {
            SCOPED_TRACE(std::string(w.tryb) + " " + std::to_string(w.platnicy) + std::to_string(w.wyslano) +
                         std::to_string(w.daneWysylki) + w.bledy + " " + std::to_string(przypadek));
            WejscieStanowZwolnien we = BiezaceZwolnienie();
            we.zwolnienie.tryb = w.tryb;
            we.zwolnienie.przypadek = przypadek;
            we.zwolnienie.wyslanoDoZus = w.wyslano;
            we.zwolnienie.saDaneWysylki = w.daneWysylki;
            we.zwolnienie.obslugaBledow = w.bledy;
            // Only the first member follows the row; status and switch stay at "D" and "N", so
            // that the payer's presence is the one thing about it that can change the result.
            we.platnik = {w.platnicy, "D", "N"};
            const StanyZwolnien s = StanyFormyZwolnien(we);
            // A case listed in the row expects both states on. In the first row case 3 is in {1,
            // 3, 4} and gives true, case 5 gives false; a row with an empty set expects false for
            // all 13.
            const bool oczekiwane = w.przypadki.count(przypadek) == 1;
            EXPECT_EQ(s.Stan("DOANULOWANIA"), oczekiwane);
            EXPECT_EQ(s.Stan("DOKOREKTY"), oczekiwane);
        }
    }
}

TEST(StanyZwolnien, TheAcceptedCertificateOnTheListAndOnTheSendingsPage)
{
    WejscieStanowZwolnien we = WyslaneZwolnienie();
    // Sixteen states: the three of a current certificate, those of the sending and its document,
    // and the four actions that case 1 in mode "B" allows once the certificate is with ZUS.
    // PLATNIKWPUE is left out because the page of sendings is not open yet.
    const std::set<std::string> naLiscie = {"JESTLEKARZ",    "JESTZWOLNIENIE", "BIEZACEZWOLNIENIE", "SADANEZUS",
                                            "SADANEWYSYLKI", "WYSLANODOZUS",   "WYSLANYDOZUS",      "OSTATNIAWYSYLKA",
                                            "JESTDOKUMENT",  "JESTKOPIA",      "PODPISANYDOKUMENT", "JESTUPP",
                                            "DONUMEROW",     "DOTESTOW",       "DOANULOWANIA",      "DOKOREKTY"};
    EXPECT_EQ(Wlaczone(StanyFormyZwolnien(we)), naLiscie);
    // The accepted payer is in PUE but its switch stays off.
    we.stronaWysylek = true;
    std::set<std::string> naStronie = naLiscie;
    naStronie.insert("PLATNIKWPUE");
    EXPECT_EQ(Wlaczone(StanyFormyZwolnien(we)), naStronie);
}

TEST(StanyZwolnien, APreparedSendingWithItsPayerSwitchOnTheSendingsPageOnly)
{
    WejscieStanowZwolnien we = BiezaceZwolnienie();
    we.zwolnienie.przypadek = 1;
    we.zwolnienie.saDaneWysylki = true;
    we.zwolnienie.saDoWyslania = true;
    we.zwolnienie.brakNumeracji = true;
    we.platnik = {true, "D", "N"};
    we.wysylka = {true, "D", false};
    we.dokument = {true, false, false, false};
    // DOANULOWANIA and DOKOREKTY are absent although the case is 1 and there is a payer with data
    // of sendings, because wyslanoDoZus is still false. Numbering and testing depend on case and
    // mode alone, so they are on already.
    const std::set<std::string> naLiscie = {"JESTLEKARZ",   "JESTZWOLNIENIE", "BIEZACEZWOLNIENIE", "SADANEZUS",
                                            "SADANEWYSYLKI", "SADOWYSLANIA",  "BRAKNUMERACJI",     "JESTDOKUMENT",
                                            "DONUMEROW",     "DOTESTOW"};
    EXPECT_EQ(Wlaczone(StanyFormyZwolnien(we)), naLiscie);
    // The input is otherwise the same, so the one state added below can come only from the page.
    we.stronaWysylek = true;
    std::set<std::string> naStronie = naLiscie;
    naStronie.insert("AKTUALNOSCPLATNIKA");
    EXPECT_EQ(Wlaczone(StanyFormyZwolnien(we)), naStronie);
    // Errors reported by ZUS, and the last sending.
    we.zwolnienie.saBledy = true;
    we.wysylka.ostatnia = true;
    // The set keeps growing from the previous check: the two new states come on top of
    // AKTUALNOSCPLATNIKA and replace nothing.
    naStronie.insert({"SABLEDY", "OSTATNIAWYSYLKA"});
    EXPECT_EQ(Wlaczone(StanyFormyZwolnien(we)), naStronie);
}

TEST(StanyZwolnien, ASendingCountsAsSentWhenAcceptedOrWarned)
{
    const std::pair<const char*, bool> tabela[] = {{"P", true}, {"O", true}, {"B", false}, {"D", false}, {"", false}};
    for (const auto& [status, wyslany] : tabela) {
        SCOPED_TRACE(status);
        WejscieStanowZwolnien we = BiezaceZwolnienie();
        // The sending exists in every row and is never the last one, which leaves the status as
        // the only thing that varies.
        we.wysylka = {true, status, false};
        EXPECT_EQ(StanyFormyZwolnien(we).Stan("WYSLANYDOZUS"), wyslany);
    }
}

TEST(StanyZwolnien, EditingTheSessionAndARunningExchange)
{
    WejscieStanowZwolnien we = BiezaceZwolnienie();
    we.edycja = true;
    we.zalogowany = true;
    we.wCzasieOperacji = true;
    we.wizytaAnulowana = true;
    // Mode "A" with "T" gives PRZEKAZANEDOBLEDOW, but the data of sendings set below keep
    // annulment and correction off, as in the sixth row of the annulment table.
    we.zwolnienie.tryb = "A";
    we.zwolnienie.obslugaBledow = "T";
    we.zwolnienie.saDaneWysylki = true;
    EXPECT_EQ(Wlaczone(StanyFormyZwolnien(we)),
              (std::set<std::string>{"ANULOWANAWIZYTA", "JESTLEKARZ", "JESTZWOLNIENIE", "BIEZACEZWOLNIENIE",
                                     "TRYBALTERNATYWNY", "EDIT", "ZALOGOWANY", "SADANEWYSYLKI", "PRZEKAZANEDOBLEDOW",
                                     "WCZASIEOPERACJI"}));
}

TEST(StanyZwolnien, TheZusLabelShowsTheSessionTimes)
{
    EXPECT_EQ(OpisPolaczeniaZUS(false, 0, 0, 0), "Brak połączenia z ZUS");
    // A TDateTime counts days with the time of day as its fraction, so a date plus a time is one
    // moment and the difference of two moments is a duration.
    const TDateTime start = EncodeDate(2026, 12, 19) + EncodeTime(10, 0, 0, 0);
    const TDateTime ostatnia = EncodeDate(2026, 12, 19) + EncodeTime(10, 20, 5, 0);
    const TDateTime teraz = EncodeDate(2026, 12, 19) + EncodeTime(11, 2, 3, 0);
    // The first figure runs from the start of the session, 11:02:03 less 10:00:00. The second runs
    // from the last activity, 11:02:03 less 10:20:05, which is 41 minutes 58 seconds.
    EXPECT_EQ(OpisPolaczeniaZUS(true, start, ostatnia, teraz), "Czas połączenia : 01:02:03, bezczynność : 00:41:58");
}

TEST(StanyZwolnien, RightsFollowTheUnitKindAndADoctorGetsTheVisitRight)
{
    struct Wiersz {
        const char* rodzaj;
        const char* grupa;
        const char* zakladka;
        const char* prawo;
        const char* typ;
    };
    // Kind and group act separately. Row "O" with "L" turns the starting DOZODORY, RECEPTY, P into
    // ODDZIALY, WIZYTY, O, while "O" with "P" keeps RECEPTY. The unknown kind "X" comes out with
    // the values of "G".
    const Wiersz tabela[] = {
        {"G", "P", "DOZODORY", "RECEPTY", "P"},    {"O", "P", "ODDZIALY", "RECEPTY", "O"},
        {"Z", "P", "ZUZUZED", "RECEPTY", "Z"},     {"I", "P", "IZBYPRZYJEC", "RECEPTY", "I"},
        {"G", "L", "DOZODORY", "WIZYTY", "P"},     {"O", "L", "ODDZIALY", "WIZYTY", "O"},
        {"X", "P", "DOZODORY", "RECEPTY", "P"},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(std::string(w.rodzaj) + w.grupa);
        // UprawnieniaZwolnien works on the list it is given, so each row needs a new one;
        // otherwise the rights of the row before would be the starting values.
        TQelParamList p;
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
        p.WriteAsString("USERRIGHTS", "PRAWO", "RECEPTY");
        p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");
        UprawnieniaZwolnien(p, w.rodzaj, w.grupa);
        EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), w.zakladka);
        EXPECT_EQ(p.ReadAsString("USERRIGHTS", "PRAWO"), w.prawo);
        EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), w.typ);
    }
}

TEST(StanyZwolnien, TheFilterCheckBoxNamesTheUnitKind)
{
    // Kind "Z" shares the wording of "G" here, although the rights table gives it a tab and a type
    // of its own.
    const std::pair<const char*, const char*> tabela[] = {{"G", "Tylko z bieżącego dozodoru"},
                                                          {"Z", "Tylko z bieżącego dozodoru"},
                                                          {"O", "Tylko z bieżącego oddziału"},
                                                          {"I", "Tylko z bieżącej izby przyjęć"},
                                                          {"", "Tylko z bieżącej jednostki"}};
    for (const auto& [rodzaj, podpis] : tabela)
        EXPECT_EQ(PodpisFiltraZwolnien(rodzaj), podpis) << rodzaj;
}
