#pragma once
// The visit context of the hospital side: the patient, the stay and the ward
// visit the admission-room and ward screens work on, the hospital movement,
// clinic visits and services modules it owns, the date of the stay by the
// server's clock and the hospital day, whether admission-room or ward data
// have pending edits, and the closing of a stay with what is pending saved.
#include "QelDateTime.h"
#include "QelOpenData.h"
#include "oDaneWizyty.h"
#include "oPrzychodniWtyczki.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _xmlDoc;

namespace qel {

class TdmHistoria;
class TdmRuchPrzychodni;
class TdmRuchSzpitalny;
class TdmSwiadczeniaPacjenta;
class TdmZlecenia;
class TQelMemoEditObject;
class TQelXMLNode;
struct DocumentDataSetObject;
struct ZleceniaProgramContext;

class TobjSzpitala : public TobjDaneWizyty {
public:
    TobjSzpitala(TdmSystem& system, KontekstWizyty kontekst = {});
    ~TobjSzpitala() override;

    TdmRuchSzpitalny& dmRuchSzpitalny() { return *FdmRuchSzpitalny; }
    TdmRuchPrzychodni& dmRuchPrzychodni() { return *FdmRuchPrzychodni; }
    TdmSwiadczeniaPacjenta& dmSwiadczeniaPacjenta() { return *FdmSwiadczeniaPacjenta; }

    // A fixed date of the stay (0: the rule of DataPobytu).
    TDateTime FDataPobytu = 0;
    // Set and read by the hosting screens.
    bool CanEditIzbaPrzyjec = false;
    bool CanEditOddzial = false;
    bool CanEditDaneOddzialu = false;
    std::int64_t LekarzOddzialu = 0;
    // The doctor's observations and the nurse entries of the ward stay, when
    // a screen gives them (owned).
    std::unique_ptr<TdmHistoria> dmObserwacje;
    std::unique_ptr<TdmHistoria> dmPielegniarka;
    // The database server's current time; null: read from the server.
    std::function<TDateTime()> CzasSerwera;

    // The date of the stay being worked on: the fixed one; at the admission
    // room the server time on the admission's day (or the admission itself
    // when the server is less than 4 minutes before it on the day before),
    // else the hospital day's start of the admission's date; for the
    // statistics the admission; otherwise 0.
    TDateTime DataPobytu();

    bool PobytZakonczony() override;
    void PobierzBledyNFZ() override;
    TDateTime DomyslnaDataZlecenia() override;
    bool EdycjaIzbyPrzyjec() override;
    bool EdycjaOddzialu() override;

    void DaneIzbyDoModulow();
    void DaneOddzialuDoModulow();
    std::int64_t DomyslnyLekarz(const std::string& ATypy);
    void ZamknijPobyt();
    void ZamknijWszystko();

    // --- the hospital book and the reconciliation of the movement records
    // (oSzpitalaKsiega.cpp); everything runs in the caller's transaction.
    // Appends the hospital record and its book entry of the current stay (not
    // saved): AZaklad the book unit (negative: the admission room's own book
    // when it has a number, else the common book 0), ANoworodek 0 or the
    // newborn's ordinal.
    void NowyZapisSzpitalny(std::int64_t Pac, std::int64_t Pob, std::int64_t AZaklad, std::int64_t ANoworodek);
    // Brings the hospital record, book entry and ward row into agreement;
    // raises when the admission lies outside the book year or the discharge
    // before the admission.
    void UzgodnieniaRuchuSzpitalnego();
    void DoStatystykiSzpitalnej(bool AZawsze);
    // Reconciles, numbers both books and saves the stay, the hospital
    // record, the book entry, the ward row and the examination.
    void ZapiszRuchSzpitalny();
    void AnulujRuchSzpitalny();
    // The statistical procedure codes of the stay's history (MKPM_NFZ before
    // MKPM): into the hospital record when gdzie is a part of "SWR", into the
    // ward rows when it is "W" (every row, the last first) or a part of "OR"
    // (the current row); each entry of a unit used once.
    void ProceduryDoStatystyki(const std::string& gdzie);

