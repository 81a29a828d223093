#pragma once
// The fixed-asset data module: the asset record (SrodkiTrwale) with its
// material index item (Indeks), its checks, cascades and descriptions, the
// values of the record at the module's year and month, the application of a
// document item to the record (with the transfer of equipment to a second
// record, SrodekPrzeniesiony), and the datasets of the asset documents,
// lists, accounts and stocktaking that the other asset operations open.
// A second instance may serve as the module of a set's components or of a
// transfer's target; it follows the owner's finance object, year and month.
#include "AccountingExpressions.h"
#include "DoSrodka.h"
#include "KsiegowanieSrodkow.h"
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "QelSqlText.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TobjFinanse;
class TQelFields;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TRoczneDaneFinansowe;
class TransactionRunner;

// The accounting documents module as the fixed-asset module uses it: the
// current document definition's data and the current accounting document
// made from an asset document. The accounting module implements it.
class AssetAccountingDocuments {
public:
    virtual ~AssetAccountingDocuments() = default;
    // The parameter text of the current document definition.
    virtual std::string DefinitionData() = 0;
    // Whether an accounting document is current.
    virtual bool HasDocument() = 0;
    // Its ORYGINAL (the key of the document it was made from) and NR_DOKUM.
    virtual std::int64_t DocumentOriginal() = 0;
    virtual std::string DocumentNumber() = 0;
    // Whether it is being edited or inserted (not only browsed).
    virtual bool DocumentEditing() = 0;
    virtual void EditDocument() = 0;
    virtual void SetDocumentNumber(const std::string& number) = 0;
    // Saves it through the accounting module's own save.
    virtual void SaveDocument() = 0;

    // The VAT side of the current definition and document
    // (AssetAccountingVat answers it from the accounting module).
    // The current definition's key (0: none), whether it concerns a VAT
    // register, and its default VAT rate type.
    virtual std::int64_t DefinitionKey() = 0;
    virtual bool DefinitionConcernsVatRegister() = 0;
    virtual std::string DefinitionDefaultVatRate() = 0;
    // The current document's VATTYP and VATROK, and whether it is being
    // inserted (not yet stored).
    virtual std::string DocumentVatKind() = 0;
    virtual int DocumentVatYear() = 0;
    virtual bool DocumentInserting() = 0;
    // Adds to the document's VAT summary (net, VAT, gross and two more
    // amounts), and to its VAT register entry of a rate type, settlement
    // kind, office kind and VAT-7 row (net, VAT, gross, one more amount).
    virtual void AddToVatHeader(double net, double vat, double gross, double other1, double other2) = 0;
    virtual void AddToVatRegister(int year, const std::string& rateType, const std::string& settlementKind,
                                  const std::string& officeKind, const std::string& vat7Row, double net, double vat,
                                  double gross, double other) = 0;

    // Posting an asset document: the current accounting document's period,
    // VAT period, VAT kind and correction, and symbols; the definition's
    // lines; the receiver of the lines' booking data (PozycjaKsiegowania and
    // the auxiliary records); dropping the booking data; and writing them as
    // booking lines (Dekretuj with no clearing, saving after each entry, in
    // the caller's transaction). Until the accounting module answers them
    // they fail with "Funkcja jeszcze niedostępna".
    virtual srodki::DokumentDekretu PostingDocument();
    virtual std::vector<srodki::LiniaDekretu> PostingLines();
    virtual srodki::OdbiorcaDekretu& PostingReceiver();
    virtual void ClearBookings();
    virtual void Post(const std::function<void(const std::string&)>& progress);
};

// Stands in for the accounting documents module until it is built: every
// call fails with "Funkcja jeszcze niedostępna".
AssetAccountingDocuments& NiedostepneDokumentyKsiegowe();

// The program around the module; every member may stay empty.
struct SrodkiProgramContext {
    // The program parameters (the register's dictionaries).
    const TQelParamList* Params = nullptr;
    // The program variables of entity 0 (section "Domyslne").
    const TQelParamList* Variables = nullptr;
    // The program's date format.
    std::string DateFormat;
    // The processed year and month of the section "SrodkiTrwale".
    int RokPrzetwarzany = 0, MiesiacPrzetwarzany = 0;
    // Where the writes run; null: the system module's transaction.
    std::shared_ptr<TransactionRunner> Runner;
    // Today's date; null: the clock's.
    std::function<TDateTime()> Today;
    // Opens a list narrowed by a saved condition (the saved-condition
    // filter in a read-only transaction); null: such lists are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // The yearly financial data of the finance object's entity and a year;
    // null: none (the module then has no yearly data or expressions).
    std::function<TRoczneDaneFinansowe*(TobjFinanse&, int rok)> DaneRoczne;
};

