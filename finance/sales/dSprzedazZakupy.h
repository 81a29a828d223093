#pragma once
// The data module of sales and purchase documents: sales and purchase
// invoices, their corrections, prepayment invoices and the register
// documents built like them. The document header is the current row of the
// accounting documents module its owner binds; this module adds the
// document's invoice lines (in SpecyfikacjaFaktury, with
// the line rules of RegulyLinii.h, their checks, numbering, renumbering and
// the reconciliation of the header's totals) and the list of documents
// joined with their lines that the register printouts and statements read.
// Owners that fill lines themselves switch the line rules off through the
// guard properties.
#include "QelClientDataSet.h"
#include "QelDecimal.h"
#include "RegulyLinii.h"
#include "RekordSpecyfikacji.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmDokumentyKsiegowe;
class TdmDokumentyMagazynowe;
class TdmSystem;
class TobjMagazynu;
class TKsiegowaniaMagazynu;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TQelFields;
class UslugiFakturyNFZ;
struct TZrodlaOpisow;
struct TOpisDefDokksiegowego;
struct TDokumentDekretacji;

// The texts of the lines' questions and descriptions.
namespace KomunikatySprzedazy {
inline constexpr const char* Uwaga = "UWAGA";
inline constexpr const char* FakturaNFZ = "To jest faktura utwozona automatcznie dla NFZ";
inline constexpr const char* CzyPoprawiac = "Czy na pewno ją poprawiać ?";
inline constexpr const char* Pozycja = "Pozycja ";
inline constexpr const char* Oryginalu = " oryginału";
inline constexpr const char* KorektaW = "Korekta w ";
inline constexpr const char* Rozliczono = "Rozliczono ";
inline constexpr const char* WOryginale = "W oryginale było";
inline constexpr const char* PowinnoByc = "Powinno być";
inline constexpr const char* Automat = "Automat";
inline constexpr const char* PrzedplatyNa = "Przedpłaty na wymienione towary/usługi";
inline constexpr const char* ZaliczkaNa = "Towary/usługi, na które wystawiana jest faktura zaliczkowa";
inline constexpr const char* NiedozwolonaKolejnosc = "Niedozwolona kolejność sortowania: ";
inline constexpr const char* MiesiacZamkniety = "Bieżący miesiąc jest już w magazynie zamknięty";
inline constexpr const char* BrakPozycjiObrotu = "Błąd systemu - brak pozycji obrotu";
} // namespace KomunikatySprzedazy

// The document this module works on: the header row and the values of the
// accounting module that hold it. SetdmDokumentyKsiegowe binds the
// accounting module itself; an owner that keeps a header of its own (the
// NFZ invoice generator's host) binds it through this interface.
class DokumentSprzedazy {
public:
    virtual ~DokumentSprzedazy() = default;
    virtual TQelClientDataSet& Naglowek() = 0;
    // The processed year of the accounting module.
    virtual int RokModulu() = 0;
    // The financial entity.
    virtual std::int64_t Podmiot() = 0;
    // The current definition; null when none.
    virtual const TOpisDefDokksiegowego* Definicja() = 0;
    // The document's VAT-cost percent for a rate year.
    virtual Decimal ProcentKosztowVat(int rok) = 0;
    // Saves the header.
    virtual void Zapisz() = 0;
};

// What the module needs of its program.
struct KontekstSprzedazy {
    // The program parameters: the yearly "<year>:ProcentyVat" rate tables,
    // "VatDlaUrzedu" and "TypyPlatnosci"; null: no rates or texts.
    const TQelParamList* Parametry = nullptr;
    // The display date format of the date fields; empty: none.
    std::string DateFormat;
    // Opens a list narrowed by a saved condition (the framework's
    // saved-condition filter in a read-only transaction); null: such lists
    // are refused with the stand-in's message.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
};

// The conditions of the document list for the options of an open-data
// object (WykazDokumentowOtworz): the text after WHERE, the financial
// entity's condition first (podmiot: the entity shown), with its bound
// values, and the saved condition with its parameter lines, which the
// saved-condition filter runs. An empty text: no condition was given and
// the list stays closed.
struct WarunkiWykazuSprzedazy {
    std::string sql;
    std::vector<Variant> params;
    std::string warunek, parametry;
};
WarunkiWykazuSprzedazy WarunkiWykazuDokumentow(const TQelOpenDataObject& o, std::int64_t podmiot);

// The list's sort text ("DK.Rok, DK.Miesiac, DK.Nr_dokum, DK.Klucz, SF.Lp"
// when empty): comma-separated columns, each "alias.column" or a column of
// the list, known to znana (alias empty for a list column), with ASC or
// DESC; anything else is refused with "Niedozwolona kolejność sortowania: "
// and the text.
std::string KolejnoscWykazuSprzedazy(const std::string& order,
                                     const std::function<bool(const std::string& alias, const std::string& kolumna)>& znana);

