/*
 * Search window for contract products, together with the four search controls it shares with the
 * services look-up. Utworz places the controls, Powiaz binds them to the search object, and a
 * change in a combo box runs through Zmiana, which lends its key to the form for one RefreshData.
 * That refresh is expected to arrive in OpenData, which passes the bound search object to the data
 * module to open the data set. Install relies on this order: bind, install the base form, select
 * the year, then search.
 */
#include "sProduktyNFZ.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelText.h"
#include "dProduktyUmowy.h"
#include "sSwiadczeniaNFZ.h"
#include "dSystem.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <stdexcept>

namespace qel {

namespace {

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("look-up window opened before the system data module");
    return *system;
}

int BiezacyRok()
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    return rok;
}

} // namespace

// ---- the search controls ---------------------------------------------------------

void WarunkiWyszukiwaniaNFZ::Zmiana(TqelSeekForm& form, TQelComboBox& combo)
{
    // A change that arrives before the form is installed is ignored; Install runs the first search
    // itself once the base form is ready.
    if (!form.Installed())
        return;
    // SeekText and SeekObject are set for this one refresh. A non-null SeekObject makes OpenData
    // query anew instead of just reopening the data set, so both are reset on the normal and on
    // the failing path; otherwise a later plain refresh would still look like a search.
    form.SeekText = combo.GetValue();
    form.SeekObject = &combo;
    try {
        form.RefreshData();
    } catch (...) {
        form.SeekText.clear();
        form.SeekObject = nullptr;
        throw;
    }
    form.SeekText.clear();
    form.SeekObject = nullptr;
}

void WarunkiWyszukiwaniaNFZ::Zdarzenie(QObject* watched, QEvent* event)
{
    // The pointer comparison comes before the cast, so the cast is applied to nothing but the two
    // edits. The event is not consumed here; the form's eventFilter still hands it to the base
    // class.
    if (event->type() == QEvent::FocusOut && (watched == Symbol || watched == Nazwa))
        static_cast<TQelEdit*>(watched)->clear();
}

void WarunkiWyszukiwaniaNFZ::Utworz(TqelSeekForm& form, QWidget* parent)
{
    auto* uklad = new QGridLayout;
    auto edycja = [&](const char* name, const QString& label, int column, QLabel*& lbl) {
        auto* e = new TQelEdit(parent);
        e->setObjectName(name);
        lbl = new QLabel(label, parent);
        uklad->addWidget(lbl, 0, column);
        uklad->addWidget(e, 1, column);
        e->installEventFilter(&form);
        // Qt does not support exceptions leaving a slot, so a failed search is shown to the user
        // here instead of being passed on.
        QObject::connect(e, &QLineEdit::returnPressed, &form, [&form, e] {
            try {
                form.SeekEnter(e);
            } catch (const std::exception& ex) {
                ShowActionError(ex);
            }
        });
        return e;
    };
    Symbol = edycja("Symbol", QStringLiteral("w &Symbolu"), 0, lblSymbol);
    Nazwa = edycja("Nazwa", QStringLiteral("w &Nazwie"), 1, lblNazwa);
    auto lista = [&](const char* name, const QString& label, int column, QLabel*& lbl) {
        auto* c = new TQelComboBox(parent);
        c->setObjectName(name);
        lbl = new QLabel(label, parent);
        uklad->addWidget(lbl, 0, column);
        uklad->addWidget(c, 1, column);
        c->OnChange = [&form](TQelComboBox& combo) {
            try {
                Zmiana(form, combo);
            } catch (const std::exception& ex) {
                ShowActionError(ex);
            }
        };
        return c;
    };
    Aktywne = lista("Aktywne", QStringLiteral("Aktualne"), 2, lblAktywne);
    Aktywne->SetLocalDictionary({"T=Aktywne", "N=Nieaktywne"});
    Rok = lista("Rok", QStringLiteral("Dotyczy roku"), 3, lblRok);
    Rok->SetDictionary("Lata");
    uklad->setColumnStretch(1, 1);
    // With a box layout on the parent the controls go to its top, as on the services panel; with
    // any other layout, or none, they go to the top of the form's client area.
    if (auto* box = qobject_cast<QBoxLayout*>(parent->layout()))
        box->insertLayout(0, uklad);
    else
        form.ClientLayout()->insertLayout(0, uklad);
}

