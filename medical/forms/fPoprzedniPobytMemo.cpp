/*
 * Displays the examination record of an earlier visit in a read-only memo editor spread over tab
 * pages. The constructor wires editor, pages and record data set together; Install takes the
 * patient and unit from the office session, chooses the unit's layout and then loads the record.
 */
#include "fPoprzedniPobytMemo.h"

#include "QelErrors.h"
#include "QelText.h"
#include "StronyMemo.h"
#include "dKartaPacjenta.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

TfrmPoprzedniPobytMemo::TfrmPoprzedniPobytMemo(QWidget* parent) : TqelForm(parent)
{
    setObjectName("frmPoprzedniPobytMemo");
    setWindowTitle(QStringLiteral("Dane z poprzedniej wizyty w gabinecie"));
    lbPacjent = new QLabel(this);
    lbPacjent->setObjectName("lbPacjent");
    lbPoprzWizyta = new QLabel(this);
    lbPoprzWizyta->setObjectName("lbPoprzWizyta");
    pcBadanie = new QTabWidget(this);
    pcBadanie->setObjectName("pcBadanie");
    auto* l = new QVBoxLayout(this);
    l->addWidget(lbPacjent);
    l->addWidget(lbPoprzWizyta);
    l->addWidget(pcBadanie, 1);
    strony_ = std::make_unique<TStronyMemo>(pcBadanie);
    memoEdit_.SetPageControl(strony_.get());
    memoEdit_.SetQelMemoRecordDataSet(&memo_);
    memoEdit_.SetReadOnly(true);
    // The editor asks for a layout's definition through this callback, which passes the request to
    // the session; FobjPrzychodni must therefore be set before SetZestaw is called in Install.
    memoEdit_.OnOdczytZestawu = [this](TQelMemoEditObject& edytor) {
        if (FobjPrzychodni)
            FobjPrzychodni->OdczytZestawu(edytor);
    };
    memo_.Name = "BadanieMemo";
    if (TdmSystem* s = dmSystem())
        FdmKarta = std::make_unique<TdmKartaPacjenta>(*s);
}

// The editor and record are detached while the card module still exists. That module was built on
// the system module, and if the latter is already gone, it is let go without running its
// destructor.
TfrmPoprzedniPobytMemo::~TfrmPoprzedniPobytMemo()
{
    memoEdit_.SetZestaw("");
    memo_.SetDataSource(nullptr);
    if (FdmKarta && !dmSystem())
        (void)FdmKarta.release();
}

void TfrmPoprzedniPobytMemo::Install()
{
    if (!Installed()) {
        FobjPrzychodni = dynamic_cast<TobjPrzychodni*>(ParamObject());
        if (!FobjPrzychodni)
            throw Error("Brak danych wizyty");
        // Covers a form constructed before the database connection was there.
        if (!FdmKarta) {
            TdmSystem* s = dmSystem();
            if (!s)
                throw Error("Brak połączenia z bazą danych");
            FdmKarta = std::make_unique<TdmKartaPacjenta>(*s);
        }
        TQelClientDataSet& p = FobjPrzychodni->dmPacjenci().Pacjenci;
        if (p.Active() && !p.IsEmpty()) {
            std::string opis = Trim(p.FieldByName("NAZWISKO").AsString() + " " + p.FieldByName("IMIE").AsString());
            // The ready-made text, when present and filled, wins over plain surname and first
            // name.
            if (DataSetField* w = p.FindField("NazwiskoImieWiek"); w && !w->AsString().empty())
                opis = w->AsString();
            lbPacjent->setText(QString::fromStdString(opis));
        }
        TQelClientDataSet& poprz = FobjPrzychodni->dmRuchPrzychodni().PoprzRuchPrzychMemo;
        if (poprz.Active() && !poprz.IsEmpty() && poprz.FindField("PoprzWizyta"))
            lbPoprzWizyta->setText(QString::fromStdString(poprz.FieldByName("PoprzWizyta").AsString()));
        memo_.SetDataSource(&FdmKarta->BadanieHistorii);
        memo_.SetDataField("DANE");
        memoEdit_.SetZestaw(FdmKarta->ZestawZakladu(FobjPrzychodni->Zaklad()));
    }
    // Stands outside the first-time block, so each Install loads the record named by the current
    // argument.
    FdmKarta->BadanieHistoriiOtworz(ArgsAsInteger(0));
    memo_.Reload();
    TqelForm::Install();
}

} // namespace qel
