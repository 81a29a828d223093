// Pictures of the login dialog and of the main window with a docked form,
// for a person to look at. scripts/screenshots.sh names the folder; without
// it they go to screenshots/ in the build folder.
#include "QelProg.h"
#include "support/QtTestApp.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QToolBox>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// An unset variable and an empty one are treated alike. mkpath creates missing parents too and
// does not mind a folder that is already there.
QString Folder()
{
    QString dir = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QString(QEL_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    return dir;
}

// The widget is shown and its events processed first, so the layout is settled before grab draws
// it. The result is true when the file was written and is not empty.
bool Save(QWidget* widget, const QString& name)
{
    widget->show();
    QCoreApplication::processEvents();
    const QString path = Folder() + "/" + name;
    return widget->grab().save(path) && QFileInfo(path).size() > 0;
}

class SampleForm : public TqelEditForm {
public:
    SampleForm()
    {
        setWindowTitle("Osoby");
        auto* fields = new QFormLayout;
        fields->addRow("Nazwisko", new QLineEdit("Zieliński"));
        fields->addRow("Imię", new QLineEdit("Adam"));
        ClientLayout()->addLayout(fields);
        ClientLayout()->addStretch(1);
    }
};

TEST(Screenshots, LoginDialogAndMainWindowWithADockedForm)
{
    LoginDialog login({{"Przychodnia", "/srv/przychodnia.fdb"}, {"Archiwum", "/srv/archiwum.fdb"}}, "JAN",
                      "Przychodnia");
    login.resize(360, 160);
    EXPECT_TRUE(Save(&login, "login.png"));

    TqelProg window("DOZODOR", "Dozodor lekarza / pielęgniarki");
    // Otherwise showing the window in Save could bring up the login question and wait for an
    // answer.
    window.LoginOnFirstShow = false;
    window.resize(1000, 600);
    // Set by hand, since there is no session here; the picture shows the window as after a login.
    window.FConnected = true;
    SampleForm* form = new SampleForm;
    form->SetUserState("SEEK", true);
    form->Install();
    // The tab widget takes the form over as its child, so it is deleted together with the window.
    window.DockPageControl()->addTab(form, form->windowTitle());
    form->DockSite = window.DockPageControl();
    window.CategoryPanels()->setCurrentWidget(window.cpKartoteki());
    EXPECT_TRUE(Save(&window, "mainwindow.png"));
}

} // namespace