void WarunkiWyszukiwaniaNFZ::Powiaz(TQelOpenDataObject& object)
{
    Symbol->RegisterOpenDataObject("Symbol", &object, lblSymbol);
    Nazwa->RegisterOpenDataObject("Nazwa", &object, lblNazwa);
    Aktywne->RegisterOpenDataObject("OpisAktywnosci", "Aktywne", lblAktywne, &object);
    Rok->RegisterOpenDataObject("OpisRoku", "Rok", lblRok, &object);
}

void WarunkiWyszukiwaniaNFZ::WybierzRok(int rok)
{
    const int wybrany = rok >= 1 ? rok : BiezacyRok();
    const std::string klucz = IntToStr(wybrany);
    // The years of the program's dictionary; without it, or without the year
    // asked for, the years around this one and the one asked for.
    if (Rok->KeyIndex(klucz) < 0) {
        // The span covers both years, with one year above the later and ten below the earlier.
        // With 2024 as the current year, asking for 2010 lists 2025 down to 2000, and asking for
        // 2030 lists 2031 down to 2014.
        const int biezacy = BiezacyRok();
        std::vector<std::string> lata;
        for (int r = std::max(biezacy, wybrany) + 1; r >= std::min(biezacy, wybrany) - 10; --r)
            lata.push_back(IntToStr(r) + "=" + IntToStr(r));
        Rok->SetLocalDictionary(lata);
    }
    Rok->SetValue(klucz);
    Rok->SetInit(klucz);
}

// ---- contract products ------------------------------------------------------------

TskProduktyNFZ::TskProduktyNFZ(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skProduktyNFZ");
    setWindowTitle(QStringLiteral("Produkty NFZ"));
    SeekEdit()->hide();
    FdmProduktyUmowy = std::make_unique<TdmProduktyUmowy>(System());
    FOpenDataObject.SetState("SZUKANIE");
    // The controls stand on the top panel beside the template's own.
    Warunki.Utworz(*this, Client());
}

TskProduktyNFZ::~TskProduktyNFZ() = default;

TQelClientDataSet* TskProduktyNFZ::DataSet() const
{
    return FdmProduktyUmowy ? &FdmProduktyUmowy->Produkty_kontraktu : nullptr;
}

void TskProduktyNFZ::Install()
{
    if (!Installed()) {
        // Binding and the preset status belong to the first opening; repeating them would bind the
        // controls twice and undo the status the user chose.
        Warunki.Powiaz(FOpenDataObject);
        Warunki.Aktywne->SetValue("T");
    }
    TqelSeekForm::Install();
    // The caller's year at every opening.
    Warunki.WybierzRok(ArgsAsInteger(0));
    // Must follow the base Install, because Zmiana does nothing on a form that is not installed.
    // It searches with the year just selected, even when that year equals the one shown before.
    WarunkiWyszukiwaniaNFZ::Zmiana(*this, *Warunki.Rok);
}

void TskProduktyNFZ::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    TQelClientDataSet& ds = FdmProduktyUmowy->Produkty_kontraktu;
    // A first opening, a search from a control or a closed data set needs the query built from the
    // search object. A plain refresh of an open data set skips this and reopens it below.
    if (!refresh || SeekObject || !ds.Active()) {
        FdmProduktyUmowy->ProduktyKontraktuOtworz(FOpenDataObject);
        return;
    }
    ds.Close();
    ds.Open();
}

bool TskProduktyNFZ::eventFilter(QObject* watched, QEvent* event)
{
    Warunki.Zdarzenie(watched, event);
    return TqelSeekForm::eventFilter(watched, event);
}

void ZarejestrujWyszukiwanieNFZ()
{
    RegisterFormFactory("TskProduktyNFZ", [] { return new TskProduktyNFZ(); });
    RegisterFormFactory("TskSwiadczeniaNFZ", [] { return new TskSwiadczeniaNFZ(); });
}

} // namespace qel
