#include "WorklistDicom.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>

#include <utility>
#include <vector>

namespace qel {

namespace {
bool PozaAscii(const std::string& tekst)
{
    for (unsigned char c : tekst)
        if (c >= 0x80)
            return true;
    return false;
}
} // namespace

std::unique_ptr<DcmDataset> OdpowiedzWorklisty(DcmDataset& zapytanie, const DaneWorklisty& dane)
{
    auto odpowiedz = std::make_unique<DcmDataset>();
    const std::string pusty;
    const std::vector<std::pair<DcmTagKey, const std::string*>> proste = {
        {DCM_AccessionNumber, &dane.AccessionNumber},
        {DCM_InstitutionName, &dane.InstitutionName},
        {DCM_ReferringPhysicianName, &dane.ReferringPhysician},
        {DCM_PatientName, &dane.PatientName},
        {DCM_PatientID, &dane.PatientID},
        {DCM_PatientBirthDate, &dane.PatientBirthDate},
        {DCM_PatientSex, &dane.PatientSex},
        {DCM_StudyInstanceUID, &dane.StudyInstanceUID},
        {DCM_RequestingPhysician, &pusty},
        {DCM_RequestedProcedureDescription, &dane.ProcedureDescription},
        {DCM_RequestedProcedureID, &dane.ProcedureID},
        {DCM_RequestedProcedurePriority, &pusty},
        {DCM_PatientTransportArrangements, &pusty},
        {DCM_AdmissionID, &pusty},
        {DCM_CurrentPatientLocation, &pusty},
        {DCM_PatientWeight, &pusty},
        {DCM_ConfidentialityConstraintOnPatientDataDescription, &pusty},
    };
    bool utf8 = false;
    for (const auto& [tag, wartosc] : proste) {
        if (!zapytanie.tagExists(tag))
            continue;
        odpowiedz->putAndInsertString(tag, wartosc->c_str());
        utf8 = utf8 || PozaAscii(*wartosc);
    }
    for (const DcmTagKey& tag : {DCM_ReferencedStudySequence, DCM_ReferencedPatientSequence})
        if (zapytanie.tagExists(tag))
            odpowiedz->insertEmptyElement(tag);
    if (zapytanie.tagExists(DCM_ScheduledProcedureStepSequence)) {
        DcmItem* pytanie = nullptr;
        zapytanie.findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, pytanie, 0);
        const std::vector<std::pair<DcmTagKey, const std::string*>> krok = {
            {DCM_ScheduledStationAETitle, &pusty},
            {DCM_ScheduledProcedureStepStartDate, &dane.StartDate},
            {DCM_ScheduledProcedureStepStartTime, &dane.StartTime},
            {DCM_Modality, &pusty},
            {DCM_ScheduledPerformingPhysicianName, &pusty},
            {DCM_ScheduledProcedureStepDescription, &pusty},
            {DCM_ScheduledProcedureStepID, &pusty},
            {DCM_ScheduledStationName, &pusty},
            {DCM_ScheduledProcedureStepLocation, &pusty},
        };
        DcmItem* pozycja = nullptr;
        odpowiedz->findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, pozycja, 0);
        if (pozycja && pytanie)
            for (const auto& [tag, wartosc] : krok)
                if (pytanie->tagExists(tag))
                    pozycja->putAndInsertString(tag, wartosc->c_str());
    }
    if (utf8)
        odpowiedz->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
    return odpowiedz;
}

} // namespace qel
