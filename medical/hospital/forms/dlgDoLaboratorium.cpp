/*
 * Shows the laboratory module's tests as a list with tick boxes and turns the ticks into a choice
 * text that the opener picks up. Install() loads the starting choice into FDane and fills the
 * list; after that a tick goes through Zaznacz(), which updates both the module's data set and
 * FDane and then redraws the summary and the OK state. The module pointer has to be set before
 * Install() runs, because the list is read from it. The flag wypelnianie_ separates ticks set by
 * the program from those of the user.
 */
#include "dlgDoLaboratorium.h"

#include "QelActions.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dLaboratorium.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

// Written by the OK action alone, so a cancelled dialog leaves the text of the previous OK in
// place.
std::string WybraneBadaniaLaboratorium;

namespace {

const QColor kKolorOstrzezenia(Qt::red);

} // namespace

TdlgDoLaboratorium::TdlgDoLaboratorium(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("TdlgDoLaboratorium");
    setWindowTitle(QString::fromUtf8(kTytul));
    Szukanie = new QLineEdit(DataArea());
    Szukanie->setObjectName("Szukanie");
    DataLayout()->addWidget(Szukanie);
    WykazBadan = new QListWidget(DataArea());
    WykazBadan->setObjectName("WykazBadan");
    DataLayout()->addWidget(WykazBadan, 1);
    DataLayout()->addWidget(new QLabel(QStringLiteral("Wybrano"), DataArea()));
    Wybrane = new QPlainTextEdit(DataArea());
    Wybrane->setObjectName("Wybrane");
    Wybrane->setReadOnly(true);
    Wybrane->setMaximumHeight(90);
    DataLayout()->addWidget(Wybrane);
    lbStatus = new QLabel(DataArea());
    lbStatus->setObjectName("lbStatus");
    DataLayout()->addWidget(lbStatus);

    // itemChanged also fires when the program sets a tick, so without the flag filling the list
    // would run Zaznacz() once per row.
    connect(WykazBadan, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!wypelnianie_)
            Zaznacz(WykazBadan->row(item), item->checkState() == Qt::Checked);
    });
    connect(WykazBadan, &QListWidget::currentRowChanged, this, [this](int r) { PokazStatus(r); });
    connect(Szukanie, &QLineEdit::textChanged, this, [this](const QString& t) { Szukaj(t); });

    acnOK->SetActionStates("[FORM]\nSADANE");
    acnOK->OnExecute = [this](TQelAction&) { WybraneBadaniaLaboratorium = FDane.Tekst(); };
    // The state comes from FDane, not from the boxes, so OK follows what would really be handed
    // over.
    ActionList()->OnQelTestForm = [this](TQelActionList& l) { l.SetFormState("SADANE", FDane.SaDane()); };
}

void TdlgDoLaboratorium::Install()
{
    TdlgDialogs::Install();
    // Without a module the dialog opens with an empty list.
    if (!FdmLaboratorium)
        return;
    TQelClientDataSet& s = FdmLaboratorium->SkladnikiZlecenia;
    FDane.Ustaw(ArgsAsString(0));
    const std::string wybrane = WczytajWybor(s, FDane);
    std::vector<std::string> procedury = SplitString(wybrane, ";");
    wypelnianie_ = true;
    WykazBadan->clear();
    nazwy_.clear();
    // An entry is "key=name": "12=Morfologia" gives key 12 and name Morfologia. With no "=" the
    // whole entry serves as both, since substr up to npos takes it all.
    for (const std::string& p : PozycjeBadan(s)) {
        const std::size_t rowne = p.find('=');
        const std::string klucz = p.substr(0, rowne);
        const std::string nazwa = rowne == std::string::npos ? p : p.substr(rowne + 1);
        auto* item = new QListWidgetItem(QString::fromStdString(nazwa), WykazBadan);
        item->setData(Qt::UserRole, QString::fromStdString(klucz));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(std::find(procedury.begin(), procedury.end(), klucz) != procedury.end() ? Qt::Checked
                                                                                                   : Qt::Unchecked);
        // Kept in step with the rows, because Szukaj() uses an index into nazwy_ as a row number.
        nazwy_.push_back(nazwa);
    }
    wypelnianie_ = false;
    PokazWybrane();
    if (WykazBadan->count() > 0)
        WykazBadan->setCurrentRow(0);
    ActionList()->UpdateFormState(true, false);
}

