#pragma once
// The e-ZLA module: the one object through which the office talks to the
// ZUS channel for doctors' office programs. It keeps the doctor's channel
// session (opened with a signed statement, ended at logout, at destruction
// or after 25 minutes without a checked reply), offers one method per
// channel operation that answers yes or no and leaves a readable LastError,
// and writes the values that become known late (series and number,
// identifier, payer notification, related certificate) into stored e-ZLA
// texts.
//
// The channel operations never raise: a transport failure, a SOAP fault or
// an error result gives false with the message in LastError (an error
// result as code + " : " + description). Only Wylogowanie called directly
// passes the error of its call on. Objects handed to an operation (the
// identification of the insured, series and numbers, lists of documents,
// paging, notification data) are adopted by the request; a list passed in is
// left empty. The reply of an operation goes to the caller, also when the
// result is false.
//
// Texts are UTF-8 throughout. Everything runs on the user-interface thread;
// the module is not shared between threads.
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelXmlBinding.h"
#include "zus_2021.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {
class ProgramLog;
class TQelClientDataSet;
class TQelDataSetProvider;
}

namespace qel::zus {

// Program variables, section [ZUS]: "Producent", "AdresNsKedu",
// "AdresNsFormularza", "AdresNsAnulowania" (scheme and host, no trailing
// slash); a missing or empty key keeps the default.
struct DokumentyZUS {
    std::string Producent;
    std::string AdresNsKedu = "http://www.zus.pl";
    std::string AdresNsFormularza = "http://www.pue.zus.pl";
    std::string AdresNsAnulowania = "http://www.zus.pl";
    std::string NsKedu() const { return AdresNsKedu + "/2015/KED_ZLA_1.1"; }
    std::string NsFormularza() const { return AdresNsFormularza + "/rd/ZUS_ZLA/8/"; }
    std::string NsAnulowania() const { return AdresNsAnulowania + "/2015/KED_ZLA_1"; }
};
DokumentyZUS ReadDokumentyZUS(const TQelParamList& programVariables);

// What the document builders read besides the data context: the look-ups of
// the insured person and of the practice's firm, the owner firm of the
// current organisational unit (0: none, then [Firma] Klucz of the program
// variables), and the program parameters ([NazwyPanstwISO]).
struct ZrodlaDokumentowZUS {
    TQelDataSetProvider* Provider = nullptr;
    std::function<std::int64_t()> FirmaJednostki;
    const TQelParamList* ZmienneProgramu = nullptr;
    const TQelParamList* Parametry = nullptr;
};

// What the module needs from the installation: the channel's wire settings
// and limits, the HTTP basic credential and the message-copy folder.
struct UstawieniaZUS_2021 {
    ZusKanalUstawienia Kanal;
    std::string Uzytkownik;   // the credential's user name
    std::string Haslo;        // its password, clear, in memory only
    std::string KatalogZUS;   // [PROGRAM] KATALOGZUS; empty: no copies
    // The KEDU documents: the producer named in their header, and the scheme
    // and host of the insurer's namespaces (the paths are fixed).
    DokumentyZUS Dokumenty;
};

// Program variables, section [ZUS]: the channel's settings (see
// ReadZusKanalUstawienia), "Uzytkownik" and "Haslo". The password is kept
// protected (ProtectSecret under kHasloZusKolumna with the installation's
// key named by system.ini); an empty user name takes the password's value.
// system.ini [PROGRAM] KATALOGZUS names the copy folder.
inline constexpr const char* kHasloZusKolumna = "ZUS.Haslo";
UstawieniaZUS_2021 ReadUstawieniaZUS_2021(const TQelParamList& systemIni, const TQelParamList& programVariables);

// The credential written into the program variables' text as it is kept:
// the user name as given, the password protected with the installation's
// key (an empty one removes the key); no password given keeps the stored
// one, protecting it when it is still in clear.
void ZapiszPoswiadczenieZUS(TQelParamList& programVariables, const std::string& uzytkownik,
                            const std::optional<std::string>& haslo, const SecretKey& klucz);

// A date as the channel takes it in text: "yyyy-mm-dd", the time of day dropped.
std::string FormatDataZUS(TDateTime value);

class TdmZUS_2021 {
public:
    using Zegar = std::function<TDateTime()>;

