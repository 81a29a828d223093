#include "OknaP1Programu.h"

#include "QelErrors.h"
#include "QelForms.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dE_skierowania.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "dlgPodpisXML.h"
#include "fOsoby.h"
#include "gCertOsoby.h"
#include "gPobranieSkierowaniaZP1.h"

namespace qel {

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

void ZarejestrujOknaP1Programu()
{
    // The user's own signing certificate.
    if (!DialogFactoryRegistered("TdlgCertOsoby"))
        RegisterDialogFactory("TdlgCertOsoby", [] { return new TdlgCertOsoby(); });
    // The e-referral download for fulfilment, with the program's P1 context
    // and exchange (tests put the loopback service's first); it shows the
    // referring doctor in the person form.
    if (!FormFactoryRegistered("TfrmOsoby"))
        RegisterFormFactory("TfrmOsoby", [] { return new TfrmOsoby(); });
    if (!DialogFactoryRegistered("TDlgPobranieSkierowaniaZP1"))
        RegisterDialogFactory("TDlgPobranieSkierowaniaZP1", [] { return new TDlgPobranieSkierowaniaZP1(); });
    UslugiPobraniaSkierowania& uslugi = BiezaceUslugiPobraniaSkierowania();
    if (!uslugi.kontekst) {
        uslugi.kontekst = [] {
            KontekstPobraniaSkierowania k;
            if (TQelProgram* program = TQelProgram::Current()) {
                k.p1.Params = k.Params = &program->ProgramParams();
                k.p1.Variables = k.Variables = &program->ProgramVariables();
                k.Formats = &program->ProgramFormats();
                k.p1.UserKey = program->UserKey();
                k.p1.UserGroup = program->UserGroup();
                k.p1.OrgUnitKey = program->OrgUnitKey();
                k.p1.OrgUnitOwner = program->OrgUnitOwner();
                k.nazwaUzytkownika = program->UserName();
                k.firma = program->CurrentFirmKey();
                k.log = [](const std::string& line) {
                    if (TQelProgram* p = TQelProgram::Current())
                        p->LogAppend(line);
                };
            }
            return k;
        };
        uslugi.wymiana = [] {
            TQelProgram* program = TQelProgram::Current();
            if (!dmSystem() || !program)
                throw Error("Brak połączenia z bazą danych");
            return std::make_unique<TdmE_skierowania>(*dmSystem(), UstawieniaWymianyProgramu(*program));
        };
    }
}

} // namespace qel
