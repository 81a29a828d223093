// The model vaccination schedule and the patient-card definitions on a
// database made by the updater's scripts: the refusals before post and
// delete, numbering of actions (also from two workstations), the clearing
// of an action whose kind changes and the calculated descriptions.
#include "dZlecenia.h"

#include "QelErrors.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace qel;

namespace {

class PlanyKart : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (501, 'Szczepienie WZW B', '99.55', 'WZW')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (502, 'Zabieg zmiany opatrunku')");
        dm_ = std::make_unique<TdmZlecenia>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    std::string Refusal(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }
    std::int64_t Count(const std::string& sql) { return Value(sql).AsInteger(); }
    std::int64_t NowaDefinicja(const std::string& nazwa = "Cukrzyca")
    {
        dm_->DefinicjeKartPacjentaAppend("D");
        dm_->DefinicjeKartPacjenta.FieldByName("NAZWA").SetAsString(nazwa);
        const std::int64_t klucz = dm_->DefinicjeKartPacjenta.FieldByName("KLUCZ").AsInteger();
        dm_->DefinicjeKartPacjentaZapisz();
        return klucz;
    }

    std::unique_ptr<TdmZlecenia> dm_;
};

struct ScheduleCase {
    const char* name;
    std::optional<int> procedura, rok, miesiac, dzien;
    const char* message;   // empty: stored
};

class PlanyKartHarmonogram : public PlanyKart, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(PlanyKartHarmonogram, ChecksBeforePostAndStoresZeroForMissingParts)
{
    const ScheduleCase& c = GetParam();
    dm_->HarmonogramSzczepienAppend();
    auto& h = dm_->HarmonogramSzczepien;
    EXPECT_EQ(h.FieldByName("TYP").AsString(), "D");
    EXPECT_EQ(h.FieldByName("AKTYWNE").AsString(), "T");
    const std::int64_t klucz = h.FieldByName("KLUCZ").AsInteger();
    EXPECT_GT(klucz, 0);
    auto set = [&](const char* f, const std::optional<int>& v) {
        if (v)
            h.FieldByName(f).SetAsInteger(*v);
    };
    set("PROCEDURA", c.procedura);
    set("ROK", c.rok);
    set("MIESIAC", c.miesiac);
    set("DZIEN", c.dzien);
    EXPECT_EQ(Refusal([&] { dm_->HarmonogramSzczepienZapisz(); }), c.message);
    if (*c.message) {
        EXPECT_EQ(h.State(), TDataSetState::dsInsert) << "the row stays in edit";
        EXPECT_EQ(Count("SELECT COUNT(*) FROM HARMONOGRAM_SZCZEPIEN"), 0);
        return;
    }
    EXPECT_EQ(Value("SELECT ROK FROM HARMONOGRAM_SZCZEPIEN WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(),
              c.rok.value_or(0));
    EXPECT_FALSE(Value("SELECT DZIEN FROM HARMONOGRAM_SZCZEPIEN WHERE KLUCZ = ?", {Variant(klucz)}).IsNull());
    EXPECT_EQ(Value("SELECT DZIEN FROM HARMONOGRAM_SZCZEPIEN WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(),
              c.dzien.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanyKartHarmonogram,
    ::testing::Values(ScheduleCase{"TwoMonthsStoredWithZeros", 501, 0, 2, 0, ""},
                      ScheduleCase{"OnlyMonthGivenOthersBecomeZero", 501, std::nullopt, 2, std::nullopt, ""},
                      ScheduleCase{"DaysOnly", 501, std::nullopt, std::nullopt, 42, ""},
                      ScheduleCase{"AllZeroRefused", 501, 0, 0, 0, "Brak danych o dacie szczepienia"},
                      ScheduleCase{"NegativeRefused", 501, -1, 0, -3, "Brak danych o dacie szczepienia"},
                      ScheduleCase{"NoAgeRefused", 501, std::nullopt, std::nullopt, std::nullopt,
                                   "Brak danych o dacie szczepienia"},
                      ScheduleCase{"NoProcedureRefused", std::nullopt, 0, 2, 0, "Brak danych procedury"},
                      ScheduleCase{"ProcedureZeroRefused", 0, 0, 2, 0, "Brak danych procedury"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanyKart, ScheduleOpensActiveRowsByAgeWithProcedureTexts)
{
    Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
         "VALUES (11, 'D', 501, 'T', 1, 0, 0)");
    Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
         "VALUES (12, 'D', 501, 'N', 0, 6, 0)");
    Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
         "VALUES (13, 'D', 501, 'T', 0, 2, 0)");
    auto keys = [&] {
        std::vector<std::int64_t> out;
        auto& h = dm_->HarmonogramSzczepien;
        for (h.First(); !h.Eof(); h.Next())
            out.push_back(h.FieldByName("KLUCZ").AsInteger());
        return out;
    };
    dm_->HarmonogramSzczepienOtworz(true);
    EXPECT_EQ(keys(), (std::vector<std::int64_t>{13, 11}));
    dm_->HarmonogramSzczepienOtworz(false);
    EXPECT_EQ(keys(), (std::vector<std::int64_t>{13, 12, 11}));
    auto& h = dm_->HarmonogramSzczepien;
    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(12)}));
    EXPECT_EQ(h.FieldByName("Nazwa").AsString(), "Szczepienie WZW B");
    EXPECT_EQ(h.FieldByName("MKPM").AsString(), "99.55");
    EXPECT_EQ(h.FieldByName("SYMBOL").AsString(), "WZW");
    EXPECT_EQ(h.FieldByName("OpisAktywne").AsString(), "N");
    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(11)}));
    EXPECT_EQ(h.FieldByName("OpisAktywne").AsString(), "");
}

