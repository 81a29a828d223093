#pragma once
// Look-ups of the drug registers: a drug of the KSBLOZ or BAZYL register
// ("Wybór produktu z bazy leków"), a medicinal product of the CSIOZ
// register and a drug of the ministry's list of reimbursed drugs. Each
// searches by name only, and hands its dataset, positioned on the chosen
// row, to the caller's result handler.
#include "QelDBGrid.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "dBazyLekow.h"

#include <memory>

class QHBoxLayout;
class QLineEdit;

namespace qel {

class TQelDBGrid;
class TQelRadioGroup;

// What the three share: their own drug-register module and conditions, the
// name edit "w &Nazwie" and the list with the value of a cell as its hint.
class TskRejestrLekow : public TqelSeekForm {
    Q_OBJECT
public:
    TskRejestrLekow(const char* name, const QString& caption, QWidget* parent);
    ~TskRejestrLekow() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &Zbior(*dm_) : nullptr; }
    TdmBazyLekow* Module() const { return dm_.get(); }
    TQelOpenDataObject& Warunki() { return warunki_; }
    TQelDBGrid* DataGrid() const { return dataGrid_; }

    QLineEdit* Nazwa = nullptr;

protected:
    // The list of the form and its search by the conditions.
    virtual TQelClientDataSet& Zbior(TdmBazyLekow& dm) const = 0;
    virtual void Otworz(TdmBazyLekow& dm) = 0;
    // The fixed conditions, set on the first install.
    virtual void WarunkiStale() {}
    virtual std::vector<TQelGridColumn> Kolumny() const = 0;
    // Searches again with the conditions as they are now (the name last
    // entered), reporting its failure.
    void Odswiez();
    QHBoxLayout* Gora() const { return gora_; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Szukaj();

    std::unique_ptr<TdmBazyLekow> dm_;
    TQelOpenDataObject warunki_;
    TQelDBGrid* dataGrid_ = nullptr;
    QHBoxLayout* gora_ = nullptr;
};

class TskBazaLekow : public TskRejestrLekow {
    Q_OBJECT
public:
    explicit TskBazaLekow(QWidget* parent = nullptr);
    // Argument 0: the default drug database ("TypBazyLekow"): 0 opens on
    // "BAZYL", any other on "KSBLOZ".
    void Install() override;

    TQelRadioGroup* RodzajBazy = nullptr;

protected:
    TQelClientDataSet& Zbior(TdmBazyLekow& dm) const override { return dm.WykazLekow; }
    void Otworz(TdmBazyLekow& dm) override;
    std::vector<TQelGridColumn> Kolumny() const override;
};

class TskProduktyLecznicze : public TskRejestrLekow {
    Q_OBJECT
public:
    explicit TskProduktyLecznicze(QWidget* parent = nullptr);

protected:
    TQelClientDataSet& Zbior(TdmBazyLekow& dm) const override { return dm.ProdLecz; }
    void Otworz(TdmBazyLekow& dm) override;
    void WarunkiStale() override;
    std::vector<TQelGridColumn> Kolumny() const override;
};

class TskMZRefundacja : public TskRejestrLekow {
    Q_OBJECT
public:
    explicit TskMZRefundacja(QWidget* parent = nullptr);

protected:
    TQelClientDataSet& Zbior(TdmBazyLekow& dm) const override { return dm.WykazLekow; }
    void Otworz(TdmBazyLekow& dm) override;
    void WarunkiStale() override;
    std::vector<TQelGridColumn> Kolumny() const override;
};

} // namespace qel
