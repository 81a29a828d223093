/*
 * Gathers from the running program what the consent and authorisation windows need to build their
 * modules, and marks the time of a P1 call on the screen. KontekstP1Okien and UstawieniaZgodOkien
 * hand out references to stored functions, so a caller may call them or assign another source.
 * Their defaults ask TQelProgram::Current() at each call, so a window gets the state of that
 * moment.
 */
#include "OknaZgod.h"

#include "QelActions.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dXMLSecure.h"

#include <QApplication>
#include <QCursor>

namespace qel::p1 {

namespace {

P1Context KontekstProgramu()
{
    // With no current program the context goes back with its default values; nothing is raised
    // here.
    P1Context c;
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Params = &program->ProgramParams();
        c.Variables = &program->ProgramVariables();
        c.UserKey = program->UserKey();
        c.UserGroup = program->UserGroup();
        c.OrgUnitKey = program->OrgUnitKey();
        c.OrgUnitOwner = program->OrgUnitOwner();
    }
    return c;
}

UstawieniaKlientaZgodP1 UstawieniaProgramu()
{
    TQelProgram* program = TQelProgram::Current();
    if (!program)
        return {};
    return UstawieniaZgodZIni(program->IniFile());
}

} // namespace

std::function<P1Context()>& KontekstP1Okien()
{
    static std::function<P1Context()> f = KontekstProgramu;
    return f;
}

std::function<UstawieniaKlientaZgodP1()>& UstawieniaZgodOkien()
{
    static std::function<UstawieniaKlientaZgodP1()> f = UstawieniaProgramu;
    return f;
}

UstawieniaKlientaZgodP1 UstawieniaZgodZIni(const TQelParamList& ini)
{
    UstawieniaKlientaZgodP1 u;
    u.uslugi = UstawieniaUslugP1ZIni(ini);
    try {
        u.klucz = LoadSecretKey(ini);
    } catch (const Error&) {
        // Without the key no stored password opens: the module says so.
    }
    u.magazyn = Ustawienia().magazyn;
    u.zrzuty = ZrzutyP1::ZIni(ini);
    return u;
}

TdmPacjenci* PacjenciZParametru(TQelOpenDataObject* parametr)
{
    auto* m = parametr ? parametr->GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci") : nullptr;
    return m ? m->modul : nullptr;
}

PacjentP1 PacjentModulu(TdmPacjenci& dm)
{
    // Only addresses are taken, so the module must outlive the PacjentP1 that points into it.
    PacjentP1 p;
    p.Pacjenci = &dm.Pacjenci;
    p.Memo = &dm.PacjenciMemo;
    return p;
}

ZajetyP1::ZajetyP1(TQelActionList& lista) : lista_(lista)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    lista_.SetFormState(kStanWywolania, true);
    lista_.UpdateFormState(false, false);
}

ZajetyP1::~ZajetyP1()
{
    // Runs on an exception too. Qt stacks override cursors, so this undoes just the one set by the
    // constructor.
    lista_.SetFormState(kStanWywolania, false);
    lista_.UpdateFormState(false, false);
    QApplication::restoreOverrideCursor();
}

} // namespace qel::p1