class TdmSprzedazZakupy {
public:
    explicit TdmSprzedazZakupy(TdmSystem& system, KontekstSprzedazy kontekst = {});
    ~TdmSprzedazZakupy();
    TdmSprzedazZakupy(const TdmSprzedazZakupy&) = delete;
    TdmSprzedazZakupy& operator=(const TdmSprzedazZakupy&) = delete;

    TQelClientDataSet SpecyfikacjaFaktury;
    TQelClientDataSet WykazDokumentow;

    // ---- binding
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return FdmDokumentyKsiegowe; }
    void SetdmDokumentyKsiegowe(TdmDokumentyKsiegowe* value);
    // A header kept by its owner (instead of an accounting module).
    void SetDokument(DokumentSprzedazy* dokument);
    // The warehouse facade. While the module is bound to an accounting
    // module with a definition (SetOpisDefDokksiegowego) and the facade's
    // documents module holds no accounting module of its own, that
    // documents module is handed the same accounting module and
    // definition, so the invoice's stock documents post into the invoice's
    // document; unbinding takes it back. The owner unbinds the facade
    // before it frees it.
    TobjMagazynu* objMagazynu() const { return FobjMagazynu; }
    void SetobjMagazynu(TobjMagazynu* value);
    TdmDokumentyMagazynowe* dmDokumentyMagazynowe() const { return FdmDokumentyMagazynowe; }

    // ---- guards of the line rules
    TStrazeSpecyfikacji& Straze() { return straze_; }
    bool ZmianyIlosciCeny() const { return straze_.ZmianyIlosciCeny; }
    void SetZmianyIlosciCeny(bool v) { straze_.ZmianyIlosciCeny = v; }
    bool ZmianyOpak() const { return straze_.ZmianyOpak; }
    void SetZmianyOpak(bool v) { straze_.ZmianyOpak = v; }
    bool ZmianyWartosci() const { return straze_.ZmianyWartosci; }
    void SetZmianyWartosci(bool v) { straze_.ZmianyWartosci = v; }
    bool ZmianyVat() const { return straze_.ZmianyVat; }
    void SetZmianyVat(bool v) { straze_.ZmianyVat = v; }
    bool ImportSpecyfikacji() const { return straze_.ImportSpecyfikacji; }
    void SetImportSpecyfikacji(bool v) { straze_.ImportSpecyfikacji = v; }
    bool BlokadaWaluty() const { return straze_.BlokadaWaluty; }
    void SetBlokadaWaluty(bool v) { straze_.BlokadaWaluty = v; }
    bool ZmianyWltCeny() const { return straze_.ZmianyWltCeny; }
    void SetZmianyWltCeny(bool v) { straze_.ZmianyWltCeny = v; }
    bool ZmianyWltNetto() const { return straze_.ZmianyWltNetto; }
    void SetZmianyWltNetto(bool v) { straze_.ZmianyWltNetto = v; }
    std::int64_t ZakladCennika() const { return FZakladCennika; }
    void SetZakladCennika(std::int64_t v) { FZakladCennika = v; }
    TRekordSpecyfikacji& RekordSpecyfikacji() { return *FRekordSpecyfikacji; }
    std::int64_t Podmiot() const { return FPodmiot; }
    void SetPodmiot(std::int64_t v) { FPodmiot = v; }
    bool TworzenieSpecyfikacjiNFZ() const { return FTworzenieSpecyfikacjiNFZ; }
    void SetTworzenieSpecyfikacjiNFZ(bool v) { FTworzenieSpecyfikacjiNFZ = v; }

    // ---- invoice line operations (on the current document)
    // Writes the CALCULATE keys and opens the lines of document AKlucz by LP;
    // ALast: the last line becomes current.
    void SpecyfikacjaFakturyOtworz(std::int64_t AKlucz, bool ALast);
    // The greatest LP of the document's lines plus 1; 1 when it has none.
    int BiezaceLpSpecyfikacji(std::int64_t dok);
    // Appends a line with the document's defaults; lp below 1: the next
    // number. DisableCalc: the calculated fields are off until the caller
    // switches them on (QelCalculateEnable) after filling the line.
    void NowaPozSpecyfikacji(int lp, bool DisableCalc);
    void SpecyfikacjaFakturyZapisz();
    void SpecyfikacjaFakturyAnuluj();
    void SpecyfikacjaFakturyUsun();
    // Deletes the current invoice in one transaction: every line from the
    // first (przedUsunieciemPozycji running before each, with the line's
    // stock documents and totals), then the header with its postings and
    // VAT register. A failure rolls back all of it and reads the document
    // and its lines again; the question is the caller's, before.
    void FakturaUsun(const std::function<void()>& przedUsunieciemPozycji);
    void SpecyfikacjaFakturyWyczysc();
    // Numbers the lines 1, 2, 3 ... in LP order, writing only those that
    // differ, without questions, rules or audit columns.
    void PrzenumerowanieSpecyfikacji();
    // Puts the sums of the lines' net, VAT and gross into the header's NETTO,
    // VAT and RAZEM and saves the document.
    void UzgodnienieKwotDokumentu();
    TDataSetState SpecyfikacjaState() const { return FSpecyfikacjaState; }

    // ---- the line's effects on the document (through the accounting
    // module; a header kept by its owner keeps its own totals)
    // Applies the change of the current line to the header's totals and
    // its VAT sections and register: ATryb 1 after a save (the snapshot's
    // amounts out, the line's in), any other value before a delete (the
    // line's out). The amounts are the differences the header grows by,
    // before the line's sign. A header this call put in edit is saved.
    void AktualizujVatDokumentu(int ATryb, const Decimal& pNetto, const Decimal& pVat, const Decimal& pBrutto,
                                const Decimal& pWlt, const Decimal& pWltPLN);
    // Every line counts, except on a prepayment invoice, where only the
    // prepayment line (CENNIK -1) does.
    bool PozycjaLiczona();
    // -1 for a repeated-original line of a correction, else 1.
    int ZnakPozycji();
    // WLT_NETTO on a currency definition for a line with CENNIK empty, 0
    // or above; else 0.
    Decimal WartoscWalutowaPozycji();
    // The PLN value of the currency part: NETTO on a purchase, BRUTTO on a
    // sale under the same conditions; 0 when DO_FRY is "N" or otherwise.
    Decimal WartoscPLNWaluty();

    // ---- posting of the header and the lines into the booking data of the
    // document's definition (DekretacjaSpecyfikacji.h); the accounting
    // module writes them into the document's booking lines
    // The definition whose booking data the posting fills: the one the
    // owner handed to the accounting module; the owner keeps it.
    TOpisDefDokksiegowego* OpisDefDokksiegowego() const { return FOpisDefDokksiegowego; }
    void SetOpisDefDokksiegowego(TOpisDefDokksiegowego* value);
    // The price-list dictionary: price list -> its name.
    using TSlownikCennika = std::map<std::int64_t, std::string>;
    // UC_PVAT, UC_VAT and Zaplata of the record from the header.
    void NaglowekDoRekordu(TRekordSpecyfikacji& ARekord);
    // The line fields of the record from the current line.
    void SpecyfikacjaDoRekordu(TRekordSpecyfikacji& ARekord);
    // Adds the record's amounts times ATryb to the booking data of the
    // matching definition lines.
    void DekretujSpecyfikacje(int ATryb, const TRekordSpecyfikacji& ARekord, const TSlownikCennika& ASlownikCennika);
    // The whole document posted again, inside the caller's write
    // transaction: the booking data cleared, the header and every line
    // posted, the booking lines of the definition replaced (lines typed by
    // hand stay).
    void DekretacjaDokumentu(const TSlownikCennika& ASlownikCennika);
    // Saves the current line as SpecyfikacjaFakturyZapisz and, in the same
    // transaction, posts its snapshot before the change with -1 and the
    // saved line with 1, added to the booking lines, which are renumbered.
    void SpecyfikacjaFakturyZapiszIDekretuj(const TSlownikCennika& ASlownikCennika);
    // Takes the current line's posting back (-1, added to the booking
    // lines, renumbered) and deletes it, in one transaction.
    void SpecyfikacjaFakturyUsunIDekretuj(const TSlownikCennika& ASlownikCennika);
    // The document's VAT data built again from its lines, in one
    // transaction: the register's lines deleted, the rate sections of DANE
    // emptied, then every line (on a prepayment register only those of
    // CENNIK -1; never those with DO_FRY "N", which the line's own save
    // leaves out too) added with its VAT year, rate, settlement, office mark and
    // VAT-7 line, its amounts negated for the before-state lines of a
    // correction (LPORYGINALU 1 or more); the header saved with them.
    void AktualizacjaRejestruVAT();

    // ---- the document list
    void WykazDokumentowOtworz(const TQelOpenDataObject& AOpenDataObject);

    // ---- the NFZ files of the invoice form's current document
    // (dSprzedazZakupyNFZ.cpp): the refund bill REF of an invoice or of a
    // correction, and the electronic invoice FAKT (its text returned; with
    // an empty file name only the text).
    void ZapiszFaktureDoXMLNFZ_2_2(UslugiFakturyNFZ& faktura, const std::string& plik);
    void ZapiszFaktureDoXMLNFZKorekta_2_2(UslugiFakturyNFZ& faktura, const std::string& plik);
    std::string ZapiszFaktureElektrDoXMLNFZ(UslugiFakturyNFZ& faktura, const std::string& plik);
    std::string ZapiszFaktureElektrDoXMLNFZKorekta(UslugiFakturyNFZ& faktura, const std::string& plik);

