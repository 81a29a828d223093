/*
 * Shows the picture held in the documents module's current content record and writes it to a file
 * the user picks. The first Install unpacks the stored content to a working file, loads the
 * picture from it and deletes the file; the check box then switches between stretched and natural
 * size. Saving unpacks the stored content again, so the chosen file gets the stored data and not
 * the scaled picture.
 */
#include "gGrafika.h"

#include "QelActions.h"
#include "QelContentKinds.h"
#include "QelErrors.h"
#include "dDataBase.h"
#include "dDokumenty.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <filesystem>

namespace qel {

// Returns a reference to one shared function, so a caller can replace the save question, for
// example with one that returns a fixed path. The default uses the given extension as the file
// filter.
std::function<std::string(QWidget*, const std::string&)>& TdlgGrafika::OknoZapisu()
{
    static std::function<std::string(QWidget*, const std::string&)> okno = [](QWidget* parent,
                                                                               const std::string& rozszerzenie) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Zapisz"), QString(),
                                            QString::fromStdString("*" + rozszerzenie))
            .toStdString();
    };
    return okno;
}

TdlgGrafika::TdlgGrafika(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgGrafika");
    setWindowTitle(QStringLiteral("Dane dokumentu"));
    resize(640, 480);
    gDopasowanie = new QCheckBox(QStringLiteral("Dopasowanie"), DataArea());
    gDopasowanie->setObjectName("gDopasowanie");
    gDopasowanie->setChecked(true);
    DataLayout()->addWidget(gDopasowanie);
    Obszar = new QScrollArea(DataArea());
    Obszar->setObjectName("Obszar");
    Obszar->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Obraz = new QLabel;
    Obraz->setObjectName("Obraz");
    Obraz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Obszar->setWidget(Obraz);
    DataLayout()->addWidget(Obszar, 1);
    connect(gDopasowanie, &QCheckBox::toggled, this, [this] { RunHandler([this] { gDopasowanieClick(); }); });

    acnCancel->setText(QStringLiteral("Zapisz"));
    btnCancel->setText(QStringLiteral("Zapisz"));
    // Saving keeps the dialog open: only OK closes it.
    acnCancel->OnExecute = [this](TQelAction&) {
        acnCancelExecute();
        throw SilentAbort();
    };
}

// Dokumenty must be set, with its content record open, before the first call; later calls keep the
// loaded picture.
void TdlgGrafika::Install()
{
    if (!Installed()) {
        if (!Dokumenty || !Dokumenty->Dane.Active() || Dokumenty->Dane.IsEmpty())
            throw Error("Brak dokumentu w bazie danych");
        const std::string plik = NowyPlikRoboczy(Dokumenty->Dane.FieldByName("ZAWARTOSC").AsString());
        try {
            SaveBlobUnpacked(Dokumenty->Dane.FieldByName("DANE").AsString(), plik);
            grafika_.load(QString::fromStdString(plik));
            QApplication::processEvents();
        } catch (...) {
            // The working file is removed on failure as well; this form of remove reports through
            // ec instead of throwing, so the first error is the one passed on.
            std::error_code ec;
            std::filesystem::remove(plik, ec);
            throw;
        }
        std::error_code ec;
        std::filesystem::remove(plik, ec);
        Obraz->setPixmap(grafika_);
        gDopasowanieClick();
    }
    TdlgDialogs::Install();
}

// Stretching ignores the proportions and lets the scroll area size the label, whose minimum of 1 x
// 1 allows it to shrink below the picture. Natural size gives the label the picture's own size,
// and the area scrolls when that is larger.
void TdlgGrafika::gDopasowanieClick()
{
    if (gDopasowanie->isChecked()) {
        // Fills the window, stretched.
        Obszar->setWidgetResizable(true);
        Obraz->setScaledContents(true);
        Obraz->setMinimumSize(1, 1);
    } else {
        Obszar->setWidgetResizable(false);
        Obraz->setScaledContents(false);
        Obraz->resize(grafika_.size());
        Obszar->ensureVisible(0, 0);
    }
    Obraz->setPixmap(grafika_);
}

// Without an open record, or with an empty path, nothing is written.
void TdlgGrafika::acnCancelExecute()
{
    if (!Dokumenty || !Dokumenty->Dane.Active() || Dokumenty->Dane.IsEmpty())
        return;
    const std::string plik =
        OknoZapisu()(this, ContentKindExtension(Dokumenty->Dane.FieldByName("ZAWARTOSC").AsString()));
    if (plik.empty())
        return;
    SaveBlobUnpacked(Dokumenty->Dane.FieldByName("DANE").AsString(), plik);
}

} // namespace qel
