#pragma once
// PDF viewer work form: argument 0 is the file to show.

#include "QelForms.h"

#include <string>

class QPdfDocument;
class QPdfView;
class QLabel;

namespace qel {

class TfrmAcrobat : public TqelForm {
    Q_OBJECT
public:
    explicit TfrmAcrobat(QWidget* parent = nullptr);
    ~TfrmAcrobat() override;

    void Install() override;
    // Shows a file; one that cannot be read raises "Błąd odczytu pliku PDF : " + reason.
    void LoadFile(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }
    int PageCount() const;

private:
    std::string fileName_;
    QPdfDocument* document_ = nullptr;
    QPdfView* view_ = nullptr;
    QLabel* label_ = nullptr;
};

// Opens a PDF file in our viewer, or in the desktop's PDF program when asked
// (ZewnetrznyPDF) or when the viewer is not built.
void OpenPdfFile(const std::string& fileName, bool external, QWidget* parent = nullptr);

}  // namespace qel
