#pragma once
// What the sales and purchase statements prepare beside their layouts: the
// summing levels and their checks, the registers of a kind and years, the
// document sums over up to three levels with the levels' descriptions, the
// period text and the drill-down tag of a document. Every value reaches the
// statements bound.
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelDataSumDataSet;
class TQelParamList;

struct PoziomSumowania {
    std::string Klucz, Opis;
};
// The eleven levels of the document sums ("Firma" "Firmy" ... "TypPlatnosci"
// "Sposób płatności") and the four of the product sums.
const std::vector<PoziomSumowania>& PoziomyDokumentow();
const std::vector<PoziomSumowania>& PoziomyProduktow();

// The third level is required ("Brak opisu danych podstawowych"); the third
// equal to the first or second, or the first two equal and set, is refused
// ("Opisy poziomów sumowania nie mogą się powtarzać"); qel::Error.
void SprawdzPoziomySumowania(const std::string& p1, const std::string& p2, const std::string& p3);

// The document type of a kind: 0 "Faktury" "F", 1 "Zakupy" "Z", 2
// "Rejestry ogólne" "R".
std::string TypRodzajuZestawienia(int rodzaj);

// Lines "key=name" of the definitions of the type with a year between the
// two, by name and year descending, each key once with the name of its
// first row; a fixed register (above 0) missing from them is added as
// "key=???".
std::vector<std::string> RejestryZestawienia(const std::string& typ, int rokOd, int rokDo, std::int64_t staly,
                                             TQelClientDataSet* Query = nullptr);

// The text of a chosen firm ('F', its name), patient ('P', surname and first
// name) or unit ('Z', its name); empty for a key of 0 or less or one not
// found.
std::string OpisWyboruZestawienia(char rodzaj, std::int64_t klucz, TQelClientDataSet* Query = nullptr);

// A preview object's tag "document;definition;type;year;month"; nullopt when
// it is not one.
struct ZnacznikDokumentu {
    std::int64_t Dokument = 0, Definicja = 0;
    std::string Typ;
    int Rok = 0, Miesiac = 0;
};
std::optional<ZnacznikDokumentu> CzytajZnacznikDokumentu(const std::string& tag);

// "od  -  do" in the display format.
std::string OkresZestawienia(TDateTime od, TDateTime do_, const std::string& format);

// The document sums: the sum dataset made anew with Poziom1..3 and the
// list's group and sum columns, grouped by the set levels, the sums of the
// statement's pairs and the rows counted in IloscPozycji; each new group's
// levels described from its first row ("..." for an empty description).
// Parametry: the entity's "GrupyFirm", "RozliczenieVAT", "TypyPlatnosci".
// postep: every 50 rows read; true stops the summing.
void SumujDokumenty(TQelClientDataSet& wykaz, TQelDataSumDataSet& sumy, const std::string& p1,
                    const std::string& p2, const std::string& p3, const TQelParamList* parametry,
                    const std::function<bool(int odczytano)>& postep = {}, TQelClientDataSet* Query = nullptr);

// The product sums: the sum dataset made anew with Poziom1..3, the level
// columns, Wartosc and the count "ilosc", grouped by the set levels; each
// level takes the value of the list column the level names ("..." when
// empty).
void SumujProdukty(TQelClientDataSet& wykaz, TQelDataSumDataSet& sumy, const std::string& p1,
                   const std::string& p2, const std::string& p3, const std::function<bool(int odczytano)>& postep = {});

} // namespace qel
