#pragma once
// The modality-worklist answer: one item built from the current patient and
// procedure, holding only the attributes the query asked for.
#include <memory>
#include <string>

class DcmDataset;

namespace qel {

struct DaneWorklisty {
    std::string AccessionNumber;          // the record's key
    std::string InstitutionName;          // the current unit's name
    std::string ReferringPhysician;       // the logged-in user's name
    std::string PatientName;              // surname "^" first name
    std::string PatientID;                // PESEL, else DOWOD, else NUMER
    std::string PatientBirthDate;         // YYYYMMDD
    std::string PatientSex;
    std::string StudyInstanceUID;         // root "." key
    std::string ProcedureDescription;
    std::string ProcedureID;
    std::string StartDate;                // YYYYMMDD
    std::string StartTime;                // HHMMSS
};

// The response identifier for a worklist query: an attribute of the table
// only when the query holds it; the scheduled step sequence gets one item
// with the attributes of the query's first item. Values with characters
// beyond ASCII add the UTF-8 character set.
std::unique_ptr<DcmDataset> OdpowiedzWorklisty(DcmDataset& zapytanie, const DaneWorklisty& dane);

} // namespace qel
