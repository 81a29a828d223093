// The ward on the hospital visit object, on a database made by the
// updater's scripts with a scripted question responder: the ward stay
// opened with its examination, the procedures, observations and nurse
// entries within the ward stay's days, and the order an edited procedure
// carried out.
#include "oSzpitala.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::At;

namespace {

// These two texts are the expected refusals, compared whole with the message of the thrown error.
// The first also opens the question asked about a procedure, where "Czy tak ma zostać ?" follows
// it on a new line.
const char *const kPrzedPrzyjeciem =
    "Data wykonania wcześniejsza od daty przyjęcia na oddział";
const char *const kPoWypisie = "Data wykonania późniejsza od wypisu z oddziału";

// The stay 800 in hospital from 1 March 2026 8:00, on the ward 42 (form set
// 3) from 9:00 with the ward doctor 7; now is 5 March 10:00.
class Oddzial : public qel::test::RegisterDatabaseTest {
protected:
  // The base SetUp comes first, since Exec and system_ come from the base class. The stay is
  // admitted to the unit 40 and the ward row names 42, so a 42 in an expected record cannot have
  // come from the stay's ZGL_ZAKLAD.
  void SetUp() override {
    RegisterDatabaseTest::SetUp();
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (1, "
         "'Kowalski', 'Jan', '80010112357', "
         "'M')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, ZESTAW) VALUES (42, "
         "'Oddział wewnętrzny', 'O', 3)");
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA, GLOWNA) VALUES (601, "
         "'OP', 'Operacja', 'G')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, "
         "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (800, "
         "1, 'S', 40, ?, 'P')",
         {Variant::FromDateTime(At(2026, 3, 1, 8))});
    Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, "
         "PRZ_DATA) VALUES (1, 800, 1, 'O', ?)",
         {Variant::FromDateTime(At(2026, 3, 1, 8))});
    // The ward row starts an hour after the hospital stay, so a test can tell which of the two a
    // date was taken from: 8:00 is the hospital, 9:00 the ward.
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, PRZ_DATA, LEKARZ) "
         "VALUES (800, 1, 42, ?, 7)",
         {Variant::FromDateTime(At(2026, 3, 1, 9))});
    KontekstWizyty k;
    k.Variables = &variables_;
    // A fixed clock makes the default dates exact: where no discharge comes earlier, a new
    // procedure is expected at 5 March 10:00.
    k.Zegar = [] { return At(2026, 3, 5, 10); };
    obj_ = std::make_unique<TobjSzpitala>(*system_, k);
    obj_->SetState("ODDZIAL");
    obj_->FieldByName("OddzialSzpitala").SetAsInteger(42);
    // The user 5 differs from the ward doctor 7, so a 7 in OSOBA or WYK_OSOBA shows that the
    // doctor was written and not the user.
    obj_->UserKey = 5;
    // The examination, the observations and the nurse entries each get a module of their own, so
    // an open record of one kind does not share a dataset with another. The object owns all three.
    obj_->UstawBadanie(std::make_unique<TdmHistoria>(*system_));
    obj_->dmObserwacje = std::make_unique<TdmHistoria>(*system_);
    obj_->dmPielegniarka = std::make_unique<TdmHistoria>(*system_);
  }
  // Tests leave their scripted responder installed, so it is removed here, also after a failed
  // test. The object goes before the base TearDown because it was built on system_.
  void TearDown() override {
    SetUserInteraction(nullptr);
    obj_.reset();
    RegisterDatabaseTest::TearDown();
  }
  // The update needs no WHERE because the fixture has a single ward row. A stay opened earlier has
  // to be opened again after this call, as the tests do.
  void Wypis(TDateTime wypis) {
    Exec("UPDATE RUCHODDZIALOWY SET WYP_DATA = ?",
         {Variant::FromDateTime(wypis)});
  }
  std::int64_t Count(const std::string &sql) { return Value(sql).AsInteger(); }

  // Declared before obj_, which receives its address: members are destroyed in reverse order, so
  // the list outlives the object.
  TQelParamList variables_;
  std::unique_ptr<TobjSzpitala> obj_;
};

