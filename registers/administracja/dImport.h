#pragma once
// The import schemas of the file imports: named mappings of an import
// kind's targets to the columns of a foreign file or to literal values, kept
// in SCHEMATYIMPORTU, one set per kind (and sub-kind). A schema's memo is a
// parameter text: section OGOLNE holds the reading options (FORMATDATY,
// USUWANIEPOODCZYCIE, ...), section POLACZENIA one line per target,
// "TARGET=source".
#include "QelClientDataSet.h"
#include "QelParamList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;

// The patient columns no import writes or maps (";"-separated items).
inline constexpr const char* kPolaPacjentaPozaImportem =
    "ID_ZEWN;NR_PAC_UE;UBEZPIECZYCIEL;ZGLASZAJACY;ADRESDLAKCH;ZAPISDOKCH;STARAKCH;ZOZ;STARYZOZ;ZAPISDOZOZ;"
    "ZMIANYDLAKCH;LEKARZ;PIELEGNIARKA;POLOZNA;DEKLARACJA;data_lek;data_piel;data_pol;NR_DEKL_LEK;NR_DEKL_PIEL;"
    "NR_DEKL_POL;ZALICZONO_LEK;ZALICZONO_PIEL;ZALICZONO_POL;WYB_LEK;WYB_PIEL;WYB_POL;WYSLANE;BLEDY_NFZ;"
    "SPRAWDZONO_NFZ;TEST_CWU;DATA_CWU;UPR_REC;IHASLO;DANE;ADRTELEFON;MSZTELEFON;ADRSMS;";

class TdmImport {
public:
    // Takes its providers from the system module and returns them at
    // destruction. userKey is written as the creator and the modifier.
    TdmImport(TdmSystem& system, int userKey);
    ~TdmImport();
    TdmImport(const TdmImport&) = delete;
    TdmImport& operator=(const TdmImport&) = delete;

    TQelClientDataSet SchematyImportu;

    // The schemas of the kind (and sub-kind, when given) by name; both are
    // bound as parameters.
    void SchematyImportuOtworz(const std::string& typ, const std::string& rodzaj);
    const std::string& Typ() const { return typ_; }
    const std::string& Rodzaj() const { return rodzaj_; }

    // A new schema of the kind with its key from DAJ_SCHEMATYIMPORTU, made
    // from the file `zrodlo`, its links one empty source per target.
    void SchematyImportuAppend(const std::vector<std::string>& targets, const std::string& zrodlo);
    // Posts and stores the edited schema ("Brak nazwy schematu" without a
    // name: the record stays in edit).
    void SchematyImportuZapisz();
    void SchematyImportuAnuluj();
    void SchematyImportuUsun();
    // The links brought up to the target list (old sources kept, new targets
    // empty, dropped ones gone) and stored.
    void SchematyImportuAktualizuj(const std::vector<std::string>& targets);

    bool JestSchemat();
    bool Edycja() const;
    // Selects the schema of the key; false when it is not listed.
    bool Pokaz(std::int64_t klucz);
    std::int64_t Klucz();

    // The current schema's memo and its parts; the setters put the record
    // into edit.
    std::string SchematText();
    std::string Nazwa();
    void SetNazwa(const std::string& nazwa);
    std::string Opcja(const std::string& key);      // section OGOLNE
    void SetOpcja(const std::string& key, const std::string& value);
    std::vector<std::pair<std::string, std::string>> Polaczenia();
    void SetZrodlo(const std::string& target, const std::string& source);

private:
    TQelParamList Schemat();
    void ZapiszSchemat(const TQelParamList& schemat);
    void Edytuj();

    TdmSystem& system_;
    int userKey_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    TQelSqlProvider* queryProvider_ = nullptr;
    std::string typ_, rodzaj_;
};

// The phone numbers of one text of an import file, as they are stored: the
// digits are collected in order; a comma, semicolon, slash or blank ends a
// number once more than 6 digits are collected (fewer go on across it);
// other characters are skipped. A stored number loses a leading "0"; 7
// digits get a two-character area code in front; only 9 digits are kept.
// "+48" is removed first, so that a number written with the country code
// keeps its nine digits.
std::vector<std::string> NumeryTelefonow(const std::string& text, const std::string& kierunkowy);

// The PDF files a patient record of an import names in ADRESDOKUMENTOW. The
// folder is taken under `katalogGlowny` (the root chosen in the form; an
// absolute path must lie under it too) after ".." and links are resolved; a
// folder outside it is a remark and nothing is read. Only regular files
// ending ".pdf" (any letter case) that start as a PDF and are at most
// kNajwiekszyDokumentImportu bytes are taken, by name; in the shared folder
// (`katalogWspolny`, compared upper-cased with backslashes) only those whose
// name holds the patient's number, and none for a patient without one.
inline constexpr std::uintmax_t kNajwiekszyDokumentImportu = 64u << 20;
struct DokumentyImportu {
    std::vector<std::string> pliki;   // full paths
    std::string uwaga;                // the remark when nothing can be taken
};
DokumentyImportu PlikiDokumentowPacjenta(const std::string& katalogGlowny, const std::string& adres,
                                         const std::string& numer,
                                         const std::string& katalogWspolny = "P\\SHARED\\DOCUMENTS\\");

// One record of a register, stored whole or not at all: any error of `work`
// but a cancel undoes its writes and the register's edit (`anuluj`) and
// rejects the record as "opis --> message".
void RekordRejestruImportu(TdmSystem& system, const std::string& opis, const std::function<void()>& anuluj,
                           const std::function<void()>& work);

} // namespace qel
