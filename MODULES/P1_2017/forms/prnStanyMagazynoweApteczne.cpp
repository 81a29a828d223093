/*
 * Adapts the general stock printouts to the pharmacy: the constructor gives the inherited reports
 * their pharmacy captions and layouts, and the overrides adjust rights, owner data and one report
 * value. The template does the rest, so each override except ReportGetValue calls it.
 */
#include "prnStanyMagazynoweApteczne.h"

#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "UkladyStanowAptecznych.h"
#include "dDokumentyMagazynowe.h"
#include "fProduktyFarmakologiczne.h"
#include "oMagazynu.h"

namespace qel {

TprnStanyMagazynoweApteczne::TprnStanyMagazynoweApteczne(QWidget* parent) : TprnStanyMagazynoweTemplate(parent)
{
    setObjectName("prnStanyMagazynoweApteczne");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "PRNAPTEKA");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "R");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    // Only report types found in the pharmacy table are changed; the others keep the template's
    // caption and layout.
    for (const auto& r : Reports())
        for (const RodzajStanowAptecznych& rodzaj : RodzajeStanowAptecznych())
            if (r->ReportType == rodzaj.Typ) {
                r->Caption = rodzaj.Nazwa;
                r->Report = UkladStanowAptecznych(rodzaj.Typ);
                // The documents' lists show the saved condition's statement.
                r->SqlVisible = r->StandardVisible;
            }
}

void TprnStanyMagazynoweApteczne::SetUserRights(const UserRightsRequest& request)
{
    // The request is first adapted to the unit's group, and the template then works on the result.
    TprnStanyMagazynoweTemplate::SetUserRights(PrawaWgGrupyJednostki(*this, request));
}

void TprnStanyMagazynoweApteczne::Install()
{
    TprnStanyMagazynoweTemplate::Install();
    EnsureOwnerFirmFields(OwnerDataSet(), {"NAZWA1", "NAZWA2", "NAZWA3", "ADRES"});
}

// Answers just the month description, whatever the letter case of its name. Other names, or a
// missing store object, leave handled untouched.
void TprnStanyMagazynoweApteczne::ReportGetValue(const std::string& name, Variant& value, bool& handled)
{
    if (UpperCase(name) != UpperCase(kOpisMiesiacaObrotu) || !objMagazynu())
        return;
    TQelClientDataSet& ruchy = objMagazynu()->dmDokumentyMagazynowe().WykazObrotow;
    const std::string miesiac =
        ruchy.Active() && !ruchy.IsEmpty() ? Trim(ruchy.FieldByName("MIESIAC").AsString()) : std::string();
    TQelProgram* program = TQelProgram::Current();
    const std::string nazwa = program && !miesiac.empty()
                                  ? Trim(program->ProgramParams().ReadAsString("Miesiace", miesiac, ""))
                                  : std::string();
    // A month without a configured name prints as its stored code; with no turnover rows the text
    // is empty but still counts as handled.
    value = Variant(nazwa.empty() ? miesiac : nazwa);
    handled = true;
}

} // namespace qel
