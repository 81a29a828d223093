/*
 * Shows the balances of one account and subject in a modal window and gives back the one taken.
 * WybierzSymbolSalda wraps the module as the parameter object and runs the form; Install reads the
 * arguments, binds the grid and loads the balances through OpenData. On acceptance SetResult
 * copies the current row into wynik_, which the function reads before it releases the form. The
 * rows live in the module's own WykazSald, so a new look-up replaces what the previous one loaded
 * there.
 */
#include "sSymbolSalda.h"

#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "WyborDokumentu.h"
#include "dDokumentyKsiegowe.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel {

namespace {

TdmDokumentyKsiegowe::TWarunekSald WarunekSald(int rodzaj)
{
    using R = TdmDokumentyKsiegowe::TWarunekSald::Rodzaj;
    TdmDokumentyKsiegowe::TWarunekSald w;
    switch (rodzaj) {
    case 1: w.rodzaj = R::Nierozliczone; break;
    case 2: w.rodzaj = R::Winien; break;
    case 3: w.rodzaj = R::Ma; break;
    // Numbers outside 1 to 3 show all balances: 2 gives Winien, while 0, 7 or -1 give Wszystkie.
    default: w.rodzaj = R::Wszystkie; break;
    }
    return w;
}

} // namespace

TskSymbolSalda::TskSymbolSalda(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skSymbolSalda");
    setWindowTitle(QStringLiteral("Wybór symbolu salda"));
    // The form brings its own grid, so the template's search field and grid are hidden and three
    // widgets go into the client layout at positions 0 to 2.
    OwnDataGrid = true;
    SeekEdit()->hide();
    Grid()->hide();
    OpisDotyczy = new QLabel(Client());
    OpisDotyczy->setObjectName("OpisDotyczy");
    ClientLayout()->insertWidget(0, OpisDotyczy);
    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("WykazSald");
    grid_->SetColumns({{"SymbolKonta", "Konto", 110},
                       {"SYMBOL", "Symbol dowodu", 130},
                       {"SWINIEN", "WINIEN", 90},
                       {"SMA", "MA", 90},
                       {"SMAVAT", "W tym VAT", 80},
                       {"WOpis", "Waluta", 60},
                       {"Przelew", "Przelew", 80},
                       {"PrzelewVat", "W tym VAT", 80},
                       {"OpisDokumentu", "Dokument", 130},
                       {"Data_wyst", "Z dnia", 80},
                       {"Data_plat", "Płatność", 80},
                       {"TypPlatnosci", " ", 30}});
    grid_->OnTitleClick = [](TQelDBGrid& g, int column) { g.OpenColumnDialog(column); };
    ClientLayout()->insertWidget(1, grid_, 1);
    // A double click on a row acts like the template's take action.
    connect(grid_, &QAbstractItemView::doubleClicked, actPobierz, &QAction::trigger);
    SplitPayment = new QCheckBox(QStringLiteral("Mechanizm podzielonej płatności - split payment"), Client());
    SplitPayment->setObjectName("SplitPayment");
    SplitPayment->hide();
    ClientLayout()->insertWidget(2, SplitPayment);
    resize(1000, 520);
}

TskSymbolSalda::~TskSymbolSalda()
{
    // The grid is deleted after this body, so it first lets go of the dataset, which belongs to
    // the module.
    if (grid_)
        grid_->SetDataSet(nullptr);
}

TQelClientDataSet* TskSymbolSalda::DataSet() const
{
    // Null until Install has found the module; OpenData and SetResult rely on this.
    return FdmDokumentyKsiegowe ? &FdmDokumentyKsiegowe->WykazSald : nullptr;
}

