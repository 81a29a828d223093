/*
 * Forwards the office's viewer calls to one TfrmAgfa held by reference, which must therefore
 * outlive the link. The workstation's user and password are worked out anew at each question, not
 * stored.
 */
#include "LaczeAgfyPACS.h"

#include "QelParamList.h"
#include "fAgfa.h"

namespace qel::hl7 {

namespace {

LogowanieAgfa Dane(const LogowanieProgramuAgfa& l)
{
    // An empty std::function throws when called, hence the test. Without settings the program
    // user's login and password are taken as they stand.
    const std::string haslo = l.haslo ? l.haslo() : std::string();
    if (!l.ustawienia)
        return {l.login, haslo};
    return DaneLogowaniaAgfa(*l.ustawienia, l.login, haslo);
}

} // namespace

LaczeAgfyPACS::LaczeAgfyPACS(TfrmAgfa& agfa, LogowanieProgramuAgfa logowanie)
    : agfa_(agfa), logowanie_(std::move(logowanie))
{
}

bool LaczeAgfyPACS::Zalogowany() { return agfa_.LoggedAgfa(); }

std::string LaczeAgfyPACS::UzytkownikStanowiska() { return Dane(logowanie_).User; }

std::string LaczeAgfyPACS::HasloStanowiska() { return Dane(logowanie_).Password; }

bool LaczeAgfyPACS::Zaloguj(const std::string& uzytkownik, const std::string& haslo)
{
    return agfa_.LoginAgfa(uzytkownik, haslo);
}

void LaczeAgfyPACS::DodajBadanie(const std::string& pacjent, const std::string& numerBadania)
{
    agfa_.AddToDisplayList(pacjent, numerBadania);
    agfa_.SyncDisplay(pacjent, numerBadania);
}

void LaczeAgfyPACS::Wyloguj() { agfa_.LogoutAgfa(); }

} // namespace qel::hl7
