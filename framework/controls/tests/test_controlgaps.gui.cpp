/*
 * Checks three behaviours of the form controls. A read-only switch on a panel or a scroll box
 * reaches the edits inside it but passes over those marked not lockable. An edit takes its height
 * from its font while AutoSize is on, and a combo box paints its lines from a key=colour list. The
 * tests use real widgets that are never shown and read the outcome back through getters. Steps
 * within a test build on the state left by the step before, so their order matters.
 */
#include "QelActions.h"
#include "QelControls.h"
#include "support/QtTestApp.h"

#include <QFont>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// A panel switch leaves controls marked not lockable as they are.
TEST(Lockable, PanelSwitchSkipsControlsThatAreNotLockable)
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* edit = new TQelDBEdit;
    auto* sum = new TQelDBEdit;
    auto* nested = new QWidget;
    auto* nestedLayout = new QVBoxLayout(nested);
    auto* inner = new TQelDBEdit;
    nestedLayout->addWidget(inner);
    layout->addWidget(edit);
    layout->addWidget(sum);
    layout->addWidget(nested);
    EXPECT_TRUE(sum->Lockable()) << "lockable unless told";
    // The edit is taken out of the switch first and then made read-only by hand, so the switch to
    // false below would show at once if it still touched it.
    sum->SetLockable(false);
    sum->setReadOnly(true);
    EXPECT_FALSE(sum->Lockable());

    SetControlReadOnly(&panel, false);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(inner->isReadOnly());
    EXPECT_TRUE(sum->isReadOnly()) << "a sum edit stays read-only while the form is edited";
    SetControlReadOnly(&panel, true);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(inner->isReadOnly());

    // A whole sub-panel that is not lockable keeps its children as they are.
    SetControlLockable(nested, false);
    // The inner edit is itself still lockable; it keeps the true of the previous switch because
    // the walk does not go into a parent that is not lockable.
    SetControlReadOnly(&panel, false);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(inner->isReadOnly());

    // Lockable again, it follows the panel.
    sum->SetLockable(true);
    SetControlReadOnly(&panel, false);
    EXPECT_FALSE(sum->isReadOnly());
}

TEST(Lockable, ScrollBoxReadOnlySkipsControlsThatAreNotLockable)
{
    TQelScrollBox box;
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    auto* edit = new TQelDBEdit;
    auto* sum = new TQelDBEdit;
    layout->addWidget(edit);
    layout->addWidget(sum);
    box.setWidget(inner);
    sum->SetLockable(false);
    box.SetReadOnly(true);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(sum->isReadOnly());
}

TEST(DBEditAutoSize, HeightFollowsTheFontOnlyWhenSet)
{
    TQelDBEdit edit;
    EXPECT_FALSE(edit.AutoSize());
    edit.setGeometry(0, 0, 100, 80);
    EXPECT_EQ(edit.height(), 80) << "without AutoSize the bounds given stay";

    edit.SetAutoSize(true);
    const int fontHeight = edit.sizeHint().height();
    edit.setGeometry(0, 0, 100, 80);
    EXPECT_EQ(edit.height(), fontHeight);

    QFont big = edit.font();
    // QFontInfo gives the real pixel size; QFont::pixelSize() is -1 for a font set in points, and
    // three times that would be no valid size.
    big.setPixelSize(QFontInfo(big).pixelSize() * 3);
    edit.setFont(big);
    EXPECT_GT(edit.height(), fontHeight) << "a larger font makes the edit taller";
    EXPECT_EQ(edit.height(), edit.sizeHint().height());

    edit.SetAutoSize(false);
    edit.setGeometry(0, 0, 100, 200);
    EXPECT_EQ(edit.height(), 200);
}

// Colour list lines: key=colour as a Windows RGB number (red in the low byte).
TEST(ComboColorList, ItemsOfListedKeysGetTheirColour)
{
    TQelComboBox combo;
    combo.SetLocalDictionary({"D=Dyżur", "N=Noc", "U=Urlop"});
    struct Case {
        const char* key;
        QColor colour;   // invalid: no own colour
    };
    const Case cases[] = {
        {"D", QColor(166, 202, 240)},
        {"N", QColor(255, 0, 0)},
        {"U", QColor()},
    };
    // 15780518 = RGB(166, 202, 240); 255 = pure red; bad lines are ignored.
    combo.SetColorList({"D=15780518", "N=255", "Z=65280", "U=abc", "bez znaku"});
    auto check = [&](const char* when) {
        for (const Case& c : cases) {
            const QVariant brush = combo.itemData(combo.KeyIndex(c.key), Qt::BackgroundRole);
            if (c.colour.isValid())
                EXPECT_EQ(brush.value<QBrush>().color(), c.colour) << when << " " << c.key;
            else
                EXPECT_FALSE(brush.isValid()) << when << " " << c.key;
        }
    };
    check("set");
    combo.SetValue("N");
    combo.LocalRefresh();
    check("after a refresh");
    EXPECT_EQ(combo.GetValue(), "N");
    // The list is kept as given, with the lines that colour nothing: an unlisted key, a value that
    // is no number and a line without "=".
    EXPECT_EQ(combo.ColorList().size(), 5u);

    combo.SetColorList({});
    EXPECT_FALSE(combo.itemData(combo.KeyIndex("D"), Qt::BackgroundRole).isValid()) << "an empty list clears";
}

} // namespace
