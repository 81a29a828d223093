#pragma once
// The visit context of one working place that handles patients: the current
// unit, person, patient, stay and visit, the data modules through which they
// and their neighbours are read and written, the resource locks of the
// hospital objects, the insurance answer of the day and the patient search.
// Forms and modules receive it and call back into it.
#include "QelDateTime.h"
#include "QelOpenData.h"
#include "dRecepty.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class Connection;
class OnlineServiceIdentifiers;
class PatientNeighbourServices;
struct PatientProgramContext;
class SprawdzeniaNFZ;
class TdmTeleSerwer;
class TdmZnanyLekarz;
class TQelClientDataSet;
class TQelParamList;
class TQelSqlProvider;
class TdmCennikiSprzedazy;
class TdmGrafiki;
class TdmHistoria;
class TdmNumeryKsiag;
class TdmOsoby;
class TdmPacjenci;
class TdmPobyty;
class TdmSwiadczeniaPacjenta;
class TdmSystem;
class TdmZaklady;
class TdmZlecenia;
class TobjFinanse;

// The patient look-up window, with the five arguments it takes; true when
// the user confirmed (the patient dataset then stands on the patient).
class WyszukiwaniePacjenta {
public:
    virtual ~WyszukiwaniePacjenta() = default;
    virtual bool Szukaj(const std::string& APesel, const std::string& ANumer, bool AwRejestracji,
                        const std::string& ANazwisko, std::int64_t AZaklad) = 0;
};

// The finance context is a subsystem of its own; the object keeps its place.
class TdmLaboratorium;
class TQelXMLNode;
class TQelMemoEditObject;
class TQelOpenDataObject;

// The sick-leave certificates of a visit (a subsystem of its own). The
// default has none, so a document lists no certificate until the module
// is installed.
class ModulZwolnien {
public:
    virtual ~ModulZwolnien() = default;
    // The issuing doctor's key (the visit controller sets the receiving person).
    std::int64_t Lekarz = 0;
    // The certificates of the object's pacjent, pobyt, zaklad, wizyta,
    // WarunkiZwolnienPacjenta and TylkoZwolnieniaBiezacegoZakladu; null when
    // there are none.
    virtual TQelClientDataSet* ZwolnieniaOtworz(const TQelOpenDataObject&) { return nullptr; }
};


// Whether the documents database is connected now: only then can a
// provider be had on it.
bool BazaDokumentowPodlaczona(TdmSystem& system);

// What the object reads from the program; every pointer may be null.
struct KontekstWizyty {
    // [Domyslne] KCh, [Firma] EWUS_TYP, EWUS_IDENT, POZ; [Wskazniki] TYPWIZYTYDLANFZ.
    const TQelParamList* Variables = nullptr;
    // [Display] DateFormat.
    const TQelParamList* Formats = nullptr;
    // Dictionaries handed to the modules.
    const TQelParamList* Params = nullptr;
    // The NFZ checks of visits; null: the base answering no codes.
    SprawdzeniaNFZ* Nfz = nullptr;
    // The patient register's neighbour services (NFZ checks of a patient).
    PatientNeighbourServices* UslugiPacjenta = nullptr;
    // The online service's identifiers (the patients' portal login codes).
    const OnlineServiceIdentifiers* Identyfikatory = nullptr;
    // The portal the orders withdraw reservations through; null: its stand-in.
    TdmTeleSerwer* TeleSerwer = nullptr;
    // The booking portal the orders book and cancel through; null: its stand-in.
    TdmZnanyLekarz* ZnanyLekarz = nullptr;
    // The firm works with the portal (the orders withdraw their reservations).
    bool WPortalu = false;
    // The workstation's clock; null: the real one.
    std::function<TDateTime()> Zegar;
    // The user's group letter ("L" doctor, "P" nurse ...).
    std::string GrupaUzytkownika;
    // A line of the program log; null: the line is dropped.
    std::function<void(const std::string& line)> Log;
};

