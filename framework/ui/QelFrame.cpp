/*
 * Builds a work form that hosts other work forms, docked as pages of a tab control inside nested
 * panels. A form enters through OtworzWRamce, which makes this frame its master, tests it and
 * passes it to the common launcher. TestujEdycje later relies on that master link to find forms
 * still editing under this frame. The first activation after installation computes the form states
 * once.
 */
#include "QelFrame.h"

#include "QelActions.h"
#include "QelErrors.h"

#include <QApplication>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

TqelFrame::TqelFrame(QWidget* parent) : TqelForm(parent)
{
    setObjectName("qelFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MainPanel = new QWidget(this);
    MainPanel->setObjectName("MainPanel");
    layout->addWidget(MainPanel, 1);
    auto* mainLayout = new QVBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    DataPanel = new QWidget(MainPanel);
    DataPanel->setObjectName("DataPanel");
    mainLayout->addWidget(DataPanel, 1);
    auto* dataLayout = new QVBoxLayout(DataPanel);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    DockPageControl = new QTabWidget(DataPanel);
    DockPageControl->setObjectName("DockPageControl");
    DockPageControl->setDocumentMode(true);   // tabs as flat buttons
    QFont font = DockPageControl->font();
    font.setPixelSize(13);
    DockPageControl->setFont(font);
    dataLayout->addWidget(DockPageControl, 1);

    actKoniec = new TQelAction(QStringLiteral("Koniec pracy"), ActionList());
    actKoniec->OnExecute = [this](TQelAction&) {
        // Events already queued are handled before the close begins.
        QCoreApplication::processEvents();
        close();
    };
    addAction(actKoniec);

    FStarted = false;
    FCaption = windowTitle();
    FLastSignal = Now();
}

int TqelFrame::GetFormPage(const QWidget* form) const
{
    if (!form) return -1;
    for (int i = 0; i < DockPageControl->count(); ++i)
        if (DockPageControl->widget(i) == form) return i;
    return -1;
}

bool TqelFrame::TestujEdycje() const
{
    for (TqelForm* f : OpenForms()) {
        auto* edit = qobject_cast<TqelEditForm*>(f);
        if (edit && edit->FMasterForm.data() == this && edit->GetFormState("EDIT")) return true;
    }
    return false;
}

// Unlike TestujEdycje, this goes through the open edit forms of every master. The first editing
// form that is visible and enabled takes the focus and ends the search; a page behind another is
// only brought to the front.
void TqelFrame::UstawNaEdycje()
{
    for (TqelForm* f : OpenForms()) {
        auto* edit = qobject_cast<TqelEditForm*>(f);
        if (!edit) continue;
        try {
            if (!edit->GetFormState("EDIT")) continue;
            if (edit->isVisible() && edit->isEnabled()) {
                edit->setFocus();
                return;
            }
            const int page = GetFormPage(edit);
            if (!edit->isWindow() && page >= 0) DockPageControl->setCurrentIndex(page);
        } catch (const std::exception&) {
            // A form that cannot be tested or focused is skipped.
        }
    }
}

// Accepts only an edit form whose master is already this frame, and remembers the last one
// accepted.
bool TqelFrame::DockPageControlGetSiteInfo(QWidget* form)
{
    auto* edit = qobject_cast<TqelEditForm*>(form);
    if (!edit || edit->FMasterForm.data() != this) return false;
    lastDocked_ = form;
    return true;
}

bool TqelFrame::OtworzWRamce(TqelForm* form, FormOptions options)
{
    options.masterForm = this;
    options.dockSite = DockPageControl;
    options.floating = false;
    // Must precede the site test, which compares this link with the frame. The form must not be
    // null.
    form->FMasterForm = this;
    if (!DockPageControlGetSiteInfo(form))
        throw Error("Formularz " + form->objectName().toStdString() + " nie może być zadokowany w ramce");
    return ExecuteFormInstance(form, options);
}

void TqelFrame::FormActivate()
{
    if (!FStarted) {
        // Set before the update, so an exception there does not make the next activation try
        // again.
        FStarted = true;
        UpdateFormState();
    }
}

void TqelFrame::changeEvent(QEvent* event)
{
    TqelForm::changeEvent(event);
    // Activation before the frame is installed is ignored and leaves FStarted false, so a later
    // one still does the work.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !installed_) return;
    // Nothing may leave an event handler: the activation's error is shown.
    try {
        FormActivate();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

}  // namespace qel
