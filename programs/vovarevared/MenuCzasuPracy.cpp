/*
 * Builds three actions for working-time windows in the main window's action list and puts two of
 * them into its menu. The form classes are registered first, because the actions open their forms
 * by class name. One shared holder keeps the form references, so a second click on an item reaches
 * the window made by the first.
 */
#include "MenuCzasuPracy.h"

#include "QelActions.h"
#include "QelForms.h"
#include "QelMenuItems.h"
#include "QelProg.h"
#include "fCzasPracyLekarzyPiel.h"
#include "fSlownikiCzasuPracy.h"

#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace qel {

namespace {

// The windows stay made after they are closed and are brought forward
// when opened again.
struct OknaCzasuPracy {
    FormRef<TqelForm> slowniki, czasPracy;
};

QMenu* MenuSlowniki(TqelProg& okno)
{
    // Found by object name and not by caption, among the menu bar's own children, so repeated
    // calls share one menu.
    if (auto* m = okno.menuBar()->findChild<QMenu*>("menuSlowniki", Qt::FindDirectChildrenOnly))
        return m;
    QMenu* m = okno.menuBar()->addMenu(QStringLiteral("Słowniki"));
    m->setObjectName("menuSlowniki");
    return m;
}

} // namespace

QMenu* DodajMenuCzasuPracy(TqelProg& okno)
{
    ZarejestrujSlownikiCzasuPracy();
    ZarejestrujCzasPracyLekarzyPiel();
    auto okna = std::make_shared<OknaCzasuPracy>();
    TQelActionList* lista = okno.ActionList();
    // The member pointer picks which reference of the shared holder an action uses. Each handler's
    // copy of the shared pointer keeps the holder alive after this function returns; okno is held
    // by reference and must outlive the actions.
    auto plywajace = [&okno, okna](const char* forma, const char* tytul, FormRef<TqelForm> OknaCzasuPracy::*pole,
                                   Args args) {
        return [&okno, okna, forma, tytul, pole, args](TQelAction&) {
            FormOptions o;
            o.masterForm = &okno;
            o.floating = true;
            o.releaseAfterClose = false;
            o.args = args;
            ExecuteFormByName(forma, (*okna).*pole, o, tytul);
        };
    };
    auto* slowniki = new TQelAction(QStringLiteral("Słowniki czasu pracy"), lista);
    slowniki->setObjectName("actSlownikiCzasuPracy");
    slowniki->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\n[USER]\nCZASPRACY");
    slowniki->OnExecute = plywajace("TfrmSlownikiCzasuPracy", "Słowniki czasu pracy", &OknaCzasuPracy::slowniki,
                                    {Arg('P')});
    // Hidden and without an item: the standard schedules are reached
    // through the working time of doctors and nurses.
    auto* standardowe = new TQelAction(QStringLiteral("Standardowe grafiki pracy"), lista);
    standardowe->setObjectName("actGrafikiStandardowe");
    standardowe->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\n[USER]\nCZASPRACY");
    standardowe->SetHidden(true);
    auto* czasPracy = new TQelAction(QStringLiteral("Czas pracy lekarzy i pielęgniarek"), lista);
    czasPracy->setObjectName("actGrafikiLekPiel");
    // Needs the user state GRAFIKI where the dictionaries need CZASPRACY, so a user may have one
    // entry enabled without the other.
    czasPracy->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\n[USER]\nGRAFIKI");
    czasPracy->OnExecute = plywajace("TfrmCzasPracyLekarzyPiel", "Czas pracy lekarzy i pielęgniarek",
                                     &OknaCzasuPracy::czasPracy, {});

    QMenu* menu = MenuSlowniki(okno);
    AddActionMenuItem(menu, slowniki, slowniki->text());
    AddActionMenuItem(menu, czasPracy, czasPracy->text());
    return menu;
}

} // namespace qel
