// The newborn on the hospital visit object: in one step a new patient
// copied from the mother, a hospital stay of kind "S" with its hospital
// record and book entry marked as a newborn's and the first ward row on the
// mother's ward. Nothing is saved here.
#include "oSzpitala.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelBezKontrolek.h"
#include "QelSessions.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"

namespace qel {

void TobjSzpitala::UrodzenieNoworodka(TQelClientDataSet &AMatka,
                                      std::int64_t APobytMatki,
                                      std::int64_t AZakladKsiegi) {
  // 1. and 2.
  const TDateTime t = Teraz();
  const std::int64_t matka = AMatka.FieldByName("KLUCZ").AsInteger();
  const std::int64_t oddzial = IntOf("OddzialSzpitala");
  const std::int64_t lekarz = IntOf("LekarzOddzialu");
  const std::int64_t n = NumerNoworodka(matka, APobytMatki);
  // 3. The child, copied from the mother.
  TdmPacjenci &pacjenci = dmPacjenci();
  pacjenci.PacjenciOtworz(0);
  TQelClientDataSet &p = pacjenci.Pacjenci;
  const std::int64_t dziecko = p.FieldByName("KLUCZ").AsInteger();
  {
    BezWyliczen bez(p);
    try {
      p.FieldByName("DATAURODZENIA").SetAsDateTime(DateOf(t));
      p.FieldByName("NAZWISKO")
          .SetValue(AMatka.FieldByName("NAZWISKO").Value());
      p.FieldByName("UBEZPIECZENIE").SetAsString("B");
      p.FieldByName("UBEZPIECZYCIEL").SetAsInteger(matka);
      p.FieldByName("ZGLASZAJACY").SetAsInteger(matka);
      for (const char *pole :
           {"KASACHORYCH", "ADRKODTERYT", "ADRKODPOCZTOWY", "ADRDOM",
            "ADRLOKAL", "ADRMIEJSCOWOSC", "ADRULICA"})
        p.FieldByName(pole).SetValue(AMatka.FieldByName(pole).Value());
    } catch (...) {
      p.FieldByName("ADRPANSTWO")
          .SetValue(AMatka.FieldByName("ADRPANSTWO").Value());
      throw;
    }
    p.FieldByName("ADRPANSTWO")
        .SetValue(AMatka.FieldByName("ADRPANSTWO").Value());
  }
  SetPacjent(dziecko);
  // 4. The child's stay.
  TdmPobyty &pobyty = dmPobyty();
  pobyty.PobytyOtworz(0);
  TQelClientDataSet &pb = pobyty.Pobyty;
  const std::int64_t pobyt = pb.FieldByName("KLUCZ").AsInteger();
  {
    BezWyliczen bez(pb);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(t, rok, miesiac, dzien);
    pb.FieldByName("PACJENT").SetAsInteger(dziecko);
    pb.FieldByName("MATKA").SetAsInteger(matka);
    pb.FieldByName("NOWORODEK").SetAsInteger(n);
    pb.FieldByName("ZGL_DATA").SetAsDateTime(t);
    pb.FieldByName("ZGL_ROK").SetAsInteger(rok);
    pb.FieldByName("ZGL_TRYB").SetAsString("5");
    pb.FieldByName("ZGL_PLAN").SetAsString("T");
    pb.FieldByName("RODZAJ").SetAsString("S");
    pb.FieldByName("ZGL_ZAKLAD").SetAsInteger(oddzial);
    if (lekarz > 0)
      pb.FieldByName("ZGL_OSOBA").SetAsInteger(lekarz);
    InicjowaniePodstawyPobytu(pb, p);
  }
  pobytNoworodka_ = pobyt;
  pobytMatkiNoworodka_ = APobytMatki;
  // 5.
  SetPobyt(pobyt);
  for (const char *pole : {"PoczatekPobytu", "KoniecPobytu"})
    FieldByName(pole).SetAsDateTime(t);
  RuchSzpitalnyIzbyPrzyjec(pobyt);
  // 6.
  NowyZapisSzpitalny(dziecko, pobyt, AZakladKsiegi, n);
  // 7. The first ward row on the mother's ward.
  TQelClientDataSet &ro = FdmRuchSzpitalny->RuchOddzialowy;
  ro.Append();
  ro.FieldByName("POWROT").SetAsInteger(0);
  ro.FieldByName("PACJENT").SetAsInteger(dziecko);
  ro.FieldByName("POBYT").SetAsInteger(pobyt);
  ro.FieldByName("PRZ_DATA").SetAsDateTime(t);
  ro.FieldByName("ZAKLAD").SetAsInteger(oddzial);
  ro.FieldByName("PRZ_TRYB").SetAsString("U");
  ro.FieldByName("STAN").SetAsString("O");
  if (lekarz > 0)
    ro.FieldByName("LEKARZ").SetAsInteger(lekarz);
}

std::int64_t TobjSzpitala::NumerNoworodka(std::int64_t AMatka,
                                          std::int64_t APobytMatki) {
  return Wartosc("SELECT COUNT(*) + 1 FROM POBYTY WHERE MATKA = ? AND "
                 "ZGL_DATA >= (SELECT ZGL_DATA FROM POBYTY WHERE KLUCZ = ?)",
                 {Variant(AMatka), Variant(APobytMatki)})
      .AsInteger();
}

// The ordinal given at the registration counts the children saved then; two
// workstations registering twins at once would both have counted none of the
// other's. At the save, in its transaction and under the mother's lock (held
// until the commit), the count is taken again and the stay and its book entry
// follow it.
void TobjSzpitala::NumerNoworodkaPrzyZapisie() {
  TQelClientDataSet &pb = dmPobyty().Pobyty;
  if (pobytNoworodka_ == 0 || pb.State() != TDataSetState::dsInsert ||
      pb.FieldByName("KLUCZ").AsInteger() != pobytNoworodka_)
    return;
  const std::int64_t matka = pb.FieldByName("MATKA").AsInteger();
  LockResourceInTransaction(system_, "NOWORODKI." + std::to_string(matka));
  const std::int64_t n = NumerNoworodka(matka, pobytMatkiNoworodka_);
  if (pb.FieldByName("NOWORODEK").AsInteger() != n)
    pb.FieldByName("NOWORODEK").SetAsInteger(n);
  TQelClientDataSet &ks = FdmRuchSzpitalny->NumeryRuchuSzpitalnego;
  if (Editing(ks) && ks.FieldByName("NOWORODEK").AsInteger() != n)
    ks.FieldByName("NOWORODEK").SetAsInteger(n);
}

} // namespace qel
