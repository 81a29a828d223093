#pragma once
// "Import danych o wizytach w dozodorach": visits already made in an office,
// from a foreign system, each a new stay and its visit numbered in the
// office's book. Patients and doctors must already be in the registers.
#include "tmpQelImportForm.h"

#include <memory>

#include "oDaneWizyty.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;

namespace qel {

class TQelDBAction;

// What the clinic activity imports share on their forms: a unit chosen
// through the organisational-unit look-up opened on its group (a read-only
// field with the unit's name and "..." beside it), on the grid's row `row`
// (-1: a row of its own below the file's options, handed back) from column
// `column`; `wybrany` takes the chosen unit's key and gives the name to
// show (a cancelled look-up changes nothing); the visit context of the
// running program with the user's person; and a check run after the start
// question, before the transaction.
QLineEdit* DodajWyborZakladu(QWidget* form, const QString& caption, const std::string& grupa,
                             std::function<std::string(std::int64_t)> wybrany, int* row = nullptr, int column = 0);
KontekstWizyty KontekstImportu(std::int64_t& osoba);
void SprawdzajPrzedTransakcja(TQelDBAction* action, std::function<void()> check);

class TdmImportWizyt;

class TimpRuchPrzychodni : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpRuchPrzychodni(QWidget* parent = nullptr);
    ~TimpRuchPrzychodni() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    bool CheckSchema() override;
    void ExecuteDBWork() override;

private:
    std::unique_ptr<TdmImportWizyt> dm_;
    QLineEdit* edDozodor_ = nullptr;
    QLineEdit* edLekarz_ = nullptr;
};

void ZarejestrujImportRuchuPrzychodni();

} // namespace qel
