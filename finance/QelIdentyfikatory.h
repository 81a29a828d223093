#pragma once
// Checks and conversions of Polish identifiers and numbers shared by the
// registers, the office and finance: PESEL, territorial codes, ages, bank
// accounts, NIP, the physician's licence number, the prescription check
// digit and the text masks of account symbols. Texts are UTF-8 and positions
// count characters, not bytes. Messages are returned, never shown.
#include "QelDateTime.h"

#include <string>
#include <string_view>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;
class DataSetField;
class TQelField;

// --- PESEL -----------------------------------------------------------------

// "K" or "M" from the 10th character; empty when it tells nothing.
std::string PlecZPeselu(std::string_view Pesel);
// Year with its century, month and day as written in the number; a part
// that is not a number counts 0 (the result may then be no valid date).
void RozbierzPesel(std::string_view Pesel, int& Rok, int& Miesiac, int& Dzien);
// 0 for an empty text or a number that holds no valid date.
TDateTime DataUrodzeniaZPeselu(std::string_view Pesel);
bool PoprawnyPesel(std::string_view Pesel, bool Wymagany);
// Why a complete typed number cannot be anybody's PESEL (its length, its
// date, its sex digit, its check digit, first failing first); empty when it
// can, and for an empty number.
std::string PowodNieistniejacegoPeselu(std::string_view Pesel);

// --- ICD-10 ----------------------------------------------------------------

// The form of an ICD-10 code ("J06.9"): an empty code passes; the category
// (characters 1-3) must be three characters beginning with a Latin letter;
// with WymagajRozszerzenia a code without extension is refused when the
// dictionary `ICD_10` has extensions of its category. Nothing else is tested.
bool PoprawnyKodICD10(TQelClientDataSet& Query, std::string_view Kod, bool WymagajRozszerzenia);

// The value-level forms of the field routines below.
// Sex guessed from the first name and the PESEL; empty when they disagree.
std::string SexFromNameAndPesel(std::string_view Imie, std::string_view Pesel);

// Fill the sex field (only while it is empty) from the first name and PESEL.
void UzupelnijPlec(DataSetField& ImieField, DataSetField& PeselField, DataSetField& PlecField);
void UzupelnijPlec(TQelField& ImieField, TQelField& PeselField, TQelField& PlecField);
// Fill the birth date (only while it is empty or 0) from the PESEL.
void UzupelnijDateUrodzenia(DataSetField& PeselField, DataSetField& DataUrodzeniaField);
void UzupelnijDateUrodzenia(TQelField& PeselField, TQelField& DataUrodzeniaField);

// Consistency of a record's `pesel`, `plec` and `DataUrodzenia`. The wrong
// check digit is refused only when [Wskazniki] BlokadaBleduPesel of the
// program variables is set.
bool TestPeselu(std::string_view pesel, std::string_view plec, TDateTime DataUrodzenia,
                bool BlokadaBleduPesel, std::string& Komunikat);
bool TestPeselu(TQelClientDataSet& DataSet, std::string& Komunikat, const TQelParamList& ProgramVariables);
bool TestPeselu(TQelFields& DataSet, std::string& Komunikat, const TQelParamList& ProgramVariables);

// --- Other numbers ---------------------------------------------------------

bool PoprawnyKodTerytorialny(std::string_view Kod);
// Whole years as days / 365.25, cut toward zero.
int LiczbaLat(TDateTime DataOd, TDateTime DataDo);
// Years as LiczbaLat; months = whole months of 30.4375 days between the
// dates plus 1.
void WiekLataIMiesiace(int& Miesiace, int& Lata, TDateTime DataOd, TDateTime DataDo);

bool JestCyfra(char Znak);
bool JestSpacja(char Znak);
std::string TylkoCyfry(std::string_view Tekst);
std::string UsunKreskiISpacje(std::string_view Tekst);
std::string UsunCudzyslowy(std::string_view Tekst);

// Polish account number (NRB, IBAN check for PL): 26 digits or the spaced
// 32-character layout; an empty number is correct.
bool PoprawnyNumerKonta(std::string_view Konto);
std::string FormatujNumerKonta(std::string_view Konto);
void RozbijNumerKonta(std::string_view Konto, std::string& Kontrolne, std::string& Bank, std::string& Rachunek);

// --- NIP -------------------------------------------------------------------

inline constexpr const char* kLiteryNIP = "ABCDEFGHIJKLMNOPRQSTUVWXYZ0123456789";

bool PasujeDoWzorcaNIP(std::string_view Wzorce, std::string_view Litery, std::string_view Numer);
// Sets Komunikat to "Błędna budowa NIP" when the number does not fit the
// country's patterns; leaves it as it was otherwise.
void TestBudowyNIP(std::string_view KodKraju, std::string_view Nip, std::string& Komunikat);

// --- Licence and prescription numbers --------------------------------------

// Komunikat is empty for a correct number.
void TestPrawaWykonywaniaZawodu(std::string_view Numer, std::string& Komunikat);
std::string CyfraKontrolnaRecepty(std::string_view Numer);

// --- Text masks of account symbols -----------------------------------------

std::string UsunKoncoweMyslnikiISpacje(std::string_view Tekst);
bool ZgodnyZMaska(std::string_view Tekst, std::string_view Maska, char Dowolny);
bool PasujeDoMaski(std::string_view Tekst, std::string_view Maska, char Dowolny, char Koniec);
bool PasujeDoMasek(std::string_view Tekst, std::string_view Maski, char Dowolny, char Koniec);
std::string NalozMaske(std::string_view Zrodlo, std::string_view Maska, char Znak);
std::string PoczatekSzablonu(std::string_view Szablon);

} // namespace qel
