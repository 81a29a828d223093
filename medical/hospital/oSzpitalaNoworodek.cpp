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
  const std::int64_t n =
      Wartosc("SELECT COUNT(*) + 1 FROM POBYTY WHERE MATKA = ? AND ZGL_DATA >= "
              "(SELECT ZGL_DATA FROM POBYTY WHERE "
              "KLUCZ = ?)",
              {Variant(matka), Variant(APobytMatki)})
          .AsInteger();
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

} // namespace qel
