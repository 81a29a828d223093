#pragma once
// Small helpers over any client dataset: copying field values between
// records, filling calculated fields from a query row or a record from a
// parameter section, defining fields of datasets built at run time, the
// display formats of date and amount fields, weekday names and the person
// assigned to a resource.
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;
enum class TFieldKind;
enum class TFieldType;

// Copies the current record of Zrodlo into the current record of Cel (which
// must already be in edit or insert) by field name. TylkoPola (",A,B,"; empty
// = all) and PomijanePola name the fields to copy and to skip; ZPustymi
// copies null values too; TylkoPuste writes only into null target fields;
// Konwersja turns copied text from DOS 852 when the database is kept so;
// TezNiedanych writes calculated and lookup targets too. Nothing is posted.
void KopiujPolaRekordu(TQelClientDataSet& Zrodlo, TQelClientDataSet& Cel, const std::string& TylkoPola = "",
                       bool ZPustymi = false, bool TylkoPuste = false, const std::string& PomijanePola = "",
                       bool Konwersja = false, bool TezNiedanych = false);

// Every data field of DataSet not named in PomijanePola (";A;B;") takes the
// key of its upper-case name from section Sekcja, read by the field's type;
// a missing key gives the type's default (empty, 0, false, no date).
void ParametryDoPol(TQelClientDataSet& DataSet, const TQelParamList& Parametry, const std::string& Sekcja,
                    const std::string& PomijanePola = "");

// Field definitions of a dataset built at run time (while it is closed).
void DefiniujPole(TQelClientDataSet& DataSet, const std::string& FieldName, TFieldType Typ, TFieldKind Kind,
                  const std::string& DisplayLabel, int Size);
void DodajPole(TQelClientDataSet& DataSet, const std::string& Name, int Size, TFieldType Typ, TFieldKind Kind);

// Date and date-time fields without a display format take the given one
// (the program's Display formats).
void UstawFormatDatyICzasu(TQelClientDataSet& DataSet, const std::string& DateTimeFormat);
// Every float and currency field shows "### ### ##0.00".
inline constexpr const char* kFormatKwot = "### ### ##0.00";
void UstawFormatKwot(TQelClientDataSet& DataSet);
// Number formats while editing, kept by field name in the dataset's custom
// state (section "FormatEdycji"); empty: the display format.
inline constexpr const char* kSekcjaFormatowEdycji = "FormatEdycji";
std::string FormatEdycji(TQelClientDataSet& DataSet, const std::string& Pole);
void UstawFormatEdycji(TQelClientDataSet& DataSet, const std::string& Pole, const std::string& Format);
// A float field with a display format and no edit format edits in its
// display format without blanks (no grouping while typing).
void UstawFormatEdycjiKwot(TQelClientDataSet& DataSet);

// "1;3;7" -> "Po,Śr,Ni"; items not 1-7 are skipped; the list ends at its
// first empty item.
std::string NazwyDniTygodnia(const std::string& Dni);

// "Nazwisko Imię" of the person assigned to the resource of a dictionary
// line "key=description"; empty when none. Runs on the given query.
std::string OsobaZasobu(TQelClientDataSet& Query, const std::string& Zasob);

} // namespace qel
