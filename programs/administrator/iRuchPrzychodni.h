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

class QComboBox;
class QLineEdit;

namespace qel {

class TQelDBAction;

// What the clinic activity imports share on their forms: the "Dozodor
// lekarski" choice on a row of its own below the file's options (its grid
// and row handed back for more fields), filled with the offices, an empty
// choice first; the visit context of the running program with the user's
// person; and a check run after the start question, before the transaction.
QComboBox* DodajWyborDozodoru(QWidget* form, int* row = nullptr);
void WypelnijDozodory(QComboBox* combo, const std::vector<std::pair<std::int64_t, std::string>>& dozodory);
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
    void WybranyDozodor();

    std::unique_ptr<TdmImportWizyt> dm_;
    QComboBox* cbDozodor_ = nullptr;
    QLineEdit* edLekarz_ = nullptr;
};

void ZarejestrujImportRuchuPrzychodni();

} // namespace qel
