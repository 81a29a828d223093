#pragma once
// A button clicked by its caption while a window works, as a user would: a
// zero-interval timer watches the window's labels and, the first time one of
// them shows the text, clicks the button through the window driver. An
// empty text clicks nothing.
#include "support/DriverOkien.h"

#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace qeltest {

class KliknijGdyWidac {
public:
    KliknijGdyWidac(QWidget* okno, DriverOkien& driver, const QString& tekst, const QString& przycisk)
    {
        if (tekst.isEmpty())
            return;
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, okno, &driver, tekst, przycisk] {
            if (kliknieto_)
                return;
            const auto etykiety = okno->findChildren<QLabel*>();
            if (std::any_of(etykiety.begin(), etykiety.end(), [&](QLabel* l) { return l->text() == tekst; })) {
                kliknieto_ = true;
                udane_ = driver.Click(przycisk);
            }
        });
        timer_.start();
    }
    KliknijGdyWidac(const KliknijGdyWidac&) = delete;
    KliknijGdyWidac& operator=(const KliknijGdyWidac&) = delete;

    void Zatrzymaj() { timer_.stop(); }
    // The text was seen and the button clicked.
    bool Kliknieto() const { return kliknieto_ && udane_; }

private:
    QTimer timer_;
    bool kliknieto_ = false, udane_ = false;
};

} // namespace qeltest