class TobjDaneWizyty : public TobjTestyNFZiPodpisu,
                       public DaneWizytyPobytu,
                       public DaneWizytyPrzychodni,
                       public RodzajIZakladWizyty {
public:
    TobjDaneWizyty(TdmSystem& system, KontekstWizyty kontekst = {});
    ~TobjDaneWizyty() override;
    TobjDaneWizyty(const TobjDaneWizyty&) = delete;
    TobjDaneWizyty& operator=(const TobjDaneWizyty&) = delete;

    // The connection the resource locks are taken on (the program's main
    // one); without it no lock is taken and everything is available.
    void UstawPolaczenie(Connection* polaczenie) { polaczenie_ = polaczenie; }
    Connection* Polaczenie() const { return polaczenie_; }
    // What the owner gave: another session object of the same program is made from it.
    const KontekstWizyty& Kontekst() const { return kontekst_; }

    // --- binding
    std::int64_t Pacjent() const { return FPacjent; }
    std::int64_t Pobyt() const { return FPobyt; }
    std::int64_t Wizyta() const { return FWizyta; }
    std::int64_t Zaklad() const { return FZaklad; }
    std::int64_t Osoba() const { return FOsoba; }
    void SetPacjent(std::int64_t Value);
    void SetPobyt(std::int64_t Value);
    void SetWizyta(std::int64_t Value);
    void UstawPacjentaPobytWizyte(std::int64_t pc, std::int64_t pb, std::int64_t wz);
    virtual void SetZaklad(std::int64_t Value);
    void SetOsoba(std::int64_t Value);

    std::string FRodzajObiektu;
    bool WizytaAnulowana = false;
    bool UprawnieniaArchiwum = false;
    int UserKey = 0;
    int ConnectionId = 0;
    bool BlokadaWidokuDekretacji = true;
    std::string BledyDlaNFZ_pacjent, OpisBledowDlaNFZ_pacjent;
    std::string BledyDlaNFZ_wizyta, OpisBledowDlaNFZ_wizyta;

    // --- availability (locks matter only for hospital objects)
    bool PacjentDostepny();
    bool PobytDostepny() override;
    bool WizytaDostepna();
    std::string BlokujePacjenta();
    std::string BlokujePobyt();
    std::string BlokujeWizyte();
    std::string BlokujacyPobyt() override { return BlokujePobyt(); }
    // The resource texts held now (empty when none).
    const std::string& ZasobPacjenta() const { return FZasobPacjenta; }
    const std::string& ZasobPobytu() const { return FZasobPobytu; }
    const std::string& ZasobWizyty() const { return FzasobWizyty; }

    // --- owned modules
    TdmZaklady& zaklady() { return *FdmZaklady; }
    TdmOsoby& dmOsoby() { return *FdmOsoby; }
    TdmPacjenci& dmPacjenci() { return *FdmPacjenci; }
    TdmPobyty& dmPobyty() { return *FdmPobyty; }
    TdmHistoria& dmHistoria() { return *FdmHistoria; }
    TdmZlecenia& dmZlecenia() { return *FdmZlecenia; }
    TdmNumeryKsiag& dmNumeryKsiag() { return *FdmNumeryKsiag; }
    TdmGrafiki& dmGrafiki() { return *FdmGrafiki; }
    TdmCennikiSprzedazy& dmCennikiSprzedazy() { return *FdmCennikiSprzedazy; }
    TdmLaboratorium& dmLaboratorium() { return *FdmLaboratorium; }
    // The visit's finance object, made on first use.
    bool SaFinanse() const { return FobjFinanse != nullptr; }
    TobjFinanse& objFinanse();
    // The current-order module and the examination module: assigned by the
    // owner, freed by this object.
    void UstawZlecenieBiezace(std::unique_ptr<TdmZlecenia> modul);
    TdmZlecenia* dmZlecenieBiezace() { return FdmZlecenieBiezace.get(); }
    void UstawBadanie(std::unique_ptr<TdmHistoria> modul);
    TdmHistoria* dmBadanie() { return FdmBadanie.get(); }
    // The patient look-up window (the forms layer installs it).
    WyszukiwaniePacjenta* skPacjenci = nullptr;

    // Creation order and release order of the modules, for the owner's log
    // and the tests.
    const std::vector<std::string>& KolejnoscModulow() const { return kolejnosc_; }

    // --- eWUŚ
    void UstawInstalacjeEWUS(std::int64_t AInstalacjaNFZ);
    bool Pobierz_EWUS(std::int64_t APacjent, TDateTime AData) override;
    static std::string Ewus_numer_Z_XML(const std::string& AXML);
    void DaneZEwusDoDataSeta(TQelClientDataSet& ADataSet, TDateTime AData) override;
    const std::string& Ewus_NFZ() const { return FEwus_NFZ; }
    const std::string& Ewus_typ() const { return FEwus_typ; }
    const std::string& Ewus_ident() const { return FEwus_ident; }
    const std::string& Ewus_wartosc() const { return FEwus_wartosc; }
    const std::string& Ewus_numer() const { return FEwus_numer; }
    TDateTime Ewus_data_wyst() const { return FEwus_data_wyst; }
    const std::string& Ewus_tytul_ubezp() const { return FEwus_tytul_ubezp; }
    const std::string& Ewus_osw_podst() const { return FEwus_osw_podst; }

    // --- clearing helpers, earlier referrals and diagnoses
    void WyczyscUbezpieczenie(TQelClientDataSet& ds);
    void WyczyscSkierowanie(TQelClientDataSet& ds);
    bool UtworzSkierowania(std::int64_t Apacjent, TDateTime odDaty, std::int64_t AZaklad, bool AOstatnie, int ATryb,
                           bool AIgnorujInformacjeDlaKierujacego);
    bool UtworzChoroby(std::int64_t Apacjent, TDateTime odDaty, std::int64_t AZaklad);

    // --- patient search
    std::int64_t SzukajPacjenta(bool AwRejestracji);
    std::int64_t SzukajPacjentaWgPesel(const std::string& APesel, bool AwRejestracji);
    std::int64_t SzukajPacjentaWgNumeru(const std::string& ANumer, bool AwRejestracji);
    // The number search in two steps, for a caller that keeps the current
    // patient when no number matches: the keys found (at most two), then the
    // choice among them, as SzukajPacjentaWgNumeru makes it.
    std::vector<std::int64_t> PacjenciWgNumeru(const std::string& ANumer);
    std::int64_t WybierzPacjentaWgNumeru(const std::vector<std::int64_t>& AKlucze, const std::string& ANumer,
                                         bool AwRejestracji);

    // --- the guard with the archive rule
    void AkcjaBeforeEdit(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta, bool ADotyczyNFZ,
                         bool APytanieDlaDopuszczalnych, int ADotyczyPE, bool ABezPodpisu, bool WykonajAfterPost,
                         bool ARozliczenie, const std::string& ATypDanychPE, bool ADanePobytu) override;
    void AkcjaBeforeDelete(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta, bool ADotyczyNFZ,
                           bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu,
                           const std::string& ATypDanychPE) override;
    virtual void PobierzBledyNFZ() {}
    virtual TDateTime DomyslnaDataZlecenia();
    virtual bool EdycjaIzbyPrzyjec() { return false; }
    virtual bool EdycjaOddzialu() { return false; }
    virtual bool EdycjaDozodoru() { return false; }

    // --- what the modules ask
    TdmNumeryKsiag& NumeryKsiag() override { return *FdmNumeryKsiag; }
    OdpowiedzEWUS OdpowiedzUbezpieczenia() override;
    std::string RodzajObiektu() override { return FRodzajObiektu; }
    TdmZaklady* dmZaklady() override { return FdmZaklady.get(); }
    void EWUS_WGabinecie() override;
    std::string RodzajWizyty() override { return FRodzajObiektu; }
    std::int64_t ZakladWizyty() override { return FZaklad; }

    // What the object was given of the program (for the modules of the
    // screens it is handed to).
    const KontekstWizyty& KontekstProgramu() const { return kontekst_; }
    // What a patients module of this program is given.
    PatientProgramContext KontekstPacjentow() const;

    // The workstation's time.
    TDateTime Teraz() const;
    TDateTime Dzis() const { return DateOf(Teraz()); }

    // --- the visit record document: node builders shared with the hospital
    // histories; each temporary module is freed when the builder ends.
    void PacjentDoXML(TQelXMLNode& ANode, TQelMemoEditObject* AMemoEditObject, bool AStomatologia);
    std::unique_ptr<TQelXMLNode> ProceduraDoXML(TQelClientDataSet& ADataSet, TQelMemoEditObject* AMemoEditObject);
    void ProceduryWizytyDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta, std::int64_t ADozodor,
                              std::int64_t APobyt);
    void ReceptyDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta, std::int64_t AZaklad,
                      std::int64_t APobyt);
    void ZwolnieniaDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta, std::int64_t AZaklad,
                         std::int64_t APobyt);
    void DokumentyDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AZaklad,
                        std::int64_t ADokumentyPacjenta);
    void SkierowaniaDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta, std::int64_t ADozodor,
                          std::int64_t APobyt);
    // Makes the sick-leave module of a document; null: no certificates.
    std::function<std::unique_ptr<ModulZwolnien>()> UtworzModulZwolnien;
    // The text of a code in a dictionary of the program parameters.
    std::string SlownikXML(const std::string& sekcja, const std::string& kod) const;
    // A field of a memo record; a memo without that field reads as empty.
    static std::string PoleMemoXML(TQelClientDataSet& AMemo, const std::string& APole);
    // "code : description", the separator only when both are there.
    static std::string KodIOpisXML(const std::string& AKod, const std::string& AOpis);
    // The structured-memo editor a screen registered on the object under that
    // name; null when none.
    TQelMemoEditObject* EdytorMemoXML(const char* ANazwa);
    // The audit attributes of a record.
    void AudytDoXML(TQelXMLNode& ANode, TQelClientDataSet& ADataSet);

    // --- eligibility periods of a stay, generated once per stay and visit
    // into the services module. APlikPobytu: the stay record to use (null:
    // the stays module's current stay when it is APobyt, else the stay read
    // here). False only for stays discharged before 1 February 2013 whose
    // answers do not cover the stay; a false or failed run keeps nothing.
    bool UtworzUprawnieniaPobytu(std::int64_t APobyt, std::int64_t AWizyta, TDateTime APrz_data, TDateTime AWyp_data,
                                 TdmSwiadczeniaPacjenta& AdmSwiadczeniaPacjenta, TQelClientDataSet* APlikPobytu,
                                 bool ZapiszCoJest);
    // One-day eWUŚ periods for the days of the stay's NFZ services given
    // before admission; false (nothing kept) when a day has no check.
    bool UtworzUprawnieniaZeSwiadczen(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta,
                                      TDateTime APrz_data, TdmSwiadczeniaPacjenta& AdmSwiadczeniaPacjenta);

