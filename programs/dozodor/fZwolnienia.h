#pragma once
// "Zwolnienia": the office page on which the doctor keeps the patient's
// sick-leave certificates and their e-ZLA data: the list by the filter, the
// three pages of a certificate, the sendings to ZUS with their payers and
// documents, the payer switches and the viewers of the stored documents.
// The form owns no data: it works on the session's sick-leave module
// ("dmZwolnienia") and that module's e-ZLA module.
#include "ObslugaDozodoru.h"
#include "QelDateTime.h"
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qel {

class TdmZwolnienia;
class TQelParamList;
class TobjDaneWizyty;
class TQelAction;
class TQelButtonedEdit;
class TQelCheckBox;
class TQelClientDataSet;
class TQelCustomAction;
class TQelDate;
class TQelDBAction;
class TQelDBButtonedEdit;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelRadioGroup;
namespace zus {
class TdmZUS_2021;
}

// A sending stopped because the channel did not answer whether ZUS already
// holds documents an earlier sending may have left unstored.
inline constexpr const char* kNieSprawdzonoPrzyjecia =
    "Nie można sprawdzić w ZUS, czy dokumenty nie zostały już przyjęte - brak połączenia z ZUS";

// --- the form's states, from what the form sees --------------------------

struct WejscieStanowZwolnien {
    // The session: a visit object with a current stay, its cancelled flag,
    // the issuing doctor of the module and the session's keys.
    bool obiektWizyty = false;
    bool jestPobyt = false;
    bool wizytaAnulowana = false;
    std::int64_t lekarz = 0;
    std::int64_t pacjent = 0, pobyt = 0, zaklad = 0, wizyta = 0;
    // The form: the certificate or document in edit, the ZUS session, an
    // exchange running, the page "Wysyłki do ZUS" shown.
    bool edycja = false;
    bool zalogowany = false;
    bool wCzasieOperacji = false;
    bool stronaWysylek = false;
    struct Zwolnienie {
        bool jest = false;
        std::int64_t pacjent = 0, pobyt = 0, zaklad = 0, wizyta = 0;
        std::string tryb, obslugaBledow;
        int przypadek = 0;
        // The calculated fields SaDaneWysylki, WyslanoDoZus, SaDoWyslania, SaBledy, BrakNumeracji.
        bool saDaneWysylki = false, wyslanoDoZus = false, saDoWyslania = false, saBledy = false,
             brakNumeracji = false;
    } zwolnienie;
    // The current payer row (there is one whenever the certificate has payers).
    struct Platnik {
        bool jest = false;
        std::string status, pue;
    } platnik;
    struct Wysylka {
        bool jest = false;
        std::string status;
        bool ostatnia = false;
    } wysylka;
    // A document row and which of its texts are stored.
    struct Dokument {
        bool jest = false;
        bool kopia = false, podpisanyOryginal = false, upp = false;
    } dokument;
};

struct StanyZwolnien {
    bool wizytaDostepna = false;   // the SYSTEM state WIZYTADOSTEPNA
    StanyNazwane formy;            // the 27 FORM states
};
StanyZwolnien StanyFormyZwolnien(const WejscieStanowZwolnien& we);

// The ZUS label: "Brak połączenia z ZUS", or the time since the session
// started and since its last activity, both "HH:nn:ss".
std::string OpisPolaczeniaZUS(bool zalogowany, TDateTime start, TDateTime ostatnia, TDateTime teraz);

// The caption of the filter's check box by the unit kind.
std::string PodpisFiltraZwolnien(const std::string& rodzaj);

// The [USERRIGHTS] of the form by the unit kind ("G", "O", "Z", "I") and the
// user's staff group ("L": the visit right).
void UprawnieniaZwolnien(TQelParamList& params, const std::string& rodzaj, const std::string& grupa);

// --- the e-ZLA preparation rules, worked out from plain values -----------

// The verification method of the ZUS login by the signature dialog's
// remembered kind: 2 (the trusted profile) logs in with "ePuap" (1), any
// other kind with "certyfikat" (0).
int MetodaLogowaniaZUS(int rodzajPodpisu);

// Back-dated: the period starts four or more days before the issue day
// (three days back is not yet back-dated).
bool ZwolnienieWsteczne(TDateTime odDnia, TDateTime dataWystawienia);

// The case and the parts of the payers' ZLA documents. Two parts only when
// the case calls for a split (4, 5, 6, 9, 12, 13), the certificate is
// back-dated and its period ends on or after the issue day: the first part
// ends on the issue day - 4, the second starts on the issue day - 3.
// Otherwise one document for the whole period. Case 0 asks for the first
// sending: 1, or 4 when the certificate is split.
struct CzescZwolnienia {
    TDateTime od = 0, doDnia = 0;
    bool operator==(const CzescZwolnienia&) const = default;
};
struct PodzialZwolnienia {
    int przypadek = 0;
    std::vector<CzescZwolnienia> czesci;
    bool operator==(const PodzialZwolnienia&) const = default;
};
PodzialZwolnienia PodzialDokumentowZwolnienia(int przypadek, TDateTime odDnia, TDateTime doDnia,
                                              TDateTime dataWystawienia);

// The sizes of the requests that carry `ilosc` items, at most `naRaz` each
// (identifiers: 7, series and numbers: 5).
std::vector<int> PorcjeZadan(int ilosc, int naRaz);
inline constexpr int kIdentyfikatorowNaRaz = 7;
inline constexpr int kPaczekNumerowNaRaz = 5;

// The status a row takes when `nowy` is applied over `obecny`; empty: the
// row keeps its status. "D", "P" and "B" always apply; "O" only over a row
// that is not "B"; anything else never.
std::string StatusPoZmianie(const std::string& obecny, const std::string& nowy);

namespace zus {
struct docTypeRef_BladWalidacji;
struct docTypeRef_BladWalidacji2;
struct docTypeRef_kmdk_RezultatWysylkiPakietu;
} // namespace zus

// An error of ZUS about some of the sent documents: the documents it
// concerns (their references), the status they take ("B" for an error or a
// refused package, "O" for a warning), the prefix of its line ("Błąd " or
// "Ostrzeżenie ") and its text.
struct BladDokumentowZUS {
    std::vector<std::string> refs;
    std::string status;
    std::string prefiks;
    std::string tekst;
    bool operator==(const BladDokumentowZUS&) const = default;
};
// A validation error: its code + " : " + its description, then ", " + its
// location when the description and the location are not blank.
BladDokumentowZUS BladWalidacjiZUS(const zus::docTypeRef_BladWalidacji& blad);
BladDokumentowZUS BladWalidacjiZUS(const zus::docTypeRef_BladWalidacji2& blad);
// A package result that is not positive (NEGATYWNY: an error, OSTRZEZENIE:
// a warning): its error's code + " : " + text, empty when it has none.
BladDokumentowZUS BladPakietuZUS(const zus::docTypeRef_kmdk_RezultatWysylkiPakietu& pakiet);

// The case of a correction from the certificate's case, whether its period
// is back-dated and, where the table needs it, the case of the current
// payer's sending before its current one: 1 or 3 not back-dated 3, 1
// back-dated 5, 4 back-dated 6; otherwise by the earlier sending: 1 gives
// 11 (12 back-dated), 4 back-dated 13. A case-4 certificate with a period
// that is not back-dated, and any other case, are refused with their messages.
int PrzypadekKorekty(int obecny, bool wsteczne, const std::function<int()>& poprzedni);

namespace zus {
struct wyslijDokumentyResponse;
} // namespace zus

class TfrmZwolnienia : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmZwolnienia(QWidget* parent = nullptr);
    ~TfrmZwolnienia() override;

    void Install() override;
    using TqelEditForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    void CheckClose() override;

    // Fields of the form.
    TdmZwolnienia* FdmZwolnienia = nullptr;
    zus::TdmZUS_2021* FdmZUS = nullptr;
    TQelOpenDataObject* FOpenDataObject = nullptr;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::int64_t FZaklad = 0;
    std::string FNazwaZakladu;
    bool FWCzasieOperacji = false;
    std::vector<std::string> FWynikWysylki;
    int FIloscDoPodpisu = 0;
    bool UbezpieczonyStatusWysylki = false;

    // The actions, in the order of the table.
    TQelAction* actNowe = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actDrukuj = nullptr;
    TQelDBAction* actKopiuj = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actTrybCanEdit = nullptr;
    TQelAction* actDokCanEdit = nullptr;
    TQelAction* actBledyCanEdit = nullptr;
    TQelAction* actGridEnabled = nullptr;
    TQelAction* actPolaczZUS = nullptr;
    TQelAction* actOdlaczZUS = nullptr;
    TQelDBAction* actUtworzDaneWysylki = nullptr;
    TQelDBAction* actPlatnikZeZwolnienia = nullptr;
    TQelDBAction* actPobranieNumerow = nullptr;
    TQelDBAction* actPodpis = nullptr;
    TQelAction* actTestuj = nullptr;
    TQelDBAction* actWyslij = nullptr;
    TQelDBAction* actAnulowanieZLA = nullptr;
    TQelDBAction* actKorekta = nullptr;
    TQelDBAction* actUsunDaneZUS = nullptr;
    TQelAction* actDoBledow = nullptr;
    TQelAction* actPokazOBledy = nullptr;
    TQelAction* actPokazKBledy = nullptr;
    TQelDBAction* actAktualnoscPlatnika = nullptr;
    TQelDBAction* actPowiadamianiePlatnika = nullptr;
    TQelAction* actOryginal = nullptr;
    TQelAction* actKopia = nullptr;
    TQelAction* actPOryginal = nullptr;
    TQelAction* actPKopia = nullptr;
    TQelAction* actUPP = nullptr;

    // Controls the handlers and the tests reach.
    QLabel* NazwiskoImieWiek = nullptr;
    TQelRadioGroup* WarunkiZwolnien = nullptr;
    QLabel* lblOd = nullptr;
    TQelDate* DataOd = nullptr;
    QLabel* lblDo = nullptr;
    TQelDate* DataDo = nullptr;
    TQelCheckBox* TylkoBiezacegoZakladu = nullptr;
    TQelDBEdit* edData = nullptr;
    TQelDBEdit* edLekarz = nullptr;
    QLabel* lblZUS = nullptr;
    QWidget* Nawigator = nullptr;
    QTabWidget* pcZwolnienia = nullptr;
    QWidget* tsWykaz = nullptr;
    QWidget* tsWysylki = nullptr;
    QTabWidget* pcDane = nullptr;
    QWidget* tsPodstawowe = nullptr;
    QWidget* tsUzupelniajace = nullptr;
    QWidget* tsBledy = nullptr;
    TQelDBGrid* grdZwolnienia = nullptr;
    TQelDBGrid* grdPlatnicy = nullptr;
    TQelDBGrid* grdWysylki = nullptr;
    TQelDBGrid* grdDokumenty = nullptr;
    TQelDBButtonedEdit* Ubezpieczony = nullptr;
    QLabel* lblUBKraj = nullptr;
    TQelDBEdit* UBKraj = nullptr;
    TQelDBEdit* edDataWystawienia = nullptr;
    TQelDBComboBox* cbKrewny = nullptr;
    TQelDBComboBox* cbTryb = nullptr;
    QWidget* cbSzpital = nullptr;   // the check box "Pobyt w stacjonarnym ZOZ"
    QLabel* lblSzpitalOd = nullptr;
    QWidget* SzpitalOd = nullptr;
    QLabel* lblSzpitalDo = nullptr;
    QWidget* SzpitalDo = nullptr;
    TQelDBComboBox* KODANULOWANIA = nullptr;
    QWidget* pnlDokument = nullptr;
    TQelDBEdit* edSeria = nullptr;
    TQelDBEdit* edNumer = nullptr;
    QLabel* StatusBar = nullptr;
    QMenu* pmZwolnienia = nullptr;

    // Handlers.
    void WarunkiZwolnienClick();
    void UbezpieczonyLeftButtonClick();
    void UbezpieczonyRightButtonClick();
    void grdPlatnicyDblClick();

    // Shown during an exchange with ZUS; an empty text ends it. While one
    // runs every action and the closing are refused.
    void UstawStanOperacji(const std::string& tekst);
    void PrzygotujWarunkiNowego();
    TDateTime DataWystawieniaZwolnienia() const;
    bool PrzypadekW(std::initializer_list<int> przypadki) const;
    // Opens the ZUS session with the doctor's signed statement; true when a
    // session is open. A refused or cancelled signature ends it silently.
    bool ZalogujDoZUS();
    // The insured person's payers from ZUS as payer rows (only while the
    // certificate has none, unless forced); without any, the payer of the
    // certificate. True when payers were added.
    bool PobierzPlatnikowZZUS(bool wymus);
    bool DodajPlatnikaZeZwolnienia();
    // A sending with its ZLA documents for the current payer or for every
    // current payer; case 0: the first sending.
    void UtworzDaneWysylki(int przypadek, bool tylkoBiezacyPlatnik);
    // Series and numbers of ZUS for the current payers' unnumbered ZLA
    // documents; silent: no message unless errors, and errors end the
    // calling action silently (its transaction rolls back).
    void PobierzNumeryZZUS(bool cicho);
    // Signs every text of the current payers' last sendings in one call and
    // stores the signed texts; FIloscDoPodpisu counts them.
    void PodpiszDokumenty(bool cicho);
    // Locates the document of the last sending by reference or by
    // identifier, applies the status to its payer, sending and document rows
    // (the document takes the description as its error text) and returns
    // its description: RODZAJ (payer:sending:item - oryginał) or kopia).
    std::string OznaczDokument(const std::string& ref, const std::string& status, bool poIdentyfikatorze,
                               const std::string& opis);
    // Marks every document of the error (by reference, in the last
    // sendings) with its status and its prefix + text as the error text,
    // and adds to FWynikWysylki, per reference, the document's description
    // + " --> " + prefix + text.
    void DodajLinieBledu(const BladDokumentowZUS& blad);
    // The call for every current payer (AKTUALNY not "N") whose last sending
    // is in one of the statuses and has documents, with the payer, that
    // sending and its documents open.
    void PoOstatnichWysylkach(std::initializer_list<const char*> statusy, const std::function<void()>& naWysylce);
    // Applies a status by its precedence; a change is written at once.
    void UstawStatusWiersza(TQelClientDataSet& ds, const std::string& status);
    void WylogujZZUS();
    void WczytajPrzyczynyAnulowania();

    // A document entry of a test or a sending: its reference and its text.
    struct WpisDokumentu {
        std::string ref, tekst;
    };
    // The entries of every current payer's last sending in "D", "B" or "O",
    // documents by item (an AZLA one, a ZLA its original and its copy; "P"
    // ones never again): the signed texts, or without tylkoPodpisane the
    // unsigned ones where none is signed. Refused rows go back to "D" and
    // lose their error text.
    std::vector<WpisDokumentu> DokumentyDoWymiany(bool tylkoPodpisane);
    // The answer of a sending: validation errors as error lines, then each
    // package's lines and, when it is not refused, its receipts with the
    // document, its sending and its payer accepted.
    void ZapiszOdpowiedzWysylki(const zus::wyslijDokumentyResponse* odpowiedz);
    // Without package results: each unaccepted document's receipt fetched
    // by kind, series and number; only a fetched receipt accepts it.
    // The receipts ZUS holds for the documents not yet accepted, stored;
    // with tylkoPrzerwane only those a sending may have left unstored
    // (numbered, signed, not refused), a receipt not found left unmarked.
    // How many were stored.
    std::size_t PobierzBrakujaceUpp(bool tylkoPrzerwane = false);
    // The test at ZUS of the current payers' unaccepted documents; the
    // reset and the marks of the answer are written each in a transaction
    // of its own.
    void TestujDokumenty();
    // Tells ZUS of the accepted annulments of the current payers' last
    // sendings; UbezpieczonyStatusWysylki takes its answer.
    void PowiadomOAnulowaniu();
    // Raises "Brak opisu przyczyny anulowania" when the reason is not
    // described; false (after the message) without the reasons' dictionary.
    bool SprawdzPrzyczyneAnulowania();
    // An AZLA per accepted ZLA of the current payers' last sendings, in one
    // new sending per payer, all of the case.
    void UtworzAnulowanie(int przypadek);
    // A certificate issued wrongly outside the program: payer 0, its ZLA
    // from the stored texts and its AZLA, in one new sending.
    void UtworzAnulowanieBlednego(int przypadek);
    // The annulment reasons loaded ("kod=tekst").
    const std::vector<std::string>& PrzyczynyAnulowania() const { return przyczyny_; }

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Pokaz();
    void PokazPolaZwolnienia();
    void PokazXMLPola(TQelClientDataSet& ds, const char* pole, const char* tytul);
    bool Edycja() const;
    WejscieStanowZwolnien Wejscie() const;
    // The checks of "Utwórz" and of the payer from the certificate.
    void SprawdzDaneDoWysylki();
    void SprawdzUzasadnienie();
    void UtworzDokumentyPlatnika(int przypadek, const PodzialZwolnienia& podzial, std::vector<std::string>& id);
    void UtworzDokumentZLA(int przypadek, std::size_t czesc, const CzescZwolnienia& okres, std::vector<std::string>& id);
    void PoUtworzeniu(bool zPue);

    void WyslijDokumenty();
    void PokazWynikWysylki();
    std::vector<std::string> Identyfikatory(int ilosc);
    void NowaWysylkaPlatnika(int przypadek, TDateTime wystawiono);
    void DodajAnulowanie(const std::string& id, const std::string& seria, const std::string& numer);
    // No sending data, mode "A" and an erroneous certificate carried.
    bool TrybBlednego() const;
    int PrzypadekPoprzedniejWysylki();
    void PrzekazDoBledow();

    std::vector<WpisDokumentu> wpisy_;
    std::function<void(TdmZwolnienia*)> wiazania_;
    FormRef<TqelForm> druk_;
    std::vector<std::string> przyczyny_;
    std::vector<int> obserwatorzy_;
    bool szpitalZPola_ = false;
};

// Registers the form under "TfrmZwolnienia" unless a factory is there.
void ZarejestrujZwolnienia();

} // namespace qel
