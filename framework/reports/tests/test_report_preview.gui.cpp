/*
 * Clicks on a rendered report preview and checks that the tag of the object under the mouse
 * reaches the form's OnPreviewClick handler. The fixture installs an environment and an
 * interaction object, shows a form with a fixed one-page layout and collects the tags it reports.
 * Positions are taken in millimetres from the prepared report and converted to viewport pixels
 * through the preview's scene, so the tests depend on the page being laid out before the first
 * click.
 */
#include "QelReportForm.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "support/ReportTestApp.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace qel;

// Two tagged names side by side and an untagged caption below them.
const char* kTaggedLayout = R"({
  "bands": {
    "title": {"height": 60, "objects": [
      {"type": "text", "x": 0, "y": 0, "width": 60, "height": 20, "text": "Kowalski", "tag": "PACJENT:7"},
      {"type": "text", "x": 100, "y": 0, "width": 60, "height": 20, "text": "Nowak", "tag": "PACJENT:9"},
      {"type": "text", "x": 0, "y": 30, "width": 160, "height": 20, "text": "Razem"}]}
  }})";

using Environment = qel::test::PlainReportEnvironment;

// The report has no main dataset and only a title band, so its page needs no data.
class PatientsPrintout : public TqelReportForm {
public:
    PatientsPrintout()
    {
        DefinitionType = "Pacjenci";
        auto report = std::make_unique<TQelReport>();
        report->ReportType = "LISTA";
        report->Caption = "Lista pacjentów";
        report->Report = kTaggedLayout;
        AddReport(std::move(report));
    }
};

class PreviewClick : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because Qt widgets need a running application object.
        qel::test::ReportTestApp();
        previousEnv = SetReportEnvironment(std::make_shared<Environment>());
        previousInteraction = SetUserInteraction(std::make_shared<ScriptedInteraction>());
        form = std::make_unique<PatientsPrintout>();
        form->SetUserRights();
        form->Install();
        form->resize(1200, 900);
        form->show();
        form->OnPreviewClick = [this](TqelReportForm&, const std::string& tag) { tags.push_back(tag); };
        form->ShowPreview();
        // Fitting the page and then processing pending events settles the view's geometry; points
        // mapped before that could land elsewhere on the page.
        form->Preview()->fitInView();
        QCoreApplication::processEvents();
        view = form->Preview()->findChild<QGraphicsView*>();
    }
    void TearDown() override
    {
        // The form goes before the previous environment and interaction are put back, so it never
        // outlives the ones it was built with.
        form.reset();
        SetReportEnvironment(previousEnv);
        SetUserInteraction(previousInteraction);
    }

    // The viewport point showing a point of the first page (mm).
    QPoint PointOnPage(double xMm, double yMm) const
    {
        QList<QGraphicsItem*> items = view->scene()->items();
        // Keeps only top-level items, as a page's content hangs below it as child items.
        items.erase(std::remove_if(items.begin(), items.end(), [](QGraphicsItem* i) { return i->parentItem(); }),
                    items.end());
        const QGraphicsItem* page = items.front();
        const QRectF b = page->boundingRect();
        // The bounds include an equal border around the paper, starting at a negative left and
        // top. With left -25 and width 850 the paper is 850 - 50 = 800 wide.
        const QSizeF paper(b.width() + 2 * b.left(), b.height() + 2 * b.top());
        // Millimetres become a fraction of the prepared page and then of the paper, which makes
        // the result independent of zoom and resolution.
        const QPointF scene = page->mapToScene(QPointF(xMm / form->Prepared().PageWidth * paper.width(),
                                                       yMm / form->Prepared().PageHeight * paper.height()));
        return view->mapFromScene(scene);
    }
    QPointF Centre(int item) const { return form->Prepared().Pages[0].Items[static_cast<std::size_t>(item)].Rect.center(); }

    std::unique_ptr<PatientsPrintout> form;
    QGraphicsView* view = nullptr;
    std::vector<std::string> tags;
    std::shared_ptr<ReportEnvironment> previousEnv;
    std::shared_ptr<UserInteraction> previousInteraction;
};

TEST_F(PreviewClick, PagesKeepThePaperShape)
{
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(form->Preview()->pageCount(), 1);
    const QList<QGraphicsItem*> items = view->scene()->items();
    ASSERT_FALSE(items.isEmpty());
    const QRectF b = items.front()->boundingRect();
    const double ratio = (b.width() + 2 * b.left()) / (b.height() + 2 * b.top());
    EXPECT_NEAR(ratio, form->Prepared().PageWidth / form->Prepared().PageHeight, 0.01)
        << "the paper is read off the page's bounds correctly";
}

TEST_F(PreviewClick, AClickOnAnObjectPassesItsTag)
{
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(form->Prepared().Pages.at(0).Items.size(), 3u);
    struct Case {
        const char* name;
        QPointF mm;
        std::vector<std::string> tags;
    };
    // The names span 0 to 60 and 100 to 160 across the band, so their centres are at 30 and 130
    // and the midpoint 80 falls in the gap. A miss and an untagged object both leave the handler
    // uncalled.
    const Case cases[] = {
        {"first name", Centre(0), {"PACJENT:7"}},
        {"second name", Centre(1), {"PACJENT:9"}},
        {"untagged caption", Centre(2), {}},
        {"empty paper", {Centre(0).x(), 250}, {}},
        {"between the names", {(Centre(0).x() + Centre(1).x()) / 2, Centre(0).y()}, {}},
    };
    for (const Case& c : cases) {
        tags.clear();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, PointOnPage(c.mm.x(), c.mm.y()));
        EXPECT_EQ(tags, c.tags) << c.name;
    }
    tags.clear();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, PointOnPage(Centre(0).x(), Centre(0).y()));
    EXPECT_TRUE(tags.empty()) << "only the left button chooses";
    // PreviewTagAt takes the same viewport coordinates as a mouse click; a point outside the page
    // gives an empty tag.
    EXPECT_EQ(form->PreviewTagAt(PointOnPage(Centre(1).x(), Centre(1).y())), "PACJENT:9");
    EXPECT_EQ(form->PreviewTagAt(QPoint(-5, -5)), "");
}

TEST_F(PreviewClick, AFailingHandlerIsReportedNotThrown)
{
    ASSERT_NE(view, nullptr);
    std::vector<std::string> shown;
    // The error handler is global and this one refers to a local vector, so the previous handler
    // is put back before the checks.
    const ActionErrorHandler previous =
        SetActionErrorHandler([&](const std::exception& e) { shown.push_back(e.what()); });
    form->OnPreviewClick = [](TqelReportForm&, const std::string&) {
        throw Error("Pobranie pacjenta z raportu tylko\n\rtylko z programu rejestracji przychodni");
    };
    // The exception must be caught inside the click handling, since Qt does not support exceptions
    // passing through its event dispatch.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, PointOnPage(Centre(0).x(), Centre(0).y()));
    SetActionErrorHandler(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Pobranie pacjenta z raportu tylko\n\rtylko z programu rejestracji przychodni");
}

}  // namespace
