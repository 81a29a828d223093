// The declaration routines that need no database: age groups, NFZ state
// texts, the problems of a verification reply, the faulty and newborn flags
// and the list conditions as SQL text with bound values.
#include "dDeklaracjeNFZ.h"

#include "QelDateTime.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qel;

namespace {

struct AgeCase {
    const char* name;
    int lata, miesiace;
    const char* jednostka;
    int numer;
    const char* opis;
    int od, do_;
};

TEST(DeklaracjeTabele, AgeGroups)
{
    const AgeCase cases[] = {
        {"six", 6, 73, "L", 1, "Do 6 lat", 0, 6},
        {"seven", 7, 85, "L", 2, "Od 7 lat     do 18 lat", 6, 18},
        {"eighteen", 18, 217, "L", 2, "Od 7 lat     do 18 lat", 6, 18},
        {"nineteen", 19, 229, "L", 3, "Od 19 lat     do 40 lat", 18, 40},
        {"sixtyFive", 65, 781, "L", 4, "Od 41 lat     do 65 lat", 40, 65},
        {"sixtySix", 66, 793, "L", 5, "Od 66 lat", 65, -100},
        {"fiveMonths", 0, 6, "M", 1, "Do 6 m-cy", 0, 6},
        {"sevenMonths", 0, 7, "M", 2, "Od 7 m-cy     do 18 lat", 6, 18},
        {"unknownUnit", 3, 40, "X", 6, "", 0, 0},
    };
    for (const AgeCase& c : cases) {
        const GrupaWiekowaDeklaracji g = WyznaczGrupeWiekowa(c.lata, c.miesiace, 6, c.jednostka, 18, 40, 65);
        EXPECT_EQ(g.Numer, c.numer) << c.name;
        EXPECT_EQ(g.Opis, c.opis) << c.name;
        EXPECT_EQ(g.Od, c.od) << c.name;
        EXPECT_EQ(g.Do, c.do_) << c.name;
    }
    // Without upper limits the last group used is open.
    EXPECT_EQ(WyznaczGrupeWiekowa(30, 0, 6, "L", 0, 0, 0).Opis, "Od 7 lat");
    EXPECT_EQ(WyznaczGrupeWiekowa(30, 0, 6, "L", 0, 0, 0).Do, -100);
}

TEST(DeklaracjeTabele, StateTextPerLastMessage)
{
    const TDateTime d = EncodeDate(2024, 3, 5);
    const std::pair<const char*, const char*> cases[] = {
        {"", "Deklaracja nie była wysyłana do NFZ"},
        {"WD", "Deklaracja wysłana do NFZ dnia 05.03.2024"},
        {"PD", "Deklaracja wysłana do NFZ i potwierdzona dnia 05.03.2024"},
        {"WRD", "Deklaracja zweryfikowana dnia 05.03.2024"},
        {"RD", "Deklaracja rozliczona z dniem 05.03.2024"},
        {"UD", "Deklaracja wczytana z Pakietu dnia 05.03.2024"},
        {"XX", ""},
    };
    for (const auto& [kod, text] : cases)
        EXPECT_EQ(OpisStatusuNFZDeklaracji(kod, d, "dd.mm.yyyy"), text) << kod;
}

TEST(DeklaracjeTabele, ProblemsOfAVerificationReply)
{
    const std::string ordered =
        "<nfz:potw xmlns:nfz=\"http://xml.nfz.pl/dekl\"><nfz:dekl>"
        "<nfz:problem-dekl kod=\"2335\" opis=\"Pacjent ma inną deklarację\"/>"
        "<nfz:problem-dekl kod=\"1007\" opis=\"Błędny PESEL\" dod-wyjasnienia=\"sprawdź\"/></nfz:dekl></nfz:potw>";
    const std::string reordered =
        "<nfz:potw xmlns:nfz=\"http://xml.nfz.pl/dekl\"><nfz:dekl>"
        "<nfz:problem-dekl opis=\"Pacjent ma inną deklarację\" kod=\"2335\"/>"
        "<nfz:problem-dekl dod-wyjasnienia=\"sprawdź\" opis=\"Błędny PESEL\" kod=\"1007\"/></nfz:dekl></nfz:potw>";
    const std::string expected =
        "Kod: 2335, Opis: Pacjent ma inną deklarację, Kod: 1007, Opis: Błędny PESEL, Dod.wyj.: sprawdź";
    EXPECT_EQ(ProblemyNFZDeklaracji(ordered), expected);
    EXPECT_EQ(ProblemyNFZDeklaracji(reordered), expected);
    // An element of another namespace is not the payer's problem.
    EXPECT_EQ(ProblemyNFZDeklaracji("<nfz:a xmlns:nfz=\"http://n\" xmlns:x=\"http://x\">"
                                    "<x:problem-dekl kod=\"1\"/></nfz:a>"),
              "");
    // A reply that does not parse gives our note and raises nothing.
    EXPECT_EQ(ProblemyNFZDeklaracji("<nfz:problem-dekl kod=\"1\" opis=\"x\""), "Nie można odczytać odpowiedzi NFZ");
    EXPECT_EQ(ProblemyNFZDeklaracji(""), "");
}

TEST(DeklaracjeTabele, FaultyPeriodAndNewborn)
{
    const TDateTime d = EncodeDate(2024, 6, 1);
    EXPECT_TRUE(OkresDeklaracjiBledny(d, d));
    EXPECT_TRUE(OkresDeklaracjiBledny(d + 1, d));
    EXPECT_FALSE(OkresDeklaracjiBledny(d, d + 1));
    EXPECT_FALSE(OkresDeklaracjiBledny(d, 0)) << "open";
    EXPECT_TRUE(NoworodekDeklaracji(d - 180, d));
    EXPECT_FALSE(NoworodekDeklaracji(d - 181, d));
    EXPECT_FALSE(NoworodekDeklaracji(0, d));
}

TEST(DeklaracjeTabele, ListConditionsAreTextWithBoundValues)
{
    const TDateTime day = EncodeDate(2024, 5, 1);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Variant>> fields;
        const char* where;
        std::vector<Variant> params;
    };
    const Case cases[] = {
        {"none", {}, "", {}},
        {"patientAndList",
         {{"Pacjent", Variant(7)}, {"TypListyDeklaracji", Variant(3)}},
         "D.pacjent = ? AND D.lista = ?",
         {Variant(7), Variant("O")}},
        {"flags",
         {{"Lekarze", Variant(true)}, {"HIV", Variant(true)}},
         "D.lista IN (?, ?)",
         {Variant("L"), Variant("H")}},
        {"school",
         {{"TypListyDeklaracji", Variant(4)}, {"Szkola_regon", Variant("' OR 1=1 --")}},
         "D.lista = ? AND D.szkola_regon = ?",
         {Variant("S"), Variant("' OR 1=1 --")}},
        {"errorCodes",
         {{"UwzgledniajBledyNFZ", Variant(true)}, {"ListaBledowNFZ", Variant("1002;x')")}},
         "(POSITION(? IN COALESCE(D.bledy_nfz, '')) > 0 OR POSITION(? IN COALESCE(P.bledy_nfz, '')) > 0 OR "
         "POSITION(? IN COALESCE(D.bledy_nfz, '')) > 0 OR POSITION(? IN COALESCE(P.bledy_nfz, '')) > 0)",
         {Variant("1002"), Variant("1002"), Variant("x')"), Variant("x')")}},
        {"installation",
         {{"InstalacjaNFZ", Variant(2)}},
         "(Z.instalacja_nfz = ? OR Z.instalacja_nfz IS NULL OR Z.instalacja_nfz = 0)",
         {Variant(2)}},
    };
    for (const Case& c : cases) {
        TQelOpenDataObject w;
        for (const auto& [name, value] : c.fields)
            w.FieldByName(name).SetValue(value);
        const DeclarationCondition r = WarunekWykazuDeklaracji(w, day);
        EXPECT_EQ(r.Where, c.where) << c.name;
        ASSERT_EQ(r.Params.size(), c.params.size()) << c.name;
        for (std::size_t i = 0; i < c.params.size(); ++i)
            EXPECT_EQ(r.Params[i].AsString(), c.params[i].AsString()) << c.name << " " << i;
        EXPECT_EQ(static_cast<std::size_t>(std::count(r.Where.begin(), r.Where.end(), '?')), r.Params.size())
            << c.name;
    }
}

