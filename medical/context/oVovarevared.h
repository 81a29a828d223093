#pragma once
// The clinic visit controller: the office, the registration desk and the
// treatment room make a patient current through it, find the day's visit or
// create it (with the stay and the examination record), save, delete and
// close it. It opens no transaction of its own: the questions belong to the
// action's check step, the writes to its write step.
#include "oDaneWizyty.h"
#include "oPrzychodniWtyczki.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _xmlDoc;

namespace qel {

class Connection;

class TdmRuchPrzychodni;
class TDyzurLekPiel;
struct DocumentDataSetObject;

// The patient's care cards (type "D") as far as the office attaches visits
// to them.
class KartyPacjenta {
public:
    struct Karta {
        std::int64_t klucz = 0;
        std::string opis;
    };
    virtual ~KartyPacjenta() = default;
    virtual std::vector<Karta> KartyTypuD(std::int64_t APacjent) = 0;
    // The chosen index (the last preselected), -1 when cancelled.
    virtual int WybierzKarte(const std::string& ATytul, const std::vector<Karta>& AKarty) = 0;
    virtual bool MaWykonanie(std::int64_t AKarta, std::int64_t AWykonanie) = 0;
    virtual void DodajSkladnik(std::int64_t AKarta, TDateTime AData, const std::string& ATyp, std::int64_t ADozodor,
                               std::int64_t AWykonanie) = 0;
    // Whether care cards of type "P" are defined (the office offers them).
    virtual bool SaDefinicjeKartPacjenta() { return false; }
};

// The answers of the visit protocol's questions, asked in the action's
// check step and handed to its write step.
struct OdpowiedziProtokolu {
    bool Zadane = false;
    bool Anuluj = false;
    std::int64_t PobytSzpitalny = 0;   // H chosen by the hospital question
    bool Szpital = false;              // IH
    std::int64_t Zlecenie = 0;         // AZlec after the appointment question
    bool Powiazanie = true;            // LINK
};

// Whether the documents database is connected now.
bool BazaDokumentowPodlaczona(TdmSystem& system);

// The basis columns an order hands to a stay made for it, ",A,B,".
std::string PolaPodstawyZlecenia();

// What the desk offers by the installation's definitions: sales price lists
// of type 'D' (the patient's settlement) and patient-card definitions of
// type 'P' marked for the desk.
struct DefinicjeRejestracji {
    bool CennikiRozliczen = false;
    bool KartyPacjenta = false;
    bool operator==(const DefinicjeRejestracji&) const = default;
};
DefinicjeRejestracji PoliczDefinicjeRejestracji(Connection& polaczenie);

class TobjPrzychodni : public TobjDaneWizyty {
public:
    TobjPrzychodni(TdmSystem& system, KontekstWizyty kontekst = {});
    ~TobjPrzychodni() override;

    TdmRuchPrzychodni& dmRuchPrzychodni() { return *FdmRuchPrzychodni; }
    bool POZ() const { return FPOZ; }
    bool SaGrafiki() const { return FSaGrafiki; }
    TDateTime DataPobytu = 0;
    bool ImportZZewnatrz = false;
    bool PacjentSzpitalny = false;
    bool DlaOddzialu = false;
    bool DlaZabiegowego = false;
    bool PolaczenieTelefoniczne = false;
    // The current duty: the one the schedule board selected (owned by the
    // board's diagram, cleared with every reload), read by the booking dialog.
    TDyzurLekPiel* DyzurLekPiel = nullptr;

    // Care cards: a subsystem of its own; without it the calls fail plainly.
    KartyPacjenta* Karty = nullptr;
    // The program has an eWUŚ login and password (the check reads them from
    // the running program).
    bool JestLoginEWUS = false;
    // The current person's right TylkoWlasniPacjenci.
    bool TylkoWlasniPacjenci = false;

