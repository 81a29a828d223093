#pragma once
// What the archive's two wizards (the transfer and the restore) share: the
// runner that leaves each stay's transactions to the archive module, the
// year lists, the module made at the first installation and the archive's
// connection.
#include "QelTransactionRunner.h"

#include <memory>
#include <string>

class QComboBox;

namespace qel {

class TdmArchiwum;

// Whole statements of one stay's transaction: the form's own runner starts none.
class BezTransakcjiArchiwum : public TransactionRunner {
public:
    void Begin() override {}
    void Commit() override {}
    void Rollback() override {}
};

int BiezacyRokArchiwum();
// Twenty years back and the current one in both lists.
void LataArchiwum(QComboBox* odRoku, QComboBox* doRoku);
// The module over the session for the address (empty: the firm's
// [Firma] BazaArchiwum, written back); both years set to the later of the
// program's started year and the current year minus 2.
std::unique_ptr<TdmArchiwum> ModulArchiwum(std::string& adres, QComboBox* odRoku, QComboBox* doRoku);
// Connects the archive with the main login; on a server the user's password
// is asked and wiped at once (the program does not keep it). False when the
// archive cannot be reached, with kBrakDostepuDoArchiwum shown when asked.
bool PolaczArchiwum(TdmArchiwum& archiwum, bool komunikat);

} // namespace qel
