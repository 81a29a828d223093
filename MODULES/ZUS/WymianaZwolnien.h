#pragma once
// The e-ZLA exchange of a sick-leave certificate with ZUS, with no window:
// the ZUS session opened with the doctor's signed statement, the insured
// person's payers, the sendings and their ZLA and AZLA documents, the series
// and numbers of ZUS, the signatures, the test and the sending with the
// answer stored, the receipts read back after a sending whose answer was
// never stored, the annulment, the correction and the erroneous paper
// certificate. It works on the rows of the sick-leave module (TdmZwolnienia)
// through that module's e-ZLA module (TdmZUS_2021).
//
// It starts no transaction of its own except where a step says so (the
// sending's answer, the test's marks, the read-back): every other write
// runs in the caller's transaction. Questions to the user belong to the
// caller and come before that transaction; messages go through the
// session's user interaction.
#include "StanyZwolnien.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class StrazCertyfikatu;
class TdmZwolnienia;
class TQelClientDataSet;
class TransactionRunner;
namespace zus {
class TdmZUS_2021;
struct wyslijDokumentyResponse;
} // namespace zus

// A sending stopped because the channel did not answer whether ZUS already
// holds documents an earlier sending may have left unstored.
inline constexpr const char* kNieSprawdzonoPrzyjecia =
    "Nie można sprawdzić w ZUS, czy dokumenty nie zostały już przyjęte - brak połączenia z ZUS";

// What the exchange tells whoever shows it: an exchange begins and ends
// (nested ones too), and the text of the step that runs.
class ObserwatorWymianyZUS {
public:
    virtual ~ObserwatorWymianyZUS() = default;
    virtual void Poczatek() {}
    // Always after Poczatek, also after an error.
    virtual void Koniec() {}
    virtual void Stan(const std::string& tekst) { (void)tekst; }
};

// The signatures of the exchange. Each left empty takes its default: the
// doctor of the session's stored certificate (or the certificate chosen at
// the first signature when none is stored), a private working file in the
// session's working folder, no choice of a certificate (a login without a
// cached certificate is then not signed), the signature kind 0.
struct PodpisyWymianyZUS {
    // The certificate in the signing cache while the guard lives.
    std::function<std::unique_ptr<StrazCertyfikatu>()> StrazPodpisu;
    // Without a cached certificate: the login statement signed with the
    // certificate the user chooses into the file; false: not signed.
    std::function<bool(const std::string& tytul, const std::string& tekst, const std::string& plik,
                       std::string& podpisane)>
        PodpisZWyborem;
    // The remembered signature kind (2: the trusted profile).
    std::function<int()> RodzajPodpisu;
    // The name of a working file of a signature (it must not exist).
    std::function<std::string()> PlikRoboczy;
};

class TWymianaZwolnien {
public:
    // Binds the e-ZLA module of dm to dm's patient (set before), certificate,
    // payers and sendings.
    explicit TWymianaZwolnien(TdmZwolnienia& dm, PodpisyWymianyZUS podpisy = {});
    ~TWymianaZwolnien();
    TWymianaZwolnien(const TWymianaZwolnien&) = delete;
    TWymianaZwolnien& operator=(const TWymianaZwolnien&) = delete;

    TdmZwolnienia& Zwolnienia() { return dm_; }
    zus::TdmZUS_2021& Zus() { return zus_; }
    // Null: nothing is told.
    void UstawObserwatora(ObserwatorWymianyZUS* obserwator) { obserwator_ = obserwator; }

    // --- the session
    // Opens the ZUS session with the doctor's signed statement; true when a
    // session is open. A refused or cancelled signature ends it silently.
    bool Zaloguj();
    void Wyloguj();
    // The annulment reasons of ZUS ("kod=tekst"), read once per session.
    void WczytajPrzyczynyAnulowania();
    const std::vector<std::string>& PrzyczynyAnulowania() const { return przyczyny_; }

    // --- the checks before a write (they raise the message)
    void SprawdzDaneDoWysylki();
    void SprawdzUzasadnienie();
    // The certificate's own payer: its data, not among the payers yet.
    void SprawdzPlatnikaZeZwolnienia();
    // "Brak opisu przyczyny anulowania" when the reason is not described;
    // false (after the message) without the reasons' dictionary.
    bool SprawdzPrzyczyneAnulowania();
    bool PrzypadekW(std::initializer_list<int> przypadki) const;
    // No sending data, mode "A" and an erroneous certificate carried.
    bool TrybBlednego() const;

    // --- the sending data
    // "Utwórz": the payers of ZUS and the first sending for each.
    void UtworzDane();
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
    // stores the signed texts; IloscPodpisanych counts them.
    void PodpiszDokumenty(bool cicho);
    int IloscPodpisanych() const { return podpisanych_; }

