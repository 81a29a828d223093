#pragma once
// The import of the NFZ dictionary of special settlement codes: the file read
// node by node (memory stays bounded whatever its size), the tree walked by
// position (code, period, coefficient, range), active codes only. The codes
// and coefficients are replaced inside the caller's transaction; the age
// ranges, which the file never has, and the indicator ranges a user typed
// for a coefficient the file leaves without a range are kept for every
// (code, number) that comes back. Any error ends the import and the caller's
// rollback keeps the tables as they were.
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TdmSwiadczeniaPacjenta;

// The list of codes in the import window: every code by KOD; the current
// code's coefficients by LP, the import's columns read-only and the ranges
// a user types editable; the typed ranges stored (inside the caller's
// transaction).
void OtworzWykazKodow(TdmSwiadczeniaPacjenta& sw);
void OtworzWspolczynnikiKodu(TdmSwiadczeniaPacjenta& sw, const std::string& kod);
void ZapiszWspolczynniki(TdmSwiadczeniaPacjenta& sw);

class TImportKodSpecRozl {
public:
    explicit TImportKodSpecRozl(TdmSwiadczeniaPacjenta& swiadczenia) : sw_(swiadczenia) {}

    // The counter after each stored coefficient; the cancel check before each
    // code (true: the import ends with qel::SilentAbort).
    std::function<void(std::int64_t)> OnLicznik;
    std::function<bool()> Przerwano;

    // Must run inside a transaction. Errors: "Błąd pliku XML w wierszu N :
    // ..." for a file that does not read (a DTD or an entity included),
    // "Plik nie zawiera słownika kodów specjalnego rozliczenia" for another
    // root, "Wiersz N: ..." naming the element for a row that cannot be
    // stored (a period outside a code's "kod", a coefficient that is not a
    // number).
    void Importuj(const std::string& path);
    std::int64_t Licznik() const { return licznik_; }

private:
    TdmSwiadczeniaPacjenta& sw_;
    std::int64_t licznik_ = 0;
};

} // namespace qel
