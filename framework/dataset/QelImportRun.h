#pragma once
// The walk of an import over its input: the counters "Odczytano" and
// "Zapisano", the remark of each rejected record and the cancel check before
// every record. The import form runs it inside its one database transaction:
// a cancel (qel::SilentAbort) or any error escaping a record rolls the whole
// run back; a qel::Error raised for one record only rejects that record.
#include "QelClientDataSet.h"
#include "QelImportMapping.h"

#include <functional>
#include <string>

namespace qel {

class TQelImportRun {
public:
    // "Przerwij" confirmed: checked before each record.
    std::function<bool()> Cancelled;
    // One remark line of the page "Błędy i uwagi".
    std::function<void(const std::string&)> OnRemark;
    // The work form's counter step, per record read.
    std::function<void(int odczytano)> OnOdczytano;
    // "Zapisano : N" on the first stored record and every SkokZapisano-th.
    std::function<void(const std::string&)> OnZapisano;
    int SkokZapisano = 10;
    std::string TekstZapisano = "Zapisano";

    int Odczytano() const { return odczytano_; }
    int Zapisano() const { return zapisano_; }
    void ClearResults();
    void PlusOdczytano();
    void PlusZapisano();
    // The last counter text, "Zapisano : N".
    std::string ZapisanoText() const;

    // Walks `input` from its first record (through its filter). `record`
    // imports the current record and tells whether it stored it; a
    // qel::Error it raises becomes the remark "Rekord N: " + message. A
    // record of a text file with a line not in its code page is that remark
    // at once (TQelTextDataSet::ProblemRekordu): `record` never sees it.
    void Run(TQelClientDataSet& input, const std::function<bool(TQelClientDataSet&)>& record);

private:
    int odczytano_ = 0;
    int zapisano_ = 0;
};

// After a committed run: the input file is removed when the schema's option
// "Usuwaj plik po odczycie" is set; true when it was removed.
bool QelUsunPlikPoOdczycie(const std::string& file, const TQelImportMapping& mapping);

} // namespace qel