// The second opening must find the examination made by the first, so the count stays at 1. A ward
// examination is the row of type B without a PROCEDURA; procedures are of type B too, but have
// one.
TEST_F(Oddzial, TheWardExaminationIsMadeOnTheFirstOpeningOnly) {
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE TYP = 'B' AND RODZAJ "
                    "= 'B' AND PROCEDURA IS NULL"),
              1);
    TQelClientDataSet &b = obj_->dmBadanie()->Historia;
    std::string badanie;
    for (const char *pole :
         {"PACJENT", "POBYT", "WIZYTA", "ZAKLAD", "ILOSC", "ZESTAW", "OSOBA"})
      badanie += TrimmedText(b, pole) + "|";
    // The form set 3 is the ward's ZESTAW. The last field is empty: OSOBA stays blank even though
    // the ward row has the doctor 7.
    EXPECT_EQ(badanie, "1|800|1|42|1|3||");
    EXPECT_EQ(FieldDate(b, "DATA"), At(2026, 3, 1, 9));
    EXPECT_EQ(obj_->FieldByName("WSzpitaluOd").AsDateTime(), At(2026, 3, 1, 8));
    EXPECT_EQ(obj_->FieldByName("NaOddzialeOd").AsDateTime(),
              At(2026, 3, 1, 9));
    // A ward row without WYP_DATA gives 0 here, meaning no discharge yet.
    EXPECT_EQ(obj_->FieldByName("NaOddzialeDo").AsDateTime(), 0);
    EXPECT_EQ(obj_->LekarzOddzialu, 7);
  }
}

TEST_F(Oddzial, ANurseOpeningTheStayLeavesTheWardDoctor) {
  // 99 occurs in no row, so finding it after the opening proves that the last argument, true for a
  // nurse, kept the ward row's 7 from being taken over.
  obj_->LekarzOddzialu = 99;
  obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, true);
  EXPECT_EQ(obj_->LekarzOddzialu, 99);
  EXPECT_EQ(obj_->FieldByName("PoczatekPobytu").AsDateTime(),
            At(2026, 3, 1, 9));
  // With no discharge the end of the stay is the clock's present moment.
  EXPECT_EQ(obj_->FieldByName("KoniecPobytu").AsDateTime(), At(2026, 3, 5, 10));
}

// Procedure 601 is marked 'G' in the dictionary, yet only the first one saved in the stay gets it:
// "G|" is a G, then a blank. The date is the earlier of now and the discharge, so a discharge on 4
// March 12:00 wins over 5 March 10:00.
TEST_F(Oddzial, AProcedureIsDatedNowOrAtTheWardDischargeAndIsMainOnlyOnce) {
  struct Przypadek {
    const char *nazwa;
    TDateTime wypis;
    TDateTime data;
    // GLOWNA of the first and of the second procedure.
    std::string glowne;
  };
  for (const Przypadek &p :
       {Przypadek{"on the ward", 0, At(2026, 3, 5, 10), "G|"},
        Przypadek{"discharged before now", At(2026, 3, 4, 12),
                  At(2026, 3, 4, 12), "G|"}}) {
    SCOPED_TRACE(p.nazwa);
    // Without this the main procedure of the previous case would remain and the first one here
    // would no longer get its G. The examination, which has no PROCEDURA, stays.
    Exec("DELETE FROM HISTORIA WHERE PROCEDURA IS NOT NULL");
    Exec("UPDATE RUCHODDZIALOWY SET WYP_DATA = ?",
         {p.wypis ? Variant::FromDateTime(p.wypis) : Variant()});
    obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
    std::string glowne;
    for (int i = 0; i < 2; ++i) {
      obj_->UtworzProcedureOddzialu(601, 1);
      TQelClientDataSet &h = obj_->dmHistoria().Historia;
      EXPECT_EQ(FieldDate(h, "DATA"), p.data);
      EXPECT_EQ(TrimmedText(h, "OSOBA") + "|" + TrimmedText(h, "WIZYTA") + "|" +
                    TrimmedText(h, "ZAKLAD"),
                "7|1|42");
      glowne += (i ? "|" : "") + TrimmedText(h, "GLOWNA");
      // Saved within the loop, so that the second procedure is created when a main one is already
      // stored.
      obj_->ZapiszProcedureOddzialu();
    }
    EXPECT_EQ(glowne, p.glowne);
  }
}

