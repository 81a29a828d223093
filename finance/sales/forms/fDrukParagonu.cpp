/*
 * Shows a small window that starts printing a receipt once it becomes active and reports the
 * steps. Install finds the printing form in the parameter object; FormActivate calls its
 * DrukParagonu, which reports back through Komunikat. Printing runs on the window's own thread, so
 * events are pumped by hand, and two flags keep that from starting a second receipt or closing the
 * window midway.
 */
#include "fDrukParagonu.h"

#include "ParagonFaktury.h"
#include "QelErrors.h"
#include "QelMessageLines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <typeinfo>

namespace qel {

namespace K = KomunikatyParagonu;

namespace {
QLabel* Napis(QWidget* parent, const char* nazwa, int piksele)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nazwa);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(piksele);
    f.setItalic(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(p);
    return l;
}
} // namespace

TfrmDrukParagonu::TfrmDrukParagonu(QWidget* parent) : TqelForm(parent)
{
    setObjectName("TfrmDrukParagonu");
    setWindowTitle(QString::fromUtf8(K::Tytul));
    // A dialog border without the border icons: the window closes with OK.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(430, 222);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(8, 8, 8, 8);
    LNapis = Napis(this, "LNapis", 19);
    LNapis->setText(QString::fromUtf8(K::Napis));
    LOpis = Napis(this, "LOpis", 11);
    uklad->addStretch(1);
    uklad->addWidget(LNapis);
    uklad->addWidget(LOpis);
    uklad->addStretch(1);
    btnKoniec = new QPushButton(QStringLiteral("OK"), this);
    btnKoniec->setObjectName("btnKoniec");
    btnKoniec->hide();
    uklad->addWidget(btnKoniec);
    connect(btnKoniec, &QPushButton::clicked, this, [this] {
        if (IsModalForm())
            SetModalResult(ModalResult::OK);
        else
            close();
    });
}

TfrmDrukParagonu::~TfrmDrukParagonu() = default;

void TfrmDrukParagonu::Install()
{
    TqelForm::Install();
    // A missing parameter object, a missing entry and an entry of another type all end as a null
    // pointer in the check below.
    QelObject* o = ParamObject() ? ParamObject()->GetQelObject(kFaktury) : nullptr;
    auto* faktury = dynamic_cast<DrukujacyParagon*>(o);
    if (!faktury)
        throw std::bad_cast();
    FFaktury = faktury;
}

// The caller is still busy printing, so the label is repainted at once instead of waiting for the
// event loop. The pumped events may include activation or close requests, which FormActivate and
// closeEvent turn away.
void TfrmDrukParagonu::Komunikat(const std::string& S)
{
    LOpis->setText(QString::fromStdString(S));
    LOpis->repaint();
    QApplication::processEvents();
}

void TfrmDrukParagonu::changeEvent(QEvent* event)
{
    TqelForm::changeEvent(event);
    // ActivationChange also comes when the window loses activation, so the current state is tested
    // too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmDrukParagonu::showEvent(QShowEvent* event)
{
    TqelForm::showEvent(event);
    // A platform that never activates the window (offscreen) still prints.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TfrmDrukParagonu::closeEvent(QCloseEvent* event)
{
    // Not while the printer works: the window ends the printing itself.
    if (FDrukowanie) {
        event->ignore();
        return;
    }
    TqelForm::closeEvent(event);
}

void TfrmDrukParagonu::FormActivate()
{
    // Activations come again with every change of focus: one receipt only.
    if (FAktywowano || !FFaktury)
        return;
    // Both flags must be set before processEvents, which can deliver another activation or the
    // timer from showEvent and so re-enter this method.
    FAktywowano = true;
    FDrukowanie = true;
    QApplication::processEvents();
    LOpis->clear();
    try {
        // SilentAbort ends the printing without a message; other standard exceptions are shown to
        // the user. Both paths go on to the closing steps below.
        FFaktury->DrukParagonu(*this);
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        InfoMessageLines({K::WystapilBlad, e.what()});
    }
    // Cleared before the button appears, since closeEvent would otherwise ignore the close that
    // the button asks for.
    FDrukowanie = false;
    LNapis->setText(QString::fromUtf8(K::Zakonczone));
    btnKoniec->show();
    btnKoniec->setFocus();
}

} // namespace qel