    TDateTime GetDataPobytu();
    void SetZaklad(std::int64_t Value) override;
    std::int64_t PobytDlaPacjenta(std::int64_t p);
    std::int64_t PobierzPobyt(std::int64_t Pac, std::int64_t Pob, TDateTime teraz, std::int64_t AZlec);
    void InicjowaniePodstawyPobytu(TQelClientDataSet& ADataSet, TQelClientDataSet& APacjenci);
    bool PobierzRuchPrzychodniPacjenta(std::int64_t Pac, std::int64_t Pob, std::int64_t AWizyta,
                                       std::int64_t AZlecenie);
    void PacjentDozodoru(std::int64_t Pac, std::int64_t Pob, std::int64_t AWizyta, std::int64_t AZlecenie,
                         TDateTime ADataZlec, bool AUproszczone);
    // The questions of the protocol (check step; outside any write).
    OdpowiedziProtokolu PytaniaWizytyDozodoru(std::int64_t Pac, std::int64_t AZlec, TDateTime ADataZlec);
    // The protocol; without answers handed in it asks them first, which
    // is refused inside a write transaction.
    void UtworzWizyteDozodoru(std::int64_t Pac, bool AAutomat, std::int64_t AZlec, TDateTime ADataZlec,
                              bool AOtworzZlecenieBiezace, const OdpowiedziProtokolu* odpowiedzi = nullptr);

    // --- saving, deleting, closing
    void TestowaniePodstawyPobytu(TQelClientDataSet& ADataSet, TDateTime AData);
    void PrzedZapisemPodstawyPobytu(TQelClientDataSet& ADataSet, const std::string& ADomyslnyTypWizyty);
    // An empty visit type takes the NFZ one, or the default one for a
    // private payer.
    void DomyslnyTypWizyty(TQelClientDataSet& ADataSet, const std::string& ADomyslnyTypWizyty);
    void UstawNumerPobytuDozodoru();
    // The check step of a save: the checks that refuse and the office eWUŚ
    // question (with the check it may run).
    void SprawdzeniePobytuDozodoru(bool AAutomat);
    // The write step: one transaction (joins the caller's).
    void ZapiszPobytDozodoru(bool AAutomat);
    void EWUS_WGabinecie() override;
    void UsunPobytDozodoru();
    void PobytDoKartyPacjenta();
    void UtworzProcedureDozodoru(std::int64_t AProc, double AIlosc);
    // The check step of a procedure's save: a date after the visit day
    // refuses, an earlier one asks; false when the user answered No.
    bool SprawdzenieProceduryDozodoru();
    // False when the user answered No to the early-date question; with
    // `ASprawdzono` the check step already ran (before the transaction).
    bool ZapiszProcedureDozodoru(bool ASprawdzono = false);
    void DaneDozodoruDoModulow();
    // --- the visit form's visit actions (oAkcjeWizytyDozodoru.cpp); each
    // writes in one transaction (joins the caller's)
    // Marks the current visit cancelled, and with it the orders, history
    // records and NFZ services of the same stay, unit and visit.
    void AnulujWizyteDozodoru();
    // Takes the current visit out of its treatment cycle; the cycle goes
    // when no visit of the patient refers to it any more.
    void OdlaczWizyteOdCyklu();
    // The NFZ portal's errors of the current stay and visit, one line each
    // (translated from DOS 852 when the program's setting asks for it);
    // raises "Brak błędów z portalu NFZ" when there are none.
    std::vector<std::string> BledyPortaluNFZ();
    // The attachment handed back for the examination record: a positive key
    // links (or replaces) it, 0 drops the link; the record is saved.
    void ZalacznikBadania(std::int64_t AZalacznik);
    // The day's eWUŚ answer or statement into the visit's insurance fields
    // (the visit is put into edit); false when there is none.
    bool UbezpieczenieZEWUS();
    // --- what the visit form reads (oPrzychodniFormularz.cpp)
    // The MKPM codes of the current visit's procedures, sorted, joined by ", ".
    std::string KodyProcedurWizyty();
    // The remarks of an order.
    std::string UwagiZlecenia(std::int64_t AZlecenie);
    // The office's care cards of type "P" exist; false without the care-card subsystem.
    bool SaKartyPacjenta() { return Karty && Karty->SaDefinicjeKartPacjenta(); }
    // Reads the pages of a memo editor's form set (its set-reading event).
    void OdczytZestawu(TQelMemoEditObject& AMemoEdit);
    TdmSystem& SystemDanych() { return system_; }
    const std::string& GrupaUzytkownika() const { return kontekst_.GrupaUzytkownika; }
    const TQelParamList* Parametry() const { return kontekst_.Params; }
    void PobierzBledyNFZ() override;
    bool EdycjaDozodoru() override;
    void ZamknijPobyt(bool ABezWykazu);
    void ZamknijWszystko(bool ABezWykazu);

