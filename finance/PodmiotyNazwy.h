#pragma once
// Names and addresses of the subjects records point to (K firm, C patient,
// P person, M organisational unit) and the copying of looked-up columns into
// a record's calculated fields. Shared by the registers, the visits and
// finance; the field-set forms run wherever the record is.
#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelFields;

// A field's trimmed text (from DOS 852 when the database is kept so);
// empty when the dataset has no such field. The field-set form only trims.
std::string TekstPola(TQelClientDataSet& dataSet, const std::string& pole);
std::string TekstPolaZPol(TQelFields& pola, const std::string& pole);

// Dataset forms of the texts below, from the current record.
// The trimmed Nazwisko, a blank and Imie (the blank is always there).
std::string NazwiskoImie(TQelClientDataSet& dataSet);
std::string UlicaDomLokal(TQelClientDataSet& dataSet);
std::string Adres(TQelClientDataSet& dataSet);
std::string NazwiskoImieAdres(TQelClientDataSet& dataSet);

// Field-set forms; a missing field counts as empty.
// Nazwisko, a blank and Imie (each trimmed).
std::string NazwiskoImieZPol(TQelFields& pola);
// Postal code (a lone "-" counts as empty), town, street, house number and
// " m. " with the flat, blanks between the parts that are not empty; the
// ADR... fields.
std::string AdresZPol(TQelFields& pola);
// The name, ", " and the address (the separator only between both).
std::string NazwiskoImieAdresZPol(TQelFields& pola);
// Street, house number and " m. " with the flat (ADR..., MSZ..., KOR...).
std::string UlicaDomLokalZPol(TQelFields& pola);
std::string UlicaDomLokalZamieszkaniaZPol(TQelFields& pola);
std::string UlicaDomLokalKorespondencyjnyZPol(TQelFields& pola);
// The residence address (MSZ... fields); empty when MSZMIEJSCOWOSC is.
std::string AdresZamieszkaniaZPol(TQelFields& pola);
// The correspondence address (KOR... fields); empty when KORMIEJSCOWOSC is.
std::string AdresKorespondencyjnyZPol(TQelFields& pola);

// The display name of a subject read with the given spare query: firm name
// (K), surname and first name of a patient (C) or person (P), unit name
// (M), inventory number + " : " + name of a fixed asset (R); empty for a key
// of 0 or less, an unknown type or a missing row.
std::string NazwaPodmiotuWZapytaniu(TQelClientDataSet& query, const std::string& typ, std::int64_t klucz);

// Copies into the calculated fields of the set the columns of the query's
// current row that have the same name (case ignored). Letters come as the
// query's own translation mode delivers them.
void WypelnijPolaObliczane(TQelClientDataSet& query, TQelFields& pola);

} // namespace qel