protected:
    void DodajDoKolejnosci(const std::string& nazwa) { kolejnosc_.push_back(nazwa); }
    void OcenaBlokad();
    Variant Wartosc(const std::string& sql, const std::vector<Variant>& params);
    TQelClientDataSet& Zapytanie() { return *query_; }
    // While a record is built the object's query keeps its statements
    // prepared (the record's rows look up the same things row after row);
    // false frees them.
    void ZapytaniaPrzygotowane(bool zachowaj);
    std::string Zmienna(const std::string& sekcja, const std::string& klucz) const;
    std::string FormatDaty() const;
    std::string NazwiskoBlokujacego(const std::string& zasob);

    TdmSystem& system_;
    KontekstWizyty kontekst_;

    std::int64_t FZaklad = 0, FOsoba = 0, FPacjent = 0, FPobyt = 0, FWizyta = 0;

private:
    bool Zajmij(const std::string& zasob, std::string& blokujacy);
    void Zwolnij(std::string& zasob);
    void ZglosBladWyszukiwania(const std::string& tekst);
    // klucze: the patients whose column starts with the text (at most two).
    std::int64_t WybierzWgPrefiksu(const std::vector<std::int64_t>& klucze, const std::string& kolumna,
                                   const std::string& tekst, bool nowyGdyBrak, bool AwRejestracji);
    std::int64_t SzukajWgPrefiksu(const std::string& kolumna, const std::string& tekst, bool nowyGdyBrak,
                                  bool AwRejestracji);

    Connection* polaczenie_ = nullptr;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> query_;
    std::unique_ptr<TQelClientDataSet> skierowaniaQuery_;
    std::vector<std::string> kolejnosc_;

    std::unique_ptr<TdmZaklady> FdmZaklady;
    std::unique_ptr<TdmOsoby> FdmOsoby;
    std::unique_ptr<TdmPacjenci> FdmPacjenci;
    std::unique_ptr<TdmPobyty> FdmPobyty;
    std::unique_ptr<TdmHistoria> FdmHistoria;
    std::unique_ptr<TdmZlecenia> FdmZlecenia;
    std::unique_ptr<TdmZlecenia> FdmZlecenieBiezace;
    std::unique_ptr<TdmHistoria> FdmBadanie;
    std::unique_ptr<TdmNumeryKsiag> FdmNumeryKsiag;
    std::unique_ptr<TdmGrafiki> FdmGrafiki;
    std::unique_ptr<TdmLaboratorium> FdmLaboratorium;
    std::unique_ptr<TdmCennikiSprzedazy> FdmCennikiSprzedazy;
    std::unique_ptr<ModulNazwany<TdmZaklady>> nazwaZaklady_;
    std::unique_ptr<ModulNazwany<TdmOsoby>> nazwaOsoby_;
    std::unique_ptr<ModulNazwany<TdmPacjenci>> nazwaPacjenci_;

    bool FPacjentDostepny = false, FPobytDostepny = false, FWizytaDostepna = false;
    std::int64_t FZasobowPacjent = 0, FZasobowPobyt = 0, FZasobowWizyta = 0;
    std::string FZasobPacjenta, FZasobPobytu, FzasobWizyty;
    std::string FBlokujePacjenta, FBlokujePobyt, FBlokujeWizyte;

    std::string FEwus_NFZ, FEwus_typ, FEwus_ident, FEwus_wartosc, FEwus_numer;
    TDateTime FEwus_data_wyst = 0;
    std::string FEwus_tytul_ubezp, FEwus_osw_podst, FEwus_osw_rodzaj, FEwus_osw_sp_zlozenia, FEwus_osw_potw_tozs,
        FEwus_osw_potw_tozs_op;
    // Last, so that it goes before the modules it may point into.
    std::unique_ptr<TobjFinanse> FobjFinanse;
};

// The staff group that decides a printout's rights: the program's user
// group, else the one of the visit object's context (none: empty).
std::string GrupaDlaUprawnien(const std::string& grupaProgramu, const TQelOpenDataObject* obiekt);

} // namespace qel