class TdmSrodki {
public:
    explicit TdmSrodki(TdmSystem& system, SrodkiProgramContext context = {});
    ~TdmSrodki();
    TdmSrodki(const TdmSrodki&) = delete;
    TdmSrodki& operator=(const TdmSrodki&) = delete;

    TQelClientDataSet Indeks;
    TQelClientDataSet SrodkiTrwale;
    TQelClientDataSet WykazSrodkow;
    TQelClientDataSet Klasyfikacja;
    TQelClientDataSet KontaSrodkow;
    TQelClientDataSet SrodekPrzeniesiony;
    TQelClientDataSet DokumentySrodkow;
    TQelClientDataSet PozycjeDokSrodkow;
    TQelClientDataSet WykazDokSrodkow;
    TQelClientDataSet WykazPozDokSrodkow;
    TQelClientDataSet Inwentaryzacja;
    TQelClientDataSet PozycjeInwent;
    TQelClientDataSet RozliczenieInwent;
    // The asset memo (value parts, their write-offs, remarks) and the
    // remarks of the current document and item.
    TQelMemoRecordDataSet SrodkiTrwaleMemo;
    TQelMemoRecordDataSet DokumentySrodkowMemo;
    TQelMemoRecordDataSet PozycjeDokSrodkowMemo;
    // The repairs and modernisations of an asset, and the projection of its
    // write-offs up to the chosen month (one record each, in memory).
    TQelClientDataSet Remonty;
    TQelClientDataSet Tabela;

