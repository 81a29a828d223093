#pragma once
// "Import bazy leków Pharmindex": the past runs of the last year (their
// time, whether they succeeded, their report) with a navigator, the box
// "Wszystko" and the run "Importuj dane Pharmindex". The run works on a
// thread of its own over the program's extra attachment, so the window
// shows the list being read and the count of records written and
// "Przerwij" stays usable (an interrupted run is rolled back).
#include "QelForms.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QToolButton;

namespace qel {

class Connection;
class HttpTransport;
class TdmPharmindex_v7_4;
class UslugiBazyLekow;
class WorkerThread;
struct OdczytPharmindex;

class TwrkImportPharmindex : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkImportPharmindex(QWidget* parent = nullptr);
    ~TwrkImportPharmindex() override;
    void Install() override;
    // True from the start of a run until its end is shown.
    bool Pracuje() const;
    // The transport of the service calls; null (the default) gives each
    // port its own. Tests put one trusting their own CA.
    static std::function<std::shared_ptr<HttpTransport>()>& TransportBazyLekow();

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Rozpocznij();
    void Zakonczono();
    void Postep();
    void Odczyty();
    void Pokaz(int index);
    void Zatrzymaj();

    QLabel* lblCzas_ = nullptr;
    QLabel* lblPoprawnosc_ = nullptr;
    QLabel* lblKrok_ = nullptr;
    QPlainTextEdit* opis_ = nullptr;
    QCheckBox* wszystko_ = nullptr;
    QToolButton* nav_[4] = {};
    QTimer* timer_ = nullptr;
    std::vector<OdczytPharmindex> odczyty_;
    int biezacy_ = -1;

    std::unique_ptr<UslugiBazyLekow> uslugi_;
    std::unique_ptr<TdmPharmindex_v7_4> dm_;
    std::unique_ptr<Connection> polaczenie_;
    std::unique_ptr<WorkerThread> praca_;
    bool udane_ = false;
    bool trwa_ = false;   // from the start of a run until its end is shown
    mutable std::mutex mutex_;
    std::string krok_;
    long zapisane_ = 0;
};

void ZarejestrujImportPharmindex();

} // namespace qel
