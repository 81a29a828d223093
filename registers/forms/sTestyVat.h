#pragma once
// The check histories of a firm: VAT-status checks (TskTestyVat) and
// white-list checks (TskTestyKont, with the current row's data shown under
// the grid); both print their rows. The bank-account dialog of a white-list
// answer (TdlgKontaBankowe).
#include "RegisterForms.h"
#include "dFirmy.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;

namespace qel {

class TskTestyVat : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskTestyVat(QWidget* parent = nullptr);
    ~TskTestyVat() override;
    // Arguments: 0 firm key, 1 firm name and address.
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->Testy : nullptr; }
    TQelAction* actDrukuj = nullptr;
    // The printout's lines as printed (pieces of the rows), then the printing.
    virtual std::vector<std::string> LinieWydruku();
    void Drukuj(QPrinter& printer);

protected:
    TskTestyVat(bool konta, QWidget* parent);
    std::unique_ptr<TdmFirmy> own_;
    TdmFirmy* dm_ = nullptr;
    bool konta_ = false;
    QString caption_;
};

class TskTestyKont : public TskTestyVat {
    Q_OBJECT
public:
    explicit TskTestyKont(QWidget* parent = nullptr);
    // The module whose reader parses the rows (the caller's); without it
    // the form uses its own.
    void SetFirmy(TdmFirmy* firmy) { external_ = firmy; }
    void Install() override;
    std::vector<std::string> LinieWydruku() override;
    void PokazBiezacy();
    TQelAction* actKomunikat = nullptr;

    QLabel* lbKonto = nullptr;
    QLineEdit* edNazwa = nullptr;
    QLineEdit* edNIP = nullptr;
    QLineEdit* edRegon = nullptr;
    QLineEdit* edKRS = nullptr;
    QLineEdit* edStatusVat = nullptr;
    QPlainTextEdit* meReprezentanci = nullptr;
    QPlainTextEdit* meKonta = nullptr;

private:
    TdmFirmy* external_ = nullptr;
};

// On the dialog template: its OK stores what the boxes ask for (a refusal
// keeps the dialog open with its message).
class TdlgKontaBankowe : public TdlgDialogs {
    Q_OBJECT
public:
    // The data of the module's last white-list answer as of the date text.
    TdlgKontaBankowe(TdmFirmy& firmy, const std::string& data, QWidget* parent = nullptr);
    QCheckBox* cbWykaz = nullptr;      // "Zapamiętaj wykaz kont"
    QCheckBox* cbWskazane = nullptr;   // "Zapamiętaj wskazane konto"
    QListWidget* lbKonta = nullptr;
    QLineEdit* edNazwa = nullptr;
    QPlainTextEdit* meReprezentanci = nullptr;

private:
    void Zapamietaj();
    TdmFirmy& firmy_;
};

// The firm's white-list data as of the date ("dd-mm-yyyy" in the caption),
// then the dialog.
void PodatnikNIP(TdmFirmy& firmy, TDateTime data, QWidget* parent = nullptr);

} // namespace qel
