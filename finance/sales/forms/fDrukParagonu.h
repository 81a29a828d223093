#pragma once
// "Drukowanie paragonu": the small modal window that shows the progress of
// one fiscal receipt. The sales invoice form opens it with itself in the
// parameter object; on its first activation the window asks that form to
// print and shows each step it reports. Whatever happens, it ends with
// "Drukowanie zakończone" and the OK button that closes it.
#include "QelForms.h"
#include "QelOpenData.h"

#include <string>

class QLabel;
class QPushButton;

namespace qel {

class TfrmDrukParagonu;

// The form a receipt is printed for: it prints and reports each step
// through the window's Komunikat.
class DrukujacyParagon : public QelObject {
public:
    virtual void DrukParagonu(TfrmDrukParagonu& AForm) = 0;
};

class TfrmDrukParagonu : public TqelForm {
    Q_OBJECT
public:
    // The name the printing form has in the parameter object.
    static constexpr const char* kFaktury = "Faktury";

    explicit TfrmDrukParagonu(QWidget* parent = nullptr);
    ~TfrmDrukParagonu() override;

    // Takes the printing form from the parameter object; any other object
    // (or none) raises std::bad_cast.
    void Install() override;
    // The current step, painted at once.
    void Komunikat(const std::string& S);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The printing, on the first activation only.
    void FormActivate();

    QLabel* LNapis = nullptr;
    QLabel* LOpis = nullptr;
    QPushButton* btnKoniec = nullptr;
    DrukujacyParagon* FFaktury = nullptr;
    bool FAktywowano = false;
    bool FDrukowanie = false;
};

} // namespace qel