TEST_F(PlanyKart, ScheduleRowUsedByAPatientsOrderIsKept)
{
    Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
         "VALUES (21, 'D', 501, 'T', 0, 2, 0)");
    Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
         "VALUES (22, 'D', 501, 'T', 0, 4, 0)");
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, PACJENT, INNYKLUCZ) VALUES (900, 'E', 'D', 1, 21)");
    // An order of another type pointing to the same key does not hold it.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, PACJENT, INNYKLUCZ) VALUES (901, 'B', 'D', 1, 22)");
    dm_->HarmonogramSzczepienOtworz(false);
    auto& h = dm_->HarmonogramSzczepien;
    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(21)}));
    EXPECT_EQ(Refusal([&] { dm_->HarmonogramSzczepienUsun(); }),
              "Pozycja harmonogramu jest używana w indywidualnym grafiku szczepień");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HARMONOGRAM_SZCZEPIEN"), 2);
    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(22)}));
    dm_->HarmonogramSzczepienUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HARMONOGRAM_SZCZEPIEN"), 1);
}

TEST_F(PlanyKart, DefinitionNeedsANameAndIsKeptWhileUsed)
{
    dm_->DefinicjeKartPacjentaAppend("D");
    EXPECT_EQ(dm_->DefinicjeKartPacjenta.FieldByName("TYP").AsString(), "D");
    EXPECT_EQ(Refusal([&] { dm_->DefinicjeKartPacjentaZapisz(); }), "Brak nazwy");
    dm_->DefinicjeKartPacjentaAnuluj();

    const std::int64_t zAkcjami = NowaDefinicja("Astma");
    const std::int64_t zKarta = NowaDefinicja("Cukrzyca");
    const std::int64_t wolna = NowaDefinicja("Nadciśnienie");
    Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, TYP) VALUES (?, 10, 'DB')", {Variant(zAkcjami)});
    Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DEFINICJA) VALUES (70, 1, 'D', ?)", {Variant(zKarta)});
    dm_->DefinicjeKartPacjentaOtworz("D");
    auto& d = dm_->DefinicjeKartPacjenta;
    std::vector<std::string> names;
    for (d.First(); !d.Eof(); d.Next())
        names.push_back(d.FieldByName("NAZWA").AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"Astma", "Cukrzyca", "Nadciśnienie"}));
    struct {
        std::int64_t klucz;
        const char* message;
    } const cases[] = {{zAkcjami, "Definicja posiada składniki"},
                       {zKarta, "Utworzono karty pacjenta według definicji"},
                       {wolna, ""}};
    for (const auto& c : cases) {
        ASSERT_TRUE(d.Locate("KLUCZ", {Variant(c.klucz)}));
        EXPECT_EQ(Refusal([&] { dm_->DefinicjeKartPacjentaUsun(); }), c.message) << c.klucz;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DEFINICJE_KART_PACJENTA"), 2);
}

