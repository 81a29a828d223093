#pragma once
// A work window's action: its caption and states, the work it runs, and
// the window's states computed again afterwards.
#include "QelActions.h"
#include "QelFieldValues.h"
#include "QelForms.h"

#include <QLineEdit>

#include <functional>
#include <string>

namespace qel {

inline TQelAction* AkcjaOkna(TqelForm& form, const char* name, const QString& caption, const char* states,
                             std::function<void()> run)
{
    auto* a = new TQelAction(caption, form.ActionList());
    a->setObjectName(name);
    a->SetActionStates(states);
    a->OnExecute = [&form, run](TQelAction&) {
        run();
        form.UpdateFormState();
    };
    return a;
}

// The first key typed into the field puts its record into editing, so that
// the window's "Zapisz" is there before the field is left; the record shown
// again does not take back what was typed.
inline void EdycjaOdPierwszegoZnaku(TqelForm& form, QLineEdit* edit, TQelClientDataSet& ds)
{
    QObject::connect(edit, &QLineEdit::textEdited, &form, [&form, edit, &ds](const QString& typed) {
        if (!ds.Active() || ds.IsEmpty() || Editing(ds))
            return;
        const int pozycja = edit->cursorPosition();
        ds.Edit();
        if (edit->text() != typed) {
            edit->setText(typed);
            edit->setCursorPosition(pozycja);
        }
        form.UpdateFormState();
    });
}

// A register's look-up opened by name modally over its window, freed after
// closing; the look-up opens what is taken through the parameter object.
inline void WyszukajModalnie(TqelForm& master, const std::string& lookUp, const std::string& caption,
                             TQelOpenDataObject& wybor)
{
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = &master;
    o.releaseAfterClose = true;
    o.paramObject = &wybor;
    ExecuteFormByName(lookUp, okno, o, caption);
}

} // namespace qel
