#pragma once
// Small shared routines of the medical modules: descriptions of ICD-10
// diagnosis and ICD-9 procedure codes for calculated fields, the doctor's
// specialities as text and the laboratory-test part of a procedure code.
// Plain functions without state; codes reach the database as parameters.
#include "TypyPobytow.h"
#include "QelDateTime.h"

#include <string>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;
class DataSetField;

// One accommodation period of a stay: place code, from, to.
struct TDaneZakwaterowania {
    std::string vKod;
    TDateTime vPoczatek = 0;
    TDateTime vKoniec = 0;
};

// True when the code, trimmed, is empty or ".".
bool PustyKodChoroby(const std::string& kod);

// Removes every trailing character of `tekst` that occurs in `znaki`; true
// when anything was removed.
bool ObetnijZnakiKoncowe(std::string& tekst, const std::string& znaki);

// A code field cleaned before saving: an empty code ("" or ".") is cleared,
// trailing blanks and dots are removed; the field is written only when that
// changes it. A missing or null field is left alone.
void PoprawKodChoroby(DataSetField* pole);
// PoprawKodChoroby on the procedure, diagnosis and cause-of-death codes of a
// record being edited or inserted (missing fields skipped).
void PoprawKodyRozpoznan(TQelClientDataSet& dane);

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

// OpisProc1-OpisProc5 from Procedury1-Procedury5.
void WyliczOpisyProcedur(TQelClientDataSet& query, TQelFields& pola);

// Interactive check of one ICD-10 code. Each finding asks whether the code
// is to stay (No aborts silently); with [Firma] BlokadaBledowICD of the
// program variables set it raises the finding instead.
void SprawdzKodICD10(TQelClientDataSet& query, const TQelParamList* zmienne, const std::string& kod,
                     const std::string& tytul, bool kodVY, bool wspolistniejaca, bool opisowy);
// Every ICD-10 code of a hospital stay record ("." codes cleared first), then
// the external cause required with an injury.
void SprawdzKodyICD10Pobytu(TQelClientDataSet& query, const TQelParamList* zmienne, TQelClientDataSet& dane);

// The doctor's specialities of the current row of `lekarz` (fields Spec1,
// Spec2, GrupaSpec, Specjalnosc; a missing field counts as empty): the first
// two through [SpecjalnosciLekarskie], the group through [WykazSpecjalnosci]
// of the program parameters, then the free text; joined by ", ".
std::string OpisSpecjalnosciLekarza(TQelClientDataSet& lekarz, const TQelParamList* parametry);

// The same text from the fields of a calculated-field set.
std::string OpisSpecjalnosciZPol(TQelFields& pola, const TQelParamList* parametry);

// "budynek, sala lokal, łóżko numer" of a bed; empty for a key of 0 or less
// or a missing row.
std::string OpiszLozko(TQelClientDataSet& query, long long lozko);
// "Przepustka od <od> do <do>", or ", powrót <planned return>" while the pass
// has no end; dates in [Display] DateFormat of the program formats and
// " HH:nn". Empty for a key of 0 or less or a missing row.
std::string OpiszPrzepustke(TQelClientDataSet& query, long long przepustka, const TQelParamList* formaty);
std::string TekstPrzepustki(TDateTime od, TDateTime doDaty, TDateTime doKiedy, const TQelParamList* formaty);

// "Kod: ..., Opis: ..." of every problem of an NFZ answer.
std::string OpisProblemowNFZ(const std::string& odpowiedz);

// The age at which a vaccination is due: day, week, month or year of life.
std::string TydzienZycia(int lata, int miesiace, int dni);

// The laboratory-test part of a procedure code: the run of letters and
// digits after the first "." (else the first blank, else the third letter
// or digit), leading other characters skipped.
std::string KodBadaniaLab(const std::string& kodProcedury);

} // namespace qel
