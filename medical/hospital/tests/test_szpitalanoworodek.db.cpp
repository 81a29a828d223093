// The newborn on the hospital visit object, on a database made by the
// updater's scripts: the child copied from the mother, its stay, hospital
// record, book entry and ward row, and its ordinal among the mother's
// children of her current stay.
#include "oSzpitala.h"

#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dSystem.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

using namespace qel;
using qel::test::At;

namespace {

// The mother 4 admitted on 1 March 2026 8:00 (stay 700) to the ward 42; her
// child of 2024 came in the stay 600. Now is 5 March 10:15.
class Noworodek : public qel::test::RegisterDatabaseTest {
protected:
  void SetUp() override {
    RegisterDatabaseTest::SetUp();
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, "
         "KASACHORYCH, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, "
         "ADRKODPOCZTOWY, ADRPANSTWO) VALUES (4, 'Nowak', 'Anna', "
         "'90010112345', 'K', '07', 'Kraków', 'Długa', '1', "
         "'30-001', 'PL')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (42, 'Oddział "
         "położniczy', 'O')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) "
         "VALUES (700, 4, 'S', 42, ?)",
         {Variant::FromDateTime(At(2026, 3, 1, 8))});
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Nowak', "
         "'Ola')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, "
         "MATKA, NOWORODEK) VALUES (600, 5, 'S', "
         "42, ?, 4, 1)",
         {Variant::FromDateTime(At(2024, 5, 1, 3))});
    KontekstWizyty k;
    k.Variables = &variables_;
    k.Zegar = [] { return At(2026, 3, 5, 10, 15); };
    obj_ = std::make_unique<TobjSzpitala>(*system_, k);
    obj_->SetState("ODDZIAL");
    obj_->FieldByName("OddzialSzpitala").SetAsInteger(42);
    matka_ = std::make_unique<TdmPacjenci>(*system_);
    matka_->PacjenciOtworz(4);
  }
  void TearDown() override {
    matka_.reset();
    obj_.reset();
    RegisterDatabaseTest::TearDown();
  }
  std::string Pola(TQelClientDataSet &ds,
                   const std::vector<const char *> &pola) {
    std::string w;
    for (std::size_t i = 0; i < pola.size(); ++i)
      w += (i ? "|" : "") + TrimmedText(ds, pola[i]);
    return w;
  }

  // A hospital object of a workstation on its own system module.
  std::unique_ptr<TobjSzpitala> Stanowisko(TdmSystem &system) {
    KontekstWizyty k;
    k.Variables = &variables_;
    k.Zegar = [] { return At(2026, 3, 5, 10, 15); };
    auto obj = std::make_unique<TobjSzpitala>(system, k);
    obj->SetState("ODDZIAL");
    obj->FieldByName("OddzialSzpitala").SetAsInteger(42);
    return obj;
  }
  // The child's name and sex given and the patient saved (the register asks
  // for the missing identity document, the user keeps it).
  static void ZapiszDziecko(TobjSzpitala &obj, const char *imie) {
    TQelClientDataSet &p = obj.dmPacjenci().Pacjenci;
    p.FieldByName("IMIE").SetAsString(imie);
    p.FieldByName("PLEC").SetAsString("K");
    SetUserInteraction(
        std::make_shared<ScriptedInteraction>(std::vector<bool>{true}));
    obj.dmPacjenci().PacjenciZapisz();
    SetUserInteraction(nullptr);
  }

  TQelParamList variables_;
  std::unique_ptr<TobjSzpitala> obj_;
  std::unique_ptr<TdmPacjenci> matka_;
};

TEST_F(Noworodek, TwinsGetOneAndTwoAndTheRowsCarryTheRegistration) {
  obj_->FieldByName("LekarzOddzialu").SetAsInteger(7);
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    obj_->UrodzenieNoworodka(matka_->Pacjenci, 700, -1);
    TQelClientDataSet &p = obj_->dmPacjenci().Pacjenci;
    EXPECT_EQ(Pola(p, {"NAZWISKO", "UBEZPIECZENIE", "UBEZPIECZYCIEL",
                       "ZGLASZAJACY", "KASACHORYCH", "ADRMIEJSCOWOSC",
                       "ADRULICA", "ADRDOM", "ADRKODPOCZTOWY", "ADRPANSTWO"}),
              "Nowak|B|4|4|07|Kraków|Długa|1|30-001|PL");
    EXPECT_EQ(FieldDate(p, "DATAURODZENIA"), EncodeDate(2026, 3, 5));
    TQelClientDataSet &pb = obj_->dmPobyty().Pobyty;
    EXPECT_EQ(Pola(pb, {"MATKA", "NOWORODEK", "ZGL_ROK", "ZGL_TRYB", "ZGL_PLAN",
                        "RODZAJ", "ZGL_ZAKLAD", "ZGL_OSOBA", "UBEZP_PODSTAWA",
                        "PODSTAWA", "DOK_UBEZP_TYP_INSTYTUCJI",
                        "DOK_UBEZP_ODDZIAL_NFZ"}),
              "4|" + std::to_string(n) + "|2026|5|T|S|42|7|1|B|N|07");
    EXPECT_EQ(pb.FieldByName("PACJENT").AsInteger(),
              p.FieldByName("KLUCZ").AsInteger());
    EXPECT_EQ(FieldDate(pb, "ZGL_DATA"), At(2026, 3, 5, 10, 15));
    TdmRuchSzpitalny &r = obj_->dmRuchSzpitalny();
    EXPECT_EQ(TrimmedText(r.NumeryRuchuSzpitalnego, "NOWORODEK"),
              std::to_string(n));
    TQelClientDataSet &ro = r.RuchOddzialowy;
    EXPECT_EQ(Pola(ro, {"POWROT", "ZAKLAD", "PRZ_TRYB", "STAN", "LEKARZ"}),
              "0|42|U|O|7");
    EXPECT_EQ(FieldDate(ro, "PRZ_DATA"), At(2026, 3, 5, 10, 15));
    // The ward screen gives the name and sex before it saves.
    p.FieldByName("IMIE").SetAsString(n == 1 ? "Ewa" : "Jan");
    p.FieldByName("PLEC").SetAsString(n == 1 ? "K" : "M");
    // A child has no identity document yet: the register asks, the user keeps
    // it.
    auto pytania =
        std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(pytania);
    obj_->dmPacjenci().PacjenciZapisz();
    obj_->ZapiszRuchSzpitalny();
    SetUserInteraction(nullptr);
    EXPECT_EQ(pytania->questions,
              std::vector<std::string>{
                  "Brak danych identyfikacyjnych osoby\n\r(Pesel, dowód, "
                  "paszport, numer, "
                  "koordynacja, inne)\n\rCzy NA PEWNO zapamiętać jej dane ?"});
    EXPECT_EQ(
        Value("SELECT COUNT(*) FROM POBYTY WHERE MATKA = 4 AND NOWORODEK = ?",
              {Variant(n)})
            .AsInteger(),
        n == 1 ? 2 : 1);
  }
}

