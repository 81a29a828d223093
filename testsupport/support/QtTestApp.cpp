#include "support/QtTestApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace qeltest {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        // As the programs' application: Polish dialogs and dates whatever
        // the machine's locale.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        translator_ = std::make_unique<QTranslator>();
        if (translator_->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator_.get());
    }
    void TearDown() override
    {
        translator_.reset();
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[8] = "qeltest";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QTranslator> translator_;
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void WhenModal(std::function<void(QWidget*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, polls, step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // The step acts once the dialog is the active window: an activation
        // arriving later moves the focus and fires the focus-out handlers of
        // the controls the step is typing into. A platform that never
        // activates it gets the step after half a second.
        if (!modal->isActiveWindow() && ++*polls < 50)
            return;
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> guard(modal);
        step(modal);
        // A step that leaves its dialog open would hang the test run.
        QTimer::singleShot(3000, [guard] {
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "modal window left open";
                guard->close();
            }
        });
    });
    timer->start();
}

bool SaveScreenshot(QWidget* widget, const QString& name)
{
    QString dir = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QString(QEL_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    QCoreApplication::processEvents();
    const QString path = dir + "/" + name;
    return widget->grab().save(path) && QFileInfo(path).size() > 0;
}

} // namespace qeltest
