// Renders a demo list (condition panel over a grid) with the column dialog
// open, for a look at the layout.
#include "QelControls.h"
#include "QelDBGrid.h"
#include "support/QtTestApp.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace qel;

namespace {

TEST(Screenshot, DemoListWithColumnDialog)
{
    // The data set and the filter are declared before the window. Locals are destroyed in reverse
    // order, so the controls holding pointers to them go first.
    TQelClientDataSet ds;
    ds.AddField("NAZWISKO", TFieldType::ftString, 40);
    ds.AddField("IMIE", TFieldType::ftString, 30);
    ds.AddField("MIASTO", TFieldType::ftString, 30);
    ds.AddField("DATA_WIZYTY", TFieldType::ftDate);
    ds.AddField("KWOTA", TFieldType::ftCurrency);
    ds.CreateDataSet();
    const char* names[] = {"Nowak", "Kowalska", "Wiśniewski", "Wójcik", "Kamińska", "Lewandowski", "Zielińska", "Szymański"};
    const char* first[] = {"Jan", "Anna", "Piotr", "Ewa", "Zofia", "Marek", "Ola", "Adam"};
    const char* cities[] = {"Kraków", "Gdańsk", "Łódź", "Kraków"};
    for (int i = 0; i < 40; ++i) {
        ds.Append();
        ds.FieldByName("NAZWISKO").SetAsString(names[i % 8]);
        // Steps of 3 through 8 entries still reach every first name but pair them differently with
        // the surnames; the pairs repeat after 8 rows.
        ds.FieldByName("IMIE").SetAsString(first[(i * 3) % 8]);
        ds.FieldByName("MIASTO").SetAsString(cities[i % 4]);
        // Days stop at 28, so every month gets a valid date, February included.
        ds.FieldByName("DATA_WIZYTY").SetAsDateTime(EncodeDate(2024, 1 + i % 12, 1 + i % 28));
        ds.FieldByName("KWOTA").SetAsFloat(50 + i * 12.5);
        ds.Post();
    }
    // Appending leaves the cursor on the last row; the grid should show the list from its start.
    ds.First();

    TQelOpenDataObject filter;
    QWidget window;
    window.setWindowTitle("Lista pacjentów");
    // The window owns this layout, and widgets added to it or to layouts nested in it become the
    // window's children, so the plain new calls need no delete.
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new QHBoxLayout;
    auto* form = new QFormLayout;
    auto* city = new TQelComboBox;
    city->SetLocalDictionary({"1=Kraków", "2=Gdańsk", "3=Łódź"});
    city->RegisterOpenDataObject("MIASTO", "KOD_MIASTA", nullptr, &filter);
    auto* name = new TQelEdit;
    name->RegisterOpenDataObject("NAZWISKO", &filter);
    auto* from = new TQelDate;
    from->RegisterOpenDataObject("OD", &filter);
    from->SetDate(EncodeDate(2024, 1, 1));
    form->addRow("Miasto", city);
    form->addRow("Nazwisko", name);
    form->addRow("Wizyty od", from);
    auto* kinds = new TQelCheckListBox;
    kinds->SetLocalDictionary({"P=Pierwszorazowe", "K=Kontrolne", "T=Teleporady"});
    // Ticks two of the three entries, so the picture shows both states.
    kinds->SetValue("P;K");
    kinds->RegisterOpenDataObject("RODZAJE", &filter);
    kinds->setMaximumHeight(80);
    auto* condition = new TQelButtonedEdit;
    condition->SetData(Variant(12), "Dorośli z Krakowa");
    form->addRow("Warunek SQL", condition);
    panel->addLayout(form);
    panel->addWidget(kinds);
    layout->addLayout(panel);
    auto* grid = new TQelDBGrid;
    grid->SetDataSet(&ds);
    grid->SetColumns({{"NAZWISKO", "Nazwisko"}, {"IMIE", "Imię"}, {"MIASTO", "Miasto"}, {"DATA_WIZYTY", "Data wizyty"}, {"KWOTA", "Kwota"}});
    grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid);
    window.resize(760, 520);
    window.show();

    // The dialog lives on the stack yet has the window as parent. Being declared later, it is
    // destroyed first and leaves the window's child list; otherwise the window would try to delete
    // it.
    TdlgGridColumnDialog dialog(*grid, grid->ColumnByFieldName("MIASTO"), &window);
    dialog.Pages()->setCurrentIndex(3);
    dialog.show();

    // The dialog is a window of its own and is missing from this grab, so it is grabbed separately
    // and painted on top.
    QPixmap shot = window.grab();
    {
        // The inner block ends the painter before the pixmap is saved.
        QPainter painter(&shot);
        QPixmap dialogShot = dialog.grab();
        // The offscreen platform draws no window frames: a caption bar
        // stands in for the dialog's title.
        const int bar = 24;
        // Leaves 20 pixels to the right edge and puts the dialog's top at 40 + 24 = 64, with the
        // caption bar above it.
        QPoint at(shot.width() - dialogShot.width() - 20, 40 + bar);
        QRect caption(at.x() - 1, at.y() - bar, dialogShot.width() + 2, bar);
        // One pixel larger than bar and dialog together on each side, so a thin frame remains
        // visible once the dialog is painted over it.
        painter.fillRect(QRect(at - QPoint(1, bar + 1), dialogShot.size() + QSize(2, bar + 2)), QColor(70, 90, 120));
        painter.setPen(Qt::white);
        painter.drawText(caption.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, dialog.windowTitle());
        painter.drawPixmap(at, dialogShot);
    }
    QString dir = QString(QEL_SOURCE_DIR) + "/build/screenshots";
    // mkpath also succeeds when the directory is already there, so repeated runs overwrite the
    // same picture.
    ASSERT_TRUE(QDir().mkpath(dir));
    QString file = dir + "/controls_grid_column_dialog.png";
    ASSERT_TRUE(shot.save(file, "PNG"));
    // Only guards against a nearly empty file; the layout itself is left to the eye.
    EXPECT_GT(QFileInfo(file).size(), 1000);
}

} // namespace
