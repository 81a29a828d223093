/*
 * Builds a read-only modal window over two datasets of one data module: the patient's sent notices
 * on the first page, the SMS received on the second. The constructor makes the module and binds
 * grids and detail fields to its datasets by field name, while nothing is open yet. Install then
 * takes the arguments and opens both datasets, which fills the widgets. A page's detail fields
 * share the dataset of the grid beside them, so moving in the grid changes the details.
 */
#include "gPowiadomieniaPacjenta.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "dSMSMail.h"
#include "dSystem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// Turns a null data module into an Error with a readable text, so the dialog's constructor stops
// before it binds anything.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// The field name doubles as the widget's object name. With a null label the edit is not added to
// the form, so the caller must put it into a layout, and form may then be null as well.
TQelDBEdit* Pole(QFormLayout* form, const char* etykieta, TQelClientDataSet& ds, const char* pole)
{
    auto* edit = new TQelDBEdit;
    edit->setObjectName(pole);
    edit->SetDataSource(&ds, pole);
    edit->SetReadOnly(true);
    if (etykieta)
        form->addRow(QString::fromUtf8(etykieta), edit);
    return edit;
}

TQelDBMemo* Memo(QFormLayout* form, const char* etykieta, TQelClientDataSet& ds, const char* pole)
{
    auto* memo = new TQelDBMemo;
    memo->setObjectName(pole);
    memo->SetDataSource(&ds, pole);
    memo->SetReadOnly(true);
    form->addRow(QString::fromUtf8(etykieta), memo);
    return memo;
}

} // namespace

TdlgPowiadomieniaPacjenta::TdlgPowiadomieniaPacjenta(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgPowiadomieniaPacjenta");
    setWindowTitle(QStringLiteral("Wysłane powiadomienia SMS i e-mail"));
    resize(900, 620);
    // Made before the widgets, because the references taken below point into this module and every
    // binding uses them.
    FdmSMSMail = std::make_unique<TdmSMSMailBaza>(System());
    // The format is read at each opening, not here, so Install can still change it as long as it
    // does so before it opens the list.
    FdmSMSMail->WykazWysylek.AfterOpen = [this](TQelClientDataSet& d) { UstawFormatDaty(d, formatDaty_); };
    FOpenDataObject = std::make_unique<TQelOpenDataObject>();
    TQelClientDataSet& wykaz = FdmSMSMail->WykazWysylek;
    TQelClientDataSet& pobrane = FdmSMSMail->Pobrane_sms;

    pnlPacjent_ = new QLabel(DataArea());
    pnlPacjent_->setObjectName("pnlPacjent");
    pnlPacjent_->setFrameShape(QFrame::Panel);
    DataLayout()->addWidget(pnlPacjent_);
    strony_ = new QTabWidget(DataArea());
    strony_->setObjectName("pcStrony");
    DataLayout()->addWidget(strony_, 1);

    auto* wyslane = new QWidget;
    wyslane->setObjectName("tsWyslane");
    auto* wl = new QHBoxLayout(wyslane);
    grdWykaz_ = new TQelDBGrid(wyslane);
    grdWykaz_->setObjectName("grdWykaz");
    grdWykaz_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdWykaz_->SetDataSet(&wykaz);
    grdWykaz_->SetColumns({{"TYP", " ", 40}, {"DATA_WYSYLKI", "Data wysyłki", 130}});
    grdWykaz_->setMaximumWidth(220);
    wl->addWidget(grdWykaz_);
    auto* szczegoly = new QFormLayout;
    Pole(szczegoly, "Punkty", wykaz, "PUNKTY");
    // Replaces the name DATA_WYSYLKI that Pole has just given, so this edit is not found under the
    // field's name.
    Pole(szczegoly, "Wysłano", wykaz, "DATA_WYSYLKI")->setObjectName("DATA_WYSYLKI_SZCZEGOLY");
    auto* kanal = new QHBoxLayout;
    auto* typ = new TQelDBComboBox;
    typ->setObjectName("cbTyp");
    // Pairs the stored code with the text shown: a row with TYP "S" reads "SMS" here, while the
    // grid shows the bare "S".
    typ->SetLocalDictionary({"S=SMS", "M=Mail"});
    typ->SetDataSource(&wykaz, "TYP");
    typ->setEnabled(false);
    kanal->addWidget(typ);
    // These three stand in one row with the type, so they get no label and go into kanal instead
    // of the form.
    for (const char* pole : {"ADRSMS", "ADRMAIL", "IDENT"})
        kanal->addWidget(Pole(nullptr, nullptr, wykaz, pole), 1);
    szczegoly->addRow(QStringLiteral("Sms/Mail"), kanal);
    Pole(szczegoly, "Nagłówek maila", wykaz, "L_OPIS");
    Memo(szczegoly, "Treść ogólna", wykaz, "L_MAIL");
    Memo(szczegoly, "Treść indywidualna", wykaz, "MAIL");
    Pole(szczegoly, "Załącznik", wykaz, "L_ZALACZNIK");
    wl->addLayout(szczegoly, 1);
    strony_->addTab(wyslane, QStringLiteral("Wysłane powiadomienia"));

    auto* odebrane = new QWidget;
    odebrane->setObjectName("tsOdebrane");
    auto* ol = new QHBoxLayout(odebrane);
    grdPobrane_ = new TQelDBGrid(odebrane);
    grdPobrane_->setObjectName("grdPobrane");
    grdPobrane_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPobrane_->SetDataSet(&pobrane);
    grdPobrane_->SetColumns({{"DATA_OTRZYMANIA", "Otrzymano", 130}});
    grdPobrane_->setMaximumWidth(220);
    ol->addWidget(grdPobrane_);
    auto* tresci = new QFormLayout;
    Memo(tresci, "Ostatnia wysyłka", pobrane, "WYSYLKA");
    Memo(tresci, "Treść SMS-a", pobrane, "SMS");
    ol->addLayout(tresci, 1);
    strony_->addTab(odebrane, QStringLiteral("Odebrane SMS-y"));

    // Nothing here is edited: OK closes.
    btnCancel->hide();
    acnCancel->setVisible(false);
}

