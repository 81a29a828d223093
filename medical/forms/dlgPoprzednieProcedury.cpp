/*
 * Install loads the previous stay into pobyt_ and shows its procedures as checkable rows. Row i of
 * the list stands for element i of pobyt_.Procedury, and OK relies on that when it joins the
 * checked items. UstawStany follows each change of a check and keeps OK tied to at least one
 * checked row.
 */
#include "dlgPoprzednieProcedury.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "oVovarevared.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qel {

TdlgPoprzednieProcedury::TdlgPoprzednieProcedury(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgPoprzednieProcedury");
    setWindowTitle(QStringLiteral("Procedury z poprzedniego pobytu"));
    lbWizyta = new QLabel(DataArea());
    lbWizyta->setObjectName("lbWizyta");
    DataLayout()->addWidget(lbWizyta);
    lbProcedury = new QListWidget(DataArea());
    lbProcedury->setObjectName("lbProcedury");
    DataLayout()->addWidget(lbProcedury, 1);
    acnOK->SetActionStates("[FORM]\nISDATA");
    acnOK->OnExecute = [this](TQelAction&) {
        std::string lista;
        // Rows 0 and 2 checked out of 12|1, 15|2 and 20|1 give 12|1;20|1. Sorting or filtering the
        // widget alone would pair rows with the wrong procedures.
        for (int i = 0; i < lbProcedury->count() && i < static_cast<int>(pobyt_.Procedury.size()); ++i)
            if (lbProcedury->item(i)->checkState() == Qt::Checked)
                lista += (lista.empty() ? "" : ";") + pobyt_.Procedury[static_cast<std::size_t>(i)].Pozycja();
        Wynik = lista;
        setProperty("ListaProcedur", QString::fromStdString(lista));
    };
    connect(lbProcedury, &QListWidget::itemChanged, this, [this] { UstawStany(); });
    resize(560, 420);
}

void TdlgPoprzednieProcedury::Install()
{
    // A repeated call keeps the loaded stay and the user's checks.
    if (Installed())
        return;
    auto* obj = dynamic_cast<TobjPrzychodni*>(ParamObject);
    if (!obj)
        throw Error("Brak danych o poprzedniej wizycie / procedurach wizyty");
    // Loaded ahead of the base Install, so an exception here leaves the form not installed.
    pobyt_ = ProceduryPoprzedniegoPobytu(obj->SystemDanych(), obj->Pacjent(), obj->Pobyt(), obj->Zaklad());
    TdlgDialogs::Install();
    lbWizyta->setText(QString::fromStdString("Poprzednia wizyta z dnia : " +
                                             FormatDateTime(obj->FormatDatyProgramu(), pobyt_.Data)));
    {
        // Filling the rows would otherwise emit itemChanged and run UstawStany for each of them;
        // one call after the block is enough.
        const QSignalBlocker b(lbProcedury);
        lbProcedury->clear();
        for (const ProceduraPoprzedniegoPobytu& p : pobyt_.Procedury) {
            auto* w = new QListWidgetItem(QString::fromStdString(p.Nazwa), lbProcedury);
            w->setData(Qt::UserRole, QString::fromStdString(p.Pozycja()));
            w->setFlags(w->flags() | Qt::ItemIsUserCheckable);
            w->setCheckState(Qt::Checked);
        }
    }
    UstawStany();
}

void TdlgPoprzednieProcedury::UstawStany()
{
    bool zaznaczone = false;
    for (int i = 0; i < lbProcedury->count(); ++i)
        zaznaczone = zaznaczone || lbProcedury->item(i)->checkState() == Qt::Checked;
    // An empty list also gives false.
    SetFormState("ISDATA", zaznaczone);
    ActionList()->UpdateFormState(false, true);
}

} // namespace qel
