#pragma once
// The Agfa viewer as the procedures page shows a study's images: the link of
// this run (TfrmAgfa) behind the office's viewer interface, logged in with
// the workstation's viewer user ([OSOBA] AGFA.USER and the protected
// AGFA.PASSWORD of system.ini) or, when either is empty, with the program
// user's login id and password. The password is handed to the viewer only:
// never written to a log or shown.
#include "ProceduryDozodoru.h"

#include <functional>
#include <string>

namespace qel {
class TfrmAgfa;
class TQelParamList;
}

namespace qel::hl7 {

// Who logs in to the viewer when the workstation names nobody.
struct LogowanieProgramuAgfa {
    const TQelParamList* ustawienia = nullptr;   // the workstation's system.ini
    std::string login;                           // the program user's login id
    // The program user's password, asked only when it is needed; empty (or
    // none) when the program does not keep it.
    std::function<std::string()> haslo;
};

class LaczeAgfyPACS : public LaczePACSAgfa {
public:
    LaczeAgfyPACS(TfrmAgfa& agfa, LogowanieProgramuAgfa logowanie);
    bool Zalogowany() override;
    std::string UzytkownikStanowiska() override;
    std::string HasloStanowiska() override;
    bool Zaloguj(const std::string& uzytkownik, const std::string& haslo) override;
    // The study added to the viewer's list and shown.
    void DodajBadanie(const std::string& pacjent, const std::string& numerBadania) override;
    void Wyloguj();

private:
    TfrmAgfa& agfa_;
    LogowanieProgramuAgfa logowanie_;
};

} // namespace qel::hl7