TEST_F(Noworodek, WithoutAWardDoctorNoDoctorIsSet) {
  obj_->FieldByName("LekarzOddzialu").SetAsInteger(0);
  obj_->UrodzenieNoworodka(matka_->Pacjenci, 700, -1);
  EXPECT_EQ(TrimmedText(obj_->dmPobyty().Pobyty, "ZGL_OSOBA") + "|" +
                TrimmedText(obj_->dmRuchSzpitalny().RuchOddzialowy, "LEKARZ"),
            "|");
  EXPECT_EQ(obj_->dmPobyty().Pobyty.FieldByName("NOWORODEK").AsInteger(), 1);
  obj_->AnulujRuchSzpitalny();
  obj_->dmPacjenci().PacjenciAnuluj();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY WHERE MATKA = 4").AsInteger(),
            1);
}

// Two workstations register the second and third child of one delivery at
// once: both count one child at the registration, the save counts again under
// the mother's lock, so the one that waited gets the next ordinal, in its stay
// and its book entry alike.
TEST_F(Noworodek, TwoWorkstationsRegisteringAtOnceGetDistinctOrdinals) {
  Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Nowak', "
       "'Ewa')");
  Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, "
       "MATKA, NOWORODEK) VALUES (701, 6, 'S', 42, ?, 4, 1)",
       {Variant::FromDateTime(At(2026, 3, 5, 9))});
  auto inne = db_->OpenAnother();
  std::unique_ptr<Transaction> innaPraca;
  TdmSystem innySystem(*inne, [&] { return innaPraca.get(); });
  auto drugie = Stanowisko(innySystem);
  TdmPacjenci matkaDrugiego(innySystem);
  matkaDrugiego.PacjenciOtworz(4);
  obj_->UrodzenieNoworodka(matka_->Pacjenci, 700, -1);
  drugie->UrodzenieNoworodka(matkaDrugiego.Pacjenci, 700, -1);
  EXPECT_EQ(obj_->dmPobyty().Pobyty.FieldByName("NOWORODEK").AsInteger(), 2);
  EXPECT_EQ(drugie->dmPobyty().Pobyty.FieldByName("NOWORODEK").AsInteger(), 2);
  ZapiszDziecko(*obj_, "Ola");
  ZapiszDziecko(*drugie, "Iga");
  // The first saves and holds its transaction open; the second saves
  // meanwhile and waits for the first's commit.
  work_ = std::make_unique<Transaction>(db_->Db());
  obj_->ZapiszRuchSzpitalny();
  std::string blad = "not run";
  std::thread stanowisko([&] {
    try {
      innaPraca = std::make_unique<Transaction>(*inne);
      drugie->ZapiszRuchSzpitalny();
      innaPraca->Commit();
      blad.clear();
    } catch (const std::exception &e) {
      blad = e.what();
    }
    innaPraca.reset();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  work_->Commit();
  work_.reset();
  stanowisko.join();
  EXPECT_EQ(blad, "");
  std::vector<std::string> zapisane;
  {
    Transaction t(db_->Db(), {TransactionMode::ReadOnly});
    Statement st(t, "SELECT P.IMIE, B.NOWORODEK, N.NOWORODEK FROM POBYTY B "
                    "JOIN PACJENCI P ON P.KLUCZ = B.PACJENT JOIN "
                    "DANERUCHUSZPITALNEGO D ON D.POBYT = B.KLUCZ JOIN "
                    "NUMERYRUCHUSZPITALNEGO N ON N.KLUCZDANYCH = D.KLUCZ WHERE "
                    "B.MATKA = 4 AND B.KLUCZ <> 701 ORDER BY B.NOWORODEK");
    ResultSet rs = st.Open();
    while (rs.Next())
      zapisane.push_back(Trim(rs.Value(0).AsString()) + "|" +
                         rs.Value(1).AsString() + "|" +
                         rs.Value(2).AsString());
  }
  EXPECT_EQ(zapisane, (std::vector<std::string>{"Ola|2|2", "Iga|3|3"}));
}

} // namespace
