#pragma once
// The NFZ dictionary imports on the register-import frame: the EU insurance
// institutions, the medical devices and the special settlement codes with
// the list of codes whose indicator and age ranges a user types in. Each run
// is one transaction; the wizards need the imports' right
// (ADMINISTRACYJNE.IMPORTYROZNE) also when opened by name.
#include "wImportRejestru.h"

#include <memory>

class QPushButton;

namespace qel {

class TdmKodyTerytorialne;
class TdmBrokerWyrMed;
class TdmSwiadczeniaPacjenta;
class TQelDBGrid;

class TwrkImportUbezpUE : public TwrkImportRejestru {
    Q_OBJECT
public:
    explicit TwrkImportUbezpUE(QWidget* parent = nullptr);
    ~TwrkImportUbezpUE() override;
    void Install() override;

protected:
    void ExecuteDBWork() override;

private:
    std::unique_ptr<TdmKodyTerytorialne> dm_;
};

class TwrkImportWyrMed : public TwrkImportRejestru {
    Q_OBJECT
public:
    explicit TwrkImportWyrMed(QWidget* parent = nullptr);
    ~TwrkImportWyrMed() override;
    void Install() override;

protected:
    void ExecuteDBWork() override;
    void RefreshCounter() override {}

private:
    std::unique_ptr<TdmBrokerWyrMed> dm_;
};

class TwrkImportKodSpecRozl : public TwrkImportRejestru {
    Q_OBJECT
public:
    explicit TwrkImportKodSpecRozl(QWidget* parent = nullptr);
    ~TwrkImportKodSpecRozl() override;
    void Install() override;

protected:
    void ExecuteDBWork() override;
    void RefreshCounter() override {}
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OtworzWykaz();
    void BiezacyKod();
    void ZapiszZakresy();

    std::unique_ptr<TdmSwiadczeniaPacjenta> dm_;
    TQelDBGrid* grdKody_ = nullptr;
    TQelDBGrid* grdWsp_ = nullptr;
    QPushButton* btnOtworz_ = nullptr;
    bool praca_ = false;
};

void ZarejestrujImportySlownikowNFZ();

} // namespace qel
