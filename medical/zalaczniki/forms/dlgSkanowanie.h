#pragma once
// "Skanowanie dokumentów": pages read from a scanner become working files
// of the chosen format, listed one a line as "number=file"; both closing
// ways hand the list back to the caller's documents module, and to an
// opener by name as the properties "WykazPlikow" (one file a line) and
// "FormatSkanu" (their content kind).
#include "QelForms.h"
#include "Skaner.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QScrollArea;

namespace qel {

class TdmDokumenty;

class TdlgSkanowanie : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgSkanowanie(QWidget* parent = nullptr);
    ~TdlgSkanowanie() override;

    // Runs the dialog for the caller's module; true for "Zapamiętaj".
    static bool Wykonaj(TdmDokumenty& dokumenty, QWidget* master);

    void Install() override;
    void accept() override;
    void reject() override;

    TQelAction* acnSkanuj = nullptr;
    TQelAction* acnPrzerwij = nullptr;
    QComboBox* cbZrodla = nullptr;
    QButtonGroup* rgFormat = nullptr;
    QListWidget* Wykaz = nullptr;
    QLabel* imStrona = nullptr;
    QCheckBox* cbDopasowanie = nullptr;
    QLabel* lbUwaga = nullptr;

    bool FWorking() const { return working_; }
    bool FScanCompleted() const { return scanCompleted_; }
    const std::string& FPlik() const { return plik_; }
    // The page lines, "number=file".
    std::vector<std::string> Linie() const;
    // Format of the radio group: 0 BMP, 1 JPEG, 2 PNG, 3 TIFF.
    void UstawFormat(int indeks);

private:
    void Skanuj();
    void Przerwij();
    void Strona(StronaSkanu strona);
    void Koniec(const std::string& blad);
    void PokazStrone(int wiersz);
    void OddajWykaz();
    void Stany();

    TdmDokumenty* FdmDokumenty = nullptr;
    std::unique_ptr<Skaner> skaner_;
    std::thread watek_;
    std::atomic<bool> przerwij_{false};
    bool working_ = false;
    bool scanCompleted_ = false;
    bool odbieranie_ = false;
    int sourceIndex_ = -1;
    std::string plik_;
    std::string format_ = "B";
};

} // namespace qel
