#include "QelActions.h"
#include "QelFrame.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace qel;

namespace {

class Edycja : public TqelEditForm {
    Q_OBJECT
public:
    explicit Edycja(const char* name)
    {
        setObjectName(name);
        setWindowTitle(name);
        pole = new QLineEdit(this);
        ClientLayout()->addWidget(pole);
    }
    QLineEdit* pole;
};

class Lista : public TqelListForm {
    Q_OBJECT
};

FormOptions Bez()
{
    FormOptions o;
    return o;
}

}  // namespace

TEST(Frame, DocksOnlyEditAndListFormsOfItsOwn)
{
    auto* frame = new TqelFrame();
    frame->show();
    auto* a = new Edycja("A");
    auto* b = new Lista();
    frame->OtworzWRamce(a, Bez());
    frame->OtworzWRamce(b, Bez());
    EXPECT_EQ(frame->GetFormPage(a), 0);
    EXPECT_EQ(frame->GetFormPage(b), 1);
    EXPECT_EQ(frame->LastDocked(), b);
    EXPECT_EQ(a->FMasterForm.data(), frame);
    EXPECT_EQ(a->DockSite.data(), frame->DockPageControl);

    // Not an edit form, or another master: refused and not remembered.
    auto* plain = new TqelForm();
    EXPECT_FALSE(frame->DockPageControlGetSiteInfo(plain));
    EXPECT_THROW(frame->OtworzWRamce(plain, Bez()), Error);
    EXPECT_EQ(frame->GetFormPage(plain), -1);
    auto* obca = new Edycja("C");
    obca->FMasterForm = nullptr;
    EXPECT_FALSE(frame->DockPageControlGetSiteInfo(obca));
    EXPECT_EQ(frame->LastDocked(), b);
    EXPECT_EQ(frame->GetFormPage(nullptr), -1);
    delete plain;
    delete obca;
    ReleaseFormWidget(frame);
}

TEST(Frame, EditingFormsAreFoundAndFocused)
{
    auto* frame = new TqelFrame();
    frame->resize(400, 300);
    frame->show();
    auto* a = new Edycja("A");
    auto* b = new Edycja("B");
    frame->OtworzWRamce(a, Bez());
    frame->OtworzWRamce(b, Bez());
    frame->DockPageControl->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_FALSE(frame->TestujEdycje());

    // B edits on a hidden page: its page is shown on the way.
    b->SetFormState("EDIT", true);
    EXPECT_TRUE(frame->TestujEdycje());
    frame->UstawNaEdycje();
    EXPECT_EQ(frame->DockPageControl->currentIndex(), 1);

    // A form of another master that edits does not count for this frame.
    b->SetFormState("EDIT", false);
    auto* obca = new Edycja("C");
    obca->SetFormState("EDIT", true);
    EXPECT_FALSE(frame->TestujEdycje());
    delete obca;
    ReleaseFormWidget(frame);
}

TEST(Frame, FirstActivationOnlyStartsAndEndClosesTheFrame)
{
    auto* frame = new TqelFrame();
    QPointer<TqelFrame> guard(frame);
    frame->show();
    EXPECT_FALSE(frame->Started());
    frame->FormActivate();
    EXPECT_TRUE(frame->Started());
    frame->actKoniec->trigger();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

#include "test_frame.gui.moc"