// The limits are whole days: with the discharge on 4 March 12:00 an observation at 20:00 that day
// is saved, while 5 March 8:00 is refused. Only a procedure dated before the admission leads to a
// question; the other kinds are refused at once, and so is a procedure after the discharge.
TEST_F(Oddzial, DatesOutsideTheWardStay) {
  const std::string pytanie =
      std::string(kPrzedPrzyjeciem) + "\n\rCzy tak ma zostać ?";
  struct Przypadek {
    const char *nazwa;
    const char *rodzaj; // "B" procedure, "S" observation, "C" nurse entry
    TDateTime data;
    // Answers handed out by the scripted responder, true for Yes. An empty list goes with the
    // cases where no question may be asked.
    std::vector<bool> odpowiedzi;
    std::string wynik; // "saved", "" stopped silently, or the refusal
    std::vector<std::string> pytania;
  };
  const std::vector<Przypadek> przypadki = {
      {"a procedure the day before, Yes",
       "B",
       At(2026, 2, 28, 12),
       {true},
       "saved",
       {pytanie}},
      {"a procedure the day before, No",
       "B",
       At(2026, 2, 28, 12),
       {false},
       "",
       {pytanie}},
      {"a procedure after the discharge day",
       "B",
       At(2026, 3, 5, 8),
       {},
       kPoWypisie,
       {}},
      {"an observation the day before",
       "S",
       At(2026, 2, 28, 12),
       {},
       kPrzedPrzyjeciem,
       {}},
      {"a nurse entry after the discharge day",
       "C",
       At(2026, 3, 5, 8),
       {},
       kPoWypisie,
       {}},
      {"an observation on the discharge day",
       "S",
       At(2026, 3, 4, 20),
       {},
       "saved",
       {}},
  };
  Wypis(At(2026, 3, 4, 12));
  for (const Przypadek &p : przypadki) {
    SCOPED_TRACE(p.nazwa);
    // IS DISTINCT FROM also removes rows whose TYP is null, which a plain <> would leave. What
    // remains is the ward examination.
    Exec("DELETE FROM HISTORIA WHERE PROCEDURA IS NOT NULL OR TYP IS DISTINCT "
         "FROM 'B'");
    obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
    const std::string r = p.rodzaj;
    TdmHistoria &modul = r == "B"   ? obj_->dmHistoria()
                         : r == "S" ? *obj_->dmObserwacje
                                    : *obj_->dmPielegniarka;
    if (r == "B")
      obj_->UtworzProcedureOddzialu(601, 1);
    else if (r == "S")
      obj_->UtworzObserwacjeOddzialu();
    else
      obj_->UtworzPielegniarkeOddzialu();
    // Replaces the date set at creation, so the check on saving meets the date of the case.
    modul.Historia.FieldByName("DATA").SetAsDateTime(p.data);
    auto pytania = std::make_shared<ScriptedInteraction>(p.odpowiedzi);
    SetUserInteraction(pytania);
    std::string wynik = "saved";
    try {
      if (r == "B")
        obj_->ZapiszProcedureOddzialu();
      else if (r == "S")
        obj_->ZapiszObserwacjeOddzialu();
      else
        obj_->ZapiszPielegniarkeOddzialu();
    } catch (const SilentAbort &) {
      // A No ends the save with this exception and not with a normal return, so "saved" is left in
      // place only when the save ran to its end.
      wynik = "";
    } catch (const Error &e) {
      wynik = e.what();
    }
    EXPECT_EQ(wynik, p.wynik);
    EXPECT_EQ(pytania->questions, p.pytania);
    // Procedures are counted by PROCEDURA because the examination also has the type and kind B.
    // Observations and nurse entries carry their own letter in both columns.
    EXPECT_EQ(Count(r == "B" ? std::string("SELECT COUNT(*) FROM HISTORIA "
                                           "WHERE PROCEDURA IS NOT NULL")
                             : "SELECT COUNT(*) FROM HISTORIA WHERE TYP = '" +
                                   r + "' AND RODZAJ = '" + r + "'"),
              p.wynik == "saved" ? 1 : 0);
    // Clears what a refused save left pending in the module before the next case creates a record
    // there.
    modul.HistoriaAnuluj();
  }
}

