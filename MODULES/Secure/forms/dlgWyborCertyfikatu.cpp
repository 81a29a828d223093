/*
 * Lists certificates in a grid and gives back the index of the one picked. Grid rows are inserted
 * in the order of the vector and sorting is not switched on, so a row number is also an index into
 * the caller's list. WybierzCertyfikatOkno wraps the dialog in a plain function, which
 * ZainstalujOknaPodpisu hands to the signing service.
 */
#include "dlgWyborCertyfikatu.h"

#include "QelDates.h"
#include "QelDialogs.h"
#include "QelProgram.h"
#include "dXMLSecure.h"
#include "rmkXML.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// The program's date-time display format when it has one.
QString DateText(TDateTime value)
{
    // The fixed format serves both when no program object exists and when its own format is empty.
    std::string format;
    if (TQelProgram* program = TQelProgram::Current())
        format = program->DisplayDateTimeFormat();
    if (format.empty())
        format = "yyyy-mm-dd hh:nn";
    return QString::fromStdString(FormatDateTime(format, value));
}

} // namespace

TdlgWyborCertyfikatu::TdlgWyborCertyfikatu(std::vector<WierszCertyfikatu> certyfikaty, QWidget* parent)
    : TdlgDialogs(parent), rows_(std::move(certyfikaty))
{
    setWindowTitle(QStringLiteral("Wybór certyfikatu"));
    grdCertyfikaty = new QTableWidget(0, 5, DataArea());
    grdCertyfikaty->setObjectName("grdCertyfikaty");
    grdCertyfikaty->setHorizontalHeaderLabels({QStringLiteral("Wystawiony dla"), QStringLiteral("Wystawiony przez"),
                                               QStringLiteral("Ważny od"), QStringLiteral("Ważny do"),
                                               QStringLiteral("Identyfikator")});
    grdCertyfikaty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCertyfikaty->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCertyfikaty->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCertyfikaty->verticalHeader()->hide();
    grdCertyfikaty->horizontalHeader()->setStretchLastSection(true);
    for (const auto& r : rows_) {
        const int row = grdCertyfikaty->rowCount();
        grdCertyfikaty->insertRow(row);
        const QString cells[] = {QString::fromStdString(r.Dla), QString::fromStdString(r.Przez), DateText(r.WazneOd),
                                 DateText(r.WazneDo), QString::fromStdString(r.ID)};
        for (int c = 0; c < 5; ++c)
            grdCertyfikaty->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    grdCertyfikaty->resizeColumnsToContents();
    DataLayout()->addWidget(grdCertyfikaty, 1);
    btnOK->setText(QStringLiteral("Pobierz"));
    acnOK->SetActionStates("[FORM]\nJESTCERTYFIKAT");
    // OK is tied to the JESTCERTYFIKAT state, which has to follow the cursor of the grid.
    auto update = [this] { SetFormState("JESTCERTYFIKAT", Biezacy() >= 0); };
    connect(grdCertyfikaty, &QTableWidget::currentCellChanged, this, update);
    if (!rows_.empty())
        grdCertyfikaty->setCurrentCell(0, 0);
    // Called by hand because an empty list sets no current cell, so no signal would give the state
    // its first value.
    update();
    // A double click acts as OK, under the same conditions as the button.
    connect(grdCertyfikaty, &QTableWidget::cellDoubleClicked, this, [this] {
        if (Biezacy() >= 0 && acnOK->isEnabled())
            btnOK->click();
    });
    resize(720, 300);
}

int TdlgWyborCertyfikatu::Biezacy() const
{
    const int row = grdCertyfikaty->currentRow();
    // Qt gives -1 when there is no current cell; the upper bound keeps the result a valid index
    // into rows_.
    return row >= 0 && row < Ilosc() ? row : -1;
}

int WybierzCertyfikatOkno(const std::vector<WierszCertyfikatu>& certyfikaty)
{
    FormRef<TdlgWyborCertyfikatu> dialog;
    dialog = new TdlgWyborCertyfikatu(certyfikaty);
    const bool ok = ExecuteDialogInstance(dialog.data(), {});
    // Read before the delete below, since the row lives in the dialog's grid. A cancel gives -1
    // whichever row was current.
    const int chosen = ok ? dialog->Biezacy() : -1;
    delete dialog.data();
    return chosen;
}

void ZainstalujOknaPodpisu()
{
    UstawWyborCertyfikatu(WybierzCertyfikatOkno);
    UstawPokazRaportu([](const std::string& tytul, const std::string& tekst) {
        ShowInfoOptions options;
        options.caption = tytul;
        options.onlyOK = true;
        ShowInfo(tekst, options);
    });
    // Without a program object the windows are still installed, but no settings are read.
    if (TQelProgram* program = TQelProgram::Current())
        UstawieniaZIni(program->IniFile());
}

} // namespace qel
