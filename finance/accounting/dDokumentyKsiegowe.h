#pragma once
// The accounting document module: one accounting document (an invoice, a
// cash report, a bank statement, a register document) created, opened,
// checked, saved and deleted. Its owner sets the yearly financial data, the
// month and the document definition, then opens a document by key or makes
// a new one with key 0. The header's checks, its numbering and the
// questions asked before a save live here; the datasets of the booking
// lines, cash and bank entries, transfers and lists are declared here and
// get their statements with their own parts.
#include "OpisyDefinicji.h"
#include "PolaWykazowKsiegowych.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelMemoDataSets.h"
#include "QelSqlText.h"
#include "dRejestryVAT.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
struct TKontekstPol;
class TPlanKont;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TRoczneDaneFinansowe;
class TWyrazeniaRoczne;

// The module's messages.
namespace KomunikatyDokumentow {
inline constexpr const char* BrakDaty = "Brak jednej z dat dokumentu";
inline constexpr const char* BlednyVatKosztowy = "Błędny procent VAT-u kosztowego";
inline constexpr const char* DataNiezgodna = "Data dokumentu niezgodna z okresem ewidencyjnym";
inline constexpr const char* BrakNumeru = "Brak numeru dokumentu";
inline constexpr const char* NumerIstnieje = "Istnieje już podany numer dokumentu";
inline constexpr const char* BrakSymbolu = "Brak symbolu dowodu dla dokumentu walutowego";
inline constexpr const char* DokumentZaDzien = "Istnieje już dokument za podany dzień";
inline constexpr const char* BrakKlasyfikacji = "Brak klasyfikacji dokumentu";
inline constexpr const char* SzablonZajety = "Dla wybranego szablonu rachunku istnieje już faktura";
inline constexpr const char* NotaOdsetkowa = "Dla pozycji rozrachunkowych dokumentu utworzono notę odsetkową";
inline constexpr const char* NotaOstrzezenie =
    "(UWAGA : po tym komunikacie dokument może być źle wyświetlany i należy go odświeżyć)";
inline constexpr const char* Podano = " podano -> ";
inline constexpr const char* CzyPozostac = "Czy tak ma pozostać ?";
inline constexpr const char* Uwaga = "UWAGA";
inline constexpr const char* WyslanoXml = "Dokument wysłano do pliku XML";
inline constexpr const char* CzyPozwolic = "Czy pozwolić na zmiany dokumentu ?";
} // namespace KomunikatyDokumentow

// The messages and questions of the booking lines and of posting.
namespace KomunikatyPozycji {
inline constexpr const char* BrakKonta = "Brak konta księgowego";
inline constexpr const char* BrakKwoty = "Brak kwoty dekretacji (konto : ";
inline constexpr const char* NieDoEwidencji = "Konto nie jest do ewidencji - posiada subkonta";
inline constexpr const char* ZmianaBilansu = "Dla zmiany konta z bilansowego na pozabilansowe lub na odwrót";
inline constexpr const char* ZmianaBilansu2 = "anuluj zmiany, usuń pozycję księgowania i wprowadź ponownie";
inline constexpr const char* KontoKasy = "Konto kasy/banku księgowane jest automatycznie";
inline constexpr const char* KontoKasy2 = "w raporcie kasowym / wyciągu bankowym";
inline constexpr const char* BrakWaluty = "Brak rodzaju waluty";
inline constexpr const char* NiezgodnoscWalut = "Niezgodność księgowań walutowych ze złotówkowymi";
inline constexpr const char* BrakSymboluWaluty = "Brak symbolu dowodu dla waluty";
inline constexpr const char* InnaWaluta = "Podany symbol dowodu występuje już dla innej waluty";
inline constexpr const char* SymboleBO = "Symboli BO zmieniać nie można";
inline constexpr const char* NotaOdsetkowa = "Dokument uwzględniono w nocie odsetkowej";
inline constexpr const char* NiezgodnoscNaglowka = "Błąd systemu - niezgodność pozycji dokumentu z nagłówkiem";
inline constexpr const char* NiezgodnoscKasy = "Błąd systemu - niezgodność pozycji z dokumentem kasy/banku";
inline constexpr const char* PetlaJednostek = "Zapętlona struktura jednostki organizacyjnej";
inline constexpr const char* NieMoznaZadekretowac = "Nie można zadekretować dokumentu";
inline constexpr const char* PolskieZnaki1 = "W symbolu występują polskie znaki co może";
inline constexpr const char* PolskieZnaki2 = "spowodować problemy z późniejszym rozliczaniem sald.";
inline constexpr const char* PolskieZnaki3 = "Czy na pewno tak ma pozostać ?";
inline constexpr const char* PolskieZnaki4 =
    "(odpowiedź NIE spowoduje usunięcie tych znaków, odpowiedź TAK pozostawi symbol bez zmian)";
inline constexpr const char* PozycjaBO1 = "To jest pozycja z bilansu otwarcia i zmiana symbolu";
inline constexpr const char* PozycjaBO2 = "spowoduje niezgodność z oryginalnym dokumentem";
inline constexpr const char* PozycjaBO3 = "Czy pozwolić na zmianę symbolu ?";
inline constexpr const char* BezTransakcji = "Dekretacja dokumentu poza transakcją zapisu";
} // namespace KomunikatyPozycji

