/*
 * Writes two plans from small in-memory tables: a patient card definition with four actions, and a
 * vaccination schedule of five entries. Procedures and the diagnostic unit are looked up by symbol
 * or name, so they have to be stored before this runs. The closing insert selects the receptionist
 * by login, so it adds no right when that login does not exist.
 */
#include "UpdaterDemoKartyPacjenta.h"

#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"
#include "UpdaterDemoZuzuzed.h"

#include <string>

namespace qel {

using namespace demo;

namespace {

// If several procedures share a symbol, the lowest key wins, which keeps the choice repeatable.
// The result stays a Variant so that it can be bound directly as a parameter.
Variant Procedure(Transaction& tr, const char* symbol)
{
    return QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM PROCEDURY WHERE SYMBOL = ? ORDER BY KLUCZ",
                      {Variant(std::string(symbol))});
}

} // namespace

void AddDemoPatientCardPlans(Transaction& tr, int family)
{
    // Drawn first because each action row below stores it as its parent definition.
    const int card = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    ExecuteSql(tr,
               "INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, WREJESTRACJI, UTWORZYL, UTWORZONO) "
               "VALUES (?, ?, 'P', 'T', 1, CURRENT_TIMESTAMP)",
               {Variant(card), Variant(std::string(kDemoDefinicjaKarty))});
    const Variant diagnostic = QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE NAZWA = ?",
                                          {Variant(std::string(kDemoPracowniaDiagnostyczna))});
    // The glucose test of the demo laboratory, chosen whole.
    const std::string glucose = "[C55.L43]\r\nCale:C55.L43=T\r\n";
    // One row of the card definition. An empty laboratory text or visit type stands for no value;
    // visitType is dereferenced during the insert, so it must be "" and never a null pointer.
    struct Action {
        int lp, year, month, day;
        const char* name;
        const char* kind;
        Variant unit, procedure;
        std::string laboratory;
        const char* visitType;
    };
    // The numbers run in tens, and year, month and day are separate columns: 0, 3, 0 means three
    // months, and 1, 0, 0 one year. The procedure lookups run while this array is built, before
    // any action is inserted.
    const Action actions[] = {
        {10, 0, 3, 0, "Badanie kontrolne", "DB", Variant(family), Procedure(tr, "BKONT"), {}, "K"},
        {20, 0, 3, 0, "Badanie laboratoryjne", "DL", Variant(), Variant(), glucose, ""},
        {30, 1, 0, 0, "USG jamy brzusznej", "DG", diagnostic, Procedure(tr, "USGJB"), {}, ""},
        {40, 0, 6, 0, "Edukacja: pielęgnacja stóp", "DI", Variant(), Variant(), {}, ""}};
    // Empty texts are turned into empty Variants here, so the laboratory action carries its test
    // selection but no procedure, unit or visit type.
    for (const Action& a : actions)
        ExecuteSql(tr,
                   "INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, ROK, MIESIAC, DZIEN, NAZWA, TYP, AKTYWNE, "
                   "DOZODOR, PROCEDURA, LABORATORIUM, TYPWIZYTY, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'T', ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(card), Variant(a.lp), Variant(a.year), Variant(a.month), Variant(a.day),
                    Variant(std::string(a.name)), Variant(std::string(a.kind)), a.unit, a.procedure,
                    a.laboratory.empty() ? Variant() : Variant(a.laboratory),
                    *a.visitType ? Variant(std::string(a.visitType)) : Variant()});

    struct Row {
        const char* symbol;
        int year, month, day;
        const char* active;
    };
    // The same year, month and day split as above, so SZDTP has two months and SZTEZ six years.
    // The last entry is stored with AKTYWNE as N, giving the schedule an inactive row beside the
    // active ones.
    const Row schedule[] = {{"SZWZW", 0, 0, 1, "T"},
                            {"SZDTP", 0, 2, 0, "T"},
                            {"SZPNEU", 0, 2, 0, "T"},
                            {"SZTEZ", 6, 0, 0, "T"},
                            {"SZKZM", 1, 0, 0, "N"}};
    // Keys come from a different generator than the card's, and each symbol is resolved to its
    // procedure key just before its row is written.
    for (const Row& r : schedule)
        ExecuteSql(tr,
                   "INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN, UTWORZYL, "
                   "UTWORZONO) VALUES (?, 'D', ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(NewKey(tr, "DAJ_ZLECENIE")), Procedure(tr, r.symbol), Variant(std::string(r.active)),
                    Variant(r.year), Variant(r.month), Variant(r.day)});

    // The receptionist keeps both: the patient-card right on the registers.
    ExecuteSql(tr,
               "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
               "UTWORZONO) SELECT KLUCZ, 'O', 'F', 0, 'KARTOTEKI', 'KARTYPACJENTA', 'NEW', 1, CURRENT_TIMESTAMP "
               "FROM OSOBY WHERE NAZWA = ?",
               {Variant(std::string(kDemoReceptionistLogin))});
}

} // namespace qel
