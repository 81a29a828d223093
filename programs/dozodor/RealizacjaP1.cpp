#include "RealizacjaP1.h"

#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dE_skierowania.h"
#include "dXMLSecure.h"
#include "dlgPodpisXML.h"

namespace qel {

RealizacjaESkierowaniaP1::RealizacjaESkierowaniaP1(Fabryka fabryka) : fabryka_(std::move(fabryka)) {}

RealizacjaESkierowaniaP1::~RealizacjaESkierowaniaP1() = default;

std::string RealizacjaESkierowaniaP1::ZakonczenieRealizacji(const std::string& ARoot, const std::string& AExtension,
                                                            const std::vector<std::string>& AOpis)
{
    if (!modul_) {
        try {
            modul_ = fabryka_();
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    // One line each; an XML parser reads any line end as a line feed.
    std::string opis;
    for (std::size_t i = 0; i < AOpis.size(); ++i)
        opis += (i > 0 ? "\n" : "") + AOpis[i];
    modul_->ZakonczenieRealizacji(ARoot, AExtension, opis);
    return modul_->Blad() ? modul_->OstatniBlad() : std::string();
}

p1::UstawieniaWymianyP1 UstawieniaWymianyProgramu(TQelProgram& program)
{
    p1::UstawieniaWymianyP1 u;
    u.uslugi = p1::UstawieniaUslugP1ZIni(program.IniFile());
    // The CAs the P1 endpoint is checked against ([P1] CaFile, e.g. a test
    // environment under its own CA); empty: the system's trust store.
    u.http.CaFile = Trim(program.IniFile().ReadAsString("P1", "CaFile"));
    u.klucz = LoadSecretKey(program.IniFile());
    // The TLS certificate is looked for in the store of
    // [PodpisElektroniczny], read before the certificate dialog was ever
    // opened.
    UstawieniaZIni(program.IniFile());
    u.magazyn = Ustawienia().magazyn;
    u.zrzuty = p1::ZrzutyP1::ZIni(program.IniFile());
    const std::string format = program.DisplayDateTimeFormat();
    if (!format.empty())
        u.formatCzasu = format;
    TQelProgram* p = &program;
    u.kontekst = [p] {
        P1Context c;
        c.Params = &p->GetParams();
        c.Variables = &p->ProgramVariables();
        c.UserKey = p->UserKey();
        c.UserGroup = p->UserGroup();
        c.OrgUnitKey = p->OrgUnitKey();
        c.OrgUnitOwner = p->OrgUnitOwner();
        return c;
    };
    u.log = [p](const std::string& line) { p->LogAppend(line); };
    // Without the user's stored certificate each document is signed in the
    // signature dialog (enveloped, as P1 takes it).
    u.podpis = [](const std::string& tytul, const std::string& dokument) {
        return PodpisDokumentuXML(tytul, dokument, std::string(), false);
    };
    return u;
}

} // namespace qel