    // --- the admission room (oSzpitalaIzba.cpp). The stay the patient is
    // in at the admission room "IzbaPrzyjec" on the day of DataPobytu: a
    // stay in hospital or an undecided admission-room stay of this room, a
    // stay discharged, put on the waiting list or advised that day when the
    // user takes it; 0 otherwise. Asks (No to going on stops silently) and
    // refuses a stay of another room; reads only, so it runs before the
    // write transaction.
    std::int64_t BiezacyPobytWSzpitalu(std::int64_t Pac);
    // Opens the patient's admission orders (type "C", sub-type other than
    // 1, by "Na kiedy") in the orders module: without a stay the waiting
    // ones (of ordering unit zak when given), with one those waiting or
    // carried out of that stay. The key of the last, 0 (closed) when none.
    std::int64_t ZleceniePrzyjecia(std::int64_t Pac, std::int64_t Pob, std::int64_t zak);
    // The current-order module the admission orders are read into: the one
    // the screen assigned, else one made here on first use.
    TdmZlecenia& ZleceniePrzyjeciaModul();
    // The choice of a waiting admission order among those of the
    // current-order module (the forms layer installs its dialog): true with
    // the module on the order taken, false when none is taken.
    std::function<bool(TobjSzpitala&)> WyborZleceniaPrzyjecia;
    // Opens a patient at the admission room: the stay they are in, or a new
    // admission-room stay (after the choice of a waiting admission order)
    // when the unit creates visits at once. A refusal closes the patient
    // before it passes on.
    void PacjentIzbyPrzyjec(std::int64_t Pac, std::int64_t AZlec);
    // Opens an existing admission-room stay with its admission order,
    // hospital movement, examination, history list and orders.
    void OtwarciePobytuIzbyPrzyjec(std::int64_t Pac, std::int64_t Pob);
    // Appends (not saved) a new admission-room stay of the patient on the
    // stay date with its examination: from the accepted admission order of
    // the current-order module, from the order AZlec, or from the same-day
    // referral to the hospital when no order key is given. The new key.
    std::int64_t UtworzPobytIzbyPrzyjec(std::int64_t Pac, bool AKursor, std::int64_t AZlec);
    // Saves the patient and, in one transaction, the stay with its insurance
    // document from the day's eWUŚ answer, the hospital movement, the
    // accepted admission order made done and the examination. The eWUŚ
    // question is asked before the transaction.
    void ZapiszPobytIzbyPrzyjec(bool AAutomat);
    // Deletes the admission-room stay in one transaction: its admission
    // order back to waiting, the examination and the stay.
    void UsunPobytIzbyPrzyjec();
    // The insurance basis of a new stay row: basis "1" and "B", the NFZ
    // branch of the patient when set, else a private payer.
    static void InicjowaniePodstawyPobytu(TQelClientDataSet& ADataSet, TQelClientDataSet& APacjenci);
    // Refuses a stay dated before its referral.
    static void TestowaniePodstawyPobytu(TQelClientDataSet& ADataSet, TDateTime AData);
    // Before the stay row is saved: an empty visit type takes the NFZ one
    // ([Wskazniki] TYPWIZYTYDLANFZ) for a payer other than "P", else the
    // given default; the insurance document's fields put in order.
    void PrzedZapisemPodstawyPobytu(TQelClientDataSet& ADataSet, const std::string& ADomyslnyTypWizyty);
    // Appends (not saved) a procedure row of the admission-room stay in the
    // history module, after the test that the stay may still change: visit
    // 1, the stay's unit, day and receiving person, the procedure's type and
    // form set, billable to NFZ for a payer other than "P" when the
    // procedure is, for the statistics when it has a statistics code.
    void UtworzProcedureIzbyPrzyjec(std::int64_t AProc, double AIlosc);
    // The eWUŚ check of the admission-room stay's patient when one is due
    // (the rules of EwusDoSprawdzenia, context/PodstawaPobytu.h), asked
    // first unless the unit checks automatically; before the write
    // transaction.
    void EWUS_WIzbiePrzyjec();
    // The user has an eWUŚ login (the program object keeps it).
    bool JestLoginEWUS = false;
    // Saves the admission room's procedure row of the history module, which
    // lies on the stay's day; another day is refused.
    void ZapiszProcedureIzbyPrzyjec();
    // Fills an order written at the admission room from its stay: the payer
    // and NFZ branch, basis "S", the user's firm, the stay's unit, person and
    // day as the referring ones, the stay's main diagnosis when set.
    void ZlecenieZIzbyPrzyjec(TQelClientDataSet& APobyt, TQelClientDataSet& AZlec);
    // Opens the stay's latest hospital record, that record's book entries
    // (on the latest year) and the stay's ward rows by admission; a stay
    // without hospital movement leaves the three open and empty.
    void RuchSzpitalnyIzbyPrzyjec(std::int64_t APobyt);

