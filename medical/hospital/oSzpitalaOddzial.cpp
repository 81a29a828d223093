// The ward on the hospital visit object: a ward stay opened with its
// examination, the procedures, doctor's observations and nurse entries
// recorded there, and the orders written on the ward. The questions are
// asked before the row is written.
#include "oSzpitala.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelBezKontrolek.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchSzpitalny.h"
#include "dZlecenia.h"

namespace qel {

namespace {

// One text for two uses: TestDatyOddzialu throws it as an error or shows it as the first line of
// its question.
const char *const kPrzedPrzyjeciem =
    "Data wykonania wcześniejsza od daty przyjęcia na oddział";
const char *const kPoWypisie = "Data wykonania późniejsza od wypisu z oddziału";

} // namespace

// Closes what was open, then loads the patient, the stay and one ward visit before anything that
// reads from them: the date fields, the examination, the entries and the orders. The last argument
// chooses between the nurse's and the doctor's entries.
void TobjSzpitala::OtwarciePobytuOddzialu(std::int64_t APacjent,
                                          std::int64_t APobyt,
                                          std::int64_t AZaklad,
                                          std::int64_t AWizyta,
                                          bool APielegniarka) {
  // 1.
  ZamknijWszystko();
  dmPacjenci().PacjenciOtworz(APacjent);
  dmPobyty().PobytyOtworz(APobyt);
  UstawPacjentaPobytWizyte(APacjent, APobyt, AWizyta);
  // 2. The hospital record, its latest book entry and this ward row.
  TdmRuchSzpitalny &r = *FdmRuchSzpitalny;
  RuchSzpitalnyIzbyPrzyjec(APobyt);
  // The three keys narrow the dataset to a single visit, which the methods below take as the
  // current ward row. OtwarciePobytuStatystyki loads the whole stay instead.
  r.RuchOddzialowy.QuickExecSQL(
      "SELECT * FROM RuchOddzialowy WHERE Pobyt = ? AND Zaklad = ? AND Wizyta "
      "= ?",
      {}, {Variant(APobyt), Variant(AZaklad), Variant(AWizyta)});
  // 3.
  TQelClientDataSet &d = r.DaneRuchuSzpitalnego;
  TQelClientDataSet &ro = r.RuchOddzialowy;
  // A dataset with no current row gives 0, which the later test of the discharge reads as not
  // discharged.
  auto data = [](TQelClientDataSet &ds, const char *pole) {
    return Biezacy(ds) ? FieldDate(ds, pole) : 0.0;
  };
  FieldByName("WSzpitaluOd").SetAsDateTime(data(d, "PRZ_DATA"));
  FieldByName("WSzpitaluDo").SetAsDateTime(data(d, "WYP_DATA"));
  FieldByName("NaOddzialeOd").SetAsDateTime(data(ro, "PRZ_DATA"));
  FieldByName("NaOddzialeDo").SetAsDateTime(data(ro, "WYP_DATA"));
  // 4.
  dmHistoria().WykazHistoriiOtworz(*this);
  if (dmHistoria().WykazHistorii.Active() &&
      !dmHistoria().WykazHistorii.IsEmpty())
    dmHistoria().WykazHistorii.Last();
  // 5. The ward examination, made on the first opening.
  if (TdmHistoria *badanie = dmBadanie()) {
    const std::int64_t klucz =
        badanie->KluczBadaniaWizyty(APacjent, APobyt, AWizyta, AZaklad);
    // A key above 0 is an examination already made for this visit and is opened; otherwise one is
    // created and saved.
    if (klucz > 0)
      badanie->SetKluczHistorii(klucz);
    else
      NoweBadanieOddzialu(APacjent, APobyt, AZaklad, AWizyta);
  }
  // 6.
  if (APielegniarka) {
    // The module may be absent. Opening the ward then just goes on without its entries, while
    // creating or saving an entry throws.
    if (dmPielegniarka) {
      dmPielegniarka->PielegniarkeOtworz(*this);
      if (dmPielegniarka->Historia.Active() &&
          !dmPielegniarka->Historia.IsEmpty())
        dmPielegniarka->Historia.Last();
    }
    const TDateTime przyjecie = data(ro, "PRZ_DATA");
    const TDateTime wypis = data(ro, "WYP_DATA");
    for (const char *pole : {"DataPrzyjecia", "PoczatekPobytu"})
      FieldByName(pole).SetAsDateTime(przyjecie);
    // The period shown to the nurse ends at the ward discharge, or at the present moment while the
    // patient is still on the ward.
    FieldByName("KoniecPobytu").SetAsDateTime(wypis > 0 ? wypis : Teraz());
  } else {
    if (dmObserwacje) {
      dmObserwacje->ObserwacjeOtworz(*this);
      if (dmObserwacje->Historia.Active() && !dmObserwacje->Historia.IsEmpty())
        dmObserwacje->Historia.Last();
    }
    DaneOddzialuDoModulow();
  }
  // 7.
  TQelClientDataSet &pb = dmPobyty().Pobyty;
  // The stay must be open by now, as both SKR_ values come from its current row.
  dmZlecenia().ZleceniaOtworz(*this, false,
                              TrimmedTextIfPresent(pb, "SKR_ROOT"),
                              TrimmedTextIfPresent(pb, "SKR_EXTENSION"));
  OZ_PobraniePobytu();
  PobierzStatusyPobytu(APacjent, APobyt, AWizyta, true);
}

// Opens a stay with its ward rows instead of one visit, hence the visit 0. The order by Wizyta
// matters: ProceduryDoStatystyki goes through these rows from the last one back. No examination,
// entries or orders are opened.
void TobjSzpitala::OtwarciePobytuStatystyki(std::int64_t APacjent,
                                            std::int64_t APobyt) {
  ZamknijWszystko();
  dmPacjenci().PacjenciOtworz(APacjent);
  dmPobyty().PobytyOtworz(APobyt);
  UstawPacjentaPobytWizyte(APacjent, APobyt, 0);
  TdmRuchSzpitalny &r = *FdmRuchSzpitalny;
  RuchSzpitalnyIzbyPrzyjec(APobyt);
  r.RuchOddzialowy.QuickExecSQL(
      "SELECT * FROM RuchOddzialowy WHERE Pobyt = ? ORDER BY Wizyta", {},
      {Variant(APobyt)});
}

void TobjSzpitala::NoweBadanieOddzialu(std::int64_t APacjent,
                                       std::int64_t APobyt,
                                       std::int64_t AZaklad,
                                       std::int64_t AWizyta) {
  TdmHistoria *badanie = dmBadanie();
  if (!badanie)
    return;
  // Read from the database and not from the open dataset, so the ward row has to be saved before
  // its examination is made. The save of the hospital records later keeps this date in step.
  const Variant przyjecie =
      Wartosc("SELECT PRZ_DATA FROM RUCHODDZIALOWY WHERE POBYT = ? AND ZAKLAD "
              "= ? AND WIZYTA = ?",
              {Variant(APobyt), Variant(AZaklad), Variant(AWizyta)});
  const Variant zestaw =
      Wartosc("SELECT ZESTAW FROM ZAKLADY WHERE KLUCZ = ?", {Variant(AZaklad)});
  // Key 0 starts a new row, which the lines below fill.
  badanie->SetKluczHistorii(0);
  TQelClientDataSet &h = badanie->Historia;
  h.FieldByName("TYP").SetAsString("B");
  h.FieldByName("RODZAJ").SetAsString("B");
  h.FieldByName("PACJENT").SetAsInteger(APacjent);
  h.FieldByName("POBYT").SetAsInteger(APobyt);
  h.FieldByName("WIZYTA").SetAsInteger(AWizyta);
  h.FieldByName("ZAKLAD").SetAsInteger(AZaklad);
  h.FieldByName("ILOSC").SetAsInteger(1);
  h.FieldByName("DATA").SetValue(przyjecie);
  if (!zestaw.IsNull() && zestaw.AsInteger() > 0)
    h.FieldByName("ZESTAW").SetAsInteger(zestaw.AsInteger());
  // Saved at once, so that the next opening of the visit finds this examination and does not make
  // a second one.
  badanie->HistoriaZapisz();
}

// Prepares a procedure row for the current ward visit without saving it; ZapiszProcedureOddzialu
// does that. A key of 0 or less does nothing.
void TobjSzpitala::UtworzProcedureOddzialu(std::int64_t AProc, double AIlosc) {
  if (AProc <= 0)
    return;
  TQelClientDataSet &pobyt = dmPobyty().Pobyty;
  TQelClientDataSet &ro = FdmRuchSzpitalny->RuchOddzialowy;
  const std::int64_t pacjent = FieldIntIfPresent(pobyt, "PACJENT");
  const std::int64_t klucz = FieldIntIfPresent(pobyt, "KLUCZ");
  const std::int64_t wizyta = FieldIntIfPresent(ro, "WIZYTA");
  const std::int64_t zaklad = FieldIntIfPresent(ro, "ZAKLAD");
  // 1.
  TdmHistoria &h = dmHistoria();
  // Called before the new row is started, so if it throws, there is no half-filled procedure to
  // clear away.
  h.HistoriaTestNFZiPodpisuBeforeInsert(pacjent, klucz, wizyta);
  // 2.
  TDateTime data = Teraz();
  // After a ward discharge the proposed date is the discharge, since a later day would be refused
  // at the save. Discharged on 4 May at 11:00 and entered on 6 May, the procedure gets 4 May
  // 11:00.
  if (const TDateTime wypis = FieldDateIfPresent(ro, "WYP_DATA");
      wypis > 0 && wypis < data)
    data = wypis;
  std::int64_t osoba = UserKey;
  // On the ward the default doctor takes the user's place as the person; if none is found, the
  // user stays.
  if (State() == "ODDZIAL")
    if (const std::int64_t lekarz = DomyslnyLekarz("LPTF"); lekarz > 0)
      osoba = lekarz;
  h.SetKluczHistorii(0);
  TQelClientDataSet &ds = h.Historia;
  {
    // The guard covers this block only. It has to end before PROCEDURA is set, because the type,
    // the set and the flags read after that come from the calculated fields.
    BezWyliczen bez(ds);
    ds.FieldByName("PACJENT").SetAsInteger(pacjent);
    ds.FieldByName("POBYT").SetAsInteger(klucz);
    ds.FieldByName("WIZYTA").SetAsInteger(wizyta);
    ds.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    ds.FieldByName("DATA").SetAsDateTime(data);
    if (osoba > 0)
      ds.FieldByName("OSOBA").SetAsInteger(osoba);
    ds.FieldByName("ILOSC").SetValue(Variant(AIlosc));
    ds.FieldByName("RODZAJ").SetAsString("B");
  }
  // 3. The procedure's own values come with its calculated fields.
  ds.FieldByName("PROCEDURA").SetAsInteger(AProc);
  if (const std::string typ = TrimmedTextIfPresent(ds, "TYPPROCEDURY");
      !typ.empty())
    ds.FieldByName("TYP").SetAsString(typ);
  // The field may be missing or hold text. Anything but a number above 0 leaves ZESTAW as it was.
  if (DataSetField *z = ds.FindField("ZestawProcedury");
      z && !z->IsNull() && StrToIntDef(Trim(z->AsString()), 0) > 0)
    ds.FieldByName("ZESTAW").SetAsInteger(StrToIntDef(Trim(z->AsString()), 0));
  if (TrimmedText(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI") != "P" &&
      TrimmedTextIfPresent(ds, "ProceduraDoNFZ") == "T")
    ds.FieldByName("DOKASY").SetAsString("T");
  // This mark is what ProceduryDoStatystyki selects by; a procedure without an MKPM code is left
  // unmarked.
  if (!TrimmedTextIfPresent(ds, "MKPM").empty())
    ds.FieldByName("DOSTATYSTYKI").SetAsString("T");
  // 4. One main procedure in a ward visit.
  if (TrimmedTextIfPresent(ds, "GlownaProc") == "G" &&
      Wartosc(
          "SELECT COUNT(*) FROM HISTORIA WHERE PACJENT = ? AND POBYT = ? AND "
          "ZAKLAD = ? AND WIZYTA = ? AND "
          "GLOWNA = 'G'",
          {Variant(pacjent), Variant(klucz), Variant(zaklad), Variant(wizyta)})
              .AsInteger() == 0)
    ds.FieldByName("GLOWNA").SetAsString("G");
}

// Checks a row's date against the current ward visit. Too early a date is refused, or asked about
// when pytanie is set, or passed when already accepted; a day after the discharge is refused in
// each case.
void TobjSzpitala::TestDatyOddzialu(TQelClientDataSet &ds, bool pytanie,
                                    bool przedPrzyjeciemPrzyjety) {
  TQelClientDataSet &ro = FdmRuchSzpitalny->RuchOddzialowy;
  // Whole days are compared, so a procedure at 09:00 passes for a patient admitted at 14:00 the
  // same day.
  const TDateTime dzien = DateOf(FieldDate(ds, "DATA"));
  if (dzien < DateOf(FieldDateIfPresent(ro, "PRZ_DATA")) &&
      !przedPrzyjeciemPrzyjety) {
    if (!pytanie)
      throw Error(kPrzedPrzyjeciem);
    // A refusal by the user leaves through SilentAbort, so the save does not go on.
    if (!AskYesNoLines({kPrzedPrzyjeciem, "Czy tak ma zostać ?"}))
      throw SilentAbort();
  }
  if (const TDateTime wypis = FieldDateIfPresent(ro, "WYP_DATA");
      wypis > 0 && dzien > DateOf(wypis))
    throw Error(kPoWypisie);
}

// The check, which may ask the user, is kept apart from the write, so no question waits inside the
// transaction.
void TobjSzpitala::ZapiszProcedureOddzialu() {
  SprawdzProcedureOddzialu();
  ZapiszSprawdzonaProcedureOddzialu();
}

void TobjSzpitala::SprawdzProcedureOddzialu() {
  TQelClientDataSet &ds = dmHistoria().Historia;
  // Cleared before the test, so that if it throws, no earlier acceptance is left for the save to
  // rely on.
  przyjetaDataProcedury_ = Variant();
  TestDatyOddzialu(ds, true);
  przyjetaDataProcedury_ = ds.FieldByName("DATA").Value();
}

void TobjSzpitala::ZapiszSprawdzonaProcedureOddzialu() {
  TdmHistoria &h = dmHistoria();
  TQelClientDataSet &ds = h.Historia;
  const Variant data = ds.FieldByName("DATA").Value();
  // The acceptance holds for the very date that was checked. If 1 May was accepted and the date
  // then became 30 April, still before the admission, the save refuses it without asking.
  TestDatyOddzialu(ds, false,
                   !przyjetaDataProcedury_.IsNull() &&
                       przyjetaDataProcedury_ == data);
  // The state, the order and the person are read before the save, because saving the row may end
  // its edit.
  const bool edytowany = ds.State() == TDataSetState::dsEdit;
  const std::int64_t zlecenie = FieldIntIfPresent(ds, "ZLECENIE");
  const std::int64_t osoba = FieldIntIfPresent(ds, "OSOBA");
  system_.RunTransaction([&] {
    h.HistoriaZapisz();
    // An edited procedure carried out an order: the order says by whom and
    // when.
    if (edytowany && zlecenie > 0 && osoba > 0) {
      // Runs in the same transaction as the procedure, so the order and the procedure change
      // together or not at all.
      TQelClientDataSet &q = Zapytanie();
      q.Close();
      q.QuickExecSQL(
          "UPDATE ZLECENIA SET WYK_OSOBA = ?, WYK_DATA = ? WHERE KLUCZ = ?", {},
          {Variant(osoba), data, Variant(zlecenie)});
      q.Close();
    }
  });
  // An acceptance serves one save. It is dropped only after success, so a failed write can be
  // tried again through this method with the same date.
  przyjetaDataProcedury_ = Variant();
}

void TobjSzpitala::UtworzObserwacjeOddzialu() {
  if (!dmObserwacje)
    throw Error("Brak modułu obserwacji lekarskich oddziału");
  // A user of group "L" signs the observation; for others it goes to the doctor of the ward row.
  UtworzWpisOddzialu(
      *dmObserwacje, "S",
      Trim(kontekst_.GrupaUzytkownika) == "L"
          ? UserKey
          : FieldIntIfPresent(FdmRuchSzpitalny->RuchOddzialowy, "LEKARZ"));
}

void TobjSzpitala::UtworzPielegniarkeOddzialu() {
  if (!dmPielegniarka)
    throw Error("Brak modułu zapisów pielęgniarskich oddziału");
  UtworzWpisOddzialu(*dmPielegniarka, "C", UserKey);
}

// Shared by the doctor's and the nurse's entries: starts an unsaved row for the current visit,
// with one letter in both TYP and RODZAJ. The date is the present moment, and the limits of the
// ward visit are tested only at the save.
void TobjSzpitala::UtworzWpisOddzialu(TdmHistoria &modul, const char *typ,
                                      std::int64_t osoba) {
  TQelClientDataSet &pobyt = dmPobyty().Pobyty;
  TQelClientDataSet &ro = FdmRuchSzpitalny->RuchOddzialowy;
  const std::int64_t pacjent = FieldIntIfPresent(pobyt, "PACJENT");
  const std::int64_t klucz = FieldIntIfPresent(pobyt, "KLUCZ");
  const std::int64_t wizyta = FieldIntIfPresent(ro, "WIZYTA");
  modul.HistoriaTestNFZiPodpisuBeforeInsert(pacjent, klucz, wizyta);
  modul.SetKluczHistorii(0);
  TQelClientDataSet &ds = modul.Historia;
  BezWyliczen bez(ds);
  ds.FieldByName("PACJENT").SetAsInteger(pacjent);
  ds.FieldByName("POBYT").SetAsInteger(klucz);
  ds.FieldByName("WIZYTA").SetAsInteger(wizyta);
  ds.FieldByName("ZAKLAD").SetAsInteger(FieldIntIfPresent(ro, "ZAKLAD"));
  ds.FieldByName("DATA").SetAsDateTime(Teraz());
  ds.FieldByName("ILOSC").SetAsInteger(1);
  ds.FieldByName("TYP").SetAsString(typ);
  ds.FieldByName("RODZAJ").SetAsString(typ);
  // With no known person OSOBA is left unset instead of being given a 0.
  if (osoba > 0)
    ds.FieldByName("OSOBA").SetAsInteger(osoba);
}

void TobjSzpitala::ZapiszObserwacjeOddzialu() {
  if (!dmObserwacje)
    throw Error("Brak modułu obserwacji lekarskich oddziału");
  // Entries get no question: a day before the ward admission is refused outright, unlike for
  // procedures.
  TestDatyOddzialu(dmObserwacje->Historia, false);
  dmObserwacje->HistoriaZapisz();
}

void TobjSzpitala::ZapiszPielegniarkeOddzialu() {
  if (!dmPielegniarka)
    throw Error("Brak modułu zapisów pielęgniarskich oddziału");
  TestDatyOddzialu(dmPielegniarka->Historia, false);
  dmPielegniarka->HistoriaZapisz();
}

// Fills an order from the stay and the ward row it is written on. It only sets fields, so the
// caller must have the order open for editing and must save it.
void TobjSzpitala::ZlecenieZOddzialu(TQelClientDataSet &APobyt,
                                     TQelClientDataSet &AZlec,
                                     TQelClientDataSet &ARuch,
                                     TDateTime AData) {
  BezKontrolek bez(AZlec);
  {
    for (const char *pole :
         {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ"})
      AZlec.FieldByName(pole).SetValue(APobyt.FieldByName(pole).Value());
    AZlec.FieldByName("PODSTAWA").SetAsString("S");
    // The variable is text; an empty one or one that is no number gives 0.
    AZlec.FieldByName("SKR_FIRMA")
        .SetAsInteger(StrToIntDef(Trim(Zmienna("firma", "klucz")), 0));
    AZlec.FieldByName("SKR_ZAKLAD")
        .SetValue(ARuch.FieldByName("ZAKLAD").Value());
    // Without a ward doctor, and below without a main diagnosis, the order keeps the value it
    // already had.
    if (LekarzOddzialu > 0)
      AZlec.FieldByName("SKR_OSOBA").SetAsInteger(LekarzOddzialu);
    // Only the day is kept: 5 May 16:40 becomes 5 May.
    AZlec.FieldByName("SKR_DATA").SetAsDateTime(DateOf(AData));
    if (const std::string choroba = TrimmedTextIfPresent(ARuch, "CHOROBAZAS1");
        !choroba.empty())
      AZlec.FieldByName("CHOROBA").SetAsString(choroba);
  }
}

} // namespace qel