    // Binds the port once, at the channel's address of the settings, with
    // the credential and the copy folder. No clock: the workstation's.
    explicit TdmZUS_2021(UstawieniaZUS_2021 ustawienia, Zegar zegar = {}, ProgramLog* log = nullptr);
    // Ends an open session at ZUS; an error of that goes to LastError and
    // the program log, never out of the destructor.
    ~TdmZUS_2021();
    TdmZUS_2021(const TdmZUS_2021&) = delete;
    TdmZUS_2021& operator=(const TdmZUS_2021&) = delete;

    // ---- session

    // Forgets the session locally; sends nothing.
    void Inicjowanie();
    // The statement the doctor signs to log in; "" on failure with LastError set.
    std::string OswiadczenieLogowania();
    // Logs in with the signed statement: method 1 sends ePuap, any other
    // certyfikat. A positive error code, a reply without its result or
    // without a session identifier fails; the reply's session identifier is
    // kept even then.
    bool Logowanie(const std::string& podpisaneOswiadczenie, int metoda);
    // Ends an open session (usunSesje, reply not examined); the module is
    // logged out whatever happens, and an error of the call passes on.
    void Wylogowanie();
    // Whether a session is open; one idle for more than 1500 s since the last
    // checked reply is ended first (an error of that goes to LastError and
    // the program log; it never raises).
    bool Zalogowany();
    // The result check of every operation: success only for the code "0";
    // otherwise LastError = code + " : " + description. Restarts the idle clock.
    bool ZUSRezultat(const docTypeRef_Rezultat& rezultat);
    bool ZUSRezultat(const docTypeRef_Rezultat2& rezultat);

    const std::string& IdSesjii() const { return idSesji_; }
    TDateTime StartSesji() const { return startSesji_; }
    TDateTime OstatniaAktywnosc() const { return ostatniaAktywnosc_; }
    const std::string& LastError() const { return lastError_; }
    // The copy folder with a trailing separator, or empty.
    const std::string& KatalogZUS() const { return katalogZus_; }

    // ---- data context: datasets the owner sets, never owned

    TQelClientDataSet* Pacjent() const { return pacjent_; }
    void SetPacjent(TQelClientDataSet* ds) { pacjent_ = ds; }
    TQelClientDataSet* Zwolnienie() const { return zwolnienie_; }
    void SetZwolnienie(TQelClientDataSet* ds) { zwolnienie_ = ds; }
    TQelClientDataSet* Platnicy() const { return platnicy_; }
    void SetPlatnicy(TQelClientDataSet* ds) { platnicy_ = ds; }
    TQelClientDataSet* Wysylka() const { return wysylka_; }
    void SetWysylka(TQelClientDataSet* ds) { wysylka_ = ds; }

    const ZrodlaDokumentowZUS& ZrodlaDokumentow() const { return zrodla_; }
    void SetZrodlaDokumentow(ZrodlaDokumentowZUS zrodla) { zrodla_ = std::move(zrodla); }

    // The working documents: the certificate's (builders and the edits
    // below) and the annulment's.
    TXMLDocument& ZLA() { return zla_; }
    TXMLDocument& AZLA() { return azla_; }

    // ---- building the documents

    // The certificate (original or copy) of the data context's certificate,
    // patient, payer and sending, with the practice's firm: its UTF-8 text,
    // declaration with version and encoding, a CR LF between every two
    // adjacent tags. The checks of the caregiver, of the insured person's
    // identity and of the address raise their messages before the working
    // document ZLA is touched; so do database errors of the look-ups.
    std::string UtworzZLA(bool AOryg, const std::string& AIdent, TDateTime AOdDnia, TDateTime ADoDnia, int ASzpital,
                          TDateTime ASzpitalOd, TDateTime ASzpitalDo, const std::string& ASeria,
                          const std::string& ANumer, bool PlatnikZeZwolnienia, const std::string& AOrygSeria,
                          const std::string& AOrygNumer);
    // The annulment of the certificate ASeria/ANumer with the reason of the
    // data context's certificate, dated today; every element written, empty
    // when its source is; no line breaks added.
    std::string UtworzAZLA(const std::string& AIdent, const std::string& ASeria, const std::string& ANumer);
    // The town (AdrMiejscowosc) of the practice's firm, the one the
    // certificates name; empty without that firm.
    std::string MiejscowoscPraktyki();