void TskSymbolSalda::Install()
{
    if (!Installed()) {
        // A missing parameter object and one of another type both give null here and are refused.
        auto* obiekt = dynamic_cast<TObiektDokumentowKsiegowych*>(ParamObject());
        if (!obiekt)
            throw Error("Wybór symbolu salda wymaga modułu dokumentów księgowych");
        FdmDokumentyKsiegowe = &obiekt->Modul;
        // Closes what an earlier look-up left in the shared list, so the grid does not start with
        // another account's balances.
        FdmDokumentyKsiegowe->WykazSald.Close();
        grid_->SetDataSet(&FdmDokumentyKsiegowe->WykazSald);
        FKlucze = ArgsAsString(0);
        FTypDotyczy = ArgsAsString(1);
        FDotyczy = ArgsAsInteger(2);
        FBlokada = ArgsAsBoolean(4);
        FWaluta = ArgsAsBoolean(5);
        FWar = ArgsAsInteger(6);
        if (FBlokada) {
            // Only the template's "OK" stays, as wide as the buttons were.
            actAnuluj->setVisible(false);
            for (auto* b : findChildren<QPushButton*>()) {
                if (b->objectName() == "btnAnuluj" || b->objectName() == "btnPobierz")
                    b->hide();
                if (b->objectName() == "btnKoniec")
                    b->setMinimumWidth(240);
            }
            setWindowTitle(QStringLiteral("Wykaz sald"));
        }
    }
    // A result from an earlier opening must not be returned when this one is cancelled.
    wynik_.reset();
    OpisDotyczy->setText(QString::fromStdString(ArgsAsString(3)));
    const int waluta = grid_->ColumnByFieldName("WOpis");
    if (waluta >= 0)
        grid_->setColumnHidden(waluta, !FWaluta);
    // The balances are read anew at each opening.
    OpenData(true);
    TqelSeekForm::Install();
    if (FBlokada)
        actAnuluj->setVisible(false);
    SplitPayment->setVisible(ArgsAsBoolean(8));
    // Ticked only when it is also offered: with argument 7 true and 8 false the hidden box stays
    // clear, and the result says no split payment.
    SplitPayment->setChecked(ArgsAsBoolean(7) && ArgsAsBoolean(8));
}

void TskSymbolSalda::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    if (!FdmDokumentyKsiegowe)
        return;
    TQelClientDataSet& s = FdmDokumentyKsiegowe->WykazSald;
    // A refresh reads the balances anew.
    if (refresh || !s.Active())
        FdmDokumentyKsiegowe->WykazSaldOtworz(FKlucze, FTypDotyczy, FDotyczy, WarunekSald(FWar), false);
}

void TskSymbolSalda::SetResult()
{
    TqelSeekForm::SetResult();
    // Viewed only: nothing is taken.
    if (FBlokada)
        return;
    TQelClientDataSet* s = DataSet();
    // With no current row wynik_ stays empty, and the caller gets the same answer as after a
    // cancel.
    if (!s || !Biezacy(*s))
        return;
    TWynikSymboluSalda w;
    w.Symbol = TrimmedText(*s, "SYMBOL");
    w.SWinien = FieldDecimal(*s, "SWINIEN");
    w.SMa = FieldDecimal(*s, "SMA");
    w.Przelew = FieldDecimal(*s, "Przelew");
    w.SplitPayment = SplitPayment->isChecked();
    wynik_ = w;
}

std::optional<TWynikSymboluSalda> WybierzSymbolSalda(TdmDokumentyKsiegowe& modul, const Args& args, QWidget* master)
{
    // Declared before the form reference because the form is given its address and must not
    // outlive it.
    TObiektDokumentowKsiegowych obiekt(modul);
    FormRef<TskSymbolSalda> okno;
    FormOptions o;
    o.modal = true;
    o.args = args;
    o.paramObject = &obiekt;
    o.masterForm = master;
    std::optional<TWynikSymboluSalda> wynik;
    try {
        // The result is copied out while the form still exists; a refused or cancelled window
        // leaves it empty.
        if (ExecuteForm(okno, o) && okno)
            wynik = okno->Wynik();
    } catch (...) {
        // The form is released on failure too, before the exception goes on to the caller.
        ReleaseForm(okno);
        throw;
    }
    ReleaseForm(okno);
    return wynik;
}

} // namespace qel