// One row of the posting's work table: an account a booking request was
// resolved to, with what is to be booked on it. Amounts exact at 2 places,
// the weight at 6.
struct TKontoDekretu {
    std::string Klucze, Konto, TypDotyczy;
    std::int64_t Dotyczy = 0;
    Decimal Winien{0, 2}, Ma{0, 2};
    std::string Wlt_kraj;
    Decimal Wlt_winien{0, 2}, Wlt_ma{0, 2};
    int Wskaznik = 0;
    Decimal Wspolczynnik{0, kSkalaPozycji};
    std::string Opis, Symbol;
    std::int64_t SumaKlasyfikacji = 0, SrodekTrwaly = 0;
};

// A change of one booking line carried into the document's totals.
struct TZmianaPozycji {
    int Tryb = 0;   // 1 new line, 0 changed line, -1 deleted line
    int Rok = 0, Miesiac = 0;
    std::string Bilans;
    Decimal Winien{0, 2}, Ma{0, 2}, PoprzedniWinien{0, 2}, PoprzedniMa{0, 2};
    std::int64_t Dokument = 0, DedaRere = 0;
};

// What the module needs of its program: the date display format, today's
// date, the user's rights and the names of the patients a document is made
// for. Empty members take the defaults written beside them.
struct KontekstDokumentowKsiegowych {
    // The date display format of the dates and of the questions ("dd.mm.yyyy").
    std::string DateFormat;
    // Today's date; null: the clock's.
    std::function<TDateTime()> Today;
    // The user's right (tab, right, accepted values, granted when nothing is
    // stored); null: granted by the default.
    std::function<bool(const std::string& tab, const std::string& right, const std::string& values, bool dflt)>
        Prawo;
    // The user has the administrator right; null: no.
    std::function<bool()> Administrator;
    // "name, address" of a patient; null: read from the registers.
    std::function<std::string(std::int64_t pacjent)> NazwaIAdresPacjenta;
    // The booking symbol of the open header; null: the document's SYMBOL.
    std::function<std::string(TQelClientDataSet& naglowek)> SymbolDekretacji;
    // The program parameters with the yearly "<year>:ProcentyVat" rate
    // tables and the register's dictionaries ("RozliczenieVat",
    // "VatDlaUrzedu", "Miesiace"); null: no rate texts, percents or
    // dictionary texts.
    const TQelParamList* Parametry = nullptr;
    // Opens a list narrowed by a saved condition of the filter panel (the
    // saved-condition checker and filter in a read-only transaction, the
    // condition's values bound); null: such lists are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
};

// The closed set of conditions a deletion of booking lines may narrow by:
// the lines of one origin (LPDEFINICJI), of one fixed asset, or those of
// one cash or bank entry; the value is bound.
struct WarunekPozycji {
    enum class Rodzaj { Wszystkie, Pochodzenie, Srodek, PozycjaKasyBanku };
    Rodzaj rodzaj = Rodzaj::Wszystkie;
    std::int64_t wartosc = 0;
};

class TdmDokumentyKsiegowe {
public:
    explicit TdmDokumentyKsiegowe(TdmSystem& system, KontekstDokumentowKsiegowych kontekst = {});
    ~TdmDokumentyKsiegowe();
    TdmDokumentyKsiegowe(const TdmDokumentyKsiegowe&) = delete;
    TdmDokumentyKsiegowe& operator=(const TdmDokumentyKsiegowe&) = delete;

    // ---- datasets
    TQelClientDataSet DokumentyKsiegowe;
    // The named values of the header's DANE (remarks, payment kind, VAT
    // classes).
    TQelMemoRecordDataSet DokumentyKsiegoweMemo;
    TQelClientDataSet PozDokumentowKsiegowych;
    TQelClientDataSet DokumentyKasyBanku;
    TQelClientDataSet Przelewy, PozycjePrzelewow;
    TQelClientDataSet WykazDokumentow, WykazKsiegowan, WykazSald, WykazPozycjiSald, WykazObrotow;