TEST_F(PlanyKart, ActionsAreNumberedByTensAndFollowTheDefinition)
{
    const std::int64_t pierwsza = NowaDefinicja("Astma");
    const std::int64_t druga = NowaDefinicja("Cukrzyca");
    dm_->DefinicjeKartPacjentaOtworz("D");
    auto& d = dm_->DefinicjeKartPacjenta;
    ASSERT_TRUE(d.Locate("KLUCZ", {Variant(druga)}));
    auto& s = dm_->SklDefinicjiKartPacjenta;
    for (int expected : {10, 20}) {
        dm_->SklDefinicjiKartPacjentaAppend();
        EXPECT_EQ(s.FieldByName("LP").AsInteger(), expected);
        EXPECT_EQ(s.FieldByName("DEFINICJA").AsInteger(), druga);
        EXPECT_EQ(s.FieldByName("TYP").AsString(), "DB");
        dm_->SklDefinicjiKartPacjentaZapisz();
    }
    // Moving to the other definition shows its own (no) actions.
    ASSERT_TRUE(d.Locate("KLUCZ", {Variant(pierwsza)}));
    EXPECT_TRUE(s.IsEmpty());
    dm_->SklDefinicjiKartPacjentaAppend();
    EXPECT_EQ(s.FieldByName("LP").AsInteger(), 10);
    dm_->SklDefinicjiKartPacjentaAnuluj();
    ASSERT_TRUE(d.Locate("KLUCZ", {Variant(druga)}));
    EXPECT_EQ(s.RecordCount(), 2);
}

TEST_F(PlanyKart, TwoWorkstationsCannotStoreOneActionNumberTwice)
{
    const std::int64_t def = NowaDefinicja();
    dm_->DefinicjeKartPacjentaOtworz("D");
    auto otherConnection = db_->OpenAnother();
    TdmSystem otherSystem(*otherConnection, {});
    TdmZlecenia b(otherSystem);
    b.DefinicjeKartPacjentaOtworz("D");
    dm_->SklDefinicjiKartPacjentaAppend();
    b.SklDefinicjiKartPacjentaAppend();
    b.SklDefinicjiKartPacjenta.FieldByName("NAZWA").SetAsString("Kontrola");
    EXPECT_EQ(b.SklDefinicjiKartPacjenta.FieldByName("LP").AsInteger(), 10);
    dm_->SklDefinicjiKartPacjentaZapisz();
    const std::string message = Refusal([&] { b.SklDefinicjiKartPacjentaZapisz(); });
    EXPECT_NE(message.find("zapisał już inny użytkownik"), std::string::npos) << message;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKL_DEFINICJI_KARTYPAC WHERE DEFINICJA = " + std::to_string(def)), 1);
    // The loser's typed action waits in edit under the next number.
    EXPECT_EQ(b.SklDefinicjiKartPacjenta.State(), TDataSetState::dsInsert);
    EXPECT_EQ(b.SklDefinicjiKartPacjenta.FieldByName("LP").AsInteger(), 20);
    EXPECT_EQ(b.SklDefinicjiKartPacjenta.FieldByName("NAZWA").AsString(), "Kontrola");
    b.SklDefinicjiKartPacjentaZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKL_DEFINICJI_KARTYPAC WHERE DEFINICJA = " + std::to_string(def) +
                    " AND LP = 20 AND NAZWA = 'Kontrola'"),
              1);
}

struct ActionCase {
    const char* name;
    const char* typ;
    int procedura;
    const char* laboratorium;
    const char* message;
};

