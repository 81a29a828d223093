#pragma once
// "Załączniki": the files attached to one owner record, shown by kind
// (pictures, PDF, DICOM on two pages, video), added from disk or a scanner,
// described, deleted, saved to disk and, for DICOM images, sent to a node.
#include "ObrazDicom.h"
#include "QelContentKinds.h"
#include "QelForms.h"
#include "Zalaczniki.h"

#include <QBuffer>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMediaPlayer;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;

namespace qel {

class PodgladDicom;

// The DICOM node "Wyślij" sends to: workstation settings (section "DICOM",
// keys WYSLIJHOST, WYSLIJPORT, WYSLIJAETWYWOLUJACY, WYSLIJAETWYWOLYWANY) over
// the defaults of the local node.
struct WezelWysylania {
    std::string Host = "LocalHost";
    int Port = 104;
    std::string TytulWywolujacy = "TARVEL";
    std::string TytulWywolywany = "TARVEL";
};
WezelWysylania WezelWysylaniaStanowiska(const TQelParamList* ustawienia);

class TfrmZalacznikiRozne : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmZalacznikiRozne(QWidget* parent = nullptr);
    ~TfrmZalacznikiRozne() override;

    // The documents module of the form; by default one over the program's
    // system module, a test gives its own.
    static std::function<std::unique_ptr<TdmDokumenty>()>& Dokumenty();
    // Chooses a file: the filter ("name|patterns" pairs), the filter chosen
    // first, whether for saving; "" when cancelled.
    using Wybor = std::function<std::string(const std::string& filtr, const std::string& wybrany, bool zapis)>;
    static Wybor& WyborPliku();
    // The node "Wyślij" sends to; by default the workstation's settings.
    static std::function<WezelWysylania()>& Wezel();

    void Install() override;
    void CheckClose() override;

    std::int64_t FKlucz() const { return z_ ? z_->FKlucz : 0; }
    std::int64_t FOryginal() const { return z_ ? z_->FOryginal : 0; }
    ZalacznikiRozne* Zalaczniki() const { return z_.get(); }
    const std::string& FPlikDICOM() const { return plikDicom_.Plik(); }
    const std::string& FSOPClassUID() const { return obraz_.SopClassUid(); }
    bool FDicomPDF() const { return dicomPdf_; }
    const std::string& FOstatniBlad() const { return ostatniBlad_; }

    // Shows the attachment of that LP.
    void Wybierz(int lp);
    void Pokaz();
    // Adds a file from disk as the kind of the menu item ("G" picture by
    // extension, "P", "D", "A" video by extension).
    void DodajPlik(const std::string& plik, const std::string& rodzaj);

    // The window's actions and widgets by their names, for the tests (the
    // program window's Akcja does the same); null when there is none.
    TQelAction* Akcja(const std::string& nazwa) const;
    template <class W = QWidget>
    W* Kontrolka(const std::string& nazwa) const
    {
        return findChild<W*>(QString::fromStdString(nazwa));
    }
    QMediaPlayer* Odtwarzacz() const { return player; }
    bool WideoOtwarte() const { return FVideoOpened; }

    // The viewer's data-change handler and controls, for the buttons and tests.
    void DicomZmiana();
    void UstawTrybCine(int tryb);
    int TrybCine() const { return cine_; }
    void ResetDicom();
    void Plaster(int krok);
    void NarzedzieDicom(int narzedzie);

protected:
    void ActionListQelTestForm() override;
    bool HasData() const override;
    bool CanEdit() const override;

private:
    void Wykaz();
    void UsunPlikDicom();
    void ZatrzymajWideo();
    void PokazPusta(const std::string& tekst);
    void PokazDicom();
    void PokazPdf();
    void PokazObraz(bool bitmapa);
    void PokazWideo();
    void UtworzOdtwarzacz();
    void DopasowanieObrazu();
    void DodajZMenu(const std::string& rodzaj, const char* filtr);
    void SprawdzPlik(const std::string& plik, const std::string& rodzaj);
    void Usun();
    void DoPliku();
    void Skanuj();
    void Wyslij();
    void ZapiszOpis();
    void Wynik();
    void KrokCine();