TdlgPowiadomieniaPacjenta::~TdlgPowiadomieniaPacjenta()
{
    // Members are destroyed before the base class deletes the child widgets, so without this the
    // grids would outlive the datasets they point to.
    grdWykaz_->SetDataSet(nullptr);
    grdPobrane_->SetDataSet(nullptr);
}

void TdlgPowiadomieniaPacjenta::Install()
{
    if (!Installed()) {
        FPacjent = ArgsAsInteger(0);
        FNazwa = ArgsAsString(1);
        const std::string format = ArgsAsString(2);
        // The time is added to whatever format came in: an empty argument gives "dd-mm-yyyy
        // HH:nn", which shows 09:05 on 1 December 2026 as "01-12-2026 09:05".
        formatDaty_ = (format.empty() ? std::string("dd-mm-yyyy") : format) + " HH:nn";
        pnlPacjent_->setText(QString::fromStdString("  " + FNazwa));
        strony_->setCurrentIndex(0);
    }
    FOpenDataObject->FieldByName("WysylkiPacjent").SetAsInteger(FPacjent);
    // Limits the list to notices with status "2"; those with "0" or "3" stay out.
    FOpenDataObject->FieldByName("WysylkiStatusPacjenta").SetAsString("2");
    FdmSMSMail->WykazWysylekOtworz(*FOpenDataObject);
    // The rows come oldest first, so this makes the newest notice the current one when the window
    // opens.
    FdmSMSMail->WykazWysylek.Last();
    FdmSMSMail->Pobrane_SMSPacjenta(FPacjent);
    TdlgDialogs::Install();
}

void PokazPowiadomieniaPacjenta(std::int64_t pacjent, const std::string& nazwa, const std::string& formatDaty,
                                QWidget* master)
{
    FormRef<TdlgPowiadomieniaPacjenta> dialog;
    DialogOptions o;
    o.args = {Arg(static_cast<int>(pacjent)), Arg(nazwa), Arg(formatDaty)};
    o.masterForm = master;
    o.release = true;
    ExecuteDialog(dialog, o);
}

} // namespace qel
