#pragma once
// "Słowniki czasu pracy": the holidays and days off, the week types, the
// kinds of work with their colour in the schedule grid and their payer, and
// the kinds of absence, one page each; the holidays of a chosen year are
// generated on the holiday page. The argument "A" keeps only the holidays;
// "P" shows every page with the payer of a kind of work.
#include "QelForms.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QPushButton;
class QTabWidget;

namespace qel {

class TdmSlownikiCzasuPracy;
class TQelAction;
class TQelClientDataSet;
class TQelDBAction;
class TQelDBGrid;

class TfrmSlownikiCzasuPracy : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmSlownikiCzasuPracy(QWidget* parent = nullptr);
    ~TfrmSlownikiCzasuPracy() override;
    void Install() override;
    TdmSlownikiCzasuPracy& Dane() { return *dm_; }

    // The colour chosen for a kind of work from the one shown; empty: the
    // user cancelled. The colour dialog unless set otherwise.
    std::function<std::optional<QColor>(const QColor&)> WybierzKolor;

    TQelAction* actNowaPozycja = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelDBAction* actGenerujZaRok = nullptr;

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Zbuduj();
    void ZbudujAkcje();
    TQelClientDataSet& BiezacyZbior() const;
    bool Edycja() const;
    void PokazKolor();
    void ZmienKolor();

    std::unique_ptr<TdmSlownikiCzasuPracy> dm_;
    QTabWidget* strony_ = nullptr;
    TQelDBGrid* grids_[4] = {nullptr, nullptr, nullptr, nullptr};
    QComboBox* lata_ = nullptr;
    QPushButton* generuj_ = nullptr;
    QFrame* kolor_ = nullptr;
    QWidget* platnosc_ = nullptr;
    QWidget* rodzajTygodnia_ = nullptr;
    QWidget* poczatekTygodnia_ = nullptr;
    QWidget* edycjaNieobecnosci_ = nullptr;
    QWidget* rozliczenie_ = nullptr;
    std::function<void(bool)> wiazania_;
    std::vector<int> obserwatorzy_;
    bool platnik_ = false;
};

// Registers the window's factory by its name (a factory registered before,
// as a test's, is kept).
void ZarejestrujSlownikiCzasuPracy();

} // namespace qel