    // --- the visit record document and the registration desk's stay
    // The visit's record built into the document (its content replaced; null:
    // a document of its own) and returned as text, also kept in the named
    // field HistoriaChorobyXML; AId empty: a new identifier.
    std::string UtworzXMLWizytyWGabinecie(_xmlDoc* XMLDoc, bool APelnyDozodor, const std::string& AId);
    void PacjentRejestracji(std::int64_t Pac, std::int64_t Pob, bool ZapisNowego, bool BezZamykaniaIZlecen,
                            std::int64_t AZlec);
    void ZapiszPobytRejestracji(bool AAutomat);
    void UstawNumerPobytuRejestracji();
    void PobierzZlecenia(std::int64_t Pac, std::int64_t Pob, const std::string& ASkr_root,
                         const std::string& ASkr_extension);
    void ZlecenieZDozodoru(TQelClientDataSet& ARuchPrz, TQelClientDataSet& AZlec);
    void ZlecenieZRejestracji(TQelClientDataSet& APobyt, TQelClientDataSet& AZlec);

protected:
    // The checks that refuse a save (visit day, referral date); run once per
    // save.
    virtual void TestyPrzedZapisemDozodoru(bool AAutomat);

private:
    bool UstawienieB(const std::string& nazwa);
    std::string UstawienieS(const std::string& nazwa);
    std::int64_t UstawienieI(const std::string& nazwa);
    void KopiujZlecenie(TQelClientDataSet& cel, std::int64_t AZlec, bool zChoroba);
    void PrzeniesNumerWizyty();
    // What the checks before a save read, as one text.
    std::string DaneTestowPrzedZapisem(bool AAutomat);

    std::unique_ptr<TdmRuchPrzychodni> FdmRuchPrzychodni;
    std::vector<std::unique_ptr<DocumentDataSetObject>> plikiDoWorda_;
    std::unique_ptr<ModulNazwany<TQelClientDataSet>> daneUbezpieczenia_;
    bool FPOZ = false;
    bool FSaGrafiki = false;
    std::string sprawdzoneDoZapisu_;   // DaneTestowPrzedZapisem of the check step of the save under way
    // The visit's codes before the unit's filters.
    std::string bledyWizytyPelne_;

    // ---- external software modules of the office (oPrzychodniWtyczki.cpp)
public:
    ZewnetrzneOprogramowanie* Wtyczki = nullptr;   // null: the program offers no modules
    void PodlaczZewnetrzneOprogramowanie(void* AForm);
    void OdlaczZewnetrzneOprogramowanie();
    void OZ_NowaWizyta();
    void OZ_PobranieWizyty();
    void OZ_PrzedZapisemWizyty();
    void OZ_PoUtworzeniuPacjenta(TQelClientDataSet& Sender);
    void OZ_PrzedZapisemPacjenta(TQelClientDataSet& Sender);
    std::string PobranieDanychZewnetrzne(const std::string& polecenie, const std::string& argumentyJson);
    std::string WywolanieZewnetrzne(const std::string& polecenie, const std::string& argumentyJson);
    Variant WL_PoleDanych_Pobierz(const std::string& ATabela, const std::string& APole);
    void WL_PoleDanych_Zapisz(const std::string& ATabela, const std::string& APole, const std::string& AValue);
    void WL_NowaWizyta(const std::string& AIdent);
    void WL_PrzedZapisemWizyty(const std::string& AIdent);
    void Ciaza(TDateTime AOstMies, TDateTime ADataB);
    const std::string& IdentZewnetrzny() const { return FIdentZewnetrzny; }
    const std::vector<std::string>& FunkcjeZewnetrzne() const { return FFunkcjeZewnetrzne; }
    // The program's [Display] DateFormat ("dd.mm.yyyy" without one).
    std::string FormatDatyProgramu() const;

private:
    bool ObslugujeZdarzenie(const std::string& zdarzenie) const;
    void WyslijZdarzenie(const std::string& zdarzenie);
    std::string FIdentZewnetrzny;
    std::vector<std::string> FFunkcjeZewnetrzne;
    void* FFormaZewnetrzna = nullptr;
};

} // namespace qel