    // ---- context
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return roczne_; }
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* dane);
    TPlanKont* PlanKont() const;
    TWyrazeniaRoczne* dmWyrazenia() const;
    int Rok() const { return rok_; }
    int Miesiac() const { return miesiac_; }
    void SetMiesiac(int miesiac);
    std::int64_t Podmiot() const { return podmiot_; }
    std::int64_t DefinicjaDokKsiegowego() const { return definicja_; }
    void SetDefinicjaDokKsiegowego(std::int64_t klucz);
    const TOpisDefDokksiegowego* OpisDefDokksiegowego() const { return opis_; }
    // The definition handed in, kept by the owner; its key becomes the
    // definition in use.
    void UstawObiektyModulu(const TOpisDefDokksiegowego* opis, TRoczneDaneFinansowe* dane);
    void UstawObiektyModulu(std::int64_t definicja, TRoczneDaneFinansowe* dane);
    std::int64_t KluczDokumentu() const { return klucz_; }
    // Opens the document of that key; 0 makes a new one.
    void SetKluczDokumentu(std::int64_t klucz);
    // Reads the open document's header again from the database when it is
    // not being edited; its lines and register stay as they are.
    void OdswiezNaglowek();
    bool OtwarcieDlaKasyBanku() const { return otwarcieDlaKasyBanku_; }
    void SetOtwarcieDlaKasyBanku(bool value);
    int DedaRere() const { return dedaRere_; }
    void SetDedaRere(int value);

    int LpPozycji = 0;
    std::int64_t Pacjent = 0, Firma = 0;
    bool ZapisAutomatyczny = false;
    bool TestyPoprawnosci = true, TestyBrakuDekretacji = true;
    bool WCzasieWydruku = false;
    std::string PodTypZewnetrzny;
    bool BlokadaOnChangeDanychRejestru = false;
    bool GenerowanieFaktur = false;
    bool RozliczanieSald = false;
    bool SynchronizacjaPrzelewow = true;
    bool FakturaNFZ = false, UsuwanieFaktury = false;
    bool GlownyPodmiot() const { return glownyPodmiot_; }
    bool Sysdba() const { return sysdba_; }
    // ---- visible entities of group handling
    // The housing communities (firm keys) the user may see: each firm that
    // is the community of a property, when the user holds right "WSP_" +
    // its key of tab "WSPOLNOTY" (not granted when nothing is stored).
    // Administrators get no list: they see every entity.
    void UtworzWykazWspolnot();
    std::vector<std::int64_t> WykazWspolnot;
    // Whether the user may see that community: always 0, an administrator
    // every one.
    bool TestWspolnoty(std::int64_t wspolnota) const;

    // The dates a new document is given.
    TDateTime Data_rej() const { return daty_[0]; }
    TDateTime Data_wyst() const { return daty_[1]; }
    TDateTime Data_sprzed() const { return daty_[2]; }
    TDateTime Data_otrz() const { return daty_[3]; }
    TDateTime Data_plat() const { return daty_[4]; }
    TDateTime Data_wystKB() const { return dataWystKB_; }
    // Data_sprzed: today moved into the module's period.
    void UstawDateSprzed();

    // ---- booking lines (their rules come with their own part)
    // Opens the lines of the document in line order, of the cash or bank
    // entry DedaRere in that mode; last: the last line is current.
    void PozDokumentowOtworz(std::int64_t klucz, bool last);
    // The next free line number of the open document, kept in LpPozycji.
    int BiezaceLpPozycji();

    // ---- saving
    // The questions of the header's save (a date far from the registration
    // month), asked before any write transaction; No raises SilentAbort.
    // DokumentyZapisz asks them itself when they were not asked for what
    // the header holds now.
    void DokumentyPrzedZapisem();
    void DokumentyZapisz();
    void DokumentyAnuluj();
    // Deletes the open document: its booking lines, its VAT register
    // entries, then the header, in one transaction (the caller's when open).
    void DokumentyUsun();
    void DokumentyWyczysc();
    // Raises when an interest note was made on balances holding a line of
    // the document (with the warning appended when asked).
    void PrzedUsunieciemPK(bool dodatkoweOstrzezenie);
    void PKUsun(bool bezOtwierania, WarunekPozycji warunek = {});

    // ---- numbering
    // Sets NR_DOKUM of the open header to the next number of its series.
    // Called inside the saving transaction, it holds the series' lock.
    void PobierzNumerDokumentu();
    // The same for a header kept by an owner of its own (the NFZ invoice
    // generator's host), numbered as the module's definition numbers.
    void PobierzNumerDokumentu(TQelClientDataSet& naglowek);
    // The next receipt/payment number of an entry of that type of the
    // document, continuing from the definition's previous report when the
    // definition numbers them so.
    std::int64_t NrKpKw(std::int64_t dokument, const std::string& typ);
    // The next entry number of a bank statement.
    std::int64_t NrPozycjiWyciagu(std::int64_t dokument);
    // The condition of the correction series ("" when corrections share the
    // series), ending with "AND".
    std::string WarunekKorektyVat();
    std::string WarunekKorektyVat(TQelClientDataSet& naglowek);
    // The name of the lock of the header's number series:
    // DOKUMENTYKSIEGOWE.<entity>.<year>.<month or R>.<type>.<kind>.<class>.
    std::string BlokadaSerii(TQelClientDataSet& naglowek);

    // ---- VAT data of the document (its DANE text and the register); the
    // header is in edit or insert, the operations write fields and post
    // nothing. Numbers are written with "." whatever the locale and read
    // with "." or ",".
    // Adds one rate's net and VAT to DANE ([Netto], [Vat], [Brutto] of the
    // letter) and one line to the register in the document's VAT period.
    void DoRozliczeniaVAT(int rokStawki, const std::string& stawka, const std::string& rozliczenie,
                          std::string dlaUrzedu, const std::string& wierszVat7, const Decimal& netto,
                          const Decimal& vat, const Decimal& brutto, const Decimal& vatKoszty);
    // Adds to the header's NETTO, VAT, RAZEM, WLT_RAZEM and WLT_PLN.
    void DoNaglowkaVAT(const Decimal& netto, const Decimal& vat, const Decimal& brutto, const Decimal& wlt,
                       const Decimal& wltPln);
    // Empties the rate sections of DANE, keeping the JPK markers of [VAT].
    void WyczyscDaneVAT();
    // The document's VAT-cost percent for a rate year.
    Decimal ProcentKosztowVat(int rok);
    // ROKVAT, else VATROK, else the module's year.
    int RokStawkiVatDokumentu();
    // The amount of a key of a section of the header's DANE; 0 when missing.
    Decimal KwotaDanych(const std::string& sekcja, const std::string& klucz);

    // The rate table over [Netto] of DANE: Stawka, Netto, calculated Opis
    // (the rate text of the document's rate year), Procent, Vat ([Vat] of
    // the letter) and Brutto.
    TQelMemoFileDataSet DKNettoVatBrutto;

    // ---- register fields of a type "R" definition
    // The rows of the definition's [PolaRejestru] (tab-separated): Klucz,
    // Ident, Blokada, Nazwa, Vat ("-" or empty: no VAT), DoPola1, WspPola1,
    // DoPola2, WspPola2, Waluta. Loaded when the definition in use is of
    // type "R", empty otherwise.
    TQelMemoFileDataSet PolaRejestru;
    // The register fields' values in DANE: R<k> the amount ([DaneRejestru]),
    // and for a field with VAT S<k> its rate letter ([StawkiVat]) and V<k>
    // its VAT ([WartosciVat]). A change of R<k> is carried into the fields
    // it feeds and, with its VAT, into the rates, the register and the
    // header; S<k> moves the amount to the new rate; V<k> corrects the VAT.
    // The rules run only while BlokadaOnChangeDanychRejestru is false.
    TQelMemoRecordDataSet DaneRejestru;

    // The document's VAT register, opened on version 0 with the document
    // when its definition takes part in the register.
    TdmRejestryVAT& RejestryVAT() { return *rejestry_; }

    // The register's steps of the save, cancel, delete and close; the module
    // fills them with its register's operations, an owner may replace them.
    std::function<void()> PrzedZapisemRejestru, ZapiszRejestr, AnulujRejestr, UsunRejestr, ZamknijRejestr;

    // ---- account templates (the year's chart in memory; never raise)
    // The posting's work table.
    std::vector<TKontoDekretu> KontaDekretu;
    // One alternative unpacked, its accounts appended to KontaDekretu; the
    // number appended.
    int RozpakujSzablon(const std::string& szablon, const std::string& TypDotyczy, std::int64_t dotyczy,
                        bool ewidencja, std::int64_t slownik1 = 0, std::int64_t element1 = 0,
                        std::int64_t slownik2 = 0, std::int64_t element2 = 0, std::int64_t slownik3 = 0,
                        std::int64_t element3 = 0);
    // Every ";"-separated alternative.
    int RozpakujSzablony(const std::string& szablon, const std::string& TypDotyczy, std::int64_t dotyczy,
                         bool ewidencja, std::int64_t slownik1 = 0, std::int64_t element1 = 0,
                         std::int64_t slownik2 = 0, std::int64_t element2 = 0, std::int64_t slownik3 = 0,
                         std::int64_t element3 = 0);
    // An account symbol typed by the user: true when it denotes exactly one
    // posting account, whose keys and subject are given back.
    bool RozpakujSymbolKonta(const std::string& AKonto, std::string& AKlucze, std::string& ATypDotyczy,
                             std::int64_t& ADotyczy);

    // ---- booking lines: further forms of opening
    // Ordered by order ("Lp" when empty), filtered by balance kind (0 all,
    // 1 balance-sheet accounts, 2 off-balance ones) and account templates.
    void PozDokumentowOtworz(std::int64_t klucz, int bilansowe, const std::string& szablon,
                             const std::string& order);
    // The lines of one cash or bank entry.
    void PozDokumentowOtworz(std::int64_t klucz, int dedaRere, bool last);
    // The year's lines of a subject, an account and a symbol, by date.
    void PozDokumentowOtworz(std::int64_t dotyczy, const std::string& typDotyczy, const std::string& klucze,
                             const std::string& symbol);
    // The year's lines of a subject and an account in one balance.
    void PozDokumentowOtworz(std::int64_t dotyczy, const std::string& typDotyczy, const std::string& klucze,
                             int saldo);
    // A new line of the open document (number lp, the next free one when
    // below 1); with dopelnianie the amount that balances the document.
    void NowaPozDok(bool dopelnianieStrony, int lp = 0);
    // The questions of the line in edit (Polish letters in the symbol),
    // asked before any write transaction; No keeps the plain letters.
    // PozDokumentowZapisz asks them itself when they were not asked.
    void PozycjePrzedZapisem();
    // Posts the line in edit and writes the lines and the header.
    void PozDokumentowZapisz();
    void PozDokumentowAnuluj();
    void PozDokumentowUsun();
    void PozDokumentowWyczysc();
    // Deletes the lines of definitions (automat) or the lines typed by hand,
    // of one fixed asset when srodek is above 0.
    void PKUsunPozycje(bool automat, std::int64_t srodek);
    // The header's issue, receipt and payment dates given to the lines typed
    // by hand (every line with automaty).
    void UzgodnienieDatDekretacji(bool automaty);

    // ---- posting
    using TOpisPostepu = std::function<void(const std::string&)>;
    // Posts every booking data of the definition onto the open document,
    // inside the caller's write transaction (refused outside one).
    // czyszczenie: 0 add to the lines, 1 first delete the lines of
    // definitions and cash entries, 2 every line, 3 the lines of
    // definitions; czastkoweZapisy: the document is written after each
    // booking data. Any exception takes back the pending changes of the
    // header and the lines and passes on.
    void Dekretuj(const TOpisDefDokksiegowego& opis, int czyszczenie, bool czastkoweZapisy,
                  const TOpisPostepu& postep = {});
    // One booking request resolved to rows of KontaDekretu; true when exactly
    // one account was found (or the fixed account accepted).
    bool UtworzPozKsiegowania(const TDaneDoKsiegowania& dane, std::string klucze, const std::string& typDotyczy,
                              std::int64_t dotyczy, std::int64_t klas1, std::int64_t klas2, std::int64_t klas3,
                              std::string strona, const Decimal& kwota, const Decimal& wltKwota,
                              const std::string& wltKraj, std::string symbol, std::string opis, TDateTime data,
                              bool bezKwot, bool bezNadrzednego);
    void ZapiszKontaDekretu(const TDaneDoKsiegowania& dane, int czyszczenie);
    void Dekretuj_Ksg(TDaneDoKsiegowania& dane, int czyszczenie);
    void Dekretuj_Wsp(TDaneDoKsiegowania& dane, const std::string& strona, int czyszczenie);
    void Dekretuj_BezWsp(TDaneDoKsiegowania& dane, const std::string& strona, int czyszczenie);
    // ---- posting automata (AutomatyKsiegowe.cpp)
    // Runs the automaton over the open document inside the caller's write
    // transaction (refused outside one): each definition in turn writes off
    // its source turnovers or balances and books the counter side split by
    // its lines; the document is saved after each definition.
    void WykonajAutomat(TOpisAutomatu& automat, const TOpisPostepu& postep = {});
    // The run's work tables, emptied per definition: the source accounts
    // with their debit, credit and the amount written off, and the amounts
    // written off per subject.
    struct TWyksiegowanie {
        std::string Klucze, TypDotyczy, Konto;
        std::int64_t Dotyczy = 0;
        Decimal Winien{0, 2}, Ma{0, 2}, Kwota{0, 2};
    };
    struct TKwotaDotyczy {
        std::string TypDotyczy;
        std::int64_t Dotyczy = 0;
        Decimal Kwota{0, 2};
    };
    std::vector<TWyksiegowanie> Wyksiegowania;
    std::vector<TKwotaDotyczy> KwotyDotyczy;
    // The symbol the open document's lines are booked with.
    std::string SymbolDekretacji();
    void ZapiszDokumentIPozycje();
    // Refuses a change of the current line when an interest note covers a
    // balance of this document and the line's subject.
    void TestNotyOdsetkowej();
    // Carries one line change into the header's (and the cash or bank
    // entry's) debit and credit.
    void UwzglednijPozycjeWSumach(const TZmianaPozycji& zmiana);

    // ---- document, booking and turnover lists by the filter panel's fields
    // (an open-data object). Every value is bound; a number that does not
    // read as one counts as 0; "order" must be a list of column names; a
    // saved condition ("Sql", "SqlParams") is checked and narrows the list
    // in a read-only transaction. A list whose conditions are all empty
    // stays closed.
    void WykazDokumentowOtworz(TQelOpenDataObject& filtr);
    // The bookings condition in mode 0 (the period), 1 (before the year's
    // first month: the opening documents) or 2 (the year's months before
    // the period), without the saved condition; empty: no condition.
    SqlFragment WarunekWykazKsiegowan(TQelOpenDataObject& filtr, int tryb);
    // dodWar: a further condition of the calling code, with its values.
    void WykazKsiegowanOtworz(TQelOpenDataObject& filtr, const SqlFragment& dodWar = {});
    // The account templates (";"-separated) the bookings list and its sums
    // keep to, by the account symbols; empty: every account.
    void WykazuKsiegowanSzablon(const std::string& szablon);
    const std::string& SzablonWykazuKsiegowan() const { return szablonKsiegowan_; }
    // One row: BO_Wn/BO_Ma (the opening balance), Ub_Wn/Ub_Ma (the year's
    // turnover before the period), Bz_Wn/Bz_Ma (the period), Rz_Wn/Rz_Ma
    // (their total), and for each pair its balance (_SWn/_SMa).
    TQelClientDataSet SumyWykazuKsiegowan;
    void SumyWykazuKsiegowanOtworz(TQelOpenDataObject& filtr);
    void WykazObrotowOtworz(TQelOpenDataObject& filtr);
    // The balance items by the panel's fields "WykazPozycjiSald...", as of
    // "WykazPozycjiSaldStanNa" (today when empty).
    void WykazPozycjiSaldOtworz(TQelOpenDataObject& filtr);
    // ---- cash and bank entries (KasaBankuDokumentu.cpp)
    // Opens the entries of a document in entry order.
    void DedaRereOtwarcie(std::int64_t dokument);
    // A new entry of the open document: the next entry number, the header's
    // year and month, subject kind "K", the date of the entry saved last.
    void DedaRereAppend();
    // Saves the entry in edit in one transaction: its checks, its numbers
    // (drawn or tested under the document's locks), its own booking lines
    // (LPDEFINICJI -1 to -8), the entry and the document's receipt and
    // payment totals, in that order. A refused save leaves the entry in edit
    // as typed and changes no line or total.
    void DedaRereZapisz();
    void DedaRereAnuluj();
    // Deletes the current entry with every booking line of it and takes its
    // amount out of the document's totals, in one transaction.
    void DedaRereUsun();
    void DedaRereWyczysc();
    // The current entry is an advance to a person: a payment under an
    // operation (DEFINICJA 0 or more) with ZALICZKOBIORCA whose definition's
    // advance template gives exactly one account for that person (left in
    // KontaDekretu).
    bool JestZaliczka();
    // A transfer item's change carried into its transfer (tryb 1 saved, -1
    // deleted); the transfer is saved at once when it was not in edit.
    void UwzglednijWPrzelewie(int tryb, const Decimal& vat, const Decimal& kwota);
    bool RealizacjaPrzelewu = false;
    // Group handling of financial entities: the transfer lists show the
    // entities the user may see (WykazWspolnot) instead of one.
    bool GrupowaObslugaPodmiotow = false;

    // ---- bank transfers (PrzelewyDokumentow.cpp)
    // The conditions of the transfer list; an empty one adds nothing, a list
    // with no condition at all stays closed. Status 1 "D", 2 "E", 3 not
    // issued; Zaplata 1 paid, 2 to pay, 3 without items.
    struct TFiltrPrzelewow {
        TDateTime DataPocz = 0, DataKon = 0;
        int Status = 0, Zaplata = 0;
        std::int64_t Firma = 0;
    };
    void PrzelewyOtwarcie(const TFiltrPrzelewow& filtr);
    // The transfers of one recipient whose account matches klucze (a LIKE
    // pattern), by date.
    void PrzelewyOtwarcie(const std::string& typDotyczy, std::int64_t dotyczy, const std::string& klucze);
    // The transfers of an entity dated pocz..kon not made from a list; tryb
    // 1 not issued, 2 issued, 3 not issued with an amount and both accounts.
    void PrzelewyOtwarcie(std::int64_t podmiot, TDateTime pocz, TDateTime kon, int tryb);
    void PrzelewyAppend();
    void PrzelewyAppend(std::int64_t podmiot);
    void PrzelewyZapisz(bool odswiez);
    void PrzelewyAnuluj();
    // Deletes the current transfer with its items.
    void PrzelewyUsun();
    void PrzelewyWyczysc();
    void PozycjePrzelewowOtwarcie(std::int64_t dokument);
    // The items paying one symbol of one recipient (of one account when
    // klucze is given).
    void PozycjePrzelewowOtwarcie(const std::string& typDotyczy, std::int64_t dotyczy, const std::string& symbol,
                                  const std::string& klucze);
    void PozycjePrzelewowAppend();
    void PozycjePrzelewowZapisz();
    void PozycjePrzelewowAnuluj();
    void PozycjePrzelewowUsun();
    void PozycjePrzelewowWyczysc();

    // ---- checks and maintenance of the open document (KontrolaDokumentu.cpp)
    // The questions before a document is left: the sides, the cost circle,
    // no booking lines; an approved document asks nothing; No raises
    // SilentAbort.
    void TestPoprawnosciDanych();
    // The completeness question of a document whose definition blocks
    // posting errors.
    void TestPoprawnosciDlaSprzedazy(bool zawszeGdyWDefinicji);
    // Renumbers the lines 1, 2, 3 ... in their order; the totals stay.
    void PrzenumerujPK();
    // The header's debit and credit become the sums of its balance-sheet
    // lines.
    void UzgodnijObroty();
    // Appends copies of the lines of document klucz to the open document.
    void KopiowaniePK(std::int64_t klucz);
    // Rebooks the lines of class-5 accounts onto the accounts the year's
    // mask "5ki" of "<year>:ZgodnoscKosztow" derives from them.
    void Ksieguj_5_do_4();
    struct TK5do4 {
        std::string Konto;
        Decimal Winien{0, 2}, Ma{0, 2};
    };
    std::vector<TK5do4> K5_do_4;
    // The program variables of the main entity (the "<year>:ZgodnoscKosztow"
    // masks); null: none.
    const TQelParamList* ZmienneProgramu = nullptr;

    // ---- settlement balances (kept by the database from the booking lines)
    // The condition on a balance's sums a caller chooses for the balance
    // list: every balance, open ones, debit or credit balances, balances
    // whose remainder is over an amount.
    struct TWarunekSald {
        enum class Rodzaj { Wszystkie, Nierozliczone, Winien, Ma, PonadKwote };
        Rodzaj rodzaj = Rodzaj::Wszystkie;
        Decimal kwota{0, 2};
    };
    // The open balances of one subject in the module's year (klucze a LIKE
    // pattern of the account, "%" when empty); with doRozliczenia the
    // settlement table is filled from them.
    void WykazSaldOtworz(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy,
                         const TWarunekSald& war, bool doRozliczenia);
    // The open balances of firms (of one firm when firma is above 0) of a
    // year and an entity. The visible entities of group handling
    // (grupowoPodmioty) are not built yet.
    void WykazSaldOtworz(bool grupowoPodmioty, int rok, std::int64_t podmiot, std::int64_t firma,
                         const TWarunekSald& war, bool doRozliczenia);
    // All (or only the open) balances of one subject in the module's year.
    void WykazSaldOtworz(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy,
                         bool nierozliczone);
    // The settlement table: the balances with what the user enters against
    // each (Wplata, Wyplata, VAT, Winien, Ma). Rows are not inserted by the
    // user; a receipt clears the payment and a debit the credit (and the
    // reverse); a negative receipt or payment is refused; zeros become empty.
    TQelClientDataSet SaldaDoRozliczenia;
    // Where the balance list's open transfers and the VAT paid by cash or
    // bank come from, and the program variables; empty: none.
    TZrodlaWykazuSald ZrodlaWykazuSald;
    // The running totals of what was entered, from 0 at each fill.
    Decimal WplatyDoRozliczenia{0, 2}, WyplatyDoRozliczenia{0, 2}, VatyDoRozliczenia{0, 2},
        SWinienDoRozliczenia{0, 2}, SMaDoRozliczenia{0, 2}, SWinienMaDoRozliczenia{0, 2};