    // Properties.
    TobjFinanse* objFinanse() const { return objFinanse_; }
    void SetobjFinanse(TobjFinanse* value);
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return roczne_; }
    // The yearly data's expression module, as the register evaluates it.
    AccountingExpressions* dmWyrazenia() const { return wyrazenia_; }
    // Set by the owner; the stand-in until the accounting module is built.
    AssetAccountingDocuments* dmDokumentyKsiegowe = &NiedostepneDokumentyKsiegowe();
    TdmSrodki* ModulZestawu() const { return modulZestawu_; }
    void SetModulZestawu(TdmSrodki* value);
    TdmSrodki* Przeniesienie() const { return przeniesienie_; }
    void SetPrzeniesienie(TdmSrodki* value);
    int RokSrodkow() const { return rok_; }
    void SetRokSrodkow(int value);
    int MiesiacSrodkow() const { return miesiac_; }
    void SetMiesiacSrodkow(int value);
    int RokSrodkowOryg() const { return rokOryg_; }
    int MiesiacSrodkowOryg() const { return miesiacOryg_; }
    const std::string& WyrazenieNaprawRemontow() const { return wyrazenieNapraw_; }
    const std::string& WyrazenieModernizacji() const { return wyrazenieModernizacji_; }
    bool CzyWyposazenie = false;
    std::string Typ_naliczenia, Typ_dokum;
    bool DekretacjaNaSrodki() const { return true; }
    bool WCzasieImportu = false, SynchronizacjaDokumentow = false, LiczenieTabeli = false,
         BezAutomatycznegoDolaczania = false;
    int PoprzedniaIloscPozycji() const { return poprzedniaIlosc_; }
    bool SrodekPrzeniesionyDoUsuniecia() const { return doUsuniecia_; }

    // The asset record.
    void SrodkiOtworz(std::int64_t AKlucz);
    // A new record with its new item; with a document its unit, supplier
    // and date, with a set (AZestaw above 0) the set's copied fields.
    void SrodkiAppend(bool AWyposazenie, TQelClientDataSet* ADokument, std::int64_t AZestaw);
    // The checks before saving in their order, the inventory number's
    // uniqueness last (under the number's lock row, in the running
    // transaction or one of its own).
    void SrodkiTestuj();
    // The checks and the writes of the item and the record in one
    // transaction; a refusal keeps both in edit as typed.
    void SrodkiZapisz();
    void SrodkiAnuluj();
    // Deletes the record (refused while document items name it), its
    // account lines, and the item with its last record.
    void SrodkiUsun();
    void SrodkiWyczysc();

    // The asset conditions of the lists (every value a parameter).
    static SqlFragment WarunkiSrodkow(const TQelOpenDataObject& AOpenDataObject);

    // The asset list under the conditions of the object; the statement and
    // its values (an order outside the list's columns is refused).
    void WykazSrodkowOtworz(const TQelOpenDataObject& AOpenDataObject);
    SqlFragment ZapytanieWykazuSrodkow(const TQelOpenDataObject& AOpenDataObject);
    // The list on the components of a set, and on one record.
    void WykazSrodkowZestawu(std::int64_t AZestaw);
    void WykazSrodkowSrodekTrwaly(std::int64_t AKlucz);
    // Closes the list and remembers the state filter; the filter is on when
    // AFiltrujZawsze or a state is given.
    void WykazSrodkowWgStanu(const std::string& AStan, bool AFiltrujZawsze);
    void ObliczWykazSrodkow(TQelFields& pola);

    // The items of a document in item order: with the set flag those after
    // the first, with an item number only that item.
    void PozycjeDokSrodkowOtwarcie(std::int64_t dokument, bool zestaw, std::int64_t pozycja);
    void SynchronizujDokument();
    void SynchronizujPozycje();

    // The current item's values as its edit begins (the Zmiana... operations
    // and PoprzedniaIloscPozycji compare with them).
    void ZapamietajPozycje();
    double ZmianaWPrzychodu();
    double ZmianaWRozchodu();
    double ZmianaAPrzychodu();
    double ZmianaARozchodu();
    double ZmianaWPrzychodu1();
    double ZmianaWRozchodu1();
    double ZmianaAPrzychodu1();
    double ZmianaARozchodu1();
    double ZmianaVat();
    double ZmianaBrutto();

    // Asset documents: the header by key; a new header (unit 0: none) with
    // its date in the period and its number; the next free number of its
    // series; the header test; save, cancel, delete, close.
    void DokumentySrodkowOtwarcie(std::int64_t AKlucz);
    void DokumentySrodkowAppend(std::int64_t AZaklad, bool AKorekta);
    void PobierzNumerDokumentu();
    // The header test in its order; the transfer question (No: SilentAbort)
    // only while inserting. The number's tests run under the series' lock
    // row in the running transaction (or one of their own).
    void DokumentySrodkowTestuj();
    // The header's first checks and the transfer question, before a write
    // transaction opens; false: answered No (the save ends silently). A Yes
    // holds for the header's save.
    bool DokumentySrodkowPotwierdz();
    // Posts a pending header and writes it; the number is drawn and tested
    // in the saving transaction under the series' lock row.
    void DokumentySrodkowZapisz();
    void DokumentySrodkowAnuluj();
    void DokumentySrodkowUsun();
    void DokumentySrodkowWyczysc();

    // A new item of a document (item number 0: the next, drawn when saved
    // under the document's lock row); posting, cancelling, deleting, closing.
    void PozycjeDokSrodkowAppend(std::int64_t ADokument, bool AKorekta, std::int64_t APozycja);
    void PozycjeDokSrodkowZapisz();
    void PozycjeDokSrodkowAnuluj();
    void PozycjeDokSrodkowUsun();
    void PozycjeDokSrodkowWyczysc();
    void ObliczPozycjeDokSrodkow(TQelFields& pola);

    // The item's test and the application of its change since it was
    // remembered to the asset (both plans), the header's totals and, for a
    // receipt to a VAT register, the accounting document's VAT summary.
    void PozycjeDokSrodkowTestujIPrzelicz(TQelClientDataSet& ADokument);
    void PozycjeDokSrodkowPrzeliczVat(TQelClientDataSet& ADokument);
    // Makes the current item's asset the current record of SrodkiTrwale
    // (opened when another one is current).
    void AktywujSrodekPozycji();
    // Takes the current item back out before it is deleted: the asset only
    // with AZawszeDoSrodka or in a correction, the totals and VAT unless
    // ABezDokumentu.
    void PozycjeDokSrodkowPrzeliczUsuniecie(TQelClientDataSet& ADokument, bool ABezDokumentu, bool AZawszeDoSrodka);
    void PozycjeDokSrodkowUsunVat(TQelClientDataSet& ADokument);
    // Adds four amounts to a header's totals of a plan ("" or "1").
    void DoDokumentu(TQelClientDataSet& ADokument, const std::string& ABilans, double AWPrzychod, double AWRozchod,
                     double AAPrzychod, double AARozchod);
    // The header symbol (OpisDokumentu) until the document symbols are in
    // the tree: the owner's routine, or "Funkcja jeszcze niedostępna".
    std::function<std::string(TQelFields&)> SymbolDokumentuSrodka;

    // The KŚT classification: opened whole or for one group (ordered by
    // group and symbol); a new row (with the group when given); post and
    // write, cancel, delete. A row is checked before it is posted (complete,
    // the symbol beginning with its group and longer than one character, a
    // new row not repeating one stored) and a class that an asset names is
    // not deleted; a refused row stays as typed.
    void KlasyfikacjaOtwarcie(const std::string& AGrupa);
    void KlasyfikacjaAppend(const std::string& AGrupa);
    void KlasyfikacjaZapisz();
    void KlasyfikacjaAnuluj();
    void KlasyfikacjaUsun();
    // The whole classification as a parameter text: a section per group, a
    // line symbol=name per class.
    std::string SlownikKlasyfikacji();

    // The accounts of an asset for a year in line order; a new line with the
    // next number and the percent the year's lines leave to 100; post and
    // write (a number another workstation saved meanwhile is drawn again
    // under the lines' lock row), cancel, delete, close.
    void KontaSrodkowOtwarcie(std::int64_t ASrodek, int ARok);
    void KontaSrodkowAppend(std::int64_t ASrodek, int ARok);
    void KontaSrodkowZapisz();
    void KontaSrodkowAnuluj();
    void KontaSrodkowUsun();
    void KontaSrodkowWyczysc();

    // Stocktaking: a stocktaking with its items by key, or the stocktakings
    // of a month of one kind (equipment or fixed assets, and those of no
    // kind); a new one of a unit at the module's month, dated today moved
    // into that month, with the next number of its series (year, month,
    // kind); save (the number drawn again and tested under the series' lock
    // row in the saving transaction), cancel (a cancelled new one closes),
    // delete (items first), close.
    void InwentaryzacjaOtwarcie(std::int64_t AKlucz);
    void InwentaryzacjaOtwarcie(int ARok, int AMiesiac, bool AWyposazenie);
    void InwentaryzacjaAppend(std::int64_t AZaklad);
    void PobierzNumerInwentaryzacji();
    void InwentaryzacjaZapisz();
    void InwentaryzacjaAnuluj();
    void InwentaryzacjaUsun();
    void InwentaryzacjaWyczysc();
    // An item of the current stocktaking with the next position and nothing
    // on record; save (the position drawn again under the stocktaking's lock
    // row, the asset's double count tested under the asset's lock row for the
    // month), cancel, delete. A refused item stays as typed.
    void PozycjeInwentAppend();
    void PozycjeInwentZapisz();
    void PozycjeInwentAnuluj();
    void PozycjeInwentUsun();
    // Closes the stocktaking and its items and keeps the item filter: 0 all,
    // 1 differences, 2 agreements, any other nothing.
    void RozniceInwentaryzacyjne(int ATryb);
    int TrybRoznicInwent() const { return trybRoznic_; }
    // The settlement of a month's stocktaking: every asset under the
    // conditions beside its item of the month ("RokInwent", "MiesiacInwent"),
    // the items of objects not on record, the order "SrodkiOrder" (columns of
    // the view only), the unit "ZakladSrodka", the difference range
    // "ZakresRoznicInwent" and the unit agreement "ZgodnoscZakladowInwent" of
    // the filter; and the state filter, on when AFiltrujZawsze or a state is
    // given (the view is closed).
    void RozliczenieInwentOtwarcie(const TQelOpenDataObject& AOpenDataObject);
    void RozlInwentWgStanu(const std::string& AStan, bool AFiltrujZawsze);

    // The asset document lists under the conditions object: the documents
    // (with the first asset's number and name, ", ..." after them when there
    // are more) and their items per asset (a transfer for both its assets);
    // only documents whose kind and sub-kind have an accounting definition of
    // type "T" in their year. An order names columns of the statement only.
    void WykazDokSrodkowOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazPozDokSrodkowOtworz(const TQelOpenDataObject& AOpenDataObject);
    // The document conditions (every value a parameter), with the register
    // type test when asked.
    static SqlFragment WarunkiDokSrodkow(const TQelOpenDataObject& AOpenDataObject, bool ATestTypu);

    // Posts the current asset document (or only its current item) into the
    // current accounting document: each item over every definition line,
    // its booking data written as booking lines naming its asset. The whole
    // run is one transaction: a failure leaves no booking line of the run and
    // the booking data cleared. Each item's asset is made the current record.
    void DekretujDokument(const std::function<void(const std::string&)>& ACalculateDescription,
                          bool ATylkoBiezacaPozycja);

    // Runs work in the module's write transaction (joins one already open).
    void SrodkiTransakcja(const std::function<void()>& work) { work_.Run(work); }

    // Keeps the number of the accounting document made from the current
    // asset document equal to the asset document's number.
    void UzgodnijNumerKsiegowy();

    // Applies the current item's amounts to the current asset record (in
    // edit) for one plan ("" tax, "1" balance); a transfer of equipment in
    // the tax call moves quantity and value to or from its target record.
    // The caller saves the current record.
    void DoSrodka(const srodki::KwotyDoSrodka& kwoty, const std::string& ABilans);

    // The write-off of the asset `s` in a month under a plan ("" tax, "1"
    // balance); `biezaca` is the part of its running depreciation being
    // recomputed. The current record is opened on `s` when it is another.
    double AmortyzacjaSrodka(std::int64_t s, int rok, int miesiac, double biezaca, const std::string& ABilans,
                             bool nastRok, double pWart_og, double pWart_p_roku);
    // Recomputes the current write-off item: both plans' amounts and the
    // tax amount's KUP, NKUP and NKUP8 parts.
    void AmortyzacjaPozycji();
    // The asset's repairs and modernisations of the year and since its
    // opening balance, through the yearly expressions.
    void WyliczRemontyModernizacje(std::int64_t ASrodek);

    // The projection of the write-offs: Tabela opened with one empty
    // record; a dataset's like-named values copied into it; the months after
    // the last written-off ones projected up to the chosen month (the sums
    // returned per plan); the record completed and posted.
    void TabelaDlaSrodkaOtwarcie();
    void TabelaDlaSrodkaBiezace(TQelClientDataSet& ds);
    void TabelaDlaSrodkaSymulacja(std::int64_t ASrodek, double& APrzychod, double& APrzychod1, int AOstMiesiac,
                                  int AOstMiesiac1);
    void TabelaDlaSrodkaZapis(double APrzychod, double APrzychod1);

    // The calculated fields of the record: descriptions, and with the
    // custom state CALCULATE/SUMY the values at the period.
    void ObliczSrodkiTrwale(TQelFields& pola);

