#pragma once
// Screens registered by name for the menu tests of a program's window: each
// records what it was handed when it opened (arguments, parameter object,
// modal or docked, its master) and a modal one closes with OK at once.
#include "QelForms.h"

#include <QShowEvent>
#include <QTimer>

#include <map>
#include <string>
#include <vector>

namespace qel::test {

struct OtwarcieEkranu {
    Args args;
    TQelOpenDataObject* parametry = nullptr;
    bool modalna = false;
    bool dokowana = false;
    QWidget* master = nullptr;
};

inline std::map<std::string, std::vector<OtwarcieEkranu>>& OtwarciaEkranow()
{
    static std::map<std::string, std::vector<OtwarcieEkranu>> log;
    return log;
}

class EkranTestowy : public TqelForm {
public:
    explicit EkranTestowy(std::string nazwa) : nazwa_(std::move(nazwa)) { setWindowTitle(QString::fromStdString(nazwa_)); }
    void Install() override
    {
        TqelForm::Install();
        OtwarcieEkranu o;
        o.args = Arguments();
        o.parametry = ParamObject();
        o.modalna = IsModalForm();
        o.master = FMasterForm;
        OtwarciaEkranow()[nazwa_].push_back(o);
        if (o.modalna)
            QTimer::singleShot(0, this, [this] { SetModalResult(ModalResult::OK); });
    }
    void showEvent(QShowEvent* e) override
    {
        TqelForm::showEvent(e);
        if (!OtwarciaEkranow()[nazwa_].empty())
            OtwarciaEkranow()[nazwa_].back().dokowana = !isWindow();
    }

private:
    std::string nazwa_;
};

inline void ZarejestrujEkran(const std::string& nazwa)
{
    RegisterFormFactory(nazwa, [nazwa] { return new EkranTestowy(nazwa); });
}

} // namespace qel::test