void TdlgDoLaboratorium::Zaznacz(int AWiersz, bool AWybrane)
{
    if (!FdmLaboratorium || AWiersz < 0 || AWiersz >= WykazBadan->count())
        return;
    QListWidgetItem* item = WykazBadan->item(AWiersz);
    // A key that is not a number becomes 0.
    const std::int64_t procedura = StrToIntDef(item->data(Qt::UserRole).toString().toStdString(), 0);
    ZaznaczBadanie(FdmLaboratorium->SkladnikiZlecenia, FDane, procedura, AWybrane);
    // After a click the box already agrees with AWybrane. A direct call has to move it, and the
    // flag keeps that change from coming back here.
    if ((item->checkState() == Qt::Checked) != AWybrane) {
        wypelnianie_ = true;
        item->setCheckState(AWybrane ? Qt::Checked : Qt::Unchecked);
        wypelnianie_ = false;
    }
    PokazWybrane();
    ActionList()->UpdateFormState(true, false);
}

void TdlgDoLaboratorium::PokazWybrane()
{
    std::string tekst;
    // The names come from the data set rather than the list, and a line break goes only between
    // two names.
    if (FdmLaboratorium)
        for (const std::string& n : NazwyWybranychBadan(FdmLaboratorium->SkladnikiZlecenia))
            tekst += (tekst.empty() ? "" : "\n") + n;
    Wybrane->setPlainText(QString::fromStdString(tekst));
}

void TdlgDoLaboratorium::PokazStatus(int AWiersz)
{
    std::string opis;
    if (FdmLaboratorium && AWiersz >= 0 && AWiersz < WykazBadan->count()) {
        TQelClientDataSet& s = FdmLaboratorium->SkladnikiZlecenia;
        const std::int64_t procedura =
            StrToIntDef(WykazBadan->item(AWiersz)->data(Qt::UserRole).toString().toStdString(), 0);
        // The filter is lifted for the search, as a filtered-out test could not be located, and
        // put back as it was found.
        const bool filtered = s.Filtered();
        s.SetFiltered(false);
        std::string status;
        if (s.Locate("Procedura", {Variant(procedura)}))
            status = TrimmedText(s, "StatusProc");
        s.SetFiltered(filtered);
        // With no status or no running program opis stays empty and the label is blanked.
        if (TQelProgram* p = TQelProgram::Current(); p && !status.empty())
            opis = p->ProgramParams().ReadAsString("StatusProceduryLaboratorium", status);
    }
    lbStatus->setText(opis.empty() ? QString() : QStringLiteral("  ") + QString::fromStdString(opis));
}

void TdlgDoLaboratorium::Szukaj(const QString& ATekst)
{
    const int wiersz = SzukajBadania(nazwy_, ATekst.toStdString());
    if (wiersz >= 0)
        WykazBadan->setCurrentRow(wiersz);
    QPalette paleta = Szukanie->palette();
    // A box holding only spaces is no failed search and keeps the usual colour.
    const bool brak = wiersz < 0 && !Trim(ATekst.toStdString()).empty();
    // The normal colour is taken from the application's palette, since the box's own may still be
    // the warning one.
    paleta.setColor(QPalette::Base, brak ? kKolorOstrzezenia : QApplication::palette().color(QPalette::Base));
    Szukanie->setPalette(paleta);
}

bool WyborBadanDoLaboratorium(TdmLaboratorium& ALaboratorium, const std::string& ADane, QWidget* AMaster)
{
    FormRef<TdlgDoLaboratorium> dialog = new TdlgDoLaboratorium(AMaster);
    // Set before the dialog is executed, as Install() reads it. The module is only pointed to and
    // must outlive the dialog.
    dialog->FdmLaboratorium = &ALaboratorium;
    DialogOptions o;
    o.args = {Arg(ADane)};
    o.masterForm = AMaster;
    o.release = true;
    return ExecuteDialog(dialog, o);
}

} // namespace qel
