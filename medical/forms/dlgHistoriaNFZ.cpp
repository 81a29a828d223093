/*
 * Shows the messages exchanged with the NFZ for one visit or declaration: a grid of dates and
 * texts, and beside it the XML of the current row. Install opens the history header, then its
 * items, and copies them to the grid; PokazKomunikat later reads the full record from the same
 * data set. Grid rows and records must therefore stay in the same order and number.
 */
#include "dlgHistoriaNFZ.h"

#include "QelErrors.h"
#include "dHistoriaXML.h"
#include "dSystem.h"
#include "rmkXML.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>

namespace qel {

TdlgHistoriaNFZ::TdlgHistoriaNFZ(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Historia komunikacji z NFZ"));
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmHistoriaXML>(*system);
    pnOpis = new QLabel(DataArea());
    pnOpis->setObjectName("pnOpis");
    pnOpis->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* split = new QSplitter(DataArea());
    grdKomunikaty = new QTableWidget(0, 2, split);
    grdKomunikaty->setObjectName("grdKomunikaty");
    grdKomunikaty->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Opis")});
    grdKomunikaty->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdKomunikaty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdKomunikaty->verticalHeader()->setVisible(false);
    grdKomunikaty->horizontalHeader()->setStretchLastSection(true);
    xmlKomunikatu = new TrmkXML(split);
    xmlKomunikatu->setObjectName("xmlKomunikatu");
    split->addWidget(grdKomunikaty);
    split->addWidget(xmlKomunikatu);
    split->setStretchFactor(1, 2);
    DataLayout()->addWidget(pnOpis);
    DataLayout()->addWidget(split, 1);
    // Selecting another cell, by mouse, keyboard or code, shows its row. Install relies on this to
    // display the first message.
    connect(grdKomunikaty, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { PokazKomunikat(row); });

    // Only OK; the button panel tells when nothing was ever sent.
    btnCancel->setVisible(false);
    pnPrzyciski = new QLabel(this);
    pnPrzyciski->setObjectName("pnPrzyciski");
    // This reaches into the base dialog's layout: the item at index 1 beside btnOK's parent must
    // be the button row. If that item is not a box layout, the label is not placed in it.
    if (auto* bar = qobject_cast<QBoxLayout*>(btnOK->parentWidget()->layout()->itemAt(1)->layout()))
        bar->insertWidget(0, pnPrzyciski, 1);
    resize(860, 560);
}

TdlgHistoriaNFZ::~TdlgHistoriaNFZ() = default;

// Runs once per dialog; a later call returns at once, so another visit needs a new dialog.
void TdlgHistoriaNFZ::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    const std::string typ = ArgsAsString(0);
    dm_->HistoriaXMLOtworz(ArgsAsInteger(1), ArgsAsInteger(2), true, typ, ArgsAsInteger(3));
    const std::int64_t naglowek = dm_->KluczHistorii();
    // A key above 0 means that a history header was found. Its items are limited to NFZ messages,
    // and for type "D" also to the declaration given in argument 4.
    if (naglowek > 0) {
        if (typ == "D")
            dm_->PozHistoriiXMLOtworz("historiaxml = ? AND rodzaj = 'NFZ' AND deklaracja = ?",
                                      {Variant(naglowek), Variant(static_cast<std::int64_t>(ArgsAsInteger(4)))});
        else
            dm_->PozHistoriiXMLOtworz("historiaxml = ? AND rodzaj = 'NFZ'", {Variant(naglowek)});
    } else {
        dm_->PozHistoriiXMLOtworz("");
    }
    TQelClientDataSet& ds = dm_->PozycjeHistoriXML;
    // Signals are blocked while the grid is filled. Otherwise a change of the current cell could
    // call PokazKomunikat, which moves the record of the very data set this loop walks through.
    QSignalBlocker blocker(grdKomunikaty);
    grdKomunikaty->setRowCount(0);
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int row = grdKomunikaty->rowCount();
            grdKomunikaty->insertRow(row);
            grdKomunikaty->setItem(
                row, 0, new QTableWidgetItem(QString::fromStdString(ds.FieldByName("UTWORZONO").DisplayText())));
            grdKomunikaty->setItem(
                row, 1, new QTableWidgetItem(QString::fromStdString(ds.FieldByName("TrescKomunikatu").AsString())));
        }
    // Unblocked before the first cell is made current, because that signal fills the XML view. An
    // empty grid sends none, so the view is cleared by a direct call.
    blocker.unblock();
    const bool brak = grdKomunikaty->rowCount() == 0;
    pnPrzyciski->setText(brak ? QStringLiteral("  Dane nie były wysyłane do NFZ") : QString());
    if (!brak)
        grdKomunikaty->setCurrentCell(0, 0);
    else
        PokazKomunikat(-1);
}

// Rows count from 0 and records from 1: row 2 shows record 3. A row outside the data, such as -1
// for no selection, clears the panel.
void TdlgHistoriaNFZ::PokazKomunikat(int row)
{
    TQelClientDataSet& ds = dm_->PozycjeHistoriXML;
    if (row < 0 || !ds.Active() || row >= ds.RecordCount()) {
        pnOpis->clear();
        xmlKomunikatu->SetTytul("");
        xmlKomunikatu->SetXML("");
        return;
    }
    ds.SetRecNo(row + 1);
    pnOpis->setText(QString::fromStdString("  " + ds.FieldByName("TrescKomunikatu").AsString()));
    xmlKomunikatu->SetTytul(ds.FieldByName("KtoUtworzyl").AsString());
    // A stored text that is not a readable document leaves the XML view empty, while the message
    // text and its author stay visible.
    try {
        xmlKomunikatu->SetXML(ds.FieldByName("XML").AsString());
    } catch (const Error&) {
        xmlKomunikatu->SetXML("");
    }
}

} // namespace qel