private:
    void Otworz(TQelClientDataSet& ds, int provider, const std::string& sql, const std::vector<Variant>& params);
    void UstawWykazy();
    void OtworzWykaz(TQelClientDataSet& ds, int provider, const std::string& sql, const std::vector<Variant>& params,
                     const std::string& warunek, const std::string& parametry);
    SqlFragment WarunekSzablonu(const std::string& szablon);
    bool PasujeDoSzablonu(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy);
    std::string szablonKsiegowan_;
    void OtworzWykazSald(const std::string& warunek, std::vector<Variant> params, const TWarunekSald& war,
                         bool grupowo, bool doRozliczenia);
    void UstawSaldaDoRozliczenia();
    void WypelnijSaldaDoRozliczenia();
    bool odczytDoRozliczenia_ = false;
    std::array<Decimal, 5> przedEdycjaDoRozliczenia_{};   // Wplata, Wyplata, VAT, Winien, Ma
    void UstawDatyDomyslne();
    TDateTime Dzis() const;
    void NowyDokument(std::int64_t klucz);
    void PodlaczPola();
    void PrzedEdycja();
    void PrzedZapisem();
    void PoZapisie();
    std::vector<std::string> PytaniaODaty();
    std::string StanPytan();
    void Zablokuj(const std::string& nazwa);
    bool Istnieje(const std::string& sql, const std::vector<Variant>& params);
    std::string WarunekPodmiotu(std::vector<Variant>& params, const std::string& kolumna = "podmiot_finansowy");
    void LiczDatePlatnosci(bool odOtrzymania);
    void LiczTerminPlatnosci();
    void OkresVatOdDat(bool porownajZOkresem);
    void WyczyscOryginalVat();
    void ZwolnijOpis();
    void PodlaczRejestr();
    void UsunZeroweStawki();
    void UstawTabeleStawek();
    void UsunRejestrDokumentu();
    void UstawPolaRejestru();
    void ZmianaDanejRejestru(DataSetField& pole);

    TdmSystem& system_;
    KontekstDokumentowKsiegowych kontekst_;
    std::unique_ptr<TdmRejestryVAT> rejestry_;
    std::array<TQelSqlProvider*, 10> providers_{};
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;
    std::unique_ptr<TKontekstPol> kontekstPol_;
    // The lists' look-ups, with the program parameters' dictionaries.
    std::unique_ptr<TKontekstPol> kontekstWykazow_;
    TRoczneDaneFinansowe* roczne_ = nullptr;
    int rok_ = 0, miesiac_ = 0;
    std::int64_t podmiot_ = 0, definicja_ = 0, klucz_ = 0;
    const TOpisDefDokksiegowego* opis_ = nullptr;
    std::unique_ptr<TOpisDefDokksiegowego> wlasnyOpis_;
    bool zewnetrzneUstawienia_ = false;
    bool otwarcieDlaKasyBanku_ = false;
    int dedaRere_ = 0;
    bool glownyPodmiot_ = true, sysdba_ = false;
    std::array<TDateTime, 5> daty_{};   // rej, wyst, sprz, otrz, plat
    TDateTime dataWystKB_ = 0;
    std::string zbiorczo_;
    double vatKosztowy_ = 0;
    bool liczenieTerminu_ = false;
    bool wCzasieZapisuPozycji_ = false;
    TDataSetState dokumentyState_ = TDataSetState::dsInactive;
    std::string odpowiedziano_;
    std::string wylosowanyNumer_;   // drawn by the save under way   // the state the questions were answered for

    // ---- booking lines
    void PodlaczPozycje();
    void OtworzPozycje(const std::string& sql, const std::vector<Variant>& params, bool filtr);
    void PozycjaPrzedEdycja();
    void PozycjaPrzedZapisem();
    void PozycjaPrzedUsunieciem();
    std::string BilansKonta(const std::string& klucze);
    void ZapamietajPozycje();
    std::string SymbolPozycji(bool& polskie);
    void ZapiszPozycje(const std::function<void()>& praca);
    struct {
        Decimal Winien{0, 2}, Ma{0, 2};
        std::string Symbol, Klucze, TypDotyczy, Bilans;
        std::int64_t Dotyczy = 0;
    } poprzednia_;
    int filtrBilansowe_ = 0;
    std::string filtrSzablon_;
    bool wSumach_ = false;
    bool pozwolonoBO_ = false;
    std::string odpowiedzSymbolu_;   // "<symbol typed>\x1f<T|N>"

    // Takes back the header's and the lines' changes not yet written.
    void CofnijNiezapisane();
    // ---- posting automata
    struct TKrokAutomatu;
    Decimal ProcentAutomatu(TKrokAutomatu& krok, const std::string& typDotyczy, std::int64_t dotyczy);
    void ZrodlaAutomatu(TKrokAutomatu& krok);
    void WyksiegujAutomat(TKrokAutomatu& krok, Decimal& suma);
    void PrzeciwstronaAutomatu(TKrokAutomatu& krok, const Decimal& kwota, const std::string& zrodlo);

    // ---- cash and bank entries, transfers
    void PodlaczKaseBank();
    void PodlaczPrzelewy();
    void KontrolaPozycjiKasyBanku();
    void NumerPozycjiKasyBanku();
    void KsiegujDedaRere(int tryb, const std::string& typ, const Decimal& vat, const Decimal& kwota);
    void PozycjaWlasna(int lpDefinicji, const Decimal& winien, const Decimal& ma, bool zaliczka);
    using TSumyNaglowka = std::array<Decimal, 6>;   // WINIEN, MA, WPLATY(_VAT), WYPLATY(_VAT)
    TSumyNaglowka SumyNaglowka();
    void ZapiszSumyNaglowka(const TSumyNaglowka& przed, bool edytowany, TSumyNaglowka& po);
    void UstawSumyNaglowka(const TSumyNaglowka& sumy);
    void OtworzPrzelewy(const std::string& warunek, const std::vector<Variant>& params);
    std::string WarunekPodmiotowPrzelewow(std::int64_t podmiot, std::vector<Variant>& params);
    void PrzelewPozycji(std::int64_t dokument, int tryb, const Decimal& vat, const Decimal& kwota);
    void ZmienPozycje(const std::function<void(TQelClientDataSet&)>& zmiana);
    struct {
        Decimal Kwota{0, 2}, Vat{0, 2}, WKwota{0, 2};
        std::int64_t Zaliczkobiorca = 0;
        std::string SymbolZaliczki;
        bool Zaliczka = false;
    } kb_;
    bool obslugaWaluty_ = false;
    Decimal kwotaPP_{0, 2}, vatPP_{0, 2};
    TQelClientDataSet zrodlaQuery_;
};

} // namespace qel
