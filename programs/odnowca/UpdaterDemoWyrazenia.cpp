/*
 * Adds a year's sample expressions: a turnover, a balance, two constants and a sum built from the
 * first two. The balance is tied to account 201 by component keys looked up first, while the
 * turnover names its account by a template. Each expression's key is returned as it is made, and
 * the sum's arguments are linked through those keys, so the parts must be added before the links.
 */
#include "UpdaterDemoWyrazenia.h"

#include "QelSalda.h"

#include <string>

namespace qel {

namespace {

// Keeps the transaction and year shared by all the inserts. The transaction is held by reference
// and must outlive the object.
struct Wyrazenia {
    Transaction& tr;
    int rok;

    // Null pointers and an empty klucze are stored as NULL, so a caller passes only what its kind
    // of expression uses. Returns the new key for use in Argument.
    std::int64_t Dodaj(const char* ident, const char* nazwa, const char* operacja, const std::string& klucze,
                       const char* typDotyczy, const char* szablon, const char* strona, double wspolczynnik)
    {
        const std::int64_t klucz = QueryValue(tr, "SELECT KLUCZ FROM DAJ_WYRAZENIA").AsInteger();
        auto t = [](const char* s) { return s ? Variant(std::string(s)) : Variant(); };
        // The dates the caller gives ("???").
        const Variant okres(std::string(3, '?'));
        ExecuteSql(tr,
                   "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, NAZWA, OPERACJA, KLUCZE, TYPDOTYCZY, "
                   "SZABLON, STRONA, POCZ_OKRESU, KON_OKRESU, WSPOLCZYNNIK, ZAOKRAGLENIE, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 1, CURRENT_TIMESTAMP)",
                   {Variant(klucz), Variant(rok), t(ident), t(nazwa), t(operacja),
                    klucze.empty() ? Variant() : Variant(klucze), t(typDotyczy), t(szablon), t(strona), okres, okres,
                    Variant(wspolczynnik)});
        return klucz;
    }
    // Links one expression to another as its operand, with a sign and a position. Both must
    // already have keys.
    void Argument(std::int64_t wyrazenie, std::int64_t argument, int lp, const char* znak)
    {
        ExecuteSql(tr,
                   "INSERT INTO ARGUMENTY (ROK, WYRAZENIE, ARGUMENT, ZNAK, LP, PODMIOT_FINANSOWY, UTWORZYL, "
                   "UTWORZONO) VALUES (?, ?, ?, ?, ?, 0, 1, CURRENT_TIMESTAMP)",
                   {Variant(rok), Variant(wyrazenie), Variant(argument), Variant(std::string(znak)), Variant(lp)});
    }
};

} // namespace

void AddDemoExpressions(Transaction& tr, int year)
{
    // A single expression of that year is enough to skip everything, so a second call for the same
    // year adds nothing.
    if (!QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM WYRAZENIA WHERE ROK = ?", {Variant(year)}).IsNull())
        return;
    // The clients' settlements by firm: the synthetic 201 and its object level.
    const Variant rozrachunki =
        QueryValue(tr, "SELECT FIRST 1 S.KLUCZ FROM SKLADNIKIKONT S JOIN SKLADNIKIKONT P ON P.KLUCZ = S.NADRZEDNY AND "
                       "P.ROK = S.ROK AND P.TYP = 'P' WHERE S.ROK = ? AND S.SYMBOL = '201' AND "
                       "(S.PODMIOT_FINANSOWY IS NULL OR S.PODMIOT_FINANSOWY = 0)",
                   {Variant(year)});
    // The object level is searched only under a 201 that was found.
    const Variant kontrahenci =
        rozrachunki.IsNull() ? Variant()
                             : QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM SKLADNIKIKONT WHERE ROK = ? AND NADRZEDNY = ? "
                                              "AND RODZAJ = 'K'",
                                          {Variant(year), rozrachunki});
    // Both keys are set between semicolons, one at each end too. If either account is missing the
    // text is empty, and the balance is still added, with KLUCZE NULL.
    const std::string klucze201 = kontrahenci.IsNull() ? std::string()
                                                       : ";" + KluczSkladnika(rozrachunki.AsInteger()) + ";" +
                                                             KluczSkladnika(kontrahenci.AsInteger()) + ";";
    Wyrazenia w{tr, year};
    const std::int64_t obroty = w.Dodaj("OBR401", "Obroty kont zużycia materiałów", "OBR", "", nullptr, "401", "W", 0);
    const std::int64_t saldo =
        w.Dodaj("SALDO201K", "Saldo Wn rozrachunków z odbiorcami", "SLD", klucze201, "K", nullptr, "SW", 0);
    // The two CNST expressions are the ones with a factor other than 0: 1000 here and 100 in the
    // last.
    w.Dodaj("STALA", "Stała", "CNST", "", nullptr, nullptr, "W", 1000);
    const std::int64_t suma = w.Dodaj("SUMA", "Obroty 401 bez salda 201-K", "SUM", "", nullptr, nullptr, "W", 0);
    // Turnover first with plus, balance second with minus, as the sum's name says.
    w.Argument(suma, obroty, 1, "+");
    w.Argument(suma, saldo, 2, "-");
    w.Dodaj("APTECZKA", "Udział kosztów apteczki", "CNST", "", nullptr, nullptr, "W", 100);
}

} // namespace qel
