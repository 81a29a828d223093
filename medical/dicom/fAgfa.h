#pragma once
// The link to the PACS viewer's context server and to the viewer's password
// library. Neither is reachable on this platform: both come through the
// provider below, whose built-in form fails plainly, so the link reports
// itself unavailable once per run and the callers show their own message.
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class TQelParamList;

// The context server as the viewer offers it (texts are wide strings).
class SerwerKontekstuAgfa {
public:
    virtual ~SerwerKontekstuAgfa() = default;
    virtual void SetUserName(const std::u16string& user) = 0;
    virtual void SetPassword(const std::u16string& encryptedPassword) = 0;
    // True when the server accepted the user set above.
    virtual bool ValidateUser() = 0;
    virtual void Action(const std::u16string& name, const std::u16string& p1, const std::u16string& p2,
                        const std::u16string& p3) = 0;
    virtual void ResetDisplayList() = 0;
    virtual void ShowDisplayList() = 0;
    virtual void SetStudyId(const std::u16string& uid) = 0;
    virtual void SetAccessionNumber(const std::u16string& accessionNumber) = 0;
    virtual void SetPatientId(const std::u16string& patientId) = 0;
};

// The vendor's password library: both calls take a 64-character input
// buffer, a zeroed 64-character output buffer and the password length, and
// return the length of the result (0: nothing).
inline constexpr int kBuforHaslaAgfa = 64;
using BuforHaslaAgfa = std::array<char16_t, kBuforHaslaAgfa>;
class BibliotekaHaselAgfa {
public:
    virtual ~BibliotekaHaselAgfa() = default;
    virtual int Encrypt(const BuforHaslaAgfa& wejscie, BuforHaslaAgfa& wyjscie, int dlugosc) = 0;
    virtual int Decrypt(const BuforHaslaAgfa& wejscie, BuforHaslaAgfa& wyjscie, int dlugosc) = 0;
};

// How the link reaches both; each call raises qel::Error with the reason
// when the part is missing.
class DostawcaAgfa {
public:
    virtual ~DostawcaAgfa() = default;
    // Creates the connector, connects it and hands back its context server.
    virtual std::unique_ptr<SerwerKontekstuAgfa> Polacz() = 0;
    // Loads the library by name; null when it lacks Encrypt or Decrypt.
    virtual std::unique_ptr<BibliotekaHaselAgfa> ZaladujBiblioteke(const std::string& nazwa) = 0;
};

class TfrmAgfa {
public:
    // Availability, tried once per program run: later calls only report the
    // first outcome. A failure is written to the log as "Brak dostępu do
    // serwera Agfa : " + reason, never shown.
    static bool AgfaDostepna();
    // The link of this run (null when unavailable).
    static TfrmAgfa* Agfa();
    // The provider and the program log; set by the program (and the tests).
    static void UstawDostawce(std::shared_ptr<DostawcaAgfa> dostawca);
    static void UstawDziennik(std::function<void(const std::string&)> dziennik);
    // Forgets the outcome of this run (for the tests).
    static void Zapomnij();

    bool LoggedAgfa() const { return logged_; }
    bool LoginAgfa(const std::string& user, const std::string& password);
    void LogoutAgfa();
    void AddToDisplayList(const std::string& patientId, const std::string& accessionNumber);
    void SyncDisplay(const std::string& patientId, const std::string& accessionNumber);
    void GetUidByPINDACN(const std::string& patientId, const std::string& accessionNumber);
    void UpdateStudyStatus(const std::string& patientId, const std::string& accessionNumber, const std::string& status);
    void RollbackInProgressStudy(const std::string& uid);
    void SetWindowState(const std::string& state);
    void SetFocus();
    void BlankDisplay();
    void HideSelect();
    void ShowSelect();
    void ResetDisplayList();
    void ShowDisplayList();
    void FeedProperties(const std::string& patientId, const std::string& accessionNumber, const std::string& uid);
    std::string EncryptPasswordAnsi(const std::string& password);
    std::string DecryptPasswordAnsi(const std::string& password);

private:
    TfrmAgfa(std::unique_ptr<SerwerKontekstuAgfa> serwer, std::unique_ptr<BibliotekaHaselAgfa> biblioteka);
    void Akcja(const char* nazwa, const std::string& p1 = {}, const std::string& p2 = {}, const std::string& p3 = {});

    std::unique_ptr<SerwerKontekstuAgfa> context_server;
    std::unique_ptr<BibliotekaHaselAgfa> biblioteka_;
    bool logged_ = false;
};

// The viewer login of the workstation: [OSOBA] AGFA.USER and AGFA.PASSWORD of
// the settings, the password kept protected; when either is empty, the
// program user's own login and password.
struct LogowanieAgfa {
    std::string User;
    std::string Password;
};
LogowanieAgfa DaneLogowaniaAgfa(const TQelParamList& ustawienia, const std::string& loginProgramu,
                                const std::string& hasloProgramu);

// UTF-8 to UTF-16 and back, as the context server takes its texts.
std::u16string NaTekstSzeroki(const std::string& utf8);
std::string ZTekstuSzerokiego(const std::u16string& utf16);

} // namespace qel