    // --- the ward (oSzpitalaOddzial.cpp). Opens a ward stay: the hospital
    // record, its latest book entry and the ward row of the visit, the
    // hospital and ward dates in the context, the history list, the ward
    // examination (made and saved on the first opening), the nurse entries
    // for a nurse or the doctor's observations and the ward doctor, the
    // orders, the statuses.
    void OtwarciePobytuOddzialu(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad,
                                std::int64_t AWizyta, bool APielegniarka);
    // Opens a stay for the hospital statistics with all its ward rows.
    void OtwarciePobytuStatystyki(std::int64_t APacjent, std::int64_t APobyt);
    // Makes and saves the ward examination in the examination module.
    void NoweBadanieOddzialu(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad, std::int64_t AWizyta);
    // Appends (not saved) a procedure row of the ward visit: dated now or at
    // the ward discharge when that is earlier, by the default doctor, the
    // main procedure only once per ward visit.
    void UtworzProcedureOddzialu(std::int64_t AProc, double AIlosc);
    // Saves the ward procedure: a day before the ward admission asked, a day
    // after the discharge refused; an edited row with an order marks the
    // order carried out by its person at its time. The check part and the
    // write part below in one call, outside a transaction.
    void ZapiszProcedureOddzialu();
    // The check part, for the hosting action's check step (before the write
    // transaction): asks about a day before the ward admission (No stops
    // silently) and refuses a day after the discharge; reads only.
    void SprawdzProcedureOddzialu();
    // The write part, in the hosting action's transaction: the row saved and
    // the order of an edited row marked. It asks nothing: a day before the
    // ward admission that the check part did not let pass is refused.
    void ZapiszSprawdzonaProcedureOddzialu();
    // The doctor's observation and the nurse entry of the ward visit,
    // appended in the modules the screens handed in (refused without one),
    // saved within the ward stay's days.
    void UtworzObserwacjeOddzialu();
    void UtworzPielegniarkeOddzialu();
    void ZapiszObserwacjeOddzialu();
    void ZapiszPielegniarkeOddzialu();
    // Fills an order written on the ward: the stay's payer and NFZ branch,
    // basis "S", the user's firm, the ward and its doctor as the referring
    // ones on the day of AData, the ward row's main diagnosis when set.
    void ZlecenieZOddzialu(TQelClientDataSet& APobyt, TQelClientDataSet& AZlec, TQelClientDataSet& ARuch,
                           TDateTime AData);

    // --- the newborn (oSzpitalaNoworodek.cpp). Makes the child current
    // with a new stay, hospital record, book entry (AZakladKsiegi, negative
    // for the default) and ward row on the ward "OddzialSzpitala" with the
    // doctor "LekarzOddzialu"; its ordinal counts the mother's children
    // since her admission. Nothing is saved.
    void UrodzenieNoworodka(TQelClientDataSet& AMatka, std::int64_t APobytMatki, std::int64_t AZakladKsiegi);
    // The newborn's ordinal: 1 + the stays of the mother's children admitted
    // since her admission in APobytMatki (saved ones only).
    std::int64_t NumerNoworodka(std::int64_t AMatka, std::int64_t APobytMatki);

    // --- the XML records of the stay (oSzpitalaXML.cpp): each written into
    // XMLDoc (null: a document of its own) and returned; "HistoriaChorobyXML"
    // takes it only when the record was built. The ward's head (ward, books,
    // ward doctor) and the patient, then the order AZlecenie with its drug
    // items when it has any.
    std::string UtworzXMLZleceniaLekarskiego(_xmlDoc* XMLDoc, std::int64_t AZlecenie);
    // The admission-room history of the open admission-room stay: the
    // admission, the decision by the stay's kind, the patient, referral,
    // diagnoses, examination, drug administrations, procedures,
    // prescriptions, sick leave, documents and orders.
    std::string UtworzXMLIzbyPrzyjec(_xmlDoc* XMLDoc);
    // One "Farmakoterapia" element with an administration per history entry
    // of the warehouse's drug items for those keys; none without items.
    void FarmakoterapiaDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta, std::int64_t AZaklad,
                             std::int64_t APobyt);
    // The ward's head and the patient, then the history-list row AProcedura
    // described with the procedure's memo editor.
    std::string UtworzXMLProceduryOddzialu(_xmlDoc* XMLDoc, std::int64_t AProcedura,
                                           TQelMemoEditObject* AMemoEditProcedura);
    // The ward's history of the open ward stay: the hospital and ward
    // admission, both books, the discharge, the passes, the patient, the
    // examination, the doctor's observations and the nurse entries, the
    // doctor's orders with drug items, drug administrations, procedures,
    // prescriptions, sick leave, documents, orders, the information card and
    // the statistical card.
    std::string UtworzXMLOddzialu(_xmlDoc* XMLDoc);
    // The set reading of the records' own structured-memo editors.
    void MemoEditOdczytZestawu(TQelMemoEditObject& Sender);
    // The current order of the module and its current drug item.
    void NaglowekZleceniaLekarskiegoDoXML(TQelXMLNode& AZlecenie, TdmZlecenia& AdmZlecenia);
    void Poz_zlec_lekowDoXML(TQelXMLNode& APoz_zlec_lekow, TdmZlecenia& AdmZlecenia);

