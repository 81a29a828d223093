/*
 * Shows a PDF in a form of its own when QEL_HAVE_QTPDF is defined, and otherwise hands the file to
 * the desktop's program. OpenPdfFile stores the path as argument 0 of a new form, whose Install
 * reads it back and passes it to LoadFile. The form is shown only after that succeeds; failures
 * reach the caller as Error.
 */
#include "QelAcrobat.h"

#include "QelErrors.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#ifdef QEL_HAVE_QTPDF
#include <QPdfDocument>
#include <QPdfView>
#endif

namespace qel {

// Either document_ and view_ or label_ is created, depending on the build, and the others stay
// null, so they may be used only under the same condition.
TfrmAcrobat::TfrmAcrobat(QWidget* parent) : TqelForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
#ifdef QEL_HAVE_QTPDF
    document_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setDocument(document_);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    layout->addWidget(view_);
#else
    label_ = new QLabel(this);
    layout->addWidget(label_);
#endif
    setWindowTitle(QStringLiteral("Dokument PDF"));
}

TfrmAcrobat::~TfrmAcrobat() = default;

void TfrmAcrobat::Install()
{
    LoadFile(ArgsAsString(0));
    TqelForm::Install();
}

void TfrmAcrobat::LoadFile(const std::string& fileName)
{
    const QString name = QString::fromStdString(fileName);
#ifdef QEL_HAVE_QTPDF
    const auto rc = document_->load(name);
    if (rc != QPdfDocument::Error::None) {
        std::string reason;
        switch (rc) {
        case QPdfDocument::Error::FileNotFound: reason = "brak pliku " + fileName; break;
        case QPdfDocument::Error::InvalidFileFormat: reason = "niepoprawny format pliku " + fileName; break;
        case QPdfDocument::Error::IncorrectPassword: reason = "plik " + fileName + " jest chroniony hasłem"; break;
        case QPdfDocument::Error::UnsupportedSecurityScheme: reason = "nieobsługiwane zabezpieczenie pliku " + fileName; break;
        default: reason = "nie można otworzyć pliku " + fileName; break;
        }
        throw Error("Błąd odczytu pliku PDF : " + reason);
    }
#else
    if (!QFileInfo::exists(name))
        throw Error("Błąd odczytu pliku PDF : brak pliku " + fileName);
    label_->setText(name);
    QDesktopServices::openUrl(QUrl::fromLocalFile(name));
#endif
    // Name and title change only after the checks above, so a failed load keeps the previous ones.
    fileName_ = fileName;
    setWindowTitle(QFileInfo(name).fileName());
}

int TfrmAcrobat::PageCount() const
{
#ifdef QEL_HAVE_QTPDF
    return document_->pageCount();
#else
    return 0;
#endif
}

void OpenPdfFile(const std::string& fileName, bool external, QWidget* parent)
{
#ifdef QEL_HAVE_QTPDF
    if (!external) {
        auto* form = new TfrmAcrobat(parent);
        // Nobody keeps a pointer to the form, so closing it must free it.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->SetArguments({fileName});
        try {
            form->Install();
        } catch (...) {
            // A form that was never shown gets no close event, so it is deleted by hand.
            delete form;
            throw;
        }
        form->show();
        return;
    }
#endif
    if (!QFileInfo::exists(QString::fromStdString(fileName)))
        throw Error("Błąd odczytu pliku PDF : brak pliku " + fileName);
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(fileName)));
}

}  // namespace qel