    // ---- identifiers, numbers, validation, sending, receipts

    bool IdentyfikatoryDokumentu(int ilosc, std::unique_ptr<pobierzIdentyfikatorDokumentuResponse>& odpowiedz);
    bool PobierzSeriaINumerDokumentu(std::vector<KolekcjaPaczekDokumentowZla>&& paczki,
                                     std::unique_ptr<pobierzSeriaNumerZlaResponse>& odpowiedz);
    bool SeriaINumerDokumentu(std::vector<docTypeRef_ParaDokumentowZla>&& pary,
                              std::unique_ptr<nadajSeriaNumerZlaResponse>& odpowiedz);
    bool RezerwujNumeryZla(int liczba, std::unique_ptr<rezerwujSeriaNumerZlaResponse>& odpowiedz);
    bool WalidacjaDokumentow(TrybWystawianiaEnumeracja tryb, std::unique_ptr<docTypeRef_Dokument2> dokument,
                             std::unique_ptr<walidujDokumentyResponse>& odpowiedz);
    bool WalidacjaDokumentow(TrybWystawianiaEnumeracja tryb, docTypeRef_ListaDokumentow&& lista,
                             std::unique_ptr<walidujDokumentyResponse>& odpowiedz);
    bool WysylkaDokumentow(TrybWystawianiaEnumeracja tryb, docTypeRef_ListaDokumentow&& lista,
                           std::unique_ptr<wyslijDokumentyResponse>& odpowiedz);
    // The receipt of a document: CDATA markers removed, a text that is not
    // XML wrapped in "<upp>". A channel that cannot be reached gives false
    // with an empty UPP and an empty LastError.
    bool UppDokumentu(RodzajDokumentuEnumeracja rodzaj, std::unique_ptr<docTypeRef_SeriaNumerZla> seriaNumer,
                      std::string& upp);
    bool UppDokumentu(RodzajDokumentuEnumeracja rodzaj, const std::string& seria, const std::string& numer,
                      std::string& upp);
    bool PobranieDokumentu(KontekstDostepu kontekst, RodzajDokumentuEnumeracja rodzaj,
                           std::unique_ptr<docTypeRef_SeriaNumerZla> seriaNumer,
                           std::unique_ptr<pobierzDokumentResponse>& odpowiedz);
    bool AnulowanieZLA(std::unique_ptr<docTypeRef_NotyfikujAnulowanieZlaIn> dane,
                       std::unique_ptr<notyfikujAnulowanieZlaResponse>& odpowiedz);
    bool TestAnulowania(std::vector<docTypeRef_SeriaNumerZla2>&& lista,
                        std::unique_ptr<sprawdzMozliwoscAnulowaniaResponse>& odpowiedz);
    bool TestElektronizacji(std::vector<docTypeRef_SeriaNumerZla2>&& lista,
                            std::unique_ptr<sprawdzMozliwoscElektronizacjiResponse>& odpowiedz);
    bool TestUniewaznienia(std::vector<docTypeRef_SeriaNumerZla2>&& lista,
                           std::unique_ptr<sprawdzMozliwoscUniewaznieniaResponse>& odpowiedz);

    // ---- insured persons, payers, rights and dictionaries