class PlanyKartDzialanie : public PlanyKart, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(PlanyKartDzialanie, WhatEachKindNeeds)
{
    const ActionCase& c = GetParam();
    NowaDefinicja();
    dm_->SklDefinicjiKartPacjentaAppend();
    auto& s = dm_->SklDefinicjiKartPacjenta;
    s.FieldByName("TYP").SetAsString(c.typ);
    if (c.procedura)
        s.FieldByName("PROCEDURA").SetAsInteger(c.procedura);
    if (*c.laboratorium)
        s.FieldByName("LABORATORIUM").SetAsString(c.laboratorium);
    EXPECT_EQ(Refusal([&] { dm_->SklDefinicjiKartPacjentaZapisz(); }), c.message);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKL_DEFINICJI_KARTYPAC"), *c.message ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanyKartDzialanie,
    ::testing::Values(ActionCase{"ExaminationAlone", "DB", 0, "", ""},
                      ActionCase{"OtherAlone", "DI", 0, "", ""},
                      ActionCase{"ProcedureKindWithoutProcedure", "DA", 0, "", "Brak procedury do realizacji"},
                      ActionCase{"DiagnosticsWithoutProcedure", "DG", 0, "", "Brak procedury do realizacji"},
                      ActionCase{"ProcedureKindWithProcedure", "DA", 502, "", ""},
                      ActionCase{"LaboratoryWithoutTests", "DL", 0, "", "Nie podano żadnego badania laboratoryjnego"},
                      ActionCase{"LaboratoryWithTests", "DL", 0, "[MORF]\nCale:MORF=1\n", ""},
                      ActionCase{"NoKind", "", 0, "", "Brak typu działania"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanyKart, ChangingTheKindClearsWhatTheOldKindNeeded)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (31, 'Poradnia diabetologiczna')");
    NowaDefinicja();
    dm_->SklDefinicjiKartPacjentaAppend();
    auto& s = dm_->SklDefinicjiKartPacjenta;
    s.FieldByName("TYP").SetAsString("DA");
    s.FieldByName("PROCEDURA").SetAsInteger(502);
    s.FieldByName("DOZODOR").SetAsInteger(31);
    s.FieldByName("TYPWIZYTY").SetAsString("K");
    EXPECT_EQ(s.FieldByName("OpisTypu").AsString(), "Zabieg");
    EXPECT_EQ(s.FieldByName("OpisProcedury").AsString(), "Zabieg zmiany opatrunku");
    EXPECT_EQ(s.FieldByName("OpisDozodoru").AsString(), "Poradnia diabetologiczna");
    dm_->SklDefinicjiKartPacjentaZapisz();
    s.Edit();
    s.FieldByName("TYP").SetAsString("DL");
    for (const char* f : {"PROCEDURA", "DOZODOR", "TYPWIZYTY", "LABORATORIUM"})
        EXPECT_TRUE(s.FieldByName(f).IsNull()) << f;
    EXPECT_EQ(s.FieldByName("OpisTypu").AsString(), "Laboratorium");
    EXPECT_EQ(s.FieldByName("OpisProcedury").AsString(), "") << "no laboratory module bound";
    EXPECT_EQ(Refusal([&] { dm_->SklDefinicjiKartPacjentaZapisz(); }), "Nie podano żadnego badania laboratoryjnego");
}

TEST_F(PlanyKart, ActionUsedOnACardIsKept)
{
    const std::int64_t def = NowaDefinicja();
    for (int i = 0; i < 2; ++i) {
        dm_->SklDefinicjiKartPacjentaAppend();
        dm_->SklDefinicjiKartPacjentaZapisz();
    }
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DEFINICJA, LP) VALUES (70, 'DB', 1, ?, 10)",
         {Variant(def)});
    auto& s = dm_->SklDefinicjiKartPacjenta;
    ASSERT_TRUE(s.Locate("LP", {Variant(10)}));
    EXPECT_EQ(Refusal([&] { dm_->SklDefinicjiKartPacjentaUsun(); }),
              "Opis działania jest wykorzystywany w kartach pacjenta");
    ASSERT_TRUE(s.Locate("LP", {Variant(20)}));
    dm_->SklDefinicjiKartPacjentaUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKL_DEFINICJI_KARTYPAC"), 1);
}

} // namespace
