#pragma once
// The NFZ installations: one registration of the provider with an NFZ
// branch (branch, installation numbers, provider code, owner firm, invoice
// recipient and the addresses of the older mail exchange). One installation
// opened or appended by its key, the list for the look-up, the checks before
// a save and a delete, the copy from the system variables and the linking of
// units, NFZ messages and contracts that have no installation yet.
#include "QelClientDataSet.h"
#include "QelModuleWork.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class SecretKey;
class TdmSystem;
class TQelParamList;
class TQelSqlProvider;

// The column whose protected values the mail password is keyed to.
inline constexpr const char* kHasloPocztyNFZKolumna = "INSTALACJE_NFZ.ADR_HASLO";

class TdmInstalacjeNFZ {
public:
    explicit TdmInstalacjeNFZ(TdmSystem& system);
    ~TdmInstalacjeNFZ();
    TdmInstalacjeNFZ(const TdmInstalacjeNFZ&) = delete;
    TdmInstalacjeNFZ& operator=(const TdmInstalacjeNFZ&) = delete;

    TQelClientDataSet InstalacjeNFZ;
    // The data lists (section OddzialyNFZ names the branches); may be null.
    const TQelParamList* ProgramParams = nullptr;

    std::int64_t KluczInstalacji() const;
    // 0: a new key from DAJ_KOMUNIKACJENFZ and an appended row; otherwise
    // that installation.
    void SetKluczInstalacji(std::int64_t klucz);
    void InstalacjeNFZOtworz(std::int64_t klucz) { SetKluczInstalacji(klucz); }
    void InstalacjeNFZAppend() { SetKluczInstalacji(0); }
    // Every installation by branch (the look-up's list).
    void InstalacjeNFZLista();
    void InstalacjeNFZZapisz();
    void InstalacjeNFZAnuluj();
    void InstalacjeNFZUsun();
    void InstalacjeNFZWyczysc();

    // "Pobierz z danych systemowych": the owner, recipient, branch and
    // numbers from [Firma]/[Domyslne], the mail columns from the older keys
    // of [Firma] (a missing key empties its column). The mail password is
    // stored protected at once; key gives the installation's key and is
    // asked only for a password that is not empty.
    void ZDanychSystemu(const TQelParamList& zmienne, const std::function<SecretKey()>& key);
    // A new mail password typed in the window, stored protected (an empty
    // one clears it); puts the row into edit.
    void UstawHasloPoczty(const std::string& clear, const std::function<SecretKey()>& key);
    // "Podłącz do dotychczasowych danych": units of the NFZ groups with the
    // service module and not blocked, NFZ messages and NFZ contracts without
    // an installation get this one, in one transaction.
    void PodlaczDoDanych();

private:
    void Otworz(std::int64_t klucz);
    TQelDataTestResult Test(TQelFields& f, TQelDataTestMode mode, std::string& message);
    void Calculate(TQelFields& fields);
    void DoEdycji();

    TdmSystem& system_;
    TQelSqlProvider* providers_[2] = {nullptr, nullptr};
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_};
};

} // namespace qel
