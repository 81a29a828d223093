/*
 * Asks for the details of an insurance statement and returns them as one DaneOswiadczenia value.
 * Install adapts the controls to the kind of statement and sets the defaults, and Dane reads the
 * controls back after the dialog closes. PodajDaneOswiadczenia wraps the whole course, from
 * showing the dialog to deleting it.
 */
#include "dlgOswiadczeniePacjenta.h"

#include "OswiadczenieUbezpieczenia.h"
#include "QelControls.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>

namespace qel {

namespace {

// The combo belongs to its parent widget, and the dictionary name decides which entries it offers.
// Both identity combos share one dictionary.
TQelComboBox* Combo(QWidget* parent, const char* name, const char* dictionary)
{
    auto* c = new TQelComboBox(parent);
    c->setObjectName(name);
    c->SetDictionary(dictionary);
    return c;
}

} // namespace

TdlgOswiadczeniePacjenta::TdlgOswiadczeniePacjenta(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Dane oświadczenia"));
    Kalendarz = new QCalendarWidget(DataArea());
    Kalendarz->setObjectName("Kalendarz");
    Kalendarz->setGridVisible(true);
    TytulOswiadczenia = new TQelListBox(DataArea());
    TytulOswiadczenia->setObjectName("TytulOswiadczenia");
    TytulOswiadczenia->setMinimumWidth(460);
    OswTel = new QCheckBox(QStringLiteral("Oświadczenie przyjęto telefonicznie"), DataArea());
    OswTel->setObjectName("OswTel");
    OswTel->setVisible(false);
    RodzajOswiadczenia = Combo(DataArea(), "RodzajOswiadczenia", "OswiadczenieRodzaj");
    SposobZlozenia = Combo(DataArea(), "SposobZlozenia", "Oswiadczenie_SposobZlozenia");
    PotwTozsamosci = Combo(DataArea(), "PotwTozsamosci", "Oswiadczenie_PotwierdzenieTozsamosci");
    PotwTozsamosciOpiekuna = Combo(DataArea(), "PotwTozsamosciOpiekuna", "Oswiadczenie_PotwierdzenieTozsamosci");
    lblPotwTozsamosciOpiekuna = new QLabel(QStringLiteral("Potw.tożsamości opiekuna"), DataArea());
    lblPotwTozsamosciOpiekuna->setObjectName("lblPotwTozsamosciOpiekuna");

    DataLayout()->addWidget(Kalendarz);
    DataLayout()->addWidget(TytulOswiadczenia);
    DataLayout()->addWidget(OswTel);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Rodzaj oświadczenia"), RodzajOswiadczenia);
    form->addRow(QStringLiteral("Sposób złożenia"), SposobZlozenia);
    form->addRow(QStringLiteral("Potwierdzenie tożsamości"), PotwTozsamosci);
    form->addRow(lblPotwTozsamosciOpiekuna, PotwTozsamosciOpiekuna);
    DataLayout()->addLayout(form);
    resize(560, 640);
}

// Sets up the dialog once; a repeated call would otherwise reset the user's entries to the
// defaults.
void TdlgOswiadczeniePacjenta::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    const std::string typ = ArgsAsString(0);
    // Any text other than "OSW", even an empty one, is treated as a carer's statement.
    const bool opiekun = typ != "OSW";
    // The statement is taken today or was made earlier, never later.
    const QDate dzis = QDate::currentDate();
    Kalendarz->setMaximumDate(dzis);
    Kalendarz->setSelectedDate(dzis);
    setWindowTitle(opiekun ? QStringLiteral("Oświadczenie opiekuna") : QStringLiteral("Oświadczenie własne"));
    // The list of titles depends on the kind of statement, so it is loaded here and not in the
    // constructor, and before the default entry is selected.
    TytulOswiadczenia->SetLocalDictionary(TytulyOswiadczenia(typ));
    TytulOswiadczenia->SetValue("1;U");
    lblPotwTozsamosciOpiekuna->setVisible(opiekun);
    PotwTozsamosciOpiekuna->setVisible(opiekun);
    // The carer's combo gets its default "1" even when it is hidden; Dane leaves that value out.
    for (TQelComboBox* c : {SposobZlozenia, PotwTozsamosci, PotwTozsamosciOpiekuna}) {
        c->SetInit("1");
        c->SetValue("1");
    }
    RodzajOswiadczenia->SetInit("OSP");
    RodzajOswiadczenia->SetValue("OSP");
}

// Takes the values straight from the controls without checking them, so it must be called while
// the dialog still exists.
DaneOswiadczenia TdlgOswiadczeniePacjenta::Dane() const
{
    DaneOswiadczenia d;
    const QDate dzien = Kalendarz->selectedDate();
    d.Dzien = EncodeDate(dzien.year(), dzien.month(), dzien.day());
    d.TytulUbezp = TytulOswiadczenia->GetValue();
    d.Telefonicznie = OswTel->isChecked();
    d.Rodzaj = RodzajOswiadczenia->GetValue();
    d.SposobZlozenia = SposobZlozenia->GetValue();
    d.PotwierdzenieTozsamosci = PotwTozsamosci->GetValue();
    // isVisibleTo is needed because Dane is called after the dialog has closed, when isVisible
    // would be false for every control. For "OSW" the combo was hidden explicitly, so the result
    // is an empty text although the combo holds "1".
    d.PotwierdzenieTozsamosciOpiekuna =
        PotwTozsamosciOpiekuna->isVisibleTo(this) ? PotwTozsamosciOpiekuna->GetValue() : std::string();
    return d;
}

std::optional<DaneOswiadczenia> PodajDaneOswiadczenia(const std::string& Typ)
{
    FormRef<TdlgOswiadczeniePacjenta> dialog;
    DialogOptions options;
    options.args = {Arg(Typ)};
    const bool ok = ExecuteDialog(dialog, options);
    std::optional<DaneOswiadczenia> wynik;
    // The reference is tested too, since the dialog may be gone by the time the execution returns.
    if (ok && dialog)
        wynik = dialog->Dane();
    // Deleted after the values were copied out; deleting a null pointer does nothing.
    delete dialog.data();
    return wynik;
}

// On cancel `dane` keeps its former contents, so the caller must look at the result before using
// it.
bool DialogOswiadczeniaPacjenta(const std::string& Typ, DaneOswiadczenia& dane)
{
    const std::optional<DaneOswiadczenia> d = PodajDaneOswiadczenia(Typ);
    if (d)
        dane = *d;
    return d.has_value();
}

} // namespace qel
