/*
 * Walks a dataset record by record, hands every record that reads well to a callback and counts
 * what was read and stored, both counters starting at zero on each run. A separate helper deletes
 * the input file afterwards if the mapping asks for it.
 */
#include "QelImportRun.h"

#include "QelErrors.h"
#include "QelTextDataSet.h"

#include <filesystem>

namespace qel {

void TQelImportRun::ClearResults()
{
    odczytano_ = 0;
    zapisano_ = 0;
}

void TQelImportRun::PlusOdczytano()
{
    ++odczytano_;
    if (OnOdczytano) OnOdczytano(odczytano_);
}

void TQelImportRun::PlusZapisano()
{
    ++zapisano_;
    // With a step of 10 the text goes out at 1, 10 and 20; the test before the modulo keeps a step
    // of 0 from dividing by zero.
    if (OnZapisano && (zapisano_ == 1 || (SkokZapisano > 0 && zapisano_ % SkokZapisano == 0)))
        OnZapisano(ZapisanoText());
}

std::string TQelImportRun::ZapisanoText() const { return TekstZapisano + " : " + std::to_string(zapisano_); }

void TQelImportRun::Run(TQelClientDataSet& input, const std::function<bool(TQelClientDataSet&)>& record)
{
    ClearResults();
    const auto* text = dynamic_cast<const TQelTextDataSet*>(&input);
    int number = 0;
    for (input.First(); !input.Eof(); input.Next()) {
        // Stands outside the try, so the abort ends the walk instead of becoming a remark.
        if (Cancelled && Cancelled()) throw SilentAbort();
        ++number;
        PlusOdczytano();
        bool stored = false;
        try {
            if (text) {
                const std::string problem = text->ProblemRekordu();
                if (!problem.empty()) throw Error(problem);
            }
            stored = record(input);
        } catch (const Error& e) {
            if (OnRemark) OnRemark("Rekord " + std::to_string(number) + ": " + e.what());
            continue;
        }
        if (stored) PlusZapisano();
    }
}

bool QelUsunPlikPoOdczycie(const std::string& file, const TQelImportMapping& mapping)
{
    if (!mapping.UsuwaniePoOdczycie()) return false;
    // With an error code, a file system failure gives false instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    return std::filesystem::remove(file, ec);
}

} // namespace qel
