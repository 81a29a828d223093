#pragma once
// Small shared routines of the medical modules: descriptions of ICD-10
// diagnosis and ICD-9 procedure codes for calculated fields, the doctor's
// specialities as text and the laboratory-test part of a procedure code.
// Plain functions without state; codes reach the database as parameters.
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;

// True when the code, trimmed, is empty or ".".
bool PustyKodChoroby(const std::string& kod);

// The label of an ICD-10 code ("A01.1": category "A01", extension "1"):
// the reference mark, trimmed, followed by the label; empty for an empty
// code or a code the dictionary lacks.
std::string OpisICD10(TQelClientDataSet& query, const std::string& kod);

// Sets the description field from the code field when the set has the code
// field and the description may be calculated.
void WyliczOpisICD10(TQelClientDataSet& query, TQelFields& pola, const std::string& poleKodu,
                     const std::string& poleOpisu);

// The descriptions of a record's diagnoses; a set whose state asks for the
// short calculation ([CALCULATE] MOBILE) gets only the first main and the
// first coexisting one.
void WyliczOpisyRozpoznan(TQelClientDataSet& query, TQelFields& pola);

// The procedure name of an ICD-9 code; an empty code (missing field, empty
// or ".") clears the description.
void WyliczOpisProcedury(TQelClientDataSet& query, TQelFields& pola, const std::string& poleKodu,
                         const std::string& poleOpisu);

// The doctor's specialities of the current row of `lekarz` (fields Spec1,
// Spec2, GrupaSpec, Specjalnosc; a missing field counts as empty): the first
// two through [SpecjalnosciLekarskie], the group through [WykazSpecjalnosci]
// of the program parameters, then the free text; joined by ", ".
std::string OpisSpecjalnosciLekarza(TQelClientDataSet& lekarz, const TQelParamList* parametry);

// The laboratory-test part of a procedure code: the run of letters and
// digits after the first "." (else the first blank, else the third letter
// or digit), leading other characters skipped.
std::string KodBadaniaLab(const std::string& kodProcedury);

} // namespace qel