    TQelAction* actNowy = nullptr;
    TQelAction* actGrafika = nullptr;
    TQelAction* actPDF = nullptr;
    TQelAction* actDICOM = nullptr;
    TQelAction* actVideo = nullptr;
    TQelAction* actUsun = nullptr;
    TQelAction* actDoPliku = nullptr;
    TQelAction* actSkanuj = nullptr;
    TQelAction* actWyslij = nullptr;
    TQelAction* actZapisz = nullptr;
    TQelAction* actCanEdit = nullptr;

    QLabel* lbPacjent = nullptr;
    QComboBox* WykazGrafiki = nullptr;
    QLineEdit* edOpis = nullptr;
    QCheckBox* cbDopasowanie = nullptr;
    QTabWidget* pcStrony = nullptr;
    QWidget* tsPusta = nullptr;
    QWidget* tsGrafika = nullptr;
    QWidget* tsPDF = nullptr;
    QWidget* tsDICOM1 = nullptr;
    QWidget* tsDICOM2 = nullptr;
    QWidget* tsVideo = nullptr;
    QLabel* lbPusta = nullptr;
    QScrollArea* sbGrafika = nullptr;
    QLabel* imGrafika = nullptr;
    QPdfView* pdfView = nullptr;
    // "DICOM 1"
    PodgladDicom* dicom1 = nullptr;
    QWidget* pnlDicomGora = nullptr;
    QSlider* tbZoom = nullptr;
    QSlider* tbRamka = nullptr;
    QSlider* tbSzerokosc = nullptr;
    QSlider* tbPoziom = nullptr;
    QSpinBox* seObraz = nullptr;
    QSpinBox* seCine = nullptr;
    QSpinBox* seOdbicie = nullptr;
    QSpinBox* seRotacja = nullptr;
    QSpinBox* seKolumny = nullptr;
    QSpinBox* seWiersze = nullptr;
    QToolButton* btnVideo = nullptr;
    QPushButton* btnReset = nullptr;
    QPdfView* pdfDicom = nullptr;
    // "DICOM 2"
    PodgladDicom* dicom2 = nullptr;
    QComboBox* cbRozmiar = nullptr;
    QComboBox* cbKolory = nullptr;
    QLabel* lbPlaster = nullptr;
    QLabel* lbPomiar = nullptr;
    QPlainTextEdit* memAtrybuty = nullptr;
    QPushButton* btnAtrybuty = nullptr;
    QPushButton* btnPoprzedni = nullptr;
    QPushButton* btnNastepny = nullptr;
    // video
    QMediaPlayer* player = nullptr;
    QSlider* tbPozycja = nullptr;
    bool FVideoOpened = false;

    std::unique_ptr<TdmDokumenty> dokumenty_;
    std::unique_ptr<ZalacznikiRozne> z_;
    TQelOpenDataObject* FobjDaneWizyty = nullptr;
    // The working file first: it outlives the image read from it.
    UsuwanyPlikRoboczy plikDicom_;
    ObrazDicom obraz_;
    bool dicomPdf_ = false;
    std::string ostatniBlad_;
    bool budowanie_ = false;
    bool wczytany1_ = false, wczytany2_ = false;
    QPixmap grafika_;
    QPdfDocument* pdf_ = nullptr;
    QWidget* ekran_ = nullptr;
    QPdfDocument* pdfDicomDok_ = nullptr;
    QBuffer pdfDane_, pdfDicomDane_, wideoDane_;
    QTimer* cineTimer_ = nullptr;
    int cine_ = 0;
    int cineKierunek_ = 1;
    // Remembered for "reset".
    double resetSzerokosc_ = 0, resetPoziom_ = 0;
    int resetRamka_ = 0, resetOdbicie_ = 0, resetRotacja_ = 0;
};

// Registers the form and the scan dialog by name.
void ZarejestrujZalaczniki();

} // namespace qel