// The hosting action asks in its check step and writes in its transaction
// without asking; a write part whose date the check step did not let pass is
// refused there, unasked, and writes nothing.
TEST_F(Oddzial, TheProcedureDateIsAskedBeforeTheWriteTransaction) {
  const std::string pytanie =
      std::string(kPrzedPrzyjeciem) + "\n\rCzy tak ma zostać ?";
  struct Przypadek {
    const char *nazwa;
    bool krokSprawdzenia;
    std::string wynik;
    std::vector<std::string> pytania;
  };
  const std::vector<Przypadek> przypadki = {
      {"checked and answered Yes", true, "saved", {pytanie}},
      {"the check step skipped", false, kPrzedPrzyjeciem, {}},
  };
  for (const Przypadek &p : przypadki) {
    SCOPED_TRACE(p.nazwa);
    Exec("DELETE FROM HISTORIA WHERE PROCEDURA IS NOT NULL");
    obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
    obj_->UtworzProcedureOddzialu(601, 1);
    TQelClientDataSet &h = obj_->dmHistoria().Historia;
    h.FieldByName("DATA").SetAsDateTime(At(2026, 2, 28, 12));
    auto pytania = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(pytania);
    std::string wynik = "saved";
    try {
      if (p.krokSprawdzenia)
        obj_->SprawdzProcedureOddzialu();
      // Taken after the check step and before the transaction: 1 when the check asked. The write
      // must leave it unchanged, which shows that no question is put while the transaction is
      // open.
      const std::size_t przedTransakcja = pytania->questions.size();
      work_ = std::make_unique<Transaction>(db_->Db());
      obj_->ZapiszSprawdzonaProcedureOddzialu();
      EXPECT_EQ(pytania->questions.size(), przedTransakcja);
      work_->Commit();
    } catch (const Error &e) {
      wynik = e.what();
    }
    // Stands outside the try because a refusal skips the Commit. The transaction has to be gone on
    // both paths before the rows are counted.
    work_.reset();
    EXPECT_EQ(wynik, p.wynik);
    EXPECT_EQ(pytania->questions, p.pytania);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE PROCEDURA IS NOT NULL"),
              p.wynik == "saved" ? 1 : 0);
    obj_->dmHistoria().HistoriaAnuluj();
  }
}

// The first save of a new procedure leaves the order untouched, even with ZLECENIE set. Only
// saving it again after an edit writes the doctor and the date into the order.
TEST_F(Oddzial, AnEditedProcedureWithAnOrderMarksTheOrderCarriedOut) {
  Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, DATA) VALUES "
       "(950, 1, 'L', 'D', 800, ?)",
       {Variant::FromDateTime(At(2026, 3, 2, 8))});
  obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
  obj_->UtworzProcedureOddzialu(601, 1);
  TQelClientDataSet &h = obj_->dmHistoria().Historia;
  h.FieldByName("ZLECENIE").SetAsInteger(950);
  obj_->ZapiszProcedureOddzialu();
  // Joining a null with || gives null in SQL, so each column is turned into '-' first and an
  // unmarked order reads "-|-".
  const std::string wykonanie =
      "SELECT COALESCE(CAST(WYK_OSOBA AS VARCHAR(10)), '-') || '|' || "
      "COALESCE(CAST(WYK_DATA AS VARCHAR(30)), '-') FROM ZLECENIA WHERE KLUCZ "
      "= 950";
  EXPECT_EQ(Value(wykonanie).AsString(), "-|-");
  h.Edit();
  h.FieldByName("DATA").SetAsDateTime(At(2026, 3, 5, 9, 30));
  obj_->ZapiszProcedureOddzialu();
  // 9:30 is the procedure's edited DATA, not the clock's 10:00, and 7 is the ward doctor.
  EXPECT_EQ(Value(wykonanie).AsString(), "7|2026-03-05 09:30:00.0000");
}

