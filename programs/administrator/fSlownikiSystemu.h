#pragma once
// "Pozostałe słowniki medyczne" and "Słowniki różne": the code lists kept in
// the system data row, one grid per list edited in place (Insert or Down
// below the last row appends, Ctrl+Delete deletes), stored by "Zapisz";
// opened only under the exclusive "SYSTEM=1" lock.
#include "QelForms.h"
#include "dSlownikiSystemu.h"

#include <memory>

class QComboBox;
class QTabWidget;

namespace qel {

class TQelDBGrid;
class TQelProgram;

class TfrmSlownikiSystemu : public TqelEditForm {
    Q_OBJECT
public:
    TfrmSlownikiSystemu(const char* nazwa, const QString& tytul, const std::vector<SlownikSystemu>& uklad,
                        QWidget* parent = nullptr);
    ~TfrmSlownikiSystemu() override;
    void Install() override;
    void CheckClose() override;
    QTabWidget* Zakladki() const { return tabs_; }

protected:
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Zapisz();
    void Anuluj();
    void KontaDomyslne();

    std::unique_ptr<TdmSlownikiSystemu> dm_;
    QTabWidget* tabs_ = nullptr;
    std::vector<std::pair<TQelDBGrid*, const SlownikSystemu*>> siatki_;
    QComboBox* domyslne_ = nullptr;
    bool wypelnianie_ = false;
};

class TfrmSlownikiMedyczneRozne : public TfrmSlownikiSystemu {
    Q_OBJECT
public:
    explicit TfrmSlownikiMedyczneRozne(QWidget* parent = nullptr);
};

class TfrmSlownikiRozne : public TfrmSlownikiSystemu {
    Q_OBJECT
public:
    explicit TfrmSlownikiRozne(QWidget* parent = nullptr);
    void Install() override;
};

void OtworzSlownikiMedyczneRozne(TQelProgram& program);
// wariant 0: every tab; 1: without "Grupy towarowe"; 2: without "Banki" and
// "Grupy firm", starting on "Jednostki miary".
void OtworzSlownikiRozne(TQelProgram& program, int wariant = 0);
void ZarejestrujSlownikiSystemu();

} // namespace qel
