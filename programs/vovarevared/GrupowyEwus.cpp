#include "GrupowyEwus.h"

#include "QelSecret.h"
#include "QelText.h"
#include "dUzytkownicy.h"

namespace qel {

namespace {

std::string Sekcja(std::int64_t instalacja) { return "EWUS." + std::to_string(instalacja); }

} // namespace

std::vector<PozycjaInstalacji> InstalacjeZLoginemEwus(const std::vector<InstalacjaNFZ>& instalacje,
                                                      const TQelParamList& prawa, const TQelParamList& parametry)
{
    std::vector<PozycjaInstalacji> w;
    for (const InstalacjaNFZ& i : instalacje) {
        if (Trim(prawa.ReadAsString(Sekcja(i.Klucz), "USR", "")).empty())
            continue;
        const std::string oddzial = Trim(i.Oddzial);
        w.push_back({i.Klucz, oddzial + " : " + Trim(i.KodSwiadcz) + " (" +
                                  parametry.ReadAsString("OddzialyNFZ", oddzial, "") + ")"});
    }
    return w;
}

LoginEwus LoginGrupowyEwus(const TQelParamList& prawa, std::int64_t instalacja, const LoginEwus& otwarcia,
                           const std::function<SecretKey()>& klucz)
{
    if (instalacja <= 0)
        return otwarcia;
    const std::string sekcja = Sekcja(instalacja);
    LoginEwus w;
    w.usr = Trim(prawa.ReadAsString(sekcja, "USR", ""));
    if (w.usr.empty())
        return otwarcia;
    const std::string zapisane = prawa.ReadAsString(sekcja, "PSW", "");
    w.psw = RevealSecret(zapisane, kKolumnaHaselUslug, IsProtectedSecret(zapisane) && klucz ? klucz() : SecretKey{});
    return w;
}

} // namespace qel