    // --- outside software: a form module under the unit's identifier
    // (null: the program offers no modules).
    ZewnetrzneOprogramowanie* Wtyczki = nullptr;
    // AProgram "O" or "I": the unit's first examination set, else its second
    // when filled.
    void PodlaczZewnetrzneOprogramowanie(void* AForm, const std::string& AProgram);
    void OdlaczZewnetrzneOprogramowanie();
    void OZ_PobraniePobytu();
    void OZ_PrzedZapisemPobytu();
    void OZ_PrzedZapisemPacjenta(TQelClientDataSet& Sender);
    // "POLEDANYCH" (object, field) and "ZAKLAD"; any other answers null.
    std::string PobranieDanychZewnetrzne(const std::string& polecenie, const std::string& argumentyJson);
    // "POLEDANYCH" (object, field, value) writes the field; answers false.
    std::string WywolanieZewnetrzne(const std::string& polecenie, const std::string& argumentyJson);
    const std::string& IdentZewnetrzny() const { return FIdentZewnetrzny; }
    const std::vector<std::string>& FunkcjeZewnetrzne() const { return FFunkcjeZewnetrzne; }

    // The names registered on the object at creation, in their order.
    const std::vector<std::string>& NazwyObiektow() const;
    // The stay's NFZ error codes, as last computed.
    const std::string& BledyPobytu() const { return bledyPobytu_; }

private:
    TDateTime Serwer();
    // The admission room's unit: "IzbaPrzyjec", else the object's unit.
    std::int64_t IzbaObiektu();
    double DobaSzpitalna() const;
    void UstawLekarzaModulow(std::int64_t lekarz);

    std::unique_ptr<TdmRuchSzpitalny> FdmRuchSzpitalny;
    std::unique_ptr<TdmRuchPrzychodni> FdmRuchPrzychodni;
    std::unique_ptr<TdmSwiadczeniaPacjenta> FdmSwiadczeniaPacjenta;
    std::vector<std::unique_ptr<QelObject>> nazwy_;
    std::vector<std::string> zarejestrowane_;
    std::string bledyPobytu_;
    void Zdarzenie(const char* nazwa);
    void TestDatyOddzialu(TQelClientDataSet& ds, bool pytanie, bool przedPrzyjeciemPrzyjety = false);
    // The procedure date the check part let pass before the ward admission.
    Variant przyjetaDataProcedury_;
    void UtworzWpisOddzialu(TdmHistoria& modul, const char* typ, std::int64_t osoba);
    void ZapiszRuchSzpitalnyWTransakcji();
    // A newborn registered and not saved yet: its stay and the mother's
    // stay, whose children its ordinal counts again at the save.
    std::int64_t pobytNoworodka_ = 0;
    std::int64_t pobytMatkiNoworodka_ = 0;
    void NumerNoworodkaPrzyZapisie();
    void GlowaOddzialuDoXML(TQelXMLNode& root, bool APrzyjecie);
    void ZlecenieLekarskieDoXML(TQelXMLNode& ANode, TdmZlecenia& AdmZlecenia);
    void PozycjeZleceniaDoXML(TQelXMLNode& ANode, TdmZlecenia& AdmZlecenia);
    void WpisyOddzialuDoXML(TQelXMLNode& ANode, bool APielegniarka);
    void KartaStatystycznaDoXML(TQelXMLNode& ANode);
    ZleceniaProgramContext KontekstZlecenXML() const;
    void KolejkaDoXML(TQelXMLNode& root);
    std::string ZapiszXML(_xmlDoc* XMLDoc, const char* korzen, TQelXMLNode& root);
    void SprawdzDatyKsiegi(TQelClientDataSet& ds, TDateTime przyjecie, TDateTime wypis);
    void NumerujKsiege(TQelClientDataSet& ds, std::int64_t numerNaPoczatku, const std::string& inny,
                       const std::vector<Variant>& klucz, std::int64_t zaklad);
    std::string FIdentZewnetrzny;
    std::vector<std::string> FFunkcjeZewnetrzne;
    void* FFormaWywolujaca = nullptr;
};

} // namespace qel
