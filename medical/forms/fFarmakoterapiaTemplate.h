#pragma once
// The template of the drug administration forms: the administrations of the
// patient (medical-record rows) and the drug-kit items issued for them, the
// list conditions, the header, the item editor, the package-code field and
// the kit's status. The work is done by the drug administration object;
// the form shows its lists and states.
#include "Farmakoterapia.h"
#include "tmpDokumentyMagazynowe.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;

namespace qel {

class TQelDBEdit;
class TQelDBGrid;
class TobjFinanse;

class TfrmFarmakoterapiaTemplate : public TfrmDokumentyMagazynoweTemplate {
    Q_OBJECT
public:
    explicit TfrmFarmakoterapiaTemplate(QWidget* parent = nullptr);
    ~TfrmFarmakoterapiaTemplate() override;

    void Install() override;
    Farmakoterapia* Dane() const { return dane_.get(); }
    void SetMagazyn(std::int64_t value) override;
    bool EdycjaWModule() const override;

    // Enter in the package-code field.
    void KodWpisany();
    // The kit's status line as shown.
    QString TekstStatusu() const;

    TQelAction* actPharmindex = nullptr;

protected:
    // The operating-room variant works on the operation record.
    virtual bool Operacji() const { return false; }
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Uruchom(const std::function<void()>& praca);

    QWidget* pnlFiltr = nullptr;
    QRadioButton* rbBiezaca = nullptr;
    QRadioButton* rbWszystko = nullptr;
    QRadioButton* rbZaOkres = nullptr;
    QDateEdit* dtOd = nullptr;
    QDateEdit* dtDo = nullptr;
    QCheckBox* cbTylkoBiezacy = nullptr;
    TQelDBGrid* grPodania = nullptr;
    TQelDBGrid* grPozycje = nullptr;
    QWidget* pnlNaglowek = nullptr;
    QWidget* pnlDaneNaglowka = nullptr;
    QWidget* pnlApteczka = nullptr;
    TQelDBEdit* edKoszt = nullptr;
    TQelDBEdit* edApteczka = nullptr;
    QToolButton* btnApteczka = nullptr;
    QToolButton* btnApteczkaCzysc = nullptr;
    QWidget* pnlPozycja = nullptr;
    TQelDBEdit* edLek = nullptr;
    QToolButton* btnLek = nullptr;
    QLineEdit* edKod = nullptr;
    QLabel* lblStatus = nullptr;

private:
    void Warunki();
    std::unique_ptr<Farmakoterapia> dane_;
    std::vector<FieldSubscription> subskrypcje_;
    int obserwatorPodan_ = -1, obserwatorPozycji_ = -1;
};

} // namespace qel
