#pragma once
// Moving an installation kept in DOS 852 into a new database made from the
// converted schema script: every table copied row by row over a second
// attachment, text re-coded from DOS 852, one transaction per table. A
// table that already holds rows in the target is skipped, so a copy broken
// off is finished by running it again. Table and column names come from
// the catalogue and are quoted as identifiers; values are bound. While the
// copy runs the target's triggers are off (audit columns and keys arrive
// as they were), and afterwards every generator of the target is raised to
// at least the source's value, so new keys never collide with copied rows.
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qel {

class Connection;
class TdmDataBase;

// The schema script with every whole-word "UNICODE_FSS", "DOS852" and
// "PDOX_PLK" replaced by "UTF8", "ISO8859_2" and "ISO_PLK".
std::string KonwertujSkrypt(const std::string& skrypt);

// The message of an interruption the user asked for.
inline constexpr const char* kPrzerwanieUzytkownika = "Przerwanie użytkownika";

struct KopiowanieBazyOpcje {
    bool Dokumenty = false;          // the documents database: BAZA and DOKUMENTY_TECZKI only
    int Paczka = 100;                // rows between two interruption checks
    std::function<void(const std::string&)> Dziennik;   // a line of the log
    std::function<void(const std::string&)> Postep;     // the progress label
    std::function<bool()> Przerwac;                     // asked after each table and batch
};

class KopiowanieBazy {
public:
    KopiowanieBazy(Connection& zrodlo, Connection& cel, KopiowanieBazyOpcje opcje);
    // The whole copy; raises the first error (after logging it) or the
    // interruption. The triggers come back on in every case.
    void Kopiuj();
    const std::set<std::string>& Obsluzone() const { return obsluzone_; }

private:
    struct Kolumna {
        std::string nazwa;
        bool tekst = false;   // converted from DOS 852
        bool blob = false;
    };
    void KopiujTabele(const std::string& tabela, const std::string& porzadek, bool bezBlobow, bool wypelnij);
    std::vector<Kolumna> KolumnyCelu(const std::string& tabela);
    void Przerwanie();
    void Log(const std::string& s) const;
    void WylaczWyzwalacze();
    void WlaczWyzwalacze();
    void PodniesGeneratory();

    Connection& zrodlo_;
    Connection& cel_;
    KopiowanieBazyOpcje opcje_;
    std::set<std::string> obsluzone_;
    std::vector<std::string> wylaczone_;
};

// The copy of the session's main (or documents) database into the target
// named: the target attached with the user and password given (used for
// that attachment only, never kept), the source itself refused.
struct BazaDocelowa {
    std::string Adres, Uzytkownik, Haslo;
};
void KopiujBazeDo(TdmDataBase& sesja, bool dokumenty, BazaDocelowa cel, const KopiowanieBazyOpcje& opcje);
// What the dialog offers first: the working database's name with
// "_kopia.fdb" for its extension, and the logged-in user.
BazaDocelowa DomyslnaBazaDocelowa(TdmDataBase& sesja);

} // namespace qel
