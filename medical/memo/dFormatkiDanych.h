#pragma once
// The data-entry forms of structured descriptions: the sets (Zestawy), the
// forms (Formatki, their layout in OPIS), the forms' fields (Pola) and the
// concepts they show (Pojecia), kept in step set -> form -> field -> concept
// while the switches are on; the checks before a save or a delete, and the
// text file that moves a form between installations.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

// A concept attached to a form, as the designer keeps it.
struct TPojecieFormatki {
    std::int64_t klucz = 0;
    std::string ident, nazwa, grupa, typWartosci, zakres;
    char Typ() const { return typWartosci.empty() ? 'C' : typWartosci[0]; }
};

// "code=text" lines of the data list (ZestawyFormatek, GrupyPojec,
// TypWartosci, JednostkiMiary) from the program's parameters; the value
// types and, when the program has none, one group have lines of their own.
std::vector<std::string> LinieListyFormatek(const std::string& lista);
std::string TekstListyFormatek(const std::string& lista, const std::string& kod);

// A form's file from another installation: at most this many bytes.
inline constexpr std::uint64_t kNajwiekszyPlikFormatki = 8u * 1024u * 1024u;
// Reads the file for an import: refused when missing ("Nie można odczytać
// pliku <name>"), above the limit ("Plik <name> jest za duży: formatka może
// mieć najwyżej 8 MB") or not UTF-8 ("Plik nie jest zapisany w kodowaniu
// UTF-8 (wiersz <n>)"). Memory stays within a few times the file's size.
TQelParamList CzytajPlikFormatki(const std::string& plik, std::uint64_t limit = kNajwiekszyPlikFormatki);

struct TWynikImportu {
    std::string uklad;                     // the layout text stored in OPIS
    std::vector<std::string> niezgodnosci; // "IDENT : name" of concepts whose type differs
};

// The data of the two look-ups: every form ("SELECT * FROM Formatki ORDER
// BY ident, nazwa") or every concept with its value type's and group's
// texts.
class TdmWyborFormatek {
public:
    TdmWyborFormatek(TdmSystem& system, bool pojecia);
    ~TdmWyborFormatek();
    TdmWyborFormatek(const TdmWyborFormatek&) = delete;
    TdmWyborFormatek& operator=(const TdmWyborFormatek&) = delete;
    TQelClientDataSet Dane;
    // Opened anew (first time, a search) or refreshed.
    void Otworz(bool odswiez);

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    bool pojecia_;
};

class TdmFormatkiDanych {
public:
    explicit TdmFormatkiDanych(TdmSystem& system, std::shared_ptr<TransactionRunner> runner = {});
    ~TdmFormatkiDanych();
    TdmFormatkiDanych(const TdmFormatkiDanych&) = delete;
    TdmFormatkiDanych& operator=(const TdmFormatkiDanych&) = delete;

    TQelClientDataSet Zestawy, Formatki, Pola, Pojecia;
    // The concept's value list (Id, Wartosc) and points (Id, Punkty).
    TQelMemoFileDataSet Zakres, Punkty;

    const std::string& Zestaw() const { return zestaw_; }
    void SetZestaw(const std::string& zestaw);
    void DolaczFormatkeZestawu(std::int64_t formatka);
    void UsunFormatkeZestawu();
    bool FormatkaWZestawie(std::int64_t formatka);

    void OtworzFormatke(std::int64_t formatka);
    void FormatkiAppend();
    void FormatkiZapisz();
    void FormatkiAnuluj();
    // Deletes the form with its fields and its memberships (the concepts
    // stay) in one transaction.
    void FormatkiUsun();

    void OtworzPolaFormatki(std::int64_t formatka);
    void OtworzFormatkiPojecia(std::int64_t pojecie);

    void OtworzPojecie(std::int64_t pojecie);
    void PojeciaAppend();
    void PojeciaZapisz();
    void PojeciaAnuluj();
    // Refused while a field of another form names the concept.
    void PojeciaUsun();

    // Attaches the concept to the current form as its last field (NUMER one
    // more than the form's highest, under a lock of the form's row).
    void DolaczPojecieFormatki(std::int64_t pojecie);
    void UsunPojecieFormatki();
    bool PoleWFormatce(std::int64_t pojecie);

    bool SynchronizacjaFormatekZestawu() const { return syncFormatek_; }
    bool SynchronizacjaPolFormatki() const { return syncPol_; }
    bool SynchronizacjaPojec() const { return syncPojec_; }
    void SetSynchronizacjaFormatekZestawu(bool on);
    void SetSynchronizacjaPolFormatki(bool on);
    void SetSynchronizacjaPojec(bool on);
    void SynchronizujFormatkiZestawu();
    void SynchronizujPolaFormatki();
    void SynchronizujPojecia();

    std::int64_t BiezacaFormatka();
    // The concepts attached to the form.
    std::vector<TPojecieFormatki> PojeciaFormatki(std::int64_t formatka);
    TPojecieFormatki CzytajPojecie(std::int64_t pojecie);
    // Whether the concept's IDENT names another form's field (for the
    // designer's states).
    bool InneFormatki(std::int64_t pojecie);
    bool InneZestawy(std::int64_t formatka);

    // The export text of the current form: its layout, then per field in
    // the order of NUMER its concept ("Pole.", "Zakres.", "Normy.",
    // "Punkty." sections).
    std::string TekstEksportu(const std::string& uklad);
    void ZapiszDoPliku(const std::string& plik, const std::string& uklad);
    // Replaces the current form's fields and layout by the file's: concepts
    // found by IDENT are attached as they are, the others created; the
    // layout is re-bound to the keys of this database and stored in OPIS.
    // Every section is checked before anything is written; the whole import
    // is one transaction.
    TWynikImportu Importuj(const TQelParamList& plik);
    TWynikImportu OdczytajZPliku(const std::string& plik) { return Importuj(CzytajPlikFormatki(plik)); }

private:
    void PrzedZapisemFormatki(TQelClientDataSet& ds);
    void PrzedZapisemPojecia(TQelClientDataSet& ds);
    void Zapisz(TQelClientDataSet& ds);
    void PrzygotujPola();
    std::string Nazwy(const std::string& sql, const std::vector<Variant>& params, bool dwieKolumny);

    TdmSystem& system_;
    std::shared_ptr<TransactionRunner> runner_;
    TQelSqlProvider* providers_[7] = {};
    TQelClientDataSet query_, calc_;
    std::string zestaw_;
    bool syncFormatek_ = false, syncPol_ = false, syncPojec_ = false;
};

} // namespace qel
