#pragma once
// "Dane dokumentu": the picture of a document's current content record,
// fitted to the window or at its natural size, and saved to a file.
#include "QelForms.h"

#include <QPixmap>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QScrollArea;

namespace qel {

class TdmDokumenty;

class TdlgGrafika : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgGrafika(QWidget* parent = nullptr);

    // The documents module whose current content record is shown.
    TdmDokumenty* Dokumenty = nullptr;
    // The file to save the picture to; empty: cancelled.
    static std::function<std::string(QWidget* parent, const std::string& rozszerzenie)>& OknoZapisu();

    void Install() override;
    void gDopasowanieClick();
    // "Zapisz": the stored content written unpacked to the chosen file.
    void acnCancelExecute();

    QCheckBox* gDopasowanie = nullptr;
    QScrollArea* Obszar = nullptr;
    QLabel* Obraz = nullptr;
    const QPixmap& Grafika() const { return grafika_; }

private:
    QPixmap grafika_;
};

} // namespace qel
