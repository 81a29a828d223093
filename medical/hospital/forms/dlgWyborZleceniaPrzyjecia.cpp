/*
 * Shows the patient and a grid over the hospital object's admission orders, where the grid row the
 * user leaves current is the choice. The grid works directly on the module's data set, so nothing
 * is copied back on OK. PodlaczWyborZleceniaPrzyjecia() has to be called once for a hospital
 * object before that object can open the dialog.
 */
#include "dlgWyborZleceniaPrzyjecia.h"

#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "oSzpitala.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qel {

TdlgWyborZleceniaPrzyjecia::TdlgWyborZleceniaPrzyjecia(QWidget *parent)
    : TdlgDialogs(parent) {
  setWindowTitle(QString::fromUtf8(kTytul));
  lbPacjent = new QLabel(DataArea());
  lbPacjent->setObjectName(QStringLiteral("lbPacjent"));
  lbPytanie = new QLabel(DataArea());
  lbPytanie->setObjectName(QStringLiteral("lbPytanie"));
  lbPytanie->setWordWrap(true);
  grdZlecenia = new TQelDBGrid(DataArea());
  grdZlecenia->setObjectName(QStringLiteral("grdZlecenia"));
  grdZlecenia->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdZlecenia->setSelectionBehavior(QAbstractItemView::SelectRows);
  DataLayout()->addWidget(lbPacjent);
  DataLayout()->addWidget(lbPytanie);
  DataLayout()->addWidget(grdZlecenia);
  resize(520, 320);
}

// The data set belongs to the hospital object's module and outlives the grid, so the grid is
// detached first.
TdlgWyborZleceniaPrzyjecia::~TdlgWyborZleceniaPrzyjecia() {
  grdZlecenia->SetDataSet(nullptr);
}

void TdlgWyborZleceniaPrzyjecia::Install() {
  TdlgDialogs::Install();
  auto *obj = dynamic_cast<TobjSzpitala *>(ParamObject);
  if (!obj)
    throw Error("Brak obiektu szpitala dla wyboru zlecenia przyjęcia");
  lbPacjent->setText(QString::fromStdString(
      TrimmedTextIfPresent(obj->dmPacjenci().Pacjenci, "NazwImieAdres")));
  const std::string pytanie = ArgsAsString(0);
  lbPytanie->setText(QString::fromStdString(
      pytanie.empty() ? std::string(kPytanie) : pytanie));
  TQelClientDataSet &zlecenia = obj->ZleceniePrzyjeciaModul().Zlecenia;
  // Read before the grid is attached, so that the order current at opening can be selected again
  // below.
  const int biezacy = zlecenia.RecNo();
  grdZlecenia->SetDataSet(&zlecenia);
  grdZlecenia->SetColumns({{"DATA", "Z dnia", 140},
                           {"NA_KIEDY", "Na kiedy", 140},
                           {"ZLC_NAZWAZAKLADU", "Na oddział", 220}});
  // RecNo counts from 1 and the model from 0: record 3 is asked for as 2. With 0 there is no
  // current order and nothing is selected.
  if (biezacy > 0)
    grdZlecenia->selectRow(grdZlecenia->Model().ModelRow(biezacy - 1));
}

void PodlaczWyborZleceniaPrzyjecia(TobjSzpitala &obj) {
  if (!DialogFactoryRegistered("TdlgWyborZleceniaPrzyjecia"))
    RegisterDialogFactory("TdlgWyborZleceniaPrzyjecia",
                          [] { return new TdlgWyborZleceniaPrzyjecia(); });
  // The hospital object arrives as the argument o and nothing is captured, so the handler holds no
  // reference of its own.
  obj.WyborZleceniaPrzyjecia = [](TobjSzpitala &o) {
    DialogOptions opcje;
    opcje.paramObject = &o;
    return ExecuteDialogByName("TdlgWyborZleceniaPrzyjecia", opcje,
                               TdlgWyborZleceniaPrzyjecia::kTytul);
  };
}

} // namespace qel