private:
    class DokumentKsiegowy;
    void PrzygotujSpecyfikacje();
    void PrzygotujWykaz();
    DokumentSprzedazy& Dokument() const;
    TQelClientDataSet& Naglowek() const;
    std::string TypDefinicji() const;
    std::string PodRodzaj() const;
    void ZapiszKluczeObliczen();
    TDokumentLinii DokumentLinii();
    TRegulyLinii WczytajLinie(TDokumentLinii dokument);
    void ZapiszLinie(const TRegulyLinii& linia);
    void ZmianaPola(const std::string& pole);
    void PrzedEdycja();
    void PrzedZapisem();
    void PrzedUsunieciem();
    // Runs a save or delete of the lines in one transaction with the
    // header's totals and the VAT register: the header is put in edit
    // first (its questions come before the transaction) and saved when a
    // line changed it; a failure takes back the header and the register.
    void ZapisZDokumentem(const std::function<void()>& zapis);
    // The line save with a further step inside its transaction.
    void ZapiszSpecyfikacje(const std::function<void()>& wTransakcji);
    void UsunSpecyfikacje(const std::function<void()>& przedUsunieciem);
    // The posting's view of the document (DekretacjaDokumentuSprzedazy.cpp).
    TDokumentDekretacji DokumentDekretacji(const TSlownikCennika& slownik);
    TOpisDefDokksiegowego& DefinicjaDekretacji();
    // The booking data's lines written into the document (mode 0: added,
    // then renumbered).
    void ZapiszDekretacje(TOpisDefDokksiegowego& definicja, int czyszczenie);
    bool Waluta() const;
    // The stock movement of the line (RuchMagazynowyLinii.cpp).
    bool PozycjaRuchuMagazynu();
    // The facade on that warehouse and the header's period; a closed
    // month refuses.
    void UstawMagazyn(std::int64_t magazyn);
    void RuchMagazynowyLinii();
    void PrzedUsunieciemZMagazynu();
    // On a prepayment invoice the header is read again after a line
    // changed, when nothing edits it.
    void OdswiezNaglowekZaliczki();
    // Hands the warehouse documents module the accounting module, or
    // takes it back.
    void PrzekazKsiegowaniaMagazynowi();
    void PoUsunieciuZMagazynu();
    Decimal Stawka(int rok, const std::string& typVat) const;
    void PolaObliczanePozycji(TQelFields& f);
    void PolaObliczaneWykazu(TQelFields& f);
    // The columns of a table as the catalogue holds them, read once.
    const std::vector<std::string>& KolumnyTabeli(const std::string& tabela);

    TdmSystem& system_;
    KontekstSprzedazy kontekst_;
    TQelSqlProvider* prvSpecyfikacjaFaktury = nullptr;
    TQelSqlProvider* prvWykazDokumentow = nullptr;
    TQelSqlProvider* prvZapytanie_ = nullptr;
    TQelSqlProvider* prvObliczenia_ = nullptr;
    TQelClientDataSet zapytanie_;
    TQelClientDataSet obliczenia_;
    // The look-ups of the invoice lines' and of the list's calculation.
    std::unique_ptr<TZrodlaOpisow> opisy_, opisyWykazu_;
    std::map<std::string, std::vector<std::string>> kolumny_;
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    std::unique_ptr<DokumentKsiegowy> ksiegowy_;
    DokumentSprzedazy* dokument_ = nullptr;
    TobjMagazynu* FobjMagazynu = nullptr;
    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    // The accounting module as the warehouse posting reads it, and the
    // warehouse documents module it was handed to.
    std::unique_ptr<TKsiegowaniaMagazynu> ksiegowaniaMagazynu_;
    TdmDokumentyMagazynowe* magazynZKsiegowaniami_ = nullptr;
    TDataSetState FSpecyfikacjaState = TDataSetState::dsInactive;
    TStrazeSpecyfikacji straze_;
    std::int64_t FZakladCennika = 0;
    std::unique_ptr<TRekordSpecyfikacji> FRekordSpecyfikacji;
    TOpisDefDokksiegowego* FOpisDefDokksiegowego = nullptr;
    std::int64_t FPodmiot = 0;
    bool FTworzenieSpecyfikacjiNFZ = false;
    bool FPrzenumerowywanieSpecyfikacji = false;
    // While the module writes a rule's results back, the change events rest.
    bool zapisRegul_ = false;
    // Set when a line changed the header's totals or VAT sections.
    bool naglowekZmieniony_ = false;
    // The warehouse document and item of a line being deleted.
    std::int64_t FWZ = 0, FPozycjaWZ = 0;
};

} // namespace qel
