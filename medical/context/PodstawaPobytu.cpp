/*
 * Applies the date, visit type and insurance rules to the current row of a stay, and decides on
 * and starts the eWUŚ check. The functions keep no state and work on the datasets handed in.
 * EwusDoSprawdzenia only answers whether a check is due, while SprawdzEwus asks the user and runs
 * it.
 */
#include "PodstawaPobytu.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"

namespace qel {

void TestDatySkierowania(TQelClientDataSet& APobyt, TDateTime AData)
{
    // Whole days are compared, so a referral written at 14:00 still fits a visit at 10:00 of the
    // same day.
    if (DateOf(AData) < DateOf(FieldDateIfPresent(APobyt, "SKR_DATA")))
        throw Error("Data skierowania późniejsza od daty wizyty");
}

void DomyslnyTypPobytu(TQelClientDataSet& APobyt, const std::string& ATypDlaNFZ, const std::string& ADomyslny)
{
    if (!TrimmedTextIfPresent(APobyt, "TYPWIZYTY").empty())
        return;
    // An empty payer is not "P" either, so it gets the NFZ type.
    const std::string platnik = TrimmedTextIfPresent(APobyt, "DOK_UBEZP_TYP_INSTYTUCJI");
    APobyt.FieldByName("TYPWIZYTY").SetAsString(platnik != "P" ? ATypDlaNFZ : ADomyslny);
}

void PrzedZapisemPodstawy(TQelClientDataSet& APobyt, const std::string& ATypDlaNFZ, const std::string& ADomyslny,
                          const DokumentUbezpieczeniaZrodla& AZrodla)
{
    // The visit type is chosen from the institution type as it stands before the document's fields
    // are put in order.
    DomyslnyTypPobytu(APobyt, ATypDlaNFZ, ADomyslny);
    UporzadkujDokumentUbezpieczenia(APobyt, AZrodla);
}

bool EwusDoSprawdzenia(TQelClientDataSet& pac, const std::string& platnik, bool dlaPrywatnych, TDateTime dzienPobytu,
                       TDateTime dzis, bool jestLogin)
{
    if (!Biezacy(pac))
        return false;
    if (!dlaPrywatnych && (platnik.empty() || platnik == "P"))
        return false;
    if (TrimmedTextIfPresent(pac, "PESEL").empty()) {
        const DataSetField* ubezp = pac.FindField("PeselUbezpieczyciela");
        if (!ubezp || Trim(ubezp->AsString()).empty())
            return false;
        const TDateTime urodzony = FieldDateIfPresent(pac, "DATAURODZENIA");
        // The half added before truncation rounds to the nearest day, so a floating-point
        // remainder cannot lose one. Born on 1 January 2023, a child is 180 days old on 30 June
        // and passes, and 181 on 1 July and does not. An unknown birth date is refused too.
        if (urodzony <= 0 || static_cast<long long>(DateOf(dzis) - DateOf(urodzony) + 0.5) > 180)
            return false;
    }
    if (DateOf(dzienPobytu) != DateOf(dzis))
        return false;
    // Both a result and today's date are needed to skip the check; a date with an empty result
    // leads to a new one.
    if (!TrimmedTextIfPresent(pac, "TEST_CWU").empty() && DateOf(FieldDateIfPresent(pac, "DATA_CWU")) == DateOf(dzis))
        return false;
    return jestLogin;
}

void SprawdzEwus(TdmPacjenci& pacjenci, TdmSystem& system, bool automat)
{
    // Tested before the automatic case is told apart, so an automatic check inside a write
    // transaction is refused as well.
    if (system.WriteTransactionOpen())
        throw Error("Pytania o eWUŚ należy zadać przed zapisem");
    const bool pesel = !TrimmedTextIfPresent(pacjenci.Pacjenci, "PESEL").empty();
    if (!automat && !AskYesNoLines({"Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ",
                                    pesel ? "Czy sprawdzić teraz uprawnienia pacjenta ?"
                                          : "Czy sprawdzić teraz uprawnienia opiekuna dziecka ?"}))
        return;
    TQelServiceLogin login;
    if (const TQelProgram* program = TQelProgram::Current())
        login = program->eWUS();
    pacjenci.WeryfikacjaEWUS(login.usr, login.psw, login.idntLek, !automat);
}

} // namespace qel