private:
    void PrzygotujZbior(TQelClientDataSet& ds, const char* name, const char* table, int provider);
    void DodajPolaObliczane(TQelClientDataSet& ds);
    void DodajPolaWartosci(TQelClientDataSet& ds);
    // The values at the period of the row in the field set (the custom
    // state asks for them), the percentages to `miejsca` places; for the
    // list the year-end values of all records are read once per opening.
    srodki::SumySrodkaWynik ObliczWartosci(TQelFields& pola, int miejsca, bool wykaz);
    void Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    std::int64_t NowyKlucz(const char* procedura);
    void PodlaczPolaSrodka();
    void ZmianaKsiegowosci();
    void PrzedZapisemSrodka(TQelClientDataSet& ds);
    void PrzedZapisemIndeksu(TQelClientDataSet& ds);
    void PrzekazModuly();
    void WezDaneRoczne();
    double ZmianaPola(const char* pole);
    bool WartoscBrutto();
    void PrzeniesienieWyposazenia(const srodki::KwotyDoSrodka& k);
    void CofniecieWyposazenia(const srodki::KwotyDoSrodka& k);
    bool OtworzCel(std::int64_t kluczCelu);
    void PrzeniesWartosci(const srodki::KwotyDoSrodka& k);
    std::string UstawienieDefinicji(const char* sekcja, const std::string& klucz);
    srodki::SumySrodkaWynik SumyBiezacego(int rok, int miesiac);
    void PrzygotujDokumenty();
    void PodlaczPolaPozycji();
    void PrzedZapisemDokumentu(TQelClientDataSet& ds);
    void PrzedZapisemPozycji(TQelClientDataSet& ds);
    std::int64_t NumerSerii(TQelClientDataSet& h);
    void BlokadaSerii(TQelClientDataSet& h);
    void TestNumeru(TQelClientDataSet& h);
    void TestNaglowkaPrzedPytaniem(TQelClientDataSet& h);
    bool PytanieOPrzeniesienie(TQelClientDataSet& h);
    void NadajPozycje();
    double Zapamietana(const char* pole) const;
    std::string KsiegowoscPozycji();
    bool RejestrVat();
    void KaskadaVat(const char* pole);
    void KaskadaIlosci();
    srodki::KwotyDoSrodka KwotyPozycji(const std::string& ABilans, double znak, bool zmiany);
    void PrzygotujKlasyfikacjeIKonta();
    void PrzedZapisemKlasyfikacji(TQelClientDataSet& ds);
    void NadajLpKonta();
    void ObliczKontaSrodkow(TQelFields& pola);
    srodki::PozycjaDekretu PozycjaDoDekretu(bool zUdzialami);
    std::vector<srodki::KontoSrodka> KontaDoDekretu(std::int64_t srodek, int rok);

    std::int64_t NastepnyNumer(const std::string& sql, const std::vector<Variant>& params);
    void BlokadaNumeru(const std::string& numer);
    TDateTime DzisWOkresie() const;
    void PrzygotujInwentaryzacje();
    void PrzedZapisemInwentaryzacji(TQelClientDataSet& ds);
    void PrzedZapisemPozycjiInwent(TQelClientDataSet& ds);
    void ObliczPozycjeInwent(TQelFields& pola);

    const std::vector<std::string>& KolumnyTabeli(const std::string& tabela);
    std::string PorzadekDokumentow(const std::string& tekst, const std::map<std::string, std::string>& aliasy);
    void OtworzZWarunkiem(TQelClientDataSet& ds, const SqlFragment& z, const TQelOpenDataObject& o);
    void PrzygotujWykazyDokumentow();
    void ObliczWykazPozDokSrodkow(TQelFields& pola);
    std::string OpisKlasyfikacjiWiersza(const std::string& rodzaj, const std::string& grupa, const std::string& sww);

    void OtworzWykaz(const SqlFragment& zapytanie, const std::string& warunek, const std::string& parametry);
    bool FiltrStanu(TQelClientDataSet& ds, const std::string& stanFiltru);
    static std::string PorzadekRozliczenia(const std::string& tekst);
    bool FiltrRozliczenia(TQelClientDataSet& ds);
    void ObliczRozliczenieInwent(TQelFields& pola);
    void WczytajDatySrodkow();

    TdmSystem& system_;
    SrodkiProgramContext context_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;
    ModuleWork work_{system_, query_, &context_.Runner};
    TobjFinanse* objFinanse_ = nullptr;
    TRoczneDaneFinansowe* roczne_ = nullptr;
    AccountingExpressions* wyrazenia_ = nullptr;
    TdmSrodki* modulZestawu_ = nullptr;
    TdmSrodki* przeniesienie_ = nullptr;
    int rok_ = 0, miesiac_ = 0, rokOryg_ = 0, miesiacOryg_ = 0;
    std::string wyrazenieNapraw_, wyrazenieModernizacji_;
    int poprzedniaIlosc_ = 0;
    bool doUsuniecia_ = false;
    // The list's state filter, and the receipt, transfer-in and removal
    // dates of the records read when the list opens.
    std::string stanWykazu_;
    bool filtrujWykaz_ = false;
    struct DatySrodka {
        TDateTime przyjecie = 0, przeniesienie = 0, likwidacja = 0;
    };
    std::map<std::int64_t, DatySrodka> daty_;
    // The list's year-end values (of rokKoncaRoku_) and class names, read
    // once per opening.
    std::map<std::int64_t, std::string> koncaRoku_;
    int rokKoncaRoku_ = -1;
    std::map<std::string, std::string> klasyfikacje_;
    // The current item's amounts as remembered before its edit, by column.
    std::vector<std::pair<std::string, double>> zapamietane_;
    std::string zapamietanyTypVat_;
    bool blokadaVat_ = false, blokadaIlosci_ = false;
    // The transfer question answered Yes for the header being inserted.
    bool przeniesieniePotwierdzone_ = false;
    // The number the module last drew for a new header.
    std::string numerWylosowany_;
    // The new item's number is drawn when it is saved.
    bool pozycjaDoNadania_ = false;
    // Numbers are stored right-aligned in this width.
    static constexpr int kSzerokoscNumeru = 15;
    // The stocktaking item filter, and the number last drawn for a new
    // stocktaking.
    int trybRoznic_ = 0;
    // The settlement's filter: difference range, unit agreement, state.
    int zakresRoznic_ = 0, zgodnoscZakladow_ = 0;
    std::string stanRozliczenia_;
    bool filtrujRozliczenie_ = false;
    std::string numerInwentaryzacji_;
    // The stored columns of the tables the item list names, by table.
    std::map<std::string, std::vector<std::string>> kolumnyTabel_;
};

} // namespace qel
