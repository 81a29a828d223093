#include "dImportPrzychodni.h"

#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dCennikiSprzedazy.h"
#include "dSystem.h"

namespace qel {

TdmImportPrzychodni::TdmImportPrzychodni(TdmSystem& system) : system_(system)
{
    provider_ = system_.NewProvider();
    query_.SetProvider(provider_);
    query_.Name = "ImportPrzychodniZapytanie";
}

TdmImportPrzychodni::~TdmImportPrzychodni()
{
    ReleaseModule(system_, {&query_}, {&provider_});
}

std::int64_t TdmImportPrzychodni::Pacjent(const std::string& peselPliku, const std::string& numerPliku)
{
    const std::string pesel = CharCount(peselPliku) == 11 ? peselPliku : std::string();
    const std::string numer = UpperCase(numerPliku);
    if (pesel.empty() && numer.empty())
        throw Error("Brak/błędne dane identyfikacyjne");
    std::int64_t klucz = 0;
    if (!pesel.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Pacjenci WHERE pesel = CAST(? AS VARCHAR(250)) ORDER BY klucz",
                           {Variant(pesel)})
                    .AsInteger();
    if (klucz == 0 && !numer.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Pacjenci WHERE numer = CAST(? AS VARCHAR(250)) ORDER BY klucz",
                           {Variant(numer)})
                    .AsInteger();
    if (klucz == 0 && CharCount(numer) == 7) {
        // The number of the file is a literal: only the three leading
        // characters are free. The values of the file are cast wider than
        // the columns, so that a longer one finds nothing rather than fails.
        const Variant wzorzec("___" + EscapeLike(numer));
        const std::int64_t ile =
            FirstValue(query_, "SELECT COUNT(klucz) FROM Pacjenci WHERE numer LIKE CAST(? AS VARCHAR(250)) ESCAPE '\\'", {wzorzec})
                .AsInteger();
        if (ile > 1)
            throw Error("Niejednoznaczny identyfikator pacjenta");
        if (ile == 1)
            klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Pacjenci WHERE numer LIKE CAST(? AS VARCHAR(250)) ESCAPE '\\'", {wzorzec})
                        .AsInteger();
    }
    if (klucz == 0)
        throw Error("Brak pacjenta w systemie");
    return klucz;
}

std::int64_t TdmImportPrzychodni::Lekarz(const std::string& id, const std::string& pesel, const std::string& symbol)
{
    std::int64_t klucz = 0;
    if (!id.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Osoby WHERE numer = CAST(? AS VARCHAR(250)) ORDER BY klucz", {Variant(id)})
                    .AsInteger();
    if (klucz == 0 && !pesel.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Osoby WHERE pesel = CAST(? AS VARCHAR(250)) ORDER BY klucz", {Variant(pesel)})
                    .AsInteger();
    if (klucz == 0 && !symbol.empty())
        klucz = FirstValue(query_, "SELECT FIRST 1 klucz FROM Osoby WHERE symbol = CAST(? AS VARCHAR(250)) ORDER BY klucz",
                           {Variant(symbol)})
                    .AsInteger();
    return klucz;
}

std::string OpisRekorduPrzychodni(const std::string& nazwisko, const std::string& imie, const std::string& pesel,
                                  const std::string& numer, const std::string& data)
{
    std::string opis = nazwisko + " " + imie;
    if (!pesel.empty())
        opis += " (Pesel : " + pesel + ")";
    else if (!numer.empty())
        opis += " (Numer : " + numer + ")";
    return opis + data;
}

} // namespace qel
