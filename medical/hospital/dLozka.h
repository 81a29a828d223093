#pragma once
// The register of buildings (or floors), their rooms and the rooms' beds
// (Budynki, Lokale, Lozka): the three datasets kept in step (a building's
// rooms, a room's beds), new rows with their defaults, the checks before a
// save or a delete, and the texts the register's tree shows. The ward
// movement places patients on these beds; the register never changes a
// bed's state or patient. Two administrators saving the same identifier at
// once: the database's unique keys refuse the second with the same message
// as the check before the save.
#include "QelClientDataSet.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

// "code=text" lines of one of GrupyLokali, RodzajeLozek, StanyLozek,
// PlecLozka.
std::vector<std::string> LinieSlownikaLozek(const std::string& slownik);
// The text of a code; empty for an empty or unknown code.
std::string TekstSlownikaLozek(const std::string& slownik, const std::string& kod);

enum class TTypWezla { twBudynek, twLokal, twLozko, twBrak };

// What one node of the register's tree stands for.
struct TOpisWezla {
    std::string Tekst;   // the node's text
    std::string Opis;    // the description shown above the tree
    TTypWezla TypWezla = TTypWezla::twBrak;
    std::string IdBudynku, IdLokalu, NumerLozka;
    bool operator==(const TOpisWezla&) const = default;
};

TOpisWezla OpisBudynku(const std::string& ident, const std::string& nazwa);
// oddzial: the unit's name, empty for none.
TOpisWezla OpisLokalu(const std::string& budynek, const std::string& nazwaBudynku, const std::string& ident,
                      const std::string& nazwa, const std::string& oddzial);
// The codes as stored; their texts come from the dictionaries.
TOpisWezla OpisLozka(const std::string& budynek, const std::string& lokal, const std::string& numer,
                     const std::string& rodzaj, const std::string& stan, const std::string& plec,
                     const std::string& oddzial);

// The node chosen after removing the node at index among count siblings:
// the previous sibling, else the next, else the parent, else none.
enum class WyborPoUsunieciu { Poprzedni, Nastepny, Rodzic, Brak };
WyborPoUsunieciu WyborPoUsunieciuWezla(int indeks, int rodzenstwo, bool maRodzica);

class TdmLozka {
public:
    explicit TdmLozka(TdmSystem& system, std::shared_ptr<TransactionRunner> runner = {});
    ~TdmLozka();
    TdmLozka(const TdmLozka&) = delete;
    TdmLozka& operator=(const TdmLozka&) = delete;

    TQelClientDataSet Budynki, Lokale, Lozka;

    // While true a move to another building reloads its rooms and a move to
    // another room reloads its beds.
    bool Synchronizacja = true;

    void BudynkiOtworz();
    void LokaleOtworz();
    void LozkaOtworz();
    void BudynkiAppend();
    void LokaleAppend();
    void LozkaAppend();
    // Save a pending edit or insert (nothing otherwise); a refused save
    // leaves the row in edit with what was typed.
    void BudynkiZapisz();
    void LokaleZapisz();
    void LozkaZapisz();
    void BudynkiAnuluj();
    void LokaleAnuluj();
    void LozkaAnuluj();
    void BudynkiUsun();
    void LokaleUsun();
    void LozkaUsun();

    // The delete guards, read from the database: empty when the row may go,
    // else the refusal's message.
    std::string OdmowaUsunieciaBudynku(const std::string& budynek);
    std::string OdmowaUsunieciaLokalu(const std::string& budynek, const std::string& lokal);
    std::string OdmowaUsunieciaLozka(std::int64_t klucz);

    // The current rows described as the tree shows them.
    TOpisWezla OpisBiezacegoBudynku();
    TOpisWezla OpisBiezacegoLokalu();
    TOpisWezla OpisBiezacegoLozka();

private:
    void PrzedZapisemBudynku(TQelClientDataSet& ds);
    void PrzedZapisemLokalu(TQelClientDataSet& ds);
    void PrzedZapisemLozka(TQelClientDataSet& ds);
    void Zapisz(TQelClientDataSet& ds);
    void Usun(TQelClientDataSet& ds, const std::string& odmowa);
    void Dopasuj();
    std::string NazwaZakladu(std::int64_t klucz);

    TdmSystem& system_;
    std::shared_ptr<TransactionRunner> runner_;
    TQelSqlProvider* providers_[4] = {};
    TQelClientDataSet query_;
    std::string budynek_, lokal_;   // what the rooms and beds were loaded for
};

} // namespace qel
