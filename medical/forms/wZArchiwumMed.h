#pragma once
// Brings archived stays back into the working database: the years, the
// patient or the whole installation, each stay in a transaction of its own
// (one stay's failure keeps those restored before it), counters of stays
// read, restored and skipped, and for the administrator the removal of the
// restored stays from the archive.
#include "QelForms.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;

namespace qel {

class TdmArchiwum;

class TwrkZArchiwumMed : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkZArchiwumMed(QWidget* parent = nullptr);
    ~TwrkZArchiwumMed() override;

    // The archive's address; empty: the firm's [Firma] BazaArchiwum.
    std::string AdresArchiwum;

    void Install() override;
    TdmArchiwum* Archiwum() const { return archiwum_.get(); }

    QComboBox* cbOdRoku = nullptr;
    QComboBox* cbDoRoku = nullptr;
    QLabel* lblAdres = nullptr;
    QLabel* lblDotyczy = nullptr;
    QCheckBox* chkUsun = nullptr;
    QLabel* lblOdczytano = nullptr;
    QLabel* lblPrzywrocono = nullptr;
    QLabel* lblPominieto = nullptr;

    int Odczytano() const { return odczytano_; }
    int Przywrocono() const { return przywrocono_; }
    int Pominieto() const { return pominieto_; }

protected:
    void ExecuteDBWork() override;
    void ActionListQelTestForm() override;

private:
    void Liczniki();

    std::unique_ptr<TdmArchiwum> archiwum_;
    bool saDane_ = false;
    int odczytano_ = 0, przywrocono_ = 0, pominieto_ = 0;
};

} // namespace qel
