/*
 * Opens the order windows of the care card and hands their results back to the caller. Each method
 * packs the visit object and its arguments into options, runs the window, and returns false when
 * it is not accepted. The two order forms work on the caller's own orders object, while the
 * booking and test choices come back through reference parameters.
 */
#include "OknaZlecenPrzyjecia.h"

#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "dGrafiki.h"
#include "dLaboratorium.h"
#include "dSystem.h"
#include "dlgDoLaboratorium.h"
#include "fDoLaboratorium.h"
#include "dlgZleceniePrzyjecia.h"
#include "fZleceniePrzyjecia.h"
#include "oDaneWizyty.h"

namespace qel {

bool OknaZlecenPrzyjecia::RezerwacjaTerminu(TobjDaneWizyty& ASesja, const TDyzurLekPiel& ADyzur,
                                            std::int64_t AProcedura, const std::string& AUwagi,
                                            RezerwacjaDyzuru& AWynik)
{
    DialogOptions o;
    o.paramObject = &ASesja;
    // The duty's unit, every person of it, the session's kind of booking.
    o.args = {Arg(static_cast<int>(ADyzur.zaklad)), Arg(0), Arg(std::string()), Arg(static_cast<int>(AProcedura)),
              Arg(AUwagi)};
    // On refusal this leaves before AWynik is touched, so the caller's earlier values stay.
    if (!ExecuteDialogByName("TdlgZleceniePrzyjecia", o, TdlgZleceniePrzyjecia::kTytul))
        return false;
    AWynik.Zlecenie = WynikKluczZlecenia;
    AWynik.Zaklad = WynikDozodor;
    AWynik.Procedura = WynikProcedura;
    return true;
}

bool OknaZlecenPrzyjecia::ZleceniePrzyjecia(TobjDaneWizyty& ASesja, TdmZlecenia& AZlecenia)
{
    FormRef<TfrmZleceniePrzyjecia> forma = new TfrmZleceniePrzyjecia();
    // The form gets the address, not a copy, so AZlecenia must outlive the modal run.
    forma->ZleceniaOtwierajacego = &AZlecenia;
    FormOptions o;
    o.modal = true;
    o.releaseAfterClose = true;
    o.paramObject = &ASesja;
    o.unitKey = static_cast<int>(ASesja.Zaklad());
    return ExecuteForm(forma, o);
}

bool OknaZlecenPrzyjecia::WyborBadan(std::int64_t ALaboratorium, std::string& ADane)
{
    TdmSystem* system = dmSystem();
    // The reference taken from this pointer below needs a live object, so a null one ends in an
    // exception rather than false.
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    LaboratoriumContext kontekst;
    // Without a current program, Params keeps its default.
    if (TQelProgram* program = TQelProgram::Current())
        kontekst.Params = &program->ProgramParams();
    TdmLaboratorium laboratorium(*system, kontekst);
    laboratorium.SetLaboratorium(ALaboratorium);
    if (!WyborBadanDoLaboratorium(laboratorium, ADane))
        return false;
    // Replaces the caller's text only after acceptance.
    ADane = WybraneBadaniaLaboratorium;
    return true;
}

bool OknaZlecenPrzyjecia::DoLaboratorium(TobjDaneWizyty& ASesja, TdmZlecenia& AZlecenia, std::int64_t ALaboratorium,
                                         bool APokazPobranie, bool ABlokada)
{
    FormRef<TfrmDoLaboratorium> forma = new TfrmDoLaboratorium();
    forma->ZleceniaOtwierajacego = &AZlecenia;
    FormOptions o;
    o.modal = true;
    o.releaseAfterClose = true;
    o.paramObject = &ASesja;
    o.unitKey = static_cast<int>(ASesja.Zaklad());
    // Arguments go by position; the third is fixed at false.
    o.args = {Arg(static_cast<int>(ALaboratorium)), Arg(APokazPobranie), Arg(false), Arg(ABlokada)};
    return ExecuteForm(forma, o);
}

OknaZlecenKarty& OknaZlecenPrzyjeciaProgramu()
{
    // Built on the first call, then the same object is returned each time.
    static OknaZlecenPrzyjecia okna;
    return okna;
}

} // namespace qel
