#pragma once
// What the programs' main windows share around the visit object: its patient
// search through the patient look-up, modal over the window, the chosen
// patient made current in the visit object's patient module; and the page
// control held from re-laying out while a unit's forms are docked one after
// another (restored also on failure); the patient form brought forward on
// its personal-data page.
#include "QelControls.h"
#include "QelForms.h"
#include "fPacjenci.h"
#include "dPacjenci.h"
#include "oDaneWizyty.h"
#include "sPacjenci.h"

#include <QPointer>
#include <QTabWidget>
#include <QWidget>

#include <string>

namespace qel {

class WyszukiwaniePacjentaWOknie : public WyszukiwaniePacjenta {
public:
    WyszukiwaniePacjentaWOknie(QWidget& okno, FormRef<TskPacjenci>& wybor, TdmPacjenci& pacjenci)
        : okno_(okno), wybor_(wybor), pacjenci_(pacjenci)
    {
    }
    bool Szukaj(const std::string& APesel, const std::string& ANumer, bool AwRejestracji,
                const std::string& ANazwisko, std::int64_t AZaklad) override
    {
        FormOptions options;
        options.args = {Arg(APesel), Arg(ANumer), Arg(AwRejestracji), Arg(ANazwisko), Arg(static_cast<int>(AZaklad))};
        options.masterForm = &okno_;
        options.modal = true;
        if (!ExecuteForm(wybor_, options) || SeekResultKey() <= 0)
            return false;
        pacjenci_.SetKluczPacjenta(SeekResultKey());
        return true;
    }

private:
    QWidget& okno_;
    FormRef<TskPacjenci>& wybor_;
    TdmPacjenci& pacjenci_;
};

class WstrzymanieUkladu {
public:
    explicit WstrzymanieUkladu(QWidget* w) : w_(w)
    {
        if (w_)
            w_->setUpdatesEnabled(false);
    }
    ~WstrzymanieUkladu()
    {
        if (w_)
            w_->setUpdatesEnabled(true);
    }
    WstrzymanieUkladu(const WstrzymanieUkladu&) = delete;
    WstrzymanieUkladu& operator=(const WstrzymanieUkladu&) = delete;

private:
    QPointer<QWidget> w_;
};

// The patient form of the window in `forma`: opened docked (by name, the
// visit object its parameter, not closable by the user) when it is not
// open, then its page made current (the form activated when it floats), its
// personal-data page shown and the surname edit focused.
inline void PokazDanePacjenta(QWidget& okno, QTabWidget* strony, FormRef<TqelForm>& forma, TQelOpenDataObject* obj)
{
    if (!forma) {
        FormOptions pacjenci;
        pacjenci.masterForm = &okno;
        pacjenci.releaseAfterClose = true;
        pacjenci.paramObject = obj;
        pacjenci.args = {Arg(true)};
        ExecuteFormByName("TfrmPacjenci", forma, pacjenci, "Pacjenci");
        if (auto* p = qobject_cast<TfrmPacjenci*>(forma.data()))
            p->SetBlokadaZamykania(true);
        else if (forma)
            forma->setProperty("BlokadaZamykania", true);
    }
    if (!forma)
        return;
    if (strony && strony->indexOf(forma.data()) >= 0)
        strony->setCurrentWidget(forma.data());
    else
        forma->activateWindow();
    if (auto* form = qobject_cast<TfrmPacjenci*>(forma.data())) {
        if (QTabWidget* zakladki = form->findChild<QTabWidget*>())
            zakladki->setCurrentIndex(0);   // "Dane osobowe"
        if (QWidget* nazwisko = form->Edytor("NAZWISKO"); nazwisko && nazwisko->isEnabled())
            nazwisko->setFocus();
    }
}

} // namespace qel
