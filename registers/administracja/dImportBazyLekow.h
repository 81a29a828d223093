#pragma once
// The import of the drug lists into Bazyl_kody and Bazyl_producenci: the
// Bazyl basic list and its producers, the Kamsoft BLOZ list and the
// ministry's list of refunded drugs. Each kind has its fixed columns, found
// by the file's column names (or captions of a file with a header line).
// The walk runs in the caller's one transaction: a cancelled or failed run
// is rolled back whole, every kind.
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmBazyLekow;
class TQelClientDataSet;

enum class RodzajBazyLekow { BazylPodstawowa = 0, BazylProducenci = 1, KamsoftBloz = 2, MzRefundacja = 3 };

// "Bazyl - podstawowa", "Bazyl - producenci", "Kamsoft (BLOZ)", "MZ -
// refundacja", in the order of the enumeration.
const std::vector<std::string>& RodzajeBazyLekow();
// The ","-separated columns the kind needs.
std::string KolumnyBazyLekow(RodzajBazyLekow rodzaj);
// "Brak pola -> " + name for each column of the kind the input lacks.
std::vector<std::string> BrakujacePolaBazyLekow(TQelClientDataSet& input, RodzajBazyLekow rodzaj);

class TImportBazyLekow {
public:
    TImportBazyLekow(TdmBazyLekow& bazy, RodzajBazyLekow rodzaj) : bazy_(bazy), rodzaj_(rodzaj) {}

    using Rekordu = std::function<bool(TQelClientDataSet&)>;
    // The whole import inside the caller's transaction: Poczatek, the walk
    // (the import form's, or TQelImportRun::Run) calling Rekord for each
    // record, and Koniec when the walk ends without a cancel.
    void Importuj(const std::function<void(const Rekordu&)>& przebieg);

    // Before the walk: the kind's rows marked unconfirmed ("T"), or the
    // ministry's list deleted.
    void Poczatek();
    // The input's current record; false when it was not stored. A record
    // without its code raises "Brak kodu leku" (or "Brak kodu producenta"),
    // any other error "<code> -> <message>".
    bool Rekord(TQelClientDataSet& input);
    // After a complete walk: the rows left unconfirmed are deleted.
    void Koniec();

private:
    void Bazyl(TQelClientDataSet& input, const std::string& kod);
    void Producent(TQelClientDataSet& input, const std::string& kod);
    void Bloz(TQelClientDataSet& input, const std::string& kod);
    void Refundacja(TQelClientDataSet& input, const std::string& kod);

    TdmBazyLekow& bazy_;
    RodzajBazyLekow rodzaj_;
};

} // namespace qel
