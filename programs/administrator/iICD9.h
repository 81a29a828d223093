#pragma once
// "Import wykazu procedur ICD-9": the NFZ dictionary file chosen, its version
// shown, and the import into the procedures with its counters.
#include "QelForms.h"

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace qel {

class TdmProcedury;

class TimpICD9 : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TimpICD9(QWidget* parent = nullptr);
    ~TimpICD9() override;
    void Install() override;

    // The dictionary file chosen by the user (empty: cancelled).
    static std::function<std::string()>& WybierzPlik();
    // The module written into: the opener's (parameter object "dmProcedury")
    // or one of the dialog's own.
    TdmProcedury* FdmProcedury = nullptr;

private:
    void Plik();
    void Importuj();
    void Stany();

    std::unique_ptr<TdmProcedury> wlasny_;
    QLineEdit* plik_ = nullptr;
    QLineEdit* wersja_ = nullptr;
    QCheckBox* tylkoNowe_ = nullptr;
    QLabel* odczytano_ = nullptr;
    QLabel* zapisano_ = nullptr;
    int wersjaPliku_ = 0;
    bool pracuje_ = false;
};

void ZarejestrujImportICD9();

} // namespace qel