TEST(DeklaracjeTabele, OrderOnlyFromKnownColumns)
{
    EXPECT_EQ(KolejnoscWykazuDeklaracji("nazwisko, Imie DESC, OSOBYNAZWISKO", "D"),
              "D.NAZWISKO, D.IMIE DESC, OSOBYNAZWISKO");
    EXPECT_EQ(KolejnoscWykazuDeklaracji("", "D"), "");
    EXPECT_THROW(KolejnoscWykazuDeklaracji("nazwisko; DELETE FROM Pacjenci", "D"), Error);
    EXPECT_THROW(KolejnoscWykazuDeklaracji("(SELECT 1 FROM RDB$DATABASE)", "D"), Error);
}

} // namespace

namespace {

// Reported to NFZ only for the four statuses themselves, not for a part of
// one; what deleting takes follows the status and the erroneous flag.
TEST(DeklaracjeTabele, ReportedStatusesAndTheDeleteRule)
{
    struct Case {
        const char* status;
        bool przekazana;
        UsuwanieDeklaracji zwykla, bledna;
    };
    using U = UsuwanieDeklaracji;
    const Case cases[] = {
        {"", false, U::Pytanie, U::Pytanie},
        {"UD", false, U::Pytanie, U::Pytanie},
        {"WD", true, U::Odmowa, U::PytanieBledna},
        {"PD", true, U::Odmowa, U::PytanieBledna},
        {"WRD", true, U::Odmowa, U::PytanieBledna},
        {"RD", true, U::Odmowa, U::PytanieBledna},
        {"D", false, U::Odmowa, U::PytanieBledna},
        {"R", false, U::Odmowa, U::PytanieBledna},
        {"W", false, U::Odmowa, U::PytanieBledna},
        {"WD;PD", false, U::Odmowa, U::PytanieBledna},
        {"BD", false, U::Odmowa, U::PytanieBledna},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(DeklaracjaPrzekazanaDoNFZ(c.status), c.przekazana);
        EXPECT_EQ(ZasadaUsuwaniaDeklaracji(c.status, false), c.zwykla);
        EXPECT_EQ(ZasadaUsuwaniaDeklaracji(c.status, true), c.bledna);
    }
}

} // namespace
