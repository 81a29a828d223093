#pragma once
// "Wybór zlecenia przyjęcia": the patient waiting for admission and the
// admission orders of the hospital object's current-order module; OK keeps
// the order under the cursor, Cancel takes none. The parameter object is
// the hospital object; argument 0, when given, replaces the prompt.
#include "QelForms.h"

class QLabel;

namespace qel {

class TQelDBGrid;
class TobjSzpitala;

class TdlgWyborZleceniaPrzyjecia : public TdlgDialogs {
  Q_OBJECT
public:
  static constexpr const char *kTytul = "Wybór zlecenia przyjęcia";
  static constexpr const char *kPytanie =
      "Pacjent oczekuje na przyjęcie do szpitala, akceptacja oznacza  "
      "realizację zlecenia";

  explicit TdlgWyborZleceniaPrzyjecia(QWidget *parent = nullptr);
  ~TdlgWyborZleceniaPrzyjecia() override;
  void Install() override;

  QLabel *lbPacjent = nullptr;
  QLabel *lbPytanie = nullptr;
  TQelDBGrid *grdZlecenia = nullptr;
};

// Registers the dialog by name and gives the hospital object its choice of
// a waiting admission order through it.
void PodlaczWyborZleceniaPrzyjecia(TobjSzpitala &obj);

} // namespace qel
