#pragma once
// A work form whose whole client area is a page control taking docked edit
// and list forms of its own: an office for one visit inside an ordinary
// window rather than in the main window.
#include "QelForms.h"
#include "QelDateTime.h"

#include <QPointer>
#include <QString>

class QTabWidget;

namespace qel {

class TQelAction;

class TqelFrame : public TqelForm {
    Q_OBJECT
public:
    explicit TqelFrame(QWidget* parent = nullptr);

    TQelAction* actKoniec = nullptr;   // "Koniec pracy"
    QWidget* MainPanel = nullptr;
    QWidget* DataPanel = nullptr;
    QTabWidget* DockPageControl = nullptr;

    // The index of the page showing the form, -1 when none.
    int GetFormPage(const QWidget* form) const;
    // Some edit form whose master is this frame is editing.
    bool TestujEdycje() const;
    // Gives the focus to the first editing form that can take it; pages of
    // editing forms docked here are shown on the way.
    void UstawNaEdycje();
    // Only edit and list forms whose master is this frame dock here; the
    // accepted one is remembered.
    bool DockPageControlGetSiteInfo(QWidget* form);
    QWidget* LastDocked() const { return lastDocked_.data(); }
    // Opens a form docked in the page control with this frame as master;
    // a form the page control does not take is refused.
    bool OtworzWRamce(TqelForm* form, FormOptions options);

    // Runs at every activation; the first one recomputes the action states.
    virtual void FormActivate();
    bool Started() const { return FStarted; }

protected:
    void changeEvent(QEvent* event) override;
    void ActionListQelTestForm() override {}

    bool FStarted = false;
    QString FCaption;
    TDateTime FLastSignal = 0;

private:
    QPointer<QWidget> lastDocked_;
};

}  // namespace qel
