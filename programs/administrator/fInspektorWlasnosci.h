#pragma once
// "Własności": the floating tool window of the form designer that edits the
// position, size and binding of the control selected on the layout page.
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qel {

class TProjektFormatki;

class TfrmInspektorWlasnosci : public QWidget {
    Q_OBJECT
public:
    TfrmInspektorWlasnosci(TProjektFormatki& projekt, QWidget* parent);

    // With a control: shows the parts that fit its kind, reads it and shows
    // the window; with none: clears the header and closes.
    void SetControl(QWidget* control);
    QWidget* Control() const { return control_; }
    // The control's properties read again (after a move on the page).
    void Odswiez();

    // "Usuń" and the Delete key here.
    std::function<void()> GdyUsun;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Czytaj();
    void ZmianaPolozenia();
    void WyborPola();

    TProjektFormatki& projekt_;
    QPointer<QWidget> control_;
    bool czytanie_ = false;
    QLabel* naglowek_ = nullptr;
    QComboBox* pole_ = nullptr;
    QLabel* etPole_ = nullptr;
    QLineEdit* tekst_ = nullptr;
    QLabel* etTekst_ = nullptr;
    QSpinBox *gora_ = nullptr, *lewo_ = nullptr, *wysokosc_ = nullptr, *szerokosc_ = nullptr, *kolumny_ = nullptr;
    QLabel* etKolumny_ = nullptr;
    QCheckBox* autoSize_ = nullptr;
    QGroupBox* wyrownanie_ = nullptr;
    QRadioButton *doLewej_ = nullptr, *centralnie_ = nullptr, *doPrawej_ = nullptr;
    QGroupBox* opisWskaznika_ = nullptr;
    QRadioButton *zLewej_ = nullptr, *zPrawej_ = nullptr;
};

} // namespace qel
