#pragma once
// "Import kodów terytorialnych GUS": the TERC catalogue file chosen and
// imported into the counties and communes, with the running counters and
// "Przerwij", which rolls the whole import back.
#include "QelForms.h"

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qel {

class TdlgKodyTerytorialne : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgKodyTerytorialne(QWidget* parent = nullptr);

    // The catalogue file chosen by the user (empty: cancelled).
    static std::function<std::string()>& WybierzPlik();

private:
    void Plik();
    void Importuj();
    void Stany();
    void Liczniki(int powiaty, int gminy);

    QLineEdit* plik_ = nullptr;
    QPushButton* btnPlik_ = nullptr;
    QPushButton* btnImport_ = nullptr;
    QPushButton* btnPrzerwij_ = nullptr;
    QLabel* powiaty_ = nullptr;
    QLabel* gminy_ = nullptr;
    bool pracuje_ = false;
    bool przerwij_ = false;
};

void ZarejestrujImportKodowTerytorialnych();

} // namespace qel