    // --- marks
    // Locates the document of the last sending by reference or by
    // identifier, applies the status to its payer, sending and document rows
    // (the document takes the description as its error text) and returns
    // its description: RODZAJ (payer:sending:item - oryginał) or kopia).
    std::string OznaczDokument(const std::string& ref, const std::string& status, bool poIdentyfikatorze,
                               const std::string& opis);
    // Marks every document of the error (by reference, in the last
    // sendings) with its status and its prefix + text as the error text,
    // and adds to the result, per reference, the document's description
    // + " --> " + prefix + text.
    void DodajLinieBledu(const BladDokumentowZUS& blad);
    // Applies a status by its precedence; a change is written at once.
    void UstawStatusWiersza(TQelClientDataSet& ds, const std::string& status);

    // --- the sending, in the order a sending runs
    // A document entry of a test or a sending: its reference and its text.
    struct WpisDokumentu {
        std::string ref, tekst;
    };
    // 1. Before the write: a sending whose answer was never stored (the
    // program ended after ZUS took the documents): what ZUS holds is read
    // back and stored in a transaction of the runner; how many. When any,
    // the result starts with their lines and nothing is to be sent now.
    std::size_t OdczytajPrzerwaneWysylki(TransactionRunner& runner);
    // 2. In the caller's transaction: numbers, signatures and the reset of
    // refused rows; the entries to send kept. "Brak dokumentów do wysłania"
    // when there are none.
    void PrzygotujWysylke();
    // 3. After that commit: the kept entries sent and what ZUS answered
    // stored at once in transactions of the runner; an annulment tells ZUS.
    void WyslijPrzygotowane(TransactionRunner& runner);
    // The kept entries dropped (the write was rolled back).
    void PorzucWysylke() { wpisy_.clear(); }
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
    // The receipts ZUS holds for the documents not yet accepted, stored;
    // with tylkoPrzerwane only those a sending may have left unstored
    // (numbered, signed, not refused), a receipt not found left unmarked.
    // How many were stored.
    std::size_t PobierzBrakujaceUpp(bool tylkoPrzerwane = false);
    // Tells ZUS of the accepted annulments of the current payers' last
    // sendings; UbezpieczonyPowiadomiony takes its answer.
    void PowiadomOAnulowaniu();
    bool UbezpieczonyPowiadomiony() const { return ubezpieczonyStatusWysylki_; }
    // The lines of the last sending, test or read-back.
    const std::vector<std::string>& WynikWysylki() const { return wynik_; }
    std::vector<std::string>& WynikWysylki() { return wynik_; }
    // The lines as one message shows them.
    std::string TekstWyniku() const;

    // --- the test
    // The test at ZUS of the current payers' unaccepted documents; the
    // reset and the marks of the answer are written each in a transaction
    // of the runner. True: "Dokumenty są poprawne"; false: the result
    // holds the errors.
    bool TestujDokumenty(TransactionRunner& runner);

    // --- annulment and correction (in the caller's transaction)
    // "Anulowanie": of the erroneous certificate or of the accepted documents.
    void Anuluj();
    // "Korekta": the annulment and the correcting documents by the case.
    void Koryguj();
    // An AZLA per accepted ZLA of the current payers' last sendings, in one
    // new sending per payer, all of the case.
    void UtworzAnulowanie(int przypadek);
    // A certificate issued wrongly outside the program: payer 0, its ZLA
    // from the stored texts and its AZLA, in one new sending.
    void UtworzAnulowanieBlednego(int przypadek);
    int PrzypadekPoprzedniejWysylki();
    // The certificate carried to the erroneous ones (both texts built
    // first), or the mark taken away; the row is left in edit.
    void PrzekazDoBledow();

private:
    class Operacja;
    void Stan(const std::string& tekst);
    std::unique_ptr<StrazCertyfikatu> StrazPodpisu();
    // The call for every current payer (AKTUALNY not "N") whose last sending
    // is in one of the statuses and has documents, with the payer, that
    // sending and its documents open.
    void PoOstatnichWysylkach(std::initializer_list<const char*> statusy, const std::function<void()>& naWysylce);
    void UtworzDokumentyPlatnika(int przypadek, const PodzialZwolnienia& podzial, std::vector<std::string>& id);
    void UtworzDokumentZLA(int przypadek, std::size_t czesc, const CzescZwolnienia& okres,
                           std::vector<std::string>& id);
    std::vector<std::string> Identyfikatory(int ilosc);
    void NowaWysylkaPlatnika(int przypadek, TDateTime wystawiono);
    void DodajAnulowanie(const std::string& id, const std::string& seria, const std::string& numer);

    TdmZwolnienia& dm_;
    zus::TdmZUS_2021& zus_;
    PodpisyWymianyZUS podpisy_;
    ObserwatorWymianyZUS* obserwator_ = nullptr;
    std::vector<std::string> przyczyny_;
    std::vector<std::string> wynik_;
    std::vector<WpisDokumentu> wpisy_;
    int podpisanych_ = 0;
    bool ubezpieczonyStatusWysylki_ = false;
};

} // namespace qel