TEST_F(Oddzial, WithoutTheObservationModuleTheObservationIsRefused) {
  // Opening the stay must still work without this module; the refusal comes only when an
  // observation is created, and no row is written.
  obj_->dmObserwacje.reset();
  obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, false);
  try {
    obj_->UtworzObserwacjeOddzialu();
    ADD_FAILURE() << "no refusal";
  } catch (const Error &e) {
    EXPECT_EQ(std::string(e.what()),
              "Brak modułu obserwacji lekarskich oddziału");
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE TYP = 'S'"), 0);
}

TEST_F(Oddzial, AnOrderWrittenOnTheWard) {
  variables_.WriteAsString("firma", "klucz", "3");
  // Replaces the fixture's payer type P, so the expected N and 07 can be traced to the stay.
  Exec("UPDATE POBYTY SET DOK_UBEZP_TYP_INSTYTUCJI = 'N', "
       "DOK_UBEZP_ODDZIAL_NFZ = '07'");
  struct Przypadek {
    const char *choroba; // the ward row's CHOROBAZAS1
    std::int64_t lekarz;
    // PODSTAWA|payer|branch|SKR_FIRMA|SKR_ZAKLAD|SKR_OSOBA|CHOROBA
    std::string wynik;
  };
  // The ward row's illness takes precedence: I50 replaces the J18 already on the order, while a
  // null leaves J18. A doctor of 0 gives an empty SKR_OSOBA, not a zero.
  for (const Przypadek &p : {Przypadek{"I50", 7, "S|N|07|3|42|7|I50"},
                             Przypadek{nullptr, 0, "S|N|07|3|42||J18"}}) {
    SCOPED_TRACE(p.wynik);
    Exec("UPDATE RUCHODDZIALOWY SET CHOROBAZAS1 = ?",
         {p.choroba ? Variant(std::string(p.choroba)) : Variant()});
    obj_->OtwarciePobytuOddzialu(1, 800, 42, 1, true);
    // Set after the opening, so that the case's doctor is the one the order gets, whatever the
    // ward row holds.
    obj_->LekarzOddzialu = p.lekarz;
    TdmZlecenia &z = obj_->dmZlecenia();
    z.ZleceniaAppend();
    z.Zlecenia.FieldByName("CHOROBA").SetAsString("J18");
    obj_->ZlecenieZOddzialu(obj_->dmPobyty().Pobyty, z.Zlecenia,
                            obj_->dmRuchSzpitalny().RuchOddzialowy,
                            At(2026, 3, 5, 10));
    std::string wiersz;
    for (const char *pole :
         {"PODSTAWA", "DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ",
          "SKR_FIRMA", "SKR_ZAKLAD", "SKR_OSOBA", "CHOROBA"})
      wiersz += (wiersz.empty() ? "" : "|") + TrimmedText(z.Zlecenia, pole);
    EXPECT_EQ(wiersz, p.wynik);
    // The order was written at 10:00, but SKR_DATA keeps only the day.
    EXPECT_EQ(FieldDate(z.Zlecenia, "SKR_DATA"), EncodeDate(2026, 3, 5));
    z.ZleceniaAnuluj();
  }
}

} // namespace