    bool PlatnicyUbezpieczonego(std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                                std::unique_ptr<pobierzPlatnikowUbezpieczonegoResponse>& odpowiedz);
    bool CzlonkowieRodziny(KontekstDostepu kontekst, std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                           std::unique_ptr<pobierzCzlonkowRodzinyUbezpieczonegoResponse>& odpowiedz);
    bool DaneUbezpieczonego(KontekstDostepu kontekst, std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                            std::unique_ptr<pobierzDaneUbezpieczonegoResponse>& odpowiedz);
    bool ListaPr4(KontekstDostepu kontekst, std::unique_ptr<docTypeRef_Stronicowanie> stronicowanie,
                  std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony, TDateTime dataOd,
                  TDateTime dataDo, std::unique_ptr<pobierzListePr4UbezpieczonegoResponse>& odpowiedz);
    // The sorting is sent only when it holds conditions, the filter only when given.
    bool ListaZla(KontekstDostepu kontekst, std::unique_ptr<docTypeRef_Stronicowanie> stronicowanie,
                  std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony,
                  docTypeRef_ZaswiadczenieLekarskieKsiSortowanie&& sortowanie,
                  std::unique_ptr<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie> filtrowanie,
                  std::unique_ptr<pobierzListeZlaUbezpieczonegoResponse>& odpowiedz);
    // kodA and kodD take the reply's flags (false when left out) once a reply
    // has come; a failed call keeps the caller's values.
    bool LiteroweKodyChoroby(std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> ubezpieczony, TDateTime dataPocz,
                             const std::string& statystycznyKodChoroby, bool& kodA, bool& kodD);
    // Whether the question was answered; uprawniony is the answer (false first).
    bool UprawnieniaLekarza(TDateTime data, bool& uprawniony);
    // The annulment reasons, one "Kod=Nazwa" (+ " (Opis)" when it differs)
    // line each, every line ended by CR LF; "" on failure with LastError set.
    std::string SlownikPrzyczynyAnulowania();
    // The identification of the insured from a patient row ("Pesel",
    // "Dowod", "TypDowodu"): the PESEL, else the passport ("TypDowodu" "2"),
    // else none.
    static std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> UtworzUbezpieczonego(TQelClientDataSet& pacjent);

    // ---- edits and reads of stored certificate texts (working document ZLA)
    // A text that is not the certificate's XML raises the library's message.

    // Series and number through the tree; every ` xsi:nil="true"` is then
    // removed from the whole text.
    std::string NumeryZLA(const std::string& dok, const std::string& seria, const std::string& numer);
    // On the text alone: the combined value split into the first 2
    // characters and the next up to 10 (trimmed), which replace the first
    // nil "p1" and then the first nil "p2". Never fails; changes only what it finds.
    std::string NumeryZLA(const std::string& dok, const std::string& seriaNumer, std::string& seria,
                          std::string& numer);
    std::string IdentyfikatorZLA(const std::string& dok, const std::string& ident);
    std::string PowiadamianieZLA(const std::string& dok, bool powiadamianie);
    // A new "p5" of VIII, after the "p1" to "p4" present.
    std::string NumeryPowiazaneZLA(const std::string& dok, const std::string& seria, const std::string& numer);
    // VIII/p2 = today, "yyyy-mm-dd".
    std::string DataPodpisu(const std::string& dok);
    void PobierzNumeryZLA(const std::string& dok, std::string& seria, std::string& numer);
    void PobierzDatyZLA(const std::string& dok, TDateTime& pocz, TDateTime& kon);

private:
    TDateTime Teraz() const;
    // The practice's firm: the unit's owner, else [Firma] Klucz.
    std::int64_t FirmaPraktyki() const;
    template <class Rz>
    bool Sprawdz(const Rz* rezultat, const char* operacja);
    template <class Rq, class Rs, class Wypelnij, class Wynik>
    bool Wywolaj(std::unique_ptr<Rs> (zla_PortType::*operacja)(const Rq&), const char* nazwa,
                 std::unique_ptr<Rs>& odpowiedz, Wypelnij&& wypelnij, Wynik&& wynik);
    void WylogujCicho(const char* kiedy);

    std::unique_ptr<zla_PortType> port_;
    std::string idSesji_;
    TDateTime startSesji_ = 0;
    TDateTime ostatniaAktywnosc_ = 0;
    bool zalogowany_ = false;
    std::string lastError_;
    TQelClientDataSet* pacjent_ = nullptr;
    TQelClientDataSet* zwolnienie_ = nullptr;
    TQelClientDataSet* platnicy_ = nullptr;
    TQelClientDataSet* wysylka_ = nullptr;
    std::string katalogZus_;
    Zegar zegar_;
    ProgramLog* log_ = nullptr;
    TXMLDocument zla_;
    TXMLDocument azla_;
    DokumentyZUS dokumenty_;
    ZrodlaDokumentowZUS zrodla_;
};

} // namespace qel::zus
